// The portable rules of a drop-down editor: why a popup closed and what
// that closing takes, the keys that open and close it, and the limits its
// kept popup size obeys.
#pragma once

#include <cstdint>

// Why a popup closed. A cycle records the first reason given.
enum TvxPopupCloseReason : uint8_t {
  pcrOther = 0,   // focus loss, exit, the window destroyed, any other closing
  pcrTab = 1,     // Tab when the popup's value is posted on Tab
  pcrToggle = 2,  // Alt+Up, Alt+Down, F4 or the popup's close button
  pcrCancel = 3,  // Escape, a modal result of Cancel, Enter refused
  pcrAccept = 4,  // Enter, a modal result of OK, a click on a list item
};

// Closing for Tab, a toggle key or acceptance takes the popup's choice.
inline bool vxCloseReasonTakesValue(TvxPopupCloseReason reason) {
  return reason == pcrTab || reason == pcrToggle || reason == pcrAccept;
}

// What a key pressed in a drop-down editor does to its popup.
enum TvxDropDownKeyAction : uint8_t { dkaNone, dkaToggle, dkaAccept, dkaCancel };
// Virtual-key codes as the system numbers them; the portable rules need
// only these.
enum : uint16_t { vxKeyReturn = 0x0D, vxKeyEscape = 0x1B, vxKeyUp = 0x26, vxKeyDown = 0x28, vxKeyF4 = 0x73 };
// Alt+Up, Alt+Down and F4 without Alt toggle; Enter and Escape without Alt
// accept and cancel an open popup.
TvxDropDownKeyAction vxDropDownKeyAction(uint16_t key, bool alt, bool open);

// A popup width: negative becomes 0 (the editor's width), a positive
// width below the minimum the minimum.
int vxLimitPopupWidth(int width, int minWidth);
// A popup height below the minimum becomes the minimum.
int vxLimitPopupHeight(int height, int minHeight);
// A minimum is never negative.
inline int vxLimitPopupMinimum(int value) { return value < 0 ? 0 : value; }
