// The user locale's order under Windows: the system's comparison.
#include <windows.h>

#include <climits>

#include "Text.h"

int LocaleCompareStrings(std::string_view a, std::string_view b, bool ignoreCase) {
  // CompareStringA takes int lengths; strings that long are not compared
  // anywhere, but a cut one must not wrap to a negative (NUL-ended) length.
  const int na = a.size() > size_t(INT_MAX) ? INT_MAX : int(a.size());
  const int nb = b.size() > size_t(INT_MAX) ? INT_MAX : int(b.size());
  const int r = CompareStringA(LOCALE_USER_DEFAULT, ignoreCase ? NORM_IGNORECASE : 0, a.data(), na, b.data(), nb);
  // 0 is a failure the call reports only for bad arguments; order by bytes
  // then rather than calling different strings equal.
  if (r == 0) return CompareStr(a, b);
  return r - 2;
}

// The table was read under an English locale with the default sort. The
// other English locales and the French ones sort 7-bit text as it does (no
// letters of their own, no pairs of letters that sort as one, as some other
// languages have), and 7-bit bytes are the same characters in every ANSI
// code page.
bool LocaleOrdersAsCollation1252() {
  const LCID locale = GetUserDefaultLCID();
  const WORD language = PRIMARYLANGID(LANGIDFROMLCID(locale));
  return (language == LANG_ENGLISH || language == LANG_FRENCH) && SORTIDFROMLCID(locale) == SORT_DEFAULT;
}

bool IsAnsiLeadByte(unsigned char c) { return IsDBCSLeadByte(c) != FALSE; }

bool SystemLanguageIsJapanese() { return PRIMARYLANGID(GetSystemDefaultLangID()) == LANG_JAPANESE; }
