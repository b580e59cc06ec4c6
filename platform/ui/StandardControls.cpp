/*
 * Implements the standard controls over native windows: edits (plain, masked and multi-line), push
 * buttons and check boxes, list boxes, and the self-painted panel, label and image. Edits,
 * buttons, check boxes and list boxes name a native class in CreateParams and turn their fields
 * into window styles there. CreateWnd then sends the settings the window forgets into each new
 * window. A setting that is a creation style is changed by recreating the window, while one the
 * window takes by message is sent at once when a handle exists and otherwise only kept in its
 * field. Notifications reach each class through a static message table handed to
 * DispatchMessageTable together with the base class, and the memo and list box expose their
 * contents as TStrings adapters that read and write through the owning control.
 */
#include "platform/ui/StandardControls.h"

#include <algorithm>

#include "platform/ui/Actions.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"

// --- TCustomEdit ----------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  SetControlStyle(csClickEvents | csSetCaption | csDoubleClicks);
  ChangeBounds(0, 0, 121, 21);
  SetTabStop(true);
}

void TCustomEdit::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, "EDIT");
  // Both auto-scroll styles let the text run past the visible area; TMemo clears the horizontal
  // one again when it wraps words.
  p.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
  // Read-only, OEM conversion, hidden selection and character case are creation styles here;
  // SetReadOnly alone also reaches a live window by message, the others recreate it.
  if (readOnly_) p.Style |= ES_READONLY;
  if (oemConvert_) p.Style |= ES_OEMCONVERT;
  if (!hideSelection_) p.Style |= ES_NOHIDESEL;
  if (charCase_ == ecUpperCase) p.Style |= ES_UPPERCASE;
  if (charCase_ == ecLowerCase) p.Style |= ES_LOWERCASE;
  // The 3D look uses the client-edge extended style and the flat look a plain border;
  // CMCtl3DChanged recreates the window when Ctl3D switches between the two.
  if (borderStyle_ == bsSingle) {
    if (Ctl3D()) p.ExStyle |= WS_EX_CLIENTEDGE;
    else p.Style |= WS_BORDER;
  }
}

void TCustomEdit::CreateWnd() {
  TWinControl::CreateWnd();
  // A new window knows neither the length limit nor the password character, so both are sent on
  // every creation; the height is then fitted to the new window's frame.
  SendMessageA(Handle(), EM_LIMITTEXT, WPARAM(maxLength_), 0);
  // The character goes through uint8_t so a code above 127 is not sign-extended into a huge
  // WPARAM.
  if (passwordChar_) SendMessageA(Handle(), EM_SETPASSWORDCHAR, WPARAM(uint8_t(passwordChar_)), 0);
  AdjustHeight();
}

void TCustomEdit::Loaded() {
  // AutoHeight leaves the height alone while loading, so the streamed height is only corrected
  // here, once loading has ended.
  TWinControl::Loaded();
  AdjustHeight();
}

void TCustomEdit::SetAutoSize(bool value) {
  if (autoSize_ == value) return;
  autoSize_ = value;
  AdjustHeight();
}

void TCustomEdit::SetBounds(int left, int top, int width, int height) {
  // Every bounds change passes through AutoHeight, so with auto size on, a caller's height is
  // replaced by the font-derived one.
  TWinControl::SetBounds(left, top, width, AutoHeight(height));
}

void TCustomEdit::AdjustHeight() {
  const int height = AutoHeight(Height());
  // Calls the base SetBounds directly because the height is already fitted, and moves nothing when
  // it already matches.
  if (height != Height()) TWinControl::SetBounds(Left(), Top(), Width(), height);
}

// The font's line with a margin above and below it, in the frame the window
// has: asked of the window (or of what it would be), so that a frame of a
// descendant's own counts as it is and not as the system's edge. The margin
// holds what the system's edit keeps around its text when it draws a
// one-pixel border inside its client area (its window has no frame then).
int TCustomEdit::AutoHeight(int height) {
  constexpr int kLineMargin = 2;
  // The height is left as given without auto size, without a single border, or while loading or
  // reading, so stored bounds come back unchanged.
  if (!autoSize_ || borderStyle_ != bsSingle || IsLoading() || IsReading()) return height;
  // Measures with the screen DC and the control's font, putting the previous object back before
  // releasing the DC.
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  constexpr int kTall = 1000;  // more than any frame
  // Whatever WM_NCCALCSIZE takes from a 1000-pixel-tall rectangle is the frame. Example: if 996
  // rows remain, the frame is 4, and a font with tmHeight 13 gives 13 + 2*2 + 4 = 21.
  RECT client{0, 0, Width(), kTall};
  Perform(WM_NCCALCSIZE, FALSE, LPARAM(&client));
  const int frame = kTall - (client.bottom - client.top);
  return metrics.tmHeight + 2 * kLineMargin + frame;
}

void TCustomEdit::SetMaxLength(int length) {
  // A negative length is stored as 0; without a window the value waits for CreateWnd.
  maxLength_ = std::max(length, 0);
  if (HandleAllocated()) SendMessageA(Handle(), EM_LIMITTEXT, WPARAM(maxLength_), 0);
}

