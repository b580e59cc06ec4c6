/*
 * Holds an image file's raw bytes and has GDI+ decode a fresh copy of them for each measure, draw
 * or brush request. Decode copies the bytes into global memory behind a COM stream and returns a
 * TDecoded, which keeps that stream alive exactly as long as the image that reads from it. Loading
 * and assigning replace the bytes and set empty_, then take the size from a decode or from the
 * file header. Drawing takes one of three routes: through the platform bitmap, through a stretched
 * GDI+ draw, or through a colour-keyed GDI+ draw.
 */
#include "smooth/LuxGDIPPicture.h"

#include <objidl.h>

#include <cstring>
#include <utility>

#include "platform/BitmapFile.h"
#include "smooth/LuxGDIPPictureHeader.h"

// A decoded image with the stream it is read from while it lives.
class TLuxGDIPPicture::TDecoded {
 public:
  TDecoded(IStream* stream, std::unique_ptr<TGPImage> image) : stream_(stream), image_(std::move(image)) {}
  // Moving clears the other object's stream pointer, so the stream is released once, by whichever
  // object ends up holding it after Decode returns by value.
  TDecoded(TDecoded&& other) noexcept : stream_(other.stream_), image_(std::move(other.image_)) {
    other.stream_ = nullptr;
  }
  ~TDecoded() {
    // The image is reset before the stream is released because GDI+ may still read from the stream
    // while the image lives; without this line, the members would only be destroyed after the body
    // had already released the stream.
    image_.reset();
    if (stream_) stream_->Release();
  }
  // nullptr when GDI+ could not read the bytes.
  TGPImage* Image() const { return image_ && image_->NativeHandle() ? image_.get() : nullptr; }

 private:
  IStream* stream_;
  std::unique_ptr<TGPImage> image_;
};

// The stream is created to free its global memory on the last Release, so failures return an empty
// TDecoded whose Image() is nullptr. Only a failed allocation throws.
TLuxGDIPPicture::TDecoded TLuxGDIPPicture::Decode(bool asBitmap) const {
  const SIZE_T size = data_.Bytes().size();
  // A damaged bitmap header is refused here: the system's decoder would
  // read wherever it points.
  if (!BitmapFileKeepsToItsBytes(data_.Bytes().data(), size)) return TDecoded(nullptr, nullptr);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) throw Exception("Could not allocate memory for image");
  IStream* stream = nullptr;
  // The stream was not created, so the memory still belongs to this method and is freed here.
  if (CreateStreamOnHGlobal(memory, TRUE, &stream) != S_OK) {
    GlobalFree(memory);
    return TDecoded(nullptr, nullptr);
  }
  if (void* p = GlobalLock(memory)) {
    std::memcpy(p, data_.Bytes().data(), size);
    GlobalUnlock(memory);
  }
  std::unique_ptr<TGPImage> image;
  // The bitmap form is needed only where pixels are read back, as in BottomLeftColor's GetPixel.
  if (asBitmap) image = std::make_unique<TGPBitmap>(stream, false);
  else image = std::make_unique<TGPImage>(stream, false);
  return TDecoded(stream, std::move(image));
}

void TLuxGDIPPicture::FireClear() {
  if (OnClear) OnClear(this);
}

void TLuxGDIPPicture::Assign(const TPersistent* source) {
  // The picture counts as empty until a branch below puts bytes in. A source that is neither this
  // class nor a non-empty graphic leaves it empty, and UpdateSize then returns without touching
  // the size.
  empty_ = true;
  if (!source) {
    data_.Clear();
    Changed();
    FireClear();
    return;
  }
  const TGraphic* graphic = dynamic_cast<const TGraphic*>(source);
  if (auto* picture = dynamic_cast<const TPicture*>(source)) graphic = picture->Graphic();
  // This class is checked before the general graphic case so that another picture's bytes are
  // copied exactly rather than re-saved through SaveToStream.
  if (auto* other = dynamic_cast<const TLuxGDIPPicture*>(source)) {
    data_.Clear();
    data_.Write(other->data_.Bytes().data(), int64_t(other->data_.Bytes().size()));
    empty_ = data_.Size() == 0;
    Changed();
  } else if (graphic && !graphic->Empty()) {
    data_.Clear();
    const_cast<TGraphic*>(graphic)->SaveToStream(data_);
    empty_ = false;
    Changed();
  }
  UpdateSize();
}

