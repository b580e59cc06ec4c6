// The format controller: the one process-wide object that turns the
// regional settings into the parsed date and time formats and the display
// formats that the date editors and the date-text services read.
//
// This is the part of it that the date-text services need: the parsed
// formats, the display formats that match the date masks, the first day of
// the week and the process-formats flag, built from the process-wide format
// settings.
#pragma once

#include <cstdint>
#include <vector>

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

struct TvxDateTimeFormatInfo {
  bool KindPresent[11] = {};
  std::vector<TvxDateTimeFormatItem> ItemList;
};

// Parses a format of the runtime's FormatDateTime language; a format the
// editors cannot read (era letters) gives an empty list.
void vxParseDateTimeFormat(const String& format, TvxDateTimeFormatInfo& info);

class TvxFormatController {
 public:
  TvxFormatController();
  TvxFormatController(const TvxFormatController&) = delete;
  TvxFormatController& operator=(const TvxFormatController&) = delete;

  // Reads the format settings again.
  void RebuildFormats();
  // 0 Sunday .. 6 Saturday.
  int GetWeekStartDay() const;

  const TvxDateTimeFormatInfo& ParsedDateFormat() const { return parsedDateFormat_; }
  const TvxDateTimeFormatInfo& ParsedTimeFormat() const { return parsedTimeFormat_; }
  const TvxDateTimeFormatInfo& ParsedDateTimeFormat() const { return parsedDateTimeFormat_; }
  const String& DateMaskDisplayFormat() const { return dateMaskDisplayFormat_; }
  const String& DateTimeMaskDisplayFormat() const { return dateTimeMaskDisplayFormat_; }
  // False: dates are formatted and read through the locale functions.
  bool UseProcessDateTimeFormats() const { return false; }

 private:
  TvxDateTimeFormatInfo parsedDateFormat_;
  TvxDateTimeFormatInfo parsedTimeFormat_;
  TvxDateTimeFormatInfo parsedDateTimeFormat_;
  String dateMaskDisplayFormat_;
  String dateTimeMaskDisplayFormat_;
};

// Made on the first call.
TvxFormatController& vxFormatControllerInstance();
