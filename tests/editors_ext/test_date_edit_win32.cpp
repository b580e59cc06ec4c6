// The date editor on a form under Wine, driven by real input: its calendar
// opened by the button and by a key, a day picked by a click and by keys
// with the time kept, Escape leaving the value, Today and Clear, the time
// editor of the date-time kind, a date typed through the locale's mask,
// the bounds taken when the focus leaves, and the module's registration.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "editors/vxEditorsModules.h"
#include "editors/vxFilterControlUtils.h"
#include "editors/vxFormats.h"
#include "editors_ext/vxDateEdit.h"
#include "editors_ext/vxEditorsExtModules.h"
#include "editors_ext/vxTimeEdit.h"
#include "platform/ui/Edit.h"
#include "support/RealInput.h"
#include "foundation/vxGeometry.h"
#include "platform/FormatSettings.h"
#include "platform/ui/Forms.h"

// Named, so that its helpers stay apart from the other files of the
// program's unity build.
namespace date_edit_win32 {

using real_input::Chord;
using real_input::Key;
using real_input::MouseTo;
using real_input::Pump;
using real_input::PumpUntil;

TDateTime Ymd(int y, int m, int d) { return EncodeDate(y, m, d); }
TDateTime Hm(int h, int m) { return EncodeTime(h, m, 0, 0); }

// Times split off and joined again differ in the last bits.
constexpr double kSecond = 1.0 / 86400;

class DateEditWin32 : public ShownFormSuite<420, 360> {
 protected:
  void SetUp() override {
    edit = new TvxDateEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 150, 21);
    other = new TEdit(form);
    other->SetParent(form);
    other->SetBounds(10, 300, 100, 21);
    Pump();
  }
  void TearDown() override {
    edit->SetPopupVisible(false);
    Pump();
    delete edit;
    delete other;
    MouseTo(form->ClientToScreen({410, 350}), false);
    Pump();
  }
  void Focus() {
    edit->SetFocus();
    Pump();
  }
  void WaitOpen() {
    ASSERT_TRUE(PumpUntil([&] { return edit->PopupVisible(); }));
    ASSERT_TRUE(edit->Calendar());
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(edit->Calendar()->Handle()); }));
  }
  // Empties the text by keys.
  static void EraseText() {
    Key(VK_END);
    for (int i = 0; i < 12; ++i) Key(VK_BACK);
  }
  void WaitClosed() { ASSERT_TRUE(PumpUntil([&] { return !edit->PopupVisible(); })); }
  // The pointer rests on the button before it presses it.
  void OpenByButton() {
    const TPoint at = edit->ClientToScreen(vxRectCenterPoint(edit->GetViewInfo()->Button(0)->Bounds));
    MouseTo(at, false);
    Pump();
    real_input::MouseAt(at, MOUSEEVENTF_LEFTDOWN);
    real_input::MouseAt(at, MOUSEEVENTF_LEFTUP);
    WaitOpen();
  }
  void OpenByKey() {
    Focus();
    Chord(VK_MENU, VK_DOWN);
    WaitOpen();
  }
  // The screen centre of a date's cell in the open calendar.
  TPoint DayPoint(TDateTime date) {
    TvxPopupCalendar* calendar = edit->Calendar();
    for (int row = 0; row < 6; ++row)
      for (int col = 0; col < 7; ++col)
        if (calendar->GetCellDate(col, row) == date)
          return calendar->ClientToScreen(vxRectCenterPoint(calendar->Layout().CellRect(col, row)));
    ADD_FAILURE() << "no cell for " << DateToStr(date);
    return TPoint();
  }
  void ClickButton(TCalendarButton b) {
    TvxButton* button = edit->Calendar()->Button(b);
    ASSERT_TRUE(button->Visible());
    MouseTo(button->ClientToScreen(TPoint(button->Width() / 2, button->Height() / 2)), true);
    WaitClosed();
  }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TvxEditorsExtModules editorsExt_;
  TvxDateEdit* edit = nullptr;
  TEdit* other = nullptr;
};

