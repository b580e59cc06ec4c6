// The list view's row icons, drawn by the list itself from images made
// ready once. The system's small icons carry an alpha channel, and the
// platform's list blends each one through a bitmap made and dropped for
// that icon alone: that is most of what a page of rows costs to paint.
// Here each look of an icon (its index, overlay, selected or cut) is
// drawn once by the image list onto black and onto white, which gives its
// colours premultiplied and its coverage; a row then takes it with one
// alpha blend from a single memory bitmap.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <unordered_map>

class TvxShellRowIcons {
 public:
  TvxShellRowIcons() = default;
  TvxShellRowIcons(const TvxShellRowIcons&) = delete;
  TvxShellRowIcons& operator=(const TvxShellRowIcons&) = delete;
  ~TvxShellRowIcons();

  // An image list of the icons' size holding no image: given to the list
  // view, it keeps the icons' place in the rows and draws nothing there.
  HIMAGELIST Placeholder(HIMAGELIST source);
  HIMAGELIST PlaceholderList() const { return placeholder_; }
  // Draws image `index` of `source` at (x, y) as ImageList_DrawIndirect
  // would with `style` (ILD_SELECTED, ILD_BLEND50 and an overlay mask are
  // kept apart) blending toward `blend`.
  void Draw(HDC dc, HIMAGELIST source, int index, UINT style, COLORREF blend, int x, int y);
  // Every kept image is made again (the colours or the images changed).
  void Clear();

 private:
  int SlotOf(HIMAGELIST source, int index, UINT style, COLORREF blend);
  bool Grow();

  HIMAGELIST placeholder_ = nullptr;
  HIMAGELIST source_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  // The kept images side by side in one top-down 32-bit bitmap,
  // premultiplied, selected into `dc_`.
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  uint32_t* bits_ = nullptr;
  int capacity_ = 0;
  int used_ = 0;
  std::unordered_map<uint64_t, int> slots_;
};
