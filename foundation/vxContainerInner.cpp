// The link between a container and its inner controls: one hook on the
// inner control's WindowProc carries keys, wheel, focus and mouse to the
// container, and the rest of the main inner control's messages through the
// container's table of them.
#include <algorithm>

#include "foundation/vxContainer.h"
#include "foundation/vxContainerListBox.h"

TvxInnerMessage::TvxInnerMessage(TMessage& message, TvxContainer* container, TWinControl* inner,
                                 TvxWindowProcLinkedObject* hook)
    : Message(message), container_(container), inner_(inner), hook_(hook), containerAlive_(container),
      innerAlive_(inner) {}

bool TvxInnerMessage::PartiesLive() const {
  return containerAlive_.Alive() && innerAlive_.Alive() && !vxIsComponentDestroying(container_) &&
         !vxIsComponentDestroying(inner_);
}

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

void TvxInnerControlLink::Route(TMessage& message) {
  if (!inner_ || container_->IsDestroying() || inner_->IsDestroying())
    return vxCallPreviousWindowProc(hook_, message);
  TvxInnerMessage m(message, container_, inner_, hook_);
  using B = TBaseCall;
  using L = TvxInnerControlLink;
  static constexpr TvxInnerMessageEntry<L> table[] = {
      {CN_KEYDOWN, B::Instead, &L::LinkKeyDown},
      {CN_SYSKEYDOWN, B::Instead, &L::LinkKeyDown},
      {CN_KEYUP, B::Instead, &L::LinkKeyUp},
      {CN_CHAR, B::Instead, &L::LinkChar},
      {WM_MOUSEWHEEL, B::Instead, &L::LinkWheel},
      {WM_SETFOCUS, B::Instead, &L::FollowSetFocus},
      {WM_KILLFOCUS, B::Instead, &L::FollowKillFocus},
      {WM_MOUSEMOVE, B::Instead, &L::FollowMove},
      {WM_LBUTTONDOWN, B::Instead, &L::FollowLeftPress},
      {WM_LBUTTONDBLCLK, B::Instead, &L::FollowLeftDoubleClick},
      {WM_RBUTTONDOWN, B::Instead, &L::FollowPress<mbRight, false>},
      {WM_RBUTTONDBLCLK, B::Instead, &L::FollowPress<mbRight, true>},
      {WM_MBUTTONDOWN, B::Instead, &L::FollowPress<mbMiddle, false>},
      {WM_MBUTTONDBLCLK, B::Instead, &L::FollowPress<mbMiddle, true>},
      {WM_LBUTTONUP, B::Instead, &L::FollowRelease<mbLeft>},
      {WM_RBUTTONUP, B::Instead, &L::FollowRelease<mbRight>},
      {WM_MBUTTONUP, B::Instead, &L::FollowRelease<mbMiddle>},
      {CM_MOUSELEAVE, B::Instead, &L::FollowMouseLeave},
      {WM_GETDLGCODE, B::Instead, &L::FollowDialogCodes},
      {CM_CLICKED, B::Instead, &L::FollowClick},
  };
  RunMessageTable(this, table, message.Msg, m, [this, &m] { PassOn(m); });
}

// The rest of the way: the main inner control's messages through the
// container's table of them, another linked control's to it alone.
void TvxInnerControlLink::PassOn(TvxInnerMessage& m) {
  if (inner_ == container_->InnerControl() && container_->OfferInnerDefaultMessage(m)) return;
  m.CallInner();
}

// With Alt held the key comes as a system key (Alt+Down opens a popup).
void TvxInnerControlLink::LinkKeyDown(TvxInnerMessage& im) {
  TMessage& m = im.Message;
  if (container_->InterceptInnerKeyMessage(m)) return;
  uint16_t key = m.KeyCode();
  container_->KeyDown(key, KeyDataToShiftState(m.LParam));
  PassKey(im, key);
}

