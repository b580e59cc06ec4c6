// What the three files of the table storage share: the lock scope and the
// small helpers each of them uses (TomeDBFileTables.cpp loads a table and
// keeps its lists, TomeDBFileTablesKeys.cpp searches keys,
// TomeDBFileTablesWrite.cpp writes and reads records).
#pragma once

#include <cstdint>
#include <span>

#include "tabledb/TomeDBFileTables.h"

namespace tome_tables {

inline bool HasOption(TTDIndexOptions options, TTDIndexOption option) {
  return (options & IndexOptionBit(option)) != 0;
}

inline std::span<const uint8_t> StreamBytes(TMemoryStream& s) { return {s.Memory(), size_t(s.Size())}; }

// Where item number item of a tab lies, after its chunk's next pointer.
inline int64_t TabItemPos(const TIntegerAry& chunks, int32_t item, int32_t itemSize) {
  return int64_t(chunks[size_t(item / kTabChunkItems)]) + 4 + int64_t(item % kTabChunkItems) * itemSize;
}

}  // namespace tome_tables

// Holds the table's lock for its lifetime; scopes nest. Read: a record
// read, which reads no table header. Refresh and Write: the table header
// is read under the taking, to take in other writers' changes.
class TTomeTableIO::TLockScope {
 public:
  enum TMode { Read, Refresh, Write };
  TLockScope(TTomeTableIO& table, TMode mode) : table_(table) { table_.EnterLock(mode != Read); }
  ~TLockScope() { table_.LeaveLock(); }
  TLockScope(const TLockScope&) = delete;
  TLockScope& operator=(const TLockScope&) = delete;

 private:
  TTomeTableIO& table_;
};
