// Times, under Wine, the skins' module start as the setup program runs it:
// all 32 skins read from their resources, every picture decoded as its
// stream is read, each skin bound and registered. The peer is a plain
// libpng decoding of the same pictures (the whole-image interface, each
// picture into memory of its own, freed after): the floor of any reader
// that decodes every picture. Printed:
// - the cold start, the first thing the process does with the skins: wall
//   and processor time (target under 500 ms of processor), and what it
//   added to the private memory, with the decoded pictures' share (their
//   pixels) and the PNG files the skins keep for saving;
// - then rounds that alternate a start of the modules (stopped before)
//   with the peer's decoding, which of them goes first alternating too:
//   the medians of both, wall and processor, and their ratio;
// - last, what one step of the start costs alone, a step the start must
//   take for each picture: a GDI+ bitmap made over its pixels and
//   disposed of, as many as there are pictures, each the size of one; and
//   the same made through the other ways GDI+ offers (from a DIB, cloned
//   from an area of one larger bitmap), should one cost the system less.
//
//   skins_read_bench [ROUNDS]   (default 7; with QE_PROFILE_STARTS set, only
//   stops and starts the modules ROUNDS times after the cold start, for a
//   profiler attached to the process)
//   skins_read_bench cold       (the cold start alone, then the peer once:
//   the start the setup program makes, one a process; bench/skins_read.sh
//   takes the medians of several)
#include <windows.h>
#include <psapi.h>

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "bench/BenchStats.h"
#include "bench/ProcessTime.h"
#include "foundation/vdGDIPlusAPI.h"
#include "foundation/vxLookAndFeelPaintersRegistry.h"
#include "foundation/vxModules.h"
#include "skins/vdSkinInfo.h"
#include "skins/vdSkinsDefaultPainters.h"

namespace {

// Wine counts no private bytes: the commit charge stands for them.
double PrivateMb() {
  PROCESS_MEMORY_COUNTERS_EX memory{};
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
  return double(memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage) / 1048576.0;
}

struct TTimed {
  double WallMs = 0, CpuMs = 0;
};

template <class Work>
TTimed Timed(Work work) {
  const double wall = NowMs(), cpu = ProcessorMs();
  work();
  return {NowMs() - wall, ProcessorMs() - cpu};
}

// Every picture of every registered skin: its file and its decoded size.
struct TPictures {
  std::vector<std::vector<uint8_t>> Files;
  std::vector<TSize> Sizes;
  double PixelBytes = 0, FileBytes = 0;
};

TPictures RegisteredPictures() {
  TPictures pictures;
  TvxExtendedStylePainters* registry = vxGetStylePainterRegistry();
  for (int i = 0; i < registry->Count(); ++i) {
    auto* info = dynamic_cast<TvdSkinInfo*>(registry->InfoAt(i)->Data.get());
    if (!info || !info->Skin()) continue;
    TvdSkinControlGroups& groups = info->Skin()->Groups();
    for (int g = 0; g < groups.Count(); ++g) {
      TvdSkinElements& elements = groups.Items(g)->Elements();
      for (int e = 0; e < elements.Count(); ++e)
        for (const TvdSkinImage* image : {&elements.Items(e)->Image(), &elements.Items(e)->Glyph()}) {
          const TvdSkinPicture& picture = image->Picture();
          if (picture.Empty()) continue;
          pictures.Files.push_back(picture.Bytes());
          pictures.Sizes.push_back(TSize{picture.Width(), picture.Height()});
          pictures.FileBytes += double(picture.Bytes().size());
          pictures.PixelBytes += 4.0 * picture.Width() * picture.Height();
        }
    }
  }
  return pictures;
}

// The peer: libpng's whole-image reading of each file into 8-bit B, G, R,
// A (premultiplied, as the images hold them), into memory of its own.
size_t DecodeWithLibpng(const std::vector<std::vector<uint8_t>>& files) {
  size_t decoded = 0;
  for (const std::vector<uint8_t>& file : files) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) continue;
    image.format = PNG_FORMAT_BGRA;
    std::unique_ptr<png_byte[]> pixels(new png_byte[PNG_IMAGE_SIZE(image)]);
    if (png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr)) ++decoded;
    png_image_free(&image);
  }
  return decoded;
}

// The ways GDI+ offers to make a bitmap of a picture's size over pixels
// already decoded, each disposed of at once.
enum class TBitmapRoute { Scan0, GdiDib, CloneArea };

