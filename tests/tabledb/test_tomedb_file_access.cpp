// Opening database files (read-only, exclusive, in memory), the password
// check, and the byte lock between processes: its tries and pauses, one
// kind of taking for readers and writers alike, the header read that waits
// for it, six writers side by side, eight processes that connect and
// append at once, and reads of a file that others grow or cut short.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>
#include <thread>

#include "support/TestSupport.h"
#include "tabledb/TomeDBFileCheck.h"
#include "test_tomedb_file_util.h"

using namespace tomedb_test;
using testing_support::ChildProcess;
using testing_support::TempDir;

namespace {

constexpr char kAccessSchema[] = R"(
table T
  field Id autoinc
  field Key integer
  field Text string 16
  index ById Id unique
  index ByKey Key primary
)";

constexpr char kEncrypted[] = R"(
encrypt Twofish 1
password right
table T
  field Text string 16
)";

// Waits until the file exists (a child's signal), at most 60 s.
bool WaitForFile(const String& name) {
  for (int i = 0; i < 6000 && !os::FileExists(name); ++i) os::SleepMs(10);
  return os::FileExists(name);
}

int64_t ElapsedMs(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
}

TEST(TomeDBFileAccess, ReadOnlyFile) {
  TempDir dir;
  const String file = dir.File("ro.tdb");
  MakeDatabase(file, kAccessSchema);
  {
    OpenTable t(file, "T");
    Row(t.table).Set<int32_t>("Key", 1).SetText("Text", "one").Append();
  }
  ASSERT_TRUE(os::FileSetAttr(file, faReadOnly));
  OpenTable t(file, "T");  // read-only was not asked for
  EXPECT_TRUE(t.fileIO.FileIsReadOnly());
  Row row(t.table);
  row.Read(0, 0);
  EXPECT_EQ(row.Text("Text"), "one");
  EXPECT_EQ(DatabaseErrorOf([&] { Row(t.table).Set<int32_t>("Key", 2).Append(); }),
            "Cannot modify a read-only database");
  os::FileSetAttr(file, faNormal);
}

// A database stored behind other bytes (a program's own file) reads and
// grows at its base offset and leaves the bytes before it alone.
TEST(TomeDBFileAccess, DatabaseBehindABaseOffset) {
  TempDir dir;
  const String plain = dir.File("plain.tdb"), host = dir.File("host.bin"), out = dir.File("out.tdb");
  MakeDatabase(plain, kAccessSchema);
  const Bytes prefix(100, 0xA5);
  Bytes image = prefix;
  const Bytes database = FileBytes(plain);
  image.insert(image.end(), database.begin(), database.end());
  { TFileStream(host, fmCreate).WriteBuffer(image.data(), int64_t(image.size())); }
  {
    TTomeDBFileIO io(nullptr);
    io.Open(host, mtDisk, int32_t(prefix.size()), false, false);
    TTomeTableIO table(io, "T");
    table.Open();
    Row row(table);
    for (int32_t key : {7, 3})
      row.Set<int32_t>("Id", 0).Set<int32_t>("Key", key).SetText("Text", IntToStr(key)).Append();
    row.Read(2, 0);
    EXPECT_EQ(row.Text("Text"), "3");
  }
  const Bytes grown = FileBytes(host);
  ASSERT_GT(grown.size(), image.size());
  EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), grown.begin()));
  { TFileStream(out, fmCreate).WriteBuffer(grown.data() + prefix.size(), int64_t(grown.size() - prefix.size())); }
  EXPECT_TRUE(CheckTomeDatabase(out, "").empty());
  OpenTable t(out, "T");
  Row row(t.table);
  row.Read(2, 1);
  EXPECT_EQ(row.Get<int32_t>("Key"), 7);
  EXPECT_EQ(row.Get<int32_t>("Id"), 1);
}

