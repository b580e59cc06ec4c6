// Container styles and the style controller.
//
// A style answers each value from, in order: its own field when the value's
// bit is set in AssignedValues; the same state's style of the root's
// controller, and on down that controller's own controller; the value's
// default. The root (Normal) style holds the values that do not vary with
// the state, the look-and-feel and the controller; a state style reads and
// writes those through the root. A direct-access style (the editors'
// in-place painting) holds references and fixed answers instead.
#include <algorithm>

#include "foundation/vxContainer.h"
#include "platform/ui/ControlClasses.h"
#include "platform/FormStreams.h"

namespace {

// Process-wide fallback controller, null until vxSetDefaultStyleController runs. A root style
// takes it when it is built, or when it is given a null controller.
TvxStyleController* defaultStyleController = nullptr;

}  // namespace

TvxStyleController* vxDefaultStyleController() { return defaultStyleController; }
// Styles already built keep the controller they registered with. Only a later call to
// SetStyleController on a style reads the new value.
void vxSetDefaultStyleController(TvxStyleController* controller) { defaultStyleController = controller; }

// Uses the vertical screen DPI, which ScaleToScreenDpi takes as the target when it rescales fonts
// read from a stream.
int vxScreenPixelsPerInch() { return vxScreenDPI().Y; }

TvxContainerStyle* vxCreateContainerStyle(TPersistent* owner, TvxContainerStyleState state,
                                          TvxContainerStyle* parent, bool directAccess) {
  // The caller owns the returned style. A Normal-state style drops parent, so it is always a root.
  return new TvxContainerStyle(owner, state, parent, directAccess);
}

std::unique_ptr<TvxContainerStyles> vxCreateContainerStyles(TPersistent* owner,
                                                            const TvxContainerStyleClass& styleClass) {
  // Each state gets one style. The Normal style is built first because the other states are given
  // it as their parent.
  return std::make_unique<TvxContainerStyles>(owner, styleClass);
}

// --- TvxContainerStyle ----------------------------------------------------------------

TvxContainerStyle::TvxContainerStyle(TPersistent* owner, TvxContainerStyleState state,
                                     TvxContainerStyle* parentStyle, bool directAccess)
    : TvxInterfacedPersistent(owner), directAccess_(directAccess), state_(state) {
  // The parent is kept only for non-Normal states, so a style passed here for cssNormal is
  // ignored.
  if (state != cssNormal) parentStyle_ = parentStyle;
  // A direct-access style starts with its fixed set of assigned bits instead of none.
  if (directAccess) assignedValues_ = vxDirectAccessInitialValues;
  // Only a non-direct root owns a font. State styles reach it through RootStyle, and a
  // direct-access style points font_ at a font handed to it in SetFont or CopyFrom.
  if (IsRoot() && !directAccess) {
    ownFont_ = std::make_unique<TFont>();
    // Font edits made from outside mark svFont as assigned. Edits the style makes itself run under
    // LockFontMark, so they do not.
    ownFont_->OnChange = [this](TObject* sender) { HandleFontChange(sender); };
    font_ = ownFont_.get();
  }
  // Every style has this scratch font, which EffectiveFont rebuilds on each call.
  visibleFont_ = std::make_unique<TFont>();
  if (IsRoot()) {
    // Only the root holds a look-and-feel. Its changes fire MarkChanged, and state styles read it
    // through GetLookAndFeel.
    lookAndFeel_ = std::make_unique<TvxLookAndFeel>(this);
    lookAndFeel_->OnChanged = [this](TvxLookAndFeel*, TvxLookAndFeelValues) { MarkChanged(); };
    SetStyleController(FallbackStyleController());
  }
}

TvxContainerStyle::~TvxContainerStyle() {
  // Set first so that FlushPendingChange fires no OnChanged while the style is torn down.
  destroying_ = true;
  // Only roots register with a controller, so only roots unregister.
  if (IsRoot() && styleController_) styleController_->UnregisterStyle(this);
  // Detaches the handler so that a change raised while the members are destroyed after this body
  // does not call MarkChanged on a dying style.
  if (lookAndFeel_) lookAndFeel_->OnChanged = nullptr;
}

IvxContainerStyleOwner* TvxContainerStyle::ContainerOwner() const {
  // Null when the owner does not implement IvxContainerStyleOwner, for example a controller's own
  // styles.
  return dynamic_cast<IvxContainerStyleOwner*>(GetOwner());
}

bool TvxContainerStyle::IsParentColored() const {
  IvxContainerStyleOwner* container = ContainerOwner();
  // With no container owner, the style counts as parent-colored. This selects the clBtnFace
  // defaults in ColorDefault.
  return !container || container->UsesParentColorByDefault();
}

