// The portable rules of editor painting: the editors' border, button,
// transparency and popup-border styles, the size and strips of a solid
// arrow, the vertical room a button's content needs, and the mapping
// between the text editor's layout flags and the canvas's text flags. The
// windowed half (brushes, fills, arrows on a canvas) is in vxEditPaint.h.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/vxGraphicsText.h"
#include "foundation/vxLookAndFeelPaintersStates.h"
#include "platform/Geometry.h"

enum TvxEditBorderStyle : uint8_t { ebsNone, ebsSingle, ebsThick, ebsFlat, ebs3D, ebsUltraFlat, ebsOffice11 };
enum TvxEditButtonStyle : uint8_t { btsDefault, bts3D, btsFlat, btsSimple, btsHotFlat, btsUltraFlat, btsOffice11 };
enum TvxEditButtonTransparency : uint8_t { ebtNone, ebtInactive, ebtAlways, ebtHideInactive, ebtHideUnselected };

// --- Arrows --------------------------------------------------------------------------------

// The arrow that fits an area: s = the smaller side, width (s - 1) / 2 made
// odd, height width / 2 + 1; left and right arrows are the same turned.
TSize vxCalcArrowDimensions(TSize area, TvxArrowDirection direction);
// The one-pixel strips of a solid arrow of h strips per head (two heads
// when doubled), centred in r and moved one pixel right and down when
// shifted: an up arrow grows from one pixel at its tip, a down arrow
// shrinks from its full width, and so on sideways.
std::vector<TRect> vxSolidArrowStrips(int h, const TRect& r, TvxArrowDirection direction, bool doubled,
                                      bool shifted);

// The vertical space a non-native button's content needs: 0 for the
// default style, 4 for 3-D, 2 for the others.
int vxButtonStyleContentVerticalInset(TvxEditButtonStyle style);

// --- Text flags ------------------------------------------------------------------------------

// The text editor's layout flags: left and top are the absence of bits.
enum class TvxEditLayoutFlags : uint16_t {
  None = 0,
  HCenter = 0x001,
  Right = 0x002,
  VCenter = 0x010,
  Bottom = 0x020,
  WordBreak = 0x100,
  SingleLine = 0x200,
};
constexpr TvxEditLayoutFlags operator|(TvxEditLayoutFlags a, TvxEditLayoutFlags b) {
  return TvxEditLayoutFlags(uint16_t(a) | uint16_t(b));
}
constexpr TvxEditLayoutFlags operator&(TvxEditLayoutFlags a, TvxEditLayoutFlags b) {
  return TvxEditLayoutFlags(uint16_t(a) & uint16_t(b));
}

// The two directions of one mapping; the canvas's left and top bits are
// neither produced nor read, and bits without a partner are dropped.
TvxTextFlags vxLayoutFlagsToCanvasTextFlags(TvxEditLayoutFlags flags);
TvxEditLayoutFlags vxCanvasTextFlagsToLayoutFlags(TvxTextFlags flags);
