// The check of a database file finds a damaged indexed value: every byte of
// an indexed value of one record, flipped, leaves a file that the check
// calls unsound, through the order or the uniqueness of that index, or,
// for a text, the zeros a writer leaves after its end. The file keeps no
// copy of a key: a flip that leaves a key between its neighbours in an
// index that allows equal keys (17 becoming 16 beside 16), or that
// lengthens a text key past its terminator without moving it, reads as a
// stored value, and no check can tell.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "support/TestSupport.h"
#include "tabledb/TomeDBFileCheck.h"
#include "test_tomedb_file_util.h"

using namespace tomedb_test;
using testing_support::TempDir;

namespace {

// Three indexes of three types, ascending and descending, unique and not,
// with dense keys.
constexpr char kCheckSchema[] = R"(
table T
  field Id autoinc
  field Name string 8
  field Qty integer
  field Note string 12
  index PK Id primary
  index ByName Name unique
  index ByQty Qty descending
)";
constexpr int kRows = 40;

// The problems the check finds in a copy of original with the byte at
// flipped by mask.
std::vector<String> CheckFlipped(const Bytes& original, const String& file, int32_t at, uint8_t mask,
                                 const String& password) {
  Bytes damaged = original;
  damaged[size_t(at)] ^= mask;
  {
    TFileStream out(file, fmCreate);
    out.WriteBuffer(damaged.data(), int64_t(damaged.size()));
  }
  return CheckTomeDatabase(file, password);
}

}  // namespace

TEST(TomeDBFileCheck, AnIndexedValueFlippedInAnyByteIsFound) {
  TempDir dir;
  const String base = dir.File("base.tdb"), file = dir.File("flipped.tdb");
  MakeDatabase(base, kCheckSchema);
  std::vector<int32_t> offsets, widths;
  int32_t dataPos = 0;
  {
    OpenTable t(base, "T");
    for (int row = 0; row < kRows; ++row)
      Row(t.table).SetText("Name", Format("n%.3d", {row})).Set<int32_t>("Qty", row).SetText("Note", "x").Append();
    for (const char* field : {"Id", "Name", "Qty"}) {
      const int f = FindDefIndex(t.table.FieldDefs(), field);
      offsets.push_back(t.table.FieldOffsets()[size_t(f)]);
    }
    widths = {4, 4, 4};  // the string's characters
    dataPos = t.table.RecordTab().DataPos(17);
  }
  ASSERT_EQ(CheckTomeDatabase(base, ""), std::vector<String>{});
  const Bytes original = FileBytes(base);
  for (size_t k = 0; k < offsets.size(); ++k)
    for (int32_t b = 0; b < widths[k]; ++b)
      for (uint8_t mask : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xFF)}) {
        if (k == 2 && mask == 0x01 && b == 0) continue;  // 17 to 16, beside 16: a key like any
        SCOPED_TRACE(Format("field %d byte %d mask %d", {int32_t(k), b, int32_t(mask)}));
        EXPECT_NE(CheckFlipped(original, file, dataPos + offsets[k] + b, mask, ""), std::vector<String>{});
      }
}

