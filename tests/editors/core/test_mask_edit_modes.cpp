// The mask edit modes as a person uses them: a single-line edit that routes
// its keys, characters, clicks and pastes through a mode the way the masked
// editor does, typing into standard masks, regular expressions and the
// extended mode's automatic literals. The modes without an edit compile,
// format and judge texts.
#include <gtest/gtest.h>

#include "editors/vxFormats.h"
#include "platform/Streams.h"
#include "tools/fixtures/MaskLineEdit.h"

namespace {

// A one-character string holding vxMaskEditBackspace. Passing it to Type sends Backspace down the
// same path as typed characters, so kBack + kBack sends two Backspaces in one call.
const String kBack(1, vxMaskEditBackspace);

// Saves the global format settings and pins the date and time formats, with '/' as the date
// separator and ':' as the time separator. The controller's masks and the extended mode's
// separators read these settings, so the expected texts below depend on them.
class MaskEditModes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The save has to come before the reset on the next lines; otherwise TearDown would restore
    // the reset values instead of the real ones.
    saved_ = FormatSettings();
    TFormatSettings& fs = FormatSettings();
    // Starting from a default-constructed value means that no setting other than the four below
    // comes from earlier state.
    fs = TFormatSettings{};
    fs.ShortDateFormat = "dd/MM/yyyy";
    fs.DateSeparator = '/';
    fs.LongTimeFormat = "HH:mm:ss";
    fs.TimeSeparator = ':';
  }
  // Restoring the settings matters because ExEmptyTextFollowsTheLocale changes DateSeparator and
  // would otherwise leak '.' into later tests.
  void TearDown() override { FormatSettings() = saved_; }

  // Tests that count edit.Beeps() build their edit with these properties.
  static TvxMaskModeProperties Beeping() {
    TvxMaskModeProperties properties;
    properties.BeepOnError = true;
    return properties;
  }

  // The head and tail of a regular-expression mode are the control's text,
  // and that text is a prefix of a match (unless a deletion left a tail
  // that no longer fits).
  static void ExpectInStep(TMaskLineEdit& edit, bool prefixOfMatch = true) {
    // The cast gives null for a standard-mode edit, and ASSERT_NE then returns from this helper
    // only, not from the calling test.
    auto* mode = dynamic_cast<TvxMaskEditRegExprMode*>(&edit.Mode());
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->Head() + mode->Tail(), edit.Text());
    if (!prefixOfMatch) return;
    // A fresh engine compiled from the mode's own mask keeps the check independent of the mode's
    // engine state. FeedText returns the characters it accepted, so the result equals the text
    // only when every character was taken in order.
    TvxRegExpr fresh;
    TStringStream source(edit.Mode().EditMask());
    fresh.BuildFromSource(&source);
    EXPECT_EQ(fresh.FeedText(edit.Text()), edit.Text()) << "not a prefix of a match";
  }

 private:
  // Holds the caller's format settings between SetUp and TearDown.
  TFormatSettings saved_;
};

// --- Standard mode ------------------------------------------------------------------------

TEST_F(MaskEditModes, StandardTypingOverwritesAndSkipsLiterals) {
  // In Shown(), "[...]" marks the highlighted characters and '|' marks a caret between characters.
  // In "00/00", '/' is a literal and each 0 takes one digit.
  TMaskLineEdit edit(emkStandard, "00/00", Beeping());
  EXPECT_EQ(edit.Shown(), "[_]_/__");
  edit.Type("1");
  EXPECT_EQ(edit.Shown(), "1[_]/__");
  edit.Type("2");
  EXPECT_EQ(edit.Shown(), "12/[_]_");
  edit.Type("x");
  EXPECT_EQ(edit.Shown(), "12/[_]_") << "a refused character is dropped";
  EXPECT_EQ(edit.Beeps(), 0) << "and silently";
  edit.Type("3");
  EXPECT_EQ(edit.Shown(), "12/3[_]");
  // The 4 fills the last input and the caret goes past the end, so the 5 finds no position.
  edit.Type("45");
  EXPECT_EQ(edit.Shown(), "12/34|") << "the last one moves the caret to the end, the next is dropped";

  // On a literal, typing goes on at the next input position.
  edit.Click(2);
  EXPECT_EQ(edit.Shown(), "12[/]34");
  // The 9 overwrites the 3 at index 3 rather than inserting, and the highlight moves on to the 4.
  edit.Type("9");
  EXPECT_EQ(edit.Shown(), "12/9[4]");
}

