// The table data set on real files: index order, appends and edits kept in
// the data set's own record list, filters, master ranges, Locate and
// Lookup, record numbers, blob values, and the field rules of the data set
// base (empty values of new and cleared fields).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/DataLinks.h"
#include "support/TestSupport.h"
#include "test_tomedb_file_util.h"
#include "tabledb/TomeDBFileCheck.h"
#include "tabledb/TomeDBFileSchema.h"
#include "tabledb/TomeDBSession.h"
#include "tabledb/TomeDBTable.h"

using testing_support::TempDir;

namespace {

constexpr char kTableSchema[] = R"(
table People
  field Id autoinc
  field Name string 20
  field City string 20
  field Age smallint
  field Born date
  field Seen datetime
  field Note memo
  index PK Id primary unique
  index ByName Name caseinsensitive
  index ByCityAge City,Age
table Keyed
  field A integer
  field B integer
  field N integer
  index ByAB A,B
table Plain
  field Code integer
  field Label string 10
)";

struct Person {
  const char* name;
  const char* city;
  int age;
};

const Person kPeople[] = {
    {"Mira", "Lyon", 41}, {"abel", "Paris", 23}, {"Zoe", "Lyon", 35}, {"Hugo", "Nantes", 41}, {"Ines", "Paris", 58},
};

class TomeDBTable : public testing::Test {
 protected:
  void SetUp() override {
    file_ = dir_.File("people.tdb");
    CreateTomeDatabase(file_, ParseTomeSchema(kTableSchema));
    auto t = Open("People");
    for (const Person& p : kPeople) {
      t->Append();
      t->FieldByName("Name")->SetAsString(p.name);
      t->FieldByName("City")->SetAsString(p.city);
      t->FieldByName("Age")->SetAsInteger(p.age);
      t->Post();
    }
  }

  std::unique_ptr<TTomeTable> Open(const String& table, const String& index = String()) {
    auto t = std::make_unique<TTomeTable>(nullptr);
    t->SetDatabaseName(file_);
    t->SetTableName(table);
    t->SetIndexName(index);
    t->Open();
    return t;
  }

  // The values of a field in the order the data set presents its records.
  static std::vector<String> Column(TTomeTable& t, const char* field) {
    std::vector<String> values;
    for (t.First(); !t.Eof(); t.Next()) values.push_back(t.FieldByName(field)->AsString());
    return values;
  }

  TempDir dir_;
  String file_;
};

using Texts = std::vector<String>;

TEST_F(TomeDBTable, IndexOrderFollowsIndexName) {
  auto t = Open("People");
  EXPECT_EQ(t->CurrentIndex(), 0);  // the primary index
  EXPECT_EQ(Column(*t, "Id"), (Texts{"1", "2", "3", "4", "5"}));
  t->SetIndexName("BYNAME");
  EXPECT_EQ(Column(*t, "Name"), (Texts{"abel", "Hugo", "Ines", "Mira", "Zoe"}));
  t->SetIndexName("ByCityAge");
  EXPECT_EQ(Column(*t, "Name"), (Texts{"Zoe", "Mira", "Hugo", "abel", "Ines"}));
  // An unknown name selects the primary index; a table without one shows
  // natural order.
  t->SetIndexName("NoSuchIndex");
  EXPECT_EQ(t->CurrentIndex(), 0);
  auto plain = Open("Plain", "ByName");
  EXPECT_EQ(plain->CurrentIndex(), -1);
  EXPECT_EQ(t->IndexDefs().Count(), 3);
  EXPECT_EQ(t->IndexDefs()[2]->Fields(), "City,Age");
  EXPECT_EQ(t->IndexDefs()[0]->Options(), ixPrimary | ixUnique);
}

TEST_F(TomeDBTable, WritesPlaceRecordsByKeyInTheDataSetsOwnList) {
  auto byName = Open("People", "ByName");
  auto other = Open("People", "ByName");
  // Another data set appends first: its storage positions no longer match
  // this data set's list, which still holds five records.
  other->Append();
  other->FieldByName("Name")->SetAsString("Aaron");
  other->Post();
  byName->Append();
  byName->FieldByName("Name")->SetAsString("Karl");
  byName->Post();
  EXPECT_EQ(byName->FieldByName("Name")->AsString(), "Karl");
  EXPECT_EQ(Column(*byName, "Name"), (Texts{"abel", "Hugo", "Ines", "Karl", "Mira", "Zoe"}));
  // An edit that changes the key moves the record to its new place.
  ASSERT_TRUE(byName->Locate("Name", Variant("Hugo"), 0));
  byName->Edit();
  byName->FieldByName("Name")->SetAsString("Yann");
  byName->Post();
  EXPECT_EQ(byName->FieldByName("Name")->AsString(), "Yann");
  EXPECT_EQ(byName->RecNo(), 5);
  EXPECT_EQ(Column(*byName, "Name"), (Texts{"abel", "Ines", "Karl", "Mira", "Yann", "Zoe"}));
  byName->Refresh();
  EXPECT_EQ(Column(*byName, "Name"), (Texts{"Aaron", "abel", "Ines", "Karl", "Mira", "Yann", "Zoe"}));
  ASSERT_TRUE(byName->Locate("Name", Variant("Karl"), 0));
  byName->Delete();
  EXPECT_EQ(Column(*byName, "Name"), (Texts{"Aaron", "abel", "Ines", "Mira", "Yann", "Zoe"}));
  byName->Close();
  other->Close();
  EXPECT_EQ(CheckTomeDatabase(file_, ""), std::vector<String>());
}

