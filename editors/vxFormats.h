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
// The characters an item takes in an edit text.
int vxFormatItemTextLength(const TvxDateTimeFormatItem& item);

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

class TvxFormatController : public IvdResourceStringsListener {
 public:
  // Builds the formats and listens to the resource-string repository.
  TvxFormatController();
  ~TvxFormatController() override;
  TvxFormatController(const TvxFormatController&) = delete;
  TvxFormatController& operator=(const TvxFormatController&) = delete;

  // Listeners are not owned; one removes itself before it goes. The hidden
  // window lives from the first listener to the removal of the last.
  virtual void AddChangeListener(IvxFormatChangeObserver* listener);
  virtual void RemoveChangeListener(IvxFormatChangeObserver* listener);
  int ListenerCount() const { return listeners_.Count(); }

  // Builds every derived value again from the format settings; tells no one.
  void RebuildFormats();
  // The locale changed: the process-wide format settings are read from it
  // again, the formats rebuilt and the listeners told.
  void LocaleChanged();
  // The translations changed: rebuild, then the listeners are told.
  void TranslationChanged() override;
  // The system time changed: the listeners that ask for it are told.
  void SystemTimeChanged();

  // The hidden window (an HWND) while a listener is registered, on Windows;
  // nullptr otherwise.
  void* WindowHandle() const { return window_; }

  // 0 Sunday .. 6 Saturday.
  int GetWeekStartDay() const;
  // The first-week-of-year rule; 0 is the locale's.
  int WeekNumberRule() const { return 0; }
  // False: dates are formatted and read through the locale functions.
  bool UseProcessDateTimeFormats() const { return false; }
  // No format or mask is ever assigned in place of the built one.
  bool CurrencyDisplayFormatIsExplicit() const { return false; }
  bool DateMaskRegExprIsExplicit() const { return false; }
  bool DateTimeMaskRegExprIsExplicit() const { return false; }
  bool DateMaskStandardIsExplicit() const { return false; }
  bool DateTimeMaskStandardIsExplicit() const { return false; }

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
  void NotifyFormatChanged();
  void NotifyTimeChanged();
  void BuildDateTimeMasks();
  // The hidden window: vxFormats_win32.cpp makes one, elsewhere there is
  // none (vxFormats_posix.cpp).
  void AllocateWindow();
  void DeallocateWindow();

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
