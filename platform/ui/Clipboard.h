// The clipboard: text (CF_TEXT, Windows-1252 bytes), pictures (bitmaps and
// enhanced metafiles) and the bytes of any format, registered ones included;
// CF_UNICODETEXT for text that Windows-1252 may not hold.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Text.h"

class TBitmap;

class TClipboard {
 public:
  // Empty when the clipboard holds no text. Raises EOSError "Cannot open
  // clipboard" when another program holds it.
  String AsText();
  void SetAsText(const String& text);
  WideString AsWideText();
  void SetAsWideText(const WideString& text);
  bool HasText();
  bool HasFormat(UINT format);
  void Clear();

  // The number of a format of the program's own (the same for every
  // program that names it).
  static UINT RegisterFormat(const String& name);
  // The bytes of a format held as a memory block; empty when none.
  std::vector<uint8_t> AsBuffer(UINT format);
  void SetAsBuffer(UINT format, const void* data, size_t size);

  // A bitmap goes on as CF_BITMAP, and the system offers it as CF_DIB too;
  // reading takes CF_BITMAP, which the system makes from a DIB another
  // program put there. GetBitmap answers false when there is no picture.
  void SetBitmap(TBitmap& bitmap);
  bool GetBitmap(TBitmap& bitmap);
  // A copy of metafile goes on; Metafile answers a copy the caller frees
  // (nullptr when there is none).
  void SetMetafile(HENHMETAFILE metafile);
  HENHMETAFILE Metafile();

 private:
  // Empties the clipboard and hands it data of format (the clipboard owns
  // it from then on; freed here when the clipboard refuses it).
  void Put(UINT format, HANDLE data, void (*release)(HANDLE));
};

TClipboard* Clipboard();
