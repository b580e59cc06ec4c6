// Times, under Wine, what the layered splash does at each of its changes:
// the render (every layer drawn anew into the buffer, the 600 x 400
// background picture decoded twice among them) and the push (the buffer
// made a GDI bitmap and handed to UpdateLayeredWindow), on a splash set up
// as the setup program's is, with its pictures from the program's
// resources and the program's thread hooks. Beside them, in alternating rounds, each step's peer: the
// picture's decoding against GDI+'s own decoder of the same bytes, the
// push's GDI bitmap against GDI+'s GdipCreateHBITMAPFromBitmap of the same
// buffer. Medians are printed, with their ratios.
//
//   splash_bench.exe [ROUNDS]   (default 60)
#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/Pictures.h"
#include "app/Unit_Main.h"
#include "bench/BenchStats.h"
#include "bench/ProcessTime.h"
#include "foundation/vxModules.h"
#include "skins/vdSkinsForm.h"
#include "smooth/GDIPPictureContainer.h"
#include "smooth/LuxSmoothSplashProbe.h"
#include "smooth/LuxSmoothSplashScreen.h"

namespace {

std::vector<uint8_t> ResourceBytes(const char* name) {
  HRSRC found = FindResourceA(nullptr, name, MAKEINTRESOURCEA(10));
  const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, found)));
  return std::vector<uint8_t>(data, data + SizeofResource(nullptr, found));
}

// GDI+'s own decoding of a file's bytes, to its pixels.
void DecodeWithGdiplus(const std::vector<uint8_t>& file) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, file.size());
  std::memcpy(GlobalLock(memory), file.data(), file.size());
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  CreateStreamOnHGlobal(memory, TRUE, &stream);
  Gdiplus::GpBitmap* bitmap = nullptr;
  Gdiplus::DllExports::GdipCreateBitmapFromStream(stream, &bitmap);
  UINT width = 0, height = 0;
  Gdiplus::DllExports::GdipGetImageWidth(bitmap, &width);
  Gdiplus::DllExports::GdipGetImageHeight(bitmap, &height);
  Gdiplus::BitmapData data{};
  Gdiplus::GpRect all(0, 0, int(width), int(height));
  if (Gdiplus::DllExports::GdipBitmapLockBits(bitmap, &all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB,
                                              &data) == Gdiplus::Ok)
    Gdiplus::DllExports::GdipBitmapUnlockBits(bitmap, &data);
  Gdiplus::DllExports::GdipDisposeImage(bitmap);
  stream->Release();
}

