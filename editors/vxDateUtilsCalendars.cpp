// The calendar tables of the Gregorian family and of the era calendars
// (Japanese, Taiwan, Korean, Thai), the base operations every table
// shares, and the cache of tables. The Hijri and Hebrew tables are in
// vxDateUtilsHebrew.cpp.
//
// Day counts go through the runtime's time stamps (days since 0001-01-01,
// plus one), never through the floor of a date-time: before 1899-12-30 a
// date-time's fraction counts forward from midnight while its sign belongs
// to the whole value.
#include <algorithm>
#include <climits>

#include "editors/vxDateUtils.h"
#include "platform/Errors.h"

namespace {

// The same time of day on a day some days away.
TDateTime AddDays(TDateTime value, int64_t days) {
  TTimeStamp stamp = DateTimeToTimeStamp(value);
  const int64_t day = int64_t(stamp.Date) + days;
  // The stamp holds the day count and the milliseconds of the day apart, so only the day moves and
  // the time of day stays as it was. A target day below 1 or past the day of vxMaxDate raises
  // EConvertError rather than wrapping. For example, day 10 shifted by -12 gives -2, which throws.
  if (day < 1 || day > vxDayNumber(vxMaxDate)) throw EConvertError("Invalid argument to date encode");
  stamp.Date = int32_t(day);
  return TimeStampToDateTime(stamp);
}

// This is the January day that the first week must contain: 7 under rule 2, so the whole first
// week lies in the new year, 4 under rule 3, and 1 for any other rule.
int FirstWeekDayOfRule(int rule) { return rule == 2 ? 7 : rule == 3 ? 4 : 1; }

// A shift of more months than ten thousand years hold ends past either end
// of every table: the loops below never run longer than that.
constexpr int kShiftMonthsLimit = 13 * 10000;

}  // namespace

int32_t vxDayNumber(TDateTime value) { return DateTimeToTimeStamp(value).Date; }

TDateTime vxDateTimeFromDayNumber(int32_t day, const TvxCalendarDateTime& time) {
  TTimeStamp stamp;
  stamp.Date = day;
  // The time becomes milliseconds since midnight. For example, 1:02:03.004 gives
  // ((1*60+2)*60+3)*1000+4 = 3723004.
  stamp.Time = ((time.Hours * 60 + time.Minutes) * 60 + time.Seconds) * 1000 + time.Milliseconds;
  return TimeStampToDateTime(stamp);
}

void vxSetTimeParts(TvxCalendarDateTime& record, TDateTime value) {
  uint16_t h, n, s, ms;
  DecodeTime(value, h, n, s, ms);
  record.Hours = uint8_t(h);
  record.Minutes = uint8_t(n);
  record.Seconds = uint8_t(s);
  record.Milliseconds = ms;
}

// --- TvxCustomCalendarTable -----------------------------------------------------------

const TvxEra* TvxCustomCalendarTable::EraAt(int era) const {
  // Era -1 stands for the table's primary era. Any other index outside eras_ gives nullptr, which
  // EraShift turns into a shift of 0.
  if (era == -1) return &GetPrimaryEra();
  return era >= 0 && size_t(era) < eras_.size() ? &eras_[size_t(era)] : nullptr;
}

int TvxCustomCalendarTable::EraShift(int era) const {
  const TvxEra* e = EraAt(era);
  return e ? e->YearShift : 0;
}

void TvxCustomCalendarTable::AdjustEraYearAtYearStart(int32_t& year, int32_t& era) { AdjustEraYear(year, era, 1, 1); }

// An era is found only for a date on or after the first era's start; a
// record before it keeps its era, so that its join still names the same
// Gregorian year and lands below the supported range rather than in the
// default era.
void TvxCustomCalendarTable::AdjustEraYear(int32_t& year, int32_t& era, int month, int day) {
  // The record is first turned into its Gregorian year with its current era's shift, and the era
  // is then chosen again from the full date. In the Japanese table, a date in Gregorian 2019,
  // month 5, day 1 is on the last era's start, so it moves into that era and its year is
  // recomputed from that era's shift.
  const int gregorianYear = year + EraShift(era);
  const int index = EraIndexOfDate(gregorianYear, month, day);
  if (index < 0) return;
  era = index;
  year = gregorianYear - eras_[size_t(index)].YearShift;
}

