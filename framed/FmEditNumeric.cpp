/*
 * Holds a numeric edit's text rules apart from any window: which typed character may land where, a
 * lenient and a strict way to read a text as a number, rounding to a 64-bit integer and the range
 * check on leaving. NumericTextToValue drops what it cannot use, while ReadNumericText accepts
 * only a fully formed number and rebuilds it with '.' for the float reader. Its scanners advance
 * one shared position, so the whole part, the fraction and the exponent must be read in that
 * order.
 */
#include "framed/FmEditNumeric.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Numbers.h"

namespace {

bool IsSign(char c) { return c == '+' || c == '-'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsExponent(char c) { return c == 'e' || c == 'E'; }
bool IsBlank(char c) { return c == ' ' || c == '\xA0'; }
bool IsGroupingMark(char c, const TFmNumericRules& rules) {
  return c == rules.ThousandSeparator || (IsBlank(rules.ThousandSeparator) && IsBlank(c));
}

}  // namespace

bool IsValidNumericChar(char c, const TFmEditState& edit, const TFmNumericRules& rules) {
  // Control characters such as Backspace pass before any check on the text; only Enter is refused.
  if (static_cast<unsigned char>(c) < ' ') return c != '\r';
  const char separator = rules.DecimalSeparator;
  bool accepted = IsSign(c) || IsDigit(c) || c == '(' || c == ')';
  if (!rules.IntegersOnly)
    accepted = accepted || c == separator || (rules.AllowScientificNotation && IsExponent(c));
  if (!accepted) return false;

  const String& text = edit.Text;
  // SelStart is clamped into the text so substr never starts past its end, and substr itself cuts
  // a long SelLength.
  const size_t start = std::min(size_t(std::max(edit.SelStart, 0)), text.size());
  const String selected = text.substr(start, size_t(std::max(edit.SelLength, 0)));
  if (!rules.IntegersOnly && c == separator) {
    const bool inText = text.find(separator) != String::npos;
    // A second separator is refused unless the selection the key replaces holds the present one:
    // "1.5" with ".5" selected takes '.'.
    return !inText || (!selected.empty() && selected.find(separator) != String::npos);
  }
  // With decimals allowed, every other accepted character goes anywhere; the placement rules below
  // hold for integers only.
  if (!rules.IntegersOnly) return true;

  // With "-12" and the caret at 0, typing '5' is refused at the end, since it would land before
  // the sign.
  const bool caretAtStart = start == 0 && selected.empty();
  // A sign goes in only at the start: at a bare caret before unsigned text, over a selection from
  // 0 covering the whole text, or over one from 0 that holds a sign.
  if (IsSign(c)) {
    const bool textHasSign = text.find_first_of("+-") != String::npos;
    if (caretAtStart && !textHasSign) return true;
    if (start == 0 && selected.size() >= text.size() && !text.empty()) return true;  // the whole text
    return start == 0 && selected.find_first_of("+-") != String::npos;
  }
  // Nothing goes in front of a sign.
  return !(caretAtStart && !text.empty() && IsSign(text[0]));
}

double NumericTextToValue(std::string_view text, const TFmNumericRules& rules) {
  const String t = Trim(text);
  if (t.empty()) return 0;
  // For "(1,234.5)" with '.' as separator, "1234.5" is kept and the result is -1234.5.
  const bool negative = t[0] == '-' || (t[0] == '(' && t.back() == ')');
  String kept;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (IsDigit(c) || c == rules.DecimalSeparator || (rules.AllowScientificNotation && IsExponent(c))) {
      kept += c;
    } else if (c == '-') {
      // With exponents allowed, a minus is kept only right after an exponent letter ("1e-5"), and
      // a leading one is restored through negative; without them every minus is kept for the float
      // reader to judge.
      if (!rules.AllowScientificNotation || (i > 0 && IsExponent(t[i - 1]))) kept += c;
      else if (i > 0) return 0;  // a minus inside the number: "1-2" is no number
    }
  }
  if (kept.empty()) return 0;
  if (negative && kept[0] != '-') kept.insert(kept.begin(), '-');
  TFormatSettings settings = FormatSettings();
  settings.DecimalSeparator = rules.DecimalSeparator;
  return StrToFloatDef(kept, 0, settings);
}

int64_t NumericValueToInteger(double value) {
  // NaN compares false with both bounds, so it is caught first.
  if (std::isnan(value)) return 0;
  // 2^63 is a double; every double below it and at or above -2^63 rounds
  // to an integer the type holds.
  constexpr double kBound = 9223372036854775808.0;
  if (value >= kBound) return std::numeric_limits<int64_t>::max();
  if (value < -kBound) return std::numeric_limits<int64_t>::min();
  return int64_t(std::nearbyint(value));
}