// Dressed as the setup program's, with the one status picture the bench's
// lines show.
void SetUpAsTheProgram(TLuxSmoothSplashScreen& splash, TGDIPPictureContainer& pictures) {
  TForm_Main::DressSplash(&splash);
  TPictureItem* system = pictures.Items()->Add();
  system->SetName("system");
  pictures::Load(system->Picture(), "STATUS_SYSTEM");
  splash.SetPictureContainer(&pictures);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 60;
  // The modules of the program that hook the thread's messages: the
  // popups' hooks and the skinned forms' see every message the splash's
  // window is sent (its SetWindowPos sends three each change), as in the
  // program, where they cost a change a dozen requests to the Wine server.
  TvxFoundationModules foundation;
  TvdSkinsFormModule skinnedForms;
  TGDIPPictureContainer pictures(nullptr);
  TLuxSmoothSplashScreen splash(nullptr);
  splash.AutoShow = false;
  SetUpAsTheProgram(splash, pictures);

  double pushedAt = 0;
  std::vector<double> pushTimes;
  TLuxSplashProbe::SetOnPush(splash, [&pushedAt, &pushTimes](TGPBitmap&, uint8_t) {
    pushedAt = NowMs();
    pushTimes.push_back(pushedAt);
  });
  const double showStart = NowMs();
  splash.Show();
  const double shown = NowMs();
  if (!pushTimes.empty())
    std::printf("show: window made and first render %.1f ms, %zu pushes to the end of the fade-in %.1f ms\n",
                pushTimes.front() - showStart, pushTimes.size(), shown - pushTimes.front());
  TSplashListItem* line = splash.ListItems()->Add();
  line->BeginUpdate();
  line->SetHTMLText("<IMG src=\"system\"><FONT size=\"16\" color=\"#A45302\">Vérification de système...</FONT><br>");
  line->EndUpdate();

  // One change: one render and one push.
  std::vector<double> renders, pushes;
  const double cpuStart = ProcessorMs();
  for (int i = 0; i < rounds; ++i) {
    const double start = NowMs();
    splash.ProgressBar()->SetPosition(double(i % 100 + (i % 100 == 0)));
    const double end = NowMs();
    renders.push_back(pushedAt - start);
    pushes.push_back(end - pushedAt);
  }
  const double cpuPerChange = (ProcessorMs() - cpuStart) / rounds;
  std::printf("a change of the splash: render %.2f ms, push %.2f ms (medians of %d); processor time %.1f ms a "
              "change\n",
              Median(renders), Median(pushes), rounds, cpuPerChange);
  // The same without the progress bar's change: the window refreshed alone.
  std::vector<double> refreshRenders;
  for (int i = 0; i < rounds; ++i) {
    const double start = NowMs();
    splash.RefreshWindow();
    refreshRenders.push_back(pushedAt - start);
  }
  std::printf("the window refreshed alone: render %.2f ms\n", Median(refreshRenders));

  // The background picture's decoding, as a measure or a draw makes it,
  // against GDI+'s decoder.
  TLuxGDIPPicture& background = *splash.Fill()->Picture();
  const std::vector<uint8_t> file = ResourceBytes("SPLASH");
  std::vector<double> ours, theirs;
  for (int i = 0; i < rounds; ++i) {
    const bool oursFirst = i % 2 == 0;
    for (int k = 0; k < 2; ++k) {
      const double start = NowMs();
      if ((k == 0) == oursFirst) background.UpdateSize();
      else DecodeWithGdiplus(file);
      ((k == 0) == oursFirst ? ours : theirs).push_back(NowMs() - start);
    }
  }
  std::printf("the background picture's decoding: %.2f ms, GDI+'s decoder %.2f ms: %.2fx\n", Median(ours),
              Median(theirs), Median(ours) / Median(theirs));

  // The picture drawn into a buffer of the window's size (its decoding
  // included), as the fill draws it.
  const int width = background.Width() + 2, height = background.Height() + 2;
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  TGPBitmap buffer(width, height, width * 4, kPixelFormat32bppARGB, reinterpret_cast<uint8_t*>(pixels.data()));
  std::vector<double> draws;
  for (int i = 0; i < rounds; ++i) {
    TGPGraphics g(&buffer);
    const double start = NowMs();
    background.DrawToGraphics(g, TRect(0, 0, background.Width(), background.Height()));
    draws.push_back(NowMs() - start);
  }
  std::printf("the background picture drawn into the buffer: %.2f ms\n", Median(draws));

  // The push's GDI bitmap of that buffer.
  ours.clear();
  theirs.clear();
  for (int i = 0; i < rounds; ++i) {
    const bool oursFirst = i % 2 == 0;
    for (int k = 0; k < 2; ++k) {
      const double start = NowMs();
      HBITMAP bitmap = nullptr;
      if ((k == 0) == oursFirst) bitmap = CreatePremultipliedHBITMAP(pixels.data(), width, height);
      else buffer.GetHBITMAP(0, bitmap);
      DeleteObject(bitmap);
      ((k == 0) == oursFirst ? ours : theirs).push_back(NowMs() - start);
    }
  }
  std::printf("the push's GDI bitmap: %.2f ms, GDI+'s %.2f ms: %.2fx\n", Median(ours), Median(theirs),
              Median(ours) / Median(theirs));
  // The window's own steps against a bare layered window of the same size
  // and styles: the SetWindowPos of every render, and a whole push (its
  // DCs, the buffer's GDI bitmap, UpdateLayeredWindow).
  HWND splashWindow = splash.Window()->Handle();
  RECT placed;
  GetWindowRect(splashWindow, &placed);
  HWND bare = CreateWindowExA(GetWindowLongA(splashWindow, GWL_EXSTYLE), "STATIC", "", WS_POPUP | WS_VISIBLE,
                              placed.left, placed.top, width, height, nullptr, nullptr, nullptr, nullptr);
  auto push = [&](HWND window, bool splashWay) {
    HDC screen = GetDC(nullptr);
    HDC first = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HDC dc = CreateCompatibleDC(first);
    HBITMAP bitmap = nullptr;
    if (splashWay) bitmap = CreatePremultipliedHBITMAP(pixels.data(), width, height);
    else buffer.GetHBITMAP(0, bitmap);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    POINT dest{placed.left, placed.top}, source{0, 0};
    SIZE size{width, height};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(window, nullptr, &dest, &size, dc, &source, 0, &blend, ULW_ALPHA);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteDC(first);
  };
  std::vector<double> moves[2], pushed[2];
  for (int i = 0; i < rounds; ++i)
    for (int k = 0; k < 2; ++k) {
      const int which = (k + i) % 2;  // 0 the splash's window, 1 the bare one
      HWND window = which == 0 ? splashWindow : bare;
      double start = NowMs();
      SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE);
      moves[which].push_back(NowMs() - start);
      start = NowMs();
      push(window, which == 0);
      pushed[which].push_back(NowMs() - start);
    }
  std::printf("SetWindowPos: the splash's window %.2f ms, a bare one %.2f ms: %.2fx\n", Median(moves[0]),
              Median(moves[1]), Median(moves[0]) / Median(moves[1]));
  std::printf("a whole push: the splash's window, its GDI bitmap %.2f ms; a bare one, GDI+'s %.2f ms: %.2fx\n",
              Median(pushed[0]), Median(pushed[1]), Median(pushed[0]) / Median(pushed[1]));
  DestroyWindow(bare);
  splash.Close();
  return 0;
}
