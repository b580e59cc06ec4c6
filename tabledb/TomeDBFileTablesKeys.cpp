// Key searches: comparing keys with stored records, the sorted key orders
// kept beside the index lists, unique-key checks and list positions.
#include "tabledb/TomeDBFileTables.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <stdexcept>

#include "platform/Errors.h"
#include "tabledb/TomeDBBasics.h"
#include "tabledb/TomeDBExpr.h"
#include "tabledb/TomeDBFileTablesShared.h"

using namespace tome_tables;

int TTomeTableIO::CompareValues(std::span<const uint8_t> key, std::span<const uint8_t> stored, bool partial,
                                bool caseInsensitive, uint8_t fieldType) const {
  return CompareKeyValues(key, stored, fieldType, partial, caseInsensitive);
}

template <class StoredValue>
int TTomeTableIO::CompareKeyWith(TFieldBuffers& key, bool partial, int fieldCount, int index,
                                 StoredValue storedValue) {
  const TTomeIndexDef* def = indexDefs_.Items(index);
  const bool descending = HasOption(def->Options(), tiDescending);
  const bool caseInsensitive = HasOption(def->Options(), tiCaseInsensitive);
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

const uint8_t* TTomeTableIO::StoredKeyValue(int field, int32_t recNo, int32_t width, bool pastCache) {
  const size_t count = recordTab_.size();
  if (size_t(recNo) >= count) throw std::out_of_range("TTomeTableIO::StoredKeyValue");
  if (keyColumns_.size() != size_t(fieldDefs_.Count())) keyColumns_.assign(size_t(fieldDefs_.Count()), {});
  TKeyColumn& column = keyColumns_[size_t(field)];
  if (count * size_t(width) > kMaxKeyColumnBytes) {
    column = {};
    const int64_t dataPos = recordTab_.DataPos(size_t(recNo));
    if (pastCache && recordSize_ <= TTomeDBReadCache::kMaxSpanBytes) {
      // The whole fixed part for no more system calls: the cache keeps it,
      // and the found record's read takes it from there.
      valueScratch_.resize(size_t(recordSize_));
      fileIO_.ReadKeptSpan(valueScratch_.data(), dataPos, recordSize_);
      return valueScratch_.data() + fieldOffsets_[size_t(field)];
    }
    valueScratch_.resize(size_t(width));
    const int64_t position = dataPos + fieldOffsets_[size_t(field)];
    if (pastCache)
      fileIO_.ReadBuffer(valueScratch_.data(), position, width);
    else
      fileIO_.ReadStored(valueScratch_.data(), position, width);
    return valueScratch_.data();
  }
  if (column.known.size() < count) {
    column.known.resize(count, false);
    column.values.resize(count * size_t(width));
  }
  if (!column.known[size_t(recNo)]) ReadNearKeyValues(field, recNo, width, column);
  return column.values.data() + size_t(recNo) * size_t(width);
}

// Records appended one after another lie side by side in the file: the
// last probes of a search in such an order (the primary key's, most often)
// fall on neighbours of the first, whose values the same read brings in:
// the read cache's block that holds the value, which the found record's
// read then finds in the cache.
void TTomeTableIO::ReadNearKeyValues(int field, int32_t recNo, int32_t width, TKeyColumn& column) {
  const int64_t offset = fieldOffsets_[size_t(field)];
  const int64_t at = int64_t(recordTab_.DataPos(size_t(recNo))) + offset;
  const int64_t low = std::max(at / kNearKeyBytes * kNearKeyBytes, at + width - kNearKeyBytes);
  const int64_t high = std::max(low + kNearKeyBytes, at + width);
  // The records on either side whose values lie in [low, high), with the
  // span they take.
  const int32_t count = int32_t(recordTab_.size());
  int64_t from = at, to = at + width;
  const auto take = [&](int32_t r) {
    const int64_t p = int64_t(recordTab_.DataPos(size_t(r))) + offset;
    if (p < low || p + width > high) return false;
    from = std::min(from, p);
    to = std::max(to, p + width);
    return true;
  };
  int32_t first = recNo, last = recNo;
  while (first > 0 && recNo - first < kNearKeyRecords && take(first - 1)) --first;
  while (last + 1 < count && last - recNo < kNearKeyRecords && take(last + 1)) ++last;
  // The load found every record's fixed part inside the file, so the bytes
  // from the first of them to the end of the last are too.
  valueScratch_.resize(size_t(to - from));
  fileIO_.ReadStored(valueScratch_.data(), from, to - from);
  for (int32_t r = first; r <= last; ++r) {
    if (column.known[size_t(r)]) continue;
    const int64_t p = int64_t(recordTab_.DataPos(size_t(r))) + offset;
    std::memcpy(column.values.data() + size_t(r) * size_t(width), valueScratch_.data() + (p - from), size_t(width));
    column.known[size_t(r)] = true;
  }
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
  const bool wholeKey = !partial && (fieldCount == 0 || fieldCount >= int(indexDefs_.Items(index)->FieldIdxes.size()));
  // The first of equal keys only: where a search for any of them ends is
  // where writes place an equal key (SearchIndexOrder).
  if (wholeKey && bound == TBound::First) {
    if (const int p = SearchByKeyOrder(key, list, index, side); p >= 0) return p;
  }
  return SearchPositions(
      list.size(), [&](size_t p) { return CompareKey(key, list[p].RecNo, partial, fieldCount, index); }, side,
      bound);
}

// A search over the index's whole list (a data set's unfiltered copy) finds
// the first of the equal keys in the index's key order with a few reads,
// where a binary search over the list would read a record per probe, or
// keep every key of a large table in memory.
int TTomeTableIO::SearchByKeyOrder(TFieldBuffers& key, const TPositionList& list, int index, int& side) {
  if (!indexListLoaded_.at(size_t(index)) || !list.SameBlocks(lists_[size_t(index) + 1])) return -1;
  TKeyOrder* order = KeyOrderOf(index);
  if (!order) return -1;
  // Keys kept in memory are not read from the file one at a time.
  if (int64_t(order->FirstKeysReadAlone()) * kKeyReadCostBytes >= fileIO_.FileSize() && !KeysKept(index))
    LearnFirstKeys(index, *order);
  bool equal;
  size_t position;
  if (TGatheredComparison gathered{this, index, {}}; GatherSearchKey(key, index, gathered.Key))
    position = order->LowerBound(std::move(gathered), OrderKeyAt(index, *order), equal);
  else
    position = order->LowerBound(TFieldByFieldComparison{this, &key, index}, OrderKeyAt(index, *order), equal);
  if (equal) {
    side = 0;
    return int(position);
  }
  if (position == list.size()) {
    side = 1;
    return int(position) - 1;
  }
  side = -1;
  return int(position);
}

void TTomeTableIO::LearnFirstKeys(int index, TKeyOrder& order) {
  const TPositionList& list = lists_[size_t(index) + 1];
  const auto dataPosAt = [&](size_t position) { return recordTab_.DataPos(size_t(list[position].RecNo)); };
  // The unknown first keys' records by the piece of the file they start
  // in (the order within a piece does not matter), each with its run:
  // placed by counting, where sorting them cost more than the pass.
  std::vector<uint32_t> next(size_t(fileIO_.FileSize() / kLearnPieceBytes) + 2, 0);
  const auto pieceOf = [&](int32_t at) { return std::min(size_t(at / kLearnPieceBytes), next.size() - 2); };
  order.EachUnknownFirst([&](size_t, size_t position) { ++next[pieceOf(dataPosAt(position)) + 1]; });
  for (size_t p = 1; p < next.size(); ++p) next[p] += next[p - 1];
  std::vector<std::pair<int32_t, uint32_t>> records(next.back());
  order.EachUnknownFirst([&](size_t run, size_t position) {
    const int32_t at = dataPosAt(position);
    records[next[pieceOf(at)]++] = {at, uint32_t(run)};
  });
  // next[p] is now where piece p + 1's records begin.
  std::vector<uint8_t> piece;
  size_t first = 0;
  for (const uint32_t end : next) {
    if (first == end) continue;
    int64_t from = records[first].first, last = from;
    for (size_t k = first; k < end; ++k) {
      from = std::min<int64_t>(from, records[k].first);
      last = std::max<int64_t>(last, records[k].first);
    }
    // The load found every record's fixed part inside the file, so the
    // bytes from the first of them to the end of the last are too.
    piece.resize(size_t(last + recordSize_ - from));
    fileIO_.ReadBuffer(piece.data(), from, int64_t(piece.size()));
    for (; first < end; ++first) {
      const uint8_t* fixedPart = piece.data() + (records[first].first - from);
      order.KnowFirst(records[first].second,
                      GatherKey(index, order.KeyWidth(), [&](uint8_t* to, int field, int32_t fieldWidth) {
                        std::memcpy(to, fixedPart + fieldOffsets_[size_t(field)], size_t(fieldWidth));
                      }));
    }
  }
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
std::function<int(const uint8_t*)> TTomeTableIO::StoredKeyComparison(TFieldBuffers& key, int index) {
  // The key gathered once as the order keeps keys: each probe then compares
  // two such keys part by part.
  if (TGatheredComparison gathered{this, index, {}}; GatherSearchKey(key, index, gathered.Key)) return gathered;
  return TFieldByFieldComparison{this, &key, index};
}

int TTomeTableIO::TFieldByFieldComparison::operator()(const uint8_t* stored) const {
  return Io->CompareKeyWith(*Key, false, 0, Index, [&](int, int32_t width, size_t offset, TFieldBufferItem&) {
    return std::span<const uint8_t>(stored + offset, size_t(width));
  });
}

// A value longer than its field's stored width (or of another width, for a
// type not compared as text) is left to the comparison field by field.
bool TTomeTableIO::GatherSearchKey(TFieldBuffers& key, int index, std::vector<uint8_t>& gathered) {
  const TKeyShape& shape = keyShapes_.at(size_t(index));
  const TIntegerAry& fields = indexDefs_.Items(index)->FieldIdxes;
  for (size_t k = 0; k < fields.size(); ++k) {
    const TKeyPart& part = shape.Parts[k];
    const size_t at = gathered.size();
    gathered.resize(at + part.Width, 0);
    const TFieldBufferItem& item = key.Items(fields[k]);
    if (!item.Active()) continue;  // keyed as its zero value
    const size_t size = size_t(item.ValueSize());
    if (IsStringType(part.Type) ? size > part.Width : size != part.Width) return false;
    if (size != 0) std::memcpy(gathered.data() + at, item.ValueRef(), size);  // an empty text may have no bytes
  }
  return true;
}

TTomeTableIO::TOrderKeyAt TTomeTableIO::OrderKeyAt(int index, const TKeyOrder& order) {
  return {this, &lists_.at(size_t(index) + 1), index, order.KeyWidth()};
}

int TTomeTableIO::SearchIndexOrder(TFieldBuffers& key, int index, int& side) {
  const TPositionList& list = lists_.at(size_t(index) + 1);
  const auto compare = StoredKeyComparison(key, index);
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
  const auto keyAt = OrderKeyAt(index, *order);
  const std::ptrdiff_t position = order->InsertPosition(compare, keyAt);
  if (position < 0)
    return SearchPositions(order->size(), [&](size_t p) { return compare(keyAt(p)); }, side, TBound::Any);
  side = position == 0 ? -1 : 1;
  return position == 0 ? 0 : int(position - 1);
}

size_t TTomeTableIO::KeyOrderWidth(int index) const { return keyOrderWidths_.at(size_t(index)); }

TKeyOrder* TTomeTableIO::KeyOrderOf(int index) {
  const size_t width = KeyOrderWidth(index);
  const TPositionList& list = lists_.at(size_t(index) + 1);
  if (width == 0 || TKeyOrder::BytesFor(list.size(), width) > kMaxKeyOrderBytes) return nullptr;
  if (keyOrders_.size() != size_t(indexDefs_.Count())) keyOrders_.assign(size_t(indexDefs_.Count()), {});
  TKeyOrder& order = keyOrders_[size_t(index)];
  if (order.KeyWidth() != width || order.size() != list.size()) order.Assign(list.size(), width, !KeysKept(index));
  return &order;
}

bool TTomeTableIO::KeysKept(int index) const {
  const size_t count = recordTab_.size();
  for (const int field : indexDefs_.Items(index)->FieldIdxes) {
    const TTomeFieldDef* def = fieldDefs_.Items(field);
    if (count * size_t(StoredFieldWidth(def->FieldType, def->DataSize)) > kMaxKeyColumnBytes) return false;
  }
  return true;
}

template <class CopyField>
const uint8_t* TTomeTableIO::GatherKey(int index, size_t width, CopyField copyField) {
  keyScratch_.resize(width);
  size_t offset = 0;
  for (const int field : indexDefs_.Items(index)->FieldIdxes) {
    const TTomeFieldDef* def = fieldDefs_.Items(field);
    const int32_t fieldWidth = StoredFieldWidth(def->FieldType, def->DataSize);
    copyField(keyScratch_.data() + offset, field, fieldWidth);
    offset += size_t(fieldWidth);
  }
  return keyScratch_.data();
}

const uint8_t* TTomeTableIO::RecordKey(int32_t recNo, int index, size_t width) {
  if (size_t(recNo) >= recordTab_.size()) throw std::out_of_range("TTomeTableIO::RecordKey");
  // From the key columns, or past the read cache: a search's probes in a
  // large table go to records all over the file, which would fill the
  // cache with blocks that the next search, elsewhere, does not read again.
  return GatherKey(index, width, [&](uint8_t* to, int field, int32_t fieldWidth) {
    std::memcpy(to, StoredKeyValue(field, recNo, fieldWidth, true), size_t(fieldWidth));
  });
}

const uint8_t* TTomeTableIO::FixedPartKey(int index, size_t width, const std::vector<uint8_t>& fixedPart) {
  return GatherKey(index, width, [&](uint8_t* to, int field, int32_t fieldWidth) {
    std::memcpy(to, fixedPart.data() + fieldOffsets_[size_t(field)], size_t(fieldWidth));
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
  const uint8_t* key = FixedPartKey(index, width, fixedPart);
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
    if (HasOption(indexDefs_.Items(j)->Options(), tiPrimary)) return j;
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
    if (!HasOption(def->Options(), tiPrimary) && !HasOption(def->Options(), tiUnique)) continue;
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
  return NaturalList().PositionOfRecNo(recNo);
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
