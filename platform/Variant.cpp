// Variant: storage, conversions, arrays, comparison and arithmetic.
//
// A scalar keeps integers, Booleans (0/1) and the Currency's scaled value
// in int_, Single, Double and Date in float_, and its text in str_ or
// wide_, a BCD number its 34-byte record in str_. An array keeps fixed-size elements packed in their native
// little-endian layout (a byte array is its bytes), and strings and
// Variants as Variants.
#include "Variant.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "Errors.h"

// Storage for a one-dimensional array. Elements whose type has a fixed size (ElementSize above
// zero) are packed into Raw, Count times that size in bytes. Other elements are held in Items. An
// array made here uses only one of the two vectors.
struct Variant::ArrayData {
  // VarArrayOf leaves this at varVariant, so its arrays hold Variants whatever their values are.
  TVarType ElementType = varVariant;
  // The index of the first element; VarArrayOf and VarArrayFromBytes keep it at 0.
  int32_t Low = 0;
  int32_t Count = 0;
  std::vector<uint8_t> Raw;     // fixed-size elements
  std::vector<Variant> Items;   // varOleStr and varVariant elements
};

// The .cpp's access to Variant's representation.
struct VariantAccess {
  // Sets the type tag directly and leaves the payload zeroed. This is how Null and the Date and
  // Int64 results get built without going through a public constructor.
  static Variant Make(TVarType type) {
    Variant v;
    v.type_ = type;
    return v;
  }
  static Variant MakeInt(TVarType type, int64_t i) {
    Variant v = Make(type);
    v.int_ = i;
    return v;
  }
  static Variant MakeFloat(TVarType type, double d) {
    Variant v = Make(type);
    v.float_ = d;
    return v;
  }
  static int64_t Int(const Variant& v) { return v.int_; }
  static double Float(const Variant& v) { return v.float_; }
  static const String& Str(const Variant& v) { return v.str_; }
  static const WideString& Wide(const Variant& v) { return v.wide_; }
  using ArrayData = Variant::ArrayData;
  static ArrayData* Array(const Variant& v) { return v.array_.get(); }
  // Clear comes first so that the previous strings and array are released. The tag combines
  // varArray with the element type, so VarType of an array also tells its element kind.
  static void SetArray(Variant& v, std::unique_ptr<ArrayData> data) {
    v.Clear();
    v.type_ = TVarType(varArray | data->ElementType);
    v.array_ = std::move(data);
  }
};

namespace {

using VA = VariantAccess;

// Both types are named through VarTypeAsText, so an array type reads as "Array " plus its element
// type.
[[noreturn]] void CastError(TVarType from, TVarType to) {
  throw EVariantError("Could not convert variant of type (%s) into type (%s)",
                      {VarTypeAsText(from), VarTypeAsText(to)});
}

[[noreturn]] void OverflowError(TVarType from, TVarType to) {
  throw EVariantError("Overflow while converting variant of type (%s) into type (%s)",
                      {VarTypeAsText(from), VarTypeAsText(to)});
}

[[noreturn]] void InvalidOperation() { throw EVariantError("Invalid variant operation"); }

// Boolean and Currency are left out on purpose. Boolean true is stored as 1 but read as -1, and
// Currency holds a scaled value, so callers handle each of them separately.
bool IsIntegerType(TVarType t) {
  switch (t) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
      return true;
  }
  return false;
}

bool IsStringType(TVarType t) { return t == varString || t == varOleStr; }

bool IsFloatType(TVarType t) { return t == varSingle || t == varDouble || t == varDate; }

// Reads back the raw record that the TBcd constructor copied byte for byte into str_.
TBcd BcdOf(const Variant& v) { return BcdRead(VA::Str(v).data()); }

// The settings BCD numbers pass through when they travel as text.
const TFormatSettings& PointSettings() {
  // A default-constructed TFormatSettings, built once. The same object writes BCD text and reads
  // it back, so the separators always match in both directions. ToString uses BcdToStr's own
  // default instead.
  static const TFormatSettings settings;
  return settings;
}

// The text of a string Variant, in ANSI.
String TextOf(const Variant& v) { return v.Type() == varOleStr ? WideToAnsi(VA::Wide(v)) : VA::Str(v); }

// Null, arrays and Empty are handled by every conversion the same way.
// Returns true when v is Empty (the caller answers its zero).
bool CheckConvertible(const Variant& v, TVarType to) {
  // Null and any array raise a cast error in every conversion; VarToStr and VarToWideStr catch
  // Null before it gets here. Empty passes, and the caller returns its own zero.
  if (v.Type() == varNull || (v.Type() & varArray)) CastError(v.Type(), to);
  return v.Type() == varEmpty;
}

// Halves round to even, as the platform rounds floats to integers.
bool DoubleToInt64(double d, int64_t& result) {
  // nearbyint uses the current rounding mode, which by default sends 2.5 to 2 and 3.5 to 4. The
  // upper bound is strict because 2^63 itself does not fit in int64_t. A NaN fails both
  // comparisons, so it is reported as a failure.
  double r = std::nearbyint(d);
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return false;
  result = int64_t(r);
  return true;
}

