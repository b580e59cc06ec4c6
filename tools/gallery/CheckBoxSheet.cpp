// The check box sheet "checkbox": for every painter and the Black skin, the
// square unchecked, checked and grayed in each box state (normal, hot,
// pressed, disabled), then live check boxes in each look: unchecked,
// checked, grayed, disabled and transparent over a picture.
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "editors/vxCheckBox.h"
#include "editors/vxEditorsModules.h"
#include "foundation/vxLookAndFeelPaintersRegistry.h"
#include "platform/ui/Panel.h"
#include "skins/vdSkinsDefaultPainters.h"
#include "tools/ColorContrast.h"
#include "tools/gallery/Gallery.h"

namespace check_box_sheet {

using gallery::Caption;
using gallery::TPaintedArea;

struct NamedLook {
  const char* Name;
  TvxLookAndFeelKind Kind;
  bool Native;
  const char* Skin;
};

const NamedLook kLooks[] = {
    {"Standard", lfStandard, false, ""}, {"Flat", lfFlat, false, ""},        {"UltraFlat", lfUltraFlat, false, ""},
    {"Office11", lfOffice11, false, ""}, {"Native", lfStandard, true, ""}, {"Black skin", lfStandard, false, "Black"},
};
constexpr int kLooksCount = int(std::size(kLooks));
const char* const kCheckNames[] = {"unchecked", "checked", "grayed"};
const char* const kBoxNames[] = {"normal", "hot", "pressed", "disabled"};

void ApplyLook(TvxLookAndFeel* lookAndFeel, const NamedLook& look) {
  lookAndFeel->SetKind(look.Kind);
  lookAndFeel->SetNativeStyle(look.Native);
  lookAndFeel->SetSkinName(look.Skin);
}

const bool checkBoxRegistered = gallery::RegisterSheet("checkbox", [](TForm* page) {
  gallery::StartSkins();
  page->SetColor(clBtnFace);
  constexpr int kLeft = 92, kTop = 36, kColumn = 30, kGroup = 4 * kColumn + 16, kRow = 28, kSquare = 20;
  // The looks come from hidden boxes.
  auto* holder = new TForm(page);
  // Each look's square as its box lays it out: the skin, the theme or the
  // editor's own frame in the look's border style.
  struct TSquareLook {
    TvxLookAndFeelPainterClass Skin;
    bool Native;
    TvxEditBorderStyle FrameStyle;
    TSize Size;
  };
  std::vector<TSquareLook> squares;
  for (const NamedLook& look : kLooks) {
    auto* box = new TvxCheckBox(holder);
    ApplyLook(box->Style()->GetLookAndFeel(), look);
    box->CheckRect();  // lays the view info out
    const TvxCustomCheckBoxViewInfo* info = box->CheckViewInfo();
    squares.push_back({info->SkinPainter, info->NativeStyle, info->FrameStyle,
                       vxCheckMarkSize(nullptr, 0, info->SkinPainter, info->NativeStyle)});
  }
  new TPaintedArea(page, TRect(0, 0, gallery::kPageWidth, kTop + kLooksCount * kRow), [squares](TCanvas* c) {
    TvxCanvas canvas(c);
    for (int state = 0; state < 3; ++state) {
      Caption(c, kLeft + state * kGroup, 2, kCheckNames[state]);
      for (int box = 0; box < 4; ++box) Caption(c, kLeft + state * kGroup + box * kColumn, 18, String(kBoxNames[box], 3));
    }
    for (int look = 0; look < kLooksCount; ++look) {
      const int y = kTop + look * kRow;
      Caption(c, 4, y + 2, kLooks[look].Name);
      const TSquareLook& square = squares[size_t(look)];
      const TColor background = square.Skin ? square.Skin->ContentColor() : clBtnFace;
      for (int state = 0; state < 3; ++state)
        for (int box = 0; box < 4; ++box) {
          const int x = kLeft + state * kGroup + box * kColumn;
          canvas.FillAreaWithColor(Bounds(x - 2, y - 2, kSquare + 4, kSquare + 4), background);
          vxDrawCheckBoxSquare(&canvas, Bounds(x, y, square.Size.cx, square.Size.cy), TvxCheckBoxState(state),
                               TvxCheckBoxBoxState(box), nullptr, 0, square.FrameStyle, square.Native, clBtnShadow,
                               background, true, false, false, true, square.Skin, nssGrayedChecked);
        }
    }
  });
  for (int look = 0; look < kLooksCount; ++look) {
    const int y = kTop + look * kRow;
    // A control's outline reads at 3:1: the unchecked square, with the
    // ground around it.
    const TSize size = squares[size_t(look)].Size;
    gallery::ExpectReadable(Bounds(kLeft - 2, y - 2, size.cx + 4, size.cy + 4), colorcontrast::kLegible,
                            String(kLooks[look].Name) + ": the unchecked square's outline");
    gallery::ExpectDifferent(Bounds(kLeft, y, kSquare, kSquare), Bounds(kLeft + kGroup, y, kSquare, kSquare),
                             String(kLooks[look].Name) + ": unchecked and checked");
    // Checked: the theme draws an unchecked square the same enabled or not.
    gallery::ExpectDifferent(Bounds(kLeft + kGroup, y, kSquare, kSquare),
                             Bounds(kLeft + kGroup + 3 * kColumn, y, kSquare, kSquare),
                             String(kLooks[look].Name) + ": normal and disabled");
  }
  // Live boxes, low on the page, away from the pointer.
  const int liveTop = kTop + kLooksCount * kRow + 24;
  new TPaintedArea(page, TRect(0, liveTop, gallery::kPageWidth, liveTop + 16), [](TCanvas* c) {
    Caption(c, 4, 2, "Live check boxes in each look: unchecked, checked, grayed, disabled, transparent over a picture");
  });
  for (int look = 0; look < kLooksCount; ++look) {
    const int y = liveTop + 20 + look * 30;
    auto* panel = new TPanel(page);
    panel->SetParent(page);
    panel->SetBounds(4, y, 5 * 150 + 8, 26);
    panel->SetBevelOuter(bvNone);
    if (*kLooks[look].Skin) {
      TvxLookAndFeelPainterClass skin = nullptr;
      vxGetStylePainterRegistry()->FindPainterByName(kLooks[look].Skin, skin);
      if (skin) panel->SetColor(skin->ContentColor());
    }
    // The transparent box stands over a picture painted on its parent.
    new TPaintedArea(panel, Bounds(4 + 4 * 150, 0, 144, 26), [](TCanvas* c) {
      for (int x = 0; x < 144; x += 8) {
        c->Brush()->SetColor(x % 16 ? TColor(RGB(120, 160, 200)) : TColor(RGB(200, 150, 90)));
        c->FillRect(Bounds(x, 0, 8, 26));
      }
    });
    for (int i = 0; i < 5; ++i) {
      auto* box = new TvxCheckBox(page);
      box->SetParent(panel);
      box->SetBounds(4 + i * 150, 2, 144, 21);
      ApplyLook(box->Style()->GetLookAndFeel(), kLooks[look]);
      box->SetTabStop(false);
      static const char* const kCaptions[] = {"&Unchecked", "&Checked", "&Grayed", "&Disabled", "&Transparent"};
      box->SetCaption(kCaptions[i]);
      if (i == 1 || i == 4) box->SetState(cbsChecked);
      if (i == 2) box->SetState(cbsGrayed);
      if (i == 3) box->SetEnabled(false);
      if (i == 4) box->SetTransparent(true);
    }
  }
  // Boxes painted in place by a host through the view info, without a
  // control (unchecked, checked, grayed), then boxes that size themselves
  // to a wrapped caption and one with the square on the right.
  const int hostTop = liveTop + 20 + kLooksCount * 30 + 8;
  new TPaintedArea(page, TRect(0, hostTop, gallery::kPageWidth, hostTop + 16), [](TCanvas* c) {
    Caption(c, 4, 2, "Painted in place by a host: unchecked, checked, grayed;  auto size with MultiLine;  right aligned");
  });
  for (int look = 0; look < kLooksCount; ++look) {
    const int y = hostTop + 20 + look * 44;
    auto* panel = new TPanel(page);
    panel->SetParent(page);
    panel->SetBounds(4, y, gallery::kPageWidth - 8, 42);
    panel->SetBevelOuter(bvNone);
    TColor face = clBtnFace;
    if (*kLooks[look].Skin) {
      TvxLookAndFeelPainterClass skin = nullptr;
      vxGetStylePainterRegistry()->FindPainterByName(kLooks[look].Skin, skin);
      if (skin) face = skin->ContentColor();
      panel->SetColor(face);
    }
    auto* source = new TvxCheckBox(holder);
    auto style = std::make_shared<TvxCustomEditStyle>(nullptr, cssNormal, nullptr, true);
    style->SetColor(face);
    ApplyLook(style->GetLookAndFeel(), kLooks[look]);
    new TPaintedArea(panel, Bounds(0, 0, 3 * 44, 42), [source, style](TCanvas* c) {
      TvxCanvas canvas(c);
      for (int state = 0; state < 3; ++state) {
        TvxCustomCheckBoxProperties* properties = source->CheckProperties();
        std::unique_ptr<TvxCustomEditViewInfo> info = properties->GetEditViewInfoClass()();
        std::unique_ptr<TvxCustomEditViewData> data = properties->CreateViewDataObject(style.get(), true);
        data->ApplyValueToViewInfo(&canvas, properties->StateValue(state), *info);
        data->FillViewInfo(&canvas, Bounds(state * 44, 0, 40, 24), TPoint(-1, -1), 0, 0, *info, false);
        info->Draw(&canvas);
      }
    });
    auto* wrapped = new TvxCheckBox(page);
    wrapped->SetParent(panel);
    wrapped->SetTabStop(false);
    ApplyLook(wrapped->Style()->GetLookAndFeel(), kLooks[look]);
    wrapped->CheckProperties()->SetMultiLine(true);
    wrapped->SetBounds(150, 0, 190, 20);
    wrapped->SetCaption("J'accepte le contrat d'utilisation et ses conditions");
    wrapped->SetState(cbsChecked);
    auto* right = new TvxCheckBox(page);
    right->SetParent(panel);
    right->SetTabStop(false);
    ApplyLook(right->Style()->GetLookAndFeel(), kLooks[look]);
    right->CheckProperties()->GetAlignment()->SetHorz(taRightJustify);
    right->SetBounds(360, 0, 160, 20);
    right->SetCaption("&Right aligned");
    if (!*kLooks[look].Skin) continue;
    // The skin's boxes on a light parent: the caption must read there too,
    // painted by the box and seen through it.
    auto* light = new TPanel(page);
    light->SetParent(panel);
    light->SetBounds(540, 0, 440, 40);
    light->SetBevelOuter(bvNone);
    light->SetColor(TColor(RGB(0xF5, 0xF5, 0xF5)));
    for (int i = 0; i < 2; ++i) {
      auto* box = new TvxCheckBox(page);
      box->SetParent(light);
      box->SetTabStop(false);
      ApplyLook(box->Style()->GetLookAndFeel(), kLooks[look]);
      box->SetBounds(8 + i * 210, 8, 200, 20);
      box->SetCaption(i ? "On a light form, &transparent" : "On a light &form");
      box->SetTransparent(i == 1);
      box->SetState(cbsChecked);
    }
  }
  gallery::ExpectDifferent(Bounds(4, hostTop + 20, 40, 24), Bounds(48, hostTop + 20, 40, 24),
                           "in place: unchecked and checked");
});

}  // namespace check_box_sheet
