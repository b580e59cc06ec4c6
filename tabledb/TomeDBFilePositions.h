// The record positions of one order of a table (natural order or one
// index's key order), as the storage object and the data sets hold them.
//
// The list is cut into blocks of at most kMaxBlock positions, whose sizes a
// TBlockSizes keeps. An insert or a removal moves at most one block's
// positions, so that appending keys in random order to a large index costs
// log2(blocks) steps and a small block's move per record instead of shifting
// half the list. Reading a position finds its block in the sizes; the
// iterators walk the blocks directly.
//
// Copies of a list share its blocks until one of them changes a block,
// which it then copies first: a data set takes its own copy of a table's
// order at open, and mostly reads it or replaces it by a filtered one.
//
// A block that holds a run of consecutive records at equal distances in
// the file (records appended one after another: most of a table's record
// order) keeps only the run's first position and its step, until a change
// in its middle spells it out. A million-record order then takes some
// kilobytes where its positions one by one took 8 MB, which opening a
// table for a walk had to fill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "tabledb/TomeDBFileBlockSizes.h"

// Where a record is: its fixed part and its record number.
struct TRecordPosition {
  int32_t DataPos = 0;
  int32_t RecNo = 0;
};

class TPositionList {
 public:
  // A random-access iterator over the positions; it stays on its block
  // while it steps, and finds the block again after a jump.
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = TRecordPosition;
    using difference_type = std::ptrdiff_t;
    // Positions of a run are worked out, not stored: they are read by value.
    using reference = TRecordPosition;
    struct pointer {
      TRecordPosition value;
      const TRecordPosition* operator->() const { return &value; }
    };

