// Calendar arithmetic, time stamps, the clock, FormatDateTime, date and time
// parsing, and the DOS and Unix time forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "platform/DateTime.h"
#include "platform/Errors.h"
#include "platform/OsFiles.h"
#include "platform/Variant.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#endif

namespace {

// Fixes "now" for the lifetime of the object.
class FixedClock {
 public:
  // Installs a clock that always returns now and keeps what SetClock hands back, so the destructor
  // can put the earlier clock back when the test's scope ends; tests that read the current year
  // rely on this to get repeatable results.
  explicit FixedClock(TDateTime now) : old_(SetClock([now] { return now; })) {}
  // Restores the saved clock, even an empty one, which stands for the system clock in
  // ReplacedClockDrivesNowDateAndTime.
  ~FixedClock() { SetClock(old_); }

 private:
  TClock old_;
};

// Runs f and returns the message of the EConvertError it throws; if f returns normally the fixed
// text comes back, so a missing error shows as a mismatch in EXPECT_EQ. Exceptions of other types
// pass on to the test framework.
template <class F>
String ConvertErrorOf(F f) {
  try {
    f();
  } catch (const EConvertError& e) {
    return e.Message();
  }
  return "(no EConvertError)";
}

// 2024-01-05 (a Friday) 14:07:09.045.
const TDateTime kFriday = EncodeDateTime(2024, 1, 5, 14, 7, 9, 45);

}  // namespace

// Serial numbers count whole days from 1899-12-30, which is serial 0, so 2024-01-15 is 45306 and
// the first and last days of the calendar are -693593 and 2958465.
TEST(DateTime, SerialNumbersOfKnownDays) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDate(2024, 1, 15), 45306);
  EXPECT_EQ(EncodeDate(1970, 1, 1), UnixDateDelta);
  EXPECT_EQ(EncodeDate(1, 1, 1), -693593);
  EXPECT_EQ(EncodeDate(9999, 12, 31), 2958465);
  uint16_t y, m, d;
  // DecodeDate drops the fraction: 45306.75 is 18:00 on 2024-01-15 and still decodes to that day.
  DecodeDate(45306.75, y, m, d);
  EXPECT_EQ((std::tuple{y, m, d}), (std::tuple{2024, 1, 15}));
  DecodeDate(0, y, m, d);
  EXPECT_EQ((std::tuple{y, m, d}), (std::tuple{1899, 12, 30}));
  // Days of the week count from 1 for Sunday: serial 0 is a Saturday (7), the Monday 45306 gives 2
  // and the Friday kFriday gives 6.
  EXPECT_EQ(DayOfWeek(0), 7);  // Saturday
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 15)), 2);
  EXPECT_EQ(DayOfWeek(kFriday), 6);
}

// Each of the 3,652,059 days must get the serial one above the day before it and decode to the
// same fields; ASSERT stops at the first failure, so a broken formula reports one date and not
// millions.
TEST(DateTime, EveryDayOfTheCalendarEncodesAndDecodes) {
  // Walks 0001-01-01 .. 9999-12-31 and checks that serial numbers follow on.
  double expected = -693593;
  for (int year = 1; year <= 9999; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= DaysInMonth(year, month); ++day, ++expected) {
        TDateTime serial = EncodeDate(year, month, day);
        ASSERT_EQ(serial, expected) << year << "-" << month << "-" << day;
        uint16_t y, m, d;
        DecodeDate(serial, y, m, d);
        ASSERT_TRUE(y == year && m == month && d == day) << year << "-" << month << "-" << day;
      }
    }
  }
  // After the loop, expected has stepped once past 9999-12-31, so it ends one above that day's
  // serial, 2958465.
  EXPECT_EQ(expected, 2958466);
  EXPECT_EQ(DayOfWeek(-693593), 2);  // 0001-01-01 was a Monday
}