TvxContainerStyle* TvxContainerStyle::ControllerStyle() {
  // The controller always belongs to the root. The answer is that controller's style for this
  // style's own state, for example its Focused style for a Focused style.
  TvxStyleController* controller = RootStyle()->styleController_;
  return controller ? controller->StyleForState(state_) : nullptr;
}

// Walks this style, then the same-state style of its root's controller, then that style's
// controller, and so on. The first style with the value's bit set answers. With style A to
// controller B to controller C, where only C's style sets svColor, the answer is C's style.
TvxContainerStyle* TvxContainerStyle::FindValueOwner(TvxContainerStyleValue value) {
  // A chain of controllers cannot loop (SetStyleController refuses cycles),
  // so the walk ends.
  for (TvxContainerStyle* style = this; style; style = style->ControllerStyle())
    if (style->assignedValues_ & vxStyleValueBit(value)) return style;
  return nullptr;
}

void TvxContainerStyle::StoreValue(TvxContainerStyleValue value) {
  // Setters store the field first and then call this, so OnChanged already sees the new value.
  assignedValues_ |= vxStyleValueBit(value);
  MarkChanged();
}

// --- Reading --------------------------------------------------------------------------

TvxContainerStyleValues TvxContainerStyle::GetAssignedValues() const {
  // Every value bit is reported as set. With 10 values, (1 << 10) - 1 gives 0x3FF.
  if (directAccess_) return (TvxContainerStyleValues(1) << vxContainerStyleValueCount) - 1;
  return assignedValues_;
}

TColor TvxContainerStyle::GetBorderColor() {
  // A direct-access style always answers clDefault here, whatever its assigned bits say.
  if (directAccess_) return clDefault;
  TColor value;
  // When no style in the lookup holds the value, the state's default applies.
  return LookUpBorderColor(value) ? value : BorderColorDefault();
}

TvxContainerBorderStyle TvxContainerStyle::GetBorderStyle() {
  // A direct-access style honours only its own svBorderStyle bit. It never looks through a
  // controller.
  if (directAccess_) return assignedValues_ & vxStyleValueBit(svBorderStyle) ? borderStyle_ : BorderStyleDefault();
  TvxContainerBorderStyle value;
  return LookUpBorderStyle(value) ? value : BorderStyleDefault();
}

TColor TvxContainerStyle::GetColor() {
  if (directAccess_) return color_;
  if (IsRoot()) {
    IvxContainerStyleOwner* container = ContainerOwner();
    TControl* control = container ? container->StyledControl() : nullptr;
    // For a root, a parent-colored control with a parent takes the parent's color before any
    // assigned color. ColorForControl checks the assigned color first.
    if (control && control->ParentColor() && control->Parent()) return control->Parent()->Color();
  }
  TColor value;
  return LookUpColor(value) ? value : ColorDefault();
}

TColor TvxContainerStyle::ColorForControl() {
  if (directAccess_) return color_;
  // An assigned color wins here. The parent's color is used only when nothing is assigned, and
  // never for an embedded editor.
  if (TColor value; LookUpColor(value)) return value;
  if (IsRoot()) {
    IvxContainerStyleOwner* container = ContainerOwner();
    TControl* control = container ? container->StyledControl() : nullptr;
    if (control && !container->IsEmbeddedEditor() && control->ParentColor() && control->Parent())
      return control->Parent()->Color();
  }
  return ColorDefault();
}

TvxEdges TvxContainerStyle::GetEdges() {
  // A direct-access style has no edges. State styles share the root's edges.
  if (directAccess_) return 0;
  if (!IsRoot()) return RootStyle()->GetEdges();
  TvxEdges value;
  return LookUpEdges(value) ? value : EdgesDefault();
}

TFont* TvxContainerStyle::GetFont() {
  // All states share the root's font object, so changing one state's font changes them all.
  if (!IsRoot()) return RootStyle()->GetFont();
  return font_;
}

bool TvxContainerStyle::GetHotTrack() {
  // A direct-access style uses its own field only when svHotTrack is set. Otherwise it uses the
  // default, with no lookup.
  if (directAccess_) return assignedValues_ & vxStyleValueBit(svHotTrack) ? hotTrack_ : HotTrackDefault();
  if (!IsRoot()) return RootStyle()->GetHotTrack();
  bool value;
  return LookUpHotTrack(value) ? value : HotTrackDefault();
}

bool TvxContainerStyle::GetShadow() {
  // Shadow and transparent border are root-only values. Direct-access styles answer fixed values
  // for them: no shadow, transparent border.
  if (directAccess_) return false;
  if (!IsRoot()) return RootStyle()->GetShadow();
  bool value;
  return LookUpShadow(value) ? value : ShadowDefault();
}