TEST_F(MaskEditModes, StandardCaretKeysStepOverLiterals) {
  // The caret starts on index 0 even though '(' there is a literal; only Home moves it to index 1,
  // the first input.
  TMaskLineEdit edit(emkStandard, "(000) 000-0000");
  EXPECT_EQ(edit.Shown(), "[(]___) ___-____");
  edit.Press(mlkHome);
  EXPECT_EQ(edit.Shown(), "([_]__) ___-____") << "Home lands on the first input position";
  EXPECT_TRUE(edit.Mode().IsAtFirstInput());
  edit.Type("555");
  EXPECT_EQ(edit.Shown(), "(555) [_]__-____") << "the caret skips the literals behind the last digit";
  edit.Press(mlkLeft);
  EXPECT_EQ(edit.Shown(), "(55[5]) ___-____") << "Left goes over the literals onto the input before them";
  edit.Press(mlkRight);
  EXPECT_EQ(edit.Shown(), "(555) [_]__-____");
  edit.Press(mlkEnd);
  EXPECT_EQ(edit.Shown(), "(555) ___-____|") << "End goes behind the text";
  EXPECT_TRUE(edit.Mode().IsAtEnd());
  edit.Type("1");
  EXPECT_EQ(edit.Shown(), "(555) ___-____|") << "where nothing is typed";
  // Index 6 is the first input of the second group. The seven digits fill indices 6 to 8 and 10 to
  // 13, skipping the '-'.
  edit.Click(6);
  edit.Type("1234567");
  EXPECT_EQ(edit.Shown(), "(555) 123-4567|");
  // Each Backspace blanks one digit from the end, so the last seven positions are blank again
  // while 555 stays.
  for (int i = 0; i < 7; ++i) edit.Type(kBack);
  edit.Press(mlkHome);
  edit.Press(mlkLeft);
  EXPECT_EQ(edit.Shown(), "([5]55) ___-____") << "nothing left of the first input";

  // Without Shift, a selection collapses onto its first or last input.
  edit.Drag(4, 10);
  // Indices 4 to 9 are selected: ')', the space, inputs 6 to 8 and '-'. Left collapses the
  // selection to 6; Right, from the same drag, collapses it to 8.
  EXPECT_EQ(edit.Shown(), "(555[) ___-]____");
  edit.Press(mlkLeft);
  EXPECT_EQ(edit.Shown(), "(555) [_]__-____");
  edit.Drag(4, 10);
  edit.Press(mlkRight);
  EXPECT_EQ(edit.Shown(), "(555) __[_]-____");

  // Shift+Right extends the highlight; Shift+Left selects leftwards from
  // behind the highlighted character.
  edit.Click(7);
  edit.Press(mlkRight, true);
  // The highlight now covers indices 7 and 8. A plain Left then collapses it onto index 7.
  EXPECT_EQ(edit.Shown(), "(555) _[__]-____");
  edit.Press(mlkLeft);
  EXPECT_EQ(edit.Shown(), "(555) _[_]_-____");
  edit.Press(mlkLeft, true);
  // From index 7 the selection runs back to index 5 and takes in the space literal before the
  // first input.
  EXPECT_EQ(edit.Shown(), "(555)[ __]_-____");
}

TEST_F(MaskEditModes, StandardDeletionBlanksInputPositions) {
  // The text uses '_' for blanks. Values shorter than the mask come out right-aligned, as
  // StandardCompletenessAndDisplay shows with "5" and "12345".
  TMaskLineEdit edit(emkStandard, "!999-000;1;_");
  EXPECT_EQ(edit.Shown(), "[_]__-___");
  edit.Type("12345");
  // Five digits fill five of the six inputs, and '-' is skipped after the third.
  EXPECT_EQ(edit.Shown(), "123-45[_]");
  edit.Type(kBack);
  EXPECT_EQ(edit.Shown(), "123-4[_]_") << "Backspace blanks the character before the caret";
  edit.Type(kBack + kBack);
  // The first Backspace blanks the 4. The second passes over '-' at index 3 and blanks the 3,
  // which leaves the caret on index 2.
  EXPECT_EQ(edit.Shown(), "12[_]-___") << "and steps over the literal";
  edit.Press(mlkHome);
  edit.Press(mlkDelete);
  EXPECT_EQ(edit.Shown(), "[_]2_-___") << "Delete blanks the highlighted character";
  edit.Drag(1, 6);
  edit.Press(mlkDelete);
  // Drag(1, 6) covers indices 1 to 5, "2_-__". Each input is blanked, '-' is kept, and the
  // highlight returns to index 1.
  EXPECT_EQ(edit.Shown(), "_[_]_-___") << "a selection is blanked, its literals kept";
  edit.Press(mlkDelete, true);
  EXPECT_EQ(edit.Shown(), "_|__-___") << "Shift+Delete cuts the highlighted character";

  // A typed character replaces a whole selection.
  edit.Press(mlkHome);
  // After Home, six digits fill every input: "987-654".
  edit.Type("987654");
  edit.Drag(1, 6);
  edit.Type("1");
  // The selection "87-65" at indices 1 to 5 is replaced as follows: the 1 goes to index 1, the
  // other inputs in the selection are blanked, and the 4 outside it is untouched.
  EXPECT_EQ(edit.Shown(), "91[_]-__4");
}

TEST_F(MaskEditModes, StandardPasteOverwritesAsManyPositions) {
  TMaskLineEdit edit(emkStandard, "00-00");
  // The four characters land on indices 0, 1, 3 and 4, skipping '-'. The highlight stays on the
  // last written index instead of moving past the end.
  edit.Paste("1234");
  EXPECT_EQ(edit.Shown(), "12-3[4]");
  edit.Press(mlkHome);
  // A one-character paste overwrites index 0 and moves the highlight to index 1.
  edit.Paste("9");
  EXPECT_EQ(edit.Shown(), "9[2]-34");
  edit.Paste("8");
  EXPECT_EQ(edit.Shown(), "98-[3]4") << "a paste that ends on a literal moves past it";
}

TEST_F(MaskEditModes, StandardPerPositionCheckOfTheEdit) {
  TMaskLineEdit edit(emkStandard, "00:00", Beeping());
  // A time editor's check: hours up to 2 in the first position, and a NUL
  // answer for an hour of 24 or more.
  edit.CharFilter = [&](char& c, int position) {
    if (position == 1) return c <= '2';
    if (position == 2 && edit.Text()[0] == '2' && c > '3') c = '\0';
    return true;
  };
  edit.Type("3");
  // The 3 fails the position-1 check and is dropped silently.
  EXPECT_EQ(edit.Shown(), "[_]_:__");
  EXPECT_EQ(edit.Beeps(), 0);
  edit.Type("25");
  EXPECT_EQ(edit.Shown(), "2[_]:__");
  // The 2 is accepted. The 5 at position 2, after a leading 2, becomes NUL, which is refused with
  // one beep.
  EXPECT_EQ(edit.Beeps(), 1);
  edit.Type("3");
  // A 3 after the 2 passes the check, and the caret skips the ':' literal.
  EXPECT_EQ(edit.Shown(), "23:[_]_");
}

