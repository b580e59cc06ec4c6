// The framed edits, numeric edit and calculator popup, panel, group box and
// balloon hints under Wine, driven by real input (SendInput) where a person
// would type or click.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framed/FmBHints.h"
#include "framed/FmPopups.h"
#include "framed/FmCommon.h"
#include "framed/FmEdit.h"
#include "framed/FmPanel.h"
#include "platform/ui/Edit.h"
#include "FramedInput.h"
#include "support/TestSupport.h"

namespace {

std::unique_ptr<TFmNumericEdit> MakeCapitalField(TForm* form) {
  auto edit = std::make_unique<TFmNumericEdit>(form);
  edit->SetParent(form);
  edit->SetBounds(20, 20, 160, 21);
  edit->SetCalculatorVisible(true);
  edit->SetFrameVisible(true);
  edit->SetFramingPreference(fpCustomFraming);
  return edit;
}

TEST_F(FramedInput, F4OpensTheCalculatorAndEnterSetsTheValue) {
  std::unique_ptr<TFmNumericEdit> edit = MakeCapitalField(form_);
  TFmEdit other(form_);
  other.SetParent(form_);
  other.SetBounds(20, 60, 100, 21);
  edit->SetFocus();
  Pump();
  edit->SetValue(5);
  int dropDowns = 0;
  edit->OnDropDown = [&](TObject*) { ++dropDowns; };

  // F4, then 1 2 * 3 Enter on the keypad: the popup's calculator starts at
  // the field's value and Enter evaluates and accepts.
  Keys({VK_F4, VK_NUMPAD1, VK_NUMPAD2, VK_MULTIPLY, VK_NUMPAD3, VK_RETURN});
  Pump();
  EXPECT_EQ(dropDowns, 1);
  EXPECT_EQ(edit->Value(), 36);
  EXPECT_EQ(edit->Text(), "36");

  // Escape dismisses without change.
  Keys({VK_F4, VK_NUMPAD9, VK_ESCAPE});
  Pump();
  EXPECT_EQ(dropDowns, 2);
  EXPECT_EQ(edit->Value(), 36);

  // A click outside dismisses too, and goes nowhere else.
  int otherClicks = 0;
  other.OnClick = [&](TObject*) { ++otherClicks; };
  Keys({VK_F4, VK_NUMPAD7});
  Mouse(form_->Handle(), 300, 250, true);
  Pump();
  EXPECT_EQ(dropDowns, 3);
  EXPECT_EQ(edit->Value(), 36);
  EXPECT_EQ(otherClicks, 0);

  // Read-only: no drop button and F4 does nothing.
  RECT withButton{}, readOnly{}, writable{};
  GetClientRect(edit->Handle(), &withButton);
  edit->SetReadOnly(true);
  GetClientRect(edit->Handle(), &readOnly);
  EXPECT_GT(readOnly.right, withButton.right) << "the button's strip stays";
  edit->SetFocus();
  Keys({VK_F4, VK_ESCAPE});
  Pump();
  EXPECT_EQ(dropDowns, 3);

  // Writable again: the strip and the button come back.
  edit->SetReadOnly(false);
  GetClientRect(edit->Handle(), &writable);
  EXPECT_EQ(writable.right, withButton.right);
  Keys({VK_F4, VK_ESCAPE});
  Pump();
  EXPECT_EQ(dropDowns, 4);
}

// A failure in the drop-down (here the OnDropDown handler's) is swallowed:
// nothing reaches the application, and the edit keeps its OnEnter and
// OnExit handlers.
TEST_F(FramedInput, AFailingDropDownIsSwallowed) {
  std::unique_ptr<TFmNumericEdit> edit = MakeCapitalField(form_);
  TFmEdit other(form_);
  other.SetParent(form_);
  other.SetBounds(20, 60, 100, 21);
  edit->SetFocus();
  Pump();
  int reported = 0, exits = 0;
  Application->OnException = [&](TObject*, const Exception&) { ++reported; };
  edit->OnDropDown = [](TObject*) { throw Exception("the drop-down fails"); };
  edit->OnExit = [&](TObject*) { ++exits; };
  Keys({VK_F4});
  Pump();
  Application->OnException = nullptr;
  EXPECT_EQ(reported, 0);
  other.SetFocus();
  Pump();
  EXPECT_EQ(exits, 1);
}

// The other program of the test below: a window of its own takes the
// foreground when the test's popup is open, and stays until the test has
// seen what became of the popup.
TEST(ForegroundTaker, TakesTheForegroundWhenAsked) {
  const char* names = std::getenv("QE_FOREGROUND_EVENTS");
  if (!names) GTEST_SKIP() << "run by AnotherProgramTakingTheForegroundClosesTheCalculator";
  const std::string go = std::string(names) + "-go", done = std::string(names) + "-done";
  HANDLE events[] = {OpenEventA(SYNCHRONIZE, FALSE, go.c_str()), OpenEventA(SYNCHRONIZE, FALSE, done.c_str())};
  ASSERT_TRUE(events[0] && events[1]);
  ASSERT_EQ(WaitForSingleObject(events[0], testing_support::WaitCeilingMs(30000)), WAIT_OBJECT_0);
  HWND window = CreateWindowExA(0, "STATIC", "another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 200,
                                100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_TRUE(window);
  SetForegroundWindow(window);
  while (MsgWaitForMultipleObjects(1, &events[1], FALSE, testing_support::WaitCeilingMs(30000), QS_ALLINPUT) ==
         WAIT_OBJECT_0 + 1) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  DestroyWindow(window);
  CloseHandle(events[0]);
  CloseHandle(events[1]);
}

// Another program taking the foreground closes the calculator, as it closes
// a system drop-down, and leaves the value as it was: the close that the
// popup heard of only through a queue never came (the notices of a lost
// foreground are sent, never queued).
TEST_F(FramedInput, AnotherProgramTakingTheForegroundClosesTheCalculator) {
  std::unique_ptr<TFmNumericEdit> edit = MakeCapitalField(form_);
  edit->SetFocus();
  Pump();
  edit->SetValue(5);
  const std::string names = "qe-framed-foreground-" + std::to_string(GetCurrentProcessId());
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, (names + "-go").c_str());
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, (names + "-done").c_str());
  testing_support::ChildProcess other("ForegroundTaker.TakesTheForegroundWhenAsked",
                                      {"QE_FOREGROUND_EVENTS=" + names});
  // The popup is open once it has a window shown; the other program takes
  // the foreground then (once it has started: a program's start under Wine
  // is slow on a busy machine). Were the popup to stay, a timer closes it
  // after 30 s, scaled, so that the test ends.
  static HWND popup = nullptr;
  static bool closedByTimer = false;
  popup = nullptr;
  closedByTimer = false;
  int dropDowns = 0;
  edit->OnDropDown = [&](TObject*) {
    ++dropDowns;
    SetEvent(go);
  };
  const UINT_PTR timer = SetTimer(nullptr, 0, testing_support::WaitCeilingMs(30000), [](HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), [](HWND wnd, LPARAM) {
      if (wnd != form_->Handle() && IsWindowVisible(wnd)) popup = wnd;
      return TRUE;
    }, 0);
    if (!popup) return;
    closedByTimer = true;
    PostMessageA(popup, WM_FMCLOSEPOPUP, 0, 0);
  });
  const DWORD start = GetTickCount();
  Keys({VK_F4, VK_NUMPAD9});
  Pump();
  const DWORD open = GetTickCount() - start;
  KillTimer(nullptr, timer);
  SetEvent(done);
  EXPECT_EQ(other.Wait(), 0);
  CloseHandle(go);
  CloseHandle(done);
  EXPECT_EQ(dropDowns, 1);
  EXPECT_FALSE(closedByTimer) << "the calculator stayed open " << open << " ms after the foreground went";
  EXPECT_EQ(edit->Value(), 5);
  SetForegroundWindow(form_->Handle());
  Pump();
}

