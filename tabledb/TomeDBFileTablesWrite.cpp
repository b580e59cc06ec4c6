// Record appends, modifies, deletes and reads, and the index chains they
// keep.
//
// A write goes in this order, all under the file lock: read the header
// again (and reload when another writer changed the table), run every check
// that can refuse the write (unique keys, field buffers, the 2 GiB limit),
// encode every value, and only then write. A refused write therefore leaves
// the file as it was, byte for byte. The writes of one operation are
// collected and issued together at its end, in file order, before the lock
// is released (TTomeDBFileIO::CollectWrites).
#include "tabledb/TomeDBFileTables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "platform/Assert.h"
#include "platform/Errors.h"
#include "tabledb/TomeDBBasics.h"
#include "tabledb/TomeDBExpr.h"
#include "tabledb/TomeDBFileTablesShared.h"

using namespace tome_tables;

namespace {

// A blob value that does not read back as written is encoded and written
// again this many times in all before the write fails.
constexpr int kMaxWriteVerifyTries = 3;

bool IsPaddedStringType(uint8_t type) { return type == 1 || type == 23 || type == 24 || type == 35; }

// A text key, the most common after integers, straight to its collation as
// CompareKeyValues takes it: up to its first NUL within the width. Out of
// line, so that an integer key's comparison stays short.
[[gnu::noinline]] int CompareFixedTexts(const uint8_t* a, const uint8_t* b, size_t width, bool caseInsensitive) {
  return CompareFieldStrings(TExprValue{ftString, a, width}.AsText(), TExprValue{ftString, b, width}.AsText(), false,
                             caseInsensitive, -1);
}

}  // namespace

// --- Values -------------------------------------------------------------------------------------------

// A plain value (most keys) needs no names: only a decoder's failure
// reports them.
void TTomeTableIO::ReadFieldOfRecord(TMemoryStream& target, int32_t recNo, int field) {
  const TFieldShape& shape = fieldShapes_.at(size_t(field));
  const int64_t position = int64_t(recordTab_.DataPosAt(size_t(recNo))) + fieldOffsets_[size_t(field)];
  if (!shape.Blob && !shape.Compressed && !shape.Encrypted)
    fileIO_.ReadPlainValue(target, position, shape.Width);
  else
    fileIO_.ReadFieldValue(target, position, shape.Compressed, shape.Encrypted, shape.Blob, shape.Width,
                           fieldDefs_.Items(field)->Name(), tableName_);
}

void TTomeTableIO::EncodeFixedValue(TFieldBufferItem& item, int field, uint8_t* fixedPart) {
  fileIO_.EncodeFieldBuffer(item.ValueRef(), fixedPart + fieldOffsets_[size_t(field)], IsFieldEncrypted(field),
                            item.FieldSize());
}

void TTomeTableIO::EncodeBlobValue(TFieldBufferItem& item, int field, TMemoryStream& stored) {
  fileIO_.EncodeFieldStream(*item.Stream(), stored, IsFieldCompressed(field), IsFieldEncrypted(field));
}

void TTomeTableIO::WriteBlobArea(TFieldBufferItem& item, int field, TMemoryStream& stored, int64_t position,
                                 int64_t areaSize) {
  const int64_t size = stored.Size();
  std::vector<uint8_t> area(static_cast<size_t>(areaSize), 0);
  auto write = [&] {
    if (size > 0) std::memcpy(area.data(), stored.Memory(), size_t(size));
    fileIO_.WriteBuffer(area.data(), position, areaSize);
  };
  write();
  if (!fileIO_.ExtensionHeader().WriteVerify()) return;

  TMemoryStream& plain = *item.Stream();
  const uint32_t expected = BufferCRC32(plain.Memory(), plain.Size());
  for (int tries = 1;; ++tries) {
    TMemoryStream readBack, decoded;
    readBack.SetSize(size);
    fileIO_.ReadBuffer(readBack.Memory(), position, size);
    bool same = false;
    try {
      fileIO_.DecodeFieldStream(readBack, decoded, IsFieldCompressed(field), IsFieldEncrypted(field));
      same = BufferCRC32(decoded.Memory(), decoded.Size()) == expected;
    } catch (const Exception&) {
      same = false;  // a value that no longer decodes did not read back
    }
    if (same) return;
    if (tries == kMaxWriteVerifyTries)
      DatabaseErrorFmt("Value of field '%s' does not read back as written", {fieldDefs_.Items(field)->Name()});
    EncodeBlobValue(item, field, stored);
    if (stored.Size() != size)
      DatabaseErrorFmt("Value of field '%s' does not read back as written", {fieldDefs_.Items(field)->Name()});
    write();
  }
}

void TTomeTableIO::BumpChangeStamp() {
  header_.SetChangeStamp(header_.ChangeStamp() + 1);
  uint8_t stamp[4];
  StoreInt32(stamp, int32_t(header_.ChangeStamp()));
  fileIO_.WriteBuffer(stamp, int64_t(fileIO_.TableDirectory().TablePos(tableIndex_)) + kThChangeStamp, 4);
}

// --- Index chains ------------------------------------------------------------------------------------

