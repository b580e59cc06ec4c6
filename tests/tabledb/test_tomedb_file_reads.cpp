// Reads of a database file: each read reads the file, a record read reads
// no table header, and collected writes reach the file together or not at
// all.
#include "support/TestSupport.h"
#include "tabledb/TomeDBFileCheck.h"
#include "test_tomedb_file_util.h"

using namespace tomedb_test;
using testing_support::TempDir;

namespace {

// A record read takes the lock and reads the record alone: a table header
// that another program damaged after the load leaves record reads as they
// were, while a write, which reads the header to take in other writers'
// changes, refuses the file.
TEST(TomeDBFileReads, ARecordReadReadsNoTableHeader) {
  TempDir dir;
  const String file = dir.File("h.tdb");
  MakeDatabase(file, kItems);
  OpenTable t(file, "Items");
  for (int i = 0; i < 3; ++i) Row(t.table).SetText("Name", "n" + IntToStr(i)).Set<int32_t>("Qty", i).Append();
  const int64_t headerAt = t.fileIO.TableDirectory().TablePos(t.table.TableIndex());
  PatchInt32(file, headerAt + kThRecordTabPos, int32_t(t.fileIO.FileSize()) + 100000);

  Row r(t.table);
  r.Read(1, 2);
  EXPECT_EQ(r.Text("Name"), "n2");
  EXPECT_EQ(r.Get<int32_t>("Qty"), 2);
  const Bytes before = FileBytes(file);
  EXPECT_NE(DatabaseErrorOf([&] { Row(t.table).SetText("Name", "n3").Append(); }), "");
  EXPECT_EQ(FileBytes(file), before);
}

// Items named b, d, f, h and j; the text index and the name's place in a
// record.
struct LetteredItems {
  LetteredItems() {
    for (const char* name : {"b", "d", "f", "h", "j"}) Row(t.table).SetText("Name", name).Append();
  }
  TempDir dir;
  String file = dir.File("l.tdb");
  bool made = (MakeDatabase(file, kItems), true);
  OpenTable t{file, "Items"};
  int byName = FindDefIndex(t.table.IndexDefs(), "ByName");
  int nameAt = t.table.FieldOffsets()[size_t(FindDefIndex(t.table.FieldDefs(), "Name"))];
};

// Every probe of a key search reads its record from the file, also under
// one taking of the lock for a write, where a write's searches run: a key
// rewritten in place between two searches is found where it now is.
TEST(TomeDBFileReads, EveryProbeReadsItsRecordFromTheFile) {
  LetteredItems items;
  OpenTable& t = items.t;
  const TPositionList& order = t.table.IndexList(items.byName + 1);
  Row key(t.table);
  key.SetText("Name", "e");
  t.table.BeginWrite();
  int side = 0;
  EXPECT_EQ(t.table.SearchKey(key.Buffers(), order, false, 0, side, items.byName), 1);
  EXPECT_EQ(side, 1);  // behind "d"
  PatchFile(items.file, int64_t(order[1].DataPos) + items.nameAt, "e", 1);
  EXPECT_EQ(t.table.SearchKey(key.Buffers(), order, false, 0, side, items.byName), 1);
  EXPECT_EQ(side, 0);
  t.table.EndWrite();
}

// Each index's place for a new record is searched as the record goes into
// that index, after the first call of the append callback: a key that
// changed in the file by then is found as it now is, and the new key goes
// behind it.
TEST(TomeDBFileReads, AnAppendSearchesEachPlaceAsTheRecordGoesIn) {
  LetteredItems items;
  OpenTable& t = items.t;
  std::vector<std::pair<int, int>> calls;
  Row e(t.table);
  e.SetText("Name", "e");
  t.table.AppendRecord(
      e.Buffers(), false,
      [&](TObject*, int j, int position, const TRecordPosition&) {
        calls.emplace_back(j, position);
        if (j == -1)  // "f" becomes "e"
          PatchFile(items.file, int64_t(t.table.IndexList(items.byName + 1)[2].DataPos) + items.nameAt, "e", 1);
      },
      nullptr);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{-1, -1}, {0, 5}, {1, 3}}));
  Row r(t.table);
  String names;
  for (int i = 0; i < 6; ++i) {
    r.Read(items.byName + 1, i);
    names += r.Text("Name");
  }
  EXPECT_EQ(names, "bdeehj");
  EXPECT_TRUE(CheckTomeDatabase(items.file, "").empty());
}

