// The calculator control under Wine with real input: buttons clicked with
// the mouse (a press dragged off a button does not count), keys and typed
// characters (a held key presses its button once, a held backspace
// repeats), the memory buttons' look, the painted states, and the size the
// control takes. The calculator editor: its text of a value, the
// characters it lets be typed, and its drop-down calculator, which works
// on the editor's text and closes taking the result or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "editors/vxEditorsModules.h"
#include "editors_ext/vxButtonEdit.h"
#include "editors_ext/vxCalc.h"
#include "editors_ext/vxEditorsExtModules.h"
#include "support/RealInput.h"
#include "foundation/vxModules.h"
#include "foundation/vdThemeManager.h"
#include "foundation/vxLookAndFeelPaintersOffice11.h"
#include "foundation/vxLookAndFeelPaintersNative.h"
#include "platform/FormStreams.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Forms.h"

namespace {

using real_input::Keys;
using real_input::Pump;
using real_input::PumpUntil;

// A calculator with a display of its own, as its hosts give it one, and
// the painter a host may give it.
class HostedCalculator : public TvxCustomCalculator {
 public:
  using TvxCustomCalculator::TvxCustomCalculator;
  String GetDisplayText() override { return display; }
  void SetDisplayText(const String& text) override { display = text; }
  TvxLookAndFeelPainterClass GetPainter() override { return painter ? painter : TvxCustomCalculator::GetPainter(); }
  String display = "0";
  TvxLookAndFeelPainterClass painter = nullptr;
};

class CalculatorWindow : public ShownFormSuite<320, 240> {
 protected:
  void SetUp() override {
    calc.SetParent(form);
    calc.SetBounds(10, 10, 198, 131);
    calc.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return calc.Focused(); }));
  }

  TPoint ScreenCentre(TvxCalcButtonKind kind) {
    const TRect& r = calc.Button(kind).Bounds;
    return calc.ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  }
  static void MouseButton(bool down) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof(INPUT));
  }
  void Click(TvxCalcButtonKind kind) {
    real_input::MouseTo(ScreenCentre(kind), true);
    Pump();
  }
  // Types characters through their keys: digits, and the operators of the
  // numeric keypad.
  void Type(const char* keys) {
    for (const char* k = keys; *k; ++k) {
      uint16_t vk = uint16_t(*k);
      if (*k == '+') vk = VK_ADD;
      if (*k == '/') vk = VK_DIVIDE;
      if (*k == '*') vk = VK_MULTIPLY;
      real_input::Key(vk);
    }
    Pump();
  }
  void CtrlKey(uint16_t vk) { Keys({{VK_CONTROL, false}, {vk, false}, {vk, true}, {VK_CONTROL, true}}); }
  // The pixels of a button as the calculator paints itself.
  std::vector<COLORREF> Face(TvxCalcButtonKind kind) {
    TBitmap picture;
    picture.SetSize(calc.Width(), calc.Height());
    calc.PaintTo(picture.Canvas()->Handle(), 0, 0);
    const TRect& r = calc.Button(kind).Bounds;
    std::vector<COLORREF> pixels;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) pixels.push_back(GetPixel(picture.Canvas()->Handle(), x, y));
    return pixels;
  }

  TvxFoundationModules foundation_;
  HostedCalculator calc{nullptr};
};

// A resize lays the keypad out again, which also forgets the memory and
// the pending operation.
TEST_F(CalculatorWindow, TakesTheSizeOfItsKeypad) {
  calc.ButtonClick(cbNum3);
  calc.ButtonClick(cbMS);
  calc.ButtonClick(cbAdd);
  EXPECT_FALSE(calc.Button(cbMR).Grayed);
  calc.SetBounds(10, 10, 300, 200);
  EXPECT_EQ(calc.Memory(), 0);
  EXPECT_EQ(calc.Operator(), cbEqual);
  EXPECT_TRUE(calc.Button(cbMR).Grayed);
  EXPECT_EQ(calc.Layout().ButtonHeight, 34);
  calc.SetBounds(10, 10, 198, 131);
  EXPECT_EQ(calc.ClientWidth(), calc.Layout().Width);
  EXPECT_EQ(calc.ClientHeight(), calc.Layout().Height);
  EXPECT_EQ(calc.Layout().ButtonHeight, 23);
  calc.SetAutoFontSize(false);
  calc.Font()->SetSize(16);
  calc.SetBounds(10, 10, 50, 50);
  EXPECT_GT(calc.Layout().ButtonHeight, 23);  // two lines of the larger font
  EXPECT_EQ(calc.ClientWidth(), calc.Layout().Width);
}

