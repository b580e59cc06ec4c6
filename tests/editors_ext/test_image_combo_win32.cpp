// The image combo box on a form under Wine, driven by real input: a click
// and keys pick an item, whose value becomes the editor's and whose image
// the editor draws; the list draws every row with its image (the large
// ones when set); what a value without an item shows, equal values, an
// editor without descriptions; a host painting a value; word-wrapped
// rows; image lists that go away; streaming; and the filter row's
// settings.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "editors/vxEditorsModules.h"
#include "editors/vxFilterControlUtils.h"
#include "editors_ext/vxEditorsExtModules.h"
#include "editors_ext/vxImageComboBox.h"
#include "platform/ui/Edit.h"
#include "support/RealInput.h"
#include "foundation/vxGeometry.h"
#include "foundation/vxModules.h"
#include "support/TestSupport.h"

namespace image_combo_window {

using real_input::Key;
using real_input::MouseTo;
using real_input::Pump;
using real_input::PumpUntil;

constexpr COLORREF kColours[] = {RGB(220, 0, 0), RGB(0, 160, 0), RGB(0, 0, 220)};
constexpr COLORREF kMask = RGB(255, 0, 255);

// Three square images of size pixels, one colour each (in order or in
// reverse), with a transparent border of 2 pixels.
void AddImages(TvxImageList& images, int size, bool reversed) {
  images.SetSize(size, size);
  for (int i = 0; i < 3; ++i) {
    TBitmap image;
    image.SetPixelFormat(pf24bit);
    image.SetSize(size, size);
    image.Canvas()->Brush()->SetColor(TColor(kMask));
    image.Canvas()->FillRect(TRect(0, 0, size, size));
    image.Canvas()->Brush()->SetColor(TColor(kColours[reversed ? 2 - i : i]));
    image.Canvas()->FillRect(TRect(2, 2, size - 2, size - 2));
    images.AddWithMaskColor(&image, TColor(kMask));
  }
}

// A window painted into a memory bitmap.
class Picture {
 public:
  explicit Picture(TWinControl& control) {
    bitmap_.SetPixelFormat(pf24bit);
    bitmap_.SetSize(control.Width(), control.Height());
    control.PaintTo(bitmap_.Canvas()->Handle(), 0, 0);
  }
  COLORREF At(TPoint p) { return GetPixel(bitmap_.Canvas()->Handle(), p.X, p.Y); }

 private:
  TBitmap bitmap_;
};

class ImageComboWindow : public ShownFormSuite<360, 260> {
 protected:
  void SetUp() override {
    AddImages(images, 16, false);
    combo.SetParent(form);
    combo.SetBounds(10, 10, 160, 24);
    other.SetParent(form);
    other.SetBounds(10, 220, 100, 21);
    TvxImageComboBoxProperties* p = combo.Properties();
    p->SetImages(&images);
    const char* names[] = {"Apple", "Banana", "Cherry"};
    for (int i = 0; i < 3; ++i) {
      TvxImageComboBoxItem* item = p->Items()->Add();
      item->SetDescription(names[i]);
      item->SetValue(Variant(int32_t(10 * (i + 1))));
    }
    Pump();
  }
  void TearDown() override {
    combo.SetPopupVisible(false);
    MouseTo(form->ClientToScreen({350, 250}), false);
    Pump();
  }
  void Focus() {
    combo.SetFocus();
    Pump();
  }
  void Open() {
    Key(VK_F4);
    ASSERT_TRUE(PumpUntil([&] { return combo.PopupVisible(); }));
    Pump();
  }
  void Accept(uint16_t key) {
    Key(key);
    ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
  }
  TvxCustomEditListBox* List() { return combo.GetComboLookupData()->List(); }
  TPoint ItemPoint(int index) { return List()->ClientToScreen(vxRectCenterPoint(List()->ItemRect(index))); }
  TvxImageComboBoxViewInfo* Info() { return static_cast<TvxImageComboBoxViewInfo*>(combo.GetViewInfo()); }
  // The colour in the middle of the editor's image, read from the screen:
  // a picture of the control would show the native edit that its window
  // region hides.
  COLORREF ShownImageColour() {
    combo.Repaint();
    Pump();
    const TPoint p = combo.ClientToScreen(vxRectCenterPoint(Info()->ImageRect));
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, p.X, p.Y);
    ReleaseDC(nullptr, screen);
    return colour;
  }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TvxEditorsExtModules editorsExt_;
  TvxImageList images{nullptr};
  TvxImageComboBox combo{nullptr};
  TEdit other{nullptr};
};

