// TDataSet: states, the window of record buffers, navigation, editing and
// bookmarks. Searching lives in DataSetSearch.cpp.
#include "DataSets.h"

#include <algorithm>
#include <cstring>

#include "DataLinks.h"

namespace {

// A window larger than any display needs costs memory for nothing.
constexpr int MaxWindowSize = 1024;

}  // namespace

TDataSet::TDataSet(TComponent* owner)
    : TComponent(owner), fieldDefs_(std::make_unique<TFieldDefs>(this)), fields_(std::make_unique<TFields>(this)) {}

TDataSet::TDataSet(TComponent* owner, TAnnounceWhenBuilt when)
    : TComponent(owner, when), fieldDefs_(std::make_unique<TFieldDefs>(this)), fields_(std::make_unique<TFields>(this)) {}

TDataSet::~TDataSet() {
  // Marked destroying first so that closing and the events below know the data set is going. The
  // loop ends only as each SetDataSet(nullptr) takes its source out of dataSources_.
  Destroying();
  while (!dataSources_.empty()) dataSources_.back()->SetDataSet(nullptr);
  // Fields owned elsewhere outlive us; the ones we own die below and must
  // not call back.
  for (TField* field : *fields_) field->dataSet_ = nullptr;
  // Emptied before DestroyComponents, so owned fields freed there do not remove themselves from a
  // list that is being torn down.
  fields_->list_.clear();
  DestroyComponents();
}

// --- opening and closing -----------------------------------------------------------------

void TDataSet::SetActive(bool active) {
  // While a form stream is read, the value is only kept; Loaded applies it once every component
  // has been read.
  if (IsLoading()) {
    streamedActive_ = active;
    return;
  }
  if (active == Active()) return;
  if (!active) {
    // A data set being destroyed closes without firing its events.
    if (!IsDestroying()) Fire(BeforeClose);
    SetState(dsInactive);
    CloseCursor();
    if (!IsDestroying()) Fire(AfterClose);
    return;
  }
  Fire(BeforeOpen);
  try {
    OpenCursor(false);
  } catch (...) {
    // Nothing of a failed open stays open. The first error is the one to
    // report, whatever closing the half-opened cursor says.
    try {
      CloseCursor();
    } catch (...) {
    }
    throw;
  }
  SetState(dsBrowse);
  DoAfterOpen();
  // AfterScroll fires only when the open cursor found a record to stand on.
  if (!IsEmpty()) Fire(AfterScroll);
}

void TDataSet::OpenCursor(bool infoQuery) {
  if (infoQuery)
    InternalInitFieldDefs();
  else
    DoInternalOpen();
}

void TDataSet::InitFieldDefs() {
  // With a cursor already open the definitions are read from it directly; otherwise a cursor is
  // opened just for the information and always closed again, on failure too.
  if (IsCursorOpen()) {
    InternalInitFieldDefs();
    return;
  }
  try {
    OpenCursor(true);
  } catch (...) {
    CloseCursor();
    throw;
  }
  CloseCursor();
}

void TDataSet::DoInternalOpen() {
  // Only fields that did not exist before the open are the data set's own defaults; CloseCursor
  // destroys those and keeps persistent ones.
  defaultFields_ = fields_->Count() == 0;
  InternalOpen();
  // The buffers take the record layout that InternalOpen settled.
  while (int(buffers_.size()) < windowSize_ + 1) buffers_.push_back(AllocRecordBuffer());
  // One buffer beyond the window is the spare that every fetch reads into; e.g. a window of 3
  // keeps 4 buffers.
  ClearBuffers();
  GetNextRecords();
  bof_ = true;
}

void TDataSet::CloseCursor() {
  ClearBuffers();
  FreeBuffers();
  InternalClose();
  BindFields(false);
  // Binding is undone before the default fields are freed, so no field keeps a field number or
  // offset from the closed cursor.
  if (defaultFields_) DestroyFields();
  defaultFields_ = false;
}

void TDataSet::FreeBuffers() {
  for (TRecordBuffer& buffer : buffers_) FreeRecordBuffer(buffer);
  buffers_.clear();
  calcBuffer_ = nullptr;
}

void TDataSet::DoAfterOpen() { Fire(AfterOpen); }

