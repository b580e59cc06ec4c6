// The month calendar under Wine with real input: the day under a click for
// locales whose weeks start on different days, arrows held down (the
// scroll timer fired directly), keys by day, week and month, the month
// list followed while the button is held, what the popup calendar's keys
// report, and the cells as painted.
#include <gtest/gtest.h>

#include "editors/vxEditorsModules.h"
#include "foundation/PinnedSystemColors.h"
#include "platform/ColorContrast.h"
#include "editors/vxFormats.h"
#include "editors_ext/vxCalendar.h"
#include "editors_ext/vxTimeEdit.h"
#include "support/RealInput.h"
#include "foundation/vxLookAndFeelPainters.h"
#include "platform/ui/Forms.h"

namespace {

using real_input::Pump;
using real_input::PumpUntil;

TDateTime Ymd(int y, int m, int d) { return EncodeDate(y, m, d); }

// The first of the month some months after (before, when negative) a
// month's first day.
TDateTime MonthsAfter(TDateTime first, int months) {
  uint16_t year, month, day;
  DecodeDate(first, year, month, day);
  const int index = year * 12 + (month - 1) + months;
  return Ymd(index / 12, index % 12 + 1, 1);
}

void MouseButton(bool down) {
  POINT at{};
  GetCursorPos(&at);
  real_input::MouseAt(TPoint(at.x, at.y), down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
  Pump();
}

void MoveTo(TPoint screen) {
  real_input::MouseTo(screen, false);
  Pump();
}

TPoint Centre(const TRect& r) { return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

class CalendarWin32 : public testing::Test {
 protected:
  void SetUp() override {
    SetThreadLocale(MAKELCID(0x0409, SORT_DEFAULT));
    form_ = std::make_unique<TForm>(nullptr);
    form_->SetBounds(40, 40, 420, 360);
    form_->Show();
    SetForegroundWindow(form_->Handle());
  }
  void TearDown() override {
    form_.reset();
    SetThreadLocale(MAKELCID(0x0409, SORT_DEFAULT));
  }

  template <class T = TvxCustomCalendar>
  T* AddCalendar() {
    auto* calendar = new T(form_.get());
    calendar->SetParent(form_.get());
    calendar->HandleNeeded();
    calendar->SetLeft(20);
    calendar->SetTop(20);
    calendar->OnDateTimeChanged = [this](TObject*) { ++changes_; };
    Pump();
    return calendar;
  }

  TPoint ScreenPoint(TvxCustomCalendar* calendar, TPoint client) { return calendar->ClientToScreen(client); }
  void ClickAt(TvxCustomCalendar* calendar, TPoint client) {
    real_input::MouseTo(ScreenPoint(calendar, client), true);
    Pump();
  }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  std::unique_ptr<TForm> form_;
  int changes_ = 0;
};

TEST_F(CalendarWin32, ClickedDayFollowsTheLocalesWeekStart) {
  // English (United States) starts the week on Sunday, French (France) on
  // Monday, Arabic (Egypt) on Saturday; 2021-05-20 is a Thursday in the
  // fourth row of May 2021 in all three.
  const struct {
    LCID locale;
    int weekStart, column;
    TDateTime firstCell;
  } locales[] = {
      {0x0409, 0, 4, Ymd(2021, 4, 25)},
      {0x040C, 1, 3, Ymd(2021, 4, 26)},
      {0x0C01, 6, 5, Ymd(2021, 4, 24)},
  };
  for (const auto& l : locales) {
    SCOPED_TRACE(l.locale);
    SetThreadLocale(MAKELCID(l.locale, SORT_DEFAULT));
    ASSERT_EQ(vxFormatControllerInstance().GetWeekStartDay(), l.weekStart);
    TvxCustomCalendar* calendar = AddCalendar();
    calendar->SetFirstDate(Ymd(2021, 5, 9));
    EXPECT_EQ(calendar->FirstDate(), Ymd(2021, 5, 1));
    EXPECT_EQ(calendar->GetFirstVisibleDate(), l.firstCell);
    changes_ = 0;
    ClickAt(calendar, Centre(calendar->Layout().CellRect(l.column, 3)));
    EXPECT_EQ(calendar->SelectDate(), Ymd(2021, 5, 20)) << real_input::InputState();
    // A click on a day of the date kind reports the choice.
    EXPECT_EQ(changes_, 1);
    delete calendar;
  }
}

// The arrows' scroll timer is one of the calendar's components, as the
// month list's is one of the list's.
TEST_F(CalendarWin32, HeldArrowKeepsScrollingUntilReleased) {
  TvxCustomCalendar* calendar = AddCalendar();
  EXPECT_EQ(calendar->ScrollTimer()->Owner(), calendar);
  EXPECT_EQ(calendar->MonthList()->ScrollTimer()->Owner(), calendar->MonthList());
  calendar->SetFirstDate(Ymd(2021, 5, 1));
  MoveTo(ScreenPoint(calendar, Centre(calendar->Layout().Arrows[1])));
  MouseButton(true);
  // The press scrolls once; on a slow machine the timer may already have
  // run for real while the input was handled, so each firing below is
  // counted from the month it finds.
  ASSERT_GE(calendar->FirstDate(), Ymd(2021, 6, 1));
  ASSERT_TRUE(calendar->ScrollTimer()->Enabled());
  EXPECT_EQ(calendar->ScrollTimer()->Interval(), 200u);
  TDateTime before = calendar->FirstDate();
  calendar->ScrollTimer()->Fire();
  calendar->ScrollTimer()->Fire();
  EXPECT_EQ(calendar->FirstDate(), MonthsAfter(before, 2));
  // Over the year arrow the same timer scrolls by years.
  MoveTo(ScreenPoint(calendar, Centre(calendar->Layout().Arrows[3])));
  before = calendar->FirstDate();
  calendar->ScrollTimer()->Fire();
  EXPECT_EQ(calendar->FirstDate(), MonthsAfter(before, 12));
  MouseButton(false);
  EXPECT_FALSE(calendar->ScrollTimer()->Enabled());
  before = calendar->FirstDate();
  Pump();
  EXPECT_EQ(calendar->FirstDate(), before);
  EXPECT_EQ(changes_, 0);

  // The wheel turned forward over the month text goes a month back, over
  // the year text a year back.
  calendar->SetFocus();
  const TPoint texts[] = {Centre(calendar->Layout().MonthText), Centre(calendar->Layout().YearText)};
  const int back[] = {-1, -12};
  for (int i = 0; i < 2; ++i) {
    MoveTo(ScreenPoint(calendar, texts[i]));
    const TDateTime after = MonthsAfter(calendar->FirstDate(), back[i]);
    INPUT wheel{};
    wheel.type = INPUT_MOUSE;
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    wheel.mi.mouseData = WHEEL_DELTA;
    SendInput(1, &wheel, sizeof(INPUT));
    EXPECT_TRUE(PumpUntil([&] { return calendar->FirstDate() == after; })) << DateToStr(calendar->FirstDate());
  }
}

TEST_F(CalendarWin32, KeysMoveByDayWeekAndMonthAndThePopupReportsThem) {
  SetThreadLocale(MAKELCID(0x040C, SORT_DEFAULT));
  auto* calendar = AddCalendar<TvxPopupCalendar>();
  std::vector<int> reasons;
  calendar->OnHidePopup = [&](TObject*, int reason) { reasons.push_back(reason); };
  calendar->SetSelectDate(Ymd(2021, 5, 20));
  calendar->SetFocus();
  Pump();
  const struct {
    std::vector<std::pair<uint16_t, bool>> strokes;
    TDateTime selected;
  } steps[] = {
      {{{VK_RIGHT, false}, {VK_RIGHT, true}}, Ymd(2021, 5, 21)},
      {{{VK_DOWN, false}, {VK_DOWN, true}}, Ymd(2021, 5, 28)},
      {{{VK_NEXT, false}, {VK_NEXT, true}}, Ymd(2021, 6, 28)},
      {{{VK_HOME, false}, {VK_HOME, true}}, Ymd(2021, 6, 28)},  // a Monday already
      {{{VK_END, false}, {VK_END, true}}, Ymd(2021, 7, 4)},
      {{{VK_CONTROL, false}, {VK_HOME, false}, {VK_HOME, true}, {VK_CONTROL, true}}, Ymd(2021, 7, 1)},
      {{{VK_CONTROL, false}, {VK_END, false}, {VK_END, true}, {VK_CONTROL, true}}, Ymd(2021, 7, 31)},
      {{{VK_PRIOR, false}, {VK_PRIOR, true}}, Ymd(2021, 6, 30)},
      {{{VK_UP, false}, {VK_UP, true}}, Ymd(2021, 6, 23)},
      {{{VK_LEFT, false}, {VK_LEFT, true}}, Ymd(2021, 6, 22)},
  };
  for (const auto& step : steps) {
    for (auto [vk, up] : step.strokes) real_input::Keys({{vk, up}});
    ASSERT_TRUE(PumpUntil([&] { return calendar->SelectDate() == step.selected; }))
        << DateToStr(calendar->SelectDate()) << " instead of " << DateToStr(step.selected);
    EXPECT_EQ(calendar->FirstDate(), vxCalendarMonthStart(vxLocaleCalendarTable(), step.selected));
  }
  // Escape cancels and leaves the date; Enter accepts it; Alt+Down closes.
  real_input::Key(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return reasons.size() == 1; }));
  EXPECT_EQ(calendar->SelectDate(), Ymd(2021, 6, 22));
  EXPECT_EQ(changes_, 0);
  real_input::Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return reasons.size() == 2; }));
  EXPECT_EQ(changes_, 1);
  real_input::Keys({{VK_MENU, false}, {VK_DOWN, false}, {VK_DOWN, true}, {VK_MENU, true}});
  ASSERT_TRUE(PumpUntil([&] { return reasons.size() == 3; }));
  EXPECT_EQ(reasons, (std::vector<int>{3, 4, 2}));
  EXPECT_EQ(calendar->SelectDate(), Ymd(2021, 6, 22));
}

