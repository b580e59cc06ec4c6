// The image combo box's items (image indexes of new items, changes
// reported to the owner, the item of a value), what a value shows, and the
// geometry of the editor's image and of the list's rows.
#include <gtest/gtest.h>

#include "editors_ext/vxImageComboItems.h"

namespace {

// Items with descriptions "one", "two", ... and values 1, 2, ...
struct ComboItems {
  // These are read and written through the callbacks the constructor sets: ImageCount returns
  // imageCount and OnChange counts in changes.
  TvxImageComboBoxItems items{nullptr};
  int imageCount = 0;
  int changes = 0;

  // Both lambdas capture this, so a ComboItems must stay where it was built; a copy's items would
  // still call into the original.
  explicit ComboItems(int images) : imageCount(images) {
    items.ImageCount = [this] { return imageCount; };
    items.OnChange = [this] { ++changes; };
  }
  TvxImageComboBoxItem* Add(const char* description, const Variant& value) {
    TvxImageComboBoxItem* item = items.Add();
    item->SetDescription(description);
    item->SetValue(value);
    return item;
  }
};

TEST(ImageComboItems, NewItemsTakeTheirImageWhileTheImagesCoverThem) {
  ComboItems combo(3);
  // With 3 images the first three new items take indexes 0, 1 and 2 and the fourth -1; a new
  // item's value starts as Null.
  for (int i = 0; i < 4; ++i) combo.items.Add();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(combo.items.ItemAt(i)->ImageIndex(), i < 3 ? i : -1) << i;
  EXPECT_TRUE(VarIsNull(combo.items.ItemAt(0)->Value()));
  TvxImageComboBoxItems bare(nullptr);
  EXPECT_EQ(bare.Add()->ImageIndex(), -1);
}

TEST(ImageComboItems, SettersReportChangesAndValuesAreFoundFirstFirst) {
  ComboItems combo(0);
  TvxImageComboBoxItem* one = combo.Add("one", 1);
  combo.Add("uno", 1);
  combo.Add("yes", true);
  // Counted from here: setting the description and value already held, and setting the tag, report
  // nothing; 1.0 in place of 1 and a new image index report one change each.
  const int changes = combo.changes;
  one->SetDescription("one");
  one->SetValue(1);
  one->SetTag(5);
  EXPECT_EQ(combo.changes, changes);
  one->SetValue(1.0);  // the same number of another type is a change
  EXPECT_EQ(combo.changes, changes + 1);
  one->SetImageIndex(4);
  EXPECT_EQ(combo.changes, changes + 2);

  // Items hold 1, 1 and true; the search goes front to back, and 7 and Null find nothing.
  EXPECT_EQ(combo.items.FindItemByValue(1), one);  // two items hold 1: the first
  EXPECT_EQ(combo.items.FindItemByValue("True")->Description(), "yes");  // Booleans compare as texts
  EXPECT_EQ(combo.items.FindItemByValue(7), nullptr);
  EXPECT_EQ(combo.items.FindItemByValue(Null()), nullptr);

  TvxImageComboBoxItem copy(nullptr);
  copy.Assign(one);
  EXPECT_EQ(copy.Description(), "one");
  EXPECT_EQ(copy.ImageIndex(), 4);
  EXPECT_EQ(copy.Tag(), 5);
  EXPECT_EQ(VarType(copy.Value()), varDouble);
}

TEST(ImageComboItems, WhatAValueShows) {
  ComboItems combo(0);
  combo.Add("one", 1)->SetImageIndex(0);
  combo.Add("two", 2)->SetImageIndex(1);
  combo.Add("ONE", 3)->SetImageIndex(0);
  // The settings are ShowDescriptions, then the text and image index shown for a value no item
  // holds, as 42 shows.
  TvxImageComboDisplaySettings settings{true, "none", 9};

  TvxImageComboDisplayInfo info = vxImageComboValueDisplayInfo(combo.items, 2, settings);
  EXPECT_EQ(info.Text, "two");
  EXPECT_EQ(info.ImageIndex, 1);
  info = vxImageComboValueDisplayInfo(combo.items, 42, settings);
  EXPECT_EQ(info.Text, "none");
  EXPECT_EQ(info.ImageIndex, 9);

  settings.ShowDescriptions = false;
  info = vxImageComboValueDisplayInfo(combo.items, 2, settings);
  EXPECT_EQ(info.Text, "");
  EXPECT_EQ(info.ImageIndex, 1);
  EXPECT_EQ(vxImageComboDisplayText(combo.items, 2, settings), "two");  // a grid still shows the description
  // The third argument false reports even an exact description as no lookup text; true matches
  // "TWO" to "two" regardless of case.
  EXPECT_FALSE(vxImageComboIsLookupItemText(combo.items, "two", false));
  EXPECT_TRUE(vxImageComboIsLookupItemText(combo.items, "TWO", true));
  EXPECT_FALSE(vxImageComboIsLookupItemText(combo.items, "three", true));

  // Values 1 and 3 have texts that differ only in case; 42 and Null both
  // show the defaults.
  EXPECT_FALSE(vxImageComboValuesShowAlike(combo.items, 1, 3, false, settings));
  // With the fourth argument false only texts count, with case, so "one" and "ONE" differ; true
  // counts images too, so 2 and 4, both "two" with images 1 and 2, stop showing alike.
  EXPECT_TRUE(vxImageComboValuesShowAlike(combo.items, 42, Null(), true, settings));
  combo.Add("two", 4)->SetImageIndex(2);
  EXPECT_TRUE(vxImageComboValuesShowAlike(combo.items, 2, 4, false, settings));
  EXPECT_FALSE(vxImageComboValuesShowAlike(combo.items, 2, 4, true, settings));

  EXPECT_EQ(vxImageComboSupportedFeatures(false, false), 0x31Cu);
  EXPECT_EQ(vxImageComboSupportedFeatures(true, true), 0x37Cu);
  EXPECT_EQ(vxImageComboFilterOperators(false), 0x606u);
  EXPECT_EQ(vxImageComboFilterOperators(true), 0x6606u);
}

TEST(ImageComboItems, EditorLayoutPlacesTheImageAndTheText) {
  const TRect content(10, 5, 110, 25);
  const TSize image{16, 16};
  struct Case {
    bool showDescriptions;
    TvxImageAlign align;
    bool inPlace;
    TSize size;
    TRect imageRect, textRect;
  } const cases[] = {
      {true, iaLeft, false, image, {12, 7, 28, 23}, {32, 6, 108, 24}},
      {true, iaRight, false, image, {92, 7, 108, 23}, {12, 6, 88, 24}},
      {true, iaLeft, true, image, {12, 7, 28, 23}, {32, 5, 110, 25}},
      {false, iaLeft, false, image, {52, 7, 68, 23}, {12, 6, 108, 24}},
      // An image as wide as the area leaves no room for text; a taller one
      // keeps the content's height.
      {true, iaLeft, true, {96, 30}, {12, 5, 108, 25}, {10, 5, 10, 25}},
  };
  for (const Case& c : cases) {
    // Outside in-place mode the text keeps 1 pixel top and bottom and 2 at the far side; the image
    // sits 2 in, centred in height ((20 - 16) / 2 gives y 7), 4 before the text. Without
    // descriptions it is centred across: 10 + (100 - 16) / 2 = 52.
    const TvxImageComboEditLayout layout =
        vxImageComboEditLayout(content, content, true, c.size, c.showDescriptions, c.align, c.inPlace);
    EXPECT_EQ(layout.ImageRect, c.imageRect) << c.showDescriptions << c.align << c.inPlace;
    EXPECT_EQ(layout.TextRect, c.textRect) << c.showDescriptions << c.align << c.inPlace;
  }
  // With the third argument false the text spans the inset content as if no image were shown.
  EXPECT_EQ(vxImageComboEditLayout(content, content, false, image, true, iaLeft, false).TextRect,
            TRect(12, 6, 108, 24));
  EXPECT_EQ(vxImageComboContentSize({50, 13}, true, image), (TSize{71, 16}));
  EXPECT_EQ(vxImageComboContentSize({50, 13}, false, image), (TSize{51, 13}));
}

TEST(ImageComboItems, ListRowsMeasureAndSplitIntoImageAndText) {
  int askedWidth = 0;
  auto wrapped = [&](int width) {
    askedWidth = width;
    return 3 * 13;
  };
  // A row is the taller of image and text plus 2: 16 + 2 = 18, 13 + 2 = 15, and wrapped text 3 *
  // 13 + 2 = 41, measured in 200 - 2 - 20.
  EXPECT_EQ(vxImageComboListItemHeight(200, true, {16, 16}, false, 13, wrapped), 18);
  EXPECT_EQ(vxImageComboListItemHeight(200, true, {32, 32}, false, 13, wrapped), 34);
  EXPECT_EQ(vxImageComboListItemHeight(200, false, {}, false, 13, wrapped), 15);
  EXPECT_EQ(vxImageComboListItemHeight(200, true, {16, 16}, true, 13, wrapped), 41);
  EXPECT_EQ(askedWidth, 200 - 2 - 20);
  EXPECT_EQ(vxImageComboListItemHeight(0, false, {}, true, 13, wrapped), 15);  // no width yet: one line

  EXPECT_EQ(vxImageComboListMaxItemWidth(true, 16, 80, 8, 8, 17), 104);
  EXPECT_EQ(vxImageComboListMaxItemWidth(false, 16, 80, 8, 9, 17), 101);

  const TRect row(0, 10, 100, 30);
  TvxImageComboListItemLayout layout = vxImageComboListItemLayout(row, true, {16, 16}, iaLeft, false);
  // The image stands 1 in, at y 10 + (20 - 16) / 2 = 12, and the text starts at 1 + 16 + 3 = 20;
  // on the right the image is at 100 - 16 - 3 = 81.
  EXPECT_EQ(layout.ImagePos, TPoint(1, 12));
  EXPECT_EQ(layout.TextRect, TRect(20, 10, 100, 30));
  layout = vxImageComboListItemLayout(row, true, {16, 16}, iaRight, false);
  EXPECT_EQ(layout.ImagePos, TPoint(81, 12));
  EXPECT_EQ(layout.TextRect, TRect(2, 10, 80, 30));
  layout = vxImageComboListItemLayout(row, true, {16, 16}, iaLeft, true);
  // The fifth argument true takes 2 off the text's right end.
  EXPECT_EQ(layout.TextRect, TRect(20, 10, 98, 30));
  EXPECT_EQ(vxImageComboListItemLayout(row, false, {}, iaLeft, false).TextRect, TRect(2, 10, 100, 30));
}

}  // namespace
