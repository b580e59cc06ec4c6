// Reads arbitrary bytes as a date text the way the date editors do: the
// smart reading, the locale reading, the edit's reading and the part-by-part
// reading of every calendar table, and the strict readings of the process's
// formats. No reader may raise (the part-by-part one only the conversion
// error its callers turn into the null date), a date read must lie in the
// years 1 to 9999, and the text shown for its day
// must read back as that day. The smart reading is also compared with a
// model of its rules (SmartModel below): a word of the table, longest
// first, then nothing or a sign and a whole number of days.
//
// The Hebrew table also splits a day the input picks as Gauss's formula for
// the date of Passover says (HebrewModel below), apart from the table and
// the rules it was made from.
//
// A date written as three numbers whose year has one or two digits is read
// into a century window computed here from those digits (ShortYearDate
// below): the locale readings into the hundred years that end at the
// locale's two-digit-year maximum (2029), the strict readings of the
// process's formats into the hundred years around the clock's year (1971
// to 2070), the calendar tables into those that end at the calendar's own
// maximum, taken from the table of the system's defaults here
// (kTwoDigitYearMax). The locale and strict readings must give that day or,
// with nothing after the date, refuse only a day that does not exist;
// every calendar table must read the text as it reads it with the year
// written out whole.
//
// The first byte chooses the short date format and its separator, and the
// calendar table; the rest is the text, whose first four bytes also pick
// the day.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "editors/vxDateUtils.h"
#include "editors/vxFormats.h"
#include "editors/vxLibraryStrs.h"
#include "platform/Errors.h"

namespace {

struct TFormat {
  const char* ShortDate;
  char Separator;
  const char* LongTime;
  const char* Order;  // of the day, month and year in ShortDate
};

const TFormat kFormats[] = {{"M/d/yyyy", '/', "h:mm:ss AMPM", "MDY"},
                            {"dd/MM/yy", '.', "HH:mm:ss", "DMY"},
                            {"yyyy/MM/dd", '-', "H:mm", "YMD"},
                            {"d/M/yyyy' AD'", '.', "hh:mm:ss tt", "DMY"}};
const int kCalendars[] = {CAL_GREGORIAN_ID, CAL_JAPAN_ID, CAL_TAIWAN_ID, CAL_KOREA_ID,
                          CAL_HIJRI_ID,     CAL_THAI_ID,  CAL_HEBREW_ID, 13};
// The two-digit-year maximum the system gives each calendar by default, in
// the order of kCalendars: a short year of the Japanese and Taiwan eras is
// the year itself.
const int kTwoDigitYearMax[] = {2029, 99, 99, 4362, 1451, 2572, 5790, 2029};

// The clock of every reading: 2021-06-16 10:30, a Wednesday.
constexpr int kClockYear = 2021;
// The two-digit-year maximum of the locale's calendar (the host's English
// conventions): its short years run from 1930 to 2029.
constexpr int kLocaleTwoDigitYearMax = 2029;
// The process's formats read a short year into the fifty years each side
// of the clock's year: 1971 to 2070.
constexpr int kStrictTwoDigitYearMax = kClockYear + 49;

void Fail(const char* what, const String& text) {
  std::fprintf(stderr, "%s: \"%s\"\n", what, text.c_str());
  std::abort();
}

// A date of three numbers in the format's order between its separators,
// after blanks, with a year of one or two digits: nothing or a blank and
// anything after it.
struct ShortYearDate {
  int year, month, day;  // the year as written
  size_t yearAt, yearLength;
  bool more;  // text after the date
};
std::optional<ShortYearDate> ReadShortYearDate(std::string_view text, const TFormat& format) {
  size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return std::nullopt;
  int value[3];
  size_t start[3], length[3];
  for (int k = 0; k < 3; ++k) {
    if (k > 0 && (at >= text.size() || text[at++] != format.Separator)) return std::nullopt;
    start[k] = at;
    value[k] = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start[k] < 4)
      value[k] = value[k] * 10 + (text[at++] - '0');
    length[k] = at - start[k];
    if (length[k] == 0) return std::nullopt;
  }
  if (at < text.size() && text[at] != ' ') return std::nullopt;
  ShortYearDate date{};
  for (int k = 0; k < 3; ++k) {
    switch (format.Order[k]) {
      case 'Y':
        if (length[k] > 2) return std::nullopt;
        date.year = value[k], date.yearAt = start[k], date.yearLength = length[k];
        break;
      case 'M': date.month = value[k]; break;
      default: date.day = value[k]; break;
    }
  }
  date.more = at < text.size();
  return date;
}

// The year whose last two digits are those of twoDigits, in the hundred
// years that end with last.
int InWindowEndingWith(int twoDigits, int last) { return last - ((last - twoDigits) % 100 + 100) % 100; }

void CheckWindowedReading(TDateTime read, const ShortYearDate& written, int twoDigitYearMax, const String& text) {
  TDateTime day;
  const int year = InWindowEndingWith(written.year, twoDigitYearMax);
  const bool exists = TryEncodeDate(year, written.month, written.day, day);
  const bool right = read == vxNullDate ? !exists || written.more : exists && vxDatePartOf(read) == day;
  if (!right) Fail("a two-digit year read outside its window", text + " -> year " + IntToStr(year));
}

