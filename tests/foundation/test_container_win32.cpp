// The container module under Wine: the view info's borders and shadow,
// the shadow window region, frame filling, the process-window suspension,
// message draining and the one-message swallow; popups driven with real
// input (outside clicks, owner clicks, Alt keys), the popup fitting into
// an injected work area, and the inner list box's incremental search.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FoundationModulesTest.h"
#include "PainterPicture.h"
#include "PinnedSystemColors.h"
#include "support/RealInput.h"
#include "foundation/vxContainer.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MdiForms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Panel.h"
#include "platform/ui/WndProcThunk.h"

namespace container_window_test {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kShadow = RGB(128, 128, 128);

// The foundation's modules (the container's hooks among them) run for
// every test.
class ContainerWin32 : public FoundationModulesTest {};

using real_input::Keys;
using real_input::MouseTo;
using real_input::Pump;
using real_input::PumpUntil;

void ClickAt(TPoint p) { MouseTo(p, true); }

// --- View info ----------------------------------------------------------------------------

TEST_F(ContainerWin32, ClassicBordersAndShadow) {
  TPinnedSystemColors pins({{COLOR_BTNSHADOW, kShadow}, {COLOR_BTNFACE, RGB(192, 192, 192)}});
  struct Case {
    const char* name;
    TvxContainerBorderStyle style;
    bool shadow;
    TvxEdges edges;
  } cases[] = {
      {"single", cbsSingle, false, 0x0F},
      {"thick with shadow", cbsThick, true, 0x0F},
      {"single with shadow and no right edge", cbsSingle, true, 0x0B},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPainterPicture picture(60, 40);
    TvxContainerViewInfo info;
    info.BorderStyle = c.style;
    info.BorderWidth = vxBorderStyleWidth(c.style);
    info.Edges = c.edges;
    info.Shadow = c.shadow;
    info.BorderColor = TColor(RGB(255, 0, 0));
    info.BackgroundColor = TColor(RGB(0, 0, 255));
    info.Bounds = TRect(0, 0, 50, 30);
    // The border extent: the width on each edge, and 3 more right and
    // below for the shadow.
    const int w = info.BorderWidth;
    info.BorderRect = TRect(w, w, 50 - (c.edges & 4 ? w : 0) - (c.shadow ? 3 : 0), 30 - w - (c.shadow ? 3 : 0));
    info.Draw(picture.Canvas());

    EXPECT_EQ(picture.At(0, 10), RGB(255, 0, 0));
    EXPECT_EQ(picture.At(w - 1, 10), RGB(255, 0, 0));
    EXPECT_EQ(picture.At(w, 10), RGB(0, 0, 255));
    const TRect& b = info.BorderRect;
    if (c.shadow) {
      // The shadow hugs the border's outer edge: with no right edge it
      // starts straight at the border rectangle.
      const int right = b.Right + ((c.edges & 4) ? w : 0);
      EXPECT_EQ(picture.At(right, 10), kShadow);
      EXPECT_EQ(picture.At(right + 2, 10), kShadow);
      EXPECT_EQ(picture.At(right + 3, 10), kWhite);
      EXPECT_EQ(picture.At(10, b.Bottom + w), kShadow);
      // The corner beside the shadow stays the parent's.
      EXPECT_EQ(picture.At(0, b.Bottom + w + 1), kWhite);
    } else {
      EXPECT_EQ(picture.At(49, 10), RGB(255, 0, 0));
    }
  }
}

TEST_F(ContainerWin32, ThreeDimensionalBorderUsesSystemEdges) {
  TPinnedSystemColors pins({{COLOR_3DDKSHADOW, RGB(10, 10, 10)}, {COLOR_3DLIGHT, RGB(220, 220, 220)},
                            {COLOR_BTNSHADOW, kShadow}, {COLOR_BTNHIGHLIGHT, RGB(250, 250, 250)}});
  TPainterPicture picture(40, 30);
  TvxContainerViewInfo info;
  info.BorderStyle = cbs3D;
  info.BorderWidth = 2;
  info.Bounds = TRect(0, 0, 40, 30);
  info.BorderRect = TRect(2, 2, 38, 28);
  info.BackgroundColor = TColor(RGB(0, 0, 255));
  info.Draw(picture.Canvas());
  EXPECT_EQ(picture.At(0, 10), kShadow);               // sunken outer edge, left
  EXPECT_EQ(picture.At(1, 10), RGB(10, 10, 10));       // inner dark left
  EXPECT_EQ(picture.At(38, 10), RGB(220, 220, 220));   // inner light right
  EXPECT_EQ(picture.At(39, 10), RGB(250, 250, 250));   // outer highlight right
  EXPECT_EQ(picture.At(20, 15), RGB(0, 0, 255));
}

TEST_F(ContainerWin32, ShadowRegionAndFrameFill) {
  HRGN region = vxWindowShadowRegion(TRect(0, 0, 50, 30), TRect(), TRect(), true, false);
  ASSERT_NE(region, nullptr);
  EXPECT_TRUE(PtInRegion(region, 10, 10));
  EXPECT_TRUE(PtInRegion(region, 51, 31));   // shadow corner
  EXPECT_FALSE(PtInRegion(region, 1, 31));   // beside the shadow: the parent shows
  EXPECT_FALSE(PtInRegion(region, 51, 1));
  DeleteObject(region);
  EXPECT_EQ(vxWindowShadowRegion(TRect(0, 0, 50, 30), TRect(), TRect(), true, true), nullptr);
  EXPECT_EQ(vxWindowShadowRegion(TRect(0, 0, 50, 30), TRect(), TRect(), false, false), nullptr);

  TPainterPicture picture(20, 20);
  vxFillFrameArea(picture.Canvas(), TRect(0, 0, 20, 20), TRect(5, 5, 15, 15), TColor(RGB(0, 255, 0)));
  EXPECT_EQ(picture.CountIn(TRect(5, 5, 15, 15), kWhite), 100);
  EXPECT_EQ(picture.Count(RGB(0, 255, 0)), 300);
  vxFillFrameArea(picture.Canvas(), TRect(0, 0, 20, 20), TRect(), TColor(RGB(0, 0, 0)));
  EXPECT_EQ(picture.Count(RGB(0, 0, 0)), 400);
  vxFillFrameArea(picture.Canvas(), TRect(0, 0, 20, 20), TRect(0, 0, 20, 20), TColor(RGB(255, 0, 0)));
  EXPECT_EQ(picture.Count(RGB(255, 0, 0)), 0);
}

// --- Window functions -------------------------------------------------------------------------

TEST_F(ContainerWin32, SuspendAndResumeAppWindows) {
  TForm first(nullptr), second(nullptr);
  first.Show();
  second.Show();
  vxSuspendAppWindows(true);
  vxSuspendAppWindows(true);
  EXPECT_FALSE(IsWindowEnabled(first.Handle()));
  EXPECT_FALSE(IsWindowEnabled(second.Handle()));
  vxResumeAppWindows();
  EXPECT_FALSE(IsWindowEnabled(first.Handle()));
  vxResumeAppWindows();
  EXPECT_TRUE(IsWindowEnabled(first.Handle()));
  EXPECT_TRUE(IsWindowEnabled(second.Handle()));
  // A resume without a suspend leaves the count at zero, so the next pair
  // still disables.
  vxResumeAppWindows();
  EXPECT_EQ(vxAppWindowsSuspendCount(), 0);
  vxSuspendAppWindows(true);
  EXPECT_FALSE(IsWindowEnabled(first.Handle()));
  vxResumeAppWindows();
  EXPECT_TRUE(IsWindowEnabled(first.Handle()));
}

TEST_F(ContainerWin32, DrainMessagesKeepsQuit) {
  TForm form(nullptr);
  HWND wnd = form.Handle();
  PostMessageA(wnd, WM_USER + 1, 0, 0);
  PostMessageA(wnd, WM_USER + 1, 0, 0);
  EXPECT_TRUE(vxDrainMessages(wnd, WM_USER + 1, 0, false));
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, wnd, WM_USER + 1, WM_USER + 1, PM_NOREMOVE));
  EXPECT_TRUE(vxDrainMessages(wnd, WM_USER + 1, 0, true));
  EXPECT_FALSE(PeekMessageA(&msg, wnd, WM_USER + 1, WM_USER + 1, PM_NOREMOVE));
  PostQuitMessage(7);
  EXPECT_FALSE(vxDrainMessages(nullptr, WM_QUIT, 0, true));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(ContainerWin32, SwallowKeepsEachWindowsProcedure) {
  TForm first(nullptr), second(nullptr);
  HWND a = first.Handle(), b = second.Handle();
  // Overlapping swallows, one window twice: each window's own procedure
  // has the messages after its one swallowed message.
  vxSwallowNextMessage(a);
  vxSwallowNextMessage(b);
  vxSwallowNextMessage(a);
  EXPECT_EQ(SendMessageA(a, WM_USER + 2, 0, 0), 1);
  EXPECT_EQ(SendMessageA(b, WM_USER + 2, 0, 0), 1);
  EXPECT_EQ(SendMessageA(b, WM_USER + 2, 0, 0), 0);
  int seen = 0;
  first.SetWindowProc([&](TMessage& m) {
    if (m.Msg == WM_USER + 2) ++seen;
    first.WndProc(m);
  });
  SendMessageA(a, WM_USER + 2, 0, 0);
  EXPECT_EQ(seen, 1);
}