TEST(DateTime, LeapYearsAndMonthLengths) {
  struct Case { int year; bool leap; };
  // Years divisible by 400 (1600, 2000) are leap, other century years (1900, 2100) are not, and
  // 2024 is leap by the four-year rule.
  const Case cases[] = {{1600, true}, {1900, false}, {2000, true}, {2023, false}, {2024, true}, {2100, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
    EXPECT_EQ(DaysInMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
  }
  EXPECT_EQ(DaysInMonth(2024, 4), 30);
  EXPECT_EQ(DaysInMonth(2024, 12), 31);
  // A month outside 1..12 yields 0 here and does not raise.
  EXPECT_EQ(DaysInMonth(2024, 13), 0);
  // This overload takes a serial and uses the year and month of its date.
  EXPECT_EQ(DaysInMonth(EncodeDate(2023, 2, 10)), 28);
}

TEST(DateTime, EncodeRefusesImpossibleFields) {
  struct Date { int y, m, d; };
  // Feb 29 in a non-leap year, the years 0 and 10000 outside 1..9999, the months 0 and 13, April
  // 31 and day 0.
  const Date badDates[] = {{2023, 2, 29}, {0, 1, 1}, {10000, 1, 1}, {2024, 0, 1}, {2024, 13, 1}, {2024, 4, 31}, {2024, 1, 0}};
  for (const Date& b : badDates) {
    TDateTime v = 123;
    EXPECT_FALSE(TryEncodeDate(b.y, b.m, b.d, v));
    // A failed TryEncodeDate must leave its output untouched; 123 is only a marker that has to
    // survive.
    EXPECT_EQ(v, 123);
    EXPECT_EQ(ConvertErrorOf([&] { EncodeDate(b.y, b.m, b.d); }), "Invalid argument to date encode");
  }
  struct Time { int h, n, s, ms; };
  // Hour 24, minute 60, second 60, millisecond 1000 and a negative hour each fall outside their
  // range.
  const Time badTimes[] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}};
  for (const Time& b : badTimes)
    EXPECT_EQ(ConvertErrorOf([&] { EncodeTime(b.h, b.n, b.s, b.ms); }), "Invalid argument to time encode");
  // When only the time part is out of range, EncodeDateTime reports the time encoder's error.
  EXPECT_EQ(ConvertErrorOf([] { EncodeDateTime(2024, 1, 1, 25, 0, 0, 0); }), "Invalid argument to time encode");
}

TEST(DateTime, TimeOfDayRoundsToTheMillisecond) {
  // The time of day is the fraction of a day: 12 hours is 12/24 = 0.5.
  EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
  uint16_t h, n, s, ms;
  DecodeTime(EncodeTime(23, 59, 59, 999), h, n, s, ms);
  EXPECT_EQ((std::tuple{h, n, s, ms}), (std::tuple{23, 59, 59, 999}));
  // 1e-10 of a day is about 8.6 microseconds, so decoding rounds to the nearest millisecond and
  // gives 10:00:00.000, not 09:59:59.999.
  DecodeTime(EncodeTime(10, 0, 0, 0) - 1e-10, h, n, s, ms);
  EXPECT_EQ((std::tuple{h, n, s, ms}), (std::tuple{10, 0, 0, 0}));
  DecodeTime(kFriday, h, n, s, ms);
  EXPECT_EQ((std::tuple{h, n, s, ms}), (std::tuple{14, 7, 9, 45}));
}

