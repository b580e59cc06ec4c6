// Dates and times: the proleptic Gregorian calendar over TDateTime and
// TTimeStamp, the FormatDateTime pattern language, date and time parsing,
// and the DOS and Unix time forms.
//
// Every split of a TDateTime goes through DateTimeToTimeStamp, which rounds
// to the millisecond and reads the fraction of a negative value forward
// from midnight; every join of a day and a time goes through
// TimeStampToDateTime, which puts the sign back on the whole value.
#include "DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "Errors.h"
#include "Numbers.h"
#include "OsFiles.h"

namespace {

// The years TryEncodeDate accepts. DateTimeToTimeStamp refuses stamps past kMaxStampDate, so
// DecodeDate also yields only years in this range.
constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;
// Days in 400, 100, 4 and 1 Gregorian years.
constexpr int32_t kDays400 = 146097;
constexpr int32_t kDays100 = 36524;
constexpr int32_t kDays4 = 1461;
constexpr int32_t kDays1 = 365;
// TTimeStamp.Date of 9999-12-31.
constexpr int32_t kMaxStampDate = 3652059;
// TDateTime bounds, exclusive: one day before 0001-01-01 and 10000-01-01.
constexpr double kMinDateTime = -693594.0;
constexpr double kMaxDateTime = 2958466.0;

// Days before each month starts: row 0 is for common years and row 1 for leap years, chosen by
// IsLeapYear's bool. Entry 12 is the length of the year, so before[m] - before[m-1] is the length
// of month m, and the month search in SplitStampDate ends at entry 12 at the latest.
const int kDaysBefore[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

// The TTimeStamp.Date of a valid date.
int32_t StampDateOf(int year, int month, int day) {
  // Counts days with 0001-01-01 as 1: the whole years before, their leap days by the Gregorian
  // rule, then the days into this year. For 2000-03-01: y = 1999, so 729635 + 499 - 19 + 4 =
  // 730119, plus 60 (leap row, before March), plus 1 gives 730180.
  int32_t y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400 + kDaysBefore[IsLeapYear(year)][month - 1] + day;
}

// Inverts StampDateOf. It peels whole 400-, 100-, 4- and 1-year blocks off the zero-based day,
// then looks up the month in that year's kDaysBefore row.
void SplitStampDate(int32_t stampDate, int& year, int& month, int& day) {
  int32_t t = stampDate - 1;
  year = 1 + 400 * (t / kDays400);
  t %= kDays400;
  // The last day of a 400-year cycle and of a 4-year cycle belong to the
  // block before, which is one day longer.
  int32_t centuries = std::min(t / kDays100, 3);
  // For example, t = 146096 is the last day of year 400. Its quotient 4 is capped to 3, which
  // leaves 36524 days. Those give 24 quads and 3 years (again capped from 4), with 365 days left:
  // 31 December of year 400.
  t -= centuries * kDays100;
  int32_t quads = t / kDays4;
  t -= quads * kDays4;
  int32_t years = std::min(t / kDays1, 3);
  t -= years * kDays1;
  // For stamp 730180, t = 730179 gives 4 cycles, 3 centuries, 24 quads and 3 years, with 60 days
  // left. That is year 2000, and 60 in the leap row falls on 1 March.
  year += 100 * centuries + 4 * quads + years;
  const int* before = kDaysBefore[IsLeapYear(year)];
  month = 1;
  while (t >= before[month]) ++month;
  day = t - before[month - 1] + 1;
}

// Raised by DateTimeToTimeStamp for values outside the calendar; the message shows the value
// through FloatToStr.
[[noreturn]] void InvalidDateTime(TDateTime value) {
  throw EConvertError("'%s' is not a valid date and time", {FloatToStr(value)});
}

// Zero-pads to at least width digits and never cuts: Padded(7, 2) is "07", and Padded(123, 2) is
// "123".
String Padded(int value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, value);
  return buf;
}

// Local milliseconds since 1970-01-01 as a TDateTime.
TDateTime LocalMSecsToDateTime(int64_t msecs) {
  // C++ division truncates toward zero, so a negative remainder is moved into 0 .. MSecsPerDay-1
  // and the day is stepped back. For example, -1 ms gives days -1 and rest 86399999.
  int64_t days = msecs / MSecsPerDay;
  int64_t rest = msecs % MSecsPerDay;
  if (rest < 0) {
    rest += MSecsPerDay;
    --days;
  }
  // Turns days since 1970-01-01 into a stamp day with the two deltas. The range check comes before
  // the int32_t casts below, so they cannot wrap.
  int64_t stampDate = days + UnixDateDelta + DateDelta;
  if (stampDate < 1 || stampDate > kMaxStampDate)
    throw EConvertError("'%d.%d' is not a valid timestamp", {stampDate, rest});
  return TimeStampToDateTime(TTimeStamp{int32_t(rest), int32_t(stampDate)});
}

// Takes UTC milliseconds from the system clock and adds the local offset that the OS reports for
// that second.
TDateTime SystemNow() {
  using namespace std::chrono;
  int64_t utcMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  int64_t utcSecs = utcMs / 1000;
  return LocalMSecsToDateTime(utcMs + os::LocalOffsetSeconds(utcSecs) * 1000);
}

// A function-local static is built on its first use, and that first use is thread-safe. The same
// holds for ClockSlot below.
std::mutex& ClockLock() {
  static std::mutex lock;
  return lock;
}

// The clock installed by SetClock. When it is empty, Now falls back to SystemNow.
TClock& ClockSlot() {
  static TClock clock;
  return clock;
}

// --- FormatDateTime ----------------------------------------------------------

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// Compares ASCII letters through Upper, ignoring case, once it has checked that word fits in what
// remains of s from at.
bool StartsWithNoCase(std::string_view s, size_t at, std::string_view word) {
  if (s.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (Upper(s[at + i]) != Upper(word[i])) return false;
  return true;
}

// Decodes the value into its parts once. Append then walks the pattern, appending to out_, and
// nested formats re-enter Append with the same parts.
class DateFormatter {
 public:
  DateFormatter(TDateTime value, const TFormatSettings& fs) : fs_(fs) {
    DecodeDateTime(value, year_, month_, day_, hour_, min_, sec_, msec_);
    dayOfWeek_ = DayOfWeek(value);
  }

  // Nested formats (c, ddddd, dddddd, t, tt) expand two levels deep at
  // most, so that a format naming itself cannot loop.
  void Append(std::string_view format, int depth) {
    // Remembers the last letter token, so that an 'm' run following an 'h' run means minutes
    // (token 'N'). In "hh:mm" the ':' is no letter, so lastLetter is still 'H' when "mm" comes.
    char lastLetter = 0;
    size_t i = 0;
    while (i < format.size()) {
      char c = format[i];
      char token = Upper(c);
      // Counts repeats of the same character regardless of case, so "yyyy" is one token with run
      // 4. Cases that read one character at a time set run back to 1 themselves.
      size_t run = 1;
      while (i + run < format.size() && Upper(format[i + run]) == token) ++run;
      if (token >= 'A' && token <= 'Z') {
        if (token == 'M' && lastLetter == 'H') token = 'N';
        lastLetter = token;
      }
      switch (token) {
        case 'Y':
          // Runs of one or two give the year's last two digits, and longer runs give the
          // four-digit year: 2024 prints "24" or "2024".
          out_ += run <= 2 ? Padded(year_ % 100, 2) : Padded(year_, 4);
          break;
        case 'M':
          // "m" and "mm" pad the month number to run digits, "mmm" gives the short name, and four
          // or more give the long name.
          if (run <= 2) out_ += Padded(month_, int(run));
          else out_ += run == 3 ? fs_.ShortMonthNames[month_ - 1] : fs_.LongMonthNames[month_ - 1];
          break;
        case 'D':
          // "d" and "dd" give the day number; three give the short day name and four the long one,
          // with dayOfWeek_ running 1 to 7 from DayOfWeek. Five nest ShortDateFormat and six or
          // more nest LongDateFormat.
          if (run <= 2) out_ += Padded(day_, int(run));
          else if (run == 3) out_ += fs_.ShortDayNames[dayOfWeek_ - 1];
          else if (run == 4) out_ += fs_.LongDayNames[dayOfWeek_ - 1];
          else Nested(run == 5 ? fs_.ShortDateFormat : fs_.LongDateFormat, depth);
          break;
        case 'H':
          // The hour is shown on the 12-hour clock when a marker follows. Hour 0 shows as 12 and
          // hour 13 as (13 + 11) % 12 + 1 = 1. Runs of two or more pad to two digits.
          out_ += Padded(TwelveHourAhead(format, i + run) ? (hour_ + 11) % 12 + 1 : hour_, run == 1 ? 1 : 2);
          break;
        case 'N':
          out_ += Padded(min_, run == 1 ? 1 : 2);
          break;
        case 'S':
          out_ += Padded(sec_, run == 1 ? 1 : 2);
          break;
        case 'Z':
          // "z" gives the milliseconds unpadded, and "zz" or longer gives three digits.
          out_ += Padded(msec_, run == 1 ? 1 : 3);
          break;
        case 'T':
          // "t" nests ShortTimeFormat, and "tt" or longer nests LongTimeFormat.
          Nested(run == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat, depth);
          break;
        case 'C':
          Nested(fs_.ShortDateFormat, depth);
          // "c" writes the short date, followed by the long time only when the time is not exactly
          // midnight.
          if (hour_ || min_ || sec_ || msec_) {
            out_ += ' ';
            Nested(fs_.LongTimeFormat, depth);
          }
          break;
        case 'A':
          // AppendMarker returns how much of the pattern it used, which replaces the run of 'a's.
          run = AppendMarker(format, i);
          break;
        case '/':
          run = 1;
          // '/' and ':' each stand for one separator from the settings; a zero separator writes
          // nothing.
          if (fs_.DateSeparator) out_ += fs_.DateSeparator;
          break;
        case ':':
          run = 1;
          if (fs_.TimeSeparator) out_ += fs_.TimeSeparator;
          break;
        case '"':
        case '\'': {
          // Copies the text between a quote and its matching quote without reading it as a
          // pattern; an unclosed quote runs to the end. The run covers both quotes: for 'at' at i,
          // end is i + 3 and run is 4.
          size_t end = format.find(c, i + 1);
          if (end == std::string_view::npos) end = format.size();
          out_ += format.substr(i + 1, end - i - 1);
          run = std::min(end + 1, format.size()) - i;
          break;
        }
        default:
          // Any other character, including a letter with no meaning here, is copied one at a time.
          run = 1;
          out_ += c;
      }
      i += run;
    }
  }

  const String& Text() const { return out_; }

 private:
  // The caller's pattern runs at depth 0, and nested ones at depths 1 and 2; a reference met at
  // depth 2 writes nothing. An empty setting stands for "C".
  void Nested(std::string_view format, int depth) {
    if (depth < 2) Append(format.empty() ? "C" : format, depth + 1);
  }

  // An hour shows on the 12-hour clock when the next 'a' after it (outside
  // quotes, before another 'h') starts an AM/PM marker.
  static bool TwelveHourAhead(std::string_view format, size_t from) {
    char quote = 0;
    for (size_t i = from; i < format.size(); ++i) {
      char c = format[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (Upper(c) == 'H') {
        return false;
      } else if (Upper(c) == 'A') {
        return StartsWithNoCase(format, i, "AM/PM") || StartsWithNoCase(format, i, "A/P") ||
               StartsWithNoCase(format, i, "AMPM");
      }
    }
    return false;
  }

  // "am/pm" and "a/p" copy the pattern's own letters; "ampm" writes the
  // settings' strings. A lone 'a' is copied. Returns the length used.
  size_t AppendMarker(std::string_view format, size_t i) {
    bool pm = hour_ >= 12;
    if (StartsWithNoCase(format, i, "AM/PM")) {
      // The pm half starts three characters in, so the marker's two letters are copied in the
      // pattern's own case: "am/pm" gives "am" or "pm", and "AM/PM" gives "AM" or "PM".
      out_ += format.substr(i + (pm ? 3 : 0), 2);
      return 5;
    }
    if (StartsWithNoCase(format, i, "A/P")) {
      out_ += format[i + (pm ? 2 : 0)];
      return 3;
    }
    if (StartsWithNoCase(format, i, "AMPM")) {
      out_ += pm ? fs_.TimePMString : fs_.TimeAMString;
      return 4;
    }
    // Copies an 'a' that starts no marker unchanged.
    out_ += format[i];
    return 1;
  }

  const TFormatSettings& fs_;
  uint16_t year_, month_, day_, hour_, min_, sec_, msec_;
  int dayOfWeek_;
  String out_;
};

// --- Parsing -----------------------------------------------------------------------

enum class DateOrder { MDY, DMY, YMD };

// The first unquoted Y, M or D of the short date format decides the order: "dd/mm/yyyy" gives DMY,
// and a format with none of them gives MDY.
DateOrder OrderOf(std::string_view shortDateFormat) {
  char quote = 0;
  for (char c : shortDateFormat) {
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    switch (Upper(c)) {
      case '\'':
      case '"': quote = c; break;
      case 'Y': return DateOrder::YMD;
      case 'M': return DateOrder::MDY;
      case 'D': return DateOrder::DMY;
    }
  }
  return DateOrder::MDY;
}

// A cursor over the text being parsed.
struct Scanner {
  std::string_view s;
  size_t pos = 0;

  // Skips spaces only; tabs and other blanks stop the scan.
  void SkipBlanks() {
    while (pos < s.size() && s[pos] == ' ') ++pos;
  }
  bool AtEnd() {
    SkipBlanks();
    return pos == s.size();
  }
  // Up to nine digits; digits counts them.
  bool Number(int& value, int& digits) {
    SkipBlanks();
    value = 0;
    digits = 0;
    // Stops at the first non-digit. The tenth digit fails the read, which keeps value within int
    // (at most 999999999), but pos has already moved past the digits read.
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      if (++digits > 9) return false;
      value = value * 10 + (s[pos++] - '0');
    }
    return digits > 0;
  }
  bool Char(char c) {
    SkipBlanks();
    // A zero c never matches, so a separator of 0 in the settings ends a list of numbers after the
    // first.
    if (c == 0 || pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
  }
  bool Word(std::string_view word) {
    SkipBlanks();
    // An empty word never matches, so empty AM or PM strings in the settings are passed over.
    if (word.empty() || !StartsWithNoCase(s, pos, word)) return false;
    pos += word.size();
    return true;
  }
};

// Two numbers are a month and day, three a full date, in the given order.
// A year of one or two digits falls in the TwoDigitYearCenturyWindow, or
// for free text before the locale calendar's TwoDigitYearMax.
bool EncodeParts(const int* n, const int* len, int count, DateOrder order, const TFormatSettings& fs, bool loose,
                 TDateTime& value) {
  // A single number is never a date.
  if (count < 2) return false;
  int year, month, day, yearLen;
  if (count == 2) {
    // Two numbers take the current year. DMY puts the day first, while MDY and YMD put the month
    // first: "3/4" is 3 April, or 4 March in DMY.
    year = CurrentYear();
    yearLen = 4;
    month = order == DateOrder::DMY ? n[1] : n[0];
    day = order == DateOrder::DMY ? n[0] : n[1];
  } else if (order == DateOrder::YMD) {
    year = n[0], yearLen = len[0], month = n[1], day = n[2];
  } else if (order == DateOrder::DMY) {
    day = n[0], month = n[1], year = n[2], yearLen = len[2];
  } else {
    month = n[0], day = n[1], year = n[2], yearLen = len[2];
  }
  // A year read with more than two digits is kept as written. Two numbers set yearLen to 4, so the
  // current year is never moved into a window.
  if (yearLen <= 2 && loose) {
    year = TwoDigitYearInWindow(year, fs.TwoDigitYearMax);
  } else if (yearLen <= 2) {
    int window = fs.TwoDigitYearCenturyWindow;
    int base = CurrentYear() - window;
    year += base / 100 * 100;
    if (window > 0 && year < base) year += 100;
  }
  return TryEncodeDate(year, month, day, value);
}

// Long month names first, so that "May" does not stop "March" short.
int ScanMonthName(Scanner& sc, const TFormatSettings& fs) {
  for (const String* names : {fs.LongMonthNames, fs.ShortMonthNames})
    for (int m = 0; m < 12; ++m)
      if (sc.Word(names[m])) return m + 1;
  return 0;
}

bool IsLooseSeparator(char c, const TFormatSettings& fs) {
  return c == ' ' || c == fs.DateSeparator || c == '/' || c == '-' || c == '.' || c == ',';
}

// The strict reading wants DateSeparator between the numbers. The loose one
// (a date typed as free text) takes blanks, '/', '-', '.', ',' or the
// DateSeparator between the parts and a month name in place of the month
// number; a number followed by TimeSeparator begins the time.
bool ScanDate(Scanner& sc, const TFormatSettings& fs, TDateTime& value, bool loose = false) {
  int n[3], len[3];
  int count = 0, namedMonth = 0;
  if (loose) {
    for (int items = 0; items < 3; ++items) {
      while (sc.pos < sc.s.size() && IsLooseSeparator(sc.s[sc.pos], fs)) ++sc.pos;
      const size_t start = sc.pos;
      if (count < 3 && sc.Number(n[count], len[count])) {
        // A number directly followed by TimeSeparator is the hour, so it is given back and left
        // for ScanTime.
        if (sc.pos < sc.s.size() && sc.s[sc.pos] == fs.TimeSeparator) {
          sc.pos = start;
          break;
        }
        ++count;
      } else if (namedMonth == 0 && (namedMonth = ScanMonthName(sc, fs)) != 0) {
      } else {
        sc.pos = start;
        break;
      }
    }
    if (namedMonth != 0) {
      // A month name with no number is no date.
      if (count == 0) return false;
      // The day comes before the year, wherever the month name stands.
      const bool yearFirst = count == 2 && OrderOf(fs.ShortDateFormat) == DateOrder::YMD;
      // For example, "12 March 2024" gives n = {12, 2024}, rearranged to month 3, day 12, year
      // 2024. In a YMD locale "2024 March 12" gives the same. "March 12" alone takes the current
      // year.
      n[2] = count == 2 ? n[yearFirst ? 0 : 1] : CurrentYear();
      len[2] = count == 2 ? len[yearFirst ? 0 : 1] : 4;
      n[1] = count == 2 ? n[yearFirst ? 1 : 0] : n[0];
      n[0] = namedMonth;
      count = 3;
      return EncodeParts(n, len, count, DateOrder::MDY, fs, loose, value);
    }
  } else {
    // Reads one to three numbers joined by DateSeparator. Number and Char both skip the spaces
    // around them.
    if (!sc.Number(n[0], len[0])) return false;
    count = 1;
    while (count < 3 && sc.Char(fs.DateSeparator)) {
      if (!sc.Number(n[count], len[count])) return false;
      ++count;
    }
  }
  return EncodeParts(n, len, count, OrderOf(fs.ShortDateFormat), fs, loose, value);
}

// Which half of the day an AM/PM marker names: 0, 12, or -1 for none.
int ScanMarker(Scanner& sc, const TFormatSettings& fs) {
  if (sc.Word(fs.TimeAMString) || sc.Word("AM")) return 0;
  if (sc.Word(fs.TimePMString) || sc.Word("PM")) return 12;
  return -1;
}

bool ScanTime(Scanner& sc, const TFormatSettings& fs, TDateTime& value) {
  // An AM/PM marker may stand before the time or after it. When it stands before, none is looked
  // for after.
  int baseHour = ScanMarker(sc, fs);
  int hour, min = 0, sec = 0, msec = 0, len;
  if (!sc.Number(hour, len)) return false;
  if (sc.Char(fs.TimeSeparator)) {
    if (!sc.Number(min, len)) return false;
    if (sc.Char(fs.TimeSeparator)) {
      if (!sc.Number(sec, len)) return false;
      // The digits after DecimalSeparator are read as a count of milliseconds, so ".250" gives 250
      // ms and ".5" gives 5 ms.
      if (sc.Char(fs.DecimalSeparator) && !sc.Number(msec, len)) return false;
    }
  }
  if (baseHour < 0) baseHour = ScanMarker(sc, fs);
  if (baseHour >= 0) {
    // With a marker the hour must be 1 to 12, and 12 maps to the start of its half: 12 AM is 0, 12
    // PM is 12 and 3 PM is 15.
    if (hour == 0 || hour > 12) return false;
    hour = hour % 12 + baseHour;
  }
  return TryEncodeTime(hour, min, sec, msec, value);
}

// For a date below zero the time is subtracted, so the fraction still counts forward from midnight
// as DateTimeToTimeStamp reads it. Date -2 with 06:00 gives -2.25, which reads back as day -2 at
// 06:00.
TDateTime CombineDateTime(TDateTime date, TDateTime time) { return date < 0 ? date - time : date + time; }

struct DosFields {
  int Year, Month, Day, Hour, Min, Sec;
};

// Unpacks the DOS layout. The high word holds the years since 1980 from bit 9, the month in bits
// 5-8 and the day in bits 0-4. The low word holds the hours from bit 11, the minutes in bits 5-10
// and half the seconds in bits 0-4. The fields are not checked here; the encoders the callers use
// reject impossible ones.
DosFields SplitFileDate(int32_t fileDate) {
  uint32_t date = uint32_t(fileDate) >> 16, time = uint32_t(fileDate) & 0xFFFF;
  return {int(date >> 9) + 1980, int(date >> 5 & 15), int(date & 31),
          int(time >> 11),       int(time >> 5 & 63), int(time & 31) * 2};
}

}  // namespace

// --- Calendar ------------------------------------------------------------------

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  // A month outside 1-12 gives 0, so TryEncodeDate then rejects every day.
  if (month < 1 || month > 12) return 0;
  const int* before = kDaysBefore[IsLeapYear(year)];
  return before[month] - before[month - 1];
}

int DaysInMonth(TDateTime value) {
  uint16_t y, m, d;
  DecodeDate(value, y, m, d);
  return DaysInMonth(y, m);
}

// Stamp day 1, 0001-01-01, was a Monday, so 1 is Sunday and 7 is Saturday. For example, 730180
// (2000-03-01) gives 730180 % 7 + 1 = 4, a Wednesday.
int DayOfWeek(TDateTime value) { return DateTimeToTimeStamp(value).Date % 7 + 1; }

int TwoDigitYearInWindow(int year, int twoDigitYearMax) {
  // Places a two-digit year in the hundred years ending at twoDigitYearMax. With 2049, year 49
  // becomes 2049 and year 50 becomes 1950.
  return year + twoDigitYearMax / 100 * 100 - (twoDigitYearMax % 100 < year ? 100 : 0);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
  // DaysInMonth gives 0 for a bad month, so this one check covers both the month and the day.
  if (year < kMinYear || year > kMaxYear || day < 1 || day > DaysInMonth(year, month)) return false;
  result = StampDateOf(year, month, day) - DateDelta;
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime d;
  if (!TryEncodeDate(year, month, day, d)) throw EConvertError("Invalid argument to date encode");
  return d;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TTime& result) {
  if (hour < 0 || hour >= HoursPerDay || min < 0 || min >= 60 || sec < 0 || sec >= 60 || msec < 0 ||
      msec >= MSecsPerSec)
    return false;
  // Divides the whole milliseconds of the day by MSecsPerDay; 06:00 is 21600000 / 86400000 = 0.25.
  // The largest product, 86399999, fits in int.
  result = double(((hour * 60 + min) * 60 + sec) * MSecsPerSec + msec) / MSecsPerDay;
  return true;
}

TTime EncodeTime(int hour, int min, int sec, int msec) {
  TTime t;
  if (!TryEncodeTime(hour, min, sec, msec, t)) throw EConvertError("Invalid argument to time encode");
  return t;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec, TDateTime& result) {
  TDateTime date;
  TTime time;
  if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, min, sec, msec, time)) return false;
  result = CombineDateTime(date, time);
  return true;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
  return CombineDateTime(EncodeDate(year, month, day), EncodeTime(hour, min, sec, msec));
}

