#include "skins/vdSkinPicture.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, then the first chunk: length 13, "IHDR", width, height, bit
// depth, colour type, compression, filter and interlace methods.
constexpr size_t kHeaderBytes = 8 + 8 + 13;
// The limit of the PNG format itself: dimensions fit in 31 bits.
constexpr uint32_t kMaxDimension = 0x7FFFFFFF;

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The bit depths each colour type allows.
bool DepthFitsColourType(uint8_t depth, uint8_t colourType) {
  switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
  }
}

}  // namespace

// Width and height from the header chunk; false when the bytes do not start
// with a PNG signature and a header chunk that is whole and holds values the
// format allows (its CRC is not checked: GDI+ does not either).
bool TvdSkinPicture::ReadHeaderSize(const uint8_t* data, int64_t size, int32_t& width, int32_t& height) {
  if (size < int64_t(kHeaderBytes) || std::memcmp(data, kPngSignature, 8) != 0) return false;
  if (BigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  const uint32_t w = BigEndian32(data + 16), h = BigEndian32(data + 20);
  if (w == 0 || h == 0 || w > kMaxDimension || h > kMaxDimension) return false;
  if (!DepthFitsColourType(data[24], data[25]) || data[26] != 0 || data[27] != 0 || data[28] > 1) return false;
  width = int32_t(w);
  height = int32_t(h);
  return true;
}

void TvdSkinPicture::LoadFromBytes(const std::vector<uint8_t>& bytes) {
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  stream.SetPosition(0);
  LoadFromStream(stream);
}
