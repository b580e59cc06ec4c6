/*
 * Loads, saves and draws JPEG pictures and metafiles. A TJPEGImage draws from decoded pixels held
 * in a bitmap and keeps the compressed bytes beside them: taken from the stream it loaded, or made
 * by Compress when a save finds none. A TMetafile owns an enhanced metafile handle, deletes it
 * when replaced or destroyed, and derives its pixel size from the metafile's frame.
 * MetafileOfBytes turns raw stream bytes, enhanced or Windows format, into that handle.
 */
#include "platform/ui/PictureFormats.h"

#include <cstring>

#include "platform/JpegFile.h"

// --- TJPEGImage ------------------------------------------------------------------------

TJPEGImage::TJPEGImage() : bitmap_(std::make_unique<TBitmap>()) {}
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::Assign(const TPersistent* source) {
  if (auto* jpeg = dynamic_cast<const TJPEGImage*>(source)) {
    if (jpeg == this) return;
    bitmap_->Assign(jpeg->bitmap_.get());
    data_ = jpeg->data_;
    quality_ = jpeg->quality_;
    return Changed();
  }
  if (auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
    bitmap_->Assign(bitmap);
    // The pixels are held as 24-bit rows, the layout Compress hands to the encoder; the old bytes
    // are dropped so the next save compresses these pixels.
    bitmap_->SetPixelFormat(pf24bit);
    data_.clear();
    return Changed();
  }
  TGraphic::Assign(source);
}

void TJPEGImage::Compress() {
  if (bitmap_->Empty()) return data_.clear();
  TMemoryStream out;
  // Pending GDI work is flushed so the bitmap's bits are current before the encoder reads them.
  GdiFlush();
  WriteJpegFile(out, bitmap_->Width(), bitmap_->Height(), static_cast<const uint8_t*>(bitmap_->ScanLine(0)),
                bitmap_->BytesPerRow(), quality_);
  data_ = out.Bytes();
}

void TJPEGImage::LoadFromStream(TStream& stream) {
  const int64_t start = stream.Position();
  const TJpegPicture picture = ReadJpegFile(stream);
  // The new bitmap is built aside and swapped in only after decoding succeeds, so a failing read
  // leaves bitmap_ and data_ as they were.
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(picture.Width, picture.Height);
  GdiFlush();
  // Decoded rows are packed at 3 bytes a pixel: with Width 10, row 2 starts at byte 60.
  for (int y = 0; y < picture.Height; ++y)
    std::memcpy(bitmap->ScanLine(y), picture.Rows.data() + size_t(y) * size_t(picture.Width) * 3,
                size_t(picture.Width) * 3);
  // The bytes the decoder consumed are read again from start, so data_ holds exactly the
  // compressed picture and a later save writes it unchanged.
  std::vector<uint8_t> data(size_t(stream.Position() - start));
  stream.SetPosition(start);
  stream.ReadBuffer(data.data(), int64_t(data.size()));
  bitmap_ = std::move(bitmap);
  data_ = std::move(data);
  Changed();
}

void TJPEGImage::SaveToStream(TStream& stream) {
  if (data_.empty()) Compress();
  stream.WriteBuffer(data_.data(), int64_t(data_.size()));
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect) { canvas.StretchDraw(rect, bitmap_.get()); }

// --- TMetafile -------------------------------------------------------------------------

namespace {

// The marks that open a placeable Windows metafile and an enhanced one.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr uint32_t kEnhancedSignature = 0x464D4520;  // " EMF"
constexpr size_t kPlaceableHeaderSize = 22;

uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t v = 0;
  // Past the end the value stays 0, so input too short fails each signature test.
  if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

HENHMETAFILE MetafileOfBytes(const std::vector<uint8_t>& bytes) {
  // Taken as enhanced only when the first record is a header carrying the signature and its stated
  // size fits within the bytes.
  if (bytes.size() >= sizeof(ENHMETAHEADER) && Read32(bytes, 0) == EMR_HEADER &&
      Read32(bytes, offsetof(ENHMETAHEADER, dSignature)) == kEnhancedSignature &&
      Read32(bytes, offsetof(ENHMETAHEADER, nBytes)) <= bytes.size())
    return SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
  // Anything else is read as a Windows metafile, past the placeable header when the key opens it;
  // fewer than 18 bytes after that give no metafile.
  size_t skip = Read32(bytes, 0) == kPlaceableKey ? kPlaceableHeaderSize : 0;
  if (bytes.size() < skip + 18) return nullptr;
  return SetWinMetaFileBits(UINT(bytes.size() - skip), bytes.data() + skip, nullptr, nullptr);
}

}  // namespace

TMetafile::~TMetafile() {
  if (handle_) DeleteEnhMetaFile(handle_);
}

void TMetafile::SetHandle(HENHMETAFILE metafile) {
  // Deleting only a different handle lets SetHandle be called again with the one it already holds.
  if (handle_ && handle_ != metafile) DeleteEnhMetaFile(handle_);
  handle_ = metafile;
  width_ = height_ = 0;
  ENHMETAHEADER header{};
  if (handle_ && GetEnhMetaFileHeader(handle_, sizeof header, &header)) {
    // rclFrame is in hundredths of a millimetre: a frame 2540 wide, one inch, gives 96 pixels.
    width_ = MulDiv(header.rclFrame.right - header.rclFrame.left, 96, 2540);
    height_ = MulDiv(header.rclFrame.bottom - header.rclFrame.top, 96, 2540);
  }
  Changed();
}

void TMetafile::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TMetafile*>(source);
  if (!other) return TGraphic::Assign(source);
  if (other == this) return;
  // The other's metafile is copied, so each object deletes only its own handle.
  SetHandle(other->handle_ ? CopyEnhMetaFileA(other->handle_, nullptr) : nullptr);
}

void TMetafile::LoadFromStream(TStream& stream) {
  // Reads the rest of the stream; a position past the end gives an empty buffer, which
  // MetafileOfBytes rejects.
  std::vector<uint8_t> bytes(size_t(std::max<int64_t>(stream.Size() - stream.Position(), 0)));
  stream.ReadBuffer(bytes.data(), int64_t(bytes.size()));
  HENHMETAFILE metafile = MetafileOfBytes(bytes);
  if (!metafile) throw EInvalidGraphic("Metafile is not valid");
  SetHandle(metafile);
}

void TMetafile::SaveToStream(TStream& stream) {
  if (!handle_) return;
  // The first call asks for the size, the second fills the buffer.
  std::vector<uint8_t> bytes(GetEnhMetaFileBits(handle_, 0, nullptr));
  GetEnhMetaFileBits(handle_, UINT(bytes.size()), bytes.data());
  stream.WriteBuffer(bytes.data(), int64_t(bytes.size()));
}

void TMetafile::Draw(TCanvas& canvas, const TRect& rect) {
  const RECT r = rect;
  PlayEnhMetaFile(canvas.Handle(), handle_, &r);
}
