// The date editor's text rules (see vxDateEditRules.h).
#include "editors_ext/vxDateEditRules.h"

#include "editors/vxEditConsts.h"
#include "editors/vxFormats.h"
#include "editors/vxVariants.h"

// The Gregorian test comes before the assigned value is read, so even an assigned ikMask gives
// ikStandard for another calendar.
TvxInputKind vxDateEditInputKind(bool assigned, TvxInputKind value, TvxCalendarKind kind, bool gregorianFamily) {
  if (!gregorianFamily) return ikStandard;
  if (assigned) return value;
  return kind == ckDateTime ? ikMask : ikRegExpr;
}

TDateButtons vxDateEditDateButtons(bool assigned, TDateButtons value, TvxCalendarKind kind) {
  if (assigned) return value;
  return kind == ckDateTime ? vxDateButton(btnClear) | vxDateButton(btnNow) : vxDefaultDateButtons;
}

String vxDateEditMask(TvxInputKind inputKind, TvxCalendarKind kind, bool& regExpr) {
  const TvxFormatController& controller = vxFormatControllerInstance();
  const bool dateTime = kind == ckDateTime;
  // regExpr is written for every input kind, so it comes back false for ikMask and ikStandard
  // rather than keeping the caller's value.
  regExpr = inputKind == ikRegExpr;
  switch (inputKind) {
    case ikMask: return dateTime ? controller.DateTimeMaskStandard() : controller.DateMaskStandard();
    case ikRegExpr: return dateTime ? controller.DateTimeMaskRegExpr() : controller.DateMaskRegExpr();
    case ikStandard: break;
  }
  // ikStandard ends here with no mask; so does any value outside the three kinds.
  return String();
}

bool vxDateEditIsValueBoundActive(const TvxDateEditSettings& s, bool isMax) {
  // Equal or reversed bounds switch both off: MinDate = MaxDate = 45000 restricts nothing, while
  // MinDate 45000 alone activates only the minimum.
  if (s.MinDate != 0 && s.MaxDate != 0) return s.MaxDate > s.MinDate;
  return (isMax ? s.MaxDate : s.MinDate) != 0;
}

bool vxDateEditHasValueBounds(const TvxDateEditSettings& s) {
  return vxDateEditIsValueBoundActive(s, false) || vxDateEditIsValueBoundActive(s, true);
}

// Outside editing, d itself does not matter. While editing, a date with time shows its time when
// it has one or when the mask has time slots to fill. A date keeps its time only under ShowTime
// and plain-text input: ckDate, ShowTime, ikRegExpr and d = 45000.5 show 45000 alone.
bool vxDateEditKeepTime(const TvxDateEditSettings& s, bool editing, TDateTime d) {
  const bool hasTime = vxTimePartOf(d) != 0;
  if (!editing) return s.Kind == ckDateTime || s.ShowTime;
  if (s.Kind == ckDateTime) return hasTime || s.InputKind == ikMask;
  return s.ShowTime && hasTime && s.InputKind == ikStandard;
}

namespace {

// While a date and time is typed into the controller's own standard mask.
bool EmptyTimeReadsAsMidnight(const TvxDateEditSettings& s, bool editing) {
  return editing && s.Kind == ckDateTime && s.InputKind == ikMask &&
         !vxFormatControllerInstance().DateTimeMaskStandardIsExplicit();
}

TDateTime TodayOrNow(const TvxDateEditSettings& s, TDateTime now) {
  // For dates, the current time is dropped: now 45000.75 gives 45000.
  return s.Kind == ckDateTime ? now : vxDatePartOf(now);
}

// The display text of a date: its time part dropped unless kept, in the
// edit formats while editing and the display formats otherwise.
String DateText(const TvxDateEditSettings& s, TDateTime d, bool editing) {
  if (!vxDateEditKeepTime(s, editing, d)) d = vxDatePartOf(d);
  String text;
  if (editing)
    vxDateToDisplayText(s.InputKind == ikMask, s.Kind == ckDateTime, false, d, text);
  else
    vxDateToDisplayText(false, true, true, d, text);
  return TrimRight(text);
}

}  // namespace

String vxDateEditEmptyText(const TvxDateEditSettings& s, const String& maskEmptyText, bool editing) {
  // The tail of the mask's empty text is replaced by the same number of trailing characters of
  // midnight in the mask's display format, as long as the time format's text length.
  if (!EmptyTimeReadsAsMidnight(s, editing)) return maskEmptyText;
  const TvxFormatController& controller = vxFormatControllerInstance();
  const size_t length = size_t(TvxFormatController::GetDateTimeFormatTextLength(controller.ParsedTimeFormat()));
  const String midnight = FormatDateTime(controller.DateTimeMaskDisplayFormat(), 0);
  // If either text is shorter than that length, the subtraction below would wrap in size_t, so the
  // mask's empty text is kept.
  if (length > maskEmptyText.size() || length > midnight.size()) return maskEmptyText;
  return maskEmptyText.substr(0, maskEmptyText.size() - length) + midnight.substr(midnight.size() - length);
}

