/*
 * Draws a panel as rings of outer bevel, border and inner bevel around a filled face with an
 * optional one-line caption. AdjustClientRect gives children the area inside those rings. AutoSize
 * fits the panel to its visible children after each alignment.
 */
#include "platform/ui/Panel.h"

#include <algorithm>

// Draws width nested one-pixel rings and leaves r shrunk by width on every side. For example, r
// (0,0,10,10) with width 2 becomes (2,2,8,8).
void Frame3D(TCanvas* canvas, TRect& r, TColor topColor, TColor bottomColor, int width) {
  canvas->Pen()->SetWidth(1);
  // Right and Bottom are made inclusive, so that the lines reach the last pixel row and column.
  --r.Bottom;
  --r.Right;
  for (int i = 0; i < width; ++i) {
    canvas->Pen()->SetColor(topColor);
    TPoint top[] = {{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}};
    canvas->Polyline(top, 3);
    canvas->Pen()->SetColor(bottomColor);
    // The line ends one pixel past Left, because Polyline leaves out the last point; this way the
    // bottom-left corner pixel is still drawn.
    TPoint bottom[] = {{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left - 1, r.Bottom}};
    canvas->Polyline(bottom, 3);
    ++r.Left;
    ++r.Top;
    --r.Right;
    --r.Bottom;
  }
  // Restores the exclusive right and bottom edges for the caller.
  ++r.Bottom;
  ++r.Right;
}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
  SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csOpaque | csDoubleClicks);
  SetColor(clBtnFace);
  ChangeBounds(0, 0, 185, 41);
}

void TCustomPanel::CreateParams(TCreateParams& p) {
  TCustomControl::CreateParams(p);
  if (borderStyle_ == bsSingle) {
    if (Ctl3D()) p.ExStyle |= WS_EX_CLIENTEDGE;
    else p.Style |= WS_BORDER;
  }
  // Without these class styles, a resize does not repaint the whole window; WMWindowPosChanged
  // invalidates it only when fullRepaint_ is set.
  p.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomPanel::SetAutoSize(bool value) {
  if (autoSize_ == value) return;
  autoSize_ = value;
  AdjustAutoSize();
}

void TCustomPanel::AlignControls(TControl* control, TRect& rect) {
  TCustomControl::AlignControls(control, rect);
  AdjustAutoSize();
}

// Adds the frame to the farthest right and bottom edges of the visible children. For example,
// children reaching 100 in a panel 120 wide with a client area inset 2 give a width of 100 + 120 -
// 118 = 102.
bool TCustomPanel::AutoSizeExtent(int& width, int& height) {
  int right = 0, bottom = 0;
  bool any = false;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->Visible()) continue;
    any = true;
    right = std::max(right, c->Left() + c->Width());
    bottom = std::max(bottom, c->Top() + c->Height());
  }
  // With no visible children, the panel keeps its size.
  if (!any) return false;
  TRect client = ClientRect();
  AdjustClientRect(client);
  width = right + Width() - client.Right;
  height = bottom + Height() - client.Bottom;
  return true;
}

// The new size lays the children out again, which asks once more: the
// second answer is the same and is not applied.
void TCustomPanel::AdjustAutoSize() {
  int width = 0, height = 0;
  // autoSizing_ stops the reentry that SetBounds causes through AlignControls. While the panel is
  // loading, no size is applied.
  if (!autoSize_ || autoSizing_ || IsLoading() || !AutoSizeExtent(width, height)) return;
  if (width == Width() && height == Height()) return;
  autoSizing_ = true;
  SetBounds(Left(), Top(), width, height);
  autoSizing_ = false;
}

void TCustomPanel::RealignAfterChange() {
  Realign();
  Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment value) {
  alignment_ = value;
  Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut value) {
  bevelInner_ = value;
  RealignAfterChange();
}

void TCustomPanel::SetBevelOuter(TBevelCut value) {
  bevelOuter_ = value;
  RealignAfterChange();
}

void TCustomPanel::SetBevelWidth(int value) {
  bevelWidth_ = value;
  RealignAfterChange();
}

void TCustomPanel::SetBorderWidth(int value) {
  borderWidth_ = value;
  RealignAfterChange();
}

void TCustomPanel::SetBorderStyle(TBorderStyle style) {
  if (borderStyle_ == style) return;
  borderStyle_ = style;
  RecreateWnd();
}

// The inset is the border width plus the bevel width once for each bevel present. For example, a
// border of 1 and two bevels of 2 give 5.
void TCustomPanel::AdjustClientRect(TRect& r) {
  int inset = borderWidth_;
  if (bevelOuter_ != bvNone) inset += bevelWidth_;
  if (bevelInner_ != bvNone) inset += bevelWidth_;
  r = TRect(r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset);
}

// Painting follows the same order as the inset: outer bevel, border in the face color, inner
// bevel, then the face fill.
void TCustomPanel::Paint() {
  TRect r = ClientRect();
  auto bevelColors = [](TBevelCut cut, TColor& top, TColor& bottom) {
    top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
    bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
  };
  TColor top, bottom;
  if (bevelOuter_ != bvNone) {
    bevelColors(bevelOuter_, top, bottom);
    Frame3D(Canvas(), r, top, bottom, bevelWidth_);
  }
  Frame3D(Canvas(), r, Color(), Color(), borderWidth_);
  if (bevelInner_ != bvNone) {
    bevelColors(bevelInner_, top, bottom);
    Frame3D(Canvas(), r, top, bottom, bevelWidth_);
  }
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(r);
  String caption = Caption();
  if (caption.empty()) return;
  // A clear brush draws the caption over the face just filled, with no background box.
  Canvas()->Brush()->SetStyle(bsClear);
  Canvas()->Font()->Assign(Font());
  RECT text = r;
  UINT align = alignment_ == taLeftJustify ? DT_LEFT : alignment_ == taRightJustify ? DT_RIGHT : DT_CENTER;
  DrawTextA(Canvas()->Handle(), caption.c_str(), -1, &text, DrawTextBiDiModeFlags(align | DT_VCENTER | DT_SINGLELINE));
  Canvas()->Brush()->SetStyle(bsSolid);
}

void TCustomPanel::Dispatch(TMessage& m) {
  using B = TBaseCall;
  static constexpr TMessageEntry<TCustomPanel> table[] = {
      {CM_TEXTCHANGED, B::Instead, &TCustomPanel::CMTextChanged},
      {WM_WINDOWPOSCHANGED, B::Before, &TCustomPanel::WMWindowPosChanged},
  };
  DispatchMessageTable<TCustomControl>(this, table, m);
}

void TCustomPanel::WMWindowPosChanged(TMessage&) {
  // Because the class styles do not redraw on resize, the whole panel is repainted only when
  // fullRepaint_ asks for it.
  if (fullRepaint_) Invalidate();
}
