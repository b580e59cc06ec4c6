// The system half of the Office11 colour schemes: the theme query, the
// system colours, the grip brushes and expand-box bitmaps held while
// references exist, and the drawing of gradients and grip dots.
#include <windows.h>

#include "foundation/vdCore.h"
#include "foundation/vdOffice11.h"
#include "foundation/vdThemeManager.h"
#include "foundation/vdUxTheme.h"
#include "foundation/vxGraphics.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/SystemLibrary.h"

namespace {

using TGradientFillProc = BOOL(WINAPI*)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);

// The theme query writes each name into a buffer of this many characters.
constexpr int kThemeNameChars = 1024;

// Counts references not yet released; the grip brushes and expand-box bitmaps exist only from the
// first reference until the last release.
struct TOffice11Resources {
  int references = 0;
  HBRUSH gripDark = nullptr, gripLight = nullptr;
  HBITMAP expandMinus = nullptr, expandPlus = nullptr;
};

// A function-local static, built on first use, so the state is ready whichever other static first
// reaches it.
TOffice11Resources& Resources() {
  static TOffice11Resources resources;
  return resources;
}

// msimg32 is bound while the module runs; without it (or its entry point)
// gradients are drawn in bands.
struct TGradientBinding {
  TSystemLibrary msimg32;
  TGradientFillProc entry = nullptr;
};

TGradientBinding& Gradient() {
  static TGradientBinding binding;
  return binding;
}

// Null while msimg32 or its GradientFill export is missing, which sends vdFillRectGradient down
// the banded path.
TGradientFillProc GradientFillEntry() { return Gradient().entry; }

TvdRGBColor Nearest(TvdRGBColor color) { return vxNearestScreenColor(color); }

// ColorToRGB turns each system-colour reference into a plain RGB value; the braced list fills the
// struct's fields in declaration order, BtnFace through GrayText, so both orders must stay
// aligned.
TvdOffice11SystemColors CurrentSystemColors() {
  auto rgb = [](TColor color) { return TvdRGBColor(ColorToRGB(color)); };
  return {rgb(clBtnFace), rgb(clBtnShadow), rgb(clBtnHighlight), rgb(clBtnText),
          rgb(clWindow),  rgb(clHighlight), rgb(clGrayText)};
}

