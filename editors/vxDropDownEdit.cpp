// The drop-down editor: its properties and the popup cycle.
#include "editors/vxDropDownEdit.h"

#include "editors/vxEditStyles.h"
#include "editors/vxEditUtils.h"
#include "editors/vxEditViewInfo.h"
#include "platform/FormStreams.h"

// --- Properties ----------------------------------------------------------------------------

TvxCustomDropDownEditProperties::TvxCustomDropDownEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomTextEditProperties(owner, cls) {
  Buttons()->AddButton()->SetKind(bkDown);
  glyphButtonIndex_ = GetDropDownButtonIndex();
}

void TvxCustomDropDownEditProperties::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxCustomDropDownEditProperties*>(source);
  if (!other) return TvxCustomTextEditProperties::Assign(source);
  BeginPropertiesUpdate();
  try {
    TvxCustomTextEditProperties::Assign(source);
    auto* o = const_cast<TvxCustomDropDownEditProperties*>(other);
    SetButtonGlyph(o->ButtonGlyph());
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

TBitmap* TvxCustomDropDownEditProperties::ButtonGlyph() {
  if (glyphButtonIndex_ < 0 || glyphButtonIndex_ >= Buttons()->Count()) return nullptr;
  return Buttons()->ButtonAt(glyphButtonIndex_)->Glyph();
}

void TvxCustomDropDownEditProperties::SetButtonGlyph(const TBitmap* value) {
  if (glyphButtonIndex_ < 0 || glyphButtonIndex_ >= Buttons()->Count()) return;
  Buttons()->ButtonAt(glyphButtonIndex_)->SetGlyph(value);
  ApplyGlyphButtonKind();
}

void TvxCustomDropDownEditProperties::ApplyGlyphButtonKind() {
  if (glyphButtonIndex_ < 0 || glyphButtonIndex_ >= Buttons()->Count()) return;
  TvxEditButton* button = Buttons()->ButtonAt(glyphButtonIndex_);
  TBitmap* glyph = button->Glyph();
  const bool hasGlyph = glyph && !glyph->Empty();
  if (hasGlyph && button->Kind() != bkGlyph)
    button->SetKind(bkGlyph);
  else if (!hasGlyph && button->Kind() == bkGlyph)
    button->SetKind(bkDown);
}

void TvxCustomDropDownEditProperties::FirePropertiesChanged() {
  const bool locked = IsUpdateLocked();
  SetChangeNotificationLocked(true);
  ApplyGlyphButtonKind();
  SetChangeNotificationLocked(locked);
  TvxCustomTextEditProperties::FirePropertiesChanged();
}

TAlignment TvxCustomDropDownEditProperties::PopupAlignment() const {
  return horzAlignment_ == pwaCenter ? taCenter : horzAlignment_ == pwaEnd ? taRightJustify : taLeftJustify;
}

void TvxCustomDropDownEditProperties::SetPopupAlignment(TAlignment value) {
  SetAndSignal(horzAlignment_, value == taCenter ? pwaCenter : value == taRightJustify ? pwaEnd : pwaStart);
}

void TvxCustomDropDownEditProperties::SetPopupMinHeight(int value) {
  popupMinHeight_ = vxLimitPopupMinimum(value);
  SetPopupHeight(popupHeight_);
}

void TvxCustomDropDownEditProperties::SetPopupMinWidth(int value) {
  popupMinWidth_ = vxLimitPopupMinimum(value);
  SetPopupWidth(popupWidth_);
}

TvxEditPopupWindowClass TvxCustomDropDownEditProperties::GetPopupWindowClass() {
  return [](TvxCustomDropDownEdit* edit) { return std::make_unique<TvxCustomEditPopupWindow>(edit); };
}

TvxCustomEditPropertiesClass TvxCustomDropDownEditProperties::ClassInfo() {
  using P = TvxCustomDropDownEditProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomDropDownEditProperties", TvxCustomTextEditProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

// --- Life cycle ----------------------------------------------------------------------------

TvxCustomDropDownEdit::TvxCustomDropDownEdit(TComponent* owner, TvxCustomEditClass cls, bool inplace)
    : TvxCustomTextEdit(owner, cls, inplace) {
  if (!IsDesigning()) CreatePopupWindow();
}

TvxCustomDropDownEdit::~TvxCustomDropDownEdit() {
  if (popup_) {
    if (IsShowRequestQueued()) {
      MSG msg;
      PeekMessageA(&msg, popup_->Handle(), VXM_SHOWPOPUP, VXM_SHOWPOPUP, PM_REMOVE);
    }
    popup_->OnPopupClosed = nullptr;
    popup_->OnPopupShown = nullptr;
    popup_->OnCloseRequest = nullptr;
    if (popup_->IsOpen()) popup_->HidePopup();
  }
  popup_.reset();
}

TvxEditPopupControlLookAndFeel* TvxCustomDropDownEdit::PopupLookAndFeel() const {
  return popup_ ? popup_->PopupLookAndFeel() : nullptr;
}

void TvxCustomDropDownEdit::CreatePopupWindow() {
  TvxCustomDropDownEditProperties* properties = ActiveProperties();
  popup_ = properties->GetPopupWindowClass()(this);
  popup_->SetTakesFocus(properties->PopupCapturesFocus());
  popup_->SetFollowsTopMostOwner(!IsEmbeddedEditor());
  popup_->SetBiDiMode(BiDiMode());
  popup_->OnPopupClosed = [this](TObject* sender) { PopupWindowClosed(sender); };
  popup_->OnPopupShown = [this](TObject* sender) { PopupWindowShown(sender); };
  popup_->OnCloseRequest = [this](TvxCustomEditPopupWindow* sender, int reason) {
    PopupWindowCloseRequest(sender, reason);
  };
}

void TvxCustomDropDownEdit::ReleaseWindow() {
  if (popup_) {
    ClosePopup(pcrOther);
    FinishPopup();
  }
  TvxCustomTextEdit::ReleaseWindow();
}

// --- Opening -------------------------------------------------------------------------------

bool TvxCustomDropDownEdit::IsShowRequestQueued() {
  MSG msg;
  return popup_ && popup_->HandleAllocated() &&
         PeekMessageA(&msg, popup_->Handle(), VXM_SHOWPOPUP, VXM_SHOWPOPUP, PM_NOREMOVE | PM_NOYIELD);
}

void TvxCustomDropDownEdit::SetPopupVisible(bool value) {
  if (!popup_ || value == PopupVisible()) return;
  if (!value) return ClosePopup(pcrOther);
  if (!IsShowRequestQueued()) OpenPopup();
}

void TvxCustomDropDownEdit::OpenPopup() {
  if (!HandleAllocated() || !IsWindowVisible(Handle())) return;
  PreparePopup();
  if (!CanShowPopup()) return FinishPopup();
  PositionPopupWindow();
  popup_->HandleNeeded();
  popup_->SetPopupFocusControl(GetPopupFocusControl());
  PostMessageA(popup_->Handle(), VXM_SHOWPOPUP, 0, 0);
}

void TvxCustomDropDownEdit::PreparePopup() {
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
  return QueryLookupData() && ActiveProperties()->HasLookupItems();
}

TRect TvxCustomDropDownEdit::GetPopupScreenRect() {
  TRect r = HotTrackHitBounds();
  if (EditViewInfo() && EditViewInfo()->Shadow) r.Right += vxPopupShadowSize;
  return vxShiftedRect(r, Left(), Top());
}

TWinControl* TvxCustomDropDownEdit::GetPopupFocusControl() {
  TvxCustomDropDownEditProperties* properties = ActiveProperties();
  if (QueryLookupData() && properties->HasPopup() && properties->PopupCapturesFocus())
    if (TWinControl* list = QueryLookupData()->GetVisualControl()) return list;
  return InnerControl();
}

void TvxCustomDropDownEdit::AttachLookupToPopup() {
  if (QueryLookupData() && !IsDesigning() && ActiveProperties()->HasPopup())
    QueryLookupData()->InitializeVisualArea(popup_.get());
}

void TvxCustomDropDownEdit::ApplyPopupWindowSettings() {
  TvxCustomDropDownEditProperties* p = ActiveProperties();
  popup_->SetDirection(p->PopupDirection());
  popup_->SetHorzAlignment(p->PopupHorzAlignment());
  popup_->SetVertAlignment(p->PopupVertAlignment());
  popup_->SetClientEdge(p->PopupClientEdge());
  popup_->SetMinSize(p->PopupMinWidth(), p->PopupMinHeight());
  popup_->SetAutoSize(p->PopupAutoSize());
  popup_->SetSizeable(p->PopupSizeable());
  popup_->SetSysPanel(p->PopupSysPanelStyle());
  popup_->SetPopupSize(p->PopupWidth(), p->PopupHeight());
  auto* style = static_cast<TvxCustomEditStyle*>(Style());
  popup_->SetCloseButton(style->GetPopupHasCloseButton());
  if (TvxCustomEditViewInfo* info = EditViewInfo()) {
    popup_->SetBorderStyle(info->PopupBorderStyle);
    popup_->SetShadow(info->Shadow);
  }
}

void TvxCustomDropDownEdit::PositionPopupWindow() {
  popup_->SetTakesFocus(ActiveProperties()->PopupCapturesFocus());
  AttachLookupToPopup();
  ApplyPopupWindowSettings();
  popup_->SetAnchorParent(Parent());
  popup_->SetAnchorBounds(GetPopupScreenRect());
  popup_->CalculateViewInfo();
  popup_->SetContentSize(CalculatePopupSize());
  popup_->FitToContents();
  TPoint p;
  popup_->CalculatePosition(p);
  popup_->FitToWorkArea(p);
  popup_->SetBounds(p.X, p.Y, popup_->Width(), popup_->Height());
  popup_->RecalculateAndRelayout();
  SetLookupClientRect(popup_->ViewInfo()->ClientRect);
}

void TvxCustomDropDownEdit::SetLookupClientRect(const TRect& rect) {
  if (HasPopupLookup()) QueryLookupData()->PositionVisualArea(rect);
}

void TvxCustomDropDownEdit::PopupWindowShown(TObject*) {
  RefreshFromCursor(false);
  popup_->CalculateViewInfo();
  SetLookupClientRect(popup_->ViewInfo()->ClientRect);
  FirePopup();
  RecalculateTextLayout();
  TvxCustomDropDownEditProperties* properties = ActiveProperties();
  if (HasPopupLookup() && InLookupTextMode() && properties->ImmediateDropDown() && properties->PopupCapturesFocus())
    QueryLookupData()->HandleDropDown();
}

void TvxCustomDropDownEdit::FirePopup() {
  closeReason_ = pcrOther;
  FireOnBoth(&TvxCustomDropDownEditProperties::OnPopup, this);
}

// --- Closing -------------------------------------------------------------------------------

void TvxCustomDropDownEdit::ClosePopup(TvxPopupCloseReason reason) {
  if (!PopupVisible() || closing_) return;
  if (closeReason_ == pcrOther) closeReason_ = reason;
  closing_ = true;
  try {
    vxWithChangeEventsLocked(*this, [&] {
      if (vxCloseReasonTakesValue(reason)) TakePopupChoice(reason);
    });
    popup_->HidePopup();
  } catch (...) {
    closing_ = false;
    throw;
  }
  closing_ = false;
}

void TvxCustomDropDownEdit::TakePopupChoice(TvxPopupCloseReason) {
  TvxCustomDropDownEditProperties* properties = ActiveProperties();
  if (HasPopupLookup()) {
    IvxTextEditLookupData* lookup = QueryLookupData();
    const Variant oldKey = lookup->GetCurrentKeyValue();
    LockValueChange(true);
    try {
      lookup->SelectCurrentItem();
    } catch (...) {
      LockValueChange(false);
      throw;
    }
    LockValueChange(false);
    if (ModifiedAfterEnter() && !vxEditVariantsEqual(oldKey, lookup->GetCurrentKeyValue()))
      HandleUserModification();
  }
  if (!properties->PopupSetsEditValue() && properties->ImmediatePost() && CanPostEditValue()) PostEditValue(true);
}

void TvxCustomDropDownEdit::PopupWindowCloseRequest(TvxCustomEditPopupWindow*, int reason) {
  bool canClose = true;
  FireOnBoth(&TvxCustomDropDownEditProperties::OnCloseQuery, this, canClose);
  if (canClose) ClosePopup(TvxPopupCloseReason(reason));
}

void TvxCustomDropDownEdit::PopupWindowClosed(TObject*) {
  FinishPopup();
  FireCloseUp();
  TvxCustomDropDownEditProperties* properties = ActiveProperties();
  vxWithChangeEventsLocked(*this, [&] {
    if (properties->PopupSetsEditValue() && properties->ImmediatePost() && CanPostEditValue() &&
        ValidateEditValue(true))
      PostEditValue(false);
  });
  RefreshFromCursor(false);
}

void TvxCustomDropDownEdit::FinishPopup() {
  if (!popupCycleActive_) return;
  popupCycleActive_ = false;
  if (HasPopupLookup()) QueryLookupData()->SyncListToCurrentKey();
  FireOnBoth(&TvxCustomDropDownEditProperties::OnFinalizePopup, this);
}

void TvxCustomDropDownEdit::FireCloseUp() {
  FireOnBoth(&TvxCustomDropDownEditProperties::OnPopupClosed, this, int(closeReason_));
  FireOnBoth(&TvxCustomDropDownEditProperties::OnCloseUp, this);
}

void TvxCustomDropDownEdit::StorePopupSize() {
  TvxCustomDropDownEditProperties* properties = ActiveProperties();
  if (!properties->PopupSizeable()) return;
  userResized_ = true;
  properties->SetPopupWidth(popup_->Width());
  properties->SetPopupHeight(popup_->Height());
}

// --- Keys, mouse and focus -----------------------------------------------------------------

bool TvxCustomDropDownEdit::CanNavigateLookup(int kind) {
  if (!InnerControl()) return false;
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
      key = 0;
      return;
    case dkaAccept:
    case dkaCancel: {
      const bool accept = key == VK_RETURN;
      if (IvxInnerTextEdit* inner = QueryInnerTextEdit()) inner->SetKeyConsumed(true);
      vxWithUserEdit(*this, true, [&] { ClosePopup(accept && AskEditPermission() ? pcrAccept : pcrCancel); });
      if (!PopupVisible()) {
        if (!accept && GetCapture()) ReleaseCapture();
        key = 0;
        return;
      }
      break;
    }
    case dkaNone: break;
  }
  TvxCustomTextEdit::HandleEditKeyDown(key, shift);
}

void TvxCustomDropDownEdit::HandleEditKeyPress(char& key) {
  TvxCustomDropDownEditProperties* properties = ActiveProperties();
  if (uint8_t(key) >= 32 && properties->ImmediateDropDown() && !PopupVisible()) SetPopupVisible(true);
  if (properties->PopupCapturesFocus() && key != '\r' && CanShowPopup() && GetPopupFocusControl() &&
      popup_->HandleAllocated() && PopupVisible()) {
    PostMessageA(popup_->Handle(), VXM_FORWARDCHAR, WPARAM(uint8_t(key)), 0);
    key = 0;
    return;
  }
  TvxCustomTextEdit::HandleEditKeyPress(key);
}

void TvxCustomDropDownEdit::BeforeTabNavigation(TShiftState shift) {
  if (PopupVisible() && ActiveProperties()->PostPopupValueOnTab()) ClosePopup(pcrTab);
  TvxCustomTextEdit::BeforeTabNavigation(shift);
}

void TvxCustomDropDownEdit::HandleButtonDown(int index) {
  TvxCustomTextEdit::HandleButtonDown(index);
  if (index == ActiveProperties()->GetDropDownButtonIndex()) SetPopupVisible(!PopupVisible());
}

void TvxCustomDropDownEdit::HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TvxCustomTextEdit::HandleMouseDown(button, shift, x, y);
  if (button != mbLeft || PopupVisible() || !IsFocusedWithInner() || !ActiveProperties()->IsDropDownOnClick()) return;
  if (TvxCustomEditViewInfo* info = EditViewInfo(); info && info->ClientRect.Contains({x, y})) SetPopupVisible(true);
}

void TvxCustomDropDownEdit::HandlePropertiesChange(TObject* sender) {
  if (popup_ && !ActiveProperties()->PopupSizeable()) userResized_ = false;
  if (PopupVisible()) PositionPopupWindow();
  TvxCustomTextEdit::HandlePropertiesChange(sender);
}

void TvxCustomDropDownEdit::FocusStateChanged() {
  if (popup_ && !popup_->TakesFocus() && !IsFocusedWithInner()) ClosePopup(pcrOther);
  TvxCustomTextEdit::FocusStateChanged();
}

void TvxCustomDropDownEdit::DoExit() {
  ClosePopup(pcrOther);
  TvxCustomTextEdit::DoExit();
}

TvxCustomEditClass TvxCustomDropDownEdit::ClassInfo() {
  static const TvxEditClassInfo info(
      "TvxCustomDropDownEdit", TvxCustomTextEdit::ClassInfo(), {}, {}, TvxCustomDropDownEditProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomInnerTextEdit(owner); });
  return &info;
}
