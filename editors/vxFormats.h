// The format controller: the one process-wide object that turns the
// regional settings into what the date, time and currency editors need:
// the parsed date and time formats, the date edit masks in the standard
// and the regular-expression syntax (the latter also accept the smart-input
// words), the display formats that write a date in the masks' layout, the
// currency display format and the week settings. Everything is built from
// the process-wide format settings.
//
// It rebuilds them and tells its listeners when the locale changes, when
// the translations of the resource strings change (the smart-input words
// are part of the masks) and, for listeners that ask, when the system time
// changes. On Windows a hidden window hears the system's broadcasts while
// at least one listener is registered (vxFormats_win32.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/vdCore.h"
#include "foundation/vxClasses.h"
#include "platform/Interfaces.h"
#include "platform/Text.h"

enum TvxFormatItemKind : uint8_t {
  fikLiteral,
  fikYear,
  fikMonth,
  fikDay,
  fikHour,
  fikMinute,
  fikSecond,
  fikMillisecond,
  fikDayPeriod,
  fikDateSeparator,
  fikTimeSeparator,
};

// One piece of a parsed format: literal characters, or the upper-case
// format letters that made the item ("YYYY", "MM", "24HH", "AM/PM").
struct TvxDateTimeFormatItem {
  TvxFormatItemKind Kind = fikLiteral;
  String Text;
};

// Year to day period occur at most once in ItemList; literals and
// separators any number of times.
struct TvxDateTimeFormatInfo {
  bool KindPresent[11] = {};
  std::vector<TvxDateTimeFormatItem> ItemList;

  // The clock rule, once a format is read: the hour item's text gets "12"
  // in front when the format has a day period with its hour, "24"
  // otherwise; without an hour a day period goes.
  void MarkHourClock(bool twelveHour);
};

// Where an item lies in an edit text (1-based), and for a day period its
// form: 0 "A/P", 1 "AM/PM", 2 the locale's words.
struct TvxDateTimeFormatItemPos {
  TvxFormatItemKind Kind = fikLiteral;
  int Start = 0;
  int Length = 0;
  int DayPeriodForm = 0;
};

// Parses a format of the runtime's FormatDateTime language; a format the
// editors cannot read (era letters) gives an empty list.
void vxParseDateTimeFormat(const String& format, TvxDateTimeFormatInfo& info);
// One section of a format at a nesting depth, its items appended to info:
// "ddddd", "dddddd", "t", "tt" and "c" read another format in place, and at
// depth 2 nothing is read, so that a format that names itself ends. When
// the section has an hour, amPmWithHour says whether it also has a day
// period. False when the format cannot be read (an era letter).
bool vxParseFormatSection(const String& format, int depth, TvxDateTimeFormatInfo& info, bool& amPmWithHour);
// The bytes of the character at index (1-based) of text: 2 for the lead
// byte of a double-byte character with its trail byte, else 1.
// EAssertionFailed for an index outside the text.
int vxCharLengthAt(const String& text, int index);
// The characters an item takes in an edit text.
int vxFormatItemTextLength(const TvxDateTimeFormatItem& item);
// The two halves of a currency display format: symbol and number (a
// FormatFloat pattern) laid out as the locale's positive placement (0 to 3)
// or negative placement (0 to 15) says; a placement outside those gives an
// empty text.
String vxPositiveCurrencyFormat(const String& symbol, const String& number, int currencyFormat);
String vxNegativeCurrencyFormat(const String& symbol, const String& number, int negCurrFormat);

// Told after every rebuild of the formats.
class IvxFormatChangeObserver : public IInterface {
 public:
  static constexpr TGUID IID = StringToGUID("{A7F2F6D3-1A7D-4295-A6E6-9297BD83D0DE}");
  virtual void FormatChanged() = 0;
};

// A format listener that also implements this is told when the system time
// changes.
class IvxTimeChangeObserver : public IInterface {
 public:
  static constexpr TGUID IID = StringToGUID("{5E33A2A7-0C77-415F-A359-112103E54937}");
  virtual void TimeChanged() = 0;
};

#ifdef _WIN32
struct TMessage;
#endif

// The owner of the shared controller frees it: its interfaces count no
// references.
class TvxFormatController : public TvxIUnknownObject, public IvdResourceStringsListener {
 public:
  const char* ClassName() const override { return "TvxFormatController"; }
  // Builds the formats and listens to the resource-string repository.
  TvxFormatController();
  ~TvxFormatController() override;
  TvxFormatController(const TvxFormatController&) = delete;
  TvxFormatController& operator=(const TvxFormatController&) = delete;

#ifdef _WIN32
  // The hidden window's messages: a locale change ("intl", while the
  // application takes new format settings) reads the process-wide format
  // settings again, rebuilds and tells the listeners; a clock change tells
  // the listeners that ask for it; everything else goes to DefWindowProc.
  virtual void ProcessWindowMessage(TMessage& message);
#endif
  // Listeners are not owned; one removes itself before it goes. The hidden
  // window lives from the first listener to the removal of the last.
  virtual void AddChangeListener(IvxFormatChangeObserver* listener);
  virtual void RemoveChangeListener(IvxFormatChangeObserver* listener);
  int ListenerCount() const { return listeners_.Count(); }