TEST_F(CalendarWin32, MonthListFollowsThePointerWhileTheButtonIsHeld) {
  TvxCustomCalendar* calendar = AddCalendar();
  calendar->SetFirstDate(Ymd(2021, 5, 1));
  TvxMonthListBox* list = calendar->MonthList();
  MoveTo(ScreenPoint(calendar, Centre(calendar->Layout().MonthText)));
  MouseButton(true);
  ASSERT_TRUE(list->IsOpen());
  EXPECT_TRUE(IsWindowVisible(list->Handle()));
  EXPECT_EQ(list->ItemCount(), 7);
  EXPECT_EQ(list->TopOffset(), -3);
  EXPECT_EQ(list->ItemDate(0), Ymd(2021, 2, 1));
  const int item = list->ItemHeight();
  const TPoint origin = list->ClientToScreen(TPoint(0, 0));
  // On the screen, once Wine has shown it: the black frame, the items on
  // the calendar's colour.
  auto onScreen = [](int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return c;
  };
  EXPECT_TRUE(PumpUntil([&] {
    return onScreen(origin.X, origin.Y + 20) == RGB(0, 0, 0) &&
           onScreen(origin.X + 3, origin.Y + 3) == ColorToRGB(calendar->Color());
  }));
  // The sixth item, two months on.
  MoveTo(TPoint(origin.X + 20, origin.Y + 1 + 5 * item + item / 2));
  EXPECT_EQ(list->HotIndex(), 5);
  // Two and a half items above the list it scrolls a month every 100 ms.
  MoveTo(TPoint(origin.X + 20, origin.Y - item * 5 / 2));
  EXPECT_EQ(list->HotIndex(), -1);
  ASSERT_TRUE(list->ScrollTimer()->Enabled());
  EXPECT_EQ(list->ScrollTimer()->Interval(), 100u);
  list->ScrollTimer()->Fire();
  EXPECT_EQ(list->TopOffset(), -4);
  MoveTo(TPoint(origin.X + 20, origin.Y + 1 + 5 * item + item / 2));
  EXPECT_FALSE(list->ScrollTimer()->Enabled());
  MouseButton(false);
  EXPECT_FALSE(list->IsOpen());
  EXPECT_EQ(calendar->FirstDate(), Ymd(2021, 6, 1));

  // Released away from the list, it closes without a change.
  MoveTo(ScreenPoint(calendar, Centre(calendar->Layout().MonthText)));
  MouseButton(true);
  ASSERT_TRUE(list->IsOpen());
  MoveTo(TPoint(origin.X + list->Width() + 30, origin.Y + 10));
  MouseButton(false);
  EXPECT_FALSE(list->IsOpen());
  EXPECT_EQ(calendar->FirstDate(), Ymd(2021, 6, 1));

  // The month-only kind lists the year and picks by a click.
  calendar->SetYearsInMonthList(false);
  ClickAt(calendar, Centre(calendar->Layout().MonthText));
  ASSERT_TRUE(list->IsOpen());
  EXPECT_EQ(list->ItemCount(), 12);
  const TPoint top = list->ClientToScreen(TPoint(0, 0));
  real_input::MouseTo(TPoint(top.X + 20, top.Y + 1 + 4 * list->ItemHeight() + 3), true);
  ASSERT_TRUE(PumpUntil([&] { return !list->IsOpen(); }));
  EXPECT_EQ(calendar->FirstDate(), Ymd(2021, 5, 1));
}

