/*
 * Orders and compares Variants, and writes and reads them as tagged stream records and as
 * fixed-width records. Comparison recurses: vxCompareVariants sends arrays to
 * vxCompareVariantArrays, which compares elements through vxCompareVariants again, and sends
 * scalars to vxCompareVariantValues; the equality tests sit on top of that ordering.
 * vxWriteVariant picks a tag by the Variant's type and reuses the fixed-width writers for
 * payloads. vxReadVariant dispatches on the tag byte through ReadTagged and carries a nesting
 * depth through ReadTaggedArray. Every length read from the stream passes CheckRemaining before
 * memory is allocated for it.
 */
#include "editors/vxVariants.h"

#include <bit>
#include <limits>

#include "foundation/vdCore.h"
#include "platform/FormStreams.h"

// The records are stored little-endian and read and written in the
// machine's order: every target of this program is little-endian.
static_assert(std::endian::native == std::endian::little);

// --- Comparison ------------------------------------------------------------------------

int vxCompareVariantValues(const Variant& a, const Variant& b) {
  // Empty is tested before the platform comparison so that it sorts before everything, Null
  // included; two Empties are equal.
  if (VarIsEmpty(a)) return VarIsEmpty(b) ? 0 : -1;
  if (VarIsEmpty(b)) return 1;
  try {
    // Equality is tried first, so two Nulls give 0 before the Null checks below place a single
    // Null after Empty and before every value.
    if (a == b) return 0;
    if (VarIsNull(a)) return -1;
    if (VarIsNull(b)) return 1;
    // This is reached only for two comparable, non-Null values that differ, so >= here means
    // strictly greater: 5 against 3 gives 1, and 3 against 5 gives -1.
    return a >= b ? 1 : -1;
  } catch (const EVariantError&) {
    return -1;
  }
}

namespace {

// An index outside an array's bounds reads as Empty, so that arrays whose
// low bounds differ from 0 compare without raising.
Variant ElementOrEmpty(const Variant& array, int32_t index) {
  // Each array's own bounds are read on every call. An array with bounds 1..3 read at index 0
  // gives Empty, which sorts before that element on the other side.
  if (index < VarArrayLowBound(array, 1) || index > VarArrayHighBound(array, 1)) return Variant();
  return VarArrayGet(array, index);
}

}  // namespace

int vxCompareVariantArrays(const Variant& a, const Variant& b) {
  // Two scalars go straight to the value comparison, since this function can also be called
  // directly with non-arrays.
  if (!VarIsArray(a) && !VarIsArray(b)) return vxCompareVariantValues(a, b);
  // Only one side is an array from here on, and the array sorts after the scalar.
  if (!VarIsArray(b)) return 1;
  if (!VarIsArray(a)) return -1;
  const int32_t highA = VarArrayHighBound(a, 1);
  const int32_t highB = VarArrayHighBound(b, 1);
  // Arrays are ordered by high bound first: bounds 0..2 sort before 0..4 whatever their elements.
  // Low bounds are never compared.
  if (highA != highB) return highA < highB ? -1 : 1;
  // The loop runs from 0 to the shared high bound. Elements go through vxCompareVariants, so
  // nested arrays compare recursively.
  for (int32_t i = 0; i <= highA; ++i) {
    const int result = vxCompareVariants(ElementOrEmpty(a, i), ElementOrEmpty(b, i));
    // The first element pair that differs decides the order.
    if (result != 0) return result;
  }
  return 0;
}

int vxCompareVariants(const Variant& a, const Variant& b) {
  // Either side being an array is enough to use the array comparison, which also handles a scalar
  // paired with an array.
  if (VarIsArray(a) || VarIsArray(b)) return vxCompareVariantArrays(a, b);
  return vxCompareVariantValues(a, b);
}

bool vxVariantsEqual(const Variant& a, const Variant& b) { return vxCompareVariants(a, b) == 0; }

bool vxCompareVariantsEqual(const Variant& a, const Variant& b) {
  // The text comparison applies only when neither side is Null and at least one side is a Boolean.
  // Null against False, or 1 against 2, takes the ordinary ordering.
  if (VarIsNull(a) || VarIsNull(b) || (VarType(a) != varBoolean && VarType(b) != varBoolean))
    return vxVariantsEqual(a, b);
  try {
    // Both sides are turned into strings, so True is compared as its text with the other value's
    // text.
    return VarAsType(a, varString) == VarAsType(b, varString);
  } catch (const EVariantError&) {
    // A pair that cannot be turned into strings counts as unequal.
    return false;
  }
}

