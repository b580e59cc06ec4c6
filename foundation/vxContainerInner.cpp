// The link between a container and its inner controls: one hook on the
// inner control's WindowProc carries keys, wheel, focus and mouse to the
// container.
#include <algorithm>

#include "foundation/vxContainer.h"

// The hook goes through the window-procedure controller, so that hooks set
// on the inner control before or after this one keep working, whatever the
// order they are removed in.
TvxInnerControlLink::TvxInnerControlLink(TvxContainer* container, TWinControl* inner)
    : container_(container), inner_(inner) {
  hook_ = vxGetWindowProcController()->HookControlWindowProc(inner, [this](TMessage& m) { Route(m); });
}

// A forgotten inner control is being destroyed, past its own members: the
// hook goes with it (the controller hears of the control's end) and is not
// taken off here.
TvxInnerControlLink::~TvxInnerControlLink() {
  if (!inner_) return;
  if (TvxWindowProcController* controller = vxGetWindowProcController()) controller->UnhookWindowProc(hook_);
}

void TvxInnerControlLink::CallInner(TMessage& m) { vxCallPreviousWindowProc(hook_, m); }

void TvxInnerControlLink::Route(TMessage& m) {
  if (!inner_ || container_->IsDestroying() || inner_->IsDestroying()) return CallInner(m);
  if (TakeKey(m) || TakeWheel(m)) return;
  if (inner_ == container_->InnerControl() && container_->OfferInnerDefaultMessage(m)) return;
  TvxObjectLinkScope container(container_), inner(inner_);
  // The press is the inner control's own (it places the caret, selects),
  // but the drag that follows is the container's, not the inner control's.
  const bool drag = DragsContainer(m);
  const TDragMode innerMode = inner_->DragMode();
  if (drag) inner_->SetDragMode(dmManual);
  CallInner(m);
  if (!container.Alive() || !inner.Alive() || container_->IsDestroying() || inner_->IsDestroying()) return;
  if (drag) inner_->SetDragMode(innerMode);
  FollowFocus(m);
  FollowMouse(m);
  if (drag && container.Alive() && !container_->IsDestroying()) container_->BeginDrag(false);
}

bool TvxInnerControlLink::DragsContainer(const TMessage& m) const {
  return m.Msg == WM_LBUTTONDOWN && inner_ == container_->InnerControl() && container_->DragMode() == dmAutomatic &&
         !container_->IsInDesignMode();
}

bool TvxInnerControlLink::TakeKey(TMessage& m) {
  if (m.Msg != CN_KEYDOWN && m.Msg != CN_SYSKEYDOWN && m.Msg != CN_KEYUP && m.Msg != CN_CHAR) return false;
  if (container_->InterceptInnerKeyMessage(m)) return true;
  if (m.Msg == CN_CHAR) {
    const char pressed = char(m.WParam);
    char key = pressed;
    if (key != '\t') container_->KeyPress(key);
    // The queued WM_CHAR still carries the pressed character: one that a
    // handler changed is typed here instead.
    if (key != 0 && key != pressed) {
      SendMessageA(inner_->Handle(), WM_CHAR, WPARAM(uint8_t(key)), m.LParam);
      key = 0;
    }
    m.WParam = WPARAM(uint8_t(key));
    m.Result = key == '\t' || key == 0;
    return m.Result != 0;
  }
  uint16_t key = uint16_t(m.WParam);
  const TShiftState shift = KeyDataToShiftState(m.LParam);
  if (m.Msg == CN_KEYUP) {
    if (key != VK_TAB) container_->KeyUp(key, shift);
    if (key == VK_TAB) key = 0;
  } else {
    // With Alt held the key comes as a system key (Alt+Down opens a popup).
    container_->KeyDown(key, shift);
  }
  m.WParam = key;
  m.Result = key == 0;
  return key == 0;
}

