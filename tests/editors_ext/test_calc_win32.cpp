// The calculator control under Wine with real input: buttons clicked with
// the mouse (a press dragged off a button does not count), keys and typed
// characters (a held key presses its button once, a held backspace
// repeats), the memory buttons' look, the painted states, and the size the
// control takes.
#include <gtest/gtest.h>

#include "editors_ext/vxCalc.h"
#include "foundation/RealInput.h"
#include "foundation/vxModules.h"
#include "platform/ui/Forms.h"

namespace {

using real_input::Keys;
using real_input::Pump;
using real_input::PumpUntil;

// A calculator with a display of its own, as its hosts give it one.
class HostedCalculator : public TvxCustomCalculator {
 public:
  using TvxCustomCalculator::TvxCustomCalculator;
  String GetDisplayText() override { return display; }
  void SetDisplayText(const String& text) override { display = text; }
  String display = "0";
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

TEST_F(CalculatorWindow, HotTrackingFollowsThePointer) {
  calc.LookAndFeel()->SetKind(lfUltraFlat);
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

// The states look different: pressed, grayed and normal buttons, and the
// focus frame in the focused calculator's = button.
TEST_F(CalculatorWindow, StatesPaintDifferently) {
  auto face = [&](TvxCalcButtonKind kind) {
    TBitmap picture;
    picture.SetSize(calc.Width(), calc.Height());
    calc.PaintTo(picture.Canvas()->Handle(), 0, 0);
    const TRect& r = calc.Button(kind).Bounds;
    String pixels;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) pixels += std::to_string(GetPixel(picture.Canvas()->Handle(), x, y)) + ",";
    return pixels;
  };
  const String normal = face(cbNum5);
  EXPECT_NE(face(cbMR), face(cbMS));  // grayed MR, normal MS
  Keys({{'5', false}});
  ASSERT_TRUE(PumpUntil([&] { return calc.KeyButton() == cbNum5; }));
  EXPECT_NE(face(cbNum5), normal);
  Keys({{'5', true}});
  ASSERT_TRUE(PumpUntil([&] { return calc.KeyButton() == cbNone; }));
  EXPECT_EQ(face(cbNum5), normal);
  const String framed = face(cbEqual);
  calc.SetShowFocusRect(false);
  EXPECT_NE(face(cbEqual), framed);
  calc.SetShowFocusRect(true);
}

}  // namespace
