/*
 * Implements an owner-drawn button that can also act as a grouped speed button, or open a
 * drop-down menu from its whole face or from an arrow part. TvxCustomButton takes window messages
 * through its Dispatch table and keeps its pressed, hot and menu state in buttonFlags_. It paints
 * in DrawItem: it picks a look-and-feel painter, takes face and text colours from TvxButtonColors,
 * and hands the glyph and caption to TvxButtonGlyph. Each glyph turns its bitmap or image-list
 * entry into one image per button state. Those images are stored in TvxGlyphList entries, shared
 * by size through a file-wide TvxGlyphCache that exists while any glyph object does. Grouped
 * buttons agree through a CM_BUTTONPRESSED broadcast handled by ButtonPressed, and the class
 * descriptors at the end describe the streamed properties.
 */
#include "foundation/vxButtons.h"

#include <windowsx.h>

#include <algorithm>

#include "foundation/vdUxTheme.h"
#include "foundation/vxGraphicsBitmaps.h"
#include "foundation/vxGraphicsBlend.h"
#include "foundation/vxButtonsGlyphList.h"
#include "foundation/vxLookAndFeelPaintersNative.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/ModalLoop.h"

// Picks the button painter. A skin painter wins. A missing or Office11-style painter is replaced
// by the WinXP painter when the button theme class is usable and a painter exists, and by the
// standard painter otherwise. Any other active painter is used as it is.
TvxLookAndFeelPainterClass vxButtonsPainterClassFor(TvxLookAndFeel* lookAndFeel) {
  if (TvxLookAndFeelPainterClass skin = lookAndFeel->SkinPainter()) return skin;
  TvxLookAndFeelPainterClass painter = lookAndFeel->ActivePainter();
  if (!painter || painter->StyleId() == lfsOffice11)
    return vdThemeClassUsable(tcButton) && painter ? &TvxWinXPLookAndFeelPainter::Painter()
                                                   : &TvxStandardLookAndFeelPainter::Painter();
  return painter;
}

// --- Glyph lists and cache -----------------------------------------------------------

TvxGlyphList::TvxGlyphList(int width, int height) : TvxImageList(nullptr) { SetSize(width, height); }

TvxGlyphList::~TvxGlyphList() = default;

// Stores image and mask in the list and returns the entry's index, or -1 when the list refuses
// them. An OpenBit index equal to used_.Size() appends a new entry and grows the bit set to cover
// it. A smaller index reuses an entry whose bit ReleaseImage cleared, by replacing its image.
int TvxGlyphList::AddImage(TBitmap* image, TBitmap* mask) {
  const int index = used_.OpenBit();
  if (index == used_.Size()) {
    // A refused image takes no entry: the entries stay the list's images.
    if (AddWithMask(image, mask) == -1) return -1;
    used_.SetSize(index + 1);
  } else {
    // ReplaceImage reports nothing; a drop in Count is how a refusal shows.
    const int count = Count();
    ReplaceImage(index, image, mask);
    if (Count() < count) {
      // The old image went and the new one was refused: an empty image
      // keeps the place, so that the images after it keep theirs.
      TvxBitmap32 blank(TvxBitmap32::CreateSizedCleared, Width(), Height(), true);
      InsertImage(index, &blank, nullptr);
      return -1;
    }
  }
  // Only a stored image is marked used, counted in usedCount_ and given its blend copy.
  used_.SetBits(index, true);
  ++usedCount_;
  KeepBlendImage(index);
  return index;
}

