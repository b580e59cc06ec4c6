// Evaluation of filter expression trees: every operator and function over
// the operand types that the parser's type rules admit, and the index-key
// ordering built on the same comparisons.
#include <cmath>
#include <compare>
#include <cstring>

#include "platform/Assert.h"
#include "platform/DateTime.h"
#include "tabledb/TomeDBExpr.h"

namespace {

// memcpy instead of a pointer cast, because values in a record buffer need not be aligned for T.
// Asserts the value holds at least sizeof(T) bytes.
template <class T>
T Load(const TExprValue& v) {
  QE_ASSERT(v.Size >= sizeof(T));
  T value;
  std::memcpy(&value, v.Data, sizeof value);
  return value;
}

template <class T>
T Load(const TExprNode* node) {
  return Load<T>(node->AsValue());
}

// Booleans are stored in the 16-bit form of a record buffer, 0 or 1, so their first byte carries
// the value.
void StoreBool(TExprNode* node, bool value) { node->Store<uint16_t>(value ? 1 : 0); }

// Always ends with a NUL byte, so AsText finds the end; empty text still gets one zero byte rather
// than freed memory.
void StoreText(TExprNode* node, std::string_view text) {
  node->SetDataSize(text.size() + 1);
  std::memcpy(node->Value(), text.data(), text.size());
  node->Value()[text.size()] = 0;
}

bool IsWholeNumber(uint8_t type) { return IsIntegerType(type) || type == ftLargeint; }

// Word is widened as unsigned, so 65535 stays 65535; integer, auto-increment and every other type
// are read as Int32.
int64_t WholeValue(const TExprValue& v) {
  switch (v.DataType) {
    case ftSmallint:
      return Load<int16_t>(v);
    case ftWord:
      return Load<uint16_t>(v);
    case ftLargeint:
      return Load<int64_t>(v);
    default:
      return Load<int32_t>(v);
  }
}
int64_t WholeValue(const TExprNode* node) { return WholeValue(node->AsValue()); }

double FloatValue(const TExprValue& v) {
  // Other types go through WholeValue, so a large integer beyond 2^53 becomes the nearest double.
  if (v.DataType == ftFloat || v.DataType == ftCurrency) return Load<double>(v);
  return double(WholeValue(v));
}
double FloatValue(const TExprNode* node) { return FloatValue(node->AsValue()); }

// Milliseconds of a date (its midnight) or a date-time, so that the two can
// be compared and subtracted.
double MomentMSecs(const TExprValue& v) {
  // E.g. day 2 gives 172800000, the same as a date-time at that day's midnight.
  if (v.DataType == ftDate) return double(Load<int32_t>(v)) * MSecsPerDay;
  return Load<double>(v);
}
double MomentMSecs(const TExprNode* node) { return MomentMSecs(node->AsValue()); }

[[noreturn]] void InvalidFloatOperation() { throw EInvalidOp("Invalid floating point operation"); }

int64_t RoundedMSecs(double msecs) {
  // Raises EInvalidOp for NaN, infinity or any magnitude of 9.2e18 or more, close to the Int64
  // limit, before llround; the negated test is what catches NaN.
  if (!(std::fabs(msecs) < 9.2e18)) InvalidFloatOperation();
  return std::llround(msecs);
}

// A number as a count of days or milliseconds: a float truncated toward
// zero, a large integer by its low 32 bits.
int32_t CountValue(const TExprNode* node) {
  if (node->DataType == ftFloat || node->DataType == ftCurrency) {
    const double value = Load<double>(node);
    // Values strictly between -2147483649 and 2147483648 truncate into Int32 range, e.g. -2.9
    // gives -2; 2147483648.0 or NaN raises.
    if (!(value > -2147483649.0 && value < 2147483648.0)) InvalidFloatOperation();
    return int32_t(value);
  }
  // E.g. a large integer of 4294967297 (2^32 + 1) counts as 1.
  return int32_t(uint32_t(uint64_t(WholeValue(node))));
}

double FloatResult(TExprOperator op, double a, double b) {
  double result;
  switch (op) {
    case eoAdd:
      result = a + b;
      break;
    case eoSubtract:
      result = a - b;
      break;
    case eoMultiply:
      result = a * b;
      break;
    default:
      // 0 / 0 too: what went wrong is the divisor, not a value of no number.
      if (b == 0) throw EZeroDivide("Floating point division by zero");
      result = a / b;
      break;
  }
  // The result is checked after the operation: NaN raises EInvalidOp and infinity EOverflow, e.g.
  // 1e308 * 10.
  if (std::isnan(result)) InvalidFloatOperation();
  if (std::isinf(result)) throw EOverflow("Floating point overflow");
  return result;
}

// Integer arithmetic wraps, in unsigned arithmetic of the result's width.
template <class Signed>
Signed WrappingResult(TExprOperator op, int64_t a, int64_t b) {
  using Unsigned = std::make_unsigned_t<Signed>;
  // Going through unsigned types avoids signed-overflow behaviour; e.g. Int32 2147483647 + 1 gives
  // -2147483648.
  const auto x = Unsigned(uint64_t(a));
  const auto y = Unsigned(uint64_t(b));
  switch (op) {
    case eoAdd:
      return Signed(Unsigned(x + y));
    case eoSubtract:
      return Signed(Unsigned(x - y));
    default:
      return Signed(Unsigned(x * y));
  }
}

// The node's own type picks the width, not its operands': an Int32 node wraps at 32 bits even when
// an operand is large. Operands are widened by WholeValue or FloatValue, and float, currency and
// any other type use FloatResult.
void NumericArithmetic(TExprNode* node) {
  const TExprNode* l = node->Left;
  const TExprNode* r = node->Right;
  switch (node->DataType) {
    case ftInteger:
    case ftAutoInc:
      node->Store<int32_t>(WrappingResult<int32_t>(node->Operator, WholeValue(l), WholeValue(r)));
      break;
    case ftLargeint:
      node->Store<int64_t>(WrappingResult<int64_t>(node->Operator, WholeValue(l), WholeValue(r)));
      break;
    default:
      node->Store<double>(FloatResult(node->Operator, FloatValue(l), FloatValue(r)));
      break;
  }
}

// Dates and times move by whole days or milliseconds; differences of dates
// count days, of times milliseconds, of date-times milliseconds.
void DateTimeArithmetic(TExprNode* node) {
  const TExprNode* l = node->Left;
  const TExprNode* r = node->Right;
  const bool add = node->Operator == eoAdd;
  // A date or time on the left gives an Int32 in its own unit. A numeric right operand is counted
  // by CountValue, e.g. date 738000 + 1.9 gives 738001; otherwise the right's Int32 is used, so a
  // date minus a date gives days.
  if (l->DataType == ftDate || l->DataType == ftTime) {
    const int32_t b = IsNumericType(r->DataType) ? CountValue(r) : Load<int32_t>(r);
    node->Store<int32_t>(WrappingResult<int32_t>(node->Operator, Load<int32_t>(l), b));
    return;
  }
  const double msecs = Load<double>(l);
  double result;
  if (IsNumericType(r->DataType)) {
    // The number moves the day; the time of day stays.
    const int64_t total = RoundedMSecs(msecs);
    const int32_t day =
        WrappingResult<int32_t>(add ? eoAdd : eoSubtract, int32_t(uint32_t(uint64_t(total / MSecsPerDay))),
                                CountValue(r));
    result = double(day) * MSecsPerDay + double(total % MSecsPerDay);
  } else if (r->DataType == ftDate) {
    // Milliseconds from the date's midnight to the date-time.
    result = msecs - MomentMSecs(r);
  } else if (r->DataType == ftTime) {
    // The date-time is rounded to whole milliseconds before the time's milliseconds are
    // subtracted.
    result = double(RoundedMSecs(msecs)) - Load<int32_t>(r);
  } else {
    result = msecs - Load<double>(r);
  }
  node->Store<double>(result);
}

// The day number of a date or date-time value.
int32_t DayNumber(const TExprNode* node) {
  if (node->DataType == ftDate) return Load<int32_t>(node);
  // E.g. 172800005 rounds, divides to day 2 and keeps the low 32 bits.
  return int32_t(uint32_t(uint64_t(RoundedMSecs(Load<double>(node)) / MSecsPerDay)));
}

// Milliseconds since midnight of a time or date-time value. A time moved
// past midnight by arithmetic wraps around the day.
int32_t TimeOfDay(const TExprNode* node) {
  const int64_t msecs = node->DataType == ftTime ? Load<int32_t>(node) : RoundedMSecs(Load<double>(node));
  // Adding MSecsPerDay before the second modulo keeps a negative time in the day: -1000 gives
  // 86399000, and 90000000 gives 3600000.
  return int32_t((msecs % MSecsPerDay + MSecsPerDay) % MSecsPerDay);
}

// The same type-based ordering that the direct checks use, applied to two evaluated nodes.
std::partial_ordering OrderOf(const TExprNode* l, const TExprNode* r, TFilterOptions options, int partialLength) {
  return OrderExprValues(ExprOrderKind(l->DataType, r->DataType), l->AsValue(), r->AsValue(), options,
                         partialLength);
}

}  // namespace

