// Reads arbitrary bytes as a date text the way the date editors do: the
// smart reading, the locale reading, the edit's reading and the part-by-part
// reading of every calendar table. No reader may raise (the part-by-part
// one only the conversion error its callers turn into the null date), a
// date read must lie in the supported range, and the text shown for its day
// must read back as that day.
//
// The first byte chooses the short date format and its separator, and the
// calendar table; the rest is the text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "editors/vxDateUtils.h"
#include "editors/vxFormats.h"
#include "editors/vxLibraryStrs.h"
#include "platform/Errors.h"

namespace {

struct TFormat {
  const char* ShortDate;
  char Separator;
  const char* LongTime;
};

const TFormat kFormats[] = {{"M/d/yyyy", '/', "h:mm:ss AMPM"},
                            {"dd/MM/yy", '.', "HH:mm:ss"},
                            {"yyyy/MM/dd", '-', "H:mm"},
                            {"d/M/yyyy' AD'", '.', "hh:mm:ss tt"}};
const int kCalendars[] = {CAL_GREGORIAN_ID, CAL_JAPAN_ID, CAL_TAIWAN_ID, CAL_KOREA_ID,
                          CAL_HIJRI_ID,     CAL_THAI_ID,  CAL_HEBREW_ID, 13};

void Fail(const char* what, const String& text) {
  std::fprintf(stderr, "%s: \"%s\"\n", what, text.c_str());
  std::abort();
}

void Setup() {
  static const bool done = [] {
    SetClock([] { return EncodeDateTime(2021, 6, 16, 10, 30, 0, 0); });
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

  FormatSettings().ShortDateFormat = format.ShortDate;
  FormatSettings().DateSeparator = format.Separator;
  FormatSettings().LongTimeFormat = format.LongTime;
  vxFormatControllerInstance().RebuildFormats();

  TDateTime smart = 0;
  vxSmartTextToDate(text, smart);
  const TDateTime date = vxTextToDate(text, false);
  if (!vxIsDateInSupportedRange(date)) Fail("outside the range", text);
  TDateTime edited;
  if (vxTryTextToDateTime(text, true, edited) && !vxIsDateInSupportedRange(edited)) Fail("edit outside", text);
  try {
    const TDateTime parsed = vxParseCalendarDateText(table, text, format.ShortDate, format.Separator);
    String shown;
    vxCalendarMonthYearCaption(&table, shown, table.ClampToSupportedRange(parsed));
  } catch (const EConvertError&) {
  }

  if (date != vxNullDate) {
    const TDateTime day = vxDatePartOf(date);
    String shown;
    vxDateToDisplayText(false, false, true, day, shown);
    if (vxTextToDate(shown, false) != day) Fail("does not read back", text + " -> " + shown);
  }
  return 0;
}
