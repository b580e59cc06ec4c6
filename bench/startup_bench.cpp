// Times, under Wine, the setup program's start: from launch to the welcome
// page shown and painted, beside the waits that the splash sequence is
// given (1000 ms, the five lines' 8000 ms, 51 sleeps of 1 ms, and the fade
// in and out, 12 sleeps of 5 ms each): the target is within 1 s of their
// sum. From each start's timeline it also takes the processor time of the
// skins' module start (target under 0.5 s), the launch to the splash shown
// and faded in (target within 1.5 s), the launch to its first push (the
// splash on the screen), one of its 51 progress steps from 50 % (a render
// and a push of the whole window) and the private memory at the welcome
// page with the share the skins' module start added (their decoded
// pictures, the files they were read from and the skins' objects). The moment is the program's own: its timeline marks the first idle
// with the welcome page showing (no window waiting for a paint) on the
// performance counter, which is one clock for every process under Wine,
// read here against the launch; the same moment seen from here, by polls
// 20 ms apart, comes later by up to a poll and is printed beside it. Then
// the same start with the waits off (the program's test switch
// QE_SETUP_SPLASH_WAITS=0): what the program costs beside its waits. The
// starts with the waits alternate with starts of the system's text editor
// to its window painted, whose median says what Wine's start costs at the
// moment's load, beside which the figure over the waits reads. At
// the welcome page it prints the process's memory. Then two programs are
// started, one skinned and one with the skin left inactive for the forms
// (the test switch QE_SETUP_SKIN=0), and each page (welcome, agreement,
// parameters) of each is repainted whole from this process, as another
// program covering it would make it, in rounds that alternate between the
// two, which of them goes first alternating too; the medians count. A
// third program takes its turn in the same rounds, the peer: this program
// run as "startup_bench.exe peer N", a plain window of the main window's
// size holding as many standard controls (edits, labels and buttons in
// turn, each with its text) as the page shows windows. Target: under 16 ms
// a repaint, skinned within 1.3x of unskinned. The first start
// of each kind prints the program's own
// timeline (its test switch QE_SETUP_TIMELINE): milliseconds since the
// process was created, the step since the mark before, the processor time
// the process spent in that step (much less than the step: it waited), the
// private memory, the working set and what was reached. Before the
// measured starts, one start of the program and one of the text editor
// warm Wine and the disk cache; they are not counted.
//
//   startup_bench.exe [STARTS] [REPAINTS]   (default 3 starts of each kind,
//   200 repaints a page, look and round; medians are printed; 0 starts
//   times the repaints only)
//   startup_bench.exe peer N                 (the peer, with N controls)
//   startup_bench.exe floor PERCENT [forced] (the start's floor, its waits
//   at that share; with "forced" also the steps the program's modules and
//   forms are bound to make, below)
//
// The start's floor: a program that makes the splash's own steps and
// nothing else. It dresses the splash as the main form does, with the six
// status pictures in its container, shows it (its fade-in), runs the
// splash sequence with the same waits (the version text, the five lines
// with their waits and progress, the last line, the 51 steps to 100 %),
// closes it (its fade-out) and shows a plain window of the main window's
// size, marking its first idle with that window painted on the same
// timeline as the program. The starts of the program and of the floor
// alternate, which of them goes first alternating too; the figure is the
// program's launch to its painted welcome page over the floor's to its
// painted window.
//
// A second floor, in the same rounds, adds the steps that the program's
// modules and forms are bound to make besides the splash's: it starts the
// program block's modules as the program does (OLE and the special
// folders' table at the shell's start, every skin read at the skins'
// start, the painters, the theme data and the thread hooks at the control
// library's), makes the main form's skin controller named "Black" once the
// splash shows, as the form does (the splash's window is a form: skinned
// from then on, it recalculates its frame, the system's non-client
// metrics read anew, at each of its renders), and where the program makes
// its forms it asks the system's small image list as the folder box's
// construction does (its first use in the process). What the program
// takes over that floor is its forms, its main window's skinned showing
// and the welcome page.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/Pictures.h"
#include "app/SetupModules.h"
#include "app/SplashSchedule.h"
#include "app/StartTimeline.h"
#include "app/Unit_Main.h"
#include "bench/BenchStats.h"
#include "platform/OsFiles.h"
#include "shell/vxShellComboBox.h"
#include "skins/vdSkinsForm.h"
#include "smooth/GDIPPictureContainer.h"
#include "smooth/LuxSmoothSplashProbe.h"
#include "smooth/LuxSmoothSplashScreen.h"
#include "tools/driver/Driver.h"

