// Date texts: the smart-input words (translations included), ordinary
// dates of the locale with its literals blanked out, the texts of locale
// calendars, the supported range, and the texts the editors show. Here the
// locale is the process-wide format settings (US English unless a test
// changes them) away from Windows, the system's locale (English, United
// States, under Wine) on Windows; the clock is fixed.
#include <gtest/gtest.h>

#include "editors/vxDateUtils.h"
#include "editors/vxFormats.h"
#include "editors/vxLibraryStrs.h"
#include "foundation/vdCore.h"

namespace {

TDateTime Ymd(int y, int m, int d) { return EncodeDate(y, m, d); }

class DateText : public ::testing::Test {
 protected:
  void SetUp() override {
    vxLibraryStrsInitialize();
    SetNow(Ymd(2021, 6, 16) + EncodeTime(10, 30, 0, 0));  // a Wednesday
  }
  void TearDown() override {
    SetClock(nullptr);
    vdResStringRepositoryInstance().RestoreStrings();
    vxLibraryStrsFinalize();
    FormatSettings() = LocaleFormatSettings();
    vxFormatControllerInstance().RebuildFormats();
  }
  static void SetNow(TDateTime now) {
    SetClock([now] { return now; });
  }
  static void UseFormats(const String& shortDate, char separator, const String& longTime = "h:mm:ss AMPM") {
    FormatSettings().ShortDateFormat = shortDate;
    FormatSettings().DateSeparator = separator;
    FormatSettings().LongTimeFormat = longTime;
    vxFormatControllerInstance().RebuildFormats();
  }
};

TEST_F(DateText, SmartWords) {
  const TDateTime today = Ymd(2021, 6, 16), now = today + EncodeTime(10, 30, 0, 0);
  // The locale's week: Monday here, Sunday under Wine.
  const int weekStartDay = vxFormatControllerInstance().GetWeekStartDay();
  const TDateTime weekStart = today - (3 - weekStartDay + 7) % 7;
  const struct {
    const char* text;
    TDateTime date;
  } cases[] = {
      {"today", today},
      {"today+3", today + 3},
      {"Today - 2", today - 2},
      {"TOMORROW", today + 1},
      {"  yesterday ", today - 1},
      {"Wednesday", today},
      {"sunday", Ymd(2021, 6, 20)},
      {"Monday+1", Ymd(2021, 6, 22)},
      {"first", weekStart},
      {"seventh", weekStart + 6},
      {"third", weekStart + 2},
      {"bom", Ymd(2021, 6, 1)},
      {"eom", Ymd(2021, 6, 30)},
      {"now+1", now + 1},
      {"now", now},
      {"eom - 30", Ymd(2021, 5, 31)},
  };
  for (const auto& c : cases) {
    TDateTime value = 0;
    EXPECT_TRUE(vxSmartTextToDate(c.text, value)) << c.text;
    EXPECT_EQ(value, c.date) << c.text;
    EXPECT_EQ(vxTextToDate(c.text, false), c.date) << c.text;
  }
  SetNow(Ymd(2024, 2, 10));
  EXPECT_EQ(vxTextToDate("eom", false), Ymd(2024, 2, 29));
  EXPECT_EQ(vxDayIndexInWeek(today), (3 - weekStartDay + 7) % 7);
}

TEST_F(DateText, WordsThatAreNoDates) {
  for (const char* text : {"today+x", "today 3", "tomorrow+", "", "   ", "todays", "yesterday+3x"}) {
    TDateTime value;
    EXPECT_EQ(vxTextToDate(text, false), vxNullDate) << text;
    EXPECT_FALSE(vxTryParseDateText(text, value)) << text;
    EXPECT_EQ(value, vxNullDate) << text;
  }
}

TEST_F(DateText, TranslatedWordsTakeEffectAtOnce) {
  TvdResourceStringsRepository& repo = vdResStringRepositoryInstance();
  ASSERT_TRUE(repo.ReplaceString("vxSDateToday", "aujourd'hui"));
  ASSERT_TRUE(repo.ReplaceString("vxSDateTomorrow", "demain"));
  EXPECT_EQ(vxTextToDate("Aujourd'hui + 2", false), Ymd(2021, 6, 18));
  EXPECT_EQ(vxTextToDate("demain", false), Ymd(2021, 6, 17));
  EXPECT_EQ(vxTextToDate("today", false), vxNullDate);
  // An emptied word matches nothing.
  ASSERT_TRUE(repo.ReplaceString("vxSDateBOM", ""));
  EXPECT_EQ(vxTextToDate("12/25/2021", false), Ymd(2021, 12, 25));
  EXPECT_EQ(vxSmartInputWords().size(), 20u);
  EXPECT_EQ(vxSmartInputWords()[19], "now");
}

TEST_F(DateText, OrdinaryDatesAndTheSupportedYears) {
  const struct {
    const char* text;
    TDateTime date;
  } cases[] = {
      {"12/25/2021", Ymd(2021, 12, 25)},
      {" 2/29/2000 ", Ymd(2000, 2, 29)},
      {"12/25/2021 10:30:00 PM", Ymd(2021, 12, 25) + EncodeTime(22, 30, 0, 0)},
      {"1/1/0100", Ymd(100, 1, 1)},
      {"12/31/9999", Ymd(9999, 12, 31)},
      {"1/1/10000", vxNullDate},
      {"2/30/2021", vxNullDate},
      {"abc", vxNullDate},
      {"12/25/2021 25:00", vxNullDate},
  };
  for (const auto& c : cases) EXPECT_EQ(vxTextToDate(c.text, false), c.date) << c.text;
  for (const auto& c : cases) {
    TDateTime value;
    EXPECT_EQ(vxTryTextToDateTime(c.text, true, value), c.date != vxNullDate) << c.text;
    EXPECT_EQ(value, c.date) << c.text;
  }
  // The edit's reading takes no smart input.
  TDateTime value;
  EXPECT_FALSE(vxTryTextToDateTime("today", true, value));
  // A date read is kept from 1 January of year 1 to the last day of 9999:
  // the smart reading far past either gives no date.
  EXPECT_EQ(vxTextToDate("today+3000000", false), vxNullDate);
  EXPECT_EQ(vxTextToDate("today-800000", false), vxNullDate);
  EXPECT_EQ(vxTextToDate("today-730000", false), Ymd(2021, 6, 16) - 730000);
  EXPECT_EQ(vxTextToDate("today-737956", false), Ymd(1, 1, 1));
  EXPECT_EQ(vxTextToDate("today-737957", false), vxNullDate);
}

// A year of one or two digits falls in the hundred years that end with the
// locale calendar's two-digit-year maximum (2029 here) when read as the
// locale reads it (on Windows the system reads it, compared with the
// system's own reading in DateTextWin32); the runtime's reading (the
// process-formats mode of the edit) keeps its window, 1971 to 2070 with
// this clock.
TEST_F(DateText, ShortYearsEndAtTheCalendarsMaximum) {
  FormatSettings().TwoDigitYearMax = 2029;
  const struct {
    const char* text;
    int localeYear, runtimeYear;
  } cases[] = {
      {"6/1/25", 2025, 2025}, {"6/1/29", 2029, 2029}, {"6/1/30", 1930, 2030}, {"6/1/45", 1945, 2045},
      {"6/1/70", 1970, 2070}, {"6/1/71", 1971, 1971}, {"6/1/99", 1999, 1999}, {"6/1/00", 2000, 2000},
      {"6/1/5", 2005, 2005},
  };
  for (const auto& c : cases) {
    TDateTime value;
#ifndef _WIN32
    EXPECT_EQ(vxTextToDate(c.text, false), Ymd(c.localeYear, 6, 1)) << c.text;
    EXPECT_TRUE(vxTryTextToDateTime(c.text, true, value)) << c.text;
    EXPECT_EQ(value, Ymd(c.localeYear, 6, 1)) << c.text;
#endif
    EXPECT_TRUE(vxTryTextToDateTime(c.text, false, value)) << c.text;
    EXPECT_EQ(value, Ymd(c.runtimeYear, 6, 1)) << c.text;
  }
}

// Locales other than the system's own exist only where the format settings
// stand for the locale.
class OtherLocaleDateText : public DateText {
 protected:
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "the system's locale decides here";
#endif
    DateText::SetUp();
  }
};

