// The date editor's properties: its published settings with their
// defaults, which of them the properties hold themselves, the edit mask
// the input kind chooses, the active value bounds, and the conversions
// between text and date (the rules of vxDateEditRules.h).
//
// They stand on the text editor's properties until the drop-down editors
// and the masked editor they belong under are in; the mask is chosen here
// but not yet applied, and its empty text is the empty string meanwhile.
#pragma once

#include "editors/vxTextEditProperties.h"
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

class TvxCustomDateEditProperties : public TvxCustomTextEditProperties {
 public:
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

  bool HasNumericValue() override { return true; }
  int GetDisplayFormatOptions() override { return 3; }
  bool IsValueBoundActive(TvxValueBound bound) override;
  bool HasValueBounds() override;
  bool IsEditValueValid(const Variant& value) override;
  // The empty text for no date; EConvertError for a value that is no date.
  Variant PrepareDisplayValue(const Variant& value, bool editing) override;

 private:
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
