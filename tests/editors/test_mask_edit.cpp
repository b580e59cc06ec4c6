// The masked editor on a form under Wine, typed into with real keys: the
// locale's date masks take a typed date, refuse letters and complete the
// separators, a half-typed date is refused at exit, pastes are laid into
// the mask; and the rules of the mask properties.
#include <gtest/gtest.h>

#include <vector>

#include "editors/vxEditConsts.h"
#include "editors/vxEditorsModules.h"
#include "editors/vxFormats.h"
#include "editors/vxMaskEdit.h"
#include "platform/ui/Edit.h"
#include "support/RealInput.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"

namespace {

using real_input::Chord;
using real_input::Key;
using real_input::Pump;
using real_input::Type;
using real_input::PumpUntil;

class MaskEditControl : public ShownFormSuite<320, 160> {
 protected:
  void SetUp() override {
    edit.SetParent(form);
    edit.SetBounds(10, 10, 160, 21);
    other.SetParent(form);
    other.SetBounds(10, 60, 100, 21);
    Application->OnException = [this](TObject*, const Exception& e) { errors.push_back(e.Message()); };
    Pump();
  }
  void TearDown() override { Application->OnException = nullptr; }

  void Focus() {
    edit.SetFocus();
    Pump();
  }
  // Leaves the edit with Tab; true when the focus went.
  bool Leave() {
    Key(VK_TAB);
    return PumpUntil([&] { return other.Focused() || !errors.empty(); }) && other.Focused();
  }
  String Text() { return edit.GetDisplayText(); }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TvxMaskEdit edit{nullptr};
  TEdit other{nullptr};
  std::vector<String> errors;
};

// The locale's standard date mask (Wine: M/d/yyyy as 90/90/0000): digits
// fill the positions and step over the separators, a letter changes
// nothing, and the value is the typed date.
TEST_F(MaskEditControl, StandardDateMaskTakesATypedDate) {
  const String mask = vxFormatControllerInstance().DateMaskStandard();
  edit.GetProperties()->SetEditMask(mask);
  edit.SetEditValue(Null());
  Focus();
  Key(VK_HOME);
  Type("12");
  const String afterMonth = Text();
  Type("x");
  EXPECT_EQ(Text(), afterMonth) << "a letter is refused";
  Type("25");
  Type("2024");
  EXPECT_EQ(Text(), "12/25/2024") << "mask " << mask;
  ASSERT_TRUE(Leave());
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(VarToStr(edit.GetEditValue()), "12/25/2024");
}

// A half-typed date is refused at exit with the mask's message, "The edit
// value is invalid", and the focus stays. (The standard date mask has only
// optional positions.)
TEST_F(MaskEditControl, IncompleteDateIsReportedAtExit) {
  edit.GetProperties()->SetMaskKind(emkRegExprEx);
  edit.GetProperties()->SetEditMask(vxFormatControllerInstance().DateMaskRegExpr());
  edit.SetEditValue(Null());
  Focus();
  Type("1225");
  EXPECT_FALSE(Leave());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "The edit value is invalid");
  EXPECT_TRUE(edit.HasInputFocus());
  Key(VK_END);
  Type("2024");
  EXPECT_EQ(Text(), "12/25/2024");
  errors.clear();
  EXPECT_TRUE(Leave());
  EXPECT_TRUE(errors.empty());
}

// The locale's regular-expression date mask with auto-complete: the
// separators come by themselves after the month and the day, and go with
// the digit before them on Backspace.
TEST_F(MaskEditControl, RegularExpressionDateMaskCompletesTheSeparators) {
  edit.GetProperties()->SetMaskKind(emkRegExprEx);
  edit.GetProperties()->SetEditMask(vxFormatControllerInstance().DateMaskRegExpr());
  edit.SetEditValue(Null());
  Focus();
  Type("12");
  EXPECT_EQ(Text(), "12/");
  Type("q");
  EXPECT_EQ(Text(), "12/");
  Type("25");
  EXPECT_EQ(Text(), "12/25/");
  Key(VK_BACK);
  Pump();
  EXPECT_EQ(Text(), "12/2");
  Type("52024");
  EXPECT_EQ(Text(), "12/25/2024");
  ASSERT_TRUE(Leave());
  EXPECT_TRUE(errors.empty());
}

