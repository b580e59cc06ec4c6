/*
 * Decodes a stream's remaining bytes into blue-green-red rows and compresses such rows into a
 * stream, both through libjpeg. Each public call keeps a TJpegErrors on its own stack and passes
 * it to Decode or Encode. These attach it as libjpeg's error handler and set the setjmp landing
 * before any libjpeg call. On a libjpeg error the jump lands there, the libjpeg object is
 * destroyed and failure is returned. The public call then raises EInvalidGraphic with the message
 * JumpOut formatted.
 */
#include "platform/JpegFile.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstdio>

#include <jpeglib.h>

namespace {

// libjpeg reports an error by calling error_exit, which must not return:
// it jumps back to the call that started the work, which raises. No object
// with a destructor lives between the jump and its landing.
struct TJpegErrors {
  jpeg_error_mgr Manager;
  std::jmp_buf Landing;
  char Message[JMSG_LENGTH_MAX];
};

void JumpOut(j_common_ptr info) {
  // The cast holds because Attach points info->err at Manager, the first member.
  auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->Message);
  std::longjmp(errors->Landing, 1);
}

// Warnings (corrupt data that libjpeg can step over) stop the decoding too:
// a damaged picture is refused, not shown in part.
void WarningOut(j_common_ptr info, int level) {
  // libjpeg passes level -1 for warnings; higher levels are trace messages and are ignored.
  if (level < 0) JumpOut(info);
}

void Attach(jpeg_common_struct& info, TJpegErrors& errors) {
  info.err = jpeg_std_error(&errors.Manager);
  errors.Manager.error_exit = JumpOut;
  errors.Manager.emit_message = WarningOut;
}

// What libjpeg may allocate for its own work on one picture.
constexpr long kJpegWorkMemory = 64L << 20;

enum class TReadResult { Done, Failed, TooLarge };

TReadResult Decode(const std::vector<uint8_t>& bytes, TJpegPicture& picture, TJpegErrors& errors) {
  jpeg_decompress_struct info{};
  Attach(*reinterpret_cast<jpeg_common_struct*>(&info), errors);
  // The handler must be attached before jpeg_create_decompress, which already reports through it.
  if (setjmp(errors.Landing)) {
    jpeg_destroy_decompress(&info);
    return TReadResult::Failed;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = kJpegWorkMemory;
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGR;
  // Computes the output size before jpeg_start_decompress, so the limits are checked before any
  // row memory is taken.
  jpeg_calc_output_dimensions(&info);
  const int64_t width = info.output_width, height = info.output_height;
  // The product is in int64_t, so it cannot overflow. For example, 10000 × 7000 = 70,000,000
  // exceeds 2^26 = 67,108,864 and is refused even when both sides fit.
  if (width > kMaxBitmapSide || height > kMaxBitmapSide || width * height > kMaxJpegPixels) {
    jpeg_destroy_decompress(&info);
    return TReadResult::TooLarge;
  }
  jpeg_start_decompress(&info);
  picture.Width = int(width);
  picture.Height = int(height);
  picture.Rows.resize(size_t(width * height * 3));
  while (info.output_scanline < info.output_height) {
    // Row y starts at y × width × 3; with width 100, row 2 starts at byte 600.
    JSAMPROW row = picture.Rows.data() + size_t(info.output_scanline) * size_t(width) * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return TReadResult::Done;
}

bool Encode(int width, int height, const uint8_t* rows, int64_t stride, int quality, unsigned char*& out,
            unsigned long& outSize, TJpegErrors& errors) {
  jpeg_compress_struct info{};
  Attach(*reinterpret_cast<jpeg_common_struct*>(&info), errors);
  if (setjmp(errors.Landing)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &out, &outSize);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = 3;
  info.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rows + int64_t(info.next_scanline) * stride);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

TJpegPicture ReadJpegFile(TStream& stream) {
  const int64_t size = stream.Size() - stream.Position();
  // A position past the end gives a negative size, which is clamped to an empty buffer.
  std::vector<uint8_t> bytes(size_t(std::max<int64_t>(size, 0)));
  stream.ReadBuffer(bytes.data(), int64_t(bytes.size()));
  TJpegPicture picture;
  TJpegErrors errors{};
  switch (Decode(bytes, picture, errors)) {
    case TReadResult::Done:
      return picture;
    case TReadResult::TooLarge:
      throw EInvalidGraphic("JPEG image is too large");
    case TReadResult::Failed:
      break;
  }
  throw EInvalidGraphic(String("JPEG error: ") + errors.Message);
}

void WriteJpegFile(TStream& stream, int width, int height, const uint8_t* rows, int64_t stride, int quality) {
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  TJpegErrors errors{};
  // Quality is clamped: 0 becomes 1 and 150 becomes 100.
  const bool done = Encode(width, height, rows, stride, std::clamp(quality, 1, 100), out, outSize, errors);
  if (done) {
    try {
      stream.WriteBuffer(out, int64_t(outSize));
    } catch (...) {
      // The buffer libjpeg allocated is released before the write error goes on.
      free(out);
      throw;
    }
  }
  // The buffer is freed on failure as well, whether it is nullptr or partly filled.
  free(out);
  if (!done) throw EInvalidGraphic(String("JPEG error: ") + errors.Message);
}
