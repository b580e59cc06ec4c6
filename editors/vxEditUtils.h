// Small helpers the editors share: how editors decide that two values are
// the same, which characters count as blanks, and the component a
// persistent belongs to (portable); frames, shift states and messages to
// an edit's window (Windows, vxEditUtils_win32.cpp).
#pragma once

#include "foundation/vdCore.h"
#include "platform/Components.h"
#include "platform/Geometry.h"
#include "platform/Variant.h"

// Equal when both are numbers, or of one type, and vxCompareVariantsEqual
// says so: 1 equals 1.0, the text "1" does not equal 1.
bool vxEditVariantsEqual(const Variant& a, const Variant& b);
// Of one type and equal by vxCompareVariantsEqual.
bool vxVariantsEqualWithSameType(const Variant& a, const Variant& b);
// Codes 0, 9, 10, 12, 13 and 32; a vertical tab (11) is no blank.
bool vxIsBlankChar(char ch);
// "0" to "9" only: no other script's digits, no superscripts.
inline bool vxCharIsDecimalDigit(char ch) { return ch >= '0' && ch <= '9'; }
// The first component up the persistent's owner chain, or nil.
TComponent* vxFindOwnerComponent(const TPersistent* persistent);
// Each side of size becomes at least that of other.
void vxEnlargeSize(TSize& size, const TSize& other);
// The characters of a UTF-16 text that Windows-1252 lacks, named as
// "U+039A Greek letter" (the kind where it is known), each once and in
// order of appearance, separated by ", ", at most five and then "...";
// empty when the whole text fits the code page.
String vxCharsOutsideAnsi(std::u16string_view text);
// How one character with a known kind is named: its code, then its kind
// (English words; a program in another language may name the code alone,
// "%s").
extern TvdResourceString svxCharOutsideAnsiNamed;
// The editors' alternate layout of check and radio boxes, off here.
inline constexpr bool vxEditAlternateLayoutFlag = false;

#ifdef _WIN32
// --- Windows: frames, shift states and messages ------------------------------------------
#include <windows.h>

#include "foundation/vxGraphics.h"
#include "foundation/vxLookAndFeelPainters.h"
#include "platform/ui/Controls.h"

TShiftState vxMouseButtonToShift(TMouseButton button);
// 0 none, 1 left, 2 right, 3 middle.
TShiftState vxMouseButtonCodeToShift(int code);
// A one-pixel border, left and top in color1, right and bottom in color2;
// rect then shrinks by one on each side.
void vxDrawTwoToneFrame(TvxCanvas* canvas, TRect& rect, TColor color1, TColor color2);
// A one-pixel frame in color, left in the clip; rect then shrinks by one.
void vxDrawSingleFrame(TvxCanvas* canvas, TRect& rect, TColor color);
// Sends message to control's window: wParam the MK_ mask of shift, lParam
// the point's coordinates as two 16-bit halves.
LRESULT vxSendMouseMessage(TWinControl* control, UINT message, TShiftState shift, TPoint point);
// Sends message with wParam code (16 bits) and lParam 0.
LRESULT vxSendEditMessage(TWinControl* edit, UINT message, uint16_t code);
LRESULT vxSendKeyDown(TWinControl* edit, uint16_t key);
LRESULT vxSendChar(TWinControl* edit, char ch);
// True when the region's bounding box is empty.
bool vxIsRegionEmpty(HRGN region);
// region := region united with other.
void vxUniteRegions(HRGN region, HRGN other);

class TvxCustomEdit;
// The look-and-feel kind an edit's buttons stand for: in place, its normal
// style's kind; else that of its first button's style (flat, simple and
// hot-flat: flat), and standard without buttons.
TvxLookAndFeelKind vxEditButtonsLookAndFeelKind(TvxCustomEdit* edit);

// "The text on the clipboard has characters that this editor cannot hold
// (%s). Nothing was pasted."
extern TvdResourceString svxPasteCharsOutsideAnsi;
// Raises EvxEditError naming them when the clipboard's text has characters
// that Windows-1252 lacks: an editor that holds such text would get "?" in
// their places. The editor keeps its text.
void vxRefuseClipboardTextOutsideAnsi();
// The clipboard's text for an editor that holds Windows-1252 text, after
// vxRefuseClipboardTextOutsideAnsi; empty when it holds no text.
String vxClipboardTextForEditor();
#endif
