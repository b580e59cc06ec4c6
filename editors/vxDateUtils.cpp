// Reading and writing date texts. A text is read in one of three ways: a
// smart-input word ("today", "eom", a weekday name) with an optional signed
// day count; an ordinary date of the locale, its format's literals blanked
// out first; or, under a non-Gregorian locale calendar, part by part with
// the calendar table. Dates are written by the system's locale functions,
// so that a locale calendar shows its own years, months and day numbers.
//
// No reader raises: a text that is not a date, or (read as a Gregorian
// date) names a date outside the years 1 to 9999, gives the null date.
#include "editors/vxDateUtils.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "editors/vxFormats.h"
#include "editors/vxLibraryStrs.h"
#include "foundation/vdCore.h"
#include "foundation/vxClasses.h"
#include "platform/Errors.h"
#include "platform/Variant.h"

bool vxShortWeekDayNames = true;

// --- Small date operations ----------------------------------------------------------------

bool vxIsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int vxMonthDayCount(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return kDays[month - 1] + (month == 2 && vxIsLeapYear(year) ? 1 : 0);
}

TDateTime vxTimePartOf(TDateTime value) {
  const double milliseconds = std::round(std::fabs(value - std::trunc(value)) * MSecsPerDay);
  return milliseconds / MSecsPerDay;
}

TDateTime vxDatePartOf(TDateTime value) { return std::trunc(value); }

int vxDayIndexInWeek(TDateTime value) {
  return (DayOfWeek(value) - 1 - vxFormatControllerInstance().GetWeekStartDay() + 7) % 7;
}

TDateTime vxMinSupportedDate() { return EncodeDate(vxMinYear, 1, 1); }

// A date before 1899-12-30 carries its time of day after the sign: the
// whole days decide whether it lies in the range.
bool vxIsDateInSupportedRange(TDateTime value) {
  return value == vxNullDate || (std::trunc(value) >= vxMinSupportedDate() && value <= vxMaxDate);
}

// --- Smart input ---------------------------------------------------------------------------

namespace {

enum TSmartWord {
  swToday,
  swYesterday,
  swTomorrow,
  swSunday,
  swSaturday = swSunday + 6,
  swFirst,
  swSeventh = swFirst + 6,
  swBOM,
  swEOM,
  swNow,
  swCount
};

}  // namespace

std::vector<String> vxSmartInputWords() {
  const TvdResourceString* const strings[swCount] = {
      &vxSDateToday,   &vxSDateYesterday, &vxSDateTomorrow, &vxSDateSunday, &vxSDateMonday,
      &vxSDateTuesday, &vxSDateWednesday, &vxSDateThursday, &vxSDateFriday, &vxSDateSaturday,
      &vxSDateFirst,   &vxSDateSecond,    &vxSDateThird,    &vxSDateFourth, &vxSDateFifth,
      &vxSDateSixth,   &vxSDateSeventh,   &vxSDateBOM,      &vxSDateEOM,    &vxSDateNow};
  std::vector<String> words;
  for (const TvdResourceString* s : strings) words.push_back(vxFetchResString(*s));
  return words;
}

bool vxSmartTextToDate(const String& text, TDateTime& value) {
  const std::vector<String> words = vxSmartInputWords();
  const String s = Trim(text);
  // Longest first, so that "tomorrow" is not read as "to..."; equal lengths
  // in descending order of their letters.
  std::vector<int> order(words.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (words[a].size() != words[b].size()) return words[a].size() > words[b].size();
    return CompareText(words[a], words[b]) > 0;
  });
  // A translation may leave a word empty; an empty word matches nothing.
  const auto found = std::find_if(order.begin(), order.end(), [&](int i) {
    return !words[i].empty() && s.size() >= words[i].size() && SameText(s.substr(0, words[i].size()), words[i]);
  });
  if (found == order.end()) return false;
  const int word = *found;

  const TDateTime today = Date();
  uint16_t y, m, d;
  DecodeDate(today, y, m, d);
  if (word == swToday)
    value = today;
  else if (word == swYesterday)
    value = today - 1;
  else if (word == swTomorrow)
    value = today + 1;
  else if (word <= swSaturday)
    value = today + (word - swSunday - (DayOfWeek(today) - 1) + 7) % 7;
  else if (word <= swSeventh)
    value = today - (vxDayIndexInWeek(today) - (word - swFirst));
  else if (word == swBOM)
    value = EncodeDate(y, m, 1);
  else if (word == swEOM)
    value = EncodeDate(y, m, vxMonthDayCount(y, m));
  else
    value = Now();

  const String rest = Trim(std::string_view(s).substr(words[word].size()));
  if (rest.empty()) return true;
  if (rest[0] != '+' && rest[0] != '-') return false;
  int32_t days;
  if (!TryStrToInt(Trim(std::string_view(rest).substr(1)), days)) return false;
  value += rest[0] == '+' ? double(days) : -double(days);
  return true;
}

