// The text editors' properties: their settings and assigned flags, the
// display text of a value (format, echo, letter case), which typed text
// becomes a value, the value bounds, the published tables, and the
// module that registers the text editor's properties.
#include "editors/vxTextEditProperties.h"

#include "editors/vxEditConsts.h"
#include "editors/vxTextEdit.h"
#include "editors/vxTextEditLookup.h"
#include "editors/vxVariants.h"
#include "foundation/vdCore.h"
#include "platform/DateTime.h"

// --- Assigned values ---------------------------------------------------------------------

void TvxTextEditPropertiesValues::Assign(const TPersistent* source) {
  BeginPropertiesUpdate();
  TvxCustomEditPropertiesValues::Assign(source);
  if (auto* other = dynamic_cast<const TvxTextEditPropertiesValues*>(source)) {
    // Only a source with text-edit assigned values supplies the three format and length flags; the
    // setters notify within the update bracket.
    SetDisplayFormat(other->displayFormat_);
    SetEditFormat(other->editFormat_);
    SetMaxLength(other->maxLength_);
  }
  EndPropertiesUpdate();
}

void TvxTextEditPropertiesValues::ClearAssignedFlags() {
  BeginPropertiesUpdate();
  TvxCustomEditPropertiesValues::ClearAssignedFlags();
  SetDisplayFormat(false);
  SetEditFormat(false);
  SetMaxLength(false);
  EndPropertiesUpdate();
}

void TvxTextEditPropertiesValues::SetDisplayFormat(bool value) {
  if (displayFormat_ == value) return;
  displayFormat_ = value;
  NotifyPropertiesChanged();
}

void TvxTextEditPropertiesValues::SetEditFormat(bool value) {
  if (editFormat_ == value) return;
  editFormat_ = value;
  NotifyPropertiesChanged();
}

void TvxTextEditPropertiesValues::SetMaxLength(bool value) {
  if (maxLength_ == value) return;
  maxLength_ = value;
  // A change of the max-length flag goes to the owning properties' HandleMaxLengthChange instead
  // of the general notification, which assumes those properties are text-edit properties.
  static_cast<TvxCustomTextEditProperties*>(Properties())->HandleMaxLengthChange();
}

bool TvxTextEditPropertiesValues::ShouldStoreFormatFlag(bool flag, const char* name, const String& text) const {
  // The flag is stored only when it is set, its format text is empty and the properties class has
  // a property of that name: DisplayFormat assigned as "" stores it, assigned as "0.00" does not.
  return flag && text.empty() && Properties()->PropertiesClass()->FindProperty(name) != nullptr;
}

bool TvxTextEditPropertiesValues::ShouldStoreDisplayFormat() const {
  auto* owner = static_cast<const TvxCustomTextEditProperties*>(Properties());
  return ShouldStoreFormatFlag(displayFormat_, "DisplayFormat", owner->displayFormat_);
}

bool TvxTextEditPropertiesValues::ShouldStoreEditFormat() const {
  auto* owner = static_cast<const TvxCustomTextEditProperties*>(Properties());
  return ShouldStoreFormatFlag(editFormat_, "EditFormat", owner->editFormat_);
}

// --- Properties --------------------------------------------------------------------------

TvxCustomTextEditProperties::TvxCustomTextEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomEditProperties(owner, cls), lookupItems_(std::make_unique<TStringList>()) {
  // Lookup items may repeat; the searches return the first match.
  lookupItems_->SetDuplicates(dupAccept);
  // The handler captures this and is cleared in the destructor.
  lookupItems_->OnChange = [this](TObject* sender) { HandleLookupItemsChange(sender); };
  vxFormatControllerInstance().AddChangeListener(this);
}

TvxCustomTextEditProperties::~TvxCustomTextEditProperties() {
  // The listener is removed only from a controller that was already made, so none is created
  // during destruction.
  if (TvxFormatController* controller = vxFormatControllerIfMade()) controller->RemoveChangeListener(this);
  lookupItems_->OnChange = nullptr;
}

