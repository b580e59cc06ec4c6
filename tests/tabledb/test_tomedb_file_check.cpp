// The check of a database file finds a damaged indexed value: every byte of
// an indexed value of one record, flipped, leaves a file that the check
// calls unsound, through the order or the uniqueness of that index. The
// file keeps no copy of a key: a flip that leaves a key between its
// neighbours in an index that allows equal keys (17 becoming 16 beside 16),
// or that lengthens a text key past its terminator without moving it, reads
// as a stored value, and no check can tell.
#include <gtest/gtest.h>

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
        Bytes damaged = original;
        damaged[size_t(dataPos + offsets[k] + b)] ^= mask;
        {
          TFileStream out(file, fmCreate);
          out.WriteBuffer(damaged.data(), int64_t(damaged.size()));
        }
        EXPECT_NE(CheckTomeDatabase(file, ""), std::vector<String>{});
      }
}

// A walk in an index's order reads the keys of the records beside each
// other: a key out of its place in the file's chain raises an error that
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
    TTomeReadRun run;
    for (int i = 0; i < int(stale.size()); ++i) reader.table.ReadRecord(r.Buffers(), stale, i, &run, 2);
    w.Set<int32_t>("Qty", 170);
    writer.table.ModifyRecord(w.Buffers(), 17, nullptr, nullptr, false);
  }
  const int32_t damaged = 1000;
  PatchFile(file, at, &damaged, 4);
  OpenTable t(file, "T");
  Row r(t.table);
  String error;
  try {
    for (int i = 0; i < kRows; ++i) r.ReadAhead(3, i);
  } catch (const EDatabaseError& e) {
    error = e.Message();
  }
  const String expected = "Table 'T' index 'ByQty' does not match its records: ";
  EXPECT_EQ(error.substr(0, expected.size()), expected);
  EXPECT_NE(error.find("record 17"), String::npos) << error;
  // The natural order has no keys to disagree with.
  for (int i = 0; i < kRows; ++i) r.ReadAhead(0, i);
}
