// The date editor's text rules: input kinds, masks and bounds in force,
// when the time shows, the empty text, and typed texts with SaveTime and
// DateOnError. The locale is day/month/year with a 24-hour clock; the
// clock is fixed.
#include <gtest/gtest.h>

#include "editors/vxEditConsts.h"
#include "editors/vxFormats.h"
#include "editors_ext/vxDateEditRules.h"
#include "platform/Errors.h"

namespace {

TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }
// Builds a time of day as a fraction of a day with no date part, so Hm(14, 30) is 14.5/24, about
// 0.604. The tests add it to Day to get a date with a time.
TDateTime Hm(int h, int m) { return EncodeTime(h, m, 0, 0); }

// A fixed "now" passed to every call that needs the clock, so the deToday results can be checked
// as 2021-06-16 or 2021-06-16 10:30.
const TDateTime kNow = Day(2021, 6, 16) + Hm(10, 30);

// Every test here runs under the same fixed day/month/year and 24-hour formats and leaves the
// global format settings as it found them.
class DateEditRules : public ::testing::Test {
 protected:
  void SetUp() override {
    vxEditConstsInitialize();
    FormatSettings().ShortDateFormat = "dd/MM/yyyy";
    FormatSettings().DateSeparator = '/';
    FormatSettings().LongTimeFormat = "HH:mm";
    FormatSettings().ShortTimeFormat = "HH:mm";
    vxFormatControllerInstance().RebuildFormats();
  }
  // Restores the locale's formats and rebuilds the controller. Tests that switch to a 12-hour or
  // two-digit-year format mid-test rely on this so that later tests see the usual formats again.
  void TearDown() override {
    vxEditConstsFinalize();
    FormatSettings() = LocaleFormatSettings();
    vxFormatControllerInstance().RebuildFormats();
  }
};

TEST_F(DateEditRules, KindsMasksAndBoundsInForce) {
  // With the first flag false and the last true, the date kind is typed through a regular
  // expression and the date-time kind through a mask. Setting the first flag gives standard input
  // instead.
  EXPECT_EQ(vxDateEditInputKind(false, ikStandard, ckDate, true), ikRegExpr);
  EXPECT_EQ(vxDateEditInputKind(false, ikStandard, ckDateTime, true), ikMask);
  EXPECT_EQ(vxDateEditInputKind(true, ikStandard, ckDateTime, true), ikStandard);
  // No mask under a calendar outside the Gregorian family, assigned or not.
  EXPECT_EQ(vxDateEditInputKind(true, ikMask, ckDateTime, false), ikStandard);
  EXPECT_EQ(vxDateEditInputKind(false, ikMask, ckDate, false), ikStandard);

  // The date kind offers Clear and Today, the date-time kind Clear and Now, and setting the first
  // flag removes all buttons.
  EXPECT_EQ(vxDateEditDateButtons(false, 0, ckDate), vxDateButton(btnClear) | vxDateButton(btnToday));
  EXPECT_EQ(vxDateEditDateButtons(false, 0, ckDateTime), vxDateButton(btnClear) | vxDateButton(btnNow));
  EXPECT_EQ(vxDateEditDateButtons(true, 0, ckDateTime), 0);

  const TvxFormatController& controller = vxFormatControllerInstance();
  bool regExpr = true;
  EXPECT_EQ(vxDateEditMask(ikMask, ckDateTime, regExpr), controller.DateTimeMaskStandard());
  EXPECT_FALSE(regExpr);
  // The separators and the two time fields come from the dd/MM/yyyy and HH:mm formats set in
  // SetUp.
  EXPECT_EQ(controller.DateTimeMaskStandard(), "!99/99/9999\\ 99:99;1; ");
  EXPECT_EQ(vxDateEditMask(ikRegExpr, ckDate, regExpr), controller.DateMaskRegExpr());
  EXPECT_TRUE(regExpr);
  EXPECT_EQ(vxDateEditMask(ikStandard, ckDate, regExpr), "");

  // A bound of 0 counts as unset. A minimum later than the maximum turns both bounds off, so the
  // crossed last row expects neither to be active.
  const struct {
    TDateTime min, max;
    bool minActive, maxActive;
  } bounds[] = {
      {0, 0, false, false},
      {Day(2021, 1, 1), 0, true, false},
      {0, Day(2021, 1, 1), false, true},
      {Day(2021, 1, 1), Day(2021, 12, 31), true, true},
      {Day(2021, 12, 31), Day(2021, 1, 1), false, false},
  };
  for (const auto& b : bounds) {
    TvxDateEditSettings s;
    s.MinDate = b.min;
    s.MaxDate = b.max;
    EXPECT_EQ(vxDateEditIsValueBoundActive(s, false), b.minActive) << b.min << " " << b.max;
    EXPECT_EQ(vxDateEditIsValueBoundActive(s, true), b.maxActive) << b.min << " " << b.max;
    // Having bounds means either one is active, including when only one is set.
    EXPECT_EQ(vxDateEditHasValueBounds(s), b.minActive || b.maxActive);
  }
}