void DecodeDate(TDateTime value, uint16_t& year, uint16_t& month, uint16_t& day) {
  int y, m, d;
  SplitStampDate(DateTimeToTimeStamp(value).Date, y, m, d);
  year = uint16_t(y);
  month = uint16_t(m);
  day = uint16_t(d);
}

void DecodeTime(TDateTime value, uint16_t& hour, uint16_t& min, uint16_t& sec, uint16_t& msec) {
  int32_t ms = DateTimeToTimeStamp(value).Time;
  hour = uint16_t(ms / 3600000);
  min = uint16_t(ms / 60000 % 60);
  sec = uint16_t(ms / 1000 % 60);
  msec = uint16_t(ms % 1000);
}

void DecodeDateTime(TDateTime value, uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& hour,
                    uint16_t& min, uint16_t& sec, uint16_t& msec) {
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, min, sec, msec);
}

TTimeStamp DateTimeToTimeStamp(TDateTime value) {
  // Written as a negation, so that a NaN, whose comparisons are all false, is refused as well.
  if (!(value > kMinDateTime && value < kMaxDateTime)) InvalidDateTime(value);
  // Rounds to the nearest millisecond before the split: 1.5 gives 129600000 ms, which is day
  // DateDelta + 1 at 43200000 ms (noon).
  int64_t msecs = std::llround(value * MSecsPerDay);
  TTimeStamp stamp;
  // Division truncates toward zero: the day of -1.25 is -1, its time 06:00.
  stamp.Date = int32_t(DateDelta + msecs / MSecsPerDay);
  stamp.Time = int32_t((msecs < 0 ? -msecs : msecs) % MSecsPerDay);
  // Rounding can carry the last millisecond of 9999-12-31 into year 10000,
  // and that of 0001-01-01 (a negative value, whose time counts away from
  // zero) into year 0.
  if (stamp.Date < 1 || stamp.Date > kMaxStampDate) InvalidDateTime(value);
  return stamp;
}