// A new calculator keeps the size it is made with until it has a window;
// the window's first size lays the keypad out for it.
TEST_F(CalculatorWindow, LaysItsKeypadOutOnceItHasAWindow) {
  HostedCalculator fresh(nullptr);
  EXPECT_EQ(fresh.Width(), 198);
  EXPECT_EQ(fresh.Height(), 131);
  EXPECT_EQ(fresh.Layout().ButtonHeight, 22);
  EXPECT_EQ(fresh.Layout().Width, 198);
  EXPECT_EQ(fresh.Button(cbNum7).Text, "7");
  fresh.SetAutoFontSize(false);
  EXPECT_EQ(fresh.Width(), 198);
  fresh.SetAutoFontSize(true);
  fresh.SetParent(form);
  fresh.HandleNeeded();
  EXPECT_EQ(fresh.Layout().ButtonHeight, 23);
  EXPECT_EQ(fresh.ClientWidth(), 202);
  EXPECT_EQ(fresh.ClientHeight(), 133);
  EXPECT_EQ(fresh.ButtonAt(fresh.Button(cbEqual).Bounds.Left + 1, fresh.Button(cbEqual).Bounds.Top + 1), cbEqual);
}

TEST_F(CalculatorWindow, MouseClicksPressButtons) {
  for (TvxCalcButtonKind b : {cbNum1, cbNum2, cbAdd, cbNum7, cbEqual}) Click(b);
  ASSERT_TRUE(PumpUntil([&] { return calc.display == "19"; })) << calc.display;

  // A press dragged off its button shows it up again and does not click.
  real_input::MouseTo(ScreenCentre(cbNum5), false);
  Pump();
  MouseButton(true);
  ASSERT_TRUE(PumpUntil([&] { return calc.Button(cbNum5).Down; }));
  EXPECT_EQ(calc.PressedButton(), cbNum5);
  real_input::MouseTo(ScreenCentre(cbNum9), false);
  ASSERT_TRUE(PumpUntil([&] { return !calc.Button(cbNum5).Down; }));
  MouseButton(false);
  ASSERT_TRUE(PumpUntil([&] { return calc.PressedButton() == cbNone; }));
  EXPECT_EQ(calc.display, "19");

  // The memory buttons are grayed while the memory is empty, and a grayed
  // button takes no press.
  EXPECT_TRUE(calc.Button(cbMR).Grayed);
  Click(cbMR);
  EXPECT_EQ(calc.PressedButton(), cbNone);
  EXPECT_EQ(calc.display, "19");
  Click(cbMS);
  EXPECT_FALSE(calc.Button(cbMR).Grayed);
  EXPECT_FALSE(calc.Button(cbMC).Grayed);
  for (TvxCalcButtonKind b : {cbClear, cbMR, cbAdd, cbNum1, cbEqual}) Click(b);
  ASSERT_TRUE(PumpUntil([&] { return calc.display == "20"; })) << calc.display;
}

// A calculator placed in a window of no form takes the focus when
// clicked, as one on a form does.
TEST_F(CalculatorWindow, AClickFocusesACalculatorWithoutAForm) {
  calc.SetVisible(false);
  HostedCalculator loose(nullptr);
  loose.SetParentWindow(form->Handle());
  loose.SetBounds(10, 10, 198, 131);
  loose.HandleNeeded();
  ShowWindow(loose.Handle(), SW_SHOWNA);
  ASSERT_FALSE(loose.Focused());
  const TRect& r = loose.Button(cbNum7).Bounds;
  real_input::MouseTo(loose.ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}), true);
  ASSERT_TRUE(PumpUntil([&] { return loose.display == "7"; })) << loose.display;
  EXPECT_TRUE(loose.Focused());
}

// The calculator draws with the standard painter, whatever its own look
// says, which tracks no button under the pointer; a host's painter that
// does makes the hot button follow the pointer.
TEST_F(CalculatorWindow, HotTrackingFollowsThePointer) {
  calc.LookAndFeel()->SetKind(lfUltraFlat);
  EXPECT_EQ(calc.GetPainter(), &TvxStandardLookAndFeelPainter::Painter());
  real_input::MouseTo(ScreenCentre(cbNum8), false);
  Pump();
  EXPECT_EQ(calc.HotButton(), cbNone);
  real_input::MouseTo(calc.ClientToScreen({calc.Width() + 40, 10}), false);
  Pump();

  calc.painter = calc.LookAndFeel()->ActivePainter();
  ASSERT_TRUE(calc.GetPainter()->CanHotTrackButtons());
  real_input::MouseTo(ScreenCentre(cbNum8), false);
  ASSERT_TRUE(PumpUntil([&] { return calc.HotButton() == cbNum8; }));
  real_input::MouseTo(ScreenCentre(cbSqrt), false);
  ASSERT_TRUE(PumpUntil([&] { return calc.HotButton() == cbSqrt; }));
  real_input::MouseTo(calc.ClientToScreen({calc.Width() + 40, 10}), false);
  ASSERT_TRUE(PumpUntil([&] { return calc.HotButton() == cbNone; }));
}

