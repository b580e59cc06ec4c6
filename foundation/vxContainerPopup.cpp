// The drop-down popup window: shown next to its owner control, fitted into
// the work area, registered as open while shown (the hooks close it), and
// for a focus-taking popup a local message loop while it is open.
#include "foundation/vxContainer.h"
#include "platform/ui/MdiForms.h"
#include "platform/ui/ModalLoop.h"

namespace {

TCustomForm* OwnerForm(TControl* owner) { return owner ? GetParentForm(owner) : nullptr; }

bool HasTopMostWindow(TCustomForm* form) {
  return form && form->HandleAllocated() && (GetWindowLongPtrA(form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

bool IsAltMenuKey(WPARAM key) { return key == VK_RETURN || key == VK_MENU || key == VK_SPACE; }

// The activation lock raised while the scope lasts.
class TActivationLockScope {
 public:
  TActivationLockScope() { vxChangePopupActivationLock(true); }
  ~TActivationLockScope() { vxChangePopupActivationLock(false); }
  TActivationLockScope(const TActivationLockScope&) = delete;
  TActivationLockScope& operator=(const TActivationLockScope&) = delete;
};

}  // namespace

TvxCustomPopupWindow::TvxCustomPopupWindow(TControl* ownerControl) : ownerControl_(ownerControl) {
  Hide();
  style_.reset(GetStyleClass()(this, cssNormal, nullptr, false));
  style_->OnChanged = [this](TObject* sender) { StyleChanged(sender); };
  RecreateViewInfo();
  SetKeyPreview(true);
}

TvxCustomPopupWindow::~TvxCustomPopupWindow() {
  vxResetObjectLinks(this);
  if (vxIsPopupWindowOpen(this)) vxUnregisterOpenPopup(this);
  style_->OnChanged = nullptr;
}

TvxContainerStyleClass TvxCustomPopupWindow::GetStyleClass() { return vxCreateContainerStyle; }

TvxContainerViewInfoClass TvxCustomPopupWindow::GetViewInfoClass() {
  return [] { return std::make_unique<TvxContainerViewInfo>(); };
}

void TvxCustomPopupWindow::RecreateViewInfo() {
  viewInfo_ = GetViewInfoClass()();
  viewInfo_->TakeSkinPainter(style_.get());
}

bool TvxCustomPopupWindow::IsOpen() { return vxIsPopupWindowOpen(this); }

bool TvxCustomPopupWindow::Focused() {
  if (!IsOpen() || !takesFocus_ || !HandleAllocated()) return false;
  const HWND focus = GetFocus();
  return focus && (focus == Handle() || IsChild(Handle(), focus));
}

bool TvxCustomPopupWindow::IsOwnerVisible() {
  auto owner = dynamic_cast<TWinControl*>(ownerControl_);
  return vxControlWindowVisible(owner);
}

TRect TvxCustomPopupWindow::ClientAreaFromViewInfo() {
  return vxIsEmptyRect(viewInfo_->ClientRect) ? TvxPopupWindow::ClientRect() : viewInfo_->ClientRect;
}

TRect TvxCustomPopupWindow::GetOwnerScreenBounds() {
  TRect r = TvxPopupWindow::GetOwnerScreenBounds();
  auto owner = dynamic_cast<TWinControl*>(ownerControl_);
  if (!AnchorParent() && owner && owner->HandleAllocated() && vxIsChildWindow(owner->Handle()) && owner->Parent()) {
    const TPoint topLeft = owner->Parent()->ClientToScreen(r.TopLeft());
    r = vxShiftedRect(r, topLeft.X - r.Left, topLeft.Y - r.Top);
  }
  return r;
}

// --- Window ----------------------------------------------------------------------------------

void TvxCustomPopupWindow::CreateParams(TCreateParams& params) {
  TvxPopupWindow::CreateParams(params);
  params.ExStyle &= ~DWORD(WS_EX_TOPMOST);
  TCustomForm* ownerForm = OwnerForm(ownerControl_);
  if (takesFocus_) {
    if (ownerForm) params.WndParent = ownerForm->Handle();
    params.Style = (params.Style & ~DWORD(WS_CHILD)) | WS_POPUP;
    if (followsTopMostOwner_ && (!ownerForm || HasTopMostWindow(ownerForm))) params.ExStyle |= WS_EX_TOPMOST;
  } else {
    params.Style = WS_CHILD;
    params.ExStyle |= WS_EX_TOOLWINDOW;
    if (!params.WndParent) params.WndParent = vxGetMessageWindow()->Handle();
  }
  params.Style |= WS_CLIPCHILDREN;
}

void TvxCustomPopupWindow::CreateWnd() {
  CreatePopupHandle();
  if (!takesFocus_) ::SetParent(Handle(), nullptr);
}

void TvxCustomPopupWindow::NotifyMouseEnter(TControl* control) {
  TvxPopupWindow::NotifyMouseEnter(control);
  HandleMouseEnter(control);
}

void TvxCustomPopupWindow::NotifyMouseLeave(TControl* control) {
  TvxPopupWindow::NotifyMouseLeave(control);
  HandleMouseLeave(control);
}

void TvxCustomPopupWindow::CreatePopupHandle() {
  // The hooks treat the creation messages as messages of an open popup.
  const bool listed = IsOpen();
  if (!listed) vxRegisterOpenPopup(this);
  try {
    TvxPopupWindow::CreateWnd();
  } catch (...) {
    if (!listed) vxUnregisterOpenPopup(this);
    throw;
  }
  if (!listed) vxUnregisterOpenPopup(this);
}

void TvxCustomPopupWindow::Paint() {
  viewInfo_->Bounds = TRect(0, 0, Width(), Height());
  if (vxIsEmptyRect(viewInfo_->BorderRect)) viewInfo_->BorderRect = viewInfo_->Bounds;
  viewInfo_->Draw(vxCanvas());
}

// --- Showing and hiding ----------------------------------------------------------------------------

void TvxCustomPopupWindow::FitToWorkArea(TPoint& p) {
  if (!CanFitToWorkArea()) return;
  const TvxPopupFit fit = vxFitPopupToWorkArea(p, Width(), Height(), WorkAreaAt(p));
  p = fit.Position;
  SetWidth(fit.Width);
  SetHeight(fit.Height);
  // A form that could not take the height (constraints) is moved by the
  // difference when it was pushed to the top of the area.
  const TRect area = WorkAreaAt(fit.Position);
  if (Height() != fit.Height && p.Y == area.Top) p.Y += fit.Height - Height();
}

TWinControl* vxFirstFocusTarget(TvxCustomPopupWindow* popup, TWinControl* control) {
  if (control && control->CanFocus() && control->TabStop()) return control;
  std::vector<TWinControl*> order;
  popup->GetTabOrderList(order);
  for (TWinControl* c : order)
    if (c->TabStop() && c->CanFocus()) return c;
  return popup;
}

void TvxCustomPopupWindow::ShowPopup(TWinControl* focusControl) {
  if (IsOpen() || !IsOwnerVisible()) return;
  InheritOwnerFont();
  FitToContents();
  TPoint p;
  CalculatePosition(p);
  FitToWorkArea(p);
  vxSetPopupShowing(true);
  try {
    vxRegisterOpenPopup(this);
    NotifyShowing();
    SetBounds(p.X, p.Y, Width(), Height());
    Show();
    focusTarget_ = takesFocus_ ? vxFirstFocusTarget(this, focusControl) : focusControl;
    if (focusTarget_)
      focusTarget_->SetFocus();
    else
      SetFocus();
    TCustomForm* ownerForm = OwnerForm(ownerControl_);
    const bool topMost = !takesFocus_ || !ownerForm || HasTopMostWindow(ownerForm);
    SetWindowPos(Handle(), topMost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  } catch (...) {
    vxSetPopupShowing(false);
    throw;
  }
  vxSetPopupShowing(false);
  SetModalResult(mrNone);
  NotifyShown();
  if (takesFocus_ && runsModalLoop_) RunModalLoop();
}

bool TvxCustomPopupWindow::IsShortCut(TMessage& keyMessage) {
  if (TvxPopupWindow::IsShortCut(keyMessage)) return true;
  TCustomForm* form = GetParentForm(ownerControl_);
  return form && form != this && form->IsShortCut(keyMessage);
}

// The popup holds the user until it is hidden or freed; a modal result set
// meanwhile closes it when CloseQuery lets it.
void TvxCustomPopupWindow::RunModalLoop() {
  TvxObjectLink* link = vxNewObjectLink(this);
  TModalLoop loop;
  loop.Running = [&] { return link->Ref && Visible(); };
  // Alt+Enter, Alt and Alt+Space would open the owner form's system menu
  // behind the popup. A modal result closes the popup, and the message
  // that follows is still the loop's.
  loop.Ahead = {{WM_SYSKEYDOWN, 0, TModalAction::Pass, [](const MSG& msg) {
                   return IsAltMenuKey(msg.wParam) ? TModalAction::Drop : TModalAction::Pass;
                 }}};
  loop.BeforeMessage = [&] {
    if (ModalResult() == mrNone) return;
    if (CloseQuery())
      CloseByModalResult();
    else
      SetModalResult(mrNone);
  };
  try {
    loop.Run();
  } catch (...) {
    vxFreeObjectLink(link);
    throw;
  }
  vxFreeObjectLink(link);
}

void TvxCustomPopupWindow::HidePopup() {
  if (!IsOpen()) return;
  {
    const TActivationLockScope lock;
    vxUnregisterOpenPopup(this);
    NotifyClosing();
    if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
    Hide();
    NotifyClosed();
    HWND capture = GetCapture();
    if (HandleAllocated() && capture && (capture == Handle() || IsChild(Handle(), capture))) ReleaseCapture();
  }
  TCustomForm* ownerForm = OwnerForm(ownerControl_);
  if (vxOpenPopupCount() == 0 && ownerForm && ownerForm->HandleAllocated() && !dynamic_cast<TMdiForm*>(ownerForm) &&
      !ownerForm->Active())
    SendMessageA(ownerForm->Handle(), WM_NCACTIVATE, FALSE, 0);
}

void TvxCustomPopupWindow::SetFocusedControl(TWinControl* control) {
  const TActivationLockScope lock;
  TvxPopupWindow::SetFocusedControl(control);
}

void TvxCustomPopupWindow::VisibilityChanged() {
  // A popup hidden some other way (its form's Close) leaves the open list
  // all the same.
  if (!Visible() && IsOpen()) HidePopup();
  auto owner = dynamic_cast<TWinControl*>(ownerControl_);
  if (!takesFocus_ || !owner || !HandleAllocated() || IsWindowVisible(Handle())) return;
  TCustomForm* ownerForm = OwnerForm(owner);
  if (ownerForm && ownerForm->HandleAllocated() && GetFocus() == ownerForm->Handle() && owner->CanFocus() &&
      !owner->IsDesigning())
    owner->SetFocus();
}

// activated: the window that takes the activation (null: a window of
// another program). It is not yet the active window while this one hears of
// losing it, so a popup hidden the usual way now would hand the activation
// to its owner form in the middle of the change, and that form would never
// hear it lost it again: the popups that go are hidden quietly first.
void TvxCustomPopupWindow::HandleDeactivate(HWND activated) {
  if (IsClosingOnRequest()) return;
  if (vxOpenPopupCount() > 0) {
    for (int i = vxOpenPopupCount() - 1; i >= 0 && i < vxOpenPopupCount(); --i) {
      TvxCustomPopupWindow* popup = vxOpenPopup(i);
      if (popup->HandleAllocated() && popup->Handle() == activated) return;
      if (popup->HandleAllocated() && IsWindowEnabled(popup->Handle()) && !popup->IsClosingOnRequest()) {
        SetWindowPos(popup->Handle(), nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        popup->HidePopup();
      }
    }
  }
  if (vxOpenPopupCount() > 0) HidePopup();
}

void TvxCustomPopupWindow::PostCloseRequest() {
  if (HandleAllocated()) PostMessageA(Handle(), VXM_CLOSEPOPUP, 0, 0);
}

void TvxCustomPopupWindow::RecreateOpen() {
  const bool open = IsOpen();
  if (open) HidePopup();
  if (HandleAllocated()) RecreateWnd();
  if (open) ShowPopup(focusTarget_);
}

void TvxCustomPopupWindow::SetTakesFocus(bool value) {
  if (takesFocus_ == value) return;
  takesFocus_ = value;
  RecreateOpen();
}

void TvxCustomPopupWindow::SetFollowsTopMostOwner(bool value) {
  if (followsTopMostOwner_ == value) return;
  followsTopMostOwner_ = value;
  RecreateOpen();
}

void TvxCustomPopupWindow::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_ESCAPE && IsOpen() && HandleAllocated() && GetCapture() == Handle()) {
    ReleaseCapture();
    key = 0;
    return;
  }
  TvxPopupWindow::KeyDown(key, shift);
}

void TvxCustomPopupWindow::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TvxCustomPopupWindow;
  static constexpr TMessageEntry<TvxCustomPopupWindow> table[] = {
      {WM_ACTIVATE, B::Instead, &C::WMActivate},
      {WM_ACTIVATEAPP, B::Instead, &C::WMActivateApp},
      {WM_ERASEBKGND, B::Instead, &C::WMEraseBkgnd},
      {VXM_CLOSEPOPUP, B::Instead, &C::VXMClosePopup},
      {VXM_SHOWPOPUP, B::Instead, &C::VXMShowPopup},
  };
  DispatchMessageTable<TvxPopupWindow>(this, table, m);
}

// Losing the activation closes the popup here, through HandleDeactivate
// and not the plain popup's hiding.
void TvxCustomPopupWindow::WMActivate(TMessage& m) {
  if (m.ActivateState() != WA_INACTIVE) return TvxPopupWindow::Dispatch(m);
  TForm::Dispatch(m);
  HandleDeactivate(m.OtherWindow());
}

void TvxCustomPopupWindow::WMActivateApp(TMessage& m) { m.Result = 0; }

void TvxCustomPopupWindow::WMEraseBkgnd(TMessage& m) {
  if (ErasesBackground()) return TvxPopupWindow::Dispatch(m);
  m.Result = 1;
}

void TvxCustomPopupWindow::VXMClosePopup(TMessage&) {
  ChangeCloseRequestDepth(1);
  try {
    HidePopup();
  } catch (...) {
    ChangeCloseRequestDepth(-1);
    throw;
  }
  ChangeCloseRequestDepth(-1);
  auto owner = dynamic_cast<TWinControl*>(ownerControl_);
  if (owner && owner->HandleAllocated()) SendMessageA(owner->Handle(), WM_SETFOCUS, 0, 0);
}

void TvxCustomPopupWindow::VXMShowPopup(TMessage&) { ShowPopup(focusTarget_); }