TEST_F(MaskEditModes, StandardDateAndTimeMasksOfTheFormatController) {
  TvxFormatController controller;
  // The mask follows the fixture's "dd/MM/yyyy" and '/' separator. Its blanks are spaces, as the
  // empty text shows.
  TMaskLineEdit date(emkStandard, controller.DateMaskStandard());
  EXPECT_EQ(date.Text(), "  /  /    ");
  date.Type("31122024");
  EXPECT_EQ(date.Shown(), "31/12/2024|");
  EXPECT_TRUE(date.Mode().IsTextComplete(date.Text()));
  EXPECT_EQ(date.Mode().FormatForDisplay(date.Text(), true), "31/12/2024");

  TMaskLineEdit dateTime(emkStandard, controller.DateTimeMaskStandard());
  dateTime.Type("07032024");
  // After eight digits, the caret skips the space literal and lands on the first hour position at
  // index 11.
  EXPECT_EQ(dateTime.Shown(), "07/03/2024 [ ] :  :  ");
  // The text plus one character is 20 characters long, one more than the mask covers.
  EXPECT_FALSE(dateTime.Mode().IsTextComplete(dateTime.Text() + "x"));
  dateTime.Type("093015");
  EXPECT_EQ(dateTime.Shown(), "07/03/2024 09:30:15|");
}

TEST_F(MaskEditModes, StandardCompletenessAndDisplay) {
  TvxMaskModeProperties ignoring;
  ignoring.IgnoreMaskBlank = true;
  // Each row holds a mask, its IgnoreMaskBlank setting, a text, and whether that text counts as
  // complete. "99" has optional digits, so "1_" passes; "00" requires both digits, so it does not.
  const struct {
    const char* mask;
    bool ignoreBlank;
    const char* text;
    bool complete;
  } cases[] = {
      // All blank is complete only with IgnoreMaskBlank; half blank never.
      {"00/00", true, "__/__", true},  {"00/00", true, "1_/__", false}, {"00/00", false, "__/__", false},
      {"00/00", false, "12/34", true}, {"99", false, "1_", true},       {"00", false, "1_", false},
      {"!(999) 000-0000;1;_", false, "(___) ___-____", false},
      {"!(999) 000-0000;1;_", true, "(___) ___-____", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.mask) + " " + c.text);
    TvxMaskModeProperties properties;
    properties.IgnoreMaskBlank = c.ignoreBlank;
    // A mode with no edit only compiles masks and judges or formats texts.
    TvxMaskEditStandardMode mode(nullptr, properties);
    mode.CompileMask(c.mask);
    EXPECT_EQ(mode.IsTextComplete(c.text), c.complete);
  }

  // A temporary mode formats values for display.
  TvxMaskEditStandardMode mode(nullptr, {});
  mode.CompileMask("!999-000;1;_");
  // The empty text fills blanks with spaces, while FormatText fills them with the mask's '_'. The
  // value "5" lands in the last input, and "12345" becomes " 12-345".
  EXPECT_EQ(mode.GetEmptyText(), "   -   ");
  EXPECT_EQ(mode.FormatText("5", false), "___-__5");
  EXPECT_EQ(mode.FormatForDisplay("12345", false), " 12-345");
  mode.CompileMask(">LL<ll;0");
  // The case markers act per position: the first two letters are upper-cased and the last two
  // lower-cased.
  EXPECT_EQ(mode.FormatText("aBcD", false), "ABcd");
  TvxMaskModeProperties upper;
  upper.CharCase = ecUpperCase;
  TvxMaskEditStandardMode asTyped(nullptr, upper);
  asTyped.CompileMask(">LL<ll;0");
  EXPECT_EQ(asTyped.FormatForDisplay("aBcD", false), "aBcD") << "the edit converts the case itself";
  mode.CompileMask("  ");
  EXPECT_EQ(mode.FormatForDisplay("abc", false), "abc") << "a blank mask is none";
}

TEST_F(MaskEditModes, PendingValueOfACompileWithoutUsableEdit) {
  // Compiled while the inner edit is missing, the mode sets the empty value
  // once the edit asks for it.
  TMaskLineEdit edit(emkStandard, "00-00");
  // Typing first makes the old text differ from the empty value, so it can be seen whether that
  // value was applied.
  edit.Type("12");
  edit.InnerEditMissing = true;
  // With the inner edit reported missing, the compile leaves the text alone until
  // ApplyPendingValue.
  edit.Mode().CompileMask("00-00");
  edit.InnerEditMissing = false;
  EXPECT_EQ(edit.Text(), "12-__");
  edit.Mode().ApplyPendingValue();
  EXPECT_EQ(edit.Text(), "__-__");
  edit.Type("3");
  // The pending flag was cleared by the first call, so the typed 3 survives this second call.
  edit.Mode().ApplyPendingValue();
  EXPECT_EQ(edit.Text(), "3_-__") << "applied once";

  TMaskLineEdit ex(emkRegExprEx, "\\d+");
  // The extended mode's pending value is the new pattern's leading fixed characters, which replace
  // the typed 5.
  ex.Type("5");
  ex.InnerEditMissing = true;
  ex.Mode().CompileMask("(\\+7)\\d+");
  ex.InnerEditMissing = false;
  ex.Mode().ApplyPendingValue();
  EXPECT_EQ(ex.Text(), "+7") << "the pattern's leading characters";
  ExpectInStep(ex);
}

