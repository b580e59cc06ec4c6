// The text editor: an editor whose editing area is a native single-line
// edit inside its container. The edit value and the text shown are kept
// apart and converted through the text properties; typed text, the
// selection, the clipboard and the maximum length go through the editor,
// and the keys and the wheel move through the lookup items.
//
// TvxCustomInnerTextEdit is the native edit inside (vxTextEditInner.cpp);
// the editor reaches it only through IvxCustomInnerEdit and
// IvxInnerTextEdit, which its helper answers. TvxCustomTextEdit is the
// base of every text-based editor (vxTextEdit.cpp), TvxTextEdit the
// published one.
#pragma once

#include <memory>

#include "editors/vxEdit.h"
#include "editors/vxTextEditLookup.h"
#include "editors/vxTextEditProperties.h"
#include "editors/vxTextEditView.h"
#include "platform/ui/Edit.h"

// Sent to a text editor to replace a range of its text as typing would,
// so the native edit can undo it: lParam is the address of the request.
// The range is selected and replaced, and the caret goes to CaretPos.
constexpr UINT VXM_REPLACETEXT = 0x812C;
struct TvxReplaceTextRequest {
  WideString Text;
  int SelStart = 0;
  int SelLength = 0;
  int CaretPos = 0;
};

// Posted to the native edit by its painting and colouring messages; its
// handler tells of the repaint once the native edit has painted, once for
// however many were pending.
constexpr UINT VXM_INNEREDITPAINTED = 0x812D;

class TvxCustomTextEdit;
class TvxCustomInnerTextEdit;

// What a text editor asks of its native edit beyond IvxCustomInnerEdit.
class IvxInnerTextEdit : public IInterface {
 public:
  static constexpr TGUID IID = StringToGUID("{263EBB8D-1EA9-4CAC-8367-ADD74D2A9651}");
  // The native window procedure, past every handler of the editor.
  virtual LRESULT CallNativeWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
  virtual String GetText() = 0;
  // The window text, changed without the editor's own text handling.
  virtual void SetText(const String& text) = 0;
  virtual void ClearSelection() = 0;
  virtual void CopySelection() = 0;
  virtual void SelectAll() = 0;
  virtual int GetSelStart() = 0;
  virtual void SetSelStart(int value) = 0;
  virtual int GetSelLength() = 0;
  virtual void SetSelLength(int value) = 0;
  virtual String GetSelText() = 0;
  virtual void SetSelText(const String& text) = 0;
  virtual int GetLeftmostVisibleCharIndex() = 0;
  virtual bool GetKeyConsumed() = 0;
  virtual void SetKeyConsumed(bool value) = 0;
  virtual bool IsMultiLine() = 0;
  virtual TAlignment GetAlignment() = 0;
  virtual void SetAlignment(TAlignment value) = 0;
  virtual bool GetUseLeftAlignmentOnEditing() = 0;
  virtual void SetUseLeftAlignmentOnEditing(bool value) = 0;
  virtual TvxEditEchoMode GetEchoMode() = 0;
  virtual void SetEchoMode(TvxEditEchoMode value) = 0;
  virtual char GetPasswordChar() = 0;
  virtual void SetPasswordChar(char value) = 0;
  virtual TEditCharCase GetCharCase() = 0;
  virtual void SetCharCase(TEditCharCase value) = 0;
  virtual int GetMaxLength() = 0;
  virtual void SetMaxLength(int value) = 0;
  virtual bool GetAutoSelect() = 0;
  virtual void SetAutoSelect(bool value) = 0;
  virtual TNotifyEvent GetOnSelectionChange() = 0;
  virtual void SetOnSelectionChange(TNotifyEvent handler) = 0;
  // The trail byte of a double-byte character the input method is still
  // delivering; 0 when there is none.
  virtual char GetImePendingChar() { return 0; }
  // false keeps the selection shown while the edit is not focused.
  virtual void SetHideSelection(bool value) {}
  // Typed characters go through the OEM character set and back.
  virtual void SetOEMConvert(bool value) {}
  // What an edit that ignores the two settings does.
  virtual bool GetHideSelection() { return true; }
  virtual bool GetOEMConvert() { return false; }
  // The input method the native edit asks for when focused.
  virtual TImeMode GetImeMode() = 0;
  virtual void SetImeMode(TImeMode value) = 0;
  virtual String GetImeName() = 0;
  virtual void SetImeName(const String& value) = 0;
};