namespace {

constexpr char kMainCaption[] = "Software MERVALDO Installer v  3.7";
constexpr char kPeerCaption[] = "startup_bench peer";
constexpr char kFloorCaption[] = "startup_bench floor";
constexpr double kSplashWaitsMs = 1000 + 8000 + 51 * 1 + 2 * 12 * 5;
constexpr uint32_t kStartTimeoutMs = 60000;

bool ShowsPage(HWND main, const char* pageClass) {
  for (int i = 0; HWND page = driver::FindChild(main, pageClass, "", i); ++i)
    if (driver::IsVisible(page)) return true;
  return false;
}

// Painted: no window of the main window's tree waits for a paint.
bool Painted(HWND main) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
  if (GetUpdateRect(main, nullptr, FALSE)) return false;
  for (HWND w : driver::Descendants(main))
    if (driver::IsVisible(w) && GetUpdateRect(w, nullptr, FALSE)) return false;
  return true;
}

struct TStart {
  double Ms = 0;       // seen from here: this process found no window waiting for a paint
  double MarkMs = -1;  // the program's own mark of the same moment, when it keeps a timeline
  double LaunchClockMs = 0;
  HWND Main = nullptr;
};

constexpr char kPaintedMark[] = "idle: welcome page painted";

// A timeline line: ms since creation, private MB, working set MB,
// processor ms, performance counter ms; what follows is the mark.
struct TMark {
  double Ms = 0, Mb = 0, Ws = 0, Cpu = 0, ClockMs = 0;
  const char* What = nullptr;
};

bool ReadMark(const char* line, TMark& mark) {
  int used = 0;
  if (std::sscanf(line, "%lf %lf %lf %lf %lf %n", &mark.Ms, &mark.Mb, &mark.Ws, &mark.Cpu, &mark.ClockMs, &used) < 5)
    return false;
  mark.What = line + used;
  return true;
}

// The program's mark of its welcome page painted, on the performance
// counter, which is one clock for every process: the moment itself, not
// when a poll from here happens to notice it.
double PaintedMarkClockMs(const String& path) {
  double result = -1;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char line[256];
    TMark mark;
    while (std::fgets(line, sizeof line, file))
      if (ReadMark(line, mark) && std::strncmp(mark.What, kPaintedMark, sizeof kPaintedMark - 1) == 0)
        result = mark.ClockMs;
    std::fclose(file);
  }
  return result;
}

// This program's own path: the peer and the floor are this program.
String SelfPath() {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, sizeof self);
  return self;
}

// The machine's load average, as Linux gives it.
String LoadAverage() {
  char load[64] = {};
  if (FILE* f = std::fopen("Z:\\proc\\loadavg", "r")) {
    if (!std::fgets(load, sizeof load, f)) load[0] = 0;
    std::fclose(f);
  }
  return String(load, strnlen(load, 14));
}

