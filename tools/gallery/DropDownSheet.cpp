// The drop-down editors' sheet ("drop_down_editors"): for every painter,
// the native theme and the Black skin, a combo box with its list open
// under it (the chosen item selected), a sizeable combo list with its
// grip and its button held pressed while open, a popup edit with the
// panel it hosts open under it (on the Black row skinned by the skinned
// forms, as a program's panels are), and two closed fixed lists: one focused
// (its text on the selection bar), one whose item the program draws. Each
// popup follows the look of its editor.
#include <algorithm>
#include <memory>
#include <vector>

#include "editors/vxComboBox.h"
#include "editors/vxPopupEdit.h"
#include "foundation/vxGraphics.h"
#include "foundation/vxScrollBar.h"
#include "platform/ui/Panel.h"
#include "skins/vdSkinsFormController.h"
#include "tools/gallery/Gallery.h"
#include "tools/gallery/Looks.h"
#include "tools/gallery/PopupPicture.h"

namespace drop_down_sheet {

using gallery::Caption;
using gallery::ExpectDifferent;

using gallery::TLook;
constexpr auto& kLooks = gallery::kPainterLooks;

constexpr int kColumnWidth = 250, kRowHeight = 120, kTop = 20, kEditWidth = 140;

// Editors whose popup the sheet lays out without opening it on the
// screen; a combo box drawn as open or as focused.
class TSheetCombo : public TvxComboBox {
 public:
  using TvxComboBox::TvxComboBox;
  void LayOutPopup() {
    PositionPopupWindow();
    SetLookupClientRect(PopupWindow()->ViewInfo()->ClientRect);
    drawnOpen_ = true;
    RecalculateAtCursor();
  }
  void DrawFocused() { drawnFocused_ = true; }
  bool HasInputFocus() override { return drawnFocused_; }
  void FillViewDataParams(TvxCustomEditViewData& data) override {
    TvxComboBox::FillViewDataParams(data);
    if (auto* dropDown = dynamic_cast<TvxCustomDropDownEditViewData*>(&data)) dropDown->PopupOpen = drawnOpen_;
  }

