// The spin editor: its properties, its value in the value type, the steps
// of the buttons and keys, the repeat timer of a held button and the class
// descriptions.
#include "editors_ext/vxSpinEdit.h"

#include "editors/vxEditConsts.h"
#include "platform/FormStreams.h"

namespace {

// The editor style values of the button's look: ButtonStyle,
// ButtonTransparency and GradientButtons.
constexpr TvxContainerStyleValues kButtonStyleValues = (1 << 10) | (1 << 11) | (1 << 13);

// A held button's first repeat comes after this, the later ones after
// kRepeatInterval.
constexpr unsigned kRepeatDelay = 400;
constexpr unsigned kRepeatInterval = 100;

}  // namespace

// --- Properties --------------------------------------------------------------------------

TvxCustomSpinEditProperties::TvxCustomSpinEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomMaskEditProperties(owner, cls) {
  for (int i = skDecrement; i <= skIncrement; ++i) Buttons()->AddButton()->SetKind(bkGlyph);
}

void TvxCustomSpinEditProperties::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxCustomSpinEditProperties*>(source);
  if (!other) {
    TvxCustomMaskEditProperties::Assign(source);
    return;
  }
  BeginPropertiesUpdate();
  TvxCustomMaskEditProperties::Assign(source);
  if (other->valueTypeAssigned_) SetValueType(other->valueType_);
  SetCanEdit(other->canEdit_);
  SetCircular(other->circular_);
  SetExceptionOnInvalidInput(other->exceptionOnInvalidInput_);
  SetIncrement(other->increment_);
  SetLargeIncrement(other->largeIncrement_);
  SetUseCtrlIncrement(other->useCtrlIncrement_);
  EndPropertiesUpdate(true);
}

void TvxCustomSpinEditProperties::SetCanEdit(bool value) {
  if (canEdit_ == value) return;
  canEdit_ = value;
  SignalChange();
}

void TvxCustomSpinEditProperties::SetCircular(bool value) {
  if (circular_ == value) return;
  circular_ = value;
  SignalChange();
}

void TvxCustomSpinEditProperties::SetExceptionOnInvalidInput(bool value) {
  if (exceptionOnInvalidInput_ == value) return;
  exceptionOnInvalidInput_ = value;
  SignalChange();
}

void TvxCustomSpinEditProperties::ValidateDisplayValueFor(Variant& value, String& message, bool& error,
                                                         TvxCustomEdit* edit) {
  auto* spinEdit = dynamic_cast<TvxCustomSpinEdit*>(edit);
  if (!error && spinEdit) {
    const TvxSpinRange range = Range();
    TvxSpinValue v;
    const String text = VarIsNull(value) ? String() : value.AsString();
    if (text.empty()) {
      v = spinEdit->GetSpinValue();
    } else if (!vxSpinTextToValue(text, range.Type, v)) {
      if (exceptionOnInvalidInput_) {
        error = true;
        message = vxFetchResString(vxSSpinEditInvalidNumericValue);
      }
      v = spinEdit->GetSpinValue(false);
    }
    auto less = [&](const TvxSpinValue& a, const TvxSpinValue& b) {
      return range.Type == vtInt ? a.Int < b.Int : a.Float < b.Float;
    };
    const bool below = less(v, range.Min), above = less(range.Max, v);
    if (!error && (below || above)) {
      if (exceptionOnInvalidInput_) {
        error = true;
        message = vxFetchResString(vxSEditValueOutOfBounds);
      } else {
        v = below ? range.Min : range.Max;
      }
    }
    if (!error) value = Variant(v.Type == vtInt ? String(IntToStr(v.Int)) : FloatToStr(v.Float));
  }
  TvxCustomMaskEditProperties::ValidateDisplayValueFor(value, message, error, edit);
}

void TvxCustomSpinEditProperties::SetIncrement(double value) {
  if (increment_ == value) return;
  increment_ = value;
  SignalChange();
}

void TvxCustomSpinEditProperties::SetLargeIncrement(double value) {
  if (largeIncrement_ == value) return;
  largeIncrement_ = value;
  SignalChange();
}

