/*
 * Scrolls a window's child controls with its two scroll bars and keeps the bars in step with the
 * window's size. Each TControlScrollBar holds range, position and step for one direction and calls
 * back into its control: a position change moves every child by the difference, a range or
 * visibility change asks the control to update both bars. TScrollingWinControl refreshes the bars
 * when its window is made, resized or loaded, and routes its own bars' scroll messages to the
 * matching bar object. TScrollBox adds a border choice, and the last three functions describe the
 * classes' properties for streaming.
 */
#include "platform/ui/ScrollingControls.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/ClassRegistry.h"
#include "platform/ui/ControlClasses.h"

// Held in variables, so the calls below that set a bar go through whatever function they point at.
TFlatSBSetScrollPosProc FlatSBSetScrollPos = ::FlatSB_SetScrollPos;
TFlatSBSetScrollInfoProc FlatSBSetScrollInfo = ::FlatSB_SetScrollInfo;

// --- One bar ----------------------------------------------------------------------------

void TControlScrollBar::SetRange(int value) {
  if (value < 0) throw EInvalidOperation(Format("A scroll range cannot be negative (%d)", {value}));
  if (range_ == value) return;
  range_ = value;
  control_->UpdateScrollBars();
}

void TControlScrollBar::SetIncrement(int value) {
  // A step needs no bar update: it is read only when a line scroll moves the position.
  if (value <= 0) throw EInvalidOperation(Format("A scroll step must be positive (%d)", {value}));
  increment_ = value;
}

void TControlScrollBar::SetVisible(bool value) {
  if (visible_ == value) return;
  visible_ = value;
  control_->UpdateScrollBars();
}

int TControlScrollBar::PageSize() {
  const TRect client = control_->ClientRect();
  return bar_ == SB_HORZ ? client.Width() : client.Height();
}

// Without a window the page is not known yet: the position waits within
// the range until the window measures it.
int TControlScrollBar::MaxPosition() {
  if (!control_->HandleAllocated()) return range_;
  // With a range of 1000 and a client 300 high, the position goes up to 700.
  return std::max(range_ - PageSize(), 0);
}

bool TControlScrollBar::IsScrollBarVisible() { return visible_ && range_ > PageSize(); }

void TControlScrollBar::SetPosition(int value) {
  value = std::clamp(value, 0, MaxPosition());
  if (value == position_) return;
  // Children move opposite to the position: going from 0 to 50 gives delta -50, moving each child
  // up or left by 50.
  const int delta = position_ - value;
  position_ = value;
  if (bar_ == SB_HORZ) control_->ScrollChildren(delta, 0);
  else control_->ScrollChildren(0, delta);
  if (control_->HandleAllocated()) FlatSBSetScrollPos(control_->Handle(), bar_, position_, TRUE);
}

void TControlScrollBar::Update() {
  if (!control_->HandleAllocated()) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  if (IsScrollBarVisible()) {
    // The bar counts from 0, so a range of 1000 ends at 999; while the bar is not shown, max and
    // page stay 0.
    info.nMax = range_ - 1;
    info.nPage = UINT(PageSize());
  }
  // The window may have grown: what shows stays within the range.
  SetPosition(IsScrollBarVisible() ? position_ : 0);
  info.nPos = position_;
  FlatSBSetScrollInfo(control_->Handle(), bar_, &info, TRUE);
}

void TControlScrollBar::Scroll(int code, int thumb) {
  // A page of at least 1 keeps page up and down moving when the client area has no height or
  // width.
  const int page = std::max(PageSize(), 1);
  switch (code) {
    case SB_LINEUP: SetPosition(position_ - increment_); break;
    case SB_LINEDOWN: SetPosition(position_ + increment_); break;
    case SB_PAGEUP: SetPosition(position_ - page); break;
    case SB_PAGEDOWN: SetPosition(position_ + page); break;
    case SB_TOP: SetPosition(0); break;
    case SB_BOTTOM: SetPosition(MaxPosition()); break;
    case SB_THUMBTRACK:
      // Dragging moves the children only with Tracking on; otherwise they follow when the thumb is
      // let go.
      if (tracking_) SetPosition(thumb);
      break;
    case SB_THUMBPOSITION: SetPosition(thumb); break;
    default: break;
  }
}

void TControlScrollBar::Assign(const TPersistent* source) {
  auto* from = dynamic_cast<const TControlScrollBar*>(source);
  if (!from) return TPersistent::Assign(source);
  increment_ = from->increment_;
  tracking_ = from->tracking_;
  visible_ = from->visible_;
  range_ = from->range_;
  // The copied range is in place before SetPosition, so the copied position is clamped against it.
  control_->UpdateScrollBars();
  SetPosition(from->position_);
}

TPersistent* TControlScrollBar::GetOwner() const { return control_; }

// --- The window -------------------------------------------------------------------------

TScrollingWinControl::TScrollingWinControl(TComponent* owner)
    : TWinControl(owner),
      horz_(std::make_unique<TControlScrollBar>(this, SB_HORZ)),
      vert_(std::make_unique<TControlScrollBar>(this, SB_VERT)) {}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::ScrollChildren(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  // Alignment is held off while every child moves and allowed again once all have moved.
  DisableAlign();
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
  }
  EnableAlign();
  Invalidate();
}

