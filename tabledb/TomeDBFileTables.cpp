// Loading a table, key searches, and record appends, modifies, deletes and
// reads.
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
#include <cstring>
#include <exception>
#include <limits>
#include <stdexcept>

#include "platform/Errors.h"
#include "tabledb/TomeDBBasics.h"
#include "tabledb/TomeDBExpr.h"

namespace {

// A blob value that does not read back as written is encoded and written
// again this many times in all before the write fails.
constexpr int kMaxWriteVerifyTries = 3;

bool IsPaddedStringType(uint8_t type) { return type == 1 || type == 23 || type == 24 || type == 35; }

// Field items and index definitions (names, options, key fields) equal;
// index tab positions and heads may differ.
bool SameSchema(const TTomeTableHeader& a, const TTomeTableHeader& b) {
  auto same = [&](int32_t from, int32_t to) {
    return std::equal(a.Image.begin() + from, a.Image.begin() + to, b.Image.begin() + from);
  };
  if (!same(kThFieldCount, kThIndexes)) return false;
  for (int j = 0; j < kMaxIndexes; ++j) {
    const int32_t item = TTomeTableHeader::IndexItemPos(j);
    if (!same(item, item + kIiIndexTabPos)) return false;
  }
  return true;
}

bool HasOption(TTDIndexOptions options, TTDIndexOption option) { return (options & IndexOptionBit(option)) != 0; }

std::span<const uint8_t> StreamBytes(TMemoryStream& s) { return {s.Memory(), size_t(s.Size())}; }

// Positions added one by one to the end of a list, which takes them a run
// at a time.
class TPositionRun {
 public:
  explicit TPositionRun(TPositionList& list) : list_(list) {}
  void Add(const TRecordPosition& position) {
    run_[size_++] = position;
    if (size_ == kRunLength) Flush();
  }
  void Flush() {
    list_.append(run_, size_);
    size_ = 0;
  }

 private:
  static constexpr size_t kRunLength = 1024;
  TPositionList& list_;
  TRecordPosition run_[kRunLength];
  size_t size_ = 0;
};

// Where item number item of a tab lies, after its chunk's next pointer.
int64_t TabItemPos(const TIntegerAry& chunks, int32_t item, int32_t itemSize) {
  return int64_t(chunks[size_t(item / kTabChunkItems)]) + 4 + int64_t(item % kTabChunkItems) * itemSize;
}

}  // namespace

// Holds the table's lock for its lifetime, shared for reads and exclusive
// for writes; scopes nest.
class TTomeTableIO::TLockScope {
 public:
  enum TMode { Read, Write };
  TLockScope(TTomeTableIO& table, TMode mode) : table_(table) { table_.EnterLock(mode == Read); }
  ~TLockScope() { table_.LeaveLock(); }
  TLockScope(const TLockScope&) = delete;
  TLockScope& operator=(const TLockScope&) = delete;

 private:
  TTomeTableIO& table_;
};

TTomeTableIO::TTomeTableIO(TTomeDBFileIO& fileIO, const String& tableName)
    : fileIO_(fileIO), tableName_(tableName), fieldDefs_(nullptr), indexDefs_(nullptr) {}

TTomeTableIO::~TTomeTableIO() { Unload(); }

void TTomeTableIO::Open() {
  if (openCount_ == 0) Load();
  ++openCount_;
}

void TTomeTableIO::Close() {
  if (openCount_ == 0) return;
  if (--openCount_ == 0) Unload();
}

// --- Loading -----------------------------------------------------------------------------

void TTomeTableIO::Load() {
  TTomeDBFileLock lock(fileIO_, true);
  TStringList names;
  fileIO_.GetTableNames(names);
  int found = -1;
  for (int i = 0; i < names.Count() && found < 0; ++i)
    if (AnsiSameText(names[i], tableName_)) found = i;
  if (found < 0) DatabaseErrorFmt("Table '%s' not found", {tableName_});
  tableIndex_ = found;
  TTomeTableHeader header;
  fileIO_.ReadTableHeader(tableIndex_, header);
  try {
    LoadSchema(header);
    LoadContents(header);
  } catch (...) {
    Unload();
    throw;
  }
}

void TTomeTableIO::Unload() {
  // A table loaded again trusts no cached byte until its first lock.
  cachedHeader_ = {};
  fieldDefs_.Clear();
  indexDefs_.Clear();
  fieldOffsets_.clear();
  fieldShapes_.clear();
  recordTab_.clear();
  recordTabChunks_.clear();
  indexTabChunks_.clear();
  indexLinks_.clear();
  linksInOrder_.clear();
  lists_.clear();
  naturalListMade_ = false;
  keyColumns_.clear();
  ForgetKeyOrders();
  indexListLoaded_.clear();
  recordSize_ = 0;
  autoIncField_ = -1;
  tableIndex_ = -1;
}

void TTomeTableIO::LoadSchema(const TTomeTableHeader& header) {
  const int fields = header.FieldCount(), indexes = header.IndexCount();
  fieldDefs_.Clear();
  fieldOffsets_.assign(size_t(fields), 0);
  recordSize_ = 0;
  autoIncField_ = -1;
  for (int f = 0; f < fields; ++f) {
    const TTomeFieldItem item = header.Field(f);
    TTomeFieldDef* def = fieldDefs_.Add();
    def->SetName(item.Name);
    def->FieldType = item.FieldType;
    def->DataSize = item.Size;
    def->DPMode = item.DPMode;
    fieldOffsets_[size_t(f)] = recordSize_;
    recordSize_ += StoredFieldWidth(item.FieldType, item.Size);
    if (item.FieldType == ftAutoInc && autoIncField_ < 0) autoIncField_ = f;
  }
  fieldShapes_.clear();
  for (int f = 0; f < fields; ++f) {
    const TTomeFieldDef* def = fieldDefs_.Items(f);
    fieldShapes_.push_back({StoredFieldWidth(def->FieldType, def->DataSize),
                            TFieldBufferItem::IsBlobType(def->FieldType), IsFieldEncrypted(f), IsFieldCompressed(f)});
  }
  indexDefs_.Clear();
  for (int j = 0; j < indexes; ++j) {
    const TTomeIndexItem item = header.Index(j);
    TTomeIndexDef* def = indexDefs_.Add();
    def->SetName(item.Name);
    def->Options = item.Options;
    def->FieldIdxes = item.KeyFields;
  }
}

void TTomeTableIO::LoadContents(const TTomeTableHeader& header, bool withoutLast) {
  fileHeader_ = header;
  stale_ = false;
  trimmed_ = false;
  repairs_.clear();
  const int32_t count = header.RecordCount();
  std::exception_ptr whole;
  if (!withoutLast) {
    try {
      LoadRecords(header);
      return;
    } catch (const EDatabaseError&) {
      if (count == 0) throw;
      whole = std::current_exception();
    }
  }
  // The last record may be unfinished: a writer that put the record count
  // out before the record (older writers did), or one that died between
  // the count and linking the record into its index chains. Every other
  // record is read; that one is dropped, and our next write drops it from
  // the file too. A file that fails even without it fails as it is.
  TTomeTableHeader without = header;
  without.SetRecordCount(count - 1);
  try {
    LoadRecords(without);
  } catch (const EDatabaseError&) {
    if (whole) std::rethrow_exception(whole);
    throw;
  }
  trimmed_ = true;
}

void TTomeTableIO::LoadRecords(const TTomeTableHeader& header) {
  ++generation_;
  header_ = header;
  const int indexes = header.IndexCount();
  fileIO_.ReadRecordTab(header, tableName_, recordSize_, recordTab_, recordTabChunks_);
  lists_.assign(size_t(indexes) + 1, {});
  naturalListMade_ = false;
  keyColumns_.clear();
  ForgetKeyOrders();
  indexTabChunks_.assign(size_t(indexes), {});
  indexLinks_.assign(size_t(indexes), {});
  indexListLoaded_.assign(size_t(indexes), false);
  linksInOrder_.assign(size_t(indexes), false);
}

// A trimmed table's header counts the records before the dropped one,
// which entries and heads may still point to.
void TTomeTableIO::LoadIndexList(int index) {
  if (size_t(index) < keyOrders_.size()) keyOrders_[size_t(index)].clear();
  if (size_t(index) < tailKeys_.size()) tailKeys_[size_t(index)] = {};
  const int32_t dropped = trimmed_ ? header_.RecordCount() : -1;
  try {
    if (header_.IndexTabPos(index) != 0)
      linksInOrder_[size_t(index)] = fileIO_.ReadIndexTab(header_, index, indexTabChunks_[size_t(index)],
                                                          indexLinks_[size_t(index)], dropped >= 0);
    else if (recordTab_.empty())
      linksInOrder_[size_t(index)] = true;  // no record yet: the first one starts a chain in record order
    if (dropped >= 0) {
      MakeInOrderLinks(index);
      UnlinkDropped(index, dropped);
    } else if (!linksInOrder_[size_t(index)]) {
      LinkCommittedLast(index);
    }
    const int32_t relink = header_.RelinkRecord();
    if (relink >= 0 && relink < int32_t(recordTab_.size())) {
      MakeInOrderLinks(index);
      RelinkInterrupted(index, relink);
    } else {
      BuildIndexList(index);
    }
  } catch (...) {
    lists_[size_t(index) + 1].clear();
    indexTabChunks_[size_t(index)].clear();
    indexLinks_[size_t(index)].clear();
    linksInOrder_[size_t(index)] = false;
    throw;
  }
  indexListLoaded_[size_t(index)] = true;
}

