// The spin editor: a masked editor whose value is a number of its value
// type (a 64-bit integer or a double), stepped by the spin buttons (0
// decrement, 1 increment, 2 and 3 the fast ones), by Up and Down, by Page
// Up and Page Down (the large increment) and by the mouse wheel. A held
// button steps at once, again after 400 ms and then every 100 ms on a
// repeat timer that lives while it is held; while a spin key is down the
// button it stands for shows pressed and the mouse presses no button.
//
// The time editor spins through the same machinery: the virtual
// operations of both classes are where it differs (what a step is, where
// the value comes from, what a range does at its bounds).
#pragma once

#include <memory>

#include "editors/vxEditViewData.h"
#include "editors/vxMaskEdit.h"
#include "editors/vxTextEditView.h"
#include "editors_ext/vxSpinEditRules.h"
#include "foundation/vxControls.h"

class TvxCustomSpinEditProperties;

// Supplies the value of a text that is no number: clearing error gives
// value; errorText is what validation reports otherwise.
using TvxSpinEditGetValueEvent =
    std::function<void(TObject* sender, const String& text, Variant& value, String& errorText, bool& error)>;

// The spin buttons' settings; each change reaches the owning properties.
class TvxSpinEditButtons : public TPersistent {
 public:
  explicit TvxSpinEditButtons(TvxCustomSpinEditProperties* owner) : owner_(owner) {}
  const char* ClassName() const override { return "TvxSpinEditButtons"; }
  static TClass ClassInfo();
  void Assign(const TPersistent* source) override;

  TvxSpinEditButtonsPosition Position() const { return position_; }
  void SetPosition(TvxSpinEditButtonsPosition value);
  bool ShowFastButtons() const { return showFastButtons_; }
  void SetShowFastButtons(bool value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);

 private:
  void Changed();

  TvxCustomSpinEditProperties* const owner_;
  TvxSpinEditButtonsPosition position_ = sbpVert;
  bool showFastButtons_ = false;
  bool visible_ = true;
};

// Besides the text editor's flags: whether ValueType is the properties'
// own (else it follows the default-values provider).
class TvxSpinEditPropertiesValues : public TvxTextEditPropertiesValues {
 public:
  using TvxTextEditPropertiesValues::TvxTextEditPropertiesValues;
  const char* ClassName() const override { return "TvxSpinEditPropertiesValues"; }
  static TClass ClassInfo();
  void Assign(const TPersistent* source) override;
  void ClearAssignedFlags() override;

  bool ValueType() const { return valueType_; }
  void SetValueType(bool value);

 private:
  bool valueType_ = false;
};

class TvxCustomSpinEditProperties : public TvxCustomMaskEditProperties {
 public:
  // The editor these properties make: TvxSpinEdit.
  TvxCustomEditClass GetEditControlClass() override;
  explicit TvxCustomSpinEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  static TvxCustomEditPropertiesClass ClassInfo();
  void Assign(const TPersistent* source) override;

  TvxSpinEditButtons* SpinButtons() const { return spinButtons_.get(); }
  bool CanEdit() const { return canEdit_; }
  void SetCanEdit(bool value);
  bool Circular() const { return circular_; }
  void SetCircular(bool value);
  double Increment() const { return increment_; }
  void SetIncrement(double value);
  double LargeIncrement() const { return largeIncrement_; }
  void SetLargeIncrement(double value);
  // Validation reports a text that is no number or a value beyond the
  // bounds; without it such a text gives way to the last value, and a
  // value beyond the bounds to the nearer bound.
  bool ExceptionOnInvalidInput() const { return exceptionOnInvalidInput_; }
  void SetExceptionOnInvalidInput(bool value);
  // The spin keys spin only while Ctrl is held.
  bool UseCtrlIncrement() const { return useCtrlIncrement_; }
  void SetUseCtrlIncrement(bool value);
  TvxSpinEditPropertiesValues* AssignedValues() const {
    return static_cast<TvxSpinEditPropertiesValues*>(TvxCustomEditProperties::AssignedValues());
  }
  // The own value once assigned; else what the default-values provider's
  // field holds (a float field floats; a standalone editor's provider
  // holds integers), and floats without a provider.
  TvxSpinEditValueType ValueType() const;
  bool ValueTypeAssigned() const { return AssignedValues()->ValueType(); }
  void SetValueType(TvxSpinEditValueType value);

