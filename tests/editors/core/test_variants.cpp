// The editors' Variant ordering and equality, and the typed stream records:
// the bytes written for each kind of value, the round trip, and a reader
// that refuses malformed records before it allocates anything.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editors/vxVariants.h"

namespace {

// Each int is stored as a char, so values up to 0xFF fit.
String Bytes(std::initializer_list<int> bytes) {
  String s;
  for (int b : bytes) s.push_back(char(b));
  return s;
}

// This returns the bytes that vxWriteVariant put into a fresh stream.
String Written(const Variant& v) {
  TStringStream s;
  vxWriteVariant(s, v);
  return s.DataString();
}

// This reads one Variant record from the start of the given bytes.
Variant ReadFrom(const String& bytes) {
  TStringStream s(bytes);
  return vxReadVariant(s);
}

// Empty sorts below Null, and Null sorts below any value. A shorter array that is a prefix of a
// longer one sorts first. An array sorts above a non-array value.
TEST(Variants, CompareOrdersEmptyNullThenValues) {
  const struct {
    Variant a, b;
    int expected;
  } cases[] = {
      {Variant(), Variant(), 0},
      {Variant(), Null(), -1},
      {Null(), Variant(), 1},
      {Null(), Variant(5), -1},
      {Variant(5), Null(), 1},
      {Null(), Null(), 0},
      {Variant(2), Variant(10), -1},
      {Variant(10), Variant(2.5), 1},
      {Variant(1), Variant(1.0), 0},
      {Variant("abc"), Variant("abd"), -1},
      // A pair the platform cannot compare is "less" both ways.
      {Variant("abc"), Variant(5), -1},
      {Variant(5), Variant("abc"), -1},
      {VarArrayOf({1, 2}), VarArrayOf({1, 2, 3}), -1},
      {VarArrayOf({1, 2}), VarArrayOf({1, 3}), -1},
      {VarArrayOf({1, 2}), VarArrayOf({1, 2}), 0},
      {Variant(7), VarArrayOf({1}), -1},
      {VarArrayOf({1}), Variant(7), 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vxCompareVariants(c.a, c.b), c.expected) << VarToStr(c.a) << " / " << VarToStr(c.b);
    // Equality must agree with compare returning 0. So a pair that compares as -1 both ways is
    // never equal.
    EXPECT_EQ(vxVariantsEqual(c.a, c.b), c.expected == 0);
  }
}

TEST(Variants, ArraysWithOtherLowBoundsCompareWithoutRaising) {
  Variant a = VarArrayCreate(1, 2, varVariant);
  VarArrayPut(a, 5, 1);
  VarArrayPut(a, 6, 2);
  // b has bounds 0 to 2 with every element Empty, while a has bounds 1 to 2.
  Variant b = VarArrayCreate(0, 2, varVariant);
  // Index 0 lies outside a and reads as Empty, as b's element there is;
  // index 1 decides.
  EXPECT_EQ(vxCompareVariants(a, b), 1);
  EXPECT_EQ(vxCompareVariants(b, a), -1);
}

// true equals the text "True", but not 1 or -1. Null does not equal false, and 3 equals 3.0.
TEST(Variants, BooleansCompareEqualAsText) {
  const struct {
    Variant a, b;
    bool equal;
  } cases[] = {
      {Variant(true), Variant("True"), true},
      {Variant(true), Variant(1), false},
      {Variant(true), Variant(-1), false},
      {Null(), Variant(false), false},
      {Variant(false), Variant(false), true},
      {Variant(3), Variant(3.0), true},
  };
  for (const auto& c : cases) EXPECT_EQ(vxCompareVariantsEqual(c.a, c.b), c.equal) << VarToStr(c.a);
}

TEST(Variants, TypeTests) {
  // An empty WideString and Null count as empty text, while Empty and 0 do not. A date variant is
  // date-like but a double is not. Currency counts as numeric but the text "1" does not.
  EXPECT_TRUE(vxVarIsNullOrEmptyText(Variant(WideString())));
  EXPECT_TRUE(vxVarIsNullOrEmptyText(Null()));
  EXPECT_FALSE(vxVarIsNullOrEmptyText(Variant(0)));
  EXPECT_FALSE(vxVarIsNullOrEmptyText(Variant()));
  EXPECT_TRUE(vxVarIsDateLike(VarFromDateTime(1.5)));
  EXPECT_FALSE(vxVarIsDateLike(Variant(1.5)));
  EXPECT_TRUE(vxVarIsNumericOrBcd(Variant(Currency::FromScaled(5))));
  EXPECT_FALSE(vxVarIsNumericOrBcd(Variant("1")));
}

// The records differ in length. 300 takes two payload bytes and -1 takes one. Booleans, Empty and
// Null take a single byte.
TEST(Variants, WritesTheNarrowestTaggedRecord) {
  const struct {
    Variant v;
    String bytes;
  } cases[] = {
      {Variant(300), Bytes({0x03, 0x2C, 0x01})},
      {Variant(-1), Bytes({0x02, 0xFF})},
      {Variant(static_cast<long long>(1) << 40), Bytes({0x13, 0, 0, 0, 0, 0, 1, 0, 0})},
      {Variant(70000u), Bytes({0x04, 0x70, 0x11, 0x01, 0x00})},
      {Variant(true), Bytes({0x09})},
      {Variant(false), Bytes({0x08})},
      {Variant(), Bytes({0x0D})},
      {Null(), Bytes({0x00})},
      {Variant("ab"), Bytes({0x06, 0x02, 'a', 'b'})},
      {Variant(u"é"), Bytes({0x12, 0x01, 0, 0, 0, 0xE9, 0x00})},
      {Variant(Currency::FromScaled(25000)), Bytes({0x10, 0xA8, 0x61, 0, 0, 0, 0, 0, 0})},
      {Variant(1.0f), Bytes({0x0F, 0x00, 0x00, 0x80, 0x3F})},
      {Variant(1.0), Bytes({0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
      {VarFromDateTime(2.0), Bytes({0x11, 0, 0, 0, 0, 0, 0, 0, 0x40})},
      {VarArrayOf({1, "x"}), Bytes({0x01, 0x02, 0x02, 0x02, 0x01, 0x06, 0x01, 'x'})},
  };
  // Each write is compared byte for byte with the whole expected record.
  for (const auto& c : cases) EXPECT_EQ(Written(c.v), c.bytes) << VarToStr(c.v);
}

TEST(Variants, LongTextsTakeAFourByteLength) {
  // Text of 255 bytes still fits the short record with a one-byte length.
  EXPECT_EQ(Written(Variant(String(255, 'a'))).substr(0, 2), Bytes({0x06, 0xFF}));
  const String long300 = Written(Variant(String(300, 'a')));
  // At 300 bytes the record takes a four-byte length, so the total is 1 + 4 + 300 = 305 bytes.
  EXPECT_EQ(long300.substr(0, 5), Bytes({0x0C, 0x2C, 0x01, 0x00, 0x00}));
  EXPECT_EQ(long300.size(), 305u);
}

// Reading back gives the narrowest integer type that holds the value. 5 returns as varShortInt and
// 100000 as varInteger. Each value still equals the original.
TEST(Variants, RoundTripNarrowsIntegers) {
  const struct {
    Variant v;
    TVarType back;
  } cases[] = {
      {Variant(5), varShortInt},
      {Variant(short(-300)), varSmallint},
      {Variant(100000), varInteger},
      {Variant(static_cast<long long>(1) << 40), varInt64},
      {Variant(0.1), varDouble},
      {Variant(2.5f), varSingle},
      {Variant(Currency::FromScaled(-12345)), varCurrency},
      {VarFromDateTime(44327.75), varDate},
      {Variant(String(300, 'q')), varString},
      {Variant(u"wide"), varOleStr},
      {Variant(true), varBoolean},
      {Null(), varNull},
      {Variant(), varEmpty},
  };
  for (const auto& c : cases) {
    const Variant back = ReadFrom(Written(c.v));
    EXPECT_EQ(VarType(back), c.back) << VarToStr(c.v);
    EXPECT_TRUE(vxVariantsEqual(back, c.v)) << VarToStr(c.v);
  }
  const Variant nested = ReadFrom(Written(VarArrayOf({1, VarArrayOf({"a", Null()}), 2.5})));
  // The nested array keeps its three elements, so the high bound is 2 with low bound 0. The inner
  // array stays an array.
  ASSERT_EQ(VarArrayHighBound(nested, 1), 2);
  EXPECT_EQ(VarToStr(VarArrayGet(VarArrayGet(nested, 1), 0)), "a");
  EXPECT_EQ(vxCompareVariants(nested, VarArrayOf({1, VarArrayOf({"a", Null()}), 2.5})), 0);
}

// Each input either ends before its record is complete or holds a tag or count the reader refuses.
// Every one must raise EReadError.
TEST(Variants, MalformedRecordsRaiseReadErrors) {
  const String cases[] = {
      Bytes({0x07, 0x01, 'a'}),           // an identifier is no value
      Bytes({0x0A}),                      // nor are binary data
      Bytes({0xFF}),                      // an unknown tag
      Bytes({}),                          // nothing at all
      Bytes({0x06, 0x05, 'a', 'b'}),      // a length beyond the stream
      Bytes({0x0C, 0xFF, 0xFF, 0xFF, 0x7F}),
      Bytes({0x0C, 0xFF, 0xFF, 0xFF, 0xFF}),  // a negative length
      Bytes({0x12, 0x00, 0x00, 0x00, 0x40}),  // a character count of 2^30
      Bytes({0x01, 0x04, 0xFF, 0xFF, 0xFF, 0x7F, 0x02}),  // an array count beyond the stream
      Bytes({0x01, 0x02, 0xFE}),          // a negative array count
      Bytes({0x01, 0x02, 0x02, 0x02}),    // an array cut short
      Bytes({0x04, 0x01}),                // an integer cut short
  };
  for (const String& bytes : cases) EXPECT_THROW(ReadFrom(bytes), EReadError) << bytes.size();
  try {
    ReadFrom(Bytes({0x07}));
  } catch (const EReadError& e) {
    // The raised error carries the stream read message.
    EXPECT_EQ(e.Message(), "Stream read error");
  }
}

// deep nests one more single-element array than vxMaxVariantArrayNesting allows, so reading it
// fails.
TEST(Variants, ArrayNestingIsBounded) {
  String deep;
  for (int i = 0; i <= vxMaxVariantArrayNesting; ++i) deep += Bytes({0x01, 0x02, 0x01});
  EXPECT_THROW(ReadFrom(deep + Bytes({0x0D})), EReadError);
  // Dropping the outer 3-byte header leaves exactly the allowed depth, which reads as an array.
  const String allowed = deep.substr(3) + Bytes({0x0D});
  EXPECT_TRUE(VarIsArray(ReadFrom(allowed)));
}

// These records carry no tag. The string lengths are 4 bytes, so "abc" takes 7 and "xy" takes 8.
// The extended value takes 10 bytes, and the sizes add up to the total checked below.
TEST(Variants, FixedWidthRecords) {
  TStringStream s;
  vxWriteAnsiString(s, "abc");
  vxWriteWideString(s, u"xy");
  vxWriteByte(s, true);
  vxWriteExtended(s, 0.1);
  vxWriteCurrency(s, Currency::FromScaled(-7));
  vxWriteDateTime(s, 44327.5);
  vxWriteInteger(s, -2);
  vxWriteLargeInt(s, int64_t(1) << 50);
  vxWriteSmallInt(s, -3);
  vxWriteWord(s, 65535);
  EXPECT_EQ(s.DataString().substr(0, 7), Bytes({3, 0, 0, 0, 'a', 'b', 'c'}));
  EXPECT_EQ(s.Size(), 7 + 8 + 1 + 10 + 8 + 8 + 4 + 8 + 2 + 2);
  s.SetPosition(0);
  EXPECT_EQ(vxReadAnsiString(s), "abc");
  EXPECT_EQ(vxReadWideString(s), u"xy");
  EXPECT_TRUE(vxReadByte(s));
  EXPECT_EQ(vxReadExtended(s), 0.1);
  EXPECT_EQ(vxReadCurrency(s).Scaled, -7);
  EXPECT_EQ(vxReadDateTime(s), 44327.5);
  EXPECT_EQ(vxReadInteger(s), -2);
  EXPECT_EQ(vxReadLargeInt(s), int64_t(1) << 50);
  EXPECT_EQ(vxReadSmallInt(s), -3);
  EXPECT_EQ(vxReadWord(s), 65535);
  // Everything has been read, so one more integer runs past the end.
  EXPECT_THROW(vxReadInteger(s), EReadError);
  // The length here claims more bytes than the single one that follows, so the read fails.
  TStringStream bad(Bytes({0x10, 0, 0, 0, 'a'}));
  EXPECT_THROW(vxReadAnsiString(bad), EReadError);
}

}  // namespace
