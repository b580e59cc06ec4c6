// The mask edit modes: what a masked editor does with each caret key,
// deletion, typed character and paste while a mask is set. The editor does
// not let its text control edit freely; it gives every such key to the mode
// of its mask kind first, and the mode either performs the edit itself
// (changing the text, moving the caret, sending the control plain keys) or
// lets the key through to the control.
//
//   emkStandard   TvxMaskEditStandardMode    one character per mask position,
//                                            typing overwrites
//   emkRegExpr    TvxMaskEditRegExprMode     typing inserts; the text is at
//                                            every moment a prefix of a match
//   emkRegExprEx  TvxMaskEditRegExprExMode   as emkRegExpr, and the characters
//                                            the pattern leaves no choice about
//                                            come and go by themselves
//
// The modes are pure logic: they reach the edit only through
// IvxMaskEditServices. A mode made without an edit (a temporary mode) only
// compiles a mask, formats texts and judges them, with the settings given
// at its creation.
#pragma once

#include <cstdint>
#include <memory>

#include "editors/vxRegExpr.h"
#include "editors/vxStandardMask.h"
#include "platform/Text.h"

enum TvxEditMaskKind { emkStandard, emkRegExpr, emkRegExprEx };
// A mask's text, of any kind.
using TvxEditMask = String;

// The settings of the mask properties that a mode reads.
struct TvxMaskModeProperties {
  bool BeepOnError = false;
  // Regular-expression masks: literals match in either case.
  bool CaseInsensitive = true;
  TEditCharCase CharCase = ecNormal;
  // Validation also accepts an all-blank standard text and a correct prefix
  // of a regular expression.
  bool IgnoreMaskBlank = false;
};

// The keys a mode sends its control, as virtual-key codes.
enum TvxMaskEditKey : uint16_t { mekLeft = 0x25, mekRight = 0x27, mekDelete = 0x2E };
inline constexpr char vxMaskEditBackspace = '\b';

// What a mode needs of the masked edit it serves; the masked edit
// implements it. Positions are 0-based character indexes into the
// control's one line of text.
class IvxMaskEditServices {
 public:
  virtual ~IvxMaskEditServices() = default;

  // The edit's active mask properties.
  virtual TvxMaskModeProperties GetMaskProperties() const = 0;
  virtual bool IsInnerEditMissing() const = 0;
  virtual bool HasWindow() const = 0;

  virtual String GetWindowText() const = 0;
  // Shows text as the control's text and display value. It does not hand
  // the text back to the mode (no HandleTextSet); where the caret ends is
  // undefined, the mode places it afterwards.
  virtual void ApplyValidatedDisplayValue(const String& text) = 0;
  // Focused with a modified text.
  virtual bool IsEditing() const = 0;
  // The edit value as the mask properties display it, with the edit's focus.
  virtual String PrepareDisplayValue() const = 0;
  virtual void AssignEditValue(const String& value) = 0;

  virtual int GetSelectionStart() const = 0;
  virtual int GetSelectionLength() const = 0;
  // The character index at the visible caret: the selection's start when it
  // was made leftwards, its end otherwise.
  virtual int GetCaretPosition() const = 0;
  // Each setter selects from the (new) start; the plain setters tell the
  // mode of the change (HighlightCurrentChar), the guarded ones do not.
  virtual void SetSelectionStart(int start) = 0;
  virtual void SetSelectionLength(int length) = 0;
  virtual void SetSelectionStartGuarded(int start) = 0;
  virtual void SetSelectionLengthGuarded(int length) = 0;

  // Whether Shift was held at the last key.
  virtual bool ShiftFlag() const = 0;
  virtual void SetShiftFlag(bool value) = 0;

  // Send the control a key-down or a character that it handles as a plain
  // edit would (with the Shift key as it is held), without asking the mode.
  virtual void SimulateKeyDown(TvxMaskEditKey key) = 0;
  virtual void SimulateChar(char c) = 0;
  // Types text over the selection as one edit, as the characters typed one
  // by one would leave it (control characters included); a long run of
  // fixed characters then costs the control one change, not one each.
  virtual void SimulateText(const String& text) {
    for (char c : text) SimulateChar(c);
  }

  // A descendant's say on a character for a 1-based position; it may change
  // the character, and a NUL answer refuses it with a beep.
  virtual bool IsCharAllowedAt(char& c, int position) = 0;
  virtual void Beep() = 0;
};

