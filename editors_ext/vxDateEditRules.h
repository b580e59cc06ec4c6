// The date editor's rules between its text and its date: which input kind
// and edit mask are in force, which bounds are active, when the time part
// stays visible, what an empty or unreadable text becomes, how a value is
// shown and how a typed text is validated with DateOnError and SaveTime.
// The date editor's properties call these; parsing and formatting are the
// date services of vxDateUtils.h, the masks and formats those of the
// format controller.
#pragma once

#include <cstdint>

#include "editors_ext/vxCalendarGrid.h"
#include "editors_ext/vxTimeEditRules.h"
#include "platform/Variant.h"

struct TvxDateTimeFormatInfo;

enum TDateOnError : uint8_t { deNoChange, deToday, deNull };
enum TvxInputKind : uint8_t { ikStandard, ikMask, ikRegExpr };

// What the rules read of the date editor's properties.
struct TvxDateEditSettings {
  TvxCalendarKind Kind = ckDate;
  // The kind in force (vxDateEditInputKind).
  TvxInputKind InputKind = ikRegExpr;
  TDateOnError DateOnError = deNoChange;
  bool SaveTime = true;
  bool ShowTime = true;
  // 0 is no bound.
  TDateTime MinDate = 0;
  TDateTime MaxDate = 0;
};

// Unassigned, the kind follows Kind: the mask for dates with times, the
// regular expression for dates; a locale calendar outside the Gregorian
// family always reads plain text.
TvxInputKind vxDateEditInputKind(bool assigned, TvxInputKind value, TvxCalendarKind kind, bool gregorianFamily);
// Unassigned: Clear and Now with times, Clear and Today for dates.
TDateButtons vxDateEditDateButtons(bool assigned, TDateButtons value, TvxCalendarKind kind);
// The format controller's edit mask for the input kind: a standard mask
// for ikMask, a regular expression (regExpr set) for ikRegExpr, none for
// ikStandard.
String vxDateEditMask(TvxInputKind inputKind, TvxCalendarKind kind, bool& regExpr);

// Both bounds set: both are active when MaxDate > MinDate, neither
// otherwise; one set: that one.
bool vxDateEditIsValueBoundActive(const TvxDateEditSettings& s, bool isMax);
bool vxDateEditHasValueBounds(const TvxDateEditSettings& s);

// Whether the text of d shows its time part.
bool vxDateEditKeepTime(const TvxDateEditSettings& s, bool editing, TDateTime d);

// The text of no date: the mask's empty text, whose time part, while a
// date and time is typed into the built standard mask, reads as midnight.
String vxDateEditEmptyText(const TvxDateEditSettings& s, const String& maskEmptyText, bool editing);

// A time part of the date-time mask: 0 hours, 1 minutes, 2 seconds, 3 the
// day period; where it lies (1-based), and the day period's form and clock
// (TvxDateTimeFormatItemPos).
struct TvxDateEditTimeSection {
  int Kind = 0;
  int Start = 0;
  int Length = 0;
  int DayPeriodForm = 0;
  bool Use24Hour = true;
};
// The time part at a position of the text, while a date and time is typed
// into the controller's own standard mask; false elsewhere.
bool vxDateEditTimeSectionAt(const TvxDateEditSettings& s, int position, TvxDateEditTimeSection& section);
// What an empty position of the mask shows: "0" in the hours, minutes and
// seconds, nothing in the day period, a blank elsewhere.
String vxDateEditEmptyCharAt(const TvxDateEditSettings& s, int position);

// The value of a text: false for Null (an empty text, or with deNoChange
// and deNull a text that is no date); deToday reads an unreadable text as
// now (dates with times) or today. now is the current date and time.
bool vxDateEditTextToValue(const TvxDateEditSettings& s, const String& text, const String& maskEmptyText,
                           TDateTime now, TDateTime& value);

// A date, a number, Null or Empty; a text only when it reads as a date.
bool vxDateEditIsValueValid(const TvxDateEditSettings& s, const Variant& value, const String& maskEmptyText,
                            TDateTime now);

// The text a value shows: the empty text for Empty, Null, an empty text or
// the null date; EConvertError "Could not convert to date" for a value that is
// no date, number or date text.
String vxDateEditDisplayText(const TvxDateEditSettings& s, const Variant& value, bool editing,
                             const String& maskEmptyText, TDateTime now);

// The text of a date typed as plain text (ikStandard) while editing, its
// year widened to four digits when the locale's two digits would read back
// as another date.
String vxDateEditStandardText(const TvxDateEditSettings& s, TDateTime d, TDateTime now);

// The outcome of a typed text, for an editor without OnValidate handlers.
enum TvxDateEditValidationResult : uint8_t {
  dvrDate,       // Date is the new value, Text its display text
  dvrTimeOnly,   // the saved time alone becomes the value (date part 0)
  dvrNull,       // the value becomes Null, the saved time 0, Text empty
  dvrRevert,     // an error: the editor shows its current text again
};
struct TvxDateEditValidation {
  TvxDateEditValidationResult Result = dvrNull;
  bool Error = false;
  // The date lies outside the active bounds (Error is set).
  bool OutOfBounds = false;
  String ErrorText;
  TDateTime Date = vxNullDate;
  String Text;
  // The editor's saved time afterwards.
  TDateTime SavedTime = 0;
};
TvxDateEditValidation vxDateEditValidateText(const TvxDateEditSettings& s, const String& text,
                                             const String& maskEmptyText, TDateTime now, TDateTime savedTime);
// The rest of a validation once the text is read: d the date it gave (the
// null date for none), empty whether it was the empty text. Checks the
// bounds, keeps or adds the saved time and gives the text to show.
TvxDateEditValidation vxDateEditFinishValidation(const TvxDateEditSettings& s, bool empty, TDateTime d,
                                                 const String& maskEmptyText, TDateTime savedTime);
// The normal display text of a date while editing.
String vxDateEditNormalText(const TvxDateEditSettings& s, TDateTime d);
// The message of a text that is no date.
String vxDateEditErrorText();

// The filter operators of a date: equal, unequal, the four orderings and
// the two range tests (0x67E); the extended set adds the codes 11 to 36.
uint64_t vxDateEditFilterOperators(bool extended);

// The calendar's time editor follows the locale's time format: seconds,
// minutes or hours as far as it shows them (all three when it shows none),
// on a 24-hour clock when its hours are.
void vxDateEditTimeFormatOf(const TvxDateTimeFormatInfo& timeFormat, TvxTimeEditTimeFormat& format, bool& use24Hour);
