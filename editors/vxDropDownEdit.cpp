// The drop-down editor: its properties and the popup cycle.
#include "editors/vxDropDownEdit.h"

#include <algorithm>

#include "editors/vxEditStyles.h"
#include "editors/vxEditUtils.h"
#include "editors/vxEditViewInfo.h"
#include "foundation/vdCore.h"
#include "foundation/vxControlsText.h"
#include "platform/FormStreams.h"
#include "platform/ui/ModalLoop.h"

// --- Properties ----------------------------------------------------------------------------

TvxCustomDropDownEditProperties::TvxCustomDropDownEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomMaskEditProperties(owner, cls) {
  // Every drop-down editor starts with one down-arrow button. The glyph button index is set to the
  // drop-down button's index, so a glyph set later lands on that button.
  Buttons()->AddButton()->SetKind(bkDown);
  glyphButtonIndex_ = GetDropDownButtonIndex();
}

void TvxCustomDropDownEditProperties::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxCustomDropDownEditProperties*>(source);
  // A source of another properties class is copied by the base class alone, with no update
  // bracket.
  if (!other) return TvxCustomMaskEditProperties::Assign(source);
  // The update bracket collects all the changes into one notification. The catch block ends it on
  // failure too, so the properties never stay locked.
  BeginPropertiesUpdate();
  try {
    TvxCustomMaskEditProperties::Assign(source);
    // GetButtonGlyph is not const, so the source has to be cast to call it. The glyph is copied
    // through SetButtonGlyph so that the button's kind follows the glyph.
    auto* o = const_cast<TvxCustomDropDownEditProperties*>(other);
    SetButtonGlyph(o->GetButtonGlyph());
    immediateDropDown_ = o->immediateDropDown_;
    immediatePopup_ = o->immediatePopup_;
    buttonStaysPressed_ = o->buttonStaysPressed_;
    popupAutoSize_ = o->popupAutoSize_;
    popupClientEdge_ = o->popupClientEdge_;
    direction_ = o->direction_;
    popupHeight_ = o->popupHeight_;
    horzAlignment_ = o->horzAlignment_;
    popupMinHeight_ = o->popupMinHeight_;
    popupMinWidth_ = o->popupMinWidth_;
    popupSizeable_ = o->popupSizeable_;
    popupSysPanelStyle_ = o->popupSysPanelStyle_;
    vertAlignment_ = o->vertAlignment_;
    popupWidth_ = o->popupWidth_;
    postPopupValueOnTab_ = o->postPopupValueOnTab_;
    // The popup event handlers are copied along with the values.
    OnPopupClosed = o->OnPopupClosed;
    OnCloseQuery = o->OnCloseQuery;
    OnCloseUp = o->OnCloseUp;
    OnInitPopup = o->OnInitPopup;
    OnPopup = o->OnPopup;
  } catch (...) {
    EndPropertiesUpdate(true);
    throw;
  }
  EndPropertiesUpdate(true);
}

TBitmap* TvxCustomDropDownEditProperties::GetButtonGlyph() {
  TvxEditButton* button = GlyphButton();
  // Null when no button is at the glyph index.
  return button ? button->Glyph() : nullptr;
}

void TvxCustomDropDownEditProperties::SetButtonGlyph(const TBitmap* value) {
  TvxEditButton* button = GlyphButton();
  if (!button) return;
  button->SetGlyph(value);
  // Setting or clearing the glyph can change the button's kind.
  ApplyGlyphButtonKind();
}

TvxEditButton* TvxCustomDropDownEditProperties::GlyphButton() {
  // A negative index, or one left past the end after buttons are removed, gives null. Every caller
  // then does nothing.
  if (glyphButtonIndex_ < 0 || glyphButtonIndex_ >= Buttons()->Count()) return nullptr;
  return Buttons()->ButtonAt(glyphButtonIndex_);
}

TPropInfo vxButtonGlyphProperty() {
  using P = TvxCustomDropDownEditProperties;
  // ButtonGlyph is stored only when a non-empty glyph is present, so an editor without a glyph
  // writes no glyph data.
  return StoredWhen<P>(ObjectProp<P>("ButtonGlyph", [](P& p) -> TPersistent* { return p.GetButtonGlyph(); }),
                       [](const P& p) {
                         TBitmap* glyph = const_cast<P&>(p).GetButtonGlyph();
                         return glyph && !glyph->Empty();
                       });
}

void TvxCustomDropDownEditProperties::ApplyGlyphButtonKind() {
  TvxEditButton* button = GlyphButton();
  if (!button) return;
  TBitmap* glyph = button->Glyph();
  const bool hasGlyph = glyph && !glyph->Empty();
  // With a glyph, the button takes kind bkGlyph. Once the glyph is cleared, the button gets back
  // the plain kind recorded for it in glyphButtonPlainKind_, such as bkDown for the initial
  // button.
  if (hasGlyph && button->Kind() != bkGlyph)
    button->SetKind(bkGlyph);
  else if (!hasGlyph && button->Kind() == bkGlyph)
    button->SetKind(glyphButtonPlainKind_);
}

// The glyph goes to another button, which keeps its own kind for when the
// glyph is cleared; the button it leaves is its plain self again.
void TvxCustomDropDownEditProperties::MoveButtonGlyph(int index) {
  if (index == glyphButtonIndex_) return;
  BeginPropertiesUpdate();
  // The glyph is copied into a local bitmap before the old button's glyph is cleared; otherwise
  // the glyph would be lost before it reaches the new button.
  TBitmap glyph;
  if (TvxEditButton* old = GlyphButton()) {
    if (old->HasGlyph()) glyph.Assign(old->Glyph());
    old->SetGlyph(nullptr);
    if (old->Kind() == bkGlyph) old->SetKind(glyphButtonPlainKind_);
  }
  // If the new index matches no button, the glyph is dropped and only the old button is reset.
  glyphButtonIndex_ = index;
  if (TvxEditButton* button = GlyphButton()) {
    // The new button's current kind is recorded as its plain kind, unless it already shows a
    // glyph.
    if (button->Kind() != bkGlyph) glyphButtonPlainKind_ = button->Kind();
    button->SetGlyph(&glyph);
    ApplyGlyphButtonKind();
  }
  EndPropertiesUpdate(true);
}

