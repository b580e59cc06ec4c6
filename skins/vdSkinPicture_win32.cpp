// The Windows picture: the PNG graphic, made by GDI+'s decoding of the file
// on first ask, and encoded by GDI+.
#include "foundation/vdGDIPlusClasses.h"
#include "platform/ui/ResourceStream.h"
#include "skins/vdSkinPicture.h"

void TvdSkinPicture::MakeImage(TData& data) {
  auto image = std::make_shared<TvdPNGImage>();
  if (data.Lasting) {
    TResourceStream file(data.Lasting, data.LastingSize);
    image->LoadFromStream(file);
  } else {
    data.File.SetPosition(0);
    image->LoadFromStream(data.File);
  }
  data.Image = std::move(image);
}

TvdPNGImage* TvdSkinPicture::Image() const {
  if (!data_) return nullptr;
  if (!data_->Image) MakeImage(*data_);
  return data_->Image.get();
}

const uint8_t* TvdSkinPicture::FileMemory() const {
  if (!data_ || (!data_->Lasting && data_->File.Size() == 0)) return nullptr;
  return data_->Lasting ? data_->Lasting : data_->File.Memory();
}

// Until the graphic is made, the header's size is the one it will have.
int32_t TvdSkinPicture::Width() const { return data_ && data_->Image ? data_->Image->Width() : width_; }
int32_t TvdSkinPicture::Height() const { return data_ && data_->Image ? data_->Image->Height() : height_; }

// Without GDI+'s images the graphic would be empty, whatever the header says.
void TvdSkinPicture::CheckFile(TData& data, bool soundHeader) {
  if (!soundHeader || vdGpImageClass != vdGpNewImageOf<TvdGPImage>) MakeImage(data);
}

void TvdSkinPicture::LoadFromBitmap(TBitmap* bitmap) {
  auto data = std::make_shared<TData>();
  data->Image = std::make_shared<TvdPNGImage>();
  data->Image->LoadFromBitmap(bitmap);
  Take(std::move(data), 0, 0);
}

void TvdSkinPicture::SaveToStream(TStream& dest) const {
  if (TvdPNGImage* image = Image()) image->SaveToStream(dest);
}

// A picture never loaded compares as an empty graphic.
bool TvdSkinPicture::SameImageAs(const TvdSkinPicture& other) const {
  if (data_ == other.data_) return true;
  TvdPNGImage none;
  TvdPNGImage* mine = Image();
  TvdPNGImage* theirs = other.Image();
  return (mine ? mine : &none)->SameImageAs(theirs ? theirs : &none);
}

bool TvdSkinPicture::HasTranslucentPixels() const {
  TvdPNGImage* image = Image();
  return image && image->HasTranslucentPixels();
}
