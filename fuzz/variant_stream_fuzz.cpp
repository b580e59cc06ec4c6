// The typed Variant reader and the value types' cell readers on arbitrary
// bytes, each record checked against the bytes decoded here from the
// format's rules (a tag byte and its little-endian payload; the cells'
// fixed-width records), apart from the reader. The first byte picks the
// reader: 0 the tagged Variant records, one after another; else, less one,
// a value type (twice its index in the known list) and the text flag (the
// low bit): its cells. A record the rules decode must read as the value
// they give, type and all, and end where they end; one they refuse (an
// unknown tag, a short payload, a negative length or count, arrays nested
// too deep) must be refused. The types whose cells take a tagged record
// (BCD numbers, time stamps, Variants) hold what the rules' conversion of
// that record gives, decoded here from the cell's bytes. Each record read
// is also written, read back to the same value and written again to the
// same bytes. A difference is printed (the record, what differs, the
// value expected and found) before the run stops.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "editors/vxDataStorage.h"
#include "editors/vxVariants.h"
#include "fuzz/FilterModel.h"  // its Gregorian day numbers, 0001-01-01 being day 1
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

// --- What the tagged cells make of their record, from the rules -------------------------

// What the rules give a conversion: a value, a refusal (no value), or no
// answer where they defer to a reading the model does not repeat.
template <class T>
struct Expected {
  std::optional<T> value;
  bool open = false;
};

// A decimal number: the digits before the point without leading zeros and
// after it without trailing zeros; zero has neither, and no sign.
struct Decimal {
  bool negative = false;
  std::string whole, fraction;
};

std::string DecimalText(const Decimal& d) {
  std::string text = d.negative ? "-" : "";
  text += d.whole.empty() ? "0" : d.whole;
  if (!d.fraction.empty()) text += "." + d.fraction;
  return text;
}

// digits with the point after the first `point` of them (before them when
// negative, past them when above their count), as the BCD record holds
// it: nothing when it needs more than 64 digits or 63 places.
std::optional<Decimal> DecimalOf(bool negative, std::string digits, int64_t point) {
  if (point < 0) {
    digits.insert(0, size_t(-point), '0');
    point = 0;
  }
  if (point > int64_t(digits.size())) digits.append(size_t(point) - digits.size(), '0');
  Decimal d;
  d.whole = digits.substr(0, size_t(point));
  d.fraction = digits.substr(size_t(point));
  d.whole.erase(0, std::min(d.whole.find_first_not_of('0'), d.whole.size()));
  d.fraction.erase(d.fraction.find_last_not_of('0') + 1);
  d.negative = negative && !(d.whole.empty() && d.fraction.empty());
  if (d.whole.size() + d.fraction.size() > 64 || d.fraction.size() > 63) return std::nullopt;
  return d;
}

// A BCD text: blanks around it, an optional sign, digits with at most one
// decimal separator, an optional exponent (E, an optional sign, digits).
// The reader bounds the text's work: past 256 digits or an exponent past
// 256 the model gives no answer.
Expected<Decimal> DecimalOfText(std::string_view text, char separator) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::string digits;
  int64_t point = -1;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9')
      digits += text[i];
    else if (text[i] == separator && point < 0)
      point = int64_t(digits.size());
    else
      break;
  }
  if (digits.empty()) return {};
  if (point < 0) point = int64_t(digits.size());
  int64_t exponent = 0;
  if (i < text.size()) {
    if (text[i] != 'E' && text[i] != 'e') return {};
    ++i;
    const bool down = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (i == text.size()) return {};
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return {};
      exponent = std::min<int64_t>(exponent * 10 + (text[i] - '0'), 1000);
    }
    if (down) exponent = -exponent;
  }
  const size_t significant = digits.size() - std::min(digits.find_first_not_of('0'), size_t(point));
  if (significant > 256 || exponent > 256 || exponent < -256) return {std::nullopt, true};
  return {DecimalOf(negative, digits, point + exponent)};
}

// A double through its 15 significant digits.
std::optional<Decimal> DecimalOfDouble(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  char text[40];
  std::snprintf(text, sizeof text, "%.14e", value);  // d.dddddddddddddde+x
  const std::string_view t(text);
  const size_t e = t.find('e');
  const bool negative = t[0] == '-';
  std::string digits;
  for (char c : t.substr(0, e))
    if (c >= '0' && c <= '9') digits += c;
  return DecimalOf(negative, digits, 1 + std::strtol(text + e + 1, nullptr, 10));
}