// The platform has no SQL time-stamp Variant type: a date is the only
// date-like type.
bool vxIsDateLikeVarType(TVarType type) { return type == varDate; }

// The test goes by the Variant's type code alone, so a date held as a Double or as text is not
// date-like.
bool vxVarIsDateLike(const Variant& v) { return vxIsDateLikeVarType(VarType(v)); }

bool vxVarIsNumericOrBcd(const Variant& v) { return VarIsNumeric(v) || VarIsFMTBcd(v); }

// Null counts, and so does a string Variant with no characters. Empty and non-string types do not.
bool vxVarIsNullOrEmptyText(const Variant& v) { return VarIsNull(v) || (VarIsStr(v) && VarToStr(v).empty()); }

// --- Fixed-width records ---------------------------------------------------------------

namespace {

[[noreturn]] void ReadError() { throw EReadError("Stream read error"); }
[[noreturn]] void WriteError() { throw EWriteError("Stream write error"); }

// A length read from the stream decides an allocation only once the bytes
// it announces are known to be there.
void CheckRemaining(TStream& stream, int64_t count) {
  // The test uses what is left after the current position. A count of 0 always passes, and a
  // negative count, such as a corrupted length field, fails.
  if (count < 0 || count > stream.Size() - stream.Position()) ReadError();
}

template <typename T>
void WriteLength(TStream& stream, size_t length) {
  // A length beyond the field type's maximum raises rather than being truncated; for int32_t that
  // limit is 2147483647.
  if (length > size_t(std::numeric_limits<T>::max())) WriteError();
  stream.WriteValue(T(length));
}

String ReadBytes(TStream& stream, int64_t count) {
  CheckRemaining(stream, count);
  // The string is sized first and then filled in place by ReadBuffer.
  String s(size_t(count), '\0');
  stream.ReadBuffer(s.data(), count);
  return s;
}

WideString ReadUtf16(TStream& stream, int64_t count) {
  // The count is in UTF-16 code units, so twice as many bytes must remain: a count of 5 needs 10
  // bytes.
  CheckRemaining(stream, count * 2);
  WideString s(size_t(count), u'\0');
  stream.ReadBuffer(s.data(), count * 2);
  return s;
}

void WriteUtf16(TStream& stream, const WideString& s) {
  WriteLength<int32_t>(stream, s.size());
  // The length field holds code units, while the byte count written is twice that, widened to 64
  // bits before multiplying.
  stream.WriteBuffer(s.data(), int64_t(s.size()) * 2);
}

}  // namespace

void vxWriteAnsiString(TStream& stream, const String& s) {
  // The bytes are written with no terminator, and the length is the string's size in bytes.
  WriteLength<int32_t>(stream, s.size());
  stream.WriteBuffer(s.data(), int64_t(s.size()));
}

// The 4-byte length is read first, and ReadBytes checks it against the rest of the stream before
// allocating the string.
String vxReadAnsiString(TStream& stream) { return ReadBytes(stream, stream.ReadValue<int32_t>()); }

void vxWriteWideString(TStream& stream, const WideString& s) { WriteUtf16(stream, s); }

WideString vxReadWideString(TStream& stream) { return ReadUtf16(stream, stream.ReadValue<int32_t>()); }

// Written as one byte, 1 or 0. Reading takes any nonzero byte as true.
void vxWriteByte(TStream& stream, bool value) { stream.WriteValue(uint8_t(value ? 1 : 0)); }

bool vxReadByte(TStream& stream) { return stream.ReadValue<uint8_t>() != 0; }

void vxWriteExtended(TStream& stream, double value) {
  uint8_t bytes[10];
  // The double is converted to the 10-byte extended layout the record uses, and ExtendedToDouble
  // converts it back on reading.
  DoubleToExtended(value, bytes);
  stream.WriteBuffer(bytes, sizeof bytes);
}

double vxReadExtended(TStream& stream) {
  uint8_t bytes[10];
  stream.ReadBuffer(bytes, sizeof bytes);
  return ExtendedToDouble(bytes);
}

// Currency travels as its scaled 64-bit integer, so the round trip keeps every digit.
void vxWriteCurrency(TStream& stream, Currency value) { stream.WriteValue(value.Scaled); }

