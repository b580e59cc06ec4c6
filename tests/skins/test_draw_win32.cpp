// Skin elements drawn by GDI+ into 32-bit bitmaps under Wine, checked by
// pixels: nine parts stretched and tiled, a part not resized, backgrounds,
// gradients, borders, the empty element, placeholders, the element's
// brush and the cache; and the pictures of a skin stream, decoded when
// first asked for and encoded as they are written.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <string>

#include <windows.h>

#include "foundation/vdGDIPlusClasses.h"
#include "foundation/vxGraphicsBitmaps.h"
#include "foundation/vxModules.h"
#include "platform/ui/ResourceStream.h"
#include "skins/vdSkinInfo.h"
#include "skins/vdSkinsCoreDraw.h"
#include "support/PngFiles.h"

namespace {

using namespace Gdiplus;

#define GP(name) vdGpProc<decltype(&DllExports::name)>(gp##name)

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
                   kBlack = 0xFF000000, kGrey = 0xFF808080;

// The foundation's modules started as the program starts them, GDI+ and
// the PNG pictures with them, then the skin model's.
class SkinDraw : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    modules = std::make_unique<TvxFoundationModules>();
    skins = std::make_unique<TvdSkinsCoreModule>();
  }
  static void TearDownTestSuite() {
    skins.reset();
    modules.reset();
  }
  void SetUp() override { ASSERT_TRUE(vdGpIsLibraryAvailable()); }
  static inline std::unique_ptr<TvxFoundationModules> modules;
  static inline std::unique_ptr<TvdSkinsCoreModule> skins;
};

// A PNG picture of w x h pixels given as 0xAARRGGBB values, row by row;
// without alpha the file has no alpha channel.
TvdSkinPicture Picture(int w, int h, const std::vector<uint32_t>& pixels, bool hasAlpha = true) {
  TvdPNGImage png;
  png.ReplaceImage(TvdGPImage::CreateFromPixels(w, h, pixels, hasAlpha));
  TMemoryStream stream;
  png.SaveToStream(stream);
  TvdSkinPicture picture;
  picture.LoadFromBytes(stream.Bytes());
  return picture;
}

// A 9 x 9 picture cut by margins of 3 into nine 3 x 3 parts of distinct
// colours: corners red, edges green, centre blue.
TvdSkinPicture NinePartPicture() {
  std::vector<uint32_t> pixels(81);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      const int edges = (x / 3 == 1) + (y / 3 == 1);
      pixels[size_t(y * 9 + x)] = edges == 0 ? kRed : edges == 1 ? kGreen : kBlue;
    }
  return Picture(9, 9, pixels);
}

// A white 32-bit target of w x h.
struct TTarget {
  TvxBitmap32 bitmap;
  TTarget(int w, int h, uint32_t fill = kWhite) : bitmap(TvxBitmap32::CreateSized, w, h) {
    std::vector<uint32_t> pixels(size_t(w * h), fill);
    bitmap.WritePixels(pixels);
  }
  HDC DC() { return bitmap.Canvas()->Handle(); }
  // The colour without alpha: GDI leaves the alpha byte as it likes.
  uint32_t At(int x, int y) { return static_cast<uint32_t*>(bitmap.ScanLine(y))[x] | 0xFF000000; }
  // Mostly red: where a smoothly scaled red line lies.
  bool Reddish(int x, int y) {
    const uint32_t c = At(x, y);
    return (c >> 16 & 0xFF) > 0xC0 && (c >> 8 & 0xFF) < 0x40 && (c & 0xFF) < 0x40;
  }
};

struct TElement {
  TvdSkin skin{"S"};
  TvdSkinElement* element = skin.AddGroup("Common")->AddElement("E");
  TvdSkinImage& image = element->Image();
};

// GDI+'s raw formats of an image made over pixels in memory and of a
// decoded PNG file.
constexpr GUID kRawMemoryBmp = {0xb96b3caa, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
constexpr GUID kRawPng = {0xb96b3caf, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

GUID RawFormatOf(GpImage* image) {
  static const auto get = reinterpret_cast<decltype(&DllExports::GdipGetImageRawFormat)>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("gdiplus.dll"), "GdipGetImageRawFormat")));
  GUID format{};
  EXPECT_EQ(get(image, &format), Ok);
  return format;
}

