// Opening, locking, positioned access and field codecs of a database file.
#include "tabledb/TomeDBFileAccess.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>
#include <cstring>
#include <exception>
#include <mutex>
#include <numeric>
#include <optional>
#include <unordered_set>
#include <utility>

#include "platform/Errors.h"
#include "platform/OsFiles.h"
#include "tabledb/Hash_SHA.h"
#include "tabledb/TomeDBBasics.h"

// --- TTomeDBFileStream ---------------------------------------------------------------

TTomeDBFileStream::TTomeDBFileStream(const String& fileName, int32_t baseOffset, uint32_t mode)
    : TFileStream(fileName, mode) {
  SetBaseOffset(baseOffset);
}

int64_t TTomeDBFileStream::Write(const void* buffer, int64_t count) {
  int64_t n = TFileStream::Write(buffer, count);
  flushed_ = false;
  return n;
}

int64_t TTomeDBFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  if (origin == soBeginning) offset += baseOffset_;
  return TFileStream::Seek(offset, origin) - baseOffset_;
}

int64_t TTomeDBFileStream::ReadAt(int64_t position, void* buffer, int64_t count) {
  return std::max<int64_t>(os::FileReadAt(Handle(), position + baseOffset_, buffer, count), 0);
}

int64_t TTomeDBFileStream::WriteAt(int64_t position, const void* buffer, int64_t count) {
  flushed_ = false;
  return std::max<int64_t>(os::FileWriteAt(Handle(), position + baseOffset_, buffer, count), 0);
}

void TTomeDBFileStream::SetBaseOffset(int32_t baseOffset) {
  baseOffset = std::max(baseOffset, 0);
  if (baseOffset == baseOffset_) return;
  baseOffset_ = baseOffset;
  Seek(0, soBeginning);
}

void TTomeDBFileStream::Flush() {
  os::FileFlush(Handle());
  flushed_ = true;
}

// --- Opening and closing ----------------------------------------------------------------

namespace {

// The byte that every process (and every file object of one process) using
// the file locks while it loads a table or reads or writes a record.
constexpr int64_t kLockOffset = 1;

}  // namespace

TTomeDBFileIO::TTomeDBFileIO(TObject* database)
    : database_(database), compressMgr_(this), encryptMgr_(this) {
  // The managers hand these relays to every algorithm they create.
  auto relay = [this](TOnProgressEvent TTomeDBFileIO::*event) {
    return [this, event](TObject*, int percent) {
      if (this->*event) (this->*event)(database_, percent);
    };
  };
  compressMgr_.OnEncodeProgress = relay(&TTomeDBFileIO::OnCompressProgress);
  compressMgr_.OnDecodeProgress = relay(&TTomeDBFileIO::OnUncompressProgress);
  encryptMgr_.OnEncodeProgress = relay(&TTomeDBFileIO::OnEncryptProgress);
  encryptMgr_.OnDecodeProgress = relay(&TTomeDBFileIO::OnDecryptProgress);
}

TTomeDBFileIO::~TTomeDBFileIO() { Close(); }

TTomeLockPolicy TTomeDBFileIO::LockPolicy() const { return GetLockPolicy ? GetLockPolicy() : TTomeLockPolicy(); }

void TTomeDBFileIO::Open(const String& fileName, TTomeDBMediumType mediumType, int32_t baseOffset, bool readOnly,
                         bool exclusive) {
  if (IsOpen()) return;
  mediumType_ = mediumType;
  readOnlyRequested_ = readOnly;
  baseOffset_ = std::max(baseOffset, 0);
  try {
    if (mediumType == mtDisk)
      OpenDisk(fileName, readOnly, exclusive);
    else
      OpenMemory(fileName);
    // A writer that appends while we read would show us half its work.
    TTomeDBFileLock lock(*this);
    ReadFileHeader(fileName);
    fileName_ = fileName;
    ReadHeaders();
  } catch (...) {
    Close();
    throw;
  }
}

