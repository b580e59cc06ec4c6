// The edit control: its construction from its class descriptor, the value
// store and its change reporting, the edit permission and read-only rules,
// and following a repository item's properties.
#include "editors/vxEdit.h"
#include "editors/vxEditViewData.h"

#include "editors/vxEditConsts.h"
#include "editors/vxEditUtils.h"
#include "foundation/vxContainerPopup.h"
#include "platform/ui/Forms.h"

// A copy of the control (a picture of it painted elsewhere) shows its
// children too.
void MarkReplicatable(TControl* control) {
  control->SetControlStyle(control->ControlStyle() | csReplicatable);
  if (auto* parent = dynamic_cast<TWinControl*>(control))
    for (int i = 0; i < parent->ControlCount(); ++i) MarkReplicatable(parent->Controls(i));
}

// --- Life cycle --------------------------------------------------------------------------

TvxCustomEdit::TvxCustomEdit(TComponent* owner, TvxCustomEditClass cls, bool inplace)
    : TvxCustomEditContainer(owner, cls->StyleClass), editClass_(cls), autoSize_(!inplace), inplaceMode_(inplace) {
  properties_ = editClass_->PropertiesClass->CreateProperties(this);
  // The view info class comes from the properties, which the container
  // did not have yet.
  RecreateViewInfo();
  SetControlStyle(ControlStyle() | csCaptureMouse | csSetCaption);
  SetTabStop(true);
  doubleClickTimer_ = std::make_unique<TvxTimer>(nullptr);
  doubleClickTimer_->SetEnabled(false);
  doubleClickTimer_->SetOnTimer([this](TObject*) { StopDoubleClickTimer(); });
  CreateInnerEdit();
  MarkReplicatable(this);
  dataBinding_ = editClass_->DataBinding ? editClass_->DataBinding(this) : std::make_unique<TvxEditDataBinding>(this);
  ListenToOwnProperties();
  if (inplaceMode_) SetWantedKeys(wkAllKeys | wkArrowKeys | (editClass_->InnerEdit ? 0 : wkTabKey));
  // The styles were made before the edit knew it is used in place: an
  // in-place edit's style takes no fallback controller.
  if (inplaceMode_) Style()->SetStyleController(nullptr);
  // Directly: the edit reads its settings once it is parented or loaded.
  if (!inplaceMode_) properties_->provider_ = dataBinding_->QueryDefaultValuesProvider();
  // After the in-place style has left its controller: the parameters are
  // those of the look the edit starts with.
  CacheContentParams();
  if (HandleAllocated()) RefreshFromCursor(false);
}

TvxCustomEdit::~TvxCustomEdit() {
  if (repositoryItem_) repositoryItem_->RemoveListener(this);
  innerEdit_ = nullptr;
  properties_->OnPropertiesChanged = nullptr;
  if (!inplaceMode_) properties_->AttachDefaultValuesProvider(nullptr);
  // The inner control (owned as a component) goes before the parts it
  // calls back into.
  DestroyComponents();
  dataBinding_.reset();
  modifiedStateStack_.clear();
  properties_.reset();
}

void TvxCustomEdit::CreateInnerEdit() {
  if (!editClass_->InnerEdit) return;
  TWinControl* control = editClass_->InnerEdit(this);
  // Part of the editor: a form stream holds the editor, never its inner edit.
  if (control) control->SetSubComponent(true);
  if (auto* provider = dynamic_cast<IvxInnerEditProvider*>(control))
    innerEdit_ = provider->GetHelper();
  else
    innerEdit_ = dynamic_cast<IvxCustomInnerEdit*>(control);
  if (!innerEdit_) return;
  InitializeInnerEdit();
  SetInnerControl(innerEdit_->GetInnerControl());
}

void TvxCustomEdit::InitializeInnerEdit() {
  innerEdit_->AttachToEdit(this);
  if (ResolveActiveProperties()->IsChangeHandledByInnerEdit())
    innerEdit_->SetOnChange([this](TObject* sender) { HandleInnerEditChange(sender); });
  innerEdit_->GetInnerControl()->SetParentShowHint(false);
}

