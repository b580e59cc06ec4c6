// The spin editor: its properties, its value in the value type, the steps
// of the buttons and keys, the repeat timer of a held button and the class
// descriptions.
#include "editors_ext/vxSpinEdit.h"

#include <algorithm>

#include "editors/vxEditConsts.h"
#include "editors/vxEditLayout.h"
#include "editors/vxEditPaint.h"
#include "foundation/vdOffice11.h"
#include "foundation/vdThemeManager.h"
#include "foundation/vdUxTheme.h"
#include "foundation/vxGeometry.h"
#include "platform/FormStreams.h"

namespace {

// The editor style values of the button's look: ButtonStyle,
// ButtonTransparency and GradientButtons.
constexpr TvxContainerStyleValues kButtonStyleValues = (1 << 10) | (1 << 11) | (1 << 13);

// A held button's first repeat comes after this, the later ones after
// kRepeatInterval.
constexpr unsigned kRepeatDelay = 400;
// HandleRepeatTimer moves a held button's timer to this interval on its first tick. It spots that
// first tick by the timer's interval still being kRepeatDelay.
constexpr unsigned kRepeatInterval = 100;

}  // namespace

// --- Spin buttons ------------------------------------------------------------------------

void TvxSpinEditButtons::Assign(const TPersistent* source) {
  // Only another spin-buttons object is copied field by field; any other source goes to
  // TPersistent::Assign.
  auto* other = dynamic_cast<const TvxSpinEditButtons*>(source);
  if (!other) return TPersistent::Assign(source);
  // Each setter below calls Changed, which signals the owner. The update bracket on the owner
  // gathers those signals until EndPropertiesUpdate.
  owner_->BeginPropertiesUpdate();
  SetPosition(other->position_);
  SetShowFastButtons(other->showFastButtons_);
  SetVisible(other->visible_);
  owner_->EndPropertiesUpdate(true);
}

// Like the other setters here, an equal value returns early, so assigning the current setting
// raises no change signal.
void TvxSpinEditButtons::SetPosition(TvxSpinEditButtonsPosition value) {
  if (position_ == value) return;
  position_ = value;
  Changed();
}

void TvxSpinEditButtons::SetShowFastButtons(bool value) {
  if (showFastButtons_ == value) return;
  showFastButtons_ = value;
  Changed();
}

void TvxSpinEditButtons::SetVisible(bool value) {
  if (visible_ == value) return;
  visible_ = value;
  Changed();
}

// owner_ is the properties object that made these buttons, so every button setting is reported as
// a change of those properties.
void TvxSpinEditButtons::Changed() { owner_->SignalChange(); }

// --- Properties --------------------------------------------------------------------------

TvxCustomEditClass TvxCustomSpinEditProperties::GetEditControlClass() { return TvxSpinEdit::ClassInfo(); }

// Adds one glyph button for each spin kind from skDecrement through skIncrement.
// FirePropertiesChanged later makes the count match the Visible and ShowFastButtons settings.
TvxCustomSpinEditProperties::TvxCustomSpinEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomMaskEditProperties(owner, cls), spinButtons_(std::make_unique<TvxSpinEditButtons>(this)) {
  for (int i = skDecrement; i <= skIncrement; ++i) Buttons()->AddButton()->SetKind(bkGlyph);
}

// Before the base class fires, the button list is brought to the count that vxSpinButtonCount
// derives from the two spin-button settings.
void TvxCustomSpinEditProperties::FirePropertiesChanged() {
  TvxEditButtons* buttons = Buttons();
  const int wanted = vxSpinButtonCount(spinButtons_->Visible(), spinButtons_->ShowFastButtons());
  if (buttons->Count() != wanted) {
    // The earlier lock state is put back rather than cleared, so a lock held by a caller stays in
    // force after the buttons are added or removed.
    const bool locked = IsUpdateLocked();
    SetChangeNotificationLocked(true);
    while (buttons->Count() < wanted) buttons->AddButton()->SetKind(bkGlyph);
    while (buttons->Count() > wanted) buttons->Delete(0);
    SetChangeNotificationLocked(locked);
  }
  // The base notification runs after the list matches, so listeners only see a button list of the
  // expected size.
  TvxCustomMaskEditProperties::FirePropertiesChanged();
}

// A source that is not spin properties only has its base part copied.
void TvxCustomSpinEditProperties::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxCustomSpinEditProperties*>(source);
  if (!other) {
    TvxCustomMaskEditProperties::Assign(source);
    return;
  }
  // The bracket turns the many setter signals below into one change, ended with
  // EndPropertiesUpdate(true).
  BeginPropertiesUpdate();
  TvxCustomMaskEditProperties::Assign(source);
  // The value type is copied only when the source has one assigned. Otherwise this object keeps
  // deriving its type from the default values provider, as ValueType shows.
  if (other->ValueTypeAssigned()) SetValueType(other->valueType_);
  SetCanEdit(other->canEdit_);
  SetCircular(other->circular_);
  SetExceptionOnInvalidInput(other->exceptionOnInvalidInput_);
  SetIncrement(other->increment_);
  SetLargeIncrement(other->largeIncrement_);
  SetUseCtrlIncrement(other->useCtrlIncrement_);
  spinButtons_->Assign(other->spinButtons_.get());
  // The OnGetValue handler is shared along with the settings, so conversions by either properties
  // object call the same handler.
  OnGetValue = other->OnGetValue;
  EndPropertiesUpdate(true);
}

// Equal values return early and raise no SignalChange, as in the other setters of this class.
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

// A typed text is read as a number; one that is none is reported when asked
// to, and otherwise gives way to the value held, as a value beyond the
// bounds gives way to the nearer bound.
void TvxCustomSpinEditProperties::ValidateDisplayValueFor(Variant& value, String& message, bool& error,
                                                         TvxCustomEdit* edit) {
  // This only works on an edit that is a spin edit and only when no earlier step has flagged an
  // error. In every case the base validation runs afterwards.
  auto* spinEdit = dynamic_cast<TvxCustomSpinEdit*>(edit);
  if (!error && spinEdit) {
    // v starts as the held value. It is replaced only when the text was typed: text a spin step
    // wrote is not parsed again.
    Variant v = spinEdit->InternalValue();
    String errorText;
    // If the typed text fails to convert and ExceptionOnInvalidInput is on, the conversion's
    // message becomes the error. With the flag off, ConvertDisplayText has already fallen back to
    // the held value, so no error is raised.
    if (spinEdit->TypedText() && !spinEdit->ConvertDisplayText(VarToStr(value), false, errorText, v) &&
        exceptionOnInvalidInput_) {
      error = true;
      message = errorText;
    }
    if (!error) {
      // An empty or null result becomes 0 moved into the bounds and the value type. For example,
      // with a minimum of 5 it becomes 5.
      if (VarIsNull(v) || VarIsEmpty(v)) v = ConvertToValueType(ClampToBounds(Variant(0)));
      TvxSpinValue number = CastToValueType(v, ValueType());
      // side is taken before clamping, so the out-of-bounds check below still sees a value that
      // was beyond the range.
      const int side = vxSpinRangeSide(Range(), number);
      // With exceptions off, the number is clamped before it becomes the text. A typed 15 with a
      // maximum of 10 is shown as the text of the clamped value, not as 15.
      if (!exceptionOnInvalidInput_) number = vxSpinClampToRange(Range(), number);
      value = Variant(vxSpinValueText(number));
      // With exceptions on, the value's text is left unclamped and the out-of-bounds message is
      // reported instead.
      if (exceptionOnInvalidInput_ && side != 0) {
        error = true;
        message = vxFetchResString(vxSEditValueOutOfBounds);
      }
    }
  }
  TvxCustomMaskEditProperties::ValidateDisplayValueFor(value, message, error, edit);
}

