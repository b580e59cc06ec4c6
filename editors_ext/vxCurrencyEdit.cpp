/*
 * Implements the currency editor's properties, its assigned flags, the editor, and the class
 * records and registration that publish them. The properties keep DecimalPlaces, Nullable,
 * NullString and UseThousandSeparator. The values object records whether DecimalPlaces was
 * assigned; when it was not, DecimalPlaces() falls back to the locale's currency decimals. The
 * editor collects its text, selection and settings and passes each parse, typing check, bound and
 * display decision to the vxCurrency* rule functions. vxCurrencyEditInitialize registers the
 * classes, the repository item and the filter helper, and vxCurrencyEditFinalize removes the
 * helper and the item in reverse order.
 */
#include "editors_ext/vxCurrencyEdit.h"

#include "editors/vxEditConsts.h"
#include "editors/vxFormats.h"
#include "platform/FormStreams.h"

// --- Assigned flags ----------------------------------------------------------------------

void TvxCurrencyEditPropertiesValues::Assign(const TPersistent* source) {
  // The base flags and the DecimalPlaces flag are copied inside one properties update.
  BeginPropertiesUpdate();
  TvxTextEditPropertiesValues::Assign(source);
  // Only another currency values object carries a DecimalPlaces flag; any other source passes just
  // its base flags.
  if (auto* other = dynamic_cast<const TvxCurrencyEditPropertiesValues*>(source))
    SetDecimalPlaces(other->decimalPlaces_);
  EndPropertiesUpdate();
}

void TvxCurrencyEditPropertiesValues::ClearAssignedFlags() {
  BeginPropertiesUpdate();
  TvxTextEditPropertiesValues::ClearAssignedFlags();
  // With the flag cleared, DecimalPlaces() returns the locale's currency decimals again.
  SetDecimalPlaces(false);
  EndPropertiesUpdate();
}

void TvxCurrencyEditPropertiesValues::SetDecimalPlaces(bool value) {
  // Repeating the current flag sends no notification.
  if (decimalPlaces_ == value) return;
  decimalPlaces_ = value;
  NotifyPropertiesChanged();
}

// --- Properties --------------------------------------------------------------------------

TvxCustomEditClass TvxCustomCurrencyEditProperties::GetEditControlClass() { return TvxCurrencyEdit::ClassInfo(); }

TvxCustomCurrencyEditProperties::TvxCustomCurrencyEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomTextEditProperties(owner, cls) {
  // Currency properties validate on Enter by default, matching the true default of the published
  // ValidateOnEnter row.
  SetValidateOnEnter(true);
}

void TvxCustomCurrencyEditProperties::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxCustomCurrencyEditProperties*>(source);
  // A source that is not currency properties gets the plain text assignment, outside the update
  // bracket used below.
  if (!other) return TvxCustomTextEditProperties::Assign(source);
  BeginPropertiesUpdate();
  TvxCustomTextEditProperties::Assign(source);
  // The flag is cleared first so that the target ends up assigned only when the source was. An
  // unassigned source leaves the target following the locale rather than keeping its own count.
  AssignedValues()->SetDecimalPlaces(false);
  // SetDecimalPlaces marks the flag again, so only a source that stores its count passes it on.
  if (other->ShouldStoreDecimalPlaces()) SetDecimalPlaces(other->decimalPlaces_);
  SetNullable(other->nullable_);
  SetNullString(other->nullString_);
  SetUseThousandSeparator(other->useThousandSeparator_);
  EndPropertiesUpdate(true);
}

int TvxCustomCurrencyEditProperties::DecimalPlaces() const {
  // Example: with the flag false, a stored 4 is ignored and the locale's currency decimals are
  // returned.
  return vxCurrencyDecimalPlaces(AssignedValues()->DecimalPlaces(), decimalPlaces_);
}

void TvxCustomCurrencyEditProperties::SetDecimalPlaces(int value) {
  // The flag is set before the equality test. On fresh properties, SetDecimalPlaces(0) sends no
  // change because the value is already 0, but it still makes the count stored and returns 0
  // instead of the locale's decimals.
  AssignedValues()->SetDecimalPlaces(true);
  if (decimalPlaces_ == value) return;
  decimalPlaces_ = value;
  SignalChange();
}

void TvxCustomCurrencyEditProperties::SetNullable(bool value) {
  if (nullable_ == value) return;
  nullable_ = value;
  SignalChange();
}

void TvxCustomCurrencyEditProperties::SetNullString(const String& value) {
  if (nullString_ == value) return;
  nullString_ = value;
  SignalChange();
}