TEST(TomeDBFileAccess, OpenFailures) {
  TempDir dir;
  const String file = dir.File("x.tdb");
  TTomeDBFileIO io(nullptr);
  EXPECT_EQ(DatabaseErrorOf([&] { io.Open(file, mtDisk, 0, false, false); }), "Cannot open file " + file);
  EXPECT_EQ(DatabaseErrorOf([&] { io.Open(":00G0", mtMemory, 0, false, false); }),
            "Invalid database name ':00G0'");
  MakeDatabase(file, "compress LZMA\ntable T\n field X integer\n");
  EXPECT_EQ(DatabaseErrorOf([&] { io.Open(file, mtDisk, 0, false, false); }),
            "Compression algorithm module 'LZMA' not found");
  EXPECT_FALSE(io.IsOpen());
  // Junk where a module's name belongs is damage, not a module to look for.
  using namespace std::string_view_literals;
  const struct {
    int32_t at;  // in the extension header
    std::string_view bytes;
    const char* error;
  } junk[] = {
      {0, "\x01\x00\xC3j\xC5`\x8E"sv, "the compression module's name is damaged"},
      {0, "\x01\x00\x00"sv, "the compression module's name is damaged"},
      {0, "\x01\x00ZL\x07IB"sv, "the compression module's name is damaged"},
      {35, "\x01\x00\xFF\xFE"sv, "the cipher module's name is damaged"},
  };
  for (const auto& j : junk) {
    MakeDatabase(file, kAccessSchema);
    PatchFile(file, kExtHeaderPos + j.at, j.bytes.data(), j.bytes.size());
    EXPECT_EQ(DatabaseErrorOf([&] { io.Open(file, mtDisk, 0, false, false); }),
              "Corrupt file '" + file + "': " + j.error)
        << j.at;
    EXPECT_FALSE(io.IsOpen());
  }
#ifdef _WIN32
  // Share modes are the system's: only Windows refuses a second opener.
  MakeDatabase(file, kAccessSchema);
  TTomeDBFileIO first(nullptr), second(nullptr);
  first.Open(file, mtDisk, 0, false, true);
  EXPECT_THROW(second.Open(file, mtDisk, 0, false, false), EFOpenError);
#endif
}

TEST(TomeDBFileAccess, MemoryMedium) {
  TMemoryStream memory;
  WriteTomeDatabase(memory, ParseTomeSchema(kAccessSchema));
  const uint32_t id = RegisterMemoryMedium(&memory);
  {
    TTomeDBFileIO io(nullptr);
    io.Open(MemoryMediumName(id), mtMemory, 0, false, false);
    TTomeTableIO table(io, "T");
    table.Open();
    Row(table).Set<int32_t>("Key", 5).SetText("Text", "in memory").Append();
    Row row(table);
    row.Read(0, 0);
    EXPECT_EQ(row.Text("Text"), "in memory");
    EXPECT_TRUE(io.IsFlushed());
  }
  UnregisterMemoryMedium(id);
  EXPECT_GT(memory.Size(), kFirstDataPos + 2 * kTableHeaderSize);
}

TEST(TomeDBFileAccess, PasswordCheck) {
  TempDir dir;
  const String plain = dir.File("plain.tdb"), secret = dir.File("secret.tdb");
  MakeDatabase(plain, kAccessSchema);
  MakeDatabase(secret, kEncrypted);
  TTomeDBFileIO closed(nullptr);
  EXPECT_FALSE(closed.CheckPassword(""));
  {
    TTomeDBFileIO io(nullptr);
    io.Open(plain, mtDisk, 0, false, false);
    EXPECT_TRUE(io.CheckPassword(""));
    EXPECT_TRUE(io.CheckPassword("anything"));
  }
  {
    OpenTable t(secret, "T", "right");
    Row(t.table).SetText("Text", "hidden").Append();
  }
  OpenTable t(secret, "T", "right");
  EXPECT_FALSE(t.fileIO.CheckPassword("wrong"));
  EXPECT_FALSE(t.fileIO.CheckPassword("Right"));
  Row row(t.table);
  row.Read(0, 0);
  EXPECT_EQ(row.Text("Text"), "hidden");  // the key stayed the right one
}

// --- Across processes ---------------------------------------------------------------

// Child: holds the byte lock from the moment it creates QE_TOMEDB_LOCKED
// until QE_TOMEDB_RELEASE exists.
TEST(TomeDBFileChild, HoldLock) {
  const String file = Env("QE_TOMEDB_FILE");
  if (file.empty()) GTEST_SKIP() << "runs as a child of the lock tests";
  TTomeDBFileIO io(nullptr);
  io.Open(file, mtDisk, 0, false, false);
  io.Lock();
  TFileStream(Env("QE_TOMEDB_LOCKED"), fmCreate);
  ASSERT_TRUE(WaitForFile(Env("QE_TOMEDB_RELEASE")));
  io.Unlock();
}

