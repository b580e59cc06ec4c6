// The calculator's arithmetic on a display of its own: button sequences
// and what they show, the error state and its way out, memory, the typing
// limits, the hooks a control relies on; the keypad layout; the number-text
// helpers.
#include <gtest/gtest.h>

#include <vector>

#include "editors_ext/vxCalcEngine.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"

namespace {

// An engine with a display of its own that records what the hooks say.
class TestCalc : public TvxCalcEngine {
 public:
  String GetDisplayText() override { return display; }
  void SetDisplayText(const String& text) override { display = text; }

  // Presses the buttons that the characters map to; 'S' is the sign, 'R'
  // the reciprocal, 'C' clear, 'E' cancel (CE), 'M' store, 'P' add to
  // memory, 'r' recall, 'c' clear memory.
  void Type(std::string_view keys) {
    for (char k : keys) ButtonClick(Button(k));
  }
  static TvxCalcButtonKind Button(char k) {
    switch (k) {
      case 'S': return cbSign;
      case 'R': return cbRev;
      case 'C': return cbClear;
      case 'E': return cbCancel;
      case 'M': return cbMS;
      case 'P': return cbMP;
      case 'r': return cbMR;
      case 'c': return cbMC;
      default: return vxCalcButtonForChar(k);
    }
  }

  String display = "0";
  int beeps = 0, displayChanges = 0, results = 0, memoryChanges = 0;
  std::vector<std::pair<bool, bool>> locks;
  std::function<void(TvxCalcButtonKind&)> onClicking;

 protected:
  void LockChanges(bool lock, bool changed) override { locks.emplace_back(lock, changed); }
  void ButtonClicking(TvxCalcButtonKind& button) override {
    if (onClicking) onClicking(button);
  }
  void DisplayChanged() override { ++displayChanges; }
  void ResultShown() override { ++results; }
  void MemoryChanged() override { ++memoryChanges; }
  void Beep() override { ++beeps; }
};

// The locale's separators, put back after each test.
class CalcEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = FormatSettings(); }
  void TearDown() override { FormatSettings() = saved_; }

 private:
  TFormatSettings saved_;
};

TEST_F(CalcEngineTest, ButtonSequencesShowTheirResults) {
  struct Case {
    const char* keys;
    const char* shown;
  } const cases[] = {
      {"12+7=", "19"},
      {"12+7%", "12.84"},     // 7 % of 12 added
      {"12-50%", "6"},        // 50 % of 12 taken away
      {"50*10%", "5"},
      {"50/10%", "500"},
      {"5++3=", "8"},         // the second + only replaces the pending operator
      {"2*3+4=", "10"},       // evaluated from left to right
      {"7=", "7"},
      {"9+16@=", "13"},       // the root is the second operand
      {"4R", "0.25"},
      {"1/3=", "0.333333333333333"},
      {"5+E3=", "3"},         // CE forgets the pending addition
      {"5+C3=", "3"},
      {"5S", "-5"},
      {"0S", "0"},
      {"1.5+.5=", "2"},
      {"1..5", "1.5"},        // a second separator is not added
      {"12.5\b", "12."},
      {"5S\b", "0"},
      {"7\b", "0"},
      {"3+4=\b", "0"},        // Back right after a result starts a new number
      {"007", "7"},
  };
  for (const Case& c : cases) {
    TestCalc calc;
    calc.Type(c.keys);
    EXPECT_EQ(calc.display, c.shown) << c.keys;
    EXPECT_EQ(calc.beeps, 0) << c.keys;
  }
}

TEST_F(CalcEngineTest, InvalidArithmeticShowsTheErrorUntilCleared) {
  struct Case {
    const char* keys;
  } const cases[] = {{"5/0="}, {"4S@"}, {"0R"}, {"5/0%"}};
  for (const Case& c : cases) {
    TestCalc calc;
    calc.Type(c.keys);
    EXPECT_EQ(calc.display, "Error") << c.keys;
    EXPECT_EQ(calc.State(), csError) << c.keys;
    EXPECT_EQ(calc.beeps, 1) << c.keys;
    EXPECT_EQ(calc.GetValue(), 0) << c.keys;
  }
  // Anything but C and CE shows the error again, with a beep, and changes
  // nothing; C starts over.
  TestCalc calc;
  calc.Type("5/0=");
  calc.Type("7+M");
  EXPECT_EQ(calc.display, "Error");
  EXPECT_EQ(calc.beeps, 4);
  EXPECT_EQ(calc.Memory(), 0);
  calc.Type("C");
  EXPECT_EQ(calc.display, "0");
  EXPECT_EQ(calc.State(), csFirst);
  calc.Type("2+3=");
  EXPECT_EQ(calc.display, "5");
  calc.Type("8/0=E");
  EXPECT_EQ(calc.display, "0");

  // Without BeepOnError the error is silent.
  TestCalc quiet;
  quiet.SetBeepOnError(false);
  quiet.Type("1/0=");
  EXPECT_EQ(quiet.display, "Error");
  EXPECT_EQ(quiet.beeps, 0);
}

