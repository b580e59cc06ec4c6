// The amount check works on the double the platform reads: a text whose
// digits before the exponent are not all zeros but whose double is 0 lies
// below the Double range, and the platform refuses texts above it.
#include "editors_ext/vxCurrencyEditRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editors/vxVariants.h"
#include "foundation/vdCore.h"
#include "foundation/vxControlsText.h"
#include "platform/Errors.h"
#include "platform/Numbers.h"

namespace {

// The smallest positive subnormal Double; a nonzero result below it in magnitude is refused.
constexpr double kSmallestAmount = 5.0E-324;
// Amounts above this magnitude are refused even when the platform reads them.
constexpr double kLargestAmount = 1.7E308;
// vxIsNumericInputChar's kind that takes the decimal separator and the
// exponent letter.
constexpr int kFloatInput = 2;

// Whether a text the platform read as a number writes a zero: no digit
// other than 0 before the exponent letter.
bool WritesZero(std::string_view number) {
  // Without an exponent, e is npos and the whole text is checked. Example: "0.00e5" writes zero,
  // but "1e-400", which reads as 0, does not.
  const size_t e = number.find_first_of("eE");
  return number.substr(0, e).find_first_of("123456789") == std::string_view::npos;
}

}  // namespace

bool vxCurrencyTextToValue(std::string_view text, double& value) {
  String number(text);
  const char thousandSeparator = vdFmtThousandSeparator(nullptr);
  // Thousand separators are removed before parsing, so "1,234.5" with ',' as separator reads as
  // 1234.5.
  if (thousandSeparator) std::erase(number, thousandSeparator);
  double v;
  if (TryStrToFloat(number, v)) {
    const double magnitude = std::fabs(v);
    // A zero result is accepted only when the text really writes zero; this refuses underflow.
    const bool inRange = v == 0 ? WritesZero(number) : magnitude >= kSmallestAmount && magnitude <= kLargestAmount;
    if (inRange) {
      value = v;
      return true;
    }
  }
  value = 0;
  // A failed or out-of-range text leaves 0, and only the empty text still counts as valid.
  return text.empty();
}

int vxCurrencyDecimalPlaces(bool assigned, int decimalPlaces) {
  return assigned ? decimalPlaces : vdFmtCurrencyDecimals(nullptr);
}

bool vxCurrencyIsValidInputText(std::string_view text, int decimalPlaces) {
  const size_t separator = text.find(vdFmtDecimalSeparator(nullptr));
  if (separator != std::string_view::npos) {
    size_t end = text.find_first_of("eE", separator + 1);
    if (end == std::string_view::npos) end = text.size();
    // Counts the digits between the decimal separator and any exponent. Example: "1.234e2" with 2
    // places has 3 digits and is refused.
    if (int64_t(end - separator - 1) > decimalPlaces) return false;
  }
  double value;
  return vxCurrencyTextToValue(text, value);
}

bool vxCurrencyIsCharValidForValue(char c, const TvxCurrencyTyping& typing) {
  const bool thousandSeparator = typing.UseThousandSeparator && c == vdFmtThousandSeparator(nullptr);
  if (!vxIsNumericInputChar(c, kFloatInput) && !thousandSeparator) return false;
  // An edit format's text need not be an amount while it is one no more.
  if (typing.EditFormatApplies && !vxCurrencyIsValidInputText(typing.Text, typing.DecimalPlaces)) return true;
  String text = typing.Text;
  // The selection is clamped to the text so that erase and insert stay in range.
  const size_t start = std::min(size_t(std::max(typing.SelStart, 0)), text.size());
  const size_t length = std::min(size_t(std::max(typing.SelLength, 0)), text.size() - start);
  text.erase(start, length);
  // A lone minus sign starts a negative amount and is accepted before it reads as a number.
  if (c == '-' && text.empty()) return true;
  text.insert(start, 1, c);
  return vxCurrencyIsValidInputText(text, typing.DecimalPlaces);
}

