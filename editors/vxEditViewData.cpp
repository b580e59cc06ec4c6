// The editor's view data: the state, borders, buttons, colours and sizes
// of an editor's layout, and the properties' view classes.
#include "editors/vxEditViewData.h"

#include <algorithm>
#include <climits>

#include "editors/vxEditPaint.h"
#include "foundation/vdCore.h"
#include "foundation/vdThemeManager.h"
#include "foundation/vdUxTheme.h"

namespace {

// Pixels that a shadow adds to the right and bottom border extents.
constexpr int kShadowSize = 3;
// Width of every side of a transparent border.
constexpr int kTransparentBorderWidth = 2;
// The theme's fill colour property (the system's number).
constexpr int kThemeFillColor = 3802;
constexpr TShiftState kMouseButtons = ssLeft | ssRight | ssMiddle;

// Turns the shift state's mouse buttons into the vxebs bit set that the button state calculation
// takes; keys are dropped.
uint8_t MouseButtonsOf(TShiftState shift) {
  return uint8_t(((shift & ssLeft) ? vxebsLeft : 0) | ((shift & ssRight) ? vxebsRight : 0) |
                 ((shift & ssMiddle) ? vxebsMiddle : 0));
}

TRect UniformRect(int width) { return TRect(width, width, width, width); }

}  // namespace

// Gives one extra pixel for an in-place edit that has buttons. Count includes hidden buttons.
int vxNativeTextHeightCorrection(TvxCustomEditProperties* properties, bool inplace) {
  return inplace && properties->Buttons()->Count() > 0 ? 1 : 0;
}

// --- Creation --------------------------------------------------------------------------------

TvxCustomEditViewData::TvxCustomEditViewData(TvxCustomEditProperties* properties, TvxCustomEditStyle* style,
                                             bool inplace)
    : properties_(properties), style_(style), inplace_(inplace) {}

// Defaults come first and then the properties' values, so anything LoadFromProperties sets wins
// over ResetDefaults.
void TvxCustomEditViewData::Initialize() {
  ResetDefaults();
  SelTextColor = SelBackgroundColor = clDefault;
  LoadFromProperties();
}

void TvxCustomEditViewData::ResetDefaults() {
  InplaceOffsets = TRect();
  Enabled = true;
}

void TvxCustomEditViewData::LoadFromProperties() {
  VisibleButtonCount = properties_->Buttons()->VisibleCount();
  NotTextBased = !properties_->IsTextBased(false);
  HorzAlignment = properties_->GetAlignment()->Horz();
  VertAlignment = properties_->GetAlignment()->Vert();
  // Native must be set before FillContentParams runs, because it reads Native for the height
  // correction.
  Native = UsesNativeStyle(style_->GetLookAndFeel());
  ContentParams = FillContentParams();
}

TvxEditContentParams TvxCustomEditViewData::FillContentParams() {
  TvxEditContentParams params;
  params.TextOffsets = GetTextOffsets();
  // The remainder makes left, right and remainder add up to 3. Offsets 1 and 1 leave 1; offsets 2
  // and 2 leave -1.
  params.RemainingHorzOffset = 3 - params.TextOffsets.Left - params.TextOffsets.Right;
  params.NativeHeightCorrection = Native ? vxNativeTextHeightCorrection(properties_, inplace_) : 0;
  return params;
}

// Native needs both the look and feel's native style and themed edit drawing to be in effect.
bool TvxCustomEditViewData::UsesNativeStyle(TvxLookAndFeel* lookAndFeel) {
  return lookAndFeel->GetNativeStyle() && vxUseThemedDrawing(true, tcEdit);
}

TvxEditLookKind TvxCustomEditViewData::LookKind() { return TvxEditLookKind(style_->GetLookAndFeel()->GetKind()); }

TvxLookAndFeelPainterClass TvxCustomEditViewData::SkinPainter() { return style_->GetLookAndFeel()->SkinPainter(); }

// --- Filling the view info -------------------------------------------------------------------------