// A subclass put on the window while its swallow waits (a skin taking
// over the owner form) sees the swallowed message and keeps every later
// one: the swallow takes off its own hook only.
TEST_F(ContainerWin32, SwallowKeepsASubclassAddedMeanwhile) {
  TForm form(nullptr);
  HWND wnd = form.Handle();
  int seen = 0;
  auto sendTwice = [&] {
    seen = 0;
    EXPECT_EQ(SendMessageA(wnd, WM_USER + 3, 0, 0), 1);
    SendMessageA(wnd, WM_USER + 3, 0, 0);
    EXPECT_EQ(seen, 2);
  };
  auto count = [&seen](const TMessage& m) { seen += m.Msg == WM_USER + 3; };

  vxSwallowNextMessage(wnd);
  TvxWindowProcLinkedObject* hook = nullptr;
  hook = vxGetWindowProcController()->HookHandleWindowProc(wnd, [&](TMessage& m) {
    count(m);
    vxCallPreviousWindowProc(hook, m);
  });
  sendTwice();
  vxGetWindowProcController()->UnhookWindowProc(hook);

  vxSwallowNextMessage(wnd);
  std::unique_ptr<TWindowSubclass> subclass;
  subclass = std::make_unique<TWindowSubclass>(wnd, [&](TMessage& m) {
    count(m);
    subclass->CallPrevious(m);
  });
  sendTwice();
}

// --- Popups ---------------------------------------------------------------------------------

// A form with an owner edit, another edit, and a popup that does not take
// the focus, placed under the owner.
struct PopupScene {
  TForm Form{nullptr};
  TEdit* Owner;
  TEdit* Other;
  std::unique_ptr<TvxCustomPopupWindow> Popup;
  int OwnerDowns = 0, OtherDowns = 0, FormSysKeys = 0;

  PopupScene() {
    Form.SetBounds(100, 100, 400, 300);
    Owner = new TEdit(&Form);
    Owner->SetParent(&Form);
    Owner->SetBounds(20, 20, 150, 21);
    Other = new TEdit(&Form);
    Other->SetParent(&Form);
    Other->SetBounds(20, 200, 150, 21);
    Owner->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { ++OwnerDowns; };
    Other->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { ++OtherDowns; };
    Form.OnKeyDown = [this](TObject*, uint16_t&, TShiftState shift) {
      if (shift & ssAlt) ++FormSysKeys;
    };
    Form.SetKeyPreview(true);
    Form.Show();
    SetForegroundWindow(Form.Handle());
    Owner->SetFocus();
    Pump();
    Popup = std::make_unique<TvxCustomPopupWindow>(Owner);
    Popup->SetTakesFocus(false);
    Popup->SetBounds(0, 0, 150, 100);
    Popup->SetAnchorBounds(Owner->BoundsRect());
  }
  void Open() {
    Popup->ShowPopup(Owner);
    Pump();
  }
};

TEST_F(ContainerWin32, PopupOpensBelowItsOwnerAndOnlyOnce) {
  PopupScene scene;
  int shown = 0, closed = 0;
  scene.Popup->OnPopupShown = [&](TObject*) { ++shown; };
  scene.Popup->OnPopupClosed = [&](TObject*) { ++closed; };
  scene.Open();
  ASSERT_TRUE(scene.Popup->IsOpen());
  EXPECT_TRUE(IsWindowVisible(scene.Popup->Handle()));
  const TRect owner = vxControlScreenRectOrEmpty(scene.Owner);
  EXPECT_EQ(vxWindowScreenRectOrEmpty(scene.Popup->Handle()).Top, owner.Bottom);
  scene.Popup->ShowPopup(scene.Owner);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(vxOpenPopupCount(), 1);
  scene.Popup->HidePopup();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(scene.Popup->IsOpen());
  EXPECT_EQ(vxOpenPopupCount(), 0);
}

// Changing how an open popup follows a top-most owner makes its window
// anew and shows it again, after closing it, with the focus where it was.
TEST_F(ContainerWin32, AnOpenPopupChangingItsWindowShowsAgain) {
  PopupScene scene;
  std::vector<std::string> events;
  scene.Popup->OnPopupShowing = [&](TObject*) { events.push_back("showing"); };
  scene.Popup->OnPopupShown = [&](TObject*) { events.push_back("shown"); };
  scene.Popup->OnPopupClosing = [&](TObject*) { events.push_back("closing"); };
  scene.Popup->OnPopupClosed = [&](TObject*) { events.push_back("closed"); };
  scene.Open();
  const HWND before = scene.Popup->Handle();
  events.clear();
  scene.Popup->SetFollowsTopMostOwner(true);
  Pump();
  EXPECT_EQ(events, (std::vector<std::string>{"closing", "closed", "showing", "shown"}));
  ASSERT_TRUE(scene.Popup->IsOpen());
  EXPECT_NE(scene.Popup->Handle(), before);
  EXPECT_TRUE(IsWindowVisible(scene.Popup->Handle()));
  EXPECT_EQ(GetFocus(), scene.Owner->Handle());
  scene.Popup->HidePopup();
}

TEST_F(ContainerWin32, OutsideClickClosesThePopupAndReachesTheControl) {
  PopupScene scene;
  scene.Open();
  ASSERT_TRUE(scene.Popup->IsOpen());
  ClickAt(scene.Other->ClientToScreen(TPoint(10, 10)));
  EXPECT_TRUE(PumpUntil([&] { return scene.OtherDowns == 1; }));
  EXPECT_FALSE(scene.Popup->IsOpen());
  EXPECT_FALSE(IsWindowVisible(scene.Popup->Handle()));
}

// A popup opened from an edit on an MDI child closes when another child of
// the frame is clicked, and the click reaches that child; the client and the
// frame belong to the family, a form outside the frame does not.
TEST_F(ContainerWin32, OutsideClickInAnotherMdiChildClosesThePopup) {
  TMdiForm frame(nullptr);
  frame.SetBounds(60, 60, 640, 420);
  frame.Show();
  std::vector<std::unique_ptr<TMdiChildForm>> children;
  std::vector<TEdit*> edits;
  int downs = 0;
  for (int i = 0; i < 3; ++i) {
    children.push_back(std::make_unique<TMdiChildForm>(nullptr, &frame));
    auto* edit = new TEdit(children.back().get());
    edit->SetParent(children.back().get());
    edit->SetBounds(10, 10, 120, 21);
    edit->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    edits.push_back(edit);
    children.back()->Show();
  }
  frame.Tile();
  SetForegroundWindow(frame.Handle());
  Pump();
  TvxCustomPopupWindow popup(edits[0]);
  popup.SetTakesFocus(false);
  popup.SetBounds(0, 0, 150, 80);
  popup.SetAnchorBounds(edits[0]->BoundsRect());
  TForm outside(nullptr);
  outside.SetBounds(720, 500, 200, 120);
  outside.Show();
  popup.ShowPopup(edits[0]);
  Pump();
  ASSERT_TRUE(popup.IsOpen());
  EXPECT_TRUE(vxWindowInMdiFamily(&popup, frame.ClientHandle()));
  EXPECT_TRUE(vxWindowInMdiFamily(&popup, frame.Handle()));
  EXPECT_TRUE(vxWindowInMdiFamily(&popup, edits[2]->Handle()));
  EXPECT_FALSE(vxWindowInMdiFamily(&popup, edits[0]->Handle()));
  EXPECT_FALSE(vxWindowInMdiFamily(&popup, outside.Handle()));
  ClickAt(edits[1]->ClientToScreen(TPoint(10, 10)));
  EXPECT_TRUE(PumpUntil([&] { return downs == 1; }));
  EXPECT_FALSE(popup.IsOpen());
}

