// Float and currency formatting and parsing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Errors.h"
#include "platform/Numbers.h"

namespace {

// Day-first, comma-decimal conventions with the currency after the amount.
TFormatSettings FrenchSettings() {
  // Starts from a default-constructed TFormatSettings and changes only these five fields; most
  // tests pass the result explicitly, and the last test installs it for the whole process.
  TFormatSettings fs;
  fs.DecimalSeparator = ',';
  fs.ThousandSeparator = ' ';
  fs.CurrencyString = "\x80";
  fs.CurrencyFormat = 3;
  fs.NegCurrFormat = 8;
  return fs;
}

}  // namespace

// FloatToStr keeps 15 significant digits, so 0.1 + 0.2 prints as 0.3. It switches to exponent form
// once 15 integer digits would not hold the value or it falls below 0.0001: 1e14 prints in full,
// 1e15 becomes 1E15, 0.0001 stays fixed and 0.00001 becomes 1E-5.
TEST(Numbers, FloatToStrPicksFixedOrScientific) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case { double value; const char* text; };
  const Case cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {1.5, "1.5"},
      {-2.25, "-2.25"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {1e14, "100000000000000"},
      {1e15, "1E15"},
      {123456789012345678.0, "1.23456789012346E17"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {-1.5e-300, "-1.5E-300"},
      {999999999999999.9, "1E15"},  // rounding carries into a new digit
      {nan, "NAN"},
      {inf, "INF"},
      {-inf, "-INF"},
  };
  // The streamed value names the failing row, because the table rows carry no label of their own.
  for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << c.value;
  // Only the decimal separator shows here; FloatToStr groups no digits, so the space thousand
  // separator never appears.
  EXPECT_EQ(FloatToStr(1234.5, FrenchSettings()), "1234,5");
}

// Precision counts significant digits. Digits is the number of places after the point, except in
// ffExponent and in the exponent form of ffGeneral, where it is the minimum exponent width. For
// example, 1234.5 at precision 5 with digits 2 gives 1.2345 and exponent 03, and 12345 under
// ffGeneral at precision 4 gives 1.235E04.
TEST(Numbers, FloatToStrFFormats) {
  struct Case { double value; TFloatFormat format; int precision, digits; const char* text; };
  const Case cases[] = {
      {1234.5, ffExponent, 5, 2, "1.2345E+03"},
      {-0.00012345, ffExponent, 3, 0, "-1.23E-4"},
      {0, ffExponent, 3, 1, "0.00E+0"},
      {1234.567, ffFixed, 15, 2, "1234.57"},
      {1.005, ffFixed, 15, 2, "1.01"},  // shown from its 15 significant digits
      {2.5, ffFixed, 15, 0, "3"},       // halves round away from zero
      {-0.001, ffFixed, 15, 2, "0.00"}, // no negative zero
      {1e20, ffFixed, 15, 2, "1E20"},   // too many integer digits
      {0.5, ffFixed, 15, 3, "0.500"},
      {1234567.891, ffNumber, 15, 2, "1,234,567.89"},
      {-999.5, ffNumber, 15, 0, "-1,000"},
      {1234.5, ffCurrency, 15, 2, "$1,234.50"},
      {-1234.5, ffCurrency, 15, 2, "($1,234.50)"},
      {12.3456, ffGeneral, 4, 0, "12.35"},
      {12345, ffGeneral, 4, 2, "1.235E04"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.text) << c.value << " " << c.format;

  TFormatSettings fr = FrenchSettings();
  EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 15, 2, fr), "1 234,50 \x80");
  EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2, fr), "-1 234,50 \x80");
  // Grouping in ffNumber takes the settings' space separator: 1234567.891 rounded to one place
  // gives 1 234 567,9.
  EXPECT_EQ(FloatToStrF(1234567.891, ffNumber, 15, 1, fr), "1 234 567,9");
}

