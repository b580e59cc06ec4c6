// Controls without a window under real input: the framed label, progress
// bar and separator, the smooth label and the splash's bar take the mouse
// through the form they sit on. A right click asks the control under the
// pointer once (OnContextPopup), then shows its menu; what it leaves goes
// to the form. Every mouse event the controls publish comes from the input
// that makes it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "FramedInput.h"
#include "support/RecordingMenu.h"

#include "framed/FmBckgnd.h"
#include "framed/FmLabel.h"
#include "framed/FmPrgres.h"
#include "smooth/LuxSmoothLabel.h"
#include "smooth/LuxSmoothSplashScreen.h"

namespace windowless_input_test {

namespace {

struct Windowless {
  const char* Name;
  std::function<TControl*()> Make;
};

template <class C>
Windowless Kind(const char* name) {
  return {name, [] { return new C(nullptr); }};
}

std::string NameOf(const testing::TestParamInfo<Windowless>& info) { return info.param.Name; }
void PrintTo(const Windowless& w, std::ostream* os) { *os << w.Name; }

const Windowless kControls[] = {
    Kind<TFmLabel>("FramedLabel"),        Kind<TFmProgressBar>("FramedProgressBar"),
    Kind<TFmSeparator>("FramedSeparator"), Kind<TLuxSmoothLabel>("SmoothLabel"),
    Kind<TLuxSplashProgressBar>("SplashBar"),
};

// Each control alone on the suite's form, 160 x 40 at (40, 40), with every
// event it can fire counted by name.
class WindowlessInput : public FramedInput, public testing::WithParamInterface<Windowless> {
 protected:
  void SetUp() override {
    FramedInput::SetUp();
    control_.reset(GetParam().Make());
    if (auto* label = dynamic_cast<TFmLabel*>(control_.get())) label->SetAutoSize(false);
    control_->SetParent(form_);
    control_->SetBounds(40, 40, 160, 40);
    TControl& c = *control_;
    c.OnClick = [this](TObject*) { ++events_["OnClick"]; };
    c.OnDblClick = [this](TObject*) { ++events_["OnDblClick"]; };
    c.OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
      ++events_["OnMouseDown"];
      last_ = TPoint(x, y);
    };
    c.OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { ++events_["OnMouseUp"]; };
    c.OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
      ++events_["OnMouseMove"];
      last_ = TPoint(x, y);
    };
    c.OnMouseEnter = [this](TObject*) { ++events_["OnMouseEnter"]; };
    c.OnMouseLeave = [this](TObject*) { ++events_["OnMouseLeave"]; };
    c.OnContextPopup = [this](TObject* sender, TPoint p, bool& handled) {
      EXPECT_EQ(sender, control_.get());
      ++events_["OnContextPopup"];
      last_ = p;
      handled = takePopup_;
    };
    c.OnStartDrag = [this](TObject*, std::unique_ptr<TDragObject>&) { ++events_["OnStartDrag"]; };
    c.OnDragOver = [this](TObject*, TObject*, int, int, TDragState, bool& accept) {
      ++events_["OnDragOver"];
      accept = true;
    };
    c.OnDragDrop = [this](TObject*, TObject*, int, int) { ++events_["OnDragDrop"]; };
    c.OnEndDrag = [this](TObject*, TObject*, int, int) { ++events_["OnEndDrag"]; };
    form_->OnContextPopup = [this](TObject*, TPoint, bool&) { ++events_["form OnContextPopup"]; };
    form_->SetPopupMenu(&formMenu_);
    // The pointer starts on the form, off the control.
    real_input::MouseTo(At(-20, -20), false);
    Pump();
    events_.clear();
  }
  void TearDown() override {
    form_->OnContextPopup = nullptr;
    form_->SetPopupMenu(nullptr);
    control_.reset();
    Pump();
  }

  // A screen point at (x, y) of the control.
  TPoint At(int x, int y) { return control_->ClientToScreen(TPoint(x, y)); }
  int Count(const char* event) { return events_[event]; }

