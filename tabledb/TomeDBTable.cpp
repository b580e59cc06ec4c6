// The table data set: opening a table, its record list, reads and writes
// through the table's storage object, index selection, filters, master
// ranges, Locate and Lookup.
#include "tabledb/TomeDBTable.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "tabledb/TomeDBBlob.h"
#include "tabledb/TomeDBSession.h"

namespace {

bool IsStringKeyType(uint8_t type) { return type == ftString || type == ftFixedChar || type == ftWideString; }

// Index options of the file as the framework's index options.
TIndexOptions FrameworkIndexOptions(TTDIndexOptions options) {
  TIndexOptions result = 0;
  if (options & IndexOptionBit(tiPrimary)) result |= ixPrimary;
  if (options & IndexOptionBit(tiUnique)) result |= ixUnique;
  if (options & IndexOptionBit(tiDescending)) result |= ixDescending;
  if (options & IndexOptionBit(tiCaseInsensitive)) result |= ixCaseInsensitive;
  return result;
}

}  // namespace

TTomeTable::TTomeTable(TComponent* owner)
    : TTMEDataSet(owner),
      indexDefs_(std::make_unique<TIndexDefs>(this)),
      masterLink_(std::make_unique<TMasterDataLink>(this)) {
  masterLink_->OnMasterChange = [this](TObject*) { ApplyMasterRange(); };
  masterLink_->OnMasterDisable = [this](TObject*) { CancelRange(); };
}

TTomeTable::~TTomeTable() {
  Destroying();
  Close();
}

// --- properties ---------------------------------------------------------------------------------------

void TTomeTable::SetTableName(const String& value) {
  if (value == tableName_) return;
  CheckInactive();
  tableName_ = value;
}

void TTomeTable::SetDatabaseName(const String& value) {
  TTMEDataSet::SetDatabaseName(value);
  tableName_.clear();
  indexName_.clear();
}

void TTomeTable::SetIndexName(const String& value) {
  indexName_ = value;
  if (value.empty()) currentIndex_ = -1;
  if (!Active()) return;
  CheckBrowseMode();
  SelectIndex();
  if (masterLink_->Active() && !masterLink_->Fields().empty()) ApplyMasterRange();
  // The new order keeps the filter in force.
  if (Filtered()) ActivateFilters();
  First();
}

void TTomeTable::SetMasterSource(TDataSource* source) {
  if (source && IsLinkedTo(source)) DatabaseError("Circular datalinks are not allowed", this);
  masterLink_->SetDataSource(source);
}

void TTomeTable::SetMasterFields(const String& value) {
  const String old = masterLink_->FieldNames();
  try {
    masterLink_->SetFieldNames(value);
  } catch (...) {
    masterLink_->SetFieldNames(old);
    throw;
  }
}

int TTomeTable::GetRecordCount() { return recordList_ ? int(recordList_->size()) : 0; }

bool TTomeTable::GetCanModify() {
  return canModify_ && !readOnly_ && Database() && !Database()->ReadOnly() && Database()->FileIO() &&
         !Database()->FileIO()->IsReadOnly();
}

// --- opening and closing --------------------------------------------------------------------------------

void TTomeTable::InternalOpen() {
  tableIO_ = Database() ? Database()->FindTableIO(tableName_) : nullptr;
  if (!tableIO_) DatabaseErrorFmt("Table '%s' not found", {tableName_}, this);
  tableIO_->Open();
  tableOpened_ = true;
  recordList_ = std::make_unique<TPositionList>();
  rangeActive_ = false;
  rangeFieldCount_ = 0;
  curRec_ = -1;
  SetBookmarkSize(4);
  canModify_ = true;
  InternalInitFieldDefs();
  if (DefaultFields()) CreateFields();
  BindFields(true);
  indexDefs_->Clear();
  const TTomeIndexDefs& indexes = tableIO_->IndexDefs();
  for (int j = 0; j < indexes.Count(); ++j) {
    const TTomeIndexDef* index = indexes.Items(j);
    String fields;
    for (int32_t f : index->FieldIdxes)
      fields += (fields.empty() ? "" : ",") + tableIO_->FieldDefs().Items(f)->Name();
    indexDefs_->Add(index->Name(), fields, FrameworkIndexOptions(index->Options()));
  }
  SelectIndex();
  InitBufferLayout();
  readPlan_ = tableIO_->PlanBuffer(fieldOffsets_, dataSize_);
}

