// The spin editor's arithmetic (steps inside the bounds, stopping, refusing
// and wrapping at them, values already outside, steps near the Int64 and
// double limits) and the time editor's text rules (items, seconds, suffix
// steps, digit and suffix correction, masks, text to time). The steps near
// the limits are what UBSan watches.
#include <gtest/gtest.h>

#include <limits>

#include "editors_ext/vxSpinEditRules.h"
#include "editors_ext/vxTimeEditRules.h"
#include "foundation/vdCore.h"
#include "platform/FormatSettings.h"

namespace {

constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();

// The locale, put back after each test.
class SpinTimeRules : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = FormatSettings(); }
  void TearDown() override { FormatSettings() = saved_; }

 private:
  TFormatSettings saved_;
};

// One step from value; "refused" when the range refuses it.
String Step(const TvxSpinRange& range, TvxSpinValue value, int kind, double increment = 1,
            double largeIncrement = 10) {
  TvxSpinValue result;
  if (!vxSpinStep(range, value, kind, vxSpinIncrement(kind, increment, largeIncrement), result)) return "refused";
  return range.Type == vtInt ? IntToStr(result.Int) : FloatToStr(result.Float);
}

TEST_F(SpinTimeRules, IntegerStepsStopWrapOrAreRefusedAtTheBounds) {
  const TvxSpinRange stop = vxSpinRange(vtInt, true, 0, true, 10, vxSpinRangeBehaviour(false, true));
  const TvxSpinRange wrap = vxSpinRange(vtInt, true, 0, true, 10, vxSpinRangeBehaviour(true, true));
  const TvxSpinRange refuse = vxSpinRange(vtInt, true, 0, true, 10, vxSpinRangeBehaviour(false, false));
  auto I = TvxSpinValue::OfInt;
  struct Case {
    const TvxSpinRange* range;
    int64_t value;
    int kind;
    double increment;
    const char* result;
  } const cases[] = {
      {&stop, 5, skIncrement, 1, "6"},
      {&stop, 0, skDecrement, 1, "0"},
      {&stop, 10, skIncrement, 1, "10"},
      {&stop, 5, skFastIncrement, 1, "10"},   // LargeIncrement 10 stops at Max
      {&stop, 5, skIncrement, 1.5, "7"},      // an integer increment of 1.5 steps by 2
      {&stop, 5, skIncrement, 2.5, "7"},      // halves to even
      {&stop, 5, skIncrement, 0, "5"},
      {&wrap, 0, skDecrement, 1, "10"},
      {&wrap, 10, skIncrement, 1, "0"},
      {&wrap, 9, skIncrement, 3, "1"},
      {&wrap, 5, skFastIncrement, 1, "4"},
      {&wrap, 5, skIncrement, 100, "6"},      // longer than a revolution: wraps on
      {&wrap, 5, skDecrement, 100, "4"},
      {&refuse, 10, skIncrement, 1, "refused"},
      {&refuse, 9, skIncrement, 1, "10"},
      // A value already beyond a bound: towards the range gives the bound,
      // further out only wraps.
      {&stop, 15, skDecrement, 1, "10"},
      {&stop, 15, skIncrement, 1, "refused"},
      {&wrap, 15, skIncrement, 1, "0"},
      {&stop, -5, skIncrement, 1, "0"},
      {&stop, -5, skDecrement, 1, "refused"},
      {&wrap, -5, skDecrement, 1, "10"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Step(*c.range, I(c.value), c.kind, c.increment), c.result)
        << c.value << " kind " << c.kind << " by " << c.increment << " behaviour " << int(c.range->Behaviour);
}

// Near the Int64 limits nothing overflows: the unbounded range stops or
// wraps at the type's limits, and huge increments saturate.
TEST_F(SpinTimeRules, IntegerStepsNearTheLimitsDoNotOverflow) {
  const TvxSpinRange open = vxSpinRange(vtInt, false, 0, false, 0, srbStop);
  const TvxSpinRange circle = vxSpinRange(vtInt, false, 0, false, 0, srbWrap);
  auto I = TvxSpinValue::OfInt;
  EXPECT_EQ(Step(open, I(kMax64), skIncrement), IntToStr(kMax64));
  EXPECT_EQ(Step(open, I(kMax64 - 1), skIncrement), IntToStr(kMax64));
  EXPECT_EQ(Step(open, I(kMin64), skDecrement), IntToStr(kMin64));
  EXPECT_EQ(Step(open, I(kMin64), skIncrement, 1e30), IntToStr(kMax64));
  EXPECT_EQ(Step(open, I(kMax64), skDecrement, 1e30), IntToStr(kMin64));
  EXPECT_EQ(Step(open, I(-5), skFastIncrement, 1, 1e19), IntToStr(kMax64));
  EXPECT_EQ(Step(circle, I(kMax64), skIncrement), IntToStr(kMin64));
  EXPECT_EQ(Step(circle, I(kMin64), skDecrement), IntToStr(kMax64));
  EXPECT_EQ(Step(circle, I(kMax64 - 2), skIncrement, 5), IntToStr(kMin64 + 2));

  // Bounds at the limits and beyond them.
  const TvxSpinRange wide = vxSpinRange(vtInt, true, -1e30, true, 1e30, srbWrap);
  EXPECT_EQ(wide.Min.Int, kMin64);
  EXPECT_EQ(wide.Max.Int, kMax64);
  const TvxSpinRange high = vxSpinRange(vtInt, true, double(kMax64 - 1024), false, 0, srbWrap);
  EXPECT_EQ(Step(high, I(kMin64), skIncrement), IntToStr(high.Min.Int));
}

TEST_F(SpinTimeRules, FloatStepsFollowTheSameRules) {
  const TvxSpinRange wrap = vxSpinRange(vtFloat, true, 0, true, 10, srbWrap);
  const TvxSpinRange stop = vxSpinRange(vtFloat, true, 0, true, 10, srbStop);
  auto F = TvxSpinValue::OfFloat;
  EXPECT_EQ(Step(wrap, F(0), skDecrement), "10");
  EXPECT_EQ(Step(wrap, F(10), skIncrement), "0");
  EXPECT_EQ(Step(wrap, F(9.5), skIncrement), "0");   // between 10 and the next revolution
  EXPECT_EQ(Step(wrap, F(0.5), skDecrement), "10");
  EXPECT_EQ(Step(wrap, F(9.5), skIncrement, 1.25), "0");
  EXPECT_EQ(Step(stop, F(9.5), skIncrement), "10");
  EXPECT_EQ(Step(stop, F(2.5), skIncrement, 0.25), "2.75");
  EXPECT_EQ(Step(wrap, F(5), skIncrement, 1000), "4");  // 1005 is 91 revolutions of 11 and 4

  const TvxSpinRange open = vxSpinRange(vtFloat, false, 0, false, 0, srbStop);
  const TvxSpinRange circle = vxSpinRange(vtFloat, false, 0, false, 0, srbWrap);
  EXPECT_EQ(Step(open, F(1.6E308), skFastIncrement, 1, 1E308), "1.7E308");
  EXPECT_EQ(Step(open, F(-1.6E308), skFastDecrement, 1, 1E308), "-1.7E308");
  TvxSpinValue result;
  ASSERT_TRUE(vxSpinStep(circle, F(1.6E308), skFastIncrement, 1E308, result));
  EXPECT_GE(result.Float, -1.7E308);
  EXPECT_LE(result.Float, 1.7E308);
  // The room above -1.7E308 is wider than any double: a step longer than
  // 1.7E308 lands inside the range, not on its bound.
  ASSERT_TRUE(vxSpinStep(open, F(-1.7E308), skFastIncrement, 1.75E308, result));
  EXPECT_NEAR(result.Float / 1E306, 5, 1E-9);
}

// Where a number lies against what the type can hold: 2^63 is the first
// double beyond the Int64 range.
TEST_F(SpinTimeRules, WhereANumberLiesAgainstTheType) {
  EXPECT_EQ(vxSpinTypeSide(vtInt, 1.7E308), 1);
  EXPECT_EQ(vxSpinTypeSide(vtInt, 9223372036854775808.0), 1);
  EXPECT_EQ(vxSpinTypeSide(vtInt, 9223372036854774784.0), 0);
  EXPECT_EQ(vxSpinTypeSide(vtInt, -1.7E308), -1);
  EXPECT_EQ(vxSpinTypeSide(vtFloat, 1.7E308), 0);
  EXPECT_EQ(vxSpinTypeSide(vtFloat, -1.75E308), -1);

  // A number held beyond the type is beyond the bound on that side, even
  // where the type's nearest value is the bound itself: back gives the
  // bound, further out is refused unless the range wraps.
  const TvxSpinRange stop = vxSpinRange(vtInt, false, 0, false, 0, srbStop);
  const TvxSpinRange wrap = vxSpinRange(vtInt, true, -5, true, 5, srbWrap);
  const TvxSpinValue top = vxSpinRoundToValueType(vtInt, 1.7E308), bottom = vxSpinRoundToValueType(vtInt, -1.7E308);
  TvxSpinValue result;
  EXPECT_FALSE(vxSpinStep(stop, top, skIncrement, 1, result, 1));
  ASSERT_TRUE(vxSpinStep(stop, top, skDecrement, -1, result, 1));
  EXPECT_EQ(result, stop.Max);
  EXPECT_FALSE(vxSpinStep(stop, bottom, skFastDecrement, -10, result, -1));
  ASSERT_TRUE(vxSpinStep(stop, bottom, skFastIncrement, 10, result, -1));
  EXPECT_EQ(result, stop.Min);
  ASSERT_TRUE(vxSpinStep(wrap, top, skIncrement, 1, result, 1));
  EXPECT_EQ(result, TvxSpinValue::OfInt(-5));
}

TEST_F(SpinTimeRules, IncrementsTextAndCharacters) {
  EXPECT_EQ(vxSpinIncrement(skDecrement, 2, 20), -2);
  EXPECT_EQ(vxSpinIncrement(skFastIncrement, 2, 20), 20);
  for (int kind : {-1, 4}) {
    try {
      vxSpinIncrement(kind, 1, 10);
      ADD_FAILURE() << kind;
    } catch (const EvdException& e) {
      EXPECT_EQ(e.Message(), "TvxCustomSpinEditProperties.GetIncrement fails");
    }
  }
  EXPECT_EQ(vxSpinRoundToValueType(vtInt, 1.5).Int, 2);
  EXPECT_EQ(vxSpinRoundToValueType(vtInt, -2.5).Int, -2);
  EXPECT_EQ(vxSpinRoundToValueType(vtFloat, 1.5).Float, 1.5);

  FormatSettings().DecimalSeparator = ',';
  struct Case {
    const char* text;
    TvxSpinEditValueType type;
    bool ok;
    double value;
  } const cases[] = {
      {" -42 ", vtInt, true, -42},  {"9223372036854775807", vtInt, true, 9223372036854775807.0},
      {"9223372036854775808", vtInt, false, 0}, {"$1F", vtInt, false, 0}, {"1,5", vtInt, false, 0},
      {"1,5", vtFloat, true, 1.5},  {"1.5", vtFloat, false, 0}, {"1E308", vtFloat, true, 1E308},
      {"1,75E308", vtFloat, false, 0}, {"abc", vtFloat, false, 0}, {"", vtInt, false, 0},
  };
  for (const Case& c : cases) {
    TvxSpinValue v;
    ASSERT_EQ(vxSpinTextToValue(c.text, c.type, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v.AsDouble(), c.value) << c.text;
    }
  }

  // Integers take no decimal separator but the letter e; without CanEdit
  // nothing typed goes in, while other control characters still do.
  EXPECT_FALSE(vxSpinIsCharValidForValue(',', vtInt, true, false, ""));
  EXPECT_TRUE(vxSpinIsCharValidForValue(',', vtFloat, true, false, ""));
  EXPECT_TRUE(vxSpinIsCharValidForValue('e', vtInt, true, false, ""));
  EXPECT_FALSE(vxSpinIsCharValidForValue('x', vtFloat, true, false, ""));
  EXPECT_TRUE(vxSpinIsCharValidForValue('x', vtFloat, true, false, "x"));
  EXPECT_TRUE(vxSpinIsCharValidForValue('x', vtFloat, true, true, ""));
  EXPECT_FALSE(vxSpinIsCharValidForValue('5', vtInt, false, true, ""));
  EXPECT_FALSE(vxSpinIsCharValidForValue('\b', vtInt, false, false, ""));
  EXPECT_TRUE(vxSpinIsCharValidForValue('\x03', vtInt, false, false, ""));
}

// --- The time editor ---------------------------------------------------------------------

TEST_F(SpinTimeRules, TimeItemsAtEachPosition) {
  // 24-hour "hh:nn:ss": a separator belongs to the item after it.
  const uint8_t full[] = {tiHour, tiHour, tiMinute, tiMinute, tiMinute, tiSecond, tiSecond, tiSecond, tiSecond};
  for (int p = 1; p <= 9; ++p) EXPECT_EQ(vxTimeItemKind(p, tfHourMinSec, true, 0), full[p - 1]) << p;
  EXPECT_EQ(vxTimeItemKind(9, tfHourMinSec, false, 0), tiSuffix);
  EXPECT_EQ(vxTimeItemKind(8, tfHourMinSec, false, 0), tiSecond);
  EXPECT_EQ(vxTimeItemKind(3, tfHour, false, 0), tiSuffix);
  EXPECT_EQ(vxTimeItemKind(5, tfHour, true, 0), tiHour);
  EXPECT_EQ(vxTimeItemKind(7, tfHourMinSec, true, 2), tiHour);  // MaxLength limits the position
  const TvxTimeEditItemInfo suffix = vxTimeItemInfo(10, tfHourMin, false, 0);
  EXPECT_EQ(suffix.Kind, tiSuffix);
  EXPECT_EQ(suffix.Start, 7);
  EXPECT_EQ(vxTimeItemInfo(5, tfHourMinSec, true, 0).Start, 4);
}

TEST_F(SpinTimeRules, TimeTextSecondsAndSpinSteps) {
  EXPECT_EQ(vxTimeTextToSeconds("23:30:15", tfHourMinSec, true), 84615);
  EXPECT_EQ(vxTimeTextToSeconds("12:30:00 AM", tfHourMinSec, false), 1800);
  EXPECT_EQ(vxTimeTextToSeconds("12:30:00 PM", tfHourMinSec, false), 45000);
  EXPECT_EQ(vxTimeTextToSeconds("11:00 PM", tfHourMin, false), 82800);
  EXPECT_EQ(vxTimeTextToSeconds("07", tfHour, true), 25200);
  EXPECT_EQ(vxTimeTextToSeconds("11:00:00 pm", tfHourMinSec, false), 39600);  // PM is matched exactly

  EXPECT_EQ(vxTimeSpinIncrement(tiHour, 1, 0), 3600);
  EXPECT_EQ(vxTimeSpinIncrement(tiMinute, -10, 0), -600);
  EXPECT_EQ(vxTimeSpinIncrement(tiSecond, 1, 0), 1);
  EXPECT_EQ(vxTimeSpinIncrement(tiSuffix, 1, 82800), -43200);  // Up on 11 PM gives 11 AM
  EXPECT_EQ(vxTimeSpinIncrement(tiSuffix, -1, 3600), 43200);

  // The time editor's circular range: one hour up from 23:30:00.
  const TvxSpinRange day = vxSpinRange(vtFloat, true, 0, true, 86399, srbWrap);
  TvxSpinValue next;
  ASSERT_TRUE(vxSpinStep(day, TvxSpinValue::OfFloat(84600), skIncrement, vxTimeSpinIncrement(tiHour, 1, 84600), next));
  EXPECT_EQ(next.Float, 1800);
  EXPECT_EQ(FormatDateTime(vxTimeEditDisplayFormat(tfHourMinSec, true), next.Float / 86400), "00:30:00");
  const TvxSpinRange refuse = vxSpinRange(vtFloat, true, 0, true, 86399, srbRefuse);
  EXPECT_FALSE(vxSpinStep(refuse, TvxSpinValue::OfFloat(84600), skIncrement, 3600, next));
}

// A spin leaves the spun item's second digit selected, or the suffix the
// step gives.
TEST_F(SpinTimeRules, SpinSelectsTheSpunItem) {
  FormatSettings().TimeAMString = "AM";
  FormatSettings().TimePMString = "PM";
  struct Case {
    const char* text;
    int caret;
    TvxTimeEditTimeFormat format;
    bool use24Hour;
    int start, length;
  } const cases[] = {
      {"10:20:30", 0, tfHourMinSec, true, 1, 1},
      {"10:20:30", 3, tfHourMinSec, true, 4, 1},
      {"10:20:30", 7, tfHourMinSec, true, 7, 1},
      {"10:20:30 AM", 9, tfHourMinSec, false, 9, 2},   // AM now: PM next
      {"10:20 PM", 6, tfHourMin, false, 6, 2},
      {"10 AM", 4, tfHour, false, 3, 2},
  };
  for (const Case& c : cases) {
    const uint8_t item = vxTimeItemKind(c.caret + 1, c.format, c.use24Hour, 0);
    const TvxTimeSelection s = vxTimeSpinSelection(c.text, c.caret, item, c.format, c.use24Hour);
    EXPECT_EQ(s.Start, c.start) << c.text << " at " << c.caret;
    EXPECT_EQ(s.Length, c.length) << c.text << " at " << c.caret;
  }
  FormatSettings().TimeAMString = "a";
  EXPECT_EQ(vxTimeSpinSelection("11:00:00 PM", 9, tiSuffix, tfHourMinSec, false).Length, 1);  // the AM string comes next
  EXPECT_EQ(vxTimeToSeconds(0.75), 64800);
  EXPECT_EQ(vxTimeToSeconds(2.0 + 86399.6 / 86400), 86399);  // never a whole day
}

// The spin buttons by position, from the right edge of a 100-pixel area
// 20 high; the fast increment keeps off the bottom by the correction.
TEST_F(SpinTimeRules, SpinButtonsTakeTheirPlaces) {
  auto layout = [](TvxSpinEditButtonsPosition position, bool fast) {
    TvxSpinButtonLayout l;
    l.Position = position;
    l.FastButtons = fast;
    l.ButtonWidth = 15;
    l.SpinWidth = 9;
    l.FastWidth = 13;
    l.Delimiter = 1;
    l.BottomCorrection = 1;
    return l;
  };
  // The buttons' places and the area they leave.
  TRect area;
  auto place = [&](TvxSpinEditButtonsPosition position, bool fast, int width = 100) {
    area = TRect(0, 0, width, 20);
    return vxSpinButtonBounds(layout(position, fast), area);
  };
  std::array<TRect, 4> r = place(sbpVert, false);
  EXPECT_EQ(r[skIncrement], TRect(85, 0, 100, 9));
  EXPECT_EQ(r[skDecrement], TRect(85, 10, 100, 20));
  EXPECT_EQ(area, TRect(0, 0, 85, 20));

  r = place(sbpVert, true);
  EXPECT_EQ(r[skFastIncrement], TRect(87, 0, 100, 19));
  EXPECT_EQ(r[skIncrement], TRect(72, 0, 87, 9));
  EXPECT_EQ(r[skFastDecrement], TRect(59, 0, 72, 20));

  r = place(sbpHorzRight, true);
  EXPECT_EQ(r[skIncrement], TRect(78, 0, 87, 20));
  EXPECT_EQ(r[skDecrement], TRect(69, 0, 78, 20));
  EXPECT_EQ(r[skFastDecrement], TRect(56, 0, 69, 20));
  EXPECT_EQ(area, TRect(0, 0, 56, 20));

  r = place(sbpHorzLeftRight, true);
  EXPECT_EQ(r[skIncrement], TRect(78, 0, 87, 20));
  EXPECT_EQ(r[skFastDecrement], TRect(0, 0, 13, 20));
  EXPECT_EQ(r[skDecrement], TRect(13, 0, 22, 20));
  EXPECT_EQ(area, TRect(22, 0, 78, 20));

  // An area too narrow for them leaves the last buttons empty, never
  // reversed.
  r = place(sbpHorzRight, true, 20);
  EXPECT_EQ(r[skFastDecrement].Width(), 0);
  EXPECT_GE(area.Width(), 0);

  EXPECT_EQ(vxSpinButtonCount(true, false), 2);
  EXPECT_EQ(vxSpinButtonCount(true, true), 4);
  EXPECT_EQ(vxSpinButtonCount(false, true), 0);
  // The theme's spin parts: up 1, down 2, right 3, left 4.
  EXPECT_EQ(vxSpinThemePart(skIncrement, sbpVert), 1);
  EXPECT_EQ(vxSpinThemePart(skDecrement, sbpVert), 2);
  EXPECT_EQ(vxSpinThemePart(skIncrement, sbpHorzRight), 3);
  EXPECT_EQ(vxSpinThemePart(skDecrement, sbpHorzLeftRight), 4);
  EXPECT_EQ(vxSpinThemePart(skFastIncrement, sbpVert), 3);
  EXPECT_EQ(vxSpinThemePart(skFastDecrement, sbpVert), 4);
}

// The buttons beside each one, as sets of kinds: the pair one over the
// other, rows at the right, two rows apart; none for a lone button.
TEST_F(SpinTimeRules, AdjoiningSpinButtons) {
  constexpr uint8_t kDec = 1 << skDecrement, kInc = 1 << skIncrement, kFastDec = 1 << skFastDecrement,
                    kFastInc = 1 << skFastIncrement;
  struct Case {
    TvxSpinEditButtonsPosition position;
    int count, kind;
    uint8_t left, top, right, bottom;
  } const cases[] = {
      {sbpVert, 2, skIncrement, 0, 0, 0, kDec},
      {sbpVert, 2, skDecrement, 0, kInc, 0, 0},
      {sbpVert, 4, skIncrement, kFastDec, 0, kFastInc, kDec},
      {sbpVert, 4, skFastDecrement, 0, 0, kInc | kDec, 0},
      {sbpVert, 4, skFastIncrement, kInc | kDec, 0, 0, 0},
      {sbpHorzRight, 2, skDecrement, 0, 0, kInc, 0},
      {sbpHorzRight, 4, skDecrement, kFastDec, 0, kInc, 0},
      {sbpHorzRight, 4, skFastIncrement, kInc, 0, 0, 0},
      {sbpHorzLeftRight, 2, skDecrement, 0, 0, 0, 0},
      {sbpHorzLeftRight, 2, skIncrement, 0, 0, 0, 0},
      {sbpHorzLeftRight, 4, skDecrement, kFastDec, 0, 0, 0},
      {sbpHorzLeftRight, 4, skIncrement, 0, 0, kFastInc, 0},
      {sbpVert, 0, skIncrement, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << int(c.position) << ", " << c.count << " buttons, kind " << c.kind);
    EXPECT_EQ(vxSpinAdjoiningButtons(c.kind, c.count, c.position, spsLeft), c.left);
    EXPECT_EQ(vxSpinAdjoiningButtons(c.kind, c.count, c.position, spsTop), c.top);
    EXPECT_EQ(vxSpinAdjoiningButtons(c.kind, c.count, c.position, spsRight), c.right);
    EXPECT_EQ(vxSpinAdjoiningButtons(c.kind, c.count, c.position, spsBottom), c.bottom);
  }
}

// The text after typing c at caret over a fixed mask, as the masked editor
// does with what the check lets through; "refused" when refused.
String TypeAt(String text, int caret, char c, TvxTimeEditTimeFormat format, bool use24Hour) {
  const TvxTimeEditItemInfo info = vxTimeItemInfo(caret + 1, format, use24Hour, 0);
  if (!CheckTimeItemChar(text, caret, c, info)) return "refused";
  if (c != 0) text[size_t(caret)] = c;
  return text;
}

TEST_F(SpinTimeRules, TypedDigitsAreCorrectedIntoTheirRange) {
  struct Case {
    const char* text;
    int caret;
    char c;
    bool use24Hour;
    const char* result;
  } const cases[] = {
      {"00:00:00", 0, '7', true, "07:00:00"},  // the 7 lands on the second digit
      {"09:00:00", 0, '2', true, "20:00:00"},
      {"20:00:00", 1, '5', true, "05:00:00"},  // 25 is no hour: the first digit gives way
      {"12:00:00", 0, '0', true, "02:00:00"},
      {"19:00:00", 0, '1', true, "19:00:00"},
      {"12:00:00", 3, '7', true, "12:07:00"},
      {"12:45:00", 3, '5', true, "12:55:00"},
      {"12:05:00", 6, '9', true, "12:05:09"},
      {"12:00:50", 7, '0', true, "12:00:50"},
      {"12:00:50", 6, 'x', true, "refused"},
      {"00:00:00 AM", 1, '0', false, "refused"},  // 00 is outside 1..12
      {"00:00:00 AM", 0, '3', false, "03:00:00 AM"},
      {"05:00:00 AM", 0, '1', false, "10:00:00 AM"},
      {"02:00:00 AM", 1, '5', false, "05:00:00 AM"},
      {"12:00:00 AM", 1, '5', false, "05:00:00 AM"},
      {"10:00:00 AM", 0, '0', false, "01:00:00 AM"},  // a zero pushes the old first digit on
  };
  for (const Case& c : cases)
    EXPECT_EQ(TypeAt(c.text, c.caret, c.c, tfHourMinSec, c.use24Hour), c.result) << c.text << " " << c.caret;
}

TEST_F(SpinTimeRules, TypedSuffixLettersPickAMOrPM) {
  EXPECT_EQ(TypeAt("11:00:00 AM", 9, 'p', tfHourMinSec, false), "11:00:00 PM");
  EXPECT_EQ(TypeAt("11:00:00 PM", 9, 'a', tfHourMinSec, false), "11:00:00 AM");
  EXPECT_EQ(TypeAt("11:00:00 PM", 9, 'x', tfHourMinSec, false), "refused");
  EXPECT_EQ(TypeAt("11:00:00 PM", 10, 'm', tfHourMinSec, false), "11:00:00 PM");
  EXPECT_EQ(TypeAt("11:00:00 PM", 10, 'q', tfHourMinSec, false), "refused");
  String text = "11:00 AM";
  int caret = 6;
  char c = 'P';
  ASSERT_TRUE(CheckTimeItemChar(text, caret, c, vxTimeItemInfo(7, tfHourMin, false, 0)));
  EXPECT_EQ(text, "11:00 PM");
  EXPECT_EQ(c, 0);
  EXPECT_EQ(caret, 8);

  // Suffixes that share their first letters: typing goes through the common
  // part, and the first letter that differs picks.
  FormatSettings().TimeAMString = "vorm";
  FormatSettings().TimePMString = "nachm";
  EXPECT_EQ(TypeAt("11:00:00 vorm", 9, 'N', tfHourMinSec, false), "11:00:00 nachm");
  FormatSettings().TimeAMString = "a.m.";
  FormatSettings().TimePMString = "p.m.";
  EXPECT_EQ(TypeAt("11:00:00 a.m.", 9, 'P', tfHourMinSec, false), "11:00:00 p.m.");
  FormatSettings().TimeAMString = "AMX";
  FormatSettings().TimePMString = "AMY";
  EXPECT_EQ(TypeAt("11:00:00 AMX", 9, 'a', tfHourMinSec, false), "11:00:00 AMX");
  EXPECT_EQ(TypeAt("11:00:00 AMX", 9, 'p', tfHourMinSec, false), "refused");
  EXPECT_EQ(TypeAt("11:00:00 AMX", 11, 'y', tfHourMinSec, false), "11:00:00 AMY");
}

TEST_F(SpinTimeRules, MasksFollowTheLocaleSuffix) {
  EXPECT_EQ(vxTimeEditMask(tfHourMinSec, true), "00:00:00;1;0");
  EXPECT_EQ(vxTimeEditDisplayFormat(tfHour, false), "hh ampm");
  BuildTwelveHourMasks();
  EXPECT_EQ(vxTimeEditMask(tfHourMinSec, false), "00:00:00 cc;1;0");
  EXPECT_EQ(vxTimeEditMask(tfHourMin, false), "00:00 cc;1;0");
  EXPECT_EQ(vxTimeEditMask(tfHour, false), "00 cc;1;0");
  FormatSettings().TimePMString = "nachm.";
  BuildTwelveHourMasks();
  EXPECT_EQ(vxTimeEditMask(tfHourMin, false), "00:00 cccccc;1;0");
  FormatSettings().TimePMString = "";
  BuildTwelveHourMasks();
  EXPECT_EQ(vxTimeEditMask(tfHour, false), "00;1;0");
  FormatSettings().TimePMString = "PM";
  BuildTwelveHourMasks();
  EXPECT_EQ(vxTimeEditMask(tfHour, false), "00 cc;1;0");
}

TEST_F(SpinTimeRules, TextToTimeAndBack) {
  EXPECT_DOUBLE_EQ(vxTimeTextToTime("05", tfHour, true), 5.0 / 24);  // ":00" appended
  EXPECT_DOUBLE_EQ(vxTimeTextToTime("18:30:00", tfHourMinSec, true), 18.5 / 24);
  EXPECT_DOUBLE_EQ(vxTimeTextToTime("06:30:00 PM", tfHourMinSec, false), 18.5 / 24);
  EXPECT_DOUBLE_EQ(vxTimeTextToTime("06:30 am", tfHourMin, false), 18.5 / 24);  // no "AM": PM
  EXPECT_DOUBLE_EQ(vxTimeTextToTime("06:30 AM", tfHourMin, false), 6.5 / 24);
  EXPECT_EQ(vxTimeTextToTime("", tfHourMinSec, true), 0);
  EXPECT_EQ(vxTimeTextToTime("ab:cd", tfHourMin, true), 0);

  const TDateTime value = 45293.75;  // 2024-01-02 18:00
  EXPECT_EQ(vxFormatTimeText(value, true, tfHourMinSec, true, true, true), "18:00:00");
  EXPECT_EQ(vxFormatTimeText(value, false, tfHourMin, false, false, true), "06:00 PM");
  EXPECT_EQ(vxFormatTimeText(value, false, tfHourMin, true, true, true), DateTimeToStr(value));
  EXPECT_EQ(vxFormatTimeText(0.75, false, tfHourMin, true, false, false), TimeToStr(0.75));
}

}  // namespace