TDateTime TimeStampToDateTime(const TTimeStamp& stamp) {
  if (stamp.Date < 1 || stamp.Date > kMaxStampDate || stamp.Time < 0 || stamp.Time >= MSecsPerDay)
    throw EConvertError("'%d.%d' is not a valid timestamp", {stamp.Date, stamp.Time});
  return CombineDateTime(stamp.Date - DateDelta, double(stamp.Time) / MSecsPerDay);
}

double TimeStampToMSecs(const TTimeStamp& stamp) { return double(stamp.Date) * MSecsPerDay + stamp.Time; }

TTimeStamp MSecsToTimeStamp(double msecs) {
  // floor keeps the time part non-negative. The test is negated so that a NaN is refused too.
  double days = std::floor(msecs / MSecsPerDay);
  if (!(days >= 0 && days <= kMaxStampDate)) throw EConvertError("'%s' is not a valid timestamp", {FloatToStr(msecs)});
  TTimeStamp stamp;
  stamp.Date = int32_t(days);
  stamp.Time = int32_t(std::llround(msecs - days * MSecsPerDay));
  // Rounding can bring the time up to a whole day; it is held at the day's last millisecond rather
  // than carried into the next day.
  if (stamp.Time >= MSecsPerDay) stamp.Time = MSecsPerDay - 1;
  return stamp;
}

