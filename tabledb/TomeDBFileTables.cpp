// Loading a table and keeping its record and index lists: the header and
// schema, the lists read (the natural one made when first asked for) and
// repaired when a writer was cut off, the file lock, and what another
// writer appended. Key searches are in TomeDBFileTablesKeys.cpp, writes and
// reads in TomeDBFileTablesWrite.cpp.
#include "tabledb/TomeDBFileTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <numeric>
#include <stdexcept>

#include "platform/Assert.h"
#include "platform/Errors.h"
#include "tabledb/TomeDBBasics.h"
#include "tabledb/TomeDBExpr.h"
#include "tabledb/TomeDBFileTablesShared.h"

using namespace tome_tables;

namespace {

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

}  // namespace

// The records other writers appended between two of our turns lie side by
// side in each tab, and a table's tab chunks are made together, a record
// apart: the record tab items and index entries of a turn's new records
// (and the entry before them, which links the first) lie within some
// kilobytes and are read at once, where a read each cost a system call.
class TTomeTableIO::TGatheredReads {
 public:
  void Want(int64_t position, int64_t count) { wanted_.push_back({position, position + count}); }
  // Items from..count-1 of a tab whose chunks are known.
  void WantTabItems(const TIntegerAry& chunks, int32_t from, int32_t count, int32_t itemSize) {
    ForEachChunkPart(chunks, from, count, itemSize, [&](int32_t, int64_t position, int64_t bytes) {
      Want(position, bytes);
    });
  }
  // Reads what is wanted: stretches less than kLongestGap apart in one read.
  void Read(TTomeDBFileIO& fileIO) {
    std::sort(wanted_.begin(), wanted_.end());
    for (size_t k = 0; k < wanted_.size();) {
      const int64_t from = wanted_[k].first;
      int64_t to = wanted_[k].second;
      for (++k; k < wanted_.size() && wanted_[k].first - to <= kLongestGap; ++k) to = std::max(to, wanted_[k].second);
      TPiece& piece = pieces_.emplace_back(TPiece{from, std::vector<uint8_t>(size_t(to - from))});
      fileIO.ReadBuffer(piece.Bytes.data(), from, to - from);
    }
    wanted_.clear();
  }
  // The bytes at position, nullptr when no read covered all of them.
  const uint8_t* Find(int64_t position, int64_t count) const {
    for (const TPiece& piece : pieces_)
      if (position >= piece.From && position + count <= piece.From + int64_t(piece.Bytes.size()))
        return piece.Bytes.data() + (position - piece.From);
    return nullptr;
  }
  // Items from..count-1 of a tab, as WantTabItems asked for them.
  std::vector<uint8_t> TabItems(const TIntegerAry& chunks, int32_t from, int32_t count, int32_t itemSize) const {
    std::vector<uint8_t> items(size_t(count - from) * size_t(itemSize));
    ForEachChunkPart(chunks, from, count, itemSize, [&](int32_t first, int64_t position, int64_t bytes) {
      const uint8_t* read = Find(position, bytes);
      if (!read) DatabaseError("General error");
      std::memcpy(items.data() + size_t(first - from) * size_t(itemSize), read, size_t(bytes));
    });
    return items;
  }

 private:
  // A gap this long costs more to read through than a further read.
  static constexpr int64_t kLongestGap = 16 * 1024;
  struct TPiece {
    int64_t From;
    std::vector<uint8_t> Bytes;
  };
  // Calls each(first item, position, bytes) for the items of each chunk.
  template <class Each>
  static void ForEachChunkPart(const TIntegerAry& chunks, int32_t from, int32_t count, int32_t itemSize, Each each) {
    for (int32_t r = from; r < count;) {
      const int32_t end = std::min(count, (r / kTabChunkItems + 1) * kTabChunkItems);
      each(r, TabItemPos(chunks, r, itemSize), int64_t(end - r) * itemSize);
      r = end;
    }
  }
  std::vector<std::pair<int64_t, int64_t>> wanted_;
  std::vector<TPiece> pieces_;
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
  TTomeDBFileLock lock(fileIO_);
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
    LoadIndexLists();
  } catch (...) {
    Unload();
    throw;
  }
}

