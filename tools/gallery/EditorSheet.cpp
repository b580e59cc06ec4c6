// The editor's sheets, one per painter (Office11 in its blue scheme) and
// one for the "Black" skin: the base editor with a caption, a glyph, an
// ellipsis and a drop-down button in each button style and each border
// style, in place, and with one button, in each state (normal, hot,
// pressed, disabled, focused, read-only).

#include "editors/vxEditViewInfo.h"
#include "tools/ColorContrast.h"
#include "tools/gallery/Gallery.h"
#include "tools/gallery/Looks.h"

namespace editor_sheet {

using gallery::Caption;
using gallery::TPaintedArea;

enum TSheetState { ssNormal, ssHot, ssPressed, ssDisabled, ssFocused, ssReadOnly, ssCount };
const char* const kStateNames[] = {"normal", "hot", "pressed", "disabled", "focused", "read-only"};

// An edit held in one state whatever the focus and the mouse do; its
// buttons show the state too.
class TStateEdit : public TvxCustomEdit {
 public:
  TStateEdit(TComponent* owner, TSheetState state, bool inplace)
      : TvxCustomEdit(owner, ClassInfo(), inplace), state_(state) {}
  bool HasInputFocus() override { return state_ == ssFocused; }
  bool RecalculateState(TPoint p, int buttonCode, bool mouseEvent, TShiftState) override {
    if (state_ == ssHot || state_ == ssPressed) p = TPoint(Width() / 2, Height() / 2);
    GetViewInfo()->ButtonStateHandler = [this](TObject*, int, TvxEditButtonState& state) {
      if (state == ebstDisabled) return;
      if (state_ == ssHot) state = ebstHot;
      if (state_ == ssPressed) state = ebstPressed;
    };
    return TvxCustomEdit::RecalculateState(p, buttonCode, mouseEvent, 0);
  }
  void NotifyMouseLeave(TControl*) override { vxStopMouseTracking(this); }
  void HandleMouseTrackingLeave() override { vxStopMouseTracking(this); }

