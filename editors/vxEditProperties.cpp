// The editor properties: change signalling with the update bracket, the
// assigned-value flags and the provider's defaults, the stored and the
// public alignment, copying, and the registry of properties classes.
#include <algorithm>

#include "editors/vxEdit.h"
#include "editors/vxEditConsts.h"
#include "editors/vxEditUtils.h"

namespace {

// Every properties object alive, for the providers that go away.
std::vector<TvxCustomEditProperties*>& LiveProperties() {
  // A function-local static, so the list exists at first use; each properties constructor adds its
  // object and each destructor erases it, which lets a dying provider find every object that may
  // still point at it.
  static std::vector<TvxCustomEditProperties*> list;
  return list;
}

// True only when the owner found for the persistent is a TComponent already being destroyed; an
// owner that is not a component gives false.
bool IsOwnerDestroying(const TPersistent* p) {
  auto* component = dynamic_cast<TComponent*>(vxOwnerOfPersistent(p));
  return component && component->IsDestroying();
}

}  // namespace

// --- Provider ----------------------------------------------------------------------------

TvxCustomEditDefaultValuesProvider::~TvxCustomEditDefaultValuesProvider() { DetachFromProperties(); }

// Only properties whose provider's GetInstance is this very object lose it, so objects using other
// providers keep theirs; the base DetachDefaultValuesProvider just clears the pointer and sends no
// change.
void TvxCustomEditDefaultValuesProvider::DetachFromProperties() {
  for (TvxCustomEditProperties* properties : LiveProperties())
    if (IvxEditDefaultValuesProvider* provider = properties->DefaultValuesProvider())
      if (provider->GetInstance() == this) properties->DetachDefaultValuesProvider();
}

// --- Alignment ---------------------------------------------------------------------------

void TvxEditAlignment::Assign(const TPersistent* source) {
  // Any other kind of source goes to the base Assign; the assigned mark is copied with Horz, so an
  // unset Horz stays unset in the copy, and one notification follows even when nothing differed.
  auto* other = dynamic_cast<const TvxEditAlignment*>(source);
  if (!other) return TPersistent::Assign(source);
  vert_ = other->vert_;
  horz_ = other->horz_;
  isHorzAssigned_ = other->isHorzAssigned_;
  NotifyAlignmentChange();
}

void TvxEditAlignment::SetHorz(TAlignment value) {
  // An unassigned Horz equal to value is not skipped, because the assignment itself must set the
  // mark; only an assigned, equal value returns early.
  if (isHorzAssigned_ && horz_ == value) return;
  isHorzAssigned_ = true;
  horz_ = value;
  NotifyAlignmentChange();
}

void TvxEditAlignment::SetVert(TvxEditVertAlignment value) {
  // Vert has no assigned mark, so only a real change notifies.
  if (vert_ == value) return;
  vert_ = value;
  NotifyAlignmentChange();
}

void TvxEditAlignment::ResetAlignment() {
  // horz_ keeps its value; only the mark goes, so GetAlignment shows the provider's default again.
  isHorzAssigned_ = false;
  NotifyAlignmentChange();
}

void TvxEditAlignment::NotifyAlignmentChange() {
  if (OnChanged) OnChanged(this);
}

// --- Assigned values ---------------------------------------------------------------------

void TvxCustomEditPropertiesValues::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxCustomEditPropertiesValues*>(source);
  if (!other) return TPersistent::Assign(source);
  // Each setter may notify, but inside the owner's bracket these collapse into at most one
  // SignalChange at the outermost end.
  BeginPropertiesUpdate();
  SetMaxValue(other->maxValue_);
  SetMinValue(other->minValue_);
  SetReadOnly(other->readOnly_);
  EndPropertiesUpdate();
}