// A retry count of 2 fails after 3 tries and 2 pauses: with a wait time of
// 2000 ms, four seconds and not a third pause (the bound leaves a busy
// machine most of a pause for the tries themselves). A retry count of 0
// waits until the holder lets go.
TEST(TomeDBFileAccess, LockRetriesThenTimesOut) {
  TempDir dir;
  const String file = dir.File("l.tdb"), locked = dir.File("locked"), release = dir.File("release");
  MakeDatabase(file, kAccessSchema);
  TTomeDBFileIO io(nullptr);
  io.GetLockPolicy = [] { return TTomeLockPolicy{2, 2000}; };
  io.Open(file, mtDisk, 0, false, false);
  ChildProcess holder("TomeDBFileChild.HoldLock",
                      {"QE_TOMEDB_FILE=" + file, "QE_TOMEDB_LOCKED=" + locked, "QE_TOMEDB_RELEASE=" + release});
  ASSERT_TRUE(WaitForFile(locked));

  std::thread releaser;
  {
    TTomeDBFileIO waiting(nullptr);
    waiting.GetLockPolicy = [] { return TTomeLockPolicy{0, 20}; };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(DatabaseErrorOf([&] { io.Lock(); }), "Wait for unlock time out");
    const int64_t elapsed = ElapsedMs(start);
    EXPECT_GE(elapsed, 4000);
    EXPECT_LT(elapsed, 6000);

    releaser = std::thread([&] {
      os::SleepMs(300);
      TFileStream(release, fmCreate);
    });
    // On systems with mandatory locks the header cannot be read while the
    // lock is held; the open waits for it as a lock would.
    waiting.Open(file, mtDisk, 0, false, false);
    waiting.Lock();  // no limit: granted once the holder lets go
    waiting.Unlock();
  }
  releaser.join();
  EXPECT_EQ(holder.Wait(), 0);
}

// There is one kind of taking: a holder keeps out every other, a file
// opened read-only too, and nothing but byte 1 is locked (the bytes after
// the file header stay free).
TEST(TomeDBFileAccess, OneTakingKeepsOutReadersAndWriters) {
  TempDir dir;
  const String file = dir.File("s.tdb");
  MakeDatabase(file, kAccessSchema);
  for (const bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly);
    const String locked = dir.File(readOnly ? "locked1" : "locked0");
    const String release = dir.File(readOnly ? "release1" : "release0");
    TTomeDBFileIO io(nullptr);
    io.GetLockPolicy = [] { return TTomeLockPolicy{1, 30}; };
    io.Open(file, mtDisk, 0, readOnly, false);
    ChildProcess holder("TomeDBFileChild.HoldLock",
                        {"QE_TOMEDB_FILE=" + file, "QE_TOMEDB_LOCKED=" + locked, "QE_TOMEDB_RELEASE=" + release});
    ASSERT_TRUE(WaitForFile(locked));
    EXPECT_EQ(DatabaseErrorOf([&] { io.Lock(); }), "Wait for unlock time out");
    TFileStream probe(file, fmOpenRead | fmShareDenyNone);
    for (const int64_t offset : {0, 2, 12})
      EXPECT_TRUE(os::FileLockRange(probe.Handle(), offset, 1)) << "offset " << offset;
    TFileStream(release, fmCreate);
    EXPECT_EQ(holder.Wait(), 0);
  }
}