TEST(DateTime, NegativeValuesKeepTheTimeCountingForward) {
  // 1899-12-29 06:00 is -1.25: the day is -1, the fraction still 6 hours.
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
  uint16_t y, m, d, h, n, s, ms;
  DecodeDateTime(-1.25, y, m, d, h, n, s, ms);
  EXPECT_EQ((std::tuple{y, m, d, h}), (std::tuple{1899, 12, 29, 6}));
  // -0.25 has the day part 0 (1899-12-30) and the same 6-hour fraction, so it reads as 06:00 on
  // that day and not as six hours before its midnight.
  DecodeDateTime(-0.25, y, m, d, h, n, s, ms);
  EXPECT_EQ((std::tuple{y, m, d, h}), (std::tuple{1899, 12, 30, 6}));

  TTimeStamp stamp = DateTimeToTimeStamp(-1.25);
  // A stamp holds the day counted so that 0001-01-01 is 1 and serial 0 is DateDelta, plus the
  // milliseconds since midnight, here 6 × 3600 × 1000 = 21,600,000.
  EXPECT_EQ(stamp.Date, DateDelta - 1);
  EXPECT_EQ(stamp.Time, 6 * 3600 * 1000);
  EXPECT_EQ(TimeStampToDateTime(stamp), -1.25);
}

TEST(DateTime, TimeStamps) {
  TTimeStamp zero = DateTimeToTimeStamp(0);
  EXPECT_EQ(zero.Date, DateDelta);
  EXPECT_EQ(zero.Time, 0);
  EXPECT_EQ(DateTimeToTimeStamp(EncodeDate(1, 1, 1)).Date, 1);
  // Covers serial 0, a time of day, noon on the first calendar day and nearly the end of the last;
  // each must survive the trip to a stamp, and each stamp the trip to a millisecond count and
  // back, field for field.
  for (TDateTime v : {0.0, kFriday, -693593.5, 2958465.999}) {
    TTimeStamp t = DateTimeToTimeStamp(v);
    EXPECT_NEAR(TimeStampToDateTime(t), v, 1e-9) << v;
    TTimeStamp back = MSecsToTimeStamp(TimeStampToMSecs(t));
    EXPECT_TRUE(back.Date == t.Date && back.Time == t.Time) << v;
  }
  // A Date of 0 lies before the first day, so the stamp is refused; the message gives Time, then
  // Date, joined by a dot.
  EXPECT_EQ(ConvertErrorOf([] { TimeStampToDateTime(TTimeStamp{0, 0}); }), "'0.0' is not a valid timestamp");
  // A Date of 86,400,000 days lies far past the last day, 3,652,059, so this stamp is refused too.
  EXPECT_EQ(ConvertErrorOf([] { TimeStampToDateTime(TTimeStamp{MSecsPerDay, 5}); }),
            "'5.86400000' is not a valid timestamp");
  // Negative and NaN millisecond counts have no stamp.
  EXPECT_THROW(MSecsToTimeStamp(-1), EConvertError);
  EXPECT_THROW(MSecsToTimeStamp(std::numeric_limits<double>::quiet_NaN()), EConvertError);
}

TEST(DateTime, ValuesOutsideTheCalendarRaise) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(ConvertErrorOf([&] { DateTimeToTimeStamp(nan); }), "'NAN' is not a valid date and time");
  EXPECT_EQ(ConvertErrorOf([] { DateToStr(1e20); }), "'1E20' is not a valid date and time");
  // -693594.5 falls on the day before the first calendar day and 2958466.5 on the day after the
  // last.
  EXPECT_THROW(FormatDateTime("c", -693594.5), EConvertError);
  EXPECT_THROW(DayOfWeek(2958466.5), EConvertError);
  // The last millisecond of 9999 must not round into year 10000, nor that
  // of 0001-01-01 into year 0.
  EXPECT_THROW(DateTimeToTimeStamp(2958465.999999995), EConvertError);
  // In the same way, this fraction on 0001-01-01 would round to a whole day.
  EXPECT_THROW(DateTimeToTimeStamp(-693593.999999999), EConvertError);
}

