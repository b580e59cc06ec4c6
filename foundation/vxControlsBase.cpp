// TvxControl: construction, the window procedure and its message handlers,
// focus on click, the mouse capture object, popup menus, invalidation and
// painting. The built-in scroll bars are in vxControlsScrollBars.cpp, the
// drag and drop in vxControlsDragDrop.cpp.
#include "foundation/vxControlsBase.h"

#include <algorithm>
#include <memory>

#include "foundation/vdCore.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"

void vxDesignerModified(TControl* control) {
  if (auto* vxControl = dynamic_cast<TvxControl*>(control)) vxControl->NotifyDesignerOfChange();
}

// --- Construction -------------------------------------------------------------------

TvxControl::TvxControl(TComponent* owner) : TCustomControl(owner) {
  // The library's drawing canvas wraps the platform canvas of this control, so both draw on the
  // same device context.
  canvas_ = std::make_unique<TvxCanvas>(Canvas());
  // HandleMouseMove saves this value before its SetCursor call and restores it afterwards.
  defaultCursor_ = Cursor();
  lookAndFeel_ = std::make_unique<TvxLookAndFeel>(this);
  // Look-and-feel changes go through LookAndFeelChangedCallback, which drops them while the
  // application or this control is being destroyed.
  lookAndFeel_->OnChanged = [this](TvxLookAndFeel* sender, TvxLookAndFeelValues changed) {
    LookAndFeelChangedCallback(sender, changed);
  };
  CreateScrollBars();
  SetTabStop(AcceptsFocus());
  SetControlStyle(ControlStyle() | csParentBackground);
  // Listener registration with the resource string repository; the destructor removes it before
  // any other teardown.
  vdResStringRepositoryInstance().AddListener(this);
}

TvxControl::~TvxControl() {
  // The destroying state is set before anything is torn down, so the checks in the steps that
  // follow (for example in LookAndFeelChangedCallback) can see it.
  IncludeState(csDestroying);
  vdResStringRepositoryInstance().RemoveListener(this);
  // A platform drag the control is the source of ends here, cancelled, with
  // its end event.
  EndDrag(false);
  DestroyScrollBars();
  dragAndDropObject_.reset();
  // Object links are reset before the owned components go, so `TvxObjectLinkScope` checks taken on
  // this control no longer report it alive.
  vxResetObjectLinks(this);
  DestroyComponents();
  lookAndFeel_.reset();
  canvas_.reset();
}

void TvxControl::LookAndFeelChangedCallback(TvxLookAndFeel* sender, TvxLookAndFeelValues changedValues) {
  if ((Application && Application->IsDestroying()) || IsDestroying()) return;
  HandleLookAndFeelChange(sender, changedValues);
}

void TvxControl::SetLookAndFeel(TvxLookAndFeel* value) { ActiveLookAndFeel()->Assign(value); }

TvxLookAndFeelPainterClass TvxControl::CurrentPainter() { return ActiveLookAndFeel()->ActivePainter(); }

// --- Window -----------------------------------------------------------------------------

void TvxControl::CreateParams(TCreateParams& params) { AdjustWindowParams(params); }

// Child windows are clipped out of this control's painting, so its own drawing never paints over
// them.
void TvxControl::AdjustWindowParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style |= WS_CLIPCHILDREN;
}

void TvxControl::CreateWnd() { BuildWindow(); }

// The drag-image style has to be set before the window exists. The scroll bars are rebuilt and
// attached only after `TCustomControl::CreateWnd` has made the handle.
void TvxControl::BuildWindow() {
  // Platform drag images show over a control that shows its own.
  if (ShowsDragImage()) SetControlStyle(ControlStyle() | csDisplayDragImage);
  TCustomControl::CreateWnd();
  RebuildScrollBars();
  AttachScrollBarsToWindow();
}

void TvxControl::DestroyWnd() { ReleaseWindow(); }