void TvxCustomDropDownEditProperties::FirePropertiesChanged() {
  const bool locked = IsUpdateLocked();
  // Adjusting the kind here must not raise a second change notification while this one runs. The
  // earlier lock state is restored afterwards, instead of simply unlocking.
  SetChangeNotificationLocked(true);
  ApplyGlyphButtonKind();
  SetChangeNotificationLocked(locked);
  TvxCustomMaskEditProperties::FirePropertiesChanged();
}

TAlignment TvxCustomDropDownEditProperties::GetPopupAlignment() const {
  // pwaStart maps to left-justified, pwaCenter to centred and pwaEnd to right-justified; every
  // other TAlignment value is stored as pwaStart.
  return horzAlignment_ == pwaCenter ? taCenter : horzAlignment_ == pwaEnd ? taRightJustify : taLeftJustify;
}

void TvxCustomDropDownEditProperties::SetPopupAlignment(TAlignment value) {
  SetAndSignal(horzAlignment_, value == taCenter ? pwaCenter : value == taRightJustify ? pwaEnd : pwaStart);
}

void TvxCustomDropDownEditProperties::SetPopupMinHeight(int value) {
  popupMinHeight_ = vxLimitPopupMinimum(value);
  // After the minimum is clamped, the current height is passed through its setter again, so the
  // height is set once more under the new minimum.
  SetPopupHeight(popupHeight_);
}

void TvxCustomDropDownEditProperties::SetPopupMinWidth(int value) {
  popupMinWidth_ = vxLimitPopupMinimum(value);
  SetPopupWidth(popupWidth_);
}

TvxCustomEditClass TvxCustomDropDownEditProperties::GetEditControlClass() { return TvxCustomDropDownEdit::ClassInfo(); }

TvxCustomEditViewDataClass TvxCustomDropDownEditProperties::GetViewDataClass() {
  // Returns a factory, not an object; each call of it makes new view data for the given
  // properties, style and in-place flag.
  return [](TvxCustomEditProperties* properties, TvxCustomEditStyle* style,
            bool inplace) -> std::unique_ptr<TvxCustomEditViewData> {
    return std::make_unique<TvxCustomDropDownEditViewData>(properties, style, inplace);
  };
}

TvxEditPopupWindowClass TvxCustomDropDownEditProperties::GetPopupWindowClass() {
  return [](TvxCustomDropDownEdit* edit) { return std::make_unique<TvxCustomEditPopupWindow>(edit); };
}

TvxCustomEditPropertiesClass TvxCustomDropDownEditProperties::ClassInfo() {
  using P = TvxCustomDropDownEditProperties;
  // The class record is built once, on first call, and its address is returned on every call.
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomDropDownEditProperties", TvxCustomMaskEditProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

// --- View data -----------------------------------------------------------------------------

void TvxCustomDropDownEditViewData::FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode,
                                                 TShiftState shift, TvxCustomEditViewInfo& viewInfo,
                                                 bool keepPressed) {
  TvxCustomDropDownEditProperties* properties = GetEditProperties();
  // ButtonStaysPressed is set before the base fill runs. The button stays pressed either because
  // the properties ask for it or because the native style is used on Vista or later.
  ButtonStaysPressed = properties->DropDownButtonStaysPressed() || (Native && vdOSVistaUp());
  TvxCustomTextEditViewData::FillViewInfo(canvas, bounds, p, buttonCode, shift, viewInfo, keepPressed);
  auto* info = dynamic_cast<TvxCustomTextEditViewInfo*>(&viewInfo);
  if (!info) return;
  const bool fixedList = properties->GetEditingStyle() == tesListOnly;
  auto* edit = dynamic_cast<TvxCustomTextEdit*>(Edit);
  // A fixed list whose typed prefix is shown as a selection has no bar.
  const bool typing = edit && fixedList && properties->FixedListSelection() && edit->InLookupTextMode();
  // The selection bar is drawn only for a focused list-only editor that is not in place, whose
  // popup is closed and which is not transparent. It is never drawn under the native style on
  // Vista or later.
  info->DrawSelectionBar = !IsInplace() && !typing && fixedList && info->Focused && !PopupOpen &&
                           !(Edit && Edit->IsTransparentDrawn()) && !(info->NativeStyle && vdOSVistaUp());
}

bool TvxCustomDropDownEditViewData::IsDropDownButton(TvxCustomEditViewInfo& viewInfo, int index) {
  TvxCustomDropDownEditProperties* properties = GetEditProperties();
  // viewInfo numbers the buttons as laid out, while the properties use the button's own Index, so
  // the two are compared through Button(index)->Index.
  return index >= 0 && index < viewInfo.ButtonCount() &&
         viewInfo.Button(index)->Index == properties->GetDropDownButtonIndex();
}

bool TvxCustomDropDownEditViewData::CanPressButton(TvxCustomEditViewInfo& viewInfo, int index) {
  // While hotWhileOpen is set, the drop-down button cannot be pressed. The press that has just
  // closed the popup therefore does not reopen it.
  return !(HotWhileOpen && IsDropDownButton(viewInfo, index));
}

bool TvxCustomDropDownEditViewData::IsButtonShownPressed(TvxCustomEditViewInfo& viewInfo, int index) {
  return TvxCustomTextEditViewData::IsButtonShownPressed(viewInfo, index) ||
         (Edit && (PopupOpen || HotWhileOpen) && ButtonStaysPressed && IsDropDownButton(viewInfo, index));
}

int TvxCustomDropDownEditViewData::GetPaintState() {
  TvxCustomDropDownEditProperties* properties = GetEditProperties();
  // Only a list-only editor on Vista or later paints its whole body in button states. Disabled
  // comes first, then pressed while the popup is open, then hot or normal.
  if (!vdOSVistaUp() || properties->GetEditingStyle() != tesListOnly)
    return TvxCustomTextEditViewData::GetPaintState();
  if (!Enabled) return vxbsDisabled;
  if (PopupOpen) return vxbsPressed;
  return (ContainerState & csfHot) ? vxbsHot : vxbsNormal;
}

