/*
 * Wraps GDI drawing for the UI layer. Fonts, brushes and pens keep their attributes and build a
 * GDI handle only when it is asked for. They fire Changing before and Changed after each change,
 * and those handlers are how a canvas knows to take an object out of its DC before the handle is
 * deleted. TCanvas selects only the objects a drawing call needs and records them in selected_, so
 * it can restore the DC's originals later. TBitmap keeps a top-down DIB section whose memory DC is
 * its canvas, and TIcon keeps an icon handle plus the file bytes it was loaded from. TPicture owns
 * one graphic and picks its class from a registry of file extensions.
 */
#include "platform/ui/Graphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>

#include "platform/OsFiles.h"
#include "platform/ui/PictureFormats.h"

// Returns the font charset that matches the process's ANSI code page, or ANSI_CHARSET when GDI
// finds none for it.
uint8_t GetDefFontCharSet() {
  CHARSETINFO info{};
  // With TCI_SRCCODEPAGE, TranslateCharsetInfo reads the code page from the pointer argument's own
  // value, not from memory it points to.
  if (!TranslateCharsetInfo(reinterpret_cast<DWORD*>(uintptr_t(GetACP())), &info, TCI_SRCCODEPAGE))
    return ANSI_CHARSET;
  return uint8_t(info.ciCharset);
}

namespace {

// The header of a DIB of the bitmap: its size and its depth, rounded up to
// one the DIB format has.
bool DIBHeaderOf(HBITMAP bitmap, BITMAPINFOHEADER& header) {
  BITMAP b{};
  if (!bitmap || !GetObjectA(bitmap, sizeof b, &b)) return false;
  // Planes times bits per plane is the depth. It is rounded up to the next depth a DIB allows: for
  // example 15 becomes 16 and 2 becomes 4.
  const int depth = b.bmBitsPixel * b.bmPlanes;
  header = {};
  header.biSize = sizeof header;
  header.biWidth = b.bmWidth;
  header.biHeight = b.bmHeight;
  header.biPlanes = 1;
  header.biBitCount = WORD(depth <= 1 ? 1 : depth <= 4 ? 4 : depth <= 8 ? 8 : depth <= 16 ? 16 : depth <= 24 ? 24 : 32);
  header.biCompression = BI_RGB;
  // Each row is padded to a whole number of 32-bit words. For example, a width of 10 at 24 bits
  // gives (240 + 31) / 32 * 4 = 32 bytes per row, times the number of rows.
  header.biSizeImage = DWORD((int64_t(b.bmWidth) * header.biBitCount + 31) / 32 * 4 * std::abs(b.bmHeight));
  return true;
}

DWORD ColorTableSize(const BITMAPINFOHEADER& header) {
  // Only depths of 8 bits or fewer carry a colour table, with one RGBQUAD per possible index: 8
  // bits needs 4 << 8 = 1024 bytes.
  return header.biBitCount <= 8 ? DWORD(sizeof(RGBQUAD)) << header.biBitCount : 0;
}

}  // namespace

// Reports the buffer sizes a caller must allocate before calling GetDIB. Both sizes are 0 when the
// bitmap is null or cannot be read.
void GetDIBSizes(HBITMAP bitmap, DWORD& infoHeaderSize, DWORD& imageSize) {
  BITMAPINFOHEADER header{};
  if (!DIBHeaderOf(bitmap, header)) {
    infoHeaderSize = imageSize = 0;
    return;
  }
  infoHeaderSize = header.biSize + ColorTableSize(header);
  imageSize = header.biSizeImage;
}