TEST_F(SkinDraw, NinePartStretchKeepsCornersAndStretchesTheRest) {
  TElement e;
  e.image.SetStates(vdSkinStates({esNormal}));
  e.image.SetPicture(NinePartPicture());
  e.image.SetMargins(TRect(3, 3, 3, 3));
  TTarget target(40, 30);
  e.element->Draw(target.DC(), TRect(5, 5, 35, 25));
  // Corners 3 x 3 unscaled, edges stretched along, centre both ways.
  EXPECT_EQ(target.At(5, 5), kRed);
  EXPECT_EQ(target.At(7, 7), kRed);
  EXPECT_EQ(target.At(34, 24), kRed);
  EXPECT_EQ(target.At(20, 6), kGreen);
  EXPECT_EQ(target.At(6, 15), kGreen);
  EXPECT_EQ(target.At(33, 15), kGreen);
  EXPECT_EQ(target.At(20, 15), kBlue);
  EXPECT_EQ(target.At(11, 9), kBlue);
  // No seams between the parts: every pixel inside is covered.
  for (int y = 5; y < 25; ++y)
    for (int x = 5; x < 35; ++x) ASSERT_NE(target.At(x, y), kWhite) << x << "," << y;
  // Nothing outside the rectangle.
  EXPECT_EQ(target.At(4, 4), kWhite);
  EXPECT_EQ(target.At(35, 25), kWhite);

  // Scales that do not come out even leave no seam either, and no part
  // takes colour from its neighbour.
  for (const TRect& r : {TRect(2, 3, 144, 50), TRect(1, 1, 107, 9), TRect(4, 2, 11, 61)}) {
    TTarget uneven(150, 64);
    e.element->Draw(uneven.DC(), r);
    const auto parts = vdSkinSplitRectByMargins(r, vdSkinShrinkMargins(TRect(3, 3, 3, 3), r));
    for (int i = 0; i < 9; ++i) {
      const uint32_t expected = i == 4 ? kBlue : i % 2 ? kGreen : kRed;
      const TRect& p = parts[size_t(i)];
      for (int y = p.Top; y < p.Bottom; ++y)
        for (int x = p.Left; x < p.Right; ++x) ASSERT_EQ(uneven.At(x, y), expected) << i << ": " << x << "," << y;
    }
    EXPECT_EQ(uneven.At(r.Right, r.Bottom - 1), kWhite);
    EXPECT_EQ(uneven.At(r.Left - 1, r.Top), kWhite);
  }
}

TEST_F(SkinDraw, TileRepeatsTheSourceUnscaled) {
  TElement e;
  // One state, 4 x 2: red, red, blue, blue.
  std::vector<uint32_t> pixels = {kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue};
  e.image.SetStates(vdSkinStates({esNormal}));
  e.image.SetPicture(Picture(4, 2, pixels));
  e.image.SetStretch(smTile);
  TTarget target(20, 6);
  e.element->Draw(target.DC(), TRect(2, 1, 16, 5));
  for (int x = 2; x < 16; ++x) {
    const uint32_t expected = (x - 2) % 4 < 2 ? kRed : kBlue;
    EXPECT_EQ(target.At(x, 1), expected) << x;
    EXPECT_EQ(target.At(x, 4), expected) << x;
  }
  EXPECT_EQ(target.At(16, 2), kWhite);
}

TEST_F(SkinDraw, NoResizeDrawsThePartUnscaledInTheCentre) {
  TElement e;
  // Two states of 4 x 4: normal green, hot blue.
  std::vector<uint32_t> pixels(32);
  for (int i = 0; i < 32; ++i) pixels[size_t(i)] = i % 8 < 4 ? kGreen : kBlue;
  e.image.SetStates(vdSkinStates({esNormal, esHot}));
  e.image.SetPicture(Picture(8, 4, pixels));
  e.image.SetStretch(smNoResize);
  TTarget target(20, 12);
  e.element->Draw(target.DC(), TRect(0, 0, 20, 12), 0, esHot);
  EXPECT_EQ(target.At(8, 4), kBlue);
  EXPECT_EQ(target.At(11, 7), kBlue);
  EXPECT_EQ(target.At(7, 4), kWhite);
  EXPECT_EQ(target.At(12, 7), kWhite);
  EXPECT_EQ(target.At(8, 8), kWhite);
}

