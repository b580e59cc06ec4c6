// One spin step: a value inside the bounds moves by the step when the
// result stays inside; beyond a bound the range stops at it, refuses the
// step, or wraps around, the span of a revolution being Max - Min + 1 (so
// that with bounds 0 and 10 one step down from 0 gives 10). Integers are
// computed in 128 bits and doubles in long double, where no sum of two
// values of the type overflows and the distances to the bounds are exact;
// a step longer than a revolution wraps as many times as it needs.
#include "editors_ext/vxSpinEditRules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "foundation/vdCore.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/Numbers.h"

namespace {

constexpr double kFloatLimit = 1.7E+308;
using Wide = __int128;

// The wrapped place of an overshooting value: one revolution back or on,
// and a remainder for longer steps.
Wide WrapInt(Wide v, Wide min, Wide max) {
  const Wide span = max - min + 1;
  Wide r = (v - min) % span;
  if (r < 0) r += span;
  return min + r;
}

// Doubles revolve by the same span, which leaves a gap between Max and the
// next revolution's Min: a value that lands there goes on to the bound the
// step passed last, Min going up and Max going down.
long double WrapFloat(long double v, long double min, long double max, bool up) {
  const long double span = max - min + 1;
  if (v < min) v += span;
  else if (v > max) v -= span;
  if (v >= min && v <= max) return v;
  long double r = std::fmod(v - min, span);
  if (r < 0) r += span;
  if (r <= max - min) return min + r;
  return up ? min : max;
}

// A double step as an integer, halves to even; beyond any distance two
// Int64 values can have, it is cut to one that still passes every bound.
Wide IntStep(double step) {
  constexpr double kFar = 4.0E19;
  if (std::isnan(step)) return 0;
  return Wide(std::nearbyint(std::clamp(step, -kFar, kFar)));
}

}  // namespace

TvxSpinRangeBehaviour vxSpinRangeBehaviour(bool circular, bool rangeLimited) {
  return circular ? srbWrap : rangeLimited ? srbStop : srbRefuse;
}

TvxSpinValue vxSpinTypeLimit(TvxSpinEditValueType type, bool minimum) {
  if (type == vtFloat) return TvxSpinValue::OfFloat(minimum ? -kFloatLimit : kFloatLimit);
  return TvxSpinValue::OfInt(minimum ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max());
}

int vxSpinTypeSide(TvxSpinEditValueType type, double number) {
  // 2^63 is the first double beyond the Int64 range.
  constexpr double kIntBeyond = 9223372036854775808.0;
  if (type == vtInt) return number >= kIntBeyond ? 1 : number < -kIntBeyond ? -1 : 0;
  return number > kFloatLimit ? 1 : number < -kFloatLimit ? -1 : 0;
}

TvxSpinValue vxSpinRoundToValueType(TvxSpinEditValueType type, double value) {
  if (type == vtFloat) return TvxSpinValue::OfFloat(value);
  if (std::isnan(value)) return TvxSpinValue::OfInt(0);
  if (const int side = vxSpinTypeSide(vtInt, value)) return vxSpinTypeLimit(vtInt, side < 0);
  return TvxSpinValue::OfInt(int64_t(std::nearbyint(value)));  // the default rounding: half to even
}

double vxSpinIncrement(int kind, double increment, double largeIncrement) {
  switch (kind) {
    case skDecrement: return -increment;
    case skIncrement: return increment;
    case skFastDecrement: return -largeIncrement;
    case skFastIncrement: return largeIncrement;
    default: throw EvdException("TvxCustomSpinEditProperties.GetIncrement fails");
  }
}

TvxSpinRange vxSpinRange(TvxSpinEditValueType type, bool minAssigned, double minValue, bool maxAssigned,
                         double maxValue, TvxSpinRangeBehaviour behaviour) {
  TvxSpinRange r;
  r.Type = type;
  r.Min = minAssigned ? vxSpinRoundToValueType(type, minValue) : vxSpinTypeLimit(type, true);
  r.Max = maxAssigned ? vxSpinRoundToValueType(type, maxValue) : vxSpinTypeLimit(type, false);
  r.Behaviour = behaviour;
  return r;
}