void TvxCustomSpinEditProperties::SetUseCtrlIncrement(bool value) {
  if (useCtrlIncrement_ == value) return;
  useCtrlIncrement_ = value;
  SignalChange();
}

void TvxCustomSpinEditProperties::SetValueType(TvxSpinEditValueType value) {
  if (valueTypeAssigned_ && valueType_ == value) return;
  valueTypeAssigned_ = true;
  valueType_ = value;
  SignalChange();
}

TvxSpinRange TvxCustomSpinEditProperties::Range() const {
  const TvxCustomEditPropertiesValues* assigned = AssignedValues();
  return vxSpinRange(ValueType(), assigned->MinValue(), GetMinValue(), assigned->MaxValue(), GetMaxValue(),
                     vxSpinRangeBehaviour(circular_, true));
}

TvxCustomEditViewInfoClass TvxCustomSpinEditProperties::GetEditViewInfoClass() {
  return []() -> std::unique_ptr<TvxCustomEditViewInfo> { return std::make_unique<TvxSpinEditViewInfo>(); };
}

// --- View info ---------------------------------------------------------------------------

void TvxSpinEditViewInfo::DrawButtonContent(TvxCanvas* canvas, int index, const TRect& content, TColor textColor,
                                            TColor backgroundColor, bool shifted) {
  TvxEditButtonViewInfo& button = *Button(index);
  // A skin paints the button's face; the arrow goes over it.
  if (UsesSkin || index > skFastIncrement || vxIsGlyphNonEmpty(button.Glyph))
    TvxCustomTextEditViewInfo::DrawButtonContent(canvas, index, content, textColor, backgroundColor, shifted);
  if (index > skFastIncrement || vxIsGlyphNonEmpty(button.Glyph)) return;
  const TvxArrowDirection direction = vxIsIncreasingSpinKind(index) ? adRight : adLeft;
  const bool fast = index >= skFastDecrement;
  TRect r = shifted ? vxShiftedRect(content, 1, 1) : content;
  canvas->PushSavedDC();
  canvas->IntersectClipWithRect(content);
  auto draw = [&](int offset, TColor color) {
    const TRect a = vxShiftedRect(r, offset, offset);
    const TvxStandardLookAndFeelPainter& painter = TvxStandardLookAndFeelPainter::Painter();
    if (!fast) return painter.PaintArrow(canvas, a, direction, color);
    const int half = a.Width() / 2;
    painter.PaintArrow(canvas, TRect(a.Left, a.Top, a.Left + half + 1, a.Bottom), direction, color);
    painter.PaintArrow(canvas, TRect(a.Left + half - 1, a.Top, a.Right, a.Bottom), direction, color);
  };
  if (UsesSkin || button.Data.State != ebstDisabled) {
    draw(0, textColor);
  } else {
    draw(1, clBtnHighlight);
    draw(0, clBtnShadow);
  }
  canvas->PopSavedDC();
}

// --- Editor ------------------------------------------------------------------------------

TvxCustomSpinEdit::TvxCustomSpinEdit(TComponent* owner, TvxCustomEditClass cls, bool inplace)
    : TvxCustomMaskEdit(owner, cls, inplace) {
  TvxCustomEdit::AssignEditValue(Variant(0));
}

TvxCustomSpinEdit::~TvxCustomSpinEdit() = default;

double TvxCustomSpinEdit::GetSpinIncrement(int kind) {
  TvxCustomSpinEditProperties* p = ActiveProperties();
  const double step = p->GetIncrement(kind);
  return p->ValueType() == vtInt ? double(vxSpinRoundToValueType(vtInt, step).Int) : step;
}

TvxSpinValue TvxCustomSpinEdit::ZeroInBounds() {
  const TvxSpinRange r = ActiveProperties()->Range();
  if (r.Min.AsDouble() > 0) return r.Min;
  if (r.Max.AsDouble() < 0) return r.Max;
  return r.Type == vtInt ? TvxSpinValue::OfInt(0) : TvxSpinValue::OfFloat(0);
}