// The calendar opens by its button on the value's month; 20 May picked by a
// click keeps the value's time, as it does without the button's press on
// the day reaching anything else.
TEST_F(DateEditWin32, APickedDayKeepsTheTime) {
  edit->SetDate(Ymd(2021, 4, 3) + Hm(14, 30));
  EXPECT_NEAR(edit->SavedTime(), Hm(14, 30), kSecond);
  Focus();
  ASSERT_NO_FATAL_FAILURE(OpenByButton());
  TvxPopupCalendar* calendar = edit->Calendar();
  EXPECT_EQ(calendar->Parent(), edit->PopupWindow());
  EXPECT_EQ(calendar->FirstDate(), Ymd(2021, 4, 1));
  EXPECT_EQ(calendar->SelectDate(), Ymd(2021, 4, 3));
  EXPECT_NEAR(edit->PopupStartDate(), Ymd(2021, 4, 3) + Hm(14, 30), kSecond);
  MouseTo(calendar->ClientToScreen(vxRectCenterPoint(calendar->Layout().Arrows[1])), true);
  ASSERT_TRUE(PumpUntil([&] { return calendar->FirstDate() == Ymd(2021, 5, 1); }));
  MouseTo(DayPoint(Ymd(2021, 5, 20)), true);
  ASSERT_NO_FATAL_FAILURE(WaitClosed());
  EXPECT_EQ(edit->CloseReason(), pcrAccept);
  EXPECT_NEAR(edit->Date(), Ymd(2021, 5, 20) + Hm(14, 30), kSecond);
  EXPECT_TRUE(edit->ModifiedAfterEnter());

  // Without SaveTime the picked day is the whole value.
  edit->Properties()->SetSaveTime(false);
  edit->SetDate(Ymd(2021, 5, 11) + Hm(14, 30));
  ASSERT_NO_FATAL_FAILURE(OpenByButton());
  MouseTo(DayPoint(Ymd(2021, 5, 20)), true);
  ASSERT_NO_FATAL_FAILURE(WaitClosed());
  EXPECT_EQ(edit->Date(), Ymd(2021, 5, 20));
}

// Alt+Down and F4 open it; the keys move the day by day, week and month,
// Enter takes it; Escape closes and leaves the value; F4 and Alt+Up close
// it again.
TEST_F(DateEditWin32, KeysOpenMoveAndChoose) {
  edit->SetDate(Ymd(2021, 4, 3) + Hm(14, 30));
  ASSERT_NO_FATAL_FAILURE(OpenByKey());
  TvxPopupCalendar* calendar = edit->Calendar();
  Key(VK_RIGHT);
  Key(VK_DOWN);
  Key(VK_NEXT);
  ASSERT_TRUE(PumpUntil([&] { return calendar->SelectDate() == Ymd(2021, 5, 11); }))
      << DateToStr(calendar->SelectDate());
  Key(VK_ESCAPE);
  ASSERT_NO_FATAL_FAILURE(WaitClosed());
  EXPECT_EQ(edit->CloseReason(), pcrCancel);
  EXPECT_NEAR(edit->Date(), Ymd(2021, 4, 3) + Hm(14, 30), kSecond);

  Key(VK_F4);
  ASSERT_NO_FATAL_FAILURE(WaitOpen());
  EXPECT_EQ(calendar->SelectDate(), Ymd(2021, 4, 3));
  Key(VK_LEFT);
  ASSERT_TRUE(PumpUntil([&] { return calendar->SelectDate() == Ymd(2021, 4, 2); }));
  Key(VK_RETURN);
  ASSERT_NO_FATAL_FAILURE(WaitClosed());
  EXPECT_NEAR(edit->Date(), Ymd(2021, 4, 2) + Hm(14, 30), kSecond);
  // The text shows the date; the time stays out of sight.
  EXPECT_EQ(edit->GetDisplayText(), "4/2/2021");

  // F4 and Alt+Up close without a choice.
  for (uint16_t key : {uint16_t(VK_F4), uint16_t(VK_UP)}) {
    Key(VK_F4);
    ASSERT_NO_FATAL_FAILURE(WaitOpen());
    Key(VK_RIGHT);
    if (key == VK_UP)
      Chord(VK_MENU, VK_UP);
    else
      Key(VK_F4);
    ASSERT_NO_FATAL_FAILURE(WaitClosed());
    EXPECT_EQ(edit->CloseReason(), pcrToggle);
    EXPECT_NEAR(edit->Date(), Ymd(2021, 4, 2) + Hm(14, 30), kSecond);
  }

  // Tab closes it and moves on, taking the day only when the popup's value
  // is posted on Tab.
  for (bool post : {false, true}) {
    SCOPED_TRACE(post);
    edit->Properties()->SetPostPopupValueOnTab(post);
    ASSERT_NO_FATAL_FAILURE(OpenByKey());
    Key(VK_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return calendar->SelectDate() == Ymd(2021, 4, 3); }));
    Key(VK_TAB);
    ASSERT_NO_FATAL_FAILURE(WaitClosed());
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == other->Handle(); }));
    EXPECT_NEAR(edit->Date(), Ymd(2021, 4, post ? 3 : 2) + Hm(14, 30), kSecond);
  }
}

