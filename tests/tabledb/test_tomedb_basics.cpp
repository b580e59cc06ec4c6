// Field widths, memory-medium names, LIKE, locale comparison, date and time
// literals, definition collections and the hash shortcuts.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>

#include "platform/FormStreams.h"
#include "platform/Streams.h"
#include "tabledb/TomeDB.h"
#include "tabledb/TomeDBClasses.h"
#include "tools/fixtures/FilterRecord.h"

#include "test_tomedb_file_util.h"

namespace {

using tomedb_test::DatabaseErrorOf;

// Each case gives a type code, the declared size and the byte width GetFieldDataSize must return.
// For example, ftString declared 20 gives 21 and ftFixedChar declared 3 gives 4, one byte more
// than declared. Numeric and date types ignore the declared size. The blob family gives 0 even
// when a size is declared, as ftMemo 10 shows.
TEST(TomeDBBasics, FieldDataSizeByType) {
  const struct {
    uint8_t type;
    int32_t declared;
    int32_t width;
  } cases[] = {
      {ftString, 20, 21}, {ftFixedChar, 3, 4}, {ftSmallint, 0, 2}, {ftWord, 0, 2},    {ftBoolean, 0, 2},
      {ftInteger, 0, 4},  {ftDate, 0, 4},      {ftTime, 0, 4},     {ftAutoInc, 0, 4}, {ftFloat, 0, 8},
      {ftCurrency, 0, 8}, {ftDateTime, 0, 8},  {ftLargeint, 0, 8}, {ftBlob, 0, 0},    {ftMemo, 10, 0},
      {ftGraphic, 0, 0},  {ftFmtMemo, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GetFieldDataSize(c.type, c.declared), c.width) << int(c.type);
  // Each of these codes must be refused with the database error "General error". The declared size
  // 8 plays no part in the refusal.
  for (uint8_t unsupported : {uint8_t(0), uint8_t(8), uint8_t(12), uint8_t(24), uint8_t(35)})
    EXPECT_EQ(DatabaseErrorOf([&] { GetFieldDataSize(unsupported, 8); }), "General error") << int(unsupported);
}

TEST(TomeDBBasics, MemoryMediumNames) {
  // A valid name is a colon followed by any number of hex digits, in either case. An empty name, a
  // missing colon, a non-hex digit or an embedded space makes the name invalid.
  for (const char* valid : {":", ":00A0ff", ":ff"}) EXPECT_TRUE(IsMemoryMediumName(valid)) << valid;
  for (const char* invalid : {"00A0", ":00G0", "", "x:ff", ": ff"})
    EXPECT_FALSE(IsMemoryMediumName(invalid)) << invalid;

  TMemoryStream stream;
  // RegisterMemoryMedium returns an id. MemoryMediumName turns that id into a name that both
  // passes IsMemoryMediumName and maps back to the same stream.
  const uint32_t id = RegisterMemoryMedium(&stream);
  const String name = MemoryMediumName(id);
  EXPECT_TRUE(IsMemoryMediumName(name));
  EXPECT_EQ(MemoryMediumNameToStream(name), &stream);
  // Extra leading zeros and lower-case hex still reach the same stream, so lookup goes by the
  // number the digits spell, not by the exact text.
  EXPECT_EQ(MemoryMediumNameToStream(":000" + LowerCase(name.substr(1))), &stream);

  // Once the id is unregistered, the very name that resolved before raises "Invalid database name"
  // with the name quoted.
  UnregisterMemoryMedium(id);
  EXPECT_EQ(DatabaseErrorOf([&] { MemoryMediumNameToStream(name); }), "Invalid database name '" + name + "'");
  // Never a raw address, however the name looks.
  for (const char* unknown : {":", ":ffffffffffffffff", "scg.qec", ":12G"})
    EXPECT_EQ(DatabaseErrorOf([&] { MemoryMediumNameToStream(unknown); }),
              String("Invalid database name '") + unknown + "'");
}

// The sensitive column is MatchLikePattern with its third argument true; the insensitive column
// passes false. In these cases "%" matches any run, including an empty one, and "_" matches
// exactly one character.
TEST(TomeDBBasics, LikePatterns) {
  const struct {
    const char* value;
    const char* pattern;
    bool sensitive;
    bool insensitive;
  } cases[] = {
      {"abc", "a%", true, true},
      {"abc", "_b_", true, true},
      {"abc", "%c", true, true},
      {"abc", "ab", false, false},
      {"abc", "abcd", false, false},
      {"", "%", true, true},
      {"", "", true, true},
      {"", "_", false, false},
      {"abc", "abc%%", false, false},  // the first "%" is not the last character
      {"abcd", "abc%%", true, true},
      {"abc", "%%", true, true},
      {"ABC", "abc", false, true},
      {"\xC9", "\xE9", false, false},  // only a to z fold: accented letters never
      {"\xE9", "\xC9", false, false},
      {"\xC9" "COLE", "\xE9%", false, false},
      {"\xC9" "cole", "\xC9" "COLE", false, true},
      {"\xD6lfass", "\xF6%", false, false},
      {"\x9C" "uf", "\x8C%", false, false},
      {"\x9F", "_", true, true},
      {"\xDF", "SS", false, false},     // one character never folds to two
      {"a%b", "a%b", true, true},      // no escape: "%" always matches a run
      {"Smith", "Sm%", true, true},
      {"Smith", "sm%", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchLikePattern(c.value, c.pattern, true), c.sensitive) << c.value << " LIKE " << c.pattern;
    EXPECT_EQ(MatchLikePattern(c.value, c.pattern, false), c.insensitive) << c.value << " LIKE " << c.pattern;
  }
}

// A fixed seed of 1234 makes the same 40000 random pairs run every time. Each pair is checked
// against ReferenceLike from the fixture. MatchLikePattern takes "case sensitive" while
// ReferenceLike takes "fold", hence the negation.
TEST(TomeDBBasics, LikeAgreesWithStepByStepMatching) {
  std::mt19937 random(1234);
  auto randomText = [&](size_t maxLength, std::string_view alphabet) {
    // The length is drawn from 0 to maxLength inclusive, so maxLength 8 gives strings of 0 to 8
    // characters.
    String s(random() % (maxLength + 1), ' ');
    for (char& c : s) c = alphabet[random() % alphabet.size()];
    return s;
  };
  for (int n = 0; n < 40000; ++n) {
    const String value = randomText(8, "abAB");
    // "%" appears twice in the alphabet, so it is drawn 2 times in 6, twice as often as each other
    // character.
    const String pattern = randomText(7, "aAb%%_");
    for (bool fold : {false, true})
      ASSERT_EQ(MatchLikePattern(value, pattern, !fold), ReferenceLike(value, pattern, fold))
          << "'" << value << "' LIKE '" << pattern << "' fold " << fold;
  }
}

TEST(TomeDBBasics, LikeStaysFastOnManyWildcards) {
  // Trying choices one after another takes exponential time here.
  const String value(10000, 'a');
  const auto start = std::chrono::steady_clock::now();
  // The first call must fail, since there is no "b" in the value. The second must succeed once "b"
  // is appended. The five-second bound is loose on purpose: it only catches runaway growth, not
  // ordinary slowness.
  EXPECT_FALSE(MatchLikePattern(value, "%a%a%a%a%b", true));
  EXPECT_TRUE(MatchLikePattern(value + "b", "%a%a%a%a%b", false));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// Partial with length 2 compares only "Sm" of each string, giving 0. Partial with length -1
// compares the whole strings. Case-sensitive "smith" against "SMITH" is only required to be
// unequal.
TEST(TomeDBBasics, CompareFieldStrings) {
  const struct {
    const char* s1;
    const char* s2;
    bool partial;
    bool ignoreCase;
    int length;
    int result;  // 2: not equal, in the order the locale gives
  } cases[] = {
      {"Smith", "Smythe", false, false, -1, -1}, {"Smythe", "Smith", false, false, -1, 1},
      {"Smith", "Smythe", true, false, 2, 0},    {"Smith", "Smythe", true, false, -1, -1},
      {"Smith", "Smythe", false, false, 2, -1},  // length counts only with partial
      {"Sm", "Smith", true, false, 3, -1},       // a shorter string takes part as it is
      {"smith", "SMITH", false, true, -1, 0},    {"smith", "SMITH", false, false, -1, 2},
      {"", "", false, false, -1, 0},
  };
  for (const auto& c : cases) {
    const int result = CompareFieldStrings(c.s1, c.s2, c.partial, c.ignoreCase, c.length);
    if (c.result == 2)
      EXPECT_NE(result, 0) << c.s1 << " / " << c.s2;
    else
      EXPECT_EQ(result, c.result) << c.s1 << " / " << c.s2;
  }

  // The comparison is the locale's, through the platform's text hook.
  TTextHooks reversed;
  // A Compare hook that swaps its arguments reverses the order, so "a" against "b" gives 1. That
  // holds both with and without ignoreCase, which shows both modes go through the hook.
  reversed.Compare = [](std::string_view a, std::string_view b, bool) { return CompareStr(b, a); };
  // SetTextHooks returns the hooks it replaced. Restoring them puts later tests back on the normal
  // order, and failed EXPECTs do not skip the restore.
  const TTextHooks previous = SetTextHooks(reversed);
  EXPECT_EQ(CompareFieldStrings("a", "b", false, false, -1), 1);
  EXPECT_EQ(CompareFieldStrings("a", "b", false, true, -1), 1);
  SetTextHooks(previous);
}

TEST(TomeDBBasics, IntegerText) {
  // The text is digits, optionally preceded by a minus, within the signed 32-bit range. So
  // 2147483647 passes while 2147483648 fails, and a decimal point or exponent is refused.
  for (const char* yes : {"0", "-12", "2147483647"}) EXPECT_TRUE(IsIntegerText(yes)) << yes;
  for (const char* no : {"", "1.5", "2147483648", "1E3", "x"}) EXPECT_FALSE(IsIntegerText(no)) << no;
}

TEST(TomeDBBasics, DateLiterals) {
  // The clock is pinned to 2026-05-01 for the test, and two-digit years resolve against it. So 99
  // gives 1999, 05 gives 2005 and 76 gives 1976, but 75 gives 2075. A four-digit year is taken as
  // written, so 0024 stays year 24.
  FixedClock clock(EncodeDateTime(2026, 5, 1, 12, 0, 0, 0));
  const struct {
    const char* text;
    // Only month/day/year separated by "/" is accepted. Spaces around the parts are allowed, but a
    // trailing space, a missing year, a five-digit year or an impossible day such as Feb 30 is
    // refused.
    int year, month, day;  // 0: the text is refused
  } cases[] = {
      {"12/31/99", 1999, 12, 31}, {"1/2/05", 2005, 1, 2},     {"12/31/1999", 1999, 12, 31},
      {" 7 / 4 / 76", 1976, 7, 4}, {"7/4/75", 2075, 7, 4},     {"01/15/0024", 24, 1, 15},
      {"31/12/1999", 0, 0, 0},     {"2/30/2020", 0, 0, 0},     {"12/31", 0, 0, 0},
      {"12-31-1999", 0, 0, 0},     {"12/31/1999 ", 0, 0, 0},   {"1/1/12345", 0, 0, 0},
  };
  for (const auto& c : cases) {
    TDateTime value = -1;
    const bool ok = TextToDate(c.text, value);
    EXPECT_EQ(ok, c.year != 0) << c.text;
    // When a refused text is accepted, the EXPECT above has already failed, so the value is
    // compared only for texts meant to pass.
    if (ok && c.year) {
      EXPECT_EQ(value, EncodeDate(c.year, c.month, c.day)) << c.text;
    }
  }
}

// AM or PM may stand before or after the time. 12 PM is noon and 12 AM is hour 0. An hour of 0 or
// 13 is refused when AM or PM is given. A fraction after the seconds is read as milliseconds, so
// ".5" is 5 ms, and a trailing space is accepted here.
TEST(TomeDBBasics, TimeLiterals) {
  const struct {
    const char* text;
    int hour, min, sec, msec;  // hour -1: the text is refused
  } cases[] = {
      {"1:30 PM", 13, 30, 0, 0},  {"PM 12:05", 12, 5, 0, 0},   {"12:05 AM", 0, 5, 0, 0},
      {"pm 1", 13, 0, 0, 0},      {"10:20:30.5", 10, 20, 30, 5}, {"10", 10, 0, 0, 0},
      {"23:59:59.999 ", 23, 59, 59, 999},
      {"13:00 PM", -1, 0, 0, 0},  {"0:10 AM", -1, 0, 0, 0},    {"24:00", -1, 0, 0, 0},
      {"10:", -1, 0, 0, 0},       {"10:61", -1, 0, 0, 0},      {"PM", -1, 0, 0, 0},
      {"10:00 xyz", -1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TDateTime value = -1;
    const bool ok = TextToTime(c.text, value);
    EXPECT_EQ(ok, c.hour >= 0) << c.text;
    if (ok && c.hour >= 0) {
      EXPECT_EQ(value, EncodeTime(c.hour, c.min, c.sec, c.msec)) << c.text;
    }
  }
}

TEST(TomeDBBasics, DateTimeLiterals) {
  // Midnight of 2026-05-01 is enough here for "05" to resolve to 2005.
  FixedClock clock(EncodeDate(2026, 5, 1));
  TDateTime value;
  ASSERT_TRUE(TextToDateTime("12/31/1999 10:00", value));
  EXPECT_EQ(value, EncodeDateTime(1999, 12, 31, 10, 0, 0, 0));
  // A date alone gives a whole day, and a time alone gives only the fraction of day 0.
  ASSERT_TRUE(TextToDateTime("12/31/1999", value));
  EXPECT_EQ(value, EncodeDate(1999, 12, 31));
  ASSERT_TRUE(TextToDateTime("10:00", value));
  EXPECT_EQ(value, EncodeTime(10, 0, 0, 0));
  ASSERT_TRUE(TextToDateTime("1/2/05 1:30 PM", value));
  EXPECT_EQ(value, EncodeDateTime(2005, 1, 2, 13, 30, 0, 0));
  // Before 1899-12-30 the time still counts forward from midnight.
  ASSERT_TRUE(TextToDateTime("12/29/1899 06:00", value));
  // 12/29/1899 is day -1 and 06:00 is 0.25 of a day. The fraction is added away from zero: -1 -
  // 0.25 = -1.25.
  EXPECT_EQ(value, -1.25);
  // Text the parser cannot use, an empty string, or junk after a valid date or time makes the
  // whole value refused.
  for (const char* bad : {"tomorrow", "12/31/1999 x", "", "10:00 PM x"})
    EXPECT_FALSE(TextToDateTime(bad, value)) << bad;
}

TEST(TomeDBBasics, DefinitionNamesAndLookup) {
  // New field definitions are named TomeF followed by a running number. Index definitions use
  // TomeI, while table definitions start with no name.
  TTomeFieldDefs fields(nullptr);
  TTomeFieldDef* first = fields.Add();
  TTomeFieldDef* second = fields.Add();
  EXPECT_EQ(first->Name(), "TomeF1");
  EXPECT_EQ(second->Name(), "TomeF2");
  EXPECT_EQ(first->FieldType, ftUnknown);
  EXPECT_EQ(first->DataSize, 0);
  EXPECT_EQ(first->DPMode, 0);

  TTomeIndexDefs indexes(nullptr);
  indexes.Add();
  indexes.Add();
  TTomeIndexDef* third = indexes.Add();
  EXPECT_EQ(third->Name(), "TomeI3");
  EXPECT_EQ(third->Options(), 0);
  EXPECT_TRUE(third->FieldIdxes.empty());
  // IDs are never reused, so a later item keeps counting.
  indexes.Delete(0);
  EXPECT_EQ(indexes.Add()->Name(), "TomeI4");

  TTomeTableDefs tables(nullptr);
  EXPECT_EQ(tables.Add()->Name(), "");

  // The collection names an item of any class it is given, by that class;
  // an item that comes with a name keeps it.
  struct TomeXyzwDef : TTomeNamedItem {
    using TTomeNamedItem::TTomeNamedItem;
    const char* ClassName() const override { return "TomeXyzwDef"; }
  };
  struct NamedDef : TTomeNamedItem {
    explicit NamedDef(TCollection* c) : TTomeNamedItem(c) { SetName("Given"); }
  };
  // The generated prefix is the five characters after the first one of ClassName. So "TomeXyzwDef"
  // gives "omeXy", just as "TTomeFieldDef" gives "TomeF". The inserted item is the second created,
  // so it gets 2 even though it sits at index 0.
  TTomeDefCollection plain(nullptr, [](TCollection* c) { return new TomeXyzwDef(c); });
  plain.Add();
  EXPECT_EQ(static_cast<TTomeNamedItem*>(plain.Insert(0))->Name(), "omeXy2");
  TTomeDefCollection named(nullptr, [](TCollection* c) { return new NamedDef(c); });
  // A name set in the item's own constructor survives Add, and no generated name replaces it.
  EXPECT_EQ(static_cast<TTomeNamedItem*>(named.Add())->Name(), "Given");

  second->SetName("Societe");
  // FindDefIndex ignores case and returns the item's index, or -1 when no name matches. "tomef1"
  // still finds the generated name of the first item.
  EXPECT_EQ(FindDefIndex(fields, "SOCIETE"), 1);
  EXPECT_EQ(FindDefIndex(fields, "tomef1"), 0);
  EXPECT_EQ(FindDefIndex(fields, "Config"), -1);
}

TEST(TomeDBBasics, DefinitionAssign) {
  TTomeFieldDefs fields(nullptr);
  TTomeFieldDef* source = fields.Add();
  source->SetName("Nom");
  source->FieldType = ftString;
  source->DataSize = 40;
  source->DPMode = 1;
  TTomeFieldDef* copy = fields.Add();
  // Assign copies the name, type, size and DPMode into the target definition.
  copy->Assign(source);
  EXPECT_EQ(copy->Name(), "Nom");
  EXPECT_EQ(copy->FieldType, ftString);
  EXPECT_EQ(copy->DataSize, 40);
  EXPECT_EQ(copy->DPMode, 1);

  TTomeIndexDefs indexes(nullptr);
  TTomeIndexDef* index = indexes.Add();
  index->SetName("PK");
  index->SetOptions(IndexOptionBit(tiPrimary) | IndexOptionBit(tiDescending));
  index->FieldIdxes = {1, 3};
  TTomeIndexDef* indexCopy = indexes.Add();
  // Index Assign copies the name, the option bits and the field index list.
  indexCopy->Assign(index);
  EXPECT_EQ(indexCopy->Name(), "PK");
  EXPECT_EQ(indexCopy->Options(), 0x05);
  EXPECT_EQ(indexCopy->FieldIdxes, (TIntegerAry{1, 3}));

  // An index definition is not accepted as the source for a field definition, and the attempt
  // raises EConvertError.
  EXPECT_THROW(copy->Assign(index), EConvertError);
}

// A form keeps index definitions through the classes the module start
// registers: each option set, every bit alone, all of them and none (the
// default a new definition starts with), with its name.
TEST(TomeDBBasics, IndexDefinitionsRoundTripThroughAFormStream) {
  // THolder publishes one index-definition collection under the property "IndexDefs", which gives
  // the form writer and reader something to stream.
  class THolder : public TComponent {
   public:
    using TComponent::TComponent;
    const char* ClassName() const override { return "TIndexDefsHolder"; }
    TTomeIndexDefs& IndexDefs() { return defs_; }

   private:
    TTomeIndexDefs defs_{this};
  };
  // The class info gives the streaming code the class name, its base class, the property getter
  // and a factory.
  static const TClassInfo holderClass(
      "TIndexDefsHolder", TComponentClass(),
      {ObjectProp<THolder>("IndexDefs", [](THolder& h) { return &h.IndexDefs(); })},
      [](TComponent* owner) -> TComponent* { return new THolder(owner); });
  // The module object must live for the whole loop, since it supplies the classes the FindClass
  // checks expect. ASSERT stops the test when the item class is absent, because nothing could then
  // be read back.
  TTomeDBModules modules;
  RegisterPersistentClass(&holderClass);
  ASSERT_EQ(FindClass("TTomeIndexDef"), TTomeIndexDefClass());
  EXPECT_EQ(FindClass("TTomeIndexDefs"), TTomeIndexDefsClass());

  const TTDIndexOptions all = IndexOptionBit(tiPrimary) | IndexOptionBit(tiUnique) | IndexOptionBit(tiDescending) |
                              IndexOptionBit(tiCaseInsensitive);
  for (const TTDIndexOptions options :
       {TTDIndexOptions(0), IndexOptionBit(tiPrimary), IndexOptionBit(tiUnique), IndexOptionBit(tiDescending),
        IndexOptionBit(tiCaseInsensitive), all}) {
    THolder source(nullptr);
    TTomeIndexDef* def = source.IndexDefs().Add();
    def->SetName("ByName");
    def->SetOptions(options);
    TMemoryStream stream;
    TWriter(stream).WriteRootComponent(source);
    // The stream must be rewound after writing, or the reader would start at its end.
    stream.SetPosition(0);
    THolder copy(nullptr);
    TReader(stream).ReadRootComponent(copy);
    // Checking the count with ASSERT keeps Items(0) from being reached on an empty collection.
    ASSERT_EQ(copy.IndexDefs().Count(), 1) << int(options);
    EXPECT_EQ(copy.IndexDefs().Items(0)->Name(), "ByName");
    EXPECT_EQ(copy.IndexDefs().Items(0)->Options(), options);
  }
  UnregisterPersistentClass(&holderClass);
}

TEST(TomeDBBasics, CrcShortcut) {
  // "123456789" gives 0xCBF43926, the standard CRC-32 check value. An empty buffer gives 0.
  EXPECT_EQ(BufferCRC32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(BufferCRC32("", 0), 0u);
}

}  // namespace
