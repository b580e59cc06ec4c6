// The data set base: database attachment, record buffers, field values,
// bookmarks, record numbers and filtering.
#include "tabledb/TomeDBData.h"

#include <cstring>
#include <optional>

#include "tabledb/TomeDBBlob.h"
#include "tabledb/TomeDBSession.h"

// --- TTMBDataSet ---------------------------------------------------------------------------------

// Its owner's components hear of it as a data set however it is made, so
// that an automatically named session beside it gives it its name.
TTMBDataSet::TTMBDataSet(TComponent* owner) : TDataSet(owner, TAnnounceWhenBuilt()) {
  // Made inside a database component, the data set starts with that database's names and so opens
  // against its owner.
  if (auto* database = dynamic_cast<TTomeDatabase*>(owner)) {
    databaseName_ = database->DatabaseName();
    sessionName_ = database->SessionName();
  }
  Constructed();
}

void TTMBDataSet::SetDatabaseName(const String& value) {
  // While a form is read, the name is stored without checks. The data set cannot be active then,
  // because Active is only applied in Loaded.
  if (IsReading()) {
    databaseName_ = value;
    return;
  }
  if (value == databaseName_) return;
  CheckInactive();
  if (database_) DatabaseError("Cannot perform this operation on an open database", this);
  databaseName_ = value;
  DataEvent(dePropertyChange, 0);
}

void TTMBDataSet::SetSessionName(const String& value) {
  CheckInactive();
  sessionName_ = value;
  DataEvent(dePropertyChange, 0);
}

TTomeSession* TTMBDataSet::DBSession() const {
  if (database_ && database_->Session()) return database_->Session();
  if (TTomeSession* session = Sessions().FindSession(sessionName_)) return session;
  return Session();
}

TTomeDatabase* TTMBDataSet::OpenDatabase(bool addReference) {
  TTomeSession* session = Sessions().SessionByName(sessionName_);
  // The data set is passed only when it is a TTMEDataSet; otherwise the session gets nullptr.
  return session->OpenDatabase(databaseName_, Owner(), addReference, dynamic_cast<TTMEDataSet*>(this));
}

void TTMBDataSet::OpenCursor(bool infoQuery) {
  // A database component that was read into the default session before its
  // own session existed moves there now.
  if (!sessionName_.empty() && !databaseName_.empty()) {
    TTomeSession* named = Sessions().FindSession(sessionName_);
    // Moves the database only when the named session lacks it and the default session holds one of
    // that name.
    if (named && !named->FindDatabase(databaseName_))
      if (TTomeDatabase* database = Session()->FindDatabase(databaseName_)) database->ValidateSession(true);
  }
  // Takes a reference that ReleaseDatabase later gives back, through the session's CloseDatabase
  // or ReleaseReference.
  database_ = OpenDatabase(true);
  database_->AddDataSet(this);
  database_->CheckSessionAccess();
  // The framework's open runs last, once database_ is set and listed, so its steps can reach the
  // file through Database().
  TDataSet::OpenCursor(infoQuery);
}

void TTMBDataSet::CloseCursor() {
  // The database is released whether or not the framework's close throws, so a failed close never
  // leaves the data set attached.
  try {
    TDataSet::CloseCursor();
  } catch (...) {
    ReleaseDatabase();
    throw;
  }
  ReleaseDatabase();
}

void TTMBDataSet::ReleaseDatabase() {
  // database_ is nulled before the release, so a second call finds nothing and returns.
  TTomeDatabase* database = std::exchange(database_, nullptr);
  if (!database) return;
  database->RemoveDataSet(this);
  // A database without a session gives up the reference itself.
  if (database->Session())
    database->Session()->CloseDatabase(database);
  else
    database->ReleaseReference();
}

// --- TTMEDataSet: set-up ------------------------------------------------------------------------------

TTMEDataSet::TTMEDataSet(TComponent* owner)
    : TTMBDataSet(owner), filterParser_(std::make_unique<TFilterParser>(filterSource_)) {}

