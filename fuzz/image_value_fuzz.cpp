// An image value on arbitrary bytes: where its picture starts, then the
// bitmap reader and the JPEG reader on the picture bytes. A bitmap the
// reader accepts must write again into bytes that read back to the same
// header, palette and pixels (the format is lossless; the bits that pad a
// row are no pixels), and what the reader gives is what the file's bytes
// say, read here. A JPEG picture is decoded apart from the reader by
// libjpeg's own API: the reader takes what libjpeg decodes (unless the
// picture is larger than the reader allows, or libjpeg stepped over corrupt
// data, which the reader refuses) and refuses what it does not,
// with every pixel as libjpeg gives it; and what the writer makes of the
// pixels are the bytes libjpeg's own compressor makes of them with the
// default settings at the writer's quality.
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
// libjpeg's header needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "editors_ext/vxImageRules.h"
#include "fuzz/BitmapReference.h"
#include "platform/BitmapFile.h"
#include "platform/JpegFile.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// What the reader gives is what the file's bytes say, read apart from it.
void CheckAgainstBytes(const uint8_t* data, size_t size, const TBitmapFileInfo& info, const std::vector<uint8_t>& rows) {
  const std::optional<bitmap_reference::Bitmap> b = bitmap_reference::ReadBitmap(data, size);
  if (!b) Fail("the reader takes a bitmap that its bytes do not hold");
  if (info.Width != b->width || info.Height != b->height || info.BitsPerPixel != b->bits ||
      info.BottomUp != b->bottomUp || info.Rgb565 != b->rgb565)
    Fail("the bitmap's header reads otherwise than its bytes say");
  if (info.Palette != b->palette) Fail("the bitmap's palette reads otherwise than its bytes say");
  if (rows != b->rows) Fail("a bitmap row reads otherwise than its bytes say");
}

void ReadAsBitmap(const uint8_t* data, size_t size) {
  TMemoryStream in;
  in.WriteBuffer(data, int64_t(size));
  in.SetPosition(0);
  TBitmapFileInfo info;
  std::vector<uint8_t> rows;
  try {
    info = ReadBitmapFileInfo(in);
    rows.resize(size_t(info.RowBytes() * info.Height));
    ReadBitmapFileRows(in, info, rows.data(), info.RowBytes());
  } catch (const EInvalidGraphic&) {
    return;
  } catch (const EReadError&) {
    return;
  }
  CheckAgainstBytes(data, size, info, rows);
  TMemoryStream out;
  WriteBitmapFile(out, info, rows.data(), info.RowBytes());
  out.SetPosition(0);
  const TBitmapFileInfo again = ReadBitmapFileInfo(out);
  if (again.Width != info.Width || again.Height != info.Height || again.BitsPerPixel != info.BitsPerPixel ||
      again.Rgb565 != info.Rgb565 || again.Palette != info.Palette)
    Fail("a bitmap written again reads another header or palette");
  std::vector<uint8_t> rowsAgain(rows.size());
  ReadBitmapFileRows(out, again, rowsAgain.data(), again.RowBytes());
  const int64_t pixelBits = int64_t(info.Width) * info.BitsPerPixel;
  for (int y = 0; y < info.Height; ++y) {
    const uint8_t* a = rows.data() + y * info.RowBytes();
    const uint8_t* b = rowsAgain.data() + y * info.RowBytes();
    if (std::memcmp(a, b, size_t(pixelBits / 8)) != 0) Fail("a bitmap written again reads other pixels");
    if (const int rest = int(pixelBits % 8)) {
      const uint8_t mask = uint8_t(0xFF00 >> rest);  // the high bits hold the first pixels
      if ((a[pixelBits / 8] & mask) != (b[pixelBits / 8] & mask)) Fail("a bitmap written again reads other pixels");
    }
  }
}

struct Landing {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  bool warned = false;  // libjpeg stepped over corrupt data
};
void Leave(j_common_ptr info) { std::longjmp(reinterpret_cast<Landing*>(info->err)->jump, 1); }
void Note(j_common_ptr info, int level) {
  if (level < 0) reinterpret_cast<Landing*>(info->err)->warned = true;
}

