// The time editor. Its text rules are vxTimeEditRules; here they meet the
// spin editor: the mask of the format table, the blank of each position,
// the correction of a typed character, the value of the text and the step
// of the item under the caret.
#include "editors_ext/vxTimeEdit.h"

#include <cmath>

#include "editors/vxEditConsts.h"
#include "editors/vxFormats.h"
#include "platform/FormStreams.h"

namespace {

// The standard mode with no blank inside the suffix: an emptied suffix
// letter stays as it is, every digit becomes 0.
class TvxTimeEditMaskMode : public TvxMaskEditStandardMode {
 public:
  TvxTimeEditMaskMode(IvxMaskEditServices* edit, const TvxMaskModeProperties& properties,
                      TvxCustomTimeEditProperties* owner)
      : TvxMaskEditStandardMode(edit, properties), owner_(owner) {}
  // The owner's current format and clock are read on each call, so the blanks follow a change of
  // TimeFormat or Use24HourFormat without a new mode. A suffix position gets '\0' and an hour,
  // minute or second position gets '0'.
  char GetEmptyCharAt(int position) override {
    return owner_->GetTimeItemInfo(position).Kind == tiSuffix ? '\0' : '0';
  }

 private:
  // These are the properties that created the mode in CreateMode. The mode holds them as a raw
  // pointer, so they must outlive it.
  TvxCustomTimeEditProperties* const owner_;
};

// Builds the 12-hour masks again whenever the locale's formats change; it
// is told before any properties, having registered first.
class TvxTimeEditFormatListener : public IvxFormatChangeObserver {
 public:
  // This rebuilds only the shared mask table. Each properties object applies the new mask in its
  // own HandleFormatChange.
  void FormatChanged() override { BuildTwelveHourMasks(); }
};

// The module's single listener is null until vxTimeEditInitialize and null again after
// vxTimeEditFinalize. Both functions check it to tell whether the module is set up.
std::unique_ptr<TvxTimeEditFormatListener>& FormatListener() {
  static std::unique_ptr<TvxTimeEditFormatListener> listener;
  return listener;
}

// Only a variant of date type counts here; a string holding a date, or a plain number, is not
// date-like.
bool IsDateLike(const Variant& value) { return VarType(value) == varDate; }

// The date-time a value holds: a string parsed, anything else converted.
TDateTime ValueToDateTime(const Variant& value) {
  // Strings go through the date-time parser, so "14:30" reads as a time. PrepareDisplayValue and
  // StoreEditValue call this inside a try and fall back on Now() or a date of 0.
  if (VarIsStr(value)) return StrToDateTime(VarToStr(value));
  return VarToDateTime(value);
}

// The time t on the date part: a negative date counts its time backwards.
TDateTime TimeOnDate(TDateTime t, double datePart) {
  // The sign of t's fraction is dropped, the date's sign is applied, and the date is added. For
  // example, t = 0.25 on 45000 gives 45000.25, on -2 gives -2.25, and t = -1.75 on 0 gives 0.75.
  return std::fabs(t - std::trunc(t)) * (datePart >= 0 ? 1 : -1) + datePart;
}

}  // namespace

// --- Properties --------------------------------------------------------------------------

TvxCustomEditClass TvxCustomTimeEditProperties::GetEditControlClass() { return TvxTimeEdit::ClassInfo(); }

TvxCustomTimeEditProperties::TvxCustomTimeEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomSpinEditProperties(owner, cls) {
  // The value is a float whose range is in seconds since midnight, 0 to kvxSecondsPerDay - 1, the
  // same unit GetSpinValue returns.
  SetValueType(vtFloat);
  SetMinValue(0);
  SetMaxValue(kvxSecondsPerDay - 1);
  SetIgnoreMaskBlank(true);
  SetAlwaysShowBlanksAndLiterals(true);
  // The mask is applied last, after the field defaults: tfHourMinSec on a 24-hour clock picks
  // "00:00:00;1;0" from the table.
  ApplyEditMask();
}

