/*
 * Paints editors with GDI on top of a process-wide solid-brush cache that also serves the system
 * colour brushes. The fill, edge-line, by-rectangle polyline and arrow helpers all end in
 * vxFillRectWithBrush and take their brushes from vxSharedBrushCache. That accessor builds the
 * cache module on first use when vxBrushCacheModuleInitialize has not run. The file also measures
 * theme content margins, picks the look-and-feel painter for a kind, and draws glyphs and
 * image-list items.
 */
#include "editors/vxEditPaint.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "editors/vxEditViewData.h"
#include "foundation/vdOffice11.h"
#include "foundation/vxContainerViewInfo.h"
#include "foundation/vdThemeManager.h"
#include "foundation/vdUxTheme.h"
#include "foundation/vxGraphicsBlend.h"
#include "foundation/vxImageList.h"
#include "foundation/vxLookAndFeelPaintersNative.h"
#include "foundation/vxLookAndFeelPaintersOffice11.h"
#include "foundation/vxLookAndFeels.h"

namespace {

// The system's brushes of colour indices 0-30; they are the system's and
// never deleted.
constexpr int kSystemBrushCount = 31;
// Filled by vxBrushCacheModuleInitialize before the cache exists, because the cache's system-brush
// callback reads it by index.
HBRUSH systemBrushes[kSystemBrushCount] = {};

struct TBrushModule {
  // The three callbacks create a brush for a colour, delete one of the cache's own brushes, and
  // hand out a system brush by index.
  TvxSolidBrushCache cache{{
      [](uint32_t color) { return TvxSolidBrushCache::THandle(CreateSolidBrush(ColorToRGB(TColor(color)))); },
      [](TvxSolidBrushCache::THandle brush) { DeleteObject(HGDIOBJ(brush)); },
      [](int index) { return TvxSolidBrushCache::THandle(systemBrushes[index]); },
  }};
  TvxSystemPaletteChangedNotifier notifier{true};
  TBrushModule() {
    // The handler captures this, so the module has to stay at one address. It only ever lives
    // behind brushModule.
    notifier.OnSystemPaletteChanged = [this] { cache.HandleSystemPaletteChanged(); };
  }
};
std::unique_ptr<TBrushModule> brushModule;

}  // namespace

int vxEditPaintedBorderWidth(TvxEditBorderStyle style, TvxLookAndFeelPainterClass painter) {
  // Passes the style's numeric value through as a container border style.
  return vxPaintedBorderWidth(TvxContainerBorderStyle(style), painter);
}

bool vxEditShadowDrawn(TvxCustomEditViewData* data) { return data->IsShadowDrawn(); }

TRect vxThemeContentMargins(TvdThemeClass cls, int part, int state) {
  // Measured on a 100 x 100 box, so the right and bottom margins come out as 100 minus the content
  // edge. Content {2, 3, 97, 96} gives margins {2, 3, 3, 4}.
  const RECT bounds{0, 0, 100, 100};
  RECT content = bounds;
  HTHEME theme = vdOpenThemeClass(cls);
  // With no theme, or when the call fails, the result is an all-zero rectangle.
  if (!theme || FAILED(vdUxGetThemeBackgroundContentRect(theme, nullptr, part, state, &bounds, &content)))
    return {};
  return {content.left, content.top, 100 - content.right, 100 - content.bottom};
}

void vxBrushCacheModuleInitialize() {
  for (int i = 0; i < kSystemBrushCount; ++i) systemBrushes[i] = GetSysColorBrush(i);
  brushModule = std::make_unique<TBrushModule>();
}

void vxBrushCacheModuleFinalize() { brushModule.reset(); }

TvxSolidBrushCache& vxSharedBrushCache() {
  if (!brushModule) {
    // An editor painted before the module started (or after it ended)
    // still gets its brushes. The palette listener this made comes first,
    // so the cache is released at exit before the listener goes.
    vxBrushCacheModuleInitialize();
    // Because this is a static local, the exit handler is registered only on the first lazy start.
    static const bool releasedAtExit = std::atexit(vxBrushCacheModuleFinalize) == 0;
    (void)releasedAtExit;
  }
  return brushModule->cache;
}

