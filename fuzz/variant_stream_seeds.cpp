// Writes the seed corpus of the Variant stream fuzzer: records of every
// tag written by our own writer, and the cells of every value type. Seeds
// made so carry whatever the writer gets wrong (a double written in single
// precision reads back as it was written): variant_stream.seeds holds a
// record of 0.1 in bytes that no writer made.
//   variant_stream_seeds DIR
#include <cstdio>

#include "editors/vxDataStorage.h"
#include "editors/vxVariants.h"

namespace {

void Save(const String& dir, const String& name, uint8_t selector, TStringStream& records) {
  TStringStream seed;
  seed.WriteValue(selector);
  seed.WriteString(records.DataString());
  seed.SaveToFile(dir + "/seed-" + name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: variant_stream_seeds DIR\n");
    return 2;
  }
  const String dir = argv[1];
  const Variant values[] = {Variant(),
                            Null(),
                            Variant(-1),
                            Variant(300),
                            Variant(100000),
                            Variant(static_cast<long long>(1) << 40),
                            Variant(0.1),
                            Variant(2.5f),
                            Variant(Currency::FromScaled(12345)),
                            VarFromDateTime(44327.5),
                            Variant("text"),
                            Variant(String(300, 'x')),
                            Variant(u"wide"),
                            Variant(true),
                            Variant(false),
                            VarArrayOf({1, "a", VarArrayOf({Null(), 2.5})})};
  TStringStream all;
  for (const Variant& v : values) vxWriteVariant(all, v);
  Save(dir, "variants", 0, all);

  vxDataStorageInitialize();
  TvxValueTypeClassList& types = vxValueTypeClasses();
  for (int i = 0; i < types.Count(); ++i) {
    const TvxValueTypeClass type = types.Items(i);
    for (uint8_t wide = 0; wide < 2; ++wide) {
      TStringStream cells;
      TvxValueStream stream(cells, wide != 0);
      alignas(16) uint8_t cell[32] = {};
      for (const Variant& v : {Variant(12), Variant(44327.5), Variant("7")}) {
        try {
          type->VariantToCell(cell, v);
          type->WriteCell(cell, stream);
        } catch (const Exception&) {
        }
      }
      type->ReleaseCell(cell);
      Save(dir, type->TypeCaption() + (wide ? "-wide" : ""), uint8_t(i * 2 + 1 + wide), cells);
    }
  }
  vxDataStorageFinalize();
  return 0;
}