void TTomeDBFileIO::OpenDisk(const String& fileName, bool readOnly, bool exclusive) {
  if (!os::FileExists(fileName)) DatabaseErrorFmt("Cannot open file %s", {fileName});
  const int32_t attr = os::FileGetAttr(fileName);
  fileIsReadOnly_ = attr >= 0 && (attr & faReadOnly) != 0;
  const uint32_t access = fileIsReadOnly_ || readOnly ? fmOpenRead : fmOpenReadWrite;
  const uint32_t share = exclusive ? fmShareExclusive : fmShareDenyNone;
  ownedStream_ = std::make_unique<TTomeDBFileStream>(fileName, baseOffset_, access | share);
  stream_ = ownedStream_.get();
  // Every byte the file can hold: the view follows the file as it grows.
  os::FileMapView(ownedStream_->Handle(), int64_t(baseOffset_) + kMaxFileSize, view_);
  viewBound_ = 0;
}

void TTomeDBFileIO::OpenMemory(const String& fileName) {
  if (!IsMemoryMediumName(fileName)) DatabaseErrorFmt("Invalid database name '%s'", {fileName});
  TMemoryStream* memory = MemoryMediumNameToStream(fileName);
  fileIsReadOnly_ = false;
  stream_ = memory;
}

// Read under the byte lock: on systems with mandatory locks another holder
// would keep the read out.
void TTomeDBFileIO::ReadFileHeader(const String& fileName) {
  uint8_t header[kFileHeaderSize];
  if (FileSize() < kFileHeaderSize) DatabaseErrorFmt("Database file '%s' is a invalid TomeDB", {fileName});
  ReadBuffer(header, 0, kFileHeaderSize);
  CheckFileHeader(header, fileName);
}

void TTomeDBFileIO::ReadHeaders() {
  if (FileSize() < kFirstDataPos) CorruptFile(fileName_, "the file ends inside its headers");
  ReadBuffer(extHeader_.Image.data(), kExtHeaderPos, kExtHeaderSize);
  extHeader_.Validate(fileName_);
  if (extHeader_.CompressFlag()) compressMgr_.SetAlgoName(extHeader_.CompressName());
  if (extHeader_.EncryptFlag()) {
    encryptMgr_.SetAlgoName(extHeader_.CipherName());
    encryptMgr_.SetMode(extHeader_.CipherMode());
  }
  ReadBuffer(tableDir_.Image.data(), kTableDirPos, kTableDirSize);
  tableDir_.Validate(FileSize(), fileName_);
}

void TTomeDBFileIO::Close() {
  // A memory stream belongs to whoever registered it.
  DropWrites();
  os::FileUnmapView(view_);
  viewBound_ = 0;
  ownedStream_.reset();
  stream_ = nullptr;
}

void TTomeDBFileIO::Flush() {
  if (auto* disk = dynamic_cast<TTomeDBFileStream*>(stream_)) disk->Flush();
}

bool TTomeDBFileIO::IsFlushed() const {
  if (auto* disk = dynamic_cast<const TTomeDBFileStream*>(stream_)) return disk->Flushed();
  return true;
}

// --- Password ----------------------------------------------------------------------------

bool TTomeDBFileIO::CheckPassword(const String& password) {
  if (!IsOpen()) return false;
  if (!extHeader_.EncryptFlag()) return true;
  if (HashText(NewHash<THash_SHA>, password) != extHeader_.PasswordDigest()) return false;
  std::lock_guard<TCriticalSection> guard(codecLock_);
  encryptMgr_.InitKey(password);
  return true;
}

// --- Byte lock ------------------------------------------------------------------------------

THandle TTomeDBFileIO::DiskHandle() const { return ownedStream_ ? ownedStream_->Handle() : InvalidHandle; }

// Tried once, then again after each pause of WaitTime while the failures
// do not pass RetryCount (RetryCount 0: no limit): the defaults (20 and
// 100) try 21 times with 20 pauses of 100 ms between them.
void TTomeDBFileIO::Lock() {
  const THandle handle = DiskHandle();
  if (handle == InvalidHandle) return;
  const TTomeLockPolicy policy = LockPolicy();
  int64_t failures = 0;
  // A handle opened for reading only is given the lock it can hold at once.
  while (!os::FileLockRange(handle, kLockOffset, 1, IsReadOnly())) {
    ++failures;
    if (policy.RetryCount != 0 && failures > policy.RetryCount) DatabaseError("Wait for unlock time out");
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(policy.WaitTime, 0)));
  }
  locked_ = true;
  knownSize_ = -1;
}

void TTomeDBFileIO::Unlock() {
  DropWrites();
  locked_ = false;
  knownSize_ = -1;
  const THandle handle = DiskHandle();
  if (handle == InvalidHandle) return;
  os::FileUnlockRange(handle, kLockOffset, 1);
}

