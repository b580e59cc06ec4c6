// A read cache of a database file: copies of the file's bytes in aligned
// blocks, so that the reads made under one taking of the lock (a write's
// key searches, checks and links) read memory instead of
// making a system call per value.
//
// The cache does not know when the file changes under it. Its owner fills
// and reads it only while it holds the file's byte lock, empties it
// whenever it takes the lock (another writer may have changed any byte
// since, without a trace), and hands it every write of its own, which it
// copies into the cached blocks.
//
// A block holds the bytes that were in the file when it was read: the last
// block of the file may be shorter than a block, and bytes written past it
// later by someone else are simply not cached.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class TTomeDBReadCache {
 public:
  // Small blocks: a write's key search in a large table probes far-apart
  // records, and each miss reads one block.
  static constexpr int64_t kBlockSize = 4096;
  // At most this many blocks (2 MiB) stay; a new one then takes the place
  // of the one read longest ago, so that a long taking of the lock does
  // not keep all it read, and a block just read (a search's last probes)
  // is still there when next asked for.
  static constexpr size_t kMaxBlocks = 512;

  // Reads up to count bytes at position into buffer and returns how many
  // it read (fewer at the end of the file).
  using TReadAt = std::function<int64_t(void* buffer, int64_t position, int64_t count)>;

  // Copies count bytes at position into buffer, reading missing blocks
  // through readAt; false (with buffer undefined) when the file ends first.
  bool Read(void* buffer, int64_t position, int64_t count, const TReadAt& readAt);
  // Our own write of count bytes at position: cached bytes take the new
  // values; a block that would get a gap drops out.
  void Write(const void* buffer, int64_t position, int64_t count);
  void Clear() {
    blocks_.clear();
    readOrder_.clear();
    oldest_ = 0;
  }
  size_t BlockCount() const { return blocks_.size(); }

 private:
  // The block with bytes up to end (exclusive, inside the block), read or
  // read again as needed; nullptr when the file ends first.
  const std::vector<uint8_t>* Block(int64_t number, int64_t end, const TReadAt& readAt);

  std::unordered_map<int64_t, std::vector<uint8_t>> blocks_;
  // The numbers of the blocks in the order they were read, a ring once
  // full whose oldest_ goes next (a block dropped since may still be named).
  std::vector<int64_t> readOrder_;
  size_t oldest_ = 0;
};
