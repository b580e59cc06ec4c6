// Forms and the application object: closing with CloseQuery and OnClose,
// embedded forms, modal forms, the default exception handler, hints, and the
// order in which the application frees its forms at exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/MainThreadQueue.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HintWindow.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Timers.h"
#include "platform/ui/UtilWindow.h"
#include "support/RealInput.h"
#include "tools/driver/Driver.h"

namespace {

// Answers the next message box of this process from another thread, the
// way a person would, and keeps what it showed.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(String button) : button_(std::move(button)) {
    thread_ = std::thread([this] {
      DWORD start = GetTickCount();
      while (GetTickCount() - start < testing_support::WaitCeilingMs(10000)) {
        HWND box = FindBox();
        if (box) {
          caption_ = driver::WindowText(box);
          for (HWND child : driver::Descendants(box))
            if (driver::WindowClass(child) == "Static" && !driver::WindowText(child).empty())
              text_ = driver::WindowText(child);
          answered_ = driver::AnswerMessageBox(box, button_);
          return;
        }
        Sleep(20);
      }
    });
  }
  ~BoxAnswerer() { Join(); }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  const String& Caption() { Join(); return caption_; }
  const String& Text() { Join(); return text_; }
  bool Answered() { Join(); return answered_; }

 private:
  static HWND FindBox() { return real_input::ShownDialog(mainThread); }

 public:
  static inline DWORD mainThread = GetCurrentThreadId();

 private:
  String button_;
  std::thread thread_;
  String caption_, text_;
  std::atomic<bool> answered_{false};
};

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    BoxAnswerer::mainThread = GetCurrentThreadId();
  }
};

TEST_F(FormsTest, CloseQueryCanVetoAndOnCloseChoosesTheAction) {
  TForm form(nullptr);
  bool allow = false;
  std::vector<String> trail;
  form.OnCloseQuery = [&](TObject*, bool& canClose) {
    trail.push_back("query");
    canClose = allow;
  };
  form.OnClose = [&](TObject*, TCloseAction& action) {
    trail.push_back("close");
    EXPECT_EQ(action, caHide);
  };
  form.Show();
  Application->ProcessMessages();
  ASSERT_TRUE(form.Showing());
  // The system menu's close arrives as WM_CLOSE.
  SendMessageA(form.Handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(form.Showing());
  allow = true;
  form.Close();
  EXPECT_FALSE(form.Showing());
  EXPECT_FALSE(form.Visible());
  const std::vector<String> expected = {"query", "query", "close"};
  EXPECT_EQ(trail, expected);
  // caNone keeps the form.
  form.Show();
  form.OnClose = [](TObject*, TCloseAction& action) { action = caNone; };
  form.Close();
  EXPECT_TRUE(form.Showing());
}

// With KeyPreview the form sees a key before the focused control: a press
// as a press and a release as a release.
TEST_F(FormsTest, KeyPreviewSeesPressesAndReleasesApart) {
  TForm form(nullptr);
  form.SetBounds(60, 60, 300, 200);
  form.SetKeyPreview(true);
  TEdit edit(&form);
  edit.SetParent(&form);
  edit.SetBounds(10, 10, 100, 24);
  std::vector<std::string> seen;
  auto log = [&](const char* what) {
    return [&seen, what](TObject*, uint16_t& key, TShiftState) {
      if (key == VK_F4) seen.push_back(what);
    };
  };
  form.OnKeyDown = log("form down");
  form.OnKeyUp = log("form up");
  edit.OnKeyDown = log("edit down");
  edit.OnKeyUp = log("edit up");
  form.Show();
  SetForegroundWindow(form.Handle());
  edit.SetFocus();
  Application->ProcessMessages();
  INPUT keys[2] = {};
  for (INPUT& in : keys) {
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = VK_F4;
  }
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
  real_input::PumpUntil([&] { return seen.size() >= 4; });
  EXPECT_EQ(seen, (std::vector<std::string>{"form down", "edit down", "form up", "edit up"}));
}

TEST_F(FormsTest, EmbeddedBorderlessFormFillsItsParent) {
  TForm host(nullptr);
  host.SetBorderStyle(bsDialog);
  host.SetClientSize(400, 300);
  TPanel work(&host);
  work.SetParent(&host);
  work.SetBounds(100, 0, 300, 250);
  work.SetBevelOuter(bvNone);
  host.Show();
  int shows = 0;
  TForm page(nullptr);
  page.SetBorderStyle(bsNone);
  page.SetColor(clWhite);
  page.OnShow = [&](TObject*) { ++shows; };
  page.SetParent(&work);
  page.SetAlign(alClient);
  page.Show();
  Application->ProcessMessages();
  EXPECT_TRUE(page.Showing());
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(GetParent(page.Handle()), work.Handle());
  EXPECT_EQ(page.BoundsRect(), TRect(0, 0, 300, 250));
  LONG style = GetWindowLongA(page.Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_CHILD);
  EXPECT_FALSE(style & WS_CAPTION);
  work.SetBounds(100, 0, 280, 200);
  EXPECT_EQ(page.BoundsRect(), TRect(0, 0, 280, 200));
  // Closing a page hides it.
  page.Close();
  EXPECT_FALSE(page.Showing());
  EXPECT_TRUE(work.Showing());
}

// BorderWidth takes a ring of the form's colour from its client area, at
// once on a form that shows, and gives it back; an aligned child keeps to
// the smaller client area.
TEST_F(FormsTest, BorderWidthRingsTheClientArea) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 300, 200);
  form.SetColor(clYellow);
  TPanel fill(&form);
  fill.SetParent(&form);
  fill.SetAlign(alClient);
  form.Show();
  Application->ProcessMessages();
  const TRect client = form.ClientRect();
  const TPoint origin = form.ClientToScreen(TPoint(0, 0));
  form.SetBorderWidth(8);
  Application->ProcessMessages();
  EXPECT_EQ(form.ClientRect(), TRect(0, 0, client.Width() - 16, client.Height() - 16));
  EXPECT_EQ(form.ClientToScreen(TPoint(0, 0)), TPoint(origin.X + 8, origin.Y + 8));
  EXPECT_EQ(fill.BoundsRect(), form.ClientRect());
  RedrawWindow(form.Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  RECT frame{};
  GetWindowRect(form.Handle(), &frame);
  HDC dc = GetWindowDC(form.Handle());
  EXPECT_EQ(GetPixel(dc, origin.X + 4 - frame.left, origin.Y + 50 - frame.top), RGB(255, 255, 0));
  EXPECT_EQ(GetPixel(dc, origin.X + 50 - frame.left, origin.Y + 3 - frame.top), RGB(255, 255, 0));
  ReleaseDC(form.Handle(), dc);
  form.SetBorderWidth(0);
  EXPECT_EQ(form.ClientRect(), client);
}

