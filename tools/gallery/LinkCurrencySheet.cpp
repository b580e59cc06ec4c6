// The "link_currency_mru" sheet: for every painter and the Black skin, the
// hyperlink editor (normal, focused, disabled, in a link colour of its
// own) and the currency editor (an amount, Null shown as its NullString,
// focused, disabled); below them the MRU editor with its drop-down and
// ellipsis buttons, normal and disabled.

#include "editors_ext/vxCurrencyEdit.h"
#include "editors_ext/vxHyperLinkEdit.h"
#include "editors_ext/vxMRUEdit.h"
#include "tools/gallery/Gallery.h"

namespace link_currency_sheet {

using gallery::Caption;
using gallery::TPaintedArea;

// An editor shown focused or not, whatever the real focus.
template <class E>
class SheetEditor : public E {
 public:
  SheetEditor(TComponent* owner, bool focused) : E(owner), focused_(focused) {}
  bool IsFocusedWithInner() override { return focused_; }

 private:
  bool focused_;
};

struct NamedLook {
  const char* Name;
  TvxLookAndFeelKind Kind;
  bool Native;
  const char* Skin;
};

const NamedLook kLooks[] = {
    {"Standard", lfStandard, false, nullptr}, {"Flat", lfFlat, false, nullptr},
    {"UltraFlat", lfUltraFlat, false, nullptr}, {"Office11", lfOffice11, false, nullptr},
    {"Native", lfStandard, true, nullptr},      {"Black skin", lfStandard, false, "Black"},
};

const char* const kColumns[] = {"link",   "link, focused", "link, disabled", "link colour red",
                                "amount", "Null",          "amount, focused", "amount, disabled"};
constexpr int kLeft = 86, kColumn = 114, kTop = 26, kRow = 44, kWidth = 108;
constexpr int kMRUTop = kTop + 6 * kRow + 20, kMRUColumn = 152, kMRUWidth = 140;

void ApplyLook(TvxCustomEdit* edit, const NamedLook& look) {
  TvxLookAndFeel* lookAndFeel = edit->Style()->GetLookAndFeel();
  lookAndFeel->SetKind(look.Kind);
  lookAndFeel->SetNativeStyle(look.Native);
  if (look.Skin) lookAndFeel->SetSkinName(look.Skin);
}

template <class E>
E* AddEditor(TForm* page, const NamedLook& look, int row, int column, bool focused) {
  auto* edit = new SheetEditor<E>(page, focused);
  edit->SetParent(page);
  edit->SetTabStop(false);
  edit->SetBounds(kLeft + column * kColumn, kTop + row * kRow, kWidth, 21);
  ApplyLook(edit, look);
  return edit;
}

void BuildSheet(TForm* page) {
  gallery::StartSkins();
  page->SetColor(clBtnFace);
  new TPaintedArea(page, TRect(0, 0, gallery::kPageWidth, gallery::kPageHeight), [](TCanvas* c) {
    for (size_t i = 0; i < std::size(kColumns); ++i) Caption(c, kLeft + int(i) * kColumn, 6, kColumns[i]);
    for (size_t r = 0; r < std::size(kLooks); ++r) {
      Caption(c, 6, kTop + 4 + int(r) * kRow, kLooks[r].Name);
      Caption(c, kLeft + int(r) * kMRUColumn, kMRUTop - 16, String("MRU, ") + kLooks[r].Name);
    }
    Caption(c, 6, kMRUTop + 4, "normal");
    Caption(c, 6, kMRUTop + kRow + 4, "disabled");
  });
  for (size_t r = 0; r < std::size(kLooks); ++r) {
    const NamedLook& look = kLooks[r];
    const int row = int(r);
    for (int c = 0; c < 4; ++c) {
      auto* link = AddEditor<TvxHyperLinkEdit>(page, look, row, c, c == 1);
      link->SetEditValue(Variant(String("example.org")));
      if (c == 2) link->SetEnabled(false);
      // A red that reads on the look's ground: no red reads on both white
      // and the Black skin's near-black.
      if (c == 3) link->Properties()->SetLinkColor(look.Skin ? RGBColor(255, 128, 128) : RGBColor(192, 0, 0));
    }
    for (int c = 0; c < 4; ++c) {
      auto* amount = AddEditor<TvxCurrencyEdit>(page, look, row, 4 + c, c == 2);
      amount->Properties()->SetNullString("(none)");
      if (c != 1) amount->SetValue(1234.5);
      if (c == 3) amount->SetEnabled(false);
    }
    for (int state = 0; state < 2; ++state) {
      auto* mru = new TvxMRUEdit(page);
      mru->SetParent(page);
      mru->SetTabStop(false);
      mru->SetBounds(kLeft + row * kMRUColumn, kMRUTop + state * kRow, kMRUWidth, 21);
      ApplyLook(mru, look);
      for (const char* item : {"report.txt", "notes.txt"}) mru->Properties()->GetItems()->Add(item);
      mru->SetEditValue(Variant(String("report.txt")));
      mru->SetEnabled(state == 0);
    }
    // A disabled link keeps its link colour: on some grounds it looks as
    // the enabled one.
    const TRect first = Bounds(kLeft, kTop + row * kRow, kWidth, 21);
    gallery::ExpectDifferent(first, Bounds(kLeft + 3 * kColumn, kTop + row * kRow, kWidth, 21),
                             String(look.Name) + ": link colours");
    gallery::ExpectDifferent(Bounds(kLeft + 4 * kColumn, kTop + row * kRow, kWidth, 21),
                             Bounds(kLeft + 5 * kColumn, kTop + row * kRow, kWidth, 21),
                             String(look.Name) + ": amount and Null");
  }
}

const bool registered = gallery::RegisterSheet("link_currency_mru", BuildSheet, gallery::TSheetLook::Themed);

}  // namespace link_currency_sheet
