// Float and currency text.
//
// Every formatter works on a Decimal: the significant digits of a value
// without leading or trailing zeros and the power of ten that places them,
// value = 0.d1d2d3... x 10^Exponent. Doubles and extended values enter
// through the C library's correctly rounded conversion at as many
// significant digits as tell every value of their type apart (17 and 21)
// and are cut to the digits they hold reliably (15 and 18), Currency values
// enter exactly; all rounding is done on the digit string, half away from
// zero.
#include "Numbers.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <vector>

#include "Errors.h"

namespace {

// Significant digits a double keeps reliably; FormatFloat reads every value at this many, whatever
// its pattern asks for.
constexpr int kDoubleDigits = 15;
// The number of decimal digits of the largest 64-bit scaled amount: as a precision it keeps every
// digit of a Currency value, and parsing refuses amounts with more digits than this.
constexpr int kCurrencyDigits = 19;
// Fixed notation is given up beyond this many integer digits.
constexpr int kMaxFixedDigits = 18;
// Caps both the '0's a pattern may give an exponent and the digits argument of the
// exponent-bearing formats.
constexpr int kMaxExponentDigits = 4;

// A value as 0.Digits x 10^Exponent: Digits "125" with Exponent 1 is 1.25, with Exponent -1 is
// 0.0125.
struct Decimal {
  bool Negative = false;
  String Digits;  // no leading or trailing zeros; empty for zero
  int Exponent = 0;
  bool IsZero() const { return Digits.empty(); }
};

// Each leading zero stripped lowers Exponent by one so the value stays put ("0012" at 4 becomes
// "12" at 2, both 12); trailing zeros change nothing; all zeros becomes the one zero, Exponent 0.
void Normalize(Decimal& d) {
  size_t first = d.Digits.find_first_not_of('0');
  if (first == String::npos) {
    d.Digits.clear();
    d.Exponent = 0;
    return;
  }
  d.Digits.erase(0, first);
  d.Exponent -= int(first);
  d.Digits.erase(d.Digits.find_last_not_of('0') + 1);
}

// Keeps the first `keep` digits, rounding half away from zero.
void RoundAt(Decimal& d, int keep) {
  if (keep >= int(d.Digits.size())) return;
  // The first digit lies below the kept place, so the value is under half a unit there: 0.0004
  // kept to two decimals gives keep -1 and zero.
  if (keep < 0) {
    d.Digits.clear();
    Normalize(d);
    return;
  }
  // Only the first dropped digit decides, so "125" kept at 2 becomes "13", half away from zero.
  bool up = d.Digits[size_t(keep)] >= '5';
  d.Digits.resize(size_t(keep));
  if (up) {
    // The carry runs left through nines: "9996" kept at 3 turns "999" into "000", then a "1" is
    // put in front with Exponent one higher, 9.996 becoming 10; keep 0 takes this path too, so 0.6
    // rounded to no decimals becomes 1.
    int i = keep - 1;
    while (i >= 0 && d.Digits[size_t(i)] == '9') d.Digits[size_t(i--)] = '0';
    if (i >= 0) {
      ++d.Digits[size_t(i)];
    } else {
      d.Digits.insert(0, "1");
      ++d.Exponent;
    }
  }
  // Drops the zeros a carry leaves at the end.
  Normalize(d);
}

// The value's digits, read at as many significant digits as tell every
// value of its type apart and rounded half away from zero to precision.
template <class Float>
Decimal FloatDecimal(Float v, int precision) {
  Decimal d;
  d.Negative = std::signbit(v);
  char buf[64];
  // Decimals after the first digit, so the text has max_digits10 significant digits in all.
  constexpr int kDecimals = std::numeric_limits<Float>::max_digits10 - 1;
  if constexpr (std::is_same_v<Float, long double>) std::snprintf(buf, sizeof buf, "%.*Le", kDecimals, std::fabs(v));
  else std::snprintf(buf, sizeof buf, "%.*e", kDecimals, std::fabs(v));
  // buf is "d.ddd...de+XX".
  String text = buf;
  size_t e = text.find('e');
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') d.Digits.push_back(text[i]);
  // The C text puts the point after the first digit, Decimal before it, hence the +1: "1.25e+02"
  // gives Digits "125" and Exponent 3.
  d.Exponent = std::atoi(text.c_str() + e + 1) + 1;
  Normalize(d);
  // 1.005 reads as 1.0049999999999999; rounding at 15 carries through the nines to "1005", which
  // is why two decimals later show "1.01".
  RoundAt(d, precision);
  return d;
}

Decimal CurrencyDecimal(Currency c) {
  Decimal d;
  d.Negative = c.Scaled < 0;
  // Negating in unsigned arithmetic gives the most negative amount a magnitude too.
  uint64_t magnitude = d.Negative ? 0 - uint64_t(c.Scaled) : uint64_t(c.Scaled);
  d.Digits = std::to_string(magnitude);
  // The last four digits are the decimals: Scaled 12345 is "12345" at Exponent 1, i.e. 1.2345.
  d.Exponent = int(d.Digits.size()) - 4;
  Normalize(d);
  return d;
}

// The digit at position i of d's digit string, '0' beyond it.
char DigitAt(const Decimal& d, int i) { return i >= 0 && i < int(d.Digits.size()) ? d.Digits[size_t(i)] : '0'; }

// Digits left of the point, zero-padded when Exponent exceeds the digit count ("12" at 4 gives
// "1200"); "0" when Exponent is 0 or less.
String IntegerPart(const Decimal& d) {
  String s;
  for (int i = 0; i < d.Exponent; ++i) s.push_back(DigitAt(d, i));
  return s.empty() ? "0" : s;
}

// DigitAt gives '0' at negative positions, so small values get their leading zeros: "5" at
// Exponent -2 with count 3 gives "005".
String FractionPart(const Decimal& d, int count) {
  String s;
  for (int i = 0; i < count; ++i) s.push_back(DigitAt(d, d.Exponent + i));
  return s;
}

// A separator of 0 means none; otherwise one follows each digit with a nonzero multiple of three
// digits to its right, so "1234567" becomes "1,234,567".
String GroupThousands(const String& digits, char separator) {
  if (separator == 0) return digits;
  String out;
  for (size_t i = 0; i < digits.size(); ++i) {
    out.push_back(digits[i]);
    size_t left = digits.size() - i - 1;
    if (left > 0 && left % 3 == 0) out.push_back(separator);
  }
  return out;
}

// minDigits pads with zeros: (-5, 2, false) gives "-05", (20, 0, false) gives "20".
String ExponentText(int exponent, int minDigits, bool plusSign) {
  String digits = std::to_string(std::abs(exponent));
  if (int(digits.size()) < minDigits) digits.insert(0, size_t(minDigits) - digits.size(), '0');
  if (exponent < 0) return "-" + digits;
  return plusSign ? "+" + digits : digits;
}

// A value that rounded to zero loses its sign, so nothing prints "-0".
String SignOf(const Decimal& d) { return d.Negative && !d.IsZero() ? "-" : ""; }

String FormatGeneral(Decimal d, int precision, int digits, const TFormatSettings& fs) {
  RoundAt(d, precision);
  if (d.IsZero()) return "0";
  int count = int(d.Digits.size());
  // Scientific when the integer digits exceed precision or the value is below 0.0001: 1E20 has
  // Exponent 21 and gives "1E20"; 0.0001 has Exponent -3 and stays fixed, 0.00001 (Exponent -4)
  // gives "1E-5".
  if (d.Exponent > precision || d.Exponent < -3) {
    String s = SignOf(d) + d.Digits.substr(0, 1);
    if (count > 1) s += fs.DecimalSeparator + d.Digits.substr(1);
    // The shown form puts the point after the first digit, one power below Decimal's.
    return s + "E" + ExponentText(d.Exponent - 1, digits, false);
  }
  String s = SignOf(d) + IntegerPart(d);
  // Digits past the point; after Normalize there are no trailing zeros to print.
  int decimals = count - d.Exponent;
  if (decimals > 0) s += fs.DecimalSeparator + FractionPart(d, decimals);
  return s;
}

String FormatExponent(Decimal d, int precision, int digits, const TFormatSettings& fs) {
  RoundAt(d, precision);
  String s = SignOf(d);
  s.push_back(DigitAt(d, 0));
  // precision counts the first digit, and DigitAt pads with zeros: 2 at precision 3 gives
  // "2.00E+00".
  if (precision > 1) {
    s.push_back(fs.DecimalSeparator);
    for (int i = 1; i < precision; ++i) s.push_back(DigitAt(d, i));
  }
  // Zero keeps Exponent 0 from Normalize, so it prints exponent 0 rather than -1.
  int exponent = d.IsZero() ? 0 : d.Exponent - 1;
  return s + "E" + ExponentText(exponent, digits, true);
}

// The unsigned fixed-point text of d with `decimals` places.
String FixedDigits(Decimal& d, int decimals, char thousandSeparator, const TFormatSettings& fs) {
  // Keeps every integer digit plus decimals; a value with Exponent at or below -decimals rounds to
  // zero or up to one unit of the last place.
  RoundAt(d, d.Exponent + decimals);
  String s = GroupThousands(IntegerPart(d), thousandSeparator);
  if (decimals > 0) s += fs.DecimalSeparator + FractionPart(d, decimals);
  return s;
}

String FormatDecimal(Decimal d, TFloatFormat format, int precision, int digits, const TFormatSettings& fs) {
  switch (format) {
    case ffExponent:
      return FormatExponent(d, precision, std::clamp(digits, 0, kMaxExponentDigits), fs);
    case ffFixed:
    case ffNumber: {
      // Too many integer digits for precision: the value comes out as ffGeneral would show it,
      // e.g. 1E20 at precision 15 stays "1E20".
      if (d.Exponent > precision) return FormatGeneral(d, precision, 0, fs);
      // First limited to precision significant digits, then FixedDigits rounds to the decimals
      // asked for.
      RoundAt(d, precision);
      String s = FixedDigits(d, std::clamp(digits, 0, kMaxFixedDigits),
                             format == ffNumber ? fs.ThousandSeparator : char(0), fs);
      return SignOf(d) + s;
    }
    case ffCurrency: {
      RoundAt(d, precision);
      String s = FixedDigits(d, std::clamp(digits, 0, kMaxFixedDigits), fs.ThousandSeparator, fs);
      // The sign goes to PlaceCurrency instead of the text, since each layout places the minus or
      // parentheses itself.
      return PlaceCurrency(s, d.Negative && !d.IsZero(), fs);
    }
    case ffGeneral:
    default:
      return FormatGeneral(d, precision, std::clamp(digits, 0, kMaxExponentDigits), fs);
  }
}

String SpecialValueText(double v) {
  if (std::isnan(v)) return "NAN";
  return v > 0 ? "INF" : "-INF";
}

// --- FormatFloat -------------------------------------------------------------

// The sections of a pattern, split at ';' outside quotes.
std::vector<std::string_view> SplitSections(std::string_view format) {
  // A ';' inside quotes stays in its section; a quote never closed runs to the end, and an empty
  // format still yields one empty section.
  std::vector<std::string_view> sections;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(format.substr(start));
  return sections;
}

// An E needs a sign after it to start an exponent; a bare E is copied as text.
bool IsExponentAt(std::string_view section, size_t i) {
  return (section[i] == 'E' || section[i] == 'e') && i + 1 < section.size() &&
         (section[i + 1] == '+' || section[i + 1] == '-');
}

// What one section asks for.
struct Pattern {
  int IntPlaces = 0;      // '0' and '#' before the decimal point
  int MinIntDigits = 0;   // places from the first '0' to the point
  int DecPlaces = 0;      // '0' and '#' after the point
  int MinDecimals = 0;    // places up to the last '0' after the point
  bool Thousands = false;
  bool Scientific = false;
  int ExponentDigits = 0;
};

// "#,##0.00" scans as IntPlaces 4, first '0' at place 3 so MinIntDigits 1, DecPlaces 2,
// MinDecimals 2, Thousands on.
Pattern ScanPattern(std::string_view section) {
  Pattern p;
  bool afterPoint = false;
  int firstZero = -1;
  char quote = 0;
  for (size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (p.Scientific) {
      // Past the exponent only its '0's count; other placeholders there do nothing.
      if (c == '0' && p.ExponentDigits < kMaxExponentDigits) ++p.ExponentDigits;
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        ++p.DecPlaces;
        if (c == '0') p.MinDecimals = p.DecPlaces;
      } else {
        if (c == '0' && firstZero < 0) firstZero = p.IntPlaces;
        ++p.IntPlaces;
      }
    } else if (c == '.') {
      afterPoint = true;
    } else if (c == ',') {
      // A ',' after the point neither separates nor shows.
      if (!afterPoint) p.Thousands = true;
    } else if (IsExponentAt(section, i)) {
      p.Scientific = true;
      // Skips the exponent's sign.
      ++i;
    }
  }
  if (firstZero >= 0) p.MinIntDigits = p.IntPlaces - firstZero;
  return p;
}

