// The month calendar without a window: the dates of its cells for several
// months and first days of the week, the dates its keys and arrows move
// to, its layout from measured text sizes, and its month list's offsets
// and scroll speeds.
#include <gtest/gtest.h>

#include "editors_ext/vxCalendarGrid.h"

namespace {

TDateTime Ymd(int y, int m, int d) { return EncodeDate(y, m, d); }
TvxCustomCalendarTable& Gregorian() { return vxCalendarTableOfType(CAL_GREGORIAN_ID); }

enum : int { kSunday = 0, kMonday = 1, kFriday = 5, kSaturday = 6 };

TEST(CalendarCells, FirstCellOfMonthForEachWeekStart) {
  // 2021-05-01 is a Saturday, 2021-02-01 a Monday, 2021-08-01 a Sunday;
  // 0100-01-01, the earliest supported day, a Friday.
  const struct {
    TDateTime first;
    int weekStart;
    TDateTime firstCell;
  } cases[] = {
      {Ymd(2021, 5, 1), kMonday, Ymd(2021, 4, 26)},   {Ymd(2021, 5, 1), kSunday, Ymd(2021, 4, 25)},
      {Ymd(2021, 5, 1), kSaturday, Ymd(2021, 4, 24)},  // the month starts the week: a whole week before
      {Ymd(2021, 2, 1), kMonday, Ymd(2021, 1, 25)},   {Ymd(2021, 2, 1), kSunday, Ymd(2021, 1, 31)},
      {Ymd(2021, 2, 1), kSaturday, Ymd(2021, 1, 30)}, {Ymd(2021, 8, 1), kSunday, Ymd(2021, 7, 25)},
      {Ymd(2021, 8, 1), kMonday, Ymd(2021, 7, 26)},   {Ymd(2024, 2, 1), kMonday, Ymd(2024, 1, 29)},
      // Nothing lies before the earliest day: the first row starts on it.
      {Ymd(100, 1, 1), kFriday, Ymd(100, 1, 1)},      {Ymd(100, 2, 1), kMonday, Ymd(100, 1, 25)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(DateToStr(c.first) + " week from " + IntToStr(c.weekStart));
    EXPECT_EQ(vxCalendarCellDate(Gregorian(), c.first, c.weekStart, 0, 0), c.firstCell);
    // Row by row, seven days a row: the last cell is 41 days on.
    EXPECT_EQ(vxCalendarCellDate(Gregorian(), c.first, c.weekStart, 6, 5), c.firstCell + 41);
    EXPECT_EQ(vxCalendarCellDate(Gregorian(), c.first, c.weekStart, 3, 2), c.firstCell + 17);
    EXPECT_EQ(DayOfWeek(c.firstCell) - 1, c.weekStart);
  }
  EXPECT_EQ(vxCalendarLastDate(Gregorian(), Ymd(2024, 2, 1)), Ymd(2024, 2, 29));
  EXPECT_EQ(vxCalendarLastDate(Gregorian(), Ymd(2021, 2, 1)), Ymd(2021, 2, 28));
}

TEST(CalendarCells, MonthsOfOtherCalendars) {
  // A Hijri month begins on the day the table says; its cells still run in
  // weeks of the locale's first day. 1 Ramadan 1445, of 30 days, is
  // 2024-03-10, a Sunday (tests/editors/core/calendar_references.txt).
  TvxCustomCalendarTable& hijri = vxCalendarTableOfType(CAL_HIJRI_ID);
  const TDateTime first = vxCalendarMonthStart(hijri, Ymd(2024, 3, 20));
  EXPECT_EQ(first, Ymd(2024, 3, 10));
  EXPECT_EQ(vxCalendarCellDate(hijri, first, kSaturday, 0, 0), Ymd(2024, 3, 9));
  EXPECT_EQ(vxCalendarLastDate(hijri, first), Ymd(2024, 4, 8));
  EXPECT_EQ(vxCalendarScrollStep(hijri, first, 1), Ymd(2024, 4, 9));
}

TEST(CalendarCells, KeysAndArrowsMoveTheDate) {
  const TDateTime thursday = Ymd(2021, 5, 20);
  const struct {
    TDateTime from;
    int weekStart;
    TvxCalendarMove move;
    TDateTime to;
  } cases[] = {
      {thursday, kMonday, cmWeekStart, Ymd(2021, 5, 17)},    {thursday, kMonday, cmWeekEnd, Ymd(2021, 5, 23)},
      {thursday, kSunday, cmWeekStart, Ymd(2021, 5, 16)},    {thursday, kSunday, cmWeekEnd, Ymd(2021, 5, 22)},
      {thursday, kSaturday, cmWeekStart, Ymd(2021, 5, 15)},  {thursday, kSaturday, cmWeekEnd, Ymd(2021, 5, 21)},
      {thursday, kMonday, cmMonthStart, Ymd(2021, 5, 1)},    {thursday, kMonday, cmMonthEnd, Ymd(2021, 5, 31)},
      {thursday, kMonday, cmMonthBack, Ymd(2021, 4, 20)},    {thursday, kMonday, cmMonthForward, Ymd(2021, 6, 20)},
      {thursday, kMonday, cmDayBack, Ymd(2021, 5, 19)},      {thursday, kMonday, cmDayForward, Ymd(2021, 5, 21)},
      {thursday, kMonday, cmWeekBack, Ymd(2021, 5, 13)},     {thursday, kMonday, cmWeekForward, Ymd(2021, 5, 27)},
      // A month back from the 31st ends on the shorter month's last day.
      {Ymd(2021, 3, 31), kMonday, cmMonthBack, Ymd(2021, 2, 28)},
      {Ymd(2024, 2, 10), kMonday, cmMonthEnd, Ymd(2024, 2, 29)},
      // The time of day stays.
      {thursday + 0.5, kMonday, cmMonthForward, Ymd(2021, 6, 20) + 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.move));
    EXPECT_EQ(vxCalendarMoveDate(Gregorian(), c.from, c.weekStart, c.move), c.to);
  }
  const TDateTime may = Ymd(2021, 5, 1);
  EXPECT_EQ(vxCalendarScrollStep(Gregorian(), may, 0), Ymd(2021, 4, 1));
  EXPECT_EQ(vxCalendarScrollStep(Gregorian(), may, 1), Ymd(2021, 6, 1));
  EXPECT_EQ(vxCalendarScrollStep(Gregorian(), may, 2), Ymd(2020, 5, 1));
  EXPECT_EQ(vxCalendarScrollStep(Gregorian(), may, 3), Ymd(2022, 5, 1));
  EXPECT_EQ(vxCalendarScrollStep(Gregorian(), Ymd(9999, 12, 1), 1), Ymd(9999, 12, 1));
}

// Tahoma 8 as Wine measures it: "0" 6 x 13, "Wg" 13 high, "99" small 10.
TvxCalendarLayoutParams Tahoma8() {
  TvxCalendarLayoutParams p;
  p.FontSize = 8;
  p.ZeroText = TSize{6, 13};
  p.WgHeight = 13;
  p.WeekNumberTextWidth = 10;
  p.ButtonCaptionWidth[btnClear] = 28;
  p.ButtonCaptionWidth[btnNow] = 22;
  p.ButtonCaptionWidth[btnToday] = 30;
  p.ButtonCaptionWidth[btnOk] = 14;
  p.WidestMonth = 50;
  p.WidestYear = 30;
  return p;
}

TEST(CalendarLayout, DateKind) {
  const TvxCalendarLayout l = vxCalculateCalendarLayout(Tahoma8());
  EXPECT_EQ(l.ColumnWidth, 18);
  EXPECT_EQ(l.RowHeight, 15);
  EXPECT_EQ(l.HeaderHeight, 18);
  EXPECT_EQ(l.ButtonGap, 4);
  EXPECT_EQ(l.ButtonWidth, 48);
  EXPECT_EQ(l.ButtonHeight, 21);
  EXPECT_EQ(l.FooterHeight, 6 + 20 + 4);
  EXPECT_EQ(l.Size, (TSize{150, 156}));
  EXPECT_EQ(l.HorzOffset, 0);
  EXPECT_EQ(l.ArrowCount, 4);
  EXPECT_EQ(l.Arrows[0], TRect(0, 0, 16, 17));
  EXPECT_EQ(l.Arrows[1], TRect(69, 0, 85, 17));
  EXPECT_EQ(l.Arrows[2], TRect(85, 0, 101, 17));
  EXPECT_EQ(l.Arrows[3], TRect(134, 0, 150, 17));
  EXPECT_EQ(l.MonthText, TRect(16, 0, 69, 18));
  EXPECT_EQ(l.YearText, TRect(101, 0, 134, 18));
  EXPECT_EQ(l.Grid, TRect(0, 19, 150, 126));
  // Two buttons share the width in three equal gaps.
  EXPECT_EQ(l.Buttons[btnToday], TRect(18, 130, 67, 151));
  EXPECT_EQ(l.Buttons[btnClear], TRect(84, 130, 133, 151));
  EXPECT_TRUE(l.Buttons[btnNow].IsEmpty());
  EXPECT_TRUE(l.Buttons[btnOk].IsEmpty());

  EXPECT_EQ(l.CellRect(0, 0), TRect(12, 35, 30, 50));
  EXPECT_EQ(l.CellRect(6, 5), TRect(120, 110, 138, 125));
  int col = -1, row = -1;
  EXPECT_TRUE(l.CellAt(TPoint(12, 35), col, row));
  EXPECT_EQ(col, 0);
  EXPECT_EQ(row, 0);
  EXPECT_TRUE(l.CellAt(TPoint(137, 124), col, row));
  EXPECT_EQ(col, 6);
  EXPECT_EQ(row, 5);
  for (TPoint outside : {TPoint(11, 40), TPoint(138, 40), TPoint(20, 34), TPoint(20, 125)})
    EXPECT_FALSE(l.CellAt(outside, col, row)) << outside.X << "," << outside.Y;
}

TEST(CalendarLayout, WeekNumbersTwoArrowsAndOneButton) {
  TvxCalendarLayoutParams p = Tahoma8();
  p.WeekNumbers = true;
  p.ArrowsForYear = false;
  p.Flat = false;
  p.DateButtons = vxDateButton(btnToday);
  const TvxCalendarLayout l = vxCalculateCalendarLayout(p);
  EXPECT_EQ(l.WeekColumnWidth, 15);
  EXPECT_EQ(l.Size.cx, 165);
  EXPECT_EQ(l.ArrowCount, 2);
  // Raised edges: the arrows keep one pixel from the header's sides.
  EXPECT_EQ(l.Arrows[0], TRect(1, 1, 17, 17));
  EXPECT_EQ(l.Arrows[1], TRect(148, 1, 164, 17));
  EXPECT_EQ(l.MonthText, TRect(17, 0, 148, 18));
  EXPECT_EQ(l.CellRect(0, 0).Left, 15 + 12);
  // One button is centred.
  EXPECT_EQ(l.Buttons[btnToday].Left, (165 - 48) / 2);
  EXPECT_TRUE(l.Buttons[btnClear].IsEmpty());
  // No buttons, no footer.
  p.DateButtons = 0;
  EXPECT_EQ(vxCalculateCalendarLayout(p).Size.cy, 16 + 90 + 18 + 1 + 1);
}

TEST(CalendarLayout, WideButtonsCentreTheGrid) {
  TvxCalendarLayoutParams p = Tahoma8();
  p.ButtonCaptionWidth[btnToday] = 60;
  const TvxCalendarLayout l = vxCalculateCalendarLayout(p);
  EXPECT_EQ(l.Size.cx, 18 + (78 + 18) * 2);
  EXPECT_EQ(l.HorzOffset, 30);
  EXPECT_EQ(l.Grid, TRect(30, 19, 180, 126));
  EXPECT_EQ(l.Arrows[0].Left, 30);
  // The header spans the whole control.
  EXPECT_EQ(l.Header, TRect(0, 0, 210, 18));
}

TEST(CalendarLayout, Office11DateKindIsInset) {
  TvxCalendarLayoutParams p = Tahoma8();
  p.Office11 = true;
  const TvxCalendarLayout l = vxCalculateCalendarLayout(p);
  EXPECT_EQ(l.HeaderHeight, 17);
  EXPECT_EQ(l.Size.cy, 16 + 90 + 17 + 1 + 30 + 1 + 2);
  EXPECT_EQ(l.Arrows[0], TRect(2, 2, 18, 18));
  EXPECT_EQ(l.Arrows[3], TRect(132, 2, 148, 18));
}

TEST(CalendarLayout, DateTimeKind) {
  TvxCalendarLayoutParams p = Tahoma8();
  p.Kind = ckDateTime;
  const TvxCalendarLayout l = vxCalculateCalendarLayout(p);
  EXPECT_EQ(l.FooterHeight, 10 + 1 + 21);
  EXPECT_EQ(l.Size.cy, 16 + 90 + 18 + 1 + 32 + 6 + 18 + 4);
  EXPECT_EQ(l.ClockSize, 185 - (18 + 6 + 32 + 15));
  EXPECT_EQ(l.Size.cx, 12 + 150 + 18 + 10 + 114);
  EXPECT_EQ(l.DateTimeCaption, TRect(0, 0, 304, 18));
  // Shifted below the caption by the clock's margins.
  EXPECT_EQ(l.Arrows[0], TRect(7, 25, 23, 41));
  EXPECT_EQ(l.Header, TRect(6, 24, 156, 42));
  // Today, Clear from the left, OK at the right end; Now not chosen.
  EXPECT_EQ(l.Buttons[btnToday], TRect(10, 159, 59, 180));
  EXPECT_EQ(l.Buttons[btnClear], TRect(69, 159, 118, 180));
  EXPECT_EQ(l.Buttons[btnOk], TRect(245, 159, 294, 180));
  EXPECT_TRUE(l.Buttons[btnNow].IsEmpty());
  EXPECT_EQ(l.Clock, TRect(179, 29, 293, 143));
}

TEST(MonthList, OffsetsCountsAndScrollSpeeds) {
  TvxCustomCalendarTable& g = Gregorian();
  const TvxCalendarDateTime may = g.SplitDateTime(Ymd(2021, 5, 1));
  EXPECT_EQ(vxMonthListTopOffset(g, may, mlkMonthAndYear), -3);
  EXPECT_EQ(vxMonthListTopOffset(g, may, mlkMonthOnly), -4);
  EXPECT_EQ(vxMonthListItemCount(g, may, mlkMonthAndYear), 7);
  EXPECT_EQ(vxMonthListItemCount(g, may, mlkMonthOnly), 12);
  // Near the earliest day the list starts at it and does not repeat it.
  EXPECT_EQ(vxMonthListTopOffset(g, g.SplitDateTime(Ymd(100, 2, 1)), mlkMonthAndYear), -1);
  EXPECT_EQ(vxMonthListTopOffset(g, g.SplitDateTime(Ymd(100, 1, 1)), mlkMonthAndYear), 0);
  // A Hebrew leap year has thirteen months.
  TvxCustomCalendarTable& hebrew = vxCalendarTableOfType(CAL_HEBREW_ID);
  EXPECT_EQ(vxMonthListItemCount(hebrew, hebrew.SplitDateTime(Ymd(2022, 1, 10)), mlkMonthOnly), 13);

  EXPECT_EQ(vxMonthListKindOf(true, true), mlkMonthAndYear);
  EXPECT_EQ(vxMonthListKindOf(false, false), mlkMonthAndYear);
  EXPECT_EQ(vxMonthListKindOf(true, false), mlkMonthOnly);

  const struct {
    int y;
    unsigned interval;
    int direction;
  } speeds[] = {{-1, 500, -1}, {-16, 250, -1}, {-40, 100, -1}, {-48, 50, -1}, {-500, 50, -1},
                {112, 500, 1}, {127, 250, 1},  {159, 50, 1}};
  for (const auto& s : speeds) {
    int direction = 0;
    EXPECT_EQ(vxMonthListScrollInterval(s.y, 112, 16, direction), s.interval) << s.y;
    EXPECT_EQ(direction, s.direction) << s.y;
  }
}

}  // namespace
