// The standard edit mask: parsing, the empty texts, laying a text into the
// mask, checking a text and extracting its value.
#include <gtest/gtest.h>

#include <cstring>

#include "editors/vxStandardMask.h"

namespace {

// Each test parses under a date separator '/' and a time separator ':', so the mask literals '/'
// and ':' come out as those characters; the settings are process-wide, and TearDown puts the saved
// copy back.
class StandardMaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The copy is taken before any change, because a test such as
    // SeparatorsAreThoseOfTheLocaleWhenParsed changes the separators again and the next test must
    // not see that.
    saved_ = FormatSettings();
    FormatSettings().DateSeparator = '/';
    FormatSettings().TimeSeparator = ':';
  }
  void TearDown() override { FormatSettings() = saved_; }

  // A fresh mask is built for each call, so no row inherits state from another row's mask.
  static TvxStandardMask Parsed(const String& text) {
    TvxStandardMask mask;
    mask.SetMaskText(text);
    return mask;
  }

 private:
  TFormatSettings saved_;
};

struct MaskParseCase {
  const char* mask;
  const char* placeholder;
  const char* blankValue;
  bool saveLiterals;
  bool leading;
};

TEST_F(StandardMaskTest, ParsingGivesOnePositionPerCharacter) {
  // The part after ';' is taken only when it is '0' or '1', optionally followed by one blank
  // character; "00;1x" and "0;2" keep the semicolon text as literals. '!' sets the leading flag
  // only as the first character. '<', '>' and an escaping backslash take no position. In the blank
  // value every editable position is a space, while literals stay.
  const MaskParseCase cases[] = {
      {"000-0000", "___-____", "   -    ", true, false},
      {"00;0", "__", "  ", false, false},
      {"00-00;0", "__-__", "    ", false, false},
      {"\\0\\9", "09", "09", true, false},
      {"00;1;*", "**", "  ", true, false},
      {"00;1;;", ";;", "  ", true, false},
      {"00;0; ", "  ", "  ", false, false},
      {"00;1x", "__;1x", "  ;1x", true, false},
      {"0;2", "_;2", " ;2", true, false},
      {"!999", "___", "   ", true, true},
      {"9!9", "_!_", " ! ", true, false},
      {">LL<ll<>Cc", "______", "      ", true, false},
      {"#a\\", "__", "  ", true, false},
      {"00/00 00:00", "__/__ __:__", "  /     :  ", true, false},
  };
  for (const MaskParseCase& c : cases) {
    SCOPED_TRACE(c.mask);
    const TvxStandardMask mask = Parsed(c.mask);
    EXPECT_EQ(mask.MaskText(), c.mask);
    EXPECT_EQ(mask.GetPlaceholderText(), c.placeholder);
    // Literal positions count as items too: "000-0000" has eight.
    EXPECT_EQ(mask.GetItemCount(), int(strlen(c.placeholder)));
    EXPECT_EQ(mask.GetBlankValueText(), c.blankValue);
    EXPECT_EQ(mask.SaveLiterals(), c.saveLiterals);
    EXPECT_EQ(mask.Leading(), c.leading);
  }
}

// Each SetMaskText starts from the defaults: the leading flag, the saved-literals flag and the
// blank character set by "!00;0;*" do not survive the parse of "00".
TEST_F(StandardMaskTest, EveryMaskStartsFromTheEmptyOne) {
  TvxStandardMask mask;
  EXPECT_EQ(mask.GetItemCount(), 0);
  EXPECT_EQ(mask.BlankChar(), '_');
  mask.SetMaskText("!00;0;*");
  EXPECT_TRUE(mask.Leading());
  mask.SetMaskText("00");
  EXPECT_FALSE(mask.Leading());
  EXPECT_TRUE(mask.SaveLiterals());
  EXPECT_EQ(mask.BlankChar(), '_');
  EXPECT_EQ(mask.GetPlaceholderText(), "__");
}

TEST_F(StandardMaskTest, SeparatorsAreThoseOfTheLocaleWhenParsed) {
  FormatSettings().DateSeparator = '.';
  // The separator is fixed at parse time. A later change of the locale leaves the parsed mask as
  // it is until SetMaskText runs again.
  TvxStandardMask mask = Parsed("00/00");
  EXPECT_EQ(mask.GetPlaceholderText(), "__.__");
  FormatSettings().DateSeparator = '-';
  EXPECT_EQ(mask.GetPlaceholderText(), "__.__");
  mask.SetMaskText("00/00");
  EXPECT_EQ(mask.GetPlaceholderText(), "__-__");
}

struct MaskLayCase {
  const char* mask;
  const char* text;
  bool useConverted;
  bool textHasLiterals;
  const char* laid;
};

