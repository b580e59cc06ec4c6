// The editor core: the base of every editor control (TvxCustomEdit), the
// settings object each editor keeps (TvxCustomEditProperties) with its
// assigned-value flags, alignment and default-values provider, the data
// binding every edit has (standalone: it keeps no data), the deferral of
// change events, and the repository items whose properties edits may share.
//
// An editor class is described by one TvxEditClassInfo: its published
// properties, how to make one from a form stream, and the class operations
// the edit's construction needs (its properties class, its inner control,
// its data binding). A properties class is likewise one
// TvxEditPropertiesClassInfo. Each final editor passes its descriptor to
// the constructor it derives from, so that the base builds the right parts
// before the derived constructor runs.
//
// Files: vxEdit.cpp (the edit), vxEditProperties.cpp (properties, flags,
// alignment, provider, registry), vxEditButtons.cpp (edit buttons),
// vxEditDataBinding.cpp (bindings, event catcher, repository items),
// vxEditClassInfo.cpp (the published properties of them all),
// vxEditValidation.cpp (validation, posting, reverting and the focus
// entry and exit sequences), vxEditData.cpp (in-place edit data),
// vxEditInput.cpp (keys, buttons, clipboard, in-place activation, auto
// size).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "editors/vxEditErrors.h"
#include "editors/vxEditStyles.h"
#include "foundation/vxContainer.h"
#include "platform/ClassRegistry.h"
#include "platform/Collections.h"
#include "platform/Interfaces.h"
#include "platform/Variant.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Menus.h"

class TvxCustomEdit;
class TvxCustomEditProperties;
class TvxEditDataBinding;
class TvxEditRepositoryItem;
class TvxCustomEditData;
class TvxCustomEditViewData;
class TvxCustomEditViewInfo;
class TvxCustomEditStyle;
struct TvxEditSizeProperties;

// A view data made for a properties object, a style and the in-place flag
// (vxEditViewData.h); a view info of an editor (vxEditViewInfo.h).
using TvxCustomEditViewDataClass = std::function<std::unique_ptr<TvxCustomEditViewData>(
    TvxCustomEditProperties* properties, TvxCustomEditStyle* style, bool inplace)>;
using TvxCustomEditViewInfoClass = std::function<std::unique_ptr<TvxCustomEditViewInfo>()>;

QE_DECLARE_EXCEPTION(EvxEditValidationError, EvxEditError);

enum TvxEditVertAlignment { taTopJustify, taBottomJustify, taVCenter };

// The editors' wheel cursor in the screen's table, loaded at start-up.
constexpr TCursor crvxEditMouseWheel = 4101;

// Gives the control and every control inside it the replicatable style.
void vxMarkReplicatable(TControl* control);

using TvxEditEditingEvent = std::function<void(TObject* sender, bool& canEdit)>;
using TvxEditValidateEvent =
    std::function<void(TObject* sender, Variant& displayValue, String& errorText, bool& error)>;
using TvxEditButtonClickEvent = std::function<void(TObject* sender, int buttonIndex)>;
using TvxEditPopupClosedEvent = std::function<void(TObject* sender, int reason)>;

// --- Interfaces ---------------------------------------------------------------------------

// What an edit hears from the repository item whose properties it uses.
class IvxRepositoryItemFollower : public IInterface {
 public:
  static constexpr TGUID IID = StringToGUID("{4E27D642-022B-4CD2-AB96-64C7CF9B3299}");
  virtual void ItemRemoved(TvxEditRepositoryItem* item) = 0;
  virtual void ItemPropertiesChanged(TvxEditRepositoryItem* item) = 0;
};

// What a control that hosts editors may ask of one to type text into it.
class IvxEditTextEntry : public IInterface {
 public:
  static constexpr TGUID IID = StringToGUID("{2DEA4CCA-3C6D-4283-9441-AABBD61F74F3}");
  // Text can be typed into the editor as it stands.
  virtual bool IsPlainTextEditable() = 0;
  // The text as if typed at the caret; with post, an editor without the
  // focus takes it as its value and posts it.
  virtual void ApplyTypedText(const String& text, bool post) = 0;
  // A flag kept for the host; the editor itself never reads it.
  virtual void SetSuppressFlag(bool value) = 0;
  virtual void StoreEditValueDirect(const Variant& v) = 0;
};

// How an edit drives the native control it wraps.
class IvxCustomInnerEdit : public IInterface {
 public:
  static constexpr TGUID IID = StringToGUID("{468D21B5-48AA-4077-8ED5-4C6112D460B1}");
  virtual TWinControl* GetInnerControl() = 0;
  // True when the control cuts and pastes itself.
  virtual bool HandlesClipboardItself() = 0;
  virtual void SafeSetFocus() = 0;
  virtual void AttachToEdit(TvxCustomEdit* edit) = 0;
  virtual TNotifyEvent GetOnChange() = 0;
  virtual void SetOnChange(TNotifyEvent handler) = 0;
  virtual bool GetReadOnly() = 0;
  virtual void SetReadOnly(bool value) = 0;
  // While locked (true raises the lock, false lowers it) the control stays
  // where it is whatever bounds it is given: a new font or colour must not
  // move it.
  virtual void LockBounds(bool lock) = 0;
};