void TDataSet::Loaded() {
  TComponent::Loaded();
  if (!streamedActive_) return;
  try {
    SetActive(true);
  } catch (...) {
    // At design time the error goes to InternalHandleException, which here rethrows the exception
    // being handled; at run time it reaches the loading code.
    if (!IsDesigning()) throw;
    InternalHandleException();
  }
}

void TDataSet::InternalHandleException() { throw; }

// --- states --------------------------------------------------------------------------------

void TDataSet::SetState(TDataSetState state) {
  if (state == state_) return;
  state_ = state;
  // Every real state change drops the modified mark and tells the data sources.
  modified_ = false;
  DataEvent(deUpdateState, 0);
}

// A temporary state sends no event and raises disableCount_, so DataEvent holds back notifications
// until RestoreState; the two calls must pair.
TDataSetState TDataSet::SetTempState(TDataSetState state) {
  TDataSetState old = state_;
  state_ = state;
  ++disableCount_;
  return old;
}

void TDataSet::RestoreState(TDataSetState state) {
  state_ = state;
  if (disableCount_ > 0) --disableCount_;
}

void TDataSet::CheckActive() const {
  if (state_ == dsInactive) DatabaseError("Cannot perform this operation on a closed dataset", this);
}

void TDataSet::CheckInactive() const {
  if (state_ != dsInactive) DatabaseError("Cannot perform this operation on an open dataset", this);
}

void TDataSet::CheckCanModify() {
  if (!GetCanModify()) DatabaseError("Cannot modify a read-only dataset", this);
}

void TDataSet::SetWindowSize(int size) {
  CheckInactive();
  // Allowed only while closed, since the buffers are sized at open. E.g. 0 becomes 1 and 5000
  // becomes 1024.
  windowSize_ = std::clamp(size, 1, MaxWindowSize);
}

// --- fields --------------------------------------------------------------------------------

void TDataSet::AddField(TField* field) { fields_->Add(field); }

void TDataSet::RemoveField(TField* field) { fields_->Remove(field); }

// The fields made here are made again at each open: a form that holds the
// data set leaves them out.
void TDataSet::CreateFields() {
  for (int i = 0; i < fieldDefs_->Count(); ++i) {
    TFieldDef* def = fieldDefs_->Items(i);
    if (!FindField(def->Name())) def->CreateField(this)->SetSubComponent(true);
  }
}

// The fields are components: freeing one takes it out of its owner and of
// this list.
void TDataSet::DestroyFields() {
  while (fields_->Count() > 0) delete fields_->list_.back();
}

void TDataSet::BindFields(bool binding) {
  // Calculated and lookup fields share one area after the data; each takes DataSize()+1 bytes
  // there. E.g. sizes 4 and 8 give offsets 0 and 5 and a total of 14.
  calcFieldsSize_ = 0;
  for (TField* field : *fields_) {
    field->fieldNo_ = 0;
    field->offset_ = 0;
    if (!binding) continue;
    if (field->FieldKind() != fkData) {
      if (field->Lookup() && (!field->LookupDataSet() || field->KeyFields().empty() ||
                              field->LookupKeyFields().empty() || field->LookupResultField().empty()))
        DatabaseErrorFmt("Lookup information for field '%s' is incomplete", {field->FieldName()}, this);
      field->fieldNo_ = -1;
      field->offset_ = calcFieldsSize_;
      calcFieldsSize_ += field->DataSize() + 1;
      continue;
    }
    // A data field is matched to its definition by name; its type must match, and its size only
    // for the two string types.
    TFieldDef* def = fieldDefs_->Find(field->FieldName());
    if (def->DataType() != field->DataType())
      DatabaseErrorFmt("Type mismatch for field '%s', expecting: %s actual: %s",
                       {field->FieldName(), FieldTypeName(field->DataType()), FieldTypeName(def->DataType())}, this);
    // A record buffer laid out for one size must never be read with another.
    if (field->Size() != def->Size() && (field->DataType() == ftString || field->DataType() == ftFixedChar))
      DatabaseErrorFmt("Size mismatch for field '%s', expecting: %d actual: %d",
                       {field->FieldName(), field->Size(), def->Size()}, this);
    field->fieldNo_ = def->FieldNo();
  }
}

