// The mask edit modes. The standard mode edits a text that has one
// character per mask position in place. The regular-expression modes keep
// the text as head and tail around the caret, the engine having consumed
// exactly the head, and at the start of every key operation bring the two
// in line with the control (its text and caret) again: whatever moved the
// caret or changed the text in between (a click, a simulated key, an undo)
// cannot leave them out of step.
#include "editors/vxMaskEditModes.h"

#include <algorithm>

#include "editors/vxEditConsts.h"
#include "platform/Streams.h"

namespace {

int Length(const String& text) { return int(text.size()); }

// Compiles mask into engine; a bad pattern raises EvxMaskEditError with the
// heading and one line per error.
void CompileRegExprMask(TvxRegExpr& engine, const String& mask) {
  TStringStream source(mask);
  try {
    engine.BuildFromSource(&source);
  } catch (const EvxRegExprError& e) {
    String text = vxFetchResString(svxMaskEditRegExprError);
    for (const TvxRegExprError& error : e.Errors()) text += "\r\n" + error.GetFullText();
    throw EvxMaskEditError(text);
  }
}

}  // namespace

// --- The contract ---------------------------------------------------------------------------

TvxMaskEditCustomMode::TvxMaskEditCustomMode(IvxMaskEditServices* edit, const TvxMaskModeProperties& properties)
    : edit_(edit), properties_(properties) {}

TvxMaskModeProperties TvxMaskEditCustomMode::GetModeProperties() const {
  return edit_ ? edit_->GetMaskProperties() : properties_;
}

bool TvxMaskEditCustomMode::HasUsableEdit() const { return edit_ && !edit_->IsInnerEditMissing(); }

void TvxMaskEditCustomMode::BeepIfAllowed() {
  if (edit_ && GetModeProperties().BeepOnError) edit_->Beep();
}

void TvxMaskEditCustomMode::RefuseKey(bool beep) {
  KeyRefused = true;
  if (beep) BeepIfAllowed();
}

void TvxMaskEditCustomMode::RefreshEditValue() {
  if (!HasUsableEdit()) return;
  const String text = edit_->IsEditing() ? FormatText(edit_->GetWindowText(), true) : edit_->PrepareDisplayValue();
  edit_->ApplyValidatedDisplayValue(text);
}

// --- Standard mode --------------------------------------------------------------------------

void TvxMaskEditStandardMode::CompileMask(const String& mask) {
  editMask_ = mask;
  mask_.SetMaskText(vxIsBlankMask(mask) ? String() : mask);
  needsValueUpdate_ = !HasUsableEdit();
}

String TvxMaskEditStandardMode::GetEmptyText() { return mask_.GetBlankValueText(); }

String TvxMaskEditStandardMode::FormatText(const String& text, bool textHasLiterals) {
  String result = text;
  mask_.LayIntoMask(result, true, textHasLiterals);
  return result;
}

String TvxMaskEditStandardMode::FormatForDisplay(const String& text, bool textHasLiterals) {
  if (mask_.GetItemCount() == 0) return text;
  String result = text;
  mask_.LayIntoMask(result, GetModeProperties().CharCase == ecNormal, textHasLiterals);
  mask_.ExtractValueText(result);
  return result;
}

// An all-blank text passes only where the properties ignore the blanks.
bool TvxMaskEditStandardMode::IsTextComplete(const String& text) {
  return mask_.IsTextValid(text) || (GetModeProperties().IgnoreMaskBlank && text == FormatText(String(), false));
}

void TvxMaskEditStandardMode::ApplyPendingValue() {
  if (needsValueUpdate_ && Edit()) Edit()->AssignEditValue(mask_.GetBlankValueText());
  needsValueUpdate_ = false;
}

void TvxMaskEditStandardMode::RefreshEditValue() {
  TvxMaskEditCustomMode::RefreshEditValue();
  HighlightCurrentChar();
}

void TvxMaskEditStandardMode::HandleTextSet(const String&) { HighlightCurrentChar(); }

char TvxMaskEditStandardMode::GetEmptyCharAt(int) { return mask_.BlankChar(); }

bool TvxMaskEditStandardMode::IsLiteralAt(int index) const {
  return index >= 0 && index < mask_.GetItemCount() && mask_.GetItem(index)->IsLiteral();
}

// The number of literal positions from position from on, walking by step.
int TvxMaskEditStandardMode::LiteralRun(int from, int step) const {
  int count = 0;
  for (int index = from; IsLiteralAt(index); index += step) ++count;
  return count;
}

