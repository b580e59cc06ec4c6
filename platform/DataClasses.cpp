/*
 * Builds the published property tables of a data source, a field definition and an index
 * definition, and registers all three at once. Each table is a function-local static built on
 * first call. It names its class, its ancestor's table, and each property with getter, setter and
 * default; only the data source's table also carries a factory that creates one under an owner.
 */
#include "DataClasses.h"

#include "DataLinks.h"
#include "FieldDefs.h"

TClass TDataSourceClass() {
  using C = TDataSource;
  static const TClassInfo info(
      "TDataSource", TComponentClass(),
      {ComponentProp<C>("DataSet", &C::DataSet, &C::SetDataSet),
       BooleanProp<C>("Enabled", &C::Enabled, &C::SetEnabled, true)},
      [](TComponent* owner) -> TComponent* { return new TDataSource(owner); });
  return &info;
}

TClass TFieldDefClass() {
  using C = TFieldDef;
  // Enumeration names are "ft" plus each type's name, from ftUnknown through ftGuid in order, so
  // an entry's position in the list equals the type's number.
  static const std::vector<String> typeNames = [] {
    std::vector<String> names;
    for (int type = ftUnknown; type <= ftGuid; ++type) names.push_back(String("ft") + FieldTypeName(TFieldType(type)));
    return names;
  }();
  static const TClassInfo info(
      "TFieldDef", TCollectionItemClass(),
      {StringProp<C>("Name", &C::Name, &C::SetName),
       EnumProp<C>("DataType", &C::DataType, &C::SetDataType, ftUnknown, typeNames),
       IntegerProp<C>("Size", &C::Size, &C::SetSize, 0),
       BooleanProp<C>("Required", &C::Required, &C::SetRequired, false)});
  return &info;
}

TClass TIndexDefClass() {
  using C = TIndexDef;
  static const TClassInfo info(
      "TIndexDef", TCollectionItemClass(),
      {StringProp<C>("Name", &C::Name, &C::SetName), StringProp<C>("Fields", &C::Fields, &C::SetFields),
       SetOfProp<C>("Options", &C::Options, &C::SetOptions, 0,
                    {"ixPrimary", "ixUnique", "ixDescending", "ixCaseInsensitive"})});
  return &info;
}

void RegisterDataClasses() { RegisterPersistentClasses({TDataSourceClass(), TFieldDefClass(), TIndexDefClass()}); }