// The typing edit shows no hint while the calendar is open, and does again
// once it is closed.
TEST_F(DateEditWin32, TheTypingEditShowsNoHintWhileOpen) {
  auto hintShown = [&] {
    THintInfo info;
    info.HintControl = edit->InnerControl();
    return edit->InnerControl()->Perform(CM_HINTSHOW, 0, LPARAM(&info)) == 0;
  };
  Focus();
  EXPECT_TRUE(hintShown());
  ASSERT_NO_FATAL_FAILURE(OpenByKey());
  EXPECT_FALSE(hintShown());
  Key(VK_ESCAPE);
  ASSERT_NO_FATAL_FAILURE(WaitClosed());
  EXPECT_TRUE(hintShown());
}

// Today takes today at the value's time, Clear empties the editor; picking
// the date that shows leaves the editor unmodified.
TEST_F(DateEditWin32, TodayClearAndTheSameDay) {
  edit->SetDate(Ymd(2021, 4, 3) + Hm(14, 30));
  Focus();
  ASSERT_NO_FATAL_FAILURE(OpenByButton());
  ASSERT_TRUE(edit->Calendar()->Button(btnToday)->Visible());
  ASSERT_NO_FATAL_FAILURE(ClickButton(btnToday));
  EXPECT_NEAR(edit->Date(), vxDatePartOf(Now()) + Hm(14, 30), kSecond);
  ASSERT_NO_FATAL_FAILURE(OpenByButton());
  ASSERT_NO_FATAL_FAILURE(ClickButton(btnClear));
  EXPECT_EQ(edit->Date(), vxNullDate);
  EXPECT_TRUE(VarIsNull(edit->GetEditValue()));
  EXPECT_EQ(edit->GetDisplayText(), "");

  edit->SetDate(Ymd(2021, 4, 3));
  other->SetFocus();
  Focus();
  ASSERT_FALSE(edit->ModifiedAfterEnter());
  ASSERT_NO_FATAL_FAILURE(OpenByKey());
  Key(VK_RETURN);
  ASSERT_NO_FATAL_FAILURE(WaitClosed());
  EXPECT_FALSE(edit->ModifiedAfterEnter());
  EXPECT_EQ(edit->Date(), Ymd(2021, 4, 3));
}

