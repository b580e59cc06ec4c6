// Dates for the editors: the calendar tables that convert date-time values
// to and from the dates of one calendar (vxDateUtilsCalendars.cpp, the Hijri
// and Hebrew tables in vxDateUtilsHebrew.cpp), and the reading and writing
// of date texts with the smart-input words (vxDateUtils.cpp). What the
// locale answers (calendar type, two-digit-year window, the system's date
// formatting) comes through the small system side in vxDateUtils_win32.cpp
// and vxDateUtils_posix.cpp.
//
// The editors support the years 100 to 9999; -700000 is the null date, the
// absence of a date, which every parser answers for a text that is not a
// date and every formatter shows as an empty text.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/DateTime.h"
#include "platform/Text.h"

constexpr TDateTime vxNullDate = -700000;
constexpr int vxMinYear = 100;
constexpr int vxMaxYear = 9999;
// 9999-12-31 23:59:59.136.
constexpr TDateTime vxMaxDate = 2958465.99999;

// --- Calendar tables ----------------------------------------------------------------

// One era of a calendar: Gregorian year = era year + YearShift.
struct TvxEra {
  TvxEra() = default;
  TvxEra(int32_t number, int32_t lastYear, int32_t firstYear, int32_t yearShift, TDateTime startDate)
      : EraNumber(number), LastYear(lastYear), FirstYear(firstYear), StartDate(startDate), YearShift(yearShift) {}

  int32_t EraNumber = 0;  // -1 for a table's default era without a number
  int32_t LastYear = 0;
  int32_t FirstYear = 0;
  TDateTime StartDate = 0;
  int32_t YearShift = 0;
};

// A calendar table's eras, owned by it.
using TvxEras = std::vector<TvxEra>;

// A date of one calendar. Era -1 is the table's default era.
struct TvxCalendarDate {
  int32_t Era = -1;
  int32_t Year = 0;
  int32_t Month = 0;
  int32_t Day = 0;
};

struct TvxCalendarDateTime {
  int32_t Era = -1;
  int32_t Year = 0;
  int32_t Month = 0;
  int32_t Day = 0;
  uint8_t Hours = 0;
  uint8_t Minutes = 0;
  uint8_t Seconds = 0;
  uint16_t Milliseconds = 0;

  TvxCalendarDate Date() const { return {Era, Year, Month, Day}; }
};

// The platform's calendar identifiers.
enum : int {
  CAL_GREGORIAN_ID = 1,
  CAL_GREGORIAN_US_ID = 2,
  CAL_JAPAN_ID = 3,
  CAL_TAIWAN_ID = 4,
  CAL_KOREA_ID = 5,
  CAL_HIJRI_ID = 6,
  CAL_THAI_ID = 7,
  CAL_HEBREW_ID = 8,
  CAL_GREGORIAN_ME_FRENCH_ID = 9,
  CAL_GREGORIAN_ARABIC_ID = 10,
  CAL_GREGORIAN_XLIT_ENGLISH_ID = 11,
  CAL_GREGORIAN_XLIT_FRENCH_ID = 12,
};

// 1 solar, 2 lunar, 3 lunisolar.
enum TvxCalendarAlgorithmKind : int { cakSolar = 1, cakLunar = 2, cakLunisolar = 3 };

// A calendar's rules. Every table is made through the cache
// (vxCalendarTableOfType) and lives there until the module stops.
// Operations that take a date record with era -1 use the default era.
class TvxCustomCalendarTable {
 public:
  virtual ~TvxCustomCalendarTable() = default;
  TvxCustomCalendarTable(const TvxCustomCalendarTable&) = delete;
  TvxCustomCalendarTable& operator=(const TvxCustomCalendarTable&) = delete;

  const TvxEras& Eras() const { return eras_; }

  // Gregorian year := year + the era's shift; era := the era of that
  // Gregorian date; with an era found, year := the year in it.
  virtual void AdjustEraYearAtYearStart(int32_t& year, int32_t& era);
  virtual void AdjustEraYear(int32_t& year, int32_t& era, int month, int day);

