// The rich editor sheet "rich_edit": for every painter and the Black skin,
// an empty rich editor, one with formatted text (bold, italic, colour, a
// larger size), a read-only one with a vertical scroll bar, and a disabled
// one; the last column paints a cell's rendering of the rich text off
// screen, as a grid shows an editor that is not being edited.
#include <memory>

#include "editors/vxEditorsModules.h"
#include "editors_ext/vxRichEdit.h"
#include "tools/gallery/Gallery.h"
#include "tools/gallery/Looks.h"

namespace rich_edit_sheet {

using gallery::Caption;
using gallery::TPaintedArea;

using gallery::TLook;
constexpr const auto& kLooks = gallery::kPainterLooks;

constexpr const char* kFormatted =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}{\\colortbl;\\red192\\green0\\blue0;\\red0\\green96\\blue192;}"
    "\\f0\\fs16 Plain, {\\b bold}, {\\i italic}, {\\ul underlined}\\par"
    "{\\cf1 red} and {\\cf2 blue} words\\par{\\fs24 Larger text}}";

String LongText() {
  String text = "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs16 ";
  for (int i = 1; i <= 20; ++i) text += "{\\b Line " + std::to_string(i) + ":} the quick brown fox\\par ";
  return text + "}";
}

TvxRichEdit* AddRichEdit(TForm* page, const TLook& look, const TRect& r) {
  auto* edit = new TvxRichEdit(page);
  gallery::ApplyLook(edit->Style()->GetLookAndFeel(), look);
  edit->SetParent(page);
  edit->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  edit->SetTabStop(false);
  return edit;
}

const bool richEditRegistered = gallery::RegisterSheet("rich_edit", [](TForm* page) {
  static TvxEditorsModules editors;
  static const bool initialized = (vxRichEditInitialize(), true);
  (void)initialized;
  gallery::StartSkins();
  page->SetColor(clBtnFace);
  constexpr int kLeft = 92, kTop = 22, kWidth = 168, kGap = 10, kHeight = 92, kRow = kHeight + 12;
  new TPaintedArea(page, TRect(0, 0, gallery::kPageWidth, kTop), [](TCanvas* c) {
    Caption(c, kLeft, 4, "empty");
    Caption(c, kLeft + kWidth + kGap, 4, "formatted text");
    Caption(c, kLeft + 2 * (kWidth + kGap), 4, "read-only, vertical bar");
    Caption(c, kLeft + 3 * (kWidth + kGap), 4, "disabled");
    Caption(c, kLeft + 4 * (kWidth + kGap), 4, "a cell's rendering");
  });
  for (int look = 0; look < int(std::size(kLooks)); ++look) {
    const int y = kTop + look * kRow;
    new TPaintedArea(page, Bounds(0, y, kLeft, 16), [look](TCanvas* c) { Caption(c, 4, 2, kLooks[look].Name); });
    auto column = [&](int i) { return Bounds(kLeft + i * (kWidth + kGap), y, kWidth, kHeight); };
    AddRichEdit(page, kLooks[look], column(0));
    TvxRichEdit* formatted = AddRichEdit(page, kLooks[look], column(1));
    formatted->SetEditValue(Variant(String(kFormatted)));
    TvxRichEdit* readOnly = AddRichEdit(page, kLooks[look], column(2));
    readOnly->Properties()->SetReadOnly(true);
    readOnly->Properties()->SetScrollBars(ssVertical);
    readOnly->SetEditValue(Variant(LongText()));
    TvxRichEdit* disabled = AddRichEdit(page, kLooks[look], column(3));
    disabled->SetEditValue(Variant(String(kFormatted)));
    disabled->SetEnabled(false);
    gallery::ExpectDifferent(column(0), column(1), String(kLooks[look].Name) + ": empty and with text");
    // Disabled, the ground takes the look's disabled colour; the text keeps
    // its colours, or shows in ones that read on that ground.
    gallery::ExpectDifferent(column(1), column(3), String(kLooks[look].Name) + ": enabled and disabled");
  }
  // The off-screen rendering a cell paints, on white and on a tint.
  const TRect cell = Bounds(kLeft + 4 * (kWidth + kGap), kTop, kWidth, kHeight);
  new TPaintedArea(page, TRect(cell.Left, cell.Top, cell.Right, cell.Top + 2 * kRow), [](TCanvas* c) {
    static TFont font;
    font.SetName("Tahoma");
    font.SetSize(8);
    const TColor backgrounds[] = {clWhite, TColor(0xE0F0FF)};
    for (int i = 0; i < 2; ++i) {
      HDC dc = c->Handle();
      const int saved = SaveDC(dc);
      SetViewportOrgEx(dc, 0, i * kRow, nullptr);
      vxDrawRichText(dc, TRect(0, 0, kWidth, kHeight), kFormatted, false, clBlack, backgrounds[i], &font, nullptr);
      RestoreDC(dc, saved);
    }
  });
});

}  // namespace rich_edit_sheet
