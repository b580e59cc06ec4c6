// Where the texts of a sheet lie: every text the program draws with GDI
// (its own canvases, the system's controls, the theme library, the rich
// edit, GDI+ through GDI) is recorded with its ink colour, its ground when
// it draws one, and its place on the screen. A text drawn into an
// off-screen bitmap follows the bitmap when it is copied to the screen; a
// text painted over goes. The check over the sheets (GalleryCheck.cpp)
// measures each one against what lies behind it.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/Text.h"

namespace gallery {

struct TDrawnText {
  String Text;
  RECT Bounds;  // screen pixels
  COLORREF Ink;
  bool HasGround;  // drawn on its own ground (an opaque background)
  COLORREF Ground;
  bool Large;  // 24 pixels high, or 19 and bold: needs less contrast
  bool Cut;    // clipped short: part of a letter or more does not show
  bool Disabled;  // drawn by or onto a disabled window
};

// Starts recording afresh: forgets what was drawn and reaches the text and
// copy calls of every module loaded by now (a sheet may load new ones).
void StartRecordingTexts();

// Notes the texts of the system's single-line edits under root, which the
// system draws out of the recording's reach: each where the edit lays it
// out (its client area less its margins), in the colours the edit's parent
// answers the system's colour question with.
void RecordEditTexts(HWND root);

// The texts on the screen inside area, each once.
std::vector<TDrawnText> RecordedTexts(const RECT& area);

}  // namespace gallery
