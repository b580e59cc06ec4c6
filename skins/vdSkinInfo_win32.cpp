// The windowed half of the skin info: the placeholder picture drawn with GDI,
// the skin's icons and the scroll-bar part drawers.
#include <windows.h>

#include "foundation/vdGDIPlusClasses.h"
#include "platform/ui/ResourceStream.h"
#include "skins/vdSkinInfo.h"

// Draws a red cross on a new 32 by 32 bitmap with a pen of width 2 along both diagonals, then
// takes that bitmap as the picture's PNG graphic.
TvdSkinPicture vdSkinRedCrossPicture() {
  constexpr int kSize = 32;
  TBitmap bitmap;
  bitmap.SetSize(kSize, kSize);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Pen()->SetColor(TColor(RGB(255, 0, 0)));
  canvas->Pen()->SetWidth(2);
  canvas->MoveTo(0, 0);
  canvas->LineTo(kSize, kSize);
  canvas->MoveTo(0, kSize);
  canvas->LineTo(kSize, 0);
  TvdSkinPicture picture;
  picture.LoadFromBitmap(&bitmap);
  return picture;
}

// Index 0 means the small icon and any other index the large one. A skin icon whose picture has a
// graphic is used; otherwise the program's default icon resource of that size is decoded. at()
// throws for an index past the list.
std::unique_ptr<TBitmap> TvdSkinInfo::GetIcon(int index) {
  TvdSkinElement* icon = SkinIcons.at(size_t(index));
  if (icon && !icon->Image().IsEmpty() && icon->Image().Picture().Image())
    return icon->Image().Picture().Image()->ToBitmap();
  TResourceStream stream(GetModuleHandleA(nullptr), index == 0 ? "DEFAULTSKINICONSMALL" : "DEFAULTSKINICONLARGE",
                         vdSkinResourceType);
  TvdPNGImage png;
  png.LoadFromStream(stream);
  return png.ToBitmap();
}

// Returns false, drawing nothing, when no element is bound.
bool TvdSkinScrollInfo::Draw(HDC dc, const TRect& r, int imageIndex, TvdSkinElementState state) {
  if (!Element) return false;
  Element->Draw(dc, r, imageIndex, state);
  return true;
}

// Draws with the part's own image index.
bool TvdSkinScrollInfo::DrawPart(HDC dc, const TRect& r, TvdSkinElementState state) {
  return Draw(dc, r, ImageIndex, state);
}
