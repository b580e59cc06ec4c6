// The blob streams of the table data sets.
#include "tabledb/TomeDBBlob.h"

#include "tabledb/TomeDBTable.h"

// --- TOptimBlobStream --------------------------------------------------------------------------------

void TOptimBlobStream::SetLoadInfo(int32_t position, bool encrypted, bool compressed) {
  // Drops the bytes of any earlier value and rewinds before the new position is recorded, so a
  // stream reused for another record never shows the old record's value. Clearing loaded_ lets the
  // next Read or Seek fetch the value.
  TMemoryStream::SetSize(0);
  TMemoryStream::Seek(0, soBeginning);
  valuePosition_ = position;
  encrypted_ = encrypted;
  compressed_ = compressed;
  loaded_ = false;
}

void TOptimBlobStream::Empty() {
  SetLoadInfo(0, false, false);
  // Set after SetLoadInfo has cleared it, so Read and Seek never try to fetch. Position 0 alone
  // would also stop LoadOnce.
  loaded_ = true;
}

void TOptimBlobStream::LoadOnce() {
  // Position 0 means nothing is stored, so the stream keeps whatever it holds.
  if (valuePosition_ == 0 || loaded_) return;
  // Set before the load, so a Read or Seek on this stream while it loads cannot start a second
  // load. It is cleared again if the load throws, so the next access tries once more.
  loaded_ = true;
  try {
    dataSet_->LoadBlob(*this, valuePosition_, compressed_, encrypted_, true, kBlobDescriptorSize, field_);
  } catch (...) {
    loaded_ = false;
    throw;
  }
  // Rewound so that the caller's Read begins at the value's first byte, wherever the load left the
  // position.
  TMemoryStream::Seek(0, soBeginning);
}

int64_t TOptimBlobStream::Read(void* buffer, int64_t count) {
  LoadOnce();
  return TMemoryStream::Read(buffer, count);
}

int64_t TOptimBlobStream::Seek(int64_t offset, TSeekOrigin origin) {
  LoadOnce();
  return TMemoryStream::Seek(offset, origin);
}

int64_t TOptimBlobStream::Write(const void* buffer, int64_t count) {
  // A write replaces the content, so the stored value must never be loaded over it afterwards.
  loaded_ = true;
  return TMemoryStream::Write(buffer, count);
}

void TOptimBlobStream::SetSize(int64_t newSize) {
  loaded_ = true;
  TMemoryStream::SetSize(newSize);
}

// --- TTomeBlobStream ---------------------------------------------------------------------------------

TTomeBlobStream::TTomeBlobStream(TBlobField* field, TBlobStreamMode mode)
    : field_(field), dataSet_(dynamic_cast<TTomeTable*>(field->DataSet())), mode_(mode) {
  // The field's data set must be a table, because only the table's record buffers hold the blob
  // streams that RecordValue looks up.
  if (!dataSet_) throw EConvertError("Invalid class typecast");
  if (mode != bmWrite) {
    // The record's value is copied only when there is an active buffer. Its Seek triggers the
    // deferred load before CopyFrom reads it.
    if (TOptimBlobStream* value = RecordValue()) {
      value->Seek(0, soBeginning);
      CopyFrom(*value, 0);
      TMemoryStream::Seek(0, soBeginning);
    }
  }
  // In write mode the working copy starts empty and is pushed into the record at once, so opening
  // for write alone replaces the value.
  if (mode == bmWrite) {
    Clear();
    StoreValue();
  }
}

TOptimBlobStream* TTomeBlobStream::RecordValue() const {
  TRecordBuffer record;
  if (!dataSet_->GetActiveRecordBuffer(record)) return nullptr;
  return dataSet_->BlobAt(record, field_);
}

int64_t TTomeBlobStream::Write(const void* buffer, int64_t count) {
  const int64_t written = TMemoryStream::Write(buffer, count);
  // In bmRead mode writes stay in the working copy. In the other modes every write replaces the
  // record's value with the whole working copy, not only the bytes just written.
  if (mode_ != bmRead) StoreValue();
  return written;
}

// The emptying of a stream opened for writing tells the data set too: a
// value emptied and never written would otherwise leave the data set
// unmodified, and the next move would cancel the edit instead of posting
// it.
void TTomeBlobStream::StoreValue() {
  modified_ = true;
  TOptimBlobStream* value = RecordValue();
  if (!value) return;
  // Truncating first also marks the value loaded, so its stored bytes can never be fetched over
  // the copy.
  value->SetSize(0);
  // Calls the base Seek directly, skipping LoadOnce, which has nothing left to do after SetSize.
  value->TMemoryStream::Seek(0, soBeginning);
  value->Write(Memory(), Size());
  field_->SetModified(true);
  // Passes the field as the event's argument, so the data set reports which field changed.
  dataSet_->DataEvent(deFieldChange, intptr_t(field_));
}