// Closing the last open popup draws its owner's form, when that is not the
// active form, with an inactive caption (WM_NCACTIVATE(False)), unless the
// form is an MDI frame.
TEST_F(ContainerWin32, ClosingTheLastPopupDrawsAnInactiveOwnerFormInactiveUnlessItIsAnMdiFrame) {
  for (bool mdi : {false, true}) {
    SCOPED_TRACE(mdi);
    std::unique_ptr<TForm> form = mdi ? std::make_unique<TMdiForm>(nullptr) : std::make_unique<TForm>(nullptr);
    form->SetBounds(60, 60, 400, 300);
    auto* owner = new TEdit(form.get());
    owner->SetParent(form.get());
    owner->SetBounds(10, 10, 120, 21);
    form->Show();
    TvxCustomPopupWindow popup(owner);
    popup.SetTakesFocus(false);
    popup.SetBounds(0, 0, 150, 80);
    popup.SetAnchorBounds(owner->BoundsRect());
    popup.ShowPopup(owner);
    Pump();
    ASSERT_TRUE(popup.IsOpen());
    // Another form of the program takes the activation from the owner's.
    TForm other(nullptr);
    other.SetBounds(600, 450, 200, 120);
    other.Show();
    SetForegroundWindow(other.Handle());
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == other.Handle() && !form->Active(); }));
    ASSERT_TRUE(popup.IsOpen());
    int inactive = 0;
    TvxWindowProcLinkedObject* hook = nullptr;
    hook = vxGetWindowProcController()->HookControlWindowProc(form.get(), [&](TMessage& m) {
      if (m.Msg == WM_NCACTIVATE && m.WParam == 0) ++inactive;
      vxCallPreviousWindowProc(hook, m);
    });
    popup.HidePopup();
    vxGetWindowProcController()->UnhookWindowProc(hook);
    EXPECT_EQ(inactive, mdi ? 0 : 1);
  }
}

// While a popup is open its owner's form keeps an active caption, whether
// the popup takes the activation or another window does: the form's
// procedure never hears WM_NCACTIVATE(False), and the message the form
// gets next reaches it.
TEST_F(ContainerWin32, TheOwnerFormKeepsItsCaptionAndItsNextMessageWhileThePopupIsOpen) {
  for (bool takesFocus : {false, true}) {
    SCOPED_TRACE(takesFocus ? "the popup takes the activation" : "another form takes the activation");
    PopupScene scene;
    constexpr UINT kProbe = WM_APP + 11;
    int inactive = 0, probes = 0;
    TvxWindowProcLinkedObject* hook = nullptr;
    hook = vxGetWindowProcController()->HookControlWindowProc(&scene.Form, [&](TMessage& m) {
      inactive += m.Msg == WM_NCACTIVATE && m.WParam == 0;
      probes += m.Msg == kProbe;
      vxCallPreviousWindowProc(hook, m);
    });
    scene.Popup->SetTakesFocus(takesFocus);
    scene.Popup->SetRunsModalLoop(false);
    scene.Popup->ShowPopup(takesFocus ? nullptr : scene.Owner);
    Pump();
    ASSERT_TRUE(scene.Popup->IsOpen());
    TForm other(nullptr);
    if (takesFocus) {
      ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == scene.Popup->Handle(); }));
    } else {
      other.SetBounds(600, 450, 200, 120);
      other.Show();
      SetForegroundWindow(other.Handle());
      ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == other.Handle(); }));
    }
    SendMessageA(scene.Form.Handle(), kProbe, 0, 0);
    EXPECT_EQ(inactive, 0) << "the owner form's caption went inactive";
    EXPECT_EQ(probes, 1) << "the owner form's next message was lost";
    scene.Popup->HidePopup();
    vxGetWindowProcController()->UnhookWindowProc(hook);
  }
}

TEST_F(ContainerWin32, ClickOnTheOwnerClosesThePopupAndIsDelivered) {
  PopupScene scene;
  scene.Open();
  ASSERT_TRUE(scene.Popup->IsOpen());
  ClickAt(scene.Owner->ClientToScreen(TPoint(10, 10)));
  EXPECT_TRUE(PumpUntil([&] { return scene.OwnerDowns == 1; }));
  EXPECT_FALSE(scene.Popup->IsOpen());
}

TEST_F(ContainerWin32, ClickInsideThePopupKeepsItOpen) {
  PopupScene scene;
  auto inside = new TButton(scene.Popup.get());
  inside->SetParent(scene.Popup.get());
  inside->SetBounds(10, 10, 60, 20);
  int clicks = 0;
  inside->OnClick = [&](TObject*) { ++clicks; };
  scene.Open();
  ClickAt(inside->ClientToScreen(TPoint(5, 5)));
  EXPECT_TRUE(PumpUntil([&] { return clicks == 1; }));
  EXPECT_TRUE(scene.Popup->IsOpen());
  scene.Popup->HidePopup();
}

TEST_F(ContainerWin32, AltKeysAreSwallowedWhileOpen) {
  PopupScene scene;
  scene.Open();
  ASSERT_TRUE(scene.Popup->IsOpen());
  ASSERT_EQ(GetFocus(), scene.Owner->Handle());
  Keys({{VK_MENU, false}, {'F', false}, {'F', true}, {VK_MENU, true}});
  Pump();
  PumpUntil([] { return GetAsyncKeyState(VK_MENU) >= 0; });
  Pump();
  EXPECT_EQ(scene.FormSysKeys, 0);
  EXPECT_TRUE(scene.Popup->IsOpen());
  // Alt+Down is a navigation key of the popup and gets through.
  Keys({{VK_MENU, false}, {VK_DOWN, false}, {VK_DOWN, true}, {VK_MENU, true}});
  EXPECT_TRUE(PumpUntil([&] { return scene.FormSysKeys > 0; }));
  scene.Popup->HidePopup();
  // Closed: Alt keys reach the form again.
  scene.FormSysKeys = 0;
  Keys({{VK_MENU, false}, {'F', false}, {'F', true}, {VK_MENU, true}});
  EXPECT_TRUE(PumpUntil([&] { return scene.FormSysKeys > 0; }));
}

TEST_F(ContainerWin32, ModalPopupDropsAltMenuKeysAndClosesOnRequest) {
  PopupScene scene;
  scene.Popup->SetTakesFocus(true);
  scene.Popup->HandleNeeded();
  int ownerSysKeys = 0;
  scene.Owner->SetWindowProc([&](TMessage& m) {
    if (m.Msg == WM_SYSKEYDOWN) ++ownerSysKeys;
    scene.Owner->WndProc(m);
  });
  // Queued before the popup opens: Alt+Space for the owner, then the close
  // request the modal loop ends on.
  PostMessageA(scene.Owner->Handle(), WM_SYSKEYDOWN, VK_SPACE, 1 << 29);
  scene.Popup->PostCloseRequest();
  scene.Popup->ShowPopup(nullptr);
  EXPECT_FALSE(scene.Popup->IsOpen());
  EXPECT_FALSE(IsWindowVisible(scene.Popup->Handle()));
  Pump();
  EXPECT_EQ(ownerSysKeys, 0);
}

TEST_F(ContainerWin32, ClosingAFocusPopupClosesItsOwnersWindow) {
  PopupScene scene;
  scene.Popup->SetTakesFocus(true);
  scene.Popup->SetRunsModalLoop(false);
  scene.Popup->ShowPopup(nullptr);
  Pump();
  ASSERT_TRUE(scene.Popup->IsOpen());
  SendMessageA(scene.Popup->Handle(), WM_CLOSE, 0, 0);
  Pump();
  EXPECT_FALSE(scene.Popup->IsOpen());
  EXPECT_FALSE(IsWindowVisible(scene.Form.Handle()));
}