// A form and its controls are sized before their windows exist, and no
// window is made for it: the client area comes from the frame the window
// will have, so that it comes out as asked once the window is there.
TEST_F(FormsTest, ClientSizeIsMetWithoutMakingTheWindows) {
  struct Case {
    TBorderStyle border;
    bool menu;
    int borderWidth;
  };
  const Case cases[] = {{bsDialog, false, 0},  {bsSingle, true, 0},     {bsSizeable, false, 3},
                        {bsNone, false, 0},    {bsToolWindow, false, 0}, {bsSizeToolWin, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "border style " << int(c.border) << ", menu " << c.menu);
    TForm form(nullptr);
    form.SetBorderStyle(c.border);
    form.SetBorderWidth(c.borderWidth);
    TMainMenu menu(&form);
    if (c.menu) {
      menu.Items()->Add("&File");
      form.SetMenu(&menu);
    }
    form.SetClientSize(321, 207);
    TPanel corner(&form);
    corner.SetParent(&form);
    corner.SetBounds(281, 177, 30, 20);
    corner.SetAnchors(akRight | akBottom);
    TMemo memo(&form);
    memo.SetParent(&form);
    memo.SetBounds(10, 10, 150, 90);
    memo.SetScrollBars(ssVertical);
    int changes = 0;
    memo.OnChange = [&](TObject*) { ++changes; };
    memo.SetText("first\r\nsecond");
    EXPECT_EQ(changes, 1);  // as the window reports it
    const TRect memoClient = memo.ClientRect();
    EXPECT_EQ(form.ClientRect(), TRect(0, 0, 321, 207));
    EXPECT_FALSE(form.HandleAllocated());
    EXPECT_FALSE(corner.HandleAllocated());
    EXPECT_FALSE(memo.HandleAllocated());

    RECT client{};
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(TRect(client), TRect(0, 0, 321, 207));
    EXPECT_EQ(corner.BoundsRect(), TRect(281, 177, 311, 197));
    EXPECT_EQ(memo.ClientRect(), memoClient);
    EXPECT_EQ(driver::WindowText(memo.Handle()), "first\r\nsecond");
  }
}