// Another data set's appends lie among the table's records but not in this
// data set's list: each record posted here goes where its key belongs in
// its own list, whether above its last key or below it, and the cursor
// follows it.
TEST_F(TomeDBTable, PostsAmongAnotherDataSetsAppendsKeepTheOwnListInKeyOrder) {
  struct Case {
    const char* index;
    std::vector<std::pair<bool, const char*>> appends;  // (by this data set, name)
    const char* field;
    Texts expected;
  };
  const Case cases[] = {
      {"", {{false, "Olga"}, {true, "Karl"}, {false, "Pia"}, {true, "Lea"}}, "Id", {"1", "2", "3", "4", "5", "7", "9"}},
      {"ByName",
       {{false, "Zack"}, {true, "Zuri"}, {false, "Ann"}, {true, "Bea"}, {true, "Zyta"}},
       "Name",
       {"abel", "Bea", "Hugo", "Ines", "Mira", "Zoe", "Zuri", "Zyta"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    SetUp();
    auto own = Open("People", c.index);
    auto other = Open("People", c.index);
    for (const auto& [ours, name] : c.appends) {
      TTomeTable& t = ours ? *own : *other;
      t.Append();
      t.FieldByName("Name")->SetAsString(name);
      t.Post();
      EXPECT_EQ(t.FieldByName("Name")->AsString(), name);
    }
    EXPECT_EQ(Column(*own, c.field), c.expected);
    own->Close();
    other->Close();
    EXPECT_EQ(CheckTomeDatabase(file_, ""), std::vector<String>());
  }
}

// In natural order a posted record goes to the end of the list and the
// cursor stays where it was: after an Append that is the new record, after
// an Insert the record the insert began on.
TEST_F(TomeDBTable, InNaturalOrderAPostedRecordGoesToTheEnd) {
  auto t = Open("Plain");
  for (const int code : {10, 20}) {
    t->Append();
    t->FieldByName("Code")->SetAsInteger(code);
    t->Post();
    EXPECT_EQ(t->FieldByName("Code")->AsInteger(), code);
  }
  t->First();
  t->Insert();
  t->FieldByName("Code")->SetAsInteger(5);
  t->Post();
  EXPECT_EQ(t->FieldByName("Code")->AsInteger(), 10);
  EXPECT_EQ(Column(*t, "Code"), (Texts{"10", "20", "5"}));
}

// Filtered, or with a master's range, a data set holds some of the table's
// records, and an appended record goes where a key search of its own list
// puts it: behind the equal key the search meets, and the cursor on it.
// Keyed holds (A, B) = (1, 1), five times (1, 2), (1, 3) and three times
// (2, 1) in its index; the seven records of A = 1 are shown. Appending
// (1, 2): the search of those seven first probes (0 + 6) div 2 = 3, an
// equal key, so the record goes to place 4 (RecNo 5), where the table's
// own list of ten puts it at 5 (its first probe, 4, is an equal key).
TEST_F(TomeDBTable, AppendsWhileFilteredOrRangedGoWhereTheOwnListsKeySearchPutsThem) {
  for (const bool ranged : {false, true}) {
    SCOPED_TRACE(ranged ? "ranged" : "filtered");
    SetUp();
    {
      auto t = Open("Keyed");
      const std::pair<int, int> keys[] = {{1, 1}, {1, 2}, {1, 2}, {1, 2}, {1, 2},
                                          {1, 2}, {1, 3}, {2, 1}, {2, 1}, {2, 1}};
      for (size_t n = 0; n < std::size(keys); ++n) {
        t->Append();
        t->FieldByName("A")->SetAsInteger(keys[n].first);
        t->FieldByName("B")->SetAsInteger(keys[n].second);
        t->FieldByName("N")->SetAsInteger(int(n));
        t->Post();
      }
    }
    auto master = Open("Plain");
    master->Append();
    master->FieldByName("Code")->SetAsInteger(1);
    master->Post();
    TDataSource source(nullptr);
    source.SetDataSet(master.get());
    TTomeTable t(nullptr);
    t.SetDatabaseName(file_);
    t.SetTableName("Keyed");
    t.SetIndexName("ByAB");
    if (ranged) {
      t.SetMasterSource(&source);
      t.SetMasterFields("Code");
    } else {
      t.SetFilter("A = 1");
      t.SetFiltered(true);
    }
    t.Open();
    ASSERT_EQ(t.RecordCount(), 7);
    ASSERT_EQ(t.RangeActive(), ranged);
    t.Append();
    t.FieldByName("A")->SetAsInteger(1);
    t.FieldByName("B")->SetAsInteger(2);
    t.FieldByName("N")->SetAsInteger(99);
    t.Post();
    EXPECT_EQ(t.RecNo(), 5);
    EXPECT_EQ(t.FieldByName("N")->AsInteger(), 99);
    EXPECT_EQ(Column(t, "B"), (Texts{"1", "2", "2", "2", "2", "2", "2", "3"}));
    EXPECT_EQ(Column(t, "N")[4], "99");
    t.Close();
  }
}

// A refresh copies the table's lists as the connection holds them: the
// writes of another connection (another program alike) are not among
// them. A post of this connection takes those in with the table's
// current state, and the refresh after it shows them.
TEST_F(TomeDBTable, ARefreshShowsTheTableAsTheConnectionHoldsIt) {
  auto mine = Open("Plain");
  for (const int code : {1, 2, 3}) {
    mine->Append();
    mine->FieldByName("Code")->SetAsInteger(code);
    mine->Post();
  }
  {
    TTomeSession session(nullptr);
    session.SetSessionName("Other");
    TTomeTable other(nullptr);
    other.SetSessionName("Other");
    other.SetDatabaseName(file_);
    other.SetTableName("Plain");
    other.Open();
    ASSERT_TRUE(other.Locate("Code", Variant(2), 0));
    other.Delete();
    for (const int code : {100, 101}) {
      other.Append();
      other.FieldByName("Code")->SetAsInteger(code);
      other.Post();
    }
  }
  mine->Refresh();
  EXPECT_EQ(Column(*mine, "Code"), (Texts{"1", "2", "3"}));
  mine->Append();
  mine->FieldByName("Code")->SetAsInteger(4);
  mine->Post();
  EXPECT_EQ(Column(*mine, "Code"), (Texts{"1", "2", "3", "4"}));
  mine->Refresh();
  EXPECT_EQ(Column(*mine, "Code"), (Texts{"1", "3", "100", "101", "4"}));
  mine->Close();
  EXPECT_EQ(CheckTomeDatabase(file_, ""), std::vector<String>());
}

// After a post the data set shows the appended record with the number it
// got; a later read sees what another writer changed since.
TEST_F(TomeDBTable, APostedRecordShowsAsStoredAndLaterReadsSeeOthersChanges) {
  auto mine = Open("People");
  mine->Append();
  mine->FieldByName("Name")->SetAsString("Nadia");
  mine->FieldByName("City")->SetAsString("Rennes");
  mine->Post();
  EXPECT_EQ(mine->FieldByName("Id")->AsString(), "6");
  EXPECT_EQ(mine->FieldByName("Name")->AsString(), "Nadia");

  auto plain = Open("Plain");
  plain->Append();
  plain->FieldByName("Code")->SetAsInteger(7);
  plain->FieldByName("Label")->SetAsString("seven");
  plain->Post();
  EXPECT_EQ(plain->FieldByName("Code")->AsInteger(), 7);
  EXPECT_EQ(plain->FieldByName("Label")->AsString(), "seven");
  auto other = Open("Plain");
  ASSERT_EQ(other->RecordCount(), 1);
  other->Edit();
  other->FieldByName("Label")->SetAsString("changed");
  other->Post();
  plain->First();
  EXPECT_EQ(plain->FieldByName("Label")->AsString(), "changed");
}

// Every read of a walk reads the record from the file: another writer's
// change to a record the walk has passed shows when the walk comes back to
// it, and from either end.
TEST_F(TomeDBTable, AWalkSeesAnotherWritersChangesWhereverItGoes) {
  auto mine = Open("Plain");
  constexpr int kRows = 2500;
  for (int i = 0; i < kRows; ++i) {
    mine->Append();
    mine->FieldByName("Code")->SetAsInteger(i);
    mine->FieldByName("Label")->SetAsString("l" + IntToStr(i));
    mine->Post();
  }
  Texts labels = Column(*mine, "Label");
  ASSERT_EQ(labels.size(), size_t(kRows));
  EXPECT_EQ(labels[5], "l5");
  mine->First();
  for (int i = 0; i < 10; ++i) mine->Next();
  {
    tomedb_test::OpenTable other(file_, "Plain");
    tomedb_test::Row row(other.table);
    row.Read(0, 5);
    row.SetText("Label", "changed");
    other.table.ModifyRecord(row.Buffers(), 5, nullptr, nullptr, false);
  }
  for (int i = 0; i < 5; ++i) mine->Prior();
  EXPECT_EQ(mine->FieldByName("Code")->AsInteger(), 5);
  EXPECT_EQ(mine->FieldByName("Label")->AsString(), "changed");
  labels = Column(*mine, "Label");
  EXPECT_EQ(labels[5], "changed");
  EXPECT_EQ(labels[kRows - 1], "l" + IntToStr(kRows - 1));
  mine->Last();
  EXPECT_EQ(mine->FieldByName("Code")->AsInteger(), kRows - 1);
  for (int i = 0; i < kRows - 1 - 5; ++i) mine->Prior();
  EXPECT_EQ(mine->FieldByName("Label")->AsString(), "changed");
}

// Another program writes the whole file anew under an open data set. A
// refresh alone copies the table's lists as the connection holds them; a
// post takes in what the file now holds while the data set's record buffer
// still fits its fields (the new record goes at the end of the list, in
// natural order, and the refresh that follows shows the file's records),
// and otherwise fails with a database error, without writing past a
// field's place in the buffer or anything into the file. A record read
// reads no table header: it fails as the schema taken in says, or, in a
// file cut short, with the short read's own error.
TEST_F(TomeDBTable, AFileWrittenAnewUnderAnOpenDataSetIsTakenInOrRefused) {
  const String changed =
      "Table 'Plain' was changed by another program: field 'Label' no longer matches the open data set "
      "(open the table again)";
  struct Case {
    const char* what;
    const char* plainFields;  // the Plain table of the new file; nullptr: the file cut short
    int rows;
    const char* label;  // each row's label: this and its number
    const char* error;  // "" when the data set takes the new file in
    const char* readError;
    // When the data set takes the file in: the error of the post that took
    // in fields its buffer was not made for ("" for none); a post again
    // writes the record.
    const char* postError;
  } cases[] = {
      {"a field widened", "field Code integer\n field Label string 30\n", 30, "a longer label ", changed.c_str(),
       changed.c_str(), ""},
      {"a field retyped", "field Code integer\n field Label integer\n", 30, "", changed.c_str(), changed.c_str(), ""},
      {"a field added at the end", "field Code integer\n field Label string 10\n field Extra integer\n", 30, "n",
       "", "", "Table 'Plain' was changed by another program: its fields no longer match the open data set"},
      {"fewer rows", "field Code integer\n field Label string 10\n", 3, "n", "", "", ""},
      {"the file cut short", nullptr, 0, "", "the file ends inside its headers", "Stream read error", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const String file = dir_.File("anew.tdb"), other = dir_.File("other.tdb");
    CreateTomeDatabase(file, ParseTomeSchema(kTableSchema));
    file_ = file;
    auto mine = Open("Plain");
    for (int i = 0; i < 40; ++i) {
      mine->Append();
      mine->FieldByName("Code")->SetAsInteger(i);
      mine->FieldByName("Label")->SetAsString("l" + IntToStr(i));
      mine->Post();
    }
    mine->First();
    mine->MoveBy(20);
    tomedb_test::Bytes image = tomedb_test::FileBytes(file);
    Texts labels;
    if (c.plainFields) {
      const String schema(kTableSchema);
      CreateTomeDatabase(other, ParseTomeSchema(schema.substr(0, schema.find("table Plain")) + "table Plain\n " +
                                                c.plainFields));
      file_ = other;
      auto writer = Open("Plain");
      for (int i = 0; i < c.rows; ++i) {
        labels.push_back(c.label + IntToStr(i));
        writer->Append();
        writer->FieldByName("Code")->SetAsInteger(i);
        writer->FieldByName("Label")->SetAsString(labels.back());
        writer->Post();
      }
      writer->Close();
      image = tomedb_test::FileBytes(other);
      os::RemoveFile(other);
    } else {
      image.resize(512);
    }
    {
      TFileStream f(file, fmOpenReadWrite | fmShareDenyNone);
      f.WriteBuffer(image.data(), int64_t(image.size()));
      f.SetSize(int64_t(image.size()));
    }
    // Each step fails with one of the errors given.
    auto failsClearly = [&](auto step, std::initializer_list<const char*> errors) {
      try {
        step();
        ADD_FAILURE() << "no error";
      } catch (const Exception& e) {
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                                [&](const char* error) { return e.Message().find(error) != String::npos; }))
            << e.Message();
      }
    };
    const auto post = [&] {
      mine->Append();
      mine->FieldByName("Code")->SetAsInteger(99);
      mine->FieldByName("Label")->SetAsString("mine");
      mine->Post();
    };
    if (String(c.error).empty()) {
      if (*c.postError) {
        failsClearly(post, {c.postError});
        ASSERT_EQ(mine->State(), dsInsert);
        mine->Post();
      } else {
        post();
      }
      EXPECT_EQ(mine->RecordCount(), 41);
      mine->Last();
      EXPECT_EQ(mine->FieldByName("Label")->AsString(), "mine");
      mine->Refresh();
      labels.push_back("mine");
      EXPECT_EQ(Column(*mine, "Label"), labels);
      mine->Close();
      continue;
    }
    // Append reads the records around the new one; the post's write reads
    // the table header.
    failsClearly(post, {c.error, c.readError});
    // Going back to browsing reads the record again, which fails as well.
    if (mine->State() != dsBrowse) failsClearly([&] { mine->Cancel(); }, {c.error, c.readError});
    // So does every read, a refresh's among them.
    failsClearly([&] { mine->Refresh(); }, {c.error, c.readError});
    failsClearly([&] { Column(*mine, "Label"); }, {c.readError});
    mine->Close();
    EXPECT_EQ(tomedb_test::FileBytes(file), image);
    os::RemoveFile(file);
  }
}

TEST_F(TomeDBTable, FiltersSelectRecordsAndKeepTheOldFilterOnError) {
  auto t = Open("People");
  t->SetFilter("City = 'Paris' or Age > 40");
  t->SetFiltered(true);
  EXPECT_EQ(Column(*t, "Name"), (Texts{"Mira", "abel", "Hugo", "Ines"}));
  t->SetFilter("Name like '%o%'");
  EXPECT_EQ(Column(*t, "Name"), (Texts{"Zoe", "Hugo"}));
  // A syntax error raises at once and leaves the filter in force.
  EXPECT_THROW(t->SetFilter("Name like"), EDatabaseError);
  EXPECT_EQ(t->Filter(), "Name like '%o%'");
  EXPECT_EQ(Column(*t, "Name"), (Texts{"Zoe", "Hugo"}));
  // Setting Filtered to its value still goes to the first record.
  t->Last();
  t->SetFiltered(true);
  EXPECT_EQ(t->FieldByName("Name")->AsString(), "Zoe");
  // Appending while filtered keeps the record in the list at its key.
  t->Append();
  t->FieldByName("Name")->SetAsString("Kim");
  t->Post();
  EXPECT_EQ(Column(*t, "Name"), (Texts{"Zoe", "Hugo", "Kim"}));
  // OnFilterRecord joins the filter text.
  t->OnFilterRecord = [](TDataSet* d, bool& accept) { accept = d->FieldByName("Age")->AsInteger() > 40; };
  t->Refresh();
  EXPECT_EQ(Column(*t, "Name"), (Texts{"Hugo"}));
  t->SetFiltered(false);
  EXPECT_EQ(t->RecordCount(), 6);
}

// The filter's scan reads each record whole into the filter buffer: a
// progress handler sees every field of the record just tested, those the
// filter does not name included.
TEST_F(TomeDBTable, FilterProgressSeesTheWholeRecordJustTested) {
  auto t = Open("People");
  Texts seen;
  t->OnFilterProgress = [&](TObject*, int percent) {
    seen.push_back(IntToStr(percent) + ":" + t->FieldByName("Name")->AsString() + "/" +
                   t->FieldByName("City")->AsString());
  };
  t->SetFilter("Age > 40");
  t->SetFiltered(true);
  EXPECT_EQ(seen, (Texts{"0:Mira/Lyon", "20:abel/Paris", "40:Zoe/Lyon", "60:Hugo/Nantes", "80:Ines/Paris"}));
  EXPECT_EQ(Column(*t, "Name"), (Texts{"Mira", "Hugo", "Ines"}));
}

// A filter that fails part way through its scan leaves the data set
// unfiltered on its first record, from which it walks on as usual.
TEST_F(TomeDBTable, AFilterThatFailsLeavesTheDataSetOnItsFirstRecord) {
  auto t = Open("People");
  t->Next();
  t->Next();
  EXPECT_EQ(t->FieldByName("Name")->AsString(), "Zoe");
  t->OnFilterRecord = [](TDataSet* d, bool&) {
    if (d->FieldByName("Name")->AsString() == "Hugo") throw EDatabaseError("stopped");
  };
  EXPECT_THROW(t->SetFiltered(true), EDatabaseError);
  EXPECT_FALSE(t->Filtered());
  EXPECT_EQ(t->RecNo(), 1);
  EXPECT_EQ(t->FieldByName("Name")->AsString(), "Mira");
  t->Next();
  EXPECT_EQ(t->FieldByName("Name")->AsString(), "abel");
  EXPECT_EQ(t->RecordCount(), 5);
}

// The session's SQLHourGlass shows the wait cursor while a filter runs, and
// the default cursor comes back however the filtering ends.
TEST_F(TomeDBTable, FilteringShowsTheWaitCursorWhileItRuns) {
  std::vector<bool> shown;
  const TTomeWaitCursorHook previous = SetTomeWaitCursorHook([&](bool waiting) { shown.push_back(waiting); });
  auto t = Open("People");
  bool waitingDuringScan = false;
  t->OnFilterProgress = [&](TObject*, int) { waitingDuringScan = !shown.empty() && shown.back(); };
  t->SetFilter("Age > 40");
  t->SetFiltered(true);
  EXPECT_TRUE(waitingDuringScan);
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));

  // A filter that fails while it runs.
  shown.clear();
  t->OnFilterRecord = [](TDataSet*, bool&) { throw EDatabaseError("stopped"); };
  EXPECT_THROW(t->Refresh(), EDatabaseError);
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
  t->OnFilterRecord = nullptr;

  shown.clear();
  t->DBSession()->SetSQLHourGlass(false);
  waitingDuringScan = false;
  t->Refresh();
  EXPECT_FALSE(waitingDuringScan);
  EXPECT_EQ(shown, (std::vector<bool>{false}));
  t->DBSession()->SetSQLHourGlass(true);
  SetTomeWaitCursorHook(previous);
}

