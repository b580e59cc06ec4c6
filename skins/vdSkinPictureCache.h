// The skin painter's pictures of translucent elements as they were drawn,
// by element, image, state and size: a repaint is one alpha blend of
// premultiplied pixels instead of a GDI+ drawing, which costs a hundred
// times as much. An element whose background colour hides all under it
// (a scroll-bar arrow) is kept too, as a picture copied whole.
//
// The pictures are kept while they are used: the least recently drawn go
// first once the pictures hold more than their bound (kMaxBytes), so that a passing run of
// sizes drawn once (a window being resized) does not push out what every
// repaint of the shown windows draws. Lookups are by hash, whatever the
// number of pictures.
#pragma once

#include <windows.h>

#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>

#include "foundation/vxGraphicsBitmaps.h"
#include "skins/vdSkinsCore.h"

class TvdSkinPictureCache {
 public:
  // Elements larger than this are drawn afresh, not kept.
  static constexpr int kMaxArea = 256 * 64;
  static constexpr size_t kMaxBytes = 8u << 20;

  explicit TvdSkinPictureCache(size_t maxBytes = kMaxBytes) : maxBytes_(maxBytes) {}

  // Draws element from its kept picture, making it first when none is kept;
  // false (nothing drawn) for an element the cache does not take: one with
  // a translucent background colour (GDI writes no alpha), without alpha
  // and colour, or too large.
  bool Draw(HDC dc, TvdSkinElement* element, const TRect& rect, int imageIndex, TvdSkinElementState state);
  void Flush();

  size_t Count() const { return index_.size(); }
  size_t Bytes() const { return bytes_; }
  // How many pictures were made (for the tests).
  int RenderCount() const { return renderCount_; }

 private:
  // The picture's bytes too: an element made where a freed one lived has
  // bytes of its own.
  struct TKey {
    const TvdSkinElement* Element;
    const void* Bytes;
    int ImageIndex;
    TvdSkinElementState State;
    int Width, Height;
    bool operator==(const TKey&) const = default;
  };
  struct THash {
    size_t operator()(const TKey& key) const;
  };
  struct TEntry {
    TKey Key;
    std::unique_ptr<TvxBitmap32> Picture;
  };
  using TEntries = std::list<TEntry>;

  // Most recently drawn first.
  TEntries entries_;
  std::unordered_map<TKey, TEntries::iterator, THash> index_;
  size_t maxBytes_;
  size_t bytes_ = 0;
  int renderCount_ = 0;
};

// The one cache of the skin painters.
TvdSkinPictureCache& vdSkinPictures();