TTMEDataSet::~TTMEDataSet() = default;

void TTMEDataSet::SetMediumType(TTomeDBMediumType value) {
  if (value == mediumType_) return;
  CheckInactive();
  mediumType_ = value;
  // The same-named database in the data set's session takes the medium too, when it exists.
  if (TTomeDatabase* database = DBSession()->FindDatabase(DatabaseName())) database->SetMediumType(value);
}

void TTMEDataSet::SetDatabasePassword(const String& password) { OpenDatabase(false)->SetPassword(password); }

void TTMEDataSet::LoadBlob(TMemoryStream& target, int64_t position, bool compressed, bool encrypted, bool isBlob,
                           int32_t width, const TField* field) {
  if (!Database() || !Database()->FileIO())
    DatabaseError("Cannot perform this operation on a closed database", this);
  Database()->FileIO()->ReadFieldValue(target, position, compressed, encrypted, isBlob, width,
                                       field ? field->FieldName() : String(), StoredTableName());
}

void TTMEDataSet::InitBufferLayout() {
  // Cached filter field places belong to the old layout, so they are dropped before it is rebuilt.
  filterSource_.ForgetLayout();
  int largestNo = 0;
  // Both tables are sized by the largest field number and indexed by number - 1. With fields
  // numbered 1 and 3 they get 3 entries, and entry 1 stays -1 and 0.
  for (TField* field : Fields()) largestNo = std::max(largestNo, field->FieldNo());
  fieldOffsets_.assign(size_t(largestNo), -1);
  fieldSizes_.assign(size_t(largestNo), 0);
  dataSize_ = 0;
  for (TField* field : Fields()) {
    if (field->FieldNo() <= 0) continue;
    fieldOffsets_[size_t(field->FieldNo() - 1)] = dataSize_;
    if (!field->IsBlob()) fieldSizes_[size_t(field->FieldNo() - 1)] = field->DataSize();
    // A blob takes a pointer's width. For example, fields of 4 and 8 bytes around a blob, with
    // 8-byte pointers, get offsets 0, 4 and 12, and dataSize_ 20.
    dataSize_ += field->IsBlob() ? int(sizeof(TOptimBlobStream*)) : field->DataSize();
  }
  // The 5 extra bytes are the 4-byte bookmark and the 1-byte flag after the calculated fields.
  recordBufferSize_ = dataSize_ + CalcFieldsSize() + 5;
  try {
    for (TRecordBuffer& buffer : keyBuffers_) {
      buffer = AllocRecordBuffer();
      InternalInitRecord(buffer);
    }
    ownFilterBuffer_ = AllocRecordBuffer();
  } catch (...) {
    // If an allocation throws, every key and filter buffer made so far is freed; FreeRecordBuffer
    // skips null ones.
    FreeKeyBuffers();
    throw;
  }
  filterBuffer_ = ownFilterBuffer_;
  // Key editing starts on the first of the four key buffers.
  activeKeyBuffer_ = keyBuffers_[0];
}

void TTMEDataSet::FreeKeyBuffers() {
  filterSource_.ForgetLayout();
  for (TRecordBuffer& buffer : keyBuffers_) FreeRecordBuffer(buffer);
  FreeRecordBuffer(ownFilterBuffer_);
  activeKeyBuffer_ = nullptr;
  filterBuffer_ = nullptr;
}

// --- record buffers ------------------------------------------------------------------------------------

TRecordBuffer TTMEDataSet::AllocRecordBuffer() {
  // The trailing () zero-fills the buffer, so the calculated area, bookmark and flag start at 0.
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[size_t(recordBufferSize_)]());
  for (TField* field : Fields()) {
    if (field->FieldNo() <= 0 || !field->IsBlob()) continue;
    // Each blob field gets its own stream, whose pointer lives in the buffer; FreeRecordBuffer
    // deletes it.
    auto* stream = new TOptimBlobStream(this, field);
    std::memcpy(buffer.get() + FieldOffset(field), &stream, sizeof stream);
  }
  return buffer.release();
}