// Parts drawn at their own size (a part not resized, the corners of nine
// parts) and tiles give the very pixels GDI+ gives when it draws or tiles
// the same rectangle of the whole picture, translucent pixels blended
// alike; the second state's parts lie inside the picture, away from its
// edges.
TEST_F(SkinDraw, UnscaledPartsBlendAsTheWholePictureDoes) {
  std::vector<uint32_t> pixels(16 * 8);
  uint32_t seed = 12345;
  for (uint32_t& p : pixels) {
    seed = seed * 1103515245u + 12345u;
    p = seed >> 1 | 0x10000000u;
  }
  struct TCase {
    TvdSkinStretchMode stretch;
    TRect dest;
  };
  for (const TCase& c : {TCase{smNoResize, TRect(3, 2, 25, 17)}, TCase{smTile, TRect(1, 2, 28, 21)},
                         TCase{smStretch, TRect(2, 1, 27, 19)}}) {
    TElement e;
    e.image.SetStates(vdSkinStates({esNormal, esHot}));
    e.image.SetPicture(Picture(16, 8, pixels));
    e.image.SetStretch(c.stretch);
    e.image.SetMargins(TRect(2, 3, 2, 3));
    TvdSkinImage& image = e.image;
    image.CheckInfo();
    const TRect source = image.GetImageRect(0, image.CheckState(esHot));
    const TvdSkinImagePieces pieces = vdSkinImagePieces(image, c.dest, source);
    auto fill = [](TTarget& t) {
      std::vector<uint32_t> ground(30 * 24);
      for (size_t i = 0; i < ground.size(); ++i) ground[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
      t.bitmap.WritePixels(ground);
    };
    TTarget drawn(30, 24), expected(30, 24);
    fill(drawn);
    fill(expected);
    e.element->Draw(drawn.DC(), c.dest, 0, esHot);
    {
      TvdGPGraphics graphics(expected.DC());
      for (int i = 0; i < pieces.Count; ++i) {
        const TvdSkinImagePiece& piece = pieces.Items[size_t(i)];
        const TRect& d = piece.Dest;
        const TRect& s = piece.Source;
        if (c.stretch == smTile)
          graphics.TilePNGImage(image.Picture().Image(), d, s);
        else if (d.Width() == s.Width() && d.Height() == s.Height())
          graphics.DrawPNGImage(image.Picture().Image(), d, s);
      }
    }
    for (int i = 0; i < pieces.Count; ++i) {
      const TvdSkinImagePiece& piece = pieces.Items[size_t(i)];
      if (c.stretch == smStretch && piece.Dest.Width() != piece.Source.Width()) continue;
      if (c.stretch == smStretch && piece.Dest.Height() != piece.Source.Height()) continue;
      for (int y = piece.Dest.Top; y < piece.Dest.Bottom; ++y)
        for (int x = piece.Dest.Left; x < piece.Dest.Right; ++x)
          ASSERT_EQ(drawn.At(x, y), expected.At(x, y)) << int(c.stretch) << " part " << i << ": " << x << "," << y;
    }
  }
}

TEST_F(SkinDraw, BackgroundBordersAndGlyph) {
  TElement e;
  e.element->SetColor(TColor(0x00FF0000));  // blue as a colour value
  e.element->Borders()[2].SetColor(TColor(0x000000FF));
  e.element->Borders()[2].SetThin(2);
  e.element->Borders()[1].SetColor(TColor(0x0000FF00));
  e.element->SetContentOffset(TRect(4, 4, 4, 4));
  e.element->Glyph().SetGradientBeginColor(TColor(0x00000000));
  e.element->Glyph().SetGradientEndColor(TColor(0x00000000));
  TTarget target(20, 20);
  e.element->Draw(target.DC(), TRect(0, 0, 20, 20));
  EXPECT_EQ(target.At(2, 10), kBlue);
  // The right border's two columns; the top border paints its row, the right
  // one painted over its end.
  EXPECT_EQ(target.At(18, 10), kRed);
  EXPECT_EQ(target.At(19, 10), kRed);
  EXPECT_EQ(target.At(17, 10), kBlue);
  EXPECT_EQ(target.At(10, 0), kGreen);
  EXPECT_EQ(target.At(19, 0), kRed);
  // The glyph's solid fill inside the content offsets.
  EXPECT_EQ(target.At(4, 4), kBlack);
  EXPECT_EQ(target.At(15, 15), kBlack);
  EXPECT_EQ(target.At(3, 4), kBlue);
}

TEST_F(SkinDraw, TranslucentBackgroundBlends) {
  TElement e;
  e.element->SetColor(TColor(0x00000000));
  e.element->SetAlpha(128);
  TTarget target(8, 8);
  e.element->Draw(target.DC(), TRect(0, 0, 8, 8));
  const uint32_t c = target.At(4, 4) & 0xFF;
  EXPECT_NEAR(int(c), 127, 2);
}

ARGB BrushColor(GpSolidFill* brush) {
  ARGB color = 0;
  EXPECT_EQ(GP(GdipGetSolidFillColor)(brush, &color), Ok);
  return color;
}

// The element holds one GDI+ solid brush of its colour with its alpha: the
// Color setter makes it once the colour is assigned and sets it after (the
// Alpha setter through it), and a translucent background is filled with
// that brush.
TEST_F(SkinDraw, TheColourSetterMakesTheBrushTheFillUses) {
  TElement e;
  EXPECT_EQ(e.element->Brush(), nullptr);
  e.element->SetColor(vdSkinColorNone);
  EXPECT_EQ(e.element->Brush(), nullptr);
  e.element->SetColor(TColor(0x000000FF));
  GpSolidFill* brush = e.element->Brush();
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(BrushColor(brush), 0xFFFF0000u);
  e.element->SetAlpha(128);
  EXPECT_EQ(e.element->Brush(), brush);
  EXPECT_EQ(BrushColor(brush), 0x80FF0000u);
  e.element->SetColor(TColor(0x00FF0000));
  EXPECT_EQ(e.element->Brush(), brush);
  EXPECT_EQ(BrushColor(brush), 0x800000FFu);
  // Green given to the brush behind the setter's back: the fill is green.
  ASSERT_EQ(GP(GdipSetSolidFillColor)(brush, 0x8000FF00), Ok);
  TTarget target(8, 8);
  e.element->Draw(target.DC(), TRect(0, 0, 8, 8));
  const uint32_t c = target.At(4, 4);
  EXPECT_NEAR(int(c >> 16 & 0xFF), 127, 2);
  EXPECT_EQ(c >> 8 & 0xFF, 0xFFu);
  EXPECT_NEAR(int(c & 0xFF), 127, 2);
}

TEST_F(SkinDraw, GradientFillsInsideMargins) {
  TElement e;
  e.image.SetGradientBeginColor(TColor(0x000000FF));
  e.image.SetGradientEndColor(TColor(0x00FF0000));
  e.image.SetGradient(gmHorizontal);
  e.image.SetMargins(TRect(2, 2, 2, 2));
  TTarget target(40, 10);
  e.element->Draw(target.DC(), TRect(0, 0, 40, 10));
  EXPECT_EQ(target.At(1, 5), kWhite);
  EXPECT_EQ(target.At(38, 5), kWhite);
  EXPECT_GT((target.At(2, 5) >> 16) & 0xFF, 0xE0u);  // red at the near end
  EXPECT_GT(target.At(37, 5) & 0xFF, 0xE0u);          // blue at the far end
  // Equal colours fill solid.
  e.image.SetGradientEndColor(TColor(0x000000FF));
  TTarget solid(40, 10);
  e.element->Draw(solid.DC(), TRect(0, 0, 40, 10));
  EXPECT_EQ(solid.At(2, 5), kRed);
  EXPECT_EQ(solid.At(37, 5), kRed);
}

TEST_F(SkinDraw, DiagonalGradientsRunCornerToCorner) {
  for (TvdSkinGradientMode mode : {gmForwardDiagonal, gmBackwardDiagonal}) {
    TTarget target(40, 40);
    TvdSkinCanvas canvas;
    canvas.BeginPaint(target.DC(), TRect(0, 0, 40, 40));
    canvas.FillGradientRect(TRect(0, 0, 40, 40), TColor(0x000000FF), mode, TColor(0x00FF0000));
    canvas.EndPaint();
    // Forward: red at the top left, blue at the bottom right; backward: red
    // at the top right, blue at the bottom left.
    const bool forward = mode == gmForwardDiagonal;
    const uint32_t redCorner = forward ? target.At(1, 1) : target.At(38, 1);
    const uint32_t blueCorner = forward ? target.At(38, 38) : target.At(1, 38);
    EXPECT_GT((redCorner >> 16) & 0xFF, 0xD0u) << forward;
    EXPECT_GT(blueCorner & 0xFF, 0xD0u) << forward;
    const uint32_t cross = forward ? target.At(38, 1) : target.At(1, 1);
    EXPECT_NEAR(int((cross >> 16) & 0xFF), 128, 20) << forward;
  }
}

TEST_F(SkinDraw, EmptyElementAndPlaceholder) {
  TTarget empty(10, 10, kGrey);
  vdSkinElementOrEmpty(nullptr)->Draw(empty.DC(), TRect(1, 1, 9, 9), 3, esHot);
  EXPECT_EQ(empty.At(1, 1), kRed);
  EXPECT_EQ(empty.At(8, 5), kRed);
  EXPECT_EQ(empty.At(5, 5), kWhite);
  EXPECT_EQ(empty.At(0, 0), kGrey);

  // A placeholder stretches its red cross over the target in every state.
  TvdSkinInfo info(std::make_unique<TvdSkin>("Bare"));
  for (TvdSkinElementState state : {esNormal, esPressed, esDisabled}) {
    TTarget target(64, 64, kGrey);
    info.Common.Button->Draw(target.DC(), TRect(0, 0, 64, 64), 0, state);
    EXPECT_TRUE(target.Reddish(32, 32)) << int(state);
    EXPECT_TRUE(target.Reddish(10, 10));
    EXPECT_TRUE(target.Reddish(53, 10));
    EXPECT_EQ(target.At(32, 8), kWhite);
    EXPECT_EQ(target.At(8, 32), kWhite);
  }
  // Each placeholder's picture is made from a red cross drawn for it: its
  // own GDI+ bitmap over the drawing's pixels, not a decoded file.
  const TvdSkinPicture& button = info.Common.Button->Image().Picture();
  const TvdSkinPicture& bar = info.Bars.Bar->Image().Picture();
  for (const TvdSkinPicture* picture : {&button, &bar}) {
    ASSERT_NE(picture->Image(), nullptr);
    EXPECT_EQ(picture->Width(), 32);
    EXPECT_EQ(RawFormatOf(picture->Image()->Image()->Handle()), kRawMemoryBmp);
  }
  EXPECT_NE(button.Image(), bar.Image());
  EXPECT_NE(button.Image()->Image()->Handle(), bar.Image()->Image()->Handle());
}

TEST_F(SkinDraw, CacheRendersOncePerSizeAndState) {
  for (uint8_t alpha : {uint8_t(255), uint8_t(128)}) {
    TElement e;
    e.image.SetStates(vdSkinStates({esNormal, esHot}));
    std::vector<uint32_t> pixels(32);
    for (int i = 0; i < 32; ++i) pixels[size_t(i)] = i % 8 < 4 ? kGreen : kBlue;
    // A translucent corner pixel makes the element use alpha.
    if (alpha != 255) pixels[0] = pixels[4] = 0x80008000;
    e.image.SetPicture(Picture(8, 4, pixels, alpha != 255));
    ASSERT_EQ(e.element->IsAlphaUsed(), alpha != 255);
    e.element->SetColor(TColor(0x00000000));
    e.element->SetAlpha(alpha);
    e.element->SetUseCache(true);
    TTarget target(40, 20);
    e.element->Draw(target.DC(), TRect(0, 0, 10, 10));
    ASSERT_NE(e.element->Cache(), nullptr);
    // Another place of the same size: copied, not rendered.
    e.element->Draw(target.DC(), TRect(20, 5, 30, 15));
    EXPECT_EQ(e.element->Cache()->RenderCount(), 1);
    EXPECT_EQ(target.At(25, 10), kGreen);
    e.element->Draw(target.DC(), TRect(20, 5, 30, 15), 0, esHot);
    EXPECT_EQ(e.element->Cache()->RenderCount(), 2);
    EXPECT_EQ(target.At(25, 10), kBlue);
    e.element->Draw(target.DC(), TRect(20, 5, 32, 15), 0, esHot);
    EXPECT_EQ(e.element->Cache()->RenderCount(), 3);

    // Outside the clip region nothing is drawn, the cache stays.
    HRGN clip = CreateRectRgn(0, 0, 5, 5);
    SelectClipRgn(target.DC(), clip);
    e.element->Draw(target.DC(), TRect(20, 5, 30, 15));
    SelectClipRgn(target.DC(), nullptr);
    DeleteObject(clip);
    EXPECT_EQ(e.element->Cache()->RenderCount(), 3);
    EXPECT_EQ(target.At(25, 10), kBlue);

    // One picture is kept: drawn at another size or state and back, the
    // element is rendered again each time.
    e.element->Draw(target.DC(), TRect(20, 5, 30, 15), 0, esHot);
    EXPECT_EQ(e.element->Cache()->RenderCount(), 4);
    e.element->Draw(target.DC(), TRect(0, 0, 10, 10));
    EXPECT_EQ(e.element->Cache()->RenderCount(), 5);
    e.element->Draw(target.DC(), TRect(0, 0, 10, 10));
    EXPECT_EQ(e.element->Cache()->RenderCount(), 5);
    EXPECT_EQ(target.At(5, 5), kGreen);

    // Flushed, the same key renders again.
    e.element->FlushCache();
    e.element->Draw(target.DC(), TRect(0, 0, 10, 10));
    EXPECT_EQ(e.element->Cache()->RenderCount(), 6);
  }
}

TEST_F(SkinDraw, IconsComeFromTheSkinOrTheProgram) {
  TvdSkinInfo bare(std::make_unique<TvdSkin>("Bare"));
  for (int index : {0, 1}) {
    std::unique_ptr<TBitmap> icon = bare.GetIcon(index);
    EXPECT_EQ(icon->Width(), index == 0 ? 16 : 48);
  }
  auto skin = std::make_unique<TvdSkin>("Icons");
  TvdSkinElement* small = skin->AddGroup("Common")->AddElement("SkinIcon");
  small->Image().SetStates(vdSkinStates({esNormal}));
  small->Image().SetPicture(Picture(2, 3, std::vector<uint32_t>(6, kRed)));
  TvdSkinInfo info(std::move(skin));
  EXPECT_EQ(info.GetIcon(0)->Height(), 3);
  EXPECT_EQ(info.GetIcon(1)->Height(), 48);
}

// A window whose non-client area is a band of 20 pixels along its bottom
// and right edges, as a control with its caption outside the client has.
LRESULT CALLBACK BandedWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_NCCALCSIZE) return DefWindowProcA(wnd, msg, wParam, lParam);
  RECT* r = reinterpret_cast<RECT*>(lParam);
  r->right -= 20;
  r->bottom -= 20;
  return 0;
}

