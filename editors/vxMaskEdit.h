// The masked editor: a text editor whose keys, clicks and pastes go to a
// mask edit mode (vxMaskEditModes.h) while a mask is set; without a mask
// it is the text editor. The properties hold the mask and its kind, turn
// a value into the text shown through a formatting mode of their own, and
// refuse a text the mask does not accept.
//
// It is the base of the drop-down editors and of the button, spin, time
// and date editors, whose modes derive from the standard mode.
#pragma once

#include <memory>
#include <vector>

#include "editors/vxMaskEditModes.h"
#include "editors/vxTextEdit.h"

class TvxCustomMaskEdit;

class TvxCustomMaskEditProperties : public TvxCustomTextEditProperties {
 public:
  explicit TvxCustomMaskEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  ~TvxCustomMaskEditProperties() override;
  static TvxCustomEditPropertiesClass ClassInfo();

  // From other mask properties also the mask settings, the mask taken as
  // the source's effective one.
  void Assign(const TPersistent* source) override;

  bool AlwaysShowBlanksAndLiterals() const { return alwaysShowBlanksAndLiterals_; }
  void SetAlwaysShowBlanksAndLiterals(bool value);
  // Stays True while CharCase converts the letters.
  bool CaseInsensitive() const { return caseInsensitive_; }
  void SetCaseInsensitive(bool value);
  // The effective mask: for the standard kind a blank mask gives way to the
  // default-values provider's.
  TvxEditMask GetEditMask() const;
  const TvxEditMask& StoredEditMask() const { return editMask_; }
  // A bad regular expression raises EvxMaskEditError and keeps the old mask.
  void SetEditMask(const TvxEditMask& value);
  bool IgnoreMaskBlank() const { return ignoreMaskBlank_; }
  void SetIgnoreMaskBlank(bool value) { ignoreMaskBlank_ = value; }
  TvxEditMaskKind MaskKind() const { return maskKind_; }
  void SetMaskKind(TvxEditMaskKind value);
  // The text of an empty value under the current mask, as the edit wrote it.
  const String& GetEmptyMaskText() const { return emptyMaskText_; }
  void SetEmptyMaskText(const String& value) { emptyMaskText_ = value; }

  static bool IsBlankMask(const String& text) { return vxIsBlankMask(text); }
  bool IsMasked() const { return !IsBlankMask(GetEditMask()); }
  // A mode of kind for edit (nullptr: a mode that only formats and judges);
  // the time and date editors answer their own modes.
  virtual std::unique_ptr<TvxMaskEditCustomMode> CreateMode(TvxEditMaskKind kind, IvxMaskEditServices* edit);
  TvxMaskModeProperties ModeProperties() const;

  TvxCustomEditClass GetEditControlClass() override;
  void SetCharCase(TEditCharCase value) override;
  void HandleMaxLengthChange() override;
  bool HasLookupItems() override;
  bool IsEditValueValid(const Variant& value) override;
  int GetDisplayFormatOptions() override;
  uint16_t GetSupportedFeatures() override;
  Variant PrepareDisplayValue(const Variant& value, bool focused) override;
  void ValidateDisplayValueFor(Variant& value, String& message, bool& error, TvxCustomEdit* edit) override;

  // A value's text as the mask shows it, with the edit's focus state;
  // unchanged without a mask.
  String FormatValueText(const String& text, bool focused);

 protected:
  void FirePropertiesChanged() override;

 private:
  // The formatting mode for the current kind and mask, made when missing
  // or out of date; nullptr for a blank mask.
  TvxMaskEditCustomMode* FormattingMode();
  // Makes the formatting mode again, of the current kind, and compiles mask
  // into it; none when mask does not compile.
  void CreateFormattingMode(const String& mask);
  bool IsFormattingModeCurrent(const String& mask) const;

  bool alwaysShowBlanksAndLiterals_ = false;
  bool caseInsensitive_ = true;
  TvxEditMask editMask_;
  String emptyMaskText_;
  bool ignoreMaskBlank_ = false;
  TvxEditMaskKind maskKind_ = emkStandard;
  bool maxLengthGuard_ = false;
  std::unique_ptr<TvxMaskEditCustomMode> formattingMode_;
};

// The published rows of the mask properties, shared by the properties
// classes of the editors built on the masked editor.
const std::vector<TPropInfo>& vxMaskEditPublishedProperties();

class TvxMaskEditProperties : public TvxCustomMaskEditProperties {
 public:
  explicit TvxMaskEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo())
      : TvxCustomMaskEditProperties(owner, cls) {}
  static TvxCustomEditPropertiesClass ClassInfo();
};

class TvxCustomMaskEdit : public TvxCustomTextEdit, public IvxMaskEditServices {
 public:
  explicit TvxCustomMaskEdit(TComponent* owner, TvxCustomEditClass cls = ClassInfo(), bool inplace = false);
  ~TvxCustomMaskEdit() override;
  static TvxCustomEditClass ClassInfo();

  TvxCustomMaskEditProperties* GetActiveProperties() {
    return static_cast<TvxCustomMaskEditProperties*>(ResolveActiveProperties());
  }
  TvxMaskEditCustomMode* Mode() const { return mode_.get(); }
  bool IsMasked() { return GetActiveProperties()->IsMasked(); }
  String GetEmptyMaskText();
  String GetTextForLookup() override;
  bool ApplyTextFromLookup(const String& text) override;
  void InsertTextAtCaret(const String& text) override;
  bool IsPlainTextEditable() { return CanEditText(); }