void TvxCustomEdit::Loaded() {
  // The first anchored auto size after loading keeps the anchors read.
  keepStreamedAnchors_ = true;
  TvxCustomEditContainer::Loaded();
  LockValueChange(true);
  LockChangeEvents(true);
  try {
    dataBinding_->ReconnectData();
    RefreshFromCursor(false);
    if (!repositoryItem_) ListenToOwnProperties();
    HandlePropertiesChange(ResolveActiveProperties());
    // The value read is taken as the settings read take it: set before
    // them, an image combo box's value would be looked up among no items
    // and lost.
    if (hasStreamedEditValue_) {
      hasStreamedEditValue_ = false;
      SetEditValue(streamedEditValue_);
    }
    // Drawn from the settings read: the shadow is measured again and the
    // Normal style applied once more over what the properties changed.
    GetViewInfo()->Shadow = false;
    ApplyStyleToControl(Style());
  } catch (...) {
    LockValueChange(false);
    LockChangeEvents(false, false);
    throw;
  }
  // Change events raised while loading are dropped.
  LockValueChange(false);
  LockChangeEvents(false, false);
}

// Streamed settings run no change handling: Loaded handles the properties
// once, when all of them are read.
void TvxCustomEdit::ReadState(TReader& reader) {
  properties_->OnPropertiesChanged = nullptr;
  TvxCustomEditContainer::ReadState(reader);
}

// The data the edit shows may be found by its name.
void TvxCustomEdit::SetName(const String& name) {
  TvxCustomEditContainer::SetName(name);
  dataBinding_->ReconnectData();
}

void TvxCustomEdit::SetParent(TWinControl* parent) {
  if (parent && awaitingFirstParent_) {
    awaitingFirstParent_ = false;
    dataBinding_->ReconnectData();
    HandlePropertiesChange(properties_.get());
    dataBinding_->RefreshEditDisplay();
  }
  TvxCustomEditContainer::SetParent(parent);
}

void TvxCustomEdit::HandleComponentRemoval(TComponent* component, TOperation operation) {
  TvxCustomEditContainer::HandleComponentRemoval(component, operation);
  if (operation == opRemove && component == repositoryItem_) SetRepositoryItem(nullptr);
}

// --- Properties and the repository item --------------------------------------------------

TvxCustomEditProperties* TvxCustomEdit::ResolveActiveProperties() {
  if (!repositoryItem_) return properties_.get();
  // A shared properties object answers with the provider of the edit that
  // asks: every rule of an edit resolves its properties anew, so each edit
  // sees its own provider whichever edit asked before.
  TvxCustomEditProperties* shared = repositoryItem_->Properties();
  shared->provider_ = dataBinding_->QueryDefaultValuesProvider();
  return shared;
}

bool TvxCustomEdit::CanUseRepositoryItem(TvxEditRepositoryItem* item) {
  return !item || item->GetPropertiesClass()->InheritsFrom(GetPropertiesClass());
}

void TvxCustomEdit::SetRepositoryItem(TvxEditRepositoryItem* item) {
  if (item == repositoryItem_) return;
  if (!CanUseRepositoryItem(item)) throw EvxEditError(vxFetchResString(vxSEditInvalidRepositoryItem));
  BeforeRepositoryItemChange();
  if (repositoryItem_) {
    repositoryItem_->RemoveListener(this);
    repositoryItem_->RemoveFreeNotification(this);
  }
  repositoryItem_ = item;
  if (item) {
    item->AddListener(this);
    item->FreeNotification(this);
    properties_->DetachDefaultValuesProvider();
    ApplyRepositoryProperties(item);
    properties_->OnPropertiesChanged = nullptr;
  } else if (!IsLoading() && !IsDestroying()) {
    AttachOwnProperties();
  }
  AfterRepositoryItemChange();
}