// --- Clock -----------------------------------------------------------------------

TClock SetClock(TClock clock) {
  // Swaps under the lock and returns the previous clock, so a caller can put it back. An empty
  // clock returns Now to the system time.
  std::lock_guard<std::mutex> guard(ClockLock());
  TClock old = std::move(ClockSlot());
  ClockSlot() = std::move(clock);
  return old;
}

TDateTime Now() {
  TClock clock;
  {
    std::lock_guard<std::mutex> guard(ClockLock());
    // Copies the clock under the lock and calls it after the lock is released. A clock that calls
    // SetClock itself therefore does not block on the non-recursive mutex.
    clock = ClockSlot();
  }
  return clock ? clock() : SystemNow();
}

// The day of the stamp, so even for a negative value the result is the date without its time.
TDate Date() { return DateTimeToTimeStamp(Now()).Date - DateDelta; }

// The time of the stamp, always counted forward from midnight, as a fraction of a day.
TTime Time() { return double(DateTimeToTimeStamp(Now()).Time) / MSecsPerDay; }

int CurrentYear() {
  uint16_t y, m, d;
  DecodeDate(Now(), y, m, d);
  return y;
}

// --- Formatting -------------------------------------------------------------------

String FormatDateTime(std::string_view format, TDateTime value, const TFormatSettings& fs) {
  DateFormatter f(value, fs);
  // An empty pattern means "C", the short date plus any time.
  f.Append(format.empty() ? "C" : format, 0);
  return f.Text();
}