void TvxCustomEditViewData::FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode,
                                         TShiftState shift, TvxCustomEditViewInfo& viewInfo, bool keepPressed) {
  // Only mouse buttons matter for the state, so Shift, Ctrl and Alt are cleared.
  shift &= ~(ssShift | ssCtrl | ssAlt);
  Bounds = bounds;
  // The width of the border stored by the previous layout, read before CalculateState replaces it.
  const int oldWidth = vxBorderStyleWidth(viewInfo.BorderStyle);
  CalculateState(bounds, p, buttonCode, shift, viewInfo, keepPressed);
  // The hot area depends on the border stored before: a thinner border may
  // move the point out of it.
  if (!inplace_ && !Native && vxBorderStyleWidth(viewInfo.BorderStyle) < oldWidth)
    CalculateState(bounds, p, buttonCode, shift, viewInfo, keepPressed);
  viewInfo.Properties = properties_;
  viewInfo.Bounds = bounds;
  viewInfo.TakeSkinPainter(style_);
  const uint8_t areaMode = properties_->ButtonAreaMode();
  // In place, stretching needs a finite right edge and a nonzero area mode. CalcSizeExtents
  // measures with a right edge of INT_MAX and so never stretches. A standalone edit stretches only
  // in mode 1.
  StretchesButtons = inplace_ ? bounds.Right != INT_MAX && areaMode != 0 : areaMode == 1;
  viewInfo.Edit = Edit;
  viewInfo.Enabled = Enabled;
  viewInfo.Focused = Focused;
  viewInfo.EraseBackground = Edit && Edit->WantsEraseBackground();
  viewInfo.InnerControlVisible = InnerControl && InnerControl->GetControl()->Visible();
  viewInfo.DataCopyPaint = Edit && Edit->NeedsDataCopyPaint();
  viewInfo.ImplementsInnerControl = dynamic_cast<IvxContainerInnerControl*>(Edit) != nullptr;
  viewInfo.DesignMode = DesignMode;
  viewInfo.Inplace = inplace_;
  viewInfo.PaintOptions = ComputePaintFlags();
  viewInfo.Edges = style_->GetEdges();
  viewInfo.Font = style_->DirectAccess() ? style_->GetFont() : style_->EffectiveFont();
  // A shadow is drawn only for a standalone edit, and IsShadowDrawn excludes native drawing.
  viewInfo.Shadow = !inplace_ && IsShadowDrawn();
  viewInfo.WindowHandle = WindowHandle;
  // Order matters. CompleteViewInfo sets the background colour, and SetupButtonViewInfo copies it
  // into each button. The client rect must come after the buttons have bounds, because
  // GetClientOffsets widens the offsets to cover them.
  CompleteViewInfo(viewInfo);
  LayoutButtons(canvas, bounds, p, buttonCode, shift, viewInfo, keepPressed);
  viewInfo.ClientRect = vxRectInsideMargins(bounds, GetClientOffsets(canvas, viewInfo));
  // Without an inner control, its rect is the client rect.
  viewInfo.InnerControlRect = InnerControl ? InnerControl->GetControl()->BoundsRect() : viewInfo.ClientRect;
  viewInfo.PopupBorderStyle = GetPopupBorderStyle();
}

void TvxCustomEditViewData::CalculateState(const TRect& bounds, TPoint p, int buttonCode, TShiftState shift,
                                           TvxCustomEditViewInfo& viewInfo, bool keepPressed) {
  ContainerState = GetContainerStateAt(bounds, p, buttonCode, shift, keepPressed);
  viewInfo.ContainerState = ContainerState;
  Selected = (ContainerState & (csfActive | csfHot)) != 0;
  // The edit's current style replaces style_ before hot tracking and the border style are read
  // from it.
  if (Edit) AssignStyle(static_cast<TvxCustomEditStyle*>(Edit->GetCurrentStyle()));
  // Hot tracking is off in design mode, in place, or when the style disables it. Otherwise it is
  // active while the control is active or hot.
  if (DesignMode || !style_->GetHotTrack() || inplace_)
    viewInfo.HotTrackState = htsOff;
  else
    viewInfo.HotTrackState = Selected ? htsActive : htsIdle;
  // A native standalone edit takes the root style's border style. Any other edit takes the
  // effective style, which is none in place.
  viewInfo.SetEditBorderStyle(inplace_ || !Native ? GetEffectiveBorderStyle()
                                                  : style_->GetRootStyle()->GetEditBorderStyle());
}

TvxContainerState TvxCustomEditViewData::GetContainerStateAt(const TRect& bounds, TPoint p, int, TShiftState shift,
                                                             bool) {
  // Disabled wins over design mode, and design mode shows neither focus nor hot state.
  if (!Enabled) return csfDisabled;
  if (DesignMode) return csfNormal;
  TvxContainerState state = Focused ? csfActive : csfNormal;
  // Without an edit, the hot area is the bounds inside the in-place offsets.
  const TRect hot = Edit ? Edit->HotTrackHitBounds() : vxRectInsideMargins(bounds, InplaceOffsets);
  // The capture is asked for only when it decides (a round trip to the
  // window server under Wine).
  const auto captured = [this] { return Edit && Edit->HandleAllocated() && GetCapture() == Edit->Handle(); };
  // The control is hot when the point is inside and either no mouse button is held or the edit
  // holds the capture. With no button held, the capture is never queried.
  if (vxIsPointInRect(hot, p) && (!(shift & kMouseButtons) || captured())) state |= csfHot;
  return state;
}

void TvxCustomEditViewData::CompleteViewInfo(TvxCustomEditViewInfo& viewInfo) {
  viewInfo.NativeStyle = Native;
  viewInfo.ThemeClass = tcEdit;
  viewInfo.NativePart = Native ? 1 : 0;
  // Non-native layouts leave both part and state at 0.
  viewInfo.NativeState = Native ? GetPaintState() : 0;
  viewInfo.BorderWidths = GetBorderExtent();
  viewInfo.BorderWidth = vxPaintedBorderWidth(viewInfo.BorderStyle, viewInfo.SkinPainter);
  // The border rect, which is also the first content rect, is the bounds less the border extent.
  viewInfo.BorderRect = vxRectInsideMargins(viewInfo.Bounds, viewInfo.BorderWidths);
  viewInfo.ContentRect = viewInfo.BorderRect;
  viewInfo.HasInplaceOffsets = InplaceOffsets != TRect();
  // Only a standalone edit gets a border colour; in place the field keeps whatever it held.
  if (!inplace_) viewInfo.BorderColor = GetBorderColor();
  CalculateViewInfoColors(viewInfo);
  viewInfo.ChangeBackgroundColor(viewInfo.BackgroundColor);
}