// In an encrypted file a flipped bit garbles its value's cipher block: a
// text key "name176237" whose second block is garbled reads as "name1762"
// and random bytes, which still sorts between its neighbours ("name166237"
// and "name186237"), and which ends within its width where the random
// bytes hold a zero. The bytes after such a text's end are not the zeros a
// writer leaves, and the check says so; a garbled first block moves the key
// out of its place. Every bit of the stored Name and Id of record 17 is
// flipped in turn, in the record's bytes; the index is untouched.
TEST(TomeDBFileCheck, AGarbledIndexedValueOfAnEncryptedFileIsFound) {
  TempDir dir;
  const String base = dir.File("base.tdb"), file = dir.File("flipped.tdb");
  MakeDatabase(base, "encrypt Blowfish 1\npassword key\n"
                     "table T\n field Id autoinc\n field Name string 16\n field Qty integer\n"
                     " index PK Id primary\n index ByName Name\n index ByQty Qty descending\n");
  struct Field {
    const char* name;
    int32_t width;
    int32_t at = 0;
  };
  Field fields[] = {{"Name", 17}, {"Id", 4}};
  {
    OpenTable t(base, "T", "key");
    for (int row = 0; row < kRows; ++row)
      Row(t.table).SetText("Name", Format("name%.2d6237", {row})).Set<int32_t>("Qty", row * 10).Append();
    for (Field& f : fields)
      f.at = t.table.RecordTab().DataPos(17) + t.table.FieldOffsets()[size_t(FindDefIndex(t.table.FieldDefs(), f.name))];
  }
  ASSERT_EQ(CheckTomeDatabase(base, "key"), std::vector<String>{});
  const Bytes original = FileBytes(base);
  for (const Field& f : fields)
    for (int32_t b = 0; b < f.width; ++b)
      for (int bit = 0; bit < 8; ++bit) {
        SCOPED_TRACE(Format("%s byte %d bit %d", {f.name, b, bit}));
        const std::vector<String> problems = CheckFlipped(original, file, f.at + b, uint8_t(1 << bit), "key");
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems[0].find(" 17"), String::npos) << problems[0];  // names record 17
      }
}

// A walk in an index's order compares the keys of the records it reads
// one beside the other: a key out of its place in the file's chain raises an error that
// names the index, where it read on before; a list that another writer's
// change made stale raises nothing.
TEST(TomeDBFileCheck, AWalkThroughAnIndexRefusesAKeyOutOfItsPlace) {
  TempDir dir;
  const String file = dir.File("walk.tdb");
  MakeDatabase(file, kCheckSchema);
  int32_t at = 0;
  {
    OpenTable t(file, "T");
    for (int row = 0; row < kRows; ++row)
      Row(t.table).SetText("Name", Format("n%.3d", {row})).Set<int32_t>("Qty", row * 10).SetText("Note", "x").Append();
    at = t.table.RecordTab().DataPos(17) + t.table.FieldOffsets()[size_t(FindDefIndex(t.table.FieldDefs(), "Qty"))];
  }
  {
    // Another writer moves record 17 to the end of the descending order;
    // a reader's copy of the order from before is stale, not damaged.
    OpenTable reader(file, "T"), writer(file, "T");
    const TPositionList stale = reader.table.IndexList(3);
    Row w(writer.table);
    w.Read(0, 17);
    w.Set<int32_t>("Qty", -5);
    writer.table.ModifyRecord(w.Buffers(), 17, nullptr, nullptr, false);
    Row r(reader.table);
    TTomeWalkOrder walk;
    for (int i = 0; i < int(stale.size()); ++i) reader.table.ReadRecord(r.Buffers(), stale, i, &walk, 2);
    w.Set<int32_t>("Qty", 170);
    writer.table.ModifyRecord(w.Buffers(), 17, nullptr, nullptr, false);
  }
  const int32_t damaged = 1000;
  PatchFile(file, at, &damaged, 4);
  OpenTable t(file, "T");
  Row r(t.table);
  String error;
  try {
    for (int i = 0; i < kRows; ++i) r.WalkTo(3, i);
  } catch (const EDatabaseError& e) {
    error = e.Message();
  }
  const String expected = "Table 'T' index 'ByQty' does not match its records: ";
  EXPECT_EQ(error.substr(0, expected.size()), expected);
  EXPECT_NE(error.find("record 17"), String::npos) << error;
  // The natural order has no keys to disagree with.
  for (int i = 0; i < kRows; ++i) r.WalkTo(0, i);
}

namespace {

// Two tables, values of each kind the flips can reach, in a plain file and
// in an encrypted one.
constexpr char kHeaderSchema[] = R"(
table T
  field Id autoinc
  field Name string 8
  field Qty integer
  field Note memo
  index PK Id primary
  index ByName Name caseinsensitive
table U
  field Code integer
)";
constexpr char kEncryption[] = "encrypt Twofish 1\npassword key\ncompress ZLIB\n";
constexpr int kHeaderRows = 30;