// The caret moves over the literals left of it onto the input position
// before them, or stays when there is none.
void TvxMaskEditStandardMode::CaretLeft() {
  const int start = Edit()->GetSelectionStart();
  const int target = start - LiteralRun(start - 1, -1) - 1;
  if (target >= 0) Edit()->SetSelectionStart(target);
}

// The caret moves past the literals right of it, at most to the end.
void TvxMaskEditStandardMode::CaretRight() {
  const int start = Edit()->GetSelectionStart();
  const int target = start + LiteralRun(start + 1, 1) + 1;
  if (target <= Length(Edit()->GetWindowText())) Edit()->SetSelectionStart(target);
}

void TvxMaskEditStandardMode::PutText(const String& text, int selStart) {
  Edit()->ApplyValidatedDisplayValue(text);
  Edit()->SetSelectionStart(selStart);
}

// Nothing is highlighted while the Shift flag is up: Shift with a caret key,
// and a drag, select.
void TvxMaskEditStandardMode::HighlightCurrentChar() {
  IvxMaskEditServices* edit = Edit();
  if (!edit || mask_.GetItemCount() == 0 || !edit->HasWindow() || edit->ShiftFlag()) return;
  if (edit->GetSelectionLength() == 0 && edit->GetSelectionStart() < Length(edit->GetWindowText()))
    edit->SetSelectionLengthGuarded(1);
}

bool TvxMaskEditStandardMode::IsAtFirstInput() {
  const int start = Edit()->GetSelectionStart();
  if (LiteralRun(0, 1) < start) return false;
  return Edit()->GetSelectionLength() < 2 || Edit()->GetCaretPosition() == start;
}

bool TvxMaskEditStandardMode::IsAtEnd() { return Edit()->GetSelectionStart() == Length(Edit()->GetWindowText()); }

void TvxMaskEditStandardMode::PrepareForPaste() {
  pasteStart_ = Edit()->GetSelectionStart();
  Edit()->SetSelectionStartGuarded(pasteStart_);
  Edit()->SetSelectionLengthGuarded(ClipboardTextLength);
}

void TvxMaskEditStandardMode::FinishPaste() {
  const int length = Length(Edit()->GetWindowText());
  const int caret = std::max(0, std::min(pasteStart_ + ClipboardTextLength, length - 1));
  Edit()->SetSelectionStart(caret);
  if (IsLiteralAt(caret)) {
    Edit()->SetShiftFlag(false);
    CaretRight();
  }
}

bool TvxMaskEditStandardMode::MoveToEnd() {
  if (Edit()->ShiftFlag()) return true;
  Edit()->SetSelectionStart(Length(Edit()->GetWindowText()));
  return false;
}

bool TvxMaskEditStandardMode::MoveToStart() {
  if (Edit()->ShiftFlag()) return true;
  Edit()->SetSelectionStart(0);
  if (IsLiteralAt(0)) CaretRight();
  return false;
}

bool TvxMaskEditStandardMode::MoveLeft() {
  IvxMaskEditServices& edit = *Edit();
  const int start = edit.GetSelectionStart(), length = edit.GetSelectionLength();
  if (edit.ShiftFlag()) {
    // From behind the highlighted character, so that the control selects
    // leftwards including it.
    if (length == 1) {
      edit.SetSelectionStartGuarded(start + 1);
      edit.SimulateKeyDown(mekLeft);
      edit.SimulateKeyDown(mekLeft);
    }
    return true;
  }
  if (length >= 2) {
    const int literals = std::min(LiteralRun(start, 1), length);
    int target = start + literals;
    if (literals == length) target = start + length == Length(edit.GetWindowText()) ? start + length : start;
    edit.SetSelectionStart(target);
    return false;
  }
  CaretLeft();
  return false;
}

bool TvxMaskEditStandardMode::MoveRight() {
  IvxMaskEditServices& edit = *Edit();
  const int start = edit.GetSelectionStart(), length = edit.GetSelectionLength();
  if (edit.ShiftFlag()) {
    if (length == 1 && edit.GetCaretPosition() == start) edit.SetSelectionLengthGuarded(0);
    return true;
  }
  if (length >= 2) {
    const int end = start + length;
    int target = end;
    if (end != Length(edit.GetWindowText())) target = std::max(start, end - LiteralRun(end - 1, -1) - 1);
    edit.SetSelectionStart(target);
    return false;
  }
  CaretRight();
  return false;
}