// Results are extended values: beyond the double range they still show,
// and only beyond the extended range are they an overflow, not "INF".
TEST_F(CalcEngineTest, ResultsKeepTheExtendedRange) {
  struct Case {
    const char* first;
    char op;
    const char* second;
    const char* shown;
  } const cases[] = {
      {"1E300", '*', "1E300", "1E600"},
      {"-1E200", '*', "1E200", "-1E400"},
      {"1E-300", '*', "1E-300", "1E-600"},
      {"1E600", '/', "1E300", "1E300"},  // and they read back
      {"1E4000", '*', "1E4000", "Error"},
      {"-1E4000", '*', "1E4000", "Error"},
  };
  for (const Case& c : cases) {
    TestCalc calc;
    calc.PasteText(c.first);
    calc.Type(std::string(1, c.op));
    calc.PasteText(c.second);
    calc.Type("=");
    EXPECT_EQ(calc.display, c.shown) << c.first << c.op << c.second;
    EXPECT_EQ(calc.State(), c.shown == std::string("Error") ? csError : csFirst) << c.first << c.op << c.second;
    EXPECT_EQ(calc.beeps, c.shown == std::string("Error") ? 1 : 0) << c.first << c.op << c.second;
  }
}

TEST_F(CalcEngineTest, MemoryStoresAddsRecallsAndClears) {
  TestCalc calc;
  calc.Type("3M");
  EXPECT_EQ(calc.Memory(), 3);
  EXPECT_EQ(calc.State(), csFirst);
  calc.Type("4P");
  EXPECT_EQ(calc.Memory(), 7);
  calc.Type("Cr");
  EXPECT_EQ(calc.display, "7");
  EXPECT_EQ(calc.State(), csValid);  // a recalled number can be typed on
  calc.Type("2");
  EXPECT_EQ(calc.display, "72");
  calc.Type("+r=");
  EXPECT_EQ(calc.display, "79");
  EXPECT_EQ(calc.memoryChanges, 2);
  calc.Type("c");
  EXPECT_EQ(calc.Memory(), 0);
  EXPECT_EQ(calc.memoryChanges, 3);
  calc.Type("0M");
  EXPECT_EQ(calc.Memory(), 0);

  // A reset forgets the memory and the pending operation.
  calc.Type("9M5+");
  calc.ResetCalculator();
  EXPECT_EQ(calc.Memory(), 0);
  EXPECT_EQ(calc.Operator(), cbEqual);
  EXPECT_EQ(calc.State(), csFirst);
  calc.Type("2=");
  EXPECT_EQ(calc.display, "2");
}

TEST_F(CalcEngineTest, TypingStopsAtThePrecision) {
  TestCalc calc;
  calc.Type("12345678901234567890");
  EXPECT_EQ(calc.display, "123456789012345");
  EXPECT_EQ(calc.beeps, 5);
  calc.Type("C1S23456789012345678");
  EXPECT_EQ(calc.display, "-123456789012345");  // the minus sign does not count
  calc.Type("C1234567.89012345678");
  EXPECT_EQ(calc.display, "1234567.8901234");  // the separator does

  for (uint8_t precision : {0, 1}) {
    TestCalc small;
    small.SetPrecision(precision);
    small.Type("1234");
    EXPECT_EQ(small.display, "12");
    small.Type("C1/3=");
    EXPECT_EQ(small.display, "0.33");
  }
}