void TvxControl::ReleaseWindow() {
  TCustomControl::DestroyWnd();
  // Clearing `csClicked` after the window goes stops a press that began on the old window from
  // counting as a click on the new one.
  SetControlState(ControlState() & ~csClicked);
}

void TvxControl::Notification(TComponent* component, TOperation operation) {
  HandleComponentRemoval(component, operation);
}

void TvxControl::HandleComponentRemoval(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
}

// --- Window procedure --------------------------------------------------------------------

// Descendants take messages in Dispatch: the platform's bookkeeping, then
// the message tables.
void TvxControl::ProcessWindowMessage(TMessage& message) {
  // The scope keeps a link to the control for the length of the base window procedure.
  TvxObjectLinkScope self(this);
  TCustomControl::WndProc(message);
}

TPopupMenu* TvxControl::PlatformPopupMenu() const { return TControl::PopupMenu(); }

// For `Instead` entries the handler replaces the base call and calls `TCustomControl::Dispatch`
// itself where it needs it, as `WMPaint` and the focus handlers do. `Before` and `After` entries
// run the handler before or after the base.
void TvxControl::Dispatch(TMessage& message) {
  using B = TBaseCall;
  using C = TvxControl;
  static constexpr TMessageEntry<TvxControl> table[] = {
      {WM_PAINT, B::Instead, &C::WMPaint},
      {WM_ERASEBKGND, B::Instead, &C::HandleEraseBackground},
      {WM_SETFOCUS, B::Instead, &C::WMSetFocus},
      {WM_KILLFOCUS, B::Instead, &C::WMKillFocus},
      {WM_LBUTTONDOWN, B::Instead, &C::WMLButtonDown},
      {WM_RBUTTONDOWN, B::Instead, &C::WMRButtonDown},
      {WM_MBUTTONDOWN, B::Instead, &C::WMMButtonDown},
      {WM_CANCELMODE, B::Before, &C::WMCancelMode},
      {WM_NCCALCSIZE, B::Before, &C::WMNCCalcSize},
      {WM_GETDLGCODE, B::Instead, &C::WMGetDlgCode},
      {DXM_RECALCSCROLLBARS, B::Instead, &C::DXMRecalcScrollBars},
      {CM_VISIBLECHANGED, B::Before, &C::CMVisibleChanged},
      {CM_COLORCHANGED, B::After, &C::CMColorChanged},
      {CM_FONTCHANGED, B::Before, &C::CMFontChanged},
      {CM_CURSORCHANGED, B::After, &C::CMCursorChanged},
      {CM_TEXTCHANGED, B::Before, &C::CMTextChanged},
      {CM_DESIGNHITTEST, B::Before, &C::CMDesignHitTest},
      {CM_INVALIDATE, B::Instead, &C::CMInvalidate},
      {CN_KEYDOWN, B::Instead, &C::HandleKeyDown},
      {CN_SYSKEYDOWN, B::Instead, &C::CNSysKeyDown},
  };
  DispatchMessageTable<TCustomControl>(this, table, message);
}

void TvxControl::WMPaint(TMessage& message) {
  TvxObjectLinkScope self(this);
  // On Windows 7 and later, when the paint message carries no DC (`WParam` 0) and the control is
  // not double-buffered, painting goes through an off-screen bitmap. Otherwise the base paints
  // directly.
  if (vdOSWin7() && message.WParam == 0 && !DoubleBuffered()) {
    PaintThroughBitmap(message);
  } else {
    // A drag image over the window stays clear of the paint, the graphic
    // children's included.
    HidePlatformDragImage();
    TCustomControl::Dispatch(message);
    ShowPlatformDragImage();
  }
  // The paint handler may have destroyed the control, so nothing after it runs unless the control
  // is still alive.
  if (!self.Alive() || InDestroyingState()) return;
  const bool parentBackground = (ControlStyle() & csParentBackground) != 0;
  // The parent-background style is compared with the value seen at the last paint, so
  // `HandleParentBackgroundSwitch` runs only when the style has flipped since then.
  if (parentBackground == lastParentBackground_) return;
  lastParentBackground_ = parentBackground;
  HandleParentBackgroundSwitch();
}

