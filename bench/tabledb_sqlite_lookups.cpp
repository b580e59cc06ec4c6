// Lookups in the table database against SQLite's C API, checked apart from
// tabledb_sqlite_bench with code of its own: ROWS rows made on both sides
// as a program makes them (appends through a table data set; SQLite's
// inserts in one transaction), then LOOKUPS lookups of random rows by the
// primary key and by the indexed name. Each lookup run is a process of its
// own, the two sides in turns, five turns: the medians of the lookups'
// time (after the open) and of the whole process, their ratios (ours /
// sqlite), and each side's peak memory. SQLite runs prepared statements
// with bound values, each stepped and reset.
//
//   tabledb_sqlite_lookups [ROWS [LOOKUPS]]          (default 1000000 100000)
//   tabledb_sqlite_lookups --run SIDE FILE ROWS LOOKUPS key|name
//                                                   (one run; prints its lookups' seconds)
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/OsFiles.h"
#include "tabledb/TomeDBFileSchema.h"
#include "tabledb/TomeDBTable.h"

namespace {

// Unique names spread over the index: 1000003 is prime.
String NameOf(int i) { return Format("k%.7d", {int(int64_t(i) * 104729 % 1000003)}); }
int QtyOf(int i) { return i % 977; }

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Fail(sqlite3* db, const char* what) {
  std::fprintf(stderr, "sqlite: %s: %s\n", what, sqlite3_errmsg(db));
  std::exit(1);
}

void MakeFiles(const String& ours, const String& peer, int rows) {
  os::RemoveFile(ours);
  os::RemoveFile(peer);
  CreateTomeDatabase(ours, ParseTomeSchema("table T\n  field Id autoinc\n  field Name string 20\n"
                                           "  field Qty integer\n  index PK Id primary unique\n"
                                           "  index ByName Name\n"));
  TTomeTable table(nullptr);
  table.SetDatabaseName(ours);
  table.SetTableName("T");
  table.Open();
  for (int i = 0; i < rows; ++i) {
    table.Append();
    table.FieldByName("Name")->SetAsString(NameOf(i));
    table.FieldByName("Qty")->SetAsInteger(QtyOf(i));
    table.Post();
  }
  table.Close();
  sqlite3* db = nullptr;
  if (sqlite3_open(peer.c_str(), &db) != SQLITE_OK) Fail(db, "open");
  const char* schema =
      "CREATE TABLE t(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, qty INTEGER);"
      "CREATE INDEX by_name ON t(name); BEGIN;";
  if (sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(db, "schema");
  sqlite3_stmt* insert = nullptr;
  if (sqlite3_prepare_v2(db, "INSERT INTO t(name, qty) VALUES(?, ?)", -1, &insert, nullptr) != SQLITE_OK)
    Fail(db, "prepare");
  for (int i = 0; i < rows; ++i) {
    const String name = NameOf(i);
    sqlite3_bind_text(insert, 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 2, QtyOf(i));
    if (sqlite3_step(insert) != SQLITE_DONE) Fail(db, "insert");
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) Fail(db, "commit");
  sqlite3_close(db);
}

// Rows 0.. rows - 1 in a random order of a fixed seed, lookups of them.
std::vector<int> RowsToFind(int rows, int lookups) {
  std::mt19937_64 random(20261214);
  std::vector<int> found;
  for (int i = 0; i < lookups; ++i) found.push_back(int(random() % uint64_t(rows)));
  return found;
}

// Opens the file and looks the rows up; the seconds of the lookups, or -1
// when a row was missed or read wrong.
double Run(bool sqlite, const String& file, int rows, int lookups, bool byName) {
  const std::vector<int> wanted = RowsToFind(rows, lookups);
  int right = 0;
  std::chrono::steady_clock::time_point start;
  if (sqlite) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) Fail(db, "open");
    sqlite3_stmt* select = nullptr;
    const char* sql = byName ? "SELECT qty FROM t WHERE name = ?" : "SELECT qty FROM t WHERE id = ?";
    if (sqlite3_prepare_v2(db, sql, -1, &select, nullptr) != SQLITE_OK) Fail(db, "prepare");
    start = std::chrono::steady_clock::now();
    for (int i : wanted) {
      const String name = NameOf(i);
      if (byName)
        sqlite3_bind_text(select, 1, name.data(), int(name.size()), SQLITE_STATIC);
      else
        sqlite3_bind_int(select, 1, i + 1);
      if (sqlite3_step(select) == SQLITE_ROW && sqlite3_column_int(select, 0) == QtyOf(i)) ++right;
      sqlite3_reset(select);
    }
    const double seconds = SecondsSince(start);
    sqlite3_finalize(select);
    sqlite3_close(db);
    return right == lookups ? seconds : -1;
  }
  TTomeTable table(nullptr);
  table.SetDatabaseName(file);
  table.SetTableName("T");
  table.SetIndexName(byName ? "ByName" : "PK");
  table.Open();
  TField* qty = table.FieldByName("Qty");
  start = std::chrono::steady_clock::now();
  for (int i : wanted) {
    const bool hit = byName ? table.Locate("Name", Variant(NameOf(i)), 0) : table.Locate("Id", Variant(i + 1), 0);
    if (hit && qty->AsInteger() == QtyOf(i)) ++right;
  }
  const double seconds = SecondsSince(start);
  table.Close();
  return right == lookups ? seconds : -1;
}

