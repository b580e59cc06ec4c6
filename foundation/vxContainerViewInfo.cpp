// The container's view info and the window functions of the container
// module: border painting, the drop shadow and the window region it needs,
// frame filling and invalidation, the size grip, the native scroll-bar
// query, buffered painting, the popup activation lock, disabling the
// process's windows, and small message and input helpers.
#include <algorithm>

#include "foundation/vdThemeManager.h"
#include "foundation/vdUxTheme.h"
#include "foundation/vxContainer.h"
#include "foundation/vxDWMApi.h"
#include "platform/ui/ModalLoop.h"

namespace {

// Width in pixels of the drop shadow; vxPaintContainerShadow and vxWindowShadowRegion both offset
// by it, so the painted shadow and the window region that makes room for it stay in step.
constexpr int kShadowSize = 3;
// Theme colour properties (the system's numbers).
constexpr int kThemeBorderColor = 3801;

using TGetScrollBarInfo = BOOL(WINAPI*)(HWND, LONG, PSCROLLBARINFO);
// Null until vxBindScrollBarInfoEntry finds the entry; while null, vxQueryScrollBarInfo answers
// false without calling anything.
TGetScrollBarInfo getScrollBarInfo = nullptr;

// Shared state of the suspend/resume pair: Count is the nesting depth, Switching is true only
// while the enable loops run, and Disabled holds the windows this module itself disabled, so a
// resume re-enables those and no others.
struct TAppWindowsState {
  int Count = 0;
  bool Switching = false;
  std::vector<HWND> Disabled;
};
TAppWindowsState appWindows;

// EnumWindows callback: keeps each top-level window of this process that is still enabled,
// skipping those already disabled so a resume never enables a window disabled elsewhere; returning
// TRUE continues the enumeration.
BOOL CALLBACK CollectProcessWindow(HWND wnd, LPARAM) {
  DWORD process = 0;
  GetWindowThreadProcessId(wnd, &process);
  if (process == GetCurrentProcessId() && IsWindowEnabled(wnd)) appWindows.Disabled.push_back(wnd);
  return TRUE;
}

// The four strips of outer around inner, or outer itself when inner is
// empty; nothing when they are equal or outer is empty.
std::vector<TRect> FrameStrips(const TRect& outer, const TRect& inner) {
  // Left and right strips take the full height and top and bottom fit between them, so nothing
  // overlaps: outer (0,0,100,50) and inner (2,2,98,48) give (0,0,2,50), (2,0,98,2), (98,0,100,50)
  // and (2,48,98,50).
  if (vxIsEmptyRect(outer) || outer == inner) return {};
  if (vxIsEmptyRect(inner)) return {outer};
  return {
      {outer.Left, outer.Top, inner.Left, outer.Bottom},
      {inner.Left, outer.Top, inner.Right, inner.Top},
      {inner.Right, outer.Top, outer.Right, outer.Bottom},
      {inner.Left, inner.Bottom, inner.Right, outer.Bottom},
  };
}

// The fallback is returned both when the theme class cannot be opened and when the colour query
// fails.
TColor ThemeColor(TvdThemeClass cls, int part, int state, int prop, TColor fallback) {
  COLORREF color;
  HTHEME theme = vdOpenThemeClass(cls);
  if (theme && vdUxGetThemeColor(theme, part, state, prop, &color) == S_OK) return TColor(color);
  return fallback;
}

}  // namespace

// --- View info ----------------------------------------------------------------------

bool TvxContainerViewInfo::TakeSkinPainter(TvxContainerStyle* style) {
  // No style or no look-and-feel means no skin painter, and UsesSkin false makes PaintBorder fall
  // back to the border-style drawing.
  TvxLookAndFeel* lookAndFeel = style ? style->GetLookAndFeel() : nullptr;
  SkinPainter = lookAndFeel ? lookAndFeel->SkinPainter() : nullptr;
  UsesSkin = SkinPainter != nullptr;
  return UsesSkin;
}

void TvxContainerViewInfo::ShiftBy(int dx, int dy) {
  // Only these three rectangles move; edges, colours and states are unaffected by a shift.
  for (TRect* r : {&BorderRect, &Bounds, &ClientRect}) *r = vxShiftedRect(*r, dx, dy);
}