  virtual TvxCalendarAlgorithmKind GetAlgorithmKind() const = 0;
  virtual int CalendarIdentifier() const = 0;
  virtual const TvxEra& GetPrimaryEra() const = 0;
  virtual TDateTime LatestSupportedDate() const = 0;
  virtual TDateTime EarliestSupportedDate() const = 0;
  TDateTime ClampToSupportedRange(TDateTime value) const;
  virtual int LatestSupportedYear() const = 0;
  virtual int EarliestSupportedYear() const = 0;

  // Shifts; a record the table does not accept gives the earliest
  // supported date; results are clamped to the supported range.
  virtual TDateTime ShiftDateByDays(const TvxCalendarDateTime& date, int days);
  virtual TDateTime ShiftDateTimeByMonths(int months, TDateTime value);
  virtual TDateTime ShiftDateByMonths(const TvxCalendarDateTime& date, int months);
  virtual TDateTime ShiftDateTimeByYears(int years, TDateTime value);
  virtual TDateTime ShiftDateByYears(const TvxCalendarDateTime& date, int years);
  virtual TDateTime ShiftDateTimeByWeeks(int weeks, TDateTime value);
  virtual TDateTime ShiftDateByWeeks(const TvxCalendarDateTime& date, int weeks);

  virtual TvxCalendarDateTime SplitDateTime(TDateTime value) = 0;
  virtual TvxCalendarDate DateFromGregorianParts(int year, int month, int day);
  virtual TvxCalendarDateTime DateTimeFromGregorianParts(int year, int month, int day, int hour, int minute, int second,
                                                         int millisecond);
  virtual int DayInYearOfDateTime(TDateTime value);
  virtual int DayInYearOfDate(const TvxCalendarDate& date);
  virtual int MonthLengthInYear(int year, int month);
  virtual int MonthLength(int era, int year, int month) = 0;
  virtual int YearLengthOf(int year);
  virtual int YearLength(int era, int year) = 0;
  virtual int EraIndexOfYear(int gregorianYear);
  virtual int EraIndexOfDate(int gregorianYear, int month, int day);
  virtual TDateTime WeekStartOfDateTime(TDateTime value);
  // The nearest date-time on or before value on that weekday (0 Sunday).
  virtual TDateTime MoveBackToWeekday(int weekday, TDateTime value);
  virtual TvxCalendarDate WeekStartOfDate(const TvxCalendarDate& date);
  virtual TvxCalendarDate WeekStartOfDateFrom(const TvxCalendarDate& date, int weekStartDay);
  virtual int CalendarFirstWeekday() const = 0;
  virtual int FullWeekCount(int year) = 0;
  virtual int MonthCountOfYear(int year);
  virtual int MonthCount(int era, int year) = 0;
  virtual int YearOfDateTime(TDateTime value);
  virtual int YearOfDateRecord(const TvxCalendarDate& date);
  virtual int YearOfDateTimeRecord(const TvxCalendarDateTime& date);
  // 0 Sunday .. 6 Saturday.
  virtual int WeekdayOfDateTime(TDateTime value);
  virtual int WeekdayOfDate(const TvxCalendarDate& date);
  // Rule 0 the locale's, 1 the week of 1 January, 2 the first full week, 3
  // the first week with four days.
  virtual int WeekNumberOfDateTime(TDateTime value, int weekStartDay, int firstWeekRule);
  virtual int WeekNumberOfDate(const TvxCalendarDate& date, int weekStartDay, int firstWeekRule) = 0;
  virtual bool IsLeapDayInYear(int year, int month, int day);
  virtual bool IsIntercalaryDay(int era, int year, int month, int day) = 0;
  virtual bool IsLeapMonthInYear(int year, int month);
  virtual bool IsIntercalaryMonth(int era, int year, int month) = 0;
  virtual bool IsLeapYearOf(int year);
  virtual bool IsIntercalaryYear(int era, int year) = 0;
  virtual bool AcceptsYear(int year);
  virtual bool AcceptsEraYear(int era, int year);
  virtual bool AcceptsYearMonth(int year, int month);
  virtual bool AcceptsEraYearMonth(int era, int year, int month);
  virtual bool AcceptsDate(int year, int month, int day);
  virtual bool AcceptsEraDate(int era, int year, int month, int day);
  virtual bool AcceptsDateTime(TDateTime value);
  virtual TDateTime DateRecordToDateTime(const TvxCalendarDate& date);
  virtual TDateTime YearMonthDayToDateTime(int year, int month, int day);
  virtual TDateTime PartsToDateTimeValue(int year, int month, int day, int hour, int minute, int second,
                                         int millisecond);
  virtual TDateTime JoinDateTime(const TvxCalendarDateTime& date) = 0;
  // Texts of a date's parts; EConvertError for a text that is no number.
  virtual int ParseDayNumber(const String& text);
  virtual int ParseMonthNumber(int year, const String& text);
  virtual int ParseYearNumber(const String& text);

