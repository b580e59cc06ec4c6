// The native edit inside a text editor and the helper through which the
// editor drives it.
#include "editors/vxTextEdit.h"

#include "foundation/vdUxTheme.h"

// --- Helper ------------------------------------------------------------------------------

String TvxCustomInnerTextEditHelper::GetText() { return edit_->HandleAllocated() ? NativeText() : edit_->Text(); }

void TvxCustomInnerTextEditHelper::SetText(const String& text) {
  if (edit_->HandleAllocated())
    CallNativeWindowProc(WM_SETTEXT, 0, LPARAM(text.c_str()));
  else
    edit_->SetText(text);
}

int TvxCustomInnerTextEditHelper::GetSelStart() {
  if (imeState_ > 0) return imeSelStart_;
  return edit_->HandleAllocated() ? NativeSelStart() : edit_->SelStart();
}

int TvxCustomInnerTextEditHelper::GetSelLength() {
  if (imeState_ > 0) return imeSelLength_;
  return edit_->HandleAllocated() ? NativeSelLength() : edit_->SelLength();
}

void TvxCustomInnerTextEditHelper::SetSelStart(int value) {
  if (!edit_->HandleAllocated()) return;
  if (imeState_ > 0)
    imeSelStart_ = value;
  else
    edit_->SetSelStart(value);
}

void TvxCustomInnerTextEditHelper::SetSelLength(int value) {
  if (!edit_->HandleAllocated()) return;
  if (imeState_ > 0)
    imeSelLength_ = value;
  else
    edit_->SetSelLength(value);
}

int TvxCustomInnerTextEditHelper::GetLeftmostVisibleCharIndex() {
  if (!edit_->HandleAllocated()) return 0;
  return LOWORD(CallNativeWindowProc(EM_CHARFROMPOS, 0, 0));
}

TAlignment TvxCustomInnerTextEditHelper::GetAlignment() { return edit_->alignment_; }

void TvxCustomInnerTextEditHelper::SetAlignment(TAlignment value) {
  if (edit_->alignment_ == value) return;
  edit_->alignment_ = value;
  if (!edit_->useLeftAlignmentOnEditing_) edit_->Recreate();
}

bool TvxCustomInnerTextEditHelper::GetUseLeftAlignmentOnEditing() { return edit_->useLeftAlignmentOnEditing_; }

void TvxCustomInnerTextEditHelper::SetUseLeftAlignmentOnEditing(bool value) {
  if (edit_->useLeftAlignmentOnEditing_ == value) return;
  edit_->useLeftAlignmentOnEditing_ = value;
  if (edit_->alignment_ != taLeftJustify) edit_->Recreate();
}

TvxEditEchoMode TvxCustomInnerTextEditHelper::GetEchoMode() { return edit_->echoMode_; }

void TvxCustomInnerTextEditHelper::SetEchoMode(TvxEditEchoMode value) {
  if (edit_->echoMode_ == value) return;
  edit_->echoMode_ = value;
  edit_->Recreate();
}

char TvxCustomInnerTextEditHelper::GetPasswordChar() { return edit_->passwordChar_; }

void TvxCustomInnerTextEditHelper::SetPasswordChar(char value) {
  if (edit_->passwordChar_ == value) return;
  edit_->passwordChar_ = value;
  if (edit_->echoMode_ == eemPassword) edit_->Recreate();
}

void TvxCustomInnerTextEditHelper::SetHideSelection(bool value) { edit_->TCustomEdit::SetHideSelection(value); }
void TvxCustomInnerTextEditHelper::SetOEMConvert(bool value) { edit_->TCustomEdit::SetOEMConvert(value); }
bool TvxCustomInnerTextEditHelper::GetHideSelection() { return edit_->TCustomEdit::HideSelection(); }
bool TvxCustomInnerTextEditHelper::GetOEMConvert() { return edit_->TCustomEdit::OEMConvert(); }

// --- Inner edit --------------------------------------------------------------------------

TvxCustomInnerTextEdit::TvxCustomInnerTextEdit(TComponent* owner) : TCustomEdit(owner) {
  SetControlStyle(ControlStyle() | csDoubleClicks);
  SetParentColor(true);
  SetParentFont(false);
  SetBorderStyle(bsNone);
}

TvxCustomInnerTextEdit::~TvxCustomInnerTextEdit() = default;

