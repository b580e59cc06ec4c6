// The edit mask on arbitrary bytes: the mask up to the first line feed, the
// text after it, shown through the mask, read back and pasted. Whatever the
// bytes, a display text has one character per position with the literals in
// place, reading it back and showing the value again gives the same display,
// and the editing operations keep that shape.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/EditMask.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckShape(const TEditMask& mask, const String& display, const String& shape) {
  Check(display.size() == mask.Length());
  for (size_t pos = 0; pos < mask.Length(); ++pos)
    if (mask.IsLiteral(pos)) Check(display[pos] == shape[pos]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t split = bytes.find('\n');
  const std::string_view text = split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);
  const TEditMask mask(bytes.substr(0, split));

  const String empty = mask.Format("");
  CheckShape(mask, empty, empty);
  const String display = mask.Format(text);
  CheckShape(mask, display, empty);
  Check(mask.Format(mask.Value(display)) == display);

  String edited = display;
  size_t caret = 0;
  const size_t half = mask.Length() / 2;
  if (mask.Paste(edited, caret, 0, half, text)) Check(caret <= mask.Length());
  CheckShape(mask, edited, empty);
  for (const char c : text.substr(0, 16)) {
    mask.TypeChar(edited, caret, caret, caret, c);
    Check(caret <= mask.Length());
  }
  mask.Backspace(edited, caret, half, mask.Length());
  mask.DeleteForward(edited, caret, caret, caret);
  CheckShape(mask, edited, empty);
  mask.IsComplete(edited);
  return 0;
}
