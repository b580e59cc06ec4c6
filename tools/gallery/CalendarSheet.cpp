// The calendar sheet ("calendar"): for every painter and the Black skin, a
// date calendar with week numbers (today framed, another day selected, the
// days of the months around it greyed) and a date-time calendar with its
// clock; over the ultra-flat date calendar its month list, as it opens. The clock
// of the sheet stands still at 2021-05-11 14:30, a Tuesday.

#include <utility>

#include "editors_ext/vxCalendar.h"
#include "editors_ext/vxTimeEdit.h"
#include "tools/ColorContrast.h"
#include "tools/gallery/Gallery.h"
#include "tools/gallery/Looks.h"

namespace calendar_sheet {

using gallery::Caption;
using gallery::TPaintedArea;

const TDateTime kToday = EncodeDate(2021, 5, 11);
const TDateTime kNow = kToday + EncodeTime(14, 30, 0, 0);

// The month list drawn where it opens, over the calendar.
class TMonthListPicture : public TCustomControl {
 public:
  TMonthListPicture(TComponent* owner, TvxMonthListBox* list) : TCustomControl(owner), list_(list) {}

 protected:
  void Paint() override { list_->PaintTo(Canvas()->Handle(), 0, 0); }

 private:
  TvxMonthListBox* list_;
};

using gallery::TLook;
constexpr const auto& kLooks = gallery::kPainterLooks;

TvxCustomCalendar* AddCalendar(TForm* page, const TLook& look, int x, int y, TvxCalendarKind kind) {
  auto* calendar = new TvxCustomCalendar(page);
  calendar->LookAndFeel()->SetKind(look.Kind);
  calendar->LookAndFeel()->SetNativeStyle(look.Native);
  calendar->LookAndFeel()->SetSkinName(look.Skin);
  calendar->SetParent(page);
  calendar->HandleNeeded();
  calendar->SetLeft(x);
  calendar->SetTop(y);
  calendar->SetKind(kind);
  calendar->SetWeekNumbers(kind == ckDate);
  if (kind == ckDateTime) {
    calendar->SetDateButtons(vxDateButton(btnToday) | vxDateButton(btnNow) | vxDateButton(btnClear));
    calendar->TimeEdit()->SetTime(kNow);
    calendar->Clock()->SetTime(kNow);
  }
  calendar->SetSelectDate(kToday + 9);
  return calendar;
}

// The cell of a date, in page coordinates.
TRect PageCell(TvxCustomCalendar* calendar, TDateTime date) {
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 7; ++col)
      if (calendar->GetCellDate(col, row) == date) {
        const TRect r = calendar->Layout().CellRect(col, row);
        return TRect(r.Left + calendar->Left(), r.Top + calendar->Top(), r.Right + calendar->Left(),
                     r.Bottom + calendar->Top());
      }
  return TRect();
}

const bool registered = gallery::RegisterSheet("calendar", [](TForm* page) {
  gallery::StartSkins();
  new gallery::TStillClock(page, kNow);
  TvxCustomCalendar* withList = nullptr;
  for (int i = 0; i < 6; ++i) {
    const TLook& look = kLooks[i];
    const int x = 10 + (i % 2) * 495, y = 8 + (i / 2) * 240;
    // The month list opens over the ultra-flat calendar's title: that one
    // starts past the list.
    const bool listed = i == 2;
    new TPaintedArea(page, TRect(x, y, x + 485, y + 16), [look, listed](TCanvas* c) {
      if (listed)
        Caption(c, 110, 0, Format("%s, month list open: today 11, 20 selected, week numbers; clock", {look.Name}));
      else
        Caption(c, 0, 0, Format("%s: today 11, 20 selected, week numbers; date and time with the clock", {look.Name}));
    });
    TvxCustomCalendar* date = AddCalendar(page, look, x, y + 18, ckDate);
    AddCalendar(page, look, x + 180, y + 18, ckDateTime);
    if (listed) withList = date;
    const TRect today = PageCell(date, kToday), selected = PageCell(date, kToday + 9),
                plain = PageCell(date, kToday + 1);
    gallery::ExpectDifferent(today, plain, Format("%s: today and another day", {look.Name}));
    gallery::ExpectDifferent(selected, plain, Format("%s: the selected day and another", {look.Name}));
    // The same digit, greyed in the next month.
    const TRect nextMonth = PageCell(date, date->GetLastDate() + 1);
    gallery::ExpectDifferent(nextMonth, PageCell(date, date->FirstDate()),
                             Format("%s: the 1st of the next month and of this", {look.Name}));
    // Each kind of day reads on its cell (2:1): the selected one on the
    // selection, the greyed one on the content, in every look (the system's
    // highlight and grey text do not read on every scheme: the calendar
    // moves those under 2:1).
    const std::pair<TRect, const char*> days[] = {
        {today, "today"}, {plain, "another day"}, {selected, "the selected day"}, {nextMonth, "a greyed day"}};
    for (const auto& [cell, what] : days)
      gallery::ExpectReadable(vxInflatedRect(cell, -2, -2), colorcontrast::kLegible,
                              Format("%s: %s", {look.Name, what}));
  }
  // The month list as the screen shows it once a press on the month text
  // opened it and the pointer, still pressed, rests on its fifth item.
  TvxMonthListBox* list = withList->MonthList();
  list->HandleNeeded();
  list->Open();
  const int itemHeight = withList->Layout().HeaderHeight - 2;
  list->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 1 + 4 * itemHeight + itemHeight / 2));
  auto* picture = new TMonthListPicture(page, list);
  picture->SetParent(page);
  TPoint at;
  list->CalculatePosition(at);
  const TPoint origin = page->ClientToScreen(TPoint(0, 0));
  picture->SetBounds(at.X - origin.X, at.Y - origin.Y, list->Width(), list->Height());
  picture->BringToFront();
});

}  // namespace calendar_sheet