void TDataSet::InitRecord(TRecordBuffer buffer) {
  InternalInitRecord(buffer);
  ClearCalcFields(buffer);
  // A record made here is not on the cursor yet: the flag keeps it from giving a bookmark.
  SetBookmarkFlag(buffer, bfInserted);
}

void TDataSet::CalculateFields(TRecordBuffer buffer) {
  // The temporary state routes field writes to the calculated area and keeps events from the data
  // sources; it is restored on both paths.
  TDataSetState saved = SetTempState(dsCalcFields);
  try {
    ClearCalcFields(buffer);
    for (TField* field : *fields_)
      if (field->Lookup()) CalcLookupValue(field);
    Fire(OnCalcFields);
  } catch (...) {
    RestoreState(saved);
    throw;
  }
  RestoreState(saved);
}

void TDataSet::CalcLookupValue(TField* field) {
  TDataSet* lookup = field->LookupDataSet();
  // With no lookup data set, or a closed one, the field is left as ClearCalcFields set it.
  if (!lookup || !lookup->Active()) return;
  field->SetValue(lookup->Lookup(field->LookupKeyFields(), FieldValues(field->KeyFields()), field->LookupResultField()));
}

void TDataSet::DataConvert(const TField* field, const void* source, void* dest, bool toNative) {
  TFieldType type = field->DataType();
  // Types other than date and time are copied unchanged, DataSize() bytes.
  if (type != ftDate && type != ftTime && type != ftDateTime) {
    memcpy(dest, source, size_t(field->DataSize()));
    return;
  }
  // Towards the cursor a TDateTime becomes a timestamp and only the part the type needs is stored:
  // the date, the time, or the whole as milliseconds in a double.
  if (toNative) {
    TDateTime value;
    memcpy(&value, source, sizeof value);
    TTimeStamp stamp = DateTimeToTimeStamp(value);
    if (type == ftDate) {
      memcpy(dest, &stamp.Date, sizeof stamp.Date);
    } else if (type == ftTime) {
      memcpy(dest, &stamp.Time, sizeof stamp.Time);
    } else {
      double msecs = TimeStampToMSecs(stamp);
      memcpy(dest, &msecs, sizeof msecs);
    }
    return;
  }
  TTimeStamp stamp;
  if (type == ftDate) {
    memcpy(&stamp.Date, source, sizeof stamp.Date);
  } else if (type == ftTime) {
    // A time alone gets DateDelta as its date before it is turned back into a TDateTime.
    stamp.Date = DateDelta;
    memcpy(&stamp.Time, source, sizeof stamp.Time);
  } else {
    double msecs;
    memcpy(&msecs, source, sizeof msecs);
    stamp = MSecsToTimeStamp(msecs);
  }
  TDateTime value = TimeStampToDateTime(stamp);
  memcpy(dest, &value, sizeof value);
}

std::unique_ptr<TStream> TDataSet::CreateBlobStream(TField* field, TBlobStreamMode) {
  DatabaseErrorFmt("Field '%s' has no blob storage in this dataset", {field->FieldName()}, this);
}

// --- the window -------------------------------------------------------------------------------

void TDataSet::ClearBuffers() {
  windowCount_ = 0;
  activeRecord_ = 0;
  // -1 means the cursor is on no buffer, so the next SetCurrentRecord always moves it.
  currentRecord_ = -1;
  bof_ = true;
  eof_ = true;
}

void TDataSet::ActivateBuffers() {
  windowCount_ = 1;
  activeRecord_ = 0;
  currentRecord_ = 0;
  bof_ = false;
  eof_ = false;
}

// The buffer at from ends at to; the ones between shift by one.
void TDataSet::MoveBuffer(int from, int to) {
  auto first = buffers_.begin();
  if (from - to == 1 || to - from == 1)
    std::iter_swap(first + from, first + to);  // a window of one record scrolling by one
  else if (from < to)
    std::rotate(first + from, first + from + 1, first + to + 1);
  else if (from > to)
    std::rotate(first + to, first + from, first + from + 1);
}

