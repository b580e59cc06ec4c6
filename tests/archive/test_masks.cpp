// Masks and DOS times.
#include <gtest/gtest.h>

#include "archive/ZAStrFunc.h"
#include "platform/OsFiles.h"

TEST(ZAMasks, MaskRules) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  };
  const Case cases[] = {
      {"a.txt", "*.txt", true},
      {"b.TXT", "*.txt", true},
      {"a.txt.bak", "*.txt", false},
      {"readme", "readme.", true},
      {"readme.txt", "readme.", false},
      {"readme.", "readme.", true},
      {"noext", "*", true},
      {"noext", "*.*", true},
      {"a.b.c", "*.*", true},
      {"abc", "a?c", true},
      {"aXc", "a?c", true},
      {"ac", "a?c", false},
      {"abc", "", false},
      {"docs/b.txt", "docs/*.txt", true},
      {"x", "x*", true},   // a trailing star matches an empty rest
      {"x", "x**", false},  // but two of them need a character
      {"xy", "x**", true},
      {"\xC9T\xC9", "\xE9t\xE9", true},  // case folds beyond ASCII
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*a*a*a*c", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
  EXPECT_FALSE(MatchesWildcard("ABC", "abc", false));
  EXPECT_TRUE(MatchesWildcard("ABC", "abc", true));
}

// The Turkish locale has fixed tables in code page 1254: i goes with the
// dotted capital (0xDD), the dotless small letter (0xFD) with I, and the
// other letters with their capitals as elsewhere.
TEST(ZAMasks, TurkishLocaleKeepsItsTwoLettersI) {
  ZABuildCharTables(1055);
  struct Case {
    char a, b;
    bool match;
  } const cases[] = {{'i', 'I', false}, {'i', '\xDD', true}, {'\xFD', 'I', true}, {'\xFD', 'i', false},
                     {'a', 'A', true},  {'\xE7', '\xC7', true}, {'\xFE', '\xDE', true}, {'\xF7', '\xD7', false}};
  for (const Case& c : cases) EXPECT_EQ(ZACharsMatch(c.a, c.b), c.match) << int(uint8_t(c.a)) << " " << int(uint8_t(c.b));
  EXPECT_TRUE(MatchesMask("F\xDDLE.TXT", "file.txt"));
  EXPECT_FALSE(MatchesMask("FILE.TXT", "file.txt"));
  ZABuildCharTables(1033);
  EXPECT_TRUE(MatchesMask("FILE.TXT", "file.txt"));
  ZABuildCharTables(ZAUserLocaleId());
}

TEST(ZAMasks, LongNamesStayLinear) {
  const String name(20000, 'a');
  const String mask = "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b";
  EXPECT_FALSE(MatchesMask(name, mask));
}

TEST(ZAMasks, DosTimesRoundTripAndClamp) {
  // 2021-11-05 14:30:08 local, whatever the zone.
  const uint32_t dos = uint32_t(41) << 25 | 11u << 21 | 5u << 16 | 14u << 11 | 30u << 5 | 4u;
  EXPECT_EQ(ZAUnixToDosDateTime(ZADosDateTimeToUnix(dos)), dos);
  EXPECT_EQ(ZAUnixToDosDateTime(0), uint32_t(1u << 21 | 1u << 16));  // before 1980
  const int64_t odd = ZADosDateTimeToUnix(dos) + 1;                   // two-second steps
  EXPECT_EQ(ZAUnixToDosDateTime(odd), dos);
}
