// The looks a sheet shows a control in: every painter, the native theme
// and the Black skin, one row each.
#pragma once

#include "foundation/vxLookAndFeels.h"
#include "platform/ui/Forms.h"
#include "tools/gallery/Gallery.h"

namespace gallery {

struct TLook {
  const char* Name;
  TvxLookAndFeelKind Kind;
  bool Native;
  const char* Skin;
};

inline constexpr TLook kPainterLooks[] = {
    {"Standard", lfStandard, false, ""},  {"Flat", lfFlat, false, ""},
    {"UltraFlat", lfUltraFlat, false, ""}, {"Office11", lfOffice11, false, ""},
    {"Native theme", lfStandard, true, ""}, {"Black skin", lfStandard, false, "Black"},
};

inline void ApplyLook(TvxLookAndFeel* lookAndFeel, const TLook& look) {
  lookAndFeel->SetKind(look.Kind);
  lookAndFeel->SetNativeStyle(look.Native);
  lookAndFeel->SetSkinName(look.Skin);
}

// A family of sheets with one sheet a look, "<family>_<Suffix>": for
// controls whose states fill a whole sheet. Skin is null but for the
// skinned look.
struct TSheetLookDef {
  const char* Suffix;
  TvxLookAndFeelKind Kind;
  bool Native;
  const char* Skin;
};

inline constexpr TSheetLookDef kSheetLooks[] = {
    {"standard", lfStandard, false, nullptr}, {"flat", lfFlat, false, nullptr},
    {"ultraflat", lfUltraFlat, false, nullptr}, {"office11", lfOffice11, false, nullptr},
    {"native", lfStandard, true, nullptr},      {"black", lfStandard, false, "Black"},
};

// Registers the family's sheets, each built by build with its look, under
// visual styles. Returns a value for a namespace-scope initialiser.
inline bool RegisterSheetPerLook(const char* family, void (*build)(TForm* page, const TSheetLookDef& look)) {
  for (const TSheetLookDef& look : kSheetLooks)
    RegisterSheet((String(family) + "_" + look.Suffix).c_str(), [&look, build](TForm* page) { build(page, look); },
                  TSheetLook::Themed);
  return true;
}

}  // namespace gallery
