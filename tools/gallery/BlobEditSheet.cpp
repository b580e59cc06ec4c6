// The BLOB editor sheet "blob_edit": for every painter and the Black skin,
// the faces of each kind with their icons, empty and with a value, the
// placeholder texts, a memo's first line, a disabled editor, and the
// automatic kind: a standalone editor's (memo text) and that of an editor
// bound to no field (no data, so it stays automatic).
#include <memory>

#include "editors/vxEditorsModules.h"
#include "editors_ext/vxBlobEdit.h"
#include "tools/gallery/Gallery.h"
#include "tools/gallery/Looks.h"

namespace blob_edit_sheet {

using gallery::Caption;
using gallery::TPaintedArea;

using gallery::TLook;
// This is a reference to the gallery's array, and each look's Name labels its row.
constexpr const auto& kLooks = gallery::kPainterLooks;

struct TFace {
  const char* Title;
  TvxBlobEditKind Kind;
  TvxBlobPaintStyle Style;
  bool HasValue;
};

// The order of these entries matters: the checks below compare columns 0 and 1, 1 and 3, and 6 and
// 7 by their index.
constexpr TFace kFaces[] = {
    {"memo, empty", bekMemo, TvxBlobPaintStyle::bpsIcon, false},
    {"memo", bekMemo, TvxBlobPaintStyle::bpsIcon, true},
    {"picture, empty", bekPict, TvxBlobPaintStyle::bpsIcon, false},
    {"picture", bekPict, TvxBlobPaintStyle::bpsIcon, true},
    {"OLE", bekOle, TvxBlobPaintStyle::bpsIcon, true},
    {"BLOB", bekBlob, TvxBlobPaintStyle::bpsIcon, true},
    {"memo, placeholder", bekMemo, TvxBlobPaintStyle::bpsDefault, true},
    {"memo, first line", bekMemo, TvxBlobPaintStyle::bpsText, true},
};

// The look is applied before the editor is parented. An edit value, a two-line memo text, is set
// only when HasValue is true, so the empty faces keep no value. The editor is returned so that
// callers can adjust it further, for example to disable it.
TvxBlobEdit* AddBlobEdit(TForm* page, const TLook& look, const TRect& r, const TFace& face) {
  auto* edit = new TvxBlobEdit(page);
  gallery::ApplyLook(edit->Style()->GetLookAndFeel(), look);
  edit->SetParent(page);
  edit->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  edit->SetTabStop(false);
  edit->Properties()->SetBlobEditKind(face.Kind);
  edit->Properties()->SetBlobPaintStyle(face.Style);
  if (face.HasValue) edit->SetEditValue(Variant(String("First line of the memo\r\nsecond line")));
  return edit;
}

const bool blobEditRegistered = gallery::RegisterSheet("blob_edit", [](TForm* page) {
  // Both statics live across builds of the page, so the editors' module and the two initializers
  // run only on the first build. The comma expression calls both initializers and then yields
  // true.
  static TvxEditorsModules editors;
  static const bool initialized = (vxImageInitialize(), vxBlobEditInitialize(), true);
  (void)initialized;
  gallery::StartSkins();
  page->SetColor(clBtnFace);
  // Columns are 108 pixels apart, a width of 100 plus a gap of 8, and the look rows are 44 pixels
  // apart, starting below the 22-pixel title strip.
  constexpr int kLeft = 92, kTop = 22, kWidth = 100, kGap = 8, kHeight = 21, kRow = 44;
  new TPaintedArea(page, TRect(0, 0, gallery::kPageWidth, kTop), [](TCanvas* c) {
    for (int i = 0; i < int(std::size(kFaces)); ++i) Caption(c, kLeft + i * (kWidth + kGap), 4, kFaces[i].Title);
  });
  for (int look = 0; look < int(std::size(kLooks)); ++look) {
    const int y = kTop + look * kRow;
    new TPaintedArea(page, Bounds(0, y, kLeft, 16), [look](TCanvas* c) { Caption(c, 4, 2, kLooks[look].Name); });
    auto column = [&](int i) { return Bounds(kLeft + i * (kWidth + kGap), y, kWidth, kHeight); };
    for (int i = 0; i < int(std::size(kFaces)); ++i) AddBlobEdit(page, kLooks[look], column(i), kFaces[i]);
    // These checks compare what the screen shows in the two columns' rectangles, not the editors'
    // settings.
    gallery::ExpectDifferent(column(0), column(1), String(kLooks[look].Name) + ": empty and full memo icons");
    gallery::ExpectDifferent(column(1), column(3), String(kLooks[look].Name) + ": memo and picture icons");
    gallery::ExpectDifferent(column(6), column(7), String(kLooks[look].Name) + ": placeholder and first line");
  }
  // A disabled memo of each look, below.
  for (int look = 0; look < int(std::size(kLooks)); ++look) {
    // The disabled row sits 20 pixels below the last look row. It uses the second face, the memo
    // with a value, and gives one column to each look.
    const TRect r = Bounds(kLeft + look * (kWidth + kGap), kTop + int(std::size(kLooks)) * kRow + 20, kWidth, kHeight);
    AddBlobEdit(page, kLooks[look], r, kFaces[1])->SetEnabled(false);
  }
  new TPaintedArea(page, Bounds(0, kTop + int(std::size(kLooks)) * kRow + 22, kLeft, 16),
                   [](TCanvas* c) { Caption(c, 4, 2, "disabled"); });

  // The automatic section begins 60 pixels below the look rows: with N looks, it starts at 22 +
  // 44N + 60.
  const int autoTop = kTop + int(std::size(kLooks)) * kRow + 60;
  new TPaintedArea(page, Bounds(0, autoTop, gallery::kPageWidth, 18), [](TCanvas* c) {
    Caption(c, kLeft, 2, "automatic");
    Caption(c, kLeft + kWidth + kGap, 2, "automatic, no field");
  });
  for (int look = 0; look < int(std::size(kLooks)); ++look) {
    const int y = autoTop + 20 + look * 30;
    new TPaintedArea(page, Bounds(0, y, kLeft, 16), [look](TCanvas* c) { Caption(c, 4, 2, kLooks[look].Name); });
    // The automatic kind is given the memo text as its value.
    const TFace automatic{"", bekAuto, TvxBlobPaintStyle::bpsIcon, true};
    AddBlobEdit(page, kLooks[look], Bounds(kLeft, y, kWidth, kHeight), automatic);
    // This editor is bound to no field and is given no value, so it has no data to choose a kind
    // from.
    auto* unbound = new TvxDBBlobEdit(page);
    gallery::ApplyLook(unbound->Style()->GetLookAndFeel(), kLooks[look]);
    unbound->SetParent(page);
    unbound->SetBounds(kLeft + kWidth + kGap, y, kWidth, kHeight);
    unbound->SetTabStop(false);
    gallery::ExpectDifferent(Bounds(kLeft, y, kWidth, kHeight), Bounds(kLeft + kWidth + kGap, y, kWidth, kHeight),
                             String(kLooks[look].Name) + ": a standalone automatic kind and one without data");
  }
});

}  // namespace blob_edit_sheet
