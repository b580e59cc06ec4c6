// What happens between the user's typing and the value leaving an edit:
// validation of the shown text, posting the value to the data binding (or
// to the host of an in-place edit), reverting to the value held at focus
// entry, and the focus entry and exit sequences that run them at the right
// moment and fire the deferred change events.
#include <windows.h>

#include "editors/vxEdit.h"
#include "editors/vxEditConsts.h"
#include "platform/FormatSettings.h"
#include "platform/ui/Forms.h"

// --- Validation --------------------------------------------------------------------------

bool TvxCustomEdit::ValidateEditValue(bool raise) {
  if (!modifiedAfterEnter_ || validated_) return true;
  validating_ = true;
  try {
    Variant value(GetDisplayText());
    String message;
    bool error = false;
    ValidateDisplayValue(value, message, error);
    if (error) {
      // The text the handler left is shown, also while the error leaves.
      auto showRejected = [&] {
        if (GetDisplayText() != VarToStr(value)) ApplyValidatedDisplayValue(value);
        if (!Visible()) return;
        SelectAllText();
        if (!HasTextArea()) RecalculateTextLayout();
      };
      if (raise) {
        try {
          HandleValidationError(message, true);
        } catch (...) {
          showRejected();
          throw;
        }
      }
      showRejected();
      validating_ = false;
      return false;
    }
    if (!userEditInProgress_ || AskEditPermission()) {
      SetEditingValueKeepModified(value);
      // A standalone edit validated from elsewhere has nothing left to post;
      // on the way out the exit sequence posts next and clears the mark.
      if (!inplaceMode_ && !exiting_ && !HasInputFocus()) SetModifiedAfterEnter(false);
      validated_ = true;
    }
  } catch (...) {
    validating_ = false;
    throw;
  }
  validating_ = false;
  return true;
}

void TvxCustomEdit::ValidateDisplayValue(Variant& value, String& message, bool& error) {
  TvxCustomEditProperties* properties = ResolveActiveProperties();
  if (properties->SupportsValidation()) properties->ValidateDisplayValueFor(value, message, error, this);
}

void TvxCustomEdit::HandleValidationError(const String& message, bool abort) {
  if (!CanFocus()) {
    // Nowhere to correct it: the same text is not refused again.
    validated_ = true;
  } else if (Visible()) {
    if (!HasInputFocus()) {
      refocusingAfterError_ = true;
      try {
        if (InnerControl())
          InnerControl()->SetFocus();
        else
          SetFocus();
      } catch (...) {
        refocusingAfterError_ = false;
        throw;
      }
      refocusingAfterError_ = false;
    }
    SelectAllText();
  }
  if (ResolveActiveProperties()->BeepOnError()) MessageBeep(0);
  if (!message.empty()) throw EvxEditValidationError(message);
  if (abort) Abort();
}

bool TvxCustomEdit::ValidateOnFormClose() {
  RecalculateTextLayout();
  TCustomForm* form = GetParentForm(this);
  const bool closingModal = form && !form->Visible() && form->IsModal() && form->ModalResult() != 0 &&
                            form->ModalResult() != mrCancel;
  return closingModal && ValidateEditValue(false);
}

// --- Posting -----------------------------------------------------------------------------

bool TvxCustomEdit::CanPostEditValue() { return !IsDesigning() && dataBinding_->CanPostValue(); }

void TvxCustomEdit::PostEditValue(bool validate) {
  if (validate) {
    const bool userEdit = userEditInProgress_;
    userEditInProgress_ = false;
    bool valid;
    try {
      valid = ValidateEditValue(true);
    } catch (...) {
      userEditInProgress_ = userEdit;
      throw;
    }
    userEditInProgress_ = userEdit;
    if (!valid) return;
  }
  try {
    BeginPostLock();
    try {
      if (inplaceMode_) {
        FireHostPost();
        SetModifiedFlag(false);
      } else if (dataBinding_->IsValueModified()) {
        dataBinding_->StoreValue(GetEditValue());
      }
    } catch (...) {
      // The lock ends also when the value is refused.
      EndPostLock();
      throw;
    }
    EndPostLock();
  } catch (...) {
    if (inplaceMode_) return;
    HandleValidationError(String(), false);
    throw;
  }
}

