// The date editor, its properties and its drop-down window (see
// vxDateEdit.h).
#include "editors_ext/vxDateEdit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "editors/vxDateUtils.h"
#include "editors/vxEditConsts.h"
#include "editors/vxEditStyles.h"
#include "editors/vxFormats.h"
#include "editors/vxVariants.h"
#include "editors_ext/vxTimeEdit.h"
#include "platform/FormStreams.h"

namespace {

// The whole days of d with the time t, counted backwards on a negative date.
TDateTime DaysWithTime(TDateTime d, TDateTime t) { return std::trunc(d) + (d < 0 ? -t : d > 0 ? t : 0); }

// The standard mode whose empty places in a time read as zeros.
class TvxDateEditMaskStandardMode : public TvxMaskEditStandardMode {
 public:
  // owner is the date properties object; the mode asks it for the empty character at each
  // position.
  TvxDateEditMaskStandardMode(IvxMaskEditServices* edit, const TvxMaskModeProperties& properties,
                              TvxCustomDateEditProperties* owner)
      : TvxMaskEditStandardMode(edit, properties), owner_(owner) {}
  // The owner returns '\0' where its date settings name no empty character.
  char GetEmptyCharAt(int position) override { return owner_->GetEmptyCharAt(position); }

 private:
  TvxCustomDateEditProperties* const owner_;
};

}  // namespace

// --- Assigned values ----------------------------------------------------------------------------

void TvxDateEditPropertiesValues::Assign(const TPersistent* source) {
  // The base values and both date flags are copied between BeginPropertiesUpdate and
  // EndPropertiesUpdate, so their change notices come as one update.
  BeginPropertiesUpdate();
  TvxTextEditPropertiesValues::Assign(source);
  // Only a date values source carries the DateButtons and InputKind flags; from any other source
  // just the base flags are copied.
  if (auto* other = dynamic_cast<const TvxDateEditPropertiesValues*>(source)) {
    SetDateButtons(other->dateButtons_);
    SetInputKind(other->inputKind_);
  }
  EndPropertiesUpdate();
}

// With both date flags cleared, DateButtons() and InputKind() go back to what the date rules
// derive when nothing is assigned.
void TvxDateEditPropertiesValues::ClearAssignedFlags() {
  BeginPropertiesUpdate();
  TvxTextEditPropertiesValues::ClearAssignedFlags();
  SetDateButtons(false);
  SetInputKind(false);
  EndPropertiesUpdate();
}

// Notifies only on a real change; setting the same flag again sends nothing.
void TvxDateEditPropertiesValues::SetDateButtons(bool value) {
  if (dateButtons_ == value) return;
  dateButtons_ = value;
  NotifyPropertiesChanged();
}

void TvxDateEditPropertiesValues::SetInputKind(bool value) {
  if (inputKind_ == value) return;
  inputKind_ = value;
  NotifyPropertiesChanged();
}

// --- Properties ---------------------------------------------------------------------------------

TvxCustomEditClass TvxCustomDateEditProperties::GetEditControlClass() { return TvxDateEdit::ClassInfo(); }

// The mask is set here already, so a new properties object starts with the mask its default Kind
// and InputKind call for.
TvxCustomDateEditProperties::TvxCustomDateEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomPopupEditProperties(owner, cls) {
  SetCaseInsensitive(true);
  SetImmediateDropDown(false);
  SetPopupSizeable(false);
  ApplyEditMask();
}

// Every plain setter goes through here: an equal value changes nothing and sends no signal.
template <typename T>
void TvxCustomDateEditProperties::Store(T& field, T value) {
  if (field == value) return;
  field = value;
  SignalChange();
}

// A source that is no date properties object is copied by the base alone.
void TvxCustomDateEditProperties::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TvxCustomDateEditProperties*>(source);
  if (!other) return TvxCustomPopupEditProperties::Assign(source);
  BeginPropertiesUpdate();
  try {
    TvxCustomPopupEditProperties::Assign(source);
    SetArrowsForYear(other->arrowsForYear_);
    // Each assigned flag is cleared first and set again by the setter only where the source had
    // assigned that value, so an unassigned source value keeps following the kind here too.
    AssignedValues()->SetDateButtons(false);
    if (other->AssignedValues()->DateButtons()) SetDateButtons(other->dateButtons_);
    AssignedValues()->SetInputKind(false);
    if (other->AssignedValues()->InputKind()) SetInputKind(other->inputKind_);
    SetDateOnError(other->dateOnError_);
    SetKind(other->kind_);
    SetSaveTime(other->saveTime_);
    SetShowTime(other->showTime_);
    SetWeekNumbers(other->weekNumbers_);
    SetYearsInMonthList(other->yearsInMonthList_);
  } catch (...) {
    // EndPropertiesUpdate(true) runs on both paths, so the update begun above always ends, even
    // when a setter throws.
    EndPropertiesUpdate(true);
    throw;
  }
  EndPropertiesUpdate(true);
}

void TvxCustomDateEditProperties::SetArrowsForYear(bool value) { Store(arrowsForYear_, value); }