// currentRecord_ tracks which buffer the underlying cursor stands on, so repeated calls for the
// same record cost nothing.
void TDataSet::SetCurrentRecord(int index) {
  if (currentRecord_ == index) return;
  TRecordBuffer buffer = buffers_[size_t(index)];
  // A record read from the cursor or just inserted is found from its buffer; the BOF and EOF
  // placeholders send the cursor to that end.
  switch (GetBookmarkFlag(buffer)) {
    case bfCurrent:
    case bfInserted: InternalSetToRecord(buffer); break;
    case bfBOF: InternalFirst(); break;
    case bfEOF: InternalLast(); break;
  }
  currentRecord_ = index;
}

void TDataSet::UpdateCursorPos() {
  if (windowCount_ > 0) SetCurrentRecord(activeRecord_);
}

// Fetches the record after the window's last into the spare buffer and adds
// it at the end; a full window lets its first record go.
bool TDataSet::GetNextRecord() {
  // The cursor is first put on the window's last record so that gmNext reads the one after it.
  if (windowCount_ > 0) SetCurrentRecord(windowCount_ - 1);
  if (GetRecord(buffers_[size_t(windowCount_)], gmNext, true) != grOK) {
    CursorPosChanged();
    return false;
  }
  if (windowCount_ == 0)
    ActivateBuffers();
  else if (windowCount_ < windowSize_)
    ++windowCount_;
  else
    MoveBuffer(0, windowCount_);
  currentRecord_ = windowCount_ - 1;
  return true;
}

// Fetches the record before the window's first and adds it in front; a
// full window lets its last record go.
bool TDataSet::GetPriorRecord() {
  if (windowCount_ > 0) SetCurrentRecord(0);
  if (GetRecord(buffers_[size_t(windowCount_)], gmPrior, true) != grOK) {
    CursorPosChanged();
    return false;
  }
  if (windowCount_ == 0) {
    ActivateBuffers();
  } else {
    MoveBuffer(windowCount_, 0);
    // While the window grows, activeRecord_ moves up with the shift so it still names the same
    // record; when full, the last record drops into the spare and the index stays.
    if (windowCount_ < windowSize_) {
      ++windowCount_;
      ++activeRecord_;
    }
  }
  currentRecord_ = 0;
  return true;
}

int TDataSet::GetNextRecords() {
  int count = 0;
  while (windowCount_ < windowSize_ && GetNextRecord()) ++count;
  return count;
}

int TDataSet::GetPriorRecords() {
  int count = 0;
  while (windowCount_ < windowSize_ && GetPriorRecord()) ++count;
  return count;
}

void TDataSet::Resync(TResyncMode mode) {
  CheckActive();
  // The spare buffer receives the record the cursor stands on.
  TRecordBuffer spare = buffers_[size_t(windowCount_)];
  if (mode & rmExact) {
    CursorPosChanged();
    if (GetRecord(spare, gmCurrent, true) != grOK) DatabaseError("Record not found", this);
  } else if (GetRecord(spare, gmCurrent, false) != grOK && GetRecord(spare, gmNext, false) != grOK &&
             GetRecord(spare, gmPrior, false) != grOK) {
    ClearBuffers();
    DataEvent(deDataSetChange, 0);
    return;
  }
  // The record keeps its place in the window, or goes to the middle.
  int before = (mode & rmCenter) ? (windowSize_ - 1) / 2 : activeRecord_;
  // The spare holding the fetched record goes to the front and becomes a window of one; records
  // before it are read first, then after it, then before again if the end left room.
  MoveBuffer(windowCount_, 0);
  ActivateBuffers();
  try {
    while (before > 0 && GetPriorRecord()) --before;
    GetNextRecords();
    GetPriorRecords();
  } catch (...) {
    DataEvent(deDataSetChange, 0);
    throw;
  }
  DataEvent(deDataSetChange, 0);
}

// --- navigation ---------------------------------------------------------------------------------

void TDataSet::First() {
  CheckBrowseMode();
  Fire(BeforeScroll);
  ClearBuffers();
  try {
    InternalFirst();
    // Each fetch after the first grows the window behind record 0, so the first record stays
    // active.
    if (GetNextRecord()) GetNextRecords();
  } catch (...) {
    // bof_ is set and the data sources told on both paths, so controls see the window as it was
    // left.
    bof_ = true;
    DataEvent(deDataSetChange, 0);
    throw;
  }
  bof_ = true;
  DataEvent(deDataSetChange, 0);
  Fire(AfterScroll);
}

