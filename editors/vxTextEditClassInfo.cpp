// The published properties of the text editors' properties and their
// assigned flags. The form-stream reader and writer walk these tables.
#include "editors/vxTextEditProperties.h"
#include "platform/FormStreams.h"

namespace {

// Wraps a const member predicate, such as ShouldStoreMaxLength, into the per-instance test that
// StoredWhen takes, so the writer stores the row only when that member returns true for the object
// being written.
template <class C>
TPropInfo StoredWhenSet(TPropInfo p, bool (C::*stored)() const) {
  // The member pointer is captured by value, so the lambda does not depend on the caller's
  // argument after it returns.
  return StoredWhen<C>(std::move(p), [stored](const C& c) { return (c.*stored)(); });
}

// The rows of the names given, in the order of the table.
std::vector<TPropInfo> RowsNamed(const std::vector<TPropInfo>& all, std::initializer_list<const char*> names) {
  std::vector<TPropInfo> rows;
  // The outer loop walks the table, which gives the table's order whatever order the names come
  // in. A name that matches no row adds nothing, and a matching name given twice adds its row
  // twice.
  for (const TPropInfo& row : all)
    for (const char* name : names)
      if (row.Name == name) rows.push_back(row);
  return rows;
}

}  // namespace

// The flags here record which settings were assigned. Each one is written only when its
// ShouldStore member says so, while MaxLength is written whenever it differs from false.
TClass TvxTextEditPropertiesValuesClass() {
  using V = TvxTextEditPropertiesValues;
  // The static is built on the first call only, and every later call returns the same class
  // information.
  static const TClassInfo info(
      "TvxTextEditPropertiesValues", TvxCustomEditPropertiesValuesClass(),
      {
          StoredWhenSet(BooleanProp<V>("MaxValue", &V::MaxValue, &V::SetMaxValue), &V::ShouldStoreMaxValueFlag),
          StoredWhenSet(BooleanProp<V>("MinValue", &V::MinValue, &V::SetMinValue), &V::ShouldStoreMinValueFlag),
          StoredWhenSet(BooleanProp<V>("DisplayFormat", &V::DisplayFormat, &V::SetDisplayFormat),
                        &V::ShouldStoreDisplayFormat),
          StoredWhenSet(BooleanProp<V>("EditFormat", &V::EditFormat, &V::SetEditFormat), &V::ShouldStoreEditFormat),
          BooleanProp<V>("MaxLength", &V::MaxLength, &V::SetMaxLength, false),
      });
  return &info;
}

// An older form stream may say that the display format was assigned
// without storing it: "IsDisplayFormatAssigned" is read, never written.
TvxCustomEditPropertiesClass TvxCustomTextEditProperties::ClassInfo() {
  using P = TvxCustomTextEditProperties;
  // No published rows of its own. The two factories make the properties object and its
  // assigned-values object, and the last argument adds the unpublished IsDisplayFormatAssigned
  // property to the filer.
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomTextEditProperties", TvxCustomEditProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); },
      &P::DeclareIsDisplayFormatAssignedProperty);
  return &info;
}

void TvxCustomTextEditProperties::DeclareIsDisplayFormatAssignedProperty(TPersistent& instance, TFiler& filer) {
  // The instance handed in must be a TvxCustomTextEditProperties or a subclass of it, since the
  // cast is not checked.
  auto& p = static_cast<TvxCustomTextEditProperties&>(instance);
  // Only a reader is given: a true or false read from the stream goes straight into the
  // display-format flag of the assigned values.
  filer.DefineProperty(
      "IsDisplayFormatAssigned",
      [&p](TReader& reader) { p.AssignedValues()->SetDisplayFormat(reader.ReadBoolean()); }, {}, false);
}

// The text editor's settings as every published text-based properties
// class has them.
const std::vector<TPropInfo>& vxTextEditPublishedProperties() {
  using P = TvxCustomTextEditProperties;
  // One shared table. The whole of it is published by TvxTextEditProperties, and the name-filtered
  // overload hands subsets of it to other classes.
  static const std::vector<TPropInfo> rows{
      EnumProp<P>("CharCase", &P::CharCase, &P::SetCharCase, ecNormal, {"ecNormal", "ecUpperCase", "ecLowerCase"}),
      EnumProp<P>("EchoMode", &P::EchoMode, &P::SetEchoMode, eemNormal, {"eemNormal", "eemPassword"}),
      BooleanProp<P>("HideSelection", &P::HideSelection, &P::SetHideSelection, true),
      EnumProp<P>("ImeMode", &P::ImeMode, &P::SetImeMode, imDontCare,
                  {"imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha", "imHira", "imSKata", "imKata",
                   "imChinese", "imSHanguel", "imHanguel"}),
      StringProp<P>("ImeName", &P::ImeName, &P::SetImeName),
      BooleanProp<P>("IncrementalSearch", &P::IncrementalSearch, &P::SetIncrementalSearch, true),
      ObjectProp<P>("LookupItems", &P::GetLookupItems),
      BooleanProp<P>("LookupItemsSorted", &P::LookupItemsSorted, &P::SetLookupItemsSorted, false),
      StoredWhenSet(IntegerProp<P>("MaxLength", &P::GetMaxLength, &P::SetMaxLength), &P::ShouldStoreMaxLength),
      BooleanProp<P>("OEMConvert", &P::OEMConvert, &P::SetOEMConvert, false),
      IntegerProp<P>(
          "PasswordChar", [](const P& p) { return int64_t(uint8_t(p.PasswordChar())); },
          [](P& p, int64_t v) { p.SetPasswordChar(char(uint8_t(v))); }, 0),
  };
  return rows;
}

// Picks rows from the shared table by name and returns copies of them.
std::vector<TPropInfo> vxTextEditPublishedProperties(std::initializer_list<const char*> names) {
  return RowsNamed(vxTextEditPublishedProperties(), names);
}

std::vector<TPropInfo> vxNumericEditPublishedProperties(std::initializer_list<const char*> names) {
  using P = TvxCustomTextEditProperties;
  // Built once; every call filters this same table by the names it is given.
  static const std::vector<TPropInfo> all{
      StoredWhenSet(StringProp<P>("DisplayFormat", &P::GetDisplayFormat, &P::SetDisplayFormat),
                    &P::ShouldStoreDisplayFormat),
      StoredWhenSet(StringProp<P>("EditFormat", &P::GetEditFormat, &P::SetEditFormat), &P::ShouldStoreEditFormat),
      StoredWhenSet(FloatProp<P>("MaxValue", &P::GetMaxValue, &P::SetMaxValue), &P::ShouldStoreMaxValue),
      StoredWhenSet(FloatProp<P>("MinValue", &P::GetMinValue, &P::SetMinValue), &P::ShouldStoreMinValue),
      BooleanProp<P>("UseDisplayFormatWhenEditing", &P::UseDisplayFormatWhenEditing,
                     &P::SetUseDisplayFormatWhenEditing, false),
  };
  return RowsNamed(all, names);
}

// Publishes the full shared table on top of TvxCustomTextEditProperties, which publishes none
// itself.
TvxCustomEditPropertiesClass TvxTextEditProperties::ClassInfo() {
  using P = TvxTextEditProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxTextEditProperties", TvxCustomTextEditProperties::ClassInfo(), vxTextEditPublishedProperties(),
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}
