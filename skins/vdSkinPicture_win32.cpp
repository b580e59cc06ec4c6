// The Windows build decodes a picture as it is loaded, through the PNG
// graphic; comparisons and the translucency test read the decoded
// pixels.
#include "foundation/vdGDIPlusClasses.h"
#include "skins/vdSkinPicture.h"
#include "skins/vdSkinsCore.h"
#include "skins/vdSkinsStrs.h"

std::shared_ptr<TvdPNGImage> TvdSkinPicture::Decode(TStream& source) {
  auto image = std::make_shared<TvdPNGImage>();
  try {
    image->LoadFromStream(source);
  } catch (const EvdGdipException&) {
    throw EvdSkin(sdxSkinInvalidPicture);
  }
  return image;
}

bool TvdSkinPicture::SameImageAs(const TvdSkinPicture& other) const {
  if (width_ != other.width_ || height_ != other.height_) return false;
  if (Empty() || other.Empty()) return Empty() == other.Empty();
  return image_ == other.image_ || image_->SameImageAs(other.image_.get());
}

bool TvdSkinPicture::HasTranslucentPixels() const { return image_ && image_->HasTranslucentPixels(); }
