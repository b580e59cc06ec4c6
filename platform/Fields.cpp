/*
 * Implements the field objects that read and write one column of a data set's current record, with
 * conversions between that column's native form and strings, integers, floats, currency, dates,
 * booleans and variants. The base TField keeps the name, kind, data set link and lookup link. Its
 * typed accessors report an access error unless a subclass overrides them or derives them from
 * another accessor. Each subclass reads its native bytes through GetData or ReadNative and writes
 * through SetData, which first checks the data set state in CheckWritable. Changing the name,
 * kind, size or data set requires the data set to be inactive. CreateFieldOfType maps a type code
 * to a subclass, and TFields is the list of fields searched by index or name.
 */
#include "Fields.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "DataSets.h"

// --- Field types ------------------------------------------------------------------

const char* FieldTypeName(TFieldType type) {
  // Indexed by the type code itself, so the order of these names must match the order of
  // TFieldType. A code past the end yields "Unknown".
  static const char* const names[] = {
      "Unknown",   "String",     "SmallInt",    "Integer",  "Word",       "Boolean",   "Float",
      "Currency",  "BCD",        "Date",        "Time",     "DateTime",   "Bytes",     "VarBytes",
      "AutoInc",   "Blob",       "Memo",        "Graphic",  "FmtMemo",    "ParadoxOle", "DBaseOle",
      "TypedBinary", "Cursor",   "FixedChar",   "WideString", "Largeint", "ADT",       "Array",
      "Reference", "DataSet",    "OraBlob",     "OraClob",  "Variant",    "Interface", "IDispatch",
      "Guid"};
  return type < std::size(names) ? names[type] : "Unknown";
}


// The owner and, for string and memo fields, the exact type are handed to the new field. Types
// without a class here give nullptr.
TField* CreateFieldOfType(TFieldType type, TComponent* owner) {
  switch (type) {
    case ftString:
    case ftFixedChar: return new TStringField(owner, type);
    case ftSmallint: return new TSmallintField(owner);
    case ftInteger: return new TIntegerField(owner);
    case ftWord: return new TWordField(owner);
    case ftAutoInc: return new TAutoIncField(owner);
    case ftLargeint: return new TLargeintField(owner);
    case ftBoolean: return new TBooleanField(owner);
    case ftFloat: return new TFloatField(owner);
    case ftCurrency: return new TCurrencyField(owner);
    case ftBCD: return new TBCDField(owner);
    case ftDate: return new TDateField(owner);
    case ftTime: return new TTimeField(owner);
    case ftDateTime: return new TDateTimeField(owner);
    case ftBlob: return new TBlobField(owner);
    case ftMemo:
    case ftFmtMemo: return new TMemoField(owner, type);
    case ftGraphic: return new TGraphicField(owner);
    default: return nullptr;
  }
}

namespace {

// Date and time fields keep a native form of their own; callers see TDateTime.
bool NeedsConversion(TFieldType type) { return type == ftDate || type == ftTime || type == ftDateTime; }

// The nearest integer, halves to even, as every numeric conversion rounds.
bool RoundToInt64(double value, int64_t& result) {
  if (!std::isfinite(value)) return false;
  // Example, under the default rounding mode: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2.
  double rounded = std::nearbyint(value);
  // 2^63 itself is out of range; every double below it converts exactly.
  if (rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0) return false;
  result = int64_t(rounded);
  return true;
}

}  // namespace

// --- TField ---------------------------------------------------------------------------

TField::TField(TComponent* owner, TFieldType dataType) : TComponent(owner), dataType_(dataType) {}

TField::~TField() {
  // Unlinks the field from its data set so the set holds no pointer to a destroyed field.
  if (dataSet_) dataSet_->RemoveField(this);
}

// Order matters here. Both data sets must be inactive, the name must be free in the new set, and
// only then does the field leave the old set and join the new one.
void TField::SetDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_) return;
  CheckInactive();
  if (dataSet) {
    dataSet->CheckInactive();
    if (!fieldName_.empty() && dataSet->FindField(fieldName_))
      DatabaseErrorFmt("Duplicate field name '%s'", {fieldName_}, dataSet);
  }
  if (dataSet_) dataSet_->RemoveField(this);
  dataSet_ = dataSet;
  if (dataSet_) dataSet_->AddField(this);
}

