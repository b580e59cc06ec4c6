// The calendar tables: conversions against dates that independent
// libraries computed (tools/calendars/calendar_references.py), the rules of
// each calendar at its edges, weeks, shifts and the reading of year texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "editors/vxDateUtils.h"
#include "platform/Errors.h"

namespace {

// Every Gregorian reference date goes through EncodeDate, the same serial-day scale the tables
// split and join; GregorianDate(100, 1, 1), for example, is expected to be -657434 below.
TDateTime GregorianDate(int y, int m, int d) { return EncodeDate(y, m, d); }

// Returns a reference, so ids that the cache maps to one table give the same address, which
// CacheHoldsOneTableOfEachKind compares.
TvxCustomCalendarTable& CalendarTable(int id) { return vxCalendarTableOfType(id); }

// The defaulted == compares all four fields, so EXPECT_EQ can test a whole split at once.
struct CalendarSplit {
  int era, year, month, day;
  bool operator==(const CalendarSplit&) const = default;
};

// Lets gtest print a split in failure messages, e.g. "era 2 64-1-7".
std::ostream& operator<<(std::ostream& os, const CalendarSplit& s) {
  return os << "era " << s.era << " " << s.year << "-" << s.month << "-" << s.day;
}

// Keeps only era, year, month and day of the table's split; results differing in any other part
// compare equal here.
CalendarSplit SplitWith(TvxCustomCalendarTable& table, TDateTime value) {
  const TvxCalendarDateTime r = table.SplitDateTime(value);
  return {r.Era, r.Year, r.Month, r.Day};
}

// Most calls below pass era -1; the Japanese cases and the reference comparison pass an era
// number.
TDateTime JoinWith(TvxCustomCalendarTable& table, int era, int year, int month, int day) {
  return table.DateRecordToDateTime({era, year, month, day});
}

// The committed sample in CI; tools/calendars/compare_calendars.sh points
// QE_CALENDAR_REFERENCES at every day of every range.
String ReferencesPath() {
  // An explicit path in the environment wins; otherwise the sample is read under QE_SOURCE_DIR, or
  // under the working directory when that is unset too.
  if (const char* all = std::getenv("QE_CALENDAR_REFERENCES")) return all;
  const char* source = std::getenv("QE_SOURCE_DIR");
  return String(source ? source : ".") + "/tests/editors/core/calendar_references.txt";
}

TEST(CalendarTables, AgreeWithTheIndependentReferences) {
  // Maps the first column of the reference file to table ids; ids.at throws std::out_of_range for
  // any other name, ending the test rather than skipping the row.
  const std::map<String, int> ids = {{"japanese", CAL_JAPAN_ID}, {"taiwan", CAL_TAIWAN_ID}, {"thai", CAL_THAI_ID},
                                     {"korean", CAL_KOREA_ID},   {"hijri", CAL_HIJRI_ID},   {"hebrew", CAL_HEBREW_ID}};
  // When the file can't be opened the test stops here, printing the path it tried.
  std::ifstream in(ReferencesPath());
  ASSERT_TRUE(in) << ReferencesPath();
  // compared counts checked rows per calendar and failed counts mismatches, so only the first five
  // mismatches per calendar are reported one by one and the totals follow the loop.
  std::map<String, int> compared, failed;
  int leapRuleDays = 0;
  String line;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    String calendar, iso;
    CalendarSplit expected;
    // A row is the calendar name, the ISO date as YYYY-MM-DD, then era, year, month and day; the
    // fixed substr offsets depend on that exact ISO layout.
    row >> calendar >> iso >> expected.era >> expected.year >> expected.month >> expected.day;
    TvxCustomCalendarTable& table = CalendarTable(ids.at(calendar));
    const TDateTime date =
        GregorianDate(std::stoi(iso.substr(0, 4)), std::stoi(iso.substr(5, 2)), std::stoi(iso.substr(8, 2)));
    // The tabular Islamic reference counts cycle year 16 as the leap year,
    // where the table counts 15: the table's year 16 begins a day later,
    // and its 30th of the last month does not exist.
    if (calendar == "hijri" && expected.year % 30 == 16) {
      // These rows are left out of compared and checked against the shifted rule instead: a
      // reference day in such a year must join to date + 1.
      ++leapRuleDays;
      if (expected.month == 12 && expected.day == 30)
        EXPECT_FALSE(table.AcceptsDate(expected.year, 12, 30)) << iso;
      else
        EXPECT_EQ(JoinWith(table, -1, expected.year, expected.month, expected.day), date + 1) << iso;
      continue;
    }
    // Each ordinary row is checked both ways: the split of the Gregorian date must equal the
    // reference fields, and joining those fields must give back the same date.
    ++compared[calendar];
    const CalendarSplit got = SplitWith(table, date);
    const TDateTime back = JoinWith(table, expected.era, expected.year, expected.month, expected.day);
    if (got == expected && back == date) continue;
    if (++failed[calendar] <= 5) ADD_FAILURE() << calendar << " " << iso << ": " << got << ", expected " << expected;
  }
  // Catches a file that lacks a calendar entirely, which would otherwise pass with nothing
  // compared.
  for (const auto& [calendar, id] : ids) EXPECT_GT(compared[calendar], 0) << calendar;
  for (const auto& [calendar, count] : failed) ADD_FAILURE() << calendar << ": " << count << " days differ";
  // The total is summed in an immediately invoked lambda so it can be passed inline; leap-rule
  // days are reported apart because compared does not hold them.
  std::printf(
      "compared %d days; %d days of Hijri cycle year 16 one day later (leap rule)\n",
      [&] {
        int n = 0;
        for (const auto& c : compared) n += c.second;
        return n;
      }(),
      leapRuleDays);
}

