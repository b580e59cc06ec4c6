// The month calendar's arithmetic and geometry (see vxCalendarGrid.h).
//
// The layout is a pure function of a few measured text sizes: the column
// is three "0" wide, the rows one "0" high plus two, the buttons as high as
// "Wg" times 20/13. The calendar is as wide as its grid, or as its row of
// buttons when that is wider, the grid then centred by HorzOffset.
#include "editors_ext/vxCalendarGrid.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/vdOffice11.h"

// --- Cells and navigation ---------------------------------------------------------------

TDateTime vxCalendarCellDate(TvxCustomCalendarTable& table, TDateTime firstDate, int weekStartDay, int col, int row) {
  // The grid starts on the week-start day on or before the month's first day; when the month
  // itself begins on that day, the first row shows the week before instead, unless the month is at
  // the minimum supported date. Cell (col, row) is then that start plus 7 * row + col.
  TDateTime start = table.MoveBackToWeekday(weekStartDay, firstDate);
  if (start == firstDate && vxMinSupportedDate() < firstDate) start -= 7;
  return start + 7 * row + col;
}

// Expects firstDate to be the first of a month: a 31-day month gives firstDate + 30.
TDateTime vxCalendarLastDate(TvxCustomCalendarTable& table, TDateTime firstDate) {
  const TvxCalendarDateTime r = table.SplitDateTime(firstDate);
  return firstDate + table.MonthLength(r.Era, r.Year, r.Month) - 1;
}

TDateTime vxCalendarMoveDate(TvxCustomCalendarTable& table, TDateTime date, int weekStartDay, TvxCalendarMove move) {
  switch (move) {
    case cmMonthBack: return table.ShiftDateTimeByMonths(-1, date);
    case cmMonthForward: return table.ShiftDateTimeByMonths(1, date);
    case cmWeekStart: return table.MoveBackToWeekday(weekStartDay, date);
    case cmMonthStart: return vxCalendarMonthStart(table, date);
    // Six days after the week's start.
    case cmWeekEnd: return table.MoveBackToWeekday(weekStartDay, date) + 6;
    // The month start first, since vxCalendarLastDate counts from the first day.
    case cmMonthEnd: return vxCalendarLastDate(table, vxCalendarMonthStart(table, date));
    case cmDayBack: return date - 1;
    case cmDayForward: return date + 1;
    case cmWeekBack: return date - 7;
    case cmWeekForward: return date + 7;
  }
  // Any other move leaves the date as it is.
  return date;
}

TDateTime vxCalendarScrollStep(TvxCustomCalendarTable& table, TDateTime firstDate, int arrow) {
  // Even arrows step back and odd ones forward; arrows 0 and 1 shift by months, 2 and 3 by years.
  const int step = arrow % 2 == 0 ? -1 : 1;
  const TDateTime shifted =
      arrow < 2 ? table.ShiftDateTimeByMonths(step, firstDate) : table.ShiftDateTimeByYears(step, firstDate);
  // Past the last supported month the shift stops at the last moment.
  return vxCalendarMonthStart(table, vxDatePartOf(shifted));
}

// --- Metrics and rectangles ----------------------------------------------------------

TRect TvxCalendarLayout::DaysRect() const {
  // The days sit below the day names, past the week-number column and the side indent.
  const int left = Grid.Left + WeekColumnWidth + SideIndent;
  const int top = Grid.Top + DayNamesHeight;
  return TRect(left, top, Grid.Right - SideIndent, top + 6 * RowHeight);
}

TRect TvxCalendarLayout::DayNamesRect() const {
  // Two pixels short of DayNamesHeight, which is one more than a row.
  return TRect(Grid.Left + WeekColumnWidth + SideIndent, Grid.Top, Grid.Right - SideIndent,
               Grid.Top + DayNamesHeight - 2);
}

TRect TvxCalendarLayout::CellRect(int col, int row) const {
  const TRect days = DaysRect();
  return Bounds(days.Left + col * ColumnWidth, days.Top + row * RowHeight, ColumnWidth, RowHeight);
}

