// The push button's glyph under Wine: the image of the strip each state
// shows, the generated disabled image, transparency, images from an image
// list, and the shared glyph lists of the cache and how they draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "ButtonDrawItem.h"
#include "foundation/vxButtons.h"
#include "foundation/vxButtonsGlyphList.h"
#include "foundation/vxGraphicsBitmaps.h"
#include "foundation/vxModules.h"
#include "platform/ui/Forms.h"

namespace button_glyph_test {

namespace {

constexpr COLORREF kUp = RGB(255, 0, 0), kDisabled = RGB(0, 160, 0), kPressed = RGB(0, 0, 255);
constexpr COLORREF kTransparent = RGB(255, 0, 255), kFace = RGB(10, 200, 220);

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH b = CreateSolidBrush(colour);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// A strip of 16 x 16 images in the given colours, each with a transparent
// border of 2 pixels (the bottom-left pixel gives the transparent colour).
void MakeStrip(TBitmap& strip, std::initializer_list<COLORREF> colours) {
  strip.SetPixelFormat(pf24bit);
  strip.SetSize(16 * int(colours.size()), 16);
  HDC dc = strip.Canvas()->Handle();
  Fill(dc, RECT{0, 0, strip.Width(), 16}, kTransparent);
  int i = 0;
  for (COLORREF c : colours) {
    Fill(dc, RECT{i * 16 + 2, 2, i * 16 + 14, 14}, c);
    ++i;
  }
}

class ButtonGlyph : public testing::Test {
 protected:
  ButtonGlyph() : form_(nullptr) {
    button_ = Add(0);
  }

  TvxButton* Add(int top) {
    auto* button = new TvxButton(&form_);
    button->SetParent(&form_);
    button->SetBounds(0, top, 80, 30);
    button->SetCaption("");
    button->Colors()->SetNormal(kFace);
    button->Colors()->SetDisabled(kFace);
    button->Colors()->SetPressed(kFace);
    return button;
  }

  // The button drawn in the owner-draw state into a bitmap of its size.
  void Paint(TvxButton& button, UINT itemState) { DrawButtonItem(button, target_, itemState); }

  // The colour at the middle of the centred glyph, shifted like the caption
  // when pressed.
  COLORREF GlyphMiddle(TvxButton& button, UINT itemState) {
    Paint(button, itemState);
    const int shift = itemState & ODS_SELECTED ? button.PainterClass()->ButtonPressedTextShift() : 0;
    return GetPixel(target_.Canvas()->Handle(), button.Width() / 2 + shift, button.Height() / 2 + shift);
  }

