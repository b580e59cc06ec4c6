// Times typing into the editors against typing into the system's own
// controls under Wine, each pair in the same run: a text editor beside an
// EDIT, a date mask (the locale's regular-expression date mask, typed in
// digits) beside an EDIT typed the same digits, and a memo of 10,000 lines
// beside a multi-line EDIT of the same lines. Each character is posted as
// WM_CHAR to the focused window, handled by the application's message loop
// and painted. After an untimed warm-up of each side, the sides of a pair
// alternate over rounds (editor first, then the system's control first),
// and the medians per keystroke are printed with their ratio. Target:
// within 1.1x.
//   text_edit_bench [CHARACTERS] [ROUNDS]   (defaults 1000 and 5)
// With "keys", the text editor and the date mask, each beside its EDIT, are
// typed real keys through the X server (bench/text_edit_keys.py, found
// through QE_SOURCE_DIR), a key every PACE milliseconds, handled by the
// application's own loop (Run's turns, its idle step included), as a
// person's typing is, until the window shows what the same characters
// posted show; the processor time of the program and of its Wine server is
// measured per keystroke, the sides alternating as above.
//   text_edit_bench keys [KEYS] [ROUNDS] [PACE]   (defaults 200, 5 and 20)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchStats.h"
#include "editors/vxEditorsModules.h"
#include "editors/vxFormats.h"
#include "editors/vxMaskEdit.h"
#include "editors/vxTextEdit.h"
#include "editors_ext/vxMemo.h"
#include "foundation/vxModules.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Memo.h"

