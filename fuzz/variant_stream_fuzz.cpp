// The typed Variant reader and the value types' cell readers on arbitrary
// bytes, each record checked against the bytes decoded here from the
// format's rules (a tag byte and its little-endian payload; the cells'
// fixed-width records), apart from the reader. The first byte picks the
// reader: 0 the tagged Variant records, one after another; else, less one,
// a value type (twice its index in the known list) and the text flag (the
// low bit): its cells. A record the rules decode must read as the value
// they give, type and all, and end where they end; one they refuse (an
// unknown tag, a short payload, a negative length or count, arrays nested
// too deep) must be refused. Each record read is also written, read back
// to the same value and written again to the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "editors/vxDataStorage.h"
#include "editors/vxVariants.h"
#include "fuzz/FormStreamReference.h"
#include "fuzz/SameVariant.h"

namespace {

// --- The format's rules ------------------------------------------------------------------

// The bytes left to decode; every take fails past the end.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : at_(data), end_(data + size) {}
  size_t Left() const { return size_t(end_ - at_); }
  const uint8_t* Take(size_t n) {
    if (n > Left()) return nullptr;
    const uint8_t* taken = at_;
    at_ += n;
    return taken;
  }
  template <class T>
  std::optional<T> Number() {
    const uint8_t* p = Take(sizeof(T));
    if (!p) return std::nullopt;
    uint64_t bits = 0;
    for (size_t i = sizeof(T); i-- > 0;) bits = bits << 8 | p[i];
    T value;
    std::memcpy(&value, &bits, sizeof(T));
    return value;
  }

 private:
  const uint8_t* at_;
  const uint8_t* end_;
};

std::optional<String> AnsiText(Bytes& in, int64_t length) {
  if (length < 0) return std::nullopt;
  const uint8_t* p = in.Take(size_t(length));
  if (!p) return std::nullopt;
  return String(reinterpret_cast<const char*>(p), size_t(length));
}

std::optional<WideString> WideText(Bytes& in, int64_t count) {
  if (count < 0 || uint64_t(count) > in.Left() / 2) return std::nullopt;
  const uint8_t* p = in.Take(size_t(count) * 2);
  WideString text;
  for (int64_t i = 0; i < count; ++i) text += char16_t(p[2 * i] | p[2 * i + 1] << 8);
  return text;
}

std::optional<double> Extended(Bytes& in) {
  const uint8_t* p = in.Take(10);
  if (!p) return std::nullopt;
  return form_reference::FromExtended(p);
}