void TTomeTableIO::WriteIndexEntry(int index, int32_t recNo, TTomeWriteStage stage) {
  uint8_t raw[kIndexTabEntrySize];
  StoreIndexTabItem(raw, {recNo, NextInChain(index, recNo)});
  fileIO_.WriteBuffer(raw, IndexEntryPos(index, recNo), kIndexTabEntrySize, stage);
}

// Records linked in key order (ascending keys appended one by one) have
// neighbouring entries, which then go to the file in one write.
void TTomeTableIO::WriteIndexEntries(int index, int32_t recNoA, int32_t recNoB, TTomeWriteStage stage) {
  const int32_t low = std::min(recNoA, recNoB), high = std::max(recNoA, recNoB);
  const int64_t lowPos = IndexEntryPos(index, low);
  if (high != low + 1 || IndexEntryPos(index, high) != lowPos + kIndexTabEntrySize) {
    WriteIndexEntry(index, recNoA, stage);
    WriteIndexEntry(index, recNoB, stage);
    return;
  }
  uint8_t raw[2 * kIndexTabEntrySize];
  StoreIndexTabItem(raw, {low, NextInChain(index, low)});
  StoreIndexTabItem(raw + kIndexTabEntrySize, {high, NextInChain(index, high)});
  fileIO_.WriteBuffer(raw, lowPos, sizeof raw, stage);
}

void TTomeTableIO::WriteHead(int index, TTomeWriteStage stage) {
  uint8_t raw[4];
  StoreInt32(raw, header_.Head(index));
  fileIO_.WriteBuffer(raw,
                      int64_t(fileIO_.TableDirectory().TablePos(tableIndex_)) + TTomeTableHeader::IndexItemPos(index) +
                          kIiHead,
                      4, stage);
}

void TTomeTableIO::LinkNewEntry(int index, int32_t recNo, int position, bool& headerChanged) {
  TIntegerAry& chunks = indexTabChunks_[size_t(index)];
  if (recNo % kTabChunkItems == 0) {
    const int32_t chunkPos = int32_t(fileIO_.FileSize());
    std::vector<uint8_t> chunk(kIndexTabChunkSize, 0);
    fileIO_.WriteBuffer(chunk.data(), chunkPos, kIndexTabChunkSize);
    if (chunks.empty()) {
      header_.SetIndexTabPos(index, chunkPos);
      headerChanged = true;
    } else {
      uint8_t next[4];
      StoreInt32(next, chunkPos);
      fileIO_.WriteBuffer(next, chunks.back(), 4);
    }
    chunks.push_back(chunkPos);
  }
  // A chain in record order stays so when the record goes in behind the
  // record before it (keys appended in ascending order): its links are
  // still not held, which for a large table saves a link per record.
  const TPositionList& list = lists_[size_t(index) + 1];
  if (linksInOrder_[size_t(index)] &&
      (recNo == 0 || (size_t(position) == list.size() && position > 0 && list.back().RecNo == recNo - 1))) {
    WriteIndexEntry(index, recNo, wsBody);  // (n, -1); the head stays 0
    if (recNo > 0) WriteIndexEntry(index, recNo - 1, wsLinks);
    return;
  }
  MakeInOrderLinks(index, recNo);  // the chain before this record
  indexLinks_[size_t(index)].push_back(-1);
  if (recNo == 0) {
    WriteIndexEntry(index, recNo, wsBody);  // (0, -1); the head stays 0
    return;
  }
  headerChanged = LinkEntryAt(index, recNo, position, wsBody, wsLinks) || headerChanged;
}

// The chain predecessor may be a deleted record, so it is found in the
// entries rather than in the list.
bool TTomeTableIO::UnlinkEntry(int index, int32_t recNo, TTomeWriteStage stage) {
  MakeInOrderLinks(index);
  TIndexLinks& links = indexLinks_[size_t(index)];
  const int32_t next = links[size_t(recNo)];
  if (header_.Head(index) == recNo) {
    header_.SetHead(index, next);
    return true;
  }
  for (int32_t k = 0; k < int32_t(links.size()); ++k)
    if (links[size_t(k)] == recNo) {
      links[size_t(k)] = next;
      WriteIndexEntry(index, k, stage);
      return false;
    }
  return false;
}

// Links the record where position of list j + 1 (the list without it)
// puts it: at the head for position 0, else behind the record before it.
// The record's own entry goes out in ownStage; the entry before it, which
// readers follow already, in linkStage.
bool TTomeTableIO::LinkEntryAt(int index, int32_t recNo, int position, TTomeWriteStage ownStage,
                               TTomeWriteStage linkStage) {
  MakeInOrderLinks(index);
  TIndexLinks& links = indexLinks_[size_t(index)];
  if (position == 0) {
    links[size_t(recNo)] = header_.Head(index);
    header_.SetHead(index, recNo);
    WriteIndexEntry(index, recNo, ownStage);
    return true;
  }
  const int32_t before = lists_[size_t(index) + 1][size_t(position - 1)].RecNo;
  links[size_t(recNo)] = links[size_t(before)];
  links[size_t(before)] = recNo;
  if (ownStage == linkStage) {
    WriteIndexEntries(index, recNo, before, linkStage);
    return false;
  }
  WriteIndexEntry(index, recNo, ownStage);
  WriteIndexEntry(index, before, linkStage);
  return false;
}

// --- Append ------------------------------------------------------------------------------------------------