 private:
  TSheetState state_;
};

struct TRow {
  const char* Name;
  bool OwnBorder;  // else the painter's default border
  TvxEditBorderStyle Border;
  TvxEditButtonStyle Buttons;
  bool Single;  // one drop-down button instead of four
  bool Inplace;
};

const TRow kRows[] = {
    {"3-D buttons", true, ebsSingle, bts3D, false, false},
    {"flat buttons", true, ebsSingle, btsFlat, false, false},
    {"simple buttons", true, ebsSingle, btsSimple, false, false},
    {"hot-flat buttons", true, ebsSingle, btsHotFlat, false, false},
    {"ultra-flat buttons", true, ebsSingle, btsUltraFlat, false, false},
    {"Office11 buttons", true, ebsSingle, btsOffice11, false, false},
    {"painter's default", false, ebsNone, btsDefault, false, false},
    {"no border", true, ebsNone, btsDefault, false, false},
    {"single border", true, ebsSingle, btsDefault, false, false},
    {"thick border", true, ebsThick, btsDefault, false, false},
    {"flat border", true, ebsFlat, btsDefault, false, false},
    {"3-D border", true, ebs3D, btsDefault, false, false},
    {"ultra-flat border", true, ebsUltraFlat, btsDefault, false, false},
    {"Office11 border", true, ebsOffice11, btsDefault, false, false},
    {"in place", false, ebsNone, btsDefault, false, true},
    {"one button", false, ebsNone, btsDefault, true, false},
};

// A 12 x 12 glyph: a dark square with a light centre on the transparent
// corner colour.
void MakeGlyph(TBitmap& glyph) {
  glyph.SetSize(12, 12);
  TCanvas* c = glyph.Canvas();
  c->Brush()->SetColor(clFuchsia);
  c->FillRect(TRect(0, 0, 12, 12));
  c->Brush()->SetColor(clNavy);
  c->FillRect(TRect(2, 2, 10, 10));
  c->Brush()->SetColor(clAqua);
  c->FillRect(TRect(4, 4, 8, 8));
}

void AddButtons(TvxCustomEditProperties* properties, bool single, TBitmap* glyph) {
  TvxEditButtons* buttons = properties->Buttons();
  if (single) {
    buttons->AddButton()->SetKind(bkDown);
    return;
  }
  TvxEditButton* text = buttons->AddButton();
  text->SetKind(bkText);
  text->SetCaption("&Go");
  buttons->AddButton()->SetKind(bkGlyph);
  buttons->ButtonAt(1)->SetGlyph(glyph);
  buttons->AddButton()->SetKind(bkEllipsis);
  buttons->AddButton()->SetKind(bkDown);
}

using gallery::TLook;

// Whether the layout asks a state to look different from normal: pressed
// and disabled always; hot where the buttons have a hot look; focused
// where the border changes.
bool ShouldDiffer(const TLook& look, const TvxCustomEditViewInfo& normal, const TvxCustomEditViewInfo& other,
                  TSheetState state) {
  switch (state) {
    case ssPressed:
    case ssDisabled: return true;
    case ssHot: {
      if (look.Native || *look.Skin) return true;
      const TvxEditButtonStyle style = normal.Button(0)->Data.Style;
      return style == btsSimple || style == btsHotFlat || style == btsUltraFlat || style == btsOffice11;
    }
    case ssFocused:
      return normal.BorderStyle != other.BorderStyle || normal.BorderColor != other.BorderColor ||
             (normal.NativeStyle && !normal.Inplace && normal.EditBorderStyle() != ebsNone &&
              normal.NativeState != other.NativeState);
    default: return false;
  }
}

// An editor in place takes no colours from the skin: its host (a grid
// cell) gives them, in the skin's editor colours for the editor's state,
// to the style of that state. The sheet has no host and plays its part.
void TakeHostColours(TvxCustomEdit* edit) {
  TColor background = clDefault, text = clDefault;
  edit->GetPainterDefaultColors(background, text);
  TvxContainerStyle* style = edit->GetCurrentStyle();
  if (background != clDefault) style->SetColor(background);
  if (text != clDefault) style->SetTextColor(text);
}

constexpr int kLeft = 128, kColumn = 145, kTop = 24, kRowHeight = 42, kEditWidth = 138, kEditHeight = 24;

void BuildSheet(TForm* page, const TLook& look) {
  if (*look.Skin) gallery::StartSkins();
  if (look.Kind == lfOffice11) gallery::UseOffice11BlueScheme(page);
  new TPaintedArea(page, TRect(0, 0, gallery::kPageWidth, gallery::kPageHeight), [](TCanvas* c) {
    for (int s = 0; s < ssCount; ++s) Caption(c, kLeft + s * kColumn, 6, kStateNames[s]);
    for (size_t r = 0; r < std::size(kRows); ++r) Caption(c, 6, kTop + 6 + int(r) * kRowHeight, kRows[r].Name);
  });
  static TBitmap glyph;
  MakeGlyph(glyph);
  for (size_t r = 0; r < std::size(kRows); ++r) {
    const TRow& row = kRows[r];
    TvxCustomEdit* normal = nullptr;
    for (int s = 0; s < ssCount; ++s) {
      auto* edit = new TStateEdit(page, TSheetState(s), row.Inplace);
      // The base edit measures no text: sized by hand.
      edit->SetAutoSize(false);
      edit->SetParent(page);
      const TRect bounds =
          vxRectFromBounds(kLeft + s * kColumn, kTop + int(r) * kRowHeight, kEditWidth, kEditHeight);
      edit->SetBoundsRect(bounds);
      auto* style = static_cast<TvxCustomEditStyle*>(edit->Style());
      TvxLookAndFeel* lookAndFeel = style->GetLookAndFeel();
      lookAndFeel->SetKind(look.Kind);
      lookAndFeel->SetNativeStyle(look.Native);
      if (*look.Skin) lookAndFeel->SetSkinName(look.Skin);
      style->SetTransparentBorder(false);
      if (row.OwnBorder) style->SetEditBorderStyle(row.Border);
      style->SetButtonStyle(row.Buttons);
      AddButtons(edit->Properties(), row.Single, &glyph);
      if (s == ssDisabled) edit->SetEnabled(false);
      if (s == ssReadOnly) edit->Properties()->SetReadOnly(true);
      if (row.Inplace && *look.Skin) TakeHostColours(edit);
      edit->RefreshFromCursor(false);
      // The first button's caption reads on its face in every state but
      // disabled (embossed, not read).
      if (!row.Single && s != ssDisabled) {
        const TRect go = edit->GetViewInfo()->Button(0)->Bounds;
        gallery::ExpectReadable(TRect(bounds.Left + go.Left + 2, bounds.Top + go.Top + 2, bounds.Left + go.Right - 2,
                                      bounds.Top + go.Bottom - 2),
                                colorcontrast::kLegible, String(row.Name) + ", " + kStateNames[s] + ": Go");
      }
      if (s == ssNormal)
        normal = edit;
      else if (ShouldDiffer(look, *normal->GetViewInfo(), *edit->GetViewInfo(), TSheetState(s)))
        gallery::ExpectDifferent(normal->BoundsRect(), bounds, String(row.Name) + ": normal and " + kStateNames[s]);
    }
  }
}

const bool registered = gallery::RegisterSheetPerLook("editor", BuildSheet);

}  // namespace editor_sheet