// Pasting 1234 at the first position of 00-00 lays it into the mask over
// the literal; Ctrl+Left goes back to the first input position, and
// Shift+Delete without a selection deletes backwards.
TEST_F(MaskEditControl, PasteAndCaretKeys) {
  edit.GetProperties()->SetEditMask("00-00;1;_");
  edit.SetEditValue(Null());
  Focus();
  Key(VK_HOME);
  Clipboard()->SetAsText("1234");
  Chord(VK_CONTROL, 'V');
  EXPECT_EQ(Text(), "12-34");
  Chord(VK_CONTROL, VK_LEFT);
  EXPECT_EQ(edit.GetSelectionStart(), 0);
  Key(VK_END);
  Chord(VK_SHIFT, VK_DELETE);
  EXPECT_EQ(Text(), "12-3_");
}

// In a regular-expression mask Delete takes away the character after the
// caret and nothing more, whether or not the rest still fits the pattern
// (the auto-complete kind takes a digit with the literal it brought), and
// Ctrl+Z brings it back. Both kinds.
TEST_F(MaskEditControl, RegularExpressionDeleteRemovesOneCharacterAndUndoRestoresIt) {
  struct Case {
    TvxEditMaskKind kind;
    int at;
    const char* after;
  } const cases[] = {
      {emkRegExpr, 0, "23-4567"},
      {emkRegExpr, 2, "12-4567"},
      {emkRegExprEx, 0, "23-4567"},
      {emkRegExprEx, 2, "124567"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " at " << c.at);
    edit.GetProperties()->SetMaskKind(c.kind);
    edit.GetProperties()->SetEditMask("\\d{3}-\\d{4}");
    edit.SetEditValue(Variant("123-4567"));
    Focus();
    Key(VK_HOME);
    for (int i = 0; i < c.at; ++i) Key(VK_RIGHT);
    Key(VK_DELETE);
    Pump();
    EXPECT_EQ(Text(), c.after);
    Chord(VK_CONTROL, 'Z');
    Pump();
    EXPECT_EQ(Text(), "123-4567");
    // The mode goes on from the restored text: the end of it is complete.
    Key(VK_END);
    Type("9");
    EXPECT_EQ(Text(), "123-4567");
    ASSERT_TRUE(Leave());
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(VarToStr(edit.GetEditValue()), "123-4567");
  }
}

// Each typed key is one undo step, in both regular-expression kinds: after
// the entry was emptied and typed again, Ctrl+Z takes back the last key,
// not everything typed since the entry was emptied, and a second Ctrl+Z
// the key before it.
TEST_F(MaskEditControl, RegularExpressionUndoTakesBackOneTypedKeyAtATime) {
  for (TvxEditMaskKind kind : {emkRegExpr, emkRegExprEx}) {
    SCOPED_TRACE(int(kind));
    edit.GetProperties()->SetMaskKind(kind);
    edit.GetProperties()->SetEditMask("\\d{3}-\\d{4}");
    edit.SetEditValue(Variant("123-4567"));
    Focus();
    Chord(VK_CONTROL, 'A');
    Key(VK_DELETE);
    Type("555-1212");
    Chord(VK_CONTROL, 'Z');
    EXPECT_EQ(Text(), "555-121");
    Chord(VK_CONTROL, 'A');
    Key(VK_DELETE);
    Type("111-1111");
    Chord(VK_CONTROL, 'Z');
    Chord(VK_CONTROL, 'Z');
    EXPECT_EQ(Text(), "111-11");
    Type("22");
    EXPECT_EQ(Text(), "111-1122");
    ASSERT_TRUE(Leave());
    EXPECT_EQ(VarToStr(edit.GetEditValue()), "111-1122");
  }
}