// A form made right to left before its window exists reads from the right
// and keeps its scroll bar on the left from the start.
TEST_F(FormsTest, RightToLeftFormTakesItsDirectionWithItsWindow) {
  for (TBorderStyle style : {bsSizeable, bsDialog}) {
    TForm form(nullptr);
    form.SetBorderStyle(style);
    form.SetBiDiMode(bdRightToLeft);
    form.HandleNeeded();
    const LONG ex = GetWindowLongA(form.Handle(), GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_RTLREADING) << style;
    EXPECT_TRUE(ex & WS_EX_LEFTSCROLLBAR) << style;
    EXPECT_EQ(style == bsDialog, (ex & WS_EX_DLGMODALFRAME) != 0) << style;
  }
}

TEST_F(FormsTest, ShowModalReturnsTheModalResultOfAButton) {
  TForm dialog(nullptr);
  dialog.SetBorderStyle(bsDialog);
  TButton ok(&dialog);
  ok.SetParent(&dialog);
  ok.SetModalResult(mrOk);
  TTimer press(&dialog);
  press.SetInterval(30);
  press.SetOnTimer([&](TObject*) {
    press.SetEnabled(false);
    SendMessageA(ok.Handle(), BM_CLICK, 0, 0);
  });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_FALSE(dialog.Visible());
  EXPECT_THROW({ dialog.Show(); dialog.ShowModal(); }, EInvalidOperation);
}

// A worker hands calls to the main thread while it sits in a modal loop:
// Synchronize waits for its call and gets its exception back; Queue does
// not wait, and its call, which closes the dialog, runs after the others.
TEST_F(FormsTest, AWorkersCallsRunOnTheMainThreadWhileAModalLoopRuns) {
  TForm dialog(nullptr);
  std::vector<String> order;
  std::vector<DWORD> ranOn;
  bool modalDuringSync = false;
  std::thread worker;
  dialog.OnShow = [&](TObject*) {
    worker = std::thread([&] {
      Synchronize([&] {
        ranOn.push_back(GetCurrentThreadId());
        modalDuringSync = dialog.IsModal();
        order.push_back("synchronized");
      });
      order.push_back("worker after synchronize");
      try {
        Synchronize([] { throw EInvalidOperation("refused on the main thread"); });
      } catch (const EInvalidOperation& e) {
        order.push_back(e.Message());
      }
      Queue([&] {
        ranOn.push_back(GetCurrentThreadId());
        order.push_back("queued");
        dialog.SetModalResult(mrOk);
      });
    });
  };
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  worker.join();
  EXPECT_EQ(order, (std::vector<String>{"synchronized", "worker after synchronize", "refused on the main thread",
                                        "queued"}));
  EXPECT_EQ(ranOn, (std::vector<DWORD>{GetCurrentThreadId(), GetCurrentThreadId()}));
  EXPECT_TRUE(modalDuringSync);
  // On the main thread both run at once.
  int calls = 0;
  Synchronize([&] { ++calls; });
  Queue([&] { ++calls; });
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(CheckSynchronize());
}

TEST_F(FormsTest, AnExceptionInAHandlerReachesTheDefaultHandlerAsAMessageBox) {
  Application->SetTitle("Handler test");
  TForm form(nullptr);
  TButton button(&form);
  button.SetParent(&form);
  button.OnClick = [](TObject*) { throw EInvalidOperation("Nothing to install"); };
  form.Show();
  Application->ProcessMessages();
  {
    BoxAnswerer answerer("OK");
    // The click travels as a real message; the handler's exception must
    // not cross the window procedure.
    SendMessageA(button.Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(answerer.Answered());
    EXPECT_EQ(answerer.Text(), "Nothing to install");
    EXPECT_EQ(answerer.Caption(), "Handler test");
  }
  // OnException takes over; EAbort stays silent.
  std::vector<String> reported;
  Application->OnException = [&](TObject*, const Exception& e) { reported.push_back(e.Message()); };
  SendMessageA(button.Handle(), BM_CLICK, 0, 0);
  button.OnClick = [](TObject*) { Abort(); };
  SendMessageA(button.Handle(), BM_CLICK, 0, 0);
  Application->OnException = nullptr;
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], "Nothing to install");
}

