// What the build-time picture generators share: little-endian fields, 24-
// and 8-bit BMP encoders and writing a whole file. Header-only, because each
// generator is one source file compiled by the host compiler even in the
// cross build.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace generated {

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A BMP's file and info headers (72 dpi, uncompressed, bottom-up) for an
// image of imageSize bytes after a palette of paletteSize colours.
inline void PutBmpHeaders(std::vector<uint8_t>& out, int width, int height, uint16_t bitsPerPixel,
                          uint32_t paletteSize, uint32_t imageSize) {
  const uint32_t offset = 54 + 4 * paletteSize;
  out.insert(out.end(), {'B', 'M'});
  Put32(out, offset + imageSize);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, uint32_t(width));
  Put32(out, uint32_t(height));
  Put16(out, 1);
  Put16(out, bitsPerPixel);
  Put32(out, 0);  // uncompressed
  Put32(out, imageSize);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, paletteSize);
  Put32(out, 0);
}

// A bottom-up 24-bit BMP: the headers, then the rows as blue, green, red,
// each padded to 4 bytes. pixelAt(x, y) gives 0xRRGGBB, y counted from the
// top.
template <typename PixelAt>
std::vector<uint8_t> EncodeBmp24(int width, int height, PixelAt pixelAt) {
  const uint32_t stride = (uint32_t(width) * 3 + 3) & ~3u;
  std::vector<uint8_t> out;
  PutBmpHeaders(out, width, height, 24, 0, stride * uint32_t(height));
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t c = pixelAt(x, y);
      out.push_back(uint8_t(c));
      out.push_back(uint8_t(c >> 8));
      out.push_back(uint8_t(c >> 16));
    }
    out.resize(out.size() + stride - uint32_t(width) * 3, 0);
  }
  return out;
}

// A bottom-up 8-bit BMP with a palette of 0xRRGGBB colours; indexAt(x, y)
// gives a pixel's palette index, y counted from the top.
template <typename IndexAt>
std::vector<uint8_t> EncodeBmp8(int width, int height, const std::vector<uint32_t>& palette, IndexAt indexAt) {
  const uint32_t stride = (uint32_t(width) + 3) & ~3u;
  std::vector<uint8_t> out;
  PutBmpHeaders(out, width, height, 8, uint32_t(palette.size()), stride * uint32_t(height));
  for (uint32_t c : palette) {
    out.push_back(uint8_t(c));
    out.push_back(uint8_t(c >> 8));
    out.push_back(uint8_t(c >> 16));
    out.push_back(0);
  }
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) out.push_back(uint8_t(indexAt(x, y)));
    out.resize(out.size() + stride - uint32_t(width), 0);
  }
  return out;
}

inline bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && written;
}

}  // namespace generated