void TTomeTableIO::AppendRecord(TFieldBuffers& fields, bool flush, const TAppendCallback& callback,
                                TObject* dataSet) {
  CheckCanWrite();
  ++generation_;
  TLockScope lock(*this, TLockScope::Write);
  RefreshLocked();
  LoadIndexLists();
  CheckFieldBuffers(fields);

  const int32_t n = header_.RecordCount();
  const int fieldCount = fieldDefs_.Count(), indexCount = indexDefs_.Count();
  const bool newChunk = n % kTabChunkItems == 0;

  CheckUnique(fields, -1);

  // Auto-increment: 0 takes the next counter value, which no record has
  // yet; a larger value raises the counter. The number goes back into the
  // record.
  int32_t counter = header_.AutoIncCounter();
  int32_t number = 0;
  TFieldBufferItem* autoInc = autoIncField_ >= 0 ? &fields.Items(autoIncField_) : nullptr;
  if (autoInc && !autoInc->Active()) autoInc = nullptr;
  if (autoIncField_ >= 0) {
    if (autoInc) std::memcpy(&number, autoInc->ValueRef(), 4);
    if (number == 0) number = ++counter;
    counter = std::max(counter, number);
    if (autoInc) std::memcpy(const_cast<void*>(autoInc->ValueRef()), &number, 4);
  }

  // Encode everything before the first write.
  std::vector<uint8_t> fixedPart(static_cast<size_t>(recordSize_), 0);
  std::vector<TMemoryStream> stored(static_cast<size_t>(fieldCount));
  int64_t blobBytes = 0;
  for (int f = 0; f < fieldCount; ++f) {
    TFieldBufferItem& item = fields.Items(f);
    if (!item.Active()) continue;
    if (item.IsBlob()) {
      EncodeBlobValue(item, f, stored[size_t(f)]);
      blobBytes += BlobAreaSize(stored[size_t(f)].Size());
      continue;
    }
    if (IsPaddedStringType(item.FieldType())) {
      auto* text = static_cast<uint8_t*>(const_cast<void*>(item.ValueRef()));
      const size_t size = size_t(item.FieldSize());
      const void* nul = std::memchr(text, 0, size - 1);
      const size_t length = nul ? size_t(static_cast<const uint8_t*>(nul) - text) : size - 1;
      std::memset(text + length, 0, size - length);
    }
    EncodeFixedValue(item, f, fixedPart.data());
  }
  // A data set without the auto-increment field still numbers the record,
  // and the record takes its place in each index by that number.
  TFieldBuffers numbered;
  if (autoIncField_ >= 0 && !autoInc) {
    fileIO_.EncodeFieldBuffer(&number, fixedPart.data() + fieldOffsets_[size_t(autoIncField_)],
                              IsFieldEncrypted(autoIncField_), 4);
    numbered = fields;
    numbered.Items(autoIncField_) = TFieldBufferItem(&number, fields.Items(autoIncField_).FieldType(), 4);
  }
  TFieldBuffers& keys = numbered.Count() ? numbered : fields;
  const int64_t fileSize = fileIO_.FileSize();
  const int64_t growth = (newChunk ? kRecordTabChunkSize : 0) + recordSize_ + blobBytes +
                         (newChunk ? int64_t(indexCount) * kIndexTabChunkSize : 0);
  if (fileSize + growth > kMaxFileSize)
    DatabaseErrorFmt("Database file '%s' cannot grow past 2 GB", {fileIO_.FileName()});

  fileIO_.CollectWrites();
  try {
    WriteAppended(fields, keys, n, counter, fixedPart, stored, callback, dataSet);
  } catch (const EWriteError&) {
    stale_ = true;  // what we hold is not what the file holds
    // The table header may have gone out in part, its record count with
    // it: the header the file had takes its place again, so that the
    // append that failed is not committed.
    try {
      fileIO_.WriteTableHeader(tableIndex_, fileHeader_);
    } catch (const Exception&) {
    }
    throw;
  } catch (...) {
    stale_ = true;
    throw;
  }
  NoteOwnWrite();
  if (flush) fileIO_.Flush();
}

