// The image list over comctl32 and its form-stream properties.
#include <gtest/gtest.h>

#include "foundation/vxGraphics.h"
#include "foundation/vxImageList.h"
#include "platform/FormStreams.h"
#include "platform/ui/ImageLists.h"

#include <string>
#include <vector>

namespace {

// A 32-bit strip of cells of 16 x 16, cell i filled with colours[i].
std::unique_ptr<TvxBitmap32> Strip(const std::vector<TColor>& colours) {
  auto strip = std::make_unique<TvxBitmap32>(TvxBitmap32::CreateSized, 16 * int(colours.size()), 16);
  for (size_t i = 0; i < colours.size(); ++i) {
    strip->Canvas()->Brush()->SetColor(colours[i]);
    strip->Canvas()->FillRect(Bounds(int(i) * 16, 0, 16, 16));
  }
  return strip;
}

// The colour of stored image index (its centre pixel, RGB).
uint32_t StoredColour(TvxImageList& list, int index) {
  TvxBitmap32 image, mask;
  list.CopyStoredImage(index, &image, &mask);
  if (image.Empty()) return 0xDEADBEEF;
  return static_cast<uint32_t*>(image.ScanLine(8))[8] & 0xFFFFFF;
}

uint32_t NativeColour(TvxImageList& list, int index) {
  TvxBitmap32 image;
  TvxBitmap mask;
  TvxImageList::ReadNativeImage(list.Handle(), index, &image, &mask);
  image.SetPixelFormat(pf32bit);
  return static_cast<uint32_t*>(image.ScanLine(8))[8] & 0xFFFFFF;
}

class ImageListTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { vxRegisterImageListClasses(); }
};

}  // namespace

TEST_F(ImageListTest, StripsAreCutIntoCells) {
  TvxImageList list(nullptr);
  int changes = 0;
  list.OnChange = [&](TObject*) { ++changes; };
  auto strip = Strip({clRed, clLime, clBlue});
  EXPECT_EQ(list.AddWithMask(strip.get(), nullptr), 0);
  EXPECT_EQ(list.Count(), 3);
  ASSERT_EQ(list.ImageInfo()->Count(), 3);
  EXPECT_EQ(list.ImageInfo()->Item(2)->ImageInfo()->Image()->Width(), 16);
  EXPECT_EQ(StoredColour(list, 1), 0x00FF00u);
  EXPECT_EQ(NativeColour(list, 2), 0x0000FFu);
  EXPECT_EQ(changes, 1);

  TvxBitmap32 odd(TvxBitmap32::CreateSized, 20, 16);
  list.AddWithMask(&odd, nullptr);
  EXPECT_EQ(list.ImageInfo()->Count(), 4);
  EXPECT_EQ(list.ImageInfo()->Item(3)->ImageInfo()->Image()->Width(), 20);
  EXPECT_EQ(vxCellCountOfBitmap(strip.get(), 0, 16), 1);
}

TEST_F(ImageListTest, MoveImageShiftsTheOthers) {
  TvxImageList list(nullptr);
  auto strip = Strip({clRed, clLime, clBlue, clYellow});
  list.AddWithMask(strip.get(), nullptr);
  list.MoveImage(0, 3);
  const uint32_t expected[] = {0x00FF00, 0x0000FF, 0xFFFF00, 0xFF0000};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(StoredColour(list, i), expected[i]) << i;
    EXPECT_EQ(NativeColour(list, i), expected[i]) << i;
  }
  list.DeleteImage(0);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(StoredColour(list, 0), 0x0000FFu);
  EXPECT_EQ(StoredColour(list, 7), 0xDEADBEEFu);
}

TEST_F(ImageListTest, ImageInfoRoundTripsPackedAndPlain) {
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress ? "packed" : "plain");
    TvxImageList list(nullptr);
    list.SetName("Images");
    list.SetCompressData(compress);
    auto strip = Strip({clRed, clLime, clBlue});
    list.AddWithMask(strip.get(), nullptr);
    TMemoryStream stream;
    TWriter(stream).WriteRootComponent(list);
    const String bytes(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.Size()));
    EXPECT_NE(bytes.find("FormatVersion"), String::npos);
    EXPECT_NE(bytes.find("ImageInfo"), String::npos);
    EXPECT_EQ(bytes.find("XDBM") != String::npos, compress);

    stream.SetPosition(0);
    TvxImageList copy(nullptr);
    TReader(stream).ReadRootComponent(copy);
    EXPECT_EQ(copy.FormatVersion(), 1);
    ASSERT_EQ(copy.Count(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(StoredColour(copy, i), StoredColour(list, i));
      EXPECT_EQ(NativeColour(copy, i), StoredColour(list, i));
    }
  }
}

