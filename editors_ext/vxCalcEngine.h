// The calculator's arithmetic, portable: a pocket calculator of 27 buttons
// that works in 80-bit extended precision on a display text it does not
// own, its memory, its percentages and its error display; which typed
// character presses which button; the layout of the buttons for a client
// size; and the number-text helpers the calculator and its editor share.
// The control (vxCalc) draws the buttons and feeds them mouse and keys.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"
#include "platform/Text.h"

// The buttons in the order of the button table; cbNone means no button.
enum TvxCalcButtonKind : uint8_t {
  cbBack, cbCancel, cbClear,
  cbMC, cbMR, cbMS, cbMP,
  cbNum0, cbNum1, cbNum2, cbNum3, cbNum4, cbNum5, cbNum6, cbNum7, cbNum8, cbNum9,
  cbSign, cbDecimal, cbDiv, cbMul, cbSub, cbAdd, cbSqrt, cbPercent, cbRev, cbEqual,
  cbNone
};
constexpr int kvxCalcButtonCount = cbNone;

// csFirst: the display shows a result or a fresh value, and the next digit
// starts a new number; csValid: a number is being typed; csError: the
// display shows the error text.
enum TvxCalcState : uint8_t { csFirst, csValid, csError };

// A button's caption; the decimal button shows the locale's separator.
String vxCalcButtonCaption(TvxCalcButtonKind kind);
// The button a typed character presses, or cbNone.
TvxCalcButtonKind vxCalcButtonForChar(char c);

// The calculator's state and button actions. The display belongs to the
// host: GetDisplayText and SetDisplayText reach it, and the other hooks
// tell the host what happened.
class TvxCalcEngine {
 public:
  virtual ~TvxCalcEngine() = default;

  // The number shown: 0 in the error state, else the display text read as
  // a number (empty reads 0; thousand separators are ignored). A text that
  // is no number raises EConvertError.
  long double GetValue();
  // Shows value with Max(2, Precision) significant digits (at most the 18
  // an extended value holds); a value beyond the extended range (an
  // overflow) shows the error instead.
  void SetValue(long double value);
  // The action of one button.
  void ButtonClick(TvxCalcButtonKind button);
  // Shows a pasted number (the currency symbol dropped), 0 when the text is
  // no number.
  void PasteText(std::string_view text);
  // Forgets the pending operation and the memory, as a new layout does.
  void ResetCalculator();

  uint8_t Precision() const { return precision_; }
  void SetPrecision(uint8_t value) { precision_ = value; }
  bool BeepOnError() const { return beepOnError_; }
  void SetBeepOnError(bool value) { beepOnError_ = value; }
  long double Memory() const { return memory_; }
  TvxCalcButtonKind Operator() const { return operator_; }
  long double Operand() const { return operand_; }
  TvxCalcState State() const { return state_; }

  virtual String GetDisplayText() { return String(); }
  virtual void SetDisplayText(const String& text) {}

 protected:
  // Brackets each button action; changed tells whether the display text
  // changed in between.
  virtual void LockChanges(bool lock, bool changed) {}
  // Before each action: may replace the button.
  virtual void ButtonClicking(TvxCalcButtonKind& button) {}
  // After SetValue changed the display text.
  virtual void DisplayChanged() {}
  // After "%" or "=".
  virtual void ResultShown() {}
  // After the memory changed (whether it holds a value decides the look of
  // the MC and MR buttons).
  virtual void MemoryChanged() {}
  virtual void Beep() {}

 private:
  void RunButton(TvxCalcButtonKind button);
  void StartNumber();
  void AppendDigit(char digit);
  void Backspace();
  void ApplyOperator(TvxCalcButtonKind button);
  void SetError();
  void BeepIfAllowed();

  uint8_t precision_ = 15;
  bool beepOnError_ = true;
  long double memory_ = 0;
  TvxCalcButtonKind operator_ = cbEqual;
  long double operand_ = 0;
  TvxCalcState state_ = csFirst;
};

// The sizes and button rectangles for a client area of width x height.
// With autoFontSize the button height follows the client size; without,
// it is twice fontLineHeight.
struct TvxCalcLayout {
  int ButtonHeight = 22;
  int ButtonWidth = 28;
  int WideButtonWidth = 47;
  int XSpace = 3;
  int YSpace = 3;
  int FontSize = 8;
  int Width = 198;
  int Height = 131;
  TRect Bounds[kvxCalcButtonCount] = {};
};
TvxCalcLayout vxCalcLayout(int width, int height, bool autoFontSize, int fontLineHeight);

// --- The calculator editor's number text ------------------------------------------------

// The precision the editor reads: anything from 16 up is 15.
inline int vxCalcEditPrecision(int precision) { return precision >= 16 ? 15 : precision; }
// A value as the editor shows it: with precision significant digits (15
// for 0) in the general format, or the exponent format when scientific,
// whose mantissa then loses its trailing zeros and separator ("1.2345E+003");
// otherwise grouped by thousands when asked.
String vxCalcEditValueText(double value, int precision, bool scientific, bool thousandSeparators);
// Whether character c typed into text (whose selection of selLength
// characters starts at selStart) keeps it a number: a character of a
// floating-point number, a minus sign into an otherwise empty text, or a
// text that, without thousand separators, reads as 0 or a double of a
// magnitude from 5.0E-324 to 1.7E+308.
bool vxCalcEditAcceptsChar(std::string_view text, int selStart, int selLength, char c);
