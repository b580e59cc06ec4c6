// The window machinery: message dispatch and WindowProc chaining, mouse
// enter and leave, accelerators through CM_DIALOGCHAR, focus order by
// TabOrder, alignment and anchors and their mirroring, notifications that
// name a child by its control identifier, the lines of a memo, a repaint
// sent from another thread, and the context-popup and wheel events before a control's own
// menu and scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Buttons.h"
#include "platform/ui/Docking.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Panel.h"
#include "platform/ui/WindowProcChain.h"
#include "support/RealInput.h"
#include "support/RecordingMenu.h"

namespace {

// A shown top-level form for the tests of this file.
class ShownForm : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    // The display's real pointer stays where the last program left it. A
    // window shown under it gets mouse messages of its own, which would mix
    // with the ones these tests post: park it off the form first.
    SetCursorPos(0, 0);
    form_ = std::make_unique<TForm>(nullptr);
    form_->SetBounds(50, 50, 400, 300);
    form_->SetCaption("Test form");
  }
  void TearDown() override { form_.reset(); }
  void ShowAndSettle() {
    form_->Show();
    SetForegroundWindow(form_->Handle());
    Application->ProcessMessages();
  }
  // A virtual list of count rows 16 pixels high on the form.
  void MakeVirtualList(TListBox& list, int count) {
    list.SetParent(form_.get());
    list.SetBounds(10, 10, 200, 160);
    list.SetStyle(lbVirtual);
    list.SetItemHeight(16);
    list.SetCount(count);
  }
  void Send(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    PostMessageA(window, msg, wParam, lParam);
    Application->ProcessMessages();
  }
  std::unique_ptr<TForm> form_;
};

// A windowed control follows its parent's Ctl3D until it is given its own;
// its popup menu shows where the context-menu request says (at the client
// origin from the keyboard), and a freed menu is forgotten.
TEST_F(ShownForm, ControlsFollowTheParentsCtl3DAndShowTheirPopupMenu) {
  auto* outer = new TPanel(form_.get());
  outer->SetParent(form_.get());
  outer->SetBounds(10, 10, 200, 150);
  auto* inner = new TPanel(form_.get());
  inner->SetParent(outer);
  inner->SetBounds(5, 5, 100, 80);
  EXPECT_TRUE(inner->ParentCtl3D());
  outer->SetCtl3D(false);
  EXPECT_FALSE(outer->ParentCtl3D());
  EXPECT_FALSE(inner->Ctl3D());
  inner->SetCtl3D(true);
  EXPECT_FALSE(inner->ParentCtl3D());
  outer->SetCtl3D(false);
  outer->SetCtl3D(true);
  outer->SetCtl3D(false);
  EXPECT_TRUE(inner->Ctl3D()) << "its own value stays";
  inner->SetParentCtl3D(true);
  EXPECT_FALSE(inner->Ctl3D());

  ShowAndSettle();
  auto* menu = new TRecordingMenu(form_.get());
  inner->SetPopupMenu(menu);
  const TPoint at = inner->ClientToScreen(TPoint(30, 20));
  SendMessageA(inner->Handle(), WM_CONTEXTMENU, WPARAM(inner->Handle()), MAKELPARAM(at.X, at.Y));
  SendMessageA(inner->Handle(), WM_CONTEXTMENU, WPARAM(inner->Handle()), MAKELPARAM(-1, -1));
  ASSERT_EQ(menu->Shown.size(), 2u);
  EXPECT_EQ(menu->Shown[0], at);
  EXPECT_EQ(menu->Shown[1], inner->ClientToScreen(TPoint(0, 0)));
  EXPECT_EQ(menu->PopupComponent(), inner);
  delete menu;
  EXPECT_EQ(inner->PopupMenu(), nullptr);
}

// A right click over a graphic control asks it once, at its own point;
// what it leaves goes to the window it sits on (a panel), then to the
// form, each asked once. A request from the keyboard is the window's
// alone: a graphic control takes no keys.
TEST_F(ShownForm, AGraphicControlsContextRequestGoesUpThroughItsWindows) {
  auto* panel = new TPanel(form_.get());
  panel->SetParent(form_.get());
  panel->SetBounds(10, 10, 250, 150);
  auto* label = new TLabel(form_.get());
  label->SetParent(panel);
  label->SetAutoSize(false);
  label->SetBounds(20, 20, 120, 30);
  ShowAndSettle();
  std::vector<std::string> asked;
  auto ask = [&](TControl* control, const char* name, bool* take) {
    control->OnContextPopup = [&asked, name, take](TObject*, TPoint p, bool& handled) {
      asked.push_back(std::string(name) + " " + std::to_string(p.X) + "," + std::to_string(p.Y));
      handled = *take;
    };
  };
  bool labelTakes = true, panelTakes = true, formTakes = true;
  ask(label, "label", &labelTakes);
  ask(panel, "panel", &panelTakes);
  ask(form_.get(), "form", &formTakes);
  const TPoint at = label->ClientToScreen(TPoint(5, 6));
  const TPoint onPanel = panel->ScreenToClient(at), onForm = form_->ScreenToClient(at);
  const std::string labelAsked = "label 5,6";
  const std::string panelAsked = "panel " + std::to_string(onPanel.X) + "," + std::to_string(onPanel.Y);
  const std::string formAsked = "form " + std::to_string(onForm.X) + "," + std::to_string(onForm.Y);
  struct Case {
    bool label, panel;
    std::vector<std::string> asked;
  };
  const Case cases[] = {
      {true, true, {labelAsked}},
      {false, true, {labelAsked, panelAsked}},
      {false, false, {labelAsked, panelAsked, formAsked}},
  };
  for (const Case& c : cases) {
    labelTakes = c.label;
    panelTakes = c.panel;
    asked.clear();
    real_input::RightClick(at);
    EXPECT_EQ(asked, c.asked);
  }
  asked.clear();
  SendMessageA(form_->Handle(), WM_CONTEXTMENU, WPARAM(form_->Handle()), MAKELPARAM(-1, -1));
  EXPECT_EQ(asked, std::vector<std::string>{"form -1,-1"});
}