// Tab's release is the container's only where Tab is typed into the
// control.
void TvxInnerControlLink::LinkKeyUp(TvxInnerMessage& im) {
  TMessage& m = im.Message;
  uint16_t key = m.KeyCode();
  if (key == VK_TAB && !container_->InnerTypesTab(inner_)) key = 0;
  if (key != 0) container_->KeyUp(key, KeyDataToShiftState(m.LParam));
  PassKey(im, key);
}

// A key the container's handlers consumed (set to 0) goes no further.
void TvxInnerControlLink::PassKey(TvxInnerMessage& im, uint16_t key) {
  im.Message.WParam = key;
  im.Message.Result = key == 0;
  if (key != 0) PassOn(im);
}

// A Tab goes no further unless the container types it into the control.
void TvxInnerControlLink::LinkChar(TvxInnerMessage& im) {
  TMessage& m = im.Message;
  const char pressed = m.CharCode();
  char key = pressed;
  if (key == '\t' && !container_->InnerTypesTab(inner_)) key = 0;
  if (key != 0) container_->KeyPress(key);
  // The queued WM_CHAR still carries the pressed character: one that a
  // handler changed is typed here instead.
  if (key != 0 && key != pressed) {
    SendMessageA(inner_->Handle(), WM_CHAR, WPARAM(uint8_t(key)), m.LParam);
    key = 0;
  }
  m.WParam = WPARAM(uint8_t(key));
  m.Result = key == 0;
  if (m.Result == 0) PassOn(im);
}

void TvxInnerControlLink::LinkWheel(TvxInnerMessage& im) {
  TMessage& m = im.Message;
  const TPoint p = m.Point();
  const TShiftState shift = MouseKeysToShiftState(m.MouseKeys());
  TvxCustomInnerListBox* list = ListBox();
  const bool taken = list ? list->ForwardMouseWheel(shift, m.WheelDelta(), p)
                          : container_->HandleMouseWheel(shift, m.WheelDelta(), p);
  if (!taken) return PassOn(im);
  m.Result = 0;
}

// Focus handed on by the container itself is no change to it.
void TvxInnerControlLink::FollowSetFocus(TvxInnerMessage& m) {
  PassOn(m);
  if (!m.PartiesLive()) return;
  if (container_->HandleAllocated() && m.Message.OtherFocusWindow() == container_->Handle()) return;
  container_->FocusStateChanged();
}

void TvxInnerControlLink::FollowKillFocus(TvxInnerMessage& m) {
  PassOn(m);
  if (m.PartiesLive()) container_->FocusStateChanged();
}

TPoint TvxInnerControlLink::ContainerPoint(const TMessage& m) const {
  const TPoint local = m.Point();
  if (TvxCustomInnerListBox* list = ListBox()) return list->ToContainerPoint(local);
  return container_->ScreenToClient(inner_->ClientToScreen(local));
}

// A list box of the container module hosted by this container takes the
// container's part of its click, moves, releases and wheel through
// operations of its own.
TvxCustomInnerListBox* TvxInnerControlLink::ListBox() const {
  auto* list = dynamic_cast<TvxCustomInnerListBox*>(inner_);
  return list && list->Container() == container_ ? list : nullptr;
}

void TvxInnerControlLink::FollowMove(TvxInnerMessage& m) {
  PassOn(m);
  if (!m.PartiesLive()) return;
  const TShiftState shift = MouseKeysToShiftState(m.Message.MouseKeys());
  if (TvxCustomInnerListBox* list = ListBox()) {
    const TPoint own = m.Message.Point();
    return list->ForwardMouseMove(shift, own.X, own.Y);
  }
  const TPoint p = ContainerPoint(m.Message);
  container_->HandleMouseMove(shift, p.X, p.Y);
}

template <TMouseButton Button>
void TvxInnerControlLink::FollowRelease(TvxInnerMessage& m) {
  PassOn(m);
  if (!m.PartiesLive()) return;
  const TShiftState shift = MouseKeysToShiftState(m.Message.MouseKeys());
  if (TvxCustomInnerListBox* list = ListBox()) {
    const TPoint own = m.Message.Point();
    return list->ForwardMouseUp(Button, shift, own.X, own.Y);
  }
  const TPoint p = ContainerPoint(m.Message);
  container_->HandleMouseUp(Button, shift, p.X, p.Y);
}

