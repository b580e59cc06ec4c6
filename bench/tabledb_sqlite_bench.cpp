// The table database against SQLite in one run. SQLite is used through its
// C API as a program uses it: a connection, prepared statements with bound
// values, each stepped and reset (the same program, started with a side's
// name, plays either side of the whole-process runs).
//   append  ROWS rows, one by one through a table data set, to a table with
//           two indexes (the primary key and a text index); SQLite inserts
//           the same rows in one transaction into a table with the same two
//           indexes. For comparison, also SQLite with each row its own
//           transaction (synchronous OFF), which is what a post promises.
//           The scan table's SCAN_ROWS rows are appended the same way and
//           timed too: SCAN_ROWS rows may cost at most 1.1x their share of
//           ROWS rows' time (11x for 1M against 100k). Each size is appended
//           three times, in turns, and the medians compared: on a shared
//           machine one run of the small size lasts about as long as a
//           moment of load, which would decide the ratio alone.
//   scan    a filtered full scan of SCAN_ROWS rows (a comparison and a
//           LIKE) through the data set's filter, against SQLite's
//           SELECT count(*) ... WHERE on the same rows; medians of five in
//           turns.
//   walk    every row of the scan table with First and Next, reading two
//           fields of each, and the rows the filter keeps the same way,
//           against SQLite stepping the same query and reading the same
//           two columns of each row; both timed as whole processes (open,
//           filter and walk), medians of five started in turns. Beside
//           them the walk's floor: a process that loads the table as ours
//           does, then makes exactly the calls a record read makes (the
//           lock with the session's tries, one read of the record, each
//           field decoded under the codec lock, the unlock) for every row
//           in the same order. Targets: within 1.15x the floor, within 8x
//           SQLite.
//   lookup  LOOKUPS primary-key Locates of random rows of the scan table,
//           against SQLite's lookups by id, each statement its own
//           transaction (autocommit); both timed as whole processes (open
//           and lookups), medians of five started in turns. Target: within
//           2.5x. Then the same rows by name through the text index, and
//           the peak memory of both kinds of lookup process (target: 32 MiB).
//           Beside each the lookups' floor: a process that loads the table
//           as ours does, then makes exactly the calls a Locate makes (each
//           probe of the key search one read of its key field, decoded,
//           then the found record read under the lock twice: the Locate's
//           read and the cursor's).
//   memo    COMPRESSED rows appended with a ZLIB-compressed memo against
//           the same rows into a file that does not compress. Target:
//           within 1.5x.
//   process the same scan as a whole process, timed from outside: this
//           program started again to open the file and scan it, on each
//           side; each the median of five runs, taken in turns, so that a
//           moment of load on a shared machine decides neither side.
//   memory  the peak resident memory of a process that appends MEMORY_ROWS
//           rows (as append does), against SQLite inserting them in one
//           transaction. Target: at most 32 MiB for 1M rows.
//   writers six processes append WRITER_ROWS rows each into one table at
//           once (each row a post), against six SQLite processes inserting
//           the same rows each in its own transaction, with the rollback
//           journal (synchronous OFF), in WAL mode with synchronous NORMAL
//           and in WAL mode with synchronous OFF (neither side syncs then);
//           all timed from starting the six to the last one's end, medians
//           of five in turns, and again with a quarter of the rows to show
//           the growth. Target: within 1.0x SQLite in WAL with synchronous
//           OFF, linear in the rows, no writer timing out. Beside them
//           six of the writers' floor (see WriteFloor): what an append's
//           own calls cost, its searches over the whole table, with the
//           lock's pauses, and nothing read to take in the other writers'
//           records, inside the data set's post (its record buffer and its
//           own list).
//           Then the read system calls per row of the first of 1, 2, 4 and
//           6 writers: among six at most 3x its reads alone; the read and
//           write calls per row of the first of six writers beside the
//           first of six of the floor's; and how long the first writer
//           holds the file's lock per row, alone and among six, beside the
//           floor's first (medians of three in turns).
// The floors read the file as ours does: each short read (a key probe, a
// record) through a view of the file shared with its writers where the
// system keeps one, not a system call (see TFloorFile).
// Both sides work on files in the current directory. Prints the times and
// the ratios (ours / sqlite). Target: no slower than SQLite on any.
//
//   tabledb_sqlite_bench [ROWS [SCAN_ROWS [LOOKUPS [COMPRESSED [WRITER_ROWS [MEMORY_ROWS]]]]]]
//                          (default 100000 1000000 100000 10000 8000 1000000)
//   tabledb_sqlite_bench --writers WRITER_ROWS [TURNS]  (only the writers)
//   tabledb_sqlite_bench --writer-calls WRITER_ROWS      (only the writers' calls
//                                                        and lock holds per row)
//   tabledb_sqlite_bench --writers-encrypted WRITER_ROWS [TURNS]
//                                                       (six writers of an encrypted
//                                                        file with the default lock
//                                                        tries: how many give up,
//                                                        ours and the floor's)
//   tabledb_sqlite_bench --memory MEMORY_ROWS           (only the memory)
//   tabledb_sqlite_bench --walks SCAN_ROWS LOOKUPS      (only the walks and the
//                                                        lookups, on the scan
//                                                        tables, made when missing)
// The processes it starts, SIDE "ours" or "sqlite":
//   tabledb_sqlite_bench --scan SIDE FILE               (the whole-process scan)
//   tabledb_sqlite_bench --walk SIDE FILE [filtered]    (one walk of every row;
//                                                        SIDE may also be "floor")
//   tabledb_sqlite_bench --append SIDE FILE ROWS        (the memory's process)
//   tabledb_sqlite_bench --writer SIDE FILE BASE ROWS   (one of the writers; SIDE may
//                                                        also be "sqlite-wal",
//                                                        "sqlite-wal-off", "floor",
//                                                        "ours-encrypted" or
//                                                        "floor-encrypted")
//   tabledb_sqlite_bench --lookup SIDE FILE COUNT ROWS [name]  (the lookups' process;
//                                                        SIDE may also be "floor")
//   tabledb_sqlite_bench --lookup-memory COUNT ROWS     (their peak memory)
#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <random>
#include <span>
#include <thread>
#include <tuple>
#include <utility>

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sqlite3.h>
#include <unistd.h>

#include "platform/OsFiles.h"
#include "platform/Streams.h"
#include "platform/Threads.h"
#include "tabledb/TomeDBFileSchema.h"
#include "tabledb/TomeDBFileTables.h"
#include "tabledb/TomeDBSession.h"
#include "tabledb/TomeDBTable.h"

// How long this process held the database file's lock (byte 1): from each
// taking to its release, summed, in wall time and in the processor time
// the thread spent (which a shared machine's other programs do not add
// to). Every fcntl call of the process comes here first (a program's own
// definition goes before the C library's), is passed on as it is, and a
// lock or unlock of byte 1 that succeeded is timed; ours and the floors
// lock through the same call.
struct TLockHolds {
  int64_t Takings = 0;
  int64_t HeldNs = 0, WorkedNs = 0;
  std::chrono::steady_clock::time_point Since;
  int64_t WorkSince = 0;
};
TLockHolds lockHolds;

int64_t ThreadProcessorNs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

extern "C" int fcntl(int fd, int cmd, ...) {
  va_list args;
  va_start(args, cmd);
  // Every command this program gives takes a pointer or an int, which
  // travel alike.
  void* arg = va_arg(args, void*);
  va_end(args);
  static const auto system = reinterpret_cast<int (*)(int, int, ...)>(dlsym(RTLD_NEXT, "fcntl"));
  const int result = system(fd, cmd, arg);
  if (result == 0 && (cmd == F_OFD_SETLK || cmd == F_SETLK)) {
    const auto* range = static_cast<const struct flock*>(arg);
    if (range->l_start == 1 && range->l_len == 1) {
      if (range->l_type != F_UNLCK) {
        lockHolds.Since = std::chrono::steady_clock::now();
        lockHolds.WorkSince = ThreadProcessorNs();
        ++lockHolds.Takings;
      } else {
        lockHolds.WorkedNs += ThreadProcessorNs() - lockHolds.WorkSince;
        lockHolds.HeldNs += std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now() - lockHolds.Since)
                                .count();
      }
    }
  }
  return result;
}

namespace {

constexpr char kSchema[] = R"(
table T
  field Id autoinc
  field Name string 20
  field Qty integer
  index PK Id primary unique
  index ByName Name
)";
constexpr char kFilter[] = "Qty > 500 and Name like 'name1%'";
constexpr char kWhere[] = "qty > 500 AND name LIKE 'name1%'";

