// The library's bitmaps and the glyph renderer under Wine, drawn into DIB
// sections and probed pixel by pixel, with the system colours pinned.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/vdCore.h"
#include "foundation/vxGraphicsBitmaps.h"
#include "foundation/vxGraphicsBlend.h"
#include "platform/FormStreams.h"

namespace {

// With shadow and highlight pinned to these values, the expected greys below (0x808080, 0xFFFFFF)
// do not depend on the machine's theme.
constexpr TColor kShadow = RGBColor(128, 128, 128), kHighlight = RGBColor(255, 255, 255);

// Pins the button shadow and highlight system colours for its lifetime and puts back the saved
// values when destroyed, which also happens when an ASSERT leaves the test early.
class PinnedColors {
 public:
  PinnedColors() {
    const int indices[] = {COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
    const COLORREF colors[] = {COLORREF(kShadow), COLORREF(kHighlight)};
    // Saved in the same index order that the destructor hands back to SetSysColors.
    for (int i : indices) saved_.push_back(GetSysColor(i));
    SetSysColors(2, indices, colors);
  }
  ~PinnedColors() {
    const int indices[] = {COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
    SetSysColors(2, indices, saved_.data());
  }

 private:
  std::vector<COLORREF> saved_;
};

// The pixel at (x, y) from the top, as 0xAARRGGBB.
uint32_t PixelAt(TBitmap& bitmap, int x, int y) {
  // Reads the row as 32-bit words, so it is only meaningful for 32-bit bitmaps.
  return static_cast<uint32_t*>(bitmap.ScanLine(y))[x];
}

// Compares only the low three bytes (blue, green, red), each within the tolerance; alpha is
// ignored.
void ExpectNear(uint32_t pixel, uint32_t rgb, int tolerance, const char* what) {
  for (int shift : {0, 8, 16}) {
    const int got = int((pixel >> shift) & 0xFF), want = int((rgb >> shift) & 0xFF);
    EXPECT_LE(std::abs(got - want), tolerance) << what << std::hex << ": pixel " << pixel << " want " << rgb;
  }
}

void Fill(TBitmap& bitmap, const TRect& r, TColor color) {
  bitmap.Canvas()->Brush()->SetColor(color);
  bitmap.Canvas()->FillRect(r);
}

std::vector<RGBQUAD> PixelsOf(TBitmap& bitmap) {
  std::vector<RGBQUAD> pixels;
  vdGetBitmapPixelArray(bitmap, pixels, true);
  return pixels;
}

// Bitmaps of different pixel counts are never the same; otherwise the pixel arrays are compared
// byte for byte.
bool SamePixels(TBitmap& a, TBitmap& b) {
  const std::vector<RGBQUAD> pa = PixelsOf(a), pb = PixelsOf(b);
  return pa.size() == pb.size() && std::memcmp(pa.data(), pb.data(), pa.size() * sizeof(RGBQUAD)) == 0;
}

}  // namespace

TEST(VxBitmap, SizesAndChangeBatching) {
  TvxBitmap bitmap;
  int changes = 0;
  bitmap.OnChange = [&](TObject*) { ++changes; };
  // A negative width is clamped to 0, giving one change; setting the same 0 x 5 again gives none.
  bitmap.SetSize(-3, 5);
  EXPECT_EQ(bitmap.Width(), 0);
  EXPECT_EQ(bitmap.Height(), 5);
  EXPECT_EQ(changes, 1);
  bitmap.SetSize(0, 5);
  EXPECT_EQ(changes, 1);

  // Locks nest: the size and format changes made inside fold into a single change, fired only when
  // the outer lock is released.
  bitmap.LockChanges();
  bitmap.LockChanges();
  bitmap.SetSize(4, 4);
  bitmap.SetPixelFormat(pf32bit);
  bitmap.UnlockChanges();
  EXPECT_EQ(changes, 1);
  bitmap.UnlockChanges();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(bitmap.GetFullRect(), TRect(0, 0, 4, 4));
}

// Each named way of making a bitmap gives its size and format; a 32-bit
// class makes CreateSized 32-bit, and the cleared ones hold only zeros.
TEST(VxBitmap, NamedConstructorsGiveSizeFormatAndClearing) {
  // The rectangle is 7 wide and 5 high, which is why the CreateForRect cases expect 7 x 5.
  const TRect r(3, 4, 10, 9);
  struct Case {
    const char* name;
    std::function<std::unique_ptr<TvxBitmap>()> make;
    int width, height, bits;
    bool cleared;
  };
  const Case cases[] = {
      {"Create", [] { return std::make_unique<TvxBitmap>(); }, 0, 0, 24, false},
      {"CreateSized", [] { return std::make_unique<TvxBitmap>(TvxBitmap::CreateSized, 5, 6); }, 5, 6, 24, false},
      {"CreateForRect", [&] { return std::make_unique<TvxBitmap>(TvxBitmap::CreateForRect, r); }, 7, 5, 24, false},
      {"CreateSizedFormat",
       [] { return std::make_unique<TvxBitmap>(TvxBitmap::CreateSizedFormat, 5, 6, pf8bit); }, 5, 6, 8, false},
      {"CreateForRectAndFormat",
       [&] { return std::make_unique<TvxBitmap>(TvxBitmap::CreateForRectAndFormat, r, pf32bit); }, 7, 5, 32, false},
      {"32: Create", [] { return std::make_unique<TvxBitmap32>(); }, 0, 0, 32, false},
      {"32: CreateSized", [] { return std::make_unique<TvxBitmap32>(TvxBitmap32::CreateSized, 5, 6); }, 5, 6, 32,
       false},
      {"32: CreateSizedCleared",
       [] { return std::make_unique<TvxBitmap32>(TvxBitmap32::CreateSizedCleared, 5, 6, true); }, 5, 6, 32, true},
      {"32: CreateForRect", [&] { return std::make_unique<TvxBitmap32>(TvxBitmap32::CreateForRect, r, true); }, 7, 5,
       32, true},
      {"alpha: CreateSized", [] { return std::make_unique<TvxAlphaBitmap>(TvxAlphaBitmap::CreateSized, 5, 6); }, 5,
       6, 32, false},
      {"alpha: CreateSizedCleared",
       [] { return std::make_unique<TvxAlphaBitmap>(TvxAlphaBitmap::CreateSizedCleared, 5, 6, true); }, 5, 6, 32,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TvxBitmap> bitmap = c.make();
    EXPECT_EQ(bitmap->Width(), c.width);
    EXPECT_EQ(bitmap->Height(), c.height);
    // Only bitmaps with pixels have their bit depth checked.
    if (c.width > 0) {
      EXPECT_EQ(vdBitsPerPixelOf(*bitmap), c.bits);
    }
    ASSERT_NE(bitmap->VxCanvas(), nullptr);
    if (!c.cleared) continue;
    std::vector<uint32_t> pixels;
    // The cast relies on every cleared case being made by a 32-bit class.
    static_cast<TvxBitmap32*>(bitmap.get())->ReadPixels(pixels);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0u), std::ptrdiff_t(pixels.size()));
  }
}

TEST(VxBitmap, ThirtyTwoBitBitmapsRefuseOtherFormats) {
  TvxBitmap32 bitmap(TvxBitmap32::CreateSized, 4, 4);
  try {
    // A 32-bit bitmap raises "Wrong PixelFormat" rather than changing to 24 bits.
    bitmap.SetPixelFormat(pf24bit);
    FAIL() << "no error";
  } catch (const EvdException& e) {
    EXPECT_EQ(e.Message(), "Wrong PixelFormat");
  }
}

// The scan-line way stands in when the system cannot copy the pixels:
// it must give them in the same bottom-up order, or every caller that
// indexes rows would read the bitmap upside down.
TEST(VxBitmap, PixelsFromScanLinesComeInTheSystemsOrder) {
  TvxBitmap32 bitmap(TvxBitmap32::CreateSizedCleared, 3, 4, true);
  std::vector<uint32_t> written(12);
  // Each pixel is distinct: alpha 0x80 plus i * 0x010203, up to 0x0B1621 at i = 11, with no
  // carries between channels.
  for (size_t i = 0; i < written.size(); ++i) written[i] = 0x80000000u | uint32_t(i * 0x010203);
  bitmap.WritePixels(written);
  std::vector<uint32_t> bySystem, byScanLines;
  bitmap.ReadPixels(bySystem);
  bitmap.ReadPixelsFromScanLines(byScanLines);
  EXPECT_EQ(bySystem, written);
  EXPECT_EQ(byScanLines, written);
}

TEST(VxBitmap, DataRoundTripsPackedAndPlain) {
  struct Case {
    TPixelFormat format;
    bool compress;
  };
  for (const Case c : {Case{pf24bit, true}, Case{pf24bit, false}, Case{pf32bit, true}, Case{pf8bit, true},
                       Case{pf16bit, true}}) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << " compress " << c.compress);
    // The odd width of 37 exercises row padding in every format.
    TvxBitmap source(TvxBitmap::CreateSizedFormat, 37, 11, c.format);
    Fill(source, TRect(0, 0, 37, 11), clWhite);
    Fill(source, TRect(3, 2, 20, 9), clRed);
    source.Canvas()->SetPixel(30, 5, clBlue);
    source.SetCompressData(c.compress);
    TMemoryStream stream;
    source.WriteData(stream);
    // Packed data carries these four marker bytes at offset 4, and plain data does not.
    const bool packed = std::memcmp(stream.Memory() + 4, "XDBM", 4) == 0;
    EXPECT_EQ(packed, c.compress);
    if (c.compress && c.format == pf24bit) {
      // Compressed 24-bit data must come in under half the raw pixel bytes: 37 * 11 * 3 / 2 = 610.
      EXPECT_LT(stream.Size(), 37 * 11 * 3 / 2);
    }
    stream.SetPosition(0);
    TvxBitmap copy;
    copy.ReadData(stream);
    // Reading must consume exactly what was written, no more and no less.
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_EQ(copy.Width(), 37);
    EXPECT_EQ(copy.PixelFormat(), source.PixelFormat());
    EXPECT_TRUE(SamePixels(copy, source));
  }
}

