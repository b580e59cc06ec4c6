#include "framed/FmEdit.h"

#include <cmath>
#include <memory>

#include "framed/FmPopups.h"
#include "platform/Numbers.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ModalLoop.h"

namespace {

// Theme part of the combo box's drop-down button and its states.
constexpr int CP_DROPDOWNBUTTON = 1, CBXS_NORMAL = 1, CBXS_HOT = 2, CBXS_PRESSED = 3, CBXS_DISABLED = 4;
// A numeric edit that refused its text takes the focus back through this
// message, once the focus change that left it is over.
constexpr UINT CM_FMRECLAIMFOCUS = CM_BASE + 0x3F0;

// The numeric edit taking its focus back: the edit it leaves does not check
// its own range then, so two refusing edits never hand the focus to and fro.
TFmNumericEdit* reclaimingEdit = nullptr;

// Whether the program's code page holds every character of text.
bool FitsCodePage(const WideString& text) { return AnsiToWide(WideToAnsi(text)) == text; }

class TColorUpdate {
 public:
  explicit TColorUpdate(bool& flag) : flag_(flag) { flag_ = true; }
  ~TColorUpdate() { flag_ = false; }

 private:
  bool& flag_;
};

}  // namespace

// --- Framed edit -----------------------------------------------------------------------------

TFmCustomEdit::TFmCustomEdit(TComponent* owner) : TCustomMaskEdit(owner) {
  SetControlStyle((ControlStyle() & ~csSetCaption) | csCaptureMouse);
  SetAutoSize(true);
}

TFmCustomEdit::~TFmCustomEdit() = default;

void TFmCustomEdit::CreateParams(TCreateParams& p) {
  TCustomMaskEdit::CreateParams(p);
  p.Style |= WS_CLIPCHILDREN;
  p.Style &= ~DWORD(ES_MULTILINE | ES_RIGHT | ES_CENTER);
  if (alignment_ == taRightJustify) p.Style |= ES_RIGHT;
  if (alignment_ == taCenter) p.Style |= ES_CENTER;
}

namespace {

// Active for its lifetime: the common controls of version 6, named by a
// manifest in the program's resources. Only their edit shows a cue text;
// the rest of the program keeps the classic controls. Without the resource
// nothing is activated and the edit is a classic one.
class TControls6Context {
 public:
  TControls6Context() {
    static const HANDLE context = [] {
      char module[MAX_PATH] = {};
      GetModuleFileNameA(nullptr, module, MAX_PATH);
      ACTCTXA ac{};
      ac.cbSize = sizeof ac;
      ac.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID | ACTCTX_FLAG_HMODULE_VALID;
      ac.lpSource = module;
      ac.hModule = GetModuleHandleA(nullptr);
      ac.lpResourceName = "FMEDIT_CONTROLS6";
      return CreateActCtxA(&ac);
    }();
    if (context != INVALID_HANDLE_VALUE) active_ = ActivateActCtx(context, &cookie_);
  }
  ~TControls6Context() {
    if (active_) DeactivateActCtx(0, cookie_);
  }
  TControls6Context(const TControls6Context&) = delete;
  TControls6Context& operator=(const TControls6Context&) = delete;

 private:
  ULONG_PTR cookie_ = 0;
  BOOL active_ = FALSE;
};

}  // namespace

// The system's edit class is looked up and the window made inside the
// context, so that the window's default procedure is the newer edit's.
void TFmCustomEdit::CreateWnd() {
  {
    TControls6Context controls6;
    TCustomMaskEdit::CreateWnd();
  }
  if (!IsLoading()) ApplyTextHint(textHint_);
}

void TFmCustomEdit::Loaded() {
  TCustomMaskEdit::Loaded();
  ApplyStateColor();
  ChangeHotState(false, false);
  ApplyTextHint(textHint_);
}

void TFmCustomEdit::Notification(TComponent* component, TOperation operation) {
  TCustomMaskEdit::Notification(component, operation);
  if (operation == opRemove) controller_.Forget(component);
}