void TTomeTable::InternalClose() {
  if (tableOpened_) {
    tableOpened_ = false;
    tableIO_->Close();
  }
  tableIO_ = nullptr;
  recordList_.reset();
  FreeKeyBuffers();
  fieldOffsets_.clear();
  fieldSizes_.clear();
  readPlan_ = {};
  curRec_ = -1;
  canModify_ = false;
  rangeActive_ = false;
  rangeFieldCount_ = 0;
}

void TTomeTable::InternalInitFieldDefs() {
  TTomeTableIO* table = tableIO_;
  // A closed data set asked for its definitions loads the table for them.
  const bool loadHere = table == nullptr;
  if (loadHere) {
    table = Database() ? Database()->FindTableIO(tableName_) : nullptr;
    if (!table) DatabaseErrorFmt("Table '%s' not found", {tableName_}, this);
    table->Open();
  }
  FieldDefs().Clear();
  for (int f = 0; f < table->FieldDefs().Count(); ++f) {
    const TTomeFieldDef* def = table->FieldDefs().Items(f);
    const int size = IsStringKeyType(def->FieldType) || def->FieldType == ftGuid ? def->DataSize : 0;
    FieldDefs().Add(def->Name(), TFieldType(def->FieldType), size, false);
  }
  if (loadHere) table->Close();
}

void TTomeTable::DoAfterOpen() {
  if (masterLink_->Active() && !masterLink_->Fields().empty()) ApplyMasterRange();
  TTMEDataSet::DoAfterOpen();
}

// --- the record list ---------------------------------------------------------------------------------------

void TTomeTable::SelectIndex() {
  currentIndex_ = FindDefIndex(tableIO_->IndexDefs(), indexName_);
  if (currentIndex_ < 0) currentIndex_ = tableIO_->FindPrimaryIndex();
  ReloadRecordList();
}

void TTomeTable::ReloadRecordList() {
  walkOrder_.Clear();
  *recordList_ = tableIO_->IndexList(currentIndex_ + 1);
  recNosOnceBelow_ = int64_t(tableIO_->RecordTab().size());
  canModify_ = true;
}

// The first element of the record list that holds the record. The list
// holds each record once but in one case (see recNosOnceBelow_): the
// current record is then the one, when it holds it. In natural order the
// list is sorted by record number but in that case (a record appended at
// its end took a number below others); otherwise it is walked, reading
// nothing from the file.
int TTomeTable::PositionOfRecord(int32_t recNo) const {
  const TPositionList& list = *recordList_;
  if (recNosOnceBelow_ >= 0 && curRec_ >= 0 && curRec_ < int(list.size()) && list[size_t(curRec_)].RecNo == recNo)
    return curRec_;
  if (currentIndex_ < 0 && recNosOnceBelow_ >= 0) return list.PositionOfRecNo(recNo);
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->RecNo == recNo) return int(it.Index());
  return -1;
}

void TTomeTable::BuildFieldBuffers(TRecordBuffer buffer, TFieldBuffers& fields) {
  // The items take the buffer's widths: should the schema change before
  // the storage object uses them, they no longer fit and are refused.
  tableIO_->UpdateBufferPlan(readPlan_);
  for (int f = 0; f < tableIO_->FieldCount(); ++f) {
    const int offset = f < int(readPlan_.Offsets.size()) ? readPlan_.Offsets[size_t(f)] : -1;
    if (offset >= 0) {
      const TTomeTableIO::TFieldShape& shape = readPlan_.Shapes[size_t(f)];
      fields.Add(buffer + offset, shape.Type, shape.Width);
    } else {
      void* none = nullptr;
      fields.Add(&none, tableIO_->FieldType(f), tableIO_->FieldWidth(f)).SetActive(false);
    }
  }
}