  // The step of a spin kind; another kind raises EvdException.
  double GetIncrement(int kind) const { return vxSpinIncrement(kind, increment_, largeIncrement_); }
  // The bounds in the value type (GetMinValueVariant, GetMaxValueVariant)
  // and what a step beyond them does.
  TvxSpinRange Range() const;

  // A text as a number of the value type (Null when it is none).
  bool TextToValue(const String& text, Variant& value) const;
  // The value type's own limit on one side: the Int64 range, or
  // -1.7E+308..1.7E+308.
  Variant GetTypeLimit(bool isMinimum) const { return ValueVariant(vxSpinTypeLimit(ValueType(), isMinimum)); }
  // A double in a value type: unchanged for doubles; for integers rounded
  // half to even, a value beyond the Int64 range taking the nearer limit.
  static TvxSpinValue RoundToValueType(TvxSpinEditValueType type, double value) {
    return vxSpinRoundToValueType(type, value);
  }
  // A number in a value type: an integer exactly, a double rounded
  // (RoundToValueType); the second form in the value type of these
  // properties.
  static TvxSpinValue CastToValueType(const Variant& number, TvxSpinEditValueType type);
  Variant CastToValueType(const Variant& number) const { return ValueVariant(CastToValueType(number, ValueType())); }
  // A number (a BCD as well) in the value type; anything else as it is.
  Variant ConvertToValueType(const Variant& value) const;
  // No value, or an empty text, is 0; then in the value type.
  virtual Variant NormalizeValue(const Variant& value) const;
  // A number beyond an active bound gives that bound; anything else stays.
  Variant ClampToBounds(const Variant& value);
  // A string or a number that reads as a number of the value type, no
  // value, an empty text or a date; converted into the value type by
  // NormalizeEditValue when it is valid (nullptr: not wanted).
  bool IsEditValueValid(const Variant& value) override { return CheckEditValue(value, nullptr); }
  bool CheckEditValue(const Variant& value, Variant* normalized);
  // The side (-1 below, 1 above) of a number the value type cannot hold;
  // 0 for any other value.
  int BeyondValueType(const Variant& value) const;
  // 0 held inside the bounds, as the editor shows it.
  Variant GetEmptyEditValue() override;
  // A step beyond a bound stops there when the range is limited, and is
  // refused when it is not (unless Circular wraps it around).
  virtual bool IsRangeLimited() const { return true; }
  TvxSpinRangeBehaviour GetRangeBehaviour() const { return vxSpinRangeBehaviour(circular_, IsRangeLimited()); }
  // MaxValue and MinValue in the value type; a bound not assigned is the
  // type's limit.
  virtual Variant GetMaxValueVariant() const { return ValueVariant(BoundsInType().Max); }
  virtual Variant GetMinValueVariant() const { return ValueVariant(BoundsInType().Min); }
  // A spun value keeps the selection (the time editor's item) instead of
  // putting the caret at the end.
  virtual bool KeepsSelectionOnSpin() const { return false; }

  // Whether a text is read as a number of the value type (the time
  // editor's is a time).
  virtual bool CanSpin() { return true; }

  bool HasNumericValue() override { return true; }
  bool IsTextBased(bool flag) override { return ProviderFormatsNumber(flag); }
  // A text that is no number of the value type is refused; one beyond the
  // bounds becomes the plain text of its number, which validation then
  // forces into the bounds.
  bool PrepareTextValue(Variant& value, bool editing) override;
  TvxCustomEditViewDataClass GetViewDataClass() override;
  TvxCustomEditViewInfoClass GetEditViewInfoClass() override;
  void ValidateDisplayValueFor(Variant& value, String& message, bool& error, TvxCustomEdit* edit) override;

  TvxSpinEditGetValueEvent OnGetValue;