// The lock is taken once for each table-level operation: a load (which
// reads every index order), a record read, an append, a modify and a
// delete, with a write's key searches (its unique
// checks and its key's place in each order) inside that one taking. A key
// search on its own takes none: while another process holds the lock it
// still finds its key, where a record read and an append time out and
// write nothing.
TEST(TomeDBFileAccess, TheLockIsTakenOncePerTableOperation) {
  TempDir dir;
  const String file = dir.File("k.tdb"), locked = dir.File("locked"), release = dir.File("release");
  MakeDatabase(file, kAccessSchema);
  int takings = 0;
  TTomeDBFileIO io(nullptr);
  io.GetLockPolicy = [&] {
    ++takings;
    return TTomeLockPolicy{1, 1};
  };
  io.Open(file, mtDisk, 0, false, false);
  TTomeTableIO table(io, "T");
  table.Open();
  for (const int32_t k : {30, 10, 20, 50, 40}) Row(table).Set<int32_t>("Key", k).SetText("Text", IntToStr(k)).Append();
  const TPositionList& byKey = table.IndexList(2);
  Row key(table), edited(table);
  key.Set<int32_t>("Key", 40);
  edited.Read(0, 0);
  edited.Set<int32_t>("Key", 5);  // moves to the front of ByKey
  int side = 0;
  const struct {
    const char* operation;
    std::function<void()> run;
    int takings;
  } cases[] = {
      {"load, with every order",
       [&] {
         TTomeTableIO loaded(io, "T");
         loaded.Open();
         loaded.IndexList(1);
         loaded.IndexList(2);
       },
       1},
      {"key search", [&] { table.SearchKey(key.Buffers(), byKey, false, 0, side, 1); }, 0},
      {"bounded key search", [&] { table.SearchKeyBound(key.Buffers(), byKey, false, 0, side, true, 1); }, 0},
      {"record read", [&] { Row(table).Read(2, 3); }, 1},
      {"append", [&] { Row(table).Set<int32_t>("Key", 35).Append(); }, 1},
      {"modify", [&] { table.ModifyRecord(edited.Buffers(), 0, nullptr, nullptr, false); }, 1},
      {"delete", [&] { table.DeleteRecord(1, false); }, 1},
  };
  for (const auto& c : cases) {
    takings = 0;
    c.run();
    EXPECT_EQ(takings, c.takings) << c.operation;
  }
  std::vector<int32_t> keys;
  for (int i = 0; i < int(byKey.size()); ++i) {
    Row row(table);
    row.Read(2, i);
    keys.push_back(row.Get<int32_t>("Key"));
  }
  EXPECT_EQ(keys, (std::vector<int32_t>{5, 20, 35, 40, 50}));

  const Bytes before = FileBytes(file);
  ChildProcess holder("TomeDBFileChild.HoldLock",
                      {"QE_TOMEDB_FILE=" + file, "QE_TOMEDB_LOCKED=" + locked, "QE_TOMEDB_RELEASE=" + release});
  ASSERT_TRUE(WaitForFile(locked));
  String searchError;
  int found = -1;
  try {
    found = table.SearchKey(key.Buffers(), byKey, false, 0, side, 1);
  } catch (const Exception& e) {
    searchError = e.Message();
  }
  EXPECT_EQ(searchError, "");
  EXPECT_EQ(side, 0);
  if (found >= 0) {
    EXPECT_EQ(byKey.at(size_t(found)).RecNo, 4);  // the fifth record appended, key 40
  }
  EXPECT_EQ(DatabaseErrorOf([&] { Row(table).Read(2, 0); }), "Wait for unlock time out");
  EXPECT_EQ(DatabaseErrorOf([&] { Row(table).Set<int32_t>("Key", 60).Append(); }), "Wait for unlock time out");
  TFileStream(release, fmCreate);
  EXPECT_EQ(holder.Wait(), 0);
  EXPECT_EQ(FileBytes(file), before);
}

// The writers' table: a Twofish CFB8 memo of 200 bytes makes each append
// hold the lock long enough for the others to wait for it.
constexpr char kWriters[] = R"(
encrypt Twofish 2
password pw
table T
  field Id autoinc
  field Key integer
  field Text string 16
  field Memo memo
  index ById Id unique
  index ByKey Key primary
)";

// The writers wait for the lock without a limit: how long a turn takes is
// the machine's load as much as the lock's (a loaded machine leaves a
// holder without a processor for seconds), so these tests check that every
// row arrives once and the file stays sound, and the benchmark beside
// SQLite (bench/tabledb_sqlite.sh) that six writers finish with the
// default wait.
constexpr TTomeLockPolicy kWaitWithoutLimit{0, 100};

