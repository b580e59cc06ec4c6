// Times full paints of a form of 50 push buttons (TvxButton, half of them
// with a glyph, in the default ultra-flat look and in the standard look)
// against the same form of the system's BUTTON controls, and prints the
// time per full paint and the ratio. Target: within 2x of the system's.
// With "rest", "rest-floor" or "rest-peer", it holds the pointer resting on
// a push button, on the floor's plain window, or on the system's text
// editor, for bench/buttons.sh to read the cost from outside (see Rest).
//   buttons_bench [PAINTS]   (default 1000)
//   buttons_bench rest|rest-modal|rest-floor|rest-floor-hooks|rest-peer SECONDS
//   buttons_bench hooks [COUNT]   (default 20000 messages a round)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/vxButtons.h"
#include "foundation/vxModules.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ModalLoop.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kColumns = 5, kRows = 10;

// Seconds for paints full paints of the form: every window invalidated and
// painted at once.
double Seconds(TForm& form, int paints) {
  const auto start = Clock::now();
  for (int i = 0; i < paints; ++i)
    RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  GdiFlush();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A form of 50 buttons made by make (left, top, index), at a place of its
// own on the screen so that no form covers another.
std::unique_ptr<TForm> ButtonForm(TPoint at, const std::function<void(TForm*, int, int, int)>& make) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(at.X, at.Y, kColumns * 100 + 10, kRows * 34 + 30);
  for (int i = 0; i < kColumns * kRows; ++i) make(form.get(), 5 + (i % kColumns) * 100, 5 + (i / kColumns) * 34, i);
  form->Show();
  Application->ProcessMessages();
  return form;
}

void MakeGlyph(TBitmap& glyph) {
  glyph.SetPixelFormat(pf24bit);
  glyph.SetSize(16, 16);
  glyph.Canvas()->Brush()->SetColor(TColor(RGB(255, 0, 255)));
  glyph.Canvas()->FillRect(TRect(0, 0, 16, 16));
  glyph.Canvas()->Brush()->SetColor(TColor(RGB(40, 120, 40)));
  glyph.Canvas()->FillRect(TRect(3, 3, 13, 13));
}

// "rest SECONDS": a form with one push button shows, the pointer comes to
// rest on the button, and the program runs its message loop for SECONDS;
// "resting" is printed once the button is hot. "rest-modal SECONDS": the
// same in the modal loop the libraries run (a popup's, a mode of the
// pointer's) instead of the application's. "rest-peer SECONDS": the
// system's text editor is started and the pointer rests on its text area
// for SECONDS, then the editor is closed. "rest-floor SECONDS" and
// "rest-floor-hooks SECONDS": the floor (RestFloor), without and with the
// popups' thread hooks. bench/buttons.sh reads what each costs from
// outside.
enum class TRestLoop { Application, Modal, Peer };

// The floor of the resting pointer: what the pointer resting on a hot
// button must cost, since the mouse tracking ticks every 10 ms while it
// rests, and nothing more. A plain window of the form's size, with a child
// window where the button is, under the pointer, and the system's message
// loop; every 10 ms a timer message, on which the tick's steps run: the
// child's and its parent's enabled states read, the pointer's position
// read and tested against the child's bounds on the screen. With hooks
// (the floor proper), it also carries what the libraries' popups install
// for the thread when their module starts, whether a popup is open or not:
// a call-window-procedure, a get-message and a mouse hook, each handing
// every call on.
struct TFloorTick {
  HWND Child = nullptr;
  RECT Bounds{};
  bool Inside = false;
};
TFloorTick floorTick;

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_TIMER) return DefWindowProcA(window, message, wParam, lParam);
  const bool enabled = IsWindowEnabled(floorTick.Child) && IsWindowEnabled(GetParent(floorTick.Child));
  POINT cursor;
  GetCursorPos(&cursor);
  floorTick.Inside = enabled && PtInRect(&floorTick.Bounds, cursor);
  return 0;
}