TDateButtons TvxCustomDateEditProperties::DateButtons() const {
  // The assigned flag decides whether dateButtons_ is used or the buttons are derived from the
  // kind.
  return vxDateEditDateButtons(AssignedValues()->DateButtons(), dateButtons_, kind_);
}

void TvxCustomDateEditProperties::SetDateButtons(TDateButtons value) {
  // Any explicit set marks the value assigned, even one equal to the current value.
  AssignedValues()->SetDateButtons(true);
  Store(dateButtons_, value);
}

void TvxCustomDateEditProperties::SetDateOnError(TDateOnError value) { Store(dateOnError_, value); }

TvxInputKind TvxCustomDateEditProperties::InputKind() const {
  // Whether the calendar is of the Gregorian family is passed to the rule along with the assigned
  // flag, the stored value and the kind.
  return vxDateEditInputKind(AssignedValues()->InputKind(), inputKind_, kind_, vxCalendarIsGregorianFamily());
}

void TvxCustomDateEditProperties::SetInputKind(TvxInputKind value) {
  AssignedValues()->SetInputKind(true);
  Store(inputKind_, value);
}

void TvxCustomDateEditProperties::SetKind(TvxCalendarKind value) { Store(kind_, value); }
void TvxCustomDateEditProperties::SetSaveTime(bool value) { Store(saveTime_, value); }
void TvxCustomDateEditProperties::SetShowTime(bool value) { Store(showTime_, value); }
void TvxCustomDateEditProperties::SetWeekNumbers(bool value) { Store(weekNumbers_, value); }
void TvxCustomDateEditProperties::SetYearsInMonthList(bool value) { Store(yearsInMonthList_, value); }

String TvxCustomDateEditProperties::EditMask(bool& regExpr) const {
  return vxDateEditMask(InputKind(), kind_, regExpr);
}

// A fresh snapshot on each call of everything the portable date rules read, so each rule sees the
// properties as they are now.
TvxDateEditSettings TvxCustomDateEditProperties::Settings() const {
  TvxDateEditSettings s;
  s.Kind = kind_;
  s.InputKind = InputKind();
  s.DateOnError = dateOnError_;
  s.SaveTime = saveTime_;
  s.ShowTime = showTime_;
  s.MinDate = MinDate();
  s.MaxDate = MaxDate();
  return s;
}

// Change notifications are locked while the mask kind and mask are set and then put back to the
// lock state found before, not simply unlocked, on the exception path too; FirePropertiesChanged
// calls this, so the two setters must not start a change notice of their own.
void TvxCustomDateEditProperties::ApplyEditMask() {
  bool regExpr = false;
  const String mask = EditMask(regExpr);
  const bool locked = IsUpdateLocked();
  SetChangeNotificationLocked(true);
  try {
    // A regular-expression mask needs the extended regular-expression kind; any other mask is
    // standard.
    SetMaskKind(regExpr ? emkRegExprEx : emkStandard);
    SetEditMask(mask);
  } catch (...) {
    SetChangeNotificationLocked(locked);
    throw;
  }
  SetChangeNotificationLocked(locked);
}

// The mask is brought in line with Kind and InputKind before the base tells listeners of the
// change.
void TvxCustomDateEditProperties::FirePropertiesChanged() {
  ApplyEditMask();
  TvxCustomPopupEditProperties::FirePropertiesChanged();
}

// The first character of the text the rules give, or '\0' when they give none.
char TvxCustomDateEditProperties::GetEmptyCharAt(int position) {
  const String c = vxDateEditEmptyCharAt(Settings(), position);
  return c.empty() ? '\0' : c[0];
}

bool TvxCustomDateEditProperties::GetTimeSectionAt(int position, TvxDateEditTimeSection& section) {
  return vxDateEditTimeSectionAt(Settings(), position, section);
}

// A text the date rules cannot read gives Null, not an error.
Variant TvxCustomDateEditProperties::TextToValue(const String& text) const {
  TDateTime value = 0;
  if (!vxDateEditTextToValue(Settings(), text, GetEmptyMaskText(), Now(), value)) return Null();
  return Variant(value);
}

// Only vbMaximum asks about the maximum; every other bound is read as the minimum.
bool TvxCustomDateEditProperties::IsValueBoundActive(TvxValueBound bound) {
  return vxDateEditIsValueBoundActive(Settings(), bound == vbMaximum);
}

bool TvxCustomDateEditProperties::HasValueBounds() { return vxDateEditHasValueBounds(Settings()); }

String TvxCustomDateEditProperties::GetEmptyText(bool editing) {
  return vxDateEditEmptyText(Settings(), GetEmptyMaskText(), editing);
}

bool TvxCustomDateEditProperties::IsEditValueValid(const Variant& value) {
  return vxDateEditIsValueValid(Settings(), value, GetEmptyMaskText(), Now());
}

Variant TvxCustomDateEditProperties::PrepareDisplayValue(const Variant& value, bool editing) {
  const Variant text(vxDateEditDisplayText(Settings(), value, editing, GetEmptyMaskText(), Now()));
  // Outside editing, or unmasked, the rule's text is final; while a masked editor is edited it
  // also goes through the base.
  if (!editing || !IsMasked()) return text;
  return TvxCustomPopupEditProperties::PrepareDisplayValue(text, editing);
}