String FormatDateTime(std::string_view format, TDateTime value) {
  return FormatDateTime(format, value, FormatSettings());
}

String DateToStr(TDateTime value, const TFormatSettings& fs) { return FormatDateTime(fs.ShortDateFormat, value, fs); }

String DateToStr(TDateTime value) { return DateToStr(value, FormatSettings()); }

String TimeToStr(TDateTime value, const TFormatSettings& fs) { return FormatDateTime(fs.LongTimeFormat, value, fs); }

String TimeToStr(TDateTime value) { return TimeToStr(value, FormatSettings()); }

String DateTimeToStr(TDateTime value, const TFormatSettings& fs) { return FormatDateTime("C", value, fs); }

String DateTimeToStr(TDateTime value) { return DateTimeToStr(value, FormatSettings()); }

// --- Parsing -----------------------------------------------------------------------

bool TryStrToDate(std::string_view s, TDateTime& value, const TFormatSettings& fs) {
  Scanner sc{s};
  TDateTime d;
  // Anything other than spaces after the date makes the whole text invalid.
  if (!ScanDate(sc, fs, d) || !sc.AtEnd()) return false;
  value = d;
  return true;
}

bool TryStrToDate(std::string_view s, TDateTime& value) { return TryStrToDate(s, value, FormatSettings()); }

