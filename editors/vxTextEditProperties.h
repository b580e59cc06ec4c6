// The settings of every text-based editor: letter case, password echo,
// selection and IME behaviour, the maximum length, the lookup items that
// typed text is completed from, the display and edit formats of numeric
// editors and their value bounds. They turn an edit value into the text
// the editor shows and decide which typed text becomes a value.
//
// TvxCustomTextEditProperties is the base of the text editors' properties
// and publishes nothing of its own; TvxTextEditProperties publishes the
// text editor's settings. The window-free rules they apply live in
// vxTextEditRules.h. The lookup data they name is in vxTextEditLookup.h.
#pragma once

#include <bitset>
#include <memory>

#include "editors/vxEdit.h"
#include "editors/vxFilterControlUtils.h"
#include "editors/vxFormats.h"
#include "editors/vxTextEditRules.h"
#include "platform/Lists.h"
#include "platform/Text.h"

class TvxCustomTextEditLookupData;

// The view style of the button editors, kept as HideCursor and the
// properties' button area mode.
enum TvxTextEditViewStyle { vsNormal, vsHideCursor, vsButtonsOnly, vsButtonsAutoWidth };

using TvxNewLookupDisplayTextEvent = std::function<void(TObject* sender, const String& text)>;

// A lookup-data class: makes the lookup data of an editor (its owner);
// nullptr names none.
using TvxTextEditLookupDataClass = std::unique_ptr<TvxCustomTextEditLookupData> (*)(TPersistent* owner);

// Which formats and which maximum length the text properties hold
// themselves, besides the base flags.
class TvxTextEditPropertiesValues : public TvxCustomEditPropertiesValues {
 public:
  using TvxCustomEditPropertiesValues::TvxCustomEditPropertiesValues;
  const char* ClassName() const override { return "TvxTextEditPropertiesValues"; }
  // The base flags and these, inside the owner's update bracket.
  void Assign(const TPersistent* source) override;
  void ClearAssignedFlags() override;

  bool DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(bool value);
  bool EditFormat() const { return editFormat_; }
  void SetEditFormat(bool value);
  bool MaxLength() const { return maxLength_; }
  // The owner hears it as a change of its maximum length.
  void SetMaxLength(bool value);

  // A format flag is stored only while it is set, the owner's format text
  // is empty and the owner's class publishes that format.
  bool ShouldStoreDisplayFormat() const;
  bool ShouldStoreEditFormat() const;

 private:
  friend class TvxCustomTextEditProperties;
  bool ShouldStoreFormatFlag(bool flag, const char* name, const String& text) const;

  bool displayFormat_ = false;
  bool editFormat_ = false;
  bool maxLength_ = false;
};

TClass TvxTextEditPropertiesValuesClass();

// What GetEditFormatInfo answers: the format a numeric editor edits its
// value with, whether the value is a currency amount, and whether the
// data's own text handler is to be asked.
struct TvxEditFormatInfo {
  String Format;
  bool IsCurrency = false;
  bool UsesGetText = false;
};

class TvxCustomTextEditProperties : public TvxCustomEditProperties, public IvxFormatChangeObserver {
 public:
  explicit TvxCustomTextEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  ~TvxCustomTextEditProperties() override;
  static TvxCustomEditPropertiesClass ClassInfo();

  // From other text properties: every setting, the lookup items in the
  // source's order, the formats and the maximum length where the source
  // assigned them, and the lookup-text event, in one update bracket.
  void Assign(const TPersistent* source) override;

