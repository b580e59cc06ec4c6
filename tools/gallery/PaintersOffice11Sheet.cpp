// The ultra-flat and Office11 painters' sheets: every drawing operation
// by family (the painter sheets of PainterSheet.h), in the colours the
// system gives (classic under the build's Wine: the fallback formulas), and
// one sheet of the families the two painters change, drawn by the Office
// 2003 painter in the blue scheme, the look the colour tables are made for.
#include "foundation/vdOffice11.h"
#include "foundation/vxLookAndFeelPaintersOffice11.h"
#include "tools/gallery/Gallery.h"
#include "tools/gallery/PainterSheet.h"

namespace painters_office11_sheet {

using gallery::Caption;
using gallery::TPaintedArea;

// Each state here shares its index with its name in kStateNames; loops that stop early, such as
// the check boxes' i < 4 or the filter buttons' i % 3, use only the first entries.
constexpr TvxButtonState kStates[] = {vxbsNormal, vxbsHot, vxbsPressed, vxbsDisabled, vxbsDefault};
const char* const kStateNames[] = {"normal", "hot", "pressed", "disabled", "default"};

// Each call returns the same static font and sets its name and height again before returning, so
// every caller draws with the same object in the same settings.
TFont* SheetFont() {
  static TFont font;
  font.SetName("Tahoma");
  font.SetHeight(-11);
  return &font;
}

// One row of the sheet: a label over a strip the painter draws into.
void Row(TForm* page, int top, int height, const char* label,
         std::function<void(TvxCanvas*, const TvxCustomLookAndFeelPainter&)> draw,
         const TvxCustomLookAndFeelPainter& painter) {
  // The painter is captured by reference, so it must stay alive for as long as the painted area
  // can repaint. The caption sits at the strip's top left, and each row draws its parts from about
  // 14 pixels down, below that caption.
  new TPaintedArea(page, TRect(10, top, 990, top + height), [label, draw, &painter](TCanvas* c) {
    Caption(c, 0, 0, label);
    TvxCanvas canvas(c);
    draw(&canvas, painter);
  });
}

// A grayed box draws no tick, as an unchecked one: nothing sets the two
// apart on this sheet.
void Buttons(TForm* page, int top, const TvxCustomLookAndFeelPainter& p) {
  // Push buttons are 76 wide at an 84-pixel pitch, so the third, pressed, spans x 172 to 248.
  Row(page, top, 64, "PaintPushButton (normal, hot, pressed, disabled, default); PaintCheckBox (unchecked, checked, "
      "grayed) per state", [](TvxCanvas* c, const TvxCustomLookAndFeelPainter& p) {
        for (int i = 0; i < 5; ++i) {
          Caption(c->Canvas(), 4 + i * 84, 14, kStateNames[i]);
          c->AssignFontObject(SheetFont());
          p.PaintPushButton(c, {4 + i * 84, 28, 80 + i * 84, 52}, "Button", kStates[i], true, clDefault, clDefault,
                            false);
        }
        // Check boxes use only the first four states. The inner index k is cast to
        // TvxCheckBoxState in the order the label gives; for i = 1, k = 2 the box's left edge is
        // at 440 + 60 + 36 = 536.
        for (int i = 0; i < 4; ++i)
          for (int k = 0; k < 3; ++k) {
            const int x = 440 + i * 60 + k * 18;
            p.PaintCheckBox(c, {x, 32, x + 13, 45}, kStates[i], TvxCheckBoxState(k));
          }
      }, p);
}

void GroupsAndExpanders(TForm* page, int top, const TvxCustomLookAndFeelPainter& p) {
  Row(page, top, 52, "PaintPlainButton (rows of three: normal, hot, pressed); PaintExpandButton and "
      "PaintSmallExpandButton (collapsed, expanded); PaintFlatButtonFrame (hot, pressed)",
      [](TvxCanvas* c, const TvxCustomLookAndFeelPainter& p) {
        // Each row of three plain buttons takes one state, and its buttons sit 40 apart: row 1, i
        // = 2 starts at x = 4 + 140 + 80 = 224.
        for (int row = 0; row < 3; ++row)
          for (int i = 0; i < 3; ++i) {
            const int x = 4 + row * 140 + i * 40;
            p.PaintPlainButton(c, {x, 18, x + 40, 42}, kStates[row], 3, i, clBtnShadow);
          }
        for (int i = 0; i < 2; ++i) {
          // Each expand button is painted between a push and a pop of the clip region, so any clip
          // the painter leaves on the canvas is undone before the next part is drawn.
          c->PushClipRegion();
          p.PaintExpandButton(c, {440 + i * 20, 24, 451 + i * 20, 35}, i == 1, clDefault);
          c->PopClipRegion();
          c->PushClipRegion();
          // The small button's rectangle is square at the painter's own extent, so it is drawn at
          // the size that painter reports.
          p.PaintSmallExpandButton(c, {500 + i * 20, 24, 500 + i * 20 + p.SmallExpandButtonExtent(),
                                       24 + p.SmallExpandButtonExtent()},
                                   i == 1, clBtnShadow, clWindow);
          c->PopClipRegion();
        }
        // Both flat frames are drawn on one button-face ground, so only the frames differ between
        // the hot and the pressed one.
        c->FillAreaWithColor({560, 18, 660, 42}, clBtnFace);
        p.PaintFlatButtonFrame(c, {560, 18, 605, 42}, false, true);
        p.PaintFlatButtonFrame(c, {615, 18, 660, 42}, true, false);
      }, p);
}

void Headers(TForm* page, int top, const TvxCustomLookAndFeelPainter& p) {
  Row(page, top, 56, "PaintHeader (normal, hot, pressed, neighbours on both sides); PaintHeaderSection; "
      "PaintSortMark (ascending, descending)", [](TvxCanvas* c, const TvxCustomLookAndFeelPainter& p) {
        // Only the middle, hot header (i == 1) gets this pair of neighbour borders; the other two
        // get none.
        const TvxBorders both = vxBorder(bLeft) | vxBorder(bRight);
        for (int i = 0; i < 3; ++i) {
          const TRect r(4 + i * 90, 18, 94 + i * 90, 40);
          // The text rectangle is the header inset by 4 pixels at the sides and 2 at the top and
          // bottom.
          p.PaintHeader(c, r, vxInflatedRect(r, -4, -2), i == 1 ? both : 0, vxAllBorders, kStates[i], taLeftJustify,
                        tlCenter, false, true, kStateNames[i], SheetFont(), clBtnText, p.HeaderColor(), nullptr);
        }
        for (int i = 0; i < 3; ++i) {
          const TRect r(300 + i * 90, 18, 390 + i * 90, 40);
          p.PaintHeaderSection(c, r, vxInflatedRect(r, -4, -2), 0, vxAllBorders, kStates[i], taCenter, tlCenter,
                               false, true, "Section", SheetFont(), clBtnText, clBtnFace);
        }
        for (int i = 0; i < 2; ++i) {
          // Each sort mark is filled with the painter's header colour first, so the mark shows on
          // the ground a header gives it.
          c->FillAreaWithColor({580 + i * 30, 18, 604 + i * 30, 40}, p.HeaderColor());
          p.PaintSortMark(c, {580 + i * 30, 18, 604 + i * 30, 40}, i == 0);
        }
      }, p);
}

void FiltersFootersAndTabs(TForm* page, int top, const TvxCustomLookAndFeelPainter& p) {
  Row(page, top, 48, "PaintFilterDropDownButton (normal, hot, pressed; active); PaintFilterCloseButton; "
      "PaintFooterPanel; PaintFooterCellFrame; PaintTabEdge and PaintTabStripBackground",
      [](TvxCanvas* c, const TvxCustomLookAndFeelPainter& p) {
        // The fourth button (i = 3) wraps back to kStates[0], so it is the normal state drawn as
        // active.
        for (int i = 0; i < 4; ++i)
          p.PaintFilterDropDownButton(c, {4 + i * 24, 20, 19 + i * 24, 36}, kStates[i % 3], i == 3);
        // The close button is sized from the painter's own extent and is not given a fixed size.
        const TPoint close = p.FilterCloseButtonExtent();
        p.PaintFilterCloseButton(c, {110, 20, 110 + close.X, 20 + close.Y}, vxbsNormal);
        c->FillAreaWithColor({150, 16, 300, 44}, clBtnFace);
        p.PaintFooterPanel(c, {150, 16, 300, 44}, vxAllBorders);
        p.PaintFooterCellFrame(c, {160, 22, 220, 38});
        const TRect tab(320, 16, 400, 44);
        c->FillAreaWithColor(tab, clBtnFace);
        // Each edge gets a 1-pixel strip of the tab rectangle: left 320..321, top rows 16..17,
        // right 399..400.
        for (TvxBorder edge : {bLeft, bTop, bRight})
          p.PaintTabEdge(c,
                         edge == bTop    ? TRect(tab.Left, tab.Top, tab.Right, tab.Top + 1)
                         : edge == bLeft ? TRect(tab.Left, tab.Top, tab.Left + 1, tab.Bottom)
                                         : TRect(tab.Right - 1, tab.Top, tab.Right, tab.Bottom),
                         edge, vxAllBorders, false);
        p.PaintTabStripBackground(c, {410, 16, 560, 44}, vxBorder(bBottom), false);
      }, p);
}

void ScrollBarsAndTracks(TForm* page, int top, const TvxCustomLookAndFeelPainter& p) {
  Row(page, top, 56, "PaintScrollBarElement (arrows and thumb: normal, hot, pressed, disabled); "
      "PaintTrackBarTrack; PaintTrackBarThumb (pointed up, down, box)",
      [](TvxCanvas* c, const TvxCustomLookAndFeelPainter& p) {
        // Each group is an up arrow 17 wide, a thumb 30 wide and a down arrow 17 wide, 64 pixels
        // in all, with groups 70 apart.
        for (int i = 0; i < 4; ++i) {
          const int x = 4 + i * 70;
          p.PaintScrollBarElement(c, true, {x, 20, x + 17, 37}, sbpLineUp, kStates[i]);
          p.PaintScrollBarElement(c, true, {x + 17, 20, x + 47, 37}, sbpThumbnail, kStates[i]);
          p.PaintScrollBarElement(c, true, {x + 47, 20, x + 64, 37}, sbpLineDown, kStates[i]);
        }
        p.PaintTrackBarTrack(c, {300, 26, 460, 31}, {}, false, true, true, clWindow);
        for (int shape = 0; shape < 3; ++shape) {
          TRect thumb(320 + shape * 50, 18, 331 + shape * 50, 38);
          // The thumb rectangle is adjusted in place for the painter and the shape before it is
          // drawn. Shapes 0 to 2 are the up, down and box forms the label names.
          p.CorrectTrackBarThumbBounds(c, thumb, true, shape);
          p.PaintTrackBarThumb(c, thumb, vxbsNormal, true, shape, clBtnFace);
        }
      }, p);
}

void Areas(TForm* page, int top, const TvxCustomLookAndFeelPainter& p) {
  Row(page, top, 84, "PaintBorder; PaintSeparator; PaintSplitter (normal, highlighted); PaintGroupBoxFrame "
      "(0, 1); PaintSizeGrip; PaintSchedulerNavigationButton (previous, next hot);", [](TvxCanvas* c,
      const TvxCustomLookAndFeelPainter& p) {
        // The row's own label covers the parts on the left, so this second caption names the two
        // backgrounds drawn from x = 500.
        Caption(c->Canvas(), 500, 12, "PaintLayoutControlBackground; PaintPrintPreviewBackground");
        c->FillAreaWithColor({4, 18, 64, 78}, clWindow);
        p.PaintBorder(c, {4, 18, 64, 78});
        p.PaintSeparator(c, {70, 18, 130, 78}, false);
        for (int i = 0; i < 2; ++i) {
          c->FillAreaWithColor({140, 20 + i * 30, 240, 30 + i * 30}, clBtnFace);
          p.PaintSplitter(c, {140, 20 + i * 30, 240, 30 + i * 30}, i == 1, false, true);
        }
        for (int i = 0; i < 2; ++i) {
          c->PushClipRegion();
          // Group box frames are drawn inside a pushed clip region like the expand buttons; i
          // passes 0 and then 1, the two values the label lists.
          p.PaintGroupBoxFrame(c, {250 + i * 70, 18, 310 + i * 70, 78}, i, 0, vxAllBorders);
          c->PopClipRegion();
        }
        const TRect grip(400, 58, 420, 78);
        c->FillAreaWithColor(grip, clBtnFace);
        p.PaintSizeGrip(c, grip);
        for (int i = 0; i < 2; ++i) {
          const TRect r(430 + i * 30, 18, 456 + i * 30, 78);
          // Each button has a 7-by-7 glyph area centred in a 26-by-60 rectangle; the second is the
          // hot "next" one.
          p.PaintSchedulerNavigationButton(c, r, vxCenteredRect(r, 7, 7), i == 1, i == 1 ? vxbsHot : vxbsNormal);
        }
        p.PaintLayoutControlBackground(c, {500, 28, 580, 78});
        p.PaintPrintPreviewBackground(c, {590, 28, 650, 78});
      }, p);
}

// Each row's top is the previous top plus its height plus a 10-pixel gap: 10 + 64 + 10 = 84, then
// 84 + 52 + 10 = 146, and so on down to 336.
void PainterSheet(TForm* page, const TvxCustomLookAndFeelPainter& painter) {
  Buttons(page, 10, painter);
  GroupsAndExpanders(page, 84, painter);
  Headers(page, 146, painter);
  FiltersFootersAndTabs(page, 212, painter);
  ScrollBarsAndTracks(page, 270, painter);
  Areas(page, 336, painter);
}

// Puts the blue scheme's colours in place while the page that owns it
// lives, and the system's colours back when the page goes.
class TBlueSchemeScope : public TComponent {
 public:
  explicit TBlueSchemeScope(TComponent* owner) : TComponent(owner) {
    // The lambda hands each colour through unchanged, so the stored blue scheme keeps the computed
    // colours as they are.
    vdOffice11Store(vdo11Blue, true, vdOffice11ColorsFor(vdo11Blue, true, {}, [](TvdRGBColor c) { return c; }));
  }
  ~TBlueSchemeScope() override { vdRefreshOffice11Colors(); }
};

}  // namespace painters_office11_sheet

// The scope is owned by owner, so the blue colours stay in place until that component is
// destroyed.
void gallery::UseOffice11BlueScheme(TComponent* owner) { new painters_office11_sheet::TBlueSchemeScope(owner); }

namespace painters_office11_sheet {

// The Office11 painter draws from the scheme colours: the gallery holds
// a reference to them for its whole run.
bool HoldOffice11Colors() {
  vdAddRefOffice11Colors();
  return true;
}

// The && chain runs left to right, so the colour reference is taken before any sheet registers. A
// false result skips every registration after it.
const bool registered =
    HoldOffice11Colors() &&
    gallery::RegisterPainterSheets("ultraflat", &TvxUltraFlatLookAndFeelPainter::Painter()) &&
    gallery::RegisterPainterSheets("office11", &TvxOffice11LookAndFeelPainter::Painter()) &&
    gallery::RegisterSheet("painters_office11_blue", [](TForm* page) {
      // The scope is owned by the page, so the blue colours last as long as this sheet and are put
      // back when it goes.
      new TBlueSchemeScope(page);
      PainterSheet(page, TvxOffice11LookAndFeelPainter::Painter());
    });

}  // namespace painters_office11_sheet
