// The Fenwick tree of block sizes.
#include "tabledb/TomeDBFileBlockSizes.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

size_t LowBit(size_t node) { return node & (~node + 1); }

}  // namespace

void TBlockSizes::clear() {
  sizes_.clear();
  tree_.clear();
  hint_ = false;
  evenBlocks_ = 0;
}

size_t TBlockSizes::TreeStart(size_t block) const {
  size_t start = 0;
  for (size_t node = block; node > 0; node -= LowBit(node)) start += tree_[node - 1];
  return start;
}

size_t TBlockSizes::Start(size_t block) const {
  return block <= evenBlocks_ ? block * evenSize_ : TreeStart(block);
}

size_t TBlockSizes::Find(size_t position, size_t& start) const {
  if (position < evenBlocks_ * evenSize_) {
    const size_t block = position / evenSize_;
    start = block * evenSize_;
    return block;
  }
  if (hint_ && position >= hintStart_) {
    const size_t end = hintStart_ + sizes_[hintBlock_];
    if (position < end) {
      start = hintStart_;
      return hintBlock_;
    }
    if (hintBlock_ + 1 < sizes_.size() && position < end + sizes_[hintBlock_ + 1]) {
      start = hintStart_ = end;
      return ++hintBlock_;
    }
  }
  // Down the tree: the most blocks whose sizes sum to at most position; the
  // block after them holds it.
  size_t blocks = 0;
  start = 0;
  for (size_t step = std::bit_floor(tree_.size()); step > 0; step /= 2)
    if (blocks + step <= tree_.size() && start + tree_[blocks + step - 1] <= position) {
      blocks += step;
      start += tree_[blocks - 1];
    }
  hint_ = blocks < sizes_.size();
  hintBlock_ = blocks;
  hintStart_ = start;
  return blocks;
}

void TBlockSizes::Add(size_t block, std::ptrdiff_t delta) {
  sizes_[block] = uint32_t(sizes_[block] + delta);
  if (block < hintBlock_) hintStart_ = size_t(std::ptrdiff_t(hintStart_) + delta);
  for (size_t node = block + 1; node <= tree_.size(); node += LowBit(node))
    tree_[node - 1] = uint32_t(tree_[node - 1] + delta);
  Changed(block);
}

// The even blocks end before the changed one; it joins them when it is
// next after them and as large (the first block sets the size).
void TBlockSizes::Changed(size_t block) {
  evenBlocks_ = std::min(evenBlocks_, block);
  if (block != evenBlocks_ || sizes_[block] == 0) return;
  if (block == 0) evenSize_ = sizes_[0];
  if (sizes_[block] == evenSize_) ++evenBlocks_;
}

void TBlockSizes::Insert(size_t at, size_t size) {
  hint_ = false;
  if (at < sizes_.size()) {
    sizes_.insert(sizes_.begin() + std::ptrdiff_t(at), uint32_t(size));
    Rebuild();
    return;
  }
  // A new last node sums its own size and the blocks before it that its
  // range covers; no node before it covers it.
  sizes_.push_back(uint32_t(size));
  const size_t node = sizes_.size();
  tree_.push_back(uint32_t(size + TreeStart(node - 1) - TreeStart(node - LowBit(node))));
  Changed(node - 1);
}

void TBlockSizes::Erase(size_t block) {
  hint_ = false;
  sizes_.erase(sizes_.begin() + std::ptrdiff_t(block));
  if (block == sizes_.size()) {
    tree_.pop_back();
    evenBlocks_ = std::min(evenBlocks_, block);
  } else {
    Rebuild();
  }
}

void TBlockSizes::Assign(size_t count, size_t size) {
  std::vector<uint32_t> sizes;
  sizes.reserve((count + size - 1) / size);
  sizes.assign(count / size, uint32_t(size));
  if (count % size != 0) sizes.push_back(uint32_t(count % size));
  sizes_ = std::move(sizes);
  hint_ = false;
  Rebuild();
}

void TBlockSizes::Rebuild() {
  tree_.assign(sizes_.begin(), sizes_.end());
  for (size_t node = 1; node <= tree_.size(); ++node) {
    const size_t parent = node + LowBit(node);
    if (parent <= tree_.size()) tree_[parent - 1] += tree_[node - 1];
  }
  evenBlocks_ = 0;
  evenSize_ = sizes_.empty() ? 0 : sizes_[0];
  if (evenSize_ != 0)
    while (evenBlocks_ < sizes_.size() && sizes_[evenBlocks_] == evenSize_) ++evenBlocks_;
}
