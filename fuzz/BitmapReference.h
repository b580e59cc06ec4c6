// Bitmap files and packed bitmap records read from their bytes, apart from
// the readers under test: the fuzz targets of pictures, packed bitmaps and
// image lists compare what those readers give with these readings.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace bitmap_reference {

using Bytes = std::vector<uint8_t>;

inline uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A packed record: a ten-byte header (the count of bytes after it, "XDBM",
// version 1 or 2), for version 2 the block size and a prefix copied as it
// is, then runs (a control byte: with bit 0x80 a literal of that many
// blocks, else one block repeated so many times). The data it packs;
// nothing when the bytes are no well-formed record. used receives the
// record's length.
inline std::optional<Bytes> DecodePacked(const uint8_t* data, size_t size, size_t* used = nullptr) {
  if (size < 10 || data[4] != 'X' || data[5] != 'D' || data[6] != 'B' || data[7] != 'M') return std::nullopt;
  const uint32_t count = U32(data);
  const int version = data[8] | data[9] << 8;
  if (count > size - 10) return std::nullopt;
  const uint8_t* p = data + 10;
  const uint8_t* end = p + count;
  if (used) *used = 10 + size_t(count);
  Bytes out;
  size_t block = 1;
  if (version == 2) {
    if (count < 2) return std::nullopt;
    block = p[0];
    const size_t prefix = p[1];
    p += 2;
    if (block < 1 || block > 4 || prefix >= block || size_t(end - p) < prefix) return std::nullopt;
    out.assign(p, p + prefix);
    p += prefix;
  } else if (version != 1) {
    return std::nullopt;
  }
  while (p < end) {
    const size_t n = *p & 0x7F;
    const bool literal = *p++ & 0x80;
    const size_t stored = literal ? n * block : block;
    if (size_t(end - p) < stored) return std::nullopt;
    for (size_t k = 0; k < (literal ? 1 : n); ++k) out.insert(out.end(), p, p + stored);
    p += stored;
  }
  return out;
}

// A bitmap file: "BM" and the 14-byte file header, an info header of 40
// to 1024 bytes (width, height, negative for rows top-down, planes, depth
// 1, 4, 8, 16, 24 or 32, compression 0, or 3 with three masks after a
// 40-byte header for 16 and 32 bits, ..., colours used), a palette of the
// colours used (or all) for 8 bits or fewer, then the rows padded to 4
// bytes right behind the palette (the file header's offset is not read).
struct Bitmap {
  int width = 0, height = 0, bits = 0;
  bool rgb565 = false, bottomUp = true;
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  Bytes rows;                     // top row first
  size_t RowBytes() const { return size_t((int64_t(width) * bits + 31) / 32 * 4); }
};

inline std::optional<Bitmap> ReadBitmap(const uint8_t* data, size_t size) {
  if (size < 18 || data[0] != 'B' || data[1] != 'M') return std::nullopt;
  const uint32_t headerSize = U32(data + 14);
  if (headerSize < 40 || headerSize > 1024 || size < 14 + size_t(headerSize)) return std::nullopt;
  Bitmap b;
  b.width = int32_t(U32(data + 18));
  const int32_t height = int32_t(U32(data + 22));
  b.bits = data[28] | data[29] << 8;
  const uint32_t compression = U32(data + 30), used = U32(data + 46);
  const bool knownDepth = b.bits == 1 || b.bits == 4 || b.bits == 8 || b.bits == 16 || b.bits == 24 || b.bits == 32;
  if (!knownDepth || !(compression == 0 || (compression == 3 && b.bits >= 16)) || b.width <= 0 ||
      b.width > 32767 || height == 0 || height < -32767 || height > 32767)
    return std::nullopt;
  b.height = std::abs(height);
  b.bottomUp = height > 0;
  size_t at = 14 + headerSize;
  if (compression == 3 && headerSize == 40) {
    if (size < at + 12) return std::nullopt;
    b.rgb565 = b.bits == 16 && U32(data + at + 4) == 0x07E0;
    at += 12;
  }
  if (b.bits <= 8) {
    const uint32_t n = used ? used : 1u << b.bits;
    if (n > 1u << b.bits || size < at + 4 * size_t(n)) return std::nullopt;
    for (uint32_t i = 0; i < n; ++i, at += 4) b.palette.push_back(U32(data + at) & 0xFFFFFF);
  }
  const size_t rowBytes = b.RowBytes();
  if (size - at < rowBytes * size_t(b.height)) return std::nullopt;
  b.rows.resize(rowBytes * size_t(b.height));
  for (int i = 0; i < b.height; ++i) {
    const int row = b.bottomUp ? b.height - 1 - i : i;
    std::copy(data + at + size_t(i) * rowBytes, data + at + size_t(i + 1) * rowBytes,
              b.rows.begin() + std::ptrdiff_t(size_t(row) * rowBytes));
  }
  return b;
}

}  // namespace bitmap_reference
