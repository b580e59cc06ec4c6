// What programs cost while nobody uses them, under Wine: the processor
// time and the context switches of a process over 10 s, read from outside
// in the Linux /proc of the Wine process (its threads' run time from
// schedstat, in nanoseconds, and their voluntary and involuntary switches
// from status), and the processor time the Wine server spent meanwhile:
// every window call that crosses processes or asks for the pointer is a
// request the server answers, so that a program's idle cost is its own
// time and the server's together. Nothing else of ours runs while a
// program is measured (this program sleeps); Wine's own helpers of the
// prefix do, and what the server spends on them is read first, with no
// program running, and printed as its own row. Measured idle: the setup
// program at each wizard page (welcome, agreement, parameters; the pointer
// off the window, and resting on the Next button just clicked), and a
// program holding a shell list view 10 s after it loaded a folder of
// 10,000 files (the pointer off its window, then resting on its rows);
// beside them, as the peer, the text editor that comes with Wine, idle in
// the same Wine. The
// target for every one: at most 2 ms of processor time and 50 switches a
// second, the server's time included. Each is measured TURNS times, the
// programs alternating; the medians count.
//
// The Wine process of a program started here is found in /proc by its
// command line, among the processes that were not there before.
//   shell_idle_bench.exe [TURNS]              (default 3)
//   shell_idle_bench.exe --list-host FOLDER   (the list view's program)
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchStats.h"
#include "editors/vxEditorsModules.h"
#include "foundation/vxModules.h"
#include "platform/ui/Forms.h"
#include "shell/vxShellControls.h"
#include "tools/driver/Driver.h"

