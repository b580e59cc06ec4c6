// The calculator's sheets: for every painter ("calc": standard, flat,
// ultra-flat, Office11; "calc_native_skin": the native theme and the
// Black skin) a calculator in each state: as it starts (memory empty, so
// MC and MR grayed), with a value in memory and the 7 key held down, with
// the pointer over 5, showing the error after 5 / 0 =, and disabled. Above
// each, the text of its host, which the calculator itself does not draw.
// The "calc_edit" sheet: the calculator editor in every look with its
// calculator open below it, drawn with the editor's look.
#include <vector>

#include "editors_ext/vxCalc.h"
#include "tools/ColorContrast.h"
#include "tools/gallery/Gallery.h"
#include "tools/gallery/Looks.h"

namespace calc_sheet {

using gallery::Caption;
using gallery::ExpectDifferent;
using gallery::TPaintedArea;

// A calculator with the display and the painter its host would give it,
// put into a state by calls a person's mouse and keys would make.
class SheetCalculator : public TvxCustomCalculator {
 public:
  using TvxCustomCalculator::TvxCustomCalculator;
  String GetDisplayText() override { return display; }
  void SetDisplayText(const String& text) override { display = text; }
  TvxLookAndFeelPainterClass GetPainter() override { return CurrentPainter(); }