TEST_F(ContainerWin32, ANestedPopupCountsAsPartOfTheFirst) {
  PopupScene scene;
  auto inner = new TEdit(scene.Popup.get());
  inner->SetParent(scene.Popup.get());
  inner->SetBounds(10, 10, 100, 21);
  scene.Open();
  TvxCustomPopupWindow nested(inner);
  nested.SetTakesFocus(false);
  nested.SetBounds(0, 0, 120, 60);
  nested.SetAnchorBounds(inner->BoundsRect());
  auto button = new TButton(&nested);
  button->SetParent(&nested);
  button->SetBounds(5, 5, 80, 20);
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  nested.ShowPopup(nullptr);
  Pump();
  ASSERT_EQ(vxOpenPopupCount(), 2);
  EXPECT_TRUE(vxIsWindowInsideControl(scene.Popup.get(), nested.Handle()));

  ClickAt(button->ClientToScreen(TPoint(5, 5)));
  EXPECT_TRUE(PumpUntil([&] { return clicks == 1; }));
  EXPECT_EQ(vxOpenPopupCount(), 2);
  // A click on the form closes both.
  ClickAt(scene.Other->ClientToScreen(TPoint(10, 10)));
  EXPECT_TRUE(PumpUntil([&] { return scene.OtherDowns == 1; }));
  EXPECT_EQ(vxOpenPopupCount(), 0);
}

// Two popups that take the focus: the newer losing the activation to the
// older closes the newer alone.
TEST_F(ContainerWin32, DeactivatingTheNewerPopupTowardsTheOlderClosesOnlyTheNewer) {
  PopupScene scene;
  scene.Popup->SetTakesFocus(true);
  scene.Popup->SetRunsModalLoop(false);
  auto inner = new TEdit(scene.Popup.get());
  inner->SetParent(scene.Popup.get());
  inner->SetBounds(10, 10, 100, 21);
  scene.Popup->ShowPopup(inner);
  Pump();
  TvxCustomPopupWindow newer(inner);
  newer.SetRunsModalLoop(false);
  newer.SetBounds(0, 0, 120, 60);
  newer.SetAnchorBounds(inner->BoundsRect());
  auto edit = new TEdit(&newer);
  edit->SetParent(&newer);
  edit->SetBounds(5, 5, 100, 21);
  newer.ShowPopup(edit);
  Pump();
  ASSERT_EQ(vxOpenPopupCount(), 2);
  ASSERT_EQ(GetFocus(), edit->Handle());

  SetForegroundWindow(scene.Popup->Handle());
  inner->SetFocus();
  Pump();
  EXPECT_FALSE(newer.IsOpen());
  EXPECT_TRUE(scene.Popup->IsOpen());
  EXPECT_EQ(vxOpenPopupCount(), 1);
  scene.Popup->HidePopup();
}

TEST_F(ContainerWin32, HidingTheOwnerClosesThePopup) {
  PopupScene scene;
  scene.Open();
  ASSERT_TRUE(scene.Popup->IsOpen());
  scene.Owner->Hide();
  Pump();
  EXPECT_FALSE(scene.Popup->IsOpen());
}

// Ends a popup's own loop five seconds on, should the input meant to end
// it go astray; Disarm answers whether it had to.
struct ModalGuard {
  static void Arm(TvxCustomPopupWindow* popup) {
    Popup() = popup;
    Fired() = false;
    Timer() = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) {
      Fired() = true;
      Popup()->PostCloseRequest();
    });
  }
  static bool Disarm() {
    KillTimer(nullptr, Timer());
    return Fired();
  }
  static TvxCustomPopupWindow*& Popup() {
    static TvxCustomPopupWindow* popup = nullptr;
    return popup;
  }
  static bool& Fired() {
    static bool fired = false;
    return fired;
  }
  static UINT_PTR& Timer() {
    static UINT_PTR timer = 0;
    return timer;
  }
};

// Opening a focus-taking popup moves the activation to it without the
// owner form firing OnDeactivate, whether the popup focuses a control of
// its own or itself.
TEST_F(ContainerWin32, OpeningAFocusTakingPopupFiresNoDeactivationOnTheOwnerForm) {
  for (bool onControl : {true, false}) {
    SCOPED_TRACE(onControl ? "a control of the popup" : "the popup itself");
    PopupScene scene;
    TButton* inside = nullptr;
    if (onControl) {
      inside = new TButton(scene.Popup.get());
      inside->SetParent(scene.Popup.get());
      inside->SetBounds(10, 10, 60, 20);
    }
    scene.Popup->SetTakesFocus(true);
    scene.Popup->SetRunsModalLoop(false);
    int deactivations = 0;
    scene.Form.OnDeactivate = [&](TObject*) { ++deactivations; };
    scene.Popup->ShowPopup(inside);
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == scene.Popup->Handle(); }));
    Pump();
    EXPECT_EQ(deactivations, 0);
    // The popup counts as focused with the focus on it or on a control of its own.
    EXPECT_TRUE(scene.Popup->Focused());
    scene.Popup->HidePopup();
    Pump();
    EXPECT_FALSE(scene.Popup->Focused());
  }
}

// Inside an open popup a shortcut is first one of the popup's own, then
// one of the owner control's form; an ordinary key stays with the popup's
// control.
TEST_F(ContainerWin32, ThePopupsShortCutsComeBeforeThoseOfItsOwnersForm) {
  PopupScene scene;
  std::vector<std::string> ran;
  auto run = [&ran](const char* name) { return [&ran, name](TObject*) { ran.push_back(name); }; };
  TMainMenu formMenu(nullptr), popupMenu(nullptr);
  TMenuItem* file = formMenu.Items()->Add("File");
  file->Add("Save", run("form save"))->SetShortCut(scCtrl | 'S');
  file->Add("Open", run("form open"))->SetShortCut(scCtrl | 'O');
  popupMenu.Items()->Add("Popup")->Add("Save", run("popup save"))->SetShortCut(scCtrl | 'S');
  scene.Form.SetMenu(&formMenu);
  scene.Popup->SetMenu(&popupMenu);
  auto* inside = new TEdit(scene.Popup.get());
  inside->SetParent(scene.Popup.get());
  inside->SetBounds(10, 10, 100, 21);
  scene.Popup->SetTakesFocus(true);
  scene.Popup->SetRunsModalLoop(false);
  scene.Popup->ShowPopup(inside);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == inside->Handle(); }));

  const struct {
    uint16_t key;
    std::vector<std::string> ran;
  } cases[] = {{'S', {"popup save"}}, {'O', {"form open"}}, {'Q', {}}};
  for (const auto& c : cases) {
    ran.clear();
    real_input::Chord(VK_CONTROL, c.key);
    EXPECT_EQ(ran, c.ran) << "Ctrl+" << char(c.key);
  }
  ran.clear();
  real_input::Type("a");
  EXPECT_EQ(inside->Text(), "a");
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(scene.Popup->IsOpen());
  scene.Popup->HidePopup();
  scene.Popup->SetMenu(nullptr);
  scene.Form.SetMenu(nullptr);
}