TEST_F(CalculatorWindow, KeysAndCharactersPressButtons) {
  Type("5/0");
  real_input::Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return calc.display == "Error"; }));
  real_input::Key(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return calc.display == "0"; }));
  Type("12*3");
  real_input::Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return calc.display == "36"; }));
  real_input::Key(VK_F9);
  ASSERT_TRUE(PumpUntil([&] { return calc.display == "-36"; }));

  // Memory through Ctrl keys.
  CtrlKey('M');
  ASSERT_TRUE(PumpUntil([&] { return calc.Memory() == -36; }));
  Type("4");
  CtrlKey('P');
  ASSERT_TRUE(PumpUntil([&] { return calc.Memory() == -32; }));
  real_input::Key('C');
  CtrlKey('R');
  ASSERT_TRUE(PumpUntil([&] { return calc.display == "-32"; }));
  CtrlKey('L');
  ASSERT_TRUE(PumpUntil([&] { return calc.Memory() == 0; }));
  EXPECT_TRUE(calc.Button(cbMR).Grayed);

  // A held digit key types one digit; a held backspace repeats.
  real_input::Key(VK_ESCAPE);
  Type("12");
  Keys({{'3', false}, {'3', false}, {'3', false}, {'3', true}});
  Pump();
  EXPECT_EQ(calc.display, "123");
  Keys({{VK_BACK, false}, {VK_BACK, false}, {VK_BACK, true}});
  ASSERT_TRUE(PumpUntil([&] { return calc.display == "1"; })) << calc.display;
  EXPECT_EQ(calc.KeyButton(), cbNone);
}

// The calculator works in extended values: a Precision of 18 shows all
// their digits, and results beyond the double range show as numbers.
TEST_F(CalculatorWindow, ShowsExtendedValues) {
  calc.SetPrecision(18);
  Type("1/3");
  real_input::Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return calc.display == "0.333333333333333333"; })) << calc.display;
  Clipboard()->SetAsText("1E300");
  CtrlKey('V');
  Type("*");
  CtrlKey('V');
  real_input::Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return calc.display == "1E600"; })) << calc.display;
  CtrlKey('M');
  ASSERT_TRUE(PumpUntil([&] { return calc.Memory() == 1E600L; }));
}

// The states look different: pressed, grayed and normal buttons, and the
// focus frame in the focused calculator's = button.
TEST_F(CalculatorWindow, StatesPaintDifferently) {
  const std::vector<COLORREF> normal = Face(cbNum5);
  EXPECT_NE(Face(cbMR), Face(cbMS));  // grayed MR, normal MS
  Keys({{'5', false}});
  ASSERT_TRUE(PumpUntil([&] { return calc.KeyButton() == cbNum5; }));
  EXPECT_NE(Face(cbNum5), normal);
  Keys({{'5', true}});
  ASSERT_TRUE(PumpUntil([&] { return calc.KeyButton() == cbNone; }));
  EXPECT_EQ(Face(cbNum5), normal);
  const std::vector<COLORREF> framed = Face(cbEqual);
  calc.SetShowFocusRect(false);
  EXPECT_NE(Face(cbEqual), framed);
  calc.SetShowFocusRect(true);
}

// Each caption is drawn in the colour of its button's kind, and nothing of
// another kind's colour shows on its button. The font's own style shows
// at the small sizes; from a font size of 10 on the captions are bold.
TEST_F(CalculatorWindow, CaptionsShowTheirKindAndTheFont) {
  struct Case {
    TvxCalcButtonKind kind;
    COLORREF colour;
  } const cases[] = {
      {cbBack, RGB(128, 0, 0)}, {cbClear, RGB(128, 0, 0)}, {cbMS, RGB(255, 0, 0)}, {cbNum5, RGB(0, 0, 255)},
      {cbDecimal, RGB(0, 0, 255)}, {cbAdd, RGB(255, 0, 0)}, {cbSqrt, RGB(0, 0, 128)}, {cbEqual, RGB(255, 0, 0)},
  };
  for (const Case& c : cases) {
    const std::vector<COLORREF> face = Face(c.kind);
    EXPECT_GT(std::count(face.begin(), face.end(), c.colour), 0) << vxCalcButtonCaption(c.kind);
    for (const Case& other : cases) {
      if (other.colour == c.colour) continue;
      EXPECT_EQ(std::count(face.begin(), face.end(), other.colour), 0) << vxCalcButtonCaption(c.kind);
    }
  }

  ASSERT_LE(calc.Layout().FontSize, 9);
  const std::vector<COLORREF> upright = Face(cbNum5);
  calc.Font()->SetStyle(TFontStyles(fsItalic));
  EXPECT_NE(Face(cbNum5), upright);

  calc.SetBounds(10, 10, 396, 262);
  ASSERT_GT(calc.Layout().FontSize, 9);
  calc.Font()->SetStyle(TFontStyles());
  const std::vector<COLORREF> large = Face(cbNum5);
  calc.Font()->SetStyle(TFontStyles(fsBold));
  EXPECT_EQ(Face(cbNum5), large);
}