void TvxCustomTimeEditProperties::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxCustomTimeEditProperties*>(source);
  // A source that is not time properties copies only what the spin properties hold.
  if (!other) return TvxCustomSpinEditProperties::Assign(source);
  BeginPropertiesUpdate();
  TvxCustomSpinEditProperties::Assign(source);
  // SetAutoCorrectHours only stores the value. The other four setters signal a change, and two of
  // them also reapply the mask, each only when the value differs.
  SetAutoCorrectHours(other->autoCorrectHours_);
  SetShowDate(other->showDate_);
  SetTimeFormat(other->timeFormat_);
  SetUse24HourFormat(other->use24HourFormat_);
  SetUseTimeFormatWhenUnfocused(other->useTimeFormatWhenUnfocused_);
  EndPropertiesUpdate(true);
}

void TvxCustomTimeEditProperties::SetShowDate(bool value) {
  // ShowDate affects only the unfocused text, so the mask is left as it is.
  if (showDate_ == value) return;
  showDate_ = value;
  SignalChange();
}

void TvxCustomTimeEditProperties::SetTimeFormat(TvxTimeEditTimeFormat value) {
  if (timeFormat_ == value) return;
  timeFormat_ = value;
  // The mask depends on the format and the clock, so it is replaced before listeners hear of the
  // change.
  ApplyEditMask();
  SignalChange();
}

void TvxCustomTimeEditProperties::SetUse24HourFormat(bool value) {
  if (use24HourFormat_ == value) return;
  use24HourFormat_ = value;
  ApplyEditMask();
  SignalChange();
}

void TvxCustomTimeEditProperties::SetUseTimeFormatWhenUnfocused(bool value) {
  if (useTimeFormatWhenUnfocused_ == value) return;
  useTimeFormatWhenUnfocused_ = value;
  SignalChange();
}

// The position gives the kind, and the kind gives the start through the virtual GetTimeItemStart.
// In "hh:nn:ss", position 5 is the minutes, starting at 4 with length 2. Position 3, the colon,
// also maps to the minutes, because a separator belongs to the item after it.
TvxTimeEditItemInfo TvxCustomTimeEditProperties::GetTimeItemInfo(int position) {
  TvxTimeEditItemInfo info;
  info.Kind = GetTimeItemKind(position);
  info.Start = GetTimeItemStart(info.Kind);
  info.Length = GetTimeItemLength(info.Kind);
  info.SuffixKind = GetTimeSuffixKind();
  info.Use24Hour = use24HourFormat_;
  return info;
}

// The table index is format * 4, plus 2 for 24-hour, plus 1 for a mask. For example, tfHourMin on
// a 12-hour clock reads entry 5, whose suffix BuildTwelveHourMasks may have rewritten for the
// locale.
void TvxCustomTimeEditProperties::ApplyEditMask() { SetEditMask(vxTimeEditMask(timeFormat_, use24HourFormat_)); }

void TvxCustomTimeEditProperties::HandleFormatChange() {
  BeginPropertiesUpdate();
  // The mask is applied inside the update and before the spin properties handle the change, so
  // both happen within the one update.
  ApplyEditMask();
  TvxCustomSpinEditProperties::HandleFormatChange();
  EndPropertiesUpdate(true);
}

std::unique_ptr<TvxMaskEditCustomMode> TvxCustomTimeEditProperties::CreateMode(TvxEditMaskKind kind,
                                                                              IvxMaskEditServices* edit) {
  // Only the standard mask kind gets the time mode. Its blanks follow this object's item layout
  // through the pointer passed in.
  if (kind != emkStandard) return TvxCustomSpinEditProperties::CreateMode(kind, edit);
  return std::make_unique<TvxTimeEditMaskMode>(edit, ModeProperties(), this);
}

bool TvxCustomTimeEditProperties::PrepareTextValue(Variant& value, bool) {
  TDateTime parsed;
  // On a failed parse, the value is left unchanged and false is returned. The second parameter is
  // not read.
  if (!TryStrToDateTime(VarToStr(value), parsed)) return false;
  // For example, "14:30" is written with "hh:nn:ss" on a 24-hour clock as "14:30:00". TrimRight
  // drops any trailing blanks.
  value = Variant(TrimRight(FormatDateTime(vxTimeEditDisplayFormat(timeFormat_, use24HourFormat_), parsed)));
  return true;
}