bool TvxMaskEditStandardMode::DeleteForward() {
  IvxMaskEditServices& edit = *Edit();
  String text = edit.GetWindowText();
  const int start = edit.GetSelectionStart();
  int length = edit.GetSelectionLength();
  if (length == 0 && start < Length(text)) length = 1;
  const int end = std::min(start + length, std::min(Length(text), mask_.GetItemCount()));
  // Each position emptied is shown at once.
  for (int index = start; index < end; ++index) {
    if (IsLiteralAt(index)) continue;
    const char empty = GetEmptyCharAt(index + 1);
    if (empty == '\0') continue;
    text[size_t(index)] = empty;
    edit.ApplyValidatedDisplayValue(text);
  }
  edit.SetSelectionStart(start);
  return false;
}

bool TvxMaskEditStandardMode::DeleteBackward() {
  if (Edit()->GetSelectionLength() <= 1) CaretLeft();
  return DeleteForward();
}

bool TvxMaskEditStandardMode::TypeChar(char& c) {
  IvxMaskEditServices& edit = *Edit();
  const int start = edit.GetSelectionStart();
  if (start >= std::min(Length(edit.GetWindowText()), mask_.GetItemCount())) {
    RefuseKey(false);
    return false;
  }
  // On a literal the caret steps over it, and the character is typed
  // again where it lands.
  if (IsLiteralAt(start)) {
    edit.SetShiftFlag(false);
    if (edit.GetSelectionLength() >= 2) DeleteForward();
    CaretRight();
    if (edit.GetSelectionStart() != start) TypeChar(c);
    return false;
  }
  if (!mask_.GetItem(start)->AcceptsChar(c) || !edit.IsCharAllowedAt(c, start + 1)) {
    RefuseKey(false);
    return false;
  }
  if (c == '\0') {
    RefuseKey(true);
    return false;
  }
  if (edit.GetSelectionLength() >= 2) DeleteForward();
  String text = edit.GetWindowText();
  text[size_t(start)] = c;
  PutText(text, start);
  edit.SetShiftFlag(false);
  CaretRight();
  return false;
}

// --- Regular-expression mode ----------------------------------------------------------------

TvxMaskEditRegExprMode::TvxMaskEditRegExprMode(IvxMaskEditServices* edit, const TvxMaskModeProperties& properties)
    : TvxMaskEditCustomMode(edit, properties) {}

void TvxMaskEditRegExprMode::ResetState() {
  head_.clear();
  unfed_ = 0;
  tail_.clear();
  selection_.clear();
  rebuild_ = true;
}

void TvxMaskEditRegExprMode::CompileMask(const String& mask) {
  editMask_ = mask;
  ResetState();
  if (vxIsBlankMask(mask)) return;
  engine_.CaseInsensitive = GetModeProperties().CaseInsensitive;
  CompileRegExprMask(engine_, mask);
}

String TvxMaskEditRegExprMode::FormatText(const String& text, bool) {
  if (!Compiled()) return String();
  String result;
  engine_.Restart();
  for (char c : text)
    if (engine_.FeedChar(c)) result += c;
  ResetState();
  return result;
}

bool TvxMaskEditRegExprMode::CompileCopy(TvxRegExpr& copy) {
  if (!Compiled()) return false;
  copy.CaseInsensitive = engine_.CaseInsensitive;
  copy.BuildFromSource(engine_.GetSourceStream());
  return true;
}

bool TvxMaskEditRegExprMode::IsTextComplete(const String& text) {
  if (text.empty()) return true;
  TvxRegExpr judge;
  if (!CompileCopy(judge)) return false;
  for (char c : text)
    if (!judge.FeedChar(c)) return false;
  return GetModeProperties().IgnoreMaskBlank || judge.IsComplete();
}

bool TvxMaskEditRegExprMode::IsAtFirstInput() { return Edit()->GetSelectionStart() == 0; }

bool TvxMaskEditRegExprMode::IsAtEnd() { return Edit()->GetSelectionStart() == Length(Edit()->GetWindowText()); }

// Head and tail are built again from the control when a selection change
// asked for it, or when they no longer describe its text and caret.
void TvxMaskEditRegExprMode::SyncWithText() {
  const String text = Edit()->GetWindowText();
  const int caret = Edit()->GetCaretPosition();
  if (!resync_ && !rebuild_ && Length(head_) == caret && head_ + tail_ == text) return;
  resync_ = rebuild_ = false;
  RestartHead();
  tail_ = text;
  while (Length(head_) < caret && !tail_.empty()) ForwardOne();
}

void TvxMaskEditRegExprMode::RestartHead() {
  engine_.Restart();
  head_.clear();
  unfed_ = 0;
}

// Once a character does not fit, the engine stops following: it stays where
// the text still fitted, and the head's characters behind that are counted.
void TvxMaskEditRegExprMode::FeedHead(char c) {
  char fed = c;
  if (unfed_ > 0 || !engine_.FeedChar(fed)) ++unfed_;
  head_ += c;
}