// The window: child windows clipped, a tab stop, no double clicks; a
// single border is a sunken edge, or a plain border without the 3-D look,
// and never in a popup.
TEST_F(CalculatorWindow, BorderStyleGivesItsFrame) {
  EXPECT_EQ(GetWindowLongA(calc.Handle(), GWL_STYLE) & (WS_CLIPCHILDREN | WS_TABSTOP), WS_CLIPCHILDREN | WS_TABSTOP);
  EXPECT_EQ(GetClassLongA(calc.Handle(), GCL_STYLE) & CS_DBLCLKS, 0u);
  auto frame = [](TWinControl& control) {
    return std::make_pair((GetWindowLongA(control.Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0,
                          (GetWindowLongA(control.Handle(), GWL_STYLE) & WS_BORDER) != 0);
  };
  EXPECT_EQ(frame(calc), std::make_pair(false, false));
  calc.SetBorderStyle(bsSingle);
  EXPECT_EQ(frame(calc), std::make_pair(true, false));
  calc.SetBorderStyle(bsNone);
  calc.SetCtl3D(false);
  calc.SetBorderStyle(bsSingle);
  EXPECT_EQ(frame(calc), std::make_pair(false, true));

  TvxPopupCalculator popup(nullptr);
  popup.SetParent(form);
  popup.SetBorderStyle(bsSingle);
  EXPECT_EQ(frame(popup), std::make_pair(false, false));
}

class CalcEditor : public ShownFormSuite<320, 240> {
 protected:
  void SetUp() override {
    saved_ = FormatSettings();
    FormatSettings().DecimalSeparator = '.';
    edit.SetParent(form);
    edit.SetBounds(10, 10, 150, 21);
    other.SetParent(form);
    other.SetBounds(10, 200, 100, 21);
    edit.PopupWindow()->SetRunsModalLoop(false);
    edit.Properties()->OnPopupClosed = [this](TObject*, int reason) { reasons.push_back(reason); };
    Pump();
  }
  void TearDown() override {
    edit.SetPopupVisible(false);
    Pump();
    FormatSettings() = saved_;
  }
  void Open() {
    edit.SetFocus();
    Pump();
    real_input::Key(VK_F4);
    ASSERT_TRUE(PumpUntil([&] { return edit.PopupVisible() && edit.Calculator()->Focused(); }));
  }
  // Types on the focused control: digits and the keypad's operators.
  static void Type(const char* keys) {
    for (const char* k = keys; *k; ++k) {
      uint16_t vk = uint16_t(*k);
      if (*k == '+') vk = VK_ADD;
      if (*k == '/') vk = VK_DIVIDE;
      if (*k == '*') vk = VK_MULTIPLY;
      if (*k == '-') vk = VK_SUBTRACT;
      if (*k == '.') vk = VK_DECIMAL;
      real_input::Key(vk);
    }
    Pump();
  }

  TFormatSettings saved_;
  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TvxEditorsExtModules editorsExt_;
  TvxCalcEdit edit{nullptr};
  TEdit other{nullptr};
  std::vector<int> reasons;
};

// The editor's own part of making its popup window runs however the
// editor is made: the window does not capture the focus and holds the
// calculator.
TEST_F(CalcEditor, ThePopupWindowIsTheEditorsOwnHoweverItIsMade) {
  TvxCalcEdit* owned = new TvxCalcEdit(form);
  for (TvxCalcEdit* e : {&edit, owned}) {
    ASSERT_NE(e->PopupWindow(), nullptr);
    EXPECT_FALSE(e->PopupWindow()->TakesFocus());
    EXPECT_EQ(e->Calculator()->Parent(), e->PopupWindow());
  }
}

// A calculator editor that counts the making of its popup window.
class TCountingCalcEdit : public TvxCalcEdit {
 public:
  using TvxCalcEdit::TvxCalcEdit;
  int PopupsMade = 0;

 protected:
  void CreatePopupWindow() override {
    ++PopupsMade;
    TvxCalcEdit::CreatePopupWindow();
  }
};

// The popup window is made once, as the editor is made, through the
// class's own CreatePopupWindow, a descendant's included: made so, it does
// not capture the focus and holds the calculator. Opened, it takes the
// focus as a popup editor's does and runs its own message loop, which a
// modal result set as it shows closes.
TEST_F(CalcEditor, ThePopupIsMadeByTheEditorsClassAndRunsItsLoopOpen) {
  auto* counted = new TCountingCalcEdit(form);
  counted->SetParent(form);
  counted->SetBounds(170, 10, 150, 21);
  ASSERT_NE(counted->PopupWindow(), nullptr);
  EXPECT_EQ(counted->PopupsMade, 1);
  EXPECT_FALSE(counted->PopupWindow()->TakesFocus());
  EXPECT_EQ(counted->Calculator()->Parent(), counted->PopupWindow());

  bool shown = false;
  counted->Properties()->OnPopup = [&](TObject*) {
    shown = true;
    counted->PopupWindow()->SetModalResult(mrCancel);
    PostMessageA(form->Handle(), WM_NULL, 0, 0);
  };
  counted->SetFocus();
  Pump();
  real_input::Key(VK_F4);
  ASSERT_TRUE(PumpUntil([&] { return shown && !counted->PopupVisible(); }));
  EXPECT_TRUE(counted->PopupWindow()->TakesFocus());
  EXPECT_EQ(counted->PopupsMade, 1);
  delete counted;
}

TEST_F(CalcEditor, RegisteredWithItsFilterHelper) {
  TvxRegisteredClasses& list = vxRegisteredEditPropertiesList();
  const int index = list.IndexOf(TvxCalcEditProperties::ClassInfo());
  ASSERT_GE(index, 0);
  EXPECT_EQ(list.Descriptions(index), "CalcEdit|Represents an edit control with a dropdown calculator window");
  TvxCustomFilterEditHelperClass helper = vxFilterEditsController().FindHelper(TvxCalcEditProperties::ClassInfo());
  ASSERT_EQ(helper, TvxFilterCalcEditHelper::ClassInfo());
  EXPECT_EQ(helper->Helper().GetAllowedFilterOperators(nullptr, true), 0x7E7Eu);
  TvxCalcEditProperties filterProperties(nullptr), source(nullptr);
  helper->Helper().PrepareFilterProperties(&filterProperties, source, false);
  EXPECT_TRUE(filterProperties.QuickClose());

  const int button = list.IndexOf(TvxButtonEditProperties::ClassInfo());
  ASSERT_GE(button, 0);
  EXPECT_EQ(list.Descriptions(button), "ButtonEdit|Represents an edit control with embedded buttons");
}

// What the editor shows of a value: scientific, grouped, by the display
// format while unfocused; the precision it reads.
TEST_F(CalcEditor, ShowsItsValueByItsSettings) {
  TvxCalcEditProperties* p = edit.Properties();
  EXPECT_EQ(p->Precision(), 15);
  p->SetPrecision(20);
  EXPECT_EQ(p->Precision(), 15);
  EXPECT_FALSE(p->PopupSizeable());
  p->SetScientificFormat(true);
  edit.SetValue(1234.5);
  EXPECT_EQ(edit.GetDisplayText(), "1.2345E+003");
  p->SetScientificFormat(false);
  FormatSettings().ThousandSeparator = ' ';
  p->SetUseThousandSeparator(true);
  edit.SetValue(1234567.5);
  EXPECT_EQ(edit.GetDisplayText(), "1 234 567.5");
  p->SetUseThousandSeparator(false);
  p->SetDisplayFormat("0.00");
  edit.SetValue(3.14159);
  EXPECT_EQ(edit.GetDisplayText(), "3.14");
  edit.SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return edit.GetDisplayText() == "3.14159"; })) << edit.GetDisplayText();
}

