// Times, under Wine, the skins' module start as the setup program runs it
// (all 32 skins read from their resources, every picture keeping its file
// until its graphic is first asked for, each skin bound and registered) and
// the skins' writer (every registered skin saved, each picture encoded as
// PNG; the first save also decodes the pictures no one asked for before).
// The floor of each makes the system calls its pictures cost, all decoded,
// and nothing else:
// - start: for each PNG file of the skins' resources, its bytes copied into
//   a movable global block, the block wrapped as a stream, and GDI+'s
//   bitmap made from the stream (the bitmaps, streams and blocks are freed
//   after the timing, as the start's skins are freed by the next stop);
// - writer: each picture, decoded once before, saved by GDI+'s PNG encoder
//   into a memory stream.
// - the skins' step of the setup program's start: the modules' start and
//   the pictures that start then asks for up to its painted welcome page
//   (the Black skin's form caption, close button, left, right and bottom
//   frames, button and check box), each decoded on that first ask; its
//   floor makes the calls the skin stream's reading makes for them and
//   nothing else: per skin, its resource found, loaded and locked; per
//   element whose colour is assigned, its GDI+ solid brush; per picture
//   asked, its bytes copied into a movable global block, the block wrapped
//   as a stream and GDI+'s bitmap made from the stream. The floor's part
//   for the pictures alone is printed beside it.
// Printed:
// - the cold start, the first thing the process does with the skins: wall
//   and processor time (target under 500 ms of processor), and what it
//   added to the private memory, with the pictures' share once decoded (their
//   pixels) and the PNG files' bytes;
// - then rounds that alternate a start of the modules (stopped before)
//   with the start's floor, and rounds that alternate the writer with its
//   floor, which of them goes first alternating too: the medians of both,
//   wall and processor, and their ratio.
//
//   skins_read_bench [ROUNDS]   (default 7; with QE_PROFILE_STARTS set, only
//   stops and starts the modules ROUNDS times after the cold start, for a
//   profiler attached to the process)
//   skins_read_bench cold       (the cold start alone, then the floor once:
//   the start the setup program makes, one a process; bench/skins_read.sh
//   takes the medians of several)
//   skins_read_bench step [ROUNDS]  (the skins' step's alternating rounds
//   alone)
#include <windows.h>
#include <objidl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "bench/BenchStats.h"
#include "bench/ProcessTime.h"
#include "foundation/vdGDIPlusAPI.h"
#include "foundation/vdGDIPlusClasses.h"
#include "foundation/vxLookAndFeelPaintersRegistry.h"
#include "foundation/vxModules.h"
#include "platform/ui/ResourceStream.h"
#include "skins/vdSkinInfo.h"
#include "skins/vdSkinsDefaultPainters.h"

