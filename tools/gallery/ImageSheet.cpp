// The image editor sheet "image": for every painter and the Black skin, an
// empty editor showing its caption, a picture scaled down in proportion
// and centred, a JPEG picture stretched, a small picture at its own size
// in the top left corner, a disabled editor, and a PNG picture whose sky
// lets the editor's background through; below, the context menu's
// pictures, the custom item's glyph last.
#include <algorithm>
#include <memory>

#include "editors/vxEditorsModules.h"
#include "editors_ext/vxImage.h"
#include "foundation/vdGDIPlusClasses.h"
#include "tools/gallery/Gallery.h"
#include "tools/gallery/Looks.h"

namespace image_sheet {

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

// The landscape as a PNG picture whose sky fades out: see-through at the
// top, opaque from the middle down.
String SeeThroughPngValue() {
  TBitmap rgb;
  rgb.Assign(&Landscape());
  rgb.SetPixelFormat(pf32bit);
  GdiFlush();
  const int w = rgb.Width(), h = rgb.Height();
  std::vector<uint32_t> pixels(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    const auto* row = static_cast<const uint32_t*>(rgb.ScanLine(y));
    const uint32_t alpha = uint32_t(std::min(255, y * 255 / (h / 2)));
    const auto premultiplied = [alpha](uint32_t c, int shift) { return ((c >> shift) & 0xFF) * alpha / 255 << shift; };
    for (int x = 0; x < w; ++x)
      pixels[size_t(y) * size_t(w) + size_t(x)] =
          alpha << 24 | premultiplied(row[x], 16) | premultiplied(row[x], 8) | premultiplied(row[x], 0);
  }
  TvdPNGImage png;
  png.ReplaceImage(TvdGPImage::CreateFromPixels(w, h, pixels, true));
  TMemoryStream stream;
  png.SaveToStream(stream);
  return String(stream.Bytes().begin(), stream.Bytes().end());
}

// A scanner for the custom menu item: its fuchsia corner is see-through.
void DrawScannerGlyph(TBitmap& glyph) {
  glyph.SetSize(16, 16);
  TCanvas* c = glyph.Canvas();
  c->Brush()->SetColor(clFuchsia);
  c->FillRect(TRect(0, 0, 16, 16));
  c->Pen()->SetColor(clNavy);
  c->Brush()->SetColor(TColor(RGB(120, 160, 230)));
  c->Rectangle(1, 6, 15, 13);
  c->Pen()->SetColor(TColor(RGB(255, 200, 0)));
  c->MoveTo(3, 9);
  c->LineTo(13, 9);
}

// Copies a menu item's picture onto the sheet.
void DrawMenuPicture(TCanvas* c, HBITMAP picture, int x, int y) {
  BITMAP info{};
  if (!picture || !GetObjectA(picture, sizeof info, &info)) return;
  HDC source = CreateCompatibleDC(c->Handle());
  HGDIOBJ old = SelectObject(source, picture);
  BitBlt(c->Handle(), x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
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
  constexpr int kLeft = 92, kTop = 22, kWidth = 140, kGap = 8, kHeight = 100, kRow = kHeight + 12;
  new TPaintedArea(page, TRect(0, 0, gallery::kPageWidth, kTop), [](TCanvas* c) {
    Caption(c, kLeft, 4, "empty, with its caption");
    Caption(c, kLeft + kWidth + kGap, 4, "in proportion, centred");
    Caption(c, kLeft + 2 * (kWidth + kGap), 4, "JPEG, stretched");
    Caption(c, kLeft + 3 * (kWidth + kGap), 4, "own size, not centred");
    Caption(c, kLeft + 4 * (kWidth + kGap), 4, "disabled");
    Caption(c, kLeft + 5 * (kWidth + kGap), 4, "PNG, sky see-through");
  });
  const String bitmap = PictureValue(false), jpeg = PictureValue(true), small = SmallPictureValue();
  const String png = SeeThroughPngValue();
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
    TvxImage* seeThrough = AddImage(page, kLooks[look], column(5));
    seeThrough->Properties()->SetGraphicClassName("TvdPNGImage");
    seeThrough->Style()->SetColor(TColor(RGB(255, 236, 200)));
    seeThrough->SetEditValue(Variant(png));
    gallery::ExpectDifferent(column(0), column(1), String(kLooks[look].Name) + ": empty and with a picture");
    gallery::ExpectDifferent(column(1), column(5), String(kLooks[look].Name) + ": opaque and see-through sky");
    gallery::ExpectDifferent(column(1), column(3), String(kLooks[look].Name) + ": scaled and small at its own size");
  }

  // The context menu's pictures as the menu shows them (its image list's,
  // by item), the custom item's glyph last, on the menu's colour.
  auto* menuOwner = AddImage(page, kLooks[0], Bounds(-200, -200, 10, 10));
  TvxPopupMenuLayout* layout = menuOwner->Properties()->PopupMenuLayout();
  static TBitmap scanner;
  DrawScannerGlyph(scanner);
  layout->SetMenuItems(127);
  layout->SetCustomMenuItemCaption("Scan...");
  layout->SetCustomMenuItemGlyph(&scanner);
  TPopupMenu* menu = menuOwner->GetPopupMenu();
  menuOwner->PreparePopupMenu(menu);
  const int menuTop = kTop + int(std::size(kLooks)) * kRow + 2;
  new TPaintedArea(page, Bounds(0, menuTop, gallery::kPageWidth, 24), [menu](TCanvas* c) {
    Caption(c, 4, 4, "menu pictures");
    c->Brush()->SetColor(clMenu);
    c->FillRect(Bounds(kLeft, 0, 9 * 24, 24));
    for (int i = 0, x = kLeft + 4; i < menu->Count(); ++i) {
      TMenuItem* item = menu->Items(i);
      if (item->Bitmap())
        DrawMenuPicture(c, item->Bitmap(), x, 4);
      else if (menu->Images() && item->ImageIndex() >= 0)
        menu->Images()->Draw(c, x, 4, item->ImageIndex());
      else
        continue;
      x += 24;
    }
  });
  // The custom glyph, the seventh picture, against the empty place after it.
  const TRect glyphPlace = Bounds(kLeft + 4 + 6 * 24, menuTop + 4, 16, 16);
  gallery::ExpectDifferent(glyphPlace, Bounds(glyphPlace.Left + 24, glyphPlace.Top, 16, 16),
                           "the custom item's glyph is drawn");
});

}  // namespace image_sheet