void TLuxGDIPPicture::LoadFromStream(TStream& stream) {
  // It returns before clearing, so an empty stream keeps the current picture.
  if (stream.Size() == 0) return;
  data_.Clear();
  data_.LoadFromStream(stream);
  empty_ = false;
  UpdateSize();
  Changed();
}

void TLuxGDIPPicture::SaveToStream(TStream& stream) { stream.Write(data_.Memory(), data_.Size()); }

// If the file read throws, the bytes are cleared and the picture is marked empty, but neither
// OnClear nor Changed fires.
void TLuxGDIPPicture::LoadFromFile(const String& fileName) {
  try {
    data_.LoadFromFile(fileName);
    empty_ = false;
    FireClear();
    ReadSizeFromHeader(fileName);
    Changed();
  } catch (const Exception&) {
    data_.Clear();
    empty_ = true;
  }
}

void TLuxGDIPPicture::ReadData(TStream& stream) {
  data_.Clear();
  data_.LoadFromStream(stream);
  // An empty stream leaves no bytes, so HasData is false whatever empty_ holds.
  if (data_.Size() > 0) {
    empty_ = false;
    UpdateSize();
  }
}

void TLuxGDIPPicture::WriteData(TStream& stream) { SaveToStream(stream); }

// On failure the previous width_ and height_ stay as they were.
bool TLuxGDIPPicture::UpdateSize() {
  if (!HasData()) return false;
  const TDecoded decoded = Decode();
  TGPImage* image = decoded.Image();
  if (!image) return false;
  width_ = int(image->Width());
  height_ = int(image->Height());
  return true;
}

// The header readers read the file again; one that cannot be read gives 0 x 0.
void TLuxGDIPPicture::ReadSizeFromHeader(const String& fileName) {
  if (!HasData()) return;
  TMemoryStream file;
  try {
    // A file that can no longer be read becomes zero bytes, and the header reader is given those
    // zero bytes.
    file.LoadFromFile(fileName);
  } catch (const Exception&) {
    file.Clear();
  }
  const TPictureHeaderSize size = ReadHeaderSizeByExtension(fileName, file.Bytes().data(), file.Bytes().size());
  width_ = size.Width;
  height_ = size.Height;
}

void TLuxGDIPPicture::Draw(TCanvas& canvas, const TRect& rect) {
  if (!HasData()) return;
  const TDecoded decoded = Decode();
  TGPImage* image = decoded.Image();
  if (!image) return;
  // A BMP goes through the platform bitmap with automatic transparency. It is drawn at its natural
  // size at rect's corner, and width_ and height_ are left unchanged.
  if (decoded.Image()->ImageFormatNumber() == ifBMP) {
    TBitmap bitmap;
    // The stream position may be at the end after a load or write, so it is rewound before the
    // bitmap reads it.
    data_.Seek(0, soBeginning);
    bitmap.LoadFromStream(data_);
    bitmap.SetTransparentMode(tmAuto);
    bitmap.SetTransparent(true);
    canvas.Draw(rect.Left, rect.Top, &bitmap);
    return;
  }
  width_ = int(image->Width());
  height_ = int(image->Height());
  TGPGraphics graphics(canvas.Handle());
  graphics.DrawImage(image, float(rect.Left), float(rect.Top), float(rect.Width()), float(rect.Height()));
}

