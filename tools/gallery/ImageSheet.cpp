// The image editor sheet "image": for every painter and the Black skin, an
// empty editor showing its caption, a picture scaled down in proportion
// and centred, a JPEG picture stretched, a small picture at its own size
// in the top left corner, and a disabled editor.
#include <memory>

#include "editors/vxEditorsModules.h"
#include "editors_ext/vxImage.h"
#include "tools/gallery/Gallery.h"
#include "tools/gallery/Looks.h"

namespace {

using gallery::Caption;
using gallery::TPaintedArea;

using gallery::TLook;
constexpr const auto& kLooks = gallery::kPainterLooks;

// A landscape of 240 x 160: sky, sun, hills and a house.
TBitmap& Landscape() {
  static TBitmap bitmap;
  if (!bitmap.Empty()) return bitmap;
  bitmap.SetSize(240, 160);
  TCanvas* c = bitmap.Canvas();
  for (int y = 0; y < 160; ++y) {
    c->Pen()->SetColor(TColor(RGB(90 + y / 2, 150 + y / 3, 230)));
    c->MoveTo(0, y);
    c->LineTo(240, y);
  }
  c->Pen()->SetColor(TColor(RGB(230, 180, 0)));
  c->Brush()->SetColor(TColor(RGB(255, 210, 40)));
  c->Ellipse(TRect(170, 16, 210, 56));
  c->Pen()->SetColor(TColor(RGB(40, 120, 40)));
  c->Brush()->SetColor(TColor(RGB(60, 160, 60)));
  c->Ellipse(TRect(-60, 100, 160, 240));
  c->Ellipse(TRect(100, 110, 320, 250));
  c->Pen()->SetColor(clBlack);
  c->Brush()->SetColor(TColor(RGB(200, 60, 50)));
  c->Rectangle(60, 80, 110, 120);
  c->Brush()->SetColor(TColor(RGB(120, 70, 40)));
  c->Rectangle(78, 96, 92, 120);
  return bitmap;
}

// The landscape at 96 x 64, for a picture smaller than its editor.
String SmallPictureValue() {
  TBitmap small;
  small.SetSize(96, 64);
  small.Canvas()->StretchDraw(TRect(0, 0, 96, 64), &Landscape());
  TMemoryStream stream;
  small.SaveToStream(stream);
  return String(stream.Bytes().begin(), stream.Bytes().end());
}

String PictureValue(bool jpeg) {
  TMemoryStream stream;
  if (jpeg) {
    TJPEGImage image;
    image.Assign(&Landscape());
    image.SaveToStream(stream);
  } else {
    Landscape().SaveToStream(stream);
  }
  return String(stream.Bytes().begin(), stream.Bytes().end());
}

TvxImage* AddImage(TForm* page, const TLook& look, const TRect& r) {
  auto* image = new TvxImage(page);
  gallery::ApplyLook(image->Style()->GetLookAndFeel(), look);
  image->SetParent(page);
  image->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  image->SetTabStop(false);
  return image;
}

const bool imageRegistered = gallery::RegisterSheet("image", [](TForm* page) {
  static TvxEditorsModules editors;
  gallery::StartSkins();
  page->SetColor(clBtnFace);
  constexpr int kLeft = 92, kTop = 22, kWidth = 168, kGap = 10, kHeight = 100, kRow = kHeight + 12;
  new TPaintedArea(page, TRect(0, 0, gallery::kPageWidth, kTop), [](TCanvas* c) {
    Caption(c, kLeft, 4, "empty, with its caption");
    Caption(c, kLeft + kWidth + kGap, 4, "in proportion, centred");
    Caption(c, kLeft + 2 * (kWidth + kGap), 4, "JPEG, stretched");
    Caption(c, kLeft + 3 * (kWidth + kGap), 4, "own size, not centred");
    Caption(c, kLeft + 4 * (kWidth + kGap), 4, "disabled");
  });
  const String bitmap = PictureValue(false), jpeg = PictureValue(true), small = SmallPictureValue();
  for (int look = 0; look < int(std::size(kLooks)); ++look) {
    const int y = kTop + look * kRow;
    new TPaintedArea(page, Bounds(0, y, kLeft, 16), [look](TCanvas* c) { Caption(c, 4, 2, kLooks[look].Name); });
    auto column = [&](int i) { return Bounds(kLeft + i * (kWidth + kGap), y, kWidth, kHeight); };
    TvxImage* empty = AddImage(page, kLooks[look], column(0));
    empty->Properties()->SetCaption("(no picture)");
    TvxImage* scaled = AddImage(page, kLooks[look], column(1));
    scaled->SetEditValue(Variant(bitmap));
    TvxImage* stretched = AddImage(page, kLooks[look], column(2));
    stretched->Properties()->SetGraphicClassName("TJPEGImage");
    stretched->Properties()->SetStretch(true);
    stretched->SetEditValue(Variant(jpeg));
    TvxImage* scrolled = AddImage(page, kLooks[look], column(3));
    scrolled->Properties()->SetCenter(false);
    scrolled->SetEditValue(Variant(small));
    TvxImage* disabled = AddImage(page, kLooks[look], column(4));
    disabled->SetEditValue(Variant(bitmap));
    disabled->SetEnabled(false);
    gallery::ExpectDifferent(column(0), column(1), String(kLooks[look].Name) + ": empty and with a picture");
    gallery::ExpectDifferent(column(1), column(3), String(kLooks[look].Name) + ": scaled and small at its own size");
  }
});

}  // namespace