// The item is going away: the edit only forgets it. Its own properties
// stay as the item left them, unheard and without a provider.
void TvxCustomEdit::ItemRemoved(TvxEditRepositoryItem* item) {
  if (item != repositoryItem_) return;
  repositoryItem_ = nullptr;
  item->RemoveFreeNotification(this);
}

// An item that took properties of another class (its PropertiesClassName
// changed) may no longer be one this edit can use: every rule of the edit
// reads the active properties as its own class, so the edit leaves such
// an item and lays itself out anew from its own properties (its view still
// holds the item's old properties, which are gone).
void TvxCustomEdit::ItemPropertiesChanged(TvxEditRepositoryItem* item) {
  if (item != repositoryItem_ || CanUseRepositoryItem(item)) return ApplyRepositoryProperties(item);
  SetRepositoryItem(nullptr);
  if (!IsLoading() && !IsDestroying()) HandlePropertiesChange(properties_.get());
}

void TvxCustomEdit::ListenToOwnProperties() {
  properties_->OnPropertiesChanged = [this](TObject* sender) { HandlePropertiesChange(sender); };
}

void TvxCustomEdit::AttachOwnProperties() {
  ListenToOwnProperties();
  if (!inplaceMode_) properties_->AttachDefaultValuesProvider(dataBinding_->QueryDefaultValuesProvider());
}

void TvxCustomEdit::ApplyRepositoryProperties(TvxEditRepositoryItem* item) {
  if (IsLoading() || IsDestroying()) return;
  HandlePropertiesChange(item->Properties());
}

void TvxCustomEdit::HandlePropertiesChange(TObject*) {
  validated_ = false;
  ApplyInnerEditReadOnly();
  if (modifiedAfterEnter_ && IsEffectivelyReadOnly()) SetModifiedAfterEnter(false);
  if (ResolveActiveProperties()->Transparent()) SetTransparent(true);
  // A new alignment moves the anchor: it is taken from the bounds as they
  // stand before the next auto size.
  AdjustAutoSizeAnchor();
  RefreshFromCursor(false);
}

void TvxCustomEdit::ApplyInnerEditReadOnly() {
  if (IsDestroying() || IsInnerEditMissing()) return;
  if (innerEdit_) innerEdit_->SetReadOnly(IsEffectivelyReadOnly());
}

bool TvxCustomEdit::IsInnerEditMissing() { return IsDestroying() || (editClass_->InnerEdit && !innerEdit_); }

bool TvxCustomEdit::HasFocusWithin() {
  if (Focused()) return true;
  TCustomForm* form = GetParentForm(this);
  TWinControl* active = form ? form->ActiveControl() : nullptr;
  return active && (active == this || active == InnerControl());
}

bool TvxCustomEdit::IsOwnWindow(HWND wnd) { return vxIsWindowInsideControl(this, wnd); }

// --- Value -------------------------------------------------------------------------------

void TvxCustomEdit::SetEditValue(const Variant& v) {
  if (editValueSettingLockCount_ > 0) return;
  LockValueChange(true);
  try {
    if (!userEditInProgress_ || AskEditPermission()) StoreEditValue(v);
  } catch (...) {
    LockValueChange(false);
    throw;
  }
  LockValueChange(false);
}

void TvxCustomEdit::SetStreamedEditValue(const Variant& v) {
  if (!IsLoading()) return SetEditValue(v);
  streamedEditValue_ = v;
  hasStreamedEditValue_ = true;
}

void TvxCustomEdit::AssignEditValue(const Variant& v) {
  if (editValueSettingLockCount_ > 0) return;
  if (!userEditInProgress_ || AskEditPermission()) StoreEditValue(v);
}

void TvxCustomEdit::StoreEditValue(const Variant& v) {
  if (userEditInProgress_ && !AskEditPermission()) return;
  TvxCustomEditProperties* properties = ResolveActiveProperties();
  const bool changed = properties->NeedsEditValueComparison() && !vxEditVariantsEqual(v, editValue_);
  editValue_ = v;
  RefreshDisplayValue();
  if (userEditInProgress_)
    SetModifiedAfterEnter(true);
  else
    SetModifiedFlag(false);
  if (!changed) return;
  NotifyEditValueChange();
  if (!ResolveActiveProperties()->IsChangeHandledByInnerEdit()) NotifyChange();
}