// Launch to the welcome page painted (or, for the floor, to its window
// painted), polled from here and, with a timeline file, as the program
// marks it.
TStart TimeStart(driver::Program*& setup, const char* waits, const char* timeline, const char* skin = nullptr,
                 bool floor = false, bool forced = false) {
  SetEnvironmentVariableA("QE_SETUP_SKIN", skin);
  SetEnvironmentVariableA("QE_SETUP_SPLASH_WAITS", waits);
  SetEnvironmentVariableA("QE_SETUP_TIMELINE", timeline);
  driver::StartOptions options;
  options.WaitForInput = false;
  options.WorkDir = driver::BuildPath("app");
  if (floor) options.CommandLine = String("floor ") + waits + (forced ? " forced" : "");
  const double start = NowMs();
  setup = new driver::Program(floor ? SelfPath() : String(QE_SETUP_EXE), options);
  SetEnvironmentVariableA("QE_SETUP_TIMELINE", nullptr);
  SetEnvironmentVariableA("QE_SETUP_SKIN", nullptr);
  TStart result;
  result.LaunchClockMs = start;
  result.Main = setup->WaitForWindow(floor ? kFloorCaption : kMainCaption, kStartTimeoutMs);
  if (!result.Main) return result;
  driver::WaitUntil(kStartTimeoutMs,
                    [&] { return (floor || ShowsPage(result.Main, "TForm_Welcome")) && Painted(result.Main); });
  result.Ms = NowMs() - start;
  double marked = -1;
  if (timeline && driver::WaitUntil(5000, [&] { return (marked = PaintedMarkClockMs(timeline)) >= 0; }))
    result.MarkMs = marked - start;
  return result;
}

// What a start's timeline says beside the paint: the processor time of the
// skins' module start, the launch to the splash shown (on the performance
// counter), the private memory at the painted welcome page and what the
// skins' module start added to it.
struct TStartFigures {
  double SkinsCpuMs = -1, SplashMs = -1, PrivateMb = -1, SkinsMb = -1;
  // The launch to the splash's first push; and the splash's progress steps
  // from 50 % to 100 %, each a render and a push (with their waits, which
  // the start without waits does not have), one of the 51 steps.
  double OnScreenMs = -1, ProgressStepMs = -1;
  // The processor time of one of those steps (its wait is a sleep).
  double ProgressStepCpuMs = -1;
};

TStartFigures ReadFigures(const String& path, double launchClockMs) {
  TStartFigures figures;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return figures;
  char line[256];
  TMark mark, before;
  auto is = [&mark](const char* what) { return std::strncmp(mark.What, what, std::strlen(what)) == 0; };
  while (std::fgets(line, sizeof line, file)) {
    if (!ReadMark(line, mark)) continue;
    if (is("modules: skins")) {
      figures.SkinsCpuMs = mark.Cpu - before.Cpu;
      figures.SkinsMb = mark.Mb - before.Mb;
    }
    if (is("splash: shown, faded in") && figures.SplashMs < 0) figures.SplashMs = mark.ClockMs - launchClockMs;
    if (is("splash: first push") && figures.OnScreenMs < 0) figures.OnScreenMs = mark.ClockMs - launchClockMs;
    if (is("splash: 100%")) {
      figures.ProgressStepMs = (mark.ClockMs - before.ClockMs) / 51;
      figures.ProgressStepCpuMs = (mark.Cpu - before.Cpu) / 51;
    }
    if (is(kPaintedMark)) figures.PrivateMb = mark.Mb;
    before = mark;
  }
  std::fclose(file);
  return figures;
}

// The marks count from the process's creation; the launch and the paint
// seen from here are placed among them through the performance counter.
void PrintTimeline(const String& path, double launchClockMs, double seenClockMs) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return;
  std::printf("  timeline: ms since creation, step, processor ms in the step, private MB, working set MB, mark\n");
  char line[256];
  double before = 0, cpuBefore = 0;
  TMark mark;
  bool first = true;
  while (std::fgets(line, sizeof line, file)) {
    if (!ReadMark(line, mark)) continue;
    if (first) std::printf("  %8.1f                                 launched (from here)\n", mark.Ms - mark.ClockMs + launchClockMs);
    first = false;
    std::printf("  %8.1f %+8.1f %7.1f %6.1f %6.1f  %s", mark.Ms, mark.Ms - before, mark.Cpu - cpuBefore, mark.Mb,
                mark.Ws, mark.What);
    before = mark.Ms;
    cpuBefore = mark.Cpu;
  }
  const double seen = mark.Ms - mark.ClockMs + seenClockMs;
  std::printf("  %8.1f %+8.1f                        painted welcome page (seen from here)\n", seen, seen - before);
  std::fclose(file);
}