// --- Regular-expression mode ----------------------------------------------------------------

TEST_F(MaskEditModes, RegExprTypingInsertsWhatThePatternAllows) {
  TMaskLineEdit edit(emkRegExpr, "\\d+", Beeping());
  // The 'a' is refused with one beep; the digits around it are appended.
  edit.Type("12a3");
  EXPECT_EQ(edit.Shown(), "123|");
  EXPECT_EQ(edit.Beeps(), 1);
  ExpectInStep(edit);
  edit.Click(1);
  // Backspace with the caret at index 1 removes the 1 and leaves "23" as the tail.
  edit.Type(kBack);
  EXPECT_EQ(edit.Shown(), "|23") << "the tail still fits";
  ExpectInStep(edit);
  edit.Press(mlkEnd);
  edit.Press(mlkDelete, true);
  EXPECT_EQ(edit.Shown(), "2|") << "Shift+Delete without a selection acts as Backspace";
  // The 3 is appended to "2"; Home and Right then put the caret between 2 and 3, where the 9 is
  // inserted.
  edit.Type("3");
  edit.Press(mlkHome);
  edit.Press(mlkRight);
  edit.Type("9");
  EXPECT_EQ(edit.Shown(), "29|3");
  ExpectInStep(edit);
}

// Typing inside the text inserts and keeps the rest; a character after
// which the rest no longer fits is refused and nothing changes. A deletion
// takes one character and leaves the rest as it is.
TEST_F(MaskEditModes, RegExprTypingKeepsTheRestOrIsRefused) {
  TMaskLineEdit a1b(emkRegExpr, "a\\db");
  // Removing the 'a' leaves "1b", which is no longer a prefix of a match, so ExpectInStep checks
  // only head plus tail.
  a1b.Type("a1b");
  a1b.Click(1);
  a1b.Type(kBack);
  EXPECT_EQ(a1b.Shown(), "|1b") << "a deletion takes one character";
  ExpectInStep(a1b, false);

  TMaskLineEdit edit(emkRegExpr, "\\d\\d-\\d\\d", Beeping());
  // All five characters fit, with no beep.
  edit.Type("12-34");
  ExpectInStep(edit);
  edit.Click(1);
  edit.Type("5");
  EXPECT_EQ(edit.Shown(), "1|2-34") << "2-34 does not fit behind 15: the 5 is refused";
  EXPECT_TRUE(edit.Mode().KeyRefused);
  EXPECT_EQ(edit.Beeps(), 1);
  ExpectInStep(edit);

  // Delete at index 1 removes the 2.
  edit.Press(mlkDelete);
  EXPECT_EQ(edit.Shown(), "1|-34") << "-34 stays, though it does not fit behind 1";
  ExpectInStep(edit, false);
  edit.Type("2");
  EXPECT_EQ(edit.Shown(), "12|-34") << "and the 2 typed back makes it fit";
  EXPECT_FALSE(edit.Mode().KeyRefused);
  ExpectInStep(edit);

  // Indices 3 and 4, "34", are selected, and the 9 replaces them.
  edit.Drag(3, 5);
  edit.Type("9");
  EXPECT_EQ(edit.Shown(), "12-9|") << "a selection is replaced";
  edit.Drag(0, 1);
  edit.Type("7");
  EXPECT_EQ(edit.Shown(), "7|2-9") << "and the rest is kept when it fits";
  ExpectInStep(edit);
  edit.Drag(1, 3);
  edit.Type("8");
  EXPECT_EQ(edit.Text(), "72-9") << "-9 would not fit behind the replacement: refused";
  EXPECT_TRUE(edit.Mode().KeyRefused);
  ExpectInStep(edit);
  // Drag(3, 1) has its anchor at 3 and its caret at 1, so "2-" is removed, and "79" is a valid
  // prefix.
  edit.Drag(3, 1);
  edit.Type(kBack);
  EXPECT_EQ(edit.Shown(), "7|9") << "a selection made leftwards, the tail fits";
  ExpectInStep(edit);
  // The whole text is selected leftwards, and Backspace empties it.
  edit.Drag(2, 0);
  edit.Type(kBack);
  EXPECT_EQ(edit.Shown(), "|");
  ExpectInStep(edit);
}

