/*
 * Holds the image editor's rules on raw bytes and sizes. LittleEndian reads the header fields that
 * vxImageValueDataOffset checks. vxImageDestination uses vxImageIsScaled to choose between natural
 * size, stretch and aspect fit, then centres or scrolls the result.
 */
#include "editors_ext/vxImageRules.h"

#include "foundation/vxGeometry.h"

namespace {

uint32_t LittleEndian(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  // Bytes are read from the highest address down: the pair 0x34, 0x12 gives 0x1234.
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

size_t vxImageValueDataOffset(const uint8_t* data, size_t size) {
  // A buffer shorter than the header is treated as picture bytes from offset 0.
  if (size < vxImageValueHeaderSize) return 0;
  const bool header = LittleEndian(data, 2) == 1 && LittleEndian(data + 2, 2) == 0x0100 &&
                      LittleEndian(data + 4, 4) == size - vxImageValueHeaderSize;
  return header ? vxImageValueHeaderSize : 0;
}

bool vxImageIsScaled(bool stretch, bool proportional, TSize picture, TSize client) {
  return stretch || (proportional && (picture.cx > client.cx || picture.cy > client.cy));
}

TRect vxImageDestination(const TRect& r, TSize picture, bool stretch, bool proportional, bool center,
                         TPoint offsets) {
  TRect d = vxRectFromBounds(r.Left, r.Top, picture.cx, picture.cy);
  if (vxImageIsScaled(stretch, proportional, picture, TSize{r.Width(), r.Height()}))
    d = proportional ? vxRectFitToAspect(r, picture.cx, picture.cy) : r;
  // Example: r 100 wide and a drawn width of 60 gives a shift of 20.
  const TPoint shift = center ? TPoint((r.Width() - d.Width()) / 2, (r.Height() - d.Height()) / 2)
                             : TPoint(-offsets.X, -offsets.Y);
  return vxRectFromBounds(d.Left + shift.X, d.Top + shift.Y, d.Width(), d.Height());
}
