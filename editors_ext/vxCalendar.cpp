// The month calendar, its clock face and its month list (see vxCalendar.h).
//
// The calendar is as large as its layout says and no other size: every
// setting, font or caption change measures a few texts in its font and
// computes the layout again (vxCalculateCalendarSize, then the children
// placed and the rects worked out). Dates are steps of
// the locale's calendar table; the week starts on the format controller's
// first day of the week.
#include "editors_ext/vxCalendar.h"

#include <algorithm>

#include "editors/vxEditConsts.h"
#include "editors/vxEditStyles.h"
#include "editors/vxFormats.h"
#include "editors_ext/vxDateEdit.h"
#include "editors_ext/vxTimeEdit.h"
#include "foundation/vdOffice11.h"
#include "foundation/vxLookAndFeelPainters.h"
#include "platform/ColorContrast.h"
#include "platform/ui/Forms.h"

namespace {

// While an arrow of the header is held down, ScrollTimerTick steps the calendar at this interval
// (200 ms), for as long as the button stays pressed.
constexpr unsigned kArrowScrollInterval = 200;
// The month list scrolls at 200 ms until the pointer leaves it.
constexpr unsigned kListInitialInterval = 200;

// All date arithmetic goes through the locale's calendar table, so month lengths, year steps and
// week numbers follow the locale's calendar.
TvxCustomCalendarTable& Table() { return vxLocaleCalendarTable(); }
// Read on every call, so a change in the format controller shows at the next paint or key without
// a new layout.
int WeekStartDay() { return vxFormatControllerInstance().GetWeekStartDay(); }
// Only the date part, so it compares equal to the whole-day dates of the grid's cells.
TDateTime Today() { return vxDatePartOf(Now()); }

// Used to add a time to a date in the date's direction: for a date of -1 and a time of 0.25 the
// result is -1.25, and a zero date gets no time at all.
int Sign(TDateTime value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

bool IsOffice11(TvxLookAndFeelPainterClass painter) { return painter->StyleId() == lfsOffice11; }

// Both clNone and clDefault mean that the painter has no colour of its own, and then the fallback
// is used.
TColor ColorOr(TColor color, TColor fallback) { return color == clNone || color == clDefault ? fallback : color; }

void FillRect(TvxCanvas* canvas, const TRect& r, TColor color) { canvas->FillAreaWithColor(r, color); }

// A strip one pixel high; right is exclusive.
void HorzLine(TvxCanvas* canvas, int left, int right, int y, TColor color) {
  canvas->FillAreaWithColor(TRect(left, y, right, y + 1), color);
}

// A text in one colour on what is already painted.
void DrawText(TvxCanvas* canvas, const String& text, const TRect& r, TColor color, TvxTextFlags flags) {
  // The clear brush lets the text sit on the fill already painted under it, and the style goes
  // back to solid once the text is out.
  canvas->FontObject()->SetColor(color);
  canvas->BrushObject()->SetStyle(bsClear);
  canvas->OutputText(text, r, flags | vxtfSingleLine);
  canvas->BrushObject()->SetStyle(bsSolid);
}

}  // namespace

// Only the default window colour gives way to the painter's calendar content colour, and only when
// the painter has one; any other colour the user set is kept.
TColor vxCalendarContentColor(TColor color, TvxLookAndFeelPainterClass painter) {
  if (color == clWindow && painter->CalendarContentColor() != clDefault) return painter->CalendarContentColor();
  return color;
}

// --- Clock face --------------------------------------------------------------------------

TvxClock::TvxClock(TComponent* owner) : TvxControl(owner) { SetColor(clWindow); }

// Built once on first call: the clock's published properties, with clWindow as the default of both
// colours, and a factory that creates a clock for an owner.
TClass TvxClockClass() {
  using C = TvxClock;
  static const TClassInfo info("TvxClock", TvxControlClass(),
                               {IntegerProp<C>("Color", &C::Color, &C::SetColor, clWindow),
                                IntegerProp<C>("MinuteDotColor", &C::MinuteDotColor, &C::SetMinuteDotColor, clWindow),
                                FloatProp<C>("Time", &C::Time, &C::SetTime)},
                               [](TComponent* owner) -> TComponent* { return new TvxClock(owner); });
  return &info;
}

// Repaints only on a real change.
void TvxClock::SetMinuteDotColor(TColor value) {
  if (minuteDotColor_ == value) return;
  minuteDotColor_ = value;
  Invalidate();
}

// Keeps only the time part, so 45000.75 stores 0.75; setting the same time again costs no repaint.
void TvxClock::SetTime(TDateTime value) {
  value = vxTimePartOf(value);
  if (time_ == value) return;
  time_ = value;
  Invalidate();
}

void TvxClock::PaintControl() {
  const TvxLookAndFeelPainterClass painter = CurrentPainter();
  painter->PaintClockFace(vxCanvas(), ClientRect(), time_, vxCalendarContentColor(Color(), painter));
}

// --- Month list --------------------------------------------------------------------------

TvxMonthListBox::TvxMonthListBox(TvxCustomCalendar* calendar)
    : TvxCustomPopupWindow(calendar), calendar_(calendar), scrollTimer_(new TvxTimer(this)) {
  // The list captures the mouse and never takes focus, so the calendar keeps the keyboard while it
  // is open.
  SetControlStyle(ControlStyle() | csCaptureMouse | csOpaque | csClickEvents);
  SetTakesFocus(false);
  SetFollowsTopMostOwner(true);
  SetRunsModalLoop(false);
  SetAutoFitContents(false);
  SetFrameStyle(pfsSingle3D);
  // The timer stays off until the pointer leaves the list above or below it.
  scrollTimer_->SetEnabled(false);
  scrollTimer_->SetInterval(kListInitialInterval);
  scrollTimer_->SetOnTimer([this](TObject* sender) { ScrollTick(sender); });
}

TvxMonthListBox::~TvxMonthListBox() = default;

// Worked out from the calendar's settings on each call rather than stored, so it always matches
// the calendar's current ArrowsForYear and YearsInMonthList.
TvxMonthListKind TvxMonthListBox::Kind() const {
  return vxMonthListKindOf(calendar_->ArrowsForYear(), calendar_->YearsInMonthList());
}

void TvxMonthListBox::CreateParams(TCreateParams& params) {
  TvxCustomPopupWindow::CreateParams(params);
  // CS_SAVEBITS makes the system keep the screen under the popup and put it back when the popup
  // hides.
  params.WindowClass.style |= CS_SAVEBITS;
}

// The month start of baseDate_ shifted by topOffset_ plus index months: with a March base and a
// top offset of -3, item 0 is December of the year before.
TDateTime TvxMonthListBox::ItemDate(int index) {
  return vxCalendarMonthStart(Table(), Table().ShiftDateByMonths(baseDate_, topOffset_ + index));
}

// Called from the calendar's mouse-down on the month text. The list's height is its item count
// times its item height plus 2, and its width six day columns plus 2, the 2 being the one-pixel
// frame on each side that ItemRect leaves.
void TvxMonthListBox::Open() {
  const TvxCalendarLayout& layout = calendar_->Layout();
  baseDate_ = Table().SplitDateTime(calendar_->FirstDate());
  itemCount_ = vxMonthListItemCount(Table(), baseDate_, Kind());
  Font()->Assign(calendar_->Font());
  itemHeight_ = layout.HeaderHeight - 2;
  SetBounds(Left(), Top(), 6 * layout.ColumnWidth + 2, itemCount_ * itemHeight_ + 2);
  topOffset_ = vxMonthListTopOffset(Table(), baseDate_, Kind());
  // The popup is centred horizontally on the month text and vertically on its middle;
  // CalculatePosition hands this point to the popup machinery.
  const TRect text = layout.MonthText;
  const TPoint origin = calendar_->ClientToScreen(text.TopLeft());
  position_ = TPoint(origin.X + (text.Width() - Width()) / 2, origin.Y + text.Height() / 2 - Height() / 2);
  // No item is hot until the pointer moves over one.
  hotIndex_ = -1;
  ShowPopup(calendar_);
}

void TvxMonthListBox::CalculatePosition(TPoint& p) { p = position_; }

// In the month-and-year kind the list takes the capture, so the release of the button that opened
// it reaches MouseUp, which closes the list and picks the hot month.
void TvxMonthListBox::NotifyShown() {
  TvxCustomPopupWindow::NotifyShown();
  // The press on the month text still holds the button: the list follows
  // the pointer until it is released.
  if (Kind() == mlkMonthAndYear)
    SetCapture(Handle());
  else if (GetCapture() == Handle())
    ReleaseCapture();
}

void TvxMonthListBox::HidePopup() {
  // The capture goes first, even when the list is already hidden, so it never stays with an
  // invisible window.
  if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
  if (!Visible()) return;
  TvxCustomPopupWindow::HidePopup();
  scrollTimer_->SetEnabled(false);
  // In the month-and-year kind the month under the pointer when the list closes becomes the
  // calendar's month; the month-only kind picks in Click instead.
  if (Kind() == mlkMonthAndYear && hotIndex_ != -1) calendar_->SetFirstDate(ItemDate(hotIndex_));
}

void TvxMonthListBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TvxCustomPopupWindow::MouseUp(button, shift, x, y);
  if (Kind() == mlkMonthAndYear) HidePopup();
}

