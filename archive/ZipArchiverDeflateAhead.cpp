#include "archive/ZipArchiverDeflateAhead.h"

#include <algorithm>
#include <cstring>

#include "archive/ZipArchiverCoding.h"
#include "platform/OsFiles.h"

TZADeflateAhead::TZADeflateAhead(std::vector<TJob> jobs, int workerCount) : slots_(jobs.size()) {
  for (size_t i = 0; i < jobs.size(); ++i) slots_[i].Job = std::move(jobs[i]);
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
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    // The entry the commit waits for (or one before it, given up at once)
    // never waits for the budget, so the commit always moves on.
    changed_.wait(hold, [&] {
      return stop_ || next_ >= slots_.size() || next_ <= cursor_ || waiting_ < kBudgetBytes;
    });
    if (stop_ || next_ >= slots_.size()) return;
    const size_t i = next_++;
    TSlot& slot = slots_[i];
    if (slot.State != jsWaiting) continue;  // given up by the commit
    slot.State = jsWorking;
    hold.unlock();
    TResult result;
    const bool ok = Compress(slot.Job, result);
    hold.lock();
    if (slot.State == jsGivenUp) continue;
    slot.State = ok ? jsDone : jsFailed;
    if (ok) {
      waiting_ += result.Data.size();
      slot.Result = std::move(result);
    }
    changed_.notify_all();
  }
}

// Reads the whole source and deflates it in the blocks of its level, as
// the commit's own encoder does.
bool TZADeflateAhead::Compress(const TJob& job, TResult& result) {
  const THandle file = os::FileOpen(job.SourceFile, job.OpenMode);
  if (file == InvalidHandle) return false;
  std::vector<uint8_t> source(size_t(job.Size) + 1);
  int64_t got = 0;
  for (;;) {
    const int64_t n = os::FileRead(file, source.data() + got, int64_t(source.size()) - got);
    if (n <= 0) break;
    got += n;
    if (got == int64_t(source.size())) break;
  }
  os::FileClose(file);
  if (got != job.Size) return false;  // changed since the commit looked
  source.resize(size_t(got));
  result.SourceSize = got;
  result.Crc = ZACrcFinal(UpdateCrc32(ZACrcStart, source.data(), source.size()));
  try {
    TZADeflater deflater(job.Mode);
    const size_t block = ZABlockSizeForMode(job.Mode);
    std::vector<uint8_t> out;
    for (size_t done = 0; done < source.size();) {
      const size_t n = std::min(block, source.size() - done);
      done += n;
      deflater.DeflateBlock(source.data() + done - n, n, done == source.size(), out);
      result.Data.insert(result.Data.end(), out.begin(), out.end());
      if (result.Data.size() >= source.size()) break;  // stored then: no need to go on
    }
  } catch (const Exception&) {
    return false;
  }
  if (result.Data.size() >= source.size()) {
    result.Data = std::move(source);
    result.Stored = true;
  }
  return true;
}

void TZADeflateAhead::GiveUp(size_t slot) {
  TSlot& s = slots_[slot];
  if (s.State == jsDone) waiting_ -= s.Result.Data.size();
  s.Result = TResult();
  s.State = jsGivenUp;
}

bool TZADeflateAhead::Take(const String& sourceFile, TResult& result) {
  std::unique_lock<std::mutex> hold(lock_);
  size_t found = cursor_;
  while (found < slots_.size() && slots_[found].Job.SourceFile != sourceFile) ++found;
  if (found == slots_.size()) return false;
  for (size_t i = cursor_; i < found; ++i) GiveUp(i);
  cursor_ = found;
  changed_.notify_all();
  changed_.wait(hold, [&] {
    const TState s = slots_[found].State;
    return s == jsDone || s == jsFailed || (s == jsWaiting && stop_);
  });
  TSlot& slot = slots_[found];
  const bool ok = slot.State == jsDone;
  if (ok) {
    waiting_ -= slot.Result.Data.size();
    result = std::move(slot.Result);
  }
  slot.Result = TResult();
  slot.State = jsGivenUp;
  cursor_ = found + 1;
  changed_.notify_all();
  return ok;
}
