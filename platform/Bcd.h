// BCD numbers: decimals of up to 64 digits, kept as packed decimal digits.
//
// The record is 34 bytes, no padding:
//   byte 0      Precision: the number of digits held, 0 .. 64 (0: the
//               value zero, as a zero-filled record reads)
//   byte 1      bit 7: negative; bits 0-5: Places, the digits after the
//               decimal point (at most Precision); bit 6 is not used
//   bytes 2-33  the digits, two to a byte, high nibble first, the most
//               significant digit first; nibbles past Precision are 0
// So 12.50 is Precision 4, Places 2, digits 12 50.
//
// A record whose Precision is above 64, whose Places exceed its
// Precision, or which holds a digit nibble above 9 is not a number: every
// operation that reads it raises EReadError "Stream read error", and only
// the record's own 34 bytes are ever read.
#pragma once

#include <cstdint>

#include "FormatSettings.h"
#include "Text.h"

struct TBcd {
  uint8_t Precision = 0;
  uint8_t SignSpecialPlaces = 0;
  uint8_t Fraction[32] = {};
};
static_assert(sizeof(TBcd) == 34);

constexpr int MaxBcdDigits = 64;
constexpr int MaxBcdPlaces = 63;

// The record in the 34 bytes at p (any alignment), checked.
TBcd BcdRead(const void* p);
// Raises the read error above unless bcd is a number.
void BcdCheck(const TBcd& bcd);
bool BcdIsValid(const TBcd& bcd);

int BcdPrecision(const TBcd& bcd);
int BcdScale(const TBcd& bcd);  // Places
bool BcdIsNegative(const TBcd& bcd);  // false for zero

// Text: an optional sign, digits with at most one decimal separator (the
// format settings'), optionally an exponent "E" and a signed integer;
// blanks around it are ignored. Leading zeros are dropped, the digits after
// the separator are kept as written (1.50 has two places). False when the
// text is no number or needs more than 64 digits or 63 places.
bool TryStrToBcd(std::string_view text, TBcd& bcd);
bool TryStrToBcd(std::string_view text, TBcd& bcd, const TFormatSettings& settings);
// As TryStrToBcd; EConvertError "'<text>' is not a valid BCD value".
TBcd StrToBcd(std::string_view text);
// The general format: no leading zeros (0 before the separator), no
// trailing zeros after it, no separator for a whole number, no sign for
// zero.
String BcdToStr(const TBcd& bcd);
String BcdToStr(const TBcd& bcd, const TFormatSettings& settings);

// A double through its 15 significant digits. False for infinities, NaN
// and values that need more places than a record holds.
bool TryDoubleToBcd(double value, TBcd& bcd);
double BcdToDouble(const TBcd& bcd);
TBcd IntegerToBcd(int64_t value);

// -1, 0 or 1 by value (1.5 equals 1.50, -0 equals 0).
int BcdCompare(const TBcd& a, const TBcd& b);