// A paste is one undo step, by Ctrl+V and by Shift+Insert alike, and the
// keys typed before it stay steps of their own: Ctrl+Z takes back the
// paste, then one typed key at a time.
TEST_F(MaskEditControl, RegularExpressionPasteIsOneUndoStep) {
  struct Case {
    TvxEditMaskKind kind;
    uint16_t modifier, key;
    const char* pasted;
  } const cases[] = {
      {emkRegExpr, VK_CONTROL, 'V', "-456"},
      {emkRegExpr, VK_SHIFT, VK_INSERT, "-456"},
      {emkRegExprEx, VK_CONTROL, 'V', "456"},
      {emkRegExprEx, VK_SHIFT, VK_INSERT, "456"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " key " << c.key);
    edit.GetProperties()->SetMaskKind(c.kind);
    edit.GetProperties()->SetEditMask("\\d{3}-\\d{4}");
    edit.SetEditValue(Null());
    errors.clear();
    Focus();
    Type("123");
    const String typed = Text();
    Clipboard()->SetAsText(c.pasted);
    Chord(c.modifier, c.key);
    Pump();
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(Text(), "123-456");
    Chord(VK_CONTROL, 'Z');
    EXPECT_EQ(Text(), typed);
    Chord(VK_CONTROL, 'Z');
    EXPECT_EQ(Text(), "12");
    Chord(VK_CONTROL, 'Z');
    EXPECT_EQ(Text(), "1");
    Key(VK_ESCAPE);
    Pump();
  }
}

// A value the program sets ends the undo steps of what was typed before
// it: undoing all that was typed since goes back to the program's value,
// and no further.
TEST_F(MaskEditControl, AValueTheProgramSetsEndsTheUndoSteps) {
  for (TvxEditMaskKind kind : {emkRegExpr, emkRegExprEx}) {
    SCOPED_TRACE(int(kind));
    edit.GetProperties()->SetMaskKind(kind);
    edit.GetProperties()->SetEditMask("\\d{3}-\\d{4}");
    edit.SetEditValue(Null());
    Focus();
    Type("123-4567");
    edit.SetEditValue(Variant(""));
    Type("555-1212");
    for (int i = 0; i < 10; ++i) Chord(VK_CONTROL, 'Z');
    EXPECT_EQ(Text(), "");
    Key(VK_ESCAPE);
    Pump();
  }
}

// Chooses the item of the underlined letter in a popup menu of this
// thread once one shows (a timer of the thread, which the menu's own loop
// runs).
class TMenuItemChooser {
 public:
  explicit TMenuItemChooser(uint16_t letter) {
    letter_ = letter;
    timer_ = SetTimer(nullptr, 0, 50, &Tick);
  }
  ~TMenuItemChooser() { KillTimer(nullptr, timer_); }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetCurrentThreadId(), &info) || !(info.flags & GUI_INMENUMODE)) return;
    INPUT keys[2]{};
    for (INPUT& in : keys) {
      in.type = INPUT_KEYBOARD;
      in.ki.wVk = letter_;
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
  }
  static inline uint16_t letter_ = 0;
  UINT_PTR timer_;
};

// The native edit's menu Undo takes back one step, as Ctrl+Z does, not
// everything typed.
TEST_F(MaskEditControl, TheMenusUndoTakesBackOneStepAsCtrlZDoes) {
  for (TvxEditMaskKind kind : {emkRegExpr, emkRegExprEx}) {
    SCOPED_TRACE(int(kind));
    edit.GetProperties()->SetMaskKind(kind);
    edit.GetProperties()->SetEditMask("\\d{3}-\\d{4}");
    edit.SetEditValue(Null());
    Focus();
    Type("123-4567");
    {
      TMenuItemChooser undo('U');
      real_input::RightClick(edit.ClientToScreen(TPoint(30, 10)));
      ASSERT_TRUE(PumpUntil([&] { return Text() != "123-4567"; }));
    }
    EXPECT_EQ(Text(), "123-456");
    Chord(VK_CONTROL, 'Z');
    EXPECT_EQ(Text(), "123-45");
    Key(VK_ESCAPE);
    Pump();
  }
}