// A right click asks the control first (OnContextPopup, at the client
// point): handled there, the control's menu stays shut; left alone, the
// menu shows. The wheel comes to OnMouseWheel, then to OnMouseWheelDown or
// OnMouseWheelUp, before the list scrolls; handled by either, the list
// stays where it was.
TEST_F(ShownForm, ContextPopupAndWheelEventsComeBeforeTheControlsOwnHandling) {
  TListBox list(form_.get());
  MakeVirtualList(list, 500);
  auto* menu = new TRecordingMenu(form_.get());
  list.SetPopupMenu(menu);
  ShowAndSettle();
  list.SetFocus();
  const TPoint at = list.ClientToScreen(TPoint(40, 30));
  std::vector<std::string> events;

  bool takePopup = true;
  list.OnContextPopup = [&](TObject* sender, TPoint p, bool& handled) {
    EXPECT_EQ(sender, &list);
    EXPECT_EQ(p, TPoint(40, 30));
    events.push_back("popup, menus shown " + std::to_string(menu->Shown.size()));
    handled = takePopup;
  };
  for (bool taken : {true, false}) {
    takePopup = taken;
    real_input::RightClick(at);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"popup, menus shown 0", "popup, menus shown 0"}));
  ASSERT_EQ(menu->Shown.size(), 1u) << "only the request left alone shows the menu";
  EXPECT_EQ(menu->Shown[0], at);

  enum { kNobody, kWheel, kDirection } takenBy = kNobody;
  list.OnMouseWheel = [&](TObject*, TShiftState, int delta, TPoint p, bool& handled) {
    EXPECT_EQ(p, at);
    events.push_back("wheel " + std::to_string(delta) + " at top " + std::to_string(list.TopIndex()));
    handled = takenBy == kWheel;
  };
  list.OnMouseWheelDown = [&](TObject*, TShiftState, TPoint p, bool& handled) {
    events.push_back("down at top " + std::to_string(list.TopIndex()));
    handled = takenBy == kDirection;
  };
  list.OnMouseWheelUp = [&](TObject*, TShiftState, TPoint p, bool& handled) {
    events.push_back("up at top " + std::to_string(list.TopIndex()));
    handled = takenBy == kDirection;
  };
  struct Case {
    int delta;
    decltype(takenBy) by;
    std::vector<std::string> events;
    bool scrolls;
  };
  const Case cases[] = {
      {-WHEEL_DELTA, kWheel, {"wheel -120 at top 0"}, false},
      {-WHEEL_DELTA, kDirection, {"wheel -120 at top 0", "down at top 0"}, false},
      {-WHEEL_DELTA, kNobody, {"wheel -120 at top 0", "down at top 0"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "taken by " << int(c.by) << ", scrolls " << c.scrolls);
    events.clear();
    takenBy = c.by;
    real_input::Wheel(at, c.delta);
    real_input::Pump();
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(list.TopIndex() > 0, c.scrolls);
  }
  const int scrolled = list.TopIndex();
  events.clear();
  takenBy = kDirection;
  real_input::Wheel(at, WHEEL_DELTA);
  real_input::Pump();
  EXPECT_EQ(events, (std::vector<std::string>{"wheel 120 at top " + std::to_string(scrolled),
                                              "up at top " + std::to_string(scrolled)}));
  EXPECT_EQ(list.TopIndex(), scrolled);
  takenBy = kNobody;
  real_input::Wheel(at, WHEEL_DELTA);
  real_input::Pump();
  EXPECT_EQ(list.TopIndex(), 0);
}

TEST_F(ShownForm, WindowProcIsReplaceableAndChainable) {
  TPanel panel(form_.get());
  panel.SetParent(form_.get());
  std::vector<String> seen;
  TWndMethod original = panel.WindowProc();
  panel.SetWindowProc([&, original](TMessage& m) {
    if (m.Msg == WM_USER + 7) seen.push_back("hook");
    original(m);
  });
  panel.OnResize = [&](TObject*) { seen.push_back("resize"); };
  EXPECT_EQ(panel.Perform(WM_USER + 7, 1, 2), 0);
  panel.SetBounds(0, 0, 50, 50);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "hook");
  EXPECT_EQ(seen[1], "resize");
  // The window procedure reaches the replaced WindowProc too.
  SendMessageA(panel.Handle(), WM_USER + 7, 0, 0);
  EXPECT_EQ(seen.back(), "hook");
}

// A control's message table runs the base's Dispatch before the handler,
// after it or not at all, as the entry says. The base passes a colour change
// on to the children: what the child shows when the handler runs, and at the
// end, tells where the base ran.
template <TBaseCall Order>
class TOrderedPanel : public TPanel {
 public:
  using TPanel::TPanel;
  TControl* child = nullptr;
  TColor childColorInHandler = clNone;
  void Dispatch(TMessage& m) override {
    static constexpr TMessageEntry<TOrderedPanel> table[] = {{CM_COLORCHANGED, Order, &TOrderedPanel::Note}};
    DispatchMessageTable<TPanel>(this, table, m);
  }

 private:
  void Note(TMessage&) {
    if (child) childColorInHandler = child->Color();
  }
};

template <TBaseCall Order>
void ExpectChildColors(TForm* form, TColor inHandler, TColor atEnd) {
  TOrderedPanel<Order> panel(form);
  panel.SetParent(form);
  panel.SetColor(clBlue);
  TLabel child(form);
  child.SetParent(&panel);
  child.SetParentColor(true);
  panel.child = &child;
  panel.SetColor(clRed);
  EXPECT_EQ(panel.childColorInHandler, inHandler);
  EXPECT_EQ(child.Color(), atEnd);
  // Messages without an entry reach the base: the caption is the window's.
  panel.SetCaption("caption");
  EXPECT_EQ(panel.Caption(), "caption");
}

