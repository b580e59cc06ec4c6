/*
 * Holds the base behaviour of every control, together with the state controls share. That shared
 * state is the mouse settings object, the host pointer, and the controls that hold mouse hover and
 * capture in controls_shared, plus helpers that turn Windows key and button state into
 * TShiftState. A message sent with Perform goes to windowProc_ (WndProc by default) and then to
 * Dispatch, which turns mouse messages into click and mouse events and CM_ notifications into
 * repaints or copies from the parent. A bounds change runs SetBounds, then ChangeBounds, then
 * CheckNewSize (CanResize, then the size constraints), and then asks the parent to realign. The
 * setters for colour, font, hint and reading direction cut the link to the parent, and the
 * parent-change notifications copy the parent's value and restore the link.
 */
#include "platform/ui/Controls.h"

#include "platform/Assert.h"
#include "platform/MainThreadQueue.h"
#include "platform/ui/Actions.h"
#include "platform/ui/ControlsShared.h"
#include "platform/ui/Forms.h"

// --- Mouse settings ------------------------------------------------------------

namespace {
// The one process-wide settings object, exposed only through the constant Mouse pointer.
TMouse mouseSettings;
}  // namespace

TMouse* const Mouse = &mouseSettings;

int TMouse::WheelScrollLines() const {
  // If the system query fails, 3 lines per wheel notch is used.
  UINT lines = 3;
  if (!SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) lines = 3;
  return int(lines);
}

// --- Host, shift states ----------------------------------------------------------

void SetControlsHost(TControlsHost* h) { controls_shared::host = h; }
// A null host makes HandleControlException fall back to its own message box.
TControlsHost* ControlsHost() { return controls_shared::host; }

// Must be called from inside a catch handler, since it rethrows the current exception to sort it
// by type. A host, if set, takes every exception. Without one, EAbort is dropped silently and a
// std::exception is shown in a message box; any other type leaves this function again.
void HandleControlException(TObject* sender) {
  if (controls_shared::host) return controls_shared::host->HandleException(sender);
  try {
    throw;
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    MessageBoxA(nullptr, e.what(), "Error", MB_OK | MB_ICONSTOP);
  }
}

// A key counts as pressed when GetKeyState returns a negative value, meaning its high bit is set.
TShiftState KeyboardShiftState() {
  TShiftState s = 0;
  if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  return s;
}

// Alt is taken from bit 29 of the key message's data, which the system sets while Alt is down.
// Shift and Ctrl come from the current key state.
TShiftState KeyDataToShiftState(LPARAM keyData) {
  TShiftState s = 0;
  if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
  if (keyData & 0x20000000) s |= ssAlt;
  return s;
}

// The mouse message carries Shift, Ctrl and the button states, but not Alt, so Alt is read from
// the current key state.
TShiftState MouseKeysToShiftState(WPARAM keys) {
  TShiftState s = 0;
  if (keys & MK_SHIFT) s |= ssShift;
  if (keys & MK_CONTROL) s |= ssCtrl;
  if (keys & MK_LBUTTON) s |= ssLeft;
  if (keys & MK_RBUTTON) s |= ssRight;
  if (keys & MK_MBUTTON) s |= ssMiddle;
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  return s;
}

// Finds the first single '&' that has a character after it and compares that character with ch,
// ignoring case. A "&&" pair is a literal ampersand and is skipped, so for "Fish && &Chips" the
// character 'c' matches. A trailing '&' is never considered, and the first accelerator decides the
// result.
bool IsAccel(char ch, const String& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return AnsiUpperCase(std::string_view(&ch, 1)) == AnsiUpperCase(std::string_view(&caption[i + 1], 1));
  }
  return false;
}

// Climbs to the topmost parent; the result is null when control is null or when the top of the
// chain is not a form.
TCustomForm* GetParentForm(TControl* control) {
  while (control && control->Parent()) control = control->Parent();
  return dynamic_cast<TCustomForm*>(control);
}

