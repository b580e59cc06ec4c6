// Writes that do not finish: a writer killed before any one of the writes
// of its appends, or of its modifies and deletes, a write that fails as on
// a full disk, and a file whose last record an older writer left
// unfinished. After each the table opens, the file checks sound, every
// index lists every row in order, every row whose write returned holds
// what was written (the row being written its old or its new values), and
// the next write works.
#include <cstdlib>
#include <optional>
#include <random>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

#include "platform/OsFiles.h"
#include "support/TestSupport.h"
#include "tabledb/TomeDBFileCheck.h"
#include "test_tomedb_file_util.h"

using namespace tomedb_test;
using testing_support::ChildProcess;
using testing_support::TempDir;

namespace {

// Two indexes whose orders differ (the keys come in scrambled order), a
// compressed memo, and a first record tab chunk that the third appended
// row fills up (rows 1022, 1023 and 1024, the last in new chunks).
constexpr char kInterruptedSchema[] = R"(
compress ZLIB
table T
  field Id autoinc
  field Key integer
  field Memo memo
  index ById Id primary
  index ByKey Key
)";
constexpr int kBaseRows = 1022;
constexpr int kNewRows = 3;
// A killed child exits with this plus the number of its appends that
// returned.
constexpr int kKilledExit = 40;

int32_t KeyOf(int row) { return (row * 7919) % 100003; }
String MemoOf(int row) { return "memo of row " + IntToStr(row) + String(size_t(row % 50), 'x'); }

void AppendRow(TTomeTableIO& table, int row) {
  Row r(table);
  r.Set<int32_t>("Key", KeyOf(row)).SetBlob("Memo", MemoOf(row)).Append();
}

void CopyFile(const String& from, const String& to) {
  const Bytes bytes = FileBytes(from);
  TFileStream out(to, fmCreate);
  out.WriteBuffer(bytes.data(), int64_t(bytes.size()));
}

// A file with kBaseRows rows, made once per test program.
const String& BaseFile() {
  static TempDir dir;
  static const String file = [] {
    const String f = dir.File("base.tdb");
    MakeDatabase(f, kInterruptedSchema);
    OpenTable t(f, "T", "pw");
    for (int row = 0; row < kBaseRows; ++row) AppendRow(t.table, row);
    return f;
  }();
  return file;
}

// The rows 0..rows-1 are there, in both index orders, with their values,
// and rows is returned or returned + 1; one more row appends and takes its
// place in both orders. found: the rows found.
void ExpectRowsThenAppend(const String& file, int returned, int* found = nullptr) {
  EXPECT_EQ(CheckTomeDatabase(file, "pw"), std::vector<String>{});
  OpenTable t(file, "T", "pw");
  const int rows = int(t.table.IndexList(0).size());
  if (found) *found = rows;
  ASSERT_GE(rows, returned);
  ASSERT_LE(rows, returned + 1);
  ASSERT_EQ(t.table.IndexList(2).size(), size_t(rows));
  Row r(t.table);
  int32_t lastId = 0;
  for (int i = 0; i < rows; ++i) {
    // ById lists the rows in the order appended. A number given to a row
    // whose append failed after the table header went out is not given
    // again.
    r.Read(1, i);
    ASSERT_GT(r.Get<int32_t>("Id"), lastId);
    lastId = r.Get<int32_t>("Id");
    ASSERT_EQ(r.Get<int32_t>("Key"), KeyOf(i));
    ASSERT_EQ(r.Blob("Memo"), MemoOf(i));
  }
  AppendRow(t.table, rows);
  OpenTable again(file, "T", "pw");
  ASSERT_EQ(again.table.IndexList(2).size(), size_t(rows + 1));
  Row last(again.table);
  int32_t lastKey = 0;
  last.Read(1, rows);
  EXPECT_EQ(last.Get<int32_t>("Key"), KeyOf(rows));
  const TPositionList& byKey = again.table.IndexList(2);
  for (size_t i = 0; i < byKey.size(); ++i) {
    last.Read(2, int(i));
    if (i > 0) {
      ASSERT_LE(lastKey, last.Get<int32_t>("Key")) << i;
    }
    lastKey = last.Get<int32_t>("Key");
  }
}