TEST(DateTime, ReplacedClockDrivesNowDateAndTime) {
  const TDateTime fixed = EncodeDateTime(2024, 1, 15, 18, 0, 0, 0);
  // SetClock returns the clock it replaces; the check below takes an empty one to mean the system
  // clock.
  TClock old = SetClock([fixed] { return fixed; });
  EXPECT_EQ(Now(), fixed);
  EXPECT_EQ(Date(), 45306);
  // 18:00 is 18/24 = 0.75 of a day, while Date() keeps only the whole day, 45306.
  EXPECT_EQ(Time(), 0.75);
  EXPECT_EQ(CurrentYear(), 2024);
  // Putting the old clock back hands over the fixed one, which still returns the fixed time.
  TClock mine = SetClock(old);
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine(), fixed);
  if (!old) {
    // The system clock: a plausible local time.
    EXPECT_GE(CurrentYear(), 2024);
    EXPECT_LT(CurrentYear(), 2200);
  }
}

TEST(DateTime, FormatDateTimePatterns) {
  struct Case { const char* pattern; TDateTime value; const char* text; };
  const TDateTime midnight = EncodeDate(2024, 1, 5);
  const TDateTime early = midnight + EncodeTime(0, 30, 0, 0);
  const TDateTime noon = midnight + 0.5;
  // m right after an h means minutes; am/pm and a/p keep the case they are written in; at 00:30
  // and 12:00 the 12-hour clock shows 12; quoted text is copied as it stands; c and the empty
  // pattern give the short date plus the long time and drop the time at midnight; YYYY acts like
  // yyyy and x is copied.
  const Case cases[] = {
      {"yyyy-mm-dd hh:nn:ss.zzz", kFriday, "2024-01-05 14:07:09.045"},
      {"d/m/yy", kFriday, "5/1/24"},
      {"dd mmm yyyy", kFriday, "05 Jan 2024"},
      {"dddd d mmmm", kFriday, "Friday 5 January"},
      {"ddd", kFriday, "Fri"},
      {"hh:mm", kFriday, "14:07"},        // m after h is minutes
      {"mm", kFriday, "01"},
      {"h:m:s z", kFriday, "14:7:9 45"},
      {"h:mm am/pm", kFriday, "2:07 pm"},
      {"h:mm AM/PM", kFriday, "2:07 PM"},
      {"hh:nn a/p", kFriday, "02:07 p"},
      {"h:nn ampm", kFriday, "2:07 PM"},
      {"h:nn ampm", early, "12:30 AM"},
      {"h:nn ampm", noon, "12:00 PM"},
      {"'Date:' dd", kFriday, "Date: 05"},
      {"\"h\"h", kFriday, "h14"},
      {"c", kFriday, "1/5/2024 2:07:09 PM"},
      {"", kFriday, "1/5/2024 2:07:09 PM"},
      {"c", midnight, "1/5/2024"},
      {"ddddd", kFriday, "1/5/2024"},
      {"dddddd", kFriday, "Friday, January 5, 2024"},
      {"t", kFriday, "2:07 PM"},
      {"tt", kFriday, "2:07:09 PM"},
      {"YYYY x", kFriday, "2024 x"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, c.value), c.text) << c.pattern;

  EXPECT_EQ(DateToStr(kFriday), "1/5/2024");
  EXPECT_EQ(TimeToStr(kFriday), "2:07:09 PM");
  EXPECT_EQ(DateTimeToStr(kFriday), "1/5/2024 2:07:09 PM");
  // EncodeDate(1899, 12, 29) - 0.25 is -1.25, which prints as 06:00 on 12/29/1899, the same
  // reading as in the negative-value test.
  EXPECT_EQ(DateTimeToStr(EncodeDate(1899, 12, 29) - 0.25), "12/29/1899 6:00:00 AM");

  TFormatSettings fs;
  fs.DateSeparator = '.';
  fs.TimeSeparator = '.';
  // '/' and ':' in the pattern print as the separators of the settings, both '.' here.
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", kFriday, fs), "05.01.2024 14.07");
  // A format naming itself stops after two levels instead of looping.
  fs.ShortDateFormat = "ddddd x";
  // The outer ddddd expands to "ddddd x", whose ddddd expands to "ddddd x" again; that innermost
  // ddddd prints nothing, which leaves " x" + " x".
  EXPECT_EQ(FormatDateTime("ddddd", kFriday, fs), " x x");
}