namespace {

constexpr char kMainCaption[] = "Software MERVALDO Installer v  3.7";
constexpr char kHostCaption[] = "Shell list idle";
constexpr int kFiles = 10000;
constexpr DWORD kWindowMs = 10000;

// --- Reading /proc from inside Wine (its Z: drive is the Linux root) --------------------

std::string ReadLinuxFile(const std::string& path) {
  HANDLE file = CreateFileA(("Z:" + path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::string();
  std::string text;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) text.append(buffer, read);
  CloseHandle(file);
  return text;
}

std::vector<std::string> LinuxEntries(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(("Z:" + folder + "\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (found.cFileName[0] >= '0' && found.cFileName[0] <= '9') names.push_back(found.cFileName);
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return names;
}

std::string CommandLineOf(const std::string& pid) {
  std::string line = ReadLinuxFile("\\proc\\" + pid + "\\cmdline");
  std::replace(line.begin(), line.end(), '\0', ' ');
  return line;
}

// The Linux processes whose command line holds needle.
std::vector<int> LinuxPidsOf(const std::string& needle) {
  std::vector<int> pids;
  for (const std::string& pid : LinuxEntries("\\proc"))
    if (CommandLineOf(pid).find(needle) != std::string::npos) pids.push_back(std::atoi(pid.c_str()));
  return pids;
}

struct TUsage {
  double CpuMs = 0;        // the program's and the Wine server's together
  double ServerCpuMs = 0;  // the Wine server's share of it
  long long Switches = 0;  // the program's
  bool Read = false;       // the process's threads were there to read
};

// Each thread's run time and context switches now, by thread id.
std::map<std::string, TUsage> ThreadsOf(int pid) {
  std::map<std::string, TUsage> threads;
  const std::string tasks = "\\proc\\" + std::to_string(pid) + "\\task";
  for (const std::string& task : LinuxEntries(tasks)) {
    TUsage& usage = threads[task];
    const std::string schedstat = ReadLinuxFile(tasks + "\\" + task + "\\schedstat");
    usage.CpuMs = std::strtod(schedstat.c_str(), nullptr) / 1e6;
    const std::string status = ReadLinuxFile(tasks + "\\" + task + "\\status");
    for (const char* key : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
      const size_t at = status.find(key);
      if (at != std::string::npos) usage.Switches += std::atoll(status.c_str() + at + std::strlen(key));
    }
  }
  return threads;
}

// The Wine server of this program's prefix: the wineserver process whose
// environment names the prefix (other prefixes have servers of their own).
int WineServerPid() {
  char prefix[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof prefix);
  if (n == 0 || n >= sizeof prefix) return 0;
  // The environment's entries each end with a NUL.
  const std::string entry = '\0' + std::string("WINEPREFIX=") + prefix + '\0';
  for (int pid : LinuxPidsOf("wineserver"))
    if (('\0' + ReadLinuxFile("\\proc\\" + std::to_string(pid) + "\\environ")).find(entry) != std::string::npos)
      return pid;
  return 0;
}

// Per second, the run time and switches the threads of one process made
// between two readings (threads that ended meanwhile aside). With
// QE_IDLE_THREADS set, the threads that woke more than once a second are
// printed.
TUsage Rate(int pid, const std::map<std::string, TUsage>& before, const std::map<std::string, TUsage>& after) {
  const double seconds = kWindowMs / 1000.0;
  TUsage total;
  total.Read = !before.empty() && !after.empty();
  for (const auto& [task, now] : after) {
    const auto then = before.find(task);
    const TUsage start = then == before.end() ? TUsage() : then->second;
    const double cpu = (now.CpuMs - start.CpuMs) / seconds;
    const double switches = double(now.Switches - start.Switches) / seconds;
    total.CpuMs += cpu;
    total.Switches += (long long)switches;
    if (std::getenv("QE_IDLE_THREADS") && switches > 1)
      std::printf("  thread %s of %d: %.2f ms/s, %.0f switches/s\n", task.c_str(), pid, cpu, switches);
  }
  return total;
}

// Per second over kWindowMs of doing nothing here: the process's processor
// time with the Wine server's, and the process's switches.
TUsage IdleRate(int pid) {
  const int server = WineServerPid();
  const auto before = ThreadsOf(pid);
  const auto serverBefore = ThreadsOf(server);
  Sleep(kWindowMs);
  const auto after = ThreadsOf(pid);
  const auto serverAfter = ThreadsOf(server);
  TUsage total = Rate(pid, before, after);
  const TUsage served = Rate(server, serverBefore, serverAfter);
  if (!total.Read) std::printf("process %d: no threads to read in /proc (gone?)\n", pid);
  if (!served.Read) std::printf("the Wine server (process %d) could not be read in /proc\n", server);
  total.Read = total.Read && served.Read;
  total.ServerCpuMs = served.CpuMs;
  total.CpuMs += served.CpuMs;
  return total;
}

// A program started here, with its Linux process: the one whose command
// line holds needle that was not there before the start.
struct TStarted {
  std::unique_ptr<driver::Program> Program;
  int Pid = 0;
};

TStarted Start(const String& exe, const String& commandLine, bool waitForInput, const std::string& needle) {
  const std::vector<int> before = LinuxPidsOf(needle);
  driver::StartOptions options;
  options.CommandLine = commandLine;
  options.WaitForInput = waitForInput;
  options.WorkDir = driver::BuildPath("app");
  TStarted started;
  started.Program = std::make_unique<driver::Program>(exe, options);
  driver::WaitUntil(10000, [&] {
    for (int pid : LinuxPidsOf(needle))
      if (std::find(before.begin(), before.end(), pid) == before.end()) started.Pid = pid;
    return started.Pid != 0;
  });
  return started;
}

bool ShowsPage(HWND main, const char* pageClass) {
  for (int i = 0; HWND page = driver::FindChild(main, pageClass, "", i); ++i)
    if (driver::IsVisible(page)) return true;
  return false;
}

HWND WizardButton(HWND main, int left) {
  for (HWND w : driver::Descendants(main)) {
    POINT p{0, 0};
    MapWindowPoints(w, main, &p, 1);
    if (GetParent(w) == main && driver::WindowClass(w) == "TvxButton" && p.x == left) return w;
  }
  return nullptr;
}

// The figures of one program or page, over the turns.
struct TSeries {
  explicit TSeries(std::string name) : Name(std::move(name)) {}
  std::string Name;
  std::vector<double> CpuMs, ServerCpuMs, Switches;
  void Add(const TUsage& usage) {
    CpuMs.push_back(usage.CpuMs);
    ServerCpuMs.push_back(usage.ServerCpuMs);
    Switches.push_back(double(usage.Switches));
  }
};

// Adds a reading to a series; a process whose threads could not be read
// fails the run (a zero would pass for a sleeping process).
bool Add(TSeries& series, const TUsage& usage) {
  if (!usage.Read) return std::printf("%s: not measured\n", series.Name.c_str()), false;
  series.Add(usage);
  return true;
}

void Print(const TSeries& s) {
  std::printf("%-34s %7.2f ms/s (Wine server %5.2f)  %6.0f switches/s   (turns: ", s.Name.c_str(), Median(s.CpuMs),
              Median(s.ServerCpuMs), Median(s.Switches));
  for (size_t i = 0; i < s.CpuMs.size(); ++i)
    std::printf("%s%.2f/%.2f/%.0f", i ? ", " : "", s.CpuMs[i], s.ServerCpuMs[i], s.Switches[i]);
  std::printf(")\n");
  std::fflush(stdout);
}

// Moves the pointer to a screen point, as the mouse would.
void MovePointerTo(int x, int y) {
  INPUT move{};
  move.type = INPUT_MOUSE;
  move.mi.dx = LONG(x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1));
  move.mi.dy = LONG(y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1));
  move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &move, sizeof(move));
}

// Off the programs' windows: to the screen's bottom right corner.
void MovePointerAway() { MovePointerTo(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1); }

// Lets a page settle (its paints and first work) before it is measured,
// the pointer resting where the click left it or, with away, moved off
// the program's windows (to the screen's bottom right corner).
void Settle(HWND main, bool away) {
  if (away) MovePointerAway();
  driver::Settle(main);
  Sleep(2000);
}

// The pages in order; each is measured with the pointer moved off the
// window (a person reading) and, after a click on Next, with the pointer
// resting on the button.
bool MeasureSetup(std::vector<TSeries>& pages) {
  SetEnvironmentVariableA("QE_SETUP_SPLASH_WAITS", "0");
  TStarted setup = Start(QE_SETUP_EXE, String(), false, QE_SETUP_EXE);
  SetEnvironmentVariableA("QE_SETUP_SPLASH_WAITS", nullptr);
  HWND main = setup.Program->WaitForWindow(kMainCaption, 60000);
  if (!main || !setup.Pid) return std::printf("the setup program did not start\n"), false;
  if (!driver::WaitUntil(10000, [&] { return ShowsPage(main, "TForm_Welcome"); })) return false;
  Settle(main, true);
  if (!Add(pages[0], IdleRate(setup.Pid))) return false;
  driver::ClickCenter(WizardButton(main, 544));
  if (!driver::WaitUntil(10000, [&] { return ShowsPage(main, "TForm_Contrat"); })) return false;
  Settle(main, false);
  if (!Add(pages[1], IdleRate(setup.Pid))) return false;
  Settle(main, true);
  if (!Add(pages[2], IdleRate(setup.Pid))) return false;
  driver::ClickCenter(driver::FindChild(main, "TvxCheckBox"));
  driver::ClickCenter(WizardButton(main, 544));
  if (!driver::WaitUntil(10000, [&] { return ShowsPage(main, "TForm_Params"); })) return false;
  Settle(main, false);
  if (!Add(pages[3], IdleRate(setup.Pid))) return false;
  Settle(main, true);
  if (!Add(pages[4], IdleRate(setup.Pid))) return false;
  setup.Program->Kill();
  return true;
}

// The list view's program, idle 10 s after its list loaded: with the
// pointer off its window (a person gone) and then resting on the list's
// rows (a person reading them).
bool MeasureList(const std::string& folder, TSeries& list, TSeries& listPointer) {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  TStarted host = Start(self, "--list-host \"" + folder + "\"", false, "--list-host");
  HWND form = host.Program->WaitForWindow(kHostCaption, 60000);
  if (!form || !host.Pid) return std::printf("the list view's program did not start\n"), false;
  HWND inner = driver::FindChild(form, "TvxInnerShellListView");
  if (!driver::WaitUntil(120000, [&] { return inner && ListView_GetItemCount(inner) == kFiles; }))
    return std::printf("the list did not load its %d items\n", kFiles), false;
  // Off its window, nothing should wake the program: a reading of 0 is
  // every thread of the process asleep (Add makes sure they were read).
  MovePointerAway();
  Sleep(10000);
  const bool away = Add(list, IdleRate(host.Pid));
  RECT rows{};
  GetWindowRect(inner, &rows);
  MovePointerTo((rows.left + rows.right) / 2, rows.top + 60);
  driver::Settle(form);
  Sleep(2000);
  const bool resting = Add(listPointer, IdleRate(host.Pid));
  host.Program->Kill();
  return away && resting;
}

// The Wine server with none of the measured programs running, only this
// one (asleep) and Wine's own helpers of the prefix: the part of every
// reading that no program measured here makes.
bool MeasureServerAlone(TSeries& alone) {
  const int self = std::atoi(ReadLinuxFile("\\proc\\self\\stat").c_str());
  Sleep(2000);
  // The server's row: this program's own wakes are not the server's.
  TUsage usage = IdleRate(self);
  usage.CpuMs = usage.ServerCpuMs;
  usage.Switches = 0;
  return Add(alone, usage);
}

bool MeasurePeer(TSeries& peer) {
  TStarted notepad = Start("C:\\windows\\system32\\notepad.exe", String(), true, "notepad.exe");
  if (!notepad.Pid) return std::printf("the text editor did not start\n"), false;
  Sleep(2000);
  const bool read = Add(peer, IdleRate(notepad.Pid));
  notepad.Program->Kill();
  return read;
}

int ListHost(const std::string& folder) {
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  TvxShellModules shell;
  Application->Initialize();
  TForm form(nullptr);
  form.SetCaption(kHostCaption);
  form.SetBounds(20, 20, 640, 480);
  auto* list = new TvxCustomShellListView(&form);
  list->SetParent(&form);
  list->SetAlign(alClient);
  list->InnerListView()->SetViewStyle(vsReport);
  list->InnerListView()->Root()->SetBrowseFolder(bfCustomPath);
  list->InnerListView()->Root()->SetCustomPath(vdAnsiToWideString(folder, CP_ACP));
  form.Show();
  Application->Run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--list-host") return ListHost(argv[2]);
  const int turns = std::max(argc > 1 ? std::atoi(argv[1]) : 3, 1);
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "qeshellidle";
  CreateDirectoryA(folder.c_str(), nullptr);
  for (int i = 0; i < kFiles; ++i) {
    const std::string path = folder + "\\file" + std::to_string(i) + ".dat";
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    CloseHandle(file);
  }
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  std::printf("idle for %u s each, %d turns; Linux load: %s", unsigned(kWindowMs / 1000), turns,
              ReadLinuxFile("\\proc\\loadavg").c_str());
  TSeries alone("Wine server alone, no program"), peer("text editor (peer)"), list("shell list, 10,000 items"), listPointer("shell list, pointer on a row");
  std::vector<TSeries> pages{TSeries("setup, welcome page"), TSeries("setup, agreement, pointer on Next"),
                             TSeries("setup, agreement page"), TSeries("setup, parameters, pointer on Next"),
                             TSeries("setup, parameters page")};
  bool ok = true;
  for (int turn = 0; turn < turns && ok; ++turn)
    ok = MeasureServerAlone(alone) && MeasurePeer(peer) && MeasureSetup(pages) &&
         MeasureList(folder, list, listPointer);
  std::printf("median of %d turns, processor time with the Wine server's (target: at most 2 ms/s and 50 "
              "switches/s; turns: together/server/switches)\n",
              turns);
  Print(alone);
  Print(peer);
  for (const TSeries& s : pages) Print(s);
  Print(list);
  Print(listPointer);
  for (int i = 0; i < kFiles; ++i) DeleteFileA((folder + "\\file" + std::to_string(i) + ".dat").c_str());
  RemoveDirectoryA(folder.c_str());
  return ok ? 0 : 1;
}