namespace {

// The colour bytes of an image of list drawn transparently over a field of
// one grey level, rows bottom-up.
std::vector<uint32_t> DrawnOver(HIMAGELIST list, int index, int width, int height, uint8_t level) {
  TvxBitmap32 field(TvxBitmap32::CreateSized, width, height);
  // Every pixel starts as the grey level in all three colour bytes.
  std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0x010101u * level);
  field.WritePixels(pixels);
  ImageList_DrawEx(list, index, field.Canvas()->Handle(), 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
  field.ReadPixels(pixels);
  // The top byte is cleared so that only colour takes part in the comparisons of KeepBlendImage.
  for (uint32_t& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

// A channel of a blend of premultiplied colour s with alpha a over d.
int Blended(int s, int a, int d) { return s + (d * (255 - a) + 127) / 255; }

}  // namespace

// Works out, for each pixel of entry index, the premultiplied colour and alpha the system list
// draws it with. It draws the entry over black, white and a grey of 90. The pixels are kept as a
// 32-bit cell of blendImages_ only if all three drawings agree with one alpha blend. Otherwise
// blendable_ records false for index and the list draws that entry itself.
void TvxGlyphList::KeepBlendImage(int index) {
  const int w = Width(), h = Height();
  const std::vector<uint32_t> black = DrawnOver(Handle(), index, w, h, 0);
  const std::vector<uint32_t> white = DrawnOver(Handle(), index, w, h, 255);
  constexpr int kGrey = 90;
  const std::vector<uint32_t> grey = DrawnOver(Handle(), index, w, h, kGrey);
  // Over black a blend leaves the premultiplied colour; over white it adds
  // 255 - alpha to every channel.
  std::vector<uint32_t> cell(black.size());
  bool blendable = true;
  for (size_t i = 0; i < cell.size() && blendable; ++i) {
    // Alpha is read from the lowest colour byte. A pixel with premultiplied channel 100 and alpha
    // 200 draws as 100 over black and 155 over white, so alpha = 255 - 155 + 100 = 200.
    const int alpha = 255 - int(white[i] & 0xFF) + int(black[i] & 0xFF);
    for (int shift = 0; shift < 24 && blendable; shift += 8) {
      const int s = int(black[i] >> shift & 0xFF);
      // Every channel must give the same alpha, stay within it, and predict the grey drawing. For
      // the pixel above, Blended(100, 200, 90) = 100 + (4950 + 127) / 255 = 119. One failing pixel
      // ends both loops, and the whole entry is left to the list.
      blendable = 255 - int(white[i] >> shift & 0xFF) + s == alpha && s <= alpha &&
                  Blended(s, alpha, kGrey) == int(grey[i] >> shift & 0xFF);
    }
    // The black drawing already holds the premultiplied colour, so putting alpha above it gives
    // the cell's pixel.
    cell[i] = uint32_t(alpha) << 24 | black[i];
  }
  // blendable_ grows with false for indices never checked; a reused entry overwrites its own flag.
  if (int(blendable_.size()) <= index) blendable_.resize(size_t(index) + 1, false);
  blendable_[size_t(index)] = blendable;
  if (!blendable) return;

  // Cell index takes rows index * h on from the top; rows are stored
  // bottom-up, so the cells already kept move up as the strip grows.
  const int rows = std::max(blendImages_ ? blendImages_->Height() : 0, (index + 1) * h);
  std::vector<uint32_t> strip(size_t(w) * size_t(rows), 0);
  if (blendImages_) {
    std::vector<uint32_t> kept;
    blendImages_->ReadPixels(kept);
    // The kept pixels go to the end of the new buffer, which holds the image's top rows, so each
    // earlier cell keeps its distance from the top.
    std::copy(kept.begin(), kept.end(), strip.end() - std::ptrdiff_t(kept.size()));
  }
  // The cell starts rows - (index + 1) * h stored rows in. With 48 rows, h = 16 and index 0 that
  // is stored row 32, and the last 16 stored rows are image rows 0 to 15.
  std::copy(cell.begin(), cell.end(), strip.begin() + std::ptrdiff_t(size_t(rows - (index + 1) * h) * size_t(w)));
  // The bitmap is made again only when its height changes; WritePixels then replaces all of its
  // pixels.
  if (!blendImages_ || blendImages_->Height() != rows) blendImages_ = std::make_unique<TvxBitmap32>(TvxBitmap32::CreateSized, w, rows);
  blendImages_->WritePixels(strip);
}

// Draws entry index at x, y. When DrawsByBlend allows it, the strip's cell at rows index * h is
// alpha-blended at full opacity. When that path is not taken, or vxAlphaBlendRaw returns false,
// the system list draws the entry transparently.
void TvxGlyphList::DrawImage(int index, HDC dc, int x, int y) {
  const int w = Width(), h = Height();
  if (DrawsByBlend(index) &&
      vxAlphaBlendRaw(dc, blendImages_->Canvas()->Handle(), TRect(x, y, x + w, y + h), 255,
                      TRect(0, index * h, w, index * h + h)))
    return;
  ImageList_DrawEx(Handle(), index, dc, x, y, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
}

// Frees an entry without removing its image, so later indices stay valid. An index out of range or
// already free changes nothing, so usedCount_ stays equal to the number of marked entries.
void TvxGlyphList::ReleaseImage(int index) {
  if (index < 0 || index >= used_.Size() || !used_.Bits(index)) return;
  used_.SetBits(index, false);
  --usedCount_;
}

// Returns a list of exactly width by height, searching from the newest, or appends a new one; the
// cache owns every list it hands out.
TvxGlyphList* TvxGlyphCache::GetList(int width, int height) {
  for (auto it = glyphLists_.rbegin(); it != glyphLists_.rend(); ++it)
    if ((*it)->Width() == width && (*it)->Height() == height) return it->get();
  glyphLists_.push_back(std::make_unique<TvxGlyphList>(width, height));
  return glyphLists_.back().get();
}

// Deletes the list only when none of its entries is in use. The caller's pointer is then dangling,
// which is why ReleaseImages clears its own right after.
void TvxGlyphCache::ReturnList(TvxGlyphList* list) {
  if (!list || list->UsedCount() != 0) return;
  std::erase_if(glyphLists_, [list](const std::unique_ptr<TvxGlyphList>& l) { return l.get() == list; });
}

namespace {

// Shared by every TvxButtonGlyph. It is created with the first of them and dropped with the last,
// if IsEmpty holds by then; glyphObjectCount counts the glyph objects alive.
std::unique_ptr<TvxGlyphCache> glyphCache;
int glyphObjectCount = 0;

}  // namespace

TvxGlyphCache* vxGlyphCacheInstance() { return glyphCache.get(); }

// --- TvxButtonGlyph --------------------------------------------------------------------

bool TvxButtonGlyph::TvxImageInfo::HasImage() const {
  // A non-empty own bitmap, or an index that vxIsImageIndexValid accepts for images_, counts as an
  // image.
  return !glyph_.Empty() || vxIsImageIndexValid(images_, imageIndex_);
}

TvxButtonGlyph::TvxButtonGlyph(TvxCustomButton* button) : button_(button) {
  // A cache left over from earlier glyphs is reused. The cache exists whenever a glyph object
  // does, which PrepareStateImage relies on when it asks glyphCache for a list.
  if (glyphObjectCount++ == 0 && !glyphCache) glyphCache = std::make_unique<TvxGlyphCache>();
  // Any change to the own bitmap drops the prepared state images, so they are built again on the
  // next draw.
  imageInfo_.Glyph()->OnChange = [this](TObject*) { PictureChanged(); };
}

TvxButtonGlyph::~TvxButtonGlyph() {
  // Detached first, so that no later change to the bitmap calls back into a glyph being destroyed.
  imageInfo_.Glyph()->OnChange = nullptr;
  ReleaseImages();
  // A cache that still holds lists is kept even with no glyph objects left.
  if (--glyphObjectCount == 0 && glyphCache && glyphCache->IsEmpty()) glyphCache.reset();
}

void TvxButtonGlyph::Changed() {
  if (OnChange) OnChange(this);
}

// Each setting that alters the picture ends here. The prepared images are released, and OnChange
// (set by the owning button to Invalidate) asks for a repaint.
void TvxButtonGlyph::PictureChanged() {
  ReleaseImages();
  Changed();
}

void TvxButtonGlyph::ReleaseImages() {
  // Each state slot goes back to -1, which PrepareStateImage reads as not yet built.
  for (int& index : imageIndexes_) {
    if (index != -1 && glyphList_) glyphList_->ReleaseImage(index);
    index = -1;
  }
  // The cache deletes the list only if no other glyph still holds entries in it.
  if (glyphList_ && glyphCache) glyphCache->ReturnList(glyphList_);
  glyphList_ = nullptr;
}

// Replaces the own bitmap; a null bitmap empties it, leaving the image list as the source.
// OnChange is detached around the copy, so the change is handled once, after numGlyphs_ has been
// derived from the new size.
void TvxButtonGlyph::SetGlyph(TBitmap* bitmap) {
  TBitmap* glyph = imageInfo_.Glyph();
  glyph->OnChange = nullptr;
  if (bitmap)
    glyph->Assign(bitmap);
  else
    glyph->SetSize(0, 0);
  glyph->OnChange = [this](TObject*) { PictureChanged(); };
  // Unlike SetNumGlyphs, this count comes straight from vxNumGlyphsForBitmap without clamping.
  numGlyphs_ = vxNumGlyphsForBitmap(glyph->Width(), glyph->Height());
  PictureChanged();
}

void TvxButtonGlyph::SetNumGlyphs(int value) {
  // Counts outside 1 to 4 are pulled in: 0 becomes 1 and 7 becomes 4.
  value = std::clamp(value, 1, 4);
  if (numGlyphs_ == value) return;
  numGlyphs_ = value;
  PictureChanged();
}

void TvxButtonGlyph::SetImages(TCustomImageList* list) {
  if (imageInfo_.images_ == list) return;
  imageInfo_.images_ = list;
  // The list only matters when there is no own bitmap and an index is set, so only then are the
  // images rebuilt.
  if (imageInfo_.glyph_.Empty() && imageInfo_.imageIndex_ != -1) PictureChanged();
}

void TvxButtonGlyph::SetImageIndex(int index) {
  if (imageInfo_.imageIndex_ == index) return;
  imageInfo_.imageIndex_ = index;
  // Likewise, a new index only matters when the own bitmap is empty and a list is set.
  if (imageInfo_.glyph_.Empty() && imageInfo_.images_) PictureChanged();
}

TSize TvxButtonGlyph::GetGlyphSize() {
  // Returns 0 by 0 when there is nothing to draw.
  if (!imageInfo_.HasImage()) return {0, 0};
  TBitmap* glyph = imageInfo_.Glyph();
  // The own bitmap takes precedence over the list. Its width holds numGlyphs_ pictures side by
  // side: a 64 by 16 strip with 4 glyphs gives 16 by 16. A list image is divided the same way.
  const TSize size = glyph->Empty() ? TSize{Images()->Width(), Images()->Height()} : TSize{glyph->Width(), glyph->Height()};
  return {size.cx / numGlyphs_, size.cy};
}

bool TvxButtonGlyph::HasCaption() {
  // bpsGlyph hides the caption and bpsCaption hides the glyph. The caption tested is the cached
  // PaintedCaption, so an empty one draws nothing.
  return button_->PaintStyle() != bpsGlyph && !button_->PaintedCaption().empty();
}

bool TvxButtonGlyph::HasGlyph() { return button_->PaintStyle() != bpsCaption && imageInfo_.HasImage(); }

namespace {

// Full alpha where mask is black, none (and no colour) where it is white.
// A list entry given back and taken again keeps drawing by the alpha of
// the image it held before (the system's list remembers whether each
// entry has alpha): an image without any would then draw nothing. With
// an alpha of its own every image draws as its mask says, in any entry.
void GiveAlphaOfMask(TvxBitmap32& image, TBitmap& mask) {
  // The mask is copied into a 32-bit image of the same size so that its pixels can be read in the
  // same order as the image's.
  TvxBitmap32 maskPixels(TvxBitmap32::CreateSized, image.Width(), image.Height());
  BitBlt(maskPixels.Canvas()->Handle(), 0, 0, image.Width(), image.Height(), mask.Canvas()->Handle(), 0, 0, SRCCOPY);
  std::vector<uint32_t> pixels, masked;
  image.ReadPixels(pixels);
  maskPixels.ReadPixels(masked);
  // Any non-black mask pixel turns the pixel into zero. Every other pixel keeps its colour and
  // gets alpha 255.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (masked[i] & 0xFFFFFF) != 0 ? 0 : pixels[i] | 0xFF000000u;
  image.WritePixels(pixels);
}

}  // namespace

// Returns the list index of the image for state, built at most once per glyph slot;
// vxGlyphSlotForState maps several states to one slot when numGlyphs_ is small. Nothing is built
// when there is no image, and -1 comes back.
int TvxButtonGlyph::PrepareStateImage(TvxButtonState state) {
  const TvxGlyphSlot slot = vxGlyphSlotForState(state, numGlyphs_);
  int& index = imageIndexes_[slot];
  // An index of -1 with an image present means the slot is built now. A refused AddImage stores -1
  // again, so the next call tries once more.
  if (index != -1 || !imageInfo_.HasImage()) return index;

  const TSize size = GetGlyphSize();
  const TRect r(0, 0, size.cx, size.cy);
  TvxBitmap32 image(TvxBitmap32::CreateSizedCleared, size.cx, size.cy, true);
  TBitmap mask;
  mask.SetSize(size.cx, size.cy);
  HDC dc = image.Canvas()->Handle();
  TBitmap* glyph = imageInfo_.Glyph();
  if (!glyph->Empty()) {
    const TColor transparent = glyph->TransparentColor();
    // A one-glyph bitmap has no disabled picture of its own, so one is drawn from it in the
    // disabled style. Every other slot copies its segment of the strip.
    if (slot == gsDisabled && numGlyphs_ == 1) {
      vxDrawGlyphOrImage(dc, r, r, false, transparent, nullptr, false, vxgdmDisabled, -1, nullptr, glyph);
    } else {
      const int segment = vxGlyphStripSegment(slot, numGlyphs_);
      // Segment n starts n * size.cx pixels along the strip.
      BitBlt(dc, 0, 0, size.cx, size.cy, glyph->Canvas()->Handle(), segment * size.cx, 0, SRCCOPY);
      image.SetTransparentColor(transparent);
    }
    vxMaskOfBitmap32(&image, &mask);
    glyph->Dormant();
  } else if (slot == gsDisabled) {
    vxDrawGlyphOrImage(dc, r, r, true, clNone, nullptr, false, vxgdmDisabled, ImageIndex(), Images(), nullptr);
    vxMaskOfBitmap32(&image, &mask);
  } else {
    // Other states take the list's picture and mask as the system list holds them.
    TvxImageList::ReadNativeImage(Images()->Handle(), ImageIndex(), &image, &mask);
  }
  // Only images without alpha of their own get it from the mask, for the reason given above
  // GiveAlphaOfMask.
  if (!image.HasAlpha()) GiveAlphaOfMask(image, mask);
  // ReleaseImages clears glyphList_, so after each picture change the list is asked for again at
  // the current glyph size.
  if (!glyphList_) glyphList_ = glyphCache->GetList(size.cx, size.cy);
  index = glyphList_->AddImage(&image, &mask);
  return index;
}

// The margins depend only on whether a glyph is shown; the layout is not used.
void TvxButtonGlyph::GetTextMargins(TButtonLayout, TRect& r) { r = vxButtonTextMargins(HasGlyph()); }

void TvxButtonGlyph::DrawGlyph(TvxCanvas* canvas, TPoint p, TvxButtonState state) {
  if (!HasGlyph()) return;
  // One draw from the shared list: the library's blending renderer would
  // read the screen back under every glyph.
  const int index = PrepareStateImage(state);
  glyphList_->DrawImage(index, canvas->DeviceContext(), p.X, p.Y);
}

void TvxButtonGlyph::DrawCaption(TvxCanvas* canvas, const String& caption, bool isSkin, bool wordWrap, bool,
                                 UINT textFlags, TvxButtonState state, const TRect& r) {
  if (!HasCaption()) return;
  const UINT flags = textFlags | DT_CENTER | DT_VCENTER | (wordWrap ? DT_WORDBREAK : 0);
  TBrush* brush = canvas->BrushObject();
  const TBrushStyle savedStyle = brush->Style();
  // The clear brush keeps the text from filling its background; the saved style is put back at the
  // end.
  brush->SetStyle(bsClear);
  HDC dc = canvas->DeviceContext();
  // A disabled caption outside skins is drawn twice. It is drawn first in the highlight colour one
  // pixel down and right, then in the font colour on top, so the highlight shows along one side of
  // the text.
  if (state == vxbsDisabled && !isSkin) {
    TRect raised(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
    vxDrawTextInColor(dc, caption, raised, flags, -1, clBtnHighlight, TRANSPARENT);
  }
  // A copy is passed, because r is const and the call takes a rect it may write to.
  TRect place = r;
  vxDrawTextInColor(dc, caption, place, flags, -1, canvas->FontObject()->Color(), TRANSPARENT);
  brush->SetStyle(savedStyle);
}

// Lays out glyph and caption inside client. The caption is measured first; then vxPlaceButtonGlyph
// returns the glyph's position and the caption's rect, already moved by offset (the pressed
// shift). DT_RIGHT in the text flags marks right-to-left layout.
void TvxButtonGlyph::Draw(TvxCanvas* canvas, const TRect& client, bool isSkin, bool wordWrap, bool isNative,
                          UINT textFlags, TvxButtonState state, int spacing, int margin, TButtonLayout layout,
                          const String& caption, TPoint offset) {
  const bool rightToLeft = (textFlags & DT_RIGHT) != 0;
  const bool hasCaption = HasCaption();
  const bool hasGlyph = HasGlyph();
  // With no glyph the size is 0 by 0, so the layout leaves no room for one.
  const TSize glyphSize = hasGlyph ? GetGlyphSize() : TSize{0, 0};
  TRect measured, textMargins;
  if (hasCaption) {
    GetTextMargins(layout, textMargins);
    measured = vxButtonCaptionMeasureRect(client, layout, rightToLeft, glyphSize.cx, spacing, textMargins);
    // DT_CALCRECT makes this call measure only: measured receives the room the caption needs,
    // wrapped or not, and nothing is drawn.
    const UINT flags = DT_CALCRECT | textFlags | (wordWrap ? DT_WORDBREAK : 0);
    vxDrawTextInColor(canvas->DeviceContext(), caption, measured, flags, -1, clDefault, TRANSPARENT);
  }
  const TvxButtonGlyphPlace place =
      vxPlaceButtonGlyph(client, layout, rightToLeft, glyphSize, hasCaption, measured, textMargins, margin, spacing,
                         offset);
  DrawGlyph(canvas, place.GlyphPos, state);
  DrawCaption(canvas, caption, isSkin, wordWrap, isNative, textFlags, state, place.TextRect);
}

// --- TvxButtonColors -------------------------------------------------------------------

TvxButtonColors::TvxButtonColors(TvxCustomButton* button) : button_(button) { colors_.fill(clDefault); }

// Copies the colours and the assigned set and repaints; any other kind of source goes to
// TPersistent::Assign.
void TvxButtonColors::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxButtonColors*>(source);
  if (!other) return TPersistent::Assign(source);
  colors_ = other->colors_;
  assignedColors_ = other->assignedColors_;
  button_->Invalidate();
}

void TvxButtonColors::SetColor(TvxButtonAssignedColor index, TColor value) {
  // clNone and clDefault both mean unassigned: the colour becomes clDefault and its bit is
  // cleared. Nothing is repainted when colour and bit already match.
  if (value == clNone || value == clDefault) {
    if (colors_[index] == clDefault && !(assignedColors_ & vxButtonColorBit(index))) return;
    colors_[index] = clDefault;
    assignedColors_ &= TvxButtonAssignedColors(~vxButtonColorBit(index));
  } else {
    if (colors_[index] == value && (assignedColors_ & vxButtonColorBit(index))) return;
    colors_[index] = value;
    assignedColors_ |= vxButtonColorBit(index);
  }
  button_->Invalidate();
}

void TvxButtonColors::SetAssignedColors(TvxButtonAssignedColors value) {
  // Takes effect only in the designer. Elsewhere the set follows SetColor alone, which is how
  // streamed colours assign themselves.
  if (value == assignedColors_ || !button_->IsDesigning()) return;
  for (int i = 0; i < int(colors_.size()); ++i) {
    const auto bit = vxButtonColorBit(TvxButtonAssignedColor(i));
    // Clearing a bit resets its colour, and a bit whose colour is still clDefault is dropped.
    // Setting the Hot bit while Hot is clDefault therefore leaves it clear.
    if (!(value & bit)) colors_[i] = clDefault;
    if (colors_[i] == clDefault) value &= TvxButtonAssignedColors(~bit);
  }
  assignedColors_ = value;
  button_->Invalidate();
}

TColor TvxButtonColors::ColorForState(TvxButtonState state, bool text) const {
  // vxButtonColorForState picks the slot that serves state, for the face or for the text, given
  // which colours are assigned.
  return colors_[vxButtonColorForState(state, text, assignedColors_)];
}

// --- TvxSpeedButtonOptions ---------------------------------------------------------------

TPersistent* TvxSpeedButtonOptions::GetOwner() const { return owner_; }

// Copies through the setters in this order. GroupIndex and AllowAllUp come first, because SetDown
// forces a button up outside a group and may refuse to release a down button while AllowAllUp is
// off.
void TvxSpeedButtonOptions::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxSpeedButtonOptions*>(source);
  if (!other) return TPersistent::Assign(source);
  SetGroupIndex(other->GroupIndex());
  SetAllowAllUp(other->AllowAllUp());
  SetCanBeFocused(other->CanBeFocused());
  SetDown(other->Down());
  SetFlat(other->Flat());
  SetTransparent(other->Transparent());
}

bool TvxSpeedButtonOptions::Down() const { return owner_->Flag(TvxCustomButton::bfDown); }

// The last pressed button of a group stays down unless AllowAllUp; the
// group itself releases it (LockCount raised) when another one goes down.
void TvxSpeedButtonOptions::SetDown(bool value) {
  // Outside a group a button cannot be down. SetDown(true) with group 0 leaves an up button
  // unchanged and releases a down one.
  if (groupIndex_ == 0) value = false;
  const bool down = Down();
  if (value == down) return;
  // Example: in group 1 with AllowAllUp off and lockCount_ 0, SetDown(false) on the down button
  // returns here and it stays down.
  if (down && !allowAllUp_ && groupIndex_ != 0 && lockCount_ == 0) return;
  owner_->SetFlag(TvxCustomButton::bfDown, value);
  // Only going down is announced, so that the group's other down button can let go.
  if (value) Announce();
  owner_->Invalidate();
}

void TvxSpeedButtonOptions::Announce() {
  // No broadcast while lockCount_ is raised, which stops a button released inside ButtonPressed
  // from announcing back to the group. A group, a parent and speed-button behaviour are also
  // needed.
  if (lockCount_ > 0 || !owner_->IsSpeedButtonLike() || groupIndex_ == 0 || !owner_->Parent()) return;
  // The group index travels in WParam and the sending button in LParam, where ButtonPressed reads
  // them.
  TMessage message{CM_BUTTONPRESSED, WPARAM(groupIndex_), LPARAM(static_cast<TObject*>(owner_)), 0};
  owner_->Parent()->Broadcast(message);
}

// Announces, so grouped buttons copy the changed setting. It then repaints at once, or only
// invalidates and only for a speed-button-like owner.
void TvxSpeedButtonOptions::Changed(bool repaintNow) {
  Announce();
  if (repaintNow)
    owner_->Repaint();
  else if (owner_->IsSpeedButtonLike())
    owner_->Invalidate();
}

void TvxSpeedButtonOptions::SetGroupIndex(int value) {
  if (groupIndex_ == value) return;
  groupIndex_ = value;
  if (value != 0) {
    // Joining a group announces this button, so the other members take its settings and, if it is
    // down, let go.
    Announce();
  } else if (Down()) {
    // Leaving a group releases the button directly, past SetDown's refusal rule.
    owner_->SetFlag(TvxCustomButton::bfDown, false);
    owner_->Invalidate();
  }
}

void TvxSpeedButtonOptions::SetAllowAllUp(bool value) {
  if (allowAllUp_ == value) return;
  allowAllUp_ = value;
  // Announced even for an up button, so the group's members take the new AllowAllUp.
  Announce();
}

void TvxSpeedButtonOptions::SetCanBeFocused(bool value) {
  if (canBeFocused_ == value) return;
  canBeFocused_ = value;
  Changed(true);
}

void TvxSpeedButtonOptions::SetFlat(bool value) {
  if (flat_ == value) return;
  flat_ = value;
  Changed(false);
}

void TvxSpeedButtonOptions::SetTransparent(bool value) {
  if (transparent_ == value) return;
  transparent_ = value;
  Changed(false);
}

// --- TvxCustomButton: construction and properties ------------------------------------------

TvxCustomButton::TvxCustomButton(TComponent* owner) : TButton(owner) {
  colors_ = std::make_unique<TvxButtonColors>(this);
  lookAndFeel_ = std::make_unique<TvxLookAndFeel>(this);
  lookAndFeel_->OnChanged = [this](TvxLookAndFeel*, TvxLookAndFeelValues) { LookAndFeelChanged(); };
  speedButtonOptions_ = std::make_unique<TvxSpeedButtonOptions>(this);
  // Double buffering and csOpaque go with WMEraseBkgnd doing nothing, since DrawItem paints the
  // face itself.
  SetDoubleBuffered(true);
  SetControlStyle(ControlStyle() | csOpaque | csReflector);
}

TvxCustomButton::~TvxCustomButton() {
  // The action link goes with the platform's part, after the glyph: it must
  // see the button as going.
  Destroying();
  vxStopMouseTracking(this);
  // Clearing the drop-down menu also removes the free notification registered on it.
  SetDropDownMenu(nullptr);
  SetPopupMenu(nullptr);
  speedButtonOptions_.reset();
  lookAndFeel_.reset();
  colors_.reset();
  glyph_.reset();
}

// Returns the factory GlyphObject uses to make the glyph; here it makes a plain TvxButtonGlyph.
TvxButtonGlyphClass TvxCustomButton::GlyphClassRef() {
  return [](TvxCustomButton* button) { return new TvxButtonGlyph(button); };
}

TvxButtonGlyph* TvxCustomButton::GlyphObject() const {
  // The glyph is made on first use, even from const members; during destruction none is made and
  // null is returned.
  if (!glyph_ && !IsDestroying()) {
    auto* self = const_cast<TvxCustomButton*>(this);
    glyph_.reset(self->GlyphClassRef()(self));
    // Any glyph change repaints the button.
    glyph_->OnChange = [self](TObject*) { self->Invalidate(); };
  }
  return glyph_.get();
}

void TvxCustomButton::LookAndFeelChanged() {
  // With system painting the window is made again, so CreateParams chooses its style anew;
  // otherwise a repaint is enough.
  if (useSystemPaint_)
    RecreateWnd();
  else
    Invalidate();
}

// flag may hold several bits, which are all set or cleared together, as WMCaptureChanged does with
// three.
void TvxCustomButton::SetFlag(uint8_t flag, bool value) {
  if (value)
    buttonFlags_ |= flag;
  else
    buttonFlags_ &= uint8_t(~flag);
}

bool TvxCustomButton::Down() const { return Flag(bfDown); }

void TvxCustomButton::SetKind(TvxButtonKind value) {
  if (kind_ == value) return;
  kind_ = value;
  RecreateWnd();
}

void TvxCustomButton::SetLayout(TButtonLayout value) {
  if (layout_ == value) return;
  layout_ = value;
  Invalidate();
}

void TvxCustomButton::SetMargin(int value) {
  // -1 is the lowest margin accepted and is also the streamed default; lower values are ignored.
  if (margin_ == value || value < -1) return;
  margin_ = value;
  Invalidate();
}

void TvxCustomButton::SetSpacing(int value) {
  if (spacing_ == value) return;
  spacing_ = value;
  Invalidate();
}

void TvxCustomButton::SetPaintStyle(TvxButtonPaintStyle value) {
  if (paintStyle_ == value) return;
  paintStyle_ = value;
  Invalidate();
}

void TvxCustomButton::SetWordWrap(bool value) {
  if (wordWrap_ == value) return;
  wordWrap_ = value;
  Invalidate();
}

void TvxCustomButton::SetDropDownMenu(TPopupMenu* value) {
  if (dropDownMenu_ == value) return;
  // The free notification makes Notification clear dropDownMenu_ when the menu is destroyed.
  if (dropDownMenu_) dropDownMenu_->RemoveFreeNotification(this);
  dropDownMenu_ = value;
  if (dropDownMenu_) dropDownMenu_->FreeNotification(this);
}

// Any component that vxIsPopupMenu rejects is stored as no menu.
void TvxCustomButton::SetPopupMenu(TComponent* value) { SetPopupMenuComponent(vxIsPopupMenu(value) ? value : nullptr); }

void TvxCustomButton::Notification(TComponent* component, TOperation operation) {
  TButton::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == dropDownMenu_) dropDownMenu_ = nullptr;
}

void TvxCustomButton::GetOptimalSize(TSize& size) {
  // The shared screen canvas is gone at shutdown.
  std::unique_ptr<TvxScreenCanvas> own;
  TvxScreenCanvas* canvas = vxScreenCanvasOrOwn(own);
  canvas->AssignFontObject(Font());
  const String caption = vxRemoveMnemonicMarks(Caption(), true);
  // The height is the text height of "Wg" scaled by 14/8, so 16 pixels give 28. The width is the
  // caption's width plus three widths of "R", with an empty caption measured as one space: a
  // caption of 40 with R at 8 gives 64.
  size.cy = MulDiv(canvas->MeasureTextHeight("Wg"), 14, 8);
  size.cx = canvas->MeasureTextSize(caption.empty() ? String(" ") : caption).cx + 3 * canvas->MeasureTextSize("R").cx;
}

const String& TvxCustomButton::PaintedCaption() {
  // Read once from Caption and kept until WM_SETTEXT, CM_TEXTCHANGED or CreateWnd resets it.
  if (!paintedCaption_) paintedCaption_ = Caption();
  return *paintedCaption_;
}

TvxLookAndFeelPainterClass TvxCustomButton::PainterClass() { return vxButtonsPainterClassFor(lookAndFeel_.get()); }

// A button acts as a speed button when it has an owner and is either in a group or not focusable.
bool TvxCustomButton::IsSpeedButtonLike() { return Owner() && (GroupIndex() != 0 || !CanBeFocused()); }

// Outside the designer, a button with CanBeFocused off refuses the focus.
bool TvxCustomButton::CanFocus() { return TButton::CanFocus() && (CanBeFocused() || IsDesigning()); }

// --- Window ---------------------------------------------------------------------------

void TvxCustomButton::CreateParams(TCreateParams& params) {
  TButton::CreateParams(params);
  // Replacing the type bits with BS_OWNERDRAW makes the system ask for drawing, which arrives here
  // as CN_DRAWITEM.
  if (!UsesNativeDrawing()) params.Style = (params.Style & ~DWORD(BS_TYPEMASK)) | BS_OWNERDRAW;
}

void TvxCustomButton::CreateWnd() {
  paintedCaption_.reset();
  TButton::CreateWnd();
  // The image for the first state is prepared as soon as the window exists, ahead of the first
  // paint.
  GlyphObject()->PrepareStateImage(Enabled() ? vxbsNormal : vxbsDisabled);
}

void TvxCustomButton::SetButtonStyle(bool isDefault) {
  // Under native drawing the base handles the default style. Own drawing only records the default
  // look for DrawItem and repaints.
  if (UsesNativeDrawing()) return TButton::SetButtonStyle(isDefault);
  if (defaultLook_ == isDefault) return;
  defaultLook_ = isDefault;
  Invalidate();
}

// --- Action ------------------------------------------------------------------------------

void TvxCustomButton::ActionChange(TObject* sender, bool checkDefaults) {
  TButton::ActionChange(sender, checkDefaults);
  // After each action change or update, the glyph follows the action's image.
  ShowActionImage();
}

void TvxCustomButton::UpdateAction() {
  TButton::UpdateAction();
  ShowActionImage();
}

void TvxCustomButton::ShowActionImage() {
  auto* action = dynamic_cast<TCustomAction*>(Action());
  // Without an action, or with one outside an action list, the glyph gets no list; without an
  // action it also gets index -1, leaving only its own bitmap.
  TActionList* list = action ? action->ActionList() : nullptr;
  GlyphObject()->SetImages(list ? dynamic_cast<TCustomImageList*>(list->Images()) : nullptr);
  GlyphObject()->SetImageIndex(action ? action->ImageIndex() : -1);
}

TControlActionLinkClass TvxCustomButton::GetActionLinkClass() { return &NewActionLink<TvxButtonActionLink>; }

HPALETTE TvxCustomButton::GetPalette() { return Glyph()->Palette(); }

TvxButtonActionLink::~TvxButtonActionLink() {
  // While the button is going, its glyph is not touched; otherwise the link's image is taken away
  // from the glyph.
  if (Client()->IsDestroying()) return;
  Glyph()->SetImages(nullptr);
  Glyph()->SetImageIndex(-1);
}

void TvxButtonActionLink::SetImageIndex(int value) {
  // The index also reaches the glyph, which rebuilds its images and repaints with the new one.
  TButtonActionLink::SetImageIndex(value);
  Glyph()->SetImageIndex(value);
}

void TvxCustomButton::DestroyWnd() {
  // Performed at once rather than posted, so DropDownMenuClosed clears bfMenuShowing before the
  // handle goes.
  if (Flag(bfMenuShowing)) Perform(DropDownMenuClosedMessage);
  TButton::DestroyWnd();
}

void TvxCustomButton::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TvxCustomButton;
  // Handlers marked Instead take the message themselves and pass it to TButton::Dispatch where
  // they do not use it; Before handlers run ahead of the base handling. The CN_COMMAND entry
  // applies only to BN_CLICKED.
  static constexpr TMessageEntry<TvxCustomButton> table[] = {
      {WM_LBUTTONDOWN, B::Instead, &C::WMLButtonDown},
      {WM_LBUTTONDBLCLK, B::Instead, &C::WMLButtonDblClk},
      {WM_ERASEBKGND, B::Instead, &C::WMEraseBkgnd},
      {WM_SETTEXT, B::Before, &C::ForgetPaintedCaption},
      {CM_TEXTCHANGED, B::Before, &C::ForgetPaintedCaption},
      {WM_WINDOWPOSCHANGED, B::Before, &C::WMWindowPosChanged},
      {WM_CAPTURECHANGED, B::Before, &C::WMCaptureChanged},
      {CM_DIALOGCHAR, B::Instead, &C::CMDialogChar},
      {CM_FONTCHANGED, B::Before, &C::CMFontChanged},
      {CM_BUTTONPRESSED, B::Instead, &C::ButtonPressed},
      {CN_DRAWITEM, B::Instead, &C::CNDrawItem},
      {CN_MEASUREITEM, B::Instead, &C::CNMeasureItem},
      {CN_COMMAND, B::Instead, &C::BNClicked, BN_CLICKED},
      {CN_KEYDOWN, B::Instead, &C::CNKeyDown},
      {CN_SYSKEYDOWN, B::Instead, &C::CNKeyDown},
      {DropDownMenuOpenMessage, B::Instead, &C::DXMOpenDropDownMenu},
      {DropDownMenuClosedMessage, B::Instead, &C::DXMDropDownMenuClosed},
  };
  DispatchMessageTable<TButton>(this, table, m);
}