TEST_F(DateEditRules, WhenTheTimeShows) {
  const TDateTime withTime = Day(2021, 5, 11) + Hm(14, 30), dateOnly = Day(2021, 5, 11);
  // Traced from the rows below: the date-time kind under a regular expression keeps the time only
  // when the value has one, and under a mask it keeps it even for a bare date. While editing, the
  // date kind keeps it only in standard input with ShowTime. When not editing, ShowTime decides
  // for the date kind, and the date-time kind keeps it either way.
  const struct {
    TvxCalendarKind kind;
    TvxInputKind input;
    bool showTime, editing;
    TDateTime value;
    bool keep;
  } cases[] = {
      {ckDateTime, ikRegExpr, true, true, withTime, true},  {ckDateTime, ikRegExpr, true, true, dateOnly, false},
      {ckDateTime, ikMask, true, true, dateOnly, true},     {ckDate, ikStandard, true, true, withTime, true},
      {ckDate, ikRegExpr, true, true, withTime, false},     {ckDate, ikStandard, false, true, withTime, false},
      {ckDate, ikRegExpr, true, false, withTime, true},     {ckDate, ikRegExpr, false, false, withTime, false},
      {ckDateTime, ikRegExpr, false, false, withTime, true},
  };
  for (const auto& c : cases) {
    TvxDateEditSettings s;
    s.Kind = c.kind;
    s.InputKind = c.input;
    s.ShowTime = c.showTime;
    // Prints every field so a failing row can be told apart.
    EXPECT_EQ(vxDateEditKeepTime(s, c.editing, c.value), c.keep)
        << c.kind << " " << int(c.input) << " " << c.showTime << " " << c.editing << " " << c.value;
  }
  // Not editing, a date without ShowTime shows the date only.
  TvxDateEditSettings s;
  s.ShowTime = false;
  // The 14:30 of the value is dropped because ShowTime is off.
  EXPECT_EQ(vxDateEditDisplayText(s, Variant(withTime), false, "", kNow), "11/05/2021");
  s.ShowTime = true;
  EXPECT_EQ(vxDateEditDisplayText(s, Variant(withTime), false, "", kNow), "11/05/2021 14:30");
}