// A click on the editor opens the list and a click on an item takes it:
// its value is the editor's, its image and description are shown.
TEST_F(ImageComboWindow, AClickPicksAnItemWithItsImage) {
  Focus();
  MouseTo(combo.ClientToScreen({40, 12}), true);
  ASSERT_TRUE(PumpUntil([&] { return combo.PopupVisible(); }));
  Pump();
  MouseTo(ItemPoint(2), true);
  ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
  EXPECT_EQ(combo.GetEditValue().AsInteger(), 30);
  EXPECT_EQ(combo.ItemIndex(), 2);
  EXPECT_EQ(Info()->Text, "Cherry");
  EXPECT_EQ(Info()->ImageIndex, 2);
  EXPECT_EQ(ShownImageColour(), kColours[2]);
  // The text stands right of the image.
  EXPECT_GT(Info()->TextRect.Left, Info()->ImageRect.Right);
}

// Down keys and Enter take the item they reach; a typed letter opens the
// list at the item it begins; Up on the closed editor steps back.
TEST_F(ImageComboWindow, KeysStepAndSearchTheItems) {
  Focus();
  EXPECT_TRUE(VarIsNull(combo.GetEditValue()));
  Open();
  Key(VK_DOWN);
  Key(VK_DOWN);
  Accept(VK_RETURN);
  EXPECT_EQ(combo.GetEditValue().AsInteger(), 20);
  EXPECT_EQ(ShownImageColour(), kColours[1]);

  Key('C');
  ASSERT_TRUE(PumpUntil([&] { return combo.PopupVisible(); }));
  Pump();
  EXPECT_EQ(combo.GetComboLookupData()->ListItemIndex(), 2);
  Accept(VK_RETURN);
  EXPECT_EQ(combo.GetEditValue().AsInteger(), 30);
  EXPECT_EQ(Info()->Text, "Cherry");

  Key(VK_UP);
  ASSERT_TRUE(PumpUntil([&] { return combo.ItemIndex() == 1; }));
  EXPECT_EQ(combo.GetEditValue().AsInteger(), 20);
  EXPECT_EQ(ShownImageColour(), kColours[1]);
}

// On the editor with no value, Alt+Down, Down, Down and Enter, typed as
// fast as a person may, choose the second item and close the list; its
// value is the editor's and its description what shows.
TEST_F(ImageComboWindow, AltDownDownDownEnterChoosesOnAnEmptyEditor) {
  Focus();
  EXPECT_TRUE(VarIsNull(combo.GetEditValue()));
  real_input::Keys({{VK_MENU, false}, {VK_DOWN, false}, {VK_DOWN, true}, {VK_MENU, true}, {VK_DOWN, false},
                    {VK_DOWN, true}, {VK_DOWN, false}, {VK_DOWN, true}, {VK_RETURN, false}, {VK_RETURN, true}});
  Pump();
  EXPECT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
  EXPECT_EQ(combo.CloseReason(), pcrAccept);
  EXPECT_EQ(combo.GetEditValue().AsInteger(), 20);
  EXPECT_EQ(Info()->Text, "Banana");
}

// Every row of the open list shows its item's image, from LargeImages when
// set (the editor keeps Images), and its description beside it; the rows
// are as high as the large images, the list as wide as the widest row.
TEST_F(ImageComboWindow, ListRowsShowTheirImages) {
  TvxImageList large(nullptr);
  AddImages(large, 24, true);
  combo.Properties()->SetLargeImages(&large);
  combo.Properties()->Items()->ItemAt(2)->SetDescription("Cherry, the item with the widest description");
  combo.SetItemIndex(0);
  Focus();
  Open();
  EXPECT_EQ(List()->Width(), static_cast<TvxImageComboBoxListBox*>(List())->GetMaxItemWidth());
  Picture list(*List());
  for (int i = 0; i < 3; ++i) {
    const TRect row = List()->ItemRect(i);
    EXPECT_EQ(row.Height(), 26) << i;
    EXPECT_EQ(list.At({row.Left + 1 + 12, row.Top + 13}), kColours[2 - i]) << i;
    // Some text pixels right of the image area, none left of the image.
    int text = 0;
    const COLORREF background = list.At({row.Right - 2, row.Top + 1});
    for (int x = row.Left + 30; x < row.Left + 80; ++x)
      for (int y = row.Top; y < row.Bottom; ++y) text += list.At({x, y}) != background;
    EXPECT_GT(text, 10) << i;
    EXPECT_EQ(list.At({row.Left, row.Top + 13}), background) << i;
  }
  Accept(VK_ESCAPE);
  EXPECT_EQ(ShownImageColour(), kColours[0]);
  combo.Properties()->SetLargeImages(nullptr);
}

