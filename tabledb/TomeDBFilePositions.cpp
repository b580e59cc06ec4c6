// The blocked position list.
#include "tabledb/TomeDBFilePositions.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

// Sets block_ and offset_ from an index. An index at or past the end stays on the last block with
// an offset beyond its size. For blocks of 512 and 88, index 600 gives block 1, offset 88.
void TPositionList::const_iterator::Seek(size_t index) {
  index_ = index;
  const auto& blocks = list_->blocks_;
  if (blocks.empty()) {
    block_ = offset_ = 0;
  } else if (index >= list_->size_) {
    block_ = blocks.size() - 1;
    offset_ = blocks.back()->size() + (index - list_->size_);
  } else {
    size_t start;
    block_ = list_->BlockOf(index, start);
    offset_ = index - start;
  }
}

// Moves to the next block only when the offset reaches the block's end and another block follows.
// On the last block the offset runs past its size, the same place Seek gives end().
TPositionList::const_iterator& TPositionList::const_iterator::operator++() {
  ++index_;
  if (++offset_ == list_->blocks_[block_]->size() && block_ + 1 < list_->blocks_.size()) {
    ++block_;
    offset_ = 0;
  }
  return *this;
}

// Spells a run block out into items_. The loop reads (*this)[i] while run_ is still true, so each
// position is worked out from runFirst_ and runStep_. run_ is cleared only after the loop.
std::vector<TRecordPosition>& TPositionList::TBlock::Items() {
  if (run_) {
    items_.clear();
    items_.reserve(kMaxBlock);
    for (size_t i = 0; i < runLength_; ++i) items_.push_back((*this)[i]);
    run_ = false;
    runLength_ = 0;
  }
  return items_;
}

// No bounds check: index must be below size_ for BlockOf to find a block.
TRecordPosition TPositionList::operator[](size_t index) const {
  size_t start;
  const size_t block = BlockOf(index, start);
  return (*blocks_[block])[index - start];
}

TRecordPosition TPositionList::at(size_t index) const {
  if (index >= size_) throw std::out_of_range("TPositionList::at");
  return (*this)[index];
}

// One relaxed counter shared by every list, starting at 1, so no two draws give the same stamp and
// 0 is never drawn.
uint64_t TPositionList::NextStamp() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// Shares other's blocks and takes its stamp through Stamp(), which draws one first if other
// changed. Both lists then report equal stamps until one of them changes.
TPositionList& TPositionList::operator=(const TPositionList& other) {
  if (this == &other) return *this;
  blocks_ = other.blocks_;
  sizes_ = other.sizes_;
  size_ = other.size_;
  stamp_ = other.Stamp();
  changed_ = false;
  return *this;
}

TPositionList& TPositionList::operator=(TPositionList&& other) noexcept {
  if (this == &other) return *this;
  blocks_ = std::move(other.blocks_);
  sizes_ = std::move(other.sizes_);
  size_ = other.size_;
  stamp_ = other.stamp_;
  changed_ = other.changed_;
  // Leaves other empty and marked changed, so its next stamp differs from the one moved here.
  other.clear();
  return *this;
}

// Every change of a block's positions comes through here.
TPositionList::TBlock& TPositionList::OwnBlock(size_t block) {
  // changed_ is set before any copy, so the next Stamp() draws a fresh stamp. A block held by
  // another list is copied so that list's positions stay as they were.
  changed_ = true;
  std::shared_ptr<TBlock>& items = blocks_[block];
  if (items.use_count() > 1) items = std::make_shared<TBlock>(*items);
  return *items;
}

void TPositionList::clear() {
  changed_ = true;
  blocks_.clear();
  sizes_.clear();
  size_ = 0;
}

void TPositionList::PushBackNewBlock(const TRecordPosition& position) {
  // Lists built in order fill their blocks completely.
  if (blocks_.empty() || blocks_.back()->size() >= kMaxBlock) {
    blocks_.push_back(std::make_shared<TBlock>());
    // The new block's entry in sizes_ starts at 0 and grows with the Add below, keeping sizes_
    // index for index with blocks_.
    sizes_.Insert(sizes_.size(), 0);
  }
  // A last block with room but shared with another list is not replaced here: OwnBlock copies it
  // first.
  OwnBlock(blocks_.size() - 1).push_back(position);
  sizes_.Add(blocks_.size() - 1, 1);
  ++size_;
}