void TFmCustomEdit::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TFmCustomEdit::SetDisabledColor(TColor value) {
  disabledColor_ = value;
  if (!Enabled()) ApplyStateColor();
}

void TFmCustomEdit::SetFocusColor(TColor value) {
  focusColor_ = value;
  if (inControl_) ApplyStateColor();
}

void TFmCustomEdit::SetReadOnlyColor(TColor value) {
  readOnlyColor_ = value;
  if (IsReadOnly()) ApplyStateColor();
}

void TFmCustomEdit::SetReadOnlyColorOnFocus(bool value) {
  readOnlyColorOnFocus_ = value;
  if (IsReadOnly()) ApplyStateColor();
}

void TFmCustomEdit::SetReadOnly(bool value) {
  if (ReadOnly() == value) return;
  TCustomMaskEdit::SetReadOnly(value);
  ReadOnlyChanged();
}

void TFmCustomEdit::SetFrameHotTrack(bool value) {
  frameHotTrack_ = value;
  if (value) {
    SetFrameVisible(true);
    if (!IsLoading()) frameSides_ = sdAllSides;
  }
  InvalidateFrame();
  if (HandleAllocated()) Repaint();
}

void TFmCustomEdit::SetFrameVisible(bool value) {
  if (frameVisible_ == value) return;
  frameVisible_ = value;
  // The frame covers the two-pixel client edge.
  if (value) SetCtl3D(true);
  if (HandleAllocated()) RecreateWnd();
}

void TFmCustomEdit::SetFramingPreference(TFramingPreference value) {
  framingPreference_ = value;
  if (value == fpCustomFraming) InvalidateFrame();
}

void TFmCustomEdit::SetTextHint(const String& value) {
  textHint_ = value;
  if (!IsLoading()) ApplyTextHint(textHint_);
}

void TFmCustomEdit::SetTextHintVisibleOnFocus(bool value) {
  textHintVisibleOnFocus_ = value;
  if (!IsLoading()) ApplyTextHint(textHint_);
}

bool TFmCustomEdit::IsThemedFraming() const { return framingPreference_ == fpXPThemes && fm_themes::Enabled(); }

bool TFmCustomEdit::PaintsOwnFrame() const { return frameVisible_ && !IsThemedFraming(); }

void TFmCustomEdit::ApplyTextHint(const String& text) {
  if (!IsWindowsAtLeast(5) || !fm_themes::Enabled() || !HandleAllocated()) return;
  const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(size_t(std::max(n, 1)), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), n);
  SendMessageW(Handle(), EM_SETCUEBANNER, textHintVisibleOnFocus_ ? 1 : 0, LPARAM(wide.c_str()));
}

void TFmCustomEdit::ApplyStateColor() {
  if (IsLoading()) return;
  TColorUpdate update(updatingColor_);
  // A state's colour is painted over the parent's: the edit still takes
  // the parent's next colour as its normal one.
  const bool parentColor = ParentColor();
  if (!Enabled()) SetColor(disabledColor_);
  else if (inControl_) SetColor(IsReadOnly() && readOnlyColorOnFocus_ ? readOnlyColor_ : focusColor_);
  else if (IsReadOnly()) SetColor(readOnlyColor_);
  else SetColor(normalColor_);
  KeepParentColorLink(parentColor);
}

void TFmCustomEdit::ChangeHotState(bool mouse, bool value) {
  (mouse ? overControl_ : inControl_) = value;
  if (!showDropButton_) {
    if (frameHotTrack_) InvalidateFrame();
  } else if ((flatButtons_ || frameHotTrack_ || fm_themes::Enabled()) && !buttonDown_) {
    ForceNonClientPaint();
  }
  ApplyStateColor();
}

void TFmCustomEdit::InvalidateFrame() {
  if (HandleAllocated()) RedrawFrameIfVisible(Handle(), TRect(0, 0, Width(), Height()));
}