// A streamed Active that fails at design time goes to the application's
// handler; without one (the native default) it is raised again.
TEST_F(TomeDBTable, AStreamedOpenThatFailsAtDesignTimeGoesToTheApplicationsHandler) {
  struct TDesignedTable : TTomeTable {
    TDesignedTable() : TTomeTable(nullptr) { SetComponentState(csDesigning); }
  };
  const auto load = [&](const String& tableName) {
    TDesignedTable t;
    t.BeginLoading();
    t.SetDatabaseName(file_);
    t.SetTableName(tableName);
    t.SetActive(true);
    t.EndLoading();
    return t.Active();
  };
  EXPECT_THROW(load("Missing"), EDatabaseError);
  std::vector<String> handled;
  const TTomeExceptionHook previous = SetTomeExceptionHook([&](TObject* sender) {
    try {
      throw;
    } catch (const Exception& e) {
      handled.push_back(String(sender->ClassName()) + ": " + e.Message());
    }
  });
  EXPECT_FALSE(load("Missing"));
  EXPECT_TRUE(load("People"));
  SetTomeExceptionHook(previous);
  ASSERT_EQ(handled.size(), 1u);
  EXPECT_EQ(handled[0].substr(0, 12), "TTomeTable: ");
  EXPECT_NE(handled[0].find("Missing"), String::npos) << handled[0];
}