void TvxCustomEditViewData::CalculateViewInfoColors(TvxCustomEditViewInfo& viewInfo) {
  TColor background, text;
  viewInfo.GetEditSkinColors(background, text);
  // A skin's text colour wins unless it is clDefault, in which case the style's text colour is
  // used.
  viewInfo.TextColor = text == clDefault ? style_->GetTextColor() : text;
  // Background precedence: an edit that uses its parent's colour by default takes the style's
  // colour. Next comes a skin colour other than clDefault. Next, a disabled native edit whose
  // colour was never assigned takes the theme's fill colour. Otherwise the style's colour is used.
  if (Edit && Edit->UsesParentColorByDefault()) {
    viewInfo.BackgroundColor = style_->GetColor();
  } else if (background != clDefault) {
    viewInfo.BackgroundColor = background;
  } else if (Native && !Enabled && !style_->HasAssignedValue(svColor)) {
    COLORREF fill;
    HTHEME theme = vdOpenThemeClass(tcEdit);
    const int part = vdOSVistaUp() ? 3 : 1;
    // If the theme cannot be opened or the colour query fails, the style's colour is used.
    viewInfo.BackgroundColor =
        theme && vdUxGetThemeColor(theme, part, viewInfo.NativeState, kThemeFillColor, &fill) == S_OK
            ? TColor(fill)
            : style_->GetColor();
  } else {
    viewInfo.BackgroundColor = style_->GetColor();
  }
}

uint8_t TvxCustomEditViewData::ComputePaintFlags() const {
  // Starts from the measure options. An external border rect and content flag bit 1 each add their
  // own flag.
  uint8_t flags = MeasureOptions;
  if (!ContentParams.ExternalBorderBounds.IsEmpty()) flags |= vxepfExternalBorder;
  if (ContentParams.Flags & 1) flags |= 16;
  return flags;
}

int TvxCustomEditViewData::GetPaintState() {
  return vxEditPaintThemeState(Enabled, ContainerState & csfHot, Focused, properties_->GetReadOnly());
}

TvxEditPopupBorderStyle TvxCustomEditViewData::GetPopupBorderStyle() {
  const TvxEditPopupBorderStyle own = style_->GetPopupBorderStyle();
  // An explicit popup border style wins. Without an edit, the style's own value is returned even
  // when it is the default.
  if (own != epbsDefault || !Edit) return own;
  // In place, the look-and-feel kind decides.
  if (inplace_) return vxPopupBorderStyleOfKind(LookKind());
  const TvxEditBorderStyle border = GetEffectiveBorderStyle();
  // With a border, or without visible buttons, the border style decides.
  if (border != ebsNone || VisibleButtonCount == 0) return vxPopupBorderStyleOfBorder(border);
  // Without a border the buttons' look stands for the editor's.
  TvxCustomEditViewInfo* current = Edit->GetViewInfo();
  // The first button of the current view info stands for the look. With no view info or no
  // buttons, the standard look is used.
  if (!current || current->ButtonCount() == 0) return vxPopupBorderStyleOfKind(elkStandard);
  return vxPopupBorderStyleOfKind(vxLookKindOfButtonStyle(current->Button(0)->Data.Style));
}

TvxEditButtonStyle TvxCustomEditViewData::GetEffectiveButtonStyle() {
  return vxEffectiveEditButtonStyle(style_->GetButtonStyle(), inplace_, style_->GetEditBorderStyle(),
                                    style_->GetHotTrack(), LookKind());
}

int TvxCustomEditViewData::GetPressedButtonIndex() { return Edit ? Edit->PressedButtonIndex() : -1; }

// --- Buttons -------------------------------------------------------------------------------------

int TvxCustomEditViewData::ShownButtonCount() {
  if (VisibleButtonCount == 0) return 0;
  const TvxEditButtonTransparency transparency = style_->GetButtonTransparency();
  // Hide-inactive transparency on an unfocused edit shows no buttons. Hide-unselected shows none
  // only when the edit is neither active nor hot.
  if (!(ContainerState & csfActive) && transparency == ebtHideInactive) return 0;
  if (!(ContainerState & (csfActive | csfHot)) && transparency == ebtHideUnselected) return 0;
  return VisibleButtonCount;
}

namespace {

// A button draws as the drop-down part of a combo when it is the one
// shown and a down button.
bool IsComboStyleButton(int shownCount, TvxEditButton* button) { return shownCount == 1 && button->Kind() == bkDown; }

// The button a layout sets up first.
TvxEditButton* LastVisibleButton(TvxEditButtons* buttons) {
  // Scans from the last button back, and returns nullptr when none is visible.
  for (int i = buttons->Count() - 1; i >= 0; --i)
    if (buttons->ButtonAt(i)->Visible()) return buttons->ButtonAt(i);
  return nullptr;
}

}  // namespace