TEST_F(FramedInput, CapitalFieldTakesOnlyWhatTheNumericRulesAllow) {
  std::unique_ptr<TFmNumericEdit> edit = MakeCapitalField(form_);
  TFmEdit next(form_);
  next.SetParent(form_);
  next.SetBounds(20, 60, 100, 21);
  edit->SetFocus();
  Pump();
  edit->SelectAll();
  Keys({'1', 'A', VK_OEM_PERIOD, '2', VK_OEM_COMMA, 'E', '3', VK_OEM_MINUS});
  Pump();
  EXPECT_EQ(edit->Text(), "123");
  // A sign only at the start: Home, minus.
  Keys({VK_HOME, VK_OEM_MINUS});
  Pump();
  EXPECT_EQ(edit->Text(), "-123");
  Keys({VK_HOME, '9'});
  Pump();
  EXPECT_EQ(edit->Text(), "-123");
  // Leaving formats with the display format ",0;(,0)".
  edit->SetText("-1234567");
  next.SetFocus();
  Pump();
  EXPECT_EQ(edit->Text(), "(1,234,567)");
  EXPECT_EQ(edit->Value(), -1234567);
}

// IntValue of a value past the 64-bit range is the end of the range.
TEST_F(FramedInput, IntValueOfAHugeValueIsTheEndOfTheRange) {
  std::unique_ptr<TFmNumericEdit> edit = MakeCapitalField(form_);
  edit->SetIntegersOnly(false);
  edit->SetText("1e300");
  EXPECT_EQ(edit->Value(), 1e300);
  EXPECT_EQ(edit->GetIntValue(), std::numeric_limits<int64_t>::max());
  edit->SetText("(1e300)");
  EXPECT_EQ(edit->GetIntValue(), std::numeric_limits<int64_t>::min());
  edit->SetText("2.5");
  EXPECT_EQ(edit->GetIntValue(), 2);
}

TEST_F(FramedInput, RangeErrorsAndTwoRefusingEdits) {
  std::unique_ptr<TFmNumericEdit> a = MakeCapitalField(form_), b = MakeCapitalField(form_);
  b->SetTop(60);
  for (TFmNumericEdit* e : {a.get(), b.get()}) {
    e->SetMin(1);
    e->SetMax(10);
    e->OnRangeError = [](TObject*, double, double, bool& autoCorrect) { autoCorrect = false; };
  }
  a->SetFocus();
  Pump();
  a->SetText("15");
  b->SetText("20");
  // Leaving a for b: a takes the focus back; b, left in turn, does not
  // fight for it.
  b->SetFocus();
  Pump();
  EXPECT_TRUE(a->Focused());
  EXPECT_EQ(a->Text(), "15");
  EXPECT_EQ(b->Text(), "20");

  // Corrected when the handler allows it.
  a->OnRangeError = [](TObject*, double entered, double adjusted, bool&) {
    EXPECT_EQ(entered, 15);
    EXPECT_EQ(adjusted, 10);
  };
  b->SetFocus();
  Pump();
  EXPECT_EQ(a->Text(), "10");
}

// "(5" reads as 5 (a bracket counts as a minus only with its closing one):
// leaving checks 5 against the range like any number typed, and the text
// becomes the value checked, in the display format.
TEST_F(FramedInput, ATextReadLenientlyIsCheckedAndFormattedOnExit) {
  std::unique_ptr<TFmNumericEdit> edit = MakeCapitalField(form_);
  TFmEdit next(form_);
  next.SetParent(form_);
  next.SetBounds(20, 60, 100, 21);
  edit->SetMin(10);
  edit->SetMax(100);
  std::vector<std::pair<double, double>> rangeErrors;
  edit->OnRangeError = [&](TObject*, double entered, double adjusted, bool&) {
    rangeErrors.emplace_back(entered, adjusted);
  };
  edit->SetFocus();
  Pump();
  edit->SelectAll();
  real_input::Chord(VK_SHIFT, '9');
  Keys({'5'});
  Pump();
  ASSERT_EQ(edit->Text(), "(5");
  Keys({VK_TAB});
  Pump();
  ASSERT_TRUE(next.Focused());
  EXPECT_EQ(rangeErrors, (std::vector<std::pair<double, double>>{{5, 10}}));
  EXPECT_EQ(edit->Text(), "10");
  EXPECT_EQ(edit->Value(), 10);

  // Within the range the text read is formatted all the same.
  rangeErrors.clear();
  edit->SetFocus();
  Pump();
  edit->SelectAll();
  real_input::Chord(VK_SHIFT, '9');
  Keys({'5', '0', VK_TAB});
  Pump();
  ASSERT_TRUE(next.Focused());
  EXPECT_TRUE(rangeErrors.empty());
  EXPECT_EQ(edit->Text(), "50");
  EXPECT_EQ(edit->Value(), 50);
}

// The value is what the text shows: a value set with decimals reads back
// as the display format rounded it, and arriving in the field formats its
// text too.
TEST_F(FramedInput, ValueIsReadFromTheTextShown) {
  std::unique_ptr<TFmNumericEdit> edit = MakeCapitalField(form_);
  edit->SetIntegersOnly(false);
  edit->SetValue(1234.75);
  EXPECT_EQ(edit->Text(), "1,235");
  EXPECT_EQ(edit->Value(), 1235);
  edit->SetText("(7");
  edit->SetFocus();
  Pump();
  EXPECT_EQ(edit->Text(), "7");
  double read = 0;
  EXPECT_TRUE(edit->ReadValue(read));
  EXPECT_EQ(read, 7);
}