TEST_F(TomeDBTable, AFilteredScanTestsEveryRecord) {
  // Every fifth label stays empty.
  constexpr int kRecords = 10000;
  auto t = Open("Plain");
  for (int i = 0; i < kRecords; ++i) {
    t->Append();
    t->FieldByName("Code")->SetAsInteger(i);
    if (i % 5 != 0) t->FieldByName("Label")->SetAsString(Format("n%d", {i % 97}));
    t->Post();
  }
  t->SetFilter("Code >= 4000 and (Label like 'n1%' or Label = '')");
  t->SetFiltered(true);
  Texts expected;
  for (int i = 4000; i < kRecords; ++i)
    if (i % 5 == 0 || i % 97 == 1 || (i % 97 >= 10 && i % 97 < 20)) expected.push_back(IntToStr(i));
  EXPECT_EQ(Column(*t, "Code"), expected);
}

// A filter reads each record when its scan comes to it, holding the lock
// for that read alone: another writer changes records further on while
// OnFilterRecord runs, without waiting for the scan, and the scan tests
// them as changed.
TEST_F(TomeDBTable, AFilterReadsEachRecordWhenItsScanComesToIt) {
  constexpr int kRecords = 3000;
  auto t = Open("Plain");
  for (int i = 0; i < kRecords; ++i) {
    t->Append();
    t->FieldByName("Code")->SetAsInteger(i);
    t->FieldByName("Label")->SetAsString("keep");
    t->Post();
  }
  tomedb_test::OpenTable other(file_, "Plain");
  other.fileIO.GetLockPolicy = [] { return TTomeLockPolicy{1, 1}; };
  t->OnFilterRecord = [&](TDataSet* d, bool& accept) {
    accept = d->FieldByName("Label")->AsString() == "keep";
    const int code = d->FieldByName("Code")->AsInteger();
    if (code % 1000 != 0) return;
    tomedb_test::Row row(other.table);
    row.Read(0, code + 500);
    row.SetText("Label", "drop");
    other.table.ModifyRecord(row.Buffers(), code + 500, nullptr, nullptr, false);
  };
  t->SetFiltered(true);
  EXPECT_EQ(t->RecordCount(), kRecords - 3);
  const Texts codes = Column(*t, "Code");
  for (const char* dropped : {"500", "1500", "2500"})
    EXPECT_EQ(std::find(codes.begin(), codes.end(), String(dropped)), codes.end()) << dropped;
}

TEST_F(TomeDBTable, FindRecordWalksTheFilterWithoutFilteringTheList) {
  auto t = Open("People");
  t->SetFilter("Age = 41");
  ASSERT_TRUE(t->FindFirst());
  EXPECT_EQ(t->FieldByName("Name")->AsString(), "Mira");
  ASSERT_TRUE(t->FindNext());
  EXPECT_EQ(t->FieldByName("Name")->AsString(), "Hugo");
  EXPECT_FALSE(t->FindNext());
  EXPECT_EQ(t->FieldByName("Name")->AsString(), "Hugo");
  ASSERT_TRUE(t->FindPrior());
  EXPECT_EQ(t->FieldByName("Name")->AsString(), "Mira");
  EXPECT_EQ(t->RecordCount(), 5);
}

// A search reads its filter before it walks the records: on an empty set a
// bad filter raises as on any other, and a good one finds nothing.
TEST_F(TomeDBTable, FindRecordOnAnEmptySetReadsItsFilter) {
  TTomeTable t(nullptr);
  t.SetDatabaseName(file_);
  t.SetTableName("Plain");
  t.SetFilter("Label like");
  t.Open();
  ASSERT_EQ(t.RecordCount(), 0);
  EXPECT_THROW(t.FindFirst(), EDatabaseError);
  t.Close();
  t.SetFilter("Label like 'a%'");
  t.Open();
  EXPECT_FALSE(t.FindFirst());
  EXPECT_FALSE(t.FindLast());
}

