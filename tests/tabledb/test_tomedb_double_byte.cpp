// Filter text in a system code page with double-byte characters: run under
// Wine with a Japanese code page (932) by the test "tabledb_japanese"; in a
// single-byte code page there is nothing to scan differently, and it skips.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Text.h"
#include "tabledb/TomeDB.h"
#include "tools/fixtures/FilterRecord.h"

namespace {

// Field names of code page 932: a character whose trail byte is "\" (0x5C),
// one whose trail byte is "]" (0x5D), and half-width katakana.
const String kTable = "\x95\x5C";          // "table", trail byte "\"
const String kDash = "\x81\x5D";           // a dash, trail byte "]"
const String kKana = "A\xB1\xB2";          // "A" and two half-width katakana

}  // namespace

TEST(TomeDBDoubleByte, FilterTextScansWholeCharacters) {
  if (!IsAnsiLeadByte(0x81)) GTEST_SKIP() << "the system code page has no double-byte characters";
  TTestRecord record;
  record.AddField(kTable, ftInteger);
  record.AddField(kDash, ftInteger);
  record.AddField(kKana, ftString, 10);
  record.Set<int32_t>(kTable, 1);
  record.Set<int32_t>(kDash, 2);
  record.SetText(kKana, "\x83\x5C");  // a katakana whose trail byte is "\"
  TFilterParser parser(record);
  const struct {
    String filter;
    bool passes;
  } cases[] = {
      {kTable + " = 1", true},
      {"[" + kTable + "] = 1 and [" + kDash + "] = 2", true},
      {kDash + " = 2", true},  // a symbol too: its lead byte starts one
      {"[" + kDash + "]=3 or " + kKana + " = '\x83\x5C'", true},
      {kKana + " LIKE '\x83\x5C%'", true},
      {kKana + " LIKE '\x83%'", false},  // a lead byte alone is not the character
  };
  for (const auto& c : cases) {
    parser.Parse(c.filter);
    EXPECT_EQ(parser.Evaluate(0), c.passes) << c.filter;
  }
  EXPECT_TRUE(SystemLanguageIsJapanese());
}

// LIKE walks characters: a trail byte ("_" in "\x83\x5F", "\\" in
// "\x83\x5C") is never a wildcard, "_" takes a whole character, and a
// folding without case never reaches into one ("\x83\x41" and "\x83\x61"
// differ only in a trail byte that reads as "A" or "a"). Each pattern runs
// through the filter's direct checks and through its tree, with case and
// without, against the rows it must pick. Without case only a to z fold.
TEST(TomeDBDoubleByte, LikeMatchesWholeCharacters) {
  if (!IsAnsiLeadByte(0x81)) GTEST_SKIP() << "the system code page has no double-byte characters";
  const std::vector<String> rows = {
      "A",
      "a",
      "\x83\x41",                  // katakana A
      "\x83\x61",                  // katakana DI
      "\x83\x5C\x83\x74\x83\x67",  // katakana SO FU TO
      "\x83\x5F",                  // katakana DA
      "\x83\x5D",                  // katakana ZO
      "a\x83\x5C",                 // a, katakana SO
      "\x82\xA0",                  // hiragana A
      "\x82\x60",                  // full-width A
      "\x82\x81",                  // full-width a
      "\xB1",                      // half-width katakana A
  };
  const struct {
    String pattern;
    std::vector<int> sensitive, insensitive;
  } cases[] = {
      {"%\x83\x5F%", {5}, {5}},
      {"_", {0, 1, 2, 3, 5, 6, 8, 9, 10, 11}, {0, 1, 2, 3, 5, 6, 8, 9, 10, 11}},
      {"__", {7}, {7}},
      {"_\x83\x5C", {7}, {7}},
      {"\x83\x5C%", {4}, {4}},
      {"%\x83\x67", {4}, {4}},
      {"\x83\x5C_\x83\x67", {4}, {4}},
      {"a%", {1, 7}, {0, 1, 7}},
      {"\x83\x41", {2}, {2}},
      {"\x83\x61%", {3}, {3}},
      {"%\x83%", {}, {}},  // a lead byte before "%" stands alone
      {"\x82\x60", {9}, {9}},  // a double-byte character matches only itself
      {"%", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
  };
  TTestRecord record;
  record.AddField("Name", ftString, 20);
  TFilterParser parser(record);
  for (const auto& c : cases) {
    parser.Parse("Name like '" + c.pattern + "'");
    for (const bool sensitive : {true, false}) {
      const TFilterOptions options = sensitive ? 0 : foCaseInsensitive;
      std::vector<int> direct, tree;
      for (size_t row = 0; row < rows.size(); ++row) {
        record.SetText("Name", rows[row]);
        if (parser.Evaluate(options)) direct.push_back(int(row));
        TExprNode* root = parser.Nodes().Root;
        parser.Nodes().Calculate(root, options);
        if (root->AsBoolean()) tree.push_back(int(row));
      }
      const std::vector<int>& expected = sensitive ? c.sensitive : c.insensitive;
      EXPECT_EQ(direct, expected) << c.pattern << (sensitive ? "" : " without case");
      EXPECT_EQ(tree, expected) << c.pattern << (sensitive ? "" : " without case");
    }
  }
}