void TFmCustomEdit::ForceNonClientPaint() {
  if (HandleAllocated()) SendMessageA(Handle(), WM_NCPAINT, 1, 0);
}

TRect TFmCustomEdit::GetEditClientRect() {
  RECT client{};
  if (HandleAllocated()) GetClientRect(Handle(), &client);
  return TRect(client);
}

String TFmCustomEdit::GetEditText() { return Text(); }

void TFmCustomEdit::HideDropButton() { SetShowDropButton(false); }

void TFmCustomEdit::RestoreDropButton() { SetShowDropButton(dropButtonVisible_); }

void TFmCustomEdit::ReadOnlyChanged() {
  if (IsReadOnly())
    HideDropButton();
  else
    RestoreDropButton();
  ApplyStateColor();
  ForceNonClientPaint();
}

void TFmCustomEdit::ValidateError() {
  String message;
  if (OnValidateError) OnValidateError(this, message);
  if (!message.empty()) throw EDBEditError(message);
  TCustomMaskEdit::ValidateError();
}

void TFmCustomEdit::RefuseInput() {
  if (beepOnInvalidKey_) MessageBeep(0);
}

// The character a key makes waits in the queue as the system made it, while
// the key itself is handled; taken from the queue it would reach the edit
// as '?' when the code page does not hold it.
void TFmCustomEdit::DropUnheldCharacter() {
  MSG pending;
  if (!PeekQueuedMessage(pending, Handle(), WM_CHAR, 0, true)) return;
  const WideString typed(1, char16_t(pending.wParam));
  if (FitsCodePage(typed)) return;
  TakeQueuedMessage(pending, Handle(), WM_CHAR, 0, true);
  RefuseInput();
}

// A pasted text goes in whole or not at all: the clipboard's own text is
// read, since its ANSI form has '?' for what the code page cannot hold.
void TFmCustomEdit::Paste(TMessage& m) {
  WideString pasted;
  try {
    pasted = Clipboard()->AsWideText();
  } catch (const EOSError&) {
    return RefuseInput();  // another program holds the clipboard
  }
  if (!FitsCodePage(pasted)) return RefuseInput();
  TCustomMaskEdit::Dispatch(m);
}

void TFmCustomEdit::KeyDown(uint16_t& key, TShiftState shift) {
  TCustomMaskEdit::KeyDown(key, shift);
  const bool opens = (key == VK_DOWN && (shift & (ssShift | ssAlt | ssCtrl)) == ssAlt) ||
                     (key == VK_F4 && (shift & (ssShift | ssAlt | ssCtrl)) == 0);
  if (opens && showDropButton_) {
    key = 0;
    DoDropDown();
  }
}

void TFmCustomEdit::KeyPress(char& key) {
  if (tabOnEnter_ && key == '\r') {
    key = 0;
    PostMessageA(Handle(), WM_KEYDOWN, VK_TAB, 0);
    return;
  }
  // The right-aligned edit of version 4.0 beeps at an Enter it cannot take.
  if (key == '\r' && alignment_ == taRightJustify && IsWindows40()) {
    key = 0;
    return;
  }
  TCustomMaskEdit::KeyPress(key);
}

void TFmCustomEdit::DoEnter() {
  // Version 4.0 selects nothing itself when the focus arrives; a click
  // places the caret instead.
  if (IsWindows40() && AutoSelect() && (GetKeyState(VK_LBUTTON) & 0x8000) == 0) SelectAll();
  ChangeHotState(false, true);
  TCustomMaskEdit::DoEnter();
}

void TFmCustomEdit::DoExit() {
  TCustomMaskEdit::DoExit();
  ReleaseDropButton();
  ChangeHotState(false, false);
}

// --- Drop button --------------------------------------------------------------------------------

void TFmCustomEdit::SetDropButtonVisible(bool value) {
  dropButtonVisible_ = value;
  SetShowDropButton(value && !IsReadOnly());
}

void TFmCustomEdit::SetShowDropButton(bool value) {
  if (showDropButton_ == value) return;
  showDropButton_ = value;
  if (HandleAllocated()) RecreateWnd();
}

