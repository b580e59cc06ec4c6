// The GDI+ picture and the picture container under Wine, on image files
// written by GDI+'s own encoders.
#include <gtest/gtest.h>

#include <objidl.h>
// objidl.h first: the GDI+ header needs its property types.
#include <gdiplus.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "SmoothFixture.h"
#include "support/PngFiles.h"
#include "support/TestSupport.h"
#include "foundation/vdGDIPlusAPI.h"
#include "smooth/GDIPPictureContainer.h"
#include "smooth/LuxGDIPPicture.h"

namespace {

using testing_support::TempDir;
using testing_support::TPngCase;
using testing_support::WritePng;

// Writes a width x height image of one colour with GDI+'s encoder of the
// format named by the encoder's class id.
void SaveImage(const String& file, int width, int height, ARGB color, const CLSID& encoder) {
  TGPBitmap bitmap(width, height, kPixelFormat32bppARGB);
  {
    TGPGraphics g(&bitmap);
    g.Clear(color);
  }
  const WideString wide = AnsiToWide(file);
  ASSERT_EQ(Gdiplus::DllExports::GdipSaveImageToFile(static_cast<Gdiplus::GpImage*>(bitmap.NativeHandle()),
                                                     reinterpret_cast<const WCHAR*>(wide.c_str()), &encoder, nullptr),
            Gdiplus::Ok);
}

const CLSID kPngEncoder = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

TEST(LuxGDIPPicture, PngDecodesAndDrawsWithItsAlpha) {
  TempDir dir;
  SaveImage(dir.File("half.png"), 20, 10, 0x80FF0000, kPngEncoder);
  TLuxGDIPPicture picture;
  int changes = 0;
  picture.OnChange = [&](TObject*) { ++changes; };
  picture.LoadFromFile(dir.File("half.png"));
  ASSERT_FALSE(picture.Empty());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(picture.Width(), 20);
  EXPECT_EQ(picture.Height(), 10);

  TDibCanvas canvas(40, 20);
  {
    TGPGraphics g(canvas.DC());
    picture.DrawToGraphics(g, TRect(0, 0, 40, 20));  // stretched
  }
  EXPECT_TRUE(picture.HasAlpha());
  EXPECT_EQ(picture.BitsPerPixel(), 32);
  // Half-transparent red over white.
  EXPECT_TRUE(PixelNear(canvas.Pixel(35, 15), 0xFFFF7F7F, 3));
  EXPECT_TRUE(PixelNear(canvas.Pixel(2, 2), 0xFFFF7F7F, 3));
}

TEST(LuxGDIPPicture, HeaderSizeUntilDecodedThenTheImagesOwn) {
  TempDir dir;
  SaveImage(dir.File("wide.png"), 70000, 1, 0xFF0000FF, kPngEncoder);
  TLuxGDIPPicture picture;
  picture.LoadFromFile(dir.File("wide.png"));
  EXPECT_EQ(picture.Width(), 70000);  // the header's full 32 bits
  EXPECT_EQ(picture.Height(), 1);
  EXPECT_TRUE(picture.UpdateSize());
  EXPECT_EQ(picture.Width(), 70000);

  // Bytes of no known format are kept, with no size.
  TStringStream text("not a picture");
  text.SaveToFile(dir.File("notes.txt"));
  TLuxGDIPPicture other;
  other.LoadFromFile(dir.File("notes.txt"));
  EXPECT_FALSE(other.Empty());
  EXPECT_EQ(other.Data().Bytes().size(), 13u);
  EXPECT_EQ(other.Width(), 0);
  EXPECT_FALSE(other.UpdateSize());

  // A missing file leaves the picture empty and raises nothing.
  TLuxGDIPPicture missing;
  missing.LoadFromFile(dir.File("missing.png"));
  EXPECT_TRUE(missing.Empty());

  // The header is read from the file named, opened again: its size now,
  // whatever bytes the picture holds; a file gone gives 0 x 0.
  SaveImage(dir.File("small.png"), 30, 20, 0xFF0000FF, kPngEncoder);
  TLuxGDIPPicture reread;
  reread.LoadFromFile(dir.File("small.png"));
  EXPECT_EQ(reread.Width(), 30);
  SaveImage(dir.File("small.png"), 40, 10, 0xFF0000FF, kPngEncoder);
  reread.ReadSizeFromHeader(dir.File("small.png"));
  EXPECT_EQ(reread.Width(), 40);
  EXPECT_EQ(reread.Height(), 10);
  reread.ReadSizeFromHeader(dir.File("gone.png"));
  EXPECT_EQ(reread.Width(), 0);
  EXPECT_EQ(reread.Height(), 0);
}

// A bitmap whose header points past its own bytes (here the rows' offset
// set to 16 MB, as a damaged form stream gave it) is kept with no size and
// never handed to the decoder, which would read where it points; the same
// bytes with a sound header decode.
TEST(LuxGDIPPicture, ABitmapPointingPastItsBytesIsNeverDecoded) {
  TBitmap bitmap;
  bitmap.SetSize(3, 2);
  TMemoryStream file;
  bitmap.SaveToStream(file);
  std::vector<uint8_t> bytes = file.Bytes();
  for (int damaged = 0; damaged < 2; ++damaged) {
    SCOPED_TRACE(damaged);
    if (damaged) std::memcpy(&bytes[10], "\xFF\xFF\xFF\x00", 4);
    TMemoryStream data;
    data.WriteBuffer(bytes.data(), int64_t(bytes.size()));
    data.SetPosition(0);
    TLuxGDIPPicture picture;
    picture.ReadData(data);
    EXPECT_FALSE(picture.Empty());
    EXPECT_EQ(picture.Width(), damaged ? 0 : 3);
    EXPECT_EQ(picture.UpdateSize(), !damaged);
    data.SetPosition(0);
    if (damaged)
      EXPECT_THROW(vdGpDisposeImage(vdGpImageFromStream(data)), EvdGdipException);
    else
      vdGpDisposeImage(vdGpImageFromStream(data));
  }
}

TEST(LuxGDIPPicture, AssignCopiesBytesAndBitmaps) {
  TBitmap bitmap;
  bitmap.SetSize(6, 4);
  bitmap.Canvas()->Brush()->SetColor(clBlue);
  bitmap.Canvas()->FillRect(TRect(0, 0, 6, 4));
  TLuxGDIPPicture picture;
  picture.Assign(&bitmap);
  ASSERT_FALSE(picture.Empty());
  EXPECT_EQ(picture.Width(), 6);
  EXPECT_EQ(picture.Height(), 4);

  TLuxGDIPPicture copy;
  copy.Assign(&picture);
  EXPECT_EQ(copy.Data().Bytes(), picture.Data().Bytes());

  // From an empty picture: empty, keeping the size of its last decode.
  TLuxGDIPPicture empty;
  copy.Assign(&empty);
  EXPECT_TRUE(copy.Empty());
  EXPECT_EQ(copy.Width(), 6);

  int clears = 0;
  copy.OnClear = [&](TObject*) { ++clears; };
  copy.Assign(nullptr);
  EXPECT_EQ(clears, 1);
  EXPECT_TRUE(copy.Data().Bytes().empty());
}

TEST(LuxGDIPPicture, TransparentBitmapLeavesOutItsBottomLeftColour) {
  TBitmap bitmap;
  bitmap.SetSize(8, 8);
  bitmap.Canvas()->Brush()->SetColor(clLime);
  bitmap.Canvas()->FillRect(TRect(0, 0, 8, 8));
  bitmap.Canvas()->Brush()->SetColor(clRed);
  bitmap.Canvas()->FillRect(TRect(2, 2, 6, 6));
  TLuxGDIPPicture picture;
  picture.Assign(&bitmap);
  picture.SetTransparent(true);

  TDibCanvas canvas(20, 20);
  {
    TGPGraphics g(canvas.DC());
    picture.DrawToGraphics(g, TRect(4, 4, 20, 20));  // natural size at the corner
  }
  EXPECT_EQ(canvas.Pixel(4, 4), 0xFFFFFFFFu);
  EXPECT_EQ(canvas.Pixel(7, 7), 0xFFFF0000u);
  EXPECT_EQ(canvas.Pixel(14, 14), 0xFFFFFFFFu);  // not stretched
}

// A splash item's picture: any image but a PNG leaves out the colour of its
// bottom-left pixel, transparent or not; a PNG keeps every pixel and its
// own alpha. Both at their natural size.
TEST(LuxGDIPPicture, ItemPictureKeyedByItsCornerUnlessPng) {
  TempDir dir;
  TGPBitmap source(8, 8, kPixelFormat32bppARGB);
  {
    TGPGraphics g(&source);
    g.Clear(0xFF00FF00);
    TGPSolidBrush red(0xFFFF0000);
    g.FillRectangle(&red, 2, 2, 4, 4);
  }
  const CLSID kBmpEncoder = {0x557cf400, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
  struct TCase {
    const char* file;
    const CLSID* encoder;
    uint32_t corner;
  };
  for (const TCase& c : {TCase{"item.bmp", &kBmpEncoder, 0xFFFFFFFFu}, TCase{"item.png", &kPngEncoder, 0xFF00FF00u}}) {
    const WideString wide = AnsiToWide(dir.File(c.file));
    ASSERT_EQ(Gdiplus::DllExports::GdipSaveImageToFile(static_cast<Gdiplus::GpImage*>(source.NativeHandle()),
                                                       reinterpret_cast<const WCHAR*>(wide.c_str()), c.encoder,
                                                       nullptr),
              Gdiplus::Ok);
    TLuxGDIPPicture picture;
    picture.LoadFromFile(dir.File(c.file));
    TDibCanvas canvas(20, 20);
    {
      TGPGraphics g(canvas.DC());
      picture.DrawKeyedByCorner(g, 4, 4);
    }
    EXPECT_EQ(canvas.Pixel(4, 4), c.corner) << c.file;
    EXPECT_EQ(canvas.Pixel(11, 11), c.corner) << c.file;
    EXPECT_EQ(canvas.Pixel(7, 7), 0xFFFF0000u) << c.file;
    EXPECT_EQ(canvas.Pixel(14, 14), 0xFFFFFFFFu) << c.file;  // not stretched
  }
}

// GDI+'s own decoding of the bytes, with the stream it reads from.
struct TGdiplusDecoded {
  explicit TGdiplusDecoded(const std::vector<uint8_t>& file) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, file.size());
    std::memcpy(GlobalLock(memory), file.data(), file.size());
    GlobalUnlock(memory);
    CreateStreamOnHGlobal(memory, TRUE, &stream);
    image = std::make_unique<TGPBitmap>(stream, false);
  }
  ~TGdiplusDecoded() {
    image.reset();
    stream->Release();
  }
  IStream* stream = nullptr;
  std::unique_ptr<TGPBitmap> image;
};

