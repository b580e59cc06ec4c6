// Pixel comparisons of the host build, through libpng.
#include <algorithm>

#include "skins/vdSkinPicture.h"
#include "skins/vdSkinsCore.h"
#include "skins/vdSkinPng.h"

bool TvdSkinPicture::SameImageAs(const TvdSkinPicture& other) const {
  if (Empty() || other.Empty()) return Empty() == other.Empty();
  if (width_ != other.width_ || height_ != other.height_) return false;
  if (std::equal(data_, data_ + size_, other.data_, other.data_ + other.size_)) return true;
  return vdSkinPngDecode(Bytes()).Rgba == vdSkinPngDecode(other.Bytes()).Rgba;
}

bool TvdSkinPicture::HasTranslucentPixels() const {
  if (Empty()) return false;
  TvdSkinPixels pixels = vdSkinPngDecode(Bytes());
  for (size_t i = 3; i < pixels.Rgba.size(); i += 4)
    if (pixels.Rgba[i] != 255) return true;
  return false;
}

bool vdSkinPicturesAvailable() { return true; }