void TvxContainerViewInfo::PaintContents(TvxCanvas* canvas) {
  if (NativeStyle)
    PaintNative(canvas);
  else
    PaintClassic(canvas);
}

// The frame lies outside BorderRect, so filling BorderRect afterwards does not cover it.
void TvxContainerViewInfo::PaintClassic(TvxCanvas* canvas) {
  PaintFrame(canvas);
  canvas->FillAreaWithColor(BorderRect, BackgroundColor);
}

// Left and top always grow by BorderWidth; right and bottom grow before the shadow only where that
// edge is drawn, so the shadow hugs the visible border, and afterwards the rest grow so the border
// rectangle is full size either way. BorderRect (10,10,50,30), width 2, no right edge: shadow
// starts at x 50, border spans 8..52.
void TvxContainerViewInfo::PaintFrame(TvxCanvas* canvas) {
  TRect r = BorderRect;
  r.Left -= BorderWidth;
  r.Top -= BorderWidth;
  if (Edges & vxBorder(bRight)) r.Right += BorderWidth;
  if (Edges & vxBorder(bBottom)) r.Bottom += BorderWidth;
  if (Shadow) vxPaintContainerShadow(canvas, r);
  if (!(Edges & vxBorder(bRight))) r.Right += BorderWidth;
  if (!(Edges & vxBorder(bBottom))) r.Bottom += BorderWidth;
  PaintBorder(canvas, r);
}

// Skin, single and thick draw a BorderWidth-wide frame on all four sides in BorderColor regardless
// of Edges; flat and 3D draw a 3D edge on Edges plus a one-pixel inner ring; any other style draws
// nothing.
void TvxContainerViewInfo::PaintBorder(TvxCanvas* canvas, const TRect& r) {
  if (UsesSkin || BorderStyle == cbsSingle || BorderStyle == cbsThick) {
    if (BorderWidth > 0) canvas->DrawFrameSides(r, BorderColor, BorderWidth, vxAllBorders, false);
    return;
  }
  if (BorderStyle != cbsFlat && BorderStyle != cbs3D) return;
  canvas->DrawEdge3D(r, true, true, Edges);
  const TRect inner = vxInflatedRect(r, -1, -1);
  if (BorderStyle == cbsFlat)
    canvas->DrawFrameSides(inner, clBtnFace, 1, vxAllBorders, false);
  else
    canvas->DrawTwoToneBorders(inner, cl3DDkShadow, cl3DLight, Edges, 1);
}

// With no border the whole bounds are background. When the theme is missing or the content query
// fails, content stays Bounds and vxFillFrameArea gets equal rectangles, so no border is drawn.
void TvxContainerViewInfo::PaintNative(TvxCanvas* canvas) {
  if (BorderStyle == cbsNone) {
    canvas->FillAreaWithColor(Bounds, BackgroundColor);
    return;
  }
  TRect content = Bounds;
  HTHEME theme = vdOpenThemeClass(TvdThemeClass(ThemeClass));
  RECT bounds = Bounds, contentRect;
  if (theme && vdUxGetThemeBackgroundContentRect(theme, canvas->DeviceContext(), 1, NativeState, &bounds,
                                                 &contentRect) == S_OK)
    content = TRect(contentRect);
  canvas->FillAreaWithColor(content, BackgroundColor);
  // The border colour comes from the list-box theme while desktop composition is on, else from the
  // combo-box theme, with clWindowFrame when neither answers.
  const TColor border = vxDwmCompositionEnabled() ? ThemeColor(tcListBox, 3, 1, kThemeBorderColor, clWindowFrame)
                                                  : ThemeColor(tcComboBox, 1, 1, kThemeBorderColor, clWindowFrame);
  vxFillFrameArea(canvas, Bounds, content, border);
}

// --- Rectangles, shadow and regions ----------------------------------------------------------

TRect vxControlSizeRect(TControl* control) { return {0, 0, control->Width(), control->Height()}; }