namespace {

// Digits with grouping marks between whole thousands, appended to plain
// without the marks; at pos on return the first character that is neither.
bool ScanGroupedDigits(std::string_view t, size_t& pos, const TFmNumericRules& rules, String& plain) {
  int group = 0;
  bool grouped = false;
  for (; pos < t.size(); ++pos) {
    const char c = t[pos];
    if (IsDigit(c)) {
      plain += c;
      ++group;
    } else if (IsGroupingMark(c, rules) && pos + 1 < t.size() && IsDigit(t[pos + 1])) {
      // One to three digits may precede the first mark, exactly three follow each: "12345,678"
      // fails on its first group, "1,50,000" on "50".
      if (group == 0 || group > 3 || (grouped && group != 3)) return false;
      grouped = true;
      group = 0;
    } else {
      break;
    }
  }
  // The last group must be three as well, so "1,50" fails.
  return !grouped || group == 3;
}

size_t ScanDigits(std::string_view t, size_t& pos, String& plain) {
  const size_t start = pos;
  for (; pos < t.size() && IsDigit(t[pos]); ++pos) plain += t[pos];
  return pos - start;
}

// The digits that carry the value: without leading and trailing zeros.
int SignificantDigits(const String& digits) {
  // For "000120" the first non-zero is at 3 and the last at 4, giving 2; all zeros give 0.
  const size_t first = digits.find_first_not_of('0');
  if (first == String::npos) return 0;
  return int(digits.find_last_not_of('0') - first + 1);
}

}  // namespace

bool ReadNumericText(std::string_view text, const TFmNumericRules& rules, double& value) {
  String t = Trim(text);
  bool negative = false;
  // A sign inside the parentheses is not taken: "(-5)" leaves "-5", which has no digits and fails.
  if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
    negative = true;
    t = Trim(std::string_view(t).substr(1, t.size() - 2));
  } else if (!t.empty() && IsSign(t[0])) {
    negative = t[0] == '-';
    t.erase(0, 1);
  }
  size_t pos = 0;
  String plain;  // the number in the float reader's syntax
  if (!ScanGroupedDigits(t, pos, rules, plain)) return false;
  String digits = plain;
  const bool decimals = !rules.IntegersOnly;
  if (decimals && pos < t.size() && t[pos] == rules.DecimalSeparator) {
    ++pos;
    String fraction;
    // ".5" becomes "0.5"; a separator with no digits after it, as in "5.", adds nothing.
    if (ScanDigits(t, pos, fraction) > 0) plain = (plain.empty() ? "0." : plain + ".") + fraction;
    digits += fraction;
  }
  if (digits.empty()) return false;
  if (decimals && rules.AllowScientificNotation && pos < t.size() && IsExponent(t[pos])) {
    plain += 'e';
    if (++pos < t.size() && IsSign(t[pos])) plain += t[pos++];
    if (ScanDigits(t, pos, plain) == 0) return false;
  }
  // Leftover characters fail, as do more than 15 significant digits; trailing fraction zeros do
  // not count, so "1,234.50" has five.
  if (pos != t.size() || SignificantDigits(digits) > kFmNumericDigits) return false;
  TFormatSettings settings = FormatSettings();
  settings.DecimalSeparator = '.';
  double parsed = 0;
  // NaN fails this test too; "1e15" reads but is not under the bound. The sign comes after, so the
  // bound limits the magnitude.
  if (!TryStrToFloat(plain, parsed, settings) || !(parsed < kFmNumericBound)) return false;
  value = negative ? -parsed : parsed;
  return true;
}

double CheckNumericRange(double x, const TFmValueRange& range, const TFmRangeErrorHandler& onError, bool& keepFocus) {
  // Equal bounds without CheckRange mean no range is set.
  if (range.Min == range.Max && !range.CheckRange) return x;
  double bound;
  // With Min 0 and Max 10, x = 12 picks bound 10; NaN is neither below nor above and passes.
  if (x < range.Min) bound = range.Min;
  else if (x > range.Max) bound = range.Max;
  else return x;
  bool autoCorrect = true;
  if (onError) onError(x, bound, autoCorrect);
  if (autoCorrect) return bound;
  // keepFocus is only ever set, never cleared, so the caller starts it false.
  keepFocus = true;
  return x;
}
