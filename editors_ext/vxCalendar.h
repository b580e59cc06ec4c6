// The month calendar of the editors and its two companions. The calendar
// shows one month: a header with the month and year between scroll arrows,
// the weekday names, six weeks of days, an optional column of week numbers
// and a row of buttons (Today and Clear; in the date-time kind Now and OK
// too, a caption with the chosen date and time, and an analogue clock).
// Pressing the month text opens the month list; holding an arrow keeps
// scrolling. Its dates, layout and moves are computed in vxCalendarGrid.h
// through the locale's calendar table; its texts are the date services of
// vxDateUtils.h. The popup calendar is the one a date editor drops down.
#pragma once

#include <memory>

#include "editors_ext/vxCalendarGrid.h"
#include "editors_ext/vxTimeEditRules.h"
#include "foundation/vxButtons.h"
#include "foundation/vxContainer.h"
#include "foundation/vxControlsBase.h"

class TvxCustomCalendar;
class TvxCustomDateEdit;
class TvxTimeEdit;

// The calendar's background: the control's colour, except that clWindow
// gives way to the painter's calendar colour when it has one.
TColor vxCalendarContentColor(TColor color, TvxLookAndFeelPainterClass painter);

// --- Clock face --------------------------------------------------------------------------

// An analogue clock face: the painter draws it for Time.
class TvxClock : public TvxControl {
 public:
  explicit TvxClock(TComponent* owner);
  const char* ClassName() const override { return "TvxClock"; }

  // Stored only: the painter's face has no minute dots of another colour.
  TColor MinuteDotColor() const { return minuteDotColor_; }
  void SetMinuteDotColor(TColor value);
  TDateTime Time() const { return time_; }
  // Keeps the time of day alone.
  void SetTime(TDateTime value);

  void PaintControl() override;
  bool HasBuiltInScrollBars() override { return false; }

 private:
  TColor minuteDotColor_ = clWindow;
  TDateTime time_ = 0;
};

// Color, MinuteDotColor and Time, for a form that holds a clock.
TClass TvxClockClass();

// --- Month list --------------------------------------------------------------------------

// The list that the calendar opens on its month text: while the button is
// held, seven months around the displayed one with their years, scrolling
// while the pointer is above or below it, and releasing the button picks
// the month under it; or the months of the displayed year, picked by a
// click.
class TvxMonthListBox : public TvxCustomPopupWindow {
 public:
  explicit TvxMonthListBox(TvxCustomCalendar* calendar);
  ~TvxMonthListBox() override;
  const char* ClassName() const override { return "TvxMonthListBox"; }

  TvxCustomCalendar* Calendar() const { return calendar_; }
  TvxMonthListKind Kind() const;
  const TvxCalendarDateTime& BaseDate() const { return baseDate_; }
  int ItemCount() const { return itemCount_; }
  int ItemHeight() const { return itemHeight_; }
  int TopOffset() const { return topOffset_; }
  int HotIndex() const { return hotIndex_; }
  TvxTimer* ScrollTimer() const { return scrollTimer_; }
  // The first day of the month of item index.
  TDateTime ItemDate(int index);

  void CalculatePosition(TPoint& p) override;
  void HidePopup() override;
  void NotifyShown() override;
  // Measures and places the list by the calendar's month text, then shows
  // it without taking the focus.
  void Open();

  void Click() override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  void ScrollTick(TObject* sender);
  void InvalidateItem(int index);
  TRect ItemRect(int index);

  TvxCustomCalendar* calendar_;
  TvxCalendarDateTime baseDate_;
  int itemCount_ = 7;
  int itemHeight_ = 0;
  int topOffset_ = 0;
  int hotIndex_ = -1;
  int scrollDirection_ = 1;
  TPoint position_;
  TvxTimer* scrollTimer_;  // one of its components
};

// --- The calendar ---------------------------------------------------------------------------

class TvxCustomCalendar : public TvxControl, public IvxMouseTrackingCaller {
 public:
  explicit TvxCustomCalendar(TComponent* owner);
  ~TvxCustomCalendar() override;
  const char* ClassName() const override { return "TvxCustomCalendar"; }

  // Settings: a change lays the calendar out again.
  bool ArrowsForYear() const { return arrowsForYear_; }
  void SetArrowsForYear(bool value);
  TDateButtons DateButtons() const { return dateButtons_; }
  void SetDateButtons(TDateButtons value);
  bool Flat() const { return flat_; }
  void SetFlat(bool value);
  TvxCalendarKind Kind() const { return kind_; }
  void SetKind(TvxCalendarKind value);
  bool WeekNumbers() const { return weekNumbers_; }
  void SetWeekNumbers(bool value);
  bool YearsInMonthList() const { return yearsInMonthList_; }
  void SetYearsInMonthList(bool value) { yearsInMonthList_ = value; }
  // The time editor's settings.
  TvxTimeEditTimeFormat TimeFormat() const;
  void SetTimeFormat(TvxTimeEditTimeFormat value);
  bool Use24HourFormat() const;
  void SetUse24HourFormat(bool value);

  // The first day of the displayed month.
  TDateTime FirstDate() const { return firstDate_; }
  // The selected date; the null date for none.
  TDateTime SelectDate() const { return selectDate_; }
  // 0 none, 1 the month text, 2 the year text.
  int HotPart() const { return hotPart_; }
  const TvxCalendarLayout& Layout() const { return layout_; }
  TvxButton* Button(TCalendarButton button) const { return buttons_[button]; }
  TvxClock* Clock() const { return clock_; }
  // The time of the date-time kind, beside the clock.
  TvxTimeEdit* TimeEdit() const { return timeEdit_; }
  TvxMonthListBox* MonthList() const { return monthList_.get(); }
  TvxTimer* ScrollTimer() const { return scrollTimer_; }
  // The date of a day cell (col 0..6, row 0..5).
  TDateTime GetCellDate(int col, int row);
  // The day under p (client coordinates); the null date elsewhere.
  virtual TDateTime GetDateAtPoint(TPoint p);

