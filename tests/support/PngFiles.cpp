/*
 * Builds a PNG file in memory with libpng from a TPngCase, which sets bit depth, colour type and
 * interlace, whether transparency, resolution, gamma and a title are written, and how many bytes
 * to cut off the end. Bytes go through a write callback that appends to the vector. Pixel values
 * come from fixed formulas of x, y and channel, so a case always yields the same file; the pixel
 * at (2, 3) carries the transparency key colour.
 */
#include "support/PngFiles.h"

#include <png.h>

#include <algorithm>

namespace testing_support {

std::vector<uint8_t> WritePng(const TPngCase& c, int width, int height) {
  std::vector<uint8_t> file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &file,
      [](png_structp p, png_bytep data, size_t n) {
        auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        out->insert(out->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), c.bitDepth, c.colorType, c.interlace,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = {png_byte(i * 16), png_byte(255 - i * 16), png_byte(i * 5)};
  if (c.colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 16);
  png_color_16 key{};
  key.red = key.gray = 40;
  key.green = 80;
  key.blue = 120;
  png_byte paletteAlpha[2] = {0, 128};
  // A palette image gets two palette alpha entries; other types get no entries and only the key
  // colour.
  if (c.transparentColour) png_set_tRNS(png, info, paletteAlpha, c.colorType == PNG_COLOR_TYPE_PALETTE ? 2 : 0, &key);
  if (c.resolution) png_set_pHYs(png, info, 11811, 11811, PNG_RESOLUTION_METER);
  png_text title{};
  title.compression = PNG_TEXT_COMPRESSION_NONE;
  title.key = const_cast<png_charp>("Title");
  title.text = const_cast<png_charp>("Nine pixels");
  if (c.gammaAndTitle) {
    png_set_gAMA_fixed(png, info, 45455);
    png_set_text(png, info, &title, 1);
  }
  png_write_info(png, info);
  const int channels = png_get_channels(png, info), bytes = c.bitDepth == 16 ? 2 : 1;
  std::vector<png_byte> row(png_get_rowbytes(png, info));
  // The row loop runs once per pass (one for a plain image, more when interlaced), and every pass
  // is given every full row.
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < height; ++y) {
      std::fill(row.begin(), row.end(), png_byte(0));
      for (int x = 0; x < width; ++x) {
        if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
          // Palette pixels are packed as 4-bit indices, two to a byte, the even x in the high
          // half.
          row[size_t(x) / 2] |= png_byte(((x + y) % 16) << (x % 2 ? 0 : 4));
          continue;
        }
        for (int k = 0; k < channels; ++k) {
          int v = (x * 37 + y * 59 + k * 83) % 256;
          if (k == 3 || (k == 1 && channels == 2)) v = (x * 255 / (width - 1) + y * 13) % 256;  // alpha
          if (x == 2 && y == 3) v = k == 0 ? 40 : k == 1 ? 80 : 120;  // the transparent colour
          for (int b = 0; b < bytes; ++b) row[size_t((x * channels + k) * bytes + b)] = png_byte(v);
        }
      }
      png_write_row(png, row.data());
    }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // c.cut bytes are dropped from the end to make a truncated file.
  file.resize(file.size() - c.cut);
  return file;
}

}  // namespace testing_support
