#include "skins/vdSkinPicture.h"

#include <algorithm>
#include <cstring>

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

}  // namespace

bool vdSkinPngReadSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height) {
  if (size < kHeaderBytes || std::memcmp(data, kPngSignature, 8) != 0) return false;
  if (BigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  uint32_t w = BigEndian32(data + 16);
  uint32_t h = BigEndian32(data + 20);
  if (w == 0 || h == 0 || w > kMaxDimension || h > kMaxDimension) return false;
  width = int32_t(w);
  height = int32_t(h);
  return true;
}

void TvdSkinPicture::LoadFromStream(TStream& source) {
  const int64_t start = source.Position();
  const size_t count = size_t(std::max<int64_t>(source.Size() - start, 0));
  std::shared_ptr<std::vector<uint8_t>> owned;
  const uint8_t* data = source.LastingMemory();
  if (data) {
    data += start;
    source.Seek(int64_t(count), soCurrent);
  } else {
    owned = std::make_shared<std::vector<uint8_t>>(count);
    source.ReadBuffer(owned->data(), int64_t(count));
    data = owned->data();
  }
  int32_t w = 0, h = 0;
  if (!vdSkinPngReadSize(data, count, w, h)) throw EvdSkin(sdxSkinInvalidPicture);
#ifdef _WIN32
  // The decoder reads the file where it lies in the stream.
  source.SetPosition(start);
  std::shared_ptr<TvdPNGImage> image = Decode(source);
#endif
  owned_ = std::move(owned);
  data_ = data;
  size_ = count;
  width_ = w;
  height_ = h;
#ifdef _WIN32
  image_ = std::move(image);
  parts_.reset();
#endif
}

void TvdSkinPicture::LoadFromBytes(std::vector<uint8_t> bytes) {
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  stream.SetPosition(0);
  LoadFromStream(stream);
}

void TvdSkinPicture::SaveToStream(TStream& dest) const { dest.WriteBuffer(data_, int64_t(size_)); }

void TvdSkinPicture::Clear() {
  owned_.reset();
  data_ = nullptr;
  size_ = 0;
  width_ = height_ = 0;
#ifdef _WIN32
  image_.reset();
  parts_.reset();
#endif
}