// Child: appends QE_TOMEDB_ROWS rows with keys QE_TOMEDB_BASE + i.
TEST(TomeDBFileChild, AppendRows) {
  const String file = Env("QE_TOMEDB_FILE");
  if (file.empty()) GTEST_SKIP() << "runs as a child of the concurrency test";
  const int32_t base = StrToInt(Env("QE_TOMEDB_BASE")), rows = StrToInt(Env("QE_TOMEDB_ROWS"));
  TTomeDBFileIO io(nullptr);
  io.GetLockPolicy = [] { return kWaitWithoutLimit; };
  io.Open(file, mtDisk, 0, false, false);
  ASSERT_TRUE(io.CheckPassword("pw"));
  TTomeTableIO table(io, "T");
  table.Open();
  Row row(table);
  const String memo(200, 'm');
  for (int32_t i = 0; i < rows; ++i) {
    row.Set<int32_t>("Id", 0).Set<int32_t>("Key", base + i).SetText("Text", IntToStr(base + i)).SetBlob("Memo", memo);
    row.Append();
  }
}

// Child: QE_TOMEDB_ROUNDS times opens the file, appends one row with key
// QE_TOMEDB_BASE + round, and closes it again.
TEST(TomeDBFileChild, ConnectAndAppend) {
  const String file = Env("QE_TOMEDB_FILE");
  if (file.empty()) GTEST_SKIP() << "runs as a child of the connect test";
  const int32_t base = StrToInt(Env("QE_TOMEDB_BASE")), rounds = StrToInt(Env("QE_TOMEDB_ROUNDS"));
  for (int32_t i = 0; i < rounds; ++i) {
    TTomeDBFileIO io(nullptr);
    io.GetLockPolicy = [] { return kWaitWithoutLimit; };
    io.Open(file, mtDisk, 0, false, false);
    ASSERT_TRUE(io.CheckPassword("pw"));
    TTomeTableIO table(io, "T");
    table.Open();
    Row(table).Set<int32_t>("Key", base + i).SetText("Text", IntToStr(base + i)).SetBlob("Memo", "m").Append();
  }
}

// Child: QE_TOMEDB_ROUNDS times loads the table and reads every row it
// holds then, each of which must be whole while writers append.
TEST(TomeDBFileChild, ReadRows) {
  const String file = Env("QE_TOMEDB_FILE");
  if (file.empty()) GTEST_SKIP() << "runs as a child of the concurrency test";
  const int32_t rounds = StrToInt(Env("QE_TOMEDB_ROUNDS"));
  TTomeDBFileIO io(nullptr);
  io.GetLockPolicy = [] { return kWaitWithoutLimit; };
  io.Open(file, mtDisk, 0, true, false);
  ASSERT_TRUE(io.CheckPassword("pw"));
  for (int32_t i = 0; i < rounds; ++i) {
    TTomeTableIO table(io, "T");
    table.Open();
    Row row(table);
    const int count = int(table.IndexList(0).size());
    for (int k = 0; k < count; ++k) {
      row.Read(0, k);
      ASSERT_EQ(row.Text("Text"), IntToStr(row.Get<int32_t>("Key")));
      ASSERT_EQ(row.Blob("Memo"), String(200, 'm'));
    }
  }
}

// Each child appends its rows with keys base + i (beside readers that read
// what is there); afterwards the file is sound and holds every row once,
// numbered 1..rows.
void RunWriters(const char* child, const char* countVariable, int writers, int rows, int readers = 0) {
  TempDir dir;
  const String file = dir.File("c.tdb");
  MakeDatabase(file, kWriters);
  {
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (int r = 0; r < readers; ++r)
      children.push_back(std::make_unique<ChildProcess>(
          "TomeDBFileChild.ReadRows", std::vector<std::string>{"QE_TOMEDB_FILE=" + file, "QE_TOMEDB_ROUNDS=8"}));
    for (int w = 0; w < writers; ++w)
      children.push_back(std::make_unique<ChildProcess>(
          child, std::vector<std::string>{"QE_TOMEDB_FILE=" + file, "QE_TOMEDB_BASE=" + IntToStr(w * 100000),
                                          String(countVariable) + "=" + IntToStr(rows)}));
    for (auto& c : children) EXPECT_EQ(c->Wait(), 0);
  }
  EXPECT_EQ(CheckTomeDatabase(file, "pw"), std::vector<String>{});
  OpenTable t(file, "T", "pw");
  ASSERT_EQ(t.table.IndexList(0).size(), size_t(writers * rows));
  EXPECT_EQ(t.table.Header().AutoIncCounter(), writers * rows);
  std::set<int32_t> ids, keys;
  Row row(t.table);
  for (int i = 0; i < writers * rows; ++i) {
    row.Read(0, i);
    ids.insert(row.Get<int32_t>("Id"));
    keys.insert(row.Get<int32_t>("Key"));
    ASSERT_EQ(row.Text("Text"), IntToStr(row.Get<int32_t>("Key")));
  }
  EXPECT_EQ(ids.size(), size_t(writers * rows));
  EXPECT_EQ(*ids.begin(), 1);
  EXPECT_EQ(*ids.rbegin(), writers * rows);
  EXPECT_EQ(keys.size(), size_t(writers * rows));
}