// bitmapInfo must hold at least infoHeaderSize bytes, and bits must hold imageSize bytes, both
// taken from GetDIBSizes. The header written here is the format GetDIBits is asked for, and
// GetDIBits writes the colour table after it. The result is true only if every row was read.
bool GetDIB(HBITMAP bitmap, HPALETTE palette, void* bitmapInfo, void* bits) {
  auto& header = *static_cast<BITMAPINFOHEADER*>(bitmapInfo);
  if (!DIBHeaderOf(bitmap, header)) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  HPALETTE oldPalette = nullptr;
  if (palette) {
    // The palette is selected and realized so that palette-based colours resolve against it while
    // the bits are read. The DC's own palette is put back before the DC is deleted.
    oldPalette = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  const int rows = std::abs(header.biHeight);
  const int read = GetDIBits(dc, bitmap, 0, UINT(rows), bits, static_cast<BITMAPINFO*>(bitmapInfo), DIB_RGB_COLORS);
  if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
  DeleteDC(dc);
  return read == rows;
}

// clNone yields black (0), and clDefault is treated as clWindow. A colour whose top byte is 0xFF
// names a system colour by its low byte, and any other colour keeps only its low 24 bits as RGB.
COLORREF ColorToRGB(TColor color) {
  if (color == clNone) return 0;
  if (color == clDefault) color = clWindow;
  if (uint32_t(color) >> 24 == 0xFF) return GetSysColor(color & 0xFF);
  return COLORREF(color) & 0xFFFFFF;
}

// --- TGraphicsObject ------------------------------------------------------------

void TGraphicsObject::Changing() {
  // Fires before the change, so a canvas can take the object out of its DC while the old handle is
  // still valid.
  if (OnChanging) OnChanging();
}

void TGraphicsObject::Changed() {
  if (OnChange) OnChange(this);
}

// --- Faces -----------------------------------------------------------------------------

namespace {

// A new GDI object made from an existing one's description: what a copy
// of a taken-over font, brush or pen draws with.
template <typename Description, typename Handle>
Handle RemadeFrom(Handle source, Handle(WINAPI* make)(const Description*)) {
  // If the source cannot be read, the description stays zeroed, and the new object is made from
  // those defaults.
  Description description{};
  GetObjectA(source, sizeof description, &description);
  return make(&description);
}

// The face GDI draws a font of this name with: the font mapper gives some
// face for any name.
String DrawnFace(const String& name) {
  // Any height will do, because only the face name GDI picks is read back.
  LOGFONTA lf{};
  lf.lfHeight = -12;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(lf.lfFaceName, name.c_str(), LF_FACESIZE);
  const HFONT font = CreateFontIndirectA(&lf);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ saved = SelectObject(dc, font);
  char face[LF_FACESIZE] = {};
  // GetTextFaceA reports the face the mapper actually chose for this request, which may differ
  // from the requested name.
  GetTextFaceA(dc, LF_FACESIZE, face);
  SelectObject(dc, saved);
  DeleteDC(dc);
  DeleteObject(font);
  return face;
}

// Enumeration callback. It marks the flag and returns 0, so enumeration stops at the first font
// listed.
int CALLBACK NoteFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

// Whether the system has the face: drawn under its own name, or listed
// (a face the mapper draws with another of its family's names).
bool HasFace(const String& name) {
  // A name the mapper draws as itself needs no enumeration.
  if (AnsiSameText(DrawnFace(name), name)) return true;
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(lf.lfFaceName, name.c_str(), LF_FACESIZE);
  bool found = false;
  const HDC dc = CreateCompatibleDC(nullptr);
  // With a face name and DEFAULT_CHARSET, the enumeration lists only fonts of that face, in any
  // charset.
  EnumFontFamiliesExA(dc, &lf, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
  DeleteDC(dc);
  return found;
}

}  // namespace

// Computed once per process by a function-local static and reused afterwards; C++ makes the first
// initialisation thread-safe.
String SystemDefaultFace() {
  // The message font's name may itself be an alias ("MS Shell Dlg") that
  // names no face file: the face drawn for it is the one to ask for.
  static const String face = [] {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return DrawnFace(metrics.lfMessageFont.lfFaceName);
  }();
  return face;
}

// Returns the name itself if the system has that face, or else the system default face. Answers
// are cached per name under a mutex, so later lookups cost a map search. An empty name is returned
// unchanged and is never cached.
String FaceOnSystem(const String& name) {
  if (name.empty()) return name;
  static std::mutex lock;
  static std::map<String, String> faces;
  const std::lock_guard<std::mutex> hold(lock);
  auto known = faces.find(name);
  // The lock is held while HasFace runs, so concurrent first lookups wait for each other rather
  // than probing GDI twice.
  if (known == faces.end()) known = faces.emplace(name, HasFace(name) ? name : SystemDefaultFace()).first;
  return known->second;
}

// --- TFont ---------------------------------------------------------------------------

TFont::TFont() = default;

// The font owns any handle it holds, including one given through SetHandle, so that handle is
// deleted here too.
TFont::~TFont() { FreeHandle(); }

// Clearing taken_ makes the next Handle() build the font from the stored attributes.
void TFont::FreeHandle() {
  if (handle_) DeleteObject(handle_);
  handle_ = nullptr;
  taken_ = false;
}

// Shared setter. An equal value does nothing and sends no notifications. Otherwise Changing runs
// first so a canvas can deselect the font, then the handle is freed so Handle() rebuilds it with
// the new value.
template <typename T>
void TFont::Set(T& field, const T& value) {
  if (field == value) return;
  Changing();
  FreeHandle();
  field = value;
  Changed();
}

void TFont::SetName(const String& name) { Set(name_, name); }
void TFont::SetHeight(int height) { Set(height_, height); }
// A negative height is a character height in pixels. For example, a height of -16 at 96 pixels per
// inch gives -MulDiv(-16, 72, 96) = 12 points, and SetSize(12) gives back -MulDiv(12, 96, 72) =
// -16.
int TFont::Size() const { return -MulDiv(height_, 72, PixelsPerInch); }
void TFont::SetSize(int points) { SetHeight(-MulDiv(points, PixelsPerInch, 72)); }
void TFont::SetStyle(TFontStyles style) { Set(style_, style); }
void TFont::SetCharset(uint8_t charset) { Set(charset_, charset); }
void TFont::SetPitch(TFontPitch pitch) { Set(pitch_, pitch); }
void TFont::SetOrientation(int tenths) { Set(orientation_, tenths); }

// The colour is not part of the GDI font: no handle to remake.
void TFont::SetColor(TColor color) {
  if (color_ == color) return;
  color_ = color;
  Changed();
}

// Compares only the attributes that go into the LOGFONT, so two fonts that differ only in colour
// can share a GDI font.
bool TFont::SameGdiFont(const TFont& o) const {
  return name_ == o.name_ && height_ == o.height_ && style_ == o.style_ && charset_ == o.charset_ &&
         pitch_ == o.pitch_ && orientation_ == o.orientation_;
}

bool TFont::SameAs(const TFont& o) const { return SameGdiFont(o) && color_ == o.color_; }

// A copy of a taken-over font is a font made from the same LOGFONT: its
// attributes alone would lose what they cannot say.
void TFont::Assign(const TPersistent* source) {
  // A source that is not a TFont is passed to the base class.
  auto* src = dynamic_cast<const TFont*>(source);
  if (!src) return TGraphicsObject::Assign(source);
  // When neither side holds a taken handle, equal attributes mean an equal GDI font. In that case
  // an identical source returns without any notification.
  const bool sameHandle = !taken_ && !src->taken_;
  if (sameHandle && SameAs(*src)) return;
  Changing();
  // The colour is no part of the GDI font: a change of colour alone keeps it.
  if (!sameHandle || !SameGdiFont(*src)) FreeHandle();
  // A taken source handle is copied by remaking it from its LOGFONT. The copy counts as taken,
  // unless remaking fails, in which case Handle() later rebuilds from the copied attributes.
  if (src->taken_) {
    handle_ = RemadeFrom(src->handle_, CreateFontIndirectA);
    taken_ = handle_ != nullptr;
  }
  name_ = src->name_;
  height_ = src->height_;
  style_ = src->style_;
  color_ = src->color_;
  charset_ = src->charset_;
  pitch_ = src->pitch_;
  orientation_ = src->orientation_;
  Changed();
}

// Builds the GDI font lazily and keeps it until a setter, Assign or SetHandle frees it.
HFONT TFont::Handle() {
  if (handle_) return handle_;
  LOGFONTA lf{};
  lf.lfHeight = height_;
  lf.lfEscapement = orientation_;
  lf.lfOrientation = orientation_;
  // Only bold or normal weight is requested, because the style has no finer weight.
  lf.lfWeight = (style_ & fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (style_ & fsItalic) != 0;
  lf.lfUnderline = (style_ & fsUnderline) != 0;
  lf.lfStrikeOut = (style_ & fsStrikeOut) != 0;
  lf.lfCharSet = charset_;
  // A raster face draws upright whatever the escapement: turned text asks
  // for a TrueType face, which turns.
  lf.lfOutPrecision = orientation_ != 0 ? OUT_TT_ONLY_PRECIS : OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  // Any pitch other than fixed or variable asks for the default pitch.
  lf.lfPitchAndFamily = pitch_ == fpFixed ? FIXED_PITCH : pitch_ == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
  // A face the system lacks would leave the choice to the font mapper,
  // which may take any face (one of symbols, among them): the system's
  // default face is taken instead.
  lstrcpynA(lf.lfFaceName, FaceOnSystem(name_).c_str(), LF_FACESIZE);
  handle_ = CreateFontIndirectA(&lf);
  if (!handle_) throw EOutOfResources("Out of system resources");
  return handle_;
}

// Adopts the font, which the object then deletes when it is freed or destroyed. A handle
// GetObjectA cannot read is ignored without notifications. The attributes are read back from its
// LOGFONT; pitch_ keeps its old value, and any weight from FW_BOLD up counts as bold.
void TFont::SetHandle(HFONT font) {
  if (font == handle_) return;
  LOGFONTA lf{};
  if (!GetObjectA(font, sizeof lf, &lf)) return;
  Changing();
  FreeHandle();
  handle_ = font;
  taken_ = true;
  name_ = lf.lfFaceName;
  height_ = lf.lfHeight;
  style_ = (lf.lfWeight >= FW_BOLD ? fsBold : 0) | (lf.lfItalic ? fsItalic : 0) |
           (lf.lfUnderline ? fsUnderline : 0) | (lf.lfStrikeOut ? fsStrikeOut : 0);
  charset_ = lf.lfCharSet;
  orientation_ = lf.lfEscapement;
  Changed();
}

// --- TBrush ----------------------------------------------------------------------

TBrush::~TBrush() { FreeHandle(); }

// As in TFont, freeing also drops the taken flag, so the next Handle() builds from the attributes.
void TBrush::FreeHandle() {
  if (handle_) DeleteObject(handle_);
  handle_ = nullptr;
  taken_ = false;
}

// Setting a colour on a clear brush makes it solid, even when the colour is unchanged. For
// example, a clear brush given its own colour still turns bsSolid and sends notifications.
void TBrush::SetColor(TColor color) {
  if (color_ == color && style_ != bsClear) return;
  Changing();
  FreeHandle();
  color_ = color;
  if (style_ == bsClear) style_ = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
  if (style_ == style) return;
  Changing();
  FreeHandle();
  style_ = style;
  Changed();
}

// Any change of pattern bitmap frees the handle, because a pattern takes precedence over the style
// in Handle().
void TBrush::SetBitmap(TBitmap* bitmap) {
  if (bitmap_ == bitmap) return;
  Changing();
  FreeHandle();
  bitmap_ = bitmap;
  Changed();
}

// Unlike TFont::Assign, this always frees the handle and sends notifications, even for an
// identical source. The pattern bitmap is shared by pointer, not copied.
void TBrush::Assign(const TPersistent* source) {
  auto* src = dynamic_cast<const TBrush*>(source);
  if (!src) return TGraphicsObject::Assign(source);
  Changing();
  FreeHandle();
  color_ = src->color_;
  style_ = src->style_;
  bitmap_ = src->bitmap_;
  if (src->taken_) {
    handle_ = RemadeFrom(src->handle_, CreateBrushIndirect);
    taken_ = handle_ != nullptr;
  }
  Changed();
}

void TBrush::SetHandle(HBRUSH brush) {
  if (brush == handle_) return;
  LOGBRUSH lb{};
  if (!GetObjectA(brush, sizeof lb, &lb)) return;
  // Listed in HS_ index order, so lbHatch picks a style directly. A hatch index outside the table
  // falls through to bsSolid, and so does a pattern brush.
  static constexpr TBrushStyle hatches[] = {bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross};
  Changing();
  FreeHandle();
  handle_ = brush;
  taken_ = true;
  color_ = TColor(lb.lbColor);
  bitmap_ = nullptr;
  if (lb.lbStyle == BS_NULL)
    style_ = bsClear;
  else if (lb.lbStyle == BS_HATCHED && lb.lbHatch < std::size(hatches))
    style_ = hatches[lb.lbHatch];
  else
    style_ = bsSolid;
  Changed();
}

// Precedence: a non-empty pattern bitmap wins over any style, then clear, then solid, then
// hatched.
HBRUSH TBrush::Handle() {
  if (handle_) return handle_;
  LOGBRUSH lb{};
  if (bitmap_ && !bitmap_->Empty()) {
    lb.lbStyle = BS_PATTERN;
    // A BS_PATTERN brush takes the bitmap's handle in lbHatch. Calling Handle() on the bitmap
    // creates its surface if needed.
    lb.lbHatch = ULONG_PTR(bitmap_->Handle());
  } else if (style_ == bsClear) {
    lb.lbStyle = BS_NULL;
  } else if (style_ == bsSolid) {
    lb.lbStyle = BS_SOLID;
    lb.lbColor = ColorToRGB(color_);
  } else {
    static const int hatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
    lb.lbStyle = BS_HATCHED;
    lb.lbColor = ColorToRGB(color_);
    // This relies on the hatch styles following bsHorizontal consecutively, in the same order as
    // the table above.
    lb.lbHatch = hatches[style_ - bsHorizontal];
  }
  handle_ = CreateBrushIndirect(&lb);
  if (!handle_) throw EOutOfResources("Out of system resources");
  return handle_;
}

// --- TPen ----------------------------------------------------------------------------

int PenModeToRop2(TPenMode mode) {
  // Indexed by TPenMode, so the enum must list its 16 modes in this order.
  static const int rop2[] = {R2_BLACK,       R2_WHITE,      R2_NOP,        R2_NOT,
                             R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                             R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,   R2_NOTMERGEPEN,
                             R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,     R2_NOTXORPEN};
  return rop2[mode];
}

// The pen owns its handle, taken or built, and deletes it here.
TPen::~TPen() { FreeHandle(); }

void TPen::FreeHandle() {
  if (handle_) DeleteObject(handle_);
  handle_ = nullptr;
  taken_ = false;
}

void TPen::SetColor(TColor color) {
  if (color_ == color) return;
  Changing();
  FreeHandle();
  color_ = color;
  Changed();
}

// A negative width is ignored without notification. Width 0 is kept, which GDI draws one pixel
// wide.
void TPen::SetWidth(int width) {
  if (width_ == width || width < 0) return;
  Changing();
  FreeHandle();
  width_ = width;
  Changed();
}

void TPen::SetStyle(TPenStyle style) {
  if (style_ == style) return;
  Changing();
  FreeHandle();
  style_ = style;
  Changed();
}

// The mode is a property of the DC, not of the GDI pen.
void TPen::SetMode(TPenMode mode) {
  if (mode_ == mode) return;
  mode_ = mode;
  Changed();
}

// Always frees the handle and sends notifications. A taken source handle is remade from its LOGPEN
// so that its GDI attributes carry over.
void TPen::Assign(const TPersistent* source) {
  auto* src = dynamic_cast<const TPen*>(source);
  if (!src) return TGraphicsObject::Assign(source);
  Changing();
  FreeHandle();
  color_ = src->color_;
  width_ = src->width_;
  style_ = src->style_;
  mode_ = src->mode_;
  if (src->taken_) {
    handle_ = RemadeFrom(src->handle_, CreatePenIndirect);
    taken_ = handle_ != nullptr;
  }
  Changed();
}

void TPen::SetHandle(HPEN pen) {
  if (pen == handle_) return;
  LOGPEN lp{};
  if (!GetObjectA(pen, sizeof lp, &lp)) return;
  Changing();
  FreeHandle();
  handle_ = pen;
  taken_ = true;
  color_ = TColor(lp.lopnColor);
  // Only the low byte holds the basic style. A style beyond PS_INSIDEFRAME has no TPenStyle, so it
  // becomes psSolid; the mode is left as it was.
  const UINT style = lp.lopnStyle & 0xFF;
  style_ = style <= PS_INSIDEFRAME ? TPenStyle(style) : psSolid;
  width_ = lp.lopnWidth.x;
  Changed();
}

HPEN TPen::Handle() {
  if (handle_) return handle_;
  // Indexed by TPenStyle, which must follow this order.
  static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
  handle_ = CreatePen(styles[style_], width_, ColorToRGB(color_));
  if (!handle_) throw EOutOfResources("Out of system resources");
  return handle_;
}

// --- TCanvas -------------------------------------------------------------------------

TCanvas::TCanvas() {
  // Before a font, pen or brush frees its handle it must leave the DC.
  font_.OnChanging = [this] { Deselect(csFont); };
  // OnChange also deselects, because a colour or mode change on its own frees no handle. The next
  // Ready then reselects and reapplies the text colour, ROP2 or background.
  pen_.OnChanging = [this] { Deselect(csPen); };
  brush_.OnChanging = [this] { Deselect(csBrush); };
  font_.OnChange = [this](TObject*) { Deselect(csFont); };
  pen_.OnChange = [this](TObject*) { Deselect(csPen); };
  brush_.OnChange = [this](TObject*) { Deselect(csBrush); };
}

// Detaches the DC first, so the font, pen and brush are out of it before their handles are
// destroyed with them.
TCanvas::~TCanvas() { SetHandle(nullptr); }

// needs is a mask of csFont, csPen and csBrush. Only objects not yet selected are selected: for
// example, with only csFont selected, a call needing csPen|csBrush selects just those two. A DC
// comes from the virtual CreateHandle, and the call throws if there is still none.
HDC TCanvas::Ready(uint8_t needs) {
  if (!dc_) CreateHandle();
  if (!dc_) throw EInvalidOperation("Canvas does not allow drawing");
  if (needs & ~selected_)
    Select(needs & ~selected_);
  else if (needs & csBrush)
    AreaBrush(dc_);  // someone may have set the DC brush's colour meanwhile
  return dc_;
}

void TCanvas::SetHandle(HDC dc) {
  if (dc_ == dc) return;
  DeselectHandles();
  dc_ = dc;
}

// Puts back the objects the DC held before Select, but only for bits that are actually selected.
// Without a DC, every bit is simply cleared.
void TCanvas::Deselect(uint8_t objects) {
  objects &= selected_;
  if (!dc_) objects = 0;
  if (objects & csFont) SelectObject(dc_, savedFont_);
  if (objects & csPen) SelectObject(dc_, savedPen_);
  if (objects & csBrush) SelectObject(dc_, savedBrush_);
  selected_ = dc_ ? uint8_t(selected_ & ~objects) : 0;
}

// Saves each object the DC held before, so Deselect can restore it. The DC settings tied to each
// object are set alongside it.
void TCanvas::Select(uint8_t objects) {
  HDC dc = dc_;
  if (objects & csFont) {
    savedFont_ = SelectObject(dc, font_.Handle());
    SetTextColor(dc, ColorToRGB(font_.Color()));
  }
  if (objects & csPen) {
    savedPen_ = SelectObject(dc, pen_.Handle());
    SetROP2(dc, PenModeToRop2(pen_.Mode()));
  }
  if (objects & csBrush) {
    // Uses AreaBrush, so a plain solid colour uses the DC brush rather than a brush object.
    savedBrush_ = SelectObject(dc, AreaBrush(dc));
    SetBkColor(dc, ColorToRGB(brush_.Color()));
    SetBkMode(dc, brush_.Style() == bsClear ? TRANSPARENT : OPAQUE);
  }
  // The stretch mode is set once, when the DC goes from no selected objects to some.
  if (selected_ == 0) SetStretchBltMode(dc, COLORONCOLOR);
  selected_ |= objects;
}

TPoint TCanvas::PenPos() {
  POINT p{};
  GetCurrentPositionEx(Ready(0), &p);
  return TPoint(p);
}

// Each Lock must be paired with an Unlock; lockCount_ counts the holds currently taken.
void TCanvas::Lock() {
  lock_.lock();
  ++lockCount_;
}

void TCanvas::Unlock() {
  --lockCount_;
  lock_.unlock();
}

// Never blocks: it returns false, and leaves the count unchanged, when the lock is busy.
bool TCanvas::TryLock() {
  if (!lock_.try_lock()) return false;
  ++lockCount_;
  return true;
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

void TCanvas::MoveTo(int x, int y) { MoveToEx(Ready(0), x, y, nullptr); }

// Each drawing call is wrapped in Changing and Changed, and readies exactly the objects its GDI
// call draws with: the pen for lines, the pen and brush for filled shapes.
void TCanvas::LineTo(int x, int y) {
  Changing();
  ::LineTo(Ready(csPen), x, y);
  Changed();
}

void TCanvas::Rectangle(const TRect& r) {
  Changing();
  ::Rectangle(Ready(csPen | csBrush), r.Left, r.Top, r.Right, r.Bottom);
  Changed();
}

void TCanvas::RoundRect(const TRect& r, int cw, int ch) {
  Changing();
  ::RoundRect(Ready(csPen | csBrush), r.Left, r.Top, r.Right, r.Bottom, cw, ch);
  Changed();
}

void TCanvas::Ellipse(const TRect& r) {
  Changing();
  ::Ellipse(Ready(csPen | csBrush), r.Left, r.Top, r.Right, r.Bottom);
  Changed();
}

void TCanvas::Polygon(const TPoint* points, int count) {
  // Each TPoint is converted to a POINT for GDI. points must hold at least count entries.
  std::vector<POINT> pts(points, points + count);
  Changing();
  ::Polygon(Ready(csPen | csBrush), pts.data(), count);
  Changed();
}

void TCanvas::Polyline(const TPoint* points, int count) {
  std::vector<POINT> pts(points, points + count);
  Changing();
  ::Polyline(Ready(csPen), pts.data(), count);
  Changed();
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Changing();
  ::Arc(Ready(csPen), x1, y1, x2, y2, x3, y3, x4, y4);
  Changed();
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Changing();
  ::Pie(Ready(csPen | csBrush), x1, y1, x2, y2, x3, y3, x4, y4);
  Changed();
}

// A plain solid brush is the DC's own brush in its colour: painters fill
// many small strips in changing colours, and a brush object made and freed
// for each one would cost more than the fill.
HBRUSH TCanvas::AreaBrush(HDC dc) {
  // A non-empty pattern bitmap, a taken handle or a hatched or clear style needs the real brush
  // object.
  const bool pattern = brush_.Bitmap() && !brush_.Bitmap()->Empty();
  if (pattern || brush_.HandleTaken() || brush_.Style() != bsSolid) return brush_.Handle();
  // A negative TColor has its top bit set, which marks a system colour. Its cached system brush is
  // shared by the system and is not freed.
  if (brush_.Color() < 0)
    return GetSysColorBrush(brush_.Color() & 0xFF);
  // The DC brush colour belongs to the DC, so it is set again on every call; this is also why
  // Ready calls AreaBrush even when the brush is already selected.
  SetDCBrushColor(dc, ColorToRGB(brush_.Color()));
  return static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
}

// The brush is passed to FillRect directly, so Ready selects nothing here.
void TCanvas::FillRect(const TRect& r) {
  RECT rc = r;
  Changing();
  HDC dc = Ready(0);
  ::FillRect(dc, &rc, AreaBrush(dc));
  Changed();
}

void TCanvas::FrameRect(const TRect& r) {
  RECT rc = r;
  Changing();
  HDC dc = Ready(0);
  ::FrameRect(dc, &rc, AreaBrush(dc));
  Changed();
}

// All objects are readied, and the rectangle is drawn as an XOR, so drawing the same rectangle
// twice removes it.
void TCanvas::DrawFocusRect(const TRect& r) {
  RECT rc = r;
  Changing();
  ::DrawFocusRect(Ready(csAllObjects), &rc);
  Changed();
}

void TCanvas::FloodFill(int x, int y, TColor color, bool surface) {
  Changing();
  ExtFloodFill(Ready(csBrush), x, y, ColorToRGB(color), surface ? FLOODFILLSURFACE : FLOODFILLBORDER);
  Changed();
}

// The pen position is moved to just past the text, so a following TextOut continues where this one
// ended.
void TCanvas::TextOut(int x, int y, const String& text) {
  Changing();
  ExtTextOutA(Ready(csFont | csBrush), x, y, 0, nullptr, text.data(), UINT(text.size()), nullptr);
  MoveTo(x + TextWidth(text), y);
  Changed();
}

void TCanvas::TextRect(const TRect& r, int x, int y, const String& text) {
  RECT rc = r;
  // The clip rectangle is also filled with the background colour unless the brush is clear.
  UINT options = ETO_CLIPPED | (brush_.Style() != bsClear ? ETO_OPAQUE : 0);
  Changing();
  ExtTextOutA(Ready(csFont | csBrush), x, y, options, &rc, text.data(), UINT(text.size()), nullptr);
  Changed();
}

TSize TCanvas::TextExtent(const String& text) {
  SIZE s{};
  GetTextExtentPoint32A(Ready(csFont), text.data(), int(text.size()), &s);
  return {s.cx, s.cy};
}

// The graphic is drawn at its own size with its top-left at (x, y). Nothing happens, and no
// notifications fire, for a null or empty graphic.
void TCanvas::Draw(int x, int y, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  Changing();
  // Makes sure a DC exists, with the canvas objects selected, before the graphic draws through
  // canvas.Handle().
  Ready(csAllObjects);
  graphic->Draw(*this, Bounds(x, y, graphic->Width(), graphic->Height()));
  Changed();
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  Changing();
  Ready(csAllObjects);
  graphic->Draw(*this, r);
  Changed();
}

// Both canvases are readied, and the copy stretches when the two rectangles differ in size, using
// copyMode_ as the raster operation.
void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& src) {
  Changing();
  StretchBlt(Ready(csAllObjects), dest.Left, dest.Top, dest.Width(), dest.Height(), source->Ready(csAllObjects), src.Left, src.Top,
             src.Width(), src.Height(), copyMode_);
  Changed();
}

// Returns the raw COLORREF from GetPixel, with no system-colour mapping.
TColor TCanvas::Pixel(int x, int y) { return TColor(GetPixel(Ready(0), x, y)); }

void TCanvas::SetPixel(int x, int y, TColor color) {
  Changing();
  ::SetPixel(Ready(0), x, y, ColorToRGB(color));
  Changed();
}

TRect TCanvas::ClipRect() {
  RECT r{};
  GetClipBox(Ready(0), &r);
  return TRect(r);
}

// --- TGraphic ------------------------------------------------------------------------

void TGraphic::SetTransparent(bool value) {
  if (transparent_ == value) return;
  transparent_ = value;
  Changed();
}

void TGraphic::Changed() {
  if (OnChange) OnChange(this);
}

void TGraphic::LoadFromFile(const String& fileName) {
  // Other processes may still read the file while it loads, but not write it.
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

void TGraphic::SaveToFile(const String& fileName) {
  TFileStream stream(fileName, fmCreate);
  SaveToStream(stream);
}

// --- TBitmap -------------------------------------------------------------------------

// The canvas of a bitmap: a memory DC with the bitmap selected, made on
// demand and given up by Dormant or when the image is remade.
class TBitmap::TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* bitmap) : bitmap_(bitmap) {}
  ~TBitmapCanvas() override { FreeContext(); }

  // The canvas detaches first, which restores its pen, brush and font. Then the original bitmap
  // goes back into the DC, so the image is no longer selected anywhere when the DC is deleted.
  void FreeContext() {
    HDC dc = RawHandle();
    if (!dc) return;
    SetHandle(nullptr);
    SelectObject(dc, oldBitmap_);
    DeleteDC(dc);
  }

 protected:
  // bitmap_->Handle() may first create the 1x1 surface of an empty bitmap.
  void CreateHandle() override {
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) throw EOutOfResources("Out of system resources");
    oldBitmap_ = SelectObject(dc, bitmap_->Handle());
    SetHandle(dc);
  }

 private:
  TBitmap* bitmap_;
  HGDIOBJ oldBitmap_ = nullptr;
};

namespace {

// pf15bit and pf16bit both use 16 bits per pixel. Any other format, including pfDevice and
// pfCustom, counts as 24.
int BitsOf(TPixelFormat f) {
  switch (f) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf32bit: return 32;
    default: return 24;
  }
}

// 16 bits maps to pf15bit, because a plain BI_RGB 16-bit DIB is laid out 5-5-5. The 5-6-5 layout
// comes only from an explicit pf16bit.
TPixelFormat FormatOf(int bits) {
  switch (bits) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 16: return pf15bit;
    case 32: return pf32bit;
    default: return pf24bit;
  }
}