// Only whether a skin painter exists matters for the width.
int vxPaintedBorderWidth(TvxContainerBorderStyle style, TvxLookAndFeelPainterClass painter) {
  return vxPaintedBorderWidth(style, painter != nullptr);
}

// r (0,0,100,50) gives the strip below as (3,50,100,53) and the strip to the right as
// (100,3,103,53); both start 3 pixels in, so the shadow looks offset.
void vxPaintContainerShadow(TvxCanvas* canvas, const TRect& r) {
  canvas->ApplyBrushColor(clBtnShadow);
  canvas->FillAreaWithBitmap({r.Left + kShadowSize, r.Bottom, r.Right, r.Bottom + kShadowSize}, nullptr, true);
  canvas->FillAreaWithBitmap({r.Right, r.Top + kShadowSize, r.Right + kShadowSize, r.Bottom + kShadowSize}, nullptr,
                             true);
}

// Bounds (0,0,100,50) with zero insets adds (3,3,103,53); the union reaches (0,0,103,53) but lacks
// the 3x3 corners at top right and bottom left, where no shadow is painted.
HRGN vxWindowShadowRegion(const TRect& bounds, const TRect& insets, const TRect& removed, bool shadow, bool native) {
  if (!shadow || native) return nullptr;
  TRect shadowRect = vxShiftedRect(bounds, kShadowSize, kShadowSize);
  shadowRect.Left += insets.Left;
  shadowRect.Top += insets.Top;
  shadowRect.Right -= insets.Right;
  shadowRect.Bottom -= insets.Bottom;
  HRGN region = CreateRectRgn(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
  HRGN part = CreateRectRgn(shadowRect.Left, shadowRect.Top, shadowRect.Right, shadowRect.Bottom);
  CombineRgn(region, region, part, RGN_OR);
  if (!vxIsEmptyRect(removed)) {
    SetRectRgn(part, removed.Left, removed.Top, removed.Right, removed.Bottom);
    CombineRgn(region, region, part, RGN_DIFF);
  }
  // Only the scratch rectangle is freed; the combined region goes to the caller.
  DeleteObject(part);
  return region;
}

// None hands a null region to the window, removing any region it had; without a window handle
// nothing happens.
void vxSetWindowRegion(TWinControl* control, const TvxWindowRegion& region) {
  if (!control->HandleAllocated()) return;
  HRGN handle = region.None ? nullptr
                            : CreateRectRgn(region.Rect.Left, region.Rect.Top, region.Rect.Right, region.Rect.Bottom);
  SetWindowRgn(control->Handle(), handle, TRUE);
}

// A null region and a window without one count as equal; one present and the other absent differ;
// two present differ only when EqualRgn says so.
bool vxWindowRegionDiffers(HWND wnd, HRGN region) {
  HRGN current = CreateRectRgn(0, 0, 0, 0);
  const int kind = GetWindowRgn(wnd, current);
  const bool windowHasOne = kind != ERROR && kind != NULLREGION;
  const bool differs = (region || windowHasOne) && !(region && windowHasOne && EqualRgn(region, current));
  DeleteObject(current);
  return differs;
}

// A null region is passed on when the window still has one, which clears it.
void vxSetWindowRegionIfChanged(HWND wnd, HRGN region) {
  if (vxWindowRegionDiffers(wnd, region))
    SetWindowRgn(wnd, region, TRUE);
  else if (region)
    DeleteObject(region);
}

void vxApplyShadowRegion(HWND wnd, const TRect& bounds, const TRect& insets, const TRect& removed, bool shadow,
                         bool native) {
  vxSetWindowRegionIfChanged(wnd, vxWindowShadowRegion(bounds, insets, removed, shadow, native));
}

// --- Frame areas ---------------------------------------------------------------------------

void vxFillFrameArea(TvxCanvas* canvas, const TRect& outer, const TRect& inner, TColor color) {
  const std::vector<TRect> strips = FrameStrips(outer, inner);
  // Equal or empty rectangles leave the canvas brush untouched.
  if (strips.empty()) return;
  canvas->ApplyBrushColor(color);
  for (const TRect& strip : strips) canvas->FillAreaWithBitmap(strip, nullptr, false);
}

void vxInvalidateFrameArea(HWND wnd, const TRect& outer, const TRect& inner, bool erase) {
  // Each strip is invalidated separately so the inner rectangle is not repainted.
  for (const TRect& strip : FrameStrips(outer, inner)) {
    const RECT r = strip;
    InvalidateShownWindow(wnd, &r, erase);
  }
}

void vxInvalidateControlRect(TWinControl* control, const TRect& r, bool erase) {
  if (!control->HandleAllocated()) return;
  const RECT rect = r;
  InvalidateShownWindow(control->Handle(), &rect, erase);
}

// --- Size grip ----------------------------------------------------------------------------

bool vxSizeGripNeedsRepaint(const TvxSizeGripState& oldState, const TvxSizeGripState& newState) {
  // Hiding never asks for a repaint; showing does, and so does moving while visible.
  return newState.Visible && (!oldState.Visible || oldState.Rect != newState.Rect);
}

void vxPaintSizeGripSquareOn(HWND inner, const TRect& r, TColor color) {
  // A window DC, so r is in window coordinates, non-client area included; brush and DC are
  // released before returning.
  if (vxIsEmptyRect(r) || !inner) return;
  HDC dc = GetWindowDC(inner);
  HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
  const RECT rect = r;
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
  ReleaseDC(inner, dc);
}

// --- Native scroll bars ---------------------------------------------------------------------

void vxBindScrollBarInfoEntry() {
  // Looked up at run time so that a user32 without the entry leaves the pointer null instead of
  // failing at load.
  HMODULE user32 = GetModuleHandleA("User32");
  getScrollBarInfo = user32 ? reinterpret_cast<TGetScrollBarInfo>(
                                  reinterpret_cast<void*>(GetProcAddress(user32, "GetScrollBarInfo")))
                            : nullptr;
}

bool vxNativeScrollBarInfoAvailable() { return getScrollBarInfo != nullptr; }

bool vxQueryScrollBarInfo(HWND wnd, LONG objectId, SCROLLBARINFO& info) {
  // The structure size must be set before the call.
  info.cbSize = sizeof(SCROLLBARINFO);
  return getScrollBarInfo && getScrollBarInfo(wnd, objectId, &info);
}

void vxMirrorScrollInfo(TvxScrollBar* bar, HWND wnd, int nativeBar) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  // When the native bar cannot be read the mirrored bar keeps its previous values.
  if (!GetScrollInfo(wnd, nativeBar, &info)) return;
  // The native bar allows a page as large as the whole range plus one; the
  // painted bar refuses a page beyond Max - Min.
  const int max = std::max(info.nMin, info.nMax);
  // nMin 0, nMax 100, nPage 101 gives page 100; max also keeps an inverted range from going
  // negative.
  const int page = std::clamp(int(info.nPage), 0, max - info.nMin);
  const int position = std::clamp(info.nPos, info.nMin, max);
  bar->SetScrollParams(info.nMin, max, page, position, true);
}