// Month-only kind: the hot index is read before HidePopup, the list closes, and that month becomes
// the calendar's first date; no hot item (-1) changes nothing.
void TvxMonthListBox::Click() {
  TvxCustomPopupWindow::Click();
  if (Kind() != mlkMonthOnly) return;
  const int hot = hotIndex_;
  HidePopup();
  if (hot != -1) calendar_->SetFirstDate(ItemDate(hot));
}

TRect TvxMonthListBox::ItemRect(int index) {
  const int side = 1;
  // Item index of height h starts at 1 + index*h below the frame: with h 18, item 2 spans 37 to
  // 55.
  return TRect(side, side + index * itemHeight_, Width() - side, side + (index + 1) * itemHeight_);
}

void TvxMonthListBox::InvalidateItem(int index) {
  // No hot item (-1) or no window means there is nothing to invalidate; no erase is asked since
  // Paint fills every item.
  if (index < 0 || !HandleAllocated()) return;
  const RECT r = ItemRect(index);
  InvalidateRect(Handle(), &r, FALSE);
}

void TvxMonthListBox::MouseMove(TShiftState shift, int x, int y) {
  TvxCustomPopupWindow::MouseMove(shift, x, y);
  const TRect client(0, 0, Width(), Height());
  int hot = -1;
  // Inside the list scrolling stops, and the hot item is the row under the pointer, clamped to the
  // last item: with an item height of 18 and 7 items, y 127 gives 7, clamped to 6.
  if (client.Contains(TPoint(x, y))) {
    scrollTimer_->SetEnabled(false);
    // The last pixels of the list lie below the last item: it stays hot.
    hot = itemHeight_ > 0 ? std::min(y / itemHeight_, itemCount_ - 1) : -1;
  }
  // Only the items that lose and gain the hot state are repainted.
  if (hot != hotIndex_) {
    InvalidateItem(hotIndex_);
    hotIndex_ = hot;
    InvalidateItem(hotIndex_);
  }
  if (hot != -1) return;
  // A pointer beside the list but within its height stops scrolling; only one above or below it
  // scrolls.
  if (y >= 0 && y < client.Height()) {
    scrollTimer_->SetEnabled(false);
    return;
  }
  // The interval depends on how far above or below the list the pointer is.
  const unsigned interval = vxMonthListScrollInterval(y, client.Height(), itemHeight_, scrollDirection_);
  // An already running timer with the same interval is left alone, so small moves do not restart
  // its count.
  if (scrollTimer_->Enabled() && scrollTimer_->Interval() == interval) return;
  scrollTimer_->SetInterval(interval);
  scrollTimer_->SetEnabled(true);
}

// Each tick moves every item one step in scrollDirection_, because ItemDate adds topOffset_ to
// each index.
void TvxMonthListBox::ScrollTick(TObject*) {
  topOffset_ += scrollDirection_;
  Invalidate();
}

// Every item is filled, the hot one in the window text colour with its text in the calendar's
// colour, the others the other way round; a month the table does not accept stays an empty filled
// row.
void TvxMonthListBox::Paint() {
  TvxCanvas* canvas = vxCanvas();
  canvas->DrawFrameSides(TRect(0, 0, Width(), Height()), clBlack, 1, vxAllBorders, false);
  canvas->AssignFontObject(calendar_->Font());
  for (int i = 0; i < itemCount_; ++i) {
    const TRect r = ItemRect(i);
    const bool hot = i == hotIndex_;
    FillRect(canvas, r, hot ? clWindowText : calendar_->Color());
    const TvxCalendarDateTime month = Table().SplitDateTime(ItemDate(i));
    if (!Table().AcceptsYearMonth(month.Year, month.Month)) continue;
    String text;
    if (Kind() == mlkMonthAndYear)
      vxCalendarMonthYearCaption(&Table(), text, ItemDate(i));
    else
      vxCalendarMonthName(&Table(), text, ItemDate(i));
    DrawText(canvas, text, r, hot ? calendar_->Color() : clWindowText, vxtfAlignHCenter | vxtfAlignVCenter);
  }
}

// --- The calendar: construction and settings --------------------------------------------

