/*
 * Paints the caption with DrawTextA, using flags that TextFlags builds from the alignment,
 * word-wrap and accelerator settings. Paint first measures with DT_CALCRECT for bottom or centred
 * layouts, then draws. AdjustBounds measures the same way on a screen DC to fit the bounds when
 * AutoSize is on. Text and font changes reach TextOrFontChanged through the message table. A
 * matching accelerator moves the focus to FocusControl, which is forgotten when that control is
 * freed.
 */
#include "platform/ui/Label.h"

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
  SetControlStyle(ControlStyle() | csReplicatable);
  ChangeBounds(0, 0, 65, 17);
  SetParentColor(true);
}

UINT TCustomLabel::TextFlags() const {
  UINT flags = DT_EXPANDTABS;
  flags |= alignment_ == taLeftJustify ? DT_LEFT : alignment_ == taRightJustify ? DT_RIGHT : DT_CENTER;
  if (wordWrap_) flags |= DT_WORDBREAK;
  if (!showAccelChar_) flags |= DT_NOPREFIX;
  return flags;
}

void TCustomLabel::DoDrawText(TRect& r, UINT flags) {
  String text = Caption();
  // An empty line still has a height when measuring. (push_back, not
  // assignment of " ": inlined into a unity build, the assignment trips a
  // false -Wstringop-overflow of GCC 12.)
  if (text.empty() && (flags & DT_CALCRECT)) text.push_back(' ');
  HDC dc = Canvas()->Handle();
  SelectObject(dc, Font()->Handle());
  RECT rc = r;
  SetBkMode(dc, TRANSPARENT);
  // A disabled label draws twice: first one pixel down and right in the highlight colour, then in
  // place in the shadow colour, giving an embossed look. Measuring skips this.
  if (!Enabled() && !(flags & DT_CALCRECT)) {
    OffsetRect(&rc, 1, 1);
    ::SetTextColor(dc, ColorToRGB(clBtnHighlight));
    DrawTextA(dc, text.c_str(), -1, &rc, flags);
    OffsetRect(&rc, -1, -1);
    ::SetTextColor(dc, ColorToRGB(clBtnShadow));
  } else {
    ::SetTextColor(dc, ColorToRGB(Font()->Color()));
  }
  DrawTextA(dc, text.c_str(), -1, &rc, flags);
  // With DT_CALCRECT the rectangle comes back as the measured text size, which Paint uses for the
  // layout offset.
  r = TRect(rc);
}

void TCustomLabel::Paint() {
  TRect r = ClientRect();
  if (!transparent_) {
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(r);
  }
  UINT flags = TextFlags();
  if (layout_ != tlTop) {
    TRect calc = r;
    DoDrawText(calc, flags | DT_CALCRECT);
    // With a client height of 30 and a text height of 12, tlBottom moves the top down 18 and
    // tlCenter moves it down 9.
    int offset = layout_ == tlBottom ? r.Height() - calc.Height() : (r.Height() - calc.Height()) / 2;
    r.Top += offset;
  }
  DoDrawText(r, flags);
}

void TCustomLabel::AdjustBounds() {
  // Measuring needs the parent's window; until it exists, the bounds stay as they are.
  if (!autoSize_ || !Parent() || !Parent()->HandleAllocated()) return;
  TRect r = ClientRect();
  HDC dc = GetDC(nullptr);
  SelectObject(dc, Font()->Handle());
  RECT rc = r;
  // An empty caption is measured as one space so the label keeps a line's height.
  String text = Caption().empty() ? String(" ") : Caption();
  DrawTextA(dc, text.c_str(), -1, &rc, TextFlags() | DT_CALCRECT);
  ReleaseDC(nullptr, dc);
  int left = Left();
  int width = rc.right - rc.left;
  // A right-justified label grows or shrinks towards the left so its right edge stays put: a width
  // of 65 becoming 40 moves Left right by 25.
  if (alignment_ == taRightJustify) left += Width() - width;
  SetBounds(left, Top(), width, rc.bottom - rc.top);
}

void TCustomLabel::SetAlignment(TAlignment value) {
  alignment_ = value;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout value) {
  layout_ = value;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool value) {
  wordWrap_ = value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetAutoSize(bool value) {
  autoSize_ = value;
  AdjustBounds();
}

void TCustomLabel::SetTransparent(bool value) {
  transparent_ = value;
  SetControlStyle(value ? ControlStyle() & ~csOpaque : ControlStyle() | csOpaque);
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool value) {
  showAccelChar_ = value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* control) {
  // The label stops watching the old control before it watches the new one, so it is told only of
  // the freeing of the control it names.
  if (focusControl_) focusControl_->RemoveFreeNotification(this);
  focusControl_ = control;
  if (control) control->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  // Forgetting a freed control keeps CMDialogChar from reaching it.
  if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
}

void TCustomLabel::Dispatch(TMessage& m) {
  using B = TBaseCall;
  static constexpr TMessageEntry<TCustomLabel> table[] = {
      {CM_TEXTCHANGED, B::Instead, &TCustomLabel::TextOrFontChanged},
      {CM_FONTCHANGED, B::Instead, &TCustomLabel::TextOrFontChanged},
      {CM_DIALOGCHAR, B::Instead, &TCustomLabel::CMDialogChar},
  };
  DispatchMessageTable<TGraphicControl>(this, table, m);
}

void TCustomLabel::TextOrFontChanged(TMessage&) {
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::CMDialogChar(TMessage& m) {
  // Acts only when the key matches the caption's accelerator and the target can take the focus.
  if (focusControl_ && Enabled() && showAccelChar_ && IsAccel(m.CharCode(), Caption()) &&
      focusControl_->CanFocus()) {
    focusControl_->SetFocus();
    // A result of 1 marks the key as handled by this label.
    m.Result = 1;
  }
}