// Sets the mouse control, telling the old one it was left and the new one
// it was entered. Each then tells its parents, naming itself in LParam.
void controls_shared::SetMouseControl(TControl* control) {
  // Setting the same control again sends nothing; the old control hears of the leave before the
  // new one hears of the enter.
  if (mouseControl == control) return;
  TControl* old = mouseControl;
  mouseControl = control;
  if (old) old->Perform(CM_MOUSELEAVE);
  if (control) control->Perform(CM_MOUSEENTER);
}

// --- TControl ------------------------------------------------------------------------

TControl::TControl(TComponent* owner)
    : TComponent(owner), font_(std::make_unique<TFont>()), constraints_(std::make_unique<TSizeConstraints>(this)) {
  // Perform always goes through windowProc_, so whatever replaces it sees every message before
  // WndProc does.
  windowProc_ = [this](TMessage& m) { WndProc(m); };
  // Any change to the font cuts the link to the parent's font through FontChanged.
  font_->OnChange = [this](TObject*) { FontChanged(); };
}

// Clears the shared hover and capture pointers and detaches from the parent, so no shared state
// keeps pointing at the freed control. The action link is dropped first.
TControl::~TControl() {
  actionLink_.reset();
  if (controls_shared::host) controls_shared::host->ControlDestroyed(this);
  if (controls_shared::mouseControl == this) controls_shared::mouseControl = nullptr;
  if (controls_shared::captureControl == this) controls_shared::captureControl = nullptr;
  if (parent_) parent_->RemoveControl(this);
}