void TTMEDataSet::FreeRecordBuffer(TRecordBuffer& buffer) {
  if (!buffer) return;
  // The caller's pointer is nulled first, so freeing the same buffer a second time does nothing.
  std::unique_ptr<uint8_t[]> owned(std::exchange(buffer, nullptr));
  for (TField* field : Fields())
    if (field->FieldNo() > 0 && field->IsBlob()) std::unique_ptr<TOptimBlobStream>(BlobAt(owned.get(), field));
}

TOptimBlobStream* TTMEDataSet::BlobAt(TRecordBuffer buffer, const TField* field) const {
  TOptimBlobStream* stream = nullptr;
  const int offset = FieldOffset(field);
  // memcpy because a pointer at an offset such as 4 need not be aligned. A field with no offset
  // gives nullptr.
  if (offset >= 0) std::memcpy(&stream, buffer + offset, sizeof stream);
  return stream;
}

void TTMEDataSet::WriteEmptyValue(const TField* field, uint8_t* target) const {
  std::memset(target, 0, size_t(field->DataSize()));
  if (field->DataType() == ftDateTime) {
    // A date-time field holds milliseconds, so its empty value is the time stamp with day
    // DateDelta and time 0, not zero bytes.
    const double msecs = TimeStampToMSecs(TTimeStamp{0, DateDelta});
    std::memcpy(target, &msecs, sizeof msecs);
  }
}

void TTMEDataSet::InternalInitRecord(TRecordBuffer buffer) {
  // Only the calculated area is cleared here; the data fields are each set below.
  ClearCalcFields(buffer);
  // The clock is read only for a record that has a date or a time field:
  // every read of a record starts here.
  std::optional<TTimeStamp> now;
  const auto stamp = [&now] {
    if (!now) now = DateTimeToTimeStamp(Now());
    return *now;
  };
  for (TField* field : Fields()) {
    const int offset = FieldOffset(field);
    if (offset < 0) continue;
    if (field->IsBlob()) {
      // Emptied, not reset, so a new record's blob never loads a stored value.
      BlobAt(buffer, field)->Empty();
    } else if (field->DataType() == ftDate) {
      // New date and time fields take today's date and the current time of day, both from a single
      // reading of the clock.
      const int32_t date = stamp().Date;
      std::memcpy(buffer + offset, &date, sizeof date);
    } else if (field->DataType() == ftTime) {
      const int32_t time = stamp().Time;
      std::memcpy(buffer + offset, &time, sizeof time);
    } else {
      WriteEmptyValue(field, buffer + offset);
    }
  }
}

void TTMEDataSet::ClearCalcFields(TRecordBuffer buffer) {
  // Only the calculated area is cleared; the data fields, bookmark and flag stay.
  std::memset(buffer + dataSize_, 0, size_t(CalcFieldsSize()));
}

// --- field values --------------------------------------------------------------------------------------

bool TTMEDataSet::GetActiveRecordBuffer(TRecordBuffer& buffer) {
  switch (State()) {
    // An empty browsed data set has no record, so field reads report no value.
    case dsBrowse: buffer = IsEmpty() ? nullptr : ActiveBuffer(); break;
    case dsEdit:
    case dsInsert:
    case dsNewValue: buffer = ActiveBuffer(); break;
    case dsSetKey: buffer = activeKeyBuffer_; break;
    case dsCalcFields: buffer = CalcBuffer(); break;
    // Filter scans and FindRecord read each candidate record into this buffer.
    case dsFilter: buffer = filterBuffer_; break;
    default: buffer = nullptr; break;
  }
  return buffer != nullptr;
}

