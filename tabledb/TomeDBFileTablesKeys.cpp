// Key searches: comparing keys with stored records, unique-key checks and
// list positions. Every probe reads its record's key values from the file:
// nothing read by one probe is kept for the next.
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

// The key's fields in key order, with what each comparison takes: worked
// out once for a search rather than for every probe. A field the data set
// does not have keys as its zero value.
const std::vector<TTomeTableIO::TKeyProbe>& TTomeTableIO::ProbePlan(TFieldBuffers& key, int fieldCount, int index) {
  const TTomeIndexDef* def = indexDefs_.Items(index);
  size_t n = def->FieldIdxes.size();
  if (fieldCount != 0) n = std::min(n, size_t(fieldCount));
  probePlan_.clear();
  size_t widest = 0;
  for (size_t k = 0; k < n; ++k) widest = std::max(widest, size_t(fieldShapes_.at(size_t(def->FieldIdxes[k])).Width));
  if (absentKey_.size() < widest) absentKey_.assign(widest, 0);
  for (size_t k = 0; k < n; ++k) {
    const int field = def->FieldIdxes[k];
    const TFieldShape& shape = fieldShapes_.at(size_t(field));
    TFieldBufferItem& item = key.Items(field);
    std::span<const uint8_t> value;
    if (!item.Active()) {
      value = {absentKey_.data(), size_t(shape.Width)};
    } else {
      value = {static_cast<const uint8_t*>(item.ValueRef()), size_t(item.ValueSize())};
    }
    probePlan_.push_back({field, shape.Type, value});
  }
  return probePlan_;
}

// Each key field in key order: the probed record's value read from the
// file and decoded (ReadFieldOfRecord), compared with the key's, until one
// differs.
int TTomeTableIO::CompareProbed(const std::vector<TKeyProbe>& plan, int32_t recNo, bool partial, int index) {
  if (recNo < 0 || size_t(recNo) >= recordTab_.size()) throw std::out_of_range("TTomeTableIO::CompareKey");
  const TKeyShape& shape = keyShapes_[size_t(index)];
  for (const TKeyProbe& part : plan) {
    ReadFieldOfRecord(probeValue_, recNo, part.Field);
    const int c = CompareValues(part.Value, StreamBytes(probeValue_), partial, shape.CaseInsensitive, part.Type);
    if (c != 0) return shape.Descending ? -c : c;
  }
  return 0;
}

int TTomeTableIO::CompareKey(TFieldBuffers& key, TRecordPosition record, bool partial, int fieldCount, int index) {
  return CompareProbed(ProbePlan(key, fieldCount, index), record.RecNo, partial, index);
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
  const std::vector<TKeyProbe>& plan = ProbePlan(key, fieldCount, index);
  return SearchPositions(
      list.size(), [&](size_t p) { return CompareProbed(plan, list[p].RecNo, partial, index); }, side, bound);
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
