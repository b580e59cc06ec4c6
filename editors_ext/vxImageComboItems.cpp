/*
 * Implements the image combo box's item collection and the rules for it that need no window. Each
 * item setter ignores a value it already holds; otherwise it calls Changed, which reaches the
 * collection's Update and from there the OnChange callback. Every display function looks up the
 * first item holding a value with FindItemByValue. It then passes that item to
 * vxImageComboItemDisplayInfo, which uses the settings' defaults when no item is found. The layout
 * functions turn sizes the caller has measured into rectangles and draw nothing.
 */
#include "editors_ext/vxImageComboItems.h"

#include <algorithm>

#include "editors/vxEditUtils.h"
#include "editors/vxVariants.h"

// --- Items -------------------------------------------------------------------------

TvxImageComboBoxItem::TvxImageComboBoxItem(TCollection* collection) : TCollectionItem(collection) {
  // The cast fails for a collection of another type. In that case, or when ImageCount is unset,
  // the item keeps its default image index -1.
  auto* items = dynamic_cast<TvxImageComboBoxItems*>(collection);
  // With 5 images and 4 items the test passes and the item takes the image at its own position;
  // with 3 images it keeps -1.
  if (items && items->ImageCount && items->ImageCount() >= items->Count()) imageIndex_ = Index();
}

void TvxImageComboBoxItem::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxImageComboBoxItem*>(source);
  // A source that is not an image combo item goes to the base class's Assign.
  if (!other) return TCollectionItem::Assign(source);
  // The four setters run inside one update of the collection, so it sees the copy as a single
  // change.
  if (Collection()) Collection()->BeginUpdate();
  SetDescription(other->description_);
  SetImageIndex(other->imageIndex_);
  // SetTag calls no Changed, so only the other three setters can notify.
  SetTag(other->tag_);
  SetValue(other->value_);
  if (Collection()) Collection()->EndUpdate();
}

void TvxImageComboBoxItem::SetDescription(const String& value) {
  if (description_ == value) return;
  description_ = value;
  Changed(false);
}

void TvxImageComboBoxItem::SetImageIndex(int value) {
  if (imageIndex_ == value) return;
  imageIndex_ = value;
  Changed(false);
}

void TvxImageComboBoxItem::SetValue(const Variant& value) {
  // The comparison counts the type as well, so an equal value of another type is still stored and
  // reported.
  if (vxVariantsEqualWithSameType(value_, value)) return;
  value_ = value;
  Changed(false);
}

// The factory lambda makes the collection create TvxImageComboBoxItem objects, which the
// static_casts in Add and ItemAt rely on.
TvxImageComboBoxItems::TvxImageComboBoxItems(TPersistent* owner)
    : TOwnedCollection(owner, [](TCollection* c) { return new TvxImageComboBoxItem(c); }) {}

TvxImageComboBoxItem* TvxImageComboBoxItems::FindItemByValue(const Variant& value) const {
  // A linear scan where the first match wins, so of several items with the same value only the
  // earliest is ever shown. It uses vxCompareVariantsEqual, not the same-type test that SetValue
  // uses.
  for (int i = 0; i < Count(); ++i)
    if (vxCompareVariantsEqual(ItemAt(i)->Value(), value)) return ItemAt(i);
  return nullptr;
}

void TvxImageComboBoxItems::Update(TCollectionItem*) {
  // A change to any item is forwarded the same way; with no handler set, nothing happens.
  if (OnChange) OnChange();
}

// --- What a value shows ------------------------------------------------------------

TvxImageComboDisplayInfo vxImageComboItemDisplayInfo(const TvxImageComboBoxItem* item, bool forceText,
                                                     const TvxImageComboDisplaySettings& settings) {
  TvxImageComboDisplayInfo info;
  // When neither flag is set, Text stays empty. With a null item (no match), the default
  // description is used.
  if (forceText || settings.ShowDescriptions) info.Text = item ? item->Description() : settings.DefaultDescription;
  // The image index is filled whatever ShowDescriptions says.
  info.ImageIndex = item ? item->ImageIndex() : settings.DefaultImageIndex;
  return info;
}

TvxImageComboDisplayInfo vxImageComboValueDisplayInfo(const TvxImageComboBoxItems& items, const Variant& value,
                                                      const TvxImageComboDisplaySettings& settings) {
  // forceText is false here, so the editor shows text only while ShowDescriptions is on.
  return vxImageComboItemDisplayInfo(items.FindItemByValue(value), false, settings);
}

String vxImageComboDisplayText(const TvxImageComboBoxItems& items, const Variant& value,
                               const TvxImageComboDisplaySettings& settings) {
  return vxImageComboItemDisplayInfo(items.FindItemByValue(value), true, settings).Text;
}

bool vxImageComboValuesShowAlike(const TvxImageComboBoxItems& items, const Variant& a, const Variant& b,
                                 bool hasImages, const TvxImageComboDisplaySettings& settings) {
  const TvxImageComboDisplayInfo infoA = vxImageComboItemDisplayInfo(items.FindItemByValue(a), true, settings);
  const TvxImageComboDisplayInfo infoB = vxImageComboItemDisplayInfo(items.FindItemByValue(b), true, settings);
  // Two values that match no item both get the defaults, so they count as alike. Image indexes are
  // compared only when hasImages is set.
  return infoA.Text == infoB.Text && (!hasImages || infoA.ImageIndex == infoB.ImageIndex);
}

