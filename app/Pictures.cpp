#include "app/Pictures.h"

#include "platform/ui/ResourceStream.h"

namespace pictures {

void Load(TBitmap* bitmap, const String& name) { bitmap->LoadFromResourceName(GetModuleHandleA(nullptr), name); }

// A glyph with an alpha of its own is drawn disabled greyed and half
// blended into the button, which reads as disabled on the skin's dark
// buttons; without one it would be drawn embossed, its white highlight the
// brightest thing on a dark button.
void LoadGlyph(TBitmap* bitmap, const String& name) {
  TBitmap glyph;
  Load(&glyph, name);
  glyph.SetPixelFormat(pf32bit);
  constexpr uint32_t kOlive = 0x808000;  // RGB 128, 128, 0 as the pixels hold it
  GdiFlush();
  for (int y = 0; y < glyph.Height(); ++y) {
    auto* row = static_cast<uint32_t*>(glyph.ScanLine(y));
    for (int x = 0; x < glyph.Width(); ++x) row[x] = (row[x] & 0xFFFFFF) == kOlive ? 0 : row[x] | 0xFF000000u;
  }
  bitmap->Assign(&glyph);
}

void Load(TLuxGDIPPicture* picture, const String& name) {
  TResourceStream stream(GetModuleHandleA(nullptr), name, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  picture->LoadFromStream(stream);
}

}  // namespace pictures