namespace {

// Seconds for typing count characters of keys (in turn) into the focused
// window, each painted before the next; every restartEvery characters the
// text goes back to start, the caret at its end (untimed).
double TypeSeconds(TWinControl& control, HWND typed, int count, const char* keys, int restartEvery,
                   const String& start) {
  control.SetFocus();
  Application->ProcessMessages();
  const size_t keyCount = strlen(keys);
  std::chrono::steady_clock::duration spent{};
  for (int i = 0; i < count; ++i) {
    if (i % restartEvery == 0) {
      SetWindowTextA(typed, start.c_str());
      SendMessageA(typed, EM_SETSEL, WPARAM(start.size()), LPARAM(start.size()));
      Application->ProcessMessages();
      UpdateWindow(typed);
      GdiFlush();
    }
    const auto begin = std::chrono::steady_clock::now();
    PostMessageA(typed, WM_CHAR, WPARAM(uint8_t(keys[size_t(i) % keyCount])), 1);
    Application->ProcessMessages();
    UpdateWindow(typed);
    GdiFlush();
    spent += std::chrono::steady_clock::now() - begin;
  }
  return std::chrono::duration<double>(spent).count();
}

struct TSide {
  TWinControl* Control;
  HWND Typed;
};

// Types once into each side untimed (the first keystrokes of a control
// load its fonts, glyphs and code), then alternates the two over rounds,
// each round starting with the side the last one ended with, and prints
// the medians.
// Every run types whole restarts (count is rounded up to one), so that the
// focus leaves a whole value: a date mask left half typed would refuse it.
void Compare(const char* name, const char* peerName, TSide editor, TSide peer, int count, int rounds,
             const char* keys, int restartEvery, const String& start) {
  count = (count + restartEvery - 1) / restartEvery * restartEvery;
  const int warmUp = std::min(count, (100 + restartEvery - 1) / restartEvery * restartEvery);
  TypeSeconds(*editor.Control, editor.Typed, warmUp, keys, restartEvery, start);
  TypeSeconds(*peer.Control, peer.Typed, warmUp, keys, restartEvery, start);
  std::vector<double> editorSeconds, peerSeconds;
  for (int round = 0; round < rounds; ++round) {
    const auto typeEditor = [&] {
      editorSeconds.push_back(TypeSeconds(*editor.Control, editor.Typed, count, keys, restartEvery, start));
    };
    const auto typePeer = [&] {
      peerSeconds.push_back(TypeSeconds(*peer.Control, peer.Typed, count, keys, restartEvery, start));
    };
    InAlternateOrder(round, typeEditor, typePeer);
  }
  const double e = Median(editorSeconds), p = Median(peerSeconds);
  std::printf("%s: %.1f us per keystroke\n%s: %.1f us per keystroke\nratio: %.2f\n\n", name, e * 1e6 / count,
              peerName, p * 1e6 / count, e / p);
  std::fflush(stdout);
}

// --- Real keys through the X server --------------------------------------------------

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void Touch(const std::string& path) {
  CloseHandle(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
}

// Waits for a file of the sender, at most a minute.
bool WaitForFile(const std::string& path) {
  for (int i = 0; i < 60000 && !Exists(path); ++i) Sleep(1);
  return Exists(path);
}

struct TKeysCost {
  double ProgramMs = 0, ServerMs = 0;
};

String WindowText(HWND window) {
  String text(size_t(GetWindowTextLengthA(window)), '\0');
  text.resize(size_t(GetWindowTextA(window, text.data(), int(text.size() + 1))));
  return text;
}

// What the typed window shows once keys (characters) are typed into its
// empty text: the characters posted and handled.
String TypedText(TWinControl& control, HWND typed, const std::string& keys) {
  control.SetFocus();
  SetWindowTextA(typed, "");
  for (char key : keys) PostMessageA(typed, WM_CHAR, WPARAM(uint8_t(key)), 1);
  Application->ProcessMessages();
  return WindowText(typed);
}

// Types keys (characters, each its own key) into the focused typed window
// through the X server, starting from an empty text, a key every pace
// milliseconds, and returns the processor time the program and the Wine
// server spent from the first key until the window showed typed, handled
// and painted.
TKeysCost TypeKeys(TWinControl& control, HWND typed, const std::string& keys, const String& shown, int pace) {
  static int run = 0;
  control.SetFocus();
  SetWindowTextA(typed, "");
  Application->ProcessMessages();
  RedrawWindow(GetAncestor(typed, GA_ROOT), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  const std::string unixFolder =
      "/tmp/qe-text-edit-keys-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++run);
  std::string folder = "Z:" + unixFolder;
  std::replace(folder.begin(), folder.end(), '/', '\\');
  CreateDirectoryA(folder.c_str(), nullptr);
  std::string command = "start.exe /unix /usr/bin/python3 " + std::string(getenv("QE_SOURCE_DIR")) +
                        "/bench/text_edit_keys.py " + unixFolder + " text_edit_bench.exe " +
                        std::to_string(pace);
  for (char key : keys) command += std::string(" ") + key;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::printf("cannot start %s\n", command.c_str());
    exit(1);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (!WaitForFile(folder + "\\ready")) {
    std::printf("the key sender did not start\n");
    exit(1);
  }
  // Handled by Run's own turns; a timer wakes the idle wait to look at
  // the time when keys went missing.
  const UINT_PTR timer = SetTimer(nullptr, 0, 1000, nullptr);
  const DWORD start = GetTickCount();
  Touch(folder + "\\go");
  while (WindowText(typed) != shown && GetTickCount() - start < 60000) Application->HandleMessage();
  RedrawWindow(GetAncestor(typed, GA_ROOT), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
  Touch(folder + "\\handled");
  KillTimer(nullptr, timer);
  if (WindowText(typed) != shown) {
    std::printf("typed \"%s\", shown \"%s\" where \"%s\" was awaited\n", keys.c_str(), WindowText(typed).c_str(),
                shown.c_str());
    exit(1);
  }
  TKeysCost cost;
  if (WaitForFile(folder + "\\done")) {
    std::ifstream done(folder + "\\done");
    long long program = 0, server = 0;
    done >> program >> server;
    cost = {double(program) / 1e6, double(server) / 1e6};
  }
  for (const char* name : {"ready", "go", "handled", "done"}) DeleteFileA((folder + "\\" + name).c_str());
  RemoveDirectoryA(folder.c_str());
  return cost;
}

// Count keys of the cycle keys, typed restartEvery at a time into an empty
// text (count is rounded up to whole restarts, as Compare does).
TKeysCost TypeKeysRestarting(TSide side, int count, const std::string& keys, int restartEvery, int pace) {
  const std::string typed = [&] {
    std::string t;
    for (int i = 0; i < restartEvery; ++i) t += keys[size_t(i) % keys.size()];
    return t;
  }();
  const String shown = TypedText(*side.Control, side.Typed, typed);
  TKeysCost sum;
  for (int i = 0; i < count; i += restartEvery) {
    const TKeysCost c = TypeKeys(*side.Control, side.Typed, typed, shown, pace);
    sum.ProgramMs += c.ProgramMs;
    sum.ServerMs += c.ServerMs;
  }
  return sum;
}

void CompareKeys(const char* name, const char* peerName, TSide editor, TSide peer, int count, int rounds,
                 const char* keys, int restartEvery, int pace) {
  count = (count + restartEvery - 1) / restartEvery * restartEvery;
  TypeKeysRestarting(editor, restartEvery, keys, restartEvery, pace);
  TypeKeysRestarting(peer, restartEvery, keys, restartEvery, pace);
  std::vector<double> editorProgram, editorServer, editorBoth, peerProgram, peerServer, peerBoth;
  for (int round = 0; round < rounds; ++round) {
    const auto typeEditor = [&] {
      const TKeysCost c = TypeKeysRestarting(editor, count, keys, restartEvery, pace);
      editorProgram.push_back(c.ProgramMs);
      editorServer.push_back(c.ServerMs);
      editorBoth.push_back(c.ProgramMs + c.ServerMs);
    };
    const auto typePeer = [&] {
      const TKeysCost c = TypeKeysRestarting(peer, count, keys, restartEvery, pace);
      peerProgram.push_back(c.ProgramMs);
      peerServer.push_back(c.ServerMs);
      peerBoth.push_back(c.ProgramMs + c.ServerMs);
    };
    InAlternateOrder(round, typeEditor, typePeer);
  }
  const auto perKey = [&](const std::vector<double>& v) { return Median(v) * 1000 / count; };
  std::printf("real keys, a key every %d ms, processor time per keystroke (program + Wine server):\n", pace);
  std::printf("%s: %.1f us (%.1f + %.1f)\n", name, perKey(editorBoth), perKey(editorProgram), perKey(editorServer));
  std::printf("%s: %.1f us (%.1f + %.1f)\n", peerName, perKey(peerBoth), perKey(peerProgram), perKey(peerServer));
  std::printf("ratio: %.2f (program %.2f, server %.2f)\n\n", Median(editorBoth) / Median(peerBoth),
              Median(editorProgram) / Median(peerProgram), Median(editorServer) / Median(peerServer));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const bool realKeys = argc > 1 && std::string(argv[1]) == "keys";
  if (realKeys) {
    ++argv;
    --argc;
  }
  const int count = argc > 1 ? std::max(1, atoi(argv[1])) : realKeys ? 200 : 1000;
  const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  TForm form(nullptr);
  form.SetBounds(50, 50, 600, 420);

  TvxTextEdit edit(&form);
  edit.SetParent(&form);
  edit.SetBounds(10, 10, 260, 21);
  TEdit native(&form);
  native.SetParent(&form);
  native.SetBounds(300, 10, 260, 21);

  TvxMaskEdit dateMask(&form);
  dateMask.SetParent(&form);
  dateMask.SetBounds(10, 50, 260, 21);
  dateMask.GetProperties()->SetMaskKind(emkRegExprEx);
  dateMask.GetProperties()->SetEditMask(vxFormatControllerInstance().DateMaskRegExpr());
  TEdit nativeDate(&form);
  nativeDate.SetParent(&form);
  nativeDate.SetBounds(300, 50, 260, 21);

  String lines;
  for (int i = 0; i < 10000; ++i) lines += "line " + std::to_string(i) + "\r\n";
  TvxMemo memo(&form);
  memo.SetParent(&form);
  memo.SetBounds(10, 90, 260, 300);
  TMemo nativeMemo(&form);
  nativeMemo.SetParent(&form);
  nativeMemo.SetBounds(300, 90, 260, 300);

  form.Show();
  Application->ProcessMessages();
  SetWindowTextA(memo.InnerControl()->Handle(), lines.c_str());
  SetWindowTextA(nativeMemo.Handle(), lines.c_str());

  if (realKeys) {
    const int pace = argc > 3 ? std::max(0, atoi(argv[3])) : 20;
    CompareKeys("text edit", "native EDIT", {&edit, edit.InnerControl()->Handle()}, {&native, native.Handle()},
                count, rounds, "abcdefghijklmnopqrstuvwxyz", count, pace);
    CompareKeys("date mask", "native EDIT", {&dateMask, dateMask.InnerControl()->Handle()},
                {&nativeDate, nativeDate.Handle()}, count, rounds, "12252024", 8, pace);
    return 0;
  }

  Compare("text edit", "native EDIT", {&edit, edit.InnerControl()->Handle()}, {&native, native.Handle()}, count,
          rounds, "abcdefghijklmnopqrstuvwxyz", 50, String());
  // A whole date is eight digits: the mask types its separators itself.
  Compare("date mask", "native EDIT", {&dateMask, dateMask.InnerControl()->Handle()},
          {&nativeDate, nativeDate.Handle()}, count, rounds, "12252024", 8, String());
  // Typed at the end of the 10,000 lines, kept there by restarting with
  // them every 50 characters.
  Compare("memo", "native multi-line EDIT", {&memo, memo.InnerControl()->Handle()},
          {&nativeMemo, nativeMemo.Handle()}, count / 10, rounds, "abcdefghijklmnopqrstuvwxyz", 50, lines);
  return 0;
}