// --- Collected writes ------------------------------------------------------------------------

void TTomeDBFileIO::CollectWrites() { collecting_ = locked_ && ownedStream_ != nullptr; }

void TTomeDBFileIO::ConfirmViewCopies() {
  if (unconfirmedEnd_ == 0) return;
  const int64_t end = std::exchange(unconfirmedEnd_, 0);
  viewBound_ = ownedStream_->Seek(0, soEnd);
  if (viewBound_ < end) throw EReadError("Stream read error");
}

bool TTomeDBFileIO::IssueWrites(bool commitIsEnough) {
  ConfirmViewCopies();
  collecting_ = false;
  int stage = wsBody;
  try {
    for (; stage < wsStageCount; ++stage) WriteRuns(pending_[stage]);
  } catch (const EWriteError&) {
    if (!commitIsEnough || stage <= wsCommit) throw;
    return false;
  }
  return true;
}

void TTomeDBFileIO::WritePending(TTomeWriteStage last) {
  for (int stage = wsBody; stage <= last; ++stage) WriteRuns(pending_[stage]);
}

void TTomeDBFileIO::WriteRuns(TPendingStage& stage) {
  if (stage.Writes.empty()) return;
  // The stage's writes go out once, whether or not they all succeed.
  struct TClearOnExit {
    TPendingStage& Stage;
    ~TClearOnExit() { Stage.Clear(); }
  } clear{stage};
  const std::vector<TPendingWrite>& writes = stage.Writes;
  // Runs of touching or overlapping ranges, in file order; a run of one
  // write (most of them) goes out from its own bytes.
  std::vector<size_t>& order = runOrder_;
  order.resize(writes.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return writes[a].Position != writes[b].Position ? writes[a].Position < writes[b].Position : a < b;
  });
  for (size_t first = 0; first < order.size();) {
    const int64_t from = writes[order[first]].Position;
    int64_t to = from;
    size_t last = first;
    for (; last < order.size() && writes[order[last]].Position <= to; ++last)
      to = std::max(to, writes[order[last]].Position + int64_t(writes[order[last]].Size));
    const uint8_t* bytes = stage.BytesOf(writes[order[first]]);
    if (last - first > 1) {
      // Later writes of overlapping bytes win, as they would have one by one.
      std::sort(order.begin() + std::ptrdiff_t(first), order.begin() + std::ptrdiff_t(last));
      run_.resize(size_t(to - from));
      for (size_t k = first; k < last; ++k) {
        const TPendingWrite& w = writes[order[k]];
        std::memcpy(run_.data() + (w.Position - from), stage.BytesOf(w), w.Size);
      }
      bytes = run_.data();
    }
    if (WriteAt(bytes, from, to - from) != to - from) WriteFailed();
    first = last;
  }
}

void TTomeDBFileIO::OverlayHeldBack(void* buffer, int64_t position, int64_t count) const {
  for (int stage = wsBody + 1; stage < wsStageCount; ++stage)
    for (const TPendingWrite& w : pending_[stage].Writes) {
      const int64_t from = std::max(position, w.Position);
      const int64_t to = std::min(position + count, w.Position + int64_t(w.Size));
      if (from < to)
        std::memcpy(static_cast<uint8_t*>(buffer) + (from - position),
                    pending_[stage].BytesOf(w) + (from - w.Position), size_t(to - from));
    }
}

void TTomeDBFileIO::DropWrites() {
  collecting_ = false;
  unconfirmedEnd_ = 0;
  if (!heldBack_) return;
  for (TPendingStage& pending : pending_) pending.Clear();
  heldBack_ = false;
  heldBackFrom_ = INT64_MAX;
  heldBackTo_ = 0;
}

// --- Positioned access -------------------------------------------------------------------

int64_t TTomeDBFileIO::FileSize() {
  if (!stream_) DatabaseError("Cannot perform this operation on a closed database");
  if (locked_ && knownSize_ >= 0) return knownSize_;
  // Every access names its position, so the stream's own need not be kept.
  const int64_t size = stream_->Seek(0, soEnd);
  if (locked_) knownSize_ = size;
  if (ownedStream_) viewBound_ = size;
  return size;
}