bool TvxCalendarLayout::CellAt(TPoint p, int& col, int& row) const {
  const TRect days = DaysRect();
  // A zero column width or row height would divide by zero below, so it counts as no cell.
  if (!days.Contains(p) || ColumnWidth <= 0 || RowHeight <= 0) return false;
  col = (p.X - days.Left) / ColumnWidth;
  row = (p.Y - days.Top) / RowHeight;
  // Points that fall on or past the seventh column or sixth row are not a cell.
  return col < 7 && row < 6;
}

namespace {

TRect Shifted(const TRect& r, int dx, int dy) { return TRect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy); }

// Which buttons show: Today, Clear, and in the date-time kind Now (when
// chosen) and OK.
void ChooseButtons(const TvxCalendarLayoutParams& p, bool (&visible)[4]) {
  // OK follows the kind alone, whatever DateButtons holds.
  const bool dateTime = p.Kind == ckDateTime;
  visible[btnToday] = p.DateButtons & vxDateButton(btnToday);
  visible[btnNow] = dateTime && (p.DateButtons & vxDateButton(btnNow));
  visible[btnClear] = p.DateButtons & vxDateButton(btnClear);
  visible[btnOk] = dateTime;
}

void CalculateMetrics(const TvxCalendarLayoutParams& p, TvxCalendarLayout& l) {
  const bool dateTime = p.Kind == ckDateTime;
  // For a "0" of 7 by 13: columns 21, side indent 14, rows 15, header 18 (17 for Office11 outside
  // the date-time kind), day names 16.
  l.WeekNumberTextWidth = p.WeekNumberTextWidth;
  l.ColumnWidth = 3 * p.ZeroText.cx;
  l.SideIndent = 2 * p.ZeroText.cx;
  l.RowHeight = p.ZeroText.cy + 2;
  l.HeaderHeight = p.ZeroText.cy + 5 - (!dateTime && p.Office11 ? 1 : 0);
  l.DayNamesHeight = l.RowHeight + 1;

  ChooseButtons(p, l.ButtonVisible);
  // Every visible button is as wide as the widest caption among them plus one column.
  int widest = 0;
  for (int b = 0; b < 4; ++b)
    if (l.ButtonVisible[b]) widest = std::max(widest, p.ButtonCaptionWidth[b]);
  l.ButtonWidth = widest + l.ColumnWidth;
  l.ButtonGap = p.FontSize / 2;
  // A "Wg" 13 high gives h = 20 and buttons 21 high.
  const int h = vdMulDiv(p.WgHeight, 20, 13);
  l.ButtonHeight = h + 1;
  if (dateTime) {
    // The padding above the buttons is g + 1, or g + 2 when g is odd, so FooterHeight -
    // ButtonHeight - 1 stays even and the halving into c elsewhere is exact: font 8 gives g = 10
    // and a footer of 32, font 9 gives g = 11 and a footer of 34.
    const int g = vdMulDiv(p.FontSize, 5, 4);
    l.FooterHeight = g + 1 + (g % 2 != 0 ? 1 : 0) + l.ButtonHeight;
  } else {
    l.FooterHeight = vdMulDiv(p.FontSize, 3, 4) + h + l.ButtonGap;
  }
  l.ClockMargins = p.ClockMargins;
  l.DateTimeGap = p.DateTimeGap;
}

