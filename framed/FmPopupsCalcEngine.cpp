// A chained calculator: each operator evaluates what is pending, so
// 2 + 3 * 4 gives 20. Equals keeps the last operator and entry, so a second
// equals repeats them. Entries are typed as positive numbers; a fault
// (overflow, division by almost zero) leaves only Clear working.
#include "framed/FmPopupsCalcEngine.h"

#include <cmath>

#include "platform/Numbers.h"

// The digit keys are cells 0 to 9, so the cell is the digit; the display cell and unknown numbers
// do nothing.
void TFmCalculatorEngine::Press(int cell) {
  if (cell >= 0 && cell <= 9) return Digit(cell);
  switch (cell) {
    case ccDecimal: return DecimalPoint();
    case ccAdd: return Operator(opAdd);
    case ccSubtract: return Operator(opSubtract);
    case ccMultiply: return Operator(opMultiply);
    case ccDivide: return Operator(opDivide);
    case ccClear: return Clear();
    case ccEquals: return Equals();
    case ccSet: return Settle();
    default: return;
  }
}

// The first digit replaces the entry; later ones shift it left, or after the point add at weight
// 10^-decimals_: 12 with decimals_ 1 and digit 5 gives 12.5 and decimals_ 2.
void TFmCalculatorEngine::Digit(int d) {
  if (error_) return;
  if (startNewEntry_) {
    entry_ = d;
    startNewEntry_ = false;
  } else if (decimals_ <= 0) {
    entry_ = std::fabs(entry_) * 10 + d;
    if (!std::isfinite(entry_)) return Fail();
  } else {
    entry_ = std::fabs(entry_) + d * std::pow(10.0, -decimals_);
    ++decimals_;
  }
  showResult_ = false;
}

// Ignored once a digit follows the point; right after an operator or equals it starts the entry at
// 0.
void TFmCalculatorEngine::DecimalPoint() {
  if (error_ || decimals_ > 1) return;
  if (startNewEntry_) {
    entry_ = 0;
    showResult_ = false;
  }
  decimals_ = 1;
  startNewEntry_ = false;
}

// A pending operation is evaluated first, which chains left to right; once settled nothing is
// evaluated, and result_ is kept as the left operand unless no operator was pending.
void TFmCalculatorEngine::Operator(TFmCalcOp op) {
  if (error_) return;
  if (!settled_) {
    Evaluate();
    if (error_) return;
  } else {
    settled_ = false;
    if (pendingOp_ == opNone) result_ = entry_;
  }
  pendingOp_ = op;
  startNewEntry_ = true;
  decimals_ = 0;
}

// Keeps the operator and entry_, so after 2 + 3 * 4 = a second equals multiplies 20 by 4 again,
// giving 80. A divisor of magnitude 1E-16 or less, or a non-finite result, faults.
void TFmCalculatorEngine::Evaluate() {
  switch (pendingOp_) {
    case opNone:
      result_ = entry_;
      startNewEntry_ = true;
      decimals_ = 0;
      settled_ = true;
      return;
    case opAdd: result_ += entry_; break;
    case opSubtract: result_ -= entry_; break;
    case opMultiply: result_ *= entry_; break;
    case opDivide:
      if (std::fabs(entry_) <= 1E-16) return Fail();
      result_ /= entry_;
      break;
  }
  if (!std::isfinite(result_)) return Fail();
  showResult_ = true;
}

void TFmCalculatorEngine::Equals() {
  if (error_) return;
  Evaluate();
  startNewEntry_ = true;
  decimals_ = 0;
  settled_ = true;
}

void TFmCalculatorEngine::Settle() {
  if (error_ || settled_) return;
  Evaluate();
}

void TFmCalculatorEngine::Clear() { SetResult(0); }

// Also clears a fault, which is why Clear works after one.
void TFmCalculatorEngine::SetResult(double value) {
  result_ = entry_ = value;
  pendingOp_ = opNone;
  startNewEntry_ = settled_ = true;
  decimals_ = 0;
  error_ = false;
  showResult_ = true;
}

// decimals_ is one more than the fractional digits typed, so 1.50 shows two fixed decimals with
// its trailing zero; 12 shows as 12 plus the separator.
String TFmCalculatorEngine::DisplayText(const TFormatSettings& settings) const {
  if (error_) return "E";
  const double shown = showResult_ ? result_ : entry_;
  String text = decimals_ < 2 ? FloatToStrF(shown, ffGeneral, 15, 0, settings)
                              : FloatToStrF(shown, ffFixed, 15, decimals_ - 1, settings);
  if (text.find(settings.DecimalSeparator) == String::npos) text += settings.DecimalSeparator;
  return text;
}

int CalculatorCellForChar(char c, bool shift, char decimalSeparator) {
  if (c >= '0' && c <= '9') return c == '8' && shift ? ccMultiply : c - '0';
  if (c == decimalSeparator) return ccDecimal;
  switch (c) {
    case '-': return ccSubtract;
    case '/': return ccDivide;
    case '*': return ccMultiply;
    case '+': return ccAdd;
    case '=': return shift ? ccAdd : ccEquals;
    case 'C':
    case 'c': return ccClear;
    default: return kNoCell;
  }
}

// Rows and columns share the origins in p, so keys are b-pixel squares 4 apart, moved in by 2 for
// the listed borders: width 124 gives b 21 and origins 4, 29, 54, 79, 104. Clear and equals span
// two rows, 0 two columns.
TFmCalculatorLayout LayoutCalculator(int width, TFrameStyleEx borderOuter, bool popup) {
  // Five keys, four gaps of 4 and a margin of 4 on the left; the keys are
  // one pixel wider than the fifth of what is left.
  const int b = (width - 24) / 5 + 1;
  int c = 0;
  switch (borderOuter) {
    case fsGroove: case fsBump: case fsLowered: case fsButtonDown: case fsRaised: case fsButtonUp:
    case fsFlatBold: case fsFlatRounded: c = 2; break;
    default: break;
  }
  const int p[5] = {c + 4, c + 8 + b, c + 12 + 2 * b, c + 16 + 3 * b, c + 20 + 4 * b};
  TFmCalculatorLayout l;
  auto key = [&](int cell, int col, int row) { l.Cells[cell] = TRect(p[col], p[row], p[col] + b, p[row] + b); };
  if (popup) {
    l.Cells[ccDisplay] = TRect(p[0], p[0], p[3] + b, p[0] + b);
    key(ccSet, 4, 0);
  } else {
    l.Cells[ccDisplay] = TRect(p[0], p[0], p[4] + b, p[0] + b);
  }
  key(7, 0, 1), key(8, 1, 1), key(9, 2, 1), key(ccDivide, 3, 1);
  l.Cells[ccClear] = TRect(p[4], p[1], p[4] + b, p[2] + b);
  key(4, 0, 2), key(5, 1, 2), key(6, 2, 2), key(ccMultiply, 3, 2);
  key(1, 0, 3), key(2, 1, 3), key(3, 2, 3), key(ccSubtract, 3, 3);
  l.Cells[ccEquals] = TRect(p[4], p[3], p[4] + b, p[4] + b);
  l.Cells[0] = TRect(p[0], p[4], p[1] + b, p[4] + b);
  key(ccDecimal, 2, 4), key(ccAdd, 3, 4);
  return l;
}