// In a pattern, 0 forces a digit and # shows one only when it is significant, so 0 under "#"
// prints nothing. A comma in the integer part turns on grouping by three, and quoted text is
// copied as it stands. Up to three sections split by semicolons give the formats for positive,
// negative and zero values.
TEST(Numbers, FormatFloatPatterns) {
  struct Case { const char* pattern; double value; const char* text; };
  const Case cases[] = {
      {"0.00", 1.005, "1.01"},
      {"0.00", 1e20, "1E20"},
      {"0", 1234.5, "1235"},
      {"0", 123456, "123456"},  // digits beyond the places still show
      {"000", 5, "005"},
      {"0", -0.4, "0"},
      {"#", 0, ""},
      {"#.##", 0.5, ".5"},
      {"0.##", 1, "1"},
      {"0.0#", 1.25, "1.25"},
      {"0.0#", 1.2, "1.2"},
      {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"#,##0.00", 0.5, "0.50"},
      {"#,##0", -1234567, "-1,234,567"},
      {"$#,##0.00", 1234.5, "$1,234.50"},
      {"00-00", 1234, "12-34"},
      {"'Total: '0.00", 5, "Total: 5.00"},
      {"0.00 \"kg\"", 2, "2.00 kg"},
      {"0.00E+00", 12345, "1.23E+04"},
      {"0.00E-00", 0.00012345, "1.23E-04"},
      {"0.00E-00", 12345, "1.23E04"},
      {"0.###E+0", 0, "0E+0"},
      {"#,##0;(#,##0);'zero'", 1234, "1,234"},
      {"#,##0;(#,##0);'zero'", -1234, "(1,234)"},
      {"#,##0;(#,##0);'zero'", 0, "zero"},
      {"0.0;;'none'", -2.5, "-2.5"},  // empty negative section: positive with a sign
      {"0.0;'neg'", 0, "0.0"},        // no zero section: the positive one
      {"", 1.5, "1.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.pattern, c.value), c.text) << c.pattern << " " << c.value;

  TFormatSettings fr = FrenchSettings();
  // A dot as the thousand separator shows that the pattern's comma and point stand for the
  // settings' separators, not for literal characters: #,##0.00 turns 1234567.891 into
  // 1.234.567,89.
  fr.ThousandSeparator = '.';
  EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891, fr), "1.234.567,89");
  EXPECT_EQ(FormatFloat("0.00E+00", 12345, fr), "1,23E+04");
}

// Surrounding blanks, one sign, digits on either side of the point and an exponent are all
// accepted. Underflow reads as 0, but overflow such as 1e400 fails, and grouping, hex, inf and nan
// are rejected.
TEST(Numbers, StrToFloatAcceptsOnlyPlainNumbers) {
  struct Good { const char* text; double value; };
  const Good good[] = {
      {" 1.5 ", 1.5}, {"-2", -2},        {"+3.25", 3.25}, {"1e3", 1000},
      {"1.5E-3", 0.0015}, {".5", 0.5},   {"5.", 5},       {"1e-400", 0},
      {"007", 7},     {"1.7976931348623157e308", 1.7976931348623157e308},
  };
  for (const Good& g : good) {
    // Preset to a value the parse must overwrite, so a success that left v alone would be caught.
    double v = -1;
    EXPECT_TRUE(TryStrToFloat(g.text, v)) << g.text;
    EXPECT_DOUBLE_EQ(v, g.value) << g.text;
  }
  const char* bad[] = {"", " ", "abc", "1,5", "1.2.3", "1e", "--1", "1e400", "0x10", "inf", "nan", ".", "1 2", "$1"};
  for (const char* b : bad) {
    // A failed parse must leave the output as it was, which is why 42 is checked afterwards.
    double v = 42;
    EXPECT_FALSE(TryStrToFloat(b, v)) << b;
    EXPECT_EQ(v, 42) << b;
    EXPECT_EQ(StrToFloatDef(b, -7), -7) << b;
  }
  // StrToFloat reports failure by throwing EConvertError with the input quoted; FAIL catches the
  // case where no exception came.
  try {
    StrToFloat("12abc");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'12abc' is not a valid floating point value");
  }

  TFormatSettings fr = FrenchSettings();
  // With a comma as the decimal separator, the point is no longer accepted.
  EXPECT_EQ(StrToFloat("1,5", fr), 1.5);
  EXPECT_THROW(StrToFloat("1.5", fr), EConvertError);
}

// The tolerance scales with each value because FloatToStr keeps only 15 digits, so the text read
// back need not be bit-identical.
TEST(Numbers, FormattedFloatsParseBack) {
  const double values[] = {0.1, -123.456, 1e-7, 6.02214076e23, 1.0 / 7};
  for (double v : values) EXPECT_NEAR(StrToFloat(FloatToStr(v)), v, std::fabs(v) * 1e-14) << v;
}

