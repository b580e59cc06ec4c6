// The host's picture: the PNG file's bytes, compared through libpng.
#include <algorithm>
#include <cstring>

#include "skins/vdSkinPicture.h"
#include "skins/vdSkinPng.h"
#include "skins/vdSkinsCore.h"
#include "skins/vdSkinsStrs.h"

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, then the first chunk: length 13, "IHDR", width, height.
constexpr size_t kHeaderBytes = 8 + 8 + 13;
// The limit of the PNG format itself: dimensions fit in 31 bits.
constexpr uint32_t kMaxDimension = 0x7FFFFFFF;

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Width and height from the header chunk; false when the bytes do not
// start with a PNG signature and a well-formed header chunk.
bool ReadPngSize(const std::vector<uint8_t>& file, int32_t& width, int32_t& height) {
  const uint8_t* data = file.data();
  if (file.size() < kHeaderBytes || std::memcmp(data, kPngSignature, 8) != 0) return false;
  if (BigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  const uint32_t w = BigEndian32(data + 16), h = BigEndian32(data + 20);
  if (w == 0 || h == 0 || w > kMaxDimension || h > kMaxDimension) return false;
  width = int32_t(w);
  height = int32_t(h);
  return true;
}

const std::vector<uint8_t> kNoFile;

}  // namespace

bool TvdSkinPicture::Empty() const { return !file_ || file_->empty(); }
int32_t TvdSkinPicture::Width() const { return width_; }
int32_t TvdSkinPicture::Height() const { return height_; }
const std::vector<uint8_t>& TvdSkinPicture::Bytes() const { return file_ ? *file_ : kNoFile; }

void TvdSkinPicture::LoadFromStream(TStream& source) {
  auto file = std::make_shared<std::vector<uint8_t>>(size_t(std::max<int64_t>(source.Size() - source.Position(), 0)));
  source.ReadBuffer(file->data(), int64_t(file->size()));
  int32_t w = 0, h = 0;
  if (!ReadPngSize(*file, w, h)) throw EvdSkin(sdxSkinInvalidPicture);
  file_ = std::move(file);
  width_ = w;
  height_ = h;
}

void TvdSkinPicture::SaveToStream(TStream& dest) const { dest.WriteBuffer(Bytes().data(), int64_t(Bytes().size())); }

void TvdSkinPicture::Clear() {
  file_.reset();
  width_ = height_ = 0;
}

bool TvdSkinPicture::SameImageAs(const TvdSkinPicture& other) const {
  if (Empty() || other.Empty()) return Empty() == other.Empty();
  if (width_ != other.width_ || height_ != other.height_) return false;
  if (Bytes() == other.Bytes()) return true;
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