// The base preparation must succeed first. After that, only editors that can spin check the text
// further.
bool TvxCustomSpinEditProperties::PrepareTextValue(Variant& value, bool editing) {
  if (!TvxCustomMaskEditProperties::PrepareTextValue(value, editing)) return false;
  if (!CanSpin()) return true;
  const String text = Trim(VarToStr(value));
  // Empty text is accepted as it is; NormalizeValue maps it to 0 later.
  if (text.empty()) return true;
  TvxSpinValue v;
  // Text that does not parse in the current value type rejects the whole value.
  if (!vxSpinTextToValue(text, ValueType(), v)) return false;
  // Only a value outside the range has its text rewritten, as the text of the parsed value. Text
  // within the range is left exactly as given.
  if (vxSpinRangeSide(Range(), v) != 0) value = Variant(vxSpinValueText(v));
  return true;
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

// An assigned type wins. Otherwise the provider decides: vtFloat when it holds float values, vtInt
// when not. Without a provider the type is vtFloat.
TvxSpinEditValueType TvxCustomSpinEditProperties::ValueType() const {
  if (ValueTypeAssigned()) return valueType_;
  IvxEditDefaultValuesProvider* provider = DefaultValuesProvider();
  if (!provider) return vtFloat;
  return provider->HoldsFloatValue() ? vtFloat : vtInt;
}

void TvxCustomSpinEditProperties::SetValueType(TvxSpinEditValueType value) {
  // The early return needs the type to be assigned already. Setting the provider-derived type
  // explicitly therefore still marks it assigned, which fixes it against later provider changes.
  if (ValueTypeAssigned() && valueType_ == value) return;
  BeginPropertiesUpdate();
  // The assigned flag is set inside the bracket together with the value, so listeners never see
  // the flag without the new type.
  AssignedValues()->SetValueType(true);
  valueType_ = value;
  SignalChange();
  EndPropertiesUpdate(true);
}

// --- Assigned values ---------------------------------------------------------------------

void TvxSpinEditPropertiesValues::Assign(const TPersistent* source) {
  // The bracket makes the base copy and the ValueType flag arrive as one change.
  BeginPropertiesUpdate();
  TvxTextEditPropertiesValues::Assign(source);
  // The ValueType flag is copied only from another spin values object; other sources copy only the
  // base flags.
  if (auto* other = dynamic_cast<const TvxSpinEditPropertiesValues*>(source)) SetValueType(other->valueType_);
  EndPropertiesUpdate();
}

void TvxSpinEditPropertiesValues::ClearAssignedFlags() {
  BeginPropertiesUpdate();
  TvxTextEditPropertiesValues::ClearAssignedFlags();
  // Clearing the flags returns ValueType to the provider-derived type, because ValueTypeAssigned
  // is read from this flag.
  SetValueType(false);
  EndPropertiesUpdate();
}

// The flag notifies only when it actually changes.
void TvxSpinEditPropertiesValues::SetValueType(bool value) {
  if (valueType_ == value) return;
  valueType_ = value;
  NotifyPropertiesChanged();
}

// Publishes the ValueType assigned flag as a boolean with a default of false, so only a set flag
// is written out.
TClass TvxSpinEditPropertiesValues::ClassInfo() {
  using V = TvxSpinEditPropertiesValues;
  static const TClassInfo info("TvxSpinEditPropertiesValues", TvxTextEditPropertiesValuesClass(),
                               {BooleanProp<V>("ValueType", &V::ValueType, &V::SetValueType, false)});
  return &info;
}

bool TvxCustomSpinEditProperties::TextToValue(const String& text, Variant& value) const {
  // The value is Null until the parse succeeds, so a caller that ignores the result gets Null on
  // bad text.
  value = Null();
  TvxSpinValue v;
  if (!vxSpinTextToValue(text, ValueType(), v)) return false;
  // An integer parse is kept as a 64-bit integer Variant and a float parse as a double, so whole
  // numbers go through without rounding.
  value = v.Type == vtInt ? Variant(static_cast<long long>(v.Int)) : Variant(v.Float);
  return true;
}

// An integer stays exact: only a double is rounded into the Int64 type.
TvxSpinValue TvxCustomSpinEditProperties::CastToValueType(const Variant& number, TvxSpinEditValueType type) {
  // A float type takes any number as a double.
  if (type == vtFloat) return TvxSpinValue::OfFloat(number.AsDouble());
  // An ordinal Variant keeps its exact integer value.
  if (VarIsOrdinal(number)) return TvxSpinValue::OfInt(number.AsInt64());
  // Anything else, such as a double or a numeric text, is rounded into the integer type by
  // RoundToValueType.
  return RoundToValueType(vtInt, number.AsDouble());
}

Variant TvxCustomSpinEditProperties::ConvertToValueType(const Variant& value) const {
  // Values that are not numbers, such as Null, empty or text, come back unchanged. A caller must
  // not expect the value type from them.
  if (!vxVarIsNumericOrBcd(value)) return value;
  return CastToValueType(value);
}

Variant TvxCustomSpinEditProperties::NormalizeValue(const Variant& value) const {
  // Null, empty and the empty string all stand for 0 in the value type.
  if (VarIsNull(value) || VarIsEmpty(value) || (VarIsStr(value) && value.AsString().empty()))
    return ConvertToValueType(Variant(0));
  // Anything else that is a number or reads as one: a date, a numeric text.
  return ConvertToValueType(Variant(value.AsDouble()));
}

// Each bound is applied only while it is active. The minimum is tested first, and a bound that is
// hit comes back as that bound's double value, still to be brought into the value type.
Variant TvxCustomSpinEditProperties::ClampToBounds(const Variant& value) {
  if (!vxVarIsNumericOrBcd(value)) return value;
  const double v = value.AsDouble();
  // For example, with an active minimum of 5, a value of 3 comes back as 5 and a value of 7 comes
  // back unchanged.
  if (IsValueBoundActive(vbMinimum) && v < GetMinValue()) return Variant(GetMinValue());
  if (IsValueBoundActive(vbMaximum) && v > GetMaxValue()) return Variant(GetMaxValue());
  return value;
}

bool TvxCustomSpinEditProperties::CheckEditValue(const Variant& value, Variant* normalized) {
  // A number the value type cannot hold (1.7E308 in whole numbers) is
  // the value held as it is: read as 0, one step would store 1 in its
  // place.
  if (BeyondValueType(value)) {
    if (normalized) *normalized = value;
    return true;
  }
  // Text is parsed in the value type. A number is written as text and parsed again, so it is
  // checked by the same rules as typed text.
  Variant v = value;
  if (VarIsStr(value) && !value.AsString().empty()) {
    if (!TextToValue(value.AsString(), v)) return false;
  } else if (vxVarIsNumericOrBcd(value)) {
    if (!TextToValue(VarToStr(value), v)) return false;
  } else if (!VarIsNull(value) && !VarIsEmpty(value) && !VarIsStr(value) && !vxVarIsDateLike(value)) {
    return false;
  }
  // NormalizeValue reads the value as a double. A conversion that throws here counts as invalid,
  // and normalized is then left untouched.
  try {
    const Variant n = ConvertToValueType(NormalizeValue(v));
    if (normalized) *normalized = n;
  } catch (const Exception&) {
    return false;
  }
  return true;
}

int TvxCustomSpinEditProperties::BeyondValueType(const Variant& value) const {
  // Non-numeric and ordinal values are never beyond the type; only floating values are checked
  // against what the value type can hold.
  if (!VarIsNumeric(value) || VarIsOrdinal(value)) return 0;
  // vxSpinTypeSide gives the side of the type's span, and 0 when the value fits. SetSpinValue and
  // ComputeSpinValue only test whether it is nonzero.
  return vxSpinTypeSide(ValueType(), value.AsDouble());
}

Variant TvxCustomSpinEditProperties::GetEmptyEditValue() {
  // The empty value is 0 moved into the bounds and the type, then prepared for display with its
  // second flag set. With bounds of 5 to 10, an empty editor shows the text for 5.
  return PrepareDisplayValue(ConvertToValueType(ClampToBounds(Variant(0))), true);
}

TvxSpinRange TvxCustomSpinEditProperties::BoundsInType() const {
  // The assigned flags tell vxSpinRange which of the minimum and maximum were set, next to their
  // values.
  const TvxCustomEditPropertiesValues* assigned = AssignedValues();
  return vxSpinRange(ValueType(), assigned->MinValue(), GetMinValue(), assigned->MaxValue(), GetMaxValue(),
                     GetRangeBehaviour());
}

// Unlike BoundsInType, this range takes both bound variants as they are, cast into the current
// value type, together with the range behaviour.
TvxSpinRange TvxCustomSpinEditProperties::Range() const {
  TvxSpinRange range;
  range.Type = ValueType();
  range.Min = CastToValueType(GetMinValueVariant(), range.Type);
  range.Max = CastToValueType(GetMaxValueVariant(), range.Type);
  range.Behaviour = GetRangeBehaviour();
  return range;
}

TvxCustomEditViewDataClass TvxCustomSpinEditProperties::GetViewDataClass() {
  // The factory builds spin view data for each request, passing the properties, style and in-place
  // flag through.
  return [](TvxCustomEditProperties* properties, TvxCustomEditStyle* style,
            bool inplace) -> std::unique_ptr<TvxCustomEditViewData> {
    return std::make_unique<TvxSpinEditViewData>(properties, style, inplace);
  };
}

TvxCustomEditViewInfoClass TvxCustomSpinEditProperties::GetEditViewInfoClass() {
  return []() -> std::unique_ptr<TvxCustomEditViewInfo> { return std::make_unique<TvxSpinEditViewInfo>(); };
}

// --- View data ---------------------------------------------------------------------------

int TvxSpinEditViewData::KeyPressedButton() {
  // The held key's marker is the spin kind plus one (see HandleEditKeyDown), so 0 means no spin
  // key is held. It also reads as 0 for an edit that is not a spin edit.
  auto* spin = dynamic_cast<TvxCustomSpinEdit*>(Edit);
  return spin ? spin->KeyPressedButton() : 0;
}

TvxSpinEditButtonsPosition TvxSpinEditViewData::Position() {
  return static_cast<TvxCustomSpinEditProperties*>(Properties())->SpinButtons()->Position();
}

// A mouse press on a button is refused while a spin key is held, so key and mouse cannot spin at
// the same time.
bool TvxSpinEditViewData::CanPressButton(TvxCustomEditViewInfo&, int) { return KeyPressedButton() == 0; }

// A button whose kind matches the held key's marker is shown pressed, so holding an arrow key
// shows its button down.
bool TvxSpinEditViewData::IsButtonShownPressed(TvxCustomEditViewInfo& viewInfo, int index) {
  return viewInfo.Button(index)->Index + 1 == KeyPressedButton();
}

// The lower button of a pair one over the other keeps its width; the
// upper one may stretch, and the lower takes its edges afterwards.
bool TvxSpinEditViewData::IsButtonWidthFixed(int index) { return Position() == sbpVert && index == 0; }

// For sbpHorzLeftRight the decrements lie at the left.
bool TvxSpinEditViewData::IsLeftSpinButton(int kind) {
  return Position() == sbpHorzLeftRight && (kind == skDecrement || kind == skFastDecrement);
}

// After the base setup, left alignment is marked for the decrements in the left-right layout. The
// position is stored in the view info, where the skin glyph and arrow drawing read it later.
void TvxSpinEditViewData::SetupButtonViewInfo(TvxCanvas* canvas, TvxCustomEditViewInfo& viewInfo, int index,
                                              TRect& free) {
  TvxCustomTextEditViewData::SetupButtonViewInfo(canvas, viewInfo, index, free);
  TvxEditButtonViewInfo& button = *viewInfo.Button(index);
  if (IsLeftSpinButton(button.Index)) button.Data.LeftAlignment = true;
  static_cast<TvxSpinEditViewInfo&>(viewInfo).ButtonsPosition = Position();
}

// The spin kinds fill the button indices through skFastIncrement. One visible button past them
// switches the layout to the standard one.
bool TvxSpinEditViewData::ShowsSpinButtonsOnly() {
  TvxEditButtons* buttons = Properties()->Buttons();
  for (int i = skFastIncrement + 1; i < buttons->Count(); ++i)
    if (buttons->ButtonAt(i)->Visible()) return false;
  return true;
}

// The widths follow the arrow that fits half the area's height: a
// themed button takes half the text line's height, a skinned one half the
// skin's button and the arrow, a drawn one four arrows. Each button takes
// its place in the whole button area, which the spin buttons leave as the
// free part.
void TvxSpinEditViewData::SetButtonBounds(TvxCanvas* canvas, TvxCustomEditViewInfo& viewInfo, int index,
                                          TRect& free) {
  // Alongside any further visible button the spin buttons are laid out like ordinary buttons.
  if (!ShowsSpinButtonsOnly()) return TvxCustomTextEditViewData::SetButtonBounds(canvas, viewInfo, index, free);

  TvxEditButtonViewInfo& button = *viewInfo.Button(index);
  TRect area = vxRectInsideMargins(Bounds, GetButtonAreaOffsets(canvas));
  canvas->AssignFontObject(CurrentStyle()->EffectiveFont());
  TvxSpinButtonLayout layout;
  layout.Position = Position();
  // Four buttons in the view info means the fast pair is shown too.
  layout.FastButtons = viewInfo.ButtonCount() == 4;
  layout.ButtonWidth = vxCalcEditButtonWidth(canvas, button);
  // The arrow is sized for a box of the button width plus 2 by half the area's height plus 2. Its
  // height is kept in ArrowSize so that every spin button draws the same arrow.
  const int arrow = vxCalcArrowDimensions(TSize{layout.ButtonWidth + 2, area.Height() / 2 + 2}, adUp).cy;
  static_cast<TvxSpinEditViewInfo&>(viewInfo).ArrowSize = arrow;
  const bool native = button.Data.Native;
  const bool customDrawn = viewInfo.IsButtonCustomDrawn(0);
  // With a skin the spin width is half the skin's button extent plus the arrow, and the fast width
  // is one and a half of that plus the extent's odd pixel. For an extent of 17 and an arrow of 4,
  // that is 12 and 19.
  if (viewInfo.UsesSkin) {
    const int extent = viewInfo.SkinPainter->EditButtonExtent().cx;
    layout.SpinWidth = extent / 2 + arrow;
    layout.FastWidth = 3 * layout.SpinWidth / 2 + extent % 2;
  } else {
    // A themed button takes half of the text line's height, rounded up. That height is the content
    // offsets plus "Zg" plus the client offsets, less the button area offsets and 1, so a line of
    // 19 pixels gives 10.
    if (native) {
      const TSize c = GetContentOffsetTotals();
      const TRect o = GetClientOffsets(canvas, viewInfo), b = GetButtonAreaOffsets(canvas);
      const int v = c.cy + canvas->Canvas()->TextHeight("Zg") + o.Top + o.Bottom - b.Top - b.Bottom - 1;
      layout.SpinWidth = v / 2 + v % 2;
    } else {
      // A drawn button is four arrows less 3 pixels wide: an arrow of 4 gives 13.
      layout.SpinWidth = 4 * arrow - 3;
    }
    layout.FastWidth = vdMulDiv(layout.SpinWidth, 3, 2);
  }
  // Only a themed button that is not custom drawn leaves a pixel for the delimiter line that
  // PaintContents draws.
  layout.Delimiter = native && !customDrawn ? 1 : 0;
  // Where the theme's edit frame is the newer one, the fast increment
  // stops a pixel above the area's bottom.
  layout.BottomCorrection = native && !customDrawn && vdOSVistaUp() ? 1 : 0;

  // The rectangles are indexed by spin kind. free is set to the whole area, so the area is left to
  // the other buttons as the free part.
  const std::array<TRect, 4> rects = vxSpinButtonBounds(layout, area);
  free = area;
  // With no theme, NativePart stays 0. The border, background and delimiter code all read 0 as not
  // themed and fall back to their base drawing.
  HTHEME theme = native ? vdOpenThemeClass(tcSpin) : nullptr;
  button.Bounds = button.VisibleBounds = rects[size_t(button.Index)];
  button.Width = button.Bounds.Width();
  button.Data.NativePart = theme ? vxSpinThemePart(button.Index, layout.Position) : 0;
  const bool left = IsLeftSpinButton(button.Index);
  // Sides keeps the index of the outermost button on each side, -1 meaning none yet. Each button
  // replaces an entry when its edge lies further out.
  int& leftmost = left ? Sides.LeftLeftmost : Sides.RightLeftmost;
  int& rightmost = left ? Sides.LeftRightmost : Sides.RightRightmost;
  if (leftmost < 0 || button.Bounds.Left < viewInfo.Button(leftmost)->Bounds.Left) leftmost = index;
  if (rightmost < 0 || button.Bounds.Right > viewInfo.Button(rightmost)->Bounds.Right) rightmost = index;
}

// After the base stretch, the lower button of the vertical pair copies the upper one's stretched
// left and right edges; IsButtonWidthFixed kept it from stretching itself.
void TvxSpinEditViewData::StretchButtons(TvxCustomEditViewInfo& viewInfo, int areaWidth, int extra) {
  TvxCustomTextEditViewData::StretchButtons(viewInfo, areaWidth, extra);
  const int count = viewInfo.ButtonCount();
  const TvxSpinEditButtonsPosition position = Position();
  if (position == sbpVert && count >= 2) {
    viewInfo.Button(0)->Bounds.Left = viewInfo.Button(1)->Bounds.Left;
    viewInfo.Button(0)->Bounds.Right = viewInfo.Button(1)->Bounds.Right;
  }
  // The visible part of each button is its bounds clipped to the editor's bounds.
  for (int i = 0; i < count; ++i) {
    TvxEditButtonViewInfo& button = *viewInfo.Button(i);
    vxIntersectRects(button.VisibleBounds, button.Bounds, Bounds);
  }
  auto& spinInfo = static_cast<TvxSpinEditViewInfo&>(viewInfo);
  // A delimiter needs the native style and at least two buttons, and the left-right layout has
  // none.
  spinInfo.HasDelimiter = viewInfo.NativeStyle && count >= 2 && position != sbpHorzLeftRight;
  if (!spinInfo.HasDelimiter) return;
  const TRect& down = viewInfo.Button(0)->Bounds;
  const TRect& up = viewInfo.Button(1)->Bounds;
  // For sbpHorzRight the line runs down the decrement's right edge. In every other case it runs
  // across the increment's bottom edge.
  if (position == sbpHorzRight) {
    spinInfo.DelimiterFrom = TPoint(down.Right, down.Top);
    spinInfo.DelimiterTo = TPoint(down.Right, down.Bottom - 1);
  } else {
    spinInfo.DelimiterFrom = TPoint(up.Left, up.Bottom);
    spinInfo.DelimiterTo = TPoint(up.Right - 1, up.Bottom);
  }
}

// The spin theme is opened at most once per fill, and only when a button has a themed part.
void TvxSpinEditViewData::FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode,
                                       TShiftState shift, TvxCustomEditViewInfo& viewInfo, bool keepPressed) {
  TvxCustomTextEditViewData::FillViewInfo(canvas, bounds, p, buttonCode, shift, viewInfo, keepPressed);
  HTHEME theme = nullptr;
  for (int i = 0; i < viewInfo.ButtonCount(); ++i) {
    TvxEditButtonViewInfoData& data = viewInfo.Button(i)->Data;
    if (data.NativePart != 0 && !theme) theme = vdOpenThemeClass(tcSpin);
    // Unthemed buttons keep a state of 0 and are never marked as partly transparent.
    data.NativeState = data.NativePart != 0 ? vxEditButtonThemeState(data.State) : 0;
    data.BackgroundPartiallyTransparent =
        data.NativePart != 0 && vdUxIsThemeBackgroundPartiallyTransparent(theme, data.NativePart, data.NativeState);
  }
}