// --- Popup look-and-feel -------------------------------------------------------------------

// The base's construction took its values before this class could answer
// them: they are taken again.
TvxEditPopupControlLookAndFeel::TvxEditPopupControlLookAndFeel(TvxCustomDropDownEdit* edit)
    : TvxLookAndFeel(edit), edit_(edit) {
  // RefreshAll reads every value again, now through this class's Effective methods.
  RefreshAll();
}

void TvxEditPopupControlLookAndFeel::SyncWithOwner() {
  // All the differences are collected into a single change call, so a change of kind and skin
  // together is announced once.
  TvxLookAndFeelValues changed = 0;
  if (EffectiveKind() != GetKind()) changed |= lfvKind;
  if (EffectiveNativeStyle() != GetNativeStyle()) changed |= lfvNativeStyle;
  if (EffectiveSkinName() != GetSkinName()) changed |= lfvSkinName;
  if (changed) HandleLookAndFeelChange(this, changed);
}

TvxLookAndFeelKind TvxEditPopupControlLookAndFeel::EffectiveKind() const {
  // The kind follows the editor's buttons, the native style follows its view info, and the skin
  // follows its style.
  return vxEditButtonsLookAndFeelKind(edit_);
}

bool TvxEditPopupControlLookAndFeel::EffectiveNativeStyle() const { return edit_->GetViewInfo()->NativeStyle; }

TvdSkinName TvxEditPopupControlLookAndFeel::EffectiveSkinName() const {
  return edit_->Style()->GetLookAndFeel()->GetSkinName();
}

// --- Life cycle ----------------------------------------------------------------------------

TvxCustomDropDownEdit::TvxCustomDropDownEdit(TComponent* owner, TvxCustomEditClass cls, bool inplace)
    : TvxCustomMaskEdit(owner, cls, inplace) {}

// An editor freed by a delete-expression drained a queued show in
// BeforeDestruction; one that never is (made on the stack) drops it here,
// where no handler could read it whole.
TvxCustomDropDownEdit::~TvxCustomDropDownEdit() {
  // All callbacks are cleared before the popup is hidden, so that hiding it cannot call back into
  // this editor while it is being destroyed.
  if (popupLookAndFeel_) popupLookAndFeel_->OnChanged = nullptr;
  if (popup_) {
    DropQueuedShow();
    popup_->OnPopupClosed = nullptr;
    popup_->OnPopupShown = nullptr;
    popup_->OnUserSized = nullptr;
    popup_->OnCloseRequest = nullptr;
    if (popup_->IsOpen()) popup_->HidePopup();
  }
  // The popup is released before the popup look-and-feel.
  popup_.reset();
  popupLookAndFeel_.reset();
}

void TvxCustomDropDownEdit::ConstructionEnded() {
  TvxCustomMaskEdit::ConstructionEnded();
  // At design time no popup window is made; PopupWindow() is then null, and SetPopupVisible does
  // nothing.
  if (!IsDesigning()) CreatePopupWindow();
  popupLookAndFeel_ = std::make_unique<TvxEditPopupControlLookAndFeel>(this);
  // The look-and-feel is created after the popup; its change callback is the only link from it
  // back to the editor.
  popupLookAndFeel_->OnChanged = [this](TvxLookAndFeel* sender, TvxLookAndFeelValues changed) {
    PopupLookAndFeelChanged(sender, changed);
  };
}

void TvxCustomDropDownEdit::CreatePopupWindow() {
  TvxCustomDropDownEditProperties* properties = GetActiveProperties();
  // The properties class chooses the popup's class through its factory.
  popup_ = properties->GetPopupWindowClass()(this);
  popup_->SetTakesFocus(properties->PopupCapturesFocus());
  popup_->SetFollowsTopMostOwner(!IsEmbeddedEditor());
  // The popup's look-and-feel is set to follow the editor's style as its master.
  popup_->Style()->GetLookAndFeel()->ChangeMaster(Style()->GetLookAndFeel());
  popup_->SetBiDiMode(BiDiMode());
  popup_->OnPopupShowing = [this](TObject* sender) { PopupWindowShowing(sender); };
  popup_->OnPopupShown = [this](TObject* sender) { PopupWindowShown(sender); };
  popup_->OnPopupClosing = [this](TObject* sender) { PopupWindowClosing(sender); };
  popup_->OnPopupClosed = [this](TObject* sender) { PopupWindowClosed(sender); };
  // Only sizes set by the user are stored; sizes set by code do not pass through this handler.
  popup_->OnUserSized = [this](TObject*) { StorePopupSize(); };
  popup_->OnCloseRequest = [this](TvxCustomEditPopupWindow* sender, int reason) {
    PopupWindowCloseQuery(sender, reason);
  };
}

void TvxCustomDropDownEdit::CreateWindowHandle(const TCreateParams& params) {
  TvxCustomMaskEdit::CreateWindowHandle(params);
  // The lookup can attach its list to the popup only once the editor has a window handle.
  AttachLookupToPopup();
}

// The popup's window goes with the editor's (and its list's with it); the
// next opening makes them again.
void TvxCustomDropDownEdit::ReleaseWindow() {
  if (popup_) {
    // The popup cycle is closed and finished before the handle goes, so that its end events fire
    // while the editor still has a window.
    ClosePopup(pcrOther);
    FinishPopup();
    popup_->DestroyHandle();
  }
  TvxCustomMaskEdit::ReleaseWindow();
}

void TvxCustomDropDownEdit::BeforeDestruction() {
  if (IvxTextEditLookupData* lookup = QueryLookupData()) lookup->ReleaseVisualArea();
  TvxCustomMaskEdit::BeforeDestruction();
  // Runs after the base class. A show request still queued at this point ends its popup cycle
  // through PopupWindowClosed.
  DrainPendingShow();
}

// --- Opening -------------------------------------------------------------------------------

