// PNG files under the GDI+ images, checked against Wine's own GDI+ decoder
// on the same bytes: the pixel format, the status of a damaged file and
// every pixel; what a PNG graphic saves keeps every pixel it read, alone
// and through a form; and what it draws is what GDI+ draws of its own
// decoding, at its size and scaled. The files are written with libpng.
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/vdGDIPlusClasses.h"
#include "foundation/vxGraphicsBitmaps.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Image.h"
#include "support/FormBytes.h"
#include "support/PngFiles.h"

namespace gdiplus_png_test {

using namespace Gdiplus;
using testing_support::TPngCase;
using testing_support::WritePng;

namespace {

class GdiPlusPng : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    vdGDIPlusAPIInitialize();
    vdPNGImageRegister();
    RegisterControlClasses();
  }
  static void TearDownTestSuite() {
    vdPNGImageUnregister();
    vdGDIPlusAPIFinalize();
  }
};

#define GP(name) vdGpProc<decltype(&DllExports::name)>(gp##name)

// Straight R, G, B, A bytes of a picture.
struct TRgba {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Bytes;
};

// Colours above their alpha, alpha 1 to 254 (and a few 0 and 255 after):
// premultiplying loses them.
TRgba Translucent(int width, int height) {
  TRgba p{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4)};
  for (int i = 0; i < width * height; ++i) {
    const int a = i < 254 ? 1 + i : (i % 3 == 0 ? 0 : 255);
    const int room = 255 - std::min(a, 254);
    uint8_t* q = &p.Bytes[size_t(i) * 4];
    q[0] = uint8_t(std::min(a, 254) + 1 + (i * 37) % room);
    q[1] = uint8_t(std::min(a, 254) + 1 + (i * 91) % room);
    q[2] = uint8_t(255 - (i * 53) % room);
    q[3] = uint8_t(a);
  }
  return p;
}

// The picture as an RGBA file of libpng's.
std::vector<uint8_t> RgbaFile(const TRgba& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(picture.Width);
  image.height = png_uint_32(picture.Height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, picture.Bytes.data(), 0, nullptr);
  std::vector<uint8_t> file(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, picture.Bytes.data(), 0, nullptr));
  file.resize(size);
  return file;
}

IStream* ComStreamOf(const std::vector<uint8_t>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  IStream* stream = nullptr;
  CreateStreamOnHGlobal(block, TRUE, &stream);
  return stream;
}

PixelFormat FormatOf(GpImage* image) {
  static const auto get = reinterpret_cast<decltype(&DllExports::GdipGetImagePixelFormat)>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("gdiplus.dll"), "GdipGetImagePixelFormat")));
  PixelFormat format = 0;
  EXPECT_EQ(get(image, &format), Ok);
  return format;
}

// Every pixel as straight ARGB values, whatever the image's own format.
std::vector<uint32_t> ArgbOf(GpImage* image) {
  UINT w = 0, h = 0;
  GP(GdipGetImageWidth)(image, &w);
  GP(GdipGetImageHeight)(image, &h);
  const Rect all(0, 0, INT(w), INT(h));
  BitmapData data{};
  EXPECT_EQ(GP(GdipBitmapLockBits)(static_cast<GpBitmap*>(image), &all, ImageLockModeRead, PixelFormat32bppARGB,
                                   &data),
            Ok);
  std::vector<uint32_t> pixels(size_t(w) * h);
  for (UINT y = 0; y < h; ++y)
    std::memcpy(&pixels[size_t(y) * w], static_cast<uint8_t*>(data.Scan0) + ptrdiff_t(y) * data.Stride, w * 4);
  GP(GdipBitmapUnlockBits)(static_cast<GpBitmap*>(image), &data);
  return pixels;
}

// A flat-API entry the library does not bind, looked up in the loaded GDI+.
template <typename F>
F Unbound(const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("gdiplus.dll"), name)));
}