TEST(VxBitmap, DataTravelsInFormStreams) {
  // The classes are registered first, so the form writer can handle the bitmap.
  vxRegisterBitmapClasses();
  TvxBitmap source(TvxBitmap::CreateSized, 5, 3);
  Fill(source, TRect(0, 0, 5, 3), clLime);
  source.SetCompressData(true);
  TMemoryStream stream;
  TWriter writer(stream);
  TvxBitmapClass()->DefineProperties(source, writer);
  EXPECT_GT(stream.Size(), 10);
}

TEST(AlphaBitmap, OffsetShapeDrawsBehindTheGlyph) {
  PinnedColors pinned;
  // A 4 x 4 opaque square at (1, 1) of an 8 x 8 glyph; the mask is white
  // around it.
  TvxAlphaBitmap glyph(TvxAlphaBitmap::CreateSizedCleared, 8, 8, true);
  TvxAlphaBitmap mask(TvxAlphaBitmap::CreateSized, 8, 8);
  std::vector<uint32_t> maskPixels(64, 0xFFFFFFFF);
  for (int y = 1; y < 5; ++y)
    for (int x = 1; x < 5; ++x) maskPixels[size_t((7 - y) * 8 + x)] = 0;  // rows bottom-up
  mask.WritePixels(maskPixels);
  Fill(glyph, TRect(1, 1, 5, 5), clRed);
  glyph.ApplyPixelOperation(vxpoOpaque);
  glyph.ClearMaskedPixels(&mask);
  // The offset of 2 widens the glyph from 8 to 10. The shadow, in the pinned button shadow, covers
  // the square moved from 1..4 to 3..6, and any pixel outside that stays transparent.
  glyph.DrawOffsetShape(&mask, 2, clBtnShadow, true);
  ASSERT_EQ(glyph.Width(), 10);
  EXPECT_EQ(PixelAt(glyph, 2, 2), 0xFFFF0000u);  // the glyph itself
  EXPECT_EQ(PixelAt(glyph, 6, 6), 0xFF808080u);  // its shadow, 2 down and right
  EXPECT_EQ(PixelAt(glyph, 6, 2), 0x00000000u);  // the shadow's left column starts at 3
  EXPECT_EQ(PixelAt(glyph, 3, 6), 0xFF808080u);
  EXPECT_EQ(PixelAt(glyph, 0, 0), 0x00000000u);
}