// The platform's conversion of a Variant to a BCD number: an integer or a
// Boolean (True is -1) as it is, a Currency with its four places, a float
// or date through its 15 digits, a text as a BCD text; Empty is zero, and
// Null and arrays are refused.
Expected<Decimal> BcdOfVariant(const Variant& v) {
  if (VarArrayDimCount(v) > 0) return {};
  const TVarType t = v.Type();
  if (t == varEmpty) return {Decimal{}};
  if (IsIntegerType(t)) return {DecimalOfText(std::to_string(v.AsInt64()), '.').value};
  if (t == varBoolean) return {Decimal{v.AsBoolean(), v.AsBoolean() ? "1" : "", ""}};
  if (t == varCurrency) {
    const int64_t scaled = v.AsCurrency().Scaled;
    const std::string magnitude = std::to_string(scaled).substr(scaled < 0 ? 1 : 0);
    return {DecimalOf(scaled < 0, magnitude, int64_t(magnitude.size()) - 4)};
  }
  if (t == varSingle || t == varDouble || t == varDate) return {DecimalOfDouble(v.AsDouble())};
  if (t == varString) return DecimalOfText(v.AsString(), FormatSettings().DecimalSeparator);
  if (t == varOleStr) return DecimalOfText(WideToAnsi(v.AsWideString()), FormatSettings().DecimalSeparator);
  return {};
}

// A BCD cell's 34 bytes as the record's layout gives them: nothing when
// they are no number.
std::optional<Decimal> DecimalOfCell(const uint8_t* cell) {
  const int precision = cell[0], places = cell[1] & 0x3F;
  if (precision > 64 || places > precision) return std::nullopt;
  std::string digits;
  for (int i = 0; i < precision; ++i) {
    const int nibble = i % 2 == 0 ? cell[2 + i / 2] >> 4 : cell[2 + i / 2] & 0x0F;
    if (nibble > 9) return std::nullopt;
    digits += char('0' + nibble);
  }
  return DecimalOf((cell[1] & 0x80) != 0, digits, precision - places);
}

bool SameDecimal(const Decimal& a, const Decimal& b) {
  return a.negative == b.negative && a.whole == b.whole && a.fraction == b.fraction;
}

// A time stamp's fields, in the cell's order.
struct Stamp {
  int year, month, day, hour, minute, second, msec;
};

std::string StampText(const Stamp& s) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", s.year, s.month, s.day, s.hour, s.minute,
                s.second, s.msec);
  return text;
}

constexpr int64_t kMSecsPerDay = 86400000;
constexpr int64_t kDaysBefore1899_12_30 = 693594;  // from 0001-01-01, which is day 1

// A date-time as a time stamp: rounded to the millisecond (halves away
// from zero); its day counted from 1899-12-30 toward zero, its time of day
// the rest without its sign (-1.25 is 1899-12-29 06:00). Nothing outside
// 0001-01-01 00:00:00.000 .. 9999-12-31 23:59:59.999.
std::optional<Stamp> StampOfDateTime(double value) {
  if (!(std::fabs(value) < 1e7)) return std::nullopt;  // far outside, and no overflow below
  const int64_t msecs = std::llround(value * double(kMSecsPerDay));
  const int64_t day = kDaysBefore1899_12_30 + msecs / kMSecsPerDay;
  if (day < 1 || day > 3652059) return std::nullopt;
  const int64_t time = (msecs < 0 ? -msecs : msecs) % kMSecsPerDay;
  Stamp s;
  filter_model::CivilFromDays(day, s.year, s.month, s.day);
  s.hour = int(time / 3600000);
  s.minute = int(time / 60000 % 60);
  s.second = int(time / 1000 % 60);
  s.msec = int(time % 1000);
  return s;
}

// The platform's conversion of a Variant to a time stamp, through its
// date-time: a number as days from 1899-12-30 (True is -1, a Currency
// with its four places), Empty as 0; Null and arrays are refused. A text
// is read by the platform's date reading, which the model does not repeat.
Expected<Stamp> StampOfVariant(const Variant& v) {
  if (VarArrayDimCount(v) > 0) return {};
  const TVarType t = v.Type();
  if (t == varString || t == varOleStr) return {std::nullopt, true};
  if (t == varEmpty) return {StampOfDateTime(0)};
  if (IsIntegerType(t)) return {StampOfDateTime(double(v.AsInt64()))};
  if (t == varBoolean) return {StampOfDateTime(v.AsBoolean() ? -1 : 0)};
  if (t == varCurrency) return {StampOfDateTime(double(v.AsCurrency().Scaled) / 10000)};
  if (t == varSingle || t == varDouble || t == varDate) return {StampOfDateTime(v.AsDouble())};
  return {};
}

