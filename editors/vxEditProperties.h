// The settings object each editor keeps: TvxCustomEditProperties with its
// assigned-value flags (TvxCustomEditPropertiesValues), its alignment, its
// class descriptor and the registry of properties classes; and the source
// of the values it does not hold itself (the default-values provider).
//
// Files: vxEditProperties.cpp; the published properties in
// vxEditClassInfo.cpp; the view factories in vxEditViewData.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "editors/vxEditButtons.h"
#include "editors/vxEditStyles.h"
#include "foundation/vxClasses.h"
#include "platform/ClassRegistry.h"
#include "platform/Interfaces.h"
#include "platform/Variant.h"
#include "platform/ui/Menus.h"

class TvxCustomEdit;
class TvxEditClassInfo;
using TvxCustomEditClass = const TvxEditClassInfo*;
class TvxCustomEditProperties;
class TvxCustomEditViewData;
class TvxCustomEditViewInfo;
class TvxCustomEditStyle;
struct TvxEditSizeProperties;

// A view data made for a properties object, a style and the in-place flag
// (vxEditViewData.h); a view info of an editor (vxEditViewInfo.h).
using TvxCustomEditViewDataClass = std::function<std::unique_ptr<TvxCustomEditViewData>(
    TvxCustomEditProperties* properties, TvxCustomEditStyle* style, bool inplace)>;
using TvxCustomEditViewInfoClass = std::function<std::unique_ptr<TvxCustomEditViewInfo>()>;

enum TvxEditVertAlignment { taTopJustify, taBottomJustify, taVCenter };

using TvxEditEditingEvent = std::function<void(TObject* sender, bool& canEdit)>;
using TvxEditValidateEvent =
    std::function<void(TObject* sender, Variant& displayValue, String& errorText, bool& error)>;
using TvxEditButtonClickEvent = std::function<void(TObject* sender, int buttonIndex)>;
using TvxEditPopupClosedEvent = std::function<void(TObject* sender, int reason)>;

// The source of the values a properties object does not hold itself.
class IvxEditDefaultValuesProvider : public IInterface {
 public:
  static constexpr TGUID IID = StringToGUID("{AE727882-6FDF-4E3A-AB35-E58AB28EFE7B}");
  virtual bool CanEnterEditMode() = 0;
  virtual TAlignment GetAlignmentDefault() = 0;
  virtual int GetBlobKindDefault() = 0;
  virtual bool AllowsModification() = 0;
  virtual String GetDisplayFormatDefault() = 0;
  virtual String GetEditFormatDefault() = 0;
  virtual String GetEditMaskDefault() = 0;
  virtual bool HoldsFloatValue() = 0;
  virtual int GetMaxLengthDefault() = 0;
  virtual double GetMaxValueDefault() = 0;
  virtual double GetMinValueDefault() = 0;
  virtual int GetPrecisionDefault() = 0;
  virtual bool GetReadOnlyDefault() = 0;
  virtual bool RequiresValue() = 0;
  // The object behind the interface.
  virtual TObject* GetInstance() = 0;
  virtual bool IsBoundToStorage() = 0;
  virtual bool HoldsBlob() = 0;
  virtual bool HoldsCurrency() = 0;
  virtual bool HasData() = 0;
  virtual bool DefinesDisplayFormat(bool editing) = 0;
  virtual bool HasTextHandler() = 0;
  virtual bool AcceptsAnyChar() = 0;
  virtual bool IsCharAcceptable(char ch) = 0;
};

// The answers of an edit bound to no data. Its destruction detaches it from
// every properties object that still uses it.
class TvxCustomEditDefaultValuesProvider : public TvxInterfacedPersistent, public IvxEditDefaultValuesProvider {
 public:
  explicit TvxCustomEditDefaultValuesProvider(TPersistent* owner) : TvxInterfacedPersistent(owner) {}
  ~TvxCustomEditDefaultValuesProvider() override;
  const char* ClassName() const override { return "TvxCustomEditDefaultValuesProvider"; }

  bool CanEnterEditMode() override { return true; }
  TAlignment GetAlignmentDefault() override { return taLeftJustify; }
  int GetBlobKindDefault() override { return 3; }
  bool AllowsModification() override { return true; }
  String GetDisplayFormatDefault() override { return String(); }
  String GetEditFormatDefault() override { return String(); }
  String GetEditMaskDefault() override { return String(); }
  bool HoldsFloatValue() override { return false; }
  int GetMaxLengthDefault() override { return 0; }
  double GetMaxValueDefault() override { return 0; }
  double GetMinValueDefault() override { return 0; }
  int GetPrecisionDefault() override { return 15; }
  bool GetReadOnlyDefault() override { return false; }
  bool RequiresValue() override { return false; }
  TObject* GetInstance() final { return this; }
  bool IsBoundToStorage() override { return false; }
  bool HoldsBlob() override { return false; }
  bool HoldsCurrency() override { return false; }
  bool HasData() override { return true; }
  bool DefinesDisplayFormat(bool) override { return false; }
  bool HasTextHandler() override { return false; }
  bool AcceptsAnyChar() override { return false; }
  bool IsCharAcceptable(char) override { return true; }