 protected:
  TvxCustomCalendarTable() = default;
  // The era at index, or nullptr outside the list; -1 is the default era.
  const TvxEra* EraAt(int era) const;
  int EraShift(int era) const;
  // Gregorian week numbers for the Gregorian family; the table's weeks
  // (first day of its own year) for the others.
  int TableWeekNumber(const TvxCalendarDate& date, int firstWeekRule);

  TvxEras eras_;
};

// The Gregorian calendar (identifier 1) and the base of its variants.
class TvxGregorianCalendarTable : public TvxCustomCalendarTable {
 public:
  TvxGregorianCalendarTable();
  TvxCalendarAlgorithmKind GetAlgorithmKind() const override { return cakSolar; }
  int CalendarIdentifier() const override { return CAL_GREGORIAN_ID; }
  const TvxEra& GetPrimaryEra() const override { return defaultEra_; }
  TDateTime LatestSupportedDate() const override { return vxMaxDate; }
  TDateTime EarliestSupportedDate() const override;
  int LatestSupportedYear() const override { return vxMaxYear; }
  int EarliestSupportedYear() const override { return vxMinYear; }
  TvxCalendarDateTime SplitDateTime(TDateTime value) override;
  int MonthLength(int era, int year, int month) override;
  int YearLength(int era, int year) override;
  int CalendarFirstWeekday() const override { return 0; }
  int FullWeekCount(int year) override;
  int MonthCount(int, int) override { return 12; }
  int WeekNumberOfDate(const TvxCalendarDate& date, int weekStartDay, int firstWeekRule) override;
  bool IsIntercalaryDay(int era, int year, int month, int day) override;
  bool IsIntercalaryMonth(int era, int year, int month) override;
  bool IsIntercalaryYear(int era, int year) override;
  // Raises EConvertError for a date outside the supported years.
  TDateTime JoinDateTime(const TvxCalendarDateTime& date) override;

 private:
  TvxEra defaultEra_;
};

class TvxGregorianUSEnglishCalendarTable : public TvxGregorianCalendarTable {
 public:
  int CalendarIdentifier() const override { return CAL_GREGORIAN_US_ID; }
};

class TvxGregorianMiddleEastFrenchCalendarTable : public TvxGregorianCalendarTable {
 public:
  int CalendarIdentifier() const override { return CAL_GREGORIAN_ME_FRENCH_ID; }
  int CalendarFirstWeekday() const override { return 1; }
};

class TvxGregorianArabicCalendarTable : public TvxGregorianCalendarTable {
 public:
  int CalendarIdentifier() const override { return CAL_GREGORIAN_ARABIC_ID; }
  int CalendarFirstWeekday() const override { return 6; }
};

class TvxGregorianTransliteratedEnglishCalendarTable : public TvxGregorianCalendarTable {
 public:
  int CalendarIdentifier() const override { return CAL_GREGORIAN_XLIT_ENGLISH_ID; }
  int CalendarFirstWeekday() const override { return 1; }
};

class TvxGregorianTransliteratedFrenchCalendarTable : public TvxGregorianCalendarTable {
 public:
  int CalendarIdentifier() const override { return CAL_GREGORIAN_XLIT_FRENCH_ID; }
  int CalendarFirstWeekday() const override { return 1; }
};