// The grey ramp a palette format starts with (black to white).
std::vector<RGBQUAD> GreyPalette(int bits) {
  // Evenly spaced greys. For example, 1 bit gives 0 and 255, and 4 bits gives 0, 17, 34 and so on
  // up to 255.
  int n = 1 << bits;
  std::vector<RGBQUAD> pal(n);
  for (int i = 0; i < n; ++i) {
    BYTE v = BYTE(i * 255 / (n - 1));
    pal[i] = RGBQUAD{v, v, v, 0};
  }
  return pal;
}

}  // namespace

TBitmap::TBitmap() : canvas_(std::make_unique<TBitmapCanvas>(this)) {}

TBitmap::~TBitmap() { FreeImage(); }

// The canvas gives up its DC before the bitmap is deleted. bits_ belongs to the DIB section, so it
// is only cleared here.
void TBitmap::FreeImage() {
  canvas_->FreeContext();
  if (handle_) DeleteObject(handle_);
  handle_ = nullptr;
  bits_ = nullptr;
  if (palette_) DeleteObject(palette_);
  palette_ = nullptr;
  paletteColors_.clear();
}

// Rows are padded to 4 bytes. For example, a width of 3 at 24 bits gives (72 + 31) / 32 * 4 = 12
// bytes, 9 of them pixels.
int TBitmap::BytesPerRow() const { return ((width_ * BitsOf(format_) + 31) / 32) * 4; }

