// Table storage: records appended, read, modified and deleted through the
// real file, with index chains and unique keys, auto-increment, blob areas
// and the stored forms of compressed and encrypted values.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <random>
#include <map>
#include <set>

#include "support/TestSupport.h"
#include "tabledb/TomeDBFileCheck.h"
#include "tabledb/TomeDBTable.h"
#include "test_tomedb_file_util.h"

using namespace tomedb_test;
using testing_support::TempDir;

namespace {

constexpr char kPeopleSchema[] = R"(
table People
  field Id autoinc
  field Name string 20
  field Age smallint
  field Score float
  field Note memo
  index ByName Name unique caseinsensitive
  index ByAge Age,Name descending
)";

std::vector<String> Names(TTomeTableIO& table, int listNo) {
  std::vector<String> names;
  Row row(table);
  for (int i = 0; i < int(table.IndexList(listNo).size()); ++i) {
    row.Read(listNo, i);
    names.push_back(row.Text("Name"));
  }
  return names;
}

TEST(TomeDBFileTables, AppendReadAndOrders) {
  TempDir dir;
  const String file = dir.File("p.tdb");
  MakeDatabase(file, kPeopleSchema);
  {
    OpenTable t(file, "People");
    const struct {
      const char* name;
      int16_t age;
    } people[] = {{"mia", 30}, {"Bob", 25}, {"zoe", 30}, {"al", 41}};
    for (auto& p : people) Row(t.table).SetText("Name", p.name).Set<int16_t>("Age", p.age).Append();
    EXPECT_EQ(Names(t.table, 0), (std::vector<String>{"mia", "Bob", "zoe", "al"}));
    EXPECT_EQ(Names(t.table, 1), (std::vector<String>{"al", "Bob", "mia", "zoe"}));  // ignoring case
    EXPECT_EQ(Names(t.table, 2), (std::vector<String>{"al", "zoe", "mia", "Bob"}));  // age, name descending
  }
  // A fresh load follows the chains written to the file.
  OpenTable t(file, "PEOPLE");
  EXPECT_EQ(Names(t.table, 1), (std::vector<String>{"al", "Bob", "mia", "zoe"}));
  EXPECT_EQ(Names(t.table, 2), (std::vector<String>{"al", "zoe", "mia", "Bob"}));
  Row row(t.table);
  row.Read(0, 2);
  EXPECT_EQ(row.Get<int32_t>("Id"), 3);
  EXPECT_EQ(t.table.Header().AutoIncCounter(), 4);
  EXPECT_EQ(DatabaseErrorOf([&] { TTomeTableIO(t.fileIO, "Nobody").Open(); }), "Table 'Nobody' not found");
}

TEST(TomeDBFileTables, AutoIncrementTakesAndRaisesTheCounter) {
  TempDir dir;
  const String file = dir.File("a.tdb");
  MakeDatabase(file, kPeopleSchema);
  OpenTable t(file, "People");
  Row a(t.table);
  a.SetText("Name", "a").Append();
  EXPECT_EQ(a.Get<int32_t>("Id"), 1);  // written back to the record
  Row(t.table).SetText("Name", "b").Set<int32_t>("Id", 10).Append();
  Row c(t.table);
  c.SetText("Name", "c").Append();
  EXPECT_EQ(c.Get<int32_t>("Id"), 11);
  // A modify with 0 keeps the stored number; a larger one raises the counter.
  Row m(t.table);
  m.Read(0, 0);
  m.Set<int32_t>("Id", 0).Set<int16_t>("Age", 5);
  t.table.ModifyRecord(m.Buffers(), 0, nullptr, nullptr, false);
  m.Read(0, 0);
  EXPECT_EQ(m.Get<int32_t>("Id"), 1);
  m.Set<int32_t>("Id", 50);
  t.table.ModifyRecord(m.Buffers(), 0, nullptr, nullptr, false);
  EXPECT_EQ(Int32At(FileBytes(file), kFirstDataPos + kThAutoIncCounter), 50);
}

TEST(TomeDBFileTables, UniqueViolationLeavesTheFileAsItWas) {
  TempDir dir;
  const String file = dir.File("u.tdb");
  MakeDatabase(file, kPeopleSchema);
  OpenTable t(file, "People");
  Row(t.table).SetText("Name", "Ann").Set<int16_t>("Age", 1).Append();
  Row(t.table).SetText("Name", "Ben").Set<int16_t>("Age", 2).Append();
  const Bytes before = FileBytes(file);
  // The check runs before the auto-increment: the refused record takes no
  // number.
  Row refused(t.table);
  EXPECT_EQ(DatabaseErrorOf([&] { refused.SetText("Name", "ANN").SetBlob("Note", "x").Append(); }),
            "Invalid unique field value 'ANN'");
  EXPECT_EQ(refused.Get<int32_t>("Id"), 0);
  Row ben(t.table);
  ben.Read(0, 1);
  ben.SetText("Name", "ann");
  EXPECT_EQ(DatabaseErrorOf([&] { t.table.ModifyRecord(ben.Buffers(), 1, nullptr, nullptr, false); }),
            "Invalid unique field value 'ann'");
  EXPECT_EQ(FileBytes(file), before);
  EXPECT_EQ(t.table.IndexList(0).size(), 2u);
  // The record may keep its own key.
  ben.SetText("Name", "Ben").Set<int16_t>("Age", 3);
  t.table.ModifyRecord(ben.Buffers(), 1, nullptr, nullptr, false);
  Row next(t.table);
  next.SetText("Name", "Cy").Append();
  EXPECT_EQ(next.Get<int32_t>("Id"), 3);
}

// A database in memory that counts its reads (each probe of a key search
// is one read) and, when asked, keeps what it is written.
class TCountedMemory : public TMemoryStream {
 public:
  int64_t Read(void* buffer, int64_t count) override {
    ++reads;
    return TMemoryStream::Read(buffer, count);
  }
  int64_t Write(const void* buffer, int64_t count) override {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    if (writes) writes->push_back({Position(), tomedb_test::Bytes(bytes, bytes + count)});
    return TMemoryStream::Write(buffer, count);
  }
  int reads = 0;
  std::vector<std::pair<int64_t, tomedb_test::Bytes>>* writes = nullptr;
};

// A table of a database file loaded into a counted memory stream, the
// database opened on it as a memory medium.
struct CountedTable {
  CountedTable(const String& file, const String& tableName) : io(nullptr), table(io, tableName) {
    memory.LoadFromFile(file);
    medium = RegisterMemoryMedium(&memory);
    io.Open(MemoryMediumName(medium), mtMemory, 0, false, false);
    table.Open();
  }
  ~CountedTable() {
    table.Close();
    io.Close();
    UnregisterMemoryMedium(medium);
  }
  TCountedMemory memory;
  uint32_t medium = 0;
  TTomeDBFileIO io;
  TTomeTableIO table;
};

// The records a key search probes in sorted keys before it ends: the
// middle one, then the middle of the half the key lies in, until a key is
// equal or no half is left.
template <class Key>
int SearchProbes(const std::vector<Key>& keys, const Key& key) {
  int low = 0, high = int(keys.size()) - 1, probes = 0;
  while (low <= high) {
    const int probe = (low + high) / 2;
    ++probes;
    if (keys[size_t(probe)] < key)
      low = probe + 1;
    else if (key < keys[size_t(probe)])
      high = probe - 1;
    else
      break;
  }
  return probes;
}