// An inner control that hands out another object as its IvxCustomInnerEdit.
class IvxInnerEditProvider : public IInterface {
 public:
  static constexpr TGUID IID = StringToGUID("{35667555-6DC8-40D5-B705-B08D5697C621}");
  virtual IvxCustomInnerEdit* GetInnerEdit() = 0;
};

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

// --- Edit buttons ------------------------------------------------------------------------

enum TvxEditButtonKind { bkEllipsis, bkDown, bkGlyph, bkText };

// The settings of one button of an editor. A change of any of them is
// reported to the collection, which tells its properties.
class TvxEditButton : public TCollectionItem {
 public:
  explicit TvxEditButton(TCollection* collection);
  ~TvxEditButton() override;
  const char* ClassName() const override { return "TvxEditButton"; }
  // From another button, in the collection's update bracket.
  void Assign(const TPersistent* source) override;

  const String& Caption() const { return caption_; }
  void SetCaption(const String& value);
  // The caption without its accelerator marks.
  const String& VisibleCaption() const { return visibleCaption_; }
  TColor CaptionColor() const { return captionColor_; }
  void SetCaptionColor(TColor value);
  TAlignment ContentAlignment() const { return contentAlignment_; }
  void SetContentAlignment(TAlignment value);
  bool Default() const { return default_; }
  // True clears Default on every other button of the collection.
  void SetDefault(bool value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Made, empty, on first read.
  TBitmap* Glyph();
  bool HasGlyph() const { return glyph_ != nullptr; }
  // Copies the bitmap; nil frees the glyph.
  void SetGlyph(const TBitmap* value);
  const String& Hint() const { return hint_; }
  void SetHint(const String& value) { hint_ = value; }
  TvxEditButtonKind Kind() const { return kind_; }
  void SetKind(TvxEditButtonKind value);
  bool LeftAlignment() const { return leftAlignment_; }
  void SetLeftAlignment(bool value);
  bool Stretchable() const { return stretchable_; }
  void SetStretchable(bool value);
  intptr_t Tag() const { return tag_; }
  void SetTag(intptr_t value) { tag_ = value; }
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  // 0: the view's default width. A negative width is ignored.
  int Width() const { return width_; }
  void SetWidth(int value);

 private:
  template <typename T>
  void SetAndReport(T& field, T value);

  String caption_;
  String visibleCaption_;
  TColor captionColor_ = clBtnText;
  TAlignment contentAlignment_ = taCenter;
  bool default_ = false;
  bool enabled_ = true;
  std::unique_ptr<TBitmap> glyph_;
  String hint_;
  TvxEditButtonKind kind_ = bkDown;
  bool leftAlignment_ = false;
  bool stretchable_ = true;
  intptr_t tag_ = 0;
  bool visible_ = true;
  int width_ = 0;
};

// The buttons of a properties object; every change reaches the properties.
class TvxEditButtons : public TOwnedCollection {
 public:
  explicit TvxEditButtons(TvxCustomEditProperties* owner);
  const char* ClassName() const override { return "TvxEditButtons"; }
  TvxEditButton* AddButton() { return static_cast<TvxEditButton*>(Add()); }
  TvxEditButton* ButtonAt(int index) const { return static_cast<TvxEditButton*>(Items(index)); }
  int VisibleCount() const;

 protected:
  void Update(TCollectionItem* item) override;

 private:
  TvxCustomEditProperties* properties_;
};

TClass TvxEditButtonClass();

// --- Properties ---------------------------------------------------------------------------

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
  bool ShouldStoreMaxValue() const;
  bool ShouldStoreMinValue() const;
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
  std::unique_ptr<TvxCustomEditProperties> CreateSameClassInstance() const;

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

// --- Data binding and change-event deferral ----------------------------------------------

// The binding of an edit to its data. This one is the standalone binding:
// it keeps no data and answers from the edit's own state, and supplies the
// provider of an edit bound to nothing.
class TvxEditDataBinding : public TPersistent {
 public:
  TvxEditDataBinding(TvxCustomEdit* edit, std::unique_ptr<TvxCustomEditDefaultValuesProvider> provider = nullptr);
  ~TvxEditDataBinding() override;
  const char* ClassName() const override { return "TvxEditDataBinding"; }

  TvxCustomEdit* Edit() const { return edit_; }
  IvxEditDefaultValuesProvider* QueryDefaultValuesProvider() const { return provider_.get(); }
  bool HasDataAvailable() const { return provider_->HasData(); }
  void ApplyDisplayValue(const Variant& v);

  virtual void HandleDefaultValuesChange();
  virtual Variant GetDisplayValue();
  virtual bool IsInEditMode();
  virtual bool IsValueModified();
  virtual Variant GetStoredValue();
  virtual bool IsDataReadOnly() { return !HasDataAvailable(); }
  virtual bool IsDataControlAttached() { return false; }
  virtual void RevertValue();
  virtual void ShowDisplayValue(const Variant& v) { ApplyDisplayValue(v); }
  virtual bool EnterEditMode();
  virtual void StoreValue(const Variant&) {}
  virtual bool CanReloadValue();
  virtual bool HasDataForDisplay() { return HasDataAvailable(); }
  virtual bool CanPostValue() { return IsValueModified(); }
  // The standalone binding executes and updates no actions.
  virtual bool ExecuteControlAction(TBasicAction*) { return false; }
  virtual bool UpdateControlAction(TBasicAction*) { return false; }
  virtual void HandleDataEdit();
  virtual void RefreshEditDisplay();
  virtual void ReconnectData() {}