// A bound of 0 is not streamed as a value: the flag records that it was
// set. Any other bound brings its flag back when it is read.
bool TvxCustomEditPropertiesValues::ShouldStoreMaxValueFlag() const {
  // Both flag tests also need the properties class to publish a property of that name, so classes
  // without the bound never store the flag.
  return maxValue_ && owner_->GetMaxValue() == 0 && owner_->PropertiesClass()->FindProperty("MaxValue");
}

bool TvxCustomEditPropertiesValues::ShouldStoreMinValueFlag() const {
  return minValue_ && owner_->GetMinValue() == 0 && owner_->PropertiesClass()->FindProperty("MinValue");
}

void TvxCustomEditPropertiesValues::SetMaxValue(bool value) {
  // Flips only the flag, not the owner's value; with the flag cleared the owner's getter falls
  // back to the provider.
  if (maxValue_ == value) return;
  maxValue_ = value;
  NotifyPropertiesChanged();
}

void TvxCustomEditPropertiesValues::SetMinValue(bool value) {
  if (minValue_ == value) return;
  minValue_ = value;
  NotifyPropertiesChanged();
}

void TvxCustomEditPropertiesValues::SetReadOnly(bool value) {
  if (readOnly_ == value) return;
  readOnly_ = value;
  NotifyPropertiesChanged();
}

// Example: all three flags set gives three SignalChange calls inside the bracket and one
// notification at its end; all clear gives none.
void TvxCustomEditPropertiesValues::ClearAssignedFlags() {
  BeginPropertiesUpdate();
  SetMaxValue(false);
  SetMinValue(false);
  SetReadOnly(false);
  EndPropertiesUpdate();
}

TPersistent* TvxCustomEditPropertiesValues::GetOwner() const { return owner_; }
void TvxCustomEditPropertiesValues::BeginPropertiesUpdate() { owner_->BeginPropertiesUpdate(); }
// Always ends with notify true, so a change made through the flags is never dropped.
void TvxCustomEditPropertiesValues::EndPropertiesUpdate() { owner_->EndPropertiesUpdate(true); }
void TvxCustomEditPropertiesValues::NotifyPropertiesChanged() { owner_->SignalChange(); }

// --- Properties --------------------------------------------------------------------------

std::unique_ptr<TvxEditButtons> TvxEditPropertiesClassInfo::CreateEditButtons(TvxCustomEditProperties* owner) const {
  // An empty factory means the plain TvxEditButtons collection.
  return EditButtons ? EditButtons(owner) : std::make_unique<TvxEditButtons>(owner);
}

TvxCustomEditProperties::TvxCustomEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxInterfacedPersistent(owner), class_(cls), innerAlignment_(this), alignment_(this) {
  // The free notificator and the alignment handler capture this, so the object must stay where it
  // is, which the deleted copy operations keep; the flags and buttons come from the class
  // descriptor so a derived class gets its own kinds.
  LiveProperties().push_back(this);
  freeNotificator_ = std::make_unique<TvxFreeNotificator>(nullptr);
  freeNotificator_->OnFreeNotification = [this](TComponent* component) { HandleComponentFreed(component); };
  alignment_.OnChanged = [this](TObject*) { HandleAlignmentChange(); };
  assignedValues_ = class_->CreateAssignedValues(this);
  buttons_ = class_->CreateEditButtons(this);
}

// The buttons report their own removal: nobody hears it any more.
TvxCustomEditProperties::~TvxCustomEditProperties() {
  // Cleared before the buttons go, so the change notifications their removal sends reach no
  // handler; then the object leaves the live list.
  OnPropertiesChanged = nullptr;
  buttons_.reset();
  std::erase(LiveProperties(), this);
}

TvxCustomEditClass TvxCustomEditProperties::GetEditControlClass() { return TvxCustomEdit::ClassInfo(); }

std::unique_ptr<TvxCustomEditProperties> TvxCustomEditProperties::CreateSameClassInstance() const {
  return class_->CreateProperties(nullptr);
}

