// The two calendar tables that do not follow the Gregorian months: the
// tabular Islamic (Hijri) calendar, computed, and the Hebrew calendar, read
// from a table of its years 5343 to 5999.
#include <algorithm>

#include "editors/vxDateUtils.h"
#include "platform/Errors.h"

namespace {

// Rounds the quotient toward minus infinity, where C++ division truncates toward zero.
// FloorDiv(-1, 30) computes -1 / 30 = 0, sees a nonzero remainder with unlike signs, and returns
// -1 where plain division gives 0. The result is narrowed to int.
int FloorDiv(int64_t a, int64_t b) { return int(a / b - (a % b != 0 && (a < 0) != (b < 0))); }
// This remainder pairs with FloorDiv, so it is never negative for a positive divisor: FloorMod(-1,
// 30) = -1 - (-1 * 30) = 29. That keeps a cycle index a valid subscript of kHijriLeap even for
// years below 1.
int FloorMod(int64_t a, int b) { return int(a - int64_t(FloorDiv(a, b)) * b); }

// --- Hijri ---

// Leap years of the 30-year cycle.
constexpr bool kHijriLeap[30] = {false, false, true,  false, false, true,  false, true,  false, false,
                                 true,  false, false, true,  false, true,  false, false, true,  false,
                                 false, true,  false, false, true,  false, true,  false, false, true};
// Day number of the day before 1 Muharram of the year 1 (622-07-18).
constexpr int32_t kHijriEpoch = 227013;

// Leap years among the cycle years 1 to cycleYear (0..29).
int HijriLeapsUpTo(int cycleYear) {
  // cycleYear must stay within 0..29 so that y never runs past the table; 0 gives 0. The table
  // marks 11 leap years per cycle, which is why JoinDateTime adds 11 days for every whole 30
  // years.
  int count = 0;
  for (int y = 1; y <= cycleYear; ++y) count += kHijriLeap[y];
  return count;
}

// --- Hebrew ---

constexpr int kHebrewFirstYear = 5343;
// Together with kHebrewFirstYear it bounds the index into kHebrewYears; the static_assert below
// ties the table's entry count to this span.
constexpr int kHebrewLastYear = 5999;
// The Gregorian year meant is the one whose 1 January falls inside the Hebrew year. Tishri 1 lies
// in the previous autumn. JoinDateTime and SplitDateTime both count from that 1 January.
constexpr int kHebrewYearShift = 3760;  // Hebrew year = Gregorian year + 3760

// One entry per Hebrew year, found by subtracting kHebrewFirstYear from the year.
struct THebrewYear {
  int8_t FirstOfJanuary;  // coded: see HebrewDateOfJanuaryFirst
  // Type - 1 also selects the row of kHebrewMonthLengths, so Type must be 1..6. YearType folds
  // 4..6 onto 1..3, and YearLength adds 352, plus 30 for a leap type. A Type of 5 thus gives 352 +
  // 2 + 30 = 384 days.
  int8_t Type;            // 1-3 deficient, regular, complete; 4-6 leap
};

// One entry for each Gregorian year 1583 to 2239, made by
// tools/calendars/hebrew_year_table.py.
constexpr THebrewYear kHebrewYears[] = {
    {7, 3},  {17, 3}, {0, 4},  {11, 2}, {21, 6}, {1, 3},  {13, 2}, {25, 4}, {5, 3},  {16, 2}, {27, 6}, {9, 1},  {20, 2},
    {0, 6},  {11, 3}, {23, 4}, {4, 2},  {14, 3}, {27, 4}, {8, 2},  {18, 3}, {28, 6}, {11, 1}, {22, 5}, {2, 3},  {12, 3},
    {25, 4}, {6, 2},  {16, 3}, {26, 6}, {8, 2},  {20, 1}, {0, 6},  {11, 2}, {24, 4}, {4, 3},  {15, 2}, {25, 6}, {8, 1},
    {19, 2}, {29, 6}, {9, 3},  {22, 4}, {3, 2},  {13, 3}, {25, 4}, {6, 3},  {17, 2}, {27, 6}, {7, 3},  {19, 2}, {31, 4},
    {11, 3}, {23, 4}, {5, 2},  {15, 3}, {25, 6}, {6, 2},  {19, 1}, {29, 6}, {10, 2}, {22, 4}, {3, 3},  {14, 2}, {24, 6},
    {6, 1},  {17, 3}, {28, 5}, {8, 3},  {20, 1}, {32, 5}, {12, 3}, {22, 6}, {4, 1},  {16, 2}, {26, 6}, {6, 3},  {17, 2},
    {0, 4},  {10, 3}, {22, 4}, {3, 2},  {14, 3}, {24, 6}, {5, 2},  {17, 1}, {28, 6}, {9, 2},  {19, 3}, {31, 4}, {13, 2},
    {23, 6}, {3, 3},  {15, 1}, {27, 5}, {7, 3},  {17, 3}, {29, 4}, {11, 2}, {21, 6}, {3, 1},  {14, 2}, {25, 6}, {5, 3},
    {16, 2}, {28, 4}, {9, 3},  {20, 2}, {0, 6},  {12, 1}, {23, 6}, {4, 2},  {14, 3}, {26, 4}, {8, 2},  {18, 3}, {0, 4},
    {10, 3}, {21, 5}, {1, 3},  {13, 1}, {24, 5}, {5, 3},  {15, 3}, {27, 4}, {8, 2},  {19, 3}, {29, 6}, {10, 2}, {22, 4},
    {3, 3},  {14, 2}, {26, 4}, {6, 3},  {18, 2}, {28, 6}, {10, 1}, {20, 6}, {2, 2},  {12, 3}, {24, 4}, {5, 2},  {16, 3},
    {28, 4}, {8, 3},  {19, 2}, {0, 6},  {12, 1}, {23, 5}, {3, 3},  {14, 3}, {26, 4}, {7, 2},  {17, 3}, {28, 6}, {9, 2},
    {21, 4}, {1, 3},  {13, 2}, {25, 4}, {5, 3},  {16, 2}, {27, 6}, {9, 1},  {19, 3}, {0, 5},  {11, 3}, {23, 4}, {4, 2},
    {14, 3}, {25, 6}, {7, 1},  {18, 2}, {28, 6}, {9, 3},  {21, 4}, {2, 2},  {12, 3}, {25, 4}, {6, 2},  {16, 3}, {26, 6},
    {8, 2},  {20, 1}, {0, 6},  {11, 2}, {22, 6}, {4, 1},  {15, 2}, {25, 6}, {6, 3},  {18, 1}, {29, 5}, {9, 3},  {22, 4},
    {2, 3},  {13, 2}, {23, 6}, {4, 3},  {15, 2}, {27, 4}, {7, 3},  {19, 2}, {31, 4}, {11, 3}, {21, 6}, {3, 2},  {15, 1},
    {25, 6}, {6, 2},  {17, 3}, {29, 4}, {10, 2}, {20, 6}, {3, 1},  {13, 3}, {24, 5}, {4, 3},  {16, 1}, {27, 5}, {7, 3},
    {17, 3}, {0, 4},  {11, 2}, {21, 6}, {1, 3},  {13, 2}, {25, 4}, {5, 3},  {16, 2}, {29, 4}, {9, 3},  {19, 6}, {30, 2},
    {13, 1}, {23, 6}, {4, 2},  {14, 3}, {27, 4}, {8, 2},  {18, 3}, {0, 4},  {11, 3}, {22, 5}, {2, 3},  {14, 1}, {26, 5},
    {6, 3},  {16, 3}, {28, 4}, {10, 2}, {20, 6}, {30, 3}, {11, 2}, {24, 4}, {4, 3},  {15, 2}, {25, 6}, {8, 1},  {19, 2},
    {29, 6}, {9, 3},  {22, 4}, {3, 2},  {13, 3}, {25, 4}, {7, 2},  {17, 3}, {27, 6}, {9, 1},  {21, 5}, {1, 3},  {11, 3},
    {23, 4}, {5, 2},  {15, 3}, {25, 6}, {6, 2},  {19, 1}, {29, 6}, {10, 2}, {22, 4}, {3, 3},  {14, 2}, {24, 6}, {6, 1},
    {18, 2}, {28, 6}, {8, 3},  {20, 4}, {2, 2},  {12, 3}, {24, 4}, {4, 3},  {16, 2}, {26, 6}, {6, 3},  {17, 2}, {0, 4},
    {10, 3}, {22, 4}, {3, 2},  {14, 3}, {24, 6}, {5, 2},  {17, 1}, {28, 6}, {9, 2},  {21, 4}, {1, 3},  {13, 2}, {23, 6},
    {5, 1},  {15, 3}, {27, 5}, {7, 3},  {19, 1}, {0, 5},  {10, 3}, {22, 4}, {2, 3},  {13, 2}, {24, 6}, {4, 3},  {15, 2},
    {27, 4}, {8, 3},  {20, 4}, {1, 2},  {11, 3}, {22, 6}, {3, 2},  {15, 1}, {25, 6}, {7, 2},  {17, 3}, {29, 4}, {10, 2},
    {21, 6}, {1, 3},  {13, 1}, {24, 5}, {5, 3},  {15, 3}, {27, 4}, {8, 2},  {19, 6}, {1, 1},  {12, 2}, {22, 6}, {3, 3},
    {14, 2}, {26, 4}, {6, 3},  {18, 2}, {28, 6}, {10, 1}, {20, 6}, {2, 2},  {12, 3}, {24, 4}, {5, 2},  {16, 3}, {28, 4},
    {9, 2},  {19, 6}, {30, 3}, {12, 1}, {23, 5}, {3, 3},  {14, 3}, {26, 4}, {7, 2},  {17, 3}, {28, 6}, {9, 2},  {21, 4},
    {1, 3},  {13, 2}, {25, 4}, {5, 3},  {16, 2}, {27, 6}, {9, 1},  {19, 6}, {30, 2}, {11, 3}, {23, 4}, {4, 2},  {14, 3},
    {27, 4}, {7, 3},  {18, 2}, {28, 6}, {11, 1}, {22, 5}, {2, 3},  {12, 3}, {25, 4}, {6, 2},  {16, 3}, {26, 6}, {8, 2},
    {20, 4}, {30, 3}, {11, 2}, {24, 4}, {4, 3},  {15, 2}, {25, 6}, {8, 1},  {18, 3}, {29, 5}, {9, 3},  {22, 4}, {3, 2},
    {13, 3}, {23, 6}, {6, 1},  {17, 2}, {27, 6}, {7, 3},  {20, 4}, {1, 2},  {11, 3}, {23, 4}, {5, 2},  {15, 3}, {25, 6},
    {6, 2},  {19, 1}, {29, 6}, {10, 2}, {20, 6}, {3, 1},  {14, 2}, {24, 6}, {4, 3},  {17, 1}, {28, 5}, {8, 3},  {20, 4},
    {1, 3},  {12, 2}, {22, 6}, {2, 3},  {14, 2}, {26, 4}, {6, 3},  {17, 2}, {0, 4},  {10, 3}, {20, 6}, {1, 2},  {14, 1},
    {24, 6}, {5, 2},  {15, 3}, {28, 4}, {9, 2},  {19, 6}, {1, 1},  {12, 3}, {23, 5}, {3, 3},  {15, 1}, {27, 5}, {7, 3},
    {17, 3}, {29, 4}, {11, 2}, {21, 6}, {1, 3},  {12, 2}, {25, 4}, {5, 3},  {16, 2}, {28, 4}, {9, 3},  {19, 6}, {30, 2},
    {12, 1}, {23, 6}, {4, 2},  {14, 3}, {26, 4}, {8, 2},  {18, 3}, {0, 4},  {10, 3}, {22, 5}, {2, 3},  {14, 1}, {25, 5},
    {6, 3},  {16, 3}, {28, 4}, {9, 2},  {20, 6}, {30, 3}, {11, 2}, {23, 4}, {4, 3},  {15, 2}, {27, 4}, {7, 3},  {19, 2},
    {29, 6}, {11, 1}, {21, 6}, {3, 2},  {13, 3}, {25, 4}, {6, 2},  {17, 3}, {27, 6}, {9, 1},  {20, 5}, {30, 3}, {10, 3},
    {22, 4}, {3, 2},  {14, 3}, {24, 6}, {5, 2},  {17, 1}, {28, 6}, {9, 2},  {21, 4}, {1, 3},  {13, 2}, {23, 6}, {5, 1},
    {16, 2}, {27, 6}, {7, 3},  {19, 4}, {30, 2}, {11, 3}, {23, 4}, {3, 3},  {14, 2}, {25, 6}, {5, 3},  {16, 2}, {28, 4},
    {9, 3},  {21, 4}, {2, 2},  {12, 3}, {23, 6}, {4, 2},  {16, 1}, {26, 6}, {8, 2},  {20, 4}, {30, 3}, {11, 2}, {22, 6},
    {4, 1},  {14, 3}, {25, 5}, {6, 3},  {18, 1}, {29, 5}, {9, 3},  {22, 4}, {2, 3},  {13, 2}, {23, 6}, {4, 3},  {15, 2},
    {27, 4}, {7, 3},  {20, 4}, {1, 2},  {11, 3}, {21, 6}, {3, 2},  {15, 1}, {25, 6}, {6, 2},  {17, 3}, {29, 4}, {10, 2},
    {20, 6}, {3, 1},  {13, 3}, {24, 5}, {4, 3},  {17, 1}, {28, 5}, {8, 3},  {18, 6}, {1, 1},  {12, 2}, {22, 6}, {2, 3},
    {14, 2}, {26, 4}, {6, 3},  {17, 2}, {28, 6}, {10, 1}, {20, 6}, {1, 2},  {12, 3}, {24, 4}, {5, 2},  {15, 3}, {28, 4},
    {9, 2},  {19, 6}, {33, 3}, {12, 1}, {23, 5}, {3, 3},  {13, 3}, {25, 4}, {6, 2},  {16, 3}, {26, 6}, {8, 2},  {20, 4},
    {30, 3}, {11, 2}, {24, 4}, {4, 3},  {15, 2}, {25, 6}, {8, 1},  {18, 6}, {33, 2}, {9, 3},  {22, 4}, {3, 2},  {13, 3},
    {25, 4}, {6, 3},  {17, 2}, {27, 6}, {9, 1},  {21, 5}, {1, 3},  {11, 3}, {23, 4}, {5, 2},  {15, 3}, {25, 6}, {6, 2},
    {19, 4}, {33, 3}, {10, 2}, {22, 4}, {3, 3},  {14, 2}, {24, 6},
};
static_assert(std::size(kHebrewYears) == kHebrewLastYear - kHebrewFirstYear + 1);

// Month lengths from Tishri by year type.
constexpr int8_t kHebrewMonthLengths[6][13] = {
    {30, 29, 29, 29, 30, 29, 30, 29, 30, 29, 30, 29, 0},  {30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 0},
    {30, 30, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 0},  {30, 29, 29, 29, 30, 30, 29, 30, 29, 30, 29, 30, 29},
    {30, 29, 30, 29, 30, 30, 29, 30, 29, 30, 29, 30, 29}, {30, 30, 30, 29, 30, 30, 29, 30, 29, 30, 29, 30, 29}};

const THebrewYear* HebrewYear(int year) {
  // Returns null outside 5343..5999. Every caller below checks for null, except JoinDateTime,
  // which dereferences the result only after AcceptsEraDate has passed the date.
  if (year < kHebrewFirstYear || year > kHebrewLastYear) return nullptr;
  return &kHebrewYears[year - kHebrewFirstYear];
}

// The Hebrew month and day of 1 January of the Hebrew year's Gregorian
// year: in Kislev (3), Tevet (4) or Shevat (5).
void HebrewDateOfJanuaryFirst(int code, int& month, int& day) {
  // Codes 1..29 are that day of Tevet.
  if (code >= 1 && code <= 29) {
    month = 4;
    day = code;
  } else if (code == 30 || code == 33) {
    month = 3;
    // Of the two Kislev codes, 30 means Kislev 30 and 33 means Kislev 29.
    day = code == 30 ? 30 : 29;
  } else {
    month = 5;
    // Every remaining code falls into Shevat: 0 gives Shevat 1, 31 gives 31 - 29 = 2 and 32 gives
    // 3.
    day = code == 0 ? 1 : code - 29;
  }
}

// Letters of code page 1255 from alef (0xE0) to tav (0xFA); final kaf and
// final pe count nothing.
constexpr int kHebrewLetterValues[27] = {1,  2,  3,  4,  5,  6, 7,  8,  9,  10,  0,   20,  30, 40,
                                         40, 50, 50, 60, 70, 0, 80, 80, 90, 100, 200, 300, 400};

}  // namespace