// The text read by a calendar table, with the year written out whole as
// the calendar's window gives it, reads as the same date.
void CheckCalendarReading(TvxCustomCalendarTable& table, int twoDigitYearMax, const TFormat& format,
                          const ShortYearDate& written, const String& text) {
  const int year = InWindowEndingWith(written.year, twoDigitYearMax);
  const String whole = text.substr(0, written.yearAt) + Format("%.3d", {year}) +
                       text.substr(written.yearAt + written.yearLength);
  auto read = [&](const String& t) -> std::optional<TDateTime> {
    try {
      return vxParseCalendarDateText(table, t, format.ShortDate, format.Separator);
    } catch (const EConvertError&) {
      return std::nullopt;
    }
  };
  if (read(text) != read(whole)) Fail("a two-digit year read outside the calendar's window", text + " -> " + whole);
}

// Smart input by its rules, with the clock at 2021-06-16 10:30, a
// Wednesday: the date, or nothing when the text is none. The words of the
// week ("first" to "seventh", which hang on the locale's first weekday)
// and numbers only a platform conversion reads are left open.
struct Open {};
std::optional<TDateTime> SmartModel(std::string_view text) {
  auto blank = [](char c) { return uint8_t(c) <= ' '; };
  auto trim = [&](std::string_view t) {
    while (!t.empty() && blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && blank(t.back())) t.remove_suffix(1);
    return t;
  };
  for (char c : text)
    if (uint8_t(c) >= 128 || c == 0) throw Open{};
  const std::string_view s = trim(text);
  const double today = 44363;  // 2021-06-16, days from 1899-12-30
  struct Word {
    const char* text;
    double date;
  };
  // Today is a Wednesday; a weekday name means the next one, today included.
  const Word kWords[] = {
      {"yesterday", today - 1}, {"wednesday", today},    {"thursday", today + 1}, {"saturday", today + 3},
      {"tomorrow", today + 1},  {"tuesday", today + 6},  {"seventh", -1},         {"sunday", today + 4},
      {"second", -1},           {"monday", today + 5},   {"friday", today + 2},   {"fourth", -1},
      {"today", today},         {"third", -1},           {"sixth", -1},           {"first", -1},
      {"fifth", -1},            {"now", today + 0.4375}, {"eom", today + 14},     {"bom", today - 15},
  };
  for (const Word& w : kWords) {
    const size_t n = std::strlen(w.text);
    if (s.size() < n) continue;
    bool same = true;
    for (size_t i = 0; i < n; ++i) same = same && std::tolower(uint8_t(s[i])) == w.text[i];
    if (!same) continue;
    if (w.date < 0) throw Open{};
    const std::string_view rest = trim(s.substr(n));
    if (rest.empty()) return w.date;
    if (rest[0] != '+' && rest[0] != '-') return std::nullopt;
    const std::string_view number = trim(rest.substr(1));
    if (number.empty()) return std::nullopt;
    if (number.size() > 6) throw Open{};
    for (char c : number)
      if (c < '0' || c > '9') throw Open{};
    const double days = std::stod(std::string(number));
    return rest[0] == '+' ? w.date + days : w.date - days;
  }
  return std::nullopt;
}

// The Hebrew calendar from Gauss's formula for the first day of Passover
// (15 Nisan) in a Gregorian year: the new year (1 Tishri) follows it by 163
// days, the year's length gives its kind, and its months run from Tishri in
// the lengths of its kind (deficient, regular or complete; a leap year has
// 13 months, Adar I sixth). Returns year, month and day of a date-time.
struct HebrewDate {
  int year, month, day;
};
class HebrewModel {
 public:
  static TDateTime Passover(int y) {
    const int a = (12 * y + 12) % 19, b = y % 4;
    const double q = -1.904412361576 + 1.554241796621 * a + 0.25 * b - 0.003177794022 * y;
    const int whole = int(std::floor(q));
    const double r = q - whole;
    const int j = (whole + 3 * y + 5 * b + 2) % 7;
    int d = whole + 22;
    if (j == 2 || j == 4 || j == 6) d = whole + 23;
    else if (j == 1 && a > 6 && r >= 0.632870370) d = whole + 24;
    else if (j == 0 && a > 11 && r >= 0.897723765) d = whole + 23;
    // March d of the Julian calendar, in the Gregorian one.
    return EncodeDate(y, 3, 1) + (d - 1) + (y / 100 - y / 400 - 2);
  }
  static TDateTime NewYear(int gregorianYear) { return Passover(gregorianYear) + 163; }
  static HebrewDate Of(TDateTime value) {
    const TDateTime day = std::floor(value);
    int g = DecodeYear(day);
    if (day < NewYear(g)) --g;
    const TDateTime start = NewYear(g);
    const int length = int(NewYear(g + 1) - start);
    const bool leap = length > 355;
    static const int kLengths[3][12] = {{30, 29, 29, 29, 30, 29, 30, 29, 30, 29, 30, 29},
                                        {30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29},
                                        {30, 30, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29}};
    const int* row = kLengths[(leap ? length - 30 : length) - 353];
    int rest = int(day - start), month = 1;
    for (int k = 0;; ++k, ++month) {
      // A leap year's Adar I, 30 days, comes sixth.
      const int m = leap && k >= 5 ? (k == 5 ? -1 : k - 1) : k;
      const int n = m < 0 ? 30 : row[m];
      if (rest < n) break;
      rest -= n;
    }
    return {g + 3761, month, rest + 1};
  }