// A time-stamp cell's 16 bytes: year (signed), month, day, hour, minute,
// second (16 bits each), fractions (32 bits), in the machine's order.
Stamp StampOfCell(const uint8_t* cell) {
  auto field = [cell](size_t at) {
    uint16_t v;
    std::memcpy(&v, cell + at, 2);
    return int(v);
  };
  int16_t year;
  uint32_t fractions;
  std::memcpy(&year, cell, 2);
  std::memcpy(&fractions, cell + 12, 4);
  return Stamp{year, field(2), field(4), field(6), field(8), field(10), int(fractions)};
}

bool SameStamp(const Stamp& a, const Stamp& b) { return StampText(a) == StampText(b); }

// The date-time a valid stamp stands for.
double DateTimeOfStamp(const Stamp& s) {
  const int64_t days = filter_model::DaysFromCivil(s.year, s.month, s.day) - kDaysBefore1899_12_30;
  const double time =
      double(((s.hour * 60 + s.minute) * 60 + s.second) * 1000 + s.msec) / double(kMSecsPerDay);
  return days >= 0 ? double(days) + time : double(days) - time;
}

// --- The readers against them ----------------------------------------------------------------

// A value as a finding shows it: its type and its text, a float to every
// digit.
std::string Shown(const Variant& v) {
  if (VarArrayDimCount(v) > 0)
    return "array of " + std::to_string(VarArrayHighBound(v, 1) - VarArrayLowBound(v, 1) + 1) + " elements";
  std::string text;
  if (v.Type() == varSingle || v.Type() == varDouble || v.Type() == varDate) {
    char digits[40];
    std::snprintf(digits, sizeof digits, "%.17g", v.AsDouble());
    text = digits;
  } else {
    try {
      text = VarToStr(v);
    } catch (const Exception&) {
      text = "(no text)";
    }
  }
  return VarTypeAsText(v.Type()) + " " + text;
}

std::string Shown(const std::optional<Variant>& v) { return v ? Shown(*v) : "refused"; }

// A difference between what the rules give and what was read: the record
// (counted from 0), what differs, both values; then the run stops.
[[noreturn]] void Differ(int record, const char* what, const std::string& expected, const std::string& found) {
  std::fprintf(stderr, "variant_stream: record %d: %s\n  expected: %s\n  found:    %s\n", record, what,
               expected.c_str(), found.c_str());
  std::abort();
}

// Written, read back to the same value and written again to the same bytes.
void CheckVariantRoundTrip(int record, const Variant& v) {
  TStringStream once;
  vxWriteVariant(once, v);
  once.SetPosition(0);
  const Variant back = vxReadVariant(once);
  if (!SameVariant(v, back)) Differ(record, "the value written reads back otherwise", Shown(v), Shown(back));
  TStringStream twice;
  vxWriteVariant(twice, back);
  if (once.DataString() != twice.DataString())
    Differ(record, "the value read back writes other bytes", once.DataString(), twice.DataString());
}

void ReadVariants(const uint8_t* data, size_t size) {
  TStringStream in(std::string_view(reinterpret_cast<const char*>(data), size));
  Bytes expected(data, size);
  for (int record = 0; in.Position() < in.Size(); ++record) {
    const std::optional<Variant> reference = Tagged(expected, 0);
    Variant v;
    try {
      v = vxReadVariant(in);
    } catch (const EReadError&) {
      if (reference) Differ(record, "refused by the reader", Shown(reference), "refused");
      return;
    }
    if (!reference || !SameTypedVariant(v, *reference)) Differ(record, "read otherwise", Shown(reference), Shown(v));
    if (uint64_t(in.Position()) != size - expected.Left())
      Differ(record, "ends elsewhere", std::to_string(size - expected.Left()), std::to_string(in.Position()));
    CheckVariantRoundTrip(record, v);
  }
}