int TFmCustomEdit::DropButtonWidth() const { return GetSystemMetrics(SM_CXVSCROLL) - (fm_themes::Enabled() ? 1 : 0); }

// At the right edge, or the left one right to left.
TRect TFmCustomEdit::DropButtonRect() const {
  const int inset = BorderStyle() == bsSingle ? (fm_themes::Enabled() ? 1 : 2) : 0;
  const int width = GetSystemMetrics(SM_CXVSCROLL);
  const int left = UseRightToLeftAlignment() ? inset : Width() - inset - width;
  return TRect(left, inset, left + width, Height() - inset);
}

void TFmCustomEdit::SetButtonState(bool down) {
  if (buttonDown_ == down) return;
  buttonDown_ = down;
  ForceNonClientPaint();
}

void TFmCustomEdit::SetFlatButtons(bool value) {
  if (flatButtons_ == value) return;
  flatButtons_ = value;
  ForceNonClientPaint();
}

void TFmCustomEdit::ReleaseDropButton() {
  if (!droppedDown_) SetButtonState(false);
  if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
}

void TFmCustomEdit::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TFmCustomEdit::CloseUp() {
  if (OnCloseUp) OnCloseUp(this);
}

void TFmCustomEdit::DoDropDown() {
  droppedDown_ = true;
  SetButtonState(true);
  // The drop-down takes the mouse itself.
  if (GetCapture() == Handle()) ReleaseCapture();
  struct TEnd {
    TFmCustomEdit* edit;
    ~TEnd() {
      edit->SetButtonState(false);
      edit->droppedDown_ = false;
    }
  } end{this};
  DropDown();
  CloseUp();
}

void TFmCustomEdit::PaintDropButton(TCanvas* canvas, const TRect& r) {
  HDC dc = canvas->Handle();
  if (fm_themes::Enabled()) {
    const int state = !Enabled() ? CBXS_DISABLED : buttonDown_ ? CBXS_PRESSED
                                                : (inControl_ || overControl_) ? CBXS_HOT : CBXS_NORMAL;
    TRect b = r;
    if (IsWindowsAtLeast(7)) b = TRect(b.Left, b.Top - 1, b.Right + 1, b.Bottom + 1);
    if (fm_themes::DrawPart(dc, L"COMBOBOX", CP_DROPDOWNBUTTON, state, b)) return;
  }
  canvas->Brush()->SetColor(clBtnFace);
  RECT rc = r;
  UINT flags = DFCS_SCROLLCOMBOBOX;
  if (buttonDown_) flags |= DFCS_PUSHED | DFCS_FLAT;
  if (!Enabled()) flags |= DFCS_INACTIVE;
  DrawFrameControl(dc, &rc, DFC_SCROLL, flags);
}

// The shown frame fills the two pixels all round, as thick as the system's
// border gets: painting that border first would only be painted over (and
// costs the edit a DC, its theme and the focus, round trips under Wine).
// Under a visual style the edit draws the style's border itself (below).
// Scroll bars and the drop button still need the system's paint.
bool TFmCustomEdit::FrameCoversBorder() {
  if (showDropButton_ || (!PaintsOwnFrame() && !PaintsThemedBorder())) return false;
  return !(GetWindowLongA(Handle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL));
}