namespace {

// How many of the n positions from the first on are consecutive records at
// equal distances.
size_t RunLength(const TRecordPosition* positions, size_t n) {
  if (n < 2) return n;
  const TRecordPosition first = positions[0];
  // The step comes from the first two positions whatever their record numbers, so any two
  // positions count as a run of 2. For (100,5),(140,6),(180,7),(300,9) the step is 40, the third
  // matches, the fourth's RecNo 9 is not 8, and the result is 3.
  const int64_t step = int64_t(positions[1].DataPos) - first.DataPos;
  size_t k = 2;
  while (k < n && positions[k].RecNo == first.RecNo + int32_t(k) &&
         positions[k].DataPos == first.DataPos + int64_t(k) * step)
    ++k;
  return k;
}

}  // namespace

// A run long enough takes a block of its own (or goes on in the last one),
// where adding it to positions held one by one would spell it out; other
// positions go where a long run would not have to be spelt out for them.
void TPositionList::append(const TRecordPosition* positions, size_t n) {
  while (n > 0) {
    // The loop works out the run again after each take, so a run cut short by a full block goes on
    // in a new block.
    const size_t run = RunLength(positions, n);
    const bool longRun = run >= TBlock::kShortestRun;
    bool fits = !blocks_.empty() && blocks_.back()->size() < kMaxBlock;
    if (fits) {
      const TBlock& last = *blocks_.back();
      fits = last.size() == 0 || (longRun ? last.Continues(positions[0]) : !last.IsLongRun());
    }
    if (!fits) {
      blocks_.push_back(std::make_shared<TBlock>());
      sizes_.Insert(sizes_.size(), 0);
    }
    TBlock& block = OwnBlock(blocks_.size() - 1);
    // A short run takes only its own positions here; the next pass handles whatever follows it.
    const size_t take = std::min(run, kMaxBlock - block.size());
    for (size_t k = 0; k < take; ++k) block.push_back(positions[k]);
    sizes_.Add(blocks_.size() - 1, std::ptrdiff_t(take));
    size_ += take;
    positions += take;
    n -= take;
  }
}

void TPositionList::AppendRun(TRecordPosition first, int64_t step, size_t n) {
  while (n > 0) {
    // Below kShortestRun the positions fit the local array and go through append, which may add
    // them to a block of single positions.
    if (n < TBlock::kShortestRun) {  // too short for a block's run of its own
      TRecordPosition positions[TBlock::kShortestRun];
      for (size_t k = 0; k < n; ++k) positions[k] = {int32_t(first.DataPos + int64_t(k) * step), first.RecNo + int32_t(k)};
      append(positions, n);
      return;
    }
    const bool fits = !blocks_.empty() && blocks_.back()->size() < kMaxBlock &&
                      (blocks_.back()->size() == 0 || blocks_.back()->Continues(first, step));
    if (!fits) {
      blocks_.push_back(std::make_shared<TBlock>());
      sizes_.Insert(sizes_.size(), 0);
    }
    TBlock& block = OwnBlock(blocks_.size() - 1);
    const size_t take = std::min(n, kMaxBlock - block.size());
    // For n = 1000 on an empty list, block 0 takes 512 positions as a run and first moves on 512
    // records; block 1 then takes the other 488.
    block.ExtendRun(first, step, take);
    sizes_.Add(blocks_.size() - 1, std::ptrdiff_t(take));
    size_ += take;
    first = {int32_t(first.DataPos + int64_t(take) * step), first.RecNo + int32_t(take)};
    n -= take;
  }
}

