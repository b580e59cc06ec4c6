// The standalone data binding of an edit, the simpler binding of the
// views, and the deferral of an edit's change events.
#include "editors/vxEdit.h"

// --- Data binding ------------------------------------------------------------------------

TvxEditDataBinding::TvxEditDataBinding(TvxCustomEdit* edit,
                                       std::unique_ptr<TvxCustomEditDefaultValuesProvider> provider)
    : edit_(edit),
      provider_(provider ? std::move(provider) : std::make_unique<TvxCustomEditDefaultValuesProvider>(this)) {}

TvxEditDataBinding::~TvxEditDataBinding() = default;

TPersistent* TvxEditDataBinding::GetOwner() const { return edit_; }

void TvxEditDataBinding::ApplyDisplayValue(const Variant& v) { edit_->ApplyValidatedDisplayValue(v); }

// Without a repository item the properties just signal; with one, the signal goes out inside an
// update bracket closed with false, and the edit is then told of the properties directly.
void TvxEditDataBinding::HandleDefaultValuesChange() {
  TvxCustomEditProperties* properties = edit_->ResolveActiveProperties();
  if (!edit_->RepositoryItem()) return properties->SignalChange();
  properties->BeginPropertiesUpdate();
  properties->SignalChange();
  properties->EndPropertiesUpdate(false);
  edit_->HandlePropertiesChange(properties);
}

Variant TvxEditDataBinding::GetDisplayValue() { return Variant(edit_->GetDisplayText()); }
// Both answers come from one flag: a standalone edit is in edit mode exactly when its value
// changed since it was entered.
bool TvxEditDataBinding::IsInEditMode() { return edit_->ModifiedAfterEnter(); }
bool TvxEditDataBinding::IsValueModified() { return edit_->ModifiedAfterEnter(); }
Variant TvxEditDataBinding::GetStoredValue() { return edit_->GetEditValue(); }
void TvxEditDataBinding::RevertValue() { edit_->RestoreValueOnEnter(); }

// Never refused: edit mode is only the modified flag.
bool TvxEditDataBinding::EnterEditMode() {
  edit_->SetModifiedAfterEnter(true);
  return true;
}

// Always at design time; at run time only while unmodified, so a reload cannot overwrite what the
// user typed.
bool TvxEditDataBinding::CanReloadValue() { return edit_->IsDesigning() || !edit_->ModifiedAfterEnter(); }

void TvxEditDataBinding::HandleDataEdit() {
  if (edit_->HasInputFocus()) edit_->SetModifiedAfterEnter(true);
}

void TvxEditDataBinding::RefreshEditDisplay() { edit_->RefreshDisplayValue(); }

// --- The views' binding -----------------------------------------------------------------

void TvxCustomDataBinding::NotifyDataChanged(intptr_t a, intptr_t b) {
  if (OnDataChanged) OnDataChanged(a, b);
}

void TvxCustomDataBinding::NotifyStateChanged() {
  if (OnStateChanged) OnStateChanged();
}

// An equal value returns before notifying, so OnStateChanged fires only on a real change.
void TvxCustomDataBinding::SetReadOnlyState(bool value) {
  if (readOnly_ == value) return;
  readOnly_ = value;
  NotifyStateChanged();
}

void TvxCustomDataBinding::RequestDataUpdate() {
  if (OnUpdateData) OnUpdateData();
}

// --- Change-event deferral ---------------------------------------------------------------

void TvxEditChangeEventsCatcher::ForgetHeldChange(TvxCustomEdit& edit) {
  edit.changeEventsCatcher_.pendingOnChange_ = false;
}

// Example: lock, lock, CatchChange, unlock leaves the count at 1 and fires nothing; the next
// unlock brings it to 0 and fires OnChange if a handler is set.
void TvxEditChangeEventsCatcher::LockEvents(bool lock, bool fire) {
  if (lock) {
    // Only the outermost lock clears the flags, so nothing held before it carries over.
    if (lockCount_ == 0) pendingOnChange_ = pendingOnEditValueChanged_ = false;
    ++lockCount_;
    return;
  }
  // An unlock with no lock is ignored, keeping the count from going below zero.
  if (lockCount_ == 0) return;
  // With fire false, or while loading or destroying, nothing fires; the flags stay set until the
  // next outermost lock clears them.
  if (--lockCount_ > 0 || !fire || edit_->IsLoading() || edit_->IsDestroying()) return;
  if (pendingOnChange_ && edit_->HasChangeHandler()) edit_->FireOnChange();
  if (pendingOnEditValueChanged_ && edit_->HasEditValueChangedHandler()) edit_->FireOnEditValueChanged();
}