Variant TvxCustomEdit::GetValueForPosting() {
  if (IsFocusedWithInner() && modifiedAfterEnter_ && !validated_) return GetEditingValue();
  return GetEditValue();
}

void TvxCustomEdit::PrepareDisplayValue(const Variant& value, Variant& display, bool focused) {
  display = ResolveActiveProperties()->PrepareDisplayValue(value, focused);
}

void TvxCustomEdit::SetEditingValueKeepModified(const Variant& v) {
  PushModifiedState();
  SetEditingValue(v);
  PopModifiedState();
}

// --- Permission and read-only rules ------------------------------------------------------

bool TvxCustomEdit::AskEditPermission() {
  if (!IsModificationAllowed()) return false;
  if (dataBinding_->IsValueModified()) return true;
  bool canEdit = IsValueModifiable();
  if (!canEdit) return false;
  // A change the OnEditing handler makes itself is not asked about again:
  // asking would run the handler inside itself without end.
  if (inOnEditingEvent_) return true;
  inOnEditingEvent_ = true;
  try {
    if (inplaceMode_) {
      LockEditValueSetting(true);
      try {
        if (OnEditing) OnEditing(this, canEdit);
      } catch (...) {
        LockEditValueSetting(false);
        throw;
      }
      LockEditValueSetting(false);
    } else {
      const bool inEditMode = dataBinding_->IsInEditMode();
      if (OnEditing) OnEditing(this, canEdit);
      if (inEditMode) {
        if (canEdit) dataBinding_->HandleDataEdit();
      } else if (canEdit) {
        LockEditValueSetting(true);
        try {
          canEdit = dataBinding_->EnterEditMode();
        } catch (...) {
          LockEditValueSetting(false);
          throw;
        }
        LockEditValueSetting(false);
      }
    }
  } catch (...) {
    inOnEditingEvent_ = false;
    throw;
  }
  inOnEditingEvent_ = false;
  return canEdit;
}

bool TvxCustomEdit::IsValueModifiable() {
  TvxCustomEditProperties* properties = ResolveActiveProperties();
  if (inplaceMode_) return properties->CanModify();
  if (properties->AssignedValues()->ReadOnly()) return !properties->GetReadOnly();
  IvxEditDefaultValuesProvider* provider = dataBinding_->QueryDefaultValuesProvider();
  return provider->AllowsModification() && provider->CanEnterEditMode();
}

bool TvxCustomEdit::IsEffectivelyReadOnly() {
  return ResolveActiveProperties()->GetReadOnly() || dataBinding_->IsDataReadOnly();
}

bool TvxCustomEdit::IsDataStorageBound() { return dataBinding_->QueryDefaultValuesProvider()->IsBoundToStorage(); }

bool TvxCustomEdit::UsesEditingFormat() {
  return IsFocusedWithInner() || !ResolveActiveProperties()->HasDistinctDisplayFormat();
}

// --- Modified state ----------------------------------------------------------------------

void TvxCustomEdit::ChangeCounter(int& counter, bool raise) {
  if (raise)
    ++counter;
  else if (counter > 0)
    --counter;
}

void TvxCustomEdit::SetModifiedFlag(bool value) {
  modified_ = value;
  if (!value) modifiedAfterEnter_ = false;
}

void TvxCustomEdit::SetModifiedAfterEnter(bool value) {
  modifiedAfterEnter_ = value;
  if (!value) return;
  validated_ = false;
  modified_ = true;
}