void TField::SetFieldName(const String& name) {
  CheckInactive();
  if (dataSet_) {
    TField* other = dataSet_->FindField(name);
    // Finding the field itself is allowed, so renaming a field to its own name succeeds.
    if (other && other != this) DatabaseErrorFmt("Duplicate field name '%s'", {name}, dataSet_);
  }
  fieldName_ = name;
}

void TField::SetFieldKind(TFieldKind kind) {
  CheckInactive();
  fieldKind_ = kind;
}

void TField::SetSize(int size) {
  CheckInactive();
  // The base field takes only size 0; TStringField overrides this with its own range.
  if (size != 0) DatabaseError("Invalid field size", dataSet_);
  size_ = size;
}

bool TField::CanModify() const {
  // Only plain data fields of a modifiable data set can change. Calculated and lookup fields never
  // can.
  return !readOnly_ && fieldKind_ == fkData && dataSet_ && dataSet_->CanModify();
}

void TField::SetLookupDataSet(TDataSet* dataSet) {
  CheckInactive();
  // Free notification makes Notification clear lookupDataSet_ when that data set is destroyed, so
  // no dangling pointer remains.
  if (lookupDataSet_) RemoveFreeNotification(lookupDataSet_);
  lookupDataSet_ = dataSet;
  if (lookupDataSet_) FreeNotification(lookupDataSet_);
}

void TField::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == lookupDataSet_) lookupDataSet_ = nullptr;
}

void TField::CheckInactive() const {
  if (dataSet_) dataSet_->CheckInactive();
}

void TField::NoDataSetError() const { DatabaseErrorFmt("Field '%s' has no dataset", {fieldName_}); }

// Data fields take values while a record is edited or inserted, and in the
// states in which a data set fills a key or filter buffer; calculated and
// lookup fields only while their values are being calculated.
void TField::CheckWritable() const {
  // Reads dataSet_ without a null test, so callers must have checked for a data set first.
  TDataSetState state = dataSet_->State();
  if (fieldKind_ != fkData) {
    if (state != dsCalcFields) DatabaseError("Dataset not in edit or insert mode", dataSet_);
    return;
  }
  if (state != dsEdit && state != dsInsert && state != dsSetKey && state != dsFilter && state != dsNewValue)
    DatabaseError("Dataset not in edit or insert mode", dataSet_);
  // A read-only field can still take key and filter values, since those do not change the record.
  if (readOnly_ && state != dsSetKey && state != dsFilter)
    DatabaseErrorFmt("Field '%s' cannot be modified", {fieldName_}, dataSet_);
}

bool TField::GetData(void* buffer, bool nativeFormat) const {
  // Conversion applies only when a buffer is given and the caller asked for the converted form. A
  // null buffer just asks whether a value is present, as IsNull does.
  if (buffer && !nativeFormat && NeedsConversion(dataType_)) return GetConvertedData(buffer);
  return CheckedDataSet().GetFieldData(this, buffer);
}

bool TField::GetConvertedData(void* buffer) const {
  TDataSet& dataSet = CheckedDataSet();
  // The native value is read into an 8-byte aligned scratch buffer and converted into the caller's
  // buffer only when present.
  alignas(8) uint8_t native[8];
  if (!dataSet.GetFieldData(this, native)) return false;
  dataSet.DataConvert(this, native, buffer, false);
  return true;
}

void TField::SetData(const void* buffer, bool nativeFormat) {
  // CheckedDataSet comes first because CheckWritable dereferences dataSet_.
  TDataSet& dataSet = CheckedDataSet();
  CheckWritable();
  if (buffer && !nativeFormat && NeedsConversion(dataType_)) {
    alignas(8) uint8_t native[8];
    dataSet.DataConvert(this, buffer, native, true);
    dataSet.SetFieldData(this, native);
    return;
  }
  dataSet.SetFieldData(this, buffer);
}

// A null buffer makes GetData report presence without copying any bytes.
bool TField::IsNull() const { return !GetData(nullptr); }

// Writing a null buffer marks the field empty, going through the same state checks as any write.
void TField::Clear() { SetData(nullptr); }

// The base accessors throughout this section have no conversion of their own and report an access
// error naming the requested type.
String TField::AsString() const { AccessError("String"); }
void TField::SetAsString(const String&) { AccessError("String"); }
int32_t TField::AsInteger() const { AccessError("Integer"); }
void TField::SetAsInteger(int32_t) { AccessError("Integer"); }
int64_t TField::AsLargeInt() const { return AsInteger(); }