// The system's edit draws the style's border by asking, at every paint, for
// the window's theme and for the focus, and then hands the frame to the
// default painting for scroll bars it may have: three round trips to the
// server under Wine besides its DC, for each edit of a page at each paint.
// The edit knows its focus and the theme is kept open: the border of the
// same part and state costs one DC. A style whose edit border lets the
// parent show through keeps the system's painting.
bool TFmCustomEdit::PaintsThemedBorder() {
  return IsThemedFraming() && (GetWindowLongA(Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) &&
         fm_themes::PartIsOpaque(L"EDIT", fm_themes::EP_EDITTEXT, ThemedBorderState());
}

int TFmCustomEdit::ThemedBorderState() {
  using namespace fm_themes;
  const LONG style = GetWindowLongA(Handle(), GWL_STYLE);
  if (style & WS_DISABLED) return ETS_DISABLED;
  if (style & ES_READONLY) return ETS_READONLY;
  return hasFocus_ ? ETS_FOCUSED : ETS_NORMAL;
}

// The frame (and the drop button) over the system's border, on the
// window's own DC.
void TFmCustomEdit::PaintNonClient() {
  const bool themed = !PaintsOwnFrame() && !showDropButton_ && FrameCoversBorder();
  // Under visual styles with no drop button the system's border is all
  // there is: no DC for nothing.
  if (!PaintsOwnFrame() && !showDropButton_ && !themed) return;
  HDC dc = GetWindowDC(Handle());
  if (themed) {
    // The client area paints itself.
    RECT window;
    GetWindowRect(Handle(), &window);
    RECT client = GetEditClientRect();
    MapWindowPoints(Handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -window.left, -window.top);
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    fm_themes::DrawPart(dc, L"EDIT", fm_themes::EP_EDITTEXT, ThemedBorderState(), TRect(0, 0, Width(), Height()));
    ReleaseDC(Handle(), dc);
    return;
  }
  TCanvas canvas;
  canvas.SetHandle(dc);
  if (PaintsOwnFrame()) {
    const bool hot = frameHotTrack_ && (inControl_ || overControl_);
    TCanvasFrameSurface surface(&canvas);
    PaintEditFrame(surface, Width(), Height(), hot ? frameHotStyle_ : frameStyle_, Color(),
                   hot ? frameHotColor_ : frameColor_, frameSides_, false);
  }
  if (showDropButton_) PaintDropButton(&canvas, DropButtonRect());
  canvas.SetHandle(nullptr);
  ReleaseDC(Handle(), dc);
}

void TFmCustomEdit::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using E = TFmCustomEdit;
  static constexpr TMessageEntry<E> table[] = {
      {WM_KEYDOWN, B::After, &E::WMKeyDown},
      {WM_PASTE, B::Instead, &E::Paste},
      {WM_NCPAINT, B::Instead, &E::WMNCPaint},
      {WM_SETFOCUS, B::Before, &E::WMSetFocus},
      {WM_KILLFOCUS, B::Before, &E::WMKillFocus},
      {WM_NCCALCSIZE, B::Before, &E::ExcludeDropButton},
      {WM_NCHITTEST, B::Before, &E::HitTestDropButton},
      {WM_SETCURSOR, B::Instead, &E::WMSetCursor},
      {WM_LBUTTONDOWN, B::Instead, &E::LeftButtonPressed},
      {WM_LBUTTONDBLCLK, B::Instead, &E::LeftButtonPressed},
      {WM_RBUTTONDOWN, B::Instead, &E::RightButtonPressed},
      {WM_RBUTTONDBLCLK, B::Instead, &E::RightButtonPressed},
      {WM_LBUTTONUP, B::After, &E::LeftButtonReleased},
      {WM_SIZE, B::Before, &E::WMSize},
      {CM_COLORCHANGED, B::Before, &E::CMColorChanged},
      {CM_PARENTCOLORCHANGED, B::After, &E::CMParentColorChanged},
  };
  DispatchMessageTable<TCustomMaskEdit>(this, table, m);
}

void TFmCustomEdit::WMKeyDown(TMessage&) { DropUnheldCharacter(); }

// The window's own focus, as the system's edit reads it for its border.
void TFmCustomEdit::WMSetFocus(TMessage&) { hasFocus_ = true; }
void TFmCustomEdit::WMKillFocus(TMessage&) { hasFocus_ = false; }

void TFmCustomEdit::WMNCPaint(TMessage& m) {
  if (!FrameCoversBorder()) TCustomMaskEdit::Dispatch(m);
  PaintNonClient();
  m.Result = 0;
}