// An append searches the primary index for the new key before the
// auto-increment numbers it (its Id still 0), then each index for the
// numbered record's place; a modify searches the primary index, then each
// index for the record's place among the others. Every probe reads its
// record; besides them an append reads what writes change of the table
// header (in one read from a memory stream), and a modify that and the
// record. The new record's fixed part is written as zeros first, then with
// its values.
TEST(TomeDBFileTables, AppendAndModifyProbeAsTheirStepsSay) {
  TempDir dir;
  const String file = dir.File("c.tdb");
  MakeDatabase(file, kItems);
  {
    CountedTable counted(file, "Items");
    TCountedMemory& memory = counted.memory;
    TTomeTableIO& table = counted.table;
    const auto nameOf = [](int i) { return Format("n%.4d", {i * 7919 % 1000}); };
    std::vector<int32_t> ids;
    std::vector<String> names;
    for (int i = 0; i < 1000; ++i) {
      Row(table).SetText("Name", nameOf(i)).Append();
      ids.push_back(i + 1);
      names.push_back(nameOf(i));
    }
    std::sort(names.begin(), names.end());
    const auto readsOf = [&](const std::function<void()>& write) {
      const int before = memory.reads;
      write();
      return memory.reads - before;
    };

    const String newName = "n0500x";
    std::vector<std::pair<int64_t, Bytes>> writes;
    memory.writes = &writes;
    EXPECT_EQ(readsOf([&] { Row(table).SetText("Name", newName).Append(); }),
              1 + SearchProbes(ids, 0) + SearchProbes(ids, 1001) + SearchProbes(names, newName));
    memory.writes = nullptr;
    const int64_t dataPos = table.RecordTab().DataPos(1000);
    std::erase_if(writes, [&](const auto& w) { return w.first != dataPos; });
    const auto& stored = memory.Bytes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].second, Bytes(size_t(table.RecordSize()), 0));
    EXPECT_EQ(writes[1].second, Bytes(stored.begin() + dataPos, stored.begin() + dataPos + table.RecordSize()));

    Row changed(table);
    changed.Read(0, 499);
    ASSERT_EQ(changed.Get<int32_t>("Id"), 500);
    changed.Set<int32_t>("Qty", 7);
    ids.push_back(1001);
    const std::vector<int32_t> allIds = ids;
    ids.erase(ids.begin() + 499);
    names.erase(std::find(names.begin(), names.end(), nameOf(499)));
    names.insert(std::upper_bound(names.begin(), names.end(), newName), newName);
    EXPECT_EQ(readsOf([&] { table.ModifyRecord(changed.Buffers(), 499, nullptr, nullptr, false); }),
              2 + SearchProbes(allIds, 500) + SearchProbes(ids, 500) + SearchProbes(names, nameOf(499)));
  }
}

// Of the table header an append writes the run of record tab position,
// record count and, with an auto-increment field, the counter; the whole
// header too only when an index gets its first tab chunk or a new head.
TEST(TomeDBFileTables, AnAppendWritesTheHeadersRunAndTheWholeHeaderForANewHead) {
  for (const bool autoInc : {true, false}) {
    SCOPED_TRACE(autoInc ? "auto-increment" : "integer");
    TempDir dir;
    const String file = dir.File("h.tdb");
    MakeDatabase(file, Format("table H\n field Id %s\n field Name string 10\n index ByName Name\n",
                              {autoInc ? "autoinc" : "integer"}));
    CountedTable t(file, "H");
    const int64_t header = t.io.TableDirectory().TablePos(0);
    const int32_t run = autoInc ? 12 : 8;
    const struct {
      const char* name;
      std::vector<std::pair<int64_t, size_t>> writes;  // into the header: offset, size
    } cases[] = {
        {"m", {{kThRecordTabPos, size_t(run)}, {0, size_t(kTableHeaderSize)}}},  // first chunk
        {"p", {{kThRecordTabPos, size_t(run)}}},
        {"a", {{kThRecordTabPos, size_t(run)}, {0, size_t(kTableHeaderSize)}}},  // new head
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      std::vector<std::pair<int64_t, Bytes>> writes;
      t.memory.writes = &writes;
      Row(t.table).SetText("Name", c.name).Append();
      t.memory.writes = nullptr;
      std::vector<std::pair<int64_t, size_t>> intoHeader;
      for (const auto& [at, bytes] : writes)
        if (at >= header && at < header + kTableHeaderSize) intoHeader.push_back({at - header, bytes.size()});
      EXPECT_EQ(intoHeader, c.writes);
    }
  }
}

TEST(TomeDBFileTables, ModifyMovesRecordsInTheirChains) {
  TempDir dir;
  const String file = dir.File("m.tdb");
  MakeDatabase(file, kPeopleSchema);
  OpenTable t(file, "People");
  for (const char* n : {"b", "c", "d"}) Row(t.table).SetText("Name", n).Append();
  std::vector<std::tuple<int, int, int>> moves;
  auto onMove = [&](TObject*, int j, int o, int n) { moves.emplace_back(j, o, n); };

  // ByAge (age, name descending) holds d, c, b.
  Row b(t.table);
  b.Read(0, 0);
  b.Set<int16_t>("Age", 9);  // moves only in ByAge, to the front
  t.table.ModifyRecord(b.Buffers(), 0, onMove, nullptr, false);
  EXPECT_EQ(moves, (std::vector<std::tuple<int, int, int>>{{1, 2, 0}}));
  moves.clear();
  Row d(t.table);
  d.Read(0, 2);
  d.SetText("Name", "a");  // first by name: the new head of ByName; last in ByAge
  t.table.ModifyRecord(d.Buffers(), 2, onMove, nullptr, false);
  EXPECT_EQ(moves, (std::vector<std::tuple<int, int, int>>{{0, 2, 0}, {1, 1, 3}}));
  EXPECT_EQ(Int32At(FileBytes(file), kFirstDataPos + TTomeTableHeader::IndexItemPos(0) + kIiHead), 2);
  moves.clear();
  t.table.ModifyRecord(d.Buffers(), 2, onMove, nullptr, false);  // nothing moves
  EXPECT_TRUE(moves.empty());

  OpenTable again(file, "People");
  EXPECT_EQ(Names(again.table, 1), (std::vector<String>{"a", "b", "c"}));
  EXPECT_EQ(Names(again.table, 2), (std::vector<String>{"b", "c", "a"}));
  EXPECT_TRUE(CheckTomeDatabase(file, "").empty());
}

TEST(TomeDBFileTables, DeleteOnlyFlagsTheRecord) {
  TempDir dir;
  const String file = dir.File("d.tdb");
  MakeDatabase(file, kPeopleSchema);
  {
    OpenTable t(file, "People");
    for (const char* n : {"a", "b", "c"}) Row(t.table).SetText("Name", n).Append();
    const Bytes before = FileBytes(file);
    t.table.DeleteRecord(1, false);
    const Bytes after = FileBytes(file);
    ASSERT_EQ(before.size(), after.size());
    std::vector<size_t> changed;
    for (size_t i = 0; i < after.size(); ++i)
      if (before[i] != after[i]) changed.push_back(i);
    const int64_t item = t.table.Header().RecordTabPos() + 4 + 5;
    // The deleted flag of item 1, and the change stamp.
    EXPECT_EQ(changed, (std::vector<size_t>{size_t(kFirstDataPos + kThChangeStamp), size_t(item + 4)}));
    EXPECT_EQ(t.table.Header().RecordCount(), 3);
    Row d(t.table);
    d.SetText("Name", "d").Append();
    EXPECT_EQ(t.table.IndexList(0).back().RecNo, 3);
    t.table.DeleteRecord(0, false);
    t.table.DeleteRecord(0, false);
    t.table.DeleteRecord(0, false);
  }
  OpenTable t(file, "People");
  EXPECT_EQ(t.table.Header().RecordCount(), 4);
  for (int l = 0; l < 3; ++l) EXPECT_TRUE(t.table.IndexList(l).empty());
  Row(t.table).SetText("Name", "b").Append();  // a deleted key is free again
  EXPECT_TRUE(CheckTomeDatabase(file, "").empty());
}