  TvxFoundationModules modules_;
  TForm form_;
  TvxButton* button_;
  TBitmap target_;
};

// A descendant chooses the class of its glyph object, which then does the
// drawing.
class CountingGlyph : public TvxButtonGlyph {
 public:
  using TvxButtonGlyph::TvxButtonGlyph;
  void DrawGlyph(TvxCanvas* canvas, TPoint p, TvxButtonState state) override {
    ++Draws;
    TvxButtonGlyph::DrawGlyph(canvas, p, state);
  }
  int Draws = 0;
};

class CountingGlyphButton : public TvxButton {
 public:
  using TvxButton::TvxButton;
  TvxButtonGlyphClass GlyphClassRef() override {
    return [](TvxCustomButton* button) -> TvxButtonGlyph* { return new CountingGlyph(button); };
  }
};

TEST_F(ButtonGlyph, ADescendantChoosesItsGlyphClass) {
  auto* button = new CountingGlyphButton(&form_);
  button->SetParent(&form_);
  button->SetBounds(0, 40, 80, 30);
  button->Colors()->SetNormal(kFace);
  TBitmap strip;
  MakeStrip(strip, {kUp});
  button->SetGlyph(&strip);
  auto* glyph = dynamic_cast<CountingGlyph*>(button->GlyphObject());
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(GlyphMiddle(*button, 0), kUp);
  EXPECT_EQ(glyph->Draws, 1);
}

class PaletteButton : public TvxButton {
 public:
  using TvxButton::TvxButton;
  using TvxButton::GetPalette;
};

// The colours of a logical palette, as RGB values.
std::vector<COLORREF> PaletteColours(HPALETTE palette) {
  std::vector<PALETTEENTRY> entries(GetPaletteEntries(palette, 0, 0, nullptr));
  GetPaletteEntries(palette, 0, UINT(entries.size()), entries.data());
  std::vector<COLORREF> colours;
  for (const PALETTEENTRY& e : entries) colours.push_back(RGB(e.peRed, e.peGreen, e.peBlue));
  return colours;
}

// The button's palette is its glyph bitmap's: the colour table of a
// palette bitmap, following later changes of it, and none for a bitmap of
// more colours or no glyph.
TEST_F(ButtonGlyph, PaletteIsTheGlyphBitmaps) {
  auto* button = new PaletteButton(&form_);
  button->SetParent(&form_);
  EXPECT_EQ(button->GetPalette(), nullptr);

  TBitmap glyph;
  glyph.SetPixelFormat(pf4bit);
  glyph.SetSize(16, 16);
  std::vector<RGBQUAD> table(16);
  for (size_t i = 0; i < table.size(); ++i) table[i] = RGBQUAD{BYTE(i), BYTE(100 + i), BYTE(200 + i), 0};
  SetDIBColorTable(glyph.Canvas()->Handle(), 0, UINT(table.size()), table.data());
  button->SetGlyph(&glyph);
  std::vector<COLORREF> expected;
  for (const RGBQUAD& q : table) expected.push_back(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
  HPALETTE palette = button->GetPalette();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(PaletteColours(palette), expected);
  EXPECT_EQ(button->GetPalette(), palette);  // the same colours: the same palette

  const RGBQUAD changed{1, 2, 3, 0};
  SetDIBColorTable(button->Glyph()->Canvas()->Handle(), 5, 1, &changed);
  expected[5] = RGB(3, 2, 1);
  EXPECT_EQ(PaletteColours(button->GetPalette()), expected);

  MakeStrip(glyph, {kUp});
  button->SetGlyph(&glyph);
  EXPECT_EQ(button->GetPalette(), nullptr);
}

TEST_F(ButtonGlyph, StateShowsItsImage) {
  TBitmap strip;
  MakeStrip(strip, {kUp, kDisabled, kPressed});
  button_->SetGlyph(&strip);
  EXPECT_EQ(button_->NumGlyphs(), 3);
  EXPECT_EQ(GlyphMiddle(*button_, 0), kUp);
  EXPECT_EQ(GlyphMiddle(*button_, ODS_SELECTED), kPressed);
  button_->SetEnabled(false);
  EXPECT_EQ(GlyphMiddle(*button_, 0), kDisabled);
  button_->SetEnabled(true);
  button_->SetNumGlyphs(2);  // 24 pixels wide now: no pressed image
  EXPECT_EQ(GlyphMiddle(*button_, ODS_SELECTED), kUp);
  button_->SetNumGlyphs(9);
  EXPECT_EQ(button_->NumGlyphs(), 4);
}

TEST_F(ButtonGlyph, TransparentColourShowsTheFace) {
  TBitmap strip;
  MakeStrip(strip, {kUp});
  button_->SetGlyph(&strip);
  Paint(*button_, 0);
  // The glyph's 16 x 16 box is centred: its transparent border sits at
  // (32..33, 7..8).
  EXPECT_EQ(GetPixel(target_.Canvas()->Handle(), 33, 8), kFace);
  EXPECT_EQ(GetPixel(target_.Canvas()->Handle(), 40, 15), kUp);
}

TEST_F(ButtonGlyph, SingleImageIsDrawnDisabled) {
  TBitmap strip;
  MakeStrip(strip, {kUp});
  button_->SetGlyph(&strip);
  button_->SetEnabled(false);
  const COLORREF disabled = GlyphMiddle(*button_, 0);
  EXPECT_NE(disabled, kUp);
  EXPECT_NE(disabled, kFace);
  EXPECT_NE(disabled, kTransparent);
}

TEST_F(ButtonGlyph, ImageListImageWithoutABitmap) {
  TvxImageList images(nullptr);
  images.SetSize(16, 16);
  TBitmap image, mask;
  MakeStrip(image, {kPressed});
  images.AddWithMaskColor(&image, TColor(kTransparent));
  button_->GlyphObject()->SetImages(&images);
  button_->GlyphObject()->SetImageIndex(0);
  EXPECT_EQ(GlyphMiddle(*button_, 0), kPressed);
  button_->GlyphObject()->SetImageIndex(5);  // no such image: no glyph
  EXPECT_EQ(GlyphMiddle(*button_, 0), kFace);
  TBitmap strip;
  MakeStrip(strip, {kUp});
  button_->GlyphObject()->SetImageIndex(0);
  button_->SetGlyph(&strip);  // the bitmap comes first
  EXPECT_EQ(GlyphMiddle(*button_, 0), kUp);
  button_->GlyphObject()->SetImages(nullptr);
}

TEST_F(ButtonGlyph, GlyphsOfOneSizeShareAListAndRecycleEntries) {
  TvxButton* second = Add(40);
  TBitmap red, blue, big;
  MakeStrip(red, {kUp});
  MakeStrip(blue, {kPressed});
  big.SetSize(24, 24);
  button_->SetGlyph(&red);
  second->SetGlyph(&blue);
  TvxButtonGlyph* a = button_->GlyphObject();
  TvxButtonGlyph* b = second->GlyphObject();
  EXPECT_EQ(a->PrepareStateImage(vxbsNormal), 0);
  EXPECT_EQ(b->PrepareStateImage(vxbsNormal), 1);
  EXPECT_EQ(a->PrepareStateImage(vxbsHot), 0);  // the up slot again
  ASSERT_EQ(a->GlyphList(), b->GlyphList());
  TvxGlyphList* shared = a->GlyphList();
  EXPECT_EQ(b->PrepareStateImage(vxbsDisabled), 2);
  EXPECT_EQ(shared->UsedCount(), 3);

  // A new picture releases the old images; the freed entry goes to the next
  // image and the other button's indexes stay.
  button_->SetGlyph(&blue);
  EXPECT_EQ(shared->UsedCount(), 2);
  EXPECT_EQ(a->PrepareStateImage(vxbsNormal), 0);
  EXPECT_EQ(shared->Count(), 3);
  EXPECT_EQ(GlyphMiddle(*button_, 0), kPressed) << "the recycled entry shows the new picture";
  EXPECT_EQ(GlyphMiddle(*second, 0), kPressed);

  second->SetGlyph(&big);  // a new size: a list of its own
  EXPECT_EQ(b->PrepareStateImage(vxbsNormal), 0);
  EXPECT_NE(b->GlyphList(), shared);
  EXPECT_EQ(vxGlyphCacheInstance()->ListCount(), 2);
  second->SetGlyph(nullptr);  // the big list is empty: freed
  EXPECT_EQ(vxGlyphCacheInstance()->ListCount(), 1);
}

// A button whose picture is set again and again, as a wizard's Next button
// is on every page, beside buttons of the same glyph size: each picture
// paints, enabled and disabled, a new one and the same one again.
TEST_F(ButtonGlyph, GlyphSetAgainPaintsBesideOthers) {
  TBitmap next, install, previous, quit;
  MakeStrip(next, {kUp});
  MakeStrip(install, {kPressed});
  MakeStrip(previous, {kDisabled});
  MakeStrip(quit, {RGB(200, 200, 0)});
  TvxButton* back = Add(40);
  TvxButton* leave = Add(80);
  button_->SetGlyph(&next);
  back->SetGlyph(&previous);
  leave->SetGlyph(&quit);
  back->SetEnabled(false);
  EXPECT_EQ(GlyphMiddle(*button_, 0), kUp);
  EXPECT_NE(GlyphMiddle(*back, 0), kFace);
  EXPECT_EQ(GlyphMiddle(*leave, 0), RGB(200, 200, 0));
  back->SetEnabled(true);
  EXPECT_EQ(GlyphMiddle(*back, 0), kDisabled);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    button_->SetGlyph(&install);
    button_->SetEnabled(false);
    const COLORREF disabled = GlyphMiddle(*button_, 0);
    EXPECT_NE(disabled, kFace);
    EXPECT_NE(disabled, kPressed);
    button_->SetEnabled(true);
    EXPECT_EQ(GlyphMiddle(*button_, 0), kPressed);
    EXPECT_EQ(GlyphMiddle(*button_, ODS_SELECTED), kPressed);
    button_->SetGlyph(&next);
    EXPECT_EQ(GlyphMiddle(*button_, 0), kUp);
    button_->SetGlyph(&next);
    EXPECT_EQ(GlyphMiddle(*button_, 0), kUp);
    EXPECT_EQ(GlyphMiddle(*back, 0), kDisabled);
    EXPECT_EQ(GlyphMiddle(*leave, 0), RGB(200, 200, 0));
  }
}

// A 16 x 16 image of 32 bits whose alpha climbs from left to right.
void MakeAlphaImage(TvxBitmap32& image) {
  image.SetSize(16, 16);
  std::vector<uint32_t> pixels(16 * 16);
  for (int i = 0; i < 16 * 16; ++i) pixels[size_t(i)] = uint32_t(i % 16 * 17) << 24 | 0x2080C0;
  image.WritePixels(pixels);
}

// Every pixel of a 16 x 16 field of many colours after draw painted on it,
// into a bitmap of the given format.
std::vector<COLORREF> DrawnOnAField(TPixelFormat format, const std::function<void(HDC)>& draw) {
  TBitmap target;
  target.SetPixelFormat(format);
  target.SetSize(16, 16);
  HDC dc = target.Canvas()->Handle();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) SetPixelV(dc, x, y, RGB(x * 17, y * 13, (x * y * 7) % 256));
  draw(dc);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) pixels.push_back(GetPixel(dc, x, y));
  return pixels;
}