  virtual void CalculateLayout();
  virtual void UpdateHotHeaderPart();
  // The gap below the date-time caption: half the font size.
  virtual int GetDateTimeGap();
  // The margins around the clock: three quarters of the font size.
  virtual TPoint GetClockMargins();
  virtual TDateTime GetLastDate();
  virtual TDateTime GetFirstVisibleDate() { return GetCellDate(0, 0); }
  virtual TDateTime GetLastVisibleDate() { return GetCellDate(6, 5); }
  // The one size the calendar has for its settings and font.
  virtual TSize CalculateSize();
  // Stops the scrolling and closes the month list. reason: 2 close, 3
  // cancel, 4 accept.
  virtual void HidePopup(TObject* sender, int reason);
  virtual void SetFirstDate(TDateTime value);
  virtual void SetSelectDate(TDateTime value) { ChangeSelectDate(value, true); }
  void ChangeSelectDate(TDateTime value, bool followMonth);
  // Arrow 0 a month back, 1 forward, 2 a year back, 3 forward.
  void ScrollStep(int arrow);
  void ButtonClick(TObject* sender);

  TNotifyEvent OnDateTimeChanged;

  // TvxControl.
  void AttachScrollBarsToWindow() override;
  bool WantsEraseBackground() override;
  void FontPropertyChanged() override;
  void HandleResourceStringsChange() override;
  void NotifyMouseEnter(TControl* control) override;
  void NotifyMouseLeave(TControl* control) override;
  bool HandleMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
  void HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void HandleMouseMove(TShiftState shift, int x, int y) override;
  void HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void PaintControl() override;
  bool HasBuiltInScrollBars() override { return false; }
  void SetBounds(int left, int top, int width, int height) override;
  void DblClick() override;
  void MouseTrackingLeave() override {}

 protected:
  void KeyDown(uint16_t& key, TShiftState shift) override;
  TColor ContentColor();
  void ClearHotPart() { hotPart_ = 0; }

 private:
  void ReadCaptions();
  TvxCalendarLayoutParams MeasureLayoutParams();
  // The buttons, the clock and the time editor in their places for the
  // calendar's size, from the metrics of the last layout.
  void PlaceChildren();
  // The header's, the arrows' and the grid's rectangles for the calendar's
  // width.
  void CalculateRects();
  // The time editor changed: the clock and the caption follow.
  void TimeEditChanged();
  void ScrollTimerTick(TObject* sender);
  int ArrowAt(TPoint p) const;
  TRect ShrunkTextRect(const TRect& r) const;
  void InvalidateGrid();
  void PaintHeader(TvxCanvas* canvas, TvxLookAndFeelPainterClass painter);
  void PaintDayNames(TvxCanvas* canvas, TvxLookAndFeelPainterClass painter);
  void PaintDays(TvxCanvas* canvas, TvxLookAndFeelPainterClass painter);
  void PaintWeekNumbers(TvxCanvas* canvas, TvxLookAndFeelPainterClass painter);

  bool arrowsForYear_ = true;
  TDateButtons dateButtons_ = vxDefaultDateButtons;
  bool flat_ = true;
  TvxCalendarKind kind_ = ckDate;
  bool weekNumbers_ = false;
  bool yearsInMonthList_ = true;
  TDateTime firstDate_ = 0;
  TDateTime selectDate_ = 0;
  int hotPart_ = 0;
  // The screen's cursor as a header part became hot.
  TCursor savedCursor_ = crDefault;
  bool laidOut_ = false;
  // What the last layout was measured from, and its metrics, size and
  // rectangles.
  TvxCalendarLayoutParams layoutParams_;
  TvxCalendarLayout layout_;
  TvxButton* buttons_[4] = {};
  TvxClock* clock_ = nullptr;
  TvxTimeEdit* timeEdit_ = nullptr;
  std::unique_ptr<TvxMonthListBox> monthList_;
  TvxTimer* scrollTimer_;  // one of its components
};

// The calendar in a date editor's drop-down window: Enter accepts the
// selected date, Escape cancels (or first closes the month list of the
// month-only kind), Alt+Up, Alt+Down and F4 close; each hides the popup
// through OnHidePopup, which the date editor handles. Its header parts
// are hot only while the editor's popup is open, and a day dragged out of
// the calendar gives way to the editor's date again.
class TvxPopupCalendar : public TvxCustomCalendar {
 public:
  explicit TvxPopupCalendar(TComponent* owner) : TvxCustomCalendar(owner) {}
  const char* ClassName() const override { return "TvxPopupCalendar"; }

  TvxCustomDateEdit* Edit() const { return edit_; }
  void SetEdit(TvxCustomDateEdit* edit) { edit_ = edit; }

  void UpdateHotHeaderPart() override;
  void HidePopup(TObject* sender, int reason) override;
  void HandleMouseMove(TShiftState shift, int x, int y) override;

  // The drop-down window passes on the keys that close the calendar.
  void KeyDown(uint16_t& key, TShiftState shift) override;

  std::function<void(TObject* sender, int reason)> OnHidePopup;

 private:
  TvxCustomDateEdit* edit_ = nullptr;
};

// A calendar class of the date editor's drop-down: makes one owned by the
// given component.
using TvxPopupCalendarClass = TvxPopupCalendar* (*)(TComponent* owner);