// Another file object stands for another process: its modify of a value
// that no index holds is seen by the next read, and so is a value
// rewritten in place by a writer that leaves the table header as it is.
TEST(TomeDBFileReads, ReadsSeeAnotherWritersChanges) {
  TempDir dir;
  const String file = dir.File("two.tdb");
  MakeDatabase(file, kItems);
  OpenTable a(file, "Items"), b(file, "Items");
  for (int i = 0; i < 3; ++i) Row(a.table).SetText("Name", "n" + IntToStr(i)).Set<int32_t>("Qty", i).Append();
  Row ra(a.table);
  ra.Read(0, 1);
  EXPECT_EQ(ra.Get<int32_t>("Qty"), 1);

  Row(b.table).SetText("Name", "n3").Set<int32_t>("Qty", 3).Append();  // b takes in a's records
  Row rb(b.table);
  rb.Read(0, 1);
  rb.Set<int32_t>("Qty", 77);
  b.table.ModifyRecord(rb.Buffers(), 1, nullptr, nullptr, false);
  ra.Read(0, 1);
  EXPECT_EQ(ra.Get<int32_t>("Qty"), 77);
  const int qty = FindDefIndex(a.table.FieldDefs(), "Qty");
  PatchInt32(file, int64_t(a.table.RecordTab().DataPos(1)) + a.table.FieldOffsets()[size_t(qty)], 78);
  ra.Read(0, 1);
  EXPECT_EQ(ra.Get<int32_t>("Qty"), 78);
  // a's next append takes in b's record.
  Row(a.table).SetText("Name", "n4").Set<int32_t>("Qty", 4).Append();
  ra.Read(0, 3);
  EXPECT_EQ(ra.Text("Name"), "n3");
  EXPECT_TRUE(CheckTomeDatabase(file, "").empty());
}

}  // namespace

namespace {

String FileText(const String& file, int64_t position, size_t count) {
  const Bytes bytes = FileBytes(file);
  return String(reinterpret_cast<const char*>(bytes.data()) + position, count);
}

// Collected writes reach the file only when issued (or when a read needs
// them), in one piece where they touch, the later of two overlapping ones
// winning; released with the lock unissued, they are dropped.
TEST(TomeDBFileReads, CollectedWritesIssueTogetherOrDropWithTheLock) {
  TempDir dir;
  const String file = dir.File("w.tdb");
  MakeDatabase(file, kItems);
  TTomeDBFileIO io(nullptr);
  io.Open(file, mtDisk, 0, false, false);
  const int64_t at = io.FileSize();
  const String blank(16, '.');
  io.WriteBuffer(blank.data(), at, 16);

  io.Lock();
  io.CollectWrites();
  io.WriteBuffer("xxxx", at + 10, 4);
  io.WriteBuffer("aaaa", at, 4);
  io.WriteBuffer("bb", at + 1, 2);    // later, over the first
  io.WriteBuffer("cc", at + 4, 2);    // touching it
  io.WriteBuffer("yyyy", at + 8, 4);  // later, over the first one's start
  EXPECT_EQ(io.FileSize(), at + 16);
  EXPECT_EQ(FileText(file, at, 16), blank);
  io.IssueWrites();
  EXPECT_EQ(FileText(file, at, 16), "abbacc..yyyyxx..");

  io.CollectWrites();
  io.WriteBuffer("r", at, 1);
  char read[2];
  io.ReadBuffer(read, at, 2);  // a read sees what was collected before it
  EXPECT_EQ(String(read, 2), "rb");
  EXPECT_EQ(FileText(file, at, 2), "rb");
  io.IssueWrites();

  const Bytes before = FileBytes(file);
  io.CollectWrites();
  io.WriteBuffer("zz", at, 2);
  io.WriteBuffer("zz", at + 20, 2);  // past the end
  io.Unlock();                       // as an operation that failed half-way
  EXPECT_EQ(FileBytes(file), before);
  io.Lock();
  EXPECT_EQ(io.FileSize(), at + 16);
  EXPECT_EQ(FileText(file, at, 4), "rbba");
  io.Unlock();
}

}  // namespace
