// The image editor's rules on bytes and sizes alone, portable: where a
// picture value's picture bytes start, and where a picture is drawn in the
// client area.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Geometry.h"

// An image value may carry an 8-byte header before the picture's file
// bytes: a 16-bit 1, a 16-bit 0x0100 and the 32-bit count of the bytes
// that follow, all little-endian. The offset of the picture bytes: 8 when
// that header is there and its count is exactly the rest, else 0.
constexpr size_t vxImageValueHeaderSize = 8;
size_t vxImageValueDataOffset(const uint8_t* data, size_t size);

// A picture is scaled when Stretch is on, or when Proportional is on and
// it is wider or higher than the client area.
bool vxImageIsScaled(bool stretch, bool proportional, TSize picture, TSize client);

// Where a picture of that size goes in client r: at r's top-left at its
// own size; scaled, r itself, or proportionally the largest rectangle of
// its aspect in r; then centred in r (halves rounded toward zero) or moved
// by minus the scroll offsets.
TRect vxImageDestination(const TRect& r, TSize picture, bool stretch, bool proportional, bool center,
                         TPoint offsets);