// String kinds and any unlisted type give 0, so a width check against them passes for any length.
size_t ExprValueSize(uint8_t dataType) {
  switch (dataType) {
    case ftSmallint:
    case ftWord:
    case ftBoolean:
      return 2;
    case ftInteger:
    case ftAutoInc:
    case ftDate:
    case ftTime:
      return 4;
    case ftFloat:
    case ftCurrency:
    case ftDateTime:
    case ftLargeint:
      return 8;
    default:
      return 0;
  }
}

std::string_view TExprValue::AsText() const {
  if (Size == 0) return {};
  const char* text = reinterpret_cast<const char*>(Data);
  // strnlen stops at Size, so a value without a NUL ends at its memory's end instead of running
  // past it.
  return std::string_view(text, strnlen(text, Size));
}

// The left type decides first; the right type matters only for numbers and dates. E.g. Int32 with
// Int64 gives okWhole, Int32 with float okFloat, date with date okDayOrTime, date with date-time
// okMoment.
TExprOrderKind ExprOrderKind(uint8_t leftType, uint8_t rightType) {
  if (IsStringType(leftType)) return okText;
  if (IsNumericType(leftType)) return IsWholeNumber(leftType) && IsWholeNumber(rightType) ? okWhole : okFloat;
  if (leftType == ftBoolean) return okBoolean;
  if (leftType == rightType && leftType != ftDateTime) return okDayOrTime;
  return okMoment;
}