bool TTMEDataSet::GetFieldData(const TField* field, void* buffer) {
  // A walk reads the values of the record browsed: asked of the field are
  // only its number, and a 4-byte value is copied inline. Every other
  // read goes the general way, out of line.
  const size_t no = size_t(field->FieldNo() - 1);
  // Takes the general path outside browsing, for a null buffer, and for field number 0 or less:
  // there size_t(0 - 1) wraps to a value past any table size.
  if (State() != dsBrowse || !buffer || no >= fieldSizes_.size()) return GetFieldDataOf(field, buffer);
  const int size = fieldSizes_[no];
  // A size of 0 marks a blob, or a field the buffer does not hold.
  if (size <= 0) return GetFieldDataOf(field, buffer);
  if (IsEmpty()) return false;
  const uint8_t* value = ActiveBuffer() + fieldOffsets_[no];
  if (size == 4)
    std::memcpy(buffer, value, 4);
  else
    std::memcpy(buffer, value, size_t(size));
  return true;
}

bool TTMEDataSet::GetFieldDataOf(const TField* field, void* buffer) {
  TRecordBuffer record;
  if (!GetActiveRecordBuffer(record)) return false;
  if (field->FieldNo() <= 0) {
    // A calculated or lookup field is found in the calculated area by its Offset: a has-value
    // byte, then the value.
    const uint8_t* value = record + dataSize_ + field->Offset();
    if (value[0] && buffer) std::memcpy(buffer, value + 1, size_t(field->DataSize()));
    return value[0] != 0;
  }
  // Data fields are never null.
  if (!buffer) return true;
  if (field->IsBlob()) DatabaseError("General error", this);
  std::memcpy(buffer, record + FieldOffset(field), size_t(field->DataSize()));
  return true;
}

void TTMEDataSet::SetFieldData(TField* field, const void* buffer) {
  TRecordBuffer record;
  if (!GetActiveRecordBuffer(record)) return;
  if (field->FieldNo() <= 0) {
    uint8_t* value = record + dataSize_ + field->Offset();
    // Setting null clears the has-value byte and zeroes the bytes, so no stale value stays behind
    // the flag.
    value[0] = buffer ? 1 : 0;
    if (buffer)
      std::memcpy(value + 1, buffer, size_t(field->DataSize()));
    else
      std::memset(value + 1, 0, size_t(field->DataSize()));
  } else {
    if (field->IsBlob()) DatabaseError("General error", this);
    // A data field cannot be null: clearing it keeps the value it holds.
    if (buffer) std::memcpy(record + FieldOffset(field), buffer, size_t(field->DataSize()));
  }
  // Values set while fields are calculated or records filtered send no field-change event.
  if (State() != dsCalcFields && State() != dsFilter) DataEvent(deFieldChange, intptr_t(field));
}

void TTMEDataSet::DataConvert(const TField* field, const void* source, void* dest, bool toNative) {
  if (toNative) {
    TDataSet::DataConvert(field, source, dest, toNative);
    return;
  }
  // Only the read direction, from stored to display form, is guarded; a conversion to native form
  // raises as usual.
  try {
    TDataSet::DataConvert(field, source, dest, toNative);
  } catch (const EConvertError&) {
    // A stored value that is no valid time stamp reads as 1899-12-30.
    const TDateTime zero = 0;
    std::memcpy(dest, &zero, sizeof zero);
  }
}

std::unique_ptr<TStream> TTMEDataSet::CreateBlobStream(TField* field, TBlobStreamMode mode) {
  auto* blobField = dynamic_cast<TBlobField*>(field);
  // Only blob fields get a stream; any other field raises before one is made.
  if (!blobField) DatabaseError("General error", this);
  return std::make_unique<TTomeBlobStream>(blobField, mode);
}

// --- bookmarks and record numbers ----------------------------------------------------------------------

void TTMEDataSet::GetBookmarkData(TRecordBuffer buffer, void* data) {
  // The bookmark is the 4-byte record number just after the calculated area.
  std::memcpy(data, buffer + dataSize_ + CalcFieldsSize(), 4);
}