bool TvxInnerControlLink::TakeWheel(TMessage& m) {
  if (m.Msg != WM_MOUSEWHEEL) return false;
  const TPoint p(short(LOWORD(m.LParam)), short(HIWORD(m.LParam)));
  if (!container_->HandleMouseWheel(MouseKeysToShiftState(LOWORD(m.WParam)), short(HIWORD(m.WParam)), p))
    return false;
  m.Result = 0;
  return true;
}

void TvxInnerControlLink::FollowFocus(const TMessage& m) {
  if (m.Msg != WM_SETFOCUS && m.Msg != WM_KILLFOCUS) return;
  // Focus handed on by the container itself is no change to it.
  if (m.Msg == WM_SETFOCUS && container_->HandleAllocated() && HWND(m.WParam) == container_->Handle()) return;
  container_->FocusStateChanged();
}

void TvxInnerControlLink::FollowMouse(const TMessage& m) {
  if (m.Msg == CM_MOUSELEAVE) return container_->RefreshFromCursor(true);
  if (m.Msg < WM_MOUSEFIRST || m.Msg > WM_MBUTTONDBLCLK || m.Msg == WM_MOUSEWHEEL) return;
  const TPoint local(short(LOWORD(m.LParam)), short(HIWORD(m.LParam)));
  const TPoint p = container_->ScreenToClient(inner_->ClientToScreen(local));
  TShiftState shift = MouseKeysToShiftState(m.WParam);
  switch (m.Msg) {
    case WM_MOUSEMOVE: return container_->HandleMouseMove(shift, p.X, p.Y);
    case WM_LBUTTONUP: return container_->HandleMouseUp(mbLeft, shift, p.X, p.Y);
    case WM_RBUTTONUP: return container_->HandleMouseUp(mbRight, shift, p.X, p.Y);
    case WM_MBUTTONUP: return container_->HandleMouseUp(mbMiddle, shift, p.X, p.Y);
    default: break;
  }
  const bool dbl = m.Msg == WM_LBUTTONDBLCLK || m.Msg == WM_RBUTTONDBLCLK || m.Msg == WM_MBUTTONDBLCLK;
  if (dbl) shift |= ssDouble;
  const TMouseButton button = (m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK)   ? mbLeft
                              : (m.Msg == WM_RBUTTONDOWN || m.Msg == WM_RBUTTONDBLCLK) ? mbRight
                                                                                         : mbMiddle;
  // The press belongs to the inner control: the container takes no focus.
  container_->SetClickFocusSuppressed(true);
  container_->HandleMouseDown(button, shift, p.X, p.Y);
  container_->SetClickFocusSuppressed(false);
}

// --- The container's side --------------------------------------------------------------------

void TvxContainer::LinkInnerControl(TWinControl* control) {
  if (!control) return;
  for (const auto& link : innerLinks_)
    if (link->Inner() == control) return;
  innerLinks_.push_back(std::make_unique<TvxInnerControlLink>(this, control));
  control->FreeNotification(this);
}

void TvxContainer::UnlinkInnerControl(TWinControl* control) {
  std::erase_if(innerLinks_, [control](const auto& link) { return link->Inner() == control; });
}

void TvxContainer::SetInnerControl(TWinControl* control) {
  if (innerControl_ == control) return;
  if (innerControl_) {
    UnlinkInnerControl(innerControl_);
    innerControl_->RemoveFreeNotification(this);
  }
  innerControl_ = control;
  LinkInnerControl(control);
}

// Tab order: the container stands in the list for itself and its children;
// while its inner control is the form's active control, the inner control
// takes the container's place, so that Tab and Shift+Tab move on from there.
void TvxContainer::CollectTabOrder(std::vector<TWinControl*>& list) {
  if (UsesOwnTabOrder()) return TvxControl::CollectTabOrder(list);
  TCustomForm* form = GetParentForm(this);
  TWinControl* active = form ? form->ActiveControl() : nullptr;
  list.push_back(innerControl_ && active == innerControl_ && active != this && CanFocus() ? innerControl_ : this);
}