// A file that another program cut short below the bound fails the view's
// read and is read again from the file, which tells how much it holds.
int64_t TTomeDBFileIO::ReadDisk(void* buffer, int64_t position, int64_t count) {
  if (ViewHolds(position, count) && os::FileViewRead(view_, position + baseOffset_, buffer, count)) return count;
  if (ViewCopies(position, count) && os::FileViewCopy(view_, position + baseOffset_, buffer, count)) {
    unconfirmedEnd_ = std::max(unconfirmedEnd_, position + count);
    return count;
  }
  const int64_t n = ownedStream_->ReadAt(position, buffer, count);
  if (position < 0) return n;
  viewBound_ = n < count ? position + n : std::max(viewBound_, position + n);
  return n;
}

// Most reads (every key probe) find no write held back, or none of the
// later stages' within their bounds.
int64_t TTomeDBFileIO::ReadAt(void* buffer, int64_t position, int64_t count) {
  if (heldBack_ && !pending_[wsBody].Writes.empty()) WritePending(wsBody);
  int64_t n;
  if (ownedStream_) {
    n = ReadDisk(buffer, position, count);
  } else {
    stream_->Seek(position, soBeginning);
    n = stream_->Read(buffer, count);
  }
  if (heldBack_ && position < heldBackTo_ && position + n > heldBackFrom_) OverlayHeldBack(buffer, position, n);
  return n;
}

// The stream's own message first, as callers know it; then which file and
// why, which a full disk and a file at the system's size limit need.
void TTomeDBFileIO::WriteFailed() const {
  const String cause = ownedStream_ ? os::WriteFailureCause(os::LastError()) : String("memory stream full");
  throw EWriteError(Format("Stream write error: '%s': %s", {fileName_, cause}));
}

int64_t TTomeDBFileIO::WriteAt(const void* buffer, int64_t position, int64_t count) {
  if (ownedStream_) {
    const int64_t n = ownedStream_->WriteAt(position, buffer, count);
    viewBound_ = std::max(viewBound_, position + n);
    return n;
  }
  stream_->Seek(position, soBeginning);
  return stream_->Write(buffer, count);
}

void TTomeDBFileIO::ReadBufferAt(void* buffer, int64_t position, int64_t count) {
  if (!stream_) DatabaseError("Cannot perform this operation on a closed database");
  if (count != 0 && ReadAt(buffer, position, count) != count) throw EReadError("Stream read error");
}

void TTomeDBFileIO::WriteBuffer(const void* buffer, int64_t position, int64_t count, TTomeWriteStage stage) {
  if (!stream_) DatabaseError("Cannot perform this operation on a closed database");
  if (position < 0 || position + count > kMaxFileSize)
    DatabaseErrorFmt("Database file '%s' cannot grow past 2 GB", {fileName_});
  if (count == 0) return;
  if (collecting_) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    TPendingStage& pending = pending_[stage];
    pending.Writes.push_back({position, pending.Bytes.size(), size_t(count)});
    pending.Bytes.insert(pending.Bytes.end(), bytes, bytes + count);
    heldBack_ = true;
    if (stage != wsBody) {
      heldBackFrom_ = std::min(heldBackFrom_, position);
      heldBackTo_ = std::max(heldBackTo_, position + count);
    }
  } else if (WriteAt(buffer, position, count) != count) {
    WriteFailed();
  }
  if (knownSize_ >= 0) knownSize_ = std::max(knownSize_, position + count);
}

void TTomeDBFileIO::ReadTableHeader(int tableIndex, TTomeTableHeader& header) {
  if (tableIndex < 0 || tableIndex >= tableDir_.TableCount()) DatabaseError("General error");
  const int64_t at = tableDir_.TablePos(tableIndex);
  // A file that another program cut short since it was opened.
  if (at + kTableHeaderSize > FileSize()) CorruptFile(fileName_, "the file ends inside its headers");
  ReadBuffer(header.Image.data(), at, kTableHeaderSize);
  CheckTableHeader(header);
}