void CalculateSize(const TvxCalendarLayoutParams& p, TvxCalendarLayout& l) {
  const bool dateTime = p.Kind == ckDateTime;
  // The date-time kind always has a row for its OK button; the date kind only when Today or Clear
  // shows.
  l.ButtonsRow = dateTime || l.ButtonVisible[btnToday] || l.ButtonVisible[btnClear];
  l.WeekColumnWidth = p.WeekNumbers ? l.WeekNumberTextWidth + 5 : 0;

  // The header, the day names, six rows and one pixel; the footer, the clock's margin, caption and
  // gap, or the Office11 border, come on top.
  int height = l.DayNamesHeight + 6 * l.RowHeight + l.HeaderHeight + 1;
  if (l.ButtonsRow) height += l.FooterHeight;
  if (dateTime)
    height += l.ClockMargins.Y + l.HeaderHeight + l.DateTimeGap;
  else
    height += 1 + (p.Office11 ? 2 : 0);

  // With the example metrics and no week numbers: 0 + 28 + 147 = 175.
  l.GridWidth = l.WeekColumnWidth + 2 * l.SideIndent + 7 * l.ColumnWidth;
  int width = l.GridWidth;
  if (dateTime) {
    // c is half the padding above the buttons, used as the spacing around the clock and time
    // editor.
    const int c = (l.FooterHeight - l.ButtonHeight - 1) / 2;
    // The clock takes the height left once the header, margin, footer, time editor and three c
    // gaps are taken away.
    l.ClockSize = height - (l.HeaderHeight + l.ClockMargins.Y + l.FooterHeight + p.TimeEdit.cy + 3 * c);
    l.TimeEditWidth = p.TimeEdit.cx;
    // The clock column is added beside the grid: margins on both sides, a column, 2c, and the
    // wider of the clock and the time editor.
    width = 2 * l.ClockMargins.X + width + l.ColumnWidth + 2 * c + std::max(l.ClockSize, l.TimeEditWidth);
  }

  const int visibleButtons = int(std::count(std::begin(l.ButtonVisible), std::end(l.ButtonVisible), true));
  // A column before each button and after the last: two buttons 60 wide with 21-wide columns need
  // 21 + 2 * 81 = 183.
  const int buttonsWidth = l.ColumnWidth + (l.ButtonWidth + l.ColumnWidth) * visibleButtons;
  l.HorzOffset = 0;
  // When the buttons are wider, the calendar takes their width and the grid moves right by half
  // the excess: 183 against 175 gives an offset of 4, and in the date-time kind 2.
  if (width < buttonsWidth) {
    l.HorzOffset = (buttonsWidth - width) / 2;
    if (dateTime) l.HorzOffset /= 2;
    width = buttonsWidth;
  }
  l.Size = TSize{width, height};
}

}  // namespace

