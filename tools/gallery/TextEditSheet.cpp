// The text editor's sheet: for every painter and the Black skin, a text
// editor empty, with text, with a selection kept while unfocused, in
// password mode, read-only, right-aligned, with its text painted by the
// view (no caret), and with a text too long for it, whose hint is written
// below it.

#include "editors/vxTextEdit.h"
#include "tools/gallery/Gallery.h"

namespace text_edit_sheet {

using gallery::Caption;
using gallery::ExpectDifferent;
using gallery::TPaintedArea;

// A painter kind, whether the native theme is used, and an optional skin name; a null Skin leaves
// the skin unset.
struct NamedLook {
  const char* Name;
  TvxLookAndFeelKind Kind;
  bool Native;
  const char* Skin;
};

// Row order matters: the last check compares row 0 (Standard) with row 5 (Black skin).
const NamedLook kLooks[] = {
    {"Standard", lfStandard, false, nullptr}, {"Flat", lfFlat, false, nullptr},
    {"Ultra-flat", lfUltraFlat, false, nullptr}, {"Office11", lfOffice11, false, nullptr},
    {"Native theme", lfStandard, true, nullptr}, {"Black skin", lfStandard, false, "Black"},
};

// tcCount closes the enum and counts the columns; kColumnNames must name each column in this same
// order.
enum TColumn { tcEmpty, tcText, tcSelected, tcPassword, tcReadOnly, tcRight, tcNoText, tcCutOff, tcCount };
const char* const kColumnNames[] = {"empty",     "with text",    "selected",  "password",
                                    "read-only", "right-aligned", "view text", "cut off (hint below)"};

constexpr int kLeft = 4, kColumnWidth = 122, kEditWidth = 112, kEditHeight = 21, kTop = 22, kRowHeight = 66;

// Each editor sits 16 pixels below its row's caption. For example, look 1 and column 2 give x = 4
// + 2 * 122 = 248 and y = 22 + 66 + 16 = 104, so the bounds are (248, 104)-(360, 125).
TRect EditBounds(size_t look, int column) {
  const int x = kLeft + column * kColumnWidth, y = kTop + int(look) * kRowHeight + 16;
  return TRect(x, y, x + kEditWidth, y + kEditHeight);
}

// Sets the column's case up on a new editor.
void ShowColumn(TvxTextEdit* edit, TColumn column) {
  TvxTextEditProperties* properties = edit->Properties();
  switch (column) {
    // The empty column returns before SetEditValue, so its editor keeps no text.
    case tcEmpty: return;
    case tcPassword: properties->SetEchoMode(eemPassword); break;
    case tcReadOnly: properties->SetReadOnly(true); break;
    case tcRight: properties->GetAlignment()->SetHorz(taRightJustify); break;
    case tcNoText: properties->SetHideCursor(true); break;
    case tcSelected: properties->SetHideSelection(false); break;
    default: break;
  }
  // Every other column gets the same short text; only tcCutOff gets one longer than the 112-pixel
  // editor.
  edit->SetEditValue(column == tcCutOff ? "A text far too long for its editor" : "Quillor 5.8");
  // The selection is set after the text it indexes into; HideSelection was turned off above so it
  // stays drawn without focus.
  if (column == tcSelected) edit->SetSelection(3, 4);
}

// The hint the editor offers with the mouse over its text.
String CutOffHint(TvxTextEdit* edit) {
  TvxCustomTextEditViewInfo* info = edit->GetTextEditViewInfo();
  // The probe point lies two pixels inside the text rectangle, shifted by the view's origin.
  const TPoint p(info->TextRect.Left + info->Origin.X + 2, info->TextRect.Top + info->Origin.Y + 2);
  String hint;
  bool multiLine = false;
  TRect r;
  // "(none)" stands in the caption when the view offers no hint at that point.
  return info->GetButtonHintInfo(vxScreenCanvasInstance(), p, TRect(), hint, multiLine, r) ? hint : String("(none)");
}

void BuildSheet(TForm* page) {
  // Skins are started before any editor below sets a skin name.
  gallery::StartSkins();
  std::vector<String> hints;
  for (size_t l = 0; l < std::size(kLooks); ++l) {
    const NamedLook& look = kLooks[l];
    for (int c = 0; c < tcCount; ++c) {
      auto* edit = new TvxTextEdit(page);
      edit->SetParent(page);
      edit->SetBoundsRect(EditBounds(l, c));
      TvxLookAndFeel* lookAndFeel = edit->Style()->GetLookAndFeel();
      lookAndFeel->SetKind(look.Kind);
      lookAndFeel->SetNativeStyle(look.Native);
      if (look.Skin) lookAndFeel->SetSkinName(look.Skin);
      ShowColumn(edit, TColumn(c));
      // This runs before CutOffHint, which reads the view info's text rectangle.
      edit->RefreshFromCursor(false);
      // One hint is pushed per look, in look order, so hints[l] belongs to row l.
      if (c == tcCutOff) hints.push_back(CutOffHint(edit));
    }
  }
  // The lambda captures its own copy of hints, which it reads later at paint time.
  new TPaintedArea(page, TRect(0, 0, gallery::kPageWidth, gallery::kPageHeight), [hints](TCanvas* c) {
    for (int i = 0; i < tcCount; ++i) Caption(c, kLeft + i * kColumnWidth, 2, kColumnNames[i]);
    for (size_t l = 0; l < std::size(kLooks); ++l) {
      Caption(c, kLeft, kTop + int(l) * kRowHeight, kLooks[l].Name);
      const TRect cutOff = EditBounds(l, tcCutOff);
      // The hint caption starts one column left of the cut-off editor, just below it, so the long
      // hint has room.
      Caption(c, cutOff.Left - kColumnWidth, cutOff.Bottom + 4, "hint: " + hints[l]);
    }
  });
  // Each pair of areas must differ in pixels within every look.
  for (size_t l = 0; l < std::size(kLooks); ++l) {
    const String name = kLooks[l].Name;
    ExpectDifferent(EditBounds(l, tcEmpty), EditBounds(l, tcText), name + ": empty and with text");
    ExpectDifferent(EditBounds(l, tcText), EditBounds(l, tcSelected), name + ": text and selected");
    ExpectDifferent(EditBounds(l, tcText), EditBounds(l, tcPassword), name + ": text and password");
    ExpectDifferent(EditBounds(l, tcText), EditBounds(l, tcRight), name + ": left and right-aligned");
  }
  ExpectDifferent(EditBounds(0, tcText), EditBounds(5, tcText), "the standard painter and the Black skin");
}

// The sheet registers during static initialisation through this bool's initializer.
const bool registered = gallery::RegisterSheet("text_edit", BuildSheet, gallery::TSheetLook::Themed);

}  // namespace text_edit_sheet