TEST(CalendarTables, RangesAndEraYears) {
  // The null date, -700000, lies below the earliest supported date, -657434 (1 January 100), so
  // the Gregorian primary era starting there begins before any supported day.
  EXPECT_EQ(vxNullDate, -700000);
  EXPECT_EQ(CalendarTable(CAL_GREGORIAN_ID).EarliestSupportedDate(), -657434);
  EXPECT_EQ(GregorianDate(100, 1, 1), -657434);
  // The fraction .99999 makes the latest date the last moment of its day, not its midnight.
  EXPECT_EQ(CalendarTable(CAL_GREGORIAN_ID).LatestSupportedDate(), 2958465.99999);
  EXPECT_EQ(CalendarTable(CAL_GREGORIAN_ID).GetPrimaryEra().StartDate, vxNullDate);

  TvxCustomCalendarTable& japan = CalendarTable(CAL_JAPAN_ID);
  // 7 January 1989 is still year 64 of era 2, which began 25 December 1926; the next day opens era
  // 3 at year 1, and 1 May 2019 opens era 4.
  EXPECT_EQ(SplitWith(japan, GregorianDate(1989, 1, 7)), (CalendarSplit{2, 64, 1, 7}));
  EXPECT_EQ(japan.Eras()[2].StartDate, GregorianDate(1926, 12, 25));
  EXPECT_EQ(SplitWith(japan, GregorianDate(1989, 1, 8)), (CalendarSplit{3, 1, 1, 8}));
  EXPECT_EQ(SplitWith(japan, GregorianDate(2019, 5, 1)), (CalendarSplit{4, 1, 5, 1}));
  // Refused: the earliest date.
  EXPECT_EQ(JoinWith(japan, 0, 1, 13, 7), GregorianDate(1868, 9, 8));
  // Era 4 year 7981 reaches the end of the range: 2019 + 7981 - 1 = 9999.
  EXPECT_EQ(JoinWith(japan, 4, 7981, 12, 31), GregorianDate(9999, 12, 31));

  TvxCustomCalendarTable& taiwan = CalendarTable(CAL_TAIWAN_ID);
  // 2011 is year 100, an offset of 1911; shifting the split record by 12 months gives 2012, year
  // 101.
  const TvxCalendarDateTime roc = taiwan.SplitDateTime(GregorianDate(2011, 10, 10));
  EXPECT_EQ(roc.Year, 100);
  EXPECT_EQ(taiwan.ShiftDateByMonths(roc, 12), GregorianDate(2012, 10, 10));
  EXPECT_EQ(taiwan.YearOfDateTime(GregorianDate(2012, 10, 10)), 101);

  // Korean years run 2333 ahead and Thai years 543 ahead: 4344 - 2333 = 2554 - 543 = 2011, and the
  // Thai limit 10542 is 9999 + 543.
  EXPECT_EQ(JoinWith(CalendarTable(CAL_KOREA_ID), -1, 4344, 6, 1), GregorianDate(2011, 6, 1));
  EXPECT_EQ(JoinWith(CalendarTable(CAL_THAI_ID), -1, 2554, 6, 1), GregorianDate(2011, 6, 1));
  EXPECT_EQ(CalendarTable(CAL_KOREA_ID).EarliestSupportedYear(), 2334);
  EXPECT_EQ(CalendarTable(CAL_THAI_ID).LatestSupportedYear(), 10542);
}

