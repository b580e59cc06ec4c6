/*
 * Sets up a frame: a tab-stop container control, button-face coloured, initially 320 by 240.
 */
#include "platform/ui/Frames.h"

TCustomFrame::TCustomFrame(TComponent* owner) : TWinControl(owner) {
  SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks);
  SetColor(clBtnFace);
  SetTabStop(true);
  ChangeBounds(0, 0, 320, 240);
}

void TCustomFrame::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  // Keeps the frame's painting off its children and overlapping siblings.
  p.Style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
}