void TvxCustomCurrencyEditProperties::SetUseThousandSeparator(bool value) {
  if (useThousandSeparator_ == value) return;
  useThousandSeparator_ = value;
  SignalChange();
}

bool TvxCustomCurrencyEditProperties::EditFormatApplies(TvxCustomEdit* edit) {
  const TvxEditFormatInfo info = GetEditFormatInfo(edit);
  // An edit format counts when a format text exists or a text handler supplies the text.
  return !info.Format.empty() || info.UsesGetText;
}

String TvxCustomCurrencyEditProperties::GetDefaultDisplayFormat() {
  return vxFormatControllerInstance().CurrencyDisplayFormat();
}

bool TvxCustomCurrencyEditProperties::IsTextBased(bool flag) {
  // A true flag is never text based; otherwise it depends on whether the default values provider
  // has a text handler.
  if (flag) return false;
  return DefaultValuesProvider() && DefaultValuesProvider()->HasTextHandler();
}

bool TvxCustomCurrencyEditProperties::PrepareTextValue(Variant& value, bool check) {
  String text = VarToStr(value);
  // With check on and no edit format, the text must trim to an amount or the value is refused. The
  // value is replaced by the trimmed text only when check is on.
  if (!vxCurrencyPrepareTextValue(text, check, check && EditFormatApplies(nullptr))) return false;
  if (check) value = Variant(text);
  return true;
}

Variant TvxCustomCurrencyEditProperties::PrepareDisplayValue(const Variant& value, bool editing) {
  // The text editor's own display is passed in as the formatter; the rule function handles Null,
  // empty and conversion failures around it.
  return Variant(vxCurrencyDisplayText(value, editing, nullable_, nullString_, [&](const Variant& v) {
    return VarToStr(TvxCustomTextEditProperties::PrepareDisplayValue(v, editing));
  }));
}

void TvxCustomCurrencyEditProperties::ValidateDisplayValueFor(Variant& value, String& message, bool& error,
                                                               TvxCustomEdit* edit) {
  double amount;
  const String text = VarToStr(value);
  // A text whose amount a Double would keep only rounded stays to be
  // corrected, as one that is no amount.
  error = !TryTextToValue(text, amount) || !vxCurrencyTextKeepsItsDigits(text);
  TvxCustomTextEditProperties::ValidateDisplayValueFor(value, message, error, edit);
}

// --- Editor --------------------------------------------------------------------------------

TvxCustomCurrencyEdit::TvxCustomCurrencyEdit(TComponent* owner, TvxCustomEditClass cls, bool inplace)
    : TvxCustomTextEdit(owner, cls, inplace) {
  // The window text is the editor's display, never a caption of its own.
  SetControlStyle(ControlStyle() & ~csSetCaption);
}

double TvxCustomCurrencyEdit::Value() {
  // While the user is typing and before validation, the edit value is stale, so the amount comes
  // from the display text. A text that normalizes to Null gives 0.
  if (IsFocusedWithInner() && ModifiedAfterEnter() && !Validated()) {
    const Variant editing = GetEditingValue();
    return VarIsNumeric(editing) ? editing.AsDouble() : 0;
  }
  return vxCurrencyEditValueToValue(GetEditValue());
}

void TvxCustomCurrencyEdit::SetValue(double value) {
  TvxCustomCurrencyEditProperties* properties = GetActiveProperties();
  // Example: with both bounds active at 0 and 100, SetValue(150) stores 100. Minimum is tested
  // first.
  value = vxCurrencyBoundedValue(value, properties->IsValueBoundActive(vbMinimum), properties->GetMinValue(),
                                 properties->IsValueBoundActive(vbMaximum), properties->GetMaxValue());
  AssignEditValue(Variant(value));
}

void TvxCustomCurrencyEdit::InputHook() {
  TvxCustomCurrencyEditProperties* properties = GetActiveProperties();
  // Value() is the typed amount during editing, so a typed 150 over a maximum of 100 is replaced
  // at once through SetValue.
  const double value = Value();
  if (properties->IsValueBoundActive(vbMinimum) && value < properties->GetMinValue())
    SetValue(properties->GetMinValue());
  else if (properties->IsValueBoundActive(vbMaximum) && value > properties->GetMaxValue())
    SetValue(properties->GetMaxValue());
}

Variant TvxCustomCurrencyEdit::GetEditingValue() {
  Variant value;
  // Parses the current display text, not the stored edit value.
  NormalizeEditValue(Variant(GetDisplayText()), value, true);
  return value;
}

void TvxCustomCurrencyEdit::NormalizeEditValue(const Variant& display, Variant& value, bool) {
  TvxCustomCurrencyEditProperties* properties = GetActiveProperties();
  // An empty text or one equal to NullString becomes Null when nullable, otherwise a zero
  // Currency. The editing flag is not used.
  value = vxCurrencyTextToEditValue(VarToStr(display), properties->Nullable(), properties->NullString());
}

