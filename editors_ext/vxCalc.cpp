// The calculator control: layout on every resize, painting through the
// painter, and the three ways a button is pressed (the mouse, a key, a
// typed character), each of which ends in the arithmetic's ButtonClick.
#include "editors_ext/vxCalc.h"

#include "editors/vxEditConsts.h"
#include "editors/vxTextEditRules.h"
#include "foundation/vxButtons.h"
#include "platform/FormStreams.h"
#include "platform/Numbers.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Messages.h"

namespace {

// A caption is centred on one line.
constexpr TvxTextFlags kCaptionFlags = vxtfAlignHCenter | vxtfAlignVCenter | vxtfSingleLine | vxtfShowPrefix;

}  // namespace

TvxCustomCalculator::TvxCustomCalculator(TComponent* owner) : TvxControl(owner) {
  SetControlStyle(csCaptureMouse | csOpaque);
  SetColor(clBtnFace);
  SetParentColor(false);
  SetTabStop(true);
  SetWantedKeys(wkAllKeys | wkArrowKeys | wkCharKeys | wkTabKey);
  // buttons_ is indexed by kind throughout (ButtonState, InvalidateButton, the mouse and key
  // handlers), so each slot's Kind must equal its index.
  for (int b = 0; b < kvxCalcButtonCount; ++b) buttons_[b].Kind = TvxCalcButtonKind(b);
  // Sized from the layout_ it starts with; the keypad is fitted to a real client area only once a
  // window exists.
  SetBounds(0, 0, layout_.Width, layout_.Height);
  CalcLayout();
}

void TvxCustomCalculator::SetAutoFontSize(bool value) {
  if (autoFontSize_ == value) return;
  autoFontSize_ = value;
  // Without a window there is no client area to fit, so only the repaint is asked for; BuildWindow
  // sizes it later.
  if (HandleAllocated()) CalcSize();
  Invalidate();
}

void TvxCustomCalculator::SetBorderStyle(TBorderStyle value) {
  if (borderStyle_ == value) return;
  borderStyle_ = value;
  // The border is a window style set in AdjustWindowParams, so it only takes effect when the
  // window is re-created.
  if (HandleAllocated()) RecreateWnd();
}

void TvxCustomCalculator::SetShowFocusRect(bool value) {
  if (showFocusRect_ == value) return;
  showFocusRect_ = value;
  // The focus frame is drawn only around the equals button, so only that area is repainted.
  InvalidateButton(cbEqual);
}

TvxLookAndFeelPainterClass TvxCustomCalculator::GetPainter() { return &TvxStandardLookAndFeelPainter::Painter(); }

void TvxCustomCalculator::HidePopup(TObject* sender, int reason) {
  if (OnHidePopup) OnHidePopup(sender, reason);
}

// --- Window ----------------------------------------------------------------------------

void TvxCustomCalculator::AdjustWindowParams(TCreateParams& params) {
  TvxControl::AdjustWindowParams(params);
  params.Style |= WS_TABSTOP;
  // Double clicks are turned off at the window class, so quick repeated clicks each arrive as a
  // separate press.
  params.WindowClass.style &= ~UINT(CS_DBLCLKS);
  // A popup never gets a border of its own. A bsSingle control gets the sunken client edge with
  // Ctl3D, else a plain border.
  if (isPopup_ || borderStyle_ != bsSingle) return;
  if (Ctl3D()) params.ExStyle |= WS_EX_CLIENTEDGE;
  else params.Style |= WS_BORDER;
}

void TvxCustomCalculator::EnabledChanged() {
  TvxControl::EnabledChanged();
  Invalidate();
}

void TvxCustomCalculator::FocusStateChanged() {
  // The equals button's look depends on focus (vxbsDefault and the focus frame), so it is
  // repainted whenever focus changes.
  InvalidateButton(cbEqual);
  TvxControl::FocusStateChanged();
}

void TvxCustomCalculator::FontPropertyChanged() {
  // A font set by code stops following the parent's font; a font read while loading leaves
  // ParentFont as it was stored.
  if (!IsLoading()) SetParentFont(false);
  TvxControl::FontPropertyChanged();
}

// --- Layout ----------------------------------------------------------------------------

// Sizes the keypad for the client area, lays it out, and fits the
// control to it.
void TvxCustomCalculator::CalcSize() {
  // SetClientSize below leads to HandleResize, which calls back into here; sizing_ stops that
  // re-entry.
  if (sizing_) return;
  int lineHeight = 0;
  if (!autoFontSize_) {
    TBitmap measure;
    measure.Canvas()->Font()->Assign(Font());
    // The line height is measured only for a fixed font. With autoFontSize_ it stays 0, and the
    // layout's FontSize is used when painting.
    lineHeight = measure.Canvas()->TextHeight("Qq");
  }
  layout_ = vxCalcLayout(ClientWidth(), ClientHeight(), autoFontSize_, lineHeight);
  CalcLayout();
  sizing_ = true;
  // The control takes the layout's size, which may differ from the client area the layout was
  // computed from.
  SetClientSize(layout_.Width, layout_.Height);
  sizing_ = false;
}

