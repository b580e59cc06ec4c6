// Times full repaints of the wizard's main window under Wine, with each
// page shown, skinned in "Black" and then with the skin controller gone
// (the same window in its own look). A repaint is RedrawWindow of frame,
// background and children, then UpdateWindow. The looks alternate, four
// rounds each, which of them goes first alternating too, and the medians
// count. Target: every page under 16 ms a repaint in both looks, the
// skinned within 1.3x of the unskinned.
//   skinned_form_bench [REPAINTS]   (default 200 per page, look and round)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/BenchStats.h"
#include "editors/vxEditorsModules.h"
#include "editors_ext/vxEditorsExtModules.h"
#include "foundation/vxModules.h"
#include "shell/vxShellCommon.h"
#include "skins/vdSkinsDefaultPainters.h"
#include "skins/vdSkinsForm.h"
#include "tools/fixtures/WizardForms.h"

namespace {

using Clock = std::chrono::steady_clock;

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Milliseconds per full repaint of the window.
double RepaintMs(HWND wnd, int repaints) {
  PumpMessages();
  const auto start = Clock::now();
  for (int i = 0; i < repaints; ++i) {
    RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    UpdateWindow(wnd);
  }
  GdiFlush();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / repaints;
}

// One round of one look: the wizard made afresh, each page repainted.
void MeasureLook(bool skinned, int repaints, std::vector<double>* perPage) {
  Form_Main = new TForm_Main(Application);
  if (!skinned) delete Form_Main->vdSkinController1;
  Form_Main->Show();
  for (int page = 0; page < 3; ++page) {
    if (page == 1) {
      Form_Main->Btn_NextClick(nullptr);
    } else if (page == 2) {
      Form_Main->CB_Accept->SetChecked(true);
      Form_Main->Btn_NextClick(nullptr);
    }
    RepaintMs(Form_Main->Handle(), 5);  // what the page's first paints make
    perPage[page].push_back(RepaintMs(Form_Main->Handle(), repaints));
  }
  FreeWizardForms();
}

}  // namespace

int main(int argc, char** argv) {
  const int repaints = argc > 1 ? std::atoi(argv[1]) : 200;
  // The program's modules, as the setup program starts them: an editor
  // painted without its module's brushes would fail half way.
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  TvxShellModules shell;
  TvxEditorsExtModules editorsExt;
  TvdSkinModules skins;
  TvdSkinsFormModule skinnedForms;
  Application->Initialize();

  const char* pages[] = {"welcome", "agreement", "parameters"};
  std::vector<double> skinnedRounds[3], plainRounds[3];
  for (int round = 0; round < 4; ++round) {
    const bool skinnedFirst = round % 2 == 0;
    MeasureLook(skinnedFirst, repaints, skinnedFirst ? skinnedRounds : plainRounds);
    MeasureLook(!skinnedFirst, repaints, skinnedFirst ? plainRounds : skinnedRounds);
  }
  double skinned[3], plain[3];
  for (int page = 0; page < 3; ++page) {
    skinned[page] = Median(skinnedRounds[page]);
    plain[page] = Median(plainRounds[page]);
  }
  bool met = true;
  for (int page = 0; page < 3; ++page) {
    const double ratio = skinned[page] / plain[page];
    std::printf("%-10s skinned %.2f ms  unskinned %.2f ms  ratio %.2f\n", pages[page], skinned[page], plain[page],
                ratio);
    met &= skinned[page] < 16 && plain[page] < 16 && ratio <= 1.3;
  }
  std::printf("target (every page under 16 ms, skinned within 1.3x): %s\n", met ? "met" : "not met");
  return 0;
}