bool vxCurrencyTextKeepsItsDigits(std::string_view text) {
  String number(text);
  const char thousandSeparator = vdFmtThousandSeparator(nullptr);
  if (thousandSeparator) std::erase(number, thousandSeparator);
  double value;
  // An unparsable text is left to the amount check and passes here.
  if (!TryStrToFloat(number, value)) return true;
  // The significant digits the text writes, before its exponent.
  const std::string_view mantissa = std::string_view(number).substr(0, number.find_first_of("eE"));
  String digits;
  for (char ch : mantissa)
    if (ch >= '0' && ch <= '9') digits += ch;
  // Leading and trailing zeros are dropped so that only significant digits are compared.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  const size_t last = digits.find_last_not_of('0');
  digits.erase(last == String::npos ? 0 : last + 1);
  // Up to 15 significant digits a Double reads back as written.
  if (digits.size() <= 15) return true;
  // Example: "12345678901234567" has 17 digits, is printed back as 1.2345678901234568e16, and the
  // digits differ, so false.
  if (digits.size() > 800 || value == 0) return false;
  String shown(digits.size() + 32, '\0');
  // Printing with one digit fewer in the fraction than the text has shows every digit the Double
  // stores.
  const int n = std::snprintf(shown.data(), shown.size(), "%.*e", int(digits.size() - 1), std::fabs(value));
  shown.resize(size_t(std::max(n, 0)));
  String stored;
  for (char ch : std::string_view(shown).substr(0, shown.find('e')))
    if (ch >= '0' && ch <= '9') stored += ch;
  const size_t stored_last = stored.find_last_not_of('0');
  stored.erase(stored_last == String::npos ? 0 : stored_last + 1);
  return stored == digits;
}

char vxCurrencyTypedChar(char c, bool useThousandSeparator) {
  if (useThousandSeparator && c == vdFmtThousandSeparator(nullptr)) return c;
  return c == '.' || c == ',' ? vdFmtDecimalSeparator(nullptr) : c;
}

bool vxCurrencyPrepareTextValue(String& text, bool check, bool editFormatApplies) {
  // The text is left untouched when there is no check or when an edit format applies.
  if (!check || editFormatApplies) return true;
  String trimmed = Trim(text);
  double value;
  if (!vxCurrencyTextToValue(trimmed, value)) return false;
  text = std::move(trimmed);
  return true;
}

Variant vxCurrencyTextToEditValue(std::string_view text, bool nullable, std::string_view nullString) {
  double value;
  if (!text.empty() && text != nullString && vxCurrencyTextToValue(text, value)) return Variant(value);
  // Zero is the Null substitute of a non-nullable editor.
  return nullable ? Null() : Variant(Currency());
}

double vxCurrencyEditValueToValue(const Variant& editValue) {
  if (VarIsNull(editValue)) return 0;
  if (VarIsStr(editValue)) {
    Currency amount;
    // A string that does not parse as currency, or parses to zero, gives 0.
    return TryStrToCurr(editValue.AsString(), amount) && amount != Currency() ? editValue.AsDouble() : 0;
  }
  return editValue.AsDouble();
}

String vxCurrencyDisplayText(const Variant& editValue, bool editing, bool nullable, std::string_view nullString,
                             const TvxCurrencyValueDisplay& textEditDisplay) {
  if (vxVarIsNullOrEmptyText(editValue)) {
    if (editing) return "";
    // A non-nullable editor shows an empty value as the display of 0.
    return nullable ? String(nullString) : textEditDisplay(Variant(0.0));
  }
  try {
    return textEditDisplay(editValue);
  } catch (const EConvertError&) {
  } catch (const EVariantError&) {
  }
  // On a conversion failure, the raw text is shown outside editing and an empty text while
  // editing.
  return editing ? String() : VarToStr(editValue);
}

double vxCurrencyBoundedValue(double value, bool minActive, double minValue, bool maxActive, double maxValue) {
  // Minimum is tested first, so when the minimum exceeds the maximum the minimum wins.
  if (minActive && value < minValue) return minValue;
  if (maxActive && value > maxValue) return maxValue;
  return value;
}

uint32_t vxCurrencyFilterOperators(bool extended) {
  uint32_t operators = 0;
  // The base set is bits 1–6, 9 and 10; extended adds bits 11–14.
  for (int code : {1, 2, 3, 4, 5, 6, 9, 10}) operators |= uint32_t(1) << code;
  if (extended)
    for (int code = 11; code <= 14; ++code) operators |= uint32_t(1) << code;
  return operators;
}