TColor TvxContainerStyle::GetTextColor() {
  if (directAccess_) return textColor_;
  TColor value;
  return LookUpTextColor(value) ? value : TextColorDefault();
}

TFontStyles TvxContainerStyle::GetTextStyle() {
  if (directAccess_) return font_ ? font_->Style() : 0;
  TFontStyles value;
  return LookUpTextStyle(value) ? value : TextStyleDefault();
}

bool TvxContainerStyle::GetTransparentBorder() {
  if (directAccess_) return true;
  if (!IsRoot()) return RootStyle()->GetTransparentBorder();
  bool value;
  return LookUpTransparentBorder(value) ? value : TransparentBorderDefault();
}

// State styles have no look-and-feel of their own.
TvxLookAndFeel* TvxContainerStyle::GetLookAndFeel() { return RootStyle()->lookAndFeel_.get(); }

TvxStyleController* TvxContainerStyle::GetStyleController() {
  TvxStyleController* controller = RootStyle()->styleController_;
  // The default controller is reported as null, so streams do not write it and CopyFrom passes
  // null, which falls back to the default again. EffectiveStyleController returns the real one.
  return controller == vxDefaultStyleController() ? nullptr : controller;
}

TvxStyleController* TvxContainerStyle::EffectiveStyleController() { return RootStyle()->styleController_; }

// --- Defaults -------------------------------------------------------------------------

TColor TvxContainerStyle::BorderColorDefault() {
  // Disabled borders are always clBtnShadow. Other state styles inherit the root's resolved border
  // color.
  if (state_ == cssDisabled) return clBtnShadow;
  return IsRoot() ? clWindowFrame : RootStyle()->GetBorderColor();
}

TvxContainerBorderStyle TvxContainerStyle::BorderStyleDefault() {
  if (IsRoot()) {
    // A root with no look-and-feel counts as lfStandard and gets cbs3D. A kind missing from the
    // switch also gets cbs3D.
    switch (GetLookAndFeel() ? GetLookAndFeel()->GetKind() : lfStandard) {
      case lfFlat: return cbsFlat;
      case lfStandard: return cbs3D;
      case lfUltraFlat: return cbsUltraFlat;
      case lfOffice11: return cbsOffice11;
    }
    return cbs3D;
  }
  // State styles derive their border from the state, the root's resolved border style and hot
  // tracking.
  return vxStateBorderStyleDefault(state_, RootStyle()->GetBorderStyle(), GetHotTrack());
}

TColor TvxContainerStyle::ColorDefault() {
  const bool parentColored = IsParentColored();
  switch (state_) {
    // For a parent-colored container: Normal gives clBtnFace, Disabled takes the root's color, and
    // other states also take the root's color. For a non-parent-colored one: Normal gives clWindow
    // and Disabled gives clBtnFace.
    case cssNormal: return parentColored ? clBtnFace : clWindow;
    case cssDisabled: return parentColored ? RootStyle()->GetColor() : clBtnFace;
    default: return RootStyle()->GetColor();
  }
}

TColor TvxContainerStyle::TextColorDefault() {
  if (state_ == cssDisabled) return clBtnShadow;
  // The root's default text color is its font's color, or clWindowText when it has no font.
  if (IsRoot()) return font_ ? font_->Color() : clWindowText;
  return RootStyle()->GetTextColor();
}

TFontStyles TvxContainerStyle::TextStyleDefault() {
  // With no font, the default text style is empty.
  if (IsRoot()) return font_ ? font_->Style() : 0;
  return RootStyle()->GetTextStyle();
}

// A root with no explicit controller falls back to the process-wide default controller.
TvxStyleController* TvxContainerStyle::FallbackStyleController() { return vxDefaultStyleController(); }

// --- Writing --------------------------------------------------------------------------

void TvxContainerStyle::SetAssignedValues(TvxContainerStyleValues value) {
  // An unchanged set does nothing and sends no notification.
  if (assignedValues_ == value) return;
  assignedValues_ = value;
  // Clearing svFont on a root makes it take the inherited font again.
  if (IsRoot()) RefreshInheritedFont();
  MarkChanged();
}

void TvxContainerStyle::SetBorderColor(TColor value) {
  // The shortcut applies only when the value is already assigned. Setting an unassigned value to
  // its current field still marks it assigned and notifies.
  if ((assignedValues_ & vxStyleValueBit(svBorderColor)) && borderColor_ == value) return;
  borderColor_ = value;
  StoreValue(svBorderColor);
}

