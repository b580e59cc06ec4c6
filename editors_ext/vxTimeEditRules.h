// The time editor's text rules, portable: the display formats and edit
// masks of its three time formats in 12- and 24-hour mode, the items of
// the text (hours, minutes, seconds, the AM/PM suffix) at each position,
// the seconds since midnight a text shows, the step that spins the item
// under the caret, and the correction of a typed digit or suffix letter.
// Positions are 1-based, as in the masked text; the caret is 0-based.
#pragma once

#include <cstdint>

#include "platform/DateTime.h"
#include "platform/Text.h"

enum TvxTimeEditTimeFormat : uint8_t { tfHourMinSec, tfHourMin, tfHour };

// The items of the text.
enum : uint8_t { tiHour, tiMinute, tiSecond, tiSuffix };

constexpr int kvxSecondsPerDay = 86400;

// Seconds a spin step of each item moves by.
constexpr int kvxTimeSuffixStep = 43200, kvxTimeHourStep = 3600, kvxTimeMinuteStep = 60, kvxTimeSecondStep = 1;

// The format table: for each time format the 12-hour display format and
// edit mask, then the 24-hour ones.
const String& vxTimeEditDisplayFormat(TvxTimeEditTimeFormat format, bool use24Hour);
const String& vxTimeEditMask(TvxTimeEditTimeFormat format, bool use24Hour);
// Rebuilds the 12-hour masks from the locale's AM/PM strings: the suffix
// takes as many mask letters as noon's suffix has characters.
void BuildTwelveHourMasks();

struct TvxTimeEditItemInfo {
  uint8_t Kind = tiHour;
  int Start = 1;  // the item's first position
  int Length = 2;
  uint8_t SuffixKind = 2;  // the locale's AM and PM strings
  bool Use24Hour = true;
};

// Where the suffix starts: position 10, 7 or 4.
inline int vxTimeSuffixStart(TvxTimeEditTimeFormat format) { return 10 - int(format) * 3; }
// The item at a position (a positive maxLength limits it).
uint8_t vxTimeItemKind(int position, TvxTimeEditTimeFormat format, bool use24Hour, int maxLength);
TvxTimeEditItemInfo vxTimeItemInfo(int position, TvxTimeEditTimeFormat format, bool use24Hour, int maxLength);

// The seconds since midnight that a text of the format shows.
int vxTimeTextToSeconds(std::string_view text, TvxTimeEditTimeFormat format, bool use24Hour);
// The step of a spin on an item (increment is the spin kind's, signed),
// from a time of `seconds`: the suffix switches between AM and PM
// whichever the direction.
double vxTimeSpinIncrement(uint8_t itemKind, double increment, int seconds);

// The whole seconds since midnight of the time of day of a date-time.
int vxTimeToSeconds(TDateTime value);

// What a spin selects afterwards from a 0-based caret: the spun item's
// second digit, or the suffix the step gives (the other of AM and PM).
struct TvxTimeSelection {
  int Start = 0, Length = 0;
};
// caretItem is the item under the caret.
TvxTimeSelection vxTimeSpinSelection(std::string_view text, int caret, uint8_t caretItem, TvxTimeEditTimeFormat format,
                                     bool use24Hour);

// The time of day a display text shows (0 when it shows none).
TDateTime vxTimeTextToTime(std::string_view text, TvxTimeEditTimeFormat format, bool use24Hour);
// The text of a value: the format's display format while focused (or,
// unfocused, with useTimeFormatWhenUnfocused unless a date is to show);
// else the locale's date and time, or time.
String vxFormatTimeText(TDateTime value, bool focused, TvxTimeEditTimeFormat format, bool use24Hour,
                        bool showDate, bool useTimeFormatWhenUnfocused);

// A typed character checked against the item at the caret, over the text
// of a fixed mask. Answers whether the character is accepted; an accepted
// c of 0 means the check wrote the text itself, any other accepted c is
// typed at the (possibly moved) caret over the character there.
bool CheckTimeItemChar(String& text, int& caret, char& c, const TvxTimeEditItemInfo& info);
