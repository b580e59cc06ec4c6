// Without the system's OLE date parser, the text a Variant converts to a
// date is read as a free text in the process's formats.
#include "FormatSettings.h"
#include "Variant.h"

bool TryVariantTextToDate(const String& text, TDateTime& value) {
  return TryTextToDateTime(text, value, FormatSettings());
}