// Setting one bar changes the window's client area and so the other's
// page: both are set again until neither moves.
void TScrollingWinControl::UpdateScrollBars() {
  // updating_ stops the calls that scroll children or resize the window from updating the bars
  // again; while loading, Loaded does it afterwards.
  if (updating_ || !HandleAllocated() || IsLoading()) return;
  updating_ = true;
  try {
    // Two passes settle the case where showing one bar narrows the client enough to need the
    // other.
    for (int pass = 0; pass < 2; ++pass) {
      horz_->Update();
      vert_->Update();
    }
  } catch (...) {
    // The flag is cleared before rethrowing, or no later update would run.
    updating_ = false;
    throw;
  }
  updating_ = false;
}

void TScrollingWinControl::CreateWnd() {
  TWinControl::CreateWnd();
  UpdateScrollBars();
}

void TScrollingWinControl::Resize() {
  TWinControl::Resize();
  UpdateScrollBars();
}

void TScrollingWinControl::Loaded() {
  TWinControl::Loaded();
  UpdateScrollBars();
}

void TScrollingWinControl::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TScrollingWinControl;
  static constexpr TMessageEntry<TScrollingWinControl> table[] = {
      {WM_HSCROLL, B::Instead, &C::WMHScroll},
      {WM_VSCROLL, B::Instead, &C::WMVScroll},
  };
  DispatchMessageTable<TWinControl>(this, table, m);
}

void TScrollingWinControl::WMHScroll(TMessage& m) { ScrollBarMessage(m, *horz_); }
void TScrollingWinControl::WMVScroll(TMessage& m) { ScrollBarMessage(m, *vert_); }

// The window's own bars (no bar window in LParam); a scroll bar child's
// notification goes to the child as before.
void TScrollingWinControl::ScrollBarMessage(TMessage& m, TControlScrollBar& scrolled) {
  if (m.LParamWindow()) return TWinControl::Dispatch(m);
  TControlScrollBar* bar = &scrolled;
  int thumb = m.ThumbPosition();
  if (m.ScrollCode() == SB_THUMBTRACK || m.ScrollCode() == SB_THUMBPOSITION) {
    // The 16 bits of the message fall short of a long range.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    // nTrackPos carries the full 32-bit thumb position; if the call fails the message's value
    // stays.
    if (GetScrollInfo(Handle(), bar->Kind(), &info)) thumb = info.nTrackPos;
  }
  bar->Scroll(m.ScrollCode(), thumb);
  // Result 0 marks the message as handled.
  m.Result = 0;
}

// --- Scroll box -------------------------------------------------------------------------

TScrollBox::TScrollBox(TComponent* owner) : TScrollingWinControl(owner) {
  // A new box can hold child controls, starts 185 by 41 pixels and is out of the tab order.
  SetControlStyle(ControlStyle() | csAcceptsControls);
  SetBounds(0, 0, 185, 41);
  SetTabStop(false);
}

void TScrollBox::SetBorderStyle(TBorderStyle value) {
  if (value != bsNone && value != bsSingle)
    throw EInvalidOperation("A scroll box has a single border or none");
  if (borderStyle_ == value) return;
  borderStyle_ = value;
  // The border is a window style chosen in CreateParams, so an existing window is remade to show
  // it.
  if (HandleAllocated()) RecreateWnd();
}

void TScrollBox::CreateParams(TCreateParams& p) {
  TScrollingWinControl::CreateParams(p);
  if (borderStyle_ == bsSingle) {
    // With Ctl3D the border is the sunken client edge, otherwise a plain line.
    if (Ctl3D()) p.ExStyle |= WS_EX_CLIENTEDGE;
    else p.Style |= WS_BORDER;
  }
}

// --- Stream descriptors -----------------------------------------------------------------

TClass TControlScrollBarClass() {
  using S = TControlScrollBar;
  // Built once, on the first call; the bars have no factory, being made by their control and
  // reached through HorzScrollBar and VertScrollBar.
  static const TClassInfo info("TControlScrollBar", TPersistentClass(),
                               {IntegerProp<S>("Increment", &S::Increment, &S::SetIncrement, 8),
                                IntegerProp<S>("Range", &S::Range, &S::SetRange, 0),
                                IntegerProp<S>("Position", &S::Position, &S::SetPosition, 0),
                                BooleanProp<S>("Tracking", &S::Tracking, &S::SetTracking, false),
                                BooleanProp<S>("Visible", &S::Visible, &S::SetVisible, true)});
  return &info;
}

TClass TScrollingWinControlClass() {
  using C = TScrollingWinControl;
  static const TClassInfo info(
      "TScrollingWinControl", TWinControlClass(),
      {ObjectProp<C>("HorzScrollBar", &C::HorzScrollBar), ObjectProp<C>("VertScrollBar", &C::VertScrollBar)},
      [](TComponent* owner) -> TComponent* { return new TScrollingWinControl(owner); });
  return &info;
}

TClass TScrollBoxClass() {
  using C = TScrollBox;
  static const TClassInfo info(
      "TScrollBox", TScrollingWinControlClass(),
      {EnumProp<C>("BorderStyle", &C::BorderStyle, &C::SetBorderStyle, bsSingle, {"bsNone", "bsSingle"})},
      [](TComponent* owner) -> TComponent* { return new TScrollBox(owner); });
  return &info;
}
