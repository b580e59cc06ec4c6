// What the month calendar computes without a window: the date of each of
// its 42 day cells, the dates its keys and arrows move to, its metrics and
// rectangles from the sizes of a few texts in its font, and the offsets and
// scroll speed of its month list. Every date step goes through a calendar
// table, so that the calendar works in any calendar the locale uses; the
// control (vxCalendar.h) measures, paints and handles the input.
#pragma once

#include <cstdint>

#include "editors/vxDateUtils.h"
#include "platform/Geometry.h"

enum TvxCalendarKind : uint8_t { ckDate, ckDateTime };

// The order is the one of the buttons' tags.
enum TCalendarButton : uint8_t { btnClear, btnNow, btnToday, btnOk };
// A button a user can choose to show, btnClear..btnToday (OK always
// shows), and a set of them: bit 0 Clear, bit 1 Now, bit 2 Today.
using TDateButton = TCalendarButton;
using TDateButtons = uint8_t;
constexpr TDateButtons vxDateButton(TDateButton button) { return TDateButtons(1u << button); }
constexpr TDateButtons vxDefaultDateButtons = vxDateButton(btnClear) | vxDateButton(btnToday);

// --- Cells and navigation ---------------------------------------------------------------

// The date of the cell in column col (0..6) and row row (0..5) of the month
// that begins on firstDate, the week beginning on weekStartDay (0 Sunday).
// A month that begins on the first day of a week shows the whole week
// before it in its first row, unless that week lies before the earliest
// supported date.
TDateTime vxCalendarCellDate(TvxCustomCalendarTable& table, TDateTime firstDate, int weekStartDay, int col, int row);
// The last day of the month that begins on firstDate.
TDateTime vxCalendarLastDate(TvxCustomCalendarTable& table, TDateTime firstDate);

// Where a key moves the selected date.
enum TvxCalendarMove : uint8_t {
  cmMonthBack,     // Page Up
  cmMonthForward,  // Page Down
  cmWeekStart,     // Home
  cmMonthStart,    // Ctrl+Home
  cmWeekEnd,       // End
  cmMonthEnd,      // Ctrl+End
  cmDayBack,       // Left
  cmDayForward,    // Right
  cmWeekBack,      // Up
  cmWeekForward,   // Down
};
TDateTime vxCalendarMoveDate(TvxCustomCalendarTable& table, TDateTime date, int weekStartDay, TvxCalendarMove move);

// The header arrows: 0 one month back, 1 one month forward, 2 one year
// back, 3 one year forward; the result is the first day of the month.
TDateTime vxCalendarScrollStep(TvxCustomCalendarTable& table, TDateTime firstDate, int arrow);

// --- Metrics and rectangles ----------------------------------------------------------

// What the layout depends on: the settings and the sizes of a few texts
// measured in the calendar's font.
struct TvxCalendarLayoutParams {
  TvxCalendarKind Kind = ckDate;
  TDateButtons DateButtons = vxDefaultDateButtons;
  bool WeekNumbers = false;
  bool ArrowsForYear = true;
  bool Flat = true;
  // The Office11 painter draws the date calendar inset.
  bool Office11 = false;
  int FontSize = 8;
  // The text "0", the height of "Wg", the width of "99" at two thirds of
  // the font size.
  TSize ZeroText;
  int WgHeight = 0;
  int WeekNumberTextWidth = 0;
  // The captions by TCalendarButton.
  int ButtonCaptionWidth[4] = {};
  // The widest month name and year text near the displayed month (four
  // arrows only).
  int WidestMonth = 0;
  int WidestYear = 0;
  // The time editor of the date-time kind: its height, and the width it
  // needs for the value 0 plus the width of "0"; zero without one.
  TSize TimeEdit;
  // The date-time kind's margins around the clock and gap below the
  // caption, as the calendar gives them (these for a font of size 8).
  TPoint ClockMargins{6, 6};
  int DateTimeGap = 4;
};

struct TvxCalendarLayout {
  int ColumnWidth = 0, SideIndent = 0, RowHeight = 0, HeaderHeight = 0, DayNamesHeight = 0;
  int WeekNumberTextWidth = 0, WeekColumnWidth = 0;
  int ButtonWidth = 0, ButtonHeight = 0, ButtonGap = 0, FooterHeight = 0;
  int GridWidth = 0, HorzOffset = 0, ClockSize = 0, TimeEditWidth = 0;
  TPoint ClockMargins;
  int DateTimeGap = 0;
  TSize Size;
  bool ButtonsRow = false;

  int ArrowCount = 2;
  TRect Arrows[4];
  TRect Grid, Header, MonthText, YearText, DateTimeCaption;

  // The children, by TCalendarButton; an empty rectangle for a button that
  // does not show.
  bool ButtonVisible[4] = {};
  TRect Buttons[4];
  TRect Clock, TimeEditor;

  // The day cell (col 0..6, row 0..5).
  TRect CellRect(int col, int row) const;
  // The seven cells with the weekday names above them.
  TRect DayNamesRect() const;
  // The grid of day cells alone.
  TRect DaysRect() const;
  // The cell under p; false outside the day cells.
  bool CellAt(TPoint p, int& col, int& row) const;
};

// The metrics and the size of a calendar.
TvxCalendarLayout vxCalculateCalendarSize(const TvxCalendarLayoutParams& params);
// The children's places in a calendar of the size given (its client
// height for the buttons of the date kind).
void vxPlaceCalendarChildren(const TvxCalendarLayoutParams& params, TSize size, int clientHeight,
                             TvxCalendarLayout& layout);
// The header's, the arrows' and the grid's rectangles in a calendar of the
// width given.
void vxCalculateCalendarRects(const TvxCalendarLayoutParams& params, int width, TvxCalendarLayout& layout);
// The whole layout of a calendar as large as its size, its client area
// all of it.
TvxCalendarLayout vxCalculateCalendarLayout(const TvxCalendarLayoutParams& params);

// --- The month list --------------------------------------------------------------------

// Seven months around the displayed one with their years, or the months of
// the displayed year.
enum TvxMonthListKind : uint8_t { mlkMonthAndYear, mlkMonthOnly };
TvxMonthListKind vxMonthListKindOf(bool arrowsForYear, bool yearsInMonthList);

// The list's first item, as months from base (the first day of the
// displayed month): -3, or the first month of the year; never so far back
// that the earliest supported date repeats in the first items.
int vxMonthListTopOffset(TvxCustomCalendarTable& table, const TvxCalendarDateTime& base, TvxMonthListKind kind);
int vxMonthListItemCount(TvxCustomCalendarTable& table, const TvxCalendarDateTime& base, TvxMonthListKind kind);

// Scrolling while the pointer is above or below the list: y in client
// coordinates outside 0..clientHeight - 1; the direction (-1 up, +1 down)
// and the interval in milliseconds, the farther the faster.
unsigned vxMonthListScrollInterval(int y, int clientHeight, int itemHeight, int& direction);