 protected:
  TPersistent* GetOwner() const override;

 private:
  TvxCustomEdit* edit_;
  std::unique_ptr<TvxCustomEditDefaultValuesProvider> provider_;
};

// The simpler binding of the views that share the editor base without
// being editors: a read-only state and three callbacks of its owner.
class TvxCustomDataBinding : public TPersistent {
 public:
  TvxCustomDataBinding(TComponent* owner, TComponent* dataComponent) : owner_(owner), dataComponent_(dataComponent) {}
  const char* ClassName() const override { return "TvxCustomDataBinding"; }
  TComponent* DataComponent() const { return dataComponent_; }

  virtual void NotifyDataChanged(intptr_t a, intptr_t b);
  virtual void NotifyStateChanged();
  virtual bool GetReadOnlyState() { return readOnly_; }
  // A different state is stored and announced.
  virtual void SetReadOnlyState(bool value);
  virtual void RequestDataUpdate();
  virtual bool CanModifyData() { return !GetReadOnlyState(); }
  virtual Variant GetStoredValue() { return Null(); }
  virtual bool IsControlReadOnly() { return GetReadOnlyState(); }
  virtual bool CanEditData() { return CanModifyData(); }
  virtual bool ExecuteControlAction(TBasicAction*) { return false; }
  virtual bool UpdateControlAction(TBasicAction*) { return false; }
  // Fixed answers and empty hooks of a binding to no data.
  virtual bool DefaultFalseQuery() { return false; }
  virtual bool DefaultTrueQuery() { return true; }
  virtual bool SecondDefaultFalseQuery() { return false; }
  virtual void ControlChangedHook() {}
  virtual void ResetHook() {}
  virtual void DisplayUpdateHook() {}
  // The owner lost the focus: nothing to commit here.
  virtual void CommitOnExit() {}

  std::function<void(intptr_t a, intptr_t b)> OnDataChanged;
  std::function<void()> OnStateChanged;
  std::function<void()> OnUpdateData;

 protected:
  TPersistent* GetOwner() const override { return owner_; }

 private:
  TComponent* owner_;
  TComponent* dataComponent_;
  bool readOnly_ = false;
};

class TvxDataBinding : public TvxCustomDataBinding {
 public:
  using TvxCustomDataBinding::TvxCustomDataBinding;
  const char* ClassName() const override { return "TvxDataBinding"; }
};

// Defers an edit's OnChange and OnEditValueChanged while locked; each fires
// at most once at the outermost unlock, OnChange first.
class TvxEditChangeEventsCatcher {
 public:
  explicit TvxEditChangeEventsCatcher(TvxCustomEdit* edit) : edit_(edit) {}
  bool IsCatching() const { return lockCount_ > 0; }
  void LockEvents(bool lock, bool fire = true);
  void CatchChange() { pendingOnChange_ = true; }
  void CatchEditValueChange() { pendingOnEditValueChanged_ = true; }

 private:
  TvxCustomEdit* edit_;
  int lockCount_ = 0;
  bool pendingOnChange_ = false;
  bool pendingOnEditValueChanged_ = false;
};

// What an in-place editor remembers between its activations, owned by the
// hosting control. It starts cleared; a host that wants the editor to
// forget clears it again. When the edit goes, it forgets the edit.
class TvxCustomEditData {
 public:
  explicit TvxCustomEditData(TvxCustomEdit* edit);
  virtual ~TvxCustomEditData();
  TvxCustomEditData(const TvxCustomEditData&) = delete;
  TvxCustomEditData& operator=(const TvxCustomEditData&) = delete;
  bool Cleared() const { return cleared_; }
  void SetCleared(bool value) { cleared_ = value; }
  TvxCustomEdit* Edit() const { return edit_; }
  // Cleared, and the edit (while it exists) is told.
  void MarkCleared();

 private:
  void HandleEditFreed(TComponent* component);

  bool cleared_ = false;
  TvxCustomEdit* edit_;
  std::unique_ptr<TvxFreeNotificator> freeNotificator_;
};

// --- Repository items -------------------------------------------------------------------

class TvxEditRepository;

// A properties object that any number of edits can use instead of their
// own. A change of its settings reaches every edit that follows it; its
// destruction tells them first.
class TvxEditRepositoryItem : public TComponent {
 public:
  explicit TvxEditRepositoryItem(TComponent* owner, TvxCustomEditPropertiesClass cls =
                                                         TvxCustomEditProperties::ClassInfo());
  ~TvxEditRepositoryItem() override;
  const char* ClassName() const override { return "TvxEditRepositoryItem"; }