bool TryStrToTime(std::string_view s, TDateTime& value, const TFormatSettings& fs) {
  Scanner sc{s};
  TDateTime t;
  if (!ScanTime(sc, fs, t) || !sc.AtEnd()) return false;
  value = t;
  return true;
}

bool TryStrToTime(std::string_view s, TDateTime& value) { return TryStrToTime(s, value, FormatSettings()); }

bool TryStrToDateTime(std::string_view s, TDateTime& value, const TFormatSettings& fs) {
  Scanner sc{s};
  TDateTime date, time = 0;
  // Text that does not start with a date is read again from its start as a time alone. A date
  // alone gives midnight, and text after the date must be a whole time.
  if (!ScanDate(sc, fs, date)) return TryStrToTime(s, value, fs);
  if (!sc.AtEnd() && (!ScanTime(sc, fs, time) || !sc.AtEnd())) return false;
  value = CombineDateTime(date, time);
  return true;
}

bool TryStrToDateTime(std::string_view s, TDateTime& value) { return TryStrToDateTime(s, value, FormatSettings()); }

bool TryTextToDateTime(std::string_view s, TDateTime& value, const TFormatSettings& fs) {
  Scanner sc{s};
  TDateTime date, time = 0;
  // The same as TryStrToDateTime, but the date is read loosely, as typed free text.
  if (!ScanDate(sc, fs, date, true)) return TryStrToTime(s, value, fs);
  if (!sc.AtEnd() && (!ScanTime(sc, fs, time) || !sc.AtEnd())) return false;
  value = CombineDateTime(date, time);
  return true;
}

