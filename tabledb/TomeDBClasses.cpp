/*
 * Describes, for the class registry, the published properties of the table database's data sets,
 * tables, databases, sessions and index definitions, so that a form can store them and read them
 * back. Each class function builds its TClassInfo once, in a function-local static, and names its
 * parent's class, so inherited properties come before a class's own. Only the table, the database
 * and the session get a factory; the two data-set bases have none. Start and stop are counted:
 * only the first start registers the classes, and only the stop that brings the count back down
 * unregisters them.
 */
#include "tabledb/TomeDBClasses.h"

#include "platform/DataClasses.h"
#include "tabledb/TomeDBDefs.h"
#include "tabledb/TomeDBSession.h"
#include "tabledb/TomeDBTable.h"

namespace {

template <class C>
TComponentFactory Make() {
  // A lambda without captures converts to the factory type, so C only needs a constructor that
  // takes the owner.
  return [](TComponent* owner) -> TComponent* { return new C(owner); };
}

// Shared by the data set's and the database's MediumType, so both store a medium under the same
// names.
const std::vector<String> kMediumTypeNames = {"mtDisk", "mtMemory"};

// A data set's definitions are stored only when it has some.
template <class C, class G>
TPropInfo DefinitionsProp(String name, G get) {
  // The getter yields a pointer to the collection. The const_cast lets the stored-when test call a
  // getter that takes a non-const object, and the test only reads Count, so a data set with no
  // definitions writes none.
  return StoredWhen<C>(ObjectProp<C>(std::move(name), get), [get](const C& c) {
    return std::invoke(get, const_cast<C&>(c))->Count() > 0;
  });
}

// Starts not yet matched by a stop. It guards registration only, not the default session.
int modulesStarted = 0;

}  // namespace

TClass TTMBDataSetClass() {
  using C = TTMBDataSet;
  // TTMBDataSet has no factory, so a form can name it only as the parent of the classes that
  // follow.
  static const TClassInfo info("TTMBDataSet", TComponentClass(),
                               {StringProp<C>("DatabaseName", &C::DatabaseName, &C::SetDatabaseName),
                                StringProp<C>("SessionName", &C::SessionName, &C::SetSessionName)});
  return &info;
}

TClass TTMEDataSetClass() {
  using C = TTMEDataSet;
  // MediumType leads the list, ahead of Active. The header says Active takes effect only in
  // Loaded, once the whole form is read.
  static const TClassInfo info(
      "TTMEDataSet", TTMBDataSetClass(),
      {EnumProp<C>("MediumType", &C::MediumType, &C::SetMediumType, mtDisk, kMediumTypeNames),
       BooleanProp<C>("Active", &C::Active, &C::SetActive, false),
       BooleanProp<C>("AutoCalcFields", &C::AutoCalcFields, &C::SetAutoCalcFields, true),
       StringProp<C>("Filter", &C::Filter, &C::SetFilter),
       BooleanProp<C>("Filtered", &C::Filtered, &C::SetFiltered, false),
       SetOfProp<C>("FilterOptions", &C::FilterOptions, &C::SetFilterOptions, 0,
                    {"foCaseInsensitive", "foNoPartialCompare"})});
  return &info;
}

TClass TTomeTableClass() {
  using C = TTomeTable;
  // After DatabaseName, which clears TableName and IndexName.
  static const TClassInfo info(
      "TTomeTable", TTMEDataSetClass(),
      {StringProp<C>("TableName", &C::TableName, &C::SetTableName),
       StringProp<C>("IndexName", &C::IndexName, &C::SetIndexName),
       BooleanProp<C>("ReadOnly", &C::ReadOnly, &C::SetReadOnly, false),
       StringProp<C>("MasterFields", &C::MasterFields, &C::SetMasterFields),
       ComponentProp<C>("MasterSource", &C::MasterSource, &C::SetMasterSource),
       DefinitionsProp<C>("IndexDefs", [](C& c) { return &c.IndexDefs(); }),
       DefinitionsProp<C>("FieldDefs", [](C& c) { return &c.FieldDefs(); })},
      Make<TTomeTable>());
  return &info;
}

