// The controls over the system BUTTON class: the push button, the check
// box and the radio button, over the button control whose check state an
// action sets.
#pragma once

#include "platform/ui/Controls.h"

class TButtonControl : public TWinControl {
 public:
  explicit TButtonControl(TComponent* owner);
  const char* ClassName() const override { return "TButtonControl"; }

  // The check state an action's Checked sets; a push button has none.
  bool Checked() const { return GetChecked(); }
  virtual void SetChecked(bool) {}

 protected:
  virtual bool GetChecked() const { return false; }
  void ActionChange(TObject* sender, bool checkDefaults) override;
  TControlActionLinkClass GetActionLinkClass() override;
};

class TButton : public TButtonControl {
 public:
  explicit TButton(TComponent* owner);
  const char* ClassName() const override { return "TButton"; }

  // Enter presses the default button, Escape the cancel button.
  bool Default() const { return default_; }
  void SetDefault(bool value);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value) { cancel_ = value; }
  // Clicking sets the form's ModalResult to this value when not mrNone.
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result) { modalResult_ = result; }

  void Click() override;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  // Shows or hides the system's default-button look. The focus decides: a
  // focused button has it, and the Default button while no other button
  // has the focus (every focus change and a change of Default call it).
  virtual void SetButtonStyle(bool isDefault);

 private:
  // Whether the button has the default look, and takes Enter, while the
  // focus is on focused.
  bool IsActiveWith(TWinControl* focused) const;
  void FocusChanged(TWinControl* focused);
  void BNClicked(TMessage&) { Click(); }
  void CMDialogChar(TMessage& m);
  void CMDialogKey(TMessage& m);
  void CMFocusChanged(TMessage& m);
  void CMTextChanged(TMessage&) { Invalidate(); }

  bool default_ = false;
  bool cancel_ = false;
  int modalResult_ = 0;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TButtonControl {
 public:
  explicit TCheckBox(TComponent* owner);
  const char* ClassName() const override { return "TCheckBox"; }

  bool GetChecked() const override { return state_ == cbChecked; }
  void SetChecked(bool value) override { SetState(value ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return state_; }
  // A change fires OnClick, as a click by the user does.
  void SetState(TCheckBoxState state);
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool value) { allowGrayed_ = value; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  // Unchecked, checked and (when allowed) grayed, in turn.
  virtual void Toggle();

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;

 private:
  void BNClicked(TMessage&) { Toggle(); }
  void CMDialogChar(TMessage& m);

  TCheckBoxState state_ = cbUnchecked;
  bool allowGrayed_ = false;
  TAlignment alignment_ = taRightJustify;
};

// A radio button: checking one unchecks the other radio buttons of its
// parent, and the checked one is their tab stop.
class TRadioButton : public TButtonControl {
 public:
  explicit TRadioButton(TComponent* owner);
  const char* ClassName() const override { return "TRadioButton"; }

  bool GetChecked() const override { return checked_; }
  // A button that becomes checked unchecks the other radio buttons of its
  // parent, becomes their tab stop and, unless clicks are disabled, clicks.
  void SetChecked(bool value) override;
  // The side of the caption: taRightJustify puts the button on its left.
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);

  void Dispatch(TMessage& message) override;

 protected:
  // While set, a check made here does not click.
  bool ClicksDisabled() const { return clicksDisabled_; }
  void SetClicksDisabled(bool value) { clicksDisabled_ = value; }

  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;

 private:
  void BNClicked(TMessage&) { SetChecked(true); }

  bool checked_ = false;
  bool clicksDisabled_ = false;
  TAlignment alignment_ = taRightJustify;
};
