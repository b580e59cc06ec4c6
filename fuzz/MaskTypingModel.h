// Typing into a standard mask, worked out apart from the mask edit mode:
// a single-line edit as the test fixture's (a text, an anchor and a caret,
// the plain keys of a native edit control) whose keys, characters, clicks
// and pastes go through the standard mode's rules: one character per mask
// position, the character under the caret highlighted so that typing
// overwrites it, literals stepped over, deletions blanking input positions,
// a paste laid into the mask. The mask itself is StandardMaskModel.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/StandardMaskModel.h"

class StandardTypingModel {
 public:
  // mask is the mask's text; a blank one (only whitespace) has no position.
  StandardTypingModel(std::string_view mask, char dateSeparator, char timeSeparator, bool ignoreBlank)
      : mask_(Blank(mask) ? std::string_view() : mask, dateSeparator, timeSeparator), ignoreBlank_(ignoreBlank) {
    // The edit shows the empty value laid into the mask, the first character
    // highlighted.
    text_ = mask_.Lay("", true, false);
    Highlight();
  }

  const std::string& Text() const { return text_; }
  int SelStart() const { return std::min(anchor_, caret_); }
  int SelLength() const { return std::abs(caret_ - anchor_); }
  int Caret() const { return caret_; }
  int Beeps() const { return beeps_; }
  bool Complete() const { return mask_.Valid(text_) || (ignoreBlank_ && text_ == mask_.Lay("", true, true)); }

  // --- What a person does (as the fixture does it) -----------------------------------------

  void Type(char c) {
    shift_ = false;
    if (c == '\b') DeleteBackward();
    else TypeChar(c);
  }

  enum Key { Left, Right, Home, End, Delete };
  void Press(Key key, bool shift) {
    shift_ = shiftHeld_ = shift;
    switch (key) {
      case Left: MoveLeft(); break;
      case Right: MoveRight(); break;
      case Home:
        if (shift_) NativeKey(Home, true);
        else MoveToStart();
        break;
      case End:
        if (shift_) NativeKey(End, true);
        else SetSelStart(Length());
        break;
      case Delete:
        // Shift+Delete: a cut with a selection, a Backspace without one.
        if (shift && anchor_ == caret_) DeleteBackward();
        else DeleteForward();
        break;
    }
    shiftHeld_ = false;
  }

  void Click(int position) {
    Highlight();
    anchor_ = caret_ = position;
    Highlight();
  }

  // Nothing is highlighted on the way; the release leaves Shift up.
  void Drag(int from, int to) {
    Click(from);
    anchor_ = from;
    caret_ = to;
    shift_ = false;
    Highlight();
  }

  // The paste overwrites as many characters as it brings; the text is laid
  // into the mask again, and the caret goes behind the pasted characters,
  // past a literal.
  void Paste(const std::string& clip) {
    const int n = int(clip.size());
    const int pasteStart = SelStart();
    anchor_ = caret_ = Clamp(pasteStart);
    caret_ = Clamp(anchor_ + n);
    const int start = SelStart();
    std::string text = text_;
    text.replace(size_t(start), size_t(SelLength()), clip);
    text_ = mask_.Lay(text, true, true);
    anchor_ = caret_ = 0;
    Highlight();
    SetSelStart(std::min(start + n, Length()));
    SetSelStart(std::max(0, std::min(pasteStart + n, Length() - 1)));
    if (IsLiteral(SelStart())) {
      shift_ = false;
      CaretRight();
    }
  }

  void Enter() {
    anchor_ = 0;
    caret_ = Length();
    Highlight();
  }