TEST_F(CalendarWin32, DateTimeButtonsAndDoubleClickChooseAndClose) {
  auto* calendar = AddCalendar<TvxPopupCalendar>();
  std::vector<int> reasons;
  calendar->OnHidePopup = [&](TObject*, int reason) { reasons.push_back(reason); };
  calendar->SetKind(ckDateTime);
  calendar->SetDateButtons(vxDateButton(btnClear) | vxDateButton(btnNow) | vxDateButton(btnToday));
  Pump();
  for (TCalendarButton b : {btnClear, btnNow, btnToday, btnOk}) ASSERT_TRUE(calendar->Button(b)->Visible()) << b;
  ASSERT_TRUE(calendar->Clock()->Visible());
  const TDateTime time = EncodeTime(14, 30, 0, 0);
  auto click = [&](TControl* control, TPoint at) {
    real_input::MouseTo(control->ClientToScreen(at), true);
    const size_t before = reasons.size();
    EXPECT_TRUE(PumpUntil([&] { return reasons.size() == before + 1; }));
  };
  // OK: the selected day at the clock's time.
  calendar->SetSelectDate(Ymd(2021, 4, 3));
  calendar->Clock()->SetTime(time);
  click(calendar->Button(btnOk), TPoint(5, 5));
  EXPECT_EQ(calendar->SelectDate(), Ymd(2021, 4, 3) + time);
  // Today keeps the clock's time; Clear chooses no date.
  click(calendar->Button(btnToday), TPoint(5, 5));
  EXPECT_EQ(calendar->SelectDate(), vxDatePartOf(Now()) + time);
  click(calendar->Button(btnClear), TPoint(5, 5));
  EXPECT_EQ(calendar->SelectDate(), vxNullDate);
  EXPECT_EQ(calendar->Clock()->Time(), 0);
  EXPECT_EQ(changes_, 3);
  // Its time editor goes round the clock: one hour up from 23:30:00.
  TvxTimeEdit* timeEdit = calendar->TimeEdit();
  timeEdit->SetTime(EncodeTime(23, 30, 0, 0));
  timeEdit->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return timeEdit->IsFocusedWithInner(); }));
  timeEdit->SetSelectionStart(0);
  real_input::Key(VK_UP);
  ASSERT_TRUE(PumpUntil([&] { return timeEdit->GetDisplayText() == "00:30:00"; })) << timeEdit->GetDisplayText();
  EXPECT_NEAR(calendar->Clock()->Time(), EncodeTime(0, 30, 0, 0), 1.0 / 86400);
  // In the date-time kind one click selects a day, a double click chooses it.
  calendar->SetFirstDate(Ymd(2021, 5, 1));
  const TPoint day = Centre(calendar->Layout().CellRect(3, 3));
  real_input::MouseTo(calendar->ClientToScreen(day), true);
  Pump();
  EXPECT_EQ(changes_, 3);
  EXPECT_EQ(reasons.size(), 3u);
  const TDateTime clicked = calendar->SelectDate();
  EXPECT_EQ(clicked, calendar->GetCellDate(3, 3));
  click(calendar, day);
  EXPECT_EQ(changes_, 4);
  EXPECT_EQ(reasons, (std::vector<int>{4, 4, 4, 4}));
}