// A button that never takes the focus keeps the system button out of a
// press: no focus, no BN_CLICKED; it clicks on its own release.
bool TvxCustomButton::PressesItself() { return !CanBeFocused() && !IsDesigning(); }

void TvxCustomButton::WMLButtonDown(TMessage& m) {
  // A focusable button keeps the system's press; the other kind runs MouseDown itself.
  if (!PressesItself()) return TButton::Dispatch(m);
  MouseDown(mbLeft, MouseKeysToShiftState(m.MouseKeys()), m.Point().X, m.Point().Y);
}

// On a button that takes the focus a double click is a second press.
void TvxCustomButton::WMLButtonDblClk(TMessage& m) {
  if (PressesItself()) return DblClick();
  // A focusable button turns the double click into a press through this same table, so
  // WMLButtonDown handles it.
  TMessage down{WM_LBUTTONDOWN, m.WParam, m.LParam, 0};
  Dispatch(down);
  m.Result = down.Result;
}

// Reporting the background as erased leaves all of the painting to DrawItem.
void TvxCustomButton::WMEraseBkgnd(TMessage& m) { m.Result = 1; }

void TvxCustomButton::ForgetPaintedCaption(TMessage&) { paintedCaption_.reset(); }

void TvxCustomButton::WMWindowPosChanged(TMessage&) {
  // A transparent speed button shows its parent's background, which changes when the button moves
  // or resizes.
  if (!IsDestroying() && speedButtonOptions_->Transparent() && !CanBeFocused() && HandleAllocated()) Invalidate();
}