HBRUSH vxCachedSolidBrush(TColor color) { return HBRUSH(vxSharedBrushCache().GetBrush(uint32_t(color))); }

void vxFillRectWithBrush(HDC dc, const TRect& r, HBRUSH brush) {
  const RECT rect{r.Left, r.Top, r.Right, r.Bottom};
  FillRect(dc, &rect, brush);
}

void vxFillRectWithColor(TvxCanvas* canvas, const TRect& r, TColor color) {
  vxFillRectWithBrush(canvas->DeviceContext(), r, vxCachedSolidBrush(color));
}

void vxFillRectOutside(TvxCanvas* canvas, const TRect& r, const TRect& inner, HBRUSH brush) {
  if (r.IsEmpty() || r == inner) return;
  HDC dc = canvas->DeviceContext();
  if (inner.IsEmpty()) return vxFillRectWithBrush(dc, r, brush);
  // Left and right strips take the full height of r, while the top and bottom strips span only
  // inner's width. For example, r {0,0,10,10} with inner {2,2,8,8} gives {0,0,2,10}, {2,0,8,2},
  // {2,8,8,10} and {8,0,10,10}.
  vxFillRectWithBrush(dc, {r.Left, r.Top, inner.Left, r.Bottom}, brush);
  vxFillRectWithBrush(dc, {inner.Left, r.Top, inner.Right, inner.Top}, brush);
  vxFillRectWithBrush(dc, {inner.Left, inner.Bottom, inner.Right, r.Bottom}, brush);
  vxFillRectWithBrush(dc, {inner.Right, r.Top, r.Right, r.Bottom}, brush);
}

void vxDrawEdgeLines(TvxCanvas* canvas, TRect& r, TvxBorders sides, TColor color) {
  // The left and right lines span the full height first. The top and bottom lines then use the
  // narrowed r, so no corner pixel is painted twice.
  if (sides & vxBorder(bLeft)) {
    vxFillRectWithColor(canvas, {r.Left, r.Top, r.Left + 1, r.Bottom}, color);
    ++r.Left;
  }
  if (sides & vxBorder(bRight)) {
    vxFillRectWithColor(canvas, {r.Right - 1, r.Top, r.Right, r.Bottom}, color);
    --r.Right;
  }
  if (sides & vxBorder(bTop)) {
    vxFillRectWithColor(canvas, {r.Left, r.Top, r.Right, r.Top + 1}, color);
    ++r.Top;
  }
  if (sides & vxBorder(bBottom)) {
    vxFillRectWithColor(canvas, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, color);
    --r.Bottom;
  }
}

void vxDrawPolyLineColored(TvxCanvas* canvas, const TPoint* points, int n, TColor color, bool byRects) {
  // n counts segments, so points holds n + 1 entries.
  if (n < 0) return;
  if (byRects) {
    for (int i = 0; i < n; ++i) {
      const TPoint a = points[i], b = points[i + 1];
      // Each segment covers both endpoints, so (2,5) to (6,5) fills {2, 5, 7, 6}.
      vxFillRectWithColor(canvas, {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X) + 1,
                                   std::max(a.Y, b.Y) + 1},
                          color);
    }
    return;
  }
  canvas->PenObject()->SetColor(color);
  canvas->DrawPolylineShape(points, n + 1);
  // GDI line drawing leaves out the end point, so that pixel is set separately.
  canvas->PutPixel(points[n].X, points[n].Y, color);
}

void vxDrawSolidArrow(TvxCanvas* canvas, int h, const TRect& r, TvxArrowDirection direction, bool doubled,
                      bool shifted, TColor color) {
  HDC dc = canvas->DeviceContext();
  // One brush is fetched and reused for every strip.
  HBRUSH brush = vxCachedSolidBrush(color);
  for (const TRect& strip : vxSolidArrowStrips(h, r, direction, doubled, shifted)) vxFillRectWithBrush(dc, strip, brush);
}

int vxButtonContentVerticalInset(TvxEditButtonStyle style, bool native) {
  if (!native) return vxButtonStyleContentVerticalInset(style);
  // Goes through vxThemeContentMargins, so with no theme the native inset is 0.
  const TRect margins = vxThemeContentMargins(tcButton, 1, 1);
  return margins.Top + margins.Bottom;
}