bool vxDateEditTimeSectionAt(const TvxDateEditSettings& s, int position, TvxDateEditTimeSection& section) {
  if (s.Kind != ckDateTime || s.InputKind != ikMask || vxFormatControllerInstance().DateTimeMaskStandardIsExplicit())
    return false;
  const TvxDateTimeFormatInfo& info = vxFormatControllerInstance().ParsedDateTimeFormat();
  TvxDateTimeFormatItemPos item;
  // A position on no format item, such as a separator, gives false and leaves section as it was.
  if (!TvxFormatController::FindDateTimeFormatItemAt(info, position, item)) return false;
  switch (item.Kind) {
    case fikHour: section.Kind = 0; break;
    case fikMinute: section.Kind = 1; break;
    case fikSecond: section.Kind = 2; break;
    case fikDayPeriod: section.Kind = 3; break;
    // Day, month and year items are no time section.
    default: return false;
  }
  section.Start = item.Start;
  section.Length = item.Length;
  section.DayPeriodForm = item.DayPeriodForm;
  // The clock is 24-hour exactly when the format has no day period item.
  section.Use24Hour = !info.KindPresent[fikDayPeriod];
  return true;
}

String vxDateEditEmptyCharAt(const TvxDateEditSettings& s, int position) {
  TvxDateEditTimeSection section;
  if (!vxDateEditTimeSectionAt(s, position, section)) return " ";
  return section.Kind == 3 ? String() : String("0");
}

bool vxDateEditTextToValue(const TvxDateEditSettings& s, const String& text, const String& maskEmptyText,
                           TDateTime now, TDateTime& value) {
  // Both the raw and the midnight-filled empty text read as Null, so a blank date-time mask never
  // reads as midnight of day 0.
  if (text == maskEmptyText || text == vxDateEditEmptyText(s, maskEmptyText, true)) return false;
  if (vxTryTextToDateTime(text, !vxFormatControllerInstance().UseProcessDateTimeFormats(), value)) return true;
  // deNoChange and deNull both end here with no value; only deToday substitutes a date.
  if (s.DateOnError != deToday) return false;
  value = TodayOrNow(s, now);
  return true;
}

bool vxDateEditIsValueValid(const TvxDateEditSettings& s, const Variant& value, const String& maskEmptyText,
                            TDateTime now) {
  // Non-text values are judged by type alone, so a date outside the bounds still passes.
  if (!VarIsStr(value))
    return vxVarIsDateLike(value) || vxVarIsNumericOrBcd(value) || VarIsNull(value) || VarIsEmpty(value);
  TDateTime d = vxNullDate;
  // With deToday, any unreadable non-empty text passes, since it reads as today; the empty text
  // never does.
  return vxDateEditTextToValue(s, VarToStr(value), maskEmptyText, now, d) && d != vxNullDate;
}

String vxDateEditDisplayText(const TvxDateEditSettings& s, const Variant& value, bool editing,
                             const String& maskEmptyText, TDateTime now) {
  const String emptyText = vxDateEditEmptyText(s, maskEmptyText, editing);
  if (VarIsEmpty(value) || vxVarIsNullOrEmptyText(value)) return emptyText;
  TDateTime d = vxNullDate;
  if (VarIsStr(value)) {
    if (!vxDateEditTextToValue(s, VarToStr(value), maskEmptyText, now, d)) d = vxNullDate;
    // An unreadable text throws even under deNull or deNoChange instead of showing the empty text.
    if (d == vxNullDate) throw EConvertError(vxFetchResString(vxSEditDateConvertError));
  } else if (vxVarIsDateLike(value) || vxVarIsNumericOrBcd(value)) {
    // Numbers are date serials: 45000.5 is noon of day 45000.
    d = VarToDateTime(value);
  } else {
    throw EConvertError(vxFetchResString(vxSEditDateConvertError));
  }
  // A date or number equal to the null date shows as empty.
  if (d == vxNullDate) return emptyText;
  return DateText(s, d, editing);
}

String vxDateEditStandardText(const TvxDateEditSettings& s, TDateTime d, TDateTime now) {
  const String shown = DateText(s, d, true);
  TDateTime back = vxNullDate;
  // Only date parts are compared, so a read-back that differs only in its time keeps the short
  // text.
  if (vxDateEditTextToValue(s, shown, String(), now, back) && vxDatePartOf(back) == vxDatePartOf(d)) return shown;
  const TDateTime kept = vxDateEditKeepTime(s, true, d) ? d : vxDatePartOf(d);
  String text;
  // The time shows for date-time editors or when the kept value still has a time.
  vxDateToDisplayText(false, s.Kind == ckDateTime || vxTimePartOf(kept) != 0, true, kept, text);
  return TrimRight(text);
}