// --- View info ---------------------------------------------------------------------------

int TvxSpinEditViewInfo::GetSkinButtonKind(const TvxEditButtonViewInfo& button) const {
  // The skin's spin glyphs: 4 up, 5 down, 6 left, 7 right.
  if (!IsSpinButton(button) || vxIsGlyphNonEmpty(button.Glyph))
    return TvxCustomTextEditViewInfo::GetSkinButtonKind(button);
  // The fast kinds, and the pair in a horizontal layout, take the left and right glyphs; only the
  // vertical pair takes up and down.
  const bool up = vxIsIncreasingSpinKind(button.Index);
  if (ButtonsPosition == sbpVert && button.Index <= skIncrement) return up ? 4 : 5;
  return up ? 7 : 6;
}

// Any point inside the border is part -1 and any other point is part -2. GetPartRect maps these
// back to the border rectangle and to an empty one.
int TvxSpinEditViewInfo::HitTestPart(TPoint p) { return vxIsPointInRect(BorderRect, p) ? -1 : -2; }

TRect TvxSpinEditViewInfo::GetPartRect(int part) {
  if (part == -1) return BorderRect;
  if (part == -2) return TRect();
  return TvxCustomTextEditViewInfo::GetPartRect(part);
}

// The theme's spin part covers the whole button. content is emptied so that nothing more is drawn
// inside it.
void TvxSpinEditViewInfo::DrawButtonBorderNative(TvxCanvas* canvas, TvxEditButtonViewInfo& button, TRect& background,
                                                 TRect& content, TColor& textColor, TColor& backgroundColor) {
  if (!IsSpinButton(button) || button.Data.NativePart == 0)
    return TvxCustomTextEditViewInfo::DrawButtonBorderNative(canvas, button, background, content, textColor,
                                                             backgroundColor);
  // The spin part draws its arrow itself.
  background = button.Bounds;
  content = TRect();
}