// Whether the precision is the properties' own is one of their assigned
// values: set with the precision, cleared with the other flags, copied
// with them and by the properties' copy; cleared, the provider's default
// is read again.
TEST_F(CalcEditor, ThePrecisionFlagIsOneOfTheAssignedValues) {
  TvxCalcEditProperties* p = edit.Properties();
  TvxCalcEditPropertiesValues* flags = p->AssignedValues();
  EXPECT_FALSE(flags->Precision());
  p->SetPrecision(7);
  EXPECT_TRUE(flags->Precision());
  EXPECT_EQ(p->Precision(), 7);
  flags->SetPrecision(false);
  EXPECT_EQ(p->Precision(), 15);
  p->SetPrecision(7);

  TvxCalcEditProperties copy(nullptr);
  copy.AssignedValues()->Assign(flags);
  EXPECT_TRUE(copy.AssignedValues()->Precision());
  copy.AssignedValues()->ClearAssignedFlags();
  EXPECT_FALSE(copy.AssignedValues()->Precision());
  copy.Assign(p);
  EXPECT_TRUE(copy.PrecisionAssigned());
  EXPECT_EQ(copy.Precision(), 7);
  const TvxCalcEditProperties fresh(nullptr);
  p->Assign(&fresh);
  EXPECT_FALSE(flags->Precision());
  EXPECT_EQ(p->Precision(), 15);
}

