// The Windows picture: the PNG graphic, made by GDI+'s decoding of the file
// on first ask, and encoded by GDI+.
#include <algorithm>
#include <utility>

#include "foundation/vdGDIPlusClasses.h"
#include "platform/ui/ResourceStream.h"
#include "skins/vdSkinPicture.h"

TvdSkinPicture::TvdSkinPicture() = default;

TvdSkinPicture::TvdSkinPicture(const TvdSkinPicture& other) { *this = other; }

// The file's bytes are shared; a graphic that no file describes any longer
// is cloned.
TvdSkinPicture& TvdSkinPicture::operator=(const TvdSkinPicture& other) {
  if (this == &other) return *this;
  if (other.lasting_) other.Shared();
  image_.reset();
  data_ = other.data_;
  lasting_ = other.lasting_;
  lastingSize_ = other.lastingSize_;
  if (!File() && other.image_) {
    data_ = std::make_shared<TData>();
    auto image = std::make_unique<TvdPNGImage>();
    image->Assign(other.image_.get());
    Adopt(std::move(image));
  }
  return *this;
}

TvdSkinPicture::TvdSkinPicture(TvdSkinPicture&& other) noexcept { *this = std::move(other); }

TvdSkinPicture& TvdSkinPicture::operator=(TvdSkinPicture&& other) noexcept {
  if (this == &other) return *this;
  data_ = std::move(other.data_);
  lasting_ = std::exchange(other.lasting_, nullptr);
  lastingSize_ = std::exchange(other.lastingSize_, 0);
  image_.reset();
  if (other.image_) Adopt(std::move(other.image_));
  return *this;
}

TvdSkinPicture::~TvdSkinPicture() = default;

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
  // Read into a picture apart: a file the graphic refuses leaves this one as
  // it was.
  TvdSkinPicture read;
  read.data_ = std::move(data);
  read.lasting_ = lasting;
  read.lastingSize_ = lasting ? size : 0;
  int32_t w = 0, h = 0;
  // Without GDI+'s images the graphic would be empty, whatever the header
  // says: it is made now, as for a header that is not sound.
  if (!ReadHeaderSize(read.File(), size, w, h) || vdGpImageClass != vdGpNewImageOf<TvdGPImage>) read.MakeImage();
  *this = std::move(read);
}

void TvdSkinPicture::Clear() {
  data_.reset();
  lasting_ = nullptr;
  lastingSize_ = 0;
  image_.reset();
}

void TvdSkinPicture::MakeImage() const {
  auto image = std::make_unique<TvdPNGImage>();
  if (lasting_) {
    TResourceStream file(lasting_, lastingSize_);
    image->LoadFromStream(file);
  } else {
    data_->File.SetPosition(0);
    image->LoadFromStream(data_->File);
  }
  Adopt(std::move(image));
}

void TvdSkinPicture::Adopt(std::unique_ptr<TvdPNGImage> image) const {
  image_ = std::move(image);
  image_->OnChange = [this](TObject*) { ImageChanged(); };
}

void TvdSkinPicture::ImageChanged() const {
  data_ = std::make_shared<TData>();
  lasting_ = nullptr;
  lastingSize_ = 0;
  if (OnChange) OnChange();
}

TvdPNGImage* TvdSkinPicture::Image() const {
  if (!image_ && File()) MakeImage();
  return image_.get();
}

const uint8_t* TvdSkinPicture::File() const {
  if (lasting_) return lasting_;
  return data_ && data_->File.Size() > 0 ? data_->File.Memory() : nullptr;
}

int64_t TvdSkinPicture::FileSize() const { return lasting_ ? lastingSize_ : data_ ? data_->File.Size() : 0; }

const uint8_t* TvdSkinPicture::FileMemory() const { return File(); }

// Until the graphic is made, the header's size is the one it will have (a
// file whose header is not sound has its graphic made as it is read).
int32_t TvdSkinPicture::Width() const {
  if (image_) return image_->Width();
  int32_t width = 0, height = 0;
  if (const uint8_t* file = File()) ReadHeaderSize(file, FileSize(), width, height);
  return width;
}

int32_t TvdSkinPicture::Height() const {
  if (image_) return image_->Height();
  int32_t width = 0, height = 0;
  if (const uint8_t* file = File()) ReadHeaderSize(file, FileSize(), width, height);
  return height;
}

void TvdSkinPicture::LoadFromBitmap(TBitmap* bitmap) {
  auto image = std::make_unique<TvdPNGImage>();
  image->LoadFromBitmap(bitmap);
  data_ = std::make_shared<TData>();
  lasting_ = nullptr;
  lastingSize_ = 0;
  Adopt(std::move(image));
}

void TvdSkinPicture::SaveToStream(TStream& dest) const {
  if (TvdPNGImage* image = Image()) image->SaveToStream(dest);
}

// A picture never loaded compares as an empty graphic.
bool TvdSkinPicture::SameImageAs(const TvdSkinPicture& other) const {
  if (File() && File() == other.File()) return true;
  TvdPNGImage none;
  TvdPNGImage* mine = Image();
  TvdPNGImage* theirs = other.Image();
  return (mine ? mine : &none)->SameImageAs(theirs ? theirs : &none);
}

bool TvdSkinPicture::HasTranslucentPixels() const {
  TvdPNGImage* image = Image();
  return image && image->HasTranslucentPixels();
}
