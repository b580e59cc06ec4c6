// The time editor: the spin editor over a fixed mask of a time of day
// ("hh:nn:ss", "hh:nn" or "hh", in 12-hour mode with the locale's AM/PM
// suffix). A typed digit that would take its item out of range is
// corrected (vxTimeEditRules); the suffix is picked by the letter that
// tells AM from PM. Its spin value is the number of seconds since
// midnight, and a step spins the item under the caret (an hour, a minute,
// a second, or between AM and PM). The edit value is a date-time whose
// date the editor keeps while the time changes; Time is its fraction of a
// day.
#pragma once

#include "editors_ext/vxSpinEdit.h"
#include "editors_ext/vxTimeEditRules.h"

class TvxCustomTimeEditProperties : public TvxCustomSpinEditProperties {
 public:
  // The editor these properties make: TvxTimeEdit.
  TvxCustomEditClass GetEditControlClass() override;
  explicit TvxCustomTimeEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  static TvxCustomEditPropertiesClass ClassInfo();

  // From other time properties the five time settings as well, in one update.
  void Assign(const TPersistent* source) override;

  // Stored and copied only.
  bool AutoCorrectHours() const { return autoCorrectHours_; }
  void SetAutoCorrectHours(bool value) { autoCorrectHours_ = value; }
  bool ShowDate() const { return showDate_; }
  void SetShowDate(bool value);
  TvxTimeEditTimeFormat TimeFormat() const { return timeFormat_; }
  void SetTimeFormat(TvxTimeEditTimeFormat value);
  bool Use24HourFormat() const { return use24HourFormat_; }
  void SetUse24HourFormat(bool value);
  bool UseTimeFormatWhenUnfocused() const { return useTimeFormatWhenUnfocused_; }
  void SetUseTimeFormatWhenUnfocused(bool value);

  // The edit mask of the format table for the current settings.
  void ApplyEditMask();
  // The item at a 1-based position of the text (a positive MaxLength
  // limits the position).
  uint8_t GetTimeItemKind(int position) {
    return vxTimeItemKind(position, timeFormat_, use24HourFormat_, GetMaxLength());
  }
  // The item at a position: its kind, where it starts, its length, the
  // suffix strings it takes and the clock.
  virtual TvxTimeEditItemInfo GetTimeItemInfo(int position);
  virtual int GetTimeItemLength(uint8_t) { return 2; }
  virtual int GetTimeItemStart(uint8_t kind) { return kind == tiSuffix ? vxTimeSuffixStart(timeFormat_) : kind * 3 + 1; }
  // The locale's AM and PM strings.
  virtual uint8_t GetTimeSuffixKind() { return 2; }
  String FormatTimeText(TDateTime value, bool focused) const {
    return vxFormatTimeText(value, focused, timeFormat_, use24HourFormat_, showDate_, useTimeFormatWhenUnfocused_);
  }
  // The display format applied to midnight: the text of no value.
  String EmptyTimeText() const { return FormatTimeText(0, true); }

  // Without Circular a step beyond midnight is refused.
  bool IsRangeLimited() const override { return false; }
  // A spin leaves the spun item selected.
  bool KeepsSelectionOnSpin() const override { return true; }
  // The 12-hour masks follow the locale: the mask is applied again.
  void HandleFormatChange() override;
  std::unique_ptr<TvxMaskEditCustomMode> CreateMode(TvxEditMaskKind kind, IvxMaskEditServices* edit) override;
  int GetDisplayFormatOptions() override { return 3; }
  bool IsTextBased(bool flag) override { return IsDefaultDisplayFormatDefined(flag); }
  bool HasNumericValue() override { return false; }
  // Its text is a time, never a number to spin.
  bool CanSpin() override { return false; }
  bool IsEditValueValid(const Variant& value) override;
  // A text that reads as a date-time becomes its time in the display
  // format; any other is refused.
  bool PrepareTextValue(Variant& value, bool editing) override;
  // Midnight in the display format.
  Variant GetEmptyEditValue() override { return Variant(EmptyTimeText()); }
  Variant PrepareDisplayValue(const Variant& value, bool focused) override;
  void ValidateDisplayValueFor(Variant& value, String& message, bool& error, TvxCustomEdit* edit) override;

 private:
  bool autoCorrectHours_ = true;
  bool showDate_ = false;
  TvxTimeEditTimeFormat timeFormat_ = tfHourMinSec;
  bool use24HourFormat_ = true;
  bool useTimeFormatWhenUnfocused_ = true;
};

