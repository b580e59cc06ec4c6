// The calculator works like a pocket one: a number is typed into the
// display, an operator button applies the pending operator to the operand
// kept from before and the number shown, and then becomes the pending one.
// Arithmetic runs in long double (80-bit extended with the compilers we
// build with), and the display shows and reads extended values, so a
// Precision above 15 shows digits a double does not hold. A result beyond
// the extended range is an overflow and shows the error text.
#include "editors_ext/vxCalcEngine.h"

#include <algorithm>
#include <cmath>

#include "editors/vxEditConsts.h"
#include "editors/vxTextEditRules.h"
#include "foundation/vdOffice11.h"
#include "platform/Numbers.h"

namespace {

// Captions indexed by button kind, in enum order from Back to "="; the "," entry is never shown,
// since vxCalcButtonCaption returns the locale's decimal separator for cbDecimal.
const char* const kCaptions[kvxCalcButtonCount] = {
    "Back", "CE", "C", "MC", "MR", "MS", "M+", "0", "1", "2", "3", "4", "5", "6",
    "7",    "8",  "9", "+/-", ",", "/", "*", "-", "+", "sqrt", "%", "1/x", "="};

bool IsDigitButton(TvxCalcButtonKind b) { return b >= cbNum0 && b <= cbNum9; }
bool IsArithmeticOperator(TvxCalcButtonKind b) { return b == cbDiv || b == cbMul || b == cbSub || b == cbAdd; }

}  // namespace

String vxCalcButtonCaption(TvxCalcButtonKind kind) {
  if (kind == cbDecimal) return String(1, FormatSettings().DecimalSeparator);
  return kind < cbNone ? kCaptions[kind] : "";
}

// Both ',' and '.' press the decimal button whatever the locale, '@' presses square root and a
// backspace character presses Back; any other character gives cbNone.
TvxCalcButtonKind vxCalcButtonForChar(char c) {
  if (c >= '0' && c <= '9') return TvxCalcButtonKind(cbNum0 + (c - '0'));
  switch (c) {
    case '\b': return cbBack;
    case '%': return cbPercent;
    case '*': return cbMul;
    case '+': return cbAdd;
    case ',':
    case '.': return cbDecimal;
    case '-': return cbSub;
    case '/': return cbDiv;
    case '=': return cbEqual;
    case '@': return cbSqrt;
    default: return cbNone;
  }
}

// --- The engine ------------------------------------------------------------------------

long double TvxCalcEngine::GetValue() {
  // In the error state the value reads 0 and the error text is never parsed; an empty display also
  // reads 0, and grouping separators are removed so a grouped display reads back as its number.
  if (state_ == csError) return 0;
  String text = Trim(GetDisplayText());
  if (text.empty()) text = "0";
  vxRemoveThousandSeparators(text);
  return StrToExtended(text);
}

void TvxCalcEngine::SetValue(long double value) {
  // -0 compares equal to 0, so this turns a negative zero (for example +/- pressed on 0) into a
  // plain 0.
  if (value == 0) value = 0;  // no "-0"
  // An overflow to infinity or a NaN shows the error text instead of a number.
  if (!std::isfinite(value)) {
    SetError();
    return;
  }
  // At least two significant digits are shown even when Precision is below 2; an unchanged text
  // neither rewrites the display nor raises DisplayChanged.
  const String text = FloatToStrF(value, ffGeneral, std::max<int>(2, precision_), 0);
  if (text == GetDisplayText()) return;
  SetDisplayText(text);
  DisplayChanged();
}

void TvxCalcEngine::SetError() {
  state_ = csError;
  SetDisplayText(vxFetchResString(svxSCalcError));
  BeepIfAllowed();
}

void TvxCalcEngine::BeepIfAllowed() {
  if (beepOnError_) Beep();
}