// Writes value (its magnitude) through one section's layout.
String ApplySection(std::string_view section, double magnitude, bool negative, const TFormatSettings& fs) {
  Pattern p = ScanPattern(section);
  Decimal d = FloatDecimal(magnitude, kDoubleDigits);
  int exponent = 0;
  if (p.Scientific) {
    // Scientific rounds to the shown significant digits (15 at most) and moves the point after
    // intPlaces digits: 12345 under "0.00E+00" rounds to "123", exponent 5 - 1 = 4, giving
    // "1.23E+04".
    int intPlaces = std::max(p.IntPlaces, 1);
    RoundAt(d, std::min(intPlaces + p.DecPlaces, kDoubleDigits));
    if (!d.IsZero()) {
      exponent = d.Exponent - intPlaces;
      d.Exponent = intPlaces;
    }
  } else {
    // Fixed patterns round at the last decimal place the pattern has.
    RoundAt(d, d.Exponent + p.DecPlaces);
  }

  // Integer digits with the zeros the pattern forces, and decimals without
  // the trailing zeros it lets go.
  String whole = d.Exponent > 0 ? IntegerPart(d) : "";
  // Pads to the places from the first integer '0', so 5 under "000" becomes "005".
  if (int(whole.size()) < p.MinIntDigits) whole.insert(0, size_t(p.MinIntDigits) - whole.size(), '0');
  String fraction = FractionPart(d, p.DecPlaces);
  while (int(fraction.size()) > p.MinDecimals && fraction.back() == '0') fraction.pop_back();

  // The minus shows only when the caller found no negative section, and not for a value rounded to
  // zero: -0.001 under "0.00" gives "0.00".
  String out = negative && !d.IsZero() ? "-" : "";
  const int wholeLen = int(whole.size());
  int place = 0;  // integer places met so far
  int decimal = 0;
  bool afterPoint = false;
  auto emitWhole = [&](int from, int to) {
    for (int j = from; j < to; ++j) {
      out.push_back(whole[size_t(j)]);
      int left = wholeLen - 1 - j;
      // Separators follow the value's own digit count, not the placeholders, so extra integer
      // digits still get grouped.
      if (p.Thousands && fs.ThousandSeparator != 0 && left > 0 && left % 3 == 0) out.push_back(fs.ThousandSeparator);
    }
  };
  char quote = 0;
  for (size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    if (quote) {
      if (c == quote) quote = 0;
      else out.push_back(c);
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if ((c == '0' || c == '#') && !afterPoint) {
      // Digits that have no place of their own come out at the first place.
      int offset = wholeLen - p.IntPlaces;
      // offset is how many more digits the value has than the pattern has places: 12345 under "0"
      // (offset 4) prints "1234" at the first place and "5" there too; 5 under "##0" (offset -2)
      // prints nothing at the two '#' and "5" at the '0'.
      if (place == 0 && offset > 0) emitWhole(0, offset);
      if (place + offset >= 0) emitWhole(place + offset, place + offset + 1);
      ++place;
    } else if ((c == '0' || c == '#') && afterPoint) {
      // Placeholders past the trimmed fraction print nothing.
      if (decimal < int(fraction.size())) out.push_back(fraction[size_t(decimal)]);
      ++decimal;
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
      // With no fraction left there is no separator: 12 under "0.##" gives "12".
      if (!fraction.empty()) out.push_back(fs.DecimalSeparator);
    } else if (c == ',') {
      // Only switches thousand separators on.
    } else if (IsExponentAt(section, i)) {
      out.push_back(c);
      bool plus = section[i + 1] == '+';
      ++i;
      while (i + 1 < section.size() && section[i + 1] == '0') ++i;
      out += ExponentText(exponent, p.ExponentDigits, plus);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// --- Parsing -------------------------------------------------------------------

// A number's text split into its digits (point removed) and the power of ten
// of the last digit.
struct NumberText {
  bool Negative = false;
  String Digits;
  int64_t Exponent = 0;
};

constexpr int64_t kExponentClamp = 100000;

bool ScanNumber(std::string_view s, char decimalSeparator, NumberText& n) {
  String t = Trim(s);
  size_t i = 0;
  // One sign at most, before the digits.
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) n.Negative = t[i++] == '-';
  bool any = false;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    n.Digits.push_back(t[i++]);
    any = true;
  }
  if (i < t.size() && t[i] == decimalSeparator) {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      n.Digits.push_back(t[i++]);
      --n.Exponent;
      any = true;
    }
  }
  // Rejects "", "-" and "." (no digit on either side of the point).
  if (!any) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool negExp = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negExp = t[i++] == '-';
    int64_t e = 0;
    bool expDigits = false;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      // The clamp keeps the running exponent from overflowing int64.
      e = std::min<int64_t>(e * 10 + (t[i++] - '0'), kExponentClamp);
      expDigits = true;
    }
    if (!expDigits) return false;
    n.Exponent += negExp ? -e : e;
  }
  // Anything left over, thousand separators included, fails the whole text.
  if (i != t.size()) return false;
  // "0012.50" ends as Digits "1250" with Exponent -2; "0.000" ends with no digits, the zero case.
  size_t first = n.Digits.find_first_not_of('0');
  n.Digits.erase(0, first == String::npos ? n.Digits.size() : first);
  return true;
}

