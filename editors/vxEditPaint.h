// The editors' painting helpers on a canvas: solid brushes by colour from
// the shared cache (vxEditBrushCache.h), fills, one-pixel edge lines and
// polylines, solid arrows, the vertical room a button's content needs,
// the colours of highlighted borders and flat buttons, and the painter of
// a look-and-feel kind.
#pragma once

#include <windows.h>

#include "editors/vxEditBrushCache.h"
#include "editors/vxEditLayout.h"
#include "foundation/vdThemeManager.h"
#include "foundation/vxGraphics.h"
#include "foundation/vxLookAndFeelPainters.h"

// The process's cache (capacity 128); a palette change flushes it. Used
// outside the module's start and end, it is made on first use.
void vxBrushCacheModuleInitialize();
void vxBrushCacheModuleFinalize();
TvxSolidBrushCache& vxSharedBrushCache();

// A brush for color, the system's own for a system colour. Never deleted
// by the caller and never kept past the paint it was asked for in (open
// one with TvxBrushCachePaintScope(vxSharedBrushCache())).
HBRUSH vxCachedSolidBrush(TColor color);
// The same, for callers that paint on a canvas: the canvas has no say.
inline HBRUSH vxCachedSolidBrushForCanvas(TvxCanvas*, TColor color) { return vxCachedSolidBrush(color); }
inline HBRUSH vxCachedSolidBrushForPlatformCanvas(TCanvas*, TColor color) { return vxCachedSolidBrush(color); }

void vxFillRectWithColor(TvxCanvas* canvas, const TRect& r, TColor color);
void vxFillRectWithBrush(HDC dc, const TRect& r, HBRUSH brush);
// r less inner, as four strips: nothing when r is empty or equals inner;
// all of r when inner is empty.
void vxFillRectOutside(TvxCanvas* canvas, const TRect& r, const TRect& inner, HBRUSH brush);
// One-pixel lines on the chosen sides (left, right, top, bottom in that
// order); each drawn side moves r's edge in by one.
void vxDrawEdgeLines(TvxCanvas* canvas, TRect& r, TvxBorders sides, TColor color);
// A polyline through points[0..n], its last pixel included: with the pen,
// or, byRects, each horizontal or vertical segment as a filled strip.
void vxDrawPolyLineColored(TvxCanvas* canvas, const TPoint* points, int n, TColor color, bool byRects);
void vxDrawSolidArrow(TvxCanvas* canvas, int h, const TRect& r, TvxArrowDirection direction, bool doubled,
                      bool shifted, TColor color);
// The content margins (left, top, right, bottom) of a theme part in a
// state, measured on a 100 x 100 rectangle; zero without the theme.
TRect vxThemeContentMargins(TvdThemeClass cls, int part, int state);
// With native, the Button theme's top and bottom content margins; else by
// style (vxButtonStyleContentVerticalInset).
int vxButtonContentVerticalInset(TvxEditButtonStyle style, bool native);
TColor vxEditHighlightedBorderColor(bool office11);
TColor vxEditFlatButtonFaceColor(bool pressed, bool office11);
// The native painter when native and visual styles are usable, else the
// kind's painter.
TvxLookAndFeelPainterClass vxPainterClassForKind(bool native, TvxLookAndFeelKind kind);

// The width an edit border of this style is painted with (by the skin
// painter when there is one).
int vxEditPaintedBorderWidth(TvxEditBorderStyle style, TvxLookAndFeelPainterClass painter);
class TvxCustomEditViewData;
// The view data draws a shadow: its style asks for one and it is not
// native.
bool vxEditShadowDrawn(TvxCustomEditViewData* data);

// The glyph at (x, y), its transparent colour showing background (clNone:
// what lies under it), greyed when disabled. With an intermediate bitmap
// the glyph is drawn over what that bitmap holds, which then goes to
// (x, y).
void vxDrawGlyphTransparent(TCanvas* canvas, int x, int y, TBitmap* glyph, bool enabled, TColor background,
                            TBitmap* intermediate = nullptr);
void vxDrawGlyphTransparentOnCanvas(TvxCanvas* canvas, int x, int y, TBitmap* glyph, bool enabled,
                                    TColor background, TBitmap* intermediate = nullptr);
// Image index of images at r's top-left over background, greyed when
// disabled; drawn first into bitmap when one is given.
void vxDrawImageListItem(TvxCanvas* canvas, TvxImageList* images, int index, const TRect& r, TColor background,
                         bool enabled, TBitmap* bitmap = nullptr);
// A graphic that exists and has at least one pixel each way.
bool vxGraphicHasArea(TGraphic* graphic);