void TField::SetAsLargeInt(int64_t value) {
  // Example: 3000000000 is outside the int32 range and is reported with the bounds -2147483648 to
  // 2147483647 before SetAsInteger is reached.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    RangeError(IntToStr(value), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  SetAsInteger(int32_t(value));
}

double TField::AsFloat() const { AccessError("Float"); }
void TField::SetAsFloat(double) { AccessError("Float"); }

Currency TField::AsCurrency() const {
  // Derived from AsFloat, so a field that reads floats gets currency for free. Values the currency
  // type cannot hold are reported as a conversion error.
  double value = AsFloat();
  Currency result;
  if (!TryFloatToCurr(value, result)) ConvertError("currency value", FloatToStr(value));
  return result;
}

void TField::SetAsCurrency(Currency value) { SetAsFloat(value.ToDouble()); }
TDateTime TField::AsDateTime() const { AccessError("DateTime"); }
void TField::SetAsDateTime(TDateTime) { AccessError("DateTime"); }
bool TField::AsBoolean() const { AccessError("Boolean"); }
void TField::SetAsBoolean(bool) { AccessError("Boolean"); }
Variant TField::Value() const { AccessError("Variant"); }

void TField::SetValue(const Variant& value) {
  // Null or empty clears the field. Strings go through SetAsString so the field parses them by its
  // own rules; other variants go to the type-specific SetVarValue.
  if (VarIsNull(value) || VarIsEmpty(value))
    Clear();
  else if (VarIsStr(value))
    SetAsString(value.AsString());
  else
    SetVarValue(value);
}

void TField::SetVarValue(const Variant&) { AccessError("Variant"); }

void TField::AccessError(const char* typeName) const {
  DatabaseErrorFmt("Cannot access field '%s' as type %s", {fieldName_, typeName}, dataSet_);
}

void TField::ConvertError(const char* what, std::string_view text) const {
  throw EConvertError("'%s' is not a valid %s for field '%s'", {text, what, fieldName_});
}

void TField::RangeError(const String& value, int64_t min, int64_t max) const {
  DatabaseErrorFmt("%s is not a valid value for field '%s'. The allowed range is %d to %d",
                   {value, fieldName_, (long long)min, (long long)max}, dataSet_);
}

// --- TStringField -----------------------------------------------------------------------

namespace {

bool TextToBoolean(std::string_view text, bool& value) {
  // Matched case-insensitively after trimming, so " yes " reads as true.
  static const char* const trueTexts[] = {"T", "True", "Y", "Yes", "1"};
  static const char* const falseTexts[] = {"", "F", "False", "N", "No", "0"};
  String trimmed = Trim(text);
  for (const char* t : trueTexts)
    if (SameText(trimmed, t)) {
      value = true;
      return true;
    }
  for (const char* t : falseTexts)
    if (SameText(trimmed, t)) {
      value = false;
      return true;
    }
  return false;
}

}  // namespace

// A new string field starts with a size of 20.
TStringField::TStringField(TComponent* owner, TFieldType dataType) : TField(owner, dataType) { size_ = 20; }

void TStringField::SetSize(int size) {
  CheckInactive();
  if (size < 1 || size > MaxStringFieldSize) DatabaseError("Invalid field size", DataSet());
  size_ = size;
}

String TStringField::AsString() const {
  // Most values fit on the stack: a walk reads one per row.
  char local[256];
  String large;
  char* buffer = local;
  // Example: with a DataSize of 300 the 256-byte stack buffer is too small, so a heap string of
  // 300 bytes is used instead.
  if (size_t(DataSize()) > sizeof local) {
    large.assign(size_t(DataSize()), '\0');
    buffer = large.data();
  }
  if (!GetData(buffer)) return String();
  // The data set's bytes need not end where a terminating zero is due.
  return String(buffer, strnlen(buffer, size_t(Size())));
}

void TStringField::SetAsString(const String& text) {
  // The buffer is zero-filled to DataSize, and at most Size bytes are copied. With Size 5,
  // "abcdefg" is stored as "abcde", and shorter text is zero-padded.
  String buffer(size_t(DataSize()), '\0');
  memcpy(buffer.data(), text.data(), std::min(text.size(), size_t(Size())));
  SetData(buffer.data());
}