void TFmCustomEdit::ExcludeDropButton(TMessage& m) {
  if (!showDropButton_) return;
  RECT* r = &m.Rect();
  (UseRightToLeftAlignment() ? r->left += DropButtonWidth() : r->right -= DropButtonWidth());
}

void TFmCustomEdit::HitTestDropButton(TMessage& m) {
  if (!showDropButton_) return;
  mouseOverButton_ = m.Result == HTNOWHERE;
  if (mouseOverButton_) m.Result = HTCLIENT;
}

void TFmCustomEdit::WMSetCursor(TMessage& m) {
  if (!mouseOverButton_) return TCustomMaskEdit::Dispatch(m);
  ::SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));  // the arrow
  m.Result = 1;
}

void TFmCustomEdit::LeftButtonPressed(TMessage& m) {
  if (mouseOverButton_ && showDropButton_) {
    if (!Focused() && CanFocus()) SetFocus();
    DoDropDown();
    return;
  }
  TCustomMaskEdit::Dispatch(m);
  if (!Focused()) ReleaseDropButton();
}

// A right press on the drop button does nothing (no context menu).
void TFmCustomEdit::RightButtonPressed(TMessage& m) {
  if (mouseOverButton_ && showDropButton_) return;
  TCustomMaskEdit::Dispatch(m);
}

void TFmCustomEdit::LeftButtonReleased(TMessage&) { ReleaseDropButton(); }

void TFmCustomEdit::WMSize(TMessage&) {
  if (PaintsOwnFrame()) InvalidateFrame();
}

// The mouse over this edit (it has no child controls) lights the frame.
void TFmCustomEdit::NotifyMouseEnter(TControl* control) {
  TCustomMaskEdit::NotifyMouseEnter(control);
  if (IsDesigning()) return;
  if (OnMouseEnter) OnMouseEnter(this);
  ChangeHotState(true, true);
}

void TFmCustomEdit::NotifyMouseLeave(TControl* control) {
  TCustomMaskEdit::NotifyMouseLeave(control);
  if (OnMouseLeave) OnMouseLeave(this);
  ChangeHotState(true, false);
}

void TFmCustomEdit::CMColorChanged(TMessage&) { FollowColor(true); }

// The parent's colour is the normal one now; a state keeps its own.
void TFmCustomEdit::CMParentColorChanged(TMessage&) {
  FollowColor(ParentColor());
  ApplyStateColor();
}

// A colour set from outside becomes the normal colour, and the focus colour
// too while it has none of its own.
void TFmCustomEdit::FollowColor(bool setFromOutside) {
  if (!updatingColor_ && setFromOutside) {
    if (focusColor_ == normalColor_) focusColor_ = Color();
    normalColor_ = Color();
  }
  if (PaintsOwnFrame()) InvalidateFrame();
}

void TFmCustomEdit::EnabledChanged() {
  TCustomMaskEdit::EnabledChanged();
  ApplyStateColor();
  ForceNonClientPaint();
}

// --- Numeric edit ----------------------------------------------------------------------------------

TFmNumericEdit::TFmNumericEdit(TComponent* owner)
    : TFmEdit(owner), calculatorColors_(std::make_unique<TFmCalculatorColors>()) {
  SetBounds(Left(), Top(), 65, 21);
  SetAlignment(taRightJustify);
  ShowValue(0);
}

TFmNumericEdit::~TFmNumericEdit() {
  if (reclaimingEdit == this) reclaimingEdit = nullptr;
}

TFmNumericRules TFmNumericEdit::Rules() const {
  TFmNumericRules rules;
  rules.IntegersOnly = integersOnly_;
  rules.AllowScientificNotation = allowScientificNotation_;
  rules.DecimalSeparator = FormatSettings().DecimalSeparator;
  rules.ThousandSeparator = FormatSettings().ThousandSeparator;
  return rules;
}

void TFmNumericEdit::ShowValue(double value) { SetText(FormatValue(value)); }

bool TFmNumericEdit::ReadValue(double& value) { return ReadNumericText(Text(), Rules(), value); }