bool TvxCustomCurrencyEdit::IsCharValidForValue(char ch) {
  TvxCustomCurrencyEditProperties* properties = GetActiveProperties();
  // The snapshot lets the rule function test the text as it would read after the typed character
  // replaces the selection.
  TvxCurrencyTyping typing;
  typing.Text = GetDisplayText();
  typing.SelStart = GetSelectionStart();
  typing.SelLength = GetSelectionLength();
  typing.DecimalPlaces = properties->DecimalPlaces();
  typing.UseThousandSeparator = properties->UseThousandSeparator();
  typing.EditFormatApplies = properties->EditFormatApplies(this);
  return vxCurrencyIsCharValidForValue(ch, typing);
}

void TvxCustomCurrencyEdit::HandleEditKeyPress(char& key) {
  // Translated before the base handling, so '.' or ',' arrives as the locale's decimal separator
  // unless it is the enabled thousand separator.
  key = vxCurrencyTypedChar(key, GetActiveProperties()->UseThousandSeparator());
  TvxCustomTextEdit::HandleEditKeyPress(key);
}

void TvxCustomCurrencyEdit::PasteClipboardText() {
  // A paste into a value that cannot be modified is dropped.
  if (IsValueModifiable()) TvxCustomTextEdit::PasteClipboardText();
}

void TvxCustomCurrencyEdit::HandlePropertiesChange(TObject* sender) {
  // While the format is changing, nothing is done, not even the base handling.
  if (GetActiveProperties()->IsFormatChanging()) return;
  // An unfocused editor reloads its display from the data binding so that new formats show; a
  // focused one keeps the text being typed.
  if (!IsFocusedWithInner()) DataBinding()->RefreshEditDisplay();
  TvxCustomTextEdit::HandlePropertiesChange(sender);
}

// --- Classes and module -------------------------------------------------------------------

namespace {

TClass CurrencyEditPropertiesValuesClass() {
  using V = TvxCurrencyEditPropertiesValues;
  // Publishes the assigned flag of DecimalPlaces with a default of false.
  static const TClassInfo info("TvxCurrencyEditPropertiesValues", TvxTextEditPropertiesValuesClass(),
                               {
                                   BooleanProp<V>("DecimalPlaces", &V::DecimalPlaces, &V::SetDecimalPlaces, false),
                               });
  return &info;
}

std::unique_ptr<TvxCustomEditPropertiesValues> CreateCurrencyValues(TvxCustomEditProperties* owner) {
  // Shared by both properties class records to create their assigned values object.
  return std::make_unique<TvxCurrencyEditPropertiesValues>(owner);
}

}  // namespace

TvxCustomEditPropertiesClass TvxCustomCurrencyEditProperties::ClassInfo() {
  using P = TvxCustomCurrencyEditProperties;
  // The custom class publishes no rows of its own; published rows come from
  // TvxCurrencyEditProperties.
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomCurrencyEditProperties", TvxCustomTextEditProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<P>(owner); }, CreateCurrencyValues);
  return &info;
}

TvxCustomEditPropertiesClass TvxCurrencyEditProperties::ClassInfo() {
  using P = TvxCurrencyEditProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxCurrencyEditProperties", TvxCustomCurrencyEditProperties::ClassInfo(),
      [] {
        // Built once, when the static record is first initialized.
        std::vector<TPropInfo> rows{
          StoredWhen<P>(IntegerProp<P>(
                       "DecimalPlaces", [](const P& p) { return int64_t(p.DecimalPlaces()); },
                       [](P& p, int64_t v) { p.SetDecimalPlaces(int(v)); }),
                   [](const P& p) { return p.ShouldStoreDecimalPlaces(); }),
          EnumProp<P>("EchoMode", &P::EchoMode, &P::SetEchoMode, eemNormal, {"eemNormal", "eemPassword"}),
          BooleanProp<P>("HideSelection", &P::HideSelection, &P::SetHideSelection, true),
          EnumProp<P>("ImeMode", &P::ImeMode, &P::SetImeMode, imDontCare,
                      {"imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha", "imHira", "imSKata",
                       "imKata", "imChinese", "imSHanguel", "imHanguel"}),
          StringProp<P>("ImeName", &P::ImeName, &P::SetImeName),
          StoredWhen<P>(IntegerProp<P>("MaxLength", &P::GetMaxLength, &P::SetMaxLength),
                   [](const P& p) { return p.ShouldStoreMaxLength(); }),
          BooleanProp<P>("Nullable", &P::Nullable, &P::SetNullable, true),
          StringProp<P>("NullString", &P::NullString, &P::SetNullString),
          IntegerProp<P>(
              "PasswordChar", [](const P& p) { return int64_t(uint8_t(p.PasswordChar())); },
              [](P& p, int64_t v) { p.SetPasswordChar(char(uint8_t(v))); }, 0),
          BooleanProp<P>("UseThousandSeparator", &P::UseThousandSeparator, &P::SetUseThousandSeparator, false),
          BooleanProp<P>("ValidateOnEnter", [](const P& p) { return p.ValidateOnEnter(); },
                         [](P& p, bool v) { p.SetValidateOnEnter(v); }, true),
        };
        // The shared numeric rows are appended after the currency rows.
        for (TPropInfo& row : vxNumericEditPublishedProperties(
                 {"DisplayFormat", "EditFormat", "MaxValue", "MinValue", "UseDisplayFormatWhenEditing"}))
          rows.push_back(std::move(row));
        return rows;
      }(),
      [](TPersistent* owner) { return std::make_unique<P>(owner); }, CreateCurrencyValues);
  return &info;
}