void TTomeTableIO::MakeInOrderLinks(int index, int32_t count) {
  if (!linksInOrder_[size_t(index)]) return;
  TIndexLinks& links = indexLinks_[size_t(index)];
  if (count < 0) count = int32_t(recordTab_.size());
  links.resize(size_t(count));
  for (int32_t k = 0; k < count; ++k) links[size_t(k)] = k + 1 < count ? k + 1 : -1;
  linksInOrder_[size_t(index)] = false;
}

void TTomeTableIO::EnsureIndexList(int index) {
  if (indexListLoaded_.at(size_t(index))) return;
  TLockScope lock(*this, TLockScope::Read);
  RefreshLocked();
  std::exception_ptr whole;
  try {
    LoadIndexList(index);
    return;
  } catch (const EDatabaseError&) {
    if (trimmed_ || header_.RecordCount() == 0) throw;
    whole = std::current_exception();
  }
  try {
    LoadContents(fileHeader_, true);
    LoadIndexList(index);
  } catch (const EDatabaseError&) {
    stale_ = true;  // what we hold is neither the file nor the file without its last record
    std::rethrow_exception(whole);
  }
}

void TTomeTableIO::LoadIndexLists() {
  // Loading the table again without its last record, which one of them
  // may do, forgets the others: go round until every one stands.
  while (std::find(indexListLoaded_.begin(), indexListLoaded_.end(), false) != indexListLoaded_.end())
    for (int j = 0; j < int(indexListLoaded_.size()); ++j) EnsureIndexList(j);
}

int32_t TTomeTableIO::NextInChain(int index, int32_t recNo) const {
  if (!linksInOrder_[size_t(index)]) return indexLinks_[size_t(index)][size_t(recNo)];
  return recNo + 1 < int32_t(recordTab_.size()) ? recNo + 1 : -1;
}

const TPositionList& TTomeTableIO::IndexList(int listNo) {
  if (listNo == 0) return NaturalList();
  if (listNo > 0 && size_t(listNo) < lists_.size()) EnsureIndexList(listNo - 1);
  return lists_.at(size_t(listNo));
}

const TPositionList* TTomeTableIO::MadeList(int listNo) const {
  if (listNo == 0) return naturalListMade_ ? &lists_.at(0) : nullptr;
  if (listNo < 0 || size_t(listNo) >= lists_.size() || !indexListLoaded_.at(size_t(listNo) - 1)) return nullptr;
  return &lists_[size_t(listNo)];
}

// A data set in an index's order, the usual first use, never needs it.
TPositionList& TTomeTableIO::NaturalList() {
  TPositionList& natural = lists_.at(0);
  if (naturalListMade_) return natural;
  natural.clear();
  TPositionRun run(natural);
  for (size_t k = 0; k < recordTab_.size(); ++k)
    if (!recordTab_.Deleted(k)) run.Add({recordTab_.DataPos(k), int32_t(k)});
  run.Flush();
  naturalListMade_ = true;
  return natural;
}

// The dropped record may already be linked: by the head (it sorted first)
// or by the entry before it. The record it was linked in front of is then
// the one record that nothing else points to.
void TTomeTableIO::UnlinkDropped(int index, int32_t dropped) {
  TIndexLinks& links = indexLinks_[size_t(index)];
  const int32_t count = int32_t(links.size());
  const bool fromHead = header_.Head(index) == dropped;
  int32_t from = -1;
  std::vector<bool> pointedTo(static_cast<size_t>(count), false);
  for (int32_t k = 0; k < count; ++k) {
    const int32_t next = links[size_t(k)];
    if (next == dropped)
      from = k;
    else if (next >= 0)
      pointedTo[size_t(next)] = true;
  }
  if (!fromHead && from < 0) return;
  if (fromHead && from >= 0) return;  // no chain: BuildIndexList refuses it
  if (!fromHead && header_.Head(index) < count) pointedTo[size_t(header_.Head(index))] = true;
  int32_t orphan = -1;
  for (int32_t k = 0; k < count; ++k)
    if (!pointedTo[size_t(k)]) {
      if (orphan >= 0) return;  // more than one: BuildIndexList refuses it
      orphan = k;
    }
  if (fromHead) {
    header_.SetHead(index, std::max(orphan, 0));
    return;
  }
  links[size_t(from)] = orphan;
  repairs_.push_back({index, from, wsBody});
}

// A writer puts the new record's own entry (which names the record that
// follows it in key order) out before the table header, and the link from
// the record before it after: one that died between the two left a
// committed record that the chain passes by. Its entry says where it goes;
// the link is made here and our next write puts it in the file.
void TTomeTableIO::LinkCommittedLast(int index) {
  TIndexLinks& links = indexLinks_[size_t(index)];
  const int32_t last = int32_t(links.size()) - 1;
  // Keys appended in order link each record from the one before it.
  if (last <= 0 || header_.Head(index) == last || links[size_t(last) - 1] == last) return;
  const int32_t next = links[size_t(last)];
  int32_t before = -1;
  for (int32_t k = 0; k < last; ++k) {
    const int32_t n = links[size_t(k)];
    if (n == last) return;  // linked
    if (n != next) continue;
    if (before >= 0) return;  // not this fault: BuildIndexList judges the chain
    before = k;
  }
  if (before < 0) return;
  links[size_t(before)] = last;
  repairs_.push_back({index, before, wsBody});
}

// A modify that stopped while it relinked the record left the record's new
// key in the file (the record is rewritten before any link) and each chain
// in one of these states, as its writes go out stage by stage: (a) linked
// at its old place, (b) taken out (nobody points to it), (c) linked at
// its new place. In (a) and (c) whoever points to it takes its next, in
// (b) nobody does; the chain without it is then whole, and it goes in
// again behind the records whose keys sort before or with its own. A
// record killed before its rewrite is in (a) with its old key and goes
// back among its equals. The mended links go out at the next write in the
// same stages, so that a kill during them leaves one of the same states.
void TTomeTableIO::RelinkInterrupted(int index, int32_t recNo) {
  TIndexLinks& links = indexLinks_[size_t(index)];
  if (header_.Head(index) == recNo) {
    header_.SetHead(index, links[size_t(recNo)]);
    repairs_.push_back({index, -1, wsUnlink});
  } else {
    for (int32_t k = 0; k < int32_t(links.size()); ++k)
      if (k != recNo && links[size_t(k)] == recNo) {
        links[size_t(k)] = links[size_t(recNo)];
        repairs_.push_back({index, k, wsUnlink});
        break;
      }
  }
  BuildIndexList(index, recNo);
  TPositionList& list = lists_[size_t(index) + 1];
  size_t low = 0, high = list.size();
  while (low < high) {
    const size_t probe = (low + high) / 2;
    if (CompareRecordKeys(index, list[probe].RecNo, recNo) <= 0)
      low = probe + 1;
    else
      high = probe;
  }
  if (low == 0) {
    links[size_t(recNo)] = header_.Head(index);
    header_.SetHead(index, recNo);
    repairs_.push_back({index, -1, wsLinks});
  } else {
    const int32_t before = list[low - 1].RecNo;
    links[size_t(recNo)] = links[size_t(before)];
    links[size_t(before)] = recNo;
    repairs_.push_back({index, before, wsLinks});
  }
  repairs_.push_back({index, recNo, wsOwnLink});
  if (!recordTab_.Deleted(size_t(recNo))) list.insert(list.begin() + std::ptrdiff_t(low), {recordTab_.DataPos(size_t(recNo)), recNo});
}

int TTomeTableIO::CompareRecordKeys(int index, int32_t a, int32_t b) {
  const TTomeIndexDef* def = indexDefs_.Items(index);
  const bool caseInsensitive = HasOption(def->Options, tiCaseInsensitive);
  TMemoryStream va, vb;
  for (const int32_t field : def->FieldIdxes) {
    ReadFieldOfRecord(va, a, field);
    ReadFieldOfRecord(vb, b, field);
    const int c = CompareValues(StreamBytes(va), StreamBytes(vb), false, caseInsensitive,
                                fieldDefs_.Items(field)->FieldType);
    if (c != 0) return HasOption(def->Options, tiDescending) ? -c : c;
  }
  return 0;
}