TClass TTomeDatabaseClass() {
  using C = TTomeDatabase;
  static const TClassInfo info(
      "TTomeDatabase", TComponentClass(),
      {StringProp<C>("SessionName", &C::SessionName, &C::SetSessionName),
       StringProp<C>("DatabaseName", &C::DatabaseName, &C::SetDatabaseName),
       StringProp<C>("FileName", &C::FileName, &C::SetFileName),
       EnumProp<C>("MediumType", &C::MediumType, &C::SetMediumType, mtDisk, kMediumTypeNames),
       BooleanProp<C>("Exclusive", &C::Exclusive, &C::SetExclusive, false),
       BooleanProp<C>("ReadOnly", &C::ReadOnly, &C::SetReadOnly, false),
       BooleanProp<C>("KeepConnection", &C::KeepConnection, &C::SetKeepConnection, false),
       BooleanProp<C>("AutoFlush", &C::AutoFlush, &C::SetAutoFlush, false),
       IntegerProp<C>("AutoFlushInterval", &C::AutoFlushInterval, &C::SetAutoFlushInterval, 60000),
       BooleanProp<C>("Connected", &C::Connected, &C::SetConnected, false)},
      Make<TTomeDatabase>());
  return &info;
}

TClass TTomeSessionClass() {
  using C = TTomeSession;
  // AutoSessionName first: while it is on, the name is made, not stored.
  static const TClassInfo info(
      "TTomeSession", TComponentClass(),
      {BooleanProp<C>("AutoSessionName", &C::AutoSessionName, &C::SetAutoSessionName, false),
       StoredWhen<C>(StringProp<C>("SessionName", &C::SessionName, &C::SetSessionName),
                     [](const C& c) { return !c.AutoSessionName(); }),
       BooleanProp<C>("KeepConnections", &C::KeepConnections, &C::SetKeepConnections, false),
       BooleanProp<C>("SQLHourGlass", &C::SQLHourGlass, &C::SetSQLHourGlass, true),
       IntegerProp<C>("LockRetryCount", &C::LockRetryCount, &C::SetLockRetryCount, 20),
       IntegerProp<C>("LockWaitTime", &C::LockWaitTime, &C::SetLockWaitTime, 100),
       BooleanProp<C>("Active", &C::Active, &C::SetActive, false)},
      Make<TTomeSession>());
  return &info;
}

TClass TTomeNamedItemClass() {
  using C = TTomeNamedItem;
  static const TClassInfo info("TTomeNamedItem", TCollectionItemClass(),
                               {StringProp<C>("Name", &C::Name, &C::SetName)});
  return &info;
}

TClass TTomeIndexDefClass() {
  using C = TTomeIndexDef;
  static const TClassInfo info(
      "TTomeIndexDef", TTomeNamedItemClass(),
      {SetOfProp<C>("Options", &C::Options, &C::SetOptions, 0,
                    {"tiPrimary", "tiUnique", "tiDescending", "tiCaseInsensitive"})});
  return &info;
}

TClass TTomeIndexDefsClass() {
  static const TClassInfo info("TTomeIndexDefs", TCollectionClass());
  return &info;
}

void TomeDBModulesStart() {
  // Post-increment: only the first call sees 0 and goes on; each later call only adds to the
  // count.
  if (modulesStarted++ > 0) return;
  // The default session exists from here on, so that a data set may name
  // it ("Default") before anything has asked for it.
  Sessions().DefaultSession();
  RegisterDataClasses();
  // Each class is registered after the class it derives from: the data-set bases before the table,
  // and the named item before the index definition.
  RegisterPersistentClasses({TTMBDataSetClass(), TTMEDataSetClass(), TTomeTableClass(), TTomeDatabaseClass(),
                             TTomeSessionClass(), TTomeNamedItemClass(), TTomeIndexDefClass(),
                             TTomeIndexDefsClass()});
}

void TomeDBModulesStop() {
  // Pre-decrement: only the stop that takes the count from 1 to 0 goes on; earlier stops only
  // count down.
  if (--modulesStarted > 0) return;
  // Unregisters in reverse order of registration, so each derived class goes before its parent.
  for (TClass cls : {TTomeIndexDefsClass(), TTomeIndexDefClass(), TTomeNamedItemClass(), TTomeSessionClass(),
                     TTomeDatabaseClass(), TTomeTableClass(), TTMEDataSetClass(), TTMBDataSetClass()})
    UnregisterPersistentClass(cls);
}
