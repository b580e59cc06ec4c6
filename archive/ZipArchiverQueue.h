// New entries queued from files, kept compactly until a commit writes them,
// and after.
//
// Queueing a tree of many files must not hold a whole directory item, and
// its source's path, for each file. An entry queued from a file is kept as
// one record: its central header and name, then where its data come from:
// the file's size as the folder's listing told it, the folder (held once
// for the files queued from it), the password and compression mode (held
// once while they stay the same) and the file's name in its folder (left
// out where it is the last part of the entry's name). Once the commit has
// written the entry, its header takes the CRC-32 and sizes in place and the
// record reads as a written entry, as one read from disk would.
//
// Records lie in chunks that never move: the store grows without copying
// what it holds, and without room kept for growth beyond the last chunk.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "archive/ZipArchiverFormat.h"

class TZAQueuedEntries {
 public:
  // Keeps item, queued from a file, and tells where in at; false when the
  // item holds more than a record says (a comment, a stream, a name of its
  // own bytes, ...): it is then kept whole.
  bool Add(const TDirItem& item, uint32_t& at);
  // The entry of the record at: queued (modified, with its source), or as
  // written. Where its local header lies and whether it is selected are
  // not in the record.
  TDirItem Item(uint32_t at, bool queued) const;
  std::string_view Name(uint32_t at) const;
  uint32_t DiskNumberStart(uint32_t at) const;
  // Puts what the commit wrote of item, the record's entry, into the
  // record; false when the record cannot say it all (Zip64 sizes, a name
  // stored in other bytes than it is spelt, a comment): the item is then
  // kept whole.
  bool Written(uint32_t at, const TDirItem& item);

 private:
  static constexpr size_t kChunkBytes = size_t(1) << 16;
  static constexpr uint32_t kMaxChunks = 1u << 16;
  uint8_t* Record(uint32_t at) const { return chunks_[at >> 16].get() + (at & 0xFFFF); }
  uint32_t FolderNumber(std::string_view folder);
  uint16_t SettingsNumber(const TZASource& source);

  std::vector<std::unique_ptr<uint8_t[]>> chunks_;
  size_t used_ = kChunkBytes;  // bytes taken of the last chunk
  std::vector<String> folders_;
  struct TSettings {
    String Password;
    int CompressionMode = 0;
  };
  std::vector<TSettings> settings_;
};
