// Key searches: comparing keys with stored records, unique-key checks and
// list positions. Every probe reads its record from the file: nothing read
// by one search is kept for the next.
#include "tabledb/TomeDBFileTables.h"

#include <algorithm>
#include <array>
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

const uint8_t* TTomeTableIO::ReadProbe(TRecordPosition record) {
  if (record.RecNo < 0 || size_t(record.RecNo) >= recordTab_.size())
    throw std::out_of_range("TTomeTableIO::ReadProbe");
  std::vector<uint8_t>& fixedPart = probeScratch_;
  if (fixedPart.size() != size_t(recordSize_)) fixedPart.resize(size_t(recordSize_));
  fileIO_.ReadBuffer(fixedPart.data(), record.DataPos, recordSize_);
  return fixedPart.data();
}

// The probed record's fixed part in one read; a value that is stored as it
// is compares from there, an encrypted one is decoded from there, a blob
// value is read through its descriptor.
int TTomeTableIO::CompareKey(TFieldBuffers& key, TRecordPosition record, bool partial, int fieldCount, int index) {
  const uint8_t* fixedPart = ReadProbe(record);
  TPlainKey plain;
  if (GatherPlainKey(key, fieldCount, index, plain)) return ComparePlainKey(plain, fixedPart, partial);
  TMemoryStream stored;
  std::vector<uint8_t> decoded;
  return CompareKeyWith(key, partial, fieldCount, index,
                        [&](int field, int32_t width, size_t, TFieldBufferItem&) -> std::span<const uint8_t> {
                          const TFieldShape& shape = fieldShapes_[size_t(field)];
                          const uint8_t* value = fixedPart + fieldOffsets_[size_t(field)];
                          if (shape.Blob) {
                            ReadFieldOfRecord(stored, record.RecNo, field);
                            return StreamBytes(stored);
                          }
                          if (!shape.Encrypted) return {value, size_t(width)};
                          decoded.resize(size_t(width));
                          fileIO_.DecodeFieldBuffer(value, decoded.data(), true, width);
                          return decoded;
                        });
}

// The key fields of most indexes are stored as they are, and the data set
// has them: their values are taken once for a whole search. A field the
// data set does not have keys as its zero value, which the general
// comparison gives.
bool TTomeTableIO::GatherPlainKey(TFieldBuffers& key, int fieldCount, int index, TPlainKey& plain) const {
  if (GatheredKeyWidth(index) == 0) return false;
  plain.Shape = &keyShapes_[size_t(index)];
  plain.Count = plain.Shape->Parts.size();
  if (fieldCount != 0) plain.Count = std::min(plain.Count, size_t(fieldCount));
  for (size_t k = 0; k < plain.Count; ++k) {
    const TFieldBufferItem& item = key.Items(plain.Shape->Parts[k].Field);
    if (!item.Active()) return false;
    plain.Values[k] = {static_cast<const uint8_t*>(item.ValueRef()), size_t(item.ValueSize())};
  }
  return true;
}

int TTomeTableIO::ComparePlainKey(const TPlainKey& plain, const uint8_t* fixedPart, bool partial) const {
  const TKeyShape& shape = *plain.Shape;
  for (size_t k = 0; k < plain.Count; ++k) {
    const TKeyPart& part = shape.Parts[k];
    const int c = CompareKeyValues(plain.Values[k], {fixedPart + part.Offset, part.Width}, part.Type, partial,
                                   shape.CaseInsensitive);
    if (c != 0) return shape.Descending ? -c : c;
  }
  return 0;
}

template <class CompareAt>
int TTomeTableIO::SearchPositions(size_t count, CompareAt compareAt, int& side, TBound bound) {
  side = -2;
  if (count == 0) return -1;
  int low = 0, high = int(count) - 1, result = -1, found = -1;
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
  // A search takes no lock of its own: inside an append or a modify it runs
  // under the write's one taking, and elsewhere (a Locate, a range) each
  // probe reads the file as it stands.
  TPlainKey plain;
  if (GatherPlainKey(key, fieldCount, index, plain))
    return SearchPositions(
        list.size(), [&](size_t p) { return ComparePlainKey(plain, ReadProbe(list[p]), partial); }, side, bound);
  return SearchPositions(
      list.size(), [&](size_t p) { return CompareKey(key, list[p], partial, fieldCount, index); }, side,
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
  const int result = SearchKey(key, IndexList(index + 1), false, 0, side, index);
  if (side == -2) return 0;
  return side == -1 ? result : result + 1;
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

// The record's fixed part in one read, its key fields gathered.
const uint8_t* TTomeTableIO::RecordKey(int32_t recNo, int index, size_t width) {
  if (recNo < 0 || size_t(recNo) >= recordTab_.size()) throw std::out_of_range("TTomeTableIO::RecordKey");
  probeScratch_.resize(size_t(recordSize_));
  fileIO_.ReadBuffer(probeScratch_.data(), recordTab_.DataPos(size_t(recNo)), recordSize_);
  return GatherKey(index, width, [&](uint8_t* to, int field, int32_t fieldWidth) {
    std::memcpy(to, probeScratch_.data() + fieldOffsets_[size_t(field)], size_t(fieldWidth));
  });
}

int TTomeTableIO::FindPrimaryIndex() const {
  for (int j = 0; j < indexDefs_.Count(); ++j)
    if (HasOption(indexDefs_.Items(j)->Options(), tiPrimary)) return j;
  return -1;
}

void TTomeTableIO::CheckUnique(TFieldBuffers& fields, int32_t modifiedRecNo) {
  for (int j = 0; j < indexDefs_.Count(); ++j) {
    const TTomeIndexDef* def = indexDefs_.Items(j);
    if (!HasOption(def->Options(), tiPrimary) && !HasOption(def->Options(), tiUnique)) continue;
    const TPositionList& list = lists_[size_t(j) + 1];
    int side;
    const int pos = SearchKey(fields, list, false, 0, side, j);
    if (side != 0 || list[size_t(pos)].RecNo == modifiedRecNo) continue;
    String text;
    for (size_t k = 0; k < def->FieldIdxes.size(); ++k)
      text += (k ? "," : "") + fields.Items(def->FieldIdxes[k]).AsText();
    DatabaseErrorFmt("Invalid unique field value '%s'", {text});
  }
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