void TvxControl::WMSetFocus(TMessage& message) {
  if (FollowFocusMessage(message)) FocusTaken();
}

void TvxControl::WMKillFocus(TMessage& message) { FollowFocusMessage(message); }

// The focus moving between the control and a window of its own is no
// change of the control's focus. Answers whether the control took the
// change (and is still there).
bool TvxControl::FollowFocusMessage(TMessage& message) {
  // A focus change with one of the control's own windows sets `Result` to 0 and skips the base
  // call, `FocusTaken` and `FocusStateChanged`.
  if (IsOwnFocusWindow(message.OtherFocusWindow())) {
    message.Result = 0;
    return false;
  }
  TvxObjectLinkScope self(this);
  TCustomControl::Dispatch(message);
  if (!self.Alive() || InDestroyingState()) return false;
  FocusStateChanged();
  // Checked again because the `OnFocusChanged` handler can itself destroy the control.
  return self.Alive() && !InDestroyingState();
}

// Button numbers are 0 left, 1 right and 2 middle, as `AfterMouseButtonPress` reads them.
void TvxControl::WMLButtonDown(TMessage& message) { FollowButtonPress(message, 0); }
void TvxControl::WMRButtonDown(TMessage& message) { FollowButtonPress(message, 1); }
void TvxControl::WMMButtonDown(TMessage& message) { FollowButtonPress(message, 2); }

void TvxControl::FollowButtonPress(TMessage& message, int button) {
  TvxObjectLinkScope self(this);
  TCustomControl::Dispatch(message);
  if (!self.Alive() || InDestroyingState()) return;
  const TPoint p = PressPoint(message);
  AfterMouseButtonPress(button, p.X, p.Y);
}

// The message carries 16-bit coordinates: a control larger than that takes
// the point from the cursor instead.
TPoint TvxControl::PressPoint(const TMessage& message) {
  // The message packs each coordinate into 16 bits, so a control 40000 pixels high would get
  // wrapped values. Above 0x8000 (32768) in either dimension, the point is taken from the cursor
  // instead.
  if (HandleAllocated() && (Width() > 0x8000 || Height() > 0x8000)) {
    POINT p{};
    GetCursorPos(&p);
    ::ScreenToClient(Handle(), &p);
    return TPoint(p);
  }
  return message.Point();
}

void TvxControl::WMCancelMode(TMessage&) {
  FinishDragAndDrop(false);
  ResetMouseCapture();
}

void TvxControl::WMNCCalcSize(TMessage&) {
  // The message is posted rather than handled at once, so the system scroll bar sizes are read
  // only after the size calculation has finished.
  if (HandleAllocated()) PostMessageA(Handle(), DXM_RECALCSCROLLBARS, 0, 0);
}

void TvxControl::WMGetDlgCode(TMessage& message) {
  message.Result = LRESULT(vxDialogCodeForWantedKeys(wantedKeys_, vxIsCtrlPressed()));
}

void TvxControl::DXMRecalcScrollBars(TMessage&) { ReadSystemScrollBarSizes(); }

void TvxControl::CMVisibleChanged(TMessage&) { VisiblePropertyChanged(); }
void TvxControl::CMColorChanged(TMessage&) { ColorPropertyChanged(); }
void TvxControl::CMFontChanged(TMessage&) { FontPropertyChanged(); }
void TvxControl::CMCursorChanged(TMessage&) { CursorPropertyChanged(); }
void TvxControl::CMTextChanged(TMessage&) { TextPropertyChanged(); }

void TvxControl::CMDesignHitTest(TMessage& message) {
  // A non-zero answer set earlier is kept.
  if (message.Result != 0) return;
  const TPoint p = message.Point();
  // By default the control claims the design-time mouse while a drag-and-drop is pending or
  // active, or while a button is held.
  message.Result = AcceptsDesignTimeMouse(p.X, p.Y, MouseKeysToShiftState(message.MouseKeys())) ? 1 : 0;
}