 private:
  static int DecodeYear(TDateTime day) {
    uint16_t y, m, d;
    DecodeDate(day, y, m, d);
    return y;
  }
};

void CompareHebrew(const uint8_t* bytes) {
  TvxCustomCalendarTable& table = vxCalendarTableOfType(CAL_HEBREW_ID);
  const double first = std::ceil(table.EarliestSupportedDate()), last = std::floor(table.LatestSupportedDate());
  const uint32_t pick = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
  const TDateTime day = first + std::fmod(double(pick), last - first + 1);
  const HebrewDate expected = HebrewModel::Of(day);
  const TvxCalendarDateTime split = table.SplitDateTime(day);
  if (split.Year != expected.year || split.Month != expected.month || split.Day != expected.day) {
    std::fprintf(stderr, "day %.0f: %d-%d-%d, by Gauss's formula %d-%d-%d\n", day, split.Year, split.Month, split.Day,
                 expected.year, expected.month, expected.day);
    Fail("the Hebrew table splits a day otherwise than Gauss's formula", "");
  }
}

void Setup() {
  static const bool done = [] {
    SetClock([] { return EncodeDateTime(kClockYear, 6, 16, 10, 30, 0, 0); });
    // Known first days of Passover: 9 April 2020, 28 March 2021.
    if (HebrewModel::Passover(2020) != EncodeDate(2020, 4, 9) || HebrewModel::Passover(2021) != EncodeDate(2021, 3, 28))
      Fail("the Passover formula", "");
    vxLibraryStrsInitialize();
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Setup();
  if (size == 0) return 0;
  const TFormat& format = kFormats[data[0] % std::size(kFormats)];
  TvxCustomCalendarTable& table = vxCalendarTableOfType(kCalendars[(data[0] >> 2) % std::size(kCalendars)]);
  const String text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (size >= 5) CompareHebrew(data + 1);

  FormatSettings().ShortDateFormat = format.ShortDate;
  FormatSettings().DateSeparator = format.Separator;
  FormatSettings().LongTimeFormat = format.LongTime;
  vxFormatControllerInstance().RebuildFormats();

  TDateTime smart = 0;
  const bool isSmart = vxSmartTextToDate(text, smart);
  try {
    const std::optional<TDateTime> expected = SmartModel(std::string_view(text));
    if (isSmart != expected.has_value() || (expected && smart != *expected))
      Fail("the smart reading differs from its rules", text);
  } catch (const Open&) {
  }
  // A date read lies on a day from 1 January of year 1 (day -693593) to 31
  // December 9999 (day 2958465).
  const TDateTime date = vxTextToDate(text, false);
  if (date != vxNullDate && (std::trunc(date) < -693593 || std::trunc(date) > 2958465)) Fail("outside the range", text);
  const TDateTime strict = vxTextToDate(text, true);
  if (strict != vxNullDate && (std::trunc(strict) < -693593 || std::trunc(strict) > 2958465))
    Fail("strict outside the range", text);
  TDateTime edited, editedStrictly;
  vxTryTextToDateTime(text, true, edited);
  vxTryTextToDateTime(text, false, editedStrictly);
  try {
    const TDateTime parsed = vxParseCalendarDateText(table, text, format.ShortDate, format.Separator);
    String shown;
    vxCalendarMonthYearCaption(&table, shown, table.ClampToSupportedRange(parsed));
  } catch (const EConvertError&) {
  }

  if (const std::optional<ShortYearDate> written = ReadShortYearDate(std::string_view(text), format)) {
    if (vxCalendarIsGregorianFamily()) {
      CheckWindowedReading(date, *written, kLocaleTwoDigitYearMax, text);
      CheckWindowedReading(edited, *written, kLocaleTwoDigitYearMax, text);
      CheckWindowedReading(strict, *written, kStrictTwoDigitYearMax, text);
      CheckWindowedReading(editedStrictly, *written, kStrictTwoDigitYearMax, text);
    }
    for (size_t k = 0; k < std::size(kCalendars); ++k)
      CheckCalendarReading(vxCalendarTableOfType(kCalendars[k]), kTwoDigitYearMax[k], format, *written, text);
  }

  if (date != vxNullDate) {
    const TDateTime day = vxDatePartOf(date);
    String shown;
    vxDateToDisplayText(false, false, true, day, shown);
    if (vxTextToDate(shown, false) != day) Fail("does not read back", text + " -> " + shown);
  }
  return 0;
}
