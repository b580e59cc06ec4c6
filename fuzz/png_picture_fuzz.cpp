// The PNG reader under GDI+'s decoding of a stream, on arbitrary bytes:
// read as a skin stream hands a picture over, through the shared part
// stream (a window onto a larger stream with other bytes after it), and
// from the bytes as the smooth controls' picture holds them. What it reads
// is compared, every byte of every row, with the host's libpng decoding the
// same bytes through its whole-image interface, laid out here as GDI+'s
// own decoder lays them out (B, G, R and straight A, rows padded to 4
// bytes). It takes exactly the files of 8-bit RGB or RGBA with no
// transparent colour and no resolution that libpng reads whole, and
// refuses every other.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/vdGDIPlusClassesPng.h"
#include "skins/vdSkinsCore.h"

namespace {

struct TReference {
  int Width = 0;
  int Height = 0;
  int Stride = 0;
  int32_t PixelFormat = 0;
  std::vector<uint8_t> Rows;  // as GDI+ holds them
};

struct TInput {
  const uint8_t* Data;
  size_t Size, Pos;
};

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// Reads the whole picture when it is of a kind the reader takes; nothing
// for a damaged file, one above the reader's pixel limit (checked before
// the rows are read, as they would take that much memory) or another kind.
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
    const bool taken = png_get_bit_depth(png, info) == 8 &&
                       (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGB_ALPHA) &&
                       !png_get_valid(png, info, PNG_INFO_tRNS) && !png_get_valid(png, info, PNG_INFO_pHYs);
    if (taken && uint64_t(w) * h <= vdPngMaxPixels) {
      png_set_interlace_handling(png);
      png_read_update_info(png, info);
      const size_t channels = type == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3;
      const size_t stride = size_t(w) * channels;
      image->resize(stride * h);
      rows->resize(h);
      for (uint32_t y = 0; y < h; ++y) (*rows)[y] = image->data() + y * stride;
      png_read_image(png, rows->data());
      png_read_end(png, info);
      TReference ref{int(w), int(h), int((stride + 3) / 4 * 4),
                     channels == 4 ? vdPngFormat32bppARGB : vdPngFormat24bppRGB, {}};
      ref.Rows.assign(size_t(ref.Stride) * h, 0);
      for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
          const uint8_t* p = (*rows)[y] + x * channels;
          uint8_t* q = ref.Rows.data() + size_t(y) * size_t(ref.Stride) + x * channels;
          q[0] = p[2];
          q[1] = p[1];
          q[2] = p[0];
          if (channels == 4) q[3] = p[3];
        }
      result = std::move(ref);
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  delete rows;
  delete image;
  return result;
}

// The rows read against the reference's, padding left out: the first pixel
// that differs, with the byte expected and the one found.
void CompareRows(const TvdPngLayout& layout, const uint8_t* rows, const TReference& ref) {
  if (layout.Width != ref.Width || layout.Height != ref.Height || layout.Stride != ref.Stride ||
      layout.PixelFormat != ref.PixelFormat) {
    std::fprintf(stderr, "layout %dx%d stride %d format %#x, expected %dx%d stride %d format %#x\n", layout.Width,
                 layout.Height, layout.Stride, unsigned(layout.PixelFormat), ref.Width, ref.Height, ref.Stride,
                 unsigned(ref.PixelFormat));
    Fail("the picture reads with another size or format than libpng gives");
  }
  const int channels = ref.PixelFormat == vdPngFormat32bppARGB ? 4 : 3;
  for (int y = 0; y < ref.Height; ++y)
    for (int x = 0; x < ref.Width; ++x)
      for (int c = 0; c < channels; ++c) {
        const size_t at = size_t(y) * size_t(ref.Stride) + size_t(x) * size_t(channels) + size_t(c);
        if (rows[at] == ref.Rows[at]) continue;
        std::fprintf(stderr, "pixel (%d, %d), byte %d of B, G, R, A: expected %u, found %u\n", x, y, c,
                     unsigned(ref.Rows[at]), unsigned(rows[at]));
        Fail("a pixel reads otherwise than libpng gives it");
      }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<TReference> reference = Reference(data, size);

  // Some bytes before the file and a copy of it after, as another picture
  // would follow it in a skin stream: the reader keeps to its window.
  constexpr uint8_t kBefore[5] = {1, 2, 3, 4, 5};
  TMemoryStream whole;
  whole.WriteBuffer(kBefore, sizeof kBefore);
  whole.WriteBuffer(data, int64_t(size));
  whole.WriteBuffer(data, int64_t(size));
  TvdSkinPartStream part;
  part.Initialize(&whole, sizeof kBefore, int64_t(sizeof kBefore + size));
  part.SetPosition(0);
  TvdPngLayout layout;
  std::unique_ptr<uint8_t[]> rows;
  const bool decoded = vdDecodePng(part, layout, rows);
  if (decoded != reference.has_value())
    Fail(decoded ? "the reader takes a file libpng refuses or that is not of its kinds"
                 : "the reader refuses a file of its kinds that libpng reads");
  if (!decoded) {
    if (rows) Fail("a refused file leaves rows behind");
  } else {
    CompareRows(layout, rows.get(), *reference);
    if (!vdIsPngSignature(data, size)) Fail("a file without the PNG signature reads");
  }

  size_t at = 0;
  const TvdPngRead read = [data, size, &at](uint8_t* out, size_t count) {
    if (count > size - at) return false;
    std::copy(data + at, data + at + count, out);
    at += count;
    return true;
  };
  TvdPngLayout fromBytes;
  std::vector<uint8_t> memory;
  const bool asGdiPlus = vdReadPng(read, fromBytes, [&memory](const TvdPngLayout& l) {
    memory.assign(size_t(l.Stride) * size_t(l.Height), 0);
    return memory.data();
  });
  if (asGdiPlus != reference.has_value()) Fail("the file's bytes read otherwise than through the part stream");
  if (asGdiPlus) CompareRows(fromBytes, memory.data(), *reference);
  return 0;
}
