// Times an editor with three buttons against the system's EDIT under Wine:
// one hover recalculation of the editor (the mouse moving from one button
// to the next: state, layout and the invalidation of what changed) and one
// full paint of a form of editors, each beside a full paint of the same
// form of native EDITs, and prints the times and the ratios. Target: within
// 2x of the native paint.
//   edit_view_bench [PAINTS]   (default 1000)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "editors/vxEditViewInfo.h"
#include "editors/vxEditorsModules.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kColumns = 2, kRows = 10;

// Seconds for paints full paints of the form: every window invalidated and
// painted at once.
double PaintSeconds(TForm& form, int paints) {
  const auto start = Clock::now();
  for (int i = 0; i < paints; ++i)
    RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  GdiFlush();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds for moves hover recalculations of edit, the mouse going back and
// forth between its first two buttons.
double HoverSeconds(TvxCustomEdit& edit, int moves) {
  const TvxCustomEditViewInfo& info = *edit.GetViewInfo();
  const TPoint points[] = {vxRectCenterPoint(info.Button(0)->Bounds), vxRectCenterPoint(info.Button(1)->Bounds)};
  const auto start = Clock::now();
  for (int i = 0; i < moves; ++i) edit.UpdateStateAt(points[i % 2], 0, true, 0);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  ValidateRect(edit.Handle(), nullptr);
  return seconds;
}

std::unique_ptr<TForm> EditForm(TPoint at, const std::function<TWinControl*(TForm*)>& make) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(at.X, at.Y, kColumns * 210 + 20, kRows * 30 + 40);
  for (int i = 0; i < kColumns * kRows; ++i)
    make(form.get())->SetBounds(5 + (i % kColumns) * 210, 5 + (i / kColumns) * 30, 200, 24);
  form->Show();
  Application->ProcessMessages();
  return form;
}

}  // namespace

int main(int argc, char** argv) {
  const int paints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  Application->Initialize();
  TvxFoundationModules foundation;
  TvxEditorsModules editors;

  auto native = EditForm(TPoint(0, 0), [](TForm* form) {
    auto* e = new TEdit(form);
    e->SetParent(form);
    e->SetText("Text");
    return e;
  });
  TvxCustomEdit* hovered = nullptr;
  auto own = EditForm(TPoint(0, 380), [&](TForm* form) {
    auto* e = new TvxCustomEdit(form);
    // The base edit measures no text: sized by hand, as the EDIT is.
    e->SetAutoSize(false);
    e->SetParent(form);
    for (TvxEditButtonKind kind : {bkEllipsis, bkGlyph, bkDown})
      e->Properties()->Buttons()->AddButton()->SetKind(kind);
    hovered = e;
    return e;
  });

  // Rounds of a tenth each, in turn, so that a change of the machine's load
  // falls on all of them alike.
  double nativeTime = 0, ownTime = 0, hoverTime = 0;
  const int rounds = std::min(paints, 10);
  for (int round = 0; round < rounds; ++round) {
    const int share = paints / rounds + (round < paints % rounds ? 1 : 0);
    nativeTime += PaintSeconds(*native, share);
    ownTime += PaintSeconds(*own, share);
    hoverTime += HoverSeconds(*hovered, share);
  }
  const double nativePerEdit = nativeTime / paints / (kColumns * kRows);
  const double ownPerEdit = ownTime / paints / (kColumns * kRows);
  const double hover = hoverTime / paints;
  std::printf("form of %d editors with three buttons, %d full paints each, %d hover moves\n", kColumns * kRows,
              paints, paints);
  std::printf("%-28s %9.1f us per editor\n", "system EDIT, full paint", nativePerEdit * 1e6);
  std::printf("%-28s %9.1f us per editor   ratio %.2f\n", "TvxCustomEdit, full paint", ownPerEdit * 1e6,
              ownPerEdit / nativePerEdit);
  std::printf("%-28s %9.1f us per move     ratio %.2f\n", "TvxCustomEdit, hover move", hover * 1e6,
              hover / nativePerEdit);
  return 0;
}