TvxCustomCalendar::TvxCustomCalendar(TComponent* owner)
    : TvxControl(owner), scrollTimer_(new TvxTimer(this)) {
  SetControlStyle(ControlStyle() | csCaptureMouse | csOpaque);
  SetColor(clWindow);
  // Starts on today, showing today's month.
  selectDate_ = Today();
  firstDate_ = vxCalendarMonthStart(Table(), selectDate_);
  // A placeholder size: until the first layout SetBounds accepts any size.
  SetBounds(Left(), Top(), 20, 20);
  scrollTimer_->SetEnabled(false);
  scrollTimer_->SetInterval(kArrowScrollInterval);
  scrollTimer_->SetOnTimer([this](TObject* sender) { ScrollTimerTick(sender); });
  // The month list is owned here and destroyed in the destructor, before the calendar's own
  // teardown.
  monthList_ = std::make_unique<TvxMonthListBox>(this);
  SetWantedKeys(wkAllKeys | wkArrowKeys | wkCharKeys | wkTabKey);

  // Tag, tab order: Clear 0/3, Now 1/2, Today 2/1, OK 3/4.
  const int tabOrders[4] = {3, 2, 1, 4};
  // Each button's tag is its index in buttons_, and ButtonClick switches on it; all stay hidden
  // until PlaceChildren shows those the layout keeps.
  for (int b = 0; b < 4; ++b) {
    auto* button = new TvxButton(this);
    button->SetTag(b);
    button->SetTabOrder(tabOrders[b]);
    button->SetUseSystemPaint(false);
    button->OnClick = [this](TObject* sender) { ButtonClick(sender); };
    button->LookAndFeel()->ChangeMaster(LookAndFeel());
    button->SetVisible(false);
    buttons_[b] = button;
  }
  // Enter presses OK when focus is on the calendar's children.
  buttons_[btnOk]->SetDefault(true);
  // Captions come before any layout, since MeasureLayoutParams measures their widths.
  ReadCaptions();
  clock_ = new TvxClock(this);
  clock_->SetTabStop(false);
  clock_->SetVisible(false);
  clock_->LookAndFeel()->ChangeMaster(LookAndFeel());
  timeEdit_ = new TvxTimeEdit(this);
  // Tab order 0: the time editor is first, ahead of Today, Now, Clear and OK.
  timeEdit_->SetTabOrder(0);
  timeEdit_->SetVisible(false);
  // Spinning past midnight goes round the clock.
  timeEdit_->Properties()->SetCircular(true);
  timeEdit_->Style()->GetLookAndFeel()->ChangeMaster(LookAndFeel());
  // Every change of the editor's time updates the clock and repaints the caption that shows the
  // date and time.
  timeEdit_->Properties()->OnChange = [this](TObject*) { TimeEditChanged(); };
  // Without a window handle CalculateLayout returns at once, so this only sets the buttons'
  // visibility and the mask here.
  SetDateButtons(vxDefaultDateButtons);
}

TvxCustomCalendar::~TvxCustomCalendar() {
  // The arrow timer goes first, then mouse tracking stops and the month list is destroyed, all
  // while the calendar is still whole.
  delete scrollTimer_;
  scrollTimer_ = nullptr;
  vxStopMouseTracking(this);
  monthList_.reset();
}

// Resource strings, read again when they change (HandleResourceStringsChange).
void TvxCustomCalendar::ReadCaptions() {
  buttons_[btnClear]->SetCaption(vxFetchResString(vxSDatePopupClear));
  buttons_[btnNow]->SetCaption(vxFetchResString(vxSDatePopupNow));
  buttons_[btnToday]->SetCaption(vxFetchResString(vxSDatePopupToday));
  buttons_[btnOk]->SetCaption(vxFetchResString(vxSDatePopupOK));
}

// Each setting below that changes the layout computes it anew, which also resizes the control.
void TvxCustomCalendar::SetArrowsForYear(bool value) {
  if (arrowsForYear_ == value) return;
  arrowsForYear_ = value;
  CalculateLayout();
}

// Visibility is set even when the mask is unchanged; OK is not governed by it, and PlaceChildren
// later applies the layout's own choice of visible buttons.
void TvxCustomCalendar::SetDateButtons(TDateButtons value) {
  buttons_[btnClear]->SetVisible(value & vxDateButton(btnClear));
  buttons_[btnNow]->SetVisible(value & vxDateButton(btnNow));
  buttons_[btnToday]->SetVisible(value & vxDateButton(btnToday));
  if (dateButtons_ == value) return;
  dateButtons_ = value;
  CalculateLayout();
}

void TvxCustomCalendar::SetFlat(bool value) {
  if (flat_ == value) return;
  flat_ = value;
  CalculateLayout();
}

// The date-time kind takes click and double-click events, so DblClick can pick a day; the date
// kind drops them.
void TvxCustomCalendar::SetKind(TvxCalendarKind value) {
  if (kind_ == value) return;
  kind_ = value;
  const TControlStyle clicks = csClickEvents | csDoubleClicks;
  SetControlStyle(value == ckDateTime ? ControlStyle() | clicks : ControlStyle() & ~clicks);
  CalculateLayout();
}

TvxTimeEditTimeFormat TvxCustomCalendar::TimeFormat() const { return timeEdit_->Properties()->TimeFormat(); }

// The time format is held by the time editor; a new one changes the editor's width and so the
// layout.
void TvxCustomCalendar::SetTimeFormat(TvxTimeEditTimeFormat value) {
  if (TimeFormat() == value) return;
  timeEdit_->Properties()->SetTimeFormat(value);
  CalculateLayout();
}

bool TvxCustomCalendar::Use24HourFormat() const { return timeEdit_->Properties()->Use24HourFormat(); }

// Held by the time editor too, and relayouts for the same reason.
void TvxCustomCalendar::SetUse24HourFormat(bool value) {
  if (Use24HourFormat() == value) return;
  timeEdit_->Properties()->SetUse24HourFormat(value);
  CalculateLayout();
}

void TvxCustomCalendar::SetWeekNumbers(bool value) {
  if (weekNumbers_ == value) return;
  weekNumbers_ = value;
  CalculateLayout();
}

// --- Layout ------------------------------------------------------------------------------