// --- Ordinary text ---------------------------------------------------------------------------

namespace {

String UpperTrimmed(const String& s) { return UpperCase(Trim(s)); }

String FirstCharOf(const String& s) { return s.empty() ? String() : s.substr(0, 1); }

// Replaces every occurrence of word (letter case aside) by as many blanks.
void BlankOut(String& text, const String& word) {
  const String upper = UpperCase(text);
  for (size_t at = upper.find(word); at != String::npos; at = upper.find(word, at + word.size()))
    text.replace(at, word.size(), word.size(), ' ');
}

// The text, its format's literals blanked out, as a date: read by the
// Variant's conversion (the system's date parser of the user's locale), or,
// with the process's formats, by StrToDateTime. Raises when it is no date.
TDateTime ConvertGregorianText(String text, bool variantConversion) {
  vxNormalizeDateText(text, variantConversion);
  return variantConversion ? VarToDateTime(Variant(text)) : StrToDateTime(text);
}

enum TPartOrder { poDayMonthYear, poYearMonthDay, poMonthDayYear };

// The order of a date's parts: the first of D, E or Y, and M in the short
// date format decides.
TPartOrder PartOrderOf(const String& format) {
  for (char c : UpperCase(format)) {
    if (c == 'D') return poDayMonthYear;
    if (c == 'E' || c == 'Y') return poYearMonthDay;
    if (c == 'M') return poMonthDayYear;
  }
  return poMonthDayYear;
}

// A Gregorian date read from a text is kept when it lies on a calendar
// day from 1 January of year 1 to the end of the maximum year.
TDateTime KeptOrNull(TDateTime value) {
  if (!(value > -2147483648.0 && value < 2147483647.0)) return vxNullDate;
  const double day = std::trunc(value);
  return day >= EncodeDate(1, 1, 1) && day <= std::trunc(vxMaxDate) ? value : vxNullDate;
}

}  // namespace

// The literals of the locale's formats (a trailing abbreviation, a word)
// are blanked out, so that only numbers, separators, month names and the
// day period remain for the conversion. With the locale's values, the date
// separator then becomes a blank as well: the free-text reading of a
// Variant takes blanks between the parts of a date.
void vxNormalizeDateText(String& text, bool localeValues) {
  const TFormatSettings& fs = FormatSettings();
  const String kept[] = {
      UpperTrimmed(localeValues ? FirstCharOf(vxThreadLocaleInfo(vxLocaleSDate, "")) : String(1, fs.DateSeparator)),
      UpperTrimmed(localeValues ? FirstCharOf(vxThreadLocaleInfo(vxLocaleSTime, "")) : String(1, fs.TimeSeparator)),
      UpperTrimmed(localeValues ? vxThreadLocaleInfo(vxLocaleS1159, "") : fs.TimeAMString),
      UpperTrimmed(localeValues ? vxThreadLocaleInfo(vxLocaleS2359, "") : fs.TimePMString)};
  const TvxFormatController& controller = vxFormatControllerInstance();
  for (const TvxDateTimeFormatInfo* info : {&controller.ParsedDateFormat(), &controller.ParsedTimeFormat()})
    for (const TvxDateTimeFormatItem& item : info->ItemList) {
      if (item.Kind != fikLiteral) continue;
      const String literal = UpperTrimmed(item.Text);
      if (!literal.empty() && std::find(std::begin(kept), std::end(kept), literal) == std::end(kept))
        BlankOut(text, literal);
    }
  String collapsed;
  for (char c : Trim(text))
    if (c != ' ' || collapsed.empty() || collapsed.back() != ' ') collapsed.push_back(c);
  text = collapsed;
  if (localeValues && !kept[0].empty()) std::replace(text.begin(), text.end(), kept[0][0], ' ');
}