namespace {

using namespace Gdiplus;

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

struct TSamples {
  std::vector<double> Wall, Cpu;
  void Add(const TTimed& t) {
    Wall.push_back(t.WallMs);
    Cpu.push_back(t.CpuMs);
  }
};

void PrintAgainstFloor(const char* what, int rounds, const TSamples& ours, const TSamples& floor) {
  std::printf("%s, %d alternating rounds, medians: ours %.1f ms (%.1f ms of processor); the floor %.1f ms (%.1f ms "
              "of processor); ratio %.2f (processor %.2f)\n",
              what, rounds, Median(ours.Wall), Median(ours.Cpu), Median(floor.Wall), Median(floor.Cpu),
              Median(ours.Wall) / Median(floor.Wall), Median(ours.Cpu) / Median(floor.Cpu));
}

std::vector<TvdSkin*> RegisteredSkins() {
  std::vector<TvdSkin*> skins;
  TvxExtendedStylePainters* registry = vxGetStylePainterRegistry();
  for (int i = 0; i < registry->Count(); ++i)
    if (auto* info = dynamic_cast<TvdSkinInfo*>(registry->InfoAt(i)->Data.get()))
      if (info->Skin()) skins.push_back(info->Skin());
  return skins;
}

// The pictures the skins hold, and the pixels they decode to.
struct TPictureCount {
  int Count = 0;
  double PixelBytes = 0;
};

TPictureCount CountPictures(const std::vector<TvdSkin*>& skins) {
  TPictureCount pictures;
  for (TvdSkin* skin : skins)
    for (int g = 0; g < skin->Groups().Count(); ++g) {
      TvdSkinElements& elements = skin->Groups().Items(g)->Elements();
      for (int e = 0; e < elements.Count(); ++e)
        for (const TvdSkinImage* image : {&elements.Items(e)->Image(), &elements.Items(e)->Glyph()}) {
          if (image->Picture().Empty()) continue;
          ++pictures.Count;
          pictures.PixelBytes += 4.0 * image->Picture().Width() * image->Picture().Height();
        }
    }
  return pictures;
}

// The PNG files inside the skins' resources, each found by its signature
// right after the Int32 byte count its image record gives it.
std::vector<std::vector<uint8_t>> PngFilesOf(const std::vector<TvdSkin*>& skins) {
  constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::vector<uint8_t>> files;
  for (TvdSkin* skin : skins) {
    TResourceStream resource(GetModuleHandleA(nullptr), skin->Name(), vdSkinResourceType);
    const uint8_t* bytes = resource.Memory();
    const size_t size = size_t(resource.Size());
    for (size_t i = 4; i + sizeof kSignature <= size;) {
      uint32_t count = 0;
      std::memcpy(&count, bytes + i - 4, 4);
      if (std::memcmp(bytes + i, kSignature, sizeof kSignature) != 0 || count > size - i) {
        ++i;
        continue;
      }
      files.emplace_back(bytes + i, bytes + i + count);
      i += count;
    }
  }
  return files;
}

// One picture as the floor of the start holds it.
struct TFloorImage {
  HGLOBAL Block = nullptr;
  IStream* Stream = nullptr;
  GpBitmap* Bitmap = nullptr;
};

// The floor of the start: each file's bytes into a movable global block,
// the block as a stream, GDI+'s bitmap from the stream.
std::vector<TFloorImage> DecodeAsTheFloor(const std::vector<std::vector<uint8_t>>& files) {
  const auto create = vdGpProc<decltype(&DllExports::GdipCreateBitmapFromStream)>(gpGdipCreateBitmapFromStream);
  std::vector<TFloorImage> images(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    TFloorImage& image = images[i];
    image.Block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, files[i].size());
    std::memcpy(GlobalLock(image.Block), files[i].data(), files[i].size());
    GlobalUnlock(image.Block);
    CreateStreamOnHGlobal(image.Block, FALSE, &image.Stream);
    create(image.Stream, &image.Bitmap);
  }
  return images;
}

void FreeFloorImages(std::vector<TFloorImage>& images) {
  const auto dispose = vdGpProc<decltype(&DllExports::GdipDisposeImage)>(gpGdipDisposeImage);
  for (TFloorImage& image : images) {
    if (image.Bitmap) dispose(image.Bitmap);
    if (image.Stream) image.Stream->Release();
    GlobalFree(image.Block);
  }
  images.clear();
}

// The floor of the writer: each picture saved by GDI+'s PNG encoder into a
// memory stream. Returns the bytes written.
size_t EncodeAsTheFloor(const std::vector<TFloorImage>& images) {
  const auto save = vdGpProc<decltype(&DllExports::GdipSaveImageToStream)>(gpGdipSaveImageToStream);
  size_t written = 0;
  for (const TFloorImage& image : images) {
    IStream* stream = nullptr;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    if (save(image.Bitmap, stream, &vdGpLookupPngEncoder(), nullptr) == Ok) {
      ULARGE_INTEGER end{};
      stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &end);
      written += size_t(end.QuadPart);
    }
    stream->Release();
  }
  return written;
}

// The pictures the setup program's start asks for, up to its painted
// welcome page: its main window's skinned frame, buttons and check box.
struct TAskedPicture {
  const char *Group, *Element;
};
constexpr char kStartSkin[] = "Black";
constexpr TAskedPicture kStartAsks[] = {{"Form", "FormCaption"},    {"Form", "FormButtonClose"},
                                        {"Form", "FormFrameLeft"},  {"Form", "FormFrameRight"},
                                        {"Form", "FormFrameBottom"}, {"Common", "Button"},
                                        {"Editors", "Checkbox"}};

TvdSkin* RegisteredSkin(const char* name) {
  for (TvdSkin* skin : RegisteredSkins())
    if (skin->Name() == name) return skin;
  return nullptr;
}

// The start's asks: each picture's graphic, made on this first ask.
void AskAsTheStart() {
  TvdSkin* skin = RegisteredSkin(kStartSkin);
  for (const TAskedPicture& asked : kStartAsks)
    skin->GetGroupByName(asked.Group)->GetElementByName(asked.Element)->Image().Picture().Image();
}

