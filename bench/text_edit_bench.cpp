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
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
void Compare(const char* name, const char* peerName, TSide editor, TSide peer, int count, int rounds,
             const char* keys, int restartEvery, const String& start) {
  const int warmUp = std::min(count, 100);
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
    if (round % 2 == 0) {
      typeEditor();
      typePeer();
    } else {
      typePeer();
      typeEditor();
    }
  }
  const double e = Median(editorSeconds), p = Median(peerSeconds);
  std::printf("%s: %.1f us per keystroke\n%s: %.1f us per keystroke\nratio: %.2f\n\n", name, e * 1e6 / count,
              peerName, p * 1e6 / count, e / p);
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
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