// A deletion may leave a text that fits the pattern only up to some point.
// The caret may pass that point, but nothing is typed behind it; taking the
// misfit away again lets typing go on along the pattern. Both kinds.
TEST_F(MaskEditModes, RegExprTypesNothingBehindAPointWhereTheTextStopsFitting) {
  // Each row gives the kind, the mask, the keys typed, the Backspaces that bring the text back
  // into fit, the text left, the characters retyped, and the result. In the first row, deleting
  // the 1 of "123-4567" leaves "23-4567", which fits only up to "23". Five Backspaces leave "23",
  // and "4-" then gives "234-". In the second row the extended mode inserts the '-' itself, so
  // "1234567" is typed and only "4" is retyped.
  struct Case {
    TvxEditMaskKind kind;
    const char* mask;
    const char* typed;
    int backspaces;
    const char* left;
    const char* retyped;
    const char* after;
  } const cases[] = {
      {emkRegExpr, "\\d{3}-\\d{4}", "123-4567", 5, "23|", "4-", "234-|"},
      {emkRegExprEx, "\\d{3}-\\d{4}", "1234567", 5, "23|", "4", "234-|"},
      // The fuzzer's finding: the misfit is a fixed character of the other
      // alternative, which the engine had been fed past.
      {emkRegExprEx, "x\\d\\d\x15|\\d\\d", "x12", 2, "1|", "2", "12|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    TMaskLineEdit edit(c.kind, c.mask, Beeping());
    edit.Type(c.typed);
    edit.Press(mlkHome);
    edit.Press(mlkDelete);
    ExpectInStep(edit, false);
    edit.Press(mlkEnd);
    // Captured at the end of the text, so it can be checked that both refused keys below changed
    // nothing.
    const String misfit = edit.Text();
    const int beeps = edit.Beeps();
    edit.Type("x");
    edit.Type("9");
    EXPECT_EQ(edit.Text(), misfit);
    EXPECT_EQ(edit.Beeps(), beeps + 2);
    for (int i = 0; i < c.backspaces; ++i) edit.Type(kBack);
    EXPECT_EQ(edit.Shown(), c.left);
    ExpectInStep(edit);
    edit.Type("x");
    edit.Type(c.retyped);
    EXPECT_EQ(edit.Shown(), c.after);
    ExpectInStep(edit);
  }
}

TEST_F(MaskEditModes, RegExprCaretKeysKeepHeadAndTail) {
  // Each step presses a key, with Shift when the flag is set, and checks the shown text and that
  // head plus tail still match the control.
  TMaskLineEdit edit(emkRegExpr, "[a-c]+x\\d");
  edit.Type("abcx5");
  const struct {
    TMaskLineKey key;
    bool shift;
    const char* shown;
  } steps[] = {
      {mlkHome, false, "|abcx5"}, {mlkRight, false, "a|bcx5"}, {mlkRight, true, "a[b]cx5"}, {mlkRight, true, "a[bc]x5"},
      {mlkLeft, false, "a|bcx5"}, {mlkEnd, false, "abcx5|"},   {mlkLeft, true, "abcx[5]"},  {mlkRight, false, "abcx5|"},
      {mlkHome, true, "[abcx5]"}, {mlkLeft, false, "|abcx5"},
  };
  for (const auto& step : steps) {
    edit.Press(step.key, step.shift);
    EXPECT_EQ(edit.Shown(), step.shown);
    ExpectInStep(edit);
  }
  // The third argument repeats the key: from index 0, the caret ends at index 2, between b and c.
  edit.Press(mlkRight, false, 2);
  edit.Type("c");
  EXPECT_EQ(edit.Shown(), "abc|cx5") << "the tail still fits";
  edit.Type("x");
  EXPECT_EQ(edit.Shown(), "abc|cx5") << "cx5 would not fit behind abcx: the x is refused";
  // After Enter, the next typed character is the whole text.
  edit.Enter();
  edit.Type("b");
  EXPECT_EQ(edit.Shown(), "b|");
}

TEST_F(MaskEditModes, RegExprCutAfterCaretEndsTheTextThere) {
  TMaskLineEdit edit(emkRegExpr, "\\d+");
  edit.Type("123");
  edit.Click(2);
  // Click(2) and then Left put the caret at index 1, so the tail is everything after the 1.
  edit.Press(mlkLeft);
  auto& mode = dynamic_cast<TvxMaskEditRegExprMode&>(edit.Mode());
  ASSERT_EQ(mode.Tail(), "23");
  mode.CutAfterCaret();
  EXPECT_EQ(edit.Shown(), "1|");
  EXPECT_EQ(mode.Tail(), "");
  ExpectInStep(edit);
  edit.Type("4");
  EXPECT_EQ(edit.Shown(), "14|");
}

TEST_F(MaskEditModes, RegExprPasteKeepsWhatThePatternAccepts) {
  TMaskLineEdit edit(emkRegExpr, "\\d+");
  edit.Type("12");
  // The 'a' of the pasted text is dropped; 4 and 5 are kept in order.
  edit.Paste("4a5");
  EXPECT_EQ(edit.Shown(), "1245|");
  ExpectInStep(edit);
  edit.Press(mlkHome);
  // With the caret at index 0, the paste inserts instead of replacing.
  edit.Paste("9");
  EXPECT_EQ(edit.Shown(), "9|1245");
  edit.Type("0");
  EXPECT_EQ(edit.Shown(), "90|1245");
  ExpectInStep(edit);
  edit.Mode().RefreshEditValue();
  EXPECT_EQ(edit.Shown(), "901245|") << "shown again, the caret at the end";
  edit.Type("3");
  EXPECT_EQ(edit.Shown(), "9012453|");
  ExpectInStep(edit);
}

TEST_F(MaskEditModes, RegExprFormattingAndCompleteness) {
  TvxMaskModeProperties ignoring;
  ignoring.IgnoreMaskBlank = true;
  // The strict mode counts "1" as incomplete, while the lenient one accepts a partial text.
  // Neither accepts a text that is not a prefix, such as "1a". An empty text is complete even in
  // strict mode.
  TvxMaskEditRegExprMode strict(nullptr, {}), lenient(nullptr, ignoring);
  strict.CompileMask("\\d\\d");
  lenient.CompileMask("\\d\\d");
  EXPECT_FALSE(strict.IsTextComplete("1"));
  EXPECT_TRUE(lenient.IsTextComplete("1"));
  EXPECT_TRUE(strict.IsTextComplete(""));
  EXPECT_TRUE(strict.IsTextComplete("12"));
  EXPECT_FALSE(lenient.IsTextComplete("1a"));
  // Refused characters are dropped: 'a' and 'b' go, and the 3 finds \d\d already full.
  EXPECT_EQ(strict.FormatText("1a2b3", false), "12");
  EXPECT_EQ(strict.FormatForDisplay("1a", true), "1a");
  EXPECT_EQ(strict.GetEmptyText(), "");
  // With no compiled pattern, only the empty text counts as complete.
  TvxMaskEditRegExprMode uncompiled(nullptr, {});
  EXPECT_FALSE(uncompiled.IsTextComplete("1"));
  EXPECT_TRUE(uncompiled.IsTextComplete(""));

  // Literals take the pattern's case.
  TvxMaskEditRegExprMode cased(nullptr, {});
  // By default, literals match regardless of case and are rewritten into the pattern's case.
  cased.CompileMask("ab\\d");
  EXPECT_EQ(cased.FormatText("AB1", false), "ab1");
  TvxMaskModeProperties exact;
  exact.CaseInsensitive = false;
  TvxMaskEditRegExprMode sensitive(nullptr, exact);
  sensitive.CompileMask("ab\\d");
  // With CaseInsensitive off, 'A' and 'B' fail the literals and 1 fails the literal 'a', so no
  // character is kept.
  EXPECT_EQ(sensitive.FormatText("AB1", false), "");
}

TEST_F(MaskEditModes, ABadPatternRaisesTheMaskError) {
  // Both regex kinds wrap the engine's errors in EvxMaskEditError. Its message is a heading
  // followed by each error's full text, joined by CRLF.
  for (TvxEditMaskKind kind : {emkRegExpr, emkRegExprEx}) {
    const auto mode = NewMaskEditMode(kind, nullptr);
    try {
      mode->CompileMask("*a|[b-a]");
      FAIL() << "compiled";
    } catch (const EvxMaskEditError& e) {
      EXPECT_EQ(String(e.Message()),
                "Regular expression errors:\r\nLine1, Char1: Illegal quantifier '*'\r\n"
                "Line1, Char7: The starting character of the subrange must be less than the finishing one");
    }
    // After a failed compile, formatting keeps nothing and the empty text is empty.
    EXPECT_EQ(mode->FormatText("abc", false), "") << "nothing is compiled";
    EXPECT_EQ(mode->GetEmptyText(), "");
  }
}

// --- Extended mode --------------------------------------------------------------------------

TEST_F(MaskEditModes, ExTypesAndRemovesSeparatorsWithTheirDigit) {
  TMaskLineEdit edit(emkRegExprEx, "\\d\\d-\\d\\d");
  edit.Type("12");
  // The extended mode types the '-' itself once two digits are in.
  EXPECT_EQ(edit.Shown(), "12-|");
  ExpectInStep(edit);
  edit.Type(kBack);
  // One Backspace removes the 2 together with the '-' that followed it.
  EXPECT_EQ(edit.Shown(), "1|");
  ExpectInStep(edit);

  TMaskLineEdit time(emkRegExprEx, "\\d\\d:\\d\\d", Beeping());
  time.Type("1a234");
  // The 'a' is refused with a beep, and ':' is inserted after the second digit.
  EXPECT_EQ(time.Shown(), "12:34|");
  EXPECT_EQ(time.Beeps(), 1);
  // Left from just after ':' jumps over both the separator and the digit before it, landing at
  // index 1. Right from index 1 jumps to just after the separator.
  const struct {
    TMaskLineKey key;
    const char* shown;
  } steps[] = {
      {mlkLeft, "12:3|4"},  {mlkLeft, "12:|34"},  {mlkLeft, "1|2:34"}, {mlkLeft, "|12:34"},
      {mlkRight, "1|2:34"}, {mlkRight, "12:|34"}, {mlkEnd, "12:34|"},  {mlkHome, "|12:34"},
  };
  for (const auto& step : steps) {
    time.Press(step.key);
    EXPECT_EQ(time.Shown(), step.shown);
    ExpectInStep(time);
  }
  // A click between a digit and its separator lands before the digit.
  time.Click(2);
  time.Type("9");
  EXPECT_EQ(time.Shown(), "1|2:34") << "2:34 would not fit behind 19: the 9 is refused";
  // This beep is the second, counting the 'a' refused earlier.
  EXPECT_EQ(time.Beeps(), 2);
  ExpectInStep(time);
  time.Press(mlkHome);
  // Delete at index 0 removes the 1.
  time.Press(mlkDelete);
  EXPECT_EQ(time.Shown(), "|2:34") << "2:34 stays, though it does not fit from the start";
  ExpectInStep(time, false);
}

// The fixed characters are the mask's: one typed again where the pattern
// wants input is refused with a beep like any character it does not take,
// and what follows is the input ("w0799" over the leading "w0" is w0079).
TEST_F(MaskEditModes, ExRefusesFixedCharactersTypedAgain) {
  // In "w0\d{3}" the empty text is "w0". The typed 'w' is refused (beep 1). The 0, 7 and 9 fill
  // \d{3}, and the last 9 is refused (beep 2). "+7555" likewise refuses only the '+'.
  struct Case {
    const char* mask;
    const char* typed;
    const char* shown;
    int beeps;
  } const cases[] = {
      {"w0\\d{3}", "w0799", "w0079|", 2},
      {"(\\+7)\\d+", "+7555", "+77555|", 1},
      {"\\d\\d-\\d\\d", "12-34", "12-34|", 1},
      {"\\d\\d-\\d\\d", "12--34", "12-34|", 2},
      {"\\d\\d-\\d\\d", "1234", "12-34|", 0},
      {"w0\\d{3}", "w7", "w07|", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mask << " " << c.typed);
    TMaskLineEdit edit(emkRegExprEx, c.mask, Beeping());
    // The caret goes past the leading fixed characters of the empty text before typing.
    edit.Press(mlkEnd);
    edit.Type(c.typed);
    EXPECT_EQ(edit.Shown(), c.shown);
    EXPECT_EQ(edit.Beeps(), c.beeps);
    ExpectInStep(edit);
  }
  // After a move of the caret as well.
  TMaskLineEdit edit(emkRegExprEx, "\\d\\d-\\d\\d", Beeping());
  // "12" already brings the inserted '-', so the later '-' is refused even after the caret moves
  // away and back.
  edit.Type("12");
  edit.Press(mlkLeft);
  edit.Press(mlkEnd);
  edit.Type("-");
  EXPECT_EQ(edit.Shown(), "12-|");
  EXPECT_EQ(edit.Beeps(), 1);
}

TEST_F(MaskEditModes, ExKeepsThePatternsLeadingCharacters) {
  TMaskLineEdit edit(emkRegExprEx, "(\\+7)\\d+", Beeping());
  // The pattern's leading characters are the text before anything is typed.
  EXPECT_EQ(edit.Text(), "+7") << "the empty text";
  edit.Press(mlkEnd);
  edit.Type(kBack);
  EXPECT_EQ(edit.Shown(), "+7|") << "Backspace deletes nothing";
  EXPECT_EQ(edit.Beeps(), 1);
  edit.Press(mlkHome);
  edit.Press(mlkDelete);
  EXPECT_EQ(edit.Shown(), "|+7") << "nor does Delete at the start";
  EXPECT_EQ(edit.Beeps(), 2);
  edit.Press(mlkEnd);
  edit.Type("555");
  EXPECT_EQ(edit.Shown(), "+7555|");
  ExpectInStep(edit);
  edit.Press(mlkHome);
  edit.Press(mlkRight);
  // One Right from index 0 jumps over both leading characters.
  EXPECT_EQ(edit.Shown(), "+7|555") << "the leading characters are one unit";
  edit.Press(mlkLeft);
  EXPECT_EQ(edit.Shown(), "|+7555");
  ExpectInStep(edit);

  // Replacing everything keeps them.
  edit.Drag(0, 5);
  // Even with the whole text selected, the 9 replaces only the digits, and "+7" stays.
  edit.Type("9");
  EXPECT_EQ(edit.Shown(), "+79|");
  ExpectInStep(edit);
  edit.Drag(0, 3);
  edit.Type(kBack);
  EXPECT_EQ(edit.Shown(), "+7|");
  ExpectInStep(edit);
}

TEST_F(MaskEditModes, ExTypesAPhoneNumber) {
  TMaskLineEdit edit(emkRegExprEx, "\\(\\d\\d\\d\\)\\d\\d\\d-\\d\\d\\d\\d");
  // The empty text is the pattern's leading '('.
  EXPECT_EQ(edit.Text(), "(");
  edit.Press(mlkEnd);
  edit.Type("5551234567");
  // ')' and '-' are inserted after the third and sixth digits.
  EXPECT_EQ(edit.Shown(), "(555)123-4567|");
  EXPECT_TRUE(edit.Mode().IsTextComplete(edit.Text()));
  ExpectInStep(edit);
  // Four Backspaces take 4567; the fifth takes the 3 along with the '-' before it.
  edit.Type(kBack + kBack + kBack + kBack + kBack);
  EXPECT_EQ(edit.Shown(), "(555)12|");
  EXPECT_FALSE(edit.Mode().IsTextComplete(edit.Text()));
  ExpectInStep(edit);

  // Typing in the middle inserts where the rest still fits behind it, the
  // fixed characters the longer text needs coming after it.
  edit.Press(mlkLeft);
  // Left puts the caret between 1 and 2. The 9 is inserted, and because the longer text "(555)192"
  // now needs the '-', it is appended.
  edit.Type("9");
  EXPECT_EQ(edit.Shown(), "(555)19|2-");
  ExpectInStep(edit);
  // Where the old digits would shift across the literals, the digit is
  // refused and nothing lost; typed over a selected digit, it replaces it.
  edit.Press(mlkHome);
  edit.Press(mlkRight);
  // Right from index 0 jumps over '(' to index 1.
  edit.Type("8");
  EXPECT_EQ(edit.Shown(), "(|555)192-");
  EXPECT_TRUE(edit.Mode().KeyRefused);
  ExpectInStep(edit);
  // Shift+Right selects the first 5, which the 8 then replaces.
  edit.Press(mlkRight, true);
  edit.Type("8");
  EXPECT_EQ(edit.Shown(), "(8|55)192-");
  ExpectInStep(edit);
}

TEST_F(MaskEditModes, ExAppendsTheFixedCharactersAfterAFittingTail) {
  // Deleting the x leaves 12, which now follows the other alternative and
  // needs the minus behind it: the mode types it.
  TMaskLineEdit edit(emkRegExprEx, "x\\d\\d|\\d\\d-");
  // With 'x' first, the first alternative is followed, which needs no '-'.
  edit.Type("x12");
  EXPECT_EQ(edit.Shown(), "x12|");
  edit.Press(mlkHome);
  edit.Press(mlkDelete);
  EXPECT_EQ(edit.Shown(), "|12-");
  ExpectInStep(edit);
}

TEST_F(MaskEditModes, ExChoosesAmongAlternatives) {
  // "' '" in the pattern is a quoted space. After "12", both ':' and '-' are possible, so nothing
  // is inserted.
  TMaskLineEdit edit(emkRegExprEx, "(\\d\\d:\\d\\d|\\d\\d-\\d\\d)' '(AM|PM)", Beeping());
  edit.Type("12");
  EXPECT_EQ(edit.Shown(), "12|") << "a choice between : and -";
  edit.Type("-34");
  // The space is inserted after 34, since both groups are then finished.
  EXPECT_EQ(edit.Shown(), "12-34 |");
  edit.Type("p");
  EXPECT_EQ(edit.Shown(), "12-34 PM|") << "the pattern's case, and the M follows";
  EXPECT_TRUE(edit.Mode().IsTextComplete(edit.Text()));
  edit.Type(kBack);
  // Backspace removes the P together with the M that was inserted after it.
  EXPECT_EQ(edit.Shown(), "12-34 |");
  edit.Type("x");
  EXPECT_EQ(edit.Beeps(), 1);
  ExpectInStep(edit);

  // A standalone extended mode: 'a' is forced, so it is the empty text. FormatText appends the
  // forced 'd' after "ab".
  TvxMaskEditRegExprExMode temporary(nullptr, {});
  temporary.CompileMask("a(b|c)d");
  EXPECT_EQ(temporary.GetEmptyText(), "a");
  EXPECT_EQ(temporary.FormatText("ab", false), "abd");
  EXPECT_TRUE(temporary.IsTextComplete("a")) << "the leading characters alone";
  EXPECT_FALSE(temporary.IsTextComplete("ab"));
  EXPECT_TRUE(temporary.IsTextComplete("acd"));
}

TEST_F(MaskEditModes, ExFormatsTextsWithAndWithoutTheirLiterals) {
  // Each row gives a pattern, a text, and its FormatText result. "55x5" keeps three digits and
  // drops the 'x', and the ')' is appended after the third digit. Every result is then formatted
  // again to check that nothing changes.
  const struct {
    const char* pattern;
    const char* text;
    const char* formatted;
  } cases[] = {
      {"\\(\\d\\d\\d\\)\\d\\d\\d-\\d\\d\\d\\d", "5551234567", "(555)123-4567"},
      {"\\(\\d\\d\\d\\)\\d\\d\\d-\\d\\d\\d\\d", "(555)123-4567", "(555)123-4567"},
      {"\\(\\d\\d\\d\\)\\d\\d\\d-\\d\\d\\d\\d", "(555)12", "(555)12"},
      {"\\(\\d\\d\\d\\)\\d\\d\\d-\\d\\d\\d\\d", "55x5", "(555)"},
      {"(\\+7)\\d+", "", "+7"},
      {"(\\+7)\\d+", "+7", "+7"},
      {"(\\+7)\\d+", "+75", "+75"},
      {"\\d\\d:\\d\\d", "12", "12:"},
      {"\\d\\d:\\d\\d", "1234", "12:34"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.pattern) + " " + c.text);
    TvxMaskEditRegExprExMode mode(nullptr, {});
    mode.CompileMask(c.pattern);
    EXPECT_EQ(mode.FormatText(c.text, true), c.formatted);
    EXPECT_EQ(mode.FormatText(c.formatted, true), c.formatted) << "formatting again changes nothing";
  }
}