TEST(CalendarTables, CacheHoldsOneTableOfEachKind) {
  // The count is read before, since other tests may have filled the cache already; at most the
  // Gregorian and Hebrew tables can be added here.
  const int before = vxCalendarTableCacheCount();
  TvxCustomCalendarTable& gregorian = CalendarTable(CAL_GREGORIAN_ID);
  // Ids 13 and 0 have no table of their own: both resolve to the Gregorian table object and class.
  EXPECT_EQ(&CalendarTable(13), &gregorian);
  EXPECT_EQ(&CalendarTable(0), &gregorian);
  EXPECT_EQ(&CalendarTable(CAL_HEBREW_ID), &CalendarTable(CAL_HEBREW_ID));
  EXPECT_LE(vxCalendarTableCacheCount(), before + 2);
  EXPECT_EQ(vxCalendarTableClassOfType(13), vxCalendarTableClassOfType(0));
  EXPECT_EQ(vxCalendarTableClassOfType(13), vxCalendarTableClassOfType(CAL_GREGORIAN_ID));
  // Ids 1, 2 and 9 to 12 are in the Gregorian family; ids 6 and 10 start the week on 6, ids 9, 11
  // and 12 on 1, the rest on 0.
  const struct {
    int id, firstWeekday;
    bool gregorianFamily;
  } classes[] = {{1, 0, true},  {2, 0, true},  {3, 0, false}, {4, 0, false}, {5, 0, false}, {6, 6, false},
                 {7, 0, false}, {8, 0, false}, {9, 1, true},  {10, 6, true}, {11, 1, true}, {12, 1, true}};
  for (const auto& c : classes) {
    TvxCustomCalendarTable& t = CalendarTable(c.id);
    EXPECT_EQ(t.CalendarIdentifier(), c.id);
    EXPECT_EQ(t.CalendarFirstWeekday(), c.firstWeekday) << c.id;
    EXPECT_EQ(vxCalendarIsGregorianFamily(&t), c.gregorianFamily) << c.id;
  }
  EXPECT_TRUE(vxCalendarIsGregorianFamily());
  // The locale's numbers read as numbers are the ones their texts name (the
  // currency digits, 0x19, are no 0 or 1 in most locales); a type the locale
  // does not know gives the default.
  EXPECT_EQ(vxThreadLocaleNumber(0x19, -1), StrToIntDef(vxThreadLocaleInfo(0x19, ""), -1));
  EXPECT_EQ(vxThreadLocaleNumber(0xFFFF, -7), -7);
#ifdef _WIN32
  EXPECT_GE(vxThreadLocaleNumber(0x19, -1), 0);
#endif
  // The locale's calendar type is read from the locale text, falling back to 1 when it can't be
  // parsed, and the locale table must be the cached table of that type.
  EXPECT_EQ(vxLocaleCalendarType(), StrToIntDef(vxThreadLocaleInfo(vxLocaleICalendarType, "1"), 1));
  EXPECT_EQ(&vxLocaleCalendarTable(), &CalendarTable(vxLocaleCalendarType()));
}