void TvxMaskEditRegExprMode::DropHead() {
  if (unfed_ > 0)
    --unfed_;
  else
    engine_.StepBack();
  head_.pop_back();
}

void TvxMaskEditRegExprMode::ForwardOne() {
  FeedHead(tail_[0]);
  tail_.erase(0, 1);
}

void TvxMaskEditRegExprMode::BackOne() {
  tail_.insert(tail_.begin(), head_.back());
  DropHead();
}

void TvxMaskEditRegExprMode::MoveHeadTo(int length) {
  while (Length(head_) > length && !head_.empty()) BackOne();
  while (Length(head_) < length && !tail_.empty()) ForwardOne();
}

void TvxMaskEditRegExprMode::CutAfterCaret() {
  String text = Edit()->GetWindowText();
  const size_t caret = std::min(size_t(std::max(Edit()->GetSelectionStart(), 0)), text.size());
  text.erase(caret, tail_.size());
  Edit()->ApplyValidatedDisplayValue(text);
  Edit()->SetSelectionStartGuarded(Length(text));
  tail_.clear();
}

bool TvxMaskEditRegExprMode::TailFits() {
  if (unfed_ > 0) return false;
  size_t fed = 0;
  for (char c : tail_) {
    if (!engine_.FeedChar(c)) break;
    ++fed;
  }
  const bool fits = fed == tail_.size();
  while (fed-- > 0) engine_.StepBack();
  return fits;
}

void TvxMaskEditRegExprMode::SplitSelection() {
  const int start = Edit()->GetSelectionStart(), length = Edit()->GetSelectionLength();
  selection_.clear();
  if (length == 0) return;
  if (start == Length(head_)) {
    selection_ = tail_.substr(0, size_t(length));
    tail_.erase(0, size_t(length));
    selectionFromTail_ = true;
  } else if (start + length == Length(head_)) {
    selection_ = head_.substr(size_t(start));
    while (Length(head_) > start) DropHead();
    selectionFromTail_ = false;
  }
}

void TvxMaskEditRegExprMode::PutSelectionBack() {
  if (selectionFromTail_) {
    tail_.insert(0, selection_);
  } else {
    for (const char typed : selection_) FeedHead(typed);
  }
  selection_.clear();
}

// Typing inserts, over the selection if there is one, and keeps the rest of
// the text; a character after which the rest no longer fits the pattern
// is refused, and nothing changes.
bool TvxMaskEditRegExprMode::DoTypeChar(char& c) {
  // The control would not show it.
  if (uint8_t(c) < uint8_t(' ')) {
    RefuseKey(true);
    return false;
  }
  SyncWithText();
  SplitSelection();
  char accepted = c;
  // The text before the caret no longer fits (a deletion left it so): no
  // character typed here can make it fit.
  if (unfed_ > 0 || !engine_.FeedChar(accepted)) {
    PutSelectionBack();
    RefuseKey(true);
    return false;
  }
  head_ += accepted;
  if (!TailFits()) {
    DropHead();
    PutSelectionBack();
    RefuseKey(true);
    return false;
  }
  c = accepted;
  return true;
}

// A deletion takes away the selection or one character and nothing else,
// as in any edit, and the control records it for undo. What is left after
// the caret may no longer fit the pattern: it stays as it is (a person
// types the missing characters or undoes), and the check at exit says
// what the mask expects.
bool TvxMaskEditRegExprMode::DoDeleteBackward() {
  SyncWithText();
  if (Edit()->GetSelectionLength() > 0) {
    SplitSelection();
    return true;
  }
  if (!head_.empty()) DropHead();
  return true;
}

bool TvxMaskEditRegExprMode::DoDeleteForward() {
  SyncWithText();
  if (Edit()->GetSelectionLength() > 0) {
    SplitSelection();
    return true;
  }
  if (!tail_.empty()) {
    selection_ = tail_.substr(0, 1);
    tail_.erase(0, 1);
  }
  return true;
}

// With a selection and no Shift the control puts the caret at the
// selection's end; otherwise it moves one character.
void TvxMaskEditRegExprMode::DoMoveLeft() {
  SyncWithText();
  if (head_.empty()) return;
  if (Edit()->GetSelectionLength() > 0 && !Edit()->ShiftFlag())
    MoveHeadTo(Edit()->GetSelectionStart());
  else
    BackOne();
}

void TvxMaskEditRegExprMode::DoMoveRight() {
  SyncWithText();
  if (tail_.empty()) return;
  if (Edit()->GetSelectionLength() > 0 && !Edit()->ShiftFlag())
    MoveHeadTo(Edit()->GetSelectionStart() + Edit()->GetSelectionLength());
  else
    ForwardOne();
}