// Only the memory is cleared here, and MemoryChanged lets the host update its memory buttons; the
// operand kept for the pending operator is not reset.
void TvxCalcEngine::ResetCalculator() {
  operator_ = cbEqual;
  state_ = csFirst;
  memory_ = 0;
  MemoryChanged();
}

// Currency symbols are stripped before parsing. Text that is no number shows 0 and leaves the
// state alone; a parsed value sets csValid, so typed digits append to it ("12" pasted, then 3,
// gives "123") and the next operator applies the pending one to it.
void TvxCalcEngine::PasteText(std::string_view text) {
  const String& currency = FormatSettings().CurrencyString;
  const String s = currency.empty() ? String(text) : StringReplace(text, currency, "", rfReplaceAll);
  long double value;
  if (!TryStrToFloat(Trim(s), value)) {
    SetValue(0);
    return;
  }
  SetValue(value);
  state_ = csValid;
}

// The hook runs first and may swap the button. While an error shows, only C and CE act; any other
// button shows the error again and beeps. Changes stay locked around the button, and the unlock
// reports whether the display text changed, also when an exception passes through.
void TvxCalcEngine::ButtonClick(TvxCalcButtonKind button) {
  ButtonClicking(button);
  if (state_ == csError && button != cbCancel && button != cbClear) {
    SetError();
    return;
  }
  const String before = GetDisplayText();
  LockChanges(true, true);
  try {
    RunButton(button);
  } catch (...) {
    LockChanges(false, GetDisplayText() != before);
    throw;
  }
  LockChanges(false, GetDisplayText() != before);
}

// After a result (csFirst) the display restarts at "0", so the next digit replaces the result
// instead of appending to it.
void TvxCalcEngine::StartNumber() {
  if (state_ != csFirst) return;
  state_ = csValid;
  SetDisplayText("0");
}

// A lone "0" is dropped so 5 gives "5", not "05". The length limit is max(2, precision) characters
// plus one for a minus sign: with precision 15, "-123" may grow to 16 characters. Past it the
// digit is refused with a beep.
void TvxCalcEngine::AppendDigit(char digit) {
  StartNumber();
  String text = GetDisplayText();
  if (text == "0") text.clear();
  const size_t limit = size_t(std::max<int>(2, precision_)) + (text.find('-') != String::npos ? 1 : 0);
  if (text.size() < limit) text += digit;
  else BeepIfAllowed();
  SetDisplayText(text);
}

// One character, or a minus and one digit, goes back to "0" instead of an empty or bare "-"
// display.
void TvxCalcEngine::Backspace() {
  StartNumber();
  String text = GetDisplayText();
  if (text.size() == 1 || (text.size() == 2 && text[0] == '-')) text = "0";
  else if (!text.empty()) text.pop_back();
  SetDisplayText(text);
}

void TvxCalcEngine::RunButton(TvxCalcButtonKind button) {
  if (IsDigitButton(button)) {
    AppendDigit(char('0' + (button - cbNum0)));
    return;
  }
  switch (button) {
    // The separator is added only once; right after a result, StartNumber makes this "0" followed
    // by the separator.
    case cbDecimal: {
      StartNumber();
      const char separator = FormatSettings().DecimalSeparator;
      const String text = GetDisplayText();
      if (text.find(separator) == String::npos) SetDisplayText(text + separator);
      break;
    }
    case cbBack: Backspace(); break;
    // C and CE act alike here: display 0, no pending operator, next digit starts a new number; the
    // memory is kept.
    case cbCancel:
    case cbClear:
      state_ = csFirst;
      SetValue(0);
      operator_ = cbEqual;
      break;
    case cbSign: SetValue(-GetValue()); break;
    case cbSqrt:
    case cbRev: {
      // With + - * / pending the state becomes csValid, so the next operator applies to this
      // result: 9 + 4 sqrt = shows 2, then 11. Otherwise the next digit starts a new number.
      state_ = IsArithmeticOperator(operator_) ? csValid : csFirst;
      const long double value = GetValue();
      if (button == cbSqrt) {
        if (value < 0) SetError();
        else SetValue(std::sqrt(value));
      } else {
        if (value == 0) SetError();
        else SetValue(1 / value);
      }
      break;
    }
    case cbMC:
      memory_ = 0;
      MemoryChanged();
      break;
    // StartNumber turns csFirst into csValid, so the recalled value counts as a typed operand:
    // with 5 in memory, 3 + MR = gives 8.
    case cbMR:
      state_ = csFirst;
      StartNumber();
      SetValue(memory_);
      break;
    // MS stores and M+ adds the shown value; the next digit then starts a new number.
    case cbMS:
    case cbMP:
      state_ = csFirst;
      memory_ = button == cbMS ? GetValue() : memory_ + GetValue();
      MemoryChanged();
      break;
    case cbDiv:
    case cbMul:
    case cbSub:
    case cbAdd:
    case cbPercent:
    case cbEqual: ApplyOperator(button); break;
    default: break;
  }
}