// --- TvxHijriCalendarTable ------------------------------------------------------------------

TvxHijriCalendarTable::TvxHijriCalendarTable() : defaultEra_{-1, 9999, 1, 0, vxNullDate} {}

TDateTime TvxHijriCalendarTable::LatestSupportedDate() const { return EncodeDate(9666, 4, 3); }
TDateTime TvxHijriCalendarTable::EarliestSupportedDate() const { return EncodeDate(622, 7, 16); }

// The era is ignored. A year's place in the cycle is its remainder by 30, taken with FloorMod so
// that year 0 and negative years still index the table. Year 2 gives index 2, a leap year; year 30
// gives index 0, a common year.
bool TvxHijriCalendarTable::IsIntercalaryYear(int, int year) { return kHijriLeap[FloorMod(year, 30)]; }

bool TvxHijriCalendarTable::IsIntercalaryMonth(int era, int year, int month) {
  // The leap day always goes to month 12, so month 12 is the only month that can be intercalary.
  return month == 12 && IsIntercalaryYear(era, year);
}

bool TvxHijriCalendarTable::IsIntercalaryDay(int era, int year, int month, int day) {
  // Only day 30 of month 12 in a leap year counts as intercalary.
  return day == 30 && IsIntercalaryMonth(era, year, month);
}