// The system's text editor started the same way, to its window shown and
// painted: what a start costs under Wine at this moment and load, before
// and beside anything of the setup program's own.
double NotepadStartMs() {
  driver::StartOptions options;
  options.WaitForInput = false;
  const double start = NowMs();
  driver::Program notepad("C:\\windows\\system32\\notepad.exe", options);
  const HWND main = notepad.WaitForWindowOfClass("Notepad", kStartTimeoutMs);
  if (!main) return -1;
  driver::WaitUntil(kStartTimeoutMs, [&] { return Painted(main); });
  const double ms = NowMs() - start;
  notepad.Kill();
  return ms;
}

// One start of each program before the measured ones, not counted: the
// first start after a build or in a new Wine session reads the programs,
// their libraries and the fonts from the disk and sets up the session's
// shared state, which no later start pays again.
void WarmUp() {
  driver::Program* setup = nullptr;
  const TStart start = TimeStart(setup, "0", nullptr);
  delete setup;
  const double notepad = NotepadStartMs();
  std::printf("warm-up, not counted: the setup program's start with the waits off %.0f ms, the text editor's %.0f ms\n",
              start.Ms, notepad);
}

// Milliseconds per whole repaint of the window, sent from this process,
// with the window brought above the other program's first.
double RepaintMs(HWND main, int repaints) {
  SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  driver::WaitUntil(5000, [&] { return Painted(main); });
  const double start = NowMs();
  for (int i = 0; i < repaints; ++i)
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  return (NowMs() - start) / repaints;
}

// The peer: a plain dialog window of the wizard's size and place with
// count standard controls laid out in a grid, each with a text and the
// system's dialog font, until it is ended.
int RunPeer(int count) {
  RECT frame{0, 0, 784, 442};
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | WS_CLIPCHILDREN;
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
  const HWND main = CreateWindowExA(WS_EX_DLGMODALFRAME, "#32770", kPeerCaption, style, 112, 144,
                                    frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
  if (!main) return 1;
  const HFONT font = HFONT(GetStockObject(DEFAULT_GUI_FONT));
  struct TKind {
    const char *Class, *Text;
    DWORD Style;
  };
  const TKind kinds[] = {{"EDIT", "Quincaillerie Amrani", WS_BORDER | ES_AUTOHSCROLL},
                         {"STATIC", "Société", SS_LEFT},
                         {"BUTTON", "&Suivant", BS_PUSHBUTTON}};
  constexpr int kColumns = 6, kCellWidth = 130, kCellHeight = 25;
  for (int i = 0; i < count; ++i) {
    const TKind& kind = kinds[i % 3];
    const HWND control =
        CreateWindowExA(0, kind.Class, kind.Text, WS_CHILD | WS_VISIBLE | kind.Style, 2 + (i % kColumns) * kCellWidth,
                        2 + (i / kColumns) * kCellHeight, kCellWidth - 4, kCellHeight - 3, main, nullptr,
                        GetModuleHandleA(nullptr), nullptr);
    SendMessageA(control, WM_SETFONT, WPARAM(font), FALSE);
  }
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}

// The start's floor (see the top): the splash's own steps as the main
// form makes them, then a plain window of the main window's size painted.
int RunFloor(uint32_t percent, bool forced) {
  timeline::Mark("entry");
  std::unique_ptr<TSetupModules> modules;
  if (forced) modules = std::make_unique<TSetupModules>();
  TSplashSchedule schedule(percent, os::SleepMs);
  TGDIPPictureContainer pictures(nullptr);
  for (const char* name : pictures::kStatusNames) {
    TPictureItem* item = pictures.Items()->Add();
    item->SetName(name);
    pictures::Load(item->Picture(), "STATUS_" + UpperCase(name));
  }
  TLuxSmoothSplashScreen splash(nullptr);
  TForm_Main::DressSplash(&splash);
  splash.SetPictureContainer(&pictures);
  if (timeline::On())
    TLuxSplashProbe::SetOnPush(splash, [pushed = false](TGPBitmap&, uint8_t) mutable {
      if (pushed) return;
      pushed = true;
      timeline::Mark("splash: first push, on the screen");
    });
  timeline::Mark("splash: created");
  splash.Loaded();
  timeline::Mark("splash: shown, faded in");
  // The main form's skin controller, named as the form names it once its
  // splash shows: from then on the splash's window, a form, is skinned.
  std::unique_ptr<TvdSkinController> skin;
  if (forced) {
    skin = std::make_unique<TvdSkinController>(nullptr);
    skin->SetSkinName("Black");
    timeline::Mark("main form: skin controller");
  }

  TForm_Main::RunSplashSteps(&splash, schedule,
                             [&splash](int percent) { splash.ProgressBar()->SetPosition(double(percent)); });
  if (forced) {
    vxShellSystemSmallImages();
    timeline::Mark("the system's small image list");
  }
  splash.Close();
  timeline::Mark("splash: faded out, closed");

  RECT frame{0, 0, 784, 442};
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
  const HWND main = CreateWindowExA(WS_EX_DLGMODALFRAME, "#32770", kFloorCaption, style, 112, 144,
                                    frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
  if (!main) return 1;
  MSG message;
  bool marked = false;
  for (;;) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return 0;
      DispatchMessageA(&message);
    }
    if (!marked && !GetUpdateRect(main, nullptr, FALSE)) {
      marked = true;
      timeline::Mark("idle: welcome page painted");
    }
    WaitMessage();
  }
}

