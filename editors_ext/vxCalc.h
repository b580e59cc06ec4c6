// The calculator control: the 27 buttons of the calculator's arithmetic
// (vxCalcEngine) drawn with the control's painter and pressed with the
// mouse and the keyboard. It shows no number itself: the number it works
// on is the text of its host, reached through GetDisplayText and
// SetDisplayText, which a host overrides.
//
// The calculator editor is such a host: a popup editor of a floating-point
// value whose drop-down window holds a calculator working on the editor's
// own text.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>

#include "editors/vxPopupEdit.h"
#include "editors_ext/vxCalcEngine.h"
#include "foundation/vxControlsBase.h"
#include "foundation/vxLookAndFeelPainters.h"

// One button: where it is, how it shows and its caption.
struct TvxButtonInfo {
  TRect Bounds;
  bool Down = false;    // shown pressed
  bool Grayed = false;  // shown disabled, and the mouse does not press it
  TvxCalcButtonKind Kind = cbNone;
  String Text;
};
using TCalcButtons = std::array<TvxButtonInfo, kvxCalcButtonCount>;

using TvxCalcButtonClickEvent = std::function<void(TObject* sender, TvxCalcButtonKind& button)>;
using TvxCalcHidePopupEvent = std::function<void(TObject* sender, int reason)>;

class TvxCustomCalculator : public TvxControl, public TvxCalcEngine {
 public:
  explicit TvxCustomCalculator(TComponent* owner);
  const char* ClassName() const override { return "TvxCustomCalculator"; }

  // With AutoFontSize the buttons and their font grow with the control;
  // without, the buttons are two lines of the font high.
  bool AutoFontSize() const { return autoFontSize_; }
  void SetAutoFontSize(bool value);
  // bsSingle gives a sunken edge (none in a popup).
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value);
  bool ShowFocusRect() const { return showFocusRect_; }
  void SetShowFocusRect(bool value);
  bool IsPopup() const { return isPopup_; }

  // Sizes the keypad for the client area, then lays it out.
  void CalcSize();
  // Places the buttons, resets their captions and looks, and resets the
  // arithmetic: the memory and the pending operation are forgotten.
  void CalcLayout();
  const TvxCalcLayout& Layout() const { return layout_; }
  const TvxButtonInfo& Button(TvxCalcButtonKind kind) const { return buttons_[kind]; }
  // The button at a client point (cbNone between buttons).
  TvxCalcButtonKind ButtonAt(int x, int y) const;
  TvxCalcButtonKind HotButton() const { return hotButton_; }
  TvxCalcButtonKind PressedButton() const { return pressedButton_; }
  TvxCalcButtonKind KeyButton() const { return keyButton_; }

  void CopyToClipboard();
  void PasteFromClipboard();

  // The painter the buttons are drawn with: the standard one here; a host
  // gives its own.
  virtual TvxLookAndFeelPainterClass GetPainter();
  virtual void HidePopup(TObject* sender, int reason);

  TvxCalcButtonClickEvent OnButtonClick;
  TNotifyEvent OnDisplayChange;
  TNotifyEvent OnResult;
  TvxCalcHidePopupEvent OnHidePopup;

 protected:
  // The arithmetic's hooks.
  void ButtonClicking(TvxCalcButtonKind& button) override;
  void DisplayChanged() override;
  void ResultShown() override;
  void MemoryChanged() override;
  void Beep() override;

  void AdjustWindowParams(TCreateParams& params) override;
  void BuildWindow() override;
  void PaintControl() override;
  void HandleResize() override;
  void HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void HandleMouseMove(TShiftState shift, int x, int y) override;
  void HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void NotifyMouseLeave(TControl* control) override;
  bool CanFocusOnClick() override;
  void FocusStateChanged() override;
  void FontPropertyChanged() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyUp(uint16_t& key, TShiftState shift) override;
  void KeyPress(char& key) override;
  void EnabledChanged() override;

  bool isPopup_ = false;
  TvxCalcButtonKind keyButton_ = cbNone;

 private:
  void UpdateMemoryButtons();
  void InvalidateButton(TvxCalcButtonKind kind);
  void PaintButton(TvxLookAndFeelPainterClass painter, TvxCanvas* canvas, const TvxButtonInfo& b);
  void PressKeyButton(TvxCalcButtonKind kind);
  TvxButtonState ButtonState(TvxCalcButtonKind kind);

  TvxCalcLayout layout_;
  TCalcButtons buttons_;
  bool autoFontSize_ = true;
  TBorderStyle borderStyle_ = bsNone;
  bool showFocusRect_ = true;
  TvxCalcButtonKind hotButton_ = cbNone;
  TvxCalcButtonKind pressedButton_ = cbNone;
  bool tracking_ = false;
  bool sizing_ = false;
};