class TvxTimeEditProperties : public TvxCustomTimeEditProperties {
 public:
  explicit TvxTimeEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo())
      : TvxCustomTimeEditProperties(owner, cls) {}
  static TvxCustomEditPropertiesClass ClassInfo();
};

// A character typed at position (1-based) into a time item of a masked
// editor's text, checked and corrected as the time editor does: answers
// what IsCharAllowedAt answers, writing the text itself on a correction.
bool vxApplyTimeItemChar(TvxCustomMaskEdit* edit, char& c, int position, const TvxTimeEditItemInfo& info);

class TvxCustomTimeEdit : public TvxCustomSpinEdit {
 public:
  explicit TvxCustomTimeEdit(TComponent* owner, TvxCustomEditClass cls = ClassInfo(), bool inplace = false);
  static TvxCustomEditClass ClassInfo();

  TvxCustomTimeEditProperties* GetActiveProperties() {
    return static_cast<TvxCustomTimeEditProperties*>(ResolveActiveProperties());
  }
  TvxCustomTimeEditProperties* Properties() const {
    return static_cast<TvxCustomTimeEditProperties*>(TvxCustomEdit::Properties());
  }

  // The fraction of a day shown (while focused) or held.
  TDateTime Time();
  // Keeps the date of the last stored edit value.
  void SetTime(TDateTime value);
  // Midnight on the date kept.
  void ResetToDefaultValue() override;

  Variant GetEditingValue() override;
  // A text from outside goes to the acceptance test as it is, and the
  // lookup searches with the text shown: the time's mask keeps no text of
  // its own apart from the display.
  bool ApplyTextFromLookup(const String& text) override { return IsDisplayTextAcceptable(text); }
  String GetTextForLookup() override { return GetDisplayText(); }
  // The typed character corrected for the time item at the position; a
  // correction that rewrites the item writes the text itself.
  bool IsCharAllowedAt(char& c, int position) override;

  // The seconds since midnight the text shows (while focused) or the
  // value holds.
  TvxSpinValue GetSpinValue(bool readText = true) override;
  // Seconds since midnight.
  void SetSpinValue(const Variant& value) override;
  // The item under the caret.
  uint8_t GetCaretItemKind() { return GetActiveProperties()->GetTimeItemKind(GetSelectionStart() + 1); }
  // The step of the item under the caret.
  double GetSpinIncrement(int kind) override;
  // Spins the item under the caret and selects it again.
  bool DoSpin(int kind) override;
  // The text of the time of that many seconds.
  String ValueToDisplayText(const TvxSpinValue& seconds) override;

 protected:
  bool IsCharValidForValue(char) override { return true; }
  // No value on a 12-hour clock empties the text: the mask would make it
  // a time with a blank suffix.
  void SetEditingValue(const Variant& v) override;
  void NormalizeEditValue(const Variant& display, Variant& value, bool focused) override;
  void StoreEditValue(const Variant& v) override;
  void HandlePropertiesChange(TObject* sender) override;
  // Only a text in the time's own form: the one shown unfocused may be
  // another (with the date, or the locale's), which the mask would garble.
  // The text of the value held is not stored again: the value keeps its
  // type (a number set stays that number).
  void StoreWindowTextAsValue() override;

 private:
  // The date of the last stored edit value, 0 for none.
  double datePart_ = 0;
};

class TvxTimeEdit : public TvxCustomTimeEdit {
 public:
  explicit TvxTimeEdit(TComponent* owner, bool inplace = false) : TvxCustomTimeEdit(owner, ClassInfo(), inplace) {}
  static TvxCustomEditClass ClassInfo();
  TvxTimeEditProperties* Properties() const {
    return static_cast<TvxTimeEditProperties*>(TvxCustomEdit::Properties());
  }
};

// A time editor in a filter row: as a spin editor's, starting at midnight.
class TvxFilterTimeEditHelper : public TvxFilterSpinEditHelper {
 public:
  static TvxCustomFilterEditHelperClass ClassInfo();
  TvxCustomEditClass GetEditorClassForFilter() const override { return TvxTimeEdit::ClassInfo(); }
  void InitializeEditForFilter(TvxCustomEdit* edit, const TvxCustomEditProperties& source) const override;
};

// The time editor's module: the 12-hour masks built from the locale, and
// its properties class and filter helper in the registries.
void vxTimeEditInitialize();
void vxTimeEditFinalize();