// A provider's display format is the editor's value source until one is
// assigned, never for the flag; a locale format change leaves the
// calculator's settings alone, while a change of the properties gives
// them back.
TEST_F(CalcEditor, ValueSourceAndLocaleChanges) {
  struct FormattingProvider : TvxCustomEditDefaultValuesProvider {
    using TvxCustomEditDefaultValuesProvider::TvxCustomEditDefaultValuesProvider;
    bool DefinesDisplayFormat(bool) override { return true; }
  } provider(nullptr);
  TvxCalcEditProperties* p = edit.Properties();
  EXPECT_FALSE(p->IsTextBased(false));
  IvxEditDefaultValuesProvider* own = p->DefaultValuesProvider();
  p->AttachDefaultValuesProvider(&provider);
  EXPECT_TRUE(p->IsTextBased(false));
  EXPECT_FALSE(p->IsTextBased(true));
  p->SetDisplayFormat("0.00");
  EXPECT_FALSE(p->IsTextBased(false));
  p->AttachDefaultValuesProvider(own);

  edit.Calculator()->SetPrecision(5);
  p->FormatChanged();
  EXPECT_EQ(edit.Calculator()->Precision(), 5);
  // The editor hears of the locale too: it shows its value again (by the
  // display format 0.00, as it is not focused).
  edit.SetValue(3.5);
  FormatSettings().DecimalSeparator = ',';
  edit.FormatChanged();
  EXPECT_EQ(edit.GetDisplayText(), "3,50");
  EXPECT_EQ(edit.Calculator()->Precision(), 5);
  p->SetQuickClose(true);
  EXPECT_EQ(edit.Calculator()->Precision(), 15);
}

// Typed characters keep the text a number: a comma becomes the decimal
// separator, a second one and a sign after a digit are refused.
TEST_F(CalcEditor, TypingKeepsTheTextANumber) {
  edit.SetValue(0);
  edit.SetFocus();
  Pump();
  real_input::Key(VK_END);
  real_input::Chord(VK_SHIFT, VK_HOME);
  real_input::Type("-1,5.2-x");
  EXPECT_EQ(edit.GetDisplayText(), "-1.52");

  // A paste goes through the calculator, which reads an exponent.
  Clipboard()->SetAsText("1E3");
  real_input::Chord(VK_CONTROL, 'V');
  ASSERT_TRUE(PumpUntil([&] { return edit.GetDisplayText() == "1000"; })) << edit.GetDisplayText();
}

// The keypad works left to right, as a pocket calculator: 2+3*4= is 20.
// Enter takes the result into the text as any popup's value is taken:
// without ImmediatePost the value stays what it was, and no change is
// reported, until the editor validates its text as the focus leaves; then
// it is the result, reported once.
TEST_F(CalcEditor, TheResultIsTheValueOnceTheEditorValidates) {
  edit.SetValue(7);
  int changes = 0;
  edit.Properties()->OnEditValueChanged = [&](TObject*) { ++changes; };
  Open();
  Type("2+3*4");
  real_input::Key(VK_OEM_PLUS);  // "="
  ASSERT_TRUE(PumpUntil([&] { return edit.GetDisplayText() == "20"; })) << edit.GetDisplayText();
  real_input::Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !edit.PopupVisible(); }));
  EXPECT_EQ(reasons, std::vector<int>{pcrAccept});
  EXPECT_EQ(edit.GetDisplayText(), "20");
  EXPECT_DOUBLE_EQ(edit.Value(), 7);
  EXPECT_EQ(changes, 0);
  real_input::Key(VK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return other.Focused(); }));
  EXPECT_EQ(edit.GetDisplayText(), "20");
  EXPECT_DOUBLE_EQ(edit.Value(), 20);
  EXPECT_EQ(changes, 1);
}

// A component that hears of the calculator's end.
class TFreeWatcher : public TComponent {
 public:
  using TComponent::TComponent;
  TComponent* Watched = nullptr;
  bool Gone = false;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == Watched) Gone = true;
  }
};