COLORREF PixelAt(TvxCustomCalendar* calendar, TPoint p) {
  calendar->Repaint();
  HDC dc = GetDC(calendar->Handle());
  const COLORREF c = GetPixel(dc, p.X, p.Y);
  ReleaseDC(calendar->Handle(), dc);
  return c;
}

// A header text that turns hot remembers the screen's cursor, which comes
// back as the text cools.
TEST_F(CalendarWin32, AHotHeaderTextGivesTheScreenCursorBack) {
  TvxCustomCalendar* calendar = AddCalendar();
  Screen->SetCursor(crDefault);
  MoveTo(ScreenPoint(calendar, Centre(calendar->Layout().MonthText)));
  ASSERT_EQ(calendar->HotPart(), 1);
  Screen->SetCursor(crHourGlass);
  MoveTo(ScreenPoint(calendar, Centre(calendar->Layout().Grid)));
  EXPECT_EQ(calendar->HotPart(), 0);
  EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(CalendarWin32, TodaySelectedAndOtherDaysArePaintedApart) {
  TvxCustomCalendar* calendar = AddCalendar();
  const TvxCustomLookAndFeelPainter* painter = calendar->CurrentPainter();
  const TDateTime today = vxDatePartOf(Now());
  auto cellOf = [&](TDateTime date) {
    for (int row = 0; row < 6; ++row)
      for (int col = 0; col < 7; ++col)
        if (calendar->GetCellDate(col, row) == date) return calendar->Layout().CellRect(col, row);
    return TRect();
  };
  const TRect todayCell = cellOf(today);
  ASSERT_FALSE(todayCell.IsEmpty());
  const COLORREF frame = ColorToRGB(painter->CalendarTodayFrameColor());
  const COLORREF selected = ColorToRGB(painter->CalendarSelectedDayColor());
  const COLORREF content = ColorToRGB(vxCalendarContentColor(clWindow, painter));
  ASSERT_NE(selected, content);
  // Today is selected at first: framed, on the selected colour.
  EXPECT_EQ(PixelAt(calendar, todayCell.TopLeft()), frame);
  EXPECT_EQ(PixelAt(calendar, TPoint(todayCell.Left + 2, todayCell.Top + 2)), selected);
  // With no selected date today still shows as selected.
  calendar->SetSelectDate(vxNullDate);
  EXPECT_EQ(PixelAt(calendar, TPoint(todayCell.Left + 2, todayCell.Top + 2)), selected);
  // Another day selected: today keeps its frame on the content colour.
  const TDateTime other = calendar->GetCellDate(0, 0) == today ? today + 1 : calendar->GetCellDate(0, 0);
  calendar->ChangeSelectDate(other, false);
  EXPECT_EQ(PixelAt(calendar, TPoint(todayCell.Left + 2, todayCell.Top + 2)), content);
  EXPECT_EQ(PixelAt(calendar, todayCell.TopLeft()), frame);
  const TRect otherCell = cellOf(other);
  EXPECT_EQ(PixelAt(calendar, TPoint(otherCell.Left + 2, otherCell.Top + 2)), selected);
}

// The strongest ink of a cell against its fill (read one pixel in from its
// corner, clear of today's frame) and how strongly it stands out.
struct TInk {
  COLORREF Color;
  double Contrast;
};
TInk InkOf(TvxCustomCalendar* calendar, const TRect& cell) {
  calendar->Repaint();
  HDC dc = GetDC(calendar->Handle());
  const auto rgb = [](COLORREF c) { return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c); };
  const COLORREF fill = GetPixel(dc, cell.Left + 2, cell.Top + 2);
  TInk ink{fill, 1};
  for (int y = cell.Top + 2; y < cell.Bottom - 2; ++y)
    for (int x = cell.Left + 2; x < cell.Right - 2; ++x)
      if (const COLORREF c = GetPixel(dc, x, y); colorcontrast::Contrast(rgb(c), rgb(fill)) > ink.Contrast)
        ink = {c, colorcontrast::Contrast(rgb(c), rgb(fill))};
  ReleaseDC(calendar->Handle(), dc);
  return ink;
}

