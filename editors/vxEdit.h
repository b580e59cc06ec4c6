// The editor core: the base of every editor control (TvxCustomEdit) and
// the interfaces through which it meets its inner control and its hosts.
// Its parts have headers of their own, included here: the edit buttons
// (vxEditButtons.h), the properties object with its assigned-value flags,
// alignment and default-values provider (vxEditProperties.h), the data
// binding and the deferral of change events (vxEditDataBinding.h), the
// in-place edit data (vxEditData.h) and the repository items whose
// properties edits may share (vxEditRepository.h).
//
// An editor class is described by one TvxEditClassInfo: its published
// properties, how to make one from a form stream, and the class operations
// the edit's construction needs (its properties class, its inner control,
// its data binding). A properties class is likewise one
// TvxEditPropertiesClassInfo. Each final editor passes its descriptor to
// the constructor it derives from, so that the base builds the right parts
// before the derived constructor runs.
//
// Files: vxEdit.cpp (the edit), vxEditClassInfo.cpp (the published
// properties of every part), vxEditValidation.cpp (validation, posting,
// reverting and the focus entry and exit sequences), vxEditInput.cpp
// (keys, buttons, clipboard, in-place activation, auto size),
// vxEditView.cpp (its view).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "editors/vxEditButtons.h"
#include "editors/vxEditData.h"
#include "editors/vxEditDataBinding.h"
#include "editors/vxEditErrors.h"
#include "editors/vxEditProperties.h"
#include "editors/vxEditRepository.h"
#include "editors/vxEditStyles.h"
#include "foundation/vxContainer.h"
#include "platform/ClassRegistry.h"
#include "platform/Collections.h"
#include "platform/Interfaces.h"
#include "platform/Variant.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Menus.h"

QE_DECLARE_EXCEPTION(EvxEditValidationError, EvxEditError);

// The editors' wheel cursor in the screen's table, loaded at start-up.
constexpr TCursor crvxEditMouseWheel = 4101;

// Gives the control and every control inside it the replicatable style.
void MarkReplicatable(TControl* control);

// --- Interfaces ---------------------------------------------------------------------------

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
  virtual IvxCustomInnerEdit* GetHelper() = 0;
};

// --- The edit ----------------------------------------------------------------------------

struct TvxEditContentParams;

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