void vxCalculateCalendarRects(const TvxCalendarLayoutParams& p, int width, TvxCalendarLayout& l) {
  const bool dateTime = p.Kind == ckDateTime;
  // Only an Office11 calendar of the date kind leaves two pixels at its left, top and right.
  const TRect inset = !dateTime && p.Office11 ? TRect(2, 2, 2, 0) : TRect();
  // A border of one pixel, except in a flat calendar of the date kind.
  const int b = dateTime || !p.Flat ? 1 : 0;
  const int fullWidth = dateTime ? l.GridWidth : width;
  const int cw = l.ColumnWidth, hh = l.HeaderHeight;

  l.DateTimeCaption = TRect();
  if (dateTime) l.DateTimeCaption = p.Office11 ? TRect(2, 2, width - 2, hh) : TRect(0, 0, width, hh);

  // Each arrow is one column less two pixels wide, at either end of the grid's width.
  const TRect first(inset.Left + b, inset.Top + b, inset.Left + b + cw - 2, inset.Top + hh - 1);
  const TRect last(l.GridWidth - cw + 2 - b - inset.Right, inset.Top + b, l.GridWidth - b - inset.Right,
                   inset.Top + hh - 1);
  l.YearText = TRect();
  if (!p.ArrowsForYear) {
    l.ArrowCount = 2;
    l.Arrows[0] = first;
    l.Arrows[1] = last;
    l.Arrows[2] = l.Arrows[3] = TRect();
    l.MonthText = TRect(first.Right, inset.Top, last.Left, inset.Top + hh);
  } else {
    l.ArrowCount = 4;
    const int months = p.WidestMonth, years = p.WidestYear;
    // What the grid's width leaves once the borders, insets, widest month text, widest year text
    // and four arrows are taken.
    const int free = l.GridWidth - 2 * b - inset.Left - inset.Right - months - years - 4 * (cw - 2);
    l.Arrows[0] = first;
    l.Arrows[3] = last;
    // The second arrow follows the widest month text plus a share of the free space in proportion
    // to it: free 40, months 60 and years 30 put it 60 + 26 past the first arrow. Both widths zero
    // share nothing, which avoids dividing by zero.
    const int left = first.Right + months + (months + years > 0 ? free * months / (months + years) : 0);
    l.Arrows[1] = TRect(left, first.Top, left + cw - 2, first.Bottom);
    // The third arrow sits directly right of the second.
    l.Arrows[2] = Shifted(l.Arrows[1], cw - 2, 0);
    l.MonthText = TRect(first.Right, inset.Top, l.Arrows[1].Left, inset.Top + hh);
    l.YearText = TRect(l.Arrows[2].Right, inset.Top, last.Left, inset.Top + hh);
  }
  l.Header = TRect(0, l.MonthText.Top, fullWidth, l.MonthText.Bottom);
  // The grid starts one pixel below the header.
  const int gridTop = l.MonthText.Bottom + 1;
  l.Grid = TRect(0, gridTop, l.GridWidth, gridTop + l.DayNamesHeight + 6 * l.RowHeight + 1);

  // The date-time kind moves everything right past the clock margin and down below the caption and
  // margin; the date kind moves only by HorzOffset.
  const int dx = dateTime ? l.ClockMargins.X + l.HorzOffset : l.HorzOffset;
  const int dy = dateTime ? l.ClockMargins.Y + l.DateTimeCaption.Bottom : 0;
  for (int i = 0; i < l.ArrowCount; ++i) l.Arrows[i] = Shifted(l.Arrows[i], dx, dy);
  l.Grid = Shifted(l.Grid, dx, dy);
  l.MonthText = Shifted(l.MonthText, dx, dy);
  if (p.ArrowsForYear) l.YearText = Shifted(l.YearText, dx, dy);
  // The header of the date kind spans the whole width from 0 and stays put.
  if (dateTime) l.Header = Shifted(l.Header, dx, dy);
}

void vxPlaceCalendarChildren(const TvxCalendarLayoutParams& p, TSize size, int clientHeight, TvxCalendarLayout& l) {
  const int width = size.cx, height = size.cy;
  const int bw = l.ButtonWidth;
  // Cleared first so that hidden buttons, and the clock and editor outside the date-time kind,
  // keep empty rectangles.
  for (TRect& r : l.Buttons) r = TRect();
  l.Clock = l.TimeEditor = TRect();
  if (p.Kind == ckDateTime) {
    // The buttons sit in the footer below a padding of c.
    const int top = height - l.FooterHeight + 1 + (l.FooterHeight - l.ButtonHeight - 1) / 2;
    const int g = vdMulDiv(p.FontSize, 5, 4);
    // In the order Today, Now, Clear, OK.
    const TCalendarButton order[] = {btnToday, btnNow, btnClear, btnOk};
    int shown[4], count = 0;
    for (TCalendarButton button : order)
      if (l.ButtonVisible[button]) shown[count++] = button;
    const int lastLeft = width - g - bw - 1;
    for (int i = 0; i < count; ++i) {
      int left = lastLeft;
      // The last visible button is right-aligned, g from the edge; with two, the first sits just
      // left of it, otherwise the others run from the left with a stride of g + bw + 1 (g = 10, bw
      // = 60 gives 10, 81, 152).
      if (i < count - 1) left = count == 2 ? lastLeft - g - bw - 1 : g + i * (g + bw + 1);
      l.Buttons[shown[i]] = Bounds(left, top, bw + 1, l.ButtonHeight);
    }
    const int c = (l.FooterHeight - l.ButtonHeight - 1) / 2;
    // The editor's centre lies (ClockMargins.X + ClockSize + 2c) / 2 plus HorzOffset left of the
    // right edge.
    const int editLeft = width - (l.ClockMargins.X + l.ClockSize + 2 * c) / 2 - l.TimeEditWidth / 2 - l.HorzOffset;
    // Just above the footer, c above it.
    l.TimeEditor = Bounds(editLeft, height - l.FooterHeight - p.TimeEdit.cy - c, l.TimeEditWidth, p.TimeEdit.cy);
    l.Clock = Bounds(width - l.ClockMargins.X - c - l.ClockSize - l.HorzOffset, l.ClockMargins.Y + l.HeaderHeight + c,
                     l.ClockSize, l.ClockSize);
  } else {
    const int top = clientHeight + l.ButtonGap - l.FooterHeight;
    const int t = l.ButtonVisible[btnToday] ? 1 : 0, k = l.ButtonVisible[btnClear] ? 1 : 0;
    // Alone, Today is centred; with Clear the width splits into three equal gaps: width 183 and bw
    // 60 put Today at 21.
    if (t) l.Buttons[btnToday] = Bounds((width - bw - k * bw) / (2 + k), top, bw + 1, l.ButtonHeight);
    // Clear mirrors Today from the right: with both, it starts at 183 - 60 - 21 = 102.
    if (k) l.Buttons[btnClear] = Bounds(width - bw - (width - t * bw - bw) / (2 + t), top, bw + 1, l.ButtonHeight);
  }
}

