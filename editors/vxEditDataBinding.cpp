// The standalone data binding of an edit, the simpler binding of the
// views, the deferral of an edit's change events, and the repository items
// whose properties edits share.
#include <algorithm>

#include "editors/vxEdit.h"

// --- Data binding ------------------------------------------------------------------------

TvxEditDataBinding::TvxEditDataBinding(TvxCustomEdit* edit,
                                       std::unique_ptr<TvxCustomEditDefaultValuesProvider> provider)
    : edit_(edit),
      provider_(provider ? std::move(provider) : std::make_unique<TvxCustomEditDefaultValuesProvider>(this)) {}

TvxEditDataBinding::~TvxEditDataBinding() = default;

TPersistent* TvxEditDataBinding::GetOwner() const { return edit_; }

void TvxEditDataBinding::ApplyDisplayValue(const Variant& v) { edit_->ApplyValidatedDisplayValue(v); }

void TvxEditDataBinding::HandleDefaultValuesChange() {
  TvxCustomEditProperties* properties = edit_->ResolveActiveProperties();
  if (!edit_->RepositoryItem()) return properties->SignalChange();
  properties->BeginPropertiesUpdate();
  properties->SignalChange();
  properties->EndPropertiesUpdate(false);
  edit_->HandlePropertiesChange(properties);
}

Variant TvxEditDataBinding::GetDisplayValue() { return Variant(edit_->GetDisplayText()); }
bool TvxEditDataBinding::IsInEditMode() { return edit_->ModifiedAfterEnter(); }
bool TvxEditDataBinding::IsValueModified() { return edit_->ModifiedAfterEnter(); }
Variant TvxEditDataBinding::GetStoredValue() { return edit_->GetEditValue(); }
void TvxEditDataBinding::RevertValue() { edit_->RestoreValueOnEnter(); }

bool TvxEditDataBinding::EnterEditMode() {
  edit_->SetModifiedAfterEnter(true);
  return true;
}

bool TvxEditDataBinding::CanReloadValue() { return edit_->IsDesigning() || !edit_->ModifiedAfterEnter(); }

void TvxEditDataBinding::HandleDataEdit() {
  if (edit_->FocusIsInside()) edit_->SetModifiedAfterEnter(true);
}

void TvxEditDataBinding::RefreshEditDisplay() { edit_->RefreshDisplayValue(); }

// --- The views' binding -----------------------------------------------------------------

void TvxCustomDataBinding::NotifyDataChanged(intptr_t a, intptr_t b) {
  if (OnDataChanged) OnDataChanged(a, b);
}

void TvxCustomDataBinding::NotifyStateChanged() {
  if (OnStateChanged) OnStateChanged();
}

void TvxCustomDataBinding::SetReadOnlyState(bool value) {
  if (readOnly_ == value) return;
  readOnly_ = value;
  NotifyStateChanged();
}

void TvxCustomDataBinding::RequestDataUpdate() {
  if (OnUpdateData) OnUpdateData();
}

// --- Change-event deferral ---------------------------------------------------------------

void TvxEditChangeEventsCatcher::LockEvents(bool lock, bool fire) {
  if (lock) {
    if (lockCount_ == 0) pendingOnChange_ = pendingOnEditValueChanged_ = false;
    ++lockCount_;
    return;
  }
  if (lockCount_ == 0) return;
  if (--lockCount_ > 0 || !fire || edit_->IsLoading() || edit_->IsDestroying()) return;
  if (pendingOnChange_ && edit_->HasChangeHandler()) edit_->FireOnChange();
  if (pendingOnEditValueChanged_ && edit_->HasEditValueChangedHandler()) edit_->FireOnEditValueChanged();
}

// --- Repository items --------------------------------------------------------------------

TvxEditRepositoryItem::TvxEditRepositoryItem(TComponent* owner, TvxCustomEditPropertiesClass cls)
    : TComponent(owner), properties_(cls->CreateProperties(this)) {
  properties_->OnPropertiesChanged = [this](TObject*) { NotifyPropertiesChanged(); };
}

TvxEditRepositoryItem::~TvxEditRepositoryItem() {
  for (int i = listeners_.Count() - 1; i >= 0; --i)
    if (i < listeners_.Count()) listeners_.Items(i)->ItemRemoved(this);
  SetRepository(nullptr);
  properties_.reset();
}

void TvxEditRepositoryItem::NotifyPropertiesChanged() {
  for (int i = listeners_.Count() - 1; i >= 0; --i)
    if (i < listeners_.Count()) listeners_.Items(i)->ItemPropertiesChanged(this);
}

void TvxEditRepositoryItem::SetRepository(TvxEditRepository* repository) {
  if (repository_ == repository) return;
  if (repository_) repository_->RemoveItem(this);
  repository_ = repository;
  if (repository_) repository_->AddItem(this);
}

String TvxEditRepositoryItem::GetDefaultItemName() const {
  static constexpr std::string_view kPrefix = "TvxEditRepository";
  const String className = ClassName();
  const size_t at = className.find(kPrefix);
  const String suffix = at == String::npos ? String() : className.substr(at + kPrefix.size());
  return (repository_ ? repository_->Name() : String()) + suffix;
}

TvxEditRepository::~TvxEditRepository() { FreeAllItems(); }

void TvxEditRepository::AddItem(TvxEditRepositoryItem* item) {
  if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
}

void TvxEditRepository::RemoveItem(TvxEditRepositoryItem* item) { std::erase(items_, item); }

// Each item leaves the list as it goes.
void TvxEditRepository::FreeAllItems() {
  while (!items_.empty()) {
    TvxEditRepositoryItem* item = items_.back();
    if (item->Owner() == this) {
      delete item;
    } else {
      item->SetRepository(nullptr);
    }
  }
}