TEST_F(TomeDBTable, LocateAndLookupWithAndWithoutIndex) {
  auto t = Open("People");
  struct Case {
    const char* fields;
    Variant values;
    TLocateOptions options;
    const char* found;  // nullptr: not found
  };
  const Case cases[] = {
      {"Name", Variant("ZOE"), loCaseInsensitive, "Zoe"},  // ByName, binary search
      {"Name", Variant("ZOE"), 0, nullptr},                // case matters: scan finds none
      {"Name", Variant("In"), loCaseInsensitive | loPartialKey, "Ines"},
      {"City;Age", VarArrayOf({Variant("Paris"), Variant(58)}), 0, "Ines"},  // ByCityAge
      {"Age", Variant(41), 0, "Mira"},                                       // scan, first in list order
      {"Id", Variant(4), 0, "Hugo"},
      {"City", Variant("Par"), loPartialKey, "abel"},
      {"City", Variant("Rome"), 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    t->First();
    const bool found = t->Locate(c.fields, c.values, c.options);
    EXPECT_EQ(found, c.found != nullptr);
    EXPECT_EQ(t->FieldByName("Name")->AsString(), c.found ? c.found : "Mira");
  }
  // Lookup leaves the cursor where it is.
  t->First();
  EXPECT_EQ(VarToStr(t->Lookup("Id", Variant(3), "Name")), "Zoe");
  EXPECT_TRUE(VarIsNull(t->Lookup("Name", Variant("Nobody"), "Id")));
  const Variant both = t->Lookup("Name", Variant("Hugo"), "City;Age");
  EXPECT_EQ(VarToStr(VarArrayGet(both, 0)), "Nantes");
  EXPECT_EQ(VarToStr(VarArrayGet(both, 1)), "41");
  EXPECT_EQ(t->FieldByName("Name")->AsString(), "Mira");
}

// A Locate through another index than the current one finds its record's
// place in the current order by the record's key, among equal keys too
// (two people of Lyon, two of Paris), in the whole order and in the part a
// filter keeps.
TEST_F(TomeDBTable, LocateThroughAnotherIndexFindsThePlaceInTheCurrentOrder) {
  auto t = Open("People", "ByCityAge");
  for (const bool filtered : {false, true}) {
    SCOPED_TRACE(filtered ? "filtered" : "whole");
    t->SetFilter("City <> 'Nantes'");
    t->SetFiltered(filtered);
    for (int id = 1; id <= 5; ++id) {
      t->First();
      const bool kept = !filtered || String(kPeople[id - 1].city) != "Nantes";
      ASSERT_EQ(t->Locate("Id", Variant(id), 0), kept) << id;
      if (!kept) continue;
      EXPECT_EQ(t->FieldByName("Name")->AsString(), kPeople[id - 1].name) << id;
      // The cursor is where the current order has the record.
      const String name = t->FieldByName("Name")->AsString();
      int before = 0;
      for (t->Prior(); !t->Bof(); t->Prior()) ++before;
      std::vector<String> order = Column(*t, "Name");
      ASSERT_LT(size_t(before), order.size());
      EXPECT_EQ(order[size_t(before)], name) << id;
    }
  }
}

// Lookups by a wide text index in a large table find each record, and
// again once another connection's rename has moved one. The names begin
// alike, differ by accent, case, ligature or a hyphen only, and hold bytes
// past 0x7F.
TEST_F(TomeDBTable, LookupsByAWideTextKeyFindEachRecord) {
  constexpr int kRows = 17000;  // 251-byte keys, some 4 MiB of them
  const String file = dir_.File("wide.tdb");
  CreateTomeDatabase(file, ParseTomeSchema("table Wide\n  field Id autoinc\n  field Name string 250\n"
                                           "  index PK Id primary unique\n  index ByName Name caseinsensitive\n"));
  const char* const stems[] = {"\xC9mile", "emile", "Emile", "co-op", "coop", "\xE6on", "aeon", "Zo\xEB", "zoe", "", "\xFF"};
  // Record i's name: a stem, then a number of its own (7919 is prime).
  const auto nameAt = [&](int i) {
    return String(stems[size_t(i) % std::size(stems)]) + Format("%.5d", {int(int64_t(i) * 7919 % kRows)});
  };
  const auto open = [&](const String& index) {
    auto t = std::make_unique<TTomeTable>(nullptr);
    t->SetDatabaseName(file);
    t->SetTableName("Wide");
    t->SetIndexName(index);
    t->Open();
    return t;
  };
  {
    auto t = open("");
    for (int i = 0; i < kRows; ++i) {
      t->Append();
      t->FieldByName("Name")->SetAsString(nameAt(i));
      t->Post();
    }
  }
  auto byName = open("ByName");
  const auto expectFound = [&](int step) {
    for (int i = 0; i < kRows; i += step) {
      if (i == 1) continue;  // renamed
      ASSERT_TRUE(byName->Locate("Name", Variant(nameAt(i)), loCaseInsensitive)) << i;
      ASSERT_EQ(byName->FieldByName("Id")->AsInteger(), i + 1) << i;
    }
  };
  expectFound(1);
  for (const char* absent : {"emile", "\xC9mile99999", "co-op", "zz", "\xFF\xFF"})
    EXPECT_FALSE(byName->Locate("Name", Variant(absent), loCaseInsensitive)) << absent;
  {
    auto other = open("");
    ASSERT_TRUE(other->Locate("Id", Variant(2), 0));
    other->Edit();
    other->FieldByName("Name")->SetAsString("\xE6on-9999");
    other->Post();
  }
  byName->Refresh();  // the renamed record's new place
  EXPECT_TRUE(byName->Locate("Name", Variant("\xE6on-9999"), loCaseInsensitive));
  EXPECT_EQ(byName->FieldByName("Id")->AsInteger(), 2);
  EXPECT_FALSE(byName->Locate("Name", Variant(nameAt(1)), loCaseInsensitive));
  expectFound(3);
}

// A Locate through the current index lands on the record whose equal key
// the binary search meets first (probing the middle of what is left),
// among long runs of equal keys; keys before, between and after the stored
// ones are not found; a Locate by another index finds the record's place
// in this order among its equals.
TEST_F(TomeDBTable, LocateLandsWhereTheBinarySearchMeetsAnEqualKey) {
  constexpr int kRows = 400;
  const auto cityOf = [](int i) { return Format("C%d", {(i * 7) % 5}); };
  const auto ageOf = [](int i) { return i % 3; };
  {
    auto t = Open("People");
    for (int i = 0; i < kRows; ++i) {
      t->Append();
      t->FieldByName("Name")->SetAsString(Format("p%d", {i}));
      t->FieldByName("City")->SetAsString(cityOf(i));
      t->FieldByName("Age")->SetAsInteger(ageOf(i));
      t->Post();
    }
  }
  auto t = Open("People", "ByCityAge");
  using Key = std::pair<String, int>;
  const auto key = [&] { return Key{t->FieldByName("City")->AsString(), t->FieldByName("Age")->AsInteger()}; };
  std::vector<Key> order;
  for (t->First(); !t->Eof(); t->Next()) order.push_back(key());
  const auto position = [&] {
    int before = 0;
    for (t->Prior(); !t->Bof(); t->Prior()) ++before;
    t->MoveBy(before);
    return before;
  };
  for (int c = 0; c < 5; ++c)
    for (int age = 0; age < 3; ++age) {
      const Key wanted{Format("C%d", {c}), age};
      SCOPED_TRACE(wanted.first + "/" + IntToStr(age));
      int low = 0, high = int(order.size()) - 1, met = -1;
      while (low <= high && met < 0) {
        const int probe = (low + high) / 2;
        if (order[size_t(probe)] < wanted)
          low = probe + 1;
        else if (wanted < order[size_t(probe)])
          high = probe - 1;
        else
          met = probe;
      }
      ASSERT_TRUE(t->Locate("City;Age", VarArrayOf({Variant(wanted.first), Variant(age)}), 0));
      EXPECT_EQ(key(), wanted);
      EXPECT_EQ(position(), met);
    }
  const std::pair<const char*, int> absent[] = {{"A", 0}, {"C1", 7}, {"C3", -1}, {"Lyon", 36}, {"Z", 0}};
  for (const auto& [city, age] : absent)
    EXPECT_FALSE(t->Locate("City;Age", VarArrayOf({Variant(city), Variant(age)}), 0)) << city << "/" << age;
  for (int id = 1; id <= int(std::size(kPeople)) + kRows; id += 37) {
    ASSERT_TRUE(t->Locate("Id", Variant(id), 0)) << id;
    EXPECT_EQ(t->FieldByName("Id")->AsInteger(), id);
    const String name = t->FieldByName("Name")->AsString();
    int before = 0;
    for (t->Prior(); !t->Bof(); t->Prior()) ++before;
    t->MoveBy(before);
    EXPECT_EQ(t->FieldByName("Name")->AsString(), name) << id;
  }
}

// A Locate through the current index searches the table's order as it
// stands, then finds the record it met in the data set's own list by its
// number. Here another data set of the connection renames two people: the
// lists copied before, whole or filtered, keep them at their old places,
// where they are found by their new names, and not by the old ones.
TEST_F(TomeDBTable, LocateByTheCurrentIndexSearchesTheTablesOrderAsItStands) {
  auto whole = Open("People", "ByName");
  auto filtered = Open("People", "ByName");
  filtered->SetFilter("Age <> 41");
  filtered->SetFiltered(true);
  ASSERT_EQ(Column(*filtered, "Name"), (Texts{"abel", "Ines", "Zoe"}));
  auto other = Open("People", "ByName");
  struct Case {
    const char *from, *to;
    int id, wholeRecNo, filteredRecNo;
  };
  const Case cases[] = {{"abel", "Zack", 2, 1, 1}, {"Zoe", "Aaron", 3, 5, 3}};
  for (const Case& c : cases) {
    ASSERT_TRUE(other->Locate("Name", Variant(c.from), 0));
    other->Edit();
    other->FieldByName("Name")->SetAsString(c.to);
    other->Post();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    for (TTomeTable* t : {whole.get(), filtered.get()}) {
      t->First();
      ASSERT_TRUE(t->Locate("Name", Variant(c.to), loCaseInsensitive));
      EXPECT_EQ(t->FieldByName("Id")->AsInteger(), c.id);
      EXPECT_EQ(t->FieldByName("Name")->AsString(), c.to);
      EXPECT_EQ(t->RecNo(), t == whole.get() ? c.wholeRecNo : c.filteredRecNo);
      EXPECT_FALSE(t->Locate("Name", Variant(c.from), loCaseInsensitive));
    }
  }
  whole->Refresh();
  ASSERT_TRUE(whole->Locate("Name", Variant("Aaron"), loCaseInsensitive));
  EXPECT_EQ(whole->RecNo(), 1);
}

// Among equal keys, the record a Locate's search meets in the table's
// order may be one the data set's filter left out: another of that key
// that the data set shows is found, the first in its order, through the
// current index and through another one.
TEST_F(TomeDBTable, LocateAmongEqualKeysFindsOneTheDataSetShows) {
  {
    auto t = Open("People");
    for (const char* city : {"Rome", "Oslo", "Rome"}) {
      t->Append();
      t->FieldByName("Name")->SetAsString("Hugo");
      t->FieldByName("City")->SetAsString(city);
      t->Post();
    }
  }
  for (const char* index : {"ByName", "PK"}) {
    SCOPED_TRACE(index);
    auto t = Open("People", index);
    // The search over the eight names meets the Hugo of Oslo.
    ASSERT_TRUE(t->Locate("Name", Variant("HUGO"), loCaseInsensitive));
    ASSERT_EQ(t->FieldByName("City")->AsString(), "Oslo");
    t->SetFilter("City <> 'Oslo'");
    t->SetFiltered(true);
    ASSERT_TRUE(t->Locate("Name", Variant("HUGO"), loCaseInsensitive));
    EXPECT_EQ(t->FieldByName("Name")->AsString(), "Hugo");
    EXPECT_EQ(t->FieldByName("City")->AsString(), "Nantes");
  }
}

TEST_F(TomeDBTable, DetailFollowsMasterRange) {
  auto master = Open("People", "ByName");
  auto detail = std::make_unique<TTomeTable>(nullptr);
  detail->SetDatabaseName(file_);
  detail->SetTableName("People");
  detail->SetIndexName("ByCityAge");
  TDataSource source(nullptr);
  source.SetDataSet(master.get());
  detail->SetMasterSource(&source);
  detail->SetMasterFields("City");
  detail->Open();
  ASSERT_TRUE(master->Locate("Name", Variant("Mira"), 0));
  EXPECT_TRUE(detail->RangeActive());
  EXPECT_EQ(Column(*detail, "Name"), (Texts{"Zoe", "Mira"}));
  master->First();  // abel, Paris
  EXPECT_EQ(Column(*detail, "Name"), (Texts{"abel", "Ines"}));
  ASSERT_TRUE(master->Locate("Name", Variant("Hugo"), 0));
  EXPECT_EQ(Column(*detail, "Name"), (Texts{"Hugo"}));
  // The range stays after a refresh; closing the master lifts it.
  detail->Refresh();
  EXPECT_EQ(Column(*detail, "Name"), (Texts{"Hugo"}));
  master->Close();
  EXPECT_FALSE(detail->RangeActive());
  EXPECT_EQ(detail->RecordCount(), 5);
  EXPECT_THROW(master->SetMasterSource(&source), EDatabaseError);  // circular
  detail->Close();
}

// Closing the master cancels the detail's range: the detail brings its
// window up to date with the whole list, then moves to its first record,
// and a data link on it is told of the data set's change twice.
TEST_F(TomeDBTable, CancellingARangeResynchronisesThenMovesToTheFirstRecord) {
  struct TChangeCount : TDataLink {
    int changes = 0;
    void DataSetChanged() override { ++changes; }
  };
  auto master = Open("People", "ByName");
  TTomeTable detail(nullptr);
  detail.SetDatabaseName(file_);
  detail.SetTableName("People");
  detail.SetIndexName("ByCityAge");
  TDataSource masterSource(nullptr), detailSource(nullptr);
  masterSource.SetDataSet(master.get());
  detailSource.SetDataSet(&detail);
  detail.SetMasterSource(&masterSource);
  detail.SetMasterFields("City");
  detail.Open();
  TChangeCount link;
  link.SetDataSource(&detailSource);
  ASSERT_TRUE(master->Locate("Name", Variant("Mira"), 0));
  ASSERT_EQ(detail.RecordCount(), 2);
  link.changes = 0;
  master->Close();
  EXPECT_FALSE(detail.RangeActive());
  EXPECT_EQ(link.changes, 2);
  EXPECT_EQ(detail.RecNo(), 1);
  EXPECT_EQ(detail.FieldByName("Name")->AsString(), "Zoe");
  link.SetDataSource(nullptr);
}

// Locate tells BeforeScroll first, then posts an edit in progress.
TEST_F(TomeDBTable, LocateWhileEditingTellsBeforeScrollBeforeItPosts) {
  auto t = Open("People");
  Texts events;
  t->BeforeScroll = [&](TDataSet*) { events.push_back("BeforeScroll"); };
  t->BeforePost = [&](TDataSet*) { events.push_back("BeforePost"); };
  t->AfterPost = [&](TDataSet*) { events.push_back("AfterPost"); };
  t->AfterScroll = [&](TDataSet*) { events.push_back("AfterScroll"); };
  t->Edit();
  t->FieldByName("Age")->SetAsInteger(42);
  ASSERT_TRUE(t->Locate("Name", Variant("Ines"), 0));
  EXPECT_EQ(events, (Texts{"BeforeScroll", "BeforePost", "AfterPost", "AfterScroll"}));
  EXPECT_EQ(t->FieldByName("Name")->AsString(), "Ines");
  ASSERT_TRUE(t->Locate("Name", Variant("Mira"), 0));
  EXPECT_EQ(t->FieldByName("Age")->AsInteger(), 42);
}

// A detail table with no records has no range to find: opening it and
// moving its master leave it where it is, without a move to a first record
// (no scroll events) and without a range.
TEST_F(TomeDBTable, AnEmptyDetailTableStaysPutWhenItsMasterMoves) {
  const String detailFile = dir_.File("detail.tdb");
  CreateTomeDatabase(detailFile, ParseTomeSchema("table D\n  field City string 20\n  index ByCity City\n"));
  auto master = Open("People", "ByName");
  TTomeTable detail(nullptr);
  detail.SetDatabaseName(detailFile);
  detail.SetTableName("D");
  detail.SetIndexName("ByCity");
  TDataSource source(nullptr);
  source.SetDataSet(master.get());
  detail.SetMasterSource(&source);
  detail.SetMasterFields("City");
  detail.Open();
  int scrolls = 0;
  detail.BeforeScroll = [&](TDataSet*) { ++scrolls; };
  detail.AfterScroll = [&](TDataSet*) { ++scrolls; };
  master->Next();
  master->Last();
  EXPECT_EQ(scrolls, 0);
  EXPECT_FALSE(detail.RangeActive());
  EXPECT_TRUE(detail.Bof() && detail.Eof());
  detail.Close();
}

TEST_F(TomeDBTable, RecordNumbersAndBookmarks) {
  auto t = Open("People", "ByName");
  EXPECT_EQ(t->RecNo(), 1);
  t->SetRecNo(4);
  EXPECT_EQ(t->FieldByName("Name")->AsString(), "Mira");
  EXPECT_EQ(t->RecNo(), 4);
  int scrolls = 0;
  t->AfterScroll = [&](TDataSet*) { ++scrolls; };
  for (int ignored : {-1, 6, 4}) {
    t->SetRecNo(ignored);
    EXPECT_EQ(t->RecNo(), 4);
  }
  EXPECT_EQ(scrolls, 0);
  // 0 is no record of its own: the cursor goes before the first record,
  // and the data set shows the first.
  t->SetRecNo(0);
  EXPECT_EQ(scrolls, 1);
  EXPECT_EQ(t->RecNo(), 1);
  EXPECT_EQ(t->FieldByName("Name")->AsString(), "abel");
  t->SetRecNo(4);
  const TBookmark mark = t->GetBookmark();
  t->First();
  t->GotoBookmark(mark);
  EXPECT_EQ(t->FieldByName("Name")->AsString(), "Mira");
  const int32_t gone = 99;
  EXPECT_THROW(t->GotoBookmark(TBookmark(reinterpret_cast<const uint8_t*>(&gone),
                                         reinterpret_cast<const uint8_t*>(&gone) + 4)),
               EDatabaseError);
}

// A bookmark, and a Locate through another index than the current one,
// find their record in the data set's own list by its number alone,
// reading nothing else from the file. Here another program wrote the file
// anew with only its first records, as they were, and a post of another
// data set of the connection took that in: until this one refreshes, its
// list still holds every record it copied.
TEST_F(TomeDBTable, BookmarksAndLocateFindTheRecordInTheOwnListByItsNumber) {
  const tomedb_test::Bytes firstFive = tomedb_test::FileBytes(file_);
  {
    auto t = Open("People");
    for (int i = 0; i < 35; ++i) {
      t->Append();
      t->FieldByName("Name")->SetAsString(Format("q%.2d", {i}));
      t->Post();
    }
  }
  auto mine = Open("People", "ByName");
  auto byId = Open("People");
  ASSERT_EQ(mine->RecordCount(), 40);
  ASSERT_TRUE(mine->Locate("Name", Variant("Ines"), 0));
  const TBookmark ines = mine->GetBookmark();
  mine->First();
  {
    TFileStream f(file_, fmOpenReadWrite | fmShareDenyNone);
    f.WriteBuffer(firstFive.data(), int64_t(firstFive.size()));
    f.SetSize(int64_t(firstFive.size()));
  }
  auto other = Open("People");
  other->Edit();
  other->FieldByName("Age")->SetAsInteger(kPeople[0].age);
  other->Post();
  other->Refresh();
  ASSERT_EQ(other->RecordCount(), 5);

  mine->GotoBookmark(ines);
  EXPECT_EQ(mine->FieldByName("Name")->AsString(), "Ines");
  EXPECT_EQ(mine->RecNo(), 3);
  ASSERT_TRUE(mine->Locate("Id", Variant(2), 0));
  EXPECT_EQ(mine->FieldByName("Name")->AsString(), "abel");
  EXPECT_EQ(mine->RecNo(), 1);
  // The table numbers its next record as the sixth again: the list then
  // holds that number twice, and the first of the two is the bookmark's
  // place (the new record, written where the old sixth one lay, shows
  // there).
  byId->Append();
  byId->FieldByName("Name")->SetAsString("r");
  byId->Post();
  EXPECT_EQ(byId->RecNo(), 41);
  byId->GotoBookmark(byId->GetBookmark());
  EXPECT_EQ(byId->RecNo(), 6);
  EXPECT_EQ(byId->FieldByName("Name")->AsString(), "r");
  mine->Refresh();
  EXPECT_EQ(Column(*mine, "Name"), (Texts{"abel", "Hugo", "Ines", "Mira", "r", "Zoe"}));
}

// A data field is never null: one that is cleared keeps its value.
TEST_F(TomeDBTable, NewFieldsHoldTheirTypesEmptyValueAndClearedOnesKeepTheirs) {
  auto t = Open("People");
  t->Append();
  // A new record: today's date, the date-time 1899-12-30 00:00.
  EXPECT_EQ(t->FieldByName("Born")->AsDateTime(), Date());
  EXPECT_EQ(t->FieldByName("Seen")->AsDateTime(), 0.0);
  t->Cancel();
  t->Last();  // Ines of Paris, 58
  t->Edit();
  t->FieldByName("Born")->SetAsDateTime(EncodeDate(1968, 5, 1));
  t->FieldByName("Age")->SetValue(Null());
  t->FieldByName("City")->Clear();
  t->FieldByName("Born")->Clear();
  EXPECT_EQ(t->FieldByName("Age")->AsInteger(), 58);
  EXPECT_FALSE(t->FieldByName("Age")->IsNull());
  t->Post();
  EXPECT_EQ(t->FieldByName("Age")->AsInteger(), 58);
  EXPECT_EQ(t->FieldByName("City")->AsString(), "Paris");
  EXPECT_EQ(t->FieldByName("Born")->AsDateTime(), EncodeDate(1968, 5, 1));
}

TEST_F(TomeDBTable, BlobValuesLoadWhenReadAndSurviveEdits) {
  const String big(100000, 'x');
  {
    auto t = Open("People");
    t->First();
    t->Edit();
    t->FieldByName("Note")->SetAsString(big);
    t->Post();
    t->Next();
    t->Edit();
    t->FieldByName("Note")->SetAsString("short");
    t->Post();
  }
  auto t = Open("People");
  t->First();
  // An edit that does not touch the blob keeps it.
  t->Edit();
  t->FieldByName("Age")->SetAsInteger(42);
  t->Post();
  EXPECT_EQ(t->FieldByName("Note")->AsString(), big);
  t->Next();
  EXPECT_EQ(t->FieldByName("Note")->AsString(), "short");
  t->Edit();
  t->FieldByName("Note")->Clear();
  t->Post();
  EXPECT_TRUE(t->FieldByName("Note")->IsNull());
  t->Next();
  EXPECT_TRUE(t->FieldByName("Note")->IsNull());
  t->Close();
  EXPECT_EQ(CheckTomeDatabase(file_, ""), std::vector<String>());
}

// An edit that does not read a blob key leaves its value unloaded; the
// unique check and the record's place in the index still go by the stored
// value, not by an empty one (which another record holds here).
TEST(TomeDBTableBlobKey, EditKeepsTheStoredKeyOfAnUnloadedBlob) {
  TempDir dir;
  const String file = dir.File("tags.tdb");
  CreateTomeDatabase(file, ParseTomeSchema("table T\n field Id integer\n field Tag memo\n index ByTag Tag unique\n"));
  const char* const tags[] = {"", "a", "b", "c"};
  auto open = [&] {
    auto t = std::make_unique<TTomeTable>(nullptr);
    t->SetDatabaseName(file);
    t->SetTableName("T");
    t->SetIndexName("ByTag");
    t->Open();
    return t;
  };
  {
    auto t = open();
    for (int i = 0; i < 4; ++i) {
      t->Append();
      t->FieldByName("Id")->SetAsInteger(i + 1);
      t->FieldByName("Tag")->SetAsString(tags[i]);
      t->Post();
    }
  }
  auto t = open();
  t->Last();
  t->Edit();
  t->FieldByName("Id")->SetAsInteger(40);
  t->Post();
  std::vector<int> ids;
  for (t->First(); !t->Eof(); t->Next()) ids.push_back(t->FieldByName("Id")->AsInteger());
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 40}));
  t->Close();
  t = open();
  ids.clear();
  for (t->First(); !t->Eof(); t->Next()) ids.push_back(t->FieldByName("Id")->AsInteger());
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 40}));
  t->Close();
  EXPECT_EQ(CheckTomeDatabase(file, ""), std::vector<String>());
}

