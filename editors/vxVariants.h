// Variant helpers of the editors: the one ordering and the equality tests
// editors compare their values with, a few type tests, and a compact typed
// record for writing a Variant to a stream and reading it back, with the
// fixed-width records the value types (vxDataStorage.h) store cells in.
//
// Tagged Variant record (little-endian, no padding): a tag byte, the form
// stream's value tags (TValueType), then its payload:
//   vaNull      nothing                      read as Null
//   vaList      count as a tagged integer, then count records:
//               an array of Variants, bounds 0 .. count - 1
//   vaInt8/16/32, vaInt64   1/2/4/8 bytes    ShortInt, Smallint, Integer, Int64
//   vaExtended  10-byte extended float       Double
//   vaString    1-byte length, bytes         String
//   vaLString   4-byte length, bytes         String
//   vaFalse, vaTrue                          Boolean
//   vaNil       nothing                      Empty
//   vaSingle    4 bytes                      Single
//   vaCurrency  8 bytes, scaled integer      Currency
//   vaDate      8-byte double                Date
//   vaWString   4-byte count, 2 bytes each   OleStr
// Any other tag (vaIdent included) is a read error. Integers are written
// with the narrowest tag that holds them, so they come back narrowed.
#pragma once

#include <cstdint>

#include "platform/Streams.h"
#include "platform/Variant.h"

// --- Comparison ------------------------------------------------------------------------
// -1, 0 or 1. Empty sorts first, then Null, then values by the platform's
// ordering; a pair the platform cannot compare ("abc" and 5) gives -1 both
// ways. Arrays sort after scalars, by high bound, then element by element.
int vxCompareVariants(const Variant& a, const Variant& b);
int vxCompareVariantArrays(const Variant& a, const Variant& b);
int vxCompareVariantValues(const Variant& a, const Variant& b);
bool vxVariantsEqual(const Variant& a, const Variant& b);
// As vxVariantsEqual, except that a Boolean and a value that is not Null
// compare as texts: True equals "True" and not -1.
bool vxCompareVariantsEqual(const Variant& a, const Variant& b);

bool vxIsDateLikeVarType(TVarType type);
bool vxVarIsDateLike(const Variant& v);
bool vxVarIsNumericOrBcd(const Variant& v);
bool vxVarIsNullOrEmptyText(const Variant& v);

// --- Streaming -------------------------------------------------------------------------
// Writing raises EWriteError "Stream write error" for a value with no text;
// reading raises EReadError "Stream read error" for an unknown tag, a length
// beyond what is left of the stream, or arrays nested deeper than
// vxMaxVariantArrayNesting.
inline constexpr int vxMaxVariantArrayNesting = 32;

void vxWriteVariant(TStream& stream, const Variant& v);
Variant vxReadVariant(TStream& stream);

// Fixed-width records. The string records carry a 4-byte length (ANSI
// bytes or UTF-16 code units); a word travels as a small integer.
void vxWriteAnsiString(TStream& stream, const String& s);
String vxReadAnsiString(TStream& stream);
void vxWriteWideString(TStream& stream, const WideString& s);
WideString vxReadWideString(TStream& stream);
void vxWriteByte(TStream& stream, bool value);
bool vxReadByte(TStream& stream);
void vxWriteExtended(TStream& stream, double value);
double vxReadExtended(TStream& stream);
void vxWriteCurrency(TStream& stream, Currency value);
Currency vxReadCurrency(TStream& stream);
void vxWriteDateTime(TStream& stream, TDateTime value);
TDateTime vxReadDateTime(TStream& stream);
void vxWriteInteger(TStream& stream, int32_t value);
int32_t vxReadInteger(TStream& stream);
void vxWriteLargeInt(TStream& stream, int64_t value);
int64_t vxReadLargeInt(TStream& stream);
void vxWriteSmallInt(TStream& stream, int16_t value);
int16_t vxReadSmallInt(TStream& stream);
void vxWriteWord(TStream& stream, uint16_t value);
uint16_t vxReadWord(TStream& stream);