  // --- Settings ---
  TEditCharCase CharCase() const { return charCase_; }
  virtual void SetCharCase(TEditCharCase value);
  // The own format when assigned, else the provider's, else the class's.
  String GetDisplayFormat();
  void SetDisplayFormat(const String& value);
  TvxEditEchoMode EchoMode() const { return echoMode_; }
  void SetEchoMode(TvxEditEchoMode value);
  // The format of GetEditFormatInfo.
  String GetEditFormat();
  void SetEditFormat(const String& value);
  // In tesListOnly: Backspace allowed, the lookup text kept after an
  // unmatched key, the selection shown.
  bool FixedListSelection() const { return fixedListSelection_; }
  void SetFixedListSelection(bool value);
  // True while a locale format change is being reported.
  bool IsFormatChanging() const { return formatChanging_; }
  bool HideCursor() const { return hideCursor_; }
  void SetHideCursor(bool value);
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool value);
  TImeMode ImeMode() const { return imeMode_; }
  void SetImeMode(TImeMode value);
  const String& ImeName() const { return imeName_; }
  void SetImeName(const String& value);
  bool ImmediateUpdateText() const { return immediateUpdateText_; }
  void SetImmediateUpdateText(bool value);
  bool IncrementalSearch() const { return incrementalSearch_; }
  void SetIncrementalSearch(bool value);
  // Duplicates accepted; every change of the list is a change of the
  // properties.
  TStringList* GetLookupItems() const { return lookupItems_.get(); }
  void SetLookupItems(const TStrings& value) { lookupItems_->Assign(&value); }
  bool LookupItemsSorted() const { return lookupItems_->Sorted(); }
  void SetLookupItemsSorted(bool value) { lookupItems_->SetSorted(value); }
  // 0: no limit. The own length when assigned, else the class's default.
  int GetMaxLength();
  int GetEffectiveMaxLength() { return GetMaxLength(); }
  // The lookup list changed: the properties changed.
  void HandleLookupItemsChange(TObject*) { SignalChange(); }
  // A negative length is stored as 0.
  void SetMaxLength(int value);
  // The form stream's "IsDisplayFormatAssigned", read only: an older
  // stream says so of a display format it did not store.
  static void DeclareIsDisplayFormatAssignedProperty(TPersistent& instance, TFiler& filer);
  bool MRULookupMode() const { return mruLookupMode_; }
  void SetMRULookupMode(bool value);
  bool OEMConvert() const { return oemConvert_; }
  void SetOEMConvert(bool value);
  // #0: '*' (or the system's glyph in the native edit).
  char PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char value);
  bool UseDisplayFormatWhenEditing() const { return useDisplayFormatWhenEditing_; }
  void SetUseDisplayFormatWhenEditing(bool value);
  TvxTextEditViewStyle GetViewStyle() const;
  void SetViewStyle(TvxTextEditViewStyle value);
  // Characters an editor accepts besides what its data accepts.
  std::bitset<256>& ValidChars() { return validChars_; }
  const std::bitset<256>& ValidChars() const { return validChars_; }
  TvxTextEditPropertiesValues* AssignedValues() const {
    return static_cast<TvxTextEditPropertiesValues*>(TvxCustomEditProperties::AssignedValues());
  }

  bool ShouldStoreDisplayFormat() const { return AssignedValues()->DisplayFormat(); }
  bool ShouldStoreEditFormat() const { return AssignedValues()->EditFormat(); }
  bool ShouldStoreMaxLength() const { return AssignedValues()->MaxLength(); }

  // IvxFormatChangeObserver.
  void FormatChanged() override { HandleFormatChange(); }

  // --- What a text editor class answers ---
  virtual void HandleFormatChange();
  // Sets error and the bounds message when the value lies outside the
  // active bounds; edit may be nil.
  virtual void CheckValueBounds(const Variant& value, String& message, bool& error, TvxCustomEdit* edit);
  virtual Variant GetEmptyEditValue() { return Variant(String()); }
  // Some item equals text when letter case is ignored.
  virtual bool IsLookupItemText(const String& text);
  virtual String GetDefaultDisplayFormat() { return String(); }
  virtual int GetDefaultMaxLength();
  virtual int GetLookupListRowCount() { return 8; }
  virtual TvxTextEditingStyle GetEditingStyle() { return hideCursor_ ? tesNoText : tesFreeText; }
  virtual TvxTextEditLookupDataClass GetLookupDataClass();
  virtual bool UsesThousandSeparator(bool editing) { return false; }
  // edit may be nil.
  virtual TvxEditFormatInfo GetEditFormatInfo(TvxCustomEdit* edit);
  virtual bool HasNumericValue() { return false; }
  virtual bool HasPopup() { return false; }
  virtual bool IsMultiLine() { return false; }
  virtual bool IsLookupListKey(uint16_t key, TShiftState shift) { return false; }
  virtual bool IsValueBoundActive(TvxValueBound bound);
  virtual bool HasValueBounds();
  virtual void NotifyTextOptionChange() { SignalChange(); }
  virtual void HandleMaxLengthChange() { SignalChange(); }
  virtual bool HasLookupItems() { return GetLookupDataClass() != nullptr; }
  // The password echo, or else the letter case.
  virtual String ApplyEchoAndCase(const String& text);
  // Whether value's text may become a value (in the list styles: empty or
  // a lookup item); an accepted value takes the letter case.
  virtual bool PrepareTextValue(Variant& value, bool editing);
  bool IsLookupIncrementalSearch();
  // The value-source answer (IsTextBased) of the numeric editors: whether
  // the provider gives a default display format, never for flag nor while
  // a display format is assigned here.
  bool ProviderFormatsNumber(bool flag);
  // The display text before echo and letter case.
  Variant ValueToDisplayVariant(const Variant& value, bool editing);

  // --- Answers to the editor properties' questions ---
  bool SupportsValidation() override { return true; }
  TvxCustomEditClass GetEditControlClass() override;
  // The text view (vxTextEditView.cpp).
  TvxCustomEditViewDataClass GetViewDataClass() override;
  TvxCustomEditViewInfoClass GetEditViewInfoClass() override;
  bool NeedsEditValueComparison() override { return true; }
  bool IsChangeHandledByInnerEdit() override { return true; }
  bool IsTextBased(bool) override { return true; }
  int GetDisplayFormatOptions() override { return 1; }
  bool CanRestoreValueOnEnter() override { return GetEditingStyle() != tesNoText; }
  uint16_t GetSupportedFeatures() override { return TvxCustomEditProperties::GetSupportedFeatures() | 0x95E; }
  String GetValidationErrorMessage(int kind) override;
  void ValidateDisplayValueFor(Variant& value, String& message, bool& error, TvxCustomEdit* edit) override;
  bool IsEditValueValid(const Variant& value) override;
  Variant PrepareDisplayValue(const Variant& value, bool editing) override;
  // The text an edit value shows: echo and letter case applied.
  String GetDisplayTextFor(const Variant& value, bool full, bool display) override;
  // The values' texts before echo and letter case: two passwords of one
  // length are not equal, 'a' and 'A' are not.
  bool AreEditValuesEqual(const Variant& a, const Variant& b) override;
  void SetAlignment(const TvxEditAlignment& value) override;

  TvxNewLookupDisplayTextEvent OnNewLookupDisplayText;

 protected:
  void HandleAlignmentChange() override;

 private:
  friend class TvxTextEditPropertiesValues;
  template <typename T>
  void SetAndSignal(T& field, T value);

  TEditCharCase charCase_ = ecNormal;
  String displayFormat_;
  TvxEditEchoMode echoMode_ = eemNormal;
  String editFormat_;
  bool fixedListSelection_ = true;
  bool formatChanging_ = false;
  bool hideCursor_ = false;
  bool hideSelection_ = true;
  TImeMode imeMode_ = imDontCare;
  String imeName_;
  bool immediateUpdateText_ = false;
  bool incrementalSearch_ = true;
  std::unique_ptr<TStringList> lookupItems_;
  int maxLength_ = 0;
  bool mruLookupMode_ = false;
  bool oemConvert_ = false;
  char passwordChar_ = '\0';
  bool useDisplayFormatWhenEditing_ = false;
  std::bitset<256> validChars_;
};