// A digit typed into a full entry, at its start, inside it and at its end,
// in each mask kind: a regular expression inserts it and keeps the rest
// when the whole still fits, and refuses it otherwise, nothing lost; a
// standard mask overwrites. Ctrl+Z gives back the text before the key,
// and the value taken on leaving is the text shown.
TEST_F(MaskEditControl, ADigitTypedIntoAFullEntryKeepsTheRestOrIsRefused) {
  struct Case {
    TvxEditMaskKind kind;
    const char* mask;
    const char* text;
    int at;  // caret position, -1: End
    const char* after;
  } const cases[] = {
      {emkRegExpr, "\\d{3}-\\d{4}", "555-1212", 0, "555-1212"},
      {emkRegExpr, "\\d{3}-\\d{4}", "123-4567", 1, "123-4567"},
      {emkRegExpr, "\\d{3}-\\d{4}", "123-4567", -1, "123-4567"},
      {emkRegExprEx, "\\d{3}-\\d{4}", "555-1212", 0, "555-1212"},
      {emkRegExprEx, "\\d{3}-\\d{4}", "123-4567", 1, "123-4567"},
      {emkRegExprEx, "\\d{3}-\\d{4}", "123-4567", -1, "123-4567"},
      {emkRegExpr, "\\d+-\\d{4}", "123-4567", 0, "9123-4567"},
      {emkRegExpr, "\\d+-\\d{4}", "123-4567", 1, "1923-4567"},
      {emkRegExpr, "\\d+-\\d{4}", "123-4567", 4, "123-4567"},
      {emkRegExpr, "\\d+-\\d{4}", "123-4567", -1, "123-4567"},
      {emkRegExprEx, "\\d+-\\d{4}", "123-4567", 0, "9123-4567"},
      {emkRegExprEx, "\\d+-\\d{4}", "123-4567", 1, "1923-4567"},
      {emkRegExprEx, "\\d+-\\d{4}", "123-4567", 4, "123-4567"},
      {emkRegExprEx, "\\d+-\\d{4}", "123-4567", -1, "123-4567"},
      {emkStandard, "000-0000;1;_", "555-1212", 0, "955-1212"},
      {emkStandard, "000-0000;1;_", "555-1212", 1, "595-1212"},
      {emkStandard, "000-0000;1;_", "555-1212", -1, "555-1212"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " " << c.mask << " at " << c.at);
    edit.GetProperties()->SetMaskKind(c.kind);
    edit.GetProperties()->SetEditMask(c.mask);
    edit.SetEditValue(Variant(c.text));
    errors.clear();
    Focus();
    auto typeAtThePlace = [&] {
      Key(VK_HOME);
      if (c.at < 0) Key(VK_END);
      for (int i = 0; i < c.at; ++i) Key(VK_RIGHT);
      Type("9");
    };
    typeAtThePlace();
    EXPECT_EQ(Text(), c.after);
    EXPECT_EQ(edit.Mode()->KeyRefused, String(c.after) == c.text);
    Chord(VK_CONTROL, 'Z');
    Pump();
    EXPECT_EQ(Text(), c.text) << "Ctrl+Z gives back the text before the key";
    typeAtThePlace();
    ASSERT_TRUE(Leave());
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(VarToStr(edit.GetEditValue()), c.after);
    EXPECT_EQ(Text(), c.after);
  }
}

// An empty phone mask: End goes behind the text, where nothing can be
// typed; Home goes back to the first input position. A Tab out of the
// half-typed entry is refused with the mask's message, and typing goes on.
TEST_F(MaskEditControl, StandardMaskEndGoesBehindTheTextAndARefusedTabLeavesAWayOn) {
  edit.GetProperties()->SetMaskKind(emkStandard);
  edit.GetProperties()->SetEditMask("!(999) 000-0000;1;_");
  edit.SetEditValue(Null());
  Focus();
  EXPECT_EQ(Text(), "(___) ___-____");
  Key(VK_END);
  Pump();
  EXPECT_EQ(edit.GetSelectionStart(), 14);
  Type("5");
  EXPECT_EQ(Text(), "(___) ___-____") << "nothing is typed behind the text";
  Key(VK_HOME);
  Pump();
  EXPECT_EQ(edit.GetSelectionStart(), 1) << "over the literal onto the first input position";
  Type("555");
  EXPECT_EQ(Text(), "(555) ___-____");
  EXPECT_EQ(edit.GetSelectionStart(), 6) << "over the literals onto the next input position";
  EXPECT_FALSE(Leave());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "The edit value is invalid");
  EXPECT_TRUE(edit.HasInputFocus());
  Type("5551234567");
  EXPECT_EQ(Text(), "(555) 123-4567");
  errors.clear();
  ASSERT_TRUE(Leave());
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(VarToStr(edit.GetEditValue()), "(555) 123-4567");
}