 private:
  bool drawnOpen_ = false;
  bool drawnFocused_ = false;
};

class TSheetPopupEdit : public TvxPopupEdit {
 public:
  using TvxPopupEdit::TvxPopupEdit;
  void LayOutPopup() { PositionPopupWindow(); }
};

TSheetCombo* AddCombo(TForm* page, const TLook& look, int x, int y, bool sizeable) {
  auto* combo = new TSheetCombo(page);
  gallery::ApplyLook(combo->Style()->GetLookAndFeel(), look);
  combo->SetParent(page);
  combo->SetBounds(x, y, kEditWidth, 21);
  TvxComboBoxProperties* p = combo->Properties();
  for (const char* item : {"Apple", "Banana", "Cherry", "Damson", "Elderberry", "Fig", "Grape"}) p->GetItems()->Add(item);
  p->SetDropDownRows(sizeable ? 3 : 5);
  p->SetDropDownSizeable(sizeable);
  p->SetDropDownButtonStaysPressed(sizeable);
  combo->SetItemIndex(1);
  combo->HandleNeeded();
  combo->LayOutPopup();
  combo->GetComboLookupData()->SetListItemIndex(sizeable ? 4 : 2);
  gallery::AddPopupPicture(page, combo->PopupWindow(), combo->GetComboLookupData()->List(), x, y + 21);
  return combo;
}

TvxCustomEditPopupWindow* AddPopupEdit(TForm* page, const TLook& look, int x, int y) {
  auto* panel = new TPanel(page);
  panel->SetParent(page);
  panel->SetBounds(-400, 0, 120, 60);
  panel->SetCaption("Hosted panel");
  auto* edit = new TSheetPopupEdit(page);
  gallery::ApplyLook(edit->Style()->GetLookAndFeel(), look);
  edit->SetParent(page);
  edit->SetBounds(x, y, kEditWidth, 21);
  edit->SetEditValue("Popup edit");
  edit->Properties()->SetPopupControl(panel);
  edit->HandleNeeded();
  edit->LayOutPopup();
  gallery::AddPopupPicture(page, edit->PopupWindow(), panel, x, y + 21);
  return edit->PopupWindow();
}

// The panel a popup edit hosts is the program's own control, not the
// editor's: a skin reaches it as it reaches the program's other panels,
// through the skinned forms, from the form that holds it, which is the
// popup while it is hosted. As in the setup program, the skinned forms
// paint the Black row's popup in the skin; the page and the other rows'
// popups stay as the system draws them.
void SkinTheFormsOf(TForm* page, std::vector<TCustomForm*> skinned) {
  auto* controller = new TvdSkinController(page);
  controller->OnSkinForm = [skinned = std::move(skinned)](TObject*, TCustomForm* form, String&, bool& useSkin) {
    useSkin = useSkin && std::find(skinned.begin(), skinned.end(), form) != skinned.end();
  };
  controller->SetSkinName("Black");
}

// Closed fixed lists at x, y: one focused, one with its item drawn by
// the program (a swatch of the fruit's colour before the text).
void AddFixedLists(TForm* page, const TLook& look, int x, int y) {
  static const TColor kSwatches[] = {clGreen, clYellow, clMaroon};
  for (int i = 0; i < 2; ++i) {
    auto* combo = new TSheetCombo(page);
    gallery::ApplyLook(combo->Style()->GetLookAndFeel(), look);
    combo->SetParent(page);
    combo->SetBounds(x, y + i * 36, kEditWidth, 21);
    TvxComboBoxProperties* p = combo->Properties();
    for (const char* item : {"Apple", "Banana", "Cherry"}) p->GetItems()->Add(item);
    p->SetDropDownListStyle(lsFixedList);
    if (i == 0) {
      combo->DrawFocused();
    } else {
      p->OnDrawItem = [p](TvxCustomComboBox*, TvxCanvas* canvas, int index, const TRect& r, UINT) {
        canvas->FillAreaWithColor(r, clDefault);
        if (index < 0) return;
        const int side = r.Height() - 4;
        canvas->FillAreaWithColor(Bounds(r.Left + 2, r.Top + 2, side, side), kSwatches[index % 3]);
        TCanvas* target = canvas->Canvas();
        target->Brush()->SetStyle(bsClear);
        target->TextOut(r.Left + side + 6, r.Top + (r.Height() - target->TextHeight("Zg")) / 2,
                        p->GetItems()->Strings(index));
      };
    }
    combo->SetItemIndex(i == 0 ? 1 : 2);
  }
}

void BuildSheet(TForm* page) {
  gallery::StartSkinnedForms();
  std::vector<TRect> lists, buttons[2];
  std::vector<TCustomForm*> skinned;
  std::vector<TRect> hosted;
  for (size_t l = 0; l < std::size(kLooks); ++l) {
    const int y = kTop + int(l) * kRowHeight;
    new gallery::TPaintedArea(page, TRect(0, y - 16, gallery::kPageWidth, y),
                              [name = kLooks[l].Name](TCanvas* c) { Caption(c, 4, 0, name); });
    TSheetCombo* combo = AddCombo(page, kLooks[l], 4, y, false);
    lists.push_back(vxShiftedRect(TRect(0, 0, combo->PopupWindow()->Width(), combo->PopupWindow()->Height()), 4,
                                  y + 21));
    TSheetCombo* held = AddCombo(page, kLooks[l], 4 + kColumnWidth, y, true);
    for (TSheetCombo* c : {combo, held})
      buttons[c == held].push_back(vxShiftedRect(c->GetViewInfo()->Button(0)->Bounds, c->Left(), c->Top()));
    TvxCustomEditPopupWindow* popup = AddPopupEdit(page, kLooks[l], 4 + 2 * kColumnWidth, y);
    if (*kLooks[l].Skin) skinned.push_back(popup);
    hosted.push_back(vxShiftedRect(popup->ViewInfo()->ClientRect, 4 + 2 * kColumnWidth, y + 21));
    AddFixedLists(page, kLooks[l], 4 + 3 * kColumnWidth, y);
  }
  SkinTheFormsOf(page, std::move(skinned));
  ExpectDifferent(lists[0], lists[5], "the standard and the Black skin's combo list");
  ExpectDifferent(lists[1], lists[2], "the flat and the ultra-flat combo list");
  ExpectDifferent(hosted[0], hosted[5], "the standard and the Black skin's hosted panel");
  // The native theme holds every open combo's button pressed.
  for (size_t l = 0; l < std::size(kLooks); ++l)
    if (!kLooks[l].Native) ExpectDifferent(buttons[0][l], buttons[1][l], "an open combo's button held pressed");
}

const bool registered = gallery::RegisterSheet("drop_down_editors", BuildSheet);

}  // namespace drop_down_sheet