void TvxCustomButton::WMCaptureChanged(TMessage&) {
  if (IsDesigning() || !HandleAllocated()) return;
  POINT cursor;
  GetCursorPos(&cursor);
  // A button that loses the capture while the cursor is still over it keeps its state. Otherwise
  // hot and both pressed flags are cleared, so it is not left drawn pressed.
  if (WindowFromPoint(cursor) == Handle()) return;
  SetFlag(bfHot | bfMainPressed | bfArrowPressed, false);
  Invalidate();
}

void TvxCustomButton::CMDialogChar(TMessage& m) {
  // Only an accelerator of the caption on a focusable button is taken here.
  if (!IsAccel(m.CharCode(), Caption()) || !CanFocus()) return TButton::Dispatch(m);
  // bfAccelClick keeps Click from toggling Down for a keyboard accelerator.
  SetFlag(bfAccelClick, true);
  Click();
  SetFlag(bfAccelClick, false);
  m.Result = 1;
}

void TvxCustomButton::CMFontChanged(TMessage&) { Invalidate(); }

void TvxCustomButton::EnabledChanged() {
  TButton::EnabledChanged();
  // A disabled button is never left hot.
  if (!Enabled()) SetFlag(bfHot, false);
  Invalidate();
}

// The button's own entering and leaving fire its events through
// FireMouseEnter and FireMouseLeave, which a descendant may override.
void TvxCustomButton::NotifyMouseEnter(TControl* control) {
  if (control != this) return TButton::NotifyMouseEnter(control);
  // In the designer the button does not react to the mouse.
  if (IsDesigning()) return;
  FireMouseEnter();
  MouseEnter();
}