// A literal typed where the caret stands on it steps over it and is typed
// again at the position behind it, which takes it when it takes any
// character and refuses it when it takes digits.
TEST_F(MaskEditControl, AStandardMasksLiteralTypedStepsOverItAndIsTypedAgain) {
  edit.GetProperties()->SetMaskKind(emkStandard);
  edit.GetProperties()->SetEditMask("00-CC;1;_");
  edit.SetEditValue(Null());
  Focus();
  Key(VK_HOME);
  Type("12-");
  EXPECT_EQ(Text(), "12--_") << "behind the literal the caret stepped over by itself";
  edit.SetEditValue(Null());
  Key(VK_HOME);
  Type("12");
  edit.SetSelectionStart(2);
  Type("-");
  EXPECT_EQ(Text(), "12--_") << "on the literal";
  edit.GetProperties()->SetEditMask("!(999) 000-0000;1;_");
  edit.SetEditValue(Null());
  edit.SetSelectionStart(0);
  Type("(555) 123-4567");
  EXPECT_EQ(Text(), "(555) 123-4567");
  Key(VK_ESCAPE);
  Pump();
}

// An emptied standard mask holds its value text of blanks: a space for each
// input position, the saved literals kept; it is refused at exit unless the
// properties ignore the blanks. A half-filled entry is refused with the
// mask's message either way.
TEST_F(MaskEditControl, AnEmptiedStandardMaskHoldsItsBlankValueText) {
  edit.GetProperties()->SetMaskKind(emkStandard);
  edit.GetProperties()->SetEditMask("!(999) 000-0000;1;_");
  for (bool ignoreBlank : {false, true}) {
    SCOPED_TRACE(ignoreBlank);
    edit.GetProperties()->SetIgnoreMaskBlank(ignoreBlank);
    edit.SetEditValue(Variant("(555) 123-4567"));
    errors.clear();
    Focus();
    Chord(VK_CONTROL, 'A');
    Key(VK_DELETE);
    Pump();
    EXPECT_EQ(Text(), "(___) ___-____");
    EXPECT_EQ(Leave(), ignoreBlank);
    if (ignoreBlank) {
      EXPECT_TRUE(errors.empty());
      EXPECT_EQ(VarToStr(edit.GetEditValue()), "(   )    -    ");
    } else {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0], "The edit value is invalid");
      Key(VK_ESCAPE);
      Pump();
      EXPECT_EQ(VarToStr(edit.GetEditValue()), "(555) 123-4567");
    }

    edit.SetEditValue(Null());
    errors.clear();
    Focus();
    Key(VK_HOME);
    Type("55");
    EXPECT_FALSE(Leave());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "The edit value is invalid");
    Key(VK_ESCAPE);
    Pump();
  }
  edit.GetProperties()->SetIgnoreMaskBlank(false);
}

