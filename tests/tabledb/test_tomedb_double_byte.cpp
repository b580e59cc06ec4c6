// Filter text in a system code page with double-byte characters: run under
// Wine with a Japanese code page (932) by the test "tabledb_japanese"; in a
// single-byte code page there is nothing to scan differently, and it skips.
#include <gtest/gtest.h>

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
      {kKana + " LIKE '\x83%'", true},
  };
  for (const auto& c : cases) {
    parser.Parse(c.filter);
    EXPECT_EQ(parser.Evaluate(0), c.passes) << c.filter;
  }
  EXPECT_TRUE(SystemLanguageIsJapanese());
}