template <class Float>
bool NumberToFloat(const NumberText& n, Float& value) {
  // Zero keeps its sign: "-0" reads as negative zero.
  if (n.Digits.empty()) {
    value = n.Negative ? -Float(0) : Float(0);
    return true;
  }
  // Digits and exponent only, e.g. "1250e-2", so the reader meets no decimal separator.
  String text = n.Digits + "e" + std::to_string(n.Exponent);
  Float v = 0;
  bool outOfRange;
  if constexpr (std::is_same_v<Float, long double>) {
    // The text has no decimal point, so the C library reads it alike in
    // every locale.
    char* end = nullptr;
    errno = 0;
    v = std::strtold(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return false;
    // A nonzero finite result with ERANGE (a subnormal) is kept as read.
    outOfRange = errno == ERANGE && (v == 0 || std::isinf(v));
  } else {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() && ec != std::errc::result_out_of_range) return false;
    if (end != text.data() + text.size()) return false;
    outOfRange = ec == std::errc::result_out_of_range;
  }
  if (outOfRange) {
    // Too small to tell from zero is zero; too large is an error.
    if (int64_t(n.Digits.size()) + n.Exponent > 0) return false;
    v = 0;
  }
  value = n.Negative ? -v : v;
  return true;
}

// Exact: the digits scaled to ten-thousandths, rounding halves to even.
bool NumberToCurrency(const NumberText& n, Currency& value) {
  String digits = n.Digits;
  if (digits.empty()) {
    value = Currency{};
    return true;
  }
  // shift is how many places the digits move to count ten-thousandths: "12.5" (Digits "125",
  // Exponent -1) shifts 3 to 125000.
  int64_t shift = n.Exponent + 4;
  bool roundUp = false;
  if (shift >= 0) {
    if (int64_t(digits.size()) + shift > kCurrencyDigits) return false;
    digits.append(size_t(shift), '0');
  } else if (-shift > int64_t(digits.size())) {
    digits.clear();
  } else {
    size_t keep = digits.size() - size_t(-shift);
    String dropped = digits.substr(keep);
    digits.resize(keep);
    // Ties go to even: "0.00025" keeps "2" and drops "5", staying 2 ten-thousandths; "0.00035"
    // keeps "3" and rounds to 4.
    bool oddLast = !digits.empty() && (digits.back() - '0') % 2 == 1;
    roundUp = dropped[0] > '5' ||
              (dropped[0] == '5' && (dropped.find_first_not_of('0', 1) != String::npos || oddLast));
  }
  if (digits.size() > size_t(kCurrencyDigits)) return false;
  // Nineteen digits always fit in 64 unsigned bits.
  uint64_t magnitude = 0;
  for (char c : digits) magnitude = magnitude * 10 + uint64_t(c - '0');
  if (roundUp) ++magnitude;
  // One more on the negative side, so the most negative amount parses.
  const uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max()) + (n.Negative ? 1 : 0);
  if (magnitude > limit) return false;
  value = Currency::FromScaled(n.Negative ? int64_t(0 - magnitude) : int64_t(magnitude));
  return true;
}

