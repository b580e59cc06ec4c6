// Access to one database file: opening it with its checks, the password
// check, the byte lock that serialises table loads and record writes between
// processes, positioned reads and writes of the stored structures, and the
// codecs that turn plain field values into their stored form and back.
//
// The byte lock is one byte at file offset 1, shared by every process (and
// every open file object of one process) that uses the file. It is not
// re-entrant: each user pairs Lock and Unlock (TTomeDBFileLock does).
//
// Every stored position and count read through this object is checked
// against the file's size before it is used; a file that fails a check is
// refused with the "Corrupt file" database error.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/Lists.h"
#include "platform/OsFiles.h"
#include "platform/Streams.h"
#include "platform/Threads.h"
#include "tabledb/DataProcess.h"
#include "tabledb/TomeDBFileFormat.h"

// The disk stream under a database: a file stream whose positions start at
// a base offset, and that knows whether it was written since its last flush.
class TTomeDBFileStream : public TFileStream {
 public:
  TTomeDBFileStream(const String& fileName, int32_t baseOffset, uint32_t mode);
  const char* ClassName() const override { return "TTomeDBFileStream"; }

  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  // Positioned transfers, one system call each, relative to the base offset
  // like Seek. They leave the stream's position undefined. The same counts
  // as Read and Write: short at the end of the file or on an error.
  int64_t ReadAt(int64_t position, void* buffer, int64_t count);
  int64_t WriteAt(int64_t position, const void* buffer, int64_t count);
  // A negative offset becomes 0; a changed one seeks to position 0.
  void SetBaseOffset(int32_t baseOffset);
  // Asks the system to write the file's buffers to disk.
  void Flush();
  bool Flushed() const { return flushed_; }

 private:
  int32_t baseOffset_ = 0;
  bool flushed_ = true;
};

// When a collected write goes out; see TTomeDBFileIO::CollectWrites.
// wsIntent, wsUnlink, wsOwnLink and wsEnd order a modify's relinking so
// that whatever prefix of it reaches the file can be mended.
enum TTomeWriteStage { wsBody, wsIntent, wsCommit, wsUnlink, wsOwnLink, wsLinks, wsEnd, wsStageCount };

// How a lock waits for another holder: RetryCount failed tries at most
// (0: no limit), WaitTime milliseconds apart. The owning database takes
// them from its session.
struct TTomeLockPolicy {
  int32_t RetryCount = 20;
  int32_t WaitTime = 100;
};

class TTomeDBFileIO : public TObject {
 public:
  // database is the owner reported as Sender by the progress events.
  explicit TTomeDBFileIO(TObject* database);
  ~TTomeDBFileIO() override;
  TTomeDBFileIO(const TTomeDBFileIO&) = delete;
  TTomeDBFileIO& operator=(const TTomeDBFileIO&) = delete;
  const char* ClassName() const override { return "TTomeDBFileIO"; }

  // Does nothing when a stream is open. On failure nothing stays open.
  // mtMemory names a registered memory stream (":" and its id in hex).
  void Open(const String& fileName, TTomeDBMediumType mediumType, int32_t baseOffset, bool readOnly,
            bool exclusive);
  void Close();
  bool IsOpen() const { return stream_ != nullptr; }
  void Flush();
  bool IsFlushed() const;

  const String& FileName() const { return fileName_; }
  TTomeDBMediumType MediumType() const { return mediumType_; }
  // The file's read-only attribute as found at open.
  bool FileIsReadOnly() const { return fileIsReadOnly_; }
  // No write is possible: read-only requested or the attribute set.
  bool IsReadOnly() const { return fileIsReadOnly_ || readOnlyRequested_; }
  const TTomeExtensionHeader& ExtensionHeader() const { return extHeader_; }
  const TTomeTableDirectory& TableDirectory() const { return tableDir_; }

  // True for any password when the file is not encrypted. A right password
  // becomes the cipher key; a wrong one leaves the key as it was.
  bool CheckPassword(const String& password);

  // Takes the byte lock, trying again after a pause while another holds
  // it, as GetLockPolicy says; EDatabaseError "Wait for unlock time out"
  // once the failed tries pass the retry count. Nothing happens for a
  // closed file or a memory stream.
  void Lock();
  void Unlock();
  // Where the lock policy comes from; empty: the defaults.
  std::function<TTomeLockPolicy()> GetLockPolicy;