TEST(DateTime, StrToDateFollowsTheShortDateOrder) {
  // Spaces around fields are allowed, a missing year takes the clock's 2024, a four-digit "0024"
  // stays year 24, and the field order follows ShortDateFormat, skipping its quoted part.
  FixedClock clock(EncodeDate(2024, 6, 1));
  struct Case { const char* format; char separator; const char* text; int y, m, d; };
  const Case cases[] = {
      {"M/d/yyyy", '/', "1/15/2024", 2024, 1, 15},
      {"M/d/yyyy", '/', " 1 / 15 / 2024 ", 2024, 1, 15},
      {"M/d/yyyy", '/', "1/15", 2024, 1, 15},  // the current year
      {"M/d/yyyy", '/', "1/15/0024", 24, 1, 15},
      {"dd/MM/yyyy", '.', "15.01.2024", 2024, 1, 15},
      {"yyyy/MM/dd", '-', "2024-01-15", 2024, 1, 15},
      {"'day' d/M/yy", '/', "15/1/24", 2024, 1, 15},
  };
  for (const Case& c : cases) {
    TFormatSettings fs;
    fs.ShortDateFormat = c.format;
    fs.DateSeparator = c.separator;
    EXPECT_EQ(StrToDate(c.text, fs), EncodeDate(c.y, c.m, c.d)) << c.text;
  }
  // Refused: Feb 30, month 13, letters, too many fields, empty text, a trailing time, an empty
  // field and trailing junk; v must keep 7 each time.
  const char* bad[] = {"2/30/2024", "13/1/2024", "abc", "1/2/3/4", "", "1/15/2024 10:00", "1//2024", "1/15/2024x"};
  for (const char* b : bad) {
    TDateTime v = 7;
    EXPECT_FALSE(TryStrToDate(b, v)) << b;
    EXPECT_EQ(v, 7) << b;
  }
  EXPECT_EQ(ConvertErrorOf([] { StrToDate("abc"); }), "'abc' is not a valid date");
}

TEST(DateTime, TwoDigitYearsFallInTheCenturyWindow) {
  // With the clock in 2024 a two-digit year falls in the hundred years from 2024 minus the window:
  // 50 gives 1974..2073, so 73 is 2073 and 74 is 1974; 10 gives 2014..2113. A window of 0 keeps
  // the clock's century (99 → 2099).
  FixedClock clock(EncodeDate(2024, 6, 1));
  struct Case { int window; const char* text; int year; };
  const Case cases[] = {
      {50, "1/1/73", 2073}, {50, "1/1/74", 1974}, {50, "1/1/99", 1999},
      {50, "1/1/00", 2000}, {50, "1/1/5", 2005},  {0, "1/1/99", 2099},
      {0, "1/1/05", 2005},  {10, "1/1/13", 2113}, {10, "1/1/14", 2014},
  };
  for (const Case& c : cases) {
    TFormatSettings fs;
    fs.TwoDigitYearCenturyWindow = c.window;
    EXPECT_EQ(StrToDate(c.text, fs), EncodeDate(c.year, 1, 1)) << c.window << " " << c.text;
  }
}

