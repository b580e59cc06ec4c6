// The looks a sheet shows a control in: every painter, the native theme
// and the Black skin, one row each.
#pragma once

#include "foundation/vxLookAndFeels.h"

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

}  // namespace gallery