// A focus-taking popup hands the activation back to its owner form when
// it closes, and the form fires neither OnActivate nor OnDeactivate for
// that, whichever way the popup goes: the hooks (a click outside, on the
// owner, on the form's caption; the owner hidden or moved out of sight),
// the popup's deactivation, a posted close request, and in its own loop a
// modal result (Escape, an item selected).
TEST_F(ContainerWin32, ClosingAPopupFiresNoActivationEventOnTheOwnerForm) {
  struct Route {
    const char* Name;
    bool Modal;
    bool OwnerFormActiveAfter;  // else the other form
    std::function<void(PopupScene&, TButton& select)> Close;
  };
  auto caption = [](TForm& form) {
    const TRect r = vxWindowScreenRectOrEmpty(form.Handle());
    return TPoint(r.Left + 80, r.Top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2);
  };
  TForm elsewhere(nullptr);
  elsewhere.SetBounds(600, 100, 200, 120);
  const Route routes[] = {
      {"click outside", false, true, [](PopupScene& s, TButton&) { ClickAt(s.Other->ClientToScreen(TPoint(10, 10))); }},
      {"click on the owner", false, true,
       [](PopupScene& s, TButton&) { ClickAt(s.Owner->ClientToScreen(TPoint(10, 10))); }},
      {"click on the caption", false, true, [&](PopupScene& s, TButton&) { ClickAt(caption(s.Form)); }},
      {"owner hidden", false, true, [](PopupScene& s, TButton&) { s.Owner->Hide(); }},
      {"owner moved out of sight", false, true,
       [](PopupScene& s, TButton&) {
         SetWindowPos(s.Owner->Handle(), nullptr, 0, 0, 0, 0,
                      SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
       }},
      {"another form activated", false, false,
       [&](PopupScene&, TButton&) {
         elsewhere.Show();
         SetForegroundWindow(elsewhere.Handle());
       }},
      {"close request", false, true, [](PopupScene& s, TButton&) { s.Popup->PostCloseRequest(); }},
      {"Escape", true, true, [](PopupScene&, TButton&) { real_input::Key(VK_ESCAPE); }},
      {"item selected", true, true,
       [](PopupScene&, TButton& select) { ClickAt(select.ClientToScreen(TPoint(5, 5))); }},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.Name);
    PopupScene scene;
    auto* select = new TButton(scene.Popup.get());
    select->SetParent(scene.Popup.get());
    select->SetBounds(10, 10, 60, 20);
    select->OnClick = [&](TObject*) { scene.Popup->SetModalResult(mrOk); };
    scene.Popup->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
      if (key == VK_ESCAPE) scene.Popup->SetModalResult(mrCancel);
    };
    scene.Popup->SetTakesFocus(true);
    scene.Popup->SetRunsModalLoop(route.Modal);
    int events = 0;
    scene.Form.OnActivate = [&](TObject*) { ++events; };
    scene.Form.OnDeactivate = [&](TObject*) { ++events; };
    // Counted from when the popup holds the activation.
    auto shown = [&] {
      EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == scene.Popup->Handle(); }));
      Pump();
      events = 0;
    };
    if (route.Modal) {
      scene.Popup->OnPopupShown = [&](TObject*) {
        shown();
        route.Close(scene, *select);
        ModalGuard::Arm(scene.Popup.get());
      };
      scene.Popup->ShowPopup(select);
      EXPECT_FALSE(ModalGuard::Disarm()) << "the popup's loop ended on the guard";
    } else {
      scene.Popup->ShowPopup(select);
      shown();
      route.Close(scene, *select);
    }
    EXPECT_TRUE(PumpUntil([&] { return !scene.Popup->IsOpen(); }));
    Pump();
    EXPECT_EQ(events, 0);
    EXPECT_EQ(GetActiveWindow(), route.OwnerFormActiveAfter ? scene.Form.Handle() : elsewhere.Handle());
    EXPECT_EQ(scene.Form.Active(), route.OwnerFormActiveAfter);
    elsewhere.Hide();
  }
}

// A modal result closes a popup in its own loop, and the loop still
// handles the message that comes next before ShowPopup returns: here one
// posted by the click that chose the result.
TEST_F(ContainerWin32, TheMessageAfterAModalResultIsHandledBeforeShowPopupReturns) {
  constexpr UINT kAfterResult = WM_APP + 21;
  PopupScene scene;
  auto* select = new TButton(scene.Popup.get());
  select->SetParent(scene.Popup.get());
  select->SetBounds(10, 10, 60, 20);
  select->OnClick = [&](TObject*) {
    scene.Popup->SetModalResult(mrOk);
    PostMessageA(scene.Form.Handle(), kAfterResult, 0, 0);
  };
  bool handled = false;
  const TWndMethod previous = scene.Form.WindowProc();
  scene.Form.SetWindowProc([&](TMessage& m) {
    if (m.Msg == kAfterResult) handled = true;
    previous(m);
  });
  scene.Popup->SetTakesFocus(true);
  scene.Popup->OnPopupShown = [&](TObject*) {
    ClickAt(select->ClientToScreen(TPoint(5, 5)));
    ModalGuard::Arm(scene.Popup.get());
  };
  scene.Popup->ShowPopup(select);
  const bool handledInTheLoop = handled;
  EXPECT_FALSE(ModalGuard::Disarm()) << "the popup's loop ended on the guard";
  EXPECT_FALSE(scene.Popup->IsOpen());
  EXPECT_TRUE(handledInTheLoop);
  scene.Form.SetWindowProc(previous);
}

// A popup closed from inside the popup hooks leaves the thread's other
// hooks that message, round after round.
TEST_F(ContainerWin32, PopupHooksLeaveTheChainWhole) {
  static std::vector<std::pair<HWND, WPARAM>> hidden;
  hidden.clear();
  HHOOK older = SetWindowsHookExA(
      WH_CALLWNDPROC,
      [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && m->message == WM_SHOWWINDOW) hidden.emplace_back(m->hwnd, m->wParam);
        return CallNextHookEx(nullptr, code, wParam, lParam);
      },
      nullptr, GetCurrentThreadId());
  ASSERT_NE(older, nullptr);
  PopupScene scene;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    scene.Owner->Show();
    scene.Open();
    ASSERT_TRUE(scene.Popup->IsOpen());
    hidden.clear();
    scene.Owner->Hide();
    Pump();
    EXPECT_FALSE(scene.Popup->IsOpen());
    EXPECT_NE(std::find(hidden.begin(), hidden.end(), std::make_pair(scene.Owner->Handle(), WPARAM(0))), hidden.end());
  }
  UnhookWindowsHookEx(older);
}

// A popup that fits itself into the work area the test gives it.
class FittingPopup : public TvxCustomPopupWindow {
 public:
  using TvxCustomPopupWindow::TvxCustomPopupWindow;
  bool CanFitToWorkArea() override { return Fits; }
  bool Fits = true;
};

TEST_F(ContainerWin32, FitToWorkAreaTable) {
  TForm form(nullptr);
  struct Case {
    const char* name;
    bool fits;
    TPoint p;
    TRect area;
    TPoint expectedP;
    int width, height;
  } cases[] = {
      {"below", true, {100, 100}, {0, 0, 800, 600}, {100, 100}, 200, 150},
      {"clamped at the bottom", true, {100, 500}, {0, 0, 800, 600}, {100, 500}, 200, 100},
      {"above the top", true, {100, -50}, {0, 0, 800, 600}, {100, 0}, 200, 100},
      {"too big", true, {0, 0}, {0, 0, 120, 90}, {0, 0}, 120, 90},
      {"past the bottom", true, {100, 650}, {0, 0, 800, 600}, {100, 450}, 200, 150},
      {"not fitting: left alone", false, {100, 500}, {0, 0, 800, 600}, {100, 500}, 200, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FittingPopup popup(&form);
    popup.Fits = c.fits;
    popup.WorkAreaAt = [&c](TPoint) { return c.area; };
    popup.SetBounds(0, 0, 200, 150);
    TPoint p = c.p;
    popup.FitToWorkArea(p);
    EXPECT_EQ(p, c.expectedP);
    EXPECT_EQ(popup.Width(), c.width);
    EXPECT_EQ(popup.Height(), c.height);
  }
}

// --- Inner list box --------------------------------------------------------------------------------

TEST_F(ContainerWin32, TypingSearchesTheItems) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 300, 300);
  TvxCustomInnerListBox list(&form);
  list.SetParent(&form);
  list.SetBounds(10, 10, 200, 200);
  for (const char* item : {"apple", "banana", "abacus", "about", "cherry", "Abbey"}) list.Items()->Add(item);
  uint32_t now = 10000;
  list.Clock = [&] { return now; };
  form.Show();
  SetForegroundWindow(form.Handle());
  list.SetFocus();
  Pump();
  int clicks = 0;
  list.OnClick = [&](TObject*) { ++clicks; };

  // "a" then "b" 100 ms apart: one search for "ab", the first item that
  // starts with it (case aside), and neither key reaches the list box.
  Keys({{'A', false}, {'A', true}});
  ASSERT_TRUE(PumpUntil([&] { return list.SearchFilter() == "a"; }));
  EXPECT_EQ(list.ItemIndex(), 0);
  now += 100;
  Keys({{'B', false}, {'B', true}});
  ASSERT_TRUE(PumpUntil([&] { return list.SearchFilter() == "ab"; }));
  EXPECT_EQ(list.ItemIndex(), 2);
  EXPECT_EQ(list.Items()->Get(list.ItemIndex()), "abacus");
  EXPECT_EQ(clicks, 2);

  // After 500 ms a key starts a new search.
  now += 500;
  Keys({{'C', false}, {'C', true}});
  ASSERT_TRUE(PumpUntil([&] { return list.SearchFilter() == "c"; }));
  EXPECT_EQ(list.Items()->Get(list.ItemIndex()), "cherry");

  // Backspace shortens the filter; an empty one selects the first item.
  now += 10;
  Keys({{VK_BACK, false}, {VK_BACK, true}});
  ASSERT_TRUE(PumpUntil([&] { return list.SearchFilter().empty(); }));
  EXPECT_EQ(list.ItemIndex(), 0);
}

