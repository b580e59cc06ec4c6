// The edit mask: what its three fields make of a value, and the editing
// operations of a masked edit on its display text.
#include <gtest/gtest.h>

#include "platform/EditMask.h"

namespace {

struct FormatCase {
  const char* mask;
  const char* value;
  const char* display;
  const char* text;
};

TEST(EditMask, FieldsShapeTheDisplayAndTheValue) {
  const FormatCase cases[] = {
      // Literals saved: the value carries them and an empty position reads as a space.
      {"(999) 000-0000;1;_", "", "(___) ___-____", "(   )    -    "},
      {"(999) 000-0000;1;_", "(012) 555-1234", "(012) 555-1234", "(012) 555-1234"},
      // Not saved: the value is the input positions alone.
      {"(999) 000-0000;0;_", "0125551234", "(012) 555-1234", "0125551234"},
      {"(999) 000-0000;0;_", "01", "(01_) ___-____", "01        "},
      // No fields: literals saved, '_' for blanks.
      {"00/00", "12/3", "12/3_", "12/3 "},
      // Case conversion and its end.
      {">LL<ll<>L;0", "abCDe", "ABcde", "ABcde"},
      // Escapes: a mask character and the backslash itself as literals.
      {"\\0\\\\00;1;*", "0\\4", "0\\4*", "0\\4 "},
      // The blank of the third field; a space in the value leaves a position empty.
      {"0000;0; ", "1 34", "1 34", "1 34"},
      // A character the position refuses leaves it empty.
      {"00LL;0;_", "a1b2", "_1b_", " 1b "},
      // Digits with sign, letters and digits, any character; letters of the code page.
      {"###-aa-cc;0", "+1-x?!!", "+1--x_-!!", "+1-x !!"},
      {"###aacc;0", "-12\xE9\x39?!", "-12\xE9\x39?!", "-12\xE9\x39?!"},
  };
  for (const FormatCase& c : cases) {
    const TEditMask mask(c.mask);
    const String display = mask.Format(c.value);
    EXPECT_EQ(display, c.display) << c.mask << " / " << c.value;
    EXPECT_EQ(mask.Value(display), c.text) << c.mask << " / " << c.value;
  }
  EXPECT_TRUE(TEditMask("").Empty());
  EXPECT_TRUE(TEditMask(";0;_").Empty());
}

TEST(EditMask, RequiredPositionsDecideCompleteness) {
  const TEditMask mask("(999) 000-0000;0;_");
  EXPECT_FALSE(mask.IsComplete(mask.Format("")));
  EXPECT_TRUE(mask.IsComplete(mask.Format("   5551234")));
  EXPECT_FALSE(mask.IsComplete(mask.Format("   555123")));
}

TEST(EditMask, TypingFillsInputPositionsSkipsLiteralsAndRefusesTheRest) {
  const TEditMask mask("(999) 000-0000;0;_");
  String display = mask.Format("");
  size_t caret = 0;
  // The opening bracket is skipped; the caret goes past the next literals.
  ASSERT_TRUE(mask.TypeChar(display, caret, 0, 0, '0'));
  EXPECT_EQ(display, "(0__) ___-____");
  EXPECT_EQ(caret, 2u);
  EXPECT_TRUE(mask.TypeChar(display, caret, caret, caret, '1'));
  EXPECT_TRUE(mask.TypeChar(display, caret, caret, caret, '2'));
  EXPECT_EQ(caret, 6u);  // past ") "
  // A letter in a digit position: refused, nothing moves.
  EXPECT_FALSE(mask.TypeChar(display, caret, caret, caret, 'x'));
  EXPECT_EQ(display, "(012) ___-____");
  EXPECT_EQ(caret, 6u);
  for (char c : String("5551234")) ASSERT_TRUE(mask.TypeChar(display, caret, caret, caret, c));
  EXPECT_EQ(display, "(012) 555-1234");
  EXPECT_EQ(caret, 14u);
  // Past the last position nothing goes in.
  EXPECT_FALSE(mask.TypeChar(display, caret, caret, caret, '9'));
  // Typing over a selection empties it first; the character goes to its start.
  caret = 14;
  ASSERT_TRUE(mask.TypeChar(display, caret, 6, 14, '7'));
  EXPECT_EQ(display, "(012) 7__-____");
  EXPECT_EQ(caret, 7u);
  // A refused character over a selection keeps it.
  EXPECT_FALSE(mask.TypeChar(display, caret, 1, 4, '-'));
  EXPECT_EQ(display, "(012) 7__-____");
}

TEST(EditMask, BackspaceDeleteAndPaste) {
  const TEditMask mask("(999) 000-0000;0;_");
  String display = mask.Format("0125551234");
  size_t caret = 6;
  // Backspace steps over ") " to the last digit of the area code.
  mask.Backspace(display, caret, 6, 6);
  EXPECT_EQ(display, "(01_) 555-1234");
  EXPECT_EQ(caret, 3u);
  caret = 0;
  mask.Backspace(display, caret, 0, 0);  // nothing before
  EXPECT_EQ(caret, 0u);
  // Delete at a literal empties the input position after it.
  mask.DeleteForward(display, 9, 9, 9);
  EXPECT_EQ(display, "(01_) 555-_234");
  mask.DeleteForward(display, 0, 2, 8);
  EXPECT_EQ(display, "(0__) __5-_234");

  // A formatted text pastes over its literals; a refused one changes nothing.
  display = mask.Format("");
  caret = 0;
  ASSERT_TRUE(mask.Paste(display, caret, 0, 0, "(012) 555-1234"));
  EXPECT_EQ(display, "(012) 555-1234");
  EXPECT_EQ(caret, 14u);
  caret = 6;
  EXPECT_FALSE(mask.Paste(display, caret, 6, 9, "9x"));
  EXPECT_EQ(display, "(012) 555-1234");
  EXPECT_EQ(caret, 6u);
  EXPECT_TRUE(mask.Paste(display, caret, 6, 9, "98"));
  EXPECT_EQ(display, "(012) 98_-1234");
  // More than the positions left hold: refused.
  caret = 11;
  EXPECT_FALSE(mask.Paste(display, caret, 11, 11, "12345"));
}

}  // namespace