namespace {

// A 16 x 16 white destination; an 8 x 8 glyph with a 4 x 4 red square at
// (2, 2), drawn at (4, 4).
struct GlyphScene {
  // The glyph rectangle is 8 x 8, the same as each glyph, so drawing does not scale.
  TvxBitmap32 dest{TvxBitmap32::CreateSized, 16, 16};
  TRect glyphRect{4, 4, 12, 12};

  GlyphScene() { Fill(dest, TRect(0, 0, 16, 16), clWhite); }

  void DrawOpaque(int mode) {
    TvxBitmap glyph(TvxBitmap::CreateSizedFormat, 8, 8, pf24bit);
    // Fuchsia is also passed as the mask colour, so only the red square at 2..5 is drawn, landing
    // at 6..9 in the destination.
    Fill(glyph, TRect(0, 0, 8, 8), clFuchsia);
    Fill(glyph, TRect(2, 2, 6, 6), clRed);
    vxDrawGlyphOrImage(dest.Canvas()->Handle(), glyphRect, dest.GetFullRect(), false, clFuchsia, nullptr, false,
                       mode, -1, nullptr, &glyph);
  }

  void DrawWithAlpha(int mode) {
    TvxBitmap32 glyph(TvxBitmap32::CreateSizedCleared, 8, 8, true);
    std::vector<uint32_t> pixels(64, 0);
    // The square spans rows 2..5, which maps to itself whether rows are stored top-down or
    // bottom-up (7 - 5 = 2, 7 - 2 = 5).
    for (int y = 2; y < 6; ++y)
      for (int x = 2; x < 6; ++x) pixels[size_t(y * 8 + x)] = 0xFFFF0000;
    glyph.WritePixels(pixels);
    // Passing clNone means no mask colour; transparency comes only from the alpha bytes.
    vxDrawGlyphOrImage(dest.Canvas()->Handle(), glyphRect, dest.GetFullRect(), false, clNone, nullptr, false, mode,
                       -1, nullptr, &glyph);
  }
};

}  // namespace

