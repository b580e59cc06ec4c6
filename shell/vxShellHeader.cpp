/*
 * Draws the shell list's header items with the look-and-feel painter and chooses a caption colour
 * that can be read on them. vxPaintHeaderItem gets one position's THeaderItemInfo from the header
 * window, lays out text, image and sort mark inside the painter's content bounds, and paints under
 * a narrowed clip. vxHeaderCaptionColor paints an item with no caption into a private bitmap and
 * reads back the ground under where a caption would sit. From that ground, colorcontrast picks the
 * colour.
 */
#include "shell/vxShellHeader.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>

#include "foundation/vxLookAndFeelPainters.h"
#include "platform/ColorContrast.h"

DWORD GetComCtlVersion() {
  // The static is set up once, so the module lookup runs a single time per process. A comctl32
  // that is not loaded yet, or one without DllGetVersion, gives 0, and that 0 is kept.
  static const DWORD version = [] {
    HMODULE module = GetModuleHandleA("comctl32.dll");
    auto get = module ? reinterpret_cast<HRESULT(CALLBACK*)(DLLVERSIONINFO*)>(
                            reinterpret_cast<void*>(GetProcAddress(module, "DllGetVersion")))
                      : nullptr;
    DLLVERSIONINFO info{};
    info.cbSize = sizeof(info);
    if (!get || FAILED(get(&info))) return DWORD(0);
    // For example, major 6 and minor 10 give 0x0006000A.
    return DWORD(info.dwMajorVersion << 16 | info.dwMinorVersion);
  }();
  return version;
}

namespace {

// Where the image goes inside text (which makes room for it); alignment
// falls back to left when a right or centred caption leaves no room.
TRect PlaceImage(TRect& text, TAlignment& alignment, int imageWidth, int captionWidth) {
  TRect image = text;
  switch (alignment) {
    // For example, with text spanning 0..100, a 16-pixel image and a 40-pixel caption, right
    // alignment puts the image at 100-40-16-2 = 42. A 90-pixel caption would give -8, so the item
    // falls back to left alignment: the image sits at 0 and the text starts at 18. Only the
    // image's Left is used afterwards.
    case taLeftJustify: text.Left = image.Left + imageWidth + 2; break;
    case taRightJustify:
      image.Left = text.Right - captionWidth - imageWidth - 2;
      if (image.Left < text.Left) {
        image.Left = text.Left;
        text.Left += imageWidth + 2;
        alignment = taLeftJustify;
      }
      break;
    case taCenter:
      image.Left = text.Left + (text.Width() - imageWidth - captionWidth - 2) / 2;
      if (image.Left < text.Left) {
        image.Left = text.Left;
        alignment = taLeftJustify;
      }
      text.Left += imageWidth + 2;
      break;
  }
  return image;
}

// The lightest and the darkest row (each averaged, in GDI's order) of the
// caption band of an item the painter draws without caption.
void ReadHeaderGround(TvxCanvas* canvas, TvxLookAndFeelPainterClass painter, int height, uint32_t& light,
                      uint32_t& dark) {
  constexpr int kWidth = 64;
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(kWidth, height);
  TvxCanvas ground(bitmap.Canvas());
  const TRect item(0, 0, kWidth, height);
  // Filled first, so any pixels the painter leaves untouched read as button face.
  ground.FillAreaWithColor(item, clBtnFace);
  const TRect content = painter->HeaderSectionContentBounds(item, vxbsNormal);
  painter->PaintHeaderSection(&ground, item, content, vxBorder(bRight), vxAllBorders, vxbsNormal, taLeftJustify,
                              tlCenter, false, true, String(), canvas->FontObject(), clBtnText, clBtnFace);
  // Pending GDI drawing must reach the bitmap's bits before ScanLine reads them.
  GdiFlush();
  const int textHeight = std::min(canvas->MeasureTextHeight("Qq"), content.Height());
  // For example, height 24 with the content filling it and a 14-pixel text height gives the rows
  // 5..18. The 4-pixel side insets match the caption's inset in vxPaintHeaderItem.
  const int top = std::max(content.Top + (content.Height() - textHeight) / 2, 0);
  const int bottom = std::min(top + std::max(textHeight, 1), height);
  const int left = std::max(content.Left + 4, 0), right = std::min(content.Right - 4, kWidth);
  double lightest = -1, darkest = 2;
  for (int y = top; y < bottom; ++y) {
    const auto* row = static_cast<const uint32_t*>(bitmap.ScanLine(y));
    uint64_t r = 0, g = 0, b = 0;
    for (int x = left; x < right; ++x) {
      // In each 32-bit pixel, red sits in bits 16-23 and blue in the low byte. The averages are
      // then rebuilt as 0xRRGGBB for Luminance and as RGB() for the result.
      r += row[x] >> 16 & 0xFF;
      g += row[x] >> 8 & 0xFF;
      b += row[x] & 0xFF;
    }
    const uint64_t n = uint64_t(std::max(right - left, 1));
    const double luminance = colorcontrast::Luminance(uint32_t(r / n) << 16 | uint32_t(g / n) << 8 | uint32_t(b / n));
    if (luminance > lightest) lightest = luminance, light = RGB(r / n, g / n, b / n);
    if (luminance < darkest) darkest = luminance, dark = RGB(r / n, g / n, b / n);
  }
}

}  // namespace