  // The selection as the text edit has it; a plain setter lets the mode
  // highlight the character at the new caret.
  int GetSelectionStart() const override;
  int GetSelectionLength() const override;
  void SetSelectionStart(int start) override;
  void SetSelectionLength(int length) override;
  // A descendant's say on a typed character for a 1-based position: it may
  // change the character, and NUL refuses it.
  bool IsCharAllowedAt(char&, int) override { return true; }

  void HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void HandleMouseMove(TShiftState shift, int x, int y) override;
  void HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DblClick() override;

 protected:
  bool CanEditText() override;
  // Whether text set from outside is laid into the mask.
  virtual bool CanApplyMaskToText() { return true; }
  virtual void StoreWindowTextAsValue();

  void SetEditingValue(const Variant& v) override;
  void NormalizeEditValue(const Variant& display, Variant& value, bool focused) override;
  void RefreshDisplayValue() override;
  void HandleInnerEditChange(TObject* sender) override;
  void HandlePropertiesChange(TObject* sender) override;
  void HandleEditKeyDown(uint16_t& key, TShiftState shift) override;
  void HandleEditKeyPress(char& key) override;
  void DoEnter() override;
  void CutSelectionToClipboard() override;
  void PasteClipboardText() override;
  // A selection the mode did not make: the character under the caret is
  // highlighted.
  void HandleInnerSelectionChange() override;
  // The native edit undid its last change: the mode takes the text.
  void AfterInnerUndo() override { HandOverWindowText(); }
  void Loaded() override;
  // With a mask an activation by key hooks nothing: the native edit does
  // not redraw until the mode has laid the text out.
  void HookInnerEditWindowProc() override;
  void UnhookInnerEditWindowProc() override;

 private:
  // IvxMaskEditServices.
  TvxMaskModeProperties GetMaskProperties() const override;
  bool IsInnerEditMissing() const override;
  bool HasWindow() const override;
  String GetWindowText() const override;
  void ApplyValidatedDisplayValue(const String& text) override;
  bool IsEditing() const override;
  String PrepareDisplayValue() const override;
  void AssignEditValue(const String& value) override;
  int GetCaretPosition() const override;
  void SetSelectionStartGuarded(int start) override;
  void SetSelectionLengthGuarded(int length) override;
  bool ShiftFlag() const override { return shiftFlag_; }
  void SetShiftFlag(bool value) override { shiftFlag_ = value; }
  void SimulateKeyDown(TvxMaskEditKey key) override;
  void SimulateChar(char c) override;
  void SimulateText(const String& text) override;
  void Beep() override { MessageBeep(0); }
  using TvxCustomTextEdit::ApplyValidatedDisplayValue;
  using TvxCustomTextEdit::AssignEditValue;

  TvxCustomMaskEdit* Self() const { return const_cast<TvxCustomMaskEdit*>(this); }
  // The native edit's own handling of a key, past every handler here.
  void NativeKeyDown(uint16_t key);
  void RecreateMode(TvxEditMaskKind kind);
  // The properties' mask (already read) goes into the mode.
  void ApplyNewMask(const String& mask);
  // The mode takes the properties' letter case.
  void ApplyCharCase();
  void HandOverWindowText();
  void UpdateLookupText();

  // Raised while the edit moves the caret for the mode.
  bool modeCaretGuard_ = false;
  std::unique_ptr<TvxMaskEditCustomMode> mode_;
  bool shiftFlag_ = false;
  // The display text without the mask's literals and blanks.
  String lookupText_;
  TvxEditEchoMode modeEchoMode_ = eemNormal;
};

class TvxMaskEdit : public TvxCustomMaskEdit {
 public:
  explicit TvxMaskEdit(TComponent* owner, bool inplace = false) : TvxCustomMaskEdit(owner, ClassInfo(), inplace) {}
  static TvxCustomEditClass ClassInfo();
  TvxMaskEditProperties* GetProperties() const {
    return static_cast<TvxMaskEditProperties*>(TvxCustomEdit::Properties());
  }
};

// The masked editor's module: its properties class in the registries.
// A masked editor in a filter row: the comparison operators without the
// like-type ones, which only an unmasked text may have (the properties
// decide that: see AllowedFilterOperatorsFor).
class TvxFilterMaskEditHelper : public TvxFilterTextEditHelper {
 public:
  static TvxCustomFilterEditHelperClass ClassInfo();
  TvxCustomEditClass GetEditorClassForFilter() const override { return TvxMaskEdit::ClassInfo(); }
  TvxFilterOperators GetAllowedFilterOperators(TvxValueTypeClass type, bool extended) const override;
  // The set for these properties: the like-type operators too when they
  // have no mask and the value type holds text.
  TvxFilterOperators AllowedFilterOperatorsFor(const TvxCustomEditProperties* properties, TvxValueTypeClass type,
                                               bool extended) const;
  // The text helper's preparation, then the extended regular-expression
  // mode for a regular-expression mask, and the text selected on entry
  // only when unmasked.
  void PrepareFilterProperties(TvxCustomEditProperties* properties, const TvxCustomEditProperties& source,
                               bool keep) const override;
};

void vxMaskEditInitialization();
void vxMaskEditFinalization();