void TvxContainerStyle::SetBorderStyle(TvxContainerBorderStyle value) {
  if ((assignedValues_ & vxStyleValueBit(svBorderStyle)) && borderStyle_ == value) return;
  borderStyle_ = value;
  StoreValue(svBorderStyle);
}

void TvxContainerStyle::SetColor(TColor value) {
  if ((assignedValues_ & vxStyleValueBit(svColor)) && color_ == value) return;
  color_ = value;
  StoreValue(svColor);
}

void TvxContainerStyle::SetTextColor(TColor value) {
  // Compares against the resolved text color rather than the field, unlike the other setters.
  if ((assignedValues_ & vxStyleValueBit(svTextColor)) && GetTextColor() == value) return;
  textColor_ = value;
  StoreValue(svTextColor);
}

void TvxContainerStyle::SetTextStyle(TFontStyles value) {
  if ((assignedValues_ & vxStyleValueBit(svTextStyle)) && GetTextStyle() == value) return;
  textStyle_ = value;
  StoreValue(svTextStyle);
}

void TvxContainerStyle::SetEdges(TvxEdges value) {
  // Root-only values are forwarded, so setting them on a state style writes the root.
  if (!IsRoot()) return RootStyle()->SetEdges(value);
  if ((assignedValues_ & vxStyleValueBit(svEdges)) && edges_ == value) return;
  edges_ = value;
  StoreValue(svEdges);
}

void TvxContainerStyle::SetHotTrack(bool value) {
  if (!IsRoot()) return RootStyle()->SetHotTrack(value);
  if ((assignedValues_ & vxStyleValueBit(svHotTrack)) && hotTrack_ == value) return;
  hotTrack_ = value;
  StoreValue(svHotTrack);
}

void TvxContainerStyle::SetShadow(bool value) {
  if (!IsRoot()) return RootStyle()->SetShadow(value);
  if ((assignedValues_ & vxStyleValueBit(svShadow)) && shadow_ == value) return;
  shadow_ = value;
  StoreValue(svShadow);
}

void TvxContainerStyle::SetTransparentBorder(bool value) {
  if (!IsRoot()) return RootStyle()->SetTransparentBorder(value);
  if ((assignedValues_ & vxStyleValueBit(svTransparentBorder)) && transparentBorder_ == value) return;
  transparentBorder_ = value;
  StoreValue(svTransparentBorder);
}

void TvxContainerStyle::SetFont(TFont* value) {
  if (!IsRoot()) return RootStyle()->SetFont(value);
  // A direct-access style keeps the caller's font pointer and does not copy it. No change is
  // marked.
  if (directAccess_) {
    font_ = value;
    return;
  }
  font_->Assign(value);
  StoreValue(svFont);
}

void TvxContainerStyle::SetLookAndFeel(TvxLookAndFeel* value) {
  if (!IsRoot()) return RootStyle()->SetLookAndFeel(value);
  // Copies the values into the root's own look-and-feel object rather than replacing it.
  lookAndFeel_->Assign(value);
}

void TvxContainerStyle::SetStyleController(TvxStyleController* value) {
  if (!IsRoot()) return RootStyle()->SetStyleController(value);
  TvxStyleController* fallback = FallbackStyleController();
  // The fallback controller's own styles never take a controller. This keeps the default from
  // pointing at itself.
  if (fallback && GetOwner() == fallback) return;
  if (!value) value = fallback;
  // Refuses a cycle. If this style is the Normal style of any controller along value's chain,
  // nothing changes. For example, if controller A's Normal style is given controller B, and B's
  // Normal style already uses A, the walk meets A and returns.
  for (TvxStyleController* c = value; c; c = c->NormalStyle()->styleController_)
    if (c->NormalStyle() == this) return;
  if (value == styleController_) return;
  if (styleController_) styleController_->UnregisterStyle(this);
  styleController_ = value;
  if (styleController_) styleController_->RegisterStyle(this);
  // After the switch, the inherited font is refreshed and a change is marked.
  ControllerHasChanged(styleController_);
}

// --- Change notification and fonts ------------------------------------------------------

void TvxContainerStyle::MarkChanged() {
  modified_ = true;
  // Notifications coalesce. Any number of changes made under SuspendChangeNotify produce one
  // OnChanged when the last ResumeChangeNotify runs.
  FlushPendingChange();
}

void TvxContainerStyle::FlushPendingChange() {
  if (updateCount_ > 0 || !modified_) return;
  modified_ = false;
  // Direct-access styles never fire OnChanged.
  if (!destroying_ && !directAccess_ && OnChanged) OnChanged(this);
}

void TvxContainerStyle::SuspendChangeNotify() { ++updateCount_; }

void TvxContainerStyle::ResumeChangeNotify() {
  // An unmatched resume does not take the counter below zero.
  if (updateCount_ > 0) --updateCount_;
  FlushPendingChange();
}