TGetResult TTomeTable::GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) {
  const int count = GetRecordCount();
  if (count == 0) return grEOF;
  TGetResult result = grOK;
  switch (mode) {
    case gmCurrent:
      if (curRec_ < 0 || curRec_ >= count) result = grError;
      break;
    case gmNext:
      if (curRec_ < count - 1)
        ++curRec_;
      else
        result = grEOF;
      break;
    case gmPrior:
      if (curRec_ > 0)
        --curRec_;
      else
        result = grBOF;
      break;
  }
  if (result == grError && doCheck) DatabaseError("No records", this);
  if (result != grOK) return result;
  const int32_t recNo = ReadRecordAt(buffer, curRec_);
  SetBookmarkFlag(buffer, bfCurrent);
  SetBookmarkData(buffer, &recNo);
  GetCalcFields(buffer);
  return grOK;
}

void TTomeTable::ReadRecordData(TRecordBuffer buffer, int recordIndex) { ReadRecordAt(buffer, recordIndex); }

int32_t TTomeTable::ReadRecordAt(TRecordBuffer buffer, int recordIndex) {
  if (!recordList_ || recordIndex < 0 || recordIndex >= int(recordList_->size())) return -1;
  return tableIO_->ReadRecordInto(buffer, readPlan_, *recordList_, recordIndex, walkOrder_, currentIndex_).RecNo;
}

void TTomeTable::InternalGotoBookmark(const void* bookmark) {
  int32_t recNo;
  std::memcpy(&recNo, bookmark, sizeof recNo);
  const int position = PositionOfRecord(recNo);
  if (position < 0) DatabaseError("Bookmark not found", this);
  curRec_ = position;
}

// --- writing ------------------------------------------------------------------------------------------------

void TTomeTable::InternalAddRecord(TRecordBuffer buffer, bool append) {
  if (append) InternalLast();
  TFieldBuffers fields;
  BuildFieldBuffers(buffer, fields);
  AppendFields(fields);
}

void TTomeTable::InternalPost() {
  if (State() == dsEdit) {
    ModifyCurrent();
    return;
  }
  TFieldBuffers fields;
  BuildFieldBuffers(ActiveBuffer(), fields);
  AppendFields(fields);
}

void TTomeTable::AppendFields(TFieldBuffers& fields) {
  TRecordPosition added;
  int storagePosition = -1;
  // Among other writers our list misses their records, and placing ours
  // searches it under the lock that the append holds.
  tableIO_->BeginWrite();
  try {
    tableIO_->AppendRecord(
        fields, false,
        [this, &added, &storagePosition](TObject*, int index, int position, const TRecordPosition& record) {
          if (index == -1) added = record;
          if (index == currentIndex_) storagePosition = position;
        },
        this);
    PlaceRecord(added, fields, storagePosition);
    // A number below the limit was given again: the table was written anew
    // with fewer records since the list was copied, which may hold it too.
    if (recNosOnceBelow_ >= 0) recNosOnceBelow_ = added.RecNo >= recNosOnceBelow_ ? int64_t(added.RecNo) + 1 : -1;
  } catch (...) {
    tableIO_->EndWrite();
    throw;
  }
  tableIO_->EndWrite();
}

bool TTomeTable::SameNeighbours(const TRecordPosition& record, int storagePosition) const {
  if (currentIndex_ < 0 || storagePosition < 0) return false;
  const TPositionList& shared = tableIO_->IndexList(currentIndex_ + 1);
  const TPositionList& list = *recordList_;
  const size_t p = size_t(storagePosition);
  if (p >= shared.size() || shared[p].RecNo != record.RecNo || p > list.size()) return false;
  const bool before = p == 0 || list[p - 1].RecNo == shared[p - 1].RecNo;
  const bool after = p == list.size() || (p + 1 < shared.size() && list[p].RecNo == shared[p + 1].RecNo);
  return before && after;
}