TColor vxHeaderCaptionColor(TvxCanvas* canvas, TvxLookAndFeel* lookAndFeel, int height) {
  if (height <= 0) return clBtnText;
  uint32_t light = 0, dark = 0;
  ReadHeaderGround(canvas, lookAndFeel->ActivePainter(), height, light, dark);
  const uint32_t text = ColorToRGB(clBtnText);
  const uint32_t readable = colorcontrast::ReadableOnBgr(light, dark, text, colorcontrast::kLegible);
  // The unchanged case returns clBtnText itself rather than its RGB value, so the caption keeps
  // following the system colour.
  return readable == text ? clBtnText : TColor(readable);
}

void vxPaintHeaderItem(HWND header, int position, TvxCanvas* canvas, TvxLookAndFeel* lookAndFeel, HIMAGELIST images) {
  const int count = int(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
  RECT window{};
  GetWindowRect(header, &window);
  const TRect whole(0, 0, window.right - window.left, window.bottom - window.top);
  if (count <= 0) return canvas->FillAreaWithBitmap(whole, nullptr, false);

  THeaderItemInfo info;
  SendMessageA(header, VXSM_HEADERITEMINFO, WPARAM(position), LPARAM(&info));
  if (position == count)
    info.Rect.Right = whole.Right + 10;
  else if (!lookAndFeel->GetNativeStyle() && lookAndFeel->GetKind() == lfUltraFlat)
    ++info.Rect.Right;

  TvxLookAndFeelPainterClass painter = lookAndFeel->ActivePainter();
  const TRect content = painter->HeaderSectionContentBounds(info.Rect, vxbsNormal);
  // The 15 pixels kept on the right when there is a sort mark hold the mark drawn from Right-11 to
  // Right-4.
  TRect text(content.Left + 4, content.Top, content.Right - (info.SortMark ? 15 : 4), content.Bottom);
  auto alignment = TAlignment(info.Alignment);
  int imageWidth = 0, imageHeight = 0;
  const bool withImage = images && info.ImageIndex >= 0 && ImageList_GetIconSize(images, &imageWidth, &imageHeight);
  TRect image;
  if (withImage) image = PlaceImage(text, alignment, imageWidth, canvas->MeasureTextWidth(info.Caption));

  const TColor brushColor = canvas->BrushObject()->Color();
  std::unique_ptr<TvxRegion> savedClip = canvas->CopyClipRegion(true);
  // Runs however the function ends, putting back the caller's clip and brush colour.
  TScopeExit restore([&] {
    canvas->ApplyClipRegion(std::move(savedClip), roSet, true);
    canvas->ApplyBrushColor(brushColor);
  });
  canvas->ApplyClipRegion(TvxRegion::CreateFromRect(info.Rect), roIntersect, true);
  TFont* font = canvas->FontObject();
  painter->PaintHeaderSection(canvas, info.Rect, text, vxBorder(bRight), vxAllBorders, TvxButtonState(info.State),
                              alignment, tlCenter, false, true, info.Caption, font, font->Color(), brushColor);
  // Narrowed to the content bounds, so the image and sort mark cannot paint over the item's
  // borders.
  canvas->ApplyClipRegion(TvxRegion::CreateFromRect(content), roIntersect, true);
  if (withImage)
    ImageList_Draw(images, info.ImageIndex, canvas->DeviceContext(), image.Left,
                   image.Top + (image.Height() - imageHeight) / 2, ILD_TRANSPARENT);
  if (info.SortMark) {
    const TColor penColor = canvas->PenObject()->Color();
    painter->PaintSortMark(canvas, TRect(info.Rect.Right - 11, info.Rect.Top, info.Rect.Right - 4, info.Rect.Bottom),
                           info.SortMark == 1);
    canvas->PenObject()->SetColor(penColor);
  }
}
