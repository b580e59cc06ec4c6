/*
 * Windows half of the editor helpers: mouse-button-to-shift mapping, one-pixel frames that shrink
 * the caller's rect, messages sent to a control's window, region wrappers, and a clipboard guard.
 * vxClipboardTextForEditor runs the guard first, so unfit text raises and nothing is returned.
 */
#include "editors/vxEditUtils.h"

#include "editors/vxEditErrors.h"
#include "editors/vxEditViewInfo.h"
#include "platform/ui/Clipboard.h"

#include "foundation/vxControls.h"
#include "foundation/vxGeometry.h"

TShiftState vxMouseButtonToShift(TMouseButton button) {
  switch (button) {
    case mbLeft: return ssLeft;
    case mbRight: return ssRight;
    case mbMiddle: return ssMiddle;
  }
  // Any other button gives the empty shift state.
  return 0;
}

TShiftState vxMouseButtonCodeToShift(int code) {
  static const TShiftState kShift[] = {0, ssLeft, ssRight, ssMiddle};
  // Codes outside 0..3 give the empty shift state.
  return code >= 0 && code < 4 ? kShift[code] : 0;
}

void vxDrawTwoToneFrame(TvxCanvas* canvas, TRect& rect, TColor color1, TColor color2) {
  canvas->DrawTwoToneBorders(rect, color1, color2, vxAllBorders, 1);
  // Shrinking after drawing lets callers nest frames, because each call draws just inside the
  // previous one.
  rect = vxInflatedRect(rect, -1, -1);
}

void vxDrawSingleFrame(TvxCanvas* canvas, TRect& rect, TColor color) {
  canvas->DrawFrameSides(rect, color, 1, vxAllBorders, false);
  rect = vxInflatedRect(rect, -1, -1);
}

LRESULT vxSendMouseMessage(TWinControl* control, UINT message, TShiftState shift, TPoint point) {
  // Each coordinate keeps only its low 16 bits, so -1 is sent as 0xFFFF.
  return SendMessageA(control->Handle(), message, vxMouseKeyMaskFromShift(shift),
                      MAKELPARAM(uint16_t(point.X), uint16_t(point.Y)));
}

LRESULT vxSendEditMessage(TWinControl* edit, UINT message, uint16_t code) {
  return SendMessageA(edit->Handle(), message, code, 0);
}

LRESULT vxSendKeyDown(TWinControl* edit, uint16_t key) { return vxSendEditMessage(edit, WM_KEYDOWN, key); }

// The cast to uint8_t stops chars above 127 from sign-extending: a char of -23 is sent as 233.
LRESULT vxSendChar(TWinControl* edit, char ch) { return vxSendEditMessage(edit, WM_CHAR, uint8_t(ch)); }

bool vxIsRegionEmpty(HRGN region) {
  RECT box{};
  // GetRgnBox returns NULLREGION only for an empty region. A failed call returns zero and so
  // counts as not empty.
  return GetRgnBox(region, &box) == NULLREGION;
}

void vxUniteRegions(HRGN region, HRGN other) { CombineRgn(region, region, other, RGN_OR); }

TvxLookAndFeelKind vxEditButtonsLookAndFeelKind(TvxCustomEdit* edit) {
  if (edit->IsEmbeddedEditor()) return edit->Style()->GetLookAndFeel()->GetKind();
  TvxCustomEditViewInfo* info = edit->GetViewInfo();
  if (!info || info->ButtonCount() == 0) return lfStandard;
  return TvxLookAndFeelKind(vxLookKindOfButtonStyle(info->Button(0)->Data.Style));
}

TvdResourceString svxPasteCharsOutsideAnsi(
    "The text on the clipboard has characters that this editor cannot hold (%s). Nothing was pasted.");

void vxRefuseClipboardTextOutsideAnsi() {
  if (!Clipboard()->HasFormat(CF_UNICODETEXT)) return;
  const String missing = vxCharsOutsideAnsi(Clipboard()->AsWideText());
  if (!missing.empty()) throw EvxEditError(Format(vxFetchResString(svxPasteCharsOutsideAnsi), {missing}));
}

String vxClipboardTextForEditor() {
  vxRefuseClipboardTextOutsideAnsi();
  return Clipboard()->HasFormat(CF_TEXT) ? Clipboard()->AsText() : String();
}