void TTMEDataSet::SetBookmarkData(TRecordBuffer buffer, const void* data) {
  std::memcpy(buffer + dataSize_ + CalcFieldsSize(), data, 4);
}

TBookmarkFlag TTMEDataSet::GetBookmarkFlag(TRecordBuffer buffer) {
  // The flag is the byte after the bookmark, the last of the 5 extra bytes.
  return TBookmarkFlag(buffer[dataSize_ + CalcFieldsSize() + 4]);
}

void TTMEDataSet::SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) {
  buffer[dataSize_ + CalcFieldsSize() + 4] = uint8_t(flag);
}

void TTMEDataSet::InternalSetToRecord(TRecordBuffer buffer) {
  // The buffer's bookmark area is itself the bookmark handed on.
  InternalGotoBookmark(buffer + dataSize_ + CalcFieldsSize());
}

int TTMEDataSet::GetRecNo() {
  UpdateCursorPos();
  // Before the first record (curRec_ -1), a non-empty set reports 1. Otherwise the number is the
  // index plus 1, so index 4 gives 5.
  if (curRec_ == -1 && GetRecordCount() > 0) return 1;
  return curRec_ + 1;
}

void TTMEDataSet::SetRecNo(int value) {
  CheckBrowseMode();
  // 0 puts the cursor before the first record: the resynchronisation then
  // shows the first.
  if (value < 0 || value > GetRecordCount() || value == GetRecNo()) return;
  Fire(BeforeScroll);
  // Record number n becomes index n - 1, so 0 gives -1.
  curRec_ = value - 1;
  Resync(rmCenter);
  Fire(AfterScroll);
}

// --- filtering -------------------------------------------------------------------------------------------

TFilterField TTMEDataSet::TFilterSource::FieldByName(const String& name) {
  TField* field = dataSet_.TDataSet::FieldByName(name);
  // The filter engine knows a field by its index in the field list, not by its field number, so
  // calculated fields can be filtered too.
  return TFilterField{dataSet_.Fields().IndexOf(field), field->DataType(), field->IsBlob()};
}

std::span<const uint8_t> TTMEDataSet::TFilterSource::FieldData(int fieldIndex) {
  TRecordBuffer record;
  // With no active buffer the engine gets an empty span.
  if (!dataSet_.GetActiveRecordBuffer(record)) return {};
  return ValueIn(record, fieldIndex);
}

void TTMEDataSet::TFilterSource::FieldsData(std::span<const int> fieldIndexes,
                                            std::span<std::span<const uint8_t>> data) {
  TRecordBuffer record;
  const bool active = dataSet_.GetActiveRecordBuffer(record);
  for (size_t k = 0; k < fieldIndexes.size(); ++k)
    data[k] = active ? ValueIn(record, fieldIndexes[k]) : std::span<const uint8_t>();
}

std::span<const uint8_t> TTMEDataSet::TFilterSource::ValueIn(TRecordBuffer record, int fieldIndex) {
  if (size_t(fieldIndex) >= places_.size()) places_.resize(size_t(fieldIndex) + 1);
  TPlace& place = places_[size_t(fieldIndex)];
  if (!place.Known) {
    const TField* field = dataSet_.Fields()[fieldIndex];
    // A calculated field's value starts after its has-value byte: with dataSize_ 20 and Offset 0
    // that is 21.
    place.Offset = field->FieldNo() > 0 ? dataSet_.FieldOffset(field) : dataSet_.dataSize_ + field->Offset() + 1;
    place.Size = field->DataSize();
    place.Known = true;
  }
  // A data field outside the layout gives an empty span.
  if (place.Offset < 0) return {};
  return {record + place.Offset, size_t(place.Size)};
}

String TTMEDataSet::TFilterSource::FieldText(int fieldIndex) { return dataSet_.Fields()[fieldIndex]->AsString(); }

