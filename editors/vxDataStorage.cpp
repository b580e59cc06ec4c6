/*
 * Defines value types, which tell a data store how to hold, convert, compare, stream and free a
 * typed value kept in a raw cell of bytes. TvxValueType is the base and answers everything through
 * Variants. TvxValueTypeOf<Traits> builds each concrete type from a traits record, and
 * compile-time tests on that record decide whether the value sits in the cell or on the heap
 * behind a pointer, and whether it has its own stream record, text or order. Text cells are
 * separate pointer-to-String cells handled by the base. Each type is one static instance;
 * vxDataStorageInitialize registers all fourteen in a list, and vxDataStorageFinalize removes them
 * and destroys the list, both counted so only the outermost pair acts.
 */
#include "editors/vxDataStorage.h"

#include <algorithm>
#include <cstring>

#include "editors/vxVariants.h"
#include "foundation/vdCore.h"

namespace {

// Cells need not be aligned: every fixed-size value moves through memcpy.
template <typename T>
T Load(const void* cell) {
  T v;
  std::memcpy(&v, cell, sizeof v);
  return v;
}

template <typename T>
void Store(void* cell, T v) {
  std::memcpy(cell, &v, sizeof v);
}

template <typename T>
int Sign(T a, T b) {
  // Uses only operator<, so a pair where neither is less than the other yields 0.
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Cells that own a heap value through a pointer.
template <typename T>
T* HeapValue(const void* cell) {
  // A heap cell holds a raw pointer, and nullptr means the cell has no value yet.
  return Load<T*>(cell);
}

template <typename T>
T& EnsureHeapValue(void* cell) {
  // Returns the existing value, or stores a new default-constructed one whose ownership passes to
  // the cell through the raw pointer.
  if (T* p = HeapValue<T>(cell)) return *p;
  auto p = std::make_unique<T>();
  Store<T*>(cell, p.get());
  return *p.release();
}

template <typename T>
void FreeHeapValue(void* cell) {
  // The unique_ptr deletes the old value when the function returns, after the cell has been
  // cleared; a cell that is already null leaves nothing to delete.
  std::unique_ptr<T> owned(HeapValue<T>(cell));
  Store<T*>(cell, nullptr);
}

// Null values sort first; two nulls are equal.
template <typename T, typename Compare>
int OrderHeapValues(const void* a, const void* b, Compare compare) {
  // a and b are value addresses taken from heap cells, so a null one stands for an empty cell.
  if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? -1 : 1);
  return compare(*static_cast<const T*>(a), *static_cast<const T*>(b));
}

String ReadText(TvxValueStream& stream) {
  // The stream's WideText flag chooses the wide record; wide text is then narrowed into an ANSI
  // String.
  if (stream.WideText()) return WideToAnsi(vxReadWideString(stream));
  return vdDecodeAnsiString(vxReadAnsiString(stream), 0);
}

void WriteText(TvxValueStream& stream, const String& s) {
  // Returning the void call ends the function, so the ANSI record is written only when the stream
  // is not wide.
  if (stream.WideText()) return vxWriteWideString(stream, AnsiToWide(s));
  vxWriteAnsiString(stream, vdEncodeAnsiString(s, 0));
}

}  // namespace

// --- TvxValueType ----------------------------------------------------------------------

TvxValueTypeClass TvxValueType::ValueType() {
  // One static instance per class; its address is the identity that the class list stores.
  static const TvxValueType type;
  return &type;
}

int TvxValueType::CompareCells(const void* a, const void* b) const {
  // Cells are first turned into value addresses, so heap types compare the values they point to,
  // not the pointers.
  return OrderValues(ResolveValueAddress(a), ResolveValueAddress(b));
}

void TvxValueType::ReleaseCell(void*) const {}

// The base holds no value, so every cell reads as Null.
Variant TvxValueType::CellToVariant(const void*) const { return Null(); }