bool TvxCustomTimeEditProperties::IsEditValueValid(const Variant& value) {
  // A text is checked on a copy, so the caller's value stays as it was.
  if (VarIsStr(value)) {
    Variant text = value;
    return PrepareTextValue(text, true);
  }
  // Null, date and numeric values pass; any other type is refused.
  return VarIsNull(value) || IsDateLike(value) || VarIsNumeric(value);
}

Variant TvxCustomTimeEditProperties::PrepareDisplayValue(const Variant& value, bool focused) {
  // When focused, an empty value shows midnight in the mask's form; when unfocused, it shows
  // nothing.
  if (VarIsNull(value) || VarIsEmpty(value)) return Variant(focused ? EmptyTimeText() : String());
  if (!IsDateLike(value) && !VarIsNumeric(value) && !VarIsStr(value))
    throw EConvertError(vxFetchResString(vxSEditTimeConvertError));
  // A value of an accepted type that fails to convert shows the current time instead.
  try {
    return Variant(FormatTimeText(ValueToDateTime(value), focused));
  } catch (const Exception&) {
    return Variant(FormatTimeText(Now(), focused));
  }
}

void TvxCustomTimeEditProperties::ValidateDisplayValueFor(Variant& value, String& message, bool& error,
                                                           TvxCustomEdit* edit) {
  // The time message is put in only when the caller gave none.
  if (message.empty()) message = vxFetchResString(vxSEditTimeConvertError);
  // A time text is no number: the spin editor's number check is passed by.
  TvxCustomMaskEditProperties::ValidateDisplayValueFor(value, message, error, edit);
}

// --- Editor --------------------------------------------------------------------------------

TvxCustomTimeEdit::TvxCustomTimeEdit(TComponent* owner, TvxCustomEditClass cls, bool inplace)
    : TvxCustomSpinEdit(owner, cls, inplace) {
  // The window text is the editor's display, never a caption of its own.
  SetControlStyle(ControlStyle() & ~csSetCaption);
}

TDateTime TvxCustomTimeEdit::Time() {
  TDateTime value = 0;
  // While focused, the time comes from the text being edited; otherwise it comes from the stored
  // value. A null text, or a null or empty value, gives 0.
  if (IsFocusedWithInner()) {
    const Variant editing = GetEditingValue();
    if (!VarIsNull(editing)) value = VarToDateTime(editing);
  } else {
    const Variant stored = GetEditValue();
    if (!VarIsNull(stored) && !VarIsEmpty(stored)) value = ValueToDateTime(stored);
  }
  // Only the fraction of the day is kept, with its sign dropped: a stored -2.25 gives 0.25.
  return std::fabs(value - std::trunc(value));
}

void TvxCustomTimeEdit::SetTime(TDateTime value) {
  // TimeOnDate drops the date of value. For example, with datePart_ at 45000, SetTime(1.5) stores
  // 45000.5.
  TvxCustomEdit::AssignEditValue(VarFromDateTime(TimeOnDate(value, datePart_)));
}

Variant TvxCustomTimeEdit::GetEditingValue() {
  Variant value;
  // The display text is parsed on each call, so the result follows the text as typed.
  NormalizeEditValue(Variant(GetDisplayText()), value, true);
  return value;
}

void TvxCustomTimeEdit::SetEditingValue(const Variant& v) {
  // In 12-hour mode, an empty text goes straight to the text editor and passes by the spin
  // editor's handling.
  if (!GetActiveProperties()->Use24HourFormat() && VarToStr(v).empty()) return TvxCustomTextEdit::SetEditingValue(v);
  TvxCustomSpinEdit::SetEditingValue(v);
}

void TvxCustomTimeEdit::NormalizeEditValue(const Variant& display, Variant& value, bool) {
  TvxCustomTimeEditProperties* properties = GetActiveProperties();
  // A text that does not read as a time gives 0, so the value becomes midnight on the kept date.
  const TDateTime time = vxTimeTextToTime(VarToStr(display), properties->TimeFormat(), properties->Use24HourFormat());
  value = VarFromDateTime(TimeOnDate(time, datePart_));
}

