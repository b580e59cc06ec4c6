// The typed Variant reader and the value types' cell readers on arbitrary
// bytes. The first byte picks the reader: 0 the tagged Variant records, one
// after another; else, less one, a value type (twice its index in the known
// list) and the text flag (the low bit): its cells. Each record or cell
// read is written, read back to the same value and written again to the
// same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "editors/vxDataStorage.h"
#include "editors/vxVariants.h"
#include "fuzz/SameVariant.h"

namespace {

void ReadVariants(TStringStream& in) {
  while (in.Position() < in.Size()) {
    Variant v;
    try {
      v = vxReadVariant(in);
    } catch (const EReadError&) {
      return;
    }
    TStringStream once;
    vxWriteVariant(once, v);
    once.SetPosition(0);
    const Variant back = vxReadVariant(once);
    if (!SameVariant(v, back)) __builtin_trap();
    TStringStream twice;
    vxWriteVariant(twice, back);
    if (once.DataString() != twice.DataString()) __builtin_trap();
  }
}

// Each cell read is written, read back into a second cell of its type and
// must hold the same value, and written again to the same bytes.
void ReadCells(TStringStream& in, uint8_t selector) {
  static const bool started = (vxDataStorageInitialize(), true);
  (void)started;
  TvxValueTypeClassList& types = vxValueTypeClasses();
  const TvxValueTypeClass type = types.Items(((selector - 1) >> 1) % types.Count());
  if (type == TvxObjectValueType::ValueType()) return;
  TvxValueStream stream(in, ((selector - 1) & 1) != 0);
  // Exactly the type's cell (the BCD record takes 34 bytes), so that the
  // sanitizer sees an overrun of it.
  const size_t cellSize = size_t(std::max(type->CellSize(), 1));
  std::vector<uint8_t> buffer(cellSize), bufferAgain(cellSize);
  uint8_t* cell = buffer.data();
  uint8_t* again = bufferAgain.data();
  try {
    while (in.Position() < in.Size()) {
      type->ReadCell(cell, stream);
      TStringStream once;
      TvxValueStream onceStream(once, stream.WideText());
      type->WriteCell(cell, onceStream);
      once.SetPosition(0);
      type->ReadCell(again, onceStream);
      if (!SameVariant(type->CellToVariant(cell), type->CellToVariant(again))) __builtin_trap();
      TStringStream twice;
      TvxValueStream twiceStream(twice, stream.WideText());
      type->WriteCell(again, twiceStream);
      if (once.DataString() != twice.DataString()) __builtin_trap();
    }
  } catch (const EReadError&) {
  } catch (const EVariantError&) {
  } catch (const EConvertError&) {
  }
  type->ReleaseCell(cell);
  type->ReleaseCell(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  TStringStream in(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  if (data[0] == 0)
    ReadVariants(in);
  else
    ReadCells(in, data[0]);
  return 0;
}