// Measured on the screen's canvas: the control's own canvas has a device
// context only while it paints.
TvxCalendarLayoutParams TvxCustomCalendar::MeasureLayoutParams() {
  // The measurements use the control's font; the screen canvas is freed again at the end.
  TvxScreenCanvas* canvas = vxScreenCanvasInstance();
  canvas->AssignFontObject(Font());
  TvxCalendarLayoutParams p;
  p.Kind = kind_;
  p.DateButtons = dateButtons_;
  p.WeekNumbers = weekNumbers_;
  p.ArrowsForYear = arrowsForYear_;
  p.Flat = flat_;
  p.Office11 = IsOffice11(CurrentPainter());
  p.FontSize = Font()->Size();
  // The width of "0" and the height of "Wg" (letters above and below the line) set the cell and
  // header sizes in vxCalculateCalendarSize.
  p.ZeroText = canvas->MeasureTextSize("0");
  p.WgHeight = canvas->MeasureTextHeight("Wg");
  for (int b = 0; b < 4; ++b) p.ButtonCaptionWidth[b] = canvas->MeasureTextWidth(buttons_[b]->Caption());
  // Shifting the first date by 1 to n months names every month of the year and shifting it by 1 to
  // n years gives n year texts; the widest of each sizes the separate month and year texts.
  if (arrowsForYear_) {
    TvxCustomCalendarTable& table = Table();
    const int months = table.MonthCountOfYear(table.YearOfDateTime(firstDate_));
    for (int i = 1; i <= months; ++i) {
      String text;
      vxCalendarMonthName(&table, text, table.ShiftDateTimeByMonths(i, firstDate_));
      p.WidestMonth = std::max(p.WidestMonth, canvas->MeasureTextWidth(text));
      vxCalendarYearText(&table, text, table.ShiftDateTimeByYears(i, firstDate_));
      p.WidestYear = std::max(p.WidestYear, canvas->MeasureTextWidth(text));
    }
  }
  // The editor's width for midnight in its style, plus one zero's width; its height is the
  // editor's current height.
  if (kind_ == ckDateTime) {
    // The time editor's width for midnight in its style, and room for one
    // digit more.
    auto* style = static_cast<TvxCustomEditStyle*>(timeEdit_->Style());
    const TSize size = timeEdit_->GetActiveProperties()->MeasureEditSize(canvas, style, false, Variant(0.0), {});
    p.TimeEdit = TSize{size.cx + p.ZeroText.cx, timeEdit_->Height()};
  }
  // Week numbers use two thirds of the font size; "99" is the widest two-digit number to leave
  // room for.
  canvas->FontObject()->SetSize(vdMulDiv(Font()->Size(), 2, 3));
  p.WeekNumberTextWidth = canvas->MeasureTextWidth("99");
  canvas->ReleaseScreenDC();
  // Both come from the overridable methods below, each worked out from the font size.
  p.ClockMargins = GetClockMargins();
  p.DateTimeGap = GetDateTimeGap();
  return p;
}

// Half the font size, rounded down: size 9 gives 4.
int TvxCustomCalendar::GetDateTimeGap() { return Font()->Size() / 2; }

// Three quarters of the font size on both axes: size 8 gives 6.
TPoint TvxCustomCalendar::GetClockMargins() {
  const int margin = vdMulDiv(Font()->Size(), 3, 4);
  return TPoint(margin, margin);
}

// The layout of the current settings holds it.
TSize TvxCustomCalendar::CalculateSize() { return layout_.Size; }

void TvxCustomCalendar::CalculateLayout() {
  // No layout before the window exists; AttachScrollBarsToWindow runs the first one through
  // FontPropertyChanged.
  if (!HandleAllocated()) return;
  // Tab moves between the children of the date-time kind.
  const bool dateTime = kind_ == ckDateTime;
  for (TvxButton* button : buttons_) button->SetTabStop(dateTime);
  timeEdit_->SetTabStop(dateTime);
  timeEdit_->Style()->SetFont(Font());
  // In the date-time kind Tab moves focus between the children, so the calendar gives the Tab key
  // up; the date kind keeps it for the popup's own Tab handling.
  SetWantedKeys(dateTime ? WantedKeys() & ~wkTabKey : WantedKeys() | wkTabKey);

  layoutParams_ = MeasureLayoutParams();
  layout_ = vxCalculateCalendarSize(layoutParams_);
  // From here on SetBounds forces the layout's size; the base SetBounds is called directly so the
  // new size is set first.
  laidOut_ = true;
  const TSize size = CalculateSize();
  TvxControl::SetBounds(Left(), Top(), size.cx, size.cy);
  // Children are placed after the resize, since they use the final width and height.
  PlaceChildren();
  CalculateRects();
  Invalidate();
}

void TvxCustomCalendar::PlaceChildren() {
  if (!HandleAllocated()) return;
  // The client height is passed besides the full size, as a border can make the two differ.
  vxPlaceCalendarChildren(layoutParams_, TSize{Width(), Height()}, ClientHeight(), layout_);
  for (int b = 0; b < 4; ++b) {
    // The layout decides which buttons show and where.
    buttons_[b]->SetVisible(layout_.ButtonVisible[b]);
    if (layout_.ButtonVisible[b]) buttons_[b]->SetBoundsRect(layout_.Buttons[b]);
  }
  const bool dateTime = kind_ == ckDateTime;
  clock_->SetVisible(dateTime);
  timeEdit_->SetVisible(dateTime);
  if (dateTime) {
    clock_->SetBoundsRect(layout_.Clock);
    timeEdit_->SetBoundsRect(layout_.TimeEditor);
    // The caret goes to the start of the time text.
    timeEdit_->SetSelectionStart(0);
  }
}

void TvxCustomCalendar::CalculateRects() { vxCalculateCalendarRects(layoutParams_, Width(), layout_); }

void TvxCustomCalendar::SetBounds(int left, int top, int width, int height) {
  // Once laid out, only the position follows the caller: any asked size is replaced by the
  // layout's.
  if (laidOut_) {
    const TSize size = CalculateSize();
    width = size.cx;
    height = size.cy;
  }
  TvxControl::SetBounds(left, top, width, height);
}

void TvxCustomCalendar::AttachScrollBarsToWindow() {
  TvxControl::AttachScrollBarsToWindow();
  // The window exists now: the children get it as parent and the font change runs the first
  // layout.
  for (TvxButton* button : buttons_) button->SetParent(this);
  clock_->SetParent(this);
  timeEdit_->SetParent(this);
  FontPropertyChanged();
}

bool TvxCustomCalendar::WantsEraseBackground() {
  // The background is erased only when the Today button's look-and-feel uses the native style and
  // its button painter is itself native.
  TvxLookAndFeel* lookAndFeel = buttons_[btnToday]->LookAndFeel();
  return lookAndFeel->GetNativeStyle() && lookAndFeel->PainterForThemeClass(tcButton)->StyleId() == lfsNative;
}

void TvxCustomCalendar::FontPropertyChanged() {
  TvxControl::FontPropertyChanged();
  CalculateLayout();
}

void TvxCustomCalendar::HandleResourceStringsChange() {
  ReadCaptions();
  CalculateLayout();
}

// --- Dates ----------------------------------------------------------------------------------

