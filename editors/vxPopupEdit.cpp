// The popup edit: hosting a control of the form in the popup.
#include "editors/vxPopupEdit.h"

#include "editors/vxEditConsts.h"
#include "editors/vxEditErrors.h"
#include "foundation/vxGeometry.h"
#include "foundation/vxGraphics.h"
#include "platform/FormStreams.h"
#include "platform/ui/Forms.h"

// --- Popup window --------------------------------------------------------------------------

TvxPopupEditPopupWindow::TvxPopupEditPopupWindow(TvxContainer* edit) : TvxCustomEditPopupWindow(edit) {
  // Virtual calls made while this constructor runs resolve to this class's overrides, such as
  // GetViewInfoClass; the base constructor could not reach them.
  RecreateViewInfo();
}

TvxContainerViewInfoClass TvxPopupEditPopupWindow::GetViewInfoClass() {
  // The factory the popup window uses for its view info; each call makes a new
  // TvxPopupEditPopupWindowViewInfo.
  return [] { return std::make_unique<TvxPopupEditPopupWindowViewInfo>(); };
}

void TvxPopupEditPopupWindowViewInfo::DrawBorder(TvxCanvas* canvas, TRect& r) {
  // Only a 3D-framed border in non-native style is drawn here, as four one-pixel rings. Every
  // other case goes to the base class.
  if (PopupBorderStyle != epbsFrame3D || NativeStyle) return TvxCustomEditPopupWindowViewInfo::DrawBorder(canvas, r);
  canvas->DrawEdge3D(r, false, true, vxAllBorders);
  canvas->DrawEdge3D(vxInflatedRect(r, -1, -1), false, false, vxAllBorders);
  canvas->DrawFrameSides(vxInflatedRect(r, -2, -2), clInactiveBorder, 1, vxAllBorders, false);
  canvas->DrawFrameSides(vxInflatedRect(r, -3, -3), clBtnFace, 1, vxAllBorders, false);
  // The caller gets the area inside the four rings; for example, a rect of 0,0,100,80 becomes
  // 4,4,96,76.
  r = vxInflatedRect(r, -4, -4);
}

// --- Properties ----------------------------------------------------------------------------

TvxCustomPopupEditProperties::TvxCustomPopupEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomDropDownEditProperties(owner, cls) {
  // These defaults are the same as the ones PopupEditPublishedProperties lists for the same
  // settings.
  SetPopupAutoSize(true);
  SetPopupMinHeight(100);
  SetPopupMinWidth(100);
  SetPopupHeight(200);
  SetPopupWidth(250);
  SetPopupSizeable(true);
}

// Going through the setter ends the free-notification subscription on the hosted control.
TvxCustomPopupEditProperties::~TvxCustomPopupEditProperties() { SetPopupControl(nullptr); }

void TvxCustomPopupEditProperties::Assign(const TPersistent* source) {
  TvxCustomDropDownEditProperties::Assign(source);
  // The popup control is copied only from another popup-edit properties object. It goes through
  // the setter, so the subscription moves to the new control.
  if (auto* other = dynamic_cast<const TvxCustomPopupEditProperties*>(source)) SetPopupControl(other->popupControl_);
}

void TvxCustomPopupEditProperties::SetPopupControl(TControl* value) {
  // Assigning the current control again returns here, so it is never subscribed twice. The old
  // control is unsubscribed before it is replaced.
  if (popupControl_ == value) return;
  if (popupControl_) FreeNotificator()->Unsubscribe(popupControl_);
  popupControl_ = value;
  if (popupControl_) FreeNotificator()->Subscribe(popupControl_);
}

void TvxCustomPopupEditProperties::HandleComponentFreed(TComponent* component) {
  TvxCustomDropDownEditProperties::HandleComponentFreed(component);
  // A freed popup control is forgotten, so it is never hosted or sized again.
  if (component == popupControl_) popupControl_ = nullptr;
}

TvxCustomEditClass TvxCustomPopupEditProperties::GetEditControlClass() { return TvxPopupEdit::ClassInfo(); }

TvxEditPopupWindowClass TvxCustomPopupEditProperties::GetPopupWindowClass() {
  return [](TvxCustomDropDownEdit* edit) -> std::unique_ptr<TvxCustomEditPopupWindow> {
    return std::make_unique<TvxPopupEditPopupWindow>(edit);
  };
}

TvxPopupEditProperties::TvxPopupEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomPopupEditProperties(owner, cls) {
  SetImmediateDropDown(true);
  SetImmediatePopup(true);
}