bool TvxCustomDateEditProperties::PrepareTextValue(Variant& value, bool editing) {
  // Standard input accepts a text only if it parses as a date, and the parsed date is dropped;
  // mask and regular-expression input use the base check.
  if (InputKind() != ikStandard) return TvxCustomPopupEditProperties::PrepareTextValue(value, editing);
  TDateTime d = 0;
  return vxTryParseDateText(VarToStr(value), d);
}

void TvxCustomDateEditProperties::ValidateDisplayValueFor(Variant& value, String& message, bool& error,
                                                          TvxCustomEdit* edit) {
  // edit may be another kind of editor or null; then no typed keys are taken, the saved time is 0
  // and a refused text is not replaced.
  auto* dateEdit = dynamic_cast<TvxCustomDateEdit*>(edit);
  const TvxDateEditSettings settings = Settings();
  // A text refused is dropped: the value's own text shows again.
  auto refuse = [&](const String& text) {
    error = true;
    message = text;
    if (dateEdit) value = PrepareDisplayValue(dateEdit->GetEditValue(), true);
  };
  // After a refused key the text is validated as the user typed it, not as the mask left it
  // (TakeTypedText).
  if (dateEdit) value = Variant(dateEdit->TakeTypedText(VarToStr(value)));
  // The time kept from the last stored value, so a date-only result can keep it.
  const TDateTime savedTime = dateEdit ? dateEdit->savedTime_ : 0;
  TvxDateEditValidation v;
  // With validate handlers the check splits: a first reading here, then the handlers, then
  // vxDateEditFinishValidation on what they left.
  if (edit && edit->HasValidateHandler()) {
    // The handlers see the text as typed, or the normal text of the date
    // it reads as; they may change the text, the message and the verdict.
    // What they leave is read again. DateOnError is theirs to apply.
    const String emptyText = GetEmptyText(true);
    String text = VarToStr(value);
    TDateTime d = vxNullDate;
    // The empty mask text is no error; any other text must parse. Example: a text that parses gets
    // its normal form before the handlers see it.
    error = text != emptyText && !vxTryParseDateText(text, d);
    if (!error && text != emptyText) value = Variant(vxDateEditNormalText(settings, d));
    message = vxDateEditErrorText();
    const String shown = VarToStr(value);
    bool changed = false;
    // changed ends up true when the handlers say so or when the text differs from the one they
    // were shown.
    RunValidateEvents(value, message, error, edit, changed);
    changed = changed || VarToStr(value) != shown;
    if (!error) {
      text = VarToStr(value);
      d = vxNullDate;
      if (text != emptyText && !text.empty()) error = !vxTryParseDateText(text, d);
    }
    // A text the handlers changed stays as they left it.
    if (error && changed) return;
    if (error) return refuse(message);
    // An empty text or the empty mask text counts as no date.
    v = vxDateEditFinishValidation(settings, text == emptyText || text.empty(), d, GetEmptyMaskText(), savedTime);
    // A text the handlers changed that the final check refuses keeps their text and reports
    // GetValidationErrorMessage(1).
    if (v.Error && changed) {
      error = true;
      message = GetValidationErrorMessage(1);
      return;
    }
  } else {
    // Without handlers the portable rules read, bound-check and normalise the text in one call.
    v = vxDateEditValidateText(settings, VarToStr(value), GetEmptyMaskText(), Now(), savedTime);
  }
  // An out-of-bounds date reports the same message the handler path uses; any other refusal
  // reports the rule's own text.
  if (v.Error) return refuse(v.OutOfBounds ? GetValidationErrorMessage(1) : v.ErrorText);
  // Only an accepted text updates the saved time, and the value becomes the rule's normalised
  // text.
  if (dateEdit) dateEdit->savedTime_ = v.SavedTime;
  value = Variant(v.Text);
}

std::unique_ptr<TvxMaskEditCustomMode> TvxCustomDateEditProperties::CreateMode(TvxEditMaskKind kind,
                                                                              IvxMaskEditServices* edit) {
  // Only the standard mask kind gets the date mode; other kinds get the base's modes.
  if (kind != emkStandard) return TvxCustomPopupEditProperties::CreateMode(kind, edit);
  return std::make_unique<TvxDateEditMaskStandardMode>(edit, ModeProperties(), this);
}

TvxEditPopupWindowClass TvxCustomDateEditProperties::GetPopupWindowClass() {
  return [](TvxCustomDropDownEdit* edit) -> std::unique_ptr<TvxCustomEditPopupWindow> {
    // The static_cast takes the editor to be a date editor.
    return std::make_unique<TvxDateEditPopupWindow>(static_cast<TvxCustomDateEdit*>(edit));
  };
}

// --- Time items --------------------------------------------------------------------------

// --- Drop-down window ---------------------------------------------------------------------

TvxDateEditPopupWindow::TvxDateEditPopupWindow(TvxCustomDateEdit* edit)
    : TvxCustomEditPopupWindow(edit), dateEdit_(edit) {}

