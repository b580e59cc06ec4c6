// The key order of one index.
#include "tabledb/TomeDBFileKeyOrder.h"

#include <stdexcept>

size_t TKeyOrder::BytesFor(size_t count, size_t keyWidth) {
  const size_t runs = count / (kMaxRun * 2 / 3) + 1;
  return runs * (keyWidth + 2 * sizeof(uint32_t)) + keyWidth;
}

void TKeyOrder::clear() {
  keyWidth_ = 0;
  size_ = 0;
  sizes_.clear();
  firsts_.clear();
  known_.clear();
  last_.clear();
  lastKnown_ = false;
  readAlone_ = 0;
}

void TKeyOrder::KnowFirst(size_t run, const uint8_t* key) {
  std::memcpy(First(run), key, keyWidth_);
  known_[run] = true;
  readAlone_ = 0;
}

void TKeyOrder::Assign(size_t count, size_t keyWidth, bool shortRuns) {
  clear();
  keyWidth_ = keyWidth;
  last_.assign(keyWidth, 0);
  // Runs of three quarters: inserts spread over the list split few of them.
  // Short runs, as far as kAssignBytes allows, where each halving spares a
  // search one record's read (an order made for lookups in a table opened
  // to read grows no further); keys in memory need none, and fewer runs
  // leave fewer first keys to learn.
  size_t fill = kMaxRun * 3 / 4;
  if (shortRuns) {
    fill = kMinAssignRun;
    while (fill < kMaxRun * 3 / 4 && (count / fill + 1) * (keyWidth + 2 * sizeof(uint32_t)) > kAssignBytes) fill *= 2;
    fill = std::min(fill, kMaxRun * 3 / 4);
  }
  // Made at once and at their full size: growing run by run would hold
  // about twice the bytes a while.
  const size_t runs = (count + fill - 1) / fill;
  sizes_.Assign(count, fill);
  firsts_.assign(runs * keyWidth, 0);
  known_.assign(runs, false);
  size_ = count;
}

void TKeyOrder::AddRun(size_t at, size_t count) {
  sizes_.Insert(at, count);
  firsts_.insert(firsts_.begin() + std::ptrdiff_t(at * keyWidth_), keyWidth_, 0);
  known_.insert(known_.begin() + std::ptrdiff_t(at), false);
}

void TKeyOrder::RemoveRun(size_t run) {
  sizes_.Erase(run);
  const auto first = firsts_.begin() + std::ptrdiff_t(run * keyWidth_);
  firsts_.erase(first, first + std::ptrdiff_t(keyWidth_));
  known_.erase(known_.begin() + std::ptrdiff_t(run));
}

void TKeyOrder::Insert(size_t position, const uint8_t* key) {
  if (position > size_) throw std::out_of_range("TKeyOrder");
  size_t run, start;
  if (sizes_.size() == 0) {
    AddRun(0, 0);
    run = 0;
    start = 0;
  } else if (position == size_) {
    run = sizes_.size() - 1;
    start = size_ - Count(run);
  } else {
    run = sizes_.Find(position, start);
  }
  sizes_.Add(run, 1);
  ++size_;
  if (position == start) {
    std::memcpy(First(run), key, keyWidth_);
    known_[run] = true;
  }
  if (position + 1 == size_) {
    std::memcpy(last_.data(), key, keyWidth_);
    lastKnown_ = true;
  }
  if (Count(run) <= kMaxRun) return;
  // Keys appended at the end fill their runs; others split them in halves.
  const size_t keep = position + 1 == size_ ? kMaxRun : Count(run) / 2;
  const size_t moved = Count(run) - keep;
  sizes_.Add(run, -std::ptrdiff_t(moved));
  AddRun(run + 1, moved);
  if (moved == 1 && position + 1 == size_) {
    std::memcpy(First(run + 1), key, keyWidth_);
    known_[run + 1] = true;
  }
}

void TKeyOrder::Erase(size_t position) {
  if (position >= size_) throw std::out_of_range("TKeyOrder");
  size_t start;
  const size_t run = sizes_.Find(position, start);
  sizes_.Add(run, -1);
  --size_;
  if (position == size_) lastKnown_ = false;
  if (Count(run) == 0)
    RemoveRun(run);
  else if (position == start)
    known_[run] = false;
}