template <typename T, typename TryParse>
T TStringField::ParsedText(TryParse tryParse, const char* what) const {
  String text = AsString();
  T value{};
  // Blank text yields T{} (zero) instead of an error; only non-blank text that fails to parse is
  // reported.
  if (!Trim(text).empty() && !tryParse(text, value)) ConvertError(what, text);
  return value;
}

int32_t TStringField::AsInteger() const {
  return ParsedText<int32_t>([](const String& t, int32_t& v) { return TryStrToInt(t, v); }, "integer value");
}

void TStringField::SetAsInteger(int32_t value) { SetAsString(IntToStr(value)); }

int64_t TStringField::AsLargeInt() const {
  return ParsedText<int64_t>([](const String& t, int64_t& v) { return TryStrToInt64(t, v); }, "integer value");
}

void TStringField::SetAsLargeInt(int64_t value) { SetAsString(IntToStr(value)); }

double TStringField::AsFloat() const {
  return ParsedText<double>([](const String& t, double& v) { return TryStrToFloat(t, v); },
                            "floating point value");
}

void TStringField::SetAsFloat(double value) { SetAsString(FloatToStr(value)); }

TDateTime TStringField::AsDateTime() const {
  return ParsedText<TDateTime>([](const String& t, TDateTime& v) { return TryStrToDateTime(t, v); },
                               "date and time");
}

void TStringField::SetAsDateTime(TDateTime value) { SetAsString(DateTimeToStr(value)); }

bool TStringField::AsBoolean() const {
  String text = AsString();
  bool value;
  if (!TextToBoolean(text, value)) ConvertError("boolean value", text);
  return value;
}

void TStringField::SetAsBoolean(bool value) { SetAsString(value ? "True" : "False"); }

Variant TStringField::Value() const { return IsNull() ? Null() : Variant(AsString()); }

void TStringField::SetVarValue(const Variant& value) { SetAsString(value.AsString()); }

// --- TIntegerField ------------------------------------------------------------------------

TIntegerField::TIntegerField(TComponent* owner, TFieldType dataType) : TField(owner, dataType) {}

// The bounds follow the stored width. Smallint is -32768 to 32767, Word is 0 to 65535, and every
// other type gets the int32 range.
int64_t TIntegerField::MinValue() const {
  switch (DataType()) {
    case ftSmallint: return std::numeric_limits<int16_t>::min();
    case ftWord: return 0;
    default: return std::numeric_limits<int32_t>::min();
  }
}

int64_t TIntegerField::MaxValue() const {
  switch (DataType()) {
    case ftSmallint: return std::numeric_limits<int16_t>::max();
    case ftWord: return std::numeric_limits<uint16_t>::max();
    default: return std::numeric_limits<int32_t>::max();
  }
}

bool TIntegerField::Read(int32_t& value) const {
  // Zero is set first, so a null field reads as 0 through AsInteger.
  value = 0;
  switch (DataType()) {
    case ftSmallint: {
      // 16-bit native forms are read at their own width and widened, keeping the sign for Smallint
      // and not for Word.
      int16_t v;
      if (!ReadNative(v)) return false;
      value = v;
      return true;
    }
    case ftWord: {
      uint16_t v;
      if (!ReadNative(v)) return false;
      value = v;
      return true;
    }
    default: return ReadNative(value);
  }
}

void TIntegerField::SetAsLargeInt(int64_t value) {
  // The range is checked before narrowing. Example: 70000 into a Word field is reported with the
  // bounds 0 to 65535 and not truncated.
  if (value < MinValue() || value > MaxValue()) RangeError(IntToStr(value), MinValue(), MaxValue());
  switch (DataType()) {
    case ftSmallint: {
      int16_t v = int16_t(value);
      SetData(&v);
      break;
    }
    case ftWord: {
      uint16_t v = uint16_t(value);
      SetData(&v);
      break;
    }
    default: {
      int32_t v = int32_t(value);
      SetData(&v);
      break;
    }
  }
}

String TIntegerField::AsString() const {
  int32_t value;
  return Read(value) ? IntToStr(value) : String();
}

void TIntegerField::SetAsString(const String& text) {
  int64_t value;
  // Blank text clears the field. Parsing as int64 lets out-of-range numbers reach SetAsLargeInt
  // and its range error rather than failing as unparsable.
  if (Trim(text).empty())
    Clear();
  else if (TryStrToInt64(text, value))
    SetAsLargeInt(value);
  else
    ConvertError("integer value", text);
}

