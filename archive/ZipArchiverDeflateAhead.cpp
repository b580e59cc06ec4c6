#include "archive/ZipArchiverDeflateAhead.h"

#include <algorithm>
#include <cstring>

#include "archive/ZipArchiverCoding.h"
#include "platform/OsFiles.h"
#include "platform/Streams.h"

TZADeflateAhead::TZADeflateAhead(TSupply supply, int workerCount) : supply_(std::move(supply)) {
  Feed();
  for (int i = 0; i < workerCount; ++i) workers_.emplace_back([this] { Work(); });
}

TZADeflateAhead::~TZADeflateAhead() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stop_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void TZADeflateAhead::Work() {
  TWorkerTools tools;
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    // The entry the commit waits for (or one before it, given up at once)
    // never waits for the budget, so the commit always moves on.
    changed_.wait(hold, [&] {
      return stop_ || (!paused_ && next_ < End() && (next_ <= cursor_ || waiting_ < kBudgetBytes));
    });
    if (stop_) return;
    next_ = std::max(next_, first_);
    TSlot& slot = Slot(next_++);
    if (slot.State != jsWaiting) continue;  // given up by the commit
    slot.State = jsWorking;
    ++working_;
    hold.unlock();
    TResult result;
    const bool ok = Compress(slot.Job, result, tools);
    hold.lock();
    --working_;
    changed_.notify_all();
    if (slot.Dropped) {
      slot.State = jsGivenUp;
      continue;
    }
    slot.State = ok ? jsDone : jsFailed;
    if (ok) {
      waiting_ += result.Data.size() + result.Source.size();
      slot.Result = std::move(result);
    }
    changed_.notify_all();
  }
}

// Reads the job's part of the source, with the bytes its first block may
// refer back to, and deflates it in the blocks of its level, as the
// commit's own encoder does.
bool TZADeflateAhead::Compress(const TJob& job, TResult& result, TWorkerTools& tools) {
  const THandle file = os::FileOpen(job.SourceFile, job.OpenMode);
  if (file == InvalidHandle) return false;
  result.ReadAt = os::FileTimeNow();
  os::TFileVersion after;
  const bool versioned = os::FileGetVersion(file, result.Version);
  const bool whole = job.Offset == 0 && job.Count == job.Size;
  const int64_t back = std::min<int64_t>(job.Offset, int64_t(ZADeflateDictionaryBytes));
  // One byte more than a whole source should have tells that it grew. The
  // buffer only grows: what it held before is read over.
  const size_t want = size_t(back + job.Count) + (whole ? 1 : 0);
  if (tools.Source.size() < want) tools.Source.resize(want);
  uint8_t* const source = tools.Source.data();
  // (FileReadAt reads on to the end of the file when it must.)
  const int64_t got = std::max<int64_t>(os::FileReadAt(file, job.Offset - back, source, int64_t(want)), 0);
  const int64_t size = whole ? got : result.Version.Size;
  const bool steady = versioned && os::FileGetVersion(file, after) && after == result.Version;
  os::FileClose(file);
  // Changed since the commit looked, or while it was read.
  if (!steady || got != back + job.Count || size != job.Size) return false;
  const uint8_t* part = source + back;
  result.SourceSize = job.Size;
  result.Offset = job.Offset;
  result.Count = job.Count;
  result.Crc = ZACrc32(part, size_t(job.Count));
  if (result.Version.WriteTime >= result.ReadAt - kRacyNanoseconds) result.Source.assign(part, part + job.Count);
  try {
    if (!tools.Deflater || tools.Mode != job.Mode) {
      tools.Deflater.reset();
      tools.Deflater = std::make_unique<TZADeflater>(job.Mode);
      tools.Mode = job.Mode;
    }
    if (whole) {
      if (!tools.Deflater->DeflateAll(part, size_t(job.Count), result.Data, size_t(job.Count))) {
        result.Data.assign(part, part + job.Count);
        result.Stored = true;
      }
    } else {
      tools.Deflater->DeflateBlock(part, size_t(job.Count), job.Offset + job.Count == job.Size, result.Data,
                                   source, size_t(back));
    }
  } catch (const Exception&) {
    return false;
  }
  return true;
}

void TZADeflateAhead::GiveUp(size_t slot) {
  TSlot& s = Slot(slot);
  if (s.State == jsWorking) {
    s.Dropped = true;
    return;
  }
  if (s.State == jsDone) waiting_ -= s.Result.Data.size() + s.Result.Source.size();
  s.Result = TResult();
  s.State = jsGivenUp;
}

// Only the commit's thread moves the cursor and adds slots: it reads them
// here without the lock.
void TZADeflateAhead::Feed() {
  const size_t ahead = End() - cursor_;
  supplied_.clear();
  while (ahead + supplied_.size() < kWindowJobs && supply_(supplied_)) {
  }
  std::lock_guard<std::mutex> hold(lock_);
  const bool resumed = paused_;
  paused_ = false;
  for (TJob& job : supplied_) {
    slots_.emplace_back();
    slots_.back().Job = std::move(job);
  }
  // The slots behind the commit that no worker is on are done with.
  while (!slots_.empty() && first_ < cursor_ && slots_.front().State == jsGivenUp) {
    slots_.pop_front();
    ++first_;
  }
  if (resumed || !supplied_.empty()) changed_.notify_all();
}

void TZADeflateAhead::Pause() {
  std::unique_lock<std::mutex> hold(lock_);
  paused_ = true;
  changed_.wait(hold, [&] { return working_ == 0; });
}

bool TZADeflateAhead::Take(const String& sourceFile, TResult& result) { return Take(sourceFile, result, false); }

bool TZADeflateAhead::TakeWhole(const String& sourceFile, TResult& result) {
  return Take(sourceFile, result, true);
}

bool TZADeflateAhead::Take(const String& sourceFile, TResult& result, bool wholeOnly) {
  Feed();
  std::unique_lock<std::mutex> hold(lock_);
  size_t found = cursor_;
  while (found < End() && Slot(found).Job.SourceFile != sourceFile) ++found;
  if (found == End()) return false;
  const TJob& job = Slot(found).Job;
  if (wholeOnly && (job.Offset != 0 || job.Count != job.Size)) return false;
  for (size_t i = cursor_; i < found; ++i) GiveUp(i);
  cursor_ = found;
  changed_.notify_all();
  changed_.wait(hold, [&] {
    const TState s = Slot(found).State;
    return s == jsDone || s == jsFailed || (s == jsWaiting && stop_);
  });
  TSlot& slot = Slot(found);
  const bool ok = slot.State == jsDone;
  if (ok) {
    waiting_ -= slot.Result.Data.size() + slot.Result.Source.size();
    result = std::move(slot.Result);
  }
  slot.Result = TResult();
  slot.State = jsGivenUp;
  cursor_ = found + 1;
  changed_.notify_all();
  return ok;
}

bool TZADeflateAhead::Unchanged(const String& sourceFile, const TResult& result, uint32_t openMode) {
  os::TFileVersion now;
  if (!os::FileGetVersionByName(sourceFile, now) || !(now == result.Version)) return false;
  if (result.Source.empty()) return true;
  const THandle file = os::FileOpen(sourceFile, openMode);
  if (file == InvalidHandle) return false;
  std::vector<uint8_t> bytes(result.Source.size());
  const int64_t got = os::FileReadAt(file, result.Offset, bytes.data(), int64_t(bytes.size()));
  os::FileClose(file);
  return got == int64_t(bytes.size()) && bytes == result.Source;
}
