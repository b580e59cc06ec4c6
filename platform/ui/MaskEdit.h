// The masked edit: an edit whose text goes through an edit mask.
#pragma once

#include "platform/EditMask.h"
#include "platform/Errors.h"
#include "platform/ui/Edit.h"

// A text that its edit mask refuses.
QE_DECLARE_EXCEPTION(EDBEditError, Exception);

// An edit that applies its edit mask (platform/EditMask.h): the window
// shows every position, literals in place and the blank character where
// nothing was typed; a typed or pasted character its position refuses is
// refused with a beep, and Text answers the value as the mask's save field
// asks. Without a mask it is the plain edit.
class TCustomMaskEdit : public TCustomEdit {
 public:
  explicit TCustomMaskEdit(TComponent* owner) : TCustomEdit(owner) {}
  const char* ClassName() const override { return "TCustomMaskEdit"; }
  const String& EditMask() const { return editMask_; }
  // The text is kept through the change and shown in the new mask.
  void SetEditMask(const String& mask);
  bool IsMasked() const { return !mask_.Empty(); }
  // What the window shows: with a mask, the display text.
  String EditText() { return TCustomEdit::ReadText(); }
  void SetEditText(const String& text);
  // Raises through ValidateError when a required position is empty.
  void ValidateEdit();

  void Dispatch(TMessage& message) override;

 protected:
  // What a refused text raises. Descendants may raise a message of their
  // own.
  virtual void ValidateError();
  String ReadText() override;
  void WriteText(const String& text) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(char& key) override;
  // The window keeps the display text for the next one.
  void DestroyWnd() override;

 private:
  void WMCut(TMessage& m);
  void WMPaste(TMessage& m);
  void WMClear(TMessage& m);
  // The window's selection as [start, end).
  void GetSel(size_t& start, size_t& end);
  // Shows display, replacing only the characters that changed (an undoable
  // change that fires OnChange), and puts the caret at caret.
  void ShowEdit(const String& display, size_t caret);

  String editMask_;
  TEditMask mask_;
};