void TTMEDataSet::ParseFilter() {
  // With no text nothing is parsed, and RecordFilter then relies on RecordAccepted alone.
  if (!Filter().empty()) filterParser_->Parse(Filter());
}

void TTMEDataSet::BeginFilterScan() {
  if (!Filter().empty()) filterParser_->BeginScan();
}

void TTMEDataSet::EndFilterScan() { filterParser_->EndScan(); }

bool TTMEDataSet::RecordFilter() {
  // The filter text is evaluated only for records that RecordAccepted lets through.
  bool accept = RecordAccepted();
  if (accept && !Filter().empty()) accept = filterParser_->Evaluate(FilterOptions());
  return accept;
}

void TTMEDataSet::ChangeFilter(const String& text, TFilterOptions options) {
  const String oldText = Filter();
  bool changed = false;
  // While inactive, the text and options are only stored: changed stays false, so nothing is
  // parsed or filtered again.
  if (Active()) {
    CheckBrowseMode();
    // A syntax error raises before anything changes.
    if (!text.empty()) filterParser_->Parse(text);
    changed = text != Filter() || options != FilterOptions();
  }
  TDataSet::SetFilterText(text);
  TDataSet::SetFilterOptions(options);
  // An unchanged filter, or one not in use, is only stored.
  if (!changed || !Filtered()) return;
  try {
    DeactivateFilters();
    ActivateFilters();
  } catch (...) {
    // On failure only the text goes back to its old value; the options keep the new one.
    TDataSet::SetFilterText(oldText);
    throw;
  }
}

void TTMEDataSet::SetFilterText(const String& text) { ChangeFilter(text, FilterOptions()); }

void TTMEDataSet::SetFilterOptions(TFilterOptions options) { ChangeFilter(Filter(), options); }

void TTMEDataSet::InternalHandleException() { HandleTomeException(this); }

void TTMEDataSet::SetFiltered(bool value) {
  if (!Active()) {
    TDataSet::SetFiltered(value);
    return;
  }
  CheckBrowseMode();
  if (value != Filtered()) {
    if (value)
      ActivateFilters();
    else
      DeactivateFilters();
    TDataSet::SetFiltered(value);
  }
  // First runs even when the value does not change, so the cursor always ends on the first record.
  First();
}

void TTMEDataSet::DoAfterOpen() {
  // Filters are switched on before the AfterOpen handlers run, so those handlers see filtered
  // records.
  if (Filtered()) ActivateFilters();
  TDataSet::DoAfterOpen();
}

bool TTMEDataSet::FindRecord(bool restart, bool goForward) {
  CheckBrowseMode();
  Fire(BeforeScroll);
  UpdateCursorPos();
  const int count = GetRecordCount();
  ParseFilter();
  const int saved = curRec_;
  const int step = goForward ? 1 : -1;
  // Forward from the start begins at 0, backward from the start at count - 1, else at the current
  // record's neighbour. With count 10 and curRec_ 3, a backward search starts at 2.
  int position = goForward ? (restart ? 0 : curRec_ + 1) : (restart ? count - 1 : curRec_ - 1);
  bool found = false;
  // dsFilter sends field reads to filterBuffer_, so RecordFilter judges each candidate read into
  // it.
  const TDataSetState state = SetTempState(dsFilter);
  try {
    // The step still runs once after a match, but curRec_ already holds the matching index.
    for (; position >= 0 && position < count && !found; position += step) {
      curRec_ = position;
      ReadRecordData(filterBuffer_, position);
      found = RecordFilter();
    }
  } catch (...) {
    RestoreState(state);
    curRec_ = saved;
    throw;
  }
  RestoreState(state);
  // When nothing matches, the cursor goes back to the record it started on.
  if (!found) curRec_ = saved;
  // An empty data set has no record to resynchronise to: an exact resync
  // would fail with "Record not found" where the search has only found
  // nothing.
  if (count > 0) Resync(rmExact | rmCenter);
  if (found) Fire(AfterScroll);
  return found;
}