void TPositionList::insert(const_iterator where, const TRecordPosition& position) {
  const size_t index = where.Index();
  // An insert at the end goes through push_back, which keeps a block's run going instead of
  // spelling it out.
  if (index >= size_) {
    push_back(position);
    return;
  }
  size_t start;
  const size_t block = BlockOf(index, start);
  std::vector<TRecordPosition>& items = OwnItems(block);
  items.insert(items.begin() + std::ptrdiff_t(index - start), position);
  ++size_;
  sizes_.Add(block, 1);
  if (items.size() <= kMaxBlock) return;
  // A full block splits in two halves.
  const size_t half = items.size() / 2;
  auto upper = std::make_shared<TBlock>(
      std::vector<TRecordPosition>(items.begin() + std::ptrdiff_t(half), items.end()));
  items.resize(half);
  sizes_.Add(block, -std::ptrdiff_t(upper->size()));
  sizes_.Insert(block + 1, upper->size());
  blocks_.insert(blocks_.begin() + std::ptrdiff_t(block) + 1, std::move(upper));
}

void TPositionList::erase(const_iterator where) {
  const size_t index = where.Index();
  size_t start;
  const size_t block = BlockOf(index, start);
  std::vector<TRecordPosition>& items = OwnItems(block);
  items.erase(items.begin() + std::ptrdiff_t(index - start));
  --size_;
  sizes_.Add(block, -1);
  // An emptied block goes with its sizes entry, so BlockOf never lands on an empty block.
  if (!items.empty()) return;
  blocks_.erase(blocks_.begin() + std::ptrdiff_t(block));
  sizes_.Erase(block);
}

void TPositionList::assign(const_iterator first, const_iterator last) {
  // Built apart and moved in, so first and last may be iterators of this very list.
  TPositionList result;
  for (; first != last; ++first) result.push_back(*first);
  *this = std::move(result);
}

int TPositionList::PositionOfRecNo(int32_t recNo) const {
  // Each probe of lower_bound jumps the iterator, which finds its block again through BlockOf.
  const auto it = std::lower_bound(begin(), end(), recNo, [](const TRecordPosition& p, int32_t n) { return p.RecNo < n; });
  return it != end() && it->RecNo == recNo ? int(it.Index()) : -1;
}

void TPositionList::TBlock::TellPositions(std::vector<int32_t>& positions, int32_t start) const {
  const auto grow = [&](int32_t recNo) {
    if (size_t(recNo) >= positions.size()) positions.resize(size_t(recNo) + 1, -1);
  };
  if (run_) {
    if (runLength_ == 0) return;
    // A run grows positions once, for its highest record number. A run from RecNo 10 of length 3
    // with start 512 sets positions[10..12] to 512, 513, 514.
    grow(runFirst_.RecNo + int32_t(runLength_) - 1);
    int32_t* to = positions.data() + runFirst_.RecNo;
    for (size_t i = 0; i < runLength_; ++i) to[i] = start + int32_t(i);
    return;
  }
  for (const TRecordPosition& item : items_) {
    grow(item.RecNo);
    positions[size_t(item.RecNo)] = start++;
  }
}

void TPositionList::TellPositions(std::vector<int32_t>& positions) const {
  int32_t start = 0;
  for (const std::shared_ptr<TBlock>& block : blocks_) {
    block->TellPositions(positions, start);
    // start is the list position of the next block's first record.
    start += int32_t(block->size());
  }
}

void TPositionList::ShareFullLastBlock(const TPositionList& other) {
  if (blocks_.empty() || blocks_.back()->size() != kMaxBlock || other.size_ < size_) return;
  size_t start;
  // For ours at 1024 (512 + 512) and other's blocks of 512, 512 and 6, index 1023 falls in other's
  // block 1, starting at 512 = 1024 − 512.
  const size_t block = other.BlockOf(size_ - 1, start);
  const std::shared_ptr<TBlock>& theirs = other.blocks_[block];
  if (start != size_ - kMaxBlock || theirs->size() != kMaxBlock || theirs == blocks_.back()) return;
  const TBlock& ours = *blocks_.back();
  for (size_t k = 0; k < kMaxBlock; ++k) {
    const TRecordPosition a = (*theirs)[k], b = ours[k];
    if (a.DataPos != b.DataPos || a.RecNo != b.RecNo) return;
  }
  // The positions are equal, so changed_ and the stamp are left alone.
  blocks_.back() = theirs;
}