class TvxCustomCalcEdit;

// The calculator in a calculator editor's drop-down window: its display is
// the editor's text. Enter closes the popup taking the result, Escape
// clears and cancels (the editor gives its text back), Alt+Up, Alt+Down
// and F4 close it as a toggle.
class TvxPopupCalculator : public TvxCustomCalculator {
 public:
  explicit TvxPopupCalculator(TComponent* owner);
  const char* ClassName() const override { return "TvxPopupCalculator"; }

  TvxCustomCalcEdit* Edit() const { return edit_; }
  void SetEdit(TvxCustomCalcEdit* edit) { edit_ = edit; }
  // Forgets the key that pressed a button, so that the first key in the
  // open popup presses its button even when it is the one that last closed
  // it.
  void ResetKeyButton() { keyButton_ = cbNone; }

  String GetDisplayText() override;
  // Writes the editor's text when the editor may be edited.
  void SetDisplayText(const String& text) override;
  // The skin of the editor's view, else the painter its look-and-feel
  // draws push buttons with.
  TvxLookAndFeelPainterClass GetPainter() override;

 protected:
  void LockChanges(bool lock, bool changed) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(char& key) override;

 private:
  TvxCustomCalcEdit* edit_ = nullptr;
};

// The text editor's assigned flags and Precision.
class TvxCalcEditPropertiesValues : public TvxTextEditPropertiesValues {
 public:
  using TvxTextEditPropertiesValues::TvxTextEditPropertiesValues;
  const char* ClassName() const override { return "TvxCalcEditPropertiesValues"; }
  void Assign(const TPersistent* source) override;
  void ClearAssignedFlags() override;

  bool Precision() const { return precision_; }
  void SetPrecision(bool value);

 private:
  bool precision_ = false;
};

TClass TvxCalcEditPropertiesValuesClass();

class TvxCustomCalcEditProperties : public TvxCustomPopupEditProperties {
 public:
  // The editor these properties make: TvxCalcEdit.
  TvxCustomEditClass GetEditControlClass() override;
  explicit TvxCustomCalcEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  static TvxCustomEditPropertiesClass ClassInfo();
  // From other calculator properties the calculator settings as well, the
  // precision only when the source has one assigned.
  void Assign(const TPersistent* source) override;

  bool BeepOnError() const { return beepOnError_; }
  void SetBeepOnError(bool value);
  // The own precision once assigned, else the default-values provider's
  // (15 without one); 16 and above read 15.
  int Precision() const;
  bool PrecisionAssigned() const { return AssignedValues()->Precision(); }
  void SetPrecision(int value);
  TvxCalcEditPropertiesValues* AssignedValues() const {
    return static_cast<TvxCalcEditPropertiesValues*>(TvxCustomEditProperties::AssignedValues());
  }
  // Typing "=" in the calculator closes the popup taking the result.
  bool QuickClose() const { return quickClose_; }
  void SetQuickClose(bool value);
  bool ScientificFormat() const { return scientificFormat_; }
  void SetScientificFormat(bool value);
  bool UseThousandSeparator() const { return useThousandSeparator_; }
  void SetUseThousandSeparator(bool value);

