// The locale of the date services on Windows: the thread locale's
// information, its calendar information (GetCalendarInfoA, bound at run
// time, since older systems lack it) and the system's date and time
// formatting.
#include <windows.h>

#include <vector>

#include "editors/vxDateUtils.h"
#include "foundation/vdCore.h"
#include "foundation/vxGraphics.h"

// The information types that the portable code names are the system's.
static_assert(vxLocaleSDate == LOCALE_SDATE && vxLocaleSTime == LOCALE_STIME);
static_assert(vxLocaleSShortDate == LOCALE_SSHORTDATE && vxLocaleSLongDate == LOCALE_SLONGDATE);
static_assert(vxLocaleS1159 == LOCALE_S1159 && vxLocaleS2359 == LOCALE_S2359);
static_assert(vxLocaleSAbbrevDayName1 == LOCALE_SABBREVDAYNAME1);
static_assert(vxLocaleSShortestDayName1 == LOCALE_SSHORTESTDAYNAME1);
static_assert(vxLocaleICalendarType == LOCALE_ICALENDARTYPE);
static_assert(vxLocaleIFirstWeekOfYear == LOCALE_IFIRSTWEEKOFYEAR);
static_assert(vxCalSYearMonth == CAL_SYEARMONTH && vxCalITwoDigitYearMax == CAL_ITWODIGITYEARMAX);

namespace {

using TGetCalendarInfoA = int(WINAPI*)(LCID, CALID, CALTYPE, LPSTR, int, LPDWORD);

TGetCalendarInfoA GetCalendarInfoProc() {
  static const auto proc = reinterpret_cast<TGetCalendarInfoA>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetCalendarInfoA")));
  return proc;
}

// The system formats the years 1601 to 30827 only; it fails for earlier
// ones.
SYSTEMTIME ToSystemTime(TDateTime value) {
  uint16_t y, m, d, h, n, s, ms;
  DecodeDateTime(value, y, m, d, h, n, s, ms);
  SYSTEMTIME st = {};
  st.wYear = y;
  st.wMonth = m;
  st.wDay = d;
  st.wDayOfWeek = WORD(DayOfWeek(value) - 1);
  st.wHour = h;
  st.wMinute = n;
  st.wSecond = s;
  st.wMilliseconds = ms;
  return st;
}

}  // namespace

String vxThreadLocaleInfo(uint32_t infoType, const String& def) {
  return vdLocaleInfoText(GetThreadLocale(), infoType, def);
}

int vxThreadLocaleNumber(uint32_t infoType, int def) {
  DWORD value = 0;
  // With LOCALE_RETURN_NUMBER the buffer is the number, its size counted in
  // characters.
  if (GetLocaleInfoA(GetThreadLocale(), infoType | LOCALE_RETURN_NUMBER, reinterpret_cast<LPSTR>(&value),
                     sizeof value / sizeof(char)) == 0)
    return def;
  return int(value);
}

bool vxGetCalendarInfo(int calendar, uint32_t infoType, String& text) {
  const TGetCalendarInfoA proc = GetCalendarInfoProc();
  if (!proc) return false;
  if (infoType == vxCalITwoDigitYearMax) {
    DWORD value = 0;
    if (proc(GetThreadLocale(), CALID(calendar), infoType | CAL_RETURN_NUMBER, nullptr, 0, &value) == 0) return false;
    text = IntToStr(value);
    return true;
  }
  char buffer[256];
  const int length = proc(GetThreadLocale(), CALID(calendar), infoType, buffer, sizeof buffer, nullptr);
  if (length <= 1) return false;
  text.assign(buffer, size_t(length - 1));
  return true;
}

bool vxSystemFormatDate(uint32_t flags, const String& format, TDateTime value, size_t bufferSize, String& text) {
  text.clear();
  const SYSTEMTIME st = ToSystemTime(value);
  std::vector<char> buffer(bufferSize);
  const int length = GetDateFormatA(GetThreadLocale(), flags, &st, format.empty() ? nullptr : format.c_str(),
                                    buffer.data(), int(bufferSize));
  if (length <= 0) return false;
  text.assign(buffer.data(), size_t(length - 1));
  return true;
}

bool vxSystemFormatTime(TDateTime value, String& text) {
  text.clear();
  const SYSTEMTIME st = ToSystemTime(value);
  char buffer[256];
  const int length = GetTimeFormatA(GetThreadLocale(), 0, &st, nullptr, buffer, sizeof buffer);
  if (length <= 0) return false;
  text.assign(buffer, size_t(length - 1));
  return true;
}

bool vxWeekDayNameNeedsWholeText(int charset, const String& name) {
  return vxIsCharsetNeedingWholeText(uint8_t(charset), name);
}