TEST_F(FormsTest, HintsShowThroughTheReplaceableHintWindow) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 300, 200);
  TButton button(&form);
  button.SetParent(&form);
  button.SetHint("Next step|Goes to the next page");
  button.SetShowHint(true);
  EXPECT_TRUE(Application->ShowHint()) << "hints are on from the start";
  int made = 0;
  THintWindowClass standard = Application->HintWindowClass();
  Application->SetHintWindowClass([&](TComponent* owner) {
    ++made;
    return standard(owner);
  });
  Application->SetShowHint(false);
  Application->SetShowHint(true);
  EXPECT_EQ(made, 1);
  String shown;
  Application->OnShowHint = [&](String& hint, bool& canShow, THintInfo& info) {
    shown = hint;
    EXPECT_EQ(info.HintControl, &button);
  };
  form.Show();
  Application->ProcessMessages();
  // The mouse rests on the button: after the pause the hint shows.
  PostMessageA(button.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  real_input::PumpUntil([] { return Application->HintWindow()->Showing(); });
  ASSERT_TRUE(Application->HintWindow()->Showing());
  EXPECT_EQ(shown, "Next step");
  EXPECT_EQ(Application->HintWindow()->Caption(), "Next step");
  EXPECT_EQ(Application->Hint(), "Goes to the next page");
  Application->CancelHint();
  EXPECT_FALSE(Application->HintWindow()->Showing());

  // The program may free the application's components, the hint window
  // among them, before the application goes: the application forgets it,
  // and the next hint makes a new one.
  delete Application->HintWindow();
  EXPECT_EQ(Application->HintWindow(), nullptr);
  Application->CancelHint();
  PostMessageA(button.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(6, 6));
  real_input::PumpUntil([] { return Application->HintWindow() && Application->HintWindow()->Showing(); });
  ASSERT_NE(Application->HintWindow(), nullptr);
  EXPECT_TRUE(Application->HintWindow()->Showing());
  EXPECT_EQ(made, 2);
  Application->CancelHint();
  Application->OnShowHint = nullptr;
  Application->SetHintWindowClass(standard);
  Application->SetShowHint(false);
  Application->SetShowHint(true);
}

// The application's loop and a modal loop handle one message at a time and
// idle (and wait) only when none waits: here each tick's handler posts a
// message, which comes before the idle step, and the idle step posts the
// next tick, after which the wait returns at once. Eight ticks each.
TEST_F(FormsTest, LoopsIdleOnlyWhenNoMessageWaits) {
  constexpr int kTicks = 8;
  int ticks = 0, posted = 0, idled = 0, idledWithMessage = 0;
  HWND wnd = nullptr;
  wnd = AllocateHWnd([&](TMessage& m) {
    if (m.Msg == WM_TIMER) {
      ++ticks;
      PostMessageA(wnd, WM_USER, 0, 0);
    } else if (m.Msg == WM_USER) {
      ++posted;
    } else {
      m.Result = DefWindowProcA(wnd, m.Msg, m.WParam, m.LParam);
    }
  });
  Application->OnIdle = [&](TObject*, bool&) {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) ++idledWithMessage;
    ++idled;
    if (ticks < kTicks) PostMessageA(wnd, WM_TIMER, 1, 0);
  };
  const std::pair<const char*, std::function<void()>> loops[] = {
      {"application", [&] {
         while (posted < kTicks) Application->HandleMessage();
       }},
      {"modal", [&] {
         TModalLoop loop;
         loop.Running = [&] { return posted < kTicks; };
         loop.Run();
       }},
  };
  for (const auto& [name, run] : loops) {
    SCOPED_TRACE(name);
    Application->ProcessMessages();
    ticks = posted = idled = idledWithMessage = 0;
    PostMessageA(wnd, WM_TIMER, 1, 0);
    run();
    EXPECT_EQ(ticks, kTicks);
    EXPECT_EQ(idled, kTicks - 1);
    EXPECT_EQ(idledWithMessage, 0);
  }
  Application->OnIdle = nullptr;
  DeallocateHWnd(wnd);
}