// One tagged record, as the tag table gives it: nothing when the rules
// refuse it.
std::optional<Variant> Tagged(Bytes& in, int depth) {
  const std::optional<uint8_t> tag = in.Number<uint8_t>();
  if (!tag) return std::nullopt;
  switch (*tag) {
    case 0: return Null();
    case 1: {
      if (depth >= vxMaxVariantArrayNesting) return std::nullopt;
      const std::optional<uint8_t> countTag = in.Number<uint8_t>();
      if (!countTag) return std::nullopt;
      std::optional<int64_t> count;
      switch (*countTag) {
        case 2: count = in.Number<int8_t>(); break;
        case 3: count = in.Number<int16_t>(); break;
        case 4: count = in.Number<int32_t>(); break;
        default: count = in.Number<int64_t>(); break;
      }
      // Every element takes at least its tag byte.
      if (!count || *count < 0 || uint64_t(*count) > in.Left()) return std::nullopt;
      Variant array = VarArrayCreate(0, int32_t(*count) - 1, varVariant);
      for (int32_t i = 0; i < int32_t(*count); ++i) {
        std::optional<Variant> element = Tagged(in, depth + 1);
        if (!element) return std::nullopt;
        VarArrayPut(array, *element, i);
      }
      return array;
    }
    case 2: {
      const auto v = in.Number<int8_t>();
      return v ? std::optional<Variant>(Variant(static_cast<signed char>(*v))) : std::nullopt;
    }
    case 3: {
      const auto v = in.Number<int16_t>();
      return v ? std::optional<Variant>(Variant(static_cast<short>(*v))) : std::nullopt;
    }
    case 4: {
      const auto v = in.Number<int32_t>();
      return v ? std::optional<Variant>(Variant(static_cast<int>(*v))) : std::nullopt;
    }
    case 5: {
      const auto v = Extended(in);
      return v ? std::optional<Variant>(Variant(*v)) : std::nullopt;
    }
    case 6: {
      const auto length = in.Number<uint8_t>();
      const auto text = length ? AnsiText(in, *length) : std::nullopt;
      return text ? std::optional<Variant>(Variant(*text)) : std::nullopt;
    }
    case 8: return Variant(false);
    case 9: return Variant(true);
    case 12: {
      const auto length = in.Number<int32_t>();
      const auto text = length ? AnsiText(in, *length) : std::nullopt;
      return text ? std::optional<Variant>(Variant(*text)) : std::nullopt;
    }
    case 13: return Variant();
    case 15: {
      const auto v = in.Number<float>();
      return v ? std::optional<Variant>(Variant(*v)) : std::nullopt;
    }
    case 16: {
      const auto v = in.Number<int64_t>();
      return v ? std::optional<Variant>(Variant(Currency::FromScaled(*v))) : std::nullopt;
    }
    case 17: {
      const auto v = in.Number<double>();
      return v ? std::optional<Variant>(VarFromDateTime(*v)) : std::nullopt;
    }
    case 18: {
      const auto count = in.Number<int32_t>();
      const auto text = count ? WideText(in, *count) : std::nullopt;
      return text ? std::optional<Variant>(Variant(*text)) : std::nullopt;
    }
    case 19: {
      const auto v = in.Number<int64_t>();
      return v ? std::optional<Variant>(Variant(static_cast<long long>(*v))) : std::nullopt;
    }
    default: return std::nullopt;
  }
}

// The same value of the same type, arrays element by element.
bool SameTypedVariant(const Variant& a, const Variant& b) {
  if (a.Type() != b.Type()) return false;
  if (VarArrayDimCount(a) == 0) return SameVariant(a, b);
  const int32_t low = VarArrayLowBound(a, 1), high = VarArrayHighBound(a, 1);
  if (low != VarArrayLowBound(b, 1) || high != VarArrayHighBound(b, 1)) return false;
  for (int32_t i = low; i <= high; ++i)
    if (!SameTypedVariant(VarArrayGet(a, i), VarArrayGet(b, i))) return false;
  return true;
}

// A cell's record by its type's caption: the value it holds, nothing when
// the rules refuse the bytes. The types whose record is a tagged Variant
// convert it as their cells do.
std::optional<Variant> CellRecord(Bytes& in, const String& caption, bool wideText) {
  auto number = [&in]<class T, class Shown>(T*, Shown*) -> std::optional<Variant> {
    const std::optional<T> v = in.Number<T>();
    return v ? std::optional<Variant>(Variant(Shown(*v))) : std::nullopt;
  };
  if (caption == "String") {
    const auto length = in.Number<int32_t>();
    if (!length) return std::nullopt;
    if (wideText) {
      const auto text = WideText(in, *length);
      return text ? std::optional<Variant>(Variant(WideToAnsi(*text))) : std::nullopt;
    }
    const auto text = AnsiText(in, *length);
    return text ? std::optional<Variant>(Variant(*text)) : std::nullopt;
  }
  if (caption == "WideString") {
    const auto count = in.Number<int32_t>();
    const auto text = count ? WideText(in, *count) : std::nullopt;
    return text ? std::optional<Variant>(Variant(*text)) : std::nullopt;
  }
  if (caption == "Smallint") return number((int16_t*)nullptr, (short*)nullptr);
  if (caption == "Integer") return number((int32_t*)nullptr, (int*)nullptr);
  // A word travels as a small integer: the same two bytes.
  if (caption == "Word") return number((uint16_t*)nullptr, (unsigned short*)nullptr);
  if (caption == "Boolean") {
    const auto b = in.Number<uint8_t>();
    return b ? std::optional<Variant>(Variant(*b != 0)) : std::nullopt;
  }
  if (caption == "Float") {
    const auto v = Extended(in);
    return v ? std::optional<Variant>(Variant(*v)) : std::nullopt;
  }
  if (caption == "Currency") {
    const auto v = in.Number<int64_t>();
    return v ? std::optional<Variant>(Variant(Currency::FromScaled(*v))) : std::nullopt;
  }
  if (caption == "DateTime") {
    const auto v = in.Number<double>();
    return v ? std::optional<Variant>(VarFromDateTime(*v)) : std::nullopt;
  }
  if (caption == "LargeInt") return number((int64_t*)nullptr, (long long*)nullptr);
  return Tagged(in, 0);
}