// Version 4.0's right-aligned edit drops Enter before anyone sees it; other
// versions hand it on.
TEST_F(FramedInput, RightAlignedEditDropsEnterOnlyOnVersion40) {
  TFmWindowsVersion& version = FmWindowsVersion();
  const TFmWindowsVersion real = version;
  TFmEdit edit(form_);
  edit.SetParent(form_);
  edit.SetBounds(20, 20, 160, 21);
  edit.SetAlignment(taRightJustify);
  int enters = 0;
  edit.OnKeyPress = [&](TObject*, char& key) { enters += key == '\r'; };
  edit.SetFocus();
  Pump();
  struct TCase {
    TFmWindowsVersion version;
    TAlignment alignment;
    int enters;
  };
  for (const TCase& c : {TCase{{false, 4, 0}, taRightJustify, 0}, TCase{{true, 4, 0}, taRightJustify, 0},
                         TCase{{false, 4, 10}, taRightJustify, 1}, TCase{{true, 5, 1}, taRightJustify, 1},
                         TCase{{false, 4, 0}, taLeftJustify, 1}}) {
    version = c.version;
    edit.SetAlignment(c.alignment);
    enters = 0;
    Keys({VK_RETURN});
    Pump();
    EXPECT_EQ(enters, c.enters) << c.version.Major << "." << c.version.Minor << " alignment " << int(c.alignment);
  }
  version = real;
}

// An edit that notes how much text is selected when it learns it has the
// focus, before the focus handlers of the platform and the program run.
class TSelectionAtFocusEdit : public TFmEdit {
 public:
  using TFmEdit::TFmEdit;
  int selectedAtFocus = -1;

 protected:
  void ChangeHotState(bool mouse, bool value) override {
    if (!mouse && value) selectedAtFocus = SelLength();
    TFmEdit::ChangeHotState(mouse, value);
  }
};

// Version 4.0 selects the whole text as the focus arrives by the keyboard,
// before anything else sees the focus; other versions leave that to the
// platform's own focus handling, after the framed edit has taken the focus
// state. A click selects nothing on either side.
TEST_F(FramedInput, Version40SelectsTheTextFirstWhenTheFocusArrives) {
  TFmWindowsVersion& version = FmWindowsVersion();
  const TFmWindowsVersion real = version;
  TFmEdit before(form_);
  before.SetParent(form_);
  before.SetBounds(20, 20, 160, 21);
  TSelectionAtFocusEdit edit(form_);
  edit.SetParent(form_);
  edit.SetBounds(20, 60, 160, 21);
  edit.SetText("Amrani");
  struct TCase {
    TFmWindowsVersion version;
    bool autoSelect;
    bool click;
    int selectedAtFocus;
    int selectedAfter;
  };
  for (const TCase& c : {TCase{{false, 4, 0}, true, false, 6, 6}, TCase{{true, 4, 0}, true, false, 6, 6},
                         TCase{{true, 4, 10}, true, false, 0, 6}, TCase{{true, 5, 1}, true, false, 0, 6},
                         TCase{{true, 4, 0}, false, false, 0, 0}, TCase{{true, 4, 0}, true, true, 0, 0}}) {
    version = c.version;
    edit.SetAutoSelect(c.autoSelect);
    before.SetFocus();
    Pump();
    edit.SetSelStart(0);
    edit.SetSelLength(0);
    edit.selectedAtFocus = -1;
    if (c.click) {
      Mouse(edit.Handle(), 150, 10, true);
    } else {
      Keys({VK_TAB});
    }
    Pump();
    ASSERT_TRUE(edit.Focused());
    const std::string label = std::to_string(c.version.Major) + "." + std::to_string(c.version.Minor) +
                              (c.autoSelect ? " auto-select" : "") + (c.click ? " click" : " tab");
    EXPECT_EQ(edit.selectedAtFocus, c.selectedAtFocus) << label;
    EXPECT_EQ(edit.SelLength(), c.selectedAfter) << label;
  }
  version = real;
}

// The application's hint handler goes with the hint window that put it
// there, and stays when the program has put its own since.
TEST_F(FramedInput, HintWindowTakesOutOnlyItsOwnShowHintHandler) {
  delete new TFmCustomHintWindow(nullptr);
  EXPECT_FALSE(Application->OnShowHint);
  int calls = 0;
  auto* window = new TFmCustomHintWindow(nullptr);
  EXPECT_TRUE(Application->OnShowHint);
  Application->OnShowHint = [&](String&, bool&, THintInfo&) { ++calls; };
  delete window;
  ASSERT_TRUE(Application->OnShowHint);
  String hint;
  bool canShow = false;
  THintInfo info{};
  Application->OnShowHint(hint, canShow, info);
  EXPECT_EQ(calls, 1);
  Application->OnShowHint = nullptr;
}

