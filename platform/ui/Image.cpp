/*
 * Paints the picture in the client area at the rectangle DestRect computes: as it is, stretched,
 * or scaled in proportion, and optionally centred. The picture's OnChange is hooked in the
 * constructor and unhooked in the destructor. It runs PictureChanged, as do the transparency and
 * auto-size setters. PictureChanged fits the bounds to the picture, passes transparency to the
 * graphic and repaints.
 */
#include "platform/ui/Image.h"

#include <algorithm>

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
  SetControlStyle(ControlStyle() | csReplicatable);
  ChangeBounds(0, 0, 105, 105);
  picture_.OnChange = [this](TObject*) { PictureChanged(); };
}

TImage::~TImage() { picture_.OnChange = nullptr; }

void TImage::PictureChanged() {
  if (autoSize_ && picture_.Width() > 0 && picture_.Height() > 0)
    SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
  if (TGraphic* g = picture_.Graphic()) {
    g->SetTransparent(transparent_);
    SetControlStyle(transparent_ ? ControlStyle() & ~csOpaque : ControlStyle() | csOpaque);
  }
  Invalidate();
}

TRect TImage::DestRect() {
  int w = picture_.Width(), h = picture_.Height();
  int cw = ClientWidth(), ch = ClientHeight();
  // Proportional on its own only shrinks: a 200x100 picture in a 100x100 client scales by min(0.5,
  // 1.0) to 100x50, while an 80x40 picture keeps its size.
  if (stretch_ || (proportional_ && (w > cw || h > ch))) {
    if (proportional_ && w > 0 && h > 0) {
      double scale = std::min(double(cw) / w, double(ch) / h);
      w = int(w * scale);
      h = int(h * scale);
    } else {
      w = cw;
      h = ch;
    }
  }
  TRect r(0, 0, w, h);
  if (center_) r = Bounds((cw - w) / 2, (ch - h) / 2, w, h);
  return r;
}

void TImage::Paint() {
  if (TGraphic* g = picture_.Graphic(); g && !g->Empty()) Canvas()->StretchDraw(DestRect(), g);
}

void TImage::SetStretch(bool value) {
  stretch_ = value;
  Invalidate();
}

void TImage::SetCenter(bool value) {
  center_ = value;
  Invalidate();
}

void TImage::SetProportional(bool value) {
  proportional_ = value;
  Invalidate();
}

void TImage::SetTransparent(bool value) {
  transparent_ = value;
  PictureChanged();
}

void TImage::SetAutoSize(bool value) {
  autoSize_ = value;
  PictureChanged();
}