TEST_F(ShownForm, MessageTableRunsTheBaseWhereItsEntrySays) {
  ExpectChildColors<TBaseCall::Before>(form_.get(), clRed, clRed);
  ExpectChildColors<TBaseCall::After>(form_.get(), clBlue, clRed);
  ExpectChildColors<TBaseCall::Instead>(form_.get(), clBlue, clBlue);
}

// A window of the process leads to its control while it lives, a new
// window of the same control leads to it again, and windows that belong to
// no control (the desktop, a bare window) lead nowhere.
TEST_F(ShownForm, WindowsLeadToTheirControls) {
  TPanel panel(form_.get());
  panel.SetParent(form_.get());
  const HWND first = panel.Handle();
  EXPECT_EQ(TWinControl::FindControl(first), &panel);
  EXPECT_EQ(TWinControl::FindControl(form_->Handle()), form_.get());
  panel.RecreateWnd();
  const HWND second = panel.Handle();
  ASSERT_NE(second, first);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(TWinControl::FindControl(first), nullptr);
  EXPECT_EQ(TWinControl::FindControl(second), &panel);

  EXPECT_EQ(TWinControl::FindControl(GetDesktopWindow()), nullptr);
  const HWND bare = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, form_->Handle(), nullptr, nullptr, nullptr);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(TWinControl::FindControl(bare), nullptr);
  DestroyWindow(bare);
}

// Every WM_PAINT the thread takes, as it starts (true) and as its window
// procedure returns (false).
std::vector<std::pair<HWND, bool>>* paintLog = nullptr;

LRESULT CALLBACK LogPaintStart(int code, WPARAM wParam, LPARAM lParam) {
  const auto* c = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code >= 0 && c->message == WM_PAINT) paintLog->emplace_back(c->hwnd, true);
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK LogPaintEnd(int code, WPARAM wParam, LPARAM lParam) {
  const auto* c = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (code >= 0 && c->message == WM_PAINT) paintLog->emplace_back(c->hwnd, false);
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Another thread's RedrawWindow with RDW_UPDATENOW sends the form its
// WM_PAINT; the form's children (and theirs) are painted within that paint,
// parents first, so that the sender is left with nothing to send. A repaint
// within the thread paints each window once too.
TEST_F(ShownForm, RepaintSentFromAnotherThreadPaintsTheChildrenWithin) {
  TPanel outer(form_.get());
  outer.SetParent(form_.get());
  outer.SetBounds(10, 10, 300, 200);
  TPanel inner(form_.get());
  inner.SetParent(&outer);
  inner.SetBounds(10, 10, 200, 100);
  TEdit edit(form_.get());
  edit.SetParent(&inner);
  edit.SetBounds(10, 10, 100, 22);
  ShowAndSettle();
  const HWND windows[] = {form_->Handle(), outer.Handle(), inner.Handle(), edit.Handle()};

  std::vector<std::pair<HWND, bool>> log;
  paintLog = &log;
  HHOOK start = SetWindowsHookExA(WH_CALLWNDPROC, LogPaintStart, nullptr, GetCurrentThreadId());
  HHOOK end = SetWindowsHookExA(WH_CALLWNDPROCRET, LogPaintEnd, nullptr, GetCurrentThreadId());
  const HWND form = form_->Handle();
  HANDLE sender = CreateThread(
      nullptr, 0,
      [](void* window) -> DWORD {
        RedrawWindow(HWND(window), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return 0;
      },
      form, 0, nullptr);
  ASSERT_NE(sender, nullptr);
  // Takes the sent messages until the sender is done.
  while (MsgWaitForMultipleObjects(1, &sender, FALSE, 5000, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  CloseHandle(sender);
  UnhookWindowsHookEx(start);
  UnhookWindowsHookEx(end);
  paintLog = nullptr;

  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), std::make_pair(form, true));
  EXPECT_EQ(log.back(), std::make_pair(form, false));
  for (HWND w : windows) {
    EXPECT_EQ(std::count(log.begin(), log.end(), std::make_pair(w, true)), 1) << w;
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE)) << w;
  }
  // Parents before their children.
  auto started = [&](HWND w) { return std::find(log.begin(), log.end(), std::make_pair(w, true)) - log.begin(); };
  EXPECT_LT(started(windows[1]), started(windows[2]));
  EXPECT_LT(started(windows[2]), started(windows[3]));

  // Within the thread, UpdateWindow paints each window once, as before.
  RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  UpdateWindow(form);
  for (HWND w : windows) EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE)) << w;
}

TEST_F(ShownForm, WindowClassNamesAreTheControlClassNames) {
  TButton button(form_.get());
  button.SetParent(form_.get());
  TPanel panel(form_.get());
  panel.SetParent(form_.get());
  TEdit edit(form_.get());
  edit.SetParent(form_.get());
  char name[64];
  GetClassNameA(button.Handle(), name, sizeof name);
  EXPECT_STREQ(name, "TButton");
  GetClassNameA(panel.Handle(), name, sizeof name);
  EXPECT_STREQ(name, "TPanel");
  GetClassNameA(edit.Handle(), name, sizeof name);
  EXPECT_STREQ(name, "TEdit");
  GetClassNameA(form_->Handle(), name, sizeof name);
  EXPECT_STREQ(name, "TForm");
  // The system's behaviour stays: the edit holds what is typed.
  edit.SetText("abc");
  EXPECT_EQ(GetWindowTextLengthA(edit.Handle()), 3);
}