// Escape belongs to the calendar when a button has focus, or in the time editor when nothing was
// typed there since it got focus. Alt+Up, Alt+Down and F4 without Alt belong to it too. Example:
// Alt+Down gives modifiers == ssAlt, so true; Ctrl+Alt+Down does not.
bool TvxDateEditPopupWindow::IsCalendarKey(uint16_t key, TShiftState shift) {
  // Only Shift, Alt and Ctrl count, so other state bits in shift do not change the answer.
  const TShiftState modifiers = shift & (ssShift | ssAlt | ssCtrl);
  if (key == VK_ESCAPE) {
    TWinControl* active = ActiveControl();
    if (dynamic_cast<TvxButton*>(active)) return true;
    auto* timeEdit = dynamic_cast<TvxTimeEdit*>(vxOwningContainerOf(active));
    return timeEdit && !timeEdit->ModifiedAfterEnter();
  }
  if (key == VK_UP || key == VK_DOWN) return modifiers == ssAlt;
  return key == VK_F4 && !(shift & ssAlt);
}

// Keys the focused calendar takes itself go nowhere else; keys for the
// calendar that a child holds go to the calendar and no further.
void TvxDateEditPopupWindow::KeyDown(uint16_t& key, TShiftState shift) {
  // The base sees the key first; a key it consumed, set to 0, goes no further.
  TvxCustomEditPopupWindow::KeyDown(key, shift);
  TvxPopupCalendar* calendar = dateEdit_->Calendar();
  if (key == 0 || !calendar || !IsCalendarKey(key, shift)) return;
  calendar->KeyDown(key, shift);
  // Zeroing marks the key handled so the window does not act on it again.
  key = 0;
}

// --- The editor ---------------------------------------------------------------------------

TvxCustomDateEdit::TvxCustomDateEdit(TComponent* owner, TvxCustomEditClass cls, bool inplace)
    : TvxCustomPopupEdit(owner, cls, inplace) {
  // The window text is the editor's display, never a caption of its own.
  SetControlStyle(ControlStyle() & ~csSetCaption);
}

// The calendar runs in the program's own message loop.
void TvxCustomDateEdit::CreatePopupWindow() {
  // The base creates the window first; only then can its loop setting be changed.
  TvxCustomPopupEdit::CreatePopupWindow();
  PopupWindow()->SetRunsModalLoop(false);
}

// The calendar's handlers capture this editor, so they are cleared and the calendar unlinked
// before the editor goes.
TvxCustomDateEdit::~TvxCustomDateEdit() {
  if (!calendar_) return;
  calendar_->OnHidePopup = nullptr;
  calendar_->OnDateTimeChanged = nullptr;
  calendar_->SetEdit(nullptr);
}

// Dates and numbers convert directly; a text is read as the editor reads its display; any other
// value, or a text that is no date, gives vxNullDate.
TDateTime TvxCustomDateEdit::GetDate() {
  const Variant v = GetEditValue();
  if (vxVarIsDateLike(v) || vxVarIsNumericOrBcd(v)) return VarToDateTime(v);
  if (!VarIsStr(v)) return vxNullDate;
  Variant value;
  NormalizeEditValue(v, value, IsFocusedWithInner());
  return VarIsNull(value) ? vxNullDate : VarToDateTime(value);
}

void TvxCustomDateEdit::SetDate(TDateTime value) {
  // vxNullDate clears the edit value to Null.
  if (value == vxNullDate) return TvxCustomEdit::AssignEditValue(Null());
  TvxCustomDateEditProperties* properties = GetActiveProperties();
  // A date-only editor given a midnight value gets the saved time when SaveTime is on. Example:
  // 45000 with saved time 0.5 gives 45000.5; -3 gives -3.5, since DaysWithTime counts time
  // backwards on a negative date; day 0 gets no time.
  if (properties->Kind() == ckDate && vxTimePartOf(value) == 0)
    value = properties->SaveTime() ? DaysWithTime(value, savedTime_) : std::trunc(value);
  TvxCustomEdit::AssignEditValue(VarFromDateTime(value));
}

// The third parameter is unused. In a date-only editor with SaveTime the date read from the text
// gets the saved time.
void TvxCustomDateEdit::NormalizeEditValue(const Variant& display, Variant& value, bool) {
  TvxCustomDateEditProperties* properties = GetActiveProperties();
  value = properties->TextToValue(VarToStr(display));
  if (VarIsNull(value)) return;
  TDateTime d = VarToDateTime(value);
  if (d != vxNullDate && properties->Kind() == ckDate && properties->SaveTime()) d = DaysWithTime(d, savedTime_);
  value = VarFromDateTime(d);
}

void TvxCustomDateEdit::StoreEditValue(const Variant& v) {
  TvxCustomDateEditProperties* properties = GetActiveProperties();
  // For a date-only editor the time of the new value is kept in savedTime_ before the base stores
  // it; with SaveTime off, or for a value that is no date, it becomes 0. While the editor is
  // destroyed savedTime_ is left alone.
  if (!IsDestroying() && properties->Kind() == ckDate) {
    TDateTime time = 0;
    if (properties->SaveTime()) {
      TDateTime d = vxNullDate;
      if (VarIsStr(v)) {
        const Variant read = properties->TextToValue(VarToStr(v));
        if (!VarIsNull(read)) d = VarToDateTime(read);
      } else if (vxVarIsDateLike(v) || vxVarIsNumericOrBcd(v)) {
        d = VarToDateTime(v);
      }
      if (d != vxNullDate) time = vxTimePartOf(d);
    }
    savedTime_ = time;
  }
  TvxCustomPopupEdit::StoreEditValue(v);
}