void TvxCustomTimeEdit::StoreEditValue(const Variant& v) {
  // datePart_ is reset first, so a null, empty or invalid value leaves no date behind.
  datePart_ = 0;
  if (!VarIsNull(v) && !VarIsEmpty(v) && GetActiveProperties()->IsEditValueValid(v)) {
    try {
      // trunc goes toward zero: 45000.75 keeps 45000, and -2.25 keeps -2.
      datePart_ = std::trunc(ValueToDateTime(v));
    } catch (const Exception&) {
      datePart_ = 0;
    }
  }
  TvxCustomSpinEdit::StoreEditValue(v);
}

TvxSpinValue TvxCustomTimeEdit::GetSpinValue(bool readText) {
  TvxCustomTimeEditProperties* p = GetActiveProperties();
  // When focused with readText set, the seconds come from the text itself, with kvxTimeSuffixStep
  // added when a 12-hour text ends with the PM string. Otherwise they come from Time(), rounded
  // and capped at kvxSecondsPerDay - 1.
  if (readText && IsFocusedWithInner())
    return TvxSpinValue::OfFloat(vxTimeTextToSeconds(GetDisplayText(), p->TimeFormat(), p->Use24HourFormat()));
  return TvxSpinValue::OfFloat(vxTimeToSeconds(Time()));
}

void TvxCustomTimeEdit::SetSpinValue(const Variant& value) {
  // A non-numeric value is ignored. Seconds become a fraction of a day, so 3600 gives 1/24, and
  // SetTime keeps the date.
  if (VarIsNumeric(value)) SetTime(value.AsDouble() / kvxSecondsPerDay);
}

double TvxCustomTimeEdit::GetSpinIncrement(int kind) {
  TvxCustomTimeEditProperties* p = GetActiveProperties();
  // The step is the item's unit times the properties' increment. On the suffix it is
  // kvxTimeSuffixStep, negative when the current seconds are at or past it, so each step swaps AM
  // and PM.
  return vxTimeSpinIncrement(GetCaretItemKind(), p->GetIncrement(kind), int(GetSpinValue().Float));
}

bool TvxCustomTimeEdit::DoSpin(int kind) {
  // Without a window handle there is no selection to keep, so this is a plain spin.
  if (!HandleAllocated()) return TvxCustomSpinEdit::DoSpin(kind);
  TvxCustomTimeEditProperties* p = GetActiveProperties();
  // The selection is worked out from the text before the spin rewrites it. For example, caret 3 on
  // an hour, minute or second selects start 4, length 1. On the suffix, the selection covers the
  // suffix string about to be shown.
  const TvxTimeSelection selection =
      vxTimeSpinSelection(GetDisplayText(), GetSelectionStart(), GetCaretItemKind(), p->TimeFormat(), p->Use24HourFormat());
  const bool spun = TvxCustomSpinEdit::DoSpin(kind);
  SetSelectionStart(selection.Start);
  SetSelectionLength(selection.Length);
  return spun;
}

String TvxCustomTimeEdit::ValueToDisplayText(const TvxSpinValue& seconds) {
  // The seconds become a fraction of a day before the spin editor formats them: 3600 gives 1/24.
  return TvxCustomSpinEdit::ValueToDisplayText(TvxSpinValue::OfFloat(seconds.AsDouble() / kvxSecondsPerDay));
}

bool TvxCustomTimeEdit::IsCharAllowedAt(char& c, int position) {
  return vxApplyTimeItemChar(this, c, position, GetActiveProperties()->GetTimeItemInfo(position));
}