void TvxCustomCalculator::CalcLayout() {
  // Down and Grayed are cleared on every button, so any pressed look and any graying are dropped.
  // ResetCalculator then runs after all the bounds are in place.
  for (TvxButtonInfo& b : buttons_) {
    b.Bounds = layout_.Bounds[b.Kind];
    b.Down = false;
    b.Grayed = false;
    b.Text = vxCalcButtonCaption(b.Kind);
  }
  ResetCalculator();
}

// The keypad follows the size its window is given; until there is a
// window the control keeps the size it was made with, and the window's
// first size lays the keypad out.
void TvxCustomCalculator::BuildWindow() {
  TvxControl::BuildWindow();
  CalcSize();
}

void TvxCustomCalculator::HandleResize() {
  if (HandleAllocated()) CalcSize();
  TvxControl::HandleResize();
}

void TvxCustomCalculator::UpdateMemoryButtons() {
  // MC and MR are grayed exactly while the memory holds 0, and each is repainted only when its
  // state flips.
  const bool empty = Memory() == 0;
  for (TvxCalcButtonKind b : {cbMC, cbMR}) {
    if (buttons_[b].Grayed == empty) continue;
    buttons_[b].Grayed = empty;
    InvalidateButton(b);
  }
}

TvxCalcButtonKind TvxCustomCalculator::ButtonAt(int x, int y) const {
  // The first button whose bounds contain the point wins; a point between buttons gives cbNone.
  for (const TvxButtonInfo& b : buttons_)
    if (b.Bounds.Contains({x, y})) return b.Kind;
  return cbNone;
}

// --- Painting --------------------------------------------------------------------------

void TvxCustomCalculator::InvalidateButton(TvxCalcButtonKind kind) {
  // cbNone is not an index into buttons_, so it is ignored.
  if (kind != cbNone) InvalidateArea(buttons_[kind].Bounds, false);
}

TvxButtonState TvxCustomCalculator::ButtonState(TvxCalcButtonKind kind) {
  const TvxButtonInfo& b = buttons_[kind];
  // States are checked in priority order: disabled, pressed, hot, then default. A button being
  // tracked with the mouse but dragged off is neither Down nor hot, so it shows as normal.
  if (b.Grayed || !Enabled()) return vxbsDisabled;
  if (b.Down) return vxbsPressed;
  if (kind == hotButton_ && kind != pressedButton_) return vxbsHot;
  if (kind == cbEqual && Focused()) return vxbsDefault;
  return vxbsNormal;
}

void TvxCustomCalculator::PaintControl() {
  TvxLookAndFeelPainterClass painter = GetPainter();
  TvxCanvas* canvas = vxCanvas();
  // A popup paints only its client area. A standalone control paints from its window origin over
  // its full width and height.
  painter->PaintFormClientArea(canvas, isPopup_ ? ClientRect() : TRect(0, 0, Width(), Height()));
  canvas->AssignFontObject(Font());
  if (autoFontSize_) {
    canvas->FontObject()->SetSize(layout_.FontSize);
    // Automatic font sizes above 9 are bold; at 9 or below the control font's style is kept.
    if (layout_.FontSize > 9) canvas->FontObject()->SetStyle(TFontStyles(fsBold));
  }
  for (const TvxButtonInfo& b : buttons_) PaintButton(painter, canvas, b);
  if (showFocusRect_ && Focused()) {
    const TRect& r = buttons_[cbEqual].Bounds;
    // Inset by 3 on every side, so equals bounds of (10,10)-(50,40) give a frame of
    // (13,13)-(47,37).
    canvas->DrawFocusFrame(TRect(r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3));
  }
  TvxControl::PaintControl();
}