int32_t TIntegerField::AsInteger() const {
  int32_t value;
  Read(value);
  return value;
}

void TIntegerField::SetAsInteger(int32_t value) { SetAsLargeInt(value); }
int64_t TIntegerField::AsLargeInt() const { return AsInteger(); }
double TIntegerField::AsFloat() const { return AsInteger(); }

void TIntegerField::SetAsFloat(double value) {
  int64_t rounded;
  // Non-finite or out-of-int64 values are reported with the field's bounds. Finite values are
  // rounded first, so 2.5 is stored as 2.
  if (!RoundToInt64(value, rounded)) RangeError(FloatToStr(value), MinValue(), MaxValue());
  SetAsLargeInt(rounded);
}

Variant TIntegerField::Value() const {
  int32_t value;
  if (!Read(value)) return Null();
  switch (DataType()) {
    // The variant carries the native width, so Word values come back unsigned.
    case ftSmallint: return Variant(int16_t(value));
    case ftWord: return Variant(uint16_t(value));
    default: return Variant(value);
  }
}

void TIntegerField::SetVarValue(const Variant& value) {
  // Ordinal variants keep full int64 precision; others go through SetAsFloat and its rounding.
  if (VarIsOrdinal(value))
    SetAsLargeInt(value.AsInt64());
  else
    SetAsFloat(value.AsDouble());
}

// --- TLargeintField -------------------------------------------------------------------------

String TLargeintField::AsString() const {
  int64_t value;
  return ReadNative(value) ? IntToStr(value) : String();
}

void TLargeintField::SetAsString(const String& text) {
  int64_t value;
  if (Trim(text).empty())
    Clear();
  else if (TryStrToInt64(text, value))
    SetAsLargeInt(value);
  else
    ConvertError("integer value", text);
}

int32_t TLargeintField::AsInteger() const {
  int64_t value = AsLargeInt();
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    ConvertError("integer value", IntToStr(value));
  return int32_t(value);
}

void TLargeintField::SetAsInteger(int32_t value) { SetAsLargeInt(value); }

int64_t TLargeintField::AsLargeInt() const {
  // Zero is set first, so a null field reads as 0.
  int64_t value = 0;
  ReadNative(value);
  return value;
}

void TLargeintField::SetAsLargeInt(int64_t value) { SetData(&value); }
double TLargeintField::AsFloat() const { return double(AsLargeInt()); }