void TvxCustomEditViewData::LayoutButtons(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode,
                                          TShiftState shift, TvxCustomEditViewInfo& viewInfo, bool keepPressed) {
  const int count = ShownButtonCount();
  viewInfo.SetButtonCount(count);
  // The layout flags and indexes are reset on each pass, and the button states set them again.
  viewInfo.HasTextButton = false;
  viewInfo.ButtonBeingPressed = false;
  // The kept index is read before the reset below clears it.
  const int keptPressed = keepPressed ? viewInfo.PressedIndex : -1;
  viewInfo.PressedIndex = viewInfo.HotIndex = -1;
  Sides = TvxEditButtonSides();

  // The drop-down part of a themed combo covers the border of a
  // stand-alone editor.
  const bool comboCoversBorder =
      !inplace_ && Native && vdOSVistaUp() && IsComboStyleButton(count, LastVisibleButton(properties_->Buttons()));
  // A combo drop-down that covers the border lets the buttons use the full bounds. Otherwise they
  // start inside the button-area offsets.
  TRect free = comboCoversBorder ? bounds : vxRectInsideMargins(bounds, GetButtonAreaOffsets(canvas));
  // The area's width before any button takes space. StretchButtons receives it together with the
  // width still free after placement.
  const int areaWidth = std::max(0, free.Width());

  TvxEditButtons* buttons = properties_->Buttons();
  int index = count;
  // Buttons are walked from last to first and fill view info slots from count - 1 down, so the
  // slots keep the buttons' order. The walk stops once every shown slot is filled.
  for (int i = buttons->Count() - 1; i >= 0 && index > 0; --i) {
    TvxEditButton* button = buttons->ButtonAt(i);
    if (!button->Visible()) continue;
    // The canvas font is set up once, for the first text button met.
    if (button->Kind() == bkText && !viewInfo.HasTextButton) {
      canvas->AssignFontObject(style_->EffectiveFont());
      viewInfo.AdjustTextCanvasFont(canvas->Canvas());
      viewInfo.HasTextButton = true;
    }
    TvxEditButtonViewInfo& info = *viewInfo.Button(--index);
    // Index is the button's position in the full list, hidden buttons included.
    info.Index = i;
    info.Data.Style = GetEffectiveButtonStyle();
    SetupButtonViewInfo(canvas, viewInfo, index, free);
  }
  StretchButtons(viewInfo, areaWidth, std::max(0, free.Width()));
  // States come after bounds, because hit testing uses each button's visible bounds.
  CalculateButtonStates(viewInfo, p, buttonCode, shift, keptPressed);

  auto mark = [&](int index, bool TvxEditButtonViewInfoData::*flag) {
    if (index >= 0) viewInfo.Button(index)->Data.*flag = true;
  };
  // Sides holds view info indexes, with -1 where a group is empty. Only the outer ends of each
  // group get marked.
  const bool hasLeft = Sides.LeftLeftmost >= 0, hasRight = Sides.RightRightmost >= 0;
  mark(Sides.LeftLeftmost, &TvxEditButtonViewInfoData::Leftmost);
  // When stretching with buttons on both sides, the inner ends of the two groups stay unmarked.
  // For example, the left group's last button gets no Rightmost flag.
  if (!(StretchesButtons && hasRight)) mark(Sides.LeftRightmost, &TvxEditButtonViewInfoData::Rightmost);
  if (!(StretchesButtons && hasLeft)) mark(Sides.RightLeftmost, &TvxEditButtonViewInfoData::Leftmost);
  mark(Sides.RightRightmost, &TvxEditButtonViewInfoData::Rightmost);
  // Stretching makes every button right-aligned, and this happens before GetClientOffsets reads
  // the alignment in FillViewInfo.
  if (StretchesButtons)
    for (auto& info : viewInfo.ButtonsInfo) info->Data.LeftAlignment = false;
}

// The buttons as slots of the portable layout, and back.
namespace {

TvxEditButtonSlot ButtonSlot(const TvxEditButtonViewInfo& info) {
  TvxEditButtonSlot slot;
  slot.Width = info.Width;
  slot.LeftAligned = info.Data.LeftAlignment;
  slot.Stretchable = info.Stretchable;
  slot.Bounds = info.Bounds;
  slot.VisibleBounds = info.VisibleBounds;
  return slot;
}

// Only the width and the two bounds come back; alignment and stretchability are inputs only.
void TakeButtonSlot(TvxEditButtonViewInfo& info, const TvxEditButtonSlot& slot) {
  info.Width = slot.Width;
  info.Bounds = slot.Bounds;
  info.VisibleBounds = slot.VisibleBounds;
}

std::vector<TvxEditButtonSlot> ButtonSlots(TvxCustomEditViewInfo& viewInfo) {
  // One slot per shown button, in view info order.
  std::vector<TvxEditButtonSlot> slots(static_cast<size_t>(viewInfo.ButtonCount()));
  for (size_t i = 0; i < slots.size(); ++i) slots[i] = ButtonSlot(*viewInfo.Button(int(i)));
  return slots;
}

void TakeButtonSlots(TvxCustomEditViewInfo& viewInfo, const std::vector<TvxEditButtonSlot>& slots) {
  for (size_t i = 0; i < slots.size(); ++i) TakeButtonSlot(*viewInfo.Button(int(i)), slots[i]);
}

}  // namespace

