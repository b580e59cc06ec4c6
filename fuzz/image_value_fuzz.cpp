// An image value on arbitrary bytes: where its picture starts, then the
// bitmap reader and the JPEG reader on the picture bytes. A picture either
// reader accepts must write again into bytes that read back the same size.
#include <cstddef>
#include <cstdint>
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
  if (again.Width != info.Width || again.Height != info.Height) __builtin_trap();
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