void TTomeTableIO::Unload() {
  // A table loaded again checks the header its first write reads.
  lockedHeaderChecked_ = false;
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
  listRanks_.clear();
  naturalListMade_ = false;
  indexListLoaded_.clear();
  recordSize_ = 0;
  autoIncField_ = -1;
  tableIndex_ = -1;
}

void TTomeTableIO::LoadSchema(const TTomeTableHeader& header) {
  const int fields = header.FieldCount(), indexes = header.IndexCount();
  ++schemaStamp_;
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
    fieldShapes_.push_back({def->FieldType, StoredFieldWidth(def->FieldType, def->DataSize),
                            TFieldBufferItem::IsBlobType(def->FieldType), IsFieldEncrypted(f), IsFieldCompressed(f)});
  }
  indexDefs_.Clear();
  for (int j = 0; j < indexes; ++j) {
    const TTomeIndexItem item = header.Index(j);
    TTomeIndexDef* def = indexDefs_.Add();
    def->SetName(item.Name);
    def->SetOptions(item.Options);
    def->FieldIdxes = item.KeyFields;
  }
  // Every record a walk reads is checked against its neighbour by these.
  gatheredKeyWidths_.clear();
  keyShapes_.clear();
  for (int j = 0; j < indexes; ++j) {
    const TTomeIndexDef* def = indexDefs_.Items(j);
    TKeyShape& key = keyShapes_.emplace_back(
        TKeyShape{{}, HasOption(def->Options(), tiCaseInsensitive), HasOption(def->Options(), tiDescending)});
    for (const int field : def->FieldIdxes) {
      const TFieldShape& shape = fieldShapes_.at(size_t(field));
      key.Parts.push_back({size_t(fieldOffsets_.at(size_t(field))), size_t(shape.Width), shape.Type, field});
    }
    size_t width = 0;
    for (const int field : indexDefs_.Items(j)->FieldIdxes) {
      const TFieldShape& shape = fieldShapes_.at(size_t(field));
      if (shape.Blob || shape.Encrypted) {
        width = 0;
        break;
      }
      width += size_t(shape.Width);
    }
    gatheredKeyWidths_.push_back(width);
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
  listRanks_.assign(size_t(indexes), {});
  naturalListMade_ = false;
  indexTabChunks_.assign(size_t(indexes), {});
  indexLinks_.assign(size_t(indexes), {});
  indexListLoaded_.assign(size_t(indexes), false);
  linksInOrder_.assign(size_t(indexes), false);
}

// A trimmed table's header counts the records before the dropped one,
// which entries and heads may still point to.
void TTomeTableIO::LoadIndexList(int index) {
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
  TLockScope lock(*this, TLockScope::Refresh);
  RefreshLocked();
  ReadIndexOrder(index);
}

void TTomeTableIO::ReadIndexOrder(int index) {
  if (indexListLoaded_.at(size_t(index))) return;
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
    for (int j = 0; j < int(indexListLoaded_.size()); ++j) ReadIndexOrder(j);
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
  // Chunks of records appended one after another, none deleted (most of a
  // table), go in as runs, not record by record.
  for (size_t start = 0, c = 0; start < recordTab_.size(); start += kTabChunkItems, ++c) {
    const size_t end = std::min(recordTab_.size(), start + kTabChunkItems);
    int32_t first, second;
    int64_t step;
    if (recordTab_.UndeletedRun(c, first, second, step)) {
      run.Flush();
      if (int64_t(second) - first == step) {
        natural.AppendRun({first, int32_t(start)}, step, end - start);
      } else {
        // Not push_back: that would spell out the run the last block holds.
        const TRecordPosition head{first, int32_t(start)};
        natural.append(&head, 1);
        natural.AppendRun({second, int32_t(start) + 1}, step, end - start - 1);
      }
      continue;
    }
    for (size_t k = start; k < end; ++k)
      if (!recordTab_.Deleted(k)) run.Add({recordTab_.DataPos(k), int32_t(k)});
  }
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
  return CompareRecordWithKey(index, a, KeyValuesOf(index, b));
}