void TvxCustomButton::NotifyMouseLeave(TControl* control) {
  if (control != this) return TButton::NotifyMouseLeave(control);
  if (IsDesigning()) return;
  FireMouseLeave();
  MouseLeave();
}

void TvxCustomButton::CNDrawItem(TMessage& m) {
  // Nothing is drawn once destruction has begun, but the message is still marked handled.
  if (!IsDestroying()) DrawItem(m.DrawItem());
  m.Result = TRUE;
}

void TvxCustomButton::CNMeasureItem(TMessage& m) {
  MEASUREITEMSTRUCT* item = &m.MeasureItem();
  // The owner-drawn item is the whole button.
  item->itemWidth = UINT(Width());
  item->itemHeight = UINT(Height());
  m.Result = TRUE;
}

// A press on the arrow part alone opened the menu; it is no click.
void TvxCustomButton::BNClicked(TMessage& m) {
  if (kind_ == vxbkDropDownButton && Flag(bfArrowPressed) && !Flag(bfMainPressed)) return;
  TButton::Dispatch(m);
}

void TvxCustomButton::CNKeyDown(TMessage& m) {
  // A key that is a shortcut of the popup menu is consumed: the result is 1 and the base never
  // sees it.
  if (!vxIsPopupMenuShortCut(PopupMenu(), m)) return TButton::Dispatch(m);
  m.Result = 1;
}