void TTomeTable::PlaceRecord(const TRecordPosition& record, TFieldBuffers& fields, int storagePosition) {
  TPositionList& list = *recordList_;
  // In natural order the record goes to the end and the cursor stays.
  if (currentIndex_ < 0) {
    list.push_back(record);
    ShareLastBlock();
    return;
  }
  int position;
  const bool restricted = Filtered() || rangeActive_;
  if (!restricted && SameNeighbours(record, storagePosition)) {
    // The records around the new one in the shared list stand side by side
    // in ours: its key belongs between them here too.
    position = storagePosition;
  } else if (!restricted &&
             ((storagePosition >= 0 && size_t(storagePosition) + 1 == tableIO_->IndexList(currentIndex_ + 1).size()) ||
              (!list.empty() && tableIO_->CompareKeyWithRecord(fields, list.back().RecNo, currentIndex_) > 0))) {
    // Not filtered, the record goes where the table's order puts it; the
    // other writers' records there, which our list does not hold yet, hide
    // the place. Last in the table's order (an auto-increment key), it is
    // last in ours; a key above our last one goes at our end too: one
    // read, where a search reads a record at each step.
    position = int(list.size());
  } else {
    // A filtered or ranged list holds only some of the table's records:
    // the record goes where a key search of this list puts it, behind the
    // equal key the search meets.
    int side;
    const int probe = tableIO_->SearchKey(fields, list, false, 0, side, currentIndex_);
    position = side == -2 ? 0 : side == -1 ? probe : probe + 1;
  }
  list.insert(list.begin() + position, record);
  curRec_ = position;
  if (size_t(position) + 1 == list.size()) ShareLastBlock();
}

// Appended at the end of both, as in the table's order: the two share the
// block it filled rather than each keep a copy.
void TTomeTable::ShareLastBlock() {
  if (const TPositionList* shared = tableIO_->MadeList(currentIndex_ + 1)) recordList_->ShareFullLastBlock(*shared);
}

void TTomeTable::ModifyCurrent() {
  const int natural = tableIO_->NaturalPosition(*recordList_, curRec_);
  if (natural < 0) DatabaseError("Record not found", this);
  TFieldBuffers fields;
  BuildFieldBuffers(ActiveBuffer(), fields);
  bool moved = false;
  // The record's new place in our list is found under the lock that the
  // modify holds, as the record is moved in the table's own lists.
  tableIO_->BeginWrite();
  try {
    tableIO_->ModifyRecord(
        fields, natural, [this, &moved](TObject*, int index, int, int) { moved = moved || index == currentIndex_; },
        this, false);
    // A record that kept its place among the shared list's records keeps it
    // among ours, which are some of them in the same order.
    if (moved) {
      const TRecordPosition record = (*recordList_)[size_t(curRec_)];
      recordList_->erase(recordList_->begin() + curRec_);
      PlaceRecord(record, fields, -1);
    }
  } catch (...) {
    tableIO_->EndWrite();
    throw;
  }
  tableIO_->EndWrite();
}

void TTomeTable::InternalDelete() {
  const int natural = tableIO_->NaturalPosition(*recordList_, curRec_);
  if (natural < 0) DatabaseError("Record not found", this);
  tableIO_->DeleteRecord(natural, false);
  recordList_->erase(recordList_->begin() + curRec_);
  if (curRec_ >= int(recordList_->size())) --curRec_;
}

// A refresh copies the table's list as this connection holds it: other
// programs' writes come in when a write of this connection takes them in.
void TTomeTable::InternalRefresh() {
  ReloadRecordList();
  if (rangeActive_) RestrictToRange(TPositionList(*recordList_));
  if (Filtered()) ActivateFilters();
  // Other writers may have left fewer records than the one we were on.
  curRec_ = std::min(curRec_, int(recordList_->size()) - 1);
}