// A control property an editor leaves out (its caption) or publishes with
// another default (its parent's colour), published again by a descendant.
TPropInfo vxControlPropertyAgain(const char* name, std::optional<int64_t> def = std::nullopt);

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
// their deferral, the edit permission and the read-only rules. It draws
// itself with the skin, so the skinning of forms leaves its window alone.
class TvxCustomEdit : public TvxCustomEditContainer,
                      public IvxRepositoryItemFollower,
                      public IvxEditTextEntry,
                      public IActionTarget,
                      public IvxSkinSupport {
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
  TvxCustomEditProperties* GetActivePropertiesOfEdit() { return ResolveActiveProperties(); }
  TvxEditRepositoryItem* RepositoryItem() const { return repositoryItem_; }
  void SetRepositoryItem(TvxEditRepositoryItem* item);
  virtual bool CanUseRepositoryItem(TvxEditRepositoryItem* item);
  TvxEditDataBinding* DataBinding() const { return dataBinding_.get(); }
  IvxCustomInnerEdit* InnerEdit() const { return innerEdit_; }

  // IvxRepositoryItemFollower.
  void ItemRemoved(TvxEditRepositoryItem* item) override;
  void ItemPropertiesChanged(TvxEditRepositoryItem* item) override;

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

  // What a text editor does with its text; a plain editor has none.
  // Whether a new display text may be applied (refused here).
  virtual bool IsDisplayTextAcceptable(const String&) { return false; }
  // The edit value taken again from the text shown (nothing here).
  virtual void SynchronizeEditValueFromText() {}
  // The edit value a display value stands for; empty here.
  virtual void NormalizeEditValue(const Variant& display, Variant& value, bool editingFormat) { value = Variant(); }
  // The display value of an edit value: the active properties' answer.
  virtual void PrepareDisplayValue(const Variant& value, Variant& display, bool focused);

  virtual Variant GetDefaultEditValue() { return Null(); }
  virtual void ResetToDefaultValue() { SetEditValue(GetDefaultEditValue()); }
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

  // In-place mode: the inner control asks it whether Tab stays in the
  // edit. Made in place here; descendants answer true in other states too.
  virtual bool IsInplaceMode() { return inplaceMode_; }
  // Made in place, inside a host: what "in place" means everywhere else.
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
  // The same for any editor changed since entry: the stored value where a
  // data storage holds it, else the value at entry.
  void RestoreEnteredValue();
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
  virtual bool IsDefaultButtonShortCut(uint16_t key, TShiftState shift);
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
  // The inherited answer; an allowed size gives way, outside loading, to
  // the one auto size computes.
  bool CanChangeSize(int& width, int& height) override;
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
  void FilterInnerControlMessage(TvxInnerMessage& message) override;
  // OnFocusChanged, then the check of a closing modal form, only when
  // being focused with the application active really changed.
  void FocusStateChanged() override;
  // A window made while the focus is inside hands it to the inner control.
  void CreateContainerHandle() override;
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
  void HandleCopyMessage(TMessage& m);
  void HandleCutMessage(TMessage& m);
  void HandlePasteMessage(TMessage& m);
  void HandleDialogCharMessage(TMessage& m);
  void HandleHintShowMessage(TMessage& m);
  void HandleShowingChangedMessage(TMessage& m);
  void HandleEnterMessage(TMessage& m);
  // The inner edit's table's handlers.
  bool InnerKeepsOwnClipboard() const;
  void InnerCut(TvxInnerMessage& m);
  void InnerPaste(TvxInnerMessage& m);
  void InnerUndo(TvxInnerMessage& m);
  void InnerContextMenu(TvxInnerMessage& m);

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
  // The content parameters worked out once at construction; an in-place
  // edit lays every view data out with them (a host makes many of them).
  const TvxEditContentParams* CachedContentParams() const { return contentParams_.get(); }
  // Lays the view info out for the whole control with the mouse at p.
  using TvxCustomEditContainer::CalculateViewInfo;
  virtual void CalculateViewInfo(TPoint p, int buttonCode, TShiftState shift, bool keepPressed);
  void RecalculateAtCursor();
  TvxCustomEditViewInfo* GetViewInfo() const;
  // The button the left mouse button went down on, -1 none; forgotten
  // when the edit loses the mouse capture.
  int PressedButtonIndex() const { return pressedButtonIndex_; }
  void SetPressedButtonIndex(int index) { pressedButtonIndex_ = index; }
  // The themed parent background shows behind the edit.
  virtual bool NeedsParentBackground() { return false; }
  // dc is the device context of one of the edit's own item buttons (none
  // here).
  virtual bool OwnsPaintDC(HDC) { return false; }
  // Bound to a data storage and painted as a copy of its data.
  virtual bool NeedsDataCopyPaint();
  // Paints the stored value, not the edited one, on the canvas of a copy.
  virtual void PaintDataCopy();
  // Focused, or the active control of the edit's form is the edit or its
  // inner control.
  virtual bool HasFocusWithin();
  // wnd is a window inside the edit.
  virtual bool IsOwnWindow(HWND wnd);
  bool IsTransparentDrawn() { return !inplaceMode_ && transparent_; }
  bool RecalculateState(TPoint p, int buttonCode, bool mouseEvent, TShiftState shift) override;
  void CalculateViewInfo(TPoint p, bool hotTrackAllowed) override;
  TRect GetBorderExtent() override;
  int GetPainterEditState() override;
  TvxContainerStyleValues GetUnsupportedStyleValues() override { return 0xFC00; }
  bool IsNativeStyleActive() override;
  bool IsTransparentBackground() override { return NeedsParentBackground() || IsTransparentDrawn(); }
  void PaintControl() override;
  // Moved, shown or aligned anew: the layout and the mouse state follow at
  // once, not at the next paint.
  void RequestAlign() override;

  TvxEditEditingEvent OnEditing;
  TNotifyEvent PropertiesEvents;
  // In place: the host takes the value.
  TNotifyEvent OnHostPost;

  void Click() override;
  void SetParent(TWinControl* parent) override;
  // Reading turns the properties' change handling off until Loaded.
  void ReadState(TReader& reader) override;
  // A renamed edit reconnects its data.
  void SetName(const String& name) override;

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
  void CacheContentParams();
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
  std::unique_ptr<TvxEditContentParams> contentParams_;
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