void TControl::FontChanged() {
  // An explicit font change means the control no longer follows its parent's font.
  parentFont_ = false;
  Perform(CM_FONTCHANGED);
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Controls belong to the main thread: a worker hands it a call (Queue,
  // Synchronize) or posts to the window.
  QE_ASSERT(IsMainThread());
  // Result starts at 0, which is what the caller gets if no handler sets it.
  TMessage m{msg, wParam, lParam, 0};
  // A copy: the handler may replace WindowProc while it runs.
  TWndMethod proc = windowProc_;
  proc(m);
  return m.Result;
}

// A control cannot be its own parent. It is removed from its old parent before being inserted into
// the new one; this method never writes parent_ itself.
void TControl::SetParent(TWinControl* parent) {
  if (parent_ == parent) return;
  if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (parent_) parent_->RemoveControl(this);
  if (parent) parent->InsertControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // ChangeBounds first, so the anchor rules record the bounds after CanResize and the constraints
  // have had their say.
  ChangeBounds(left, top, width, height);
  UpdateAnchorRules();
}

bool TControl::CanResize(int&, int&) { return true; }

void TControl::CheckNewSize(int& width, int& height) {
  // CanResize is asked only when the size actually changes; a veto keeps the old size. The
  // constraints then apply either way, so with a minimum width of 50 a request of 30 becomes 50.
  if ((width != width_ || height != height_) && !CanResize(width, height)) {
    width = width_;
    height = height_;
  }
  constraints_->Apply(width, height);
}

void TControl::ChangeBounds(int left, int top, int width, int height) {
  CheckNewSize(width, height);
  // Nothing happens, not even a realign, when the checked bounds equal the current ones.
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  // Sizes are clamped at 0, and resized compares the clamped values, so asking for width -5 when
  // the width is already 0 moves the control but does not count as a resize.
  const bool resized = std::max(width, 0) != width_ || std::max(height, 0) != height_;
  // Invalidates the parent before the move, so the old area is repainted too; the new area is
  // invalidated after the move.
  if (parent_ && visible_) parent_->Invalidate();
  left_ = left;
  top_ = top;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  if (parent_ && visible_) Invalidate();
  RequestAlign();
  // A window lays its children out when the system has sized it; without
  // one, the children follow the new size here.
  if (resized && IsWindowed() && !static_cast<TWinControl*>(this)->HandleAllocated())
    static_cast<TWinControl*>(this)->Realign();
  // OnResize runs on every bounds change that gets this far, including a pure move.
  Resize();
}

// --- Size constraints and scaling ------------------------------------------------------

void TSizeConstraints::Change(int& field, int value) {
  // Throws on a negative limit. Setting a limit to its current value changes nothing; any other
  // value makes the control apply the limits to its current size again.
  if (value < 0) throw EInvalidOperation(Format("A size limit cannot be negative (%d)", {value}));
  if (field == value) return;
  field = value;
  control_->ConstraintsChanged();
}

void TSizeConstraints::Assign(const TPersistent* source) {
  auto* from = dynamic_cast<const TSizeConstraints*>(source);
  // A source of another type is left to the base Assign.
  if (!from) return TPersistent::Assign(source);
  minWidth_ = from->minWidth_;
  minHeight_ = from->minHeight_;
  maxWidth_ = from->maxWidth_;
  maxHeight_ = from->maxHeight_;
  // All four limits are copied before the single notification, so the control sees them together.
  control_->ConstraintsChanged();
}

void TSizeConstraints::Apply(int& width, int& height) const {
  // Minimums apply first and maximums last, so when the two conflict the maximum wins: with a
  // minimum of 100, a maximum of 80 and a width of 120, the result is 80. A maximum of 0 means no
  // upper limit.
  width = std::max(width, minWidth_);
  height = std::max(height, minHeight_);
  if (maxWidth_ > 0) width = std::min(width, maxWidth_);
  if (maxHeight_ > 0) height = std::min(height, maxHeight_);
}

TPersistent* TSizeConstraints::GetOwner() const { return control_; }

// Sets the current bounds again, so that CheckNewSize applies the new limits.
void TControl::ConstraintsChanged() { SetBounds(left_, top_, width_, height_); }

void TControl::ChangeScale(int m, int d) {
  // An equal ratio changes nothing, and a zero divisor would leave MulDiv with nothing to divide
  // by.
  if (m == d || d == 0) return;
  auto scaled = [m, d](int v) { return MulDiv(v, m, d); };
  TSizeConstraints& c = *constraints_;
  // A limit of 0 stays 0 after scaling, so an unlimited maximum stays unlimited.
  c.minWidth_ = scaled(c.minWidth_);
  c.minHeight_ = scaled(c.minHeight_);
  c.maxWidth_ = scaled(c.maxWidth_);
  c.maxHeight_ = scaled(c.maxHeight_);
  // The right and bottom edges are scaled and the width and height taken as differences, so the
  // edges of neighbouring controls stay together. At 3/2, a control at left 1 with width 1 gets
  // left 2 and right 3, so width 1, where scaling the width alone would give 2.
  const int left = scaled(left_), top = scaled(top_);
  SetBounds(left, top, scaled(left_ + width_) - left, scaled(top_ + height_) - top);
  // Only a control with its own font scales it; a control that follows its parent's font gets the
  // scaled font from the parent.
  if (!parentFont_) font_->SetHeight(scaled(font_->Height()));
  fontScalingFlag_ = false;
}

void TControl::ReadState(TReader& reader) {
  // Set while the control's properties are read from a stream; ChangeScale clears it again.
  fontScalingFlag_ = true;
  TComponent::ReadState(reader);
}

void TControl::UpdateAnchorRules() { SetAnchorRules(BoundsRect()); }

// Records the bounds together with the parent's client size at that moment; without a parent, the
// base size is left unchanged.
void TControl::SetAnchorRules(const TRect& bounds) {
  anchorBounds_ = bounds;
  if (parent_) {
    TRect r = parent_->ClientRect();
    anchorBase_ = {r.Width(), r.Height()};
  }
}

TRect TControl::ClientRect() { return TRect(0, 0, width_, height_); }

// Adds the difference between the outer size and the client size. For the base ClientRect that
// difference is zero. With a width of 100, a client width of 96 and a request for 200, the width
// becomes 204.
void TControl::SetClientSize(int width, int height) {
  TRect client = ClientRect();
  SetBounds(left_, top_, width_ + width - client.Width(), height_ + height - client.Height());
}

TPoint TControl::ClientOrigin() {
  // Client origins are summed up the parent chain, so a control without a parent has no origin to
  // give.
  if (!parent_) throw EInvalidOperation(Format("Control '%s' has no parent window", {Name()}));
  TPoint o = parent_->ClientOrigin();
  return {o.X + left_, o.Y + top_};
}

void TControl::SetAlign(TAlign align) {
  if (align_ == align) return;
  align_ = align;
  RequestAlign();
}

void TControl::SetAnchors(TAnchors anchors) {
  // Has no equality check, so setting the same anchors still records the current bounds as the new
  // anchor base.
  anchors_ = anchors;
  UpdateAnchorRules();
}

void TControl::RequestAlign() {
  if (parent_) parent_->Realign();
}

void TControl::SetVisible(bool visible) {
  if (visible_ == visible) return;
  // When hiding, the parent is invalidated while the control is still marked visible; when
  // showing, Invalidate runs after the flag is set. Invalidate returns early for a hidden control,
  // so this order matters.
  if (!visible && parent_) parent_->Invalidate();
  visible_ = visible;
  Perform(CM_VISIBLECHANGED, visible);
  if (visible) Invalidate();
  RequestAlign();
}

void TControl::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Perform(CM_ENABLEDCHANGED);
}

