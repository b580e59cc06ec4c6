// The spin editor: a masked editor whose value is a number of its value
// type (a 64-bit integer or a double), stepped by the spin buttons (0
// decrement, 1 increment), by Up and Down, by Page Up and Page Down (the
// large increment) and by the mouse wheel. A held button steps at once,
// again after 400 ms and then every 100 ms on a repeat timer that lives
// while it is held; while a spin key is down the mouse presses no button.
#pragma once

#include <memory>

#include "editors/vxMaskEdit.h"
#include "editors/vxTextEditView.h"
#include "editors_ext/vxSpinEditRules.h"
#include "foundation/vxControls.h"

class TvxCustomSpinEditProperties : public TvxCustomMaskEditProperties {
 public:
  explicit TvxCustomSpinEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  static TvxCustomEditPropertiesClass ClassInfo();
  void Assign(const TPersistent* source) override;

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
  // Integers until a value type is assigned.
  TvxSpinEditValueType ValueType() const { return valueTypeAssigned_ ? valueType_ : vtInt; }
  bool ValueTypeAssigned() const { return valueTypeAssigned_; }
  void SetValueType(TvxSpinEditValueType value);

  // The step of a spin kind; another kind raises EvdException.
  double GetIncrement(int kind) const { return vxSpinIncrement(kind, increment_, largeIncrement_); }
  // The bounds in the value type and what a step beyond them does.
  TvxSpinRange Range() const;
  bool HasNumericValue() override { return true; }
  TvxCustomEditViewInfoClass GetEditViewInfoClass() override;
  void ValidateDisplayValueFor(Variant& value, String& message, bool& error, TvxCustomEdit* edit) override;

 private:
  bool canEdit_ = true;
  bool circular_ = false;
  bool exceptionOnInvalidInput_ = false;
  double increment_ = 1.0;
  double largeIncrement_ = 10.0;
  bool useCtrlIncrement_ = false;
  TvxSpinEditValueType valueType_ = vtInt;
  bool valueTypeAssigned_ = false;
};

class TvxSpinEditProperties : public TvxCustomSpinEditProperties {
 public:
  explicit TvxSpinEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo())
      : TvxCustomSpinEditProperties(owner, cls) {}
  static TvxCustomEditPropertiesClass ClassInfo();
};

// The spin buttons draw arrows: left for the decrements, right for the
// increments, two heads for the fast ones.
class TvxSpinEditViewInfo : public TvxCustomTextEditViewInfo {
 protected:
  void DrawButtonContent(TvxCanvas* canvas, int index, const TRect& content, TColor textColor,
                         TColor backgroundColor, bool shifted) override;
};

class TvxCustomSpinEdit : public TvxCustomMaskEdit {
 public:
  explicit TvxCustomSpinEdit(TComponent* owner, TvxCustomEditClass cls = ClassInfo(), bool inplace = false);
  ~TvxCustomSpinEdit() override;
  static TvxCustomEditClass ClassInfo();

  TvxCustomSpinEditProperties* ActiveProperties() {
    return static_cast<TvxCustomSpinEditProperties*>(ResolveActiveProperties());
  }
  // The kind's increment, rounded half to even for integers.
  virtual double GetSpinIncrement(int kind);
  // The value in the value type: while focused (and readText) the text
  // when it reads as a number, otherwise the edit value; 0 held inside the
  // bounds when neither is a number.
  virtual TvxSpinValue GetSpinValue(bool readText = true);
  Variant Value() { return ToVariant(GetSpinValue()); }
  // Anything but a number is ignored.
  virtual void SetSpinValue(const Variant& value);
  // One step of the kind; False when the range refuses it or the value
  // may not change.
  virtual bool DoSpin(int kind);

  // The repeat timer of the held button, nullptr while none is held.
  TvxTimer* RepeatTimer() const { return repeatTimer_.get(); }
  TvxContainerStyleValues GetUnsupportedStyleValues() override;

 protected:
  void HandleButtonDown(int index) override;
  void HandleButtonUp(int index) override;
  void HandleEditKeyDown(uint16_t& key, TShiftState shift) override;
  void HandleEditKeyUp(uint16_t& key, TShiftState shift) override;
  void HandleEditKeyPress(char& key) override;
  bool HandleMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
  void DoExit() override;

 private:
  static Variant ToVariant(const TvxSpinValue& v) { return v.Type == vtInt ? Variant(static_cast<long long>(v.Int)) : Variant(v.Float); }
  TvxSpinValue ZeroInBounds();
  void HandleRepeatTimer(TObject* sender);
  void StopRepeat();

  std::unique_ptr<TvxTimer> repeatTimer_;
  int capturedButton_ = -1;
  // The spin button a held key shows pressed, plus one; 0 for none.
  int keyPressedButton_ = 0;
};

class TvxSpinEdit : public TvxCustomSpinEdit {
 public:
  explicit TvxSpinEdit(TComponent* owner, bool inplace = false) : TvxCustomSpinEdit(owner, ClassInfo(), inplace) {}
  static TvxCustomEditClass ClassInfo();
  TvxSpinEditProperties* Properties() const {
    return static_cast<TvxSpinEditProperties*>(TvxCustomEdit::Properties());
  }
};

// The spin editor's module: its properties class in the registries.
void vxSpinEditInitialize();
void vxSpinEditFinalize();