void TvxMaskEditRegExprMode::DoMoveToEnd() {
  SyncWithText();
  MoveHeadTo(Length(head_) + Length(tail_));
}

void TvxMaskEditRegExprMode::DoMoveToStart() {
  if (head_.empty()) return;
  tail_.insert(0, head_);
  RestartHead();
}

bool TvxMaskEditRegExprMode::TypeChar(char& c) {
  if (!Compiled()) return true;
  const bool answer = DoTypeChar(c);
  selection_.clear();
  return answer;
}

bool TvxMaskEditRegExprMode::DeleteBackward() {
  if (!Compiled()) return true;
  const bool answer = DoDeleteBackward();
  selection_.clear();
  return answer;
}

bool TvxMaskEditRegExprMode::DeleteForward() {
  if (!Compiled()) return true;
  const bool answer = DoDeleteForward();
  selection_.clear();
  return answer;
}

bool TvxMaskEditRegExprMode::MoveLeft() {
  if (Compiled()) DoMoveLeft();
  return true;
}

bool TvxMaskEditRegExprMode::MoveRight() {
  if (Compiled()) DoMoveRight();
  return true;
}

bool TvxMaskEditRegExprMode::MoveToEnd() {
  if (Compiled()) DoMoveToEnd();
  return true;
}

bool TvxMaskEditRegExprMode::MoveToStart() {
  if (Compiled()) {
    SyncWithText();
    DoMoveToStart();
  }
  return true;
}

void TvxMaskEditRegExprMode::PrepareOnEnter() {
  if (Compiled()) DoMoveToEnd();
}

void TvxMaskEditRegExprMode::HandleTextSet(const String& text) {
  const int pasted = ClipboardTextLength;
  ClipboardTextLength = 0;
  if (!Compiled()) return;
  RestartHead();
  tail_ = text;
  selection_.clear();
  rebuild_ = false;
  // After a paste the caret stands behind the pasted text.
  if (pasted > 0 && Edit()) MoveHeadTo(Edit()->GetSelectionStart() + pasted);
}

void TvxMaskEditRegExprMode::RefreshEditValue() {
  TvxMaskEditCustomMode::RefreshEditValue();
  if (!HasUsableEdit() || !Compiled()) return;
  RestartHead();
  tail_ = Edit()->GetWindowText();
  Edit()->SetSelectionStartGuarded(Length(tail_));
  // A text that does not fit throughout (the engine skipped characters of
  // it) is followed again, character by character, at the next key.
  const bool fits = engine_.FeedText(tail_) == tail_;
  head_.swap(tail_);
  rebuild_ = !fits;
  resync_ = false;
}

// --- Extended regular-expression mode -------------------------------------------------------

TvxMaskEditRegExprExMode::TvxMaskEditRegExprExMode(IvxMaskEditServices* edit, const TvxMaskModeProperties& properties)
    : TvxMaskEditRegExprMode(edit, properties) {
  engine_.OnFixedCharInserted = [this](char c) { pending_ += c; };
  engine_.OnFixedCharRemoved = [this] { ++removed_; };
  engine_.SetAutoComplete(true);
}

void TvxMaskEditRegExprExMode::ResetPending() {
  pending_.clear();
  removed_ = 0;
}

void TvxMaskEditRegExprExMode::CompileMask(const String& mask) {
  ResetPending();
  leading_.clear();
  TvxMaskEditRegExprMode::CompileMask(mask);
  if (vxIsBlankMask(mask)) return;
  // Auto-complete has consumed the characters the pattern starts with.
  leading_ = pending_;
  ResetPending();
  needsValueUpdate_ = !HasUsableEdit();
}

void TvxMaskEditRegExprExMode::ApplyPendingValue() {
  if (needsValueUpdate_ && Edit()) Edit()->AssignEditValue(leading_);
  needsValueUpdate_ = false;
}

// The text as far as the pattern accepts it, with the fixed characters
// where the pattern requires them: a text without its literals gets them,
// and a literal the text does have stands for the one inserted there.
String TvxMaskEditRegExprExMode::Complete(const String& text) {
  size_t next = 0;
  String result;
  auto takeFixed = [&] {
    result += pending_;
    for (size_t i = 0; i < pending_.size() && next < text.size() && text[next] == pending_[i]; ++i) ++next;
    pending_.clear();
  };
  engine_.Restart();
  ResetPending();
  engine_.SetAutoComplete(true);
  takeFixed();
  while (next < text.size()) {
    char c = text[next++];
    if (!engine_.FeedChar(c)) continue;
    result += c;
    takeFixed();
  }
  ResetPending();
  return result;
}

