// The PNG decoder of the GDI+ images: a PNG file read from a stream into
// the pixels a GDI+ image is made over. Portable, so that the host fuzzes
// it against an outside decoding of the same bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Streams.h"

// The eight bytes every PNG file starts with.
bool vdIsPngSignature(const uint8_t* data, size_t size);

// Decodes the PNG file at the stream's position: pixels become width x
// height premultiplied ARGB values (0xAARRGGBB), rows top to bottom, alpha
// 255 where the file has none. False, with pixels empty, when the file is
// damaged or its picture holds more than vdPngMaxPixels pixels; the stream
// is then anywhere inside the file.
constexpr uint64_t vdPngMaxPixels = uint64_t(1) << 26;
bool vdDecodePng(TStream& stream, int& width, int& height, std::vector<uint32_t>& pixels);