[[noreturn]] void InvalidFloat(std::string_view s) {
  throw EConvertError("'%s' is not a valid floating point value", {s});
}

}  // namespace

// Layout 0 is the default of both switches: amount "1.00" with "$" gives "$1.00", and negative
// "($1.00)".
String PlaceCurrency(const String& amount, bool negative, const TFormatSettings& fs) {
  const String& c = fs.CurrencyString;
  if (!negative) {
    switch (fs.CurrencyFormat) {
      case 1: return amount + c;
      case 2: return c + " " + amount;
      case 3: return amount + " " + c;
      default: return c + amount;
    }
  }
  switch (fs.NegCurrFormat) {
    case 1: return "-" + c + amount;
    case 2: return c + "-" + amount;
    case 3: return c + amount + "-";
    case 4: return "(" + amount + c + ")";
    case 5: return "-" + amount + c;
    case 6: return amount + "-" + c;
    case 7: return amount + c + "-";
    case 8: return "-" + amount + " " + c;
    case 9: return "-" + c + " " + amount;
    case 10: return amount + " " + c + "-";
    case 11: return c + " " + amount + "-";
    case 12: return c + " -" + amount;
    case 13: return amount + "- " + c;
    case 14: return "(" + c + " " + amount + ")";
    case 15: return "(" + amount + " " + c + ")";
    default: return "(" + c + amount + ")";
  }
}