// --- Reverting ---------------------------------------------------------------------------

bool TvxCustomEdit::CanRevertValue() {
  return IsDataStorageBound() || ResolveActiveProperties()->CanRestoreValueOnEnter();
}

void TvxCustomEdit::RestoreValueOnEnter() {
  if (ResolveActiveProperties()->CanRestoreValueOnEnter()) RestoreEnteredValue();
}

void TvxCustomEdit::RestoreEnteredValue() {
  if (!modifiedAfterEnter_) return;
  LockChangeEvents(true);
  try {
    StoreModifiedAfterEnterFlag(false);
    AssignEditValue(IsDataStorageBound() ? dataBinding_->GetStoredValue() : valueOnEnter_);
    SetModifiedFlag(true);
    SelectAllText();
    if (ResolveActiveProperties()->ImmediatePost() && CanPostEditValue()) PostEditValue(false);
  } catch (...) {
    LockChangeEvents(false);
    throw;
  }
  LockChangeEvents(false);
}

// --- Focus entry and exit ----------------------------------------------------------------

void TvxCustomEdit::DoEnter() {
  if (IsDestroying()) return;
  if (!refocusingAfterError_) HandleEnter();
  RefreshFromCursor(false);
}

// A Far-East input method composes into the native edit, which must not
// stay read-only where the value may be changed.
void TvxCustomEdit::HandleEnterMessage(TMessage&) {
  if (SysLocale().FarEast && innerEdit_ && dataBinding_->HasDataForDisplay() &&
      !ResolveActiveProperties()->GetReadOnly())
    innerEdit_->SetReadOnly(false);
}

void TvxCustomEdit::HandleEnter() {
  PushModifiedState();
  auto settle = [this] {
    PopModifiedState();
    StoreModifiedAfterEnterFlag(false);
  };
  try {
    TvxCustomEditContainer::DoEnter();
    if (NeedsDisplayRefreshOnEnter()) dataBinding_->RefreshEditDisplay();
    if (ResolveActiveProperties()->CanRestoreValueOnEnter()) valueOnEnter_ = GetEditValue();
    if (NeedsDisplayRefreshOnEnter()) RefreshDisplayValue();
  } catch (...) {
    settle();
    throw;
  }
  settle();
}

void TvxCustomEdit::DoExit() {
  const bool userEdit = userEditInProgress_;
  userEditInProgress_ = false;
  try {
    RunExitSequence(true);
  } catch (...) {
    userEditInProgress_ = userEdit;
    throw;
  }
  userEditInProgress_ = userEdit;
}

void TvxCustomEdit::RunExitSequence(bool fire) {
  if (IsDestroying() || refocusingAfterError_) return;
  PushModifiedState();
  exiting_ = true;
  auto leave = [this] {
    exiting_ = false;
    PopModifiedState();
  };
  try {
    LockChangeEvents(true);
    bool ok;
    try {
      ok = ValidateEditValue(true);
      if (ok && !inplaceMode_ && CanPostEditValue()) PostEditValue(false);
    } catch (...) {
      // Refused: the events caught so far fire, the modified state comes
      // back and the focus stays.
      LockChangeEvents(false, true);
      throw;
    }
    LockChangeEvents(false, true);
    if (ok) {
      if (NeedsDisplayRefreshOnEnter()) dataBinding_->RefreshEditDisplay();
      RecalculateTextLayout();
      RefreshFromCursor(false);
      // OnExit sees the modified state as it was before the sequence.
      PopModifiedState();
      try {
        if (fire) TvxCustomEditContainer::DoExit();
      } catch (...) {
        SetModifiedAfterEnter(false);
        PushModifiedState();
        throw;
      }
      SetModifiedAfterEnter(false);
      PushModifiedState();
    }
  } catch (...) {
    leave();
    throw;
  }
  leave();
}