bool vxApplyTimeItemChar(TvxCustomMaskEdit* edit, char& c, int position, const TvxTimeEditItemInfo& info) {
  IvxInnerTextEdit* inner = edit->QueryInnerTextEdit();
  // With no inner text edit, the character is accepted unchanged.
  if (!inner) return true;
  String text = edit->GetDisplayText();
  const String before = text;
  // caret is 0-based, and CheckTimeItemChar may move it and rewrite text.
  int caret = position - 1;
  if (!CheckTimeItemChar(text, caret, c, info)) {
    c = '\0';  // refused, with the beep
    return true;
  }
  // When nothing was corrected, returning true lets the mask editor insert c itself.
  if (c != '\0' && caret == position - 1 && text == before) return true;
  // A correction: the text is written here, the typed digit with it when
  // it moved on to the next place.
  if (c != '\0') {
    // For example, on a 24-hour "12:..." with '7' typed at position 1, 72 is out of range. The
    // first place becomes 0 and the caret moves to 1, so '7' lands at index 1 here, giving
    // "07:..." with the caret at 2.
    text[size_t(caret)] = c;
    ++caret;
  }
  // The text is written through the inner edit. Returning false keeps the mask editor from
  // inserting the character a second time.
  inner->SetText(text);
  edit->SetSelectionStart(std::min(caret, int(text.size())));
  return false;
}

void TvxCustomTimeEdit::StoreWindowTextAsValue() {
  TvxCustomTimeEditProperties* p = GetActiveProperties();
  const Variant value = GetEditValue();
  // This is the focused form of the value held; a window text equal to it is not stored again.
  const String ownForm = VarToStr(p->PrepareDisplayValue(value, true));
  if (GetDisplayText() == ownForm) return;
  // For example, with ShowDate set and a value on a nonzero date, the unfocused text carries the
  // date and differs from the focused form, so it is left alone.
  if (!IsFocusedWithInner() && VarToStr(p->PrepareDisplayValue(value, false)) != ownForm) return;
  TvxCustomSpinEdit::StoreWindowTextAsValue();
}

void TvxCustomTimeEdit::HandlePropertiesChange(TObject* sender) {
  // When unfocused, the display is refreshed at once, since the change may alter the text shown.
  // The caret then goes to the end before the spin editor handles the change.
  if (!IsFocusedWithInner()) DataBinding()->RefreshEditDisplay();
  SetSelectionStart(int(GetDisplayText().size()));
  TvxCustomSpinEdit::HandlePropertiesChange(sender);
}

void TvxCustomTimeEdit::ResetToDefaultValue() { SetTime(0); }

// --- Classes and module -------------------------------------------------------------------

TvxCustomEditPropertiesClass TvxCustomTimeEditProperties::ClassInfo() {
  // This class publishes no properties of its own; the two factories make the properties and their
  // values object.
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomTimeEditProperties", TvxCustomSpinEditProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<TvxCustomTimeEditProperties>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxSpinEditPropertiesValues>(owner); });
  return &info;
}

TvxCustomEditPropertiesClass TvxTimeEditProperties::ClassInfo() {
  using P = TvxTimeEditProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxTimeEditProperties", TvxCustomTimeEditProperties::ClassInfo(),
      [] {
        // Of the text editor's settings, those a fixed time mask leaves.
        std::vector<TPropInfo> rows = vxTextEditPublishedProperties({"HideSelection", "ImeMode", "ImeName"});
        // These defaults match the field initialisers of the properties. Increment is stored only
        // when not 1.0, and LargeIncrement only when not 10.0.
        rows.insert(
            rows.end(),
            {
                BooleanProp<P>("AutoCorrectHours", &P::AutoCorrectHours, &P::SetAutoCorrectHours, true),
                BooleanProp<P>("Circular", &P::Circular, &P::SetCircular, false),
                StoredWhen<P>(FloatProp<P>("Increment", &P::Increment, &P::SetIncrement),
                              [](const P& p) { return p.Increment() != 1.0; }),
                StoredWhen<P>(FloatProp<P>("LargeIncrement", &P::LargeIncrement, &P::SetLargeIncrement),
                              [](const P& p) { return p.LargeIncrement() != 10.0; }),
                ObjectProp<P>("SpinButtons", &P::SpinButtons),
                BooleanProp<P>("UseCtrlIncrement", &P::UseCtrlIncrement, &P::SetUseCtrlIncrement, false),
                BooleanProp<P>("ShowDate", &P::ShowDate, &P::SetShowDate, false),
                EnumProp<P>("TimeFormat", &P::TimeFormat, &P::SetTimeFormat, tfHourMinSec,
                            {"tfHourMinSec", "tfHourMin", "tfHour"}),
                BooleanProp<P>("Use24HourFormat", &P::Use24HourFormat, &P::SetUse24HourFormat, true),
                BooleanProp<P>("UseTimeFormatWhenUnfocused", &P::UseTimeFormatWhenUnfocused,
                               &P::SetUseTimeFormatWhenUnfocused, true),
                BooleanProp<P>("ValidateOnEnter", [](const P& p) { return p.ValidateOnEnter(); },
                               [](P& p, bool v) { p.SetValidateOnEnter(v); }, true),
            });
        return rows;
      }(),
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxSpinEditPropertiesValues>(owner); });
  return &info;
}

