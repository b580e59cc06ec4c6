// The image list's form-data reader on arbitrary bytes: the form stream,
// the "ImageInfo" collection and each stored bitmap's "Data", packed or
// not, down to its rows. What it accepts must write and read back to the
// same values (the list's design information, each item's mask colour,
// each bitmap's shape, palette and rows; the format version is always
// written as 1) and write again to the same bytes. What it read is what
// the bytes say, read apart from the reader: the form stream's properties
// (FormStreamReference.h), each bitmap's "Data", packed or not, and its
// bitmap file (BitmapReference.h).
#include <cstddef>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "fuzz/BitmapReference.h"
#include "fuzz/FormStreamReference.h"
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

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

struct Unclear {};  // the bytes hold what the comparison does not read

// A stored bitmap's "Data" as its bytes say: nothing for an empty one.
std::optional<bitmap_reference::Bitmap> BitmapOf(const std::string& bytes) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  bitmap_reference::Bytes unpacked;
  if (bytes.size() >= 8 && bytes.compare(4, 4, "XDBM") == 0) {
    const auto decoded = bitmap_reference::DecodePacked(p, bytes.size());
    if (!decoded) throw Unclear{};
    unpacked = *decoded;
    p = unpacked.data();
  } else {
    unpacked.assign(p, p + bytes.size());
  }
  if (unpacked.size() < 4) throw Unclear{};
  const uint32_t count = bitmap_reference::U32(unpacked.data());
  if (count == 0) return std::nullopt;
  if (count > unpacked.size() - 4) throw Unclear{};
  const auto bitmap = bitmap_reference::ReadBitmap(unpacked.data() + 4, count);
  if (!bitmap) throw Unclear{};
  return bitmap;
}

void CompareBitmap(const StoredBitmap& read, const std::optional<bitmap_reference::Bitmap>& expected) {
  if (!expected) {
    if (!read.Empty()) Fail("a bitmap without data reads as a picture");
    return;
  }
  if (read.info.Width != expected->width || read.info.Height != expected->height ||
      read.info.BitsPerPixel != expected->bits || read.info.Rgb565 != expected->rgb565)
    Fail("a stored bitmap's header reads otherwise than its bytes say");
  if (read.info.Palette != expected->palette) Fail("a stored bitmap's palette reads otherwise than its bytes say");
  if (read.rows != expected->rows) Fail("a stored bitmap's rows read otherwise than its bytes say");
}

// Property names are found without regard to case.
bool Named(const form_reference::Property& p, std::string_view name) {
  if (p.name.size() != name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (std::tolower(uint8_t(p.name[i])) != std::tolower(uint8_t(name[i]))) return false;
  return true;
}

int64_t IntegerOf(const form_reference::Value& v) {
  if (!form_reference::IsInteger(v.tag)) throw Unclear{};
  return v.integer;
}

// The list as the stream's bytes hold it, property by property, the last
// value of each counting.
void CompareWithBytes(StoredList& list, const uint8_t* data, size_t size) {
  const std::optional<form_reference::Component> root = form_reference::Parser(data, size).Root();
  if (!root) Fail("the reader takes a stream that is none");
  int32_t designInfo = 0;
  const std::vector<std::vector<form_reference::Property>>* items = nullptr;
  for (const form_reference::Property& p : root->properties) {
    if (Named(p, "DesignInfo")) designInfo = int32_t(IntegerOf(p.value));
    if (Named(p, "ImageInfo")) {
      if (p.value.tag != form_reference::kCollection) throw Unclear{};
      items = &p.value.items;
    }
  }
  if (list.designInfo != designInfo) Fail("the list's design information reads otherwise than its bytes say");
  const size_t count = items ? items->size() : 0;
  if (size_t(list.Count()) != count) Fail("the list holds another number of images than its bytes");
  for (size_t i = 0; i < count; ++i) {
    const auto& item = static_cast<const StoredItem&>(*list.items.Items(int(i)));
    int32_t maskColor = vxImageListNoMaskColor;
    std::optional<bitmap_reference::Bitmap> image, mask;
    for (const form_reference::Property& p : (*items)[i]) {
      if (Named(p, "MaskColor")) maskColor = int32_t(IntegerOf(p.value));
      if (Named(p, "Image.Data") || Named(p, "Mask.Data")) {
        if (p.value.tag != form_reference::kBinary) throw Unclear{};
        (Named(p, "Image.Data") ? image : mask) = BitmapOf(p.value.bytes);
      }
    }
    if (item.maskColor != maskColor) Fail("an image's mask colour reads otherwise than its bytes say");
    CompareBitmap(item.image, image);
    CompareBitmap(item.mask, mask);
  }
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
  try {
    CompareWithBytes(list, data, size);
  } catch (const Unclear&) {
  }
  const std::vector<uint8_t> once = Written(list);
  TMemoryStream again;
  again.WriteBuffer(once.data(), int64_t(once.size()));
  again.SetPosition(0);
  StoredList back(nullptr);
  TReader(again).ReadRootComponent(back);
  if (!SameList(list, back)) Fail("the list written reads back otherwise");
  if (Written(back) != once) Fail("the list written again gives other bytes");
  return 0;
}
