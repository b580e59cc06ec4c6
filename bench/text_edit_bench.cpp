// Times typing into a text editor against typing into the system's EDIT
// under Wine: each character is posted as WM_CHAR to the focused window,
// handled by the application's message loop and painted, and the time per
// keystroke of both is printed with their ratio. Target: within 2x of the
// native edit.
//   text_edit_bench [CHARACTERS]   (default 1000)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "editors/vxEditorsModules.h"
#include "editors/vxTextEdit.h"
#include "foundation/vxModules.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StandardControls.h"

namespace {

// Seconds for typing count characters into the focused window, each
// painted before the next; the text is emptied every 50 characters.
double TypeSeconds(TWinControl& control, HWND typed, int count) {
  control.SetFocus();
  Application->ProcessMessages();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) {
    if (i % 50 == 0) SetWindowTextA(typed, "");
    PostMessageA(typed, WM_CHAR, WPARAM('a' + i % 26), 1);
    Application->ProcessMessages();
    UpdateWindow(typed);
  }
  GdiFlush();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  TForm form(nullptr);
  form.SetBounds(50, 50, 300, 120);
  TvxTextEdit edit(&form);
  edit.SetParent(&form);
  edit.SetBounds(10, 10, 260, 21);
  TEdit native(&form);
  native.SetParent(&form);
  native.SetBounds(10, 50, 260, 21);
  form.Show();
  Application->ProcessMessages();
  const double editSeconds = TypeSeconds(edit, edit.InnerControl()->Handle(), count);
  const double nativeSeconds = TypeSeconds(native, native.Handle(), count);
  std::printf("text edit: %.1f us per keystroke\nnative EDIT: %.1f us per keystroke\nratio: %.2f\n",
              editSeconds * 1e6 / count, nativeSeconds * 1e6 / count, editSeconds / nativeSeconds);
  return 0;
}