int64_t CurrencyToInt64(int64_t scaled) {
  int64_t q = scaled / Currency::Scale, r = scaled % Currency::Scale;
  int64_t twice = 2 * (r < 0 ? -r : r);
  if (twice > Currency::Scale || (twice == Currency::Scale && q % 2 != 0)) q += r < 0 ? -1 : 1;
  return q;
}

// Every integer read goes through here, with lo and hi giving the range of the target type. Empty
// gives 0, and Boolean true gives -1. Strings are tried as integers first, then as floats rounded
// to even. For example, reading "3.5" as a Byte gives 4, and reading "300" as a Byte passes the
// parse but fails the final range check with an overflow error.
int64_t ToInteger(const Variant& v, TVarType to, int64_t lo, int64_t hi) {
  if (CheckConvertible(v, to)) return 0;
  TVarType t = v.Type();
  int64_t result = 0;
  if (IsIntegerType(t)) {
    result = VA::Int(v);
  } else if (t == varBoolean) {
    result = VA::Int(v) ? -1 : 0;
  } else if (t == varCurrency) {
    result = CurrencyToInt64(VA::Int(v));
  } else if (IsFloatType(t)) {
    if (!DoubleToInt64(VA::Float(v), result)) OverflowError(t, to);
  } else if (t == varFMTBcd) {
    const TBcd bcd = BcdOf(v);
    const String text = BcdToStr(bcd, PointSettings());
    // A BCD value with a fraction fails the integer parse and is rounded through its double. A
    // value beyond int64 fails both paths and is reported as an overflow.
    if (!TryStrToInt64(text, result) && !DoubleToInt64(BcdToDouble(bcd), result)) OverflowError(t, to);
  } else if (IsStringType(t)) {
    String text = TextOf(v);
    double d;
    if (!TryStrToInt64(text, result)) {
      if (!TryStrToFloat(text, d)) CastError(t, to);
      if (!DoubleToInt64(d, result)) OverflowError(t, to);
    }
  } else {
    CastError(t, to);
  }
  if (result < lo || result > hi) OverflowError(t, to);
  return result;
}

// Boolean true becomes -1. Strings are parsed only as numbers here; date text is parsed in
// ToDateTime instead. The type name in 'to' is used only for the error message.
double ToDouble(const Variant& v, TVarType to) {
  if (CheckConvertible(v, to)) return 0;
  TVarType t = v.Type();
  if (IsIntegerType(t)) return double(VA::Int(v));
  if (t == varBoolean) return VA::Int(v) ? -1 : 0;
  if (t == varCurrency) return Currency::FromScaled(VA::Int(v)).ToDouble();
  if (IsFloatType(t)) return VA::Float(v);
  if (t == varFMTBcd) return BcdToDouble(BcdOf(v));
  double d;
  if (IsStringType(t) && TryStrToFloat(TextOf(v), d)) return d;
  CastError(t, to);
}

// Integer and Boolean values are multiplied by Scale only after a check that the product cannot
// overflow int64. Floats and BCD values go through the helpers that report failure.
Currency ToCurrency(const Variant& v) {
  if (CheckConvertible(v, varCurrency)) return Currency{};
  TVarType t = v.Type();
  if (t == varCurrency) return Currency::FromScaled(VA::Int(v));
  Currency c;
  if (IsStringType(t)) {
    if (!TryStrToCurr(TextOf(v), c)) CastError(t, varCurrency);
    return c;
  }
  if (IsIntegerType(t) || t == varBoolean) {
    int64_t i = t == varBoolean ? (VA::Int(v) ? -1 : 0) : VA::Int(v);
    const int64_t limit = std::numeric_limits<int64_t>::max() / Currency::Scale;
    if (i < -limit || i > limit) OverflowError(t, varCurrency);
    return Currency::FromScaled(i * Currency::Scale);
  }
  if (IsFloatType(t)) {
    if (!TryFloatToCurr(VA::Float(v), c)) OverflowError(t, varCurrency);
    return c;
  }
  if (t == varFMTBcd) {
    const TBcd bcd = BcdOf(v);
    // The exact text path is tried first, using the same settings for writing and reading. The
    // double path is only a fallback.
    if (!TryStrToCurr(BcdToStr(bcd, PointSettings()), c, PointSettings()) && !TryFloatToCurr(BcdToDouble(bcd), c))
      OverflowError(t, varCurrency);
    return c;
  }
  CastError(t, varCurrency);
}