void TDataSet::Last() {
  CheckBrowseMode();
  Fire(BeforeScroll);
  ClearBuffers();
  try {
    InternalLast();
    // Each backward fetch raises activeRecord_ with the shift; with a window of 3 the active index
    // ends at 2, on the last record.
    if (GetPriorRecord()) GetPriorRecords();
  } catch (...) {
    eof_ = true;
    DataEvent(deDataSetChange, 0);
    throw;
  }
  eof_ = true;
  DataEvent(deDataSetChange, 0);
  Fire(AfterScroll);
}

int TDataSet::MoveBy(int distance) {
  CheckBrowseMode();
  // Moving past an end already reached does nothing and fires no events.
  if (distance == 0 || (distance > 0 && eof_) || (distance < 0 && bof_)) return 0;
  Fire(BeforeScroll);
  bof_ = false;
  eof_ = false;
  int moved = 0;
  // Records by which the window scrolled, positive towards the end.
  int scrolled = 0;
  try {
    for (; distance > 0; --distance, ++moved) {
      if (activeRecord_ < windowCount_ - 1) {
        ++activeRecord_;
        continue;
      }
      // Only a fetch into a full window scrolls it; a growing window just adds a record.
      bool full = windowCount_ == windowSize_;
      if (!GetNextRecord()) {
        eof_ = true;
        break;
      }
      // When the window grows, the new last record gets the active index; when full, the active
      // index already points at it.
      if (full) ++scrolled;
      if (activeRecord_ < windowCount_ - 1) ++activeRecord_;
    }
    for (; distance < 0; ++distance, --moved) {
      if (activeRecord_ > 0) {
        --activeRecord_;
        continue;
      }
      bool full = windowCount_ == windowSize_;
      if (!GetPriorRecord()) {
        bof_ = true;
        break;
      }
      if (full) --scrolled;
      if (activeRecord_ > 0) --activeRecord_;
    }
  } catch (...) {
    // The data sources learn how far the window scrolled even when a fetch fails partway.
    DataEvent(deDataSetScroll, scrolled);
    throw;
  }
  DataEvent(deDataSetScroll, scrolled);
  Fire(AfterScroll);
  return moved;
}

// --- editing -----------------------------------------------------------------------------------

void TDataSet::CheckBrowseMode() {
  CheckActive();
  DataEvent(deCheckBrowseMode, 0);
  switch (state_) {
    case dsEdit:
    case dsInsert:
      // Controls first push their pending values (deUpdateRecord), which can set modified_; an
      // unchanged record is cancelled instead of posted.
      UpdateRecord();
      if (modified_)
        Post();
      else
        Cancel();
      break;
    case dsSetKey: Post(); break;
    default: break;
  }
}

void TDataSet::UpdateRecord() {
  if (state_ != dsEdit && state_ != dsInsert && state_ != dsSetKey)
    DatabaseError("Dataset not in edit or insert mode", this);
  DataEvent(deUpdateRecord, 0);
}

void TDataSet::CheckOperation(const std::function<void()>& operation, const TDataSetErrorEvent& onError) {
  // Only EDatabaseError goes to the handler: daFail rethrows, daAbort calls Abort, any other
  // action runs the operation again.
  for (;;) {
    try {
      operation();
      return;
    } catch (EDatabaseError& error) {
      TDataAction action = daFail;
      if (onError) onError(this, error, action);
      if (action == daFail) throw;
      if (action == daAbort) Abort();
    }
  }
}

void TDataSet::Edit() {
  if (state_ == dsEdit || state_ == dsInsert) return;
  // Editing an empty data set starts an insert instead.
  if (windowCount_ == 0) {
    Insert();
    return;
  }
  CheckBrowseMode();
  CheckCanModify();
  Fire(BeforeEdit);
  UpdateCursorPos();
  CheckOperation([this] { InternalEdit(); }, OnEditError);
  // Calculated fields are computed afresh for the record about to be edited.
  GetCalcFields(ActiveBuffer());
  SetState(dsEdit);
  DataEvent(deRecordChange, 0);
  Fire(AfterEdit);
}

void TDataSet::BeginInsertAppend() {
  CheckBrowseMode();
  CheckCanModify();
  Fire(BeforeInsert);
  Fire(BeforeScroll);
}