// The calculator is one of the editor's components, made with it, gone
// with it, and a part that a form stream leaves out: the editor read back
// has its own calculator and no second one.
TEST_F(CalcEditor, TheCalculatorIsOneOfTheEditorsComponents) {
  auto* owned = new TvxCalcEdit(form);
  TvxPopupCalculator* calc = owned->Calculator();
  ASSERT_NE(calc, nullptr);
  EXPECT_EQ(calc->Owner(), owned);
  auto calculators = [](TComponent& c) {
    int count = 0;
    for (int i = 0; i < c.ComponentCount(); ++i) count += dynamic_cast<TvxPopupCalculator*>(c.Components(i)) != nullptr;
    return count;
  };
  EXPECT_EQ(calculators(*owned), 1);

  TMemoryStream s;
  TWriter(s).WriteRootComponent(*owned);
  s.SetPosition(0);
  TvxCalcEdit copy(nullptr);
  ReadComponentTree(s, copy);
  EXPECT_EQ(calculators(copy), 1);
  EXPECT_EQ(copy.Calculator()->Owner(), &copy);

  TFreeWatcher watcher(nullptr);
  watcher.Watched = calc;
  calc->FreeNotification(&watcher);
  delete owned;
  EXPECT_TRUE(watcher.Gone);
}

// The popup calculator's own keys: its button first, then the popup is
// asked to hide with the key's reason.
TEST_F(CalcEditor, PopupCalculatorKeysPressThenHide) {
  TvxPopupCalculator calc(nullptr);
  calc.SetEdit(&edit);
  calc.SetParent(form);
  calc.SetBounds(170, 10, 198, 131);
  std::vector<std::pair<char, int>> seen;  // ('b', button) or ('h', reason)
  calc.OnButtonClick = [&](TObject*, TvxCalcButtonKind& b) { seen.emplace_back('b', b); };
  calc.OnHidePopup = [&](TObject*, int reason) { seen.emplace_back('h', reason); };
  calc.SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return calc.Focused(); }));

  using Keys_ = std::vector<std::pair<uint16_t, bool>>;
  struct Case {
    const char* name;
    Keys_ keys;
    std::vector<std::pair<char, int>> expected;
  } const cases[] = {
      {"Escape", {{VK_ESCAPE, false}, {VK_ESCAPE, true}}, {{'b', cbClear}, {'h', pcrCancel}}},
      {"Enter", {{VK_RETURN, false}, {VK_RETURN, true}}, {{'b', cbEqual}, {'h', pcrAccept}}},
      {"F4", {{VK_F4, false}, {VK_F4, true}}, {{'h', pcrToggle}}},
      {"Ctrl+Down", {{VK_CONTROL, false}, {VK_DOWN, false}, {VK_DOWN, true}, {VK_CONTROL, true}}, {}},
      {"=", {{VK_OEM_PLUS, false}, {VK_OEM_PLUS, true}}, {{'b', cbEqual}}},  // QuickClose is off
  };
  for (const Case& c : cases) {
    seen.clear();
    for (auto [vk, up] : c.keys) Keys({{vk, up}});
    Pump();
    EXPECT_EQ(seen, c.expected) << c.name;
  }
}

// The popup calculator draws with the painter the editor's look gives
// push buttons: Office11 buttons are themed ones, or standard ones where
// no theme serves.
TEST_F(CalcEditor, TheCalculatorPaintsWithTheEditorsButtonPainter) {
  TvxLookAndFeel* look = static_cast<TvxCustomEditStyle*>(edit.Style())->GetLookAndFeel();
  const TvxLookAndFeelPainterClass office11Buttons =
      vdThemeClassUsable(tcButton) ? TvxLookAndFeelPainterClass(&TvxWinXPLookAndFeelPainter::Painter())
                                   : &TvxStandardLookAndFeelPainter::Painter();
  const std::pair<TvxLookAndFeelKind, TvxLookAndFeelPainterClass> cases[] = {
      {lfStandard, &TvxStandardLookAndFeelPainter::Painter()},
      {lfFlat, &TvxFlatLookAndFeelPainter::Painter()},
      {lfUltraFlat, &TvxUltraFlatLookAndFeelPainter::Painter()},
      {lfOffice11, office11Buttons},
  };
  for (auto [kind, painter] : cases) {
    look->SetKind(kind);
    EXPECT_EQ(edit.Calculator()->GetPainter(), painter) << int(kind);
  }
}