// --- Hosting -------------------------------------------------------------------------------

TvxCustomPopupEdit::TvxCustomPopupEdit(TComponent* owner, TvxCustomEditClass cls, bool inplace)
    : TvxCustomDropDownEdit(owner, cls, inplace), placeWatch_(std::make_unique<TvxFreeNotificator>(nullptr)) {
  // A control or its home that goes away is not put back.
  placeWatch_->OnFreeNotification = [this](TComponent* sender) {
    // If the hosted control is freed, its whole saved place is dropped and RestorePopupControl
    // then does nothing. If only its home is freed, the control is restored with no parent.
    if (sender == saved_.Control) saved_ = {};
    if (sender == saved_.Parent) saved_.Parent = nullptr;
  };
}

// The control goes home before the popup window that holds it goes.
TvxCustomPopupEdit::~TvxCustomPopupEdit() { RestorePopupControl(); }

void TvxCustomPopupEdit::PreparePopup() {
  TControl* control = GetActiveProperties()->PopupControl();
  // Hosting fails when the popup control is the popup window itself, or this edit or one of its
  // parents. For example, an edit on a panel that is the popup control would be put inside itself
  // and make the parent chain a loop.
  bool circular = control && control == PopupWindow();
  for (TWinControl* p = this; p && !circular; p = p->Parent()) circular = control == p;
  if (circular) throw EvxEditError(vxFetchResString(vxSEditPopupCircularReferencingError));
  TvxCustomDropDownEdit::PreparePopup();
}

TWinControl* TvxCustomPopupEdit::GetPopupFocusControl() {
  // Answers nullptr when the popup control is not a windowed control.
  return dynamic_cast<TWinControl*>(GetActiveProperties()->PopupControl());
}

TSize TvxCustomPopupEdit::CalculatePopupSize() {
  TControl* control = GetActiveProperties()->PopupControl();
  // The popup's content size is the control's own current size; it is empty when no control is
  // set.
  return control ? TSize{control->Width(), control->Height()} : TSize{};
}

void TvxCustomPopupEdit::SavePopupControlState() {
  TControl* control = GetActiveProperties()->PopupControl();
  // A second call for the same control returns here. Without it, the state after
  // PositionPopupWindow (popup window as parent, alClient) would overwrite the place the control
  // came from. Restoring clears saved_, so the next popup saves again.
  if (saved_.Control == control) return;
  saved_.Control = control;
  saved_.Align = control->Align();
  saved_.Bounds = control->BoundsRect();
  saved_.Parent = control->Parent();
  saved_.Visible = control->Visible();
  auto* form = dynamic_cast<TCustomForm*>(control);
  saved_.IsForm = form != nullptr;
  if (form) {
    saved_.BorderStyle = form->BorderStyle();
    // A hosted form shows no border of its own; RestorePopupControl gives its border style back.
    form->SetBorderStyle(bsNone);
  }
  // The control and its home are watched so that a freed one is not touched when the control is
  // put back.
  placeWatch_->Subscribe(control);
  if (saved_.Parent) placeWatch_->Subscribe(saved_.Parent);
}

void TvxCustomPopupEdit::RestorePopupControl() {
  TControl* control = saved_.Control;
  if (!control) return;
  // The place is copied and cleared before any change. A nested call, for example from a
  // notification raised by SetParent, then finds nothing and returns.
  const TSavedPlace place = saved_;
  saved_ = {};
  placeWatch_->Unsubscribe(control);
  if (place.Parent) placeWatch_->Unsubscribe(place.Parent);
  // The control is hidden while it moves home and gets its bounds back; its own visibility is set
  // last.
  control->SetVisible(false);
  control->SetParent(place.Parent);
  control->SetAlign(place.Align);
  control->SetBoundsRect(place.Bounds);
  if (place.IsForm) static_cast<TCustomForm*>(control)->SetBorderStyle(place.BorderStyle);
  control->SetVisible(place.Visible);
}

void TvxCustomPopupEdit::PositionPopupWindow() {
  TControl* control = GetActiveProperties()->PopupControl();
  // The place must be saved before the control is moved into the popup window.
  SavePopupControlState();
  control->SetParent(PopupWindow());
  control->SetVisible(true);
  TvxCustomDropDownEdit::PositionPopupWindow();
  // alClient is set only after the base class has positioned the window, so the control keeps its
  // own size while that runs.
  control->SetAlign(alClient);
}

