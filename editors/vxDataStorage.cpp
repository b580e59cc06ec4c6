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
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Cells that own a heap value through a pointer.
template <typename T>
T* HeapValue(const void* cell) {
  return Load<T*>(cell);
}

template <typename T>
T& EnsureHeapValue(void* cell) {
  if (T* p = HeapValue<T>(cell)) return *p;
  auto p = std::make_unique<T>();
  Store<T*>(cell, p.get());
  return *p.release();
}

template <typename T>
void FreeHeapValue(void* cell) {
  std::unique_ptr<T> owned(HeapValue<T>(cell));
  Store<T*>(cell, nullptr);
}

// Null values sort first; two nulls are equal.
template <typename T, typename Compare>
int OrderHeapValues(const void* a, const void* b, Compare compare) {
  if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? -1 : 1);
  return compare(*static_cast<const T*>(a), *static_cast<const T*>(b));
}

String ReadText(TvxValueStream& stream) {
  if (stream.WideText()) return WideToAnsi(vxReadWideString(stream));
  return vdDecodeAnsiString(vxReadAnsiString(stream), 0);
}

void WriteText(TvxValueStream& stream, const String& s) {
  if (stream.WideText()) return vxWriteWideString(stream, AnsiToWide(s));
  vxWriteAnsiString(stream, vdEncodeAnsiString(s, 0));
}

}  // namespace

// --- TvxValueType ----------------------------------------------------------------------

TvxValueTypeClass TvxValueType::ValueType() {
  static const TvxValueType type;
  return &type;
}

int TvxValueType::CompareCells(const void* a, const void* b) const {
  return OrderValues(ResolveValueAddress(a), ResolveValueAddress(b));
}

void TvxValueType::ReleaseCell(void*) const {}

Variant TvxValueType::CellToVariant(const void*) const { return Null(); }

String TvxValueType::CellDefaultText(const void* cell) const {
  try {
    return VarToStr(CellToVariant(cell));
  } catch (const EVariantError&) {
    return String();
  }
}

void TvxValueType::VariantToCell(void*, const Variant&) const {}

void TvxValueType::ReadCell(void* cell, TvxValueStream& stream) const { VariantToCell(cell, vxReadVariant(stream)); }

void TvxValueType::WriteCell(const void* cell, TvxValueStream& stream) const {
  vxWriteVariant(stream, CellToVariant(cell));
}

int TvxValueType::OrderValues(const void* a, const void* b) const {
  return vxCompareVariants(ValueToVariant(a), ValueToVariant(b));
}

Variant TvxValueType::ValueToVariant(const void* value) const { return CellToVariant(value); }

String TvxValueType::TypeCaption() const {
  String caption = ClassName();
  if (caption.compare(0, 3, "Tvx") == 0) caption.erase(0, 3);
  const size_t at = caption.find("ValueType");
  if (at != String::npos) caption.erase(at, 9);
  return caption;
}

bool TvxValueType::AcceptsVariant(Variant& v) const {
  if (VarIsNull(v) || VariantTypeCode() == varVariant) return true;
  try {
    v = VarAsType(v, VariantTypeCode());
    return true;
  } catch (const EVariantError&) {
    return false;
  }
}

void TvxValueType::ReleaseTextCell(void* textCell) const { FreeHeapValue<String>(textCell); }

String TvxValueType::TextCellToString(const void* textCell) const {
  const String* s = HeapValue<String>(textCell);
  return s ? *s : String();
}

void TvxValueType::StringToTextCell(void* textCell, const String& s) const { EnsureHeapValue<String>(textCell) = s; }

void TvxValueType::ReadTextCell(void* textCell, TvxValueStream& stream) const {
  StringToTextCell(textCell, ReadText(stream));
}

void TvxValueType::WriteTextCell(const void* textCell, TvxValueStream& stream) const {
  WriteText(stream, TextCellToString(textCell));
}

// --- Strings ---------------------------------------------------------------------------