void TLargeintField::SetAsFloat(double value) {
  int64_t rounded;
  if (!RoundToInt64(value, rounded))
    RangeError(FloatToStr(value), std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
  SetAsLargeInt(rounded);
}

Variant TLargeintField::Value() const {
  int64_t value;
  return ReadNative(value) ? Variant((long long)value) : Null();
}

void TLargeintField::SetVarValue(const Variant& value) {
  if (VarIsOrdinal(value))
    SetAsLargeInt(value.AsInt64());
  else
    SetAsFloat(value.AsDouble());
}

// --- TFloatField ------------------------------------------------------------------------------

TFloatField::TFloatField(TComponent* owner, TFieldType dataType) : TField(owner, dataType) {}

String TFloatField::AsString() const {
  double value;
  return ReadNative(value) ? FloatToStr(value) : String();
}

void TFloatField::SetAsString(const String& text) {
  double value;
  if (Trim(text).empty())
    Clear();
  else if (TryStrToFloat(text, value))
    SetAsFloat(value);
  else
    ConvertError("floating point value", text);
}

int32_t TFloatField::AsInteger() const {
  double value = AsFloat();
  int64_t rounded;
  // Rounds first and then checks the range, so 2147483647.4 passes and 2147483648.0 fails.
  if (!RoundToInt64(value, rounded) || rounded < std::numeric_limits<int32_t>::min() ||
      rounded > std::numeric_limits<int32_t>::max())
    ConvertError("integer value", FloatToStr(value));
  return int32_t(rounded);
}

void TFloatField::SetAsInteger(int32_t value) { SetAsFloat(value); }

int64_t TFloatField::AsLargeInt() const {
  double value = AsFloat();
  int64_t rounded;
  if (!RoundToInt64(value, rounded)) ConvertError("integer value", FloatToStr(value));
  return rounded;
}

void TFloatField::SetAsLargeInt(int64_t value) { SetAsFloat(double(value)); }

double TFloatField::AsFloat() const {
  double value = 0;
  ReadNative(value);
  return value;
}

void TFloatField::SetAsFloat(double value) {
  // Infinity and NaN are refused before storing, so the data set only ever receives finite values.
  if (!std::isfinite(value)) ConvertError("floating point value", FloatToStr(value));
  SetData(&value);
}

Variant TFloatField::Value() const {
  double value;
  return ReadNative(value) ? Variant(value) : Null();
}

void TFloatField::SetVarValue(const Variant& value) { SetAsFloat(value.AsDouble()); }

// --- TBCDField ---------------------------------------------------------------------------------

String TBCDField::AsString() const {
  Currency value;
  return ReadNative(value) ? CurrToStr(value) : String();
}

void TBCDField::SetAsString(const String& text) {
  Currency value;
  if (Trim(text).empty())
    Clear();
  else if (TryStrToCurr(text, value))
    SetAsCurrency(value);
  else
    ConvertError("BCD value", text);
}

int32_t TBCDField::AsInteger() const {
  double value = AsFloat();
  int64_t rounded;
  if (!RoundToInt64(value, rounded) || rounded < std::numeric_limits<int32_t>::min() ||
      rounded > std::numeric_limits<int32_t>::max())
    ConvertError("integer value", CurrToStr(AsCurrency()));
  return int32_t(rounded);
}

// Multiplying in int64 keeps int32 extremes from overflowing before the value is scaled to
// currency units.
void TBCDField::SetAsInteger(int32_t value) { SetAsCurrency(Currency::FromScaled(int64_t(value) * Currency::Scale)); }
double TBCDField::AsFloat() const { return AsCurrency().ToDouble(); }

void TBCDField::SetAsFloat(double value) {
  Currency result;
  // Floats that currency cannot represent are reported as a conversion error.
  if (!TryFloatToCurr(value, result)) ConvertError("BCD value", FloatToStr(value));
  SetAsCurrency(result);
}

Currency TBCDField::AsCurrency() const {
  Currency value;
  ReadNative(value);
  return value;
}

void TBCDField::SetAsCurrency(Currency value) { SetData(&value); }

Variant TBCDField::Value() const {
  Currency value;
  return ReadNative(value) ? Variant(value) : Null();
}

void TBCDField::SetVarValue(const Variant& value) { SetAsCurrency(value.AsCurrency()); }

// --- TBooleanField ------------------------------------------------------------------------------

String TBooleanField::AsString() const {
  uint16_t value;
  // Stored as a 16-bit word; any nonzero value reads as true.
  if (!ReadNative(value)) return String();
  return value ? "True" : "False";
}

void TBooleanField::SetAsString(const String& text) {
  String trimmed = Trim(text);
  auto beginsWord = [&](std::string_view word) {
    // Accepts any prefix of the word, so "t", "TR" and "false" are taken, while "Truex" is refused
    // for being longer than the word.
    return trimmed.size() <= word.size() && SameText(trimmed, word.substr(0, trimmed.size()));
  };
  if (trimmed.empty())
    Clear();
  else if (beginsWord("True"))
    SetAsBoolean(true);
  else if (beginsWord("False"))
    SetAsBoolean(false);
  else
    ConvertError("boolean value", text);
}

bool TBooleanField::AsBoolean() const {
  uint16_t value = 0;
  ReadNative(value);
  return value != 0;
}

void TBooleanField::SetAsBoolean(bool value) {
  uint16_t native = value ? 1 : 0;
  SetData(&native);
}

Variant TBooleanField::Value() const { return IsNull() ? Null() : Variant(AsBoolean()); }

void TBooleanField::SetVarValue(const Variant& value) { SetAsBoolean(value.AsBoolean()); }

// --- TDateTimeField -------------------------------------------------------------------------------

TDateTimeField::TDateTimeField(TComponent* owner, TFieldType dataType) : TField(owner, dataType) {}

String TDateTimeField::AsString() const {
  TDateTime value;
  // Asking for the non-native form makes GetData run DataConvert from the stored form to
  // TDateTime.
  if (!GetData(&value, false)) return String();
  // The text form follows the column type, so a Date field shows no time part and a Time field no
  // date part.
  switch (DataType()) {
    case ftDate: return DateToStr(value);
    case ftTime: return TimeToStr(value);
    default: return DateTimeToStr(value);
  }
}

void TDateTimeField::SetAsString(const String& text) {
  if (Trim(text).empty()) {
    Clear();
    return;
  }
  TDateTime value;
  switch (DataType()) {
    case ftDate:
      if (!TryStrToDate(text, value)) ConvertError("date", text);
      break;
    case ftTime:
      if (!TryStrToTime(text, value)) ConvertError("time", text);
      break;
    default:
      if (!TryStrToDateTime(text, value)) ConvertError("date and time", text);
      break;
  }
  SetAsDateTime(value);
}

double TDateTimeField::AsFloat() const { return AsDateTime(); }
void TDateTimeField::SetAsFloat(double value) { SetAsDateTime(value); }

TDateTime TDateTimeField::AsDateTime() const {
  // Zero is set first, so a null field reads as 0.
  TDateTime value = 0;
  GetData(&value, false);
  return value;
}

// Passing the non-native flag makes SetData convert TDateTime to the stored form before writing.
void TDateTimeField::SetAsDateTime(TDateTime value) { SetData(&value, false); }

Variant TDateTimeField::Value() const {
  TDateTime value;
  return GetData(&value, false) ? VarFromDateTime(value) : Null();
}

void TDateTimeField::SetVarValue(const Variant& value) { SetAsDateTime(value.AsDateTime()); }

// --- TBlobField ------------------------------------------------------------------------------------

TBlobField::TBlobField(TComponent* owner, TFieldType dataType) : TField(owner, dataType) {}

std::unique_ptr<TStream> TBlobField::OpenStream(TBlobStreamMode mode) const {
  TDataSet& dataSet = CheckedDataSet();
  // Only reading skips the state check; every other mode needs a writable field.
  if (mode != bmRead) CheckWritable();
  // The data set's stream factory takes a non-const field, hence the cast in this const method.
  return dataSet.CreateBlobStream(const_cast<TBlobField*>(this), mode);
}

// An empty blob counts as null.
bool TBlobField::IsNull() const { return BlobSize() == 0; }

// A stream opened for writing empties the value at once.
void TBlobField::Clear() { OpenStream(bmWrite); }

int64_t TBlobField::BlobSize() const { return OpenStream(bmRead)->Size(); }

String TBlobField::AsString() const {
  std::unique_ptr<TStream> stream = OpenStream(bmRead);
  String value(size_t(stream->Size()), '\0');
  // Rewound before reading, so the whole value is read whatever position the stream reports.
  stream->SetPosition(0);
  stream->ReadBuffer(value.data(), int64_t(value.size()));
  return value;
}

void TBlobField::SetAsString(const String& text) {
  std::unique_ptr<TStream> stream = OpenStream(bmWrite);
  stream->WriteBuffer(text.data(), int64_t(text.size()));
}

Variant TBlobField::Value() const {
  String value = AsString();
  // An empty string is returned as Null, matching IsNull for blobs.
  return value.empty() ? Null() : Variant(value);
}

void TBlobField::SetVarValue(const Variant& value) {
  // Variant arrays are taken as raw bytes; anything else goes in by its string form.
  SetAsString(VarIsArray(value) ? VarArrayToBytes(value) : value.AsString());
}

// --- TFields ----------------------------------------------------------------------------------------

TField* TFields::Fields(int index) const {
  // Checked even in release builds, so a bad index raises EListError with the index in the
  // message.
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (%d)", {index});
  return list_[size_t(index)];
}

int TFields::IndexOf(const TField* field) const {
  for (size_t i = 0; i < list_.size(); ++i)
    if (list_[i] == field) return int(i);
  return -1;
}

TField* TFields::FindField(std::string_view name) const {
  // The comparison ignores case and the first match wins.
  for (TField* field : list_)
    if (AnsiSameText(field->FieldName(), name)) return field;
  return nullptr;
}

TField* TFields::FieldByName(std::string_view name) const {
  TField* field = FindField(name);
  // Unlike FindField, a missing name is reported as an error instead of returning null.
  if (!field) DatabaseErrorFmt("Field '%s' not found", {name}, dataSet_);
  return field;
}

void TFields::Remove(TField* field) {
  int index = IndexOf(field);
  // Removing a field that is not in the list does nothing.
  if (index >= 0) list_.erase(list_.begin() + index);
}