void TvxContainerStyle::ControllerHasChanged(TvxStyleController*) {
  RefreshInheritedFont();
  MarkChanged();
}

void TvxContainerStyle::ControllerIsFreed(TvxStyleController* controller) {
  // Only a root that still uses the freed controller falls back. When the freed controller is also
  // the fallback, SetStyleController returns early and the style stays registered.
  if (RootStyle()->styleController_ == controller) SetStyleController(nullptr);
}

void TvxContainerStyle::HandleFontChange(TObject*) {
  // Changes made while the lock is raised still notify, but do not claim the font as assigned.
  if (fontMarkLock_ == 0) assignedValues_ |= vxStyleValueBit(svFont);
  MarkChanged();
}

void TvxContainerStyle::LockFontMark(bool lock) {
  // Locks nest. Extra unlocks stop at zero.
  if (lock)
    ++fontMarkLock_;
  else if (fontMarkLock_ > 0)
    --fontMarkLock_;
}

void TvxContainerStyle::RefreshInheritedFont() {
  // Only a non-direct root with its own font and no assigned font inherits.
  if (directAccess_ || !ownFont_ || (assignedValues_ & vxStyleValueBit(svFont))) return;
  LockFontMark(true);
  TvxContainerStyle* controllerStyle = ControllerStyle();
  TFont* controllerFont = nullptr;
  IvxContainerStyleOwner* container = ContainerOwner();
  // The controller chain's font comes first. Failing that, when there is no container, or its
  // control does not use ParentFont, the font resets to a fresh default font. Otherwise the font
  // is left as it is.
  if (controllerStyle && controllerStyle->LookUpFont(controllerFont) && controllerFont) {
    ownFont_->Assign(controllerFont);
  } else if (!container || !container->StyledControl()->ParentFont()) {
    TFont fresh;
    ownFont_->Assign(&fresh);
  }
  LockFontMark(false);
}

TFont* TvxContainerStyle::EffectiveFont() {
  // Returns the shared scratch font, whose color and style are overridden by the resolved text
  // values. The next call overwrites it.
  visibleFont_->Assign(GetFont());
  visibleFont_->SetColor(GetTextColor());
  visibleFont_->SetStyle(GetTextStyle());
  return visibleFont_.get();
}

// --- Names, queries, copying ---------------------------------------------------------------

bool TvxContainerStyle::StyleValueNameOf(TvxContainerStyleValue value, String& name) {
  const char* text = vxContainerStyleValueName(value);
  // An unknown value gives an empty name and false.
  name = text ? text : "";
  return text != nullptr;
}

// Matches names case-insensitively over StyleValueCount values. It returns the first match.
bool TvxContainerStyle::FindStyleValueByName(const String& name, TvxContainerStyleValue& value) {
  String candidate;
  for (int i = 0; i < StyleValueCount(); ++i)
    if (StyleValueNameOf(i, candidate) && vxStringsEqual(candidate, name, false)) {
      value = i;
      return true;
    }
  return false;
}

bool TvxContainerStyle::PublishesStyleProperty(const String& name) {
  // These two are never published. Names that are not style values are published, and style values
  // are published unless UnpublishedStyleValues holds them.
  if (name == "LookAndFeel" || name == "StyleController") return false;
  TvxContainerStyleValue value;
  if (!FindStyleValueByName(name, value)) return true;
  return !(UnpublishedStyleValues() & vxStyleValueBit(value));
}

bool TvxContainerStyle::HasAssignedValue(TvxContainerStyleValue value) {
  // True when this style or any controller style down the chain has the value assigned.
  return FindValueOwner(value) != nullptr;
}

// A state style answers as its root does.
bool TvxContainerStyle::DrawsBorder() { return IsRoot() || RootStyle()->DrawsBorder(); }

void TvxContainerStyle::ResetToDefaults() {
  // Suspended so that the whole reset sends at most one OnChanged.
  SuspendChangeNotify();
  SetAssignedValues(0);
  if (IsRoot()) {
    lookAndFeel_->ClearAssignedValues();
    IvxContainerStyleOwner* container = ContainerOwner();
    if (container) {
      // A container's control stops using its parent's color and starts using its parent's font.
      container->StyledControl()->SetParentColor(false);
      container->StyledControl()->SetParentFont(true);
    } else if (!directAccess_) {
      // Without a container, the own font is reset under the lock, so the reset does not mark it
      // assigned.
      LockFontMark(true);
      TFont fresh;
      ownFont_->Assign(&fresh);
      LockFontMark(false);
    }
    // Parent coloring returns only when the container wants it by default and the controller's
    // Normal chain assigns no color.
    if (container && container->UsesParentColorByDefault()) {
      TvxStyleController* controller = styleController_;
      const bool controllerColor =
          controller && controller->NormalStyle()->HasAssignedValue(svColor);
      if (!controllerColor) container->StyledControl()->SetParentColor(true);
    }
  }
  ResumeChangeNotify();
}