TvxSpinValue TvxCustomSpinEdit::GetSpinValue(bool readText) {
  const TvxSpinEditValueType type = ActiveProperties()->ValueType();
  TvxSpinValue v;
  if (readText && HasFocusWithin() && vxSpinTextToValue(GetDisplayText(), type, v)) return v;
  const Variant value = GetEditValue();
  if (VarIsStr(value) && vxSpinTextToValue(value.AsString(), type, v)) return v;
  if (VarIsNumeric(value))
    return type == vtInt ? vxSpinRoundToValueType(vtInt, value.AsDouble()) : TvxSpinValue::OfFloat(value.AsDouble());
  if (VarIsOrdinal(value) && type == vtInt) return TvxSpinValue::OfInt(value.AsInt64());
  return ZeroInBounds();
}

void TvxCustomSpinEdit::SetSpinValue(const Variant& value) {
  if (!VarIsNumeric(value) || !ActiveProperties()->IsEditValueValid(value)) return;
  TvxCustomEdit::AssignEditValue(value);
}

bool TvxCustomSpinEdit::DoSpin(int kind) {
  TvxCustomSpinEditProperties* p = ActiveProperties();
  if (!p->CanModify() || !AskEditPermission()) return false;
  TvxSpinValue next;
  if (!vxSpinStep(p->Range(), GetSpinValue(), kind, GetSpinIncrement(kind), next)) return false;
  const String oldText = GetDisplayText();
  SetSpinValue(ToVariant(next));
  const String text = GetDisplayText();
  if (text == oldText) return false;
  SetModifiedAfterEnter(true);
  SetSelectionStart(int(text.size()));
  SetSelectionLength(0);
  return true;
}

void TvxCustomSpinEdit::HandleButtonDown(int index) {
  TvxCustomMaskEdit::HandleButtonDown(index);
  if (keyPressedButton_ != 0) return;
  StopRepeat();
  if (index < skDecrement || index > skFastIncrement) return;
  capturedButton_ = index;
  DoSpin(index);
  repeatTimer_ = std::make_unique<TvxTimer>(nullptr);
  repeatTimer_->SetInterval(kRepeatDelay);
  repeatTimer_->SetOnTimer([this](TObject* sender) { HandleRepeatTimer(sender); });
}

void TvxCustomSpinEdit::HandleButtonUp(int index) {
  StopRepeat();
  TvxCustomMaskEdit::HandleButtonUp(index);
}

void TvxCustomSpinEdit::HandleRepeatTimer(TObject*) {
  if (capturedButton_ < 0) return;
  repeatTimer_->SetInterval(kRepeatInterval);
  DoSpin(capturedButton_);
}

void TvxCustomSpinEdit::StopRepeat() {
  capturedButton_ = -1;
  keyPressedButton_ = 0;
  repeatTimer_.reset();
}

void TvxCustomSpinEdit::DoExit() {
  StopRepeat();
  TvxCustomMaskEdit::DoExit();
}

namespace {

// The spin kind of a key, -1 for another key.
int SpinKindOfKey(uint16_t key) {
  switch (key) {
    case VK_UP: return skIncrement;
    case VK_DOWN: return skDecrement;
    case VK_PRIOR: return skFastIncrement;
    case VK_NEXT: return skFastDecrement;
    default: return -1;
  }
}

}  // namespace

void TvxCustomSpinEdit::HandleEditKeyDown(uint16_t& key, TShiftState shift) {
  // With UseCtrlIncrement the spin keys spin only while Ctrl is held.
  const int kind =
      !ActiveProperties()->UseCtrlIncrement() || (shift & ssCtrl) != 0 ? SpinKindOfKey(key) : -1;
  if (kind < 0) {
    StopRepeat();
    TvxCustomMaskEdit::HandleEditKeyDown(key, shift);
    return;
  }
  if (ModifiedAfterEnter() || AskEditPermission()) {
    keyPressedButton_ = kind + 1;
    DoSpin(kind);
  }
  key = 0;
}

void TvxCustomSpinEdit::HandleEditKeyUp(uint16_t& key, TShiftState shift) {
  TvxCustomMaskEdit::HandleEditKeyUp(key, shift);
  if (SpinKindOfKey(key) >= 0) StopRepeat();
}