TvxSpinDistance vxSpinDistanceToBound(const TvxSpinRange& range, const TvxSpinValue& value, bool minimum) {
  const TvxSpinValue& bound = minimum ? range.Min : range.Max;
  TvxSpinDistance d;
  if (range.Type == vtInt)
    d.Int = Wide(bound.Int) - value.Int;
  else
    d.Float = (long double)bound.Float - value.Float;
  return d;
}

bool vxSpinApplyIncrement(const TvxSpinRange& range, const TvxSpinValue& v, double step, const TvxSpinDistance& below,
                          const TvxSpinDistance& above, TvxSpinValue& result) {
  if (range.Type == vtInt) {
    const Wide s = IntStep(step);
    const Wide target = Wide(v.Int) + s;
    if (below.Int <= s && s <= above.Int) {
      result = TvxSpinValue::OfInt(int64_t(target));
      return true;
    }
    switch (range.Behaviour) {
      case srbRefuse: return false;
      case srbStop: result = s < below.Int ? range.Min : range.Max; return true;
      case srbWrap: result = TvxSpinValue::OfInt(int64_t(WrapInt(target, range.Min.Int, range.Max.Int))); return true;
    }
    return false;
  }
  const long double target = (long double)v.Float + step;
  if (below.Float <= step && step <= above.Float) {
    result = TvxSpinValue::OfFloat(double(target));
    return true;
  }
  switch (range.Behaviour) {
    case srbRefuse: return false;
    case srbStop: result = step < below.Float ? range.Min : range.Max; return true;
    case srbWrap:
      result = TvxSpinValue::OfFloat(double(WrapFloat(target, range.Min.Float, range.Max.Float, step > 0)));
      return true;
  }
  return false;
}

int vxSpinRangeSide(const TvxSpinRange& range, const TvxSpinValue& value) {
  const double v = value.AsDouble();
  if (range.Type == vtInt ? value.Int < range.Min.Int : v < range.Min.Float) return -1;
  if (range.Type == vtInt ? value.Int > range.Max.Int : v > range.Max.Float) return 1;
  return 0;
}

TvxSpinValue vxSpinClampToRange(const TvxSpinRange& range, const TvxSpinValue& value) {
  const int side = vxSpinRangeSide(range, value);
  return side < 0 ? range.Min : side > 0 ? range.Max : value;
}

bool vxSpinStep(const TvxSpinRange& range, const TvxSpinValue& value, int kind, double step, TvxSpinValue& result,
                int beyond, const TvxSpinIncrementStep& applyIncrement) {
  const bool increasing = vxIsIncreasingSpinKind(kind);
  const bool wraps = range.Behaviour == srbWrap;
  const int side = beyond != 0 ? beyond : vxSpinRangeSide(range, value);
  const bool belowMin = side < 0, aboveMax = side > 0;
  if (belowMin) {
    if (!increasing && !wraps) return false;
    result = increasing ? range.Min : range.Max;
    return true;
  }
  if (aboveMax) {
    if (increasing && !wraps) return false;
    result = increasing ? range.Min : range.Max;
    return true;
  }
  if (applyIncrement) return applyIncrement(value, step, result);
  return vxSpinApplyIncrement(range, value, step, vxSpinDistanceToBound(range, value, true),
                              vxSpinDistanceToBound(range, value, false), result);
}

String vxSpinValueText(const TvxSpinValue& value) {
  return value.Type == vtInt ? String(IntToStr(value.Int)) : FloatToStr(value.Float);
}

bool vxSpinTextToValue(std::string_view text, TvxSpinEditValueType type, TvxSpinValue& value) {
  if (type == vtInt) {
    const String t = Trim(text);
    // Decimal only: the integer reader would take "$1F" as hexadecimal.
    if (t.find_first_not_of("+-0123456789") != String::npos) return false;
    int64_t v;
    if (!TryStrToInt64(t, v)) return false;
    value = TvxSpinValue::OfInt(v);
    return true;
  }
  double v;
  if (!TryStrToFloat(text, v) || v < -kFloatLimit || v > kFloatLimit) return false;
  value = TvxSpinValue::OfFloat(v);
  return true;
}

bool vxSpinIsCharValidForValue(char c, TvxSpinEditValueType type, bool canEdit, bool hasGetValueHandler,
                               std::string_view additionalChars) {
  if (canEdit && hasGetValueHandler) return true;
  const bool valid = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' || c == 'E' ||
                     (type == vtFloat && c == FormatSettings().DecimalSeparator) || (unsigned char)c < 32 ||
                     additionalChars.find(c) != std::string_view::npos;
  if (!valid || canEdit) return valid;
  const bool typed = (unsigned char)c >= 32 || c == '\b';
  return !typed;
}