// Everything but the table header goes out before it, the entries before
// the new record in index order after it (see CollectWrites).
void TTomeTableIO::WriteAppended(TFieldBuffers& fields, TFieldBuffers& keys, int32_t n, int32_t counter,
                                 std::vector<uint8_t>& fixedPart, std::vector<TMemoryStream>& stored,
                                 const TAppendCallback& callback, TObject* dataSet) {
  QE_ASSERT(WriteLockHeldHere());
  const int fieldCount = fieldDefs_.Count(), indexCount = indexDefs_.Count();
  const bool newChunk = n % kTabChunkItems == 0;
  const int64_t fileSize = fileIO_.FileSize();
  WriteRepairs();
  // 1. The record tab item, in a new chunk every 1024 records.
  int32_t dataPos;
  if (newChunk) {
    const int32_t chunkPos = int32_t(fileSize);
    dataPos = chunkPos + kRecordTabChunkSize;
    std::vector<uint8_t> chunk(kRecordTabChunkSize, 0);
    StoreRecordTabItem(chunk.data() + 4, {dataPos, 0});
    fileIO_.WriteBuffer(chunk.data(), chunkPos, kRecordTabChunkSize);
    if (n == 0) {
      header_.SetRecordTabPos(chunkPos);
    } else {
      uint8_t next[4];
      StoreInt32(next, chunkPos);
      fileIO_.WriteBuffer(next, recordTabChunks_.back(), 4);
    }
    recordTabChunks_.push_back(chunkPos);
  } else {
    dataPos = int32_t(fileSize);
    uint8_t raw[kRecordTabItemSize];
    StoreRecordTabItem(raw, {dataPos, 0});
    fileIO_.WriteBuffer(raw, RecordTabItemPos(n), kRecordTabItemSize);
  }
  recordTab_.push_back(dataPos, false);

  // 2. Record tab position, record count and, with an auto-increment
  // field, the counter: one run, which goes out behind the record it
  // counts (below).
  header_.SetRecordCount(n + 1);
  header_.SetAutoIncCounter(counter);

  // 3. The fixed part takes its place, the blob areas follow it, then the
  // fixed part is written with the values and descriptors (collected, the
  // two writes of the fixed part go out as one).
  fileIO_.WriteBuffer(std::vector<uint8_t>(size_t(recordSize_), 0).data(), dataPos, recordSize_);
  for (int f = 0; f < fieldCount; ++f) {
    TFieldBufferItem& item = fields.Items(f);
    if (!item.Active() || !item.IsBlob()) continue;
    TBlobDescriptor d;
    d.DataPos = int32_t(fileIO_.FileSize());
    d.DataSize = int32_t(stored[size_t(f)].Size());
    d.AreaSize = int32_t(BlobAreaSize(d.DataSize));
    WriteBlobArea(item, f, stored[size_t(f)], d.DataPos, d.AreaSize);
    StoreBlobDescriptor(fixedPart.data() + fieldOffsets_[size_t(f)], d);
  }
  fileIO_.WriteBuffer(fixedPart.data(), dataPos, recordSize_);

  // 4. The record joins the natural order and every index chain.
  const TRecordPosition record{dataPos, n};
  if (naturalListMade_) lists_[0].push_back(record);
  if (callback) callback(dataSet, -1, -1, record);
  bool headerChanged = false;
  for (int j = 0; j < indexCount; ++j) {
    int side;
    const int position = InsertPositionFor(keys, j, side);
    if (callback) callback(dataSet, j, position, record);
    LinkNewEntry(j, n, position, headerChanged);
    TPositionList& list = lists_[size_t(j) + 1];
    listRanks_[size_t(j)].Insert(list, size_t(position), record);
    if (naturalListMade_ && size_t(position) + 1 == list.size()) list.ShareFullLastBlock(lists_[0]);
  }
  // Once the run is out the record is committed: a writer killed before it
  // leaves the table as it was. A reader links the record from its own
  // entry when the link from the record before it did not reach the file
  // (LinkCommittedLast), so that failure fails no append; the table loads
  // again at the next lock. A new head or a first index tab chunk rewrites
  // the header, an image that is the file's, read under this lock, with
  // our changes.
  fileIO_.WriteBuffer(&header_.Image[kThRecordTabPos],
                      int64_t(fileIO_.TableDirectory().TablePos(tableIndex_)) + kThRecordTabPos,
                      autoIncField_ >= 0 ? 12 : 8, wsCommit);
  if (headerChanged) fileIO_.WriteTableHeader(tableIndex_, header_, wsCommit);
  if (!fileIO_.IssueWrites(true)) stale_ = true;
}

// --- Modify -------------------------------------------------------------------------------------------------

struct TTomeTableIO::TStoredKeys {
  TFieldBuffers Buffers;
  std::vector<TMemoryStream> Values;  // by field; the items point into them
};

// A modify leaves the stored value where the buffers give none, so that
// value, not a zero the record does not hold, is what the unique check
// looks for and what places the record in each index.
TFieldBuffers& TTomeTableIO::StoredKeys(TFieldBuffers& fields, int32_t recNo, TStoredKeys& kept) {
  const auto keyed = [&](int field) {
    for (int j = 0; j < indexDefs_.Count(); ++j)
      for (const int f : indexDefs_.Items(j)->FieldIdxes)
        if (f == field) return true;
    return false;
  };
  const auto keepsStored = [&](int field) {
    const TFieldBufferItem& item = fields.Items(field);
    if (!item.Active()) return true;
    int32_t value = -1;
    if (field == autoIncField_) std::memcpy(&value, item.ValueRef(), 4);
    return value == 0;
  };
  for (int field = 0; field < fields.Count(); ++field) {
    if (!keepsStored(field) || !keyed(field)) continue;
    if (kept.Values.empty()) {
      kept.Buffers = fields;
      kept.Values = std::vector<TMemoryStream>(size_t(fields.Count()));
    }
    TMemoryStream& value = kept.Values[size_t(field)];
    ReadFieldOfRecord(value, recNo, field);
    TFieldBufferItem& item = kept.Buffers.Items(field);
    item = item.IsBlob() ? TFieldBufferItem(&value, item.FieldType(), 0)
                         : TFieldBufferItem(value.Memory(), item.FieldType(), int32_t(value.Size()));
  }
  return kept.Values.empty() ? fields : kept.Buffers;
}

// Where a modified blob value goes.
struct TTomeTableIO::TBlobPlan {
  bool write = false;
  TMemoryStream stored;
  TBlobDescriptor descriptor;  // the new one
  bool append = false;         // the area goes to the end of the file
};