// A hint window no balloon-hints component dresses asks for the face
// "Tohoma", which no system has: its text is drawn all the same, in the
// system's default face.
TEST_F(FramedInput, AHintWindowOfItsOwnDrawsItsTextInTheDefaultFace) {
  TFmCustomHintWindow window(nullptr);
  EXPECT_EQ(window.Font()->Name(), "Tohoma");
  const String text = "Votre Capital Social";
  TRect r = window.CalcHintRect(300, text, nullptr);
  r = TRect(200, 200, 200 + r.Width(), 200 + r.Height());
  window.ActivateHint(r, text);
  Pump();
  ASSERT_TRUE(window.HandleAllocated() && IsWindowVisible(window.Handle()));
  RECT client{};
  GetClientRect(window.Handle(), &client);
  TBitmap shot;
  shot.SetSize(client.right, client.bottom);
  HDC dc = GetDC(window.Handle());
  BitBlt(shot.Canvas()->Handle(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  ReleaseDC(window.Handle(), dc);
  // The text's ink in the balloon's middle third, clear of its outline and
  // its tail.
  const COLORREF ink = COLORREF(ColorToRGB(window.Font()->Color()));
  int inked = 0;
  for (int y = client.bottom / 3; y < 2 * client.bottom / 3; ++y)
    for (int x = 6; x < client.right - 6; ++x) inked += COLORREF(ColorToRGB(shot.Canvas()->Pixel(x, y))) == ink;
  EXPECT_GT(inked, 20);
  window.ReleaseHandle();
}

// The balloon flips inside the work area of the monitor that holds its
// place beside the anchor, else inside the screen's work area. The
// screen's work area is narrowed here to the left 600 pixels, which the
// system's call changes apart from the monitor's own (Wine has one
// monitor, all of the screen). A balloon hung above the anchor goes
// there unless the work area it is checked against is crossed.
TEST_F(FramedInput, TheBalloonsWorkAreaIsThatOfTheMonitorHoldingItsPlace) {
  struct TKeptWorkArea {
    RECT saved{};
    TKeptWorkArea() { SystemParametersInfoA(SPI_GETWORKAREA, 0, &saved, 0); }
    ~TKeptWorkArea() { SystemParametersInfoA(SPI_SETWORKAREA, 0, &saved, 0); }
  } kept;
  RECT narrowed = kept.saved;
  narrowed.right = 600;
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETWORKAREA, 0, &narrowed, 0));
  ASSERT_EQ(Screen->WorkAreaRect().Right, 600);
  ASSERT_EQ(Screen->Monitors().size(), 1u);
  const TMonitor monitor = Screen->Monitors().front();
  ASSERT_GT(GetMonitorWorkRect(monitor).Right, 800) << "the monitor's work area followed the screen's";
  const struct {
    const char* what;
    TPoint anchor;
    TFmHintCorner corner;
  } cases[] = {
      // Above the anchor on the monitor: its work area, which the balloon
      // does not cross (the screen's would flip it to the left).
      {"place on the monitor", {700, 300}, hcUpperRight},
      // Above an anchor at the top, off every monitor though the anchor is
      // on one: the screen's work area, whose top and right edges it
      // crosses.
      {"place off every monitor", {700, 10}, hcLowerLeft},
  };
  for (const auto& c : cases) {
    TFmCustomHintWindow window(nullptr);
    ASSERT_EQ(window.Corner(), hcUpperRight);
    const String text = "Votre Capital Social";
    const TRect size = window.CalcHintRect(300, text, nullptr);
    window.SetBounds(c.anchor.X, c.anchor.Y, size.Width(), size.Height());
    window.ActivateHint(Bounds(c.anchor.X, c.anchor.Y, size.Width(), size.Height()), text);
    EXPECT_EQ(window.CurrentCorner(), c.corner) << c.what;
    window.ReleaseHandle();
  }
}

// Right to left the drop button's strip moves to the left edge: the text
// area starts after it and ends at the border.
TEST_F(FramedInput, RightToLeftDropButtonStandsAtTheLeft) {
  std::unique_ptr<TFmNumericEdit> edit = MakeCapitalField(form_);
  // The text area's offsets from the window's left and right edges.
  auto offsets = [&] {
    RECT window{}, client{};
    GetWindowRect(edit->Handle(), &window);
    GetClientRect(edit->Handle(), &client);
    MapWindowPoints(edit->Handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    return std::pair(int(client.left - window.left), int(window.right - client.right));
  };
  const int strip = GetSystemMetrics(SM_CXVSCROLL) - 1;
  EXPECT_LT(offsets().first, 4);
  EXPECT_GE(offsets().second, strip);
  edit->SetBiDiMode(bdRightToLeft);
  EXPECT_GE(offsets().first, strip);
  EXPECT_LT(offsets().second, 4);
}

TEST_F(FramedInput, StateColours) {
  TFmEdit edit(form_);
  edit.SetParent(form_);
  edit.SetBounds(20, 20, 160, 21);
  TFmEdit other(form_);
  other.SetParent(form_);
  other.SetBounds(20, 60, 160, 21);
  edit.SetFocus();
  Pump();
  // A colour set while focused shows at once and stays after leaving.
  edit.SetColor(RGBColor(230, 255, 230));
  EXPECT_EQ(edit.Color(), RGBColor(230, 255, 230));
  other.SetFocus();
  Pump();
  EXPECT_EQ(edit.Color(), RGBColor(230, 255, 230));
  edit.SetEnabled(false);
  EXPECT_EQ(edit.Color(), clBtnFace);
  edit.SetEnabled(true);
  EXPECT_EQ(edit.Color(), RGBColor(230, 255, 230));
  edit.SetReadOnly(true);
  EXPECT_EQ(edit.Color(), clInfoBk);
  edit.SetReadOnly(false);

}

// The cue text reaches the window, whose edit (of the newer common
// controls) gives it back; the classic edit would answer nothing.
TEST_F(FramedInput, CueTextIsReadBackFromTheWindow) {
  if (!fm_themes::Enabled()) GTEST_SKIP() << "the cue text needs visual styles";
  TFmEdit edit(form_);
  edit.SetParent(form_);
  edit.SetBounds(20, 20, 160, 21);
  edit.SetTextHint("Votre capital é");
  EXPECT_EQ(edit.TextHint(), "Votre capital é");
  wchar_t cue[64] = {};
  ASSERT_TRUE(SendMessageW(edit.Handle(), EM_GETCUEBANNER, WPARAM(cue), std::size(cue)));
  EXPECT_STREQ(cue, L"Votre capital \u00e9");
  // A new window gets it again.
  edit.RecreateWnd();
  cue[0] = 0;
  SendMessageW(edit.Handle(), EM_GETCUEBANNER, WPARAM(cue), std::size(cue));
  EXPECT_STREQ(cue, L"Votre capital \u00e9");
}

// Under a visual style the edit draws the style's border itself, where the
// system's edit would ask the server for its theme and the focus at every
// paint: the border is the system edit's own, pixel for pixel, in each
// state, the focus arriving and leaving by real clicks.
TEST_F(FramedInput, UnderAVisualStyleTheBorderIsTheSystemEditsOwn) {
  if (!fm_themes::Enabled()) GTEST_SKIP() << "the themed border needs visual styles";
  TFmEdit edit(form_);
  edit.SetFrameVisible(true);
  edit.SetBounds(20, 20, 160, 22);
  edit.SetParent(form_);
  // The system's edit of the newer common controls, which the framed edit
  // is made as, by the manifest the framed library puts in the program.
  ACTCTXA ac{};
  ac.cbSize = sizeof ac;
  ac.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID | ACTCTX_FLAG_HMODULE_VALID;
  char module[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, module, MAX_PATH);
  ac.lpSource = module;
  ac.hModule = GetModuleHandleA(nullptr);
  ac.lpResourceName = "FMEDIT_CONTROLS6";
  const HANDLE context = CreateActCtxA(&ac);
  ASSERT_NE(context, INVALID_HANDLE_VALUE);
  ULONG_PTR cookie = 0;
  ActivateActCtx(context, &cookie);
  const HWND system = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 20, 60,
                                      160, edit.Height(), form_->Handle(), nullptr, nullptr, nullptr);
  DeactivateActCtx(0, cookie);
  ReleaseActCtx(context);
  ASSERT_NE(system, nullptr);
  // The two-pixel ring of the window as the screen shows it.
  auto ring = [](HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetWindowDC(window);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(window, dc);
    return pixels;
  };
  auto expectSame = [&](const char* state) {
    Pump();
    EXPECT_EQ(ring(edit.Handle()), ring(system)) << state;
  };
  expectSame("normal");
  Mouse(edit.Handle(), 10, 8, true);
  Mouse(system, 10, 8, false);
  Pump();
  ASSERT_EQ(GetFocus(), edit.Handle());
  // The system edit shows the focused look while it has the focus.
  SetFocus(system);
  const std::vector<COLORREF> focused = ring(system);
  SetFocus(edit.Handle());
  Pump();
  EXPECT_EQ(ring(edit.Handle()), focused) << "focused";
  Mouse(system, 10, 8, true);
  Pump();
  ASSERT_EQ(GetFocus(), system);
  SetFocus(form_->Handle());
  expectSame("after the focus left");
  edit.SetReadOnly(true);
  SendMessageA(system, EM_SETREADONLY, TRUE, 0);
  expectSame("read-only");
  edit.SetReadOnly(false);
  edit.SetEnabled(false);
  EnableWindow(system, FALSE);
  expectSame("disabled");
  DestroyWindow(system);
}