// A value that is no text is the value itself, the modified state kept.
void TvxCustomDateEdit::SetEditingValueKeepModified(const Variant& v) {
  // Texts go the base way. For other values PushModifiedState and PopModifiedState frame the
  // assignment, on the exception path too.
  if (VarIsStr(v)) return TvxCustomPopupEdit::SetEditingValueKeepModified(v);
  PushModifiedState();
  try {
    TvxCustomEdit::AssignEditValue(v);
  } catch (...) {
    PopModifiedState();
    throw;
  }
  PopModifiedState();
}

Variant TvxCustomDateEdit::GetEditingValue() {
  Variant value;
  // The date the current display text reads as, with the saved time; Null when it reads as none.
  NormalizeEditValue(Variant(GetDisplayText()), value, true);
  return value;
}

// The mask is applied only while the editor or its inner control has focus, or while a validation
// runs.
bool TvxCustomDateEdit::CanApplyMaskToText() { return IsFocusedWithInner() || Validating(); }

bool TvxCustomDateEdit::IsCharAllowedAt(char& c, int position) {
  TvxDateEditTimeSection section;
  // Outside a time section the character is left to the mask. Inside one, the section's layout
  // goes to the time editor's character rule, which may change c.
  if (!GetActiveProperties()->GetTimeSectionAt(position, section)) return true;
  TvxTimeEditItemInfo info;
  info.Kind = uint8_t(section.Kind);
  info.Start = section.Start;
  info.Length = section.Length;
  info.SuffixKind = uint8_t(section.DayPeriodForm);
  info.Use24Hour = section.Use24Hour;
  return vxApplyTimeItemChar(this, c, position, info);
}

String TvxCustomDateEdit::DateToDisplayValue(TDateTime d) {
  TvxCustomDateEditProperties* properties = GetActiveProperties();
  if (properties->InputKind() == ikStandard && d != vxNullDate)
    return vxDateEditStandardText(properties->Settings(), d, Now());
  return VarToStr(properties->PrepareDisplayValue(VarFromDateTime(d), true));
}

// Called on exit: a date beyond an active bound is replaced by that bound through SetDate.
// Example: an active MinDate of 45000 and a typed 44990 give 45000. The minimum is checked first;
// an empty or unreadable value is left as it is.
void TvxCustomDateEdit::InputHook() {
  TvxCustomDateEditProperties* properties = GetActiveProperties();
  if (!properties->HasValueBounds()) return;
  // The date typed since the focus came, if any; a text is read as the
  // editor reads typed text, and one that is no date is left alone.
  Variant value = ModifiedAfterEnter() ? GetEditingValue() : GetEditValue();
  // A text is read like typed text; one that reads as no date becomes Null and returns below.
  if (VarIsStr(value)) {
    Variant parsed;
    NormalizeEditValue(value, parsed, IsFocusedWithInner());
    value = parsed;
  }
  if (!vxVarIsDateLike(value) && !vxVarIsNumericOrBcd(value)) return;
  const TDateTime d = VarToDateTime(value);
  if (d == vxNullDate) return;
  if (properties->IsValueBoundActive(vbMinimum) && d < properties->MinDate())
    SetDate(properties->MinDate());
  else if (properties->IsValueBoundActive(vbMaximum) && d > properties->MaxDate())
    SetDate(properties->MaxDate());
}

// The bounds are applied before the base's exit handling sees the value.
void TvxCustomDateEdit::DoExit() {
  InputHook();
  TvxCustomPopupEdit::DoExit();
}

void TvxCustomDateEdit::HandleEditKeyPress(char& key) {
  // Control characters other than Enter, Tab and Escape break the record of typed keys.
  if (uint8_t(key) < uint8_t(' ')) {
    // A deletion or an undo: what shows is no longer what was typed.
    if (key != '\r' && key != '\t' && key != char(VK_ESCAPE)) typed_.InOrder = false;
    return TvxCustomPopupEdit::HandleEditKeyPress(key);
  }
  const String shown = GetDisplayText();
  const int start = GetSelectionStart(), length = GetSelectionLength();
  const bool whole = !shown.empty() && start == 0 && length == int(shown.size());
  const String emptyText = GetActiveProperties()->GetEmptyText(true);
  // A new sequence starts on an empty text, a fully selected text, or at the start of the empty
  // mask text.
  if (shown.empty() || whole || (shown == emptyText && start == 0)) {
    typed_ = TypedKeys();
    typed_.InOrder = true;
  } else if (start != typed_.CaretAfter || length != typed_.SelectedAfter || shown != typed_.ShownAfter) {
    typed_.InOrder = false;
  }
  // The character is kept before the base may change or consume key.
  const char c = key;
  TvxCustomPopupEdit::HandleEditKeyPress(key);
  if (!typed_.InOrder) return;
  // The character the user typed is recorded even if the base changes or consumes it.
  typed_.Text += c;
  // The base let a key through, possibly changed, and the control has not applied it yet, so the
  // text is predicted. Example: shown "12/", caret 3, no selection, key '5' gives ShownAfter
  // "12/5" and caret 4.
  if (key != 0) {
    // The native edit puts the key in place of the selection.
    typed_.ShownAfter = shown.substr(0, size_t(start)) + key + shown.substr(size_t(start + length));
    typed_.CaretAfter = start + 1;
    typed_.SelectedAfter = 0;
    return;
  }
  // The base consumed the key, so the text is read back as it now stands.
  typed_.ShownAfter = GetDisplayText();
  typed_.CaretAfter = GetSelectionStart();
  typed_.SelectedAfter = GetSelectionLength();
  // A consumed key that still changed the text was placed by the mask and is no refusal.
  if (typed_.ShownAfter != shown) return;
  // Refused: the text stays as it was. A first key refused typed nothing
  // over what was there.
  typed_.Refused = true;
  // A refusal is only kept after at least one earlier key, so the typed text is never one refused
  // key alone.
  if (typed_.Text.size() == 1) typed_.InOrder = false;
}