void TTomeTableIO::ModifyRecord(TFieldBuffers& fields, int naturalPosition, const TMoveCallback& callback,
                                TObject* dataSet, bool flush) {
  CheckCanWrite();
  ++generation_;
  const int32_t recNo = NaturalList().at(size_t(naturalPosition)).RecNo;
  TLockScope lock(*this, TLockScope::Write);
  RefreshLocked();
  LoadIndexLists();
  if (recordTab_.DeletedAt(size_t(recNo))) DatabaseError("Record deleted by another user");
  CheckFieldBuffers(fields);
  TStoredKeys kept;
  TFieldBuffers& keys = StoredKeys(fields, recNo, kept);
  CheckUnique(keys, recNo);

  const int fieldCount = fieldDefs_.Count();
  const int32_t dataPos = recordTab_.DataPos(size_t(recNo));
  std::vector<uint8_t> fixedPart(static_cast<size_t>(recordSize_));
  fileIO_.ReadBuffer(fixedPart.data(), dataPos, recordSize_);
  const std::vector<uint8_t> storedFixedPart = fixedPart;

  // Plan every value before the first write.
  const int64_t fileSize = fileIO_.FileSize();
  int64_t fileEnd = fileSize;
  int32_t counter = header_.AutoIncCounter();
  std::vector<TBlobPlan> blobs(static_cast<size_t>(fieldCount));
  for (int f = 0; f < fieldCount; ++f) {
    TFieldBufferItem& item = fields.Items(f);
    if (!item.Active()) continue;
    if (!item.IsBlob()) {
      if (f == autoIncField_) {
        int32_t value;
        std::memcpy(&value, item.ValueRef(), 4);
        if (value == 0) continue;  // leaves the stored number
        counter = std::max(counter, value);
      }
      EncodeFixedValue(item, f, fixedPart.data());
      continue;
    }
    // A value the data set never loaded loads as the encoding positions
    // its stream, and goes back as it was stored.
    TBlobPlan& plan = blobs[size_t(f)];
    plan.write = true;
    EncodeBlobValue(item, f, plan.stored);
    const TBlobDescriptor old = LoadBlobDescriptor(fixedPart.data() + fieldOffsets_[size_t(f)]);
    ValidateBlobDescriptor(old, fileSize, fileIO_.FileName());
    const int32_t size = int32_t(plan.stored.Size());
    const int64_t area = BlobAreaSize(size);
    plan.descriptor = old;
    plan.descriptor.DataSize = size;
    // A value goes back into its area while it is smaller than the area,
    // or while the area is the last thing in the file, at the size for
    // the value. A changed value never overwrites the old one, though,
    // which stays the record's value until the fixed part that points to
    // the new area is in the file: a writer killed in between leaves the
    // old value. So only the bytes the area holds go back into it.
    const bool fits = size < old.AreaSize;
    const bool last = int64_t(old.DataPos) + old.AreaSize == fileSize;
    if ((fits || last) && SameStoredBytes(old, plan.stored)) {
      if (fits) continue;
      plan.descriptor.AreaSize = int32_t(std::min<int64_t>(area, kMaxFileSize));
      fileEnd += area - old.AreaSize;
      continue;
    }
    plan.descriptor.AreaSize = int32_t(std::min<int64_t>(area, kMaxFileSize));
    plan.append = true;
    fileEnd += area;
  }
  if (fileEnd > kMaxFileSize) DatabaseErrorFmt("Database file '%s' cannot grow past 2 GB", {fileIO_.FileName()});

  fileIO_.CollectWrites();
  try {
    WriteModified(fields, keys, recNo, counter, fixedPart, blobs, callback, dataSet);
  } catch (const EWriteError&) {
    stale_ = true;  // what we hold is not what the file holds
    // A write failed: the fixed part, the record's commit, may be in the
    // file whole, in part or not at all, which the old bytes put back, so
    // the Post fails with the record as it was. Its new blob areas are
    // unreferenced; a relink mark left behind relinks the record by its
    // old key.
    try {
      fileIO_.DropWrites();  // what did not go out stays out
      fileIO_.WriteBuffer(storedFixedPart.data(), dataPos, recordSize_);
    } catch (const EWriteError&) {
      // The old bytes stay in the error's wake; the first error tells.
    }
    throw;
  } catch (...) {
    stale_ = true;
    throw;
  }
  NoteOwnWrite();
  if (flush) fileIO_.Flush();
}

