// Ordinary date texts read as the system reads them: each reading of the
// editors is compared with what the system's own OLE date parser of the
// user's locale makes of the same text (VarDateFromStr, called here). The
// system's dates lie in the years 100 to 9999, inside the years 1 to 9999
// that a reading keeps.
#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include "editors/vxDateUtils.h"
#include "editors/vxFormats.h"

namespace {

// The system's reading of text, or the null date when it reads none.
TDateTime SystemReading(const char* text) {
  wchar_t wide[128] = {};
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 127);
  DATE date = 0;
  if (FAILED(VarDateFromStr(wide, LOCALE_USER_DEFAULT, 0, &date))) return vxNullDate;
  return date;
}

TEST(DateTextWin32, OrdinaryDatesReadAsTheSystemReadsThem) {
  vxFormatControllerInstance().RebuildFormats();
  const char* texts[] = {
      "6/1/2045",        "6-1-2045",        "2045/6/1",         "2045-6-1",      "2045-06-01",
      "6/1/045",         "6/1/0050",        "6/1/45",           "6/1/5",         "6/1",
      "6.1.2045",        "6 1 2045",        "June 1, 2045",     "1 June 2045",   "Jun 1 2045",
      "6/1/2045 10:30",  "6/1/2045 10:30 PM", "6/1/2045 25:00", "13/1/2045",     "2/30/2045",
      "2/29/2044",       "12/31/9999",      "1/1/10000",        "1/1/0100",      "12/31/0099",
      "abc",             "6/1/99",          "31/12/2045",
  };
  for (const char* text : texts) {
    const TDateTime system = SystemReading(text);
    EXPECT_EQ(vxTextToDate(text, false), system) << text;
    TDateTime edited;
    EXPECT_EQ(vxTryTextToDateTime(text, true, edited), system != vxNullDate) << text;
    EXPECT_EQ(edited, system) << text;
  }
}

}  // namespace