// The contract of the three modes. The key operations answer whether the
// key may go on to the control (True) or was handled (False).
class TvxMaskEditCustomMode {
 public:
  // A mode for edit, or a temporary mode (edit nullptr) with properties.
  TvxMaskEditCustomMode(IvxMaskEditServices* edit, const TvxMaskModeProperties& properties);
  virtual ~TvxMaskEditCustomMode() = default;
  TvxMaskEditCustomMode(const TvxMaskEditCustomMode&) = delete;
  TvxMaskEditCustomMode& operator=(const TvxMaskEditCustomMode&) = delete;

  virtual TvxEditMaskKind ReportMaskKind() const { return emkStandard; }
  // After a paste has put its text into the control.
  virtual void FinishPaste() = 0;
  // Stores and compiles the mask; EvxMaskEditError for a bad pattern.
  virtual void CompileMask(const String& mask) = 0;
  virtual String GetEmptyText() = 0;
  // The text laid into the mask, as it is shown while editing.
  virtual String FormatText(const String& text, bool textHasLiterals) = 0;
  // On entering with AutoSelect, and on a double click.
  virtual void PrepareOnEnter() = 0;
  virtual bool IsAtFirstInput() = 0;
  virtual bool IsAtEnd() = 0;
  virtual bool IsTextComplete(const String& text) = 0;
  // After a mouse press and every selection change the mode did not make.
  virtual void HighlightCurrentChar() = 0;
  virtual void PrepareForPaste() = 0;
  virtual bool DeleteBackward() = 0;
  virtual bool DeleteForward() = 0;
  virtual bool MoveToEnd() = 0;
  virtual bool MoveToStart() = 0;
  virtual bool MoveLeft() = 0;
  virtual bool MoveRight() = 0;
  virtual bool TypeChar(char& c) = 0;
  // The control's text was set from outside the mode.
  virtual void HandleTextSet(const String& text) = 0;
  virtual void RefreshEditValue();
  // Applies the value left pending by a compile without a usable edit.
  virtual void ApplyPendingValue() = 0;
  // The text shown while not editing (and the unmasked lookup text).
  virtual String FormatForDisplay(const String& text, bool textHasLiterals) = 0;

  TvxMaskModeProperties GetModeProperties() const;
  bool HasUsableEdit() const;
  void BeepIfAllowed();
  const String& EditMask() const { return editMask_; }

  // The length of the text being pasted, set by the edit before a paste.
  int ClipboardTextLength = 0;
  // Whether the mode refused the character typed last: the text shows
  // less than was typed. The edit clears it before each typed character.
  bool KeyRefused = false;
  // The CharCase the edit applied last.
  TEditCharCase CharCase = ecNormal;

 protected:
  IvxMaskEditServices* Edit() const { return edit_; }
  // A typed character goes nowhere: marked, with a beep when allowed.
  void RefuseKey(bool beep);
  String editMask_;
  bool needsValueUpdate_ = false;

 private:
  IvxMaskEditServices* const edit_;
  const TvxMaskModeProperties properties_;
};

// Fixed positions; the caret always stands on one character, which typing
// overwrites.
class TvxMaskEditStandardMode : public TvxMaskEditCustomMode {
 public:
  using TvxMaskEditCustomMode::TvxMaskEditCustomMode;

  void FinishPaste() override;
  void CompileMask(const String& mask) override;
  String GetEmptyText() override;
  String FormatText(const String& text, bool textHasLiterals) override;
  void PrepareOnEnter() override {}
  bool IsAtFirstInput() override;
  bool IsAtEnd() override;
  bool IsTextComplete(const String& text) override;
  void HighlightCurrentChar() override;
  void PrepareForPaste() override;
  bool DeleteBackward() override;
  bool DeleteForward() override;
  bool MoveToEnd() override;
  bool MoveToStart() override;
  bool MoveLeft() override;
  bool MoveRight() override;
  bool TypeChar(char& c) override;
  void HandleTextSet(const String& text) override;
  void RefreshEditValue() override;
  void ApplyPendingValue() override;
  String FormatForDisplay(const String& text, bool textHasLiterals) override;

  // The character that fills an emptied position (1-based); NUL leaves the
  // position as it is. The time and date modes answer per position.
  virtual char GetEmptyCharAt(int position);
  const TvxStandardMask& Mask() const { return mask_; }

 private:
  bool IsLiteralAt(int index) const;
  int LiteralRun(int from, int step) const;
  void CaretLeft();
  void CaretRight();
  void PutText(const String& text, int selStart);

  TvxStandardMask mask_;
  int pasteStart_ = 0;
};

