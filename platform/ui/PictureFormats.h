// The picture classes beyond the bitmap and the icon: JPEG images (the
// codec is platform/JpegFile.h) and metafiles (enhanced metafiles, and
// Windows metafiles, which load as enhanced ones). TPicture knows their
// extensions: jpg, jpeg, emf and wmf.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Graphics.h"

// A JPEG picture: the compressed bytes it was loaded from or compressed
// into, and the decoded pixels it draws.
class TJPEGImage : public TGraphic {
 public:
  TJPEGImage();
  ~TJPEGImage() override;
  const char* ClassName() const override { return "TJPEGImage"; }
  // From another JPEG image: its bytes; from a bitmap: its pixels, to be
  // compressed when saved or asked to (Compress).
  void Assign(const TPersistent* source) override;

  bool GetEmpty() const override { return bitmap_->Empty(); }
  int Width() const override { return bitmap_->Width(); }
  int Height() const override { return bitmap_->Height(); }
  // A JPEG picture's size comes from its image.
  void SetWidth(int) override {}
  void SetHeight(int) override {}
  // 1 to 100; 90 unless set.
  int CompressionQuality() const { return quality_; }
  void SetCompressionQuality(int value) { quality_ = value; }
  // Makes the compressed bytes from the pixels.
  void Compress();
  // The pixels as a bitmap (owned by the image).
  TBitmap* Bitmap() const { return bitmap_.get(); }

  // Raises EInvalidGraphic for bytes that are no whole JPEG picture; the
  // image keeps what it held.
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) override;
  std::unique_ptr<TGraphic> NewEmpty() const override { return std::make_unique<TJPEGImage>(); }

 protected:
  void Draw(TCanvas& canvas, const TRect& rect) override;

 private:
  std::unique_ptr<TBitmap> bitmap_;
  std::vector<uint8_t> data_;
  int quality_ = 90;
};

// A metafile: its pictures are records played into the rectangle drawn to.
class TMetafile : public TGraphic {
 public:
  TMetafile() = default;
  ~TMetafile() override;
  const char* ClassName() const override { return "TMetafile"; }
  void Assign(const TPersistent* source) override;

  bool GetEmpty() const override { return handle_ == nullptr; }
  // In pixels at 96 dots an inch, from the metafile's frame.
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetWidth(int value) override { width_ = value; }
  void SetHeight(int value) override { height_ = value; }
  HENHMETAFILE Handle() const { return handle_; }
  // Adopts the metafile; the object owns it after.
  void SetHandle(HENHMETAFILE metafile);

  // An enhanced metafile, or a Windows metafile (placeable or not).
  // Raises EInvalidGraphic "Metafile is not valid" and keeps what it held.
  void LoadFromStream(TStream& stream) override;
  // Always as an enhanced metafile.
  void SaveToStream(TStream& stream) override;
  std::unique_ptr<TGraphic> NewEmpty() const override { return std::make_unique<TMetafile>(); }

 protected:
  void Draw(TCanvas& canvas, const TRect& rect) override;

 private:
  HENHMETAFILE handle_ = nullptr;
  int width_ = 0, height_ = 0;
};