// --- Killed -----------------------------------------------------------------------------------

int writesLeft = 0;
int appendsReturned = 0;

int64_t KillBeforeWrite(THandle, int64_t count) {
  if (--writesLeft == 0) testing_support::KillSelf(kKilledExit + appendsReturned);
  return count;
}

// Child: appends the new rows and ends the process before write number
// QE_TOMEDB_KILL_AT.
TEST(TomeDBInterruptedChild, AppendUntilKilled) {
  const String file = Env("QE_TOMEDB_FILE");
  if (file.empty()) GTEST_SKIP() << "runs as a child of the interrupted append tests";
  OpenTable t(file, "T", "pw");
  writesLeft = StrToInt(Env("QE_TOMEDB_KILL_AT"));
  os::SetFileWriteHook(KillBeforeWrite);
  for (int row = kBaseRows; row < kBaseRows + kNewRows; ++row) {
    AppendRow(t.table, row);
    ++appendsReturned;
  }
  os::SetFileWriteHook(nullptr);
}

// From the base file, with a writer beside the child (every order loaded,
// so that it takes in what the child leaves), runs the appending child
// until it is killed before write k: its exit code, 0 when every append
// finished first.
int KillAppenderBefore(int k, const String& file, std::optional<OpenTable>& beside) {
  CopyFile(BaseFile(), file);
  beside.emplace(file, "T", "pw");
  for (int listNo = 0; listNo <= 2; ++listNo) beside->table.IndexList(listNo);
  ChildProcess child("TomeDBInterruptedChild.AppendUntilKilled",
                     {"QE_TOMEDB_FILE=" + file, "QE_TOMEDB_KILL_AT=" + IntToStr(k)});
  return child.Wait();
}

TEST(TomeDBInterrupted, AWriterKilledBeforeAnyOfItsWritesLosesOnlyTheRowItWasAppending) {
  TempDir dir;
  const String file = dir.File("k.tdb");
  int killedAt = 0, committed = 0;
  for (int k = 1;; ++k) {
    SCOPED_TRACE("killed before write " + IntToStr(k));
    // The writer beside takes in what the killed one and the next writer
    // left.
    std::optional<OpenTable> beside;
    const int code = KillAppenderBefore(k, file, beside);
    if (code == 0) break;  // every append finished before write k
    ASSERT_GE(code, kKilledExit);
    ASSERT_LT(code, kKilledExit + kNewRows);
    const int returned = kBaseRows + code - kKilledExit;
    int rows = 0;
    ExpectRowsThenAppend(file, returned, &rows);
    if (rows > returned) ++committed;
    killedAt = k;
    AppendRow(beside->table, rows + 1);
    OpenTable whole(file, "T", "pw");
    EXPECT_EQ(Orders(beside->table), Orders(whole.table));
    EXPECT_EQ(CheckTomeDatabase(file, "pw"), std::vector<String>{});
  }
  // Each append makes several writes: the kills hit every one of them,
  // among them the link that follows each append's table header.
  EXPECT_GE(killedAt, 3 * kNewRows);
  EXPECT_GE(committed, kNewRows);
}

// The links to an appended record go out after its table header: a writer
// killed between the two leaves its record counted but unlinked. A writer
// beside it that takes the record in without loading the table again must
// see that and mend the links before adding its own row; a row added after
// an unlinked one would leave the chain broken short of the end.
TEST(TomeDBInterrupted, AWriterBesideMendsWhatAKilledWriterLeftUnlinked) {
  TempDir dir;
  const String file = dir.File("k.tdb");
  for (int k = 1;; ++k) {
    SCOPED_TRACE("killed before write " + IntToStr(k));
    std::optional<OpenTable> beside;
    const int code = KillAppenderBefore(k, file, beside);
    if (code == 0) break;
    ASSERT_GE(code, kKilledExit);
    const int returned = kBaseRows + code - kKilledExit;
    AppendRow(beside->table, kBaseRows + kNewRows);
    EXPECT_EQ(CheckTomeDatabase(file, "pw"), std::vector<String>{});
    OpenTable whole(file, "T", "pw");
    EXPECT_EQ(Orders(beside->table), Orders(whole.table));
    const size_t rows = whole.table.IndexList(0).size();
    EXPECT_GE(rows, size_t(returned) + 1);
    EXPECT_LE(rows, size_t(returned) + 2);
  }
}

