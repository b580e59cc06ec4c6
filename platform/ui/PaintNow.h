// Painting a control's place at once, for small changes drawn often.
#pragma once

#include "platform/ui/Controls.h"

// Paints what a control covers now, through a DC of the window that shows
// it (its own, or its parent's for a graphic control): no region is made
// invalid and no WM_PAINT goes through the queue and BeginPaint, which
// under Wine cost several round trips to the window server; a label that
// blinks twice a second would wake the server for each. The place is
// drawn into a buffer first, as a paint draws it (the window's background,
// then what it paints, then its graphic controls in order), and copied in
// one piece, so it does not flicker. A control that does not show paints
// nothing; the answer says whether it painted.
bool PaintControlNow(TControl* control);