// Such a window, 200 x 120, with its whole DC filled in one colour.
struct TBandedWindow {
  explicit TBandedWindow(COLORREF fill) {
    WNDCLASSA c{};
    c.lpfnWndProc = BandedWindowProc;
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpszClassName = kClass;
    RegisterClassA(&c);
    Wnd = CreateWindowExA(0, kClass, "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 120, nullptr, nullptr, c.hInstance,
                          nullptr);
    DC = GetWindowDC(Wnd);
    Fill(fill);
  }
  ~TBandedWindow() {
    ReleaseDC(Wnd, DC);
    DestroyWindow(Wnd);
    UnregisterClassA(kClass, GetModuleHandleA(nullptr));
  }
  void Fill(COLORREF color) {
    const RECT all{0, 0, 200, 120};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(DC, &all, brush);
    DeleteObject(brush);
  }
  static constexpr const char* kClass = "SkinDrawBanded";
  HWND Wnd;
  HDC DC;
};

// An element drawn on the whole window's DC, in the non-client band, is
// drawn there as on any other DC.
TEST_F(SkinDraw, ElementsDrawInTheNonClientAreaOfAWindow) {
  TBandedWindow banded(RGB(255, 255, 255));
  ASSERT_NE(banded.Wnd, nullptr);
  RECT client;
  GetClientRect(banded.Wnd, &client);
  ASSERT_EQ(client.right, 180);
  ASSERT_EQ(client.bottom, 100);
  TElement e;
  e.image.SetStates(vdSkinStates({esNormal}));
  e.image.SetMargins(TRect(1, 1, 1, 1));
  std::vector<uint32_t> pixels(36, kBlue);
  e.image.SetPicture(Picture(6, 6, pixels));
  for (bool translucent : {false, true}) {
    // A see-through corner, cut off by the margins from what is checked.
    pixels[0] = 0x80000080;
    if (translucent) e.image.SetPicture(Picture(6, 6, pixels));
    ASSERT_EQ(e.element->IsAlphaUsed(), translucent);
    banded.Fill(RGB(255, 255, 255));
    e.element->Draw(banded.DC, TRect(0, 100, 200, 120));
    e.element->Draw(banded.DC, TRect(180, 0, 200, 100));
    GdiFlush();
    EXPECT_EQ(GetPixel(banded.DC, 50, 110), RGB(0, 0, 255)) << translucent;
    EXPECT_EQ(GetPixel(banded.DC, 190, 50), RGB(0, 0, 255)) << translucent;
    EXPECT_EQ(GetPixel(banded.DC, 50, 98), RGB(255, 255, 255)) << translucent;
  }
}

