// The host's picture: the PNG file's bytes, compared through libpng.
#include <algorithm>

#include "skins/vdSkinPicture.h"
#include "skins/vdSkinPng.h"
#include "skins/vdSkinsCore.h"
#include "skins/vdSkinsStrs.h"

namespace {

// Lets Bytes() return a reference that outlives the call for a picture holding no data.
const std::vector<uint8_t> kNoFile;

}  // namespace

// Copies every byte from the current position to the end. A position past the end gives size 0,
// which fails the header check. CheckFile throws before Take runs, so a refused file leaves this
// picture unchanged.
void TvdSkinPicture::LoadFromStream(TStream& source) {
  auto data = std::make_shared<TData>();
  const int64_t size = std::max<int64_t>(source.Size() - source.Position(), 0);
  data->File.SetSize(size);
  source.ReadBuffer(data->File.Memory(), size);
  int32_t w = 0, h = 0;
  CheckFile(*data, ReadHeaderSize(data->File.Memory(), size, w, h));
  Take(std::move(data), w, h);
}

void TvdSkinPicture::Clear() { Take(nullptr, 0, 0); }

void TvdSkinPicture::Take(std::shared_ptr<TData> data, int32_t width, int32_t height) {
  data_ = std::move(data);
  width_ = width;
  height_ = height;
}

int32_t TvdSkinPicture::Width() const { return width_; }
int32_t TvdSkinPicture::Height() const { return height_; }
const std::vector<uint8_t>& TvdSkinPicture::Bytes() const { return data_ ? data_->File.Bytes() : kNoFile; }

void TvdSkinPicture::CheckFile(TData&, bool soundHeader) {
  if (!soundHeader) throw EvdSkin(sdxSkinInvalidPicture);
}

void TvdSkinPicture::SaveToStream(TStream& dest) const { dest.WriteBuffer(Bytes().data(), int64_t(Bytes().size())); }

bool TvdSkinPicture::SameImageAs(const TvdSkinPicture& other) const {
  // Two empty pictures match; an empty picture never matches a loaded one.
  if (Empty() || other.Empty()) return Empty() == other.Empty();
  if (width_ != other.width_ || height_ != other.height_) return false;
  // Identical files skip decoding. Otherwise both files are decoded and their RGBA bytes compared,
  // so differently compressed files with the same pixels still match.
  if (Bytes() == other.Bytes()) return true;
  return vdSkinPngDecode(Bytes()).Rgba == vdSkinPngDecode(other.Bytes()).Rgba;
}

bool TvdSkinPicture::HasTranslucentPixels() const {
  if (Empty()) return false;
  TvdSkinPixels pixels = vdSkinPngDecode(Bytes());
  // Every fourth byte from index 3 is alpha, and any value below 255 counts.
  for (size_t i = 3; i < pixels.Rgba.size(); i += 4)
    if (pixels.Rgba[i] != 255) return true;
  return false;
}

bool vdSkinPicturesAvailable() { return true; }
