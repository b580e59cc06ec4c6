// The Windows picture: the PNG graphic, GDI+ decoding and encoding it.
#include "foundation/vdGDIPlusClasses.h"
#include "skins/vdSkinPicture.h"

bool TvdSkinPicture::Empty() const { return !image_ || image_->Empty(); }
int32_t TvdSkinPicture::Width() const { return image_ ? image_->Width() : 0; }
int32_t TvdSkinPicture::Height() const { return image_ ? image_->Height() : 0; }

void TvdSkinPicture::Take(std::shared_ptr<TvdPNGImage> image) {
  image_ = std::move(image);
  parts_.reset();
}

void TvdSkinPicture::LoadFromStream(TStream& source) {
  auto image = std::make_shared<TvdPNGImage>();
  image->LoadFromStream(source);
  Take(std::move(image));
}

void TvdSkinPicture::LoadFromBitmap(TBitmap* bitmap) {
  auto image = std::make_shared<TvdPNGImage>();
  image->LoadFromBitmap(bitmap);
  Take(std::move(image));
}

void TvdSkinPicture::SaveToStream(TStream& dest) const {
  if (image_) image_->SaveToStream(dest);
}

void TvdSkinPicture::Clear() { Take(nullptr); }

// A picture never loaded compares as an empty graphic.
bool TvdSkinPicture::SameImageAs(const TvdSkinPicture& other) const {
  if (image_ == other.image_) return true;
  TvdPNGImage none;
  return (image_ ? image_.get() : &none)->SameImageAs(other.image_ ? other.image_.get() : &none);
}

bool TvdSkinPicture::HasTranslucentPixels() const { return image_ && image_->HasTranslucentPixels(); }