void TvxCustomEditViewData::SetButtonBounds(TvxCanvas* canvas, TvxCustomEditViewInfo& viewInfo, int index,
                                            TRect& free) {
  TvxEditButtonViewInfo& info = *viewInfo.Button(index);
  TvxEditButtonSlot slot = ButtonSlot(info);
  // The slot's width is replaced by vxCalcEditButtonWidth's result before placement.
  slot.Width = vxCalcEditButtonWidth(canvas, info);
  vxPlaceEditButton(slot, index, free, Sides);
  TakeButtonSlot(info, slot);
}

void TvxCustomEditViewData::StretchButtons(TvxCustomEditViewInfo& viewInfo, int areaWidth, int extra) {
  if (!StretchesButtons) return;
  std::vector<TvxEditButtonSlot> slots = ButtonSlots(viewInfo);
  // Fixed widths are marked on each slot before the stretch.
  for (size_t i = 0; i < slots.size(); ++i) slots[i].WidthFixed = IsButtonWidthFixed(int(i));
  vxStretchEditButtons(slots, areaWidth, extra);
  TakeButtonSlots(viewInfo, slots);
}

void TvxCustomEditViewData::SetupButtonViewInfo(TvxCanvas* canvas, TvxCustomEditViewInfo& viewInfo, int index,
                                                TRect& free) {
  TvxEditButtonViewInfo& info = *viewInfo.Button(index);
  TvxEditButton* button = properties_->Buttons()->ButtonAt(info.Index);
  TvxEditButtonViewInfoData& data = info.Data;
  // ButtonCount is the shown count set by LayoutButtons, so a single shown down button draws as a
  // combo part.
  data.ComboStyle = IsComboStyleButton(viewInfo.ButtonCount(), button);
  data.Kind = button->Kind();
  if (data.Kind == bkText) {
    data.Caption = button->Caption();
    // With a skin, the skin's caption colour overrides the button's own.
    data.TextColor = viewInfo.UsesSkin ? viewInfo.SkinPainter->EditButtonCaptionColor() : button->CaptionColor();
    data.VisibleCaption = button->VisibleCaption();
  }
  data.ContentAlignment = button->ContentAlignment();
  data.Default = button->Default();
  info.Glyph = button->HasGlyph() ? button->Glyph() : nullptr;
  info.EraseBackground = viewInfo.EraseBackground;
  data.Gradient = style_->GetGradientButtons();
  data.Hint = button->Hint();
  data.Inplace = inplace_;
  data.LeftAlignment = button->LeftAlignment();
  data.Leftmost = data.Rightmost = false;
  data.Native = viewInfo.NativeStyle;
  info.Stretchable = button->Stretchable();
  // A width of 0 asks the default-width handler, starting from 0.
  info.Width = button->Width() != 0 ? button->Width() : FireDefaultButtonWidthEvent(info.Index, 0);
  const TvxEditButtonTransparency transparency = style_->GetButtonTransparency();
  // Transparent when always-transparent, or when inactive-transparent and the edit is neither
  // active nor hot.
  data.Transparent = transparency == ebtAlways || (transparency == ebtInactive && !Selected);
  data.BackgroundColor = viewInfo.BackgroundColor;
  SetButtonBounds(canvas, viewInfo, index, free);
}

void TvxCustomEditViewData::CalculateButtonStates(TvxCustomEditViewInfo& viewInfo, TPoint p, int buttonCode,
                                                  TShiftState shift, int keptPressed) {
  const int pressedIndex = GetPressedButtonIndex();
  for (int i = 0; i < viewInfo.ButtonCount(); ++i) {
    TvxEditButtonViewInfo& info = *viewInfo.Button(i);
    TvxEditButtonStateInput in;
    in.OldState = info.Data.State;
    // A button is enabled only when both the edit and the button are.
    in.Enabled = Enabled && properties_->Buttons()->ButtonAt(info.Index)->Enabled();
    in.ShownPressed = IsButtonShownPressed(viewInfo, i);
    in.DesignMode = DesignMode;
    // Hit testing uses the visible bounds, not the full bounds.
    in.MouseInside = vxIsPointInRect(info.VisibleBounds, p);
    in.MouseButtonCode = buttonCode;
    in.MouseButtons = MouseButtonsOf(shift);
    in.IsControlsPressedButton = i == pressedIndex;
    in.IsKeptPressedButton = i == keptPressed;
    in.CanPress = CanPressButton(viewInfo, i);
    const TvxEditButtonStateResult result = vxCalcEditButtonState(in);
    if (result.BeingPressed) viewInfo.ButtonBeingPressed = true;
    // When several buttons come out hot or pressed, the last one wins the index.
    if (result.Hot) viewInfo.HotIndex = i;
    if (result.Pressed) viewInfo.PressedIndex = i;
    TvxEditButtonState state = result.State;
    // The computed state goes to the handler, which may change it before it is stored.
    FireButtonStateEvent(viewInfo, i, state);
    info.Data.State = state;
    SetupNativeButtonParts(info);
  }
}