// The painter draws the button; the caption is the calculator's own, in
// the colour of its kind. A colour that cannot be read on the button's
// face moves until it can.
void TvxCustomCalculator::PaintButton(TvxLookAndFeelPainterClass painter, TvxCanvas* canvas, const TvxButtonInfo& b) {
  const TvxButtonState state = ButtonState(b.Kind);
  // The painter draws only the face, with an empty caption. The text is output below, so its
  // colour and shift are the calculator's own.
  painter->PaintPushButton(canvas, b.Bounds, "", state, true, clDefault, clDefault, false);
  TRect r = b.Bounds;
  if (state == vxbsPressed) {
    const int shift = painter->ButtonPressedTextShift();
    // A pressed caption moves right and down by the painter's text shift.
    r = vxShiftedRect(r, shift, shift);
  }
  const bool enabled = state != vxbsDisabled;
  TColor color = painter->CalculatorButtonTextColor(b.Kind);
  // Only enabled captions are adjusted. A disabled one keeps its kind's colour, and OutputText is
  // told to draw it disabled.
  if (enabled) color = vxReadableTextColor(color, painter->ButtonFaceColor(state));
  canvas->FontObject()->SetColor(color);
  canvas->BrushObject()->SetStyle(bsClear);
  canvas->OutputText(b.Text, r, kCaptionFlags, enabled);
  // The brush is set back to solid, so later painting on the shared canvas fills again.
  canvas->BrushObject()->SetStyle(bsSolid);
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

// A memory change is the only place here that grays or ungrays MC and MR.
void TvxCustomCalculator::MemoryChanged() { UpdateMemoryButtons(); }

void TvxCustomCalculator::Beep() { MessageBeep(0); }

// --- Clipboard -------------------------------------------------------------------------

void TvxCustomCalculator::CopyToClipboard() { Clipboard()->SetAsText(GetDisplayText()); }

void TvxCustomCalculator::PasteFromClipboard() {
  // Clipboard contents without text are ignored.
  if (Clipboard()->HasText()) PasteText(Clipboard()->AsText());
}

// --- Mouse -----------------------------------------------------------------------------

// A calculator in a popup leaves the focus where it is; one without a
// form takes it all the same.
bool TvxCustomCalculator::CanFocusOnClick() {
  // At design time a click never takes the focus. Otherwise the control must accept focus and be
  // able to take it, unless it has no parent form.
  return !isPopup_ && !IsInDesignMode() && AcceptsFocus() && (CanFocus() || !GetParentForm(this));
}

void TvxCustomCalculator::HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TvxControl::HandleMouseDown(button, shift, x, y);
  // Only the left mouse button presses keypad buttons; other buttons only reach the base handler.
  if (button != mbLeft) return;
  const TvxCalcButtonKind hit = ButtonAt(x, y);
  // A click between buttons, or on a grayed MC or MR button, starts no press.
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
    // While tracking, the pressed button shows down only while the pointer is over it. A repaint
    // happens only when that changes.
    if (pressed.Down == (hit == pressedButton_)) return;
    pressed.Down = !pressed.Down;
    InvalidateButton(pressedButton_);
    return;
  }
  // There is no hot tracking when the painter does not support it, when the control is disabled,
  // while dragging, or while the pointer stays over the same button.
  if (!GetPainter()->CanHotTrackButtons() || !Enabled() || Dragging() || hit == hotButton_) return;
  const TvxCalcButtonKind old = hotButton_;
  hotButton_ = hit;
  // Both the button left and the button entered are repainted; cbNone and grayed buttons are
  // skipped.
  for (TvxCalcButtonKind b : {old, hit})
    if (b != cbNone && !buttons_[b].Grayed) InvalidateButton(b);
}

void TvxCustomCalculator::HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TvxControl::HandleMouseUp(button, shift, x, y);
  // A release with no press started here does nothing.
  if (pressedButton_ == cbNone) return;
  const TvxCalcButtonKind pressed = pressedButton_;
  const bool wasDown = buttons_[pressed].Down;
  tracking_ = false;
  pressedButton_ = cbNone;
  buttons_[pressed].Down = false;
  InvalidateButton(pressed);
  // The click fires only if the pointer was still over the pressed button at release and the left
  // button was released. The tracking state is reset before ButtonClick runs.
  if (wasDown && button == mbLeft) ButtonClick(pressed);
}

void TvxCustomCalculator::NotifyMouseLeave(TControl* control) {
  // Leaving the control clears the hot button, so no button stays highlighted.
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
  // A new key while another is held first releases the older button's look, so only one button
  // shows as key-held.
  if (keyButton_ != cbNone) {
    buttons_[keyButton_].Down = false;
    InvalidateButton(keyButton_);
  }
  keyButton_ = kind;
  buttons_[kind].Down = true;
  InvalidateButton(kind);
  // Update paints the pressed look at once, before the button's work runs.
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
    // With Ctrl held, C presses no button. R, L, M and P press memory buttons with Ctrl, and R
    // alone presses cbRev.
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
  // Character codes 22 and 3 paste and copy. The character then still goes through the button
  // lookup below.
  if (key == 22) PasteFromClipboard();
  else if (key == 3) CopyToClipboard();
  const TvxCalcButtonKind kind = vxCalcButtonForChar(key);
  if (kind == cbNone) return;
  PressKeyButton(kind);
  // PressKeyButton leaves cbBack out, so it runs here on every backspace character. It runs even
  // when its button is already shown down.
  if (kind == cbBack) ButtonClick(cbBack);
}

