// An image value on arbitrary bytes: where its picture starts, then the
// bitmap reader and the JPEG reader on the picture bytes. A bitmap the
// reader accepts must write again into bytes that read back to the same
// header, palette and pixels (the format is lossless; the bits that pad a
// row are no pixels). A JPEG picture must write again into one of the same
// size.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "editors_ext/vxImageRules.h"
#include "platform/BitmapFile.h"
#include "platform/JpegFile.h"

namespace {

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
  TMemoryStream out;
  WriteBitmapFile(out, info, rows.data(), info.RowBytes());
  out.SetPosition(0);
  const TBitmapFileInfo again = ReadBitmapFileInfo(out);
  if (again.Width != info.Width || again.Height != info.Height || again.BitsPerPixel != info.BitsPerPixel ||
      again.Rgb565 != info.Rgb565 || again.Palette != info.Palette)
    __builtin_trap();
  std::vector<uint8_t> rowsAgain(rows.size());
  ReadBitmapFileRows(out, again, rowsAgain.data(), again.RowBytes());
  const int64_t pixelBits = int64_t(info.Width) * info.BitsPerPixel;
  for (int y = 0; y < info.Height; ++y) {
    const uint8_t* a = rows.data() + y * info.RowBytes();
    const uint8_t* b = rowsAgain.data() + y * info.RowBytes();
    if (std::memcmp(a, b, size_t(pixelBits / 8)) != 0) __builtin_trap();
    if (const int rest = int(pixelBits % 8)) {
      const uint8_t mask = uint8_t(0xFF00 >> rest);  // the high bits hold the first pixels
      if ((a[pixelBits / 8] & mask) != (b[pixelBits / 8] & mask)) __builtin_trap();
    }
  }
}

void ReadAsJpeg(const uint8_t* data, size_t size) {
  TMemoryStream in;
  in.WriteBuffer(data, int64_t(size));
  in.SetPosition(0);
  TJpegPicture picture;
  try {
    picture = ReadJpegFile(in);
  } catch (const EInvalidGraphic&) {
    return;
  }
  if (picture.Rows.size() != size_t(picture.Width) * size_t(picture.Height) * 3) __builtin_trap();
  TMemoryStream out;
  WriteJpegFile(out, picture.Width, picture.Height, picture.Rows.data(), int64_t(picture.Width) * 3, 75);
  out.SetPosition(0);
  const TJpegPicture again = ReadJpegFile(out);
  if (again.Width != picture.Width || again.Height != picture.Height) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t offset = vxImageValueDataOffset(data, size);
  if (offset > size) __builtin_trap();
  ReadAsBitmap(data + offset, size - offset);
  ReadAsJpeg(data + offset, size - offset);
  return 0;
}