// Six writers append while two readers read: every row arrives once.
// QE_TOMEDB_WRITER_ROWS sets the rows per writer (the soak script runs
// 8000).
TEST(TomeDBFileAccess, SixWritersAppendEveryRowOnce) {
  const String rows = Env("QE_TOMEDB_WRITER_ROWS");
  RunWriters("TomeDBFileChild.AppendRows", "QE_TOMEDB_ROWS", 6, rows.empty() ? 400 : StrToInt(rows), 2);
}

// A process that opens the file while others append reads the table
// headers under the lock, so it never sees one that points past what the
// writer has written so far.
TEST(TomeDBFileAccess, EightProcessesConnectAndAppendAtOnce) {
  RunWriters("TomeDBFileChild.ConnectAndAppend", "QE_TOMEDB_ROUNDS", 8, 60);
}

// The position in list listNo of the record with the key (ByKey), found
// by a key search; -1 when the key is not there.
int FindKey(TTomeTableIO& table, int32_t k) {
  Row key(table);
  key.Set<int32_t>("Key", k);
  int side = 0;
  const int p = table.SearchKey(key.Buffers(), table.IndexList(2), false, 0, side, 1);
  return side == 0 ? p : -1;
}

// Reads read the file's bytes as they are at that moment, where the file
// grew since it was opened too: the rows another process appended are
// found by key and read once the table takes them in, and a record that
// another file object rewrote reads with its new text at once.
TEST(TomeDBFileAccess, ReadsSeeWhatOtherWritersWrote) {
  TempDir dir;
  const String file = dir.File("v.tdb");
  MakeDatabase(file, kWriters);
  OpenTable t(file, "T", "pw");
  Row(t.table).Set<int32_t>("Key", 1).SetText("Text", "1").SetBlob("Memo", String(200, 'm')).Append();
  Row row(t.table);
  row.Read(0, 0);
  const int64_t opened = os::FileSizeByName(file);
  {
    ChildProcess writer("TomeDBFileChild.AppendRows",
                        {"QE_TOMEDB_FILE=" + file, "QE_TOMEDB_BASE=1000", "QE_TOMEDB_ROWS=300"});
    EXPECT_EQ(writer.Wait(), 0);
  }
  ASSERT_GT(os::FileSizeByName(file), opened + 64 * 1024);
  t.table.Refresh();
  ASSERT_EQ(t.table.IndexList(0).size(), size_t(301));
  for (const int32_t k : {1000, 1150, 1299}) {
    const int p = FindKey(t.table, k);
    ASSERT_GE(p, 0) << k;
    row.Read(2, p);
    EXPECT_EQ(row.Text("Text"), IntToStr(k));
    EXPECT_EQ(row.Blob("Memo"), String(200, 'm'));
  }
  {
    OpenTable other(file, "T", "pw");
    const int p = FindKey(other.table, 1150);
    ASSERT_GE(p, 0);
    Row edited(other.table);
    edited.Read(2, p);
    edited.SetText("Text", "rewritten");
    other.table.ModifyRecord(edited.Buffers(), other.table.NaturalPosition(other.table.IndexList(2), p), nullptr,
                             nullptr, false);
  }
  row.Read(2, FindKey(t.table, 1150));
  EXPECT_EQ(row.Text("Text"), "rewritten");
}

