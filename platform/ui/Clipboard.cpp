/*
 * Wraps the system clipboard. Each operation opens it for its own duration through ClipboardScope,
 * which retries while another program holds it. Readers copy the data out before the scope closes
 * it. Writers first build a handle they own, then Put empties the clipboard and hands that handle
 * over, releasing it when the clipboard refuses. Since Put empties first, each setter replaces all
 * earlier formats.
 */
#include "platform/ui/Clipboard.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "platform/Errors.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

namespace {

// Holds the clipboard open for one operation.
class ClipboardScope {
 public:
  ClipboardScope() {
    // With no Application, the clipboard is opened with no owner window.
    HWND owner = Application ? Application->Handle() : nullptr;
    // Another program may hold it for a moment.
    for (int tries = 0; !OpenClipboard(owner); ++tries) {
      // After 11 failed tries, about 100 ms of sleeping in all, the last system error is raised.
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
  // One instance for the process, created on the first call.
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
  // A failed lock gives empty text rather than an error.
  const Char* text = data ? static_cast<const Char*>(GlobalLock(data)) : nullptr;
  if (!text) return {};
  const size_t room = GlobalSize(data) / sizeof(Char);
  // The copy stops at the first zero, or at the block's end if there is none. A 16-byte
  // CF_UNICODETEXT block gives a room of 8 characters.
  std::basic_string<Char> result(text, std::find(text, text + room, Char(0)));
  GlobalUnlock(data);
  return result;
}

}  // namespace

String TClipboard::AsText() { return ReadText<char>(CF_TEXT); }

WideString TClipboard::AsWideText() { return ReadText<char16_t>(CF_UNICODETEXT); }

void TClipboard::SetAsWideText(const WideString& text) {
  // Includes the terminating zero. "hi" takes (2 + 1) * 2 = 6 bytes.
  SetAsBuffer(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

void TClipboard::SetAsText(const String& text) { SetAsBuffer(CF_TEXT, text.c_str(), text.size() + 1); }

bool TClipboard::HasFormat(UINT format) { return IsClipboardFormatAvailable(format) != 0; }

UINT TClipboard::RegisterFormat(const String& name) {
  const UINT format = RegisterClipboardFormatA(name.c_str());
  // The system answers 0 when it cannot register the name.
  if (!format) throw EOSError("Cannot register clipboard format " + name, GetLastError());
  return format;
}

std::vector<uint8_t> TClipboard::AsBuffer(UINT format) {
  ClipboardScope scope;
  HANDLE data = GetClipboardData(format);
  if (!data) return {};
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(data));
  if (!bytes) return {};
  // Copies the whole block as GlobalSize reports it, which may be more than the writer put in.
  std::vector<uint8_t> result(bytes, bytes + GlobalSize(data));
  GlobalUnlock(data);
  return result;
}

void TClipboard::SetAsBuffer(UINT format, const void* data, size_t size) {
  // SetClipboardData takes memory blocks allocated as GMEM_MOVEABLE.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) throw EOutOfMemory("Out of memory");
  std::memcpy(GlobalLock(block), data, size);
  GlobalUnlock(block);
  Put(format, block, [](HANDLE h) { GlobalFree(h); });
}

void TClipboard::SetBitmap(TBitmap& bitmap) {
  // The clipboard owns the copy, and the caller's bitmap keeps its own handle.
  HANDLE copy = CopyImage(bitmap.Handle(), IMAGE_BITMAP, 0, 0, 0);
  if (!copy) throw EOSError("Cannot copy the bitmap", GetLastError());
  Put(CF_BITMAP, copy, [](HANDLE h) { DeleteObject(h); });
}

bool TClipboard::GetBitmap(TBitmap& bitmap) {
  ClipboardScope scope;
  HANDLE data = GetClipboardData(CF_BITMAP);
  if (!data) return false;
  // The copy is a DIB section, handed to bitmap, and stays valid after the clipboard closes.
  HANDLE copy = CopyImage(data, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
  if (!copy) throw EOSError("Cannot copy the bitmap", GetLastError());
  bitmap.SetHandle(static_cast<HBITMAP>(copy));
  return true;
}

void TClipboard::SetMetafile(HENHMETAFILE metafile) {
  HENHMETAFILE copy = CopyEnhMetaFileA(metafile, nullptr);
  if (!copy) throw EOSError("Cannot copy the metafile", GetLastError());
  Put(CF_ENHMETAFILE, copy, [](HANDLE h) { DeleteEnhMetaFile(static_cast<HENHMETAFILE>(h)); });
}

HENHMETAFILE TClipboard::Metafile() {
  ClipboardScope scope;
  HANDLE data = GetClipboardData(CF_ENHMETAFILE);
  // Copies the metafile so that the caller's handle does not depend on the clipboard's.
  return data ? CopyEnhMetaFileA(static_cast<HENHMETAFILE>(data), nullptr) : nullptr;
}

void TClipboard::Put(UINT format, HANDLE data, void (*release)(HANDLE)) {
  ClipboardScope scope;
  EmptyClipboard();
  if (!SetClipboardData(format, data)) {
    // The error is read before release, whose calls may change the last error.
    const DWORD error = GetLastError();
    release(data);
    throw EOSError("Cannot set clipboard data", error);
  }
}

void TClipboard::Clear() {
  ClipboardScope scope;
  EmptyClipboard();
}
