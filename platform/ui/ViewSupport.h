// What the tree view and the list view share over the common controls:
// loading the control classes, the custom-draw round in which a handler
// draws on the control's canvas or only changes its font and colours, and
// the texts that notifications carry in either character set.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <functional>

#include "platform/ui/Controls.h"

// The state of an item being custom drawn, from the CDIS_* bits.
enum : uint16_t {
  cdsSelected = 0x0001,
  cdsGrayed = 0x0002,
  cdsDisabled = 0x0004,
  cdsChecked = 0x0008,
  cdsFocused = 0x0010,
  cdsDefault = 0x0020,
  cdsHot = 0x0040,
  cdsMarked = 0x0080,
  cdsIndeterminate = 0x0100,
};
using TCustomDrawState = uint16_t;
TCustomDrawState CustomDrawStateOf(UINT itemState);

// What a view asks its custom-draw handlers about: the whole control, each
// item, each sub-item (list views in report style).
enum TCustomDrawTarget { dtControl, dtItem, dtSubItem };

// Registers the tree and list view classes of the common controls once.
void NeedCommonViewClasses();

// One custom-draw round on a control's canvas: the canvas draws on the
// notification's DC with the control's font, its font colour text and its
// brush colour back (the control's own colours where the notification
// leaves them to the default). draw answers whether the control still
// draws the item itself. Afterwards the DC is as the control left it,
// text and back hold the colours the handler chose, and the answer is the
// custom-draw result: skip the default drawing, or take a new font.
LRESULT RunCustomDraw(TControlCanvas& canvas, TWinControl* control, HDC dc, COLORREF& text, COLORREF& back,
                      const std::function<bool()>& draw);

// The custom-draw round of the whole control (CDDS_PREPAINT): draw, when
// given, runs as in RunCustomDraw; the answer asks for each item's round
// when items is set and the control still draws.
LRESULT RunControlCustomDraw(TControlCanvas& canvas, TWinControl* control, const NMCUSTOMDRAW& cd,
                             const std::function<void(const TRect& r, bool& defaultDraw)>& draw, bool items);

// Counted brackets around many changes of a view: the window stops drawing
// at the first and draws everything anew after the last.
void BeginViewUpdate(TWinControl* view, int& count);
void EndViewUpdate(TWinControl* view, int& count);

// The text of a notification buffer of either character set.
String NotifyText(const void* text, bool wide);
// Copies s into a notification buffer of capacity characters, cut to fit
// and always terminated.
void CopyNotifyText(const String& s, void* buffer, int capacity, bool wide);
// The same for a wide buffer and a wide text.
void CopyNotifyText(const WideString& s, wchar_t* buffer, int capacity);
