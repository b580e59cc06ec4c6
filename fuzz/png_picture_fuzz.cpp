// The PNG reader of the GDI+ images on arbitrary bytes, in both its
// layouts. Premultiplied, read as a skin stream hands a picture over:
// through the shared part stream, a window onto a larger stream with other
// bytes after it. In GDI+'s own format, read from the bytes as the smooth
// controls' picture holds them. What it decodes is compared, every pixel,
// with the host's libpng decoding the same bytes through its whole-image
// interface, the colours premultiplied and the rows laid out here; a file
// one refuses the other must refuse too, and the second layout takes only
// files of 8-bit RGB or RGBA with no transparent colour and no resolution.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "foundation/vdGDIPlusClassesPng.h"
#include "skins/vdSkinsCore.h"

namespace {

struct TReference {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;  // premultiplied 0xAARRGGBB
  // What GDI+'s own format of the file would be: B, G, R (and A, not
  // premultiplied) rows padded to 4 bytes, when the file is of that kind.
  bool GdiPlusKind = false;
  int Stride = 0;
  std::vector<uint8_t> GdiPlusRows;
};

struct TInput {
  const uint8_t* Data;
  size_t Size, Pos;
};

uint32_t PremultipliedArgb(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  const auto scale = [a](uint32_t c) { return uint32_t(std::lround(double(c) * a / 255.0)); };
  return a << 24 | scale(r) << 16 | scale(g) << 8 | scale(b);
}

// Reads the whole picture as 8-bit RGB or RGBA rows; nothing for a damaged
// file or one above the decoder's pixel limit (checked before the rows are
// read, as they would take that much memory).
std::optional<TReference> Reference(const uint8_t* data, size_t size) {
  png_structp png = png_create_read_struct(
      PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
      [](png_structp, png_const_charp) {});
  png_infop info = png_create_info_struct(png);
  TInput in{data, size, 0};
  std::optional<TReference> result;
  std::vector<png_bytep>* rows = new std::vector<png_bytep>;
  std::vector<uint8_t>* image = new std::vector<uint8_t>;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &in, [](png_structp p, png_bytep out, size_t n) {
      auto* src = static_cast<TInput*>(png_get_io_ptr(p));
      if (n > src->Size - src->Pos) png_error(p, "cut short");
      std::copy(src->Data + src->Pos, src->Data + src->Pos + n, out);
      src->Pos += n;
    });
    png_read_info(png, info);
    const uint32_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    const int type = png_get_color_type(png, info);
    const bool gdiPlusKind = png_get_bit_depth(png, info) == 8 &&
                             (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGB_ALPHA) &&
                             !png_get_valid(png, info, PNG_INFO_tRNS) && !png_get_valid(png, info, PNG_INFO_pHYs);
    if (uint64_t(w) * h <= vdPngMaxPixels) {
      png_set_expand(png);
      png_set_strip_16(png);
      png_set_gray_to_rgb(png);
      png_set_interlace_handling(png);
      png_read_update_info(png, info);
      const size_t channels = png_get_channels(png, info);
      const size_t stride = png_get_rowbytes(png, info);
      image->resize(stride * h);
      rows->resize(h);
      for (uint32_t y = 0; y < h; ++y) (*rows)[y] = image->data() + y * stride;
      png_read_image(png, rows->data());
      png_read_end(png, info);
      TReference ref{int(w), int(h), {}, gdiPlusKind, int((w * channels + 3) / 4 * 4), {}};
      ref.Pixels.reserve(size_t(w) * h);
      for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
          const uint8_t* p = (*rows)[y] + x * channels;
          ref.Pixels.push_back(PremultipliedArgb(p[0], p[1], p[2], channels == 4 ? p[3] : 255));
        }
      if (gdiPlusKind) {
        ref.GdiPlusRows.assign(size_t(ref.Stride) * h, 0);
        for (uint32_t y = 0; y < h; ++y)
          for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* p = (*rows)[y] + x * channels;
            uint8_t* q = ref.GdiPlusRows.data() + size_t(y) * size_t(ref.Stride) + x * channels;
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
            if (channels == 4) q[3] = p[3];
          }
      }
      result = std::move(ref);
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  delete rows;
  delete image;
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Some bytes before the file and a copy of it after, as another picture
  // would follow it in a skin stream: the decoder keeps to its window.
  constexpr uint8_t kBefore[5] = {1, 2, 3, 4, 5};
  TMemoryStream whole;
  whole.WriteBuffer(kBefore, sizeof kBefore);
  whole.WriteBuffer(data, int64_t(size));
  whole.WriteBuffer(data, int64_t(size));
  TvdSkinPartStream part;
  part.Initialize(&whole, sizeof kBefore, int64_t(sizeof kBefore + size));
  part.SetPosition(0);

  int width = -1, height = -1;
  TvdPixelArray pixels;
  const bool decoded = vdDecodePng(part, width, height, pixels);
  const std::optional<TReference> reference = Reference(data, size);
  if (decoded != reference.has_value()) std::abort();
  if (!decoded) {
    if (!pixels.empty()) std::abort();
    return 0;
  }
  if (width != reference->Width || height != reference->Height ||
      !std::equal(pixels.begin(), pixels.end(), reference->Pixels.begin(), reference->Pixels.end()))
    std::abort();
  if (!vdIsPngSignature(data, size)) std::abort();

  size_t at = 0;
  const TvdPngRead read = [data, size, &at](uint8_t* out, size_t count) {
    if (count > size - at) return false;
    std::copy(data + at, data + at + count, out);
    at += count;
    return true;
  };
  TvdPngLayout layout;
  std::vector<uint8_t> rows;
  const bool asGdiPlus = vdReadPng(read, TvdPngPixels::AsGdiPlus, layout, [&rows](const TvdPngLayout& l) {
    // Filled apart from the pixels: the padding stays as it was.
    rows.assign(size_t(l.Stride) * size_t(l.Height), 0);
    return rows.data();
  });
  if (asGdiPlus != reference->GdiPlusKind) std::abort();
  if (!asGdiPlus) return 0;
  const bool alpha = layout.PixelFormat == vdPngFormat32bppARGB;
  if (layout.PixelFormat != (alpha ? vdPngFormat32bppARGB : vdPngFormat24bppRGB) || layout.HasAlpha != alpha ||
      layout.Width != width || layout.Height != height || layout.Stride != reference->Stride ||
      rows != reference->GdiPlusRows)
    std::abort();
  return 0;
}
