#pragma once

// What the files of the control layer (Controls.cpp, ControlsWindow.cpp,
// ControlsLayout.cpp, ControlsPaint.cpp, ControlsMessages.cpp) share with
// one another and with nothing else.

#include "platform/ui/Controls.h"

namespace controls_shared {

// The application's handler of the controls' exceptions, when it set one.
inline TControlsHost* host = nullptr;

// The control under the mouse, for CM_MOUSEENTER / CM_MOUSELEAVE.
inline TControl* mouseControl = nullptr;
// A graphic control that holds the mouse capture through its parent window.
inline TControl* captureControl = nullptr;

// Set while the frame of a window not yet made is measured: the styles it
// would be made with are asked for, and asking them makes no window.
inline int framesMeasured = 0;

// Right-to-left reading, and the vertical scroll bar on the left unless
// only the reading order is right-to-left.
inline DWORD RightToLeftExStyle(const TControl& control) {
  DWORD ex = control.UseRightToLeftReading() ? WS_EX_RTLREADING : 0;
  if (control.BiDiMode() == bdRightToLeft || control.BiDiMode() == bdRightToLeftNoAlign) ex |= WS_EX_LEFTSCROLLBAR;
  return ex;
}

// Sets the mouse control, telling the old one it was left and the new one
// it was entered. Each then tells its parents, naming itself in LParam.
void SetMouseControl(TControl* control);

}  // namespace controls_shared