// A value no item holds shows the defaults; of two items with one value
// the first is shown; without descriptions the image stands centred
// alone, while the value's display text is still the description.
TEST_F(ImageComboWindow, WhatAValueShows) {
  TvxImageComboBoxProperties* p = combo.Properties();
  p->SetDefaultDescription("None");
  p->SetDefaultImageIndex(1);
  combo.SetEditValue(Variant(int32_t(99)));
  Pump();
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_EQ(Info()->Text, "None");
  EXPECT_EQ(ShownImageColour(), kColours[1]);

  p->Items()->ItemAt(2)->SetValue(Variant(int32_t(20)));
  combo.SetEditValue(Variant(int32_t(20)));
  Pump();
  EXPECT_EQ(combo.ItemIndex(), 1);
  EXPECT_EQ(Info()->Text, "Banana");

  p->SetShowDescriptions(false);
  Pump();
  EXPECT_EQ(Info()->Text, "");
  const TRect client = Info()->ClientRect;
  EXPECT_LE(std::abs(vxRectCenterPoint(Info()->ImageRect).X - vxRectCenterPoint(client).X), 1);
  EXPECT_EQ(ShownImageColour(), kColours[1]);
  EXPECT_EQ(p->GetDisplayTextFor(Variant(int32_t(10)), false, false), "Apple");
  EXPECT_TRUE(p->AreEditValuesEqual(Variant(int32_t(20)), Variant(int32_t(20))));
  EXPECT_FALSE(p->AreEditValuesEqual(Variant(int32_t(10)), Variant(int32_t(20))));
}

// A host paints a value through the editor's view: the image of the item
// holding it, its description beside it, the defaults for no item.
TEST_F(ImageComboWindow, AHostPaintsTheValueWithItsImage) {
  TvxImageComboBoxProperties* p = combo.Properties();
  p->SetDefaultImageIndex(0);
  auto* style = static_cast<TvxCustomEditStyle*>(combo.Style());
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(120, 20);
  TvxCanvas canvas(picture.Canvas());
  std::unique_ptr<TvxCustomEditViewInfo> info = p->GetEditViewInfoClass()();
  auto& shown = static_cast<TvxImageComboBoxViewInfo&>(*info);
  for (const auto& [value, image, text] : {std::tuple{Variant(int32_t(20)), 1, "Banana"},
                                            std::tuple{Variant(int32_t(99)), 0, ""}}) {
    std::unique_ptr<TvxCustomEditViewData> data = p->CreateViewDataObject(style, true);
    data->ApplyValueToViewInfo(&canvas, value, *info);
    data->FillViewInfo(&canvas, TRect(0, 0, 120, 20), TPoint(-1, -1), 0, 0, *info, false);
    info->Draw(&canvas);
    EXPECT_EQ(shown.ImageIndex, image);
    EXPECT_EQ(shown.Text, text);
    EXPECT_EQ(GetPixel(canvas.DeviceContext(), vxRectCenterPoint(shown.ImageRect).X,
                       vxRectCenterPoint(shown.ImageRect).Y),
              kColours[image]);
    EXPECT_EQ(p->GetDisplayTextFor(value, false, false), text);
  }
}

// With MultiLineText a long description wraps: its row grows and the list
// is as wide as the editor.
TEST_F(ImageComboWindow, LongDescriptionsWrapInTheEditorsWidth) {
  TvxImageComboBoxProperties* p = combo.Properties();
  p->Items()->ItemAt(1)->SetDescription("A description much too long for one line of a list this narrow");
  p->SetMultiLineText(true);
  Focus();
  Open();
  EXPECT_EQ(combo.PopupWindow()->Width(), combo.PopupWindow()->GetOwnerScreenBounds().Width());
  EXPECT_GT(List()->ItemRect(1).Height(), 2 * List()->ItemRect(0).Height());
  EXPECT_EQ(List()->ItemRect(0).Height(), List()->ItemRect(2).Height());
  Accept(VK_ESCAPE);
}

