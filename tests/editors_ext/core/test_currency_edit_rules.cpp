// The currency editor's text rules in a French-like locale (decimal comma,
// blank thousand separator, three currency decimals): amounts read with the
// locale's separators and the Double range, typing limited by the decimal
// places, the Null text, and the value of an edit value.
#include <gtest/gtest.h>

#include <cfloat>

#include "editors_ext/vxCurrencyEditRules.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"

namespace {

class CurrencyEditRules : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = FormatSettings();
    FormatSettings().DecimalSeparator = ',';
    FormatSettings().ThousandSeparator = ' ';
    FormatSettings().CurrencyDecimals = 3;
  }
  void TearDown() override { FormatSettings() = saved_; }

 private:
  TFormatSettings saved_;
};

TEST_F(CurrencyEditRules, TextToValueUsesTheLocaleSeparatorsAndTheDoubleRange) {
  struct Case {
    const char* text;
    bool converts;
    double value;
  } const cases[] = {
      {"1 234,50", true, 1234.5},
      {" 1 234 567,25 ", true, 1234567.25},
      {"-12,5", true, -12.5},
      {"1,5e3", true, 1500},
      {"0", true, 0},
      {"0,000e-400", true, 0},  // a written zero stays zero, whatever its exponent
      {"", true, 0},
      {"1e-400", false, 0},  // below the Double range, though the platform reads it as 0
      {"-1e-400", false, 0},
      {"5e-324", true, 5e-324},
      {"1,7e308", true, 1.7e308},
      {"1,75e308", false, 0},  // a Double, but above 1.7E308
      {"1e309", false, 0},
      {"1.5", false, 0},  // the point is no decimal separator here
      {"12 ab", false, 0},
      {"   ", false, 0},
  };
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_EQ(vxCurrencyTextToValue(c.text, value), c.converts) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  FormatSettings().DecimalSeparator = '.';
  FormatSettings().ThousandSeparator = ',';
  double value;
  ASSERT_TRUE(vxCurrencyTextToValue("1,234.50", value));
  EXPECT_EQ(value, 1234.5);
}

TEST_F(CurrencyEditRules, TypingIsLimitedToTheDecimalPlaces) {
  EXPECT_EQ(vxCurrencyDecimalPlaces(false, 2), 3);  // unassigned: the locale's currency decimals
  EXPECT_EQ(vxCurrencyDecimalPlaces(true, 2), 2);
  EXPECT_TRUE(vxCurrencyIsValidInputText("1,23", 2));
  EXPECT_FALSE(vxCurrencyIsValidInputText("1,234", 2));
  EXPECT_TRUE(vxCurrencyIsValidInputText("1,5e3", 2));  // digits counted up to the exponent
  EXPECT_FALSE(vxCurrencyIsValidInputText("1,555E3", 2));
  EXPECT_FALSE(vxCurrencyIsValidInputText("1,5", 0));
  EXPECT_FALSE(vxCurrencyIsValidInputText("1e-400", 2));

  struct Case {
    const char* text;
    int selStart, selLength;
    char c;
    bool thousands, editFormat;
    bool valid;
  } const cases[] = {
      // The text with the character in place must be an amount with the
      // decimal places.
      {"1,23", 4, 0, '4', false, false, false},  // a third decimal digit
      {"1,23", 0, 0, '4', false, false, true},   // a digit before the separator
      {"1,23", 3, 1, '9', false, false, true},   // replaces the selected digit
      {"1,2", 3, 0, 'e', false, false, false},   // "1,2e" is no amount yet
      {"", 0, 0, '-', false, false, true},       // a sign alone
      {"12", 2, 0, '-', false, false, false},
      {"", 0, 0, ',', false, false, false},
      {"1", 1, 0, ',', false, false, true},
      {"12", 2, 0, 'x', false, false, false},
      {"12", 2, 0, ' ', false, false, false},  // the thousand separator only with UseThousandSeparator
      {"12", 2, 0, ' ', true, false, true},
      {"12 €", 2, 0, '3', false, true, true},    // an edit format's text need not be an amount
      {"12 €", 2, 0, 'x', false, true, false},   // but letters stay out
      {"12,55", 5, 0, '1', false, true, false},  // an amount under an edit format keeps its decimals
      {"12", 9, 5, '3', false, false, true},    // a selection beyond the text is cut to it
  };
  for (const Case& c : cases) {
    TvxCurrencyTyping typing{c.text, c.selStart, c.selLength, 2, c.thousands, c.editFormat};
    EXPECT_EQ(vxCurrencyIsCharValidForValue(c.c, typing), c.valid) << c.text << " + " << c.c;
  }
}

// An amount is stored with the digits its text writes: more significant
// digits than a Double keeps would be stored as another number.
TEST_F(CurrencyEditRules, AnAmountADoubleWouldRoundIsTold) {
  const struct {
    const char* text;
    bool keeps;
  } cases[] = {
      {"1 234,56", true},
      {"123456789012345", true},         // fifteen digits always read back
      {"9007199254740993", false},       // 2^53 + 1: the Double holds 2^53
      {"9007199254740992", true},        // 2^53 itself
      {"12345678901234567890", false},
      {"100000000000000000000000", true},  // 1e23 reads back as written
      {"0,1000000000000000000001", false},
      {"0,10000000000000000000", true},  // trailing zeros write no digit
      {"-1,5e300", true},
      {"no amount", true},
      {"", true},
  };
  for (const auto& c : cases) EXPECT_EQ(vxCurrencyTextKeepsItsDigits(c.text), c.keeps) << c.text;
}