void TvxCustomEditProperties::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxCustomEditProperties*>(source);
  if (!other) return TvxInterfacedPersistent::Assign(source);
  // GetAlignment is not const, as it rebuilds the source's public alignment; the source is read
  // through it below.
  auto& from = const_cast<TvxCustomEditProperties&>(*other);
  BeginPropertiesUpdate();
  SetAutoSelect(from.autoSelect_);
  buttons_->Assign(from.buttons_.get());
  SetButtonAreaMode(from.buttonAreaMode_);
  beepOnError_ = from.beepOnError_;
  clearKey_ = from.clearKey_;
  clickKey_ = from.clickKey_;
  useLeftAlignmentOnEditing_ = from.useLeftAlignmentOnEditing_;
  // Several fields are copied directly without signalling; only the setters mark the bracket as
  // changed.
  provider_ = from.provider_;
  SetAlignment(*from.GetAlignment());
  // Each flag is cleared first and set again only by the setter when the source had its own value,
  // so settings the source left to its provider stay unassigned here too.
  assignedValues_->maxValue_ = false;
  if (from.assignedValues_->MaxValue()) SetMaxValue(from.GetMaxValue());
  assignedValues_->minValue_ = false;
  if (from.assignedValues_->MinValue()) SetMinValue(from.GetMinValue());
  assignedValues_->readOnly_ = false;
  if (from.assignedValues_->ReadOnly()) SetReadOnly(from.GetReadOnly());
  immediatePost_ = from.immediatePost_;
  SetTransparent(from.transparent_);
  useMouseWheel_ = from.useMouseWheel_;
  validateOnEnter_ = from.validateOnEnter_;
  OnButtonClick = from.OnButtonClick;
  OnChange = from.OnChange;
  OnEditValueChanged = from.OnEditValueChanged;
  OnValidate = from.OnValidate;
  EndPropertiesUpdate(true);
}

void TvxCustomEditProperties::BeginPropertiesUpdate() {
  // The pending mark resets only at the outermost Begin, so changes from any nesting level survive
  // to the end.
  if (updateCount_ == 0) changedWhileLocked_ = false;
  ++updateCount_;
}

void TvxCustomEditProperties::EndPropertiesUpdate(bool notify) {
  // An unbalanced End is ignored. Example: Begin, Begin, SignalChange, End(true) leaves count 1
  // and fires nothing; the next End(true) fires once; End(false) there would drop the change.
  if (updateCount_ == 0) return;
  if (--updateCount_ == 0 && notify && changedWhileLocked_) SignalChange();
}

void TvxCustomEditProperties::SignalChange() {
  // A lock set by SetChangeNotificationLocked also only records the change; it reaches the owner
  // later, when a bracket ends.
  if (IsUpdateLocked() || IsOwnerDestroying(this))
    changedWhileLocked_ = true;
  else
    FirePropertiesChanged();
}

void TvxCustomEditProperties::FirePropertiesChanged() {
  if (!OnPropertiesChanged) return;
  // The guard lowers the depth even if the handler throws, so IsNotifyingChange holds exactly
  // while handlers run, nested calls counting.
  ++notifyDepth_;
  struct Lower {
    int& depth;
    ~Lower() { --depth; }
  } lower{notifyDepth_};
  OnPropertiesChanged(this);
}

void TvxCustomEditProperties::AttachDefaultValuesProvider(IvxEditDefaultValuesProvider* provider) {
  provider_ = provider;
  // Only properties owned by an edit signal; other owners get the provider silently.
  if (dynamic_cast<TvxCustomEdit*>(vxOwnerOfPersistent(this))) SignalChange();
}

namespace {

template <typename T>
void SetAndSignal(TvxCustomEditProperties& properties, T& field, T value) {
  // Equal values return early, so repeated sets send nothing.
  if (field == value) return;
  field = value;
  properties.SignalChange();
}

}  // namespace