bool TFmNumericEdit::IsValidChar(char c) {
  const TFmEditState state{Text(), SelStart(), SelLength()};
  return IsValidNumericChar(c, state, Rules());
}

String TFmNumericEdit::FormatValue(double value) { return FormatFloat(displayFormat_, value); }

double TFmNumericEdit::TextToValue() { return NumericTextToValue(Text(), Rules()); }

void TFmNumericEdit::SetIntegersOnly(bool value) {
  integersOnly_ = value;
  if (value) SetValue(std::nearbyint(GetValue()));
}

void TFmNumericEdit::SetMin(double value) {
  if (min_ == value) return;
  min_ = value;
  if (min_ > max_) max_ = min_;
  Invalidate();
}

void TFmNumericEdit::SetMax(double value) {
  if (max_ == value) return;
  max_ = value;
  if (max_ < min_) min_ = max_;
  Invalidate();
}

void TFmNumericEdit::SetDisplayFormat(const String& format) {
  if (displayFormat_ == format) return;
  displayFormat_ = format;
  SetValue(GetValue());
  if (!IsLoading()) ShowValue(GetValue());
}

void TFmNumericEdit::SetCalculatorColors(const TFmCalculatorColors* colors) { calculatorColors_->Assign(colors); }

double TFmNumericEdit::GetValue() {
  try {
    if (!Text().empty()) return TextToValue();
    if (allowBlank_) return blankValue_;
    ShowValue(min_);
    return TextToValue();
  } catch (const Exception&) {
    return min_;
  }
}

void TFmNumericEdit::SetValue(double value) {
  if (value != TextToValue()) ShowValue(value);
}

int64_t TFmNumericEdit::GetIntValue() { return NumericValueToInteger(GetValue()); }

double TFmNumericEdit::CheckValueRange(bool& keepFocus, double value) {
  const TFmValueRange range{min_, max_, checkRange_};
  const double r = CheckNumericRange(value, range,
                                     [this](double entered, double adjusted, bool& autoCorrect) {
                                       RangeError(entered, adjusted, autoCorrect);
                                     },
                                     keepFocus);
  valueOnEnter_ = r;
  return r;
}

void TFmNumericEdit::RangeError(double enteredValue, double adjustedValue, bool& autoCorrect) {
  if (OnRangeError) OnRangeError(this, enteredValue, adjustedValue, autoCorrect);
}

void TFmNumericEdit::Loaded() {
  TFmEdit::Loaded();
  reformatLock_ = true;
  valueOnEnter_ = TextToValue();
  ShowValue(valueOnEnter_);
  reformatLock_ = false;
}

void TFmNumericEdit::Change() {
  if (IsLoading() || reformatLock_) return;
  TFmEdit::Change();
}

void TFmNumericEdit::KeyDown(uint16_t& key, TShiftState shift) {
  TFmEdit::KeyDown(key, shift);
  decimalKeyPressed_ = key == VK_DECIMAL;
}

void TFmNumericEdit::KeyPress(char& key) {
  const TFmNumericRules rules = Rules();
  char typed = decimalKeyPressed_ ? rules.DecimalSeparator : key;
  decimalKeyPressed_ = false;
  TFmEdit::KeyPress(typed);
  if (typed != 0 && !IsValidChar(typed)) {
    typed = 0;
    RefuseInput();
  }
  // The edit is handed the character taken from the queue: another one is
  // typed in its place.
  if (typed != 0 && typed != key) {
    SendMessageA(Handle(), WM_CHAR, WPARAM(uint8_t(typed)), 1);
    typed = 0;
  }
  key = typed;
}

void TFmNumericEdit::DoEnter() {
  valueOnEnter_ = TextToValue();
  if (!allowBlank_) ShowValue(valueOnEnter_);
  TFmEdit::DoEnter();
}