  void DetachFromProperties();
};

// The stored horizontal and vertical alignment. Horz counts as set only
// once assigned; an unset Horz is the provider's default.
class TvxEditAlignment : public TPersistent {
 public:
  explicit TvxEditAlignment(TPersistent* owner) : owner_(owner) {}
  const char* ClassName() const override { return "TvxEditAlignment"; }
  // From another alignment: Horz, its assigned mark and Vert, then one
  // notification.
  void Assign(const TPersistent* source) override;

  TAlignment Horz() const { return horz_; }
  void SetHorz(TAlignment value);
  TvxEditVertAlignment Vert() const { return vert_; }
  void SetVert(TvxEditVertAlignment value);
  bool IsHorzAssigned() const { return isHorzAssigned_; }
  void ResetAlignment();
  bool ShouldStoreHorz() const { return isHorzAssigned_; }
  bool ShouldStoreVert() const { return vert_ != taTopJustify; }

  TNotifyEvent OnChanged;

 protected:
  TPersistent* GetOwner() const override { return owner_; }

 private:
  friend class TvxCustomEditProperties;
  void NotifyAlignmentChange();

  TAlignment horz_ = taLeftJustify;
  bool isHorzAssigned_ = false;
  TPersistent* owner_;
  TvxEditVertAlignment vert_ = taTopJustify;
};

// Which settings the properties object holds itself: a set flag means its
// own value, a clear one the provider's.
class TvxCustomEditPropertiesValues : public TPersistent {
 public:
  explicit TvxCustomEditPropertiesValues(TvxCustomEditProperties* owner) : owner_(owner) {}
  const char* ClassName() const override { return "TvxCustomEditPropertiesValues"; }
  // Copies the flags inside the owner's update bracket.
  void Assign(const TPersistent* source) override;

  bool MaxValue() const { return maxValue_; }
  void SetMaxValue(bool value);
  bool MinValue() const { return minValue_; }
  void SetMinValue(bool value);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  // A bound set to 0 on purpose is kept by its flag; only a class that
  // publishes the bound stores the flag.
  bool ShouldStoreMaxValueFlag() const;
  bool ShouldStoreMinValueFlag() const;
  // Clears every flag inside the owner's update bracket.
  virtual void ClearAssignedFlags();

 protected:
  TPersistent* GetOwner() const override;
  void BeginPropertiesUpdate();
  void EndPropertiesUpdate();
  void NotifyPropertiesChanged();
  TvxCustomEditProperties* Properties() const { return owner_; }

 private:
  friend class TvxCustomEditProperties;

  TvxCustomEditProperties* owner_;
  bool maxValue_ = false;
  bool minValue_ = false;
  bool readOnly_ = false;
};

// A properties class: its published properties and its factories.
class TvxEditPropertiesClassInfo : public TClassInfo {
 public:
  using TPropertiesFactory = std::function<std::unique_ptr<TvxCustomEditProperties>(TPersistent* owner)>;
  using TValuesFactory =
      std::function<std::unique_ptr<TvxCustomEditPropertiesValues>(TvxCustomEditProperties* owner)>;
  using TButtonsFactory = std::function<std::unique_ptr<TvxEditButtons>(TvxCustomEditProperties* owner)>;

  TvxEditPropertiesClassInfo(String name, TClass parent, std::vector<TPropInfo> properties,
                             TPropertiesFactory create, TValuesFactory createValues,
                             DefinePropertiesProc defineProperties = {})
      : TClassInfo(std::move(name), parent, std::move(properties), {}, std::move(defineProperties)),
        create_(std::move(create)),
        createValues_(std::move(createValues)) {}

  std::unique_ptr<TvxCustomEditProperties> CreateProperties(TPersistent* owner) const { return create_(owner); }
  std::unique_ptr<TvxCustomEditPropertiesValues> CreateAssignedValues(TvxCustomEditProperties* owner) const {
    return createValues_(owner);
  }
  // The buttons' collection class; TvxEditButtons unless a class sets its own.
  std::unique_ptr<TvxEditButtons> CreateEditButtons(TvxCustomEditProperties* owner) const;
  TButtonsFactory EditButtons;

 private:
  TPropertiesFactory create_;
  TValuesFactory createValues_;
};
using TvxCustomEditPropertiesClass = const TvxEditPropertiesClassInfo*;