TEST(CalendarTables, TwoDigitYearsFallInTheCalendarsWindow) {
  // The system's window: up to 2029 here, as the system sets it elsewhere.
  String answer;
  // The maximum comes from the system, so the loop checks only the rule: each two-digit year lands
  // in the 100 years ending at the maximum and keeps its last two digits.
  ASSERT_TRUE(vxGetCalendarInfo(CAL_GREGORIAN_ID, vxCalITwoDigitYearMax, answer));
  const int maximum = StrToInt(answer);
  for (int year : {0, 25, 29, 30, 45, 99}) {
    const int read = CalendarTable(CAL_GREGORIAN_ID).ParseYearNumber(IntToStr(year));
    EXPECT_EQ(read % 100, year);
    EXPECT_TRUE(read <= maximum && read > maximum - 100) << read;
  }
  // Exact years are checked only for a maximum of 2029: 29 stays 2029 while 30 falls back to 1930.
  if (maximum == 2029) {
    const struct {
      const char* text;
      int year;
    } cases[] = {{"25", 2025}, {"29", 2029}, {"30", 1930}, {"45", 1945}};
    for (const auto& c : cases) EXPECT_EQ(CalendarTable(CAL_GREGORIAN_ID).ParseYearNumber(c.text), c.year) << c.text;
  }
  // Three digits are no short year: "045" reads as 45, not 2045.
  EXPECT_EQ(CalendarTable(CAL_GREGORIAN_ID).ParseYearNumber("045"), 45);
  EXPECT_EQ(CalendarTable(CAL_GREGORIAN_ID).ParseYearNumber("2011"), 2011);
  // The era calendars count their own short years.
  EXPECT_EQ(CalendarTable(CAL_JAPAN_ID).ParseYearNumber("3"), 3);
  // Non-numeric year text throws EConvertError; month texts may be full or short names in any
  // case, or numbers.
  EXPECT_THROW(CalendarTable(CAL_GREGORIAN_ID).ParseYearNumber("x5"), EConvertError);
  EXPECT_EQ(CalendarTable(CAL_GREGORIAN_ID).ParseMonthNumber(2021, "march"), 3);
  EXPECT_EQ(CalendarTable(CAL_GREGORIAN_ID).ParseMonthNumber(2021, "SEP"), 9);
  EXPECT_EQ(CalendarTable(CAL_GREGORIAN_ID).ParseMonthNumber(2021, "11"), 11);
}