void TvxCustomCalculator::KeyUp(uint16_t& key, TShiftState shift) {
  TvxControl::KeyUp(key, shift);
  // Any key release frees the key-held button, not only the key that pressed it.
  if (keyButton_ == cbNone) return;
  buttons_[keyButton_].Down = false;
  InvalidateButton(keyButton_);
  keyButton_ = cbNone;
}

// --- The calculator in the editor's popup ------------------------------------------------

TvxPopupCalculator::TvxPopupCalculator(TComponent* owner) : TvxCustomCalculator(owner) { isPopup_ = true; }

// With no editor attached the display is empty, and SetDisplayText changes nothing.
String TvxPopupCalculator::GetDisplayText() { return edit_ ? edit_->GetDisplayText() : String(); }

void TvxPopupCalculator::SetDisplayText(const String& text) {
  if (edit_) edit_->ApplyCalculatorText(text);
}

TvxLookAndFeelPainterClass TvxPopupCalculator::GetPainter() {
  if (!edit_) return TvxCustomCalculator::GetPainter();
  TvxLookAndFeel* lookAndFeel = edit_->Style()->GetLookAndFeel();
  // A skin painter takes precedence; otherwise the painter comes from the look-and-feel's buttons
  // painter.
  if (TvxLookAndFeelPainterClass skin = lookAndFeel->SkinPainter()) return skin;
  return vxButtonsPainterClassFor(lookAndFeel);
}

void TvxPopupCalculator::LockChanges(bool lock, bool changed) {
  if (edit_) edit_->LockChangeEvents(lock, changed);
}

void TvxPopupCalculator::KeyDown(uint16_t& key, TShiftState shift) {
  TvxCustomCalculator::KeyDown(key, shift);
  if (!edit_) return;
  // Only Alt on its own counts, so Alt+Shift+Down does not close the popup.
  const bool alt = (shift & (ssAlt | ssShift | ssCtrl)) == ssAlt;
  switch (key) {
    case VK_TAB: edit_->HandleCalculatorTab(key, shift); break;
    // The base KeyDown has already pressed equals for Enter, so the result is computed before the
    // popup closes with accept.
    case VK_RETURN: HidePopup(this, pcrAccept); break;
    case VK_ESCAPE: HidePopup(this, pcrCancel); break;
    case VK_UP:
    case VK_DOWN:
      if (alt) HidePopup(this, pcrToggle);
      break;
    case VK_F4:
      // F4 toggles the popup unless Alt is held.
      if (!(shift & ssAlt)) HidePopup(this, pcrToggle);
      break;
    case VK_INSERT:
      // Shift+Insert pastes and Ctrl+Insert copies; with both held, Shift wins.
      if (shift & ssShift) PasteFromClipboard();
      else if (shift & ssCtrl) CopyToClipboard();
      break;
    default: break;
  }
}

void TvxPopupCalculator::KeyPress(char& key) {
  // The key is read before the base call, which takes it by reference and may change it.
  const bool equal = key == '=';
  TvxCustomCalculator::KeyPress(key);
  // With QuickClose, typing = both computes the result (through the base) and accepts the popup.
  if (equal && edit_ && edit_->GetActiveProperties()->QuickClose()) HidePopup(this, pcrAccept);
}

// --- Calculator editor properties --------------------------------------------------------

// --- Assigned flags ----------------------------------------------------------------------

void TvxCalcEditPropertiesValues::Assign(const TPersistent* source) {
  BeginPropertiesUpdate();
  TvxTextEditPropertiesValues::Assign(source);
  // The precision flag is copied only from another calculator values object; any other source
  // leaves it untouched by this step.
  if (auto* other = dynamic_cast<const TvxCalcEditPropertiesValues*>(source)) SetPrecision(other->precision_);
  EndPropertiesUpdate();
}

void TvxCalcEditPropertiesValues::ClearAssignedFlags() {
  BeginPropertiesUpdate();
  TvxTextEditPropertiesValues::ClearAssignedFlags();
  SetPrecision(false);
  EndPropertiesUpdate();
}

void TvxCalcEditPropertiesValues::SetPrecision(bool value) {
  // Setting the same flag again sends no notification.
  if (precision_ == value) return;
  precision_ = value;
  NotifyPropertiesChanged();
}

// --- Properties --------------------------------------------------------------------------

TvxCustomEditClass TvxCustomCalcEditProperties::GetEditControlClass() { return TvxCalcEdit::ClassInfo(); }