TvxValueTypeClass TvxStringValueType::ValueType() {
  static const TvxStringValueType type;
  return &type;
}

void TvxStringValueType::ReleaseCell(void* cell) const { FreeHeapValue<String>(cell); }

Variant TvxStringValueType::CellToVariant(const void* cell) const {
  const String* s = HeapValue<String>(cell);
  return s ? Variant(*s) : Null();
}

void TvxStringValueType::VariantToCell(void* cell, const Variant& v) const {
  EnsureHeapValue<String>(cell) = vdVariantToAnsiString(v);
}

void TvxStringValueType::ReadCell(void* cell, TvxValueStream& stream) const {
  EnsureHeapValue<String>(cell) = ReadText(stream);
}

void TvxStringValueType::WriteCell(const void* cell, TvxValueStream& stream) const {
  const String* s = HeapValue<String>(cell);
  WriteText(stream, s ? *s : String());
}

int TvxStringValueType::OrderValues(const void* a, const void* b) const {
  return OrderHeapValues<String>(a, b, [](const String& x, const String& y) { return Sign(x.compare(y), 0); });
}

Variant TvxStringValueType::ValueToVariant(const void* value) const {
  const void* cell = value;
  return CellToVariant(&cell);
}

const void* TvxStringValueType::ResolveValueAddress(const void* cell) const { return Load<const void*>(cell); }

TvxValueTypeClass TvxWideStringValueType::ValueType() {
  static const TvxWideStringValueType type;
  return &type;
}

void TvxWideStringValueType::ReleaseCell(void* cell) const { FreeHeapValue<WideString>(cell); }

Variant TvxWideStringValueType::CellToVariant(const void* cell) const {
  const WideString* s = HeapValue<WideString>(cell);
  return s ? Variant(*s) : Null();
}

void TvxWideStringValueType::VariantToCell(void* cell, const Variant& v) const {
  if (VarIsNull(v)) return FreeHeapValue<WideString>(cell);
  EnsureHeapValue<WideString>(cell) = VarToWideStr(v);
}

void TvxWideStringValueType::ReadCell(void* cell, TvxValueStream& stream) const {
  EnsureHeapValue<WideString>(cell) = vxReadWideString(stream);
}

// The text itself, not its ANSI form: characters outside the code page
// would come back as '?'.
void TvxWideStringValueType::WriteCell(const void* cell, TvxValueStream& stream) const {
  const WideString* s = HeapValue<WideString>(cell);
  vxWriteWideString(stream, s ? *s : WideString());
}

int TvxWideStringValueType::OrderValues(const void* a, const void* b) const {
  return OrderHeapValues<WideString>(a, b,
                                     [](const WideString& x, const WideString& y) { return Sign(x.compare(y), 0); });
}

// --- Fixed-size numbers ----------------------------------------------------------------

TvxValueTypeClass TvxSmallintValueType::ValueType() {
  static const TvxSmallintValueType type;
  return &type;
}

Variant TvxSmallintValueType::CellToVariant(const void* cell) const { return Variant(Load<short>(cell)); }

void TvxSmallintValueType::VariantToCell(void* cell, const Variant& v) const { Store(cell, v.AsSmallint()); }

void TvxSmallintValueType::ReadCell(void* cell, TvxValueStream& stream) const { Store(cell, vxReadSmallInt(stream)); }

void TvxSmallintValueType::WriteCell(const void* cell, TvxValueStream& stream) const {
  vxWriteSmallInt(stream, Load<int16_t>(cell));
}

int TvxSmallintValueType::OrderValues(const void* a, const void* b) const {
  return Load<int16_t>(a) - Load<int16_t>(b);
}

TvxValueTypeClass TvxIntegerValueType::ValueType() {
  static const TvxIntegerValueType type;
  return &type;
}

Variant TvxIntegerValueType::CellToVariant(const void* cell) const { return Variant(int(Load<int32_t>(cell))); }