TEST_F(FormsTest, ScreenKnowsFormsCursorsAndMonitors) {
  EXPECT_EQ(Screen->Width(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_GE(Screen->MonitorCount(), 1);
  // The system's cursors, asked for twice (the second answer is kept from
  // the first); one set over a system cursor wins, and setting it back
  // gives the system's again.
  const std::pair<TCursor, LPCSTR> system[] = {{crArrow, IDC_ARROW}, {crIBeam, IDC_IBEAM}, {crSizeWE, IDC_SIZEWE},
                                               {crHourGlass, IDC_WAIT}, {crNoDrop, IDC_NO}, {crHandPoint, IDC_HAND}};
  for (int round = 0; round < 2; ++round)
    for (const auto& [id, name] : system) EXPECT_EQ(Screen->Cursors(id), LoadCursorA(nullptr, name)) << id;
  EXPECT_EQ(Screen->Cursors(crNone), nullptr);
  HCURSOR custom = LoadCursorA(nullptr, IDC_HAND);
  Screen->SetCursors(2100, custom);
  EXPECT_EQ(Screen->Cursors(2100), custom);
  const HCURSOR beam = Screen->Cursors(crIBeam);
  Screen->SetCursors(crIBeam, custom);
  EXPECT_EQ(Screen->Cursors(crIBeam), custom);
  Screen->SetCursors(crIBeam, beam);
  EXPECT_EQ(Screen->Cursors(crIBeam), LoadCursorA(nullptr, IDC_IBEAM));
  int before = Screen->FormCount();
  // Centred on the screen, a form is centred on its default monitor's
  // rectangle: every choice is the one monitor here.
  for (TDefaultMonitor monitor : {dmDesktop, dmPrimary, dmMainForm, dmActiveForm}) {
    TForm form(nullptr);
    EXPECT_EQ(Screen->FormCount(), before + 1);
    EXPECT_EQ(form.DefaultMonitor(), dmActiveForm);
    form.SetDefaultMonitor(monitor);
    form.SetPosition(poScreenCenter);
    form.SetBounds(0, 0, 200, 100);
    form.Show();
    EXPECT_EQ(form.Left(), (Screen->Width() - 200) / 2) << monitor;
    EXPECT_EQ(form.Top(), (Screen->Height() - 100) / 2) << monitor;
    Application->ProcessMessages();
  }
  EXPECT_EQ(Screen->FormCount(), before);
}


// Tells, as it is freed, whether the application is still there and knows
// that it is going.
class ApplicationWitness : public TComponent {
 public:
  using TComponent::TComponent;
  ~ApplicationWitness() override {
    bool sound = Application && Application->IsDestroying();
    std::fprintf(stderr, "application %s\n", sound ? "sound" : "gone");
  }
};

// At program exit the application frees its forms, and what they own, while
// it is still the Application and marked destroying.
// A system EDIT made on a form with CreateWindow, which the framework knows
// nothing of, keeps its arrow keys, and takes its place in the tab order by
// the order the windows were made in, both ways: as in a dialog box.
class ForeignWindowOnAForm : public ShownFormSuite<320, 160> {};

TEST_F(ForeignWindowOnAForm, KeepsItsArrowsAndTakesItsPlaceInTheTabOrder) {
  TEdit first(nullptr), last(nullptr);
  first.SetParent(form);
  first.SetBounds(10, 10, 100, 21);
  first.HandleNeeded();
  HWND plain = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 10,
                               40, 100, 21, form->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(plain, nullptr);
  last.SetParent(form);
  last.SetBounds(10, 70, 100, 21);
  last.HandleNeeded();
  real_input::Pump();
  auto text = [&] {
    char buffer[64] = {};
    GetWindowTextA(plain, buffer, sizeof buffer);
    return std::string(buffer);
  };

  // Tabbed into from the control made before it, as a person goes.
  first.SetFocus();
  real_input::Pump();
  real_input::Key(VK_TAB);
  real_input::PumpUntil([&] { return GetFocus() == plain; });
  ASSERT_EQ(GetFocus(), plain);
  real_input::Type("abc");
  real_input::Key(VK_LEFT);
  real_input::Key(VK_LEFT);
  real_input::Type("x");
  real_input::Key(VK_RIGHT);
  real_input::Type("y");
  EXPECT_EQ(text(), "axbyc");
  EXPECT_EQ(GetFocus(), plain);

  const struct {
    bool shift;
    HWND focus;
  } steps[] = {{false, last.Handle()}, {true, plain}, {true, first.Handle()}};
  for (const auto& step : steps) {
    if (step.shift)
      real_input::Chord(VK_SHIFT, VK_TAB);
    else
      real_input::Key(VK_TAB);
    real_input::PumpUntil([&] { return GetFocus() == step.focus; });
    EXPECT_EQ(GetFocus(), step.focus) << (step.shift ? "Shift+Tab" : "Tab");
  }
  DestroyWindow(plain);
}

TEST(ApplicationDeathTest, FreesItsFormsWhileStillTheApplication) {
  EXPECT_EXIT(
      {
        auto* form = new TForm(Application);
        new ApplicationWitness(form);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "application sound");
}

// A key that the focused control's handlers leave is first a shortcut of its
// form's menu: an item that can be chosen runs once and the control's
// window never gets the key; a disabled item, an item under a hidden one or a group that
// a merged menu replaces does not run, and an ordinary key stays the
// control's.
class FormShortCuts : public ShownFormSuite<320, 160> {};

TEST_F(FormShortCuts, RunTheMenuItemsTheBarShowsAndLeaveOtherKeysToTheControl) {
  std::vector<std::string> ran;
  auto run = [&ran](const char* name) { return [&ran, name](TObject*) { ran.push_back(name); }; };
  TMainMenu menu(nullptr), merged(nullptr);
  TMenuItem* file = menu.Items()->Add("File");
  file->Add("Save", run("save"))->SetShortCut(scCtrl | 'S');
  file->Add("Delete", run("delete"))->SetShortCut(scCtrl | 'D');
  file->Items(1)->SetEnabled(false);
  TMenuItem* hidden = menu.Items()->Add("Hidden");
  hidden->SetVisible(false);
  hidden->Add("Help", run("help"))->SetShortCut(scCtrl | 'H');
  TMenuItem* edit = menu.Items()->Add("Edit");
  edit->SetGroupIndex(2);
  edit->Add("Copy", run("own copy"))->SetShortCut(scCtrl | 'K');
  TMenuItem* tools = merged.Items()->Add("Tools");
  tools->SetGroupIndex(2);
  tools->Add("Run", run("merged run"))->SetShortCut(scShift | VK_F5);
  menu.Merge(&merged);
  form->SetMenu(&menu);

  TEdit box(nullptr);
  box.SetParent(form);
  box.SetBounds(10, 10, 120, 21);
  std::vector<uint16_t> boxKeys;
  box.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { boxKeys.push_back(key); };
  box.SetFocus();
  real_input::Pump();
  ASSERT_EQ(GetFocus(), box.Handle());

  const struct {
    uint16_t modifier, key;
    std::vector<std::string> ran;
  } cases[] = {
      {VK_CONTROL, 'S', {"save"}},
      {VK_CONTROL, 'D', {}},
      {VK_CONTROL, 'H', {}},
      {VK_CONTROL, 'K', {}},
      {VK_SHIFT, VK_F5, {"merged run"}},
  };
  for (const auto& c : cases) {
    ran.clear();
    real_input::Chord(c.modifier, c.key);
    EXPECT_EQ(ran, c.ran) << "key " << c.key;
  }
  // The control saw every key, the shortcuts included: the menu runs after
  // its handlers.
  EXPECT_EQ(std::count(boxKeys.begin(), boxKeys.end(), uint16_t('S')), 1);
  EXPECT_EQ(box.Text(), "");

  ran.clear();
  real_input::Type("s");
  EXPECT_EQ(box.Text(), "s");
  EXPECT_TRUE(ran.empty());

  // A handler that takes the key keeps it from the menu.
  box.OnKeyDown = [](TObject*, uint16_t& key, TShiftState) {
    if (key == 'S') key = 0;
  };
  real_input::Chord(VK_CONTROL, 'S');
  EXPECT_TRUE(ran.empty());
  form->SetMenu(nullptr);
}

}  // namespace