void TvxContainerStyle::Assign(const TPersistent* source) {
  if (auto style = dynamic_cast<const TvxContainerStyle*>(source))
    CopyFrom(*style);
  else
    TvxInterfacedPersistent::Assign(source);
}

void TvxContainerStyle::CopyFrom(const TvxContainerStyle& constSource) {
  // The source's getters look values up; they change nothing in it.
  TvxContainerStyle& source = const_cast<TvxContainerStyle&>(constSource);
  SuspendChangeNotify();
  if (IsRoot()) {
    // The controller is copied first, so the font and look-and-feel steps below see the new
    // controller.
    SetStyleController(source.GetStyleController());
    if (source.GetLookAndFeel()) lookAndFeel_->Assign(source.GetLookAndFeel());
  }
  borderColor_ = source.borderColor_;
  borderStyle_ = source.borderStyle_;
  edges_ = source.edges_;
  hotTrack_ = source.hotTrack_;
  shadow_ = source.shadow_;
  transparentBorder_ = source.transparentBorder_;
  color_ = source.color_;
  if (directAccess_) {
    // A direct-access destination shares the source's font object and keeps the resolved text
    // color.
    font_ = source.GetFont();
    textColor_ = source.GetTextColor();
  } else {
    // A state style's font is its root's: copying into a state style sets
    // the root's font, which marks it there as assigned.
    if (TFont* font = GetFont(); font && source.GetFont()) {
      LockFontMark(true);
      font->Assign(source.GetFont());
      // A direct-access source carries its text color separately, so it is folded into the copied
      // font.
      if (source.directAccess_) font->SetColor(source.textColor_);
      LockFontMark(false);
    }
    textColor_ = source.GetTextColor();
    textStyle_ = source.GetTextStyle();
  }
  // Bits are copied wholesale after the fields. The destination ends with exactly the source's
  // assigned set.
  assignedValues_ = source.assignedValues_;
  // The fields were written directly rather than through setters. This marks the change, which is
  // delivered at ResumeChangeNotify.
  MarkChanged();
  ResumeChangeNotify();
}

// --- TvxContainerStyles -------------------------------------------------------------------

TvxContainerStyles::TvxContainerStyles(TPersistent* owner, const TvxContainerStyleClass& styleClass) {
  styles_[cssNormal] = styleClass(owner, cssNormal, nullptr, false);
  for (int state = cssFocused; state < vxContainerStyleStateCount; ++state)
    styles_[state] = styleClass(owner, TvxContainerStyleState(state), styles_[cssNormal], false);
}

TvxContainerStyles::~TvxContainerStyles() {
  // Deletes in reverse order, so the Normal style, which the others point to, outlives them.
  for (int state = vxContainerStyleStateCount - 1; state >= 0; --state) delete styles_[state];
}

void TvxContainerStyles::AssignChangeHandler(const TNotifyEvent& handler) {
  // All styles of the set share one handler.
  for (TvxContainerStyle* style : styles_) style->OnChanged = handler;
}

// --- TvxStyleController -------------------------------------------------------------------

TvxStyleController::TvxStyleController(TComponent* owner) : TComponent(owner) {}

TvxContainerStyles* TvxStyleController::Styles() const {
  // Built on first access, even through a const call. The controller's own styles have the
  // controller as their owner.
  if (!styles_) {
    auto self = const_cast<TvxStyleController*>(this);
    styles_ = self->StylesClassToCreate()(self, self->StyleClassToCreate());
    styles_->AssignChangeHandler([self](TObject* sender) { self->HandleStylesChanged(sender); });
  }
  return styles_.get();
}

TvxStyleController::~TvxStyleController() {
  // Marks the controller as being destroyed first, so NotifyStyleChanged stops before it reaches
  // listeners.
  Destroying();
  // Each listener falls back and unregisters itself, shrinking the list.
  while (!listeners_.empty()) {
    TvxContainerStyle* style = listeners_.back();
    style->ControllerIsFreed(this);
    // Pops a listener that stayed registered after ControllerIsFreed, for example when this
    // controller is also the fallback. Without this the loop would never end.
    if (!listeners_.empty() && listeners_.back() == style) listeners_.pop_back();
  }
  // The controller's own styles are freed only after every listener has let go.
  styles_.reset();
}