TvxCustomEditClass TvxCustomCurrencyEdit::ClassInfo() {
  // The custom editor has no published rows and no factory of its own; its inner control is a
  // plain inner text edit.
  static const TvxEditClassInfo info("TvxCustomCurrencyEdit", TvxCustomTextEdit::ClassInfo(), {}, {},
                                     TvxCustomCurrencyEditProperties::ClassInfo(),
                                     [](TComponent* owner) { return new TvxCustomInnerTextEdit(owner); });
  return &info;
}

TvxCustomEditClass TvxCurrencyEdit::ClassInfo() {
  using E = TvxCurrencyEdit;
  static const TvxEditClassInfo info(
      "TvxCurrencyEdit", TvxCustomCurrencyEdit::ClassInfo(),
      {
          ObjectProp<E>("Properties", &E::Properties),
          // The edit value holds the amount: Value is read, never written.
          StoredWhen<E>(FloatProp<E>("Value", [](const E& e) { return const_cast<E&>(e).Value(); },
                                [](E& e, double v) { e.SetValue(v); }),
                   [](const auto&) { return false; }),
      },
      [](TComponent* owner) { return new TvxCurrencyEdit(owner); }, TvxCurrencyEditProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomInnerTextEdit(owner); });
  return &info;
}

TvxCustomFilterEditHelperClass TvxFilterCurrencyEditHelper::ClassInfo() {
  // The record refers to this function-local helper, which lives for the whole program.
  static const TvxFilterCurrencyEditHelper helper;
  static const TvxFilterEditHelperClassInfo info("TvxFilterCurrencyEditHelper", TvxFilterTextEditHelper::ClassInfo(),
                                                 helper);
  return &info;
}

void TvxFilterCurrencyEditHelper::PrepareFilterProperties(TvxCustomEditProperties* properties,
                                                          const TvxCustomEditProperties& source, bool keep) const {
  TvxFilterTextEditHelper::PrepareFilterProperties(properties, source, keep);
  // Both bounds are reset on any properties class; nullability is changed only on currency
  // properties.
  properties->SetMinValue(0);
  properties->SetMaxValue(0);
  if (auto* currency = dynamic_cast<TvxCustomCurrencyEditProperties*>(properties)) {
    // With Nullable on and an empty NullString, an empty filter text normalizes to Null instead of
    // zero.
    currency->SetNullable(true);
    currency->SetNullString("");
  }
}

void vxCurrencyEditInitialize() {
  // The repository item takes its caption from the resource string.
  RegisterPersistentClasses(
      {TvxCurrencyEditProperties::ClassInfo(), CurrencyEditPropertiesValuesClass(), TvxCurrencyEdit::ClassInfo()});
  vxRegisteredEditPropertiesList().Register(TvxCurrencyEditProperties::ClassInfo(),
                                            vxFetchResString(svxSEditRepositoryCurrencyItem));
  vxFilterEditsController().RegisterHelper(TvxCurrencyEditProperties::ClassInfo(),
                                           TvxFilterCurrencyEditHelper::ClassInfo());
}

void vxCurrencyEditFinalize() {
  // Undoes the registrations of vxCurrencyEditInitialize in reverse order; the persistent classes
  // stay registered.
  vxFilterEditsController().UnregisterHelper(TvxCurrencyEditProperties::ClassInfo(),
                                             TvxFilterCurrencyEditHelper::ClassInfo());
  vxRegisteredEditPropertiesList().Unregister(TvxCurrencyEditProperties::ClassInfo());
}