void TvxCustomTextEditProperties::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxCustomTextEditProperties*>(source);
  // A source of another kind gets only the base class's assignment.
  if (!other) return TvxCustomEditProperties::Assign(source);
  const TvxCustomTextEditProperties& from = *other;
  BeginPropertiesUpdate();
  TvxCustomEditProperties::Assign(source);
  SetCharCase(from.charCase_);
  SetEchoMode(from.echoMode_);
  SetFixedListSelection(from.fixedListSelection_);
  SetHideCursor(from.hideCursor_);
  SetHideSelection(from.hideSelection_);
  SetImmediateUpdateText(from.immediateUpdateText_);
  SetIncrementalSearch(from.incrementalSearch_);
  SetMRULookupMode(from.mruLookupMode_);
  // The valid characters are copied directly, without a change signal of their own.
  validChars_ = from.validChars_;
  // The items in the source's order, sorted afterwards when it sorts.
  SetLookupItemsSorted(false);
  SetLookupItems(*from.lookupItems_);
  SetLookupItemsSorted(from.LookupItemsSorted());
  TvxTextEditPropertiesValues* assigned = AssignedValues();
  // Each assigned flag is cleared first and set again only by the matching setter when the source
  // stores that value, so a value the source only had by default stays unassigned here too.
  assigned->displayFormat_ = false;
  if (from.ShouldStoreDisplayFormat()) SetDisplayFormat(from.displayFormat_);
  assigned->editFormat_ = false;
  if (from.ShouldStoreEditFormat()) SetEditFormat(from.editFormat_);
  assigned->maxLength_ = false;
  if (from.ShouldStoreMaxLength()) SetMaxLength(from.maxLength_);
  SetOEMConvert(from.oemConvert_);
  SetImeMode(from.imeMode_);
  SetImeName(from.imeName_);
  SetPasswordChar(from.passwordChar_);
  SetUseDisplayFormatWhenEditing(from.useDisplayFormatWhenEditing_);
  // The event handler is copied as well.
  OnNewLookupDisplayText = from.OnNewLookupDisplayText;
  EndPropertiesUpdate(true);
}

template <typename T>
void TvxCustomTextEditProperties::SetAndSignal(T& field, T value) {
  // Equal values neither store nor signal.
  if (field == value) return;
  field = value;
  SignalChange();
}

void TvxCustomTextEditProperties::SetCharCase(TEditCharCase value) { SetAndSignal(charCase_, value); }
void TvxCustomTextEditProperties::SetEchoMode(TvxEditEchoMode value) { SetAndSignal(echoMode_, value); }
void TvxCustomTextEditProperties::SetHideCursor(bool value) { SetAndSignal(hideCursor_, value); }
void TvxCustomTextEditProperties::SetHideSelection(bool value) { SetAndSignal(hideSelection_, value); }
void TvxCustomTextEditProperties::SetImeMode(TImeMode value) { SetAndSignal(imeMode_, value); }
void TvxCustomTextEditProperties::SetImeName(const String& value) { SetAndSignal(imeName_, value); }
void TvxCustomTextEditProperties::SetImmediateUpdateText(bool value) { SetAndSignal(immediateUpdateText_, value); }
void TvxCustomTextEditProperties::SetIncrementalSearch(bool value) { SetAndSignal(incrementalSearch_, value); }
void TvxCustomTextEditProperties::SetMRULookupMode(bool value) { SetAndSignal(mruLookupMode_, value); }
void TvxCustomTextEditProperties::SetOEMConvert(bool value) { SetAndSignal(oemConvert_, value); }
void TvxCustomTextEditProperties::SetPasswordChar(char value) { SetAndSignal(passwordChar_, value); }

void TvxCustomTextEditProperties::SetUseDisplayFormatWhenEditing(bool value) {
  SetAndSignal(useDisplayFormatWhenEditing_, value);
}

// Only a list-only editor shows what the setting changes.
void TvxCustomTextEditProperties::SetFixedListSelection(bool value) {
  if (fixedListSelection_ == value) return;
  fixedListSelection_ = value;
  // The flag is always stored, but a change is signalled only for list-only editors.
  if (GetEditingStyle() == tesListOnly) SignalChange();
}

String TvxCustomTextEditProperties::GetDisplayFormat() {
  // Priority: the assigned format, then a non-empty default of the provider, then the class's
  // default.
  if (AssignedValues()->DisplayFormat()) return displayFormat_;
  if (DefaultValuesProvider() && !DefaultValuesProvider()->GetDisplayFormatDefault().empty())
    return DefaultValuesProvider()->GetDisplayFormatDefault();
  return GetDefaultDisplayFormat();
}

void TvxCustomTextEditProperties::SetDisplayFormat(const String& value) {
  // Setting the current value when it is only a default still marks it assigned and signals, so
  // assigning the default value makes it stored.
  if (AssignedValues()->displayFormat_ && displayFormat_ == value) return;
  AssignedValues()->displayFormat_ = true;
  displayFormat_ = value;
  SignalChange();
}