TvxCustomEditClass TvxCustomTimeEdit::ClassInfo() {
  static const TvxEditClassInfo info("TvxCustomTimeEdit", TvxCustomSpinEdit::ClassInfo(), {}, {},
                                     TvxCustomTimeEditProperties::ClassInfo(),
                                     [](TComponent* owner) { return new TvxCustomInnerTextEdit(owner); });
  return &info;
}

TvxCustomEditClass TvxTimeEdit::ClassInfo() {
  using E = TvxTimeEdit;
  // Time is read through a const_cast because Time() is not const, and its stored predicate
  // returns false.
  static const TvxEditClassInfo info(
      "TvxTimeEdit", TvxCustomTimeEdit::ClassInfo(),
      {
          ObjectProp<E>("Properties", &E::Properties),
          // The edit value holds the time: Time is read, never written.
          StoredWhen<E>(FloatProp<E>("Time", [](const E& e) { return const_cast<E&>(e).Time(); },
                                     [](E& e, double v) { e.SetTime(v); }),
                        [](const auto&) { return false; }),
      },
      [](TComponent* owner) { return new TvxTimeEdit(owner); }, TvxTimeEditProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomInnerTextEdit(owner); });
  return &info;
}

// --- Filter helper -----------------------------------------------------------------------

TvxCustomFilterEditHelperClass TvxFilterTimeEditHelper::ClassInfo() {
  // A single helper object is shared through the class info.
  static const TvxFilterTimeEditHelper helper;
  static const TvxFilterEditHelperClassInfo info("TvxFilterTimeEditHelper", TvxFilterSpinEditHelper::ClassInfo(),
                                                 helper);
  return &info;
}

void TvxFilterTimeEditHelper::InitializeEditForFilter(TvxCustomEdit* edit,
                                                      const TvxCustomEditProperties& source) const {
  TvxFilterSpinEditHelper::InitializeEditForFilter(edit, source);
  // Edits of other classes keep what the spin helper set.
  if (auto* time = dynamic_cast<TvxCustomTimeEdit*>(edit)) time->SetTime(0);
}

void vxTimeEditInitialize() {
  // A second call does nothing while the listener exists.
  if (FormatListener()) return;
  // The masks are built from the locale before the listener is added, so the table is ready before
  // any properties apply it.
  BuildTwelveHourMasks();
  FormatListener() = std::make_unique<TvxTimeEditFormatListener>();
  vxFormatControllerInstance().AddChangeListener(FormatListener().get());
  RegisterPersistentClasses(
      {TvxTimeEditProperties::ClassInfo(), TvxTimeEdit::ClassInfo(), TvxSpinEditPropertiesValues::ClassInfo()});
  vxRegisteredEditPropertiesList().Register(TvxTimeEditProperties::ClassInfo(),
                                            vxFetchResString(svxSEditRepositoryTimeItem));
  vxFilterEditsController().RegisterHelper(TvxTimeEditProperties::ClassInfo(), TvxFilterTimeEditHelper::ClassInfo());
}

void vxTimeEditFinalize() {
  // This does nothing when the module was never initialised or is already finalised.
  if (!FormatListener()) return;
  // The properties stay registered: only the helper goes.
  vxFilterEditsController().UnregisterHelper(TvxTimeEditProperties::ClassInfo(), TvxFilterTimeEditHelper::ClassInfo());
  // The controller may not have been made, so only one that exists is asked to drop the listener.
  if (TvxFormatController* controller = vxFormatControllerIfMade()) controller->RemoveChangeListener(FormatListener().get());
  // The listener is reset last, so a later vxTimeEditInitialize runs in full.
  FormatListener().reset();
}
