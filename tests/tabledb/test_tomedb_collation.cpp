// The order of field strings: the user locale's, the same in the native
// build (a table read from the Windows build's comparison) as under Windows
// (CompareStringA). Under Wine this compares the two on large random sets;
// natively it checks the table's order on cases a person can read.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "tabledb/TomeDBBasics.h"

namespace {

String Shown(std::string_view s) {
  String out;
  for (unsigned char c : s) out += Format("%.2X ", {int(c)});
  return out;
}

// Random strings over an alphabet; near ties (accents, case, punctuation
// that sorts apart, ligatures, ignored bytes) are where orders part.
// With shared, each begins with one of a few beginnings (as the texts a
// key search compares do).
std::vector<String> RandomStrings(std::mt19937& rng, size_t count, std::string_view alphabet, int maxLength,
                                  bool shared = false) {
  std::vector<String> out(count), beginnings(3);
  for (String& b : beginnings)
    for (int i = 0; i < maxLength / 2; ++i) b += alphabet[rng() % alphabet.size()];
  for (String& s : out) {
    if (shared) s = beginnings[rng() % beginnings.size()].substr(0, rng() % (maxLength / 2 + 1));
    const int length = int(rng() % unsigned(maxLength + 1));
    for (int i = 0; i < length; ++i) s += alphabet[rng() % alphabet.size()];
  }
  return out;
}

String AllBytes() {
  String s;
  for (int c = 0; c < 256; ++c) s += char(c);
  return s;
}

using namespace std::string_view_literals;
const std::string_view kNearTies = "aAeEsS-'\x01\x1F\x7F\xAD\x96\x97\xE6\xC6\xDF\xE1\xC1\xE9\xAA\xB2\x8C\x9C\xFE \0ae"sv;

}  // namespace

TEST(TomeDBCollation, ReadableOrder) {
  const char* ascending[] = {"", "apple", "banana", "Banana", "b\xE1nana", "B\xE1nana", "cherry",
                             "coop", "co-op", "co-op-", "zebra"};
  for (bool ignoreCase : {false, true})
    for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
      const int expected = ignoreCase && (i == 2 || i == 4) ? 0 : -1;  // banana / Banana
      EXPECT_EQ(CompareCollated1252(ascending[i], ascending[i + 1], ignoreCase), expected)
          << ascending[i] << " / " << ascending[i + 1] << " ignore case " << ignoreCase;
      EXPECT_EQ(CompareCollated1252(ascending[i + 1], ascending[i], ignoreCase), -expected);
    }
  // Texts that begin alike order as their ends do at the letters, accents
  // and case, while punctuation that sorts apart counts from the start.
  const struct {
    const char* a;
    const char* b;
    int expected;
  } alike[] = {{"xcoop", "xco-op", -1}, {"x-coop", "x-co-op", -1}, {"co-opa", "co-opb", -1},
               {"k0554203", "k0554204", -1}, {"k0554204", "k0554204\xAD", 0}, {"stra\xDF" "e", "strasse", 0},
               {"r\xE9sum\xE9", "resume", 1}, {"re-sume", "r\xE9sum\xE9", -1}, {"abcA", "abca", 1}};
  for (const auto& pair : alike) {
    EXPECT_EQ(CompareCollated1252(pair.a, pair.b, false), pair.expected) << pair.a << " / " << pair.b;
    EXPECT_EQ(CompareCollated1252(pair.b, pair.a, false), -pair.expected) << pair.b << " / " << pair.a;
  }
  // Ligatures weigh as their letters; NUL and the soft hyphen weigh nothing.
  EXPECT_EQ(CompareCollated1252("\xE6", "ae", false), 0);
  EXPECT_EQ(CompareCollated1252("stra\xDF" "e", "strasse", false), 0);
  EXPECT_EQ(CompareCollated1252("a\xAD" "b", std::string_view("a\0b", 3), false), 0);
  // Field strings and the platform's locale forms take this order.
  EXPECT_EQ(CompareFieldStrings("Banana", "apple", false, false, -1), 1);
  EXPECT_EQ(AnsiCompareStr("banana", "Banana"), -1);
  EXPECT_EQ(AnsiCompareText("banana", "BANANA"), 0);
}

// Under Windows LocaleCompareStrings is the system's comparison: the table
// must give the same sign for every pair, so that an index a Windows program
// wrote in its order is searched in that order by the native build.
TEST(TomeDBCollation, TableOrdersAsTheSystem) {
  std::mt19937 rng(20261212);
  const String all = AllBytes();
  struct {
    std::string_view alphabet;
    int maxLength;
    bool shared;
  } sets[] = {{all, 12, false}, {kNearTies, 8, false}, {kNearTies, 40, false}, {all, 12, true}, {kNearTies, 16, true}};
  for (const auto& set : sets) {
    const std::vector<String> strings = RandomStrings(rng, 4000, set.alphabet, set.maxLength, set.shared);
    for (bool ignoreCase : {false, true}) {
      // Every string against its neighbours in a shuffled list, and the
      // whole list sorted by each side.
      for (size_t i = 0; i + 1 < strings.size(); ++i)
        for (size_t j = i + 1; j < std::min(strings.size(), i + 8); ++j)
          ASSERT_EQ(CompareCollated1252(strings[i], strings[j], ignoreCase),
                    LocaleCompareStrings(strings[i], strings[j], ignoreCase))
              << Shown(strings[i]) << "/ " << Shown(strings[j]) << "ignore case " << ignoreCase;
      std::vector<String> bySystem = strings, byTable = strings;
      std::stable_sort(bySystem.begin(), bySystem.end(), [&](const String& a, const String& b) {
        return LocaleCompareStrings(a, b, ignoreCase) < 0;
      });
      std::stable_sort(byTable.begin(), byTable.end(), [&](const String& a, const String& b) {
        return CompareCollated1252(a, b, ignoreCase) < 0;
      });
      ASSERT_EQ(bySystem, byTable) << "ignore case " << ignoreCase;
    }
  }
}

// Case-insensitive LIKE folds only a to z with A to Z, where case-insensitive
// "=" also folds accented letters: every pair of single bytes (the wildcards
// aside).
TEST(TomeDBCollation, LikeFoldsOnlyTheLettersAToZ) {
  if (IsAnsiLeadByte(0x81)) GTEST_SKIP() << "a single-byte code page's letters";
  for (int a = 1; a < 256; ++a)
    for (int b = 1; b < 256; ++b) {
      if (a == '%' || a == '_') continue;
      const char ca = char(a), cb = char(b);
      const std::string_view va(&cb, 1), pa(&ca, 1);
      const auto upper = [](int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
      const bool folds = upper(a) == upper(b);
      ASSERT_EQ(MatchLikePattern(va, pa, false), folds) << Shown(va) << "LIKE " << Shown(pa);
      ASSERT_EQ(MatchLikePattern(va, pa, true), a == b) << Shown(va) << "LIKE " << Shown(pa);
    }
}
