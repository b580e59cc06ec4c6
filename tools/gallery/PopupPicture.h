// An editor's popup drawn on a sheet where it would open, without opening
// it on the screen: the popup's frame, then the controls inside it (the
// content and the scroll bars a list places beside itself).
#pragma once

#include "editors/vxEditPopup.h"
#include "foundation/vxGraphics.h"
#include "foundation/vxScrollBar.h"
#include "platform/ui/Controls.h"

namespace gallery {

class TPopupPicture : public TCustomControl {
 public:
  TPopupPicture(TComponent* owner, TvxCustomEditPopupWindow* popup, TWinControl* content)
      : TCustomControl(owner), popup_(popup), content_(content) {}

 protected:
  void Paint() override {
    TvxCanvas canvas(Canvas());
    popup_->PaintPopup(&canvas);
    const TRect client = popup_->ViewInfo()->ClientRect;
    PaintAtOrigin(content_, Canvas()->Handle(), client.Left, client.Top);
    for (int i = 0; i < popup_->ControlCount(); ++i) {
      auto* bar = dynamic_cast<TvxScrollBar*>(popup_->Controls(i));
      if (bar && bar->Visible() && bar->HandleAllocated()) bar->PaintTo(Canvas()->Handle(), bar->Left(), bar->Top());
    }
  }

 private:
  // A system control asked to print itself clips to its client rectangle
  // in device units, whatever origin the caller moved the DC to: printed
  // at (x, y) it loses x columns at the right and y rows at the bottom (a
  // list's last item). It prints at its own origin in memory, then the
  // picture is copied to (x, y).
  static void PaintAtOrigin(TWinControl* control, HDC dc, int x, int y) {
    const int width = control->Width(), height = control->Height();
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    control->PaintTo(memory, 0, 0);
    BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
  }

  TvxCustomEditPopupWindow* popup_;
  TWinControl* content_;
};

// The popup's picture on page at x, y, as large as the popup.
inline TPopupPicture* AddPopupPicture(TWinControl* page, TvxCustomEditPopupWindow* popup, TWinControl* content,
                                      int x, int y) {
  auto* picture = new TPopupPicture(page, popup, content);
  picture->SetParent(page);
  picture->SetBounds(x, y, popup->Width(), popup->Height());
  return picture;
}

}  // namespace gallery
