// The image combo box's items and the rules that need no window: each
// item has a description, an image index and a value of any type; the
// editor's value is the chosen item's value, and a value shows the first
// item holding it (or the defaults). Also the geometry of the editor's
// image and text and of the drop-down list's rows, from sizes the caller
// measures. The combo box's properties own the items; its list box draws
// a row with vxDrawImageComboListItem (vxImageComboItemsPaint.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/Collections.h"
#include "platform/Geometry.h"
#include "platform/Text.h"
#include "platform/Variant.h"

enum TvxImageAlign { iaLeft, iaRight };

class TvxImageComboBoxItem : public TCollectionItem {
 public:
  // A new item's image is the one at its own index while the owner's
  // images cover every item, else none (-1).
  explicit TvxImageComboBoxItem(TCollection* collection);
  const char* ClassName() const override { return "TvxImageComboBoxItem"; }
  // Copies Description, ImageIndex, Tag and Value.
  void Assign(const TPersistent* source) override;

  const String& Description() const { return description_; }
  void SetDescription(const String& value);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);
  // Stored when not 0; changing it reports nothing.
  int32_t Tag() const { return tag_; }
  void SetTag(int32_t value) { tag_ = value; }
  // Stored when not Null; a value of another type is a change even when
  // it compares equal.
  const Variant& Value() const { return value_; }
  void SetValue(const Variant& value);

 private:
  String description_;
  int imageIndex_ = -1;
  int32_t tag_ = 0;
  Variant value_ = Null();
};

class TvxImageComboBoxItems : public TOwnedCollection {
 public:
  explicit TvxImageComboBoxItems(TPersistent* owner);
  const char* ClassName() const override { return "TvxImageComboBoxItems"; }

  TvxImageComboBoxItem* Add() { return static_cast<TvxImageComboBoxItem*>(TCollection::Add()); }
  TvxImageComboBoxItem* ItemAt(int index) const { return static_cast<TvxImageComboBoxItem*>(Items(index)); }
  // The first item whose Value equals value (vxCompareVariantsEqual);
  // nullptr when none does.
  TvxImageComboBoxItem* FindItemByValue(const Variant& value) const;

  // How many images the owner's Images hold (0 without a list).
  std::function<int()> ImageCount;
  // Told of every change of the items; the owner signals a change of its
  // properties.
  std::function<void()> OnChange;

 protected:
  void Update(TCollectionItem* item) override;
};

// --- What a value shows ------------------------------------------------------------

// The settings of the properties that decide what a value shows.
struct TvxImageComboDisplaySettings {
  bool ShowDescriptions = true;
  String DefaultDescription;
  int DefaultImageIndex = -1;
};

struct TvxImageComboDisplayInfo {
  String Text;
  int ImageIndex = -1;
};

// The item's description (DefaultDescription without an item) when
// forceText or ShowDescriptions, else no text; the item's image index
// (DefaultImageIndex without an item).
TvxImageComboDisplayInfo vxImageComboItemDisplayInfo(const TvxImageComboBoxItem* item, bool forceText,
                                                     const TvxImageComboDisplaySettings& settings);
// What the editor shows for value: the display info of the item found for
// it, without forceText.
TvxImageComboDisplayInfo vxImageComboValueDisplayInfo(const TvxImageComboBoxItems& items, const Variant& value,
                                                      const TvxImageComboDisplaySettings& settings);
// The display text of value (for a grid or a filter): the description
// even when ShowDescriptions is off.
String vxImageComboDisplayText(const TvxImageComboBoxItems& items, const Variant& value,
                               const TvxImageComboDisplaySettings& settings);
// Two values look alike: equal display texts (letter case counts) and,
// when the properties have Images, equal image indexes.
bool vxImageComboValuesShowAlike(const TvxImageComboBoxItems& items, const Variant& a, const Variant& b,
                                 bool hasImages, const TvxImageComboDisplaySettings& settings);
// With ShowDescriptions, whether an item's description equals text
// ignoring letter case; without, never.
bool vxImageComboIsLookupItemText(const TvxImageComboBoxItems& items, std::string_view text,
                                  bool showDescriptions);

// The editor's feature bits: 0x31C, 0x33C with edit buttons, and 0x40
// with ShowDescriptions.
uint32_t vxImageComboSupportedFeatures(bool hasButtons, bool showDescriptions);
// The filter operators of its values: codes 1, 2, 9 and 10, and with the
// extended set 13 and 14 as well.
uint32_t vxImageComboFilterOperators(bool extended);

// --- The editor's image and text ------------------------------------------------------

struct TvxImageComboEditLayout {
  TRect ImageRect;
  TRect TextRect;
};

// Where the editor draws its image and its text inside its content
// rectangle (textRect: where the text would go without an image). The
// image area is the content less 2 pixels at each side; an image at least
// as wide leaves no room for text. Without ShowDescriptions the image is
// centred; otherwise it takes the aligned end and the text keeps a gap
// from it (4 in place, else 2). An image lower than the area is centred
// vertically. Outside a grid the text keeps 2 pixels at each side and 1
// above and below. hasImages false: no image rectangle.
TvxImageComboEditLayout vxImageComboEditLayout(const TRect& contentRect, const TRect& textRect, bool hasImages,
                                               TSize imageSize, bool showDescriptions, TvxImageAlign align,
                                               bool inPlace);
// The content size of the editor grown for its image: at least as high as
// the image and wider by its width + 5, or by 1 without images.
TSize vxImageComboContentSize(TSize content, bool hasImages, TSize imageSize);

// --- The drop-down list's rows -----------------------------------------------------

// The list's images are LargeImages when set, else Images; imageSize is
// theirs (hasImages false: no list).
// wrappedTextHeight measures the item's description word-wrapped in a
// width; lineHeight is the height of one line of the list's font.
int vxImageComboListItemHeight(int clientWidth, bool hasImages, TSize imageSize, bool multiLineText,
                               int lineHeight, const std::function<int(int width)>& wrappedTextHeight);
// The list's width for its widest description: image width + 8 (4
// without images), and the scroll bar when the items exceed DropDownRows.
int vxImageComboListMaxItemWidth(bool hasImages, int imageWidth, int widestDescription, int dropDownRows,
                                 int itemCount, int scrollBarWidth);

struct TvxImageComboListItemLayout {
  // Where the image is drawn (its top-left corner); meaningless without
  // images.
  TPoint ImagePos;
  TRect TextRect;
};

// A row rectangle split into an image area image width + 4 wide at the
// aligned side (the image at its left + 1, centred vertically) and the
// text, which keeps 2 pixels free on the reading side (the right one when
// reading right to left).
TvxImageComboListItemLayout vxImageComboListItemLayout(const TRect& r, bool hasImages, TSize imageSize,
                                                       TvxImageAlign align, bool rightToLeft);
