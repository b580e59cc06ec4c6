// The image combo box's sheet ("image_combo"): for every painter, the
// native theme and the Black skin, the editor showing an item with its
// image (normal, focused, disabled, without its description, the image on
// the right) and an editor with its list open under it, every row with its
// image and the chosen item selected.
#include "editors_ext/vxImageComboBox.h"
#include "tools/gallery/Gallery.h"
#include "tools/gallery/Looks.h"
#include "tools/gallery/PopupPicture.h"

namespace image_combo_sheet {

using gallery::Caption;
using gallery::ExpectDifferent;
using gallery::TLook;

constexpr auto& kLooks = gallery::kPainterLooks;
const char* const kColumns[] = {"normal", "focused", "disabled", "no description", "image right", "open"};
constexpr int kLeft = 90, kColumn = 134, kTop = 24, kRow = 112, kWidth = 124;

// An editor shown focused or not, whatever the real focus; its popup laid
// out without opening on the screen.
class TSheetImageCombo : public TvxImageComboBox {
 public:
  TSheetImageCombo(TComponent* owner, bool focused) : TvxImageComboBox(owner), focused_(focused) {}
  bool HasInputFocus() override { return focused_; }
  void LayOutPopup() {
    PositionPopupWindow();
    SetLookupClientRect(PopupWindow()->ViewInfo()->ClientRect);
  }

 private:
  bool focused_;
};

// Three 16 x 16 pictures: a red circle, a green square and a blue
// diamond, each with a dark outline, on a transparent ground.
TvxImageList* MakeImages(TForm* page) {
  constexpr TColor kMask = TColor(0xFF00FF);
  auto* images = new TvxImageList(page);
  images->SetSize(16, 16);
  const TColor fills[] = {TColor(0x3030D0), TColor(0x30A030), TColor(0xD05030)};
  for (int i = 0; i < 3; ++i) {
    TBitmap image;
    image.SetPixelFormat(pf24bit);
    image.SetSize(16, 16);
    TCanvas* c = image.Canvas();
    c->Brush()->SetColor(kMask);
    c->FillRect(TRect(0, 0, 16, 16));
    c->Brush()->SetColor(fills[i]);
    c->Pen()->SetColor(TColor(0x202020));
    if (i == 0) c->Ellipse(TRect(1, 1, 15, 15));
    if (i == 1) c->Rectangle(2, 2, 14, 14);
    if (i == 2) {
      const TPoint diamond[] = {{8, 1}, {15, 8}, {8, 15}, {1, 8}};
      c->Polygon(diamond, 4);
    }
    images->AddWithMaskColor(&image, kMask);
  }
  return images;
}

TSheetImageCombo* AddCombo(TForm* page, TvxImageList* images, const TLook& look, int row, int column) {
  auto* combo = new TSheetImageCombo(page, column == 1);
  gallery::ApplyLook(combo->Style()->GetLookAndFeel(), look);
  combo->SetParent(page);
  combo->SetTabStop(false);
  combo->SetBounds(kLeft + column * kColumn, kTop + row * kRow, kWidth, 21);
  TvxImageComboBoxProperties* p = combo->Properties();
  p->SetImages(images);
  const char* names[] = {"Tomato", "Basil", "Blueberry"};
  for (int i = 0; i < 3; ++i) {
    TvxImageComboBoxItem* item = p->Items()->Add();
    item->SetDescription(names[i]);
    item->SetValue(Variant(int32_t(i)));
  }
  combo->SetEditValue(Variant(int32_t(column == 5 ? 2 : 1)));
  if (column == 2) combo->SetEnabled(false);
  if (column == 3) p->SetShowDescriptions(false);
  if (column == 4) p->SetImageAlign(iaRight);
  return combo;
}

TRect CellRect(int row, int column) { return Bounds(kLeft + column * kColumn, kTop + row * kRow, kWidth, 21); }

void BuildSheet(TForm* page) {
  gallery::StartSkins();
  TvxImageList* images = MakeImages(page);
  new gallery::TPaintedArea(page, TRect(0, 0, gallery::kPageWidth, kTop), [](TCanvas* c) {
    for (size_t i = 0; i < std::size(kColumns); ++i) Caption(c, kLeft + int(i) * kColumn, 6, kColumns[i]);
  });
  TRect lists[std::size(kLooks)];
  for (size_t l = 0; l < std::size(kLooks); ++l) {
    const int row = int(l);
    new gallery::TPaintedArea(page, Bounds(0, kTop + row * kRow, kLeft, 21),
                              [name = kLooks[l].Name](TCanvas* c) { Caption(c, 4, 4, name); });
    for (int column = 0; column < 5; ++column) AddCombo(page, images, kLooks[l], row, column);
    TSheetImageCombo* open = AddCombo(page, images, kLooks[l], row, 5);
    open->HandleNeeded();
    open->LayOutPopup();
    open->GetComboLookupData()->SetListItemIndex(2);
    const TRect cell = CellRect(row, 5);
    gallery::AddPopupPicture(page, open->PopupWindow(), open->GetComboLookupData()->List(), cell.Left,
                             cell.Bottom);
    lists[l] = Bounds(cell.Left, cell.Bottom, open->PopupWindow()->Width(), open->PopupWindow()->Height());
    const String name = kLooks[l].Name;
    ExpectDifferent(CellRect(row, 0), CellRect(row, 2), name + ": normal and disabled");
    ExpectDifferent(CellRect(row, 0), CellRect(row, 3), name + ": with and without the description");
    ExpectDifferent(CellRect(row, 0), CellRect(row, 4), name + ": image left and right");
  }
  ExpectDifferent(lists[0], lists[5], "the standard and the Black skin's image list");
}

const bool registered = gallery::RegisterSheet("image_combo", BuildSheet);

}  // namespace image_combo_sheet
