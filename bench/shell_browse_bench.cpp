// A shell list view on a form, browsed first to the desktop, then to a
// folder of many files, as a program does at its first start in a Wine
// prefix made a moment before (bench/shell_browse.sh makes a new prefix for
// each run). Prints when each step returned and how long the list's window
// answered nothing; when it answers nothing for STALL seconds, prints where
// every thread of the program stands (each frame as module+offset), so that
// a wait can be told apart: ours, or the system's.
//   shell_browse_bench.exe [FILES [STALL]]   (10,000 files, 10 s)
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "bench/BenchStats.h"
#include "bench/ShellBench.h"
#include "bench/ThreadSamples.h"
#include "editors/vxEditorsModules.h"
#include "foundation/vxModules.h"
#include "platform/MainThreadQueue.h"
#include "platform/ui/Forms.h"
#include "shell/vxShellControls.h"

namespace {

double started = 0;

void Say(const char* what) {
  std::printf("%8.0f ms  %s\n", NowMs() - started, what);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  started = NowMs();
  const int fileCount = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 10000;
  const double stallMs = (argc > 2 ? std::max(std::atof(argv[2]), 1.0) : 10.0) * 1000;
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  TvxShellModules shell;
  Application->Initialize();
  Say("modules started");

  // The watch: a window of the main thread asked for an answer every
  // 100 ms, from before the form shows (its list loads the desktop as its
  // window is made).
  const HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  std::atomic<bool> stop{false};
  std::atomic<double> worst{0};
  std::thread watch([&] {
    bool printed = false;
    while (!stop) {
      const double start = NowMs();
      DWORD_PTR answer = 0;
      while (!stop && !SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &answer)) {
        if (!printed && NowMs() - start > stallMs) {
          printed = true;
          std::printf("%8.0f ms  the main thread has answered nothing for %.0f s; the threads:\n",
                      NowMs() - started, (NowMs() - start) / 1000);
          thread_samples::PrintThreads();
        }
      }
      worst = std::max(worst.load(), NowMs() - start);
      Sleep(100);
    }
  });

  TForm form(nullptr);
  form.SetBounds(20, 20, 640, 480);
  auto* list = new TvxCustomShellListView(&form);
  list->SetParent(&form);
  list->SetAlign(alClient);
  TvxInnerShellListView* inner = list->InnerListView();
  form.Show();
  Say("form shown, the desktop loaded");

  // The folder's files are made once the desktop is shown: the prefix's
  // own processes may still be starting meanwhile, as a person's first
  // start of the program finds them.
  const std::wstring big = BenchFolder(L"qeshellbrowse");
  int result = 0;
  std::thread person([&] {
    TvxComPtr<IShellFolder> desktop = vxShellGetDesktopFolder();
    PItemIDList desktopList = vxPidlCreateEmpty();
    Synchronize([&] { list->BrowseTo(desktopList); });
    Say("browsed to the desktop");
    CreateDirectoryW(big.c_str(), nullptr);
    for (int i = 0; i < fileCount; ++i) {
      const std::wstring path = big + L"\\file" + std::to_wstring(i) + L".txt";
      CloseHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    Say("files made");
    LPITEMIDLIST bigList = nullptr;
    desktop->ParseDisplayName(nullptr, nullptr, const_cast<LPWSTR>(big.c_str()), nullptr, &bigList, nullptr);
    Synchronize([&] { list->BrowseTo(reinterpret_cast<PCItemIDList>(bigList)); });
    Say("browsed to the folder");
    const double limit = NowMs() + 200000;
    int count = 0;
    while (NowMs() < limit) {
      Synchronize([&] { count = inner->Items()->Count(); });
      if (count == fileCount) break;
      Sleep(20);
    }
    std::printf("%8.0f ms  the list holds %d items\n", NowMs() - started, count);
    if (count != fileCount) result = 1;
    vxPidlFree(desktopList);
    CoTaskMemFree(bigList);
    Queue([] { Application->Terminate(); });
  });
  Application->Run();
  person.join();
  stop = true;
  watch.join();
  std::printf("the main thread's longest time answering nothing: %.0f ms\n", double(worst));
  for (int i = 0; i < fileCount; ++i) DeleteFileW((big + L"\\file" + std::to_wstring(i) + L".txt").c_str());
  RemoveDirectoryW(big.c_str());
  return result;
}