void TvxCustomEditViewData::SetupNativeButtonParts(TvxEditButtonViewInfo& button) {
  TvxEditButtonViewInfoData& data = button.Data;
  data.NativePart = 0;
  // A theme is opened only for native buttons: the combo class for combo parts, the button class
  // otherwise. A null theme leaves part 0.
  HTHEME theme = data.Native ? vdOpenThemeClass(data.ComboStyle ? tcComboBox : tcButton) : nullptr;
  if (theme) {
    data.NativePart = 1;
    // A standalone combo part on Vista or later picks its part by alignment.
    if (data.ComboStyle && !inplace_ && vdOSVistaUp()) data.NativePart = data.LeftAlignment ? 7 : 6;
  }
  // Without a theme part, the button gets no theme state and no partial transparency.
  if (data.NativePart == 0) {
    data.BackgroundPartiallyTransparent = false;
    data.NativeState = 0;
    return;
  }
  data.NativeState = vxEditButtonThemeState(data.State);
  data.BackgroundPartiallyTransparent =
      vdUxIsThemeBackgroundPartiallyTransparent(theme, data.NativePart, data.NativeState);
}

int TvxCustomEditViewData::FireDefaultButtonWidthEvent(int index, int width) {
  // Returns width as the handler leaves it; without a handler, the width passed in is returned.
  if (DefaultButtonWidthHandler) DefaultButtonWidthHandler(this, index, width);
  return width;
}

void TvxCustomEditViewData::FireButtonStateEvent(TvxCustomEditViewInfo& viewInfo, int index,
                                                 TvxEditButtonState& state) {
  if (viewInfo.ButtonStateHandler) viewInfo.ButtonStateHandler(&viewInfo, index, state);
}

// --- Borders and offsets ------------------------------------------------------------------------------

TvxEditBorderStyle TvxCustomEditViewData::GetEffectiveBorderStyle() {
  // In place there is never a border.
  return inplace_ ? ebsNone : ReduceFlatBorderStyle(style_->GetEditBorderStyle());
}

// The ultra-flat looks are drawn as single frames in the border colour.
TvxEditBorderStyle TvxCustomEditViewData::ReduceFlatBorderStyle(TvxEditBorderStyle style) {
  return vxEffectiveEditBorderStyle(style, false);
}

TRect TvxCustomEditViewData::GetEdgesExtent(int width) {
  const TvxEdges edges = style_->GetEdges();
  // Each side gets width only where the style's edges include it. Width 2 with left and top edges
  // gives (2, 2, 0, 0).
  auto on = [&](TvxBorder side) { return edges & vxBorder(side) ? width : 0; };
  return TRect(on(bLeft), on(bTop), on(bRight), on(bBottom));
}

TRect TvxCustomEditViewData::GetBorderExtent() {
  if (inplace_) return InplaceOffsets;
  TvxCustomEditStyle* root = style_->GetRootStyle();
  TRect e;
  // The first match wins, in this order: skin; transparent border; no border drawn, or a native
  // edit whose root style has none; native, with 2 on each side; otherwise the edges at the
  // effective style's width.
  if (SkinPainter())
    e = GetSkinBorderExtent();
  else if (style_->GetTransparentBorder())
    e = UniformRect(kTransparentBorderWidth);
  else if (!style_->DrawsBorder() || (Native && root->GetEditBorderStyle() == ebsNone))
    e = TRect();
  else if (Native)
    e = UniformRect(2);
  else
    e = GetEdgesExtent(vxBorderStyleWidth(TvxContainerBorderStyle(GetEffectiveBorderStyle())));
  // A shadow widens only the right and bottom sides: a width-1 frame on all edges becomes (1, 1,
  // 4, 4).
  if (IsShadowDrawn()) {
    e.Right += kShadowSize;
    e.Bottom += kShadowSize;
  }
  return e;
}

TRect TvxCustomEditViewData::GetSkinBorderExtent() {
  const bool transparent = style_->GetTransparentBorder();
  if (!style_->DrawsBorder() || (style_->GetEditBorderStyle() == ebsNone && !transparent)) return TRect();
  // A transparent border counts as thick even when the border style is none.
  const TvxEditBorderStyle border = transparent ? ebsThick : GetEffectiveBorderStyle();
  return GetEdgesExtent(vxEditPaintedBorderWidth(border, SkinPainter()));
}

TRect TvxCustomEditViewData::GetButtonAreaOffsets(TvxCanvas*) {
  // In place, buttons use the in-place offsets, and non-native edits use the border extent.
  if (inplace_) return InplaceOffsets;
  if (!Native) return GetBorderExtent();
  // A native edit without a border gives buttons the full bounds unless its border is transparent.
  // One that draws a border uses the theme's content margins.
  if (!style_->GetTransparentBorder() && style_->GetRootStyle()->GetEditBorderStyle() == ebsNone) return TRect();
  if (style_->DrawsBorder()) return vxThemeContentMargins(tcEdit, 1, 1);
  return UniformRect(2);
}