// The empty text is what the pattern starts with as the locale stands when
// it is asked, and that text counts as complete.
TEST_F(MaskEditModes, ExEmptyTextFollowsTheLocale) {
  // Before any compile, the empty text is empty.
  TvxMaskEditRegExprExMode mode(nullptr, {});
  EXPECT_EQ(mode.GetEmptyText(), "") << "nothing compiled";
  mode.CompileMask("x/\\d");
  EXPECT_EQ(mode.GetEmptyText(), "x/");
  // The pattern's '/' follows DateSeparator when the empty text is built. After the change, "x/"
  // fails the separator, while "x." and "x.5" pass.
  FormatSettings().DateSeparator = '.';
  EXPECT_EQ(mode.GetEmptyText(), "x.");
  EXPECT_TRUE(mode.IsTextComplete("x."));
  EXPECT_FALSE(mode.IsTextComplete("x/"));
  EXPECT_TRUE(mode.IsTextComplete("x.5"));
}

TEST_F(MaskEditModes, ExDateMaskOfTheFormatController) {
  TvxFormatController controller;
  // The regex date mask comes from the fixture's date format, so '/' is inserted after the day and
  // after the month.
  TMaskLineEdit edit(emkRegExprEx, controller.DateMaskRegExpr());
  edit.Type("31");
  EXPECT_EQ(edit.Shown(), "31/|");
  edit.Type("12");
  EXPECT_EQ(edit.Shown(), "31/12/|");
  edit.Type("2024");
  EXPECT_TRUE(edit.Mode().IsTextComplete(edit.Text()));
  ExpectInStep(edit);
  edit.Press(mlkHome);
  // The first Right moves past the 3; the second jumps over the 1 and the '/' after it.
  edit.Press(mlkRight, false, 2);
  EXPECT_EQ(edit.Shown(), "31/|12/2024");
  edit.Press(mlkEnd);
  // Four Backspaces take the year; the fifth takes the 2 with the '/' that followed it.
  edit.Type(kBack + kBack + kBack + kBack + kBack);
  EXPECT_EQ(edit.Shown(), "31/1|");
  ExpectInStep(edit);
}

}  // namespace