// GDI+ bitmaps over one array of pixels, one of each size, made by route.
void MakeGdiPlusBitmaps(const std::vector<TSize>& sizes, TBitmapRoute route) {
  using Create = decltype(&Gdiplus::DllExports::GdipCreateBitmapFromScan0);
  using FromDib = decltype(&Gdiplus::DllExports::GdipCreateBitmapFromGdiDib);
  using CloneArea = decltype(&Gdiplus::DllExports::GdipCloneBitmapAreaI);
  using Dispose = decltype(&Gdiplus::DllExports::GdipDisposeImage);
  const auto create = vdGpProc<Create>(gpGdipCreateBitmapFromScan0);
  const auto fromDib = vdGpProc<FromDib>(gpGdipCreateBitmapFromGdiDib);
  const auto cloneArea = vdGpProc<CloneArea>(gpGdipCloneBitmapAreaI);
  const auto dispose = vdGpProc<Dispose>(gpGdipDisposeImage);
  int widest = 1, tallest = 1;
  for (const TSize& size : sizes) {
    widest = std::max(widest, int(size.cx));
    tallest = std::max(tallest, int(size.cy));
  }
  std::vector<uint32_t> pixels(size_t(widest) * size_t(tallest));
  // The clones' source: one bitmap as large as the largest picture.
  Gdiplus::GpBitmap* whole = nullptr;
  if (route == TBitmapRoute::CloneArea &&
      create(widest, tallest, widest * 4, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(pixels.data()), &whole) !=
          Gdiplus::Ok)
    return;
  for (const TSize& size : sizes) {
    Gdiplus::GpBitmap* bitmap = nullptr;
    Gdiplus::GpStatus status = Gdiplus::GenericError;
    if (route == TBitmapRoute::Scan0) {
      status = create(size.cx, size.cy, size.cx * 4, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(pixels.data()),
                      &bitmap);
    } else if (route == TBitmapRoute::GdiDib) {
      BITMAPINFO info{};
      info.bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
      status = fromDib(&info, pixels.data(), &bitmap);
    } else {
      status = cloneArea(0, 0, size.cx, size.cy, PixelFormat32bppPARGB, whole, &bitmap);
    }
    if (status == Gdiplus::Ok) dispose(bitmap);
  }
  if (whole) dispose(whole);
}

}  // namespace

int main(int argc, char** argv) {
  const bool coldOnly = argc > 1 && std::string_view(argv[1]) == "cold";
  const int rounds = argc > 1 && !coldOnly ? std::max(1, std::atoi(argv[1])) : 7;
  TvxFoundationModules foundation;
  if (!vdGpIsLibraryAvailable()) {
    std::fprintf(stderr, "GDI+ is not available: no skin registers\n");
    return 1;
  }
  const double before = PrivateMb();
  const TTimed cold = Timed([] { vxStartModules(vdSkinModules()); });
  const double added = PrivateMb() - before;
  const TPictures pictures = RegisteredPictures();
  if (coldOnly) {
    const TTimed peer = Timed([&] { DecodeWithLibpng(pictures.Files); });
    std::printf("cold: %.1f ms, %.1f ms of processor; libpng alone %.1f ms of processor\n", cold.WallMs, cold.CpuMs,
                peer.CpuMs);
    vxStopModules(vdSkinModules());
    return 0;
  }
  if (std::getenv("QE_PROFILE_STARTS")) {
    for (int i = 0; i < rounds; ++i) {
      vxStopModules(vdSkinModules());
      vxStartModules(vdSkinModules());
    }
    return 0;
  }
  std::printf("cold start of the skins' modules (%d registered, %zu pictures): %.1f ms, %.1f ms of processor "
              "(target under 500 ms)\n",
              vxGetStylePainterRegistry()->Count(), pictures.Files.size(), cold.WallMs, cold.CpuMs);
  const double pixelsMb = pictures.PixelBytes / 1048576.0, privateMb = PrivateMb();
  std::printf("private memory: %.1f MB, %.1f MB added by the start; the decoded pictures' pixels %.1f MB (%.0f %% "
              "of what was added, %.0f %% of the whole), their PNG files kept %.1f MB\n",
              privateMb, added, pixelsMb, 100.0 * pixelsMb / added, 100.0 * pixelsMb / privateMb,
              pictures.FileBytes / 1048576.0);

  std::vector<double> startWall, startCpu, peerWall, peerCpu;
  size_t decoded = 0;
  const auto start = [&] {
    vxStopModules(vdSkinModules());
    const TTimed t = Timed([] { vxStartModules(vdSkinModules()); });
    startWall.push_back(t.WallMs);
    startCpu.push_back(t.CpuMs);
  };
  const auto peer = [&] {
    const TTimed t = Timed([&] { decoded = DecodeWithLibpng(pictures.Files); });
    peerWall.push_back(t.WallMs);
    peerCpu.push_back(t.CpuMs);
  };
  for (int round = 0; round < rounds; ++round) {
    if (round % 2 == 0) {
      start();
      peer();
    } else {
      peer();
      start();
    }
  }
  std::printf("%d alternating rounds, medians: the modules' start %.1f ms (%.1f ms of processor); libpng alone "
              "on the same %zu pictures %.1f ms (%.1f ms of processor); ratio %.2f (processor %.2f)\n",
              rounds, Median(startWall), Median(startCpu), decoded, Median(peerWall), Median(peerCpu),
              Median(startWall) / Median(peerWall), Median(startCpu) / Median(peerCpu));
  const struct {
    TBitmapRoute Route;
    const char* What;
  } routes[] = {{TBitmapRoute::Scan0, "made over the pixels (GdipCreateBitmapFromScan0)"},
                {TBitmapRoute::GdiDib, "made from a DIB over the pixels (GdipCreateBitmapFromGdiDib)"},
                {TBitmapRoute::CloneArea, "cloned from an area of one bitmap (GdipCloneBitmapAreaI)"}};
  std::printf("of which a step alone, %zu GDI+ bitmaps of the pictures' sizes, each disposed of (medians):\n",
              pictures.Sizes.size());
  for (const auto& route : routes) {
    std::vector<double> bitmapsWall, bitmapsCpu;
    for (int round = 0; round < rounds; ++round) {
      const TTimed t = Timed([&] { MakeGdiPlusBitmaps(pictures.Sizes, route.Route); });
      bitmapsWall.push_back(t.WallMs);
      bitmapsCpu.push_back(t.CpuMs);
    }
    std::printf("  %s: %.1f ms (%.1f ms of processor)\n", route.What, Median(bitmapsWall), Median(bitmapsCpu));
  }
  vxStopModules(vdSkinModules());
  return 0;
}