TEST_F(FramedInput, TabOnEnterMovesTheFocus) {
  TFmEdit first(form_), second(form_);
  for (TFmEdit* e : {&first, &second}) e->SetParent(form_);
  first.SetBounds(20, 20, 100, 21);
  second.SetBounds(20, 60, 100, 21);
  first.SetTabOnEnter(true);
  int enters = 0;
  first.OnKeyPress = [&](TObject*, char& key) { enters += key == '\r'; };
  first.SetFocus();
  Pump();
  Keys({VK_RETURN});
  Pump();
  EXPECT_TRUE(second.Focused());
  EXPECT_EQ(enters, 0);
}

TEST_F(FramedInput, PanelGivesEachChildItsOwnStateBack) {
  TFmPanel panel(form_);
  panel.SetParent(form_);
  panel.SetBounds(10, 10, 300, 200);
  auto* a = new TFmEdit(&panel);
  auto* b = new TFmEdit(&panel);
  auto* gone = new TFmEdit(&panel);
  for (TFmEdit* e : {a, b, gone}) e->SetParent(&panel);
  b->SetEnabled(false);
  panel.SetEnabled(false);
  EXPECT_FALSE(a->Enabled());
  // A child freed while the panel is disabled is forgotten.
  delete gone;
  panel.SetEnabled(true);
  EXPECT_TRUE(a->Enabled());
  EXPECT_FALSE(b->Enabled());
  // The frames take room on the sides that carry them.
  panel.SetBorderOuter(fsRaised);
  panel.SetBorderSides(sdLeft | sdTop);
  EXPECT_EQ(panel.ClientRect(), TRect(2, 2, 300, 200));
  panel.SetBorderSides(0);
  EXPECT_EQ(panel.ClientRect(), TRect(0, 0, 300, 200));
}

TEST_F(FramedInput, GroupBoxCheckBoxByMouseAndSpace) {
  TFmGroupBox box(form_);
  box.SetParent(form_);
  box.SetBounds(10, 10, 300, 150);
  box.SetCaption("Options");
  box.SetGroupStyle(gsStandard);
  box.SetShowCheckBox(true);
  auto* child = new TFmEdit(&box);
  child->SetParent(&box);
  child->SetBounds(20, 40, 100, 21);
  box.Repaint();
  Pump();
  // A click on the caption's check box.
  Mouse(box.Handle(), 14, 6, true);
  Pump();
  EXPECT_FALSE(box.Checked());
  EXPECT_FALSE(child->Enabled());
  // Space toggles once per press.
  box.SetFocus();
  Pump();
  Keys({VK_SPACE});
  Pump();
  EXPECT_TRUE(box.Checked());
  EXPECT_TRUE(child->Enabled());
  // A press released outside the caption does not toggle.
  Mouse(box.Handle(), 14, 6, false);
  Pump();
  INPUT down{};
  down.type = INPUT_MOUSE;
  down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  SendInput(1, &down, sizeof down);
  Pump();
  Mouse(box.Handle(), 150, 100, false);
  INPUT up = down;
  up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(1, &up, sizeof up);
  Pump();
  EXPECT_TRUE(box.Checked());
}

// At run time the pauses are the application's; in a designer the
// component keeps its own, starting from the application's, and leaves the
// application's alone.
TEST_F(FramedInput, BalloonHintPausesAreKeptByTheComponentInADesigner) {
  const int pause = Application->HintPause(), shortPause = Application->HintShortPause();
  TComponent designer(nullptr);
  designer.SetDesigning(true);
  TFmBalloonHints designed(&designer);
  EXPECT_EQ(designed.HintPause(), pause);
  EXPECT_EQ(designed.HintShortPause(), shortPause);
  designed.SetHintPause(pause + 300);
  designed.SetHintShortPause(shortPause + 30);
  EXPECT_EQ(designed.HintPause(), pause + 300);
  EXPECT_EQ(designed.HintShortPause(), shortPause + 30);
  EXPECT_EQ(Application->HintPause(), pause);
  EXPECT_EQ(Application->HintShortPause(), shortPause);

  TFmBalloonHints running(form_);
  running.SetHintPause(pause + 100);
  EXPECT_EQ(Application->HintPause(), pause + 100);
  running.SetHintPause(pause);
  EXPECT_EQ(running.HintShortPause(), shortPause);
}