void TvxControl::CMInvalidate(TMessage& message) {
  // `WParam` 0 also invalidates the control's own window. Transparent children are invalidated
  // only when `NeedsFullRepaint` holds.
  if (HandleAllocated() && !InDestroyingState()) InvalidateWithChildren(this, message.WParam == 0, NeedsFullRepaint());
}

void TvxControl::CNSysKeyDown(TMessage& message) {
  // A shortcut consumed by a popup menu in the parent chain answers 1 and never reaches the base.
  if (!IsPopupMenuShortCutInChain(message)) return TCustomControl::Dispatch(message);
  message.Result = 1;
}

void TvxControl::HandleKeyDown(TMessage& message) {
  if (IsPopupMenuShortCutInChain(message)) {
    message.Result = 1;
    return;
  }
  // Any key pressed while a drag-and-drop is pending or active cancels it, and the key is
  // swallowed.
  if (dragAndDropPhase_ != ddpIdle) {
    FinishDragAndDrop(false);
    message.Result = 1;
    return;
  }
  TCustomControl::Dispatch(message);
}

// The control's own off-screen painting marks its erase message with the
// DC in both parameters: that one always erases.
void TvxControl::HandleEraseBackground(TMessage& message) {
  // The erase is skipped (`Result` 0) when the control does not want it, unless the message
  // carries the off-screen mark.
  if (!WantsEraseBackground() && message.LParam != LPARAM(message.DC())) {
    message.Result = 0;
    return;
  }
  HDC dc = message.DC();
  // The DC's state is saved around the base erase, so objects and modes it selects do not leak
  // into the paint that follows.
  const int saved = SaveDC(dc);
  TCustomControl::Dispatch(message);
  RestoreDC(dc, saved);
}

// --- Notifications -----------------------------------------------------------------------

// The library's controls hear their children's enter and leave as well.
void TvxControl::NotifyMouseEnter(TControl* control) {
  if (OnMouseEnter) OnMouseEnter(control);
}

void TvxControl::NotifyMouseLeave(TControl* control) {
  if (OnMouseLeave) OnMouseLeave(control);
}

void TvxControl::FocusStateChanged() {
  if (OnFocusChanged) OnFocusChanged(this);
}

// No form designer runs in this program: design mode is never on, so there
// is nobody to tell.
void TvxControl::NotifyDesignerOfChange() {}

// --- Mouse --------------------------------------------------------------------------------

void TvxControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) { HandleMouseDown(button, shift, x, y); }
void TvxControl::MouseMove(TShiftState shift, int x, int y) { HandleMouseMove(shift, x, y); }
void TvxControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) { HandleMouseUp(button, shift, x, y); }

// A left press in automatic drag mode starts an automatic drag; a middle press switches to
// `ScrollAnchorMode`.
void TvxControl::AfterMouseButtonPress(int button, int x, int y) {
  if (button == 0 && DragMode() == dmAutomatic) BeginAutomaticDrag(TPoint(x, y));
  if (button == 2) ScrollAnchorMode();
}