// In the date-time kind the popup shows the value's time in its editor and
// on the clock; a typed hour and OK give the selected day at that time.
// Escape in the time editor that is being edited stays there; on a button
// it cancels.
TEST_F(DateEditWin32, TheDateTimeKindTakesTheTimeOfThePopup) {
  edit->Properties()->SetKind(ckDateTime);
  edit->SetDate(Ymd(2021, 4, 3) + Hm(14, 30));
  ASSERT_NO_FATAL_FAILURE(OpenByKey());
  TvxPopupCalendar* calendar = edit->Calendar();
  TvxTimeEdit* time = calendar->TimeEdit();
  ASSERT_TRUE(time->Visible());
  ASSERT_TRUE(calendar->Button(btnOk)->Visible());
  ASSERT_TRUE(calendar->Button(btnNow)->Visible());
  EXPECT_NEAR(time->Time(), Hm(14, 30), kSecond);
  EXPECT_NEAR(calendar->Clock()->Time(), Hm(14, 30), kSecond);
  Key(VK_RIGHT);
  ASSERT_TRUE(PumpUntil([&] { return calendar->SelectDate() == Ymd(2021, 4, 4); }));
  // Into the time editor: its hours typed over.
  MouseTo(time->ClientToScreen(TPoint(4, time->Height() / 2)), true);
  ASSERT_TRUE(PumpUntil([&] { return time->IsFocusedWithInner(); }));
  // The hours typed over keep the half of the day on a 12-hour clock.
  const TDateTime typed = calendar->Use24HourFormat() ? Hm(9, 30) : Hm(21, 30);
  auto typeHours = [&] {
    Key(VK_HOME);
    real_input::Type("09");
    ASSERT_TRUE(PumpUntil([&] { return std::abs(time->Time() - typed) < kSecond; })) << FormatDateTime("hh:nn:ss", time->Time());
  };
  typeHours();
  EXPECT_NEAR(calendar->Clock()->Time(), typed, kSecond);
  Key(VK_ESCAPE);
  Pump();
  EXPECT_TRUE(edit->PopupVisible());
  EXPECT_TRUE(time->IsFocusedWithInner());
  typeHours();
  ASSERT_NO_FATAL_FAILURE(ClickButton(btnOk));
  EXPECT_NEAR(edit->Date(), Ymd(2021, 4, 4) + typed, kSecond);

  // Escape on one of the popup's buttons cancels.
  ASSERT_NO_FATAL_FAILURE(OpenByKey());
  edit->Calendar()->Button(btnNow)->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return edit->Calendar()->Button(btnNow)->Focused(); }));
  Key(VK_ESCAPE);
  ASSERT_NO_FATAL_FAILURE(WaitClosed());
  EXPECT_EQ(edit->CloseReason(), pcrCancel);
  EXPECT_NEAR(edit->Date(), Ymd(2021, 4, 4) + typed, kSecond);
}