TvxCalendarLayout vxCalculateCalendarSize(const TvxCalendarLayoutParams& params) {
  TvxCalendarLayout layout;
  CalculateMetrics(params, layout);
  CalculateSize(params, layout);
  return layout;
}

// The calculated size is taken as the client size, so the buttons of the date kind sit at its
// bottom.
TvxCalendarLayout vxCalculateCalendarLayout(const TvxCalendarLayoutParams& params) {
  TvxCalendarLayout layout = vxCalculateCalendarSize(params);
  vxPlaceCalendarChildren(params, layout.Size, layout.Size.cy, layout);
  vxCalculateCalendarRects(params, layout.Size.cx, layout);
  return layout;
}

// --- The month list --------------------------------------------------------------------

TvxMonthListKind vxMonthListKindOf(bool arrowsForYear, bool yearsInMonthList) {
  // Months alone only when the year has its own arrows and years are not asked for in the list.
  return !arrowsForYear || yearsInMonthList ? mlkMonthAndYear : mlkMonthOnly;
}

int vxMonthListItemCount(TvxCustomCalendarTable& table, const TvxCalendarDateTime& base, TvxMonthListKind kind) {
  return kind == mlkMonthAndYear ? 7 : table.MonthCount(base.Era, base.Year);
}

int vxMonthListTopOffset(TvxCustomCalendarTable& table, const TvxCalendarDateTime& base, TvxMonthListKind kind) {
  // Three months before the base, or back to the first month of the base's year (month 5 gives
  // -4).
  int top = kind == mlkMonthAndYear ? -3 : 1 - base.Month;
  const TDateTime first = table.ShiftDateByMonths(base, top);
  // While the next offset lands on the same date as the first one, the list starts one later, so a
  // shift that cannot go past the earliest supported month does not repeat it; it stops at the
  // base itself.
  for (int offset = top + 1; offset <= 0 && table.ShiftDateByMonths(base, offset) == first; ++offset) ++top;
  return top;
}

unsigned vxMonthListScrollInterval(int y, int clientHeight, int itemHeight, int& direction) {
  static const unsigned kIntervals[] = {500, 250, 100, 50};
  // Above the list the distance is y itself and negative; at or below the bottom it counts from
  // the last pixel row, so y = clientHeight - 1 gives 0 and scrolls forward.
  const int distance = y < 0 ? y : y + 1 - clientHeight;
  direction = distance < 0 ? -1 : 1;
  // Each whole item of distance shortens the interval: item height 16 and y = -40 give step 2, 100
  // ms, scrolling back; a zero item height takes the fastest.
  const int step = itemHeight > 0 ? std::min(std::abs(distance) / itemHeight, 3) : 3;
  return kIntervals[step];
}