// A half-transparent element drawn in the non-client band blends with what
// the window shows there, and leaves the band around it as it was.
TEST_F(SkinDraw, TranslucentElementsBlendWithTheNonClientAreaOfAWindow) {
  TBandedWindow banded(RGB(0, 0, 255));
  TElement e;
  e.image.SetStates(vdSkinStates({esNormal}));
  e.image.SetPicture(Picture(4, 4, std::vector<uint32_t>(16, 0x80FF0000)));
  ASSERT_TRUE(e.element->IsAlphaUsed());
  e.element->Draw(banded.DC, TRect(20, 104, 180, 116));
  GdiFlush();
  const COLORREF blended = GetPixel(banded.DC, 100, 110);
  EXPECT_NEAR(GetRValue(blended), 128, 3);
  EXPECT_EQ(GetGValue(blended), 0);
  EXPECT_NEAR(GetBValue(blended), 127, 3);
  for (const POINT p : {POINT{10, 110}, POINT{190, 110}, POINT{100, 102}, POINT{100, 118}})
    EXPECT_EQ(GetPixel(banded.DC, p.x, p.y), RGB(0, 0, 255)) << p.x << "," << p.y;
}

std::vector<uint8_t> Saved(const TvdSkin& skin) {
  TMemoryStream stream;
  skin.SaveToStream(stream);
  return stream.Bytes();
}

