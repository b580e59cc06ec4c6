// PNG files decoded with libpng, row by row, straight into the memory a
// GDI+ bitmap is then made over: no copy of the file and no second array.
// Only the kinds whose pixels GDI+'s own decoder keeps as the file holds
// them are read (8-bit RGB and RGBA): every other kind is left to it.
//
// libpng reports a damaged file by a long jump out of its calls. Each jump
// lands in a function that holds nothing to destroy; the rows' memory is
// asked for between the two such functions, from the checked size.
#include "foundation/vdGDIPlusClassesPng.h"

#include <png.h>

#include <csetjmp>
#include <new>

namespace {

void ReadFromSource(png_structp png, png_bytep data, size_t count) {
  if (!(*static_cast<const TvdPngRead*>(png_get_io_ptr(png)))(data, count)) png_error(png, "file cut short");
}

// Damage ends the decoding; nothing is printed.
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Ignore(png_structp, png_const_charp) {}

// 8-bit RGB or RGBA only, as GDI+ holds them: B, G, R (and A) in memory.
// A transparent colour would make GDI+ convert the picture, and a stated
// resolution becomes the image's own.
bool SetGdiPlusLayout(png_structp png, png_infop info, TvdPngLayout& layout) {
  if (png_get_bit_depth(png, info) != 8 || png_get_valid(png, info, PNG_INFO_tRNS | PNG_INFO_pHYs)) return false;
  const int type = png_get_color_type(png, info);
  if (type == PNG_COLOR_TYPE_RGB_ALPHA) layout.PixelFormat = vdPngFormat32bppARGB;
  else if (type == PNG_COLOR_TYPE_RGB) layout.PixelFormat = vdPngFormat24bppRGB;
  else return false;
  png_set_bgr(png);
  return true;
}

// Reads the header and sets the transforms of the one layout it reads. False
// when the header is damaged, the picture too large or not of that kind.
bool ReadHeader(png_structp png, png_infop info, TvdPngLayout& layout, int& passes) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (uint64_t(w) * h > vdPngMaxPixels) return false;
  if (!SetGdiPlusLayout(png, info, layout)) return false;
  passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  layout.Width = int(w);
  layout.Height = int(h);
  layout.Stride = int((rowBytes + 3) & ~size_t(3));
  return true;
}

// Reads every row (each pass of an interlaced file over all of them) and
// the chunks after the picture.
bool ReadRows(png_structp png, png_infop info, const TvdPngLayout& layout, int passes, uint8_t* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < layout.Height; ++y) png_read_row(png, rows + size_t(y) * size_t(layout.Stride), nullptr);
  png_read_end(png, info);
  return true;
}

}  // namespace

bool vdIsPngSignature(const uint8_t* data, size_t size) { return size >= 8 && png_sig_cmp(data, 0, 8) == 0; }

bool vdReadPng(const TvdPngRead& read, TvdPngLayout& layout, const TvdPngRows& rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  int passes = 1;
  bool done = false;
  if (info) {
    png_set_read_fn(png, const_cast<TvdPngRead*>(&read), ReadFromSource);
    done = ReadHeader(png, info, layout, passes);
  }
  if (done) {
    uint8_t* memory = rows(layout);
    done = memory && ReadRows(png, info, layout, passes, memory);
  }
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  return done;
}

bool vdDecodePng(TStream& stream, TvdPngLayout& layout, std::unique_ptr<uint8_t[]>& rows) {
  rows.reset();
  int64_t left = stream.Size() - stream.Position();
  const TvdPngRead read = [&stream, &left](uint8_t* data, size_t count) {
    if (int64_t(count) > left || stream.Read(data, int64_t(count)) != int64_t(count)) return false;
    left -= int64_t(count);
    return true;
  };
  const bool done = vdReadPng(read, layout, [&rows](const TvdPngLayout& l) {
    // Written once, by the reader: not cleared before.
    rows.reset(new (std::nothrow) uint8_t[size_t(l.Stride) * size_t(l.Height)]);
    return rows.get();
  });
  if (!done) rows.reset();
  return done;
}