// Computed without an editor, so the editor-specific text-handler check does not apply.
String TvxCustomTextEditProperties::GetEditFormat() { return GetEditFormatInfo(nullptr).Format; }

void TvxCustomTextEditProperties::SetEditFormat(const String& value) {
  if (AssignedValues()->editFormat_ && editFormat_ == value) return;
  AssignedValues()->editFormat_ = true;
  editFormat_ = value;
  SignalChange();
}

int TvxCustomTextEditProperties::GetMaxLength() {
  return AssignedValues()->MaxLength() ? maxLength_ : GetDefaultMaxLength();
}

void TvxCustomTextEditProperties::SetMaxLength(int value) {
  // Negative lengths become 0, e.g. -5 gives 0.
  value = std::max(value, 0);
  if (AssignedValues()->maxLength_ && maxLength_ == value) return;
  AssignedValues()->maxLength_ = true;
  maxLength_ = value;
  HandleMaxLengthChange();
}

int TvxCustomTextEditProperties::GetDefaultMaxLength() {
  // 0 without a default values provider.
  return DefaultValuesProvider() ? DefaultValuesProvider()->GetMaxLengthDefault() : 0;
}

TvxTextEditViewStyle TvxCustomTextEditProperties::GetViewStyle() const {
  // Button area modes 1 and 2 decide the view style; any other mode leaves it to HideCursor.
  switch (ButtonAreaMode()) {
    case 1: return vsButtonsOnly;
    case 2: return vsButtonsAutoWidth;
    default: return hideCursor_ ? vsHideCursor : vsNormal;
  }
}

void TvxCustomTextEditProperties::SetViewStyle(TvxTextEditViewStyle value) {
  // Indexed by the view style, so the enum must list the two mode-0 styles first, then buttons
  // only, then buttons auto width.
  static constexpr uint8_t areaModes[] = {0, 0, 1, 2};
  if (GetViewStyle() == value) return;
  BeginPropertiesUpdate();
  SetButtonAreaMode(areaModes[value]);
  // Every style other than vsNormal also hides the cursor.
  SetHideCursor(value != vsNormal);
  EndPropertiesUpdate(true);
}

void TvxCustomTextEditProperties::SetAlignment(const TvxEditAlignment& value) {
  // The base change is bracketed so its notifications end in one EndPropertiesUpdate call.
  BeginPropertiesUpdate();
  TvxCustomEditProperties::SetAlignment(value);
  EndPropertiesUpdate(true);
}

void TvxCustomTextEditProperties::HandleAlignmentChange() {
  BeginPropertiesUpdate();
  TvxCustomEditProperties::HandleAlignmentChange();
  EndPropertiesUpdate(true);
}

void TvxCustomTextEditProperties::HandleFormatChange() {
  // formatChanging_ is true only during SignalChange; the local object's destructor resets it even
  // if SignalChange throws.
  formatChanging_ = true;
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{formatChanging_};
  SignalChange();
}

TvxTextEditLookupDataClass TvxCustomTextEditProperties::GetLookupDataClass() {
  // Each call of the returned function makes new base lookup data for the given owner.
  return [](TPersistent* owner) { return std::make_unique<TvxCustomTextEditLookupData>(owner); };
}

bool TvxCustomTextEditProperties::IsLookupIncrementalSearch() {
  // Both list styles always search incrementally, free text only when IncrementalSearch is on, and
  // any other style never.
  switch (GetEditingStyle()) {
    case tesListMatchedText:
    case tesListOnly: return true;
    case tesFreeText: return incrementalSearch_;
    default: return false;
  }
}

// --- Text and values ---------------------------------------------------------------------

bool TvxCustomTextEditProperties::IsLookupItemText(const String& text) {
  return vxIndexOfLookupText(text, lookupItems_->Count(), [this](int i) { return lookupItems_->Strings(i); }) >= 0;
}

String TvxCustomTextEditProperties::ApplyEchoAndCase(const String& text) {
  // In password mode the echo replaces the text and the letter case is not applied.
  if (echoMode_ == eemPassword) return vxPasswordEcho(text, passwordChar_);
  return vxApplyCharCase(text, charCase_);
}

bool TvxCustomTextEditProperties::PrepareTextValue(Variant& value, bool) {
  const String text = VarToStr(value);
  const TvxTextEditingStyle style = GetEditingStyle();
  // Outside the list styles, with no lookup items, or for empty text, any text passes; otherwise
  // the text must equal an item.
  if (!text.empty() && (style == tesListMatchedText || style == tesListOnly) && HasLookupItems() &&
      !IsLookupItemText(text))
    return false;
  // The accepted value is stored with the letter case applied; the second parameter is not used.
  value = Variant(vxApplyCharCase(text, charCase_));
  return true;
}

