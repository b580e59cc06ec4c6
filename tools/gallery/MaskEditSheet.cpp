// The masked editor's and the button edit's sheets, one per painter
// (Office11 in its blue scheme) and one for the "Black" skin: a date
// mask with a value, a standard mask showing its blanks and literals, the
// button edit with its ellipsis button, the time editor in 12-hour mode,
// the spin editor with its buttons one over the other, at the right with
// the fast ones and apart at both sides, and lit (the upper button hot,
// a middle one of the row pressed) where adjoining buttons share an edge,
// and the calculator editor, each enabled, disabled and read-only.

#include <algorithm>

#include "editors/vxEditViewInfo.h"
#include "editors/vxFormats.h"
#include "editors_ext/vxButtonEdit.h"
#include "editors_ext/vxCalc.h"
#include "editors_ext/vxSpinEdit.h"
#include "editors_ext/vxTimeEdit.h"
#include "tools/gallery/Gallery.h"
#include "tools/gallery/Looks.h"

namespace mask_edit_sheet {

using gallery::Caption;
using gallery::TPaintedArea;

enum TSheetState { ssNormal, ssDisabled, ssReadOnly, ssCount };
const char* const kStateNames[] = {"normal", "disabled", "read-only"};

enum TRowKind { rkMask, rkButton, rkTime, rkSpin, rkSpinFast, rkSpinApart, rkSpinUpHot, rkSpinFastPressed, rkCalc };

struct TRow {
  const char* Name;
  TRowKind Kind;
  Variant Value;
};

const TRow kRows[] = {
    {"date mask", rkMask, Variant(String("12/25/2024"))},
    {"blanks shown", rkMask, Variant(String("123"))},
    {"button edit", rkButton, Variant(String("text"))},
    {"time edit", rkTime, VarFromDateTime((14 * 3600 + 35 * 60 + 20) / 86400.0)},
    {"spin edit", rkSpin, Variant(42)},
    {"spin, fast", rkSpinFast, Variant(42)},
    {"spin, apart", rkSpinApart, Variant(42)},
    {"spin, up hot", rkSpinUpHot, Variant(42)},
    {"spin, - pressed", rkSpinFastPressed, Variant(42)},
    {"calc edit", rkCalc, Variant(1234.5)},
};

constexpr int kLeft = 110, kColumn = 170, kTop = 24, kRowHeight = 42, kEditWidth = 160;

// A spin editor that shows one of its buttons lit whatever the mouse does.
class TLitSpinEdit : public TvxSpinEdit {
 public:
  TLitSpinEdit(TComponent* owner, int kind, TvxEditButtonState state) : TvxSpinEdit(owner), kind_(kind), state_(state) {}
  bool RecalculateState(TPoint p, int buttonCode, bool mouseEvent, TShiftState shift) override {
    GetViewInfo()->ButtonStateHandler = [this](TObject*, int index, TvxEditButtonState& state) {
      if (state != ebstDisabled && index == kind_) state = state_;
    };
    return TvxSpinEdit::RecalculateState(p, buttonCode, mouseEvent, shift);
  }

 private:
  int kind_;
  TvxEditButtonState state_;
};

TvxCustomMaskEdit* MakeEdit(TForm* page, size_t row) {
  const TRowKind kind = kRows[row].Kind;
  if (kind == rkButton) return new TvxButtonEdit(page);
  if (kind == rkCalc) return new TvxCalcEdit(page);
  if (kind == rkSpinUpHot) return new TLitSpinEdit(page, skIncrement, ebstHot);
  if (kind == rkSpinFastPressed) {
    auto* edit = new TLitSpinEdit(page, skDecrement, ebstPressed);
    edit->Properties()->SpinButtons()->SetPosition(sbpHorzRight);
    edit->Properties()->SpinButtons()->SetShowFastButtons(true);
    return edit;
  }
  if (kind == rkSpin || kind == rkSpinFast || kind == rkSpinApart) {
    auto* edit = new TvxSpinEdit(page);
    TvxSpinEditButtons* buttons = edit->Properties()->SpinButtons();
    if (kind == rkSpinFast) {
      buttons->SetPosition(sbpHorzRight);
      buttons->SetShowFastButtons(true);
    }
    if (kind == rkSpinApart) buttons->SetPosition(sbpHorzLeftRight);
    return edit;
  }
  if (kind == rkTime) {
    auto* edit = new TvxTimeEdit(page);
    edit->Properties()->SetUse24HourFormat(false);
    return edit;
  }
  auto* edit = new TvxMaskEdit(page);
  TvxMaskEditProperties* properties = edit->GetProperties();
  if (row == 0) {
    properties->SetEditMask(vxFormatControllerInstance().DateMaskStandard());
  } else {
    properties->SetEditMask("000-0000;0;_");
    properties->SetAlwaysShowBlanksAndLiterals(true);
  }
  return edit;
}

void BuildSheet(TForm* page, const gallery::TLook& look) {
  if (*look.Skin) gallery::StartSkins();
  if (look.Kind == lfOffice11) gallery::UseOffice11BlueScheme(page);
  new TPaintedArea(page, TRect(0, 0, gallery::kPageWidth, gallery::kPageHeight), [](TCanvas* c) {
    for (int s = 0; s < ssCount; ++s) Caption(c, kLeft + s * kColumn, 6, kStateNames[s]);
    for (size_t r = 0; r < std::size(kRows); ++r) Caption(c, 6, kTop + 4 + int(r) * kRowHeight, kRows[r].Name);
  });
  // A spin with its upper button hot is not a plain one.
  const auto rowOf = [](TRowKind kind) {
    return int(std::find_if(std::begin(kRows), std::end(kRows), [kind](const TRow& r) { return r.Kind == kind; }) -
               std::begin(kRows));
  };
  gallery::ExpectDifferent(vxRectFromBounds(kLeft, kTop + rowOf(rkSpin) * kRowHeight, kEditWidth, 21),
                           vxRectFromBounds(kLeft, kTop + rowOf(rkSpinUpHot) * kRowHeight, kEditWidth, 21),
                           "the spin edit plain and with its upper button hot");
  for (size_t r = 0; r < std::size(kRows); ++r) {
    TRect normal;
    for (int s = 0; s < ssCount; ++s) {
      TvxCustomMaskEdit* edit = MakeEdit(page, r);
      // No edit takes the page's first focus: each shows its state alone.
      edit->SetTabStop(false);
      edit->SetParent(page);
      edit->SetBounds(kLeft + s * kColumn, kTop + int(r) * kRowHeight, kEditWidth, 21);
      TvxLookAndFeel* lookAndFeel = static_cast<TvxCustomEditStyle*>(edit->Style())->GetLookAndFeel();
      lookAndFeel->SetKind(look.Kind);
      lookAndFeel->SetNativeStyle(look.Native);
      if (*look.Skin) lookAndFeel->SetSkinName(look.Skin);
      edit->SetEditValue(kRows[r].Value);
      if (s == ssDisabled) edit->SetEnabled(false);
      if (s == ssReadOnly) edit->Properties()->SetReadOnly(true);
      edit->RefreshFromCursor(false);
      if (s == ssNormal)
        normal = edit->BoundsRect();
      else if (s == ssDisabled)
        gallery::ExpectDifferent(normal, edit->BoundsRect(), String(kRows[r].Name) + ": normal and disabled");
    }
  }
}

const bool registered = gallery::RegisterSheetPerLook("maskedit", BuildSheet);

}  // namespace mask_edit_sheet