String TvxMaskEditRegExprExMode::FormatText(const String& text, bool) {
  if (!Compiled()) return String();
  const String result = Complete(text);
  ResetState();
  return result;
}

// A second engine from this pattern gives the characters it starts with,
// as the locale's separators stand now.
String TvxMaskEditRegExprExMode::GetEmptyText() {
  TvxRegExpr copy;
  String leading;
  copy.OnFixedCharInserted = [&leading](char c) { leading += c; };
  try {
    if (!CompileCopy(copy)) return String();
  } catch (const EvxRegExprError&) {
    return String();
  }
  copy.SetAutoComplete(true);
  return leading;
}

bool TvxMaskEditRegExprExMode::IsTextComplete(const String& text) {
  return text == GetEmptyText() || TvxMaskEditRegExprMode::IsTextComplete(text);
}

void TvxMaskEditRegExprExMode::AutoCompleteOff() { engine_.SetAutoComplete(false); }

// The head ends behind a whole unit, so switching auto-complete on inserts
// nothing behind it; only at the start of the text does it insert the
// pattern's leading characters, which the step back takes out again.
void TvxMaskEditRegExprExMode::AutoCompleteOn() {
  pending_.clear();
  engine_.SetAutoComplete(true);
  if (!pending_.empty()) {
    if (head_.empty())
      engine_.StepBack();
    else
      rebuild_ = true;
  }
  ResetPending();
}

// A typed character and the fixed characters the engine inserts behind it.
bool TvxMaskEditRegExprExMode::UnitForward() {
  if (tail_.empty() || unfed_ > 0) return false;
  pending_.clear();
  char c = tail_[0];
  if (!engine_.FeedChar(c)) return false;
  const size_t unit = 1 + pending_.size();
  if (tail_.compare(1, pending_.size(), pending_) != 0) {
    // The text lacks them: the unit stays in the tail.
    engine_.StepBack();
    ResetPending();
    return false;
  }
  head_.append(tail_, 0, unit);
  tail_.erase(0, unit);
  ResetPending();
  return true;
}

// A unit, or behind a point where the text stops fitting one character,
// which the engine does not follow.
bool TvxMaskEditRegExprExMode::StepForward() {
  if (UnitForward()) return true;
  if (tail_.empty()) return false;
  head_ += tail_[0];
  tail_.erase(0, 1);
  ++unfed_;
  return true;
}

void TvxMaskEditRegExprExMode::UnitBack() {
  if (unfed_ > 0) {
    BackOne();
    return;
  }
  removed_ = 0;
  const bool retreated = engine_.StepBack();
  size_t unit = size_t(removed_) + (retreated ? 1 : 0);
  if (engine_.IsAtBeginning()) unit = head_.size();
  unit = std::min(unit, head_.size());
  tail_.insert(0, head_, head_.size() - unit, unit);
  head_.resize(head_.size() - unit);
  ResetPending();
}

// The head goes to SelStart by whole units, or to the unit boundary left of
// it; with a selection it then grows to the first boundary at or behind
// the selection's end, and the selection is widened to the units.
void TvxMaskEditRegExprExMode::SyncWithCaret() {
  IvxMaskEditServices& edit = *Edit();
  // An editor still without a window (a mask set as it is made) has no
  // caret yet; asking for one would make the window before it has a parent.
  if (!edit.HasWindow()) return;
  const String text = edit.GetWindowText();
  if (rebuild_ || head_ + tail_ != text) {
    RestartHead();
    tail_ = text;
    rebuild_ = false;
  }
  resync_ = false;
  const int start = edit.GetSelectionStart(), length = edit.GetSelectionLength();
  if (Length(head_) < start) {
    while (Length(head_) < start && StepForward()) {
    }
    if (Length(head_) > start) UnitBack();
  } else {
    while (Length(head_) > start) UnitBack();
  }
  const int unitStart = Length(head_);
  if (length > 0) {
    while (Length(head_) < start + length && StepForward()) {
    }
    if (unitStart != start || Length(head_) != start + length) {
      edit.SetSelectionStartGuarded(unitStart);
      edit.SetSelectionLengthGuarded(Length(head_) - unitStart);
    }
  } else if (unitStart != start) {
    edit.SetSelectionStartGuarded(unitStart);
  }
}