void TControl::SetText(const String& text) {
  // Nothing is written and no CM_TEXTCHANGED is sent when the text is unchanged.
  if (ReadText() == text) return;
  WriteText(text);
  Perform(CM_TEXTCHANGED);
}

void TControl::SetColor(TColor color) {
  if (color_ == color) return;
  color_ = color;
  // An explicit colour cuts the link to the parent's colour.
  parentColor_ = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool value) {
  if (parentColor_ == value) return;
  parentColor_ = value;
  // Only switching the link on, while there is a parent, copies the parent's colour; switching it
  // off keeps the current colour.
  if (parent_ && value) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetParentFont(bool value) {
  if (parentFont_ == value) return;
  parentFont_ = value;
  if (parent_ && value) Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetShowHint(bool value) {
  showHint_ = value;
  // An explicit setting cuts the link to the parent's hint flag.
  parentShowHint_ = false;
}

void TControl::SetParentShowHint(bool value) {
  parentShowHint_ = value;
  // Switching the link on copies the parent's value at once.
  if (value && parent_) showHint_ = parent_->ShowHint();
}

void TControl::SetCursor(TCursor cursor) {
  if (cursor_ == cursor) return;
  cursor_ = cursor;
  Perform(CM_CURSORCHANGED);
}

bool TControl::MouseCapture() {
  // A windowed control owns the system capture itself. A non-windowed control records itself in
  // captureControl while its parent's window holds the system capture.
  if (IsWindowed()) {
    HWND h = static_cast<TWinControl*>(this)->handle_;
    return h && GetCapture() == h;
  }
  return controls_shared::captureControl == this;
}

void TControl::SetMouseCapture(bool value) {
  if (MouseCapture() == value) return;
  // Releasing clears the shared pointer and the system capture in both cases.
  if (!value) {
    controls_shared::captureControl = nullptr;
    ReleaseCapture();
    return;
  }
  if (IsWindowed()) {
    controls_shared::captureControl = nullptr;
    SetCapture(static_cast<TWinControl*>(this)->Handle());
  } else if (parent_ && parent_->HandleAllocated()) {
    controls_shared::captureControl = this;
    SetCapture(parent_->Handle());
  }
}

void TControl::Invalidate() {
  // The bounds are in the parent's client coordinates, so the parent's window is invalidated. The
  // last argument is true unless csOpaque is in the control style.
  if (!parent_ || !parent_->HandleAllocated() || !visible_) return;
  RECT r = BoundsRect();
  InvalidateShownWindow(parent_->Handle(), &r, !(controlStyle_ & csOpaque));
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::Update() {
  if (parent_) parent_->Update();
}

void TControl::BringToFront() {
  if (!parent_) return;
  // The order of the parent's controls_ list is the painting order; the last entry is on top.
  // std::find expects this control to be in the list, as it is for any control that has a parent.
  auto& list = parent_->controls_;
  list.erase(std::find(list.begin(), list.end(), this));
  list.push_back(this);
  // A windowed control with a window also has its system window moved to the top.
  if (IsWindowed() && static_cast<TWinControl*>(this)->HandleAllocated())
    SetWindowPos(static_cast<TWinControl*>(this)->handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Invalidate();
}

void TControl::SendToBack() {
  if (!parent_) return;
  // Moves the control to the front of the list, painted first and so underneath the others.
  auto& list = parent_->controls_;
  list.erase(std::find(list.begin(), list.end(), this));
  list.insert(list.begin(), this);
  if (IsWindowed() && static_cast<TWinControl*>(this)->HandleAllocated())
    SetWindowPos(static_cast<TWinControl*>(this)->handle_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Invalidate();
}

void TControl::Click() {
  // An OnClick handler takes priority; the action runs only when there is none.
  if (OnClick)
    OnClick(this);
  else if (actionLink_)
    actionLink_->Execute();
}

// --- TControl: action ------------------------------------------------------------------

TBasicAction* TControl::Action() const { return actionLink_ ? actionLink_->Action() : nullptr; }

void TControl::SetAction(TBasicAction* action) {
  TBasicAction* old = Action();
  // Returns early only when there is nothing to change. Passing null while a link without an
  // action remains still gets that link dropped.
  if (old == action && (action || !actionLink_)) return;
  if (old) old->RemoveFreeNotification(this);
  actionLink_.reset();
  if (!action) return;
  // The link is created through GetActionLinkClass, so a descendant can supply its own link type.
  actionLink_ = GetActionLinkClass()(this);
  actionLink_->SetAction(action);
  actionLink_->OnChange = [this](TObject* sender) { ActionChange(sender, false); };
  action->FreeNotification(this);
  // While the action is still loading, ActionChange keeps values the control already has.
  ActionChange(action, action->IsLoading());
}

TControlActionLinkClass TControl::GetActionLinkClass() { return &NewActionLink<TControlActionLink>; }

void TControl::ActionChange(TObject* sender, bool checkDefaults) {
  // Only a TCustomAction carries the caption, state and hint copied here; other senders are
  // ignored.
  auto* action = dynamic_cast<TCustomAction*>(sender);
  if (!action) return;
  // With checkDefaults, a value is copied only where the control still has a default. The caption
  // is copied if it is empty or equals the name, the hint if it is empty. Enabled and Visible are
  // copied only while true, so the action can turn them off but not back on.
  if (!checkDefaults || Caption().empty() || Caption() == Name()) SetCaption(action->Caption());
  if (!checkDefaults || Enabled()) SetEnabled(action->Enabled());
  if (!checkDefaults || hint_.empty()) SetHint(action->Hint());
  if (!checkDefaults || Visible()) SetVisible(action->Visible());
}

void TControl::UpdateAction() {
  if (actionLink_) actionLink_->Update();
}

// A freed action has detached the link already; an action leaving its
// owner is still whole.
void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // The action is dropped when the link has lost its action, or when the removed component is the
  // action itself.
  if (operation == opRemove && actionLink_ && (!actionLink_->Action() || component == actionLink_->Action()))
    SetAction(nullptr);
  // The popup menu reference is cleared once that component is removed, because the control is
  // registered for its free notification.
  if (operation == opRemove && component == popupMenu_) popupMenu_ = nullptr;
}

// Holds a plain TComponent; this returns null when it is not a TPopupMenu.
TPopupMenu* TControl::PopupMenu() const { return dynamic_cast<TPopupMenu*>(popupMenu_); }

void TControl::SetPopupMenu(TPopupMenu* value) { SetPopupMenuComponent(value); }

void TControl::SetPopupMenuComponent(TComponent* value) {
  // The free notification is moved from the old component to the new one, so only the current one
  // can clear the reference on removal.
  if (value == popupMenu_) return;
  if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
  popupMenu_ = value;
  if (popupMenu_) popupMenu_->FreeNotification(this);
}

// --- TControl: direction ---------------------------------------------------------------

void TControl::SetBiDiMode(TBiDiMode value) {
  // The link is cut even when the value is unchanged, because this line runs before the equality
  // check.
  parentBiDiMode_ = false;
  if (biDiMode_ == value) return;
  biDiMode_ = value;
  Perform(CM_BIDIMODECHANGED);
}

void TControl::SetParentBiDiMode(bool value) {
  if (parentBiDiMode_ == value) return;
  parentBiDiMode_ = value;
  // Only switching the link on, while there is a parent, copies the parent's mode.
  if (parent_ && value) Perform(CM_PARENTBIDIMODECHANGED);
}

UINT TControl::DrawTextBiDiModeFlags(UINT flags) const {
  // Right-to-left alignment mirrors the horizontal alignment. DT_RIGHT is removed, so the text
  // aligns left. Flags that are neither right nor centred gain DT_RIGHT, so DT_LEFT becomes
  // DT_RIGHT, while centred text stays centred.
  if (UseRightToLeftAlignment()) {
    if (flags & DT_RIGHT)
      flags &= ~UINT(DT_RIGHT);
    else if (!(flags & DT_CENTER))
      flags |= DT_RIGHT;
  }
  if (UseRightToLeftReading()) flags |= DT_RTLREADING;
  return flags;
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::ReportClick() {
  Click();
  // CM_CLICKED carries 0 for a single click and 1 for a double click, sent after the event runs.
  Perform(CM_CLICKED, 0, 0);
}

void TControl::ReportDblClick() {
  DblClick();
  Perform(CM_CLICKED, 1, 0);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::DoContextPopup(TPoint mousePos, bool& handled) {
  if (OnContextPopup) OnContextPopup(this, mousePos, handled);
}

// The direction's own event runs only while the general one left the turn
// alone.
bool TControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
  // A zero delta runs no direction event; a negative one picks the down event.
  if (handled || wheelDelta == 0) return handled;
  const TMouseWheelUpDownEvent& direction = wheelDelta < 0 ? OnMouseWheelDown : OnMouseWheelUp;
  if (direction) direction(this, shift, mousePos, handled);
  return handled;
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

void TControl::WndProc(TMessage& m) {
  // Mouse messages update the hover control and tell the host for hints before Dispatch. Only a
  // move changes the hover control.
  if (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST) {
    if (m.Msg == WM_MOUSEMOVE) controls_shared::SetMouseControl(this);
    if (controls_shared::host) controls_shared::host->HintMouseMessage(this, m.Msg == WM_MOUSEMOVE);
  }
  Dispatch(m);
}

// A system control handles the button itself first (a push button presses
// and captures), then the events follow.
void TControl::HandleMouseButton(TMessage& m, TMouseButton button, bool down, bool dbl) {
  DefaultHandler(m);
  // A double-click message adds ssDouble to the shift state passed to MouseDown.
  TShiftState shift = MouseKeysToShiftState(m.MouseKeys()) | (dbl ? ssDouble : 0);
  const TPoint at = m.Point();
  const int x = at.X, y = at.Y;
  if (down) {
    if (button == mbLeft) {
      // An automatic drag takes the press: the drag's own window follows
      // the pointer from here.
      if (dragMode_ == dmAutomatic && !dbl && BeginAutoDrag()) return;
      // Capture, the click state and double clicks apply only to the left button. Right and middle
      // presses go straight to MouseDown.
      if (controlStyle_ & csCaptureMouse) SetMouseCapture(true);
      if (controlStyle_ & csClickEvents) controlState_ |= csClicked;
      controlState_ |= csLButtonDown;
      // A double click arrives in place of the second press. It sets csClicked like any press, so
      // the release that follows also reports a click.
      if (dbl && (controlStyle_ & csDoubleClicks)) ReportDblClick();
    }
    MouseDown(button, shift, x, y);
    return;
  }
  if (button == mbLeft) {
    controlState_ &= ~csLButtonDown;
    if (controlStyle_ & csCaptureMouse) SetMouseCapture(false);
    if (controlState_ & csClicked) {
      controlState_ &= ~csClicked;
      // A click is reported only if a press marked csClicked and the release lies inside the
      // client rectangle.
      if (ClientRect().Contains({x, y})) ReportClick();
    }
  }
  MouseUp(button, shift, x, y);
}

void TControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_LBUTTONDOWN: return HandleMouseButton(m, mbLeft, true, false);
    case WM_LBUTTONDBLCLK: return HandleMouseButton(m, mbLeft, true, true);
    case WM_LBUTTONUP: return HandleMouseButton(m, mbLeft, false, false);
    case WM_RBUTTONDOWN: return HandleMouseButton(m, mbRight, true, false);
    case WM_RBUTTONDBLCLK: return HandleMouseButton(m, mbRight, true, true);
    case WM_RBUTTONUP: return HandleMouseButton(m, mbRight, false, false);
    case WM_MBUTTONDOWN: return HandleMouseButton(m, mbMiddle, true, false);
    case WM_MBUTTONDBLCLK: return HandleMouseButton(m, mbMiddle, true, true);
    case WM_MBUTTONUP: return HandleMouseButton(m, mbMiddle, false, false);
    case WM_MOUSEMOVE:
      DefaultHandler(m);
      MouseMove(MouseKeysToShiftState(m.MouseKeys()), m.Point().X, m.Point().Y);
      return;
    // Enter and leave go through PassMouseEnterLeave, so each parent hears which control was
    // entered or left.
    case CM_MOUSEENTER: return PassMouseEnterLeave(m, &TControl::NotifyMouseEnter);
    case CM_MOUSELEAVE: return PassMouseEnterLeave(m, &TControl::NotifyMouseLeave);
    // A control always answers that the point is in its client area.
    case CM_HITTEST: m.Result = HTCLIENT; return;
    case WM_CONTEXTMENU:
      m.Result = TakeContextPopup(m.Point(), TControl::ClientRect());
      return;
    case CM_ENABLEDCHANGED: return EnabledChanged();
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_VISIBLECHANGED:
      Invalidate();
      return;
    case CM_PARENTCOLORCHANGED:
      // Restoring the link right after SetColor keeps it set, because SetColor clears
      // parentColor_.
      if (parentColor_ && parent_) {
        // Through SetColor so that CM_COLORCHANGED is sent, then keep the link.
        SetColor(parent_->Color());
        parentColor_ = true;
      }
      return;
    case CM_PARENTFONTCHANGED:
      if (parentFont_ && parent_) {
        // parentFont_ is set again after the copy because FontChanged clears it, should the copy
        // fire the font's OnChange.
        font_->Assign(parent_->Font());
        parentFont_ = true;
      }
      return;
    case CM_PARENTSHOWHINTCHANGED:
      if (parentShowHint_ && parent_) showHint_ = parent_->ShowHint();
      return;
    case CM_BIDIMODECHANGED: Invalidate(); return;
    case CM_PARENTBIDIMODECHANGED:
      if (parentBiDiMode_ && parent_) {
        // SetBiDiMode clears the link, so it is restored after the copy.
        SetBiDiMode(parent_->BiDiMode());
        parentBiDiMode_ = true;
      }
      return;
    default: DefaultHandler(m);
  }
}

// Does nothing at this level, so any message not listed in Dispatch is dropped.
void TControl::DefaultHandler(TMessage& m) {}

// LParam 0: this control itself; otherwise a child passing it on. The
// parents hear of it before the control's own notification runs.
void TControl::PassMouseEnterLeave(TMessage& m, void (TControl::*notify)(TControl*)) {
  // A child passes itself up, so for a button on a panel on a form, the panel and the form each
  // receive the message naming the button.
  TControl* control = m.LParam ? m.LParamAs<TControl>() : this;
  if (parent_) parent_->Perform(m.Msg, 0, LPARAM(control));
  (this->*notify)(control);
}

void TControl::NotifyMouseEnter(TControl* control) {
  // Only the control that was entered runs OnMouseEnter; parents hear of the message naming a
  // child, but their own event does not fire.
  if (control == this && OnMouseEnter) OnMouseEnter(this);
}

void TControl::NotifyMouseLeave(TControl* control) {
  if (control == this && OnMouseLeave) OnMouseLeave(this);
}

// At this level a change of enabled state only causes a repaint.
void TControl::EnabledChanged() { Invalidate(); }
