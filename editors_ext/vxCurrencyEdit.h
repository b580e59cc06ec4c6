// The currency editor: a text editor whose value is a money amount (a
// Double) shown in the locale's currency format, typed with at most
// DecimalPlaces digits after the decimal separator, optionally with
// thousand separators, and with a text of its own for Null. The text
// rules are the portable vxCurrencyEditRules.
#pragma once

#include "editors/vxTextEdit.h"
#include "editors_ext/vxCurrencyEditRules.h"

// The text editor's assigned flags and DecimalPlaces.
class TvxCurrencyEditPropertiesValues : public TvxTextEditPropertiesValues {
 public:
  using TvxTextEditPropertiesValues::TvxTextEditPropertiesValues;
  const char* ClassName() const override { return "TvxCurrencyEditPropertiesValues"; }
  void Assign(const TPersistent* source) override;
  void ClearAssignedFlags() override;

  bool DecimalPlaces() const { return decimalPlaces_; }
  void SetDecimalPlaces(bool value);

 private:
  bool decimalPlaces_ = false;
};

class TvxCustomCurrencyEditProperties : public TvxCustomTextEditProperties {
 public:
  // The editor these properties make: TvxCurrencyEdit.
  TvxCustomEditClass GetEditControlClass() override;
  explicit TvxCustomCurrencyEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  static TvxCustomEditPropertiesClass ClassInfo();

  // From other currency properties as well: DecimalPlaces where assigned
  // there, Nullable, NullString and UseThousandSeparator, in one update.
  void Assign(const TPersistent* source) override;

  TvxCurrencyEditPropertiesValues* AssignedValues() const {
    return static_cast<TvxCurrencyEditPropertiesValues*>(TvxCustomEditProperties::AssignedValues());
  }
  // The assigned count, else the locale's currency decimals.
  int DecimalPlaces() const;
  void SetDecimalPlaces(int value);
  bool ShouldStoreDecimalPlaces() const { return AssignedValues()->DecimalPlaces(); }
  bool Nullable() const { return nullable_; }
  void SetNullable(bool value);
  const String& NullString() const { return nullString_; }
  void SetNullString(const String& value);
  bool UseThousandSeparator() const { return useThousandSeparator_; }
  void SetUseThousandSeparator(bool value);

  // The text as an amount (vxCurrencyTextToValue).
  bool TryTextToValue(const String& text, double& value) const { return vxCurrencyTextToValue(text, value); }
  bool IsValidInputText(const String& text) const { return vxCurrencyIsValidInputText(text, DecimalPlaces()); }
  bool EditFormatApplies(TvxCustomEdit* edit);

  bool HasNumericValue() override { return true; }
  int GetDisplayFormatOptions() override { return 3; }
  // The format controller's currency format.
  String GetDefaultDisplayFormat() override;
  bool UsesThousandSeparator(bool editing) override { return !editing && useThousandSeparator_; }
  bool IsTextBased(bool flag) override;
  bool PrepareTextValue(Variant& value, bool check) override;
  Variant PrepareDisplayValue(const Variant& value, bool editing) override;
  void ValidateDisplayValueFor(Variant& value, String& message, bool& error, TvxCustomEdit* edit) override;

 private:
  int decimalPlaces_ = 0;
  bool nullable_ = true;
  String nullString_;
  bool useThousandSeparator_ = false;
};

class TvxCurrencyEditProperties : public TvxCustomCurrencyEditProperties {
 public:
  explicit TvxCurrencyEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo())
      : TvxCustomCurrencyEditProperties(owner, cls) {}
  static TvxCustomEditPropertiesClass ClassInfo();
};

class TvxCustomCurrencyEdit : public TvxCustomTextEdit {
 public:
  explicit TvxCustomCurrencyEdit(TComponent* owner, TvxCustomEditClass cls = ClassInfo(), bool inplace = false);
  static TvxCustomEditClass ClassInfo();

  TvxCustomCurrencyEditProperties* GetActiveProperties() {
    return static_cast<TvxCustomCurrencyEditProperties*>(ResolveActiveProperties());
  }
  TvxCustomCurrencyEditProperties* Properties() const {
    return static_cast<TvxCustomCurrencyEditProperties*>(TvxCustomEdit::Properties());
  }

  // While the text is being changed: the amount typed so far (0 when it is
  // none); otherwise the amount of the edit value.
  double Value();
  // Kept inside the active bounds.
  void SetValue(double value);

  Variant GetEditingValue() override;

 protected:
  void NormalizeEditValue(const Variant& display, Variant& value, bool editing) override;
  bool IsCharValidForValue(char ch) override;
  void HandleEditKeyPress(char& key) override;
  void PasteClipboardText() override;
  void HandlePropertiesChange(TObject* sender) override;
  // A Value below an active MinValue becomes MinValue, one above an active
  // MaxValue MaxValue.
  void InputHook() override;
};

class TvxCurrencyEdit : public TvxCustomCurrencyEdit {
 public:
  explicit TvxCurrencyEdit(TComponent* owner, bool inplace = false)
      : TvxCustomCurrencyEdit(owner, ClassInfo(), inplace) {}
  static TvxCustomEditClass ClassInfo();
  TvxCurrencyEditProperties* Properties() const {
    return static_cast<TvxCurrencyEditProperties*>(TvxCustomEdit::Properties());
  }
};

class TvxFilterCurrencyEditHelper : public TvxFilterTextEditHelper {
 public:
  static TvxCustomFilterEditHelperClass ClassInfo();
  TvxCustomEditClass GetEditorClassForFilter() const override { return TvxCurrencyEdit::ClassInfo(); }
  TvxFilterOperators GetAllowedFilterOperators(TvxValueTypeClass, bool extended) const override {
    return vxCurrencyFilterOperators(extended);
  }
  // A filter value has no bounds and may be empty.
  void PrepareFilterProperties(TvxCustomEditProperties* properties, const TvxCustomEditProperties& source,
                               bool keep) const override;
};

void vxCurrencyEditInitialize();
void vxCurrencyEditFinalize();