// A virtual list holds no text: typing asks the list's data search, and
// in a list that selects many the item found becomes the one selection.
TEST_F(ContainerWin32, TypingSearchesAVirtualListThroughItsDataSearch) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 300, 300);
  TvxCustomInnerListBox list(&form);
  list.SetParent(&form);
  list.SetBounds(10, 10, 200, 200);
  list.SetStyle(lbVirtual);
  list.SetMultiSelect(true);
  list.SetCount(100);
  std::vector<String> asked;
  list.OnDataFind = [&](TObject*, const String& text) {
    asked.push_back(text);
    for (int i = 0; i < 100; ++i)
      if (SameText(text, Format("Item %d", {i}).substr(0, text.size()))) return i;
    return -1;
  };
  uint32_t now = 10000;
  list.Clock = [&] { return now; };
  form.Show();
  SetForegroundWindow(form.Handle());
  list.SetFocus();
  Pump();
  for (int i : {3, 5, 7}) list.SetSelected(i, true);
  for (char key : {'I', 'T', 'E', 'M', ' ', '4', '2'}) {
    Keys({{uint16_t(key == ' ' ? VK_SPACE : key), false}, {uint16_t(key == ' ' ? VK_SPACE : key), true}});
    now += 50;
  }
  ASSERT_TRUE(PumpUntil([&] { return list.SearchFilter() == "item 42"; }));
  EXPECT_EQ(asked.back(), "item 42");
  EXPECT_EQ(list.ItemIndex(), 42);
  EXPECT_EQ(list.SelCount(), 1);
  EXPECT_TRUE(list.Selected(42));
}

// Past 65,535 items the item found is still the one selection: those
// selected beyond the 16-bit indices are cleared too, and the item found
// is the one selected, not its index cut to 16 bits.
TEST_F(ContainerWin32, TypingInAListOfMoreThan65536ItemsSelectsOnlyTheItemFound) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 300, 300);
  TvxCustomInnerListBox list(&form);
  list.SetParent(&form);
  list.SetBounds(10, 10, 200, 200);
  list.SetStyle(lbVirtual);
  list.SetMultiSelect(true);
  list.SetCount(70000);
  list.OnDataFind = [](TObject*, const String&) { return 69999; };
  form.Show();
  SetForegroundWindow(form.Handle());
  list.SetFocus();
  Pump();
  for (int i : {3, 68000}) list.SetSelected(i, true);
  Keys({{'X', false}, {'X', true}});
  ASSERT_TRUE(PumpUntil([&] { return list.SearchFilter() == "x"; }));
  EXPECT_EQ(list.ItemIndex(), 69999);
  EXPECT_EQ(list.SelCount(), 1);
  EXPECT_TRUE(list.Selected(69999));
  EXPECT_FALSE(list.Selected(68000));
}

// Owner-drawn items: the selected one on the highlight in the highlight's
// text colour, the others on the list's colour in its font's; a handler
// draws in their place and then no focus frame is drawn over its items.
TEST_F(ContainerWin32, InnerListBoxDrawsItsOwnerDrawnItems) {
  // Colours of their own, so that no two of them coincide.
  TPinnedSystemColors pinned({{COLOR_WINDOW, RGB(250, 250, 240)},
                              {COLOR_WINDOWTEXT, RGB(0, 0, 64)},
                              {COLOR_HIGHLIGHT, RGB(0, 90, 160)},
                              {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)}});
  TForm form(nullptr);
  form.SetBounds(100, 100, 300, 300);
  TvxCustomInnerListBox list(&form);
  list.SetParent(&form);
  list.SetBounds(10, 10, 200, 200);
  list.SetStyle(lbOwnerDrawFixed);
  list.SetItemHeight(20);
  list.SetColor(clWindow);
  list.Font()->SetColor(clWindowText);
  for (const char* item : {"WWWWWW", "WWWWWW", "WWWWWW"}) list.Items()->Add(item);
  form.Show();
  SetForegroundWindow(form.Handle());
  list.SetFocus();
  list.SetItemIndex(1);
  Pump();
  // No border of its own: its client area is the whole window.
  RECT client{};
  GetClientRect(list.Handle(), &client);
  EXPECT_EQ(client.bottom, 200);
  EXPECT_FALSE(GetWindowLongPtrA(list.Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  const auto pixels = [&](int item) {
    list.Repaint();
    HDC dc = GetDC(list.Handle());
    std::vector<COLORREF> row;
    for (int x = 0; x < 120; ++x)
      for (int y = item * 20 + 2; y < item * 20 + 18; ++y) row.push_back(GetPixel(dc, x, y));
    ReleaseDC(list.Handle(), dc);
    return row;
  };
  const auto count = [](const std::vector<COLORREF>& row, TColor color) {
    return std::count(row.begin(), row.end(), COLORREF(ColorToRGB(color)));
  };
  const std::vector<COLORREF> plain = pixels(0), selected = pixels(1);
  EXPECT_GT(count(plain, clWindow), 0);
  EXPECT_GT(count(plain, clWindowText), 20);
  EXPECT_EQ(count(plain, clHighlight), 0);
  EXPECT_GT(count(selected, clHighlight), 0);
  EXPECT_GT(count(selected, clHighlightText), 20);
  EXPECT_EQ(count(selected, clWindow), 0);
  std::vector<int> drawn;
  list.OnDrawItem = [&](TObject*, int index, HDC dc, const TRect& r, UINT) {
    drawn.push_back(index);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT rect = r;
    FillRect(dc, &rect, red);
    DeleteObject(red);
  };
  EXPECT_FALSE(list.DrawsFocusRect());
  const std::vector<COLORREF> handled = pixels(1);
  EXPECT_EQ(std::count(handled.begin(), handled.end(), RGB(255, 0, 0)), long(handled.size()));
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), 1), drawn.end());
  HDC dc = GetDC(list.Handle());
  EXPECT_EQ(GetPixel(dc, 0, 20), RGB(255, 0, 0));
  ReleaseDC(list.Handle(), dc);
}

// A handler that throws while an item is drawn leaves the item's DC as it
// came: the list's font and brush out of it, and the canvas off it (the
// next item is drawn on another DC).
TEST_F(ContainerWin32, InnerListBoxLetsGoOfTheItemsDCWhenItsDrawingThrows) {
  TForm form(nullptr);
  TvxCustomInnerListBox list(&form);
  list.SetParent(&form);
  list.SetStyle(lbOwnerDrawFixed);
  list.Items()->Add("item");
  list.Font()->SetName("Tahoma");
  list.SetColor(clRed);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 100, 20);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT), brush = GetCurrentObject(dc, OBJ_BRUSH);
  int drawn = 0;
  list.OnDrawItem = [&](TObject*, int, HDC itemDC, const TRect&, UINT) {
    ++drawn;
    EXPECT_NE(GetCurrentObject(itemDC, OBJ_FONT), font);  // the list's font is in
    throw std::runtime_error("the item cannot be drawn");
  };
  for (UINT state : {UINT(0), UINT(ODS_SELECTED | ODS_FOCUS)}) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_LISTBOX;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = state;
    item.hwndItem = list.Handle();
    item.hDC = dc;
    item.rcItem = RECT{0, 0, 100, 20};
    EXPECT_THROW(list.Perform(CN_DRAWITEM, 0, LPARAM(&item)), std::runtime_error);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font) << state;
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush) << state;
    EXPECT_FALSE(list.Canvas()->HandleAllocated()) << state;
  }
  EXPECT_EQ(drawn, 2);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