// Gregorian months and days, years counted in eras: the Japanese eras, and
// the one era of the Taiwan, Korean and Thai calendars.
class TvxJapaneseCalendarTable : public TvxGregorianCalendarTable {
 public:
  TvxJapaneseCalendarTable();
  int CalendarIdentifier() const override { return CAL_JAPAN_ID; }
  const TvxEra& GetPrimaryEra() const override { return eras_.back(); }
  TDateTime EarliestSupportedDate() const override { return eras_.front().StartDate; }
  int LatestSupportedYear() const override { return GetPrimaryEra().LastYear; }
  int EarliestSupportedYear() const override { return GetPrimaryEra().FirstYear; }
  TvxCalendarDateTime SplitDateTime(TDateTime value) override;
  TDateTime JoinDateTime(const TvxCalendarDateTime& date) override;

 protected:
  struct TEraOnly {};
  explicit TvxJapaneseCalendarTable(TEraOnly, const TvxEra& era);
};

class TvxTaiwanCalendarTable : public TvxJapaneseCalendarTable {
 public:
  TvxTaiwanCalendarTable();
  int CalendarIdentifier() const override { return CAL_TAIWAN_ID; }
};

class TvxKoreanCalendarTable : public TvxJapaneseCalendarTable {
 public:
  TvxKoreanCalendarTable();
  int CalendarIdentifier() const override { return CAL_KOREA_ID; }
};

class TvxThaiCalendarTable : public TvxJapaneseCalendarTable {
 public:
  TvxThaiCalendarTable();
  int CalendarIdentifier() const override { return CAL_THAI_ID; }
};

// The tabular Islamic calendar: a 30-year cycle of 10631 days with eleven
// leap years (2, 5, 7, 10, 13, 15, 18, 21, 24, 26, 29), year 1 beginning on
// 622-07-18.
class TvxHijriCalendarTable : public TvxCustomCalendarTable {
 public:
  TvxHijriCalendarTable();
  TvxCalendarAlgorithmKind GetAlgorithmKind() const override { return cakLunar; }
  int CalendarIdentifier() const override { return CAL_HIJRI_ID; }
  const TvxEra& GetPrimaryEra() const override { return defaultEra_; }
  TDateTime LatestSupportedDate() const override;
  TDateTime EarliestSupportedDate() const override;
  int LatestSupportedYear() const override { return 9666; }
  int EarliestSupportedYear() const override { return 1; }
  TvxCalendarDateTime SplitDateTime(TDateTime value) override;
  int MonthLength(int era, int year, int month) override;
  int YearLength(int era, int year) override;
  int CalendarFirstWeekday() const override { return 6; }
  int FullWeekCount(int) override { return 50; }
  int MonthCount(int, int) override { return 12; }
  int WeekNumberOfDate(const TvxCalendarDate& date, int weekStartDay, int firstWeekRule) override;
  bool IsIntercalaryDay(int era, int year, int month, int day) override;
  bool IsIntercalaryMonth(int era, int year, int month) override;
  bool IsIntercalaryYear(int era, int year) override;
  TDateTime JoinDateTime(const TvxCalendarDateTime& date) override;
  int ParseMonthNumber(int year, const String& text) override;

 private:
  TvxEra defaultEra_;
};

// The Hebrew calendar of the years 5343 to 5999 (Gregorian 1583 to 2239),
// read from a table of the Hebrew date of each 1 January and the type of
// each year. Months count from Tishri; a leap year has 13, month 7 being
// the added one.
class TvxHebrewCalendarTable : public TvxCustomCalendarTable {
 public:
  TvxHebrewCalendarTable();
  TvxCalendarAlgorithmKind GetAlgorithmKind() const override { return cakLunisolar; }
  int CalendarIdentifier() const override { return CAL_HEBREW_ID; }
  const TvxEra& GetPrimaryEra() const override { return defaultEra_; }
  TDateTime LatestSupportedDate() const override;
  TDateTime EarliestSupportedDate() const override;
  int LatestSupportedYear() const override { return 5999; }
  int EarliestSupportedYear() const override { return 5343; }
  TvxCalendarDateTime SplitDateTime(TDateTime value) override;
  int MonthLength(int era, int year, int month) override;
  int YearLength(int era, int year) override;
  int CalendarFirstWeekday() const override { return 0; }
  int FullWeekCount(int year) override { return YearLengthOf(year) / 7; }
  int MonthCount(int era, int year) override;
  int WeekNumberOfDate(const TvxCalendarDate& date, int weekStartDay, int firstWeekRule) override;
  bool IsIntercalaryDay(int era, int year, int month, int day) override;
  bool IsIntercalaryMonth(int era, int year, int month) override;
  bool IsIntercalaryYear(int era, int year) override;
  TDateTime JoinDateTime(const TvxCalendarDateTime& date) override;
  int ParseDayNumber(const String& text) override;
  int ParseMonthNumber(int year, const String& text) override;
  int ParseYearNumber(const String& text) override;