TEST_F(ShownForm, MouseEnterAndLeaveFollowTheMouse) {
  TPanel left(form_.get()), right(form_.get());
  left.SetParent(form_.get());
  right.SetParent(form_.get());
  left.SetBounds(0, 0, 100, 100);
  right.SetBounds(200, 0, 100, 100);
  TLabel label(form_.get());
  label.SetParent(&right);
  label.SetAutoSize(false);
  label.SetBounds(10, 10, 40, 20);
  std::vector<String> events;
  auto log = [&](const char* what) { return [&events, what](TObject*) { events.push_back(what); }; };
  left.OnMouseEnter = log("enter left");
  left.OnMouseLeave = log("leave left");
  right.OnMouseEnter = log("enter right");
  right.OnMouseLeave = log("leave right");
  label.OnMouseEnter = log("enter label");
  label.OnMouseLeave = log("leave label");
  // The parent hears of its children's enter with the child in LParam.
  std::vector<LPARAM> parentHeard;
  TWndMethod original = right.WindowProc();
  right.SetWindowProc([&, original](TMessage& m) {
    if (m.Msg == CM_MOUSEENTER && m.LParam) parentHeard.push_back(m.LParam);
    original(m);
  });
  ShowAndSettle();
  Send(left.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  Send(right.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(80, 80));
  Send(right.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(15, 15));  // over the label
  Send(right.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(80, 80));
  const std::vector<String> expected = {"enter left",  "leave left",  "enter right",
                                        "leave right", "enter label", "leave label", "enter right"};
  EXPECT_EQ(events, expected);
  ASSERT_EQ(parentHeard.size(), 1u);
  EXPECT_EQ(parentHeard[0], LPARAM(&label));
}

TEST_F(ShownForm, AcceleratorsReachControlsThroughDialogChar) {
  TEdit edit(form_.get());
  edit.SetParent(form_.get());
  TButton save(form_.get());
  save.SetParent(form_.get());
  save.SetCaption("&Save");
  save.SetTop(40);
  TCheckBox check(form_.get());
  check.SetParent(form_.get());
  check.SetCaption("&Keep");
  check.SetTop(80);
  TButton disabled(form_.get());
  disabled.SetParent(form_.get());
  disabled.SetCaption("&Delete");
  disabled.SetTop(120);
  disabled.SetEnabled(false);
  int saves = 0, deletes = 0;
  save.OnClick = [&](TObject*) { ++saves; };
  disabled.OnClick = [&](TObject*) { ++deletes; };
  ShowAndSettle();
  edit.SetFocus();
  Application->ProcessMessages();
  ASSERT_TRUE(edit.Focused());

  // Alt+S typed in the edit: the system turns it into WM_SYSCHAR.
  Send(edit.Handle(), WM_SYSCHAR, 's', 0x20000001);
  EXPECT_EQ(saves, 1);
  // A plain letter belongs to the edit, not to the accelerators.
  Send(edit.Handle(), WM_CHAR, 's', 1);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(edit.Text(), "s");
  // Direct CM_DIALOGCHAR: the check box toggles, a disabled button ignores it.
  EXPECT_EQ(form_->Perform(CM_DIALOGCHAR, 'k'), 1);
  EXPECT_TRUE(check.Checked());
  EXPECT_EQ(form_->Perform(CM_DIALOGCHAR, 'd'), 0);
  EXPECT_EQ(deletes, 0);
  EXPECT_EQ(form_->Perform(CM_DIALOGCHAR, 'x'), 0);
}

TEST_F(ShownForm, TabMovesTheFocusInTabOrder) {
  TEdit a(form_.get()), b(form_.get()), c(form_.get());
  TPanel panel(form_.get());
  TEdit inner(form_.get());
  for (TEdit* e : {&a, &b, &c}) e->SetParent(form_.get());
  panel.SetParent(form_.get());
  inner.SetParent(&panel);
  a.SetName("a");
  b.SetName("b");
  c.SetName("c");
  inner.SetName("inner");
  // Order: c, panel (with inner), a, b.
  c.SetTabOrder(0);
  panel.SetTabOrder(1);
  EXPECT_EQ(c.TabOrder(), 0);
  EXPECT_EQ(a.TabOrder(), 2);
  EXPECT_EQ(b.TabOrder(), 3);
  std::vector<String> trail;
  for (TEdit* e : {&a, &b, &c, &inner}) {
    e->OnEnter = [&trail, e](TObject*) { trail.push_back("enter " + e->Name()); };
    e->OnExit = [&trail, e](TObject*) { trail.push_back("exit " + e->Name()); };
  }
  ShowAndSettle();
  c.SetFocus();
  Application->ProcessMessages();
  auto tab = [&](bool back) {
    HWND focus = GetFocus();
    if (back) PostMessageA(focus, WM_KEYDOWN, VK_SHIFT, 1);
    Send(focus, WM_KEYDOWN, VK_TAB, 1);
    if (back) Send(focus, WM_KEYUP, VK_SHIFT, 0xC0000001);
  };
  tab(false);
  EXPECT_TRUE(inner.Focused());  // the panel itself takes no focus
  tab(false);
  EXPECT_TRUE(a.Focused());
  tab(false);
  EXPECT_TRUE(b.Focused());
  tab(false);
  EXPECT_TRUE(c.Focused());  // round again
  const std::vector<String> expected = {"enter c", "exit c",     "enter inner", "exit inner", "enter a",
                                        "exit a",  "enter b",    "exit b",      "enter c"};
  EXPECT_EQ(trail, expected);
  // Without TabStop a control is skipped.
  inner.SetTabStop(false);
  form_->SelectNext(&c, true, true);
  EXPECT_TRUE(a.Focused());
}

TEST_F(ShownForm, AlignAndAnchorsFollowTheParent) {
  TPanel top(form_.get()), client(form_.get()), anchored(form_.get());
  for (TPanel* p : {&top, &client, &anchored}) p->SetParent(form_.get());
  form_->SetClientSize(300, 200);
  top.SetHeight(30);
  top.SetAlign(alTop);
  client.SetAlign(alClient);
  anchored.SetBounds(250, 150, 40, 40);
  anchored.SetAnchors(akRight | akBottom);
  anchored.BringToFront();
  EXPECT_EQ(top.BoundsRect(), TRect(0, 0, 300, 30));
  EXPECT_EQ(client.BoundsRect(), TRect(0, 30, 300, 200));
  form_->SetClientSize(400, 260);
  EXPECT_EQ(top.BoundsRect(), TRect(0, 0, 400, 30));
  EXPECT_EQ(client.BoundsRect(), TRect(0, 30, 400, 260));
  EXPECT_EQ(anchored.BoundsRect(), TRect(350, 210, 390, 250));
  // The window follows the control.
  RECT r{};
  GetWindowRect(client.Handle(), &r);
  EXPECT_EQ(r.right - r.left, 400);
  // A windowed control anchored so is put where SetBounds asks (its
  // parent's layout during the move keeps it there), and follows the
  // parent from there.
  anchored.SetBounds(20, 60, 50, 30);
  EXPECT_EQ(anchored.BoundsRect(), TRect(20, 60, 70, 90));
  form_->SetClientSize(380, 250);
  EXPECT_EQ(anchored.BoundsRect(), TRect(0, 50, 50, 80));
}

namespace {

// A panel that refuses to become wider than limit and takes any width below
// it as even.
class TEvenPanel : public TPanel {
 public:
  using TPanel::TPanel;
  int limit = 1000;
  int asked = 0;

 protected:
  bool CanResize(int& newWidth, int& newHeight) override {
    ++asked;
    if (newWidth > limit) return false;
    newWidth &= ~1;
    return TPanel::CanResize(newWidth, newHeight);
  }
};

}  // namespace

// A new size is offered to CanResize first, with or without a window and
// when the system sizes the window: the control may change it or refuse it
// (it keeps its size, not its place); then the constraints apply. A move
// alone asks nothing.
TEST_F(ShownForm, CanResizeDecidesANewSizeBeforeTheConstraints) {
  for (bool windowed : {false, true}) {
    SCOPED_TRACE(windowed);
    TEvenPanel panel(form_.get());
    panel.SetParent(form_.get());
    panel.SetBounds(10, 10, 40, 40);
    if (windowed) panel.HandleNeeded();
    panel.asked = 0;
    panel.SetBounds(20, 20, 40, 40);
    EXPECT_EQ(panel.asked, 0);
    panel.SetBounds(20, 20, 61, 31);
    EXPECT_EQ(panel.BoundsRect(), Bounds(20, 20, 60, 31));
    panel.limit = 80;
    panel.SetBounds(30, 30, 81, 50);
    EXPECT_EQ(panel.BoundsRect(), Bounds(30, 30, 60, 31));
    panel.Constraints()->SetMaxHeight(20);
    panel.SetBounds(30, 30, 71, 50);
    EXPECT_EQ(panel.BoundsRect(), Bounds(30, 30, 70, 20));
    if (windowed) {
      SetWindowPos(panel.Handle(), nullptr, 0, 0, 75, 10, SWP_NOZORDER | SWP_NOACTIVATE);
      RECT r{};
      GetWindowRect(panel.Handle(), &r);
      EXPECT_EQ(r.right - r.left, 74);
      EXPECT_EQ(panel.Width(), 74);
    }
  }
}

// FlipChildren mirrors the layout within the client width: left-aligned
// children line up from the right in the same order, a placed child takes
// its old distance from the right and, anchored on the right now, keeps it
// when the parent grows; flipped back with allLevels, the children's own
// children mirror too, windows and all.
TEST_F(ShownForm, FlipChildrenMirrorsTheLayout) {
  TPanel first(form_.get()), second(form_.get()), placed(form_.get()), inner(form_.get());
  for (TPanel* p : {&first, &second, &placed}) p->SetParent(form_.get());
  inner.SetParent(&placed);
  form_->SetClientSize(300, 200);
  first.SetWidth(40);
  first.SetAlign(alLeft);
  second.SetWidth(30);
  second.SetAlign(alLeft);
  placed.SetBounds(100, 20, 120, 60);
  inner.SetBounds(10, 10, 30, 20);
  ShowAndSettle();
  const auto innerWindowLeft = [&] {
    RECT r{};
    GetWindowRect(inner.Handle(), &r);
    MapWindowPoints(nullptr, placed.Handle(), reinterpret_cast<POINT*>(&r), 2);
    return int(r.left);
  };

  form_->FlipChildren(false);
  EXPECT_EQ(first.Align(), alRight);
  EXPECT_EQ(first.BoundsRect(), TRect(260, 0, 300, 200));
  EXPECT_EQ(second.BoundsRect(), TRect(230, 0, 260, 200));
  EXPECT_EQ(placed.BoundsRect(), TRect(80, 20, 200, 80));
  EXPECT_EQ(placed.Anchors(), TAnchors(akRight | akTop));
  EXPECT_EQ(inner.BoundsRect(), TRect(10, 10, 40, 30));
  form_->SetClientSize(400, 200);
  EXPECT_EQ(placed.BoundsRect(), TRect(180, 20, 300, 80));
  EXPECT_EQ(second.BoundsRect(), TRect(330, 0, 360, 200));

  form_->FlipChildren(true);
  EXPECT_EQ(first.BoundsRect(), TRect(0, 0, 40, 200));
  EXPECT_EQ(second.BoundsRect(), TRect(40, 0, 70, 200));
  EXPECT_EQ(placed.BoundsRect(), TRect(100, 20, 220, 80));
  EXPECT_EQ(placed.Anchors(), TAnchors(akLeft | akTop));
  EXPECT_EQ(inner.BoundsRect(), TRect(80, 10, 110, 30));
  EXPECT_EQ(innerWindowLeft(), 80);
}

TEST_F(ShownForm, ClicksBecomeClickEventsAndModalResults) {
  TButton ok(form_.get());
  ok.SetParent(form_.get());
  ok.SetModalResult(mrOk);
  int clicks = 0;
  ok.OnClick = [&](TObject*) { ++clicks; };
  ShowAndSettle();
  SendMessageA(ok.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(form_->ModalResult(), mrOk);
  // A graphic control gets the click through its parent.
  TLabel label(form_.get());
  label.SetParent(form_.get());
  label.SetAutoSize(false);
  label.SetBounds(100, 100, 50, 20);
  int labelClicks = 0;
  label.OnClick = [&](TObject*) { ++labelClicks; };
  Send(form_->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(110, 110));
  Send(form_->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(110, 110));
  EXPECT_EQ(labelClicks, 1);
}

// Clicking a radio button checks it, unchecks its siblings, makes it their
// tab stop and clicks once; a check set by code shows in the window too.
TEST_F(ShownForm, RadioButtonsOfOneParentCheckOneAtATime) {
  TRadioButton first(form_.get()), second(form_.get());
  first.SetParent(form_.get());
  second.SetParent(form_.get());
  second.SetTop(30);
  first.SetChecked(true);
  int clicks = 0;
  second.OnClick = [&](TObject*) { ++clicks; };
  ShowAndSettle();
  EXPECT_EQ(SendMessageA(first.Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  SendMessageA(second.Handle(), BM_CLICK, 0, 0);
  Application->ProcessMessages();
  EXPECT_TRUE(second.Checked());
  EXPECT_FALSE(first.Checked());
  EXPECT_EQ(SendMessageA(first.Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(second.Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(second.TabStop());
  EXPECT_FALSE(first.TabStop());
  EXPECT_EQ(clicks, 1);
  first.SetAlignment(taLeftJustify);
  EXPECT_TRUE(GetWindowLongA(first.Handle(), GWL_STYLE) & BS_LEFTTEXT);
}

// An owner-draw list asks its parent for its item height with
// WM_MEASUREITEM while its window is being made, naming itself by control
// identifier alone: with an edit made before it, the question must still
// reach the list, so every child has an identifier of its own.
TEST_F(ShownForm, MeasureItemReachesTheOwnerDrawListBehindAnEdit) {
  class TOwnerDrawList : public TListBox {
   public:
    using TListBox::TListBox;
    int measured = 0;
    void Dispatch(TMessage& m) override {
      if (m.Msg != CN_MEASUREITEM) return TListBox::Dispatch(m);
      ++measured;
      reinterpret_cast<MEASUREITEMSTRUCT*>(m.LParam)->itemHeight = 23;
      m.Result = TRUE;
    }

   protected:
    void CreateParams(TCreateParams& p) override {
      TListBox::CreateParams(p);
      p.Style |= LBS_OWNERDRAWFIXED;
    }
  };
  TEdit edit(form_.get());
  edit.SetParent(form_.get());
  TOwnerDrawList list(form_.get());
  list.SetParent(form_.get());
  list.SetBounds(10, 40, 120, 100);
  edit.HandleNeeded();
  list.HandleNeeded();
  EXPECT_EQ(list.measured, 1);
  EXPECT_EQ(SendMessageA(list.Handle(), LB_GETITEMHEIGHT, 0, 0), 23);
  EXPECT_NE(GetDlgCtrlID(edit.Handle()), GetDlgCtrlID(list.Handle()));
  EXPECT_EQ(GetDlgItem(form_->Handle(), GetDlgCtrlID(list.Handle())), list.Handle());
}


// Lines written one by one read back the same, blank ones included (last
// ones too), whether the memo's text ended with a line break or not.
TEST_F(ShownForm, MemoLinesKeepBlankLines) {
  TMemo memo(form_.get());
  memo.SetParent(form_.get());
  TStrings* lines = memo.Lines();
  auto all = [&] {
    std::vector<String> list;
    for (int i = 0; i < lines->Count(); ++i) list.push_back(lines->Strings(i));
    return list;
  };
  for (const char* line : {"first", "", "third", ""}) lines->Add(line);
  EXPECT_EQ(all(), (std::vector<String>{"first", "", "third", ""}));
  EXPECT_EQ(memo.Text(), "first\r\n\r\nthird\r\n\r\n");
  lines->Delete(2);
  EXPECT_EQ(all(), (std::vector<String>{"first", "", ""}));

  memo.SetText("typed\r\nby hand");
  lines->Add("");
  lines->Add("end");
  EXPECT_EQ(all(), (std::vector<String>{"typed", "by hand", "", "end"}));
}

// A wrapping memo with both bars wraps its long line and shows only the
// vertical bar; without wrapping the line stays whole and the horizontal
// bar shows. Tab types a tab only into a memo that wants tabs.
TEST_F(ShownForm, MemoScrollBarsWrappingAndTabs) {
  TMemo memo(form_.get());
  memo.SetParent(form_.get());
  memo.SetBounds(10, 10, 150, 80);
  memo.SetScrollBars(ssBoth);
  memo.SetText(String(60, 'w') + " " + String(60, 'x'));
  auto style = [&] { return GetWindowLongA(memo.Handle(), GWL_STYLE); };
  auto lineCount = [&] { return SendMessageA(memo.Handle(), EM_GETLINECOUNT, 0, 0); };
  EXPECT_GT(lineCount(), 1);
  EXPECT_TRUE(style() & WS_VSCROLL);
  EXPECT_FALSE(style() & WS_HSCROLL);
  memo.SetWordWrap(false);
  EXPECT_EQ(lineCount(), 1);
  EXPECT_TRUE((style() & (WS_VSCROLL | WS_HSCROLL)) == (WS_VSCROLL | WS_HSCROLL));
  memo.SetScrollBars(ssNone);
  EXPECT_FALSE(style() & (WS_VSCROLL | WS_HSCROLL));

  TEdit next(form_.get());
  next.SetParent(form_.get());
  next.SetBounds(10, 100, 100, 24);
  ShowAndSettle();
  for (bool wantTabs : {false, true}) {
    memo.SetWantTabs(wantTabs);
    memo.SetText("");
    memo.SetFocus();
    Application->ProcessMessages();
    INPUT keys[2]{};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_TAB;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
    for (int i = 0; i < 10; ++i) Application->ProcessMessages();
    EXPECT_EQ(memo.Text(), wantTabs ? "\t" : "") << wantTabs;
    EXPECT_EQ(GetFocus(), wantTabs ? memo.Handle() : next.Handle()) << wantTabs;
  }
}

// A right-to-left form hands its direction to its children: their windows
// read right-to-left with the vertical scroll bar on the left, a panel's
// left-aligned caption stands at its right, and the windows follow when the
// form turns back.
TEST_F(ShownForm, RightToLeftFormsMirrorTheirControls) {
  TMemo memo(form_.get());
  memo.SetParent(form_.get());
  memo.SetBounds(10, 10, 150, 80);
  memo.SetScrollBars(ssVertical);
  TPanel panel(form_.get());
  panel.SetParent(form_.get());
  panel.SetBounds(170, 10, 200, 60);
  panel.SetBevelOuter(bvNone);
  panel.SetAlignment(taLeftJustify);
  panel.SetCaption("Abc");
  ShowAndSettle();
  auto exStyle = [&] { return GetWindowLongA(memo.Handle(), GWL_EXSTYLE); };
  // The scroll bar's offset from the window's left and right edges.
  auto barOffsets = [&] {
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    GetScrollBarInfo(memo.Handle(), OBJID_VSCROLL, &bar);
    RECT window{};
    GetWindowRect(memo.Handle(), &window);
    return std::pair(bar.rcScrollBar.left - window.left, window.right - bar.rcScrollBar.right);
  };
  // The leftmost column of the caption's black text.
  auto captionLeft = [&] {
    panel.Repaint();
    HDC dc = GetDC(panel.Handle());
    int left = -1;
    for (int x = 0; x < panel.Width() && left < 0; ++x)
      for (int y = 20; y < 40 && left < 0; ++y)
        if (GetPixel(dc, x, y) == RGB(0, 0, 0)) left = x;
    ReleaseDC(panel.Handle(), dc);
    return left;
  };
  EXPECT_LT(barOffsets().second, 5);
  const int ltrCaption = captionLeft();
  ASSERT_GE(ltrCaption, 0);
  EXPECT_LT(ltrCaption, 50);

  form_->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(memo.BiDiMode(), bdRightToLeft);
  EXPECT_TRUE(exStyle() & WS_EX_RTLREADING);
  EXPECT_TRUE(exStyle() & WS_EX_LEFTSCROLLBAR);
  EXPECT_LT(barOffsets().first, 5);
  EXPECT_GT(captionLeft(), 150);

  form_->SetBiDiMode(bdLeftToRight);
  EXPECT_FALSE(exStyle() & (WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR));
  EXPECT_LT(barOffsets().second, 5);
  EXPECT_EQ(captionLeft(), ltrCaption);
}

// A virtual owner-draw list of 100,000 items: it draws only the rows it
// shows, scrolls by the wheel, hit-tests points, and a real click selects
// the item under the pointer; multi-select counts what Ctrl+click adds.
TEST_F(ShownForm, VirtualOwnerDrawListScrollsAndHitTests) {
  TListBox list(form_.get());
  MakeVirtualList(list, 100000);
  int drawn = 0, lowest = 100000;
  list.OnDrawItem = [&](TObject*, int index, HDC dc, const TRect& r, UINT) {
    ++drawn;
    lowest = std::min(lowest, index);
    RECT rc = r;
    FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW));
  };
  ShowAndSettle();
  UpdateWindow(list.Handle());
  EXPECT_EQ(list.Count(), 100000);
  EXPECT_EQ(list.ItemHeight(), 16);
  EXPECT_GT(drawn, 0);
  EXPECT_LE(drawn, 20);

  list.SetTopIndex(50000);
  drawn = 0;
  lowest = 100000;
  UpdateWindow(list.Handle());
  EXPECT_EQ(list.TopIndex(), 50000);
  EXPECT_EQ(lowest, 50000);
  EXPECT_LE(drawn, 20);
  EXPECT_EQ(list.ItemAtPos({5, 3 * 16 + 2}, true), 50003);
  EXPECT_EQ(list.ItemRect(50003).Top, 3 * 16);
  EXPECT_EQ(list.ItemAtPos({5, 5000}, true), -1);

  auto pump = [] {
    for (int i = 0; i < 10; ++i) Application->ProcessMessages();
  };
  const TPoint row2 = list.ClientToScreen({20, 2 * 16 + 5});
  SetCursorPos(row2.X, row2.Y);
  INPUT click[2]{};
  click[0].type = click[1].type = INPUT_MOUSE;
  click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, click, sizeof(INPUT));
  pump();
  EXPECT_EQ(list.ItemIndex(), 50002);
  INPUT wheel{};
  wheel.type = INPUT_MOUSE;
  wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
  wheel.mi.mouseData = DWORD(-WHEEL_DELTA);
  SendInput(1, &wheel, sizeof wheel);
  pump();
  EXPECT_GT(list.TopIndex(), 50000);

  list.SetMultiSelect(true);
  EXPECT_EQ(list.Count(), 100000);
  list.SetSelected(7, true);
  list.SetSelected(99999, true);
  EXPECT_EQ(list.SelCount(), 2);
  EXPECT_TRUE(list.Selected(99999));
  EXPECT_FALSE(list.Selected(8));
}

// A dock site's tree hooks the site's procedure in the one chain of hooks:
// a hook put on the site after the tree stays when the tree goes, and the
// messages still reach the site itself.
TEST(WindowProcChain, AHookPutOnAfterTheDockTreeOutlivesTheTree) {
  TForm form(nullptr);
  TPanel site(&form);
  site.SetParent(&form);
  ASSERT_NE(site.Handle(), nullptr);
  site.SetDockSite(true);
  site.SetUseDockManager(true);
  ASSERT_NE(dynamic_cast<TDockTree*>(site.DockManager()), nullptr);
  constexpr UINT kProbe = WM_APP + 7;
  int heard = 0;
  TvxWindowProcLinkedObject* hook = nullptr;
  hook = vxGetWindowProcController()->HookControlWindowProc(&site, [&](TMessage& m) {
    heard += m.Msg == kProbe;
    vxCallPreviousWindowProc(hook, m);
  });
  site.SetDockManager(nullptr);
  site.Perform(kProbe, 0, 0);
  EXPECT_EQ(heard, 1);
  site.Perform(WM_SETTEXT, 0, LPARAM("reached"));
  char text[16] = {};
  GetWindowTextA(site.Handle(), text, sizeof text);
  EXPECT_STREQ(text, "reached");
  vxGetWindowProcController()->UnhookWindowProc(hook);
  site.Perform(kProbe, 0, 0);
  EXPECT_EQ(heard, 1);
}

// A hook that takes itself off while a message of its control runs leaves
// the control's list until the chain is next used (the procedure is put
// back then); the control destroyed meanwhile (a skinned form unhooks in
// its WM_DESTROY) is not touched again when the list goes. Its memory,
// taken by whatever is made next, holds anything by then.
TEST(WindowProcChain, AControlDestroyedAfterItsLastHookWentMidMessageIsLeftAlone) {
  TForm form(nullptr);
  constexpr UINT kProbe = WM_APP + 9;
  for (int round = 0; round < 4; ++round) {
    auto* panel = new TPanel(nullptr);
    panel->SetParent(&form);
    int heard = 0;
    TvxWindowProcLinkedObject* hook = nullptr;
    hook = vxGetWindowProcController()->HookControlWindowProc(panel, [&](TMessage& m) {
      heard += m.Msg == kProbe;
      TvxWindowProcLinkedObject* self = hook;
      if (m.Msg == kProbe) vxGetWindowProcController()->UnhookWindowProc(hook);
      vxCallPreviousWindowProc(self, m);
    });
    SendMessageA(panel->Handle(), kProbe, 0, 0);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(hook, nullptr);
    const size_t size = sizeof(TPanel);
    delete panel;
    std::vector<std::unique_ptr<unsigned char[]>> reuse;
    for (int i = 0; i < 8; ++i) {
      reuse.push_back(std::make_unique<unsigned char[]>(size));
      std::fill_n(reuse.back().get(), size, 0xA5);
    }
    TvxWindowProcLinkedObject* next = vxGetWindowProcController()->HookHandleWindowProc(
        form.Handle(), [&next](TMessage& m) { vxCallPreviousWindowProc(next, m); });
    vxGetWindowProcController()->UnhookWindowProc(next);
  }
}

// The chain under the hooks: objects come from CreateLinkedObject and are
// linked as the new Last; Remove joins the neighbours and frees only an
// object of its own list; Clear frees from Last backwards.
TEST(WindowProcChain, DoublyLinkedObjectList) {
  struct TNamed : TvxDoublyLinkedObject {
    TNamed(std::string& log, char name) : Log(log), Name(name) {}
    ~TNamed() override { Log += Name; }
    std::string& Log;
    char Name;
  };
  struct TNamedList : TvxDoublyLinkedObjectList {
    TNamedList(std::string& log, char first) : Log(log), Next(first) {}
    TvxDoublyLinkedObject* CreateLinkedObject() override { return new TNamed(Log, Next++); }
    std::string& Log;
    char Next;
  };
  auto names = [](const TvxDoublyLinkedObjectList& list) {
    std::string forward, backward;
    const TvxDoublyLinkedObject* first = nullptr;
    for (auto* o = list.Last(); o; o = o->Prev) {
      backward += static_cast<const TNamed*>(o)->Name;
      first = o;
    }
    for (auto* o = first; o; o = o->Next) forward += static_cast<const TNamed*>(o)->Name;
    EXPECT_EQ(std::string(backward.rbegin(), backward.rend()), forward);
    return forward;
  };
  std::string freed;
  TNamedList list(freed, 'a');
  TNamedList other(freed, 'x');
  TvxDoublyLinkedObject* a = list.Add();
  TvxDoublyLinkedObject* b = list.Add();
  TvxDoublyLinkedObject* c = list.Add();
  TvxDoublyLinkedObject* x = other.Add();
  EXPECT_EQ(list.Last(), c);
  EXPECT_EQ(names(list), "abc");

  TvxDoublyLinkedObject* foreign = x;
  list.Remove(foreign);
  EXPECT_EQ(foreign, nullptr);
  EXPECT_EQ(freed, "");
  EXPECT_EQ(names(other), "x");

  list.Remove(b);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(freed, "b");
  EXPECT_EQ(names(list), "ac");
  list.Remove(c);
  EXPECT_EQ(list.Last(), a);
  EXPECT_EQ(names(list), "a");

  list.Add();
  list.Add();
  freed.clear();
  list.Clear();
  EXPECT_EQ(freed, "eda");
  EXPECT_EQ(list.Last(), nullptr);
}

}  // namespace