// Through the data set t (a table of People in the ByName order): renames
// the person named from to to, appends one named added and deletes the one
// named gone, each its own post; an empty name: no append, or no delete.
void ChangePeople(TTomeTable& t, const String& from, const String& to, const String& added, const String& gone) {
  ASSERT_TRUE(t.Locate("Name", Variant(from), loCaseInsensitive)) << from;
  t.Edit();
  t.FieldByName("Name")->SetAsString(to);
  t.Post();
  if (!added.empty()) {
    t.Append();
    t.FieldByName("Name")->SetAsString(added);
    t.Post();
  }
  if (!gone.empty()) {
    ASSERT_TRUE(t.Locate("Name", Variant(gone), loCaseInsensitive)) << gone;
    t.Delete();
  }
}

// Child of the lookup test: the changes of ChangePeople, made by another
// process.
TEST(TomeDBTableChild, ChangePeople) {
  const String file = tomedb_test::Env("QE_TOMEDB_FILE");
  if (file.empty()) GTEST_SKIP() << "runs as a child of the lookup test";
  TTomeTable t(nullptr);
  t.SetDatabaseName(file);
  t.SetTableName("People");
  t.SetIndexName("ByName");
  t.Open();
  ChangePeople(t, tomedb_test::Env("QE_TOMEDB_FROM"), tomedb_test::Env("QE_TOMEDB_TO"),
               tomedb_test::Env("QE_TOMEDB_ADDED"), tomedb_test::Env("QE_TOMEDB_GONE"));
}

