// A producer's enumeration of a 10,000-file folder (its items with their
// folder flags, in-folder names and placeholder icons, sorted folders
// first in the shell's order) against a
// plain IShellFolder enumeration of the same folder without sorting, under
// the same shell. Prints milliseconds of each, and the ratio (producer /
// plain; the target is at most 1.5). Both sides run once before timing
// starts, then alternate in turns, which of them goes first alternating
// too; each side is timed whole (the producer made, loaded and freed, each
// plain item freed). The medians count; the range of the turns' own
// ratios shows how much a loaded machine moves them.
//   shell_enum_bench.exe [FILES [TURNS]]   (defaults 10000 and 11)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchStats.h"
#include "shell/vxShellCommon.h"

namespace {

class TBenchProducer : public TvxCustomItemProducer {
 public:
  TBenchProducer() : TvxCustomItemProducer(nullptr) {}
  ~TBenchProducer() override { ClearItems(); }
  bool UsesBackgroundInfo() override { return false; }
  uint32_t EnumFlags() override { return SHCONTF_FOLDERS | SHCONTF_NONFOLDERS; }
  TvxShellItemsInfoGatherer* InfoGatherer() override { return nullptr; }
  bool ShowsInfoTips() override { return false; }
  void NotifyItemUpdated(const TvxInfoRequest&) override {}
};

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return double(to.QuadPart - from.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int turns = std::max(argc > 2 ? std::atoi(argv[2]) : 11, 1);
  TvxShellModules modules;
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folderPath = std::wstring(temp) + L"qeshellbench";
  CreateDirectoryW(folderPath.c_str(), nullptr);
  for (int i = 0; i < files; ++i) {
    const std::wstring path = folderPath + L"\\file" + std::to_wstring((i * 7919) % files) + L".dat";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    CloseHandle(file);
  }
  for (int i = 0; i < 20; ++i) CreateDirectoryW((folderPath + L"\\dir" + std::to_wstring(i)).c_str(), nullptr);

  TvxComPtr<IShellFolder> desktop = vxShellGetDesktopFolder();
  std::wstring text = folderPath;
  LPITEMIDLIST list = nullptr;
  desktop->ParseDisplayName(nullptr, nullptr, text.data(), nullptr, &list, nullptr);
  TvxComPtr<IShellFolder> folder;
  desktop->BindToObject(list, nullptr, IID_PPV_ARGS(&folder));

  auto plain = [&] {
    TvxComPtr<IEnumIDList> enumerator;
    folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &enumerator);
    int count = 0;
    LPITEMIDLIST child = nullptr;
    ULONG fetched = 0;
    while (enumerator->Next(1, &child, &fetched) == S_OK) {
      CoTaskMemFree(child);
      ++count;
    }
    return count;
  };
  auto produced = [&] {
    TBenchProducer producer;
    producer.LoadFolder(folder.Get(), reinterpret_cast<PCItemIDList>(list), 0);
    return producer.ItemCount();
  };
  plain();
  produced();
  std::vector<double> plainTimes, producerTimes;
  int plainCount = 0, producerCount = 0;
  for (int turn = 0; turn < turns; ++turn) {
    for (int side = 0; side < 2; ++side) {
      const bool producerSide = (side + turn) % 2 == 1;
      LARGE_INTEGER start, end;
      QueryPerformanceCounter(&start);
      (producerSide ? producerCount : plainCount) = producerSide ? produced() : plain();
      QueryPerformanceCounter(&end);
      (producerSide ? producerTimes : plainTimes).push_back(Milliseconds(start, end));
    }
  }
  const double p = Median(plainTimes), q = Median(producerTimes);
  std::vector<double> ratios;
  for (int turn = 0; turn < turns; ++turn) ratios.push_back(producerTimes[size_t(turn)] / plainTimes[size_t(turn)]);
  std::printf("items: %d plain, %d producer\n", plainCount, producerCount);
  std::printf("plain enumeration: %.1f ms, producer (sorted): %.1f ms, ratio %.2f (target 1.5)\n", p, q, q / p);
  std::printf("ratios of the %d turns: %.2f to %.2f\n", turns, *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()));

  CoTaskMemFree(list);
  for (int i = 0; i < files; ++i) DeleteFileW((folderPath + L"\\file" + std::to_wstring(i) + L".dat").c_str());
  for (int i = 0; i < 20; ++i) RemoveDirectoryW((folderPath + L"\\dir" + std::to_wstring(i)).c_str());
  RemoveDirectoryW(folderPath.c_str());
  return 0;
}
