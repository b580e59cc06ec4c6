/*
 * Implements the push button, check box and radio button over the system BUTTON class. Each one's
 * message table turns the BN_CLICKED command into Click, Toggle or SetChecked(true). The check
 * state lives in a field. The field is sent to the window with BM_SETCHECK when a handle exists,
 * and again in CreateWnd, so a state set before the window exists is kept. A push button's default
 * look follows the focus: it is worked out on creation, on each focus change and when Default
 * changes. Radio buttons uncheck their siblings under the same parent.
 */
#include "platform/ui/Buttons.h"

#include "platform/ui/Actions.h"
#include "platform/ui/Forms.h"

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetColor(clBtnFace);
}

void TButtonControl::ActionChange(TObject* sender, bool checkDefaults) {
  TWinControl::ActionChange(sender, checkDefaults);
  // With checkDefaults set, a button that is already checked keeps its check. Otherwise the
  // action's Checked is copied.
  if (auto* action = dynamic_cast<TCustomAction*>(sender); action && (!checkDefaults || !Checked()))
    SetChecked(action->Checked());
}

// A linked button control gets a TButtonActionLink, so it also follows the action's Checked.
TControlActionLinkClass TButtonControl::GetActionLinkClass() { return &NewActionLink<TButtonActionLink>; }

TButton::TButton(TComponent* owner) : TButtonControl(owner) {
  SetControlStyle(csSetCaption | csDoubleClicks);
  ChangeBounds(0, 0, 75, 25);
}

void TButton::CreateParams(TCreateParams& p) {
  TButtonControl::CreateParams(p);
  CreateSubClass(p, "BUTTON");
  // Default sets the style only at creation; after that, SetButtonStyle changes it on the live
  // window.
  p.Style |= default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::CreateWnd() {
  TButtonControl::CreateWnd();
  TCustomForm* form = GetParentForm(this);
  // SetButtonStyle did nothing before the handle existed, so the style is worked out again from
  // the form's active control.
  FocusChanged(form ? form->ActiveControl() : nullptr);
}

bool TButton::IsActiveWith(TWinControl* focused) const {
  auto* button = dynamic_cast<TButton*>(focused);
  // If the focus is on another TButton, the answer is false even for the Default button. If the
  // focus is on a non-button or nowhere, the answer is default_.
  return button ? button == this : default_;
}

void TButton::FocusChanged(TWinControl* focused) { SetButtonStyle(IsActiveWith(focused)); }

void TButton::SetButtonStyle(bool isDefault) {
  if (!HandleAllocated()) return;
  const DWORD style = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  // BM_SETSTYLE is sent only when the type bits differ; lParam 1 asks the button to redraw.
  if ((DWORD(GetWindowLongA(Handle(), GWL_STYLE)) & BS_TYPEMASK) != style)
    SendMessageA(Handle(), BM_SETSTYLE, style, 1);
}

void TButton::SetDefault(bool value) {
  if (default_ == value) return;
  default_ = value;
  TCustomForm* form = GetParentForm(this);
  FocusChanged(form ? form->ActiveControl() : nullptr);
}

void TButton::Click() {
  // The form's ModalResult is set before the base Click runs the handlers.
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
  if (IsAccel(m.CharCode(), Caption()) && CanFocus()) {
    Click();
    // A Result of 1 reports the key as taken.
    m.Result = 1;
  }
}

// Enter belongs to the button with the default look.
void TButton::CMDialogKey(TMessage& m) {
  TCustomForm* form = GetParentForm(this);
  // Enter clicks only the button that would show the default look under the current focus. Escape
  // clicks only a Cancel button.
  bool enter = m.WParam == VK_RETURN && IsActiveWith(form ? form->ActiveControl() : nullptr);
  bool escape = m.WParam == VK_ESCAPE && cancel_;
  if ((enter || escape) && CanFocus()) {
    Click();
    m.Result = 1;
  }
}

void TButton::CMFocusChanged(TMessage& m) { FocusChanged(m.LParamAs<TWinControl>()); }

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
  if (alignment_ == taLeftJustify) p.Style |= BS_LEFTTEXT;
}

void TCheckBox::CreateWnd() {
  TButtonControl::CreateWnd();
  // Sends the state that was stored while there was no window.
  SendMessageA(Handle(), BM_SETCHECK, WPARAM(state_), 0);
}

void TCheckBox::SetState(TCheckBoxState state) {
  if (state_ == state) return;
  state_ = state;
  if (HandleAllocated()) SendMessageA(Handle(), BM_SETCHECK, WPARAM(state), 0);
  // A change made in code also clicks; an unchanged state returns earlier and does not.
  Click();
}

void TCheckBox::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  RecreateWnd();
}

void TCheckBox::Toggle() {
  switch (state_) {
    // The cycle runs unchecked, grayed, checked. With AllowGrayed false, it skips grayed and
    // alternates between unchecked and checked.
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
  if (IsAccel(m.CharCode(), Caption()) && CanFocus()) {
    SetFocus();
    // The box toggles only if the focus actually arrived; the key counts as taken either way.
    if (Focused()) Toggle();
    m.Result = 1;
  }
}

// --- Radio button ---------------------------------------------------------------------------

// The click comes from the check, as the check box's from its toggle.
TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) {
  SetControlStyle(csSetCaption | csDoubleClicks);
  // The button starts out of the tab order; SetChecked makes the checked one the tab stop.
  SetTabStop(false);
  // Keeps the position and sets the size to 113 by 17.
  SetBounds(Left(), Top(), 113, 17);
}

void TRadioButton::CreateParams(TCreateParams& p) {
  TButtonControl::CreateParams(p);
  CreateSubClass(p, "BUTTON");
  // The check changes in SetChecked, not by itself.
  p.Style |= BS_RADIOBUTTON;
  if (alignment_ == taLeftJustify) p.Style |= BS_LEFTTEXT;
}

void TRadioButton::CreateWnd() {
  TButtonControl::CreateWnd();
  SendMessageA(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetChecked(bool value) {
  if (checked_ == value) return;
  checked_ = value;
  SetTabStop(value);
  if (HandleAllocated()) SendMessageA(Handle(), BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
  if (value && Parent())
    for (int i = 0; i < Parent()->ControlCount(); ++i)
      if (auto* sibling = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); sibling && sibling != this)
        sibling->SetChecked(false);
  Invalidate();
  // Only becoming checked clicks; unchecking never reports a click.
  if (value && !clicksDisabled_) ReportClick();
}

void TRadioButton::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  if (HandleAllocated()) {
    const LONG style = GetWindowLongA(Handle(), GWL_STYLE) & ~LONG(BS_LEFTTEXT);
    // Toggles BS_LEFTTEXT on the live window, where the check box recreates its window.
    SetWindowLongA(Handle(), GWL_STYLE, style | (value == taLeftJustify ? LONG(BS_LEFTTEXT) : 0));
  }
  Invalidate();
}

void TRadioButton::Dispatch(TMessage& m) {
  using B = TBaseCall;
  // A double click checks the button just as a single click does.
  static constexpr TMessageEntry<TRadioButton> table[] = {
      {CN_COMMAND, B::Instead, &TRadioButton::BNClicked, BN_CLICKED},
      {CN_COMMAND, B::Instead, &TRadioButton::BNClicked, BN_DOUBLECLICKED},
  };
  DispatchMessageTable<TButtonControl>(this, table, m);
}