  // 1 deficient, 2 regular, 3 complete; 0 outside the table.
  int YearType(int year) const;
  // The value of a text of Hebrew letters (code page 1255); 0 for none.
  static int HebrewNumeralValue(const String& text);

 private:
  TvxEra defaultEra_;
};

// Days counted from 0001-01-01 (day 1), the runtime's time-stamp days;
// EConvertError outside 0001-01-01 to 9999-12-31.
int32_t vxDayNumber(TDateTime value);
// That day at the record's time of day.
TDateTime vxDateTimeFromDayNumber(int32_t day, const TvxCalendarDateTime& time);
void vxSetTimeParts(TvxCalendarDateTime& record, TDateTime value);

// What makes a table of one class.
using TvxCalendarTableClass = std::unique_ptr<TvxCustomCalendarTable> (*)();
// 2 US English, 3 Japanese, 4 Taiwan, 5 Korean, 6 Hijri, 7 Thai, 8 Hebrew,
// 9 Middle East French, 10 Arabic, 11 and 12 transliterated English and
// French; the Gregorian table for every other value.
TvxCalendarTableClass vxCalendarTableClassOfType(int calendarType);
// The table of a platform calendar identifier from the cache, made there
// on first use; identifiers outside 1..12 give the Gregorian table.
TvxCustomCalendarTable& vxCalendarTableOfType(int calendarType);
// The table of the thread locale's calendar.
TvxCustomCalendarTable& vxLocaleCalendarTable();
int vxLocaleCalendarType();
// True for the identifiers 1, 2 and 9 to 12; nullptr asks about the
// locale's table.
bool vxCalendarIsGregorianFamily(TvxCustomCalendarTable* table = nullptr);
// 1..3, from the locale's first-week-of-year setting.
int vxLocaleFirstWeekRule();
// The Gregorian week number of a date.
int vxWeekNumber(int weekStartDay, int firstWeekRule, TDateTime value);
// The start of week 1 of a year.
TDateTime vxFirstWeekStart(int year, int weekStartDay, int firstWeekRule);
// The start of the week that holds value.
TDateTime vxWeekStartOn(TDateTime value, int weekStartDay);
// Frees every table of the cache.
void vxClearCalendarTableCache();
// Tables in the cache (tests).
int vxCalendarTableCacheCount();

// --- Calendar texts and date text ---------------------------------------------------

// Gregorian leap years; negative years by their absolute remainder.
bool vxIsLeapYear(int year);
int vxMonthDayCount(int year, int month);
TDateTime vxTimePartOf(TDateTime value);
TDateTime vxDatePartOf(TDateTime value);
// 0..6: the date's weekday counted from the first day of the week.
int vxDayIndexInWeek(TDateTime value);
TDateTime vxMinSupportedDate();
// The null date and the dates from 0100-01-01 to vxMaxDate.
bool vxIsDateInSupportedRange(TDateTime value);

// The smart-input words, in their table order: today, yesterday, tomorrow,
// Sunday .. Saturday, first .. seventh, bom, eom, now; read from the
// resource strings on every call.
std::vector<String> vxSmartInputWords();
// The smart reading alone; false leaves value possibly changed.
bool vxSmartTextToDate(const String& text, TDateTime& value);
void vxNormalizeDateText(String& text, bool localeValues);
// The date of a text, or the null date.
TDateTime vxTextToDate(const String& text, bool processFormats);
bool vxTryParseDateText(const String& text, TDateTime& value);
// The reading of an edit's text while it is edited: no smart input.
bool vxTryTextToDateTime(const String& text, bool useVariantConversion, TDateTime& value);
// A date of a non-Gregorian locale calendar in the locale's short format.
TDateTime vxCalendarTextToDate(const String& text);
// The same with a table, a short date format (only the order of its day,
// month and year letters and a leading era letter count) and the
// separator; the runtime's conversion error for a text that is no date.
TDateTime vxParseCalendarDateText(TvxCustomCalendarTable& table, const String& text, const String& shortDateFormat,
                                  char separator);