void Load(TvdSkin& skin, const std::vector<uint8_t>& bytes) {
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  stream.SetPosition(0);
  skin.LoadFromStream(stream);
}

// A picture as the PNG graphic's encoder writes it, after its Int32 count:
// the picture's record in a skin stream.
std::vector<uint8_t> EncodedRecord(const TvdSkinPicture& picture) {
  TMemoryStream png;
  picture.Image()->SaveToStream(png);
  std::vector<uint8_t> record(4);
  const uint32_t count = uint32_t(png.Size());
  for (int i = 0; i < 4; ++i) record[size_t(i)] = uint8_t(count >> (8 * i));
  const std::vector<uint8_t> bytes = png.Bytes();
  record.insert(record.end(), bytes.begin(), bytes.end());
  return record;
}

bool Holds(const std::vector<uint8_t>& stream, const std::vector<uint8_t>& part) {
  return std::search(stream.begin(), stream.end(), part.begin(), part.end()) != stream.end();
}

// Every pixel of a picture as straight ARGB values.
std::vector<uint32_t> StraightPixels(const TvdSkinPicture& picture) {
  auto* bitmap = static_cast<GpBitmap*>(picture.Image()->Image()->Handle());
  const Rect all(0, 0, picture.Width(), picture.Height());
  BitmapData data{};
  EXPECT_EQ(GP(GdipBitmapLockBits)(bitmap, &all, ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
  std::vector<uint32_t> pixels(size_t(all.Width) * size_t(all.Height));
  for (int y = 0; y < all.Height; ++y)
    std::memcpy(&pixels[size_t(y) * size_t(all.Width)], static_cast<uint8_t*>(data.Scan0) + ptrdiff_t(y) * data.Stride,
                size_t(all.Width) * 4);
  GP(GdipBitmapUnlockBits)(bitmap, &data);
  return pixels;
}

// Each picture of a skin saved is written as the PNG encoder writes it, and
// read back it keeps every pixel it had.
void ExpectSavedAsEncodedAndReadBackWhole(TvdSkin& skin) {
  const std::vector<uint8_t> stream = Saved(skin);
  TvdSkin read("Read");
  Load(read, stream);
  int pictures = 0;
  for (int g = 0; g < skin.Groups().Count(); ++g) {
    TvdSkinControlGroup* group = skin.Groups().Items(g);
    for (int e = 0; e < group->Elements().Count(); ++e) {
      TvdSkinElement* element = group->Elements().Items(e);
      TvdSkinElement* again = read.GetGroupByName(group->Name())->GetElementByName(element->Name());
      ASSERT_NE(again, nullptr) << element->Name();
      for (bool glyph : {false, true}) {
        const TvdSkinPicture& picture = (glyph ? element->Glyph() : element->Image()).Picture();
        if (picture.Empty()) continue;
        ++pictures;
        EXPECT_TRUE(Holds(stream, EncodedRecord(picture))) << element->Name();
        const TvdSkinPicture& readPicture = (glyph ? again->Glyph() : again->Image()).Picture();
        EXPECT_EQ(StraightPixels(readPicture), StraightPixels(picture)) << element->Name();
      }
    }
  }
  EXPECT_GT(pictures, 0);
  // Last, as it asks for the pixel arrays: both in the order of a lookup.
  for (TvdSkin* sorted : {&read, &skin}) {
    sorted->Sort();
    for (int g = 0; g < sorted->Groups().Count(); ++g) sorted->Groups().Items(g)->Sort();
  }
  EXPECT_TRUE(read.IsEqual(skin));
}

// The file of a picture inside a skin stream: where its record's bytes
// start after the Int32 count.
std::vector<uint8_t>::iterator FileIn(std::vector<uint8_t>& stream, const TvdSkinPicture& picture) {
  const std::vector<uint8_t> record = EncodedRecord(picture);
  auto at = std::search(stream.begin(), stream.end(), record.begin(), record.end());
  EXPECT_NE(at, stream.end());
  return at + 4;
}

// A skin of two pictures, 11 x 5: one translucent, one opaque.
struct TTwoPictures {
  TvdSkin skin{"Pictures"};
  TTwoPictures() {
    using testing_support::TPngCase;
    const TPngCase rgba{"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, false, false, 0},
        rgb{"rgb8", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, false, false, 0};
    TvdSkinControlGroup* common = skin.AddGroup("Common");
    for (const TPngCase* kind : {&rgba, &rgb}) {
      TvdSkinElement* e = common->AddElement(kind->name);
      e->Image().SetStates(vdSkinStates({esNormal}));
      TvdSkinPicture picture;
      picture.LoadFromBytes(testing_support::WritePng(*kind, 11, 5));
      e->Image().SetPicture(picture);
    }
  }
  static const TvdSkinPicture& Of(TvdSkin& skin, const char* name) {
    return skin.GetGroupByName("Common")->GetElementByName(name)->Image().Picture();
  }
};

// Each image owns its picture's graphic: after a copy the two images hand
// out graphics of their own, a bitmap loaded into one leaves the other as
// it was, and the image whose graphic changed tells of the change. So
// it goes for a picture read from a file, one whose graphic was asked for
// before the copy, and one made from a bitmap.
TEST_F(SkinDraw, EachImageOwnsItsPicture) {
  TBitmap wide;
  wide.SetSize(7, 3);
  TBitmap square;
  square.SetSize(5, 5);
  for (int asked = 0; asked < 3; ++asked) {
    SCOPED_TRACE(asked);
    TElement a, b;
    if (asked < 2) {
      a.image.SetPicture(Picture(5, 5, std::vector<uint32_t>(25, kGreen)));
      if (asked == 1) {
        ASSERT_NE(a.image.Picture().Image(), nullptr);
      }
    } else {
      TvdSkinPicture fromBitmap;
      fromBitmap.LoadFromBitmap(&square);
      a.image.SetPicture(fromBitmap);
    }
    a.image.SetStates(vdSkinStates({esNormal}));
    b.image.Assign(&a.image);
    TvdPNGImage* mine = a.image.Picture().Image();
    TvdPNGImage* theirs = b.image.Picture().Image();
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(mine, theirs);
    EXPECT_TRUE(a.image.IsEqual(b.image));
    int changes = 0, theirChanges = 0;
    a.image.OnChange = [&] { ++changes; };
    b.image.OnChange = [&] { ++theirChanges; };
    mine->LoadFromBitmap(&wide);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(theirChanges, 0);
    EXPECT_EQ(a.image.Picture().Width(), 7);
    EXPECT_EQ(a.image.GetSize(), (TSize{7, 3}));
    EXPECT_EQ(b.image.Picture().Width(), 5);
    EXPECT_EQ(b.image.GetSize(), (TSize{5, 5}));
    EXPECT_FALSE(a.image.IsEqual(b.image));
    // Copied again, the changed graphic is what the copy holds.
    TElement c;
    c.image.Assign(&a.image);
    EXPECT_NE(c.image.Picture().Image(), mine);
    EXPECT_EQ(c.image.Picture().Width(), 7);
    EXPECT_TRUE(c.image.IsEqual(a.image));
  }
}

// Pictures are GDI+'s decoding of their files and are encoded as they are
// written: translucent pixels and opaque ones read back as they were, and
// what reads draws from its decoded pixels.
TEST_F(SkinDraw, PicturesAreDecodedWhenAskedAndEncodedAsWritten) {
  TTwoPictures two;
  const std::vector<uint32_t> pixels = StraightPixels(TTwoPictures::Of(two.skin, "rgba8"));
  ASSERT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p >> 24 > 0 && p >> 24 < 255; }));
  ExpectSavedAsEncodedAndReadBackWhole(two.skin);

  TvdSkin read("Read");
  Load(read, Saved(two.skin));
  for (const char* name : {"rgba8", "rgb8"}) {
    TvdSkinElement* e = read.GetGroupByName("Common")->GetElementByName(name);
    EXPECT_EQ(e->IsAlphaUsed(), name == std::string("rgba8"));
    TTarget target(11, 5);
    e->Image().Draw(target.DC(), TRect(0, 0, 11, 5));
    const uint32_t first = StraightPixels(e->Image().Picture())[0];
    if (first >> 24 == 255) {
      EXPECT_EQ(target.At(0, 0), first);
    }
  }
}