TDateTime TvxCustomCalendar::GetCellDate(int col, int row) {
  // The date in column col and row row of the six-week grid that starts in the week of the first
  // date's month, as the week start day sets it.
  return vxCalendarCellDate(Table(), firstDate_, WeekStartDay(), col, row);
}

TDateTime TvxCustomCalendar::GetLastDate() { return vxCalendarLastDate(Table(), firstDate_); }

TDateTime TvxCustomCalendar::GetDateAtPoint(TPoint p) {
  int col = 0, row = 0;
  // vxNullDate for a point outside the client area or not on a day cell.
  if (!ClientRect().Contains(p) || !layout_.CellAt(p, col, row)) return vxNullDate;
  return GetCellDate(col, row);
}

void TvxCustomCalendar::SetFirstDate(TDateTime value) {
  // A date outside the supported range is ignored; any other is turned into its month's first day,
  // so any day of March shows March, and the same month again costs no repaint.
  if (!vxIsDateInSupportedRange(value)) return;
  value = vxCalendarMonthStart(Table(), vxDatePartOf(value));
  if (value == firstDate_) return;
  firstDate_ = value;
  Invalidate();
}

void TvxCustomCalendar::InvalidateGrid() {
  // The row of day names does not change with the selection and is left out.
  TRect grid = layout_.Grid;
  grid.Top += layout_.DayNamesHeight;
  InvalidateArea(grid, false);
}

void TvxCustomCalendar::ChangeSelectDate(TDateTime value, bool followMonth) {
  // The same date or one out of range is ignored.
  if (value == selectDate_ || !vxIsDateInSupportedRange(value)) return;
  selectDate_ = value;
  // With followMonth the calendar shows the new date's month; a null date keeps the month.
  if (followMonth && value != vxNullDate) SetFirstDate(vxDatePartOf(value));
  // The date-time kind repaints everything, since its caption shows the selected date; the date
  // kind without a month change repaints only the days.
  if (followMonth || kind_ == ckDateTime)
    Invalidate();
  else
    InvalidateGrid();
}

// Arrow indexes as HandleMouseWheel uses them: 0 and 2 go back, 1 and 3 forward, 2 and 3 by year.
void TvxCustomCalendar::ScrollStep(int arrow) { SetFirstDate(vxCalendarScrollStep(Table(), firstDate_, arrow)); }

// Stops both scroll timers and closes the month list; reason is only passed on by
// TvxPopupCalendar.
void TvxCustomCalendar::HidePopup(TObject*, int) {
  scrollTimer_->SetEnabled(false);
  monthList_->ScrollTimer()->SetEnabled(false);
  if (monthList_->IsOpen()) monthList_->HidePopup();
}

void TvxCustomCalendar::ButtonClick(TObject* sender) {
  // Clear gives the null date; Now the current date and time; Today today's date with the clock's
  // time; OK the selected date with the clock's time, added in the date's direction.
  TDateTime result = vxNullDate;
  switch (static_cast<TComponent*>(sender)->Tag()) {
    case btnClear: break;
    case btnNow: result = Now(); break;
    case btnToday: result = Today() + clock_->Time(); break;
    case btnOk: result = selectDate_ + Sign(selectDate_) * clock_->Time(); break;
  }
  // Clock and time editor show the result's time part, then the selection is set, the change
  // reported and the popup closed with reason 4, as every pick does.
  clock_->SetTime(vxTimePartOf(result));
  timeEdit_->SetTime(vxTimePartOf(result));
  SetSelectDate(result);
  if (OnDateTimeChanged) OnDateTimeChanged(this);
  HidePopup(this, 4);
}

void TvxCustomCalendar::TimeEditChanged() {
  // The caption strip at the top shows the date and time, so only it is repainted, one pixel
  // inside when a 3D edge surrounds it.
  clock_->SetTime(timeEdit_->Time());
  TRect caption(0, 0, Width(), layout_.HeaderHeight - 1);
  if (!flat_) caption = TRect(caption.Left + 1, caption.Top + 1, caption.Right - 1, caption.Bottom - 1);
  InvalidateArea(caption, false);
}

// --- Mouse -----------------------------------------------------------------------------------

int TvxCustomCalendar::ArrowAt(TPoint p) const {
  // The first arrow rectangle that holds p, or -1.
  for (int i = 0; i < layout_.ArrowCount; ++i)
    if (layout_.Arrows[i].Contains(p)) return i;
  return -1;
}

// A header text's rectangle as its text is centred in it.
TRect TvxCustomCalendar::ShrunkTextRect(const TRect& r) const {
  // The top shrinks by one pixel in the date-time kind or when not flat, the bottom always;
  // PaintHeader draws the texts in the same rectangle, so a press on the month text means a press
  // on the drawn text.
  const int b = kind_ == ckDateTime || !flat_ ? 1 : 0;
  return TRect(r.Left, r.Top + b, r.Right, r.Bottom - 1);
}

// Hot part 0 is none, 1 the month text, 2 the year text, the latter only with separate year
// arrows; nothing is hot while the month list is open or any window holds the mouse capture.
void TvxCustomCalendar::UpdateHotHeaderPart() {
  int part = 0;
  if (!monthList_->IsOpen() && GetCapture() == nullptr && HandleAllocated()) {
    POINT cursor;
    GetCursorPos(&cursor);
    const TPoint p = ScreenToClient(TPoint(cursor));
    if (layout_.MonthText.Contains(p))
      part = 1;
    else if (arrowsForYear_ && layout_.YearText.Contains(p))
      part = 2;
  }
  if (part == hotPart_) return;
  const TRect parts[3] = {TRect(), layout_.MonthText, layout_.YearText};
  // Entry 0 is an empty rectangle, so invalidating it repaints nothing.
  InvalidateArea(parts[hotPart_], false);
  hotPart_ = part;
  InvalidateArea(parts[hotPart_], false);
  if (!Screen) return;
  // Entering a hot part saves the screen cursor; leaving all parts puts the saved one back.
  if (part != 0)
    savedCursor_ = Screen->Cursor();
  else
    Screen->SetCursor(savedCursor_);
}

void TvxCustomCalendar::NotifyMouseEnter(TControl* control) {
  TvxControl::NotifyMouseEnter(control);
  // Tracking over the client area lets NotifyMouseLeave come when the pointer leaves.
  vxStartMouseTracking(this, ClientRect(), this);
  UpdateHotHeaderPart();
}

void TvxCustomCalendar::NotifyMouseLeave(TControl* control) {
  TvxControl::NotifyMouseLeave(control);
  UpdateHotHeaderPart();
  vxStopMouseTracking(this);
}