bool TvxCustomDropDownEdit::IsShowRequestQueued() {
  MSG msg;
  // The popup is shown on a posted VXM_SHOWPOPUP message, so between OpenPopup and the message
  // being handled, the popup is not yet visible. This check finds such a pending request.
  return popup_ && popup_->HandleAllocated() && PeekQueuedMessage(msg, popup_->Handle(), VXM_SHOWPOPUP);
}

bool TvxCustomDropDownEdit::DropQueuedShow() {
  if (!IsShowRequestQueued()) return false;
  MSG msg;
  // Removes the request from the queue so that it is never handled.
  TakeQueuedMessage(msg, PopupWindow()->Handle(), VXM_SHOWPOPUP);
  return true;
}

void TvxCustomDropDownEdit::DrainPendingShow() {
  // A removed show has already begun a cycle in PreparePopup. Calling PopupWindowClosed ends that
  // cycle, including the finalize and close-up events.
  if (DropQueuedShow()) PopupWindowClosed(PopupWindow());
}

void TvxCustomDropDownEdit::SetPopupVisible(bool value) {
  if (!PopupWindow() || value == PopupVisible()) return;
  if (!value) return ClosePopup(pcrOther);
  // A second open request before the first is handled is ignored, so that no two show messages are
  // queued.
  if (!IsShowRequestQueued()) OpenPopup();
}

void TvxCustomDropDownEdit::OpenPopup() {
  // An editor without a visible window handle does not open its popup.
  if (!HandleAllocated() || !IsWindowVisible(Handle())) return;
  PreparePopup();
  // When the popup cannot be shown, the cycle PreparePopup began is finished at once.
  if (!CanShowPopup()) return FinishPopup();
  PositionPopupWindow();
  PopupWindow()->HandleNeeded();
  PopupWindow()->SetPopupFocusControl(GetPopupFocusControl());
  // Everything is placed now, but the showing happens later, when the popup handles this message;
  // PopupWindowShown continues from there.
  PostMessageA(PopupWindow()->Handle(), VXM_SHOWPOPUP, 0, 0);
}

void TvxCustomDropDownEdit::PreparePopup() {
  // popupCycleActive_ makes OnInitPopup fire once per cycle. If a handler throws, the flag is
  // reset so that a later open can try again.
  if (popupCycleActive_) return;
  popupCycleActive_ = true;
  try {
    FireOnBoth(&TvxCustomDropDownEditProperties::OnInitPopup, this);
  } catch (...) {
    popupCycleActive_ = false;
    throw;
  }
  if (HasPopupLookup()) QueryLookupData()->HandleCloseUp();
}

bool TvxCustomDropDownEdit::HasPopupLookup() {
  return QueryLookupData() && GetActiveProperties()->HasLookupItems();
}

TRect TvxCustomDropDownEdit::GetPopupScreenRect() {
  const TvxEditContentParams* content = CachedContentParams();
  // An embedded editor uses the border rectangle it is given, if there is one; every other editor
  // uses its hot-track hit bounds.
  TRect r = IsEmbeddedEditor() && content && !content->ExternalBorderBounds.IsEmpty() ? content->ExternalBorderBounds
                                                                                       : HotTrackHitBounds();
  // With a shadow, the rectangle is widened by vxPopupShadowSize. It is then offset by the
  // editor's Left and Top.
  if (GetViewInfo() && GetViewInfo()->Shadow) r.Right += vxPopupShadowSize;
  return vxShiftedRect(r, Left(), Top());
}

TWinControl* TvxCustomDropDownEdit::GetPopupFocusControl() {
  TvxCustomDropDownEditProperties* properties = GetActiveProperties();
  // The lookup's list takes the focus only when the popup captures the focus; otherwise the focus
  // control is the inner edit.
  if (QueryLookupData() && properties->HasPopup() && properties->PopupCapturesFocus())
    if (TWinControl* list = QueryLookupData()->GetVisualControl()) return list;
  return InnerControl();
}

void TvxCustomDropDownEdit::AttachLookupToPopup() {
  if (QueryLookupData() && !IsDesigning() && GetActiveProperties()->HasPopup())
    QueryLookupData()->InitializeVisualArea(PopupWindow());
}

void TvxCustomDropDownEdit::ApplyPopupWindowSettings() {
  TvxCustomDropDownEditProperties* p = GetActiveProperties();
  PopupWindow()->SetDirection(p->PopupDirection());
  PopupWindow()->SetHorzAlignment(p->PopupHorzAlignment());
  PopupWindow()->SetVertAlignment(p->PopupVertAlignment());
  PopupWindow()->SetClientEdge(p->PopupClientEdge());
  PopupWindow()->SetMinSize(p->PopupMinWidth(), p->PopupMinHeight());
  PopupWindow()->SetAutoSize(p->PopupAutoSize());
  PopupWindow()->SetSizeable(p->PopupSizeable());
  PopupWindow()->SetSysPanelStyle(p->PopupSysPanelStyle());
  TvxCustomDropDownEditData* data = DropDownEditData();
  // A sizeable popup in place uses the size kept in the per-row data; in every other case it uses
  // the size stored in the properties.
  if (data && p->PopupSizeable())
    PopupWindow()->SetPopupSize(data->PopupSize.cx, data->PopupSize.cy);
  else
    PopupWindow()->SetPopupSize(p->PopupWidth(), p->PopupHeight());
  auto* style = static_cast<TvxCustomEditStyle*>(Style());
  PopupWindow()->SetCloseButtonVisible(style->GetPopupHasCloseButton());
  if (TvxCustomEditViewInfo* info = GetViewInfo()) {
    PopupWindow()->SetBorderStyle(info->PopupBorderStyle);
    PopupWindow()->SetNativeStyle(info->NativeStyle);
    PopupWindow()->SetShadow(info->Shadow);
  }
}