// --- Currency ------------------------------------------------------------------

bool TryFloatToCurr(double value, Currency& result) {
  // nearbyint rounds in the current mode, halves to even under the default one; NaN fails the
  // range test below.
  double scaled = std::nearbyint(value * double(Currency::Scale));
  // 2^63 is the first double outside the range; the lower end is exact.
  if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0)) return false;
  result = Currency::FromScaled(int64_t(scaled));
  return true;
}

Currency FloatToCurr(double value) {
  Currency c;
  if (!TryFloatToCurr(value, c)) throw EConvertError("'%s' is not a valid currency value", {FloatToStr(value)});
  return c;
}

// --- Formatting ----------------------------------------------------------------

namespace {

template <class Float>
String FormatFloatValue(Float value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs) {
  if (!std::isfinite(value)) return SpecialValueText(double(value));
  // Caps precision at the type's digits10, the digits it holds reliably.
  precision = std::clamp(precision, 1, std::numeric_limits<Float>::digits10);
  return FormatDecimal(FloatDecimal(value, precision), format, precision, digits, fs);
}

}  // namespace

String FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs) {
  return FormatFloatValue(value, format, precision, digits, fs);
}

String FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
  return FloatToStrF(value, format, precision, digits, FormatSettings());
}

String FloatToStrF(long double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs) {
  return FormatFloatValue(value, format, precision, digits, fs);
}

