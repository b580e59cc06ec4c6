// Damages a sample database file COUNT ways and sorts the results:
//   same     the damaged file reads back as the original (the damage lies
//            in bytes nothing reads);
//   seen     it reads back differently, or not at all, and the check
//            reports problems;
//   unseen   it reads back differently and the check calls it sound.
// Reading back: every table's counts, every undeleted record's decoded
// values in natural order, and every index's order. Each unseen file is
// listed with the damage and the structure it lies in.
//
//   tabledb_damage [COUNT [SEED]]          truncations, flipped bits and
//                                          random runs in a small sample
//   tabledb_damage --flips COUNT [SEED]    one flipped bit each, past the
//                                          headers, in an encrypted table
//                                          of 2,000 rows with a text index
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

#include "platform/Streams.h"
#include "tabledb/TomeDBFileCheck.h"
#include "tabledb/TomeDBFileSchema.h"
#include "tabledb/TomeDBFileTables.h"

namespace {

// MakeSample fills T with 300 rows, rewrites 20 and deletes 10, and fills S with 20. Damage can
// then land in live, rewritten and deleted records, in memo values, and in ascending, descending
// and unique indexes.
constexpr char kSchema[] = R"(
compress ZLIB
table T
  field Id autoinc
  field Name string 16
  field Qty integer
  field Day date
  field Price float
  field Note memo
  index PK Id primary
  index ByName Name
  index ByQty Qty descending
table S
  field Code integer
  field Label string 10
  index ByCode Code unique
)";

// 2,000 rows of names that sort as text, under a password.
constexpr char kEncryptedSchema[] = R"(
encrypt Blowfish 1
password a secret
table C
  field Id autoinc
  field Name string 20
  field Qty integer
  field Note string 30
  index PK Id primary
  index ByName Name
)";
// Given to CheckPassword when the encrypted sample is made and, under --flips, to ReadBack,
// TRegions and the check.
constexpr char kPassword[] = "a secret";
constexpr int kEncryptedRows = 2000;

using Bytes = std::vector<uint8_t>;

// The whole original file, loaded once. Each damage works on a fresh copy of these bytes.
Bytes Load(const String& file) {
  TMemoryStream m;
  m.LoadFromFile(file);
  return m.Bytes();
}

void Save(const String& file, const Bytes& bytes) {
  TFileStream f(file, fmCreate);
  f.WriteBuffer(bytes.data(), int64_t(bytes.size()));
}

// One record's values set by field number.
class Record {
 public:
  // Every vector is filled before any address is handed to buffers_, because &refs_[f] would move
  // if refs_ grew afterwards. Blob fields get a pointer to their stream's pointer; other fields
  // get a zeroed buffer of the field's stored width.
  explicit Record(TTomeTableIO& t) : t_(t) {
    for (int f = 0; f < t.FieldDefs().Count(); ++f) {
      const TTomeFieldDef* def = t.FieldDefs().Items(f);
      values_.emplace_back(size_t(StoredFieldWidth(def->FieldType, def->DataSize)), 0);
      streams_.push_back(std::make_unique<TMemoryStream>());
      refs_.push_back(streams_.back().get());
    }
    for (int f = 0; f < t.FieldDefs().Count(); ++f) {
      const TTomeFieldDef* def = t.FieldDefs().Items(f);
      if (TFieldBufferItem::IsBlobType(def->FieldType))
        buffers_.Add(&refs_[size_t(f)], def->FieldType, 0);
      else
        buffers_.Add(values_[size_t(f)].data(), def->FieldType, int32_t(values_[size_t(f)].size()));
    }
  }
  // Copies the raw bytes of v. The caller picks T to match the field's stored width, and nothing
  // checks it.
  template <class T>
  Record& Set(int f, T v) {
    std::memcpy(values_[size_t(f)].data(), &v, sizeof v);
    return *this;
  }
  // Clears the field, then copies at most width - 1 bytes, so a zero always ends the text: a
  // buffer of n bytes keeps at most n - 1 characters.
  Record& Text(int f, const String& s) {
    std::fill(values_[size_t(f)].begin(), values_[size_t(f)].end(), 0);
    std::memcpy(values_[size_t(f)].data(), s.data(), std::min(s.size(), values_[size_t(f)].size() - 1));
    return *this;
  }
  // Replaces the memo's contents. The field's buffer entry points at this stream through refs_.
  Record& Blob(int f, const String& s) {
    streams_[size_t(f)]->Clear();
    streams_[size_t(f)]->WriteBuffer(s.data(), int64_t(s.size()));
    return *this;
  }
  void Append() { t_.AppendRecord(buffers_, false, nullptr, nullptr); }
  void Modify(int natural) { t_.ModifyRecord(buffers_, natural, nullptr, nullptr, false); }
  // Fills every field of the record at this natural position from the natural order, IndexList(0).
  void Read(int natural) { t_.ReadRecord(buffers_, t_.IndexList(0), natural); }