// The expand boxes are 11 x 11 bitmaps of the module's resources, kept as
// DIB sections: the painter changes their corner pixels before each draw.
HBITMAP LoadExpandBoxBitmap(const char* name) {
  // The resource is looked up in the executable's own module; a missing name yields a null bitmap.
  return HBITMAP(LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

void CreateResources() {
  TOffice11Resources& r = Resources();
  // The brushes take the colours already stored, so the colours must be computed before this runs.
  r.gripDark = CreateSolidBrush(COLORREF(vdOffice11GripDarkColor));
  r.gripLight = CreateSolidBrush(COLORREF(vdOffice11GripLightColor));
  r.expandMinus = LoadExpandBoxBitmap("VDEXPANDBUTTON_MINUS");
  r.expandPlus = LoadExpandBoxBitmap("VDEXPANDBUTTON_PLUS");
}

void FreeResources() {
  TOffice11Resources& r = Resources();
  // All four handles go through one pointer type, so each is deleted only if set and then nulled;
  // a second call does nothing, and ResourcesExist turns false.
  for (HGDIOBJ* object : {reinterpret_cast<HGDIOBJ*>(&r.gripDark), reinterpret_cast<HGDIOBJ*>(&r.gripLight),
                          reinterpret_cast<HGDIOBJ*>(&r.expandMinus), reinterpret_cast<HGDIOBJ*>(&r.expandPlus)}) {
    if (*object) DeleteObject(*object);
    *object = nullptr;
  }
}

// Only the dark grip brush is tested, as the marker for the whole set that CreateResources makes
// together.
bool ResourcesExist() { return Resources().gripDark != nullptr; }

void FillWithBrush(HDC dc, int x, int y, int size, HBRUSH brush) {
  const RECT square{x, y, x + size, y + size};
  FillRect(dc, &square, brush);
}

// A dark 2 x 2 dot over a light one moved by (1, 1), per cell.
void DrawGripCells(HDC dc, const std::vector<TPoint>& cells, HBRUSH dark, HBRUSH light) {
  for (const TPoint& cell : cells) {
    // Light goes first and dark second, so dark wins the one shared pixel. For cell (10, 10),
    // light covers 11..12 by 11..12 and dark covers 10..11 by 10..11; pixel (11, 11) ends dark,
    // leaving the light as an L-shaped edge below and to the right.
    FillWithBrush(dc, cell.X + 1, cell.Y + 1, 2, light);
    FillWithBrush(dc, cell.X, cell.Y, 2, dark);
  }
}

}  // namespace

TvdOffice11Scheme vdDetectOffice11Scheme() {
  if (!vdThemeClassesUsable(0)) return vdo11None;
  // The size name is requested with the others but is not used.
  wchar_t file[kThemeNameChars] = {}, color[kThemeNameChars] = {}, size[kThemeNameChars] = {};
  if (FAILED(vdUxGetCurrentThemeName(file, kThemeNameChars, color, kThemeNameChars, size, kThemeNameChars)))
    return vdo11None;
  // wchar_t and char16_t are both 16-bit on Windows, so the buffers pass straight into the views;
  // true is passed because the usable check above already succeeded.
  return vdOffice11SchemeOf(true, reinterpret_cast<const char16_t*>(file), reinterpret_cast<const char16_t*>(color),
                            vdWin32MajorVersion());
}

void vdComputeOffice11Colors() {
  const TvdOffice11Scheme scheme = vdDetectOffice11Scheme();
  // Scheme vdo11None always gives an unthemed result, so the colours come from the fallback
  // formulas.
  const bool themed = scheme != vdo11None && vdThemeClassesUsable(0);
  vdOffice11Store(scheme, themed, vdOffice11ColorsFor(scheme, themed, CurrentSystemColors(), Nearest));
}

void vdAddRefOffice11Colors() {
  // Post-increment: only the call that finds the count at 0 computes the colours and creates the
  // resources; later calls only count.
  if (Resources().references++ > 0) return;
  vdComputeOffice11Colors();
  CreateResources();
}

void vdReleaseOffice11Colors() {
  TOffice11Resources& r = Resources();
  // A release with no reference left is ignored, so the count never goes below zero.
  if (r.references == 0) return;
  if (--r.references == 0) FreeResources();
}

void vdRefreshOffice11Colors() {
  vdComputeOffice11Colors();
  // With no live reference nothing is created; only the stored colours change.
  if (!ResourcesExist()) return;
  FreeResources();
  CreateResources();
}

int32_t vdMixColors(int32_t color1, int32_t color2, int percent) {
  // System-colour references are resolved to RGB before mixing, and the mix is then mapped to the
  // nearest screen colour.
  return Nearest(vdMixRGB(TvdRGBColor(ColorToRGB(color1)), TvdRGBColor(ColorToRGB(color2)), percent));
}

int32_t vdBlendSystemColors(int facePercent, int highlightPercent, int windowPercent) {
  const TvdOffice11SystemColors s = CurrentSystemColors();
  // The result is not passed through Nearest, unlike vdMixColors.
  return vdBlendRGB(s.BtnFace, s.Highlight, s.Window, facePercent, highlightPercent, windowPercent);
}

int32_t vdNearestScreenColor(int32_t color) { return Nearest(TvdRGBColor(ColorToRGB(color))); }

void vdFillRectWithColor(HDC dc, const TRect& rect, int32_t color) {
  HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
  const RECT r = rect;
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void vdFillRectGradient(HDC dc, const TRect& rect, int32_t color1, int32_t color2, bool horizontal) {
  const auto rgb1 = TvdRGBColor(ColorToRGB(color1)), rgb2 = TvdRGBColor(ColorToRGB(color2));
  // Equal colours need a single fill, with neither GradientFill nor bands.
  if (rgb1 == rgb2) {
    vdFillRectWithColor(dc, rect, rgb1);
    return;
  }
  if (TGradientFillProc gradientFill = GradientFillEntry()) {
    auto vertex = [](int x, int y, TvdRGBColor c) {
      // TRIVERTEX channels are 16-bit, so each 8-bit channel moves to the high byte; 0xFF becomes
      // 0xFF00.
      return TRIVERTEX{x, y, COLOR16(GetRValue(c) << 8), COLOR16(GetGValue(c) << 8), COLOR16(GetBValue(c) << 8), 0};
    };
    // The top-left vertex carries color1 and the bottom-right carries color2. GRADIENT_RECT {0, 1}
    // names them as the upper-left and lower-right corners, and the mode chooses whether colour
    // varies along x or y.
    TRIVERTEX vertices[2] = {vertex(rect.Left, rect.Top, rgb1), vertex(rect.Right, rect.Bottom, rgb2)};
    GRADIENT_RECT corners{0, 1};
    gradientFill(dc, vertices, 2, &corners, 1, horizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
    return;
  }
  for (const TvdGradientBand& band : vdGradientBands(rect, rgb1, rgb2, horizontal))
    vdFillRectWithColor(dc, band.Rect, band.Color);
}

void vdDrawOffice11GripDots(HDC dc, const TRect& rect, bool horizontal, HBRUSH darkBrush, HBRUSH lightBrush) {
  // Outside a reference the module brushes are null too.
  DrawGripCells(dc, vdOffice11GripDotCells(rect, horizontal), darkBrush ? darkBrush : Resources().gripDark,
                lightBrush ? lightBrush : Resources().gripLight);
}

void vdDrawOffice11SizeGrip(HDC dc, const TRect& rect, int32_t darkColor, int32_t lightColor) {
  // Only brushes created here are deleted afterwards; the module's brushes stay owned by the
  // resources.
  HBRUSH dark = darkColor == clDefault ? Resources().gripDark : CreateSolidBrush(ColorToRGB(darkColor));
  HBRUSH light = lightColor == clDefault ? Resources().gripLight : CreateSolidBrush(ColorToRGB(lightColor));
  DrawGripCells(dc, vdOffice11SizeGripCells(rect), dark, light);
  if (darkColor != clDefault) DeleteObject(dark);
  if (lightColor != clDefault) DeleteObject(light);
}

HBITMAP vdOffice11ExpandButtonBitmap(bool expanded) {
  // Expanded shows the minus box and collapsed shows the plus box.
  return expanded ? Resources().expandMinus : Resources().expandPlus;
}
HBRUSH vdOffice11GripDarkBrush() { return Resources().gripDark; }
HBRUSH vdOffice11GripLightBrush() { return Resources().gripLight; }
bool vdOffice11GradientFillBound() { return GradientFillEntry() != nullptr; }

void vdOffice11Initialize() {
  TGradientBinding& binding = Gradient();
  // The Loaded check makes a repeated call do nothing; if the export is absent, the entry stays
  // null.
  if (!binding.msimg32.Loaded() && binding.msimg32.Load("msimg32.dll"))
    binding.entry = binding.msimg32.ProcAs<TGradientFillProc>("GradientFill");
}

void vdOffice11Finalize() {
  TGradientBinding& binding = Gradient();
  // The entry is cleared before the library is freed, so no pointer into the freed module remains.
  binding.entry = nullptr;
  binding.msimg32.Free();
}

