// A form that holds the archiver and the database components, as the setup
// program's parameters page could: written and read back through a form
// stream in a program that started only the libraries' modules (no class
// is registered here), and the stored Connected and Active applied once
// the whole form is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "archive/ZipArchiver.h"
#include "archive/ZipArchiverClasses.h"
#include "foundation/vxModules.h"
#include "platform/DataLinks.h"
#include "platform/ui/Forms.h"
#include "support/FormBytes.h"
#include "support/TestSupport.h"
#include "tabledb/TomeDBClasses.h"
#include "tabledb/TomeDBFileSchema.h"
#include "tabledb/TomeDBSession.h"
#include "tabledb/TomeDBTable.h"

using testing_support::Found;
using testing_support::Named;
using testing_support::ReadTree;
using testing_support::StreamOf;
using testing_support::TempDir;

namespace {

// Config's ByKey is primary and unique, while Societe's ByKey is neither, so Societe can hold two
// rows with key "B". The third test relies on that, where the detail sees one row for master "A"
// and two for master "B".
constexpr char kSchema[] = R"(
table Config
  field Key string 20
  field Value string 40
  index ByKey Key primary unique
table Societe
  field Key string 20
  field Name string 40
  index ByKey Key
)";

// Searches for text as a contiguous run of bytes anywhere in the stream. It tells whether a
// property name or value was written at all, not where or under which component.
bool Holds(const std::vector<uint8_t>& bytes, std::string_view text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

class TomeDBForms : public testing::Test {
 protected:
  // Runs once for the whole suite. It initializes the application, then creates the foundation,
  // archiver and database modules in that order. TearDownTestSuite deletes them in the reverse
  // order.
  static void SetUpTestSuite() {
    Application->Initialize();
    foundation_ = new TvxFoundationModules;
    archiver_ = new TZAModules;
    database_ = new TTomeDBModules;
  }
  static void TearDownTestSuite() {
    delete database_;
    delete archiver_;
    delete foundation_;
  }

  // Each test gets its own database file in the fixture's temporary directory, built from kSchema,
  // so rows appended by one test are never seen by another.
  void SetUp() override {
    file_ = dir_.File("scg.qec");
    CreateTomeDatabase(file_, ParseTomeSchema(kSchema));
  }

  // The form that is written and the form that is read back are made alike: same name, no owner.
  // This lets a stream of the read-back form be compared byte for byte with the original's.
  static std::unique_ptr<TForm> NewForm() {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName("Form_Params");
    return form;
  }

  // Shared by every test of the suite. They stay null until SetUpTestSuite runs.
  static TvxFoundationModules* foundation_;
  static TZAModules* archiver_;
  static TTomeDBModules* database_;
  TempDir dir_;
  String file_;
};
TvxFoundationModules* TomeDBForms::foundation_ = nullptr;
TZAModules* TomeDBForms::archiver_ = nullptr;
TTomeDBModules* TomeDBForms::database_ = nullptr;

// Every component holds values other than those it starts with; the form
// read back holds the same (its stream is the same bytes), and the master
// link finds the data source it names.
TEST_F(TomeDBForms, AFormHoldingTheArchiverAndTheDatabaseComesBackEqual) {
  auto form = NewForm();
  auto* zip = Named<TZipArchiver>(*form, "ZipArchiver1");
  zip->SetFileName("C:\\Package\\qelpkg.qep");
  zip->SetPassword("s3cret");
  zip->SetBaseDir("C:\\Program Files\\Quillor");
  zip->SetTempDir("C:\\Temp");
  zip->SetCompressionMode(4);
  zip->SetExtractCorruptedFiles(true);
  zip->SetSpanningMode(smSplitting);
  zip->SpanningOptions().SetAdvancedNaming(false);
  // 5 << 32 is 21474836480, which does not fit in 32 bits. The stream must carry a 64-bit value
  // for it to come back unchanged.
  zip->SpanningOptions().SetFirstVolumeSize(int64_t(5) << 32);
  zip->SpanningOptions().SetVolumeSize(vsCustom);
  zip->SpanningOptions().SetCustomVolumeSize(200000);
  zip->SetSFXStub("stub.exe");
  TZAOptions& o = zip->Options();
  o.SetStorePath(spFullPathWithDrive);
  o.SetRecurse(false);
  o.SetShareMode(smShareDenyWrite);
  o.SetOverwriteMode(omIfOlder);
  o.SetCreateDirs(false);
  o.SetReplaceReadOnly(false);
  o.SetSetAttributes(false);
  o.SetSearchAttr(0x27);
  o.SetFlushBuffers(false);
  o.SetOEMFileNames(false);
  zip->FileMasks().Add("*.txt");
  zip->FileMasks().Add("doc\\*.pdf");
  zip->ExclusionMasks().Add("*.tmp");
  zip->NoCompressionMasks().Add("*.zip");
  zip->SetInMemory(true);
  zip->SetZip64Mode(zmAlways);

  auto* session = Named<TTomeSession>(*form, "Session1");
  session->SetSessionName("Params");
  session->SetKeepConnections(true);
  session->SetSQLHourGlass(false);
  session->SetLockRetryCount(5);
  session->SetLockWaitTime(250);

  auto* database = Named<TTomeDatabase>(*form, "Database1");
  database->SetSessionName("Params");
  database->SetDatabaseName("Config");
  database->SetFileName(file_);
  database->SetExclusive(true);
  database->SetReadOnly(true);
  database->SetKeepConnection(true);
  database->SetAutoFlush(true);
  database->SetAutoFlushInterval(5000);

  auto* config = Named<TTomeTable>(*form, "Table_Config");
  config->SetSessionName("Params");
  config->SetDatabaseName("Config");
  config->SetTableName("Config");
  config->SetIndexName("ByKey");
  config->SetReadOnly(true);
  config->SetMediumType(mtMemory);
  config->SetAutoCalcFields(false);
  config->SetFilter("Key <> 'x'");
  config->SetFiltered(true);
  config->SetFilterOptions(foCaseInsensitive | foNoPartialCompare);
  config->FieldDefs().Add("Key", ftString, 20, true);
  config->FieldDefs().Add("Value", ftString, 40);
  config->IndexDefs().Add("ByKey", "Key", ixPrimary | ixUnique);
  auto* source = Named<TDataSource>(*form, "DS_Config");
  source->SetDataSet(config);
  source->SetEnabled(false);
  auto* societe = Named<TTomeTable>(*form, "Table_Societe");
  societe->SetDatabaseName("Config");
  societe->SetTableName("Societe");
  societe->SetMasterSource(source);
  societe->SetMasterFields("Key");

  // Every component has been set away from its starting values, so each setting must appear in
  // these bytes for the checks below to pass.
  const std::vector<uint8_t> bytes = StreamOf(*form);
  // The session's name is the process's to hold once: the form goes first.
  form.reset();
  auto back = NewForm();
  ReadTree(bytes, *back);
  // Streaming the read form again gives the same bytes only if each stored property was read back
  // and no property is written that was not stored.
  EXPECT_EQ(StreamOf(*back), bytes);

  auto& zipBack = Found<TZipArchiver>(*back, "ZipArchiver1");
  EXPECT_EQ(zipBack.CompressionMode(), 4);
  EXPECT_EQ(zipBack.CompressionLevel(), TZACompressionLevel::clNormal);
  EXPECT_EQ(zipBack.SpanningOptions().FirstVolumeSize(), int64_t(5) << 32);
  EXPECT_EQ(zipBack.SpanningOptions().CustomVolumeSize(), 200000);
  EXPECT_EQ(zipBack.Options().StorePath(), spFullPathWithDrive);
  EXPECT_FALSE(zipBack.Options().OEMFileNames());
  // Text ends every mask with CRLF, the last included: the two masks give
  // "*.txt\r\ndoc\\*.pdf\r\n".
  EXPECT_EQ(zipBack.FileMasks().Text(), "*.txt\r\ndoc\\*.pdf\r\n");
  EXPECT_TRUE(zipBack.InMemory());
  EXPECT_EQ(zipBack.Zip64Mode(), zmAlways);

  auto& sessionBack = Found<TTomeSession>(*back, "Session1");
  EXPECT_EQ(sessionBack.SessionName(), "Params");
  EXPECT_EQ(sessionBack.LockWaitTime(), 250);
  EXPECT_FALSE(sessionBack.SQLHourGlass());
  auto& databaseBack = Found<TTomeDatabase>(*back, "Database1");
  EXPECT_EQ(databaseBack.FileName(), file_);
  EXPECT_EQ(databaseBack.AutoFlushInterval(), 5000);
  EXPECT_TRUE(databaseBack.AutoFlush());
  // The database was never opened before the form was streamed, so no Connected was stored and the
  // read database stays closed.
  EXPECT_FALSE(databaseBack.Connected());
  // Without a stored Connected, loading puts the database in the session
  // its SessionName names.
  EXPECT_EQ(databaseBack.Session(), &sessionBack);

  auto& configBack = Found<TTomeTable>(*back, "Table_Config");
  EXPECT_EQ(configBack.TableName(), "Config");
  EXPECT_EQ(configBack.IndexName(), "ByKey");
  EXPECT_EQ(configBack.MediumType(), mtMemory);
  EXPECT_EQ(configBack.FilterOptions(), foCaseInsensitive | foNoPartialCompare);
  ASSERT_EQ(configBack.FieldDefs().Count(), 2);
  EXPECT_TRUE(configBack.FieldDefs()[0]->Required());
  EXPECT_EQ(configBack.FieldDefs()[1]->Size(), 40);
  ASSERT_EQ(configBack.IndexDefs().Count(), 1);
  EXPECT_EQ(configBack.IndexDefs()[0]->Options(), ixPrimary | ixUnique);
  auto& societeBack = Found<TTomeTable>(*back, "Table_Societe");
  // The master link named in the stream resolves to the read form's own DS_Config, compared by
  // address, and not to a component of the destroyed first form.
  EXPECT_EQ(societeBack.MasterSource(), &Found<TDataSource>(*back, "DS_Config"));
  EXPECT_EQ(societeBack.MasterSource()->DataSet(), &configBack);
  EXPECT_EQ(societeBack.MasterFields(), "Key");
}

// What a form leaves out: a session's name while the session makes it, a
// data set's definitions while it has none.
TEST_F(TomeDBForms, ANameTheSessionMakesAndEmptyDefinitionsAreNotStored) {
  auto form = NewForm();
  auto* session = Named<TTomeSession>(*form, "Session1");
  // With AutoSessionName on, the session makes its own name. The check below shows that name is
  // not among the stream's bytes.
  session->SetAutoSessionName(true);
  EXPECT_FALSE(Holds(StreamOf(*form), session->SessionName()));
  // A table added with no field or index definitions, so neither collection should be written.
  auto* table = Named<TTomeTable>(*form, "Table1");
  std::vector<uint8_t> bytes = StreamOf(*form);
  EXPECT_FALSE(Holds(bytes, "IndexDefs"));
  EXPECT_FALSE(Holds(bytes, "FieldDefs"));

  session->SetAutoSessionName(false);
  session->SetSessionName("Named");
  // A single index definition is enough for IndexDefs to be stored, while FieldDefs, still empty,
  // stays out. Each collection is stored or left out on its own.
  table->IndexDefs().Add("ByKey", "Key", 0);
  bytes = StreamOf(*form);
  EXPECT_TRUE(Holds(bytes, "Named"));
  EXPECT_TRUE(Holds(bytes, "IndexDefs"));
  EXPECT_FALSE(Holds(bytes, "FieldDefs"));
}

// The data sets come first in the form and the session last: a data set
// that opened as its Active was read would find neither its database nor
// its session. Read whole, the form connects its database, activates its
// session and opens its tables; the detail follows its master.
TEST_F(TomeDBForms, AStoredConnectedAndActiveTakeEffectOnceTheFormIsRead) {
  {
    // This table reaches the file by giving its path as DatabaseName, with no database or session
    // component. It fills Config with keys A, B and Societe with A, B, B, then is destroyed before
    // the form is built.
    TTomeTable fill(nullptr);
    fill.SetDatabaseName(file_);
    const std::pair<const char*, std::vector<const char*>> rows[] = {{"Config", {"A", "B"}},
                                                                     {"Societe", {"A", "B", "B"}}};
    for (const auto& [table, keys] : rows) {
      fill.SetTableName(table);
      fill.Open();
      for (const char* key : keys) {
        fill.Append();
        fill.FieldByName("Key")->SetAsString(key);
        fill.Post();
      }
      fill.Close();
    }
  }
  std::vector<uint8_t> bytes;
  {
    auto form = NewForm();
    auto* config = Named<TTomeTable>(*form, "Table_Config");
    auto* societe = Named<TTomeTable>(*form, "Table_Societe");
    auto* source = Named<TDataSource>(*form, "DS_Config");
    auto* database = Named<TTomeDatabase>(*form, "Database1");
    auto* session = Named<TTomeSession>(*form, "Session1");
    session->SetSessionName("Params");
    database->SetSessionName("Params");
    database->SetDatabaseName("Config");
    database->SetFileName(file_);
    for (TTomeTable* t : {config, societe}) {
      t->SetSessionName("Params");
      t->SetDatabaseName("Config");
    }
    config->SetTableName("Config");
    societe->SetTableName("Societe");
    // The detail is read through ByKey, the index on Key, which MasterFields "Key" matches against
    // the master's current row.
    societe->SetIndexName("ByKey");
    source->SetDataSet(config);
    societe->SetMasterSource(source);
    societe->SetMasterFields("Key");
    // The database is opened before its tables. The assertion below shows this also leaves the
    // named session active.
    database->Open();
    config->Open();
    societe->Open();
    ASSERT_TRUE(session->Active());
    // Streamed while everything is open, so the stored Connected and Active are true.
    bytes = StreamOf(*form);
  }
  ASSERT_TRUE(Holds(bytes, "Connected"));
  auto back = NewForm();
  ReadTree(bytes, *back);
  auto& database = Found<TTomeDatabase>(*back, "Database1");
  auto& session = Found<TTomeSession>(*back, "Session1");
  EXPECT_TRUE(session.Active());
  EXPECT_TRUE(database.Connected());
  EXPECT_EQ(database.Session(), &session);
  // Only the form's one database joined the session, even though the tables name the same
  // database.
  EXPECT_EQ(session.DatabaseCount(), 1);
  auto& config = Found<TTomeTable>(*back, "Table_Config");
  auto& societe = Found<TTomeTable>(*back, "Table_Societe");
  ASSERT_TRUE(config.Active());
  ASSERT_TRUE(societe.Active());
  EXPECT_EQ(config.Database(), &database);
  EXPECT_EQ(config.RecordCount(), 2);
  EXPECT_EQ(config.FieldByName("Key")->AsString(), "A");
  // Config's current row is its first, key "A", and Societe has one row with key "A". After Next
  // the master is on "B", and the two Societe rows with "B" give a count of 2.
  EXPECT_EQ(societe.RecordCount(), 1);
  config.Next();
  EXPECT_EQ(societe.RecordCount(), 2);
}

}  // namespace