TEST_F(DateText, FormatLiteralsAreBlankedOut) {
  UseFormats("M/d/yyyy' AD'", '/');
  EXPECT_EQ(vxTextToDate("12/25/2021 AD", false), Ymd(2021, 12, 25));
  EXPECT_EQ(vxTextToDate("12/25/2021 ad", false), Ymd(2021, 12, 25));
  // Literals go, blanks collapse, and the date separator becomes a blank.
  const struct {
    const char* text;
    const char* normal;
  } texts[] = {{"  12/25/2021   ad   ", "12 25 2021"},
               {"12/25/2021 AD 10:30 PM", "12 25 2021 10:30 PM"},
               {"Dec/25/2021ad", "Dec 25 2021"}};
  for (const auto& t : texts) {
    String text = t.text;
    vxNormalizeDateText(text, true);
    EXPECT_EQ(text, t.normal) << t.text;
  }
  EXPECT_EQ(vxTextToDate("12/25/2021 AD 10:30 PM", false), Ymd(2021, 12, 25) + EncodeTime(22, 30, 0, 0));
  EXPECT_EQ(vxTextToDate("Dec 25, 2021", false), Ymd(2021, 12, 25));
}

TEST_F(OtherLocaleDateText, ALiteralEqualToTheDateSeparatorStays) {
  UseFormats("dd'-'MM'-'yyyy", '-', "HH:mm:ss");
  EXPECT_EQ(vxTextToDate("25-12-2021", false), Ymd(2021, 12, 25));
  EXPECT_EQ(vxTextToDate("25-12-2021 13:05:00", false), Ymd(2021, 12, 25) + EncodeTime(13, 5, 0, 0));
}