void TvxIntegerValueType::VariantToCell(void* cell, const Variant& v) const { Store(cell, v.AsInteger()); }

void TvxIntegerValueType::ReadCell(void* cell, TvxValueStream& stream) const { Store(cell, vxReadInteger(stream)); }

void TvxIntegerValueType::WriteCell(const void* cell, TvxValueStream& stream) const {
  vxWriteInteger(stream, Load<int32_t>(cell));
}

int TvxIntegerValueType::OrderValues(const void* a, const void* b) const {
  return Sign(Load<int32_t>(a), Load<int32_t>(b));
}

TvxValueTypeClass TvxWordValueType::ValueType() {
  static const TvxWordValueType type;
  return &type;
}

Variant TvxWordValueType::CellToVariant(const void* cell) const { return Variant(Load<unsigned short>(cell)); }

void TvxWordValueType::VariantToCell(void* cell, const Variant& v) const { Store(cell, v.AsWord()); }

void TvxWordValueType::ReadCell(void* cell, TvxValueStream& stream) const { Store(cell, vxReadWord(stream)); }

void TvxWordValueType::WriteCell(const void* cell, TvxValueStream& stream) const {
  vxWriteWord(stream, Load<uint16_t>(cell));
}

int TvxWordValueType::OrderValues(const void* a, const void* b) const {
  return Load<uint16_t>(a) - Load<uint16_t>(b);
}

TvxValueTypeClass TvxBooleanValueType::ValueType() {
  static const TvxBooleanValueType type;
  return &type;
}

Variant TvxBooleanValueType::CellToVariant(const void* cell) const { return Variant(Load<uint8_t>(cell) != 0); }

String TvxBooleanValueType::CellDefaultText(const void* cell) const {
  return Load<uint8_t>(cell) != 0 ? "True" : "False";
}

void TvxBooleanValueType::VariantToCell(void* cell, const Variant& v) const {
  Store(cell, uint8_t(v.AsBoolean() ? 1 : 0));
}

void TvxBooleanValueType::ReadCell(void* cell, TvxValueStream& stream) const {
  Store(cell, uint8_t(vxReadByte(stream) ? 1 : 0));
}

void TvxBooleanValueType::WriteCell(const void* cell, TvxValueStream& stream) const {
  vxWriteByte(stream, Load<uint8_t>(cell) != 0);
}

int TvxBooleanValueType::OrderValues(const void* a, const void* b) const {
  return Load<uint8_t>(a) - Load<uint8_t>(b);
}

TvxValueTypeClass TvxFloatValueType::ValueType() {
  static const TvxFloatValueType type;
  return &type;
}

Variant TvxFloatValueType::CellToVariant(const void* cell) const { return Variant(Load<double>(cell)); }

void TvxFloatValueType::VariantToCell(void* cell, const Variant& v) const { Store(cell, v.AsDouble()); }

void TvxFloatValueType::ReadCell(void* cell, TvxValueStream& stream) const { Store(cell, vxReadExtended(stream)); }

void TvxFloatValueType::WriteCell(const void* cell, TvxValueStream& stream) const {
  vxWriteExtended(stream, Load<double>(cell));
}

// An unordered pair (a NaN) counts as equal.
int TvxFloatValueType::OrderValues(const void* a, const void* b) const {
  return Sign(Load<double>(a), Load<double>(b));
}

TvxValueTypeClass TvxCurrencyValueType::ValueType() {
  static const TvxCurrencyValueType type;
  return &type;
}

Variant TvxCurrencyValueType::CellToVariant(const void* cell) const {
  return Variant(Currency::FromScaled(Load<int64_t>(cell)));
}

void TvxCurrencyValueType::VariantToCell(void* cell, const Variant& v) const { Store(cell, v.AsCurrency().Scaled); }

void TvxCurrencyValueType::ReadCell(void* cell, TvxValueStream& stream) const {
  Store(cell, vxReadCurrency(stream).Scaled);
}