// The settings of an editor and its change events. Changes inside an
// update bracket reach the owner once, at the outermost end; a setting not
// assigned here comes from the default-values provider.
class TvxCustomEditProperties : public TvxInterfacedPersistent {
 public:
  TvxCustomEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  ~TvxCustomEditProperties() override;
  TvxCustomEditProperties(const TvxCustomEditProperties&) = delete;
  TvxCustomEditProperties& operator=(const TvxCustomEditProperties&) = delete;
  const char* ClassName() const override { return PropertiesClass()->ClassName().c_str(); }
  static TvxCustomEditPropertiesClass ClassInfo();
  TvxCustomEditPropertiesClass PropertiesClass() const { return class_; }

  // From another properties object (the settings, the provider and the
  // events, in one bracket); anything else raises the assignment error.
  void Assign(const TPersistent* source) override;
  void CopyFrom(const TvxCustomEditProperties& source) { Assign(&source); }
  // A new object of the same class, without owner (for previews).
  virtual std::unique_ptr<TvxCustomEditProperties> CreateSameClassInstance() const;

  // --- Change signalling ---
  void BeginPropertiesUpdate();
  void EndPropertiesUpdate(bool notify);
  void SignalChange();
  bool IsUpdateLocked() const { return changeNotificationLocked_ || updateCount_ > 0; }
  void SetChangeNotificationLocked(bool value) { changeNotificationLocked_ = value; }
  bool IsNotifyingChange() const { return notifyDepth_ > 0; }

  // --- The default-values provider ---
  IvxEditDefaultValuesProvider* DefaultValuesProvider() const { return provider_; }
  // Stores the provider; an edit's own properties then tell the edit.
  void AttachDefaultValuesProvider(IvxEditDefaultValuesProvider* provider);
  // Forgets the provider without notification.
  virtual void DetachDefaultValuesProvider() { provider_ = nullptr; }