bool TvxCustomTextEditProperties::ProviderFormatsNumber(bool flag) {
  // An explicit flag or an assigned display format rules out the provider's number format.
  if (flag || AssignedValues()->DisplayFormat()) return false;
  return DefaultValuesProvider() && DefaultValuesProvider()->DefinesDisplayFormat(true);
}

bool TvxCustomTextEditProperties::IsEditValueValid(const Variant& value) {
  // Null and non-string values always pass; only strings are checked.
  if (VarIsNull(value) || !VarIsStr(value)) return true;
  Variant text = value;
  // Checked on a copy, so the case conversion does not change the caller's value.
  return PrepareTextValue(text, false);
}

Variant TvxCustomTextEditProperties::PrepareDisplayValue(const Variant& value, bool editing) {
  if (!HasNumericValue()) {
    // Arrays of more than one dimension show as empty text.
    if (VarIsArray(value) && VarArrayDimCount(value) > 1) return Variant(String());
    return Variant(vdAnyVariantToAnsiString(value));
  }
  TvxNumericTextFormat format;
  format.Editing = editing;
  if (editing) {
    const TvxEditFormatInfo info = GetEditFormatInfo(nullptr);
    format.Format = info.Format;
    format.Currency = info.IsCurrency;
    // Precision is 15 digits without a provider.
    format.Precision = DefaultValuesProvider() ? DefaultValuesProvider()->GetPrecisionDefault() : 15;
    format.ThousandSeparators = UsesThousandSeparator(false);
  } else {
    // Displaying uses only the display format; precision, currency and separators are left at
    // their defaults.
    format.Format = GetDisplayFormat();
  }
  return Variant(vxFormatNumericText(value, format));
}

Variant TvxCustomTextEditProperties::ValueToDisplayVariant(const Variant& value, bool editing) {
  // Values PrepareTextValue rejects still get a display text: date-like values as a date-time
  // string, the rest as plain strings.
  if (IsEditValueValid(value)) return PrepareDisplayValue(value, editing);
  if (vxVarIsDateLike(value)) return Variant(DateTimeToStr(VarToDateTime(value)));
  return Variant(VarToStr(value));
}

namespace {

// What a value shows before the echo and the letter case.
String PlainDisplayText(TvxCustomTextEditProperties& properties, const Variant& value, bool display) {
  // When a default display format is defined for the mode, the raw string is used.
  if (properties.IsDefaultDisplayFormatDefined(!display)) return VarToStr(value);
  // The editing format is used only for edit text when no distinct display format exists: display
  // false and no distinct format gives editing true.
  return VarToStr(properties.ValueToDisplayVariant(value, !display && !properties.HasDistinctDisplayFormat()));
}

}  // namespace

// The second parameter is not used.
String TvxCustomTextEditProperties::GetDisplayTextFor(const Variant& value, bool, bool display) {
  return ApplyEchoAndCase(PlainDisplayText(*this, value, display));
}

bool TvxCustomTextEditProperties::AreEditValuesEqual(const Variant& a, const Variant& b) {
  // Compared before echo and letter case, so values differing only in case count as different.
  return PlainDisplayText(*this, a, true) == PlainDisplayText(*this, b, true);
}

TvxEditFormatInfo TvxCustomTextEditProperties::GetEditFormatInfo(TvxCustomEdit* edit) {
  TvxEditFormatInfo info;
  if (AssignedValues()->EditFormat()) {
    // An assigned edit format is returned as is, even when UseDisplayFormatWhenEditing is off.
    info.Format = editFormat_;
    return info;
  }
  IvxEditDefaultValuesProvider* provider = DefaultValuesProvider();
  // The text handler counts for no editor or a non-embedded one.
  if (provider && (!edit || !edit->IsEmbeddedEditor())) info.UsesGetText = provider->HasTextHandler();
  if (provider && !provider->GetEditFormatDefault().empty()) {
    // A non-empty edit format default of the provider is also returned as is.
    info.Format = provider->GetEditFormatDefault();
    return info;
  }
  if (AssignedValues()->DisplayFormat())
    info.Format = displayFormat_;
  else if (provider && !provider->GetDisplayFormatDefault().empty())
    info.Format = provider->GetDisplayFormatDefault();
  else if (!GetDefaultDisplayFormat().empty())
    info.Format = GetDefaultDisplayFormat();
  else if (provider)
    info.IsCurrency = !(GetDisplayFormatOptions() & 2) && provider->HoldsCurrency();
  // Formats taken over from the display chain apply only with UseDisplayFormatWhenEditing; the
  // currency flag stays.
  if (!useDisplayFormatWhenEditing_) info.Format.clear();
  return info;
}