// Insert typing against a regular expression. The text is kept as a head,
// left of the caret and consumed by the engine, and a tail right of it;
// between operations head + tail is the control's text.
class TvxMaskEditRegExprMode : public TvxMaskEditCustomMode {
 public:
  TvxMaskEditRegExprMode(IvxMaskEditServices* edit, const TvxMaskModeProperties& properties);

  TvxEditMaskKind ReportMaskKind() const override { return emkRegExpr; }
  void FinishPaste() override {}
  void CompileMask(const String& mask) override;
  String GetEmptyText() override { return String(); }
  String FormatText(const String& text, bool textHasLiterals) override;
  void PrepareOnEnter() override;
  bool IsAtFirstInput() override;
  bool IsAtEnd() override;
  bool IsTextComplete(const String& text) override;
  void HighlightCurrentChar() override { resync_ = true; }
  void PrepareForPaste() override {}
  bool DeleteBackward() override;
  bool DeleteForward() override;
  bool MoveToEnd() override;
  bool MoveToStart() override;
  bool MoveLeft() override;
  bool MoveRight() override;
  bool TypeChar(char& c) override;
  void HandleTextSet(const String& text) override;
  void RefreshEditValue() override;
  void ApplyPendingValue() override {}
  String FormatForDisplay(const String& text, bool) override { return text; }

  // The edit copies its CaseInsensitive here when its properties change.
  void SetCaseInsensitive(bool value) { engine_.CaseInsensitive = value; }
  const String& Head() const { return head_; }
  const String& Tail() const { return tail_; }
  // Takes the tail's characters after the caret out of the control's text
  // and leaves the caret at the end. The key operations never call it: a
  // tail that no longer fits stays as the person left it.
  void CutAfterCaret();

 protected:
  // Takes the selection out of the head or the tail into the selection
  // text, and puts it back.
  void SplitSelection();
  void PutSelectionBack();

  // Compiles copy from this mode's pattern, with its case setting; false
  // when this mode has none compiled.
  bool CompileCopy(TvxRegExpr& copy);
  void SyncWithText();
  bool TailFits();
  // The head empty and the engine at its start.
  void RestartHead();
  // Add a character to the head or take its last one off, the engine
  // following as far as the head fits.
  void FeedHead(char c);
  void DropHead();
  // Move characters between tail and head, the engine following.
  void ForwardOne();
  void BackOne();
  void MoveHeadTo(int length);
  bool Compiled() const { return engine_.IsReady(); }
  // Head and tail no longer describe the text: the next sync starts again.
  void ResetState();

  bool DoTypeChar(char& c);
  bool DoDeleteBackward();
  bool DoDeleteForward();
  void DoMoveLeft();
  void DoMoveRight();
  void DoMoveToEnd();
  void DoMoveToStart();

  bool selectionFromTail_ = false;
  String head_;
  TvxRegExpr engine_;
  String selection_;
  String tail_;
  // The head's last characters that the engine did not take: a deletion may
  // leave a text that fits only up to some point. Nothing can be typed
  // behind that point.
  int unfed_ = 0;
  bool resync_ = false;
  bool rebuild_ = true;
};

// As the regular-expression mode, with the engine's auto-complete on: the
// characters about which the pattern leaves no choice are typed and
// removed with the ones before them, as one unit.
class TvxMaskEditRegExprExMode : public TvxMaskEditRegExprMode {
 public:
  TvxMaskEditRegExprExMode(IvxMaskEditServices* edit, const TvxMaskModeProperties& properties);

  TvxEditMaskKind ReportMaskKind() const override { return emkRegExprEx; }
  void CompileMask(const String& mask) override;
  String GetEmptyText() override;
  String FormatText(const String& text, bool textHasLiterals) override;
  void PrepareOnEnter() override;
  bool IsTextComplete(const String& text) override;
  void PrepareForPaste() override;
  bool DeleteBackward() override;
  bool DeleteForward() override;
  bool MoveToEnd() override;
  bool MoveToStart() override;
  bool MoveLeft() override;
  bool MoveRight() override;
  bool TypeChar(char& c) override;
  void HandleTextSet(const String& text) override;
  void ApplyPendingValue() override;

 private:
  void ResetPending();
  String Complete(const String& text);
  void SyncWithCaret();
  bool UnitForward();
  bool StepForward();
  void UnitBack();
  void AutoCompleteOff();
  void AutoCompleteOn();
  bool SplitProtectingLeading();
  bool BeginKeyOperation();
  bool DeleteSelection();
  void CompleteTail();
  void EnsureShown();
  void AppendFixedAfterTail();
  void SimulateKeys(TvxMaskEditKey key, int count);

  int removed_ = 0;
  String pending_;
  // The characters the pattern starts with whatever is typed.
  String leading_;
};