// The edit attaches its inner edit while it is being built: it is known as
// a text editor only once built.
TvxCustomTextEdit* TvxCustomInnerTextEdit::TextContainer() const { return dynamic_cast<TvxCustomTextEdit*>(container_); }

TvxCustomTextEditProperties* TvxCustomInnerTextEdit::ContainerProperties() const {
  TvxCustomTextEdit* edit = container_ && !container_->IsDestroying() ? TextContainer() : nullptr;
  return edit ? edit->GetActiveProperties() : nullptr;
}

void TvxCustomInnerTextEdit::Recreate() {
  if (HandleAllocated()) RecreateWnd();
}

void TvxCustomInnerTextEdit::CreateParams(TCreateParams& params) {
  TCustomEdit::CreateParams(params);
  params.Style &= ~(WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | ES_RIGHT | ES_CENTER);
  params.ExStyle &= ~WS_EX_CLIENTEDGE;
  params.Style |= ES_AUTOHSCROLL;
  TvxCustomTextEditProperties* properties = ContainerProperties();
  if (!properties) return;
  const TAlignment horz =
      useLeftAlignmentOnEditing_ && !IsDesigning() ? taLeftJustify : properties->GetAlignment()->Horz();
  params.Style |= horz == taRightJustify ? ES_RIGHT : horz == taCenter ? ES_CENTER : ES_LEFT;
  if (properties->EchoMode() == eemPassword) params.Style |= ES_PASSWORD;
}

// Every new window takes the password character and the margins again.
// Without a character of its own a themed edit in the native look keeps
// the system's password glyph; a '*' stands in wherever the editor paints
// the text itself or the system draws it unthemed.
void TvxCustomInnerTextEdit::CreateWnd() {
  if (container_) container_->ForgetInnerWindowRegion();
  TCustomEdit::CreateWnd();
  TvxCustomTextEditProperties* properties = ContainerProperties();
  if (properties && properties->EchoMode() == eemPassword) {
    char c = properties->PasswordChar();
    const bool paintsAligned =
        properties->GetAlignment()->Horz() != taLeftJustify && properties->UseLeftAlignmentOnEditing();
    if (!c && (!vdUxIsThemeActive() || !container_->ActiveLookAndFeel()->GetNativeStyle() || paintsAligned)) c = '*';
    if (c) SendMessageA(Handle(), EM_SETPASSWORDCHAR, WPARAM(uint8_t(c)), 0);
  }
  ApplyMargins();
}

void TvxCustomInnerTextEdit::ApplyMargins() {
  if (HandleAllocated()) SendMessageA(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(0, 1));
}

bool TvxCustomInnerTextEdit::ExecuteAction(TBasicAction* action) {
  return container_ && !container_->IsDestroying() && container_->ExecuteAction(action);
}

bool TvxCustomInnerTextEdit::UpdateTargetAction(TBasicAction* action) {
  return container_ && !container_->IsDestroying() && container_->UpdateTargetAction(action);
}

void TvxCustomInnerTextEdit::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
  if (!container_) return TCustomEdit::DragOver(source, x, y, state, accept);
  container_->InnerDragOver(this, source, x, y, state, accept);
}

void TvxCustomInnerTextEdit::DragDrop(TObject* source, int x, int y) {
  if (!container_) return TCustomEdit::DragDrop(source, x, y);
  container_->InnerDragDrop(this, source, x, y);
}

void TvxCustomInnerTextEdit::SetBounds(int left, int top, int width, int height) {
  if (boundsLock_ > 0) return;
  if (!container_) return TCustomEdit::SetBounds(left, top, width, height);
  container_->LockInnerAlignment(true);
  TCustomEdit::SetBounds(left, top, width, height);
  container_->LockInnerAlignment(false);
}