bool TvxStyleController::IsRegistered(TvxContainerStyle* style) const {
  return std::find(listeners_.begin(), listeners_.end(), style) != listeners_.end();
}

void TvxStyleController::RegisterStyle(TvxContainerStyle* style) {
  // Duplicate registrations are ignored.
  if (IsRegistered(style)) return;
  listeners_.push_back(style);
  // The registered style's look-and-feel then follows the controller's Normal look-and-feel as its
  // master.
  if (style->GetLookAndFeel()) style->GetLookAndFeel()->ChangeMaster(NormalStyle()->GetLookAndFeel());
}

void TvxStyleController::UnregisterStyle(TvxContainerStyle* style) {
  auto it = std::find(listeners_.begin(), listeners_.end(), style);
  // Unknown styles are ignored. On removal the look-and-feel loses its master.
  if (it == listeners_.end()) return;
  listeners_.erase(it);
  if (style->GetLookAndFeel()) style->GetLookAndFeel()->ChangeMaster(nullptr);
}

void TvxStyleController::NotifyStyleChanged() {
  if (OnStyleChanged) OnStyleChanged(this);
  // OnStyleChanged still fires during destruction. Listeners are not told.
  if (BeingDestroyed()) return;
  // A listener may unregister while it hears the change: walk a copy.
  const std::vector<TvxContainerStyle*> listeners = listeners_;
  for (TvxContainerStyle* style : listeners)
    if (IsRegistered(style)) style->ControllerHasChanged(this);
}

void TvxStyleController::Loaded() {
  TComponent::Loaded();
  // After loading, listeners refresh once against the loaded values.
  NotifyStyleChanged();
}

void TvxStyleController::ApplyPixelsPerInch(int value) {
  // An unchanged DPI does nothing, including sending no notification.
  if (value == pixelsPerInch_) return;
  pixelsPerInch_ = value;
  for (int state = 0; state < vxContainerStyleStateCount; ++state) {
    TvxContainerStyle* style = StyleForState(state);
    // Only root styles with an assigned font are scaled. State styles share that font, so it is
    // scaled once.
    if (!(style->GetAssignedValues() & vxStyleValueBit(svFont)) || !style->IsRoot()) continue;
    TFont* font = style->GetFont();
    font->SetHeight(ScaleToScreenDpi(font->Height()));
  }
  NotifyStyleChanged();
}

int TvxStyleController::ScaleToScreenDpi(int x) const {
  // Scales from the DPI stored with the controller to the current screen DPI.
  return vxScaleToScreenDpi(x, pixelsPerInch_, vxScreenPixelsPerInch());
}

void TvxStyleController::DeclarePixelsPerInchProperty(TFiler& filer) {
  // A filer with an ancestor skips the property, so inherited forms neither read nor write it.
  if (filer.Ancestor()) return;
  filer.DefineProperty(
      "PixelsPerInch", [this](TReader& reader) { ApplyPixelsPerInch(reader.ReadInteger()); },
      [](TWriter& writer) { writer.WriteInteger(vxScreenPixelsPerInch()); }, true);
}

namespace {

// Read and ignored, never written: a form may name a controller there.
template <class C, class G, class S>
TPropInfo FakeStyleControllerProp(G get, S set) {
  // The stored predicate is always false, so the property can be read from a form but is never
  // written.
  return StoredWhen<C>(ComponentProp<C>("FakeStyleController", get, set), [](const C&) { return false; });
}

}  // namespace

TClass TvxStyleControllerClass() {
  using C = TvxStyleController;
  // Built once. Reading a stream declares the PixelsPerInch property for each instance.
  static const TClassInfo info(
      "TvxStyleController", TComponentClass(),
      {FakeStyleControllerProp<C>(&C::GetFakeStyleController, &C::SetFakeStyleController)},
      [](TComponent* owner) -> TComponent* { return new TvxStyleController(owner); },
      [](TPersistent& instance, TFiler& filer) {
        static_cast<TvxStyleController&>(instance).DeclarePixelsPerInchProperty(filer);
      });
  return &info;
}

// --- Stream descriptors -------------------------------------------------------------------------

namespace {

using TStyle = TvxContainerStyle;

// A value is stored when it is set on the style and, for a container's
// style, when the container stores it for the style's state.
bool StoresStyleValue(TStyle& style, const char* name, TvxContainerStyleValue value) {
  // Unassigned values are never stored. A container can also decline a value, with the flag
  // telling it whether the style is a state style.
  if (!(style.GetAssignedValues() & vxStyleValueBit(value))) return false;
  IvxContainerStyleOwner* owner = style.ContainerOwner();
  return !owner || owner->StoresStyleProperty(name, !style.IsRoot());
}

TPropInfo StyleValue(TPropInfo row, TvxContainerStyleValue value) {
  const String name = row.Name;
  // Captures the name by value, because the row outlives this call.
  row.Stored = [name, value](const TPersistent& o) {
    return StoresStyleValue(const_cast<TStyle&>(static_cast<const TStyle&>(o)), name.c_str(), value);
  };
  return row;
}

std::vector<String> StyleValueNames() {
  std::vector<String> names;
  // Names are pushed in value order, so position v names bit v of AssignedValues.
  for (int v = 0; v < vxContainerStyleValueCount; ++v) names.push_back(vxContainerStyleValueName(v));
  return names;
}

}  // namespace

