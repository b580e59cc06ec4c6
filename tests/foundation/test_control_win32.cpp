// The base control under Wine: its built-in bars for oversized content, the
// bars' update when their needs depend on each other, the wheel, the system
// bar sizes, the scroll-anchor mode (its timer fired by posting its ticks),
// the library drag and drop, the platform drag with its image, the popup
// menu, and the loops of drag detection and of the anchor mode under real
// input.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/vxButtons.h"
#include "foundation/vxControlsBase.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Panel.h"
#include "support/RealInput.h"

namespace {

// Content of a given size in pixels, scrolled by pixels; every scroll is
// recorded. Positions stop at the last full page.
class TContentControl : public TvxControl {
 public:
  using TvxControl::TvxControl;

  int ContentWidth = 0, ContentHeight = 0;
  int ScrollLeft = 0, ScrollTop = 0;
  std::vector<std::pair<TScrollBarKind, TScrollCode>> Scrolls;

  void CalculateScrollBarParams() override {
    const TRect r = GetContentArea();
    SetScrollBarParams(sbHorizontal, 0, ContentWidth - 1, 10, r.Width(), ScrollLeft, true, true);
    SetScrollBarParams(sbVertical, 0, ContentHeight - 1, 10, r.Height(), ScrollTop, true, true);
  }
  bool ScrollsByPixels(TScrollBarKind) override { return true; }
  void ScrollContentBy(TScrollBarKind kind, TScrollCode code, int& pos) override {
    Scrolls.push_back({kind, code});
    const TRect r = GetContentArea();
    const bool horizontal = kind == sbHorizontal;
    int& p = horizontal ? ScrollLeft : ScrollTop;
    const int page = horizontal ? r.Width() : r.Height();
    const int last = std::max(0, (horizontal ? ContentWidth : ContentHeight) - page);
    switch (code) {
      case scLineUp: p -= 10; break;
      case scLineDown: p += 10; break;
      case scPageUp: p -= page; break;
      case scPageDown: p += page; break;
      case scTrack:
      case scPosition: p = pos; break;
      default: break;
    }
    p = std::clamp(p, 0, last);
    pos = p;
    UpdateScrollBars();
  }
  bool AllowsMouseDownUnfocused() override { return true; }
};

class ControlTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { vxControlsInitialize(); }
  static void TearDownTestSuite() { vxControlsFinalize(); }

  ControlTest() : form_(nullptr) {
    form_.SetBounds(100, 100, 500, 400);
    control_ = new TContentControl(&form_);
    control_->SetParent(&form_);
    control_->SetBounds(10, 10, 200, 150);
    // The form's window without showing it: a shown top-level window costs
    // Wine seconds without a window manager.
    control_->HandleNeeded();
  }

  void SetContent(int width, int height) {
    control_->ContentWidth = width;
    control_->ContentHeight = height;
    control_->UpdateScrollBars();
  }

  TForm form_;
  TContentControl* control_;
};

TEST_F(ControlTest, OversizedContentShowsBothBarsAndTheGrip) {
  SetContent(1000, 800);
  TvxControlScrollBar* h = control_->HScrollBar();
  TvxControlScrollBar* v = control_->VScrollBar();
  ASSERT_TRUE(h->Visible());
  ASSERT_TRUE(v->Visible());
  EXPECT_TRUE(control_->SizeGrip()->Visible());
  const int hh = GetSystemMetrics(SM_CYHSCROLL), vw = GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(h->BoundsRect(), TRect(0, 150 - hh, 200 - vw, 150));
  EXPECT_EQ(v->BoundsRect(), TRect(200 - vw, 0, 200, 150 - hh));
  EXPECT_EQ(control_->SizeGrip()->BoundsRect(), TRect(200 - vw, 150 - hh, 200, 150));
  EXPECT_EQ(control_->GetContentArea(), TRect(0, 0, 200 - vw, 150 - hh));
  EXPECT_EQ(h->Max(), 999);
  EXPECT_EQ(h->PageSize(), 200 - vw);
  EXPECT_EQ(v->PageSize(), 150 - hh);
  EXPECT_TRUE(h->Enabled());
  EXPECT_EQ(h->Parent(), control_);

  // Content that fits hides them again; one that needs only height shows
  // only the vertical bar, without the grip.
  SetContent(100, 100);
  EXPECT_FALSE(h->Visible());
  EXPECT_FALSE(v->Visible());
  EXPECT_FALSE(control_->SizeGrip()->Visible());
  SetContent(150, 400);
  EXPECT_FALSE(h->Visible());
  EXPECT_TRUE(v->Visible());
  EXPECT_FALSE(control_->SizeGrip()->Visible());
  EXPECT_EQ(v->BoundsRect(), TRect(200 - vw, 0, 200, 150));
}

TEST_F(ControlTest, BarsAndGripFollowTheControlsLookAndFeel) {
  control_->LookAndFeel()->SetKind(lfOffice11);
  EXPECT_EQ(&control_->HScrollBar()->Painter(), vxLookAndFeelPainterOfKind(lfOffice11));
  EXPECT_EQ(&control_->VScrollBar()->Painter(), vxLookAndFeelPainterOfKind(lfOffice11));
  EXPECT_EQ(control_->SizeGrip()->LookAndFeel()->GetKind(), lfOffice11);
  EXPECT_EQ(control_->CurrentPainter(), vxLookAndFeelPainterOfKind(lfOffice11));
}