void TTomeTable::Post() {
  TTMEDataSet::Post();
  if (State() != dsSetKey) return;
  DataEvent(deCheckBrowseMode, 0);
  SetState(dsBrowse);
  DataEvent(deDataSetChange, 0);
}

// --- filters --------------------------------------------------------------------------------------------------

void TTomeTable::ActivateFilters() {
  const TDataSetState state = SetTempState(dsFilter);
  const TTomeSession* session = DBSession();
  if (session && session->SQLHourGlass()) ShowTomeWaitCursor(true);
  // A filter that fails part way leaves the cursor on a record the scan
  // read: the data set starts again from its first record either way.
  const auto finish = [&] {
    ShowTomeWaitCursor(false);
    RestoreState(state);
    curRec_ = -1;
    First();
  };
  try {
    ParseFilter();
    TPositionList accepted;
    // One set of field buffers serves every record read whole into the
    // filter buffer, where the filter and the events see every field.
    TFieldBuffers fields;
    BuildFieldBuffers(filterBuffer_, fields);
    const int count = int(recordList_->size());
    BeginFilterScan();
    for (int i = 0; i < count; ++i) {
      curRec_ = i;
      const TRecordPosition record = tableIO_->ReadRecord(fields, *recordList_, i);
      if (RecordFilter()) accepted.push_back(record);
      if (OnFilterProgress) OnFilterProgress(this, int(int64_t(i) * 100 / count));
    }
    EndFilterScan();
    if (accepted.size() != recordList_->size()) *recordList_ = std::move(accepted);
  } catch (...) {
    EndFilterScan();
    finish();
    throw;
  }
  finish();
}

void TTomeTable::DeactivateFilters() {
  ReloadRecordList();
  // The master range stays in force without the filter.
  if (rangeActive_) RestrictToRange(TPositionList(*recordList_));
  curRec_ = -1;
  First();
  canModify_ = true;
}

// --- master range ------------------------------------------------------------------------------------------------

void TTomeTable::ApplyMasterRange() {
  if (!IsCursorOpen() || currentIndex_ < 0) return;
  if (Filtered()) SetFiltered(false);
  CheckBrowseMode();
  const std::vector<TField*>& masterFields = masterLink_->Fields();
  const TIntegerAry& keyFields = tableIO_->IndexDefs().Items(currentIndex_)->FieldIdxes;
  const size_t n = std::min(masterFields.size(), keyFields.size());
  for (TRecordBuffer keyBuffer : {keyBuffers_[1], keyBuffers_[2]}) {
    activeKeyBuffer_ = keyBuffer;
    const TDataSetState state = SetTempState(dsSetKey);
    try {
      InternalInitRecord(keyBuffer);
      for (size_t i = 0; i < n; ++i)
        for (TField* field : Fields())
          if (field->FieldNo() == keyFields[i] + 1) field->SetValue(masterFields[i]->Value());
    } catch (...) {
      RestoreState(state);
      activeKeyBuffer_ = keyBuffers_[0];
      throw;
    }
    RestoreState(state);
  }
  activeKeyBuffer_ = keyBuffers_[0];
  rangeFieldCount_ = int(n);
  if (RestrictToRange(tableIO_->IndexList(currentIndex_ + 1))) First();
}

bool TTomeTable::RestrictToRange(const TPositionList& list) {
  if (currentIndex_ < 0) DatabaseError("No index currently active", this);
  if (list.empty()) return false;
  TFieldBuffers start, end;
  BuildFieldBuffers(keyBuffers_[1], start);
  BuildFieldBuffers(keyBuffers_[2], end);
  int side;
  int first = tableIO_->SearchKeyBound(start, list, true, rangeFieldCount_, side, true, currentIndex_);
  if (side == 1) ++first;
  int last = tableIO_->SearchKeyBound(end, list, true, rangeFieldCount_, side, false, currentIndex_);
  if (side == -1) --last;
  TPositionList range;
  if (last >= first) range.assign(list.begin() + first, list.begin() + last + 1);
  *recordList_ = std::move(range);
  rangeActive_ = true;
  return true;
}