// The same rows on both sides: names spread over the text index.
String NameOf(int i) { return Format("name%.6d", {int((int64_t(i) * 7919) % 1000003)}); }
int QtyOf(int i) { return i % 1000; }

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The processor time of this process: on a machine that others load, the
// ratio of two appends is steadier in it than in wall time.
double ProcessorSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

// Opens the benchmark's table "T" of file in table, in the order of the
// named index (none or an unknown name: the primary index). The index is
// named after the database, which forgets it.
void OpenTable(TTomeTable& table, const String& file, const String& indexName = String()) {
  table.SetDatabaseName(file);
  table.SetTableName("T");
  table.SetIndexName(indexName);
  table.Open();
}

double AppendOurs(const String& file, int rows, double& processorSeconds) {
  CreateTomeDatabase(file, ParseTomeSchema(kSchema));
  TTomeTable table(nullptr);
  OpenTable(table, file);
  TField* name = table.FieldByName("Name");
  TField* qty = table.FieldByName("Qty");
  const auto start = std::chrono::steady_clock::now();
  const double processorStart = ProcessorSeconds();
  for (int i = 0; i < rows; ++i) {
    table.Append();
    name->SetAsString(NameOf(i));
    qty->SetAsInteger(QtyOf(i));
    table.Post();
  }
  table.Close();
  processorSeconds = ProcessorSeconds() - processorStart;
  return Since(start);
}

double ScanOurs(const String& file, int& matches) {
  TTomeTable table(nullptr);
  OpenTable(table, file, "NoIndex");  // an unknown name: the primary index, in Id order as SQLite's rowid
  const auto start = std::chrono::steady_clock::now();
  table.SetFilter(kFilter);
  table.SetFiltered(true);
  matches = table.RecordCount();
  const double seconds = Since(start);
  table.Close();
  return seconds;
}

// Walks the table with First and Next (filtered: the rows the filter
// keeps), reading Name and Qty of each row; the sum of the quantities.
double WalkOurs(const String& file, bool filtered, int& rows, int64_t& sum) {
  TTomeTable table(nullptr);
  OpenTable(table, file);
  if (filtered) {
    table.SetFilter(kFilter);
    table.SetFiltered(true);
  }
  TField* name = table.FieldByName("Name");
  TField* qty = table.FieldByName("Qty");
  const auto start = std::chrono::steady_clock::now();
  rows = 0;
  sum = 0;
  for (table.First(); !table.Eof(); table.Next()) {
    ++rows;
    sum += qty->AsInteger() + int64_t(name->AsString().size());
  }
  const double seconds = Since(start);
  table.Close();
  return seconds;
}

// The floors' codec lock: ours decodes and encodes every stored value
// under its file's one critical section.
TCriticalSection& FloorCodecLock() {
  static TCriticalSection lock;
  return lock;
}

// The floors' file, opened as ours opens it and read as ours reads its
// short stretches: through a view of the file shared with its writers
// where the system keeps one, where the size the file had when last asked
// or written reaches past the page after the read; by a positioned read
// elsewhere. Between CopyWithin and Confirm (a writer's searches, the
// size asked under its lock) also within that size when the page after
// is past it, the size asked again at Confirm, as ours does while it
// collects an operation's writes.
class TFloorFile {
 public:
  explicit TFloorFile(const String& file) : handle_(os::FileOpen(file, fmOpenReadWrite | fmShareDenyNone)) {
    os::FileMapView(handle_, kMaxFileSize, view_);
    size_ = os::FileSeek(handle_, 0, 2);
  }
  ~TFloorFile() {
    os::FileUnmapView(view_);
    os::FileClose(handle_);
  }
  TFloorFile(const TFloorFile&) = delete;
  TFloorFile& operator=(const TFloorFile&) = delete;
  THandle Handle() const { return handle_; }
  int64_t ReadAt(int64_t position, void* buffer, int64_t count) {
    if (os::FileViewReach(view_, position, count) < size_ && os::FileViewRead(view_, position, buffer, count))
      return count;
    if (copying_ && position + count <= size_ && os::FileViewCopy(view_, position, buffer, count)) {
      copiedEnd_ = std::max(copiedEnd_, position + count);
      return count;
    }
    const int64_t n = os::FileReadAt(handle_, position, buffer, count);
    size_ = std::max(size_, position + n);
    return n;
  }
  // The file's size as asked, or a write's end.
  void Saw(int64_t size) { size_ = std::max(size_, size); }
  void CopyWithin() { copying_ = true; }
  // False when the file no longer holds what was copied.
  bool Confirm() {
    copying_ = false;
    if (copiedEnd_ == 0) return true;
    size_ = os::FileSeek(handle_, 0, 2);
    return size_ >= std::exchange(copiedEnd_, 0);
  }

 private:
  THandle handle_;
  os::TFileView view_;
  int64_t size_ = 0;
  bool copying_ = false;
  int64_t copiedEnd_ = 0;
};

// The floors' codec steps. Where the file encrypts (Cipher, the file's
// own), as ours makes them: a probe's key read by itself decoded as a
// stored value (the stream form), a record's fields decoded and an
// append's encoded in the buffer form, each under the file's codec lock;
// else each value copied under the floors' codec lock.
struct TFloorCodec {
  TTomeDBFileIO* Cipher = nullptr;
  void DecodeProbe(const uint8_t* stored, uint8_t* value, size_t n) const {
    if (!Cipher) return Copy(stored, value, n);
    thread_local TMemoryStream from, to;
    from.SetSize(int64_t(n));
    std::memcpy(from.Memory(), stored, n);
    Cipher->DecodeFieldStream(from, to, false, true);
    std::memcpy(value, to.Memory(), n);
  }
  void Decode(const uint8_t* stored, uint8_t* value, size_t n) const {
    if (Cipher)
      Cipher->DecodeFieldBuffer(stored, value, true, int64_t(n));
    else
      Copy(stored, value, n);
  }
  void Encode(const void* value, uint8_t* stored, size_t n) const {
    if (Cipher)
      Cipher->EncodeFieldBuffer(value, stored, true, int64_t(n));
    else
      Copy(static_cast<const uint8_t*>(value), stored, n);
  }

 private:
  static void Copy(const uint8_t* from, uint8_t* to, size_t n) {
    std::lock_guard<TCriticalSection> guard(FloorCodecLock());
    std::memcpy(to, from, n);
  }
};

// A record read's decode into a record buffer: each field on its own, as
// ours decodes each.
class FloorDecode {
 public:
  FloorDecode(const TTomeTableIO& table, const TFloorCodec& codec) : codec_(codec) {
    for (int f = 0; f < table.FieldCount(); ++f)
      fields_.push_back({table.FieldOffsets()[size_t(f)], table.FieldWidth(f)});
  }
  void operator()(const uint8_t* fixedPart, uint8_t* buffer) const {
    for (const auto& [at, width] : fields_) codec_.Decode(fixedPart + at, buffer + at, size_t(width));
  }

 private:
  std::vector<std::pair<int32_t, int32_t>> fields_;
  TFloorCodec codec_;
};

// The floor's lock as ours takes it for each record read: the session's
// tries and pause read first, then the lock on byte 1, tried again after
// each pause. False when the tries ran out.
bool FloorLock(THandle handle, const TTomeSession& session) {
  const int retries = session.LockRetryCount(), wait = session.LockWaitTime();
  for (int failures = 0; !os::FileLockRange(handle, 1, 1);) {
    if (retries != 0 && ++failures > retries) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
  }
  return true;
}

// The floor of an unfiltered walk: the table loaded as ours loads it, then
// for every row in the primary index's order exactly the calls a record
// read makes (the lock on byte 1 with the session's tries, one read of the
// record's fixed part, each of the data set's fields copied into its
// record buffer under the codec lock, as the field's decode holds it, the
// unlock), with Name and Qty taken from the record buffer.
double WalkFloor(const String& file, int& rows, int64_t& sum) {
  TTomeDBFileIO io(nullptr);
  io.Open(file, mtDisk, 0, false, false);
  TTomeTableIO table(io, "T");
  table.Open();
  const FloorDecode decode(table, TFloorCodec{});
  const int32_t nameAt = table.FieldOffsets()[size_t(FindDefIndex(table.FieldDefs(), "Name"))];
  const int32_t qtyAt = table.FieldOffsets()[size_t(FindDefIndex(table.FieldDefs(), "Qty"))];
  const int32_t nameWidth = table.FieldWidth(FindDefIndex(table.FieldDefs(), "Name"));
  TFloorFile floorFile(file);
  const THandle handle = floorFile.Handle();
  const TTomeSession& session = *Sessions().DefaultSession();
  std::vector<uint8_t> bytes(size_t(table.RecordSize())), buffer(bytes.size());
  const auto start = std::chrono::steady_clock::now();
  rows = 0;
  sum = 0;
  for (const TRecordPosition& record : table.IndexList(table.FindPrimaryIndex() + 1)) {
    if (!FloorLock(handle, session)) return 0;
    const int64_t n = floorFile.ReadAt(record.DataPos, bytes.data(), int64_t(bytes.size()));
    decode(bytes.data(), buffer.data());
    os::FileUnlockRange(handle, 1, 1);
    if (n != int64_t(bytes.size())) return 0;
    int32_t qty;
    std::memcpy(&qty, buffer.data() + qtyAt, sizeof qty);
    ++rows;
    sum += qty + int64_t(strnlen(reinterpret_cast<const char*>(buffer.data() + nameAt), size_t(nameWidth)));
  }
  return Since(start);
}

