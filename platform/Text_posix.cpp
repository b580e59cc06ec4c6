// The user locale's order outside Windows: the Windows build's own.
#include "Text.h"

int LocaleCompareStrings(std::string_view a, std::string_view b, bool ignoreCase) {
  return CompareCollated1252(a, b, ignoreCase);
}

bool LocaleOrdersAsCollation1252() { return true; }

bool IsAnsiLeadByte(unsigned char) { return false; }

bool SystemLanguageIsJapanese() { return false; }