// A Variant that cannot become text gives empty text instead of an exception.
String TvxValueType::CellDefaultText(const void* cell) const {
  try {
    return VarToStr(CellToVariant(cell));
  } catch (const EVariantError&) {
    return String();
  }
}

void TvxValueType::VariantToCell(void*, const Variant&) const {}

// The base stream record is a tagged Variant, read and written through the virtual conversions, so
// a subclass needs only those two to stream.
void TvxValueType::ReadCell(void* cell, TvxValueStream& stream) const { VariantToCell(cell, vxReadVariant(stream)); }

void TvxValueType::WriteCell(const void* cell, TvxValueStream& stream) const {
  vxWriteVariant(stream, CellToVariant(cell));
}

int TvxValueType::OrderValues(const void* a, const void* b) const {
  // The default order converts both values to Variants; heap types override ValueToVariant so that
  // the address they pass still works.
  return vxCompareVariants(ValueToVariant(a), ValueToVariant(b));
}

Variant TvxValueType::ValueToVariant(const void* value) const { return CellToVariant(value); }

String TvxValueType::TypeCaption() const {
  // For example, "TvxIntegerValueType" loses "Tvx" and then its first "ValueType" (9 characters),
  // leaving "Integer".
  String caption = ClassName();
  if (caption.compare(0, 3, "Tvx") == 0) caption.erase(0, 3);
  const size_t at = caption.find("ValueType");
  if (at != String::npos) caption.erase(at, 9);
  return caption;
}

bool TvxValueType::AcceptsVariant(Variant& v) const {
  // Null is always accepted, and a varVariant type accepts anything. Otherwise v is converted in
  // place to the type's code, and false is returned when that conversion throws.
  if (VarIsNull(v) || VariantTypeCode() == varVariant) return true;
  try {
    v = VarAsType(v, VariantTypeCode());
    return true;
  } catch (const EVariantError&) {
    return false;
  }
}

// Text cells hold a pointer to a heap String, apart from the value cell; a null pointer reads as
// empty text.
void TvxValueType::ReleaseTextCell(void* textCell) const { FreeHeapValue<String>(textCell); }

String TvxValueType::TextCellToString(const void* textCell) const {
  const String* s = HeapValue<String>(textCell);
  return s ? *s : String();
}

// The String is created on the first write and reused afterwards.
void TvxValueType::StringToTextCell(void* textCell, const String& s) const { EnsureHeapValue<String>(textCell) = s; }

void TvxValueType::ReadTextCell(void* textCell, TvxValueStream& stream) const {
  StringToTextCell(textCell, ReadText(stream));
}

void TvxValueType::WriteTextCell(const void* textCell, TvxValueStream& stream) const {
  WriteText(stream, TextCellToString(textCell));
}

// --- The value types of the template ---------------------------------------------------

namespace {

// What a record of traits may leave out: the type then keeps the base's
// answer (the tagged Variant record, the text of the Variant), its value
// is no text and lives in the cell, and Null goes through FromVariant.
template <class Traits>
constexpr bool kOnHeap = requires { requires Traits::OnHeap; };
// Each test is false when the member is missing, and for the flags also when the flag is false.
template <class Traits>
constexpr bool kHoldsText = requires { requires Traits::Text; };
template <class Traits>
constexpr bool kNullFreesValue = requires { requires Traits::NullFrees; };
// Only Read is detected; a traits record with Read must also provide Write, because WriteCell then
// calls it.
template <class Traits>
constexpr bool kOwnRecord = requires(TvxValueStream& s) { Traits::Read(s); };
template <class Traits>
constexpr bool kOwnText = requires(const typename Traits::Value& v) { Traits::DefaultText(v); };
template <class Traits>
constexpr bool kOwnOrder = requires(const typename Traits::Value& v) { Traits::Order(v, v); };
template <class Traits>
constexpr bool kOwnLoad = requires(const void* cell) { Traits::Load(cell); };

template <class Traits>
typename Traits::Value LoadValue(const void* cell) {
  // A traits record with its own Load (the BCD one) reads the cell itself instead of using a raw
  // memcpy.
  if constexpr (kOwnLoad<Traits>)
    return Traits::Load(cell);
  else
    return Load<typename Traits::Value>(cell);
}

// Values narrower than int are ordered by their difference, any negative
// or positive number; the others -1, 0 or 1.
template <class Traits>
int OrderOf(const typename Traits::Value& a, const typename Traits::Value& b) {
  // A narrow type is promoted to int before subtracting, so the result cannot overflow; for
  // example, int16 -32768 minus 32767 gives -65535, and Boolean 0 minus 1 gives -1.
  if constexpr (kOwnOrder<Traits>)
    return Traits::Order(a, b);
  else if constexpr (sizeof(typename Traits::Value) < sizeof(int))
    return a - b;
  else
    return Sign(a, b);
}

}  // namespace