// The shared list paints each kind of state image with one blend, and
// exactly as its own transparent draw: the images of a strip, the disabled
// image made from a single one, and an image of a list with partial alpha.
TEST_F(ButtonGlyph, ListBlendsEachImageAsItsOwnDrawWould) {
  TBitmap strip, single;
  MakeStrip(strip, {kUp, kDisabled, kPressed});
  MakeStrip(single, {kUp});
  button_->SetGlyph(&strip);
  TvxButton* second = Add(40);
  second->SetGlyph(&single);
  TvxImageList images(nullptr);
  images.SetSize(16, 16);
  TvxBitmap32 alpha;
  MakeAlphaImage(alpha);
  images.AddWithMask(&alpha, nullptr);
  TvxButton* third = Add(80);
  third->GlyphObject()->SetImages(&images);
  third->GlyphObject()->SetImageIndex(0);

  struct Image {
    const char* Name;
    TvxButton* Button;
    TvxButtonState State;
  };
  const Image kinds[] = {{"strip up", button_, vxbsNormal},         {"strip disabled", button_, vxbsDisabled},
                         {"strip pressed", button_, vxbsPressed},   {"single", second, vxbsNormal},
                         {"made disabled", second, vxbsDisabled},   {"partial alpha", third, vxbsNormal},
                         {"partial alpha disabled", third, vxbsDisabled}};
  for (const Image& kind : kinds) {
    SCOPED_TRACE(kind.Name);
    TvxButtonGlyph* glyph = kind.Button->GlyphObject();
    const int index = glyph->PrepareStateImage(kind.State);
    TvxGlyphList* list = glyph->GlyphList();
    EXPECT_TRUE(list->DrawsByBlend(index));
    for (TPixelFormat format : {pf24bit, pf32bit}) {
      const auto blended = DrawnOnAField(format, [&](HDC dc) { list->DrawImage(index, dc, 0, 0); });
      const auto native = DrawnOnAField(format, [&](HDC dc) {
        ImageList_DrawEx(list->Handle(), index, dc, 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
      });
      EXPECT_EQ(blended, native) << "format " << format;
    }
  }
  third->GlyphObject()->SetImages(nullptr);
}

// An image the native list refuses takes no entry, whether it would have
// been a new one or the place of a given-back one: every entry handed out
// keeps showing its own image.
// The caption is measured on the canvas it is drawn on, every time: with
// the same caption and font but letters set further apart on the device
// context, its ink is as much wider as the system says the text is.
TEST_F(ButtonGlyph, CaptionIsMeasuredOnEveryDraw) {
  button_->SetCaption("WWW");
  TBitmap target;
  target.SetPixelFormat(pf24bit);
  target.SetSize(300, 40);
  TvxCanvas canvas(target.Canvas());
  canvas.AssignFontObject(button_->Font());
  HDC dc = target.Canvas()->Handle();
  // The columns with ink, left to right, of the caption drawn black on white.
  auto inkWidth = [&]() {
    Fill(dc, RECT{0, 0, 300, 40}, RGB(255, 255, 255));
    canvas.FontObject()->SetColor(clBlack);
    button_->GlyphObject()->Draw(&canvas, TRect(0, 0, 300, 40), false, false, false, 0, vxbsNormal, -1, -1,
                                 blGlyphLeft, "WWW", TPoint(0, 0));
    int left = 300, right = -1;
    for (int x = 0; x < 300; ++x)
      for (int y = 0; y < 40; ++y)
        if (GetPixel(dc, x, y) != RGB(255, 255, 255)) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return right - left + 1;
  };
  SIZE before{}, after{};
  GetTextExtentPoint32A(dc, "WWW", 3, &before);
  const int narrow = inkWidth();
  SetTextCharacterExtra(dc, 20);
  GetTextExtentPoint32A(dc, "WWW", 3, &after);
  ASSERT_GT(after.cx, before.cx + 40);
  EXPECT_GE(inkWidth(), narrow + (after.cx - before.cx) - 20);
  SetTextCharacterExtra(dc, 0);
}

TEST(ButtonGlyphCache, ARefusedImageLeavesTheEntriesInStep) {
  TvxFoundationModules modules;
  TvxGlyphList list(16, 16);
  EXPECT_EQ(list.AddImage(nullptr, nullptr), -1);
  EXPECT_EQ(list.UsedCount(), 0);
  // Opaque images with alpha, as the glyph objects make them.
  TvxBitmap32 red(TvxBitmap32::CreateSized, 16, 16), blue(TvxBitmap32::CreateSized, 16, 16);
  red.WritePixels(std::vector<uint32_t>(256, 0xFFFF0000u));
  blue.WritePixels(std::vector<uint32_t>(256, 0xFF0000FFu));
  ASSERT_EQ(list.AddImage(&red, nullptr), 0);
  ASSERT_EQ(list.AddImage(&blue, nullptr), 1);
  list.ReleaseImage(0);
  EXPECT_EQ(list.AddImage(nullptr, nullptr), -1);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.UsedCount(), 1);
  // Entry 1 still shows the blue image.
  const auto drawn = DrawnOnAField(pf24bit, [&](HDC dc) { list.DrawImage(1, dc, 0, 0); });
  EXPECT_EQ(drawn[8 * 16 + 8], kPressed);
  EXPECT_EQ(list.AddImage(&red, nullptr), 0);
}

TEST(ButtonGlyphCache, LivesWhileGlyphObjectsDo) {
  EXPECT_EQ(vxGlyphCacheInstance(), nullptr);
  {
    TvxFoundationModules modules;
    TForm form(nullptr);
    auto* button = new TvxButton(&form);
    button->GlyphObject();
    EXPECT_NE(vxGlyphCacheInstance(), nullptr);
    delete button;
    EXPECT_EQ(vxGlyphCacheInstance(), nullptr);
  }
}

}  // namespace

}  // namespace button_glyph_test
