/*
 * Shared helpers of the tree and list views. CDIS_* states become cds bits, and the view classes
 * are registered once. A custom-draw round lends the notification's DC to the control's canvas and
 * turns the handler's changes into colours, a new font or a skip. Counted brackets hold redrawing
 * back, and notification texts pass between strings and buffers of either character set.
 */
#include "platform/ui/ViewSupport.h"

#include <algorithm>
#include <cstring>
#include <string>

TCustomDrawState CustomDrawStateOf(UINT itemState) {
  struct Bit {
    UINT From;
    TCustomDrawState To;
  };
  // Bits missing from the table are dropped: CDIS_SELECTED | CDIS_FOCUS gives cdsSelected |
  // cdsFocused, 0x0011.
  static constexpr Bit bits[] = {
      {CDIS_SELECTED, cdsSelected}, {CDIS_GRAYED, cdsGrayed},   {CDIS_DISABLED, cdsDisabled},
      {CDIS_CHECKED, cdsChecked},   {CDIS_FOCUS, cdsFocused},   {CDIS_DEFAULT, cdsDefault},
      {CDIS_HOT, cdsHot},           {CDIS_MARKED, cdsMarked},   {CDIS_INDETERMINATE, cdsIndeterminate},
  };
  TCustomDrawState state = 0;
  for (const Bit& bit : bits)
    if (itemState & bit.From) state |= bit.To;
  return state;
}

void NeedCommonViewClasses() {
  // The static's initialiser runs once, on the first call, and its result is not used afterwards.
  static const bool loaded = [] {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
    return InitCommonControlsEx(&icc) != FALSE;
  }();
  (void)loaded;
}

namespace {

// CLR_DEFAULT and CLR_NONE are no colours: the control's own stand in.
TColor ColorOrDefault(COLORREF color, TColor fallback) {
  return color == CLR_DEFAULT || color == CLR_NONE ? fallback : TColor(color);
}

}  // namespace

LRESULT RunCustomDraw(TControlCanvas& canvas, TWinControl* control, HDC dc, COLORREF& text, COLORREF& back,
                      const std::function<bool()>& draw) {
  canvas.Lock();
  canvas.FreeHandle();
  canvas.SetHandle(dc);
  canvas.Font()->Assign(control->Font());
  const TColor textBefore = ColorOrDefault(text, control->Font()->Color());
  const TColor backBefore = ColorOrDefault(back, control->Color());
  canvas.Font()->SetColor(textBefore);
  canvas.Brush()->SetColor(backBefore);
  canvas.Brush()->SetStyle(bsSolid);
  bool defaultDraw = true;
  // If draw throws, the canvas still lets go of the DC and is unlocked before the exception goes
  // on, as on the normal path.
  try {
    defaultDraw = draw();
  } catch (...) {
    canvas.SetHandle(nullptr);
    canvas.Unlock();
    throw;
  }
  canvas.SetHandle(nullptr);
  canvas.Unlock();
  if (!defaultDraw) return CDRF_SKIPDEFAULT;
  // Only colours the handler changed are written back; the others keep what the caller passed in,
  // CLR_DEFAULT included.
  if (canvas.Font()->Color() != textBefore) text = ColorToRGB(canvas.Font()->Color());
  if (canvas.Brush()->Color() != backBefore) back = ColorToRGB(canvas.Brush()->Color());
  // A copy of the control's font in the canvas font's colour tells a colour change from a font
  // change; only a font change needs CDRF_NEWFONT and the font selected into the DC.
  TFont plain;
  plain.Assign(control->Font());
  plain.SetColor(canvas.Font()->Color());
  if (plain.SameAs(*canvas.Font())) return CDRF_DODEFAULT;
  // The handle stays the canvas font's until the next round changes it;
  // by then the control has selected its own font for the next item.
  SelectObject(dc, canvas.Font()->Handle());
  return CDRF_NEWFONT;
}

LRESULT RunControlCustomDraw(TControlCanvas& canvas, TWinControl* control, const NMCUSTOMDRAW& cd,
                             const std::function<void(const TRect& r, bool& defaultDraw)>& draw, bool items) {
  LRESULT result = CDRF_DODEFAULT;
  if (draw) {
    COLORREF text = CLR_DEFAULT, back = CLR_DEFAULT;
    result = RunCustomDraw(canvas, control, cd.hdc, text, back, [&] {
      bool defaultDraw = true;
      draw(TRect(cd.rc), defaultDraw);
      return defaultDraw;
    });
  }
  // Unless the handler skipped the default drawing, a round with items set answers
  // CDRF_NOTIFYITEMDRAW so that each item gets its own round.
  return result != CDRF_SKIPDEFAULT && items ? CDRF_NOTIFYITEMDRAW : result;
}

void BeginViewUpdate(TWinControl* view, int& count) {
  // Only the outermost Begin stops drawing: count 0 becomes 1 and sends WM_SETREDRAW, 1 becomes 2
  // and sends nothing; without a window only the count moves.
  if (count++ == 0 && view->HandleAllocated()) SendMessageA(view->Handle(), WM_SETREDRAW, FALSE, 0);
}

void EndViewUpdate(TWinControl* view, int& count) {
  // An End without a Begin (count 0) does nothing; WM_SETREDRAW TRUE paints nothing by itself,
  // hence the invalidation.
  if (count == 0 || --count > 0 || !view->HandleAllocated()) return;
  SendMessageA(view->Handle(), WM_SETREDRAW, TRUE, 0);
  InvalidateRect(view->Handle(), nullptr, TRUE);
}

String NotifyText(const void* text, bool wide) {
  if (!text) return String();
  if (!wide) return String(static_cast<const char*>(text));
  const auto* w = static_cast<const wchar_t*>(text);
  // The first call measures, terminator included: "ab" gives 3, so the string is made 3 long and
  // then cut to 2; 0 (failure) or 1 (empty) answers an empty string.
  const int n = WideCharToMultiByte(CP_ACP, 0, w, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return String();
  String s(size_t(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, w, -1, s.data(), n, nullptr, nullptr);
  s.resize(size_t(n - 1));
  return s;
}

void CopyNotifyText(const String& s, void* buffer, int capacity, bool wide) {
  if (!buffer || capacity <= 0) return;
  if (!wide) {
    // One place is kept for the terminator: capacity 4 turns "hello" into "hel".
    const size_t n = std::min(s.size(), size_t(capacity - 1));
    std::memcpy(buffer, s.data(), n);
    static_cast<char*>(buffer)[n] = '\0';
    return;
  }
  // The conversion refuses a buffer too small, so it goes whole first.
  CopyNotifyText(AnsiToWide(s), static_cast<wchar_t*>(buffer), capacity);
}

void CopyNotifyText(const WideString& s, wchar_t* buffer, int capacity) {
  if (!buffer || capacity <= 0) return;
  const size_t kept = std::min(s.size(), size_t(capacity - 1));
  std::memcpy(buffer, s.data(), kept * sizeof(wchar_t));
  buffer[kept] = L'\0';
}