String TvxCustomDateEdit::TakeTypedText(const String& shown) {
  // The record is cleared whatever the result. The typed keys replace shown only when the whole
  // sequence was recorded in order, a key was refused, and the text still looks as the last key
  // left it.
  const TypedKeys typed = std::exchange(typed_, TypedKeys());
  return typed.InOrder && typed.Refused && shown == typed.ShownAfter ? typed.Text : shown;
}

void TvxCustomDateEdit::PassTabKey(TShiftState shift) {
  // The popup is closed with pcrOther before focus moves to the next control.
  BeforeTabNavigation(shift);
  if (PopupVisible()) ClosePopup(pcrOther);
  SelectNextByTab(shift);
}

// --- The calendar in the popup -----------------------------------------------------------

TvxPopupCalendarClass TvxCustomDateEdit::GetCalendarClass() {
  // The factory creates the calendar with the given component as its owner.
  return [](TComponent* owner) { return new TvxPopupCalendar(owner); };
}

// Made once, on the first open. The calendar's hide request closes the hosted popup with the
// reason it gives, and its look and feel follows the editor's style.
void TvxCustomDateEdit::CreateCalendar() {
  calendar_ = GetCalendarClass()(this);
  calendar_->SetEdit(this);
  calendar_->SetParent(PopupWindow());
  calendar_->OnHidePopup = [this](TObject*, int reason) { CloseHostedPopup(TvxPopupCloseReason(reason)); };
  calendar_->LookAndFeel()->ChangeMaster(Style()->GetLookAndFeel());
}

void TvxCustomDateEdit::OpenPopup() {
  if (!calendar_) CreateCalendar();
  // The calendar becomes the popup control before the base opens the popup.
  GetActiveProperties()->SetPopupControl(calendar_);
  TvxCustomPopupEdit::OpenPopup();
}

void TvxCustomDateEdit::ApplyPopupWindowSettings() {
  TvxCustomPopupEdit::ApplyPopupWindowSettings();
  TvxCustomDateEditProperties* properties = GetActiveProperties();
  TvxPopupCalendar* calendar = calendar_;
  // Relies on OpenPopup having created the calendar before the base opens the popup.
  calendar->HandleNeeded();
  calendar->SetColor(Style()->GetColor());
  calendar->SetFlat(Style()->GetLookAndFeel()->GetKind() != lfStandard);
  calendar->SetDateButtons(properties->DateButtons());
  // The change handler is detached while the calendar is set up and attached again at the end, so
  // the dates set here are not taken as a user's pick.
  calendar->OnDateTimeChanged = nullptr;
  // What the user typed and has not yet confirmed opens the calendar.
  TDateTime start = Date();
  // While focused with typing not yet validated, the typed date opens the calendar; a text that
  // reads as no date opens it on today.
  if (IsFocusedWithInner() && ModifiedAfterEnter() && !Validated()) {
    const Variant typed = GetEditingValue();
    start = VarIsNull(typed) ? vxNullDate : VarToDateTime(typed);
  }
  // popupStartDate_ keeps the date before the today fallback, so a later pick knows whether there
  // was a time to keep.
  popupStartDate_ = start;
  if (start == vxNullDate) start = vxDatePartOf(Now());
  calendar->SetKind(properties->Kind());
  TvxTimeEditTimeFormat format = tfHourMinSec;
  bool use24Hour = true;
  // The time format and 24-hour use come from the locale's parsed time format; tfHourMinSec and
  // true are the starting values.
  vxDateEditTimeFormatOf(vxFormatControllerInstance().ParsedTimeFormat(), format, use24Hour);
  calendar->SetTimeFormat(format);
  calendar->SetUse24HourFormat(use24Hour);
  // Only a date-time editor shows the start time in the calendar's time editor and clock.
  if (properties->Kind() == ckDateTime) {
    calendar->TimeEdit()->SetTime(vxTimePartOf(start));
    calendar->Clock()->SetTime(vxTimePartOf(start));
  }
  calendar->SetFirstDate(vxDatePartOf(start));
  calendar->SetSelectDate(vxDatePartOf(start));
  calendar->Font()->Assign(Style()->GetFont());
  calendar->Font()->SetColor(clBtnText);
  calendar->SetArrowsForYear(properties->ArrowsForYear());
  calendar->SetWeekNumbers(properties->WeekNumbers());
  calendar->SetYearsInMonthList(properties->YearsInMonthList());
  calendar->CalculateLayout();
  calendar->OnDateTimeChanged = [this](TObject* sender) { CalendarDateTimeChanged(sender); };
}