// Ctrl+A selects the whole entry in each mask kind, as in the text edit;
// a digit typed then replaces it.
TEST_F(MaskEditControl, CtrlASelectsTheWholeEntry) {
  struct Case {
    TvxEditMaskKind kind;
    const char* mask;
    const char* after;
  } const cases[] = {
      {emkRegExpr, "\\d{3}-\\d{4}", "9"},
      {emkRegExprEx, "\\d{3}-\\d{4}", "9"},
      {emkStandard, "000-0000;1;_", "9__-____"},
      {emkStandard, "", "9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.mask);
    edit.GetProperties()->SetMaskKind(c.kind);
    edit.GetProperties()->SetEditMask(c.mask);
    edit.SetEditValue(Variant("555-1212"));
    Focus();
    Key(VK_HOME);
    Key(VK_RIGHT);
    Chord(VK_CONTROL, 'A');
    EXPECT_EQ(edit.GetSelectionStart(), 0);
    EXPECT_EQ(edit.GetSelectionLength(), 8);
    Type("9");
    EXPECT_EQ(Text(), c.after);
  }
}

// A control character (Ctrl+U is 0x15) is no character of an entry: it
// types nothing where the mask would take any character, nor at a
// literal, in each mask kind.
TEST_F(MaskEditControl, ControlCharactersTypeNothing) {
  struct Case {
    TvxEditMaskKind kind;
    const char* mask;
    const char* before;
    const char* after;
    const char* text;
  } const cases[] = {
      {emkRegExpr, ".*", "ab", "c", "abc"},
      {emkRegExprEx, ".*", "ab", "c", "abc"},
      {emkStandard, "ccc;1;_", "ab", "c", "abc"},
      {emkRegExpr, "\\d{3}-\\d{4}", "123", "-4567", "123-4567"},
      {emkRegExprEx, "\\d{3}-\\d{4}", "123", "4567", "123-4567"},
      {emkStandard, "000-0000;1;_", "123", "4567", "123-4567"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.mask);
    edit.GetProperties()->SetMaskKind(c.kind);
    edit.GetProperties()->SetEditMask(c.mask);
    edit.SetEditValue(Null());
    Focus();
    Key(VK_HOME);
    Type(c.before);
    Chord(VK_CONTROL, 'U');
    Chord(VK_CONTROL, 'B');
    Type(c.after);
    EXPECT_EQ(Text(), c.text);
    ASSERT_TRUE(Leave());
    EXPECT_EQ(VarToStr(edit.GetEditValue()), c.text);
  }
}

// A long entry in a regular-expression mask: every group typed stays, far
// past 255 characters, and the text is a complete match at the end.
TEST_F(MaskEditControl, RegularExpressionMaskTakesLongEntries) {
  for (const char* pattern : {"(\\d\\.)*\\d", "(\\d+\\.)*\\d+"}) {
    SCOPED_TRACE(pattern);
    edit.GetProperties()->SetMaskKind(emkRegExpr);
    edit.GetProperties()->SetEditMask(pattern);
    edit.SetEditValue(Null());
    Focus();
    String typed;
    for (int i = 0; i < 15; ++i) {
      Type("1.1.1.1.1.1.1.1.1.1.");
      typed += "1.1.1.1.1.1.1.1.1.1.";
    }
    Type("1");
    typed += "1";
    EXPECT_EQ(Text().size(), typed.size());
    EXPECT_EQ(Text(), typed);
    ASSERT_TRUE(Leave());
    EXPECT_TRUE(errors.empty());
  }
}

// The auto-complete kind: typing the characters the mask has put in
// already takes them as typed ("w0799" over the leading "w0" is w0799, not
// w0079), and a pattern that forces a thousand characters behind the one
// typed puts them in with it.
TEST_F(MaskEditControl, AutoCompleteTakesRetypedFixedCharactersAndLongRuns) {
  edit.GetProperties()->SetMaskKind(emkRegExprEx);
  edit.GetProperties()->SetEditMask("w0\\d{3}");
  edit.SetEditValue(Null());
  Focus();
  Key(VK_END);
  Type("w0799");
  EXPECT_EQ(Text(), "w0799");
  ASSERT_TRUE(Leave());
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(VarToStr(edit.GetEditValue()), "w0799");

  // The pattern is all fixed characters: they are the text from the start.
  edit.GetProperties()->SetEditMask("((a{10}){10}){10}");
  edit.SetEditValue(Null());
  Focus();
  Key(VK_END);
  Type("a");
  EXPECT_EQ(Text(), String(1000, 'a'));
  ASSERT_TRUE(Leave());
  edit.GetProperties()->SetEditMask("b((a{10}){10}){10}");
  edit.SetEditValue(Null());
  Focus();
  Type("b");
  EXPECT_EQ(Text(), "b" + String(1000, 'a'));
  ASSERT_TRUE(Leave());
  EXPECT_TRUE(errors.empty());
}

// A paste into a regular-expression mask, into an empty entry or over a
// part of a full one, goes in over the selection with no message of its
// own, and the text it makes is laid into the mask as any value is: the
// characters the pattern refuses are left out (the auto-complete kind adds
// the literals it lacks). That text is judged on leaving the edit: kept as
// the value when complete, refused with the mask's message when not, and
// Escape then brings the value back. What is shown is what is stored.
TEST_F(MaskEditControl, RegularExpressionPasteIsLaidIntoTheMaskAndJudgedOnLeaving) {
  struct Case {
    TvxEditMaskKind kind;
    const char* mask;
    const char* text;
    int selStart, selLength;
    const char* pasted;
    const char* shown;
    bool complete;
  } const cases[] = {
      {emkRegExpr, "\\d{3}-\\d{4}", "", 0, 0, "555-1234", "555-1234", true},
      {emkRegExpr, "\\d{3}-\\d{4}", "", 0, 0, "55x-1234", "551", false},
      {emkRegExprEx, "\\d{3}-\\d{4}", "", 0, 0, "555-1234", "555-1234", true},
      {emkRegExprEx, "\\d{3}-\\d{4}", "", 0, 0, "55x-1234", "551-234", false},
      // At the start of a full entry, over a part of one, and at its end.
      {emkRegExpr, "\\d{3}-\\d{4}", "123-4567", 0, 0, "12", "121-4567", true},
      {emkRegExpr, "\\d{3}-\\d{4}", "555-1212", 0, 2, "98", "985-1212", true},
      {emkRegExpr, "\\d{3}-\\d{4}", "555-1212", 4, 4, "9876", "555-9876", true},
      {emkRegExprEx, "\\d{3}-\\d{4}", "555-1212", 0, 3, "98", "981-212", false},
      {emkRegExpr, "\\d+-\\d{4}", "123-4567", 0, 0, "98", "98123-4567", true},
      {emkRegExpr, "\\d+-\\d{4}", "123-4567", 8, 0, "9", "123-4567", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " " << c.selStart << "+" << c.selLength << " " << c.pasted);
    edit.GetProperties()->SetMaskKind(c.kind);
    edit.GetProperties()->SetEditMask(c.mask);
    edit.SetEditValue(*c.text ? Variant(c.text) : Null());
    errors.clear();
    Focus();
    edit.SetSelectionStart(c.selStart);
    edit.SetSelectionLength(c.selLength);
    Clipboard()->SetAsText(c.pasted);
    Chord(VK_CONTROL, 'V');
    Pump();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Text(), c.shown);
    EXPECT_EQ(Leave(), c.complete);
    if (c.complete) {
      EXPECT_TRUE(errors.empty());
      EXPECT_EQ(VarToStr(edit.GetEditValue()), c.shown);
      continue;
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "The edit value is invalid");
    Key(VK_ESCAPE);
    Pump();
    EXPECT_EQ(VarToStr(edit.GetEditValue()), c.text);
    EXPECT_EQ(Text(), c.text);
    errors.clear();
    EXPECT_TRUE(Leave());
  }
}

