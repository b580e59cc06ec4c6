// The date editor: a popup editor whose text edits a date (or a date and
// time) through the mask its input kind chooses, and whose drop-down
// window holds a popup calendar. Its properties hold the published
// settings with their defaults, which of them they hold themselves, the
// active value bounds, and the conversions between text and date (the
// rules of vxDateEditRules.h). The editor keeps the time of a date-only
// value while only its date is typed or picked (SaveTime), and a date
// beyond the bounds is taken to the nearer bound when the focus leaves.
#pragma once

#include "editors/vxPopupEdit.h"
#include "editors_ext/vxCalendar.h"
#include "editors_ext/vxDateEditRules.h"

// Besides the text editor's flags: whether DateButtons and InputKind are
// the properties' own. MinDate and MaxDate are the MinValue and MaxValue
// flags under date names.
class TvxDateEditPropertiesValues : public TvxTextEditPropertiesValues {
 public:
  using TvxTextEditPropertiesValues::TvxTextEditPropertiesValues;
  const char* ClassName() const override { return "TvxDateEditPropertiesValues"; }
  void Assign(const TPersistent* source) override;
  void ClearAssignedFlags() override;

  bool DateButtons() const { return dateButtons_; }
  void SetDateButtons(bool value);
  bool InputKind() const { return inputKind_; }
  void SetInputKind(bool value);
  bool MinDate() const { return MinValue(); }
  void SetMinDate(bool value) { SetMinValue(value); }
  bool MaxDate() const { return MaxValue(); }
  void SetMaxDate(bool value) { SetMaxValue(value); }

 private:
  bool dateButtons_ = false;
  bool inputKind_ = false;
};

class TvxCustomDateEditProperties : public TvxCustomPopupEditProperties {
 public:
  // The editor these properties make: TvxDateEdit.
  TvxCustomEditClass GetEditControlClass() override;
  explicit TvxCustomDateEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  static TvxCustomEditPropertiesClass ClassInfo();
  // From other date properties, in one update: the calendar settings, and
  // DateButtons and InputKind only where the source holds them itself.
  void Assign(const TPersistent* source) override;

  bool ArrowsForYear() const { return arrowsForYear_; }
  void SetArrowsForYear(bool value);
  // Unassigned: Clear with Now for dates with times, with Today for dates.
  TDateButtons DateButtons() const;
  void SetDateButtons(TDateButtons value);
  TDateOnError DateOnError() const { return dateOnError_; }
  void SetDateOnError(TDateOnError value);
  // The kind in force: unassigned it follows Kind, and a locale calendar
  // outside the Gregorian family always reads plain text.
  TvxInputKind InputKind() const;
  void SetInputKind(TvxInputKind value);
  TvxCalendarKind Kind() const { return kind_; }
  void SetKind(TvxCalendarKind value);
  // 0 is no bound.
  TDateTime MaxDate() const { return GetMaxValue(); }
  void SetMaxDate(TDateTime value) { SetMaxValue(value); }
  TDateTime MinDate() const { return GetMinValue(); }
  void SetMinDate(TDateTime value) { SetMinValue(value); }
  bool SaveTime() const { return saveTime_; }
  void SetSaveTime(bool value);
  // The text of no date: the mask's empty text, whose time reads as
  // midnight while a date with a time is edited through the locale mask.
  String GetEmptyText(bool editing);
  bool ShowTime() const { return showTime_; }
  void SetShowTime(bool value);
  bool WeekNumbers() const { return weekNumbers_; }
  void SetWeekNumbers(bool value);
  bool YearsInMonthList() const { return yearsInMonthList_; }
  void SetYearsInMonthList(bool value);
  TvxDateEditPropertiesValues* AssignedValues() const {
    return static_cast<TvxDateEditPropertiesValues*>(TvxCustomEditProperties::AssignedValues());
  }
  bool ShouldStoreDateButtons() const { return AssignedValues()->DateButtons(); }
  bool ShouldStoreInputKind() const { return AssignedValues()->InputKind(); }