TvxCustomCalcEditProperties::TvxCustomCalcEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomPopupEditProperties(owner, cls) {
  SetPopupSizeable(false);
  SetImmediateDropDown(false);
}

void TvxCustomCalcEditProperties::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxCustomCalcEditProperties*>(source);
  // A source of another class gives only the base's values.
  if (!other) return TvxCustomPopupEditProperties::Assign(source);
  BeginPropertiesUpdate();
  TvxCustomPopupEditProperties::Assign(source);
  SetBeepOnError(other->beepOnError_);
  // The flag is cleared first, so a source without an assigned precision leaves this one
  // unassigned, falling back to the default.
  AssignedValues()->SetPrecision(false);
  if (other->PrecisionAssigned()) SetPrecision(other->precision_);
  SetQuickClose(other->quickClose_);
  SetScientificFormat(other->scientificFormat_);
  SetUseThousandSeparator(other->useThousandSeparator_);
  EndPropertiesUpdate(true);
}

void TvxCustomCalcEditProperties::SetBeepOnError(bool value) {
  if (beepOnError_ == value) return;
  beepOnError_ = value;
  SignalChange();
}

int TvxCustomCalcEditProperties::Precision() const {
  // An assigned precision wins. Otherwise the default values provider's precision is used, or 15
  // without a provider. vxCalcEditPrecision then adjusts whichever value was chosen.
  const int precision = PrecisionAssigned() ? precision_
                        : DefaultValuesProvider() ? DefaultValuesProvider()->GetPrecisionDefault()
                                                  : 15;
  return vxCalcEditPrecision(precision);
}

void TvxCustomCalcEditProperties::SetPrecision(int value) {
  // Clamped, so 300 becomes 255 and -1 becomes 0. An equal value is skipped only when it is
  // already assigned, so setting the default value explicitly still marks it assigned.
  value = std::clamp(value, 0, 255);
  if (PrecisionAssigned() && precision_ == value) return;
  BeginPropertiesUpdate();
  AssignedValues()->SetPrecision(true);
  precision_ = value;
  SignalChange();
  EndPropertiesUpdate(true);
}

void TvxCustomCalcEditProperties::SetQuickClose(bool value) {
  if (quickClose_ == value) return;
  quickClose_ = value;
  SignalChange();
}

void TvxCustomCalcEditProperties::SetScientificFormat(bool value) {
  if (scientificFormat_ == value) return;
  scientificFormat_ = value;
  SignalChange();
}

void TvxCustomCalcEditProperties::SetUseThousandSeparator(bool value) {
  if (useThousandSeparator_ == value) return;
  useThousandSeparator_ = value;
  SignalChange();
}

bool TvxCustomCalcEditProperties::IsEditValueValid(const Variant& value) {
  // Null and any number are valid. A string is valid only when it is empty or parses as a float,
  // so "1.5" passes and "abc" fails. Any other variant type fails.
  if (VarIsNull(value) || VarIsNumeric(value)) return true;
  if (!VarIsStr(value)) return false;
  const String text = VarToStr(value);
  double number;
  return text.empty() || TryStrToFloat(text, number);
}

void TvxCustomCalcEditProperties::ValidateDisplayValueFor(Variant& value, String& message, bool& error,
                                                           TvxCustomEdit* edit) {
  // error is reset before the base validates, so a true passed in by the caller does not survive.
  error = false;
  TvxCustomPopupEditProperties::ValidateDisplayValueFor(value, message, error, edit);
}

Variant TvxCustomCalcEditProperties::PrepareDisplayValue(const Variant& value, bool focused) {
  // Null, Empty and the empty string all show as empty text.
  if (VarIsNull(value) || VarIsEmpty(value) || (VarIsStr(value) && VarToStr(value).empty())) return Variant(String());
  double number;
  if (VarIsNumeric(value)) {
    number = value.AsDouble();
  } else if (!TryStrToFloat(VarToStr(value), number)) {
    // Text that is not a number is shown as it is.
    return Variant(VarToStr(value));
  }
  // The display format applies only while the editor is unfocused. When focused, or with no
  // format, the number is written with the precision, scientific and thousand-separator settings.
  const String format = focused ? String() : GetDisplayFormat();
  if (!format.empty()) return Variant(FormatFloat(format, number));
  return Variant(vxCalcEditValueText(number, Precision(), scientificFormat_, UsesThousandSeparator(true)));
}

// --- Calculator editor -------------------------------------------------------------------