TEST(CalendarTables, ShiftsStopAtTheEndsOfTheRange) {
  TvxCustomCalendarTable& g = CalendarTable(CAL_GREGORIAN_ID);
  // Shifts clamp the day to the target month: 29 February 2012 plus a year is 28 February 2013,
  // and 31 March 2021 minus 13 months is 29 February 2020.
  EXPECT_EQ(g.ShiftDateTimeByYears(1, GregorianDate(2012, 2, 29)), GregorianDate(2013, 2, 28));
  EXPECT_EQ(g.ShiftDateTimeByMonths(1, GregorianDate(2021, 1, 31)), GregorianDate(2021, 2, 28));
  EXPECT_EQ(g.ShiftDateTimeByMonths(-13, GregorianDate(2021, 3, 31)), GregorianDate(2020, 2, 29));
  EXPECT_EQ(g.ShiftDateTimeByWeeks(2, GregorianDate(2021, 12, 25)), GregorianDate(2022, 1, 8));
  // Past the last day: the last supported moment, never a wrapped date.
  EXPECT_EQ(g.ShiftDateTimeByMonths(1, GregorianDate(9999, 12, 15)), vxMaxDate);
  EXPECT_EQ(g.ShiftDateTimeByYears(1, GregorianDate(9999, 1, 1)), vxMaxDate);
  // Huge counts saturate too, at vxMaxDate upwards and at 1 January 100 downwards, rather than
  // overflowing.
  EXPECT_EQ(g.ShiftDateTimeByMonths(INT32_MAX, GregorianDate(2000, 1, 1)), vxMaxDate);
  EXPECT_EQ(g.ShiftDateTimeByWeeks(INT32_MIN, GregorianDate(2000, 1, 1)), GregorianDate(100, 1, 1));
  // 30 December 9999 plus 5 days passes the end, so the result is vxMaxDate.
  EXPECT_EQ(g.ShiftDateByDays(g.SplitDateTime(GregorianDate(9999, 12, 30)), 5), vxMaxDate);
  EXPECT_EQ(g.ShiftDateTimeByYears(-1, GregorianDate(100, 6, 1)), GregorianDate(100, 1, 1));
  EXPECT_EQ(CalendarTable(CAL_JAPAN_ID).ShiftDateTimeByYears(100, GregorianDate(9950, 1, 1)), vxMaxDate);
  // One month before 20 September 1868 falls before the Japanese range, so the shift stops at its
  // first day, 8 September 1868.
  EXPECT_EQ(CalendarTable(CAL_JAPAN_ID).ShiftDateTimeByMonths(-1, GregorianDate(1868, 9, 20)),
            GregorianDate(1868, 9, 8));
  EXPECT_EQ(CalendarTable(CAL_HIJRI_ID).ShiftDateTimeByYears(20, GregorianDate(9660, 1, 1)),
            CalendarTable(CAL_HIJRI_ID).LatestSupportedDate());
  // Years outside 100..9999 are refused with the conversion error.
  for (int year : {99, 0, -5, 10000}) EXPECT_THROW(JoinWith(g, -1, year, 1, 1), EConvertError) << year;
  // 2958466 is one past the integer part of the latest date, so splitting it is refused.
  EXPECT_THROW(g.SplitDateTime(2958466), EConvertError);
}

TEST(CalendarTables, GregorianWeeks) {
  // Rule 3 with Monday: the ISO weeks.
  const struct {
    TDateTime date;
    int weekStart, rule, week;
  } cases[] = {
      {GregorianDate(2021, 1, 1), 1, 3, 53},   {GregorianDate(2020, 12, 31), 1, 3, 53},
      {GregorianDate(2021, 1, 4), 1, 3, 1},    {GregorianDate(2024, 12, 30), 1, 3, 1},
      {GregorianDate(2015, 12, 31), 1, 3, 53}, {GregorianDate(2021, 1, 1), 0, 1, 1},
      {GregorianDate(2021, 12, 26), 0, 1, 1},  {GregorianDate(2021, 12, 25), 0, 1, 52},
      {GregorianDate(2022, 1, 1), 0, 2, 52},   {GregorianDate(2022, 1, 2), 0, 2, 1},
      {GregorianDate(1, 1, 1), 1, 1, 1},       {GregorianDate(9999, 12, 31), 1, 3, 52},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vxWeekNumber(c.weekStart, c.rule, c.date), c.week) << DateToStr(c.date) << " rule " << c.rule;
  // Rule 0 is the locale's: the week of 1 January here.
  EXPECT_EQ(vxLocaleFirstWeekRule(), 1);
  EXPECT_EQ(vxWeekNumber(0, 0, GregorianDate(2021, 12, 26)), 1);
  TvxCustomCalendarTable& g = CalendarTable(CAL_GREGORIAN_ID);
  EXPECT_EQ(g.FullWeekCount(2022), 53);  // starts on a Saturday
  EXPECT_EQ(g.FullWeekCount(2016), 53);  // a leap year starting on a Friday
  EXPECT_EQ(g.FullWeekCount(2020), 52);
  EXPECT_EQ(g.WeekNumberOfDateTime(GregorianDate(2021, 1, 1), 1, 3), 53);
  // The time of day is kept: noon on 16 June 2021 maps to noon on 13 June.
  EXPECT_EQ(g.WeekStartOfDateTime(GregorianDate(2021, 6, 16) + 0.5), GregorianDate(2021, 6, 13) + 0.5);
}

