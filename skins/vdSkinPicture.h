// The picture of a skin image.
//
// It keeps the bytes of the PNG file it is read from, checked to start with
// a sound header chunk (whose size it takes): on Windows where they lie when
// the stream's memory lasts (the program's own resources), else in a copy
// of its own. On Windows it is the
// foundation's PNG graphic (TvdPNGImage), made on first ask by GDI+'s
// decoding of those bytes (a file without a sound header is decoded as it
// is read, so that what GDI+ refuses is refused there), saved through
// GDI+'s PNG encoder, compared and judged by its pixels. Each picture owns
// its graphic: copies share the file's bytes, each decoding its own graphic
// when asked, and a picture whose graphic changed lets go of the file (a
// copy then takes a clone of the graphic). The host build has no GDI+:
// there a file without a sound header is refused, the bytes are written
// back as they are and comparisons decode them through libpng.
#pragma once

#include <cstdint>
#include <functional>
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
#ifdef _WIN32
  TvdSkinPicture();
  // A copy shares the file's bytes and makes a graphic of its own; its
  // OnChange is not copied.
  TvdSkinPicture(const TvdSkinPicture& other);
  TvdSkinPicture& operator=(const TvdSkinPicture& other);
  TvdSkinPicture(TvdSkinPicture&& other) noexcept;
  TvdSkinPicture& operator=(TvdSkinPicture&& other) noexcept;
  ~TvdSkinPicture();
#else
  TvdSkinPicture() = default;
  TvdSkinPicture(const TvdSkinPicture&) = default;
  TvdSkinPicture& operator=(const TvdSkinPicture&) = default;
#endif

  bool Empty() const { return Width() < 1 || Height() < 1; }
  int32_t Width() const;
  int32_t Height() const;

  // Reads the whole of source from its current position. On Windows the
  // errors are the PNG graphic's, raised here for a file without a sound
  // header and on first ask of the graphic for one whose later bytes do not
  // decode; the host raises EvdSkin when the bytes are not a PNG file. The
  // picture is then unchanged.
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
  // The picture's own PNG graphic: made from the file on the first ask
  // (raising the graphic's error when the file does not decode); nil for a
  // picture never loaded. A change of it is the picture's (OnChange).
  TvdPNGImage* Image() const;
  // Fired when the graphic handed out changes.
  std::function<void()> OnChange;
  // Where the PNG file read lies; nil for a picture made from a bitmap,
  // never loaded, or whose graphic changed.
  const uint8_t* FileMemory() const;
  // What the element drawing keeps of the picture (shared by copies,
  // dropped with the picture).
  std::shared_ptr<TvdSkinPictureParts>& DrawingParts() const { return Shared().Parts; }
#else
  // The PNG file.
  const std::vector<uint8_t>& Bytes() const;
#endif

 private:
  // What copies share: the file as read (nothing for a picture made from a
  // bitmap or whose graphic changed) and, on Windows, the drawing's parts.
  struct TData {
    TMemoryStream File;
#ifdef _WIN32
    // The file where it lies in lasting memory (File is then empty).
    const uint8_t* Lasting = nullptr;
    int64_t LastingSize = 0;
    std::shared_ptr<TvdSkinPictureParts> Parts;
#endif
  };

  // Width and height from the file's header; false when it is not sound.
  static bool ReadHeaderSize(const uint8_t* file, int64_t size, int32_t& width, int32_t& height);
#ifdef _WIN32
  // The graphic decoded from the file, which must be there.
  void MakeImage() const;
  // Takes image as the picture's graphic and follows its changes.
  void Adopt(std::unique_ptr<TvdPNGImage> image) const;
  // The graphic changed: the file no longer describes it.
  void ImageChanged() const;
  // The block that copies share, made on the first need of one for a file
  // held where it lies.
  TData& Shared() const;
  // The PNG file as read; nil for a picture made from a bitmap or never
  // loaded, or whose graphic changed.
  const uint8_t* File() const;
  int64_t FileSize() const;

  mutable std::shared_ptr<TData> data_;
  mutable std::unique_ptr<TvdPNGImage> image_;
  // A file read from lasting memory is held here alone until a copy or the
  // drawing asks for the shared block: most pictures of the shipped skins
  // are never drawn, and a block each was some 800 KB.
  mutable const uint8_t* lasting_ = nullptr;
  mutable int64_t lastingSize_ = 0;
#else
  // Refuses a file whose header is not sound.
  static void CheckFile(TData& data, bool soundHeader);
  void Take(std::shared_ptr<TData> data, int32_t width, int32_t height);

  std::shared_ptr<TData> data_;
  // The size the header gives.
  int32_t width_ = 0;
  int32_t height_ = 0;
#endif
};
