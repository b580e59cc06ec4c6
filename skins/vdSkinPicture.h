// The picture of a skin image.
//
// On Windows it is the foundation's PNG graphic (TvdPNGImage): read from
// the stream through GDI+'s decoding, saved through GDI+'s PNG encoder,
// compared and judged by its pixels. The host build has no GDI+: there the
// picture is the PNG file's bytes, checked to start with a sound header
// chunk (whose size it takes) and written back as they are; comparisons
// decode them through libpng.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Streams.h"

#ifdef _WIN32
class TBitmap;
class TvdPNGImage;
class TvdSkinPictureParts;
#endif

class TvdSkinPicture {
 public:
  // Copies share the picture.
  TvdSkinPicture() = default;
  TvdSkinPicture(const TvdSkinPicture&) = default;
  TvdSkinPicture& operator=(const TvdSkinPicture&) = default;

  bool Empty() const;
  int32_t Width() const;
  int32_t Height() const;

  // Reads the whole of source from its current position. On Windows the
  // errors are the PNG graphic's; the host raises EvdSkin when the bytes
  // are not a PNG file. The picture is then unchanged.
  void LoadFromStream(TStream& source);
  void LoadFromBytes(const std::vector<uint8_t>& bytes);
  // The picture as a PNG file; nothing for an empty picture.
  void SaveToStream(TStream& dest) const;
  void Clear();

  // Same size and the same pixels.
  bool SameImageAs(const TvdSkinPicture& other) const;
  // Some pixel is not wholly opaque.
  bool HasTranslucentPixels() const;

#ifdef _WIN32
  // The PNG graphic's LoadFromBitmap.
  void LoadFromBitmap(TBitmap* bitmap);
  // The PNG graphic, shared by copies; nil for a picture never loaded.
  TvdPNGImage* Image() const { return image_.get(); }
  // What the element drawing keeps of the picture (shared by copies,
  // dropped with the picture).
  std::shared_ptr<TvdSkinPictureParts>& DrawingParts() const { return parts_; }
#else
  // The PNG file.
  const std::vector<uint8_t>& Bytes() const;
#endif

 private:
#ifdef _WIN32
  void Take(std::shared_ptr<TvdPNGImage> image);

  std::shared_ptr<TvdPNGImage> image_;
  mutable std::shared_ptr<TvdSkinPictureParts> parts_;
#else
  std::shared_ptr<const std::vector<uint8_t>> file_;
  int32_t width_ = 0;
  int32_t height_ = 0;
#endif
};