TDateTime vxTextToDate(const String& text, bool processFormats) {
  try {
    String s = Trim(text);
    if (s.empty()) return vxNullDate;
    if (!vxCalendarIsGregorianFamily()) return vxCalendarTextToDate(s);
    TDateTime value;
    if (!vxSmartTextToDate(s, value)) value = ConvertGregorianText(s, !processFormats);
    return KeptOrNull(value);
  } catch (const Exception&) {
    return vxNullDate;
  }
}

bool vxTryParseDateText(const String& text, TDateTime& value) {
  value = vxTextToDate(text, vxFormatControllerInstance().UseProcessDateTimeFormats());
  return value != vxNullDate;
}

bool vxTryTextToDateTime(const String& text, bool useVariantConversion, TDateTime& value) {
  value = vxNullDate;
  try {
    value = vxCalendarIsGregorianFamily() ? ConvertGregorianText(text, useVariantConversion)
                                          : vxCalendarTextToDate(text);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// --- Text of a locale calendar -----------------------------------------------------------------

namespace {

// Reads the parts of a date text one after another: each part runs from
// the character after the last stop to the next stop character.
class TPartReader {
 public:
  explicit TPartReader(const String& text) : text_(text) {}
  String Read(char stop) {
    const size_t end = std::min(text_.find(stop, next_), text_.size());
    String part = text_.substr(std::min(next_, text_.size()), end - std::min(next_, end));
    next_ = end + 1;
    return part;
  }
  void SetNext(size_t next) { next_ = next; }
  size_t Next() const { return next_; }
  bool AtDigitAfterBlanks() const {
    size_t at = next_;
    while (at < text_.size() && text_[at] == ' ') ++at;
    return at >= text_.size() || (text_[at] >= '0' && text_[at] <= '9');
  }
  String Rest() const { return next_ < text_.size() ? text_.substr(next_) : String(); }

 private:
  const String& text_;
  size_t next_ = 0;
};

// The year offset of the era named by the text before the year: the first
// of the locale's era names that contains it; 0 when none does.
int EraOffsetOfName(const String& name) {
  const TFormatSettings& fs = FormatSettings();
  if (name.empty()) return 0;
  for (int i = 0; i < 7 && !fs.EraNames[i].empty(); ++i)
    if (fs.EraNames[i].find(name) != String::npos) return fs.EraYearOffsets[i];
  return 0;
}

}  // namespace

size_t vxParseCalendarDateParts(TvxCustomCalendarTable& table, const String& text, size_t position,
                                const String& shortDateFormat, char separator, TvxCalendarDateTime& date) {
  TPartReader reader(text);
  reader.SetNext(position);
  String parts[3];
  parts[0] = reader.Read(separator);
  parts[1] = reader.Read(separator);
  const TPartOrder order = PartOrderOf(shortDateFormat);
  const int monthPart = order == poMonthDayYear ? 0 : 1;
  // A month name with a blank in it, when blanks separate the parts.
  if (separator == ' ' && !reader.AtDigitAfterBlanks()) {
    if (monthPart == 1) {
      parts[1] += " " + reader.Read(' ');
    } else {
      parts[0] += " " + parts[1];
      parts[1] = reader.Read(' ');
    }
  }
  parts[2] = reader.Read(' ');

  const int yearPart = order == poYearMonthDay ? 0 : 2;
  const int dayPart = order == poDayMonthYear ? 0 : order == poYearMonthDay ? 2 : 1;
  date.Year = table.ParseYearNumber(Trim(parts[yearPart]));
  date.Month = table.ParseMonthNumber(date.Year, Trim(parts[monthPart]));
  date.Day = table.ParseDayNumber(Trim(parts[dayPart]));
  return reader.Next();
}

TDateTime vxParseCalendarDateText(TvxCustomCalendarTable& table, const String& text, const String& shortDateFormat,
                                  char separator) {
  size_t position = 0;
  int eraOffset = 0;
  if (!shortDateFormat.empty() && (shortDateFormat[0] == 'g' || shortDateFormat[0] == 'G')) {
    position = std::min(text.find_first_of("0123456789"), text.size());
    eraOffset = EraOffsetOfName(Trim(text.substr(0, position)));
  } else if (shortDateFormat.find_first_of("eE") != String::npos) {
    eraOffset = FormatSettings().EraYearOffsets[0];
  }
  TvxCalendarDateTime r;
  // The era that the offset's first year ends in: an era that begins after
  // 1 January (most do) would lose to the one before it on that day.
  r.Era = table.EraIndexOfDate(eraOffset + 1, 12, 31);
  position = vxParseCalendarDateParts(table, text, position, shortDateFormat, separator, r);
  const String rest = position < text.size() ? Trim(text.substr(position)) : String();
  if (!rest.empty()) vxSetTimeParts(r, StrToTime(rest));
  return table.JoinDateTime(r);
}

TDateTime vxCalendarTextToDate(const String& text) {
  const String separator = vxThreadLocaleInfo(vxLocaleSDate, "/");
  return vxParseCalendarDateText(vxLocaleCalendarTable(), text, vxThreadLocaleInfo(vxLocaleSShortDate, ""),
                                 separator.empty() ? '/' : separator[0]);
}

// --- Date to text ----------------------------------------------------------------------------

bool vxLocaleFormatDate(String& text, uint32_t flags, const String& format, TDateTime value) {
  try {
    if (vxSystemFormatDate(flags, format, value, 256, text)) return true;
  } catch (const EConvertError&) {
  }
  text.clear();
  return false;
}

void vxDateTimeToLocaleText(String& text, TDateTime value) {
  vxLocaleFormatDate(text, 0, "", value);
  if (vxTimePartOf(value) != 0) text += " " + TimeToStr(value);
}

bool vxFormatDateForDisplay(TDateTime value, bool fourDigitYear, String& text) {
  // The locale's short date format, with a two-digit year widened to four.
  String format = vxThreadLocaleInfo(vxLocaleSShortDate, "");
  const String lower = LowerCase(format);
  const size_t yy = lower.find("yy");
  if (fourDigitYear && lower.find("yyy") == String::npos && yy != String::npos) format.insert(yy, 2, format[yy]);
  if (!vxSystemFormatDate(0, format, value, 100, text)) return false;
  String time;
  if (vxTimePartOf(value) != 0 && vxSystemFormatTime(value, time)) text += " " + time;
  return true;
}

void vxDateToLocaleDisplayText(TDateTime value, bool fourDigitYear, String& text) {
  if (vxFormatDateForDisplay(value, fourDigitYear, text)) return;
  try {
    text = VarToStr(VarFromDateTime(value));
  } catch (const EVariantError&) {
    text.clear();
  }
}

void vxDateToDisplayText(bool maskFormat, bool withTime, bool fourDigitYear, TDateTime value, String& text) {
  text.clear();
  if (value == vxNullDate) return;
  if (!vxCalendarIsGregorianFamily()) {
    vxDateTimeToLocaleText(text, value);
  } else if (maskFormat) {
    const TvxFormatController& controller = vxFormatControllerInstance();
    text = withTime ? FormatDateTime(controller.DateTimeMaskDisplayFormat(), value)
                    : FormatDateTime(controller.DateMaskDisplayFormat(), vxDatePartOf(value));
  } else {
    vxDateToLocaleDisplayText(value, fourDigitYear, text);
  }
}

// --- Calendar texts ----------------------------------------------------------------------------

namespace {

TvxCustomCalendarTable& TableOrLocale(TvxCustomCalendarTable* table) {
  return table ? *table : vxLocaleCalendarTable();
}

// The first day of the calendar month of value.
TDateTime MonthStart(TvxCustomCalendarTable& table, TDateTime value, TvxCalendarDateTime& r) {
  r = table.SplitDateTime(value);
  r.Day = 1;
  return table.JoinDateTime(r);
}

String RuntimeMonthName(int month) {
  return month >= 1 && month <= 12 ? FormatSettings().LongMonthNames[month - 1] : String();
}

}  // namespace

TDateTime vxCalendarMonthStart(TvxCustomCalendarTable& table, TDateTime value) {
  TvxCalendarDateTime r;
  return MonthStart(table, value, r);
}

void vxCalendarMonthName(TvxCustomCalendarTable* table, String& text, TDateTime value) {
  TvxCalendarDateTime r;
  const TDateTime start = MonthStart(TableOrLocale(table), value, r);
  if (!vxLocaleFormatDate(text, 0, "MMMM", start)) text = RuntimeMonthName(r.Month);
}

void vxCalendarMonthNameOf(int year, int month, TvxCustomCalendarTable* table, String& text) {
  text.clear();
  TvxCustomCalendarTable& t = TableOrLocale(table);
  if (!t.AcceptsYearMonth(year, month)) return;
  if (!vxLocaleFormatDate(text, 0, "MMMM", t.YearMonthDayToDateTime(year, month, 1))) text = RuntimeMonthName(month);
}

void vxCalendarYearText(TvxCustomCalendarTable* table, String& text, TDateTime value) {
  TvxCalendarDateTime r;
  const TDateTime start = MonthStart(TableOrLocale(table), value, r);
  if (!vxLocaleFormatDate(text, 0, "yyyy", start)) text = IntToStr(r.Year);
}

void vxCalendarMonthYearCaption(TvxCustomCalendarTable* table, String& text, TDateTime value) {
  TvxCustomCalendarTable& t = TableOrLocale(table);
  TvxCalendarDateTime r;
  const TDateTime start = MonthStart(t, value, r);
  String format;
  if (!vxGetCalendarInfo(t.CalendarIdentifier(), vxCalSYearMonth, format)) format = "MMMM yyyy";
  if (vxLocaleFormatDate(text, 0, format, start)) return;
  String month, year;
  vxCalendarMonthNameOf(r.Year, r.Month, &t, month);
  vxCalendarYearText(&t, year, value);
  text = month + " " + year;
}

void vxDayNumberText(String& text, TDateTime value) {
  if (vxLocaleFormatDate(text, 0, "d", value)) return;
  // The runtime's text of the day alone: its short date format is "d" for
  // this one call, and put back whatever happens.
  struct TShortDateFormatSaver {
    const String saved = vdFmtShortDateFormat(nullptr);
    ~TShortDateFormatSaver() { vdFmtSetShortDateFormat(nullptr, saved); }
  } saver;
  vdFmtSetShortDateFormat(nullptr, "d");
  text = DateToStr(value);
}

void vxCalendarDayNumberText(int day, TvxCustomCalendarTable* table, String& text) {
  TvxCustomCalendarTable& t = TableOrLocale(table);
  text.clear();
  if (!t.AcceptsDate(t.EarliestSupportedYear(), 1, day)) return;
  vxDayNumberText(text, t.YearMonthDayToDateTime(t.EarliestSupportedYear(), 1, day));
}

void vxWeekDayNameText(int day, int charset, String& text) {
  text.clear();
  if (day < 1 || day > 7) return;
  const uint32_t first = vdOSVistaUp() ? vxLocaleSShortestDayName1 : vxLocaleSAbbrevDayName1;
  text = vxThreadLocaleInfo(first + uint32_t(day - 1), "");
  if (!vxShortWeekDayNames || text.empty()) return;
  if (vxWeekDayNameNeedsWholeText(charset, text))
    text = text.substr(text.size() - 1);
  else
    text = vdWideToAnsiString(vdAnsiToWideString(text, 0).substr(0, 1), 0);
}