// --- Theme and buffered painting ----------------------------------------------------------------

bool vxUseThemedDrawing(bool nativeStyle, TvdThemeClass themeClass) {
  // Themed drawing needs both the native style and a theme that opens.
  return nativeStyle && vdOpenThemeClass(themeClass) != nullptr;
}

void vxBufferedPrintWindow(HDC dc, const TRect& r, HWND wnd) {
  const RECT rect = r;
  HDC bufferDC = nullptr;
  // No buffer means nothing is painted.
  HPAINTBUFFER buffer = vdUxBeginBufferedPaint(dc, &rect, BPBF_TOPDOWNDIB, nullptr, &bufferDC);
  if (!buffer) return;
  SendMessageA(wnd, WM_ERASEBKGND, WPARAM(bufferDC), 0);
  SendMessageA(wnd, WM_PRINTCLIENT, WPARAM(bufferDC), PRF_CLIENT);
  vdUxBufferedPaintSetAlpha(buffer, &rect, 255);
  // The caret is hidden while the buffer is copied to the screen so the copy does not paint over
  // it, then shown again.
  HideCaret(wnd);
  vdUxEndBufferedPaint(buffer, TRUE);
  ShowCaret(wnd);
}

void vxRepaintWindowBuffered(HWND wnd) {
  HDC dc = GetDC(wnd);
  vxBufferedPrintWindow(dc, vxWindowClientRectOrEmpty(wnd), wnd);
  ReleaseDC(wnd, dc);
}

