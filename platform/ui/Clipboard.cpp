#include "platform/ui/Clipboard.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "platform/Errors.h"
#include "platform/ui/Forms.h"

namespace {

// Holds the clipboard open for one operation.
class ClipboardScope {
 public:
  ClipboardScope() {
    HWND owner = Application ? Application->Handle() : nullptr;
    // Another program may hold it for a moment.
    for (int tries = 0; !OpenClipboard(owner); ++tries) {
      if (tries == 10) throw EOSError("Cannot open clipboard", GetLastError());
      ::Sleep(10);
    }
  }
  ~ClipboardScope() { CloseClipboard(); }
  ClipboardScope(const ClipboardScope&) = delete;
  ClipboardScope& operator=(const ClipboardScope&) = delete;
};

}  // namespace

TClipboard* Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}

bool TClipboard::HasText() { return IsClipboardFormatAvailable(CF_TEXT) != 0; }

namespace {

// The clipboard's text in one format, up to its zero (the block may be
// larger than the text).
template <typename Char>
std::basic_string<Char> ReadText(UINT format) {
  ClipboardScope scope;
  HANDLE data = GetClipboardData(format);
  const Char* text = data ? static_cast<const Char*>(GlobalLock(data)) : nullptr;
  if (!text) return {};
  const size_t room = GlobalSize(data) / sizeof(Char);
  std::basic_string<Char> result(text, std::find(text, text + room, Char(0)));
  GlobalUnlock(data);
  return result;
}

template <typename Char>
void WriteText(UINT format, const std::basic_string<Char>& text) {
  ClipboardScope scope;
  EmptyClipboard();
  const size_t bytes = (text.size() + 1) * sizeof(Char);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!block) throw EOutOfMemory("Out of memory");
  std::memcpy(GlobalLock(block), text.c_str(), bytes);
  GlobalUnlock(block);
  if (!SetClipboardData(format, block)) {
    GlobalFree(block);
    throw EOSError("Cannot set clipboard data", GetLastError());
  }
}

}  // namespace

String TClipboard::AsText() { return ReadText<char>(CF_TEXT); }

void TClipboard::SetAsText(const String& text) { WriteText(CF_TEXT, text); }

WideString TClipboard::AsWideText() { return ReadText<char16_t>(CF_UNICODETEXT); }

void TClipboard::SetAsWideText(const WideString& text) { WriteText(CF_UNICODETEXT, text); }

void TClipboard::Clear() {
  ClipboardScope scope;
  EmptyClipboard();
}