// Declared always and written only with a stored font: while a stream is
// read the font is not marked yet, and a mark the style could not take
// would stop the read.
void TvxContainerStyle::DeclareIsFontAssignedProperty(TFiler& filer) {
  filer.DefineProperty(
      "IsFontAssigned",
      [this](TReader& r) {
        // The flag's value is read and ignored. Its presence alone marks the font as assigned.
        r.ReadBoolean();
        // Read when the stream is loaded, this sets the font bit through SetAssignedValues.
        SetAssignedValues(GetAssignedValues() | vxStyleValueBit(svFont));
      },
      [](TWriter& w) { w.WriteBoolean(true); }, StoresStyleValue(*this, "Font", svFont));
}

TClass TvxContainerStyleClassInfo() {
  using S = TStyle;
  // AssignedValues is never stored. Reading each stored value runs its setter, which marks the bit
  // again. Font is read into the font object with no setter, hence IsFontAssigned. StyleController
  // is stored only on roots.
  static const TClassInfo info(
      "TvxContainerStyle", TPersistentClass(),
      {StoredWhen<S>(SetOfProp<S>("AssignedValues", &S::GetAssignedValues, &S::SetAssignedValues, std::nullopt,
                                  StyleValueNames()),
                     [](const S&) { return false; }),
       StyleValue(IntegerProp<S>("BorderColor", &S::GetBorderColor, &S::SetBorderColor), svBorderColor),
       StyleValue(EnumProp<S>("BorderStyle", &S::GetBorderStyle, &S::SetBorderStyle, cbsNone,
                              {"cbsNone", "cbsSingle", "cbsThick", "cbsFlat", "cbs3D", "cbsUltraFlat", "cbsOffice11"}),
                  svBorderStyle),
       StyleValue(IntegerProp<S>("Color", &S::GetColor, &S::SetColor), svColor),
       StyleValue(
           SetOfProp<S>("Edges", &S::GetEdges, &S::SetEdges, std::nullopt, {"bLeft", "bTop", "bRight", "bBottom"}),
           svEdges),
       StyleValue(ObjectProp<S>("Font", &S::GetFont), svFont),
       StyleValue(BooleanProp<S>("HotTrack", &S::GetHotTrack, &S::SetHotTrack), svHotTrack),
       ObjectProp<S>("LookAndFeel", &S::GetLookAndFeel),
       StyleValue(BooleanProp<S>("Shadow", &S::GetShadow, &S::SetShadow), svShadow),
       StoredWhen<S>(ComponentProp<S>("StyleController", &S::GetStyleController, &S::SetStyleController),
                     [](const S& s) { return s.IsRoot(); }),
       StyleValue(IntegerProp<S>("TextColor", &S::GetTextColor, &S::SetTextColor), svTextColor),
       StyleValue(SetOfProp<S>("TextStyle", &S::GetTextStyle, &S::SetTextStyle, std::nullopt,
                               {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}),
                  svTextStyle),
       StyleValue(BooleanProp<S>("TransparentBorder", &S::GetTransparentBorder, &S::SetTransparentBorder),
                  svTransparentBorder)},
      {},
      [](TPersistent& instance, TFiler& filer) { static_cast<S&>(instance).DeclareIsFontAssignedProperty(filer); });
  return &info;
}

TClass TvxContainerClass() {
  using C = TvxContainer;
  // TabStop defaults to true. The four state styles are streamed as objects.
  static const TClassInfo info("TvxContainer", TvxControlClass(),
                               {BooleanProp<C>("TabStop", &C::TabStop, &C::SetTabStop, true),
                                FakeStyleControllerProp<C>(&C::FakeStyleController, &C::SetFakeStyleController),
                                ObjectProp<C>("Style", &C::Style), ObjectProp<C>("StyleDisabled", &C::StyleDisabled),
                                ObjectProp<C>("StyleFocused", &C::StyleFocused),
                                ObjectProp<C>("StyleHot", &C::StyleHot)},
                               [](TComponent* owner) -> TComponent* { return new TvxContainer(owner); });
  return &info;
}