// The median of the differences of the rounds' pairs.
double MedianDifference(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> differences;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) differences.push_back(a[i] - b[i]);
  return Median(differences);
}

// The windows a page shows, the main window's own and the page's: what the
// peer is given as many of.
int VisibleDescendants(HWND main) {
  int count = 0;
  for (HWND w : driver::Descendants(main)) count += driver::IsVisible(w) ? 1 : 0;
  return count;
}

// Shows the page of that index (0 welcome, 1 agreement, 2 parameters),
// coming from the one before.
void GoToPage(HWND main, int page) {
  static const char* const pages[] = {"TForm_Welcome", "TForm_Contrat", "TForm_Params"};
  // The clicks are real input: they go to the window on top.
  SetForegroundWindow(main);
  SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  driver::WaitUntil(5000, [&] { return Painted(main); });
  if (page == 2) driver::ClickCenter(driver::FindChild(main, "TvxCheckBox"));
  if (page > 0) {
    for (HWND w : driver::Descendants(main)) {
      POINT p{0, 0};
      MapWindowPoints(w, main, &p, 1);
      if (GetParent(w) == main && driver::WindowClass(w) == "TvxButton" && p.x == 544) {
        driver::ClickCenter(w);
        break;
      }
    }
  }
  driver::WaitUntil(15000, [&] { return ShowsPage(main, pages[page]) && Painted(main); });
}

