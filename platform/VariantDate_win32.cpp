// The text a Variant converts to a date is read by the system's OLE date
// parser, in the user's locale, as every Variant of the system reads one.
#include <windows.h>
#include <oleauto.h>

#include <vector>

#include "Variant.h"

bool TryVariantTextToDate(const String& text, TDateTime& value) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
  std::vector<wchar_t> wide(size_t(length) + 1, L'\0');
  if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), wide.data(), length);
  DATE date = 0;
  if (FAILED(VarDateFromStr(wide.data(), LOCALE_USER_DEFAULT, 0, &date))) return false;
  value = date;
  return true;
}