  std::unique_ptr<TControl> control_;
  std::map<std::string, int> events_;
  TPoint last_;
  bool takePopup_ = false;
  TRecordingMenu formMenu_{nullptr};
};

// Asked once at the control's point: handled there, no menu shows; left
// alone, the control's menu shows at the pointer; with no menu of its own,
// the request goes on to the form, which shows its menu.
TEST_P(WindowlessInput, RightClickAsksTheControlOnceThenShowsItsMenu) {
  TRecordingMenu menu(nullptr);
  control_->SetPopupMenu(&menu);
  const TPoint at = At(30, 12);
  takePopup_ = true;
  real_input::RightClick(at);
  EXPECT_EQ(Count("OnContextPopup"), 1);
  EXPECT_EQ(last_, TPoint(30, 12));
  EXPECT_TRUE(menu.Shown.empty()) << "handled by the event";

  takePopup_ = false;
  real_input::RightClick(at);
  EXPECT_EQ(Count("OnContextPopup"), 2);
  ASSERT_EQ(menu.Shown.size(), 1u);
  EXPECT_EQ(menu.Shown[0], at);
  EXPECT_EQ(menu.PopupComponent(), control_.get());
  EXPECT_EQ(Count("form OnContextPopup"), 0);
  EXPECT_TRUE(formMenu_.Shown.empty());

  control_->SetPopupMenu(nullptr);
  real_input::RightClick(at);
  EXPECT_EQ(Count("OnContextPopup"), 3);
  EXPECT_EQ(Count("form OnContextPopup"), 1);
  ASSERT_EQ(formMenu_.Shown.size(), 1u);
  EXPECT_EQ(formMenu_.Shown[0], at);
  EXPECT_EQ(menu.Shown.size(), 1u);
}

// The events a move, a drag, a press, a release, a click and a double
// click of the control make, each counted once for its input.
TEST_P(WindowlessInput, EachMouseEventComesFromItsInput) {
  real_input::MouseTo(At(20, 10), false);
  Pump();
  EXPECT_GE(Count("OnMouseMove"), 1);
  EXPECT_EQ(last_, TPoint(20, 10));
  EXPECT_EQ(Count("OnMouseEnter"), 1);
  real_input::MouseTo(At(-20, -20), false);
  Pump();
  EXPECT_EQ(Count("OnMouseLeave"), 1);

  control_->SetDragMode(dmAutomatic);
  events_.clear();
  real_input::MouseAt(At(20, 10), MOUSEEVENTF_LEFTDOWN);
  Pump();
  real_input::MouseAt(At(60, 20));
  Pump();
  real_input::MouseAt(At(70, 20), MOUSEEVENTF_LEFTUP);
  Pump();
  EXPECT_EQ(Count("OnStartDrag"), 1);
  EXPECT_GE(Count("OnDragOver"), 1);
  EXPECT_EQ(Count("OnDragDrop"), 1);
  EXPECT_EQ(Count("OnEndDrag"), 1);
  EXPECT_EQ(Count("OnClick"), 0) << "a drag is no click";
  control_->SetDragMode(dmManual);

  events_.clear();
  real_input::MouseTo(At(25, 15), true);
  Pump();
  EXPECT_EQ(Count("OnMouseDown"), 1);
  EXPECT_EQ(last_, TPoint(25, 15));
  EXPECT_EQ(Count("OnMouseUp"), 1);
  EXPECT_EQ(Count("OnClick"), 1);
  EXPECT_EQ(Count("OnDblClick"), 0);
  EXPECT_EQ(Count("OnContextPopup"), 0);

  // Away from the click above, which would make the first of these two a
  // double click.
  events_.clear();
  real_input::MouseTo(At(100, 25), true);
  real_input::MouseTo(At(100, 25), true);
  Pump();
  EXPECT_EQ(Count("OnMouseDown"), 2);
  EXPECT_EQ(Count("OnDblClick"), 1);
}

INSTANTIATE_TEST_SUITE_P(Controls, WindowlessInput, testing::ValuesIn(kControls), NameOf);

}  // namespace

}  // namespace windowless_input_test
