/*
 * Caches each drawn look of an image-list icon as a premultiplied 32-bit tile in one strip bitmap,
 * keyed by image index, style and blend colour. Draw asks SlotOf for the tile, which is rendered
 * on first use, then copies it with a single alpha blend. A different source list drops every tile
 * and rereads the icon size. Grow widens the strip and keeps the tiles already made. Clear frees
 * the strip and gives the memory DC its first bitmap back.
 */
#include "shell/vxShellRowIcons.h"

#include "foundation/vdCore.h"

#include <algorithm>
#include <cstring>

namespace {

struct TDib {
  HBITMAP Bitmap = nullptr;
  uint32_t* Bits = nullptr;
};

TDib MakeDib(HDC dc, int width, int height) {
  BITMAPINFO info{};
  vdInitBitmapInfoHeader(info.bmiHeader, width, height, true);
  TDib dib;
  void* bits = nullptr;
  dib.Bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  dib.Bits = static_cast<uint32_t*>(bits);
  return dib;
}

}  // namespace

TvxShellRowIcons::~TvxShellRowIcons() {
  Clear();
  // The placeholder outlives Clear; only Placeholder and the destructor destroy it.
  if (placeholder_) ImageList_Destroy(placeholder_);
}

HIMAGELIST TvxShellRowIcons::Placeholder(HIMAGELIST source) {
  int width = 0, height = 0;
  ImageList_GetIconSize(source, &width, &height);
  if (placeholder_) ImageList_Destroy(placeholder_);
  // The list is created with no images, so it reserves the icon size but draws nothing.
  placeholder_ = ImageList_Create(width, height, ILC_COLOR32, 0, 1);
  return placeholder_;
}

void TvxShellRowIcons::Clear() {
  if (dc_) {
    // The DC's original bitmap is selected back first, so bitmap_ is no longer selected when it is
    // deleted.
    SelectObject(dc_, oldBitmap_);
    DeleteDC(dc_);
  }
  if (bitmap_) DeleteObject(bitmap_);
  dc_ = nullptr;
  bitmap_ = nullptr;
  bits_ = nullptr;
  capacity_ = used_ = 0;
  source_ = nullptr;
  slots_.clear();
}

void TvxShellRowIcons::Draw(HDC dc, HIMAGELIST source, int index, UINT style, COLORREF blend, int x, int y) {
  const int slot = SlotOf(source, index, style, blend);
  if (slot < 0) return;
  // Per-pixel source-over expects premultiplied colours, which is the form the tiles hold.
  const BLENDFUNCTION over{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  GdiAlphaBlend(dc, x, y, width_, height_, dc_, slot * width_, 0, width_, height_, over);
}

bool TvxShellRowIcons::Grow() {
  // Capacity counts tiles: 64 at first, then doubling to 128, 256 and so on.
  const int capacity = std::max(64, capacity_ * 2);
  if (!dc_) {
    dc_ = CreateCompatibleDC(nullptr);
    if (!dc_) return false;
  }
  const TDib grown = MakeDib(dc_, capacity * width_, height_);
  if (!grown.Bitmap) return false;
  // Rows are copied one at a time because the row length changes with capacity. On the first
  // growth bits_ is null and nothing is copied.
  for (int row = 0; row < height_ && bits_; ++row)
    std::memcpy(grown.Bits + size_t(row) * size_t(capacity * width_), bits_ + size_t(row) * size_t(capacity_ * width_),
                size_t(capacity_ * width_) * sizeof(uint32_t));
  const HGDIOBJ previous = SelectObject(dc_, grown.Bitmap);
  if (bitmap_)
    DeleteObject(bitmap_);
  else
    oldBitmap_ = previous;
  bitmap_ = grown.Bitmap;
  bits_ = grown.Bits;
  capacity_ = capacity;
  return true;
}

int TvxShellRowIcons::SlotOf(HIMAGELIST source, int index, UINT style, COLORREF blend) {
  if (source != source_) {
    Clear();
    source_ = source;
    ImageList_GetIconSize(source, &width_, &height_);
  }
  if (index < 0 || width_ <= 0 || height_ <= 0) return -1;
  // Only the low 16 style bits and 24 colour bits count. For example, index 3, style 0 and blend
  // 0x0000FF give (3 << 40) | 0xFF.
  const uint64_t key = (uint64_t(uint32_t(index)) << 40) | (uint64_t(style & 0xFFFF) << 24) | (blend & 0xFFFFFF);
  if (const auto found = slots_.find(key); found != slots_.end()) return found->second;
  // At the start used_ and capacity_ are both 0, so the first tile always grows the strip.
  if (used_ == capacity_ && !Grow()) return -1;
  // The look drawn onto black gives the colours as they cover it
  // (premultiplied); how much lighter it comes out on white gives what
  // shows through, whatever way the image list draws (alpha, mask, blend).
  const int pixels = width_ * height_;
  const TDib onBlack = MakeDib(dc_, width_, height_ * 2);
  if (!onBlack.Bitmap) return -1;
  const HDC scratch = CreateCompatibleDC(dc_);
  const HGDIOBJ old = SelectObject(scratch, onBlack.Bitmap);
  std::memset(onBlack.Bits, 0, size_t(pixels) * sizeof(uint32_t));
  // The top half is filled with black and the bottom half with white bytes; the icon is drawn once
  // onto each half.
  std::memset(onBlack.Bits + pixels, 0xFF, size_t(pixels) * sizeof(uint32_t));
  for (int half = 0; half < 2; ++half) {
    IMAGELISTDRAWPARAMS params{};
    params.cbSize = sizeof(params);
    params.himl = source;
    params.i = index;
    params.hdcDst = scratch;
    params.y = half * height_;
    params.rgbBk = CLR_NONE;
    params.rgbFg = blend;
    params.fStyle = style | ILD_TRANSPARENT;
    ImageList_DrawIndirect(&params);
  }
  // Flushing makes the pending GDI drawing land in the bits before they are read.
  GdiFlush();
  const int slot = used_++;
  const int stride = capacity_ * width_;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const uint32_t black = onBlack.Bits[y * width_ + x];
      const uint32_t white = onBlack.Bits[pixels + y * width_ + x];
      int through = 0;
      for (int shift = 0; shift < 24; shift += 8)
        through += int((white >> shift) & 0xFF) - int((black >> shift) & 0xFF);
      // through sums the three channel differences between the white and black draws. An opaque
      // pixel gives 0 and alpha 255. A clear pixel gives 765, so (766) / 3 = 255 and alpha 0. A
      // value of 384 gives alpha 127.
      const uint32_t alpha = uint32_t(std::clamp(255 - (through + 1) / 3, 0, 255));
      uint32_t colour = 0;
      for (int shift = 0; shift < 24; shift += 8)
        colour |= std::min((black >> shift) & 0xFF, alpha) << shift;
      bits_[size_t(y) * size_t(stride) + size_t(slot * width_ + x)] = (alpha << 24) | colour;
    }
  SelectObject(scratch, old);
  DeleteDC(scratch);
  DeleteObject(onBlack.Bitmap);
  slots_.emplace(key, slot);
  return slot;
}
