/*
 * Keeps one 32-bit bitmap per element, picture bytes, image, state and size, held in a list
 * ordered by last use with a hash index pointing into it. Draw looks the key up. A hit moves to
 * the front of the list; a miss is rendered and inserted there, then pictures are evicted from the
 * back while the total is over the bound. The kept bitmap is then copied or alpha-blended to the
 * target. Flush empties the list and the index together and resets the byte count.
 */
#include "skins/vdSkinPictureCache.h"

#include <functional>

#include "foundation/vxGraphicsBlend.h"

size_t TvdSkinPictureCache::THash::operator()(const TKey& key) const {
  size_t h = std::hash<const void*>()(key.Element);
  // Each field is folded into the running hash with shifted copies of it, so the same values in
  // other fields give different hashes.
  auto mix = [&h](size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
  mix(std::hash<const void*>()(key.Bytes));
  mix(size_t(key.ImageIndex));
  mix(size_t(key.State));
  // Width goes in the high bits and height in the low 16, so 40 by 20 and 20 by 40 hash apart.
  mix(size_t(key.Width) << 16 | size_t(key.Height));
  return h;
}

bool TvdSkinPictureCache::Draw(HDC dc, TvdSkinElement* element, const TRect& rect, int imageIndex,
                               TvdSkinElementState state) {
  const int w = rect.Width(), h = rect.Height();
  const bool opaque = element->IsOpaque();
  // The bound is 256 * 64 = 16384 pixels, so a 200 by 100 rectangle (20000) is drawn afresh.
  if (w < 1 || h < 1 || w * h > kMaxArea) return false;
  if (!opaque && (element->IsColorAssigned() || !element->IsAlphaUsed())) return false;
  const TKey key{element, element->Image().Picture().Bytes().data(), imageIndex, state, w, h};
  TvxBitmap32* picture = nullptr;
  if (auto found = index_.find(key); found != index_.end()) {
    // splice moves the node without invalidating the iterator that index_ holds.
    entries_.splice(entries_.begin(), entries_, found->second);
    picture = found->second->Picture.get();
  } else {
    auto made = std::make_unique<TvxBitmap32>(w, h, true);
    element->Draw(made->Canvas()->Handle(), made->GetFullRect(), imageIndex, state);
    ++renderCount_;
    picture = made.get();
    entries_.push_front(TEntry{key, std::move(made)});
    index_.emplace(key, entries_.begin());
    bytes_ += size_t(w) * size_t(h) * 4;
    // The size() > 1 test keeps the picture just made even when it alone exceeds the bound. With
    // the default 8 MiB, 128 pictures of 256 by 64 (65536 bytes each) fit.
    while (bytes_ > maxBytes_ && entries_.size() > 1) {
      const TEntry& oldest = entries_.back();
      bytes_ -= size_t(oldest.Key.Width) * size_t(oldest.Key.Height) * 4;
      index_.erase(oldest.Key);
      entries_.pop_back();
    }
  }
  if (opaque)
    vxBitBltRect(dc, picture->Canvas()->Handle(), rect, TPoint{0, 0}, SRCCOPY);
  else
    vxAlphaBlendRaw(dc, picture->Canvas()->Handle(), rect, 255, picture->GetFullRect());
  return true;
}

void TvdSkinPictureCache::Flush() {
  index_.clear();
  entries_.clear();
  bytes_ = 0;
}

TvdSkinPictureCache& vdSkinPictures() {
  static TvdSkinPictureCache pictures;
  return pictures;
}