// --- Killed while modifying and deleting ---------------------------------------------------------

// A smaller table than the appends' (no tab chunk boundary matters here),
// made once per test program.
constexpr int kChangeRows = 64;

const String& ChangeBaseFile() {
  static TempDir dir;
  static const String file = [] {
    const String f = dir.File("changes.tdb");
    MakeDatabase(f, kInterruptedSchema);
    OpenTable t(f, "T", "pw");
    for (int row = 0; row < kChangeRows; ++row) AppendRow(t.table, row);
    return f;
  }();
  return file;
}

// A modify gives the row a key and a memo, or the row is deleted.
struct Change {
  int32_t recNo;
  bool remove;
  int32_t key;
};

String ChangedMemo(size_t change) { return "changed by " + IntToStr(int64_t(change)) + String(change % 70, 'y'); }

// Seed 0: rows that move to the head of the key order, from the head to
// the tail and within it, a row changed twice, a row whose key stays,
// deletes of a moved row and of another. Other seeds: random changes.
std::vector<Change> ChangesOf(uint32_t seed) {
  if (seed == 0)
    return {{5, false, -1},      {5, false, 200000}, {10, false, KeyOf(50) + 1}, {0, false, 7},
            {30, false, KeyOf(30)}, {10, true, 0},      {20, true, 0},             {40, false, -2}};
  std::mt19937 random(seed);
  std::vector<Change> changes;
  for (int i = 0; i < 6; ++i) {
    const int32_t recNo = int32_t(random() % kChangeRows);
    if (random() % 4 == 0)
      changes.push_back({recNo, true, 0});
    else
      changes.push_back({recNo, false, int32_t(random() % 200000) - 50000});
  }
  return changes;
}

void ApplyChange(TTomeTableIO& table, const Change& change, size_t index) {
  const int natural = table.PositionInList(0, change.recNo);
  if (natural < 0) return;  // deleted before
  if (change.remove) {
    table.DeleteRecord(natural, false);
    return;
  }
  Row r(table);
  r.Read(0, natural);
  r.Set<int32_t>("Key", change.key).SetBlob("Memo", ChangedMemo(index));
  table.ModifyRecord(r.Buffers(), natural, nullptr, nullptr, false);
}

int changesReturned = 0;

int64_t KillBeforeChangeWrite(THandle, int64_t count) {
  if (--writesLeft == 0) testing_support::KillSelf(kKilledExit + changesReturned);
  return count;
}

// Child: makes the changes of seed QE_TOMEDB_SEED and ends the process
// before write number QE_TOMEDB_KILL_AT.
TEST(TomeDBInterruptedChild, ChangeUntilKilled) {
  const String file = Env("QE_TOMEDB_CHANGE_FILE");
  if (file.empty()) GTEST_SKIP() << "runs as a child of the interrupted change tests";
  const std::vector<Change> changes = ChangesOf(uint32_t(StrToInt(Env("QE_TOMEDB_SEED"))));
  OpenTable t(file, "T", "pw");
  writesLeft = StrToInt(Env("QE_TOMEDB_KILL_AT"));
  os::SetFileWriteHook(KillBeforeChangeWrite);
  for (size_t i = 0; i < changes.size(); ++i) {
    ApplyChange(t.table, changes[i], i);
    ++changesReturned;
  }
  os::SetFileWriteHook(nullptr);
}

struct Version {
  bool present = true;
  int32_t key;
  String memo;
  bool operator==(const Version&) const = default;
};