TRect TvxCustomEditViewData::GetClientOffsets(TvxCanvas* canvas, TvxCustomEditViewInfo& viewInfo) {
  TRect r = GetBorderExtent();
  // With a button area mode and shown buttons, the area's left and right offsets replace the
  // border's.
  if (properties_->ButtonAreaMode() != 0 && viewInfo.ButtonCount() > 0) {
    const TRect area = GetButtonAreaOffsets(canvas);
    r.Left = area.Left;
    r.Right = area.Right;
  }
  // Scroll bars add their size to the bottom and right offsets.
  if (HorzScrollBar) r.Bottom += HorzScrollBar->Height();
  if (VertScrollBar) r.Right += VertScrollBar->Width();
  // Each button pushes the offset on its side far enough to cover it. With bounds right at 100, a
  // right-aligned button starting at 80 makes Right at least 20.
  for (const auto& button : viewInfo.ButtonsInfo) {
    if (button->Data.LeftAlignment)
      r.Left = std::max(r.Left, button->Bounds.Right - Bounds.Left);
    else
      r.Right = std::max(r.Right, Bounds.Right - button->Bounds.Left);
  }
  return r;
}

// Native drawing never has a shadow.
bool TvxCustomEditViewData::IsShadowDrawn() { return style_->GetShadow() && !Native; }

TColor TvxCustomEditViewData::GetBorderColor() {
  // Lit when active, or when hot while hot tracking is on.
  const bool lit = (ContainerState & csfActive) || ((ContainerState & csfHot) && style_->GetHotTrack());
  if (TvxLookAndFeelPainterClass skin = SkinPainter()) return skin->ContainerFrameColor(lit);
  const TvxEditBorderStyle border = style_->GetEditBorderStyle();
  // Only ultra-flat and Office11 borders change colour with state; other styles use the style's
  // border colour.
  if (border != ebsUltraFlat && border != ebsOffice11) return style_->GetBorderColor();
  // Design mode also lights an enabled ultra-flat border.
  if (lit || (DesignMode && Enabled)) return vxEditHighlightedBorderColor(border == ebsOffice11);
  return clBtnShadow;
}

TSize TvxCustomEditViewData::GetContentOffsetTotals() const {
  const TRect& t = ContentParams.TextOffsets;
  // For params filled by FillContentParams, the width total is always 3.
  return TSize{t.Left + t.Right + ContentParams.RemainingHorzOffset,
               t.Top + t.Bottom + ContentParams.NativeHeightCorrection};
}

// --- Sizes ---------------------------------------------------------------------------------------------

void TvxCustomEditViewData::GetButtonsAndBorderExtents(TvxCanvas* canvas, const TvxEditSizeProperties&,
                                                       TSize& minContentSize, TvxCustomEditViewInfo& viewInfo,
                                                       TSize& extents) {
  // Extents are everything outside the client rect: bounds of 100x22 with a client of 80x16 give
  // 20x6.
  extents = TSize{viewInfo.Bounds.Width() - viewInfo.ClientRect.Width(),
                  viewInfo.Bounds.Height() - viewInfo.ClientRect.Height()};
  minContentSize = TSize{};
  TvxEditButtons* buttons = properties_->Buttons();
  bool fontReady = false;
  int height = 0;
  for (int i = 0; i < buttons->Count(); ++i) {
    TvxEditButton* button = buttons->ButtonAt(i);
    if (!button->Visible()) continue;
    // Only glyph buttons with a non-empty glyph raise the height, plus, in place, text buttons
    // with a visible caption.
    if (button->Kind() == bkGlyph && button->HasGlyph() && vxIsGlyphNonEmpty(button->Glyph()))
      height = std::max(height, button->Glyph()->Height());
    if (inplace_ && button->Kind() == bkText && !button->VisibleCaption().empty()) {
      if (!fontReady) {
        canvas->AssignFontObject(style_->EffectiveFont());
        viewInfo.AdjustTextCanvasFont(canvas->Canvas());
        fontReady = true;
      }
      height = std::max(height, canvas->MeasureTextHeight(button->VisibleCaption()));
    }
  }
  // With neither kind of button, the minimum content size stays zero.
  if (height <= 0) return;
  if (!SkinPainter()) {
    const TRect area = GetButtonAreaOffsets(canvas);
    height += area.Top + area.Bottom;
  }
  height += vxButtonContentVerticalInset(GetEffectiveButtonStyle(), Native);
  // The minimum content height is what the buttons need beyond the extents, never negative. A need
  // of 22 with extents of 6 gives 16.
  minContentSize.cy = std::max(0, height - extents.cy);
}

void TvxCustomEditViewData::CalcSizeExtents(TvxCanvas* canvas, const TvxEditSizeProperties& limits,
                                            TSize& minContentSize, TvxCustomEditViewInfo* viewInfo, TSize& extents) {
  std::unique_ptr<TvxCustomEditViewInfo> own;
  // Without a view info, a throwaway one is laid out on unbounded bounds with the mouse nowhere.
  if (!viewInfo) {
    own = properties_->GetEditViewInfoClass()();
    FillViewInfo(canvas, TRect(0, 0, INT_MAX, INT_MAX), TPoint(-1, -1), 0, 0, *own, false);
    viewInfo = own.get();
  }
  GetButtonsAndBorderExtents(canvas, limits, minContentSize, *viewInfo, extents);
}