TEST(TomeDBFileTables, ThreeThousandAppendsMakeThreeLinkedChunks) {
  TempDir dir;
  const String file = dir.File("t.tdb");
  MakeDatabase(file, "table T\n field K integer\n index ByK K unique\n");
  OpenTable t(file, "T");
  Row row(t.table);
  for (int32_t i = 0; i < 3000; ++i) {
    row.Set<int32_t>("K", (i * 7919) % 3000);
    row.Append();
    if (i == 1023) {
      // Record 1023 still fills the first chunk.
      const Bytes b = FileBytes(file);
      EXPECT_EQ(Int32At(b, t.table.Header().RecordTabPos()), 0);
    }
  }
  const Bytes b = FileBytes(file);
  int32_t pos = t.table.Header().RecordTabPos();
  std::vector<int32_t> chunks, indexChunks;
  for (; pos != 0; pos = Int32At(b, pos)) chunks.push_back(pos);
  for (pos = t.table.Header().IndexTabPos(0); pos != 0; pos = Int32At(b, pos)) indexChunks.push_back(pos);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(indexChunks.size(), 3u);
  // Record 1024 lives right behind the chunk appended for it.
  EXPECT_EQ(Int32At(b, chunks[1] + 4), chunks[1] + kRecordTabChunkSize);
  EXPECT_EQ(Int32At(b, chunks[2] + 4 + 5 * (2999 - 2048)), t.table.RecordTab().DataPos(2999));
  const TPositionList& byK = t.table.IndexList(1);
  for (int32_t i = 0; i < 3000; ++i) {
    row.Read(1, i);
    ASSERT_EQ(row.Get<int32_t>("K"), i);
  }
  EXPECT_EQ(byK.size(), 3000u);
  EXPECT_TRUE(CheckTomeDatabase(file, "").empty());
}

// Ascending keys link each new record behind the one before it, whose entry
// is its neighbour in the index tab except across a chunk boundary; a fresh
// load follows the chain that went to the file.
TEST(TomeDBFileTables, AscendingAppendsChainNeighbouringEntries) {
  TempDir dir;
  const String file = dir.File("t.tdb");
  MakeDatabase(file, "table T\n field K integer\n index ByK K unique\n index ByKDown K descending\n");
  constexpr int32_t kRows = 1030;  // crosses the first chunk's end
  {
    OpenTable t(file, "T");
    Row row(t.table);
    for (int32_t i = 0; i < kRows; ++i) {
      row.Set<int32_t>("K", i);
      row.Append();
    }
  }
  OpenTable fresh(file, "T");
  Row row(fresh.table);
  for (int32_t i = 0; i < kRows; ++i) {
    row.Read(1, i);
    ASSERT_EQ(row.Get<int32_t>("K"), i);
    row.Read(2, i);
    ASSERT_EQ(row.Get<int32_t>("K"), kRows - 1 - i);
  }
  EXPECT_TRUE(CheckTomeDatabase(file, "").empty());
}

std::vector<int32_t> Keys(TTomeTableIO& table, int listNo) {
  std::vector<int32_t> keys;
  Row row(table);
  for (int i = 0; i < int(table.IndexList(listNo).size()); ++i) {
    row.Read(listNo, i);
    keys.push_back(row.Get<int32_t>("K"));
  }
  return keys;
}

// A chain in record order (keys appended in order) is read without its
// links, its order the natural one; one that leaves record order anywhere
// is read as any other. Either way the order read is the keys' order, and
// a write through a table loaded so (which then needs the links) keeps the
// chain sound.
TEST(TomeDBFileTables, ChainsInAndOutOfRecordOrder) {
  constexpr int32_t kRows = 1030;  // crosses the first chunk's end
  struct Case {
    const char* what;
    std::function<int32_t(int32_t)> key;
    int32_t deleted;  // a record deleted before the table is loaded again, -1 none
  };
  const Case cases[] = {
      {"ascending", [](int32_t i) { return i * 2; }, -1},
      {"equal keys", [](int32_t) { return 7; }, -1},
      {"ascending, one deleted", [](int32_t i) { return i * 2; }, 500},
      {"the last first", [](int32_t i) { return i == kRows - 1 ? -1 : i * 2; }, -1},
      {"the first last", [](int32_t i) { return i == 0 ? 1 << 20 : i * 2; }, -1},
      {"one out in the middle", [](int32_t i) { return i == 600 ? 1 : i * 2; }, -1},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const String file = dir.File("o.tdb");
    MakeDatabase(file, "table T\n field K integer\n index ByK K\n");
    std::vector<int32_t> keys;
    {
      OpenTable t(file, "T");
      for (int32_t i = 0; i < kRows; ++i) {
        Row(t.table).Set<int32_t>("K", c.key(i)).Append();
        keys.push_back(c.key(i));
      }
      if (c.deleted >= 0) {
        t.table.DeleteRecord(c.deleted, false);
        keys.erase(keys.begin() + c.deleted);
      }
    }
    std::vector<int32_t> sorted = keys;
    std::stable_sort(sorted.begin(), sorted.end());
    {
      OpenTable t(file, "T");
      EXPECT_EQ(Keys(t.table, 1), sorted) << c.what;
      EXPECT_EQ(Keys(t.table, 0), keys) << c.what;
      Row(t.table).Set<int32_t>("K", 5).Append();
      sorted.insert(std::upper_bound(sorted.begin(), sorted.end(), 5), 5);
      EXPECT_EQ(Keys(t.table, 1), sorted) << c.what;
    }
    EXPECT_EQ(CheckTomeDatabase(file, ""), std::vector<String>{}) << c.what;
    OpenTable fresh(file, "T");
    EXPECT_EQ(Keys(fresh.table, 1), sorted) << c.what;
  }
}

