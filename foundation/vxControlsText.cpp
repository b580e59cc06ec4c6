/*
 * Small helpers of the control module that need no window. They strip caption mnemonics from 8-bit
 * and 16-bit text, test typed characters and virtual keys, sum a control's dialog code for the
 * keys it wants, step the drag-and-drop phase machine, record scroll-bar wishes and test the
 * scroll-anchor zone. Each function works only on its arguments, with two exceptions: the numeric
 * test reads the decimal separator from FormatSettings, and the scroll-bar recorder writes into
 * the caller's params record. The functions can be called in any order.
 */
#include "foundation/vxControlsText.h"

#include <algorithm>
#include <cstdlib>

#include "platform/FormatSettings.h"

namespace {

// One walk for both character widths.
template <typename Result, typename View>
Result RemoveMnemonicMarks(View text, bool keepTrailingMark) {
  // Shared by both wrappers: Result is the string type and View the matching view. The output is
  // never longer than the input, hence the reserve.
  Result out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out.push_back(text[i]);
    } else if (i + 1 < text.size()) {
      // The mark takes the next character whatever it is, so "a&&b" gives "a&b" and "&File" gives
      // "File".
      out.push_back(text[++i]);
    } else if (keepTrailingMark) {
      // Reached only for an ampersand in the last position: "Save&" gives "Save_" when the mark is
      // kept.
      out.push_back('_');
    }
  }
  return out;
}

}  // namespace

String vxRemoveMnemonicMarks(std::string_view text, bool keepTrailingMark) {
  return RemoveMnemonicMarks<String>(text, keepTrailingMark);
}

WideString vxRemoveMnemonicMarksW(std::u16string_view text, bool keepTrailingMark) {
  return RemoveMnemonicMarks<WideString>(text, keepTrailingMark);
}

bool vxIsNumericInputChar(char c, int numberKind) {
  if (c == '+' || c == '-' || (c >= '0' && c <= '9')) return true;
  // Any other kind accepts only signs and digits.
  if (numberKind != 1 && numberKind != 2) return false;
  if (c == FormatSettings().DecimalSeparator) return true;
  return numberKind == 2 && (c == 'e' || c == 'E');
}

bool vxIsNonCharacterKey(unsigned key) {
  // Ranges of virtual-key codes, inclusive: cancel, backspace and tab,
  // clear and return, the modifiers to caps lock, escape, the navigation
  // and editing keys up to help, the Windows keys to scroll lock, the left
  // and right modifiers, the input-method process key, and the OEM keys
  // from attention to clear.
  static constexpr struct { uint8_t First, Last; } kRanges[] = {
      {3, 3},     {8, 9},     {12, 13},   {16, 20},   {27, 27},
      {33, 47},   {91, 145},  {160, 165}, {229, 229}, {246, 254},
  };
  for (const auto& r : kRanges)
    if (key >= r.First && key <= r.Last) return true;
  return false;
}

bool vxIsTextInputChar(char c) { return static_cast<unsigned char>(c) >= 32; }

unsigned vxDialogCodeForWantedKeys(TvxWantedKeys keys, bool ctrlPressed) {
  unsigned code = 0;
  // Example: arrow and tab keys (2 | 8) without Ctrl give 1 + 2 = 3; with Ctrl held they give 1.
  if (keys & wkAllKeys) code += 4;
  if (keys & wkArrowKeys) code += 1;
  if (keys & wkCharKeys) code += 0x80;
  if ((keys & wkTabKey) && !ctrlPressed) code += 2;
  return code;
}

TvxDragDropPhase vxDragDropPhaseAfter(TvxDragDropPhase phase, TvxDragDropEvent event) {
  switch (event) {
    case ddePressToBegin: return ddpPending;
    case ddePressToBeginImmediately: return ddpActive;
    case ddeMoveInsideDetectArea: return phase;
    // Leaving the detect square promotes only a pending drag; an idle or active phase is kept.
    case ddeMoveOutsideDetectArea: return phase == ddpPending ? ddpActive : phase;
    case ddeOtherPress:
    case ddeRelease:
    case ddeCancel: break;
  }
  // Other presses, the release and a cancel all fall out of the switch to idle.
  return ddpIdle;
}

void vxRecordScrollBarParams(TvxControlScrollBarParams& params, int32_t min, int32_t max, int32_t smallChange,
                             int32_t pageSize, int32_t position, bool allowShow, bool allowHide) {
  params.PendingAllowShow = allowShow;
  params.PendingAllowHide = allowHide;
  if (!allowShow) {
    params.PendingVisible = false;
    return;
  }
  // 64-bit: a range of the whole 32-bit span must not wrap.
  const bool nothingToScroll = max < min || int64_t(pageSize) >= int64_t(max) - min + 1 || position < min;
  if (nothingToScroll) {
    params.PendingVisible = !allowHide;
    // The bar stays shown but disabled, and min, max, position and sizes keep their previous
    // pending values.
    if (!allowHide) params.PendingEnabled = false;
    return;
  }
  params.PendingMin = min;
  params.PendingMax = max;
  params.PendingPosition = position;
  params.PendingPageSize = pageSize;
  params.PendingSmallChange = smallChange;
  // A page click moves by the page size.
  params.PendingLargeChange = pageSize;
  params.PendingEnabled = true;
  params.PendingVisible = true;
}

bool vxScrollBarNeededOnlyForOther(const TvxControlScrollBarParams& params, int otherThickness) {
  // Example: min 0, max 99, page 90 and another bar 16 thick give 106 >= 100, so the result is
  // true.
  return int64_t(otherThickness) + params.PendingPageSize >= int64_t(params.PendingMax) - params.PendingMin + 1;
}

TvxScrollAnchorMove vxScrollAnchorMoveAt(int anchorX, int anchorY, int x, int y, int zoneSize, int screenWidth,
                                         int screenHeight, bool hBarShown, bool vBarShown) {
  const int half = zoneSize / 2;
  // With zone 11 around anchor 100, half is 5 and the zone spans 95 to 105, since right is
  // exclusive. The axis of a hidden bar spans the whole screen.
  const int left = hBarShown ? anchorX - half : 0, right = hBarShown ? anchorX - half + zoneSize : screenWidth;
  const int top = vBarShown ? anchorY - half : 0, bottom = vBarShown ? anchorY - half + zoneSize : screenHeight;
  TvxScrollAnchorMove move;
  // Inside the zone the default move is returned: no direction, speed 0 and the zone not left.
  if (x >= left && x < right && y >= top && y < bottom) return move;
  move.LeftZone = true;
  const int dx = x - anchorX, dy = y - anchorY;
  int distance;
  // The vertical axis wins ties, and it also takes over whenever the horizontal bar is hidden.
  if (!hBarShown || (vBarShown && std::abs(dy) >= std::abs(dx))) {
    move.Direction = dy < 0 ? dirUp : dirDown;
    distance = std::abs(dy);
  } else {
    move.Direction = dx < 0 ? dirLeft : dirRight;
    distance = std::abs(dx);
  }
  // Speed counts from the zone edge. With half 10, a distance of 10 gives 1 and 35 gives 6; 100
  // would give 19, which is capped at 12.
  move.Speed = std::min((distance - half) / 5 + 1, 12);
  return move;
}