std::array<TRect, 4> vxSpinButtonBounds(const TvxSpinButtonLayout& l, TRect& area) {
  std::array<TRect, 4> r{};
  auto takeRight = [&](int kind, int width, int bottomCut) {
    width = std::min(width, std::max(0, area.Width()));
    r[size_t(kind)] = TRect(area.Right - width, area.Top, area.Right, area.Bottom - bottomCut);
    area.Right -= width;
  };
  auto takeLeft = [&](int kind, int width) {
    width = std::min(width, std::max(0, area.Width()));
    r[size_t(kind)] = TRect(area.Left, area.Top, area.Left + width, area.Bottom);
    area.Left += width;
  };
  if (l.FastButtons) takeRight(skFastIncrement, l.FastWidth, l.BottomCorrection);
  if (l.Position == sbpVert) {
    const int width = std::min(l.ButtonWidth, std::max(0, area.Width()));
    const int upper = (area.Height() - l.Delimiter) / 2;
    r[skIncrement] = TRect(area.Right - width, area.Top, area.Right, area.Top + upper);
    r[skDecrement] = TRect(area.Right - width, area.Top + upper + l.Delimiter, area.Right, area.Bottom);
    area.Right -= width;
    if (l.FastButtons) takeRight(skFastDecrement, l.FastWidth, 0);
    return r;
  }
  takeRight(skIncrement, l.SpinWidth, 0);
  if (l.Position == sbpHorzRight) {
    takeRight(skDecrement, l.SpinWidth, 0);
    if (l.FastButtons) takeRight(skFastDecrement, l.FastWidth, 0);
  } else {
    if (l.FastButtons) takeLeft(skFastDecrement, l.FastWidth);
    takeLeft(skDecrement, l.SpinWidth);
  }
  return r;
}

namespace {

// The spin buttons from left to right, each column from top to bottom; an
// empty column stands for the text between two groups that do not touch.
using TSpinColumns = std::vector<std::vector<int>>;
TSpinColumns SpinButtonColumns(int count, TvxSpinEditButtonsPosition position) {
  const bool fast = count == 4;
  if (count != 2 && !fast) return {};
  switch (position) {
    case sbpVert:
      if (!fast) return {{skIncrement, skDecrement}};
      return {{skFastDecrement}, {skIncrement, skDecrement}, {skFastIncrement}};
    case sbpHorzRight:
      if (!fast) return {{skDecrement}, {skIncrement}};
      return {{skFastDecrement}, {skDecrement}, {skIncrement}, {skFastIncrement}};
    case sbpHorzLeftRight:
      if (!fast) return {{skDecrement}, {}, {skIncrement}};
      return {{skFastDecrement}, {skDecrement}, {}, {skIncrement}, {skFastIncrement}};
  }
  return {};
}

uint8_t KindBit(int kind) { return uint8_t(1 << kind); }

}  // namespace

uint8_t vxSpinAdjoiningButtons(int kind, int count, TvxSpinEditButtonsPosition position, TvxSpinSide side) {
  const TSpinColumns columns = SpinButtonColumns(count, position);
  auto column = [&](size_t c) {
    uint8_t set = 0;
    for (int k : columns[c]) set |= KindBit(k);
    return set;
  };
  for (size_t c = 0; c < columns.size(); ++c)
    for (size_t r = 0; r < columns[c].size(); ++r) {
      if (columns[c][r] != kind) continue;
      switch (side) {
        case spsLeft: return c > 0 ? column(c - 1) : 0;
        case spsRight: return c + 1 < columns.size() ? column(c + 1) : 0;
        case spsTop: return r > 0 ? KindBit(columns[c][r - 1]) : 0;
        case spsBottom: return r + 1 < columns[c].size() ? KindBit(columns[c][r + 1]) : 0;
      }
    }
  return 0;
}

int vxSpinThemePart(int kind, TvxSpinEditButtonsPosition position) {
  enum { kUp = 1, kDown = 2, kUpHorz = 3, kDownHorz = 4 };
  const bool up = vxIsIncreasingSpinKind(kind);
  if (position == sbpVert && kind <= skIncrement) return up ? kUp : kDown;
  return up ? kUpHorz : kDownHorz;
}