// The file after the first returned changes and maybe the one after them:
// sound, each row as those changes left it (the row of the unfinished one
// old or new), both orders whole and in order; the next changes work.
void ExpectChanged(const String& file, const std::vector<Change>& changes, size_t returned) {
  EXPECT_EQ(CheckTomeDatabase(file, "pw"), std::vector<String>{});
  {
    OpenTable t(file, "T", "pw");
    const TPositionList& natural = t.table.IndexList(0);
    std::vector<bool> seen(kChangeRows, false);
    for (const TRecordPosition& p : natural) seen.at(size_t(p.RecNo)) = true;
    Row r(t.table);
    for (int32_t recNo = 0; recNo < kChangeRows; ++recNo) {
      Version before{true, KeyOf(recNo), MemoOf(recNo)};
      for (size_t i = 0; i < returned; ++i)
        if (changes[i].recNo == recNo && before.present)
          before = changes[i].remove ? Version{false, 0, ""} : Version{true, changes[i].key, ChangedMemo(i)};
      Version after = before;
      if (returned < changes.size() && changes[returned].recNo == recNo && before.present)
        after = changes[returned].remove ? Version{false, 0, ""}
                                         : Version{true, changes[returned].key, ChangedMemo(returned)};
      Version now{seen[size_t(recNo)], 0, ""};
      if (now.present) {
        r.WalkTo(0, t.table.PositionInList(0, recNo));
        now.key = r.Get<int32_t>("Key");
        now.memo = r.Blob("Memo");
      }
      ASSERT_TRUE(now == before || now == after) << "record " << recNo << " key " << now.key << " memo "
                                                 << now.memo;
    }
    Row keys(t.table);
    keys.SetActive("Memo", false);
    for (int listNo : {1, 2}) {
      const TPositionList& list = t.table.IndexList(listNo);
      ASSERT_EQ(list.size(), natural.size()) << "list " << listNo;
      std::vector<bool> listed(kChangeRows, false);
      int32_t last = std::numeric_limits<int32_t>::min();
      for (size_t i = 0; i < list.size(); ++i) {
        listed.at(size_t(list[i].RecNo)) = true;
        keys.WalkTo(listNo, int(i));
        const int32_t value = keys.Get<int32_t>(listNo == 1 ? "Id" : "Key");
        ASSERT_LE(last, value) << "list " << listNo << " position " << i;
        last = value;
      }
      ASSERT_EQ(listed, seen) << "list " << listNo;
    }
    // The mended chains go to the file with the next writes.
    const int32_t first = natural[0].RecNo, last = natural[natural.size() - 1].RecNo;
    ApplyChange(t.table, {first, false, -1000000}, 99);
    ApplyChange(t.table, {last, true, 0}, 100);
  }
  EXPECT_EQ(CheckTomeDatabase(file, "pw"), std::vector<String>{});
  OpenTable again(file, "T", "pw");
  Row r(again.table);
  r.Read(2, 0);
  EXPECT_EQ(r.Get<int32_t>("Key"), -1000000);
}

// Kills the child of seed's changes before write killAt and checks what it
// left; false once killAt lies past the child's last write.
bool KillChanges(uint32_t seed, int killAt) {
  SCOPED_TRACE("seed " + IntToStr(int64_t(seed)) + ", killed before write " + IntToStr(killAt));
  TempDir dir;
  const String file = dir.File("c.tdb");
  CopyFile(ChangeBaseFile(), file);
  const std::vector<Change> changes = ChangesOf(seed);
  ChildProcess child("TomeDBInterruptedChild.ChangeUntilKilled",
                     {"QE_TOMEDB_CHANGE_FILE=" + file, "QE_TOMEDB_SEED=" + IntToStr(int64_t(seed)),
                      "QE_TOMEDB_KILL_AT=" + IntToStr(killAt)});
  const int code = child.Wait();
  EXPECT_TRUE(code == 0 || (code >= kKilledExit && code <= kKilledExit + int(changes.size()))) << code;
  ExpectChanged(file, changes, code == 0 ? changes.size() : size_t(code - kKilledExit));
  return code != 0;
}

TEST(TomeDBInterrupted, AWriterKilledWhileModifyingOrDeletingLeavesEachRowOldOrNewAndEveryIndexWhole) {
  // Before every write of the fixed changes, until the child runs past
  // its last.
  int killAt = 1;
  while (KillChanges(0, killAt) && !HasFailure()) ++killAt;
  // Eight changes of several writes each.
  EXPECT_GE(killAt, 30);
  // Random changes killed at a random write: a few here, as many as
  // QE_TOMEDB_RANDOM_KILLS asks for in the soak run.
  const int kills = Env("QE_TOMEDB_RANDOM_KILLS").empty() ? 4 : StrToInt(Env("QE_TOMEDB_RANDOM_KILLS"));
  std::mt19937 random(2024);
  for (int i = 0; i < kills && !HasFailure(); ++i) KillChanges(1 + random() % 100000, 1 + int(random() % 40));
}