  // The edit mask of the input kind in force; regExpr tells a regular
  // expression from a standard mask. Empty for plain text.
  String EditMask(bool& regExpr) const;
  // What the text rules read of these settings.
  TvxDateEditSettings Settings() const;
  // Null for the empty text and, unless DateOnError says today, for a text
  // that is no date.
  Variant TextToValue(const String& text) const;

  // What an empty position of the standard mask shows: zeros in a time.
  virtual char GetEmptyCharAt(int position);
  virtual bool GetTimeSectionAt(int position, TvxDateEditTimeSection& section);

  bool HasNumericValue() override { return true; }
  bool IsTextBased(bool flag) override { return IsDefaultDisplayFormatDefined(flag); }
  int GetDisplayFormatOptions() override { return 3; }
  bool IsValueBoundActive(TvxValueBound bound) override;
  bool HasValueBounds() override;
  bool IsEditValueValid(const Variant& value) override;
  // The empty text for no date; EConvertError for a value that is no date.
  Variant PrepareDisplayValue(const Variant& value, bool editing) override;
  bool PrepareTextValue(Variant& value, bool editing) override;
  // A typed text read with DateOnError, SaveTime and the bounds.
  void ValidateDisplayValueFor(Variant& value, String& message, bool& error, TvxCustomEdit* edit) override;
  std::unique_ptr<TvxMaskEditCustomMode> CreateMode(TvxEditMaskKind kind, IvxMaskEditServices* edit) override;
  TvxEditPopupWindowClass GetPopupWindowClass() override;
  bool PopupSetsEditValue() override { return true; }
  bool CanShrinkPopupToFit() override { return false; }

 protected:
  // The input kind's mask, applied before a change is passed on.
  void FirePropertiesChanged() override;

 private:
  void ApplyEditMask();

  template <typename T>
  void Store(T& field, T value);

  bool arrowsForYear_ = true;
  TDateButtons dateButtons_ = vxDefaultDateButtons;
  TDateOnError dateOnError_ = deNoChange;
  TvxInputKind inputKind_ = ikRegExpr;
  TvxCalendarKind kind_ = ckDate;
  bool saveTime_ = true;
  bool showTime_ = true;
  bool weekNumbers_ = false;
  bool yearsInMonthList_ = true;
};

class TvxDateEditProperties : public TvxCustomDateEditProperties {
 public:
  explicit TvxDateEditProperties(TPersistent* owner) : TvxCustomDateEditProperties(owner, ClassInfo()) {}
  static TvxCustomEditPropertiesClass ClassInfo();
};

class TvxCustomDateEdit;

// The date editor's drop-down window: the keys that close the calendar
// reach it from any of its children.
class TvxDateEditPopupWindow : public TvxCustomEditPopupWindow {
 public:
  explicit TvxDateEditPopupWindow(TvxCustomDateEdit* edit);
  const char* ClassName() const override { return "TvxDateEditPopupWindow"; }
  // Escape on a calendar button or on an unmodified time editor, Alt+Up,
  // Alt+Down, F4 without Alt.
  virtual bool IsCalendarKey(uint16_t key, TShiftState shift);

 protected:
  void KeyDown(uint16_t& key, TShiftState shift) override;

 private:
  TvxCustomDateEdit* dateEdit_;
};

class TvxCustomDateEdit : public TvxCustomPopupEdit {
 public:
  TvxCustomDateEdit(TComponent* owner, TvxCustomEditClass cls = ClassInfo(), bool inplace = false);
  ~TvxCustomDateEdit() override;
  static TvxCustomEditClass ClassInfo();

  TvxCustomDateEditProperties* GetActiveProperties() {
    return static_cast<TvxCustomDateEditProperties*>(ResolveActiveProperties());
  }
  TvxCustomDateEditProperties* Properties() const {
    return static_cast<TvxCustomDateEditProperties*>(TvxCustomEdit::Properties());
  }

  // The null date for no value.
  virtual TDateTime GetDate();
  virtual void SetDate(TDateTime value);
  TDateTime Date() { return GetDate(); }
  // Made on the first drop-down.
  TvxPopupCalendar* Calendar() const { return calendar_; }
  // The time a date-only value keeps while its date changes; 0 for none.
  TDateTime SavedTime() const { return savedTime_; }
  TDateTime PopupStartDate() const { return popupStartDate_; }