// In a container that drags by itself, a list that selects many selects
// with Shift and Ctrl clicks without dragging; a plain press on a selected
// item drags the container and keeps the selection; a press elsewhere
// selects that item and drags too.
TEST_F(ContainerWin32, MultiSelectClicksSelectAndAPressOnASelectedItemDragsTheContainer) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 300, 300);
  auto container = new TvxContainer(&form);
  container->SetParent(&form);
  container->SetBounds(10, 10, 220, 200);
  auto list = new TvxCustomInnerListBox(container);
  list->SetParent(container);
  list->SetContainer(container);
  container->SetInnerControl(list);
  list->SetMultiSelect(true);
  for (const char* item : {"alpha", "beta", "gamma", "delta", "epsilon"}) list->Items()->Add(item);
  container->SetDragMode(dmAutomatic);
  form.Show();
  SetForegroundWindow(form.Handle());
  container->SetFocus();
  Pump();
  const auto itemPoint = [&](int index) {
    const TRect r = list->ItemRect(index);
    return list->ClientToScreen(TPoint(r.Left + 10, (r.Top + r.Bottom) / 2));
  };
  const auto selection = [&] {
    std::vector<int> chosen;
    for (int i = 0; i < 5; ++i)
      if (list->Selected(i)) chosen.push_back(i);
    return chosen;
  };
  MouseTo(itemPoint(0), true);
  Pump();
  Keys({{VK_SHIFT, false}});
  MouseTo(itemPoint(2), true);
  Keys({{VK_SHIFT, true}});
  Pump();
  EXPECT_EQ(selection(), (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(container->Dragging());
  Keys({{VK_CONTROL, false}});
  MouseTo(itemPoint(4), true);
  Keys({{VK_CONTROL, true}});
  Pump();
  EXPECT_EQ(selection(), (std::vector<int>{0, 1, 2, 4}));
  EXPECT_FALSE(container->Dragging());

  real_input::MouseAt(itemPoint(1), MOUSEEVENTF_LEFTDOWN);
  Pump();
  EXPECT_TRUE(container->Dragging());
  EXPECT_EQ(selection(), (std::vector<int>{0, 1, 2, 4}));
  real_input::MouseAt(itemPoint(1), MOUSEEVENTF_LEFTUP);
  Pump();
  EXPECT_FALSE(container->Dragging());
  EXPECT_EQ(list->DragMode(), dmAutomatic);  // given back after the press

  real_input::MouseAt(itemPoint(3), MOUSEEVENTF_LEFTDOWN);
  Pump();
  EXPECT_TRUE(container->Dragging());
  EXPECT_EQ(selection(), (std::vector<int>{3}));
  real_input::MouseAt(itemPoint(3), MOUSEEVENTF_LEFTUP);
  Pump();
  EXPECT_FALSE(container->Dragging());
}

// What a container passes on to its inner control: invalidation and
// updates, its drag kind; a caption past 64 KB reaches the window whole;
// scaled, a font assigned to its style scales with it.
TEST_F(ContainerWin32, TheInnerControlFollowsTheContainer) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 300, 300);
  auto container = new TvxContainer(&form);
  container->SetParent(&form);
  container->SetBounds(10, 10, 220, 200);
  auto list = new TvxCustomInnerListBox(container);
  list->SetParent(container);
  list->SetContainer(container);
  container->SetInnerControl(list);
  list->Items()->Add("one");
  form.Show();
  Pump();
  UpdateWindow(form.Handle());
  RECT dirty{};
  ASSERT_FALSE(GetUpdateRect(list->Handle(), &dirty, FALSE));
  container->Invalidate();
  EXPECT_TRUE(GetUpdateRect(list->Handle(), &dirty, FALSE));
  container->Update();
  EXPECT_FALSE(GetUpdateRect(list->Handle(), &dirty, FALSE));

  container->SetDragKind(dkDock);
  EXPECT_EQ(list->DragKind(), dkDock);

  TvxContainer captioned(nullptr);
  captioned.SetParentWindow(form.Handle());
  const String longCaption = String(69990, 'x') + "0123456789";
  captioned.SetText(longCaption);
  captioned.HandleNeeded();
  ASSERT_EQ(GetWindowTextLengthA(captioned.Handle()), 70000);
  EXPECT_EQ(captioned.Text(), longCaption);

  container->Style()->GetFont()->SetName("Tahoma");
  container->Style()->GetFont()->SetSize(10);
  ASSERT_TRUE(container->Style()->HasAssignedValue(svFont));
  container->ChangeScale(3, 2);
  EXPECT_EQ(container->Style()->GetFont()->Size(), 15);
  EXPECT_EQ(container->Font()->Size(), 15);
  EXPECT_EQ(container->BoundsRect(), TRect(15, 15, 345, 315));

  // While it loads, the style's font follows only with the control's font
  // scaling flag, which the scaling then clears.
  container->BeginLoading();
  ASSERT_FALSE(container->FontScalingFlag());
  container->ChangeScale(2, 3);
  EXPECT_EQ(container->Style()->GetFont()->Size(), 15);
  EXPECT_EQ(container->BoundsRect(), TRect(10, 10, 230, 210));
  container->SetFontScalingFlag(true);
  container->ChangeScale(3, 2);
  EXPECT_EQ(container->Style()->GetFont()->Size(), 23);
  EXPECT_FALSE(container->FontScalingFlag());
  container->CancelLoading();
}

TEST_F(ContainerWin32, MirroredPageNeverExceedsTheRange) {
  // The native bar takes a page as large as the whole range plus one; the
  // painted bar would refuse it.
  TForm form(nullptr);
  HWND wnd = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VSCROLL, 0, 0, 100, 100, form.Handle(), nullptr,
                             nullptr, nullptr);
  SCROLLINFO info{sizeof info, SIF_ALL | SIF_DISABLENOSCROLL, 0, 9, 10, 4, 0};
  SetScrollInfo(wnd, SB_VERT, &info, FALSE);
  TvxScrollBar bar(nullptr);
  bar.SetKind(sbVertical);
  EXPECT_NO_THROW(vxMirrorScrollInfo(&bar, wnd, SB_VERT));
  EXPECT_EQ(bar.Min(), 0);
  EXPECT_EQ(bar.Max(), 9);
  EXPECT_EQ(bar.PageSize(), 9);
  DestroyWindow(wnd);
}

TEST_F(ContainerWin32, ListBoxInAContainerHandsEnterToIt) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 300, 300);
  auto container = new TvxContainer(&form);
  container->SetParent(&form);
  container->SetBounds(10, 10, 220, 200);
  auto list = new TvxCustomInnerListBox(container);
  list->SetParent(container);
  list->SetContainer(container);
  container->SetInnerControl(list);
  for (const char* item : {"alpha", "beta", "gamma"}) list->Items()->Add(item);
  std::vector<char> containerKeys;
  container->OnKeyPress = [&](TObject*, char& key) { containerKeys.push_back(key); };
  form.Show();
  SetForegroundWindow(form.Handle());
  container->SetFocus();
  Pump();
  ASSERT_EQ(GetFocus(), list->Handle());
  Keys({{'G', false}, {'G', true}});
  ASSERT_TRUE(PumpUntil([&] { return list->SearchFilter() == "g"; }));
  EXPECT_EQ(list->ItemIndex(), 2);
  Keys({{VK_RETURN, false}, {VK_RETURN, true}});
  ASSERT_TRUE(PumpUntil([&] { return containerKeys.size() == 2; }));
  EXPECT_EQ(containerKeys, (std::vector<char>{'g', '\r'}));
  // Enter went to the container, not into the search.
  EXPECT_EQ(list->SearchFilter(), "g");
  EXPECT_TRUE(container->LastState() & csfActive);
}


// A container that records what its inner controls bring it.
class TRecordingContainer : public TvxContainer {
 public:
  using TvxContainer::TvxContainer;
  bool HandleMouseWheel(TShiftState, int, TPoint) override {
    ++wheels;
    return takesWheel;
  }
  void HandleMouseMove(TShiftState shift, int x, int y) override {
    TvxContainer::HandleMouseMove(shift, x, y);
    lastMove = TPoint(x, y);
  }
  void HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
    TvxContainer::HandleMouseDown(button, shift, x, y);
    lastDown = TPoint(x, y);
  }
  void HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
    TvxContainer::HandleMouseUp(button, shift, x, y);
    lastUp = TPoint(x, y);
  }
  int wheels = 0;
  bool takesWheel = true;
  TPoint lastMove{-1, -1}, lastDown{-1, -1}, lastUp{-1, -1};
};

void Wheel(int delta) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = MOUSEEVENTF_WHEEL;
  in.mi.mouseData = DWORD(delta);
  SendInput(1, &in, sizeof in);
}