void TvxCustomDateEdit::PositionPopupWindow() {
  TvxCustomPopupEdit::PositionPopupWindow();
  // The calendar fills the popup at its own size.
  calendar_->SetAlign(alNone);
}

void TvxCustomDateEdit::PopupWindowShown(TObject* sender) {
  TvxCustomPopupEdit::PopupWindowShown(sender);
  if (!calendar_) return;
  // The layout is computed again once the window is shown.
  calendar_->CalculateLayout();
  calendar_->UpdateHotHeaderPart();
}

void TvxCustomDateEdit::PopupWindowClosed(TObject* sender) {
  TvxCustomPopupEdit::PopupWindowClosed(sender);
  if (calendar_) calendar_->UpdateHotHeaderPart();
}

// A pick in the calendar becomes the edit value: a date-time editor adds the calendar's time, a
// date-only editor with SaveTime the time of the date the popup opened with. Nothing happens when
// value and text already match or editing is not permitted.
void TvxCustomDateEdit::CalendarDateTimeChanged(TObject*) {
  // The popup's closing after a pick counts as acceptance.
  closeReason_ = pcrAccept;
  TvxCustomDateEditProperties* properties = GetActiveProperties();
  TDateTime d = calendar_->SelectDate();
  if (d != vxNullDate) {
    if (properties->Kind() == ckDateTime)
      d = DaysWithTime(d, calendar_->TimeEdit()->Time());
    else if (properties->SaveTime() && popupStartDate_ != vxNullDate)
      d = DaysWithTime(d, vxTimePartOf(popupStartDate_));
  }
  const String text = DateToDisplayValue(d);
  if (Date() == d && GetDisplayText() == text) return;
  if (!AskEditPermission()) return;
  // Date, modified flag and display text are set inside vxWithChangeEventsLocked; the text goes in
  // as already validated, and all of it is selected.
  vxWithChangeEventsLocked(*this, [&] {
    SetDate(d);
    SetModifiedAfterEnter(true);
    TvxCustomTextEdit::ApplyValidatedDisplayValue(Variant(text));
    SelectAllText();
  });
}

// --- Published ----------------------------------------------------------------------------------

// The flags under their date names.
TClass DateEditPropertiesValuesClass() {
  using V = TvxDateEditPropertiesValues;
  // The published names of the assigned flags; MaxDate and MinDate are flags of the base values
  // class.
  static const TClassInfo info("TvxDateEditPropertiesValues", TvxTextEditPropertiesValuesClass(),
                               {
                                   BooleanProp<V>("DateButtons", &V::DateButtons, &V::SetDateButtons, false),
                                   BooleanProp<V>("InputKind", &V::InputKind, &V::SetInputKind, false),
                                   BooleanProp<V>("MaxDate", &V::MaxDate, &V::SetMaxDate, false),
                                   BooleanProp<V>("MinDate", &V::MinDate, &V::SetMinDate, false),
                               });
  return &info;
}

TvxCustomEditPropertiesClass TvxCustomDateEditProperties::ClassInfo() {
  // No properties of its own at this level; its factories build the properties and their
  // assigned-values object.
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomDateEditProperties", TvxCustomPopupEditProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<TvxCustomDateEditProperties>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxDateEditPropertiesValues>(owner); });
  return &info;
}