// The text and selection of a native edit before a key, to tell whether
// the key changed anything.
struct TvxCustomInnerTextEditPrevState {
  bool TextSaved = false;
  String Text;
  int SelLength = 0;
  int SelStart = 0;
};

void vxSaveInnerTextEditState(IvxInnerTextEdit& edit, bool saveText, TvxCustomInnerTextEditPrevState& state);
// An edit without a window counts as changed; a change of letter case alone
// does not.
bool vxIsInnerTextEditStateChanged(IvxInnerTextEdit& edit, const TvxCustomInnerTextEditPrevState& state);

// The editor's side of a native edit inside it, answering
// IvxCustomInnerEdit and Interface (IvxInnerTextEdit or an interface
// derived from it) where every native edit answers alike; the text
// editor's and the memo's helpers add what differs. Edit is the native
// edit, a TCustomEdit that keeps container_, keyConsumed_, boundsLock_ and
// onSelectionChange_ for its helper. Owned by the native edit.
template <class Edit, class Interface>
class TvxInnerEditAdapter : public IvxCustomInnerEdit, public Interface {
 public:
  explicit TvxInnerEditAdapter(Edit* edit) : edit_(edit) {}

  // IvxCustomInnerEdit.
  TWinControl* GetInnerControl() override { return edit_; }
  bool HandlesClipboardItself() override { return false; }
  // Focused without selecting its text on the way.
  void SafeSetFocus() override {
    const bool autoSelect = edit_->AutoSelect();
    edit_->SetAutoSelect(false);
    if (edit_->CanFocus()) edit_->SetFocus();
    edit_->SetAutoSelect(autoSelect);
  }
  void AttachToEdit(TvxCustomEdit* edit) override {
    edit_->container_ = edit;
    edit_->SetParent(edit);
  }
  TNotifyEvent GetOnChange() override { return edit_->OnChange; }
  void SetOnChange(TNotifyEvent handler) override { edit_->OnChange = std::move(handler); }
  bool GetReadOnly() override { return edit_->ReadOnly(); }
  void SetReadOnly(bool value) override { edit_->SetReadOnly(value); }
  // Nested: each lock holds the native edit's bounds until its unlock.
  void LockBounds(bool lock) override {
    if (lock)
      ++edit_->boundsLock_;
    else if (edit_->boundsLock_ > 0)
      --edit_->boundsLock_;
  }