TDateTime TvxCustomCalendarTable::ClampToSupportedRange(TDateTime value) const {
  // std::clamp requires EarliestSupportedDate() to be no later than LatestSupportedDate().
  return std::clamp(value, EarliestSupportedDate(), LatestSupportedDate());
}

TDateTime TvxCustomCalendarTable::ShiftDateByDays(const TvxCalendarDateTime& date, int days) {
  const TDateTime value = JoinDateTime(date);
  // The target day is tested in 64 bits before AddDays runs, so a shift past either end returns
  // that end instead of throwing or overflowing.
  const int64_t target = int64_t(vxDayNumber(value)) + days;
  if (target < vxDayNumber(EarliestSupportedDate())) return EarliestSupportedDate();
  if (target > vxDayNumber(LatestSupportedDate())) return LatestSupportedDate();
  // The tests above compare whole days only, so the clamp still bounds a time of day that falls on
  // the first or last supported day.
  return ClampToSupportedRange(AddDays(value, days));
}

TDateTime TvxCustomCalendarTable::ShiftDateTimeByMonths(int months, TDateTime value) {
  return ShiftDateByMonths(SplitDateTime(value), months);
}

TDateTime TvxCustomCalendarTable::ShiftDateByMonths(const TvxCalendarDateTime& date, int months) {
  if (!AcceptsEraDate(date.Era, date.Year, date.Month, date.Day)) return EarliestSupportedDate();
  if (months > kShiftMonthsLimit) return LatestSupportedDate();
  if (months < -kShiftMonthsLimit) return EarliestSupportedDate();
  TvxCalendarDateTime r = date;
  int month = date.Month + months;
  // Months are carried into years using each year's own MonthCount, so tables whose years differ
  // in month count still land right. In the Gregorian case, month 11 plus 3 is 14, which becomes
  // month 2 of the next year. Month 2 minus 5 is -3, which becomes month 9 of the year before.
  while (month > MonthCount(r.Era, r.Year)) {
    month -= MonthCount(r.Era, r.Year);
    ++r.Year;
  }
  while (month <= 0) {
    --r.Year;
    month += MonthCount(r.Era, r.Year);
  }
  r.Month = month;
  // Past either end of the table the shift stops at that end.
  if (!AcceptsEraYear(r.Era, r.Year)) return months > 0 ? LatestSupportedDate() : EarliestSupportedDate();
  // The day is cut to the new month's length, so January 31 plus one month gives February 28, or
  // 29 in a leap year.
  r.Day = std::min(r.Day, MonthLength(r.Era, r.Year, r.Month));
  // The shifted date can cross into another era, so the era and the era year are picked again from
  // the final month and day.
  AdjustEraYear(r.Year, r.Era, r.Month, r.Day);
  return ClampToSupportedRange(JoinDateTime(r));
}

TDateTime TvxCustomCalendarTable::ShiftDateTimeByYears(int years, TDateTime value) {
  return ShiftDateByYears(SplitDateTime(value), years);
}

TDateTime TvxCustomCalendarTable::ShiftDateByYears(const TvxCalendarDateTime& date, int years) {
  if (!AcceptsEraDate(date.Era, date.Year, date.Month, date.Day)) return EarliestSupportedDate();
  TvxCalendarDateTime r = date;
  const int64_t year = int64_t(date.Year) + years;
  // Keeping the year within half of int leaves room for the era shift that AdjustEraYear adds, so
  // that sum cannot overflow.
  if (year < INT_MIN / 2 || year > INT_MAX / 2) return years > 0 ? LatestSupportedDate() : EarliestSupportedDate();
  r.Year = int32_t(year);
  AdjustEraYearAtYearStart(r.Year, r.Era);
  if (!AcceptsEraYear(r.Era, r.Year)) return years > 0 ? LatestSupportedDate() : EarliestSupportedDate();
  r.Month = std::min(r.Month, MonthCount(r.Era, r.Year));
  r.Day = std::min(r.Day, MonthLength(r.Era, r.Year, r.Month));
  AdjustEraYear(r.Year, r.Era, r.Month, r.Day);
  return ClampToSupportedRange(JoinDateTime(r));
}