// A chain is read in pieces walked side by side; one that goes round, ends
// early or leads out of the table is named as broken all the same, with
// how far it went, and a sound one reads in the keys' order.
TEST(TomeDBFileTables, ChainsThatGoRoundOrEndEarlyAreNamed) {
  constexpr int32_t kRows = 300;  // several pieces
  const auto recordOfKey = [](int32_t key) {
    for (int32_t r = 0; r < kRows; ++r)
      if (r * 131 % kRows == key) return r;
    return -1;
  };
  struct Case {
    const char* what;
    int32_t from, to;  // the key whose record's link changes, the key it leads to (-1: the end)
    const char* message;
  };
  const Case cases[] = {
      {"sound", -1, -1, nullptr},
      {"round", 200, 100, "index 'ByK' chain broken after 300 of 300 records"},
      {"round to the head", kRows - 1, 0, "index 'ByK' chain broken after 300 of 300 records"},
      {"early", 150, -1, "index 'ByK' chains 151 of 300 records"},
      {"out of the table", 10, kRows + 64, ""},  // the tab entry is refused first
  };
  for (const Case& c : cases) {
    TempDir dir;
    const String file = dir.File("c.tdb");
    MakeDatabase(file, "table T\n field K integer\n index ByK K\n");
    int64_t entries = 0;
    {
      OpenTable t(file, "T");
      for (int32_t i = 0; i < kRows; ++i) Row(t.table).Set<int32_t>("K", i * 131 % kRows).Append();
      entries = t.table.Header().IndexTabPos(0) + 4;
    }
    if (c.from >= 0) {
      const int32_t to = c.to < 0 ? -1 : c.to < kRows ? recordOfKey(c.to) : c.to;
      PatchInt32(file, entries + int64_t(recordOfKey(c.from)) * kIndexTabEntrySize + 4, to);
    }
    std::vector<int32_t> ascending(kRows);
    std::iota(ascending.begin(), ascending.end(), 0);
    try {
      OpenTable t(file, "T");
      EXPECT_EQ(Keys(t.table, 1), ascending) << c.what;
      EXPECT_STREQ(c.message, nullptr) << c.what;
    } catch (const EDatabaseError& e) {
      ASSERT_NE(c.message, nullptr) << c.what << ": " << e.Message();
      if (c.message[0]) {
        EXPECT_NE(e.Message().find(c.message), String::npos) << c.what << ": " << e.Message();
      }
    }
  }
}