  // Table headers, checked on reading (EDatabaseError "General error" for a
  // table index outside the directory). A header whose last record is
  // unfinished passes when it is sound without that record; the table's
  // load drops the record.
  void ReadTableHeader(int tableIndex, TTomeTableHeader& header);
  // Reads into header, a header that passed its checks, only the runs of
  // bytes that writes change (TTomeTableHeader::ForEachCounterRun): true
  // when the file holds them as header does. Changed ones are checked as
  // ReadTableHeader checks a header; where the file ends before them, the
  // whole header is read.
  bool ReadTableCounters(int tableIndex, TTomeTableHeader& header);
  void WriteTableHeader(int tableIndex, const TTomeTableHeader& header, TTomeWriteStage stage = wsCommit);
  // Clears the list and adds every table's name in directory order, under
  // the lock (taken here when not held).
  void GetTableNames(TStrings& names);

  // Asks the system once per taking of the lock: while the lock is held
  // only this object's writes change the size.
  int64_t FileSize();
  // Always reads the file (after issuing the collected writes): nothing
  // read is kept. EReadError "Stream read error" when the file holds fewer
  // than count bytes there. A short read (a key probe, a record) that the
  // view holds, where no write held back touches it, is copied from the
  // view here, without the layers of a read in general.
  void ReadBuffer(void* buffer, int64_t position, int64_t count) {
    if (NothingHeldBackFor(position, count) && ViewHolds(position, count) &&
        os::FileViewRead(view_, position + baseOffset_, buffer, count))
      return;
    ReadBufferAt(buffer, position, count);
  }
  // Refuses, before writing, a write that would end past 2 GiB. The stage
  // says when a collected write goes out (see CollectWrites); uncollected
  // writes go out at once.
  void WriteBuffer(const void* buffer, int64_t position, int64_t count, TTomeWriteStage stage = wsBody);

  // With the lock held on a disk file, the writes between these two calls
  // are collected and issued together by IssueWrites before the lock can be
  // released: stage after stage in their order (first every wsBody write,
  // then every wsIntent write, and so on), each stage in file order with
  // touching ranges merged into one system call. So the commit point (the table header
  // with its record count) reaches the file only after everything it
  // points to, and a writer that dies or fails before it leaves the table
  // as it was. A read issues the collected wsBody writes first and sees the
  // later stages' bytes over the file's. When the lock is released with
  // writes still collected (an operation that failed half-way), they are
  // dropped.
  void CollectWrites();
  // Throws when a write fails, except that with commitIsEnough a failure
  // of the writes after wsCommit returns false: the commit point is in the
  // file and readers make the links themselves.
  bool IssueWrites(bool commitIsEnough = false);
  // Forgets the collected writes that did not go out; later writes go out
  // at once.
  void DropWrites();

  // The whole record tab of a table (record count items) and its chunks.
  // Every item's fixed part of recordSize bytes must lie in the data area
  // of the file; the table's name is the one its error names.
  void ReadRecordTab(const TTomeTableHeader& header, const String& tableName, int32_t recordSize, TRecordTab& items,
                     TIntegerAry& chunkPositions);
  // The same for the index tab of index j. toDropped: an entry may point
  // to the record just past the header's record count. A chain in record
  // order (the head record 0, each record followed by the next, the last
  // ending it; keys appended in order) leaves links empty and returns true.
  bool ReadIndexTab(const TTomeTableHeader& header, int index, TIntegerAry& chunkPositions, TIndexLinks& links,
                    bool toDropped = false);
  // Sets the deleted flag of the record tab item at the position.
  void MarkRecordDeleted(int64_t itemPosition, TTomeWriteStage stage = wsBody);