// The runs lie in two stretches: the first run, and the index items with
// the change stamp and the relink mark behind them. Through the file's
// view each is a short copy; where every read is a system call, one read
// takes both and what lies between.
bool TTomeDBFileIO::ReadTableCounters(int tableIndex, TTomeTableHeader& header) {
  if (tableIndex < 0 || tableIndex >= tableDir_.TableCount()) DatabaseError("General error");
  const int64_t at = tableDir_.TablePos(tableIndex);
  std::array<uint8_t, kThSeal - kThRecordTabPos> runs;
  uint8_t* const first = runs.data();
  uint8_t* const items = runs.data() + (kThIndexes - kThRecordTabPos);
  const int64_t firstSize = kThFieldCount - kThRecordTabPos, itemsSize = kThSeal - kThIndexes;
  const bool read = view_.Base ? ReadAt(first, at + kThRecordTabPos, firstSize) == firstSize &&
                                     ReadAt(items, at + kThIndexes, itemsSize) == itemsSize
                               : ReadAt(first, at + kThRecordTabPos, int64_t(runs.size())) == int64_t(runs.size());
  if (!read) {
    ReadTableHeader(tableIndex, header);
    return false;
  }
  bool same = true;
  header.ForEachCounterRun([&](int32_t offset, int32_t size) {
    const uint8_t* run = first + (offset - kThRecordTabPos);
    uint8_t* held = &header.Image[size_t(offset)];
    if (std::memcmp(run, held, size_t(size)) == 0) return;
    std::memcpy(held, run, size_t(size));
    same = false;
  });
  if (same) return true;
  if (at + kTableHeaderSize > FileSize()) CorruptFile(fileName_, "the file ends inside its headers");
  CheckTableHeader(header);
  return false;
}

void TTomeDBFileIO::CheckTableHeader(const TTomeTableHeader& header) {
  const int64_t fileSize = FileSize();
  try {
    header.Validate(fileSize, fileName_);
  } catch (const EDatabaseError&) {
    const int32_t count = header.RecordCount();
    if (count <= 0) throw;
    const std::exception_ptr whole = std::current_exception();
    // Without the last record, whose chunks may not be written, and with
    // heads that point to it taken as pointing elsewhere.
    TTomeTableHeader without = header;
    without.SetRecordCount(count - 1);
    for (int j = 0; j < without.IndexCount() && j < kMaxIndexes; ++j)
      if (without.Head(j) == count - 1) without.SetHead(j, 0);
    try {
      without.Validate(fileSize, fileName_);
    } catch (const EDatabaseError&) {
      std::rethrow_exception(whole);
    }
  }
}

void TTomeDBFileIO::WriteTableHeader(int tableIndex, const TTomeTableHeader& header, TTomeWriteStage stage) {
  if (tableIndex < 0 || tableIndex >= tableDir_.TableCount()) DatabaseError("General error");
  WriteBuffer(header.Image.data(), tableDir_.TablePos(tableIndex), kTableHeaderSize, stage);
}

void TTomeDBFileIO::GetTableNames(TStrings& names) {
  // A header read while another process appends may point past what that
  // process has written so far: read under the lock.
  std::optional<TTomeDBFileLock> lock;
  if (!locked_) lock.emplace(*this);
  names.BeginUpdate();
  try {
    names.Clear();
    TTomeTableHeader header;
    for (int i = 0; i < tableDir_.TableCount(); ++i) {
      ReadTableHeader(i, header);
      names.Add(header.Name());
    }
  } catch (...) {
    names.EndUpdate();
    throw;
  }
  names.EndUpdate();
}

void TTomeDBFileIO::ReadTabChain(int32_t first, int32_t count, int32_t itemSize, const String& what,
                                 TIntegerAry& chunkPositions,
                                 const std::function<void(const uint8_t*, int32_t, int32_t)>& take) {
  const int32_t chunkSize = 4 + kTabChunkItems * itemSize;
  const int64_t fileSize = FileSize();
  chunkPositions.assign(size_t(TabChunkCount(count)), 0);
  std::vector<uint8_t> chunk(static_cast<size_t>(chunkSize));
  std::unordered_set<int32_t> seen;
  int32_t pos = first;
  for (int32_t c = 0, done = 0; done < count; ++c) {
    // A chunk inside the headers, past the end, or met before is a broken
    // chain; the chunk count is bounded by the record count, so the walk
    // ends even on a cycle.
    if (pos < kFirstDataPos || int64_t(pos) + chunkSize > fileSize || !seen.insert(pos).second)
      CorruptFile(fileName_, Format("%s chunk %d at %d", {what, c, pos}));
    chunkPositions[size_t(c)] = pos;
    const int32_t n = std::min(kTabChunkItems, count - done);
    ReadBuffer(chunk.data(), pos, 4 + int64_t(n) * itemSize);
    take(chunk.data() + 4, done, n);
    done += n;
    pos = LoadInt32(chunk.data());
  }
}

