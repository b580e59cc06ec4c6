/*
 * Reads and writes uncompressed BM bitmap files and screens raw bitmap bytes before decoding.
 * ReadBitmapFileInfo consumes the headers, any masks and the palette, and leaves the stream where
 * ReadBitmapFileRows then reads the pixel rows. Rows always land top row first in the caller's
 * buffer, spaced by stride. WriteBitmapFile emits a 40-byte header, 565 masks when needed, the
 * palette, and then the rows bottom-up. BitmapFileKeepsToItsBytes checks from the bytes alone
 * whether the headers, palette and pixels claimed fit within size.
 */
#include "platform/BitmapFile.h"

#include <array>
#include <cstdlib>

namespace {

constexpr uint16_t kFileType = 0x4D42;  // "BM"
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
// Bounds the seek past header bytes beyond the first 40.
constexpr uint32_t kMaxInfoHeaderSize = 1024;
constexpr uint32_t kPlain = 0;
constexpr uint32_t kBitMasks = 3;
constexpr uint32_t kGreenMask565 = 0x07E0;
constexpr uint32_t kMasks565[3] = {0xF800, kGreenMask565, 0x001F};

[[noreturn]] void NotABitmap() { throw EInvalidGraphic("Bitmap image is not valid"); }

template <typename T>
T Take(const uint8_t*& p) {
  T v = 0;
  // Little-endian: byte i supplies bits 8i upward; callers must make sure sizeof(T) bytes exist at
  // p.
  for (size_t i = 0; i < sizeof(T); ++i) v = T(v | T(p[i]) << (8 * i));
  p += sizeof(T);
  return v;
}

template <typename T>
void Put(std::vector<uint8_t>& out, T v) {
  for (size_t i = 0; i < sizeof(T); ++i) out.push_back(uint8_t(uint64_t(v) >> (8 * i)));
}

bool KnownDepth(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

}  // namespace

TBitmapFileInfo ReadBitmapFileInfo(TStream& stream) {
  std::array<uint8_t, kFileHeaderSize + kInfoHeaderSize> head;
  // Reads only the file header and the 4-byte header size, so that size can decide what comes
  // next.
  stream.ReadBuffer(head.data(), kFileHeaderSize + 4);
  const uint8_t* p = head.data();
  if (Take<uint16_t>(p) != kFileType) NotABitmap();
  // Skips the file size, the reserved words and the pixel offset; the rows are taken to follow the
  // palette directly.
  p += kFileHeaderSize - 2;
  const uint32_t headerSize = Take<uint32_t>(p);
  if (headerSize == kCoreHeaderSize || headerSize < kInfoHeaderSize || headerSize > kMaxInfoHeaderSize) NotABitmap();
  stream.ReadBuffer(head.data() + kFileHeaderSize + 4, kInfoHeaderSize - 4);
  // A 124-byte header, for example, skips its last 84 bytes.
  stream.Seek(int64_t(headerSize) - kInfoHeaderSize, soCurrent);

  TBitmapFileInfo info;
  const int32_t width = Take<int32_t>(p);
  const int32_t height = Take<int32_t>(p);
  Take<uint16_t>(p);  // planes
  const int bits = Take<uint16_t>(p);
  const uint32_t compression = Take<uint32_t>(p);
  p += 12;  // image size, resolutions
  const uint32_t colorsUsed = Take<uint32_t>(p);
  // Masks are accepted only at 16 or 32 bits; every compressed encoding is rejected.
  const bool plain = compression == kPlain || (compression == kBitMasks && bits >= 16);
  if (!KnownDepth(bits) || !plain || width <= 0 || width > kMaxBitmapSide || height == 0 ||
      height < -kMaxBitmapSide || height > kMaxBitmapSide)
    NotABitmap();
  info.Width = width;
  info.Height = std::abs(height);
  info.BitsPerPixel = bits;
  // A negative height marks a top-down file.
  info.BottomUp = height > 0;

  // Masks follow the header only when it is exactly 40 bytes. The green mask sits at offset 4, and
  // 0x07E0 marks 565.
  if (compression == kBitMasks && headerSize == kInfoHeaderSize) {
    std::array<uint8_t, 12> masks;
    stream.ReadBuffer(masks.data(), int64_t(masks.size()));
    const uint8_t* m = masks.data() + 4;
    info.Rgb565 = bits == 16 && Take<uint32_t>(m) == kGreenMask565;
  }
  if (bits <= 8) {
    // Zero colours used means the full 2^bits palette; more than that is rejected. Each entry is 4
    // bytes, and only the low 24 bits are kept.
    const uint32_t n = colorsUsed ? colorsUsed : (1u << bits);
    if (n > (1u << bits)) NotABitmap();
    std::vector<uint8_t> entries(size_t(n) * 4);
    stream.ReadBuffer(entries.data(), int64_t(entries.size()));
    const uint8_t* e = entries.data();
    for (uint32_t i = 0; i < n; ++i) info.Palette.push_back(Take<uint32_t>(e) & 0xFFFFFF);
  }
  // Fails before any row is read when the rows would need more bytes than remain.
  if (info.RowBytes() * info.Height > stream.Size() - stream.Position()) throw EReadError("Stream read error");
  return info;
}

void ReadBitmapFileRows(TStream& stream, const TBitmapFileInfo& info, uint8_t* rows, int64_t stride) {
  for (int i = 0; i < info.Height; ++i) {
    // File row i of a bottom-up image goes to buffer row Height-1-i.
    const int row = info.BottomUp ? info.Height - 1 - i : i;
    stream.ReadBuffer(rows + row * stride, info.RowBytes());
  }
}

void WriteBitmapFile(TStream& stream, const TBitmapFileInfo& info, const uint8_t* rows, int64_t stride) {
  const bool masks = info.BitsPerPixel == 16 && info.Rgb565;
  // An 8-bit image with 256 colours gives 14 + 40 + 1024 = 1078 header bytes.
  const uint32_t headers =
      kFileHeaderSize + kInfoHeaderSize + uint32_t(info.Palette.size() * 4) + (masks ? sizeof kMasks565 : 0);
  const uint32_t imageSize = uint32_t(info.RowBytes() * info.Height);
  std::vector<uint8_t> head;
  Put(head, kFileType);
  Put(head, headers + imageSize);
  Put(head, uint32_t(0));  // the two reserved words
  Put(head, headers);
  Put(head, kInfoHeaderSize);
  Put(head, int32_t(info.Width));
  Put(head, int32_t(info.Height));  // bottom-up, as most readers expect
  Put(head, uint16_t(1));
  Put(head, uint16_t(info.BitsPerPixel));
  Put(head, masks ? kBitMasks : kPlain);
  Put(head, imageSize);
  Put(head, uint64_t(0));  // resolutions
  Put(head, uint32_t(info.Palette.size()));
  Put(head, uint32_t(0));  // colours important
  if (masks)
    for (uint32_t m : kMasks565) Put(head, m);
  for (uint32_t color : info.Palette) Put(head, color & 0xFFFFFF);
  stream.WriteBuffer(head.data(), int64_t(head.size()));
  // The last buffer row is written first, to match the positive height above.
  for (int row = info.Height - 1; row >= 0; --row) stream.WriteBuffer(rows + row * stride, info.RowBytes());
}

bool BitmapFileKeepsToItsBytes(const uint8_t* data, size_t size) {
  // Bytes not starting with "BM" return true without any check here.
  if (size < 2 || data[0] != 'B' || data[1] != 'M') return true;
  if (size < kFileHeaderSize + 4) return false;
  const uint8_t* p = data + 10;
  const uint32_t offset = Take<uint32_t>(p);
  const uint32_t headerSize = Take<uint32_t>(p);
  // The header must fit in the bytes after the 14-byte file header.
  if (headerSize < kCoreHeaderSize || headerSize > size - kFileHeaderSize) return false;
  int64_t width, height;
  uint32_t bits, compression = kPlain, colours = 0;
  if (headerSize < kInfoHeaderSize) {
    if (headerSize != kCoreHeaderSize) return false;
    // A 12-byte core header holds 16-bit width and height.
    width = Take<uint16_t>(p);
    height = Take<uint16_t>(p);
    p += 2;
    bits = Take<uint16_t>(p);
  } else {
    width = Take<int32_t>(p);
    height = Take<int32_t>(p);
    p += 2;
    bits = Take<uint16_t>(p);
    compression = Take<uint32_t>(p);
    p += 12;
    colours = Take<uint32_t>(p);
  }
  if (width <= 0 || height == 0) return false;
  if (bits <= 8 && colours == 0) colours = 1u << bits;
  // The palette (3 bytes a colour after a core header, 4 otherwise) and,
  // after a 40-byte header, the masks of the mask formats.
  const uint64_t masks = headerSize == kInfoHeaderSize && (compression == kBitMasks || compression == 6) ? 12 : 0;
  const uint64_t palette = uint64_t(colours) * (headerSize == kCoreHeaderSize ? 3 : 4);
  const uint64_t before = kFileHeaderSize + headerSize + masks + palette;
  // The pixel offset must lie past both headers and within the data.
  if (before > size || offset < kFileHeaderSize + headerSize || offset > size) return false;
  const uint64_t room = size - offset;
  switch (compression) {
    case kPlain:
    case kBitMasks:
    case 6: {
      if (!KnownDepth(int(bits)) && bits != 2) return false;
      // Rows pad to 4 bytes: width 3 at 24 bits is 72 bits, giving (72 + 31) / 32 * 4 = 12 bytes.
      const uint64_t rowBytes = (uint64_t(width) * bits + 31) / 32 * 4;
      const uint64_t rows = uint64_t(height < 0 ? -height : height);
      // Dividing instead of multiplying avoids overflow; rowBytes is nonzero because width and
      // bits are.
      return rows <= room / rowBytes;
    }
    case 1:  // run-length rows of 8 and 4 bits: runs the decoder bounds
    case 2:
      // RLE8 needs 8 bits, RLE4 needs 4, and there must be at least one byte of data.
      return bits == (compression == 1 ? 8u : 4u) && room > 0;
    case 4:  // rows held as a JPEG or PNG picture
    case 5:
      return room > 0;
    default:
      return false;
  }
}