  // IvxInnerTextEdit.
  LRESULT CallNativeWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    TMessage m;
    m.Msg = msg;
    m.WParam = wParam;
    m.LParam = lParam;
    edit_->TWinControl::DefaultHandler(m);
    return m.Result;
  }
  void ClearSelection() override {
    if (edit_->HandleAllocated()) CallNativeWindowProc(WM_CLEAR, 0, 0);
  }
  void CopySelection() override {
    if (edit_->HandleAllocated()) CallNativeWindowProc(WM_COPY, 0, 0);
  }
  void SelectAll() override {
    if (edit_->HandleAllocated()) edit_->SelectAll();
  }
  String GetSelText() override { return edit_->SelText(); }
  void SetSelText(const String& text) override { edit_->SetSelText(text); }
  bool GetKeyConsumed() override { return edit_->keyConsumed_; }
  void SetKeyConsumed(bool value) override { edit_->keyConsumed_ = value; }
  TEditCharCase GetCharCase() override { return edit_->CharCase(); }
  void SetCharCase(TEditCharCase value) override { edit_->SetCharCase(value); }
  int GetMaxLength() override { return edit_->MaxLength(); }
  void SetMaxLength(int value) override { edit_->SetMaxLength(value); }
  bool GetAutoSelect() override { return edit_->AutoSelect(); }
  void SetAutoSelect(bool value) override { edit_->SetAutoSelect(value); }
  TNotifyEvent GetOnSelectionChange() override { return edit_->onSelectionChange_; }
  void SetOnSelectionChange(TNotifyEvent handler) override { edit_->onSelectionChange_ = std::move(handler); }
  TImeMode GetImeMode() override { return edit_->ImeMode(); }
  void SetImeMode(TImeMode value) override { edit_->SetImeMode(value); }
  String GetImeName() override { return edit_->ImeName(); }
  void SetImeName(const String& value) override { edit_->SetImeName(value); }

 protected:
  // The editor reads the native edit's text and selection after nearly
  // every message of a keystroke. Where its window exists they are asked
  // through the edit's own message handling, as a message sent on its own
  // thread would be (a container or a host that answers for the edit still
  // does), without a sent message's round of the system's hooks each time.
  String NativeText() {
    String text(size_t(edit_->Perform(WM_GETTEXTLENGTH, 0, 0)), '\0');
    if (text.empty()) return text;
    text.resize(size_t(edit_->Perform(WM_GETTEXT, WPARAM(text.size() + 1), LPARAM(text.data()))));
    return text;
  }
  int NativeSelStart() {
    DWORD start = 0, end = 0;
    edit_->Perform(EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return int(start);
  }
  int NativeSelLength() {
    DWORD start = 0, end = 0;
    edit_->Perform(EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return int(end - start);
  }

  Edit* edit_;
};

// The text editor's side of its native edit: the text, the selection held
// still while an input method delivers a character, and the settings kept
// on the native edit's window.
class TvxCustomInnerTextEditHelper : public TvxInnerEditAdapter<TvxCustomInnerTextEdit, IvxInnerTextEdit> {
 public:
  using TvxInnerEditAdapter::TvxInnerEditAdapter;

  String GetText() override;
  void SetText(const String& text) override;
  int GetSelStart() override;
  void SetSelStart(int value) override;
  int GetSelLength() override;
  void SetSelLength(int value) override;
  int GetLeftmostVisibleCharIndex() override;
  bool IsMultiLine() override { return false; }
  TAlignment GetAlignment() override;
  void SetAlignment(TAlignment value) override;
  bool GetUseLeftAlignmentOnEditing() override;
  void SetUseLeftAlignmentOnEditing(bool value) override;
  TvxEditEchoMode GetEchoMode() override;
  void SetEchoMode(TvxEditEchoMode value) override;
  char GetPasswordChar() override;
  void SetPasswordChar(char value) override;
  char GetImePendingChar() override { return imeState_ == 2 ? imePendingChar_ : 0; }
  void SetHideSelection(bool value) override;
  void SetOEMConvert(bool value) override;
  bool GetHideSelection() override;
  bool GetOEMConvert() override;

 private:
  friend class TvxCustomInnerTextEdit;
  // The native edit's table's handlers.
  void InnerMayScroll(TvxInnerMessage& m);
  void InnerMaySelect(TvxInnerMessage& m);
  void InnerClear(TvxInnerMessage& m);
  void InnerReplaceSel(TvxInnerMessage& m);
  // While an input method delivers a character (2: the lead byte of a
  // double-byte one is still to come, 1: the last byte), the selection is
  // read and written here, so that a search between the bytes sees it
  // stand still.
  int imeState_ = 0;
  char imePendingChar_ = 0;
  int imeSelStart_ = 0;
  int imeSelLength_ = 0;
};

// The native single-line edit inside a text editor. It draws no frame and
// no background of its own (the editor paints them), keeps left, right
// and password settings on its window, and while unfocused paints its
// text in the editor's alignment when it edits left-aligned. Keys, the
// wheel, focus and the mouse reach the editor through the container's
// inner-control link.
class TvxCustomInnerTextEdit : public TCustomEdit,
                               public IvxContainerInnerControl,
                               public IvxInnerEditProvider,
                               public IActionTarget {
 public:
  explicit TvxCustomInnerTextEdit(TComponent* owner);
  ~TvxCustomInnerTextEdit() override;
  const char* ClassName() const override { return "TvxCustomInnerTextEdit"; }

  TWinControl* GetControl() override { return this; }
  TWinControl* GetControlContainer() override;
  IvxCustomInnerEdit* GetHelper() override { return &helper_; }
  IvxInnerTextEdit* TextEdit() { return &helper_; }

  void SetBounds(int left, int top, int width, int height) override;
  void Dispatch(TMessage& message) override;
  // An action the native edit does not carry out goes to the editor's
  // data binding.
  bool ExecuteAction(TBasicAction* action) override;
  bool UpdateTargetAction(TBasicAction* action) override;
  // A drag over the edit and a drop on it are the editor's, at its points.
  void DragOver(TObject* source, int x, int y, TDragState state, bool& accept) override;
  void DragDrop(TObject* source, int x, int y) override;
  // Left margin 0, right margin 1.
  virtual void ApplyMargins();

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;

 private:
  friend class TvxCustomInnerTextEditHelper;
  friend class TvxInnerEditAdapter<TvxCustomInnerTextEdit, IvxInnerTextEdit>;
  friend class TvxCustomTextEdit;
  TvxCustomTextEdit* TextContainer() const;
  TvxCustomTextEditProperties* ContainerProperties() const;
  // Paints the text in the editor's alignment; false leaves it to the
  // native edit.
  bool PaintAligned(TMessage& message);
  void Recreate();
  void WMEraseBkgnd(TMessage& m);
  void WMNCPaint(TMessage& m);
  void WMPaint(TMessage& m);
  void WMApplyMargins(TMessage& m);
  void EMSetSel(TMessage& m);
  void WMKeyDown(TMessage& m);
  void WMChar(TMessage& m);
  void WMImeChar(TMessage& m);
  void ImeCharDelivered();
  void WMImeComposition(TMessage& m);
  void WMUndo(TMessage& m);
  void WMGetText(TMessage& m);
  void WMGetTextLength(TMessage& m);
  bool IsForeignPasswordRequest() const;

  TvxCustomInnerTextEditHelper helper_{this};
  TvxCustomEdit* container_ = nullptr;
  TAlignment alignment_ = taLeftJustify;
  TvxEditEchoMode echoMode_ = eemNormal;
  char passwordChar_ = 0;
  bool useLeftAlignmentOnEditing_ = true;
  bool keyConsumed_ = false;
  // Above 0, SetBounds leaves the window where it is.
  int boundsLock_ = 0;
  TNotifyEvent onSelectionChange_;
};

// The base of every text-based editor.
class TvxCustomTextEdit : public TvxCustomEdit, public IvxFormatChangeObserver {
 public:
  explicit TvxCustomTextEdit(TComponent* owner, TvxCustomEditClass cls = ClassInfo(), bool inplace = false);
  ~TvxCustomTextEdit() override;
  static TvxCustomEditClass ClassInfo();

  TvxCustomTextEditProperties* GetActiveProperties() {
    return static_cast<TvxCustomTextEditProperties*>(ResolveActiveProperties());
  }
  // The native edit, nullptr without one.
  IvxInnerTextEdit* QueryInnerTextEdit() const;
  // The lookup data, nullptr when the properties name none.
  IvxTextEditLookupData* QueryLookupData() const { return lookupData_.get(); }
  TvxCustomTextEditViewInfo* GetTextEditViewInfo() const {
    return dynamic_cast<TvxCustomTextEditViewInfo*>(GetViewInfo());
  }
  TvxTextEditingStyle EditingStyle() { return GetActiveProperties()->GetEditingStyle(); }

  bool BeepOnEnter() const { return beepOnEnter_; }
  void SetBeepOnEnter(bool value) { beepOnEnter_ = value; }
  bool InLookupTextMode() const { return lookupTextMode_; }
  // The native edit is what the user sees and types in.
  bool HasTextArea() override;
  // Auto size measures the text on one line, whatever the width.
  TvxEditSizeProperties GetAutoSizeConstraints() override;
  // A new value is a new text; scroll bars that follow the native edit may
  // have moved its selection.
  void NotifyEditValueChange() override;
  void SyncScrollBarsWithInner(bool paramsOnly) override;
  // Public as every control's, for the message tables of descendants.
  void Dispatch(TMessage& message) override;
  void FilterInnerControlMessage(TvxInnerMessage& message) override;
  // The inner edit's messages the edit follows (scrolling, selection,
  // focus, painting), before the filtering of the editor base.
  virtual void HandleInnerEditMessage(TvxInnerMessage& message);
  // The edit's window or one inside it, or a window the notification
  // listener owns.
  bool IsOwnWindow(HWND wnd) override;
  // The undo step of the text: the value held on enter comes back through
  // the data binding.
  virtual void RevertEditValue() { RevertThroughDataBinding(); }

  // --- Value and text ---
  String GetDisplayText() override;
  Variant GetEditingValue() override;
  void RefreshDisplayValue() override;
  void SynchronizeEditValueFromText() override;
  // Through the properties' text check, and the edit permission for a
  // change of the user's; an accepted text is shown and becomes the value.
  bool IsDisplayTextAcceptable(const String& text) override;
  // The display value is the text; descendants parse it.
  void NormalizeEditValue(const Variant& display, Variant& value, bool) override { value = display; }
  // A text that does not come from typing (WM_SETTEXT, the lookup data):
  // offered to IsDisplayTextAcceptable.
  virtual bool ApplyTextFromLookup(const String& text) { return IsDisplayTextAcceptable(text); }
  virtual String GetTextForLookup() { return GetDisplayText(); }
  // With the editor's leave, the native edit shows the text and the
  // editor is modified since entry.
  virtual void AssignTextIfEditable(const String& text);
  // IvxFormatChangeObserver.
  void FormatChanged() override { ReapplyDisplay(); }
  virtual void ReapplyDisplay();

  // The native edit is painted again, whatever the validation answers.
  bool ValidateOnFormClose() override;
  // In place, the caret starts at the text's start, or all is selected
  // with AutoSelect.
  void ActivateInplace(std::unique_ptr<TvxCustomEditData>& data) override;

  // --- Selection and clipboard ---
  int GetSelectionStart();
  int GetSelectionLength();
  void SetSelectionStart(int value);
  void SetSelectionLength(int value);
  void SetSelection(int start, int length);
  String GetSelectedText();
  void SelectAllText() override;
  virtual void ClearSelectedText();
  // Inserts text at the caret in place of the selection, within the
  // maximum length and the lookup rules; refused text changes nothing.
  virtual void InsertTextAtCaret(const String& text);
  // Inserted as typed by the user; with post, an editor not in place and
  // not focused stores its text as the value and posts it.
  void ApplyTypedText(const String& text, bool post) override;
  // The text inserting text at the caret would give, and the caret after
  // it; false when the insertion is refused.
  virtual bool PrepareInsertedText(const String& text, String& newText, int& caret);

  // The character index of the caret in the native edit (0 without one).
  int FindCaretCharIndex();

  // --- Lookup items ---
  int GetItemIndex();
  // The object kept with the current lookup item; nullptr without one.
  virtual TObject* GetSelectedItemObject();
  void SetItemIndex(int index);
  virtual void LeaveLookupTextMode();

 protected:
  // Without a window the text is the edit value's, as the window would
  // answer: a form read before any window is made keeps its text.
  String ReadText() override;
  virtual bool CanEditText();
  // A lookup item's text is being put into the editor.
  bool StoringLookupValue() const { return storingLookupValue_; }
  bool IsModificationAllowed() override { return EditingStyle() != tesNoText; }
  void SetEditingValue(const Variant& v) override;
  // A free text that is none of the lookup items is announced first.
  void SetEditingValueKeepModified(const Variant& v) override;
  // OnNewLookupDisplayText of the edit's own properties, then of the
  // repository item's.
  virtual void FireNewLookupDisplayText(const String& text);
  void ApplyValidatedDisplayValue(const Variant& v) override;
  void ValidateDisplayValue(Variant& value, String& message, bool& error) override;
  void HandleInnerEditChange(TObject* sender) override;
  void HandlePropertiesChange(TObject* sender) override;
  void Loaded() override;
  // The text shown follows changed properties: a list-bound editor drops
  // a text that is no longer one of its items.
  virtual void SynchronizeDisplayValue();
  // Not in place, and no data storage gives the defaults.
  bool IsStandaloneDataMode() { return !IsEmbeddedEditor() && !IsDataStorageBound(); }
  // Runs InputHook where a value with bounds may need holding to them.
  virtual void EvaluateInputHook();
  // Editors with numeric or date bounds hold the value to them here.
  virtual void InputHook() {}
  void PlaceInnerEdit() override;
  // A native text edit takes the editor's look through
  // ApplyInnerEditAppearance; any other inner control the container's way.
  void ApplyStyleToInnerControl() override;
  // A password shown without a character of its own takes the system's
  // glyph or '*' by the look in force: the native edit's window is made
  // again for it first.
  void ApplyStyleToControl(TObject* sender) override;
  // The colour and font of the native edit, with its bounds held: a new
  // font must not move it out of the place the editor gave it.
  virtual void ApplyInnerEditAppearance();
  // Without a text area the native edit is clipped away and the view
  // paints the text.
  TvxWindowRegion CalcChildClipArea(const TRect& bounds, TControl* child) override;
  // The native edit wants characters; in place, Tab too (it moves between
  // cells) unless Ctrl is held, and every key while embedded or while the
  // editor's popup is open.
  LRESULT InnerDialogCodes(TWinControl* inner, LRESULT own) override;
  void InnerClicked(TWinControl* inner, bool twice) override;
  // The height of a "Wg" line in the font.
  virtual int MeasureLineHeight();
  // Lays the window text out in the view info and repaints.
  void RecalculateTextLayout() override;
  bool IsCharValidForValue(char ch) override;
  bool IsEditingKey(uint16_t key, TShiftState shift) override;
  bool IsEditingChar(char ch) override;
  bool HandlesKeysInternally() override { return true; }
  void HandleEditKeyDown(uint16_t& key, TShiftState shift) override;
  void HandleEditKeyPress(char& key) override;
  bool HandleMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
  void CopySelectionToClipboard() override;
  void CutSelectionToClipboard() override;
  void PasteClipboardText() override;
  void DoExit() override;
  // During an activation by key the native edit does not take the focus
  // message (it would select by its own AutoSelect); it is sent again,
  // without selecting, once the activation is over.
  void UnhookInnerEditWindowProc() override;
  void CallInnerEditWindowProc(TMessage& message) override;
  // The lookup's choice becomes the edit value.
  virtual void SelectLookupItem();
  virtual bool CanNavigateLookup(int) { return false; }
  // A key or the wheel is stepping through the lookup items.
  bool SteppingLookup() const { return steppingLookup_; }
  // A lookup index as the lookup's key, and back (-1: none).
  virtual Variant ItemIndexToValue(int index) { return Variant(index); }
  virtual Variant LookupItemToEditValue(int index);
  virtual int ValueToItemIndex(const Variant& key) { return int(key.AsInteger()); }
  // The native edit's selection-change event (nothing here).
  virtual void HandleInnerSelectionChange() {}
  // After the native edit undid its last change (nothing here).
  virtual void AfterInnerUndo() {}
  // Scrolling first, else a selection change, against what was seen last.
  void CheckSelectionChange();
  // The text of the native edit scrolled (remembers its first visible
  // character), its selection or its text changed, it was repainted; the
  // edit-notification listener hears of each.
  virtual void NotifyScrolled();
  virtual void NotifySelectionChanged();
  virtual void NotifyTextChanged();
  virtual void NotifyAppearanceUpdated();

 private:
  friend class TvxCustomInnerTextEdit;
  // The native edit's table's handlers.
  void InnerMayScroll(TvxInnerMessage& m);
  void InnerMaySelect(TvxInnerMessage& m);
  void HandleCommandMessage(TMessage& m);
  void InnerTextChanged(TMessage& m);
  void InnerScrolled(TMessage& m);
  void InnerFocusEntered(TvxInnerMessage& m);
  void InnerFocusLeft(TvxInnerMessage& m);
  void InnerPainting(TvxInnerMessage& m);
  void InnerPainted(TvxInnerMessage& m);
  void InnerUndoing(TvxInnerMessage& m);
  void InnerClear(TvxInnerMessage& m);
  void InnerReplaceSel(TvxInnerMessage& m);
  bool HasLookupItems() { return lookupData_ && GetActiveProperties()->HasLookupItems(); }
  void SetLookupTextMode(bool value);
  // Moves the current lookup item; false when the key or wheel is not a
  // move.
  void MoveLookup(TvxEditGoDirection direction);
  bool TypeIntoLookup(char& key);
  void WMSetText(TMessage& m);
  void ReplaceTextRequested(TMessage& m);
  void WMGetText(TMessage& m);
  void WMGetTextLength(TMessage& m);
  void WMClear(TMessage& m);
  void WMSetFocus(TMessage& m);
  void HookedInnerSetFocus(TMessage& m);
  String WindowTextForCaller();

  bool beepOnEnter_ = true;
  bool lookupTextMode_ = false;
  bool settingText_ = false;
  bool refreshingDisplay_ = false;
  bool placing_ = false;
  bool storingLookupValue_ = false;
  bool steppingLookup_ = false;
  bool textRequest_ = false;
  // The properties' input method values last given to the editor: a value
  // the editor keeps of its own (read from a form) gives way only to a new
  // one of the properties.
  TImeMode propertiesImeMode_ = imDontCare;
  String propertiesImeName_;
  String savedText_;
  int firstVisibleChar_ = 0;
  int seenSelStart_ = 0;
  int seenSelLength_ = 0;
  // The text at the last change notice of the native edit.
  String notifiedText_;
  std::unique_ptr<TvxCustomTextEditLookupData> lookupData_;
};

// The published single-line text editor.
class TvxTextEdit : public TvxCustomTextEdit {
 public:
  explicit TvxTextEdit(TComponent* owner, bool inplace = false) : TvxCustomTextEdit(owner, ClassInfo(), inplace) {}
  static TvxCustomEditClass ClassInfo();
  TvxTextEditProperties* Properties() const { return static_cast<TvxTextEditProperties*>(TvxCustomEdit::Properties()); }
  bool IsPlainTextEditable() override { return CanEditText(); }
};

// Groups the number in the editor's text anew while it is typed, the caret
// after the same digit; a text that is no number stays as it is.
void vxReformatThousandSeparators(TvxCustomTextEdit& edit);

// The character index of the caret in a single-line edit window: the
// selection's start or end, whichever the caret is drawn at.
int vxFindCaretCharIndex(HWND edit);