// Currency is tested on its scaled value. Strings accept "True" and "False" in any ASCII case,
// then any number, which is true when nonzero. So "0.0" gives false and "yes" raises a cast error.
bool ToBoolean(const Variant& v) {
  if (CheckConvertible(v, varBoolean)) return false;
  TVarType t = v.Type();
  if (IsIntegerType(t) || t == varBoolean || t == varCurrency) return VA::Int(v) != 0;
  if (IsFloatType(t)) return VA::Float(v) != 0;
  if (t == varFMTBcd) return BcdCompare(BcdOf(v), TBcd{}) != 0;
  if (IsStringType(t)) {
    String text = TextOf(v);
    if (SameText(text, "True")) return true;
    if (SameText(text, "False")) return false;
    double d;
    if (TryStrToFloat(text, d)) return d != 0;
  }
  CastError(t, varBoolean);
}

TDateTime ToDateTime(const Variant& v) {
  if (IsStringType(v.Type())) {
    TDateTime d;
    if (!TryVariantTextToDate(TextOf(v), d)) CastError(v.Type(), varDate);
    return d;
  }
  return ToDouble(v, varDate);
}

// Empty gives an empty string, and Boolean gives the same "True" or "False" that ToBoolean reads
// back.
String ToString(const Variant& v) {
  if (CheckConvertible(v, varString)) return "";
  TVarType t = v.Type();
  if (IsIntegerType(t)) return IntToStr(VA::Int(v));
  switch (t) {
    case varBoolean: return VA::Int(v) ? "True" : "False";
    // A Single holds about seven significant digits.
    case varSingle: return FloatToStrF(VA::Float(v), ffGeneral, 7, 0);
    case varDouble: return FloatToStr(VA::Float(v));
    case varCurrency: return CurrToStr(Currency::FromScaled(VA::Int(v)));
    case varDate: return DateTimeToStr(VA::Float(v));
    case varString:
    case varOleStr: return TextOf(v);
    // Unlike ToInteger and ToCurrency, this uses BcdToStr's default settings rather than
    // PointSettings.
    case varFMTBcd: return BcdToStr(BcdOf(v));
  }
  CastError(t, varString);
}

// Empty gives a zero TBcd. Integer and Boolean values convert directly, and Boolean true becomes
// -1.
TBcd ToBcd(const Variant& v) {
  if (CheckConvertible(v, varFMTBcd)) return TBcd{};
  TVarType t = v.Type();
  TBcd bcd;
  if (t == varFMTBcd) return BcdOf(v);
  if (IsIntegerType(t) || t == varBoolean) return IntegerToBcd(t == varBoolean ? (VA::Int(v) ? -1 : 0) : VA::Int(v));
  if (t == varCurrency) {
    // The scaled integer becomes exact decimal text; for example, a stored 12345 becomes
    // "12345E-4", that is 1.2345. No float rounding is involved.
    TryStrToBcd(IntToStr(VA::Int(v)) + "E-4", bcd, PointSettings());
    return bcd;
  }
  if (IsFloatType(t)) {
    if (!TryDoubleToBcd(VA::Float(v), bcd)) OverflowError(t, varFMTBcd);
    return bcd;
  }
  // Strings are parsed without PointSettings. Text that does not parse falls through to the cast
  // error.
  if (IsStringType(t) && TryStrToBcd(TextOf(v), bcd)) return bcd;
  CastError(t, varFMTBcd);
}

// --- Array elements ---------------------------------------------------------------

size_t ElementSize(TVarType t) {
  // The packed width in bytes of each fixed-size element type; Boolean uses two bytes holding -1
  // or 0. Zero means the type is held as a Variant (OleStr, Variant) or cannot be held at all.
  // VarArrayCreate tells those two cases apart.
  switch (t) {
    case varShortInt:
    case varByte: return 1;
    case varSmallint:
    case varWord:
    case varBoolean: return 2;
    case varInteger:
    case varLongWord:
    case varSingle: return 4;
    case varInt64:
    case varDouble:
    case varCurrency:
    case varDate: return 8;
  }
  return 0;
}

