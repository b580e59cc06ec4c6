// The locale of the date services away from Windows: the process-wide
// format settings stand for it, the runtime's FormatDateTime for the
// system's date formatting, and the calendars have the system's default
// two-digit-year windows (up to 2029 for the Gregorian ones).
#include "editors/vxDateUtils.h"
#include "platform/Errors.h"

String vxThreadLocaleInfo(uint32_t infoType, const String& def) {
  const TFormatSettings& fs = FormatSettings();
  switch (infoType) {
    case vxLocaleSDate:
      return String(1, fs.DateSeparator);
    case vxLocaleSTime:
      return String(1, fs.TimeSeparator);
    case vxLocaleSShortDate:
      return fs.ShortDateFormat;
    case vxLocaleSLongDate:
      return fs.LongDateFormat;
    case vxLocaleS1159:
      return fs.TimeAMString;
    case vxLocaleS2359:
      return fs.TimePMString;
    default:
      break;
  }
  // The locale's day names run from Monday; the settings' from Sunday.
  for (uint32_t first : {uint32_t(vxLocaleSAbbrevDayName1), uint32_t(vxLocaleSShortestDayName1)})
    if (infoType >= first && infoType < first + 7) return fs.ShortDayNames[(infoType - first + 1) % 7];
  return def;
}

int vxThreadLocaleNumber(uint32_t infoType, int def) { return StrToIntDef(vxThreadLocaleInfo(infoType, ""), def); }

// The two-digit-year maxima the system gives its calendars by default; no
// other calendar information.
bool vxGetCalendarInfo(int calendar, uint32_t infoType, String& text) {
  if (infoType != vxCalITwoDigitYearMax) return false;
  switch (calendar) {
    case CAL_JAPAN_ID:
    case CAL_TAIWAN_ID:
      text = "99";
      break;
    case CAL_KOREA_ID:
      text = "4362";
      break;
    case CAL_HIJRI_ID:
      text = "1451";
      break;
    case CAL_THAI_ID:
      text = "2572";
      break;
    case CAL_HEBREW_ID:
      text = "5790";
      break;
    default:
      text = "2029";
      break;
  }
  return true;
}

bool vxSystemFormatDate(uint32_t, const String& format, TDateTime value, size_t bufferSize, String& text) {
  try {
    text = FormatDateTime(format.empty() ? FormatSettings().ShortDateFormat : format, value);
  } catch (const EConvertError&) {
    text.clear();
    return false;
  }
  // The system fails when the text does not fit its buffer.
  if (text.size() >= bufferSize) text.clear();
  return !text.empty();
}

bool vxSystemFormatTime(TDateTime value, String& text) {
  try {
    text = TimeToStr(value);
    return true;
  } catch (const EConvertError&) {
    text.clear();
    return false;
  }
}

// No font character sets here: every name is cut to its first character.
bool vxWeekDayNameNeedsWholeText(int, const String&) { return false; }