  // Builds every derived value again from the format settings; tells no one.
  void RebuildFormats();
  // The translations changed: rebuild, then the listeners are told.
  void HandleTranslationChange();
  void TranslationChanged() override { HandleTranslationChange(); }
  // Every listener, first to last; the ones that leave on the way are
  // skipped, the ones that come on the way not told.
  void NotifyFormatChanged();
  // The listeners that also ask for clock changes.
  void NotifyTimeChanged();

  // The formats the controller reads: the short date format, the long time
  // format, and the two joined by a blank.
  enum class TSourceFormat { Date, Time, DateTime };
  static String GetSourceFormat(TSourceFormat part);

  // The hidden window (an HWND) while a listener is registered, on Windows;
  // nullptr otherwise.
  void* WindowHandle() const { return window_; }

  // 0 Sunday .. 6 Saturday.
  int GetWeekStartDay() const;
  // The first-week-of-year rule; 0 is the locale's.
  int WeekNumberRule() const { return weekNumberRule_; }
  // False: dates are formatted and read through the locale functions.
  bool UseProcessDateTimeFormats() const { return useProcessDateTimeFormats_; }
  // A value whose flag is set is kept by a rebuild. Nothing sets them: every
  // format and mask is the built one.
  bool CurrencyDisplayFormatIsExplicit() const { return currencyDisplayFormatIsExplicit_; }
  bool DateMaskRegExprIsExplicit() const { return dateMaskRegExprIsExplicit_; }
  bool DateTimeMaskRegExprIsExplicit() const { return dateTimeMaskRegExprIsExplicit_; }
  bool DateMaskStandardIsExplicit() const { return dateMaskStandardIsExplicit_; }
  bool DateTimeMaskStandardIsExplicit() const { return dateTimeMaskStandardIsExplicit_; }

  const TvxDateTimeFormatInfo& ParsedDateFormat() const { return parsedDateFormat_; }
  const TvxDateTimeFormatInfo& ParsedTimeFormat() const { return parsedTimeFormat_; }
  const TvxDateTimeFormatInfo& ParsedDateTimeFormat() const { return parsedDateTimeFormat_; }
  const String& DateMaskStandard() const { return dateMaskStandard_; }
  const String& DateTimeMaskStandard() const { return dateTimeMaskStandard_; }
  const String& DateMaskRegExpr() const { return dateMaskRegExpr_; }
  const String& DateTimeMaskRegExpr() const { return dateTimeMaskRegExpr_; }
  const String& DateMaskDisplayFormat() const { return dateMaskDisplayFormat_; }
  const String& DateTimeMaskDisplayFormat() const { return dateTimeMaskDisplayFormat_; }
  // A FormatFloat pattern: positive part, ";", negative part.
  const String& CurrencyDisplayFormat() const { return currencyDisplayFormat_; }

  // The item of info whose characters in an edit text reach past position
  // (1-based); false before 1, past the end or for an empty list.
  static bool FindDateTimeFormatItemAt(const TvxDateTimeFormatInfo& info, int position,
                                       TvxDateTimeFormatItemPos& found);
  // The length of the edit text that info describes.
  static int GetDateTimeFormatTextLength(const TvxDateTimeFormatInfo& info);

 private:
  void BuildDateTimeMasks();
  String BuildStandardMask(const TvxDateTimeFormatInfo& info) const;
  // The date items of info (datePart) or its time items; literals in both.
  String BuildRegExprMask(const TvxDateTimeFormatInfo& info, bool datePart) const;
  // A format for FormatDateTime that writes a date in the masks' layout.
  String BuildMaskDisplayFormat(const TvxDateTimeFormatInfo& info) const;
  String BuildCurrencyDisplayFormat() const;
  // The hidden window: vxFormats_win32.cpp makes one, elsewhere there is
  // none (vxFormats_posix.cpp).
  void AllocateWindow();
  void DeallocateWindow();
#ifdef _WIN32
  // The hidden window's procedure: its messages go to ProcessWindowMessage.
  void WindowProcedure(TMessage& message);
  void WMSettingChange(TMessage& message);
  void WMTimeChange(TMessage& message);
#endif

  bool currencyDisplayFormatIsExplicit_ = false;
  bool dateMaskRegExprIsExplicit_ = false;
  bool dateTimeMaskRegExprIsExplicit_ = false;
  bool dateMaskStandardIsExplicit_ = false;
  bool dateTimeMaskStandardIsExplicit_ = false;
  int weekNumberRule_ = 0;
  bool useProcessDateTimeFormats_ = false;
  TInterfaceList<IvxFormatChangeObserver> listeners_;
  void* window_ = nullptr;

  TvxDateTimeFormatInfo parsedDateFormat_;
  TvxDateTimeFormatInfo parsedTimeFormat_;
  TvxDateTimeFormatInfo parsedDateTimeFormat_;
  String dateMaskStandard_;
  String dateTimeMaskStandard_;
  String dateMaskRegExpr_;
  String dateTimeMaskRegExpr_;
  String dateMaskDisplayFormat_;
  String dateTimeMaskDisplayFormat_;
  String currencyDisplayFormat_;
};

// Made on the first call; vxFormatsFinalize frees it.
TvxFormatController& vxFormatControllerInstance();
// The controller when it exists: for listeners that leave after the
// module's end.
TvxFormatController* vxFormatControllerIfMade();
// The module: the controller comes into being on first use; shut-down frees
// it.
void vxFormatsInitialize();
void vxFormatsFinalize();