String vxDateEditErrorText() { return vxFetchResString(vxSDateError); }

TvxDateEditValidation vxDateEditValidateText(const TvxDateEditSettings& s, const String& text,
                                             const String& maskEmptyText, TDateTime now, TDateTime savedTime) {
  // Only the form of the empty text for editing counts as empty here.
  const bool empty = text == vxDateEditEmptyText(s, maskEmptyText, true);
  TDateTime d = vxNullDate;
  if (!empty && !vxTryParseDateText(text, d)) {
    d = vxNullDate;
    // The text is refused, and the saved time is left as it was.
    if (s.DateOnError == deNoChange) {
      TvxDateEditValidation v;
      v.ErrorText = vxDateEditErrorText();
      v.SavedTime = savedTime;
      v.Error = true;
      v.Result = dvrRevert;
      return v;
    }
    // Under deNull, d stays null, and finishing gives dvrNull because the text was not empty.
    if (s.DateOnError == deToday) d = TodayOrNow(s, now);
  }
  return vxDateEditFinishValidation(s, empty, d, maskEmptyText, savedTime);
}

TvxDateEditValidation vxDateEditFinishValidation(const TvxDateEditSettings& s, bool empty, TDateTime d,
                                                 const String& maskEmptyText, TDateTime savedTime) {
  TvxDateEditValidation v;
  v.ErrorText = vxDateEditErrorText();
  v.SavedTime = savedTime;
  if (d != vxNullDate && !empty && vxDateEditHasValueBounds(s)) {
    // Bounds compare whole values, time included: with MaxDate 45000, the value 45000.5 is out of
    // bounds, while 45000 itself passes.
    v.OutOfBounds = (vxDateEditIsValueBoundActive(s, false) && d < s.MinDate) ||
                    (vxDateEditIsValueBoundActive(s, true) && d > s.MaxDate);
    v.Error = v.OutOfBounds;
  }
  if (v.Error) {
    v.Result = dvrRevert;
    return v;
  }
  if (d != vxNullDate && !empty) {
    if (s.Kind == ckDate) {
      if (vxTimePartOf(d) != 0)
        v.SavedTime = vxTimePartOf(d);
      else if (s.SaveTime)
        d += d < 0 ? -savedTime : savedTime;
      else
        v.SavedTime = 0;
    }
    v.Result = dvrDate;
    v.Date = d;
    v.Text = DateText(s, d, true);
    return v;
  }
  // An empty text with a saved time keeps that time alone: savedTime 0.5 becomes the value 0.5.
  if (s.Kind == ckDate && s.SaveTime && savedTime != 0 && empty) {
    v.Result = dvrTimeOnly;
    v.Date = savedTime;
    v.Text = DateText(s, savedTime, true);
    return v;
  }
  // Reached by an empty text without a saved time and by deNull's unreadable text.
  v.Result = dvrNull;
  v.SavedTime = 0;
  v.Text = vxDateEditEmptyText(s, maskEmptyText, true);
  return v;
}

String vxDateEditNormalText(const TvxDateEditSettings& s, TDateTime d) { return DateText(s, d, true); }

void vxDateEditTimeFormatOf(const TvxDateTimeFormatInfo& timeFormat, TvxTimeEditTimeFormat& format, bool& use24Hour) {
  const bool* present = timeFormat.KindPresent;
  // The finest unit present decides; a format with no hours, minutes or seconds gets all three.
  format = present[fikSecond] ? tfHourMinSec : present[fikMinute] ? tfHourMin : present[fikHour] ? tfHour : tfHourMinSec;
  use24Hour = false;
  // Each hour item overwrites use24Hour, so the last one in the list decides.
  for (const TvxDateTimeFormatItem& item : timeFormat.ItemList)
    if (item.Kind == fikHour) use24Hour = item.Text.compare(0, 2, "24") == 0;
}

uint64_t vxDateEditFilterOperators(bool extended) {
  constexpr uint64_t kBasic = 0x67E;
  constexpr int kFirstExtended = 11, kLastExtended = 36;
  if (!extended) return kBasic;
  const uint64_t upTo = (uint64_t(1) << (kLastExtended + 1)) - 1;
  const uint64_t below = (uint64_t(1) << kFirstExtended) - 1;
  // upTo holds bits 0 to 36 and below bits 0 to 10, so the mask adds bits 11 to 36, which are 26
  // codes, to the basic set.
  return kBasic | (upTo & ~below);
}
