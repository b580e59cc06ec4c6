// The skin stream: reader and writer side by side.
//
//   Int32 6, "vdSkin", Float64 version, String name,
//   colours:    Int32 count, { String class, String name, Int32 value }
//   properties: Int32 count, { String class, String name, value by class }
//   groups:     Int32 count, { String name, elements, properties }
//   elements:   Int32 count, { String name, element record }
//
// Integers are little-endian. A String is an Int32 byte count and the bytes
// (Windows-1252), a WideString an Int32 count of UTF-16 units; a count of 0
// or less is the empty string. Pictures are whole PNG files after their
// Int32 byte count; the writer encodes each picture as PNG afresh.
//
// Nothing read is trusted: every count and length is checked against the
// bytes left before it is used, so a damaged stream never ends in a large
// allocation or a read past the end. The version, string contents and
// property values are read exactly, and a stream cut there raises the
// stream's read error; a cut anywhere else ends in EvdSkin. Streams below
// version 1.0 are refused; only the picture gradient fields (1.02) may be
// missing.
#include <array>
#include <cmath>
#include <cstring>

#include "skins/vdSkinsCore.h"
#include "skins/vdSkinsStrs.h"

namespace {

constexpr char kSignature[6] = {'v', 'd', 'S', 'k', 'i', 'n'};
constexpr double kOldestVersion = 1.0;
constexpr double kGroupPropertiesVersion = 0.91;
constexpr double kClassNamesVersion = 0.92;
constexpr double kTextColorVersion = 0.93;
constexpr double kMinSizeVersion = 0.94;
constexpr double kElementPropertiesVersion = 0.95;
constexpr double kGradientVersion = 1.02;
// The smallest record of a list item: its name's length.
constexpr int64_t kMinItemBytes = 4;

int64_t BytesLeft(TStream& stream) { return stream.Size() - stream.Position(); }

// A field of a few bytes: a stream that ends inside it is refused, wherever
// the read of its first bytes left the position.
void ReadExact(TStream& stream, void* buffer, int64_t count) {
  if (stream.Read(buffer, count) != count) throw EvdSkin(sdxSkinStreamTruncated);
}

template <typename T>
T ReadField(TStream& stream) {
  T v;
  ReadExact(stream, &v, sizeof v);
  return v;
}

// Fields of fixed sizes that follow one another, read in one read (a
// skin's elements hold some 60 fields each) and then taken in their order.
// A stream that ends inside them is refused as for a single field, before
// any of them is taken.
template <size_t N>
class TFieldBlock {
 public:
  explicit TFieldBlock(TStream& stream, size_t count = N) { ReadExact(stream, bytes_.data(), int64_t(count)); }
  template <typename T>
  T Take() {
    T v;
    std::memcpy(&v, bytes_.data() + at_, sizeof v);
    at_ += sizeof v;
    return v;
  }
  TRect TakeRect() {
    TRect r;
    r.Left = Take<int32_t>();
    r.Top = Take<int32_t>();
    r.Right = Take<int32_t>();
    r.Bottom = Take<int32_t>();
    return r;
  }