 protected:
  // The edit buttons follow the spin buttons' settings first.
  void FirePropertiesChanged() override;

 private:
  static Variant ValueVariant(const TvxSpinValue& v) {
    return v.Type == vtInt ? Variant(static_cast<long long>(v.Int)) : Variant(v.Float);
  }
  TvxSpinRange BoundsInType() const;

  std::unique_ptr<TvxSpinEditButtons> spinButtons_;
  bool canEdit_ = true;
  bool circular_ = false;
  bool exceptionOnInvalidInput_ = false;
  double increment_ = 1.0;
  double largeIncrement_ = 10.0;
  bool useCtrlIncrement_ = false;
  TvxSpinEditValueType valueType_ = vtInt;
};

class TvxSpinEditProperties : public TvxCustomSpinEditProperties {
 public:
  explicit TvxSpinEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo())
      : TvxCustomSpinEditProperties(owner, cls) {}
  static TvxCustomEditPropertiesClass ClassInfo();
};

// Lays the spin buttons out by their position (vxSpinButtonBounds), with
// the theme's spin parts; a button a held spin key stands for shows
// pressed, and meanwhile the mouse presses none.
class TvxSpinEditViewData : public TvxCustomTextEditViewData {
 public:
  using TvxCustomTextEditViewData::TvxCustomTextEditViewData;
  const char* ClassName() const override { return "TvxSpinEditViewData"; }

  // The text editor's pass, then the theme states of the buttons' parts.
  void FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode, TShiftState shift,
                    TvxCustomEditViewInfo& viewInfo, bool keepPressed) override;
  void SetButtonBounds(TvxCanvas* canvas, TvxCustomEditViewInfo& viewInfo, int index, TRect& free) override;
  void SetupButtonViewInfo(TvxCanvas* canvas, TvxCustomEditViewInfo& viewInfo, int index, TRect& free) override;
  // After the framework's stretch: the lower of a pair one over the other
  // as wide as the upper, every button seen only within the editor, and
  // the themed pair's parting line.
  void StretchButtons(TvxCustomEditViewInfo& viewInfo, int areaWidth, int extra) override;
  // The layout sets the parts.
  void SetupNativeButtonParts(TvxEditButtonViewInfo&) override {}
  bool CanPressButton(TvxCustomEditViewInfo& viewInfo, int index) override;
  bool IsButtonShownPressed(TvxCustomEditViewInfo& viewInfo, int index) override;
  bool IsButtonWidthFixed(int index) override;

 private:
  int KeyPressedButton();
  TvxSpinEditButtonsPosition Position();
  bool IsLeftSpinButton(int kind);
  // No button but the spin buttons is shown: they take their own places.
  bool ShowsSpinButtonsOnly();
};

// The spin buttons draw arrows (up and down one over the other, else left
// and right, two heads for the fast ones), the theme's spin parts, or the
// skin's spin glyphs.
class TvxSpinEditViewInfo : public TvxCustomTextEditViewInfo {
 public:
  TvxSpinEditButtonsPosition ButtonsPosition = sbpVert;
  // The arrows' size, one for all buttons (the height of an up arrow in
  // half the button area); 0 until the spin buttons are laid out.
  int ArrowSize = 0;
  // The line between the themed spin buttons, from its first point up to
  // (and not with) its last; none while HasDelimiter is false.
  bool HasDelimiter = false;
  TPoint DelimiterFrom, DelimiterTo;

  int GetSkinButtonKind(const TvxEditButtonViewInfo& button) const override;
  // The spin buttons are no parts of their own: -1 inside the border
  // rectangle, -2 outside; the part -1 is the border rectangle.
  int HitTestPart(TPoint p) override;
  TRect GetPartRect(int part) override;
  // Themed, the spin buttons of one pair are parted by a line in the
  // editor's background colour.
  void PaintContents(TvxCanvas* canvas) override;
  void ShiftBy(int dx, int dy) override;