// A rename alone (which rewrites a record in place), or with an append and
// a delete, made between two lookups by another connection of this process
// or by another process, is seen by the next lookups of data sets of both
// indexes side by side. A renamed record's values are read anew at once,
// and found by its new key while it keeps its place. A refresh copies the
// table's lists as this connection holds them, without the other's new
// record; a new place and the other records come when the table is loaded
// again (its data sets closed and opened).
TEST_F(TomeDBTable, LookupsSeeWhatOthersChangedBetweenThem) {
  constexpr int kRows = 3000;
  constexpr int kFirstId = int(std::size(kPeople)) + 1;
  const auto nameAt = [](int i) { return Format("p%.4d", {i}); };
  {
    auto t = Open("People");
    for (int i = 0; i < kRows; ++i) {
      t->Append();
      t->FieldByName("Name")->SetAsString(nameAt(i));
      t->Post();
    }
  }
  auto byId = Open("People");
  auto byName = Open("People", "ByName");
  const auto idOf = [&](const String& name) {
    return byName->Locate("Name", Variant(name), loCaseInsensitive) ? byName->FieldByName("Id")->AsInteger() : -1;
  };
  const auto nameOf = [&](int id) {
    return byId->Locate("Id", Variant(id), 0) ? byId->FieldByName("Name")->AsString() : String("(none)");
  };
  for (int i = 0; i < kRows; ++i) {
    ASSERT_EQ(idOf(nameAt(i)), kFirstId + i);
    ASSERT_EQ(nameOf(kFirstId + i), nameAt(i));
  }
  struct Case {
    const char *from, *to, *added, *gone;
    bool otherProcess, keepsPlace;
  };
  const Case cases[] = {
      {"p1000", "p1000x", "", "", false, true},
      {"p0500", "p0500x", "", "", true, true},
      {"p1000x", "p1000y", "a0001", "p2000", false, true},
      {"p0500x", "p0500y", "a0002", "p2500", true, true},
      {"p1000y", "r1000", "z0003", "a0001", true, false},
      {"p0500y", "b0500", "z0004", "z0003", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.from) + (c.otherProcess ? " by another process" : " by another connection"));
    const int renamed = idOf(c.from), removed = *c.gone ? idOf(c.gone) : -1;
    ASSERT_GT(renamed, 0);
    if (c.otherProcess) {
      testing_support::ChildProcess child(
          "TomeDBTableChild.ChangePeople", {"QE_TOMEDB_FILE=" + file_, String("QE_TOMEDB_FROM=") + c.from,
                                            String("QE_TOMEDB_TO=") + c.to, String("QE_TOMEDB_ADDED=") + c.added,
                                            String("QE_TOMEDB_GONE=") + c.gone});
      ASSERT_EQ(child.Wait(), 0);
    } else {
      TTomeSession session(nullptr);
      session.SetSessionName("Other");
      TTomeTable t(nullptr);
      t.SetSessionName("Other");
      t.SetDatabaseName(file_);
      t.SetTableName("People");
      t.SetIndexName("ByName");
      t.Open();
      ChangePeople(t, c.from, c.to, c.added, c.gone);
    }
    EXPECT_EQ(nameOf(renamed), c.to);
    if (c.keepsPlace) {
      EXPECT_EQ(idOf(c.to), renamed);
    }
    byId->Refresh();
    byName->Refresh();
    if (*c.added) {
      EXPECT_EQ(idOf(c.added), -1);
    }
    for (TTomeTable* t : {byId.get(), byName.get()}) t->Close();
    for (TTomeTable* t : {byId.get(), byName.get()}) t->Open();
    EXPECT_EQ(idOf(c.to), renamed);
    EXPECT_EQ(idOf(c.from), -1);
    if (*c.added) {
      const int added = idOf(c.added);
      EXPECT_GT(added, kFirstId + kRows - 1);
      EXPECT_EQ(nameOf(added), c.added);
    }
    if (*c.gone) {
      EXPECT_EQ(idOf(c.gone), -1);
      EXPECT_EQ(nameOf(removed), "(none)");
    }
    for (int i = 0; i < kRows; i += 97) {
      const String name = nameAt(i);
      if (name == c.gone || name == c.from) continue;
      EXPECT_EQ(nameOf(kFirstId + i), name);
    }
  }
  EXPECT_EQ(CheckTomeDatabase(file_, String()), std::vector<String>{});
}

