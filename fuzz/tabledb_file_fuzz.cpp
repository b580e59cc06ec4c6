// Feeds arbitrary database files to the reader, the writer and the check:
// the file is checked, opened from memory, every table is loaded, every
// value of every record is decoded (value by value and record by record),
// and one record of each table is appended, modified and deleted, each
// write read back and compared with what was written. The records written
// fill every field's whole width (the largest and the smallest numbers, a
// date-time with its milliseconds, a float that single precision cannot
// hold, texts of full length), so that a value stored or read too narrow
// shows. A file the check finds sound must read whole, and stay sound
// after the writes.
// A file may be refused with a database or codec error; anything else (a
// crash, a sanitizer report, an unchecked allocation) is a finding.
//
// A finding names what differs: the table, the record, the field and the
// bytes, or the first value that did not read and why.
//
// Encrypted seeds use the password "fuzz". The check reads a file, which is
// written to a scratch file under TMPDIR.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "platform/Errors.h"
#include "tabledb/TomeDBFileCheck.h"
#include "tabledb/TomeDBFileTables.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

// At most the first 64 bytes, in hexadecimal.
std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < bytes.size() && i < 64; ++i) {
    if (i) text += ' ';
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  if (bytes.size() > 64) text += " ...";
  return text + " (" + std::to_string(bytes.size()) + " bytes)";
}

std::string FieldName(TTomeTableIO& table, int field) {
  const TTomeFieldDef* def = table.FieldDefs().Items(field);
  return "table " + std::string(table.TableName()) + ", field " + std::to_string(field) + " " +
         std::string(def->Name()) + " (type " + std::to_string(int(def->FieldType)) + ")";
}

template <class T>
std::vector<uint8_t> Bytes(T value) {
  std::vector<uint8_t> bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

template <class T>
std::vector<uint8_t> Extreme(bool high) {
  return Bytes(high ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min());
}

// A value that fills the field's whole width and lies within its type:
// the largest (high) or the smallest number, days and times of day at the
// ends of their ranges, a date-time with its milliseconds, a float that
// single precision cannot hold, a text of full length cycling through
// mark. The auto-increment number is the table's to give.
std::vector<uint8_t> FullWidthValue(const TTomeFieldDef& def, bool high, const std::string& mark) {
  const TTimeStamp last = DateTimeToTimeStamp(EncodeDateTime(9999, 12, 31, 23, 59, 59, 999));
  const TTimeStamp past = DateTimeToTimeStamp(EncodeDateTime(2021, 11, 5, 13, 47, 12, 345));
  switch (def.FieldType) {
    case ftString:
    case ftFixedChar: {
      std::vector<uint8_t> text(size_t(def.DataSize) + 1, 0);
      for (size_t i = 0; i + 1 < text.size(); ++i) text[i] = uint8_t(mark[i % mark.size()]);
      return text;
    }
    case ftSmallint: return Extreme<int16_t>(high);
    case ftWord: return Extreme<uint16_t>(high);
    case ftBoolean: return Bytes(int16_t(high ? -1 : 0));
    case ftInteger: return Extreme<int32_t>(high);
    case ftLargeint: return Extreme<int64_t>(high);
    case ftDate: return Bytes(high ? last.Date : int32_t(1));
    case ftTime: return Bytes(high ? last.Time : int32_t(0));
    case ftDateTime: return Bytes(TimeStampToMSecs(high ? last : past));
    case ftFloat:
    case ftCurrency: return Bytes(high ? std::numeric_limits<double>::max() : -0.1);
    default: return std::vector<uint8_t>(size_t(StoredFieldWidth(def.FieldType, def.DataSize)), 0);
  }
}

// A blob's value (a deferred one loads as its position is asked for).
const std::vector<uint8_t>& Contents(const TFieldBufferItem& blob) {
  blob.Stream()->Seek(0, soCurrent);
  return blob.Stream()->Bytes();
}

// One record of the table: a written one holds a full-width value in every
// field (blobs hold the mark), a record to read into starts empty.
class Record {
 public:
  explicit Record(TTomeTableIO& table) : Record(table, "", false) {}
  Record(TTomeTableIO& table, const std::string& mark, bool high) {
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
        value = mark.empty() ? std::vector<uint8_t>(size_t(StoredFieldWidth(def->FieldType, def->DataSize)), 0)
                             : FullWidthValue(*def, high, mark);
        buffers_.Add(value.data(), def->FieldType, int32_t(value.size()));
      }
    }
  }
  TFieldBuffers& Buffers() { return buffers_; }
  // The field's value as stored: a blob's contents, else its bytes.
  const std::vector<uint8_t>& Value(int field) {
    TFieldBufferItem& item = buffers_.Items(field);
    return item.IsBlob() ? Contents(item) : values_[size_t(field)];
  }

 private:
  std::vector<std::vector<uint8_t>> values_;
  std::vector<std::unique_ptr<TMemoryStream>> streams_;
  TFieldBuffers buffers_;
};