// The PNG files of the pictures the start asks for, found among the skin's
// files in the order the stream holds them (each element's glyph, then its
// image).
std::vector<std::vector<uint8_t>> AskedFiles() {
  TvdSkin* skin = RegisteredSkin(kStartSkin);
  const std::vector<std::vector<uint8_t>> files = PngFilesOf({skin});
  std::vector<std::vector<uint8_t>> asked;
  size_t file = 0;
  for (int g = 0; g < skin->Groups().Count(); ++g) {
    TvdSkinControlGroup* group = skin->Groups().Items(g);
    for (int e = 0; e < group->Elements().Count(); ++e) {
      TvdSkinElement* element = group->Elements().Items(e);
      for (const TvdSkinImage* image : {&element->Glyph(), &element->Image()}) {
        if (image->Picture().Empty()) continue;
        for (const TAskedPicture& a : kStartAsks)
          if (image == &element->Image() && group->Name() == a.Group && element->Name() == a.Element)
            asked.push_back(files.at(file));
        ++file;
      }
    }
  }
  return asked;
}

// The elements whose colour is assigned, in every registered skin: each
// holds a GDI+ solid brush from its reading on.
int ElementsWithBrushes() {
  int count = 0;
  for (TvdSkin* skin : RegisteredSkins())
    for (int g = 0; g < skin->Groups().Count(); ++g) {
      TvdSkinElements& elements = skin->Groups().Items(g)->Elements();
      for (int e = 0; e < elements.Count(); ++e) count += elements.Items(e)->IsColorAssigned() ? 1 : 0;
    }
  return count;
}

// The floor of the start's skins' step: the skins' resources found, loaded
// and locked, the brushes made, the asked pictures decoded; freed after
// the timing. Returns the time of the pictures' calls alone too.
struct TStepFloor {
  TTimed Whole, Pictures;
};

TStepFloor StepFloor(const std::vector<String>& skinNames, int brushes,
                     const std::vector<std::vector<uint8_t>>& asked) {
  const auto createFill = vdGpProc<decltype(&DllExports::GdipCreateSolidFill)>(gpGdipCreateSolidFill);
  const auto deleteBrush = vdGpProc<decltype(&DllExports::GdipDeleteBrush)>(gpGdipDeleteBrush);
  std::vector<GpSolidFill*> fills(size_t(brushes), nullptr);
  std::vector<TFloorImage> images;
  TStepFloor floor;
  floor.Whole = Timed([&] {
    for (const String& name : skinNames) {
      HRSRC found = FindResourceA(nullptr, name.c_str(), vdSkinResourceType);
      LockResource(LoadResource(nullptr, found));
    }
    for (GpSolidFill*& fill : fills) createFill(0xFF202020, &fill);
    floor.Pictures = Timed([&] { images = DecodeAsTheFloor(asked); });
  });
  for (GpSolidFill* fill : fills) deleteBrush(fill);
  FreeFloorImages(images);
  return floor;
}