TEST_F(ImageListTest, AnEmptyListWritesOnlyItsVersion) {
  TvxImageList list(nullptr);
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(list);
  const String bytes(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.Size()));
  EXPECT_NE(bytes.find("FormatVersion"), String::npos);
  EXPECT_EQ(bytes.find("ImageInfo"), String::npos);
}

TEST_F(ImageListTest, DisabledImagesDrawThroughTheGlyphRenderer) {
  TvxImageList list(nullptr);
  auto strip = Strip({clRed});
  list.AddWithMask(strip.get(), nullptr);
  TvxBitmap32 dest(TvxBitmap32::CreateSized, 20, 20);
  dest.Canvas()->Brush()->SetColor(clWhite);
  dest.Canvas()->FillRect(TRect(0, 0, 20, 20));
  list.Draw(dest.Canvas(), 2, 2, 0, true);
  EXPECT_EQ(static_cast<uint32_t*>(dest.ScanLine(10))[10] & 0xFFFFFF, 0xFF0000u);
  list.Draw(dest.Canvas(), 2, 2, 0, false);
  const uint32_t disabled = static_cast<uint32_t*>(dest.ScanLine(10))[10] & 0xFFFFFF;
  EXPECT_EQ((disabled >> 16) & 0xFF, disabled & 0xFF) << std::hex << disabled;  // gray, no longer red
}

