// The text editors' window-free rules: letter case and password echo,
// thousand separators, the display text of numeric values while editing
// and not, the value bounds, and the search and moves over lookup items.
#include <gtest/gtest.h>

#include <vector>

#include "editors/vxEditConsts.h"
#include "editors/vxTextEditRules.h"
#include "platform/Bcd.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"

namespace {

// Each test gets the process-wide format settings back as they were.
class TextEditRules : public ::testing::Test {
 protected:
  // Fixed separators and two currency decimals make the expected texts independent of the
  // machine's locale.
  void SetUp() override {
    saved_ = FormatSettings();
    FormatSettings().ThousandSeparator = ',';
    FormatSettings().DecimalSeparator = '.';
    FormatSettings().CurrencyDecimals = 2;
  }
  void TearDown() override { FormatSettings() = saved_; }

 private:
  TFormatSettings saved_;
};

// Mode 0 leaves the text as it is, 1 upper-cases it and 2 lower-cases it, bytes above ASCII
// included, unlike the case conversion of the edit mask.
TEST_F(TextEditRules, LetterCaseAndEcho) {
  EXPECT_EQ(vxApplyCharCase("Mixed \xE9t\xE9", 0), "Mixed \xE9t\xE9");
  EXPECT_EQ(vxApplyCharCase("Mixed \xE9t\xE9", 1), "MIXED \xC9T\xC9");
  EXPECT_EQ(vxApplyCharCase("Mixed \xC9T\xC9", 2), "mixed \xE9t\xE9");
  // A '\0' echo character falls back to '*', and each character of the text gets one echo
  // character.
  EXPECT_EQ(vxPasswordEcho("abc", '\0'), "***");
  EXPECT_EQ(vxPasswordEcho("abc", '#'), "###");
  EXPECT_EQ(vxPasswordEcho("", '#'), "");
}

TEST_F(TextEditRules, ThousandSeparators) {
  struct Case {
    const char* text;
    const char* grouped;
  };
  // Only the integer digits are grouped; a sign, surrounding spaces, the decimals and an exponent
  // stay where they are. Separators already present are dropped and the digits regrouped, so
  // "1,2345,6" becomes "123,456". A text with no integer digits, or with no number at all, is left
  // unchanged.
  for (const Case& c : std::vector<Case>{{"1234567.891", "1,234,567.891"},
                                         {"-1234E5", "-1,234E5"},
                                         {"  12345  ", "  12,345  "},
                                         {"1,2345,6", "123,456"},
                                         {"999", "999"},
                                         {"+1000.5e-3", "+1,000.5e-3"},
                                         {".5", ".5"},
                                         {"abc", "abc"},
                                         {"", ""}}) {
    String text = c.text;
    vxInsertThousandSeparators(text);
    EXPECT_EQ(text, c.grouped) << c.text;
  }
  // Grouping follows the current settings, here with '.' for thousands and ',' for decimals.
  FormatSettings().ThousandSeparator = '.';
  FormatSettings().DecimalSeparator = ',';
  String text = "1234567,5";
  vxInsertThousandSeparators(text);
  EXPECT_EQ(text, "1.234.567,5");

  String exponent;
  text = "12e+5";
  // The exponent, from the 'e' on with its sign, moves into exponent, and the mantissa stays in
  // text.
  vxExtractExponentPart(text, exponent);
  EXPECT_EQ(text, "12");
  EXPECT_EQ(exponent, "e+5");
  // Under the swapped separators a grouped number counts as numeric, while a lone separator, an
  // empty text or a trailing letter does not.
  EXPECT_TRUE(vxIsNumericText("1.234.567,5"));
  EXPECT_FALSE(vxIsNumericText("."));
  EXPECT_FALSE(vxIsNumericText(""));
  EXPECT_FALSE(vxIsNumericText("12a"));
}

// Typing regroups the number and the caret stays after the same digit;
// a text that is no number (a separator among the decimals) is left alone.
TEST_F(TextEditRules, RegroupingWhileTypingKeepsTheCaret) {
  struct Case {
    const char* text;
    int caret;
    const char* grouped;
    int groupedCaret;
    bool numeric;
  };
  // The caret stays after the same number of digits. In "12,34" the caret at 3 follows two digits,
  // so in "1,234" it goes to 3, after "1,2". A separator just before the caret does not count, so
  // "1,234" at 2 goes to 1.
  for (const Case& c : std::vector<Case>{{"1234", 4, "1,234", 5, true},
                                         {"1,2345", 6, "12,345", 6, true},
                                         {"12,345", 0, "12,345", 0, true},
                                         {"1,234", 2, "1,234", 1, true},
                                         {"12,34", 3, "1,234", 3, true},
                                         {"1234567.891", 11, "1,234,567.891", 13, true},
                                         {"12a4", 4, "12a4", 4, false},
                                         {"1.234,5", 7, "1.234,5", 7, false},  // no group among decimals
                                         {"", 0, "", 0, false}}) {
    String text = c.text;
    int caret = c.caret;
    // The return value tells whether the text was a number; when it is false, text and caret are
    // untouched.
    EXPECT_EQ(vxRegroupThousandSeparators(text, caret), c.numeric) << c.text;
    EXPECT_EQ(text, c.grouped) << c.text;
    EXPECT_EQ(caret, c.groupedCaret) << c.text;
  }
}

TEST_F(TextEditRules, NumericDisplayText) {
  TvxNumericTextFormat display;
  // With a format, doubles, numeric strings and BCD values are all formatted, and 12.345 rounds to
  // "12.35". Null and an empty string give an empty text.
  display.Format = "0.00";
  EXPECT_EQ(vxFormatNumericText(Variant(3.14159), display), "3.14");
  EXPECT_EQ(vxFormatNumericText(Variant("2.5"), display), "2.50");
  EXPECT_EQ(vxFormatNumericText(Variant(StrToBcd("12.345")), display), "12.35");
  EXPECT_EQ(vxFormatNumericText(Null(), display), "");
  EXPECT_EQ(vxFormatNumericText(Variant(""), display), "");
  // Without a format the value is converted plainly, and a string that is no number is returned as
  // it is.
  display.Format.clear();
  EXPECT_EQ(vxFormatNumericText(Variant(2.5), display), "2.5");
  EXPECT_EQ(vxFormatNumericText(Variant("not a number"), display), "not a number");

  TvxNumericTextFormat editing;
  editing.Editing = true;
  // While editing, Precision counts significant digits: 4 turns 3.14159 into "3.142".
  editing.Precision = 4;
  EXPECT_EQ(vxFormatNumericText(Variant(3.14159), editing), "3.142");
  EXPECT_EQ(vxFormatNumericText(Variant("12x"), editing), "12x");
  editing.Precision = 15;
  editing.ThousandSeparators = true;
  EXPECT_EQ(vxFormatNumericText(Variant(1234567.891), editing), "1,234,567.891");
  // Currency values are shown with the two CurrencyDecimals set in SetUp.
  editing.Currency = true;
  EXPECT_EQ(vxFormatNumericText(Variant(Currency::FromScaled(123456)), editing), "12.35");
  // While editing, an explicit format takes precedence over Precision, and the grouping comes from
  // the format: 1234.56 becomes "1,234.6".
  editing.Format = "#,##0.0";
  EXPECT_EQ(vxFormatNumericText(Variant(1234.56), editing), "1,234.6");

  // A date variant is rejected with EConvertError instead of being formatted by its number.
  try {
    vxFormatNumericText(VarFromDateTime(1.5), editing);
    FAIL() << "a date is no number";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Could not convert to numeric value");
  }
}

TEST_F(TextEditRules, ValueBounds) {
  struct Case {
    double minValue, maxValue;
    bool minAssigned, maxAssigned;
    bool minActive, maxActive;
  };
  // An assigned bound is active on its own, unless both bounds are assigned and cross, as 9 over
  // 1, which turns both off. With neither assigned, 1 and 9 are both active, while 0 and 0 are
  // not.
  for (const Case& c : std::vector<Case>{{10, 0, true, false, true, false},
                                         {0, 5, false, true, false, true},
                                         {0, 0, false, false, false, false},
                                         {1, 9, false, false, true, true},
                                         {9, 1, true, true, false, false},
                                         {1, 9, true, true, true, true}}) {
    for (TvxValueBound bound : {vbMinimum, vbMaximum})
      EXPECT_EQ(vxIsValueBoundActive(bound, c.minAssigned, c.maxAssigned, c.minValue, c.maxValue),
                bound == vbMinimum ? c.minActive : c.maxActive)
          << c.minValue << " " << c.maxValue << " " << c.minAssigned << c.maxAssigned;
  }
  // Only the minimum 10 is active, so any number from 10 up passes, 1e300 included.
  const TvxValueBounds onlyMin{10, 0, true, false};
  EXPECT_TRUE(onlyMin.Excludes(Variant(9.99)));
  EXPECT_FALSE(onlyMin.Excludes(Variant(10)));
  EXPECT_FALSE(onlyMin.Excludes(Variant(1e300)));
  // A BCD value is compared by its number. The string "5" and Null are not excluded, although 5
  // lies below 10.
  EXPECT_TRUE(onlyMin.Excludes(Variant(StrToBcd("9.5"))));
  EXPECT_FALSE(onlyMin.Excludes(Variant("5")));
  EXPECT_FALSE(onlyMin.Excludes(Null()));
  const TvxValueBounds range{1, 9, true, true};
  EXPECT_TRUE(range.Excludes(Variant(9.5)));
  EXPECT_FALSE(range.Excludes(Variant(9)));
  // A date variant is compared by its number here: 0.5 lies below the minimum 1.
  EXPECT_TRUE(range.Excludes(VarFromDateTime(0.5)));
}

TEST_F(TextEditRules, LookupSearch) {
  const std::vector<String> items = {"Apple", "apricot", "Banana", "Ap"};
  // Items are read only through this callback, and at() throws for an index outside the list.
  const TvxLookupItemText text = [&](int i) { return items.at(size_t(i)); };
  const int count = int(items.size());

  struct Case {
    const char* typed;
    int start;
    TvxTextEditingStyle style;
    int found;
    const char* text;
    const char* tail;
  };
  // The search starts after start (-1 starts from the first item), ignores case and does not wrap:
  // "app" from 0 finds nothing, though item 0 begins with it. A list-only editor gives the typed
  // text the item's own case, so "AP" becomes "Ap", while free text keeps what was typed. tail
  // gets the rest of the found item and stays empty on a miss.
  for (const Case& c : std::vector<Case>{{"AP", -1, tesFreeText, 0, "AP", "ple"},
                                         {"AP", -1, tesListOnly, 0, "Ap", "ple"},
                                         {"apr", -1, tesListMatchedText, 1, "apr", "icot"},
                                         {"AP", 0, tesListOnly, 1, "ap", "ricot"},
                                         {"AP", 1, tesListOnly, 3, "Ap", ""},
                                         {"app", 0, tesFreeText, -1, "app", ""},
                                         {"applesauce", -1, tesFreeText, -1, "applesauce", ""},
                                         {"", -1, tesFreeText, -1, "", ""},
                                         {"c", -1, tesFreeText, -1, "c", ""}}) {
    String typed = c.typed;
    String tail;
    EXPECT_EQ(vxMatchLookupItem(typed, tail, c.start, count, c.style, text), c.found) << c.typed << " " << c.start;
    EXPECT_EQ(typed, c.text) << c.typed;
    EXPECT_EQ(tail, c.tail) << c.typed;
  }
  // The whole text must match, ignoring case; a prefix alone is not found.
  EXPECT_EQ(vxIndexOfLookupText("BANANA", count, text), 2);
  EXPECT_EQ(vxIndexOfLookupText("Banan", count, text), -1);

  // Free-text and no-text editors clear the key on a miss even with both flags off. A matched-text
  // list clears it when either flag is set, and a list-only editor only when the first flag is
  // set.
  EXPECT_TRUE(vxLookupMissClearsKey(tesFreeText, false, false));
  EXPECT_TRUE(vxLookupMissClearsKey(tesNoText, false, false));
  EXPECT_FALSE(vxLookupMissClearsKey(tesListMatchedText, false, false));
  EXPECT_TRUE(vxLookupMissClearsKey(tesListMatchedText, false, true));
  EXPECT_TRUE(vxLookupMissClearsKey(tesListMatchedText, true, false));
  EXPECT_FALSE(vxLookupMissClearsKey(tesListOnly, false, true));
  EXPECT_TRUE(vxLookupMissClearsKey(tesListOnly, true, false));
}

TEST_F(TextEditRules, LookupMoves) {
  struct Case {
    TvxEditGoDirection direction;
    int base, count;
    bool cycle;
    int index;
  };
  // First and Last ignore the base. Next from -1 gives the first item, and from the last item it
  // stays put unless cycling. With the fourth argument 8, PageUp from 9 lands on 2, PageDown from
  // 2 lands on 9, and PageDown from -1 gives 7. A page move past either end stops at that end.
  // When cycling, only a page move that starts on the end item wraps: PageDown from 9 goes to 0,
  // but from 8 it goes to 9, and PageUp from 3 stops at 0.
  for (const Case& c : std::vector<Case>{{egdFirst, 4, 10, false, 0},
                                         {egdLast, 4, 10, false, 9},
                                         {egdNext, -1, 10, false, 0},
                                         {egdNext, 9, 10, false, 9},
                                         {egdNext, 9, 10, true, 0},
                                         {egdNext, 11, 3, false, 12},
                                         {egdNext, 11, 3, true, 12},
                                         {egdPrior, 0, 10, false, 0},
                                         {egdPrior, 0, 10, true, 9},
                                         {egdPrior, 5, 10, false, 4},
                                         {egdPageDown, -1, 10, false, 7},
                                         {egdPageDown, -1, 5, false, 4},
                                         {egdPageDown, 2, 10, false, 9},
                                         {egdPageDown, 3, 10, false, 9},
                                         {egdPageDown, 9, 10, true, 0},
                                         {egdPageDown, 8, 10, true, 9},
                                         {egdPageUp, -1, 10, false, -1},
                                         {egdPageUp, -1, 10, true, 9},
                                         {egdPageUp, 9, 10, false, 2},
                                         {egdPageUp, 5, 10, false, 0},
                                         {egdPageUp, 0, 10, true, 9},
                                         {egdPageUp, 3, 10, true, 0}}) {
    EXPECT_EQ(vxLookupGoIndex(c.direction, c.base, c.count, 8, c.cycle), c.index)
        << int(c.direction) << " from " << c.base << " of " << c.count << (c.cycle ? " cycling" : "");
  }
  // A direction value outside the enumerators yields 0.
  EXPECT_EQ(vxLookupGoIndex(17, 4, 10, 8, false), 0);
}

}  // namespace