// Child: sets the Age of the person named QE_TOMEDB_NAME to QE_TOMEDB_AGE.
// QE_TOMEDB_RAW 1: as a writer that rewrites the value in place under the
// lock and leaves the table header as it is (the format asks nothing
// more of a change that moves no key); else through a data set. With
// QE_TOMEDB_ADDED, a person of that name is appended first.
TEST(TomeDBTableChild, SetAge) {
  const String file = tomedb_test::Env("QE_TOMEDB_FILE");
  if (file.empty()) GTEST_SKIP() << "runs as a child of the changes-in-place test";
  const String name = tomedb_test::Env("QE_TOMEDB_NAME"), added = tomedb_test::Env("QE_TOMEDB_ADDED");
  const int16_t age = int16_t(StrToInt(tomedb_test::Env("QE_TOMEDB_AGE")));
  TTomeTable t(nullptr);
  t.SetDatabaseName(file);
  t.SetTableName("People");
  t.SetIndexName("ByName");
  t.Open();
  if (!added.empty()) {
    t.Append();
    t.FieldByName("Name")->SetAsString(added);
    t.Post();
  }
  if (tomedb_test::Env("QE_TOMEDB_RAW") != "1") {
    ASSERT_TRUE(t.Locate("Name", Variant(name), loCaseInsensitive)) << name;
    t.Edit();
    t.FieldByName("Age")->SetAsInteger(age);
    t.Post();
    return;
  }
  t.Close();
  tomedb_test::OpenTable raw(file, "People");
  const int ageField = FindDefIndex(raw.table.FieldDefs(), "Age");
  tomedb_test::Row row(raw.table);
  const TPositionList& list = raw.table.IndexList(0);
  for (size_t p = 0; p < list.size(); ++p) {
    row.Read(0, int(p));
    if (!AnsiSameText(row.Text("Name"), name)) continue;
    const int64_t at = int64_t(list[p].DataPos) + raw.table.FieldOffsets()[size_t(ageField)];
    TTomeDBFileLock lock(raw.fileIO);
    raw.fileIO.WriteBuffer(&age, at, sizeof age);
    return;
  }
  FAIL() << name << " not found";
}

// Another process changes a value that is no key in place, with or
// without a trace in the table header, after an append of its own or not.
// A data set that read every record before finds the record by its
// unchanged name (the cursor elsewhere, no refresh) with the new value,
// shows the new value after a refresh, and so does a data set opened
// afterwards on the same connection. The other's new record is not in the
// lists a refresh copies; it is there once the table is loaded again.
TEST_F(TomeDBTable, ChangesInPlaceByAnotherProcessAreSeenAndFound) {
  auto byName = Open("People", "ByName");
  auto byId = Open("People");
  struct Case {
    const char* name;
    int age;
    bool raw;
    const char* added;
  };
  const Case cases[] = {
      {"Zoe", 36, true, ""},   {"Hugo", 42, true, "Lena"}, {"abel", 24, false, ""},
      {"Ines", 59, false, "Otto"}, {"Zoe", 37, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.name) + (c.raw ? " in place" : " through a data set") + (*c.added ? " after an append" : ""));
    for (TTomeTable* t : {byName.get(), byId.get()})
      for (t->First(); !t->Eof(); t->Next()) t->FieldByName("Age")->AsInteger();
    testing_support::ChildProcess child(
        "TomeDBTableChild.SetAge", {"QE_TOMEDB_FILE=" + file_, String("QE_TOMEDB_NAME=") + c.name,
                                    "QE_TOMEDB_AGE=" + IntToStr(c.age), String("QE_TOMEDB_RAW=") + (c.raw ? "1" : "0"),
                                    String("QE_TOMEDB_ADDED=") + c.added});
    ASSERT_EQ(child.Wait(), 0);
    byName->Last();
    if (std::string_view(c.name) == "abel" || std::string_view(c.name) == "Hugo") byName->First();
    ASSERT_TRUE(byName->Locate("Name", Variant(c.name), loCaseInsensitive));
    EXPECT_EQ(byName->FieldByName("Age")->AsInteger(), c.age);
    ASSERT_TRUE(byId->Locate("Name", Variant(c.name), loCaseInsensitive));
    byId->Refresh();
    EXPECT_EQ(byId->FieldByName("Name")->AsString(), c.name);
    EXPECT_EQ(byId->FieldByName("Age")->AsInteger(), c.age);
    auto third = Open("People", "ByCityAge");
    ASSERT_TRUE(third->Locate("Name", Variant(c.name), loCaseInsensitive));
    EXPECT_EQ(third->FieldByName("Age")->AsInteger(), c.age);
    if (*c.added) {
      byName->Refresh();
      EXPECT_FALSE(byName->Locate("Name", Variant(c.added), loCaseInsensitive));
      third.reset();
      for (TTomeTable* t : {byId.get(), byName.get()}) t->Close();
      for (TTomeTable* t : {byId.get(), byName.get()}) t->Open();
      EXPECT_TRUE(byName->Locate("Name", Variant(c.added), loCaseInsensitive));
    }
  }
  EXPECT_EQ(CheckTomeDatabase(file_, String()), std::vector<String>{});
}

TEST_F(TomeDBTable, OpenErrorsLeaveTheTableClosed) {
  auto t = std::make_unique<TTomeTable>(nullptr);
  t->SetDatabaseName(file_);
  t->SetTableName("Nothing");
  try {
    t->Open();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Table 'Nothing' not found");
  }
  EXPECT_FALSE(t->Active());
  EXPECT_EQ(Session()->FindDatabase(file_), nullptr);
  // DatabaseName clears TableName; TableName cannot change while open.
  t->SetTableName("People");
  t->SetDatabaseName(file_);
  EXPECT_EQ(t->TableName(), "");
  t->SetTableName("People");
  t->Open();
  EXPECT_THROW(t->SetTableName("Plain"), EDatabaseError);
  EXPECT_THROW(t->SetDatabaseName("other"), EDatabaseError);
}

// A data set with persistent fields for some of the table's fields (none
// of the index keys): the posts of its records (appends and edits) place
// them by what they store in the fields it does not have.
TEST_F(TomeDBTable, ADataSetWithoutTheKeyFieldsPostsRecordsInKeyOrder) {
  const struct {
    const char* index;
    const char* from;
    const char* to;
  } cases[] = {{"PK", "Hugo", "Hugh"}, {"ByCityAge", "Ines", "Inez"}};
  for (const auto& [index, from, to] : cases) {
    SCOPED_TRACE(index);
    TTomeTable t(nullptr);
    t.SetDatabaseName(file_);
    t.SetTableName("People");
    t.SetIndexName(index);
    TStringField name(nullptr);
    name.SetSize(20);
    name.SetFieldName("Name");
    name.SetDataSet(&t);
    TMemoField note(nullptr);
    note.SetFieldName("Note");
    note.SetDataSet(&t);
    t.Open();
    for (const char* n : {"d", "c", "b", "a"}) {
      t.Append();
      name.SetAsString(n);
      t.Post();
    }
    ASSERT_TRUE(t.Locate("Name", Variant(from), 0));
    t.Edit();
    name.SetAsString(to);
    t.Post();
    t.Close();
    EXPECT_EQ(CheckTomeDatabase(file_, ""), std::vector<String>());
    auto whole = Open("People", index);
    Texts expected;
    for (whole->First(); !whole->Eof(); whole->Next()) expected.push_back(whole->FieldByName("Name")->AsString());
    t.Open();
    EXPECT_EQ(Column(t, "Name"), expected);
    t.Close();
  }
}

}  // namespace
