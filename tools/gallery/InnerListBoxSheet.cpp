// The inner list box sheet "inner_list_box": for every painter and the
// Black skin, an owner-drawn list box with a selected item and the painted
// scroll bar of its look; a multi-select one with three items
// selected; and one whose items a drawing handler paints (a colour swatch
// before the text).
#include <iterator>

#include "foundation/vxContainerListBox.h"
#include "tools/gallery/Gallery.h"
#include "tools/gallery/Looks.h"

namespace inner_list_box_sheet {

using gallery::Caption;
using gallery::TPaintedArea;

const char* const kColourNames[] = {"Rouge", "Vert", "Bleu", "Jaune", "Cyan", "Magenta", "Gris", "Noir",
                                    "Blanc", "Orange", "Violet", "Marron"};
const TColor kColours[] = {clRed, clLime, clBlue, clYellow, clAqua, clFuchsia, clGray, clBlack,
                           clWhite, RGBColor(255, 128, 0), RGBColor(128, 0, 160), RGBColor(128, 64, 0)};

TvxCustomInnerListBox* AddList(TForm* page, const gallery::TLook& look, const TRect& bounds, bool multiSelect) {
  auto* list = new TvxCustomInnerListBox(page);
  list->SetParent(page);
  list->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  list->SetStyle(lbOwnerDrawFixed);
  list->SetItemHeight(18);
  list->SetMultiSelect(multiSelect);
  gallery::ApplyLook(list->LookAndFeel(), look);
  for (const char* name : kColourNames) list->Items()->Add(name);
  return list;
}

const bool registered = gallery::RegisterSheet("inner_list_box", [](TForm* page) {
  gallery::StartSkins();
  page->SetColor(clBtnFace);
  constexpr int kLeft = 110, kTop = 30, kColumn = 290, kRow = 118, kWidth = 140, kHeight = 96;
  new TPaintedArea(page, TRect(0, 0, gallery::kPageWidth, kTop), [](TCanvas* c) {
    Caption(c, kLeft, 6, "selected");
    Caption(c, kLeft + kColumn, 6, "multi-select");
    Caption(c, kLeft + 2 * kColumn, 6, "drawing handler");
  });
  for (size_t row = 0; row < std::size(gallery::kPainterLooks); ++row) {
    const gallery::TLook& look = gallery::kPainterLooks[row];
    const int top = kTop + int(row) * kRow;
    new TPaintedArea(page, TRect(0, top, kLeft - 4, top + 20), [&look](TCanvas* c) { Caption(c, 4, 2, look.Name); });

    TvxCustomInnerListBox* single = AddList(page, look, Bounds(kLeft, top, kWidth, kHeight), false);
    single->SetItemIndex(2);

    TvxCustomInnerListBox* multi = AddList(page, look, Bounds(kLeft + kColumn, top, kWidth, kHeight), true);
    for (int i : {0, 2, 3}) multi->SetSelected(i, true);

    TvxCustomInnerListBox* drawn = AddList(page, look, Bounds(kLeft + 2 * kColumn, top, kWidth, kHeight), false);
    drawn->SetItemIndex(1);
    drawn->OnDrawItem = [drawn](TObject*, int index, HDC dc, const TRect& r, UINT state) {
      TCanvas* canvas = drawn->Canvas();
      canvas->FillRect(r);
      canvas->Brush()->SetColor(kColours[index]);
      canvas->FillRect(TRect(r.Left + 2, r.Top + 2, r.Left + 22, r.Bottom - 2));
      canvas->Brush()->SetColor(clBlack);
      canvas->FrameRect(TRect(r.Left + 2, r.Top + 2, r.Left + 22, r.Bottom - 2));
      // In the text colour the list gives the item's state and look.
      canvas->Brush()->SetStyle(bsClear);
      SetBkMode(dc, TRANSPARENT);
      canvas->TextOut(r.Left + 28, r.Top + 2, kColourNames[index]);
    };
    gallery::ExpectDifferent(Bounds(kLeft + 2, top + 2, 100, 14), Bounds(kLeft + 2, top + 2 + 2 * 18, 100, 14),
                             String(look.Name) + ": a selected item against a plain one");
    gallery::ExpectReadable(Bounds(kLeft + 4, top + 2 + 18, 40, 14), 4.5, String(look.Name) + ": a plain item's text");
  }
});

}  // namespace inner_list_box_sheet