bool vxImageComboIsLookupItemText(const TvxImageComboBoxItems& items, std::string_view text,
                                  bool showDescriptions) {
  if (!showDescriptions) return false;
  for (int i = 0; i < items.Count(); ++i)
    if (AnsiSameText(items.ItemAt(i)->Description(), text)) return true;
  return false;
}

uint32_t vxImageComboSupportedFeatures(bool hasButtons, bool showDescriptions) {
  // The two bases differ only in bit 0x20. Neither base has 0x40 set, so ShowDescriptions always
  // adds that bit.
  return (hasButtons ? 0x33C : 0x31C) | (showDescriptions ? 0x40 : 0);
}

uint32_t vxImageComboFilterOperators(bool extended) {
  uint32_t operators = 0;
  // Each code is a bit position: codes 1, 2, 9 and 10 give 0x606, and the extended codes 13 and 14
  // raise this to 0x6606.
  for (int code : {1, 2, 9, 10}) operators |= uint32_t(1) << code;
  if (extended)
    for (int code : {13, 14}) operators |= uint32_t(1) << code;
  return operators;
}

// --- The editor's image and text ------------------------------------------------------

TvxImageComboEditLayout vxImageComboEditLayout(const TRect& contentRect, const TRect& textRect, bool hasImages,
                                               TSize imageSize, bool showDescriptions, TvxImageAlign align,
                                               bool inPlace) {
  // ImageRect starts empty and TextRect starts as textRect; without images only the inset below
  // changes them.
  TvxImageComboEditLayout layout{{}, textRect};
  if (hasImages) {
    TRect& image = layout.ImageRect;
    TRect& text = layout.TextRect;
    image = TRect(contentRect.Left + 2, contentRect.Top, contentRect.Right - 2, contentRect.Bottom);
    const int gap = inPlace ? 4 : 2;
    // An image as wide as the area or wider keeps the whole area, and the text shrinks to zero
    // width.
    if (imageSize.cx >= image.Width()) {
      text.Right = text.Left;
    } else if (!showDescriptions) {
      // Example: a 30-pixel area and a 16-pixel image move the left edge by 7.
      image.Left += (image.Width() - imageSize.cx) / 2;
      image.Right = image.Left + imageSize.cx;
    } else if (align == iaRight) {
      image.Left = image.Right - imageSize.cx;
      text.Right = image.Left - gap;
    } else {
      image.Right = image.Left + imageSize.cx;
      text.Left = image.Right + gap;
    }
    // An image taller than the area is not centred; it keeps the full height of the area.
    if (imageSize.cy < image.Height()) {
      image.Top += (image.Height() - imageSize.cy) / 2;
      image.Bottom = image.Top + imageSize.cy;
    }
  }
  // The inset is applied after the image split, so it also applies to a text rect that has already
  // collapsed.
  if (!inPlace) {
    layout.TextRect.Left += 2;
    layout.TextRect.Right -= 2;
    layout.TextRect.Top += 1;
    layout.TextRect.Bottom -= 1;
  }
  return layout;
}

TSize vxImageComboContentSize(TSize content, bool hasImages, TSize imageSize) {
  if (!hasImages) return {content.cx + 1, content.cy};
  // Example: content 50×13 with a 16×16 image gives 71×16.
  return {content.cx + imageSize.cx + 5, std::max(content.cy, imageSize.cy)};
}

// --- The drop-down list's rows -----------------------------------------------------

int vxImageComboListItemHeight(int clientWidth, bool hasImages, TSize imageSize, bool multiLineText,
                               int lineHeight, const std::function<int(int width)>& wrappedTextHeight) {
  // Example: client width 100 with a 16-pixel image leaves 100 − 2 − 20 = 78 for the text.
  const int width = clientWidth - 2 - (hasImages ? imageSize.cx + 4 : 0);
  const int imageHeight = hasImages ? imageSize.cy + 2 : 0;
  // Word-wrapped height is measured only when there is positive width; otherwise one line is
  // assumed.
  if (multiLineText && width > 0) return std::max(imageHeight, wrappedTextHeight(width) + 2);
  return std::max(lineHeight + 2, imageHeight);
}

int vxImageComboListMaxItemWidth(bool hasImages, int imageWidth, int widestDescription, int dropDownRows,
                                 int itemCount, int scrollBarWidth) {
  const int width = (hasImages ? imageWidth + 8 : 4) + widestDescription;
  // The scroll bar width is added only when fewer rows show than there are items.
  return dropDownRows < itemCount ? width + scrollBarWidth : width;
}

TvxImageComboListItemLayout vxImageComboListItemLayout(const TRect& r, bool hasImages, TSize imageSize,
                                                       TvxImageAlign align, bool rightToLeft) {
  TvxImageComboListItemLayout layout{{}, r};
  TRect& text = layout.TextRect;
  // The 2 free pixels go on the reading side before any image area is carved out.
  if (rightToLeft) text.Right -= 2;
  else text.Left += 2;
  if (!hasImages) return layout;
  const int areaWidth = imageSize.cx + 4;
  // The image area is image width + 4 wide, at the left or right edge of the row.
  const int areaLeft = align == iaLeft ? r.Left : r.Right - areaWidth;
  layout.ImagePos = TPoint(areaLeft + 1, r.Top + (r.Height() - imageSize.cy) / 2);
  // Using max or min keeps the text out of the image area while keeping any inset it already has
  // beyond that area.
  if (align == iaLeft) text.Left = std::max(text.Left, areaLeft + areaWidth);
  else text.Right = std::min(text.Right, areaLeft);
  return layout;
}