  // Decodes one stored value into target: for a blob the descriptor at the
  // position and the bytes it points to, else width bytes at the position
  // (ReadPlainValue for a value neither compressed nor encrypted).
  // A value that does not decode fails with an EDatabaseError that names
  // the field and table when given, the position and the file.
  void ReadFieldValue(TMemoryStream& target, int64_t position, bool compressed, bool encrypted, bool isBlob,
                      int32_t width, const String& fieldName = String(), const String& tableName = String());
  // A fixed-width value stored as it is (every key probe of a plain key):
  // width bytes at the position into target, which a decode in place under
  // the codec lock leaves at its end.
  void ReadPlainValue(TMemoryStream& target, int64_t position, int32_t width);
  // The same at field offset in the record whose record tab item is at the
  // item position.
  void ReadFieldViaRecordTab(TMemoryStream& target, int64_t itemPosition, bool compressed, bool encrypted,
                             bool isBlob, int32_t width, int32_t fieldOffset);

  // The codecs, serialised by one lock because the managers' algorithm
  // objects and the cipher's chaining state are shared. Stream forms (blob
  // values, and a fixed-width value read by itself): plain -> compressed ->
  // encrypted, and back. Buffer forms (fixed-width values): encrypted in
  // place of the same width, or copied.
  void EncodeFieldStream(TMemoryStream& source, TMemoryStream& target, bool compressed, bool encrypted);
  void DecodeFieldStream(TMemoryStream& source, TMemoryStream& target, bool compressed, bool encrypted);
  void EncodeFieldBuffer(const void* source, void* target, bool encrypted, int64_t count);
  // Inline: a record read decodes each of its fields by itself.
  void DecodeFieldBuffer(const void* source, void* target, bool encrypted, int64_t count) {
    std::lock_guard<TCriticalSection> guard(codecLock_);
    if (encrypted)
      encryptMgr_.DecodeBuffer(source, target, count);
    else if (source != target)
      std::memmove(target, source, size_t(count));
  }

  // Progress of the codecs, reported with the database as Sender.
  TOnProgressEvent OnCompressProgress;
  TOnProgressEvent OnUncompressProgress;
  TOnProgressEvent OnEncryptProgress;
  TOnProgressEvent OnDecryptProgress;

 private:
  TTomeLockPolicy LockPolicy() const;
  // The handle the byte lock is taken on: a disk file's, else none.
  THandle DiskHandle() const;
  void OpenDisk(const String& fileName, bool readOnly, bool exclusive);
  void OpenMemory(const String& fileName);
  void ReadFileHeader(const String& fileName);
  void ReadHeaders();
  // ReadTableHeader's checks of a header (the file's size bounds it).
  void CheckTableHeader(const TTomeTableHeader& header);
  // Follows a tab's chunk chain from first for count items of itemSize
  // bytes, checking each chunk, and hands each chunk's items to take.
  void ReadTabChain(int32_t first, int32_t count, int32_t itemSize, const String& what, TIntegerAry& chunkPositions,
                    const std::function<void(const uint8_t* items, int32_t from, int32_t n)>& take);

  TObject* database_;
  String fileName_;
  TTomeDBMediumType mediumType_ = mtDisk;
  // Reads and writes at a position: positioned calls on a disk file, a seek
  // and a transfer on a memory stream.
  int64_t ReadAt(void* buffer, int64_t position, int64_t count);
  int64_t WriteAt(const void* buffer, int64_t position, int64_t count);
  // EWriteError "Stream write error: 'FILE': CAUSE".
  [[noreturn]] void WriteFailed() const;