// The delimiter is only drawn for a themed first button that is not custom drawn, and only after
// the base painting, so that the line lies on top.
void TvxSpinEditViewInfo::PaintContents(TvxCanvas* canvas) {
  TvxCustomTextEditViewInfo::PaintContents(canvas);
  if (!HasDelimiter || ButtonCount() == 0 || Button(0)->Data.NativePart == 0 || IsButtonCustomDrawn(0)) return;
  HDC dc = canvas->DeviceContext();
  const int saved = SaveDC(dc);
  // Clipping to the border keeps the line inside the editor's frame.
  IntersectClipRect(dc, BorderRect.Left, BorderRect.Top, BorderRect.Right, BorderRect.Bottom);
  HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(BackgroundColor));
  SelectObject(dc, pen);
  MoveToEx(dc, DelimiterFrom.X, DelimiterFrom.Y, nullptr);
  LineTo(dc, DelimiterTo.X, DelimiterTo.Y);
  // RestoreDC puts the earlier pen back first, so the new pen is no longer selected when
  // DeleteObject frees it.
  RestoreDC(dc, saved);
  DeleteObject(pen);
}

// The delimiter ends are stored in absolute coordinates, so they move with the rest of the view
// info.
void TvxSpinEditViewInfo::ShiftBy(int dx, int dy) {
  TvxCustomTextEditViewInfo::ShiftBy(dx, dy);
  DelimiterFrom = TPoint(DelimiterFrom.X + dx, DelimiterFrom.Y + dy);
  DelimiterTo = TPoint(DelimiterTo.X + dx, DelimiterTo.Y + dy);
}

// The result is a mask of button kinds, one bit for each button Index, for the buttons touching
// this one on the given side. Buttons that are not spin buttons adjoin none.
uint8_t TvxSpinEditViewInfo::AdjoiningButtons(const TvxEditButtonViewInfo& button, TvxSpinSide side) {
  if (!IsSpinButton(button)) return 0;
  return vxSpinAdjoiningButtons(button.Index, ButtonCount(), ButtonsPosition, side);
}