// The inner list box forwards nothing itself: the link brings the
// container the wheel first (the list scrolls only when the container
// leaves it) and the mouse in the container's coordinates.
TEST_F(ContainerWin32, InnerListBoxOffersTheWheelToItsContainerFirst) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 300, 300);
  auto container = new TRecordingContainer(&form);
  container->SetParent(&form);
  container->SetBounds(10, 10, 220, 200);
  auto list = new TvxCustomInnerListBox(container);
  list->SetParent(container);
  list->SetContainer(container);
  container->SetInnerControl(list);
  for (int i = 0; i < 60; ++i) list->Items()->Add(Format("item %d", {i}));
  form.Show();
  SetForegroundWindow(form.Handle());
  container->SetFocus();
  Pump();
  ASSERT_EQ(GetFocus(), list->Handle());
  const TPoint inList(20, 30);
  MouseTo(list->ClientToScreen(inList), false);
  // The pointer may have rested over the list before it moved there: the
  // move that counts is the last one.
  const TPoint expected(inList.X + list->Left(), inList.Y + list->Top());
  EXPECT_TRUE(PumpUntil([&] { return container->lastMove == expected; }));
  EXPECT_EQ(container->lastMove, expected);

  Wheel(-WHEEL_DELTA);
  ASSERT_TRUE(PumpUntil([&] { return container->wheels == 1; }));
  EXPECT_EQ(SendMessageA(list->Handle(), LB_GETTOPINDEX, 0, 0), 0);
  container->takesWheel = false;
  Wheel(-WHEEL_DELTA);
  ASSERT_TRUE(PumpUntil([&] { return SendMessageA(list->Handle(), LB_GETTOPINDEX, 0, 0) > 0; }));
  EXPECT_EQ(container->wheels, 2);
}

// A list box in another window (a popup that holds an editor's list) whose
// container is the editor: the points of its mouse moves, presses and
// releases reach the container moved by the list box's Left and Top, as
// the container's coordinates of a point of the list box, wherever the two
// windows lie on the screen.
TEST_F(ContainerWin32, AListBoxInAPopupBringsItsContainerPointsMovedByItsPosition) {
  TForm form(nullptr), popup(nullptr);
  form.SetBounds(100, 100, 300, 200);
  popup.SetBounds(150, 260, 200, 150);
  popup.SetBorderStyle(bsNone);
  auto container = new TRecordingContainer(&form);
  container->SetParent(&form);
  container->SetBounds(10, 10, 150, 21);
  auto list = new TvxCustomInnerListBox(&popup);
  list->SetParent(&popup);
  list->SetBounds(3, 4, 150, 100);
  list->SetContainer(container);
  for (int i = 0; i < 5; ++i) list->Items()->Add(Format("item %d", {i}));
  form.Show();
  popup.Show();
  Pump();
  MouseTo(list->ClientToScreen({10, 10}), true);
  EXPECT_TRUE(PumpUntil([&] { return container->lastUp == TPoint(13, 14); }));
  EXPECT_EQ(container->lastMove, TPoint(13, 14));
  EXPECT_EQ(container->lastDown, TPoint(13, 14));
  EXPECT_EQ(container->lastUp, TPoint(13, 14));
  MouseTo(form.ClientToScreen({250, 150}), false);
  Pump();
}

// A container has one look-and-feel: its LookAndFeel is its style's, and
// setting it changes the painter it draws with.
TEST_F(ContainerWin32, LookAndFeelDecidesTheContainersPainter) {
  TvxContainer container(nullptr);
  EXPECT_EQ(container.LookAndFeel(), container.Style()->GetLookAndFeel());
  TvxLookAndFeel ultraFlat(nullptr), office(nullptr);
  ultraFlat.SetKind(lfUltraFlat);
  office.SetKind(lfOffice11);
  ASSERT_NE(ultraFlat.ActivePainter(), office.ActivePainter());
  container.SetLookAndFeel(&ultraFlat);
  EXPECT_EQ(container.CurrentPainter(), ultraFlat.ActivePainter());
  container.LookAndFeel()->SetKind(lfOffice11);
  EXPECT_EQ(container.CurrentPainter(), office.ActivePainter());
}

// A container that notes the style's font size whenever the control's own
// font handling runs.
class TFontWatchingContainer : public TvxContainer {
 public:
  using TvxContainer::TvxContainer;
  void FontPropertyChanged() override {
    TvxContainer::FontPropertyChanged();
    seen.push_back(Style()->GetFont()->Size());
  }
  std::vector<int> seen;
};

// A font set on the container reaches the style before the control's own
// font handling runs, and leaves the style's font unassigned.
TEST_F(ContainerWin32, ContainerFontReachesTheStyleBeforeTheControlReacts) {
  TForm form(nullptr);
  auto container = new TFontWatchingContainer(&form);
  container->SetParent(&form);
  container->SetBounds(10, 10, 200, 100);
  ASSERT_FALSE(container->Style()->HasAssignedValue(svFont));

  container->seen.clear();
  container->Font()->SetSize(14);
  ASSERT_FALSE(container->seen.empty());
  EXPECT_EQ(container->seen.front(), 14);
  EXPECT_EQ(container->Style()->GetFont()->Size(), 14);
  EXPECT_FALSE(container->Style()->HasAssignedValue(svFont));

  container->seen.clear();
  container->Style()->GetFont()->SetSize(9);  // the style applying itself
  ASSERT_FALSE(container->seen.empty());
  EXPECT_EQ(container->seen.back(), 9);
  EXPECT_EQ(container->Font()->Size(), 9);
  EXPECT_TRUE(container->Style()->HasAssignedValue(svFont));
}

// A container that takes its parent's font keeps doing so when its style is
// applied for a change of its own (colour, border, state).
TEST_F(ContainerWin32, ParentFontSurvivesTheStyleBeingApplied) {
  TForm form(nullptr);
  form.Font()->SetName("Tahoma");
  form.Font()->SetSize(11);
  auto container = new TvxContainer(&form);
  container->SetParent(&form);
  container->SetBounds(10, 10, 200, 100);
  form.Show();
  ASSERT_TRUE(container->ParentFont());
  EXPECT_EQ(container->Font()->Size(), 11);

  container->Style()->SetColor(clYellow);
  EXPECT_TRUE(container->ParentFont());
  container->Style()->SetBorderStyle(cbsThick);
  EXPECT_TRUE(container->ParentFont());
  form.Font()->SetSize(13);
  EXPECT_TRUE(container->ParentFont());
  EXPECT_EQ(container->Font()->Size(), 13);
  EXPECT_EQ(container->Style()->GetFont()->Size(), 13);
  EXPECT_FALSE(container->Style()->HasAssignedValue(svFont));
  container->SetColor(clAqua);
  form.Font()->SetSize(9);
  EXPECT_TRUE(container->ParentFont());
  EXPECT_EQ(container->Font()->Size(), 9);
  container->SetFocus();
  Application->ProcessMessages();
  form.Font()->SetSize(10);
  EXPECT_TRUE(container->ParentFont());
  EXPECT_EQ(container->Font()->Size(), 10);
}

// The mouse entering and leaving the popup or a control on it reaches the
// popup's handlers with the control the message names, the popup itself
// when it names none.
class MouseWatchingPopup : public TvxCustomPopupWindow {
 public:
  using TvxCustomPopupWindow::TvxCustomPopupWindow;
  void HandleMouseEnter(TControl* control) override { Heard.push_back({"enter", control}); }
  void HandleMouseLeave(TControl* control) override { Heard.push_back({"leave", control}); }
  std::vector<std::pair<std::string, TControl*>> Heard;
};

TEST_F(ContainerWin32, ThePopupHearsTheMouseEnterAndLeaveWithTheControlNamed) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 300, 200);
  auto owner = new TEdit(&form);
  owner->SetParent(&form);
  form.Show();
  Pump();
  MouseWatchingPopup popup(owner);
  popup.SetTakesFocus(false);
  auto child = new TPanel(&popup);
  child->SetParent(&popup);
  popup.HandleNeeded();
  popup.Perform(CM_MOUSEENTER, 0, 0);
  child->Perform(CM_MOUSELEAVE, 0, 0);
  const std::vector<std::pair<std::string, TControl*>> expected = {{"enter", &popup}, {"leave", child}};
  EXPECT_EQ(popup.Heard, expected);
}

}  // namespace

}  // namespace container_window_test
