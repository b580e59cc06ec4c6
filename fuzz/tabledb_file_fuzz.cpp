// Feeds arbitrary database files to the reader and the writer: the file is
// opened from memory, every table is loaded, every value of every record is
// decoded, and one record of each table is appended, modified and deleted,
// each write read back and compared with what was written.
// A file may be refused with a database or codec error; anything else (a
// crash, a sanitizer report, an unchecked allocation) is a finding.
//
// Encrypted seeds use the password "fuzz".
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <memory>
#include <vector>

#include "platform/Errors.h"
#include "tabledb/TomeDBFileTables.h"

namespace {

// A blob's value (a deferred one loads as its position is asked for).
const std::vector<uint8_t>& Contents(const TFieldBufferItem& blob) {
  blob.Stream()->Seek(0, soCurrent);
  return blob.Stream()->Bytes();
}

// One record of the table: texts hold the mark given (cut to their size),
// blobs hold it too, every other value is zero.
class Record {
 public:
  Record(TTomeTableIO& table, const std::string& mark) {
    const int n = table.FieldDefs().Count();
    values_.resize(size_t(n));
    for (int f = 0; f < n; ++f) {
      const TTomeFieldDef* def = table.FieldDefs().Items(f);
      if (TFieldBufferItem::IsBlobType(def->FieldType)) {
        streams_.push_back(std::make_unique<TMemoryStream>());
        TMemoryStream* stream = streams_.back().get();
        stream->WriteBuffer(mark.data(), int64_t(mark.size()));
        buffers_.Add(&stream, def->FieldType, 0);
      } else {
        std::vector<uint8_t>& value = values_[size_t(f)];
        value.assign(size_t(StoredFieldWidth(def->FieldType, def->DataSize)), 0);
        if (def->FieldType == ftString && !value.empty())
          std::copy_n(mark.begin(), std::min(mark.size(), value.size() - 1), value.begin());
        buffers_.Add(value.data(), def->FieldType, int32_t(value.size()));
      }
    }
  }
  TFieldBuffers& Buffers() { return buffers_; }

  // Every value but the auto-increment number, which the table gives.
  bool SameValues(Record& other, int autoIncField) {
    for (int f = 0; f < buffers_.Count(); ++f) {
      if (f == autoIncField) continue;
      TFieldBufferItem &a = buffers_.Items(f), &b = other.buffers_.Items(f);
      if (a.IsBlob() ? Contents(a) != Contents(b) : values_[size_t(f)] != other.values_[size_t(f)]) return false;
    }
    return true;
  }

 private:
  std::vector<std::vector<uint8_t>> values_;
  std::vector<std::unique_ptr<TMemoryStream>> streams_;
  TFieldBuffers buffers_;
};

// The record at the end of the natural order, read into a fresh record.
bool ReadsBackAs(TTomeTableIO& table, Record& expected) {
  Record read(table, "");
  const TPositionList& natural = table.IndexList(0);
  table.ReadRecord(read.Buffers(), natural, int(natural.size()) - 1);
  return read.SameValues(expected, table.AutoIncField());
}

// Reads every value of every record in every order, then appends a record,
// modifies it and deletes it: each write must read back as written, and the
// record count follow.
void ExerciseTable(TTomeTableIO& table) {
  TMemoryStream value;
  for (size_t l = 0; l <= size_t(table.IndexDefs().Count()); ++l)
    for (const TRecordPosition& record : table.IndexList(int(l)))
      for (int f = 0; f < table.FieldDefs().Count(); ++f) {
        try {
          table.ReadFieldOfRecord(value, record.RecNo, f);
        } catch (const Exception&) {
        }
      }
  const size_t before = table.IndexList(0).size();
  Record appended(table, "appended");
  table.AppendRecord(appended.Buffers(), false, nullptr, nullptr);
  if (table.IndexList(0).size() != before + 1 || !ReadsBackAs(table, appended)) std::abort();
  Record modified(table, "changed");
  table.ModifyRecord(modified.Buffers(), int(before), nullptr, nullptr, false);
  if (table.IndexList(0).size() != before + 1 || !ReadsBackAs(table, modified)) std::abort();
  table.DeleteRecord(int(before), false);
  if (table.IndexList(0).size() != before) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream memory;
  memory.WriteBuffer(data, int64_t(size));
  const uint32_t id = RegisterMemoryMedium(&memory);
  try {
    TTomeDBFileIO fileIO(nullptr);
    fileIO.Open(MemoryMediumName(id), mtMemory, 0, false, false);
    fileIO.CheckPassword("fuzz");
    TStringList names;
    fileIO.GetTableNames(names);
    for (int i = 0; i < names.Count(); ++i) {
      TTomeTableIO table(fileIO, names[i]);
      try {
        table.Open();
        ExerciseTable(table);
      } catch (const Exception&) {
      }
    }
  } catch (const Exception&) {
  }
  UnregisterMemoryMedium(id);
  return 0;
}