void TvxCustomButton::DXMOpenDropDownMenu(TMessage&) { OpenDropDownMenu(); }
void TvxCustomButton::DXMDropDownMenuClosed(TMessage&) { DropDownMenuClosed(); }

void TvxCustomButton::DoContextPopup(TPoint mousePos, bool& handled) {
  TButton::DoContextPopup(mousePos, handled);
  if (handled) return;
  // A position of (-1, -1) is moved to the client's top-left corner before it is turned into
  // screen coordinates.
  if (mousePos.X == -1 && mousePos.Y == -1) mousePos = TPoint(0, 0);
  const TPoint p = ClientToScreen(mousePos);
  handled = ShowContextMenu(PopupMenu(), p.X, p.Y);
}

bool TvxCustomButton::ShowContextMenu(TComponent* menu, int x, int y) { return vxShowPopupMenuFor(this, menu, x, y); }

// --- Painting ----------------------------------------------------------------------------

void TvxCustomButton::PaintFace(TvxLookAndFeelPainterClass painter, const TRect& r, TvxButtonState state,
                                TColor face) {
  // The text colour handed to the painter is the font colour DrawItem has already set.
  const TColor textColor = canvas_.FontObject()->Color();
  const TvxSpeedButtonOptions& options = *speedButtonOptions_;
  // Ordinary and focusable buttons get the full push-button face; the rest of this method is for
  // flat or transparent speed buttons.
  if ((!options.Flat() && !options.Transparent()) || CanBeFocused()) {
    painter->PaintPushButton(&canvas_, r, "", state, true, face, textColor, wordWrap_, false);
    return;
  }
  TRect inner = r;
  const TvxLookAndFeelKind kind = lookAndFeel_->GetKind();
  const bool hot = Flag(bfHot);
  // The frame is drawn separately only for non-skin painters that are neither native nor Office11.
  // On a flat button this happens only in the designer, or when the button is enabled and either
  // hot or not normal. The face is then clipped to inside the border.
  if (!lookAndFeel_->SkinPainter() && painter->StyleId() != lfsNative && kind != lfOffice11 &&
      (!options.Flat() || IsDesigning() || (state != vxbsDisabled && (hot || state != vxbsNormal)))) {
    painter->PaintButtonFrame(&canvas_, inner, state);
    const int border = painter->ButtonBorderWidth(state);
    inner = TRect(inner.Left + border, inner.Top + border, inner.Right - border, inner.Bottom - border);
  }
  canvas_.PushClipRegion();
  canvas_.IntersectClipWithRect(inner);
  // The face is painted when the button is not transparent, in any state but disabled or normal
  // without hot, or when hot with a painter that tracks hot; otherwise the parent shows through.
  // An idle flat transparent button therefore gets no frame and only its parent's background.
  if (!options.Transparent() || (state != vxbsDisabled && state != vxbsNormal && !hot) ||
      (hot && painter->CanHotTrackButtons()))
    painter->PaintPushButton(&canvas_, inner, "", state, false, face, textColor, wordWrap_, true);
  else
    vxDrawParentBackgroundBehind(this, &canvas_, ClientRect(), true);
  canvas_.PopClipRegion();
}

void TvxCustomButton::DrawItem(const DRAWITEMSTRUCT& item) {
  const bool menuShowing = Flag(bfMenuShowing);
  // Drawn pressed when the system shows it selected, except for an arrow-part press, or while a
  // vxbkDropDown button's menu is open. A button that is not both focusable and ungrouped is also
  // drawn pressed when down, or when held with the cursor over it.
  drawAsPressed_ = ((item.itemState & ODS_SELECTED) && !Flag(bfArrowPressed)) ||
                   (menuShowing && kind_ == vxbkDropDown) ||
                   (!(CanBeFocused() && GroupIndex() == 0) &&
                    (Down() || (Flag(bfHot) && Flag(bfMainPressed))));
  // Only focusable buttons look default: when focused, when they are the default button in the
  // designer, or when SetButtonStyle marked them.
  drawAsDefault_ = ((item.itemState & ODS_FOCUS) || (Default() && IsDesigning()) || defaultLook_) && CanBeFocused();
  // Both flags are kept even under native drawing.
  if (UsesNativeDrawing()) return;

  controlCanvas_.SetHandle(item.hDC);
  TvxLookAndFeelPainterClass painter = PainterClass();
  TRect r = ClientRect();
  const bool isNative = painter == &TvxWinXPLookAndFeelPainter::Painter();
  // With the themed painter, a partly transparent theme button part needs the parent's background
  // behind it; a skin always gets it.
  if (isNative) {
    if (HTHEME theme = vdOpenThemeClass(tcButton); theme && vdUxIsThemeBackgroundPartiallyTransparent(theme, 1, 1))
      vxDrawThemeParentBackground(this, &canvas_, r);
  } else if (lookAndFeel_->SkinPainter()) {
    vxDrawParentBackgroundBehind(this, &canvas_, r, true);
  }

  TRect arrowRect;
  if (kind_ == vxbkDropDownButton) {
    // The arrow part is the right ArrowPartWidth pixels. The main face stops ArrowPartWidth - 2
    // from the right, so the two faces overlap by 2 pixels.
    arrowRect = TRect(r.Right - ArrowPartWidth, r.Top, r.Right, r.Bottom);
    r.Right -= ArrowPartWidth - 2;
  }

  TvxButtonState state = vxbsNormal;
  // Priority: disabled, pressed, hot (only with a painter that tracks hot), default, normal.
  if (!Enabled())
    state = vxbsDisabled;
  else if (drawAsPressed_)
    state = vxbsPressed;
  else if (Flag(bfHot) && painter->CanHotTrackButtons())
    state = vxbsHot;
  else if (drawAsDefault_)
    state = vxbsDefault;

  // The colour first: a font that differs only in its colour keeps its
  // handle, so no new font is made for every paint.
  canvas_.FontObject()->SetColor(Font()->Color());
  canvas_.AssignFontObject(Font());
  TColor face = colors_->ColorForState(state, false);
  const TColor text = colors_->ColorForState(state, true);
  // An assigned text colour for the state wins; otherwise the painter derives the glyph colour
  // from the font colour.
  const TColor glyphColor = text != clDefault ? text : painter->ButtonGlyphColor(state, Font()->Color());
  canvas_.FontObject()->SetColor(glyphColor);
  // The handler may change the face colour and the font, including its colour, which the
  // readability step then leaves alone.
  if (OnGetDrawParams) OnGetDrawParams(this, state, face, canvas_.FontObject());

  PaintFace(painter, r, state, face);
  // The painter's glyph colour, left as it is, moves only where it cannot be
  // read at all (2:1) on the face as drawn (a theme's picture, not its
  // colour property); a disabled caption is meant to be faint.
  if (text == clDefault && state != vxbsDisabled && canvas_.FontObject()->Color() == glyphColor) {
    // Readability is judged against the pixel at the centre of the main face, read back after
    // painting; a failed read leaves the colour as it is.
    const TPoint centre = vxRectCenterPoint(r);
    const COLORREF ground = GetPixel(canvas_.DeviceContext(), centre.X, centre.Y);
    if (ground != CLR_INVALID) canvas_.FontObject()->SetColor(vxReadableTextColor(glyphColor, TColor(ground)));
  }

  const int shift = painter->ButtonPressedTextShift();
  // Content moves by the painter's shift only in the pressed state.
  const TPoint offset = state == vxbsPressed && shift != 0 ? TPoint(shift, shift) : TPoint(0, 0);
  canvas_.PushClipRegion();
  const int narrower = kind_ == vxbkDropDownButton ? ArrowPartWidth - 2 : 0;
  const TRect client = ClientRect();
  auto deflated = [&](int border) {
    return TRect(client.Left + border, client.Top + border, client.Right - border - narrower, client.Bottom - border);
  };
  // Drawing is clipped inside the border of the current state but laid out inside the border of
  // the default state. Glyph and caption therefore keep their place when the border width changes
  // with the state, and both rects leave out the arrow part.
  canvas_.IntersectClipWithRect(deflated(painter->ButtonBorderWidth(state)));
  GlyphObject()->Draw(&canvas_, deflated(painter->ButtonBorderWidth(vxbsDefault)), lookAndFeel_->SkinPainter() != nullptr,
               wordWrap_, isNative, DrawTextBiDiModeFlags(0), state, spacing_, margin_, layout_, PaintedCaption(),
               offset);
  canvas_.PopClipRegion();

  if (kind_ == vxbkDropDownButton) {
    TvxButtonState arrowState = state;
    // The arrow part looks pressed while its menu is open. When only the main part is pressed, it
    // looks hot on a default-looking button and normal otherwise. Otherwise it follows the main
    // state.
    if (menuShowing)
      arrowState = vxbsPressed;
    else if (state == vxbsPressed)
      arrowState = defaultLook_ ? vxbsHot : vxbsNormal;
    PaintFace(painter, arrowRect, arrowState, face);
    painter->PaintArrowGlyph(&canvas_, arrowRect, arrowState, adDown);
  }

  // A focus frame is drawn only on a focusable, focused button with no menu open.
  if (CanFocus() && (item.itemState & ODS_FOCUS) && !menuShowing)
    canvas_.DrawFocusFrame(painter->ButtonFocusBounds(&canvas_, r));
  // The canvas handle is detached, so the device context from DRAWITEMSTRUCT is not kept past this
  // call.
  controlCanvas_.SetHandle(nullptr);
}