// The record at the end of the natural order holds every value of
// expected (but the auto-increment number, which the table gives), read
// whole and value by value; what was written names the write.
void ReadsBackAs(TTomeTableIO& table, Record& expected, const char* written) {
  Record read(table);
  const TPositionList& natural = table.IndexList(0);
  const int32_t recNo = table.ReadRecord(read.Buffers(), natural, int(natural.size()) - 1).RecNo;
  TMemoryStream value;
  for (int f = 0; f < table.FieldDefs().Count(); ++f) {
    if (f == table.AutoIncField()) continue;
    table.ReadFieldOfRecord(value, recNo, f);
    if (read.Value(f) != expected.Value(f) || value.Bytes() != expected.Value(f))
      Fail("the " + std::string(written) + " record " + std::to_string(recNo) + " reads back otherwise: " +
           FieldName(table, f) + ": written " + Hex(expected.Value(f)) + ", read with the record " +
           Hex(read.Value(f)) + ", read alone " + Hex(value.Bytes()));
  }
}

// Whether every value of every record decodes, value by value (as the
// check reads them) and record by record (as a data set does), in every
// order; the first value that did not, in broken.
bool ReadsWhole(TTomeTableIO& table, std::string& broken) {
  bool whole = true;
  auto note = [&](const std::string& what) {
    if (whole) broken = what;
    whole = false;
  };
  TMemoryStream value;
  for (const TRecordPosition& record : table.IndexList(0))
    for (int f = 0; f < table.FieldDefs().Count(); ++f) {
      try {
        table.ReadFieldOfRecord(value, record.RecNo, f);
      } catch (const Exception& e) {
        note("record " + std::to_string(record.RecNo) + ", " + FieldName(table, f) +
             " does not read alone: " + std::string(e.Message()));
      }
    }
  for (size_t l = 0; l <= size_t(table.IndexDefs().Count()); ++l) {
    const TPositionList& list = table.IndexList(int(l));
    for (size_t p = 0; p < list.size(); ++p) {
      Record read(table);
      try {
        table.ReadRecord(read.Buffers(), list, int(p));
        for (int f = 0; f < table.FieldDefs().Count(); ++f) read.Value(f);
      } catch (const Exception& e) {
        note("table " + std::string(table.TableName()) + ", position " + std::to_string(p) + " of order " +
             std::to_string(l) + " does not read: " + std::string(e.Message()));
      }
    }
  }
  return whole;
}

// Appends a record, modifies it and deletes it: each write must read back
// as written, and the record count follow.
void ExerciseTable(TTomeTableIO& table) {
  const size_t before = table.IndexList(0).size();
  Record appended(table, "appended", true);
  auto count = [&](size_t expected, const char* after) {
    if (table.IndexList(0).size() != expected)
      Fail("table " + std::string(table.TableName()) + " holds " + std::to_string(table.IndexList(0).size()) +
           " records after " + after + ", not " + std::to_string(expected));
  };
  table.AppendRecord(appended.Buffers(), false, nullptr, nullptr);
  count(before + 1, "an append");
  ReadsBackAs(table, appended, "appended");
  Record modified(table, "changed", false);
  table.ModifyRecord(modified.Buffers(), int(before), nullptr, nullptr, false);
  count(before + 1, "a change");
  ReadsBackAs(table, modified, "changed");
  table.DeleteRecord(int(before), false);
  count(before, "a deletion");
}

// Whether the check finds the file of these bytes sound.
// The check's first complaint goes to report.
bool CheckedSound(const void* data, size_t size, std::string* report = nullptr) {
  static const std::string scratch = [] {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/tabledb_file_fuzz." + std::to_string(getpid()) + ".tdb";
  }();
  static const int removed = std::atexit([] { std::remove(scratch.c_str()); });
  (void)removed;
  FILE* file = std::fopen(scratch.c_str(), "wb");
  if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) Fail("cannot write " + scratch);
  const std::vector<String> problems = CheckTomeDatabase(scratch, "fuzz");
  if (report && !problems.empty()) *report = problems.front();
  return problems.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const bool sound = CheckedSound(data, size);
  TMemoryStream memory;
  memory.WriteBuffer(data, int64_t(size));
  const uint32_t id = RegisterMemoryMedium(&memory);
  bool whole = true;
  std::string broken;
  auto note = [&](const std::string& what) {
    if (whole) broken = what;
    whole = false;
  };
  try {
    TTomeDBFileIO fileIO(nullptr);
    fileIO.Open(MemoryMediumName(id), mtMemory, 0, false, false);
    if (!fileIO.CheckPassword("fuzz")) note("the password does not open it");
    TStringList names;
    fileIO.GetTableNames(names);
    for (int i = 0; i < names.Count(); ++i) {
      TTomeTableIO table(fileIO, names[i]);
      try {
        table.Open();
      } catch (const Exception& e) {
        note("table " + std::string(names[i]) + " does not open: " + std::string(e.Message()));
        continue;
      }
      std::string what;
      if (!ReadsWhole(table, what)) note(what);
      try {
        ExerciseTable(table);
      } catch (const Exception&) {
      }
    }
  } catch (const Exception& e) {
    note("the file does not open: " + std::string(e.Message()));
  }
  UnregisterMemoryMedium(id);
  if (!sound) return 0;
  if (!whole) Fail("the check finds the file sound, but " + broken);
  std::string report;
  if (!CheckedSound(memory.Memory(), size_t(memory.Size()), &report))
    Fail("the file is no longer sound after the writes: " + report);
  return 0;
}