// The popup window that holds the calculator is made as the editor's
// construction ends, through CreatePopupWindow, which puts the calculator
// in it.
TvxCustomCalcEdit::TvxCustomCalcEdit(TComponent* owner, TvxCustomEditClass cls, bool inplace)
    : TvxCustomPopupEdit(owner, cls, inplace) {
  // Starts at the value 0, before the calculator exists.
  SetValue(0);
  calculator_ = new TvxPopupCalculator(this);
  calculator_->SetSubComponent(true);
  calculator_->SetEdit(this);
  calculator_->SetVisible(false);
  calculator_->SetAutoFontSize(false);
  // The calculator's close requests (Enter, Escape, Alt+Up or Alt+Down, F4) become the editor's
  // popup close, with the same reason.
  calculator_->OnHidePopup = [this](TObject*, int reason) { CloseHostedPopup(TvxPopupCloseReason(reason)); };
  GetActiveProperties()->SetPopupControl(calculator_);
}

// The window does not capture the focus and holds the calculator; opened,
// the calculator as the popup control is the control it focuses.
void TvxCustomCalcEdit::CreatePopupWindow() {
  TvxCustomPopupEdit::CreatePopupWindow();
  PopupWindow()->SetTakesFocus(false);
  calculator_->SetParent(PopupWindow());
}

// The calculator goes before the popup window that holds it.
TvxCustomCalcEdit::~TvxCustomCalcEdit() {
  // Cleared first, so the properties are not left pointing at the deleted calculator.
  if (GetActiveProperties()->PopupControl() == calculator_) GetActiveProperties()->SetPopupControl(nullptr);
  RestorePopupControl();
  delete calculator_;
  calculator_ = nullptr;
}

double TvxCustomCalcEdit::Value() {
  const Variant v = GetEditValue();
  // Null, Empty and empty text read as 0; other text is parsed with StrToFloat.
  if (VarIsNull(v) || VarIsEmpty(v) || (VarIsStr(v) && VarToStr(v).empty())) return 0;
  return VarIsStr(v) ? StrToFloat(VarToStr(v)) : v.AsDouble();
}

void TvxCustomCalcEdit::SetValue(double value) { TvxCustomEdit::AssignEditValue(Variant(value)); }

Variant TvxCustomCalcEdit::GetEditingValue() {
  Variant value;
  // The editing value is the display text parsed back exactly as NormalizeEditValue parses it.
  NormalizeEditValue(Variant(GetDisplayText()), value, true);
  return value;
}

void TvxCustomCalcEdit::NormalizeEditValue(const Variant& display, Variant& value, bool) {
  String text = VarToStr(display);
  // Separators are removed before parsing; with ',' as the separator, "1,234.5" becomes "1234.5".
  if (GetActiveProperties()->UsesThousandSeparator(true)) vxRemoveThousandSeparators(text);
  double number;
  // Blank or unparsable text becomes Null, not 0.
  value = Trim(text).empty() || !TryStrToFloat(text, number) ? Null() : Variant(number);
}

bool TvxCustomCalcEdit::IsCharValidForValue(char c) {
  return vxCalcEditAcceptsChar(GetDisplayText(), GetSelectionStart(), GetSelectionLength(), c);
}

void TvxCustomCalcEdit::HandleEditKeyPress(char& key) {
  // Either '.' or ',' is entered as the locale's decimal separator, so both keys type a decimal
  // point.
  if (key == '.' || key == ',') key = FormatSettings().DecimalSeparator;
  // Control characters (codes below 32) skip the check. A rejected printable character is
  // swallowed by setting key to 0, with a beep when BeepOnError is on.
  if ((unsigned char)key >= 32 && !IsCharValidForValue(key)) {
    key = 0;
    if (GetActiveProperties()->BeepOnError()) MessageBeep(0);
    return;
  }
  TvxCustomPopupEdit::HandleEditKeyPress(key);
}

void TvxCustomCalcEdit::PasteClipboardText() {
  // The paste goes through the calculator, so the text is read as the calculator reads it, and
  // only when editing is permitted.
  if (AskEditPermission()) calculator_->PasteFromClipboard();
}

void TvxCustomCalcEdit::ApplyCalculatorText(const String& text) {
  if (!AskEditPermission()) return;
  TvxCustomTextEdit::ApplyValidatedDisplayValue(Variant(text));
  // Text the calculator applies marks the editor as modified, as typing would.
  SetModifiedAfterEnter(true);
}

bool TvxCustomCalcEdit::CanShowPopup() {
  // A read-only editor, or one without data available, does not open the calculator.
  return !GetActiveProperties()->GetReadOnly() && DataBinding()->HasDataAvailable();
}

void TvxCustomCalcEdit::PreparePopup() {
  TvxCustomPopupEdit::PreparePopup();
  GetActiveProperties()->SetPopupControl(calculator_);
  // Both are saved so that a cancelled popup can restore the text and the modified flag.
  textBeforePopup_ = GetDisplayText();
  modifiedBeforePopup_ = ModifiedAfterEnter();
}

