// The masked editor on a form under Wine, typed into with real keys: the
// locale's date masks take a typed date, refuse letters and complete the
// separators, a half-typed date is refused at exit, pastes are laid into
// the mask; and the rules of the mask properties.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editors/vxEditConsts.h"
#include "editors/vxEditorsModules.h"
#include "editors/vxFormats.h"
#include "editors/vxMaskEdit.h"
#include "editors/InnerMessageLog.h"
#include "platform/ui/Edit.h"
#include "support/RealInput.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Panel.h"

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
  EXPECT_TRUE(edit.IsFocusedWithInner());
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
// (the auto-complete kind takes a digit with the literal it brought). Both
// kinds.
TEST_F(MaskEditControl, RegularExpressionDeleteRemovesOneCharacter) {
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
    Key(VK_ESCAPE);
    Pump();
  }
}

// A paste by Ctrl+V and by Shift+Insert alike goes into the mask after
// the keys typed before it.
TEST_F(MaskEditControl, RegularExpressionPasteGoesOnFromTheTypedKeys) {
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
    Clipboard()->SetAsText(c.pasted);
    Chord(c.modifier, c.key);
    Pump();
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(Text(), "123-456");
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

// The native edit's menu Undo is the native edit's own: after a Backspace
// it gives the character back, and the mode goes on from the text it
// brought back (the end of it is complete, a digit typed there is refused).
TEST_F(MaskEditControl, TheMenusUndoIsTheNativeEditsAndTheModeTakesItsText) {
  for (TvxEditMaskKind kind : {emkRegExpr, emkRegExprEx}) {
    SCOPED_TRACE(int(kind));
    edit.GetProperties()->SetMaskKind(kind);
    edit.GetProperties()->SetEditMask("\\d{3}-\\d{4}");
    edit.SetEditValue(Variant("123-4567"));
    errors.clear();
    Focus();
    Key(VK_END);
    Key(VK_BACK);
    Pump();
    ASSERT_EQ(Text(), "123-456");
    {
      TMenuItemChooser undo('U');
      real_input::RightClick(edit.ClientToScreen(TPoint(30, 10)));
      ASSERT_TRUE(PumpUntil([&] { return Text() != "123-456"; }));
    }
    EXPECT_EQ(Text(), "123-4567");
    Key(VK_END);
    Type("9");
    EXPECT_EQ(Text(), "123-4567");
    ASSERT_TRUE(Leave());
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(VarToStr(edit.GetEditValue()), "123-4567");
  }
}

// A digit typed into a full entry, at its start, inside it and at its end,
// in each mask kind: a regular expression inserts it and keeps the rest
// when the whole still fits, and refuses it otherwise, nothing lost; a
// standard mask overwrites. The value taken on leaving is the text shown.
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
    Key(VK_HOME);
    if (c.at < 0) Key(VK_END);
    for (int i = 0; i < c.at; ++i) Key(VK_RIGHT);
    Type("9");
    EXPECT_EQ(Text(), c.after);
    EXPECT_EQ(edit.Mode()->KeyRefused, String(c.after) == c.text);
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
  EXPECT_TRUE(edit.IsFocusedWithInner());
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
    edit.SelectAllText();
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

// A standard mask blanks a deleted selection one input position after the
// other, each shown as it is blanked (the literal stays), and shows a typed
// character by setting the whole text, so the native edit holds nothing to
// undo.
TEST_F(MaskEditControl, StandardMaskShowsEachBlankedPositionAndSetsTypedCharacters) {
  edit.GetProperties()->SetEditMask("00-00;1;_");
  edit.SetEditValue(Variant("12-34"));
  Focus();
  std::vector<String> shown;
  edit.GetProperties()->OnChange = [&](TObject*) { shown.push_back(Text()); };
  edit.SetSelection(0, 5);
  Key(VK_DELETE);
  Pump();
  EXPECT_EQ(shown, (std::vector<String>{"_2-34", "__-34", "__-_4", "__-__"}));
  EXPECT_EQ(edit.GetSelectionStart(), 0);

  shown.clear();
  Type("7");
  EXPECT_EQ(shown, std::vector<String>{"7_-__"});
  EXPECT_EQ(SendMessageA(edit.InnerControl()->Handle(), EM_CANUNDO, 0, 0), 0);
  edit.GetProperties()->OnChange = nullptr;
}

// Put up in place by a key, a masked editor hooks nothing: its native edit
// takes the focus as it comes and does not redraw until the key is in,
// which the mask has placed (the native edit is given no character).
// Unmasked it is a text editor, whose native edit takes the focus message
// only once the key is in.
TEST_F(MaskEditControl, InplaceActivationByKeyHoldsTheRedrawingOfAMaskedNativeEdit) {
  struct Case {
    const char* mask;
    const char* messages;
    const char* text;
  } const cases[] = {
      {"00-00;1;_", " redraw 0 focus redraw 1", "1_-__"},
      {"", " char focus", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    TPanel host(nullptr);
    host.SetParent(form);
    host.SetBounds(180, 10, 130, 60);
    TvxMaskEdit inplace(nullptr, true);
    inplace.SetVisible(false);
    inplace.SetParent(&host);
    inplace.SetBounds(5, 5, 120, 21);
    inplace.GetProperties()->SetEditMask(c.mask);
    inplace.SetEditValue(Null());
    TWindowMessageLog native(inplace.InnerControl()->Handle());
    std::unique_ptr<TvxCustomEditData> data;
    inplace.ActivateInplaceByKey('1', data);
    Pump();
    EXPECT_EQ(native.Log, c.messages);
    char shown[32] = {};
    GetWindowTextA(inplace.InnerControl()->Handle(), shown, sizeof shown);
    EXPECT_STREQ(shown, c.text);
  }
}

// The auto-complete kind: the characters the mask has put in are not
// typed again, so "w0799" typed behind the leading "w0" refuses the w and
// the 0 is input (w0079); and a pattern that forces a thousand characters
// behind the one typed puts them in with it.
TEST_F(MaskEditControl, AutoCompleteRefusesRetypedFixedCharactersAndTakesLongRuns) {
  edit.GetProperties()->SetMaskKind(emkRegExprEx);
  edit.GetProperties()->SetEditMask("w0\\d{3}");
  edit.SetEditValue(Null());
  Focus();
  Key(VK_END);
  Type("w0799");
  EXPECT_EQ(Text(), "w0079");
  ASSERT_TRUE(Leave());
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(VarToStr(edit.GetEditValue()), "w0079");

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
// A text sent to the masked editor as its window text becomes the value
// through the mask: laid into the positions, the literals kept in the value
// only when the mask saves them, and the blanks of unfilled positions
// dropped.
TEST_F(MaskEditControl, AWindowTextBecomesTheValueThroughTheMask) {
  const struct {
    const char* mask;
    const char* text;
    const char* value;
  } cases[] = {
      {"00-00;1", "1234", "12-34"},
      {"00-00;0", "1234", "1234"},
      {"00-00;1", "12-34", "12-34"},
      {"99-99;1", "12", "12-  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask + String(" ") + c.text);
    edit.GetProperties()->SetEditMask(c.mask);
    edit.SetEditValue(Null());
    Pump();
    EXPECT_EQ(SendMessageA(edit.Handle(), WM_SETTEXT, 0, LPARAM(c.text)), 1);
    EXPECT_EQ(VarToStr(edit.GetEditValue()), c.value);
  }
  // While the edit has the focus too: the value is there at once.
  edit.GetProperties()->SetEditMask("00-00;1");
  edit.SetEditValue(Null());
  Focus();
  EXPECT_EQ(SendMessageA(edit.Handle(), WM_SETTEXT, 0, LPARAM("5678")), 1);
  EXPECT_EQ(VarToStr(edit.GetEditValue()), "56-78");
  EXPECT_EQ(Text(), "56-78");
  EXPECT_TRUE(errors.empty());
}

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

  // The description is the string table's own, whatever text replaced it.
  ASSERT_TRUE(vdResStringRepositoryInstance().ReplaceString("svxSEditRepositoryMaskItem", "Masque|Un autre texte"));
  vxMaskEditFinalization();
  vxMaskEditInitialization();
  vdResStringRepositoryInstance().RestoreStrings();
  const int again = registered.IndexOf(TvxMaskEditProperties::ClassInfo());
  ASSERT_GE(again, 0);
  EXPECT_EQ(registered.Descriptions(again), "MaskEdit|Represents a generic masked edit control.");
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