// memcpy reads from any byte offset without alignment or aliasing problems.
template <class T>
T Load(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class T>
void Store(uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

// The default case stands for varDate, which is the only fixed-size type left. Callers reach this
// only through ElementSize, so no other type arrives here.
Variant LoadElement(TVarType t, const uint8_t* p) {
  switch (t) {
    case varShortInt: return Variant(Load<int8_t>(p));
    case varByte: return Variant(Load<uint8_t>(p));
    case varSmallint: return Variant(Load<int16_t>(p));
    case varWord: return Variant(Load<uint16_t>(p));
    case varBoolean: return Variant(Load<int16_t>(p) != 0);
    case varInteger: return Variant(Load<int32_t>(p));
    case varLongWord: return Variant(Load<uint32_t>(p));
    case varSingle: return Variant(Load<float>(p));
    case varInt64: return VA::MakeInt(varInt64, Load<int64_t>(p));
    case varDouble: return Variant(Load<double>(p));
    case varCurrency: return Variant(Currency::FromScaled(Load<int64_t>(p)));
    default: return VarFromDateTime(Load<double>(p));
  }
}

// Values are converted through the As* reads, so their range checks apply. Putting 300 into a Byte
// array raises an overflow error, and putting "x" into an Integer array raises a cast error.
// Boolean true is stored as -1.
void StoreElement(TVarType t, uint8_t* p, const Variant& v) {
  switch (t) {
    case varShortInt: Store(p, v.AsShortInt()); break;
    case varByte: Store(p, v.AsByte()); break;
    case varSmallint: Store(p, v.AsSmallint()); break;
    case varWord: Store(p, v.AsWord()); break;
    case varBoolean: Store(p, int16_t(v.AsBoolean() ? -1 : 0)); break;
    case varInteger: Store(p, v.AsInteger()); break;
    case varLongWord: Store(p, v.AsLongWord()); break;
    case varSingle: Store(p, v.AsSingle()); break;
    case varInt64: Store(p, v.AsInt64()); break;
    case varDouble: Store(p, v.AsDouble()); break;
    case varCurrency: Store(p, v.AsCurrency().Scaled); break;
    default: Store(p, v.AsDateTime()); break;
  }
}

// Any Variant without the varArray flag is refused with an error, whatever else it holds.
VA::ArrayData& ArrayOf(const Variant& v) {
  if (!(v.Type() & varArray)) throw EVariantError("Variant is not an array");
  return *VA::Array(v);
}

// The position of index in the array's storage.
size_t Slot(const VA::ArrayData& a, int32_t index) {
  int64_t offset = int64_t(index) - a.Low;
  if (offset < 0 || offset >= a.Count) throw EVariantError("Variant or safe array index out of bounds");
  return size_t(offset);
}

// --- Comparison and arithmetic ----------------------------------------------------

template <class T>
TVariantRelationship Relate(T a, T b) {
  if (a < b) return vrLessThan;
  if (b < a) return vrGreaterThan;
  return vrEqual;
}

// The other operand's kind decides what a string is read as.
TVariantRelationship CompareWithString(const Variant& s, const Variant& other) {
  TVarType t = other.Type();
  if (t == varBoolean) return Relate<int64_t>(ToBoolean(s) ? -1 : 0, VA::Int(other) ? -1 : 0);
  if (t == varDate) return Relate(ToDateTime(s), VA::Float(other));
  return Relate(ToDouble(s, varDouble), ToDouble(other, varDouble));
}

// Used when the string is on the right, since CompareWithString always takes the string first.
TVariantRelationship Reverse(TVariantRelationship r) {
  return r == vrLessThan ? vrGreaterThan : r == vrGreaterThan ? vrLessThan : vrEqual;
}

bool IsOrdinalType(TVarType t) { return IsIntegerType(t) || t == varBoolean; }

// Boolean true counts as -1 in ordinal arithmetic and comparison, so True + 1 gives 0.
int64_t OrdinalValue(const Variant& v) {
  return v.Type() == varBoolean ? (VA::Int(v) ? -1 : 0) : VA::Int(v);
}

// The result is Integer unless an operand was Int64 or the value leaves the 32-bit range. For
// example, Integer 2147483647 + 1 gives Int64 2147483648.
Variant IntegerResult(int64_t value, bool wide) {
  if (!wide && value >= INT32_MIN && value <= INT32_MAX) return Variant(int32_t(value));
  return VA::MakeInt(varInt64, value);
}

// Brings a product computed as a double back into Currency, and raises an overflow error when it
// does not fit.
Variant CurrencyResult(double value) {
  Currency c;
  if (!TryFloatToCurr(value, c)) throw EVariantError("Variant overflow");
  return Variant(c);
}

// The rules are applied in order. Arrays are refused. Null wins over everything. Empty combined
// with Empty gives Empty, and a single Empty counts as Integer 0.
Variant Arithmetic(char op, const Variant& a, const Variant& b) {
  if ((a.Type() | b.Type()) & varArray) InvalidOperation();
  if (VarIsNull(a) || VarIsNull(b)) return Null();
  if (VarIsEmpty(a) && VarIsEmpty(b)) return Variant();
  const Variant x = VarIsEmpty(a) ? Variant(0) : a;
  const Variant y = VarIsEmpty(b) ? Variant(0) : b;
  TVarType tx = x.Type(), ty = y.Type();

  // The operands are joined only when both are strings, wide if either one is. A string against a
  // number falls through to the numeric paths, so "2" + 3 gives Double 5.
  if (op == '+' && IsStringType(tx) && IsStringType(ty)) {
    if (tx == varOleStr || ty == varOleStr) return Variant(x.AsWideString() + y.AsWideString());
    return Variant(VA::Str(x) + VA::Str(y));
  }
  // Division always gives a Double, even between integers, so 7 / 2 is 3.5. A zero divisor raises
  // an error instead of giving an infinity.
  if (op == '/') {
    double divisor = ToDouble(y, varDouble);
    if (divisor == 0) throw EVariantError("Division by zero");
    return Variant(ToDouble(x, varDouble) / divisor);
  }
  // The sum, difference or product is computed in checked 64-bit arithmetic, so any wrap raises
  // "Variant overflow".
  if (IsOrdinalType(tx) && IsOrdinalType(ty)) {
    int64_t p = OrdinalValue(x), q = OrdinalValue(y), r;
    bool overflow = op == '+'   ? __builtin_add_overflow(p, q, &r)
                    : op == '-' ? __builtin_sub_overflow(p, q, &r)
                                : __builtin_mul_overflow(p, q, &r);
    if (overflow) throw EVariantError("Variant overflow");
    return IntegerResult(r, tx == varInt64 || ty == varInt64);
  }
  // Currency applies only when every operand is Currency or ordinal. Currency with a Double or a
  // string takes the double path and gives a Double.
  bool currency = (tx == varCurrency || ty == varCurrency) && (tx == varCurrency || IsOrdinalType(tx)) &&
                  (ty == varCurrency || IsOrdinalType(ty));
  // Sums and differences are exact on the scaled values. Products go through double and back
  // through CurrencyResult.
  if (currency && op != '*') {
    int64_t p = ToCurrency(x).Scaled, q = ToCurrency(y).Scaled, r;
    bool overflow = op == '+' ? __builtin_add_overflow(p, q, &r) : __builtin_sub_overflow(p, q, &r);
    if (overflow) throw EVariantError("Variant overflow");
    return Variant(Currency::FromScaled(r));
  }
  double p = ToDouble(x, varDouble), q = ToDouble(y, varDouble);
  double r = op == '+' ? p + q : op == '-' ? p - q : p * q;
  if (currency) return CurrencyResult(r);
  // Adding to a Date, or subtracting a number from one, keeps the Date type. Subtracting one Date
  // from another gives a Double, the difference in days.
  bool date = (tx == varDate || ty == varDate) && op != '*' && !(op == '-' && tx == varDate && ty == varDate);
  return date ? VarFromDateTime(r) : Variant(r);
}

}  // namespace

// --- Construction ------------------------------------------------------------------

Variant::Variant() = default;
// True is stored as 1. The readers turn it into -1 wherever Booleans count as numbers.
Variant::Variant(bool v) : type_(varBoolean), int_(v ? 1 : 0) {}
Variant::Variant(signed char v) : type_(varShortInt), int_(v) {}
Variant::Variant(unsigned char v) : type_(varByte), int_(v) {}
Variant::Variant(short v) : type_(varSmallint), int_(v) {}
Variant::Variant(unsigned short v) : type_(varWord), int_(v) {}
Variant::Variant(int v) : type_(varInteger), int_(v) {}
Variant::Variant(unsigned v) : type_(varLongWord), int_(v) {}
// The tag follows the width of long on the platform.
Variant::Variant(long v) : type_(sizeof(long) == 8 ? varInt64 : varInteger), int_(v) {}
Variant::Variant(long long v) : type_(varInt64), int_(v) {}
Variant::Variant(float v) : type_(varSingle), float_(v) {}
Variant::Variant(double v) : type_(varDouble), float_(v) {}
Variant::Variant(Currency v) : type_(varCurrency), int_(v.Scaled) {}
// A single char becomes a one-character String.
Variant::Variant(char v) : type_(varString), str_(1, v) {}
Variant::Variant(const char* v) : type_(varString), str_(v ? v : "") {}
Variant::Variant(std::string_view v) : type_(varString), str_(v) {}
Variant::Variant(const String& v) : type_(varString), str_(v) {}
Variant::Variant(const char16_t* v) : type_(varOleStr), wide_(v ? v : u"") {}
Variant::Variant(const WideString& v) : type_(varOleStr), wide_(v) {}
// The record's raw bytes are kept in str_, from which BcdOf reads them back.
Variant::Variant(const TBcd& v) : type_(varFMTBcd), str_(reinterpret_cast<const char*>(&v), sizeof v) {
  BcdCheck(v);
}

// The array data is deep-copied, so writing to an element of the copy leaves the original
// unchanged.
Variant::Variant(const Variant& other)
    : type_(other.type_),
      int_(other.int_),
      float_(other.float_),
      str_(other.str_),
      wide_(other.wide_),
      array_(other.array_ ? std::make_unique<ArrayData>(*other.array_) : nullptr) {}

// The source is left tagged Empty. Its leftover numbers are never read under that tag.
Variant::Variant(Variant&& other) noexcept
    : type_(other.type_),
      int_(other.int_),
      float_(other.float_),
      str_(std::move(other.str_)),
      wide_(std::move(other.wide_)),
      array_(std::move(other.array_)) {
  other.type_ = varEmpty;
}

Variant& Variant::operator=(const Variant& other) {
  // Builds the copy first and then moves it in, so a copy that throws leaves *this as it was.
  if (this != &other) *this = Variant(other);
  return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
  if (this != &other) {
    type_ = other.type_;
    int_ = other.int_;
    float_ = other.float_;
    str_ = std::move(other.str_);
    wide_ = std::move(other.wide_);
    array_ = std::move(other.array_);
    other.type_ = varEmpty;
  }
  return *this;
}

Variant::~Variant() = default;

// Assigning a fresh Empty releases the strings and the array data.
void Variant::Clear() { *this = Variant(); }

// --- Typed reads ---------------------------------------------------------------------

bool Variant::AsBoolean() const { return ToBoolean(*this); }
// Each read checks the target's range instead of truncating. AsByte on -1 raises an overflow error
// rather than giving 255, and AsLongWord on Integer -1 does the same.
int8_t Variant::AsShortInt() const { return int8_t(ToInteger(*this, varShortInt, INT8_MIN, INT8_MAX)); }
uint8_t Variant::AsByte() const { return uint8_t(ToInteger(*this, varByte, 0, UINT8_MAX)); }
int16_t Variant::AsSmallint() const { return int16_t(ToInteger(*this, varSmallint, INT16_MIN, INT16_MAX)); }
uint16_t Variant::AsWord() const { return uint16_t(ToInteger(*this, varWord, 0, UINT16_MAX)); }
int32_t Variant::AsInteger() const { return int32_t(ToInteger(*this, varInteger, INT32_MIN, INT32_MAX)); }
uint32_t Variant::AsLongWord() const { return uint32_t(ToInteger(*this, varLongWord, 0, UINT32_MAX)); }
int64_t Variant::AsInt64() const { return ToInteger(*this, varInt64, INT64_MIN, INT64_MAX); }

// Only finite values beyond FLT_MAX are refused; infinities and NaN pass through to float
// unchanged.
float Variant::AsSingle() const {
  double d = ToDouble(*this, varSingle);
  if (std::isfinite(d) && std::fabs(d) > FLT_MAX) OverflowError(type_, varSingle);
  return float(d);
}

double Variant::AsDouble() const { return ToDouble(*this, varDouble); }
Currency Variant::AsCurrency() const { return ToCurrency(*this); }
TDateTime Variant::AsDateTime() const { return ToDateTime(*this); }
String Variant::AsString() const { return ToString(*this); }
TBcd Variant::AsBcd() const { return ToBcd(*this); }

// Non-wide values go through their ANSI text, so a number turns into its ToString form, widened.
WideString Variant::AsWideString() const {
  if (type_ == varOleStr) return wide_;
  return AnsiToWide(ToString(*this));
}

// --- Free functions -------------------------------------------------------------------

String VarTypeAsText(TVarType type) {
  // Arrays are named by their element type after "Array ". A type outside the list becomes "$"
  // followed by four hex digits, so 0x48 would read "$0048".
  if (type & varArray) return "Array " + VarTypeAsText(type & varTypeMask);
  switch (type) {
    case varEmpty: return "Empty";
    case varNull: return "Null";
    case varSmallint: return "Smallint";
    case varInteger: return "Integer";
    case varSingle: return "Single";
    case varDouble: return "Double";
    case varCurrency: return "Currency";
    case varDate: return "Date";
    case varOleStr: return "OleStr";
    case varBoolean: return "Boolean";
    case varVariant: return "Variant";
    case varShortInt: return "ShortInt";
    case varByte: return "Byte";
    case varWord: return "Word";
    case varLongWord: return "LongWord";
    case varInt64: return "Int64";
    case varString: return "String";
    case varFMTBcd: return "FMTBcd";
  }
  return "$" + IntToHex(type, 4);
}

Variant Null() { return VA::Make(varNull); }
Variant Unassigned() { return Variant(); }
Variant VarFromDateTime(TDateTime value) { return VA::MakeFloat(varDate, value); }

TVarType VarType(const Variant& v) { return v.Type(); }
bool VarIsEmpty(const Variant& v) { return v.Type() == varEmpty; }
bool VarIsNull(const Variant& v) { return v.Type() == varNull; }
// Here Clear and Empty mean the same thing: only varEmpty counts.
bool VarIsClear(const Variant& v) { return v.Type() == varEmpty; }
bool VarIsArray(const Variant& v) { return (v.Type() & varArray) != 0; }
bool VarIsStr(const Variant& v) { return IsStringType(v.Type()); }
bool VarIsOrdinal(const Variant& v) { return IsOrdinalType(v.Type()); }
// Currency counts as a float here, but Date and FMTBcd do not, so VarIsNumeric is false for both
// of them.
bool VarIsFloat(const Variant& v) {
  return v.Type() == varSingle || v.Type() == varDouble || v.Type() == varCurrency;
}
bool VarIsNumeric(const Variant& v) { return VarIsOrdinal(v) || VarIsFloat(v); }
bool VarIsFMTBcd(const Variant& v) { return v.Type() == varFMTBcd; }
void VarClear(Variant& v) { v.Clear(); }

// Null gives an empty string instead of the cast error that AsString would raise.
String VarToStr(const Variant& v) { return VarIsNull(v) ? String() : v.AsString(); }
WideString VarToWideStr(const Variant& v) { return VarIsNull(v) ? WideString() : v.AsWideString(); }
TDateTime VarToDateTime(const Variant& v) { return v.AsDateTime(); }

// varVariant returns the value unchanged, and every value converts to Empty. Null can only stay
// Null. A non-Null value asked for varNull, or for an unknown type, falls through to the cast
// error, and arrays are refused by the As* reads.
Variant VarAsType(const Variant& v, TVarType type) {
  if (type == varVariant) return v;
  if (type == varNull && VarIsNull(v)) return v;
  if (type == varEmpty) return Variant();
  if (VarIsNull(v)) CastError(varNull, type);
  switch (type) {
    case varBoolean: return Variant(v.AsBoolean());
    case varShortInt: return Variant(v.AsShortInt());
    case varByte: return Variant(v.AsByte());
    case varSmallint: return Variant(v.AsSmallint());
    case varWord: return Variant(v.AsWord());
    case varInteger: return Variant(v.AsInteger());
    case varLongWord: return Variant(v.AsLongWord());
    case varInt64: return VA::MakeInt(varInt64, v.AsInt64());
    case varSingle: return Variant(v.AsSingle());
    case varDouble: return Variant(v.AsDouble());
    case varCurrency: return Variant(v.AsCurrency());
    case varDate: return VarFromDateTime(v.AsDateTime());
    case varString: return Variant(v.AsString());
    case varOleStr: return Variant(v.AsWideString());
    case varFMTBcd: return Variant(v.AsBcd());
  }
  CastError(v.Type(), type);
}

// --- Arrays ---------------------------------------------------------------------------

Variant VarArrayCreate(int32_t low, int32_t high, TVarType elementType) {
  // The count is worked out in 64 bits, so high = low - 1 gives an empty array while a lower high
  // is an error. Fixed-size elements start as zero bytes, wide string elements start as empty wide
  // strings, and Variant elements start as Empty.
  int64_t count = int64_t(high) - low + 1;
  bool holdable = ElementSize(elementType) > 0 || elementType == varOleStr || elementType == varVariant;
  if (count < 0 || count > INT32_MAX || !holdable) throw EVariantError("Error creating variant or safe array");
  auto data = std::make_unique<VA::ArrayData>();
  data->ElementType = elementType;
  data->Low = low;
  data->Count = int32_t(count);
  if (size_t size = ElementSize(elementType)) data->Raw.assign(size_t(count) * size, 0);
  else data->Items.assign(size_t(count), elementType == varOleStr ? Variant(WideString()) : Variant());
  Variant v;
  VA::SetArray(v, std::move(data));
  return v;
}

// The values are copied in as Variants with Low 0, so the high bound is size - 1.
Variant VarArrayOf(const std::vector<Variant>& values) {
  auto data = std::make_unique<VA::ArrayData>();
  data->Count = int32_t(values.size());
  data->Items = values;
  Variant v;
  VA::SetArray(v, std::move(data));
  return v;
}

Variant VarArrayOf(std::initializer_list<Variant> values) { return VarArrayOf(std::vector<Variant>(values)); }

// Only one-dimensional arrays exist here, so any array reports 1 and only dimension 1 is accepted
// below.
int VarArrayDimCount(const Variant& v) { return VarIsArray(v) ? 1 : 0; }

int32_t VarArrayLowBound(const Variant& v, int dim) {
  const VA::ArrayData& a = ArrayOf(v);
  if (dim != 1) throw EVariantError("Variant or safe array index out of bounds");
  return a.Low;
}

int32_t VarArrayHighBound(const Variant& v, int dim) {
  const VA::ArrayData& a = ArrayOf(v);
  if (dim != 1) throw EVariantError("Variant or safe array index out of bounds");
  // The sum is done in 64 bits; an empty array reports Low - 1.
  return int32_t(int64_t(a.Low) + a.Count - 1);
}

Variant VarArrayGet(const Variant& array, int32_t index) {
  const VA::ArrayData& a = ArrayOf(array);
  size_t slot = Slot(a, index);
  // A fixed-size element is decoded into a new Variant of its own type, while a held Variant is
  // returned as a copy.
  if (size_t size = ElementSize(a.ElementType)) return LoadElement(a.ElementType, a.Raw.data() + slot * size);
  return a.Items[slot];
}

void VarArrayPut(Variant& array, const Variant& value, int32_t index) {
  VA::ArrayData& a = ArrayOf(array);
  size_t slot = Slot(a, index);
  // A wide string array converts the value to a wide string, so its elements keep their type. A
  // Variant array stores the value as it is.
  if (size_t size = ElementSize(a.ElementType)) StoreElement(a.ElementType, a.Raw.data() + slot * size, value);
  else a.Items[slot] = a.ElementType == varOleStr ? Variant(value.AsWideString()) : value;
}

// Returns the packed bytes of any fixed-size array, so two Integer elements give eight bytes.
// Arrays that hold Variants are refused.
String VarArrayToBytes(const Variant& array) {
  const VA::ArrayData& a = ArrayOf(array);
  if (ElementSize(a.ElementType) == 0) throw EVariantError("Invalid variant type conversion");
  return String(a.Raw.begin(), a.Raw.end());
}

// A Byte array with Low 0 whose elements are the given bytes.
Variant VarArrayFromBytes(std::string_view bytes) {
  auto data = std::make_unique<VA::ArrayData>();
  data->ElementType = varByte;
  data->Count = int32_t(bytes.size());
  data->Raw.assign(bytes.begin(), bytes.end());
  Variant v;
  VA::SetArray(v, std::move(data));
  return v;
}

// --- Comparison and arithmetic -------------------------------------------------------

TVariantRelationship VarCompareValue(const Variant& a, const Variant& b) {
  // Empty sorts before Null, and Null sorts before every value, because Empty is tested first:
  // Empty against Null is vrLessThan. Two Empties, or two Nulls, are equal.
  TVarType ta = a.Type(), tb = b.Type();
  if ((ta | tb) & varArray) InvalidOperation();
  // Empty, then Null, before every value.
  for (TVarType special : {varEmpty, varNull}) {
    if (ta == special || tb == special) {
      if (ta == tb) return vrEqual;
      return ta == special ? vrLessThan : vrGreaterThan;
    }
  }
  // This branch comes before the string branch, so a string compared with a BCD value is parsed as
  // BCD.
  if (ta == varFMTBcd || tb == varFMTBcd) {
    // Exact against what converts exactly; a float or a date as a Double.
    const TVarType other = ta == varFMTBcd ? tb : ta;
    if (IsFloatType(other))
      return Relate(ToDouble(a, varDouble), ToDouble(b, varDouble));
    return Relate(BcdCompare(ToBcd(a), ToBcd(b)), 0);
  }
  if (IsStringType(ta) && IsStringType(tb)) {
    // Two wide strings compare by UTF-16 code units. A mixed pair or two ANSI strings compare by
    // the locale, through AnsiCompareStr on ANSI text.
    if (ta == varOleStr && tb == varOleStr) return Relate(VA::Wide(a), VA::Wide(b));
    return Relate(AnsiCompareStr(TextOf(a), TextOf(b)), 0);
  }
  if (IsStringType(ta)) return CompareWithString(a, b);
  if (IsStringType(tb)) return Reverse(CompareWithString(b, a));
  if (IsOrdinalType(ta) && IsOrdinalType(tb)) return Relate(OrdinalValue(a), OrdinalValue(b));
  // Two Currencies compare exactly on their scaled values. A Currency against an integer compares
  // as doubles.
  if (ta == varCurrency && tb == varCurrency) return Relate(VA::Int(a), VA::Int(b));
  return Relate(ToDouble(a, varDouble), ToDouble(b, varDouble));
}

// Equality follows VarCompareValue, so it holds across types: Integer 1 == Double 1.0, "1" == 1,
// and Null == Null.
bool operator==(const Variant& a, const Variant& b) { return VarCompareValue(a, b) == vrEqual; }
bool operator!=(const Variant& a, const Variant& b) { return VarCompareValue(a, b) != vrEqual; }
bool operator<(const Variant& a, const Variant& b) { return VarCompareValue(a, b) == vrLessThan; }
bool operator<=(const Variant& a, const Variant& b) { return VarCompareValue(a, b) != vrGreaterThan; }
bool operator>(const Variant& a, const Variant& b) { return VarCompareValue(a, b) == vrGreaterThan; }
bool operator>=(const Variant& a, const Variant& b) { return VarCompareValue(a, b) != vrLessThan; }

Variant operator+(const Variant& a, const Variant& b) { return Arithmetic('+', a, b); }
Variant operator-(const Variant& a, const Variant& b) { return Arithmetic('-', a, b); }
Variant operator*(const Variant& a, const Variant& b) { return Arithmetic('*', a, b); }
Variant operator/(const Variant& a, const Variant& b) { return Arithmetic('/', a, b); }

// Empty and Null come back unchanged. Ordinals go through 0 - a, so the result is checked for
// overflow and negated True gives Integer 1. Single and Date keep their type, while Double,
// strings and BCD values come back as Double.
Variant operator-(const Variant& a) {
  TVarType t = a.Type();
  if (t & varArray) InvalidOperation();
  if (t == varEmpty || t == varNull) return a;
  if (IsOrdinalType(t)) return Arithmetic('-', Variant(0), a);
  if (t == varCurrency) {
    // The most negative scaled value has no positive counterpart in int64.
    if (VA::Int(a) == INT64_MIN) throw EVariantError("Variant overflow");
    return Variant(Currency::FromScaled(-VA::Int(a)));
  }
  if (t == varSingle) return Variant(-float(VA::Float(a)));
  if (t == varDate) return VarFromDateTime(-VA::Float(a));
  return Variant(-ToDouble(a, varDouble));
}