// libjpeg's reading: red, green, blue for each pixel, the top row first;
// nothing where libjpeg refuses the bytes. Pictures of more than 2^26
// pixels are not decoded here (the reader refuses them).
struct Decoded {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool tooLarge = false;
  bool damaged = false;  // decoded over corrupt data, which the reader may refuse
};
std::optional<Decoded> LibjpegDecode(const uint8_t* data, size_t size) {
  jpeg_decompress_struct info{};
  Landing landing;
  info.err = jpeg_std_error(&landing.manager);
  landing.manager.error_exit = Leave;
  landing.manager.emit_message = Note;
  Decoded out;
  if (setjmp(landing.jump)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = 64L << 20;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_calc_output_dimensions(&info);
  out.width = int(info.output_width);
  out.height = int(info.output_height);
  if (uint64_t(out.width) * uint64_t(out.height) > (uint64_t(1) << 26) || out.width > 32767 ||
      out.height > 32767) {
    out.tooLarge = true;
    jpeg_destroy_decompress(&info);
    return out;
  }
  jpeg_start_decompress(&info);
  out.rgb.resize(size_t(out.width) * size_t(out.height) * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.rgb.data() + size_t(info.output_scanline) * size_t(out.width) * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  out.damaged = landing.warned;
  return out;
}

// libjpeg's compression of red-green-blue rows with its defaults.
std::vector<uint8_t> LibjpegEncode(int width, int height, const std::vector<uint8_t>& rgb, int quality) {
  jpeg_compress_struct info{};
  Landing landing;
  info.err = jpeg_std_error(&landing.manager);
  landing.manager.error_exit = Leave;
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  if (setjmp(landing.jump)) Fail("libjpeg cannot compress the pixels");
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &bytes, &size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + size_t(info.next_scanline) * size_t(width) * 3);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> out(bytes, bytes + size);
  free(bytes);
  return out;
}

void ReadAsJpeg(const uint8_t* data, size_t size) {
  const std::optional<Decoded> expected = LibjpegDecode(data, size);
  TMemoryStream in;
  in.WriteBuffer(data, int64_t(size));
  in.SetPosition(0);
  TJpegPicture picture;
  try {
    picture = ReadJpegFile(in);
  } catch (const EInvalidGraphic&) {
    if (expected && !expected->tooLarge && !expected->damaged)
      Fail("the reader refuses a JPEG picture that libjpeg decodes");
    return;
  }
  if (!expected) Fail("the reader takes a JPEG picture that libjpeg refuses");
  if (expected->tooLarge) return;  // where the limit lies is the reader's
  if (expected->damaged) Fail("the reader takes a JPEG picture that libjpeg finds damaged");
  if (picture.Width != expected->width || picture.Height != expected->height)
    Fail("the reader's JPEG picture has another size than libjpeg's");
  if (picture.Rows.size() != expected->rgb.size()) Fail("the reader's JPEG rows are not width x height pixels");
  std::vector<uint8_t> rgb(picture.Rows.size());
  for (size_t p = 0; p + 2 < rgb.size(); p += 3) {
    rgb[p] = picture.Rows[p + 2];
    rgb[p + 1] = picture.Rows[p + 1];
    rgb[p + 2] = picture.Rows[p];
  }
  if (rgb != expected->rgb) Fail("the reader's JPEG pixels differ from libjpeg's");
  TMemoryStream out;
  WriteJpegFile(out, picture.Width, picture.Height, picture.Rows.data(), int64_t(picture.Width) * 3, 75);
  if (out.Bytes() != LibjpegEncode(picture.Width, picture.Height, rgb, 75))
    Fail("the writer's JPEG bytes differ from libjpeg's compression of the same pixels");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t offset = vxImageValueDataOffset(data, size);
  if (offset > size) __builtin_trap();
  ReadAsBitmap(data + offset, size - offset);
  ReadAsJpeg(data + offset, size - offset);
  return 0;
}