// The pending operator runs only when a number was entered since the last operator; two operators
// in a row just replace the pending one. Trace 2 + 3 =: at + nothing is pending (cbEqual), so 2
// becomes the operand; at = the result 5 shows.
void TvxCalcEngine::ApplyOperator(TvxCalcButtonKind button) {
  if (state_ == csValid) {
    state_ = csFirst;
    long double x = GetValue();
    // With * or / the entry is a percentage (50 gives 0.5); with + or - it is that percent of the
    // operand: 200 + 10 % adds 20, showing 220.
    if (button == cbPercent) {
      if (operator_ == cbDiv || operator_ == cbMul) x = x / 100;
      else if (operator_ == cbSub || operator_ == cbAdd) x = operand_ * x / 100;
    }
    switch (operator_) {
      case cbDiv:
        if (x == 0) SetError();
        else SetValue(operand_ / x);
        break;
      case cbMul: SetValue(operand_ * x); break;
      case cbSub: SetValue(operand_ - x); break;
      case cbAdd: SetValue(operand_ + x); break;
      default: break;
    }
  }
  operator_ = button;
  // The shown value becomes the operand for the next operator; after an error GetValue reads 0.
  operand_ = GetValue();
  if (button == cbPercent || button == cbEqual) ResultShown();
}

// --- Layout ----------------------------------------------------------------------------

namespace {

// The height of the whole keypad for a button height b: five rows and six
// gaps that grow with it.
int KeypadHeight(int b) { return 5 * b + 6 * vdMulDiv(b, 3, 22); }

}  // namespace