// --- Mouse and keyboard ----------------------------------------------------------------------

TRect TvxCustomButton::ArrowPartRect() {
  const TRect client = ClientRect();
  // vxbkDropDown treats the whole client as the arrow part; a standard button has none.
  switch (kind_) {
    case vxbkDropDown: return client;
    case vxbkDropDownButton: return TRect(client.Right - ArrowPartWidth, client.Top, client.Right, client.Bottom);
    default: return TRect();
  }
}

void TvxCustomButton::MarkPressedPart(TPoint p) {
  // A press marks either the main part or the arrow part; MouseUp clears both.
  if (kind_ != vxbkStandard && ArrowPartRect().Contains(p))
    SetFlag(bfArrowPressed, true);
  else
    SetFlag(bfMainPressed, true);
}

void TvxCustomButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // A non-focusable button captures the mouse itself, since it skipped the system's press, and so
  // still gets the release when it ends away from the button.
  if (!CanBeFocused()) SetMouseCapture(true);
  TButton::MouseDown(button, shift, x, y);
  if (button == mbLeft) {
    MarkPressedPart({x, y});
    // The open is posted, so the menu opens after this handler returns. It is skipped while a menu
    // is showing, or right after the press that closed one.
    if (kind_ == vxbkDropDownButton && Flag(bfArrowPressed) && !Flag(bfMenuShowing) && !suppressNextDropDown_)
      PostMessageA(Handle(), DropDownMenuOpenMessage, 0, 0);
  }
  Invalidate();
}

void TvxCustomButton::MouseMove(TShiftState shift, int x, int y) {
  TButton::MouseMove(shift, x, y);
  // Inside the client every move counts as entering; outside, a hot button leaves, which matters
  // while the mouse is captured.
  if (ClientRect().Contains({x, y}))
    MouseEnter();
  else if (Flag(bfHot))
    MouseLeave();
}

// Every move over the button enters it again and paints it at once.
void TvxCustomButton::MouseEnter() {
  vxStartMouseTracking(this, TRect(0, 0, Width(), Height()), this);
  SetFlag(bfHot, true);
  if (Enabled()) Repaint();
}

void TvxCustomButton::MouseLeave() {
  vxStopMouseTracking(this);
  SetFlag(bfHot, false);
  if (Enabled()) Invalidate();
}

void TvxCustomButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // A toggle needs a left press by a non-focusable button, released while hot, on the main part or
  // on the arrow part of a vxbkDropDown button.
  const bool toggle = !CanBeFocused() && button == mbLeft && Flag(bfHot) &&
                      (Flag(bfMainPressed) || (Flag(bfArrowPressed) && kind_ == vxbkDropDown));
  // Down changes before the base release, and Click comes only after the capture is let go, so
  // Click sees the new Down.
  if (toggle) SetDown(!Down());
  TButton::MouseUp(button, shift, x, y);
  SetFlag(bfMainPressed | bfArrowPressed, false);
  if (!CanBeFocused() && MouseCapture()) SetMouseCapture(false);
  if (toggle) Click();
  Invalidate();
  // suppressNextDropDown_ lasts only until the first release after the menu has closed.
  if (!Flag(bfMenuShowing)) suppressNextDropDown_ = false;
}

void TvxCustomButton::DblClick() {
  if (!CanBeFocused()) SetMouseCapture(true);
  // The base double click runs only for grouped buttons.
  if (GroupIndex() != 0) TButton::DblClick();
  POINT cursor;
  GetCursorPos(&cursor);
  // The part under the cursor is marked pressed, so the second press draws pressed the way a first
  // one does.
  MarkPressedPart(ScreenToClient(TPoint(cursor)));
  Invalidate();
}

void TvxCustomButton::Click() {
  // A focusable button toggles Down on a click, except for an arrow-only press or an accelerator;
  // SetDown keeps ungrouped buttons up.
  if (CanBeFocused() && (Flag(bfMainPressed) || !Flag(bfArrowPressed)) && !Flag(bfAccelClick)) SetDown(!Down());
  // A vxbkDropDown click opens the menu instead of reaching TButton::Click.
  if (kind_ == vxbkDropDown) {
    if (!Flag(bfMenuShowing) && !suppressNextDropDown_) PostMessageA(Handle(), DropDownMenuOpenMessage, 0, 0);
    return;
  }
  TButton::Click();
}

void TvxCustomButton::KeyDown(uint16_t& key, TShiftState shift) {
  // Alt or Shift with Up or Down opens a vxbkDropDownButton's menu; the key is zeroed so that
  // nothing else acts on it.
  if (kind_ == vxbkDropDownButton && (key == VK_UP || key == VK_DOWN) && (shift & (ssAlt | ssShift))) {
    if (!Flag(bfMenuShowing)) PostMessageA(Handle(), DropDownMenuOpenMessage, 0, 0);
    key = 0;
    return;
  }
  TButton::KeyDown(key, shift);
}

// --- Drop-down menu and groups ---------------------------------------------------------------

bool TvxCustomButton::DoDropDownMenuPopup(TPopupMenu*& popupMenu) {
  bool handled = false;
  // The handler may swap the menu, or set handled to open nothing.
  if (OnDropDownMenuPopup) OnDropDownMenuPopup(this, popupMenu, handled);
  return handled;
}

void TvxCustomButton::PopupDropDownMenu(TPopupMenu* menu, TPoint p) { menu->Popup(p.X, p.Y); }

void TvxCustomButton::OpenDropDownMenu() {
  if (kind_ == vxbkStandard) return;
  TPopupMenu* menu = dropDownMenu_;
  if (DoDropDownMenuPopup(menu) || !menu) return;
  SetFlag(bfArrowPressed, false);
  SetFlag(bfMenuShowing, true);
  suppressNextDropDown_ = false;
  Repaint();

  // x is the left edge for paLeft, the right edge for paRight and the middle otherwise; y is the
  // button's bottom.
  const int x = popupAlignment_ == paLeft ? 0 : popupAlignment_ == paRight ? Width() : Width() / 2;
  TPoint p = ClientToScreen(TPoint(x, Height()));
  const int menuHeight = vxGetPopupMenuHeight(menu);
  const TRect workArea = vxGetWorkAreaAtPoint(p);
  // A menu that would pass the work area's bottom opens above the button. A button 24 high at
  // screen y 700 gives p.Y 724; a 200-high menu in a work area ending at 800 moves to 724 - 226 =
  // 498 and ends at 698, 2 pixels above the button.
  if (workArea.Bottom < p.Y + menuHeight) p.Y -= menuHeight + Height() + 2;
  // At or past an edge of the work area the alignment is the one that
  // edge's side names the other way round; the system keeps the menu on the
  // monitor.
  TPopupAlignment alignment = popupAlignment_;
  if (p.X <= workArea.Left)
    alignment = paRight;
  else if (p.X >= workArea.Right)
    alignment = paLeft;

  const TPopupAlignment saved = menu->Alignment();
  // The menu's own alignment is changed only for this popup and restored afterwards, also when the
  // popup throws.
  menu->SetAlignment(alignment);
  menu->SetPopupComponent(this);
  try {
    PopupDropDownMenu(menu, p);
  } catch (...) {
    menu->SetAlignment(saved);
    throw;
  }
  menu->SetAlignment(saved);
  // Posted, so presses already queued stay ahead of it and DropDownMenuClosed can find them;
  // DestroyWnd performs the close itself if the handle goes first.
  if (HandleAllocated()) PostMessageA(Handle(), DropDownMenuClosedMessage, 0, 0);
}