// A table that grew from empty with ascending keys keeps its chain in
// record order without its links; the first write that leaves that order,
// in the same session, links the record where it belongs: a key before
// the last, a moved record, an append behind a deleted last record. The
// orders in memory, a fresh load and the file check agree with a model.
TEST(TomeDBFileTables, AChainKeptInRecordOrderTakesAWriteElsewhere) {
  constexpr int32_t kRows = 1500;  // crosses the first chunk's end
  struct Case {
    const char* what;
    std::function<void(TTomeTableIO&, std::vector<int32_t>&)> write;
  };
  const auto modify = [](TTomeTableIO& table, std::vector<int32_t>& keys, int position, int32_t key) {
    Row row(table);
    row.Read(0, position);
    row.Set<int32_t>("K", key);
    table.ModifyRecord(row.Buffers(), position, nullptr, nullptr, false);
    keys[size_t(position)] = key;
  };
  const Case cases[] = {
      {"a key before the last",
       [](TTomeTableIO& table, std::vector<int32_t>& keys) {
         Row(table).Set<int32_t>("K", 7).Append();
         keys.push_back(7);
       }},
      {"the first record moved last",
       [&](TTomeTableIO& table, std::vector<int32_t>& keys) { modify(table, keys, 0, 1 << 20); }},
      {"a middle record moved first",
       [&](TTomeTableIO& table, std::vector<int32_t>& keys) { modify(table, keys, 700, -5); }},
      {"the last deleted, then an append",
       [](TTomeTableIO& table, std::vector<int32_t>& keys) {
         table.DeleteRecord(int(keys.size()) - 1, false);
         keys.pop_back();
         Row(table).Set<int32_t>("K", 1 << 21).Append();
         keys.push_back(1 << 21);
       }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const String file = dir.File("c.tdb");
    MakeDatabase(file, "table T\n field K integer\n index ByK K\n");
    std::vector<int32_t> keys;
    {
      OpenTable t(file, "T");
      for (int32_t i = 0; i < kRows; ++i) {
        Row(t.table).Set<int32_t>("K", i * 2).Append();
        keys.push_back(i * 2);
      }
      c.write(t.table, keys);
      for (int32_t i = 0; i < 30; ++i) {  // and on: ascending again, and anywhere
        const int32_t key = i % 2 ? (1 << 22) + i : i * 97;
        Row(t.table).Set<int32_t>("K", key).Append();
        keys.push_back(key);
      }
      std::vector<int32_t> sorted = keys;
      std::stable_sort(sorted.begin(), sorted.end());
      EXPECT_EQ(Keys(t.table, 1), sorted) << c.what;
      EXPECT_EQ(Keys(t.table, 0), keys) << c.what;
    }
    EXPECT_EQ(CheckTomeDatabase(file, ""), std::vector<String>{}) << c.what;
    std::vector<int32_t> sorted = keys;
    std::stable_sort(sorted.begin(), sorted.end());
    OpenTable fresh(file, "T");
    EXPECT_EQ(Keys(fresh.table, 1), sorted) << c.what;
  }
}

// A load reads every order of the table under its lock: a record another
// writer appends afterwards is in none of them, in record order or not,
// until the table is loaded again.
TEST(TomeDBFileTables, ALoadReadsEveryOrderAtOnce) {
  for (const int32_t lateKey : {100, -1}) {  // in record order, out of it
    TempDir dir;
    const String file = dir.File("late.tdb");
    MakeDatabase(file, "table T\n field K integer\n index ByK K\n");
    OpenTable a(file, "T"), b(file, "T");
    for (int32_t k : {1, 2, 3}) Row(a.table).Set<int32_t>("K", k).Append();
    OpenTable reader(file, "T");
    Row(b.table).Set<int32_t>("K", lateKey).Append();
    EXPECT_EQ(Keys(reader.table, 1), (std::vector<int32_t>{1, 2, 3})) << lateKey;
    EXPECT_EQ(Keys(reader.table, 0), (std::vector<int32_t>{1, 2, 3})) << lateKey;
    std::vector<int32_t> sorted{1, 2, 3, lateKey};
    std::sort(sorted.begin(), sorted.end());
    OpenTable again(file, "T");
    EXPECT_EQ(Keys(again.table, 1), sorted) << lateKey;
  }
}

// Random appends, modifies and deletes against a model of the table; the
// orders in memory, a fresh load and the file check agree with it.
TEST(TomeDBFileTables, RandomChangesKeepChainsSorted) {
  TempDir dir;
  const String file = dir.File("r.tdb");
  MakeDatabase(file, kPeopleSchema);
  std::mt19937 random(7);
  std::map<int32_t, std::pair<String, int16_t>> model;  // record number -> name, age
  {
    OpenTable t(file, "People");
    for (int step = 0; step < 4000; ++step) {
      const int op = int(random() % 10);
      const auto& natural = t.table.IndexList(0);
      const String name = "n" + IntToStr(random() % 5000);
      const int16_t age = int16_t(random() % 50);
      if (op < 6 || natural.empty()) {
        Row r(t.table);
        r.SetText("Name", name).Set<int16_t>("Age", age);
        if (DatabaseErrorOf([&] { r.Append(); }).empty()) model[t.table.Header().RecordCount() - 1] = {name, age};
      } else if (op < 9) {
        const int pos = int(random() % natural.size());
        const int32_t recNo = natural[size_t(pos)].RecNo;
        Row r(t.table);
        r.Read(0, pos);
        r.SetText("Name", name).Set<int16_t>("Age", age);
        if (DatabaseErrorOf([&] { t.table.ModifyRecord(r.Buffers(), pos, nullptr, nullptr, false); }).empty())
          model[recNo] = {name, age};
      } else {
        const int pos = int(random() % natural.size());
        model.erase(natural[size_t(pos)].RecNo);
        t.table.DeleteRecord(pos, false);
      }
    }
  }
  EXPECT_EQ(CheckTomeDatabase(file, ""), std::vector<String>{});
  OpenTable t(file, "People");
  std::vector<String> expected;
  for (auto& [recNo, value] : model) expected.push_back(value.first);
  EXPECT_EQ(Names(t.table, 0), expected);
  std::sort(expected.begin(), expected.end(), [](const String& a, const String& b) { return AnsiCompareText(a, b) < 0; });
  EXPECT_EQ(Names(t.table, 1), expected);
}

// Appends, modifies and deletes place each record where a search of the
// index's own list puts it (the write's search reads the keys it keeps in
// index order): duplicates, keys that share long prefixes, empty keys and
// keys equal but for case, in a case-insensitive and a two-field
// descending index; after a reopen too, whose first write starts from
// keys not read yet.
TEST(TomeDBFileTables, WritesPlaceKeysWhereTheListSearchDoes) {
  TempDir dir;
  const String file = dir.File("k.tdb");
  MakeDatabase(file, R"(
table K
  field Id autoinc
  field Name string 60
  field Code integer
  index ByName Name caseinsensitive
  index ByCode Code,Name descending
)");
  std::mt19937 random(3);
  const auto keyText = [&] {
    switch (random() % 5) {
      case 0:
        return String();
      case 1:
        return "a-long-shared-prefix-longer-than-a-cache-line-of-keys-" + IntToStr(random() % 40);
      case 2:
        return String(random() % 2 ? "MiXeD" : "mixed") + IntToStr(random() % 3);
      default:
        return "k" + IntToStr(random() % 3000);
    }
  };
  const auto fill = [&](Row& r) { r.SetText("Name", keyText()).Set<int32_t>("Code", int32_t(random() % 30)); };
  // Where the list's search puts the row's key in each index.
  const auto listPlaces = [](OpenTable& t, Row& r) {
    std::vector<int> places;
    for (int j = 0; j < 2; ++j) {
      int side;
      const int probe = t.table.SearchKey(r.Buffers(), t.table.IndexList(j + 1), false, 0, side, j);
      places.push_back(side == -2 ? 0 : side == -1 ? probe : probe + 1);
    }
    return places;
  };
  const auto randomWrites = [&](OpenTable& t, int steps) {
    for (int step = 0; step < steps; ++step) {
      Row r(t.table);
      const auto& natural = t.table.IndexList(0);
      if (step % 10 == 9 && !natural.empty()) {
        t.table.DeleteRecord(int(random() % natural.size()), false);
        continue;
      }
      if (step % 10 == 8 && !natural.empty()) {
        const int pos = int(random() % natural.size());
        r.Read(0, pos);
        fill(r);
        t.table.ModifyRecord(r.Buffers(), pos, nullptr, nullptr, false);
        continue;
      }
      fill(r);
      const std::vector<int> expected = listPlaces(t, r);
      std::vector<int> placed;
      t.table.AppendRecord(
          r.Buffers(), false, [&](TObject*, int j, int position, const TRecordPosition&) {
            if (j >= 0) placed.push_back(position);
          },
          nullptr);
      ASSERT_EQ(placed, expected) << "append " << step;
    }
  };
  const auto expectSorted = [](OpenTable& t) {
    Row r(t.table);
    String last;
    for (int i = 0; i < int(t.table.IndexList(1).size()); ++i) {
      r.Read(1, i);
      ASSERT_LE(AnsiCompareText(last, r.Text("Name")), 0) << "at " << i;
      last = r.Text("Name");
    }
  };
  {
    OpenTable t(file, "K");
    randomWrites(t, 6000);
    expectSorted(t);
  }
  EXPECT_EQ(CheckTomeDatabase(file, ""), std::vector<String>{});
  {
    OpenTable t(file, "K");
    randomWrites(t, 3000);
    expectSorted(t);
  }
  EXPECT_EQ(CheckTomeDatabase(file, ""), std::vector<String>{});
}

// A key field that the field buffers lack (a data set without that field)
// keys as its zero value; in a two-field index the next field decides.
TEST(TomeDBFileTables, AKeyFieldTheBuffersLackSearchesAsItsZeroValue) {
  TempDir dir;
  const String file = dir.File("z.tdb");
  MakeDatabase(file, R"(
table Z
  field Name string 10
  field Code integer
  index ByCode Code
  index ByCodeName Code,Name
)");
  OpenTable t(file, "Z");
  const struct {
    const char* name;
    int32_t code;
  } rows[] = {{"b", 0}, {"a", 3}, {"c", 0}, {"d", -2}};
  for (const auto& row : rows) Row(t.table).SetText("Name", row.name).Set<int32_t>("Code", row.code).Append();
  Row key(t.table);
  key.Set<int32_t>("Code", 3).SetText("Name", "c");  // the code is not the buffers' own: it keys as 0
  key.Buffers().Items(key.Field("Code")).SetActive(false);
  const auto found = [&](int index) {
    int side;
    const int p = t.table.SearchKey(key.Buffers(), t.table.IndexList(index + 1), false, 0, side, index);
    Row r(t.table);
    if (side == 0) r.Read(index + 1, p);
    return side == 0 ? r.Text("Name") : String("side " + IntToStr(side));
  };
  const String byCode = found(0);  // d, b, c, a: either zero code
  EXPECT_TRUE(byCode == "b" || byCode == "c") << byCode;
  EXPECT_EQ(found(1), "c");  // (0, "c") among d, b, c, a
  key.SetText("Name", "bb");
  EXPECT_EQ(found(1), "side -1");  // after (0, "b"): the last probe, (0, "c"), sorts after it
}

// A record that a data set without some key field writes takes its place
// by the value it stores: an append by the auto-increment number it was
// given, a modify by the key value it keeps, which is also the value its
// unique check looks for.
TEST(TomeDBFileTables, WritesWithoutAKeyFieldPlaceTheRecordByTheValueItStores) {
  TempDir dir;
  const String file = dir.File("l.tdb");
  MakeDatabase(file, R"(
table L
  field Id autoinc
  field Code integer
  field Name string 10
  index PK Id primary unique
  index ByCode Code unique
)");
  {
    OpenTable t(file, "L");
    const struct {
      int32_t code;
      const char* name;
    } rows[] = {{0, "zero"}, {10, "a"}, {20, "b"}, {30, "c"}};
    for (const auto& row : rows) {
      Row r(t.table);
      r.SetActive("Id", false);
      r.Set<int32_t>("Code", row.code).SetText("Name", row.name).Append();
    }
    // Without the code (a record holds the code 0 the buffers would key
    // as), then with the number 0, which leaves the stored one.
    for (const int position : {2, 1}) {
      Row r(t.table);
      r.Read(0, position);
      if (position == 2) r.SetActive("Code", false);
      if (position == 1) r.Set<int32_t>("Id", 0);
      r.SetText("Name", "new");
      std::vector<std::array<int, 3>> moves;
      t.table.ModifyRecord(
          r.Buffers(), position, [&](TObject*, int j, int from, int to) { moves.push_back({j, from, to}); }, nullptr,
          false);
      EXPECT_EQ(moves, (std::vector<std::array<int, 3>>{}));
      const std::vector<std::vector<int32_t>> orders(3, {0, 1, 2, 3});
      EXPECT_EQ(Orders(t.table), orders);
      r.Read(0, position);
      EXPECT_EQ(r.Text("Name"), "new");
    }
  }
  EXPECT_EQ(CheckTomeDatabase(file, ""), std::vector<String>{});
  OpenTable t(file, "L");
  const std::vector<std::vector<int32_t>> orders(3, {0, 1, 2, 3});
  EXPECT_EQ(Orders(t.table), orders);
  Row r(t.table);
  for (int i = 0; i < 4; ++i) {
    r.Read(1, i);
    EXPECT_EQ(r.Get<int32_t>("Id"), i + 1);
    EXPECT_EQ(r.Get<int32_t>("Code"), 10 * i);
  }
}

// Reads as a data set's walks and jumps make them, forwards and backwards:
// every read gives the record at its position, in the natural order and
// in a descending index's, with deleted records skipped, and a walk back
// through a sound index finds no key out of its place.
TEST(TomeDBFileTables, WalksAndJumpsReadEachPositionsRecord) {
  TempDir dir;
  const String file = dir.File("w.tdb");
  MakeDatabase(file, "table T\n field K integer\n index ByK K descending\n");
  constexpr int32_t kRows = 5000;
  OpenTable t(file, "T");
  for (int32_t i = 0; i < kRows; ++i) Row(t.table).Set<int32_t>("K", i).Append();
  for (int32_t position : {4000, 2500, 100}) t.table.DeleteRecord(position, false);
  const std::vector<int32_t> natural = Keys(t.table, 0);
  std::vector<int32_t> descending = natural;
  std::reverse(descending.begin(), descending.end());
  std::mt19937 random(3);
  for (const int listNo : {0, 1}) {
    const std::vector<int32_t>& expected = listNo == 0 ? natural : descending;
    const int count = int(expected.size());
    std::vector<int> positions;
    // A whole walk, back again, then jumps and short walks from them.
    for (int p = 0; p < count; ++p) positions.push_back(p);
    for (int p = count - 1; p >= 0; --p) positions.push_back(p);
    for (int k = 0; k < 300; ++k) {
      const int from = int(random() % uint32_t(count));
      const int steps = int(random() % 40), direction = random() % 2 ? 1 : -1;
      for (int s = 0, p = from; s < steps && p >= 0 && p < count; ++s, p += direction) positions.push_back(p);
    }
    Row row(t.table);
    for (const int p : positions) {
      row.WalkTo(listNo, p);
      ASSERT_EQ(row.Get<int32_t>("K"), expected[size_t(p)]) << "list " << listNo << " position " << p;
    }
  }
}

// A data set whose fields come in another order than the table's lays
// its record buffer out in that order: values that lie side by side in
// the record are copied apart, each to its own place.
TEST(TomeDBFileTables, ARecordBufferInAnotherOrderTakesEachValueAtItsPlace) {
  TempDir dir;
  const String file = dir.File("p.tdb");
  MakeDatabase(file, kPeopleSchema);
  OpenTable t(file, "People");
  Row(t.table).SetText("Name", "mia").Set<int16_t>("Age", 30).Append();
  const TIntegerAry& stored = t.table.FieldOffsets();
  const int name = stored[2] - stored[1];
  // Name, then Id and Age; Score and the note not held.
  TTomeTableIO::TBufferPlan plan = t.table.PlanBuffer({name, 0, name + 4, -1, -1}, name + 6);
  std::vector<uint8_t> buffer(size_t(name + 6), 0xEE);
  TTomeWalkOrder walk;
  t.table.ReadRecordInto(buffer.data(), plan, t.table.IndexList(0), 0, walk, -1);
  EXPECT_STREQ(reinterpret_cast<const char*>(buffer.data()), "mia");
  int32_t id;
  int16_t age;
  std::memcpy(&id, buffer.data() + name, sizeof id);
  std::memcpy(&age, buffer.data() + name + 4, sizeof age);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(age, 30);
}

// Two file objects on one file, as two processes would have: each write
// first takes in what the other wrote, deletes and key moves included.
TEST(TomeDBFileTables, WritersSeeEachOthersChanges) {
  TempDir dir;
  const String file = dir.File("two.tdb");
  MakeDatabase(file, kPeopleSchema);
  OpenTable a(file, "People"), b(file, "People");
  for (const char* n : {"b", "d", "f"}) Row(a.table).SetText("Name", n).Append();
  Row(b.table).SetText("Name", "c").Append();  // b loaded before a's appends
  EXPECT_EQ(Names(b.table, 1), (std::vector<String>{"b", "c", "d", "f"}));
  EXPECT_EQ(DatabaseErrorOf([&] { Row(a.table).SetText("Name", "C").Append(); }),
            "Invalid unique field value 'C'");

  Row f(a.table);
  f.Read(0, 2);
  f.SetText("Name", "a");  // a moves "f" to the front of ByName
  a.table.ModifyRecord(f.Buffers(), 2, nullptr, nullptr, false);
  a.table.DeleteRecord(0, false);  // and deletes "b"
  Row e(b.table);
  e.SetText("Name", "e").Append();
  EXPECT_EQ(Names(b.table, 1), (std::vector<String>{"a", "c", "d", "e"}));

  // An append and a key moved between b's writes: more than appends.
  Row(a.table).SetText("Name", "g").Append();
  Row c(a.table);
  c.Read(1, 1);
  c.SetText("Name", "h");
  a.table.ModifyRecord(c.Buffers(), a.table.NaturalPosition(a.table.IndexList(1), 1), nullptr, nullptr, false);
  Row(b.table).SetText("Name", "i").Append();
  EXPECT_EQ(Names(b.table, 1), (std::vector<String>{"a", "d", "e", "g", "h", "i"}));
  Row d(a.table);
  d.Read(0, 0);              // "d", first in a's natural order
  b.table.DeleteRecord(0, false);  // b deletes the same record
  d.SetText("Name", "dd");
  EXPECT_EQ(DatabaseErrorOf([&] { a.table.ModifyRecord(d.Buffers(), 0, nullptr, nullptr, false); }),
            "Record deleted by another user");
  EXPECT_EQ(Names(a.table, 1), (std::vector<String>{"a", "e", "g", "h", "i"}));
  EXPECT_TRUE(CheckTomeDatabase(file, "").empty());
}

// A writer that only appended since another's last write leaves that one
// to take in its new records alone; what it then holds is what a whole
// load of the file gives, in every order: keys in order and out of it,
// equal keys, deleted records in the chains between them, and records
// that the one taking in moved by its own modifies in between.
TEST(TomeDBFileTables, AnotherWritersAppendsAreTakenInAsAWholeLoadWould) {
  TempDir dir;
  const String file = dir.File("appended.tdb");
  MakeDatabase(file, R"(
table T
  field Id autoinc
  field Key integer
  field Name string 12
  index ById Id primary
  index ByKey Key
  index ByName Name unique descending
)");
  OpenTable a(file, "T"), b(file, "T");
  std::mt19937 random(11);
  int serial = 0;
  const auto append = [&](TTomeTableIO& table) {
    Row(table).Set<int32_t>("Key", int32_t(random() % 7)).SetText("Name", IntToStr(serial++)).Append();
  };
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    append(a.table);
    if (round % 9 == 4) a.table.DeleteRecord(int(random() % a.table.IndexList(0).size()), false);
    if (round % 4 == 1) {
      const int natural = int(random() % a.table.IndexList(0).size());
      Row moved(a.table);
      moved.Read(0, natural);
      moved.Set<int32_t>("Key", int32_t(random() % 7)).SetText("Name", IntToStr(serial++));
      a.table.ModifyRecord(moved.Buffers(), natural, nullptr, nullptr, false);
    }
    // 1 to 4 records a has not seen, and now and then many, whose places
    // are searched among the same records.
    for (int k = round % 10 == 7 ? 40 : int(random() % 4); k >= 0; --k) append(b.table);
    append(a.table);
    OpenTable whole(file, "T");
    EXPECT_EQ(Orders(a.table), Orders(whole.table));
    b.table.Refresh();
    EXPECT_EQ(Orders(b.table), Orders(whole.table));
  }
  EXPECT_EQ(CheckTomeDatabase(file, ""), std::vector<String>{});
}