 private:
  std::array<uint8_t, N> bytes_;
  size_t at_ = 0;
};

// The fields read with the stream's exact read: EReadError when cut short.
template <typename T>
T ReadExactField(TStream& stream) {
  T v;
  stream.ReadBuffer(&v, sizeof v);
  return v;
}

// A string's content that the bytes left cannot hold: the exact read fails,
// and fails before anything that large is allocated.
void CheckContentFits(TStream& stream, int64_t bytes) {
  if (bytes > BytesLeft(stream)) throw EReadError("Stream read error");
}

// A list's item count: negative counts hold no items, and no count may
// promise more items than the bytes left could hold.
int32_t ReadCount(TStream& stream) {
  int32_t count = ReadField<int32_t>(stream);
  if (count < 0) return 0;
  if (count > BytesLeft(stream) / kMinItemBytes) throw EvdSkin(sdxSkinStreamTruncated);
  return count;
}

// A rectangle or size property's value: read exactly.
TRect ReadRect(TStream& stream) {
  TRect r;
  r.Left = ReadExactField<int32_t>(stream);
  r.Top = ReadExactField<int32_t>(stream);
  r.Right = ReadExactField<int32_t>(stream);
  r.Bottom = ReadExactField<int32_t>(stream);
  return r;
}

void WriteRect(TStream& stream, const TRect& r) {
  for (int32_t v : {r.Left, r.Top, r.Right, r.Bottom}) vdSkinWriteInteger(stream, v);
}

TSize ReadSize(TStream& stream) {
  TSize s;
  s.cx = ReadExactField<int32_t>(stream);
  s.cy = ReadExactField<int32_t>(stream);
  return s;
}

void WriteSize(TStream& stream, const TSize& s) {
  vdSkinWriteInteger(stream, s.cx);
  vdSkinWriteInteger(stream, s.cy);
}

}  // namespace

// --- Primitive fields --------------------------------------------------------------

int32_t vdSkinReadInteger(TStream& stream) { return ReadField<int32_t>(stream); }

void vdSkinWriteInteger(TStream& stream, int32_t value) { stream.WriteValue(value); }

String vdSkinReadString(TStream& stream) {
  int32_t length = ReadField<int32_t>(stream);
  if (length <= 0) return String();
  CheckContentFits(stream, length);
  String s(size_t(length), '\0');
  stream.ReadBuffer(s.data(), length);
  return s;
}

void vdSkinWriteString(TStream& stream, const String& value) {
  vdSkinWriteInteger(stream, int32_t(value.size()));
  stream.WriteBuffer(value.data(), int64_t(value.size()));
}

String vdSkinReadWideString(TStream& stream) {
  int32_t length = ReadField<int32_t>(stream);
  if (length <= 0) return String();
  CheckContentFits(stream, int64_t(length) * 2);
  std::vector<uint8_t> bytes(size_t(length) * 2);
  stream.ReadBuffer(bytes.data(), int64_t(bytes.size()));
  WideString w(size_t(length), u'\0');
  for (size_t i = 0; i < w.size(); ++i) w[i] = char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return WideToAnsi(w);
}

void vdSkinWriteWideString(TStream& stream, const String& value) {
  WideString w = AnsiToWide(value);
  vdSkinWriteInteger(stream, int32_t(w.size()));
  for (char16_t c : w) {
    uint8_t pair[2] = {uint8_t(c & 0xFF), uint8_t(c >> 8)};
    stream.WriteBuffer(pair, 2);
  }
}

double vdSkinCheckSignature(TStream& stream) {
  // The leading Int32 (the signature's length) is not checked.
  char signature[6];
  if (BytesLeft(stream) < 4 + int64_t(sizeof signature)) throw EvdSkin(sdxSkinInvalidStreamFormat);
  stream.Seek(4, soCurrent);
  if (stream.Read(signature, sizeof signature) != sizeof signature ||
      std::memcmp(signature, kSignature, sizeof signature) != 0)
    throw EvdSkin(sdxSkinInvalidStreamFormat);
  return ReadExactField<double>(stream);
}

void vdSkinWriteSignature(TStream& stream) {
  vdSkinWriteInteger(stream, int32_t(sizeof kSignature));
  stream.WriteBuffer(kSignature, sizeof kSignature);
  stream.WriteValue(vdSkinCurrentVersion);
}

double vdSkinCheckVersion(double version) {
  // Also refuses a version that is not a number.
  if (!(version >= kOldestVersion)) throw EvdSkin(sdxSkinVersionMismatch);
  return std::min(version, vdSkinCurrentVersion);
}

// --- Property values ----------------------------------------------------------------

void TvdSkinProperty::ReadData(TStream& stream) {
  SetName(vdSkinReadString(stream));
  ReadValue(stream);
}