// The canvas draws a list's image at a point, nothing for an index out of
// range, and leaves the DC as it found it.
TEST_F(ImageListTest, TheCanvasDrawsAnImageInRangeOnly) {
  TvxImageList list(nullptr);
  auto strip = Strip({clRed});
  list.AddWithMask(strip.get(), nullptr);
  TvxBitmap32 dest(TvxBitmap32::CreateSized, 40, 20);
  dest.Canvas()->Brush()->SetColor(clWhite);
  dest.Canvas()->FillRect(TRect(0, 0, 40, 20));
  TvxCanvas* canvas = dest.VxCanvas();
  canvas->IntersectClipWithRect({0, 0, 30, 20});
  for (int index : {-1, 1}) canvas->DrawImageListImage(&list, 2, 2, index, true);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(static_cast<uint32_t*>(dest.ScanLine(y))[x] & 0xFFFFFF, 0xFFFFFFu);
  canvas->DrawImageListImage(&list, 20, 2, 0, true);
  EXPECT_EQ(static_cast<uint32_t*>(dest.ScanLine(10))[25] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(static_cast<uint32_t*>(dest.ScanLine(10))[32] & 0xFFFFFF, 0xFFFFFFu);  // the clip still holds
  EXPECT_TRUE(canvas->IsRectangleVisible({29, 0, 30, 1}));
  EXPECT_FALSE(canvas->IsRectangleVisible({30, 0, 31, 1}));
}

// The published settings: each change is told once, the background colour
// reaches the native list (and survives a new size), and all of them travel
// in form data with the size read before the images.
TEST_F(ImageListTest, PublishedSettingsReachTheNativeListAndTravelInFormData) {
  TvxImageList list(nullptr);
  EXPECT_EQ(list.BlendColor(), clNone);
  EXPECT_EQ(list.BkColor(), clNone);
  EXPECT_EQ(list.DrawingStyle(), TvxImageList::dsNormal);
  EXPECT_EQ(list.ImageType(), TvxImageList::itImage);
  EXPECT_FALSE(list.ShareImages());
  EXPECT_EQ(ImageList_GetBkColor(list.Handle()), CLR_NONE);
  int changes = 0;
  list.OnChange = [&](TObject*) { ++changes; };
  list.SetBkColor(clRed);
  list.SetBkColor(clRed);
  list.SetBlendColor(clBlue);
  list.SetDrawingStyle(TvxImageList::dsSelected);
  list.SetImageType(TvxImageList::itMask);
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(ImageList_GetBkColor(list.Handle()), RGB(255, 0, 0));
  list.SetSize(24, 24);
  EXPECT_EQ(ImageList_GetBkColor(list.Handle()), RGB(255, 0, 0));
  TvxBitmap32 image(TvxBitmap32::CreateSizedCleared, 24, 24, true);
  list.AddWithMask(&image, nullptr);
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(list);
  stream.SetPosition(0);
  TvxImageList copy(nullptr);
  TReader(stream).ReadRootComponent(copy);
  EXPECT_EQ(copy.BkColor(), clRed);
  EXPECT_EQ(copy.BlendColor(), clBlue);
  EXPECT_EQ(copy.DrawingStyle(), TvxImageList::dsSelected);
  EXPECT_EQ(copy.ImageType(), TvxImageList::itMask);
  EXPECT_EQ(copy.Width(), 24);
  EXPECT_EQ(copy.Height(), 24);
  EXPECT_EQ(copy.Count(), 1);
}

TEST_F(ImageListTest, ASharedNativeListOutlivesTheImageList) {
  HIMAGELIST shared;
  {
    TvxImageList list(nullptr);
    list.SetShareImages(true);
    auto strip = Strip({clRed, clLime});
    list.AddWithMask(strip.get(), nullptr);
    shared = list.Handle();
  }
  EXPECT_EQ(ImageList_GetImageCount(shared), 2);
  ImageList_Destroy(shared);
}

TEST_F(ImageListTest, ReplacingAnImageListFieldMovesTheLinkAndTheNotification) {
  struct Holder : TComponent {
    using TComponent::TComponent;
    TCustomImageList* images = nullptr;
    void Notification(TComponent* c, TOperation op) override {
      TComponent::Notification(c, op);
      if (op == opRemove && c == images) images = nullptr;
    }
  };
  Holder holder(nullptr);
  TChangeLink link;
  int told = 0;
  link.OnChange = [&](TObject*) { ++told; };
  TvxImageList first(nullptr);
  auto second = std::make_unique<TvxImageList>(nullptr);

  vxReplaceImageListField(&first, holder.images, &link, &holder);
  EXPECT_EQ(holder.images, &first);
  EXPECT_EQ(link.Sender(), &first);
  EXPECT_EQ(told, 1);
  vxReplaceImageListField(&first, holder.images, &link, &holder);
  EXPECT_EQ(told, 1);  // already there: nothing
  first.SetBkColor(clRed);
  EXPECT_EQ(told, 2);

  vxReplaceImageListField(second.get(), holder.images, &link, &holder);
  EXPECT_EQ(link.Sender(), second.get());
  EXPECT_EQ(told, 3);
  first.SetBkColor(clBlue);
  EXPECT_EQ(told, 3);  // the old list no longer tells it
  second->SetBkColor(clBlue);
  EXPECT_EQ(told, 4);
  // The new list's end is told to the holder; the old one's is not.
  second.reset();
  EXPECT_EQ(holder.images, nullptr);
  EXPECT_EQ(link.Sender(), nullptr);

  vxReplaceImageListField(&first, holder.images, nullptr, nullptr);  // without link or holder
  EXPECT_EQ(holder.images, &first);
  EXPECT_EQ(told, 4);
}

namespace {

// A platform image list of three 16 x 16 cells in red, lime and blue.
void FillPlatformList(TImageList& list) {
  auto strip = Strip({clRed, clLime, clBlue});
  TBitmap bitmap;
  bitmap.Assign(strip.get());
  bitmap.SetPixelFormat(pf24bit);
  ASSERT_EQ(list.AddMasked(&bitmap, clFuchsia), 0);
  ASSERT_EQ(list.Count(), 3);
}

// The pixels of a list's image drawn on white.
std::vector<uint32_t> Drawn(TCustomImageList& list, int index) {
  TvxBitmap32 dest(TvxBitmap32::CreateSized, 16, 16);
  dest.Canvas()->Brush()->SetColor(clWhite);
  dest.Canvas()->FillRect(TRect(0, 0, 16, 16));
  list.Draw(dest.Canvas(), 0, 0, index, true);
  std::vector<uint32_t> pixels;
  dest.ReadPixels(pixels);
  for (uint32_t& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

}  // namespace

// Assigned or added from a platform image list, the list holds the same
// images, each with its source recorded, and draws the same pixels.
TEST_F(ImageListTest, ImagesComeOverFromAPlatformImageList) {
  TImageList platform(nullptr);
  FillPlatformList(platform);
  platform.SetBkColor(clNone);
  TvxImageList list(nullptr);
  list.SetSize(24, 24);
  list.Assign(&platform);
  EXPECT_EQ(list.Width(), 16);
  ASSERT_EQ(list.Count(), 3);
  ASSERT_EQ(list.ImageInfo()->Count(), 3);
  EXPECT_EQ(StoredColour(list, 1), 0x00FF00u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Drawn(list, i), Drawn(platform, i)) << i;

  TvxImageList added(nullptr);
  added.AddFromImageList(&platform, 1, 2);
  ASSERT_EQ(added.Count(), 2);
  EXPECT_EQ(NativeColour(added, 0), 0x00FF00u);
  EXPECT_EQ(StoredColour(added, 1), 0x0000FFu);
}

// From another list of this kind the stored sources come over as they are
// (a masked image keeps its mask colour); from its native images, each
// comes with a mask and no mask colour. A negative first index counts
// from 0.
TEST_F(ImageListTest, ImagesComeOverFromAnotherListOfThisKind) {
  auto strip = Strip({clRed, clLime, clBlue});
  TBitmap bitmap;
  bitmap.Assign(strip.get());
  bitmap.SetPixelFormat(pf24bit);
  TvxImageList source(nullptr);
  ASSERT_EQ(source.AddWithMaskColor(&bitmap, clFuchsia), 0);
  ASSERT_EQ(source.ImageInfo()->Count(), 3);

  TvxImageList stored(nullptr), native(nullptr);
  int changes = 0;
  stored.OnChange = [&](TObject*) { ++changes; };
  stored.AddFromVxImageList(&source, -1, 1);
  native.AddFromImageList(&source, 1, 2);
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(stored.ImageInfo()->Count(), 2);
  ASSERT_EQ(native.ImageInfo()->Count(), 2);
  EXPECT_EQ(stored.ImageInfo()->Item(1)->MaskColor(), TColor(clFuchsia));
  EXPECT_TRUE(stored.ImageInfo()->Item(1)->ImageInfo()->Mask()->Empty());
  EXPECT_EQ(NativeColour(stored, 1), 0x00FF00u);
  EXPECT_EQ(native.ImageInfo()->Item(0)->MaskColor(), TColor(clNone));
  EXPECT_FALSE(native.ImageInfo()->Item(0)->ImageInfo()->Mask()->Empty());
  EXPECT_EQ(NativeColour(native, 0), 0x00FF00u);
}

// A form that held a platform image list where this list now stands keeps
// its images in the platform's "Bitmap": read, they fill the native list
// and the sources are taken from it.
TEST_F(ImageListTest, ThePlatformListsImageStripIsRead) {
  RegisterPersistentClasses({TImageListClass()});
  TImageList platform(nullptr);
  FillPlatformList(platform);
  TMemoryStream written;
  TWriter(written).WriteRootComponent(platform);
  std::vector<uint8_t> bytes = written.Bytes();
  const std::string from = "\x0ATImageList", to = "\x0CTvxImageList";
  ASSERT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 4 + long(from.size())), from);
  bytes.erase(bytes.begin() + 4, bytes.begin() + 4 + long(from.size()));
  bytes.insert(bytes.begin() + 4, to.begin(), to.end());
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  stream.SetPosition(0);
  TvxImageList list(nullptr);
  TReader(stream).ReadRootComponent(list);
  ASSERT_EQ(list.Count(), 3);
  ASSERT_EQ(list.ImageInfo()->Count(), 3);
  EXPECT_EQ(StoredColour(list, 2), 0x0000FFu);
  // Written again, the images travel in "ImageInfo" only.
  TMemoryStream again;
  TWriter(again).WriteRootComponent(list);
  const String text(reinterpret_cast<const char*>(again.Memory()), size_t(again.Size()));
  EXPECT_NE(text.find("ImageInfo"), String::npos);
  EXPECT_EQ(text.find("Bitmap"), String::npos);
}

// Written against an ancestor list, the images and the design word are
// left out while they are the ancestor's.
TEST_F(ImageListTest, AListWrittenAgainstItsAncestorLeavesOutWhatItInherits) {
  auto written = [](TvxImageList& list, TvxImageList& ancestor) {
    TMemoryStream stream;
    TWriter(stream).WriteDescendent(list, ancestor);
    return String(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.Size()));
  };
  auto strip = Strip({clRed, clLime});
  TvxImageList ancestor(nullptr), list(nullptr);
  ancestor.AddWithMask(strip.get(), nullptr);
  list.AddWithMask(strip.get(), nullptr);
  EXPECT_TRUE(vxImageListsHaveSameData(&list, &ancestor));
  String text = written(list, ancestor);
  EXPECT_EQ(text.find("ImageInfo"), String::npos);
  EXPECT_EQ(text.find("DesignInfo"), String::npos);
  EXPECT_NE(text.find("FormatVersion"), String::npos);

  list.SetDesignInfo(0x00100020);
  auto more = Strip({clBlue});
  list.AddWithMask(more.get(), nullptr);
  EXPECT_FALSE(vxImageListsHaveSameData(&list, &ancestor));
  text = written(list, ancestor);
  EXPECT_NE(text.find("ImageInfo"), String::npos);
  EXPECT_NE(text.find("DesignInfo"), String::npos);

  // Read over a copy of the ancestor, the descendant's images arrive.
  TvxImageList copy(nullptr);
  copy.Assign(&ancestor);
  TMemoryStream stream;
  stream.WriteBuffer(text.data(), int64_t(text.size()));
  stream.SetPosition(0);
  TReader(stream).ReadRootComponent(copy);
  EXPECT_EQ(copy.Count(), 3);
  EXPECT_EQ(copy.DesignInfo(), 0x00100020);
}