void TBitmap::Recreate(int width, int height, TPixelFormat format, const RGBQUAD* palette, int paletteSize,
                       TNewImage content) {
  // Checked before anything is freed, so a bad size throws and leaves the current image intact.
  if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide)
    throw EInvalidGraphic("Bitmap image is not valid");
  if (format == pfDevice || format == pfCustom) format = pf24bit;
  FreeImage();
  width_ = width;
  height_ = height;
  format_ = format;
  // A zero width or height leaves no DIB at all. Handle() is what later makes the hidden 1x1
  // surface.
  if (Empty()) return;
  int bits = BitsOf(format);
  std::vector<RGBQUAD> defaultPal;
  if (bits <= 8 && !palette) {
    defaultPal = GreyPalette(bits);
    palette = defaultPal.data();
    paletteSize = int(defaultPal.size());
  }
  // Room for at least three entries, so the BI_BITFIELDS masks fit even when there is no palette.
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * std::max(paletteSize, 3));
  auto* h = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  h->biSize = sizeof(BITMAPINFOHEADER);
  h->biWidth = width;
  h->biHeight = -height;  // top-down
  h->biPlanes = 1;
  h->biBitCount = WORD(bits);
  h->biCompression = BI_RGB;
  if (bits <= 8) {
    h->biClrUsed = paletteSize;
    std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), palette, sizeof(RGBQUAD) * paletteSize);
  } else if (format == pf16bit) {
    // 5-6-5 needs its masks; pf15bit is the plain 5-5-5 layout.
    h->biCompression = BI_BITFIELDS;
    DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), masks, sizeof masks);
  }
  void* bits_out = nullptr;
  handle_ = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits_out,
                             nullptr, 0);
  if (!handle_) throw EOutOfResources("Out of system resources");
  bits_ = static_cast<uint8_t*>(bits_out);
  // kOverwritten is for callers that fill every pixel themselves, so they skip the white fill.
  if (content == kOverwritten) return;
  // A new bitmap is white, as a fresh drawing surface is expected to be:
  // every byte 0xFF, but the alpha bytes of a 32-bit image 0 (its rows have
  // no padding). One pass over the memory, which is new to the process.
  if (format == pf32bit)
    std::fill_n(reinterpret_cast<uint32_t*>(bits_), size_t(width_) * height_, uint32_t(0x00FFFFFF));
  else
    std::memset(bits_, 0xFF, size_t(BytesPerRow()) * height_);
}