 protected:
  void DrawButtonBorderNative(TvxCanvas* canvas, TvxEditButtonViewInfo& button, TRect& background, TRect& content,
                              TColor& textColor, TColor& backgroundColor) override;
  void DrawButtonBorderFlat(TvxCanvas* canvas, TvxEditButtonViewInfo& button, TRect& background, TRect& content,
                            TColor& textColor, TColor& backgroundColor) override;
  void DrawButtonBorderUltraFlat(TvxCanvas* canvas, TvxEditButtonViewInfo& button, bool office11,
                                 TRect& background, TRect& content, TColor& textColor,
                                 TColor& backgroundColor) override;
  void DrawNativeButtonBackground(TvxCanvas* canvas, TvxEditButtonViewInfo& button, const TRect& r) override;
  void DrawButtonContent(TvxCanvas* canvas, int index, const TRect& content, TColor textColor,
                         TColor backgroundColor, bool shifted) override;

 private:
  bool IsSpinButton(const TvxEditButtonViewInfo& button) const {
    return button.Index >= skDecrement && button.Index <= skFastIncrement;
  }
  uint8_t AdjoiningButtons(const TvxEditButtonViewInfo& button, TvxSpinSide side);
  // Adjoining flat buttons share one edge: a button's face covers its left
  // and upper edges, which its neighbours there draw; its right and lower
  // edges take litEdge when it or a neighbour there is lit (clNone: they
  // stay as drawn).
  void ShareEdges(TvxCanvas* canvas, TvxEditButtonViewInfo& button, TRect& background, TColor litEdge);
};

class TvxCustomSpinEdit : public TvxCustomMaskEdit {
 public:
  explicit TvxCustomSpinEdit(TComponent* owner, TvxCustomEditClass cls = ClassInfo(), bool inplace = false);
  ~TvxCustomSpinEdit() override;
  static TvxCustomEditClass ClassInfo();

  TvxCustomSpinEditProperties* GetActiveProperties() {
    return static_cast<TvxCustomSpinEditProperties*>(ResolveActiveProperties());
  }
  // The kind's increment, rounded half to even for integers.
  virtual double GetSpinIncrement(int kind);
  // The value in the value type. Focused: the text the user typed since
  // the value was last set (readText), else the value held; unfocused, the
  // edit value. 0 held inside the bounds where there is no number.
  virtual TvxSpinValue GetSpinValue(bool readText = true);
  // The text a spun value shows.
  virtual String ValueToDisplayText(const TvxSpinValue& value);
  // The last value accepted, in the value type, and whether the latest
  // text change came from the user rather than a step or code.
  const Variant& InternalValue() const { return internalValue_; }
  bool TypedText() const { return typedText_; }
  Variant Value() { return ToVariant(GetSpinValue()); }
  // Anything but a number is ignored.
  virtual void SetSpinValue(const Variant& value);
  // A text as a number of the value type: no value for an empty text, the
  // number it reads as, or one an OnGetValue handler supplies (the own
  // properties', then the repository item's). Otherwise False with the
  // value held (the internal value) and, with ExceptionOnInvalidInput, the
  // handler's error text or "Invalid numeric value", which raise throws as
  // EvxEditError; a handler's exception is thrown again when raise, else
  // its message is the error text.
  bool ConvertDisplayText(const String& text, bool raise, String& errorText, Variant& value);
  bool HasGetValueHandler();
  // The OnGetValue handlers of a text that is no number, each with the
  // error flag it may clear to supply the value: the own properties', then
  // the repository item's when one is set.
  void FireGetValue(const String& text, Variant& value, String& errorText, bool& error);
  // One step of the kind; False when the range refuses it or the value
  // may not change.
  virtual bool DoSpin(int kind);
  // A step from a value inside the bounds, by the rooms DistanceToBound
  // gives: the value moved, or beyond a bound stopped, wrapped or refused
  // (False) as the range says.
  bool ApplyIncrement(const TvxSpinValue& value, double step, TvxSpinValue& result);
  // The room from a value to the bound below (minimum) or above, without
  // overflowing the value type.
  TvxSpinDistance DistanceToBound(const TvxSpinValue& value, bool minimum);

