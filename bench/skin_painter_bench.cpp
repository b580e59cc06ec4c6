// Times, under Wine, what the skins cost the program: the start-up
// registration of all 32 skins (each stream read from its resource, its
// pictures decoded) and the first use of the one shown (bound), cold, as
// the first thing the process does, then warm; reading and binding apart;
// and painting a push button with the
// Black skin beside the standard painter, the two alternating. Prints the
// times and the ratio; last, the wizard's buttons before and after 1,000 other
// sizes drawn once each.
// Targets: registration under 100 ms; the skinned button within 3x.
//   skin_painter_bench [DRAWS]   (default 5000; the median of five
//   alternating rounds counts)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/vdGDIPlusAPI.h"
#include "foundation/vxLookAndFeelPaintersRegistry.h"
#include "foundation/vxModules.h"
#include "SkinCatalog.h"
#include "skins/vdSkinBlack.h"
#include "skins/vdSkinsDefaultPainters.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double DrawSeconds(int draws, const std::function<void(int)>& draw) {
  return Seconds([&] {
    for (int i = 0; i < draws; ++i) draw(i);
    GdiFlush();
  });
}

// Medians of five rounds of each, alternating which goes first.
std::pair<double, double> AlternatedSeconds(int draws, const std::function<void(int)>& a,
                                            const std::function<void(int)>& b) {
  std::vector<double> as, bs;
  for (int round = 0; round < 5; ++round) {
    if (round % 2 == 0) {
      as.push_back(DrawSeconds(draws, a));
      bs.push_back(DrawSeconds(draws, b));
    } else {
      bs.push_back(DrawSeconds(draws, b));
      as.push_back(DrawSeconds(draws, a));
    }
  }
  std::sort(as.begin(), as.end());
  std::sort(bs.begin(), bs.end());
  return {as[2], bs[2]};
}

}  // namespace

int main(int argc, char** argv) {
  const int draws = argc > 1 ? std::atoi(argv[1]) : 5000;
  TvxFoundationModules foundation;
  if (!vdGpIsLibraryAvailable()) {
    std::fprintf(stderr, "GDI+ is not available: no skin registers\n");
    return 1;
  }
  // The start-up as the program runs it, cold: the first thing this
  // process does with the skins. Registration reads each of the 32 skins
  // from its resource, its pictures decoded as they are read; the first
  // use of the one the program shows binds it.
  const double registration = Seconds([] { vxStartModules(vdSkinModules()); });
  const double firstUse = Seconds([] { TvdBlackPainter::Painter().GetPainterData(); });
  std::printf("cold: registration of %d skins %.1f ms, then the first use of Black (binding) %.1f ms; "
              "together %.1f ms (target under 100 ms)\n",
              vxGetStylePainterRegistry()->Count(), registration * 1000, firstUse * 1000,
              (registration + firstUse) * 1000);
  // What reading and binding all 32 cost, timed apart (warm by now).
  double read = 0, bind = 0;
  for (const TSkinEntry& entry : SkinEntries()) {
    auto skin = std::make_unique<TvdSkin>(IsUserSkin(entry) ? "DefaultUserSkinData" : entry.Name);
    read += Seconds([&] { skin->LoadFromResource(GetModuleHandleA(nullptr)); });
    bind += Seconds([&] { TvdSkinLookAndFeelPainterInfo info(std::move(skin)); });
  }
  std::printf("all 32 skins apart: reading %.1f ms, binding and freeing %.1f ms\n", read * 1000, bind * 1000);
  // Warm: stopped and started again, Black used each time.
  double best = 1e9;
  for (int round = 0; round < 3; ++round) {
    vxStopModules(vdSkinModules());
    best = std::min(best, Seconds([] {
                      vxStartModules(vdSkinModules());
                      TvdBlackPainter::Painter().GetPainterData();
                    }));
  }
  std::printf("warm: registration and the first use of Black, best of 3: %.1f ms\n", best * 1000);

  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(200, 60);
  TvxCanvas canvas(bitmap.Canvas());
  canvas.FontObject()->SetName("Tahoma");
  canvas.FontObject()->SetHeight(-11);
  const TRect button(10, 10, 85, 33);
  // A repaint in one state, and a mouse passing over (normal and hot in
  // turn).
  const auto paint = [&](const TvxCustomLookAndFeelPainter& painter, bool hotTracking) {
    return [&, hotTracking](int i) {
      painter.PaintPushButton(&canvas, button, "&Next >", hotTracking && i % 2 ? vxbsHot : vxbsNormal, true,
                              clDefault, clDefault, false);
    };
  };
  for (bool hotTracking : {false, true}) {
    const auto [standard, black] = AlternatedSeconds(draws, paint(TvxStandardLookAndFeelPainter::Painter(), hotTracking),
                                                     paint(TvdBlackPainter::Painter(), hotTracking));
    std::printf("push button %s, %d draws: standard %.1f us, Black %.1f us each; ratio %.2f (target within 3x)\n",
                hotTracking ? "normal and hot in turn" : "repainted", draws, standard / draws * 1e6,
                black / draws * 1e6, black / standard);
  }
  // The wizard's buttons drawn warm, then 1,000 sizes drawn once each (a
  // window resized by hand), then the wizard's buttons again: the pictures
  // they use stay kept, so their draws keep their cached cost.
  const TRect wizard[] = {TRect(10, 10, 107, 38), TRect(10, 10, 85, 33)};
  auto drawWizard = [&](int i) {
    TvdBlackPainter::Painter().PaintPushButton(&canvas, wizard[i % 2], "&Suivant", i % 4 < 2 ? vxbsNormal : vxbsHot,
                                               true, clDefault, clDefault, false);
  };
  DrawSeconds(8, drawWizard);
  const double before = DrawSeconds(draws, drawWizard);
  const double passing = DrawSeconds(1000, [&](int i) {
    TvdBlackPainter::Painter().PaintPushButton(&canvas, TRect(0, 0, 20 + i % 180, 12 + i / 180 * 8), "x",
                                               vxbsNormal, true, clDefault, clDefault, false);
  });
  const double after = DrawSeconds(draws, drawWizard);
  std::printf("wizard's buttons %.1f us a draw; 1000 other sizes drawn once (%.1f us each); the wizard's buttons "
              "then %.1f us (ratio %.2f, target about 1)\n",
              before / draws * 1e6, passing / 1000 * 1e6, after / draws * 1e6, after / before);
  vxStopModules(vdSkinModules());
  return 0;
}