TEST_F(ControlTest, ResizingUpdatesTheBars) {
  SetContent(300, 100);
  EXPECT_TRUE(control_->HScrollBar()->Visible());
  control_->SetBounds(10, 10, 320, 150);
  EXPECT_FALSE(control_->HScrollBar()->Visible());
}

TEST_F(ControlTest, TheWheelScrollsTheVerticalBar) {
  SetContent(100, 2000);
  UINT lines = 3;
  SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  SendMessageA(control_->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(150, 150));
  EXPECT_EQ(control_->ScrollTop, int(lines) * 10);
  EXPECT_EQ(control_->VScrollBar()->Position(), int(lines) * 10);
  SendMessageA(control_->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(150, 150));
  EXPECT_EQ(control_->ScrollTop, 0);
  // Without a vertical bar the wheel is not the control's.
  SetContent(1000, 100);
  control_->Scrolls.clear();
  SendMessageA(control_->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(150, 150));
  EXPECT_TRUE(control_->Scrolls.empty());
}

// A bar needed exactly while it is hidden: the update gives up after a few
// rounds and leaves it shown and disabled instead of looping.
class TFlippingControl : public TvxControl {
 public:
  using TvxControl::TvxControl;
  bool ReadRealState = false;
  int Calculations = 0;
  void CalculateScrollBarParams() override {
    ++Calculations;
    const bool shown = ReadRealState ? VScrollBar()->Visible() : IsVScrollBarShown();
    SetScrollBarParams(sbVertical, 0, shown ? 10 : 1000, 1, 100, 0, true, true);
  }
};

TEST_F(ControlTest, FlippingBarEndsShownAndDisabled) {
  for (bool realState : {false, true}) {
    SCOPED_TRACE(realState ? "depends on the shown bar" : "depends on the wish");
    auto* flipping = new TFlippingControl(&form_);
    flipping->ReadRealState = realState;
    flipping->SetParent(&form_);
    flipping->SetBounds(250, 10, 200, 150);
    EXPECT_LT(flipping->Calculations, 20);
    EXPECT_TRUE(flipping->VScrollBar()->Visible());
    EXPECT_FALSE(flipping->VScrollBar()->Enabled());
    EXPECT_FALSE(flipping->HScrollBar()->Visible());
    delete flipping;
  }
}

TEST_F(ControlTest, ABarThatMayNotHideStaysDisabledWithItsRange) {
  class TNoHide : public TvxControl {
   public:
    using TvxControl::TvxControl;
    int Max = 999;
    void CalculateScrollBarParams() override { SetScrollBarParams(sbVertical, 0, Max, 1, 100, 0, true, false); }
  };
  auto* control = new TNoHide(&form_);
  control->SetParent(&form_);
  control->SetBounds(250, 10, 200, 150);
  EXPECT_TRUE(control->VScrollBar()->Visible());
  EXPECT_TRUE(control->VScrollBar()->Enabled());
  control->Max = 50;
  control->UpdateScrollBars();
  EXPECT_TRUE(control->VScrollBar()->Visible());
  EXPECT_FALSE(control->VScrollBar()->Enabled());
  EXPECT_EQ(control->VScrollBar()->Max(), 999);
}