TColor vxEditHighlightedBorderColor(bool office11) {
  return office11 ? TColor(vdOffice11SelectionFrameColor) : clHighlight;
}

TColor vxEditFlatButtonFaceColor(bool pressed, bool office11) {
  const TvxButtonState state = pressed ? vxbsPressed : vxbsHot;
  if (office11) return TvxOffice11LookAndFeelPainter::Painter().ButtonFaceColor(state);
  return TvxUltraFlatLookAndFeelPainter::Painter().ButtonFaceColor(state);
}

TvxLookAndFeelPainterClass vxPainterClassForKind(bool native, TvxLookAndFeelKind kind) {
  // Native look is used only when theme classes are usable. Otherwise the kind decides, and
  // lfStandard falls through to the standard painter.
  if (native && vdThemeClassesUsable(0)) return &TvxWinXPLookAndFeelPainter::Painter();
  switch (kind) {
    case lfFlat: return &TvxFlatLookAndFeelPainter::Painter();
    case lfUltraFlat: return &TvxUltraFlatLookAndFeelPainter::Painter();
    case lfOffice11: return &TvxOffice11LookAndFeelPainter::Painter();
    case lfStandard: break;
  }
  return &TvxStandardLookAndFeelPainter::Painter();
}

// --- Glyphs and images ---------------------------------------------------------------------

namespace {

// Draws onto target's DC at (x, y), over brush when one is given.
void DrawGlyphAt(HDC dc, int x, int y, TBitmap* glyph, bool enabled, HBRUSH brush) {
  const TRect r = Bounds(x, y, glyph->Width(), glyph->Height());
  // A disabled glyph is drawn in the disabled mode. The glyph's own bounds are passed as both
  // rectangles.
  vxDrawGlyphOrImage(dc, r, r, true, clNone, brush, false, enabled ? vxgdmNormal : vxgdmDisabled, -1, nullptr, glyph);
}

}  // namespace

void vxDrawGlyphTransparent(TCanvas* canvas, int x, int y, TBitmap* glyph, bool enabled, TColor background,
                            TBitmap* intermediate) {
  if (!vxGraphicHasArea(glyph)) return;
  if (intermediate) {
    // With an intermediate bitmap the glyph goes to its origin with no brush, and background is
    // not used. The whole bitmap is then copied to (x, y).
    DrawGlyphAt(intermediate->Canvas()->Handle(), 0, 0, glyph, enabled, nullptr);
    canvas->Draw(x, y, intermediate);
    return;
  }
  // clNone passes no brush, so the glyph's transparent pixels show what lies beneath it.
  DrawGlyphAt(canvas->Handle(), x, y, glyph, enabled, background == clNone ? nullptr : vxCachedSolidBrush(background));
}

void vxDrawGlyphTransparentOnCanvas(TvxCanvas* canvas, int x, int y, TBitmap* glyph, bool enabled,
                                    TColor background, TBitmap* intermediate) {
  vxDrawGlyphTransparent(canvas->Canvas(), x, y, glyph, enabled, background, intermediate);
}

void vxDrawImageListItem(TvxCanvas* canvas, TvxImageList* images, int index, const TRect& r, TColor background,
                         bool enabled, TBitmap* bitmap) {
  TBitmap scratch;
  // Without a caller bitmap, a scratch bitmap the size of the image list is filled with background
  // first. A caller's bitmap is drawn over as it stands.
  if (!bitmap) {
    scratch.SetSize(images->Width(), images->Height());
    vxFillRectWithBrush(scratch.Canvas()->Handle(), TRect(0, 0, images->Width(), images->Height()),
                        vxCachedSolidBrush(background));
    bitmap = &scratch;
  }
  images->Draw(bitmap->Canvas(), 0, 0, index, enabled);
  canvas->Canvas()->Draw(r.Left, r.Top, bitmap);
}

bool vxGraphicHasArea(TGraphic* graphic) {
  // Returns false for a null graphic, an empty one, or one with a zero size on either side.
  return graphic && !graphic->Empty() && graphic->Width() >= 1 && graphic->Height() >= 1;
}