TEST_F(DateEditRules, EmptyTextsAndConversions) {
  TvxDateEditSettings s;
  s.Kind = ckDateTime;
  s.InputKind = ikMask;
  // The blank form of the 16-character "dd/mm/yyyy hh:nn" mask text.
  const String maskEmpty = "  /  /       :  ";
  // In the date-time mask an empty field shows the time as zeros.
  EXPECT_EQ(vxDateEditEmptyText(s, maskEmpty, true), "  /  /     00:00");
  EXPECT_EQ(vxDateEditEmptyText(s, maskEmpty, false), maskEmpty);

  TDateTime value = 0;
  EXPECT_FALSE(vxDateEditTextToValue(s, maskEmpty, maskEmpty, kNow, value));
  // A blank date with a zero time is still no value.
  EXPECT_FALSE(vxDateEditTextToValue(s, "  /  /     00:00", maskEmpty, kNow, value));
  // Read day first, so 12/05 is 12 May.
  EXPECT_TRUE(vxDateEditTextToValue(s, "12/05/2021 09:15", maskEmpty, kNow, value));
  EXPECT_EQ(value, Day(2021, 5, 12) + Hm(9, 15));
  EXPECT_FALSE(vxDateEditTextToValue(s, "no date", maskEmpty, kNow, value));
  s.DateOnError = deToday;
  // An unreadable text now yields kNow, with its 10:30 kept for the date-time kind.
  EXPECT_TRUE(vxDateEditTextToValue(s, "no date", maskEmpty, kNow, value));
  EXPECT_EQ(value, kNow);
  s.Kind = ckDate;
  EXPECT_TRUE(vxDateEditTextToValue(s, "no date", maskEmpty, kNow, value));
  // The date kind takes the same fallback as midnight of 16 June.
  EXPECT_EQ(value, Day(2021, 6, 16));

  s = TvxDateEditSettings();
  // A number, an integer, a readable string and an unassigned Variant are all accepted. An empty
  // String is not, as the next loop shows.
  for (const Variant& valid : {Variant(44328.5), Variant(7), Variant(String("12/05/2021")), Variant()})
    EXPECT_TRUE(vxDateEditIsValueValid(s, valid, "", kNow)) << VarToStr(valid);
  for (const Variant& invalid : {Variant(String("no date")), Variant(String()), VarArrayCreate(0, 1, varInteger)})
    EXPECT_FALSE(vxDateEditIsValueValid(s, invalid, "", kNow));
  EXPECT_EQ(vxDateEditDisplayText(s, Variant(), true, "", kNow), "");
  // vxNullDate displays as empty, the same as an unassigned Variant.
  EXPECT_EQ(vxDateEditDisplayText(s, Variant(vxNullDate), true, "", kNow), "");
  EXPECT_EQ(vxDateEditDisplayText(s, Variant(String("12/05/2021")), true, "", kNow), "12/05/2021");
  EXPECT_EQ(vxDateEditDisplayText(s, Variant(44328.0), true, "", kNow), "12/05/2021");
  // Each of these must throw EConvertError. The ADD_FAILURE after the call fails the test if
  // nothing is thrown.
  for (const Variant& bad : {Variant(String("no date")), VarArrayCreate(0, 1, varInteger)}) {
    try {
      vxDateEditDisplayText(s, bad, true, "", kNow);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), "Could not convert to date");
    }
  }
}

TEST_F(DateEditRules, TimeSectionsOfTheDateTimeMask) {
  TvxDateEditSettings s;
  s.Kind = ckDateTime;
  s.InputKind = ikMask;
  // "dd/mm/yyyy hh:nn": the hours at 12, the minutes at 15.
  TvxDateEditTimeSection section;
  // Positions count from 1: "dd/mm/yyyy " fills 11, so the hours take 12 and 13, the colon 14, and
  // the minutes 15 and 16. Position 13 therefore falls in the hours.
  ASSERT_TRUE(vxDateEditTimeSectionAt(s, 13, section));
  EXPECT_EQ(section.Kind, 0);
  EXPECT_EQ(section.Start, 12);
  EXPECT_EQ(section.Length, 2);
  EXPECT_TRUE(section.Use24Hour);
  ASSERT_TRUE(vxDateEditTimeSectionAt(s, 15, section));
  EXPECT_EQ(section.Kind, 1);
  EXPECT_FALSE(vxDateEditTimeSectionAt(s, 4, section));
  // A minute digit blanks to "0", while position 5 in the date blanks to a space.
  EXPECT_EQ(vxDateEditEmptyCharAt(s, 16), "0");
  EXPECT_EQ(vxDateEditEmptyCharAt(s, 5), " ");
  // Only the date-time kind typed into the mask has time sections.
  s.InputKind = ikRegExpr;
  // Under a regular expression there are no time sections, and every position blanks to a space.
  EXPECT_FALSE(vxDateEditTimeSectionAt(s, 13, section));
  EXPECT_EQ(vxDateEditEmptyCharAt(s, 13), " ");

  // A 12-hour clock ends in its day period, which stays empty.
  s.InputKind = ikMask;
  FormatSettings().LongTimeFormat = "h:mm AMPM";
  FormatSettings().ShortTimeFormat = "h:mm AMPM";
  vxFormatControllerInstance().RebuildFormats();
  // The section positions now follow the rebuilt 12-hour format. The text length measured from
  // that format puts the last position in the day period.
  const TvxDateTimeFormatInfo& format = vxFormatControllerInstance().ParsedDateTimeFormat();
  const int length = TvxFormatController::GetDateTimeFormatTextLength(format);
  ASSERT_TRUE(vxDateEditTimeSectionAt(s, length, section));
  EXPECT_EQ(section.Kind, 3);
  EXPECT_FALSE(section.Use24Hour);
  EXPECT_EQ(vxDateEditEmptyCharAt(s, length), "");
}