void TvxCustomDropDownEdit::PositionPopupWindow() {
  // The settings are applied before any size is computed, because the sizes below depend on them.
  PopupWindow()->SetTakesFocus(GetActiveProperties()->PopupCapturesFocus());
  AttachLookupToPopup();
  ApplyPopupWindowSettings();
  PopupWindow()->SetAnchorParent(Parent());
  PopupWindow()->SetAnchorBounds(GetPopupScreenRect());
  PopupWindow()->CalculateViewInfo();
  PopupWindow()->SetContentSize(CalculatePopupSize());
  TPoint p;
  // PositioningLock is held while the popup fits itself and finds its place, and it is released
  // even when one of those steps throws.
  PopupWindow()->PositioningLock = true;
  try {
    PopupWindow()->FitToContents();
    PopupWindow()->CalculatePosition(p);
    PopupWindow()->FitToWorkArea(p);
  } catch (...) {
    PopupWindow()->PositioningLock = false;
    throw;
  }
  PopupWindow()->PositioningLock = false;
  // The window is moved only once its final point is known.
  PopupWindow()->SetBounds(p.X, p.Y, PopupWindow()->Width(), PopupWindow()->Height());
  PopupWindow()->RecalculateAndRelayout();
  // The list fills the client area of the popup as it was just laid out.
  SetLookupClientRect(PopupWindow()->ViewInfo()->ClientRect);
  CopyParentFormLayering();
}

// A translucent or colour-keyed form shows its popups the same way.
void TvxCustomDropDownEdit::CopyParentFormLayering() {
  TCustomForm* form = GetParentForm(this);
  if (!form) return;
  // All four layering values are copied as they are, so a popup with no parent form keeps its own.
  PopupWindow()->SetAlphaBlend(form->AlphaBlend());
  PopupWindow()->SetAlphaBlendValue(form->AlphaBlendValue());
  PopupWindow()->SetTransparentColor(form->TransparentColor());
  PopupWindow()->SetTransparentColorValue(form->TransparentColorValue());
}

void TvxCustomDropDownEdit::SetLookupClientRect(const TRect& rect) {
  if (HasPopupLookup()) QueryLookupData()->PositionVisualArea(rect);
}

void TvxCustomDropDownEdit::PopupWindowShown(TObject*) {
  // Runs once the queued show has been handled. The client rectangle is measured again, because
  // showing the popup can change it.
  RefreshFromCursor(false);
  PopupWindow()->CalculateViewInfo();
  SetLookupClientRect(PopupWindow()->ViewInfo()->ClientRect);
  FirePopup();
  RecalculateTextLayout();
  TvxCustomDropDownEditProperties* properties = GetActiveProperties();
  // Only the typed text before the caret is handed to the list. std::max keeps a negative
  // selection start from reaching substr.
  if (HasPopupLookup() && InLookupTextMode() && properties->ImmediateDropDown() && properties->PopupCapturesFocus())
    QueryLookupData()->HandleDropDown(GetDisplayText().substr(0, size_t(std::max(0, GetSelectionStart()))));
}

void TvxCustomDropDownEdit::FirePopup() {
  // Resetting the reason to pcrOther at every showing lets ClosePopup record the first reason
  // given in this cycle.
  closeReason_ = pcrOther;
  FireOnBoth(&TvxCustomDropDownEditProperties::OnPopup, this);
}

// --- Closing -------------------------------------------------------------------------------

void TvxCustomDropDownEdit::ClosePopup(TvxPopupCloseReason reason) {
  if (!PopupVisible()) return;
  // The first real reason wins. A tab close (pcrTab) followed by a closing for pcrOther still
  // reports pcrTab.
  if (closeReason_ == pcrOther) closeReason_ = reason;
  // Change events are held back while the popup's choice is taken.
  vxWithChangeEventsLocked(*this, [&] {
    if (vxCloseReasonTakesValue(reason)) TakePopupChoice(reason);
  });
  PopupWindow()->HidePopup();
  // Closed by the editor itself, not by a press elsewhere.
  if (hotWhileOpen_ && !PopupVisible()) {
    hotWhileOpen_ = false;
    RefreshFromCursor(false);
  }
}

void TvxCustomDropDownEdit::TakePopupChoice(TvxPopupCloseReason) {
  TvxCustomDropDownEditProperties* properties = GetActiveProperties();
  // The key change counts as a user edit only if the editor has been modified since it was
  // entered.
  if (HasPopupLookup())
    ChangeLookupKey([](IvxTextEditLookupData* lookup) { lookup->SelectCurrentItem(); }, ModifiedAfterEnter());
  // When the value is not set at closing, it is posted here, if immediate posting is on.
  if (!properties->PopupSetsEditValue() && properties->ImmediatePost() && CanPostEditValue()) PostEditValue(true);
}

void TvxCustomDropDownEdit::PopupWindowCloseQuery(TvxCustomEditPopupWindow*, int reason) {
  bool canClose = true;
  // A handler can keep the popup open by clearing canClose.
  FireOnBoth(&TvxCustomDropDownEditProperties::OnCloseQuery, this, canClose);
  if (canClose) ClosePopup(TvxPopupCloseReason(reason));
}

void TvxCustomDropDownEdit::PopupWindowClosed(TObject*) {
  // Order matters: the cycle is finished before the close-up events fire, and the value is posted
  // only after them.
  FinishPopup();
  TvxCustomDropDownEditProperties* properties = GetActiveProperties();
  if (properties->GetEditingStyle() == tesListOnly) RefreshFromCursor(false);
  FireCloseUp();
  vxWithChangeEventsLocked(*this, [&] {
    if (properties->PopupSetsEditValue() && properties->ImmediatePost() && CanPostEditValue() &&
        ValidateEditValue(true))
      PostEditValue(false);
  });
  RefreshFromCursor(false);
  // Without a window handle no mouse move will arrive to clear the flag, so it is cleared here.
  if (!HandleAllocated()) hotWhileOpen_ = false;
}

void TvxCustomDropDownEdit::FinishPopup() {
  // Both ReleaseWindow and PopupWindowClosed can reach this method. The flag lets the list sync
  // and OnFinalizePopup run only once per cycle.
  if (!popupCycleActive_) return;
  popupCycleActive_ = false;
  if (HasPopupLookup()) QueryLookupData()->SyncListToCurrentKey();
  FireOnBoth(&TvxCustomDropDownEditProperties::OnFinalizePopup, this);
}