void TvxCustomSpinEdit::HandleEditKeyPress(char& key) {
  if (key == '.' || key == ',') key = FormatSettings().DecimalSeparator;
  TvxCustomSpinEditProperties* p = ActiveProperties();
  if (!vxSpinIsCharValidForValue(key, p->ValueType(), p->CanEdit(), false, {})) {
    key = 0;
    MessageBeep(0);
    return;
  }
  TvxCustomMaskEdit::HandleEditKeyPress(key);
}

bool TvxCustomSpinEdit::HandleMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  if (TvxCustomMaskEdit::HandleMouseWheel(shift, wheelDelta, mousePos)) return true;
  if (wheelDelta == 0 || !CanUseMouseWheel(shift)) return false;
  DoSpin(wheelDelta > 0 ? skIncrement : skDecrement);
  return true;
}

TvxContainerStyleValues TvxCustomSpinEdit::GetUnsupportedStyleValues() {
  return TvxCustomMaskEdit::GetUnsupportedStyleValues() & ~kButtonStyleValues;
}

// --- Class descriptions ------------------------------------------------------------------

TvxCustomEditPropertiesClass TvxCustomSpinEditProperties::ClassInfo() {
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomSpinEditProperties", TvxCustomMaskEditProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<TvxCustomSpinEditProperties>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

TvxCustomEditPropertiesClass TvxSpinEditProperties::ClassInfo() {
  using P = TvxCustomSpinEditProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxSpinEditProperties", TvxCustomSpinEditProperties::ClassInfo(),
      [] {
        std::vector<TPropInfo> rows = vxMaskEditPublishedProperties();
        rows.push_back(BooleanProp<P>("CanEdit", &P::CanEdit, &P::SetCanEdit, true));
        rows.push_back(StoredWhen<P>(FloatProp<P>("Increment", &P::Increment, &P::SetIncrement),
                                  [](const P& p) { return p.Increment() != 1.0; }));
        rows.push_back(StoredWhen<P>(FloatProp<P>("LargeIncrement", &P::LargeIncrement, &P::SetLargeIncrement),
                                  [](const P& p) { return p.LargeIncrement() != 10.0; }));
        rows.push_back(
            BooleanProp<P>("ExceptionOnInvalidInput", &P::ExceptionOnInvalidInput, &P::SetExceptionOnInvalidInput, false));
        rows.push_back(BooleanProp<P>("UseCtrlIncrement", &P::UseCtrlIncrement, &P::SetUseCtrlIncrement, false));
        rows.push_back(StoredWhen<P>(EnumProp<P>("ValueType", &P::ValueType, &P::SetValueType, -1, {"vtInt", "vtFloat"}),
                                  [](const P& p) { return p.ValueTypeAssigned(); }));
        return rows;
      }(),
      [](TPersistent* owner) { return std::make_unique<TvxSpinEditProperties>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

TvxCustomEditClass TvxCustomSpinEdit::ClassInfo() {
  static const TvxEditClassInfo info("TvxCustomSpinEdit", TvxCustomMaskEdit::ClassInfo(), {}, {},
                                     TvxCustomSpinEditProperties::ClassInfo(),
                                     [](TComponent* owner) { return new TvxCustomInnerTextEdit(owner); });
  return &info;
}

TvxCustomEditClass TvxSpinEdit::ClassInfo() {
  static const TvxEditClassInfo info(
      "TvxSpinEdit", TvxCustomSpinEdit::ClassInfo(),
      {ObjectProp<TvxSpinEdit>("Properties", &TvxSpinEdit::Properties)},
      [](TComponent* owner) { return new TvxSpinEdit(owner); }, TvxSpinEditProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomInnerTextEdit(owner); });
  return &info;
}

void vxSpinEditInitialize() {
  RegisterPersistentClasses({TvxSpinEditProperties::ClassInfo()});
  vxRegisteredEditPropertiesList().Register(TvxSpinEditProperties::ClassInfo(),
                                            vxFetchResString(svxSEditRepositorySpinItem));
}

void vxSpinEditFinalize() { vxRegisteredEditPropertiesList().Unregister(TvxSpinEditProperties::ClassInfo()); }
