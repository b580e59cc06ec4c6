// BCD numbers: the record's bytes, text both ways, doubles, comparison,
// malformed records, and BCD numbers inside Variants.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/Bcd.h"
#include "platform/Errors.h"
#include "platform/Variant.h"

namespace {

// Parses with StrToBcd, which raises EConvertError on text that is no number, so it suits only the
// literals these tests know to be valid.
TBcd Bcd(const char* text) { return StrToBcd(text); }

// Dumps the record's bytes as two hex digits each, then drops trailing "00" pairs down to a
// minimum of four digits, so the record of zero still shows its first two bytes.
String Hex(const TBcd& bcd) {
  String hex;
  // Reads the record as raw bytes, so the expected strings depend on its in-memory layout.
  const auto* p = reinterpret_cast<const uint8_t*>(&bcd);
  for (size_t i = 0; i < sizeof bcd; ++i) hex += IntToHex(p[i], 2);
  while (hex.size() > 4 && hex.compare(hex.size() - 2, 2, "00") == 0) hex.resize(hex.size() - 2);
  return hex;
}

TEST(Bcd, TextToRecordAndBack) {
  const struct {
    const char* text;
    const char* bytes;  // the record, trailing zero bytes left out
    const char* back;
  } cases[] = {
      {"0", "0100", "0"},
      {"-0.000", "0303", "0"},  // no negative zero
      {"12.50", "04021250", "12.5"},
      {"-12.50", "04821250", "-12.5"},
      {"007", "010070", "7"},  // leading zeros dropped
      {".5", "010150", "0.5"},
      {"+3.", "010030", "3"},
      {"  42  ", "020042", "42"},
      {"0.05", "020205", "0.05"},
      {"1.5E3", "040015", "1500"},
      {"25e-4", "04040025", "0.0025"},
      {"-123456789012345678901234567890.123456789",
       "27891234567890123456789012345678901234567890", "-123456789012345678901234567890.123456789"},
  };
  // Each case checks three things: the text parses, BcdToStr gives its normal form, and that
  // normal form parses back to an equal value.
  for (const auto& c : cases) {
    TBcd bcd;
    ASSERT_TRUE(TryStrToBcd(c.text, bcd)) << c.text;
    EXPECT_EQ(BcdToStr(bcd), c.back) << c.text;
    // The round trip compares values, not bytes, so it still holds where the normal form drops
    // zeros or a sign.
    EXPECT_EQ(BcdCompare(StrToBcd(BcdToStr(bcd)), bcd), 0) << c.text;
    EXPECT_EQ(Hex(bcd), c.bytes) << c.text;
  }
  // Thirty digits before the point and nine after give a precision of 30 + 9 = 39 and a scale of
  // 9.
  const TBcd big = Bcd("-123456789012345678901234567890.123456789");
  EXPECT_EQ(BcdPrecision(big), 39);
  EXPECT_EQ(BcdScale(big), 9);
  EXPECT_TRUE(BcdIsNegative(big));
}

TEST(Bcd, TextThatIsNoNumber) {
  // Sixty-five nines is one digit beyond the sixty-four that fit, and manyPlaces has 64 places,
  // one more than the 63 reached below.
  const std::string sixtyFive(65, '9');
  const std::string manyPlaces = "0." + std::string(63, '0') + "1";
  for (const std::string& text : {std::string(""), std::string("-"), std::string("."), std::string("1.2.3"),
                                  std::string("12a"), std::string("1e"), std::string("e5"), std::string("1,5"),
                                  std::string("1e999"), sixtyFive, manyPlaces}) {
    TBcd bcd;
    EXPECT_FALSE(TryStrToBcd(text, bcd)) << text;
  }
  EXPECT_THROW(StrToBcd("abc"), EConvertError);
  // Sixty-four digits fit, and trailing zeros give way to fit.
  TBcd bcd;
  // "1." with 62 zeros and "1000" has 66 places; its three trailing zeros drop, leaving 63 places
  // and 64 digits.
  EXPECT_TRUE(TryStrToBcd(std::string(64, '9'), bcd));
  EXPECT_TRUE(TryStrToBcd("1." + std::string(62, '0') + "1000", bcd));
  EXPECT_EQ(BcdScale(bcd), 63);
  // The decimal separator is the format settings'.
  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  // Parsing and printing both follow the settings passed in, while the overloads without settings
  // use '.'.
  ASSERT_TRUE(TryStrToBcd("-1,25", bcd, comma));
  EXPECT_EQ(BcdToStr(bcd, comma), "-1,25");
  EXPECT_EQ(BcdToStr(bcd), "-1.25");
}

TEST(Bcd, DoublesAndIntegers) {
  // EXPECT_DOUBLE_EQ allows a few units in the last place, so this checks a close round trip, not
  // an exact one.
  for (double d : {0.0, -0.5, 0.1, 123456.789, 1e20, -1e-5, 2.5e-40}) {
    TBcd bcd;
    ASSERT_TRUE(TryDoubleToBcd(d, bcd)) << d;
    EXPECT_DOUBLE_EQ(BcdToDouble(bcd), d);
  }
  TBcd bcd;
  EXPECT_TRUE(TryDoubleToBcd(0.1, bcd));
  // 0.1 comes out as "0.1", not as the long decimal expansion of the nearest double.
  EXPECT_EQ(BcdToStr(bcd), "0.1");
  EXPECT_FALSE(TryDoubleToBcd(1.0 / 0.0, bcd));
  EXPECT_FALSE(TryDoubleToBcd(1e-70, bcd));  // more places than a record holds
  // INT64_MIN has no positive counterpart in int64_t, so its full magnitude is the edge case here.
  EXPECT_EQ(BcdToStr(IntegerToBcd(INT64_MIN)), "-9223372036854775808");
}

TEST(Bcd, Compare) {
  const struct {
    const char* a;
    const char* b;
    int result;
  } cases[] = {
      {"1.5", "1.50", 0},   {"0", "-0", 0},      {"2", "10", -1},      {"-2", "-10", 1},
      {"0.1", "0.09", 1},   {"-0.1", "0", -1},   {"100", "99.999", 1}, {"1", "-1", 1},
      {"12345678901234567890123456789", "12345678901234567890123456788.9", 1},
  };
  for (const auto& c : cases) {
    // Each pair is also checked in reverse with the sign flipped, so the comparison must be
    // antisymmetric.
    EXPECT_EQ(BcdCompare(Bcd(c.a), Bcd(c.b)), c.result) << c.a << " " << c.b;
    EXPECT_EQ(BcdCompare(Bcd(c.b), Bcd(c.a)), -c.result) << c.a << " " << c.b;
  }
}

TEST(Bcd, MalformedRecords) {
  uint8_t bytes[35] = {};  // one byte more, which must not be read
  std::memset(bytes, 0x99, sizeof bytes);
  // Sixty-four digits, 63 of them places, the sign bit set and every digit 9 read as -9 followed
  // by 63 nines.
  bytes[0] = 64;
  bytes[1] = 0x80 | 63;
  EXPECT_EQ(BcdToStr(BcdRead(bytes)), "-9." + std::string(63, '9'));
  const struct {
    int offset;
    uint8_t byte;
  } faults[] = {{0, 65}, {0, 255}, {1, 0x3F}, {2, 0xA9}, {33, 0x9A}};
  for (const auto& f : faults) {
    uint8_t bad[34];
    std::memset(bad, 0x99, sizeof bad);
    bad[0] = 64;
    bad[1] = 2;
    // Only for the scale fault: a scale of 63 is made to exceed a precision of 62.
    if (f.offset == 1) bad[0] = 62;
    bad[f.offset] = f.byte;
    // Every fault is rejected four ways: by BcdRead, BcdIsValid, BcdToStr, BcdCompare, and by
    // building a Variant.
    EXPECT_THROW(BcdRead(bad), EReadError) << f.offset;
    TBcd bcd;
    std::memcpy(&bcd, bad, sizeof bcd);
    EXPECT_FALSE(BcdIsValid(bcd));
    EXPECT_THROW(BcdToStr(bcd), EReadError);
    EXPECT_THROW(BcdCompare(bcd, TBcd{}), EReadError);
    EXPECT_THROW(Variant{bcd}, EReadError);
  }
}

TEST(Bcd, InVariants) {
  const Variant v(Bcd("-12.75"));
  EXPECT_EQ(VarType(v), varFMTBcd);
  EXPECT_EQ(VarTypeAsText(varFMTBcd), "FMTBcd");
  EXPECT_TRUE(VarIsFMTBcd(v));
  // An FMTBcd variant is not counted as numeric, though it still converts to every number type
  // below.
  EXPECT_FALSE(VarIsNumeric(v));
  EXPECT_EQ(VarToStr(v), "-12.75");
  EXPECT_DOUBLE_EQ(v.AsDouble(), -12.75);
  // Currency holds four places, so -12.75 is stored as -127500, as the -12345 to "-1.2345" case
  // below also shows.
  EXPECT_EQ(v.AsCurrency().Scaled, -127500);
  // -12.75 rounds to the nearest integer, -13, rather than truncating toward zero.
  EXPECT_EQ(v.AsInteger(), -13);
  EXPECT_TRUE(v.AsBoolean());
  EXPECT_FALSE(Variant(Bcd("0.00")).AsBoolean());
  // INT64_MAX has 19 digits, more than a double holds exactly, so passing through a double would
  // change it.
  EXPECT_EQ(Variant(Bcd("9223372036854775807")).AsInt64(), INT64_MAX);  // exact, not through a Double
  EXPECT_THROW(Variant(Bcd("1e30")).AsInt64(), EVariantError);
  Variant copy = v;
  EXPECT_EQ(BcdCompare(copy.AsBcd(), v.AsBcd()), 0);

  // Conversions to BCD.
  const struct {
    Variant from;
    const char* text;
  } to[] = {
      {Variant(), "0"},
      {true, "-1"},
      {int64_t(-5), "-5"},
      {Currency::FromScaled(-12345), "-1.2345"},
      {0.25, "0.25"},
      {"  3.5", "3.5"},
      {u"-7", "-7"},
  };
  for (const auto& c : to) EXPECT_EQ(VarToStr(VarAsType(c.from, varFMTBcd)), c.text) << c.text;
  for (const Variant& bad : {Null(), Variant("x"), VarArrayOf({1})})
    EXPECT_THROW(VarAsType(bad, varFMTBcd), EVariantError);

  // Comparison: exact against integers, Currency, strings and BCD;
  // through a Double against floats.
  const Variant big(Bcd("9007199254740993"));  // 2^53 + 1: no Double holds it
  const struct {
    Variant a, b;
    TVariantRelationship r;
  } compare[] = {
      {big, int64_t(9007199254740992), vrGreaterThan},
      {big, "9007199254740993", vrEqual},
      {Variant(Bcd("1.5")), Currency::FromScaled(15000), vrEqual},
      {Variant(Bcd("1.5")), 1.25, vrGreaterThan},
      {Variant(Bcd("-1")), true, vrEqual},
      {Variant(Bcd("0")), Null(), vrGreaterThan},
      {Variant(), Variant(Bcd("0")), vrLessThan},
      {Variant(Bcd("2.50")), Variant(Bcd("2.5")), vrEqual},
  };
  for (const auto& c : compare) {
    EXPECT_EQ(VarCompareValue(c.a, c.b), c.r) << VarToStr(c.a) << " " << VarToStr(c.b);
    // The reversed comparison must give the mirrored relationship.
    EXPECT_EQ(VarCompareValue(c.b, c.a), c.r == vrEqual ? vrEqual : c.r == vrLessThan ? vrGreaterThan : vrLessThan);
  }
  EXPECT_THROW(VarCompareValue(v, "abc"), EVariantError);
  // -12.75 + 1 = -11.75.
  EXPECT_DOUBLE_EQ((v + 1).AsDouble(), -11.75);
}

}  // namespace