TDateTime TvxCustomCalendarTable::ShiftDateTimeByWeeks(int weeks, TDateTime value) {
  return ShiftDateByWeeks(SplitDateTime(value), weeks);
}

TDateTime TvxCustomCalendarTable::ShiftDateByWeeks(const TvxCalendarDateTime& date, int weeks) {
  // The product is taken in 64 bits. For example, 400000000 weeks is 2800000000 days, which
  // exceeds INT_MAX and returns the latest date.
  const int64_t days = int64_t(weeks) * 7;
  if (days > INT_MAX) return LatestSupportedDate();
  if (days < INT_MIN) return EarliestSupportedDate();
  return ShiftDateByDays(date, int(days));
}

TvxCalendarDate TvxCustomCalendarTable::DateFromGregorianParts(int year, int month, int day) {
  return DateTimeFromGregorianParts(year, month, day, 0, 0, 0, 0).Date();
}

TvxCalendarDateTime TvxCustomCalendarTable::DateTimeFromGregorianParts(int year, int month, int day, int hour,
                                                                       int minute, int second, int millisecond) {
  return SplitDateTime(EncodeDateTime(year, month, day, hour, minute, second, millisecond));
}

int TvxCustomCalendarTable::DayInYearOfDateTime(TDateTime value) {
  return DayInYearOfDate(SplitDateTime(value).Date());
}

int TvxCustomCalendarTable::DayInYearOfDate(const TvxCalendarDate& date) {
  int days = date.Day;
  // Months are counted in the primary era. The cap at the year's month count keeps an overlarge
  // month from summing past the year. For example, March 5 of a Gregorian leap year gives 5 + 31 +
  // 29 = 65.
  const int months = std::min(date.Month - 1, MonthCountOfYear(date.Year));
  for (int m = 1; m <= months; ++m) days += MonthLengthInYear(date.Year, m);
  return days;
}

int TvxCustomCalendarTable::MonthLengthInYear(int year, int month) { return MonthLength(-1, year, month); }
int TvxCustomCalendarTable::YearLengthOf(int year) { return YearLength(-1, year); }
int TvxCustomCalendarTable::EraIndexOfYear(int gregorianYear) { return EraIndexOfDate(gregorianYear, 1, 1); }

int TvxCustomCalendarTable::EraIndexOfDate(int gregorianYear, int month, int day) {
  int found = -1;
  for (size_t i = 0; i < eras_.size(); ++i) {
    uint16_t y, m, d;
    DecodeDate(eras_[i].StartDate, y, m, d);
    // Year, then month, then day are compared, so an era counts as started on its own start day.
    // The loop keeps the last index that has started. With eras_ in start order, that is the
    // latest era: 1989-01-07 gives index 2, because index 3 only starts on 1989-01-08. A date
    // before every start gives -1.
    const bool started = gregorianYear != y ? gregorianYear > y : month != m ? month > m : day >= d;
    if (started) found = int(i);
  }
  return found;
}

TDateTime TvxCustomCalendarTable::WeekStartOfDateTime(TDateTime value) {
  TvxCalendarDateTime r = SplitDateTime(value);
  // Only the date parts are replaced, so the time of day of the value is kept.
  const TvxCalendarDate start = WeekStartOfDate(r.Date());
  r.Era = start.Era;
  r.Year = start.Year;
  r.Month = start.Month;
  r.Day = start.Day;
  return JoinDateTime(r);
}

TDateTime TvxCustomCalendarTable::MoveBackToWeekday(int weekday, TDateTime value) {
  // Weekdays run from 0 for Sunday to 6. Adding 7 keeps the difference non-negative before the
  // modulo. For example, a Thursday (4) moved back to Monday (1) goes back (4-1+7)%7 = 3 days.
  return AddDays(value, -((WeekdayOfDateTime(value) - weekday + 7) % 7));
}