// Keeps the overlapping top-left part of the image. For example, going from 100x50 to 80x60 is not
// covered, so the new image is filled white and then 80x50 is copied over it. Going from 100x50 to
// 80x40 copies over all of it.
void TBitmap::SetSize(int width, int height) {
  if (width == width_ && height == height_) return;
  // Keep the part of the old image that still fits.
  TBitmap old;
  bool keep = !Empty();
  if (keep) old.Assign(this);
  std::vector<RGBQUAD> pal;
  if (BitsOf(format_) <= 8 && handle_) {
    pal.resize(1 << BitsOf(format_));
    // GetDIBColorTable reads the table of the DIB selected in the DC, so the canvas DC is created
    // here.
    HDC dc = canvas_->Handle();
    GetDIBColorTable(dc, 0, UINT(pal.size()), pal.data());
  }
  // The old image covers the new one when it is not smaller either way.
  const bool covered = keep && old.Width() >= width && old.Height() >= height;
  Recreate(width, height, format_, pal.empty() ? nullptr : pal.data(), int(pal.size()),
           covered ? kOverwritten : kWhite);
  if (keep && !Empty()) {
    BitBlt(canvas_->Handle(), 0, 0, std::min(width, old.Width()), std::min(height, old.Height()),
           old.Canvas()->Handle(), 0, 0, SRCCOPY);
  }
  Changed();
}