    const_iterator() = default;
    reference operator*() const { return (*list_->blocks_[block_])[offset_]; }
    pointer operator->() const { return {**this}; }
    reference operator[](difference_type n) const { return *(*this + n); }
    const_iterator& operator++();
    const_iterator& operator--() { return *this -= 1; }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++*this;
      return old;
    }
    const_iterator operator--(int) {
      const_iterator old = *this;
      --*this;
      return old;
    }
    const_iterator& operator+=(difference_type n) {
      Seek(index_ + size_t(n));
      return *this;
    }
    const_iterator& operator-=(difference_type n) { return *this += -n; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return difference_type(a.index_) - difference_type(b.index_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index_ == b.index_; }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.index_ <=> b.index_; }
    // The position of the iterator in the list.
    size_t Index() const { return index_; }

   private:
    friend class TPositionList;
    const_iterator(const TPositionList* list, size_t index) : list_(list) { Seek(index); }
    void Seek(size_t index);

    const TPositionList* list_ = nullptr;
    size_t index_ = 0;
    size_t block_ = 0;
    size_t offset_ = 0;
  };
  using value_type = TRecordPosition;
  using iterator = const_iterator;

  TPositionList() = default;
  TPositionList(const_iterator first, const_iterator last) { assign(first, last); }
  // A copy shares the list's stamp (drawn now when the list has none).
  TPositionList(const TPositionList& other)
      : blocks_(other.blocks_), sizes_(other.sizes_), size_(other.size_), stamp_(other.Stamp()), changed_(false) {}
  TPositionList& operator=(const TPositionList& other);
  // A list moved from is left empty.
  TPositionList(TPositionList&& other) noexcept
      : blocks_(std::move(other.blocks_)),
        sizes_(std::move(other.sizes_)),
        size_(other.size_),
        stamp_(other.stamp_),
        changed_(other.changed_) {
    other.clear();
  }
  TPositionList& operator=(TPositionList&& other) noexcept;

  // Equal stamps: the same positions (a list and a copy of it that
  // neither changed since). A reader that keeps something per position
  // knows by it that the list did not change under it.
  uint64_t Stamp() const {
    if (changed_) {
      stamp_ = NextStamp();
      changed_ = false;
    }
    return stamp_;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // In a list sorted by record number (the natural order, or a part of
  // it): the position of the record, -1 when it is not there.
  int PositionOfRecNo(int32_t recNo) const;
  // Sets positions[r] to the position of record r for every record of the
  // list, growing positions (with -1) to hold the highest record number;
  // other items are left as they are. A block's run is told without
  // working out its positions one by one.
  void TellPositions(std::vector<int32_t>& positions) const;
  TRecordPosition operator[](size_t index) const;
  // std::out_of_range for an index past the end.
  TRecordPosition at(size_t index) const;
  TRecordPosition back() const { return blocks_.back()->back(); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size_); }

  void clear();
  // Inline: opening a table pushes every record of an index in turn.
  void push_back(const TRecordPosition& position) {
    changed_ = true;
    if (!blocks_.empty() && blocks_.back()->size() < kMaxBlock && blocks_.back().use_count() == 1) {
      blocks_.back()->push_back(position);
      sizes_.Add(blocks_.size() - 1, 1);  // one node: no later block to cover
      ++size_;
    } else {
      PushBackNewBlock(position);
    }
  }
  // Appends n positions at once: building a table's order from a run of
  // positions costs a copy per block rather than a check per position.
  void append(const TRecordPosition* positions, size_t n);
  // Appends n consecutive records from first on, step bytes apart, without
  // spelling them out: a table's natural order taken from its record tab.
  void AppendRun(TRecordPosition first, int64_t step, size_t n);
  // Inserts before the iterator's position (at the end for end()).
  void insert(const_iterator where, const TRecordPosition& position);
  void erase(const_iterator where);
  void assign(const_iterator first, const_iterator last);
  // After a position went in at the end: when the last block is full and
  // other holds the same positions in a block at the same place (a data
  // set's order and the table's, or two orders of a table that grow alike),
  // this list takes other's block in place of its own copy.
  void ShareFullLastBlock(const TPositionList& other);

 private:
  // Blocks split in two when they would grow past this many positions.
  static constexpr size_t kMaxBlock = 512;
  // A block's positions, one by one or as a run (see above).
  class TBlock {
   public:
    TBlock() = default;
    explicit TBlock(std::vector<TRecordPosition> items) : items_(std::move(items)) {}
    size_t size() const { return run_ ? runLength_ : items_.size(); }
    TRecordPosition operator[](size_t i) const {
      if (!run_) return items_[i];
      return {int32_t(runFirst_.DataPos + int64_t(i) * runStep_), runFirst_.RecNo + int32_t(i)};
    }
    TRecordPosition back() const { return (*this)[size() - 1]; }
    // Sets positions[r] to start + its index for each record r of the block.
    void TellPositions(std::vector<int32_t>& positions, int32_t start) const;
    // An empty block starts a run, which goes on while the positions do.
    void push_back(const TRecordPosition& position) {
      if (run_ && runLength_ == 1 && position.RecNo == runFirst_.RecNo + 1) {
        runStep_ = int64_t(position.DataPos) - runFirst_.DataPos;
        runLength_ = 2;
      } else if (Continues(position)) {
        ++runLength_;
      } else if (size() == 0) {
        run_ = true;
        runFirst_ = position;
        runLength_ = 1;
      } else {
        Items().push_back(position);
      }
    }
    // The positions one by one, for a change other than at the end.
    std::vector<TRecordPosition>& Items();
    // Shorter runs are not worth a block of their own.
    static constexpr size_t kShortestRun = 16;
    bool IsLongRun() const { return run_ && runLength_ >= kShortestRun; }
    // Whether position goes on the block's run (of two or more).
    bool Continues(const TRecordPosition& position) const {
      return run_ && runLength_ >= 2 && position.RecNo == runFirst_.RecNo + int32_t(runLength_) &&
             position.DataPos == runFirst_.DataPos + int64_t(runLength_) * runStep_;
    }
    // The same for a run of step from position on.
    bool Continues(const TRecordPosition& position, int64_t step) const {
      return Continues(position) && step == runStep_;
    }
    // n positions of a run that this (empty) block starts or its run goes
    // on with (see Continues).
    void ExtendRun(const TRecordPosition& first, int64_t step, size_t n) {
      if (size() == 0) {
        run_ = true;
        runFirst_ = first;
        runStep_ = step;
        runLength_ = 0;
      }
      runLength_ += n;
    }

   private:
    std::vector<TRecordPosition> items_;
    bool run_ = false;
    TRecordPosition runFirst_;
    int64_t runStep_ = 0;
    size_t runLength_ = 0;
  };

  // push_back when the last block is full or shared.
  void PushBackNewBlock(const TRecordPosition& position);
  // The block holding index (index < size_), and its start.
  size_t BlockOf(size_t index, size_t& start) const { return sizes_.Find(index, start); }
  // The block, about to change: copied first when another list shares it.
  TBlock& OwnBlock(size_t block);
  // The same, spelt out one by one for a change in its middle.
  std::vector<TRecordPosition>& OwnItems(size_t block) { return OwnBlock(block).Items(); }

  static uint64_t NextStamp();

  std::vector<std::shared_ptr<TBlock>> blocks_;
  TBlockSizes sizes_;
  size_t size_ = 0;
  // A stamp is drawn when first asked for after a change.
  mutable uint64_t stamp_ = 0;
  mutable bool changed_ = true;
};
