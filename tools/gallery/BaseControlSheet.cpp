// The base control's sheet: for every painter, a control whose content is
// larger than itself, so that both built-in bars and the size grip show,
// scrolled partway; beside it one that needs only the vertical bar.
#include "foundation/vxControlsBase.h"
#include "tools/gallery/Gallery.h"

namespace base_control_sheet {

using gallery::Caption;
using gallery::TPaintedArea;

// A grid of numbered cells, 60 by 30 pixels each, scrolled by pixels.
class TGridView : public TvxControl {
 public:
  // Columns and rows fix the content's size, 60 pixels per column and 30 per row, and the scroll
  // offsets left_ and top_ start at 0.
  TGridView(TComponent* owner, int columns, int rows) : TvxControl(owner), columns_(columns), rows_(rows) {}

  // Each bar's range covers the whole content in pixels, its page is the content area's size and
  // its position is the current offset. For example, 20 columns give a range of 0 to 1199 against
  // a 300-pixel-wide view, so the horizontal bar shows, while 4 columns give 0 to 239 and need no
  // horizontal bar; 40 rows give 0 to 1199, more than the 110-pixel height.
  void CalculateScrollBarParams() override {
    const TRect r = GetContentArea();
    SetScrollBarParams(sbHorizontal, 0, columns_ * 60 - 1, 10, r.Width(), left_, true, true);
    SetScrollBarParams(sbVertical, 0, rows_ * 30 - 1, 10, r.Height(), top_, true, true);
  }
  bool ScrollsByPixels(TScrollBarKind) override { return true; }
  // The new position becomes the offset of whichever bar moved, and the bars and the picture are
  // then brought up to date with it.
  void ScrollContentBy(TScrollBarKind kind, TScrollCode, int& pos) override {
    (kind == sbHorizontal ? left_ : top_) = pos;
    UpdateScrollBars();
    Invalidate();
  }
  // Both offsets are set before the bars are updated, so the bars reflect the new position.
  void ScrollTo(int left, int top) {
    left_ = left;
    top_ = top;
    UpdateScrollBars();
  }

  void PaintControl() override {
    TCanvas* c = Canvas();
    const TRect area = GetContentArea();
    c->Brush()->SetColor(clWindow);
    c->FillRect(area);
    c->Pen()->SetColor(CurrentPainter()->GridLineColor());
    c->Font()->SetColor(clWindowText);
    SetBkMode(c->Handle(), TRANSPARENT);
    for (int row = 0; row < rows_; ++row)
      for (int column = 0; column < columns_; ++column) {
        // The cell's grid position is shifted by the offsets: column 2, row 3 at offsets (90, 75)
        // gives a left of 120 - 90 = 30 and a top of 90 - 75 = 15.
        const TRect cell(column * 60 - left_, row * 30 - top_, (column + 1) * 60 - left_, (row + 1) * 30 - top_);
        // Cells that lie wholly outside the content area are neither drawn nor labelled.
        if (cell.Right < area.Left || cell.Left > area.Right || cell.Bottom < area.Top || cell.Top > area.Bottom)
          continue;
        // Only the bottom and right edges are drawn, so each line is shared with the neighbouring
        // cell. The label repeats the letters A to Z every 26 columns and numbers the rows from 1.
        c->MoveTo(cell.Left, cell.Bottom - 1);
        c->LineTo(cell.Right - 1, cell.Bottom - 1);
        c->LineTo(cell.Right - 1, cell.Top - 1);
        c->TextOut(cell.Left + 6, cell.Top + 8, Format("%s%d", {String(1, char('A' + column % 26)), row + 1}));
      }
    TvxControl::PaintControl();
  }

 private:
  int columns_, rows_;
  int left_ = 0, top_ = 0;
};

struct NamedKind {
  const char* Name;
  TvxLookAndFeelKind Kind;
  bool Native;
};

// The native theme entry keeps lfStandard and switches the native style on instead.
const NamedKind kKinds[] = {
    {"Standard", lfStandard, false}, {"Flat", lfFlat, false},         {"UltraFlat", lfUltraFlat, false},
    {"Office11", lfOffice11, false}, {"Native theme", lfStandard, true},
};

// Each look takes an 18-pixel caption strip, 20 pixels with its gap, and then two 110-pixel views
// with a 10-pixel gap below them, so every look adds 140 pixels.
const bool registered = gallery::RegisterSheet("basecontrol", [](TForm* page) {
  int y = 8;
  for (const NamedKind& k : kKinds) {
    new TPaintedArea(page, TRect(0, y, gallery::kPageWidth, y + 18), [k](TCanvas* c) {
      Caption(c, 8, 2, Format("%s: both bars and the size grip, scrolled to (90, 75); only the vertical bar",
                              {k.Name}));
    });
    y += 20;
    for (int i = 0; i < 2; ++i) {
      // The 20-column view sits on the left, scrolled to (90, 75); the 4-column view sits 330
      // pixels to its right, scrolled only vertically.
      auto* view = new TGridView(page, i == 0 ? 20 : 4, 40);
      view->SetParent(page);
      view->LookAndFeel()->SetKind(k.Kind);
      view->LookAndFeel()->SetNativeStyle(k.Native);
      view->SetBounds(10 + i * 330, y, 300, 110);
      view->ScrollTo(i == 0 ? 90 : 0, 75);
    }
    y += 120;
  }
});

}  // namespace base_control_sheet