// An empty bitmap only records the format. Otherwise GDI converts the old pixels while blitting
// into the new format; at 8 bits or fewer that means onto the new grey palette.
void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == pfDevice || format == pfCustom) format = pf24bit;
  if (format == format_) return;
  if (Empty()) {
    format_ = format;
    return;
  }
  TBitmap old;
  old.Assign(this);
  Recreate(width_, height_, format, nullptr, 0, kOverwritten);
  BitBlt(canvas_->Handle(), 0, 0, width_, height_, old.Canvas()->Handle(), 0, 0, SRCCOPY);
  Changed();
}

TCanvas* TBitmap::Canvas() { return canvas_.get(); }

// Calling Handle() restores width_ and height_ after Recreate, so an empty bitmap keeps reporting
// empty while still having a surface.
HBITMAP TBitmap::Handle() {
  if (!handle_) {
    // An empty bitmap still has a handle: a 1x1 surface that Empty() hides.
    int w = width_, h = height_;
    Recreate(std::max(w, 1), std::max(h, 1), format_, nullptr, 0);
    width_ = w;
    height_ = h;
  }
  return handle_;
}

// The caller takes ownership of the returned handle. The bitmap becomes empty and will not delete
// that handle.
HBITMAP TBitmap::ReleaseHandle() {
  canvas_->FreeContext();
  HBITMAP h = handle_;
  handle_ = nullptr;
  bits_ = nullptr;
  width_ = height_ = 0;
  Changed();
  return h;
}

// Adopts and then deletes the given bitmap after copying it into a top-down DIB. An unreadable
// handle throws before anything changes, and null clears the image.
void TBitmap::SetHandle(HBITMAP bitmap) {
  if (!bitmap) {
    FreeImage();
    width_ = height_ = 0;
    Changed();
    return;
  }
  DIBSECTION ds{};
  BITMAP bm{};
  if (!GetObjectA(bitmap, sizeof bm, &bm)) throw EInvalidGraphic("Bitmap image is not valid");
  bool isDib = GetObjectA(bitmap, sizeof ds, &ds) == sizeof ds;
  // A plain device bitmap, which is not a DIB section, is copied as 24 bits.
  TPixelFormat format = FormatOf(isDib ? ds.dsBm.bmBitsPixel : 24);
  // Copy into our own top-down DIB, so that ScanLine always means the same.
  Recreate(bm.bmWidth, std::abs(bm.bmHeight), format, nullptr, 0, kOverwritten);
  HDC src = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(src, bitmap);
  // The source's colour table is copied first, so the palette indices copied by the blit keep
  // their colours.
  if (BitsOf(format) <= 8) {
    std::vector<RGBQUAD> pal(1 << BitsOf(format));
    UINT n = GetDIBColorTable(src, 0, UINT(pal.size()), pal.data());
    if (n) SetDIBColorTable(canvas_->Handle(), 0, n, pal.data());
  }
  BitBlt(canvas_->Handle(), 0, 0, width_, height_, src, 0, 0, SRCCOPY);
  SelectObject(src, old);
  DeleteDC(src);
  // The source bitmap is deleted only after it has been deselected from the temporary DC.
  DeleteObject(bitmap);
  Changed();
}

void TBitmap::Dormant() { canvas_->FreeContext(); }

// Returns null for an empty bitmap or for more than 8 bits per pixel. Otherwise the HPALETTE is
// rebuilt only when the DIB colour table differs from the one it was last made from.
HPALETTE TBitmap::Palette() {
  if (Empty() || !handle_ || BitsOf(format_) > 8) return nullptr;
  std::vector<RGBQUAD> colors(size_t(1) << BitsOf(format_));
  colors.resize(GetDIBColorTable(canvas_->Handle(), 0, UINT(colors.size()), colors.data()));
  if (colors.empty()) return nullptr;
  // The colour table can be changed through the canvas: the palette follows it.
  if (palette_ && colors.size() == paletteColors_.size() &&
      std::memcmp(colors.data(), paletteColors_.data(), colors.size() * sizeof(RGBQUAD)) == 0)
    return palette_;
  std::vector<uint8_t> buffer(sizeof(LOGPALETTE) + colors.size() * sizeof(PALETTEENTRY));
  auto* log = reinterpret_cast<LOGPALETTE*>(buffer.data());
  // 0x300 is the LOGPALETTE version GDI requires.
  log->palVersion = 0x300;
  log->palNumEntries = WORD(colors.size());
  for (size_t i = 0; i < colors.size(); ++i)
    log->palPalEntry[i] = PALETTEENTRY{colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue, 0};
  HPALETTE made = CreatePalette(log);
  if (!made) throw EOutOfResources("Out of system resources");
  if (palette_) DeleteObject(palette_);
  palette_ = made;
  paletteColors_ = std::move(colors);
  return palette_;
}

// Row 0 is the top row, because the DIB is top-down. GdiFlush makes drawing GDI has batched land
// in memory before the caller touches it.
void* TBitmap::ScanLine(int row) {
  if (row < 0 || row >= height_ || !bits_) throw EInvalidGraphicOperation("Scan line index out of range");
  GdiFlush();
  return bits_ + size_t(row) * BytesPerRow();
}

// A fixed colour other than clDefault is returned as set. Otherwise the colour is read from the
// bottom-left pixel, and an empty bitmap answers clDefault.
TColor TBitmap::TransparentColor() {
  if (transparentMode_ == tmFixed && transparentColor_ != clDefault) return transparentColor_;
  if (Empty()) return clDefault;
  // The bottom-left pixel, as the picture's background colour.
  return TColor(GetPixel(canvas_->Handle(), 0, height_ - 1) & 0xFFFFFF);
}

