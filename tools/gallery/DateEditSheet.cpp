// The date editor's sheet ("date_edit"): for every painter, the native
// theme and the Black skin, a date editor holding 2021-05-11 14:30 with its
// calendar open under it (the 11th selected and framed as today, week
// numbers on), as the popup shows it after the button was pressed. The
// clock of the sheet stands still at that moment.
#include "editors_ext/vxDateEdit.h"
#include "foundation/vxGraphics.h"
#include "tools/gallery/Gallery.h"
#include "tools/gallery/Looks.h"

namespace date_edit_sheet {

using gallery::Caption;
using gallery::TLook;
constexpr auto& kLooks = gallery::kPainterLooks;

const TDateTime kNow = EncodeDate(2021, 5, 11) + EncodeTime(14, 30, 0, 0);
constexpr int kColumnWidth = 330, kRowHeight = 350, kTop = 20, kEditWidth = 150;

// A date editor whose popup the sheet lays out without showing it.
class TSheetDateEdit : public TvxDateEdit {
 public:
  using TvxDateEdit::TvxDateEdit;
  void LayOutPopup() {
    CreateCalendar();
    GetActiveProperties()->SetPopupControl(Calendar());
    PositionPopupWindow();
  }
};

// The popup's frame drawn where it opens; the calendar itself lies on it.
class TPopupPicture : public TCustomControl {
 public:
  TPopupPicture(TComponent* owner, TvxCustomEditPopupWindow* popup) : TCustomControl(owner), popup_(popup) {}

 protected:
  void Paint() override {
    TvxCanvas canvas(Canvas());
    popup_->PaintPopup(&canvas);
  }

 private:
  TvxCustomEditPopupWindow* popup_;
};

// The picture of the popup, in page coordinates.
TRect AddDateEdit(TForm* page, const TLook& look, int x, int y) {
  auto* edit = new TSheetDateEdit(page);
  gallery::ApplyLook(edit->Style()->GetLookAndFeel(), look);
  edit->SetParent(page);
  edit->SetBounds(x, y, kEditWidth, 21);
  edit->Properties()->SetWeekNumbers(true);
  edit->SetDate(kNow);
  edit->HandleNeeded();
  edit->LayOutPopup();
  TvxCustomEditPopupWindow* popup = edit->PopupWindow();
  auto* picture = new TPopupPicture(page, popup);
  picture->SetParent(page);
  picture->SetBounds(x, y + 21, popup->Width(), popup->Height());
  const TRect client = popup->ViewInfo()->ClientRect;
  TvxPopupCalendar* calendar = edit->Calendar();
  calendar->SetParent(page);
  calendar->SetBounds(x + client.Left, y + 21 + client.Top, calendar->Width(), calendar->Height());
  calendar->BringToFront();
  return picture->BoundsRect();
}

void BuildSheet(TForm* page) {
  gallery::StartSkins();
  new gallery::TStillClock(page, kNow);
  TRect popups[std::size(kLooks)];
  for (size_t l = 0; l < std::size(kLooks); ++l) {
    const int x = 4 + int(l % 3) * kColumnWidth, y = kTop + int(l / 3) * kRowHeight;
    new gallery::TPaintedArea(page, TRect(x, y - 16, x + kColumnWidth, y), [name = kLooks[l].Name](TCanvas* c) {
      Caption(c, 0, 0, Format("%s: 5/11/2021 14:30, open", {name}));
    });
    popups[l] = AddDateEdit(page, kLooks[l], x, y);
  }
  gallery::ExpectDifferent(popups[0], popups[5], "the standard and the Black skin's open calendar");
  gallery::ExpectDifferent(popups[1], popups[3], "the flat and the Office11 open calendar");
}

const bool registered = gallery::RegisterSheet("date_edit", BuildSheet);

}  // namespace date_edit_sheet
