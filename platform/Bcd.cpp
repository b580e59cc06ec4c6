// BCD numbers: the record, its text, doubles and comparison. Every
// operation works on the record's digits as text ("1250" with 2 places).
#include "Bcd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Errors.h"
#include "Numbers.h"

namespace {

// Raised for any record BcdIsValid rejects, with the same message as a short stream read.
[[noreturn]] void MalformedRecord() { throw EReadError("Stream read error"); }

// Places live in bits 0-5; bit 7 is the sign and bit 6 is ignored.
int PlacesOf(const TBcd& bcd) { return bcd.SignSpecialPlaces & 0x3F; }

// Digit i sits in byte i/2, even digits in the high nibble: digit 3 is the low nibble of byte 1.
int Nibble(const TBcd& bcd, int i) {
  uint8_t b = bcd.Fraction[i / 2];
  return i % 2 == 0 ? b >> 4 : b & 0x0F;
}

// The checked digits of a record, most significant first.
String Digits(const TBcd& bcd) {
  // Checking first caps Precision at 64, so the loop never reads past the 32 bytes of Fraction.
  BcdCheck(bcd);
  String digits(bcd.Precision, '0');
  for (int i = 0; i < bcd.Precision; ++i) digits[size_t(i)] = char('0' + Nibble(bcd, i));
  return digits;
}

// An empty digit string also counts as zero, which is how a Precision 0 record reads.
bool IsZeroDigits(const String& digits) { return digits.find_first_not_of('0') == String::npos; }

// The record of digits with places after the point; leading zeros of the
// whole part and, when the record would not hold them, trailing zeros of
// the fraction are dropped.
bool MakeBcd(String digits, int places, bool negative, TBcd& bcd) {
  size_t lead = 0;
  while (lead + 1 < digits.size() && digits.size() - lead > size_t(places) && digits[lead] == '0') ++lead;
  digits.erase(0, lead);
  // Only fraction zeros are dropped, so the value is kept: 65 digits ending in 0 with 1 place
  // become 64 digits with 0 places.
  while ((digits.size() > MaxBcdDigits || places > MaxBcdPlaces) && places > 0 && digits.back() == '0') {
    digits.pop_back();
    --places;
  }
  if (digits.size() > MaxBcdDigits || places > MaxBcdPlaces) return false;
  bcd = TBcd{};
  bcd.Precision = uint8_t(digits.size());
  // The sign bit is set only when some digit is nonzero, so "-0" yields a positive zero.
  bcd.SignSpecialPlaces = uint8_t(places | (negative && !IsZeroDigits(digits) ? 0x80 : 0));
  for (size_t i = 0; i < digits.size(); ++i)
    bcd.Fraction[i / 2] |= uint8_t((digits[i] - '0') << (i % 2 == 0 ? 4 : 0));
  return true;
}


// Trims blanks, reads a sign, digits with at most one separator and an optional exponent; the
// exponent only shifts places, and MakeBcd does the final packing.
bool Parse(std::string_view s, char separator, TBcd& bcd) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  String digits;
  int64_t places = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (IsDecimalDigit(s[i])) {
      // Zeros before the first significant digit of a whole part count
      // for nothing; a long run of them must not grow the text.
      if (!(s[i] == '0' && !point && digits.empty())) digits += s[i];
      if (point) ++places;
      // Bounds the text at 256 digits; anything longer could never fit a record anyway.
      if (digits.size() > 4 * MaxBcdDigits) return false;
    } else if (s[i] == separator && !point) {
      point = true;
    } else {
      break;
    }
  }
  bool anyDigit = false;
  // Leading whole zeros are not stored, so this scans the text itself: "000" has a digit, while
  // "." or "-" alone has none.
  for (char c : s.substr(0, i)) anyDigit = anyDigit || IsDecimalDigit(c);
  if (!anyDigit) return false;
  // Text after the number is accepted only as an exponent; any other character fails.
  if (i < s.size()) {
    if (s[i] != 'E' && s[i] != 'e') return false;
    ++i;
    bool expNegative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) expNegative = s[i++] == '-';
    if (i == s.size()) return false;
    int64_t exponent = 0;
    for (; i < s.size(); ++i) {
      if (!IsDecimalDigit(s[i])) return false;
      exponent = exponent * 10 + (s[i] - '0');
      // The cap keeps the exponent small enough that the zero padding below stays bounded.
      if (exponent > 4 * MaxBcdDigits) return false;
    }
    // "1.5E3" has places 1 - 3 = -2, so "15" gains two zeros: 1500 with 0 places; "15E-3" gives
    // places 3.
    places -= expNegative ? -exponent : exponent;
  }
  if (digits.empty()) digits.push_back('0');
  if (places < 0) {
    digits.append(size_t(-places), '0');
    places = 0;
  }
  while (int64_t(digits.size()) < places) digits.insert(0, 1, '0');
  return MakeBcd(digits, int(places), negative, bcd);
}

