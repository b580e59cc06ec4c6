// An editor's popup drawn where it would open, without opening it on the
// screen: the popup's frame, then the control inside it.
#pragma once

#include "editors/vxEditPopup.h"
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