template <class Traits>
const char* TvxValueTypeOf<Traits>::ClassName() const {
  return Traits::Name;
}

template <class Traits>
TvxValueTypeClass TvxValueTypeOf<Traits>::ValueType() {
  // One instance per traits record, shared by every caller.
  static const TvxValueTypeOf type;
  return &type;
}

template <class Traits>
void TvxValueTypeOf<Traits>::ReleaseCell(void* cell) const {
  // In-cell values have nothing to free.
  if constexpr (kOnHeap<Traits>) FreeHeapValue<typename Traits::Value>(cell);
}

template <class Traits>
int TvxValueTypeOf<Traits>::CellSize() const {
  // A heap cell stores only the pointer, so its size is that of a pointer whatever the value's
  // size.
  return kOnHeap<Traits> ? int(sizeof(void*)) : int(sizeof(typename Traits::Value));
}

template <class Traits>
Variant TvxValueTypeOf<Traits>::CellToVariant(const void* cell) const {
  if constexpr (kOnHeap<Traits>) {
    const auto* value = HeapValue<typename Traits::Value>(cell);
    // An empty heap cell reads as Null.
    return value ? Traits::ToVariant(*value) : Null();
  } else {
    return Traits::ToVariant(LoadValue<Traits>(cell));
  }
}

template <class Traits>
String TvxValueTypeOf<Traits>::CellDefaultText(const void* cell) const {
  // Only the Boolean, DateTime and FMTBcd traits have their own text; all the others go through
  // the Variant text of the base.
  if constexpr (kOwnText<Traits>)
    return Traits::DefaultText(LoadValue<Traits>(cell));
  else
    return TvxValueType::CellDefaultText(cell);
}

template <class Traits>
void TvxValueTypeOf<Traits>::VariantToCell(void* cell, const Variant& v) const {
  using Value = typename Traits::Value;
  if constexpr (kOnHeap<Traits>) {
    // Only the traits that set NullFrees empty the cell on Null; the others pass the Null on to
    // FromVariant.
    if (kNullFreesValue<Traits> && VarIsNull(v)) return FreeHeapValue<Value>(cell);
    EnsureHeapValue<Value>(cell) = Traits::FromVariant(v);
  } else {
    // The result is converted to the cell's Value type before its bytes are stored.
    Store(cell, Value(Traits::FromVariant(v)));
  }
}

template <class Traits>
void TvxValueTypeOf<Traits>::ReadCell(void* cell, TvxValueStream& stream) const {
  using Value = typename Traits::Value;
  // The FMTBcd, SQLTimeStamp and Variant traits have no Read, so they are streamed as the base's
  // tagged Variant record.
  if constexpr (!kOwnRecord<Traits>)
    TvxValueType::ReadCell(cell, stream);
  else if constexpr (kOnHeap<Traits>)
    EnsureHeapValue<Value>(cell) = Traits::Read(stream);
  else
    Store(cell, Value(Traits::Read(stream)));
}