void TvxCustomDropDownEdit::FireCloseUp() {
  // OnPopupClosed receives the reason as an int before OnCloseUp fires.
  FireOnBoth(&TvxCustomDropDownEditProperties::OnPopupClosed, this, int(closeReason_));
  FireOnBoth(&TvxCustomDropDownEditProperties::OnCloseUp, this);
}

void TvxCustomDropDownEdit::StorePopupSize() {
  TvxCustomDropDownEditProperties* properties = GetActiveProperties();
  if (!properties->PopupSizeable()) return;
  userResized_ = true;
  // An in-place editor keeps the size per row in its data; a stand-alone one writes the size to
  // the properties.
  if (TvxCustomDropDownEditData* data = DropDownEditData()) {
    data->PopupSize = {PopupWindow()->Width(), PopupWindow()->Height()};
    data->PopupSizeKept = true;
    return;
  }
  properties->SetPopupWidth(PopupWindow()->Width());
  properties->SetPopupHeight(PopupWindow()->Height());
}

// --- In place ------------------------------------------------------------------------------

TvxCustomDropDownEditData* TvxCustomDropDownEdit::DropDownEditData() {
  // Null outside in-place mode, so callers fall back to the properties.
  return IsInplaceMode() ? dynamic_cast<TvxCustomDropDownEditData*>(EditData()) : nullptr;
}

std::unique_ptr<TvxCustomEditData> TvxCustomDropDownEdit::CreateEditData() {
  return std::make_unique<TvxCustomDropDownEditData>(this);
}

void TvxCustomDropDownEdit::HandleEditDataCleared() {
  TvxCustomDropDownEditData* data = DropDownEditData();
  if (!data) return;
  data->PopupSizeKept = false;
  // Cleared data goes back to the size set in the properties.
  data->PopupSize = {GetActiveProperties()->PopupWidth(), GetActiveProperties()->PopupHeight()};
}

void TvxCustomDropDownEdit::ActivateInplace(std::unique_ptr<TvxCustomEditData>& data) {
  TvxCustomMaskEdit::ActivateInplace(data);
  TvxCustomDropDownEditData* kept = DropDownEditData();
  // A size the user set on this row counts only while the popup is still sizeable.
  userResized_ = kept && kept->PopupSizeKept && GetActiveProperties()->PopupSizeable();
  if (GetActiveProperties()->ImmediatePopup()) SetPopupVisible(true);
}

// A key the popup takes (it takes the focus) is not typed into the editor
// but handed to the popup once it is open.
bool TvxCustomDropDownEdit::IsActivationKeyForwarded(char key) {
  TvxCustomDropDownEditProperties* properties = GetActiveProperties();
  // Without immediate drop-down, every key goes to the editor. With it, and with a popup that
  // takes the focus, only Enter goes to the editor; a key such as 'a' goes to the popup.
  if (!properties->ImmediateDropDown()) return true;
  return !(properties->PopupCapturesFocus() && key != '\r');
}

void TvxCustomDropDownEdit::ActivateInplaceByKey(char key, std::unique_ptr<TvxCustomEditData>& data) {
  TvxCustomMaskEdit::ActivateInplaceByKey(key, data);
  TvxCustomDropDownEditProperties* properties = GetActiveProperties();
  const bool printable = uint8_t(key) >= 32;
  if (IsActivationKeyForwarded(key)) {
    // The key went straight into the native edit, past the key handling
    // that opens the popup for a typed character.
    if (printable && properties->ImmediateDropDown() && !PopupVisible()) {
      SetPopupVisible(true);
      // The lookup is synced by a posted message, so that it sees the character once that
      // character is in the text.
      if (HasPopupLookup()) PostMessageA(Handle(), VXM_SYNCLOOKUP, 0, 0);
    }
    return;
  }
  // With ImmediatePopup, ActivateInplace has already opened the popup.
  if (printable && !properties->ImmediatePopup()) SetPopupVisible(true);
  // The character is posted after the queued show, so it reaches the popup once the popup is open.
  if (CanShowPopup() && GetPopupFocusControl() && PopupWindow()->HandleAllocated())
    PostMessageA(PopupWindow()->Handle(), VXM_FORWARDCHAR, WPARAM(uint8_t(key)), 0);
}

void TvxCustomDropDownEdit::ActivateInplaceByMouse(TShiftState shift, int x, int y,
                                                   std::unique_ptr<TvxCustomEditData>& data) {
  // This flag stops HandleMouseDown from opening the popup during the activating click, and it is
  // cleared even on a throw.
  activatingByMouse_ = true;
  try {
    TvxCustomMaskEdit::ActivateInplaceByMouse(shift, x, y, data);
  } catch (...) {
    activatingByMouse_ = false;
    throw;
  }
  activatingByMouse_ = false;
}

bool TvxCustomDropDownEdit::ValidateInplaceEdit() {
  // The popup is closed before validation, and userResized_ is saved into the row data first.
  ClosePopup(pcrOther);
  if (TvxCustomDropDownEditData* data = DropDownEditData()) data->PopupSizeKept = userResized_;
  const bool valid = TvxCustomMaskEdit::ValidateInplaceEdit();
  DrainPendingShow();
  return valid;
}

// --- Keys, mouse and focus -----------------------------------------------------------------

bool TvxCustomDropDownEdit::IsInplaceMode() {
  // An open popup that posts its value on Tab also makes the editor count as in place.
  return TvxCustomMaskEdit::IsInplaceMode() || (PopupVisible() && GetActiveProperties()->PostPopupValueOnTab());
}

bool TvxCustomDropDownEdit::IsDefaultButtonShortCut(uint16_t key, TShiftState shift) {
  // An embedded editor with an open popup also takes shortcuts with Alt or Ctrl, and non-character
  // keys.
  return TvxCustomMaskEdit::IsDefaultButtonShortCut(key, shift) ||
         (IsEmbeddedEditor() && PopupVisible() && ((shift & (ssAlt | ssCtrl)) || vxIsNonCharacterKey(key)));
}