// The calculator takes the editor's font and is laid out for it, which
// also forgets its memory and pending operation.
void TvxCustomCalcEdit::ApplyPopupWindowSettings() {
  TvxCustomPopupEdit::ApplyPopupWindowSettings();
  calculator_->HandleNeeded();
  calculator_->Font()->Assign(GetStyledFont());
  // The font-change message makes the calculator handle the new font before CalcSize measures with
  // it.
  calculator_->Perform(CM_FONTCHANGED, 0, 0);
  calculator_->CalcSize();
}

void TvxCustomCalcEdit::PopupWindowShown(TObject* sender) {
  TvxCustomPopupEdit::PopupWindowShown(sender);
  calculator_->ResetKeyButton();
}

// A cancelled popup gives the text back as it was before the calculator
// worked on it (the calculator's own Escape clears it on the way out, and
// the value it stood for would be lost). An error left in the text is the
// value 0. Any other result is taken as the drop-down editor takes a
// popup's value: posted at once with ImmediatePost, else when the editor
// validates its text (Enter, leaving it).
void TvxCustomCalcEdit::PopupWindowClosed(TObject* sender) {
  // The text is restored only when it actually differs, so a cancel that changed nothing leaves
  // the modified flag as it is.
  if (CloseReason() == pcrCancel && GetDisplayText() != textBeforePopup_) {
    TvxCustomTextEdit::ApplyValidatedDisplayValue(Variant(textBeforePopup_));
    StoreModifiedAfterEnterFlag(modifiedBeforePopup_);
  }
  // An error text, whether left by the calculator or restored, becomes the value 0.
  if (GetDisplayText() == vxFetchResString(svxSCalcError)) SetEditValue(Variant(0));
  if (GetActiveProperties()->AutoSelect()) {
    SelectAllText();
  } else {
    SetSelectionStart(int(GetDisplayText().size()));
    SetSelectionLength(0);
  }
  TvxCustomPopupEdit::PopupWindowClosed(sender);
}

// A locale format change reaches the editor by itself (its display is
// refreshed in the new format); the properties' report of it changes
// nothing of the calculator.
void TvxCustomCalcEdit::HandlePropertiesChange(TObject* sender) {
  if (GetActiveProperties()->IsFormatChanging()) return;
  TvxCustomPopupEdit::HandlePropertiesChange(sender);
  if (!InnerEdit() || !calculator_) return;
  TvxCustomCalcEditProperties* p = GetActiveProperties();
  calculator_->SetBeepOnError(p->BeepOnError());
  calculator_->SetPrecision(uint8_t(p->Precision()));
  if (p->PopupControl() != calculator_) {
    // The popup control is put back without a change report. The lock is then returned to the
    // properties' update-lock state, so this handler is not re-run by its own change.
    const bool locked = p->IsUpdateLocked();
    p->SetChangeNotificationLocked(true);
    p->SetPopupControl(calculator_);
    p->SetChangeNotificationLocked(locked);
  }
}

void TvxCustomCalcEdit::ReapplyDisplayFormat() { DataBinding()->RefreshEditDisplay(); }

// Refreshing on enter and exit switches the display between the focused text, written without
// DisplayFormat, and the formatted text (see PrepareDisplayValue).
void TvxCustomCalcEdit::DoEnter() {
  ReapplyDisplayFormat();
  TvxCustomPopupEdit::DoEnter();
}

void TvxCustomCalcEdit::DoExit() {
  TvxCustomPopupEdit::DoExit();
  ReapplyDisplayFormat();
}

// --- Class descriptions ------------------------------------------------------------------

TClass TvxCalcEditPropertiesValuesClass() {
  using V = TvxCalcEditPropertiesValues;
  // Here Precision is the assigned flag, so it is stored as a boolean.
  static const TClassInfo info("TvxCalcEditPropertiesValues", TvxTextEditPropertiesValuesClass(),
                               {BooleanProp<V>("Precision", &V::Precision, &V::SetPrecision, false)});
  return &info;
}

namespace {

// Both calculator properties classes use this factory, so their AssignedValues carry the Precision
// flag.
std::unique_ptr<TvxCustomEditPropertiesValues> CreateCalcValues(TvxCustomEditProperties* owner) {
  return std::make_unique<TvxCalcEditPropertiesValues>(owner);
}

}  // namespace

TvxCustomEditPropertiesClass TvxCustomCalcEditProperties::ClassInfo() {
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomCalcEditProperties", TvxCustomPopupEditProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<TvxCustomCalcEditProperties>(owner); },
      CreateCalcValues);
  return &info;
}