void TvxCustomCalendar::HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TvxControl::HandleMouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  const TPoint p(x, y);
  // A day is selected without changing the month; an arrow steps once and starts the repeat timer;
  // a press on the month text opens the month list.
  const TDateTime day = GetDateAtPoint(p);
  const int arrow = ArrowAt(p);
  if (day != vxNullDate) {
    ChangeSelectDate(day, false);
  } else if (arrow != -1) {
    ScrollStep(arrow);
    scrollTimer_->SetEnabled(true);
  } else if (ShrunkTextRect(layout_.MonthText).Contains(p)) {
    monthList_->Open();
  }
}

void TvxCustomCalendar::ScrollTimerTick(TObject*) {
  // Steps only while the pointer is over an arrow, which need not be the one first pressed; the
  // timer runs until the button is released.
  if (!HandleAllocated()) return;
  POINT cursor;
  GetCursorPos(&cursor);
  const int arrow = ArrowAt(ScreenToClient(TPoint(cursor)));
  if (arrow != -1) ScrollStep(arrow);
}

void TvxCustomCalendar::HandleMouseMove(TShiftState shift, int x, int y) {
  // While an arrow repeats, moves are ignored entirely, hot tracking included.
  if (scrollTimer_->Enabled()) return;
  TvxControl::HandleMouseMove(shift, x, y);
  vxStartMouseTracking(this, ClientRect(), this);
  UpdateHotHeaderPart();
  // Dragging with the left button selects each day passed over, with the month left as is.
  if (!(shift & ssLeft)) return;
  const TDateTime day = GetDateAtPoint(TPoint(x, y));
  if (day != vxNullDate) ChangeSelectDate(day, false);
}

void TvxCustomCalendar::HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TvxControl::HandleMouseUp(button, shift, x, y);
  if (button != mbLeft) return;
  // The release that ends an arrow hold only stops the timer.
  if (scrollTimer_->Enabled()) {
    scrollTimer_->SetEnabled(false);
    return;
  }
  const TPoint p(x, y);
  // Date kind: a release inside the client but not on a header text closes the popup with reason
  // 4, reporting a change only when it was on a day; a release outside does nothing.
  if (kind_ == ckDate) {
    const bool onText = layout_.MonthText.Contains(p) || (arrowsForYear_ && layout_.YearText.Contains(p));
    if (!ClientRect().Contains(p) || onText) return;
    if (GetDateAtPoint(p) != vxNullDate && OnDateTimeChanged) OnDateTimeChanged(this);
    HidePopup(this, 4);
  } else if (selectDate_ != vxNullDate) {
    // Date-time kind: the month jumps to the selected date's, so a day picked from a neighbouring
    // month brings its month in.
    SetFirstDate(vxDatePartOf(selectDate_));
  }
}

void TvxCustomCalendar::DblClick() {
  TvxControl::DblClick();
  // Only the date-time kind picks on a double click: the day under the cursor is set, reported and
  // the popup closed.
  if (kind_ != ckDateTime || !HandleAllocated()) return;
  POINT cursor;
  GetCursorPos(&cursor);
  const TDateTime day = GetDateAtPoint(ScreenToClient(TPoint(cursor)));
  if (day == vxNullDate) return;
  SetSelectDate(day);
  if (OnDateTimeChanged) OnDateTimeChanged(this);
  HidePopup(this, 4);
}

bool TvxCustomCalendar::HandleMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  if (TvxControl::HandleMouseWheel(shift, wheelDelta, mousePos)) return true;
  // The wheel is consumed, with no effect, while the month list is open or when the delta is zero.
  if (monthList_->IsOpen() || wheelDelta == 0) return true;
  const TPoint p = ScreenToClient(mousePos);
  // A forward turn goes back.
  const int back = wheelDelta > 0 ? 0 : 1;
  // Only a turn over the month text or the year text steps; the wheel is consumed anywhere.
  if (layout_.MonthText.Contains(p))
    ScrollStep(back);
  else if (arrowsForYear_ && layout_.YearText.Contains(p))
    ScrollStep(2 + back);
  return true;
}

// --- Keys ------------------------------------------------------------------------------------

void TvxCustomCalendar::KeyDown(uint16_t& key, TShiftState shift) {
  // Modifiers must match exactly: Ctrl+Shift counts as neither Ctrl nor Alt.
  const TShiftState modifiers = shift & (ssShift | ssAlt | ssCtrl);
  const bool ctrl = modifiers == ssCtrl, alt = modifiers == ssAlt;
  struct TKeyMove {
    uint16_t Key;
    bool Ctrl;
    TvxCalendarMove Move;
  };
  static const TKeyMove kMoves[] = {
      {VK_PRIOR, false, cmMonthBack}, {VK_NEXT, false, cmMonthForward}, {VK_HOME, false, cmWeekStart},
      {VK_HOME, true, cmMonthStart},  {VK_END, false, cmWeekEnd},       {VK_END, true, cmMonthEnd},
      {VK_LEFT, false, cmDayBack},    {VK_RIGHT, false, cmDayForward},  {VK_UP, false, cmWeekBack},
      {VK_DOWN, false, cmWeekForward},
  };
  const bool homeOrEnd = key == VK_HOME || key == VK_END;
  const bool upOrDown = key == VK_UP || key == VK_DOWN;
  // With no selection keys move nothing; Alt+Up or Alt+Down are left for the popup to close it.
  // Home and End pick the entry whose Ctrl flag matches, so Ctrl+Home goes to the month start and
  // Shift+Home to the week start; other keys take their only entry whatever Ctrl says, so
  // Ctrl+Left moves a day back.
  if (selectDate_ != vxNullDate && !(upOrDown && alt)) {
    for (const TKeyMove& m : kMoves)
      if (m.Key == key && (!homeOrEnd || m.Ctrl == ctrl)) {
        SetSelectDate(vxCalendarMoveDate(Table(), selectDate_, WeekStartDay(), m.Move));
        break;
      }
  }
  // The base handler runs for every key, moved or not.
  TvxControl::KeyDown(key, shift);
}

// --- Painting -------------------------------------------------------------------------------

TColor TvxCustomCalendar::ContentColor() { return vxCalendarContentColor(Color(), CurrentPainter()); }