void TvxCustomEditViewData::GetEditContentSize(TvxCanvas* canvas, const Variant& value,
                                               const TvxEditSizeProperties& limits, TSize& size) {
  // Mode 0 measures the value itself. Any other mode gives width 0 and the height of one text
  // line, measured on "Zg", plus the vertical content offsets.
  if (properties_->ButtonAreaMode() == 0) return CalcContentSize(canvas, value, limits, size);
  canvas->AssignFontObject(style_->EffectiveFont());
  size = TSize{0, GetContentOffsetTotals().cy + canvas->MeasureTextHeight("Zg")};
}

TSize TvxCustomEditViewData::CalculateEditSize(TvxCanvas* canvas, const Variant& value,
                                               const TvxEditSizeProperties& limits, TvxCustomEditViewInfo* viewInfo,
                                               bool alternate) {
  TSize minContent, extents;
  CalcSizeExtents(canvas, limits, minContent, viewInfo, extents);
  TvxEditSizeProperties contentLimits = limits;
  bool limitIsWidth = false;
  // A negative limit means no limit, and INT_MAX passes through. A limit below the extents gives
  // content width 0 and returns the limit as the width: a limit of 10 with extents of 14 returns
  // 10.
  if (limits.Width >= 0) {
    contentLimits.Width = limits.Width == INT_MAX ? INT_MAX : limits.Width - extents.cx;
    if (contentLimits.Width < 0) {
      contentLimits.Width = 0;
      limitIsWidth = true;
    }
  }
  TSize content;
  // The alternate measure runs only when it is requested and the properties report feature 0x800.
  if (alternate && (properties_->GetSupportedFeatures() & 0x800))
    GetEditContentSizeAlt(canvas, value, contentLimits, content);
  else
    GetEditContentSize(canvas, value, contentLimits, content);
  // The buttons' minimum content size raises the measured content.
  content.cx = std::max(content.cx, minContent.cx);
  content.cy = std::max(content.cy, minContent.cy);
  TSize size{limitIsWidth ? limits.Width : extents.cx + content.cx, extents.cy + content.cy};
  // Constraints apply only to standalone view data that has an edit.
  if (!IsInplace() && Edit) ApplySizeConstraints(size);
  return size;
}

// The control's own limits, each only when set; a minimum above the
// maximum wins.
void TvxCustomEditViewData::ApplySizeConstraints(TSize& size) {
  // MaxHeight 20 with MinHeight 30 turns a height of 25 into 20 and then into 30.
  const TSizeConstraints* c = Edit->Constraints();
  if (c->MaxHeight() > 0) size.cy = std::min<int>(size.cy, c->MaxHeight());
  if (c->MinHeight() > 0) size.cy = std::max<int>(size.cy, c->MinHeight());
  if (c->MaxWidth() > 0) size.cx = std::min<int>(size.cx, c->MaxWidth());
  if (c->MinWidth() > 0) size.cx = std::max<int>(size.cx, c->MinWidth());
}

// --- Text ------------------------------------------------------------------------------------------------

void TvxCustomEditViewData::DoDisplayTextEvent(String& text) {
  if (DisplayTextHandler) DisplayTextHandler(this, text);
}

String TvxCustomEditViewData::GetDisplayTextWithEvent(const Variant& value) {
  // The display text handler may change the converted text before it is returned.
  String text = EditValueToDisplayText(value);
  DoDisplayTextEvent(text);
  return text;
}

// --- The properties' view classes --------------------------------------------------------------------------

TvxCustomEditViewDataClass TvxCustomEditProperties::GetViewDataClass() {
  // The returned factory builds a plain TvxCustomEditViewData.
  return [](TvxCustomEditProperties* properties, TvxCustomEditStyle* style, bool inplace) {
    return std::make_unique<TvxCustomEditViewData>(properties, style, inplace);
  };
}

TvxCustomEditViewInfoClass TvxCustomEditProperties::GetEditViewInfoClass() {
  return [] { return std::make_unique<TvxCustomEditViewInfo>(); };
}

std::unique_ptr<TvxCustomEditViewData> TvxCustomEditProperties::CreateViewDataObject(TvxCustomEditStyle* style,
                                                                                     bool inplace, bool noValue) {
  // Initialize runs before NoValue is set, so it sees NoValue as the constructor left it.
  std::unique_ptr<TvxCustomEditViewData> data = GetViewDataClass()(this, style, inplace);
  data->Initialize();
  data->NoValue = noValue;
  return data;
}

TSize TvxCustomEditProperties::MeasureEditSize(TvxCanvas* canvas, TvxCustomEditStyle* style, bool inplace,
                                               const Variant& value, const TvxEditSizeProperties& limits) {
  // A temporary view data measures the size and is destroyed afterwards.
  return CreateViewDataObject(style, inplace)->GetEditSize(canvas, value, limits, nullptr);
}