// New blob areas go out first, then the mark of the record being relinked
// (when a key moves), the fixed part that points to the areas, the index
// chains in three stages (unlinks, the record's own entries, the links to
// it) and the table header that clears the mark; RelinkInterrupted mends
// what any prefix of these leaves.
void TTomeTableIO::WriteModified(TFieldBuffers& fields, TFieldBuffers& keys, int32_t recNo, int32_t counter,
                                 std::vector<uint8_t>& fixedPart, std::vector<TBlobPlan>& blobs,
                                 const TMoveCallback& callback, TObject* dataSet) {
  QE_ASSERT(WriteLockHeldHere());
  const int fieldCount = fieldDefs_.Count(), indexCount = indexDefs_.Count();
  const int32_t dataPos = recordTab_.DataPos(size_t(recNo));
  WriteRepairs();
  BumpChangeStamp();
  for (int f = 0; f < fieldCount; ++f) {
    TBlobPlan& plan = blobs[size_t(f)];
    if (!plan.write) continue;
    if (plan.append) plan.descriptor.DataPos = int32_t(fileIO_.FileSize());
    WriteBlobArea(fields.Items(f), f, plan.stored, plan.descriptor.DataPos, plan.descriptor.AreaSize);
    StoreBlobDescriptor(fixedPart.data() + fieldOffsets_[size_t(f)], plan.descriptor);
  }
  if (counter != header_.AutoIncCounter()) {
    header_.SetAutoIncCounter(counter);
    fileIO_.WriteBuffer(&header_.Image[kThAutoIncCounter],
                        int64_t(fileIO_.TableDirectory().TablePos(tableIndex_)) + kThAutoIncCounter, 4, wsCommit);
  }
  fileIO_.WriteBuffer(fixedPart.data(), dataPos, recordSize_, wsCommit);

  // Records whose key changed place move in their lists and chains.
  bool moved = false;
  for (int j = 0; j < indexCount; ++j) {
    TPositionList& list = lists_[size_t(j) + 1];
    const int o = PositionInList(j + 1, recNo);
    const TRecordPosition record = list[size_t(o)];
    list.erase(list.begin() + o);
    int side;
    const int d = InsertPositionFor(keys, j, side);
    if (d == o) {
      list.insert(list.begin() + o, record);
      continue;
    }
    if (callback) callback(dataSet, j, o, d < o ? d : d + 1);
    moved = true;
    if (UnlinkEntry(j, recNo, wsUnlink)) WriteHead(j, wsUnlink);
    if (LinkEntryAt(j, recNo, d, wsOwnLink, wsLinks)) WriteHead(j, wsLinks);
    list.insert(list.begin() + d, record);
  }
  if (moved) {
    uint8_t mark[8];
    StoreInt32(mark, recNo);
    StoreInt32(mark + 4, ~recNo);
    fileIO_.WriteBuffer(mark, int64_t(fileIO_.TableDirectory().TablePos(tableIndex_)) + kThRelinkRecord, 8, wsIntent);
    fileIO_.WriteTableHeader(tableIndex_, header_, wsEnd);
  }
  // A later write that fails (a chain's link, the header that clears the
  // relink mark) fails the Post like one before it: the caller puts the
  // old fixed part back, and the mark, which is in the file before the
  // fixed part, relinks the record by its old key when the table loads
  // again.
  fileIO_.IssueWrites();
}

bool TTomeTableIO::SameStoredBytes(const TBlobDescriptor& old, TMemoryStream& stored) {
  if (old.AreaSize == 0 || old.DataSize != stored.Size()) return false;
  std::vector<uint8_t> bytes(static_cast<size_t>(old.DataSize));
  fileIO_.ReadBuffer(bytes.data(), old.DataPos, old.DataSize);
  return old.DataSize == 0 || std::memcmp(bytes.data(), stored.Memory(), bytes.size()) == 0;
}

// --- Delete and read ----------------------------------------------------------------------------------------

void TTomeTableIO::DeleteRecord(int naturalPosition, bool flush) {
  CheckCanWrite();
  ++generation_;
  const int32_t recNo = NaturalList().at(size_t(naturalPosition)).RecNo;
  TLockScope lock(*this, TLockScope::Write);
  RefreshLocked();
  if (header_.RelinkRecord() >= 0) LoadIndexLists();  // each chain mended before the mark goes
  if (recordTab_.DeletedAt(size_t(recNo))) return;  // another writer deleted it
  QE_ASSERT(WriteLockHeldHere());
  fileIO_.CollectWrites();
  try {
    WriteRepairs();
    BumpChangeStamp();
    fileIO_.MarkRecordDeleted(RecordTabItemPos(recNo));
    try {
      fileIO_.IssueWrites();
    } catch (const EWriteError&) {
      // A delete that fails leaves the record: its flag goes back.
      UnmarkRecordDeleted(recNo);
      throw;
    }
  } catch (...) {
    stale_ = true;  // what we hold is not what the file holds
    throw;
  }
  recordTab_.SetDeleted(size_t(recNo));
  // An index order not read yet will skip the record when it is.
  for (size_t l = 1; l < lists_.size(); ++l) {
    if (!indexListLoaded_[l - 1]) continue;
    const int pos = PositionInList(int(l), recNo);
    lists_[l].erase(lists_[l].begin() + pos);
  }
  if (naturalListMade_) lists_[0].erase(lists_[0].begin() + NaturalIndexOf(recNo));
  NoteOwnWrite();
  if (flush) fileIO_.Flush();
}

void TTomeTableIO::UnmarkRecordDeleted(int32_t recNo) {
  uint8_t item[kRecordTabItemSize];
  StoreRecordTabItem(item, {recordTab_.DataPos(size_t(recNo)), 0});
  try {
    fileIO_.WriteBuffer(item, RecordTabItemPos(recNo), kRecordTabItemSize);
  } catch (const Exception&) {
    // The flag stays; the mark counts the record as deleted then.
  }
}