template <class Traits>
void TvxValueTypeOf<Traits>::WriteCell(const void* cell, TvxValueStream& stream) const {
  if constexpr (!kOwnRecord<Traits>) {
    TvxValueType::WriteCell(cell, stream);
  } else if constexpr (kOnHeap<Traits>) {
    const auto* value = HeapValue<typename Traits::Value>(cell);
    // An empty heap cell is written as a default value (an empty string), so reading it back
    // allocates a value instead of leaving the cell empty.
    Traits::Write(stream, value ? *value : typename Traits::Value());
  } else {
    Traits::Write(stream, LoadValue<Traits>(cell));
  }
}

template <class Traits>
int TvxValueTypeOf<Traits>::OrderValues(const void* a, const void* b) const {
  // For heap types a and b are already value addresses from ResolveValueAddress, so they are
  // dereferenced directly.
  if constexpr (kOnHeap<Traits>)
    return OrderHeapValues<typename Traits::Value>(a, b, OrderOf<Traits>);
  else
    return OrderOf<Traits>(LoadValue<Traits>(a), LoadValue<Traits>(b));
}

// A heap value reaches OrderValues as the value's address.
template <class Traits>
Variant TvxValueTypeOf<Traits>::ValueToVariant(const void* value) const {
  if constexpr (kOnHeap<Traits>) {
    const void* cell = value;
    // The value's address is put in a local variable that acts as a temporary cell, so
    // CellToVariant can load it as a pointer; a null address gives Null.
    return CellToVariant(&cell);
  } else {
    return TvxValueType::ValueToVariant(value);
  }
}

template <class Traits>
const void* TvxValueTypeOf<Traits>::ResolveValueAddress(const void* cell) const {
  // A heap cell hands over its stored pointer, and an in-cell value hands over its own address.
  if constexpr (kOnHeap<Traits>)
    return Load<const void*>(cell);
  else
    return cell;
}

template <class Traits>
TVarType TvxValueTypeOf<Traits>::VariantTypeCode() const {
  return Traits::Code;
}

template <class Traits>
bool TvxValueTypeOf<Traits>::HoldsText() const {
  // Only the String and WideString traits set Text.
  return kHoldsText<Traits>;
}

// --- Their traits ----------------------------------------------------------------------

struct TvxStringValueTraits {
  static constexpr const char* Name = "TvxStringValueType";
  using Value = String;
  static constexpr bool OnHeap = true, Text = true;
  static constexpr TVarType Code = varString;
  static Variant ToVariant(const String& s) { return Variant(s); }
  static String FromVariant(const Variant& v) { return vdVariantToAnsiString(v); }
  static String Read(TvxValueStream& stream) { return ReadText(stream); }
  static void Write(TvxValueStream& stream, const String& s) { WriteText(stream, s); }
  // compare can return any sign, and Sign turns it into -1, 0 or 1.
  static int Order(const String& x, const String& y) { return Sign(x.compare(y), 0); }
};

struct TvxWideStringValueTraits {
  static constexpr const char* Name = "TvxWideStringValueType";
  using Value = WideString;
  // NullFrees lets a Null clear the cell back to empty, so it reads as Null again; String does not
  // set it.
  static constexpr bool OnHeap = true, Text = true, NullFrees = true;
  static constexpr TVarType Code = varOleStr;
  static Variant ToVariant(const WideString& s) { return Variant(s); }
  static WideString FromVariant(const Variant& v) { return VarToWideStr(v); }
  static WideString Read(TvxValueStream& stream) { return vxReadWideString(stream); }
  // The text itself, not its ANSI form: characters outside the code page
  // would come back as '?'.
  static void Write(TvxValueStream& stream, const WideString& s) { vxWriteWideString(stream, s); }
  static int Order(const WideString& x, const WideString& y) { return Sign(x.compare(y), 0); }
};

// A number kept as it is and streamed in its own record; shown as a
// Variant of type Shown.
template <typename T, typename Shown, TVarType C, T (Variant::*As)() const, T (*Reader)(TStream&),
          void (*Writer)(TStream&, T)>