void TvxCustomPopupEdit::SetLookupClientRect(const TRect& r) {
  // Gives the hosted control the rect exactly; nothing happens when no control is set.
  if (TControl* control = GetActiveProperties()->PopupControl()) control->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TvxCustomPopupEdit::PopupWindowClosed(TObject* sender) {
  // The control is back in its home before the base class goes on with the close.
  RestorePopupControl();
  TvxCustomDropDownEdit::PopupWindowClosed(sender);
}

void TvxCustomPopupEdit::CloseHostedPopup(TvxPopupCloseReason reason) {
  // The reason is kept on the edit, and the popup window is only asked by a posted request, so the
  // close happens later, not inside this call.
  closeReason_ = reason;
  PopupWindow()->PostCloseRequest();
}

// --- Class descriptions --------------------------------------------------------------------

TvxCustomEditPropertiesClass TvxCustomPopupEditProperties::ClassInfo() {
  using P = TvxCustomPopupEditProperties;
  // A function-local static is built once, on the first call. The custom class publishes no
  // properties of its own.
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomPopupEditProperties", TvxCustomDropDownEditProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

// The popup edit's published settings: the masked editor's and its own.
static std::vector<TPropInfo> PopupEditPublishedProperties() {
  using P = TvxPopupEditProperties;
  // The rows come in this order: the masked editor's, then the button glyph, then the popup's own,
  // whose defaults match the constructors above.
  std::vector<TPropInfo> rows = vxMaskEditPublishedProperties();
  rows.push_back(vxButtonGlyphProperty());
  for (TPropInfo& row : std::vector<TPropInfo>{
           BooleanProp<P>("ImmediateDropDown", &P::ImmediateDropDown, &P::SetImmediateDropDown, true),
           BooleanProp<P>("ImmediatePopup", &P::ImmediatePopup, &P::SetImmediatePopup, true),
           EnumProp<P>("PopupAlignment", &P::GetPopupAlignment, &P::SetPopupAlignment, taLeftJustify,
                       {"taLeftJustify", "taRightJustify", "taCenter"}),
           BooleanProp<P>("PopupAutoSize", &P::PopupAutoSize, &P::SetPopupAutoSize, true),
           BooleanProp<P>("PopupClientEdge", &P::PopupClientEdge, &P::SetPopupClientEdge, false),
           ComponentProp<P>("PopupControl", &P::PopupControl, &P::SetPopupControl),
           IntegerProp<P>("PopupHeight", &P::PopupHeight, &P::SetPopupHeight, 200),
           IntegerProp<P>("PopupMinHeight", &P::PopupMinHeight, &P::SetPopupMinHeight, 100),
           IntegerProp<P>("PopupMinWidth", &P::PopupMinWidth, &P::SetPopupMinWidth, 100),
           BooleanProp<P>("PopupSizeable", &P::PopupSizeable, &P::SetPopupSizeable, true),
           BooleanProp<P>("PopupSysPanelStyle", &P::PopupSysPanelStyle, &P::SetPopupSysPanelStyle, false),
           IntegerProp<P>("PopupWidth", &P::PopupWidth, &P::SetPopupWidth, 250),
       })
    rows.push_back(std::move(row));
  return rows;
}

TvxCustomEditPropertiesClass TvxPopupEditProperties::ClassInfo() {
  using P = TvxPopupEditProperties;
  // Built once on the first call; the published rows are made only then.
  static const TvxEditPropertiesClassInfo info(
      "TvxPopupEditProperties", TvxCustomPopupEditProperties::ClassInfo(), PopupEditPublishedProperties(),
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

TvxCustomEditClass TvxCustomPopupEdit::ClassInfo() {
  // No creator function is given here, unlike TvxPopupEdit, so only the descendant names a way to
  // make an instance of itself.
  static const TvxEditClassInfo info(
      "TvxCustomPopupEdit", TvxCustomDropDownEdit::ClassInfo(), {}, {}, TvxCustomPopupEditProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomDropDownInnerEdit(owner); });
  return &info;
}

TvxCustomEditClass TvxPopupEdit::ClassInfo() {
  static const TvxEditClassInfo info(
      "TvxPopupEdit", TvxCustomPopupEdit::ClassInfo(),
      {ObjectProp<TvxPopupEdit>("Properties", &TvxPopupEdit::Properties)},
      [](TComponent* owner) { return new TvxPopupEdit(owner); }, TvxPopupEditProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomDropDownInnerEdit(owner); });
  return &info;
}