// A point or a comma types the decimal separator, unless it is the
// thousand separator with UseThousandSeparator, which passes as it is.
TEST_F(CurrencyEditRules, APointOrACommaTypesTheDecimalSeparator) {
  struct Case {
    char decimal, thousand;
    bool grouping;
    char typed, becomes;
  } const cases[] = {
      {',', ' ', false, '.', ','}, {',', ' ', false, ',', ','}, {',', ' ', true, ' ', ' '},
      {',', ' ', true, '.', ','},  {'.', ',', true, ',', ','},  {'.', ',', false, ',', '.'},
      {'.', ',', true, '.', '.'},  {'.', ',', false, '7', '7'},
  };
  for (const Case& c : cases) {
    FormatSettings().DecimalSeparator = c.decimal;
    FormatSettings().ThousandSeparator = c.thousand;
    EXPECT_EQ(vxCurrencyTypedChar(c.typed, c.grouping), c.becomes)
        << c.typed << " with decimal " << c.decimal << ", grouping " << c.grouping;
  }
  TvxCurrencyTyping typing{"1", 1, 0, 2, true, false};
  EXPECT_TRUE(vxCurrencyIsCharValidForValue(',', typing)) << "a group separator with UseThousandSeparator";
  typing.UseThousandSeparator = false;
  EXPECT_FALSE(vxCurrencyIsCharValidForValue(',', typing)) << "and never the decimal point";
  EXPECT_FALSE(vxCurrencyIsValidInputText("1.234,56", 3)) << "six characters after the decimal point";
  EXPECT_TRUE(vxCurrencyIsValidInputText("1,234.56", 2));
}

TEST_F(CurrencyEditRules, TextsBecomeEditValuesAndNullShowsNullString) {
  const Variant amount = vxCurrencyTextToEditValue("1 234,5", true, "none");
  EXPECT_EQ(VarType(amount), varDouble);
  EXPECT_EQ(amount.AsDouble(), 1234.5);
  EXPECT_TRUE(VarIsNull(vxCurrencyTextToEditValue("", true, "none")));
  EXPECT_TRUE(VarIsNull(vxCurrencyTextToEditValue("none", true, "none")));
  EXPECT_EQ(VarType(vxCurrencyTextToEditValue("NONE", true, "none")), varNull);  // not an amount either
  const Variant zero = vxCurrencyTextToEditValue("none", false, "none");
  EXPECT_EQ(VarType(zero), varCurrency);
  EXPECT_EQ(zero.AsDouble(), 0);
  EXPECT_TRUE(VarIsNull(vxCurrencyTextToEditValue("1e-400", true, "")));

  String text = " 12,5 ";
  EXPECT_TRUE(vxCurrencyPrepareTextValue(text, true, false));
  EXPECT_EQ(text, "12,5");
  text = "12 ab";
  EXPECT_FALSE(vxCurrencyPrepareTextValue(text, true, false));
  EXPECT_TRUE(vxCurrencyPrepareTextValue(text, false, false));
  EXPECT_TRUE(vxCurrencyPrepareTextValue(text, true, true));
  EXPECT_EQ(text, "12 ab");

  int calls = 0;
  auto display = [&](const Variant& v) {
    ++calls;
    if (VarIsStr(v)) throw EConvertError("'%s' is not a valid floating point value", {v.AsString()});
    return "<" + FloatToStr(v.AsDouble()) + ">";
  };
  EXPECT_EQ(vxCurrencyDisplayText(Null(), true, true, "none", display), "");
  EXPECT_EQ(vxCurrencyDisplayText(Null(), false, true, "none", display), "none");
  EXPECT_EQ(vxCurrencyDisplayText(Variant(""), false, true, "none", display), "none");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(vxCurrencyDisplayText(Null(), false, false, "none", display), "<0>");
  EXPECT_EQ(vxCurrencyDisplayText(Variant(2.5), false, true, "none", display), "<2,5>");
  EXPECT_EQ(vxCurrencyDisplayText(Variant("abc"), true, true, "none", display), "");
  EXPECT_EQ(vxCurrencyDisplayText(Variant("abc"), false, true, "none", display), "abc");
}

TEST_F(CurrencyEditRules, ValueOfAnEditValueAndItsBounds) {
  EXPECT_EQ(vxCurrencyEditValueToValue(Null()), 0);
  EXPECT_EQ(vxCurrencyEditValueToValue(Variant(12.5)), 12.5);
  EXPECT_EQ(vxCurrencyEditValueToValue(Variant(Currency::FromScaled(25000))), 2.5);
  EXPECT_EQ(vxCurrencyEditValueToValue(Variant(7)), 7);
  EXPECT_EQ(vxCurrencyEditValueToValue(Variant("12,5")), 12.5);
  EXPECT_EQ(vxCurrencyEditValueToValue(Variant("abc")), 0);
  // A text goes through the currency conversion first: an amount it
  // cannot hold (beyond its range) or holds as 0 (below its four
  // decimals) is 0; any other amount is its number, not its currency.
  EXPECT_EQ(vxCurrencyEditValueToValue(Variant("1e20")), 0);
  EXPECT_EQ(vxCurrencyEditValueToValue(Variant("0,00001")), 0);
  EXPECT_EQ(vxCurrencyEditValueToValue(Variant("0,00015")), 0.00015);

  EXPECT_EQ(vxCurrencyBoundedValue(150, true, 0, true, 100), 100);
  EXPECT_EQ(vxCurrencyBoundedValue(-5, true, 0, true, 100), 0);
  EXPECT_EQ(vxCurrencyBoundedValue(150, true, 0, false, 100), 150);
  EXPECT_EQ(vxCurrencyBoundedValue(-5, false, 0, true, 100), -5);

  EXPECT_EQ(vxCurrencyFilterOperators(false), 0x67Eu);
  EXPECT_EQ(vxCurrencyFilterOperators(true), 0x7E7Eu);
}

}  // namespace
