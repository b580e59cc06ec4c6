// The picture header readers on arbitrary bytes. The first byte picks the
// format, so that one corpus reaches all five readers. Each size is checked
// against a second reading of the same bytes: libpng and libjpeg for PNG
// and JPEG (where they accept the header), and for the bitmap, TIFF and GIF
// headers the plain reading below, written from the formats' layouts.
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include <jpeglib.h>
#include <png.h>

#include "smooth/LuxGDIPPictureHeader.h"

namespace {

using Size = TPictureHeaderSize;

uint32_t Le(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}
uint32_t Be(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | p[i];
  return v;
}

// --- PNG through libpng ---------------------------------------------------------------
struct PngInput {
  const uint8_t* data;
  size_t size, pos;
};

std::optional<Size> PngSize(const uint8_t* data, size_t size) {
  // A refusal only jumps back: libpng's own handler prints a line for each,
  // millions in a long run. Warnings are dropped.
  png_structp png = png_create_read_struct(
      PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
      [](png_structp, png_const_charp) {});
  png_infop info = png_create_info_struct(png);
  PngInput in{data, size, 0};
  std::optional<Size> result;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &in, [](png_structp p, png_bytep out, png_size_t n) {
      auto* src = static_cast<PngInput*>(png_get_io_ptr(p));
      if (n > src->size - src->pos) png_error(p, "cut short");
      std::copy(src->data + src->pos, src->data + src->pos + n, out);
      src->pos += n;
    });
    png_read_info(png, info);
    result = Size{int32_t(png_get_image_width(png, info)), int32_t(png_get_image_height(png, info))};
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}

// --- JPEG through libjpeg -------------------------------------------------------------
struct JpegErrors {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

std::optional<Size> JpegSize(const uint8_t* data, size_t size) {
  jpeg_decompress_struct cinfo;
  JpegErrors errors;
  cinfo.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegErrors*>(c->err)->jump, 1); };
  errors.mgr.output_message = [](j_common_ptr) {};
  std::optional<Size> result;
  jpeg_create_decompress(&cinfo);
  if (setjmp(errors.jump) == 0) {
    jpeg_mem_src(&cinfo, const_cast<uint8_t*>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK)
      result = Size{int32_t(cinfo.image_width), int32_t(cinfo.image_height)};
  }
  jpeg_destroy_decompress(&cinfo);
  return result;
}

// --- Bitmap: the file header, then a core (12-byte) or a longer info header -------------
Size BmpSize(const uint8_t* d, size_t n) {
  if (n < 18 || d[0] != 'B' || d[1] != 'M') return {};
  if (Le(d + 14, 4) == 12) return n < 22 ? Size{} : Size{int32_t(Le(d + 18, 2)), int32_t(Le(d + 20, 2))};
  if (n < 26) return {};
  const int64_t w = int32_t(Le(d + 18, 4)), h = int32_t(Le(d + 22, 4));
  const int64_t absH = h < 0 ? -h : h;
  return {w < 0 ? 0 : int32_t(w), absH > INT32_MAX ? 0 : int32_t(absH)};
}

// --- TIFF: the first directory's ImageWidth (256) and ImageLength (257) ---------------
Size TiffSize(const uint8_t* d, size_t n) {
  if (n < 8) return {};
  bool big;
  if (d[0] == 'I' && d[1] == 'I' && d[2] == 42 && d[3] == 0) big = false;
  else if (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && d[3] == 42) big = true;
  else return {};
  auto u = [&](size_t at, int bytes) { return big ? Be(d + at, bytes) : Le(d + at, bytes); };
  const uint64_t ifd = u(4, 4);
  if (ifd + 2 > n) return {};
  Size s;
  bool width = false, height = false;
  const uint32_t count = u(size_t(ifd), 2);
  for (uint32_t i = 0; i < count && !(width && height); ++i) {
    const uint64_t e = ifd + 2 + uint64_t(i) * 12;
    if (e + 12 > n) break;
    const uint32_t tag = u(size_t(e), 2);
    if (tag != 256 && tag != 257) continue;
    int64_t v;
    switch (u(size_t(e) + 2, 2)) {
      case 3: v = u(size_t(e) + 8, 2); break;                  // SHORT
      case 8: v = int16_t(u(size_t(e) + 8, 2)); break;         // SSHORT
      case 4: v = u(size_t(e) + 8, 4); break;                  // LONG
      case 9: v = int32_t(u(size_t(e) + 8, 4)); break;         // SLONG
      default: continue;
    }
    if (v < 0) v = -v;
    const int32_t value = v > INT32_MAX ? 0 : int32_t(v);
    if (tag == 256) s.Width = value, width = true;
    else s.Height = value, height = true;
  }
  return s;
}

// --- GIF: the first image descriptor after the global colour table and extensions ------
Size GifSize(const uint8_t* d, size_t n) {
  if (n < 13 || d[0] != 'G' || d[1] != 'I' || d[2] != 'F') return {};
  uint64_t at = 13;
  if (d[10] & 0x80) at += 3ull << ((d[10] & 7) + 1);
  while (at < n) {
    if (d[at] == ',') return at + 10 > n ? Size{} : Size{int32_t(Le(d + at + 5, 2)), int32_t(Le(d + at + 7, 2))};
    if (d[at] != '!' || at + 2 > n) return {};
    at += 2;
    for (;;) {
      if (at >= n) return {};
      const uint8_t length = d[at++];
      if (length == 0) break;
      at += length;
    }
  }
  return {};
}

void Check(Size ours, Size theirs) {
  if (ours.Width != theirs.Width || ours.Height != theirs.Height) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const kNames[] = {"a.jpg", "a.png", "a.bmp", "a.tif", "a.gif"};
  const int format = data[0] % 5;
  const uint8_t* bytes = data + 1;
  const size_t count = size - 1;
  const Size s = ReadHeaderSizeByExtension(kNames[format], bytes, count);
  if (s.Width < 0 || s.Height < 0) __builtin_trap();
  switch (format) {
    case 0:
      // libjpeg skips bytes between markers that the header reader stops
      // at, and refuses sizes of 0: both are compared where both read one.
      if (s.Width != 0 && s.Height != 0)
        if (const auto theirs = JpegSize(bytes, count)) Check(s, *theirs);
      break;
    case 1:
      // libpng takes the header chunk wherever the first chunks put it;
      // the format, and the header reader, only as the first chunk.
      if (count >= 16 && std::memcmp(bytes + 12, "IHDR", 4) == 0)
        if (const auto theirs = PngSize(bytes, count)) Check(s, *theirs);
      break;
    case 2: Check(s, BmpSize(bytes, count)); break;
    case 3: Check(s, TiffSize(bytes, count)); break;
    case 4: Check(s, GifSize(bytes, count)); break;
  }
  return 0;
}