void TvxControl::HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The press position is stored as it arrived, before any focus move changes it.
  mouseDownPos_ = {x, y};
  TvxObjectLinkScope self(this);
  // A double click does not take the focus again.
  if (CanFocusOnClickAt(x, y) && !(shift & ssDouble)) {
    // Focusing can move the control. If `Left` goes from 100 to 80, x gains 20, so the point stays
    // on the same screen pixel.
    const TRect before = BoundsRect();
    SetFocus();
    if (!self.Alive()) return;
    TCustomForm* form = GetParentForm(this);
    // When the form already names this control as active but the window lacks input focus, the
    // focus is set on the handle directly.
    if (form && form->ActiveControl() == this && !HasInputFocus()) ::SetFocus(Handle());
    // Without focus, and unless unfocused presses are allowed, the capture is released and neither
    // the drag-and-drop logic nor the base `MouseDown` runs.
    if (!HasInputFocus() && !AllowsMouseDownUnfocused()) {
      SetMouseCapture(false);
      return;
    }
    if (AdjustMouseForFocusMove()) {
      x += before.Left - Left();
      y += before.Top - Top();
    }
  }
  // The press is classified: a single left press where drag-and-drop can begin is a begin press,
  // immediate if the drag object starts at once. Any other press is `ddeOtherPress`.
  // `vxDragDropPhaseAfter` then picks the next phase.
  TvxDragDropEvent press = ddeOtherPress;
  if (button == mbLeft && !(shift & ssDouble) && CanBeginDragAndDropAt({x, y}))
    press = GetDragAndDropObject()->StartsImmediately() ? ddePressToBeginImmediately : ddePressToBegin;
  switch (vxDragDropPhaseAfter(dragAndDropPhase_, press)) {
    case ddpActive: BeginDragAndDropOperation(); break;
    case ddpPending: SetDragAndDropState(ddpPending); break;
    case ddpIdle: FinishDragAndDrop(false); break;
  }
  if (!self.Alive()) return;
  PreMouseDownEvent(button, shift, x, y);
  if (!self.Alive()) return;
  TCustomControl::MouseDown(button, shift, x, y);
  // `mouseButtonPressed_` is set only when the base press handling left the mouse captured.
  if (self.Alive() && MouseCapture()) mouseButtonPressed_ = true;
}

void TvxControl::HandleMouseMove(TShiftState shift, int x, int y) {
  const TCursor keep = defaultCursor_;
  SetCursor(CursorAtPoint(x, y));
  defaultCursor_ = keep;
  TCustomControl::MouseMove(shift, x, y);
  // A pending drag becomes active only when the state function accepts the move relative to the
  // drag-detect area.
  const TvxDragDropEvent move = IsInDragDetectArea(x, y) ? ddeMoveInsideDetectArea : ddeMoveOutsideDetectArea;
  if (dragAndDropPhase_ == ddpPending && vxDragDropPhaseAfter(ddpPending, move) == ddpActive)
    BeginDragAndDropOperation();
  if (dragAndDropPhase_ == ddpActive) {
    bool accepted = false;
    DragAndDropMove({x, y}, accepted);
  }
}

void TvxControl::HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // A button release ends a drag-and-drop as a completed drop (`true`), unlike the cancellations
  // elsewhere, and clears the capture object.
  mouseButtonPressed_ = false;
  FinishMouseOperation();
  TCustomControl::MouseUp(button, shift, x, y);
}

void TvxControl::FinishMouseOperation() {
  FinishDragAndDrop(true);
  SetMouseCaptureObject(nullptr);
}

void TvxControl::ResetMouseCapture() {
  mouseButtonPressed_ = false;
  SetMouseCaptureObject(nullptr);
}

bool TvxControl::AcceptsDesignTimeMouse(int, int, TShiftState) {
  return dragAndDropPhase_ != ddpIdle || mouseButtonPressed_;
}

void TvxControl::SetMouseCaptureObject(TObject* object) {
  // Setting the same object again does nothing, so its client is not told it lost the capture.
  if (mouseCaptureObject_ == object) return;
  // The previous object learns of the loss before it is replaced.
  if (auto* client = Supports<IvxMouseCaptureClient>(mouseCaptureObject_)) client->MouseCaptureLost();
  const bool hadCapture = MouseCapture();
  mouseCaptureObject_ = object;
  SetMouseCapture(object != nullptr);
  // When the capture goes while a drag is only pending, `WM_CANCELMODE` is sent. Its handler
  // cancels the drag and resets the capture.
  if (hadCapture && !MouseCapture() && dragAndDropPhase_ == ddpPending && HandleAllocated())
    SendMessageA(Handle(), WM_CANCELMODE, 0, 0);
}

// --- Focus ----------------------------------------------------------------------------------

bool TvxControl::CanFocusOnClick() { return !IsInDesignMode() && AcceptsFocus() && CanFocus(); }