// The day, month and year parts of such a text, read from position
// (0-based) into date in the format's order; the position after them, where
// a time may follow.
size_t vxParseCalendarDateParts(TvxCustomCalendarTable& table, const String& text, size_t position,
                                const String& shortDateFormat, char separator, TvxCalendarDateTime& date);

void vxDateToDisplayText(bool maskFormat, bool withTime, bool fourDigitYear, TDateTime value, String& text);
void vxDateTimeToLocaleText(String& text, TDateTime value);
// A Gregorian date (and its time when it has one) as the system writes it
// in the locale's short date format, the year widened to four digits on
// request; false when the system cannot write it.
bool vxFormatDateForDisplay(TDateTime value, bool fourDigitYear, String& text);
// The same, or the variant conversion's text when the system cannot write
// the date; empty when that fails too.
void vxDateToLocaleDisplayText(TDateTime value, bool fourDigitYear, String& text);
// The system's formatting of the date in the thread locale (its default
// format when format is empty); false, with an empty text, on failure.
bool vxLocaleFormatDate(String& text, uint32_t flags, const String& format, TDateTime value);

// The first day of the calendar month that holds value.
TDateTime vxCalendarMonthStart(TvxCustomCalendarTable& table, TDateTime value);
void vxCalendarMonthName(TvxCustomCalendarTable* table, String& text, TDateTime value);
void vxCalendarMonthNameOf(int year, int month, TvxCustomCalendarTable* table, String& text);
void vxCalendarMonthYearCaption(TvxCustomCalendarTable* table, String& text, TDateTime value);
void vxCalendarYearText(TvxCustomCalendarTable* table, String& text, TDateTime value);
void vxDayNumberText(String& text, TDateTime value);
void vxCalendarDayNumberText(int day, TvxCustomCalendarTable* table, String& text);
// Day 1 Monday .. 7 Sunday; cut to one character while
// vxShortWeekDayNames is on.
void vxWeekDayNameText(int day, int charset, String& text);
extern bool vxShortWeekDayNames;

// --- The locale, from the system side ------------------------------------------------

// Locale information types read here.
enum : uint32_t {
  vxLocaleSDate = 0x001D,
  vxLocaleSTime = 0x001E,
  vxLocaleSShortDate = 0x001F,
  vxLocaleSLongDate = 0x0020,
  vxLocaleS1159 = 0x0028,
  vxLocaleS2359 = 0x0029,
  vxLocaleSAbbrevDayName1 = 0x0031,
  vxLocaleSShortestDayName1 = 0x0060,
  vxLocaleICalendarType = 0x1009,
  vxLocaleIFirstWeekOfYear = 0x100D,
};
// Calendar information types.
enum : uint32_t { vxCalSYearMonth = 0x002F, vxCalITwoDigitYearMax = 0x0030 };

// The thread locale's text for an information type, def when it has none.
// Away from Windows the locale is the process-wide format settings.
String vxThreadLocaleInfo(uint32_t infoType, const String& def);
// The thread locale's number for a numeric information type, def when it
// has none.
int vxThreadLocaleNumber(uint32_t infoType, int def);
// GetCalendarInfoA of the thread locale (bound at run time); false when the
// call is missing or answers nothing.
bool vxGetCalendarInfo(int calendar, uint32_t infoType, String& text);
// The system's date and time formatting in the thread locale.
bool vxSystemFormatDate(uint32_t flags, const String& format, TDateTime value, size_t bufferSize, String& text);
bool vxSystemFormatTime(TDateTime value, String& text);
// True when a day name in that font character set must be shown whole
// (double-byte and Arabic sets): its last character stands for it.
bool vxWeekDayNameNeedsWholeText(int charset, const String& name);

// The module: the calendar tables come into being on first use; shut-down
// frees them.
void vxDateUtilsInitialize();
void vxDateUtilsFinalize();