void TvxSpinEditViewInfo::ShareEdges(TvxCanvas* canvas, TvxEditButtonViewInfo& button, TRect& background,
                                     TColor litEdge) {
  // A button with a neighbour at its left or top has its background reach out to its own bounds on
  // that side.
  const TRect& b = button.Bounds;
  if (AdjoiningButtons(button, spsLeft)) background.Left = b.Left;
  if (AdjoiningButtons(button, spsTop)) background.Top = b.Top;
  // Flat buttons pass clNone and share only the background edges. Ultra-flat ones go on to draw a
  // lit edge.
  if (litEdge == clNone) return;
  // An edge is lit when this button, or any button in the given mask, is pressed or hot.
  auto lit = [&](uint8_t kinds) {
    if (IsPressedOrHot(button)) return true;
    for (int i = 0; i < ButtonCount(); ++i)
      if (((kinds >> Button(i)->Index) & 1) && IsPressedOrHot(*Button(i))) return true;
    return false;
  };
  const uint8_t right = AdjoiningButtons(button, spsRight), below = AdjoiningButtons(button, spsBottom);
  // A lit right or bottom edge is drawn along the button's bounds, and the background stops one
  // pixel short of it so that the line stays visible.
  if (right && lit(right)) {
    TRect edge = b;
    vxDrawEdgeLines(canvas, edge, vxBorder(bRight), litEdge);
    background.Right = std::min(background.Right, b.Right - 1);
  }
  if (below && lit(below)) {
    TRect edge = b;
    vxDrawEdgeLines(canvas, edge, vxBorder(bBottom), litEdge);
    background.Bottom = std::min(background.Bottom, b.Bottom - 1);
  }
}

void TvxSpinEditViewInfo::DrawButtonBorderFlat(TvxCanvas* canvas, TvxEditButtonViewInfo& button, TRect& background,
                                               TRect& content, TColor& textColor, TColor& backgroundColor) {
  TvxCustomTextEditViewInfo::DrawButtonBorderFlat(canvas, button, background, content, textColor, backgroundColor);
  ShareEdges(canvas, button, background, clNone);
}

void TvxSpinEditViewInfo::DrawButtonBorderUltraFlat(TvxCanvas* canvas, TvxEditButtonViewInfo& button, bool office11,
                                                    TRect& background, TRect& content, TColor& textColor,
                                                    TColor& backgroundColor) {
  TvxCustomTextEditViewInfo::DrawButtonBorderUltraFlat(canvas, button, office11, background, content, textColor,
                                                       backgroundColor);
  ShareEdges(canvas, button, background, vxEditHighlightedBorderColor(office11));
}

// A spin button with a themed part draws the theme's spin background in its state. Other buttons
// use the base drawing.
void TvxSpinEditViewInfo::DrawNativeButtonBackground(TvxCanvas* canvas, TvxEditButtonViewInfo& button, const TRect& r) {
  HTHEME theme = IsSpinButton(button) && button.Data.NativePart != 0 ? vdOpenThemeClass(tcSpin) : nullptr;
  if (!theme) return TvxCustomTextEditViewInfo::DrawNativeButtonBackground(canvas, button, r);
  const RECT rect = r;
  vdUxDrawThemeBackground(theme, canvas->DeviceContext(), button.Data.NativePart, button.Data.NativeState, &rect,
                          nullptr);
}

void TvxSpinEditViewInfo::DrawButtonContent(TvxCanvas* canvas, int index, const TRect& content, TColor textColor,
                                            TColor backgroundColor, bool shifted) {
  TvxEditButtonViewInfo& button = *Button(index);
  // A glyph of its own, or the skin's spin glyph.
  if (UsesSkin || !IsSpinButton(button) || vxIsGlyphNonEmpty(button.Glyph))
    return TvxCustomTextEditViewInfo::DrawButtonContent(canvas, index, content, textColor, backgroundColor, shifted);
  const bool up = vxIsIncreasingSpinKind(button.Index);
  // As with the skin glyphs, only the vertical pair points up and down; fast kinds and horizontal
  // pairs point left and right.
  const TvxArrowDirection direction =
      ButtonsPosition == sbpVert && button.Index <= skIncrement ? (up ? adUp : adDown) : (up ? adRight : adLeft);
  const bool fast = button.Index >= skFastDecrement;
  // One size for all, so that the upper button of the pair, a pixel
  // lower than the other, shows the same arrow.
  int h = ArrowSize;
  // ArrowSize is set only by the spin-only layout. Otherwise it is 0, and the arrow is sized from
  // this button's content rectangle instead.
  if (h <= 0) {
    const TSize arrow = vxCalcArrowDimensions(TSize{content.Width(), content.Height()}, direction);
    h = direction == adUp || direction == adDown ? arrow.cy : arrow.cx;
  }
  // The clip to the content is undone by the matching PopSavedDC below.
  canvas->PushSavedDC();
  canvas->IntersectClipWithRect(content);
  if (button.Data.State != ebstDisabled) {
    vxDrawSolidArrow(canvas, h, content, direction, fast, shifted, textColor);
  } else {
    vxDrawSolidArrow(canvas, h, vxShiftedRect(content, 1, 1), direction, fast, false, clBtnHighlight);
    vxDrawSolidArrow(canvas, h, content, direction, fast, false, clBtnShadow);
  }
  canvas->PopSavedDC();
}

// --- Editor ------------------------------------------------------------------------------

TvxCustomSpinEdit::TvxCustomSpinEdit(TComponent* owner, TvxCustomEditClass cls, bool inplace)
    : TvxCustomMaskEdit(owner, cls, inplace) {
  // The editor starts at 0, set through the base assignment, so it skips the checks that
  // SetSpinValue makes.
  TvxCustomEdit::AssignEditValue(Variant(0));
}

TvxCustomSpinEdit::~TvxCustomSpinEdit() = default;

// The step is rounded into the value type before use, so with vtInt a fractional increment moves
// by a whole number.
double TvxCustomSpinEdit::GetSpinIncrement(int kind) {
  TvxCustomSpinEditProperties* p = GetActiveProperties();
  const double step = p->GetIncrement(kind);
  return TvxCustomSpinEditProperties::RoundToValueType(p->ValueType(), step).AsDouble();
}

// ZeroInBounds is 0 moved into the bounds, then into the type. With bounds of -10 to -1 it is -1.
Variant TvxCustomSpinEdit::ZeroInBounds() {
  TvxCustomSpinEditProperties* p = GetActiveProperties();
  return p->ConvertToValueType(p->ClampToBounds(Variant(0)));
}

TvxSpinValue TvxCustomSpinEdit::GetSpinValue(bool readText) {
  TvxCustomSpinEditProperties* p = GetActiveProperties();
  Variant v;
  // While focused, typed text is parsed when asked to. This path raises for bad text when
  // ExceptionOnInvalidInput is on, because NormalizeEditValue converts with raise set. Text that a
  // spin step wrote uses the held value instead.
  if (IsFocusedWithInner()) {
    if (typedText_ && readText)
      NormalizeEditValue(Variant(GetDisplayText()), v, true);
    else
      v = internalValue_;
    if (!vxVarIsNumericOrBcd(v)) v = ZeroInBounds();
  } else {
    // Unfocused, a numeric edit value is used as it is and a text one is parsed. A failed parse or
    // any other value becomes ZeroInBounds.
    const Variant value = GetEditValue();
    if (vxVarIsNumericOrBcd(value))
      v = value;
    else if (VarIsStr(value) && !value.AsString().empty() && p->TextToValue(value.AsString(), v))
      ;
    else
      v = ZeroInBounds();
  }
  // The result is always converted into the current value type, whichever path found it.
  return TvxCustomSpinEditProperties::CastToValueType(p->ConvertToValueType(v), p->ValueType());
}

// The text uses the editing format while UsesEditingFormat holds, so a spin step shows what the
// user would type.
String TvxCustomSpinEdit::ValueToDisplayText(const TvxSpinValue& value) {
  return VarToStr(GetActiveProperties()->PrepareDisplayValue(ToVariant(value), UsesEditingFormat()));
}

bool TvxCustomSpinEdit::HasGetValueHandler() {
  return Properties() && (static_cast<TvxCustomSpinEditProperties*>(Properties())->OnGetValue ||
                          GetActiveProperties()->OnGetValue);
}

