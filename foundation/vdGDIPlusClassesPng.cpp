// PNG files decoded with libpng, row by row, straight into the pixel array
// a GDI+ image is then made over: no copy of the file and no second array.
//
// libpng reports a damaged file by a long jump out of its calls. Each jump
// lands in a function that holds nothing to destroy; the pixel array is
// made between the two such functions, from the checked size.
#include "foundation/vdGDIPlusClassesPng.h"

#include <png.h>

#include <csetjmp>
#include <new>

namespace {

// What the read callback draws on: the stream and the bytes of it that
// belong to the file (a reader keeps to the stream's size).
struct TPngSource {
  TStream* Stream;
  int64_t Left;
};

void ReadFromStream(png_structp png, png_bytep data, size_t count) {
  auto* source = static_cast<TPngSource*>(png_get_io_ptr(png));
  if (int64_t(count) > source->Left || source->Stream->Read(data, int64_t(count)) != int64_t(count))
    png_error(png, "file cut short");
  source->Left -= int64_t(count);
}

// Damage ends the decoding; nothing is printed.
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Ignore(png_structp, png_const_charp) {}

// Reads the header and sets the transforms that give 8-bit B, G, R, A in
// memory order. False when the header is damaged or the picture too large.
bool ReadHeader(png_structp png, png_infop info, int& width, int& height, int& passes) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (uint64_t(w) * h > vdPngMaxPixels) return false;
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(w) * 4) return false;
  width = int(w);
  height = int(h);
  return true;
}

// Reads every row (each pass of an interlaced file over all of them) and
// the chunks after the picture.
bool ReadRows(png_structp png, png_infop info, int height, int passes, uint32_t* pixels, size_t rowPixels) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < height; ++y) png_read_row(png, reinterpret_cast<png_bytep>(pixels + y * rowPixels), nullptr);
  png_read_end(png, info);
  return true;
}

// Colour times alpha, rounded to the nearest, as GDI+ premultiplies.
uint32_t Premultiplied(uint32_t bgra) {
  const uint32_t a = bgra >> 24;
  if (a == 255) return bgra;
  if (a == 0) return 0;
  const auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
  return a << 24 | scale(bgra >> 16 & 0xFF) << 16 | scale(bgra >> 8 & 0xFF) << 8 | scale(bgra & 0xFF);
}

// The bytes B, G, R, A of a pixel in memory as one 0xAARRGGBB value.
uint32_t FromMemoryOrder(uint32_t p) {
  const auto* b = reinterpret_cast<const uint8_t*>(&p);
  return uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0];
}

}  // namespace

bool vdIsPngSignature(const uint8_t* data, size_t size) { return size >= 8 && png_sig_cmp(data, 0, 8) == 0; }

bool vdDecodePng(TStream& stream, int& width, int& height, std::vector<uint32_t>& pixels) {
  pixels.clear();
  TPngSource source{&stream, stream.Size() - stream.Position()};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  bool read = false;
  int passes = 1;
  if (info) {
    png_set_read_fn(png, &source, ReadFromStream);
    read = ReadHeader(png, info, width, height, passes);
  }
  if (read) {
    const size_t rowPixels = size_t(width);
    try {
      pixels.resize(rowPixels * size_t(height));
      read = ReadRows(png, info, height, passes, pixels.data(), rowPixels);
    } catch (const std::bad_alloc&) {
      read = false;
    }
  }
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  if (!read) {
    pixels.clear();
    return false;
  }
  for (uint32_t& p : pixels) p = Premultiplied(FromMemoryOrder(p));
  return true;
}
