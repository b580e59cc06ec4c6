// The image list's form-data reader on arbitrary bytes: the form stream,
// the "ImageInfo" collection and each stored bitmap's "Data", packed or
// not, down to its rows. What it accepts must write and read back to the
// same values (the list's design information, each item's mask colour,
// each bitmap's shape, palette and rows; the format version is always
// written as 1) and write again to the same bytes.
#include <cstddef>
#include <cstdint>

#include "fuzz/image_list_classes.h"

using namespace image_list_fuzz;

namespace {

// Rows are compared as read, top row first: the writer stores every bitmap
// bottom up, whichever way it came.
bool SameBitmap(const StoredBitmap& a, const StoredBitmap& b) {
  return a.info.Width == b.info.Width && a.info.Height == b.info.Height &&
         a.info.BitsPerPixel == b.info.BitsPerPixel && a.info.Rgb565 == b.info.Rgb565 &&
         a.info.Palette == b.info.Palette && a.rows == b.rows;
}

bool SameList(StoredList& a, StoredList& b) {
  if (a.designInfo != b.designInfo || a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i) {
    const auto& x = static_cast<const StoredItem&>(*a.items.Items(i));
    const auto& y = static_cast<const StoredItem&>(*b.items.Items(i));
    if (x.maskColor != y.maskColor || !SameBitmap(x.image, y.image) || !SameBitmap(x.mask, y.mask)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (RegisterClasses(), true);
  (void)registered;
  TMemoryStream in;
  in.WriteBuffer(data, int64_t(size));
  in.SetPosition(0);
  StoredList list(nullptr);
  try {
    TReader(in).ReadRootComponent(list);
  } catch (const Exception&) {
    return 0;
  }
  const std::vector<uint8_t> once = Written(list);
  TMemoryStream again;
  again.WriteBuffer(once.data(), int64_t(once.size()));
  again.SetPosition(0);
  StoredList back(nullptr);
  TReader(again).ReadRootComponent(back);
  if (!SameList(list, back) || Written(back) != once) __builtin_trap();
  return 0;
}