// The editor's own handler runs first and the repository item's second, with the same value, text
// and error flag. The second can override what the first decided.
void TvxCustomSpinEdit::FireGetValue(const String& text, Variant& value, String& errorText, bool& error) {
  auto* own = static_cast<TvxCustomSpinEditProperties*>(Properties());
  if (own->OnGetValue) own->OnGetValue(this, text, value, errorText, error);
  TvxCustomSpinEditProperties* active = GetActiveProperties();
  if (RepositoryItem() && active->OnGetValue) active->OnGetValue(this, text, value, errorText, error);
}

bool TvxCustomSpinEdit::ConvertDisplayText(const String& text, bool raise, String& errorText, Variant& value) {
  TvxCustomSpinEditProperties* p = GetActiveProperties();
  errorText.clear();
  // Empty text converts to Null and counts as valid.
  if (text.empty()) {
    value = Null();
    return true;
  }
  bool error = !p->TextToValue(text, value);
  // The OnGetValue handler is only asked when the built-in parse fails. It may supply a value and
  // clear the error flag.
  if (error && HasGetValueHandler()) {
    try {
      FireGetValue(text, value, errorText, error);
    } catch (const Exception& e) {
      // A handler's exception is passed on when raise is set. Otherwise its message is returned
      // with false, and the value is left as the handler left it.
      if (raise) throw;
      errorText = e.Message();
      return false;
    }
  }
  if (error) {
    if (errorText.empty()) errorText = vxFetchResString(vxSSpinEditInvalidNumericValue);
    // With ExceptionOnInvalidInput off the message is cleared, so bad text is reported as false
    // without a message.
    if (!p->ExceptionOnInvalidInput()) errorText.clear();
    if (raise && p->ExceptionOnInvalidInput()) throw EvxEditError(errorText);
    // Bad text that is not raised falls back to the held value, so the value returned is still a
    // number, although the result is false.
    value = internalValue_;
  }
  value = p->ConvertToValueType(value);
  return !error;
}

// Conversion here always raises. A parse failure with exceptions on, or a handler's exception,
// comes out of this call.
void TvxCustomSpinEdit::NormalizeEditValue(const Variant& display, Variant& value, bool) {
  String errorText;
  ConvertDisplayText(VarToStr(display), true, errorText, value);
}

void TvxCustomSpinEdit::RefreshDisplayValue() {
  TvxCustomSpinEditProperties* p = GetActiveProperties();
  // The held value follows the edit value before the display refresh. An edit value that
  // CheckEditValue rejects is held as ZeroInBounds.
  if (!p->CheckEditValue(GetEditValue(), &internalValue_)) internalValue_ = ZeroInBounds();
  TvxCustomMaskEdit::RefreshDisplayValue();
}

void TvxCustomSpinEdit::SynchronizeEditValueFromText() {
  TvxCustomMaskEdit::SynchronizeEditValueFromText();
  // After the base takes the edit value from the text, the held value is taken from it too, so
  // spin steps start from what was typed.
  SetInternalValue(GetEditValue());
}

void TvxCustomSpinEdit::HandleInnerEditChange(TObject* sender) {
  // Whether this change came from typing is kept for GetSpinValue and ComputeSpinValue. The typing
  // mark is cleared afterwards, even when the base handler throws.
  typedText_ = typing_;
  try {
    TvxCustomMaskEdit::HandleInnerEditChange(sender);
  } catch (...) {
    typing_ = false;
    throw;
  }
  typing_ = false;
}

template <class F>
void TvxCustomSpinEdit::AsTyping(F&& f) {
  // The mark makes HandleInnerEditChange treat the change f makes as typed text; it is cleared
  // even when f throws.
  typing_ = true;
  try {
    f();
  } catch (...) {
    typing_ = false;
    throw;
  }
  typing_ = false;
}

void TvxCustomSpinEdit::SetSpinValue(const Variant& value) {
  TvxCustomSpinEditProperties* p = GetActiveProperties();
  // A value that is not a number, does not fit the value type or fails validation is dropped
  // without an error.
  if (!vxVarIsNumericOrBcd(value) || p->BeyondValueType(value) || !p->IsEditValueValid(value)) return;
  TvxCustomEdit::AssignEditValue(value);
}

// Beyond a bound a step goes back to it; another step beyond it is refused
// unless the range wraps around.
bool TvxCustomSpinEdit::ComputeSpinValue(int kind, TvxSpinValue& result) {
  TvxCustomSpinEditProperties* p = GetActiveProperties();
  // A number held beyond what the type can hold is beyond the bound there.
  const bool typed = IsFocusedWithInner() && typedText_;
  // For typed text, beyond is 0, since the value comes from parsing the text. Otherwise the held
  // value while focused, or the edit value, is checked against the type's span.
  const int beyond = typed ? 0 : p->BeyondValueType(IsFocusedWithInner() ? internalValue_ : GetEditValue());
  return vxSpinStep(p->Range(), GetSpinValue(), kind, GetSpinIncrement(kind), result, beyond,
                    [this](const TvxSpinValue& value, double step, TvxSpinValue& next) {
                      return ApplyIncrement(value, step, next);
                    });
}

bool TvxCustomSpinEdit::ApplyIncrement(const TvxSpinValue& value, double step, TvxSpinValue& result) {
  // The distances to both bounds are passed along, so vxSpinApplyIncrement can tell how far the
  // step may go.
  return vxSpinApplyIncrement(GetActiveProperties()->Range(), value, step, DistanceToBound(value, true),
                              DistanceToBound(value, false), result);
}

TvxSpinDistance TvxCustomSpinEdit::DistanceToBound(const TvxSpinValue& value, bool minimum) {
  return vxSpinDistanceToBound(GetActiveProperties()->Range(), value, minimum);
}

// The step shows its value as text, and the value is taken from the text
// as it is validated; meanwhile the value held is the step's.
bool TvxCustomSpinEdit::DoSpin(int kind) {
  bool result = false;
  // Change events are locked for the whole step, so the text, value and selection updates count as
  // one change.
  vxWithChangeEventsLocked(*this, [&] {
    TvxSpinValue next;
    // A refused edit or a step that vxSpinStep turns down leaves everything unchanged, and DoSpin
    // returns false.
    if (!AskEditPermission() || !ComputeSpinValue(kind, next)) return;
    TvxCustomSpinEditProperties* p = GetActiveProperties();
    const String oldText = GetDisplayText();
    const String text = ValueToDisplayText(next);
    const int selStart = GetSelectionStart(), selLength = GetSelectionLength();
    // The held value is set to the step's value before the text is applied, so validation of that
    // text finds the step's value held.
    SetInternalValue(ToVariant(next));
    vxWithUserEdit(*this, true, [&] { TvxCustomTextEdit::ApplyValidatedDisplayValue(Variant(text)); });
    // A step that leaves the text as it was, such as one held at a bound, counts as no spin: the
    // modified mark and selection stay untouched.
    if (GetDisplayText() == oldText) return;
    result = true;
    SetModifiedAfterEnter(true);
    // With KeepsSelectionOnSpin the old selection is put back; otherwise the caret goes to the end
    // of the new text with nothing selected.
    if (p->KeepsSelectionOnSpin()) {
      SetSelectionStart(selStart);
      SetSelectionLength(selLength);
    } else {
      SetSelectionStart(int(GetDisplayText().size()));
      SetSelectionLength(0);
    }
    // With ImmediatePost a valid value is posted at once and the display refreshed from the posted
    // value.
    if (p->ImmediatePost() && CanPostEditValue() && ValidateEditValue(true)) {
      PostEditValue(false);
      RefreshDisplayValue();
    }
  });
  return result;
}

// The state is brought up to the cursor first unless the editor holds
// the mouse; a held spin key keeps the buttons from the mouse.
void TvxCustomSpinEdit::HandleButtonDown(int index) {
  TvxCustomMaskEdit::HandleButtonDown(index);
  // RefreshFromCursor is skipped only while this editor's own window holds the mouse capture.
  if (!(HandleAllocated() && GetCapture() == Handle())) RefreshFromCursor(false);
  if (keyPressedButton_ != 0) return;
  TvxCustomEditViewInfo* info = GetViewInfo();
  // Only the first pressed button spins, and it starts the repeat timer.
  for (int i = 0; info && i < info->ButtonCount(); ++i)
    if (info->Button(i)->Data.State == ebstPressed) {
      DoSpin(info->Button(i)->Index);
      StartRepeatTimer();
      return;
    }
}