TRecordPosition TTomeTableIO::ReadRecord(TFieldBuffers& fields, const TPositionList& list, int position,
                                         TTomeWalkOrder* walk, int orderIndex) {
  std::vector<uint8_t>& bytes = walk ? walk->Read() : recordScratch_;
  TRecordPosition record;
  {
    TLockScope lock(*this, TLockScope::Read);
    ReadFixedPart(list, position, bytes, record);
    DecodePlan(fields, planScratch_);
    DecodeRecord(&fields, nullptr, planScratch_, bytes.data(), record.DataPos);
  }
  if (walk) CheckOrderInWalk(orderIndex, list, position, record, *walk);
  return record;
}

TRecordPosition TTomeTableIO::ReadRecordInto(uint8_t* buffer, TBufferPlan& plan, const TPositionList& list,
                                             int position, TTomeWalkOrder& walk, int orderIndex) {
  // Another writer's new schema may have been taken in since the last
  // read; the list then need not fit the file either.
  if (plan.Schema != schemaStamp_) UpdateBufferPlan(plan);
  if (plan.Blobs)
    for (const TDecodeStep& step : plan.Steps) {
      if (!step.Blob) continue;
      TMemoryStream* stream = nullptr;
      std::memcpy(&stream, buffer + step.BufferOffset, sizeof stream);
      if (!stream) DatabaseError("General error");  // as a field buffer item without its stream
    }
  TRecordPosition record;
  {
    TLockScope lock(*this, TLockScope::Read);
    ReadFixedPart(list, position, walk.Read(), record);
    DecodeRecord(nullptr, buffer, plan.Steps, walk.Read().data(), record.DataPos);
  }
  CheckOrderInWalk(orderIndex, list, position, record, walk);
  return record;
}

void TTomeTableIO::ReadFixedPart(const TPositionList& list, int position, std::vector<uint8_t>& bytes,
                                 TRecordPosition& record) {
  record = list.at(size_t(position));
  if (bytes.size() != size_t(recordSize_)) bytes.resize(size_t(recordSize_));
  fileIO_.ReadBuffer(bytes.data(), record.DataPos, recordSize_);
}

// Inline into the walk's check of each record: one short loop for the
// usual key of a field or two.
inline int TTomeTableIO::CompareFixedKeys(int index, const uint8_t* a, const uint8_t* b) const {
  const TKeyShape& key = keyShapes_[size_t(index)];
  for (const TKeyPart& part : key.Parts) {
    const size_t offset = part.Offset;
    const int c = part.Type == ftString ? CompareFixedTexts(a + offset, b + offset, part.Width, key.CaseInsensitive)
                                        : CompareKeyValues({a + offset, part.Width}, {b + offset, part.Width},
                                                           part.Type, false, key.CaseInsensitive);
    if (c != 0) return key.Descending ? -c : c;
  }
  return 0;
}

// A walk reads the records of an index's order one beside the other: a key
// out of place beside the one read before it costs a comparison to see.
// A data set's list that another writer's change has made stale is out of
// place too, until the data set refreshes; so only the index's own list,
// from the file's chain, decides.
void TTomeTableIO::CheckOrderInWalk(int index, const TPositionList& list, int position, const TRecordPosition& record,
                                    TTomeWalkOrder& walk) {
  const bool ordered =
      index >= 0 && size_t(index) < gatheredKeyWidths_.size() && gatheredKeyWidths_[size_t(index)] != 0;
  const bool beside = ordered && walk.position_ >= 0 && walk.index_ == index && walk.generation_ == generation_ &&
                      walk.listStamp_ == list.Stamp() && std::abs(position - walk.position_) == 1 &&
                      walk.Last().size() == walk.Read().size();
  const bool forward = position > walk.position_;
  walk.position_ = -1;
  if (beside) {
    const uint8_t* before = forward ? walk.Last().data() : walk.Read().data();
    const uint8_t* after = forward ? walk.Read().data() : walk.Last().data();
    if (CompareFixedKeys(index, before, after) > 0) CheckOrderInChain(index, record.RecNo);
  }
  if (!ordered) return;
  walk.read_ ^= 1;
  walk.position_ = position;
  walk.index_ = index;
  walk.generation_ = generation_;
  walk.listStamp_ = list.Stamp();
}

void TTomeTableIO::CheckOrderInChain(int index, int32_t recNo) {
  TLockScope lock(*this, TLockScope::Refresh);
  RefreshLocked();  // another writer's changes since this object last looked
  const int p = PositionInList(index + 1, recNo);
  if (p < 0) return;
  const TPositionList& list = IndexList(index + 1);
  for (const int q : {p - 1, p + 1}) {
    if (q < 0 || q >= int(list.size())) continue;
    const int32_t first = list[size_t(std::min(p, q))].RecNo, second = list[size_t(std::max(p, q))].RecNo;
    if (CompareRecordKeys(index, first, second) > 0)
      DatabaseErrorFmt("Table '%s' index '%s' does not match its records: record %d comes before record %d but "
                       "sorts after it (a damaged file)",
                       {tableName_, indexDefs_.Items(index)->Name(), first, second});
  }
}

std::vector<TTomeTableIO::TDecodeStep> TTomeTableIO::DecodePlan(TFieldBuffers& fields) const {
  std::vector<TDecodeStep> plan;
  DecodePlan(fields, plan);
  return plan;
}