// The click that closed the menu on the arrow part must not open it again:
// either it pressed the arrow part already, or it still waits in the queue.
void TvxCustomButton::DropDownMenuClosed() {
  bool pressWaiting = false;
  MSG msg;
  // Only the first waiting press or double click is checked, and only against the arrow part.
  if (HandleAllocated() && (PeekQueuedMessage(msg, Handle(), WM_LBUTTONDOWN) ||
                            PeekQueuedMessage(msg, Handle(), WM_LBUTTONDBLCLK)))
    pressWaiting = ArrowPartRect().Contains(MessagePoint(msg));
  suppressNextDropDown_ = Flag(bfArrowPressed) || pressWaiting;
  SetFlag(bfMenuShowing, false);
  Repaint();
}

// A button of the sender's group takes on the sender's focusability, AllowAllUp, Flat and
// Transparent. These are written straight to the fields, so nothing is announced or repainted by
// setters. If both buttons are down, this one lets go and unchecks its action.
void TvxCustomButton::ButtonPressed(TMessage& m) {
  auto* sender = dynamic_cast<TvxCustomButton*>(m.LParamAs<TObject>());
  if (!sender || sender == this || !IsSpeedButtonLike() || GroupIndex() == 0 || m.WParamNumber<int>() != GroupIndex())
    return;
  TvxSpeedButtonOptions& options = *speedButtonOptions_;
  const TvxSpeedButtonOptions& from = *sender->speedButtonOptions_;
  // A raised lockCount_ lets SetDown release the button despite AllowAllUp being off, and stops it
  // from announcing.
  ++options.lockCount_;
  options.canBeFocused_ = from.canBeFocused_;
  options.allowAllUp_ = from.allowAllUp_;
  options.flat_ = from.flat_;
  options.transparent_ = from.transparent_;
  if (sender->Down() && Down()) {
    options.SetDown(false);
    if (auto* action = dynamic_cast<TCustomAction*>(Action())) action->SetChecked(false);
  }
  --options.lockCount_;
  Invalidate();
}

// --- Stream descriptors -------------------------------------------------------------------

namespace {

// A colour of the set, written only while it is assigned. The set comes
// first: a reader outside the designer ignores it, and each colour read
// assigns itself again.
TPropInfo ButtonColor(String name, TvxButtonAssignedColor index) {
  using C = TvxButtonColors;
  // Reads and writes the colour as an integer through Color and SetColor, and stores it only while
  // its bit is in the assigned set.
  return StoredWhen<C>(IntegerProp<C>(
                           std::move(name), [index](const C& c) { return int64_t(c.Color(index)); },
                           [index](C& c, int64_t v) { c.SetColor(index, TColor(v)); }),
                       [index](const C& c) { return (c.AssignedColors() & vxButtonColorBit(index)) != 0; });
}

}  // namespace

TClass TvxButtonColorsClass() {
  using C = TvxButtonColors;
  // AssignedColors is listed before the colours, as the note above ButtonColor requires.
  static const TClassInfo info(
      "TvxButtonColors", TPersistentClass(),
      {SetOfProp<C>("AssignedColors", &C::AssignedColors, &C::SetAssignedColors, 0,
                    {"vxbcDefault", "vxbcDefaultText", "vxbcDisabled", "vxbcDisabledText", "vxbcHot", "vxbcHotText",
                     "vxbcNormal", "vxbcNormalText", "vxbcPressed", "vxbcPressedText"}),
       ButtonColor("Default", vxbcDefault), ButtonColor("DefaultText", vxbcDefaultText),
       ButtonColor("Normal", vxbcNormal), ButtonColor("NormalText", vxbcNormalText), ButtonColor("Hot", vxbcHot),
       ButtonColor("HotText", vxbcHotText), ButtonColor("Pressed", vxbcPressed),
       ButtonColor("PressedText", vxbcPressedText), ButtonColor("Disabled", vxbcDisabled),
       ButtonColor("DisabledText", vxbcDisabledText)});
  return &info;
}

// The group index before Down: a button outside a group is never down.
TClass TvxSpeedButtonOptionsClass() {
  using C = TvxSpeedButtonOptions;
  static const TClassInfo info("TvxSpeedButtonOptions", TPersistentClass(),
                               {IntegerProp<C>("GroupIndex", &C::GroupIndex, &C::SetGroupIndex, 0),
                                BooleanProp<C>("CanBeFocused", &C::CanBeFocused, &C::SetCanBeFocused, true),
                                BooleanProp<C>("AllowAllUp", &C::AllowAllUp, &C::SetAllowAllUp, false),
                                BooleanProp<C>("Down", &C::Down, &C::SetDown, false),
                                BooleanProp<C>("Flat", &C::Flat, &C::SetFlat, false),
                                BooleanProp<C>("Transparent", &C::Transparent, &C::SetTransparent, false)});
  return &info;
}

TClass TvxCustomButtonClass() {
  using C = TvxCustomButton;
  // The four speed-button values the button publishes are those of
  // SpeedButtonOptions, which writes them: the button's own rows only read
  // them from streams that carry them there.
  auto readOnly = [](TPropInfo p) { return StoredWhen<C>(std::move(p), [](const C&) { return false; }); };
  // The readOnly rows are never written. Colors is stored only when some colour is assigned, and
  // the DoubleBuffered default of true matches the constructor.
  static const TClassInfo info(
      "TvxCustomButton", TButtonClass(),
      {BooleanProp<C>("DoubleBuffered", &C::DoubleBuffered, &C::SetDoubleBuffered, true),
       EnumProp<C>("Kind", &C::Kind, &C::SetKind, vxbkStandard, {"vxbkStandard", "vxbkDropDown", "vxbkDropDownButton"}),
       EnumProp<C>("Layout", &C::Layout, &C::SetLayout, blGlyphLeft,
                   {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}),
       IntegerProp<C>("Margin", &C::Margin, &C::SetMargin, -1),
       IntegerProp<C>("Spacing", &C::Spacing, &C::SetSpacing, 4),
       EnumProp<C>("PaintStyle", &C::PaintStyle, &C::SetPaintStyle, bpsDefault,
                   {"bpsDefault", "bpsCaption", "bpsGlyph"}),
       EnumProp<C>("PopupAlignment", &C::PopupAlignment, &C::SetPopupAlignment, paLeft,
                   {"paLeft", "paRight", "paCenter"}),
       BooleanProp<C>("UseSystemPaint", &C::UseSystemPaint, &C::SetUseSystemPaint, false),
       BooleanProp<C>("WordWrap", &C::WordWrap, &C::SetWordWrap, false), ObjectProp<C>("LookAndFeel", &C::LookAndFeel),
       ObjectProp<C>("Glyph", &C::Glyph), IntegerProp<C>("NumGlyphs", &C::NumGlyphs, &C::SetNumGlyphs, 1),
       readOnly(BooleanProp<C>("AllowAllUp", &C::AllowAllUp, &C::SetAllowAllUp, false)),
       readOnly(BooleanProp<C>("CanBeFocused", &C::CanBeFocused, &C::SetCanBeFocused, true)),
       readOnly(IntegerProp<C>("GroupIndex", &C::GroupIndex, &C::SetGroupIndex, 0)),
       readOnly(BooleanProp<C>("Down", &C::Down, &C::SetDown, false)),
       ObjectProp<C>("SpeedButtonOptions", &C::SpeedButtonOptions),
       StoredWhen<C>(ObjectProp<C>("Colors", &C::Colors), [](const C& c) { return c.Colors()->AssignedColors() != 0; }),
       ComponentProp<C>("DropDownMenu", &C::DropDownMenu, &C::SetDropDownMenu),
       ComponentProp<C>("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)},
      [](TComponent* owner) -> TComponent* { return new TvxCustomButton(owner); });
  return &info;
}

TClass TvxButtonClass() {
  // TvxButton adds no properties of its own.
  static const TClassInfo info("TvxButton", TvxCustomButtonClass(), {},
                               [](TComponent* owner) -> TComponent* { return new TvxButton(owner); });
  return &info;
}

void vxRegisterButtonClasses() {
  RegisterPersistentClasses(
      {TvxButtonColorsClass(), TvxSpeedButtonOptionsClass(), TvxCustomButtonClass(), TvxButtonClass()});
}

void vxButtonsInitialize() { vxRegisterButtonClasses(); }

void vxButtonsFinalize() {
  // Unregistered in the reverse of the order vxRegisterButtonClasses registers them.
  for (TClass cls : {TvxButtonClass(), TvxCustomButtonClass(), TvxSpeedButtonOptionsClass(), TvxButtonColorsClass()})
    UnregisterPersistentClass(cls);
}