void TvxCustomEdit::PopModifiedState() {
  // A pop without its push is a caller's fault; the state is left alone.
  if (modifiedStateStack_.empty()) throw EvxEditError("PopModifiedState without PushModifiedState");
  const TModifiedState state = modifiedStateStack_.back();
  modifiedStateStack_.pop_back();
  modified_ = state.Modified;
  StoreModifiedAfterEnterFlag(state.ModifiedAfterEnter);
}

void TvxCustomEdit::HandleUserModification() {
  SetModifiedAfterEnter(true);
  if (valueChangeLockCount_ == 0) Click();
}

void TvxCustomEdit::HandleInnerEditChange(TObject*) {
  if (IsFocusedWithInner())
    SetModifiedAfterEnter(true);
  else if (!ResolveActiveProperties()->IsNotifyingChange())
    dataBinding_->HandleDataEdit();
  NotifyChange();
}

void TvxCustomEdit::Click() {
  if (IsDestroying() || valueChangeLockCount_ > 0 || (IsLoading() && !CanClickWhileLoading())) return;
  TvxCustomEditContainer::Click();
}

void TvxCustomEdit::SetTransparent(bool value) {
  if (transparent_ == value) return;
  transparent_ = value;
  Invalidate();
}

// --- Events ------------------------------------------------------------------------------

template <class F>
void TvxCustomEdit::FireMarkedModified(F&& handler) {
  if (!inplaceMode_) return handler();
  PushModifiedState();
  modified_ = true;
  StoreModifiedAfterEnterFlag(true);
  try {
    handler();
  } catch (...) {
    PopModifiedState();
    throw;
  }
  PopModifiedState();
}

void TvxCustomEdit::NotifyChange() {
  if (IsLoading() || IsDestroying()) return;
  if (HasChangeHandler()) {
    if (AreChangeEventsLocked())
      changeEventsCatcher_.CatchChange();
    else
      FireMarkedModified([this] { FireOnChange(); });
  }
  TvxCustomEditProperties* properties = ResolveActiveProperties();
  if (!properties->IsChangeHandledByInnerEdit() && !properties->NeedsEditValueComparison()) NotifyEditValueChange();
}

void TvxCustomEdit::NotifyEditValueChange() {
  if (IsLoading() || IsDestroying() || !HasEditValueChangedHandler()) return;
  if (AreChangeEventsLocked())
    changeEventsCatcher_.CatchEditValueChange();
  else
    FireMarkedModified([this] { FireOnEditValueChanged(); });
}

// The own properties' handler first, then the repository item's.
void TvxCustomEdit::FireOnChange() {
  if (properties_->OnChange) properties_->OnChange(this);
  if (repositoryItem_ && ResolveActiveProperties()->OnChange) ResolveActiveProperties()->OnChange(this);
}

void TvxCustomEdit::FireOnEditValueChanged() {
  if (properties_->OnEditValueChanged) properties_->OnEditValueChanged(this);
  if (repositoryItem_ && ResolveActiveProperties()->OnEditValueChanged)
    ResolveActiveProperties()->OnEditValueChanged(this);
}

void TvxCustomEdit::FireOnValidate(Variant& value, String& message, bool& error) {
  if (properties_->OnValidate) properties_->OnValidate(this, value, message, error);
  if (repositoryItem_ && ResolveActiveProperties()->OnValidate)
    ResolveActiveProperties()->OnValidate(this, value, message, error);
}

void TvxCustomEdit::FirePopupClosedEvent(int reason) {
  if (properties_->OnPopupClosed) properties_->OnPopupClosed(this, reason);
  if (repositoryItem_ && ResolveActiveProperties()->OnPopupClosed)
    ResolveActiveProperties()->OnPopupClosed(this, reason);
}

bool TvxCustomEdit::HasChangeHandler() { return properties_->OnChange || ResolveActiveProperties()->OnChange; }

bool TvxCustomEdit::HasEditValueChangedHandler() {
  return properties_->OnEditValueChanged || ResolveActiveProperties()->OnEditValueChanged;
}

bool TvxCustomEdit::HasValidateHandler() { return properties_->OnValidate || ResolveActiveProperties()->OnValidate; }