void TDataSet::EndInsertAppend() {
  SetState(dsInsert);
  try {
    Fire(OnNewRecord);
  } catch (...) {
    // A failing OnNewRecord returns the data set to browse and rebuilds the window from the
    // cursor.
    UpdateCursorPos();
    SetState(dsBrowse);
    Resync(0);
    throw;
  }
  // Values that OnNewRecord gave are defaults, not an edit.
  modified_ = false;
  DataEvent(deDataSetChange, 0);
  Fire(AfterInsert);
  Fire(AfterScroll);
}

void TDataSet::Insert() {
  BeginInsertAppend();
  // Taken before the buffers shift, while the active buffer still holds the record the insert goes
  // before.
  TBookmark before = GetBookmark();
  // The spare buffer takes the active record's place; a full window lets
  // its last record go.
  MoveBuffer(windowCount_, activeRecord_);
  CursorPosChanged();
  TRecordBuffer buffer = ActiveBuffer();
  try {
    InitRecord(buffer);
    // In an empty window the new record is placed at the start; otherwise it carries the bookmark
    // of the record it goes before.
    if (windowCount_ == 0)
      SetBookmarkFlag(buffer, bfBOF);
    else
      SetBookmarkData(buffer, before.data());
    if (windowCount_ < windowSize_) ++windowCount_;
    InternalInsert();
  } catch (...) {
    Resync(0);
    throw;
  }
  EndInsertAppend();
}

void TDataSet::Append() {
  BeginInsertAppend();
  ClearBuffers();
  // The new record is the window's only one, flagged EOF; GetPriorRecord then sends the cursor to
  // the last record and reads backwards, and the shifts keep the new record active at the end.
  TRecordBuffer buffer = buffers_[0];
  try {
    InitRecord(buffer);
    SetBookmarkFlag(buffer, bfEOF);
    windowCount_ = 1;
    bof_ = false;
    GetPriorRecords();
    InternalInsert();
  } catch (...) {
    Resync(0);
    throw;
  }
  EndInsertAppend();
}

void TDataSet::CheckRequiredFields() {
  // Only data fields that can be written are checked.
  for (TField* field : *fields_)
    if (field->Required() && !field->ReadOnly() && field->FieldKind() == fkData && field->IsNull())
      DatabaseErrorFmt("Field '%s' must have a value", {field->FieldName()}, this);
}

void TDataSet::Post() {
  UpdateRecord();
  // In dsSetKey only the controls' values are taken; there is nothing to post.
  if (state_ != dsEdit && state_ != dsInsert) return;
  DataEvent(deCheckBrowseMode, 0);
  Fire(BeforePost);
  CheckOperation(
      [this] {
        CheckRequiredFields();
        UpdateCursorPos();
        InternalPost();
      },
      OnPostError);
  SetState(dsBrowse);
  Resync(0);
  Fire(AfterPost);
}

void TDataSet::Cancel() {
  if (state_ != dsEdit && state_ != dsInsert) return;
  DataEvent(deCheckBrowseMode, 0);
  Fire(BeforeCancel);
  UpdateCursorPos();
  // Only an edit has cursor state to undo; in both cases Resync rebuilds the window from the
  // cursor.
  if (state_ == dsEdit) InternalCancel();
  SetState(dsBrowse);
  Resync(0);
  Fire(AfterCancel);
}

void TDataSet::Delete() {
  CheckActive();
  // Deleting a record still being inserted just discards it.
  if (state_ == dsInsert) {
    Cancel();
    return;
  }
  if (windowCount_ == 0) DatabaseError("Cannot perform this operation on an empty dataset", this);
  DataEvent(deCheckBrowseMode, 0);
  Fire(BeforeDelete);
  Fire(BeforeScroll);
  CheckOperation(
      [this] {
        UpdateCursorPos();
        InternalDelete();
      },
      OnDeleteError);
  SetState(dsBrowse);
  Resync(0);
  Fire(AfterDelete);
  Fire(AfterScroll);
}

void TDataSet::Refresh() {
  CheckBrowseMode();
  Fire(BeforeRefresh);
  UpdateCursorPos();
  try {
    InternalRefresh();
  } catch (...) {
    Resync(0);
    throw;
  }
  // The window is rebuilt on both paths, so controls never show records from before the refresh.
  Resync(0);
  Fire(AfterRefresh);
}