// Taking in another writer's appends places each new record where the
// chain in the file links it, read with the tabs: no record's key is read
// for it. B's append after A's names that fall between the keys B holds,
// each its own place, reads as much as after names that all go behind
// them.
TEST(TomeDBFileTables, TakingInAppendsPlacesThemByTheChainWithoutReadingKeys) {
  TempDir dir;
  const String file = dir.File("t.tdb");
  MakeDatabase(file, kItems);
  const auto nameOf = [](int n) { return Format("n%.4d", {n}); };
  // B's reads for its append after A appended names.
  const auto takeInReads = [&](const std::vector<String>& names) {
    TCountedMemory memory;
    memory.LoadFromFile(file);
    const uint32_t medium = RegisterMemoryMedium(&memory);
    int reads = 0;
    {
      TTomeDBFileIO ioA(nullptr), ioB(nullptr);
      ioA.Open(MemoryMediumName(medium), mtMemory, 0, false, false);
      ioB.Open(MemoryMediumName(medium), mtMemory, 0, false, false);
      TTomeTableIO a(ioA, "Items"), b(ioB, "Items");
      a.Open();
      for (int i = 0; i < 1000; ++i) Row(a).SetText("Name", nameOf(i * 7919 % 1000 * 2)).Append();
      b.Open();
      for (const String& name : names) Row(a).SetText("Name", name).Append();
      const int before = memory.reads;
      Row(b).SetText("Name", "zz").Append();
      reads = memory.reads - before;
      TTomeTableIO whole(ioA, "Items");
      whole.Open();
      EXPECT_EQ(Orders(b), Orders(whole));
    }
    UnregisterMemoryMedium(medium);
    return reads;
  };
  // Odd numbers fall between the even ones B holds; the last name of
  // each goes behind every key.
  std::vector<String> between, behind;
  for (int k = 0; k < 39; ++k) between.push_back(nameOf(k * 997 % 1000 * 2 + 1));
  for (int k = 0; k < 40; ++k) behind.push_back("y" + nameOf(k));
  between.push_back(behind.back());
  EXPECT_EQ(takeInReads(between), takeInReads(behind));
}