int TvxHijriCalendarTable::YearLength(int era, int year) { return IsIntercalaryYear(era, year) ? 355 : 354; }

// Months outside 1..12 have length 0.
int TvxHijriCalendarTable::MonthLength(int era, int year, int month) {
  if (month < 1 || month > 12) return 0;
  if (IsIntercalaryMonth(era, year, month)) return 30;
  // Odd months have 30 days and even months 29, so a common year sums to 6 * 30 + 6 * 29 = 354. In
  // a leap year, month 12 has 30 days instead of 29.
  return month % 2 == 0 ? 29 : 30;
}

// Every year is computed, none refused: a year the table does not support
// still names a day, when that day is one the runtime holds.
TDateTime TvxHijriCalendarTable::JoinDateTime(const TvxCalendarDateTime& date) {
  // For the date's year Y, a = Y - 1 whole years come before it; each full 30-year cycle adds 11
  // leap days, and the leap years already passed in the current cycle add the rest. For 1 Muharram
  // of year 1, a = 0 and the day is 227013 + 1 = 227014. Year 31 starts 354 * 30 + 11 = 10631 days
  // after year 1, exactly one cycle.
  const int64_t a = int64_t(date.Year) - 1;
  const int64_t day = kHijriEpoch + 354 * a + 11 * int64_t(FloorDiv(a, 30)) + HijriLeapsUpTo(FloorMod(a, 30)) +
                      DayInYearOfDate(date.Date());
  // The check runs on the 64-bit sum before it is narrowed to int32_t, so an out-of-range year
  // throws EConvertError instead of wrapping into some other valid day.
  if (day < 1 || day > vxDayNumber(vxMaxDate)) throw EConvertError("Invalid argument to date encode");
  return vxDateTimeFromDayNumber(int32_t(day), date);
}