// --- bookmarks ------------------------------------------------------------------------------------

bool TDataSet::BookmarkAvailable() {
  // Only a record that exists on the cursor has a bookmark; inserted and BOF/EOF buffers do not,
  // and then GetBookmark answers an empty one.
  return (state_ == dsBrowse || state_ == dsEdit || state_ == dsInsert) && !IsEmpty() &&
         GetBookmarkFlag(ActiveBuffer()) == bfCurrent;
}

TBookmark TDataSet::GetBookmark() {
  TBookmark bookmark;
  if (BookmarkAvailable()) {
    bookmark.resize(size_t(bookmarkSize_));
    GetBookmarkData(ActiveBuffer(), bookmark.data());
  }
  return bookmark;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  if (bookmark.empty()) return;
  // The cursor reads BookmarkSize bytes; a bookmark of another size is not one of ours.
  if (int(bookmark.size()) != bookmarkSize_) DatabaseError("Invalid bookmark", this);
  CheckBrowseMode();
  Fire(BeforeScroll);
  InternalGotoBookmark(bookmark.data());
  // The target must be found, else "Record not found", and it is placed in the middle of the
  // window.
  Resync(rmExact | rmCenter);
  Fire(AfterScroll);
}

int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) {
  // An empty bookmark sorts before any other: (empty, non-empty) gives 0-1 = -1, and two empty
  // ones are equal.
  if (a.empty() || b.empty()) return int(!a.empty()) - int(!b.empty());
  if (a == b) return 0;
  return a < b ? -1 : 1;
}

// --- data sources ----------------------------------------------------------------------------------

void TDataSet::AddDataSource(TDataSource* source) { dataSources_.push_back(source); }

void TDataSet::RemoveDataSource(TDataSource* source) {
  dataSources_.erase(std::remove(dataSources_.begin(), dataSources_.end(), source), dataSources_.end());
}

void TDataSet::DisableControls() {
  // The state at the first disable is kept so EnableControls can tell whether it changed
  // meanwhile.
  if (disableCount_ == 0) {
    disableState_ = state_;
    enableEvent_ = deDataSetChange;
  }
  ++disableCount_;
}

void TDataSet::EnableControls() {
  // Only the last EnableControls of nested pairs notifies: the state if it changed, then the kept
  // event unless the data set was or is closed.
  if (disableCount_ == 0 || --disableCount_ > 0) return;
  if (disableState_ != state_) DataEvent(deUpdateState, 0);
  if (disableState_ != dsInactive && state_ != dsInactive) DataEvent(enableEvent_, 0);
}

void TDataSet::DataEvent(TDataEvent event, intptr_t info) {
  if (event == deFieldChange && (state_ == dsEdit || state_ == dsInsert)) {
    // For deFieldChange, info carries the field that changed.
    auto* field = reinterpret_cast<TField*>(info);
    if (field && field->FieldKind() == fkData) {
      modified_ = true;
      // Calculated fields follow the values being edited.
      if (autoCalcFields_) GetCalcFields(ActiveBuffer());
    }
  }
  if (disableCount_ == 0) {
    if (!dataSources_.empty()) NotifyDataSources(event, info);
  } else if ((event == deUpdateState && state_ == dsInactive) || event == deLayoutChange) {
    // The data sources must see the whole layout again once enabled.
    enableEvent_ = deLayoutChange;
  }
}

void TDataSet::NotifyDataSources(TDataEvent event, intptr_t info) {
  // A data source may leave while it hears of the event.
  const std::vector<TDataSource*> sources = dataSources_;
  for (TDataSource* source : sources)
    if (std::find(dataSources_.begin(), dataSources_.end(), source) != dataSources_.end())
      source->DataEvent(event, info);
}

bool TDataSet::IsLinkedTo(TDataSource* source) {
  // Walks from a data source through each data set's own data source; true when the chain reaches
  // this data set, false when it ends.
  while (source) {
    TDataSet* dataSet = source->DataSet();
    if (!dataSet) return false;
    if (dataSet == this) return true;
    source = dataSet->GetDataSource();
  }
  return false;
}
