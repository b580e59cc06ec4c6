// The Windows picture: the PNG graphic, made by GDI+'s decoding of the file
// on first ask, and encoded by GDI+.
#include <algorithm>

#include "foundation/vdGDIPlusClasses.h"
#include "platform/ui/ResourceStream.h"
#include "skins/vdSkinPicture.h"

TvdSkinPicture::TvdSkinPicture(const TvdSkinPicture& other) { *this = other; }

TvdSkinPicture& TvdSkinPicture::operator=(const TvdSkinPicture& other) {
  if (other.lasting_) other.Shared();
  data_ = other.data_;
  lasting_ = other.lasting_;
  lastingSize_ = other.lastingSize_;
  return *this;
}

TvdSkinPicture::TData& TvdSkinPicture::Shared() const {
  if (!data_) {
    data_ = std::make_shared<TData>();
    data_->Lasting = lasting_;
    data_->LastingSize = lastingSize_;
  }
  return *data_;
}

void TvdSkinPicture::LoadFromStream(TStream& source) {
  const int64_t size = std::max<int64_t>(source.Size() - source.Position(), 0);
  std::shared_ptr<TData> data;
  const uint8_t* lasting = source.LastingMemory();
  if (lasting) {
    lasting += source.Position();
    source.Seek(size, soCurrent);
  } else {
    data = std::make_shared<TData>();
    data->File.SetSize(size);
    source.ReadBuffer(data->File.Memory(), size);
  }
  int32_t w = 0, h = 0;
  // Without GDI+'s images the graphic would be empty, whatever the header
  // says: it is made now, as for a header that is not sound.
  if (!ReadHeaderSize(lasting ? lasting : data->File.Memory(), size, w, h) ||
      vdGpImageClass != vdGpNewImageOf<TvdGPImage>) {
    if (!data) {
      data = std::make_shared<TData>();
      data->Lasting = lasting;
      data->LastingSize = size;
    }
    MakeImage(*data);
  }
  data_ = std::move(data);
  lasting_ = lasting;
  lastingSize_ = lasting ? size : 0;
}

void TvdSkinPicture::Clear() {
  data_.reset();
  lasting_ = nullptr;
  lastingSize_ = 0;
}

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
  if (data_ && data_->Image) return data_->Image.get();
  if (!File()) return nullptr;
  MakeImage(Shared());
  return data_->Image.get();
}

const uint8_t* TvdSkinPicture::File() const {
  if (lasting_) return lasting_;
  return data_ && data_->File.Size() > 0 ? data_->File.Memory() : nullptr;
}

const uint8_t* TvdSkinPicture::FileMemory() const { return File(); }

// Until the graphic is made, the header's size is the one it will have (a
// file whose header is not sound has its graphic made as it is read).
int32_t TvdSkinPicture::Width() const {
  if (data_ && data_->Image) return data_->Image->Width();
  int32_t width = 0, height = 0;
  if (const uint8_t* file = File()) ReadHeaderSize(file, lasting_ ? lastingSize_ : data_->File.Size(), width, height);
  return width;
}

int32_t TvdSkinPicture::Height() const {
  if (data_ && data_->Image) return data_->Image->Height();
  int32_t width = 0, height = 0;
  if (const uint8_t* file = File()) ReadHeaderSize(file, lasting_ ? lastingSize_ : data_->File.Size(), width, height);
  return height;
}

void TvdSkinPicture::LoadFromBitmap(TBitmap* bitmap) {
  auto data = std::make_shared<TData>();
  data->Image = std::make_shared<TvdPNGImage>();
  data->Image->LoadFromBitmap(bitmap);
  data_ = std::move(data);
  lasting_ = nullptr;
  lastingSize_ = 0;
}

void TvdSkinPicture::SaveToStream(TStream& dest) const {
  if (TvdPNGImage* image = Image()) image->SaveToStream(dest);
}

// A picture never loaded compares as an empty graphic.
bool TvdSkinPicture::SameImageAs(const TvdSkinPicture& other) const {
  if (data_ == other.data_ && lasting_ == other.lasting_) return true;
  TvdPNGImage none;
  TvdPNGImage* mine = Image();
  TvdPNGImage* theirs = other.Image();
  return (mine ? mine : &none)->SameImageAs(theirs ? theirs : &none);
}

bool TvdSkinPicture::HasTranslucentPixels() const {
  TvdPNGImage* image = Image();
  return image && image->HasTranslucentPixels();
}
