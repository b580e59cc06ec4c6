// Where a key goes in one index's position list, found without reading a
// record per probe of a search over the whole list.
//
// The order cuts the list's positions into runs of at most kMaxRun and
// keeps the key of each run's first record, and the key of the last
// record. A search compares with the kept keys to find the run, then reads
// the keys of a few records of that run (log2 of kMaxRun) from the file.
// Keeping every key in memory instead would cost a large table more than
// its position lists do (a 20-character text index of a million records
// about 39 MiB), where the kept keys here cost about one key in forty.
//
// Runs follow the list through every insert and erase: an insert grows one
// run, a run over kMaxRun splits in two, an emptied run goes. A key that
// the order cannot know without reading a record (a run's new first record
// after an erase or a split, every key after Assign) is unknown until a
// search first needs it, so that inserts and erases, made while a write's
// bytes are held back, never read the file; the table may learn the
// unknown ones together instead (KnowFirst) once searches have read many
// of them one at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tabledb/TomeDBFileBlockSizes.h"

class TKeyOrder {
 public:
  size_t size() const { return size_; }
  // 0 for an order not built.
  size_t KeyWidth() const { return keyWidth_; }
  // The bytes the order keeps for count positions of keys of keyWidth bytes
  // at most (runs about two thirds full).
  static size_t BytesFor(size_t count, size_t keyWidth);

  // count positions, every key unknown. shortRuns: keys that a search
  // reads from the file, a read per probe within a run (see kAssignBytes).
  void Assign(size_t count, size_t keyWidth, bool shortRuns = false);
  void clear();

  // The key of the record that goes in before position (at the end for
  // size()); std::out_of_range past the end.
  void Insert(size_t position, const uint8_t* key);
  void Erase(size_t position);

  // The first position whose key does not sort before the key (size()
  // when every one does), and whether its key equals the key: a binary
  // search over the runs' first keys, then one within a run; a key past
  // the last one costs one comparison. compare(stored) is -1, 0 or 1 as the
  // key sorts before, with or after the stored key; keyAt(position) gives
  // the key of the record at a position of the list, which the order keeps
  // when it is a run's first or the last.
  template <class Compare, class KeyAt>
  size_t LowerBound(Compare compare, KeyAt keyAt, bool& equal);
  // The first keys that searches have read from the file one at a time
  // since the order was assigned or last learned its first keys together.
  size_t FirstKeysReadAlone() const { return readAlone_; }
  // each(run, position) for every run whose first key is not known, with
  // the list position of its first record, in the list's order.
  template <class Each>
  void EachUnknownFirst(Each each) const;
  // A run's first key, learned with others (the count of keys read alone
  // starts again).
  void KnowFirst(size_t run, const uint8_t* key);
  // Where a key that no record's equals goes; -1 when a record's equals it.
  template <class Compare, class KeyAt>
  std::ptrdiff_t InsertPosition(Compare compare, KeyAt keyAt) {
    bool equal;
    const size_t position = LowerBound(compare, keyAt, equal);
    return equal ? -1 : std::ptrdiff_t(position);
  }

 private:
  // A split leaves two runs of kMaxRun / 2: about six reads a search.
  static constexpr size_t kMaxRun = 64;
  // Assign's short runs: kMinAssignRun records or more, as many as fit in
  // kAssignBytes (a million 20-character keys: runs of 4).
  static constexpr size_t kMinAssignRun = 4;
  static constexpr size_t kAssignBytes = size_t(8) << 20;

  size_t Count(size_t run) const { return sizes_.SizeOf(run); }
  uint8_t* First(size_t run) { return firsts_.data() + run * keyWidth_; }
  template <class KeyAt>
  const uint8_t* FirstKey(size_t run, KeyAt& keyAt);
  template <class KeyAt>
  const uint8_t* LastKey(KeyAt& keyAt);
  void AddRun(size_t at, size_t count);
  void RemoveRun(size_t run);

  size_t keyWidth_ = 0;
  size_t size_ = 0;
  TBlockSizes sizes_;
  std::vector<uint8_t> firsts_;  // each run's first key, keyWidth_ bytes apiece
  std::vector<bool> known_;      // by run: its first key is in firsts_
  std::vector<uint8_t> last_;    // the last record's key, when lastKnown_
  bool lastKnown_ = false;
  size_t readAlone_ = 0;
};

template <class Each>
void TKeyOrder::EachUnknownFirst(Each each) const {
  size_t start = 0;
  for (size_t run = 0; run < sizes_.size(); start += Count(run), ++run)
    if (!known_[run]) each(run, start);
}

template <class KeyAt>
const uint8_t* TKeyOrder::FirstKey(size_t run, KeyAt& keyAt) {
  if (!known_[run]) {
    std::memcpy(First(run), keyAt(sizes_.Start(run)), keyWidth_);
    known_[run] = true;
    ++readAlone_;
  }
  return First(run);
}

template <class KeyAt>
const uint8_t* TKeyOrder::LastKey(KeyAt& keyAt) {
  if (!lastKnown_) {
    std::memcpy(last_.data(), keyAt(size_ - 1), keyWidth_);
    lastKnown_ = true;
  }
  return last_.data();
}

template <class Compare, class KeyAt>
size_t TKeyOrder::LowerBound(Compare compare, KeyAt keyAt, bool& equal) {
  equal = false;
  if (size_ == 0) return 0;
  int c = compare(LastKey(keyAt));
  if (c > 0) return size_;
  // The bound lies at or before a position whose key does not sort before
  // the key: the last record's, then the first run's whose first key does
  // not; cAtBound is the comparison there.
  size_t bound = size_ - 1;
  int cAtBound = c;
  size_t low = 0, high = sizes_.size();
  while (low < high) {
    const size_t run = (low + high) / 2;
    // The next probe's key is one of two, far apart in a large order: both
    // are asked for from memory while this one compares.
    __builtin_prefetch(firsts_.data() + (low + run) / 2 * keyWidth_);
    __builtin_prefetch(firsts_.data() + (run + 1 + high) / 2 * keyWidth_);
    c = compare(FirstKey(run, keyAt));
    if (c > 0) {
      low = run + 1;
    } else {
      high = run;
      cAtBound = c;
    }
  }
  if (low < sizes_.size()) bound = sizes_.Start(low);
  if (low > 0) {
    // Between the first key of the run before, which sorts before the key,
    // and the bound.
    size_t first = sizes_.Start(low - 1) + 1;
    while (first < bound) {
      const size_t probe = (first + bound) / 2;
      c = compare(keyAt(probe));
      if (c > 0) {
        first = probe + 1;
      } else {
        bound = probe;
        cAtBound = c;
      }
    }
  }
  equal = cAtBound == 0;
  return bound;
}