  // The calendar's Tab: the popup closes and the focus moves on.
  void PassTabKey(TShiftState shift);

  Variant GetEditingValue() override;
  // A text from outside goes to the acceptance test as it is, and the
  // lookup searches with the text shown.
  bool ApplyTextFromLookup(const String& text) override { return IsDisplayTextAcceptable(text); }
  String GetTextForLookup() override { return GetDisplayText(); }
  // In the time of a date and time, the time editor's check of a digit.
  bool IsCharAllowedAt(char& c, int position) override;

 protected:
  // Makes the drop-down calendar, of the class GetCalendarClass gives.
  virtual void CreateCalendar();
  virtual void CalendarDateTimeChanged(TObject* sender);
  virtual TvxPopupCalendarClass GetCalendarClass();
  // The text of d while editing, its year widened when the locale's two
  // digits would read back as another date.
  virtual String DateToDisplayValue(TDateTime d);
  // A date beyond an active bound goes to the nearer bound.
  void InputHook() override;

  void NormalizeEditValue(const Variant& display, Variant& value, bool editing) override;
  void StoreEditValue(const Variant& v) override;
  bool CanApplyMaskToText() override;
  void StoreWindowTextAsValue() override {}
  void CreatePopupWindow() override;
  void SetEditingValueKeepModified(const Variant& v) override;
  void OpenPopup() override;
  void ApplyPopupWindowSettings() override;
  void PositionPopupWindow() override;
  void PopupWindowShown(TObject* sender) override;
  void PopupWindowClosed(TObject* sender) override;
  void DoExit() override;
  // Follows the keys typed one after the other.
  void HandleEditKeyPress(char& key) override;

 private:
  // Validation sets the saved time and reads the keys typed.
  friend class TvxCustomDateEditProperties;

  // The characters typed one after the other, each where the one before
  // left the caret, from an empty or wholly selected text on, while
  // nothing else changed the text. A mask shows only what fits it: where
  // it refused one of them, what shows is not the text typed ("13/45/2024"
  // shows as 1/4/5202), and the text typed is the one validation reads.
  struct TypedKeys {
    bool InOrder = false;
    bool Refused = false;
    String Text;
    String ShownAfter;  // the text, caret and selection they left
    int CaretAfter = -1, SelectedAfter = 0;
  };
  // The text typed, when what shows (shown) is what the keys left and the
  // mask refused one of them; else shown. Forgets the keys.
  String TakeTypedText(const String& shown);
  TypedKeys typed_;

  TvxPopupCalendar* calendar_ = nullptr;
  TDateTime savedTime_ = 0;
  TDateTime popupStartDate_ = vxNullDate;
};

class TvxDateEdit : public TvxCustomDateEdit {
 public:
  explicit TvxDateEdit(TComponent* owner, bool inplace = false)
      : TvxCustomDateEdit(owner, ClassInfo(), inplace) { Constructed(); }
  static TvxCustomEditClass ClassInfo();
  TvxDateEditProperties* Properties() const {
    return static_cast<TvxDateEditProperties*>(TvxCustomEdit::Properties());
  }
};

// A date editor in a filter row: the comparison and range operators
// (vxDateEditFilterOperators), no like-type ones; Null for a text that is
// no date.
class TvxFilterDateEditHelper : public TvxFilterMaskEditHelper {
 public:
  static TvxCustomFilterEditHelperClass ClassInfo();
  TvxCustomEditClass GetEditorClassForFilter() const override { return TvxDateEdit::ClassInfo(); }
  TvxFilterOperators GetAllowedFilterOperators(TvxValueTypeClass type, bool extended) const override;
  void PrepareFilterProperties(TvxCustomEditProperties* properties, const TvxCustomEditProperties& source,
                               bool keep) const override;
};

// The date editor's module: its properties in the registries, its filter
// helper with the filter controller.
void vxDateEditInitialize();
void vxDateEditFinalize();