String FloatToStrF(long double value, TFloatFormat format, int precision, int digits) {
  return FloatToStrF(value, format, precision, digits, FormatSettings());
}

// 0.1 gives "0.1", 1E20 gives "1E20".
String FloatToStr(double value, const TFormatSettings& fs) { return FloatToStrF(value, ffGeneral, 15, 0, fs); }

String FloatToStr(double value) { return FloatToStr(value, FormatSettings()); }

String FormatFloat(std::string_view format, double value, const TFormatSettings& fs) {
  if (!std::isfinite(value)) return SpecialValueText(value);
  std::vector<std::string_view> sections = SplitSections(format);
  std::string_view section = sections[0];
  bool minus = false;
  if (value < 0) {
    // A negative section supplies its own sign text, so no minus is added: -5 under "0;(0)" gives
    // "(5)".
    if (sections.size() > 1 && !sections[1].empty()) section = sections[1];
    else minus = true;
  } else if (value == 0 && sections.size() > 2 && !sections[2].empty()) {
    section = sections[2];
  }
  // An empty chosen section falls back to FloatToStr (this covers an empty pattern).
  if (section.empty()) return FloatToStr(value, fs);
  // Exponent above 18 means at least 1E18.
  bool tooLargeForFixed = FloatDecimal(value, kDoubleDigits).Exponent > kMaxFixedDigits;
  if (tooLargeForFixed && !ScanPattern(section).Scientific) return FloatToStr(value, fs);
  return ApplySection(section, std::fabs(value), minus, fs);
}