bool TvxCustomDropDownEdit::CanNavigateLookup(int kind) {
  if (!InnerControl()) return false;
  // An embedded editor with a closed popup does not take lookup navigation of kind 0.
  return !(IsEmbeddedEditor() && kind == 0 && !PopupVisible());
}

void TvxCustomDropDownEdit::HandleEditKeyDown(uint16_t& key, TShiftState shift) {
  const bool open = PopupVisible();
  switch (vxDropDownKeyAction(key, shift & ssAlt, open)) {
    case dkaToggle:
      if (open)
        ClosePopup(pcrToggle);
      else
        SetPopupVisible(true);
      // The key is consumed so that the base class does not act on it as well.
      key = 0;
      return;
    case dkaAccept:
    case dkaCancel: {
      // Enter accepts the choice only if the edit is permitted; otherwise it closes like Escape.
      const bool accept = key == VK_RETURN;
      if (IvxInnerTextEdit* inner = QueryInnerTextEdit()) inner->SetKeyConsumed(true);
      vxWithUserEdit(*this, true, [&] { ClosePopup(accept && AskEditPermission() ? pcrAccept : pcrCancel); });
      // If a close-query handler kept the popup open, the key goes on to the base class.
      if (!PopupVisible()) {
        if (!accept && GetCapture()) ReleaseCapture();
        key = 0;
        return;
      }
      break;
    }
    case dkaNone: break;
  }
  TvxCustomMaskEdit::HandleEditKeyDown(key, shift);
}

void TvxCustomDropDownEdit::HandleEditKeyPress(char& key) {
  TvxCustomDropDownEditProperties* properties = GetActiveProperties();
  // A printable character (32 or above) opens the popup when immediate drop-down is set.
  if (uint8_t(key) >= 32 && properties->ImmediateDropDown() && !PopupVisible() && CanTextEditOpenPopup())
    SetPopupVisible(true);
  // A popup the key opened shows on a queued request: the key is queued
  // after it.
  if (properties->PopupCapturesFocus() && key != '\r' && CanShowPopup() && GetPopupFocusControl() &&
      PopupWindow()->HandleAllocated() && (PopupVisible() || IsShowRequestQueued())) {
    // Setting the key to 0 keeps the character out of the editor's own text.
    PostMessageA(PopupWindow()->Handle(), VXM_FORWARDCHAR, WPARAM(uint8_t(key)), 0);
    key = 0;
    return;
  }
  TvxCustomMaskEdit::HandleEditKeyPress(key);
}

void TvxCustomDropDownEdit::BeforeTabNavigation(TShiftState shift) {
  // The value is posted and the popup closed before the focus moves on.
  if (PopupVisible() && GetActiveProperties()->PostPopupValueOnTab()) ClosePopup(pcrTab);
  TvxCustomMaskEdit::BeforeTabNavigation(shift);
}

// A press on the drop-down button while the popup is open closes it
// outside this editor (the popup hook); the press itself cannot reach the
// button then (HotWhileOpen), so here it only ever opens.
void TvxCustomDropDownEdit::HandleButtonDown(int index) {
  TvxCustomMaskEdit::HandleButtonDown(index);
  // Only a press on the drop-down button opens the popup; presses on the other buttons are left to
  // the base class.
  if (GetViewInfo()->Button(index)->Index == GetActiveProperties()->GetDropDownButtonIndex()) SetPopupVisible(true);
}

void TvxCustomDropDownEdit::HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TvxCustomMaskEdit::HandleMouseDown(button, shift, x, y);
  // The popup does not open during an activating click, while it is open, or in the hot state
  // after a closing. It also needs focus and drop-down-on-click to be set.
  if (activatingByMouse_ || button != mbLeft || PopupVisible() || hotWhileOpen_ || !IsFocusedWithInner() ||
      !GetActiveProperties()->IsDropDownOnClick() || !CanTextEditOpenPopup())
    return;
  // Only a click inside the client area opens the popup; a click on a button does not.
  if (TvxCustomEditViewInfo* info = GetViewInfo(); info && info->ClientRect.Contains({x, y})) SetPopupVisible(true);
}

bool TvxCustomDropDownEdit::HandleMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  if (TvxCustomMaskEdit::HandleMouseWheel(shift, wheelDelta, mousePos)) return true;
  // The wheel scrolls the list only when the base class declined the event and an open popup shows
  // a non-empty list.
  if (!CanNavigateLookup(1) || !PopupVisible() || !HasPopupLookup() || QueryLookupData()->IsEmpty()) return false;
  auto* list = dynamic_cast<TvxCustomEditListBox*>(QueryLookupData()->GetVisualControl());
  if (!list || !list->HandleAllocated()) return false;
  list->ScrollByWheel(wheelDelta);
  return true;
}

void TvxCustomDropDownEdit::FillViewDataParams(TvxCustomEditViewData& data) {
  TvxCustomMaskEdit::FillViewDataParams(data);
  if (auto* dropDown = dynamic_cast<TvxCustomDropDownEditViewData*>(&data)) {
    // The view data reads the popup state through these two fields.
    dropDown->PopupOpen = PopupVisible();
    dropDown->HotWhileOpen = hotWhileOpen_;
  }
}

// While open, the flag follows the mouse over the editor. A press on the
// editor closes the popup before the editor sees it (the popup hook): the
// flag outlives that closing until the mouse moves or comes up without a
// button held, so that the press does not open the popup again.
bool TvxCustomDropDownEdit::RecalculateState(TPoint p, int buttonCode, bool mouseEvent, TShiftState shift) {
  const bool result = TvxCustomMaskEdit::RecalculateState(p, buttonCode, mouseEvent, shift);
  // When the flag changes, the state is computed a second time, so that the view data picks up the
  // new flag.
  if (UpdateHotWhileOpenFlag(mouseEvent, shift)) TvxCustomMaskEdit::RecalculateState(p, buttonCode, mouseEvent, shift);
  // The popup look-and-feel is synced on each state change.
  if (popupLookAndFeel_) popupLookAndFeel_->SyncWithOwner();
  return result;
}