void TvdSkinProperty::WriteData(TStream& stream) const {
  vdSkinWriteString(stream, ClassName());
  vdSkinWriteString(stream, Name());
  WriteValue(stream);
}

void TvdSkinIntegerProperty::ReadValue(TStream& stream) { SetValue(ReadExactField<int32_t>(stream)); }
void TvdSkinIntegerProperty::WriteValue(TStream& stream) const { vdSkinWriteInteger(stream, value_); }
void TvdSkinBooleanProperty::ReadValue(TStream& stream) { SetValue(ReadExactField<uint8_t>(stream) != 0); }
void TvdSkinBooleanProperty::WriteValue(TStream& stream) const { stream.WriteValue(uint8_t(value_ ? 1 : 0)); }
void TvdSkinColor::ReadValue(TStream& stream) { SetValue(ReadExactField<int32_t>(stream)); }
void TvdSkinColor::WriteValue(TStream& stream) const { vdSkinWriteInteger(stream, value_); }
void TvdSkinRectProperty::ReadValue(TStream& stream) { SetValue(ReadRect(stream)); }
void TvdSkinRectProperty::WriteValue(TStream& stream) const { WriteRect(stream, value_); }
void TvdSkinSizeProperty::ReadValue(TStream& stream) { SetValue(ReadSize(stream)); }
void TvdSkinSizeProperty::WriteValue(TStream& stream) const { WriteSize(stream, value_); }
void TvdSkinStringProperty::ReadValue(TStream& stream) { SetValue(vdSkinReadString(stream)); }
void TvdSkinStringProperty::WriteValue(TStream& stream) const { vdSkinWriteString(stream, value_); }
void TvdSkinWideStringProperty::ReadValue(TStream& stream) { SetValue(vdSkinReadWideString(stream)); }
void TvdSkinWideStringProperty::WriteValue(TStream& stream) const { vdSkinWriteWideString(stream, value_); }

void TvdSkinBorder::ReadValue(TStream& stream) {
  TFieldBlock<8> fields(stream);
  SetColor(fields.Take<int32_t>());
  SetThin(fields.Take<int32_t>());
}

void TvdSkinBorder::WriteValue(TStream& stream) const {
  vdSkinWriteInteger(stream, color_);
  vdSkinWriteInteger(stream, thin_);
}

// Each border: String class (dropped), String name, Color, Thin.
void TvdSkinBorders::ReadValue(TStream& stream) {
  for (auto& border : borders_) {
    vdSkinReadString(stream);
    border.ReadData(stream);
  }
}

void TvdSkinBorders::WriteValue(TStream& stream) const {
  for (const auto& border : borders_) border.WriteData(stream);
}

// --- Lists ---------------------------------------------------------------------------