void TFmNumericEdit::DoExit() {
  // Leaving for an edit that takes its focus back: this one is checked
  // when it is next left.
  if ((reclaimingEdit && reclaimingEdit != this) || (allowBlank_ && Text().empty())) return TFmEdit::DoExit();
  bool keepFocus = false;
  double r;
  try {
    r = CheckValueRange(keepFocus, TextToValue());
  } catch (const Exception&) {
    r = min_;
    SetValue(min_);
  }
  if (keepFocus) {
    PostMessageA(Handle(), CM_FMRECLAIMFOCUS, 0, 0);
    return;
  }
  ShowValue(r);
  TFmEdit::DoExit();
}

void TFmNumericEdit::DropDown() {
  if (IsReadOnly()) return;
  // The calculator's coming and going is no visit of the field; whatever
  // fails on the way leaves the field as it was.
  try {
    TFmEdit::DropDown();
    const TNotifyEvent onEnter = OnEnter, onExit = OnExit;
    OnEnter = nullptr;
    OnExit = nullptr;
    struct TRestore {
      TFmNumericEdit* edit;
      TNotifyEvent onEnter, onExit;
      ~TRestore() {
        edit->OnEnter = onEnter;
        edit->OnExit = onExit;
      }
    } restore{this, onEnter, onExit};
    ShowCalculator();
  } catch (...) {
  }
}

void TFmNumericEdit::ShowCalculator() {
  if (!Parent()) return;
  const bool autoSelect = AutoSelect();
  SetAutoSelect(false);
  struct TRestore {
    TFmNumericEdit* edit;
    bool autoSelect;
    ~TRestore() { edit->SetAutoSelect(autoSelect); }
  } restore{this, autoSelect};

  auto panel = std::make_unique<TFmPopupPanel>(nullptr);
  auto* calculator = new TFmCalculator(panel.get());
  panel->SetParent(Parent());
  panel->Font()->SetName(Font()->Name());
  panel->Font()->SetColor(Font()->Color());
  panel->Font()->SetSize(Font()->Size());
  calculator->SetParent(panel.get());
  calculator->SetIsPopup(true);
  calculator->SetThemeAware(IsThemedFraming());
  calculator->SetColor(Color());
  calculator->HandleNeeded();
  calculator->SetResult(GetValue());
  if ((PaintsOwnFrame() && FrameStyle() == fsFlat) || FrameStyle() == fsFlatBold) {
    calculator->SetBorderOuter(fsFlat);
    calculator->SetFlatColor(FrameColor());
  }
  calculator->SetVisible(true);
  calculator->SetCalculatorColors(calculatorColors_.get());
  calculator->SetBoldButtons(calculatorBoldButtons_);
  TFmPopupPanel* popup = panel.get();
  calculator->OnSetBtnClick = [popup](TObject*) { popup->ClosePopup(); };
  // The panel wraps the calculator inside its frame and border.
  const int inset = panel->BorderWidth() + FrameStyleWidth(panel->BorderOuter(), panel->BevelWidth());
  calculator->SetBounds(inset, inset, calculator->Width(), calculator->Height());
  panel->SetBounds(0, 0, calculator->Width() + 2 * inset, calculator->Height() + 2 * inset);
  if (panel->Popup(this)) SetValue(calculator->Result());
}

void TFmNumericEdit::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using E = TFmNumericEdit;
  static constexpr TMessageEntry<E> table[] = {
      {WM_PASTE, B::Instead, &E::EditUnlessReadOnly},
      {WM_CUT, B::Instead, &E::EditUnlessReadOnly},
      {CM_FMRECLAIMFOCUS, B::Instead, &E::CMReclaimFocus},
  };
  DispatchMessageTable<TFmEdit>(this, table, m);
}

void TFmNumericEdit::EditUnlessReadOnly(TMessage& m) {
  if (!IsReadOnly()) TFmEdit::Dispatch(m);
}

void TFmNumericEdit::CMReclaimFocus(TMessage&) {
  if (!CanFocus()) return;
  reclaimingEdit = this;
  try {
    SetFocus();
  } catch (...) {
    reclaimingEdit = nullptr;
    throw;
  }
  reclaimingEdit = nullptr;
}
