/*
 * Wraps platform GDI drawing in a canvas layer that keeps three stacks per canvas: saved clip
 * regions, saved DCs, and saved font, brush and pen copies. Each canvas state push pairs with one
 * saved DC. Fills, frames, tiling and edges are built on the underlying canvas, and regions are
 * moved between logical and device coordinates through the DC origin. A paint canvas borrows
 * foreign DCs in nested Begin/End pairs. A screen canvas is shared as a lazily made singleton
 * inside module state, which initialize fills and finalize tears down. The parent-background
 * helpers paint a parent and its windowed children onto a canvas by shifting the window origin and
 * sending erase and paint messages.
 */
#include "foundation/vxGraphics.h"

#include <algorithm>
#include <cstring>

#include "platform/ColorContrast.h"
#include "foundation/vdCore.h"
#include "foundation/vdOffice11.h"
#include "foundation/vdUxTheme.h"
#include "foundation/vxGraphicsBlend.h"
#include "foundation/vxClasses.h"
#include "platform/ui/SystemLibrary.h"

namespace {

// The rectangle that stands for "the whole device" where a DC has no clip.
constexpr int kNoClipExtent = 30000;

// Module-wide state. finalizing stops the shared canvases from being recreated once teardown has
// begun. dpi stays 96 by 96 until vxGraphicsInitialize reads the screen.
struct TvxGraphicsState {
  bool finalizing = false;
  TPoint dpi{96, 96};
  TSystemLibrary msimg32;
  TvxAlphaBlendProc alphaBlend = nullptr;
  std::unique_ptr<TvxScreenCanvas> screenCanvas;
  std::unique_ptr<TvxPaintCanvas> paintCanvas;
};

TvxGraphicsState& Graphics() {
  // The state is a function-local static, created on first use by any entry point.
  static TvxGraphicsState state;
  return state;
}

// Integer division rounding toward minus infinity: tiles left of or above
// the origin belong to negative cells.
int FloorDiv(int a, int b) {
  const int q = a / b;
  // FloorDiv(-1, 16): q is 0, the remainder -1 is nonzero and the signs differ, so the result is
  // -1. FloorDiv(-16, 16) has no remainder and stays -1.
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

// --- Region ---------------------------------------------------------------------------

TvxRegion::TvxRegion() : handle_(CreateRectRgn(0, 0, 0, 0)) {}
// Takes ownership of the handle; the destructor deletes it.
TvxRegion::TvxRegion(HRGN handle) : handle_(handle) {}
TvxRegion::TvxRegion(const TRect& rect) {
  const RECT r = rect;
  handle_ = CreateRectRgnIndirect(&r);
}
TvxRegion::TvxRegion(int left, int top, int right, int bottom)
    : handle_(CreateRectRgn(left, top, right, bottom)) {}
TvxRegion::~TvxRegion() { ReleaseHandle(); }

bool TvxRegion::IsVoid() const {
  RECT box;
  // GetRgnBox reports NULLREGION for a region with no area.
  return GetRgnBox(handle_, &box) == NULLREGION;
}

void TvxRegion::ReleaseHandle() {
  // handle_ is cleared, so a second release does nothing.
  if (handle_) DeleteObject(handle_);
  handle_ = nullptr;
}

void TvxRegion::CombineWith(const TvxRegion& region, TvxRegionCombineMode mode) {
  // The result is written into this region. roSet copies the other region, and a mode outside the
  // four cases leaves this region unchanged.
  switch (mode) {
    case roSet: CombineRgn(handle_, region.handle_, nullptr, RGN_COPY); break;
    case roAdd: CombineRgn(handle_, handle_, region.handle_, RGN_OR); break;
    case roSubtract: CombineRgn(handle_, handle_, region.handle_, RGN_DIFF); break;
    case roIntersect: CombineRgn(handle_, handle_, region.handle_, RGN_AND); break;
  }
}

bool TvxRegion::SameAs(const TvxRegion* region) const {
  // A null region never matches. Two empty regions count as the same through the first test,
  // whatever EqualRgn says.
  if (!region) return false;
  return (IsVoid() && region->IsVoid()) || EqualRgn(handle_, region->handle_);
}

bool TvxRegion::SameAsHandle(HRGN region) const { return EqualRgn(handle_, region) != FALSE; }

void TvxRegion::Shift(int dx, int dy) { OffsetRgn(handle_, dx, dy); }

// --- Canvas: origins and clipping -------------------------------------------------------

TvxCanvas::TvxCanvas(TCanvas* canvas) : canvas_(canvas) {}
TvxCanvas::~TvxCanvas() = default;

TPoint TvxCanvas::QueryWindowOrigin() {
  POINT p{};
  GetWindowOrgEx(DeviceContext(), &p);
  return {p.x, p.y};
}

TPoint TvxCanvas::QueryViewportOrigin() {
  POINT p{};
  GetViewportOrgEx(DeviceContext(), &p);
  return {p.x, p.y};
}

TPoint TvxCanvas::QueryDCOrigin() {
  // The device position of logical (0,0): a viewport origin of (10,0) and a window origin of (4,0)
  // give (6,0).
  const TPoint viewport = QueryViewportOrigin(), window = QueryWindowOrigin();
  return {viewport.X - window.X, viewport.Y - window.Y};
}

void TvxCanvas::ApplyWindowOrigin(const TPoint& origin) { SetWindowOrgEx(DeviceContext(), origin.X, origin.Y, nullptr); }

void TvxCanvas::ExcludeRectFromClip(const TRect& r) { ExcludeClipRect(DeviceContext(), r.Left, r.Top, r.Right, r.Bottom); }

void TvxCanvas::IntersectClipWithRect(const TRect& r) {
  IntersectClipRect(DeviceContext(), r.Left, r.Top, r.Right, r.Bottom);
}

bool TvxCanvas::IsRectangleVisible(const TRect& rect) {
  const RECT r = rect;
  return RectVisible(DeviceContext(), &r) != FALSE;
}

std::unique_ptr<TvxRegion> TvxCanvas::CopyClipRegion(bool considerOrigin) {
  auto region = std::make_unique<TvxRegion>();
  if (GetClipRgn(DeviceContext(), region->Handle()) == 0)
    SetRectRgn(region->Handle(), 0, 0, kNoClipExtent, kNoClipExtent);
  if (considerOrigin) {
    // GetClipRgn works in device coordinates, so subtracting the origin converts to logical ones.
    // With origin (6,0), a clip edge at device x 10 becomes logical x 4.
    const TPoint origin = QueryDCOrigin();
    region->Shift(-origin.X, -origin.Y);
  }
  return region;
}

void TvxCanvas::ApplyClipRegion(TvxRegion& region, TvxRegionCombineMode mode, bool considerOrigin) {
  // Other modes combine with a copy of the current clip and then select the result through the
  // roSet path.
  if (mode != roSet) {
    std::unique_ptr<TvxRegion> clip = CopyClipRegion(considerOrigin);
    clip->CombineWith(region, mode);
    ApplyClipRegion(std::move(clip), roSet, considerOrigin);
    return;
  }
  const TPoint origin = considerOrigin ? QueryDCOrigin() : TPoint{0, 0};
  // SelectClipRgn wants device coordinates and selects a copy, so the region is shifted for the
  // call and shifted back, leaving the caller's region as it was.
  region.Shift(origin.X, origin.Y);
  SelectClipRgn(DeviceContext(), region.Handle());
  region.Shift(-origin.X, -origin.Y);
}

void TvxCanvas::ApplyClipRegion(std::unique_ptr<TvxRegion> region, TvxRegionCombineMode mode, bool considerOrigin) {
  // Takes ownership; the region is freed when the call returns.
  ApplyClipRegion(*region, mode, considerOrigin);
}

// A DC without a clip pushes the large rectangle of CopyClipRegion, which
// the pop then selects.
void TvxCanvas::PushClipRegion() { savedRegions_.push_back(CopyClipRegion(true)); }

void TvxCanvas::PopClipRegion() {
  // An unmatched pop does nothing. Pushes and pops must nest, and the origin at pop time converts
  // the saved region back to device coordinates.
  if (savedRegions_.empty()) return;
  std::unique_ptr<TvxRegion> region = std::move(savedRegions_.back());
  savedRegions_.pop_back();
  ApplyClipRegion(std::move(region), roSet, true);
}

// --- Canvas: saved DCs and states ------------------------------------------------------

// The canvas's font, pen and brush stay out of a saved DC state: the
// restore would put back objects the canvas may have freed since and the
// colours they went in with, while the canvas went on taking them for its
// own. It lets go of them before the save and before the restore, and
// selects them again, with their colours, for the next drawing call.
void TvxCanvas::PushSavedDC() {
  // Lock is taken before the handle is read, and the saved DC handle is kept with its index, so
  // the pop restores that DC even if the canvas has switched handles meanwhile.
  canvas_->Lock();
  HDC dc = DeviceContext();
  canvas_->Refresh();
  savedDCs_.push_back({dc, SaveDC(dc)});
}

void TvxCanvas::PopSavedDC() {
  vdSoftAssert(!savedDCs_.empty(), "RestoreDC fails");
  // An empty stack only asserts and returns, so no Unlock happens.
  if (savedDCs_.empty()) return;
  const TvxDCState state = savedDCs_.back();
  // The canvas is put back on the saved DC and refreshed before RestoreDC, following the rule in
  // the comment above. Unlock balances the Lock of the push.
  canvas_->SetHandle(state.DC);
  canvas_->Refresh();
  vdSoftAssert(RestoreDC(state.DC, state.SavedIndex) != FALSE, "RestoreDC fails");
  savedDCs_.pop_back();
  canvas_->Unlock();
}

void TvxCanvas::SyncObjectsFromDC(HDC dc) {
  // Everything is read before anything changes: a change of the platform
  // font, brush or pen gives the canvas's DC back its earlier objects.
  LOGFONTA font{};
  LOGBRUSH brush{};
  LOGPEN pen{};
  const bool hasFont = GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font) != 0;
  const HGDIOBJ currentBrush = GetCurrentObject(dc, OBJ_BRUSH);
  const bool hasBrush = GetObjectA(currentBrush, sizeof brush, &brush) != 0;
  // A canvas paints plain colours with the DC's own brush, whose colour is
  // the DC's, not the stock object's.
  if (hasBrush && currentBrush == GetStockObject(DC_BRUSH)) brush.lbColor = GetDCBrushColor(dc);
  const bool hasPen = GetObjectA(GetCurrentObject(dc, OBJ_PEN), sizeof pen, &pen) != 0;
  const COLORREF textColor = GetTextColor(dc);
  const int rop2 = GetROP2(dc);

  // The platform objects take over the new handles, which draw exactly as
  // the DC's objects did; their colours and styles are read from them.
  if (hasFont) {
    // New handles are created from the logical descriptions read above, so the platform objects
    // own handles of their own.
    canvas_->Font()->SetHandle(CreateFontIndirectA(&font));
    canvas_->Font()->SetColor(TColor(textColor));
  }
  if (hasBrush) canvas_->Brush()->SetHandle(CreateBrushIndirect(&brush));
  if (hasPen) {
    TPen* p = canvas_->Pen();
    p->SetHandle(CreatePenIndirect(&pen));
    TPenMode mode = pmCopy;
    // Takes the last pen mode whose ROP2 equals the DC's; if none matches, the mode stays pmCopy.
    for (int m = pmBlack; m <= pmNotXor; ++m)
      if (PenModeToRop2(TPenMode(m)) == rop2) mode = TPenMode(m);
    p->SetMode(mode);
  }
}

void TvxCanvas::PushCanvasState() {
  // Syncing first makes the saved copies describe what the DC really draws with; the DC itself is
  // then saved.
  SyncObjectsFromDC(DeviceContext());
  PushSavedDC();
  TvxCanvasState state{std::make_unique<TFont>(), std::make_unique<TBrush>(), std::make_unique<TPen>()};
  state.Font->Assign(canvas_->Font());
  state.Brush->Assign(canvas_->Brush());
  state.Pen->Assign(canvas_->Pen());
  savedStates_.push_back(std::move(state));
}

void TvxCanvas::PopCanvasState() {
  if (savedStates_.empty()) return;
  TvxCanvasState state = std::move(savedStates_.back());
  savedStates_.pop_back();
  // The objects are put back before PopSavedDC, which undoes the DC save made by the matching
  // push.
  canvas_->Font()->Assign(state.Font.get());
  canvas_->Brush()->Assign(state.Brush.get());
  canvas_->Pen()->Assign(state.Pen.get());
  PopSavedDC();
}

// --- Canvas: fills and frames ----------------------------------------------------------

void TvxCanvas::ApplyBrushColor(TColor color) {
  TBrush* brush = canvas_->Brush();
  // The brush is touched only when the colour differs or the style is clear. A clear brush of the
  // same colour still becomes solid.
  if (brush->Color() != color || brush->Style() == bsClear) {
    brush->SetColor(color);
    brush->SetStyle(bsSolid);
  }
}

void TvxCanvas::FillAreaWithColor(const TRect& rect, TColor color) {
  // clNone draws nothing; clDefault fills with whatever brush is current.
  if (color == clNone) return;
  if (color != clDefault) ApplyBrushColor(color);
  canvas_->FillRect(rect);
}

void TvxCanvas::FillAreaWithBitmap(const TRect& rect, TBitmap* bitmap, bool excludeFromClip) {
  if (rect.IsEmpty()) return;
  if (bitmap && !bitmap->Empty()) {
    const int w = bitmap->Width(), h = bitmap->Height();
    // The cells that rect touches: Right and Bottom are outside it.
    const int firstColumn = FloorDiv(rect.Left, w), lastColumn = FloorDiv(rect.Right - 1, w);
    const int firstRow = FloorDiv(rect.Top, h), lastRow = FloorDiv(rect.Bottom - 1, h);
    for (int row = firstRow; row <= lastRow; ++row)
      for (int column = firstColumn; column <= lastColumn; ++column) {
        const TRect cell(column * w, row * h, column * w + w, row * h + h);
        TRect part;
        if (!vxIntersectRects(part, cell, rect)) continue;
        // For a 16 by 16 bitmap and rect {-5,0,20,10}, columns run -1 to 1. Cell -1 is
        // {-16,0,0,16}, the part is {-5,0,0,10}, and the source shifted by +16 is {11,0,16,10}.
        canvas_->CopyRect(part, bitmap->Canvas(), vxShiftedRect(part, -column * w, -row * h, true));
      }
  } else {
    // Without a usable bitmap the area takes the current brush.
    canvas_->FillRect(rect);
  }
  // Subtracting the filled area from the clip keeps later drawing from painting over it.
  if (excludeFromClip) ApplyClipRegion(TvxRegion::CreateFromRect(rect), roSubtract, true);
}

void TvxCanvas::DrawFrameSides(const TRect& r, TColor color, int width, TvxBorders borders, bool excludeFromClip) {
  if (r.IsEmpty()) return;
  if (color != clDefault) ApplyBrushColor(color);
  // Each strip is clamped to r, so a width of 3 on a 2-pixel-wide r covers r. Corners covered by
  // two strips are filled twice.
  if (borders & vxBorder(bLeft))
    FillAreaWithBitmap({r.Left, r.Top, std::min(r.Left + width, r.Right), r.Bottom}, nullptr, excludeFromClip);
  if (borders & vxBorder(bRight))
    FillAreaWithBitmap({std::max(r.Right - width, r.Left), r.Top, r.Right, r.Bottom}, nullptr, excludeFromClip);
  if (borders & vxBorder(bTop))
    FillAreaWithBitmap({r.Left, r.Top, r.Right, std::min(r.Top + width, r.Bottom)}, nullptr, excludeFromClip);
  if (borders & vxBorder(bBottom))
    FillAreaWithBitmap({r.Left, std::max(r.Bottom - width, r.Top), r.Right, r.Bottom}, nullptr, excludeFromClip);
}

void TvxCanvas::FillAreaWithFrame(const TRect& rect, const TvxAreaViewParams& viewParams, bool excludeFromClip,
                                  int frameWidth, TColor frameColor, TvxBorders borders) {
  DrawFrameSides(rect, frameColor, frameWidth, borders, excludeFromClip);
  TRect inner = rect;
  // Only the sides that were drawn are trimmed from the inner area.
  if (borders & vxBorder(bLeft)) inner.Left += frameWidth;
  if (borders & vxBorder(bTop)) inner.Top += frameWidth;
  if (borders & vxBorder(bRight)) inner.Right -= frameWidth;
  if (borders & vxBorder(bBottom)) inner.Bottom -= frameWidth;
  // The colour is applied before the bitmap fill, which uses it when the bitmap is null or empty.
  ApplyBrushColor(viewParams.Color);
  FillAreaWithBitmap(inner, viewParams.Bitmap, excludeFromClip);
}

void TvxCanvas::DrawTwoToneBorders(const TRect& r, TColor leftTopColor, TColor rightBottomColor, TvxBorders borders,
                                   int width) {
  // Unlike DrawFrameSides, the strips are not kept inside r: a width larger
  // than r paints beside it.
  if (borders & vxBorder(bLeft)) FillAreaWithColor({r.Left, r.Top, r.Left + width, r.Bottom}, leftTopColor);
  if (borders & vxBorder(bTop)) FillAreaWithColor({r.Left, r.Top, r.Right, r.Top + width}, leftTopColor);
  if (borders & vxBorder(bRight)) FillAreaWithColor({r.Right - width, r.Top, r.Right, r.Bottom}, rightBottomColor);
  if (borders & vxBorder(bBottom)) FillAreaWithColor({r.Left, r.Bottom - width, r.Right, r.Bottom}, rightBottomColor);
}

void TvxCanvas::DrawEdge3D(const TRect& rect, bool sunken, bool outer, TvxBorders borders) {
  TColor leftTop, rightBottom;
  // Raised edges go light at the left and top; sunken edges swap the outer and inner colour pairs.
  // All strips are one pixel wide.
  if (!sunken)
    outer ? (leftTop = cl3DLight, rightBottom = cl3DDkShadow) : (leftTop = clBtnHighlight, rightBottom = clBtnShadow);
  else
    outer ? (leftTop = clBtnShadow, rightBottom = clBtnHighlight) : (leftTop = cl3DDkShadow, rightBottom = cl3DLight);
  DrawTwoToneBorders(rect, leftTop, rightBottom, borders, 1);
}

void TvxCanvas::DrawFocusFrame(const TRect& rect) {
  // The brush and font colours are set first, so the focus rectangle does not take on whatever
  // colours were current.
  ApplyBrushColor(clWhite);
  canvas_->Font()->SetColor(clBlack);
  canvas_->Handle();
  canvas_->DrawFocusRect(rect);
}

void TvxCanvas::InvertArea(const TRect& rect) {
  // The area is copied onto itself with DSTINVERT. The copy mode is left at SRCCOPY afterwards.
  canvas_->SetCopyMode(DSTINVERT);
  canvas_->CopyRect(rect, canvas_, rect);
  canvas_->SetCopyMode(SRCCOPY);
}

void TvxCanvas::RotateBitmap(TBitmap* bitmap, TvxRotation rotation, bool flipVertically) {
  if (rotation == raNone && !flipVertically) return;
  std::vector<RGBQUAD> quads;
  if (!vdGetBitmapPixelArray(*bitmap, quads, true)) return;
  std::vector<uint32_t> pixels(quads.size());
  // RGBQUAD and uint32_t are both four bytes, so the pixel array is moved as raw words in both
  // directions.
  std::memcpy(pixels.data(), quads.data(), quads.size() * sizeof(uint32_t));
  int width = bitmap->Width(), height = bitmap->Height();
  pixels = vxRotatePixels(pixels, width, height, rotation, flipVertically);
  // vxRotatePixels updates width and height. Only a change of width triggers the resize, so square
  // bitmaps and half turns keep their size.
  if (width != bitmap->Width()) {
    bitmap->SetHeight(0);
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
  }
  std::memcpy(quads.data(), pixels.data(), quads.size() * sizeof(uint32_t));
  vdPutBitmapPixelArray(*bitmap, quads, true);
}

// --- Shared canvases -------------------------------------------------------------------

TScreenCanvas::~TScreenCanvas() { ReleaseDC(); }

void TScreenCanvas::CreateHandle() {
  desktop_ = GetDesktopWindow();
  // The desktop DC comes from the cache with DCX_LOCKWINDOWUPDATE.
  dc_ = GetDCEx(desktop_, nullptr, DCX_CACHE | DCX_LOCKWINDOWUPDATE);
  SetHandle(dc_);
}

void TScreenCanvas::ReleaseDC() {
  if (!dc_) return;
  // The handle is detached from the canvas before the DC goes back to the system.
  SetHandle(nullptr);
  ::ReleaseDC(desktop_, dc_);
  dc_ = nullptr;
  desktop_ = nullptr;
}

TvxScreenCanvas::TvxScreenCanvas() : TvxCanvas(nullptr), screen_(std::make_unique<TScreenCanvas>()) {
  // The base is built with no canvas because the member is created after it; the owned canvas is
  // attached once it exists.
  SetCanvas(screen_.get());
}
TvxScreenCanvas::~TvxScreenCanvas() = default;

TvxPaintCanvas::TvxPaintCanvas() : TvxCanvas(nullptr), own_(std::make_unique<TCanvas>()) { SetCanvas(own_.get()); }

// The DC belongs to whoever called BeginPaintOnDC, so it is detached before the owned canvas is
// destroyed.
TvxPaintCanvas::~TvxPaintCanvas() { own_->SetHandle(nullptr); }

void TvxPaintCanvas::BeginPaintOnDC(HDC dc) {
  TvxPaintState state{nullptr, dc, 0};
  // A nested call first saves the canvas state and remembers the DC in use, so EndPaintOnDC can
  // hand it back.
  if (Canvas()->HandleAllocated()) {
    PushCanvasState();
    state.PreviousDC = Canvas()->Handle();
  }
  // The target DC is saved before its objects are read in and the canvas is attached. Each call
  // must be matched by one EndPaintOnDC.
  state.SavedIndex = SaveDC(dc);
  states_.push_back(state);
  SyncObjectsFromDC(dc);
  Canvas()->SetHandle(dc);
  ++counter_;
}

void TvxPaintCanvas::EndPaintOnDC() {
  // An unmatched call does nothing.
  if (counter_ == 0) return;
  --counter_;
  const TvxPaintState state = states_.back();
  // The outermost call hands back a null DC. A nested call hands back the earlier DC, whose saved
  // canvas state is then popped.
  Canvas()->SetHandle(state.PreviousDC);
  RestoreDC(state.DC, state.SavedIndex);
  if (Canvas()->HandleAllocated()) PopCanvasState();
  states_.resize(size_t(counter_));
}

TvxScreenCanvas* vxScreenCanvasInstance() {
  TvxGraphicsState& s = Graphics();
  // Returns null once finalization has begun; otherwise the canvas is made on first use.
  if (s.finalizing) return nullptr;
  if (!s.screenCanvas) s.screenCanvas = std::make_unique<TvxScreenCanvas>();
  return s.screenCanvas.get();
}

TvxScreenCanvas* vxScreenCanvasOrOwn(std::unique_ptr<TvxScreenCanvas>& own) {
  // During finalization the caller gets a private canvas held in its own pointer, which it must
  // keep alive while using it.
  if (TvxScreenCanvas* shared = vxScreenCanvasInstance()) return shared;
  own = std::make_unique<TvxScreenCanvas>();
  return own.get();
}

TvxPaintCanvas* vxPaintCanvasInstance() {
  TvxGraphicsState& s = Graphics();
  if (s.finalizing) return nullptr;
  if (!s.paintCanvas) s.paintCanvas = std::make_unique<TvxPaintCanvas>();
  return s.paintCanvas.get();
}

// --- Text helpers ---------------------------------------------------------------------

bool vxTextOutAt(HDC dc, const String& text, const TPoint& p, int count, UINT options, const TRect* rect) {
  // A negative count, or one past the end, means the whole text: a count of 10 on 4 characters
  // draws 4.
  const int length = count < 0 || size_t(count) > text.size() ? int(text.size()) : count;
  RECT r{};
  if (rect) r = *rect;
  return ExtTextOutA(dc, p.X, p.Y, options, rect ? &r : nullptr, text.data(), UINT(length), nullptr) != FALSE;
}

int vxDrawTextInColor(HDC dc, const String& text, TRect& rect, UINT format, int count, TColor color, int bkMode) {
  COLORREF oldColor = 0;
  // clDefault keeps the DC's text colour. The colour and background mode are put back after
  // drawing.
  if (color != clDefault) oldColor = SetTextColor(dc, ColorToRGB(color));
  const int oldMode = SetBkMode(dc, bkMode);
  RECT r = rect;
  const int length = count < 0 || size_t(count) > text.size() ? int(text.size()) : count;
  const int result = DrawTextA(dc, text.data(), length, &r, format);
  // The rectangle is copied back, so a format that measures returns the computed bounds.
  rect = TRect(r.left, r.top, r.right, r.bottom);
  SetBkMode(dc, oldMode);
  if (color != clDefault) SetTextColor(dc, oldColor);
  return result;
}

int vxDrawTextOnCanvas(TCanvas* canvas, const String& text, TRect& rect, TColor color, UINT format) {
  return vxDrawTextInColor(canvas->Handle(), text, rect, format, -1, color, TRANSPARENT);
}

TSize vxFontTextExtent(const TFont* font, const String& text, int fontSize) {
  TvxScreenCanvas* screen = vxScreenCanvasInstance();
  // Without a shared canvas, that is during finalization, the extent is {0, 0}. A fontSize of 0
  // keeps the font's own size.
  if (!screen) return {0, 0};
  screen->AssignFontObject(font);
  if (fontSize != 0) screen->FontObject()->SetSize(fontSize);
  const TSize size = screen->MeasureTextSize(text);
  screen->ReleaseScreenDC();
  return size;
}

bool vxIsCharsetNeedingWholeText(uint8_t charset, const String& text) {
  // DEFAULT_CHARSET is resolved to the system's default charset first.
  if (charset == DEFAULT_CHARSET) charset = GetDefFontCharSet();
  // Text that starts with a single-byte ASCII character never needs the whole text. Empty text
  // falls through to the charset test.
  if (!text.empty() && uint8_t(text[0]) < 0x80 && vxCharByteLength(text, 1) == 1) return false;
  return charset == GB2312_CHARSET || charset == CHINESEBIG5_CHARSET || charset == ARABIC_CHARSET;
}

// --- GDI objects and windows -----------------------------------------------------------

bool vxQueryBitmapInfo(HGDIOBJ handle, BITMAP& data) { return GetObjectA(handle, sizeof data, &data) != 0; }
bool vxQueryBrushInfo(HGDIOBJ handle, LOGBRUSH& data) { return GetObjectA(handle, sizeof data, &data) != 0; }
bool vxQueryFontInfo(HGDIOBJ handle, LOGFONTA& data) { return GetObjectA(handle, sizeof data, &data) != 0; }
bool vxQueryPenInfo(HGDIOBJ handle, LOGPEN& data) { return GetObjectA(handle, sizeof data, &data) != 0; }

void vxInvalidateWindowRect(HWND wnd, const TRect& rect, bool eraseBackground) {
  const RECT r = rect;
  InvalidateShownWindow(wnd, &r, eraseBackground);
}

void vxInvalidateWindow(HWND wnd, bool eraseBackground) { InvalidateShownWindow(wnd, nullptr, eraseBackground); }

bool vxIsGlyphNonEmpty(TBitmap* glyph) { return glyph && !glyph->Empty(); }

void vxShrinkRectByMargins(TRect& rect, const TRect& margins) { rect = vxRectInsideMargins(rect, margins); }

bool vxSameRectSize(const TRect& r1, const TRect& r2) {
  // Compares sizes only; positions are ignored.
  return r1.Width() == r2.Width() && r1.Height() == r2.Height();
}

// --- Colours ---------------------------------------------------------------------------

int vxClampChannel(int value) { return std::clamp(value, 0, 255); }

TColor vxNearestScreenColor(TColor color) {
  HDC dc = GetDC(nullptr);
  // The nearest colour is taken from the primary screen DC.
  const COLORREF nearest = GetNearestColor(dc, ColorToRGB(color));
  ReleaseDC(nullptr, dc);
  return TColor(nearest);
}

TColor vxMixSystemColors(int8_t faceWeight, int8_t highlightWeight, int8_t windowWeight) {
  // The three weights go straight to vdBlendRGB against button face, highlight and window colours.
  return TColor(vdBlendRGB(TvdRGBColor(ColorToRGB(clBtnFace)), TvdRGBColor(ColorToRGB(clHighlight)),
                           TvdRGBColor(ColorToRGB(clWindow)), faceWeight, highlightWeight, windowWeight));
}

TColor vxPressedFlatButtonColor() { return vxNearestScreenColor(vxMixSystemColors(14, 44, 40)); }
TColor vxHotFlatButtonColor() { return vxNearestScreenColor(vxMixSystemColors(-2, 30, 72)); }

TColor vxReadableTextColor(TColor wanted, TColor ground, double needed) {
  const uint32_t text = ColorToRGB(wanted), back = ColorToRGB(ground);
  // The ground serves as both backgrounds for the contrast check. When no change is needed the
  // wanted TColor is returned as is, so a system colour is not replaced by its RGB value.
  const uint32_t readable = colorcontrast::ReadableOnBgr(back, back, text, needed);
  return readable == text ? wanted : TColor(readable);
}

// --- Screen and cursor -------------------------------------------------------------------

TPoint vxScreenDPI() { return Graphics().dpi; }

int vxCursorMaskLowestRow(const uint8_t* bits, size_t size, int width, int rows) {
  if (width <= 0 || rows <= 0) return -1;
  // Rows are padded to 32 bits: a width of 20 or of 32 both give 4 bytes.
  const size_t rowSize = size_t((width + 31) / 32) * 4;
  // A cursor's mask is width rows (a colour cursor) or twice that (AND on
  // top, XOR below); never look past the rows the mask really has.
  const size_t andRows = size_t(std::min(width, rows));
  // A buffer too small for the stated rows gives -1 rather than reading past it.
  if (rowSize * size_t(rows) > size) return -1;
  auto scan = [&](size_t firstRow, size_t count, uint8_t blank) {
    const uint8_t* start = bits + firstRow * rowSize;
    const size_t length = count * rowSize;
    for (size_t i = 0; i < length; ++i)
      if (start[i] != blank) return int((length - 1 - i) / rowSize);
    return -1;
  };
  // DIB rows run bottom up, so the AND mask (the image's top) is last.
  int row = scan(size_t(rows) - andRows, andRows, 0xFF);
  // The XOR half, whose blank is 0x00, is scanned only when the AND half is all transparent and
  // the mask has both halves.
  if (row < 0 && rows >= 2 * width) row = scan(size_t(rows) - 2 * andRows, andRows, 0x00);
  return row;
}

TSize vxCurrentCursorSize() {
  TSize size{GetSystemMetrics(SM_CXCURSOR), GetSystemMetrics(SM_CYCURSOR)};
  ICONINFO info{};
  // Without icon information the system cursor size is returned.
  if (!GetIconInfo(GetCursor(), &info)) return size;
  BITMAP mask{};
  if (info.hbmMask && vxQueryBitmapInfo(info.hbmMask, mask) && mask.bmBitsPixel == 1 && mask.bmPlanes == 1) {
    const int width = mask.bmWidth, rows = mask.bmHeight;
    DWORD headerSize = 0, imageSize = 0;
    GetDIBSizes(info.hbmMask, headerSize, imageSize);
    std::vector<uint8_t> header(headerSize), bits(imageSize);
    if (!header.empty() && GetDIB(info.hbmMask, nullptr, header.data(), bits.data())) {
      size.cx = width;
      const int row = vxCursorMaskLowestRow(bits.data(), bits.size(), width, rows);
      // The height is the extent below the hotspot: a lowest row of 20 with hotspot y 2 gives 18.
      // When no row is found, the system height stays.
      if (row >= 0) size.cy = row - int(info.yHotspot);
    }
  }
  // GetIconInfo creates these bitmaps, and they are deleted here.
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  return size;
}

// --- Parent background ---------------------------------------------------------------

void vxDrawThemeParentBackground(TWinControl* control, TvxCanvas* canvas, const TRect& rect) {
  HDC entryDC = canvas->DeviceContext();
  // The parent paints itself when it is double buffered or when the theme library is not loaded;
  // otherwise the theme API draws into the canvas's DC.
  if ((control->Parent() && control->Parent()->DoubleBuffered()) || !vdUxThemeLibraryLoaded()) {
    vxDrawParentBackgroundBehind(control, canvas, rect, false);
  } else {
    const RECT r = rect;
    vdUxDrawThemeParentBackground(control->Handle(), entryDC, &r);
  }
  // Asserts that the drawing left the canvas on the DC it came in with.
  vdSoftAssert(canvas->DeviceContext() == entryDC, "vxDrawThemeParentBackground fails");
}

void vxDrawParentBackgroundBehind(TControl* control, TvxCanvas* canvas, const TRect& rect, bool drawSiblings) {
  if (!control || !control->Parent()) return;
  // The parent's client coordinates of the area; the window origin moves by
  // the control's position so that the parent lands where the control is.
  const TRect parentRect = vxShiftedRect(rect, control->Left(), control->Top(), true);
  // Excluding the control stops the child loop at it, so it and the children after it are not
  // painted.
  const std::vector<TControl*> exclusions{control};
  vxPaintControlOnCanvas(control->Parent(), canvas, {-control->Left(), -control->Top()}, drawSiblings, exclusions,
                         true, false, parentRect);
}

void vxPaintControlOnCanvas(TWinControl* control, TvxCanvas* canvas, const TPoint& offset, bool drawChildren,
                            const std::vector<TControl*>& exclusions, bool clipToWindowRegion, bool drawBorder,
                            const TRect& rect) {
  // Destroying controls are skipped.
  if (control->IsDestroying()) return;
  // Everything after this runs inside one saved DC. Both catch blocks exist so the DC is restored
  // and the control state reset when painting throws.
  canvas->PushSavedDC();
  try {
    const TPoint origin = canvas->QueryWindowOrigin();
    canvas->ApplyWindowOrigin({origin.X - offset.X, origin.Y - offset.Y});
    if (canvas->IsRectangleVisible(rect)) {
      const TControlState saved = control->ControlState();
      // csPaintCopy is set only while the messages run and is restored on both paths.
      control->SetControlState(saved | csPaintCopy);
      try {
        IvxBorderPaintQuery* query = Supports<IvxBorderPaintQuery>(control);
        // The border is drawn before any clipping and moves the origin to the client area. A
        // control that answers the query may decline the border.
        if (drawBorder && (!query || query->DrawsBorder())) vxDrawNonClientEdgeOnCanvas(control, canvas);
        if (clipToWindowRegion) vxClipToWindowRegion(control, canvas);
        canvas->IntersectClipWithRect(rect);
        HDC dc = canvas->DeviceContext();
        // The DC travels in the message parameters, so the control erases and paints into this
        // canvas instead of its window.
        control->Perform(WM_ERASEBKGND, WPARAM(dc), LPARAM(dc));
        control->Perform(WM_PAINT, WPARAM(dc), 0);
        if (drawChildren) vxPaintChildrenOnCanvas(control, canvas, drawChildren, exclusions, clipToWindowRegion);
      } catch (...) {
        control->SetControlState(saved);
        throw;
      }
      control->SetControlState(saved);
    }
  } catch (...) {
    canvas->PopSavedDC();
    throw;
  }
  canvas->PopSavedDC();
}

void vxPaintChildrenOnCanvas(TWinControl* control, TvxCanvas* canvas, bool drawChildren,
                             const std::vector<TControl*>& exclusions, bool clipToWindowRegion) {
  for (int i = 0; i < control->ControlCount(); ++i) {
    TControl* child = control->Controls(i);
    // The loop stops at the first excluded child, so every child after it is skipped too.
    if (std::find(exclusions.begin(), exclusions.end(), child) != exclusions.end()) break;
    auto* windowed = dynamic_cast<TWinControl*>(child);
    // Only visible windowed children are painted here.
    if (windowed && windowed->Visible())
      vxPaintChildOnCanvas(control, windowed, canvas, drawChildren, exclusions, clipToWindowRegion);
  }
}

void vxPaintChildOnCanvas(TWinControl* parent, TWinControl* child, TvxCanvas* canvas, bool drawChildren,
                          const std::vector<TControl*>& exclusions, bool clipToWindowRegion) {
  const TPoint childOrigin = child->ClientOrigin(), parentOrigin = parent->ClientOrigin();
  // Both origins are in screen coordinates, so the difference is the child's client position
  // inside the parent's client area.
  const TPoint offset{childOrigin.X - parentOrigin.X, childOrigin.Y - parentOrigin.Y};
  vxPaintControlOnCanvas(child, canvas, offset, drawChildren, exclusions, clipToWindowRegion, true,
                         child->ClientRect());
}

void vxDrawNonClientEdgeOnCanvas(TWinControl* control, TvxCanvas* canvas) {
  HWND wnd = control->Handle();
  const LONG_PTR style = GetWindowLongPtrA(wnd, GWL_STYLE), exStyle = GetWindowLongPtrA(wnd, GWL_EXSTYLE);
  UINT edge, flags;
  // A client edge draws a sunken edge and WS_BORDER a single mono line; any other window draws
  // nothing.
  if (exStyle & WS_EX_CLIENTEDGE) {
    edge = EDGE_SUNKEN;
    flags = BF_RECT | BF_ADJUST;
  } else if (style & WS_BORDER) {
    edge = BDR_RAISEDOUTER | BDR_SUNKENOUTER;
    flags = BF_RECT | BF_ADJUST | BF_MONO;
  } else {
    return;
  }
  RECT window;
  GetWindowRect(wnd, &window);
  const TPoint client = control->ClientOrigin();
  // The window rectangle relative to the client origin, so its corner is negative by the width of
  // the non-client part.
  RECT r{window.left - client.X, window.top - client.Y, window.right - client.X, window.bottom - client.Y};
  DrawEdge(canvas->DeviceContext(), &r, edge, flags);
  // BF_ADJUST leaves r as the area inside the edge. The clip narrows to that area and the origin
  // moves by its corner.
  canvas->IntersectClipWithRect({r.left, r.top, r.right, r.bottom});
  const TPoint origin = canvas->QueryWindowOrigin();
  canvas->ApplyWindowOrigin({origin.X - r.left, origin.Y - r.top});
}

void vxClipToWindowRegion(TWinControl* control, TvxCanvas* canvas) {
  // Windows without a handle keep the current clip.
  if (!control->HandleAllocated()) return;
  HWND wnd = control->Handle();
  auto region = std::make_unique<TvxRegion>();
  const int kind = GetWindowRgn(wnd, region->Handle());
  // With no window region the clip stays unchanged.
  if (kind != SIMPLEREGION && kind != COMPLEXREGION) return;
  // The window region is relative to the window's corner; the canvas works
  // in client coordinates.
  RECT window;
  GetWindowRect(wnd, &window);
  const TPoint client = control->ClientOrigin();
  // With window.left 100 and client.X 102, the region moves by -2.
  region->Shift(window.left - client.X, window.top - client.Y);
  canvas->ApplyClipRegion(std::move(region), roIntersect, true);
}

// --- Module ---------------------------------------------------------------------------

TvxAlphaBlendProc vxAlphaBlendEntry() { return Graphics().alphaBlend; }

void vxGraphicsInitialize() {
  TvxGraphicsState& s = Graphics();
  // Clearing the flag lets the shared canvases be made again after an earlier finalize.
  s.finalizing = false;
  if (s.msimg32.Load("msimg32.dll")) s.alphaBlend = s.msimg32.ProcAs<TvxAlphaBlendProc>("AlphaBlend");
  // SetProcessDPIAware is looked up at run time and called only above major version 5. It runs
  // before the DPI is read, so the read reflects the process's awareness.
  if (vdWin32MajorVersion() > 5) {
    using TSetProcessDPIAware = BOOL(WINAPI*)();
    if (HMODULE user32 = GetModuleHandleA("user32.dll"))
      if (auto aware = reinterpret_cast<TSetProcessDPIAware>(
              reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDPIAware"))))
        aware();
  }
  vxRegisterBitmapClasses();
  HDC dc = GetDC(nullptr);
  s.dpi = {GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY)};
  ReleaseDC(nullptr, dc);
}

void vxGraphicsFinalize() {
  TvxGraphicsState& s = Graphics();
  // The flag is set first, so the instance functions return null instead of making new canvases
  // while teardown runs.
  s.finalizing = true;
  s.screenCanvas.reset();
  s.paintCanvas.reset();
  vxFreeScratchBitmaps();
  // The entry is cleared before msimg32 is freed, so vxAlphaBlendEntry cannot hand out a pointer
  // into an unloaded library.
  s.alphaBlend = nullptr;
  s.msimg32.Free();
}
