// A row of the image combo box's list drawn into a memory bitmap: the
// image at the aligned side, centred vertically, the description beside
// it, an image index outside the list, a disabled list, a row without an
// item, and word-wrapped descriptions.
#include <gtest/gtest.h>

#include "editors_ext/vxImageComboItemsPaint.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 160, 0), kWhite = RGB(255, 255, 255);
constexpr COLORREF kTransparent = RGB(255, 0, 255);

// Two 16 x 16 images, red and green, each with a transparent border of 2
// pixels.
void AddImages(TvxImageList& images) {
  images.SetSize(16, 16);
  for (COLORREF colour : {kRed, kGreen}) {
    TBitmap image;
    image.SetPixelFormat(pf24bit);
    image.SetSize(16, 16);
    image.Canvas()->Brush()->SetColor(TColor(kTransparent));
    image.Canvas()->FillRect(TRect(0, 0, 16, 16));
    image.Canvas()->Brush()->SetColor(TColor(colour));
    image.Canvas()->FillRect(TRect(2, 2, 14, 14));
    images.AddWithMaskColor(&image, TColor(kTransparent));
  }
}

class ImageComboPaint : public testing::Test {
 protected:
  ImageComboPaint() : images_(nullptr) {
    AddImages(images_);
    row_.SetPixelFormat(pf24bit);
    row_.SetSize(120, 20);
    item_.SetDescription("Wide text");
    item_.SetImageIndex(1);
  }

  // Draws the item (or none) on a row first painted black, with a white
  // brush and black text.
  void Draw(const TvxImageComboBoxItem* item, const TvxImageComboListPaint& list) {
    TCanvas* canvas = row_.Canvas();
    PatBlt(canvas->Handle(), 0, 0, row_.Width(), row_.Height(), BLACKNESS);
    canvas->Brush()->SetColor(TColor(kWhite));
    canvas->Font()->SetColor(TColor(0));
    vxDrawImageComboListItem(canvas, TRect(0, 0, row_.Width(), row_.Height()), item, list);
  }
  COLORREF At(int x, int y) { return GetPixel(row_.Canvas()->Handle(), x, y); }
  // Pixels of the text colour within the columns [left, right) and rows
  // [top, bottom).
  int TextPixels(int left, int right, int top = 0, int bottom = -1) {
    if (bottom < 0) bottom = row_.Height();
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) count += At(x, y) == RGB(0, 0, 0);
    return count;
  }
  TvxImageComboListPaint List(TvxImageAlign align) {
    TvxImageComboListPaint list;
    list.Images = &images_;
    list.ImageAlign = align;
    return list;
  }

  TvxImageList images_;
  TBitmap row_;
  TvxImageComboBoxItem item_{nullptr};
};

TEST_F(ImageComboPaint, TheImageTakesTheAlignedSideAndTheTextTheRest) {
  Draw(&item_, List(iaLeft));
  // The image at x 1..16, y 2..17: its colour inside its border.
  EXPECT_EQ(At(1 + 8, 2 + 8), kGreen);
  EXPECT_EQ(At(1 + 2, 2 + 2), kGreen);
  EXPECT_EQ(At(1 + 1, 2 + 1), kWhite);  // the transparent border shows the background
  EXPECT_EQ(At(0, 0), kWhite);
  EXPECT_EQ(TextPixels(0, 20), 0);
  EXPECT_GT(TextPixels(20, 120), 20);
  EXPECT_EQ(At(119, 19), kWhite);  // the whole row is filled

  Draw(&item_, List(iaRight));
  EXPECT_EQ(At(101 + 8, 2 + 8), kGreen);
  EXPECT_EQ(At(9, 10), kWhite);
  EXPECT_EQ(TextPixels(0, 2), 0);  // 2 pixels kept free on the reading side
  EXPECT_GT(TextPixels(2, 100), 20);
  EXPECT_EQ(TextPixels(100, 120), 0);
}

TEST_F(ImageComboPaint, AnImageOutsideTheListADisabledListAndNoItem) {
  item_.SetImageIndex(2);
  Draw(&item_, List(iaLeft));
  EXPECT_EQ(At(9, 10), kWhite);
  EXPECT_GT(TextPixels(20, 120), 20);  // the text keeps its place

  item_.SetImageIndex(0);
  TvxImageComboListPaint disabled = List(iaLeft);
  disabled.Enabled = false;
  Draw(&item_, disabled);
  EXPECT_NE(At(9, 10), kRed);
  EXPECT_NE(At(9, 10), kWhite);
  Draw(&item_, List(iaLeft));
  EXPECT_EQ(At(9, 10), kRed);

  Draw(nullptr, List(iaLeft));
  EXPECT_EQ(TextPixels(0, 120), 0);
  EXPECT_EQ(At(9, 10), kWhite);
  EXPECT_EQ(At(60, 10), kWhite);

  Draw(&item_, TvxImageComboListPaint{});  // no images: text from the left, 2 pixels in
  EXPECT_EQ(TextPixels(0, 2), 0);
  EXPECT_GT(TextPixels(2, 20), 0);
}

TEST_F(ImageComboPaint, MultiLineTextWrapsWithinTheRow) {
  row_.SetSize(120, 60);
  item_.SetDescription("Wrapped words Wrapped words Wrapped words");
  TvxImageComboListPaint list = List(iaLeft);
  Draw(&item_, list);
  EXPECT_EQ(TextPixels(20, 120, 0, 15), 0);  // one line, centred
  EXPECT_GT(TextPixels(20, 120, 15, 45), 10);
  list.MultiLineText = true;
  Draw(&item_, list);
  EXPECT_GT(TextPixels(20, 120, 0, 15), 10);
  EXPECT_GT(TextPixels(20, 120, 15, 30), 10);
}

}  // namespace