// --- Failed writes ----------------------------------------------------------------------------

int64_t FailHalfOfWrite(THandle, int64_t count) { return --writesLeft == 0 ? count / 2 : count; }

TEST(TomeDBInterrupted, AFailedWriteLeavesTheTableAsItWasAndTheNextAppendWorks) {
  TempDir dir;
  const String file = dir.File("f.tdb");
  const String base = BaseFile();
  for (int k = 1;; ++k) {
    SCOPED_TRACE("write " + IntToStr(k) + " fails");
    CopyFile(base, file);
    int rows = kBaseRows;
    bool failed = false;
    {
      OpenTable t(file, "T", "pw");
      writesLeft = k;
      os::SetFileWriteHook(FailHalfOfWrite);
      for (int i = 0; i < kNewRows; ++i) {
        try {
          AppendRow(t.table, rows);
          ++rows;
        } catch (const EWriteError& e) {
          EXPECT_EQ(e.Message(), "Stream write error: '" + file + "': disk full");
          failed = true;
        }
      }
      os::SetFileWriteHook(nullptr);
      // The same objects go on: the table loads again and takes the row.
      if (failed) {
        AppendRow(t.table, rows);
        ++rows;
      }
    }
    // Past the last write of the appends: nothing failed.
    if (writesLeft > 0) break;
    // A write that fails after the table header (the link from the record
    // before in key order) fails no append: the row stays.
    ExpectRowsThenAppend(file, rows);
  }
}

int64_t FailWholeWrite(THandle, int64_t count) { return --writesLeft == 0 ? 0 : count; }

// Write k of a run of modifies and deletes fails, wholly or half-way, and
// the same objects go on: every change either returned with its values in
// the file or failed with the row as it was, and the table stays sound.
// Each failed write is reported, those after a moved key's fixed part (its
// chains' links and the header that clears its relink mark) among them.
TEST(TomeDBInterrupted, AFailedWriteOfAModifyEitherSavesItOrUndoesIt) {
  TempDir dir;
  const String file = dir.File("m.tdb");
  const std::vector<Change> changes = ChangesOf(0);
  for (const auto hook : {FailWholeWrite, FailHalfOfWrite}) {
    for (int k = 1;; ++k) {
      SCOPED_TRACE(String(hook == FailWholeWrite ? "nothing of" : "half of") + " write " + IntToStr(k) +
                   " goes out");
      CopyFile(ChangeBaseFile(), file);
      std::vector<Change> applied;
      int failures = 0;
      {
        OpenTable t(file, "T", "pw");
        writesLeft = k;
        os::SetFileWriteHook(hook);
        for (size_t i = 0; i < changes.size(); ++i) {
          try {
            ApplyChange(t.table, changes[i], i);
            applied.push_back(changes[i]);
          } catch (const EWriteError&) {
            ++failures;
            // Stands for the change that failed in the memo that the
            // expectation builds: a change of a row to what it holds.
            applied.push_back({-1, false, 0});
          }
        }
        os::SetFileWriteHook(nullptr);
      }
      if (writesLeft > 0) break;  // past the last write: nothing failed
      EXPECT_EQ(failures, 1);
      // The rows as the returned changes left them, exactly.
      ExpectChanged(file, applied, applied.size());
      if (HasFailure()) return;
    }
  }
}

#ifndef _WIN32
// Child: appends under a file size limit just above the file's size, with
// the signal that the limit raises ignored, so that the write fails.
TEST(TomeDBInterruptedChild, AppendPastTheSizeLimit) {
  const String file = Env("QE_TOMEDB_LIMIT_FILE");
  if (file.empty()) GTEST_SKIP() << "runs as a child of the size limit test";
  OpenTable t(file, "T", "pw");
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{rlim_t(os::FileSizeByName(file) + 100), RLIM_INFINITY};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  try {
    for (int row = kBaseRows; row < kBaseRows + kNewRows; ++row) AppendRow(t.table, row);
    ADD_FAILURE() << "no append failed";
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message(), "Stream write error: '" + file + "': file too large");
  }
}