LRESULT CALLBACK HandOn(int code, WPARAM wParam, LPARAM lParam) {
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

int RestFloor(int seconds, bool hooks) {
  if (hooks)
    for (int type : {WH_CALLWNDPROC, WH_GETMESSAGE, WH_MOUSE})
      SetWindowsHookExA(type, HandOn, nullptr, GetCurrentThreadId());
  WNDCLASSA plain{};
  plain.lpfnWndProc = FloorProc;
  plain.hInstance = GetModuleHandleA(nullptr);
  plain.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  plain.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
  plain.lpszClassName = "RestFloor";
  RegisterClassA(&plain);
  HWND window = CreateWindowExA(0, "RestFloor", "floor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300,
                                nullptr, nullptr, plain.hInstance, nullptr);
  floorTick.Child = CreateWindowExA(0, "RestFloor", "", WS_CHILD | WS_VISIBLE, 150, 120, 94, 28, window, nullptr,
                                    plain.hInstance, nullptr);
  GetWindowRect(floorTick.Child, &floorTick.Bounds);
  SetCursorPos((floorTick.Bounds.left + floorTick.Bounds.right) / 2,
               (floorTick.Bounds.top + floorTick.Bounds.bottom) / 2);
  UpdateWindow(window);
  SetTimer(window, 1, 10, nullptr);
  std::printf("resting\n");
  const DWORD end = GetTickCount() + DWORD(seconds) * 1000;
  MSG m;
  while (int(GetTickCount() - end) < 0 && GetMessageA(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  DestroyWindow(window);
  return floorTick.Inside ? 0 : 1;
}

int Rest(TRestLoop loop, int seconds) {
  if (loop == TRestLoop::Peer) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    char command[] = "notepad.exe";
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
      return std::printf("the text editor did not start\n"), 1;
    WaitForInputIdle(process.hProcess, 10000);
    HWND editor = nullptr;
    for (int i = 0; i < 500 && !editor; ++i, Sleep(10)) editor = FindWindowA("Notepad", nullptr);
    if (!editor) return std::printf("the text editor shows no window\n"), 1;
    SetWindowPos(editor, HWND_TOP, 100, 100, 400, 300, SWP_SHOWWINDOW);
    SetCursorPos(300, 250);
    std::printf("resting\n");
    Sleep(DWORD(seconds) * 1000);
    PostMessageA(editor, WM_CLOSE, 0, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
  }
  TForm form(nullptr);
  form.SetBounds(100, 100, 400, 300);
  auto* button = new TvxButton(&form);
  button->SetParent(&form);
  button->SetBounds(150, 120, 94, 28);
  button->SetCaption("&Button");
  bool hot = false;
  button->OnMouseEnter = [&](TObject*) { hot = true; };
  form.Show();
  Application->ProcessMessages();
  const TPoint centre = button->ClientToScreen(TPoint(47, 14));
  SetCursorPos(centre.X, centre.Y);
  for (int i = 0; i < 500 && !hot; ++i) {
    Application->ProcessMessages();
    Sleep(10);
  }
  if (!hot) return std::printf("the button did not go hot\n"), 1;
  std::printf("resting\n");
  if (loop == TRestLoop::Modal) {
    const DWORD end = GetTickCount() + DWORD(seconds) * 1000;
    TModalLoop modal;
    modal.Running = [end] { return int(GetTickCount() - end) < 0; };
    modal.Run();
    return 0;
  }
  SetTimer(nullptr, 0, UINT(seconds) * 1000, [](HWND, UINT, UINT_PTR, DWORD) { Application->Terminate(); });
  Application->Run();
  return 0;
}

// "hooks COUNT": what a message sent to a window costs without and with
// the foundation's popup-closing hooks (a thread's message hooks make the
// system run its hook chain for every message, theirs or not).
int TimeHooks(int count) {
  TForm form(nullptr);
  form.HandleNeeded();
  const auto perMessageUs = [&] {
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) SendMessageA(form.Handle(), WM_NULL, 0, 0);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count;
  };
  std::vector<double> without, with;
  for (int round = 0; round < 5; ++round) {
    without.push_back(perMessageUs());
    TvxFoundationModules modules;
    with.push_back(perMessageUs());
  }
  std::sort(without.begin(), without.end());
  std::sort(with.begin(), with.end());
  std::printf("a message sent: %.2f us without the hooks, %.2f us with them (medians of 5 rounds of %d)\n",
              without[2], with[2], count);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // The floor runs nothing of the libraries' (no application object, no
  // message hooks).
  for (const bool hooks : {false, true})
    if (argc > 2 && std::strcmp(argv[1], hooks ? "rest-floor-hooks" : "rest-floor") == 0)
      return RestFloor(std::max(1, std::atoi(argv[2])), hooks);
  Application->Initialize();
  if (argc > 1 && std::strcmp(argv[1], "hooks") == 0)
    return TimeHooks(argc > 2 ? std::max(1, std::atoi(argv[2])) : 20000);
  TvxFoundationModules modules;
  if (argc > 2) {
    const std::pair<const char*, TRestLoop> loops[] = {
        {"rest", TRestLoop::Application}, {"rest-modal", TRestLoop::Modal}, {"rest-peer", TRestLoop::Peer}};
    for (const auto& [name, loop] : loops)
      if (std::strcmp(argv[1], name) == 0) return Rest(loop, std::max(1, std::atoi(argv[2])));
  }
  const int paints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  TBitmap glyph;
  MakeGlyph(glyph);

  auto system = ButtonForm(TPoint(0, 0), [](TForm* form, int left, int top, int i) {
    auto* b = new TButton(form);
    b->SetParent(form);
    b->SetBounds(left, top, 94, 28);
    b->SetCaption("&Button " + IntToStr(i));
  });
  auto own = [&](TPoint at, TvxLookAndFeelKind kind) {
    return ButtonForm(at, [&](TForm* form, int left, int top, int i) {
      auto* b = new TvxButton(form);
      b->SetParent(form);
      b->SetBounds(left, top, 94, 28);
      b->SetCaption("&Button " + IntToStr(i));
      b->LookAndFeel()->SetKind(kind);
      if (i % 2) b->SetGlyph(&glyph);
    });
  };
  auto ultraFlat = own(TPoint(515, 0), lfUltraFlat);
  auto standard = own(TPoint(0, 380), lfStandard);

  // Rounds of a tenth each, the forms in turn, so that a change of the
  // machine's load falls on all of them alike.
  double systemTime = 0, ultraFlatTime = 0, standardTime = 0;
  const int rounds = std::min(paints, 10);
  for (int round = 0; round < rounds; ++round) {
    const int share = paints / rounds + (round < paints % rounds ? 1 : 0);
    systemTime += Seconds(*system, share);
    ultraFlatTime += Seconds(*ultraFlat, share);
    standardTime += Seconds(*standard, share);
  }
  std::printf("form of %d buttons (half of the own ones with a glyph), %d full paints each\n", kColumns * kRows,
              paints);
  std::printf("%-22s %9.3f ms per paint\n", "system BUTTON", systemTime / paints * 1e3);
  std::printf("%-22s %9.3f ms per paint   ratio %.2f\n", "TvxButton ultra-flat", ultraFlatTime / paints * 1e3,
              ultraFlatTime / systemTime);
  std::printf("%-22s %9.3f ms per paint   ratio %.2f\n", "TvxButton standard", standardTime / paints * 1e3,
              standardTime / systemTime);
  return 0;
}