constexpr char kCoded[] = R"(
compress ZLIB
encrypt Blowfish 1
password s3cret
table Docs
  field Title string 30
  field Body blob
  field Tag string 10 plain
  field Raw blob plain
  field When datetime
  field Big largeint
  index ByTitle Title unique
)";

TEST(TomeDBFileTables, CompressedAndEncryptedValues) {
  TempDir dir;
  const String file = dir.File("c.tdb");
  MakeDatabase(file, kCoded);
  const String body(5000, 'z');
  {
    OpenTable t(file, "Docs", "s3cret");
    EXPECT_TRUE(t.table.IsFieldEncrypted(0) && !t.table.IsFieldCompressed(0));
    EXPECT_TRUE(t.table.IsFieldEncrypted(1) && t.table.IsFieldCompressed(1));
    EXPECT_FALSE(t.table.IsFieldEncrypted(2) || t.table.IsFieldCompressed(3));
    Row(t.table)
        .SetText("Title", "secret title")
        .SetBlob("Body", body)
        .SetText("Tag", "PLAINTAG")
        .SetBlob("Raw", "PLAINBLOB")
        .Set<double>("When", 63000000000000.0)
        .Set<int64_t>("Big", -5)
        .Append();
  }
  const Bytes b = FileBytes(file);
  const String all(b.begin(), b.end());
  EXPECT_EQ(all.find("secret title"), String::npos);
  EXPECT_EQ(all.find("zzzzzzzzzz"), String::npos);
  EXPECT_NE(all.find("PLAINTAG"), String::npos);  // processing mode 1: stored as it is
  EXPECT_NE(all.find("PLAINBLOB"), String::npos);
  // The body was compressed: the file holds little beyond its structures.
  EXPECT_LT(b.size(), size_t(kFirstDataPos + kTableHeaderSize + kRecordTabChunkSize + kIndexTabChunkSize + 1000));

  OpenTable t(file, "Docs", "s3cret");
  Row r(t.table);
  r.Read(0, 0);
  EXPECT_EQ(r.Text("Title"), "secret title");
  EXPECT_EQ(r.Blob("Body"), body);
  EXPECT_EQ(r.Text("Tag"), "PLAINTAG");
  EXPECT_EQ(r.Blob("Raw"), "PLAINBLOB");
  EXPECT_EQ(r.Get<double>("When"), 63000000000000.0);
  EXPECT_EQ(r.Get<int64_t>("Big"), -5);
  EXPECT_TRUE(CheckTomeDatabase(file, "s3cret").empty());
  EXPECT_FALSE(CheckTomeDatabase(file, "wrong").empty());
}