void TTomeTableIO::DecodePlan(TFieldBuffers& fields, std::vector<TDecodeStep>& plan) const {
  plan.clear();
  CheckFieldBuffers(fields);
  for (int f = 0; f < fields.Count(); ++f) {
    TFieldBufferItem& item = fields.Items(f);
    if (!item.Active()) continue;
    const TFieldShape& shape = fieldShapes_[size_t(f)];
    const bool blob = shape.Blob;
    uint8_t* target = blob ? nullptr : static_cast<uint8_t*>(const_cast<void*>(item.ValueRef()));
    plan.push_back({f, fieldOffsets_[size_t(f)], target, -1, item.FieldSize(), blob, shape.Encrypted,
                    blob && shape.Compressed});
  }
}

TTomeTableIO::TBufferPlan TTomeTableIO::PlanBuffer(const std::vector<int>& bufferOffsets, int32_t bufferSize) const {
  TBufferPlan plan;
  plan.Size = bufferSize;
  for (int f = 0; f < int(fieldShapes_.size()); ++f) {
    plan.Offsets.push_back(f < int(bufferOffsets.size()) ? bufferOffsets[size_t(f)] : -1);
    plan.Names.push_back(fieldDefs_.Items(f)->Name());
    plan.Shapes.push_back(fieldShapes_[size_t(f)]);
  }
  UpdateBufferPlan(plan);
  return plan;
}

void TTomeTableIO::UpdateBufferPlan(TBufferPlan& plan) const {
  if (plan.Schema == schemaStamp_) return;
  plan.Steps.clear();
  plan.Blobs = false;
  for (int f = 0; f < int(plan.Offsets.size()); ++f) {
    const int offset = plan.Offsets[size_t(f)];
    if (offset < 0) continue;
    const TFieldShape& was = plan.Shapes[size_t(f)];
    // Encryption and compression may change: they only change the decoding.
    if (f >= int(fieldShapes_.size()) || fieldDefs_.Items(f)->Name() != plan.Names[size_t(f)] ||
        fieldShapes_[size_t(f)].Type != was.Type || fieldShapes_[size_t(f)].Width != was.Width)
      ChangedUnderDataSets(plan.Names[size_t(f)]);
    const TFieldShape& shape = fieldShapes_[size_t(f)];
    plan.Steps.push_back({f, fieldOffsets_[size_t(f)], nullptr, offset, shape.Width, shape.Blob, shape.Encrypted,
                          shape.Blob && shape.Compressed});
    plan.Blobs = plan.Blobs || shape.Blob;
  }
  plan.Schema = schemaStamp_;
  QE_ASSERT(StepsFitLayout(plan));
}

bool TTomeTableIO::StepsFitLayout(const TBufferPlan& plan) const {
  std::vector<std::pair<int32_t, int32_t>> spans;  // in the buffer
  for (const TDecodeStep& step : plan.Steps) {
    const size_t f = size_t(step.Field);
    if (f >= plan.Offsets.size() || f >= fieldOffsets_.size() || plan.Offsets[f] != step.BufferOffset ||
        fieldOffsets_[f] != step.Offset)
      return false;
    // A blob's place holds its stream pointer.
    const int32_t size = step.Blob ? int32_t(sizeof(TMemoryStream*)) : fieldShapes_[f].Width;
    if ((!step.Blob && step.Size != size) || step.BufferOffset + size > plan.Size ||
        step.Offset + step.Size > recordSize_)
      return false;
    spans.emplace_back(step.BufferOffset, step.BufferOffset + size);
  }
  std::sort(spans.begin(), spans.end());
  return std::adjacent_find(spans.begin(), spans.end(),
                            [](const auto& a, const auto& b) { return b.first < a.second; }) == spans.end();
}

void TTomeTableIO::ChangedUnderDataSets(const String& field) const {
  if (field.empty())
    DatabaseErrorFmt("Table '%s' was changed by another program: its fields no longer match the open data set "
                     "(open the table again)",
                     {tableName_});
  DatabaseErrorFmt("Table '%s' was changed by another program: field '%s' no longer matches the open data set "
                   "(open the table again)",
                   {tableName_, field});
}

void TTomeTableIO::DecodeRecord(TFieldBuffers* fields, uint8_t* buffer, const std::vector<TDecodeStep>& plan,
                                const uint8_t* fixedPart, int32_t dataPos) {
  for (const TDecodeStep& step : plan) {
    if (!step.Blob) {
      uint8_t* target = buffer ? buffer + step.BufferOffset : step.Target;
      fileIO_.DecodeFieldBuffer(fixedPart + step.Offset, target, step.Encrypted, step.Size);
      continue;
    }
    TMemoryStream* stream = nullptr;
    if (buffer)
      std::memcpy(&stream, buffer + step.BufferOffset, sizeof stream);
    else
      stream = fields->Items(step.Field).Stream();
    const int32_t valuePos = dataPos + step.Offset;
    if (auto* deferred = dynamic_cast<TTomeDeferredBlob*>(stream)) {
      deferred->SetLoadInfo(valuePos, step.Encrypted, step.Compressed);
    } else {
      TLockScope lock(*this, TLockScope::Read);
      fileIO_.ReadFieldValue(*stream, valuePos, step.Compressed, step.Encrypted, true, kBlobDescriptorSize,
                             fieldDefs_.Items(step.Field)->Name(), tableName_);
    }
  }
}
