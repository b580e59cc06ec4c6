// The edit popup's sheet: for every painter, the native theme and the
// Black skin, a popup of each border style, one with a client edge and a
// shadow, and two with the panel: grip and close button below (opened
// under its editor) and above (opened over it), the close button hot in
// the second. Each popup follows the look of an editor set to the row's
// look.
#include <memory>
#include <vector>

#include "editors/vxEditPopup.h"
#include "foundation/vxGraphics.h"
#include "tools/gallery/Gallery.h"

namespace edit_popup_sheet {

using gallery::Caption;
using gallery::ExpectDifferent;
using gallery::TPaintedArea;

struct NamedLook {
  const char* Name;
  TvxLookAndFeelKind Kind;
  bool Native;
  const char* Skin;
};

struct Column {
  const char* Name;
  TvxEditPopupBorderStyle Style;
  bool ClientEdge, Shadow, Panel;
  TvxPopupGripCorner Corner;
};

const Column kColumns[] = {
    {"3-D", epbsFrame3D, false, false, false, pgcBottomRight},
    {"flat", epbsFlat, false, false, false, pgcBottomRight},
    {"single", epbsSingle, false, false, false, pgcBottomRight},
    {"default", epbsDefault, false, false, false, pgcBottomRight},
    {"3-D, edge, shadow", epbsFrame3D, true, true, false, pgcBottomRight},
    {"single, panel below", epbsSingle, false, true, true, pgcBottomRight},
    {"3-D, panel above", epbsFrame3D, true, false, true, pgcTopRight},
};

const NamedLook kLooks[] = {
    {"Standard", lfStandard, false, nullptr}, {"Flat", lfFlat, false, nullptr},
    {"Ultra-flat", lfUltraFlat, false, nullptr}, {"Office11", lfOffice11, false, nullptr},
    {"Native theme", lfStandard, true, nullptr}, {"Black skin", lfStandard, false, "Black"},
};

constexpr int kColumnWidth = 140, kRowHeight = 118, kPopupWidth = 128, kPopupHeight = 88, kTop = 22;

// A popup made to show a corner and a close-button state, painted where
// the sheet wants it rather than opened on the screen.
class SheetPopup : public TvxCustomEditPopupWindow {
 public:
  using TvxCustomEditPopupWindow::TvxCustomEditPopupWindow;
  void HoverClose() {
    CalculateViewInfo();
    const TRect r = CloseButtonRect();
    MouseMove(0, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
};

// The popups, while the page lives.
class TSheetState : public TComponent {
 public:
  using TComponent::TComponent;

  std::vector<std::unique_ptr<SheetPopup>> popups;
};

void BuildSheet(TForm* page) {
  gallery::StartSkins();
  auto state = new TSheetState(page);
  std::vector<SheetPopup*> popups;
  for (size_t l = 0; l < std::size(kLooks); ++l) {
    const NamedLook& look = kLooks[l];
    // The editor the row's popups belong to: off the page's painted area.
    auto edit = new TvxContainer(page);
    edit->SetParent(page);
    edit->SetBounds(-200, 0, 100, 21);
    TvxLookAndFeel* lf = edit->Style()->GetLookAndFeel();
    lf->SetKind(look.Kind);
    lf->SetNativeStyle(look.Native);
    if (look.Skin) lf->SetSkinName(look.Skin);
    for (const Column& column : kColumns) {
      auto popup = state->popups.emplace_back(std::make_unique<SheetPopup>(edit)).get();
      // As a drop-down editor makes its popup: the editor style's look is
      // the master of the popup's.
      popup->Style()->GetLookAndFeel()->ChangeMaster(lf);
      popup->SetBorderStyle(column.Style);
      popup->SetNativeStyle(look.Native);
      popup->SetClientEdge(column.ClientEdge);
      popup->SetShadow(column.Shadow);
      popup->SetSysPanelStyle(column.Panel);
      popup->SetSizeable(column.Panel);
      popup->SetCloseButtonVisible(column.Panel);
      popup->SetGripCorner(column.Corner);
      popup->SetBounds(-1000, -1000, kPopupWidth, kPopupHeight);
      popup->HandleNeeded();
      if (column.Corner == pgcTopRight) popup->HoverClose();
      popups.push_back(popup);
    }
  }
  new TPaintedArea(page, TRect(0, 0, gallery::kPageWidth, gallery::kPageHeight), [popups](TCanvas* c) {
    for (size_t i = 0; i < std::size(kColumns); ++i) Caption(c, 4 + int(i) * kColumnWidth, 2, kColumns[i].Name);
    for (size_t l = 0; l < std::size(kLooks); ++l) {
      const int y = kTop + int(l) * kRowHeight;
      Caption(c, 4, y, kLooks[l].Name);
      for (size_t i = 0; i < std::size(kColumns); ++i)
      {
        TBitmap picture;
        picture.SetSize(kPopupWidth, kPopupHeight);
        TvxCanvas canvas(picture.Canvas());
        popups[l * std::size(kColumns) + i]->PaintPopup(&canvas);
        c->Draw(4 + int(i) * kColumnWidth, y + 16, &picture);
      }
    }
  });
  auto at = [](size_t look, size_t column) {
    const int x = 4 + int(column) * kColumnWidth, y = kTop + int(look) * kRowHeight + 16;
    return TRect(x, y, x + kPopupWidth, y + kPopupHeight);
  };
  ExpectDifferent(at(0, 0), at(0, 1), "3-D and flat borders");
  ExpectDifferent(at(0, 2), at(0, 3), "single and no border");
  ExpectDifferent(at(0, 5), at(5, 5), "the standard and the Black skin's popup");
  ExpectDifferent(at(0, 5), at(1, 5), "the standard and the flat painter's close button");
}

const bool registered = gallery::RegisterSheet("edit_popup", BuildSheet);

}  // namespace edit_popup_sheet