void TvxCustomEditProperties::SetAutoSelect(bool value) { SetAndSignal(*this, autoSelect_, value); }
void TvxCustomEditProperties::SetBeepOnError(bool value) { SetAndSignal(*this, beepOnError_, value); }
void TvxCustomEditProperties::SetButtonAreaMode(uint8_t value) { SetAndSignal(*this, buttonAreaMode_, value); }
void TvxCustomEditProperties::SetClearKey(TShortCut value) { SetAndSignal(*this, clearKey_, value); }
void TvxCustomEditProperties::SetClickKey(TShortCut value) { SetAndSignal(*this, clickKey_, value); }
void TvxCustomEditProperties::SetImmediatePost(bool value) { SetAndSignal(*this, immediatePost_, value); }
void TvxCustomEditProperties::SetTransparent(bool value) { SetAndSignal(*this, transparent_, value); }
void TvxCustomEditProperties::SetUseMouseWheel(bool value) { SetAndSignal(*this, useMouseWheel_, value); }
void TvxCustomEditProperties::SetValidateOnEnter(bool value) { SetAndSignal(*this, validateOnEnter_, value); }

void TvxCustomEditProperties::SetUseLeftAlignmentOnEditing(bool value) {
  SetAndSignal(*this, useLeftAlignmentOnEditing_, value);
}

// The assigned-value setters set the flag without its own notification.
void TvxCustomEditProperties::SetMaxValue(double value) {
  // Setting 0 on an unassigned bound is not skipped: it marks the bound assigned and signals.
  if (assignedValues_->maxValue_ && maxValue_ == value) return;
  assignedValues_->maxValue_ = true;
  maxValue_ = value;
  SignalChange();
}

void TvxCustomEditProperties::SetMinValue(double value) {
  if (assignedValues_->minValue_ && minValue_ == value) return;
  assignedValues_->minValue_ = true;
  minValue_ = value;
  SignalChange();
}

void TvxCustomEditProperties::SetReadOnly(bool value) {
  if (assignedValues_->readOnly_ && readOnly_ == value) return;
  assignedValues_->readOnly_ = true;
  readOnly_ = value;
  SignalChange();
}

double TvxCustomEditProperties::GetMaxValue() const {
  // Example: flag clear and no provider gives 0.
  if (assignedValues_->MaxValue()) return maxValue_;
  return provider_ ? provider_->GetMaxValueDefault() : 0;
}

double TvxCustomEditProperties::GetMinValue() const {
  if (assignedValues_->MinValue()) return minValue_;
  return provider_ ? provider_->GetMinValueDefault() : 0;
}

bool TvxCustomEditProperties::GetReadOnly() const {
  if (assignedValues_->ReadOnly()) return readOnly_;
  return provider_ && provider_->GetReadOnlyDefault();
}

bool TvxCustomEditProperties::CanModify() {
  // An own read-only of false permits modification even when the provider would refuse; otherwise
  // an own or provider read-only refuses, then the provider must allow both modification and edit
  // mode; no provider permits.
  if (assignedValues_->ReadOnly() && !readOnly_) return true;
  if (GetReadOnly()) return false;
  return !provider_ || (provider_->AllowsModification() && provider_->CanEnterEditMode());
}

TvxEditAlignment* TvxCustomEditProperties::GetAlignment() {
  // The handler is taken off while refreshing, so the Assign below does not copy back into the
  // stored alignment and signal.
  alignment_.OnChanged = nullptr;
  alignment_.Assign(&innerAlignment_);
  TComponent* component = vxFindOwnerComponent(this);
  const bool writing = component && (component->ComponentState() & csWriting);
  // While the owner component is writing and the alignment is to be stored, the raw stored Horz is
  // kept for streaming; in every other case an unassigned Horz is replaced by the default.
  if (!(ShouldStoreAlignment() && writing) && !alignment_.IsHorzAssigned())
    alignment_.horz_ = GetDefaultHorzAlignment();
  alignment_.OnChanged = [this](TObject*) { HandleAlignmentChange(); };
  return &alignment_;
}