TEST(DateTime, StrToTimeReadsTwelveAndTwentyFourHourClocks) {
  struct Case { const char* text; int h, n, s, ms; };
  const Case cases[] = {
      {"10:30", 10, 30, 0, 0},     {"10:30:15", 10, 30, 15, 0}, {"10:30:15.250", 10, 30, 15, 250},
      {"7", 7, 0, 0, 0},           {"2:30 PM", 14, 30, 0, 0},   {"2:30 pm", 14, 30, 0, 0},
      {"12:00 AM", 0, 0, 0, 0},    {"12:00 PM", 12, 0, 0, 0},   {"PM 2:30", 14, 30, 0, 0},
      {" 23:59:59 ", 23, 59, 59, 0},
  };
  // A lone number is the hour; AM or PM works in either case, before or after the time; 12 AM is
  // midnight and 12 PM is noon.
  for (const Case& c : cases) EXPECT_EQ(StrToTime(c.text), EncodeTime(c.h, c.n, c.s, c.ms)) << c.text;
  // With AM or PM the hour must be 1..12, so 13 PM and 0 AM fail, as do hour 25, minute 60, an
  // empty field, an unknown marker and 1000 ms.
  const char* bad[] = {"13:00 PM", "0:30 AM", "25:00", "10:60", "10:", "", "abc", "10:30 XM", "10:30:15.1000"};
  for (const char* b : bad) {
    TDateTime v = 7;
    EXPECT_FALSE(TryStrToTime(b, v)) << b;
  }
  EXPECT_EQ(ConvertErrorOf([] { StrToTime("10:60"); }), "'10:60' is not a valid time");

  TFormatSettings fs;
  fs.TimeSeparator = '.';
  fs.TimeAMString = "vorm.";
  fs.TimePMString = "nachm.";
  // The time separator and the AM and PM words come from the settings passed in.
  EXPECT_EQ(StrToTime("2.30 nachm.", fs), EncodeTime(14, 30, 0, 0));
}

TEST(DateTime, StrToDateTimeTakesADateATimeOrBoth) {
  FixedClock clock(EncodeDate(2024, 6, 1));
  // The date and the time add up: 45306 + 22.5/24.
  EXPECT_EQ(StrToDateTime("1/15/2024 10:30 PM"), 45306 + EncodeTime(22, 30, 0, 0));
  EXPECT_EQ(StrToDateTime("1/15/2024"), 45306);
  EXPECT_EQ(StrToDateTime("10:30"), EncodeTime(10, 30, 0, 0));
  EXPECT_EQ(StrToDateTime("12/29/1899 6:00"), -1.25);
  // The default time text has no milliseconds, so the round trip loses kFriday's 45 ms.
  EXPECT_EQ(StrToDateTime(DateTimeToStr(kFriday)), EncodeDateTime(2024, 1, 5, 14, 7, 9, 0));
  EXPECT_EQ(ConvertErrorOf([] { StrToDateTime("1/15/2024 25:00"); }), "'1/15/2024 25:00' is not a valid date and time");
  TDateTime v;
  EXPECT_FALSE(TryStrToDateTime("1/15/2024 10:30 x", v));
}