// One probe of a key search: the key field of the record at dataPos read
// with one read (no lock), decoded as ours decodes it, and compared with
// key. 2 when the read fell short. Inlined into the search, as the loop
// that it was: a call of its own would add to the floor what ours does not
// do.
[[gnu::always_inline]] inline int FloorProbe(TFloorFile& file, const TTomeTableIO& table, int32_t dataPos,
                                             std::span<const uint8_t> key, int32_t keyAt, uint8_t keyType,
                                             std::vector<uint8_t>& bytes, std::vector<uint8_t>& value,
                                             const TFloorCodec& codec) {
  if (file.ReadAt(dataPos + keyAt, bytes.data(), int64_t(key.size())) != int64_t(key.size())) return 2;
  codec.DecodeProbe(bytes.data(), value.data(), key.size());
  return table.CompareValues(key, value, false, false, keyType);
}

// A key's place among the records of a list in an index's order, as a key
// search finds it: a binary search that probes (FloorProbe) and stops at
// an equal key. The probed position, with side as SearchKey gives it.
int FloorSearch(TFloorFile& file, const TTomeTableIO& table, const TPositionList& list, std::span<const uint8_t> key,
                int32_t keyAt, uint8_t keyType, std::vector<uint8_t>& bytes, int& side,
                const TFloorCodec& codec = TFloorCodec{}) {
  side = -2;
  int low = 0, high = int(list.size()) - 1, probe = -1;
  std::vector<uint8_t> value(key.size());
  while (low <= high) {
    probe = (low + high) / 2;
    const int c = FloorProbe(file, table, list[size_t(probe)].DataPos, key, keyAt, keyType, bytes, value, codec);
    if (c == 2) return -1;
    if (c == 0) {
      side = 0;
      break;
    }
    side = c;
    if (c > 0)
      low = probe + 1;
    else
      high = probe - 1;
  }
  return probe;
}

// The floor of a lookup process: the table loaded as ours loads it, then
// for every lookup exactly the calls a Locate makes: the key search over
// the index's order, each probe one read of its key field, then the found
// record read twice under the lock on byte 1 (the Locate's read and the
// cursor's), each read one call between the lock and the unlock, its
// fields decoded as a record read decodes them.
int LookupFloor(const String& file, const std::vector<int>& ids, bool byName) {
  TTomeDBFileIO io(nullptr);
  io.Open(file, mtDisk, 0, false, false);
  TTomeTableIO table(io, "T");
  table.Open();
  const int keyField = FindDefIndex(table.FieldDefs(), byName ? "Name" : "Id");
  const int index = byName ? FindDefIndex(table.IndexDefs(), "ByName") : table.FindPrimaryIndex();
  const int32_t keyAt = table.FieldOffsets()[size_t(keyField)];
  const int32_t qtyAt = table.FieldOffsets()[size_t(FindDefIndex(table.FieldDefs(), "Qty"))];
  const TPositionList& list = table.IndexList(index + 1);
  TFloorFile floorFile(file);
  const THandle handle = floorFile.Handle();
  std::vector<uint8_t> bytes(size_t(table.RecordSize())), buffer(bytes.size()), key(size_t(table.FieldWidth(keyField)));
  const FloorDecode decode(table, TFloorCodec{});
  int found = 0;
  for (int id : ids) {
    std::fill(key.begin(), key.end(), 0);
    if (byName) {
      const String name = NameOf(id - 1);
      std::memcpy(key.data(), name.data(), std::min(name.size(), key.size() - 1));
    } else {
      std::memcpy(key.data(), &id, sizeof id);
    }
    int side;
    const int p = FloorSearch(floorFile, table, list, key, keyAt, table.FieldType(keyField), bytes, side);
    if (side != 0) continue;
    for (int read = 0; read < 2; ++read) {
      if (!os::FileLockRange(handle, 1, 1)) return -1;
      const int64_t n = floorFile.ReadAt(list[size_t(p)].DataPos, bytes.data(), int64_t(bytes.size()));
      decode(bytes.data(), buffer.data());
      os::FileUnlockRange(handle, 1, 1);
      if (n != int64_t(bytes.size())) return -1;
    }
    int32_t qty;
    std::memcpy(&qty, buffer.data() + qtyAt, sizeof qty);
    if (qty == QtyOf(id - 1)) ++found;
  }
  return found;
}

// Opens the file and looks the rows of random ids (1..rows) up by primary
// key, or by their names through the Name index; the whole process is
// timed, as SQLite's is.
int LookupOurs(const String& file, const std::vector<int>& ids, bool byName) {
  TTomeTable table(nullptr);
  OpenTable(table, file, byName ? "ByName" : "");  // a Locate searches the current index
  TField* qty = table.FieldByName("Qty");
  int found = 0;
  for (int id : ids) {
    const bool hit = byName ? table.Locate("Name", Variant(NameOf(id - 1)), 0) : table.Locate("Id", Variant(id), 0);
    if (hit && qty->AsInteger() == QtyOf(id - 1)) ++found;
  }
  table.Close();
  return found;
}

// Appends rows with a memo of a few hundred bytes of text, to a file that
// compresses its memos or one that does not.
double AppendMemos(const String& file, int rows, bool compressed) {
  CreateTomeDatabase(file, ParseTomeSchema(String(compressed ? "compress ZLIB\n" : "") +
                                           "table M\n  field Id autoinc\n  field Note memo\n"
                                           "  index PK Id primary unique\n"));
  TTomeTable table(nullptr);
  table.SetDatabaseName(file);
  table.SetTableName("M");
  table.Open();
  TField* note = table.FieldByName("Note");
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rows; ++i) {
    String text;
    for (int k = 0; k < 8; ++k) text += NameOf(i + k) + " was shipped " + IntToStr(QtyOf(i * k)) + " times; ";
    table.Append();
    note->SetAsString(text);
    table.Post();
  }
  const double seconds = Since(start);
  table.Close();
  return seconds;
}

// --- SQLite through its C API ----------------------------------------------------

constexpr char kSqliteSchema[] =
    "CREATE TABLE t(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, qty INTEGER);"
    "CREATE INDEX by_name ON t(name);";

// A connection that waits for another process's lock as long as it takes;
// a failure ends the process with SQLite's message.
class TSqlite {
 public:
  explicit TSqlite(const String& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) Fail("open " + file);
    sqlite3_busy_timeout(db_, 3600000);
  }
  ~TSqlite() { sqlite3_close(db_); }
  TSqlite(const TSqlite&) = delete;
  TSqlite& operator=(const TSqlite&) = delete;
  void Exec(const String& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
  }
  [[noreturn]] void Fail(const String& what) const {
    std::fprintf(stderr, "sqlite: %s: %s\n", what.c_str(), sqlite3_errmsg(db_));
    std::exit(1);
  }
  sqlite3* Handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// A prepared statement, prepared once and run many times with new values.
