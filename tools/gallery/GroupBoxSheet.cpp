// The group box and radio group sheets. "groupbox": the group box with its
// caption in each of the thirteen positions, then in each border style,
// with a shadow, as a panel, disabled, themed and in the Black skin.
// "radiogroup": for every painter and the Black skin, a radio button in
// each state (normal, hot, pressed, disabled), unchecked and checked,
// radio groups a host paints through their view, and a live radio group
// with its second item checked.

#include <memory>

#include "editors_ext/vxRadioGroup.h"
#include "tools/gallery/Gallery.h"

namespace group_box_sheet {

using gallery::Caption;
using gallery::TPaintedArea;

// Each name captions the box given TvxCaptionAlignment(index) below, so the order of this list
// must follow that enumeration's.
const char* const kAlignmentNames[] = {"TopLeft",   "TopCenter",   "TopRight",   "BottomLeft", "BottomCenter",
                                       "BottomRight", "LeftTop",   "LeftCenter", "LeftBottom", "RightTop",
                                       "RightCenter", "RightBottom", "CenterCenter"};

// Inherits the custom group box's constructors and adds nothing; every box on the sheet is created
// through it.
class SheetGroupBox : public TvxCustomGroupBox {
 public:
  using TvxCustomGroupBox::TvxCustomGroupBox;
};

// The page is both owner and parent, so the page frees each box; every box starts in the standard
// look, which the variants then change.
SheetGroupBox* AddGroupBox(TForm* page, const TRect& bounds, const char* caption) {
  auto* box = new SheetGroupBox(page);
  box->SetParent(page);
  box->SetBoundsRect(bounds);
  box->SetCaption(caption);
  box->Style()->GetLookAndFeel()->SetKind(lfStandard);
  return box;
}

// A look: a painter kind, the native theme, or a skin.
struct NamedLook {
  const char* Name;
  TvxLookAndFeelKind Kind;
  bool Native;
  // An empty name means no skin; the hot-look test below treats a non-empty one as skinned.
  const char* Skin;
};

// Six looks; their order fixes the row order in the radio sheet and the column order of the
// painted groups.
const NamedLook kLooks[] = {
    {"Standard", lfStandard, false, ""}, {"Flat", lfFlat, false, ""},        {"UltraFlat", lfUltraFlat, false, ""},
    {"Office11", lfOffice11, false, ""}, {"Native", lfStandard, true, ""}, {"Black skin", lfStandard, false, "Black"},
};

// All three settings are written each time, so applying a look also clears the native style and
// skin that any earlier look set.
void ApplyLook(TvxLookAndFeel* lookAndFeel, const NamedLook& look) {
  lookAndFeel->SetKind(look.Kind);
  lookAndFeel->SetNativeStyle(look.Native);
  lookAndFeel->SetSkinName(look.Skin);
}

// StartSkins runs first, because the last variants select the Black skin.
const bool groupBoxRegistered = gallery::RegisterSheet("groupbox", [](TForm* page) {
  gallery::StartSkins();
  page->SetColor(clBtnFace);
  new TPaintedArea(page, TRect(0, 0, gallery::kPageWidth, 16),
                   [](TCanvas* c) { Caption(c, 4, 2, "The caption in each of the thirteen positions (standard look)"); });
  // Boxes 180 x 100 on a 196 x 112 grid, five per row; the thirteen positions fill three rows (a /
  // 5 runs from 0 to 2).
  constexpr int kWidth = 180, kHeight = 100, kColumn = 196, kRow = 112;
  for (int a = 0; a < 13; ++a) {
    // For example, a = 7 lands in column 2, row 1: left 8 + 392 = 400, top 20 + 112 = 132.
    const TRect r = Bounds(8 + (a % 5) * kColumn, 20 + (a / 5) * kRow, kWidth, kHeight);
    SheetGroupBox* box = AddGroupBox(page, r, kAlignmentNames[a]);
    box->SetAlignment(TvxCaptionAlignment(a));
    // Every position is compared with the TopLeft box at index 0, which is skipped because it
    // would be compared with itself.
    if (a > 0) {
      const TRect first = Bounds(8, 20, kWidth, kHeight);
      gallery::ExpectDifferent(first, r, String("caption ") + kAlignmentNames[a]);
    }
  }
  // 20 + 336 + 8 = 364: eight pixels under the third row of alignments.
  const int stylesTop = 20 + 3 * kRow + 8;
  new TPaintedArea(page, TRect(0, stylesTop, gallery::kPageWidth, stylesTop + 16), [](TCanvas* c) {
    Caption(c, 4, 2, "Border styles, shadow, panel (and turned panel caption), disabled, themed, Black skin");
  });
  struct StyleCase {
    const char* Name;
    std::function<void(SheetGroupBox*)> Apply;
  };
  // Fifteen variants fill three rows of five, starting at 384, 496 and 608; the last row ends at
  // 708, inside the 740-pixel page.
  const StyleCase variants[] = {
      {"Single", [](SheetGroupBox* b) { b->Style()->SetBorderStyle(cbsSingle); }},
      {"Thick", [](SheetGroupBox* b) { b->Style()->SetBorderStyle(cbsThick); }},
      {"Flat", [](SheetGroupBox* b) { b->Style()->SetBorderStyle(cbsFlat); }},
      {"3D", [](SheetGroupBox* b) { b->Style()->SetBorderStyle(cbs3D); }},
      {"UltraFlat", [](SheetGroupBox* b) { b->Style()->SetBorderStyle(cbsUltraFlat); }},
      {"Shadow", [](SheetGroupBox* b) {
         b->Style()->SetBorderStyle(cbsSingle);
         b->Style()->SetShadow(true);
       }},
      {"Panel", [](SheetGroupBox* b) {
         b->PanelStyle()->SetActive(true);
         b->Style()->SetColor(clWindow);
       }},
      {"Panel, left", [](SheetGroupBox* b) {
         b->PanelStyle()->SetActive(true);
         b->PanelStyle()->SetBorderWidth(6);
         b->SetAlignment(alLeftCenter);
       }},
      {"Disabled", [](SheetGroupBox* b) { b->SetEnabled(false); }},
      {"Themed", [](SheetGroupBox* b) { b->Style()->GetLookAndFeel()->SetNativeStyle(true); }},
      {"Black, top", [](SheetGroupBox* b) { b->Style()->GetLookAndFeel()->SetSkinName("Black"); }},
      {"Black, left", [](SheetGroupBox* b) {
         b->Style()->GetLookAndFeel()->SetSkinName("Black");
         b->SetAlignment(alLeftTop);
       }},
      {"Black, bottom", [](SheetGroupBox* b) {
         b->Style()->GetLookAndFeel()->SetSkinName("Black");
         b->SetAlignment(alBottomCenter);
       }},
      {"Black, panel", [](SheetGroupBox* b) {
         b->Style()->GetLookAndFeel()->SetSkinName("Black");
         b->PanelStyle()->SetActive(true);
       }},
      {"Office11 panel", [](SheetGroupBox* b) {
         b->Style()->GetLookAndFeel()->SetKind(lfOffice11);
         b->PanelStyle()->SetActive(true);
         b->PanelStyle()->SetOfficeBackgroundKind(pobkGradient);
       }},
  };
  int i = 0;
  for (const StyleCase& v : variants) {
    const TRect r = Bounds(8 + (i % 5) * kColumn, stylesTop + 20 + (i / 5) * kRow, kWidth, kHeight);
    SheetGroupBox* box = AddGroupBox(page, r, v.Name);
    // Runs after AddGroupBox has set the standard look, so each variant's settings override it.
    v.Apply(box);
    ++i;
  }
  // Cells 0 and 1 of the first style row: Single and Thick.
  gallery::ExpectDifferent(Bounds(8, stylesTop + 20, kWidth, kHeight),
                           Bounds(8 + kColumn, stylesTop + 20, kWidth, kHeight), "single and thick borders");
  gallery::ExpectDifferent(Bounds(8 + 3 * kColumn, stylesTop + 20, kWidth, kHeight),
                           Bounds(8 + 4 * kColumn, stylesTop + 20 + kRow, kWidth, kHeight), "3D and disabled");
});

// A radio button the sheet draws in whichever state it asks for.
class SheetRadioButton : public TvxRadioButton {
 public:
  using TvxRadioButton::TvxRadioButton;

