// The memo's text rules: reversed line breaks in replaced text, the one
// line of its display text, and the height of its visible lines.
#include <gtest/gtest.h>

#include "editors_ext/vxMemoRules.h"

namespace {

TEST(MemoRules, ReplacedTextTakesReversedPairsAsTwoBreaks) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"a\n\rb", "a\r\n\r\nb"},          // LF CR: two breaks
      {"a\r\nb", "a\r\nb"},              // CR LF: one
      {"a\rb\nc", "a\rb\nc"},            // single characters stay
      {"a\r\n\rb", "a\r\n\rb"},          // the LF of a CR LF starts no pair
      {"\n\r\n\r", "\r\n\r\n\r\n\r\n"},  // the whole text is scanned
      {"a\n", "a\n"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(vxMemoExpandReversedBreaks(c.text), c.expected) << c.text;
}

TEST(MemoRules, DisplayTextStopsAtTheFirstBreakAndTheLimit) {
  EXPECT_EQ(vxMemoDisplayLine("first\r\nsecond"), "first");
  EXPECT_EQ(vxMemoDisplayLine("first\rsecond"), "first");
  EXPECT_EQ(vxMemoDisplayLine("first\nsecond"), "first");
  EXPECT_EQ(vxMemoDisplayLine("\r\nsecond"), "");
  EXPECT_EQ(vxMemoDisplayLine(String(300, 'x')), String(250, 'x'));
  EXPECT_EQ(vxMemoDisplayLine(String(250, 'x') + "\r\n"), String(250, 'x'));
  EXPECT_EQ(vxMemoDisplayLine(String(10, 'x') + "\n" + String(300, 'y')), String(10, 'x'));
}

// In a double-byte code page the limit counts characters, and a
// character is kept or dropped whole.
bool ShiftJisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

TEST(MemoRules, DisplayTextNeverCutsADoubleByteCharacter) {
  const String kanji = "\x93\xFA";  // one character, two bytes
  String text;
  for (int i = 0; i < 300; ++i) text += kanji;
  String expected;
  for (int i = 0; i < 250; ++i) expected += kanji;
  EXPECT_EQ(vxMemoDisplayLine(text, ShiftJisLeadByte), expected);
  // One byte, then characters of two: the 250th character ends at byte 499.
  EXPECT_EQ(vxMemoDisplayLine("a" + text, ShiftJisLeadByte), "a" + expected.substr(0, 498));
  // A trail byte that looks like a break is no break.
  EXPECT_EQ(vxMemoDisplayLine("\x81\x0D" "b\r\nc", [](unsigned char c) { return c == 0x81; }), "\x81\x0D" "b");
  // A lead byte at the very end stands alone.
  EXPECT_EQ(vxMemoDisplayLine("ab\x93", ShiftJisLeadByte), "ab\x93");
  // A single-byte code page: every byte a character.
  EXPECT_EQ(vxMemoDisplayLine(String(300, '\x93'), [](unsigned char) { return false; }), String(250, '\x93'));
}

TEST(MemoRules, VisibleLinesGiveTheHeightWithTheTextOffsets) {
  EXPECT_EQ(vxMemoLinesHeight(3, 16, false), 52);  // 1 above, 3 below
  EXPECT_EQ(vxMemoLinesHeight(3, 16, true), 50);   // 1 and 1 in place
  EXPECT_EQ(vxMemoLinesHeight(1, 13, false), 17);
  EXPECT_EQ(vxMemoLinesHeight(0, 16, false), 0);
  EXPECT_EQ(vxMemoLinesHeight(-2, 16, false), 0);
}

}  // namespace