TEST(GlyphModes, OpaqueGlyphs) {
  PinnedColors pinned;
  struct Case {
    int mode;
    TPoint probe;
    uint32_t rgb;
    const char* what;
  };
  // Shadowed worked example: the square moves from 6..9 to 5..8, and its shadow sits 2 further, at
  // 7..10. The glyph is drawn over the shadow, so (9, 9) and (10, 10) show shadow and (11, 11)
  // shows the white destination.
  const Case cases[] = {
      {vxgdmNormal, {6, 6}, 0xFF0000, "normal: red square"},
      {vxgdmNormal, {5, 5}, 0xFFFFFF, "normal: mask colour left out"},
      {vxgdmNormal, {10, 10}, 0xFFFFFF, "normal: nothing beside it"},
      // Shadowed: the glyph one pixel up and left, its shadow 2 further.
      {vxgdmShadowed, {5, 5}, 0xFF0000, "shadowed: moved by (-1, -1)"},
      {vxgdmShadowed, {8, 8}, 0xFF0000, "shadowed: the square's last pixel"},
      {vxgdmShadowed, {9, 9}, 0x808080, "shadowed: shadow inside the old square"},
      {vxgdmShadowed, {10, 10}, 0x808080, "shadowed: shadow"},
      {vxgdmShadowed, {11, 11}, 0xFFFFFF, "shadowed: past the shadow"},
      // Grayed: (255 + 0 + 0) / 3 = 85.
      {vxgdmGrayed, {6, 6}, 0x555555, "grayed"},
      // Lightened: 255 and 0 + MulDiv(255, 3, 10) = 77.
      {vxgdmLightened, {6, 6}, 0xFF4D4D, "lightened"},
      // Disabled: gray 76, shadow blended at 238: 0.933*128 + 0.297*76 = 142.
      {vxgdmDisabled, {6, 6}, 0x8E8E8E, "disabled: shadow-gray"},
      {vxgdmDisabled, {10, 10}, 0xFFFFFF, "disabled: highlight copy, 1 down and right"},
  };
  for (const Case& c : cases) {
    // A fresh scene for each case, so no case draws over another's result.
    GlyphScene scene;
    scene.DrawOpaque(c.mode);
    ExpectNear(PixelAt(scene.dest, c.probe.X, c.probe.Y), c.rgb, 2, c.what);
  }
}