void TvxCurrencyValueType::WriteCell(const void* cell, TvxValueStream& stream) const {
  vxWriteCurrency(stream, Currency::FromScaled(Load<int64_t>(cell)));
}

int TvxCurrencyValueType::OrderValues(const void* a, const void* b) const {
  return Sign(Load<int64_t>(a), Load<int64_t>(b));
}

TvxValueTypeClass TvxDateTimeValueType::ValueType() {
  static const TvxDateTimeValueType type;
  return &type;
}

Variant TvxDateTimeValueType::CellToVariant(const void* cell) const {
  return VarFromDateTime(Load<TDateTime>(cell));
}

String TvxDateTimeValueType::CellDefaultText(const void* cell) const {
  try {
    return VarToStr(CellToVariant(cell));
  } catch (const EVariantError&) {
    return DateTimeToStr(Load<TDateTime>(cell));
  }
}

void TvxDateTimeValueType::VariantToCell(void* cell, const Variant& v) const { Store(cell, v.AsDateTime()); }

void TvxDateTimeValueType::ReadCell(void* cell, TvxValueStream& stream) const {
  Store(cell, vxReadDateTime(stream));
}

void TvxDateTimeValueType::WriteCell(const void* cell, TvxValueStream& stream) const {
  vxWriteDateTime(stream, Load<TDateTime>(cell));
}

int TvxDateTimeValueType::OrderValues(const void* a, const void* b) const {
  return Sign(Load<TDateTime>(a), Load<TDateTime>(b));
}

TvxValueTypeClass TvxLargeIntValueType::ValueType() {
  static const TvxLargeIntValueType type;
  return &type;
}

Variant TvxLargeIntValueType::CellToVariant(const void* cell) const {
  return Variant(static_cast<long long>(Load<int64_t>(cell)));
}

void TvxLargeIntValueType::VariantToCell(void* cell, const Variant& v) const { Store(cell, v.AsInt64()); }

void TvxLargeIntValueType::ReadCell(void* cell, TvxValueStream& stream) const { Store(cell, vxReadLargeInt(stream)); }

void TvxLargeIntValueType::WriteCell(const void* cell, TvxValueStream& stream) const {
  vxWriteLargeInt(stream, Load<int64_t>(cell));
}

int TvxLargeIntValueType::OrderValues(const void* a, const void* b) const {
  return Sign(Load<int64_t>(a), Load<int64_t>(b));
}

// --- BCD numbers -----------------------------------------------------------------------

TvxValueTypeClass TvxFMTBcdValueType::ValueType() {
  static const TvxFMTBcdValueType type;
  return &type;
}

Variant TvxFMTBcdValueType::CellToVariant(const void* cell) const { return Variant(BcdRead(cell)); }

String TvxFMTBcdValueType::CellDefaultText(const void* cell) const { return BcdToStr(BcdRead(cell)); }

void TvxFMTBcdValueType::VariantToCell(void* cell, const Variant& v) const { Store(cell, v.AsBcd()); }

int TvxFMTBcdValueType::OrderValues(const void* a, const void* b) const {
  return BcdCompare(BcdRead(a), BcdRead(b));
}

// --- SQL time stamps -------------------------------------------------------------------

TvxValueTypeClass TvxSQLTimeStampValueType::ValueType() {
  static const TvxSQLTimeStampValueType type;
  return &type;
}

Variant TvxSQLTimeStampValueType::CellToVariant(const void* cell) const {
  const auto s = Load<TvxSQLTimeStamp>(cell);
  TDateTime date;
  TTime time;
  if (!TryEncodeDate(s.Year, s.Month, s.Day, date) ||
      !TryEncodeTime(s.Hour, s.Minute, s.Second, int(s.Fractions), time))
    return Null();
  return VarFromDateTime(date >= 0 ? date + time : date - time);
}