// Above 15 the precision shows the digits an extended value holds, up to
// 18 of them, and typed numbers are read with all their digits.
TEST_F(CalcEngineTest, PrecisionShowsTheExtendedDigits) {
  struct Case {
    uint8_t precision;
    const char* keys;
    const char* shown;
  } const cases[] = {
      {18, "1/3=", "0.333333333333333333"},
      {18, "2/3=", "0.666666666666666667"},
      {20, "2/3=", "0.666666666666666667"},  // no more digits than it holds
      {16, "2/3=", "0.6666666666666667"},
      {18, "123456789012345678+1=", "123456789012345679"},
      {18, "99999999999999999*9=", "899999999999999991"},
      {17, "99999999999999999*9=", "8.9999999999999999E17"},
  };
  for (const Case& c : cases) {
    TestCalc calc;
    calc.SetPrecision(c.precision);
    calc.Type(c.keys);
    EXPECT_EQ(calc.display, c.shown) << int(c.precision) << " " << c.keys;
  }
}

TEST_F(CalcEngineTest, HooksBracketEachButtonAndMayReplaceIt) {
  TestCalc calc;
  calc.Type("1");
  ASSERT_EQ(calc.locks.size(), 2u);
  EXPECT_EQ(calc.locks[0], std::make_pair(true, true));
  EXPECT_EQ(calc.locks[1], std::make_pair(false, true));
  calc.Type("+");
  EXPECT_EQ(calc.locks.back(), std::make_pair(false, false));
  EXPECT_EQ(calc.displayChanges, 0);  // typed digits are no value change
  calc.Type("2=");
  EXPECT_EQ(calc.displayChanges, 1);
  EXPECT_EQ(calc.results, 1);
  calc.Type("5%");
  EXPECT_EQ(calc.results, 2);

  calc.onClicking = [](TvxCalcButtonKind& b) {
    if (b == cbNum1) b = cbNum9;
  };
  calc.Type("C1");
  EXPECT_EQ(calc.display, "9");
}

TEST_F(CalcEngineTest, ValuesFollowTheLocale) {
  FormatSettings().DecimalSeparator = ',';
  FormatSettings().ThousandSeparator = '.';
  TestCalc calc;
  calc.Type("1.5+1=");  // '.' presses the decimal button too
  EXPECT_EQ(calc.display, "2,5");
  EXPECT_EQ(vxCalcButtonCaption(cbDecimal), ",");
  calc.display = " 1.234,5 ";
  EXPECT_EQ(calc.GetValue(), 1234.5L);
  calc.display = "";
  EXPECT_EQ(calc.GetValue(), 0);
  calc.display = "12x";
  EXPECT_THROW(calc.GetValue(), EConvertError);
}

TEST_F(CalcEngineTest, PasteReadsANumberOrShowsZero) {
  FormatSettings().CurrencyString = "$";
  TestCalc calc;
  calc.PasteText(" $1E3 ");
  EXPECT_EQ(calc.display, "1000");
  EXPECT_EQ(calc.State(), csValid);
  calc.Type("4");
  EXPECT_EQ(calc.display, "10004");
  TestCalc bad;
  bad.display = "5";
  bad.PasteText("abc");
  EXPECT_EQ(bad.display, "0");
  EXPECT_EQ(bad.State(), csFirst);
}

TEST_F(CalcEngineTest, CharactersMapToButtons) {
  const std::pair<char, TvxCalcButtonKind> cases[] = {
      {'\b', cbBack}, {'%', cbPercent}, {'*', cbMul}, {'+', cbAdd},  {',', cbDecimal}, {'.', cbDecimal},
      {'-', cbSub},   {'/', cbDiv},     {'0', cbNum0}, {'9', cbNum9}, {'=', cbEqual},   {'@', cbSqrt},
      {'a', cbNone},  {'\r', cbNone}};
  for (auto [c, button] : cases) EXPECT_EQ(vxCalcButtonForChar(c), button) << int(c);
  EXPECT_EQ(vxCalcButtonCaption(cbRev), "1/x");
  EXPECT_EQ(vxCalcButtonCaption(cbNone), "");
}