// Everything a user opening the file reaches: the tables by name, their
// fields and indexes, every record's values and every index's order; or
// the error that stops it.
String Contents(const String& fileName, const String& password) {
  String out;
  try {
    TTomeDBFileIO fileIO(nullptr);
    fileIO.Open(fileName, mtDisk, 0, true, false);
    if (!fileIO.CheckPassword(password)) return "wrong password";
    TStringList names;
    fileIO.GetTableNames(names);
    for (int i = 0; i < names.Count(); ++i) {
      TTomeTableIO table(fileIO, names[i]);
      table.Open();
      out += "table " + names[i] + "\n";
      for (int f = 0; f < table.FieldDefs().Count(); ++f) {
        const TTomeFieldDef* d = table.FieldDefs().Items(f);
        out += Format(" field %s %d %d %d\n", {d->Name(), int32_t(d->FieldType), d->DataSize, int32_t(d->DPMode)});
      }
      for (int j = 0; j < table.IndexDefs().Count(); ++j) {
        const TTomeIndexDef* d = table.IndexDefs().Items(j);
        out += Format(" index %s %d", {d->Name(), int32_t(d->Options())});
        for (int32_t k : d->FieldIdxes) out += Format(" %d", {k});
        out += "\n";
      }
      for (const std::vector<int32_t>& order : Orders(table)) {
        out += " order";
        for (int32_t recNo : order) out += Format(" %d", {recNo});
        out += "\n";
      }
      Row row(table);
      for (int k = 0; k < int(table.IndexList(0).size()); ++k) {
        row.Read(0, k);
        out += " row";
        for (int f = 0; f < table.FieldDefs().Count(); ++f) {
          const TTomeFieldDef* d = table.FieldDefs().Items(f);
          if (d->FieldType == ftString) out += " " + row.Text(d->Name());
          else if (d->FieldType == ftMemo) out += " " + row.Blob(d->Name());
          else out += Format(" %d", {row.Get<int32_t>(d->Name())});
        }
        out += "\n";
      }
    }
  } catch (const Exception& e) {
    return "error: " + e.Message();
  }
  return out;
}

// The bytes flipped, a table of offsets: the file header, the used fields
// of the extension header and its seal, the table directory's count, seal
// and positions (some past the count), and in both table headers the name,
// the counters, each field item's type, size and mode (and its name's first
// bytes), each index item's options, keys, tab position and head, and the
// bytes after them. The encrypted file takes the bytes that decide how
// values decode (the extension header) and what a table is called. Each
// byte has its lowest and highest bit flipped, a table's name also the bit
// that makes "T" a "V".
std::vector<std::pair<int32_t, uint8_t>> HeaderFlips(bool encrypted) {
  std::vector<std::pair<int32_t, uint8_t>> flips;
  auto flip = [&](int32_t at) {
    for (uint8_t mask : {uint8_t(0x01), uint8_t(0x80)}) flips.push_back({at, mask});
  };
  auto add = [&](int32_t base, std::initializer_list<int32_t> offsets) {
    for (int32_t p : offsets) flip(base + p);
  };
  auto range = [&](int32_t from, int32_t to) {
    for (int32_t p = from; p < to; ++p) flip(p);
  };
  add(kExtHeaderPos, {0, 2, 3, 5, 6, 34, 35, 36, 37, 38, 43, 70, 327, 328, 455, 456, 459});
  range(kTableDirPos, kTableDirPos + 24);
  flip(kTableDirPos + 8 + 4 * 255);
  for (int table = 0; table < 2; ++table) {
    const int32_t h = kFirstDataPos + table * kTableHeaderSize;
    add(h, {0, 1, 2, kNameSize - 1});
    flips.push_back({h, uint8_t(0x02)});
    if (encrypted) continue;
    range(h + kThRecordTabPos, h + kThFields);
    const int32_t fields = table == 0 ? 4 : 1, indexes = table == 0 ? 2 : 0;
    for (int f = 0; f <= fields; ++f)  // and one unused item
      add(h + kThFields + f * kFieldItemSize, {0, 1, 4, 33, 34, 35, 37, 38, 39});
    range(h + kThIndexCount, h + kThIndexes);
    for (int j = 0; j < indexes; ++j)
      add(h + TTomeTableHeader::IndexItemPos(j),
          {0, 1, kIiOptions, kIiKeyFields, kIiKeyFields + 3, kIiKeyFields + 4, kIiKeyFields + 7, kIiIndexTabPos,
           kIiIndexTabPos + 1, kIiIndexTabPos + 3, kIiHead, kIiHead + 3, kIiHead + 4});
    range(h + kThChangeStamp, h + kTableHeaderSize);
  }
  if (!encrypted) range(0, kFileHeaderSize);
  return flips;
}

}  // namespace