// A file that another program cuts short under a reader fails the
// reader's reads of what lay past its new end as a short read fails them,
// record reads and key probes alike, and reads what it still holds as
// before; it never brings the process down, and never reads bytes the file
// no longer holds as zeros (a cut that ends inside a page of the system's).
// Each cut is undone before the next one; the reader stays open across all.
TEST(TomeDBFileAccess, AFileCutShortFailsTheReadsPastItsEnd) {
  TempDir dir;
  const String file = dir.File("cut.tdb");
  MakeDatabase(file, kAccessSchema);
  OpenTable t(file, "T");
  constexpr int32_t kRows = 3000;
  for (int32_t k = 0; k < kRows; ++k) Row(t.table).Set<int32_t>("Key", k).SetText("Text", IntToStr(k)).Append();
  Row row(t.table);
  row.Read(0, kRows - 1);
  ASSERT_EQ(FindKey(t.table, kRows - 1), kRows - 1);
  const Bytes whole = FileBytes(file);
  const int64_t size = int64_t(whole.size());
  const TPositionList& natural = t.table.IndexList(0);
  const int64_t recordSize = t.table.RecordSize();
  const int64_t keyAt = t.table.FieldOffsets()[size_t(row.Field("Key"))];
  const struct {
    const char* what;
    int64_t newSize;
  } cuts[] = {
      {"one byte", size - 1},
      {"35 bytes", size - 35},
      {"5,000 bytes", size - 5000},
      {"to a 4 KiB boundary", (size - 200) & ~int64_t(0xFFF)},
      {"one byte past a 4 KiB boundary", ((size - 200) & ~int64_t(0xFFF)) + 1},
      {"to half, at a 64 KiB boundary", (size / 2) & ~int64_t(0xFFFF)},
  };
  TFileStream other(file, fmOpenReadWrite | fmShareDenyNone);
  for (const auto& cut : cuts) {
    SCOPED_TRACE(cut.what);
    ASSERT_TRUE(os::FileSetSize(other.Handle(), cut.newSize));
    // The last records in the file, and one that lies before every cut.
    for (int32_t k : {0, kRows - 300, kRows - 200, kRows - 100, kRows - 60, kRows - 3, kRows - 2, kRows - 1}) {
      SCOPED_TRACE(k);
      const int64_t at = natural[size_t(k)].DataPos;
      if (at + recordSize > cut.newSize) {
        EXPECT_THROW(row.Read(0, k), EReadError);
      } else {
        row.Read(0, k);
        EXPECT_EQ(row.Get<int32_t>("Key"), k);
        EXPECT_EQ(row.Text("Text"), IntToStr(k));
      }
      if (at + keyAt + 4 > cut.newSize) {
        EXPECT_THROW(FindKey(t.table, k), EReadError);
      } else if (natural.back().DataPos + keyAt + 4 <= cut.newSize) {
        EXPECT_EQ(FindKey(t.table, k), k);  // every probe the search can make lies in the file
      }
    }
    ASSERT_EQ(os::FileWriteAt(other.Handle(), cut.newSize, whole.data() + cut.newSize, size - cut.newSize),
              size - cut.newSize);
  }
}