// GDI+'s raw format of a decoded PNG file.
constexpr GUID kRawPng = {0xb96b3caf, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

GUID RawFormatOf(GpImage* image) {
  GUID format{};
  EXPECT_EQ(Unbound<decltype(&DllExports::GdipGetImageRawFormat)>("GdipGetImageRawFormat")(image, &format), Ok);
  return format;
}

UINT FlagsOf(GpImage* image) {
  UINT flags = 0;
  EXPECT_EQ(Unbound<decltype(&DllExports::GdipGetImageFlags)>("GdipGetImageFlags")(image, &flags), Ok);
  return flags;
}

std::vector<PROPID> PropertyIdsOf(GpImage* image) {
  UINT count = 0;
  EXPECT_EQ(Unbound<decltype(&DllExports::GdipGetPropertyCount)>("GdipGetPropertyCount")(image, &count), Ok);
  std::vector<PROPID> ids(count);
  if (count == 0) return ids;
  EXPECT_EQ(Unbound<decltype(&DllExports::GdipGetPropertyIdList)>("GdipGetPropertyIdList")(image, count, ids.data()),
            Ok);
  return ids;
}

// Wine's GDI+ decoding the bytes itself: status, and the image on success.
struct TSystemDecoding {
  explicit TSystemDecoding(const std::vector<uint8_t>& bytes) {
    IStream* stream = ComStreamOf(bytes);
    status = GP(GdipCreateBitmapFromStream)(stream, &bitmap);
    stream->Release();
  }
  ~TSystemDecoding() {
    if (bitmap) GP(GdipDisposeImage)(bitmap);
  }
  Status status = GenericError;
  GpBitmap* bitmap = nullptr;
};

// The PNG graphic reading the bytes: the status it raises (Ok when none).
int LoadInto(TvdPNGImage& png, const std::vector<uint8_t>& bytes) {
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  stream.SetPosition(0);
  try {
    png.LoadFromStream(stream);
  } catch (const EvdGdipException& e) {
    return e.Status();
  }
  return Ok;
}

// The straight R, G, B, A bytes of a PNG file from its own samples: rows
// unfiltered and de-interlaced by libpng, nothing else converted; a 16-bit
// sample gives its high byte, a grey one all three colours, and a
// transparent colour (tRNS) is matched against the samples as stored.
TRgba FileSamples(const std::vector<uint8_t>& file) {
  struct TReader {
    const std::vector<uint8_t>* File;
    size_t At = 8;
  } reader{&file};
  TRgba p;
  if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) return p;
  // Declared before the jump point: libpng's errors jump back past them.
  std::vector<png_byte> rows;
  std::vector<png_bytep> starts;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return TRgba();
  }
  png_set_read_fn(png, &reader, [](png_structp s, png_bytep out, size_t n) {
    auto* r = static_cast<TReader*>(png_get_io_ptr(s));
    if (r->File->size() - r->At < n) png_error(s, "cut short");
    std::memcpy(out, r->File->data() + r->At, n);
    r->At += n;
  });
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  const int type = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
  png_color_16p key = nullptr;
  const bool keyed = type != PNG_COLOR_TYPE_PALETTE && png_get_tRNS(png, info, nullptr, nullptr, &key);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_PALETTE && png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const int channels = png_get_channels(png, info), bytes = png_get_bit_depth(png, info) == 16 ? 2 : 1;
  p.Width = int(png_get_image_width(png, info));
  p.Height = int(png_get_image_height(png, info));
  rows.resize(png_get_rowbytes(png, info) * size_t(p.Height));
  starts.resize(size_t(p.Height));
  for (int y = 0; y < p.Height; ++y) starts[size_t(y)] = &rows[png_get_rowbytes(png, info) * size_t(y)];
  png_read_image(png, starts.data());
  png_destroy_read_struct(&png, &info, nullptr);
  for (size_t i = 0; i < size_t(p.Width) * size_t(p.Height); ++i) {
    int v[4];
    for (int k = 0; k < channels; ++k) {
      const png_byte* s = &rows[(i * size_t(channels) + size_t(k)) * size_t(bytes)];
      v[k] = bytes == 2 ? s[0] << 8 | s[1] : s[0];
    }
    const bool grey = channels <= 2;
    const int colours = grey ? 1 : 3;
    bool transparent = false;
    if (keyed)
      transparent = grey ? v[0] == key->gray : v[0] == key->red && v[1] == key->green && v[2] == key->blue;
    const int shift = bytes == 2 ? 8 : 0;
    const int r = v[0] >> shift, g = v[grey ? 0 : 1] >> shift, b = v[grey ? 0 : 2] >> shift;
    const int a = channels == colours + 1 ? v[colours] >> shift : transparent ? 0 : 255;
    p.Bytes.insert(p.Bytes.end(), {uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)});
  }
  return p;
}

std::vector<uint8_t> SavedBytes(TvdPNGImage& png) {
  TMemoryStream saved;
  png.SaveToStream(saved);
  return saved.Bytes();
}

