#include <cstdlib>

#include "archive/ZAStrFunc.h"

// The locale of the environment, as Windows numbers it: only the language
// part matters to the archiver (its character tables).
int ZAUserLocaleId() {
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  for (const char* n : names) {
    const char* v = std::getenv(n);
    if (!v || !*v) continue;
    const String value(v);
    if (value.compare(0, 2, "tr") == 0) return 1055;
    return 1033;
  }
  return 1033;
}