TvxCalendarDate TvxCustomCalendarTable::WeekStartOfDate(const TvxCalendarDate& date) {
  return WeekStartOfDateFrom(date, CalendarFirstWeekday());
}

TvxCalendarDate TvxCustomCalendarTable::WeekStartOfDateFrom(const TvxCalendarDate& date, int weekStartDay) {
  return SplitDateTime(MoveBackToWeekday(weekStartDay, DateRecordToDateTime(date))).Date();
}

int TvxCustomCalendarTable::MonthCountOfYear(int year) { return MonthCount(-1, year); }
int TvxCustomCalendarTable::YearOfDateTime(TDateTime value) { return SplitDateTime(value).Year; }
int TvxCustomCalendarTable::YearOfDateRecord(const TvxCalendarDate& date) { return date.Year; }
int TvxCustomCalendarTable::YearOfDateTimeRecord(const TvxCalendarDateTime& date) { return date.Year; }
// The library's DayOfWeek counts Sunday as 1, so this gives 0 for Sunday up to 6 for Saturday.
int TvxCustomCalendarTable::WeekdayOfDateTime(TDateTime value) { return DayOfWeek(value) - 1; }
int TvxCustomCalendarTable::WeekdayOfDate(const TvxCalendarDate& date) {
  return WeekdayOfDateTime(DateRecordToDateTime(date));
}

int TvxCustomCalendarTable::WeekNumberOfDateTime(TDateTime value, int weekStartDay, int firstWeekRule) {
  return WeekNumberOfDate(SplitDateTime(value).Date(), weekStartDay, firstWeekRule);
}

// The weeks of a calendar whose year does not follow the Gregorian one:
// week 1 begins at the table's week start on or before its first day.
int TvxCustomCalendarTable::TableWeekNumber(const TvxCalendarDate& date, int rule) {
  // Rule 0 takes the locale's rule, which vxLocaleFirstWeekRule maps to 1, 2 or 3.
  if (rule == 0) rule = vxLocaleFirstWeekRule();
  const int32_t yearStart = vxDayNumber(YearMonthDayToDateTime(date.Year, 1, 1));
  const TDateTime start = WeekStartOfDateTime(YearMonthDayToDateTime(date.Year, 1, 1));
  int32_t s = vxDayNumber(start);
  // s is the table's week start on or before the year's first day. Rule 2 moves week 1 on a week
  // if that week begins in the old year. Rule 3 moves it on if fewer than four of its days lie in
  // the new year.
  if ((rule == 2 && s < yearStart) || (rule == 3 && s + 3 < yearStart)) s += 7;
  // Integer division truncates toward zero, so the six days just before s still give week 1. Seven
  // or more days before s give week 0.
  int week = (vxDayNumber(DateRecordToDateTime(date)) - s) / 7 + 1;
  // In the last month, a week that reaches into month 1 of the next year becomes week 1. Rule 1
  // tests the week's seventh day and rule 3 its fourth day. The bound keeps AddDays within the
  // table's last supported day.
  if (date.Month == MonthCountOfYear(date.Year)) {
    const TDateTime w = DateRecordToDateTime(WeekStartOfDate(date));
    const auto inFirstMonth = [&](int days) {
      return vxDayNumber(w) + days <= vxDayNumber(LatestSupportedDate()) && SplitDateTime(AddDays(w, days)).Month == 1;
    };
    if ((rule == 1 && inFirstMonth(6)) || (rule == 3 && inFirstMonth(3))) week = 1;
  }
  return week;
}