Currency vxReadCurrency(TStream& stream) { return Currency::FromScaled(stream.ReadValue<int64_t>()); }

// A date-time is written as the plain double it holds.
void vxWriteDateTime(TStream& stream, TDateTime value) { stream.WriteValue(double(value)); }

TDateTime vxReadDateTime(TStream& stream) { return stream.ReadValue<double>(); }

void vxWriteInteger(TStream& stream, int32_t value) { stream.WriteValue(value); }

int32_t vxReadInteger(TStream& stream) { return stream.ReadValue<int32_t>(); }

void vxWriteLargeInt(TStream& stream, int64_t value) { stream.WriteValue(value); }

int64_t vxReadLargeInt(TStream& stream) { return stream.ReadValue<int64_t>(); }

void vxWriteSmallInt(TStream& stream, int16_t value) { stream.WriteValue(value); }

int16_t vxReadSmallInt(TStream& stream) { return stream.ReadValue<int16_t>(); }

// The word is reinterpreted as a signed 16-bit value for the record and back again, so 65535 is
// stored as -1 and read back as 65535.
void vxWriteWord(TStream& stream, uint16_t value) { vxWriteSmallInt(stream, int16_t(value)); }

uint16_t vxReadWord(TStream& stream) { return uint16_t(vxReadSmallInt(stream)); }

// --- Tagged Variant records ------------------------------------------------------------

namespace {

void WriteTag(TStream& stream, TValueType tag) { stream.WriteValue(uint8_t(tag)); }

void WriteTaggedInteger(TStream& stream, int64_t value) {
  // The narrowest tag that holds the value is chosen: 100 gets vaInt8 and one byte, 1000 gets
  // vaInt16, 100000 gets vaInt32, and 5000000000 gets vaInt64.
  if (value >= INT8_MIN && value <= INT8_MAX) {
    WriteTag(stream, vaInt8);
    stream.WriteValue(int8_t(value));
  } else if (value >= INT16_MIN && value <= INT16_MAX) {
    WriteTag(stream, vaInt16);
    stream.WriteValue(int16_t(value));
  } else if (value >= INT32_MIN && value <= INT32_MAX) {
    WriteTag(stream, vaInt32);
    stream.WriteValue(int32_t(value));
  } else {
    WriteTag(stream, vaInt64);
    stream.WriteValue(value);
  }
}

void WriteTaggedText(TStream& stream, const String& text) {
  // A text of up to 255 bytes gets vaString with a 1-byte length. A longer one, 300 bytes for
  // instance, gets vaLString with a 4-byte length.
  if (text.size() > 255) {
    WriteTag(stream, vaLString);
    WriteLength<int32_t>(stream, text.size());
  } else {
    WriteTag(stream, vaString);
    stream.WriteValue(uint8_t(text.size()));
  }
  stream.WriteBuffer(text.data(), int64_t(text.size()));
}

void WriteTaggedArray(TStream& stream, const Variant& v) {
  // Only one-dimensional arrays can be written; any other dimension count raises a write error.
  if (VarArrayDimCount(v) != 1) WriteError();
  const int32_t low = VarArrayLowBound(v, 1);
  const int32_t high = VarArrayHighBound(v, 1);
  WriteTag(stream, vaList);
  // The count is computed in 64 bits and written as a tagged integer, so ReadArrayCount must
  // accept any integer tag. Bounds are not stored, so an array with bounds 1..3 is read back as
  // 0..2.
  WriteTaggedInteger(stream, int64_t(high) - low + 1);
  // Each element is written through vxWriteVariant, so nested arrays produce nested vaList
  // records.
  for (int64_t i = low; i <= high; ++i) vxWriteVariant(stream, VarArrayGet(v, int32_t(i)));
}

// The array's element count: vaInt8, vaInt16 and vaInt32 by their width,
// any other tag as 8 bytes. Every element takes at least its tag byte, so a
// count beyond what is left of the stream is an error before the array is
// made.
int32_t ReadArrayCount(TStream& stream) {
  int64_t count;
  switch (stream.ReadValue<uint8_t>()) {
    case vaInt8: count = stream.ReadValue<int8_t>(); break;
    case vaInt16: count = stream.ReadValue<int16_t>(); break;
    case vaInt32: count = stream.ReadValue<int32_t>(); break;
    default: count = stream.ReadValue<int64_t>(); break;
  }
  CheckRemaining(stream, count);
  return int32_t(count);
}

Variant ReadTagged(TStream& stream, int depth);

Variant ReadTaggedArray(TStream& stream, int depth) {
  // Depth counts enclosing vaList records. Reaching vxMaxVariantArrayNesting raises before the
  // count is read, which bounds the recursion between ReadTagged and ReadTaggedArray.
  if (depth >= vxMaxVariantArrayNesting) ReadError();
  const int32_t count = ReadArrayCount(stream);
  // Bounds are always 0 .. count - 1, so a count of 0 gives bounds 0 .. -1, an empty array.
  Variant array = VarArrayCreate(0, count - 1, varVariant);
  // Each element is read at depth + 1, so the check above sees how deep the current list lies.
  for (int32_t i = 0; i < count; ++i) VarArrayPut(array, ReadTagged(stream, depth + 1), i);
  return array;
}

Variant ReadTagged(TStream& stream, int depth) {
  // The tag byte chooses the payload reader.
  switch (stream.ReadValue<uint8_t>()) {
    case vaNull: return Null();
    case vaList: return ReadTaggedArray(stream, depth);
    case vaInt8: return Variant(stream.ReadValue<signed char>());
    case vaInt16: return Variant(stream.ReadValue<short>());
    case vaInt32: return Variant(int(stream.ReadValue<int32_t>()));
    case vaExtended: return Variant(vxReadExtended(stream));
    // A vaString length is a single byte, so at most 255 bytes are read.
    case vaString: return Variant(ReadBytes(stream, stream.ReadValue<uint8_t>()));
    case vaFalse: return Variant(false);
    case vaTrue: return Variant(true);
    case vaLString: return Variant(vxReadAnsiString(stream));
    // vaNil gives Empty, which is distinct from vaNull, which gives Null.
    case vaNil: return Variant();
    case vaSingle: return Variant(stream.ReadValue<float>());
    case vaCurrency: return Variant(vxReadCurrency(stream));
    case vaDate: return VarFromDateTime(vxReadDateTime(stream));
    case vaWString: return Variant(vxReadWideString(stream));
    case vaInt64: return Variant(static_cast<long long>(stream.ReadValue<int64_t>()));
    default: ReadError();
  }
}

}  // namespace