TEST(GlyphModes, GlyphsWithAlpha) {
  PinnedColors pinned;
  struct Case {
    int mode;
    uint32_t rgb;
    const char* what;
  };
  const Case cases[] = {
      {vxgdmNormal, 0xFF0000, "normal"},
      // Disabled: green-weighted gray 19 at alpha 151 over white:
      // 19*151/255 + 255*104/255 = 115.
      {vxgdmDisabled, 0x737373, "disabled at 151"},
      // Faded: gray 76 at alpha 64 over white: 76*64/255 + 255*191/255 = 210.
      {vxgdmFaded, 0xD2D2D2, "faded at 64"},
  };
  for (const Case& c : cases) {
    GlyphScene scene;
    scene.DrawWithAlpha(c.mode);
    // (7, 7) is inside the square at 6..9, and (4, 4) is a zero-alpha corner of the glyph, which
    // must leave the white destination exactly as it was.
    ExpectNear(PixelAt(scene.dest, 7, 7), c.rgb, 2, c.what);
    ExpectNear(PixelAt(scene.dest, 4, 4), 0xFFFFFF, 0, "transparent corner");
  }
}

TEST(Blending, SoftwareAndHardwarePathsAgree) {
  // The source is premultiplied, so blending adds the source colour to the destination scaled by
  // 255 minus alpha.
  TvxBitmap32 source(TvxBitmap32::CreateSizedCleared, 8, 8, true);
  std::vector<uint32_t> pixels(64, 0x80400000);  // red 0x40 at half alpha, premultiplied
  source.WritePixels(pixels);
  auto blend = [&](bool software) {
    TvxBitmap32 dest(TvxBitmap32::CreateSized, 8, 8);
    Fill(dest, TRect(0, 0, 8, 8), clWhite);
    const TvdOSFlags saved = vdOSFlags();
    TvdOSFlags flags = saved;
    // Setting OS9xFamily chooses the software path in place of the platform's AlphaBlend; the
    // saved flags are put back right after the call.
    flags.OS9xFamily = software;
    vdSetOSFlags(flags);
    vxAlphaBlendBitmaps(&dest, &source, dest.GetFullRect(), 255, false, source.GetFullRect());
    vdSetOSFlags(saved);
    return PixelAt(dest, 3, 3);
  };
  const uint32_t hardware = blend(false), software = blend(true);
  // 0x40 + 255 * 127/255 = 191; green and blue 127.
  ExpectNear(hardware, 0xBF7F7F, 1, "AlphaBlend");
  ExpectNear(software, 0xBF7F7F, 1, "software");
  // Without the platform's blend, pixel by pixel with the blend formula.
  TvxBitmap32 dest(TvxBitmap32::CreateSized, 8, 8);
  Fill(dest, TRect(0, 0, 8, 8), clWhite);
  vxBlendPixelsByAlpha(&dest, &source, 255);
  ExpectNear(PixelAt(dest, 3, 3), 0xBF7F7F, 1, "pixel by pixel");
}

