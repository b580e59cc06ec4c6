/*
 * Implements the separator control. Each setter that changes the highlight, the orientation or the
 * colour calls UpdateGradient to recompute the gradient's direction and two colours, then
 * invalidates so that Paint draws the result. The constructor and Loaded recompute the gradient as
 * well. resetSize_ lets a separator dropped in a designer take 200 by 2 on its first resize.
 */
#include "framed/FmBckgnd.h"

#include <utility>

TFmSeparator::TFmSeparator(TComponent* owner) : TGraphicControl(owner) {
  // 200 by 2 is the same size that Resize restores for a separator dropped in a designer.
  ChangeBounds(0, 0, 200, 2);
  SetParentColor(true);
  // This runs with the defaults in place: horizontal and hlCenter give gdVerticalCenter from Color
  // to clHighlight.
  UpdateGradient();
  resetSize_ = IsDesigning();
}

// A horizontal line runs its colours along x (columns), a vertical one
// along y (rows).
void TFmSeparator::UpdateGradient() {
  const bool horizontal = orientation_ == orHorizontal;
  switch (highlightLocation_) {
    case hlCenter:
      direction_ = horizontal ? gdVerticalCenter : gdHorizontalCenter;
      // hlCenter and hlLowerRight both run from Color to the highlight and differ only in
      // direction; hlUpperLeft swaps the two colours so the highlight starts the line.
      startColor_ = Color(), stopColor_ = highlightColor_;
      break;
    case hlUpperLeft:
      direction_ = horizontal ? gdVerticalEnd : gdHorizontalEnd;
      startColor_ = highlightColor_, stopColor_ = Color();
      break;
    case hlLowerRight:
      direction_ = horizontal ? gdVerticalEnd : gdHorizontalEnd;
      startColor_ = Color(), stopColor_ = highlightColor_;
      break;
  }
}

void TFmSeparator::SetHighlightColor(TColor v) {
  highlightColor_ = v;
  UpdateGradient();
  Invalidate();
}

void TFmSeparator::SetHighlightLocation(TFmHighlightLocation v) {
  highlightLocation_ = v;
  UpdateGradient();
  Invalidate();
}

void TFmSeparator::SetShowGradient(bool v) {
  showGradient_ = v;
  Invalidate();
}

void TFmSeparator::SetOrientation(TOrientation v) {
  if (orientation_ == v) return;
  orientation_ = v;
  // While loading, the stored Width and Height are read after Orientation, so a swap here would be
  // overwritten. Otherwise a 200 by 2 line becomes 2 by 200.
  if (!IsLoading()) SetBounds(Left(), Top(), Height(), Width());
  UpdateGradient();
  Invalidate();
}

void TFmSeparator::Loaded() {
  TGraphicControl::Loaded();
  // A separator read from a form keeps its stored size. The gradient is recomputed because Color
  // may have been loaded after the highlight setters ran.
  resetSize_ = false;
  UpdateGradient();
}

void TFmSeparator::Resize() {
  if (resetSize_) {
    resetSize_ = false;
    SetBounds(Left(), Top(), 200, 2);
  }
  TGraphicControl::Resize();
}

void TFmSeparator::Dispatch(TMessage& m) {
  static constexpr TMessageEntry<TFmSeparator> table[] = {
      {CM_COLORCHANGED, TBaseCall::Before, &TFmSeparator::CMColorChanged},
  };
  DispatchMessageTable<TGraphicControl>(this, table, m);
}

void TFmSeparator::CMColorChanged(TMessage&) {
  UpdateGradient();
  Invalidate();
}

void TFmSeparator::Paint() {
  TCanvas* c = Canvas();
  const TRect r = ClientRect();
  // A solid fill uses the stop colour when a gradient is wanted: the highlight for hlCenter and
  // hlLowerRight, Color for hlUpperLeft.
  if (!showGradient_ || !FullColorDisplay) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(showGradient_ ? stopColor_ : Color());
    c->FillRect(r);
    return;
  }
  // The gradient is drawn off-screen and copied in one go; in a designer
  // it goes over a dashed outline, which shows where a separator too thin
  // to see lies.
  if (IsDesigning()) {
    c->Pen()->SetStyle(psDash);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(r);
  }
  PaintTwoColorGradient(c, r, direction_, startColor_, stopColor_, 1);
}