// Typed through the locale's mask the date keeps the value's time; a date
// beyond a bound becomes the bound as the focus leaves.
TEST_F(DateEditWin32, TypedDatesAndTheBounds) {
  edit->SetDate(Ymd(2021, 4, 3) + Hm(14, 30));
  Focus();
  EraseText();
  // The mask puts the separators in.
  real_input::Type("10202021");
  ASSERT_TRUE(PumpUntil([&] { return edit->GetDisplayText() == "10/20/2021"; })) << edit->GetDisplayText();
  other->SetFocus();
  Pump();
  EXPECT_NEAR(edit->Date(), Ymd(2021, 10, 20) + Hm(14, 30), kSecond);

  edit->Properties()->SetMinDate(Ymd(2021, 1, 1));
  edit->Properties()->SetMaxDate(Ymd(2021, 12, 31));
  const struct {
    const char *keys, *text;
    TDateTime taken;
  } cases[] = {{"12252020", "12/25/2020", Ymd(2021, 1, 1)}, {"12312022", "12/31/2022", Ymd(2021, 12, 31)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Focus();
    EraseText();
    real_input::Type(c.keys);
    ASSERT_TRUE(PumpUntil([&] { return edit->GetDisplayText() == c.text; })) << edit->GetDisplayText();
    other->SetFocus();
    Pump();
    EXPECT_EQ(vxDatePartOf(edit->Date()), c.taken);
    EXPECT_EQ(GetFocus(), other->Handle());
  }
}

// A text that the system's date parser reads as no date is refused as the
// focus leaves with "Invalid Date": the typed text is dropped, the
// value before shows again and the focus stays until it leaves again. No
// year is made of a day and a month. In every input kind, the one the
// editor is created with (a regular-expression mask) first: where the mask
// refuses a key the text it shows is not the one typed, and the typed text
// is the one read. US settings, then French ones; a date taken is the
// value and what shows. With DateOnError deToday or deNull a text that is
// no date gives today or no date, with no error.
TEST_F(DateEditWin32, ATextThatIsNoDateIsRefusedAndDropped) {
  std::vector<String> errors;
  Application->OnException = [&](TObject*, const Exception& e) { errors.push_back(e.Message()); };
  const TDateTime before = Ymd(2021, 4, 3);
  // Each text typed over the value, with the date it gives (0: refused);
  // answers the text shown as the focus leaves.
  auto typeAndLeave = [&](const char* text) {
    edit->SetDate(before);
    errors.clear();
    Focus();
    Key(VK_HOME);
    Chord(VK_SHIFT, VK_END);
    real_input::Type(text);
    const String shown = edit->GetDisplayText();
    if (edit->Properties()->InputKind() == ikStandard) {
      EXPECT_EQ(shown, text);
    }
    Key(VK_TAB);
    PumpUntil([&] { return !errors.empty() || GetFocus() == other->Handle(); });
    return shown;
  };
  struct Case {
    const char* text;
    TDateTime date;
  };
  auto check = [&](const Case& c) {
    SCOPED_TRACE(c.text);
    SCOPED_TRACE(typeAndLeave(c.text));
    if (c.date != 0) {
      EXPECT_TRUE(errors.empty()) << (errors.empty() ? String() : errors[0]);
      EXPECT_EQ(vxDatePartOf(edit->Date()), c.date);
      EXPECT_EQ(edit->GetDisplayText(), DateToStr(c.date));
      return;
    }
    ASSERT_EQ(errors.size(), 1u) << edit->GetDisplayText();
    EXPECT_EQ(errors[0], "Invalid Date");
    EXPECT_TRUE(edit->IsFocusedWithInner());
    EXPECT_EQ(vxDatePartOf(edit->Date()), before);
    EXPECT_EQ(edit->GetDisplayText(), VarToStr(edit->GetActiveProperties()->PrepareDisplayValue(edit->GetEditValue(), true)));
    // The date before shows, and leaving now takes it.
    errors.clear();
    Key(VK_TAB);
    PumpUntil([&] { return !errors.empty() || GetFocus() == other->Handle(); });
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(vxDatePartOf(edit->Date()), before);
  };
  const Case us[] = {{"2/30/2024", 0},            {"31/04/2024", 0}, {"1/1/10000", 0}, {"0/0/0", 0},
                     {"2024-12-25", Ymd(2024, 12, 25)}, {"12/25/2024", Ymd(2024, 12, 25)},
                     {"1/1/2024", Ymd(2024, 1, 1)}};
  const Case french[] = {{"30/02/2024", 0}, {"25/12/2024", Ymd(2024, 12, 25)}, {"2024-12-25", Ymd(2024, 12, 25)}};
  // As created, then each kind assigned.
  for (int kind : {-1, int(ikMask), int(ikStandard)}) {
    SCOPED_TRACE(kind);
    if (kind >= 0) edit->Properties()->SetInputKind(TvxInputKind(kind));
    EXPECT_EQ(edit->Properties()->InputKind(), kind < 0 ? ikRegExpr : TvxInputKind(kind));
    for (const Case& c : us) check(c);

    // French settings, in the thread's locale and the process's formats.
    const LCID saved = GetThreadLocale();
    const TFormatSettings savedFormats = FormatSettings();
    SetThreadLocale(MAKELCID(MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), SORT_DEFAULT));
    FormatSettings().ShortDateFormat = "dd/MM/yyyy";
    vxFormatControllerInstance().TranslationChanged();
    for (const Case& c : french) check(c);
    FormatSettings() = savedFormats;
    SetThreadLocale(saved);
    vxFormatControllerInstance().TranslationChanged();
  }

  // What DateOnError makes of a text that is no date: no error, and today
  // or no date.
  edit->Properties()->SetInputKind(ikStandard);
  for (const TDateOnError onError : {deToday, deNull}) {
    SCOPED_TRACE(int(onError));
    edit->Properties()->SetDateOnError(onError);
    typeAndLeave("2/30/2024");
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? String() : errors[0]);
    EXPECT_EQ(GetFocus(), other->Handle());
    if (onError == deToday) {
      EXPECT_EQ(vxDatePartOf(edit->Date()), Date());
    } else {
      EXPECT_EQ(edit->Date(), vxNullDate);
      EXPECT_TRUE(VarIsNull(edit->GetEditValue())) << VarToStr(edit->GetEditValue());
    }
  }
  edit->Properties()->SetDateOnError(deNoChange);
  Application->OnException = nullptr;
}