// A record count read from the file decides no allocation by itself: a
// tab never holds more items than the file has room for.
static size_t TabCapacity(int32_t count, int32_t itemSize, int64_t fileSize) {
  return size_t(std::min<int64_t>(count, fileSize / itemSize));
}

void TTomeDBFileIO::ReadRecordTab(const TTomeTableHeader& header, const String& tableName, int32_t recordSize,
                                  TRecordTab& items, TIntegerAry& chunkPositions) {
  const int32_t count = header.RecordCount();
  const int64_t fileSize = FileSize();
  items.clear();
  items.reserve(TabCapacity(count, kRecordTabItemSize, fileSize));
  ReadTabChain(header.RecordTabPos(), count, kRecordTabItemSize, "table '" + header.Name() + "' record tab",
               chunkPositions, [&](const uint8_t* p, int32_t from, int32_t n) {
                 int32_t dataPos[kTabChunkItems];
                 uint8_t deleted[kTabChunkItems];
                 for (int32_t i = 0; i < n; ++i, p += kRecordTabItemSize) {
                   const TRecordTabItems item = LoadRecordTabItem(p);
                   if (item.DataPos < kFirstDataPos || int64_t(item.DataPos) + recordSize > fileSize)
                     CorruptFile(fileName_,
                                 Format("table '%s' record %d at %d", {tableName, from + i, item.DataPos}));
                   dataPos[i] = item.DataPos;
                   deleted[i] = item.Deleted;
                 }
                 items.append(dataPos, deleted, size_t(n));
               });
}

bool TTomeDBFileIO::ReadIndexTab(const TTomeTableHeader& header, int index, TIntegerAry& chunkPositions,
                                 TIndexLinks& links, bool toDropped) {
  const int32_t count = header.RecordCount();
  const int32_t nextLimit = toDropped ? count + 1 : count;
  const String what = "table '" + header.Name() + "' index '" + header.Index(index).Name + "' tab";
  links.clear();
  // The links are kept from the first entry that leaves record order on.
  bool inOrder = header.Head(index) == 0;
  auto leaveOrder = [&](int32_t recNo) {
    inOrder = false;
    links.reserve(TabCapacity(count, kIndexTabEntrySize, FileSize()));
    for (int32_t k = 0; k < recNo; ++k) links.push_back(k + 1);
  };
  if (!inOrder) leaveOrder(0);
  ReadTabChain(header.IndexTabPos(index), count, kIndexTabEntrySize, what, chunkPositions,
               [&](const uint8_t* p, int32_t from, int32_t n) {
                 for (int32_t i = 0; i < n; ++i) {
                   const int32_t recNo = from + i;
                   const TIndexTabItems entry = LoadIndexTabItem(p + i * kIndexTabEntrySize);
                   if (entry.RecNo != recNo || entry.Next < -1 || entry.Next >= nextLimit)
                     CorruptFile(fileName_, Format("%s entry %d", {what, recNo}));
                   if (inOrder && entry.Next == (recNo + 1 < count ? recNo + 1 : -1)) continue;
                   if (inOrder) leaveOrder(recNo);
                   links.push_back(entry.Next);
                 }
               });
  return inOrder;
}

void TTomeDBFileIO::MarkRecordDeleted(int64_t itemPosition, TTomeWriteStage stage) {
  uint8_t item[kRecordTabItemSize];
  ReadBuffer(item, itemPosition, kRecordTabItemSize);
  item[4] = 1;
  WriteBuffer(item, itemPosition, kRecordTabItemSize, stage);
}

// --- Field values ----------------------------------------------------------------------------