// Setting clDefault switches back to automatic mode.
void TBitmap::SetTransparentColor(TColor color) {
  if (color == transparentColor_) return;
  transparentColor_ = color;
  transparentMode_ = color == clDefault ? tmAuto : tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode mode) {
  if (mode == transparentMode_) return;
  transparentMode_ = mode;
  if (mode == tmAuto) transparentColor_ = clDefault;
  Changed();
}

void TBitmap::Assign(const TPersistent* source) {
  auto* src = dynamic_cast<const TBitmap*>(source);
  if (!src) return TGraphic::Assign(source);
  if (src == this) return;
  // Reading the source's colour table needs its canvas DC, which may have to be created, hence the
  // cast.
  auto* s = const_cast<TBitmap*>(src);
  std::vector<RGBQUAD> pal;
  if (BitsOf(s->format_) <= 8 && s->handle_) {
    pal.resize(1 << BitsOf(s->format_));
    GetDIBColorTable(s->canvas_->Handle(), 0, UINT(pal.size()), pal.data());
  }
  // The copy has the same width and format, and so the same row stride; that is what lets the
  // pixels be copied with one memcpy. A source with no bits gives a white image.
  Recreate(s->width_, s->height_, s->format_, pal.empty() ? nullptr : pal.data(), int(pal.size()),
           s->bits_ ? kOverwritten : kWhite);
  if (!Empty() && s->bits_) {
    GdiFlush();
    std::memcpy(bits_, s->bits_, size_t(BytesPerRow()) * height_);
  }
  transparentColor_ = s->transparentColor_;
  transparentMode_ = s->transparentMode_;
  SetTransparent(s->Transparent());
  Changed();
}

// Stretches the whole image into r. When transparent, pixels of TransparentColor are left undrawn.
void TBitmap::Draw(TCanvas& canvas, const TRect& r) {
  HDC dest = canvas.Handle();
  HDC src = canvas_->Handle();
  if (Transparent()) {
    TransparentBlt(dest, r.Left, r.Top, r.Width(), r.Height(), src, 0, 0, width_, height_,
                   ColorToRGB(TransparentColor()));
  } else {
    StretchBlt(dest, r.Left, r.Top, r.Width(), r.Height(), src, 0, 0, width_, height_, canvas.CopyMode());
  }
}

void TBitmap::LoadFromStream(TStream& stream) {
  const TBitmapFileInfo file = ReadBitmapFileInfo(stream);
  const TPixelFormat format = file.Rgb565 ? pf16bit : FormatOf(file.BitsPerPixel);
  std::vector<RGBQUAD> pal(file.Palette.size());
  std::memcpy(pal.data(), file.Palette.data(), pal.size() * sizeof(RGBQUAD));
  // The new image is filled white before the rows are read into it.
  Recreate(file.Width, file.Height, format, pal.empty() ? nullptr : pal.data(), int(pal.size()));
  GdiFlush();
  ReadBitmapFileRows(stream, file, bits_, BytesPerRow());
  Changed();
}

void TBitmap::SaveToStream(TStream& stream) {
  TBitmapFileInfo file;
  file.Width = width_;
  file.Height = height_;
  file.BitsPerPixel = BitsOf(format_);
  file.Rgb565 = format_ == pf16bit;
  if (file.BitsPerPixel <= 8 && !Empty()) {
    std::vector<RGBQUAD> pal(size_t(1) << file.BitsPerPixel);
    GetDIBColorTable(canvas_->Handle(), 0, UINT(pal.size()), pal.data());
    file.Palette.resize(pal.size());
    std::memcpy(file.Palette.data(), pal.data(), pal.size() * sizeof(RGBQUAD));
  }
  GdiFlush();
  // The palette is written from the DIB's current colour table, so edits made through the canvas
  // are saved.
  WriteBitmapFile(stream, file, bits_, BytesPerRow());
}