TvxCustomEditPropertiesClass TvxCalcEditProperties::ClassInfo() {
  using P = TvxCalcEditProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxCalcEditProperties", TvxCustomCalcEditProperties::ClassInfo(),
      [] {
        std::vector<TPropInfo> rows = vxTextEditPublishedProperties(
            {"Alignment", "AssignedValues", "AutoSelect", "ClearKey", "ImeMode", "ImeName", "ImmediatePost",
             "ReadOnly", "UseLeftAlignmentOnEditing"});
        rows.insert(rows.end(),
                    {
                        // A calculator validates on Enter unless told not to.
                        BooleanProp<P>("ValidateOnEnter", [](const P& p) { return p.ValidateOnEnter(); },
                                       [](P& p, bool v) { p.SetValidateOnEnter(v); }, true),
                        vxNumericEditPublishedProperties({"DisplayFormat"}).front(),
                        BooleanProp<P>("BeepOnError", &P::BeepOnError, &P::SetBeepOnError, true),
                        vxButtonGlyphProperty(),
                        StoredWhen<P>(IntegerProp<P>("Precision", &P::Precision, &P::SetPrecision),
                                      [](const P& p) { return p.PrecisionAssigned(); }),
                        BooleanProp<P>("QuickClose", &P::QuickClose, &P::SetQuickClose, false),
                        BooleanProp<P>("ScientificFormat", &P::ScientificFormat, &P::SetScientificFormat, false),
                        BooleanProp<P>("UseThousandSeparator", &P::UseThousandSeparator,
                                       &P::SetUseThousandSeparator, false),
                    });
        return rows;
      }(),
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      CreateCalcValues);
  return &info;
}

TvxCustomEditClass TvxCustomCalcEdit::ClassInfo() {
  static const TvxEditClassInfo info("TvxCustomCalcEdit", TvxCustomPopupEdit::ClassInfo(), {}, {},
                                     TvxCustomCalcEditProperties::ClassInfo(),
                                     [](TComponent* owner) { return new TvxCustomDropDownInnerEdit(owner); });
  return &info;
}

TvxCustomEditClass TvxCalcEdit::ClassInfo() {
  using E = TvxCalcEdit;
  static const TvxEditClassInfo info(
      "TvxCalcEdit", TvxCustomCalcEdit::ClassInfo(),
      {
          ObjectProp<E>("Properties", &E::Properties),
          StoredWhen<E>(FloatProp<E>("Value", [](const E& e) { return const_cast<E&>(e).Value(); },
                                     [](E& e, double v) { e.SetValue(v); }),
                        [](const E& e) { return const_cast<E&>(e).Value() != 0; }),
      },
      [](TComponent* owner) { return new TvxCalcEdit(owner); }, TvxCalcEditProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomDropDownInnerEdit(owner); });
  return &info;
}

// --- Filter helper and module ------------------------------------------------------------

TvxCustomFilterEditHelperClass TvxFilterCalcEditHelper::ClassInfo() {
  static const TvxFilterCalcEditHelper helper;
  static const TvxFilterEditHelperClassInfo info("TvxFilterCalcEditHelper", TvxFilterMaskEditHelper::ClassInfo(),
                                                 helper);
  return &info;
}

void TvxFilterCalcEditHelper::PrepareFilterProperties(TvxCustomEditProperties* properties,
                                                      const TvxCustomEditProperties& source, bool keep) const {
  TvxFilterMaskEditHelper::PrepareFilterProperties(properties, source, keep);
  // Filter editors get QuickClose, so typing = accepts the popup at once.
  if (auto* calc = dynamic_cast<TvxCustomCalcEditProperties*>(properties)) calc->SetQuickClose(true);
}

void vxCalcEditInitialize() {
  RegisterPersistentClasses(
      {TvxCalcEditProperties::ClassInfo(), TvxCalcEditPropertiesValuesClass(), TvxCalcEdit::ClassInfo()});
  vxRegisteredEditPropertiesList().Register(TvxCalcEditProperties::ClassInfo(),
                                            vxFetchResString(svxSEditRepositoryCalcItem));
  vxFilterEditsController().RegisterHelper(TvxCalcEditProperties::ClassInfo(), TvxFilterCalcEditHelper::ClassInfo());
}

void vxCalcEditFinalize() {
  // The filter helper is unregistered before the repository item, the reverse of the order used in
  // initialization.
  vxFilterEditsController().UnregisterHelper(TvxCalcEditProperties::ClassInfo(), TvxFilterCalcEditHelper::ClassInfo());
  vxRegisteredEditPropertiesList().Unregister(TvxCalcEditProperties::ClassInfo());
}