// Only the area BeginPaint reports as invalid is repainted, and EndPaint validates it.
void vxPaintWindowBuffered(HWND wnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(wnd, &ps);
  vxBufferedPrintWindow(dc, TRect(ps.rcPaint), wnd);
  EndPaint(wnd, &ps);
}

// --- The process's windows -------------------------------------------------------------------------

void vxSuspendAppWindows(bool disable) {
  // Only the outermost call disables, and only when it asks to; nested calls and calls without
  // disable just count. Switching lets vxAppWindowsSwitching tell callers that activation changes
  // come from this loop.
  if (++appWindows.Count != 1 || !disable) return;
  appWindows.Switching = true;
  appWindows.Disabled.clear();
  EnumWindows(CollectProcessWindow, 0);
  for (HWND wnd : appWindows.Disabled) EnableWindow(wnd, FALSE);
  appWindows.Switching = false;
}

void vxResumeAppWindows() {
  // A resume without its suspend would drive the count below zero and make
  // the next suspend skip its disabling.
  if (appWindows.Count == 0) return;
  // Only the resume that brings the count back to zero re-enables; IsWindow skips windows
  // destroyed meanwhile.
  if (--appWindows.Count != 0) return;
  appWindows.Switching = true;
  for (HWND wnd : appWindows.Disabled)
    if (IsWindow(wnd)) EnableWindow(wnd, TRUE);
  appWindows.Disabled.clear();
  appWindows.Switching = false;
}

bool vxAppWindowsSwitching() { return appWindows.Switching; }
int vxAppWindowsSuspendCount() { return appWindows.Count; }

// --- Messages, input, objects --------------------------------------------------------------------

bool vxDrainMessages(HWND wnd, UINT first, UINT last, bool all) {
  bool removed = false;
  MSG msg;
  // With all false the loop stops after the first removed message.
  while (TakeQueuedMessage(msg, wnd, first, last)) {
    removed = true;
    if (!all) break;
  }
  return removed;
}

TPoint vxCurrentCursorPos() { return vxGetCursorPosition(); }

// The high bit of each key's state means the key is down; if the state cannot be read the result
// is the empty set.
TShiftState vxCurrentShiftState() {
  BYTE keys[256];
  if (!GetKeyboardState(keys)) return 0;
  TShiftState shift = 0;
  if (keys[VK_SHIFT] & 0x80) shift |= ssShift;
  if (keys[VK_CONTROL] & 0x80) shift |= ssCtrl;
  if (keys[VK_MENU] & 0x80) shift |= ssAlt;
  if (keys[VK_LBUTTON] & 0x80) shift |= ssLeft;
  if (keys[VK_RBUTTON] & 0x80) shift |= ssRight;
  if (keys[VK_MBUTTON] & 0x80) shift |= ssMiddle;
  return shift;
}

// Left gives 1, right 2, and every other button 3.
int vxMouseButtonCode(TMouseButton button) { return button == mbLeft ? 1 : button == mbRight ? 2 : 3; }

bool vxStringsEqual(const String& a, const String& b, bool caseSensitive) {
  // Case-sensitive comparison uses the user's locale; otherwise both copies are uppercased in
  // place and compared, empty strings being left as they are.
  if (caseSensitive) return CompareStringA(LOCALE_USER_DEFAULT, 0, a.data(), int(a.size()), b.data(), int(b.size())) == CSTR_EQUAL;
  String ua = a, ub = b;
  if (!ua.empty()) CharUpperBuffA(ua.data(), DWORD(ua.size()));
  if (!ub.empty()) CharUpperBuffA(ub.data(), DWORD(ub.size()));
  return ua == ub;
}

void vxAssignFont(TFont* target, const TFont* source) { target->Assign(source); }