size_t SaveSkins(const std::vector<TvdSkin*>& skins) {
  size_t written = 0;
  for (TvdSkin* skin : skins) {
    TMemoryStream stream;
    skin->SaveToStream(stream);
    written += size_t(stream.Size());
  }
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  const bool coldOnly = argc > 1 && std::string_view(argv[1]) == "cold";
  const bool stepOnly = argc > 1 && std::string_view(argv[1]) == "step";
  const char* roundsArgument = stepOnly ? (argc > 2 ? argv[2] : nullptr) : (argc > 1 && !coldOnly ? argv[1] : nullptr);
  const int rounds = roundsArgument ? std::max(1, std::atoi(roundsArgument)) : 7;
  TvxFoundationModules foundation;
  if (!vdGpIsLibraryAvailable()) {
    std::fprintf(stderr, "GDI+ is not available: no skin registers\n");
    return 1;
  }
  {
    // In the setup program's start the splash's pictures are decoded
    // before the skins': the system's decoders are loaded by then.
    TResourceStream icon(GetModuleHandleA(nullptr), "DEFAULTSKINICONSMALL", vdSkinResourceType);
    TvdPNGImage().LoadFromStream(icon);
  }
  const double before = PrivateMb();
  const TTimed cold = Timed([] { vxStartModules(vdSkinModules()); });
  const TTimed coldAsks = Timed(AskAsTheStart);
  const double added = PrivateMb() - before;
  const std::vector<std::vector<uint8_t>> files = PngFilesOf(RegisteredSkins());
  const auto floorStart = [&files] {
    std::vector<TFloorImage> images;
    const TTimed t = Timed([&] { images = DecodeAsTheFloor(files); });
    FreeFloorImages(images);
    return t;
  };
  if (coldOnly) {
    const TTimed floor = floorStart();
    std::printf("cold: %.1f ms, %.1f ms of processor; the floor %.1f ms of processor\n", cold.WallMs, cold.CpuMs,
                floor.CpuMs);
    std::vector<String> skinNames;
    for (TvdSkin* skin : RegisteredSkins()) skinNames.push_back(skin->Name());
    const TStepFloor stepFloor = StepFloor(skinNames, ElementsWithBrushes(), AskedFiles());
    std::printf("cold step: %.1f ms, %.1f ms of processor; its floor %.1f ms, of which the asked pictures' calls "
                "%.1f ms\n",
                cold.WallMs + coldAsks.WallMs, cold.CpuMs + coldAsks.CpuMs, stepFloor.Whole.WallMs,
                stepFloor.Pictures.WallMs);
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
  const TPictureCount pictures = CountPictures(RegisteredSkins());
  double fileBytes = 0;
  for (const std::vector<uint8_t>& file : files) fileBytes += double(file.size());
  std::printf("cold start of the skins' modules (%d registered, %d pictures, %zu PNG files in their resources): "
              "%.1f ms, %.1f ms of processor (target under 500 ms)\n",
              vxGetStylePainterRegistry()->Count(), pictures.Count, files.size(), cold.WallMs, cold.CpuMs);
  const double pixelsMb = pictures.PixelBytes / 1048576.0, privateMb = PrivateMb();
  std::printf("private memory: %.1f MB, %.1f MB added by the start; the pictures' pixels once decoded %.1f MB (%.0f %% "
              "of what was added, %.0f %% of the whole), their PNG files %.1f MB\n",
              privateMb, added, pixelsMb, 100.0 * pixelsMb / added, 100.0 * pixelsMb / privateMb,
              fileBytes / 1048576.0);

  TSamples start, startFloor;
  for (int round = 0; round < (stepOnly ? 0 : rounds); ++round)
    InAlternateOrder(
        round,
        [&] {
          vxStopModules(vdSkinModules());
          start.Add(Timed([] { vxStartModules(vdSkinModules()); }));
        },
        [&] { startFloor.Add(floorStart()); });
  if (!stepOnly) PrintAgainstFloor("the modules' start", rounds, start, startFloor);

  std::vector<String> skinNames;
  for (TvdSkin* skin : RegisteredSkins()) skinNames.push_back(skin->Name());
  const int brushes = ElementsWithBrushes();
  const std::vector<std::vector<uint8_t>> asked = AskedFiles();
  TSamples step, stepFloor, stepFloorPictures;
  for (int round = 0; round < rounds; ++round)
    InAlternateOrder(
        round,
        [&] {
          vxStopModules(vdSkinModules());
          step.Add(Timed([] {
            vxStartModules(vdSkinModules());
            AskAsTheStart();
          }));
        },
        [&] {
          const TStepFloor floor = StepFloor(skinNames, brushes, asked);
          stepFloor.Add(floor.Whole);
          stepFloorPictures.Add(floor.Pictures);
        });
  std::printf("the start's skins' step: %zu skins, %d brushes, %zu of %zu pictures asked for (%s)\n",
              skinNames.size(), brushes, asked.size(), std::size(kStartAsks), kStartSkin);
  PrintAgainstFloor("the start's skins' step", rounds, step, stepFloor);
  PrintAgainstFloor("the start's skins' step against the asked pictures' calls alone", rounds, step,
                    stepFloorPictures);
  if (stepOnly) {
    vxStopModules(vdSkinModules());
    return 0;
  }

  const std::vector<TvdSkin*> skins = RegisteredSkins();
  std::vector<TFloorImage> decoded = DecodeAsTheFloor(files);
  TSamples writer, writerFloor;
  size_t ourBytes = 0, floorBytes = 0;
  for (int round = 0; round < rounds; ++round)
    InAlternateOrder(
        round, [&] { writer.Add(Timed([&] { ourBytes = SaveSkins(skins); })); },
        [&] { writerFloor.Add(Timed([&] { floorBytes = EncodeAsTheFloor(decoded); })); });
  FreeFloorImages(decoded);
  std::printf("the writer: %zu skins, %.1f MB written; the floor's pictures %.1f MB\n", skins.size(),
              double(ourBytes) / 1048576.0, double(floorBytes) / 1048576.0);
  PrintAgainstFloor("the writer", rounds, writer, writerFloor);
  vxStopModules(vdSkinModules());
  return 0;
}