std::partial_ordering OrderExprValues(TExprOrderKind kind, const TExprValue& l, const TExprValue& r,
                                      TFilterOptions options, int partialLength) {
  switch (kind) {
    case okText: {
      // Partial comparison is on unless foNoPartialCompare is set.
      const bool partial = (options & foNoPartialCompare) == 0;
      const bool ignoreCase = (options & foCaseInsensitive) != 0;
      return CompareFieldStrings(l.AsText(), r.AsText(), partial, ignoreCase, partialLength) <=> 0;
    }
    case okWhole:
      return WholeValue(l) <=> WholeValue(r);
    case okFloat:
      return FloatValue(l) <=> FloatValue(r);
    case okBoolean:
      // Only the first bytes are compared, so a value with no bytes orders as false.
      return (l.Size >= 1 ? l.Data[0] : 0) <=> (r.Size >= 1 ? r.Data[0] : 0);
    case okDayOrTime:
      return Load<int32_t>(l) <=> Load<int32_t>(r);
    default:
      return MomentMSecs(l) <=> MomentMSecs(r);
  }
}

// An unordered pair (a NaN operand) makes Equal false and NotEqual true; GreaterEqual and the
// default, which serves LessEqual, are written as negations, so an unordered pair passes them.
bool ComparisonHolds(TExprOperator op, std::partial_ordering order) {
  switch (op) {
    case eoEqual:
      return order == 0;
    case eoNotEqual:
      return !(order == 0);
    case eoGreater:
      return order > 0;
    case eoLess:
      return order < 0;
    case eoGreaterEqual:
      return !(order < 0);
    default:
      return !(order > 0);
  }
}

// Raises the same errors as CheckFieldValue. A date becomes a timestamp with time 0; a time gets
// the date DateDelta; a date-time is split from its milliseconds.
Variant IFilterRecordSource::FieldValue(const TFilterField& field) {
  if (field.IsBlob) return Variant(FieldText(field.Index));
  const std::span<const uint8_t> data = FieldData(field.Index);
  if (data.empty()) DatabaseError("No current record");
  if (!TExprNodes::FieldValueFits(field.DataType, data)) DatabaseError("General error");
  const TExprValue v{field.DataType, data.data(), data.size()};
  switch (field.DataType) {
    case ftBoolean:
      return Variant(v.AsBoolean());
    case ftSmallint:
    case ftWord:
    case ftInteger:
    case ftAutoInc:
    case ftLargeint:
      return Variant(static_cast<long long>(WholeValue(v)));
    case ftFloat:
    case ftCurrency:
      return Variant(Load<double>(v));
    case ftDate:
      return VarFromDateTime(TimeStampToDateTime(TTimeStamp{0, Load<int32_t>(v)}));
    case ftTime:
      return VarFromDateTime(TimeStampToDateTime(TTimeStamp{Load<int32_t>(v), DateDelta}));
    case ftDateTime:
      return VarFromDateTime(TimeStampToDateTime(MSecsToTimeStamp(Load<double>(v))));
    default:
      return Variant(v.AsText());
  }
}