// A file that another program cuts short while a writer holds the lock,
// below the last records that the writer's key search reads next, fails
// the append as a short read of those records fails it, before the record
// is committed: once the bytes are back the table holds what it held, and
// the writer appends again.
TEST(TomeDBFileAccess, AFileCutShortUnderAnAppendFailsIt) {
  TempDir dir;
  const String file = dir.File("cut.tdb");
  MakeDatabase(file, kAccessSchema);
  OpenTable t(file, "T");
  constexpr int32_t kRows = 300;
  for (int32_t k = 0; k < kRows; ++k) Row(t.table).Set<int32_t>("Key", k).SetText("Text", IntToStr(k)).Append();
  const Bytes whole = FileBytes(file);
  const int64_t lastRecord = t.table.IndexList(0).back().DataPos;
  TFileStream other(file, fmOpenReadWrite | fmShareDenyNone);
  Row row(t.table);
  row.Set<int32_t>("Key", kRows).SetText("Text", "new");
  bool cut = false;
  // Called once the first index (ById) has its place: the search of the
  // second (ByKey, the new key above every other) then reads the last
  // records, one of them cut in two.
  const TAppendCallback cutter = [&](TObject*, int index, int, const TRecordPosition&) {
    if (index != 0) return;
    ASSERT_TRUE(os::FileSetSize(other.Handle(), lastRecord + 1));
    cut = true;
  };
  EXPECT_THROW(t.table.AppendRecord(row.Buffers(), false, cutter, nullptr), EReadError);
  EXPECT_TRUE(cut);
  ASSERT_EQ(os::FileWriteAt(other.Handle(), lastRecord + 1, whole.data() + lastRecord + 1,
                            int64_t(whole.size()) - lastRecord - 1),
            int64_t(whole.size()) - lastRecord - 1);
  {
    OpenTable fresh(file, "T");
    EXPECT_EQ(fresh.table.Header().RecordCount(), kRows);
  }
  row.Append();
  EXPECT_TRUE(CheckTomeDatabase(file, "").empty());
  OpenTable fresh(file, "T");
  ASSERT_EQ(fresh.table.IndexList(2).size(), size_t(kRows + 1));
  Row read(fresh.table);
  read.Read(2, kRows);
  EXPECT_EQ(read.Get<int32_t>("Key"), kRows);
  EXPECT_EQ(read.Text("Text"), "new");
}

// What writes change of a table header (counters, tab positions, heads)
// is read again as the file holds it after another writer's append and
// modify, byte for byte as the file's own bytes; unchanged, it reads as
// the same.
TEST(TomeDBFileAccess, ATablesCountersReadAsTheFileHoldsThem) {
  TempDir dir;
  const String file = dir.File("counters.tdb");
  MakeDatabase(file, kAccessSchema);
  OpenTable reader(file, "T");
  TTomeTableHeader header;
  reader.fileIO.ReadTableHeader(0, header);
  EXPECT_TRUE(reader.fileIO.ReadTableCounters(0, header));
  const auto fileHeader = [&] {
    const Bytes bytes = FileBytes(file);
    const size_t at = size_t(reader.fileIO.TableDirectory().TablePos(0));
    return Bytes(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + kTableHeaderSize));
  };
  OpenTable writer(file, "T");
  for (const int32_t key : {5, 3, 9}) Row(writer.table).Set<int32_t>("Key", key).Append();
  EXPECT_FALSE(reader.fileIO.ReadTableCounters(0, header));
  EXPECT_EQ(Bytes(header.Image.begin(), header.Image.end()), fileHeader());
  EXPECT_EQ(header.RecordCount(), 3);
  EXPECT_EQ(header.Head(1), 1);  // ByKey: record 1 (Key 3) first
  EXPECT_TRUE(reader.fileIO.ReadTableCounters(0, header));
  Row moved(writer.table);
  moved.Read(0, 2);
  moved.Set<int32_t>("Key", 1);
  writer.table.ModifyRecord(moved.Buffers(), 2, nullptr, nullptr, false);
  EXPECT_FALSE(reader.fileIO.ReadTableCounters(0, header));
  EXPECT_EQ(Bytes(header.Image.begin(), header.Image.end()), fileHeader());
  EXPECT_EQ(header.Head(1), 2);
}

// A file opened for reading only takes the lock that its handle can hold,
// which keeps every other holder out as a writer's does.
TEST(TomeDBFileAccess, AReadOnlyFileTakesTheLockItsHandleAllows) {
  TempDir dir;
  const String file = dir.File("r.tdb");
  MakeDatabase(file, kAccessSchema);
  TTomeDBFileIO io(nullptr);
  io.GetLockPolicy = [] { return TTomeLockPolicy{1, 1}; };
  io.Open(file, mtDisk, 0, true, false);
  TFileStream writer(file, fmOpenReadWrite | fmShareDenyNone);
  io.Lock();
  EXPECT_FALSE(os::FileLockRange(writer.Handle(), 1, 1));
  io.Unlock();
  ASSERT_TRUE(os::FileLockRange(writer.Handle(), 1, 1));
  EXPECT_EQ(DatabaseErrorOf([&] { io.Lock(); }), "Wait for unlock time out");
  os::FileUnlockRange(writer.Handle(), 1, 1);
}

}  // namespace