// "13/45/2024" typed key by key into the editor as created (a regular-
// expression mask): the mask refuses the 3, the second slash and the last
// 4 and shows another date as the keys come (1/4/5202), but the text typed
// is no date, and as the focus leaves DateOnError decides: "Invalid Date"
// with the date before, today, or no date; 1/4/5202 is never taken. A key
// the mask refused and then erased leaves the text shown to be read.
TEST_F(DateEditWin32, ATextTheMaskShowsOtherwiseIsReadAsTyped) {
  std::vector<String> errors;
  Application->OnException = [&](TObject*, const Exception& e) { errors.push_back(e.Message()); };
  const TDateTime before = Ymd(2021, 4, 3);
  auto typeAndLeave = [&](std::initializer_list<const char*> parts) {
    edit->SetDate(before);
    errors.clear();
    Focus();
    Key(VK_HOME);
    Chord(VK_SHIFT, VK_END);
    for (const char* part : parts) {
      if (*part == '\b')
        Key(VK_BACK);
      else
        real_input::Type(part);
    }
    Pump();
    const String shown = edit->GetDisplayText();
    Key(VK_TAB);
    PumpUntil([&] { return !errors.empty() || GetFocus() == other->Handle(); });
    return shown;
  };
  ASSERT_EQ(edit->Properties()->InputKind(), ikRegExpr);
  for (const TDateOnError onError : {deNoChange, deToday, deNull}) {
    SCOPED_TRACE(int(onError));
    edit->Properties()->SetDateOnError(onError);
    EXPECT_EQ(typeAndLeave({"13/45/2024"}), "1/4/5202");
    EXPECT_NE(vxDatePartOf(edit->Date()), Ymd(5202, 1, 4));
    if (onError == deNoChange) {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0], "Invalid Date");
      EXPECT_TRUE(edit->IsFocusedWithInner());
      EXPECT_EQ(vxDatePartOf(edit->Date()), before);
      EXPECT_EQ(edit->GetDisplayText(), DateToStr(before));
      continue;
    }
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? String() : errors[0]);
    EXPECT_EQ(GetFocus(), other->Handle());
    if (onError == deToday)
      EXPECT_EQ(vxDatePartOf(edit->Date()), Date());
    else
      EXPECT_TRUE(VarIsNull(edit->GetEditValue())) << VarToStr(edit->GetEditValue());
  }
  edit->Properties()->SetDateOnError(deNoChange);
  // The 3 refused, then erased with the 1 before it, and a date typed.
  EXPECT_EQ(typeAndLeave({"13", "\b", "12/25/2024"}), "12/25/2024");
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? String() : errors[0]);
  EXPECT_EQ(vxDatePartOf(edit->Date()), Ymd(2024, 12, 25));
  Application->OnException = nullptr;
}

// With an OnValidate handler the handler judges first: it sees a text that
// is no date as typed, with the error, whatever DateOnError says, and a
// date in its normal text; what it leaves is read again.
TEST_F(DateEditWin32, AValidateHandlerSeesTheTextAndTheVerdict) {
  std::vector<String> errors;
  Application->OnException = [&](TObject*, const Exception& e) { errors.push_back(e.Message()); };
  edit->Properties()->SetInputKind(ikStandard);
  edit->Properties()->SetDateOnError(deToday);
  String seen;
  bool seenError = false;
  String replacement;
  edit->Properties()->OnValidate = [&](TObject*, Variant& value, String&, bool& error) {
    seen = VarToStr(value);
    seenError = error;
    if (!replacement.empty()) {
      value = Variant(replacement);
      error = false;
    }
  };
  const TDateTime before = Ymd(2021, 4, 3);
  auto typeAndLeave = [&](const char* text) {
    edit->SetDate(before);
    errors.clear();
    Focus();
    Key(VK_HOME);
    Chord(VK_SHIFT, VK_END);
    real_input::Type(text);
    Key(VK_TAB);
    PumpUntil([&] { return !errors.empty() || GetFocus() == other->Handle(); });
  };

  typeAndLeave("2/30/2024");
  EXPECT_EQ(seen, "2/30/2024");
  EXPECT_TRUE(seenError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Invalid Date");
  EXPECT_EQ(vxDatePartOf(edit->Date()), before);
  other->SetFocus();
  Pump();

  typeAndLeave("2024-12-25");
  EXPECT_EQ(seen, DateToStr(Ymd(2024, 12, 25)));
  EXPECT_FALSE(seenError);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(vxDatePartOf(edit->Date()), Ymd(2024, 12, 25));

  replacement = "1/2/2024";
  typeAndLeave("2/30/2024");
  EXPECT_TRUE(seenError);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(vxDatePartOf(edit->Date()), Ymd(2024, 1, 2));

  edit->Properties()->OnValidate = nullptr;
  edit->Properties()->SetDateOnError(deNoChange);
  Application->OnException = nullptr;
}

// A date editor that counts the making of its popup window and lets the
// program set a value as validation sets its own.
class TCountingDateEdit : public TvxDateEdit {
 public:
  using TvxDateEdit::TvxDateEdit;
  using TvxDateEdit::SetEditingValueKeepModified;
  int PopupsMade = 0;

 protected:
  void CreatePopupWindow() override {
    ++PopupsMade;
    TvxDateEdit::CreatePopupWindow();
  }
};

// The popup window is made through the editor's own CreatePopupWindow,
// a descendant's included, once; it runs no message loop of its own, so
// that the program's loop sees the calendar open.
TEST_F(DateEditWin32, ThePopupIsMadeByTheEditorsClassAndRunsNoLoopOfItsOwn) {
  auto* counted = new TCountingDateEdit(form);
  counted->SetParent(form);
  counted->SetBounds(200, 10, 150, 21);
  counted->SetDate(Ymd(2021, 4, 3));
  counted->SetFocus();
  Pump();
  Key(VK_F4);
  ASSERT_TRUE(PumpUntil([&] { return counted->PopupVisible(); }));
  EXPECT_EQ(counted->PopupsMade, 1);
  EXPECT_FALSE(counted->PopupWindow()->RunsModalLoop());
  Key(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return !counted->PopupVisible(); }));
  delete counted;
}

