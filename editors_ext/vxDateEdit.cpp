// The date editor's properties (see vxDateEdit.h).
#include "editors_ext/vxDateEdit.h"

#include "editors/vxDateUtils.h"

// --- Assigned values ----------------------------------------------------------------------------

void TvxDateEditPropertiesValues::Assign(const TPersistent* source) {
  BeginPropertiesUpdate();
  TvxTextEditPropertiesValues::Assign(source);
  if (auto* other = dynamic_cast<const TvxDateEditPropertiesValues*>(source)) {
    SetDateButtons(other->dateButtons_);
    SetInputKind(other->inputKind_);
  }
  EndPropertiesUpdate();
}

void TvxDateEditPropertiesValues::ClearAssignedFlags() {
  BeginPropertiesUpdate();
  TvxTextEditPropertiesValues::ClearAssignedFlags();
  SetDateButtons(false);
  SetInputKind(false);
  EndPropertiesUpdate();
}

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

TvxCustomDateEditProperties::TvxCustomDateEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomTextEditProperties(owner, cls) {}

template <typename T>
void TvxCustomDateEditProperties::Store(T& field, T value) {
  if (field == value) return;
  field = value;
  SignalChange();
}

void TvxCustomDateEditProperties::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TvxCustomDateEditProperties*>(source);
  if (!other) return TvxCustomTextEditProperties::Assign(source);
  BeginPropertiesUpdate();
  try {
    TvxCustomTextEditProperties::Assign(source);
    SetArrowsForYear(other->arrowsForYear_);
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
    EndPropertiesUpdate(true);
    throw;
  }
  EndPropertiesUpdate(true);
}

void TvxCustomDateEditProperties::SetArrowsForYear(bool value) { Store(arrowsForYear_, value); }

TDateButtons TvxCustomDateEditProperties::DateButtons() const {
  return vxDateEditDateButtons(AssignedValues()->DateButtons(), dateButtons_, kind_);
}

void TvxCustomDateEditProperties::SetDateButtons(TDateButtons value) {
  AssignedValues()->SetDateButtons(true);
  Store(dateButtons_, value);
}

void TvxCustomDateEditProperties::SetDateOnError(TDateOnError value) { Store(dateOnError_, value); }

TvxInputKind TvxCustomDateEditProperties::InputKind() const {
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

Variant TvxCustomDateEditProperties::TextToValue(const String& text) const {
  TDateTime value = 0;
  if (!vxDateEditTextToValue(Settings(), text, String(), Now(), value)) return Null();
  return Variant(value);
}

bool TvxCustomDateEditProperties::IsValueBoundActive(TvxValueBound bound) {
  return vxDateEditIsValueBoundActive(Settings(), bound == vbMaximum);
}

bool TvxCustomDateEditProperties::HasValueBounds() { return vxDateEditHasValueBounds(Settings()); }

bool TvxCustomDateEditProperties::IsEditValueValid(const Variant& value) {
  return vxDateEditIsValueValid(Settings(), value, String(), Now());
}

Variant TvxCustomDateEditProperties::PrepareDisplayValue(const Variant& value, bool editing) {
  return Variant(vxDateEditDisplayText(Settings(), value, editing, String(), Now()));
}

// --- Published ----------------------------------------------------------------------------------

TvxCustomEditPropertiesClass TvxCustomDateEditProperties::ClassInfo() {
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomDateEditProperties", TvxCustomTextEditProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<TvxCustomDateEditProperties>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxDateEditPropertiesValues>(owner); });
  return &info;
}

TvxCustomEditPropertiesClass TvxDateEditProperties::ClassInfo() {
  using P = TvxDateEditProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxDateEditProperties", TvxCustomDateEditProperties::ClassInfo(),
      {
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
      },
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxDateEditPropertiesValues>(owner); });
  return &info;
}