  void HoldKey(char c) { KeyPress(c); }
  void PointAt(TvxCalcButtonKind kind) {
    const TRect& r = Button(kind).Bounds;
    HandleMouseMove(0, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  void Press(std::initializer_list<TvxCalcButtonKind> buttons) {
    for (TvxCalcButtonKind b : buttons) ButtonClick(b);
  }

  String display = "0";
};

struct NamedLook {
  const char* Name;
  TvxLookAndFeelKind Kind;
  bool Native;
  const char* Skin;
};

const char* const kStates[] = {"as it starts", "memory held, 7 held down", "pointer over 5", "5 / 0 = : the error",
                               "disabled"};
constexpr int kColumn = 199, kRow = 182, kLeft = 2, kCalcWidth = 196, kCalcHeight = 128;

void BuildSheet(TForm* page, std::initializer_list<NamedLook> looks) {
  int y = 4;
  for (const NamedLook& look : looks) {
    std::vector<SheetCalculator*> calcs;
    for (int state = 0; state < 5; ++state) {
      auto* calc = new SheetCalculator(page);
      calc->SetParent(page);
      calc->SetTabStop(false);
      calc->LookAndFeel()->SetKind(look.Kind);
      calc->LookAndFeel()->SetNativeStyle(look.Native);
      if (look.Skin) calc->LookAndFeel()->SetSkinName(look.Skin);
      calc->SetBounds(kLeft + state * kColumn, y + 44, kCalcWidth, kCalcHeight);
      calcs.push_back(calc);
    }
    calcs[1]->Press({cbNum4, cbNum2, cbMS});
    calcs[1]->HoldKey('7');
    calcs[2]->PointAt(cbNum5);
    calcs[3]->Press({cbNum5, cbDiv, cbNum0, cbEqual});
    calcs[4]->Press({cbNum1, cbNum2, cbDecimal, cbNum5});
    calcs[4]->SetEnabled(false);

    const String title = look.Name;
    new TPaintedArea(page, TRect(0, y, gallery::kPageWidth, y + 42), [title, calcs](TCanvas* c) {
      Caption(c, kLeft + 2, 2, title);
      for (int state = 0; state < 5; ++state) {
        const int x = kLeft + state * kColumn;
        Caption(c, x + 80, 2, kStates[state]);
        const TRect box(x, 18, x + kCalcWidth, 40);
        c->Brush()->SetColor(clWindow);
        c->Pen()->SetColor(clBtnShadow);
        c->Rectangle(box);
        c->Font()->SetColor(clWindowText);
        SetBkMode(c->Handle(), TRANSPARENT);
        const String& text = calcs[size_t(state)]->display;
        c->TextOut(box.Right - 6 - c->TextWidth(text), box.Top + 4, text);
      }
    });

    // What must look different does: in page coordinates.
    auto at = [&](int state, TvxCalcButtonKind kind) {
      TRect r = calcs[size_t(state)]->Button(kind).Bounds;
      const int dx = kLeft + state * kColumn, dy = y + 44;
      return TRect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy);
    };
    const String name = look.Name;
    ExpectDifferent(at(0, cbMR), at(1, cbMR), name + ": MR grayed and MR with a value in memory");
    ExpectDifferent(at(0, cbNum7), at(1, cbNum7), name + ": 7 up and held down");
    if (calcs[2]->GetPainter()->CanHotTrackButtons())
      ExpectDifferent(at(0, cbNum5), at(2, cbNum5), name + ": 5 normal and hot");
    ExpectDifferent(at(0, cbNum1), at(4, cbNum1), name + ": 1 enabled and disabled");
    // Every key's caption reads on its key (MC and MR start grayed, as
    // nothing is in memory), and on the held and the hot key's face.
    for (int kind = 0; kind < kvxCalcButtonCount; ++kind)
      if (kind != cbMC && kind != cbMR)
        gallery::ExpectReadable(vxInflatedRect(at(0, TvxCalcButtonKind(kind)), -2, -2), colorcontrast::kLegible,
                                name + ": the caption of key " + vxCalcButtonCaption(TvxCalcButtonKind(kind)));
    gallery::ExpectReadable(vxInflatedRect(at(1, cbNum7), -2, -2), colorcontrast::kLegible,
                            name + ": the caption of 7 held down");
    gallery::ExpectReadable(vxInflatedRect(at(2, cbNum5), -2, -2), colorcontrast::kLegible,
                            name + ": the caption of 5 under the pointer");
    const int displayTop = y + 18;
    ExpectDifferent(TRect(kLeft, displayTop, kLeft + kCalcWidth, displayTop + 22),
                    TRect(kLeft + 3 * kColumn, displayTop, kLeft + 3 * kColumn + kCalcWidth, displayTop + 22),
                    name + ": 0 and the error shown");
    y += kRow;
  }
}

const bool registered = gallery::RegisterSheet("calc", [](TForm* page) {
  BuildSheet(page, {{"Standard", lfStandard, false, nullptr},
                    {"Flat", lfFlat, false, nullptr},
                    {"UltraFlat", lfUltraFlat, false, nullptr},
                    {"Office11", lfOffice11, false, nullptr}});
});

const bool registeredNativeAndSkin = gallery::RegisterSheet(
    "calc_native_skin",
    [](TForm* page) {
      gallery::StartSkins();
      BuildSheet(page, {{"Native theme", lfStandard, true, nullptr}, {"Black skin", lfStandard, false, "Black"}});
    },
    gallery::TSheetLook::Themed);

void BuildEditSheet(TForm* page) {
  gallery::StartSkins();
  constexpr int kCellWidth = 330, kCellHeight = 250;
  int index = 0;
  for (const gallery::TLook& look : gallery::kPainterLooks) {
    const int x = 8 + (index % 3) * kCellWidth, y = 4 + (index / 3) * kCellHeight;
    ++index;
    auto* edit = new TvxCalcEdit(page);
    edit->SetParent(page);
    edit->SetTabStop(false);
    edit->SetBounds(x, y + 20, 200, 21);
    gallery::ApplyLook(static_cast<TvxCustomEditStyle*>(edit->Style())->GetLookAndFeel(), look);
    edit->SetValue(12.5);
    edit->RefreshFromCursor(false);
    // The open popup's calculator, where the popup puts it: under the
    // editor, in the editor's font and look.
    auto* calc = new TvxPopupCalculator(edit);
    calc->SetEdit(edit);
    calc->SetParent(page);
    calc->SetTabStop(false);
    calc->SetAutoFontSize(false);
    calc->Font()->Assign(edit->GetStyledFont());
    calc->SetBounds(x, y + 43, 200, 131);
    const String title = look.Name;
    new TPaintedArea(page, TRect(x, y, x + kCellWidth - 10, y + 18),
                     [title](TCanvas* c) { Caption(c, 2, 2, title); });
  }
}

const bool registeredEdit = gallery::RegisterSheet("calc_edit", BuildEditSheet, gallery::TSheetLook::Themed);

}  // namespace calc_sheet