// A tagged cell against what its type's conversion of the record gives by
// the rules (converted: the conversion gave the cell a value, without
// raising).
void CheckTaggedCell(int record, TvxValueTypeClass type, const String& caption, const uint8_t* cell,
                     const Variant& reference, bool converted) {
  const std::string from = " from " + Shown(reference);
  if (caption == "Variant") {
    const Variant held = type->CellToVariant(cell);
    if (!SameTypedVariant(held, reference)) Differ(record, "the Variant cell holds another value", Shown(reference), Shown(held));
    return;
  }
  if (caption == "FMTBcd") {
    const Expected<Decimal> model = BcdOfVariant(reference);
    if (model.open) return;
    if (!model.value) {
      if (converted) Differ(record, ("a BCD cell made" + from).c_str(), "refused", Shown(type->CellToVariant(cell)));
      return;
    }
    if (!converted) Differ(record, ("a BCD cell refused" + from).c_str(), DecimalText(*model.value), "refused");
    const std::optional<Decimal> held = DecimalOfCell(cell);
    if (!held || !SameDecimal(*held, *model.value))
      Differ(record, ("the BCD cell" + from).c_str(), DecimalText(*model.value), held ? DecimalText(*held) : "no number");
    return;
  }
  const Expected<Stamp> model = StampOfVariant(reference);
  if (model.open) return;
  if (!model.value) {
    if (converted) Differ(record, ("a time-stamp cell made" + from).c_str(), "refused", StampText(StampOfCell(cell)));
    return;
  }
  if (!converted) Differ(record, ("a time-stamp cell refused" + from).c_str(), StampText(*model.value), "refused");
  const Stamp held = StampOfCell(cell);
  if (!SameStamp(held, *model.value))
    Differ(record, ("the time-stamp cell" + from).c_str(), StampText(*model.value), StampText(held));
  const Variant shown = type->CellToVariant(cell);
  const double date = DateTimeOfStamp(held);
  if (shown.Type() != varDate || std::fabs(shown.AsDouble() - date) > 0.5 / double(kMSecsPerDay))
    Differ(record, "the time-stamp cell's Variant", Shown(VarFromDateTime(date)), Shown(shown));
}

// A cell written, read back into a second cell of its type to the same
// value, and written again to the same bytes.
void CheckCellRoundTrip(int record, TvxValueTypeClass type, bool wideText, const uint8_t* cell, uint8_t* again) {
  TStringStream once;
  TvxValueStream onceStream(once, wideText);
  type->WriteCell(cell, onceStream);
  once.SetPosition(0);
  try {
    type->ReadCell(again, onceStream);
  } catch (const Exception& e) {
    Differ(record, "the cell written does not read back", Shown(type->CellToVariant(cell)), e.Message());
  }
  if (!SameVariant(type->CellToVariant(cell), type->CellToVariant(again)))
    Differ(record, "the cell written reads back otherwise", Shown(type->CellToVariant(cell)),
           Shown(type->CellToVariant(again)));
  TStringStream twice;
  TvxValueStream twiceStream(twice, wideText);
  type->WriteCell(again, twiceStream);
  if (once.DataString() != twice.DataString())
    Differ(record, "the cell read back writes other bytes", once.DataString(), twice.DataString());
}

// Each cell read holds the value the rules give and ends where they end;
// the tagged types' cells hold what their conversion of the record gives
// by the rules. Each cell is written, read back and written again.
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
  std::vector<uint8_t> buffer(cellSize), bufferAgain(cellSize);
  uint8_t* cell = buffer.data();
  uint8_t* again = bufferAgain.data();
  for (int record = 0; in.Position() < in.Size(); ++record) {
    const std::optional<Variant> reference = CellRecord(expected, caption, wideText);
    bool converted = true;
    try {
      type->ReadCell(cell, stream);
    } catch (const EReadError&) {
      if (reference) Differ(record, ("a " + caption + " cell refused by the reader").c_str(), Shown(reference), "refused");
      break;
    } catch (const EVariantError&) {
      converted = false;
    } catch (const EConvertError&) {
      converted = false;
    }
    if (!reference) Differ(record, ("a " + caption + " cell read").c_str(), "refused", "read");
    if (uint64_t(in.Position()) != size - expected.Left())
      Differ(record, "ends elsewhere", std::to_string(size - expected.Left()), std::to_string(in.Position()));
    if (HasTaggedRecord(caption)) {
      CheckTaggedCell(record, type, caption, cell, *reference, converted);
    } else if (!converted) {
      Differ(record, ("a " + caption + " cell refused its record").c_str(), Shown(reference), "refused");
    } else if (!SameTypedVariant(type->CellToVariant(cell), *reference)) {
      Differ(record, ("a " + caption + " cell read otherwise").c_str(), Shown(reference),
             Shown(type->CellToVariant(cell)));
    }
    if (!converted) break;
    CheckCellRoundTrip(record, type, wideText, cell, again);
  }
  type->ReleaseCell(cell);
  type->ReleaseCell(again);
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