// The codec's own message says only "error": the database says which
// value in which file.
TEST(TomeDBFileTables, ADamagedCompressedValueNamesWhereItIs) {
  TempDir dir;
  const String file = dir.File("d.tdb");
  MakeDatabase(file, "compress ZLIB\ntable T\n field Body blob\n");
  {
    OpenTable t(file, "T");
    Row(t.table).SetBlob("Body", String(5000, 'z')).Append();
  }
  const Bytes b = FileBytes(file);
  const String all(b.begin(), b.end());
  const size_t zlib = all.find("\x78\x9c");
  ASSERT_NE(zlib, String::npos);
  const uint8_t junk[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  PatchFile(file, int64_t(zlib) + 2, junk, sizeof junk);
  const auto expectNamed = [&](const String& message) {
    EXPECT_NE(message.find("field 'Body' of table 'T'"), String::npos) << message;
    EXPECT_NE(message.find("cannot be decoded: error"), String::npos) << message;
    EXPECT_NE(message.find(file), String::npos) << message;
  };
  {
    OpenTable t(file, "T");
    Row r(t.table);
    expectNamed(DatabaseErrorOf([&] { r.Read(0, 0); }));
  }
  // Through a data set the value loads when the field is first read.
  TTomeTable t(nullptr);
  t.SetDatabaseName(file);
  t.SetTableName("T");
  t.Open();
  expectNamed(DatabaseErrorOf([&] { t.FieldByName("Body")->AsString(); }));
}

// Every modify writes each blob value: a value goes back into its area
// while smaller than it, or while the area is the last thing in the file,
// but only with the bytes the area holds; a changed value goes to a new
// area at the end of the file, so that the old value stays whole until
// the record points to the new one (a writer killed in between leaves it).
TEST(TomeDBFileTables, BlobAreasTakeBackTheirOwnBytesAndMoveChangedOnes) {
  TempDir dir;
  const String file = dir.File("b.tdb");
  MakeDatabase(file, "table B\n field Id integer\n field Data blob\n");
  CountedTable t(file, "B");
  auto descriptor = [&](int recNo) {
    Bytes raw(kBlobDescriptorSize);
    t.io.ReadBuffer(raw.data(), t.table.RecordTab().DataPos(size_t(recNo)) + 4, kBlobDescriptorSize);
    return LoadBlobDescriptor(raw.data());
  };
  Row(t.table).SetBlob("Data", "").Append();
  EXPECT_EQ(descriptor(0).DataSize, 0);
  EXPECT_EQ(descriptor(0).AreaSize, 64);  // an empty value still gets an area
  Row(t.table).SetBlob("Data", String(10, 'a')).Append();
  Row(t.table).Set<int32_t>("Id", 2).Append();

  struct Case {
    int recNo;
    String value;
    bool moved;
    int32_t area;
  };
  // Record 2's area is the last thing in the file, record 1's is not.
  const Case cases[] = {
      {2, String(64, 'x'), true, 128},   // changed, last in the file: a new area
      {2, String(64, 'x'), false, 128},  // unchanged, smaller than its area
      {1, String(10, 'a'), false, 64},   // unchanged
      {1, String(5, 'x'), true, 64},     // changed, smaller than the area: a new one
      {0, "", false, 64},                // unchanged and empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const TBlobDescriptor old = descriptor(c.recNo);
    const int64_t sizeBefore = t.io.FileSize();
    Row r(t.table);
    r.Read(0, c.recNo);
    r.SetBlob("Data", c.value);
    std::vector<std::pair<int64_t, Bytes>> writes;
    t.memory.writes = &writes;
    t.table.ModifyRecord(r.Buffers(), c.recNo, nullptr, nullptr, false);
    t.memory.writes = nullptr;
    const TBlobDescriptor now = descriptor(c.recNo);
    EXPECT_EQ(now.DataSize, int32_t(c.value.size()));
    EXPECT_EQ(now.AreaSize, c.area);
    EXPECT_EQ(now.DataPos, c.moved ? sizeBefore : old.DataPos);
    EXPECT_EQ(t.io.FileSize(), c.moved ? sizeBefore + c.area : sizeBefore);
    Bytes area(size_t(c.area), 0);
    std::copy(c.value.begin(), c.value.end(), area.begin());
    EXPECT_NE(std::find(writes.begin(), writes.end(), std::pair<int64_t, Bytes>(now.DataPos, area)), writes.end());
    r.Read(0, c.recNo);
    EXPECT_EQ(r.Blob("Data"), c.value);
  }
}

// A deferred blob that was never loaded loads as the modify positions it
// to encode it, and its stored value goes back as it was; once replaced
// (even by the empty value) the new value is written.
class DeferredBlob : public TTomeDeferredBlob {
 public:
  explicit DeferredBlob(TTomeDBFileIO& io) : io_(io) {}
  void SetLoadInfo(int32_t position, bool, bool) override {
    TMemoryStream::SetSize(0);
    position_ = position;
    loaded_ = false;
  }
  int64_t Read(void* buffer, int64_t count) override {
    LoadOnce();
    return TMemoryStream::Read(buffer, count);
  }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    LoadOnce();
    return TMemoryStream::Seek(offset, origin);
  }
  void SetSize(int64_t size) override {
    loaded_ = true;
    TMemoryStream::SetSize(size);
  }
  int32_t position_ = 0;
  int loads_ = 0;

 private:
  void LoadOnce() {
    if (loaded_ || position_ == 0) return;
    loaded_ = true;
    ++loads_;
    io_.ReadFieldValue(*this, position_, false, false, true, kBlobDescriptorSize);
    TMemoryStream::Seek(0, soBeginning);
  }
  TTomeDBFileIO& io_;
  bool loaded_ = false;
};

TEST(TomeDBFileTables, ModifyWritesAnUnloadedBlobBackAsStored) {
  TempDir dir;
  const String file = dir.File("l.tdb");
  MakeDatabase(file, "table B\n field Id integer\n field Data blob\n");
  OpenTable t(file, "B");
  Row(t.table).Set<int32_t>("Id", 1).SetBlob("Data", "keep me").Append();

  int32_t id = 2;
  DeferredBlob blob(t.fileIO);
  TMemoryStream* ref = &blob;
  TFieldBuffers fields;
  fields.Add(&id, ftInteger, 4);
  fields.Add(&ref, ftBlob, 0);
  t.table.ReadRecord(fields, t.table.IndexList(0), 0);
  EXPECT_EQ(blob.position_, t.table.RecordTab().DataPos(0) + 4);
  EXPECT_EQ(blob.loads_, 0);  // not read by the record read
  id = 7;
  t.table.ModifyRecord(fields, 0, nullptr, nullptr, false);
  EXPECT_EQ(blob.loads_, 1);
  Row r(t.table);
  r.Read(0, 0);
  EXPECT_EQ(r.Get<int32_t>("Id"), 7);
  EXPECT_EQ(r.Blob("Data"), "keep me");

  t.table.ReadRecord(fields, t.table.IndexList(0), 0);
  blob.SetSize(0);  // replaced by the empty value, which is stored
  t.table.ModifyRecord(fields, 0, nullptr, nullptr, false);
  EXPECT_EQ(blob.loads_, 1);
  r.Read(0, 0);
  EXPECT_EQ(r.Blob("Data"), "");
}

TEST(TomeDBFileTables, WriteVerifyReadsBlobsBack) {
  TempDir dir;
  const String file = dir.File("w.tdb");
  MakeDatabase(file, "compress ZLIB\nwriteverify\ntable B\n field Data blob\n");
  OpenTable t(file, "B");
  EXPECT_TRUE(t.fileIO.ExtensionHeader().WriteVerify());
  int reads = 0;
  t.fileIO.OnUncompressProgress = [&](TObject*, int percent) { reads += percent == 100; };
  Row(t.table).SetBlob("Data", String(3000, 'q')).Append();
  EXPECT_EQ(reads, 1);  // written, read back and compared once
  Row r(t.table);
  r.Read(0, 0);
  EXPECT_EQ(r.Blob("Data"), String(3000, 'q'));
}

// The file grows past 2 GiB only by a write that is refused before it
// starts. A sparse file stands in for a large database.
TEST(TomeDBFileTables, WritesPast2GiBAreRefused) {
  TempDir dir;
  const String file = dir.File("g.tdb");
  MakeDatabase(file, "table B\n field Data blob\n");
  {
    TFileStream f(file, fmOpenReadWrite);
    f.SetSize(kMaxFileSize - 100);
  }
  OpenTable t(file, "B");
  const int64_t size = t.fileIO.FileSize();
  EXPECT_EQ(DatabaseErrorOf([&] { Row(t.table).SetBlob("Data", "x").Append(); }),
            "Database file '" + file + "' cannot grow past 2 GB");
  EXPECT_EQ(t.fileIO.FileSize(), size);
  EXPECT_EQ(t.table.Header().RecordCount(), 0);
  t.fileIO.ReadTableHeader(0, const_cast<TTomeTableHeader&>(t.table.Header()));
  EXPECT_EQ(t.table.Header().ChangeStamp(), 0u);
}

}  // namespace
