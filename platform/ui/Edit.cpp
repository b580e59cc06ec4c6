#include "platform/ui/Edit.h"

#include <algorithm>

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  SetControlStyle(csClickEvents | csSetCaption | csDoubleClicks);
  ChangeBounds(0, 0, 121, 21);
  SetTabStop(true);
}

void TCustomEdit::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, "EDIT");
  p.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
  if (readOnly_) p.Style |= ES_READONLY;
  if (oemConvert_) p.Style |= ES_OEMCONVERT;
  if (!hideSelection_) p.Style |= ES_NOHIDESEL;
  if (charCase_ == ecUpperCase) p.Style |= ES_UPPERCASE;
  if (charCase_ == ecLowerCase) p.Style |= ES_LOWERCASE;
  if (borderStyle_ == bsSingle) {
    if (Ctl3D()) p.ExStyle |= WS_EX_CLIENTEDGE;
    else p.Style |= WS_BORDER;
  }
}

void TCustomEdit::CreateWnd() {
  TWinControl::CreateWnd();
  SendMessageA(Handle(), EM_LIMITTEXT, WPARAM(maxLength_), 0);
  if (passwordChar_) SendMessageA(Handle(), EM_SETPASSWORDCHAR, WPARAM(uint8_t(passwordChar_)), 0);
  AdjustHeight();
}

void TCustomEdit::Loaded() {
  TWinControl::Loaded();
  AdjustHeight();
}

void TCustomEdit::SetAutoSize(bool value) {
  if (autoSize_ == value) return;
  autoSize_ = value;
  AdjustHeight();
}

void TCustomEdit::SetBounds(int left, int top, int width, int height) {
  TWinControl::SetBounds(left, top, width, AutoHeight(height));
}

void TCustomEdit::AdjustHeight() {
  const int height = AutoHeight(Height());
  if (height != Height()) TWinControl::SetBounds(Left(), Top(), Width(), height);
}

// The font's line with a margin above and below it, in the frame the window
// has: asked of the window (or of what it would be), so that a frame of a
// descendant's own counts as it is and not as the system's edge. The margin
// holds what the system's edit keeps around its text when it draws a
// one-pixel border inside its client area (its window has no frame then).
int TCustomEdit::AutoHeight(int height) {
  constexpr int kLineMargin = 2;
  if (!autoSize_ || borderStyle_ != bsSingle || IsLoading() || IsReading()) return height;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  constexpr int kTall = 1000;  // more than any frame
  RECT client{0, 0, Width(), kTall};
  Perform(WM_NCCALCSIZE, FALSE, LPARAM(&client));
  const int frame = kTall - (client.bottom - client.top);
  return metrics.tmHeight + 2 * kLineMargin + frame;
}

void TCustomEdit::SetMaxLength(int length) {
  maxLength_ = std::max(length, 0);
  if (HandleAllocated()) SendMessageA(Handle(), EM_LIMITTEXT, WPARAM(maxLength_), 0);
}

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
  readOnly_ = value;
  if (HandleAllocated()) SendMessageA(Handle(), EM_SETREADONLY, value, 0);
}

void TCustomEdit::SetPasswordChar(char c) {
  if (passwordChar_ == c) return;
  passwordChar_ = c;
  if (HandleAllocated()) {
    SendMessageA(Handle(), EM_SETPASSWORDCHAR, WPARAM(uint8_t(c)), 0);
    Invalidate();
  }
}

namespace {

String InCharCase(const String& text, TEditCharCase charCase) {
  if (charCase == ecUpperCase) return AnsiUpperCase(text);
  if (charCase == ecLowerCase) return AnsiLowerCase(text);
  return text;
}

}  // namespace

void TCustomEdit::SetCharCase(TEditCharCase value) {
  if (charCase_ == value) return;
  charCase_ = value;
  if (HandleAllocated()) return RecreateWnd();
  TWinControl::WriteText(InCharCase(ReadText(), charCase_));
}

void TCustomEdit::SetBorderStyle(TBorderStyle style) {
  if (borderStyle_ == style) return;
  borderStyle_ = style;
  RecreateWnd();
  AdjustHeight();
}

bool TCustomEdit::Modified() { return HandleAllocated() && SendMessageA(Handle(), EM_GETMODIFY, 0, 0) != 0; }

void TCustomEdit::SetModified(bool value) {
  if (HandleAllocated()) SendMessageA(Handle(), EM_SETMODIFY, value, 0);
}

int TCustomEdit::SelStart() {
  DWORD start = 0, end = 0;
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
  SendMessageA(Handle(), EM_SETSEL, start, start + length);
}

String TCustomEdit::SelText() { return Text().substr(size_t(SelStart()), size_t(SelLength())); }

void TCustomEdit::SetSelText(const String& text) {
  SendMessageA(Handle(), EM_REPLACESEL, 0, LPARAM(text.c_str()));
}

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
  if (autoSelect_ && !(GetKeyState(VK_LBUTTON) < 0)) SelectAll();
  TWinControl::DoEnter();
}