// --- Bounds and validation ---------------------------------------------------------------

bool TvxCustomTextEditProperties::IsValueBoundActive(TvxValueBound bound) {
  return vxIsValueBoundActive(bound, AssignedValues()->MinValue(), AssignedValues()->MaxValue(), GetMinValue(),
                              GetMaxValue());
}

bool TvxCustomTextEditProperties::HasValueBounds() {
  // Either bound alone is enough.
  return IsValueBoundActive(vbMinimum) || IsValueBoundActive(vbMaximum);
}

// The value arrives as the numeric editors make it of their text.
void TvxCustomTextEditProperties::CheckValueBounds(const Variant& value, String& message, bool& error,
                                                   TvxCustomEdit*) {
  const TvxValueBounds bounds{GetMinValue(), GetMaxValue(), IsValueBoundActive(vbMinimum),
                              IsValueBoundActive(vbMaximum)};
  // A value within the active bounds leaves error and message untouched; this only ever sets the
  // error.
  if (!bounds.Excludes(value)) return;
  error = true;
  message = GetValidationErrorMessage(1);
}

String TvxCustomTextEditProperties::GetValidationErrorMessage(int kind) {
  // Kind 1 is the out-of-bounds message; other kinds go to the base class.
  if (kind == 1) return vxFetchResString(vxSEditValueOutOfBounds);
  return TvxCustomEditProperties::GetValidationErrorMessage(kind);
}

void TvxCustomTextEditProperties::ValidateDisplayValueFor(Variant& value, String& message, bool& error,
                                                          TvxCustomEdit* edit) {
  // The bounds check is skipped for non-numeric values or without bounds; the base validation
  // always runs after it.
  if (HasNumericValue() && HasValueBounds()) CheckValueBounds(value, message, error, edit);
  TvxCustomEditProperties::ValidateDisplayValueFor(value, message, error, edit);
}

// --- Filter helper -----------------------------------------------------------------------

TvxCustomFilterEditHelperClass TvxFilterTextEditHelper::ClassInfo() {
  // The helper and its class info are function-local statics built on the first call, so every
  // call returns the same pointer.
  static const TvxFilterTextEditHelper helper;
  static const TvxFilterEditHelperClassInfo info("TvxFilterTextEditHelper", TvxCustomFilterEditHelper::ClassInfo(),
                                                 helper);
  return &info;
}

void TvxFilterTextEditHelper::PrepareFilterProperties(TvxCustomEditProperties* properties,
                                                      const TvxCustomEditProperties& source, bool keep) const {
  TvxCustomFilterEditHelper::PrepareFilterProperties(properties, source, keep);
  // Every filter editor selects all text on entry; text editors also hide the selection and use
  // the normal view.
  properties->SetAutoSelect(true);
  if (auto* text = dynamic_cast<TvxCustomTextEditProperties*>(properties)) {
    text->SetHideSelection(true);
    text->SetViewStyle(vsNormal);
  }
}

// --- Module ------------------------------------------------------------------------------

void vxTextEditInitialize() {
  // The buttons of any editor's properties are read from streams too.
  RegisterPersistentClasses({TvxTextEditProperties::ClassInfo(), TvxTextEditPropertiesValuesClass(),
                             TvxEditAlignmentClass(), TStringListClass(), TvxEditButtonClass(),
                             TvxTextEdit::ClassInfo()});
  // The text editor's properties are listed under a display name read from resources.
  vxRegisteredEditPropertiesList().Register(TvxTextEditProperties::ClassInfo(),
                                            vxFetchResString(svxSEditRepositoryTextItem));
  vxFilterEditsController().RegisterHelper(TvxTextEditProperties::ClassInfo(), TvxFilterTextEditHelper::ClassInfo());
}

void vxTextEditFinalize() {
  // Unregistration runs in the reverse order of registration: filter helper first, then the
  // properties list.
  vxFilterEditsController().UnregisterHelper(TvxTextEditProperties::ClassInfo(),
                                             TvxFilterTextEditHelper::ClassInfo());
  vxRegisteredEditPropertiesList().Unregister(TvxTextEditProperties::ClassInfo());
}