void TvxSQLTimeStampValueType::VariantToCell(void* cell, const Variant& v) const {
  uint16_t year, month, day, hour, minute, second, msec;
  DecodeDateTime(VarToDateTime(v), year, month, day, hour, minute, second, msec);
  Store(cell, TvxSQLTimeStamp{int16_t(year), month, day, hour, minute, second, msec});
}

int TvxSQLTimeStampValueType::OrderValues(const void* a, const void* b) const {
  const auto x = Load<TvxSQLTimeStamp>(a);
  const auto y = Load<TvxSQLTimeStamp>(b);
  if (x.Year != y.Year) return x.Year - y.Year;
  if (x.Month != y.Month) return x.Month - y.Month;
  if (x.Day != y.Day) return x.Day - y.Day;
  if (x.Hour != y.Hour) return x.Hour - y.Hour;
  if (x.Minute != y.Minute) return x.Minute - y.Minute;
  if (x.Second != y.Second) return x.Second - y.Second;
  return Sign(x.Fractions, y.Fractions);
}

// --- Variants --------------------------------------------------------------------------

TvxValueTypeClass TvxVariantValueType::ValueType() {
  static const TvxVariantValueType type;
  return &type;
}

void TvxVariantValueType::ReleaseCell(void* cell) const { FreeHeapValue<Variant>(cell); }

Variant TvxVariantValueType::CellToVariant(const void* cell) const {
  const Variant* v = HeapValue<Variant>(cell);
  return v ? *v : Null();
}

void TvxVariantValueType::VariantToCell(void* cell, const Variant& v) const { EnsureHeapValue<Variant>(cell) = v; }

int TvxVariantValueType::OrderValues(const void* a, const void* b) const {
  return OrderHeapValues<Variant>(a, b, vxCompareVariants);
}

Variant TvxVariantValueType::ValueToVariant(const void* value) const {
  const void* cell = value;
  return CellToVariant(&cell);
}

const void* TvxVariantValueType::ResolveValueAddress(const void* cell) const { return Load<const void*>(cell); }

// --- Object references -----------------------------------------------------------------

TvxValueTypeClass TvxObjectValueType::ValueType() {
  static const TvxObjectValueType type;
  return &type;
}

void TvxObjectValueType::ReleaseCell(void* cell) const { FreeHeapValue<TObject>(cell); }

Variant TvxObjectValueType::CellToVariant(const void* cell) const {
  return Variant(static_cast<long long>(reinterpret_cast<intptr_t>(Load<TObject*>(cell))));
}

void TvxObjectValueType::VariantToCell(void*, const Variant&) const {
  throw EVariantError("Invalid variant type conversion");
}

void TvxObjectValueType::ReadCell(void*, TvxValueStream&) const {}

void TvxObjectValueType::WriteCell(const void*, TvxValueStream&) const {}

int TvxObjectValueType::OrderValues(const void* a, const void* b) const {
  return Sign(reinterpret_cast<uintptr_t>(Load<TObject*>(a)), reinterpret_cast<uintptr_t>(Load<TObject*>(b)));
}

// --- The list of value types -----------------------------------------------------------

void TvxValueTypeClassList::Register(TvxValueTypeClass type) {
  if (std::find(items_.begin(), items_.end(), type) == items_.end()) items_.push_back(type);
}

void TvxValueTypeClassList::Unregister(TvxValueTypeClass type) { std::erase(items_, type); }

namespace {

std::unique_ptr<TvxValueTypeClassList>& ClassList() {
  static std::unique_ptr<TvxValueTypeClassList> list;
  return list;
}

int startCount = 0;

// In the order of registration.
const std::vector<TvxValueTypeClass>& KnownTypes() {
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
  if (startCount++ > 0) return;
  for (TvxValueTypeClass type : KnownTypes()) vxValueTypeClasses().Register(type);
}

void vxDataStorageFinalize() {
  if (startCount == 0 || --startCount > 0) return;
  const auto& types = KnownTypes();
  for (auto type = types.rbegin(); type != types.rend(); ++type) vxValueTypeClasses().Unregister(*type);
  ClassList().reset();
}