// A control on a form counts as focusable only when that form can focus and is enabled and
// visible. A control without a parent form needs only `CanFocus`.
bool TvxControl::IsFocusableNow() {
  if (!CanFocus()) return false;
  TCustomForm* form = GetParentForm(this);
  return !form || (form->CanFocus() && form->Enabled() && form->Visible());
}

// --- Popup menus ---------------------------------------------------------------------------

void TvxControl::SetPopupMenu(TComponent* value) { SetPopupMenuComponent(vxIsPopupMenu(value) ? value : nullptr); }

bool TvxControl::ShowContextMenu(TComponent* menu, int x, int y) { return vxShowPopupMenuFor(this, menu, x, y); }

bool TvxControl::HandleContextPopup(TPoint mousePos) {
  if (ContextPopupEventHandled(mousePos)) return true;
  // The (-1, -1) point, as a context menu from the keyboard arrives, shows the menu at the
  // control's client origin.
  if (mousePos.X == -1 && mousePos.Y == -1) mousePos = {0, 0};
  const TPoint p = ClientToScreen(mousePos);
  return ShowContextMenu(PopupMenu(), p.X, p.Y);
}

bool TvxControl::ContextPopupEventHandled(TPoint mousePos) {
  bool handled = false;
  TCustomControl::DoContextPopup(mousePos, handled);
  return handled;
}

// The chain is walked from this control up through its parents. The first library control whose
// popup menu claims the key wins, and other parents are passed over. In design mode no shortcut is
// tried.
bool TvxControl::IsPopupMenuShortCutInChain(TMessage& keyMessage) {
  if (IsInDesignMode()) return false;
  for (TControl* c = this; c; c = c->Parent()) {
    auto* vxControl = dynamic_cast<TvxControl*>(c);
    if (vxControl && vxIsPopupMenuShortCut(vxControl->PopupMenu(), keyMessage)) return true;
  }
  return false;
}

// --- Geometry and invalidation -----------------------------------------------------------------

TRect TvxControl::GetControlBounds() {
  // Without a handle, the full width and height stand in for the client rectangle.
  if (HandleAllocated()) return ClientRect();
  return TRect(0, 0, Width(), Height());
}

TRect TvxControl::GetContentArea() {
  TRect r = GetControlBounds();
  const int border = BorderThickness();
  // The border is taken off every side. A 100 by 50 client with border 2 gives (2, 2, 98, 48),
  // before the scroll bars are removed.
  r = TRect(r.Left + border, r.Top + border, r.Right - border, r.Bottom - border);
  if (IsHScrollBarShown()) r.Bottom -= hScrollBar_->Height();
  if (IsVScrollBarShown()) r.Right -= vScrollBar_->Width();
  return r;
}

void TvxControl::InvalidateArea(const TRect& r, bool eraseBackground) {
  if (!HandleAllocated()) return;
  RECT rc = r;
  InvalidateShownWindow(Handle(), &rc, eraseBackground);
}

namespace {

// A transparency provider decides for itself. Otherwise only windowed children count, and only
// when they are not opaque or use the parent's background.
bool IsTransparentChild(TControl* child) {
  if (auto* provider = Supports<IvxTransparencyProvider>(child)) return provider->IsTransparentBackground();
  const TControlStyle style = child->ControlStyle();
  return dynamic_cast<TWinControl*>(child) && (!(style & csOpaque) || (style & csParentBackground));
}

}  // namespace

void TvxControl::InvalidateWithChildren(TWinControl* control, bool invalidateSelf, bool invalidateChildren) {
  if (!control->HandleAllocated()) return;
  // The parent gets `WParam` 1, so its handler leaves its own window alone but passes the request
  // further up and repaints its transparent children.
  if (control->Parent()) control->Parent()->Perform(CM_INVALIDATE, 1, 0);
  // The background is erased only for a control that is not opaque.
  if (invalidateSelf) InvalidateShownWindow(control->Handle(), nullptr, !(control->ControlStyle() & csOpaque));
  if (!invalidateChildren) return;
  for (int i = 0; i < control->ControlCount(); ++i) {
    TControl* child = control->Controls(i);
    if (IsTransparentChild(child)) child->Invalidate();
  }
}