class TStatement {
 public:
  TStatement(TSqlite& db, const String& sql) : db_(db) {
    if (sqlite3_prepare_v2(db.Handle(), sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) db.Fail(sql);
  }
  ~TStatement() { sqlite3_finalize(statement_); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;
  TStatement& Bind(int column, int value) {
    sqlite3_bind_int(statement_, column, value);
    return *this;
  }
  TStatement& Bind(int column, const String& value) {
    sqlite3_bind_text(statement_, column, value.data(), int(value.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // The next row: false at the end, where the statement is reset.
  bool Step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    sqlite3_reset(statement_);
    if (rc != SQLITE_DONE) db_.Fail(sqlite3_sql(statement_));
    return false;
  }
  void Reset() { sqlite3_reset(statement_); }
  // Runs a statement that returns no rows. Among several writers SQLite
  // declines to wait where waiting could deadlock: the statement is run
  // again then, as a program must.
  void Run() {
    int rc;
    while ((rc = sqlite3_step(statement_)) == SQLITE_BUSY) sqlite3_reset(statement_);
    sqlite3_reset(statement_);
    if (rc != SQLITE_DONE) db_.Fail(sqlite3_sql(statement_));
  }
  int Int(int column) const { return sqlite3_column_int(statement_, column); }
  int Bytes(int column) const { return sqlite3_column_bytes(statement_, column); }

 private:
  TSqlite& db_;
  sqlite3_stmt* statement_ = nullptr;
};

// Inserts the rows base.. base + rows - 1 into table t, each with its own
// bound values; in one transaction, or each row its own with synchronous
// OFF: every row reaches the operating system before the next one, without
// waiting for the disk, which is what a post of ours promises. In WAL mode
// synchronous NORMAL unless walOff asks for OFF.
double SqliteInsert(TSqlite& db, int base, int rows, bool oneTransaction, bool wal = false, bool walOff = false) {
  if (!oneTransaction) db.Exec(wal && !walOff ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=OFF");
  TStatement insert(db, "INSERT INTO t(name, qty) VALUES(?, ?)");
  const auto start = std::chrono::steady_clock::now();
  if (oneTransaction) db.Exec("BEGIN");
  for (int i = base; i < base + rows; ++i) insert.Bind(1, NameOf(i)).Bind(2, QtyOf(i)).Run();
  if (oneTransaction) db.Exec("COMMIT");
  return Since(start);
}

// A new database file with the table, and the rows appended; wal: the
// file in WAL mode (which the file keeps for every later connection).
double AppendSqlite(const String& file, int rows, bool oneTransaction, bool wal = false) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) os::RemoveFile(file + suffix);
  TSqlite db(file);
  if (wal) db.Exec("PRAGMA journal_mode=WAL");
  db.Exec(kSqliteSchema);
  return SqliteInsert(db, 0, rows, oneTransaction, wal);
}

String SqliteWhere(bool filtered) { return filtered ? " WHERE " + String(kWhere) : String(); }

double ScanSqlite(const String& file, int& matches) {
  TSqlite db(file);
  const auto start = std::chrono::steady_clock::now();
  TStatement count(db, "SELECT count(*) FROM t" + SqliteWhere(true));
  matches = count.Step() ? count.Int(0) : -1;
  count.Reset();
  return Since(start);
}

// Steps through the rows (filtered: the rows the filter keeps), reading
// name and qty of each row, as WalkOurs does.
double WalkSqlite(const String& file, bool filtered, int& rows, int64_t& sum) {
  TSqlite db(file);
  const auto start = std::chrono::steady_clock::now();
  TStatement select(db, "SELECT name, qty FROM t" + SqliteWhere(filtered));
  rows = 0;
  sum = 0;
  while (select.Step()) {
    ++rows;
    sum += select.Int(1) + select.Bytes(0);
  }
  return Since(start);
}

int LookupSqlite(const String& file, const std::vector<int>& ids, bool byName) {
  TSqlite db(file);
  TStatement select(db, byName ? "SELECT qty FROM t WHERE name = ?" : "SELECT qty FROM t WHERE id = ?");
  int found = 0;
  for (int id : ids) {
    if (byName)
      select.Bind(1, NameOf(id - 1));
    else
      select.Bind(1, id);
    if (select.Step() && select.Int(0) == QtyOf(id - 1)) ++found;
    select.Reset();
  }
  return found;
}

// Wall and processor seconds of one append.
struct TAppendTime {
  double Wall = 0, Processor = 0;
};

// Two more appends of each size, in turns after the first ones, and the
// ratio of the median times, with each turn's ratio beside it.
void ReportGrowth(int rows, int largeRows, TAppendTime small, TAppendTime large) {
  std::vector<TAppendTime> smalls{small}, larges{large};
  for (int turn = 0; turn < 2; ++turn) {
    std::fprintf(stderr, "appending %d and %d rows again...\n", rows, largeRows);
    for (auto [count, times] : {std::pair{rows, &smalls}, std::pair{largeRows, &larges}}) {
      TAppendTime t;
      os::RemoveFile("bench_growth.tdb");
      t.Wall = AppendOurs("bench_growth.tdb", count, t.Processor);
      times->push_back(t);
    }
  }
  os::RemoveFile("bench_growth.tdb");
  const auto median = [](std::vector<TAppendTime> times, double TAppendTime::*field) {
    std::sort(times.begin(), times.end(), [&](const auto& a, const auto& b) { return a.*field < b.*field; });
    return times[times.size() / 2].*field;
  };
  std::printf("  ours: %d rows cost %.2fx %d rows (linear: %.2fx; in processor time %.2fx), medians of 3;",
              largeRows, median(larges, &TAppendTime::Wall) / median(smalls, &TAppendTime::Wall), rows,
              double(largeRows) / rows,
              median(larges, &TAppendTime::Processor) / median(smalls, &TAppendTime::Processor));
  std::printf(" each turn:");
  for (size_t i = 0; i < smalls.size(); ++i) std::printf(" %.2fx", larges[i].Wall / smalls[i].Wall);
  std::printf("\n");
}

void Report(const char* what, double ours, double sqlite) {
  std::printf("%-40s ours %8.3f s   sqlite %8.3f s   ratio %7.2f\n", what, ours, sqlite, ours / sqlite);
}

// Starts command through the shell and returns its wall time in seconds,
// or 0 when it fails.
double TimeCommand(const String& command) {
  const auto start = std::chrono::steady_clock::now();
  if (std::system((command + " > /dev/null").c_str()) != 0) return 0;
  return Since(start);
}

// The median times of runs of each side, taken in turns (all 0 when a run
// fails): a moment of load on a shared machine then decides no side.
std::vector<double> MedianTimes(const std::vector<std::function<double()>>& sides, int runs) {
  std::vector<std::vector<double>> times(sides.size());
  for (int i = 0; i < runs; ++i)
    for (size_t s = 0; s < sides.size(); ++s) {
      times[s].push_back(sides[s]());
      if (times[s].back() == 0) return std::vector<double>(sides.size(), 0);
    }
  std::vector<double> medians;
  for (std::vector<double>& t : times) {
    std::sort(t.begin(), t.end());
    medians.push_back(t[t.size() / 2]);
  }
  return medians;
}
std::pair<double, double> MedianTimes(const std::function<double()>& ours, const std::function<double()>& peer,
                                      int runs) {
  const std::vector<double> medians = MedianTimes({ours, peer}, runs);
  return {medians[0], medians[1]};
}
// Commands are started through the shell and timed whole.
std::vector<double> MedianTimes(const std::vector<String>& commands, int runs) {
  std::vector<std::function<double()>> sides;
  for (const String& command : commands) sides.push_back([command] { return TimeCommand(command); });
  return MedianTimes(sides, runs);
}
std::pair<double, double> MedianTimes(const String& ours, const String& peer, int runs) {
  const std::vector<double> medians = MedianTimes(std::vector<String>{ours, peer}, runs);
  return {medians[0], medians[1]};
}

// The ids of the lookups, the same in every process.
std::vector<int> LookupIds(int lookups, int rows) {
  std::mt19937 random(7);
  std::vector<int> ids;
  for (int i = 0; i < lookups; ++i) ids.push_back(1 + int(random() % uint32_t(rows)));
  return ids;
}


// --- Processes: several at once, their wall time and peak memory ----------------------

extern "C" char** environ;

// Starts argv (output discarded).
pid_t Spawn(const std::vector<String>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const String& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for the process: false unless it exited with 0. peakKiB, when
// given, takes its peak resident memory.
bool Reap(pid_t pid, long* peakKiB = nullptr) {
  int status = 0;
  rusage usage{};
  if (pid <= 0 || wait4(pid, &status, 0, &usage) != pid) return false;
  if (peakKiB) *peakKiB = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One command per process, all started at once: the wall time until the
// last one ended, 0 when any failed.
double RunTogether(const std::vector<std::vector<String>>& commands) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<pid_t> pids;
  for (const auto& argv : commands) pids.push_back(Spawn(argv));
  bool ok = true;
  for (pid_t pid : pids) ok = Reap(pid) && ok;
  return ok ? Since(start) : 0;
}

void WriteTextFile(const String& name, const String& text) {
  TFileStream f(name, fmCreate);
  f.WriteBuffer(text.data(), int64_t(text.size()));
}

String ReadTextFile(const String& name) {
  TFileStream f(name, fmOpenRead);
  String text(size_t(f.Size()), '\0');
  f.ReadBuffer(text.data(), int64_t(text.size()));
  return text;
}

// The read and write system calls this process made so far (Linux's
// counts).
struct TIoCalls {
  int64_t Reads = 0, Writes = 0;
};
TIoCalls IoCalls() {
  TFileStream f("/proc/self/io", fmOpenRead);
  char text[512] = {};
  f.Read(text, sizeof text - 1);
  const auto count = [&](const char* key) {
    const char* at = std::strstr(text, key);
    return at ? std::atoll(at + std::strlen(key)) : 0;
  };
  return {count("syscr:"), count("syscw:")};
}

constexpr char kWriterReadsFile[] = "bench_writer0.reads";

// The first writer (base 0) tells its reads and writes since before, and
// how long it held the lock in all, in microseconds of wall and of
// processor time (see ReportWriterReads).
void TellWriterCalls(int base, const TIoCalls& before, const TLockHolds& holdsBefore) {
  if (base != 0) return;
  const TIoCalls now = IoCalls();
  WriteTextFile(kWriterReadsFile,
                Format("%d %d %d %d", {int(now.Reads - before.Reads), int(now.Writes - before.Writes),
                                       int((lockHolds.HeldNs - holdsBefore.HeldNs) / 1000),
                                       int((lockHolds.WorkedNs - holdsBefore.WorkedNs) / 1000)}));
}

// Appends rows with keys from base to a table that exists, each row its own
// post, as one of several writers; 1 when a post fails. As SQLite's writers
// do, it waits for the lock as long as it takes (a retry count of 0): with
// more writers than cores, one is often put aside while it holds the lock,
// and the default 20 tries could give up. An encrypted file's writer
// (--writer ours-encrypted) gives the password and keeps the session's
// default tries, to show how often one gives up.
int WriteRows(const String& file, int base, int rows, bool encrypted = false) {
  try {
    TTomeTable table(nullptr);
    if (encrypted)
      table.BeforeOpen = [](TDataSet* dataSet) { static_cast<TTMEDataSet*>(dataSet)->SetDatabasePassword("right"); };
    else
      Session()->SetLockRetryCount(0);
    OpenTable(table, file);
    TField* name = table.FieldByName("Name");
    TField* qty = table.FieldByName("Qty");
    const TIoCalls before = IoCalls();
    const TLockHolds holdsBefore = lockHolds;
    for (int i = base; i < base + rows; ++i) {
      table.Append();
      name->SetAsString(NameOf(i));
      qty->SetAsInteger(QtyOf(i));
      table.Post();
    }
    TellWriterCalls(base, before, holdsBefore);
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "writer %d: %s\n", base, e.Message().c_str());
    return 1;
  }
}

// The floor of one of the writers: for each row exactly the calls an
// append makes, and nothing to take in the other writers' records: the
// lock (tried as ours tries it, waiting as long as it takes), the file's
// size, the unique check's search of the primary key (for the row as the
// data set posts it, its Id 0), the record tab item, the table header's
// run, the fixed part (each field encoded under the codec lock), then for
// each index the search of the numbered row's place, its entry and the
// entry before it (the primary key's two side by side, one call), the
// unlock; then the post's read of the record (lock, read, decode, unlock);
// the new tab chunks of every 1024th record are left out. Each search runs
// over the whole table, every probe one read of the probed record's key
// field, its key compared as ours compares it (the searches for the
// row's places copy the last records from the file's view within the size
// asked, which is asked again before the entries go out, as ours does
// while it collects an append's writes): the
// records of all six lie one after another behind the empty table, so
// each writer's lists take the others' records in at their ends without
// reading anything. The tab items and entries go to a file of their own
// (FILE.tabs), at the places their tabs would give them, which nothing
// reads. Around the append, the data set's Post: the new row's record
// buffer cleared and its values set into it (the append's fields come from
// it), and, under the append's lock, the row placed in the data set's own
// list in the primary key's order, which holds the rows this writer
// appended (the others' are taken in by a refresh only): at its end at once
// when the row is last in the table's order, else after one probe of the
// list's last row's key, as the data set places it.
int WriteFloorRows(const String& file, int base, int rows, bool encrypted) {
  TTomeDBFileIO io(nullptr);
  if (!encrypted) io.GetLockPolicy = [] { return TTomeLockPolicy{0, 100}; };
  io.Open(file, mtDisk, 0, false, false);
  if (encrypted && !io.CheckPassword("right")) return 1;
  const TFloorCodec codec{encrypted ? &io : nullptr};
  TTomeTableIO table(io, "T");
  table.Open();
  const int idField = FindDefIndex(table.FieldDefs(), "Id"), nameField = FindDefIndex(table.FieldDefs(), "Name");
  const int32_t idAt = table.FieldOffsets()[size_t(idField)], nameAt = table.FieldOffsets()[size_t(nameField)];
  const int32_t qtyAt = table.FieldOffsets()[size_t(FindDefIndex(table.FieldDefs(), "Qty"))];
  const size_t recordSize = size_t(table.RecordSize()), nameWidth = size_t(table.FieldWidth(nameField));
  const int64_t headerPos = io.TableDirectory().TablePos(0), dataStart = headerPos + kTableHeaderSize;
  TFloorFile floorFile(file);
  const THandle handle = floorFile.Handle();
  const int tabs = ::open((file + ".tabs").c_str(), O_RDWR | O_CREAT, 0644);
  if (tabs < 0) return 1;
  // Where each tab's items lie in the tabs file.
  constexpr int64_t kIdEntries = 1 << 24, kNameEntries = 2 << 24;
  TPositionList byId, byName, dataSetList;
  std::vector<uint8_t> record(recordSize), probe(recordSize), nameKey(nameWidth), buffer(recordSize), idValue(4);
  const FloorDecode decode(table, codec);
  const uint8_t zero[16] = {};
  const int32_t unnumbered = 0;
  const auto key = [](const void* bytes, size_t size) { return std::span(static_cast<const uint8_t*>(bytes), size); };
  const auto written = [](ssize_t n, size_t size) { return n == ssize_t(size); };
  // The place InsertPositionFor gives the key in list, from the search
  // (-1 when a probe's read failed).
  const auto place = [&](const TPositionList& list, std::span<const uint8_t> value, int32_t at, int field) {
    int side;
    const int p = FloorSearch(floorFile, table, list, value, at, table.FieldType(field), probe, side, codec);
    if (p < 0 && !list.empty()) return -1;
    return side == -2 ? 0 : side == -1 ? p : p + 1;
  };
  const TIoCalls before = IoCalls();
  const TLockHolds holdsBefore = lockHolds;
  for (int i = base; i < base + rows; ++i) {
    io.Lock();
    const int64_t at = os::FileSeek(handle, 0, 2);
    floorFile.Saw(at);
    if ((at - dataStart) % int64_t(recordSize) != 0) return 1;
    const int32_t n = int32_t((at - dataStart) / int64_t(recordSize));
    for (int32_t other = int32_t(byId.size()); other < n; ++other) {
      const TRecordPosition position{int32_t(dataStart + int64_t(other) * int64_t(recordSize)), other};
      byId.push_back(position);
      byName.push_back(position);
    }
    int side;
    const int met =
        FloorSearch(floorFile, table, byId, key(&unnumbered, 4), idAt, table.FieldType(idField), probe, side, codec);
    if (side == 0 || (met < 0 && !byId.empty())) return 1;
    floorFile.CopyWithin();
    const int32_t id = i + 1, qty = QtyOf(i);
    const String name = NameOf(i);
    std::fill(buffer.begin(), buffer.end(), 0);
    std::memcpy(buffer.data() + nameAt, name.data(), std::min(name.size(), nameWidth - 1));
    std::memcpy(buffer.data() + qtyAt, &qty, sizeof qty);
    std::fill(record.begin(), record.end(), 0);
    std::fill(nameKey.begin(), nameKey.end(), 0);
    std::memcpy(nameKey.data(), name.data(), std::min(name.size(), nameWidth - 1));
    for (const auto& [at, value, width] : {std::tuple(idAt, static_cast<const void*>(&id), size_t(4)),
                                           std::tuple(nameAt, static_cast<const void*>(nameKey.data()), nameWidth),
                                           std::tuple(qtyAt, static_cast<const void*>(&qty), size_t(4))})
      codec.Encode(value, record.data() + at, width);
    bool ok = written(::pwrite(tabs, zero, 5, int64_t(n) * 5), 5) &&
              os::FileWriteAt(handle, headerPos + kThRecordTabPos, zero, 12) == 12 &&
              os::FileWriteAt(handle, at, record.data(), int64_t(recordSize)) == int64_t(recordSize);
    floorFile.Saw(at + int64_t(recordSize));
    const TRecordPosition added{int32_t(at), n};
    const int idPlace = place(byId, key(&id, 4), idAt, idField);
    if (idPlace < 0) return 1;
    const int32_t idBefore = idPlace > 0 ? byId[size_t(idPlace - 1)].RecNo : n;
    ok = ok && written(::pwrite(tabs, zero, 16, kIdEntries + int64_t(std::min(idBefore, n)) * 8), 16);
    byId.insert(byId.begin() + idPlace, added);
    const int namePlace = place(byName, nameKey, nameAt, nameField);
    if (namePlace < 0 || !floorFile.Confirm()) return 1;
    const int32_t nameBefore = namePlace > 0 ? byName[size_t(namePlace - 1)].RecNo : n;
    ok = ok && written(::pwrite(tabs, zero, 8, kNameEntries + int64_t(n) * 8), 8) &&
         written(::pwrite(tabs, zero, 8, kNameEntries + int64_t(nameBefore) * 8), 8);
    byName.insert(byName.begin() + namePlace, added);
    if (size_t(idPlace) + 1 != byId.size() && !dataSetList.empty() &&
        FloorProbe(floorFile, table, dataSetList.back().DataPos, key(&id, 4), idAt, table.FieldType(idField), probe,
                   idValue, codec) == 2)
      return 1;
    std::memcpy(buffer.data() + idAt, &id, sizeof id);  // the auto-increment's value, back in the record buffer
    dataSetList.push_back(added);
    io.Unlock();
    if (!ok) return 1;
    io.Lock();
    const bool reread = floorFile.ReadAt(at, probe.data(), int64_t(recordSize)) == int64_t(recordSize);
    decode(probe.data(), record.data());
    io.Unlock();
    if (!reread) return 1;
  }
  ::close(tabs);
  TellWriterCalls(base, before, holdsBefore);
  return 0;
}

// An encrypted file's floor writer (encrypted) keeps the lock's default
// tries, as ours does there, and gives up as ours does.
int WriteFloor(const String& file, int base, int rows, bool encrypted = false) {
  try {
    return WriteFloorRows(file, base, rows, encrypted);
  } catch (const Exception& e) {
    std::fprintf(stderr, "floor writer %d: %s\n", base, e.Message().c_str());
    return 1;
  }
}

constexpr int kWriters = 6;

// A new database with the empty table for the writers (and for the
// floor's writers, without the tabs they wrote last time).
void NewWritersTable(const String& file) {
  os::RemoveFile(file);
  os::RemoveFile(file + ".tabs");
  CreateTomeDatabase(file, ParseTomeSchema(kSchema));
}

// The reads per row of the first of n writers appending rowsEach rows each
// at once, for n = 1, 2, 4 and 6: what taking in the others' appends costs
// a writer. Target: among six at most 3x its reads alone. Then the reads
// and writes per row of the first of six writers and of six of the
// writers' floor, and how long each holds the file's lock per row (its
// append's taking and its post's read's), alone and among six: the time
// the others wait for.
void ReportWriterReads(const String& self, int rowsEach) {
  struct TCalls {
    double Reads = 0, Writes = 0, HeldUs = 0, WorkedUs = 0;  // per row
  };
  // The first writer's calls per row among n of side.
  const auto callsPerRow = [&](const char* side, int n, TCalls& calls) {
    os::RemoveFile(kWriterReadsFile);
    NewWritersTable("bench_reads.tdb");
    std::vector<std::vector<String>> writers;
    for (int w = 0; w < n; ++w)
      writers.push_back({self, "--writer", side, "bench_reads.tdb", IntToStr(w * rowsEach), IntToStr(rowsEach)});
    if (RunTogether(writers) == 0) return false;
    long long readCalls = 0, writeCalls = 0, heldUs = 0, workedUs = 0;
    if (std::sscanf(ReadTextFile(kWriterReadsFile).c_str(), "%lld %lld %lld %lld", &readCalls, &writeCalls, &heldUs,
                    &workedUs) != 4)
      return false;
    calls = {double(readCalls) / rowsEach, double(writeCalls) / rowsEach, double(heldUs) / rowsEach,
             double(workedUs) / rowsEach};
    return true;
  };
  std::printf("reads per row of one writer among n (%d rows each):", rowsEach);
  TCalls alone, ours;
  for (int n : {1, 2, 4, kWriters}) {
    if (!callsPerRow("ours", n, ours)) {
      std::printf(" n=%d failed\n", n);
      return;
    }
    if (n == 1) alone = ours;
    std::printf("  n=%d %.1f", n, ours.Reads);
    if (n == kWriters) std::printf("  (%.2fx alone)", ours.Reads / alone.Reads);
  }
  TCalls floor;
  if (!callsPerRow("floor", kWriters, floor)) {
    std::printf("\n  the floor's writers failed\n");
    return;
  }
  std::printf("\n  among six, per row: ours %.1f reads and %.1f writes, floor %.1f reads and %.1f writes\n",
              ours.Reads, ours.Writes, floor.Reads, floor.Writes);
  // The holds, medians of three turns taken in turns, alone and among six.
  std::vector<double> held[2][2], worked[2][2];  // [ours, floor][alone, among six]
  for (int turn = 0; turn < 3; ++turn)
    for (const int n : {1, kWriters})
      for (const int side : {0, 1}) {
        TCalls calls;
        if (!callsPerRow(side == 0 ? "ours" : "floor", n, calls)) {
          std::printf("  a side failed\n");
          return;
        }
        held[side][n == 1 ? 0 : 1].push_back(calls.HeldUs);
        worked[side][n == 1 ? 0 : 1].push_back(calls.WorkedUs);
      }
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  for (const int n : {0, 1}) {
    const double oursHeld = median(held[0][n]), floorHeld = median(held[1][n]);
    const double oursWorked = median(worked[0][n]), floorWorked = median(worked[1][n]);
    std::printf("  the lock held per row of the first writer %s, medians of 3: ours %.1f us, floor %.1f us, "
                "ratio %.2f; processor time while held: ours %.1f us, floor %.1f us, ratio %.2f\n",
                n == 0 ? "alone" : "among six", oursHeld, floorHeld, oursHeld / floorHeld, oursWorked, floorWorked,
                oursWorked / floorWorked);
  }
  os::RemoveFile("bench_reads.tdb");
}

// Six processes append rowsEach rows each into one table, on every side at
// once per turn: ours through the data set (each row a post), SQLite's
// with each row its own transaction and a busy wait long enough never to
// give up, with the rollback journal (synchronous OFF, as in the single
// writer's comparison) and in WAL mode (synchronous NORMAL, and OFF: then
// neither side syncs). All timed the same way: from starting the six until
// the last one ended. Medians of the turns, taken in turns; empty when a
// side failed.
struct TWriterTimes {
  double Ours = 0, Rollback = 0, Wal = 0, WalOff = 0, Floor = 0;
};

TWriterTimes TimeWriters(const String& self, int rowsEach, int turns) {
  std::vector<double> ours, rollback, wal, walOff, floor;
  for (int turn = 0; turn < turns; ++turn) {
    for (const char* file : {"bench_writers.tdb", "bench_writers_floor.tdb"}) NewWritersTable(file);
    AppendSqlite("bench_writers.sqlite", 0, true);
    AppendSqlite("bench_writers_wal.sqlite", 0, true, true);
    AppendSqlite("bench_writers_wal_off.sqlite", 0, true, true);
    std::vector<std::vector<String>> a, b, c, d, e;
    for (int w = 0; w < kWriters; ++w) {
      const String base = IntToStr(w * rowsEach), rows = IntToStr(rowsEach);
      a.push_back({self, "--writer", "ours", "bench_writers.tdb", base, rows});
      b.push_back({self, "--writer", "sqlite", "bench_writers.sqlite", base, rows});
      c.push_back({self, "--writer", "sqlite-wal", "bench_writers_wal.sqlite", base, rows});
      d.push_back({self, "--writer", "sqlite-wal-off", "bench_writers_wal_off.sqlite", base, rows});
      e.push_back({self, "--writer", "floor", "bench_writers_floor.tdb", base, rows});
    }
    ours.push_back(RunTogether(a));
    rollback.push_back(RunTogether(b));
    wal.push_back(RunTogether(c));
    walOff.push_back(RunTogether(d));
    floor.push_back(RunTogether(e));
    std::fprintf(stderr,
                 "six writers of %d rows, turn %d: ours %.2f s, sqlite %.2f s, sqlite WAL %.2f s, "
                 "sqlite WAL synchronous OFF %.2f s, floor %.2f s\n",
                 rowsEach, turn + 1, ours.back(), rollback.back(), wal.back(), walOff.back(), floor.back());
    if (ours.back() == 0 || rollback.back() == 0 || wal.back() == 0 || walOff.back() == 0 || floor.back() == 0)
      return {};
  }
  const auto median = [](std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  };
  return {median(ours), median(rollback), median(wal), median(walOff), median(floor)};
}

// Six writers of an encrypted file at once, each with the session's
// default lock tries (20 pauses of 100 ms), turns times, and in each turn
// then six of the writers' floor on such a file with the same tries: per
// turn the time until the last one ended and how many gave up ("Wait for
// unlock time out", on their error output). The floor's own give-ups are
// what the lock's tries and pauses leave with the Part's steps alone.
void ReportEncryptedWriters(const String& self, int rowsEach, int turns) {
  int failedTurns[2] = {}, failedWriters[2] = {};
  for (int turn = 0; turn < turns; ++turn)
    for (const int side : {0, 1}) {
      const char* name = side == 0 ? "ours-encrypted" : "floor-encrypted";
      os::RemoveFile("bench_writers_enc.tdb");
      os::RemoveFile("bench_writers_enc.tdb.tabs");
      CreateTomeDatabase("bench_writers_enc.tdb",
                         ParseTomeSchema(String("encrypt Twofish 1\npassword right\n") + kSchema));
      const auto start = std::chrono::steady_clock::now();
      std::vector<pid_t> pids;
      for (int w = 0; w < kWriters; ++w)
        pids.push_back(
            Spawn({self, "--writer", name, "bench_writers_enc.tdb", IntToStr(w * rowsEach), IntToStr(rowsEach)}));
      int failed = 0;
      for (pid_t pid : pids) failed += Reap(pid) ? 0 : 1;
      std::printf("six %s writers x %d rows, default lock tries, turn %d: %.2f s, %d of %d failed\n",
                  side == 0 ? "encrypted" : "floor's encrypted", rowsEach, turn + 1, Since(start), failed, kWriters);
      failedTurns[side] += failed > 0;
      failedWriters[side] += failed;
    }
  for (const int side : {0, 1})
    std::printf("  %s: %d of %d turns had a writer fail (%d of %d writers in all)\n",
                side == 0 ? "encrypted writers" : "the floor's encrypted writers", failedTurns[side], turns,
                failedWriters[side], turns * kWriters);
  os::RemoveFile("bench_writers_enc.tdb");
  os::RemoveFile("bench_writers_enc.tdb.tabs");
}

void ReportWriters(const String& self, int rowsEach, int turns) {
  const int smallEach = std::max(rowsEach / 4, 1);
  const TWriterTimes small = TimeWriters(self, smallEach, turns);
  const TWriterTimes large = TimeWriters(self, rowsEach, turns);
  if (small.Ours == 0 || large.Ours == 0) {
    std::printf("six writers: a side failed (see above)\n");
    return;
  }
  for (const auto& [each, t] : {std::pair{smallEach, small}, std::pair{rowsEach, large}}) {
    Report(Format("six writers x %d rows, medians of %d", {each, turns}).c_str(), t.Ours, t.Rollback);
    Report("  sqlite in WAL, synchronous NORMAL", t.Ours, t.Wal);
    Report("  sqlite in WAL, synchronous OFF", t.Ours, t.WalOff);
    std::printf("%-40s ours %8.3f s   floor  %8.3f s   ratio %7.2f\n", "  against the floor (an append's calls)",
                t.Ours, t.Floor, t.Ours / t.Floor);
    std::printf("  floor against sqlite in WAL, synchronous OFF: ratio %.2f\n", t.Floor / t.WalOff);
  }
  std::printf(
      "  ours: %d rows each cost %.2fx %d rows each (linear: %.2fx); sqlite %.2fx, in WAL %.2fx, in WAL with "
      "synchronous OFF %.2fx\n",
      rowsEach, large.Ours / small.Ours, smallEach, double(rowsEach) / smallEach, large.Rollback / small.Rollback,
      large.Wal / small.Wal, large.WalOff / small.WalOff);
}

// The peak resident memory of a lookup process of ours against SQLite's
// making the same lookups, from a process that has done nothing else (see
// ReportMemory). Target: at most 32 MiB.
void ReportLookupMemory(const String& what, const std::vector<String>& ours, const std::vector<String>& peer) {
  long oursKiB = 0, peerKiB = 0;
  const bool oursOk = Reap(Spawn(ours), &oursKiB);
  const bool peerOk = Reap(Spawn(peer), &peerKiB);
  if (!oursOk || !peerOk) {
    std::printf("peak memory of %s lookups: a side failed\n", what.c_str());
    return;
  }
  std::printf("%-40s ours %8.1f MiB sqlite %8.1f MiB ratio %7.2f\n",
              Format("peak memory, %s lookups", {what}).c_str(), oursKiB / 1024.0, peerKiB / 1024.0,
              double(oursKiB) / double(peerKiB));
}

// The peak resident memory of appending rows in a process of its own:
// ours against SQLite inserting the same rows in one transaction (this
// program with --append). A started program's peak counts the memory its
// parent had when it started it, so this runs in a process that has done
// nothing else (--memory).
void ReportMemory(const String& self, int rows) {
  os::RemoveFile("bench_memory.tdb");
  long ours = 0, peer = 0;
  const bool oursOk = Reap(Spawn({self, "--append", "ours", "bench_memory.tdb", IntToStr(rows)}), &ours);
  const bool peerOk = Reap(Spawn({self, "--append", "sqlite", "bench_memory.sqlite", IntToStr(rows)}), &peer);
  if (!oursOk || !peerOk) {
    std::printf("peak memory: a side failed\n");
    return;
  }
  std::printf("%-40s ours %8.1f MiB sqlite %8.1f MiB ratio %7.2f\n",
              Format("peak memory, append %d rows", {rows}).c_str(), ours / 1024.0, peer / 1024.0,
              double(ours) / double(peer));
  os::RemoveFile("bench_memory.tdb");
  os::RemoveFile("bench_memory.sqlite");
}


// Walks of the scan tables, each side a whole process that opens the file
// and walks it, medians of five in turns (the unfiltered walk with its
// floor among them); then the sums, which must agree. Then the lookups of
// random rows by primary key and the same rows by name through the text
// index: each side a whole process that opens the file and looks every
// row up, each lookup its own transaction, medians of five in turns; and
// their peak memory. False when the memory's process failed.
bool ReportWalksAndLookups(const String& self, int scanRows, int lookups) {
  for (const bool filtered : {false, true}) {
    const String how = filtered ? " filtered" : "";
    std::vector<String> sides = {self + " --walk ours bench_scan.tdb" + how,
                                 self + " --walk sqlite bench_scan.sqlite" + how};
    if (!filtered) sides.push_back(self + " --walk floor bench_scan.tdb");
    const std::vector<double> times = MedianTimes(sides, 5);
    int walked = 0, peerWalked = 0, floorWalked = 0;
    int64_t sum = 0, peerSum = 0, floorSum = 0;
    WalkOurs("bench_scan.tdb", filtered, walked, sum);
    WalkSqlite("bench_scan.sqlite", filtered, peerWalked, peerSum);
    Report(Format("walk %d %s rows, First/Next, whole process", {walked, filtered ? "filtered" : "all"}).c_str(),
           times[0], times[1]);
    if (!filtered) {
      WalkFloor("bench_scan.tdb", floorWalked, floorSum);
      std::printf("%-40s ours %8.3f s   floor  %8.3f s   ratio %7.2f\n",
                  "  against the floor (lock, read, decode, unlock)", times[0], times[2], times[0] / times[2]);
      std::printf("  floor against sqlite: ratio %.2f; floor's sum %lld\n", times[2] / times[1],
                  static_cast<long long>(floorSum));
    }
    std::printf("  sums: ours %lld, sqlite %lld\n", static_cast<long long>(sum), static_cast<long long>(peerSum));
  }
  for (const bool byName : {false, true}) {
    const String args = Format(" %d %d", {lookups, scanRows}) + (byName ? " name" : "");
    const std::vector<double> times =
        MedianTimes({self + " --lookup ours bench_scan.tdb" + args, self + " --lookup sqlite bench_scan.sqlite" + args,
                     self + " --lookup floor bench_scan.tdb" + args},
                    5);
    Report(Format(byName ? "%d lookups by name, whole process" : "%d primary-key lookups, whole process", {lookups})
               .c_str(),
           times[0], times[1]);
    if (times[0] == 0) {
      std::printf("  a side missed a row (or failed)\n");
      continue;
    }
    std::printf("%-40s ours %8.3f s   floor  %8.3f s   ratio %7.2f\n", "  against the floor (probes, 2 locked reads, decoded)",
                times[0], times[2], times[0] / times[2]);
    std::printf("  floor against sqlite: ratio %.2f\n", times[2] / times[1]);
  }
  // From a small process of its own, as the append's memory.
  std::fflush(stdout);
  return std::system(Format("%s --lookup-memory %d %d", {self, lookups, scanRows}).c_str()) == 0;
}

// The processes the run starts, each playing one side (argv[2], "ours" or
// "sqlite"): -1 when argv names none of them, else the exit status.
int RunProcess(const String& self, int argc, char** argv) {
  if (argc < 4) return -1;
  const String mode = argv[1], file = argv[3];
  const bool walOff = String(argv[2]) == "sqlite-wal-off";
  const bool wal = walOff || String(argv[2]) == "sqlite-wal";
  const bool sqlite = wal || String(argv[2]) == "sqlite";
  const bool floorEncrypted = String(argv[2]) == "floor-encrypted";
  const bool floor = floorEncrypted || String(argv[2]) == "floor";
  const bool encrypted = floorEncrypted || String(argv[2]) == "ours-encrypted";
  if (!sqlite && !floor && !encrypted && String(argv[2]) != "ours") return -1;
  if (floor && mode == "--walk") {
    if (argc != 4) return -1;
    int walked = 0;
    int64_t sum = 0;
    const double seconds = WalkFloor(file, walked, sum);
    std::printf("%d rows, sum %lld, %.3f s\n", walked, static_cast<long long>(sum), seconds);
    return seconds > 0 ? 0 : 1;
  }
  if ((argc == 4 || argc == 5) && mode == "--walk") {
    const bool filtered = argc == 5 && String(argv[4]) == "filtered";
    int walked = 0;
    int64_t sum = 0;
    const double seconds = sqlite ? WalkSqlite(file, filtered, walked, sum) : WalkOurs(file, filtered, walked, sum);
    std::printf("%d rows, sum %lld, %.3f s\n", walked, static_cast<long long>(sum), seconds);
    return 0;
  }
  if ((argc == 6 || argc == 7) && mode == "--lookup") {
    const std::vector<int> ids = LookupIds(std::atoi(argv[4]), std::atoi(argv[5]));
    const bool byName = argc == 7;
    const int found = sqlite ? LookupSqlite(file, ids, byName)
                      : floor ? LookupFloor(file, ids, byName)
                              : LookupOurs(file, ids, byName);
    std::printf("%d\n", found);
    return found == int(ids.size()) ? 0 : 1;
  }
  if (argc == 4 && mode == "--scan") {
    int matches = 0;
    if (sqlite)
      ScanSqlite(file, matches);
    else
      ScanOurs(file, matches);
    std::printf("%d\n", matches);
    return 0;
  }
  if (argc == 6 && mode == "--writer") {
    if (floor) return WriteFloor(file, std::atoi(argv[4]), std::atoi(argv[5]), encrypted);
    if (encrypted) return WriteRows(file, std::atoi(argv[4]), std::atoi(argv[5]), true);
    if (!sqlite) return WriteRows(file, std::atoi(argv[4]), std::atoi(argv[5]));
    TSqlite db(file);
    SqliteInsert(db, std::atoi(argv[4]), std::atoi(argv[5]), false, wal, walOff);
    return 0;
  }
  if (argc == 5 && mode == "--append") {
    double processor = 0;
    if (sqlite)
      AppendSqlite(file, std::atoi(argv[4]), true);
    else
      AppendOurs(file, std::atoi(argv[4]), processor);
    return 0;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const String self = argv[0];
  if (const int status = RunProcess(self, argc, argv); status >= 0) return status;
  if ((argc == 3 || argc == 4) && String(argv[1]) == "--writers-encrypted") {
    ReportEncryptedWriters(self, std::atoi(argv[2]), argc == 4 ? std::atoi(argv[3]) : 2);
    return 0;
  }
  if (argc == 3 && String(argv[1]) == "--writer-calls") {
    ReportWriterReads(self, std::atoi(argv[2]));
    return 0;
  }
  if ((argc == 3 || argc == 4) && String(argv[1]) == "--writers") {
    ReportWriters(self, std::atoi(argv[2]), argc == 4 ? std::atoi(argv[3]) : 5);
    ReportWriterReads(self, std::atoi(argv[2]));
    return 0;
  }
  if (argc == 4 && String(argv[1]) == "--lookup-memory") {
    const auto lookup = [&](const char* side, const char* file, bool byName) {
      std::vector<String> command = {self, "--lookup", side, file, argv[2], argv[3]};
      if (byName) command.push_back("name");
      return command;
    };
    ReportLookupMemory("primary-key", lookup("ours", "bench_scan.tdb", false),
                       lookup("sqlite", "bench_scan.sqlite", false));
    ReportLookupMemory("by-name", lookup("ours", "bench_scan.tdb", true), lookup("sqlite", "bench_scan.sqlite", true));
    return 0;
  }
  if (argc == 4 && String(argv[1]) == "--walks") {
    const int scanRows = std::atoi(argv[2]);
    double processor = 0;
    if (!os::FileExists("bench_scan.tdb")) AppendOurs("bench_scan.tdb", scanRows, processor);
    if (!os::FileExists("bench_scan.sqlite")) AppendSqlite("bench_scan.sqlite", scanRows, true);
    return ReportWalksAndLookups(self, scanRows, std::atoi(argv[3])) ? 0 : 1;
  }
  if (argc == 3 && String(argv[1]) == "--memory") {
    ReportMemory(self, std::atoi(argv[2]));
    return 0;
  }
  const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int scanRows = argc > 2 ? std::atoi(argv[2]) : 1000000;
  const int lookups = argc > 3 ? std::atoi(argv[3]) : 100000;
  const int memoRows = argc > 4 ? std::atoi(argv[4]) : 10000;
  const int writerRows = argc > 5 ? std::atoi(argv[5]) : 8000;
  const int memoryRows = argc > 6 ? std::atoi(argv[6]) : 1000000;
  for (const char* f : {"bench_append.tdb", "bench_scan.tdb"}) os::RemoveFile(f);

  const double sqliteAppend = AppendSqlite("bench_append.sqlite", rows, true);
  double oursAppendProcessor = 0;
  const double oursAppend = AppendOurs("bench_append.tdb", rows, oursAppendProcessor);
  Report(Format("append %d rows, two indexes", {rows}).c_str(), oursAppend, sqliteAppend);
  Report("  sqlite: each row its own transaction", oursAppend, AppendSqlite("bench_rows.sqlite", rows, false));

  // Filling the scan tables is the append at the larger size: appending
  // stays linear when the larger size costs no more per row.
  std::fprintf(stderr, "appending %d rows for the scan...\n", scanRows);
  double oursFillProcessor = 0;
  const double oursFill = AppendOurs("bench_scan.tdb", scanRows, oursFillProcessor);
  Report(Format("append %d rows, two indexes", {scanRows}).c_str(), oursFill,
         AppendSqlite("bench_scan.sqlite", scanRows, true));
  ReportGrowth(rows, scanRows, {oursAppend, oursAppendProcessor}, {oursFill, oursFillProcessor});
  int matches = 0, sqliteMatches = 0;
  const auto [oursScan, sqliteScan] = MedianTimes([&] { return ScanOurs("bench_scan.tdb", matches); },
                                                  [&] { return ScanSqlite("bench_scan.sqlite", sqliteMatches); }, 5);
  Report(Format("filtered scan of %d rows, medians of 5", {scanRows}).c_str(), oursScan, sqliteScan);
  std::printf("matches: ours %d, sqlite %d\n", matches, sqliteMatches);
  const auto [oursProcess, sqliteProcess] = MedianTimes(self + " --scan ours bench_scan.tdb",
                                                        self + " --scan sqlite bench_scan.sqlite", 5);
  Report("  whole process: open + filtered scan", oursProcess, sqliteProcess);
  // From a small process of its own: see ReportMemory.
  std::fflush(stdout);
  if (std::system((self + " --memory " + IntToStr(memoryRows)).c_str()) != 0) return 1;

  if (!ReportWalksAndLookups(self, scanRows, lookups)) return 1;

  // Compressed memos against plain ones, the best of three each.
  double packed = 0, plain = 0;
  for (int turn = 0; turn < 3; ++turn) {
    os::RemoveFile("bench_memo_z.tdb");
    os::RemoveFile("bench_memo.tdb");
    const double a = AppendMemos("bench_memo_z.tdb", memoRows, true);
    const double b = AppendMemos("bench_memo.tdb", memoRows, false);
    packed = turn == 0 ? a : std::min(packed, a);
    plain = turn == 0 ? b : std::min(plain, b);
  }
  std::printf("%-40s zlib %8.3f s   plain  %8.3f s   ratio %7.2f\n",
              Format("append %d rows with a memo", {memoRows}).c_str(), packed, plain, packed / plain);
  ReportWriters(self, writerRows, 5);
  ReportWriterReads(self, writerRows);
  return 0;
}
