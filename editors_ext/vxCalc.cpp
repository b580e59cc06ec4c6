// The calculator control: layout on every resize, painting through the
// painter, and the three ways a button is pressed (the mouse, a key, a
// typed character), each of which ends in the arithmetic's ButtonClick.
#include "editors_ext/vxCalc.h"

#include "platform/ui/Clipboard.h"
#include "platform/ui/Messages.h"

TvxCustomCalculator::TvxCustomCalculator(TComponent* owner) : TvxControl(owner) {
  SetControlStyle(csCaptureMouse | csOpaque);
  SetColor(clBtnFace);
  SetParentColor(false);
  SetTabStop(true);
  SetWantedKeys(wkAllKeys | wkArrowKeys | wkCharKeys | wkTabKey);
  for (int b = 0; b < kvxCalcButtonCount; ++b) buttons_[b].Kind = TvxCalcButtonKind(b);
  SetBounds(0, 0, layout_.Width, layout_.Height);
  CalcSize();
}

void TvxCustomCalculator::SetAutoFontSize(bool value) {
  if (autoFontSize_ == value) return;
  autoFontSize_ = value;
  CalcSize();
  Invalidate();
}

void TvxCustomCalculator::SetBorderStyle(TBorderStyle value) {
  if (borderStyle_ == value) return;
  borderStyle_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TvxCustomCalculator::SetShowFocusRect(bool value) {
  if (showFocusRect_ == value) return;
  showFocusRect_ = value;
  InvalidateButton(cbEqual);
}

void TvxCustomCalculator::HidePopup(TObject* sender, int reason) {
  if (OnHidePopup) OnHidePopup(sender, reason);
}

// --- Window ----------------------------------------------------------------------------

void TvxCustomCalculator::AdjustWindowParams(TCreateParams& params) {
  TvxControl::AdjustWindowParams(params);
  params.Style |= WS_TABSTOP;
  params.WindowClass.style &= ~UINT(CS_DBLCLKS);
  if (isPopup_ || borderStyle_ != bsSingle) return;
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TvxCustomCalculator::Dispatch(TMessage& message) {
  static const TMessageEntry<TvxCustomCalculator> table[] = {
      {CM_ENABLEDCHANGED, TBaseCall::Before, &TvxCustomCalculator::HandleEnabledChanged},
  };
  DispatchMessageTable<TvxControl>(this, table, message);
}

void TvxCustomCalculator::FocusStateChanged() {
  InvalidateButton(cbEqual);
  TvxControl::FocusStateChanged();
}

void TvxCustomCalculator::FontPropertyChanged() {
  if (!IsLoading()) SetParentFont(false);
  TvxControl::FontPropertyChanged();
}

// --- Layout ----------------------------------------------------------------------------

// Lays the buttons out for the client size, resets them and the
// arithmetic, and fits the control to the keypad.
void TvxCustomCalculator::CalcSize() {
  if (sizing_) return;
  int lineHeight = 0;
  if (!autoFontSize_) {
    TBitmap measure;
    measure.Canvas()->Font()->Assign(Font());
    lineHeight = measure.Canvas()->TextHeight("Qq");
  }
  layout_ = vxCalcLayout(ClientWidth(), ClientHeight(), autoFontSize_, lineHeight);
  for (TvxButtonInfo& b : buttons_) {
    b.Bounds = layout_.Bounds[b.Kind];
    b.Down = false;
    b.Grayed = false;
    b.Text = vxCalcButtonCaption(b.Kind);
  }
  ResetCalculator();
  sizing_ = true;
  SetClientSize(layout_.Width, layout_.Height);
  sizing_ = false;
}

void TvxCustomCalculator::HandleResize() {
  CalcSize();
  TvxControl::HandleResize();
}

void TvxCustomCalculator::UpdateMemoryButtons() {
  const bool empty = Memory() == 0;
  for (TvxCalcButtonKind b : {cbMC, cbMR}) {
    if (buttons_[b].Grayed == empty) continue;
    buttons_[b].Grayed = empty;
    InvalidateButton(b);
  }
}

TvxCalcButtonKind TvxCustomCalculator::ButtonAt(int x, int y) const {
  for (const TvxButtonInfo& b : buttons_)
    if (b.Bounds.Contains({x, y})) return b.Kind;
  return cbNone;
}

// --- Painting --------------------------------------------------------------------------

void TvxCustomCalculator::InvalidateButton(TvxCalcButtonKind kind) {
  if (kind != cbNone) InvalidateArea(buttons_[kind].Bounds, false);
}

TvxButtonState TvxCustomCalculator::ButtonState(TvxCalcButtonKind kind) {
  const TvxButtonInfo& b = buttons_[kind];
  if (b.Grayed || !Enabled()) return vxbsDisabled;
  if (b.Down) return vxbsPressed;
  if (kind == hotButton_ && kind != pressedButton_) return vxbsHot;
  if (kind == cbEqual && Focused()) return vxbsDefault;
  return vxbsNormal;
}

void TvxCustomCalculator::PaintControl() {
  TvxLookAndFeelPainterClass painter = GetPainter();
  TvxCanvas* canvas = vxCanvas();
  painter->PaintFormClientArea(canvas, isPopup_ ? ClientRect() : TRect(0, 0, Width(), Height()));
  canvas->AssignFontObject(Font());
  if (autoFontSize_) {
    canvas->FontObject()->SetSize(layout_.FontSize);
    canvas->FontObject()->SetStyle(layout_.FontSize > 9 ? TFontStyles(fsBold) : TFontStyles());
  }
  for (const TvxButtonInfo& b : buttons_)
    painter->PaintPushButton(canvas, b.Bounds, b.Text, ButtonState(b.Kind), true, clDefault,
                             painter->CalculatorButtonTextColor(b.Kind), false);
  if (showFocusRect_ && Focused()) {
    const TRect& r = buttons_[cbEqual].Bounds;
    canvas->DrawFocusFrame(TRect(r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3));
  }
  TvxControl::PaintControl();
}

// --- The arithmetic's hooks ------------------------------------------------------------

void TvxCustomCalculator::ButtonClicking(TvxCalcButtonKind& button) {
  if (OnButtonClick) OnButtonClick(this, button);
}

void TvxCustomCalculator::DisplayChanged() {
  if (OnDisplayChange) OnDisplayChange(this);
}

void TvxCustomCalculator::ResultShown() {
  if (OnResult) OnResult(this);
}

void TvxCustomCalculator::MemoryChanged() { UpdateMemoryButtons(); }

void TvxCustomCalculator::Beep() { MessageBeep(0); }

// --- Clipboard -------------------------------------------------------------------------

void TvxCustomCalculator::CopyToClipboard() { Clipboard()->SetAsText(GetDisplayText()); }

void TvxCustomCalculator::PasteFromClipboard() {
  if (Clipboard()->HasText()) PasteText(Clipboard()->AsText());
}

// --- Mouse -----------------------------------------------------------------------------

void TvxCustomCalculator::HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TvxControl::HandleMouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  const TvxCalcButtonKind hit = ButtonAt(x, y);
  if (hit == cbNone || buttons_[hit].Grayed) return;
  tracking_ = true;
  pressedButton_ = hit;
  buttons_[hit].Down = true;
  InvalidateButton(hit);
}

void TvxCustomCalculator::HandleMouseMove(TShiftState shift, int x, int y) {
  TvxControl::HandleMouseMove(shift, x, y);
  const TvxCalcButtonKind hit = ButtonAt(x, y);
  if (tracking_) {
    TvxButtonInfo& pressed = buttons_[pressedButton_];
    if (pressed.Down == (hit == pressedButton_)) return;
    pressed.Down = !pressed.Down;
    InvalidateButton(pressedButton_);
    return;
  }
  if (!GetPainter()->CanHotTrackButtons() || !Enabled() || Dragging() || hit == hotButton_) return;
  const TvxCalcButtonKind old = hotButton_;
  hotButton_ = hit;
  for (TvxCalcButtonKind b : {old, hit})
    if (b != cbNone && !buttons_[b].Grayed) InvalidateButton(b);
}

void TvxCustomCalculator::HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TvxControl::HandleMouseUp(button, shift, x, y);
  if (pressedButton_ == cbNone) return;
  const TvxCalcButtonKind pressed = pressedButton_;
  const bool wasDown = buttons_[pressed].Down;
  tracking_ = false;
  pressedButton_ = cbNone;
  buttons_[pressed].Down = false;
  InvalidateButton(pressed);
  if (wasDown && button == mbLeft) ButtonClick(pressed);
}