// Recreation is the only way to apply these creation styles to a live window.
void TCustomEdit::SetOEMConvert(bool value) {
  if (oemConvert_ == value) return;
  oemConvert_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomEdit::SetHideSelection(bool value) {
  if (hideSelection_ == value) return;
  hideSelection_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomEdit::SetReadOnly(bool value) {
  // No early return: the field is always updated and a live window is told directly, with no
  // recreation.
  readOnly_ = value;
  if (HandleAllocated()) SendMessageA(Handle(), EM_SETREADONLY, value, 0);
}

void TCustomEdit::SetPasswordChar(char c) {
  if (passwordChar_ == c) return;
  passwordChar_ = c;
  if (HandleAllocated()) {
    SendMessageA(Handle(), EM_SETPASSWORDCHAR, WPARAM(uint8_t(c)), 0);
    // The repaint shows the existing text under the new password character or in the clear.
    Invalidate();
  }
}

namespace {

// Applies the case that the native edit forces on its text, so text stored without a window reads
// as a window would hold it.
String InCharCase(const String& text, TEditCharCase charCase) {
  if (charCase == ecUpperCase) return AnsiUpperCase(text);
  if (charCase == ecLowerCase) return AnsiLowerCase(text);
  return text;
}

}  // namespace

void TCustomEdit::SetCharCase(TEditCharCase value) {
  if (charCase_ == value) return;
  charCase_ = value;
  // With a window the new style arrives through recreation; without one the stored text is
  // converted here and written through the base, skipping this class's own WriteText.
  if (HandleAllocated()) return RecreateWnd();
  TWinControl::WriteText(InCharCase(ReadText(), charCase_));
}

void TCustomEdit::SetBorderStyle(TBorderStyle style) {
  if (borderStyle_ == style) return;
  borderStyle_ = style;
  // Recreated even without a handle check, then refitted, because AutoHeight adds a frame only for
  // bsSingle.
  RecreateWnd();
  AdjustHeight();
}

// The modified flag lives only in the native edit: it reads false without a window, and
// SetModified then has nothing to set.
bool TCustomEdit::Modified() { return HandleAllocated() && SendMessageA(Handle(), EM_GETMODIFY, 0, 0) != 0; }

void TCustomEdit::SetModified(bool value) {
  if (HandleAllocated()) SendMessageA(Handle(), EM_SETMODIFY, value, 0);
}

int TCustomEdit::SelStart() {
  DWORD start = 0, end = 0;
  // EM_GETSEL fills both character offsets through the pointers; SelLength below subtracts them
  // the same way.
  SendMessageA(Handle(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
  return int(start);
}

void TCustomEdit::SetSelStart(int start) { SendMessageA(Handle(), EM_SETSEL, start, start); }

int TCustomEdit::SelLength() {
  DWORD start = 0, end = 0;
  SendMessageA(Handle(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
  return int(end - start);
}

void TCustomEdit::SetSelLength(int length) {
  int start = SelStart();
  // Keeps the start and moves the end. Example: start 3, length 4 selects offsets 3 to 7.
  SendMessageA(Handle(), EM_SETSEL, start, start + length);
}

// Cuts the selection out of the control's text using the offsets the window reports.
String TCustomEdit::SelText() { return Text().substr(size_t(SelStart()), size_t(SelLength())); }

void TCustomEdit::SetSelText(const String& text) {
  // A wParam of 0 makes the replacement one that cannot be undone.
  SendMessageA(Handle(), EM_REPLACESEL, 0, LPARAM(text.c_str()));
}

// The range 0 to -1 selects the whole text.
void TCustomEdit::SelectAll() { SendMessageA(Handle(), EM_SETSEL, 0, -1); }

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

// A window reports a new text through EN_CHANGE; without one the edit
// reports it itself.
// Without a window the text is kept as the window keeps it: the native edit
// forces its character case on every text it is given.
void TCustomEdit::WriteText(const String& text) {
  if (HandleAllocated()) return TWinControl::WriteText(text);
  TWinControl::WriteText(InCharCase(text, charCase_));
  Change();
}

void TCustomEdit::Dispatch(TMessage& m) {
  using B = TBaseCall;
  // Each entry pairs a message (and, for CN_COMMAND, a notification code) with a handler and a
  // TBaseCall mode; the table and the message go to DispatchMessageTable with TWinControl as the
  // base.
  static constexpr TMessageEntry<TCustomEdit> table[] = {
      {CN_COMMAND, B::Instead, &TCustomEdit::ENChange, EN_CHANGE},
      {CM_CTL3DCHANGED, B::Instead, &TCustomEdit::CMCtl3DChanged},
      {CM_FONTCHANGED, B::Before, &TCustomEdit::CMFontChanged},
  };
  DispatchMessageTable<TWinControl>(this, table, m);
}

// The border is the window's style: a new one takes a new window.
void TCustomEdit::CMCtl3DChanged(TMessage&) {
  RecreateWnd();
  AdjustHeight();
}

void TCustomEdit::DoEnter() {
  // Select-all on entry is skipped while the left button is down (a negative key state), so a
  // click into the edit places the caret where it landed.
  if (autoSelect_ && !(GetKeyState(VK_LBUTTON) < 0)) SelectAll();
  TWinControl::DoEnter();
}

// --- TCustomMaskEdit ---------------------------------------------------------------------

void TCustomMaskEdit::ValidateError() {
  // Beeps, then raises EDBEditError, so the caller's change is abandoned by the exception.
  MessageBeep(0);
  throw EDBEditError("Invalid input value.  Use escape key to abandon changes");
}

void TCustomMaskEdit::ValidateEdit() {
  // Only a masked edit whose display text the mask finds incomplete fails.
  if (IsMasked() && !mask_.IsComplete(EditText())) ValidateError();
}

void TCustomMaskEdit::SetEditMask(const String& mask) {
  // The value is read through the old mask before the mask changes, then written back so the new
  // mask formats it. Example: a value of digits keeps its digits under the new layout.
  const String value = Text();
  editMask_ = mask;
  mask_ = TEditMask(mask);
  WriteText(value);
}

// Bypasses this class's WriteText, so the string is taken as display text, literals and blanks
// included, not formatted again.
void TCustomMaskEdit::SetEditText(const String& text) { TCustomEdit::WriteText(text); }

String TCustomMaskEdit::ReadText() {
  // Masked, the display text from the window is turned back into its value by the mask; unmasked,
  // it passes through.
  return IsMasked() ? mask_.Value(TCustomEdit::ReadText()) : TCustomEdit::ReadText();
}

void TCustomMaskEdit::WriteText(const String& text) {
  // Masked, the value is formatted into its display form before it is stored or sent.
  TCustomEdit::WriteText(IsMasked() ? mask_.Format(text) : text);
}

void TCustomMaskEdit::DestroyWnd() {
  // The display text must be read while the window still exists.
  const String display = EditText();
  TCustomEdit::DestroyWnd();
  // Assigned after the base's teardown has run, so text_ ends up holding the display form with its
  // literals.
  text_ = display;
}

void TCustomMaskEdit::GetSel(size_t& start, size_t& end) {
  // Turns start and length into start and end offsets for the mask functions.
  start = size_t(SelStart());
  end = start + size_t(SelLength());
}

void TCustomMaskEdit::ShowEdit(const String& display, size_t caret) {
  const String shown = EditText();
  // Length of the common prefix of what the window shows and the new display text.
  size_t first = 0;
  while (first < shown.size() && first < display.size() && shown[first] == display[first]) ++first;
  size_t tail = 0;
  // The suffix is bounded by what remains after the prefix on both sides, so prefix and suffix
  // never overlap. Example: shown "aa", display "aaa" gives first 2 and tail 0, inserting "a" at
  // 2.
  while (tail < shown.size() - first && tail < display.size() - first &&
         shown[shown.size() - 1 - tail] == display[display.size() - 1 - tail])
    ++tail;
  // Identical texts leave the window untouched, since first then reaches both sizes.
  if (first < shown.size() || first < display.size()) {
    const String changed = display.substr(first, display.size() - first - tail);
    // Only the differing middle is replaced. Example: shown "12-34", display "12-54": first 3,
    // tail 1, so offsets 3 to 4 become "5".
    SendMessageA(Handle(), EM_SETSEL, first, shown.size() - tail);
    // A wParam of TRUE makes the replacement undoable.
    SendMessageA(Handle(), EM_REPLACESEL, TRUE, LPARAM(changed.c_str()));
  }
  // The caret goes where the mask placed it, whether or not anything was replaced.
  SendMessageA(Handle(), EM_SETSEL, caret, caret);
}

// Characters go through the mask; control characters other than Backspace
// (Enter, Escape, the clipboard's Ctrl keys) keep their usual ways.
void TCustomMaskEdit::KeyPress(char& key) {
  // The base runs first, so an OnKeyPress handler that zeroes the key keeps it from the mask.
  TCustomEdit::KeyPress(key);
  if (!IsMasked() || ReadOnly() || key == 0) return;
  const auto c = static_cast<unsigned char>(key);
  // Other control characters are left for the native edit.
  if (c < ' ' && key != '\b') return;
  // Zeroed so the native edit does not insert the character as well; the mask alone changes the
  // display.
  key = 0;
  if (c == 0x7F) return;  // Ctrl+Backspace would take a word away
  String display = EditText();
  size_t start = 0, end = 0;
  GetSel(start, end);
  // The mask functions start from the end of the selection and move the caret through this
  // variable.
  size_t caret = end;
  if (c == '\b') {
    mask_.Backspace(display, caret, start, end);
  } else if (!mask_.TypeChar(display, caret, start, end, char(c))) {
    // TypeChar refuses a character that fits no position; the text stays as it was.
    MessageBeep(0);
    return;
  }
  ShowEdit(display, caret);
}

// Delete empties positions instead of closing the text up; Shift+Delete
// and Shift+Insert cut and paste through the mask.
void TCustomMaskEdit::KeyDown(uint16_t& key, TShiftState shift) {
  // The base runs first so OnKeyDown sees the key before the mask handles it.
  TCustomEdit::KeyDown(key, shift);
  if (!IsMasked() || ReadOnly()) return;
  if (key == VK_DELETE) {
    if (shift & ssShift) {
      // WM_CUT comes back through this class's table to WMCut, which cuts through the mask.
      Perform(WM_CUT);
    } else {
      String display = EditText();
      size_t start = 0, end = 0;
      GetSel(start, end);
      // Delete empties positions from the selection start onward, and the caret stays at the
      // start.
      mask_.DeleteForward(display, start, start, end);
      ShowEdit(display, start);
    }
    // Zeroed so the native edit does not delete characters as well.
    key = 0;
  } else if (key == VK_INSERT && (shift & ssShift)) {
    // Routed to WMPaste, which pastes through the mask.
    Perform(WM_PASTE);
    key = 0;
  }
}

void TCustomMaskEdit::Dispatch(TMessage& m) {
  using B = TBaseCall;
  static constexpr TMessageEntry<TCustomMaskEdit> table[] = {
      {WM_CUT, B::Instead, &TCustomMaskEdit::WMCut},
      {WM_PASTE, B::Instead, &TCustomMaskEdit::WMPaste},
      {WM_CLEAR, B::Instead, &TCustomMaskEdit::WMClear},
  };
  DispatchMessageTable<TCustomEdit>(this, table, m);
}

void TCustomMaskEdit::WMCut(TMessage& m) {
  // Unmasked or read-only, the native cut runs through the base dispatch.
  if (!IsMasked() || ReadOnly()) return TCustomEdit::Dispatch(m);
  // Copies with the native WM_COPY while the selection still exists, then blanks it through the
  // mask.
  SendMessageA(Handle(), WM_COPY, 0, 0);
  WMClear(m);
}

void TCustomMaskEdit::WMClear(TMessage& m) {
  if (!IsMasked() || ReadOnly()) return TCustomEdit::Dispatch(m);
  String display = EditText();
  size_t start = 0, end = 0;
  GetSel(start, end);
  // The selected positions are emptied in place, so the text keeps its length and literals.
  mask_.Clear(display, start, end);
  ShowEdit(display, start);
}

// A pasted text goes in whole or not at all.
void TCustomMaskEdit::WMPaste(TMessage& m) {
  if (!IsMasked() || ReadOnly()) return TCustomEdit::Dispatch(m);
  String display = EditText();
  size_t start = 0, end = 0;
  GetSel(start, end);
  size_t caret = end;
  bool pasted = false;
  try {
    // Paste works on a local copy; when it returns false, ShowEdit never runs and the window keeps
    // its old text.
    pasted = mask_.Paste(display, caret, start, end, Clipboard()->AsText());
  } catch (const EOSError&) {
    // another program holds the clipboard
  }
  // Beeps and returns without touching the window.
  if (!pasted) return void(MessageBeep(0));
  ShowEdit(display, caret);
}

// --- TMemo ----------------------------------------------------------------------------------

// The memo's lines, read from and written to its text.
class TMemo::TMemoStrings : public TStrings {
 public:
  // Holds a back pointer to the memo, which owns this object through a unique_ptr.
  explicit TMemoStrings(TMemo* memo) : memo_(memo) {}
  String Get(int index) const override {
    // Every read parses the whole memo text again into lines_, so each call costs the length of
    // the text.
    Load();
    return lines_.Get(index);
  }
  int GetCount() const override {
    Load();
    return lines_.Count();
  }
  void Insert(int index, const String& s) override {
    Load();
    lines_.Insert(index, s);
    // Every edit writes the whole text back to the memo in one SetText.
    Store();
  }
  void Put(int index, const String& s) override {
    Load();
    lines_.Put(index, s);
    Store();
  }
  void Delete(int index) override {
    Load();
    lines_.Delete(index);
    Store();
  }
  // Clearing needs no parsing: the text is simply emptied.
  void Clear() override { memo_->SetText(String()); }

 protected:
  String GetTextStr() const override { return memo_->Text(); }
  void SetTextStr(std::string_view text) override { memo_->SetText(String(text)); }

 private:
  // Every stored line ends with its own line break, so that a blank last
  // line survives the way back; a text without a final break reads the same.
  void Load() const { lines_.SetText(memo_->Text()); }
  // Joins lines_ through TStringList::Text, with a break after each line, and hands the result to
  // the memo.
  void Store() { memo_->SetText(lines_.Text()); }

  TMemo* memo_;
  // Mutable so the const readers can refill it; it is current only right after a Load.
  mutable TStringList lines_;
};

// The adapter receives this memo; auto select is off, so DoEnter never selects the whole text.
TMemo::TMemo(TComponent* owner) : TCustomEdit(owner), lines_(std::make_unique<TMemoStrings>(this)) {
  ChangeBounds(0, 0, 185, 89);
  SetAutoSelect(false);
}

// Defaulted here, where TMemoStrings is a complete type, as the unique_ptr's deleter needs.
TMemo::~TMemo() = default;

TStrings* TMemo::Lines() { return lines_.get(); }

void TMemo::CreateParams(TCreateParams& p) {
  TCustomEdit::CreateParams(p);
  // Password style is dropped, and ES_AUTOHSCROLL is cleared and then added back only without word
  // wrap, since wrapping and horizontal scrolling exclude each other.
  p.Style &= ~(ES_AUTOHSCROLL | ES_PASSWORD);
  p.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
  if (!wordWrap_) p.Style |= ES_AUTOHSCROLL;
  if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) p.Style |= WS_VSCROLL;
  // A horizontal bar is given only without word wrap, whatever scrollBars_ asks.
  if (!wordWrap_ && (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth)) p.Style |= WS_HSCROLL;
}

void TMemo::SetWordWrap(bool value) {
  if (wordWrap_ == value) return;
  wordWrap_ = value;
  RecreateWnd();
}

void TMemo::SetScrollBars(TScrollStyle value) {
  if (scrollBars_ == value) return;
  scrollBars_ = value;
  RecreateWnd();
}

void TMemo::Dispatch(TMessage& m) {
  static constexpr TMessageEntry<TMemo> table[] = {{WM_GETDLGCODE, TBaseCall::Before, &TMemo::WMGetDlgCode}};
  DispatchMessageTable<TCustomEdit>(this, table, m);
}

// Tab moves on unless the memo wants tabs; Enter stays in the memo only
// when it wants returns.
void TMemo::WMGetDlgCode(TMessage& m) {
  // The base answers first; all-keys is withdrawn, while arrows and characters are always wanted.
  m.Result &= ~DLGC_WANTALLKEYS;
  m.Result |= DLGC_WANTARROWS | DLGC_WANTCHARS;
  // Without WANTTAB the dialog moves focus on Tab.
  if (wantTabs_) m.Result |= DLGC_WANTTAB;
  // All keys are claimed only while Enter is down and returns are wanted, so Enter reaches the
  // memo instead of the dialog.
  if (wantReturns_ && (GetKeyState(VK_RETURN) < 0)) m.Result |= DLGC_WANTALLKEYS;
}

// --- Buttons -----------------------------------------------------------------------------------

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetColor(clBtnFace);
}

void TButtonControl::ActionChange(TObject* sender, bool checkDefaults) {
  TWinControl::ActionChange(sender, checkDefaults);
  // Copies the action's checked state; with checkDefaults it does so only while the control is
  // unchecked, so a checked control is never reset here.
  if (auto* action = dynamic_cast<TCustomAction*>(sender); action && (!checkDefaults || !Checked()))
    SetChecked(action->Checked());
}

TControlActionLinkClass TButtonControl::GetActionLinkClass() { return &NewActionLink<TButtonActionLink>; }

TButton::TButton(TComponent* owner) : TButtonControl(owner) {
  SetControlStyle(csSetCaption | csDoubleClicks);
  ChangeBounds(0, 0, 75, 25);
}

void TButton::CreateParams(TCreateParams& p) {
  TButtonControl::CreateParams(p);
  CreateSubClass(p, "BUTTON");
  // The default look is set at creation; later changes go through SetButtonStyle without
  // recreation.
  p.Style |= default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::CreateWnd() {
  TButtonControl::CreateWnd();
  TCustomForm* form = GetParentForm(this);
  // Once the window exists its look is matched to the form's current focus.
  FocusChanged(form ? form->ActiveControl() : nullptr);
}

bool TButton::IsActiveWith(TWinControl* focused) const {
  auto* button = dynamic_cast<TButton*>(focused);
  // A focused button alone looks default; with focus on any other control, the button whose
  // default_ is set does. Example: focus moves from an edit to button B, so B takes the look from
  // default button A.
  return button ? button == this : default_;
}

void TButton::FocusChanged(TWinControl* focused) { SetButtonStyle(IsActiveWith(focused)); }

void TButton::SetButtonStyle(bool isDefault) {
  if (!HandleAllocated()) return;
  const DWORD style = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  // BS_TYPEMASK isolates the push-button type; BM_SETSTYLE is sent only on a real change, with
  // lParam 1 asking for a redraw.
  if ((DWORD(GetWindowLongA(Handle(), GWL_STYLE)) & BS_TYPEMASK) != style)
    SendMessageA(Handle(), BM_SETSTYLE, style, 1);
}

void TButton::SetDefault(bool value) {
  if (default_ == value) return;
  // The look is recomputed against the form's active control, as CreateWnd does.
  default_ = value;
  TCustomForm* form = GetParentForm(this);
  FocusChanged(form ? form->ActiveControl() : nullptr);
}

void TButton::Click() {
  // A nonzero modal result is set on the parent form before the base Click runs the click
  // handlers.
  if (modalResult_ != 0)
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(modalResult_);
  TButtonControl::Click();
}

void TButton::Dispatch(TMessage& m) {
  using B = TBaseCall;
  static constexpr TMessageEntry<TButton> table[] = {
      {CN_COMMAND, B::Instead, &TButton::BNClicked, BN_CLICKED},
      {CM_DIALOGCHAR, B::Instead, &TButton::CMDialogChar},
      {CM_DIALOGKEY, B::Instead, &TButton::CMDialogKey},
      {CM_FOCUSCHANGED, B::Instead, &TButton::CMFocusChanged},
      {CM_TEXTCHANGED, B::Instead, &TButton::CMTextChanged},
  };
  DispatchMessageTable<TButtonControl>(this, table, m);
}

void TButton::CMDialogChar(TMessage& m) {
  // Only the caption's accelerator character, and only when the button can take focus.
  if (IsAccel(char(m.WParam), Caption()) && CanFocus()) {
    Click();
    // A result of 1 tells the sender the character was used.
    m.Result = 1;
  }
}

// Enter belongs to the button with the default look.
void TButton::CMDialogKey(TMessage& m) {
  TCustomForm* form = GetParentForm(this);
  // Enter goes to the button that IsActiveWith finds for the form's focus, so a focused button
  // takes Enter from the default one.
  bool enter = m.WParam == VK_RETURN && IsActiveWith(form ? form->ActiveControl() : nullptr);
  // Escape goes to a button with cancel_ set.
  bool escape = m.WParam == VK_ESCAPE && cancel_;
  if ((enter || escape) && CanFocus()) {
    Click();
    m.Result = 1;
  }
}

// The message carries the newly focused control in LParam.
void TButton::CMFocusChanged(TMessage& m) { FocusChanged(reinterpret_cast<TWinControl*>(m.LParam)); }

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner) {
  SetControlStyle(csSetCaption | csDoubleClicks);
  SetParentColor(true);
  ChangeBounds(0, 0, 97, 17);
}

void TCheckBox::CreateParams(TCreateParams& p) {
  TButtonControl::CreateParams(p);
  CreateSubClass(p, "BUTTON");
  // The box changes state in Toggle, not by itself.
  p.Style |= BS_3STATE;
  // BS_LEFTTEXT draws the caption to the left of the box.
  if (alignment_ == taLeftJustify) p.Style |= BS_LEFTTEXT;
}

void TCheckBox::CreateWnd() {
  TButtonControl::CreateWnd();
  // A new window starts unchecked, so the stored state is sent on each creation.
  SendMessageA(Handle(), BM_SETCHECK, WPARAM(state_), 0);
}

void TCheckBox::SetState(TCheckBoxState state) {
  if (state_ == state) return;
  state_ = state;
  if (HandleAllocated()) SendMessageA(Handle(), BM_SETCHECK, WPARAM(state), 0);
  // Click fires for every real change, including ones made in code; setting the same state returns
  // early without a Click.
  Click();
}

void TCheckBox::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  RecreateWnd();
}

void TCheckBox::Toggle() {
  switch (state_) {
    // Cycle: unchecked goes to grayed when allowed, else to checked; checked goes to unchecked;
    // grayed goes to checked.
    case cbUnchecked: SetState(allowGrayed_ ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
  }
}

void TCheckBox::Dispatch(TMessage& m) {
  using B = TBaseCall;
  static constexpr TMessageEntry<TCheckBox> table[] = {
      {CN_COMMAND, B::Instead, &TCheckBox::BNClicked, BN_CLICKED},
      {CM_DIALOGCHAR, B::Instead, &TCheckBox::CMDialogChar},
  };
  DispatchMessageTable<TButtonControl>(this, table, m);
}

void TCheckBox::CMDialogChar(TMessage& m) {
  if (IsAccel(char(m.WParam), Caption()) && CanFocus()) {
    // Focus is asked for first; the box toggles only if focus actually arrived.
    SetFocus();
    if (Focused()) Toggle();
    // The character counts as used even when focus did not arrive.
    m.Result = 1;
  }
}

// --- TListBox ------------------------------------------------------------------------------------

// The items: in the window while it exists, in the saved list otherwise.
class TListBox::TListBoxStrings : public TStrings {
 public:
  explicit TListBoxStrings(TListBox* box) : box_(box) {}
  String Get(int index) const override {
    // Without a window every operation goes to saved_, which CreateWnd later moves into the
    // window.
    if (!box_->HandleAllocated()) return box_->saved_.Get(index);
    // A bad index answers LB_ERR and is reported through Error.
    LRESULT n = SendMessageA(box_->Handle(), LB_GETTEXTLEN, WPARAM(index), 0);
    if (n == LB_ERR) Error("List index out of bounds (%d)", index);
    // One extra character holds the terminator that LB_GETTEXT writes; it is trimmed afterwards.
    String s(size_t(n) + 1, '\0');
    SendMessageA(box_->Handle(), LB_GETTEXT, WPARAM(index), LPARAM(s.data()));
    s.resize(size_t(n));
    return s;
  }
  int GetCount() const override {
    if (!box_->HandleAllocated()) return box_->saved_.Count();
    return int(SendMessageA(box_->Handle(), LB_GETCOUNT, 0, 0));
  }
  int Add(const String& s) override {
    if (!box_->HandleAllocated()) return box_->saved_.Add(s);
    // A sorted list adds with LB_ADDSTRING so the window places the item; an unsorted one inserts
    // at -1, the end. The answer is the item's position.
    LRESULT i = SendMessageA(box_->Handle(), box_->sorted_ ? LB_ADDSTRING : LB_INSERTSTRING,
                             box_->sorted_ ? 0 : WPARAM(-1), LPARAM(s.c_str()));
    // A negative answer (an error or no space) becomes EOutOfResources.
    if (i < 0) throw EOutOfResources("Out of system resources");
    return int(i);
  }
  void Insert(int index, const String& s) override {
    if (!box_->HandleAllocated()) return box_->saved_.Insert(index, s);
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > GetCount()) Error("List index out of bounds (%d)", index);
    if (SendMessageA(box_->Handle(), LB_INSERTSTRING, WPARAM(index), LPARAM(s.c_str())) < 0)
      throw EOutOfResources("Out of system resources");
  }
  void Delete(int index) override {
    if (!box_->HandleAllocated()) return box_->saved_.Delete(index);
    if (SendMessageA(box_->Handle(), LB_DELETESTRING, WPARAM(index), 0) == LB_ERR)
      Error("List index out of bounds (%d)", index);
  }
  void Clear() override {
    if (!box_->HandleAllocated()) return box_->saved_.Clear();
    // Empties the window in one message.
    SendMessageA(box_->Handle(), LB_RESETCONTENT, 0, 0);
  }

 private:
  TListBox* box_;
};

TListBox::TListBox(TComponent* owner) : TWinControl(owner), items_(std::make_unique<TListBoxStrings>(this)) {
  ChangeBounds(0, 0, 121, 97);
  SetTabStop(true);
}

// Tears the window down while TListBox's members and overrides are still in place, since virtual
// calls made after this destructor body no longer reach them.
TListBox::~TListBox() { DestroyHandle(); }

TStrings* TListBox::Items() { return items_.get(); }

void TListBox::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, "LISTBOX");
  // LBS_NOTIFY makes the window send the selection and double-click notifications the table
  // handles; LBS_NOINTEGRALHEIGHT keeps the height exactly as set.
  p.Style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
  switch (style_) {
    case lbStandard: p.Style |= LBS_HASSTRINGS; break;
    case lbOwnerDrawFixed: p.Style |= LBS_HASSTRINGS | LBS_OWNERDRAWFIXED; break;
    case lbOwnerDrawVariable: p.Style |= LBS_HASSTRINGS | LBS_OWNERDRAWVARIABLE; break;
    // A virtual list holds no strings: only a count, with every item painted through OnDrawItem.
    case lbVirtual: p.Style |= LBS_NODATA | LBS_OWNERDRAWFIXED; break;
  }
  // Sorting is meaningless without strings, so a virtual list never gets it.
  if (sorted_ && style_ != lbVirtual) p.Style |= LBS_SORT;
  if (multiSelect_) p.Style |= LBS_EXTENDEDSEL;
  p.ExStyle |= WS_EX_CLIENTEDGE;
}

void TListBox::CreateWnd() {
  TWinControl::CreateWnd();
  // A variable style asks each item's height through CN_MEASUREITEM, so a fixed height is sent
  // only for the other styles.
  if (itemHeight_ > 0 && style_ != lbOwnerDrawVariable) SendMessageA(Handle(), LB_SETITEMHEIGHT, 0, itemHeight_);
  if (style_ == lbVirtual) SendMessageA(Handle(), LB_SETCOUNT, WPARAM(count_), 0);
  // The adapter now sees a handle, so each saved item goes into the window.
  for (int i = 0; i < saved_.Count(); ++i) items_->Add(saved_.Get(i));
  // Cleared so that later reads do not find the items twice.
  saved_.Clear();
  // Restores the selection saved in DestroyWnd; -1 means none.
  SendMessageA(Handle(), LB_SETCURSEL, WPARAM(savedIndex_), 0);
}

void TListBox::DestroyWnd() {
  // Count reads the window, so it must run before the base destroys it.
  count_ = Count();
  saved_.Clear();
  // A virtual list keeps only its count, no strings.
  const int n = style_ == lbVirtual ? 0 : count_;
  for (int i = 0; i < n; ++i) saved_.Add(items_->Get(i));
  // The selection is saved while the window still exists.
  savedIndex_ = int(SendMessageA(Handle(), LB_GETCURSEL, 0, 0));
  TWinControl::DestroyWnd();
}

int TListBox::ItemIndex() {
  if (!HandleAllocated()) return savedIndex_;
  // A multi-select list has no single selection, so the focused item stands in for it.
  return int(SendMessageA(Handle(), multiSelect_ ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0));
}

void TListBox::SetItemIndex(int index) {
  if (!HandleAllocated()) {
    savedIndex_ = index;
    return;
  }
  // Skips the message when the index already holds.
  if (ItemIndex() == index) return;
  // A list that selects many has no single selection: the item index is
  // the item with the focus.
  SendMessageA(Handle(), multiSelect_ ? LB_SETCARETINDEX : LB_SETCURSEL, WPARAM(index), 0);
}

int TListBox::FindItemStartingWith(const String& text) {
  // A virtual list has no strings to search, so OnDataFind answers, or -1 without a handler.
  if (style_ == lbVirtual) return OnDataFind ? OnDataFind(this, text) : -1;
  // Searching from -1 covers the whole list for an item starting with the text.
  const LRESULT found = SendMessageA(Handle(), LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
  return found == LB_ERR ? -1 : int(found);
}

void TListBox::SetSorted(bool value) {
  if (sorted_ == value) return;
  sorted_ = value;
  if (!HandleAllocated()) {
    // Without a window the saved list sorts itself, and CreateWnd adds the items to a window with
    // the sort style.
    saved_.SetSorted(value);
    return;
  }
  // LBS_SORT is a creation style, so the items go out in DestroyWnd and come back through
  // CreateWnd.
  RecreateWnd();
}

int TListBox::ItemHeight() { return int(SendMessageA(Handle(), LB_GETITEMHEIGHT, 0, 0)); }

void TListBox::SetItemHeight(int value) {
  itemHeight_ = value;
  if (HandleAllocated()) RecreateWnd();
}

// A list of another style is a window of another style: the items go over
// with the window (a virtual list keeps only its count).
void TListBox::SetStyle(TListBoxStyle value) {
  if (style_ == value) return;
  style_ = value;
  if (HandleAllocated()) RecreateWnd();
}

int TListBox::Count() {
  // Without a window a virtual list answers its stored count and the others their saved items.
  if (!HandleAllocated()) return style_ == lbVirtual ? count_ : saved_.Count();
  return int(SendMessageA(Handle(), LB_GETCOUNT, 0, 0));
}

void TListBox::SetCount(int value) {
  // count_ is kept for every style, but only a virtual list's window receives it.
  count_ = value;
  if (HandleAllocated() && style_ == lbVirtual) SendMessageA(Handle(), LB_SETCOUNT, WPARAM(value), 0);
}

void TListBox::SetMultiSelect(bool value) {
  if (multiSelect_ == value) return;
  multiSelect_ = value;
  if (HandleAllocated()) RecreateWnd();
}

bool TListBox::Selected(int index) { return SendMessageA(Handle(), LB_GETSEL, WPARAM(index), 0) > 0; }

void TListBox::SetSelected(int index, bool value) {
  // LB_SETSEL takes the flag in wParam and the index in lParam; a single-select list clears its
  // selection with -1.
  if (multiSelect_) SendMessageA(Handle(), LB_SETSEL, WPARAM(value), LPARAM(index));
  else SendMessageA(Handle(), LB_SETCURSEL, value ? WPARAM(index) : WPARAM(-1), 0);
}

int TListBox::SelCount() {
  // A single-select list has one selection or none.
  if (!multiSelect_) return ItemIndex() >= 0 ? 1 : 0;
  return int(SendMessageA(Handle(), LB_GETSELCOUNT, 0, 0));
}

int TListBox::TopIndex() { return int(SendMessageA(Handle(), LB_GETTOPINDEX, 0, 0)); }

void TListBox::SetTopIndex(int index) { SendMessageA(Handle(), LB_SETTOPINDEX, WPARAM(index), 0); }

// LB_ITEMFROMPOINT answers the nearest item, with the high word set when
// the point lies outside every item.
int TListBox::ItemAtPos(TPoint p, bool existing) {
  const LRESULT hit = SendMessageA(Handle(), LB_ITEMFROMPOINT, 0, MAKELPARAM(p.X, p.Y));
  if (existing && HIWORD(hit)) return -1;
  // Without existing the nearest index is returned. Example: an answer of 0x10003 gives -1 when
  // existing is set, else 3.
  return int(LOWORD(hit));
}

TRect TListBox::ItemRect(int index) {
  RECT r{};
  SendMessageA(Handle(), LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
  return TRect(r);
}

void TListBox::Dispatch(TMessage& m) {
  using B = TBaseCall;
  // The two CN_COMMAND entries are told apart by their notification codes.
  static constexpr TMessageEntry<TListBox> table[] = {
      {CN_COMMAND, B::Instead, &TListBox::LBNSelChange, LBN_SELCHANGE},
      {CN_COMMAND, B::Instead, &TListBox::LBNDblClk, LBN_DBLCLK},
      {CN_DRAWITEM, B::Instead, &TListBox::CNDrawItem},
      {CN_MEASUREITEM, B::Instead, &TListBox::CNMeasureItem},
  };
  DispatchMessageTable<TWinControl>(this, table, m);
}

void TListBox::CNDrawItem(TMessage& m) {
  const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(m.LParam);
  // An itemID of -1 comes when there is no item to draw; it is skipped, but the message is still
  // marked handled.
  if (OnDrawItem && int(dis->itemID) >= 0) OnDrawItem(this, int(dis->itemID), dis->hDC, TRect(dis->rcItem), dis->itemState);
  m.Result = 1;
}

void TListBox::CNMeasureItem(TMessage& m) {
  auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(m.LParam);
  // A set itemHeight_ overrides the height the system proposes.
  int height = itemHeight_ > 0 ? itemHeight_ : int(mis->itemHeight);
  // Only the variable style lets OnMeasureItem adjust each item's height.
  if (OnMeasureItem && style_ == lbOwnerDrawVariable) OnMeasureItem(this, int(mis->itemID), height);
  mis->itemHeight = UINT(height);
  m.Result = 1;
}

// --- TCustomPanel ----------------------------------------------------------------------------------

void Frame3D(TCanvas* canvas, TRect& r, TColor topColor, TColor bottomColor, int width) {
  canvas->Pen()->SetWidth(1);
  // Right and bottom are made inclusive for drawing and restored at the end, so r comes back as
  // the exclusive inner rectangle.
  --r.Bottom;
  --r.Right;
  for (int i = 0; i < width; ++i) {
    canvas->Pen()->SetColor(topColor);
    TPoint top[] = {{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}};
    canvas->Polyline(top, 3);
    canvas->Pen()->SetColor(bottomColor);
    // The bottom line runs to Left-1 because Polyline leaves out its last point, so the corner
    // pixel is drawn.
    TPoint bottom[] = {{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left - 1, r.Bottom}};
    canvas->Polyline(bottom, 3);
    ++r.Left;
    ++r.Top;
    --r.Right;
    --r.Bottom;
  }
  // Example: r (0,0,10,10) with width 2 returns as (2,2,8,8).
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
  // Without these class styles a resize does not repaint the whole window; WMWindowPosChanged does
  // that when fullRepaint_ is set.
  p.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomPanel::SetAutoSize(bool value) {
  if (autoSize_ == value) return;
  autoSize_ = value;
  AdjustAutoSize();
}

void TCustomPanel::AlignControls(TControl* control, TRect& rect) {
  TCustomControl::AlignControls(control, rect);
  // After the children are laid out, the panel may resize to fit them.
  AdjustAutoSize();
}

bool TCustomPanel::AutoSizeExtent(int& width, int& height) {
  int right = 0, bottom = 0;
  bool any = false;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    // Only visible children count toward the extent.
    if (!c->Visible()) continue;
    any = true;
    right = std::max(right, c->Left() + c->Width());
    bottom = std::max(bottom, c->Top() + c->Height());
  }
  // With no visible child the size is left alone.
  if (!any) return false;
  TRect client = ClientRect();
  AdjustClientRect(client);
  // Adds the frame and inset on the right and bottom. Example: Width 100 and client right 93 after
  // the inset, a child reaching 60 gives 60 + 100 - 93 = 67.
  width = right + Width() - client.Right;
  height = bottom + Height() - client.Bottom;
  return true;
}

// The new size lays the children out again, which asks once more: the
// second answer is the same and is not applied.
void TCustomPanel::AdjustAutoSize() {
  int width = 0, height = 0;
  if (!autoSize_ || autoSizing_ || IsLoading() || !AutoSizeExtent(width, height)) return;
  if (width == Width() && height == Height()) return;
  // The flag stops the realignment that SetBounds sets off from resizing again while this call
  // runs.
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

void TCustomPanel::AdjustClientRect(TRect& r) {
  // The inset is the border width plus the bevel width once for each bevel present. Example:
  // border 2 with both bevels at width 1 gives 4 on every side.
  int inset = borderWidth_;
  if (bevelOuter_ != bvNone) inset += bevelWidth_;
  if (bevelInner_ != bvNone) inset += bevelWidth_;
  r = TRect(r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset);
}

void TCustomPanel::Paint() {
  // Drawn in the order AdjustClientRect counts the insets: outer bevel, a border band in the
  // panel's color, inner bevel; Frame3D shrinks r at each step.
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
  // The border band is drawn even at width 0, where Frame3D draws nothing.
  Frame3D(Canvas(), r, Color(), Color(), borderWidth_);
  if (bevelInner_ != bvNone) {
    bevelColors(bevelInner_, top, bottom);
    Frame3D(Canvas(), r, top, bottom, bevelWidth_);
  }
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(r);
  String caption = Caption();
  if (caption.empty()) return;
  // A clear brush keeps the caption from painting a background over the fill.
  Canvas()->Brush()->SetStyle(bsClear);
  Canvas()->Font()->Assign(Font());
  RECT text = r;
  UINT align = alignment_ == taLeftJustify ? DT_LEFT : alignment_ == taRightJustify ? DT_RIGHT : DT_CENTER;
  // One line, vertically centered in what remains inside the bevels and border.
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
  // Since the class style asks for no redraw on resize, the whole panel is invalidated on each
  // move or resize when fullRepaint_ is set.
  if (fullRepaint_) Invalidate();
}

// --- TLabel -------------------------------------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  SetControlStyle(ControlStyle() | csReplicatable);
  ChangeBounds(0, 0, 65, 17);
  SetParentColor(true);
}

UINT TLabel::TextFlags() const {
  UINT flags = DT_EXPANDTABS;
  flags |= alignment_ == taLeftJustify ? DT_LEFT : alignment_ == taRightJustify ? DT_RIGHT : DT_CENTER;
  if (wordWrap_) flags |= DT_WORDBREAK;
  // Without accelerators an ampersand is drawn as itself.
  if (!showAccelChar_) flags |= DT_NOPREFIX;
  return flags;
}

void TLabel::DoDrawText(TRect& r, UINT flags) {
  String text = Caption();
  // An empty line still has a height when measuring. (push_back, not
  // assignment of " ": inlined into a unity build, the assignment trips a
  // false -Wstringop-overflow of GCC 12.)
  if (text.empty() && (flags & DT_CALCRECT)) text.push_back(' ');
  HDC dc = Canvas()->Handle();
  SelectObject(dc, Font()->Handle());
  RECT rc = r;
  SetBkMode(dc, TRANSPARENT);
  // A disabled label draws a highlight copy one pixel down and right, then the shadow copy at the
  // true place, which gives an embossed look.
  if (!Enabled() && !(flags & DT_CALCRECT)) {
    OffsetRect(&rc, 1, 1);
    ::SetTextColor(dc, ColorToRGB(clBtnHighlight));
    // With DT_CALCRECT only the final call below runs, and it measures instead of drawing.
    DrawTextA(dc, text.c_str(), -1, &rc, flags);
    OffsetRect(&rc, -1, -1);
    ::SetTextColor(dc, ColorToRGB(clBtnShadow));
  } else {
    ::SetTextColor(dc, ColorToRGB(Font()->Color()));
  }
  DrawTextA(dc, text.c_str(), -1, &rc, flags);
  // After a measuring call rc holds the measured size, which goes back to the caller.
  r = TRect(rc);
}

void TLabel::Paint() {
  TRect r = ClientRect();
  if (!transparent_) {
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(r);
  }
  UINT flags = TextFlags();
  // Measures first, then moves the top down. Example: height 40 and text 16 high gives an offset
  // of 24 at the bottom or 12 when centered.
  if (layout_ != tlTop) {
    TRect calc = r;
    DoDrawText(calc, flags | DT_CALCRECT);
    int offset = layout_ == tlBottom ? r.Height() - calc.Height() : (r.Height() - calc.Height()) / 2;
    r.Top += offset;
  }
  DoDrawText(r, flags);
}

void TLabel::AdjustBounds() {
  if (!autoSize_ || !Parent() || !Parent()->HandleAllocated()) return;
  TRect r = ClientRect();
  HDC dc = GetDC(nullptr);
  SelectObject(dc, Font()->Handle());
  RECT rc = r;
  // An empty caption is measured as a space, so the label keeps one line's height.
  String text = Caption().empty() ? String(" ") : Caption();
  DrawTextA(dc, text.c_str(), -1, &rc, TextFlags() | DT_CALCRECT);
  ReleaseDC(nullptr, dc);
  int left = Left();
  int width = rc.right - rc.left;
  // A right-aligned label keeps its right edge. Example: left 10, width 65, new width 40 gives
  // left 35.
  if (alignment_ == taRightJustify) left += Width() - width;
  SetBounds(left, Top(), width, rc.bottom - rc.top);
}

void TLabel::SetAlignment(TAlignment value) {
  alignment_ = value;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout value) {
  layout_ = value;
  Invalidate();
}

void TLabel::SetWordWrap(bool value) {
  wordWrap_ = value;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetAutoSize(bool value) {
  autoSize_ = value;
  AdjustBounds();
}

void TLabel::SetTransparent(bool value) {
  transparent_ = value;
  // Dropping csOpaque lets what lies behind show through the label.
  SetControlStyle(value ? ControlStyle() & ~csOpaque : ControlStyle() | csOpaque);
  Invalidate();
}

void TLabel::SetShowAccelChar(bool value) {
  showAccelChar_ = value;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetFocusControl(TWinControl* control) {
  // Drops the free notification from the old target and asks one from the new, so Notification can
  // clear the pointer when the target goes away.
  if (focusControl_) focusControl_->RemoveFreeNotification(this);
  focusControl_ = control;
  if (control) control->FreeNotification(this);
}

void TLabel::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  // Clears the pointer when the target is removed, so CMDialogChar never uses a freed control.
  if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
}

void TLabel::Dispatch(TMessage& m) {
  using B = TBaseCall;
  static constexpr TMessageEntry<TLabel> table[] = {
      {CM_TEXTCHANGED, B::Instead, &TLabel::TextOrFontChanged},
      {CM_FONTCHANGED, B::Instead, &TLabel::TextOrFontChanged},
      {CM_DIALOGCHAR, B::Instead, &TLabel::CMDialogChar},
  };
  DispatchMessageTable<TGraphicControl>(this, table, m);
}

void TLabel::TextOrFontChanged(TMessage&) {
  AdjustBounds();
  Invalidate();
}

void TLabel::CMDialogChar(TMessage& m) {
  // The label's accelerator hands focus to its focusControl_, provided the label is enabled, shows
  // accelerators and the target can take focus.
  if (focusControl_ && Enabled() && showAccelChar_ && IsAccel(char(m.WParam), Caption()) &&
      focusControl_->CanFocus()) {
    focusControl_->SetFocus();
    m.Result = 1;
  }
}

// --- TImage ------------------------------------------------------------------------------------------------

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
  SetControlStyle(ControlStyle() | csReplicatable);
  ChangeBounds(0, 0, 105, 105);
  // Every picture change comes back to PictureChanged.
  picture_.OnChange = [this](TObject*) { PictureChanged(); };
}

// Clears the callback so that destroying the picture member cannot call back into the image being
// destroyed.
TImage::~TImage() { picture_.OnChange = nullptr; }

void TImage::PictureChanged() {
  // Resizes to the picture only when both its sides are nonzero.
  if (autoSize_ && picture_.Width() > 0 && picture_.Height() > 0)
    SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
  if (TGraphic* g = picture_.Graphic()) {
    g->SetTransparent(transparent_);
    // Transparency, and the opaque style that follows it, are applied only when there is a
    // graphic.
    SetControlStyle(transparent_ ? ControlStyle() & ~csOpaque : ControlStyle() | csOpaque);
  }
  Invalidate();
}

TRect TImage::DestRect() {
  int w = picture_.Width(), h = picture_.Height();
  int cw = ClientWidth(), ch = ClientHeight();
  // Scales when stretching, or when proportional and the picture is larger than the client area.
  if (stretch_ || (proportional_ && (w > cw || h > ch))) {
    if (proportional_ && w > 0 && h > 0) {
      // The smaller ratio keeps the aspect. Example: 200x100 in a 100x100 client gives min(0.5, 1)
      // = 0.5, so 100x50.
      double scale = std::min(double(cw) / w, double(ch) / h);
      w = int(w * scale);
      h = int(h * scale);
    } else {
      // Stretching without proportion fills the whole client area.
      w = cw;
      h = ch;
    }
  }
  TRect r(0, 0, w, h);
  // Centering offsets by half the spare room: the 100x50 picture goes to a top of 25. An oversized
  // unscaled picture gets negative offsets.
  if (center_) r = Bounds((cw - w) / 2, (ch - h) / 2, w, h);
  return r;
}

void TImage::Paint() {
  // Paints only a graphic that is present and not empty, scaled into DestRect.
  if (TGraphic* g = picture_.Graphic(); g && !g->Empty()) Canvas()->StretchDraw(DestRect(), g);
}

void TImage::SetStretch(bool value) {
  stretch_ = value;
  Invalidate();
}

void TImage::SetCenter(bool value) {
  center_ = value;
  Invalidate();
}

void TImage::SetProportional(bool value) {
  proportional_ = value;
  Invalidate();
}

void TImage::SetTransparent(bool value) {
  transparent_ = value;
  // PictureChanged applies the new setting to the graphic, the style and the size.
  PictureChanged();
}

void TImage::SetAutoSize(bool value) {
  autoSize_ = value;
  PictureChanged();
}
