// Writes the seed corpus of the image value fuzzer: small bitmap files of
// each depth the writer knows and JPEG pictures, each bare and behind the
// value header.
//   image_value_seeds DIR
#include <cstdio>
#include <vector>

#include "platform/BitmapFile.h"
#include "platform/JpegFile.h"

namespace {

void Save(const String& dir, const String& name, const std::vector<uint8_t>& bytes) {
  TMemoryStream bare;
  bare.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  bare.SaveToFile(dir + "/" + name);
  // The size goes after a four-byte mark, least significant byte first, so 300 bytes give 44, 1,
  // 0, 0; the "-header" copy thus holds the same picture behind this 8-byte header.
  const uint32_t n = uint32_t(bytes.size());
  const uint8_t header[8] = {1, 0, 0, 1, uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
  TMemoryStream headed;
  headed.WriteBuffer(header, 8);
  headed.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  headed.SaveToFile(dir + "/" + name + "-header");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: image_value_seeds DIR\n");
    return 2;
  }
  const String dir = argv[1];
  for (int bits : {1, 4, 8, 24, 32}) {
    TBitmapFileInfo info;
    info.Width = 7;
    info.Height = 5;
    info.BitsPerPixel = bits;
    // Only depths up to 8 get a palette, with one entry per possible index: 2 for 1 bit, 256 for
    // 8.
    if (bits <= 8)
      for (int i = 0; i < (1 << bits); ++i) info.Palette.push_back(uint32_t(i * 0x010203));
    // RowBytes includes each row's padding, so the buffer covers the padded rows the writer is
    // given as its stride.
    std::vector<uint8_t> rows(size_t(info.RowBytes() * info.Height));
    // Multiplying by 13 wraps modulo 256, so neighbouring bytes differ and even the padding bytes
    // are not zero.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i * 13);
    TMemoryStream out;
    WriteBitmapFile(out, info, rows.data(), info.RowBytes());
    Save(dir, "bitmap-" + std::to_string(bits), out.Bytes());
  }
  for (int quality : {30, 90}) {
    const int w = 19, h = 11;
    std::vector<uint8_t> rows(size_t(w * h * 3));
    // Adding the quality makes the two JPEG seeds start from different pixels, not just different
    // compression.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i * 7 + quality);
    TMemoryStream out;
    WriteJpegFile(out, w, h, rows.data(), w * 3, quality);
    Save(dir, "jpeg-q" + std::to_string(quality), out.Bytes());
  }
  return 0;
}