TDateTime StrToDate(std::string_view s, const TFormatSettings& fs) {
  TDateTime v;
  if (!TryStrToDate(s, v, fs)) throw EConvertError("'%s' is not a valid date", {s});
  return v;
}

TDateTime StrToDate(std::string_view s) { return StrToDate(s, FormatSettings()); }

TDateTime StrToTime(std::string_view s, const TFormatSettings& fs) {
  TDateTime v;
  if (!TryStrToTime(s, v, fs)) throw EConvertError("'%s' is not a valid time", {s});
  return v;
}

TDateTime StrToTime(std::string_view s) { return StrToTime(s, FormatSettings()); }

TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs) {
  TDateTime v;
  if (!TryStrToDateTime(s, v, fs)) throw EConvertError("'%s' is not a valid date and time", {s});
  return v;
}

TDateTime StrToDateTime(std::string_view s) { return StrToDateTime(s, FormatSettings()); }

// --- File and Unix times -------------------------------------------------------------

int32_t DateTimeToFileDate(TDateTime value) {
  uint16_t year, month, day, hour, min, sec, msec;
  DecodeDateTime(value, year, month, day, hour, min, sec, msec);
  // The 7-bit year field counts from 1980, so it holds 1980 to 2107; any other year gives 0.
  if (year < 1980 || year > 2107) return 0;
  uint32_t date = uint32_t(year - 1980) << 9 | uint32_t(month) << 5 | day;
  // Seconds are stored halved, so odd seconds and milliseconds are lost: 10:15:37 is stored as 18
  // and reads back as 10:15:36.
  uint32_t time = uint32_t(hour) << 11 | uint32_t(min) << 5 | uint32_t(sec / 2);
  return int32_t(date << 16 | time);
}