// A value that may not change has nothing to repeat.
void TvxCustomSpinEdit::StartRepeatTimer() {
  // A read-only editor, or one without available data, gets no timer.
  if (GetActiveProperties()->GetReadOnly() || !DataBinding()->HasDataAvailable()) return;
  // The old timer is freed before the new one is made, so only one timer ever drives the repeat.
  // The first tick comes after kRepeatDelay.
  repeatTimer_.reset();
  repeatTimer_ = std::make_unique<TvxTimer>(nullptr);
  repeatTimer_->SetInterval(kRepeatDelay);
  repeatTimer_->SetOnTimer([this](TObject* sender) { HandleRepeatTimer(sender); });
}

// With buttons but none pressed and none captured, nothing is held.
bool TvxCustomSpinEdit::RecalculateState(TPoint p, int buttonCode, bool mouseEvent, TShiftState shift) {
  const bool result = TvxCustomMaskEdit::RecalculateState(p, buttonCode, mouseEvent, shift);
  TvxCustomEditViewInfo* info = GetViewInfo();
  // While a button is captured, or while one shows pressed, the repeat goes on.
  if (!info || info->ButtonCount() == 0 || capturedButton_ != -1) return result;
  for (int i = 0; i < info->ButtonCount(); ++i)
    if (info->Button(i)->Data.State == ebstPressed) return result;
  StopRepeat();
  return result;
}

void TvxCustomSpinEdit::HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TvxCustomMaskEdit::HandleMouseUp(button, shift, x, y);
  // Releasing the mouse always ends the repeat, after the base handling.
  StopRepeat();
}

// A held button steps only while it shows pressed: the pointer moved off
// it pauses the repeat.
void TvxCustomSpinEdit::HandleRepeatTimer(TObject*) {
  // The first tick switches the timer to kRepeatInterval, so later steps come faster.
  if (repeatTimer_->Interval() == kRepeatDelay) repeatTimer_->SetInterval(kRepeatInterval);
  TvxCustomEditViewInfo* info = GetViewInfo();
  // With no button pressed, the tick does nothing, but the timer keeps running until StopRepeat
  // frees it.
  for (int i = 0; info && i < info->ButtonCount(); ++i)
    if (info->Button(i)->Data.State == ebstPressed) {
      DoSpin(info->Button(i)->Index);
      return;
    }
}

void TvxCustomSpinEdit::StopRepeat() {
  // Freeing the timer ends its ticks, and capturedButton_ goes back to -1, meaning none.
  repeatTimer_.reset();
  capturedButton_ = -1;
  // Only the first two buttons of the view info are put back from pressed to normal.
  if (TvxCustomEditViewInfo* info = GetViewInfo())
    for (int i = 0; i < std::min(info->ButtonCount(), 2); ++i)
      if (info->Button(i)->Data.State == ebstPressed) info->Button(i)->Data.State = ebstNormal;
  // Clearing the key marker also repaints through SetKeyPressedButton, and this editor's own mouse
  // capture is released.
  SetKeyPressedButton(0);
  if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
}

void TvxCustomSpinEdit::SetKeyPressedButton(int marker) {
  if (keyPressedButton_ == marker) return;
  keyPressedButton_ = marker;
  // Without buttons or a window there is nothing to repaint, though the marker is still stored.
  if (GetActiveProperties()->Buttons()->Count() == 0 || !HandleAllocated()) return;
  RecalculateAtCursor();
  Invalidate();
}

void TvxCustomSpinEdit::HandlePropertiesChange(TObject* sender) {
  TvxCustomMaskEdit::HandlePropertiesChange(sender);
  // After a properties change, a value the user changed is moved into the new bounds unless the
  // data binding can reload the value.
  if (!DataBinding()->CanReloadValue() && ModifiedAfterEnter()) ClampValueToBounds();
}

// Still the user's change: it stays to be posted.
void TvxCustomSpinEdit::ClampValueToBounds() {
  TvxCustomSpinEditProperties* p = GetActiveProperties();
  // The clamp runs as a user edit while the value counts as modified, so the clamped value stays
  // to be posted.
  vxWithUserEdit(*this, ModifiedAfterEnter(), [&] {
    const TvxSpinRange range = p->Range();
    const int side = vxSpinRangeSide(range, GetSpinValue());
    // Only a value beyond a bound changes: below the range it becomes the minimum, above it the
    // maximum.
    if (side < 0) SetSpinValue(ToVariant(range.Min));
    else if (side > 0) SetSpinValue(ToVariant(range.Max));
  });
  SetUserEditInProgress(false);
}

void TvxCustomSpinEdit::FocusStateChanged() {
  // The repeat stops before the base handles the focus change, so no held button keeps spinning
  // after focus leaves.
  StopRepeat();
  TvxCustomMaskEdit::FocusStateChanged();
}

namespace {

// The spin kind of a key, -1 for another key.
int SpinKindOfKey(uint16_t key) {
  // Up and Down step by the increment, and Page Up and Page Down by the fast steps.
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
  // Each key starts out as not typing. A non-spin key other than Escape marks typing.
  typing_ = false;
  // With UseCtrlIncrement the spin keys spin only while Ctrl is held.
  const int kind =
      !GetActiveProperties()->UseCtrlIncrement() || (shift & ssCtrl) != 0 ? SpinKindOfKey(key) : -1;
  if (kind < 0) {
    StopRepeat();
    if (key != VK_ESCAPE) typing_ = true;
    // With CanEdit off, editing keys are swallowed after the AfterKeyDown event still fires.
    if (!GetActiveProperties()->CanEdit() && IsEditingKey(key, shift)) {
      FireAfterKeyDown(key, shift);
      key = 0;
      return;
    }
    TvxCustomMaskEdit::HandleEditKeyDown(key, shift);
    return;
  }
  // A spin key steps when the value is already modified or editing is allowed. Either way the key
  // is consumed.
  if (ModifiedAfterEnter() || AskEditPermission()) {
    // The marker is the kind plus one, so skDecrement, whatever its value, never reads as the 0
    // that means no key is held.
    SetKeyPressedButton(kind + 1);
    const HWND captured = GetCapture();
    // A mouse capture held by this editor or one of its children is released, so a held mouse
    // button does not spin beside the key.
    if (captured && HandleAllocated() && (captured == Handle() || IsChild(Handle(), captured))) ReleaseCapture();
    DoSpin(kind);
  }
  key = 0;
}

void TvxCustomSpinEdit::HandleEditKeyUp(uint16_t& key, TShiftState shift) {
  typing_ = false;
  TvxCustomMaskEdit::HandleEditKeyUp(key, shift);
  // Releasing any spin key ends the repeat, whether Ctrl was held or not.
  if (SpinKindOfKey(key) >= 0) StopRepeat();
}

// A character that can be no part of a value is dropped with a beep; the
// mask of a descendant (the time editor's) refuses what does not fit it.
void TvxCustomSpinEdit::HandleEditKeyPress(char& key) {
  // Both separators are taken as the locale's decimal separator, so either key types it.
  if (key == '.' || key == ',') key = FormatSettings().DecimalSeparator;
  // Printable characters and backspace are checked against the value type; other control
  // characters pass on without a typing mark.
  if ((unsigned char)key >= 32 || key == '\b') {
    if (!IsCharValidForValue(key)) {
      key = 0;
      MessageBeep(0);
      return;
    }
    typing_ = true;
  }
  TvxCustomMaskEdit::HandleEditKeyPress(key);
}

void TvxCustomSpinEdit::ClearSelectedText() {
  // Clearing, cutting and pasting run as typing, so the text they leave is parsed like typed text.
  if (!TextLocked()) AsTyping([this] { TvxCustomMaskEdit::ClearSelectedText(); });
}

void TvxCustomSpinEdit::CutSelectionToClipboard() {
  if (!TextLocked()) AsTyping([this] { TvxCustomMaskEdit::CutSelectionToClipboard(); });
}

void TvxCustomSpinEdit::PasteClipboardText() {
  if (!TextLocked()) AsTyping([this] { TvxCustomMaskEdit::PasteClipboardText(); });
}

bool TvxCustomSpinEdit::IsCharValidForValue(char c) {
  TvxCustomSpinEditProperties* p = GetActiveProperties();
  // The empty last argument gives vxSpinIsCharValidForValue no extra characters; a descendant's
  // mask may refuse others.
  return vxSpinIsCharValidForValue(c, p->ValueType(), p->CanEdit(), HasGetValueHandler(), {});
}

bool TvxCustomSpinEdit::HandleMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  // The base handler gets the wheel first. A zero delta, or a wheel the editor may not use, is
  // left unhandled.
  if (TvxCustomMaskEdit::HandleMouseWheel(shift, wheelDelta, mousePos)) return true;
  if (wheelDelta == 0 || !CanUseMouseWheel(shift)) return false;
  // Rolling forward increments and rolling backward decrements, one step per wheel message.
  DoSpin(wheelDelta > 0 ? skIncrement : skDecrement);
  return true;
}