// In a popup the calculator has its set key: keys clicked, then the set
// key, tell OnSetBtnClick with the result standing. Outside a popup there
// is no set key and nothing to tell.
TEST_F(FramedInput, TheCalculatorsSetKeyTellsOnSetBtnClick) {
  for (const bool popup : {true, false}) {
    SCOPED_TRACE(popup ? "popup" : "on a form");
    TFmCalculator calculator(form_);
    calculator.SetParent(form_);
    calculator.SetLeft(260);
    calculator.SetTop(20);
    calculator.SetIsPopup(popup);
    Pump();
    std::vector<double> told;
    calculator.OnSetBtnClick = [&](TObject* sender) {
      EXPECT_EQ(sender, &calculator);
      told.push_back(calculator.Result());
    };
    auto click = [&](int cell) {
      const TRect r = calculator.Layout().Cells[cell];
      Mouse(calculator.Handle(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, true);
      Pump();
    };
    for (int cell : {4, int(ccAdd), 3}) click(cell);
    const TRect set = calculator.Layout().Cells[ccSet];
    EXPECT_EQ(set.IsEmpty(), !popup);
    if (!popup) {
      EXPECT_TRUE(told.empty());
      continue;
    }
    click(ccSet);
    EXPECT_EQ(told, std::vector<double>{7});
    // 1 / 0 = shows "E": the equals that fails tells a change; after it
    // neither equals nor the set key acts until C.
    int changes = 0;
    calculator.OnChange = [&](TObject*) { ++changes; };
    for (int cell : {1, int(ccDivide), 0, int(ccEquals)}) click(cell);
    EXPECT_EQ(changes, 1);
    for (int cell : {int(ccEquals), int(ccSet)}) click(cell);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(told.size(), 1u);
    for (int cell : {int(ccClear), int(ccEquals), int(ccSet)}) click(cell);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(told, (std::vector<double>{7, 0}));
  }
}

// A popup with no control to take its keys handles them as any window
// would: Alt+F4 asks it to close (the system command it answers with its
// close message).
TEST_F(FramedInput, APopupWithNothingToFocusGivesItsKeysTheDefaultHandling) {
  TFmPopupPanel panel(form_);
  panel.SetParent(form_);
  panel.SetBounds(260, 20, 100, 100);
  const LPARAM altDown = LPARAM(1) << 29;
  auto closeAsked = [](HWND popup) {
    MSG msg;
    for (int i = 0; i < 10 && PeekMessageA(&msg, popup, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE); ++i)
      DispatchMessageA(&msg);
    return PeekMessageA(&msg, popup, WM_FMCLOSEPOPUP, WM_FMCLOSEPOPUP, PM_REMOVE) != FALSE;
  };
  TFmPopup popup(&panel, form_);
  popup.HandleNeeded();
  ASSERT_EQ(popup.FocusTarget(), nullptr);
  popup.Perform(WM_SYSKEYDOWN, VK_F4, altDown);
  EXPECT_TRUE(closeAsked(popup.Handle()));
}

// The popup's keys go to its first control as if it had the focus: that
// control's key events see each key first, and what they leave reaches its
// window procedure (a system edit's here, where Delete deletes a letter).
TEST_F(FramedInput, APopupGivesItsKeysToItsFirstControl) {
  TEdit anchor(form_);
  anchor.SetParent(form_);
  anchor.SetBounds(260, 200, 100, 21);
  TFmPopupPanel panel(form_);
  panel.SetParent(form_);
  panel.SetBounds(260, 20, 100, 100);
  TEdit edit(&panel);
  edit.SetParent(&panel);
  edit.SetBounds(4, 4, 80, 21);
  edit.SetText("abcd");
  SendMessageA(edit.Handle(), EM_SETSEL, 0, 0);
  std::vector<uint16_t> seen;
  edit.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
    seen.push_back(key);
    if (seen.size() == 2) key = 0;  // the handler takes the second Delete
  };
  Keys({VK_DELETE, VK_DELETE, VK_ESCAPE});
  EXPECT_FALSE(panel.Popup(&anchor));
  Pump();
  EXPECT_EQ(seen, (std::vector<uint16_t>{VK_DELETE, VK_DELETE, VK_ESCAPE}));
  EXPECT_EQ(edit.Text(), "bcd");
  EXPECT_EQ(edit.Parent(), &panel);
}

// A popup outlives its loop: hidden, owned by its panel, until its close
// message is dispatched, which frees it; a panel freed first takes it along.
// Enter here accepts (ClosePopup), Escape dismisses.
TEST_F(FramedInput, APopupIsFreedByItsCloseMessageOrWithItsPanel) {
  TEdit anchor(form_);
  anchor.SetParent(form_);
  anchor.SetBounds(260, 200, 100, 21);
  const auto popupOf = [](TFmPopupPanel& panel) -> TFmPopup* {
    for (int i = 0; i < panel.ComponentCount(); ++i)
      if (auto* popup = dynamic_cast<TFmPopup*>(panel.Components(i))) return popup;
    return nullptr;
  };
  struct Case {
    uint16_t key;
    bool accepted;
    bool panelFreedFirst;
  };
  for (const Case c : {Case{VK_RETURN, true, false}, Case{VK_ESCAPE, false, false}, Case{VK_RETURN, true, true},
                       Case{VK_ESCAPE, false, true}}) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << (c.panelFreedFirst ? ", panel freed first" : ""));
    auto panel = std::make_unique<TFmPopupPanel>(form_);
    panel->SetParent(form_);
    panel->SetBounds(260, 20, 100, 100);
    TEdit edit(form_);
    edit.SetParent(panel.get());
    edit.SetBounds(4, 4, 80, 21);
    edit.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
      if (key == VK_RETURN) panel->ClosePopup();
    };
    Keys({c.key});
    EXPECT_EQ(panel->Popup(&anchor), c.accepted);
    EXPECT_FALSE(panel->IsPoppedUp());
    TFmPopup* popup = popupOf(*panel);
    ASSERT_NE(popup, nullptr);
    const HWND window = popup->Handle();
    EXPECT_FALSE(IsWindowVisible(window));
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, window, WM_FMCLOSEPOPUP, WM_FMCLOSEPOPUP, PM_NOREMOVE));
    edit.SetParent(nullptr);
    if (c.panelFreedFirst) {
      panel.reset();
      EXPECT_FALSE(IsWindow(window));
      Pump();
      continue;
    }
    Pump();
    EXPECT_EQ(popupOf(*panel), nullptr);
    EXPECT_FALSE(IsWindow(window));
  }
}

// A focus leaving a window ends the popup as a dismissal: its message
// stays queued and no close message is posted. Hidden, the popup's window
// no longer belongs to the form.
TEST_F(FramedInput, AFocusLeavingAWindowEndsThePopup) {
  TEdit anchor(form_);
  anchor.SetParent(form_);
  anchor.SetBounds(260, 200, 100, 21);
  TFmPopupPanel panel(form_);
  panel.SetParent(form_);
  panel.SetBounds(260, 20, 100, 100);
  TEdit edit(form_);
  edit.SetParent(&panel);
  edit.SetBounds(4, 4, 80, 21);
  PostMessageA(anchor.Handle(), WM_KILLFOCUS, 0, 0);
  Keys({VK_ESCAPE});  // ends the loop should it pass the focus message by
  EXPECT_FALSE(panel.Popup(&anchor));
  TFmPopup* popup = nullptr;
  for (int i = 0; i < panel.ComponentCount() && !popup; ++i) popup = dynamic_cast<TFmPopup*>(panel.Components(i));
  ASSERT_NE(popup, nullptr);
  const HWND window = popup->Handle();
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(edit.Parent(), &panel);
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, anchor.Handle(), WM_KILLFOCUS, WM_KILLFOCUS, PM_NOREMOVE));
  EXPECT_FALSE(PeekMessageA(&msg, window, WM_FMCLOSEPOPUP, WM_FMCLOSEPOPUP, PM_NOREMOVE));
  EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
  edit.SetParent(nullptr);
  Pump();
}