bool TvxCustomDropDownEdit::UpdateHotWhileOpenFlag(bool mouseEvent, TShiftState shift) {
  bool flag = hotWhileOpen_;
  // While the popup is open, the flag follows the hot state. After the popup closes, the flag is
  // cleared only by a mouse event that has no button held.
  if (PopupVisible())
    flag = (GetViewInfo()->ContainerState & csfHot) != 0;
  else if (mouseEvent && !(shift & (ssLeft | ssRight | ssMiddle)))
    flag = false;
  // Returns true only when the flag changed.
  if (flag == hotWhileOpen_) return false;
  hotWhileOpen_ = flag;
  return true;
}

void TvxCustomDropDownEdit::ApplyStyleToControl(TObject* sender) {
  TvxCustomMaskEdit::ApplyStyleToControl(sender);
  if (HandleAllocated() && popupLookAndFeel_) popupLookAndFeel_->SyncWithOwner();
}

void TvxCustomDropDownEdit::HandlePropertiesChange(TObject* sender) {
  // A popup that is no longer sizeable drops the size the user set.
  if (popup_ && !GetActiveProperties()->PopupSizeable()) userResized_ = false;
  // An open popup is placed again under the new properties.
  if (PopupVisible()) PositionPopupWindow();
  TvxCustomMaskEdit::HandlePropertiesChange(sender);
}

void TvxCustomDropDownEdit::FocusStateChanged() {
  // A popup that does not take the focus closes when the focus leaves the editor.
  if (popup_ && !popup_->TakesFocus() && !IsFocusedWithInner()) ClosePopup(pcrOther);
  TvxCustomMaskEdit::FocusStateChanged();
}

void TvxCustomDropDownEdit::HandleStartDock(const TDragDockObject& dragObject) {
  ClosePopup(pcrOther);
  TvxCustomMaskEdit::HandleStartDock(dragObject);
}

void TvxCustomDropDownEdit::DoExit() {
  ClosePopup(pcrOther);
  TvxCustomMaskEdit::DoExit();
}

void TvxCustomDropDownEdit::PasteClipboardText() {
  if (!IsFocusedWithInner()) return TvxCustomMaskEdit::PasteClipboardText();
  const String before = GetDisplayText();
  vxWithUserEdit(*this, true, [&] { TvxCustomMaskEdit::PasteClipboardText(); });
  // The popup opens only when the paste changed the text.
  if (GetDisplayText() == before || !GetActiveProperties()->ImmediateDropDown() || PopupVisible()) return;
  SetPopupVisible(true);
  if (HasPopupLookup()) PostMessageA(Handle(), VXM_SYNCLOOKUP, 0, 0);
}

void TvxCustomDropDownEdit::SyncLookupAfterTyping(TMessage&) {
  // Text typed with the popup open moves the list's key, and that move counts as a user edit.
  if (PopupVisible() && HasPopupLookup())
    ChangeLookupKey([](IvxTextEditLookupData* lookup) { lookup->SyncWithEditText(); }, true);
}

void TvxCustomDropDownEdit::ChangeLookupKey(const std::function<void(IvxTextEditLookupData*)>& change,
                                            bool reportable) {
  IvxTextEditLookupData* lookup = QueryLookupData();
  const Variant oldKey = lookup->GetCurrentKeyValue();
  // Value changes are locked while the lookup changes its key, and unlocked even if the change
  // throws.
  LockValueChange(true);
  try {
    change(lookup);
  } catch (...) {
    LockValueChange(false);
    throw;
  }
  LockValueChange(false);
  // A user modification is reported only when the key really changed, as compared by
  // vxEditVariantsEqual.
  if (reportable && !vxEditVariantsEqual(oldKey, lookup->GetCurrentKeyValue())) HandleUserModification();
}

// The popup reads in the editor's direction.
void TvxCustomDropDownEdit::HandleBiDiModeChanged(TMessage&) {
  if (popup_) popup_->SetBiDiMode(BiDiMode());
}

void TvxCustomDropDownEdit::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TvxCustomDropDownEdit;
  static constexpr TMessageEntry<C> table[] = {
      {VXM_SYNCLOOKUP, B::Instead, &C::SyncLookupAfterTyping},
      {CM_BIDIMODECHANGED, B::Before, &C::HandleBiDiModeChanged},
      {CM_HINTSHOW, B::Before, &C::HandleHintShow},
  };
  DispatchMessageTable<TvxCustomMaskEdit>(this, table, m);
}

void TvxCustomDropDownEdit::HandleHintShow(TMessage& m) {
  // Under the VCL's CM_HINTSHOW convention, a nonzero result keeps the hint from showing, so no
  // hint covers the open popup.
  if (PopupVisible()) m.Result += 1;
}

void TvxCustomDropDownInnerEdit::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TvxCustomDropDownInnerEdit;
  static constexpr TMessageEntry<C> table[] = {
      {CM_HINTSHOW, B::Instead, &C::CMHintShow},
  };
  DispatchMessageTable<TvxCustomInnerTextEdit>(this, table, m);
}

void TvxCustomDropDownInnerEdit::CMHintShow(TMessage& m) {
  auto* edit = dynamic_cast<TvxCustomDropDownEdit*>(GetControlContainer());
  // The inner edit gives the answer itself and passes nothing on to its base: hints are off while
  // the popup is open and on otherwise.
  m.Result = edit && edit->PopupVisible() ? 1 : 0;
}

TvxCustomEditClass TvxCustomDropDownEdit::ClassInfo() {
  static const TvxEditClassInfo info(
      "TvxCustomDropDownEdit", TvxCustomMaskEdit::ClassInfo(), {}, {}, TvxCustomDropDownEditProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomDropDownInnerEdit(owner); });
  return &info;
}

TvxCustomFilterEditHelperClass TvxFilterDropDownEditHelper::ClassInfo() {
  // The helper and its class record are built once, on first call.
  static const TvxFilterDropDownEditHelper helper;
  static const TvxFilterEditHelperClassInfo info("TvxFilterDropDownEditHelper", TvxFilterMaskEditHelper::ClassInfo(),
                                                 helper);
  return &info;
}