// Extended values (long double, 80 bits here) show up to 18 significant
// digits and read back to the same value, beyond the double range too.
TEST(Numbers, ExtendedValuesShowTheirOwnDigits) {
  // A precision above 18 is capped at the digits an 80-bit value holds. Exponents beyond the
  // double range, such as 1E600, are kept. Under ffExponent, digits 4 pads the exponent to 0001.
  struct Case { long double value; TFloatFormat format; int precision, digits; const char* text; };
  const Case cases[] = {
      {1.0L / 3, ffGeneral, 18, 0, "0.333333333333333333"},
      {2.0L / 3, ffGeneral, 18, 0, "0.666666666666666667"},
      {2.0L / 3, ffGeneral, 30, 0, "0.666666666666666667"},  // no more digits than it holds
      {2.0L / 3, ffGeneral, 15, 0, "0.666666666666667"},
      {1e300L * 1e300L, ffGeneral, 15, 0, "1E600"},
      {-1e-4000L, ffGeneral, 18, 0, "-1E-4000"},
      {123456789012345678.0L, ffGeneral, 18, 0, "123456789012345678"},
      {1234567890123456789.0L, ffGeneral, 18, 0, "1.23456789012345679E18"},
      {1.0L / 3, ffExponent, 18, 4, "3.33333333333333333E-0001"},
      {1.0L / 3, ffFixed, 18, 18, "0.333333333333333333"},
      {2.5L, ffFixed, 18, 0, "3"},
      {-0.0L, ffGeneral, 18, 0, "0"},
      {std::numeric_limits<long double>::infinity(), ffGeneral, 18, 0, "INF"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.text) << c.text;
  EXPECT_EQ(FloatToStrF(1.0L / 3, ffGeneral, 18, 0, FrenchSettings()), "0,333333333333333333");
  // A double keeps its 15 digits.
  EXPECT_EQ(FloatToStrF(1.0 / 3, ffGeneral, 18, 0), "0.333333333333333");
}

TEST(Numbers, ExtendedValuesRoundTripThroughText) {
  // The text, the value it reads as, and the value shown again with 18
  // digits (the same text when null).
  struct Case { const char* text; long double value; const char* shown; };
  // Each text must read back exactly, print again identically at 18 digits and match
  // StrToExtended. A row has its own shown text only when its input carries extra blanks, a sign,
  // leading zeros or underflows to zero.
  const Case cases[] = {
      {"0.333333333333333333", 0.333333333333333333L, nullptr},
      {"0.666666666666666667", 0.666666666666666667L, nullptr},
      {"123456789012345679", 123456789012345679.0L, nullptr},  // a double has ...680
      {" -123456789012345678 ", -123456789012345678.0L, "-123456789012345678"},
      {"9.87654321098765432E-100", 9.87654321098765432E-100L, nullptr},
      {"1E600", 1E600L, nullptr},
      {"-2.5E-4000", -2.5E-4000L, nullptr},
      {"1.18973149535723176E4932", 1.18973149535723176E4932L, nullptr},  // near the largest
      {"+.5", 0.5L, "0.5"},
      {"007", 7.0L, "7"},
      {"1e-5000", 0.0L, "0"},  // too small to tell from zero
  };
  for (const Case& c : cases) {
    long double v = -1;
    ASSERT_TRUE(TryStrToFloat(c.text, v)) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(FloatToStrF(v, ffGeneral, 18, 0), c.shown ? c.shown : c.text) << c.text;
    EXPECT_EQ(StrToExtended(c.text), c.value) << c.text;
  }
  // Unlike 1e-5000 above, this input still yields a value greater than zero.
  long double tiny = 0;
  EXPECT_TRUE(TryStrToFloat("1E-4940", tiny));
  EXPECT_GT(tiny, 0);  // below the normal range but not zero

  // As with doubles, overflow fails while underflow does not, so 1E5000 is rejected with either
  // sign.
  const char* bad[] = {"", " ", "abc", "1,5", "1.2.3", "1e", "--1", "1E5000", "-1E5000", "0x10", "inf", "nan", "$1"};
  for (const char* b : bad) {
    long double v = 42;
    EXPECT_FALSE(TryStrToFloat(b, v)) << b;
    EXPECT_EQ(v, 42) << b;
  }
  try {
    StrToExtended("12abc");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'12abc' is not a valid floating point value");
  }

  TFormatSettings fr = FrenchSettings();
  long double v = 0;
  EXPECT_TRUE(TryStrToFloat("0,333333333333333333", v, fr));
  EXPECT_EQ(v, 0.333333333333333333L);
  EXPECT_EQ(StrToExtended("-1,5E600", fr), -1.5E600L);
  EXPECT_THROW(StrToExtended("1.5", fr), EConvertError);
}

// Currency holds an int64 in Scaled, counting ten-thousandths, so 12.5 becomes 125000. Parsing
// rounds an exact half of the last unit to even: 12.34565 gives 123456 and 12.34575 gives 123458.
// Any later nonzero digit rounds up, as 12.345651 gives 123457.
TEST(Numbers, CurrencyIsExactToTheTenThousandth) {
  const int64_t max = std::numeric_limits<int64_t>::max(), min = std::numeric_limits<int64_t>::min();
  struct Good { const char* text; int64_t scaled; };
  const Good good[] = {
      {"12.5", 125000},
      {"-0.0001", -1},
      {"12.34565", 123456},  // halves go to even
      {"12.34575", 123458},
      {"12.345651", 123457},
      {"0.00004", 0},
      {"1e2", 1000000},
      {"922337203685477.5807", max},
      {"-922337203685477.5808", min},
  };
  for (const Good& g : good) EXPECT_EQ(StrToCurr(g.text).Scaled, g.scaled) << g.text;
  Currency c;
  // One unit past the largest value is refused rather than wrapped.
  EXPECT_FALSE(TryStrToCurr("922337203685477.5808", c));
  EXPECT_FALSE(TryStrToCurr("1e20", c));
  EXPECT_FALSE(TryStrToCurr("12,5", c));
  try {
    // Currency overflow is reported with the floating-point message, not a currency one.
    StrToCurr("1e20");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'1e20' is not a valid floating point value");
  }

  // CurrToStr drops trailing zeros among the four places, and the point too when none remain:
  // 125000 prints as 12.5 and zero as 0.
  EXPECT_EQ(CurrToStr(Currency::FromScaled(125000)), "12.5");
  EXPECT_EQ(CurrToStr(Currency::FromScaled(min)), "-922337203685477.5808");
  EXPECT_EQ(CurrToStr(Currency::FromScaled(max)), "922337203685477.5807");
  EXPECT_EQ(CurrToStr(Currency{}), "0");
  // The round trip must be exact even at both int64 extremes.
  for (int64_t scaled : {int64_t(1), int64_t(-98765432101234), max, min})
    EXPECT_EQ(StrToCurr(CurrToStr(Currency::FromScaled(scaled))).Scaled, scaled);
  // CurrToStrF applies the float formats to the scaled value: 12345678 is 1234.5678, which rounds
  // to 1,234.57 at two places.
  EXPECT_EQ(CurrToStrF(Currency::FromScaled(12345678), ffCurrency, 2), "$1,234.57");
  EXPECT_EQ(CurrToStrF(Currency::FromScaled(-5000), ffFixed, 4), "-0.5000");
  EXPECT_EQ(CurrToStr(Currency::FromScaled(125000), FrenchSettings()), "12,5");

  // FloatToCurr rounds to four places, so 1.23456 gives 12346. Out-of-range values and NaN fail,
  // and the thrown message quotes the value as FloatToStr prints it.
  EXPECT_EQ(FloatToCurr(1.23456).Scaled, 12346);
  EXPECT_EQ(FloatToCurr(-2.5).Scaled, -25000);
  EXPECT_FALSE(TryFloatToCurr(1e300, c));
  EXPECT_FALSE(TryFloatToCurr(std::numeric_limits<double>::quiet_NaN(), c));
  try {
    FloatToCurr(1e300);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'1E300' is not a valid currency value");
  }
}

// FormatSettings() is the shared setting used by every overload called without a TFormatSettings.
// The test saves it and puts it back so later tests see the defaults; only EXPECT checks come
// before the restore, so the restore runs even when one of them fails.
TEST(Numbers, ProcessSettingsApplyWhenNoneAreGiven) {
  TFormatSettings saved = FormatSettings();
  FormatSettings() = FrenchSettings();
  EXPECT_EQ(FloatToStr(2.5), "2,5");
  EXPECT_EQ(FormatFloat("#,##0.0", 12345.67), "12 345,7");
  EXPECT_EQ(StrToFloat("2,5"), 2.5);
  EXPECT_EQ(FloatToStrF(2.5L, ffGeneral, 18, 0), "2,5");
  EXPECT_EQ(StrToExtended("2,5"), 2.5L);
  long double v = 0;
  EXPECT_TRUE(TryStrToFloat("2,5", v));
  EXPECT_EQ(v, 2.5L);
  FormatSettings() = saved;
}