// Whatever decodes a PNG for the picture, it gives what GDI+ gives for the
// same bytes: the size, the pixel format, and the same pixels drawn
// (stretched, natural size by the corner key rule, and as a texture).
TEST(LuxGDIPPicture, PngFilesDrawAsGdiplusDecodesThem) {
  const int w = 13, h = 7;
  const TPngCase cases[] = {
      {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, false, false, 0},
      {"RGB", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, false, false, 0},
      {"RGBA interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_ADAM7, false, false, 0},
      {"RGB interlaced", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_ADAM7, false, false, 0},
      {"RGB with a transparent colour", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, true, false, 0},
      {"RGBA with a resolution", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, false, true, 0},
      {"RGBA of 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_INTERLACE_NONE, false, false, 0},
      {"RGB of 16 bits", PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_NONE, false, false, 0},
      {"grey with alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE, false, false, 0},
      {"grey", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, false, false, 0},
      {"palette", PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE, false, false, 0},
      {"palette with alpha", PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE, true, false, 0},
      {"RGBA cut short", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, false, false, 30},
      {"RGBA without its end", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, false, false, 12},
  };
  for (const TPngCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> file = WritePng(c, w, h);
    TGdiplusDecoded expected(file);
    TMemoryStream data;
    data.Write(file.data(), int64_t(file.size()));
    data.Seek(0, soBeginning);
    TLuxGDIPPicture picture;
    picture.ReadData(data);
    const bool decodes = expected.image->NativeHandle() != nullptr;
    ASSERT_EQ(picture.UpdateSize(), decodes);
    if (!decodes) continue;
    EXPECT_EQ(picture.Width(), int(expected.image->Width()));
    EXPECT_EQ(picture.Height(), int(expected.image->Height()));

    TArgbCanvas stretched(2 * w, 2 * h), reference(2 * w, 2 * h);
    picture.DrawToGraphics(stretched.graphics, TRect(0, 0, 2 * w, 2 * h));
    reference.graphics.DrawImage(expected.image.get(), 0, 0, float(2 * w), float(2 * h));
    EXPECT_EQ(picture.PixelFormat(), expected.image->PixelFormat());

    TArgbCanvas keyed(w + 2, h + 2), keyedReference(w + 2, h + 2);
    picture.DrawKeyedByCorner(keyed.graphics, 1, 2);
    keyedReference.graphics.DrawImage(expected.image.get(), 1, 2, float(w), float(h));

    TArgbCanvas tiled(2 * w + 3, h), tiledReference(2 * w + 3, h);
    picture.FillRectWithTexture(tiled.graphics, TGPRectF(0, 0, float(2 * w + 3), float(h)));
    TGPTextureBrush brush(expected.image.get(), WrapModeTile);
    tiledReference.graphics.FillRectangle(&brush, 0, 0, float(2 * w + 3), float(h));

    int differing = 0;
    for (auto [canvas, wanted] : {std::pair{&stretched, &reference}, {&keyed, &keyedReference}, {&tiled, &tiledReference}})
      for (int y = 0; y < int(canvas->bitmap.Height()); ++y)
        for (int x = 0; x < int(canvas->bitmap.Width()); ++x)
          if (canvas->Pixel(x, y) != wanted->Pixel(x, y) && ++differing < 4)
            ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << canvas->Pixel(x, y) << " where GDI+ draws "
                          << wanted->Pixel(x, y);
    EXPECT_EQ(differing, 0);
  }
}

// One picture given files of other sizes and kinds in turn, each measured
// and drawn while an earlier decoding's memory may still be at hand: each
// draws as GDI+ decodes it.
TEST(LuxGDIPPicture, EachNewFileOfAPictureDrawsAsGdiplusDecodesIt) {
  const TPngCase rgba{"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, false, false, 0};
  const TPngCase rgb{"RGB", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, false, false, 0};
  const struct {
    const TPngCase* kind;
    int w, h;
  } files[] = {{&rgba, 13, 7}, {&rgb, 40, 30}, {&rgba, 5, 3}, {&rgba, 40, 30}, {&rgb, 3, 41}, {&rgba, 13, 7}};
  TLuxGDIPPicture picture;
  for (const auto& f : files) {
    SCOPED_TRACE(std::string(f.kind->name) + " " + std::to_string(f.w) + "x" + std::to_string(f.h));
    const std::vector<uint8_t> file = WritePng(*f.kind, f.w, f.h);
    TGdiplusDecoded expected(file);
    TMemoryStream data;
    data.Write(file.data(), int64_t(file.size()));
    data.Seek(0, soBeginning);
    picture.LoadFromStream(data);
    EXPECT_EQ(picture.Width(), f.w);
    EXPECT_EQ(picture.Height(), f.h);
    TArgbCanvas drawn(f.w, f.h), reference(f.w, f.h);
    for (int twice = 0; twice < 2; ++twice) picture.DrawToGraphics(drawn.graphics, TRect(0, 0, f.w, f.h));
    for (int twice = 0; twice < 2; ++twice) reference.graphics.DrawImage(expected.image.get(), 0, 0, float(f.w), float(f.h));
    int differing = 0;
    for (int y = 0; y < f.h; ++y)
      for (int x = 0; x < f.w; ++x)
        if (drawn.Pixel(x, y) != reference.Pixel(x, y) && ++differing < 4)
          ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << drawn.Pixel(x, y) << " where GDI+ draws "
                        << reference.Pixel(x, y);
    EXPECT_EQ(differing, 0);
  }
}

TEST(GDIPPictureContainer, FindPictureIgnoresCaseAndTakesTheFirst) {
  TGDIPPictureContainer container(nullptr);
  EXPECT_EQ(container.FindPicture("system"), nullptr);
  TBitmap small, large;
  small.SetSize(2, 2);
  large.SetSize(5, 5);
  for (auto [name, bitmap] : {std::pair{"files", &large}, {"system", &small}, {"System", &large}}) {
    TPictureItem* item = container.Items()->Add();
    item->SetName(name);
    item->Picture()->Assign(bitmap);
  }
  ASSERT_NE(container.FindPicture("SYSTEM"), nullptr);
  EXPECT_EQ(container.FindPicture("SYSTEM")->Width(), 2);
  EXPECT_EQ(container.FindPicture("start"), nullptr);
  EXPECT_EQ(container.Version(), "1.0.0.0");

  // A copy of the items keeps names and pictures.
  TGDIPPictureContainer copy(nullptr);
  copy.SetItems(container.Items());
  ASSERT_NE(copy.FindPicture("Files"), nullptr);
  EXPECT_EQ(copy.FindPicture("Files")->Width(), 5);
}

}  // namespace
