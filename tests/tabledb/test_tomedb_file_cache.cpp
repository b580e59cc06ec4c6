// Reads through the file's read cache: cached bytes serve reads only while
// the cache is on, our own writes update them, and every taking of the lock
// empties them.
#include "support/TestSupport.h"
#include "tabledb/TomeDBFileCheck.h"
#include "test_tomedb_file_util.h"

using namespace tomedb_test;
using testing_support::TempDir;

namespace {

constexpr char kItems[] = R"(
table Items
  field Id autoinc
  field Name string 20
  field Qty integer
  index PK Id primary unique
  index ByName Name
)";

// count bytes at position, read through one of the file's read paths.
String ReadText(TTomeDBFileIO& io, int64_t position, int64_t count,
                void (TTomeDBFileIO::*read)(void*, int64_t, int64_t) = &TTomeDBFileIO::ReadStored) {
  String text(size_t(count), '\0');
  (io.*read)(text.data(), position, count);
  return text;
}

TEST(TomeDBFileCache, CachedBytesServeReadsOnlyWhileOnAndFollowOurWrites) {
  TempDir dir;
  const String file = dir.File("c.tdb");
  MakeDatabase(file, kItems);
  TTomeDBFileIO io(nullptr);
  io.Open(file, mtDisk, 0, false, false);
  // A spot that spans two cache blocks, past everything the file holds.
  const int64_t block = TTomeDBReadCache::kBlockSize;
  const int64_t at = (io.FileSize() / block + 2) * block - 3;
  const String first(8, 'a');
  io.WriteBuffer(first.data(), at, 8);

  io.SetReadCacheEnabled(true);
  EXPECT_EQ(ReadText(io, at, 8), first);
  PatchFile(file, at, "bbbbbbbb", 8);  // behind the cache's back
  EXPECT_EQ(ReadText(io, at, 8), first);
  io.SetReadCacheEnabled(false);
  EXPECT_EQ(ReadText(io, at, 8), "bbbbbbbb");

  io.SetReadCacheEnabled(true);
  io.WriteBuffer("cc", at + 2, 2);  // our own write, across the block edge
  EXPECT_EQ(ReadText(io, at, 8), "aaccaaaa");
  // The file grows past the cached tail: the tail block is read again.
  PatchFile(file, at + 8, "dd", 2);
  EXPECT_EQ(ReadText(io, at + 6, 4), "bbdd");
  io.ClearReadCache();
  EXPECT_EQ(ReadText(io, at, 10), "bbccbbbbdd");
  // Past the end a cached read fails as a direct one does.
  char buffer[4];
  EXPECT_ANY_THROW(io.ReadStored(buffer, at + 8, 4));
  EXPECT_ANY_THROW(io.ReadBuffer(buffer, at + 8, 4));
}

// Another file object stands for another process: its modify of a value
// that no index holds is seen by the next read, and so is a value
// rewritten in place by a writer that leaves the table header as it is.
TEST(TomeDBFileCache, ReadsSeeAnotherWritersChanges) {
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
// winning; released with the lock unissued, they are dropped from the file
// and from the cache alike.
TEST(TomeDBFileCache, CollectedWritesIssueTogetherOrDropWithTheLock) {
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
  io.SetReadCacheEnabled(true);
  EXPECT_EQ(ReadText(io, at, 4), "rbba");  // cached now
  io.CollectWrites();
  io.WriteBuffer("zz", at, 2);
  io.WriteBuffer("zz", at + 20, 2);  // past the end
  io.Unlock();                       // as an operation that failed half-way
  EXPECT_EQ(FileBytes(file), before);
  io.Lock();
  EXPECT_EQ(io.FileSize(), at + 16);
  io.SetReadCacheEnabled(true);
  EXPECT_EQ(ReadText(io, at, 4), "rbba");
  io.Unlock();
}

}  // namespace