TEST(CalendarTables, HijriCycle) {
  TvxCustomCalendarTable& h = CalendarTable(CAL_HIJRI_ID);
  // Hijri 1/1/1 joins to 18 July 622 and splits back with era -1.
  EXPECT_EQ(JoinWith(h, -1, 1, 1, 1), GregorianDate(622, 7, 18));
  EXPECT_EQ(SplitWith(h, GregorianDate(622, 7, 18)), (CalendarSplit{-1, 1, 1, 1}));
  // 1410 is a multiple of 30, so year + 1410 sits at cycle position year; the eleven leap
  // positions give 355 days, the others 354.
  for (int year = 1; year <= 30; ++year) {
    const bool leap = year == 2 || year == 5 || year == 7 || year == 10 || year == 13 || year == 15 || year == 18 ||
                      year == 21 || year == 24 || year == 26 || year == 29;
    EXPECT_EQ(h.IsLeapYearOf(year + 1410), leap) << year;
    EXPECT_EQ(h.YearLengthOf(year + 1410), leap ? 355 : 354) << year;
  }
  // Only a leap year's twelfth month has a 30th day: year 2 is a leap year, year 3 is not.
  EXPECT_EQ(h.MonthLengthInYear(2, 12), 30);
  EXPECT_EQ(h.MonthLengthInYear(3, 12), 29);
  EXPECT_TRUE(h.IsLeapDayInYear(2, 12, 30));
  // Year ends: the day after 12/30 of a leap year is 1/1 of the next.
  EXPECT_EQ(SplitWith(h, JoinWith(h, -1, 1425, 12, 30) + 1), (CalendarSplit{-1, 1426, 1, 1}));
  EXPECT_EQ(SplitWith(h, JoinWith(h, -1, 1426, 1, 1) - 1), (CalendarSplit{-1, 1425, 12, 30}));
  // Before the epoch and for years the table does not hold: no fault.
  EXPECT_EQ(SplitWith(h, GregorianDate(622, 7, 17)).year, 0);
  EXPECT_NO_THROW(JoinWith(h, -1, -3, 1, 1));
  EXPECT_THROW(JoinWith(h, -1, 100000, 1, 1), EConvertError);
  EXPECT_THROW(JoinWith(h, -1, -10000, 1, 1), EConvertError);
}