TEST(TomeDBInterrupted, AWriteBeyondTheFileSizeLimitSaysSo) {
  TempDir dir;
  const String file = dir.File("l.tdb");
  CopyFile(BaseFile(), file);
  ChildProcess child("TomeDBInterruptedChild.AppendPastTheSizeLimit", {"QE_TOMEDB_LIMIT_FILE=" + file});
  EXPECT_EQ(child.Wait(), 0);
  ExpectRowsThenAppend(file, kBaseRows);
}
#endif

// --- Unfinished by an older writer ------------------------------------------------------------

// Such a writer put the table header (the record count, and the head when
// the record sorted first) and the index links out before the record
// itself: cutting the file inside the last record leaves what it left.
TEST(TomeDBInterrupted, AnUnfinishedLastRecordIsDroppedAndEveryOtherRead) {
  constexpr char kPlain[] = R"(
table T
  field Key integer
  field Text string 20
  index ByKey Key
)";
  struct Case {
    const char* name;
    int32_t lastKey;  // first, middle or last in key order
  };
  for (const Case& c : {Case{"head", -5}, Case{"middle", 15}, Case{"tail", 99}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const String file = dir.File("u.tdb");
    MakeDatabase(file, kPlain);
    int64_t before;
    {
      OpenTable t(file, "T");
      for (int32_t key : {10, 20, 30}) Row(t.table).Set<int32_t>("Key", key).SetText("Text", IntToStr(key)).Append();
      before = os::FileSizeByName(file);
      Row(t.table).Set<int32_t>("Key", c.lastKey).SetText("Text", "lost").Append();
    }
    {
      TFileStream f(file, fmOpenReadWrite | fmShareDenyNone);
      f.SetSize(before + 3);
    }
    EXPECT_EQ(CheckTomeDatabase(file, ""), std::vector<String>{});
    OpenTable t(file, "T");
    ASSERT_EQ(t.table.IndexList(1).size(), 3u);
    Row r(t.table);
    for (int i = 0; i < 3; ++i) {
      r.Read(1, i);
      EXPECT_EQ(r.Get<int32_t>("Key"), 10 * (i + 1));
    }
    Row(t.table).Set<int32_t>("Key", 25).SetText("Text", "25").Append();
    EXPECT_EQ(CheckTomeDatabase(file, ""), std::vector<String>{});
    OpenTable again(file, "T");
    ASSERT_EQ(again.table.IndexList(1).size(), 4u);
    Row a(again.table);
    a.Read(1, 2);
    EXPECT_EQ(a.Text("Text"), "25");
  }
}

// A dropped record that both the head and another entry point to cannot
// be unlinked: the load refuses the order as corrupt, without a read past
// the entries.
TEST(TomeDBInterrupted, ADroppedRecordLinkedTwiceIsRefused) {
  TempDir dir;
  const String file = dir.File("d.tdb");
  MakeDatabase(file, "table T\n  field Key integer\n  index ByKey Key\n");
  int64_t before;
  int32_t tab;
  {
    OpenTable t(file, "T");
    for (int32_t key : {10, 20, 30}) Row(t.table).Set<int32_t>("Key", key).Append();
    before = os::FileSizeByName(file);
    Row(t.table).Set<int32_t>("Key", -5).Append();  // the head
    tab = t.table.Header().IndexTabPos(0);
  }
  PatchInt32(file, int64_t(tab) + 4 + 1 * kIndexTabEntrySize + 4, 3);  // record 1 links to it too
  {
    TFileStream f(file, fmOpenReadWrite | fmShareDenyNone);
    f.SetSize(before + 3);
  }
  TTomeDBFileIO fileIO(nullptr);
  fileIO.Open(file, mtDisk, 0, false, false);
  TTomeTableIO table(fileIO, "T");
  EXPECT_EQ(DatabaseErrorOf([&] { table.Open(); }).rfind("Corrupt file '" + file + "': ", 0), 0u);
  EXPECT_EQ(table.OpenCount(), 0);
}

}  // namespace