void vxWriteVariant(TStream& stream, const Variant& v) {
  // Arrays are handled before the type switch, because their type code carries the array flag.
  if (VarIsArray(v)) return WriteTaggedArray(stream, v);
  // Masking with varTypeMask strips flag bits from the type code before a tag is chosen.
  switch (VarType(v) & varTypeMask) {
    case varEmpty: return WriteTag(stream, vaNil);
    case varNull: return WriteTag(stream, vaNull);
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    // Every integer type passes through one 64-bit value and comes back in the narrowest width
    // that fits: a varLongWord 200 returns as a Smallint.
    case varInt64: return WriteTaggedInteger(stream, v.AsInt64());
    case varSingle:
      WriteTag(stream, vaSingle);
      return stream.WriteValue(v.AsSingle());
    case varDouble:
      // A Double is written under vaExtended in the 10-byte form and read back as a Double.
      WriteTag(stream, vaExtended);
      return vxWriteExtended(stream, v.AsDouble());
    case varCurrency:
      WriteTag(stream, vaCurrency);
      return vxWriteCurrency(stream, v.AsCurrency());
    case varDate:
      WriteTag(stream, vaDate);
      return vxWriteDateTime(stream, v.AsDateTime());
    case varOleStr:
      WriteTag(stream, vaWString);
      return WriteUtf16(stream, v.AsWideString());
    case varBoolean: return WriteTag(stream, v.AsBoolean() ? vaTrue : vaFalse);
    // vdVariantToAnsiString supplies the ANSI bytes, which are written as vaString or vaLString
    // depending on their length.
    case varString: return WriteTaggedText(stream, vdVariantToAnsiString(v));
    default:
      try {
        // Any other type is written as its text, so it comes back as a String. A type that has no
        // text raises a write error.
        return WriteTaggedText(stream, VarToStr(v));
      } catch (const EVariantError&) {
        WriteError();
      }
  }
}

// Reading starts at depth 0, which ReadTaggedArray compares with vxMaxVariantArrayNesting.
Variant vxReadVariant(TStream& stream) { return ReadTagged(stream, 0); }