// The published rows of the text editor's settings, shared by the
// properties classes of the editors built on the text editor.
const std::vector<TPropInfo>& vxTextEditPublishedProperties();
// The rows of those settings named, for a properties class that publishes
// only some of them.
std::vector<TPropInfo> vxTextEditPublishedProperties(std::initializer_list<const char*> names);
// The rows of a numeric editor's formats and bounds (DisplayFormat,
// EditFormat, MaxValue, MinValue, UseDisplayFormatWhenEditing) named, each
// stored while assigned.
std::vector<TPropInfo> vxNumericEditPublishedProperties(std::initializer_list<const char*> names);

// The text editor's properties, as form streams hold them.
class TvxTextEditProperties : public TvxCustomTextEditProperties {
 public:
  explicit TvxTextEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo())
      : TvxCustomTextEditProperties(owner, cls) {}
  static TvxCustomEditPropertiesClass ClassInfo();
};

// How a filter builder types a value with a text editor: selecting all
// on entry, hiding the selection, with the caret shown. Base of the
// helpers of the editors that derive from the text editor.
class TvxFilterTextEditHelper : public TvxCustomFilterEditHelper {
 public:
  static TvxCustomFilterEditHelperClass ClassInfo();
  void PrepareFilterProperties(TvxCustomEditProperties* properties, const TvxCustomEditProperties& source,
                               bool keep) const override;
  void ApplyFilterValue(TvxCustomEdit* edit, TvxCustomEditProperties*, const Variant& value) const override {
    edit->SetEditValue(value);
  }
};

// The text editor's module: its properties class in the properties
// registry, the streaming registry and the filter-edit helper registry.
void vxTextEditInitialize();
void vxTextEditFinalize();