TvxCalendarDateTime TvxHijriCalendarTable::SplitDateTime(TDateTime value) {
  TvxCalendarDateTime r;
  vxSetTimeParts(r, value);
  const int64_t n = vxDayNumber(value);
  // b is 30 times the days since the epoch. Dividing b by 10631, the days in one cycle, divides
  // the day count by the mean year of 10631/30 days without any fractions.
  const int64_t b = 30 * n - 30 * int64_t(kHijriEpoch);
  // This is only an estimate of the year; the loop below and the month loop correct it in either
  // direction.
  int year = FloorDiv(b, 10631) + 1;
  // 318930 is 30 * 10631, so FloorDiv(b, 318930) counts the whole cycles that have passed. d
  // becomes the 1-based day within the estimated year.
  int64_t d = n - 354 * int64_t(year - 1) - 11 * int64_t(FloorDiv(b, 318930)) - kHijriEpoch -
              HijriLeapsUpTo(FloorMod(year - 1, 30));
  // The estimate of the year may be one too high: day 0 (or less) lies in
  // the year before.
  while (d <= 0) d += YearLength(-1, --year);
  // Trace for the last day of year 2, a leap year: n = 227013 + 354 + 355 = 227722 and b = 21270,
  // so the estimate is year 3. Then d = 227722 - 708 - 227013 - 1 = 0, and the loop above steps
  // back to year 2 with d = 355. The month loop then ends in month 12 with d = 30.
  int month = 1;
  // Subtracts whole months from d. If d outlasts month 12, the estimate was one year low, and the
  // walk carries on into the next year.
  while (d > MonthLength(-1, year, month)) {
    d -= MonthLength(-1, year, month);
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  r.Year = year;
  r.Month = month;
  r.Day = int(d);
  return r;
}

int TvxHijriCalendarTable::WeekNumberOfDate(const TvxCalendarDate& date, int, int firstWeekRule) {
  return TableWeekNumber(date, firstWeekRule);
}

int TvxHijriCalendarTable::ParseMonthNumber(int year, const String& text) {
  // Each month name of this year is compared without regard to case. An empty name is skipped, so
  // that empty text cannot match it.
  for (int month = 1; month <= 12; ++month) {
    String name;
    vxCalendarMonthNameOf(year, month, this, name);
    if (!name.empty() && SameText(name, text)) return month;
  }
  // When no month name matches, the base class parses the text.
  return TvxCustomCalendarTable::ParseMonthNumber(year, text);
}

// --- TvxHebrewCalendarTable -----------------------------------------------------------------

TvxHebrewCalendarTable::TvxHebrewCalendarTable() : defaultEra_{-1, 9999, 1, 0, vxNullDate} {}

TDateTime TvxHebrewCalendarTable::LatestSupportedDate() const { return EncodeDateTime(2239, 9, 29, 23, 59, 59, 999); }
TDateTime TvxHebrewCalendarTable::EarliestSupportedDate() const { return EncodeDate(1583, 1, 1); }

// Returns 0 for years outside the table; YearLength turns that into a length of 0.
int TvxHebrewCalendarTable::YearType(int year) const {
  const THebrewYear* y = HebrewYear(year);
  return y ? (y->Type > 3 ? y->Type - 3 : y->Type) : 0;
}

bool TvxHebrewCalendarTable::IsIntercalaryYear(int, int year) {
  const THebrewYear* y = HebrewYear(year);
  // A year with Type 4..6 is a leap year; a year outside the table is not.
  return y && y->Type > 3;
}

bool TvxHebrewCalendarTable::IsIntercalaryMonth(int era, int year, int month) {
  // In a leap year, month 7 is the added month. Later months keep counting on, so a 13-month year
  // has month numbers up to 13.
  return month == 7 && IsIntercalaryYear(era, year);
}

bool TvxHebrewCalendarTable::IsIntercalaryDay(int era, int year, int month, int day) {
  // Every valid day of the added month counts as intercalary, not just one day of it.
  return IsIntercalaryMonth(era, year, month) && day >= 1 && day <= MonthLength(era, year, month);
}

int TvxHebrewCalendarTable::MonthCount(int era, int year) { return IsIntercalaryYear(era, year) ? 13 : 12; }

int TvxHebrewCalendarTable::YearLength(int era, int year) {
  const int type = YearType(year);
  // Deficient, regular and complete common years have 353, 354 and 355 days. Leap years add 30,
  // for example 352 + 3 + 30 = 385.
  return type == 0 ? 0 : 352 + type + (IsIntercalaryYear(era, year) ? 30 : 0);
}

int TvxHebrewCalendarTable::MonthLength(int era, int year, int month) {
  const THebrewYear* y = HebrewYear(year);
  if (!y || month < 1 || month > MonthCount(era, year)) return 0;
  // Common years have a 0 in the 13th column, but that column is never read for them, because
  // MonthCount caps their months at 12.
  return kHebrewMonthLengths[y->Type - 1][month - 1];
}

TDateTime TvxHebrewCalendarTable::JoinDateTime(const TvxCalendarDateTime& date) {
  // A date the table refuses comes back as the earliest supported date instead of raising an
  // exception.
  if (!AcceptsEraDate(date.Era, date.Year, date.Month, date.Day)) return EarliestSupportedDate();
  const int gregorianYear = date.Year - kHebrewYearShift;
  int month0, day0;
  // The anchor is 1 January of gregorianYear, whose Hebrew date is (month0, day0). month0 is
  // always Kislev, Tevet or Shevat.
  HebrewDateOfJanuaryFirst(HebrewYear(date.Year)->FirstOfJanuary, month0, day0);
  int32_t day = vxDayNumber(EncodeDate(gregorianYear, 1, 1));
  const auto length = [&](int month) { return MonthLength(date.Era, date.Year, month); };
  if (date.Month == month0) {
    // For the same month, the date is offset directly: with 1 January on Tevet 10, Tevet 15 is day
    // number + 5.
    day += date.Day - day0;
  } else if (date.Month > month0) {
    // The rest of month0, then whole months, then the day. With 1 January on Tevet 10, Tevet has
    // 29 days, so Shevat 3 is 29 - 10 + 3 = 22 days after 1 January. The leap month 7 always lies
    // on this path.
    day += length(month0) - day0 + date.Day;
    for (int m = month0 + 1; m < date.Month; ++m) day += length(m);
  } else {
    // Counts backward from 1 January. With 1 January on Tevet 2 and a 30-day Kislev, Kislev 28 is
    // 30 - 28 + 2 = 4 days before 1 January.
    day -= length(date.Month) - date.Day + day0;
    // Whole months between the date's month and month0 are also subtracted. For example, a Tishri
    // date also passes over Heshvan when month0 is Kislev.
    for (int m = date.Month + 1; m < month0; ++m) day -= length(m);
  }
  return vxDateTimeFromDayNumber(day, date);
}

// Dates outside the table are split as its nearest end.
TvxCalendarDateTime TvxHebrewCalendarTable::SplitDateTime(TDateTime value) {
  // The date is clamped first so that the year found below is always one in the table.
  value = ClampToSupportedRange(value);
  TvxCalendarDateTime r;
  vxSetTimeParts(r, value);
  uint16_t gy, gm, gd;
  DecodeDate(value, gy, gm, gd);
  // This is the Hebrew year that contains 1 January of gy. Its month 1 day 1 lies in the previous
  // autumn, so i starts at 1 or more.
  r.Year = gy + kHebrewYearShift;
  r.Month = 1;
  // i is the 1-based day counted from month 1, day 1 of r.Year.
  int32_t i = vxDayNumber(value) - vxDayNumber(YearMonthDayToDateTime(r.Year, 1, 1)) + 1;
  // A date after Tishri 1 in the autumn of gy exceeds the year's months and rolls over into r.Year
  // + 1. MonthCount lets leap years run to 13 months before they roll.
  while (i > MonthLength(-1, r.Year, r.Month)) {
    i -= MonthLength(-1, r.Year, r.Month);
    if (++r.Month > MonthCount(-1, r.Year)) {
      r.Month = 1;
      ++r.Year;
    }
  }
  r.Day = i;
  return r;
}

int TvxHebrewCalendarTable::WeekNumberOfDate(const TvxCalendarDate& date, int, int firstWeekRule) {
  return TableWeekNumber(date, firstWeekRule);
}

int TvxHebrewCalendarTable::HebrewNumeralValue(const String& text) {
  int value = 0;
  // Only bytes from 0xE0 to 0xFA count, and they are summed regardless of order. Any other byte,
  // such as a quote mark or a digit, adds nothing, and text without letters gives 0.
  for (unsigned char c : text)
    if (c >= 0xE0 && c <= 0xFA) value += kHebrewLetterValues[c - 0xE0];
  return value;
}

int TvxHebrewCalendarTable::ParseDayNumber(const String& text) {
  const int value = HebrewNumeralValue(text);
  // A sum of 0 means the text holds no numeral, so it is parsed by the base class instead.
  return value != 0 ? value : TvxCustomCalendarTable::ParseDayNumber(text);
}

int TvxHebrewCalendarTable::ParseYearNumber(const String& text) {
  const int value = HebrewNumeralValue(text);
  // The letter value omits the thousands, so 5000 is added: letters summing to 784 give year 5784.
  return value != 0 ? value + 5000 : TvxCustomCalendarTable::ParseYearNumber(text);
}

int TvxHebrewCalendarTable::ParseMonthNumber(int year, const String& text) {
  const int value = HebrewNumeralValue(text);
  // A numeral is taken as the month only if the year has such a month; for example, 13 is refused
  // in a common year.
  if (value != 0 && AcceptsYearMonth(year, value)) return value;
  // The loop runs to 13 for every year. It matches either the month's name or the month's number
  // written as numeral text, and empty results never match.
  for (int month = 1; month <= 13; ++month) {
    String name, number;
    vxCalendarMonthNameOf(year, month, this, name);
    vxCalendarDayNumberText(month, this, number);
    if ((!name.empty() && SameText(name, text)) || (!number.empty() && SameText(number, text))) return month;
  }
  return TvxCustomCalendarTable::ParseMonthNumber(year, text);
}