// Splits the selection off the head. At the start of the text the
// pattern's leading characters stay: the selection is narrowed to begin
// behind them, and the answer True asks the caller to start again.
bool TvxMaskEditRegExprExMode::SplitProtectingLeading() {
  AutoCompleteOff();
  SplitSelection();
  AutoCompleteOn();
  const int start = Edit()->GetSelectionStart(), end = start + Edit()->GetSelectionLength();
  if (start != 0 || leading_.empty()) return false;
  tail_.insert(0, selection_);
  selection_.clear();
  if (!UnitForward()) return false;
  Edit()->SetSelectionStartGuarded(Length(head_));
  Edit()->SetSelectionLengthGuarded(std::max(0, end - Length(head_)));
  return true;
}

// Syncs and, with a selection, splits it off; answers whether it did.
bool TvxMaskEditRegExprExMode::BeginKeyOperation() {
  for (;;) {
    SyncWithCaret();
    ResetPending();
    if (Edit()->GetSelectionLength() == 0) return false;
    if (!SplitProtectingLeading()) return true;
  }
}

// Types the fixed characters the pattern requires behind the tail. A tail
// that no longer fits behind the head (a deletion left it so) stays as it
// is, for a deletion never takes away more than the person removed.
void TvxMaskEditRegExprExMode::CompleteTail() {
  AutoCompleteOff();
  if (TailFits()) AppendFixedAfterTail();
  AutoCompleteOn();
}

void TvxMaskEditRegExprExMode::AppendFixedAfterTail() {
  for (char c : tail_) engine_.FeedChar(c);
  pending_.clear();
  engine_.SetAutoComplete(true);
  const String fixedChars = pending_;
  ResetPending();
  engine_.SetAutoComplete(false);
  if (!fixedChars.empty()) {
    IvxMaskEditServices& edit = *Edit();
    edit.SetSelectionStartGuarded(Length(head_) + Length(tail_));
    edit.SimulateText(fixedChars);
    tail_ += fixedChars;
    edit.SetSelectionStartGuarded(Length(head_));
  }
  for (size_t i = 0; i < tail_.size(); ++i) engine_.StepBack();
}

void TvxMaskEditRegExprExMode::SimulateKeys(TvxMaskEditKey key, int count) {
  for (int i = 0; i < count; ++i) Edit()->SimulateKeyDown(key);
}

// A fixed character the control does not take as typed (a control
// character) is shown with the rest of the text.
void TvxMaskEditRegExprExMode::EnsureShown() {
  const String text = head_ + tail_;
  if (Edit()->GetWindowText() == text) return;
  Edit()->ApplyValidatedDisplayValue(text);
  Edit()->SetSelectionStartGuarded(Length(head_));
}

// The typed character goes in with the fixed characters the pattern puts
// behind it, unless the text after the caret starts with them already; a
// character after which that text no longer fits is refused, nothing lost.
bool TvxMaskEditRegExprExMode::TypeChar(char& c) {
  if (!Compiled()) return true;
  if (uint8_t(c) < uint8_t(' ')) {
    RefuseKey(true);
    return false;
  }
  const bool split = BeginKeyOperation();
  auto refuse = [&] {
    if (split) {
      AutoCompleteOff();
      PutSelectionBack();
      AutoCompleteOn();
    }
    RefuseKey(true);
    return false;
  };
  char accepted = c;
  if (unfed_ > 0 || !engine_.FeedChar(accepted)) return refuse();
  const String fixedChars = pending_;
  ResetPending();
  const bool tailHasThem = !fixedChars.empty() && tail_.compare(0, fixedChars.size(), fixedChars) == 0;
  head_ += accepted + fixedChars;
  if (tailHasThem) tail_.erase(0, fixedChars.size());
  AutoCompleteOff();
  const bool fits = TailFits();
  AutoCompleteOn();
  if (!fits) {
    // With auto-complete on, one step back takes the character and the
    // fixed characters behind it.
    engine_.StepBack();
    ResetPending();
    head_.resize(head_.size() - 1 - fixedChars.size());
    if (tailHasThem) tail_.insert(0, fixedChars);
    return refuse();
  }
  if (tailHasThem || fixedChars.empty()) {
    Edit()->SimulateChar(accepted);
    if (tailHasThem) Edit()->SetSelectionStartGuarded(Length(head_));
  } else {
    Edit()->SimulateText(accepted + fixedChars);
  }
  selection_.clear();
  CompleteTail();
  EnsureShown();
  return false;
}

// A selection goes as the control takes it away on Backspace.
bool TvxMaskEditRegExprExMode::DeleteSelection() {
  Edit()->SimulateChar(vxMaskEditBackspace);
  selection_.clear();
  CompleteTail();
  EnsureShown();
  return false;
}