void TTomeDBFileIO::ReadFieldValue(TMemoryStream& target, int64_t position, bool compressed, bool encrypted,
                                   bool isBlob, int32_t width, const String& fieldName, const String& tableName) {
  // A plain fixed-width value (a key search reads one per probe) is read
  // into target and decoded there: a stream decoded into itself keeps its
  // bytes, left at its end as a decode into another leaves it.
  if (!isBlob && !compressed && !encrypted) {
    ReadPlainValue(target, position, width);
    return;
  }
  // Another fixed-width value is read into memory that the thread keeps
  // for the next one.
  thread_local TMemoryStream fixedWidth;
  std::optional<TMemoryStream> blob;
  TMemoryStream& stored = isBlob ? blob.emplace() : fixedWidth;
  if (isBlob) {
    uint8_t raw[kBlobDescriptorSize];
    ReadBuffer(raw, position, kBlobDescriptorSize);
    const TBlobDescriptor d = LoadBlobDescriptor(raw);
    ValidateBlobDescriptor(d, FileSize(), fileName_);
    stored.SetSize(d.DataSize);
    ReadBuffer(stored.Memory(), d.DataPos, d.DataSize);
  } else {
    stored.SetSize(width);
    ReadBuffer(stored.Memory(), position, width);
  }
  try {
    DecodeFieldStream(stored, target, compressed, encrypted);
  } catch (const EDatabaseError&) {
    throw;
  } catch (const Exception& e) {
    // The codec's own message ("error") says nothing of where.
    const String where = Format("position %d in '%s'", {int32_t(position), fileName_});
    if (fieldName.empty()) DatabaseErrorFmt("Value at %s cannot be decoded: %s", {where, e.Message()});
    DatabaseErrorFmt("Value of field '%s' of table '%s' at %s cannot be decoded: %s",
                     {fieldName, tableName, where, e.Message()});
  }
}

void TTomeDBFileIO::ReadPlainValue(TMemoryStream& target, int64_t position, int32_t width) {
  target.SetSize(width);
  ReadBuffer(target.Memory(), position, width);
  // What DecodeFieldStream of a plain stream into itself does.
  std::lock_guard<TCriticalSection> guard(codecLock_);
  target.SetPosition(width);
}

void TTomeDBFileIO::ReadFieldViaRecordTab(TMemoryStream& target, int64_t itemPosition, bool compressed,
                                          bool encrypted, bool isBlob, int32_t width, int32_t fieldOffset) {
  uint8_t raw[kRecordTabItemSize];
  ReadBuffer(raw, itemPosition, kRecordTabItemSize);
  ReadFieldValue(target, int64_t(LoadRecordTabItem(raw).DataPos) + fieldOffset, compressed, encrypted, isBlob,
                 width);
}

// A plain value's bytes into target, both streams left at their ends, as
// a load of target from source leaves them.
static void CopyPlain(TMemoryStream& source, TMemoryStream& target) {
  const int64_t size = source.Size();
  target.SetSize(size);
  if (size) std::memcpy(target.Memory(), source.Memory(), size_t(size));
  source.SetPosition(size);
  target.SetPosition(size);
}

void TTomeDBFileIO::EncodeFieldStream(TMemoryStream& source, TMemoryStream& target, bool compressed,
                                      bool encrypted) {
  std::lock_guard<TCriticalSection> guard(codecLock_);
  source.SetPosition(0);
  if (!compressed && !encrypted) {
    if (&target != &source) CopyPlain(source, target);
    return;
  }
  if (&target != &source) target.Clear();
  if (compressed) compressMgr_.EncodeStream(&source, &target, -1);
  if (!encrypted) return;
  if (!compressed) {
    encryptMgr_.EncodeStream(&source, &target, -1);
    return;
  }
  TMemoryStream packed;
  packed.CopyFrom(target, 0);
  target.Clear();
  encryptMgr_.EncodeStream(&packed, &target, -1);
}

void TTomeDBFileIO::DecodeFieldStream(TMemoryStream& source, TMemoryStream& target, bool compressed,
                                      bool encrypted) {
  std::lock_guard<TCriticalSection> guard(codecLock_);
  source.SetPosition(0);
  if (!compressed && !encrypted) {
    if (&target != &source) CopyPlain(source, target);
    return;
  }
  if (&target != &source) target.Clear();
  if (encrypted) encryptMgr_.DecodeStream(&source, &target, -1);
  if (!compressed) return;
  if (!encrypted) {
    compressMgr_.DecodeStream(&source, &target, -1);
    return;
  }
  TMemoryStream plain;
  plain.CopyFrom(target, 0);
  target.Clear();
  compressMgr_.DecodeStream(&plain, &target, -1);
}

void TTomeDBFileIO::EncodeFieldBuffer(const void* source, void* target, bool encrypted, int64_t count) {
  std::lock_guard<TCriticalSection> guard(codecLock_);
  if (encrypted)
    encryptMgr_.EncodeBuffer(source, target, count);
  else if (source != target)
    std::memmove(target, source, size_t(count));
}