void TTomeTable::CancelRange() {
  if (!IsCursorOpen()) return;
  CheckBrowseMode();
  UpdateCursorPos();
  ReloadRecordList();
  Resync(0);
  First();
  if (Filtered()) ActivateFilters();
  rangeActive_ = false;
  rangeFieldCount_ = 0;
}

// --- Locate and Lookup ------------------------------------------------------------------------------------------

int TTomeTable::FindMatchingIndex(const std::vector<TField*>& fields, TLocateOptions options) const {
  const TTomeIndexDefs& indexes = tableIO_->IndexDefs();
  for (int j = 0; j < indexes.Count(); ++j) {
    const TTomeIndexDef* index = indexes.Items(j);
    if (index->FieldIdxes.size() != fields.size()) continue;
    bool match = true, hasString = false;
    for (size_t i = 0; i < fields.size() && match; ++i) {
      match = index->FieldIdxes[i] == fields[i]->FieldNo() - 1;
      hasString = hasString || IsStringKeyType(fields[i]->DataType());
    }
    if (!match) continue;
    const bool indexIgnoresCase = (index->Options() & IndexOptionBit(tiCaseInsensitive)) != 0;
    if (hasString && indexIgnoresCase != ((options & loCaseInsensitive) != 0)) continue;
    return j;
  }
  return -1;
}

// The record list's place of the record that a key search met at p of
// the table's list for index: p itself while the record list follows that
// index and holds the record there, else the record's first element. A
// filter, a range or a list copied before another writer's changes may
// leave that record out while the list holds another of an equal key: the
// first of those in the list's order is the one found then.
int TTomeTable::PositionOfMatch(TFieldBuffers& key, bool partial, int index, int p) {
  const TPositionList& list = *recordList_;
  const TPositionList& indexList = tableIO_->IndexList(index + 1);
  const int32_t recNo = indexList[size_t(p)].RecNo;
  if (index == currentIndex_ && p < int(list.size()) && list[size_t(p)].RecNo == recNo) return p;
  if (const int position = PositionOfRecord(recNo); position >= 0) return position;
  int side;
  const int first = tableIO_->SearchKeyBound(key, indexList, partial, 0, side, true, index);
  const int last = tableIO_->SearchKeyBound(key, indexList, partial, 0, side, false, index);
  std::unordered_set<int32_t> equal;
  for (int q = first; q <= last; ++q) equal.insert(indexList[size_t(q)].RecNo);
  for (auto it = list.begin(); it != list.end(); ++it)
    if (equal.count(it->RecNo) != 0) return int(it.Index());
  return -1;
}

