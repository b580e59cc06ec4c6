// The control module's sheet: the popup form's frame styles, the size
// frame's hatched outline, and the module's cursors on a light and a dark
// ground with their hot spots marked.
#include <memory>

#include "foundation/vxControls.h"
#include "tools/gallery/Gallery.h"

namespace controls_sheet {

using gallery::Caption;
using gallery::TPaintedArea;

// The popups drawn on the sheet live as long as the page.
struct PopupSamples {
  // Four frame samples, indexed by the TvxPopupFrameStyle value each shows; the painting lambda
  // reads them long after PopupFrames returns.
  std::unique_ptr<TvxPopupWindow> Frames[4];
  std::unique_ptr<TvxSizeFrame> SizeFrame;
};

// A function-local static, built on first call and kept to program exit, shared by PopupFrames,
// SizeFrame and their painting lambdas.
PopupSamples& Samples() {
  static PopupSamples samples;
  return samples;
}

void PopupFrames(TForm* page) {
  const char* names[] = {"pfsNone", "pfsFlat", "pfsSingle3D", "pfsDouble3D"};
  // The index is cast straight to TvxPopupFrameStyle, so names must follow the enum's first four
  // values in order.
  for (int i = 0; i < 4; ++i) {
    auto popup = std::make_unique<TvxPopupWindow>();
    popup->SetColor(clWindow);
    popup->SetFrameStyle(TvxPopupFrameStyle(i));
    // Only index 1, pfsFlat in names, gets navy, as the caption says.
    popup->SetFrameLineColor(i == 1 ? clNavy : clWindowFrame);
    popup->SetBounds(0, 0, 100, 60);
    popup->HandleNeeded();
    // Ownership moves into the static store, so the popup outlives this function.
    Samples().Frames[i] = std::move(popup);
  }
  // The names array is captured by copy, so the lambda keeps its own pointers after the local
  // array is gone.
  new TPaintedArea(page, TRect(10, 10, 490, 110), [names](TCanvas* c) {
    Caption(c, 0, 0, "Popup frames (the flat one in navy)");
    for (int i = 0; i < 4; ++i) {
      Caption(c, 4 + i * 118, 18, names[i]);
      // Columns step 118 px: i = 3 starts at 358, and its 100-wide popup ends at 458, inside the
      // 480-wide area.
      Samples().Frames[i]->PaintTo(c->Handle(), 4 + i * 118, 34);
    }
  });
}

// The size frame drawn as the screen shows it: its face painted through its
// window region, the hollow outline, onto the blue ground behind it.
void SizeFrame(TForm* page) {
  auto frame = std::make_unique<TvxSizeFrame>(4);
  frame->HandleNeeded();
  // The 160 x 80 frame rectangle matches the memory bitmap and the blit below.
  frame->UpdateFrameRect(TRect(0, 0, 160, 80));
  Samples().SizeFrame = std::move(frame);
  new TPaintedArea(page, TRect(510, 10, 990, 110), [](TCanvas* c) {
    Caption(c, 0, 0, "Size frame, width 4, over a blue ground (only its outline is window)");
    const TColor blue = TColor(0xC08040);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(blue);
    // The ground spans 4..184 by 18..108, so the frame blitted at (14, 22) has a 10 px margin on
    // each side, 4 px above and 6 px below.
    c->FillRect(TRect(4, 18, 184, 108));
    HDC mem = CreateCompatibleDC(c->Handle());
    HBITMAP bitmap = CreateCompatibleBitmap(c->Handle(), 160, 80);
    HGDIOBJ old = SelectObject(mem, bitmap);
    // The bitmap is first filled with the same blue, so pixels the clip keeps out still match the
    // ground after the blit.
    HBRUSH ground = CreateSolidBrush(COLORREF(blue));
    RECT all{0, 0, 160, 80};
    FillRect(mem, &all, ground);
    DeleteObject(ground);
    // An empty region for GetWindowRgn to copy the window's region into.
    HRGN outline = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(Samples().SizeFrame->Handle(), outline);
    SelectClipRgn(mem, outline);
    // SelectClipRgn keeps its own copy of the region, so the handle can be freed here.
    DeleteObject(outline);
    // Clipped to the window region, only the outline is painted, and the hollow centre keeps the
    // blue.
    Samples().SizeFrame->PaintTo(mem, 0, 0);
    BitBlt(c->Handle(), 14, 22, 160, 80, mem, 0, 0, SRCCOPY);
    // The old bitmap goes back in before deletion, because a bitmap still selected into a DC
    // cannot be deleted.
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
  });
}

void Cursors(TForm* page) {
  new TPaintedArea(page, TRect(10, 130, 990, 330), [](TCanvas* c) {
    Caption(c, 0, 0, "Cursors 2100-2115 on light and dark grounds; the red dot is the hot spot");
    c->Brush()->SetStyle(bsSolid);
    // Sixteen columns 60 px apart, x running from 4 to 904.
    for (int i = 0; i < 16; ++i) {
      const int x = 4 + i * 60;
      Caption(c, x, 18, IntToStr(vxCursorResources[i].Id));
      HCURSOR cursor = LoadCursorA(GetModuleHandleA(nullptr), vxCursorResources[i].Name);
      ICONINFO info{};
      // GetIconInfo hands back mask and colour bitmaps for the caller to free; only the hot spot
      // is used. A monochrome cursor has no colour bitmap, hence the check.
      GetIconInfo(cursor, &info);
      DeleteObject(info.hbmMask);
      if (info.hbmColor) DeleteObject(info.hbmColor);
      for (int row = 0; row < 2; ++row) {
        // Row 0 is the white square at y = 36, row 1 the dark one at y = 108.
        const int y = 36 + row * 72;
        c->Brush()->SetColor(row == 0 ? clWhite : TColor(0x303030));
        c->FillRect(TRect(x, y, x + 48, y + 48));
        DrawIconEx(c->Handle(), x + 8, y + 8, cursor, 32, 32, 0, nullptr, DI_NORMAL);
        c->Brush()->SetColor(clRed);
        // A 2 x 2 red dot over the hot spot: a hot spot at (0, 0) fills x + 7..x + 9.
        c->FillRect(TRect(x + 8 + int(info.xHotspot) - 1, y + 8 + int(info.yHotspot) - 1,
                          x + 8 + int(info.xHotspot) + 1, y + 8 + int(info.yHotspot) + 1));
      }
    }
  });
}

// Registration runs at static initialisation, and the three builders add their areas to each page
// in this order.
const bool registered = gallery::RegisterSheet("controls", [](TForm* page) {
  PopupFrames(page);
  SizeFrame(page);
  Cursors(page);
});

}  // namespace controls_sheet