 private:
  static bool Blank(std::string_view mask) {
    return std::all_of(mask.begin(), mask.end(),
                       [](char c) { return c == ' ' || c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r'; });
  }
  int Length() const { return int(text_.size()); }
  int Clamp(int position) const { return std::clamp(position, 0, Length()); }
  bool IsLiteral(int j) const { return j >= 0 && size_t(j) < mask_.Count() && mask_.IsLiteral(size_t(j)); }
  int LiteralsFrom(int from, int step) const {
    int count = 0;
    for (int j = from; IsLiteral(j); j += step) ++count;
    return count;
  }

  // The character under the caret is selected, unless Shift is down, the
  // mask has no position or something is selected already.
  void Highlight() {
    if (mask_.Count() == 0 || shift_ || SelLength() != 0 || SelStart() >= Length()) return;
    anchor_ = SelStart();
    caret_ = Clamp(anchor_ + 1);
  }
  void SetSelStart(int start) {
    anchor_ = caret_ = Clamp(start);
    Highlight();
  }

  // A native edit control's caret keys (Shift extends the selection).
  void NativeKey(Key key, bool shift) {
    const bool selected = anchor_ != caret_;
    switch (key) {
      case Left: caret_ = !shift && selected ? SelStart() : std::max(0, caret_ - 1); break;
      case Right: caret_ = !shift && selected ? SelStart() + SelLength() : std::min(Length(), caret_ + 1); break;
      case Home: caret_ = 0; break;
      case End: caret_ = Length(); break;
      case Delete: break;
    }
    if (!shift) anchor_ = caret_;
  }

  // Over the literals left of the caret onto the input position before
  // them; not past the start.
  void CaretLeft() {
    const int target = SelStart() - LiteralsFrom(SelStart() - 1, -1) - 1;
    if (target >= 0) SetSelStart(target);
  }
  void CaretRight() {
    const int target = SelStart() + LiteralsFrom(SelStart() + 1, 1) + 1;
    if (target <= Length()) SetSelStart(target);
  }

  void MoveLeft() {
    const int start = SelStart(), length = SelLength();
    if (shift_) {
      // The highlight collapses behind its character and the control selects
      // leftwards from there: two simulated Left keys, then the key itself.
      if (length == 1) {
        anchor_ = caret_ = Clamp(start + 1);
        NativeKey(Left, shiftHeld_);
        NativeKey(Left, shiftHeld_);
      }
      NativeKey(Left, true);
      return;
    }
    if (length >= 2) {
      // The first input position of the selection.
      const int literals = std::min(LiteralsFrom(start, 1), length);
      int target = start + literals;
      if (literals == length) target = start + length == Length() ? start + length : start;
      SetSelStart(target);
      return;
    }
    CaretLeft();
  }

  void MoveRight() {
    const int start = SelStart(), length = SelLength();
    if (shift_) {
      if (length == 1 && caret_ == start) anchor_ = caret_ = start;
      NativeKey(Right, true);
      return;
    }
    if (length >= 2) {
      // The last input position of the selection, or its end at the text's.
      const int end = start + length;
      SetSelStart(end == Length() ? end : std::max(start, end - LiteralsFrom(end - 1, -1) - 1));
      return;
    }
    CaretRight();
  }

  void MoveToStart() {
    SetSelStart(0);
    if (IsLiteral(0)) CaretRight();
  }

  // Each input position of the selection, or the character under the
  // caret, goes blank; literals stay, and so does every position when the
  // blank is NUL.
  void DeleteForward() {
    const int start = SelStart();
    int length = SelLength();
    if (length == 0 && start < Length()) length = 1;
    const int end = std::min(start + length, std::min(Length(), int(mask_.Count())));
    for (int j = start; j < end; ++j)
      if (!IsLiteral(j) && mask_.Blank() != '\0') text_[size_t(j)] = mask_.Blank();
    SetSelStart(start);
  }

  void DeleteBackward() {
    if (SelLength() <= 1) CaretLeft();
    DeleteForward();
  }

  void TypeChar(char c) {
    const int start = SelStart();
    if (start >= std::min(Length(), int(mask_.Count()))) return;
    if (IsLiteral(start)) {
      shift_ = false;
      if (SelLength() >= 2) DeleteForward();
      CaretRight();
      if (SelStart() != start) TypeChar(c);
      return;
    }
    if (!mask_.TakesAt(size_t(start), c)) return;  // refused without a sound
    if (c == '\0') {
      ++beeps_;  // counted; the edit beeps only with BeepOnError
      return;
    }
    if (SelLength() >= 2) DeleteForward();
    // The character goes in as the control types it: a control character
    // is no text to it.
    if (uint8_t(c) >= uint8_t(' ')) text_[size_t(start)] = c;
    SetSelStart(start);
    shift_ = false;
    CaretRight();
  }

  StandardMaskModel mask_;
  bool ignoreBlank_;
  std::string text_;
  int anchor_ = 0, caret_ = 0, beeps_ = 0;
  bool shift_ = false, shiftHeld_ = false;
};