TvxCalcLayout vxCalcLayout(int width, int height, bool autoFontSize, int fontLineHeight) {
  TvxCalcLayout l;
  int bh = 22;
  if (autoFontSize) {
    // The button height starts at 22 and only grows, while the keypad height gets closer to the
    // target, the smaller of the height and 131/198 of the width; a target of 130 or less keeps
    // 22.
    const int target = std::min(height, vdMulDiv(width, 131, 198));
    while (std::abs(KeypadHeight(bh + 1) - target) < std::abs(KeypadHeight(bh) - target)) ++bh;
  } else {
    bh = 2 * fontLineHeight;
  }
  l.ButtonHeight = bh;
  // Every size scales from a 22-pixel button: width 28, spacing 3, font 8. At 22 the keypad is
  // 5*22+6*3 = 128 high and 6*28+8*3+4 = 196 wide.
  l.ButtonWidth = vdMulDiv(bh, 28, 22);
  l.XSpace = l.YSpace = vdMulDiv(bh, 3, 22);
  l.WideButtonWidth = vdMulDiv(l.ButtonWidth, 17, 10);
  l.FontSize = vdMulDiv(bh, 8, 22);
  l.Height = 5 * bh + 6 * l.YSpace;
  l.Width = 6 * l.ButtonWidth + 8 * l.XSpace + 4;

  const int bw = l.ButtonWidth, xs = l.XSpace, ys = l.YSpace;
  const int gap = bw + 2 * xs + 4;  // the memory column and the space after it
  // The bottom (row+1)*(bh+ys) equals top+bh. Column 0 is the memory column; the other columns
  // start after the extra gap.
  auto cell = [&](int row, int column) {
    const int top = ys + row * (bh + ys);
    const int left = column == 0 ? xs : xs + gap + (column - 1) * (bw + xs);
    return TRect(left, top, left + bw, (row + 1) * (bh + ys));
  };
  // Row and column of each button below the top row, in button order from
  // cbMC on.
  static const uint8_t kCells[][2] = {
      {1, 0}, {2, 0}, {3, 0}, {4, 0},                                          // MC MR MS M+
      {4, 1}, {3, 1}, {3, 2}, {3, 3}, {2, 1}, {2, 2}, {2, 3}, {1, 1}, {1, 2}, {1, 3},  // 0-9
      {4, 2}, {4, 3},                                                          // +/- and decimal
      {1, 4}, {2, 4}, {3, 4}, {4, 4},                                          // / * - +
      {1, 5}, {2, 5}, {3, 5}, {4, 5}};                                         // sqrt % 1/x =
  // The table rows must follow the enum order from cbMC to the last kind: 24 entries.
  for (int b = cbMC; b < kvxCalcButtonCount; ++b) l.Bounds[b] = cell(kCells[b - cbMC][0], kCells[b - cbMC][1]);

  // The top row: C right-aligned with the last column, CE and Back to its
  // left.
  int right = l.Bounds[cbEqual].Right;
  // Filled right to left: C, then CE, then Back, each a wide button with ys between them.
  for (TvxCalcButtonKind b : {cbClear, cbCancel, cbBack}) {
    l.Bounds[b] = TRect(right - l.WideButtonWidth, ys, right, ys + bh);
    right -= l.WideButtonWidth + ys;
  }
  return l;
}

// --- The calculator editor's number text ------------------------------------------------

String vxCalcEditValueText(double value, int precision, bool scientific, bool thousandSeparators) {
  // Precision 0 means 15 significant digits.
  const int digits = precision == 0 ? 15 : precision;
  // The exponent always shows three digits: "1.2345E+003".
  String text = FloatToStrF(value, scientific ? ffExponent : ffGeneral, digits, scientific ? 3 : 0);
  if (!scientific) {
    if (thousandSeparators) vxInsertThousandSeparators(text);
    return text;
  }
  // In scientific form the mantissa loses trailing zeros and then a bare separator: "2.0000E+003"
  // becomes "2E+003".
  String exponent;
  vxExtractExponentPart(text, exponent);
  if (text.find(FormatSettings().DecimalSeparator) != String::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == FormatSettings().DecimalSeparator) text.pop_back();
  }
  return text + exponent;
}

// Only digits, signs, the locale separator and e/E pass. The text is then tested as it would read
// with the selection (clamped into the text) replaced by c: "5" typed at the start of "12" tests
// "512".
bool vxCalcEditAcceptsChar(std::string_view text, int selStart, int selLength, char c) {
  const char separator = FormatSettings().DecimalSeparator;
  const bool numeric = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == separator || c == 'e' || c == 'E';
  if (!numeric) return false;
  const size_t start = std::min(size_t(std::max(selStart, 0)), text.size());
  const size_t length = std::min(size_t(std::max(selLength, 0)), text.size() - start);
  String rest(text);
  rest.erase(start, length);
  // A minus into an emptied text is accepted so that a negative number can be started.
  if (c == '-' && rest.empty()) return true;
  rest.insert(start, 1, c);
  vxRemoveThousandSeparators(rest);
  double value;
  if (!TryStrToFloat(rest, value)) return false;
  const double magnitude = std::fabs(value);
  // Accepted are zero and magnitudes from the smallest subnormal double up to 1.7E+308.
  return value == 0 || (magnitude >= 5.0E-324 && magnitude <= 1.7E+308);
}