struct TRunTimes {
  double Lookups = -1, Whole = 0;
  long PeakKiB = 0;
};

// One run in a process of its own, started from this program.
TRunTimes RunProcess(const char* self, const char* side, const String& file, int rows, int lookups, const char* kind) {
  int out[2];
  if (pipe(out) != 0) return {};
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    execl(self, self, "--run", side, file.c_str(), IntToStr(rows).c_str(), IntToStr(lookups).c_str(), kind,
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  char text[64] = {};
  const ssize_t n = read(out[0], text, sizeof text - 1);
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  TRunTimes times;
  times.Whole = SecondsSince(start);
  times.PeakKiB = usage.ru_maxrss;
  if (n > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) times.Lookups = std::atof(text);
  return times;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && String(argv[1]) == "--run") {
    const double seconds = Run(String(argv[2]) == "sqlite", argv[3], std::atoi(argv[4]), std::atoi(argv[5]),
                               String(argv[6]) == "name");
    std::printf("%.6f\n", seconds);
    return seconds < 0 ? 1 : 0;
  }
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int lookups = argc > 2 ? std::atoi(argv[2]) : 100000;
  constexpr int kTurns = 5;
  std::fprintf(stderr, "making %d rows on both sides...\n", rows);
  // In a process of its own: a started process's peak memory counts what
  // its parent held when it started it.
  if (const pid_t maker = fork(); maker == 0) {
    MakeFiles("lookups.tdb", "lookups.sqlite", rows);
    _exit(0);
  } else {
    int status = 0;
    if (maker < 0 || waitpid(maker, &status, 0) != maker || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
  }
  for (const char* kind : {"key", "name"}) {
    std::vector<double> ours, peer, oursWhole, peerWhole;
    long oursPeak = 0, peerPeak = 0;
    for (int turn = 0; turn < kTurns; ++turn) {
      const TRunTimes a = RunProcess(argv[0], "ours", "lookups.tdb", rows, lookups, kind);
      const TRunTimes b = RunProcess(argv[0], "sqlite", "lookups.sqlite", rows, lookups, kind);
      if (a.Lookups < 0 || b.Lookups < 0) {
        std::printf("%d lookups by %s: a side missed a row (or failed)\n", lookups, kind);
        return 1;
      }
      ours.push_back(a.Lookups);
      peer.push_back(b.Lookups);
      oursWhole.push_back(a.Whole);
      peerWhole.push_back(b.Whole);
      oursPeak = std::max(oursPeak, a.PeakKiB);
      peerPeak = std::max(peerPeak, b.PeakKiB);
    }
    std::printf("%d lookups by %-4s lookups: ours %.3f s sqlite %.3f s ratio %.2f; whole process: ours %.3f s "
                "sqlite %.3f s ratio %.2f; peak ours %.1f MiB sqlite %.1f MiB\n",
                lookups, kind, Median(ours), Median(peer), Median(ours) / Median(peer), Median(oursWhole),
                Median(peerWhole), Median(oursWhole) / Median(peerWhole), oursPeak / 1024.0, peerPeak / 1024.0);
  }
  os::RemoveFile("lookups.tdb");
  os::RemoveFile("lookups.sqlite");
  return 0;
}