void TvxCustomEditProperties::SetAlignment(const TvxEditAlignment& value) {
  // Only the stored copy changes; the public one is rebuilt on the next GetAlignment.
  innerAlignment_.Assign(&value);
  SignalChange();
}

void TvxCustomEditProperties::HandleAlignmentChange() {
  innerAlignment_.Assign(&alignment_);
  SignalChange();
}

TAlignment TvxCustomEditProperties::GetDefaultHorzAlignment() {
  // Without a provider this is the public Horz just copied from the stored alignment, so it stays
  // unchanged.
  return provider_ ? provider_->GetAlignmentDefault() : alignment_.Horz();
}

bool TvxCustomEditProperties::ShouldStoreAlignment() const {
  // Example: Horz unassigned but Vert taVCenter still stores.
  return innerAlignment_.IsHorzAssigned() || innerAlignment_.Vert() != taTopJustify;
}

bool TvxCustomEditProperties::ShouldStoreUseLeftAlignmentOnEditing() const {
  return useLeftAlignmentOnEditing_ != GetDefaultUseLeftAlignmentOnEditing();
}

bool TvxCustomEditProperties::IsDefaultDisplayFormatDefined(bool editing) {
  const int options = GetDisplayFormatOptions();
  // Example: options 1 asks the provider with true, options 3 with false; editing, bit 0 clear or
  // no provider gives false without asking.
  if (editing || !(options & 1) || !provider_) return false;
  return provider_->DefinesDisplayFormat(!(options & 2));
}

bool TvxCustomEditProperties::UsesProviderDisplayFormat() {
  const int options = GetDisplayFormatOptions();
  // Needs bit 0, a provider, and a class text-based for false but not for true.
  return (options & 1) && !IsTextBased(true) && IsTextBased(false) && provider_ &&
         provider_->DefinesDisplayFormat(!(options & 2));
}

bool TvxCustomEditProperties::AreEditValuesEqual(const Variant& a, const Variant& b) {
  // Both values are prepared as unfocused display values before the comparison.
  return PrepareDisplayValue(a, false) == PrepareDisplayValue(b, false);
}

String TvxCustomEditProperties::GetValidationErrorMessage(int) {
  return vxFetchResString(vxSEditValidateErrorText);
}

void TvxCustomEditProperties::ResetToDefaults() {
  // The mark is cleared without an alignment notification; the bracket fires at its end only if
  // some assigned flag was actually set.
  innerAlignment_.isHorzAssigned_ = false;
  BeginPropertiesUpdate();
  assignedValues_->ClearAssignedFlags();
  EndPropertiesUpdate(true);
}

void TvxCustomEditProperties::ValidateDisplayValueFor(Variant& value, String& message, bool& error,
                                                      TvxCustomEdit* edit) {
  // Classes without validation leave value, message and error untouched.
  if (!SupportsValidation()) return;
  if (message.empty()) message = GetValidationErrorMessage(0);
  // The changed result is not used by this caller.
  bool changed;
  RunValidateEvents(value, message, error, edit, changed);
}

void TvxCustomEditProperties::RunValidateEvents(Variant& value, String& message, bool& error, TvxCustomEdit* edit,
                                                bool& changed) {
  changed = false;
  // No edit or no handler leaves changed false and the value as it was.
  if (!edit || !edit->HasValidateHandler()) return;
  const Variant before = value;
  edit->FireOnValidate(value, message, error);
  // When the handler clears error, whatever value it set is kept; on error, a value whose text
  // differs from the original counts as changed, otherwise it is replaced by the edit's display
  // text.
  if (!error) return;
  changed = VarToStr(value) != VarToStr(before);
  if (!changed) value = Variant(edit->GetDisplayText());
}

// --- Registry ----------------------------------------------------------------------------

TvxRegisteredClasses& vxRegisteredEditPropertiesList() {
  // Built once, at the first call, and kept sorted.
  static TvxRegisteredClasses list = [] {
    TvxRegisteredClasses classes(false);
    classes.SetSorted(true);
    return classes;
  }();
  return list;
}