// Each page of a skinned and an unskinned program, repainted in four
// rounds a look that alternate; medians.
bool MeasureRepaints(int repaints) {
  driver::Program* programs[2] = {};
  HWND mains[2] = {};
  for (int look = 0; look < 2; ++look) {
    const TStart start = TimeStart(programs[look], "0", nullptr, look == 0 ? nullptr : "0");
    mains[look] = start.Main;
  }
  const bool started = mains[0] && mains[1];
  if (!started) std::fprintf(stderr, "startup_bench: a main window did not show\n");
  const char* names[] = {"welcome", "agreement", "parameters"};
  const String self = SelfPath();
  for (int page = 0; started && page < 3; ++page) {
    for (int look = 0; look < 2; ++look) GoToPage(mains[look], page);
    const int controls = VisibleDescendants(mains[0]);
    driver::StartOptions options;
    options.CommandLine = "peer " + IntToStr(controls);
    driver::Program peer(self, options);
    HWND windows[3] = {mains[0], mains[1], peer.WaitForWindow(kPeerCaption, kStartTimeoutMs)};
    if (!windows[2]) {
      std::fprintf(stderr, "startup_bench: the peer's window did not show\n");
      break;
    }
    std::vector<double> ms[3];
    for (int round = 0; round < 6; ++round)
      for (int k = 0; k < 3; ++k) {
        const int look = (round + k) % 3;
        RepaintMs(windows[look], 5);  // what the page's first paints make
        ms[look].push_back(RepaintMs(windows[look], repaints));
      }
    const double skinned = Median(ms[0]), plain = Median(ms[1]), bare = Median(ms[2]);
    std::printf("%-10s repainted whole from another process: skinned %.2f ms  unskinned %.2f ms  ratio %.2f "
                "(target under 16 ms, within 1.3x); a plain window with %d standard controls %.2f ms, skinned "
                "%.2fx it\n",
                names[page], skinned, plain, skinned / plain, controls, bare, skinned / bare);
  }
  for (driver::Program* program : programs) delete program;
  return started;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::strcmp(argv[1], "peer") == 0) return RunPeer(std::atoi(argv[2]));
  if (argc > 2 && std::strcmp(argv[1], "floor") == 0)
    return RunFloor(uint32_t(std::clamp(std::atoi(argv[2]), 0, 100)), argc > 3 && std::strcmp(argv[3], "forced") == 0);
  const int starts = argc > 1 ? std::max(0, std::atoi(argv[1])) : 3;
  const int repaints = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
  if (starts > 0) WarmUp();
  for (const char* waits : {"100", "0"}) {
    std::vector<double> marked, seen, floorMarked, forcedMarked, notepad, skinsCpu, splash, privateMb, skinsMb, onScreen,
        progressStep, progressStepCpu, floorStepCpu[2];
    // Every start keeps a timeline (a few dozen lines): its mark is the
    // figure; the first start's of each program is printed.
    const String timeline = driver::BuildPath("startup-timeline.txt");
    bool failed = false;
    auto startOurs = [&](int i) {
      driver::Program* setup = nullptr;
      DeleteFileA(timeline.c_str());
      const TStart start = TimeStart(setup, waits, timeline.c_str());
      if (!start.Main || start.MarkMs < 0) {
        failed = true;
        delete setup;
        return;
      }
      marked.push_back(start.MarkMs);
      seen.push_back(start.Ms);
      std::printf("waits %s%%: launch to the painted welcome page %.0f ms (seen from here %.0f ms)\n", waits,
                  start.MarkMs, start.Ms);
      if (i == 0) PrintTimeline(timeline, start.LaunchClockMs, start.LaunchClockMs + start.Ms);
      const TStartFigures figures = ReadFigures(timeline, start.LaunchClockMs);
      skinsCpu.push_back(figures.SkinsCpuMs);
      splash.push_back(figures.SplashMs);
      privateMb.push_back(figures.PrivateMb);
      skinsMb.push_back(figures.SkinsMb);
      onScreen.push_back(figures.OnScreenMs);
      progressStep.push_back(figures.ProgressStepMs);
      progressStepCpu.push_back(figures.ProgressStepCpuMs);
      DeleteFileA(timeline.c_str());
      if (i == 0 && waits[0] == '0') {
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, setup->ProcessId());
        PROCESS_MEMORY_COUNTERS_EX memory{};
        if (process && GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                                            sizeof memory))
          std::printf("memory at the welcome page: private %.1f MB, working set %.1f MB\n",
                      double(memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage) / 1048576,
                      double(memory.WorkingSetSize) / 1048576);
        if (process) CloseHandle(process);
      }
      delete setup;
    };
    auto startFloor = [&](int i, bool forced) {
      driver::Program* floor = nullptr;
      DeleteFileA(timeline.c_str());
      const TStart start = TimeStart(floor, waits, timeline.c_str(), nullptr, true, forced);
      delete floor;
      if (!start.Main || start.MarkMs < 0) {
        failed = true;
        return;
      }
      (forced ? forcedMarked : floorMarked).push_back(start.MarkMs);
      floorStepCpu[forced ? 1 : 0].push_back(ReadFigures(timeline, start.LaunchClockMs).ProgressStepCpuMs);
      std::printf("waits %s%%: the floor%s, launch to its painted window %.0f ms\n", waits,
                  forced ? " with the modules' and forms' bound steps" : "", start.MarkMs);
      if (i == 0) PrintTimeline(timeline, start.LaunchClockMs, start.LaunchClockMs + start.Ms);
      DeleteFileA(timeline.c_str());
    };
    const String loadBefore = LoadAverage();
    for (int i = 0; i < starts && !failed; ++i) {
      // Alternating with the text editor's start, which of the two goes
      // first alternating too.
      if (waits[0] == '1' && i % 2 == 0) notepad.push_back(NotepadStartMs());
      // The program and the two floors, each round starting with another.
      for (int k = 0; k < 3 && !failed; ++k) {
        const int side = (i + k) % 3;
        if (side == 0) startOurs(i);
        else startFloor(i, side == 2);
      }
      if (waits[0] == '1' && i % 2 == 1) notepad.push_back(NotepadStartMs());
    }
    if (failed) {
      std::fprintf(stderr, "startup_bench: a main window did not show, or its program did not mark its paint\n");
      return 1;
    }
    if (marked.empty()) continue;
    if (waits[0] == '1')
      std::printf("median launch to the painted welcome page %.0f ms (seen from here %.0f ms); the splash's waits "
                  "%.0f ms; over them %.0f ms (target under 1000 ms); the text editor's start, alternating: "
                  "%.0f ms; the time over the waits is %.2fx the editor's start\n",
                  Median(marked), Median(seen), kSplashWaitsMs, Median(marked) - kSplashWaitsMs, Median(notepad),
                  (Median(marked) - kSplashWaitsMs) / Median(notepad));
    else
      std::printf("median with the waits off: %.0f ms (seen from here %.0f ms)\n", Median(marked), Median(seen));
    std::printf("waits %s%%, load %s to %s, %d alternating starts: the program %.0f ms, the floor (the splash's "
                "steps alone) %.0f ms; over the floor %.0f ms (target under 500 ms), ratio %.2f\n",
                waits, loadBefore.c_str(), LoadAverage().c_str(), starts, Median(marked), Median(floorMarked),
                Median(marked) - Median(floorMarked), Median(marked) / Median(floorMarked));
    std::printf("waits %s%%: the floor with the steps the modules and forms are bound to make %.0f ms; the program "
                "over it %.0f ms, ratio %.2f; median of each round's difference: over the floor %.0f ms, over the "
                "floor with the bound steps %.0f ms\n",
                waits, Median(forcedMarked), Median(marked) - Median(forcedMarked),
                Median(marked) / Median(forcedMarked), MedianDifference(marked, floorMarked),
                MedianDifference(marked, forcedMarked));
    std::printf("median processor time of the skins' module start %.0f ms (target under 500 ms); launch to the "
                "splash shown and faded in %.0f ms (target within 1500 ms); private memory at the welcome page "
                "%.1f MB, of which the skins' module start added %.1f MB\n",
                Median(skinsCpu), Median(splash), Median(privateMb), Median(skinsMb));
    std::printf("median launch to the splash's first push (on the screen) %.0f ms; a progress step from 50 %% on, "
                "its render and push%s, %.1f ms, of processor %.1f ms\n",
                Median(onScreen), waits[0] == '1' ? " with its 1 ms wait" : "", Median(progressStep),
                Median(progressStepCpu));
    std::printf("the same step's processor time in the floor %.1f ms, in the floor with the bound steps %.1f ms\n",
                Median(floorStepCpu[0]), Median(floorStepCpu[1]));
  }
  return MeasureRepaints(repaints) ? 0 : 1;
}