// A popup whose OnClose handler fails still gives the focus back to the
// control that had it, and can pop up again.
TEST_F(FramedInput, APopupEndedByAFailingHandlerGivesTheFocusBack) {
  TEdit anchor(form_);
  anchor.SetParent(form_);
  anchor.SetBounds(260, 200, 100, 21);
  TFmPopupPanel panel(form_);
  panel.SetParent(form_);
  panel.SetBounds(260, 20, 100, 100);
  TEdit edit(&panel);
  edit.SetParent(&panel);
  edit.SetBounds(4, 4, 80, 21);
  anchor.SetFocus();
  Pump();
  panel.OnClose = [](TObject*) { throw Exception("the close fails"); };
  Keys({VK_ESCAPE});
  EXPECT_THROW(panel.Popup(&anchor), Exception);
  EXPECT_EQ(GetFocus(), anchor.Handle());
  EXPECT_FALSE(panel.IsPoppedUp());
  panel.OnClose = nullptr;
  Keys({VK_ESCAPE});
  EXPECT_FALSE(panel.Popup(&anchor));
  EXPECT_EQ(GetFocus(), anchor.Handle());
  Pump();
}

// A key held down shows the button's lowered edge: the outer ring in the
// button text's colour, the inner one in the shadow's; raised again, the
// outer ring is the highlight's.
TEST_F(FramedInput, AKeyHeldDownShowsTheButtonsLoweredEdge) {
  TFmCalculator calculator(form_);
  calculator.SetParent(form_);
  calculator.SetLeft(260);
  calculator.SetTop(20);
  calculator.SetThemeAware(false);
  Pump();
  const TRect key = calculator.Layout().Cells[7];
  auto edge = [&](int inset) {
    calculator.Repaint();
    HDC dc = GetDC(calculator.Handle());
    const COLORREF c = GetPixel(dc, key.Left + inset, (key.Top + key.Bottom) / 2);
    ReleaseDC(calculator.Handle(), dc);
    return c;
  };
  MouseEvent(calculator.Handle(), (key.Left + key.Right) / 2, (key.Top + key.Bottom) / 2, MOUSEEVENTF_LEFTDOWN);
  Pump();
  EXPECT_EQ(edge(0), GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(edge(1), GetSysColor(COLOR_BTNSHADOW));
  MouseEvent(calculator.Handle(), (key.Left + key.Right) / 2, (key.Top + key.Bottom) / 2, MOUSEEVENTF_LEFTUP);
  Pump();
  EXPECT_EQ(edge(0), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(edge(1), GetSysColor(COLOR_3DLIGHT));
}

// Right to left the caption's check box stands at its right edge; pressed,
// it looks pressed for as long as the press is held, wherever the pointer
// goes.
TEST_F(FramedInput, GroupBoxCheckBoxRightToLeftAndHeldDown) {
  TFmGroupBox box(form_);
  box.SetParent(form_);
  box.SetBounds(10, 10, 300, 150);
  box.SetCaption("Options");
  box.SetGroupStyle(gsStandard);
  box.SetShowCheckBox(true);
  // The caption's band as painted now.
  auto band = [&] {
    box.Repaint();
    HDC dc = GetDC(box.Handle());
    std::vector<std::vector<COLORREF>> columns(box.Width());
    for (int x = 0; x < box.Width(); ++x)
      for (int y = 0; y < 20; ++y) columns[x].push_back(GetPixel(dc, x, y));
    ReleaseDC(box.Handle(), dc);
    return columns;
  };
  // The first and last column that a check changes.
  auto checkColumns = [&] {
    box.SetChecked(true);
    const auto checked = band();
    box.SetChecked(false);
    const auto unchecked = band();
    std::pair<int, int> range{box.Width(), -1};
    for (int x = 0; x < box.Width(); ++x)
      if (checked[x] != unchecked[x]) range = {std::min(range.first, x), std::max(range.second, x)};
    return range;
  };
  const auto ltr = checkColumns();
  EXPECT_GE(ltr.first, 8);
  EXPECT_LT(ltr.second, 8 + 13);
  box.SetBiDiMode(bdRightToLeft);
  const auto rtl = checkColumns();
  EXPECT_GE(rtl.first, box.Width() - 8 - 13);
  EXPECT_LT(rtl.second, box.Width() - 8);
  box.SetBiDiMode(bdLeftToRight);

  // Held down and moved off the caption, still over the box: pressed.
  box.SetFocus();
  Pump();
  const auto focused = band();
  MouseEvent(box.Handle(), 14, 6, MOUSEEVENTF_LEFTDOWN);
  Pump();
  MouseEvent(box.Handle(), 150, 100, 0);
  Pump();
  EXPECT_NE(band(), focused);
  MouseEvent(box.Handle(), 150, 100, MOUSEEVENTF_LEFTUP);
  Pump();
  EXPECT_FALSE(box.Checked());
  EXPECT_EQ(band(), focused);
}

// The application's hint pauses, put back when a test has changed them.
struct TKeptPauses {
  int show = Application->HintPause(), hide = Application->HintHidePause();
  ~TKeptPauses() {
    Application->SetHintPause(show);
    Application->SetHintHidePause(hide);
  }
};

// However slow the machine, the hint waits for the pointer to move: the
// hide pause is longer than the test.
TEST_F(FramedInput, BalloonHintShowsOverAnEditAndHidesWhenThePointerMoves) {
  TKeptPauses kept;
  const int longerThanTheTest = int(testing_support::WaitCeilingMs(60000));
  Application->SetShowHint(true);
  Application->SetHintPause(0);
  Application->SetHintHidePause(longerThanTheTest);
  auto hints = std::make_unique<TFmBalloonHints>(form_);
  hints->SetCenterThreshold(0);
  hints->SetFrameColor(cl3DDkShadow);
  auto* window = dynamic_cast<TFmCustomHintWindow*>(Application->HintWindow());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Font()->Name(), "Tahoma");
  TFmEdit edit(form_);
  edit.SetParent(form_);
  edit.SetBounds(100, 150, 200, 21);
  edit.SetHint("Votre Capital Social");
  edit.SetShowHint(true);
  // The component's handlers reach the window, which asks them the size
  // and the text's place of the hint it shows.
  std::vector<String> sized, placed;
  hints->SetOnSetHintWinSize([&](TObject*, TCanvas*, TFmHintCorner, const String& caption, int& height, int& width) {
    EXPECT_GT(height, 0);
    EXPECT_GT(width, 0);
    sized.push_back(caption);
  });
  hints->SetOnSetHintRect([&](TObject*, TCanvas*, TFmHintCorner, const String& caption, TRect& rect) {
    EXPECT_FALSE(rect.IsEmpty());
    placed.push_back(caption);
  });
  Pump();
  Mouse(edit.Handle(), 40, 10, false);
  Pump();
  POINT at{};
  GetCursorPos(&at);
  Application->ActivateHint(TPoint(at));
  const auto shown = [&] { return window->HandleAllocated() && IsWindowVisible(window->Handle()); };
  ASSERT_TRUE(real_input::PumpUntil(shown));
  ASSERT_FALSE(sized.empty());
  ASSERT_FALSE(placed.empty());
  EXPECT_EQ(sized.front(), "Votre Capital Social");
  EXPECT_EQ(placed.front(), "Votre Capital Social");
  // Below the pointer (the default corner flips only at an edge), the tail
  // pointing at it.
  RECT r;
  GetWindowRect(window->Handle(), &r);
  EXPECT_EQ(window->CurrentCorner(), hcUpperRight);
  EXPECT_EQ(r.left, at.x - 10);
  EXPECT_EQ(r.bottom, at.y);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(GetWindowRgn(window->Handle(), region), ERROR);
  DeleteObject(region);
  // Three pixels up, over the balloon: it goes. A busy machine may deliver
  // the pointer's setting and its input as two moves, the second over the
  // edit once the balloon has gone, which starts the hint's pause anew:
  // that pause too is longer than the test, so what is seen is the
  // balloon gone.
  Application->SetHintPause(longerThanTheTest);
  Mouse(window->Handle(), 11, r.bottom - r.top - 3, false);
  Pump();
  EXPECT_TRUE(real_input::PumpUntil([&] { return !shown(); }));
  hints.reset();
  Application->SetShowHint(false);
}

// The hint window takes the settings of the balloon-hints components on
// the forms the application owns, one made in its form's constructor as
// the installer's main form makes it included. A component on a form of
// no owner stays apart, even when that form is the active one.
TEST_F(FramedInput, TheHintWindowLinksTheBalloonHintsOfTheApplicationsFormsOnly) {
  Application->SetShowHint(true);
  struct TFormWithHints : TForm {
    explicit TFormWithHints(TComponent* owner) : TForm(owner), hints(new TFmBalloonHints(this)) {}
    TFmBalloonHints* hints;
  };
  std::unique_ptr<TFormWithHints> owned(new TFormWithHints(Application));
  auto* window = dynamic_cast<TFmCustomHintWindow*>(Application->HintWindow());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(owned->hints->HintWindow(), window);
  EXPECT_EQ(window->Font()->Name(), "Tahoma");
  owned->hints->SetCaptionWidth(150);

  TForm stray(nullptr);
  stray.SetBounds(600, 60, 200, 120);
  stray.Show();
  SetForegroundWindow(stray.Handle());
  Pump();
  ASSERT_EQ(Screen->ActiveForm(), &stray);
  {
    TFmBalloonHints strayHints(&stray);
    window = dynamic_cast<TFmCustomHintWindow*>(Application->HintWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(strayHints.HintWindow(), nullptr);
    EXPECT_EQ(owned->hints->HintWindow(), window);
    EXPECT_EQ(window->CaptionWidth(), 150);
  }
  Application->SetShowHint(false);
}

// Two components on one form, the later freed first: the hint window the
// application makes again as it goes links the one that stays, never the
// one being freed.
TEST_F(FramedInput, AHintWindowMadeAsAComponentIsFreedLinksTheOneThatStays) {
  Application->SetShowHint(true);
  auto staying = std::make_unique<TFmBalloonHints>(form_);
  staying->SetColor(clLime);
  auto leaving = std::make_unique<TFmBalloonHints>(form_);
  leaving->SetColor(clRed);
  leaving.reset();
  auto* window = dynamic_cast<TFmCustomHintWindow*>(Application->HintWindow());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(staying->HintWindow(), window);
  String text = "Capital";
  bool canShow = false;
  THintInfo info{};
  ASSERT_TRUE(Application->OnShowHint);
  Application->OnShowHint(text, canShow, info);
  EXPECT_EQ(info.HintColor, clLime);
  staying.reset();
  Application->SetShowHint(false);
}

// The component's frame colour and centre threshold hold in a hint window
// the application makes again (hints switched off and on): the balloon's
// outline is drawn in the frame colour, and with threshold 0 the tail
// points at the pointer over a control smaller than the default 80.
TEST_F(FramedInput, BalloonFrameColourAndThresholdHoldInAHintWindowMadeAgain) {
  TKeptPauses kept;
  Application->SetShowHint(true);
  Application->SetHintPause(0);
  Application->SetHintHidePause(int(testing_support::WaitCeilingMs(60000)));
  auto hints = std::make_unique<TFmBalloonHints>(form_);
  hints->SetFrameColor(clRed);
  hints->SetCenterThreshold(0);
  Application->SetShowHint(false);
  Application->SetShowHint(true);
  auto* window = dynamic_cast<TFmCustomHintWindow*>(Application->HintWindow());
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(hints->HintWindow(), window);
  TFmEdit edit(form_);
  edit.SetParent(form_);
  edit.SetBounds(100, 150, 60, 21);
  edit.SetHint("Capital");
  edit.SetShowHint(true);
  Pump();
  Mouse(edit.Handle(), 45, 10, false);
  Pump();
  POINT at{};
  GetCursorPos(&at);
  Application->ActivateHint(TPoint(at));
  ASSERT_TRUE(real_input::PumpUntil([&] { return window->HandleAllocated() && IsWindowVisible(window->Handle()); }));
  UpdateWindow(window->Handle());
  RECT r;
  GetWindowRect(window->Handle(), &r);
  ASSERT_EQ(window->CurrentCorner(), hcUpperRight);
  EXPECT_EQ(r.left, at.x - 10) << "the tail points at the edit's centre";
  // The outline's left edge, halfway down the body above the tail.
  HDC dc = GetDC(window->Handle());
  const COLORREF edge = GetPixel(dc, 0, (r.bottom - r.top - 20) / 2);
  ReleaseDC(window->Handle(), dc);
  EXPECT_EQ(edge, COLORREF(ColorToRGB(clRed)));
  hints.reset();
  Application->SetShowHint(false);
}

}  // namespace