const TDateTime kRoundTripDates[] = {EncodeDate(100, 1, 1),
                                     EncodeDate(9999, 12, 31),
                                     EncodeDate(2000, 2, 29),
                                     EncodeDate(1899, 12, 30),
                                     EncodeDate(1752, 9, 14),
                                     EncodeDate(1601, 1, 1),
                                     EncodeDate(2021, 6, 16) + EncodeTime(23, 59, 59, 0)};

// The locale's own texts read back (before 1601 the system cannot format a
// date, and the runtime's text stands in).
TEST_F(DateText, DisplayTextsReadBackInTheLocale) {
  for (TDateTime date : kRoundTripDates) {
    String text;
    vxDateToDisplayText(false, true, true, date, text);
    // The system counts a time of day in its own steps: equal to the
    // millisecond.
    EXPECT_NEAR(vxTextToDate(text, false), date, 0.5 / MSecsPerDay) << text;
  }
}

TEST_F(OtherLocaleDateText, DisplayTextsReadBack) {
  const auto& dates = kRoundTripDates;
  for (const String format : {"M/d/yyyy", "dd/MM/yy", "yyyy/MM/dd"}) {
    UseFormats(format, format == "M/d/yyyy" ? '/' : '.');
    for (TDateTime date : dates) {
      String text;
      vxDateToDisplayText(false, true, true, date, text);
      EXPECT_EQ(vxTextToDate(text, false), date) << format << " " << text;
      // The masks' layout keeps the year's digits as the format has them.
      if (format.find("yyyy") == String::npos) continue;
      vxDateToDisplayText(true, true, true, date, text);
      EXPECT_EQ(vxTextToDate(text, false), date) << format << " mask " << text;
    }
  }
}