TEST(CalendarTables, HebrewYearTable) {
  // The cast gives access to the Hebrew members used below.
  auto& h = static_cast<TvxHebrewCalendarTable&>(CalendarTable(CAL_HEBREW_ID));
  // 1 January 1583..1587: (7, 3) (17, 3) (0, 4) (11, 2) (21, 6).
  const struct {
    int year;
    CalendarSplit firstOfJanuary;
    int type;
    bool leap;
  } years[] = {{1583, {-1, 5343, 4, 7}, 3, false}, {1584, {-1, 5344, 4, 17}, 3, false},
               {1585, {-1, 5345, 5, 1}, 1, true},  {1586, {-1, 5346, 4, 11}, 2, false},
               {1587, {-1, 5347, 4, 21}, 3, true}, {2239, {-1, 5999, 4, 24}, 3, true}};
  for (const auto& y : years) {
    EXPECT_EQ(SplitWith(h, GregorianDate(y.year, 1, 1)), y.firstOfJanuary) << y.year;
    EXPECT_EQ(h.YearType(y.year + 3760), y.type) << y.year;
    EXPECT_EQ(h.IsLeapYearOf(y.year + 3760), y.leap) << y.year;
  }
  EXPECT_EQ(h.YearLengthOf(5343), 355);
  // A leap year has a thirteenth month, 5345's of 29 days, giving 383 days against 355 for 5343.
  EXPECT_EQ(h.YearLengthOf(5345), 383);
  EXPECT_EQ(h.YearLengthOf(5342), 0);
  EXPECT_EQ(h.YearLengthOf(6000), 0);
  EXPECT_EQ(h.MonthLengthInYear(5343, 13), 0);
  EXPECT_EQ(h.MonthLengthInYear(5345, 13), 29);
  EXPECT_EQ(h.MonthCountOfYear(6000), 12);
  EXPECT_TRUE(h.IsLeapMonthInYear(5345, 7));
  // Outside the table: refused, and split as its nearest end.
  EXPECT_EQ(JoinWith(h, -1, 6000, 1, 1), GregorianDate(1583, 1, 1));
  EXPECT_EQ(SplitWith(h, GregorianDate(2300, 1, 1)), SplitWith(h, h.LatestSupportedDate()));
  EXPECT_EQ(SplitWith(h, h.LatestSupportedDate()), (CalendarSplit{-1, 5999, 13, 29}));
  EXPECT_EQ(SplitWith(h, GregorianDate(1500, 1, 1)), SplitWith(h, GregorianDate(1583, 1, 1)));
  // Month 13 shifted into a common year: its last month.
  EXPECT_EQ(SplitWith(h, h.ShiftDateByYears(h.SplitDateTime(JoinWith(h, -1, 5345, 13, 10)), 1)),
            (CalendarSplit{-1, 5346, 12, 10}));
}

TEST(CalendarTables, HebrewTexts) {
  auto& h = static_cast<TvxHebrewCalendarTable&>(CalendarTable(CAL_HEBREW_ID));
  // The two texts differ only in their last byte and read as 5780 and 5700.
  const String tavShinPe = "\xFA\xF9\xF4", tavShinFinalPe = "\xFA\xF9\xF3";
  EXPECT_EQ(h.ParseYearNumber(tavShinPe), 5780);
  EXPECT_EQ(h.ParseYearNumber(tavShinFinalPe), 5700);
  EXPECT_EQ(h.ParseDayNumber("15"), 15);
  EXPECT_EQ(h.ParseDayNumber("\xE8\xE5"), 15);     // tet vav
  EXPECT_EQ(h.ParseMonthNumber(5780, "\xE6"), 7);  // zayin
  EXPECT_EQ(h.ParseMonthNumber(5780, "12"), 12);
  // A text followed by a space and Latin letters yields 0 instead of throwing.
  EXPECT_EQ(TvxHebrewCalendarTable::HebrewNumeralValue("\xEA\xF3 abc"), 0);
}

TEST(CalendarTables, WeeksOfTheLunarCalendars) {
  for (int id : {CAL_HIJRI_ID, CAL_HEBREW_ID}) {
    TvxCustomCalendarTable& t = CalendarTable(id);
    const int year = id == CAL_HIJRI_ID ? 1442 : 5781;
    for (int rule = 1; rule <= 3; ++rule) {
      int previous = 0;
      const TDateTime first = t.YearMonthDayToDateTime(year, 1, 1);
      // The last day comes from the year's length, so the loop covers exactly that year's days.
      const TDateTime last = first + t.YearLengthOf(year) - 1;
      for (TDateTime day = first; day <= last; day += 1) {
        const int week = t.WeekNumberOfDateTime(day, 0, rule);
        EXPECT_GE(week, 1);
        EXPECT_LE(week, 56);
        // Weeks only grow, but for the last days that belong to week 1.
        if (week != 1 || day - first < 7) {
          EXPECT_GE(week, previous) << id << " rule " << rule;
        }
        previous = week;
      }
      // Under rule 1 the first day of the year must be week 1 in both calendars.
      EXPECT_EQ(t.WeekNumberOfDateTime(first, 0, 1), 1);
    }
  }
}

}  // namespace