void TLuxGDIPPicture::DrawToGraphics(TGPGraphics& graphics, const TRect& rect) {
  if (!HasData()) return;
  const TDecoded decoded = Decode();
  TGPImage* image = decoded.Image();
  if (!image) return;
  pixelFormat_ = image->PixelFormat();
  // For example, a 32bpp ARGB format value of 0x26200A gives (0x26200A >> 8) & 0xFF = 0x20 = 32
  // bits, with the alpha bit 0x40000 set and the indexed bit 0x10000 clear.
  bitsPerPixel_ = PixelFormatBitsPerPixel(pixelFormat_);
  hasAlpha_ = PixelFormatHasAlpha(pixelFormat_);
  isIndexed_ = PixelFormatIsIndexed(pixelFormat_);
  width_ = int(image->Width());
  height_ = int(image->Height());
  if (decoded.Image()->ImageFormatNumber() == ifBMP && Transparent()) {
    // A second decode happens here, as a bitmap, when the key comes from the corner pixel.
    const ARGB key = TransparentBitmapMode == tmFixed ? ColorToOpaqueARGB(TransparentBitmapColor) : BottomLeftColor();
    DrawWithColorKey(graphics, image, rect.Left, rect.Top, key);
    return;
  }
  graphics.DrawImage(image, float(rect.Left), float(rect.Top), float(rect.Width()), float(rect.Height()));
}

void TLuxGDIPPicture::DrawKeyedByCorner(TGPGraphics& graphics, int x, int y) {
  if (!HasData()) return;
  const TDecoded decoded = Decode();
  TGPImage* image = decoded.Image();
  if (!image) return;
  width_ = int(image->Width());
  height_ = int(image->Height());
  if (decoded.Image()->ImageFormatNumber() == ifPNG) {
    graphics.DrawImage(image, float(x), float(y), float(width_), float(height_));
    return;
  }
  DrawWithColorKey(graphics, image, x, y, BottomLeftColor());
}

// The whole image is decoded again as a bitmap just to read one pixel, at x = 0, y = height - 1.
ARGB TLuxGDIPPicture::BottomLeftColor() const {
  ARGB color = 0;
  TDecoded bitmap = Decode(true);
  if (bitmap.Image()) {
    auto* pixels = static_cast<TGPBitmap*>(bitmap.Image());
    pixels->GetPixel(0, int(pixels->Height()) - 1, color);
  }
  // Forcing the top byte makes the key opaque. A failed decode leaves color at 0, which gives
  // 0xFF000000.
  return color | 0xFF000000u;
}

void TLuxGDIPPicture::DrawWithColorKey(TGPGraphics& graphics, TGPImage* image, int x, int y, ARGB key) {
  TGPImageAttributes attributes;
  // Low and high are equal, so only that single colour becomes transparent.
  attributes.SetColorKey(key, key);
  const float w = float(image->Width()), h = float(image->Height());
  // The source rectangle is the whole image in pixels, and the destination rectangle has the same
  // size, so no scaling happens.
  graphics.DrawImage(image, TGPRectF(float(x), float(y), w, h), 0, 0, w, h, UnitPixel, &attributes);
}

std::unique_ptr<TGPTextureBrush> TLuxGDIPPicture::CreateTextureBrush() const {
  if (!HasData()) return nullptr;
  const TDecoded decoded = Decode();
  TGPImage* image = decoded.Image();
  if (!image) return nullptr;
  // The decoded image and its stream are released when this returns, so the brush must hold its
  // own copy of the image.
  return std::make_unique<TGPTextureBrush>(image, WrapModeTile);
}

void TLuxGDIPPicture::FillPathWithTexture(TGPGraphics& graphics, TGPGraphicsPath& path) {
  if (auto brush = CreateTextureBrush()) graphics.FillPath(brush.get(), &path);
}

void TLuxGDIPPicture::FillRectWithTexture(TGPGraphics& graphics, const TGPRectF& rect) {
  if (auto brush = CreateTextureBrush()) graphics.FillRectangle(brush.get(), rect);
}