TEST_F(DateText, DisplayTexts) {
  String text = "x";
  vxDateToDisplayText(false, false, false, vxNullDate, text);
  EXPECT_EQ(text, "");
  vxDateToDisplayText(false, false, false, Ymd(2021, 12, 25) + 0.5, text);
  EXPECT_EQ(text, "12/25/2021 12:00:00 PM");
  vxDateToDisplayText(false, false, false, Ymd(2021, 12, 25), text);
  EXPECT_EQ(vxTextToDate(text, false), Ymd(2021, 12, 25));
}

TEST_F(OtherLocaleDateText, DisplayTexts) {
  String text;
  UseFormats("M/d/yy", '/');
  vxDateToDisplayText(false, false, false, Ymd(2021, 12, 25), text);
  EXPECT_EQ(text, "12/25/21");
  vxDateToDisplayText(false, false, true, Ymd(2021, 12, 25), text);
  EXPECT_EQ(text, "12/25/2021");
  UseFormats("dd/MM/yyyy", '/', "HH:mm:ss");
  EXPECT_EQ(vxFormatControllerInstance().DateMaskDisplayFormat(), "dd/mm/yyyy");
  EXPECT_EQ(vxFormatControllerInstance().DateTimeMaskDisplayFormat(), "dd/mm/yyyy' 'hh:nn:ss");
  vxDateToDisplayText(true, false, false, Ymd(2021, 12, 5) + 0.25, text);
  EXPECT_EQ(text, "05/12/2021");
  vxDateToDisplayText(true, true, false, Ymd(2021, 12, 5) + 0.25, text);
  EXPECT_EQ(text, "05/12/2021 06:00:00");
  vxDateTimeToLocaleText(text, Ymd(2021, 12, 5));
  EXPECT_EQ(text, "05/12/2021");
}

TEST_F(DateText, CalendarTexts) {
  String text;
  vxCalendarMonthName(nullptr, text, Ymd(2021, 3, 5));
  EXPECT_EQ(text, "March");
  vxCalendarMonthYearCaption(nullptr, text, Ymd(2021, 3, 5));
  EXPECT_EQ(text, "March 2021");
  vxCalendarYearText(nullptr, text, Ymd(2021, 3, 5));
  EXPECT_EQ(text, "2021");
  vxDayNumberText(text, Ymd(2021, 3, 5));
  EXPECT_EQ(text, "5");
  vxCalendarDayNumberText(17, nullptr, text);
  EXPECT_EQ(text, "17");
  vxCalendarDayNumberText(32, nullptr, text);
  EXPECT_EQ(text, "");
  vxCalendarMonthNameOf(2021, 13, nullptr, text);
  EXPECT_EQ(text, "");
  vxCalendarMonthNameOf(5782, 13, &vxCalendarTableOfType(CAL_HEBREW_ID), text);
  EXPECT_FALSE(text.empty());
  vxCalendarMonthNameOf(5781, 13, &vxCalendarTableOfType(CAL_HEBREW_ID), text);
  EXPECT_EQ(text, "");
  for (int day : {0, 8}) {
    vxWeekDayNameText(day, 0, text);
    EXPECT_EQ(text, "") << day;
  }
  vxWeekDayNameText(1, 0, text);
  EXPECT_EQ(text, "M");
  vxShortWeekDayNames = false;
  vxWeekDayNameText(7, 0, text);
  vxShortWeekDayNames = true;
  EXPECT_EQ(text.substr(0, 2), "Su");
}