void TvxCustomCalendar::PaintHeader(TvxCanvas* canvas, TvxLookAndFeelPainterClass painter) {
  const bool dateTime = kind_ == ckDateTime;
  // With a skin or the native style the painter draws the header itself: all borders in the
  // date-time kind, the bottom one only in the date kind.
  const bool native = LookAndFeel()->SkinPainter() != nullptr || painter->StyleId() == lfsNative;
  const TRect header = layout_.Header;
  if (native) {
    const TvxBorders borders = dateTime ? vxAllBorders : vxBorder(bBottom);
    painter->PaintHeader(canvas, header, header, 0, borders, vxbsNormal, taCenter, tlCenter, false, false, "",
                         Font(), clDefault, clDefault, nullptr);
  } else {
    FillRect(canvas, header, painter->CalendarHeaderColor());
  }
  const TColor textColor = painter->CalendarHeaderTextColor(false);
  // Arrows 0 and 2 point left and 1 and 3 right, matching ScrollStep's back and forward steps;
  // each is a filled triangle in the header text colour.
  static const TvxArrowDirection kDirections[4] = {adLeft, adRight, adLeft, adRight};
  for (int i = 0; i < layout_.ArrowCount; ++i) {
    const TRect r = layout_.Arrows[i];
    if (!native) FillRect(canvas, r, painter->CalendarHeaderColor());
    TPoint points[3];
    TvxCustomLookAndFeelPainter::CalcArrowTriangle(r, points, kDirections[i], true);
    canvas->BrushObject()->SetColor(textColor);
    canvas->PenObject()->SetColor(textColor);
    canvas->DrawPolygonShape(points, 3);
  }
  const int b = dateTime || !flat_ ? 1 : 0;
  auto headerText = [&](const String& text, const TRect& r, int part) {
    // The hot part takes the painter's hot header text colour.
    const TColor color = hotPart_ == part ? painter->CalendarHeaderTextColor(true) : textColor;
    DrawText(canvas, text, TRect(r.Left, r.Top + b, r.Right, r.Bottom - 1), color,
             vxtfAlignHCenter | vxtfAlignVCenter);
  };
  String text;
  // With year arrows the month and the year are separate texts, each hot on its own; otherwise one
  // caption fills the month rectangle.
  if (arrowsForYear_) {
    vxCalendarMonthName(&Table(), text, firstDate_);
    headerText(text, layout_.MonthText, 1);
    vxCalendarYearText(&Table(), text, firstDate_);
    headerText(text, layout_.YearText, 2);
  } else {
    vxCalendarMonthYearCaption(&Table(), text, firstDate_);
    headerText(text, layout_.MonthText, 1);
  }
  // The frame follows the text and is skipped for a native header: a 3D edge when not flat, a
  // frame in the date-time kind, in the Office11 style a frame in the content colour that reaches
  // two pixels up and one down, and otherwise a line under the header.
  if (native) return;
  if (!flat_) {
    canvas->DrawEdge3D(header, false, true, vxAllBorders);
  } else if (dateTime) {
    canvas->DrawFrameSides(header, IsOffice11(painter) ? Color() : clBtnShadow, 1, vxAllBorders, false);
  } else if (IsOffice11(painter)) {
    canvas->DrawFrameSides(TRect(header.Left, header.Top - 2, header.Right, header.Bottom + 1), ContentColor(), 1,
                           vxAllBorders, false);
  } else {
    HorzLine(canvas, header.Left, header.Right, header.Bottom - 1, clBtnText);
  }
}

void TvxCustomCalendar::PaintDayNames(TvxCanvas* canvas, TvxLookAndFeelPainterClass painter) {
  const TRect names = layout_.DayNamesRect();
  const TRect& grid = layout_.Grid;
  // A separator line under the day names, and beneath it a line in the painter's day colour or,
  // without one, the content colour.
  HorzLine(canvas, names.Left, names.Right, names.Bottom, painter->CalendarSeparatorColor());
  HorzLine(canvas, names.Left, names.Right, names.Bottom + 1, ColorOr(painter->CalendarDayColor(), ContentColor()));
  // In the date kind a row of buttons gets a line above the footer.
  if (kind_ == ckDate && layout_.ButtonsRow) {
    const int y = ClientHeight() - layout_.FooterHeight - 1;
    HorzLine(canvas, grid.Left, grid.Right, y, clBtnShadow);
  }
  const int weekStart = WeekStartDay();
  for (int i = 0; i < 7; ++i) {
    // Days are counted from the week start, and day 0 is passed as 7: with a week start of 1,
    // column 6 gives 0 and so 7.
    const int day = (weekStart + i) % 7;
    String text;
    vxWeekDayNameText(day == 0 ? 7 : day, Font()->Charset(), text);
    // Each name sits three pixels left of its column's right edge, right aligned.
    const TRect cell(names.Left + i * layout_.ColumnWidth, names.Top, names.Left + (i + 1) * layout_.ColumnWidth - 3,
                     names.Bottom);
    DrawText(canvas, text, cell, painter->CalendarDayTextColor(), vxtfAlignRight | vxtfAlignVCenter);
  }
  // Between the week numbers and the days a vertical line runs down to the line above the buttons
  // when there is a row of them, else to the bottom of the days.
  if (!weekNumbers_) return;
  // With a row of buttons below, the line reaches the line above them.
  const int x = grid.Left + layout_.WeekColumnWidth + layout_.SideIndent - 1;
  const TRect days = layout_.DaysRect();
  if (kind_ == ckDate && layout_.ButtonsRow)
    canvas->FillAreaWithColor(TRect(x, names.Bottom, x + 1, ClientHeight() - layout_.FooterHeight - 1), clBtnShadow);
  else
    canvas->FillAreaWithColor(TRect(x, names.Bottom, x + 1, days.Bottom), painter->CalendarSeparatorColor());
}

void TvxCustomCalendar::PaintDays(TvxCanvas* canvas, TvxLookAndFeelPainterClass painter) {
  const TDateTime today = Today(), last = GetLastDate();
  const TColor content = ContentColor();
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 7; ++col) {
      const TDateTime date = GetCellDate(col, row);
      TRect r = layout_.CellRect(col, row);
      // Without a selection today is drawn selected.
      const bool selected = date == selectDate_ || (selectDate_ == vxNullDate && date == today);
      // Today gets a one-pixel frame, and its fill goes one pixel inside it.
      if (date == today) {
        canvas->DrawFrameSides(r, painter->CalendarTodayFrameColor(), 1, vxAllBorders, false);
        r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
      }
      const TColor fill = selected ? painter->CalendarSelectedDayColor() : content;
      FillRect(canvas, r, fill);
      TColor color = painter->CalendarDayTextColor();
      // The selection's text colour wins, then the inactive colour for days of the neighbouring
      // months, then today's.
      if (selected)
        color = painter->CalendarSelectedDayTextColor();
      else if (date < firstDate_ || date > last)
        color = painter->CalendarInactiveDayTextColor();
      else if (date == today)
        color = painter->CalendarTodayTextColor();
      // The painters' day colours are the system's where they have none of
      // their own, and a scheme's highlight text or grey text need not read
      // on its highlight or window: one under 2:1 moves until it reads.
      color = vxReadableTextColor(color, fill, colorcontrast::kLegible);
      String text;
      // A date the table does not accept gets an empty, but still filled, cell.
      if (Table().AcceptsDateTime(date)) vxDayNumberText(text, date);
      DrawText(canvas, text, TRect(r.Left, r.Top, r.Right - 3, r.Bottom), color, vxtfAlignRight | vxtfAlignVCenter);
    }
}