void TvxCustomCalculator::NotifyMouseLeave(TControl* control) {
  if (control == this && hotButton_ != cbNone) {
    InvalidateButton(hotButton_);
    hotButton_ = cbNone;
  }
  TvxControl::NotifyMouseLeave(control);
}

// --- Keyboard --------------------------------------------------------------------------

// Shows the button a key holds down; a key held down repeats nothing, so
// the button runs only when the key first presses it. Backspace runs from
// each typed backspace character instead, so that it repeats.
void TvxCustomCalculator::PressKeyButton(TvxCalcButtonKind kind) {
  if (kind == keyButton_) return;
  if (keyButton_ != cbNone) {
    buttons_[keyButton_].Down = false;
    InvalidateButton(keyButton_);
  }
  keyButton_ = kind;
  buttons_[kind].Down = true;
  InvalidateButton(kind);
  Update();
  if (kind != cbBack) ButtonClick(kind);
}

void TvxCustomCalculator::KeyDown(uint16_t& key, TShiftState shift) {
  TvxControl::KeyDown(key, shift);
  const bool ctrl = (shift & ssCtrl) != 0;
  TvxCalcButtonKind kind = cbNone;
  switch (key) {
    case VK_RETURN: kind = cbEqual; break;
    case VK_ESCAPE: kind = cbClear; break;
    case VK_DELETE: kind = cbCancel; break;
    case VK_F9: kind = cbSign; break;
    case 'C': kind = ctrl ? cbNone : cbClear; break;
    case 'R': kind = ctrl ? cbMR : cbRev; break;
    case 'L': kind = ctrl ? cbMC : cbNone; break;
    case 'M': kind = ctrl ? cbMS : cbNone; break;
    case 'P': kind = ctrl ? cbMP : cbNone; break;
    default: break;
  }
  if (kind != cbNone) PressKeyButton(kind);
}

void TvxCustomCalculator::KeyPress(char& key) {
  TvxControl::KeyPress(key);
  if (key == 22) PasteFromClipboard();
  else if (key == 3) CopyToClipboard();
  const TvxCalcButtonKind kind = vxCalcButtonForChar(key);
  if (kind == cbNone) return;
  PressKeyButton(kind);
  if (kind == cbBack) ButtonClick(cbBack);
}

void TvxCustomCalculator::KeyUp(uint16_t& key, TShiftState shift) {
  TvxControl::KeyUp(key, shift);
  if (keyButton_ == cbNone) return;
  buttons_[keyButton_].Down = false;
  InvalidateButton(keyButton_);
  keyButton_ = cbNone;
}