// The free-text reading (a Variant holding a string) takes other separators
// than the locale's and month names; the strict reading takes neither.
TEST(DateTime, TextToDateTimeReadsFreeText) {
  // The fixed clock supplies 2024 for the texts that give no year.
  FixedClock clock(EncodeDate(2024, 6, 1));
  struct Case { const char* format; const char* text; TDateTime value; };
  const Case cases[] = {
      {"M/d/yyyy", "1 15 2024", 45306},
      {"M/d/yyyy", "1-15-2024 10:30 PM", 45306 + EncodeTime(22, 30, 0, 0)},
      {"M/d/yyyy", "Jan 15, 2024", 45306},
      {"M/d/yyyy", "15 January 2024 10:30", 45306 + EncodeTime(10, 30, 0, 0)},
      {"M/d/yyyy", "January 15", 45306},
      {"M/d/yyyy", "1 15", 45306},
      {"dd.MM.yyyy", "15 1 24", 45306},
      {"yyyy/MM/dd", "2024 Jan 15", 45306},
      {"M/d/yyyy", "10:30", EncodeTime(10, 30, 0, 0)},
  };
  // A month name may stand before or after the day, and numbers split by spaces or dashes follow
  // ShortDateFormat's order: under dd.MM.yyyy, "15 1 24" is day 15 of January.
  for (const Case& c : cases) {
    TFormatSettings fs;
    fs.ShortDateFormat = c.format;
    TDateTime v = 7;
    EXPECT_TRUE(TryTextToDateTime(c.text, v, fs)) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  // Refused: empty text, a lone word, a month name alone, Feb 30, a trailing word, five numbers
  // and two month names.
  const char* bad[] = {"", "x", "Jan", "2 30 2024", "1 15 2024 x", "1 2 3 4 5", "Jan Feb 2024"};
  for (const char* b : bad) {
    TDateTime v = 7;
    EXPECT_FALSE(TryTextToDateTime(b, v, TFormatSettings())) << b;
  }
  TDateTime v;
  // The strict reading takes no spaces as date separators.
  EXPECT_FALSE(TryStrToDateTime("1 15 2024", v));
}

// Free text reads a year of one or two digits as the locale's calendar
// does, in the hundred years that end with its two-digit-year maximum; the
// strict reading keeps the window that moves with the clock (1971 to 2070
// here).
TEST(DateTime, FreeTextReadsShortYearsBeforeTheCalendarsMaximum) {
  // Free text places the year in maximum-99..maximum, so under 2029 the year 30 is 1930 and 29 is
  // 2029, while three digits such as "045" stay as written; the strict reading uses the clock's
  // 1971..2070, where 30 is 2030.
  FixedClock clock(EncodeDate(2021, 6, 16));
  struct Case { int maximum; const char* text; int freeYear, strictYear; };
  const Case cases[] = {
      {2029, "6/1/29", 2029, 2029}, {2029, "6/1/30", 1930, 2030}, {2029, "6/1/45", 1945, 2045},
      {2029, "6/1/70", 1970, 2070}, {2029, "6/1/99", 1999, 1999}, {2029, "6/1/00", 2000, 2000},
      {2029, "6/1/5", 2005, 2005},  {2029, "6/1/045", 45, 45},    {2049, "6/1/49", 2049, 2049},
      {2049, "6/1/50", 1950, 2050}, {2099, "6/1/99", 2099, 1999}, {1999, "6/1/00", 1900, 2000},
  };
  for (const Case& c : cases) {
    TFormatSettings fs;
    fs.TwoDigitYearMax = c.maximum;
    TDateTime v = 7;
    EXPECT_TRUE(TryTextToDateTime(c.text, v, fs)) << c.maximum << " " << c.text;
    EXPECT_EQ(v, EncodeDate(c.freeYear, 6, 1)) << c.maximum << " " << c.text;
    EXPECT_EQ(StrToDate(c.text, fs), EncodeDate(c.strictYear, 6, 1)) << c.maximum << " " << c.text;
  }
  TFormatSettings fs;
  TDateTime v;
  EXPECT_TRUE(TryTextToDateTime("1 June 45", v, fs));
  EXPECT_EQ(v, EncodeDate(1945, 6, 1));
#ifndef _WIN32
  // Away from Windows a variant holding the text reads it so, with the
  // process-wide settings (on Windows the system reads it, below).
  const TFormatSettings saved = FormatSettings();
  // These change the process-wide settings that VarToDateTime reads; EXPECT and not ASSERT lets
  // the restore below run even when the check fails, so later tests see the saved settings.
  FormatSettings().ShortDateFormat = "M/d/yyyy";
  FormatSettings().DateSeparator = '/';
  FormatSettings().TwoDigitYearMax = 2029;
  EXPECT_EQ(VarToDateTime(Variant("6/1/45")), EncodeDate(1945, 6, 1));
  FormatSettings() = saved;
#endif
}

#ifdef _WIN32
// The system's own reading of a date typed as text in the user's locale
// places every short year where ours does (6/1 is a day in either order).
TEST(DateTime, FreeTextShortYearsAgreeWithTheSystemsReading) {
  using TVarDateFromStr = HRESULT(WINAPI*)(const wchar_t*, LCID, ULONG, double*);
  // Loads the system's text-to-date routine at run time.
  const HMODULE ole = LoadLibraryA("oleaut32.dll");
  ASSERT_NE(ole, nullptr);
  const auto varDateFromStr =
      reinterpret_cast<TVarDateFromStr>(reinterpret_cast<void*>(GetProcAddress(ole, "VarDateFromStr")));
  ASSERT_NE(varDateFromStr, nullptr);
  // Every year text from 6/1/0 to 6/1/99 must give the same serial from the system routine and
  // from VarToDateTime.
  for (int year = 0; year < 100; ++year) {
    const String text = "6/1/" + IntToStr(year);
    const std::wstring wide(text.begin(), text.end());
    double system = 0;
    ASSERT_EQ(varDateFromStr(wide.c_str(), LOCALE_USER_DEFAULT, 0, &system), S_OK) << text;
    EXPECT_EQ(VarToDateTime(Variant(text)), system) << text;
  }
  FreeLibrary(ole);
}
#endif

TEST(DateTime, DosFileDates) {
  const TDateTime t = EncodeDateTime(2021, 11, 5, 13, 45, 30, 0);
  // The DOS form packs the date into the upper 16 bits and the time into the lower 16; this value
  // round-trips exactly because its seconds are even and it has no milliseconds.
  EXPECT_EQ(DateTimeToFileDate(t), 0x53656DAF);
  EXPECT_EQ(FileDateToDateTime(0x53656DAF), t);
  // Odd seconds round down to even; milliseconds are dropped.
  EXPECT_EQ(FileDateToDateTime(DateTimeToFileDate(EncodeDateTime(2021, 11, 5, 13, 45, 31, 900))), t);
  // Years from 2044 set the sign bit.
  const TDateTime late = EncodeDateTime(2107, 12, 31, 23, 59, 58, 0);
  // The packed value for 2107-12-31 23:59:58 is a negative int32 and still decodes to the same
  // moment.
  EXPECT_LT(DateTimeToFileDate(late), 0);
  EXPECT_EQ(FileDateToDateTime(DateTimeToFileDate(late)), late);
  // Days before 1980 or after 2107 cannot be packed and give 0.
  EXPECT_EQ(DateTimeToFileDate(EncodeDate(1979, 12, 31)), 0);
  EXPECT_EQ(DateTimeToFileDate(EncodeDate(2108, 1, 1)), 0);

  TDateTime v = 7;
  // A packed 0 has month 0, so decoding fails and v keeps 7.
  EXPECT_FALSE(TryFileDateToDateTime(0, v));  // month 0
  EXPECT_EQ(v, 7);
  EXPECT_EQ(ConvertErrorOf([] { FileDateToDateTime(0); }), "Invalid argument to date encode");
  // Keeps the date half 0x5365 of the valid value above and puts 24 into the hour bits of the time
  // half (shift 11), so only the time is invalid.
  const int32_t badTime = int32_t(0x53650000u | (24u << 11));
  EXPECT_FALSE(TryFileDateToDateTime(badTime, v));
  EXPECT_EQ(ConvertErrorOf([&] { FileDateToDateTime(badTime); }), "Invalid argument to time encode");
}

TEST(DateTime, UnixTimesCarryTheLocalOffset) {
  // Unix time 0 maps to the epoch serial plus that moment's local offset in days, the offset in
  // seconds divided by 86,400.
  EXPECT_NEAR(UnixToDateTime(0), UnixDateDelta + os::LocalOffsetSeconds(0) / 86400.0, 1e-9);
  // Each second count, one of them shifted by half a day (43,200 s), must come back unchanged
  // after a trip through local time.
  for (int64_t t : {int64_t(0), int64_t(1700000000), int64_t(1720000000) + 43200, int64_t(4102444800)}) {
    EXPECT_EQ(DateTimeToUnix(UnixToDateTime(t)), t) << t;
  }
  // 2^50 seconds lies far past year 9999, so the conversion raises.
  EXPECT_THROW(UnixToDateTime(int64_t(1) << 50), EConvertError);
}