bool TvxCustomInnerTextEdit::PaintAligned(TMessage& m) {
  TvxCustomTextEditProperties* properties = ContainerProperties();
  if (!properties || !useLeftAlignmentOnEditing_) return false;
  // The focus last: reading it costs more than the rest.
  const TAlignment horz = properties->GetAlignment()->Horz();
  if (horz == taLeftJustify || Focused()) return false;
  PAINTSTRUCT ps{};
  HDC dc = m.DC() ? m.DC() : BeginPaint(Handle(), &ps);
  String text = Text();
  char password = char(SendMessageA(Handle(), EM_GETPASSWORDCHAR, 0, 0));
  if (!password && properties->EchoMode() == eemPassword) password = '*';
  if (password) text = vxPasswordEcho(text, password);
  const LRESULT margins = SendMessageA(Handle(), EM_GETMARGINS, 0, 0);
  const int left = LOWORD(margins), right = HIWORD(margins);
  RECT client{};
  GetClientRect(Handle(), &client);
  HGDIOBJ oldFont = SelectObject(dc, Font()->Handle());
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
  const int x = horz == taRightJustify ? left + client.right - size.cx - right
                                       : left + (client.right - right - left - int(size.cx)) / 2;
  SetTextColor(dc, ColorToRGB(Font()->Color()));
  SetBkColor(dc, ColorToRGB(Color()));
  ExtTextOutA(dc, x, 0, ETO_CLIPPED | ETO_OPAQUE, &client, text.c_str(), UINT(text.size()), nullptr);
  SelectObject(dc, oldFont);
  if (!m.WParam) EndPaint(Handle(), &ps);
  m.Result = 0;
  return true;
}

// The editor paints the frame and the background.
void TvxCustomInnerTextEdit::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TvxCustomInnerTextEdit;
  static constexpr TMessageEntry<C> table[] = {
      {WM_ERASEBKGND, B::Instead, &C::WMEraseBkgnd},
      {WM_NCPAINT, B::Instead, &C::WMNCPaint},
      {WM_PAINT, B::Instead, &C::WMPaint},
      {WM_SETFONT, B::Before, &C::WMApplyMargins},
      {WM_SIZE, B::Before, &C::WMApplyMargins},
      {EM_SETSEL, B::Before, &C::EMSetSel},
      {WM_KEYDOWN, B::Instead, &C::WMKeyDown},
      {WM_CHAR, B::Instead, &C::WMChar},
      {WM_IME_CHAR, B::Instead, &C::WMImeChar},
      {WM_IME_COMPOSITION, B::Instead, &C::WMImeComposition},
      {WM_UNDO, B::Instead, &C::WMUndo},
      {WM_GETTEXT, B::Instead, &C::WMGetText},
      {WM_GETTEXTLENGTH, B::Instead, &C::WMGetTextLength},
  };
  DispatchMessageTable<TCustomEdit>(this, table, m);
}

// A password goes to the edit's own thread alone, as the editor's text
// does (TvxCustomTextEdit::WindowTextForCaller): another thread or program
// asking the native edit, which under Wine would answer it, gets no text.
bool TvxCustomInnerTextEdit::IsForeignPasswordRequest() const {
  return (GetWindowLongA(handle_, GWL_STYLE) & ES_PASSWORD) && InSendMessage();
}

void TvxCustomInnerTextEdit::WMGetText(TMessage& m) {
  if (!IsForeignPasswordRequest()) return TCustomEdit::Dispatch(m);
  if (m.TextBufferSize() > 0 && m.TextBuffer()) *m.TextBuffer() = 0;
  m.Result = 0;
}

void TvxCustomInnerTextEdit::WMGetTextLength(TMessage& m) {
  if (!IsForeignPasswordRequest()) return TCustomEdit::Dispatch(m);
  m.Result = 0;
}

void TvxCustomInnerTextEdit::WMEraseBkgnd(TMessage& m) { m.Result = 1; }
void TvxCustomInnerTextEdit::WMNCPaint(TMessage& m) { m.Result = 0; }

void TvxCustomInnerTextEdit::WMPaint(TMessage& m) {
  if (!PaintAligned(m)) TCustomEdit::Dispatch(m);
}

void TvxCustomInnerTextEdit::WMApplyMargins(TMessage&) { ApplyMargins(); }

void TvxCustomInnerTextEdit::EMSetSel(TMessage&) {
  if (onSelectionChange_) onSelectionChange_(this);
}

// The editor has seen the key already (it reaches the window only when the
// editor left it); a key that the native edit does not use either is
// handed to the editor's host.
void TvxCustomInnerTextEdit::WMKeyDown(TMessage& m) {
  TvxCustomInnerTextEditPrevState state;
  vxSaveInnerTextEditState(helper_, true, state);
  TCustomEdit::Dispatch(m);
  TvxCustomTextEdit* edit = TextContainer();
  uint16_t key = m.KeyCode();
  if (!edit || key == 0 || keyConsumed_ || vxIsInnerTextEditStateChanged(helper_, state)) return;
  edit->FireAfterKeyDown(key, KeyDataToShiftState(m.LParam));
  m.WParam = key;
}