// The settings of the mask properties, without an edit.
TEST(MaskEditProperties, Rules) {
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  TvxMaskEditProperties p(nullptr);
  EXPECT_TRUE(p.ValidateOnEnter());
  EXPECT_TRUE(p.CaseInsensitive());

  // Blanks are no mask.
  p.SetEditMask(" \t ");
  EXPECT_FALSE(p.IsMasked());

  // A bad regular expression is refused and the old mask stays.
  p.SetMaskKind(emkRegExpr);
  p.SetEditMask("\\d+");
  EXPECT_THROW(p.SetEditMask("a{3,2}"), EvxMaskEditError);
  EXPECT_EQ(p.GetEditMask(), "\\d+");

  // Upper case keeps literals matching in either case.
  p.SetCharCase(ecUpperCase);
  p.SetCaseInsensitive(false);
  EXPECT_TRUE(p.CaseInsensitive());

  // A masked edit has no length limit of its own.
  p.SetMaxLength(5);
  EXPECT_EQ(p.GetMaxLength(), 0);

  // Unfocused, the standard mask 00;0 shows a blank where nothing was
  // typed, or the blank character when blanks are always shown.
  p.SetMaskKind(emkStandard);
  p.SetEditMask("00;0;_");
  EXPECT_EQ(VarToStr(p.PrepareDisplayValue(Variant("5"), false)), "5 ");
  p.SetAlwaysShowBlanksAndLiterals(true);
  EXPECT_EQ(VarToStr(p.PrepareDisplayValue(Variant("5"), false)), "5_");

  // An all-blank text is valid only with IgnoreMaskBlank; a half-filled one
  // never is.
  auto valid = [&p](const char* text) {
    Variant value(text);
    String message;
    bool error = false;
    p.ValidateDisplayValueFor(value, message, error, nullptr);
    return !error;
  };
  EXPECT_FALSE(valid("__"));
  EXPECT_FALSE(valid("5_"));
  p.SetIgnoreMaskBlank(true);
  EXPECT_TRUE(valid("__"));
  EXPECT_FALSE(valid("5_"));
  EXPECT_TRUE(valid("56"));

  TvxRegisteredClasses& registered = vxRegisteredEditPropertiesList();
  const int index = registered.IndexOf(TvxMaskEditProperties::ClassInfo());
  ASSERT_GE(index, 0);
  EXPECT_EQ(registered.Descriptions(index), "MaskEdit|Represents a generic masked edit control.");
}