struct TvxNumberValueTraits {
  using Value = T;
  static constexpr TVarType Code = C;
  // The value is first converted to Shown, so the Variant constructor for that type is the one
  // chosen.
  static Variant ToVariant(T n) { return Variant(Shown(n)); }
  // As is a pointer to a member function, called here on v.
  static T FromVariant(const Variant& v) { return (v.*As)(); }
  static T Read(TvxValueStream& stream) { return Reader(stream); }
  static void Write(TvxValueStream& stream, T n) { Writer(stream, n); }
};

struct TvxSmallintValueTraits
    : TvxNumberValueTraits<int16_t, short, varSmallint, &Variant::AsSmallint, vxReadSmallInt, vxWriteSmallInt> {
  static constexpr const char* Name = "TvxSmallintValueType";
};

struct TvxIntegerValueTraits
    : TvxNumberValueTraits<int32_t, int, varInteger, &Variant::AsInteger, vxReadInteger, vxWriteInteger> {
  static constexpr const char* Name = "TvxIntegerValueType";
};

struct TvxWordValueTraits
    : TvxNumberValueTraits<uint16_t, uint16_t, varWord, &Variant::AsWord, vxReadWord, vxWriteWord> {
  static constexpr const char* Name = "TvxWordValueType";
};

struct TvxBooleanValueTraits {
  static constexpr const char* Name = "TvxBooleanValueType";
  using Value = uint8_t;
  static constexpr TVarType Code = varBoolean;
  // Any nonzero byte means true.
  static Variant ToVariant(uint8_t b) { return Variant(b != 0); }
  static uint8_t FromVariant(const Variant& v) { return v.AsBoolean() ? 1 : 0; }
  // A nonzero byte read from the stream is stored as 1, so cells hold only 0 or 1.
  static uint8_t Read(TvxValueStream& stream) { return vxReadByte(stream) ? 1 : 0; }
  static void Write(TvxValueStream& stream, uint8_t b) { vxWriteByte(stream, b != 0); }
  static String DefaultText(uint8_t b) { return b != 0 ? "True" : "False"; }
};

// An unordered pair (a NaN) counts as equal.
struct TvxFloatValueTraits
    : TvxNumberValueTraits<double, double, varDouble, &Variant::AsDouble, vxReadExtended, vxWriteExtended> {
  static constexpr const char* Name = "TvxFloatValueType";
};

// The cell holds the scaled integer.
struct TvxCurrencyValueTraits {
  static constexpr const char* Name = "TvxCurrencyValueType";
  using Value = int64_t;
  static constexpr TVarType Code = varCurrency;
  // The cell keeps Currency's scaled integer and builds the Currency again only at the edges.
  static Variant ToVariant(int64_t scaled) { return Variant(Currency::FromScaled(scaled)); }
  static int64_t FromVariant(const Variant& v) { return v.AsCurrency().Scaled; }
  static int64_t Read(TvxValueStream& stream) { return vxReadCurrency(stream).Scaled; }
  static void Write(TvxValueStream& stream, int64_t scaled) { vxWriteCurrency(stream, Currency::FromScaled(scaled)); }
};

struct TvxDateTimeValueTraits {
  static constexpr const char* Name = "TvxDateTimeValueType";
  using Value = TDateTime;
  static constexpr TVarType Code = varDate;
  static Variant ToVariant(TDateTime d) { return VarFromDateTime(d); }
  static TDateTime FromVariant(const Variant& v) { return v.AsDateTime(); }
  static TDateTime Read(TvxValueStream& stream) { return vxReadDateTime(stream); }
  static void Write(TvxValueStream& stream, TDateTime d) { vxWriteDateTime(stream, d); }
  static String DefaultText(TDateTime d) {
    try {
      return VarToStr(ToVariant(d));
    } catch (const EVariantError&) {
      // When the Variant cannot become text, the date is formatted directly instead.
      return DateTimeToStr(d);
    }
  }
};

struct TvxLargeIntValueTraits
    : TvxNumberValueTraits<int64_t, long long, varInt64, &Variant::AsInt64, vxReadLargeInt, vxWriteLargeInt> {
  static constexpr const char* Name = "TvxLargeIntValueType";
};

