// The picture of a skin image: the bytes of its PNG file and, on Windows,
// the picture decoded from them.
//
// Loading checks the PNG signature and header chunk and takes the size from
// it; the Windows build decodes the file there and then, so that a picture
// that does not decode is refused with the stream that carries it. The skin
// stream writes the bytes back unchanged, so a skin saved after loading
// carries the very pictures it was read with. They are kept where they lie
// when the stream's memory lasts (the program's own resources: pictures
// are not copied out of the stream), else in a copy of their own. The host
// build has no picture decoder of its own: its comparisons decode through
// libpng when asked.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Streams.h"

#ifdef _WIN32
class TvdPNGImage;
class TvdSkinPictureParts;
#endif

class TvdSkinPicture {
 public:
  // Copies share the file; a move copies too, so that no picture is left
  // pointing at a file another has taken.
  TvdSkinPicture() = default;
  TvdSkinPicture(const TvdSkinPicture&) = default;
  TvdSkinPicture& operator=(const TvdSkinPicture&) = default;

  bool Empty() const { return size_ == 0; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  size_t ByteCount() const { return size_; }
  // A copy of the PNG file.
  std::vector<uint8_t> Bytes() const { return std::vector<uint8_t>(data_, data_ + size_); }

  // Reads the whole of source from its current position. Raises EvdSkin
  // when the bytes are not a PNG file (on Windows also when they do not
  // decode); the picture is then unchanged.
  void LoadFromStream(TStream& source);
  void LoadFromBytes(std::vector<uint8_t> bytes);
  void SaveToStream(TStream& dest) const;
  void Clear();

  // Same size and the same pixels.
  bool SameImageAs(const TvdSkinPicture& other) const;
  // Some pixel is not wholly opaque.
  bool HasTranslucentPixels() const;

#ifdef _WIN32
  // The decoded picture, shared by copies; nil for an empty picture.
  TvdPNGImage* Image() const { return image_.get(); }
  // What the element drawing keeps of the decoded picture (shared by
  // copies, dropped with the bytes).
  std::shared_ptr<TvdSkinPictureParts>& DrawingParts() const { return parts_; }
#endif

 private:
#ifdef _WIN32
  // The file at the stream's position; raises EvdSkin when it does not
  // decode.
  static std::shared_ptr<TvdPNGImage> Decode(TStream& source);
#endif

  // The file: at data_, in owned_ or in lasting memory, shared by copies.
  std::shared_ptr<const std::vector<uint8_t>> owned_;
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
#ifdef _WIN32
  std::shared_ptr<TvdPNGImage> image_;
  mutable std::shared_ptr<TvdSkinPictureParts> parts_;
#endif
};

// Width and height from the header chunk of a PNG file; false when the bytes
// do not start with a PNG signature and a well-formed header chunk.
bool vdSkinPngReadSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height);