// A picture read keeps its file and is decoded on the first ask of its
// graphic: a file whose compressed data is spoilt (its header sound, every
// length in place) reads, with the header's size, and its graphic raises
// GDI+'s error at each ask, and so does saving the skin; the other
// picture's graphic is GDI+'s decoded PNG, made once, and a copy taken
// before the ask decodes a graphic of its own from the same file.
TEST_F(SkinDraw, APictureReadIsDecodedOnFirstAsk) {
  TTwoPictures two;
  std::vector<uint8_t> stream = Saved(two.skin);
  const auto file = FileIn(stream, TTwoPictures::Of(two.skin, "rgba8"));
  const auto idat = std::search(file, stream.end(), std::begin("IDAT"), std::end("IDAT") - 1);
  std::fill(idat + 4, idat + 10, uint8_t(0xFF));
  TvdSkin read("Read");
  Load(read, stream);
  const TvdSkinPicture& spoilt = TTwoPictures::Of(read, "rgba8");
  EXPECT_FALSE(spoilt.Empty());
  EXPECT_EQ(spoilt.Width(), 11);
  EXPECT_EQ(spoilt.Height(), 5);
  for (int ask = 0; ask < 2; ++ask) EXPECT_THROW(spoilt.Image(), EvdGdipException) << ask;
  EXPECT_THROW(Saved(read), EvdGdipException);

  const TvdSkinPicture& sound = TTwoPictures::Of(read, "rgb8");
  const TvdSkinPicture copy = sound;
  TvdPNGImage* image = copy.Image();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(copy.Image(), image);
  EXPECT_NE(sound.Image(), image);
  EXPECT_EQ(copy.FileMemory(), sound.FileMemory());
  EXPECT_EQ(RawFormatOf(image->Image()->Handle()), kRawPng);
  EXPECT_EQ(RawFormatOf(sound.Image()->Image()->Handle()), kRawPng);
  EXPECT_EQ(StraightPixels(sound), StraightPixels(TTwoPictures::Of(two.skin, "rgb8")));
}