void TBitmap::LoadFromResourceName(HINSTANCE instance, const String& name) {
  // LoadImageA is asked for a DIB section. SetHandle then copies it and deletes the loaded handle.
  HBITMAP h = HBITMAP(LoadImageA(instance, name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!h) throw EInvalidGraphic("Resource " + name + " not found");
  SetHandle(h);
}

// --- TIcon ---------------------------------------------------------------------------

TIcon::~TIcon() {
  if (handle_) DestroyIcon(handle_);
}

// The icon takes ownership and destroys the previous handle unless it is the same one. Saved file
// data is dropped, so SaveToStream works only after a LoadFromStream.
void TIcon::SetHandle(HICON icon) {
  if (handle_ && handle_ != icon) DestroyIcon(handle_);
  handle_ = icon;
  data_.clear();
  width_ = height_ = 0;
  if (icon) {
    ICONINFO info{};
    if (GetIconInfo(icon, &info)) {
      BITMAP bm{};
      GetObjectA(info.hbmMask, sizeof bm, &bm);
      width_ = bm.bmWidth;
      // A monochrome icon has no colour bitmap, and its mask stacks two masks, so the icon is half
      // the mask's height.
      height_ = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
      // GetIconInfo makes copies of both bitmaps, which must be deleted here.
      if (info.hbmColor) DeleteObject(info.hbmColor);
      DeleteObject(info.hbmMask);
    }
  }
  Changed();
}

HICON TIcon::ReleaseHandle() {
  HICON h = handle_;
  handle_ = nullptr;
  data_.clear();
  width_ = height_ = 0;
  Changed();
  return h;
}

void TIcon::Assign(const TPersistent* source) {
  auto* src = dynamic_cast<const TIcon*>(source);
  if (!src) return TGraphic::Assign(source);
  if (src == this) return;
  // The data is copied before SetHandle, because SetHandle clears data_. CopyIcon gives this icon
  // its own handle to destroy.
  std::vector<uint8_t> data = src->data_;
  SetHandle(src->handle_ ? CopyIcon(src->handle_) : nullptr);
  data_ = std::move(data);
}

void TIcon::LoadFromStream(TStream& stream) {
  // ICONDIR: reserved 0, type 1, count; then 16-byte entries.
  int64_t start = stream.Position();
  uint16_t head[3];
  stream.ReadBuffer(head, sizeof head);
  // Only the first directory entry is used. Its size sits at byte 8 and its offset from the stream
  // start at byte 12.
  if (head[0] != 0 || head[1] != 1 || head[2] == 0) throw EInvalidGraphic("Icon image is not valid");
  uint8_t entry[16];
  stream.ReadBuffer(entry, sizeof entry);
  uint32_t bytes, offset;
  std::memcpy(&bytes, entry + 8, 4);
  std::memcpy(&offset, entry + 12, 4);
  constexpr uint32_t kMaxIconBytes = 16u << 20;
  // A zero size, or one above 16 MiB, is rejected before any buffer is allocated.
  if (bytes == 0 || bytes > kMaxIconBytes) throw EInvalidGraphic("Icon image is not valid");
  std::vector<uint8_t> image(bytes);
  stream.SetPosition(start + offset);
  stream.ReadBuffer(image.data(), bytes);
  // A width or height byte of 0 means 256.
  HICON icon = CreateIconFromResourceEx(image.data(), bytes, TRUE, 0x00030000, entry[0] ? entry[0] : 256,
                                        entry[1] ? entry[1] : 256, LR_DEFAULTCOLOR);
  if (!icon) throw EInvalidGraphic("Icon image is not valid");
  // The saved file is the bytes from the start up to the image's offset, followed by the image
  // itself. That layout is what SaveToStream writes back.
  std::vector<uint8_t> file(size_t(offset) + bytes);
  stream.SetPosition(start);
  stream.ReadBuffer(file.data(), int64_t(std::min<size_t>(file.size(), size_t(offset))));
  std::memcpy(file.data() + offset, image.data(), bytes);
  SetHandle(icon);
  data_ = std::move(file);
}

void TIcon::SaveToStream(TStream& stream) {
  if (data_.empty()) throw EInvalidGraphicOperation("Cannot save an icon that was not loaded from a file");
  stream.WriteBuffer(data_.data(), int64_t(data_.size()));
}

void TIcon::Draw(TCanvas& canvas, const TRect& r) {
  // Draws the icon stretched to r.
  DrawIconEx(canvas.Handle(), r.Left, r.Top, handle_, r.Width(), r.Height(), 0, nullptr, DI_NORMAL);
}

// --- TPicture -----------------------------------------------------------------------

namespace {

struct FileFormat {
  String description;
  TGraphicFactory factory;
};

std::map<String, FileFormat>& FileFormats() {
  // Keys are upper-case extensions without the dot, built once per process. JPEG is a copy of
  // JPG's entry.
  static std::map<String, FileFormat> formats = [] {
    std::map<String, FileFormat> m;
    m["BMP"] = {"Bitmaps", [] { return std::make_unique<TBitmap>(); }};
    m["ICO"] = {"Icons", [] { return std::make_unique<TIcon>(); }};
    m["JPG"] = {"JPEG Image File", [] { return std::make_unique<TJPEGImage>(); }};
    m["JPEG"] = m["JPG"];
    m["EMF"] = {"Enhanced Metafiles", [] { return std::make_unique<TMetafile>(); }};
    m["WMF"] = {"Metafiles", [] { return std::make_unique<TMetafile>(); }};
    return m;
  }();
  return formats;
}

// "photo.jpg" gives "JPG". A bare "ico" has no extension to extract, so the whole string is used,
// giving "ICO".
String ExtensionKey(const String& fileNameOrExt) {
  String ext = ExtractFileExt(fileNameOrExt);
  if (ext.empty()) ext = fileNameOrExt;
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  return UpperCase(ext);
}

}  // namespace

TPicture::~TPicture() = default;

// Registering an extension again replaces its entry.
void TPicture::RegisterFileFormat(const String& extension, const String& description, TGraphicFactory factory) {
  FileFormats()[ExtensionKey(extension)] = {description, std::move(factory)};
}

void TPicture::UnregisterFileFormat(const String& extension) { FileFormats().erase(ExtensionKey(extension)); }

// An unregistered extension gives an empty factory.
TGraphicFactory TPicture::FindFileFormat(const String& extension) {
  auto it = FileFormats().find(ExtensionKey(extension));
  return it == FileFormats().end() ? TGraphicFactory() : it->second.factory;
}

namespace {

// The registered extensions whose graphics are of the class, every one for
// an empty name, in alphabetical order.
std::vector<std::pair<String, const FileFormat*>> FormatsOfClass(const String& graphicClassName) {
  // Each factory is called to build a throwaway graphic just to read its class name. The map
  // orders the results by upper-case key.
  std::vector<std::pair<String, const FileFormat*>> formats;
  for (const auto& [extension, format] : FileFormats())
    if (graphicClassName.empty() || graphicClassName == format.factory()->ClassName())
      formats.emplace_back(LowerCase(extension), &format);
  return formats;
}

}  // namespace

// One format gives "desc (*.ext)|*.ext". Several, say emf and wmf, are preceded by "All
// (*.emf;*.wmf)|*.emf;*.wmf|" and then each one's own pair.
String GraphicFilter(const String& graphicClassName) {
  const auto formats = FormatsOfClass(graphicClassName);
  String all, each;
  for (const auto& [extension, format] : formats) {
    const String mask = "*." + extension;
    all += (all.empty() ? "" : ";") + mask;
    each += (each.empty() ? "" : "|") + format->description + " (" + mask + ")|" + mask;
  }
  return formats.size() > 1 ? "All (" + all + ")|" + all + "|" + each : each;
}

// The shortest extension wins, and on a tie the alphabetically first; for example, jpg beats jpeg.
String GraphicExtension(const String& graphicClassName) {
  String best;
  for (const auto& format : FormatsOfClass(graphicClassName))
    if (best.empty() || format.first.size() < best.size()) best = format.first;
  return best;
}

// Returns the first registered factory whose graphic has this class name, or an empty factory.
TGraphicFactory TPicture::FindGraphicClass(const String& className) {
  for (const auto& [extension, format] : FileFormats())
    if (className == format.factory()->ClassName()) return format.factory;
  return TGraphicFactory();
}

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

// The picture owns the graphic, forwards the graphic's change notifications as its own, and
// destroys the previous graphic.
void TPicture::Adopt(std::unique_ptr<TGraphic> graphic) {
  graphic_ = std::move(graphic);
  if (graphic_) graphic_->OnChange = [this](TObject*) { Changed(); };
  Changed();
}

void TPicture::SetGraphic(TGraphic* graphic) {
  if (graphic == graphic_.get()) return;
  // Any other graphic is copied through NewEmpty and Assign, so the caller keeps its own.
  if (!graphic) return Adopt(nullptr);
  auto copy = graphic->NewEmpty();
  copy->Assign(graphic);
  Adopt(std::move(copy));
}

// Accepts another picture, whose graphic is copied, or a graphic. Any other source goes to the
// base class.
void TPicture::Assign(const TPersistent* source) {
  if (!source) return SetGraphic(nullptr);
  if (auto* p = dynamic_cast<const TPicture*>(source)) return SetGraphic(p->Graphic());
  if (auto* g = dynamic_cast<const TGraphic*>(source)) return SetGraphic(const_cast<TGraphic*>(g));
  TPersistent::Assign(source);
}

TBitmap* TPicture::Bitmap() {
  // Any graphic that is not a bitmap is discarded and replaced by an empty bitmap.
  if (!dynamic_cast<TBitmap*>(graphic_.get())) Adopt(std::make_unique<TBitmap>());
  return static_cast<TBitmap*>(graphic_.get());
}

TIcon* TPicture::Icon() {
  if (!dynamic_cast<TIcon*>(graphic_.get())) Adopt(std::make_unique<TIcon>());
  return static_cast<TIcon*>(graphic_.get());
}

// The file is loaded into a new graphic before adopting it. A failed load throws and leaves the
// current graphic in place.
void TPicture::LoadFromFile(const String& fileName) {
  TGraphicFactory factory = FindFileFormat(ExtractFileExt(fileName));
  if (!factory) throw EInvalidGraphic(Format("Unknown picture file extension (.%s)", {ExtensionKey(fileName)}));
  auto graphic = factory();
  graphic->LoadFromFile(fileName);
  Adopt(std::move(graphic));
}

void TPicture::SaveToFile(const String& fileName) {
  // With no graphic, nothing is written.
  if (graphic_) graphic_->SaveToFile(fileName);
}