TEST_F(CalcEngineTest, LayoutPlacesTheButtonsInTheirGrid) {
  // Without AutoFontSize the buttons are two lines of the font high.
  const TvxCalcLayout l = vxCalcLayout(0, 0, false, 11);
  EXPECT_EQ(l.ButtonHeight, 22);
  EXPECT_EQ(l.ButtonWidth, 28);
  EXPECT_EQ(l.WideButtonWidth, 48);
  EXPECT_EQ(l.FontSize, 8);
  EXPECT_EQ(l.Width, 196);
  EXPECT_EQ(l.Height, 128);
  EXPECT_EQ(l.Bounds[cbMC], TRect(3, 28, 31, 50));
  EXPECT_EQ(l.Bounds[cbMP], TRect(3, 103, 31, 125));
  EXPECT_EQ(l.Bounds[cbNum7], TRect(41, 28, 69, 50));
  EXPECT_EQ(l.Bounds[cbNum0], TRect(41, 103, 69, 125));
  EXPECT_EQ(l.Bounds[cbDecimal], TRect(103, 103, 131, 125));
  EXPECT_EQ(l.Bounds[cbDiv], TRect(134, 28, 162, 50));
  EXPECT_EQ(l.Bounds[cbEqual], TRect(165, 103, 193, 125));
  EXPECT_EQ(l.Bounds[cbClear], TRect(145, 3, 193, 25));
  EXPECT_EQ(l.Bounds[cbCancel], TRect(94, 3, 142, 25));
  EXPECT_EQ(l.Bounds[cbBack], TRect(43, 3, 91, 25));

  // With AutoFontSize the button height follows the client size, never
  // below 22, and a layout's own size lays out the same again.
  const TvxCalcLayout start = vxCalcLayout(198, 131, true, 0);
  EXPECT_EQ(start.ButtonHeight, 23);
  const TvxCalcLayout again = vxCalcLayout(start.Width, start.Height, true, 0);
  EXPECT_EQ(again.ButtonHeight, 23);
  EXPECT_EQ(again.Width, start.Width);
  EXPECT_EQ(vxCalcLayout(50, 40, true, 0).ButtonHeight, 22);
  const TvxCalcLayout big = vxCalcLayout(396, 262, true, 0);
  EXPECT_EQ(big.ButtonHeight, 45);
  EXPECT_EQ(big.FontSize, 16);
  for (int b = 0; b < kvxCalcButtonCount; ++b) {
    EXPECT_LE(big.Bounds[b].Right + big.XSpace, big.Width) << b;
    EXPECT_LE(big.Bounds[b].Bottom + big.YSpace, big.Height) << b;
  }
}

// The calculator editor's text of a value and the characters it lets be
// typed.
TEST_F(CalcEngineTest, CalculatorEditorTextAndTyping) {
  FormatSettings().DecimalSeparator = '.';
  FormatSettings().ThousandSeparator = ' ';
  struct Shown {
    double value;
    int precision;
    bool scientific, thousands;
    const char* text;
  } const shown[] = {
      {1234.5, 15, true, false, "1.2345E+003"},
      {1234.5, 15, false, false, "1234.5"},
      {1234567.5, 15, false, true, "1 234 567.5"},
      {1234567.5, 15, true, true, "1.2345675E+006"},  // never grouped in the exponent format
      {2, 15, true, false, "2E+000"},
      {3.14159, 3, false, false, "3.14"},
      {3.14159, 0, false, false, "3.14159"},           // 0 counts as 15 digits
  };
  for (const Shown& c : shown)
    EXPECT_EQ(vxCalcEditValueText(c.value, c.precision, c.scientific, c.thousands), c.text) << c.text;
  EXPECT_EQ(vxCalcEditPrecision(20), 15);
  EXPECT_EQ(vxCalcEditPrecision(16), 15);
  EXPECT_EQ(vxCalcEditPrecision(7), 7);

  struct Typed {
    const char* text;
    int selStart, selLength;
    char c;
    bool accepted;
  } const typed[] = {
      {"", 0, 0, '-', true},       // a minus sign into an empty text
      {"5", 1, 0, '-', false},     // after a digit
      {"", 0, 0, '+', false},      // a plus sign alone does not convert
      {"1", 1, 0, 'e', false},     // 1e does not convert
      {"1.5", 3, 0, '.', false},   // a second separator
      {"1.5", 0, 3, '7', true},    // over the selection
      {"12", 2, 0, 'x', false},
      {"1 234", 5, 0, '5', true},  // the thousand separators are ignored
      {"1E30", 4, 0, '9', false},  // beyond 1.7E+308
  };
  for (const Typed& c : typed)
    EXPECT_EQ(vxCalcEditAcceptsChar(c.text, c.selStart, c.selLength, c.c), c.accepted) << c.text << " + " << c.c;
}

}  // namespace