std::vector<String> TTomeTableIO::KeyValuesOf(int index, int32_t recNo) {
  std::vector<String> key;
  TMemoryStream value;
  for (const int32_t field : indexDefs_.Items(index)->FieldIdxes) {
    ReadFieldOfRecord(value, recNo, field);
    const std::span<const uint8_t> bytes = StreamBytes(value);
    key.emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  return key;
}

int TTomeTableIO::CompareRecordWithKey(int index, int32_t recNo, const std::vector<String>& key) {
  const TTomeIndexDef* def = indexDefs_.Items(index);
  const bool caseInsensitive = HasOption(def->Options(), tiCaseInsensitive);
  TMemoryStream value;
  for (size_t k = 0; k < key.size(); ++k) {
    const int32_t field = def->FieldIdxes[k];
    ReadFieldOfRecord(value, recNo, field);
    const std::span<const uint8_t> other(reinterpret_cast<const uint8_t*>(key[k].data()), key[k].size());
    const int c = CompareValues(StreamBytes(value), other, false, caseInsensitive, fieldDefs_.Items(field)->FieldType);
    if (c != 0) return HasOption(def->Options(), tiDescending) ? -c : c;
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

namespace {

// The records whose number is a multiple of kChainPiece, and the head, cut
// a chain into pieces; kChainWalkers pieces are walked side by side, so
// that the links of several records are on their way from memory at once
// where a walk of the whole chain waits for each.
constexpr int32_t kChainPiece = 64;
constexpr size_t kChainWalkers = 16;

// Walks every piece that starts at a cut for which walk(cut) is true, side
// by side: step(cut, link, steps) for each record after the cut (false
// stops the walk) and end(cut, link, steps) at the next cut or the end
// (-1); isCut(link) tells the cuts.
template <class Walk, class IsCut, class Step, class End>
bool WalkPieces(const TIndexLinks& links, const std::vector<int32_t>& cuts, Walk walk, IsCut isCut, Step step,
                End end) {
  struct TWalker {
    size_t cut;
    int32_t at, steps;
  };
  std::vector<TWalker> walkers;
  size_t next = 0;
  const auto start = [&](TWalker& w) {
    while (next < cuts.size() && !walk(next)) ++next;
    if (next == cuts.size()) return false;
    w = {next, cuts[next], 0};
    ++next;
    return true;
  };
  for (TWalker w{}; walkers.size() < kChainWalkers && start(w);) walkers.push_back(w);
  while (!walkers.empty()) {
    for (size_t i = 0; i < walkers.size();) {
      TWalker& w = walkers[i];
      const int32_t link = links[size_t(w.at)];
      if (link == -1 || isCut(link)) {
        if (!end(w.cut, link, w.steps)) return false;
        if (!start(w)) {
          walkers[i] = walkers.back();
          walkers.pop_back();
        }
        continue;
      }
      if (!step(w.cut, link, w.steps)) return false;
      w.at = link;
      ++w.steps;
      ++i;
    }
  }
  return true;
}

// The records in the order of the chain from head through links, when it
// visits each of the records but without once and ends there; false
// otherwise, when the walk one link at a time finds and names the fault.
bool ChainOrder(const TIndexLinks& links, int32_t head, int32_t records, int32_t without,
                std::vector<int32_t>& order) {
  const int32_t count = records - (without >= 0 ? 1 : 0);
  if (int32_t(links.size()) < records || head < 0 || head >= records || head == without) return false;
  // cuts[c]: the record of cut c; the head is the last when it is not a
  // multiple.
  std::vector<int32_t> cuts;
  for (int32_t k = 0; k < records; k += kChainPiece) cuts.push_back(k);
  const bool headApart = head % kChainPiece != 0;
  if (headApart) cuts.push_back(head);
  const auto isCut = [&](int32_t k) { return k % kChainPiece == 0 || k == head; };
  const auto cutOf = [&](int32_t k) { return k % kChainPiece == 0 ? size_t(k / kChainPiece) : cuts.size() - 1; };
  std::vector<int32_t> nextCut(cuts.size(), -1), lengths(cuts.size(), 0), ranks(cuts.size(), -1);
  std::vector<bool> seen(size_t(records), false);
  // The pieces: where each leads and how long it is; a record met twice,
  // out of range or left out ends the attempt.
  const bool walked = WalkPieces(
      links, cuts, [&](size_t c) { return cuts[c] != without; }, isCut,
      [&](size_t, int32_t link, int32_t) {
        if (link < 0 || link >= records || link == without || seen[size_t(link)]) return false;
        seen[size_t(link)] = true;
        return true;
      },
      [&](size_t c, int32_t link, int32_t steps) {
        if (link != -1 && (link < 0 || link >= records || link == without)) return false;
        nextCut[c] = link;
        lengths[c] = steps;
        return true;
      });
  if (!walked) return false;
  // The pieces joined from the head: each cut once, count records in all.
  int32_t rank = 0;
  for (int32_t k = head; k != -1; k = nextCut[cutOf(k)]) {
    const size_t c = cutOf(k);
    if (ranks[c] >= 0 || rank + 1 + lengths[c] > count) return false;
    ranks[c] = rank;
    rank += 1 + lengths[c];
  }
  if (rank != count) return false;
  order.assign(size_t(count), -1);
  return WalkPieces(
      links, cuts,
      [&](size_t c) {
        if (ranks[c] < 0) return false;
        order[size_t(ranks[c])] = cuts[c];
        return true;
      },
      isCut,
      [&](size_t c, int32_t link, int32_t steps) {
        order[size_t(ranks[c] + 1 + steps)] = link;
        return true;
      },
      [](size_t, int32_t, int32_t) { return true; });
}

}  // namespace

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
  TPositionRun run(list);
  if (std::vector<int32_t> order; ChainOrder(links, header_.Head(index), int32_t(recordTab_.size()), without, order)) {
    for (const int32_t k : order)
      if (!recordTab_.Deleted(size_t(k))) run.Add({recordTab_.DataPos(size_t(k)), k});
    run.Flush();
    return;
  }
  // A chain that visits a record twice goes round for ever, so a chain that
  // ends within count steps visits count different records: every one.
  int32_t steps = 0;
  int32_t k = header_.Head(index);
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

void TTomeTableIO::EnterLock(bool header) {
  if (lockDepth_ == 0) {
    fileIO_.Lock();
    lockThread_ = std::this_thread::get_id();
    headerLocked_ = false;
  }
  ++lockDepth_;
  if (!header || headerLocked_) return;
  try {
    ReadLockedHeader();
  } catch (...) {
    LeaveLock();
    throw;
  }
  headerLocked_ = true;
}

void TTomeTableIO::ReadLockedHeader() {
  if (lockedHeaderChecked_) {
    fileIO_.ReadTableCounters(tableIndex_, lockedHeader_);
    return;
  }
  fileIO_.ReadTableHeader(tableIndex_, lockedHeader_);
  lockedHeaderChecked_ = true;
}

void TTomeTableIO::LeaveLock() {
  if (--lockDepth_ > 0) return;
  headerLocked_ = false;
  fileIO_.Unlock();
}

void TTomeTableIO::NoteOwnWrite() {
  lockedHeader_ = header_;
  fileHeader_ = header_;
  trimmed_ = false;
  repairs_.clear();
}

void TTomeTableIO::Refresh() {
  TLockScope lock(*this, TLockScope::Refresh);
  RefreshLocked();
}

void TTomeTableIO::RefreshLocked() {
  TTomeTableHeader& fresh = lockedHeader_;
  if (!stale_ && fresh.Image == fileHeader_.Image) return;
  // Writers side by side each append between two of our writes: reading
  // only their records keeps a turn's cost from growing with the table.
  if (!stale_ && !trimmed_ && repairs_.empty() && fileHeader_.OnlyAppendedTo(fresh)) {
    try {
      if (TakeAppended(fresh)) return;
    } catch (const EDatabaseError&) {
    }
  }
  // More than appends: the table loads again, from its whole header.
  fileIO_.ReadTableHeader(tableIndex_, fresh);
  // A file written anew by another program may hold another table here.
  if (!AnsiSameText(fresh.Name(), tableName_)) DatabaseErrorFmt("Table '%s' not found", {tableName_});
  // The definitions stay (data sets hold them) unless the schema changed.
  if (!SameSchema(fresh, header_)) LoadSchema(fresh);
  LoadContents(fresh);
  LoadIndexLists();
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

bool TTomeTableIO::AppendedEntries(int index, const TTomeTableHeader& fresh, const TIntegerAry& chunks,
                                   const TGatheredReads& reads, TIndexLinks& next) {
  const int32_t from = fileHeader_.RecordCount(), count = fresh.RecordCount();
  const std::vector<uint8_t> raw = reads.TabItems(chunks, from, count, kIndexTabEntrySize);
  for (int32_t r = from; r < count; ++r) {
    const TIndexTabItems entry = LoadIndexTabItem(raw.data() + size_t(r - from) * kIndexTabEntrySize);
    if (entry.RecNo != r || entry.Next < -1 || entry.Next >= count) return false;
    next.push_back(entry.Next);
  }
  return true;
}

// What taking in appended records reads and checks before anything
// changes: the new records are From..Count-1.
struct TTomeTableIO::TAppended {
  TAppended(int32_t from, int32_t count) : From(from), Count(count) {}
  int32_t From, Count;
  TIntegerAry RecordChunks;            // the record tab's chunks, followed to Count
  std::vector<TIntegerAry> Chunks;     // by index: the tab's chunks (of the loaded indexes)
  TGatheredReads Reads;
  std::vector<int32_t> DataPositions;  // of the new records' fixed parts
  std::vector<TIndexLinks> Next;       // by index: the new records' links (of the loaded indexes)
};

bool TTomeTableIO::TakeAppended(const TTomeTableHeader& fresh) {
  TAppended a(fileHeader_.RecordCount(), fresh.RecordCount());
  // Everything is read and checked before anything changes.
  if (!ReadAppended(fresh, a)) return false;
  const std::vector<bool> staysInOrder = ChainsStayInOrder(a);
  const TTomeTableHeader old = fileHeader_;

  ++generation_;
  header_ = fresh;
  fileHeader_ = fresh;
  recordTabChunks_ = a.RecordChunks;
  TakeAppendedRecords(a);
  for (int j = 0; j < indexDefs_.Count(); ++j) {
    if (!indexListLoaded_[size_t(j)]) continue;
    indexTabChunks_[size_t(j)] = a.Chunks[size_t(j)];
    if (!PlaceAppendedChain(j, a, staysInOrder[size_t(j)], old.Head(j), fresh)) return false;
  }
  return true;
}

bool TTomeTableIO::ReadAppended(const TTomeTableHeader& fresh, TAppended& a) {
  const int32_t from = a.From, count = a.Count;
  const int indexes = indexDefs_.Count();
  if (int32_t(recordTab_.size()) != from) return false;
  a.RecordChunks = recordTabChunks_;
  if (!FollowChunks(a.RecordChunks, count, kRecordTabChunkSize)) return false;
  a.Chunks.resize(size_t(indexes));
  a.Reads.WantTabItems(a.RecordChunks, from, count, kRecordTabItemSize);
  for (int j = 0; j < indexes; ++j) {
    if (!indexListLoaded_[size_t(j)]) continue;
    TIntegerAry& indexChunks = a.Chunks[size_t(j)];
    indexChunks = indexTabChunks_[size_t(j)];
    if (!FollowChunks(indexChunks, count, kIndexTabChunkSize)) return false;
    a.Reads.WantTabItems(indexChunks, from - (from > 0 ? 1 : 0), count, kIndexTabEntrySize);
  }
  a.Reads.Read(fileIO_);
  const std::vector<uint8_t> raw = a.Reads.TabItems(a.RecordChunks, from, count, kRecordTabItemSize);
  for (int32_t r = from; r < count; ++r) {
    const TRecordTabItems item = LoadRecordTabItem(raw.data() + size_t(r - from) * kRecordTabItemSize);
    if (item.Deleted != 0 || item.DataPos < kFirstDataPos || int64_t(item.DataPos) + recordSize_ > fileIO_.FileSize())
      return false;
    a.DataPositions.push_back(item.DataPos);
  }
  a.Next.resize(size_t(indexes));
  for (int j = 0; j < indexes; ++j)
    if (indexListLoaded_[size_t(j)] && !AppendedEntries(j, fresh, a.Chunks[size_t(j)], a.Reads, a.Next[size_t(j)]))
      return false;
  return true;
}

// A chain in record order stays so when the new records follow the last
// one in their order; else its links are made before the tab grows.
std::vector<bool> TTomeTableIO::ChainsStayInOrder(const TAppended& a) {
  std::vector<bool> staysInOrder(size_t(indexDefs_.Count()), false);
  for (int j = 0; j < indexDefs_.Count(); ++j) {
    if (!indexListLoaded_[size_t(j)] || !linksInOrder_[size_t(j)]) continue;
    bool inOrder = true;
    for (int32_t r = a.From; r < a.Count && inOrder; ++r)
      inOrder = a.Next[size_t(j)][size_t(r - a.From)] == (r + 1 < a.Count ? r + 1 : -1);
    staysInOrder[size_t(j)] = inOrder;
    if (!inOrder) MakeInOrderLinks(j);
  }
  return staysInOrder;
}

// The new records join the record tab and the natural order.
void TTomeTableIO::TakeAppendedRecords(const TAppended& a) {
  for (int32_t r = a.From; r < a.Count; ++r) {
    const int32_t dataPos = a.DataPositions[size_t(r - a.From)];
    recordTab_.push_back(dataPos, false);
    if (naturalListMade_) lists_[0].push_back({dataPos, r});
  }
}

// A chain that stays in record order takes the new records as one run at
// its end. In another, the runs of new records each start at a record that
// no new one links to and end at one that links to an old record (or ends
// the chain), which the run is placed before.
bool TTomeTableIO::PlaceAppendedChain(int index, const TAppended& a, bool staysInOrder, int32_t oldHead,
                                      const TTomeTableHeader& fresh) {
  const int32_t from = a.From, count = a.Count;
  std::vector<TPlacedRun> placedRuns;
  if (staysInOrder) {
    std::vector<int32_t> run(size_t(count - from));
    std::iota(run.begin(), run.end(), from);
    const int place = LocateAppendedRun(index, run, -1, oldHead, fresh, from, a.Reads);
    if (place < 0) return false;
    placedRuns.push_back({size_t(place), std::move(run)});
    return InsertAppendedRuns(index, placedRuns);
  }
  const TIndexLinks& links = a.Next[size_t(index)];
  std::vector<int32_t> before(size_t(count - from), -1);
  for (int32_t r = from; r < count; ++r) {
    const int32_t n = links[size_t(r - from)];
    if (n >= from) {
      if (before[size_t(n - from)] >= 0) return false;
      before[size_t(n - from)] = r;
    }
  }
  TIndexLinks& kept = indexLinks_[size_t(index)];
  kept.insert(kept.end(), links.begin(), links.end());
  // Each run's place is found in the list as it stands; the runs go in
  // once every one is found and checked.
  listRanks_[size_t(index)].Prepare(lists_[size_t(index) + 1], size_t(count - from));
  int32_t placed = 0;
  for (int32_t r = from; r < count; ++r) {
    if (before[size_t(r - from)] >= 0) continue;
    std::vector<int32_t> run{r};
    while (run.size() <= size_t(count - from) && links[size_t(run.back() - from)] >= from)
      run.push_back(links[size_t(run.back() - from)]);
    if (run.size() > size_t(count - from)) return false;
    placed += int32_t(run.size());
    const int place = LocateAppendedRun(index, run, links[size_t(run.back() - from)], oldHead, fresh, from, a.Reads);
    if (place < 0) return false;
    placedRuns.push_back({size_t(place), std::move(run)});
  }
  if (placed != count - from) return false;  // a cycle among the new records
  return InsertAppendedRuns(index, placedRuns);
}

int TTomeTableIO::LocateAppendedRun(int index, const std::vector<int32_t>& run, int32_t following, int32_t oldHead,
                                    const TTomeTableHeader& fresh, int32_t oldCount, const TGatheredReads& reads) {
  TPositionList& list = lists_[size_t(index) + 1];
  const bool inOrder = linksInOrder_[size_t(index)];
  TIndexLinks& links = indexLinks_[size_t(index)];
  const auto oldNext = [&](int32_t k) { return inOrder ? (k + 1 < oldCount ? k + 1 : -1) : links[size_t(k)]; };
  // Longer runs of deleted records than this are left to a whole load of
  // the table.
  constexpr int kLongestDeletedRun = 64;
  // The chain may go on through deleted records, which no list holds: the
  // run goes before the first record after them.
  int32_t listed = following;
  for (int steps = 0; listed >= 0 && recordTab_.Deleted(size_t(listed)); ++steps) {
    if (listed >= oldCount || steps > kLongestDeletedRun) return -1;
    listed = oldNext(listed);
  }
  // Its place: that record's, or the end.
  size_t place = list.size();
  if (listed >= 0) {
    const int at = listRanks_[size_t(index)].PositionOf(list, listed);
    if (at < 0 || size_t(at) >= list.size() || list[size_t(at)].RecNo != listed) return -1;
    place = size_t(at);
  }
  // The chain's record before the run: the list's one before that place,
  // or deleted records after it, which no list holds; its entry in the
  // file must link the run's first record. A writer cut off between its
  // table header and the links that follow it leaves its record, the last
  // one, unlinked; each writer after it takes that record in (and mends
  // its link) before adding its own, so the links of the records before
  // the last are as their writers finished them. Their entries are
  // checked where the tabs' read brought them, the last record's always:
  // a read for each other writer's record made a turn's reads grow with
  // the writers.
  int32_t before = place == 0 ? -1 : list[place - 1].RecNo;
  for (int steps = 0;; ++steps) {
    const int32_t after = before == -1 ? oldHead : oldNext(before);
    if (after == following) break;
    if (after < 0 || after >= oldCount || steps > kLongestDeletedRun || !recordTab_.Deleted(size_t(after)))
      return -1;
    before = after;
  }
  if (before == -1) {
    if (fresh.Head(index) != run.front()) return -1;
  } else {
    const int64_t position = IndexEntryPos(index, before);
    uint8_t raw[kIndexTabEntrySize];
    const uint8_t* entry = reads.Find(position, kIndexTabEntrySize);
    const bool holdsLast = std::find(run.begin(), run.end(), fresh.RecordCount() - 1) != run.end();
    if (!entry && holdsLast) {
      fileIO_.ReadBuffer(raw, position, kIndexTabEntrySize);
      entry = raw;
    }
    if (entry && LoadIndexTabItem(entry).Next != run.front()) return -1;
    if (!inOrder) links[size_t(before)] = run.front();
  }
  return int(place);
}

// Two runs before one record (deleted records between them in the chain)
// are left to a whole load of the table, which orders them by the chain.
// Few runs go in one by one from the last place back, so that the places
// before stay as they were; many make the list anew in one pass, where
// each insert moved a block's positions.
bool TTomeTableIO::InsertAppendedRuns(int index, std::vector<TPlacedRun>& runs) {
  std::sort(runs.begin(), runs.end(), [](const TPlacedRun& x, const TPlacedRun& y) { return x.Place < y.Place; });
  for (size_t i = 1; i < runs.size(); ++i)
    if (runs[i].Place == runs[i - 1].Place) return false;
  TPositionList& list = lists_[size_t(index) + 1];
  const auto position = [&](int32_t r) { return TRecordPosition{recordTab_.DataPos(size_t(r)), r}; };
  if (runs.size() * kTabChunkItems / 16 < list.size()) {
    for (auto placed = runs.rbegin(); placed != runs.rend(); ++placed)
      for (size_t i = 0; i < placed->Run.size(); ++i)
        listRanks_[size_t(index)].Insert(list, placed->Place + i, position(placed->Run[i]));
    return true;
  }
  TPositionList merged;
  TPositionRun out(merged);
  auto next = runs.begin();
  for (auto it = list.begin();; ++it) {
    for (; next != runs.end() && next->Place == it.Index(); ++next)
      for (const int32_t r : next->Run) out.Add(position(r));
    if (it == list.end()) break;
    out.Add(*it);
  }
  out.Flush();
  list = std::move(merged);
  return true;
}

void TTomeTableIO::TListRanks::Insert(TPositionList& list, size_t at, const TRecordPosition& position) {
  const bool inStep = stamp_ != 0 && list.Stamp() == stamp_;
  list.insert(list.begin() + std::ptrdiff_t(at), position);
  if (!inStep) {
    stamp_ = 0;
    return;
  }
  insertedRecNos_.push_back(position.RecNo);
  insertedAt_.push_back(int32_t(at));
  stamp_ = list.Stamp();
}

void TTomeTableIO::TListRanks::Prepare(const TPositionList& list, size_t lookups) {
  if (stamp_ != 0 && list.Stamp() == stamp_ && insertedAt_.size() * lookups <= list.size()) return;
  Count(list);
}

void TTomeTableIO::TListRanks::Count(const TPositionList& list) {
  list.TellPositions(counted_);
  insertedRecNos_.clear();
  insertedAt_.clear();
  stamp_ = list.Stamp();
}

// Each insert moves the records at and after its place one on. The
// positions are counted again once the inserts outnumber about twice the
// square root of the list's length, where telling them costs about what
// counting costs spread over them. A record that left the list since it
// was counted keeps its old count: the caller checks the record it finds
// there.
int TTomeTableIO::TListRanks::PositionOf(const TPositionList& list, int32_t recNo) {
  const size_t longest = std::max<size_t>(64, 2 * size_t(std::sqrt(double(list.size()))));
  if (stamp_ == 0 || list.Stamp() != stamp_ || insertedAt_.size() > longest) Count(list);
  int32_t at = recNo >= 0 && size_t(recNo) < counted_.size() ? counted_[size_t(recNo)] : -1;
  for (size_t k = 0; k < insertedAt_.size(); ++k) {
    if (insertedRecNos_[k] == recNo)
      at = insertedAt_[k];
    else
      at += at >= 0 && insertedAt_[k] <= at ? 1 : 0;
  }
  return at;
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
  if (fields.Count() != int(fieldShapes_.size())) ChangedUnderDataSets(String());
  for (int f = 0; f < fields.Count(); ++f) {
    TFieldBufferItem& item = fields.Items(f);
    if (item.Active() && !FitsShape(item, fieldShapes_[size_t(f)])) ChangedUnderDataSets(fieldDefs_.Items(f)->Name());
  }
}