bool TvxMaskEditRegExprExMode::DeleteBackward() {
  if (!Compiled()) return true;
  if (BeginKeyOperation()) return DeleteSelection();
  if (head_.empty()) return false;
  if (unfed_ > 0) {
    // A character the engine never took: it goes alone.
    Edit()->SimulateChar(vxMaskEditBackspace);
    DropHead();
    CompleteTail();
    EnsureShown();
    return false;
  }
  removed_ = 0;
  if (!engine_.StepBack()) {
    // The head held only the pattern's leading characters: they stay.
    char c = head_[0];
    engine_.FeedChar(c);
    ResetPending();
    BeepIfAllowed();
    return false;
  }
  const int count = removed_ + 1;
  ResetPending();
  const int before = Length(Edit()->GetWindowText());
  for (int i = 0; i < count; ++i) Edit()->SimulateChar(vxMaskEditBackspace);
  const int lost = std::min(before - Length(Edit()->GetWindowText()), Length(head_));
  head_.resize(head_.size() - size_t(lost));
  CompleteTail();
  EnsureShown();
  return false;
}

bool TvxMaskEditRegExprExMode::DeleteForward() {
  if (!Compiled()) return true;
  if (BeginKeyOperation()) return DeleteSelection();
  if (tail_.empty()) return false;
  if (head_.empty() && !leading_.empty()) {
    BeepIfAllowed();
    return false;
  }
  pending_.clear();
  char c = tail_[0];
  // A character the pattern does not take here goes alone; one it takes
  // goes with the fixed characters it brought.
  const bool fed = unfed_ == 0 && engine_.FeedChar(c);
  const size_t unit = fed ? std::min(1 + pending_.size(), tail_.size()) : 1;
  SimulateKeys(mekDelete, int(unit));
  tail_.erase(0, unit);
  if (fed) engine_.StepBack();
  ResetPending();
  CompleteTail();
  EnsureShown();
  return false;
}

bool TvxMaskEditRegExprExMode::MoveLeft() {
  if (!Compiled()) return true;
  SyncWithCaret();
  ResetPending();
  if (head_.empty()) return true;
  if (Edit()->GetSelectionLength() > 0 && !Edit()->ShiftFlag()) {
    AutoCompleteOff();
    MoveHeadTo(Edit()->GetSelectionStart());
    AutoCompleteOn();
    return true;
  }
  const int before = Length(head_);
  UnitBack();
  SimulateKeys(mekLeft, before - Length(head_) - 1);
  return true;
}

bool TvxMaskEditRegExprExMode::MoveRight() {
  if (!Compiled()) return true;
  SyncWithCaret();
  ResetPending();
  if (tail_.empty()) return true;
  if (Edit()->GetSelectionLength() > 0 && !Edit()->ShiftFlag()) {
    AutoCompleteOff();
    MoveHeadTo(Edit()->GetSelectionStart() + Edit()->GetSelectionLength());
    AutoCompleteOn();
    return true;
  }
  const int before = Length(head_);
  if (StepForward()) SimulateKeys(mekRight, Length(head_) - before - 1);
  return true;
}

bool TvxMaskEditRegExprExMode::MoveToEnd() {
  if (!Compiled()) return true;
  SyncWithCaret();
  ResetPending();
  AutoCompleteOff();
  MoveHeadTo(Length(head_) + Length(tail_));
  AutoCompleteOn();
  return true;
}

bool TvxMaskEditRegExprExMode::MoveToStart() {
  if (!Compiled()) return true;
  SyncWithCaret();
  ResetPending();
  DoMoveToStart();
  return true;
}

void TvxMaskEditRegExprExMode::PrepareForPaste() {
  if (Compiled()) SyncWithCaret();
}

void TvxMaskEditRegExprExMode::PrepareOnEnter() {
  if (!Compiled()) return;
  AutoCompleteOff();
  TvxMaskEditRegExprMode::PrepareOnEnter();
  AutoCompleteOn();
}

// The text is taken as far as the pattern accepts it, and completed with the
// fixed characters that follow; the control shows the result.
void TvxMaskEditRegExprExMode::HandleTextSet(const String& text) {
  ClipboardTextLength = 0;
  if (!Compiled()) return;
  head_ = Complete(text);
  unfed_ = 0;
  tail_.clear();
  selection_.clear();
  rebuild_ = false;
  if (!HasUsableEdit()) return;
  if (head_ != text) {
    const int caret = Edit()->GetSelectionStart();
    Edit()->ApplyValidatedDisplayValue(head_);
    Edit()->SetSelectionStartGuarded(std::min(caret, Length(head_)));
  }
  SyncWithCaret();
}