namespace {

// Keys typed into an editor over the items Alpha, Beta and Alps: printable
// characters, '\b' for Backspace. Each row starts from an empty editor.
TEST_F(TextEditRules, TypingCompletesFromTheLookupItems) {
  const std::vector<String> items = {"Alpha", "Beta", "Alps"};
  struct Case {
    TvxTextEditingStyle style;
    const char* keys;
    const char* text;
    int selStart, selLength;
    bool lookupTextMode;
    TvxLookupKeyResult last;
    // Rows that leave this out keep a fixed list selection.
    bool fixedListSelection = true;
  };
  // A found item puts its rest after the typed text and selects that tail, with lookup text mode
  // on: "a" gives "alpha", selected from 1 for 4. List styles show the item's own case. A key that
  // matches nothing is typed as it is in free text, which turns lookup text mode off; a list drops
  // it and keeps the item and the selection. Backspace takes back the last typed character and
  // searches again, so "alp" followed by Backspace selects "pha" from 2.
  for (const Case& c : std::vector<Case>{
           {tesFreeText, "a", "alpha", 1, 4, true, lkrCompleted},
           {tesListMatchedText, "a", "Alpha", 1, 4, true, lkrCompleted},
           {tesListOnly, "a", "Alpha", 1, 4, true, lkrCompleted},
           {tesFreeText, "alps", "alps", 4, 0, true, lkrCompleted},
           {tesFreeText, "alx", "alx", 3, 0, false, lkrTyped},
           {tesListMatchedText, "alx", "Alpha", 2, 3, true, lkrDropped},
           {tesListOnly, "ax", "Alpha", 1, 4, true, lkrDropped},
           // A letter that does not go on with the item starts a new
           // search only in a list that does not keep its selection.
           {tesListOnly, "ab", "Alpha", 1, 4, true, lkrDropped},
           {tesListOnly, "ab", "Beta", 1, 3, true, lkrCompleted, false},
           {tesFreeText, "alp\b", "alpha", 2, 3, true, lkrCompleted},
           {tesFreeText, "a\b", "", 0, 0, false, lkrTyped},
           {tesListOnly, "al\b\b", "Alpha", 1, 4, false, lkrDropped},
           {tesFreeText, "zz", "zz", 2, 0, false, lkrTyped},
           // The same letter again searches from the first item once
           // more: the search never wraps on to the next item.
           {tesListOnly, "aa", "Alpha", 1, 4, true, lkrDropped},
           {tesListOnly, "aa", "Alpha", 1, 4, true, lkrCompleted, false},
           {tesListOnly, "bb", "Beta", 1, 3, true, lkrDropped},
       }) {
    // Each row gets a fresh typing object with its style. Locate answers through
    // vxMatchLookupItem, always searching from the first item.
    TvxLookupTyping typing;
    typing.Style = c.style;
    typing.FixedListSelection = c.fixedListSelection;
    typing.Locate = [&](String& text, String& tail) {
      return vxMatchLookupItem(text, tail, -1, int(items.size()), c.style,
                               [&](int i) { return items.at(size_t(i)); }) >= 0;
    };
    // The default state has an empty text, the caret at 0 and nothing selected.
    TvxLookupTextState state;
    TvxLookupKeyResult result = lkrTyped;
    for (const char* key = c.keys; *key; ++key) {
      result = *key == '\b' ? typing.Backspace(state) : typing.TypeChar(state, *key);
      // What the edit itself does with a key the search left to it.
      if (result == lkrTyped && *key != '\b') {
        // The key replaces the selection and the caret moves after it, so the next key sees the
        // text the edit would hold.
        state.Text.replace(size_t(state.SelStart), size_t(state.SelLength), 1, *key);
        ++state.SelStart;
        state.SelLength = 0;
      }
    }
    EXPECT_EQ(state.Text, c.text) << c.keys;
    EXPECT_EQ(state.SelStart, c.selStart) << c.keys;
    EXPECT_EQ(state.SelLength, c.selLength) << c.keys;
    EXPECT_EQ(state.LookupTextMode, c.lookupTextMode) << c.keys;
    EXPECT_EQ(result, c.last) << c.keys;
  }

  // Backspace with nothing typed before the selected tail searches for
  // nothing: the text is emptied and lookup text mode goes off, except in
  // a list-only editor, which drops the Backspace and keeps its item.
  for (TvxTextEditingStyle style : {tesFreeText, tesListMatchedText, tesListOnly}) {
    TvxLookupTyping typing;
    typing.Style = style;
    // Locate always succeeds, so only the Backspace rule decides the outcome.
    typing.Locate = [](String&, String&) { return true; };
    // The whole text is selected with the caret at 0: nothing has been typed before the tail.
    TvxLookupTextState whole{"Alpha", 0, 5, true};
    EXPECT_EQ(typing.Backspace(whole), style == tesListOnly ? lkrDropped : lkrTyped) << int(style);
    EXPECT_EQ(whole.Text, style == tesListOnly ? "Alpha" : "") << int(style);
    EXPECT_FALSE(whole.LookupTextMode) << int(style);
  }

  // Without incremental search, typing is left to the edit; a list-only
  // editor without a fixed selection drops Backspace.
  TvxLookupTyping plain;
  plain.Incremental = false;
  plain.Locate = [](String&, String&) { return true; };
  TvxLookupTextState state;
  // With Incremental off, a key goes to the edit even though Locate would succeed.
  EXPECT_EQ(plain.TypeChar(state, 'a'), lkrTyped);
  plain.Style = tesListOnly;
  plain.FixedListSelection = false;
  // Lookup text mode is switched on first to show that the dropped Backspace still turns it off.
  state.LookupTextMode = true;
  EXPECT_EQ(plain.Backspace(state), lkrDropped);
  EXPECT_FALSE(state.LookupTextMode);
}

}  // namespace
