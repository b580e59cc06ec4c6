// JPEG files through libjpeg (the version 62 interface): the reader gives
// the picture as 24-bit rows, the writer compresses such rows. Both sit
// here side by side; the windowed layer's JPEG image holds the rows in a
// bitmap.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/BitmapFile.h"
#include "platform/Streams.h"

// The largest picture the reader decodes: kMaxBitmapSide on a side and no
// more than this many pixels (a 16-megapixel picture takes 48 MB of rows).
inline constexpr int64_t kMaxJpegPixels = int64_t(1) << 26;

struct TJpegPicture {
  int Width = 0;
  int Height = 0;
  // Blue, green, red for each pixel, the top row first, no padding.
  std::vector<uint8_t> Rows;
};

// Decodes the stream's bytes from its position to its end. Raises
// EInvalidGraphic "JPEG error: <libjpeg's message>" for bytes that are no
// picture or one cut short, and "JPEG image is too large" beyond the
// limits above; nothing is allocated for a picture that is not there.
TJpegPicture ReadJpegFile(TStream& stream);

// Writes a baseline JFIF file of rows (blue, green, red, stride bytes
// apart, the top row first) at quality 1 to 100.
void WriteJpegFile(TStream& stream, int width, int height, const uint8_t* rows, int64_t stride, int quality);