  TvxCustomEditProperties* Properties() const { return properties_.get(); }
  TvxCustomEditPropertiesClass GetPropertiesClass() const { return properties_->PropertiesClass(); }
  TvxEditRepository* Repository() const { return repository_; }
  void SetRepository(TvxEditRepository* repository);
  // The class name after "TvxEditRepository", behind the repository's name.
  String GetDefaultItemName() const;

  void AddListener(IvxRepositoryItemFollower* listener) { listeners_.Add(listener); }
  void RemoveListener(IvxRepositoryItemFollower* listener) { listeners_.Remove(listener); }
  // Every listener, the last first, hears ItemPropertiesChanged.
  virtual void NotifyPropertiesChanged();

  TNotifyEvent PropertiesEvents;

 private:
  TInterfaceList<IvxRepositoryItemFollower> listeners_;
  std::unique_ptr<TvxCustomEditProperties> properties_;
  TvxEditRepository* repository_ = nullptr;
};

// Holds named repository items; frees them, the last first, when it goes.
class TvxEditRepository : public TComponent {
 public:
  explicit TvxEditRepository(TComponent* owner) : TComponent(owner) {}
  ~TvxEditRepository() override;
  const char* ClassName() const override { return "TvxEditRepository"; }

  int Count() const { return int(items_.size()); }
  TvxEditRepositoryItem* Items(int index) const { return items_.at(size_t(index)); }
  void AddItem(TvxEditRepositoryItem* item);
  void RemoveItem(TvxEditRepositoryItem* item);
  void FreeAllItems();
  // A new item of the class made by create, owned by owner (the
  // repository when nil) and put into this repository.
  template <class Item>
  Item* CreateItem() {
    return CreateItemOwnedBy<Item>(this);
  }
  template <class Item>
  Item* CreateItemOwnedBy(TComponent* owner = nullptr) {
    Item* item = new Item(owner ? owner : this);
    item->SetRepository(this);
    return item;
  }

 private:
  std::vector<TvxEditRepositoryItem*> items_;
};

// --- The edit ----------------------------------------------------------------------------

class TvxEditClassInfo;
using TvxCustomEditClass = const TvxEditClassInfo*;

// The inner control an editor class wraps, made with the edit as owner;
// an empty factory means none.
using TvxInnerEditFactory = std::function<TWinControl*(TComponent* owner)>;
using TvxEditDataBindingFactory = std::function<std::unique_ptr<TvxEditDataBinding>(TvxCustomEdit* edit)>;

// An editor class: its published properties, its factory for form streams,
// and the class operations its construction needs.
class TvxEditClassInfo : public TClassInfo {
 public:
  TvxEditClassInfo(String name, TClass parent, std::vector<TPropInfo> properties, TComponentFactory create,
                   TvxCustomEditPropertiesClass propertiesClass, TvxInnerEditFactory innerEdit = {},
                   TvxEditDataBindingFactory dataBinding = {}, DefinePropertiesProc defineProperties = {},
                   TvxContainerStyleClass styleClass = vxCreateEditStyle)
      : TClassInfo(std::move(name), parent, std::move(properties), std::move(create), std::move(defineProperties)),
        PropertiesClass(propertiesClass),
        InnerEdit(std::move(innerEdit)),
        DataBinding(std::move(dataBinding)),
        StyleClass(std::move(styleClass)) {}