// The node is owned by nodes_; the pointer returned stays valid until Clear. A dataSize of 0
// leaves the node without value memory.
TExprNode* TExprNodes::NewNode(TExprNodeKind kind, uint8_t dataType, TExprNode* left, TExprNode* right,
                               TExprOperator op, size_t dataSize) {
  auto node = std::make_unique<TExprNode>(kind, dataType);
  node->Left = left;
  node->Right = right;
  node->Operator = op;
  node->SetDataSize(dataSize);
  nodes_.push_back(std::move(node));
  return nodes_.back().get();
}

// Every node pointer handed out, Root and those held in direct-filter checks included, is dangling
// after this.
void TExprNodes::Clear() {
  Root = nullptr;
  nodes_.clear();
}

// Constants already hold their value; function arguments are computed before the function;
// operators compute their own operands so AND, OR and NOT can choose what to evaluate.
void TExprNodes::Calculate(TExprNode* node, TFilterOptions options) {
  switch (node->Kind) {
    case nkConstant:
      break;
    case nkField:
      CalculateField(node);
      break;
    case nkFunction:
      for (TExprNode* arg : node->Args) Calculate(arg, options);
      CalculateFunction(node);
      break;
    case nkOperator:
      CalculateOperator(node, options);
      break;
  }
}

// The value is looked up in the record buffer of the data set's current
// state on every evaluation: the buffer may be another one each time.
void TExprNodes::CalculateField(TExprNode* node) {
  QE_ASSERT(source_);
  if (node->IsBlob) {
    // The external pointer is dropped first, so Data() returns the node's own copy of the text.
    node->SetExternalData(nullptr, 0);
    StoreText(node, source_->FieldText(node->FieldIndex));
    return;
  }
  const std::span<const uint8_t> data = source_->FieldData(node->FieldIndex);
  CheckFieldValue(node, data);
  // No copy: the node reads the source's buffer, valid only as long as that buffer is.
  node->SetExternalData(data.data(), data.size());
}

void TExprNodes::CheckFieldValue(const TExprNode* field, std::span<const uint8_t> data) {
  if (data.empty()) DatabaseError("No current record");
  if (!FieldValueFits(field->DataType, data)) DatabaseError("General error");
}

void TExprNodes::CalculateOperator(TExprNode* node, TFilterOptions options) {
  TExprNode* l = node->Left;
  TExprNode* r = node->Right;
  switch (node->Operator) {
    case eoNot:
      Calculate(l, options);
      StoreBool(node, !l->AsBoolean());
      return;
    case eoAnd:
      Calculate(l, options);
      // The right operand is computed only when the left is true; when skipped it is not read
      // either, since && stops at the false left value.
      if (l->AsBoolean()) Calculate(r, options);
      StoreBool(node, l->AsBoolean() && r->AsBoolean());
      return;
    case eoOr:
      Calculate(l, options);
      if (!l->AsBoolean()) Calculate(r, options);
      StoreBool(node, l->AsBoolean() || r->AsBoolean());
      return;
    case eoIn: {
      Calculate(l, options);
      // Every element is computed before any is compared, so an element's error still raises when
      // an earlier element matches. Each element uses its own PartialLength.
      for (TExprNode* element : node->Args) Calculate(element, options);
      bool found = false;
      for (const TExprNode* element : node->Args)
        if (OrderOf(l, element, options, element->PartialLength) == 0) {
          found = true;
          break;
        }
      StoreBool(node, found);
      return;
    }
    default:
      break;
  }
  Calculate(l, options);
  Calculate(r, options);
  switch (node->Operator) {
    case eoLike:
      StoreBool(node, MatchLikePattern(l->AsText(), r->AsText(), (options & foCaseInsensitive) == 0));
      break;
    case eoAdd:
    case eoSubtract:
    case eoMultiply:
    case eoDivide:
      // With a string on the left, all four arithmetic operators join the two texts.
      if (IsStringType(l->DataType)) {
        String joined(l->AsText());
        joined += r->AsText();
        StoreText(node, joined);
      } else if (IsDateTimeType(l->DataType)) {
        DateTimeArithmetic(node);
      } else {
        NumericArithmetic(node);
      }
      break;
    default:
      // Only comparison operators remain here, ordered as the direct ckCompare checks are.
      StoreBool(node, ComparisonHolds(node->Operator, OrderOf(l, r, options, r->PartialLength)));
      break;
  }
}