  bool HasNumericValue() override { return true; }
  bool PopupSetsEditValue() override { return true; }
  bool CanShrinkPopupToFit() override { return false; }
  bool UsesThousandSeparator(bool) override { return useThousandSeparator_ && !scientificFormat_; }
  bool IsTextBased(bool flag) override { return ProviderFormatsNumber(flag); }
  bool PrepareTextValue(Variant&, bool) override { return true; }
  bool IsEditValueValid(const Variant& value) override;
  // Clears an error reported before, then runs the mask's checks and the
  // validation handlers.
  void ValidateDisplayValueFor(Variant& value, String& message, bool& error, TvxCustomEdit* edit) override;
  Variant PrepareDisplayValue(const Variant& value, bool focused) override;

 private:
  bool beepOnError_ = true;
  int precision_ = 15;
  bool quickClose_ = false;
  bool scientificFormat_ = false;
  bool useThousandSeparator_ = false;
};

class TvxCalcEditProperties : public TvxCustomCalcEditProperties {
 public:
  explicit TvxCalcEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo())
      : TvxCustomCalcEditProperties(owner, cls) {}
  static TvxCustomEditPropertiesClass ClassInfo();
};

class TvxCustomCalcEdit : public TvxCustomPopupEdit {
 public:
  explicit TvxCustomCalcEdit(TComponent* owner, TvxCustomEditClass cls = ClassInfo(), bool inplace = false);
  ~TvxCustomCalcEdit() override;
  static TvxCustomEditClass ClassInfo();

  TvxCustomCalcEditProperties* GetActiveProperties() {
    return static_cast<TvxCustomCalcEditProperties*>(ResolveActiveProperties());
  }
  TvxPopupCalculator* Calculator() const { return calculator_; }
  // 0 for no value.
  double Value();
  void SetValue(double value);

  Variant GetEditingValue() override;
  // A locale format change shows the value again in the display format
  // (ReapplyDisplayFormat); the properties are not told of a change.
  void ReapplyDisplay() override { ReapplyDisplayFormat(); }
  // The data binding shows the value again; entering and leaving the
  // editor run it too.
  void ReapplyDisplayFormat();

 protected:
  // The text without the thousand separators read as a double; Null for
  // an empty text or one that is no number.
  void NormalizeEditValue(const Variant& display, Variant& value, bool focused) override;
  bool IsCharValidForValue(char c) override;
  void HandleEditKeyPress(char& key) override;
  void PasteClipboardText() override;
  bool CanShowPopup() override;
  void CreatePopupWindow() override;
  void PreparePopup() override;
  void ApplyPopupWindowSettings() override;
  void PopupWindowShown(TObject* sender) override;
  void PopupWindowClosed(TObject* sender) override;
  void HandlePropertiesChange(TObject* sender) override;
  void DoEnter() override;
  void DoExit() override;

 private:
  friend class TvxPopupCalculator;
  // The calculator writes the text: only when the editor may be edited.
  void ApplyCalculatorText(const String& text);
  void HandleCalculatorTab(uint16_t& key, TShiftState shift) { HandleEditKeyDown(key, shift); }

  // Owned by the editor as one of its components, a part it makes itself
  // (a form stream leaves it out).
  TvxPopupCalculator* calculator_ = nullptr;
  String textBeforePopup_;
  bool modifiedBeforePopup_ = false;
};

class TvxCalcEdit : public TvxCustomCalcEdit {
 public:
  explicit TvxCalcEdit(TComponent* owner, bool inplace = false)
      : TvxCustomCalcEdit(owner, ClassInfo(), inplace) { Constructed(); }
  static TvxCustomEditClass ClassInfo();
  TvxCalcEditProperties* Properties() const {
    return static_cast<TvxCalcEditProperties*>(TvxCustomEdit::Properties());
  }
};

// A calculator editor in a filter row: the comparison and range
// operators, and "=" closes the calculator.
class TvxFilterCalcEditHelper : public TvxFilterMaskEditHelper {
 public:
  static TvxCustomFilterEditHelperClass ClassInfo();
  TvxCustomEditClass GetEditorClassForFilter() const override { return TvxCalcEdit::ClassInfo(); }
  void PrepareFilterProperties(TvxCustomEditProperties* properties, const TvxCustomEditProperties& source,
                               bool keep) const override;
};

// The calculator editor's module: its properties class and filter helper
// in the registries.
void vxCalcEditInitialize();
void vxCalcEditFinalize();