TEST(Blending, DuplicatedHandlesKeepTheAlphaBytes) {
  // 0xAARRGGBB, one pixel of each alpha a row.
  std::vector<uint32_t> pixels(4 * 4);
  // Alpha is i * 16, so each of the 16 pixels differs, from 0x00 up to 0xF0, over the same colour.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint32_t(i * 16) << 24 | 0x00204080u;
  TvxBitmap32 section(TvxBitmap32::CreateSized, 4, 4);
  section.WritePixels(pixels);
  HBITMAP device = CreateBitmap(4, 4, 1, 32, pixels.data());
  for (bool nine : {false, true}) {
    const TvdOSFlags saved = vdOSFlags();
    TvdOSFlags flags = saved;
    flags.OS9xFamily = nine;
    flags.NTFamily = !nine;
    vdSetOSFlags(flags);
    // Both a DIB section and a device bitmap are duplicated under each OS family setting.
    for (HBITMAP source : {section.Handle(), device}) {
      TvxBitmap32 copy;
      copy.SetHandle(vxDuplicateImageHandle(source));
      // The flags are restored before checking, so only the duplication runs under the forced
      // family; they are forced again for the next source.
      vdSetOSFlags(saved);
      DIBSECTION dib{};
      // The duplicate must be a DIB section, since GetObject only fills a whole DIBSECTION for
      // one.
      EXPECT_EQ(GetObjectA(copy.Handle(), sizeof dib, &dib), int(sizeof dib)) << nine;  // a DIB section
      std::vector<uint32_t> read;
      copy.ReadPixels(read);
      std::vector<uint32_t> expected(pixels);
      if (source == device)  // CreateBitmap's rows run top down
        for (int y = 0; y < 4; ++y)
          std::copy_n(pixels.begin() + (3 - y) * 4, 4, expected.begin() + y * 4);
      EXPECT_EQ(read, expected) << "9x " << nine << (source == device ? " device" : " section");
      vdSetOSFlags(flags);
    }
    vdSetOSFlags(saved);
  }
  DeleteObject(device);
}

TEST(Resampling, SoftwareResamplerScalesBitmaps) {
  TvxBitmap32 source(TvxBitmap32::CreateSized, 16, 16);
  Fill(source, TRect(0, 0, 16, 16), clBlue);
  TvxBitmap32 same(TvxBitmap32::CreateSized, 16, 16), small(TvxBitmap32::CreateSized, 4, 4);
  // A same-size resample must copy the pixels exactly, and a flat colour must stay flat when
  // scaled down.
  vxResampleBitmap(&source, &same, true);
  vxResampleBitmap(&source, &small, true);
  EXPECT_TRUE(SamePixels(same, source));
  ExpectNear(PixelAt(small, 2, 2), 0x0000FF, 0, "flat blue stays blue");
}

TEST(VxBitmap, DataClaimingMorePixelsThanItHoldsIsRefused) {
  // A bitmap file header and info header for 30000 x 30000 at 32 bits, and
  // no rows: refused before a bitmap of that size is made.
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = 30000;
  info.biHeight = 30000;
  info.biPlanes = 1;
  info.biBitCount = 32;
  // The headers claim 30000 * 30000 pixels at 4 bytes each, but only 16 bytes follow them.
  const int32_t count = int32_t(sizeof file + sizeof info + 16);
  TMemoryStream stream;
  stream.WriteBuffer(&count, 4);
  stream.WriteBuffer(&file, sizeof file);
  stream.WriteBuffer(&info, sizeof info);
  stream.WriteBuffer("0123456789abcdef", 16);
  stream.SetPosition(0);
  TvxBitmap bitmap;
  EXPECT_THROW(bitmap.ReadData(stream), EReadError);
  // After the refusal, the bitmap is left empty.
  EXPECT_TRUE(bitmap.Empty());
}