// A character that changed the text or the selection on its own ends the
// completion shown. The text is kept for that comparison only while a
// completion is shown: outside it a typed character moves the caret, and
// the whole text is not read each keystroke.
void TvxCustomInnerTextEdit::WMChar(TMessage& m) {
  TvxCustomTextEdit* before = TextContainer();
  TvxCustomInnerTextEditPrevState state;
  vxSaveInnerTextEditState(helper_, before && before->InLookupTextMode(), state);
  TCustomEdit::Dispatch(m);
  ImeCharDelivered();
  TvxCustomTextEdit* edit = TextContainer();
  if (!edit) return;
  edit->storingLookupValue_ = false;
  if (!keyConsumed_ && edit->InLookupTextMode() && vxIsInnerTextEditStateChanged(helper_, state))
    edit->LeaveLookupTextMode();
}

// The last byte of an input method's character sets the native selection
// to what the search left in the recorded one.
void TvxCustomInnerTextEdit::ImeCharDelivered() {
  if (helper_.imeState_ == 0 || --helper_.imeState_ > 0) return;
  TvxCustomTextEdit* edit = TextContainer();
  if (edit && edit->InLookupTextMode()) {
    SetSelStart(helper_.imeSelStart_);
    SetSelLength(helper_.imeSelLength_);
  }
}

// An input method's character is typed as one or two characters (a
// double-byte character's lead and trail bytes), each offered to the
// editor's keys first as a typed key is. They are delivered here rather
// than posted, as the native edit would take the character whole and the
// editor would never see its bytes; a window of wide characters takes it
// whole.
void TvxCustomInnerTextEdit::WMImeChar(TMessage& m) {
  if (IsWindowUnicode(Handle())) return TCustomEdit::Dispatch(m);
  const WORD typed = m.ImeChar();
  const char lead = char(typed >> 8), trail = char(typed & 0xFF);
  helper_.imeSelStart_ = SelStart();
  helper_.imeSelLength_ = SelLength();
  helper_.imePendingChar_ = lead ? trail : 0;
  helper_.imeState_ = lead ? 2 : 1;
  const char bytes[2] = {lead, trail};
  for (int i = lead ? 0 : 1; i < 2; ++i) {
    const WPARAM c = uint8_t(bytes[i]);
    if (Perform(CN_CHAR, c, m.LParam) == 0)
      Perform(WM_CHAR, c, m.LParam);
    else
      ImeCharDelivered();
  }
  helper_.imeState_ = 0;
  m.Result = 0;
}

void TvxCustomInnerTextEdit::WMImeComposition(TMessage& m) {
  if (!container_ || container_->AskEditPermission()) TCustomEdit::Dispatch(m);
}

void TvxCustomInnerTextEdit::WMUndo(TMessage& m) {
  TvxCustomTextEdit* edit = TextContainer();
  TCustomEdit::Dispatch(m);
  if (edit) edit->AfterInnerUndo();
}

void vxSaveInnerTextEditState(IvxInnerTextEdit& edit, bool saveText, TvxCustomInnerTextEditPrevState& state) {
  state.TextSaved = saveText;
  if (saveText) state.Text = edit.GetText();
  state.SelLength = edit.GetSelLength();
  state.SelStart = edit.GetSelStart();
}

bool vxIsInnerTextEditStateChanged(IvxInnerTextEdit& edit, const TvxCustomInnerTextEditPrevState& state) {
  auto* inner = dynamic_cast<IvxCustomInnerEdit*>(&edit);
  if (!inner || !inner->GetInnerControl()->HandleAllocated()) return true;
  if (edit.GetSelStart() != state.SelStart || edit.GetSelLength() != state.SelLength) return true;
  return state.TextSaved && !AnsiSameText(edit.GetText(), state.Text);
}

int vxFindCaretCharIndex(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageA(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
  if (start == end) return int(start);
  // With a selection the caret stands at one of its ends: the start when
  // the caret is where the start character is drawn. (A search over the
  // drawn positions of all the characters went astray on texts longer
  // than 255 characters, and a regular-expression mask then lost its
  // place in the text.)
  POINT caret{};
  GetCaretPos(&caret);
  const int x = int(int16_t(LOWORD(SendMessageA(edit, EM_POSFROMCHAR, WPARAM(start), 0))));
  return x == caret.x ? int(start) : int(end);
}