// A file whose signature or header chunk is not sound is decoded as the
// skin is read: what GDI+ refuses there stops the reading with its error,
// as the graphic raises it when loaded from the same bytes, and the skin
// holds what was read before it (its own content cleared).
TEST_F(SkinDraw, AFileWithoutASoundHeaderIsJudgedAsTheSkinIsRead) {
  TTwoPictures two;
  const std::vector<uint8_t> stream = Saved(two.skin);
  // Offsets in the file: the header chunk's data from 16 (the width's low
  // byte at 19; its CRC, which GDI+ does not check, left as it was).
  const struct {
    const char* what;
    size_t at;
    uint8_t value;
  } cases[] = {
      {"not a PNG signature", 1, 'X'},
      {"width 0", 19, 0},
      {"bit depth 3", 24, 3},
      {"interlace method 2", 28, 2},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> damaged = stream;
    const auto file = FileIn(damaged, TTwoPictures::Of(two.skin, "rgba8"));
    file[ptrdiff_t(c.at)] = c.value;
    TMemoryStream alone;
    const uint32_t count = uint32_t(file[-4]) | uint32_t(file[-3]) << 8 | uint32_t(file[-2]) << 16 |
                           uint32_t(file[-1]) << 24;
    alone.WriteBuffer(&*file, count);
    alone.SetPosition(0);
    TvdPNGImage graphic;
    EXPECT_THROW(graphic.LoadFromStream(alone), EvdGdipException) << c.what;
    TvdSkin read("Kept");
    read.AddGroup("Mine");
    EXPECT_THROW(Load(read, damaged), EvdGdipException) << c.what;
    EXPECT_EQ(read.GetGroupByName("Mine"), nullptr) << c.what;
    EXPECT_NE(read.GetGroupByName("Common"), nullptr) << c.what;
  }
}

// A shipped skin saved carries every picture as the encoder writes it, and
// read back every picture keeps every pixel.
TEST_F(SkinDraw, AShippedSkinSavedKeepsEveryPixel) {
  TvdSkin black("Black");
  black.LoadFromResource(GetModuleHandleA(nullptr));
  ExpectSavedAsEncodedAndReadBackWhole(black);
}

}  // namespace