// A relink left unfinished is finished, and its mark cleared, in writes of
// its own before the write that found it begins: that write may be a
// modify that marks a record of its own.
void TTomeTableIO::WriteRepairs() {
  for (const TRepair& r : repairs_) {
    if (r.RecNo < 0)
      WriteHead(r.Index, r.Stage);
    else
      WriteIndexEntry(r.Index, r.RecNo, r.Stage);
  }
  if (header_.RelinkRecord() >= 0) {
    header_.SetRelinkRecord(-1);
    fileIO_.WriteTableHeader(tableIndex_, header_, wsEnd);
    fileIO_.IssueWrites();
    fileIO_.CollectWrites();
  } else if (trimmed_) {
    fileIO_.WriteTableHeader(tableIndex_, header_, wsCommit);
  }
  repairs_.clear();
  trimmed_ = false;
}

// Every record, deleted ones included, is in the chain exactly once: a
// record met twice is a cycle, a record never met a broken chain. A link
// to the record that a trimmed load dropped, which no mending removed,
// ends the chain early.
void TTomeTableIO::BuildIndexList(int index, int32_t without) {
  const TIndexLinks& links = indexLinks_[size_t(index)];
  const int32_t count = int32_t(recordTab_.size()) - (without >= 0 ? 1 : 0);
  if (count == 0) return;
  TPositionList& list = lists_[size_t(index) + 1];
  if (linksInOrder_[size_t(index)]) {
    list = NaturalList();  // shares its blocks until one of the two changes
    return;
  }
  // A chain that visits a record twice goes round for ever, so a chain that
  // ends within count steps visits count different records: every one.
  int32_t steps = 0;
  int32_t k = header_.Head(index);
  TPositionRun run(list);
  for (; k != -1 && steps < count; k = links[size_t(k)]) {
    if (k < 0 || k >= int32_t(recordTab_.size()) || k >= int32_t(links.size()) || k == without) break;
    ++steps;
    if (!recordTab_.Deleted(size_t(k))) run.Add({recordTab_.DataPos(size_t(k)), k});
  }
  run.Flush();
  if (k != -1)  // a step out of range, or a cycle
    CorruptFile(fileIO_.FileName(), Format("table '%s' index '%s' chain broken after %d of %d records",
                                           {tableName_, indexDefs_.Items(index)->Name(), steps, count}));
  if (steps != count)
    CorruptFile(fileIO_.FileName(), Format("table '%s' index '%s' chains %d of %d records",
                                           {tableName_, indexDefs_.Items(index)->Name(), steps, count}));
}

void TTomeTableIO::EnterLock(bool shared) {
  if (lockDepth_ > 0) {
    if (lockShared_ && !shared) DatabaseError("General error");
    ++lockDepth_;
    return;
  }
  ++lockDepth_;
  lockShared_ = shared;
  try {
    fileIO_.Lock(shared);
  } catch (...) {
    --lockDepth_;
    throw;
  }
  try {
    fileIO_.ReadTableHeader(tableIndex_, lockedHeader_);
  } catch (...) {
    --lockDepth_;
    fileIO_.Unlock();
    throw;
  }
  if (lockedHeader_.Image != cachedHeader_.Image) {
    // Appends change no record's stored values nor the orders' old keys,
    // only bytes of the chains, which the read cache may hold.
    fileIO_.ClearReadCache();
    if (!cachedHeader_.OnlyAppendedTo(lockedHeader_)) {
      keyColumns_.clear();
      ForgetKeyOrders();
    }
    cachedHeader_ = lockedHeader_;
  }
  fileIO_.SetReadCacheEnabled(true);
}

void TTomeTableIO::LeaveLock() {
  if (--lockDepth_ > 0) return;
  fileIO_.SetReadCacheEnabled(false);
  fileIO_.Unlock();
}

void TTomeTableIO::NoteOwnWrite() {
  lockedHeader_ = header_;
  cachedHeader_ = header_;
  fileHeader_ = header_;
  trimmed_ = false;
  repairs_.clear();
}

void TTomeTableIO::RefreshLocked() {
  const TTomeTableHeader& fresh = lockedHeader_;
  if (!stale_ && fresh.Image == fileHeader_.Image) return;
  // The definitions stay (data sets hold them) unless the schema changed.
  if (!SameSchema(fresh, header_)) {
    LoadSchema(fresh);
  } else if (!stale_ && !trimmed_ && repairs_.empty() && fileHeader_.OnlyAppendedTo(fresh)) {
    // Writers side by side each append between two of our writes: reading
    // only their records keeps a turn's cost from growing with the table.
    try {
      if (TakeAppended(fresh)) return;
    } catch (const EDatabaseError&) {
    }
  }
  LoadContents(fresh);
}

bool TTomeTableIO::FollowChunks(TIntegerAry& chunks, int32_t count, int32_t chunkSize) {
  while (int64_t(chunks.size()) * kTabChunkItems < count) {
    if (chunks.empty()) return false;
    uint8_t raw[4];
    fileIO_.ReadBuffer(raw, chunks.back(), 4);
    const int32_t pos = LoadInt32(raw);
    if (pos < kFirstDataPos || int64_t(pos) + chunkSize > fileIO_.FileSize() ||
        std::find(chunks.begin(), chunks.end(), pos) != chunks.end())
      return false;
    chunks.push_back(pos);
  }
  return true;
}

bool TTomeTableIO::ReadAppendedEntries(int index, const TTomeTableHeader& fresh, TIntegerAry& chunks,
                                       TIndexLinks& next) {
  const int32_t from = fileHeader_.RecordCount(), count = fresh.RecordCount();
  chunks = indexTabChunks_[size_t(index)];
  if (!FollowChunks(chunks, count, kIndexTabChunkSize)) return false;
  for (int32_t r = from; r < count; ++r) {
    uint8_t raw[kIndexTabEntrySize];
    fileIO_.ReadBuffer(raw, TabItemPos(chunks, r, kIndexTabEntrySize), kIndexTabEntrySize);
    const TIndexTabItem entry = LoadIndexTabItem(raw);
    if (entry.RecNo != r || entry.Next < -1 || entry.Next >= count) return false;
    next.push_back(entry.Next);
  }
  return true;
}

bool TTomeTableIO::TakeAppended(const TTomeTableHeader& fresh) {
  const int32_t from = fileHeader_.RecordCount(), count = fresh.RecordCount();
  const int indexes = indexDefs_.Count();
  if (int32_t(recordTab_.size()) != from) return false;
  // Everything is read and checked before anything changes.
  TIntegerAry recordChunks = recordTabChunks_;
  if (!FollowChunks(recordChunks, count, kRecordTabChunkSize)) return false;
  std::vector<int32_t> dataPositions;
  for (int32_t r = from; r < count; ++r) {
    uint8_t raw[kRecordTabItemSize];
    fileIO_.ReadBuffer(raw, TabItemPos(recordChunks, r, kRecordTabItemSize), kRecordTabItemSize);
    const TRecordTabItem item = LoadRecordTabItem(raw);
    if (item.Deleted != 0 || item.DataPos < kFirstDataPos || int64_t(item.DataPos) + recordSize_ > fileIO_.FileSize())
      return false;
    dataPositions.push_back(item.DataPos);
  }
  std::vector<TIntegerAry> chunks(static_cast<size_t>(indexes));
  std::vector<TIndexLinks> next(static_cast<size_t>(indexes));
  for (int j = 0; j < indexes; ++j)
    if (indexListLoaded_[size_t(j)] && !ReadAppendedEntries(j, fresh, chunks[size_t(j)], next[size_t(j)]))
      return false;
  // A chain in record order stays so when the new records follow the last
  // one in their order; else its links are made before the tab grows.
  std::vector<bool> staysInOrder(static_cast<size_t>(indexes), false);
  for (int j = 0; j < indexes; ++j) {
    if (!indexListLoaded_[size_t(j)] || !linksInOrder_[size_t(j)]) continue;
    bool inOrder = true;
    for (int32_t r = from; r < count && inOrder; ++r)
      inOrder = next[size_t(j)][size_t(r - from)] == (r + 1 < count ? r + 1 : -1);
    staysInOrder[size_t(j)] = inOrder;
    if (!inOrder) MakeInOrderLinks(j);
  }
  const TTomeTableHeader old = fileHeader_;

  ++generation_;
  header_ = fresh;
  fileHeader_ = fresh;
  recordTabChunks_ = recordChunks;
  std::vector<std::vector<uint8_t>> fixedParts;
  for (int32_t r = from; r < count; ++r) {
    const int32_t dataPos = dataPositions[size_t(r - from)];
    recordTab_.push_back(dataPos, false);
    if (naturalListMade_) lists_[0].push_back({dataPos, r});
    std::vector<uint8_t>& fixedPart = fixedParts.emplace_back(size_t(recordSize_));
    fileIO_.ReadStored(fixedPart.data(), dataPos, recordSize_);
    KeepKeyValues(r, fixedPart);
  }
  for (int j = 0; j < indexes; ++j) {
    if (!indexListLoaded_[size_t(j)]) continue;
    indexTabChunks_[size_t(j)] = chunks[size_t(j)];
    const TIndexLinks& links = next[size_t(j)];
    if (staysInOrder[size_t(j)]) {
      std::vector<int32_t> run;
      for (int32_t r = from; r < count; ++r) run.push_back(r);
      if (!PlaceAppendedRun(j, run, -1, old.Head(j), fresh, fixedParts)) return false;
      continue;
    }
    // The chain's runs of new records: each starts at a record that no new
    // one links to and ends at one that links to an old record (or ends
    // the chain), which the run is placed before.
    std::vector<int32_t> before(size_t(count - from), -1);
    for (int32_t r = from; r < count; ++r) {
      const int32_t n = links[size_t(r - from)];
      if (n >= from) {
        if (before[size_t(n - from)] >= 0) return false;
        before[size_t(n - from)] = r;
      }
    }
    TIndexLinks& kept = indexLinks_[size_t(j)];
    kept.insert(kept.end(), links.begin(), links.end());
    int32_t placed = 0;
    for (int32_t r = from; r < count; ++r) {
      if (before[size_t(r - from)] >= 0) continue;
      std::vector<int32_t> run{r};
      while (run.size() <= size_t(count - from) && links[size_t(run.back() - from)] >= from)
        run.push_back(links[size_t(run.back() - from)]);
      if (run.size() > size_t(count - from)) return false;
      placed += int32_t(run.size());
      if (!PlaceAppendedRun(j, run, links[size_t(run.back() - from)], old.Head(j), fresh, fixedParts)) return false;
    }
    if (placed != count - from) return false;  // a cycle among the new records
  }
  return true;
}