bool TTomeTable::LocateRecord(const String& keyFields, std::vector<TField*> fields, const Variant& keyValues,
                              TLocateOptions options, bool moveCursor, TRecordBuffer buffer) {
  CheckBrowseMode();
  CursorPosChanged();
  if (fields.empty()) fields = GetFieldList(keyFields);
  if (fields.empty()) DatabaseErrorFmt("Field '%s' not found", {keyFields}, this);
  std::vector<Variant> values;
  if (fields.size() == 1) {
    values.push_back(VarIsArray(keyValues) ? VarArrayGet(keyValues, VarArrayLowBound(keyValues, 1)) : keyValues);
  } else {
    if (!VarIsArray(keyValues) ||
        size_t(VarArrayHighBound(keyValues, 1) - VarArrayLowBound(keyValues, 1) + 1) < fields.size())
      DatabaseErrorFmt("%d values are needed, one for each field", {int(fields.size())}, this);
    for (size_t i = 0; i < fields.size(); ++i)
      values.push_back(VarArrayGet(keyValues, VarArrayLowBound(keyValues, 1) + int32_t(i)));
  }
  const bool partial = (options & loPartialKey) != 0;
  const bool ignoreCase = (options & loCaseInsensitive) != 0;
  const TRecordBuffer savedFilterBuffer = std::exchange(filterBuffer_, buffer);
  const TDataSetState state = SetTempState(dsFilter);
  int found = -1;
  try {
    InternalInitRecord(buffer);
    for (size_t i = 0; i < fields.size(); ++i) fields[i]->SetValue(values[i]);
    TFieldBuffers key;
    BuildFieldBuffers(buffer, key);
    if (const int index = FindMatchingIndex(fields, options); index >= 0) {
      int side;
      const int p = tableIO_->SearchKey(key, tableIO_->IndexList(index + 1), partial, 0, side, index);
      if (side == 0) found = PositionOfMatch(key, partial, index, p);
    } else {
      const TPositionList& list = *recordList_;
      TMemoryStream stored;
      for (size_t pos = 0; pos < list.size() && found < 0; ++pos) {
        bool all = true;
        for (size_t i = 0; i < fields.size() && all; ++i) {
          const int f = fields[i]->FieldNo() - 1;
          tableIO_->ReadFieldOfRecord(stored, list[pos].RecNo, f);
          const TFieldBufferItem& item = key.Items(f);
          const auto* keyBytes = static_cast<const uint8_t*>(item.ValueRef());
          all = tableIO_->CompareValues({keyBytes, size_t(item.ValueSize())},
                                        {stored.Memory(), size_t(stored.Size())}, partial, ignoreCase,
                                        fields[i]->DataType()) == 0;
        }
        if (all) found = int(pos);
      }
    }
    if (found >= 0) {
      ReadRecordData(buffer, found);
      if (moveCursor) curRec_ = found;
    }
  } catch (...) {
    RestoreState(state);
    filterBuffer_ = savedFilterBuffer;
    throw;
  }
  RestoreState(state);
  filterBuffer_ = savedFilterBuffer;
  return found >= 0;
}

// Only data fields can be searched in the table; a calculated or lookup key
// field leaves the search to the framework. A name that is no field's is
// reported by the table's search, in its turn (fields then stays empty).
bool TTomeTable::SearchesTable(const String& keyFields, std::vector<TField*>& fields) const {
  try {
    fields = GetFieldList(keyFields);
  } catch (const EDatabaseError&) {
    fields.clear();
    return true;
  }
  return std::all_of(fields.begin(), fields.end(), [](const TField* f) { return f->FieldNo() > 0; });
}

bool TTomeTable::Locate(const String& keyFields, const Variant& keyValues, TLocateOptions options) {
  std::vector<TField*> fields;
  if (!SearchesTable(keyFields, fields)) return TTMEDataSet::Locate(keyFields, keyValues, options);
  Fire(BeforeScroll);
  TRecordBuffer buffer = AllocRecordBuffer();
  bool found;
  try {
    found = LocateRecord(keyFields, std::move(fields), keyValues, options, true, buffer);
  } catch (...) {
    FreeRecordBuffer(buffer);
    throw;
  }
  FreeRecordBuffer(buffer);
  if (found) Resync(rmExact | rmCenter);
  if (found) Fire(AfterScroll);
  return found;
}

Variant TTomeTable::Lookup(const String& keyFields, const Variant& keyValues, const String& resultFields) {
  std::vector<TField*> fields;
  if (!SearchesTable(keyFields, fields)) return TTMEDataSet::Lookup(keyFields, keyValues, resultFields);
  Variant result = Null();
  TRecordBuffer buffer = AllocRecordBuffer();
  try {
    if (LocateRecord(keyFields, std::move(fields), keyValues, 0, false, buffer)) {
      GetCalcFields(buffer);
      const TDataSetState state = SetTempState(dsCalcFields);
      try {
        result = FieldValues(resultFields);
      } catch (...) {
        RestoreState(state);
        throw;
      }
      RestoreState(state);
    }
  } catch (...) {
    FreeRecordBuffer(buffer);
    throw;
  }
  FreeRecordBuffer(buffer);
  return result;
}