// A typed text with the saved time 14:30 of a value 2021-05-11 14:30.
TEST_F(DateEditRules, TypedTextsWithSaveTimeAndDateOnError) {
  // The time of day saved from the earlier value 2021-05-11 14:30.
  const TDateTime saved = Hm(14, 30);
  // Traced: a typed time in standard input replaces the saved time with 09:15. Day -1 (29/12/1899)
  // takes the time with a minus sign, giving about -1.604. deNull clears the saved time to 0. An
  // emptied text with SaveTime yields the time alone on day 0, shown as 30/12/1899.
  const struct {
    const char* what;
    TvxCalendarKind kind;
    TvxInputKind input;
    TDateOnError onError;
    bool saveTime;
    const char* text;
    TvxDateEditValidationResult result;
    TDateTime date;
    TDateTime savedAfter;
    const char* shown;
  } cases[] = {
      {"only the date edited", ckDate, ikRegExpr, deNoChange, true, "12/05/2021", dvrDate, Day(2021, 5, 12) + saved,
       saved, "12/05/2021"},
      {"without SaveTime", ckDate, ikRegExpr, deNoChange, false, "12/05/2021", dvrDate, Day(2021, 5, 12), 0,
       "12/05/2021"},
      {"a typed time is saved", ckDate, ikStandard, deNoChange, true, "12/05/2021 09:15", dvrDate,
       Day(2021, 5, 12) + Hm(9, 15), Hm(9, 15), "12/05/2021 09:15"},
      {"before 1899-12-30 the time counts backwards", ckDate, ikRegExpr, deNoChange, true, "29/12/1899", dvrDate,
       -1 - saved, saved, "29/12/1899"},
      {"the date-time kind saves nothing", ckDateTime, ikRegExpr, deNoChange, true, "12/05/2021", dvrDate,
       Day(2021, 5, 12), saved, "12/05/2021"},
      {"unreadable, deNoChange", ckDate, ikRegExpr, deNoChange, true, "32/13/2021", dvrRevert, vxNullDate, saved,
       ""},
      {"unreadable, deToday", ckDate, ikRegExpr, deToday, true, "32/13/2021", dvrDate, Day(2021, 6, 16) + saved,
       saved, "16/06/2021"},
      {"unreadable, deToday with times", ckDateTime, ikRegExpr, deToday, true, "32/13/2021", dvrDate, kNow, saved,
       "16/06/2021 10:30"},
      {"unreadable, deNull", ckDate, ikRegExpr, deNull, true, "32/13/2021", dvrNull, vxNullDate, 0, ""},
      {"emptied, SaveTime keeps the time", ckDate, ikRegExpr, deNoChange, true, "", dvrTimeOnly, saved, saved,
       "30/12/1899"},
      {"emptied without SaveTime", ckDate, ikRegExpr, deNoChange, false, "", dvrNull, vxNullDate, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TvxDateEditSettings s;
    s.Kind = c.kind;
    s.InputKind = c.input;
    s.DateOnError = c.onError;
    s.SaveTime = c.saveTime;
    const TvxDateEditValidation v = vxDateEditValidateText(s, c.text, "", kNow, saved);
    EXPECT_EQ(v.Result, c.result);
    // Only the revert outcome is flagged as an error.
    EXPECT_EQ(v.Error, c.result == dvrRevert);
    // Compared with a tolerance because the dates carry day fractions.
    EXPECT_NEAR(v.Date, c.date, 1e-9);
    EXPECT_NEAR(v.SavedTime, c.savedAfter, 1e-9);
    EXPECT_EQ(v.Text, c.shown);
    // The error text is filled in on every row, including the ones that succeed.
    EXPECT_EQ(v.ErrorText, "Invalid Date");
  }
}

TEST_F(DateEditRules, TypedDatesOutsideTheBounds) {
  TvxDateEditSettings s;
  s.MinDate = Day(2021, 1, 1);
  s.MaxDate = Day(2021, 12, 31);
  EXPECT_EQ(vxDateEditValidateText(s, "12/05/2021", "", kNow, 0).Result, dvrDate);
  // 12 May 2022 lies past the 31 December 2021 maximum, so the text is reverted and marked out of
  // bounds.
  const TvxDateEditValidation v = vxDateEditValidateText(s, "12/05/2022", "", kNow, 0);
  EXPECT_EQ(v.Result, dvrRevert);
  EXPECT_TRUE(v.OutOfBounds);
  // Crossed bounds are no bounds.
  std::swap(s.MinDate, s.MaxDate);
  // After the swap, the minimum is later than the maximum, so neither bound is active and the 2022
  // date is accepted.
  EXPECT_EQ(vxDateEditValidateText(s, "12/05/2022", "", kNow, 0).Result, dvrDate);
}

// The calendar's time editor shows as much of the time as the locale's
// time format, on the same clock.
TEST_F(DateEditRules, TheCalendarsTimeFollowsTheLocalesTimeFormat) {
  // Traced from the rows: a seconds field gives tfHourMinSec, "HH" alone gives tfHour, and either
  // "AM/PM" or "AMPM" selects the 12-hour clock.
  const struct {
    const char* format;
    TvxTimeEditTimeFormat expected;
    bool use24Hour;
  } cases[] = {
      {"HH:mm:ss", tfHourMinSec, true},
      {"HH:mm", tfHourMin, true},
      {"h:mm AM/PM", tfHourMin, false},
      {"hh:mm:ss AMPM", tfHourMinSec, false},
      {"HH", tfHour, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    FormatSettings().LongTimeFormat = c.format;
    FormatSettings().ShortTimeFormat = c.format;
    vxFormatControllerInstance().RebuildFormats();
    TvxTimeEditTimeFormat format = tfHour;
    // Starts opposite to the expected value so the check proves the call writes it.
    bool use24Hour = !c.use24Hour;
    vxDateEditTimeFormatOf(vxFormatControllerInstance().ParsedTimeFormat(), format, use24Hour);
    EXPECT_EQ(format, c.expected);
    EXPECT_EQ(use24Hour, c.use24Hour);
  }
  // A format without a time reads as all three.
  TvxDateTimeFormatInfo none;
  TvxTimeEditTimeFormat format = tfHour;
  bool use24Hour = true;
  // A default-constructed format info has no time fields and yields tfHourMinSec.
  vxDateEditTimeFormatOf(none, format, use24Hour);
  EXPECT_EQ(format, tfHourMinSec);
}

// Typed as plain text under a two-digit-year format, a date whose two
// digits would read back in another century (two-digit years read into the
// hundred years that end with the calendar's two-digit-year maximum, 2029
// here) shows all four; a kept time stays.
TEST_F(DateEditRules, PlainTextYearsWidenWhereTwoDigitsReadElsewhere) {
  // With a maximum of 2029, two digits read back into 1930 to 2029. So 2021 and 1930 keep two
  // digits, while 2030 (which would read as 1930) and 1921 (which would read as 2021) show four.
  FormatSettings().ShortDateFormat = "dd/MM/yy";
  FormatSettings().TwoDigitYearMax = 2029;
  vxFormatControllerInstance().RebuildFormats();
  TvxDateEditSettings s;
  s.InputKind = ikStandard;
  const struct {
    TDateTime date;
    const char* text;
  } cases[] = {
      {Day(2021, 5, 20), "20/05/21"},
      {Day(2030, 1, 1), "01/01/2030"},
      {Day(1930, 1, 1), "01/01/30"},
      {Day(1921, 5, 20), "20/05/1921"},
      {Day(1921, 5, 20) + Hm(14, 30), "20/05/1921 14:30"},
      {Day(2021, 5, 20) + Hm(14, 30), "20/05/21 14:30"},
  };
  for (const auto& c : cases) EXPECT_EQ(vxDateEditStandardText(s, c.date, kNow), c.text) << c.text;
}

// The filter operators of a date: the comparisons and the two range
// tests, and the codes 11 to 36 with the extended set.
TEST_F(DateEditRules, FilterOperatorsOfADate) {
  // 0x67E sets bits 1 to 6, 9 and 10. The extended value keeps those bits and adds bits 11 to 36,
  // leaving bits 0, 7, 8 and 37 clear.
  EXPECT_EQ(vxDateEditFilterOperators(false), 0x67Eu);
  const uint64_t extended = vxDateEditFilterOperators(true);
  EXPECT_EQ(extended, 0x1FFFFFFE7Eu);
  for (int code : {11, 14, 15, 31, 32, 36}) EXPECT_TRUE(extended & (uint64_t(1) << code)) << code;
  for (int code : {0, 7, 8, 37}) EXPECT_FALSE(extended & (uint64_t(1) << code)) << code;
}

}  // namespace