bool TvxCustomCalendarTable::IsLeapDayInYear(int year, int month, int day) {
  return IsIntercalaryDay(-1, year, month, day);
}
bool TvxCustomCalendarTable::IsLeapMonthInYear(int year, int month) { return IsIntercalaryMonth(-1, year, month); }
bool TvxCustomCalendarTable::IsLeapYearOf(int year) { return IsIntercalaryYear(-1, year); }
bool TvxCustomCalendarTable::AcceptsYear(int year) { return AcceptsEraYear(-1, year); }
bool TvxCustomCalendarTable::AcceptsEraYear(int, int year) {
  // The era is ignored here. The range is in the table's own years.
  return year >= EarliestSupportedYear() && year <= LatestSupportedYear();
}
bool TvxCustomCalendarTable::AcceptsYearMonth(int year, int month) { return AcceptsEraYearMonth(-1, year, month); }
bool TvxCustomCalendarTable::AcceptsEraYearMonth(int era, int year, int month) {
  return AcceptsEraYear(era, year) && month >= 1 && month <= MonthCount(era, year);
}
bool TvxCustomCalendarTable::AcceptsDate(int year, int month, int day) { return AcceptsEraDate(-1, year, month, day); }
bool TvxCustomCalendarTable::AcceptsEraDate(int era, int year, int month, int day) {
  // Each check depends on the one before it. MonthLength is only asked about a month already known
  // to be in range.
  return AcceptsEraYearMonth(era, year, month) && day >= 1 && day <= MonthLength(era, year, month);
}
bool TvxCustomCalendarTable::AcceptsDateTime(TDateTime value) {
  const TvxCalendarDateTime r = SplitDateTime(value);
  return AcceptsDate(r.Year, r.Month, r.Day);
}

TDateTime TvxCustomCalendarTable::DateRecordToDateTime(const TvxCalendarDate& date) {
  TvxCalendarDateTime r;
  r.Era = date.Era;
  r.Year = date.Year;
  r.Month = date.Month;
  r.Day = date.Day;
  return JoinDateTime(r);
}

TDateTime TvxCustomCalendarTable::YearMonthDayToDateTime(int year, int month, int day) {
  return PartsToDateTimeValue(year, month, day, 0, 0, 0, 0);
}

TDateTime TvxCustomCalendarTable::PartsToDateTimeValue(int year, int month, int day, int hour, int minute, int second,
                                                       int millisecond) {
  TvxCalendarDateTime r;
  r.Year = year;
  r.Month = month;
  r.Day = day;
  r.Hours = uint8_t(hour);
  r.Minutes = uint8_t(minute);
  r.Seconds = uint8_t(second);
  r.Milliseconds = uint16_t(millisecond);
  return JoinDateTime(r);
}

int TvxCustomCalendarTable::ParseDayNumber(const String& text) { return StrToInt(text); }

int TvxCustomCalendarTable::ParseMonthNumber(int, const String& text) {
  const TFormatSettings& fs = FormatSettings();
  for (int i = 0; i < 12; ++i)
    if (SameText(fs.LongMonthNames[i], text) || SameText(fs.ShortMonthNames[i], text)) return i + 1;
  return StrToInt(text);
}

// One or two characters name a year of the calendar's hundred-year window
// that ends at its two-digit-year maximum. Without that maximum (a system
// that cannot tell) the number is the year as written.
int TvxCustomCalendarTable::ParseYearNumber(const String& text) {
  // The number is read before the window applies, so non-numeric text fails first. The length test
  // counts characters, so "07" falls in the window but "007" does not.
  int year = StrToInt(text);
  String maximumText;
  if (text.size() <= 2 && vxGetCalendarInfo(CalendarIdentifier(), vxCalITwoDigitYearMax, maximumText))
    year = TwoDigitYearInWindow(year, StrToIntDef(maximumText, 0));
  return year;
}

// --- Gregorian --------------------------------------------------------------------------

TvxGregorianCalendarTable::TvxGregorianCalendarTable() : defaultEra_{-1, 9999, 1, 0, vxNullDate} {}

TDateTime TvxGregorianCalendarTable::EarliestSupportedDate() const { return EncodeDate(vxMinYear, 1, 1); }