// Every opening lays the calculator out afresh in the editor's font:
// what the memory held and the pending operation are gone.
TEST_F(CalcEditor, EachOpeningStartsAFreshKeypadInTheEditorsFont) {
  Open();
  Type("3");
  Keys({{VK_CONTROL, false}, {'M', false}, {'M', true}, {VK_CONTROL, true}});
  ASSERT_TRUE(PumpUntil([&] { return edit.Calculator()->Memory() == 3; }));
  EXPECT_FALSE(edit.Calculator()->Button(cbMR).Grayed);
  Type("+");
  real_input::Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !edit.PopupVisible(); }));
  const int height = edit.Calculator()->Layout().ButtonHeight;

  edit.Font()->SetSize(edit.Font()->Size() * 2);
  Open();
  EXPECT_EQ(edit.Calculator()->Memory(), 0);
  EXPECT_TRUE(edit.Calculator()->Button(cbMR).Grayed);
  EXPECT_EQ(edit.Calculator()->Operator(), cbEqual);
  EXPECT_EQ(edit.Calculator()->Font()->Size(), edit.Font()->Size());
  EXPECT_GT(edit.Calculator()->Layout().ButtonHeight, height);
  EXPECT_EQ(edit.Calculator()->ClientWidth(), edit.Calculator()->Layout().Width);
}

// The display text is checked afresh: an error reported before is
// dropped, and then the validation handlers have their say.
TEST_F(CalcEditor, ValidationStartsWithoutAnError) {
  TvxCalcEditProperties* p = edit.Properties();
  Variant value(String("12"));
  String message;
  bool error = true;
  p->ValidateDisplayValueFor(value, message, error, &edit);
  EXPECT_FALSE(error);
  p->OnValidate = [](TObject*, Variant&, String&, bool& error) { error = true; };
  p->ValidateDisplayValueFor(value, message, error, &edit);
  EXPECT_TRUE(error);
}

// Enter takes the calculator's result, posted as the value; Escape
// closes giving the text back; an error left in the text is the value 0.
TEST_F(CalcEditor, PopupClosesWithItsReasonsAndPostsTheResult) {
  edit.Properties()->SetImmediatePost(true);
  int changes = 0;
  edit.Properties()->OnEditValueChanged = [&](TObject*) { ++changes; };
  Open();
  Type("12+7");
  EXPECT_EQ(edit.GetDisplayText(), "7");
  real_input::Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !edit.PopupVisible(); }));
  EXPECT_EQ(reasons, std::vector<int>{pcrAccept});
  EXPECT_EQ(edit.GetDisplayText(), "19");
  EXPECT_DOUBLE_EQ(edit.Value(), 19);
  EXPECT_GE(changes, 1);
  EXPECT_TRUE(edit.IsFocusedWithInner());

  // Escape gives the text back as it was.
  Open();
  Type("5*");
  real_input::Key(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return !edit.PopupVisible(); }));
  EXPECT_EQ(reasons.back(), pcrCancel);
  EXPECT_EQ(edit.GetDisplayText(), "19");
  EXPECT_DOUBLE_EQ(edit.Value(), 19);
  Open();
  real_input::Key(VK_F4);
  ASSERT_TRUE(PumpUntil([&] { return !edit.PopupVisible(); }));
  EXPECT_EQ(reasons.back(), pcrToggle);

  for (bool equals : {false, true}) {
    SCOPED_TRACE(equals);
    Open();
    Type("5/0");
    // "=" shows the error before Enter closes; Enter alone computes it.
    if (equals) {
      real_input::Key(VK_OEM_PLUS);
      ASSERT_TRUE(PumpUntil([&] { return edit.GetDisplayText() == "Error"; })) << edit.GetDisplayText();
    }
    real_input::Key(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !edit.PopupVisible(); }));
    EXPECT_EQ(reasons.back(), pcrAccept);
    EXPECT_DOUBLE_EQ(edit.Value(), 0);
    EXPECT_EQ(edit.GetDisplayText(), "0");
    edit.SetEditValue(Variant(19.0));
  }
  // An error left in the text is the value 0, also as the focus leaves.
  Open();
  Type("5/0");
  real_input::Key(VK_OEM_PLUS);
  ASSERT_TRUE(PumpUntil([&] { return edit.GetDisplayText() == "Error"; })) << edit.GetDisplayText();
  real_input::Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !edit.PopupVisible(); }));
  other.SetFocus();
  Pump();
  EXPECT_DOUBLE_EQ(edit.Value(), 0);
  EXPECT_EQ(edit.GetDisplayText(), "0");

  // With QuickClose "=" closes as Enter does.
  edit.Properties()->SetQuickClose(true);
  Open();
  Type("6*7");
  real_input::Key(VK_OEM_PLUS);  // "="
  ASSERT_TRUE(PumpUntil([&] { return !edit.PopupVisible(); }));
  EXPECT_EQ(reasons.back(), pcrAccept);
  EXPECT_DOUBLE_EQ(edit.Value(), 42);
}

}  // namespace