// --- Painting -------------------------------------------------------------------------------

void TvxControl::PaintWindow(HDC dc) { PaintWindowContents(dc); }

void TvxControl::PaintWindowContents(HDC dc) {
  // With a canvas handle present, the device context's state is saved and restored around the base
  // paint, so the canvas keeps its selections.
  if (canvas_->Canvas()->HandleAllocated()) {
    canvas_->PushSavedDC();
    TCustomControl::PaintWindow(dc);
    canvas_->PopSavedDC();
  } else {
    TCustomControl::PaintWindow(dc);
  }
}

void TvxControl::Paint() { PaintControl(); }

void TvxControl::PaintControl() {
  TCustomControl::Paint();
  // The scroll bars' states are refreshed after every paint.
  RefreshScrollBarStates();
}

// Paints the update rectangle into a bitmap of its size, made for this
// paint and freed after it, and copies it to the window in one step, so
// that nothing flickers while the background is erased. The canvas is
// unlocked, the bitmap freed and the paint ended also when an exception
// passes.
void TvxControl::PaintThroughBitmap(TMessage& message) {
  struct TPaint {
    // The paint is ended in the destructor, even when an exception passes.
    explicit TPaint(HWND wnd) : Wnd(wnd), DC(BeginPaint(wnd, &Ps)) {}
    ~TPaint() { EndPaint(Wnd, &Ps); }
    HWND Wnd;
    PAINTSTRUCT Ps{};
    HDC DC;
  } paint(Handle());
  const TRect update(paint.Ps.rcPaint);
  TvxBitmap bitmap(TvxBitmap::CreateForRect, update);
  struct TCanvasLock {
    explicit TCanvasLock(TCanvas* canvas) : Canvas(canvas) { Canvas->Lock(); }
    ~TCanvasLock() { Canvas->Unlock(); }
    TCanvas* Canvas;
  } lock(bitmap.Canvas());
  HDC dc = bitmap.Canvas()->Handle();
  // The origin makes client coordinates land in the bitmap. For an update rectangle of (10, 20,
  // 110, 70), the bitmap is 100 by 50 and client point (10, 20) draws at its corner.
  bitmap.VxCanvas()->ApplyWindowOrigin(update.TopLeft());
  // The DC in both parameters is the mark that makes `HandleEraseBackground` always erase.
  Perform(WM_ERASEBKGND, WPARAM(dc), LPARAM(dc));
  // The non-zero `WParam` sends `WMPaint` down its direct branch, so the bitmap path does not
  // recurse. It is reset afterwards.
  message.WParam = WPARAM(dc);
  Dispatch(message);
  message.WParam = 0;
  BitBlt(paint.DC, update.Left, update.Top, update.Width(), update.Height(), dc, update.Left, update.Top, SRCCOPY);
}

// --- Resize ------------------------------------------------------------------------------------

void TvxControl::Resize() { HandleResize(); }

void TvxControl::HandleResize() {
  // The base resize runs first; scroll bars are updated and the control repainted afterwards.
  TCustomControl::Resize();
  ContentBoundsChanged();
}

void TvxControl::ContentBoundsChanged() {
  UpdateScrollBars();
  if (NeedsFullRepaint()) Invalidate();
}

// --- Stream descriptor ---------------------------------------------------------------------

// The menu is the library's own (a platform popup menu or any component
// that pops up like one), not the platform control's.
TClass TvxControlClass() {
  using C = TvxControl;
  // The stream setter goes through `SetPopupMenu`, so a component that is not a popup menu is
  // stored as `nullptr`.
  static const TClassInfo info("TvxControl", TCustomControlClass(),
                               {ComponentProp<C>("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)});
  return &info;
}