// Streamed as the base's tagged record; read from the cell through the
// platform's check of the digits.
struct TvxFMTBcdValueTraits {
  static constexpr const char* Name = "TvxFMTBcdValueType";
  using Value = TBcd;
  static constexpr TVarType Code = varFMTBcd;
  static TBcd Load(const void* cell) { return BcdRead(cell); }
  static Variant ToVariant(const TBcd& b) { return Variant(b); }
  static TBcd FromVariant(const Variant& v) { return v.AsBcd(); }
  static String DefaultText(const TBcd& b) { return BcdToStr(b); }
  static int Order(const TBcd& x, const TBcd& y) { return BcdCompare(x, y); }
};

struct TvxSQLTimeStampValueTraits {
  static constexpr const char* Name = "TvxSQLTimeStampValueType";
  using Value = TvxSQLTimeStamp;
  static constexpr TVarType Code = varDate;
  static Variant ToVariant(const TvxSQLTimeStamp& s) {
    TDateTime date;
    TTime time;
    // An invalid date or time field gives Null instead of an exception.
    if (!TryEncodeDate(s.Year, s.Month, s.Day, date) ||
        !TryEncodeTime(s.Hour, s.Minute, s.Second, int(s.Fractions), time))
      return Null();
    // Before the epoch the time part is subtracted; for example, date -1 with time 0.25 becomes
    // -1.25.
    return VarFromDateTime(date >= 0 ? date + time : date - time);
  }
  static TvxSQLTimeStamp FromVariant(const Variant& v) {
    uint16_t year, month, day, hour, minute, second, msec;
    // The milliseconds are stored in Fractions, which ToVariant passes back to TryEncodeTime as
    // milliseconds.
    DecodeDateTime(VarToDateTime(v), year, month, day, hour, minute, second, msec);
    return TvxSQLTimeStamp{int16_t(year), month, day, hour, minute, second, msec};
  }
  static int Order(const TvxSQLTimeStamp& x, const TvxSQLTimeStamp& y) {
    // Fields are compared from Year down to Second by difference, so months 3 and 11 give -8; only
    // Fractions is reduced to its sign.
    if (x.Year != y.Year) return x.Year - y.Year;
    if (x.Month != y.Month) return x.Month - y.Month;
    if (x.Day != y.Day) return x.Day - y.Day;
    if (x.Hour != y.Hour) return x.Hour - y.Hour;
    if (x.Minute != y.Minute) return x.Minute - y.Minute;
    if (x.Second != y.Second) return x.Second - y.Second;
    return Sign(x.Fractions, y.Fractions);
  }
};

struct TvxVariantValueTraits {
  static constexpr const char* Name = "TvxVariantValueType";
  using Value = Variant;
  // The Variant is kept on the heap as it is, Null included; without NullFrees a Null Variant
  // stays allocated.
  static constexpr bool OnHeap = true;
  static constexpr TVarType Code = varVariant;
  static Variant ToVariant(const Variant& v) { return v; }
  static Variant FromVariant(const Variant& v) { return v; }
  static int Order(const Variant& x, const Variant& y) { return vxCompareVariants(x, y); }
};

// The explicit instantiations compile each member here, which lets the template's definitions stay
// in this file.
template class TvxValueTypeOf<TvxStringValueTraits>;
template class TvxValueTypeOf<TvxWideStringValueTraits>;
template class TvxValueTypeOf<TvxSmallintValueTraits>;
template class TvxValueTypeOf<TvxIntegerValueTraits>;
template class TvxValueTypeOf<TvxWordValueTraits>;
template class TvxValueTypeOf<TvxBooleanValueTraits>;
template class TvxValueTypeOf<TvxFloatValueTraits>;
template class TvxValueTypeOf<TvxCurrencyValueTraits>;
template class TvxValueTypeOf<TvxDateTimeValueTraits>;
template class TvxValueTypeOf<TvxLargeIntValueTraits>;
template class TvxValueTypeOf<TvxFMTBcdValueTraits>;
template class TvxValueTypeOf<TvxSQLTimeStampValueTraits>;
template class TvxValueTypeOf<TvxVariantValueTraits>;