// Whole part without leading zeros, fraction without trailing zeros.
void Split(const TBcd& bcd, String& whole, String& fraction) {
  String digits = Digits(bcd);
  // "1250" with 2 places splits at index 2 into "12" and "50", trimmed to "12" and "5".
  size_t point = digits.size() - size_t(PlacesOf(bcd));
  whole = digits.substr(0, point);
  fraction = digits.substr(point);
  while (!whole.empty() && whole.front() == '0') whole.erase(0, 1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
}

String Text(const TBcd& bcd, char separator) {
  String whole, fraction;
  Split(bcd, whole, fraction);
  // BcdIsNegative is false for zero, so a zero never prints as "-0".
  String text = BcdIsNegative(bcd) ? "-" : "";
  text += whole.empty() ? "0" : whole;
  if (!fraction.empty()) text += separator + fraction;
  return text;
}

int Sign(int c) { return c < 0 ? -1 : c > 0 ? 1 : 0; }

// Whole parts have no leading zeros, so a longer one is larger; fractions are zero-padded to equal
// length, making "5" and "50" equal.
int CompareMagnitude(const TBcd& a, const TBcd& b) {
  String wa, fa, wb, fb;
  Split(a, wa, fa);
  Split(b, wb, fb);
  if (wa.size() != wb.size()) return wa.size() < wb.size() ? -1 : 1;
  if (int c = wa.compare(wb)) return Sign(c);
  size_t n = std::max(fa.size(), fb.size());
  fa.resize(n, '0');
  fb.resize(n, '0');
  return Sign(fa.compare(fb));
}

}  // namespace

bool BcdIsValid(const TBcd& bcd) {
  // These checks are what keep Digits and Nibble inside the record.
  if (bcd.Precision > MaxBcdDigits || PlacesOf(bcd) > bcd.Precision) return false;
  for (int i = 0; i < bcd.Precision; ++i)
    if (Nibble(bcd, i) > 9) return false;
  return true;
}

void BcdCheck(const TBcd& bcd) {
  if (!BcdIsValid(bcd)) MalformedRecord();
}

TBcd BcdRead(const void* p) {
  TBcd bcd;
  // Copying byte by byte lets p have any alignment.
  std::memcpy(&bcd, p, sizeof bcd);
  BcdCheck(bcd);
  return bcd;
}

int BcdPrecision(const TBcd& bcd) { return bcd.Precision; }
int BcdScale(const TBcd& bcd) { return PlacesOf(bcd); }

bool BcdIsNegative(const TBcd& bcd) {
  // A sign bit on an all-zero record is ignored.
  return (bcd.SignSpecialPlaces & 0x80) != 0 && !IsZeroDigits(Digits(bcd));
}

bool TryStrToBcd(std::string_view text, TBcd& bcd) { return TryStrToBcd(text, bcd, FormatSettings()); }

bool TryStrToBcd(std::string_view text, TBcd& bcd, const TFormatSettings& settings) {
  return Parse(text, settings.DecimalSeparator, bcd);
}

TBcd StrToBcd(std::string_view text) {
  TBcd bcd;
  if (!TryStrToBcd(text, bcd)) throw EConvertError("'%s' is not a valid BCD value", {String(text)});
  return bcd;
}

String BcdToStr(const TBcd& bcd) { return BcdToStr(bcd, FormatSettings()); }
String BcdToStr(const TBcd& bcd, const TFormatSettings& settings) { return Text(bcd, settings.DecimalSeparator); }

bool TryDoubleToBcd(double value, TBcd& bcd) {
  if (!std::isfinite(value)) return false;
  char text[40];
  // At most 15 significant digits, possibly in exponent form; 1e-100 then fails in MakeBcd because
  // its 100 places hold a nonzero last digit.
  std::snprintf(text, sizeof text, "%.15g", value);
  return Parse(text, '.', bcd);
}

double BcdToDouble(const TBcd& bcd) {
  TFormatSettings settings;
  settings.DecimalSeparator = '.';
  // The text uses '.', so the settings must match it for StrToFloat.
  return StrToFloat(Text(bcd, '.'), settings);
}

TBcd IntegerToBcd(int64_t value) {
  TBcd bcd;
  // An int64 prints as at most 19 digits and a sign, which always fits a record.
  Parse(IntToStr(value), '.', bcd);
  return bcd;
}

int BcdCompare(const TBcd& a, const TBcd& b) {
  bool na = BcdIsNegative(a), nb = BcdIsNegative(b);
  if (na != nb) return na ? -1 : 1;
  int c = CompareMagnitude(a, b);
  // Among negatives, the larger magnitude is the smaller value.
  return na ? -c : c;
}
