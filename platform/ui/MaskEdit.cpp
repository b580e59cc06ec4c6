/*
 * Runs the masked edit's text through its mask: Text reads the window's display text through the
 * mask's Value and writes through its Format. Each typed key, Delete, cut, clear and paste edits a
 * copy of the display text and the selection read by GetSel, has the mask change it, then hands it
 * to ShowEdit, which replaces only the changed span and places the caret. Unmasked or read-only
 * edits fall back to the plain edit's handling.
 */
#include "platform/ui/MaskEdit.h"

#include "platform/ui/Clipboard.h"

// Beeps, then throws, so the caller does not continue after a refused text.
void TCustomMaskEdit::ValidateError() {
  MessageBeep(0);
  throw EDBEditError("Invalid input value.  Use escape key to abandon changes");
}

void TCustomMaskEdit::ValidateEdit() {
  if (IsMasked() && !mask_.IsComplete(EditText())) ValidateError();
}

void TCustomMaskEdit::SetEditMask(const String& mask) {
  // The value is read under the old mask, then formatted by the new one.
  const String value = Text();
  editMask_ = mask;
  mask_ = TEditMask(mask);
  WriteText(value);
}

void TCustomMaskEdit::SetEditText(const String& text) { TCustomEdit::WriteText(text); }

String TCustomMaskEdit::ReadText() {
  return IsMasked() ? mask_.Value(TCustomEdit::ReadText()) : TCustomEdit::ReadText();
}

void TCustomMaskEdit::WriteText(const String& text) {
  TCustomEdit::WriteText(IsMasked() ? mask_.Format(text) : text);
}

void TCustomMaskEdit::DestroyWnd() {
  // The display text is read before the window goes, and saved after the base teardown.
  const String display = EditText();
  TCustomEdit::DestroyWnd();
  text_ = display;
}

void TCustomMaskEdit::GetSel(size_t& start, size_t& end) {
  start = size_t(SelStart());
  end = start + size_t(SelLength());
}

void TCustomMaskEdit::ShowEdit(const String& display, size_t caret) {
  // Finds the common prefix, then the common suffix, and replaces what lies between. For shown
  // "12/__/__" and display "12/3_/__": first is 3, tail is 4, and "3" replaces the range from 3 to
  // 4.
  const String shown = EditText();
  size_t first = 0;
  while (first < shown.size() && first < display.size() && shown[first] == display[first]) ++first;
  size_t tail = 0;
  // The bounds keep the suffix from overlapping the prefix; neither subtraction underflows, since
  // first never exceeds either size.
  while (tail < shown.size() - first && tail < display.size() - first &&
         shown[shown.size() - 1 - tail] == display[display.size() - 1 - tail])
    ++tail;
  // Equal texts skip the replace, so only the caret moves.
  if (first < shown.size() || first < display.size()) {
    const String changed = display.substr(first, display.size() - first - tail);
    SendMessageA(Handle(), EM_SETSEL, first, shown.size() - tail);
    SendMessageA(Handle(), EM_REPLACESEL, TRUE, LPARAM(changed.c_str()));
  }
  SendMessageA(Handle(), EM_SETSEL, caret, caret);
}

// Characters go through the mask; control characters other than Backspace
// (Enter, Escape, the clipboard's Ctrl keys) keep their usual ways.
void TCustomMaskEdit::KeyPress(char& key) {
  TCustomEdit::KeyPress(key);
  if (!IsMasked() || ReadOnly() || key == 0) return;
  const auto c = static_cast<unsigned char>(key);
  // Control characters other than Backspace stay with the base edit.
  if (c < ' ' && key != '\b') return;
  // Zeroed so that the edit does not insert the character itself.
  key = 0;
  if (c == 0x7F) return;  // Ctrl+Backspace would take a word away
  String display = EditText();
  size_t start = 0, end = 0;
  GetSel(start, end);
  size_t caret = end;
  if (c == '\b') {
    mask_.Backspace(display, caret, start, end);
  } else if (!mask_.TypeChar(display, caret, start, end, char(c))) {
    MessageBeep(0);
    return;
  }
  ShowEdit(display, caret);
}

// Delete empties positions instead of closing the text up; Shift+Delete
// and Shift+Insert cut and paste through the mask.
void TCustomMaskEdit::KeyDown(uint16_t& key, TShiftState shift) {
  TCustomEdit::KeyDown(key, shift);
  if (!IsMasked() || ReadOnly()) return;
  if (key == VK_DELETE) {
    if (shift & ssShift) {
      Perform(WM_CUT);
    } else {
      String display = EditText();
      size_t start = 0, end = 0;
      GetSel(start, end);
      // The caret stays at the start of the deleted range.
      mask_.DeleteForward(display, start, start, end);
      ShowEdit(display, start);
    }
    key = 0;
  } else if (key == VK_INSERT && (shift & ssShift)) {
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
  if (!IsMasked() || ReadOnly()) return TCustomEdit::Dispatch(m);
  // Copies the shown selection before the mask blanks its positions.
  SendMessageA(Handle(), WM_COPY, 0, 0);
  WMClear(m);
}

void TCustomMaskEdit::WMClear(TMessage& m) {
  if (!IsMasked() || ReadOnly()) return TCustomEdit::Dispatch(m);
  String display = EditText();
  size_t start = 0, end = 0;
  GetSel(start, end);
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
    pasted = mask_.Paste(display, caret, start, end, Clipboard()->AsText());
  } catch (const EOSError&) {
    // another program holds the clipboard
  }
  // A clipboard error counts as a refused paste.
  if (!pasted) return void(MessageBeep(0));
  ShowEdit(display, caret);
}