String FormatFloat(std::string_view format, double value) { return FormatFloat(format, value, FormatSettings()); }

String CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& fs) {
  // Precision 19 keeps all digits, so only the digits argument rounds.
  return FormatDecimal(CurrencyDecimal(value), format, kCurrencyDigits, digits, fs);
}

String CurrToStrF(Currency value, TFloatFormat format, int digits) {
  return CurrToStrF(value, format, digits, FormatSettings());
}

String CurrToStr(Currency value, const TFormatSettings& fs) { return CurrToStrF(value, ffGeneral, 0, fs); }

String CurrToStr(Currency value) { return CurrToStr(value, FormatSettings()); }

// --- Parsing -------------------------------------------------------------------

bool TryStrToFloat(std::string_view s, double& value, const TFormatSettings& fs) {
  NumberText n;
  // NumberToFloat writes value only on success, so a false leaves it untouched.
  return ScanNumber(s, fs.DecimalSeparator, n) && NumberToFloat(n, value);
}

bool TryStrToFloat(std::string_view s, double& value) { return TryStrToFloat(s, value, FormatSettings()); }

double StrToFloat(std::string_view s, const TFormatSettings& fs) {
  double v;
  if (!TryStrToFloat(s, v, fs)) InvalidFloat(s);
  return v;
}

double StrToFloat(std::string_view s) { return StrToFloat(s, FormatSettings()); }

double StrToFloatDef(std::string_view s, double def, const TFormatSettings& fs) {
  double v;
  return TryStrToFloat(s, v, fs) ? v : def;
}

double StrToFloatDef(std::string_view s, double def) { return StrToFloatDef(s, def, FormatSettings()); }

bool TryStrToFloat(std::string_view s, long double& value, const TFormatSettings& fs) {
  NumberText n;
  return ScanNumber(s, fs.DecimalSeparator, n) && NumberToFloat(n, value);
}

bool TryStrToFloat(std::string_view s, long double& value) { return TryStrToFloat(s, value, FormatSettings()); }

long double StrToExtended(std::string_view s, const TFormatSettings& fs) {
  long double v;
  if (!TryStrToFloat(s, v, fs)) InvalidFloat(s);
  return v;
}

long double StrToExtended(std::string_view s) { return StrToExtended(s, FormatSettings()); }

bool TryStrToCurr(std::string_view s, Currency& value, const TFormatSettings& fs) {
  NumberText n;
  return ScanNumber(s, fs.DecimalSeparator, n) && NumberToCurrency(n, value);
}

bool TryStrToCurr(std::string_view s, Currency& value) { return TryStrToCurr(s, value, FormatSettings()); }

Currency StrToCurr(std::string_view s, const TFormatSettings& fs) {
  Currency c;
  // Currency text that fails reports the floating-point message, as the header states.
  if (!TryStrToCurr(s, c, fs)) InvalidFloat(s);
  return c;
}

Currency StrToCurr(std::string_view s) { return StrToCurr(s, FormatSettings()); }
