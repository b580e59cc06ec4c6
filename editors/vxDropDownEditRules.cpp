// The portable rules of a drop-down editor.
#include "editors/vxDropDownEditRules.h"

TvxDropDownKeyAction vxDropDownKeyAction(uint16_t key, bool alt, bool open) {
  // Toggle keys are checked first, so they work whether the popup is open or closed.
  if ((alt && (key == vxKeyUp || key == vxKeyDown)) || (!alt && key == vxKeyF4)) return dkaToggle;
  // With the popup closed or Alt held, Enter and Escape do nothing.
  if (!open || alt) return dkaNone;
  if (key == vxKeyReturn) return dkaAccept;
  if (key == vxKeyEscape) return dkaCancel;
  return dkaNone;
}

int vxLimitPopupWidth(int width, int minWidth) {
  if (width < 0) return 0;
  // Zero stays zero (the editor's width); for example, 30 with a minimum of 50 gives 50.
  return width > 0 && width < minWidth ? minWidth : width;
}

int vxLimitPopupHeight(int height, int minHeight) { return height < minHeight ? minHeight : height; }