// The press belongs to the inner control: the container takes no focus.
void TvxInnerControlLink::PressContainer(TMouseButton button, TShiftState shift, const TMessage& m) {
  const TPoint p = ContainerPoint(m);
  container_->SetClickFocusSuppressed(true);
  container_->HandleMouseDown(button, shift, p.X, p.Y);
  container_->SetClickFocusSuppressed(false);
}

template <TMouseButton Button, bool Double>
void TvxInnerControlLink::FollowPress(TvxInnerMessage& m) {
  PassOn(m);
  if (!m.PartiesLive()) return;
  TShiftState shift = MouseKeysToShiftState(m.Message.MouseKeys());
  if (Double) shift |= ssDouble;
  PressContainer(Button, shift, m.Message);
}

// A list box in a container decides for itself what a press on it drags
// (an item selected already, a press that extends the selection).
bool TvxInnerControlLink::DragsContainer() const {
  return inner_ == container_->InnerControl() && container_->DragMode() == dmAutomatic &&
         !container_->IsInDesignMode() && !dynamic_cast<TvxCustomInnerListBox*>(inner_);
}

// While the container drags by itself, a left press or double click on its
// inner control begins the container's drag and goes no further: neither
// the inner control nor the container's mouse handling sees it.
void TvxInnerControlLink::FollowLeftPress(TvxInnerMessage& m) {
  if (DragsContainer()) return container_->BeginDrag(false);
  FollowPress<mbLeft, false>(m);
}

void TvxInnerControlLink::FollowLeftDoubleClick(TvxInnerMessage& m) {
  if (DragsContainer()) return container_->BeginDrag(false);
  FollowPress<mbLeft, true>(m);
}

// The container decides what keys its inner control wants beyond the
// control's own.
void TvxInnerControlLink::FollowDialogCodes(TvxInnerMessage& m) {
  PassOn(m);
  if (m.PartiesLive()) m.Message.Result = container_->InnerDialogCodes(inner_, m.Message.Result);
}

// The control's own click handling has run (TControl::ReportClick).
void TvxInnerControlLink::FollowClick(TvxInnerMessage& m) {
  PassOn(m);
  if (!m.PartiesLive()) return;
  const bool twice = m.Message.WParam != 0;
  TvxCustomInnerListBox* list = ListBox();
  if (list && !twice)
    list->ForwardClick();
  else
    container_->InnerClicked(inner_, twice);
}

void TvxInnerControlLink::FollowMouseLeave(TvxInnerMessage& m) {
  PassOn(m);
  if (m.PartiesLive()) container_->RefreshFromCursor(true);
}

// --- The container's side --------------------------------------------------------------------

void TvxContainer::LinkInnerControl(TWinControl* control) {
  if (!control) return;
  for (const auto& link : innerLinks_)
    if (link->Inner() == control) return;
  innerLinks_.push_back(std::make_unique<TvxInnerControlLink>(this, control));
  control->FreeNotification(this);
}

bool TvxContainer::OfferInnerDefaultMessage(TvxInnerMessage& message) {
  if (!innerControl_ || vxIsComponentDestroying(this)) return false;
  FilterInnerControlMessage(message);
  return true;
}

void TvxContainer::InnerClicked(TWinControl* inner, bool twice) {
  if (!dynamic_cast<IvxContainerInnerControl*>(inner)) return;
  if (twice)
    DblClick();
  else
    Click();
}

void TvxContainer::InnerDragOver(TControl* inner, TObject* source, int x, int y, TDragState state, bool& accept) {
  HandleDragOver(source, x + inner->Left(), y + inner->Top(), state, accept);
}

void TvxContainer::InnerDragDrop(TControl* inner, TObject* source, int x, int y) {
  DragDrop(source, x + inner->Left(), y + inner->Top());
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