TEST_F(StandardMaskTest, LayingATextFillsThePositionsThatAcceptIt) {
  // Without literals in the text, characters flow into the editable positions, the mask adds its
  // own literals, and rejected characters are skipped, so "a1b2c3" gives "12". With literals, the
  // text is matched position by position, and a character that an editable position rejects leaves
  // it blank ('_'), as the '-' in "12-3456" does. A leading mask fills from the right and keeps
  // the last characters, so "12345" in "!000" gives "345". A short text is padded with the blank
  // character, '*' in "00;1;*".
  const MaskLayCase cases[] = {
      {"000-0000", "1234567", true, false, "123-4567"},
      {"00-00;0", "1234", true, false, "12-34"},
      {"000-0000", "12-3456", true, true, "12_-3456"},
      {"00-00", "12 4", true, true, "12-_4"},
      {"00-00", "1_-_4", true, true, "1_-_4"},
      {"!999", "5", true, false, "__5"},
      {"!000", "12345", true, false, "345"},
      {">LL<ll", "aBcD", true, false, "ABcd"},
      {">LL<ll", "aBcD", false, false, "aBcD"},
      {"<>LL", "aB", true, false, "aB"},
      {"00", "a1b2c3", true, false, "12"},
      {"LL", "\xE9x", true, false, "x_"},  // accented letters are not letters here
      {"(000) 000", "555123", true, false, "(555) 123"},
      {"##", "-7", true, false, "-7"},
      {"00;1;*", "1", true, false, "1*"},
      {"00", "", true, false, "__"},
  };
  for (const MaskLayCase& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " <- " + c.text);
    const TvxStandardMask mask = Parsed(c.mask);
    String text = c.text;
    // LayIntoMask is called on a const mask and rewrites text in place.
    mask.LayIntoMask(text, c.useConverted, c.textHasLiterals);
    EXPECT_EQ(text, c.laid);
  }
}

TEST_F(StandardMaskTest, CaseConversionTouchesAsciiLettersOnly) {
  const TvxStandardMask mask = Parsed("<L>l");
  // Item 0 is the 'L' under '<'. The cast reaches AcceptsChar, which takes the character by
  // reference and may convert it.
  const auto& lower = static_cast<const TvxStandardMaskManyItem&>(*mask.GetItem(0));
  char c = '\xC9';
  // A byte above ASCII is neither accepted nor converted, unlike the ASCII 'Q', which becomes 'q'.
  EXPECT_FALSE(lower.AcceptsChar(c));
  EXPECT_EQ(c, '\xC9');
  c = 'Q';
  EXPECT_TRUE(lower.AcceptsChar(c));
  EXPECT_EQ(c, 'q');
  // Converted whether accepted or not.
  const auto& upper = static_cast<const TvxStandardMaskManyItem&>(*mask.GetItem(1));
  c = '7';
  EXPECT_FALSE(upper.AcceptsChar(c));
  // The lower-case 'l' makes an optional position; 'L' makes a required one.
  EXPECT_TRUE(upper.Optional);
  EXPECT_FALSE(lower.Optional);
}

struct MaskValidCase {
  const char* mask;
  const char* text;
  bool valid;
};

// '9' accepts a blank, either the blank character or a space, while '0' needs a digit. The text
// must be exactly as long as the mask, and its literals must match. Once the blank character is
// '*', '*' counts as blank and '_' does not, so "99;1;*" rejects "1_".
TEST_F(StandardMaskTest, AValidTextFillsEveryRequiredPosition) {
  const MaskValidCase cases[] = {
      {"99", "__", true},        {"99", "1_", true},     {"99", "1 ", true},      {"00", "1_", false},
      {"00", "12", true},        {"00", "123", false},   {"00", "1", false},      {"00-00", "12-34", true},
      {"00-00", "12/34", false}, {"#", " ", true},       {"L", "a", true},        {"L", "1", false},
      {"00;1;*", "1*", false},   {"99;1;*", "1*", true}, {"99;1;*", "1_", false}, {">L", "a", true},
  };
  for (const MaskValidCase& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " : " + c.text);
    EXPECT_EQ(Parsed(c.mask).IsTextValid(c.text), c.valid);
  }
}

struct MaskValueCase {
  const char* mask;
  const char* text;
  const char* value;
};

TEST_F(StandardMaskTest, TheValueTextDropsBlanksAndUnsavedLiterals) {
  // Blanks become spaces, and literals are kept only when the mask saves them. A text longer than
  // the mask is cut to it, and a shorter one gives a shorter value: "12-_" under "00-00;0" gives
  // "12 ".
  const MaskValueCase cases[] = {
      {"00-00;0", "12-34", "1234"},   {"00-00", "12-_4", "12- 4"},  {"00;1;*", "1*", "1 "}, {"00-00;0", "12-_", "12 "},
      {"00-00", "12-34-56", "12-34"}, {"00-00;0", "12x34", "1234"},  // literal positions keep the text's character
      {"00-00", "12x34", "12x34"},
  };
  for (const MaskValueCase& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " : " + c.text);
    String text = c.text;
    Parsed(c.mask).ExtractValueText(text);
    EXPECT_EQ(text, c.value);
  }
}

}  // namespace