// A change of the images is a change of the properties; a freed image
// list is forgotten, also when both settings hold it.
TEST_F(ImageComboWindow, ImageListsThatGoAreForgotten) {
  TvxImageComboBoxProperties p(nullptr);
  int changes = 0;
  p.OnPropertiesChanged = [&](TObject*) { ++changes; };
  p.SetImages(&images);
  changes = 0;
  images.ClearImages();
  EXPECT_EQ(changes, 1);
  auto shared = std::make_unique<TvxImageList>(nullptr);
  p.SetImages(shared.get());
  p.SetLargeImages(shared.get());
  shared.reset();
  EXPECT_EQ(p.Images(), nullptr);
  EXPECT_EQ(p.LargeImages(), nullptr);
}

// The settings and the items (description, image and tag) are written
// when they differ from their defaults and read back alike.
TEST_F(ImageComboWindow, SettingsAndItemsStreamAndReadBack) {
  TvxImageComboBox written(nullptr);
  written.SetName("Written");
  TvxImageComboBoxProperties* p = written.Properties();
  const std::vector<uint8_t> empty = testing_support::FormStreamOf(written);
  p->SetDefaultDescription("None");
  p->SetDefaultImageIndex(2);
  p->SetImageAlign(iaRight);
  p->SetMultiLineText(true);
  p->SetShowDescriptions(false);
  p->SetDropDownRows(5);
  TvxImageComboBoxItem* item = p->Items()->Add();
  item->SetDescription("Plum");
  item->SetImageIndex(1);
  item->SetTag(7);
  p->Items()->Add()->SetDescription("Pear");
  const std::vector<uint8_t> bytes = testing_support::FormStreamOf(written);
  EXPECT_GT(bytes.size(), empty.size());

  TvxImageComboBox back(nullptr);
  testing_support::ReadFormStream(bytes, back);
  TvxImageComboBoxProperties* q = back.Properties();
  EXPECT_EQ(q->DefaultDescription(), "None");
  EXPECT_EQ(q->DefaultImageIndex(), 2);
  EXPECT_EQ(q->ImageAlign(), iaRight);
  EXPECT_TRUE(q->MultiLineText());
  EXPECT_FALSE(q->ShowDescriptions());
  EXPECT_EQ(q->DropDownRows(), 5);
  EXPECT_EQ(q->DropDownListStyle(), lsFixedList);
  ASSERT_EQ(q->Items()->Count(), 2);
  EXPECT_EQ(q->Items()->ItemAt(0)->Description(), "Plum");
  EXPECT_EQ(q->Items()->ItemAt(0)->ImageIndex(), 1);
  EXPECT_EQ(q->Items()->ItemAt(0)->Tag(), 7);
  EXPECT_EQ(q->Items()->ItemAt(1)->ImageIndex(), -1);
  EXPECT_EQ(testing_support::FormStreamOf(back), bytes);
}

// The filter helper the module registers: a fixed list opening at once
// with descriptions, and the equality and list operators only.
TEST_F(ImageComboWindow, FilterRowsChooseAmongTheItems) {
  TvxCustomFilterEditHelperClass helperClass =
      vxFilterEditsController().FindHelper(TvxImageComboBoxProperties::ClassInfo());
  ASSERT_EQ(helperClass, TvxFilterImageComboBoxHelper::ClassInfo());
  const TvxCustomFilterEditHelper& helper = helperClass->Helper();
  EXPECT_EQ(helper.GetAllowedFilterOperators(nullptr, false), 0x606u);
  EXPECT_EQ(helper.GetAllowedFilterOperators(nullptr, true), 0x6606u);
  EXPECT_EQ(helper.GetEditorClassForFilter(), TvxImageComboBox::ClassInfo());

  TvxImageComboBoxProperties* source = combo.Properties();
  source->SetShowDescriptions(false);
  source->SetImmediateDropDown(false);
  TvxImageComboBoxProperties filter(nullptr);
  helper.PrepareFilterProperties(&filter, *source, false);
  EXPECT_EQ(filter.DropDownListStyle(), lsFixedList);
  EXPECT_TRUE(filter.ImmediateDropDown());
  EXPECT_TRUE(filter.ShowDescriptions());
  EXPECT_EQ(filter.Images(), &images);
  ASSERT_EQ(filter.Items()->Count(), 3);
  EXPECT_EQ(filter.Items()->ItemAt(2)->Value().AsInteger(), 30);
}

}  // namespace image_combo_window