  // 0 normal, 1 hot, 2 pressed, 3 disabled.
  void PaintAt(HDC dc, int x, int y, int state) {
    // One button is painted in all four states in turn, so it is enabled again for every state
    // except 3.
    SetEnabled(state != 3);
    // inside is a point on the button, 5 pixels in and halfway down; outside lies off the button,
    // so the normal and disabled states draw with no pointer over them.
    const TPoint inside(5, Height() / 2), outside(-1, -1);
    // The first argument is 1 only for the pressed state and -1 otherwise; the point is inside for
    // hot and pressed.
    UpdateState(state == 2 ? 1 : -1, 0, state == 0 || state == 3 ? outside : inside);
    // Saving and restoring the DC keeps the moved viewport origin from shifting the next button
    // drawn on the same canvas.
    const int saved = SaveDC(dc);
    // Moving the origin lets the button draw at x, y in its own coordinates.
    SetViewportOrgEx(dc, x, y, nullptr);
    DrawOn(dc, false);
    RestoreDC(dc, saved);
  }
};

// Indexed by PaintAt's state number.
const char* const kStateNames[] = {"normal", "hot", "pressed", "disabled"};

const bool radioRegistered = gallery::RegisterSheet("radiogroup", [](TForm* page) {
  gallery::StartSkins();
  page->SetColor(clBtnFace);
  // Eight state columns 96 apart start at 92, to the right of the look names; the six looks take
  // rows 40 apart from 36 down.
  constexpr int kLeft = 92, kTop = 36, kColumn = 96, kRow = 40, kButtonWidth = 90, kButtonHeight = 20;
  // The buttons sit on a hidden form of their own, so that the page does
  // not draw them again.
  auto* holder = new TForm(page);
  // Sized like a single button, since each button stands at 0,0 on it.
  holder->SetBounds(0, 0, kButtonWidth, kButtonHeight);
  holder->SetColor(clBtnFace);
  std::vector<SheetRadioButton*> buttons;
  for (const NamedLook& look : kLooks)
    for (int checked = 0; checked < 2; ++checked) {
      // Owned by the page but parented on the hidden holder; each button reaches the page only
      // through PaintAt.
      auto* b = new SheetRadioButton(page);
      b->SetParent(holder);
      b->SetBounds(0, 0, kButtonWidth, kButtonHeight);
      b->SetCaption(checked ? "Checked" : "Option");
      // The look is applied before SkinPainter is read just below, since it sets that painter.
      ApplyLook(b->LookAndFeel(), look);
      // On a skinned form the button stands on the skin's content colour.
      if (TvxLookAndFeelPainterClass skin = b->LookAndFeel()->SkinPainter()) b->SetColor(skin->ContentColor());
      b->SetChecked(checked != 0);
      // Stored look by look, unchecked then checked: look * 2 + checked, as the painter reads
      // them.
      buttons.push_back(b);
    }
  constexpr int kLooksCount = int(std::size(kLooks));
  // Height 36 + 6 * 40 = 276 covers every row of buttons.
  new TPaintedArea(page, TRect(0, 0, gallery::kPageWidth, kTop + kLooksCount * kRow), [buttons](TCanvas* c) {
    for (int checked = 0; checked < 2; ++checked) {
      // Columns 0 to 3 hold unchecked buttons and 4 to 7 checked ones; for example, checked and
      // pressed sits at 92 + 6 * 96 = 668.
      Caption(c, kLeft + checked * 4 * kColumn, 2, checked ? "checked" : "unchecked");
      for (int s = 0; s < 4; ++s) Caption(c, kLeft + (checked * 4 + s) * kColumn, 18, kStateNames[s]);
    }
    HDC dc = c->Handle();
    for (int look = 0; look < kLooksCount; ++look) {
      const int y = kTop + look * kRow;
      Caption(c, 4, y + 4, kLooks[look].Name);
      for (int checked = 0; checked < 2; ++checked) {
        // The button's own background goes with the state drawn.
        SheetRadioButton* b = buttons[size_t(look * 2 + checked)];
        b->SetChecked(checked != 0);
        // PaintAt sets the enabled state and hover for each state, so one button yields all four
        // pictures.
        for (int s = 0; s < 4; ++s) b->PaintAt(dc, kLeft + (checked * 4 + s) * kColumn, y, s);
      }
    }
  });
  // The standard and flat circles look the same hot and pressed as normal.
  for (int look = 0; look < kLooksCount; ++look) {
    const int y = kTop + look * kRow;
    const NamedLook& l = kLooks[look];
    // The standard and flat looks keep the same circle when hot and pressed; the others, and any
    // skinned look, must change.
    const bool hotLooksDifferent = l.Kind == lfUltraFlat || l.Kind == lfOffice11 || l.Native || *l.Skin;
    for (int checked = 0; checked < 2; ++checked)
      gallery::ExpectDisabled(Bounds(kLeft + (checked * 4 + 3) * kColumn, y, kButtonWidth, kButtonHeight));
    // Where hot looks differ, the normal circle is compared with hot, pressed and disabled (s = 1
    // to 3), and otherwise only with disabled; the 20-pixel strip holds the circle but not the
    // caption.
    for (int s = hotLooksDifferent ? 1 : 3; s < 4; ++s)
      gallery::ExpectDifferent(Bounds(kLeft, y, 20, kButtonHeight), Bounds(kLeft + s * kColumn, y, 20, kButtonHeight),
                               String(kLooks[look].Name) + ": normal and " + kStateNames[s]);
    // Column 4 is the checked button in its normal state.
    gallery::ExpectDifferent(Bounds(kLeft, y, 20, kButtonHeight), Bounds(kLeft + 4 * kColumn, y, 20, kButtonHeight),
                             String(kLooks[look].Name) + ": unchecked and checked");
  }
  // Radio groups a host paints through their view, one per look, the
  // third item checked: hidden in-place groups give the host their
  // properties and style.
  const int hostTop = kTop + kLooksCount * kRow + 14;
  new TPaintedArea(page, TRect(0, hostTop, gallery::kPageWidth, hostTop + 16), [](TCanvas* c) {
    Caption(c, 4, 2, "Radio groups painted by a host, the third item checked");
  });
  for (int look = 0; look < kLooksCount; ++look) {
    auto* hosted = new TvxRadioGroup(page, true);
    hosted->SetVisible(false);
    hosted->SetParent(page);
    ApplyLook(hosted->Style()->GetLookAndFeel(), kLooks[look]);
    // Four items in two columns, so "Three" opens the second row.
    for (const char* caption : {"One", "Two", "Three", "Four"})
      static_cast<TvxRadioGroupItem*>(hosted->Properties()->Items()->Add())->SetCaption(caption);
    hosted->Properties()->SetColumns(2);
    // Cells 154 x 48 on a 162 pitch; the sixth ends at 8 + 810 + 154 = 972.
    const TRect cell = Bounds(8 + look * 162, hostTop + 20, 154, 48);
    // The hidden group belongs to the page, so the pointer captured here lives as long as the
    // painted area.
    new TPaintedArea(page, cell, [hosted, cell](TCanvas* c) {
      TvxCanvas canvas(c);
      auto* style = static_cast<TvxCustomEditStyle*>(hosted->Style());
      // Fresh view data and view info are built on each paint and freed when it returns.
      std::unique_ptr<TvxCustomEditViewData> data = hosted->Properties()->CreateViewDataObject(style, true);
      std::unique_ptr<TvxCustomEditViewInfo> info = hosted->Properties()->GetEditViewInfoClass()();
      // The value "Three" goes into the view info before layout, so the third item is drawn
      // checked.
      data->ApplyValueToViewInfo(&canvas, Variant("Three"), *info);
      // The bounds start at 0,0 because the area's canvas has its own origin; the point at -1,-1
      // keeps the pointer off every item.
      data->FillViewInfo(&canvas, TRect(0, 0, cell.Width(), cell.Height()), TPoint(-1, -1), 0, 0, *info, false);
      info->Draw(&canvas);
    });
  }
  // Column 0 (Standard) against column 5 (Black skin).
  gallery::ExpectDifferent(Bounds(8, hostTop + 20, 154, 48), Bounds(8 + 5 * 162, hostTop + 20, 154, 48),
                           "the standard and the Black skin's painted radio group");
  // A standalone group a host paints from its view: in each look, the
  // second button hot under the pointer, then pressed with the left button
  // held on it.
  const int statesTop = hostTop + 72;
  new TPaintedArea(page, TRect(0, statesTop, gallery::kPageWidth, statesTop + 16), [](TCanvas* c) {
    Caption(c, 4, 2, "Painted by a host, each look: \"Two\" hot, then pressed");
  });
  for (int look = 0; look < kLooksCount; ++look) {
    auto* painted = new TvxRadioGroup(page);
    painted->SetVisible(false);
    painted->SetParent(page);
    ApplyLook(painted->Style()->GetLookAndFeel(), kLooks[look]);
    for (const char* caption : {"One", "Two"})
      static_cast<TvxRadioGroupItem*>(painted->Properties()->Items()->Add())->SetCaption(caption);
    for (const bool pressed : {false, true}) {
      // Each look's 162-wide column holds two 74-wide cells: hot at offset 0, pressed at 78.
      const TRect cell = Bounds(8 + look * 162 + (pressed ? 78 : 0), statesTop + 18, 74, 44);
      new TPaintedArea(page, cell, [painted, cell, pressed](TCanvas* c) {
        TvxCanvas canvas(c);
        auto* style = static_cast<TvxCustomEditStyle*>(painted->Style());
        std::unique_ptr<TvxCustomEditViewData> data = painted->Properties()->CreateViewDataObject(style, false);
        std::unique_ptr<TvxCustomEditViewInfo> info = painted->Properties()->GetEditViewInfoClass()();
        const TRect r(0, 0, cell.Width(), cell.Height());
        // The first layout, with no pointer, only finds where item "Two" lies; the second layout
        // places the pointer at that item's centre.
        data->FillViewInfo(&canvas, r, TPoint(-1, -1), 0, 0, *info, false);
        // Index 1 is the second item, "Two".
        const TRect two = static_cast<TvxCustomRadioGroupViewInfo&>(*info).GroupButton(1).Bounds;
        const TPoint over((two.Left + two.Right) / 2, (two.Top + two.Bottom) / 2);
        // Pressed: the left button going down on it (code 1) and held.
        data->FillViewInfo(&canvas, r, over, pressed ? 1 : 0, pressed ? TShiftState(ssLeft) : TShiftState(0), *info,
                           false);
        info->DataCopyPaint = true;
        info->Draw(&canvas);
      });
    }
    // The same item hot and pressed must not look alike.
    gallery::ExpectDifferent(Bounds(8 + look * 162, statesTop + 18, 74, 44),
                             Bounds(8 + look * 162 + 78, statesTop + 18, 74, 44),
                             String(kLooks[look].Name) + ": the painted hot and pressed buttons");
  }
  // Live radio groups, one per look, the second item checked; low on the
  // page, away from the pointer, which a fresh display keeps in its middle.
  const int groupsTop = 430;
  // Live groups start at 430, under the painted groups that end near 410.
  new TPaintedArea(page, TRect(0, groupsTop, gallery::kPageWidth, groupsTop + 16), [](TCanvas* c) {
    Caption(c, 4, 2, "Live radio groups in each look, the second item checked; the last in two columns, disabled");
  });
  // Seven groups, four per row on a 244 pitch: the rows start at 450 and 580, and the second ends
  // at 702.
  for (int look = 0; look < kLooksCount + 1; ++look) {
    auto* group = new TvxRadioGroup(page);
    group->SetParent(page);
    group->SetBounds(8 + (look % 4) * 244, groupsTop + 20 + (look / 4) * 130, 236, 122);
    // The seventh group wraps back to the first look, Standard.
    const NamedLook& named = kLooks[look % kLooksCount];
    group->SetCaption(look < kLooksCount ? named.Name : "Two columns, disabled");
    ApplyLook(group->Style()->GetLookAndFeel(), named);
    for (const char* caption : {"First", "Second", "Third", "Fourth"})
      static_cast<TvxRadioGroupItem*>(group->Properties()->Items()->Add())->SetCaption(caption);
    // Only the extra seventh group is set to two columns and disabled.
    if (look == kLooksCount) {
      group->Properties()->SetColumns(2);
      group->SetEnabled(false);
    }
    group->SetTabStop(false);
    // Index 1 checks the second item, "Second".
    group->SetItemIndex(1);
  }
});

}  // namespace group_box_sheet
