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
    content_->PaintTo(Canvas()->Handle(), client.Left, client.Top);
    for (int i = 0; i < popup_->ControlCount(); ++i) {
      auto* bar = dynamic_cast<TvxScrollBar*>(popup_->Controls(i));
      if (bar && bar->Visible() && bar->HandleAllocated()) bar->PaintTo(Canvas()->Handle(), bar->Left(), bar->Top());
    }
  }

 private:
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