  // Without CanEdit the focused editor's text is not edited, only spun.
  void ClearSelectedText() override;
  Variant GetEditingValue() override { return ToVariant(GetSpinValue()); }

  // The repeat timer of the held button, nullptr while none is held.
  TvxTimer* RepeatTimer() const { return repeatTimer_.get(); }
  // The spin button a held spin key shows pressed, plus one; 0 for none.
  int KeyPressedButton() const { return keyPressedButton_; }
  TvxContainerStyleValues GetUnsupportedStyleValues() override;

 protected:
  static Variant ToVariant(const TvxSpinValue& v) {
    return v.Type == vtInt ? Variant(static_cast<long long>(v.Int)) : Variant(v.Float);
  }
  // The digits, signs, exponent letter and (for doubles) the decimal
  // separator of a number; the time editor lets its mask judge.
  bool IsCharValidForValue(char c) override;
  void HandleButtonDown(int index) override;
  bool RecalculateState(TPoint p, int buttonCode, bool mouseEvent, TShiftState shift) override;
  // The mouse released anywhere ends the repeat.
  void HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void HandleEditKeyDown(uint16_t& key, TShiftState shift) override;
  void HandleEditKeyUp(uint16_t& key, TShiftState shift) override;
  void HandleEditKeyPress(char& key) override;
  void CutSelectionToClipboard() override;
  void PasteClipboardText() override;
  bool HandleMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
  // A bound moved under a value the user changed takes it along, unless
  // the data can give the value again.
  void HandlePropertiesChange(TObject* sender) override;
  // A focus change (gained or lost) ends the repeat.
  void FocusStateChanged() override;
  void NormalizeEditValue(const Variant& display, Variant& value, bool focused) override;
  void RefreshDisplayValue() override;
  void SynchronizeEditValueFromText() override;
  void HandleInnerEditChange(TObject* sender) override;
  void SetInternalValue(const Variant& value) { internalValue_ = GetActiveProperties()->ConvertToValueType(value); }

 private:
  Variant ZeroInBounds();
  // The value after a step of the kind; False when the range refuses it.
  bool ComputeSpinValue(int kind, TvxSpinValue& result);
  void ClampValueToBounds();
  // Runs f as a change of the text by the user.
  template <class F>
  void AsTyping(F&& f);
  void StartRepeatTimer();
  void HandleRepeatTimer(TObject* sender);
  void StopRepeat();
  void SetKeyPressedButton(int marker);
  bool TextLocked() { return IsFocusedWithInner() && !GetActiveProperties()->CanEdit(); }

  std::unique_ptr<TvxTimer> repeatTimer_;
  int capturedButton_ = -1;
  int keyPressedButton_ = 0;
  Variant internalValue_;
  // The latest text change came from the user (typing, cutting, pasting,
  // clearing); typing_ is raised while such a change is under way.
  bool typedText_ = false;
  bool typing_ = false;
};

class TvxSpinEdit : public TvxCustomSpinEdit {
 public:
  explicit TvxSpinEdit(TComponent* owner, bool inplace = false) : TvxCustomSpinEdit(owner, ClassInfo(), inplace) {}
  static TvxCustomEditClass ClassInfo();
  TvxSpinEditProperties* Properties() const {
    return static_cast<TvxSpinEditProperties*>(TvxCustomEdit::Properties());
  }
};

// A spin editor in a filter row: the comparison and range operators, and
// the text always editable.
class TvxFilterSpinEditHelper : public TvxFilterMaskEditHelper {
 public:
  static TvxCustomFilterEditHelperClass ClassInfo();
  TvxCustomEditClass GetEditorClassForFilter() const override { return TvxSpinEdit::ClassInfo(); }
  void PrepareFilterProperties(TvxCustomEditProperties* properties, const TvxCustomEditProperties& source,
                               bool keep) const override;
  // The kind of filter input: 1, a value typed or spun.
  int GetFilterKind() const { return 1; }
};

// The spin editor's module: its properties class and filter helper in the
// registries.
void vxSpinEditInitialize();
void vxSpinEditFinalize();