TvxCalendarDateTime TvxGregorianCalendarTable::SplitDateTime(TDateTime value) {
  uint16_t y, m, d;
  DecodeDate(value, y, m, d);
  TvxCalendarDateTime r;
  r.Year = y;
  r.Month = m;
  r.Day = d;
  vxSetTimeParts(r, value);
  return r;
}

int TvxGregorianCalendarTable::MonthLength(int era, int year, int month) {
  // A month outside 1 to 12 has length 0, so AcceptsEraDate rejects every day in it.
  if (month < 1 || month > 12) return 0;
  if (month == 2) return IsIntercalaryYear(era, year) ? 29 : 28;
  return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

int TvxGregorianCalendarTable::YearLength(int era, int year) { return IsIntercalaryYear(era, year) ? 366 : 365; }

int TvxGregorianCalendarTable::FullWeekCount(int year) {
  // c is the position of January 1 within its week, from 0 to 6. A year has 53 weeks when c is 6,
  // or when c is 5 in a leap year.
  const int c = (WeekdayOfDate({-1, year, 1, 1}) - CalendarFirstWeekday() + 7) % 7;
  return (IsLeapYearOf(year) && c > 4) || c > 5 ? 53 : 52;
}

int TvxGregorianCalendarTable::WeekNumberOfDate(const TvxCalendarDate& date, int weekStartDay, int firstWeekRule) {
  return vxWeekNumber(weekStartDay, firstWeekRule, DateRecordToDateTime(date));
}

bool TvxGregorianCalendarTable::IsIntercalaryDay(int era, int year, int month, int day) {
  return IsIntercalaryMonth(era, year, month) && day == 29;
}

bool TvxGregorianCalendarTable::IsIntercalaryMonth(int era, int year, int month) {
  return month == 2 && IsIntercalaryYear(era, year);
}

// The era year is turned into the Gregorian year before the leap test, so every era table shares
// the Gregorian leap rule.
bool TvxGregorianCalendarTable::IsIntercalaryYear(int era, int year) { return vxIsLeapYear(year + EraShift(era)); }

TDateTime TvxGregorianCalendarTable::JoinDateTime(const TvxCalendarDateTime& date) {
  // Only the year is checked here, and the era is ignored. A year outside vxMinYear to vxMaxYear
  // raises EConvertError.
  if (date.Year < vxMinYear || date.Year > vxMaxYear) throw EConvertError("Invalid argument to date encode");
  return EncodeDateTime(date.Year, date.Month, date.Day, date.Hours, date.Minutes, date.Seconds, date.Milliseconds);
}

// --- Japanese, Taiwan, Korean, Thai ----------------------------------------------------------

TvxJapaneseCalendarTable::TvxJapaneseCalendarTable() {
  // The eras with their last years as they ended; the current one runs to
  // the year 9999.
  eras_ = {{1, 45, 1, 1867, EncodeDate(1868, 9, 8)},
           {2, 15, 1, 1911, EncodeDate(1912, 7, 30)},
           {3, 64, 1, 1925, EncodeDate(1926, 12, 25)},
           {4, 31, 1, 1988, EncodeDate(1989, 1, 8)},
           {5, 7981, 1, 2018, EncodeDate(2019, 5, 1)}};
}

// Taiwan, Korean and Thai tables each pass their single era through this constructor.
TvxJapaneseCalendarTable::TvxJapaneseCalendarTable(TEraOnly, const TvxEra& era) { eras_ = {era}; }

TvxTaiwanCalendarTable::TvxTaiwanCalendarTable()
    : TvxJapaneseCalendarTable(TEraOnly{}, {1, 8088, 1, 1911, EncodeDate(1912, 1, 1)}) {}

TvxKoreanCalendarTable::TvxKoreanCalendarTable()
    : TvxJapaneseCalendarTable(TEraOnly{}, {0, 12332, 2334, -2333, EncodeDate(1, 1, 1)}) {}

TvxThaiCalendarTable::TvxThaiCalendarTable()
    : TvxJapaneseCalendarTable(TEraOnly{}, {0, 10542, 544, -543, EncodeDate(1, 1, 1)}) {}

TvxCalendarDateTime TvxJapaneseCalendarTable::SplitDateTime(TDateTime value) {
  TvxCalendarDateTime r = TvxGregorianCalendarTable::SplitDateTime(value);
  // A date before the first era's start gets era -1, so its year is reduced by the primary era's
  // shift.
  r.Era = EraIndexOfDate(r.Year, r.Month, r.Day);
  r.Year -= EraShift(r.Era);
  return r;
}

TDateTime TvxJapaneseCalendarTable::JoinDateTime(const TvxCalendarDateTime& date) {
  // Unlike the Gregorian JoinDateTime, bad parts or a failed encode give the earliest supported
  // date instead of raising.
  if (!AcceptsEraDate(date.Era, date.Year, date.Month, date.Day)) return EarliestSupportedDate();
  const int gregorianYear = date.Year + EraShift(date.Era);
  TDateTime value;
  if (!TryEncodeDateTime(gregorianYear, date.Month, date.Day, date.Hours, date.Minutes, date.Seconds, date.Milliseconds,
                         value))
    return EarliestSupportedDate();
  return value;
}

// --- Week numbers ------------------------------------------------------------------------

int vxLocaleFirstWeekRule() {
  const String rule = vxThreadLocaleInfo(vxLocaleIFirstWeekOfYear, "0");
  // A first character of '0', '1' or '2' gives rule 1, 2 or 3. Any other text, including empty
  // text, gives rule 1. For example, "1" gives 2.
  const int digit = rule.empty() ? 0 : rule[0] - '0';
  return digit >= 0 && digit <= 2 ? digit + 1 : 1;
}

TDateTime vxWeekStartOn(TDateTime value, int weekStartDay) {
  // The arithmetic matches MoveBackToWeekday, with weekStartDay 0 meaning Sunday.
  return AddDays(value, -((DayOfWeek(value) - 1 - weekStartDay + 7) % 7));
}

namespace {

// As a day number; before 0001-01-01 for some weeks of the year 1.
int32_t FirstWeekStartDay(int year, int weekStartDay, int firstWeekRule) {
  const TDateTime day = EncodeDate(year, 1, FirstWeekDayOfRule(firstWeekRule));
  // For 2021 with a Monday week start, rule 1 takes January 1, a Friday: (6-1-1+7)%7 = 4, which
  // gives Monday, December 28, 2020. Rule 3 takes January 4, a Monday, which stays January 4.
  return vxDayNumber(day) - (DayOfWeek(day) - 1 - weekStartDay + 7) % 7;
}

}  // namespace

TDateTime vxFirstWeekStart(int year, int weekStartDay, int firstWeekRule) {
  if (firstWeekRule == 0) firstWeekRule = vxLocaleFirstWeekRule();
  TTimeStamp stamp;
  // Day numbers below 1 are raised to 1, so the stamp never falls before 0001-01-01.
  stamp.Date = std::max(FirstWeekStartDay(year, weekStartDay, firstWeekRule), 1);
  return TimeStampToDateTime(stamp);
}

int vxWeekNumber(int weekStartDay, int firstWeekRule, TDateTime value) {
  if (firstWeekRule == 0) firstWeekRule = vxLocaleFirstWeekRule();
  uint16_t y, m, d;
  DecodeDate(value, y, m, d);
  const int32_t day = vxDayNumber(value);
  // A December day on or after the next year's first week start is week 1. The guard y < 9999
  // keeps EncodeDate of y+1 in range.
  if (m == 12 && y < 9999 && day >= FirstWeekStartDay(y + 1, weekStartDay, firstWeekRule)) return 1;
  int32_t start = FirstWeekStartDay(y, weekStartDay, firstWeekRule);
  // A January day before its year's first week counts within the previous year. For example,
  // 2021-01-02 with Monday and rule 3 counts from 2019-12-30: 369 days, so 369/7+1 = 53. In year 1
  // such days fall to week 1.
  if (m == 1 && day < start && y > 1) start = FirstWeekStartDay(y - 1, weekStartDay, firstWeekRule);
  return day < start ? 1 : (day - start) / 7 + 1;
}

// --- The cache ------------------------------------------------------------------------------

namespace {

std::vector<std::unique_ptr<TvxCustomCalendarTable>>& Cache() {
  // The cache is built on first use and owns its tables. push_back moves only the pointers, so
  // references handed out earlier stay valid until the cache is cleared.
  static std::vector<std::unique_ptr<TvxCustomCalendarTable>> cache;
  return cache;
}

template <class Table>
std::unique_ptr<TvxCustomCalendarTable> MakeTable() {
  // Each instantiation is a plain function that builds a new table of its type. The switch below
  // returns it as the class value.
  return std::make_unique<Table>();
}

}  // namespace

TvxCalendarTableClass vxCalendarTableClassOfType(int calendarType) {
  // Any type without a case gets the plain Gregorian table.
  switch (calendarType) {
    case CAL_GREGORIAN_US_ID:
      return MakeTable<TvxGregorianUSEnglishCalendarTable>;
    case CAL_JAPAN_ID:
      return MakeTable<TvxJapaneseCalendarTable>;
    case CAL_TAIWAN_ID:
      return MakeTable<TvxTaiwanCalendarTable>;
    case CAL_KOREA_ID:
      return MakeTable<TvxKoreanCalendarTable>;
    case CAL_HIJRI_ID:
      return MakeTable<TvxHijriCalendarTable>;
    case CAL_THAI_ID:
      return MakeTable<TvxThaiCalendarTable>;
    case CAL_HEBREW_ID:
      return MakeTable<TvxHebrewCalendarTable>;
    case CAL_GREGORIAN_ME_FRENCH_ID:
      return MakeTable<TvxGregorianMiddleEastFrenchCalendarTable>;
    case CAL_GREGORIAN_ARABIC_ID:
      return MakeTable<TvxGregorianArabicCalendarTable>;
    case CAL_GREGORIAN_XLIT_ENGLISH_ID:
      return MakeTable<TvxGregorianTransliteratedEnglishCalendarTable>;
    case CAL_GREGORIAN_XLIT_FRENCH_ID:
      return MakeTable<TvxGregorianTransliteratedFrenchCalendarTable>;
    default:
      return MakeTable<TvxGregorianCalendarTable>;
  }
}

// An identifier the tables do not know asks for the Gregorian table, which
// the cache then holds once.
TvxCustomCalendarTable& vxCalendarTableOfType(int calendarType) {
  if (calendarType < CAL_GREGORIAN_ID || calendarType > CAL_GREGORIAN_XLIT_FRENCH_ID) calendarType = CAL_GREGORIAN_ID;
  // The lookup compares each cached table's CalendarIdentifier and is linear. The first call for a
  // type builds its table and appends it.
  for (const auto& table : Cache())
    if (table->CalendarIdentifier() == calendarType) return *table;
  Cache().push_back(vxCalendarTableClassOfType(calendarType)());
  return *Cache().back();
}

// The number 1 is the fallback passed in when the locale gives none.
int vxLocaleCalendarType() { return vxThreadLocaleNumber(vxLocaleICalendarType, 1); }

TvxCustomCalendarTable& vxLocaleCalendarTable() { return vxCalendarTableOfType(vxLocaleCalendarType()); }

bool vxCalendarIsGregorianFamily(TvxCustomCalendarTable* table) {
  const int id = (table ? *table : vxLocaleCalendarTable()).CalendarIdentifier();
  // With a null table, the locale's table decides. The numbers are the identifiers of the
  // Gregorian cases in the switch above.
  return id == 1 || id == 2 || (id >= 9 && id <= 12);
}

// Clearing destroys every cached table, so references from vxCalendarTableOfType must not be used
// afterward. The next request builds a new table.
void vxClearCalendarTableCache() { Cache().clear(); }
int vxCalendarTableCacheCount() { return int(Cache().size()); }

void vxDateUtilsInitialize() {}
// Initialization has nothing to do. Finalization empties the cache.
void vxDateUtilsFinalize() { vxClearCalendarTableCache(); }