bool TTomeTableIO::PlaceAppendedRun(int index, const std::vector<int32_t>& run, int32_t following, int32_t oldHead,
                                    const TTomeTableHeader& fresh, const std::vector<std::vector<uint8_t>>& fixedParts) {
  const int32_t oldCount = int32_t(recordTab_.size() - fixedParts.size());
  TPositionList& list = lists_[size_t(index) + 1];
  const bool inOrder = linksInOrder_[size_t(index)];
  TIndexLinks& links = indexLinks_[size_t(index)];
  const auto oldNext = [&](int32_t k) { return inOrder ? (k + 1 < oldCount ? k + 1 : -1) : links[size_t(k)]; };
  // Longer runs of equal keys or deleted records than these are left to a
  // whole load of the table.
  constexpr int kLongestDeletedRun = 64;
  // The chain may go on through deleted records, which no list holds: the
  // run goes before the first record after them.
  int32_t listed = following;
  for (int steps = 0; listed >= 0 && recordTab_.Deleted(size_t(listed)); ++steps) {
    if (listed >= oldCount || steps > kLongestDeletedRun) return false;
    listed = oldNext(listed);
  }
  // Its place: among those with its key (the first of the run's key and
  // on), or the end.
  size_t place = list.size();
  if (listed >= 0) {
    const size_t low = FirstNotBefore(index, run.front(), fixedParts[size_t(run.front() - oldCount)]);
    constexpr size_t kLongestEqualRun = 64;
    for (place = low; place < list.size() && list[place].RecNo != listed; ++place)
      if (place - low >= kLongestEqualRun) return false;
    if (place == list.size()) return false;
  }
  // The chain's record before the run: the list's one before that place,
  // or deleted records after it, which no list holds; its entry in the
  // file must link the run's first record.
  int32_t before = place == 0 ? -1 : list[place - 1].RecNo;
  for (int steps = 0;; ++steps) {
    const int32_t after = before == -1 ? oldHead : oldNext(before);
    if (after == following) break;
    if (after < 0 || after >= oldCount || steps > kLongestDeletedRun || !recordTab_.Deleted(size_t(after)))
      return false;
    before = after;
  }
  if (before == -1) {
    if (fresh.Head(index) != run.front()) return false;
  } else {
    uint8_t raw[kIndexTabEntrySize];
    fileIO_.ReadBuffer(raw, IndexEntryPos(index, before), kIndexTabEntrySize);
    if (LoadIndexTabItem(raw).Next != run.front()) return false;
    if (!inOrder) links[size_t(before)] = run.front();
  }
  for (size_t i = 0; i < run.size(); ++i) {
    const int32_t r = run[i];
    const int position = int(place + i);
    list.insert(list.begin() + position, {recordTab_.DataPos(size_t(r)), r});
    OrderInsert(index, position, r, fixedParts[size_t(r - oldCount)]);
  }
  return true;
}