// The check verifies everything opening relies on: with any byte of the
// headers or the table directory flipped, it never calls the file sound
// where opening it fails or shows another table (a lost or renamed table,
// a changed definition, other rows). It says why in words; some flips
// change nothing a user sees and it may still refuse them.
TEST(TomeDBFileCheck, AFlippedHeaderByteIsNeverSound) {
  TempDir dir;
  const String base = dir.File("base.tdb"), file = dir.File("flipped.tdb");
  for (const bool encrypted : {false, true}) {
    SCOPED_TRACE(encrypted ? "encrypted" : "plain");
    const String password = encrypted ? "key" : "";
    MakeDatabase(base, (encrypted ? String(kEncryption) : String()) + kHeaderSchema);
    {
      OpenTable t(base, "T", password);
      for (int row = 0; row < kHeaderRows; ++row) {
        Row r(t.table);
        r.SetText("Name", Format("n%.3d", {row})).Set<int32_t>("Qty", row).SetBlob("Note", "note");
        r.Append();
      }
      OpenTable u(base, "U", password);
      Row(u.table).Set<int32_t>("Code", 7).Append();
    }
    ASSERT_EQ(CheckTomeDatabase(base, password), std::vector<String>{});
    const String contents = Contents(base, password);
    ASSERT_EQ(contents.rfind("error", 0), String::npos) << contents;
    const Bytes original = FileBytes(base);
    int refused = 0, cases = 0;
    for (const auto& [at, mask] : HeaderFlips(encrypted)) {
      Bytes damaged = original;
      damaged[size_t(at)] ^= mask;
      {
        TFileStream out(file, fmCreate);
        out.WriteBuffer(damaged.data(), int64_t(damaged.size()));
      }
      const std::vector<String> problems = CheckTomeDatabase(file, password);
      ++cases;
      if (!problems.empty()) {
        ++refused;
        continue;
      }
      // One record less, with that record whole behind the count: what an
      // append that died before its count was written leaves, and reads
      // as that (table U's one row).
      if (at == kFirstDataPos + kTableHeaderSize + kThRecordCount && mask == 0x01) continue;
      EXPECT_EQ(Contents(file, password), contents) << Format("byte %d mask %d: sound", {at, int32_t(mask)});
    }
    // Most flips in these bytes change what opening reads.
    EXPECT_GT(refused, cases / 2);
  }
  // A file zeroed past its first bytes keeps no table and is not sound.
  Bytes zeroed = FileBytes(base);
  std::fill(zeroed.begin() + 256, zeroed.end(), 0);
  {
    TFileStream out(file, fmCreate);
    out.WriteBuffer(zeroed.data(), int64_t(zeroed.size()));
  }
  EXPECT_NE(CheckTomeDatabase(file, ""), std::vector<String>{});
  EXPECT_NE(CheckTomeDatabase(file, "key"), std::vector<String>{});
}

