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

TEST(MemoRules, VisibleLinesGiveTheHeightWithTheTextOffsets) {
  EXPECT_EQ(vxMemoLinesHeight(3, 16, false), 52);  // 1 above, 3 below
  EXPECT_EQ(vxMemoLinesHeight(3, 16, true), 50);   // 1 and 1 in place
  EXPECT_EQ(vxMemoLinesHeight(1, 13, false), 17);
  EXPECT_EQ(vxMemoLinesHeight(0, 16, false), 0);
  EXPECT_EQ(vxMemoLinesHeight(-2, 16, false), 0);
}

}  // namespace