bool HasTaggedRecord(const String& caption) {
  return caption == "FMTBcd" || caption == "SQLTimeStamp" || caption == "Variant";
}

// --- The readers against them ----------------------------------------------------------------

void ReadVariants(const uint8_t* data, size_t size) {
  TStringStream in(std::string_view(reinterpret_cast<const char*>(data), size));
  Bytes expected(data, size);
  while (in.Position() < in.Size()) {
    const std::optional<Variant> reference = Tagged(expected, 0);
    Variant v;
    try {
      v = vxReadVariant(in);
    } catch (const EReadError&) {
      if (reference) __builtin_trap();
      return;
    }
    if (!reference || !SameTypedVariant(v, *reference)) __builtin_trap();
    if (uint64_t(in.Position()) != size - expected.Left()) __builtin_trap();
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

// Each cell read holds the value the rules give and ends where they end;
// it is written, read back into a second cell of its type to the same
// value, and written again to the same bytes.
void ReadCells(const uint8_t* data, size_t size, uint8_t selector) {
  static const bool started = (vxDataStorageInitialize(), true);
  (void)started;
  TvxValueTypeClassList& types = vxValueTypeClasses();
  const TvxValueTypeClass type = types.Items(((selector - 1) >> 1) % types.Count());
  if (type == TvxObjectValueType::ValueType()) return;
  const String caption = type->TypeCaption();
  const bool wideText = ((selector - 1) & 1) != 0;
  TStringStream in(std::string_view(reinterpret_cast<const char*>(data), size));
  TvxValueStream stream(in, wideText);
  Bytes expected(data, size);
  // Exactly the type's cell (the BCD record takes 34 bytes), so that the
  // sanitizer sees an overrun of it.
  const size_t cellSize = size_t(std::max(type->CellSize(), 1));
  std::vector<uint8_t> buffer(cellSize), bufferAgain(cellSize), bufferExpected(cellSize);
  uint8_t* cell = buffer.data();
  uint8_t* again = bufferAgain.data();
  uint8_t* expectedCell = bufferExpected.data();
  try {
    while (in.Position() < in.Size()) {
      const std::optional<Variant> reference = CellRecord(expected, caption, wideText);
      try {
        type->ReadCell(cell, stream);
      } catch (const EReadError&) {
        if (reference) __builtin_trap();
        break;
      }
      if (!reference) __builtin_trap();
      if (uint64_t(in.Position()) != size - expected.Left()) __builtin_trap();
      if (HasTaggedRecord(caption)) {
        // The record's Variant, converted as the type converts a value.
        type->VariantToCell(expectedCell, *reference);
        if (!SameTypedVariant(type->CellToVariant(cell), type->CellToVariant(expectedCell))) __builtin_trap();
      } else if (!SameTypedVariant(type->CellToVariant(cell), *reference)) {
        __builtin_trap();
      }
      TStringStream once;
      TvxValueStream onceStream(once, wideText);
      type->WriteCell(cell, onceStream);
      once.SetPosition(0);
      type->ReadCell(again, onceStream);
      if (!SameVariant(type->CellToVariant(cell), type->CellToVariant(again))) __builtin_trap();
      TStringStream twice;
      TvxValueStream twiceStream(twice, wideText);
      type->WriteCell(again, twiceStream);
      if (once.DataString() != twice.DataString()) __builtin_trap();
    }
  } catch (const EVariantError&) {
  } catch (const EConvertError&) {
  }
  type->ReleaseCell(cell);
  type->ReleaseCell(again);
  type->ReleaseCell(expectedCell);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] == 0)
    ReadVariants(data + 1, size - 1);
  else
    ReadCells(data + 1, size - 1, data[0]);
  return 0;
}
