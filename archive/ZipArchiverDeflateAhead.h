// Compressing ahead: while a commit writes its entries one by one, worker
// threads read and deflate the source files of the entries that come next,
// into memory. A large source is cut into pieces of the commit's blocks,
// which the workers compress side by side and the commit writes one after
// the other, so that one large file keeps every processor busy too.
//
// The commit stays on the caller's thread, with every event, failure and
// write in its usual order: when it reaches an entry that was compressed
// ahead, it only writes the bytes out. The workers frame the data in the
// blocks the commit itself uses, so an archive is the same byte for byte
// whatever number of processors made it. Anything that did not go
// perfectly ahead (a source that cannot be opened, that changed size or
// while it was read, that is too large to hold) is left to the commit,
// which compresses it itself and reports whatever is wrong as it always
// does.
//
// Nothing stale is written: before the commit writes what a worker made,
// it proves the source unchanged since (Unchanged). The file's version
// (identity, size, write and change times at full precision) must be the
// one the worker read: a rewrite moves the write time, and the change
// time even where the write time is set back. Where the file was written
// so shortly before the worker read it that a rewrite might leave its
// write time as it was (within kRacyNanoseconds, more than the coarsest
// time stamps of a file system), the worker keeps the bytes it read, and
// the commit compares them with the file's.
//
// Memory is bounded: the jobs are handed over a window at a time, on the
// commit's thread, as the commit moves on (a tree of many files is not
// described twice over); compressed outputs that wait for the commit count
// against a budget, and workers wait while it is spent, except for the
// entry the commit waits for.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/OsFiles.h"
#include "platform/Text.h"

class TZADeflater;

class TZADeflateAhead {
 public:
  struct TJob {
    String SourceFile;
    int64_t Size = 0;        // as the commit found it; a source of another size is left to it
    // The part of the source the job compresses: the whole of a small one,
    // one block of a large one.
    int64_t Offset = 0;
    int64_t Count = 0;
    int Mode = 6;            // deflate level, 1-9
    uint32_t OpenMode = 0;   // fmOpenRead with the share mode of the commit
  };
  // A job's data as the commit would have written them: deflated, or, for
  // a whole source, stored when deflating did not make them smaller.
  struct TResult {
    std::vector<uint8_t> Data;
    uint32_t Crc = 0;  // final, of the job's part
    bool Stored = false;
    int64_t SourceSize = 0;
    int64_t Offset = 0;
    int64_t Count = 0;
    // The source's version as the worker read it, and when.
    os::TFileVersion Version;
    int64_t ReadAt = 0;
    // The part read, kept where the version alone proves nothing.
    std::vector<uint8_t> Source;
  };
  // A file written this shortly before a worker read it may be written
  // again without its times telling (nanoseconds; file systems stamp
  // times in steps of up to 2 seconds).
  static constexpr int64_t kRacyNanoseconds = 3'000'000'000;
  // Sources larger than this are compressed in pieces.
  static constexpr int64_t kMaxEntryBytes = 4 << 20;
  // What compressed outputs waiting for the commit may hold at once.
  static constexpr uint64_t kBudgetBytes = 24ull << 20;
  // Jobs handed over ahead of the one the commit stands at.
  static constexpr size_t kWindowJobs = 4096;
  // Adds the jobs of the next entry that has any, in the commit's order;
  // false when there are none (for now). Called on the commit's thread.
  using TSupply = std::function<bool(std::vector<TJob>& jobs)>;

  // Starts workerCount workers on the jobs supply gives.
  TZADeflateAhead(TSupply supply, int workerCount);
  // Stops the workers; they finish the entry they are on.
  ~TZADeflateAhead();
  TZADeflateAhead(const TZADeflateAhead&) = delete;
  TZADeflateAhead& operator=(const TZADeflateAhead&) = delete;

  // The next job for sourceFile from where the commit stands, waiting while
  // a worker is on it; false when there is none in the window or it failed.
  // Jobs before it are given up. The pieces of a source come one by one,
  // in order.
  bool Take(const String& sourceFile, TResult& result);
  // As Take, for a source compressed in one piece; one that went in
  // pieces is left to Take, false.
  bool TakeWhole(const String& sourceFile, TResult& result);
  // Hands the workers the jobs the supply has now, up to the window, and
  // lets them go on after a pause (on the commit's thread; Take does so
  // too).
  void Feed();
  // Lets the workers finish the jobs they are on and waits for them; they
  // take no more until the next Feed or Take. In between, no source is
  // held open, and the caller may do with the files as it likes.
  void Pause();
  // True when sourceFile is still what the worker read for result: of the
  // same version, and, where that proves nothing, with the same bytes
  // (read with openMode, as the job's).
  static bool Unchanged(const String& sourceFile, const TResult& result, uint32_t openMode);

 private:
  enum TState { jsWaiting, jsWorking, jsDone, jsFailed, jsGivenUp };
  struct TSlot {
    TJob Job;
    TState State = jsWaiting;
    // Given up while a worker was on it: the worker drops what it made.
    bool Dropped = false;
    TResult Result;
  };
  // What a worker keeps from one job to the next: the buffer its sources
  // are read into and the encoder of the last level it used (a fresh one
  // per entry cost more in clearing new memory than some small files in
  // compressing them).
  struct TWorkerTools {
    std::vector<uint8_t> Source;
    std::unique_ptr<TZADeflater> Deflater;
    int Mode = 0;
  };
  void Work();
  static bool Compress(const TJob& job, TResult& result, TWorkerTools& tools);
  // Slots are numbered from the first job on; slots_ holds those from
  // first_ on. (Under the lock.)
  TSlot& Slot(size_t number) { return slots_[number - first_]; }
  size_t End() const { return first_ + slots_.size(); }
  void GiveUp(size_t slot);
  bool Take(const String& sourceFile, TResult& result, bool wholeOnly);

  TSupply supply_;
  std::vector<TJob> supplied_;  // what the supply gave, to go into slots
  // A deque: a worker keeps its slot's address while slots come and go.
  std::deque<TSlot> slots_;
  size_t first_ = 0;
  std::mutex lock_;
  std::condition_variable changed_;
  bool paused_ = false;
  int working_ = 0;      // workers on a job
  size_t next_ = 0;      // the next slot a worker takes
  size_t cursor_ = 0;    // the first slot the commit has not taken or given up
  uint64_t waiting_ = 0; // bytes of outputs done and not yet taken
  bool stop_ = false;
  std::vector<std::thread> workers_;
};