void TvdSkinProperties::ReadData(TStream& stream, double version) {
  BeginUpdate();
  try {
    for (int32_t i = 0, count = ReadCount(stream); i < count; ++i) {
      const TvdSkinPropertyClassInfo& cls = vdSkinGetPropertyClass(vdSkinReadString(stream));
      String name = vdSkinReadString(stream);
      static_cast<TvdSkinProperty*>(Append(cls.Create(owner_, name)))->ReadValue(stream);
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TvdSkinProperties::WriteData(TStream& stream) const {
  vdSkinWriteInteger(stream, Count());
  for (int i = 0; i < Count(); ++i) Items(i)->WriteData(stream);
}

// Every colour becomes a TvdSkinColor, whatever class the stream names.
void TvdSkinColors::ReadData(TStream& stream, double version) {
  BeginUpdate();
  try {
    for (int32_t i = 0, count = ReadCount(stream); i < count; ++i) {
      if (version >= kClassNamesVersion) vdSkinReadString(stream);
      String name = vdSkinReadString(stream);
      AddColor(name, ReadField<int32_t>(stream));
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TvdSkinElements::ReadData(TStream& stream, double version) {
  for (int32_t i = 0, count = ReadCount(stream); i < count; ++i) {
    Add(vdSkinReadString(stream))->ReadData(stream, version);
  }
}

void TvdSkinElements::WriteData(TStream& stream) const {
  vdSkinWriteInteger(stream, Count());
  for (int i = 0; i < Count(); ++i) {
    vdSkinWriteString(stream, Items(i)->Name());
    Items(i)->WriteData(stream);
  }
}

void TvdSkinControlGroups::ReadData(TStream& stream, double version) {
  for (int32_t i = 0, count = ReadCount(stream); i < count; ++i) {
    Add(vdSkinReadString(stream))->ReadData(stream, version);
  }
}

void TvdSkinControlGroups::WriteData(TStream& stream) const {
  vdSkinWriteInteger(stream, Count());
  for (int i = 0; i < Count(); ++i) {
    vdSkinWriteString(stream, Items(i)->Name());
    Items(i)->WriteData(stream);
  }
}

// --- Groups, elements and images -----------------------------------------------------

void TvdSkinControlGroup::ReadData(TStream& stream, double version) {
  elements_.ReadData(stream, version);
  if (version >= kGroupPropertiesVersion) Properties().ReadData(stream, version);
}

void TvdSkinControlGroup::WriteData(TStream& stream) const {
  elements_.WriteData(stream);
  Properties().WriteData(stream);
}

void TvdSkinElement::ReadData(TStream& stream, double version) {
  // Color, Alpha, ImageCount, ContentOffset.
  TFieldBlock<25> head(stream);
  TColor color = head.Take<int32_t>();
  alpha_ = head.Take<uint8_t>();
  // Stored as read: the picture layout takes a count below 1 as 1.
  imageCount_ = head.Take<int32_t>();
  *contentOffset_.GetRectPointer() = head.TakeRect();
  glyph_.ReadData(stream, version);
  image_.ReadData(stream, version);
  for (int side = 0; side < 4; ++side) {
    if (version >= kClassNamesVersion) vdSkinReadString(stream);
    TvdSkinBorder& border = borders_[side];
    border.SetName(vdSkinReadString(stream));
    border.ReadValue(stream);
  }
  SetColor(color);
  if (version >= kMinSizeVersion) {
    // TextColor, MinSize.
    TFieldBlock<12> tail(stream);
    textColor_ = tail.Take<int32_t>();
    TSize& minSize = *minSize_.GetSizePointer();
    minSize.cx = tail.Take<int32_t>();
    minSize.cy = tail.Take<int32_t>();
  } else if (version >= kTextColorVersion) {
    textColor_ = ReadField<int32_t>(stream);
  }
  if (version >= kElementPropertiesVersion) Properties().ReadData(stream, version);
}

void TvdSkinElement::WriteData(TStream& stream) const {
  vdSkinWriteInteger(stream, color_);
  stream.WriteValue(alpha_);
  vdSkinWriteInteger(stream, imageCount_);
  WriteRect(stream, ContentOffset());
  glyph_.WriteData(stream);
  image_.WriteData(stream);
  for (int side = 0; side < 4; ++side) {
    vdSkinWriteString(stream, "TvdSkinBorder");
    vdSkinWriteString(stream, borders_[side].Name());
    borders_[side].WriteValue(stream);
  }
  vdSkinWriteInteger(stream, textColor_);
  WriteSize(stream, MinSize());
  Properties().WriteData(stream);
}

void TvdSkinImage::ReadData(TStream& stream, double version) {
  // Margins, ImageLayout, States, Stretch, the three gradient fields when
  // the version has them, and the picture's size.
  constexpr size_t kGradientBytes = 4 + 4 + 1, kBytes = 16 + 1 + 2 + 1 + kGradientBytes + 4;
  const bool gradient = version >= kGradientVersion;
  TFieldBlock<kBytes> fields(stream, gradient ? kBytes : kBytes - kGradientBytes);
  *margins_.GetRectPointer() = fields.TakeRect();
  imageLayout_ = TvdSkinImageLayout(fields.Take<uint8_t>());
  states_ = fields.Take<uint16_t>();
  stretch_ = TvdSkinStretchMode(fields.Take<uint8_t>());
  if (gradient) {
    gradientBeginColor_ = fields.Take<int32_t>();
    gradientEndColor_ = fields.Take<int32_t>();
    gradient_ = TvdSkinGradientMode(fields.Take<uint8_t>());
  }
  int32_t size = fields.Take<int32_t>();
  if (size < 0) throw EvdSkin(sdxSkinNegativeSize);
  if (size > BytesLeft(stream)) throw EvdSkin(sdxSkinStreamTruncated);
  int64_t start = stream.Position();
  if (size > 0) {
    TvdSkinPartStream& part = vdSkinSharedPartStream();
    part.Initialize(&stream, start, start + size);
    picture_.LoadFromStream(part);
  }
  stream.SetPosition(start + size);
  dirty_ = true;
}

void TvdSkinImage::WriteData(TStream& stream) const {
  WriteRect(stream, Margins());
  stream.WriteValue(uint8_t(imageLayout_));
  stream.WriteValue(uint16_t(states_));
  stream.WriteValue(uint8_t(stretch_));
  vdSkinWriteInteger(stream, gradientBeginColor_);
  vdSkinWriteInteger(stream, gradientEndColor_);
  stream.WriteValue(uint8_t(gradient_));
  if (IsEmpty()) {
    vdSkinWriteInteger(stream, 0);
    return;
  }
  TMemoryStream png;
  picture_.SaveToStream(png);
  vdSkinWriteInteger(stream, int32_t(png.Size()));
  stream.WriteBuffer(png.Memory(), png.Size());
}

// --- The skin --------------------------------------------------------------------------

void TvdSkin::ReadContent(TStream& stream) {
  colors_.ReadData(stream, version_);
  Properties().ReadData(stream, version_);
  groups_.ReadData(stream, version_);
}

// The version and the name are the skin's as soon as they are read, also
// when the version is then refused. The content is cleared and read under
// one lock: a stream that fails inside it leaves what was read so far, and
// the listeners hear of the change once, also then.
void TvdSkin::LoadFromStream(TStream& stream) {
  if (!vdSkinPicturesAvailable()) return;
  version_ = vdSkinCheckSignature(stream);
  SetName(vdSkinReadString(stream));
  version_ = vdSkinCheckVersion(version_);
  BeginUpdate();
  try {
    Clear();
    ReadContent(stream);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TvdSkin::SaveToStream(TStream& stream) const {
  vdSkinWriteSignature(stream);
  vdSkinWriteString(stream, Name());
  colors_.WriteData(stream);
  Properties().WriteData(stream);
  groups_.WriteData(stream);
}

// --- The part stream ------------------------------------------------------------------

void TvdSkinPartStream::Initialize(TStream* source, int64_t start, int64_t end) {
  source_ = source;
  start_ = start;
  end_ = end;
}

const uint8_t* TvdSkinPartStream::LastingMemory() {
  const uint8_t* memory = source_ ? source_->LastingMemory() : nullptr;
  return memory ? memory + start_ : nullptr;
}

// The window's end is not enforced on reading: a reader keeps to Size.
int64_t TvdSkinPartStream::Read(void* buffer, int64_t count) { return source_ ? source_->Read(buffer, count) : 0; }

int64_t TvdSkinPartStream::Write(const void* buffer, int64_t count) {
  if (!source_) return 0;
  int64_t written = source_->Write(buffer, count);
  end_ = source_->Position();
  return written;
}

int64_t TvdSkinPartStream::Seek(int64_t offset, TSeekOrigin origin) {
  if (!source_) return 0;
  int64_t target = origin == soBeginning ? start_ + offset
                   : origin == soEnd     ? end_ + offset
                                         : source_->Position() + offset;
  target = std::clamp(target, start_, end_);
  return source_->Seek(target, soBeginning) - start_;
}
