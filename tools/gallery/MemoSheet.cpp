// The memo sheet "memo": for every painter and the Black skin, a memo with
// wrapped text, a read-only memo with a vertical scroll bar scrolled down
// a little, one with both scroll bars, and a disabled one.
#include <memory>

#include "editors/vxEditorsModules.h"
#include "editors_ext/vxMemo.h"
#include "tools/gallery/Gallery.h"
#include "tools/gallery/Looks.h"

namespace memo_sheet {

using gallery::Caption;
using gallery::TPaintedArea;

using gallery::TLook;
constexpr const auto& kLooks = gallery::kPainterLooks;

// Joins count numbered lines with CRLF between them and none after the last, so SampleLines(2)
// gives two lines and SampleLines(0) an empty string.
String SampleLines(int count) {
  String text;
  for (int i = 1; i <= count; ++i)
    text += "Line " + std::to_string(i) + ": the quick brown fox jumps over the lazy dog" + (i < count ? "\r\n" : "");
  return text;
}

// The look goes onto the memo's style before the memo gets its parent and bounds; a look whose
// Skin is empty passes that empty name on as well.
TvxMemo* AddMemo(TForm* page, const TLook& look, const TRect& r, TScrollStyle bars) {
  auto* memo = new TvxMemo(page);
  TvxLookAndFeel* lookAndFeel = memo->Style()->GetLookAndFeel();
  lookAndFeel->SetKind(look.Kind);
  lookAndFeel->SetNativeStyle(look.Native);
  lookAndFeel->SetSkinName(look.Skin);
  memo->SetParent(page);
  memo->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  memo->Properties()->SetScrollBars(bars);
  memo->SetTabStop(false);
  return memo;
}

const bool memoRegistered = gallery::RegisterSheet("memo", [](TForm* page) {
  // A function-local static, so it is built on the first build of this sheet and kept for every
  // later one.
  static TvxEditorsModules editors;
  gallery::StartSkins();
  page->SetColor(clBtnFace);
  // Each look's row takes kRow = 104 pixels, a 92-pixel memo and a 12-pixel gap, so the sixth
  // look's row starts at 22 + 5 * 104 = 542.
  constexpr int kLeft = 92, kTop = 22, kWidth = 214, kGap = 10, kHeight = 92, kRow = kHeight + 12;
  new TPaintedArea(page, TRect(0, 0, gallery::kPageWidth, kTop), [](TCanvas* c) {
    Caption(c, kLeft, 4, "wrapped text");
    Caption(c, kLeft + kWidth + kGap, 4, "read-only, vertical bar");
    Caption(c, kLeft + 2 * (kWidth + kGap), 4, "both bars, no wrap");
    Caption(c, kLeft + 3 * (kWidth + kGap), 4, "disabled");
  });
  for (int look = 0; look < int(std::size(kLooks)); ++look) {
    const int y = kTop + look * kRow;
    // look is captured by value because the area paints later, after this loop has moved on.
    new TPaintedArea(page, Bounds(0, y, kLeft, 16), [look](TCanvas* c) { Caption(c, 4, 2, kLooks[look].Name); });
    auto column = [&](int i) { return Bounds(kLeft + i * (kWidth + kGap), y, kWidth, kHeight); };
    TvxMemo* wrapped = AddMemo(page, kLooks[look], column(0), ssNone);
    wrapped->Lines()->SetText(SampleLines(2));
    TvxMemo* readOnly = AddMemo(page, kLooks[look], column(1), ssVertical);
    readOnly->Properties()->SetReadOnly(true);
    readOnly->Lines()->SetText(SampleLines(20));
    // The inner control needs a window handle before the message below can reach it.
    readOnly->HandleNeeded();
    // EM_LINESCROLL with 0 and 3 scrolls the inner edit three lines down and no characters across;
    // the next call brings the memo's own scroll bars to that position.
    SendMessageA(readOnly->InnerControl()->Handle(), EM_LINESCROLL, 0, 3);
    readOnly->SyncScrollBarsWithInner(false);
    TvxMemo* both = AddMemo(page, kLooks[look], column(2), ssBoth);
    both->Properties()->SetWordWrap(false);
    both->Lines()->SetText(SampleLines(20));
    TvxMemo* disabled = AddMemo(page, kLooks[look], column(3), ssVertical);
    disabled->Lines()->SetText(SampleLines(20));
    disabled->SetEnabled(false);
    gallery::ExpectDifferent(column(0), column(3), String(kLooks[look].Name) + ": enabled and disabled");
  }
});

}  // namespace memo_sheet