TvxCustomEditPropertiesClass TvxDateEditProperties::ClassInfo() {
  using P = TvxDateEditProperties;
  // The text editor's published properties without ImeMode and ImeName, then the date ones.
  // DateButtons and InputKind are written to a stream only when ShouldStore says so, so a value
  // derived from the kind is not stored.
  static const TvxEditPropertiesClassInfo info(
      "TvxDateEditProperties", TvxCustomDateEditProperties::ClassInfo(),
      [] {
        // Of the text editor's settings, those a date mask leaves.
        std::vector<TPropInfo> rows = vxTextEditPublishedProperties({"ImeMode", "ImeName"});
        rows.insert(
            rows.end(),
            {
                vxButtonGlyphProperty(),
                BooleanProp<P>("ArrowsForYear", &P::ArrowsForYear, &P::SetArrowsForYear, true),
                StoredWhen<P>(SetOfProp<P>(
                                  "DateButtons", [](const P& p) { return int64_t(p.DateButtons()); },
                                  [](P& p, int64_t v) { p.SetDateButtons(TDateButtons(v)); }, std::nullopt,
                                  {"btnClear", "btnNow", "btnToday", "btnOk"}),
                              [](const P& p) { return p.ShouldStoreDateButtons(); }),
                EnumProp<P>("DateOnError", &P::DateOnError, &P::SetDateOnError, deNoChange,
                            {"deNoChange", "deToday", "deNull"}),
                StoredWhen<P>(EnumProp<P>("InputKind", &P::InputKind, &P::SetInputKind, -1,
                                          {"ikStandard", "ikMask", "ikRegExpr"}),
                              [](const P& p) { return p.ShouldStoreInputKind(); }),
                EnumProp<P>("Kind", &P::Kind, &P::SetKind, ckDate, {"ckDate", "ckDateTime"}),
                FloatProp<P>("MaxDate", &P::MaxDate, &P::SetMaxDate),
                FloatProp<P>("MinDate", &P::MinDate, &P::SetMinDate),
                BooleanProp<P>("SaveTime", &P::SaveTime, &P::SetSaveTime, true),
                BooleanProp<P>("ShowTime", &P::ShowTime, &P::SetShowTime, true),
                BooleanProp<P>("WeekNumbers", &P::WeekNumbers, &P::SetWeekNumbers, false),
                BooleanProp<P>("YearsInMonthList", &P::YearsInMonthList, &P::SetYearsInMonthList, true),
                BooleanProp<P>("PostPopupValueOnTab", &P::PostPopupValueOnTab, &P::SetPostPopupValueOnTab, false),
                BooleanProp<P>("ValidateOnEnter", [](const P& p) { return p.ValidateOnEnter(); },
                               [](P& p, bool v) { p.SetValidateOnEnter(v); }, true),
            });
        return rows;
      }(),
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxDateEditPropertiesValues>(owner); });
  return &info;
}

TvxCustomEditClass TvxCustomDateEdit::ClassInfo() {
  // The inner edit is the drop-down editor's inner control.
  static const TvxEditClassInfo info("TvxCustomDateEdit", TvxCustomPopupEdit::ClassInfo(), {}, {},
                                     TvxCustomDateEditProperties::ClassInfo(),
                                     [](TComponent* owner) { return new TvxCustomDropDownInnerEdit(owner); });
  return &info;
}

TvxCustomEditClass TvxDateEdit::ClassInfo() {
  using E = TvxDateEdit;
  static const TvxEditClassInfo info(
      "TvxDateEdit", TvxCustomDateEdit::ClassInfo(),
      {
          ObjectProp<E>("Properties", &E::Properties),
          // The edit value holds the date: Date is read, never written.
          StoredWhen<E>(FloatProp<E>("Date", [](const E& e) { return const_cast<E&>(e).Date(); },
                                     [](E& e, double v) { e.SetDate(v); }),
                        [](const auto&) { return false; }),
      },
      [](TComponent* owner) { return new TvxDateEdit(owner); }, TvxDateEditProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomDropDownInnerEdit(owner); });
  return &info;
}

// --- Filter row and module ---------------------------------------------------------------

TvxCustomFilterEditHelperClass TvxFilterDateEditHelper::ClassInfo() {
  // One shared helper object serves every filter row of date editors.
  static const TvxFilterDateEditHelper helper;
  static const TvxFilterEditHelperClassInfo info("TvxFilterDateEditHelper", TvxFilterMaskEditHelper::ClassInfo(),
                                                 helper);
  return &info;
}

TvxFilterOperators TvxFilterDateEditHelper::GetAllowedFilterOperators(TvxValueTypeClass, bool extended) const {
  // The value type plays no part; only the extended flag changes the set.
  return vxDateEditFilterOperators(extended);
}

void TvxFilterDateEditHelper::PrepareFilterProperties(TvxCustomEditProperties* properties,
                                                      const TvxCustomEditProperties& source, bool keep) const {
  // The base settings come first; the date settings below then override them.
  TvxFilterMaskEditHelper::PrepareFilterProperties(properties, source, keep);
  auto* date = dynamic_cast<TvxCustomDateEditProperties*>(properties);
  if (!date) return;
  // Filter rows get the Clear and Today buttons, regular-expression input, Null on an unreadable
  // date, and SaveTime.
  date->SetDateButtons(vxDateButton(btnClear) | vxDateButton(btnToday));
  date->SetDateOnError(deNull);
  date->SetInputKind(ikRegExpr);
  date->SetSaveTime(true);
}

void vxDateEditInitialize() {
  // The classes are registered for streaming, the properties for the repository list under a
  // resource string, and the filter helper for the date properties.
  RegisterPersistentClasses({TvxDateEditProperties::ClassInfo(), DateEditPropertiesValuesClass(),
                             TvxDateEdit::ClassInfo(), TvxClockClass()});
  vxRegisteredEditPropertiesList().Register(TvxDateEditProperties::ClassInfo(),
                                            vxFetchResString(svxSEditRepositoryDateItem));
  vxFilterEditsController().RegisterHelper(TvxDateEditProperties::ClassInfo(), TvxFilterDateEditHelper::ClassInfo());
}

void vxDateEditFinalize() {
  // Unregisters the clock class, the filter helper and the repository entry, in that order.
  UnregisterPersistentClass(TvxClockClass());
  vxFilterEditsController().UnregisterHelper(TvxDateEditProperties::ClassInfo(),
                                             TvxFilterDateEditHelper::ClassInfo());
  vxRegisteredEditPropertiesList().Unregister(TvxDateEditProperties::ClassInfo());
}
