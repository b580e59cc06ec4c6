// The looks a sheet shows a control in: every painter, the native theme
// and the Black skin, one row each.
#pragma once

#include "foundation/vxLookAndFeels.h"
#include "platform/ui/Forms.h"
#include "tools/gallery/Gallery.h"

namespace gallery {

// A look: its row caption, the suffix of its sheet in a family of one
// sheet a look, and its settings. Skin is "" but for the skinned look.
struct TLook {
  const char* Name;
  const char* Suffix;
  TvxLookAndFeelKind Kind;
  bool Native;
  const char* Skin;
};

inline constexpr TLook kPainterLooks[] = {
    {"Standard", "standard", lfStandard, false, ""},      {"Flat", "flat", lfFlat, false, ""},
    {"UltraFlat", "ultraflat", lfUltraFlat, false, ""},    {"Office11", "office11", lfOffice11, false, ""},
    {"Native theme", "native", lfStandard, true, ""},      {"Black skin", "black", lfStandard, false, "Black"},
};

inline void ApplyLook(TvxLookAndFeel* lookAndFeel, const TLook& look) {
  lookAndFeel->SetKind(look.Kind);
  lookAndFeel->SetNativeStyle(look.Native);
  lookAndFeel->SetSkinName(look.Skin);
}

// Registers a family of sheets with one sheet a look, "<family>_<Suffix>"
// (for controls whose states fill a whole sheet), each built by build with
// its look, under visual styles. Returns a value for a namespace-scope
// initialiser.
inline bool RegisterSheetPerLook(const char* family, void (*build)(TForm* page, const TLook& look)) {
  for (const TLook& look : kPainterLooks)
    RegisterSheet((String(family) + "_" + look.Suffix).c_str(), [&look, build](TForm* page) { build(page, look); },
                  TSheetLook::Themed);
  return true;
}

}  // namespace gallery