// The selected day and the other months' days read on their cells (2:1)
// under a scheme whose highlight text and grey text do not read on its
// highlight and window, and keep the scheme's colours where they read
// (Wine's own, at 3:1 and 2.3:1, among them).
TEST_F(CalendarWin32, SelectedAndGreyedDaysReadInEveryScheme) {
  TvxCustomCalendar* calendar = AddCalendar();
  calendar->SetSelectDate(calendar->FirstDate() + 9);
  auto cellOf = [&](TDateTime date) {
    for (int row = 0; row < 6; ++row)
      for (int col = 0; col < 7; ++col)
        if (calendar->GetCellDate(col, row) == date) return calendar->Layout().CellRect(col, row);
    return TRect();
  };
  const TRect selected = cellOf(calendar->FirstDate() + 9), greyed = cellOf(calendar->GetLastDate() + 1),
              plain = cellOf(calendar->FirstDate() + 1);
  ASSERT_FALSE(greyed.IsEmpty());
  struct Scheme {
    COLORREF highlight, highlightText, grey;
    bool reads;
  };
  for (const Scheme& s : {Scheme{RGB(120, 190, 255), RGB(255, 255, 255), RGB(200, 200, 200), false},
                          Scheme{RGB(48, 150, 250), RGB(255, 255, 255), RGB(170, 170, 170), true},
                          Scheme{RGB(10, 36, 106), RGB(255, 255, 255), RGB(109, 109, 109), true}}) {
    TPinnedSystemColors pinned({{COLOR_HIGHLIGHT, s.highlight},
                                {COLOR_HIGHLIGHTTEXT, s.highlightText},
                                {COLOR_GRAYTEXT, s.grey},
                                {COLOR_WINDOW, RGB(255, 255, 255)},
                                {COLOR_WINDOWTEXT, RGB(0, 0, 0)}});
    const TInk day = InkOf(calendar, selected), other = InkOf(calendar, greyed), normal = InkOf(calendar, plain);
    EXPECT_GE(day.Contrast, colorcontrast::kLegible) << s.reads;
    EXPECT_GE(other.Contrast, colorcontrast::kLegible) << s.reads;
    EXPECT_EQ(day.Color == s.highlightText, s.reads);
    EXPECT_EQ(other.Color == s.grey, s.reads);
    // Still greyed: lighter than this month's days.
    EXPECT_NE(other.Color, normal.Color);
  }
}

}  // namespace