// --- Object references -----------------------------------------------------------------

TvxValueTypeClass TvxObjectValueType::ValueType() {
  static const TvxObjectValueType type;
  return &type;
}

// The cell owns the object and deletes it when the cell is released.
void TvxObjectValueType::ReleaseCell(void* cell) const { FreeHeapValue<TObject>(cell); }

Variant TvxObjectValueType::CellToVariant(const void* cell) const {
  // The object's address, given as a 64-bit integer Variant.
  return Variant(static_cast<long long>(reinterpret_cast<intptr_t>(Load<TObject*>(cell))));
}

void TvxObjectValueType::VariantToCell(void*, const Variant&) const {
  // Object cells cannot be set from a Variant; this always throws.
  throw EVariantError("Invalid variant type conversion");
}

// Object references are not streamed; reading leaves the cell as it was.
void TvxObjectValueType::ReadCell(void*, TvxValueStream&) const {}

void TvxObjectValueType::WriteCell(const void*, TvxValueStream&) const {}

int TvxObjectValueType::OrderValues(const void* a, const void* b) const {
  // Ordered by address only.
  return Sign(reinterpret_cast<uintptr_t>(Load<TObject*>(a)), reinterpret_cast<uintptr_t>(Load<TObject*>(b)));
}

// --- The list of value types -----------------------------------------------------------

void TvxValueTypeClassList::Register(TvxValueTypeClass type) {
  // A type that is already registered is not added again.
  if (std::find(items_.begin(), items_.end(), type) == items_.end()) items_.push_back(type);
}

// Removes every occurrence of the type.
void TvxValueTypeClassList::Unregister(TvxValueTypeClass type) { std::erase(items_, type); }

namespace {

std::unique_ptr<TvxValueTypeClassList>& ClassList() {
  // Created lazily by vxValueTypeClasses and destroyed by the last finalize; the next call creates
  // a new, empty list.
  static std::unique_ptr<TvxValueTypeClassList> list;
  return list;
}

int startCount = 0;

// In the order of registration.
const std::vector<TvxValueTypeClass>& KnownTypes() {
  // Built on the first call; each entry is the address of a class's single static instance.
  static const std::vector<TvxValueTypeClass> types = {
      TvxStringValueType::ValueType(),   TvxWideStringValueType::ValueType(),   TvxSmallintValueType::ValueType(),
      TvxIntegerValueType::ValueType(),  TvxWordValueType::ValueType(),         TvxBooleanValueType::ValueType(),
      TvxFloatValueType::ValueType(),    TvxCurrencyValueType::ValueType(),     TvxDateTimeValueType::ValueType(),
      TvxLargeIntValueType::ValueType(), TvxFMTBcdValueType::ValueType(),       TvxSQLTimeStampValueType::ValueType(),
      TvxVariantValueType::ValueType(),  TvxObjectValueType::ValueType(),
  };
  return types;
}

}  // namespace

TvxValueTypeClassList& vxValueTypeClasses() {
  auto& list = ClassList();
  if (!list) list = std::make_unique<TvxValueTypeClassList>();
  return *list;
}

void vxDataStorageInitialize() {
  // Only the first call registers; later calls only raise the count.
  if (startCount++ > 0) return;
  for (TvxValueTypeClass type : KnownTypes()) vxValueTypeClasses().Register(type);
}

void vxDataStorageFinalize() {
  // A finalize with no start left does nothing, and only the call that brings the count to zero
  // unregisters.
  if (startCount == 0 || --startCount > 0) return;
  const auto& types = KnownTypes();
  // Types are removed in the reverse of their registration order.
  for (auto type = types.rbegin(); type != types.rend(); ++type) vxValueTypeClasses().Unregister(*type);
  // The list itself is destroyed, so vxValueTypeClasses must create it again before any later use.
  ClassList().reset();
}