// With fixed-width keys the index's key order finds the place: a probe
// reads one key past the read cache, where comparing two records reads
// both through it, which turned every other writer's append into a
// search growing with the table and pushed the new records' blocks out of
// the cache. A key equal to a stored one counts as sorting before it, so
// the order's search ends on the first of the equal keys.
size_t TTomeTableIO::FirstNotBefore(int index, int32_t recNo, const std::vector<uint8_t>& fixedPart) {
  const TPositionList& list = lists_[size_t(index) + 1];
  const size_t width = KeyOrderWidth(index);
  if (TKeyOrder* order = width == 0 ? nullptr : KeyOrderOf(index)) {
    const uint8_t* gathered = GatherKey(index, width, [&](uint8_t* to, int32_t fieldOffset, int32_t fieldWidth) {
      std::memcpy(to, fixedPart.data() + fieldOffset, size_t(fieldWidth));
    });
    const std::vector<uint8_t> key(gathered, gathered + width);  // RecordKey reuses GatherKey's bytes
    const auto compare = [&](const uint8_t* stored) {
      return CompareFixedKeys(index, key.data(), stored, true) > 0 ? 1 : -1;
    };
    const auto keyAt = [&](size_t p) { return RecordKey(list[p].RecNo, index, width); };
    return size_t(order->InsertPosition(compare, keyAt));
  }
  size_t low = 0, high = list.size();
  while (low < high) {
    const size_t mid = (low + high) / 2;
    if (CompareRecordKeys(index, list[mid].RecNo, recNo) < 0)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

// --- Field rules ------------------------------------------------------------------------------

bool TTomeTableIO::IsFieldEncrypted(int field) const {
  if (!fileIO_.IsOpen()) DatabaseError("Cannot perform this operation on a closed database");
  return fileIO_.ExtensionHeader().EncryptFlag() && fieldDefs_.Items(field)->DPMode == 0;
}

bool TTomeTableIO::IsFieldCompressed(int field) const {
  if (!fileIO_.IsOpen()) DatabaseError("Cannot perform this operation on a closed database");
  const TTomeFieldDef* def = fieldDefs_.Items(field);
  return fileIO_.ExtensionHeader().CompressFlag() && TFieldBufferItem::IsBlobType(def->FieldType) &&
         def->DPMode == 0;
}

void TTomeTableIO::CheckCanWrite() const {
  if (!fileIO_.IsOpen()) DatabaseError("Cannot perform this operation on a closed database");
  if (fileIO_.IsReadOnly()) DatabaseError("Cannot modify a read-only database");
}

// One item per table field, each fixed-width one exactly as wide as the
// field's place in the fixed part: a different width would read or write
// past the value.
void TTomeTableIO::CheckFieldBuffers(TFieldBuffers& fields) const {
  if (fields.Count() != int(fieldShapes_.size())) DatabaseError("General error");
  for (int f = 0; f < fields.Count(); ++f) {
    TFieldBufferItem& item = fields.Items(f);
    const TFieldShape& shape = fieldShapes_[size_t(f)];
    if (!item.Active()) continue;
    if (item.IsBlob() != shape.Blob || (shape.Blob ? item.Stream() == nullptr
                                                   : item.ValueRef() == nullptr || item.FieldSize() != shape.Width))
      DatabaseError("General error");
  }
}

// --- Key searches --------------------------------------------------------------------------------

int TTomeTableIO::CompareValues(std::span<const uint8_t> key, std::span<const uint8_t> stored, bool partial,
                                bool caseInsensitive, uint8_t fieldType) const {
  return CompareKeyValues(key, stored, fieldType, partial, caseInsensitive);
}

template <class StoredValue>
int TTomeTableIO::CompareKeyWith(TFieldBuffers& key, bool partial, int fieldCount, int index,
                                 StoredValue storedValue) {
  const TTomeIndexDef* def = indexDefs_.Items(index);
  const bool descending = HasOption(def->Options, tiDescending);
  const bool caseInsensitive = HasOption(def->Options, tiCaseInsensitive);
  int n = int(def->FieldIdxes.size());
  if (fieldCount != 0) n = std::min(n, fieldCount);
  size_t offset = 0;
  for (int k = 0; k < n; ++k) {
    const int field = def->FieldIdxes[size_t(k)];
    const TTomeFieldDef* fieldDef = fieldDefs_.Items(field);
    const int32_t width = StoredFieldWidth(fieldDef->FieldType, fieldDef->DataSize);
    TFieldBufferItem& item = key.Items(field);
    std::vector<uint8_t> absent;
    std::span<const uint8_t> value;
    if (!item.Active()) {
      // A field the data set does not have keys as its zero value.
      absent.assign(size_t(width), 0);
      value = absent;
    } else {
      const void* bytes = item.ValueRef();
      value = {static_cast<const uint8_t*>(bytes), size_t(item.ValueSize())};
    }
    const int c = CompareValues(value, storedValue(field, width, offset, item), partial, caseInsensitive,
                                fieldDef->FieldType);
    if (c != 0) return descending ? -c : c;
    offset += size_t(width);
  }
  return 0;
}

int TTomeTableIO::CompareKey(TFieldBuffers& key, int32_t recNo, bool partial, int fieldCount, int index) {
  TMemoryStream stored;
  return CompareKeyWith(key, partial, fieldCount, index,
                        [&](int field, int32_t width, size_t, TFieldBufferItem& item) -> std::span<const uint8_t> {
                          // A plain fixed-width value compares as it is stored.
                          if (!item.IsBlob() && !IsFieldEncrypted(field))
                            return {StoredKeyValue(field, recNo, width), size_t(width)};
                          ReadFieldOfRecord(stored, recNo, field);
                          return StreamBytes(stored);
                        });
}

const uint8_t* TTomeTableIO::StoredKeyValue(int field, int32_t recNo, int32_t width) {
  const size_t count = recordTab_.size();
  if (size_t(recNo) >= count) throw std::out_of_range("TTomeTableIO::StoredKeyValue");
  const int64_t position = int64_t(recordTab_.DataPos(size_t(recNo))) + fieldOffsets_[size_t(field)];
  if (count * size_t(width) > kMaxKeyColumnBytes) {
    keyScratch_.resize(size_t(width));
    fileIO_.ReadStored(keyScratch_.data(), position, width);
    return keyScratch_.data();
  }
  if (keyColumns_.size() != size_t(fieldDefs_.Count())) keyColumns_.assign(size_t(fieldDefs_.Count()), {});
  TKeyColumn& column = keyColumns_[size_t(field)];
  if (column.known.size() < count) {
    column.known.resize(count, false);
    column.values.resize(count * size_t(width));
  }
  uint8_t* value = column.values.data() + size_t(recNo) * size_t(width);
  if (!column.known[size_t(recNo)]) {
    fileIO_.ReadStored(value, position, width);
    column.known[size_t(recNo)] = true;
  }
  return value;
}

void TTomeTableIO::ForgetKeyValues(int32_t recNo) {
  for (TKeyColumn& column : keyColumns_)
    if (size_t(recNo) < column.known.size()) column.known[size_t(recNo)] = false;
  for (TTailKey& tail : tailKeys_)
    if (tail.RecNo == recNo) tail = {};
}

void TTomeTableIO::KeepKeyValues(int32_t recNo, const std::vector<uint8_t>& fixedPart) {
  ForgetKeyValues(recNo);
  for (size_t f = 0; f < keyColumns_.size(); ++f) {
    TKeyColumn& column = keyColumns_[f];
    if (column.known.empty() || size_t(recNo) != column.known.size() || IsFieldEncrypted(int(f))) continue;
    const TTomeFieldDef* def = fieldDefs_.Items(int(f));
    const size_t width = size_t(StoredFieldWidth(def->FieldType, def->DataSize));
    if ((column.known.size() + 1) * width > kMaxKeyColumnBytes) {
      column = {};
      continue;
    }
    const uint8_t* value = fixedPart.data() + fieldOffsets_[f];
    column.values.insert(column.values.end(), value, value + width);
    column.known.push_back(true);
  }
}

template <class CompareAt>
int TTomeTableIO::SearchPositions(size_t count, CompareAt compareAt, int& side, TBound bound) {
  side = -2;
  if (count == 0) return -1;
  int low = 0, high = int(count) - 1, result = -1, found = -1;
  // A key past the last one (an ascending key appended, as auto-increment
  // numbers are) ends where the search would, after one probe.
  if (compareAt(size_t(high)) > 0) {
    side = 1;
    return high;
  }
  while (low <= high) {
    const int probe = (low + high) / 2;
    result = probe;
    const int c = compareAt(size_t(probe));
    if (c > 0) {
      side = 1;
      low = probe + 1;
    } else if (c < 0) {
      side = -1;
      high = probe - 1;
    } else {
      side = 0;
      found = probe;
      if (bound == TBound::Any) break;
      if (bound == TBound::First)
        high = probe - 1;
      else
        low = probe + 1;
    }
  }
  if (found >= 0) {
    side = 0;
    return found;
  }
  return result;
}

int TTomeTableIO::Search(TFieldBuffers& key, const TPositionList& list, bool partial, int fieldCount, int& side,
                         int index, TBound bound) {
  if (list.empty()) {
    side = -2;
    return -1;
  }
  // Every probe of one search under one taking of the lock.
  TLockScope lock(*this, TLockScope::Read);
  return SearchPositions(
      list.size(), [&](size_t p) { return CompareKey(key, list[p].RecNo, partial, fieldCount, index); }, side,
      bound);
}

int TTomeTableIO::SearchKey(TFieldBuffers& key, const TPositionList& list, bool partial, int fieldCount, int& side,
                            int index) {
  return Search(key, list, partial, fieldCount, side, index, TBound::Any);
}

int TTomeTableIO::SearchKeyBound(TFieldBuffers& key, const TPositionList& list, bool partial, int fieldCount,
                                 int& side, bool first, int index) {
  return Search(key, list, partial, fieldCount, side, index, first ? TBound::First : TBound::Last);
}

int TTomeTableIO::InsertPositionFor(TFieldBuffers& key, int index, int& side) {
  IndexList(index + 1);
  const int result = SearchIndexOrder(key, index, side);
  if (side == -2) return 0;
  return side == -1 ? result : result + 1;
}

// A key that no record has goes to the one place where it sorts, which the
// order's block by block search finds. A key that equals others goes where
// the search of the list puts it among them: the same probes over the
// order give the same result.
int TTomeTableIO::SearchIndexOrder(TFieldBuffers& key, int index, int& side) {
  const TPositionList& list = lists_.at(size_t(index) + 1);
  const auto compare = [&](const uint8_t* stored) {
    return CompareKeyWith(key, false, 0, index, [&](int, int32_t width, size_t offset, TFieldBufferItem&) {
      return std::span<const uint8_t>(stored + offset, size_t(width));
    });
  };
  if (list.empty()) {
    side = -2;
    return -1;
  }
  // A key past the last one (auto-increment numbers, or any key appended in
  // order) needs no order: building one would keep every key of a table
  // that only ever grows at its end.
  if (const size_t width = KeyOrderWidth(index); width != 0 && !OrderInStep(index, list.size())) {
    TLockScope lock(*this, TLockScope::Read);
    if (compare(TailKey(index, list.back().RecNo, width)) > 0) {
      side = 1;
      return int(list.size()) - 1;
    }
  }
  TKeyOrder* order = KeyOrderOf(index);
  if (!order) return SearchKey(key, list, false, 0, side, index);
  TLockScope lock(*this, TLockScope::Read);
  const auto keyAt = [&](size_t p) { return RecordKey(list[p].RecNo, index, order->KeyWidth()); };
  const std::ptrdiff_t position = order->InsertPosition(compare, keyAt);
  if (position < 0)
    return SearchPositions(order->size(), [&](size_t p) { return compare(keyAt(p)); }, side, TBound::Any);
  side = position == 0 ? -1 : 1;
  return position == 0 ? 0 : int(position - 1);
}

size_t TTomeTableIO::KeyOrderWidth(int index) const {
  size_t width = 0;
  for (const int field : indexDefs_.Items(index)->FieldIdxes) {
    const TTomeFieldDef* def = fieldDefs_.Items(field);
    if (TFieldBufferItem::IsBlobType(def->FieldType) || IsFieldEncrypted(field)) return 0;
    width += size_t(StoredFieldWidth(def->FieldType, def->DataSize));
  }
  return width;
}

TKeyOrder* TTomeTableIO::KeyOrderOf(int index) {
  const size_t width = KeyOrderWidth(index);
  const TPositionList& list = lists_.at(size_t(index) + 1);
  if (width == 0 || TKeyOrder::BytesFor(list.size(), width) > kMaxKeyOrderBytes) return nullptr;
  if (keyOrders_.size() != size_t(indexDefs_.Count())) keyOrders_.assign(size_t(indexDefs_.Count()), {});
  TKeyOrder& order = keyOrders_[size_t(index)];
  if (order.KeyWidth() != width || order.size() != list.size()) order.Assign(list.size(), width);
  return &order;
}

template <class CopyField>
const uint8_t* TTomeTableIO::GatherKey(int index, size_t width, CopyField copyField) {
  keyScratch_.resize(width);
  size_t offset = 0;
  for (const int field : indexDefs_.Items(index)->FieldIdxes) {
    const TTomeFieldDef* def = fieldDefs_.Items(field);
    const int32_t fieldWidth = StoredFieldWidth(def->FieldType, def->DataSize);
    copyField(keyScratch_.data() + offset, fieldOffsets_[size_t(field)], fieldWidth);
    offset += size_t(fieldWidth);
  }
  return keyScratch_.data();
}

const uint8_t* TTomeTableIO::RecordKey(int32_t recNo, int index, size_t width) {
  if (size_t(recNo) >= recordTab_.size()) throw std::out_of_range("TTomeTableIO::RecordKey");
  const int64_t dataPos = recordTab_.DataPos(size_t(recNo));
  // Past the read cache: a search's probes in a large table go to records
  // all over the file, which would fill the cache with blocks that the
  // next search, elsewhere, does not read again.
  return GatherKey(index, width, [&](uint8_t* to, int32_t fieldOffset, int32_t fieldWidth) {
    fileIO_.ReadBuffer(to, dataPos + fieldOffset, fieldWidth);
  });
}

// An order that is not in step with the list it follows (which no path of
// ours leaves behind) is dropped and made again when next needed.
TKeyOrder* TTomeTableIO::OrderInStep(int index, size_t entries) {
  if (size_t(index) >= keyOrders_.size() || keyOrders_[size_t(index)].KeyWidth() == 0) return nullptr;
  TKeyOrder& order = keyOrders_[size_t(index)];
  if (order.size() == entries) return &order;
  order.clear();
  return nullptr;
}

void TTomeTableIO::OrderInsert(int index, int position, int32_t recNo, const std::vector<uint8_t>& fixedPart) {
  const size_t entries = lists_[size_t(index) + 1].size() - 1;
  const size_t width = KeyOrderWidth(index);
  if (width == 0) return;
  const uint8_t* key = GatherKey(index, width, [&](uint8_t* to, int32_t fieldOffset, int32_t fieldWidth) {
    std::memcpy(to, fixedPart.data() + fieldOffset, size_t(fieldWidth));
  });
  if (size_t(position) == entries) {
    if (tailKeys_.size() != size_t(indexDefs_.Count())) tailKeys_.assign(size_t(indexDefs_.Count()), {});
    tailKeys_[size_t(index)] = {recNo, std::vector<uint8_t>(key, key + width)};
  }
  TKeyOrder* order = OrderInStep(index, entries);
  if (!order) return;
  if (TKeyOrder::BytesFor(order->size() + 1, width) > kMaxKeyOrderBytes) {
    order->clear();
    return;
  }
  order->Insert(size_t(position), key);
}

const uint8_t* TTomeTableIO::TailKey(int index, int32_t recNo, size_t width) {
  if (tailKeys_.size() != size_t(indexDefs_.Count())) tailKeys_.assign(size_t(indexDefs_.Count()), {});
  TTailKey& tail = tailKeys_[size_t(index)];
  if (tail.RecNo != recNo || tail.Key.size() != width) {
    const uint8_t* key = RecordKey(recNo, index, width);
    tail = {recNo, std::vector<uint8_t>(key, key + width)};
  }
  return tail.Key.data();
}

void TTomeTableIO::OrderErase(int index, int position) {
  if (TKeyOrder* order = OrderInStep(index, lists_[size_t(index) + 1].size() + 1)) order->Erase(size_t(position));
}

void TTomeTableIO::ForgetKeyOrders() {
  keyOrders_.clear();
  tailKeys_.clear();
}

int TTomeTableIO::FindPrimaryIndex() const {
  for (int j = 0; j < indexDefs_.Count(); ++j)
    if (HasOption(indexDefs_.Items(j)->Options, tiPrimary)) return j;
  return -1;
}

std::vector<int> TTomeTableIO::CheckUnique(TFieldBuffers& fields, int32_t modifiedRecNo) {
  std::vector<int> insertPositions;
  for (int j = 0; j < indexDefs_.Count(); ++j) {
    const TTomeIndexDef* def = indexDefs_.Items(j);
    const TPositionList& list = lists_[size_t(j) + 1];
    int side;
    const int pos = SearchIndexOrder(fields, j, side);
    insertPositions.push_back(side == -2 ? 0 : side == -1 ? pos : pos + 1);
    if (!HasOption(def->Options, tiPrimary) && !HasOption(def->Options, tiUnique)) continue;
    if (side != 0 || list[size_t(pos)].RecNo == modifiedRecNo) continue;
    String text;
    for (size_t k = 0; k < def->FieldIdxes.size(); ++k)
      text += (k ? "," : "") + fields.Items(def->FieldIdxes[k]).AsText();
    DatabaseErrorFmt("Invalid unique field value '%s'", {text});
  }
  return insertPositions;
}

// --- Position helpers ---------------------------------------------------------------------------

int TTomeTableIO::NaturalPosition(const TPositionList& list, int position) {
  return NaturalIndexOf(list.at(size_t(position)).RecNo);
}

int TTomeTableIO::NaturalIndexOf(int32_t recNo) {
  const TPositionList& natural = NaturalList();
  auto it = std::lower_bound(natural.begin(), natural.end(), recNo,
                             [](const TRecordPosition& p, int32_t r) { return p.RecNo < r; });
  return it != natural.end() && it->RecNo == recNo ? int(it - natural.begin()) : -1;
}

int TTomeTableIO::PositionInList(int listNo, int32_t recNo) {
  const TPositionList& list = IndexList(listNo);
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->RecNo == recNo) return int(it.Index());
  return -1;
}

int64_t TTomeTableIO::RecordTabItemPos(int32_t recNo) const {
  return TabItemPos(recordTabChunks_, recNo, kRecordTabItemSize);
}

int64_t TTomeTableIO::IndexEntryPos(int index, int32_t recNo) const {
  return TabItemPos(indexTabChunks_[size_t(index)], recNo, kIndexTabEntrySize);
}

// --- Values -------------------------------------------------------------------------------------------

void TTomeTableIO::ReadFieldOfRecord(TMemoryStream& target, int32_t recNo, int field) {
  const TTomeFieldDef* def = fieldDefs_.Items(field);
  fileIO_.ReadFieldValue(target, int64_t(recordTab_.DataPosAt(size_t(recNo))) + fieldOffsets_[size_t(field)],
                         IsFieldCompressed(field), IsFieldEncrypted(field),
                         TFieldBufferItem::IsBlobType(def->FieldType), StoredFieldWidth(def->FieldType, def->DataSize),
                         def->Name(), tableName_);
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

  // Auto-increment: 0 takes the next counter value, which no record has
  // yet; a larger value raises the counter. The record takes its number
  // before the unique check, so that the check's searches also give each
  // index the new record's place; a refused record keeps the value it had.
  int32_t counter = header_.AutoIncCounter();
  int32_t givenNumber = 0, number = 0;
  TFieldBufferItem* autoInc = autoIncField_ >= 0 ? &fields.Items(autoIncField_) : nullptr;
  if (autoInc && !autoInc->Active()) autoInc = nullptr;
  if (autoIncField_ >= 0) {
    if (autoInc) std::memcpy(&givenNumber, autoInc->ValueRef(), 4);
    number = givenNumber == 0 ? ++counter : givenNumber;
    counter = std::max(counter, number);
    if (autoInc) std::memcpy(const_cast<void*>(autoInc->ValueRef()), &number, 4);
  }
  std::vector<int> insertPositions;
  try {
    insertPositions = CheckUnique(fields, -1);
  } catch (...) {
    if (autoInc) std::memcpy(const_cast<void*>(autoInc->ValueRef()), &givenNumber, 4);
    throw;
  }

  // Encode everything before the first write.
  std::vector<uint8_t> fixedPart(static_cast<size_t>(recordSize_), 0);
  std::vector<TMemoryStream> stored(static_cast<size_t>(fieldCount));
  int64_t blobBytes = 0;
  bool hasBlobs = false;
  for (int f = 0; f < fieldCount; ++f) {
    TFieldBufferItem& item = fields.Items(f);
    if (!item.Active()) continue;
    if (item.IsBlob()) {
      EncodeBlobValue(item, f, stored[size_t(f)]);
      blobBytes += BlobAreaSize(stored[size_t(f)].Size());
      hasBlobs = true;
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
  // A data set without the auto-increment field still numbers the record.
  if (autoIncField_ >= 0 && !autoInc)
    fileIO_.EncodeFieldBuffer(&number, fixedPart.data() + fieldOffsets_[size_t(autoIncField_)],
                              IsFieldEncrypted(autoIncField_), 4);
  const int64_t fileSize = fileIO_.FileSize();
  const int64_t growth = (newChunk ? kRecordTabChunkSize : 0) + recordSize_ + blobBytes +
                         (newChunk ? int64_t(indexCount) * kIndexTabChunkSize : 0);
  if (fileSize + growth > kMaxFileSize)
    DatabaseErrorFmt("Database file '%s' cannot grow past 2 GB", {fileIO_.FileName()});

  fileIO_.CollectWrites();
  try {
    WriteAppended(fields, n, counter, fixedPart, stored, hasBlobs, insertPositions, callback, dataSet);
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
void TTomeTableIO::WriteAppended(TFieldBuffers& fields, int32_t n, int32_t counter, std::vector<uint8_t>& fixedPart,
                                 std::vector<TMemoryStream>& stored, bool hasBlobs,
                                 const std::vector<int>& insertPositions, const TAppendCallback& callback,
                                 TObject* dataSet) {
  const int fieldCount = fieldDefs_.Count(), indexCount = indexDefs_.Count();
  const bool newChunk = n % kTabChunkItems == 0;
  const int64_t fileSize = fileIO_.FileSize();
  WriteRepairs();
  // The header goes out whole at the end and carries the change stamp.
  header_.SetChangeStamp(header_.ChangeStamp() + 1);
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

  // 2. Record tab position, record count and the counter, written with
  // the whole header at the end.
  header_.SetRecordCount(n + 1);
  header_.SetAutoIncCounter(counter);

  // 3. The fixed part takes its place, the blob areas follow it, then the
  // fixed part is written with the values and descriptors. Without blob
  // values the fixed part goes straight to its place.
  if (hasBlobs) fileIO_.WriteBuffer(std::vector<uint8_t>(size_t(recordSize_), 0).data(), dataPos, recordSize_);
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
  KeepKeyValues(n, fixedPart);

  // 4. The record joins the natural order and every index chain.
  const TRecordPosition record{dataPos, n};
  if (naturalListMade_) lists_[0].push_back(record);
  if (callback) callback(dataSet, -1, -1, record);
  bool headerChanged = false;
  for (int j = 0; j < indexCount; ++j) {
    const int position = insertPositions[size_t(j)];
    if (callback) callback(dataSet, j, position, record);
    LinkNewEntry(j, n, position, headerChanged);
    TPositionList& list = lists_[size_t(j) + 1];
    list.insert(list.begin() + position, record);
    if (naturalListMade_ && size_t(position) + 1 == list.size()) list.ShareFullLastBlock(lists_[0]);
    OrderInsert(j, position, n, fixedPart);
  }
  // The header image is the file's, read under this lock, with our changes.
  // Once it is out the record is committed: a reader links it from its own
  // entry when the link from the record before it did not reach the file
  // (LinkCommittedLast), so that failure fails no append; the table loads
  // again at the next lock.
  fileIO_.WriteTableHeader(tableIndex_, header_, wsCommit);
  if (!fileIO_.IssueWrites(true)) stale_ = true;
}

// --- Modify -------------------------------------------------------------------------------------------------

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
  CheckUnique(fields, recNo);

  const int fieldCount = fieldDefs_.Count();
  const int32_t dataPos = recordTab_.DataPos(size_t(recNo));
  std::vector<uint8_t> fixedPart(static_cast<size_t>(recordSize_));
  fileIO_.ReadStored(fixedPart.data(), dataPos, recordSize_);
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
    // A value that the data set never loaded is not in its stream: the
    // stored one stays.
    auto* deferred = dynamic_cast<TTomeDeferredBlob*>(item.Stream());
    if (deferred && !deferred->IsLoaded()) continue;
    TBlobPlan& plan = blobs[size_t(f)];
    plan.write = true;
    EncodeBlobValue(item, f, plan.stored);
    const TBlobDescriptor old = LoadBlobDescriptor(fixedPart.data() + fieldOffsets_[size_t(f)]);
    ValidateBlobDescriptor(old, fileSize, fileIO_.FileName());
    const int32_t size = int32_t(plan.stored.Size());
    if (SameStoredBytes(old, plan.stored)) {
      plan.write = false;  // the value did not change
      continue;
    }
    // A changed value never overwrites the old one, which stays the
    // record's value until the fixed part that points to the new area
    // is in the file: a writer killed in between leaves the old value.
    const int64_t area = BlobAreaSize(size);
    plan.descriptor = old;
    plan.descriptor.DataSize = size;
    plan.descriptor.AreaSize = int32_t(std::min<int64_t>(area, kMaxFileSize));
    plan.append = true;
    fileEnd += area;
  }
  if (fileEnd > kMaxFileSize) DatabaseErrorFmt("Database file '%s' cannot grow past 2 GB", {fileIO_.FileName()});

  fileIO_.CollectWrites();
  try {
    WriteModified(fields, recNo, counter, fixedPart, blobs, callback, dataSet);
  } catch (const EWriteError&) {
    stale_ = true;  // what we hold is not what the file holds
    // The fixed part, the record's commit, did not reach the file whole: a
    // part of it may have, which the old bytes put back, so the Post fails
    // with the record as it was. Its new blob areas are unreferenced; a
    // relink mark left behind relinks the record by its old key.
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
void TTomeTableIO::WriteModified(TFieldBuffers& fields, int32_t recNo, int32_t counter,
                                 std::vector<uint8_t>& fixedPart, std::vector<TBlobPlan>& blobs,
                                 const TMoveCallback& callback, TObject* dataSet) {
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
  ForgetKeyValues(recNo);

  // Records whose key changed place move in their lists and chains.
  bool moved = false;
  for (int j = 0; j < indexCount; ++j) {
    TPositionList& list = lists_[size_t(j) + 1];
    const int o = PositionInList(j + 1, recNo);
    const TRecordPosition record = list[size_t(o)];
    list.erase(list.begin() + o);
    OrderErase(j, o);
    int side;
    const int d = InsertPositionFor(fields, j, side);
    if (d == o) {
      list.insert(list.begin() + o, record);
      OrderInsert(j, o, recNo, fixedPart);
      continue;
    }
    if (callback) callback(dataSet, j, o, d < o ? d : d + 1);
    moved = true;
    if (UnlinkEntry(j, recNo, wsUnlink)) WriteHead(j, wsUnlink);
    if (LinkEntryAt(j, recNo, d, wsOwnLink, wsLinks)) WriteHead(j, wsLinks);
    list.insert(list.begin() + d, record);
    OrderInsert(j, d, recNo, fixedPart);
  }
  if (moved) {
    uint8_t mark[8];
    StoreInt32(mark, recNo);
    StoreInt32(mark + 4, ~recNo);
    fileIO_.WriteBuffer(mark, int64_t(fileIO_.TableDirectory().TablePos(tableIndex_)) + kThRelinkRecord, 8, wsIntent);
    fileIO_.WriteTableHeader(tableIndex_, header_, wsEnd);
  }
  // Once the fixed part is in the file the change is made: a later write
  // that fails (a chain's link, the header that clears the relink mark)
  // is finished from the mark when the table loads again, which the next
  // lock does, so the Post reports success.
  if (!fileIO_.IssueWrites(true)) stale_ = true;
}

bool TTomeTableIO::SameStoredBytes(const TBlobDescriptor& old, TMemoryStream& stored) {
  if (old.AreaSize == 0 || old.DataSize != stored.Size()) return false;
  std::vector<uint8_t> bytes(static_cast<size_t>(old.DataSize));
  fileIO_.ReadStored(bytes.data(), old.DataPos, old.DataSize);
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
  fileIO_.CollectWrites();
  try {
    WriteRepairs();
    BumpChangeStamp();
    fileIO_.MarkRecordDeleted(RecordTabItemPos(recNo));
    fileIO_.IssueWrites();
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
    OrderErase(int(l) - 1, pos);
  }
  if (naturalListMade_) lists_[0].erase(lists_[0].begin() + NaturalIndexOf(recNo));
  NoteOwnWrite();
  if (flush) fileIO_.Flush();
}

TRecordPosition TTomeTableIO::ReadRecord(TFieldBuffers& fields, const TPositionList& list, int position,
                                         TTomeReadRun* run, int orderIndex) {
  if (run) return ReadRecordInRun(fields, list, position, *run, orderIndex);
  const TRecordPosition record = list.at(size_t(position));
  const int32_t dataPos = record.DataPos;
  TLockScope lock(*this, TLockScope::Read);
  CheckFieldBuffers(fields);
  recordScratch_.resize(size_t(recordSize_));
  fileIO_.ReadStored(recordScratch_.data(), dataPos, recordSize_);
  DecodeRecord(fields, DecodePlan(fields), recordScratch_.data(), dataPos);
  return record;
}

TRecordPosition TTomeTableIO::ReadRecordInRun(TFieldBuffers& fields, const TPositionList& list, int position,
                                              TTomeReadRun& run, int orderIndex) {
  const TRecordPosition record = list.at(size_t(position));
  const int offset = position - run.first_;
  const bool held = run.generation_ == generation_ && offset >= 0 && offset < run.count_ &&
                    run.records_[size_t(offset)].DataPos == record.DataPos &&
                    run.records_[size_t(offset)].RecNo == record.RecNo;
  if (!held) {
    const int count = int(list.size());
    const bool backward = position < run.lastPosition_;
    // A run that goes on from the last one (a walk) reads twice as many
    // records as it, up to kReadRunRecords; any other read (a Locate, a
    // jump) starts again with a few, which is all that one record needs.
    const bool follows = run.count_ > 0 && position == (backward ? run.first_ - 1 : run.first_ + run.count_);
    run.length_ = follows ? std::min(kReadRunRecords, 2 * run.length_) : kFirstRunRecords;
    const int first = backward ? std::max(0, position - run.length_ + 1) : position;
    const int n = std::min(run.length_, count - first);
    run.records_.clear();
    for (auto it = list.begin() + first; int(run.records_.size()) < n; ++it) run.records_.push_back(*it);
    run.count_ = 0;
    {
      TLockScope lock(*this, TLockScope::Read);
      ReadBatch(run.records_, int64_t(kReadRunRecords) * recordSize_ * 4, run.bytes_, run.offsets_);
    }
    run.first_ = first;
    run.count_ = n;
    run.generation_ = generation_;
  }
  run.lastPosition_ = position;
  CheckFieldBuffers(fields);
  DecodePlan(fields, planScratch_);
  DecodeRecord(fields, planScratch_, run.bytes_.data() + run.offsets_[size_t(position - run.first_)], record.DataPos);
  if (orderIndex >= 0 && orderIndex < indexDefs_.Count()) CheckOrderInRun(orderIndex, run, position - run.first_);
  return record;
}

int TTomeTableIO::CompareFixedKeys(int index, const uint8_t* a, const uint8_t* b, bool gathered) const {
  const TTomeIndexDef* def = indexDefs_.Items(index);
  const bool caseInsensitive = HasOption(def->Options, tiCaseInsensitive);
  size_t next = 0;
  for (const int field : def->FieldIdxes) {
    const TTomeFieldDef* fieldDef = fieldDefs_.Items(field);
    const size_t width = size_t(StoredFieldWidth(fieldDef->FieldType, fieldDef->DataSize));
    const size_t offset = gathered ? next : size_t(fieldOffsets_[size_t(field)]);
    next += width;
    const int c = CompareValues({a + offset, width}, {b + offset, width}, false, caseInsensitive,
                                fieldDef->FieldType);
    if (c != 0) return HasOption(def->Options, tiDescending) ? -c : c;
  }
  return 0;
}

// The run holds the neighbours' fixed parts: a key out of place beside them
// costs two comparisons to see. A data set's list that another writer's
// change has made stale is out of place too, until the data set refreshes;
// so only the index's own list, from the file's chain, decides.
void TTomeTableIO::CheckOrderInRun(int index, const TTomeReadRun& run, int offset) {
  if (KeyOrderWidth(index) == 0) return;  // keys that are decoded first
  const uint8_t* self = run.bytes_.data() + run.offsets_[size_t(offset)];
  for (const int other : {offset - 1, offset + 1}) {
    if (other < 0 || other >= run.count_) continue;
    const uint8_t* them = run.bytes_.data() + run.offsets_[size_t(other)];
    const int c = other < offset ? CompareFixedKeys(index, them, self) : CompareFixedKeys(index, self, them);
    if (c > 0) CheckOrderInChain(index, run.records_[size_t(offset)].RecNo);
  }
}

void TTomeTableIO::CheckOrderInChain(int index, int32_t recNo) {
  TLockScope lock(*this, TLockScope::Read);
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

void TTomeTableIO::ScanRecords(TFieldBuffers& fields, const TPositionList& list,
                               const std::function<void(int position, const TRecordPosition& record)>& each) {
  // Short enough that other writers hardly wait for a batch.
  constexpr int kBatchRecords = 4096;
  // A batch whose records lie within this many bytes (natural order: the
  // records with the record tab chunks between them) is read in one piece;
  // scattered ones (index order) go through the read cache one by one.
  constexpr int64_t kMaxSpanBytes = int64_t(1) << 20;
  const int count = int(list.size());
  std::vector<TRecordPosition> records;  // the batch's entries, taken from the list once
  std::vector<uint8_t> batch;
  std::vector<size_t> offsets;
  std::vector<TDecodeStep> plan;
  auto next = list.begin();
  for (int first = 0; first < count; first += kBatchRecords) {
    const int n = std::min(kBatchRecords, count - first);
    records.clear();
    for (int k = 0; k < n; ++k, ++next) records.push_back(*next);
    {
      TLockScope lock(*this, TLockScope::Read);
      CheckFieldBuffers(fields);
      plan = DecodePlan(fields);
      ReadBatch(records, kMaxSpanBytes, batch, offsets);
    }
    for (int k = 0; k < n; ++k) {
      const TRecordPosition& record = records[size_t(k)];
      DecodeRecord(fields, plan, batch.data() + offsets[size_t(k)], record.DataPos);
      each(first + k, record);
    }
  }
}

void TTomeTableIO::ReadBatch(const std::vector<TRecordPosition>& records, int64_t maxSpan,
                             std::vector<uint8_t>& batch, std::vector<size_t>& offsets) {
  const size_t n = records.size();
  offsets.resize(n);
  int64_t low = std::numeric_limits<int64_t>::max(), high = 0;
  for (const TRecordPosition& record : records) {
    low = std::min<int64_t>(low, record.DataPos);
    high = std::max<int64_t>(high, int64_t(record.DataPos) + recordSize_);
  }
  if (high - low <= maxSpan) {
    batch.resize(size_t(high - low));
    ReadSpan(records, low, high, batch);
    for (size_t k = 0; k < n; ++k) offsets[k] = size_t(records[k].DataPos - low);
    return;
  }
  batch.resize(n * size_t(recordSize_));
  for (size_t k = 0; k < n; ++k) {
    offsets[k] = k * size_t(recordSize_);
    fileIO_.ReadStored(batch.data() + offsets[k], records[k].DataPos, recordSize_);
  }
}

void TTomeTableIO::ReadSpan(const std::vector<TRecordPosition>& records, int64_t low, int64_t high,
                            std::vector<uint8_t>& batch) {
  // A gap this long costs more to copy than a further read.
  constexpr int64_t kMinSkippedGap = 4096;
  auto read = [&](int64_t from, int64_t to) { fileIO_.ReadBuffer(batch.data() + (from - low), from, to - from); };
  const auto byPosition = [](const TRecordPosition& a, const TRecordPosition& b) { return a.DataPos < b.DataPos; };
  if (!std::is_sorted(records.begin(), records.end(), byPosition)) {
    read(low, high);
    return;
  }
  int64_t runStart = low, runEnd = low;
  for (const TRecordPosition& record : records) {
    if (record.DataPos - runEnd >= kMinSkippedGap) {
      read(runStart, runEnd);
      runStart = record.DataPos;
    }
    runEnd = std::max<int64_t>(runEnd, int64_t(record.DataPos) + recordSize_);
  }
  read(runStart, runEnd);
}

std::vector<TTomeTableIO::TDecodeStep> TTomeTableIO::DecodePlan(TFieldBuffers& fields) const {
  std::vector<TDecodeStep> plan;
  DecodePlan(fields, plan);
  return plan;
}

void TTomeTableIO::DecodePlan(TFieldBuffers& fields, std::vector<TDecodeStep>& plan) const {
  plan.clear();
  for (int f = 0; f < fields.Count(); ++f) {
    TFieldBufferItem& item = fields.Items(f);
    if (!item.Active()) continue;
    const bool blob = item.IsBlob();
    uint8_t* target = blob ? nullptr : static_cast<uint8_t*>(const_cast<void*>(item.ValueRef()));
    const TFieldShape& shape = fieldShapes_.at(size_t(f));
    plan.push_back({f, fieldOffsets_[size_t(f)], target, item.FieldSize(), blob, shape.Encrypted,
                    blob && shape.Compressed});
  }
}

void TTomeTableIO::DecodeRecord(TFieldBuffers& fields, const std::vector<TDecodeStep>& plan,
                                const uint8_t* fixedPart, int32_t dataPos) {
  for (const TDecodeStep& step : plan) {
    if (!step.Blob) {
      // A plain value is stored as the record buffer holds it.
      if (step.Encrypted)
        fileIO_.DecodeFieldBuffer(fixedPart + step.Offset, step.Target, true, step.Size);
      else
        std::memcpy(step.Target, fixedPart + step.Offset, size_t(step.Size));
      continue;
    }
    TFieldBufferItem& item = fields.Items(step.Field);
    const int32_t valuePos = dataPos + step.Offset;
    if (auto* deferred = dynamic_cast<TTomeDeferredBlob*>(item.Stream())) {
      deferred->SetLoadInfo(valuePos, step.Encrypted, step.Compressed);
    } else {
      TLockScope lock(*this, TLockScope::Read);
      fileIO_.ReadFieldValue(*item.Stream(), valuePos, step.Compressed, step.Encrypted, true, kBlobDescriptorSize,
                             fieldDefs_.Items(step.Field)->Name(), tableName_);
    }
  }
}