TvxContainerStyleValues TvxCustomSpinEdit::GetUnsupportedStyleValues() {
  // The button style, transparency and gradient values are taken out of the unsupported set, so
  // the spin editor supports them.
  return TvxCustomMaskEdit::GetUnsupportedStyleValues() & ~kButtonStyleValues;
}

// --- Class descriptions ------------------------------------------------------------------

// A stream leaves out a float of 0, which would read back as the default
// increment: an increment of 0 is stored as "ZeroIncrement" (and
// "ZeroLargeIncrement") instead.
TvxCustomEditPropertiesClass TvxCustomSpinEditProperties::ClassInfo() {
  using P = TvxCustomSpinEditProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomSpinEditProperties", TvxCustomMaskEditProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxSpinEditPropertiesValues>(owner); },
      [](TPersistent& instance, TFiler& filer) {
        auto& p = static_cast<P&>(instance);
        // Each zero property is written as true only while its increment is 0. Reading true sets
        // the increment to 0; reading false leaves the increment as it was.
        auto zero = [&](const char* name, double (P::*get)() const, void (P::*set)(double)) {
          filer.DefineProperty(
              name,
              [&p, set](TReader& reader) {
                if (reader.ReadBoolean()) (p.*set)(0);
              },
              [](TWriter& writer) { writer.WriteBoolean(true); }, (p.*get)() == 0);
        };
        zero("ZeroIncrement", &P::Increment, &P::SetIncrement);
        zero("ZeroLargeIncrement", &P::LargeIncrement, &P::SetLargeIncrement);
      });
  return &info;
}

TvxCustomEditPropertiesClass TvxSpinEditProperties::ClassInfo() {
  using P = TvxCustomSpinEditProperties;
  // Increment and LargeIncrement are written only when they differ from 1 and 10, and ValueType
  // only when it is assigned.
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
        rows.push_back(ObjectProp<P>("SpinButtons", &P::SpinButtons));
        rows.push_back(BooleanProp<P>("UseCtrlIncrement", &P::UseCtrlIncrement, &P::SetUseCtrlIncrement, false));
        rows.push_back(StoredWhen<P>(EnumProp<P>("ValueType", &P::ValueType, &P::SetValueType, -1, {"vtInt", "vtFloat"}),
                                  [](const P& p) { return p.ValueTypeAssigned(); }));
        for (TPropInfo& row : vxNumericEditPublishedProperties(
                 {"DisplayFormat", "EditFormat", "MaxValue", "MinValue", "UseDisplayFormatWhenEditing"}))
          rows.push_back(std::move(row));
        return rows;
      }(),
      [](TPersistent* owner) { return std::make_unique<TvxSpinEditProperties>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxSpinEditPropertiesValues>(owner); });
  return &info;
}

TClass TvxSpinEditButtons::ClassInfo() {
  using B = TvxSpinEditButtons;
  // Position defaults to sbpVert, so only the horizontal layouts are written out.
  static const TClassInfo info(
      "TvxSpinEditButtons", TPersistentClass(),
      {
          EnumProp<B>("Position", &B::Position, &B::SetPosition, sbpVert,
                      {"sbpHorzLeftRight", "sbpHorzRight", "sbpVert"}),
          BooleanProp<B>("ShowFastButtons", &B::ShowFastButtons, &B::SetShowFastButtons, false),
          BooleanProp<B>("Visible", &B::Visible, &B::SetVisible, true),
      });
  return &info;
}

TvxCustomEditClass TvxCustomSpinEdit::ClassInfo() {
  static const TvxEditClassInfo info("TvxCustomSpinEdit", TvxCustomMaskEdit::ClassInfo(), {}, {},
                                     TvxCustomSpinEditProperties::ClassInfo(),
                                     [](TComponent* owner) { return new TvxCustomInnerTextEdit(owner); });
  return &info;
}

// Value is stored in its value type, an integer exactly, and only when it
// is not 0.
TvxCustomEditClass TvxSpinEdit::ClassInfo() {
  using E = TvxSpinEdit;
  // A streamed Value goes through SetSpinValue, so one that is not a number, is out of the type or
  // fails validation is dropped while reading.
  static const TvxEditClassInfo info(
      "TvxSpinEdit", TvxCustomSpinEdit::ClassInfo(),
      {
          ObjectProp<E>("Properties", &E::Properties),
          StoredWhen<E>(VariantProp<E>(
                            "Value", &E::Value,
                            [](E& e, const Variant& v) { e.SetSpinValue(v); }),
                        [](const E& e) { return const_cast<E&>(e).GetSpinValue().AsDouble() != 0; }),
      },
      [](TComponent* owner) { return new TvxSpinEdit(owner); }, TvxSpinEditProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomInnerTextEdit(owner); });
  return &info;
}

// --- Filter helper -----------------------------------------------------------------------

TvxCustomFilterEditHelperClass TvxFilterSpinEditHelper::ClassInfo() {
  // One helper object serves every filter editor of this class.
  static const TvxFilterSpinEditHelper helper;
  static const TvxFilterEditHelperClassInfo info("TvxFilterSpinEditHelper", TvxFilterMaskEditHelper::ClassInfo(),
                                                 helper);
  return &info;
}

void TvxFilterSpinEditHelper::PrepareFilterProperties(TvxCustomEditProperties* properties,
                                                      const TvxCustomEditProperties& source, bool keep) const {
  TvxFilterMaskEditHelper::PrepareFilterProperties(properties, source, keep);
  // A filter editor can always be typed in, whatever the source editor's CanEdit setting.
  if (auto* spin = dynamic_cast<TvxCustomSpinEditProperties*>(properties)) spin->SetCanEdit(true);
}

// --- Module ------------------------------------------------------------------------------

void vxSpinEditInitialize() {
  // The classes are registered for streaming, the spin item for the repository list, and the
  // filter helper for the spin properties.
  RegisterPersistentClasses(
      {TvxSpinEditProperties::ClassInfo(), TvxSpinEdit::ClassInfo(), TvxSpinEditButtons::ClassInfo(),
       TvxSpinEditPropertiesValues::ClassInfo()});
  vxRegisteredEditPropertiesList().Register(TvxSpinEditProperties::ClassInfo(),
                                            vxFetchResString(svxSEditRepositorySpinItem));
  vxFilterEditsController().RegisterHelper(TvxSpinEditProperties::ClassInfo(), TvxFilterSpinEditHelper::ClassInfo());
}

void vxSpinEditFinalize() {
  // Finalizing undoes the helper and repository registrations in the reverse order of
  // initializing.
  vxFilterEditsController().UnregisterHelper(TvxSpinEditProperties::ClassInfo(), TvxFilterSpinEditHelper::ClassInfo());
  vxRegisteredEditPropertiesList().Unregister(TvxSpinEditProperties::ClassInfo());
}