void TvxCustomCalendar::PaintWeekNumbers(TvxCanvas* canvas, TvxLookAndFeelPainterClass painter) {
  const TvxFormatController& controller = vxFormatControllerInstance();
  // Week numbers are drawn at two thirds of the font size, and the font is assigned back
  // afterwards.
  canvas->FontObject()->SetSize(vdMulDiv(Font()->Size(), 2, 3));
  const TRect days = layout_.DaysRect();
  const int left = layout_.Grid.Left + layout_.SideIndent;
  for (int row = 0; row < 6; ++row) {
    // Each row's number is the week of its first column's date; rows out of the supported range
    // are skipped.
    const TDateTime date = GetCellDate(0, row);
    if (!vxIsDateInSupportedRange(date)) continue;
    const int week = Table().WeekNumberOfDateTime(date, controller.GetWeekStartDay(), controller.WeekNumberRule());
    const TRect box = Bounds(left, days.Top + row * layout_.RowHeight, layout_.WeekNumberTextWidth, layout_.RowHeight);
    DrawText(canvas, IntToStr(week), box, painter->CalendarDayTextColor(), vxtfAlignRight | vxtfAlignVCenter);
  }
  canvas->AssignFontObject(Font());
}

void TvxCustomCalendar::PaintControl() {
  // Nothing is drawn before the first layout, since every rectangle comes from it.
  if (!laidOut_) return;
  const TvxLookAndFeelPainterClass painter = CurrentPainter();
  TvxCanvas* canvas = vxCanvas();
  canvas->AssignFontObject(Font());
  FillRect(canvas, ClientRect(), ContentColor());
  if (kind_ == ckDateTime) {
    TRect caption = layout_.DateTimeCaption;
    painter->PaintHeaderPanelFiller(canvas, caption);
    String text;
    // The caption shows the selected date with the editor's time, added in the date's direction,
    // and stays empty with no selection.
    if (selectDate_ != vxNullDate) vxDateTimeToLocaleText(text, selectDate_ + Sign(selectDate_) * timeEdit_->Time());
    DrawText(canvas, text, layout_.DateTimeCaption, painter->CalendarHeaderTextColor(false),
             vxtfAlignHCenter | vxtfAlignVCenter);
  }
  PaintHeader(canvas, painter);
  PaintDayNames(canvas, painter);
  PaintDays(canvas, painter);
  if (weekNumbers_) PaintWeekNumbers(canvas, painter);
  // The date-time kind gets a line at the top of the footer, a 3D edge under it when not flat, and
  // a separator half a column right of the grid that runs down to the bottom of the clock.
  if (kind_ == ckDateTime) {
    const TRect footer(0, Height() - layout_.FooterHeight, Width(), Height());
    HorzLine(canvas, footer.Left, footer.Right, footer.Top, ColorOr(painter->ContainerFrameColor(false), clBtnText));
    if (!flat_) canvas->DrawEdge3D(TRect(footer.Left, footer.Top + 1, footer.Right, footer.Bottom), false, true,
                                   vxAllBorders);
    const int x = layout_.Grid.Right + layout_.ColumnWidth / 2 + layout_.HorzOffset;
    canvas->FillAreaWithColor(TRect(x, layout_.Grid.Top, x + 1, layout_.Clock.Bottom),
                              painter->CalendarSeparatorColor());
  }
}

// --- The popup calendar -----------------------------------------------------------------

void TvxPopupCalendar::UpdateHotHeaderPart() {
  // Hot tracking runs only while the editor's popup is visible; otherwise any hot part is cleared
  // and repainted.
  if (edit_ && edit_->PopupVisible()) return TvxCustomCalendar::UpdateHotHeaderPart();
  if (HotPart() == 0) return;
  const TRect parts[3] = {TRect(), Layout().MonthText, Layout().YearText};
  InvalidateArea(parts[HotPart()], false);
  ClearHotPart();
}

void TvxPopupCalendar::HidePopup(TObject* sender, int reason) {
  TvxCustomCalendar::HidePopup(sender, reason);
  // The reason passes on to the handler: 4 after a pick, OK or Enter, 3 for Escape, 2 for Alt+Up,
  // Alt+Down or F4.
  if (OnHidePopup) OnHidePopup(sender, reason);
}

// A day dragged out of the calendar is not chosen: the editor's date shows.
void TvxPopupCalendar::HandleMouseMove(TShiftState shift, int x, int y) {
  TvxCustomCalendar::HandleMouseMove(shift, x, y);
  // Only a left-button drag outside the client area, with no arrow repeating, puts back the
  // editor's date, as a date part or null.
  if (!edit_ || ScrollTimer()->Enabled() || !(shift & ssLeft) || ClientRect().Contains(TPoint(x, y))) return;
  TDateTime date = edit_->Date();
  if (date != vxNullDate) date = vxDatePartOf(date);
  if (date == SelectDate()) return;
  ChangeSelectDate(date, false);
}

void TvxPopupCalendar::KeyDown(uint16_t& key, TShiftState shift) {
  // The base handler first moves the selection.
  TvxCustomCalendar::KeyDown(key, shift);
  const bool alt = (shift & (ssShift | ssAlt | ssCtrl)) == ssAlt;
  const bool listOpen = MonthList()->IsOpen();
  switch (key) {
    // Date kind only: Tab reports the value when the properties ask for it and then passes the Tab
    // to the editor.
    case VK_TAB:
      if (Kind() == ckDateTime || !edit_) break;
      if (edit_->GetActiveProperties()->PostPopupValueOnTab() && OnDateTimeChanged) OnDateTimeChanged(this);
      edit_->PassTabKey(shift);
      break;
    // Enter picks and closes unless the month list is open.
    case VK_RETURN:
      if (listOpen) break;
      if (OnDateTimeChanged) OnDateTimeChanged(this);
      HidePopup(this, 4);
      break;
    // Escape closes the popup, which also closes a month-and-year list; an open month-only list
    // closes alone and the popup stays.
    case VK_ESCAPE:
      if (MonthList()->Kind() == mlkMonthAndYear || !listOpen)
        HidePopup(this, 3);
      else
        MonthList()->HidePopup();
      break;
    case VK_UP:
    case VK_DOWN:
      if (alt) HidePopup(this, 2);
      break;
    // F4 closes the popup; Alt+F4 is left alone.
    case VK_F4:
      if (!(shift & ssAlt)) HidePopup(this, 2);
      break;
  }
}