// Returns false instead of raising when the packed fields are no date or time. The 0 that
// DateTimeToFileDate gives out of range is one such case: month 0, day 0.
bool TryFileDateToDateTime(int32_t fileDate, TDateTime& value) {
  DosFields f = SplitFileDate(fileDate);
  TDateTime d;
  TTime t;
  if (!TryEncodeDate(f.Year, f.Month, f.Day, d) || !TryEncodeTime(f.Hour, f.Min, f.Sec, 0, t)) return false;
  value = CombineDateTime(d, t);
  return true;
}

TDateTime FileDateToDateTime(int32_t fileDate) {
  DosFields f = SplitFileDate(fileDate);
  return CombineDateTime(EncodeDate(f.Year, f.Month, f.Day), EncodeTime(f.Hour, f.Min, f.Sec, 0));
}

TDateTime UnixToDateTime(int64_t unixSeconds) {
  // Beyond the calendar either way; keeps the products below in range.
  constexpr int64_t kLimit = int64_t(kMaxStampDate) * SecsPerDay;
  if (unixSeconds < -kLimit || unixSeconds > kLimit)
    throw EConvertError("'%d' is not a valid timestamp", {unixSeconds});
  // Adds the local offset the OS reports for that UTC second. Multiplying by 1000 stays within
  // int64 thanks to kLimit.
  int64_t local = unixSeconds + os::LocalOffsetSeconds(unixSeconds);
  return LocalMSecsToDateTime(local * 1000);
}

int64_t DateTimeToUnix(TDateTime value) {
  TTimeStamp stamp = DateTimeToTimeStamp(value);
  // Counts local seconds since 1970-01-01 from the stamp; the milliseconds are dropped by the
  // integer division.
  int64_t local = (int64_t(stamp.Date) - DateDelta - UnixDateDelta) * SecsPerDay + stamp.Time / MSecsPerSec;
  // The offset belongs to the UTC instant, which is what is sought: a second
  // look with the first guess settles changes of daylight saving time.
  int64_t guess = local - os::LocalOffsetSeconds(local);
  return local - os::LocalOffsetSeconds(guess);
}