// In a filter row a masked editor offers the like-type operators (7 and 8)
// only when unmasked over text, types in the extended regular-expression
// mode, and selects its text on entry only when unmasked.
TEST(MaskEditProperties, FilterHelper) {
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  ASSERT_EQ(vxFilterEditsController().FindHelper(TvxMaskEditProperties::ClassInfo()),
            TvxFilterMaskEditHelper::ClassInfo());
  const auto& helper = static_cast<const TvxFilterMaskEditHelper&>(TvxFilterMaskEditHelper::ClassInfo()->Helper());
  const TvxValueTypeClass text = TvxStringValueType::ValueType();
  const TvxFilterOperators like = vxFilterOperator(7) | vxFilterOperator(8);
  TvxMaskEditProperties unmasked(nullptr), masked(nullptr);
  masked.SetMaskKind(emkRegExpr);
  masked.SetEditMask("\\d\\d");
  EXPECT_EQ(helper.AllowedFilterOperatorsFor(&unmasked, text, false) & like, like);
  EXPECT_EQ(helper.AllowedFilterOperatorsFor(&masked, text, false) & like, 0u);
  EXPECT_EQ(helper.AllowedFilterOperatorsFor(&unmasked, TvxIntegerValueType::ValueType(), false) & like, 0u);
  EXPECT_EQ(helper.AllowedFilterOperatorsFor(&masked, text, true) & vxFilterOperator(14), vxFilterOperator(14));
  EXPECT_EQ(helper.GetAllowedFilterOperators(text, false) & like, 0u);

  TvxMaskEditProperties filter(nullptr);
  helper.PrepareFilterProperties(&filter, masked, false);
  EXPECT_EQ(filter.MaskKind(), emkRegExprEx);
  EXPECT_EQ(filter.GetEditMask(), "\\d\\d");
  EXPECT_FALSE(filter.AutoSelect());
  helper.PrepareFilterProperties(&filter, unmasked, false);
  EXPECT_TRUE(filter.AutoSelect());
}

// A new kind alone drops a mask of the other syntax; set together in one
// update, the new mask stays.
TEST_F(MaskEditControl, KindChangeAndMask) {
  TvxMaskEditProperties* p = edit.GetProperties();
  p->SetMaskKind(emkStandard);
  p->SetEditMask("000");
  p->SetMaskKind(emkRegExpr);
  EXPECT_EQ(p->StoredEditMask(), "");
  p->SetMaskKind(emkStandard);
  p->BeginPropertiesUpdate();
  p->SetMaskKind(emkRegExprEx);
  p->SetEditMask("\\d\\d");
  p->EndPropertiesUpdate(true);
  EXPECT_EQ(p->StoredEditMask(), "\\d\\d");
  EXPECT_EQ(edit.Mode()->ReportMaskKind(), emkRegExprEx);
}

// Back to normal case, the native edit has stopped converting letters by
// the time the mask shows the value again; in upper case it converts.
TEST_F(MaskEditControl, BackInNormalCaseTheNativeEditStopsConvertingBeforeTheValueIsShownAgain) {
  struct Probe : TvxMaskEdit {
    using TvxMaskEdit::TvxMaskEdit;
    std::vector<TEditCharCase> casesSeen;
    void ApplyValidatedDisplayValue(const String& text) override {
      IvxInnerTextEdit* inner = QueryInnerTextEdit();
      casesSeen.push_back(inner->GetCharCase());
      inner->SetText(text);
    }
  };
  Probe probe(nullptr);
  probe.SetParent(form);
  probe.SetBounds(10, 100, 160, 21);
  Pump();
  TvxMaskEditProperties* p = probe.GetProperties();
  p->SetEditMask("cccccc;0; ");
  p->SetCharCase(ecUpperCase);
  probe.SetEditValue(Variant("abc"));
  EXPECT_EQ(probe.GetDisplayText(), "ABC   ");
  probe.casesSeen.clear();
  p->SetCharCase(ecNormal);
  ASSERT_FALSE(probe.casesSeen.empty());
  EXPECT_EQ(probe.casesSeen.front(), ecNormal);
  EXPECT_EQ(probe.GetDisplayText(), "abc   ");
  EXPECT_EQ(VarToStr(probe.GetEditValue()), "abc");
}

}  // namespace