// A value that is no text is the editor's value at once, the modified
// state kept; a text goes through the text editor's reading.
TEST_F(DateEditWin32, AValueKeptModifiedIsTheValueItselfUnlessItIsText) {
  TCountingDateEdit kept(nullptr);
  kept.SetParent(form);
  kept.SetBounds(200, 10, 150, 21);
  Pump();
  std::vector<std::string> events;
  kept.Properties()->OnEditValueChanged = [&](TObject*) { events.push_back("value"); };
  kept.SetModifiedAfterEnter(true);
  const TDateTime d = Ymd(2021, 5, 11) + Hm(14, 30);
  kept.SetEditingValueKeepModified(VarFromDateTime(d));
  EXPECT_TRUE(kept.ModifiedAfterEnter());
  EXPECT_TRUE(kept.Modified());
  EXPECT_EQ(VarType(kept.GetEditValue()), varDate);
  EXPECT_NEAR(kept.Date(), d, kSecond);
  // Shown as the value given by the program is.
  TvxDateEdit given(nullptr);
  given.SetEditValue(VarFromDateTime(d));
  EXPECT_EQ(kept.GetDisplayText(), given.GetDisplayText());
  EXPECT_EQ(events, std::vector<std::string>{"value"});

  kept.SetModifiedFlag(false);
  kept.SetEditingValueKeepModified(Variant("5/12/2021"));
  EXPECT_FALSE(kept.Modified());
  EXPECT_EQ(vxDatePartOf(kept.Date()), Ymd(2021, 5, 12));
}

// The module puts the properties in the registry and the filter helper
// with the controller: equal, unequal, the orderings and the blank tests.
TEST_F(DateEditWin32, TheModuleRegistersTheEditorAndItsFilterHelper) {
  TvxRegisteredClasses& registry = vxRegisteredEditPropertiesList();
  const int index = registry.IndexOf(TvxDateEditProperties::ClassInfo());
  ASSERT_GE(index, 0);
  EXPECT_EQ(registry.GetDisplayName(index), "DateEdit");
  TvxCustomFilterEditHelperClass helper = vxFilterEditsController().FindHelper(TvxDateEditProperties::ClassInfo());
  ASSERT_EQ(helper, TvxFilterDateEditHelper::ClassInfo());
  EXPECT_EQ(helper->Helper().GetAllowedFilterOperators(nullptr, false), 0x67Eu);
  EXPECT_EQ(helper->Helper().GetEditorClassForFilter(), TvxDateEdit::ClassInfo());
  TvxDateEditProperties filter(nullptr);
  helper->Helper().PrepareFilterProperties(&filter, *edit->Properties(), false);
  EXPECT_EQ(filter.DateOnError(), deNull);
  EXPECT_EQ(filter.InputKind(), ikRegExpr);
  EXPECT_EQ(filter.DateButtons(), vxDefaultDateButtons);
}

}  // namespace date_edit_win32