// How many pixels of two pictures of the same size differ (all when the
// sizes differ), and the first of them.
int DifferingPixels(const TRgba& a, const TRgba& b, std::string& first) {
  if (a.Width != b.Width || a.Height != b.Height || a.Bytes.size() != b.Bytes.size()) return a.Width * a.Height;
  int count = 0;
  for (size_t i = 0; i < a.Bytes.size(); i += 4)
    if (std::memcmp(&a.Bytes[i], &b.Bytes[i], 4) != 0 && count++ == 0)
      first = "pixel " + std::to_string(i / 4) + ": (" + std::to_string(a.Bytes[i]) + "," +
              std::to_string(a.Bytes[i + 1]) + "," + std::to_string(a.Bytes[i + 2]) + "," +
              std::to_string(a.Bytes[i + 3]) + ") became (" + std::to_string(b.Bytes[i]) + "," +
              std::to_string(b.Bytes[i + 1]) + "," + std::to_string(b.Bytes[i + 2]) + "," +
              std::to_string(b.Bytes[i + 3]) + ")";
  return count;
}

}  // namespace

// Every kind of file of at most 8 bits a sample, sound and damaged, as
// Wine's own decoder gives it:
// the same pixel format (straight ARGB with alpha, 24-bit RGB without, the
// palette and grey kinds as it converts them), the same status for a file
// it refuses, the same size and every pixel.
TEST_F(GdiPlusPng, DecodesAsTheSystemsDecoder) {
  constexpr int kNone = PNG_INTERLACE_NONE, kAdam7 = PNG_INTERLACE_ADAM7;
  const TPngCase cases[] = {
      {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, kNone, false, false, 0},
      {"rgb8", PNG_COLOR_TYPE_RGB, 8, kNone, false, false, 0},
      {"rgba8 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, kAdam7, false, false, 0},
      {"rgb8 interlaced", PNG_COLOR_TYPE_RGB, 8, kAdam7, false, false, 0},
      {"rgba8 with a resolution", PNG_COLOR_TYPE_RGB_ALPHA, 8, kNone, false, true, 0},
      {"rgb8 with a resolution", PNG_COLOR_TYPE_RGB, 8, kNone, false, true, 0},
      {"rgb8 with a transparent colour", PNG_COLOR_TYPE_RGB, 8, kNone, true, false, 0},
      {"palette 4", PNG_COLOR_TYPE_PALETTE, 4, kNone, false, false, 0},
      {"palette 4 with alphas", PNG_COLOR_TYPE_PALETTE, 4, kNone, true, false, 0},
      {"grey 8", PNG_COLOR_TYPE_GRAY, 8, kNone, false, false, 0},
      {"grey and alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, kNone, false, false, 0},
      // Damaged: cut inside the pixels, the end chunk missing.
      {"rgba8 cut inside the pixels", PNG_COLOR_TYPE_RGB_ALPHA, 8, kNone, false, false, 200},
      {"rgb8 without its end chunk", PNG_COLOR_TYPE_RGB, 8, kNone, false, false, 12},
      {"palette 4 cut inside the pixels", PNG_COLOR_TYPE_PALETTE, 4, kNone, false, false, 60},
  };
  struct TFile {
    std::string Name;
    std::vector<uint8_t> Bytes;
  };
  std::vector<TFile> files;
  for (const TPngCase& c : cases) files.push_back({c.name, WritePng(c, 29, 23)});
  // More damage: a pixel byte changed (the chunk's CRC then fails), the
  // header's CRC broken.
  const std::vector<uint8_t> sound = files[0].Bytes;
  std::vector<uint8_t> changed = sound;
  changed[sound.size() - 20] ^= 0x55;
  files.push_back({"a pixel byte changed", changed});
  std::vector<uint8_t> header = sound;
  header[29] ^= 0x01;
  files.push_back({"the header's CRC broken", header});

  for (const TFile& f : files) {
    SCOPED_TRACE(f.Name);
    const TSystemDecoding system(f.Bytes);
    TvdPNGImage png;
    const int status = LoadInto(png, f.Bytes);
    ASSERT_EQ(status, system.status);
    if (status != Ok) continue;
    GpImage* handle = png.Image()->Handle();
    EXPECT_EQ(FormatOf(handle), FormatOf(system.bitmap));
    const std::vector<uint32_t> expected = ArgbOf(system.bitmap), found = ArgbOf(handle);
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < found.size(); ++i)
      ASSERT_EQ(found[i], expected[i]) << "pixel " << i << std::hex << ": expected 0x" << expected[i] << ", found 0x"
                                       << found[i];
  }
  const TSystemDecoding rgba(files[0].Bytes), rgb(files[1].Bytes);
  EXPECT_EQ(FormatOf(rgba.bitmap), PixelFormat32bppARGB);
  EXPECT_EQ(FormatOf(rgb.bitmap), PixelFormat24bppRGB);
}

// A PNG file between other bytes, read from its position: the image is
// GDI+'s decoding of a copy of the whole rest of the stream, which is left
// at its end, and it is GDI+'s own kind of image: the raw format, flags and
// property items (the file's gamma and title) its decoder gives.
TEST_F(GdiPlusPng, TheRestOfTheStreamIsGdiPlusesToDecode) {
  const TPngCase kind{"rgba8 with a gamma and a title", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE,
                      false, false, 0, true};
  const std::vector<uint8_t> file = WritePng(kind, 9, 7);
  const uint8_t before[7] = {1, 2, 3, 4, 5, 6, 7}, after[10] = {};
  TMemoryStream stream;
  stream.WriteBuffer(before, sizeof before);
  stream.WriteBuffer(file.data(), int64_t(file.size()));
  stream.WriteBuffer(after, sizeof after);
  stream.SetPosition(sizeof before);
  TvdPNGImage png;
  png.LoadFromStream(stream);
  EXPECT_EQ(stream.Position(), stream.Size());
  ASSERT_NE(png.Image(), nullptr);
  GpImage* handle = png.Image()->Handle();
  ASSERT_NE(handle, nullptr);
  const TSystemDecoding system(file);
  ASSERT_EQ(system.status, Ok);
  EXPECT_EQ(RawFormatOf(handle), kRawPng);
  EXPECT_EQ(FlagsOf(handle), FlagsOf(system.bitmap));
  EXPECT_NE(FlagsOf(handle) & ImageFlagsHasAlpha, 0u);
  const std::vector<PROPID> ids = PropertyIdsOf(handle);
  EXPECT_FALSE(ids.empty());
  EXPECT_EQ(ids, PropertyIdsOf(system.bitmap));
  EXPECT_EQ(FormatOf(handle), PixelFormat32bppARGB);
  EXPECT_EQ(ArgbOf(handle), ArgbOf(system.bitmap));
}

// Files of 16 bits a sample: the picture holds each sample's high byte,
// read from the file here, and its alpha (a transparent colour is matched
// on all 16 bits), and saves them so.
TEST_F(GdiPlusPng, SixteenBitFilesKeepTheirColours) {
  const TPngCase kinds[] = {{"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_INTERLACE_NONE, false, false, 0},
                            {"rgb16", PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_NONE, false, false, 0},
                            {"grey16", PNG_COLOR_TYPE_GRAY, 16, PNG_INTERLACE_NONE, false, false, 0},
                            {"grey and alpha 16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, PNG_INTERLACE_ADAM7, false, false, 0},
                            {"rgb16 with a transparent colour", PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_NONE, true,
                             false, 0}};
  for (const TPngCase& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::vector<uint8_t> file = WritePng(kind, 29, 23);
    const TRgba expected = FileSamples(file);
    ASSERT_EQ(expected.Width, 29);
    TvdPNGImage png;
    ASSERT_EQ(LoadInto(png, file), Ok);
    TRgba found{expected.Width, expected.Height, {}};
    for (uint32_t p : ArgbOf(png.Image()->Handle()))
      found.Bytes.insert(found.Bytes.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
    std::string what;
    EXPECT_EQ(DifferingPixels(expected, found, what), 0) << what;
    EXPECT_EQ(DifferingPixels(expected, FileSamples(SavedBytes(png)), what), 0) << what;
  }
}

// A translucent picture read and saved keeps every pixel, whether GDI+
// wrote the file (with a resolution) or libpng (without), also once its
// pixels were asked for, and so does a clone; through a form, a TImage holding the picture written and read
// back twice keeps it too.
TEST_F(GdiPlusPng, SavedAsReadKeepsEveryPixel) {
  const TRgba picture = Translucent(16, 16);
  const std::vector<uint8_t> written = RgbaFile(picture);
  TvdPNGImage first;
  ASSERT_EQ(LoadInto(first, written), Ok);
  const std::vector<uint8_t> byGdiPlus = SavedBytes(first);
  std::string what;
  EXPECT_EQ(DifferingPixels(picture, FileSamples(byGdiPlus), what), 0) << what;
  TvdPNGImage second;
  ASSERT_EQ(LoadInto(second, byGdiPlus), Ok);
  EXPECT_EQ(DifferingPixels(picture, FileSamples(SavedBytes(second)), what), 0) << what;
  TvdPNGImage clone;
  clone.Assign(&first);
  first.ReplaceImage(nullptr);  // the clone holds pixels of its own
  EXPECT_EQ(DifferingPixels(picture, FileSamples(SavedBytes(clone)), what), 0) << what;
  // Asked for its pixels (its translucency judged, as a skin's drawing
  // does), a picture still saves them all, and so does a clone made then.
  TvdPNGImage asked;
  ASSERT_EQ(LoadInto(asked, written), Ok);
  EXPECT_TRUE(asked.HasTranslucentPixels());
  EXPECT_EQ(DifferingPixels(picture, FileSamples(SavedBytes(asked)), what), 0) << what;
  TvdPNGImage askedClone;
  askedClone.Assign(&asked);
  EXPECT_EQ(DifferingPixels(picture, FileSamples(SavedBytes(askedClone)), what), 0) << what;

  TForm form(nullptr);
  form.SetName("Holder");
  auto* image = new TImage(&form);
  image->SetName("Picture");
  image->SetParent(&form);
  image->Picture()->SetGraphic(&second);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    TForm read(nullptr);
    testing_support::ReadTree(testing_support::StreamOf(form), read);
    auto* readImage = dynamic_cast<TImage*>(read.FindComponent("Picture"));
    ASSERT_NE(readImage, nullptr);
    auto* readPng = dynamic_cast<TvdPNGImage*>(readImage->Picture()->Graphic());
    ASSERT_NE(readPng, nullptr);
    EXPECT_EQ(DifferingPixels(picture, FileSamples(SavedBytes(*readPng)), what), 0) << what;
    image->Picture()->SetGraphic(readPng);
  }
}

// What the PNG graphic draws over a background is what GDI+ draws of its
// own decoding of the file, through the same steps (a source one pixel
// smaller when enlarged), at the picture's size, enlarged and reduced.
TEST_F(GdiPlusPng, DrawsAsTheSystemsDecoding) {
  const TPngCase kinds[] = {{"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, false, false, 0},
                             {"rgb8", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, false, false, 0}};
  for (const TPngCase& kind : kinds) {
    const std::vector<uint8_t> file = WritePng(kind, 16, 16);
    TvdPNGImage png;
    ASSERT_EQ(LoadInto(png, file), Ok);
    const TSystemDecoding system(file);
    ASSERT_EQ(system.status, Ok);
    for (const TRect& dest : {TRect(3, 2, 19, 18), TRect(0, 0, 40, 37), TRect(5, 5, 13, 12)}) {
      SCOPED_TRACE(testing::Message() << kind.name << " into " << dest.Width() << "x" << dest.Height());
      auto canvasOf = [](TvxBitmap32& b) {
        b.Canvas()->Brush()->SetColor(RGBColor(40, 120, 200));
        b.Canvas()->FillRect(TRect(0, 0, 48, 48));
        return b.Canvas()->Handle();
      };
      TvxBitmap32 ours(TvxBitmap32::CreateSized, 48, 48), theirs(TvxBitmap32::CreateSized, 48, 48);
      png.DrawWhole(canvasOf(ours), dest);
      GpGraphics* graphics = nullptr;
      ASSERT_EQ(GP(GdipCreateFromHDC)(canvasOf(theirs), &graphics), Ok);
      const int sw = dest.Width() > 16 ? 15 : 16, sh = dest.Height() > 16 ? 15 : 16;
      EXPECT_EQ(GP(GdipDrawImageRectRectI)(graphics, system.bitmap, dest.Left, dest.Top, dest.Width(), dest.Height(),
                                           0, 0, sw, sh, UnitPixel, nullptr, nullptr, nullptr),
                Ok);
      GP(GdipDeleteGraphics)(graphics);
      GdiFlush();
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
          const uint32_t a = static_cast<uint32_t*>(theirs.ScanLine(y))[x] & 0xFFFFFF;
          const uint32_t b = static_cast<uint32_t*>(ours.ScanLine(y))[x] & 0xFFFFFF;
          ASSERT_EQ(b, a) << x << "," << y;
        }
    }
  }
}

}  // namespace gdiplus_png_test