 private:
  TTomeTableIO& t_;
  std::vector<Bytes> values_;
  std::vector<std::unique_ptr<TMemoryStream>> streams_;
  std::vector<TMemoryStream*> refs_;
  TFieldBuffers buffers_;
};

// The fixed seed 3 makes the same sample on every run. The random six-digit names put ByName in an
// order unlike Id's.
void MakeEncryptedSample(const String& file) {
  CreateTomeDatabase(file, ParseTomeSchema(kEncryptedSchema));
  TTomeDBFileIO io(nullptr);
  io.Open(file, mtDisk, 0, false, false);
  io.CheckPassword(kPassword);
  TTomeTableIO t(io, "C");
  t.Open();
  std::mt19937 random(3);
  for (int i = 0; i < kEncryptedRows; ++i)
    Record(t).Text(1, "name" + IntToStr(int64_t(random() % 900000 + 100000))).Set<int32_t>(2, i % 97)
        .Text(3, "note " + IntToStr(i)).Append();
}

void MakeSample(const String& file) {
  CreateTomeDatabase(file, ParseTomeSchema(kSchema));
  TTomeDBFileIO io(nullptr);
  io.Open(file, mtDisk, 0, false, false);
  io.CheckPassword("");
  TTomeTableIO t(io, "T"), s(io, "S");
  t.Open();
  s.Open();
  // Because 37 and 301 share no factor, the 300 names are distinct and out of Id order. The notes
  // end in i % 90 extra bytes, so the memo values differ in length.
  for (int i = 0; i < 300; ++i)
    Record(t).Text(1, "name" + IntToStr((i * 37) % 301)).Set<int32_t>(2, i % 17).Set<int32_t>(3, 738000 + i)
        .Set<double>(4, i * 0.25).Blob(5, "note " + IntToStr(i) + String(size_t(i % 90), 'n')).Append();
  for (int i = 0; i < 20; ++i) {
    Record r(t);
    // The record is read before it is changed, so the fields not set here keep their values when
    // Modify writes the whole buffer back.
    r.Read(i * 7);
    r.Text(1, "renamed" + IntToStr(i)).Set<int32_t>(2, 100 + i).Modify(i * 7);
  }
  // The deletes come after the rewrites, at natural positions 0, 11, ..., 99.
  for (int i = 0; i < 10; ++i) t.DeleteRecord(i * 11, false);
  // Codes 1000 down to 981 fill S's unique index in the reverse of their appending order.
  for (int i = 0; i < 20; ++i) Record(s).Set<int32_t>(0, 1000 - i).Text(1, "label" + IntToStr(i)).Append();
}

String Hex(const uint8_t* p, size_t n) {
  String s;
  // Two hex digits per byte: the bytes {1, 18} give "0112".
  for (size_t i = 0; i < n; ++i) s += IntToHex(p[i], 2);
  return s;
}

// The file as a reader sees it, one line per record and index order.
std::vector<String> ReadBack(const String& file, const String& password) {
  std::vector<String> lines;
  // Any exception becomes a final "error:" line after the lines read so far, so a file that fails
  // partway still differs from the original's read-back.
  try {
    TTomeDBFileIO io(nullptr);
    io.Open(file, mtDisk, 0, true, false);
    if (!io.CheckPassword(password)) return {"error: wrong password"};
    TStringList names;
    io.GetTableNames(names);
    for (int i = 0; i < names.Count(); ++i) {
      TTomeTableIO t(io, names[i]);
      t.Open();
      lines.push_back(Format("table %s: %d records", {names[i], t.Header().RecordCount()}));
      TMemoryStream value;
      // Records in natural order, each field fetched on its own. Blob and float values are printed
      // as their stored bytes, so they are compared exactly.
      for (const TRecordPosition& p : t.IndexList(0)) {
        String line = Format("  record %d:", {p.RecNo});
        for (int f = 0; f < t.FieldDefs().Count(); ++f) {
          t.ReadFieldOfRecord(value, p.RecNo, f);
          const TTomeFieldDef* def = t.FieldDefs().Items(f);
          line += " " + (TFieldBufferItem::IsBlobType(def->FieldType) || def->FieldType == ftFloat
                             ? Hex(value.Memory(), size_t(value.Size()))
                             : TFieldBufferItem(value.Memory(), def->FieldType, int32_t(value.Size())).AsText());
        }
        lines.push_back(line);
      }
      for (int j = 0; j < t.IndexDefs().Count(); ++j) {
        String line = "  index " + t.IndexDefs().Items(j)->Name() + ":";
        // List 0 is the natural order, so index j's order is list j + 1.
        for (const TRecordPosition& p : t.IndexList(j + 1)) line += " " + IntToStr(p.RecNo);
        lines.push_back(line);
      }
    }
  } catch (const Exception& e) {
    lines.push_back("error: " + e.Message());
  }
  return lines;
}