  // --- Settings ---
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool value);
  bool BeepOnError() const { return beepOnError_; }
  void SetBeepOnError(bool value);
  uint8_t ButtonAreaMode() const { return buttonAreaMode_; }
  void SetButtonAreaMode(uint8_t value);
  TShortCut ClearKey() const { return clearKey_; }
  void SetClearKey(TShortCut value);
  TShortCut ClickKey() const { return clickKey_; }
  void SetClickKey(TShortCut value);
  bool ImmediatePost() const { return immediatePost_; }
  void SetImmediatePost(bool value);
  virtual double GetMaxValue() const;
  void SetMaxValue(double value);
  virtual double GetMinValue() const;
  void SetMinValue(double value);
  bool GetReadOnly() const;
  void SetReadOnly(bool value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  bool UseLeftAlignmentOnEditing() const { return useLeftAlignmentOnEditing_; }
  void SetUseLeftAlignmentOnEditing(bool value);
  bool UseMouseWheel() const { return useMouseWheel_; }
  void SetUseMouseWheel(bool value);
  bool ValidateOnEnter() const { return validateOnEnter_; }
  void SetValidateOnEnter(bool value);
  // The public alignment, refreshed on each read: an unassigned Horz shows
  // the provider's default. Assigning through it lands in the stored one.
  TvxEditAlignment* GetAlignment();
  virtual void SetAlignment(const TvxEditAlignment& value);
  TvxEditButtons* Buttons() const { return buttons_.get(); }
  void SetButtons(const TvxEditButtons& value) { buttons_->Assign(&value); }
  TvxCustomEditPropertiesValues* AssignedValues() const { return assignedValues_.get(); }
  void SetAssignedValues(const TvxCustomEditPropertiesValues& value) { assignedValues_->Assign(&value); }

  // Whether the value may change under the read-only rules.
  bool CanModify();
  bool UsesProviderDisplayFormat();

  bool ShouldStoreMaxValue() const { return assignedValues_->MaxValue(); }
  bool ShouldStoreMinValue() const { return assignedValues_->MinValue(); }
  bool ShouldStoreReadOnly() const { return assignedValues_->ReadOnly(); }
  bool ShouldStoreAlignment() const;
  bool ShouldStoreUseLeftAlignmentOnEditing() const;

  // Fills message with the default text when empty and runs the OnValidate
  // handlers of edit's properties (supporting classes only).
  virtual void ValidateDisplayValueFor(Variant& value, String& message, bool& error, TvxCustomEdit* edit);
  // Hands what these properties have gathered (an MRU editor's texts) to
  // other properties of the same kind; the base has nothing to hand.
  virtual void TransferItemsTo(TvxCustomEditProperties*) {}
  void RunValidateEvents(Variant& value, String& message, bool& error, TvxCustomEdit* edit, bool& changed);

  // --- What an editor class answers ---
  virtual bool SupportsValidation() { return false; }
  virtual bool GetDefaultUseLeftAlignmentOnEditing() const { return true; }
  virtual TAlignment GetDefaultHorzAlignment();
  // Bit 0: a display format applies; bit 1 goes inverted to the provider.
  virtual int GetDisplayFormatOptions() { return 0; }
  virtual String GetValidationErrorMessage(int kind);
  virtual bool IsDefaultDisplayFormatDefined(bool editing);
  virtual bool IsChangeHandledByInnerEdit() { return false; }
  virtual bool WantsTabKey() { return false; }
  virtual bool HasDistinctDisplayFormat() { return true; }
  virtual bool NeedsEditValueComparison() { return false; }
  virtual bool AreEditValuesEqual(const Variant& a, const Variant& b);
  // A slot kept free for a later operation: empty, and nothing calls it.
  virtual void SpareHook() {}
  virtual String GetDisplayTextFor(const Variant& value, bool full, bool flag) { return String(); }
  virtual int GetValueOptions() { return 0; }
  // 0x20 when there is a button.
  virtual uint16_t GetSupportedFeatures() { return buttons_->Count() > 0 ? 0x20 : 0; }
  virtual bool IsActivationChar(char ch) { return false; }
  virtual bool IsEditValueValid(const Variant& value) { return true; }
  virtual bool CanRestoreValueOnEnter() { return false; }
  virtual Variant PrepareDisplayValue(const Variant& value, bool focused) { return value; }
  virtual void ResetToDefaults();
  virtual bool IsTextBased(bool flag) { return false; }

  // The editor class these properties are made for.
  virtual TvxCustomEditClass GetEditControlClass();

  // --- View (vxEditViewData.cpp) ---
  virtual TvxCustomEditViewDataClass GetViewDataClass();
  virtual TvxCustomEditViewInfoClass GetEditViewInfoClass();
  // A view data of GetViewDataClass for these properties; noValue makes it
  // show no value.
  std::unique_ptr<TvxCustomEditViewData> CreateViewDataObject(TvxCustomEditStyle* style, bool inplace,
                                                              bool noValue = false);
  // The size an editor of these properties needs for value.
  TSize MeasureEditSize(TvxCanvas* canvas, TvxCustomEditStyle* style, bool inplace, const Variant& value,
                        const TvxEditSizeProperties& limits);

  TvxEditButtonClickEvent OnButtonClick;
  TNotifyEvent OnChange;
  TvxEditPopupClosedEvent OnPopupClosed;
  TNotifyEvent OnEditValueChanged;
  TvxEditValidateEvent OnValidate;
  // The owner's callback: the edit's HandlePropertiesChange or the
  // repository item's notification of its edits.
  TNotifyEvent OnPropertiesChanged;

 protected:
  virtual void HandleAlignmentChange();
  // The buttons call it on every change.
  virtual void NotifyPropertiesChange() { SignalChange(); }
  virtual void FirePropertiesChanged();
  // A component that the free notificator watches is being destroyed.
  virtual void HandleComponentFreed(TComponent*) {}
  // Watches components these properties refer to (a popup edit's control).
  TvxFreeNotificator* FreeNotificator() const { return freeNotificator_.get(); }

 private:
  friend class TvxCustomEditPropertiesValues;
  friend class TvxEditButtons;
  // The edit points its own and its repository item's properties at its
  // binding's provider directly, without a change notification.
  friend class TvxCustomEdit;

  TvxCustomEditPropertiesClass class_;
  bool autoSelect_ = true;
  bool beepOnError_ = false;
  std::unique_ptr<TvxEditButtons> buttons_;
  uint8_t buttonAreaMode_ = 0;
  bool changedWhileLocked_ = false;
  TShortCut clearKey_ = 0;
  TShortCut clickKey_ = 0x400D;  // Ctrl+Enter
  std::unique_ptr<TvxFreeNotificator> freeNotificator_;
  bool immediatePost_ = false;
  TvxEditAlignment innerAlignment_;
  int notifyDepth_ = 0;
  double maxValue_ = 0;
  double minValue_ = 0;
  bool readOnly_ = false;
  bool transparent_ = false;
  int updateCount_ = 0;
  bool useLeftAlignmentOnEditing_ = true;
  bool useMouseWheel_ = true;
  bool validateOnEnter_ = false;
  TvxEditAlignment alignment_;
  std::unique_ptr<TvxCustomEditPropertiesValues> assignedValues_;
  bool changeNotificationLocked_ = false;
  IvxEditDefaultValuesProvider* provider_ = nullptr;
};

TClass TvxEditAlignmentClass();
TClass TvxCustomEditPropertiesValuesClass();

// The process-wide registry of properties classes, sorted; editor modules
// register their properties class with a description at start-up.
TvxRegisteredClasses& vxRegisteredEditPropertiesList();