void TExprNodes::CalculateFunction(TExprNode* node) {
  const auto& args = node->Args;
  switch (node->Function) {
    case efUpper:
      StoreText(node, UpperCase(args[0]->AsText()));
      break;
    case efLower:
      StoreText(node, LowerCase(args[0]->AsText()));
      break;
    case efTrim:
      StoreText(node, Trim(args[0]->AsText()));
      break;
    case efTrimLeft:
      StoreText(node, TrimLeft(args[0]->AsText()));
      break;
    case efTrimRight:
      StoreText(node, TrimRight(args[0]->AsText()));
      break;
    case efSubstring:
      // Copy clamps a start before the text and a negative length.
      StoreText(node, Copy(args[0]->AsText(), Load<int32_t>(args[1]), Load<int32_t>(args[2])));
      break;
    case efYear:
    case efMonth:
    case efDay: {
      uint16_t year, month, day;
      // A date-time contributes only its day, via DayNumber.
      DecodeDate(TimeStampToDateTime(TTimeStamp{0, DayNumber(args[0])}), year, month, day);
      node->Store<int32_t>(node->Function == efYear ? year : node->Function == efMonth ? month : day);
      break;
    }
    case efHour:
    case efMinute:
    case efSecond: {
      uint16_t hour, minute, second, msec;
      // TimeOfDay is passed as a fraction of a day, the form DecodeTime takes; the millisecond
      // part is dropped.
      DecodeTime(double(TimeOfDay(args[0])) / MSecsPerDay, hour, minute, second, msec);
      node->Store<int32_t>(node->Function == efHour ? hour : node->Function == efMinute ? minute : second);
      break;
    }
    default:
      break;
  }
}

int CompareKeyValuesInGeneral(std::span<const uint8_t> key, std::span<const uint8_t> stored, uint8_t fieldType,
                              bool partial, bool caseInsensitive) {
  // A whole (non-partial) ftString key is compared directly, without the type and width checks
  // below.
  if (fieldType == ftString && !partial) {
    const TExprValue keyText{fieldType, key.data(), key.size()}, storedText{fieldType, stored.data(), stored.size()};
    return CompareFieldStrings(keyText.AsText(), storedText.AsText(), false, caseInsensitive, -1);
  }
  const bool comparable = IsStringType(fieldType) || IsNumericType(fieldType) || IsDateTimeType(fieldType) ||
                          fieldType == ftBoolean;
  const size_t width = ExprValueSize(fieldType);
  // Raises for types with no ordering here, such as blobs, and for values shorter than their
  // type's width.
  if (!comparable || key.size() < width || stored.size() < width) DatabaseError("General error");
  const TExprValue keyValue{fieldType, key.data(), key.size()};
  const TExprValue storedValue{fieldType, stored.data(), stored.size()};
  // A partial key of text matches every stored value that starts with it.
  const bool byKeyLength = partial && (fieldType == ftString || fieldType == ftFixedChar ||
                                       fieldType == ftWideString || fieldType == ftGuid);
  // E.g. partial key "Ab" against stored "Abc": partialLength is 2, so they compare equal and the
  // key matches.
  const int partialLength = byKeyLength ? int(keyValue.AsText().size()) : -1;
  // The flags are turned back into options so the okText case of OrderExprValues reads the same
  // choices.
  const TFilterOptions options =
      TFilterOptions((caseInsensitive ? foCaseInsensitive : 0) | (partial ? 0 : foNoPartialCompare));
  const std::partial_ordering order =
      OrderExprValues(ExprOrderKind(fieldType, fieldType), keyValue, storedValue, options, partialLength);
  // Mapped to -1, 0 or 1; an unordered pair, e.g. a NaN float, is neither equal nor less, so it
  // gives 1.
  if (order == 0) return 0;
  return order < 0 ? -1 : 1;
}