// A deleted record keeps everything but its flag, and the file counts no
// deletions: the flag's low bit flipped reads as a deletion (or a record
// that comes back) and cannot be told from one. Every other bit of every
// byte of the record tab's items, flipped, leaves a file that the check
// refuses or that reads as before. And rows deleted by any writer that
// only sets their flags, as the format has it, leave a sound file.
TEST(TomeDBFileCheck, RecordTabFlipsAndDeletionsByFlagAlone) {
  TempDir dir;
  const String base = dir.File("base.tdb"), file = dir.File("flipped.tdb");
  MakeDatabase(base, kHeaderSchema);
  int64_t tab = 0;
  {
    OpenTable t(base, "T");
    for (int row = 0; row < kHeaderRows; ++row) {
      Row r(t.table);
      r.SetText("Name", Format("n%.3d", {row})).Set<int32_t>("Qty", row).SetBlob("Note", "note");
      r.Append();
    }
    for (int natural : {20, 7, 0}) t.table.DeleteRecord(natural, false);
    tab = t.table.RecordTabChunks().at(0);
  }
  ASSERT_EQ(CheckTomeDatabase(base, ""), std::vector<String>{});
  const String contents = Contents(base, "");
  const Bytes original = FileBytes(base);
  int unseen = 0;
  for (int64_t at = tab + 4; at < tab + 4 + kHeaderRows * kRecordTabItemSize; ++at)
    for (int bit = 0; bit < 8; ++bit) {
      if ((at - tab - 4) % kRecordTabItemSize == 4 && bit == 0) continue;
      if (!CheckFlipped(original, file, int32_t(at), uint8_t(1 << bit), "").empty()) continue;
      if (Contents(file, "") == contents) continue;
      ++unseen;
      ADD_FAILURE() << "bit " << bit << " of record " << (at - tab - 4) / kRecordTabItemSize << "'s item byte "
                    << (at - tab - 4) % kRecordTabItemSize << " flipped: sound, and reads otherwise";
      if (unseen > 100) return;
    }

  // Every third row deleted by its flag alone, the header untouched.
  const uint8_t deleted = 1;
  for (int row = 1; row < kHeaderRows; row += 3)
    PatchFile(base, tab + 4 + row * kRecordTabItemSize + 4, &deleted, 1);
  EXPECT_EQ(CheckTomeDatabase(base, ""), std::vector<String>{});
  EXPECT_NE(Contents(base, ""), contents);
}

// A data set without the blob field appends records whose blob descriptor
// is all zeros and that take no area; a modify without the field keeps
// those zeros, one with it gives the record its first area. Such files,
// plain and encrypted, are sound and read their rows, deleted ones too.
TEST(TomeDBFileCheck, RecordsWrittenWithoutTheBlobFieldAreSound) {
  TempDir dir;
  const String base = dir.File("base.tdb");
  for (const bool encrypted : {false, true}) {
    SCOPED_TRACE(encrypted ? "encrypted" : "plain");
    const String password = encrypted ? "key" : "";
    MakeDatabase(base, (encrypted ? String(kEncryption) : String()) + kHeaderSchema);
    {
      OpenTable t(base, "T", password);
      for (int row = 0; row < 6; ++row) {
        Row r(t.table);
        r.SetText("Name", Format("n%.3d", {row})).Set<int32_t>("Qty", row).SetBlob("Note", "note");
        r.SetActive("Note", row % 2 == 0);
        r.Append();
      }
      Row r(t.table);
      r.Read(0, 1);
      r.SetActive("Note", false);
      r.Set<int32_t>("Qty", 10);
      t.table.ModifyRecord(r.Buffers(), 1, nullptr, nullptr, false);
      r.Read(0, 3);
      r.SetActive("Note", true);
      r.SetBlob("Note", "added");
      t.table.ModifyRecord(r.Buffers(), 3, nullptr, nullptr, false);
      t.table.DeleteRecord(5, false);
    }
    EXPECT_EQ(CheckTomeDatabase(base, password), std::vector<String>{});
    const String contents = Contents(base, password);
    EXPECT_EQ(contents.rfind("error", 0), String::npos) << contents;
    EXPECT_NE(contents.find(" row 2 n001 10 \n"), String::npos) << contents;
    EXPECT_NE(contents.find(" row 4 n003 3 added\n"), String::npos) << contents;
  }
}