// What each byte of the original file belongs to.
class TRegions {
 public:
  // Built from the original file, so every label says where the damage lands in the undamaged
  // layout.
  TRegions(const String& file, const String& password) {
    Add(0, kFileHeaderSize, "file header");
    // The gap between the file header and the extension header.
    Add(kFileHeaderSize, kExtHeaderPos, "bytes no reader uses");
    Add(kExtHeaderPos, kExtHeaderPos + kExtHeaderSize, "extension header");
    Add(kTableDirPos, kTableDirPos + kTableDirSize, "table directory");
    TTomeDBFileIO io(nullptr);
    io.Open(file, mtDisk, 0, true, false);
    io.CheckPassword(password);
    TStringList names;
    io.GetTableNames(names);
    for (int i = 0; i < names.Count(); ++i) {
      TTomeTableIO t(io, names[i]);
      t.Open();
      const String& n = names[i];
      // The table's header starts at the position the directory gives; the kTh constants split it
      // into named stretches.
      const int64_t h = io.TableDirectory().TablePos(i);
      Add(h, h + kThRecordTabPos, n + " header: name");
      Add(h + kThRecordTabPos, h + kThFieldCount, n + " header: record tab position, count, counter");
      Add(h + kThFieldCount, h + kThIndexCount, n + " header: fields");
      Add(h + kThIndexCount, h + kThChangeStamp, n + " header: indexes");
      Add(h + kThChangeStamp, h + kTableHeaderSize, n + " header: change stamp and relink mark");
      for (size_t c = 0; c < t.RecordTabChunks().size(); ++c)
        Add(t.RecordTabChunks()[c], t.RecordTabChunks()[c] + kRecordTabChunkSize, n + " record tab chunk");
      for (int j = 0; j < t.IndexDefs().Count(); ++j) {
        t.IndexList(j + 1);
        for (int32_t c : t.IndexTabChunks(j)) Add(c, c + kIndexTabChunkSize, n + " index tab chunk");
      }
      Bytes fixed(static_cast<size_t>(t.RecordSize()));
      for (size_t k = 0; k < t.RecordTab().size(); ++k) {
        const int64_t at = t.RecordTab().DataPos(k);
        const String state = t.RecordTab().Deleted(k) ? " (deleted)" : "";
        // Each record's fixed part is read from the file to get its blob descriptors, which give
        // where each memo value and its filler lie.
        io.ReadBuffer(fixed.data(), at, t.RecordSize());
        for (int f = 0; f < t.FieldDefs().Count(); ++f) {
          const TTomeFieldDef* def = t.FieldDefs().Items(f);
          const int64_t from = at + t.FieldOffsets()[size_t(f)];
          const int32_t width = TFieldBufferItem::IsBlobType(def->FieldType) ? kBlobDescriptorSize
                                                                             : StoredFieldWidth(def->FieldType, def->DataSize);
          Add(from, from + width, n + " fixed part" + state + ": field " + def->Name());
          if (!TFieldBufferItem::IsBlobType(def->FieldType)) continue;
          const TBlobDescriptor d = LoadBlobDescriptor(fixed.data() + t.FieldOffsets()[size_t(f)]);
          Add(d.DataPos, int64_t(d.DataPos) + d.DataSize, n + " blob value" + state + ": field " + def->Name());
          // Nothing is added when the value fills its whole area, because Add drops empty ranges.
          Add(int64_t(d.DataPos) + d.DataSize, int64_t(d.DataPos) + d.AreaSize, n + " blob filler");
        }
      }
    }
  }
  // upper_bound gives the first region starting past offset, so the one before it starts at or
  // before offset. With regions [0,10) and [20,30), offset 15 finds [0,10) and, being past 10, is
  // "bytes nothing points to". Only an offset before every start gives "?".
  String Of(int64_t offset) const {
    auto it = regions_.upper_bound(offset);
    if (it == regions_.begin()) return "?";
    --it;
    return offset < it->second.first ? it->second.second : "bytes nothing points to";
  }

