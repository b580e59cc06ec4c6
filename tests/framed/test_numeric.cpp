// The numeric edit's text rules: which key may be typed where, how a text
// reads as a number, and the range check on leaving the field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "framed/FmEditNumeric.h"

namespace {

struct KeyCase {
  char key;
  const char* text;
  int selStart, selLength;
  bool accepted;
};

void CheckKeys(const TFmNumericRules& rules, std::initializer_list<KeyCase> cases) {
  for (const KeyCase& c : cases) {
    const TFmEditState edit{c.text, c.selStart, c.selLength};
    EXPECT_EQ(IsValidNumericChar(c.key, edit, rules), c.accepted)
        << "'" << c.key << "' into \"" << c.text << "\" at " << c.selStart << "+" << c.selLength;
  }
}

TEST(NumericKeys, IntegersOnly) {
  CheckKeys(TFmNumericRules{}, {
      {'5', "", 0, 0, true},          {'(', "12", 2, 0, true},        {')', "12", 2, 0, true},
      {'.', "12", 2, 0, false},       {'e', "12", 2, 0, false},       {'E', "12", 2, 0, false},
      {'x', "", 0, 0, false},         {' ', "1", 1, 0, false},        {'\r', "1", 1, 0, false},
      {'\b', "-1", 0, 0, true},       // control characters pass
      {'-', "12", 0, 0, true},        // a sign at the start
      {'+', "12", 0, 0, true},        {'-', "12", 1, 0, false},       // not in the middle
      {'-', "-12", 0, 0, false},      // not a second one
      {'-', "-12", 0, 3, true},       // the whole text selected
      {'+', "-12", 0, 1, true},       // replacing the sign
      {'+', "1-2", 0, 2, true},       // a selection from the start holding a sign
      {'+', "12", 1, 1, false},
      {'7', "-12", 0, 0, false},      // nothing in front of a sign
      {'7', "-12", 0, 1, true},       // but over it
      {'7', "-12", 1, 0, true},
  });
}

TEST(NumericKeys, DecimalsAndExponents) {
  TFmNumericRules rules;
  rules.IntegersOnly = false;
  rules.DecimalSeparator = ',';
  CheckKeys(rules, {
      {',', "12", 2, 0, true},  {',', "1,2", 3, 0, false}, {',', "1,2", 0, 3, true},  // selection holds it
      {',', "1,2", 2, 1, false}, {'.', "12", 2, 0, false},  {'e', "12", 2, 0, true},
      {'E', "12", 2, 0, true},  {'-', "1e", 2, 0, true},   // signs anywhere without IntegersOnly
      {'5', "-1", 0, 0, true},
  });
  rules.AllowScientificNotation = false;
  CheckKeys(rules, {{'e', "12", 2, 0, false}, {'E', "12", 2, 0, false}, {',', "12", 1, 0, true}});
}

TEST(NumericText, ReadsAsANumber) {
  TFmNumericRules scientific;
  scientific.IntegersOnly = false;
  TFmNumericRules plain = scientific;
  plain.AllowScientificNotation = false;
  const struct {
    const char* text;
    const TFmNumericRules& rules;
    double value;
  } cases[] = {
      {"", scientific, 0},          {"   ", scientific, 0},        {"1,234", scientific, 1234},
      {"(1,234)", scientific, -1234}, {"  -42 ", scientific, -42}, {"+7", scientific, 7},
      {"1e-3", scientific, 0.001},  {"-2", scientific, -2},        {"2.5E2", scientific, 250},
      {"$ 12.50", scientific, 12.5}, {"abc", scientific, 0},        {"1.2.3", scientific, 0},
      // A minus inside the number makes it unreadable, with or without
      // exponents.
      {"1-2", scientific, 0},       {"12-3", plain, 0},            {"-12", plain, -12},
      {"(5)", plain, -5},           {"1e3", plain, 13},            // letters are dropped
      {"(12", scientific, 12},      // no closing parenthesis: not negative
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(NumericTextToValue(c.text, c.rules), c.value) << c.text;

  TFmNumericRules comma = scientific;
  comma.DecimalSeparator = ',';
  EXPECT_DOUBLE_EQ(NumericTextToValue("3,25", comma), 3.25);
  EXPECT_DOUBLE_EQ(NumericTextToValue("3.25", comma), 325);
}

// Read strictly, a text is a number as written or none: what the field
// keeps is what was meant, or nothing.
TEST(NumericText, ReadStrictlyIsTheNumberWrittenOrNone) {
  TFmNumericRules english;
  english.IntegersOnly = false;
  TFmNumericRules french = english;
  french.DecimalSeparator = ',';
  french.ThousandSeparator = '\xA0';
  TFmNumericRules integers;
  const String nines(38, '9');
  const struct {
    const char* text;
    const TFmNumericRules& rules;
    bool number;
    double value;
  } cases[] = {
      {"1500000", english, true, 1500000},    {"1,500,000", english, true, 1500000},
      {"(1,250)", english, true, -1250},       {" 12.5 ", english, true, 12.5},
      {"-3", english, true, -3},               {"+3", english, true, 3},
      {"1.5", english, true, 1.5},             {".5", english, true, 0.5},
      {"5.", english, true, 5},                {"1e5", english, true, 100000},
      {"2.5E-2", english, true, 0.025},        {"1,000.5", english, true, 1000.5},
      {"999,999", english, true, 999999},      {"123456789012345", english, true, 123456789012345.0},
      {"0.000000000000001", english, true, 1e-15},
      {"1,5", english, false, 0},              {"12,34", english, false, 0},
      {"1234,567", english, false, 0},         {"1,000,00", english, false, 0},
      {",100", english, false, 0},             {"100,", english, false, 0},
      {"1,,000", english, false, 0},           {"1 500", english, false, 0},
      {"12a34", english, false, 0},            {"12 500 DA", english, false, 0},
      {"abc", english, false, 0},              {"1.5.2", english, false, 0},
      {"(-5)", english, false, 0},             {"()", english, false, 0},
      {"(250", english, false, 0},             {"1-2", english, false, 0},
      {"1e", english, false, 0},               {"e5", english, false, 0},
      {"", english, false, 0},                 {"-", english, false, 0},
      {"1.2,000", english, false, 0},
      // More digits than are kept, or a size the display would not show
      // in full.
      {"1234567890123456", english, false, 0}, {"1.234567890123456", english, false, 0},
      {"1e15", english, false, 0},             {"1e300", english, false, 0},
      {"1,5", french, true, 1.5},              {"1\xA0" "500,25", french, true, 1500.25},
      {"1 500", french, true, 1500},           {"1.5", french, false, 0},
      {"1,5", integers, false, 0},             {"1e5", integers, false, 0},
      {"(250)", integers, true, -250},
  };
  for (const auto& c : cases) {
    double value = -7;
    EXPECT_EQ(ReadNumericText(c.text, c.rules, value), c.number) << c.text;
    EXPECT_EQ(value, c.number ? c.value : -7) << c.text;
  }
  double value = 0;
  EXPECT_FALSE(ReadNumericText(nines, english, value));
}

// A point or comma types itself: only the locale's decimal separator is
// taken (once), and the grouping mark, though the display shows it, is
// refused like any other character outside the numeric ones.
TEST(NumericKeys, PointCommaAndGroupingMark) {
  TFmNumericRules english;
  english.IntegersOnly = false;
  TFmNumericRules french = english;
  french.DecimalSeparator = ',';
  french.ThousandSeparator = '\xA0';
  CheckKeys(english, {{'.', "1", 1, 0, true}, {',', "1", 1, 0, false}, {' ', "1", 1, 0, false}});
  CheckKeys(french,
            {{',', "1", 1, 0, true}, {'.', "1", 1, 0, false}, {' ', "1", 1, 0, false}, {'\xA0', "1", 1, 0, false}});
  TFmNumericRules integers;
  CheckKeys(integers, {{'.', "1", 1, 0, false}, {',', "1", 1, 0, false}});
}

TEST(NumericRange, CorrectsOrKeepsTheEnteredValue) {
  struct Seen {
    double entered = 0, adjusted = 0;
    int calls = 0;
  } seen;
  bool refuse = false;
  const TFmRangeErrorHandler handler = [&](double entered, double adjusted, bool& autoCorrect) {
    seen = {entered, adjusted, seen.calls + 1};
    if (refuse) autoCorrect = false;
  };
  bool keepFocus = false;
  const TFmValueRange oneToTen{1, 10, false};
  EXPECT_EQ(CheckNumericRange(15, oneToTen, handler, keepFocus), 10);
  EXPECT_EQ(seen.entered, 15);
  EXPECT_EQ(seen.adjusted, 10);
  EXPECT_FALSE(keepFocus);
  EXPECT_EQ(CheckNumericRange(-3, oneToTen, handler, keepFocus), 1);
  EXPECT_EQ(CheckNumericRange(5, oneToTen, handler, keepFocus), 5);
  EXPECT_EQ(seen.calls, 2);  // in range: no event

  refuse = true;
  EXPECT_EQ(CheckNumericRange(15, oneToTen, handler, keepFocus), 15);
  EXPECT_TRUE(keepFocus);

  // Equal bounds: no limits, unless CheckRange pins the value.
  keepFocus = false;
  EXPECT_EQ(CheckNumericRange(1e9, TFmValueRange{0, 0, false}, nullptr, keepFocus), 1e9);
  EXPECT_EQ(CheckNumericRange(1e9, TFmValueRange{0, 0, true}, nullptr, keepFocus), 0);
  EXPECT_EQ(CheckNumericRange(-4, TFmValueRange{0, 0, true}, nullptr, keepFocus), 0);
  EXPECT_FALSE(keepFocus);
}

// IntValue of any value the field can hold: halves to the even integer, and
// a value past the 64-bit range (a text "1e300" with IntegersOnly off) the
// end of the range, never an undefined conversion (the sanitizer build
// stops on one).
TEST(NumericValue, AsAnIntegerForEveryDouble) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max(), kMin = std::numeric_limits<int64_t>::min();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    int64_t integer;
  } cases[] = {
      {2.5, 2},         {3.5, 4},          {-2.5, -2},     {-0.4, 0},   {1234.6, 1235},
      {9007199254740993.0, 9007199254740992},                          // the double nearest to it
      {9223372036854774784.0, 9223372036854774784},                    // the largest double under 2^63
      {9223372036854775808.0, kMax},   {1e300, kMax},   {inf, kMax},   // 2^63 and past it
      {-9223372036854775808.0, kMin},  {-1e300, kMin},  {-inf, kMin},
      {std::nan(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(NumericValueToInteger(c.value), c.integer) << c.value;

  TFmNumericRules decimals;
  decimals.IntegersOnly = false;
  EXPECT_EQ(NumericValueToInteger(NumericTextToValue("1e300", decimals)), kMax);
  EXPECT_EQ(NumericValueToInteger(NumericTextToValue("-1e300", decimals)), kMin);
}

}  // namespace
