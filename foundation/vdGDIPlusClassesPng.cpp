// PNG files decoded with libpng, row by row, straight into the memory a
// GDI+ bitmap is then made over: no copy of the file and no second array.
// Colours are premultiplied in place, and only in pictures that can hold
// a pixel less than opaque.
//
// libpng reports a damaged file by a long jump out of its calls. Each jump
// lands in a function that holds nothing to destroy; the rows' memory is
// asked for between the two such functions, from the checked size.
#include "foundation/vdGDIPlusClassesPng.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <new>

namespace {

void ReadFromSource(png_structp png, png_bytep data, size_t count) {
  if (!(*static_cast<const TvdPngRead*>(png_get_io_ptr(png)))(data, count)) png_error(png, "file cut short");
}

// Damage ends the decoding; nothing is printed.
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Ignore(png_structp, png_const_charp) {}

// Every kind of file, as 8-bit B, G, R, A in memory.
bool SetPremultipliedLayout(png_structp png, png_infop info, TvdPngLayout& layout) {
  const int type = png_get_color_type(png, info);
  layout.HasAlpha = (type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  layout.PixelFormat = vdPngFormat32bppPARGB;
  return true;
}

// 8-bit RGB or RGBA only, as GDI+ holds them: B, G, R (and A) in memory.
bool SetGdiPlusLayout(png_structp png, png_infop info, TvdPngLayout& layout) {
  if (png_get_bit_depth(png, info) != 8 || png_get_valid(png, info, PNG_INFO_tRNS | PNG_INFO_pHYs)) return false;
  const int type = png_get_color_type(png, info);
  if (type == PNG_COLOR_TYPE_RGB_ALPHA) layout.PixelFormat = vdPngFormat32bppARGB;
  else if (type == PNG_COLOR_TYPE_RGB) layout.PixelFormat = vdPngFormat24bppRGB;
  else return false;
  layout.HasAlpha = type == PNG_COLOR_TYPE_RGB_ALPHA;
  png_set_bgr(png);
  return true;
}

// Reads the header and sets the transforms of the layout asked for. False
// when the header is damaged, the picture too large or not of that kind.
bool ReadHeader(png_structp png, png_infop info, TvdPngPixels pixels, TvdPngLayout& layout, int& passes) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (uint64_t(w) * h > vdPngMaxPixels) return false;
  if (!(pixels == TvdPngPixels::Premultiplied ? SetPremultipliedLayout(png, info, layout)
                                              : SetGdiPlusLayout(png, info, layout)))
    return false;
  passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  if (pixels == TvdPngPixels::Premultiplied && rowBytes != size_t(w) * 4) return false;
  layout.Width = int(w);
  layout.Height = int(h);
  layout.Stride = int((rowBytes + 3) & ~size_t(3));
  return true;
}

// B, G, R, A bytes into premultiplied ARGB values: colour times alpha,
// rounded to the nearest, as GDI+ premultiplies.
void Premultiply(uint8_t* row, size_t count) {
  for (uint8_t* p = row; p != row + count * 4; p += 4) {
    const uint32_t a = p[3];
    if (a == 255) continue;
    for (int c = 0; c < 3; ++c) p[c] = uint8_t((p[c] * a + 127) / 255);
  }
}

// Reads every row (each pass of an interlaced file over all of them) and
// the chunks after the picture. The last pass leaves a row's colours
// final: it is premultiplied then, while it is still in the cache.
bool ReadRows(png_structp png, png_infop info, const TvdPngLayout& layout, int passes, bool premultiply,
              uint8_t* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < layout.Height; ++y) {
      uint8_t* row = rows + size_t(y) * size_t(layout.Stride);
      png_read_row(png, row, nullptr);
      if (premultiply && pass == passes - 1) Premultiply(row, size_t(layout.Width));
    }
  png_read_end(png, info);
  return true;
}

}  // namespace

bool vdIsPngSignature(const uint8_t* data, size_t size) { return size >= 8 && png_sig_cmp(data, 0, 8) == 0; }

bool vdReadPng(const TvdPngRead& read, TvdPngPixels pixels, TvdPngLayout& layout, const TvdPngRows& rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  int passes = 1;
  bool done = false;
  if (info) {
    png_set_read_fn(png, const_cast<TvdPngRead*>(&read), ReadFromSource);
    done = ReadHeader(png, info, pixels, layout, passes);
  }
  if (done) {
    uint8_t* memory = rows(layout);
    const bool premultiply = pixels == TvdPngPixels::Premultiplied && layout.HasAlpha;
    done = memory && ReadRows(png, info, layout, passes, premultiply, memory);
  }
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  return done;
}

bool vdDecodePng(TStream& stream, int& width, int& height, TvdPixelArray& pixels) {
  pixels.clear();
  int64_t left = stream.Size() - stream.Position();
  const TvdPngRead read = [&stream, &left](uint8_t* data, size_t count) {
    if (int64_t(count) > left || stream.Read(data, int64_t(count)) != int64_t(count)) return false;
    left -= int64_t(count);
    return true;
  };
  TvdPngLayout layout;
  const bool done = vdReadPng(read, TvdPngPixels::Premultiplied, layout, [&pixels](const TvdPngLayout& l) {
    try {
      pixels.resize(size_t(l.Width) * size_t(l.Height));
    } catch (const std::bad_alloc&) {
      return static_cast<uint8_t*>(nullptr);
    }
    return reinterpret_cast<uint8_t*>(pixels.data());
  });
  if (!done) {
    pixels.clear();
    return false;
  }
  // The bytes B, G, R, A of each pixel read as one 0xAARRGGBB value.
  if constexpr (std::endian::native == std::endian::big)
    for (uint32_t& p : pixels) p = p >> 24 | (p >> 8 & 0xFF00) | (p << 8 & 0xFF0000) | p << 24;
  width = layout.Width;
  height = layout.Height;
  return true;
}