 private:
  // Drops empty and reversed ranges. A second region with the same start replaces the first.
  void Add(int64_t from, int64_t to, const String& what) {
    if (to > from) regions_[from] = {to, what};
  }
  std::map<int64_t, std::pair<int64_t, String>> regions_;
};

}  // namespace

int main(int argc, char** argv) {
  const bool flips = argc > 1 && String(argv[1]) == "--flips";
  const int first = flips ? 2 : 1;
  // COUNT defaults to 500 and SEED to 1. Under --flips both shift one argument along.
  const int count = argc > first ? std::atoi(argv[first]) : 500;
  std::mt19937 random(argc > first + 1 ? uint32_t(std::atoi(argv[first + 1])) : 1u);
  const String original = "sample.tdb", damaged = "damaged.tdb";
  const String password = flips ? kPassword : "";
  if (flips)
    MakeEncryptedSample(original);
  else
    MakeSample(original);
  const Bytes bytes = Load(original);
  const std::vector<String> expected = ReadBack(original, password);
  // Unless the undamaged sample checks sound, a damaged file the check flags would say nothing
  // about the damage.
  if (!CheckTomeDatabase(original, password).empty()) {
    std::fprintf(stderr, "the sample itself does not check sound\n");
    return 1;
  }
  const TRegions regions(original, password);
  int same = 0, seen = 0, unseen = 0;
  std::map<String, int> unseenBy;
  for (int i = 0; i < count; ++i) {
    Bytes d = bytes;
    String what;
    // Under --flips, damage starts at kFirstDataPos, leaving the headers as they were. at always
    // lies in [from, size).
    const int64_t from = flips ? kFirstDataPos : 0;
    int64_t at = from + int64_t(random() % (d.size() - size_t(from)));
    // Without --flips the kinds take turns by i % 3: truncation, flipped bit, random run.
    switch (flips ? 1 : i % 3) {
      case 0:
        d.resize(size_t(at));
        what = Format("truncated to %d bytes", {int32_t(at)});
        break;
      case 1: {
        const int bit = int(random() % 8);
        d[size_t(at)] ^= uint8_t(1 << bit);
        what = Format("bit %d of byte %d flipped", {bit, int32_t(at)});
        break;
      }
      default: {
        // A run of 1 to 64 bytes, cut at the file's end: at size - 10 with a draw of 40 writes 10
        // bytes.
        const size_t n = std::min<size_t>(1 + random() % 64, d.size() - size_t(at));
        for (size_t k = 0; k < n; ++k) d[size_t(at) + k] = uint8_t(random());
        what = Format("%d random bytes at %d", {int32_t(n), int32_t(at)});
        break;
      }
    }
    Save(damaged, d);
    const std::vector<String> got = ReadBack(damaged, password);
    // A damaged file that reads back the same is never checked.
    if (got == expected) {
      ++same;
      continue;
    }
    if (!CheckTomeDatabase(damaged, password).empty()) {
      ++seen;
      continue;
    }
    ++unseen;
    // A truncation's damage is the file's new end, not the structure at that offset.
    const String region = !flips && i % 3 == 0 ? "the end of the file" : regions.Of(at);
    ++unseenBy[region];
    // The first line where the read-backs differ; "(nothing)" marks a side that ended earlier.
    size_t line = 0;
    while (line < got.size() && line < expected.size() && got[line] == expected[line]) ++line;
    std::printf("unseen: %s, in %s\n    was: %s\n    now: %s\n", what.c_str(), region.c_str(),
                line < expected.size() ? expected[line].c_str() : "(nothing)",
                line < got.size() ? got[line].c_str() : "(nothing)");
  }
  std::printf("%d damaged files: %d read back the same, %d differ and the check sees %d of them\n", count, same,
              seen + unseen, seen);
  // Regions print in the map's order, each with its count of unseen damages.
  for (const auto& [region, n] : unseenBy) std::printf("  unseen in %s: %d\n", region.c_str(), n);
  return 0;
}