  TvxCustomEditPropertiesClass PropertiesClass;
  TvxInnerEditFactory InnerEdit;
  TvxEditDataBindingFactory DataBinding;
  // The styles of the editor's four states.
  TvxContainerStyleClass StyleClass;
};

// The menu form of a key and its modifiers.
TShortCut ShortCut(uint16_t key, TShiftState shift);

// Between the container and the edit, so that views share the editor base
// without being editors.
class TvxCustomEditContainer : public TvxContainer {
 public:
  explicit TvxCustomEditContainer(TComponent* owner, const TvxContainerStyleClass& styleClass = vxCreateEditStyle)
      : TvxContainer(owner, styleClass) {}
  const char* ClassName() const override { return "TvxCustomEditContainer"; }
};

// The base of every editor: an edit value, a properties object (its own
// or a repository item's), the modified state, the change events and
// their deferral, the edit permission and the read-only rules.
class TvxCustomEdit : public TvxCustomEditContainer,
                      public IvxRepositoryItemFollower,
                      public IvxEditTextEntry,
                      public IActionTarget {
 public:
  explicit TvxCustomEdit(TComponent* owner, TvxCustomEditClass cls = ClassInfo(), bool inplace = false);
  ~TvxCustomEdit() override;
  const char* ClassName() const override { return editClass_->ClassName().c_str(); }
  static TvxCustomEditClass ClassInfo();
  TvxCustomEditClass EditClass() const { return editClass_; }
  TvxCustomEditPropertiesClass GetPropertiesClass() const { return editClass_->PropertiesClass; }

  // --- Properties ---
  TvxCustomEditProperties* Properties() const { return properties_.get(); }
  void SetProperties(const TvxCustomEditProperties& value) { properties_->Assign(&value); }
  // The repository item's properties when there is an item (pointed at
  // this edit's provider first), else the own ones.
  TvxCustomEditProperties* ResolveActiveProperties();
  TvxEditRepositoryItem* RepositoryItem() const { return repositoryItem_; }
  void SetRepositoryItem(TvxEditRepositoryItem* item);
  virtual bool CanUseRepositoryItem(TvxEditRepositoryItem* item);
  TvxEditDataBinding* DataBinding() const { return dataBinding_.get(); }
  IvxCustomInnerEdit* InnerEdit() const { return innerEdit_; }

  // IvxRepositoryItemFollower.
  void ItemRemoved(TvxEditRepositoryItem* item) override;
  void ItemPropertiesChanged(TvxEditRepositoryItem* item) override { ApplyRepositoryProperties(item); }

  // --- Value ---
  virtual Variant GetEditValue() { return editValue_; }
  // For program code and streams: no OnClick, and not modified.
  virtual void SetEditValue(const Variant& v);
  // SetEditValue without the click lock.
  virtual void AssignEditValue(const Variant& v);

  // IActionTarget: an action no one else carries out is the data
  // binding's (a data set's actions, for one bound to a data set).
  bool ExecuteAction(TBasicAction* action) override { return dataBinding_->ExecuteControlAction(action); }
  bool UpdateTargetAction(TBasicAction* action) override { return dataBinding_->UpdateControlAction(action); }

  // IvxEditTextEntry: a plain editor takes no typed text.
  bool IsPlainTextEditable() override { return false; }
  void ApplyTypedText(const String&, bool) override {}
  void SetSuppressFlag(bool value) override { suppressFlag_ = value; }
  bool SuppressFlag() const { return suppressFlag_; }
  void StoreEditValueDirect(const Variant& v) override { StoreEditValue(v); }

  virtual Variant GetDefaultEditValue() { return Null(); }
  void ResetToDefaultValue() { SetEditValue(GetDefaultEditValue()); }
  virtual Variant GetEditingValue() { return GetEditValue(); }
  virtual Variant GetValueForPosting();
  virtual String GetDisplayText() { return String(); }

  // --- Permission and read-only rules ---
  bool AskEditPermission();
  virtual bool IsValueModifiable();
  virtual bool IsEffectivelyReadOnly();
  bool IsDataStorageBound();
  bool UsesEditingFormat();
  bool IsInnerEditMissing();

  // --- Locks ---
  void LockChangeEvents(bool lock, bool fire = true) { changeEventsCatcher_.LockEvents(lock, fire); }
  bool AreChangeEventsLocked() const { return changeEventsCatcher_.IsCatching(); }
  void LockValueChange(bool lock) { ChangeCounter(valueChangeLockCount_, lock); }
  void LockEditValueSetting(bool lock) { ChangeCounter(editValueSettingLockCount_, lock); }

  // --- Modified state ---
  bool Modified() const { return modified_; }
  bool ModifiedAfterEnter() const { return modifiedAfterEnter_; }
  bool Validated() const { return validated_; }
  void SetModifiedFlag(bool value);
  void SetModifiedAfterEnter(bool value);
  void StoreModifiedAfterEnterFlag(bool value) { modifiedAfterEnter_ = value; }
  void PushModifiedState() { modifiedStateStack_.push_back({modified_, modifiedAfterEnter_}); }
  void PopModifiedState();
  // The user changed the value through the control itself.
  void HandleUserModification();
  // Set by descendants around a change that comes from user input: the
  // change asks edit permission and marks the edit modified.
  bool UserEditInProgress() const { return userEditInProgress_; }
  void SetUserEditInProgress(bool value) { userEditInProgress_ = value; }
  // Inside the OnEditing handler.
  bool InOnEditingEvent() const { return inOnEditingEvent_; }

  // --- Events ---
  virtual void NotifyChange();
  virtual void NotifyEditValueChange();
  virtual void FireOnChange();
  virtual void FireOnEditValueChanged();
  void FireOnValidate(Variant& value, String& message, bool& error);
  void FirePopupClosedEvent(int reason);
  void FireHostPost() {
    if (OnHostPost) OnHostPost(this);
  }
  bool HasChangeHandler();
  bool HasEditValueChangedHandler();
  bool HasValidateHandler();

  bool IsInplaceMode() const { return inplaceMode_; }
  bool IsEmbeddedEditor() override { return inplaceMode_; }
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  bool ShouldStoreEditValue() { return !VarIsNull(editValue_); }
  // The value a form gives: kept until the form is read whole, so that
  // the properties read after it do not reinterpret it.
  void SetStreamedEditValue(const Variant& v);

  // --- Validation, posting, reverting, focus (vxEditValidation.cpp) ---
  // True when the shown text is acceptable; with raise, unacceptable text
  // raises EvxEditValidationError (or the silent abort without a message).
  bool ValidateEditValue(bool raise);
  // Validates first when asked, then hands the value on: to the host in
  // place, to the data binding standalone.
  void PostEditValue(bool validate);
  virtual bool CanPostEditValue();
  // On a closing modal form: the text validated without raising.
  virtual bool ValidateOnFormClose();
  void RevertThroughDataBinding() { dataBinding_->RevertValue(); }
  bool CanRevertValue();
  // Back to the value held at focus entry (editors that support it).
  virtual void RestoreValueOnEnter();
  // Validates, posts and fires the deferred change events, then OnExit
  // when fire is set.
  void RunExitSequence(bool fire);
  bool Validating() const { return validating_; }
  bool Exiting() const { return exiting_; }
  bool Posting() const { return posting_; }
  bool RefocusingAfterError() const { return refocusingAfterError_; }
  const Variant& ValueOnEnter() const { return valueOnEnter_; }

  // --- Input: keys, edit buttons, clipboard, in-place activation, auto size
  // (vxEditInput.cpp) ---
  // The key with its modifiers is the active properties' ClickKey and a
  // default button exists.
  bool IsDefaultButtonShortCut(uint16_t key, TShiftState shift);
  // The key is the ClearKey, or the ClickKey with a default button.
  bool IsClearOrClickKey(uint16_t key, TShiftState shift);
  // Hands a key the edit leaves to its host (OnHostKeyDown).
  void FireAfterKeyDown(uint16_t& key, TShiftState shift);
  // A standalone edit, an in-place one whose properties use the wheel, or
  // Ctrl held.
  bool CanUseMouseWheel(TShiftState shift);

  // Edit buttons: indices are the view info's (the shown buttons); -1 is
  // none.
  int FindButtonAtPoint(TPoint p);
  int FindDefaultButtonIndex();
  virtual bool ClickDefaultButton();
  // OnButtonClick with the button's index in the Buttons collection: the
  // own properties' handler, then the repository item's.
  virtual void FireButtonClick(int index);
  // Clicks the first enabled button whose caption has ch as accelerator.
  bool HandleButtonAccelerator(char ch);

  // In place: the host hands in the data it keeps for the editor (made
  // here on first activation when the editor keeps any).
  virtual void ActivateInplace(std::unique_ptr<TvxCustomEditData>& data);
  // Activates and types the key that started the editing.
  virtual void ActivateInplaceByKey(char key, std::unique_ptr<TvxCustomEditData>& data);
  // Activates and presses (shift holds the left button) or releases the
  // mouse at (x, y) in the parent's client coordinates; a second press
  // within the double-click time is a double click.
  virtual void ActivateInplaceByMouse(TShiftState shift, int x, int y, std::unique_ptr<TvxCustomEditData>& data);
  // Raises the validation error on invalid text.
  virtual bool ValidateInplaceEdit();
  void StopDoubleClickTimer() { doubleClickTimer_->SetEnabled(false); }
  TvxTimer* DoubleClickTimer() const { return doubleClickTimer_.get(); }
  TvxCustomEditData* EditData() const { return editData_; }
  // When data is the current edit data and marked cleared, the edit
  // forgets what it kept (HandleEditDataCleared) and the mark goes.
  virtual void CheckEditDataCleared(TvxCustomEditData* data);

  // Auto size.
  bool AutoSize() const { return autoSize_; }
  // Ignored in place; switched on, the size is applied at once.
  virtual void SetAutoSize(bool value);
  virtual bool IsAutoSizeActive() { return autoSize_ && !inplaceMode_; }
  virtual bool IsButtonsAutoWidth();
  virtual bool IsAutoWidthIgnored() { return false; }
  bool IsAutoWidthActive();
  bool IsAutoWidthSuppressed() { return IsAutoSizeActive() && IsAutoWidthIgnored(); }
  // The limits the value is measured against: one text row, the width
  // unbounded when the buttons set it, else the current width.
  virtual TvxEditSizeProperties GetAutoSizeConstraints();
  // The measured width (when the buttons size it) and height (unless the
  // alignment fixes it) of the value; nothing unless auto size is active.
  void CalculateAutoSize(int& width, int& height);
  // The anchor kept while the size changes: the centre or the far edge.
  virtual void AdjustAutoSizeAnchor();
  virtual bool UsesAutoSizeAnchor() { return UsesHorzAutoSizeAnchor() || UsesVertAutoSizeAnchor(); }
  virtual bool UsesHorzAutoSizeAnchor() { return false; }
  virtual bool UsesVertAutoSizeAnchor() { return false; }
  int AnchorX() const { return anchorX_; }
  int AnchorY() const { return anchorY_; }
  // The height after any pending auto size.
  int GetHeight();
  void SetHeight(int value) { TControl::SetHeight(value); }
  // The size and anchors as the edit stores them: Height unless auto size
  // sets it, Width unless the buttons set it, the anchors in use.
  void DeclareSizeAndAnchorProperties(TFiler& filer);
  // Makes the window when it may be made now.
  void EnsureHandle();
  // A size auto size computes wins over the one asked for.
  void SetBounds(int left, int top, int width, int height) override;
  void AlignInnerControl() override;
  virtual void PlaceInnerEdit() { TvxCustomEditContainer::AlignInnerControl(); }
  bool HandlesTabKey() override { return false; }
  void FocusInnerControl() override;
  void CollectTabOrder(std::vector<TWinControl*>& list) override;
  void HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  // A double click on a button is one more press of it.
  void DblClick() override;
  // A button released over itself is clicked; a button newly pressed is
  // reported.
  void ContainerStateChanged() override;
  void DispatchInnerMessage(TvxInnerMessage& message) override;
  // OnFocusChanged, then the check of a closing modal form, only when
  // being focused with the application active really changed.
  void FocusStateChanged() override;
  // A window made while the focus is inside hands it to the inner control.
  void BuildWindow() override;
  void Dispatch(TMessage& message) override;
  // An in-place edit without a menu of its own ends a context-menu request
  // there, rather than pass it on to the window it lies in as the system
  // would: its host decides on menus itself.
  bool HandleContextPopup(TPoint mousePos) override;

  // A key the edit leaves to its hosting control.
  TKeyEvent OnHostKeyDown;

 protected:
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(char& key) override;
  void KeyUp(uint16_t& key, TShiftState shift) override;
  virtual void HandleEditKeyDown(uint16_t& key, TShiftState shift);
  virtual void HandleEditKeyPress(char& key) { FilterKeyPress(key); }
  virtual void HandleEditKeyUp(uint16_t&, TShiftState) {}
  // False consumes the key: the value may not be changed.
  virtual bool CanProcessKeyDown(uint16_t key, TShiftState shift);
  virtual void FilterKeyPress(char& key);
  virtual bool IsCharValidForValue(char ch);
  virtual bool IsEditingKey(uint16_t, TShiftState) { return false; }
  virtual bool IsEditingChar(char) { return false; }
  virtual bool NeedsAfterKeyDownEvent(uint16_t, TShiftState) { return false; }
  virtual bool HandlesKeysInternally() { return false; }
  virtual void BeforeTabNavigation(TShiftState) {}
  virtual void HandleButtonDown(int) {}
  virtual void HandleButtonUp(int) {}
  // The button's hint, else the control's when ShowHint is set.
  virtual String GetButtonHintText(int index);
  // False while no hint may show at all (a drop-down editor's open popup).
  virtual bool CanShowHintNow() { return true; }
  virtual void CopySelectionToClipboard() {}
  virtual void CutSelectionToClipboard() {}
  virtual void PasteClipboardText() {}
  // The data the editor keeps between in-place activations; none here.
  virtual std::unique_ptr<TvxCustomEditData> CreateEditData() { return nullptr; }
  virtual void HandleEditDataCleared() {}
  virtual bool IsActivationKeyForwarded(char) { return true; }
  // The inner control's messages during an activation by key pass here.
  virtual void HookInnerEditWindowProc();
  virtual void UnhookInnerEditWindowProc();
  virtual void CallInnerEditWindowProc(TMessage& message);
  virtual void HandleAutoSizeChange() {}

 private:
  void ClearByKey();
  void ClickDefaultButtonByKey();
  bool IsClipboardEditable();
  void WMCopy(TMessage& m);
  void WMCut(TMessage& m);
  void WMPaste(TMessage& m);
  void CMDialogChar(TMessage& m);
  void CMHintShow(TMessage& m);
  void CMShowingChanged(TMessage& m);
  // The inner edit's table's handlers.
  bool InnerKeepsOwnClipboard() const;
  void InnerCut(TvxInnerMessage& m);
  void InnerPaste(TvxInnerMessage& m);
  void InnerUndo(TvxInnerMessage& m);

  int anchorX_ = INT32_MAX;
  int anchorY_ = INT32_MAX;
  std::unique_ptr<TvxTimer> doubleClickTimer_;
  TvxCustomEditData* editData_ = nullptr;
  bool creatingHandle_ = false;
  bool escapeReverted_ = false;
  bool escapeKeyDown_ = false;
  bool keepStreamedAnchors_ = false;
  bool hasStreamedEditValue_ = false;
  Variant streamedEditValue_;
  bool focusedAndActive_ = false;
  TvxWindowProcLinkedObject* innerEditHook_ = nullptr;

 public:

  // --- View (vxEditView.cpp) ---
  // A view data of the active properties for the current style, filled
  // with what the edit knows.
  std::unique_ptr<TvxCustomEditViewData> CreateViewData();
  virtual void FillViewDataParams(TvxCustomEditViewData& data);
  // Lays the view info out for the whole control with the mouse at p.
  using TvxCustomEditContainer::CalculateViewInfo;
  virtual void CalculateViewInfo(TPoint p, int buttonCode, TShiftState shift, bool keepPressed);
  void RecalculateAtCursor();
  TvxCustomEditViewInfo* EditViewInfo() const;
  // The button the left mouse button went down on, -1 none; forgotten
  // when the edit loses the mouse capture.
  int PressedButtonIndex() const { return pressedButtonIndex_; }
  void SetPressedButtonIndex(int index) { pressedButtonIndex_ = index; }
  // The themed parent background shows behind the edit.
  virtual bool NeedsParentBackground() { return false; }
  // dc is the device context of one of the edit's own item buttons.
  virtual bool OwnsPaintDC(HDC) { return false; }
  // Bound to a data storage and painted as a copy of its data.
  virtual bool NeedsDataCopyPaint();
  bool IsTransparentDrawn() { return !inplaceMode_ && transparent_; }
  bool RecalculateState(TPoint p, int buttonCode, bool mouseEvent, TShiftState shift) override;
  void CalculateViewInfo(TPoint p, bool hotTrackAllowed) override;
  TRect GetBorderExtent() override;
  int GetPainterEditState() override;
  TvxContainerStyleValues GetUnsupportedStyleValues() override { return 0xFC00; }
  bool IsNativeStyleActive() override;
  bool IsTransparentBackground() override { return NeedsParentBackground() || IsTransparentDrawn(); }
  void PaintControl() override;

  TvxEditEditingEvent OnEditing;
  TNotifyEvent PropertiesEvents;
  // In place: the host takes the value.
  TNotifyEvent OnHostPost;

  void Click() override;
  void SetParent(TWinControl* parent) override;

 protected:
  // The single place where EditValue changes.
  virtual void StoreEditValue(const Variant& v);
  // The value field alone, for an editor that takes its value from its
  // text: no display refresh, no events.
  void WriteEditValueField(const Variant& v) { editValue_ = v; }
  virtual bool IsModificationAllowed() { return true; }
  virtual void HandlePropertiesChange(TObject* sender);
  void ApplyRepositoryProperties(TvxEditRepositoryItem* item);
  virtual void HandleInnerEditChange(TObject* sender);
  virtual void InitializeInnerEdit();
  virtual void UpdateInnerEditReadOnly() { ApplyInnerEditReadOnly(); }
  virtual bool CanClickWhileLoading() { return false; }
  virtual void RefreshDisplayValue() {}
  virtual void SetEditingValue(const Variant&) {}
  virtual void SetEditingValueKeepModified(const Variant& v);
  virtual void ApplyValidatedDisplayValue(const Variant&) {}
  virtual void ValidateDisplayValue(Variant& value, String& message, bool& error);
  virtual void HandleValidationError(const String& message, bool abort);
  virtual void BeginPostLock() { posting_ = true; }
  virtual void EndPostLock() { posting_ = false; }
  virtual void HandleEnter();
  void DoEnter() override;
  void DoExit() override;
  virtual bool NeedsDisplayRefreshOnEnter() { return true; }
  virtual void RecalculateTextLayout() {}
  virtual bool HasTextArea() { return false; }
  virtual void SelectAllText() {}
  virtual void BeforeRepositoryItemChange() {}
  virtual void AfterRepositoryItemChange() {}
  void Loaded() override;
  void HandleComponentRemoval(TComponent* component, TOperation operation) override;
  TvxContainerViewInfoClass GetViewInfoClass() override;

 private:
  friend class TvxEditDataBinding;
  friend class TvxEditChangeEventsCatcher;

  static void ChangeCounter(int& counter, bool raise);
  void CreateInnerEdit();
  void ApplyInnerEditReadOnly();
  void ListenToOwnProperties();
  // Back to the own properties: listens to them and gives them the
  // binding's provider, which makes them report a change.
  void AttachOwnProperties();
  // Runs handler with an in-place edit marked modified around it.
  template <class F>
  void FireMarkedModified(F&& handler);

  TvxCustomEditClass editClass_;
  bool autoSize_ = true;
  TvxEditChangeEventsCatcher changeEventsCatcher_{this};
  int valueChangeLockCount_ = 0;
  bool inOnEditingEvent_ = false;
  int editValueSettingLockCount_ = 0;
  IvxCustomInnerEdit* innerEdit_ = nullptr;
  bool suppressFlag_ = false;
  bool validated_ = false;
  bool inplaceMode_;
  bool awaitingFirstParent_ = true;
  bool userEditInProgress_ = false;
  bool modified_ = false;
  bool modifiedAfterEnter_ = false;
  struct TModifiedState {
    bool Modified, ModifiedAfterEnter;
  };
  std::vector<TModifiedState> modifiedStateStack_;
  TvxEditRepositoryItem* repositoryItem_ = nullptr;
  bool transparent_ = false;
  std::unique_ptr<TvxEditDataBinding> dataBinding_;
  Variant editValue_ = Null();
  std::unique_ptr<TvxCustomEditProperties> properties_;
  // Validation, posting and the focus sequences.
  bool validating_ = false;
  bool exiting_ = false;
  bool posting_ = false;
  bool refocusingAfterError_ = false;
  Variant valueOnEnter_;
  int pressedButtonIndex_ = -1;
};

// Runs f with the edit's change events deferred; those caught fire at the
// end, also when f throws.
template <class F>
void vxWithChangeEventsLocked(TvxCustomEdit& edit, F&& f) {
  edit.LockChangeEvents(true);
  try {
    f();
  } catch (...) {
    edit.LockChangeEvents(false, true);
    throw;
  }
  edit.LockChangeEvents(false, true);
}

// Runs f with the edit's user-change flag set to value (a change that
// comes from the user asks edit permission and marks the edit modified).
template <class F>
void vxWithUserEdit(TvxCustomEdit& edit, bool value, F&& f) {
  const bool saved = edit.UserEditInProgress();
  edit.SetUserEditInProgress(value);
  try {
    f();
  } catch (...) {
    edit.SetUserEditInProgress(saved);
    throw;
  }
  edit.SetUserEditInProgress(saved);
}