TEST_F(ControlTest, ChangedSystemBarSizesResizeTheBars) {
  SetContent(1000, 800);
  control_->HScrollBar()->SetHeight(30);
  control_->VScrollBar()->SetWidth(30);
  HWND window = vxSettingsControllerInstance()->Window();
  ASSERT_NE(window, nullptr);
  SendMessageA(window, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
  Application->ProcessMessages();
  EXPECT_EQ(control_->HScrollBar()->Height(), GetSystemMetrics(SM_CYHSCROLL));
  EXPECT_EQ(control_->VScrollBar()->Width(), GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(control_->VScrollBar()->Left(), 200 - GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(ControlTest, SettingsControllerWindowLivesWithTheControls) {
  TvxSettingsController* controller = vxSettingsControllerInstance();
  const int before = controller->ControlCount();
  {
    TvxControl other(nullptr);
    EXPECT_EQ(controller->ControlCount(), before + 1);
  }
  EXPECT_EQ(controller->ControlCount(), before);
  EXPECT_NE(controller->Window(), nullptr);
}

// --- Scroll-anchor mode ----------------------------------------------------------------

class ScrollAnchorTest : public ControlTest {
 protected:
  // The mode's anchor is the cursor: put it in the middle of the control.
  TPoint PlaceCursorInControl() {
    const TPoint p = control_->ClientToScreen({80, 60});
    SetCursorPos(p.X, p.Y);
    return p;
  }
  static void PostTicks(int count) {
    for (int i = 0; i < count; ++i)
      PostThreadMessageA(GetCurrentThreadId(), WM_TIMER, TvxControl::ScrollAnchorTimerId(), 0);
  }
  void PostEscape() { PostMessageA(control_->Handle(), WM_KEYDOWN, VK_ESCAPE, 0); }
};

TEST_F(ScrollAnchorTest, EscapeEndsTheMode) {
  SetContent(1000, 800);
  PlaceCursorInControl();
  PostEscape();
  control_->ScrollAnchorMode();
  EXPECT_EQ(TvxControl::ScrollAnchorTimerId(), 0u);
  EXPECT_NE(GetCapture(), control_->Handle());
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_TRUE(control_->Scrolls.empty());
}

TEST_F(ScrollAnchorTest, DoesNothingWithoutBars) {
  SetContent(10, 10);
  PostEscape();
  control_->ScrollAnchorMode();
  Application->ProcessMessages();
  EXPECT_TRUE(control_->Scrolls.empty());
}

TEST_F(ScrollAnchorTest, PointerBelowTheAnchorScrollsDownAtItsSpeed) {
  SetContent(1000, 800);
  const TPoint anchor = PlaceCursorInControl();
  // 30 pixels below a 28-pixel anchor: speed 4, one line every 9 ticks.
  const TPoint below = control_->ScreenToClient({anchor.X, anchor.Y + 30});
  bool posted = false;
  control_->OnMouseMove = [&](TObject*, TShiftState, int, int) {
    if (posted) return;
    posted = true;
    SetCursorPos(anchor.X, anchor.Y + 30);
    EXPECT_EQ(Screen->Cursor(), crvxDownScroll);
    PostTicks(8);
    PostTicks(1);
    PostEscape();
  };
  PostMessageA(control_->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(below.X, below.Y));
  control_->ScrollAnchorMode();
  ASSERT_TRUE(posted);
  ASSERT_EQ(control_->Scrolls.size(), 1u);
  EXPECT_EQ(control_->Scrolls[0].first, sbVertical);
  EXPECT_EQ(control_->Scrolls[0].second, scLineDown);
  EXPECT_EQ(control_->ScrollTop, 10);
}

TEST_F(ScrollAnchorTest, MiddleClickWithoutMovementKeepsTheMode) {
  SetContent(1000, 800);
  PlaceCursorInControl();
  PostMessageA(control_->Handle(), WM_MBUTTONUP, 0, MAKELPARAM(80, 60));
  PostMessageA(control_->Handle(), WM_USER + 7, 0, 0);
  bool sawMarker = false;
  auto previous = control_->WindowProc();
  control_->SetWindowProc([&](TMessage& m) {
    if (m.Msg == WM_USER + 7) {
      sawMarker = true;
      PostMessageA(control_->Handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(80, 60));
    }
    previous(m);
  });
  control_->ScrollAnchorMode();
  control_->SetWindowProc(previous);
  // The mode outlived the middle button's release and ended on the next
  // press, which it swallowed.
  EXPECT_TRUE(sawMarker);
  EXPECT_EQ(TvxControl::ScrollAnchorTimerId(), 0u);
}

// --- Drag and drop -----------------------------------------------------------------------

struct DragLog {
  int prepared = 0, steps = 0, finished = 0;
  bool accepted = false;
};

class TLoggingDragObject : public TvxDragAndDropObject {
 public:
  explicit TLoggingDragObject(TvxControl* control) : TvxDragAndDropObject(control) {}
  static DragLog* Log;

 protected:
  void BeginOperation() override { ++Log->prepared; }
  void MoveTo(TPoint p, bool& accepted) override {
    ++Log->steps;
    accepted = p.X < 100;
    TvxDragAndDropObject::MoveTo(p, accepted);
  }
  void EndOperation(bool accepted) override {
    ++Log->finished;
    Log->accepted = accepted;
  }
};
DragLog* TLoggingDragObject::Log = nullptr;

class TDragControl : public TContentControl {
 public:
  using TContentControl::TContentControl;
  bool Immediately = false;
  bool CanBeginDragAndDropAt(TPoint p) override { return p.X < 150; }
  TvxDragAndDropObjectClass DragAndDropObjectClassRef() override {
    return vxNewDragAndDropObject<TLoggingDragObject>;
  }
};

class DragAndDropTest : public ControlTest {
 protected:
  DragAndDropTest() {
    TLoggingDragObject::Log = &log_;
    drag_ = new TDragControl(&form_);
    drag_->SetParent(&form_);
    drag_->SetBounds(250, 10, 200, 150);
  }
  void Send(UINT msg, int x, int y) {
    SendMessageA(drag_->Handle(), msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
  }

  DragLog log_;
  TDragControl* drag_;
};

TEST_F(DragAndDropTest, PendingUntilTheThresholdThenActiveUntilRelease) {
  Send(WM_LBUTTONDOWN, 50, 50);
  EXPECT_EQ(drag_->DragAndDropPhase(), ddpPending);
  Send(WM_MOUSEMOVE, 50 + Mouse->DragThreshold() - 1, 50 - Mouse->DragThreshold() + 1);
  EXPECT_EQ(drag_->DragAndDropPhase(), ddpPending);
  EXPECT_EQ(log_.prepared, 0);
  Send(WM_MOUSEMOVE, 50, 50 + Mouse->DragThreshold());
  EXPECT_EQ(drag_->DragAndDropPhase(), ddpActive);
  EXPECT_EQ(log_.prepared, 1);
  EXPECT_EQ(log_.steps, 1);
  EXPECT_EQ(GetCapture(), drag_->Handle());
  EXPECT_EQ(Screen->Cursor(), crDrag);
  Send(WM_MOUSEMOVE, 120, 60);
  EXPECT_EQ(Screen->Cursor(), crNoDrop);
  Send(WM_LBUTTONUP, 120, 60);
  EXPECT_EQ(drag_->DragAndDropPhase(), ddpIdle);
  EXPECT_EQ(log_.finished, 1);
  EXPECT_TRUE(log_.accepted);
  EXPECT_EQ(drag_->DragAndDropObject(), nullptr);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_NE(GetCapture(), drag_->Handle());
}

TEST_F(DragAndDropTest, ReleaseWhilePendingEndsWithoutFinish) {
  Send(WM_LBUTTONDOWN, 50, 50);
  Send(WM_LBUTTONUP, 50, 50);
  EXPECT_EQ(drag_->DragAndDropPhase(), ddpIdle);
  EXPECT_EQ(log_.prepared, 0);
  EXPECT_EQ(log_.finished, 0);
}

TEST_F(DragAndDropTest, AKeyCancelsAndIsConsumed) {
  Send(WM_LBUTTONDOWN, 50, 50);
  Send(WM_MOUSEMOVE, 70, 50);
  ASSERT_EQ(drag_->DragAndDropPhase(), ddpActive);
  EXPECT_EQ(drag_->Perform(CN_KEYDOWN, 'A', 0), 1);
  EXPECT_EQ(drag_->DragAndDropPhase(), ddpIdle);
  EXPECT_EQ(log_.finished, 1);
  EXPECT_FALSE(log_.accepted);
  EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(DragAndDropTest, CancelModeEndsAnOperation) {
  Send(WM_LBUTTONDOWN, 50, 50);
  Send(WM_MOUSEMOVE, 70, 50);
  SendMessageA(drag_->Handle(), WM_CANCELMODE, 0, 0);
  EXPECT_EQ(drag_->DragAndDropPhase(), ddpIdle);
  EXPECT_EQ(log_.finished, 1);
  EXPECT_FALSE(log_.accepted);
}

TEST_F(DragAndDropTest, APressWhereNothingBeginsStaysIdle) {
  Send(WM_LBUTTONDOWN, 170, 50);
  EXPECT_EQ(drag_->DragAndDropPhase(), ddpIdle);
  Send(WM_MOUSEMOVE, 100, 100);
  EXPECT_EQ(drag_->DragAndDropPhase(), ddpIdle);
  Send(WM_LBUTTONUP, 100, 100);
  EXPECT_EQ(log_.prepared, 0);
}

// --- The platform's drag and drop ------------------------------------------------------------

// A library control that drags a blue square of Size (nothing when empty)
// on a transparent edge,
// on a shown form with a panel that takes every drop.
class PlatformDragTest : public testing::Test {
 protected:
  class TSquareControl : public TvxControl {
   public:
    using TvxControl::TvxControl;
    TSize Size{20, 20};
    bool Accepts = true;
    bool ShowsDragImage() override { return true; }
    TSize GetDragImageSize() override { return Size; }
    // The corner's colour is the transparent one.
    void PaintDragImage(TvxCanvas* canvas, const TRect& rect) override {
      canvas->FillAreaWithColor(rect, clFuchsia);
      canvas->FillAreaWithColor(TRect(rect.Left + 2, rect.Top + 2, rect.Right - 2, rect.Bottom - 2), clBlue);
    }
    bool AcceptsDragObject(TDragObject*) override { return Accepts; }
    bool AllowsMouseDownUnfocused() override { return true; }
  };

  static void SetUpTestSuite() { vxControlsInitialize(); }
  static void TearDownTestSuite() { vxControlsFinalize(); }
  PlatformDragTest() : form_(nullptr) {
    form_.SetBounds(100, 100, 400, 200);
    source_ = new TSquareControl(&form_);
    source_->SetParent(&form_);
    source_->SetBounds(10, 10, 150, 120);
    source_->SetDragMode(dmAutomatic);
    source_->OnEndDrag = [this](TObject*, TObject* target, int, int) { endTarget_ = target; };
    target_ = new TPanel(&form_);
    target_->SetParent(&form_);
    target_->SetBounds(200, 10, 150, 120);
    target_->SetControlStyle(target_->ControlStyle() | csDisplayDragImage);
    target_->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool&) {};
    form_.Show();
    SetForegroundWindow(form_.Handle());
    Pump();
  }
  static void Pump() {
    for (int i = 0; i < 5; ++i) Application->ProcessMessages();
  }
  // Real input: press on the source and move onto the target in one batch
  // (the drag detection runs its own loop until the move arrives).
  void PressAndDragOver() {
    const TPoint from = source_->ClientToScreen(TPoint(40, 40)), to = target_->ClientToScreen(TPoint(40, 40));
    INPUT in[3]{};
    const TPoint points[] = {from, from, to};
    const DWORD flags[] = {0, MOUSEEVENTF_LEFTDOWN, 0};
    for (int i = 0; i < 3; ++i) {
      in[i].type = INPUT_MOUSE;
      in[i].mi.dx = LONG(points[i].X * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1));
      in[i].mi.dy = LONG(points[i].Y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1));
      in[i].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags[i];
    }
    SetCursorPos(from.X, from.Y);
    SendInput(3, in, sizeof(INPUT));
    Pump();
  }
  static void Release() {
    INPUT up{};
    up.type = INPUT_MOUSE;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &up, sizeof up);
    Pump();
  }
  COLORREF FormPixel(TPoint screen) {
    RECT frame{};
    GetWindowRect(form_.Handle(), &frame);
    HDC dc = GetWindowDC(form_.Handle());
    const COLORREF c = GetPixel(dc, screen.X - frame.left, screen.Y - frame.top);
    ReleaseDC(form_.Handle(), dc);
    return c;
  }

  TForm form_;
  TSquareControl* source_;
  TPanel* target_;
  TObject* endTarget_ = nullptr;
};

TEST_F(PlatformDragTest, AutomaticDragShowsTheControlsImageAndEndsOnTheTarget) {
  EXPECT_TRUE(source_->ControlStyle() & csDisplayDragImage);
  PressAndDragOver();
  ASSERT_TRUE(source_->Dragging());
  ASSERT_NE(dynamic_cast<TvxDragControlObject*>(DragObject()), nullptr);
  EXPECT_EQ(DragObject()->DragTarget, target_);
  TDragImageList* images = DragObject()->GetDragImages();
  ASSERT_NE(dynamic_cast<TvxDragImageList*>(images), nullptr);
  EXPECT_EQ(images->Width(), 20);
  EXPECT_TRUE(images->Dragging());
  // The image follows the next move.
  const TPoint next = target_->ClientToScreen(TPoint(60, 60));
  SetCursorPos(next.X, next.Y);
  INPUT move{};
  move.type = INPUT_MOUSE;
  move.mi.dx = LONG(next.X * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1));
  move.mi.dy = LONG(next.Y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1));
  move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &move, sizeof move);
  Pump();
  const COLORREF under = FormPixel(target_->ClientToScreen(TPoint(70, 70)));
  EXPECT_TRUE(GetBValue(under) > 200 && GetRValue(under) < 100) << std::hex << under;
  // With Ctrl held the accepting cursor is the copy cursor.
  EXPECT_EQ(DragObject()->GetDragCursor(true, 0, 0), crDrag);
  Release();
  EXPECT_FALSE(source_->Dragging());
  EXPECT_EQ(endTarget_, target_);
  EXPECT_EQ(vxDragObjectOverLibraryControl(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

// A control freed while it drags ends the drag, cancelled: its end event
// comes without a target, and no drag is left running.
TEST_F(PlatformDragTest, AControlFreedWhileDraggingEndsTheDrag) {
  int ends = 0;
  TObject* target = target_;
  source_->OnEndDrag = [&](TObject*, TObject* t, int, int) {
    ++ends;
    target = t;
  };
  source_->BeginDrag(true);
  ASSERT_TRUE(source_->Dragging());
  delete source_;
  source_ = nullptr;
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(target, nullptr);
  EXPECT_EQ(DragObject(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

// A control whose image is empty drags without one; a drag object the
// control refuses cancels the drag at its start.
TEST_F(PlatformDragTest, EmptyImagesAndRefusedObjects) {
  source_->Size = TSize{};
  PressAndDragOver();
  ASSERT_NE(DragObject(), nullptr);
  EXPECT_EQ(DragObject()->GetDragImages(), nullptr);
  Release();
  EXPECT_EQ(endTarget_, target_);

  endTarget_ = nullptr;
  source_->Accepts = false;
  PressAndDragOver();
  EXPECT_FALSE(source_->Dragging());
  EXPECT_EQ(DragObject(), nullptr);
  Release();
  EXPECT_EQ(endTarget_, nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

// A press released where it was, or after a move that stays within the
// drag square, is a click: no drag starts and the capture goes.
TEST_F(PlatformDragTest, APressReleasedNearWhereItWasIsAClick) {
  const TPoint from = source_->ClientToScreen(TPoint(40, 40));
  for (const int dx : {0, Mouse->DragThreshold() - 1}) {
    real_input::MouseAt(from, MOUSEEVENTF_LEFTDOWN);
    real_input::MouseAt(TPoint(from.X + dx, from.Y), MOUSEEVENTF_LEFTUP);
    real_input::Pump();
    EXPECT_FALSE(source_->Dragging()) << dx;
    EXPECT_EQ(DragObject(), nullptr) << dx;
    EXPECT_EQ(GetCapture(), nullptr) << dx;
  }
  EXPECT_EQ(endTarget_, nullptr);
}

// --- Keys, popup menu, child components -----------------------------------------------------

// Every button press reports its button and point to AfterMouseButtonPress.
// (Wine keeps windows below 32768 pixels, so the cursor-based point of wider
// controls cannot be shown here.)
TEST_F(ControlTest, PressesReachAfterMouseButtonPress) {
  class TPressRecorder : public TvxControl {
   public:
    using TvxControl::TvxControl;
    void AfterMouseButtonPress(int button, int x, int y) override { Presses.push_back({button, TPoint(x, y)}); }
    bool AllowsMouseDownUnfocused() override { return true; }
    std::vector<std::pair<int, TPoint>> Presses;
  };
  auto* control = new TPressRecorder(&form_);
  control->SetParent(&form_);
  control->SetBounds(0, 0, 300, 100);
  const UINT presses[][2] = {{WM_LBUTTONDOWN, WM_LBUTTONUP}, {WM_RBUTTONDOWN, WM_RBUTTONUP},
                             {WM_MBUTTONDOWN, WM_MBUTTONUP}};
  for (const auto& press : presses) {
    SendMessageA(control->Handle(), press[0], 0, MAKELPARAM(7, 9));
    SendMessageA(control->Handle(), press[1], 0, MAKELPARAM(7, 9));
  }
  ASSERT_EQ(control->Presses.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(control->Presses[i].first, i);
    EXPECT_EQ(control->Presses[i].second, TPoint(7, 9));
  }
}

TEST_F(ControlTest, DialogCodeFollowsTheWantedKeys) {
  EXPECT_EQ(control_->Perform(WM_GETDLGCODE), 0);
  control_->SetWantedKeys(wkArrowKeys | wkCharKeys);
  EXPECT_EQ(control_->Perform(WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

class TMenuComponent : public TComponent, public IvxPopupMenuComponent {
 public:
  using TComponent::TComponent;
  int Shortcuts = 0;
  TPoint PoppedAt{-100, -100};
  bool IsShortCut(TMessage& key) override {
    ++Shortcuts;
    return key.WParam == VK_F2;
  }
  void Popup(int x, int y) override { PoppedAt = {x, y}; }
};

TEST_F(ControlTest, PopupMenuTakesOnlyMenus) {
  TComponent plain(nullptr);
  control_->SetPopupMenu(&plain);
  EXPECT_EQ(control_->PopupMenu(), nullptr);
  auto* menu = new TMenuComponent(nullptr);
  control_->SetPopupMenu(menu);
  EXPECT_EQ(control_->PopupMenu(), menu);
  EXPECT_EQ(control_->PlatformPopupMenu(), nullptr);  // not the platform's kind
  // The keyboard's context menu opens at the client origin.
  SendMessageA(control_->Handle(), WM_CONTEXTMENU, WPARAM(control_->Handle()), MAKELPARAM(-1, -1));
  EXPECT_EQ(menu->PoppedAt, control_->ClientToScreen({0, 0}));
  delete menu;
  EXPECT_EQ(control_->PopupMenu(), nullptr);
  // The platform's popup menu is one too.
  TPopupMenu platformMenu(nullptr);
  control_->SetPopupMenu(&platformMenu);
  EXPECT_EQ(control_->PopupMenu(), &platformMenu);
  EXPECT_EQ(control_->PlatformPopupMenu(), &platformMenu);
  control_->SetPopupMenu(nullptr);
}

// A library control's menu is the one the platform's control holds: set
// through either, it is the same menu, and its end clears both.
template <class C>
void ExpectTheMenuIsThePlatformControls(TForm& form) {
  auto* control = new C(&form);
  SCOPED_TRACE(control->ClassName());
  TControl& platform = *control;
  auto* menu = new TPopupMenu(&form);
  control->SetPopupMenu(menu);
  EXPECT_EQ(platform.PopupMenu(), menu);
  auto* other = new TPopupMenu(&form);
  platform.SetPopupMenu(other);
  EXPECT_EQ(control->PopupMenu(), other);
  delete other;
  EXPECT_EQ(control->PopupMenu(), nullptr);
  EXPECT_EQ(platform.PopupMenu(), nullptr);
  delete menu;
  delete control;
}

TEST_F(ControlTest, APopupMenuIsThePlatformControlsOwn) {
  ExpectTheMenuIsThePlatformControls<TvxControl>(form_);
  ExpectTheMenuIsThePlatformControls<TvxButton>(form_);
}

TEST_F(ControlTest, PopupShortcutsTravelUpTheParents) {
  TMenuComponent menu(nullptr);
  control_->SetPopupMenu(&menu);
  auto* child = new TvxControl(&form_);
  child->SetParent(control_);
  EXPECT_EQ(child->Perform(CN_KEYDOWN, VK_F2, 0), 1);
  EXPECT_EQ(menu.Shortcuts, 1);
  control_->SetPopupMenu(nullptr);
}

// Real input on a shown form.
class ControlEventsTest : public ShownFormSuite<400, 300> {
 protected:
  static void SetUpTestSuite() {
    vxControlsInitialize();
    ShownFormSuite::SetUpTestSuite();
  }
  static void TearDownTestSuite() {
    ShownFormSuite::TearDownTestSuite();
    vxControlsFinalize();
  }
};

// A right click runs OnContextPopup, at the client point, before the
// control's menu shows: handled there, the menu stays shut. The wheel runs
// OnMouseWheel, then OnMouseWheelDown or OnMouseWheelUp, before the content
// scrolls: handled by either, it does not scroll.
TEST_F(ControlEventsTest, ContextPopupAndWheelEventsComeBeforeTheMenuAndTheScroll) {
  TContentControl control(form);
  control.SetParent(form);
  control.SetBounds(10, 10, 200, 150);
  control.ContentWidth = 100;
  control.ContentHeight = 2000;
  control.UpdateScrollBars();
  TMenuComponent menu(nullptr);
  control.SetPopupMenu(&menu);
  real_input::Pump();
  control.SetFocus();
  const TPoint at = control.ClientToScreen(TPoint(50, 40));
  std::vector<std::string> events;

  bool takePopup = true;
  control.OnContextPopup = [&](TObject* sender, TPoint p, bool& handled) {
    EXPECT_EQ(sender, &control);
    EXPECT_EQ(p, TPoint(50, 40));
    events.push_back(menu.PoppedAt == TPoint(-100, -100) ? "popup before the menu" : "popup after the menu");
    handled = takePopup;
  };
  real_input::RightClick(at);
  EXPECT_EQ(menu.PoppedAt, TPoint(-100, -100)) << "handled: no menu";
  takePopup = false;
  real_input::RightClick(at);
  EXPECT_EQ(menu.PoppedAt, at);
  EXPECT_EQ(events, (std::vector<std::string>{"popup before the menu", "popup before the menu"}));

  enum { kNobody, kWheel, kDirection } takenBy = kNobody;
  control.OnMouseWheel = [&](TObject*, TShiftState, int delta, TPoint p, bool& handled) {
    EXPECT_EQ(p, at);
    events.push_back("wheel " + std::to_string(delta) + " at " + std::to_string(control.ScrollTop));
    handled = takenBy == kWheel;
  };
  control.OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& handled) {
    events.push_back("down at " + std::to_string(control.ScrollTop));
    handled = takenBy == kDirection;
  };
  control.OnMouseWheelUp = [&](TObject*, TShiftState, TPoint, bool& handled) {
    events.push_back("up at " + std::to_string(control.ScrollTop));
    handled = takenBy == kDirection;
  };
  UINT lines = 3;
  SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  const std::string down = std::to_string(int(lines) * 10);
  struct Case {
    int delta;
    decltype(takenBy) by;
    std::vector<std::string> events;
    int scrollTop;
  };
  const Case cases[] = {
      {-WHEEL_DELTA, kWheel, {"wheel -120 at 0"}, 0},
      {-WHEEL_DELTA, kDirection, {"wheel -120 at 0", "down at 0"}, 0},
      {-WHEEL_DELTA, kNobody, {"wheel -120 at 0", "down at 0"}, int(lines) * 10},
      {WHEEL_DELTA, kDirection, {"wheel 120 at " + down, "up at " + down}, int(lines) * 10},
      {WHEEL_DELTA, kNobody, {"wheel 120 at " + down, "up at " + down}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "delta " << c.delta << ", taken by " << int(c.by));
    events.clear();
    takenBy = c.by;
    real_input::Wheel(at, c.delta);
    real_input::Pump();
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(control.ScrollTop, c.scrollTop);
  }
  control.SetPopupMenu(nullptr);
}

// Input sent while a mode of the pointer runs its own loop: a thread
// timer's message, which the loop dispatches, sends it once ready()
// holds. Should the input go astray, a later tick takes the capture away,
// which ends every such mode.
struct TInputDuringMode {
  static inline std::function<bool()> Ready;
  static inline std::function<void()> Send;
  static inline UINT_PTR Timer = 0, Guard = 0;
  static inline bool GuardFired = false;

  static void Start(std::function<bool()> ready, std::function<void()> send) {
    Ready = std::move(ready);
    Send = std::move(send);
    GuardFired = false;
    Timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
      if (!Ready()) return;
      KillTimer(nullptr, Timer);
      Send();
    });
    Guard = SetTimer(nullptr, 0, testing_support::WaitCeilingMs(5000), [](HWND, UINT, UINT_PTR, DWORD) {
      GuardFired = true;
      ReleaseCapture();
    });
  }
  // Whether the guard had to end the mode.
  static bool Stop() {
    KillTimer(nullptr, Timer);
    KillTimer(nullptr, Guard);
    return GuardFired;
  }
};

// The application's idle step, counted while when() holds.
struct TIdleCounter {
  int Count = 0;
  explicit TIdleCounter(std::function<bool()> when) {
    Application->OnIdle = [this, when](TObject*, bool&) { Count += when() ? 1 : 0; };
  }
  ~TIdleCounter() { Application->OnIdle = nullptr; }
};

// Drag detection takes the messages itself and only dispatches them: the
// application's idle step does not run while it waits for the pointer.
TEST_F(ControlEventsTest, DragDetectionWaitsWithoutTheIdleStep) {
  const TPoint down = form->ClientToScreen(TPoint(300, 200));
  bool detecting = false;
  int answer = -1;
  TIdleCounter idles([&] { return detecting; });
  form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
    detecting = true;
    answer = vxDetectDragStart(form->Handle(), down);
    detecting = false;
  };
  TInputDuringMode::Start([&] { return GetCapture() == form->Handle(); },
                          [&] { real_input::MouseAt(TPoint(down.X + 20, down.Y), 0); });
  real_input::MouseAt(down, MOUSEEVENTF_LEFTDOWN);
  real_input::Pump();
  EXPECT_TRUE(real_input::PumpUntil([&] { return answer != -1; }));
  EXPECT_FALSE(TInputDuringMode::Stop()) << "the capture was taken away";
  real_input::MouseAt(down, MOUSEEVENTF_LEFTUP);
  real_input::Pump();
  form->OnMouseDown = nullptr;
  EXPECT_EQ(answer, vxDragStartDrag);
  EXPECT_EQ(idles.Count, 0);
}

// The scroll-anchor mode takes the messages itself, translates and
// dispatches them: no idle step while it waits for its ticks, and a
// character typed goes to its window alone, never to the form's
// mnemonics as the application's own handling would give it.
TEST_F(ControlEventsTest, TheScrollAnchorModeWaitsWithoutTheIdleStepAndOnlyDispatches) {
  TContentControl control(form);
  control.SetParent(form);
  control.SetBounds(10, 10, 200, 150);
  control.ContentWidth = 1000;
  control.ContentHeight = 800;
  control.UpdateScrollBars();
  TvxButton next(form);
  next.SetParent(form);
  next.SetBounds(250, 10, 80, 24);
  next.SetCaption("&Next");
  int clicks = 0;
  next.OnClick = [&](TObject*) { ++clicks; };
  real_input::Pump();
  control.SetFocus();
  ASSERT_EQ(GetFocus(), control.Handle());
  const TPoint at = control.ClientToScreen(TPoint(80, 60));
  TIdleCounter idles([] { return TvxControl::ScrollAnchorTimerId() != 0; });
  bool sent = false;
  // The left press ends the mode.
  TInputDuringMode::Start([] { return TvxControl::ScrollAnchorTimerId() != 0; },
                          [&] {
                            real_input::Key('N');
                            real_input::MouseAt(at, MOUSEEVENTF_LEFTDOWN);
                            sent = true;
                          });
  real_input::MouseAt(at, MOUSEEVENTF_MIDDLEDOWN);
  real_input::MouseAt(at, MOUSEEVENTF_MIDDLEUP);
  real_input::Pump();
  EXPECT_TRUE(real_input::PumpUntil([&] { return sent && TvxControl::ScrollAnchorTimerId() == 0; }));
  EXPECT_FALSE(TInputDuringMode::Stop()) << "the capture was taken away";
  real_input::MouseAt(at, MOUSEEVENTF_LEFTUP);
  real_input::Pump();
  EXPECT_EQ(idles.Count, 0);
  EXPECT_EQ(clicks, 0);
}

// The background is erased only when the control wants it, or by its own
// off-screen painting, which marks the message with the DC in both
// parameters.
TEST_F(ControlTest, EraseBackgroundOnlyWhenWantedOrMarked) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 20);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  PatBlt(dc, 0, 0, 20, 20, BLACKNESS);
  control_->SetColor(clRed);
  EXPECT_EQ(SendMessageA(control_->Handle(), WM_ERASEBKGND, WPARAM(dc), 0), 0);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 0));
  EXPECT_NE(SendMessageA(control_->Handle(), WM_ERASEBKGND, WPARAM(dc), LPARAM(dc)), 0);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 0, 0));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

// On Windows 7 a control that is not double-buffered paints each update
// through a bitmap of the update rectangle's size, made for that paint:
// the paint draws on a memory DC of that size whose origin is the
// rectangle's corner, and a paint run from inside another gets a bitmap of
// its own. What it draws reaches the window.
TEST_F(ControlTest, OnWindows7EachPaintGoesThroughABitmapOfTheUpdatesSize) {
  if (!vdOSWin7()) GTEST_SKIP() << "the system does not say it is Windows 7";
  struct TPaintSeen {
    TSize bitmap;
    TPoint origin;
  };
  class TRecordingControl : public TvxControl {
   public:
    using TvxControl::TvxControl;
    std::vector<TPaintSeen> Seen;
    TvxControl* Inner = nullptr;

   protected:
    void PaintControl() override {
      HDC dc = Canvas()->Handle();
      BITMAP info{};
      GetObjectA(GetCurrentObject(dc, OBJ_BITMAP), sizeof info, &info);
      POINT origin{};
      GetWindowOrgEx(dc, &origin);
      Seen.push_back({TSize{info.bmWidth, info.bmHeight}, TPoint(origin.x, origin.y)});
      Canvas()->Brush()->SetColor(clLime);
      Canvas()->FillRect(ClientRect());
      if (Inner) Inner->Repaint();
    }
  };
  auto* outer = new TRecordingControl(&form_);
  outer->SetParent(&form_);
  outer->SetBounds(250, 10, 120, 80);
  auto* inner = new TRecordingControl(&form_);
  inner->SetParent(&form_);
  inner->SetBounds(250, 200, 40, 30);
  form_.Show();
  real_input::Pump();
  outer->Seen.clear();
  inner->Seen.clear();
  outer->Inner = inner;
  RECT part{10, 20, 40, 30};
  InvalidateRect(outer->Handle(), &part, FALSE);
  UpdateWindow(outer->Handle());
  ASSERT_EQ(outer->Seen.size(), 1u);
  EXPECT_EQ(outer->Seen[0].bitmap.cx, 30);
  EXPECT_EQ(outer->Seen[0].bitmap.cy, 10);
  EXPECT_EQ(outer->Seen[0].origin, TPoint(10, 20));
  ASSERT_EQ(inner->Seen.size(), 1u);
  EXPECT_EQ(inner->Seen[0].bitmap.cx, 40);
  EXPECT_EQ(inner->Seen[0].bitmap.cy, 30);
  HDC window = GetDC(outer->Handle());
  EXPECT_EQ(GetPixel(window, 20, 25), RGB(0, 255, 0));
  ReleaseDC(outer->Handle(), window);
}

// A child window that counts the invalidations that reach it.
class TCountingChild : public TCustomControl {
 public:
  TCountingChild(TComponent* owner, bool opaque) : TCustomControl(owner) {
    if (opaque) SetControlStyle((ControlStyle() | csOpaque) & ~csParentBackground);
  }
  void Invalidate() override {
    ++Invalidations;
    TCustomControl::Invalidate();
  }
  int Invalidations = 0;
};

TEST_F(ControlTest, InvalidateReachesTransparentChildrenOnly) {
  class TFullRepaint : public TContentControl {
   public:
    using TContentControl::TContentControl;
    bool NeedsFullRepaint() override { return true; }
  };
  auto* control = new TFullRepaint(&form_);
  control->SetParent(&form_);
  auto* transparent = new TCountingChild(&form_, false);
  transparent->SetParent(control);
  auto* opaque = new TCountingChild(&form_, true);
  opaque->SetParent(control);
  control->HandleNeeded();
  transparent->Invalidations = opaque->Invalidations = 0;
  control->Perform(CM_INVALIDATE, 1, 0);
  EXPECT_EQ(transparent->Invalidations, 1);
  EXPECT_EQ(opaque->Invalidations, 0);
}

TEST_F(ControlTest, ChildComponentsFollowTheirControl) {
  auto* child = new TvxControlChildComponent(TvxControlChildComponent::CreateForControl, control_, true);
  EXPECT_EQ(child->Control(), control_);
  EXPECT_EQ(child->Owner(), &form_);
  EXPECT_EQ(child->GetParentComponent(), control_);
  control_->RemoveChildComponent(child);
  EXPECT_FALSE(child->HasParent());
  child->SetParentComponent(control_);
  EXPECT_EQ(child->Control(), control_);
  delete child;
}

}  // namespace