TEST_F(DateText, SmallOperations) {
  for (int year : {2000, 2024, -4, -400, 4}) EXPECT_TRUE(vxIsLeapYear(year)) << year;
  for (int year : {1900, 2021, -100, 1}) EXPECT_FALSE(vxIsLeapYear(year)) << year;
  EXPECT_EQ(vxMonthDayCount(2024, 2), 29);
  EXPECT_EQ(vxMonthDayCount(2100, 2), 28);
  EXPECT_EQ(vxMonthDayCount(2021, 13), 0);
  EXPECT_EQ(vxTimePartOf(-1.25), 0.25);
  EXPECT_EQ(vxDatePartOf(-1.25), -1);
  EXPECT_EQ(vxMinSupportedDate(), -657434);
  const struct {
    TDateTime date;
    bool supported;
  } ranges[] = {{vxNullDate, true}, {-657434.5, true}, {-657435, false},
                {vxMaxDate, true},  {2958466, false},  {0, true}};
  for (const auto& r : ranges) EXPECT_EQ(vxIsDateInSupportedRange(r.date), r.supported) << r.date;
}

TEST_F(DateText, LocaleCalendarTexts) {
  TvxCustomCalendarTable& japan = vxCalendarTableOfType(CAL_JAPAN_ID);
  // The era before the year reads as the current era.
  EXPECT_EQ(vxParseCalendarDateText(japan, "R3/5/1", "gy/M/d", '/'), Ymd(2021, 5, 1));
  EXPECT_EQ(vxParseCalendarDateText(japan, "3/5/1 10:30:00", "y/M/d", '/'), Ymd(2021, 5, 1) + EncodeTime(10, 30, 0, 0));
  TvxCustomCalendarTable& thai = vxCalendarTableOfType(CAL_THAI_ID);
  EXPECT_EQ(vxParseCalendarDateText(thai, "25/12/2564", "d/M/yyyy", '/'), Ymd(2021, 12, 25));
  EXPECT_EQ(vxParseCalendarDateText(thai, "December 25 2564", "MMMM d yyyy", ' '), Ymd(2021, 12, 25));
  TvxCustomCalendarTable& hebrew = vxCalendarTableOfType(CAL_HEBREW_ID);
  // Day, month and year in Hebrew numerals: 15 (tet vav), 7 (zayin), 781.
  EXPECT_EQ(vxParseCalendarDateText(hebrew, "\xE8\xE5/\xE6/\xFA\xF9\xF4\xE0", "dd/MM/yyyy", '/'),
            hebrew.YearMonthDayToDateTime(5781, 7, 15));
  EXPECT_THROW(vxParseCalendarDateText(thai, "x/y/z", "d/M/yyyy", '/'), EConvertError);
  // With the locale's era names, the era typed before the year picks the
  // era (the first name containing the text); an unknown one the current.
  const char* eras[] = {"Reiwa", "Heisei", "Showa"};
  const int offsets[] = {2018, 1988, 1925};
  for (int i = 0; i < 3; ++i) {
    FormatSettings().EraNames[i] = eras[i];
    FormatSettings().EraYearOffsets[i] = offsets[i];
  }
  const struct {
    const char* text;
    const char* format;
    TDateTime date;
  } eraTexts[] = {{"Heisei 3/5/1", "gy/M/d", Ymd(1991, 5, 1)},
                  {"H3/5/1", "gy/M/d", Ymd(1991, 5, 1)},
                  {"Showa 64/1/7", "gy/M/d", Ymd(1989, 1, 7)},
                  {"Reiwa3/5/1", "gy/M/d", Ymd(2021, 5, 1)},
                  {"X3/5/1", "gy/M/d", Ymd(2021, 5, 1)},
                  {"3/5/1", "ee/M/d", Ymd(2021, 5, 1)}};
  for (const auto& e : eraTexts) EXPECT_EQ(vxParseCalendarDateText(japan, e.text, e.format, '/'), e.date) << e.text;
  // Under the Gregorian locale calendar the ordinary reading applies.
  EXPECT_EQ(vxTextToDate("12/25/2021", false), Ymd(2021, 12, 25));
}

}  // namespace