  std::unique_ptr<TTomeDBFileStream> ownedStream_;  // mtDisk
  // A disk file's short reads (key probes, records, headers, tab items)
  // go through a view of it shared with its writers (where the system
  // keeps one): the file's bytes as they are, without a system call for
  // each read. viewBound_: the file's size as last told by the system (its
  // size, a read that ended short, our own writes); a read past it asks
  // the system.
  os::TFileView view_;
  int64_t viewBound_ = 0;
  // The longest read made through the view: a table header. Longer ones
  // (whole tabs at a load) cost a system call per some kilobytes, and
  // would bring many pages into the process, each a fault.
  static constexpr int64_t kViewLongestRead = kTableHeaderSize;
  // Whether a read may go through the view: a short one where the file's
  // size as last told reaches past the page after it (which the view looks
  // at, see FileViewRead), so that a read near the end of the file is a
  // positioned read at once rather than a fault first. Always false
  // without a view (a memory stream, a closed file, Windows).
  bool ViewHolds(int64_t position, int64_t count) const {
    return position >= 0 && count > 0 && count <= kViewLongestRead &&
           os::FileViewReach(view_, position + baseOffset_, count) < viewBound_ + baseOffset_;
  }
  // While writes are collected, with the file's size asked under this
  // taking of the lock, a short read within that size is copied from the
  // view also where the view cannot check it (the page after it is past
  // the file's end: the reads of the last records, which a writer's key
  // searches make most). unconfirmedEnd_: the furthest end of such a copy,
  // 0 for none; IssueWrites asks the size again before the first write
  // goes out (ConfirmViewCopies), and fails as the read would have failed
  // when another program cut the file below it meanwhile.
  bool ViewCopies(int64_t position, int64_t count) const {
    return collecting_ && knownSize_ >= 0 && position >= 0 && count > 0 && count <= kViewLongestRead &&
           position + count <= viewBound_;
  }
  int64_t unconfirmedEnd_ = 0;
  // EReadError "Stream read error" when the file no longer reaches
  // unconfirmedEnd_.
  void ConfirmViewCopies();
  // Reads from the view when it holds the range, else from the file.
  int64_t ReadDisk(void* buffer, int64_t position, int64_t count);
  void ReadBufferAt(void* buffer, int64_t position, int64_t count);
  TStream* stream_ = nullptr;
  int32_t baseOffset_ = 0;
  bool readOnlyRequested_ = false;
  bool fileIsReadOnly_ = false;
  TCompressMgr compressMgr_;
  TEncryptMgr encryptMgr_;
  TTomeExtensionHeader extHeader_;
  TTomeTableDirectory tableDir_;
  TCriticalSection codecLock_;
  bool locked_ = false;
  int64_t knownSize_ = -1;  // while locked: the file's size, -1 not asked yet
  struct TPendingWrite {
    int64_t Position;
    size_t Offset;  // of its bytes in its stage's Bytes
    size_t Size;
  };
  // The writes a stage collected, their bytes one after another; kept
  // with their memory from operation to operation.
  struct TPendingStage {
    std::vector<TPendingWrite> Writes;
    std::vector<uint8_t> Bytes;
    const uint8_t* BytesOf(const TPendingWrite& w) const { return Bytes.data() + w.Offset; }
    void Clear() {
      Writes.clear();
      Bytes.clear();
    }
  };
  bool collecting_ = false;
  TPendingStage pending_[wsStageCount];  // by stage
  std::vector<size_t> runOrder_;  // WriteRuns' scratch
  std::vector<uint8_t> run_;
  bool heldBack_ = false;  // a write was collected since the last drop
  // Bounds of the bytes of the later stages' writes collected since the
  // last drop (empty: none), which a read outside them need not look at.
  int64_t heldBackFrom_ = INT64_MAX;
  int64_t heldBackTo_ = 0;
  // Whether a read of the range finds the file as it is: no wsBody write
  // waits to go out first and no later stage's bytes lie over the range
  // (see ReadAt).
  bool NothingHeldBackFor(int64_t position, int64_t count) const {
    return !heldBack_ || (pending_[wsBody].Writes.empty() &&
                          (position >= heldBackTo_ || position + count <= heldBackFrom_));
  }
  // Issues the collected writes of the stages up to last, in stage order.
  void WritePending(TTomeWriteStage last);
  void WriteRuns(TPendingStage& stage);
  // Copies the held-back bytes of the later stages over what a read got
  // (one that ends past their first byte and starts before their last).
  void OverlayHeldBack(void* buffer, int64_t position, int64_t count) const;
};

// Holds a file's byte lock for its lifetime.
class TTomeDBFileLock {
 public:
  explicit TTomeDBFileLock(TTomeDBFileIO& fileIO) : fileIO_(fileIO) { fileIO_.Lock(); }
  ~TTomeDBFileLock() { fileIO_.Unlock(); }
  TTomeDBFileLock(const TTomeDBFileLock&) = delete;
  TTomeDBFileLock& operator=(const TTomeDBFileLock&) = delete;

 private:
  TTomeDBFileIO& fileIO_;
};
