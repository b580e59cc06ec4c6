// The spin editor's arithmetic, portable: values of its two types (a signed
// 64-bit integer or a double), the increments of the four spin kinds, the
// bounds in the value type, and one spin step that stops at a bound, wraps
// around or is refused. No step overflows the value type: distances and
// wrapped values are computed wider than the type and land inside it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/Geometry.h"
#include "platform/Text.h"

enum TvxSpinEditValueType : uint8_t { vtInt, vtFloat };

// The spin kinds, which are also the spin buttons' indexes.
enum : int { skDecrement, skIncrement, skFastDecrement, skFastIncrement };
inline bool vxIsIncreasingSpinKind(int kind) { return kind == skIncrement || kind == skFastIncrement; }

// Where the spin buttons go: the decrements at the left and the increments
// at the right, both at the right side, or one over the other at the right.
enum TvxSpinEditButtonsPosition : uint8_t { sbpHorzLeftRight, sbpHorzRight, sbpVert };

// The spin buttons' places in the button area, by spin kind; area loses
// what they take. SpinWidth is the width of a horizontal button, FastWidth
// of a fast one, ButtonWidth of the pair one over the other; Delimiter is
// the gap between that pair, BottomCorrection what the fast increment
// leaves at the bottom.
struct TvxSpinButtonLayout {
  TvxSpinEditButtonsPosition Position = sbpVert;
  bool FastButtons = false;
  int ButtonWidth = 0, SpinWidth = 0, FastWidth = 0;
  int Delimiter = 0, BottomCorrection = 0;
};
std::array<TRect, 4> vxSpinButtonBounds(const TvxSpinButtonLayout& layout, TRect& area);
// The buttons the settings show: none when hidden, else two, or four with
// the fast ones.
inline int vxSpinButtonCount(bool visible, bool fastButtons) { return !visible ? 0 : fastButtons ? 4 : 2; }
// The part of the spin theme class a button draws: up and down one over
// the other, the horizontal ones for the other positions and the fast
// buttons.
int vxSpinThemePart(int kind, TvxSpinEditButtonsPosition position);

// The spin buttons that adjoin a spin button on one side, as a set of
// spin kinds (bit k for kind k): the pair one over the other and the
// buttons side by side in a row (two or four at the right, two at each
// side when apart). Adjoining flat buttons share one edge: the left or
// upper button draws it.
enum TvxSpinSide : uint8_t { spsLeft, spsTop, spsRight, spsBottom };
uint8_t vxSpinAdjoiningButtons(int kind, int count, TvxSpinEditButtonsPosition position, TvxSpinSide side);

// What a range does with a step beyond a bound.
enum TvxSpinRangeBehaviour : uint8_t { srbRefuse, srbStop, srbWrap };
TvxSpinRangeBehaviour vxSpinRangeBehaviour(bool circular, bool rangeLimited);

// A number of the value type: Int for vtInt, Float for vtFloat.
struct TvxSpinValue {
  TvxSpinEditValueType Type = vtInt;
  int64_t Int = 0;
  double Float = 0;

  static TvxSpinValue OfInt(int64_t v) { return {vtInt, v, 0}; }
  static TvxSpinValue OfFloat(double v) { return {vtFloat, 0, v}; }
  double AsDouble() const { return Type == vtInt ? double(Int) : Float; }
  friend bool operator==(const TvxSpinValue&, const TvxSpinValue&) = default;
};

// The type's own limits: the Int64 range, or -1.7E+308..1.7E+308.
TvxSpinValue vxSpinTypeLimit(TvxSpinEditValueType type, bool minimum);
// A double in the value type: integers round half to even, and a value
// beyond the Int64 range takes the nearer Int64 limit.
TvxSpinValue vxSpinRoundToValueType(TvxSpinEditValueType type, double value);

// The step of a spin kind: -increment, +increment, -largeIncrement,
// +largeIncrement; another kind raises EvdException.
double vxSpinIncrement(int kind, double increment, double largeIncrement);

// The bounds in the value type (an unassigned bound is the type's limit)
// and what a step beyond them does.
struct TvxSpinRange {
  TvxSpinEditValueType Type = vtInt;
  TvxSpinValue Min, Max;
  TvxSpinRangeBehaviour Behaviour = srbStop;
};
TvxSpinRange vxSpinRange(TvxSpinEditValueType type, bool minAssigned, double minValue, bool maxAssigned,
                         double maxValue, TvxSpinRangeBehaviour behaviour);
// Where a value of the range's type lies: -1 below Min, 1 above Max, 0
// within.
int vxSpinRangeSide(const TvxSpinRange& range, const TvxSpinValue& value);
// The nearer bound of a value beyond the range, the value itself within.
TvxSpinValue vxSpinClampToRange(const TvxSpinRange& range, const TvxSpinValue& value);

// Where a number lies against what the type can hold: -1 below it, 1
// above it (1.7E308 in whole numbers), 0 within.
int vxSpinTypeSide(TvxSpinEditValueType type, double number);

// The room from a value to the bound on one side (Min below, negative;
// Max above), exact: in a type wider than the value type, where no
// difference of two of its values overflows (Int for vtInt, Float for
// vtFloat).
struct TvxSpinDistance {
  __int128 Int = 0;
  long double Float = 0;
};
TvxSpinDistance vxSpinDistanceToBound(const TvxSpinRange& range, const TvxSpinValue& value, bool minimum);
// A step from a value inside the range, given its rooms below and above:
// the value moved by the step (cast to the value type) when it stays
// between the bounds; beyond them, by the range's behaviour, refused
// (False), stopped at the bound passed, or wrapped around.
bool vxSpinApplyIncrement(const TvxSpinRange& range, const TvxSpinValue& value, double step,
                          const TvxSpinDistance& below, const TvxSpinDistance& above, TvxSpinValue& result);
// The step of a value inside the range (the editor's own operation);
// without one, vxSpinApplyIncrement with the value's rooms.
using TvxSpinIncrementStep = std::function<bool(const TvxSpinValue& value, double step, TvxSpinValue& result)>;

// The new value after a step of the given kind from value (in the range's
// type); the step is the kind's increment. False when the range refuses
// the step. A number held beyond what the type can hold (beyond: its
// vxSpinTypeSide) lies beyond the bound on that side, whatever value
// the type made of it.
bool vxSpinStep(const TvxSpinRange& range, const TvxSpinValue& value, int kind, double step, TvxSpinValue& result,
                int beyond = 0, const TvxSpinIncrementStep& applyIncrement = nullptr);

// The plain text of a value: decimal digits of an integer, the shortest
// text of a double.
String vxSpinValueText(const TvxSpinValue& value);
// A text as a number of the type: a decimal Int64, or a float with the
// locale's decimal separator within -1.7E+308..1.7E+308.
bool vxSpinTextToValue(std::string_view text, TvxSpinEditValueType type, TvxSpinValue& value);

// Whether a typed character may go into the text: digits and signs, the
// letter e, the decimal separator for floats, control characters and the
// additionally accepted characters. With an OnGetValue handler (and
// CanEdit) anything goes; without CanEdit no printable character or
// backspace does.
bool vxSpinIsCharValidForValue(char c, TvxSpinEditValueType type, bool canEdit, bool hasGetValueHandler,
                               std::string_view additionalChars);
