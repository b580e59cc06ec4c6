// A scroll box: its window's bars follow the ranges and the window's size,
// real clicks on the bars move the children, the bars are set through the
// replaceable flat scroll-bar entries, and the ranges go through a form
// stream.
#include <gtest/gtest.h>

#include <vector>

#include "platform/FormStreams.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/ScrollingControls.h"
#include "support/RealInput.h"

namespace {

struct EntryCall {
  HWND window;
  int bar;
  int position;
  BOOL redraw;
};
std::vector<EntryCall> entryCalls;
TFlatSBSetScrollPosProc systemSetPos = nullptr;
TFlatSBSetScrollInfoProc systemSetInfo = nullptr;

int WINAPI RecordSetPos(HWND window, int bar, int position, BOOL redraw) {
  entryCalls.push_back({window, bar, position, redraw});
  return systemSetPos(window, bar, position, redraw);
}
int WINAPI RecordSetInfo(HWND window, int bar, LPSCROLLINFO info, BOOL redraw) {
  entryCalls.push_back({window, bar, info->nPos, redraw});
  return systemSetInfo(window, bar, info, redraw);
}

class ScrollBoxTest : public ShownFormSuite<420, 320> {
 protected:
  void SetUp() override {
    systemSetPos = FlatSBSetScrollPos;
    systemSetInfo = FlatSBSetScrollInfo;
    FlatSBSetScrollPos = RecordSetPos;
    FlatSBSetScrollInfo = RecordSetInfo;
    entryCalls.clear();
    box_ = new TScrollBox(form);
    box_->SetParent(form);
    box_->SetBounds(10, 10, 200, 150);
    far_ = new TButton(box_);
    far_->SetParent(box_);
    far_->SetBounds(20, 400, 80, 24);
  }
  void TearDown() override {
    delete box_;
    FlatSBSetScrollPos = systemSetPos;
    FlatSBSetScrollInfo = systemSetInfo;
  }
  SCROLLINFO Info(int bar) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(box_->Handle(), bar, &info);
    return info;
  }

  TScrollBox* box_ = nullptr;
  TButton* far_ = nullptr;
};

TEST_F(ScrollBoxTest, TheBarsFollowTheRangeAndMoveTheChildren) {
  box_->VertScrollBar()->SetRange(600);
  box_->HandleNeeded();
  real_input::Pump();
  const int page = box_->ClientHeight();
  SCROLLINFO v = Info(SB_VERT);
  EXPECT_EQ(v.nMax, 599);
  EXPECT_EQ(int(v.nPage), page);
  EXPECT_TRUE(box_->VertScrollBar()->IsScrollBarVisible());
  EXPECT_FALSE(box_->HorzScrollBar()->IsScrollBarVisible());
  EXPECT_EQ(GetWindowLongA(box_->Handle(), GWL_STYLE) & WS_HSCROLL, 0);

  // By code: the child moves up by the position, which stays in range.
  box_->VertScrollBar()->SetPosition(250);
  EXPECT_EQ(far_->Top(), 150);
  EXPECT_EQ(GetScrollPos(box_->Handle(), SB_VERT), 250);
  box_->VertScrollBar()->SetPosition(5000);
  EXPECT_EQ(box_->VertScrollBar()->Position(), 600 - page);
  EXPECT_EQ(far_->Top(), 400 - (600 - page));

  // By a real click on the bar's upper arrow: one increment back.
  box_->VertScrollBar()->SetPosition(100);
  SCROLLBARINFO bar{};
  bar.cbSize = sizeof bar;
  ASSERT_TRUE(GetScrollBarInfo(box_->Handle(), OBJID_VSCROLL, &bar));
  const int arrow = bar.dxyLineButton;
  real_input::MouseTo(TPoint(bar.rcScrollBar.left + 3, bar.rcScrollBar.top + arrow / 2), true);
  real_input::Pump();
  EXPECT_EQ(box_->VertScrollBar()->Position(), 92);
  EXPECT_EQ(far_->Top(), 308);
  // A click on the track below the thumb: a page down.
  real_input::MouseTo(TPoint(bar.rcScrollBar.left + 3, bar.rcScrollBar.bottom - arrow - 2), true);
  real_input::Pump();
  EXPECT_EQ(box_->VertScrollBar()->Position(), std::min(92 + page, 600 - page));

  // A window tall enough for the range: the bar goes, and so does the offset.
  box_->SetHeight(700);
  EXPECT_FALSE(box_->VertScrollBar()->IsScrollBarVisible());
  EXPECT_EQ(box_->VertScrollBar()->Position(), 0);
  EXPECT_EQ(far_->Top(), 400);
  EXPECT_EQ(GetWindowLongA(box_->Handle(), GWL_STYLE) & WS_VSCROLL, 0);
  EXPECT_THROW(box_->VertScrollBar()->SetRange(-1), EInvalidOperation);
  EXPECT_EQ(box_->VertScrollBar()->Range(), 600);
}

// Every change of a bar goes through the entries, with the window, the bar
// and a redraw asked for.
TEST_F(ScrollBoxTest, TheBarsAreSetThroughTheFlatScrollBarEntries) {
  box_->HandleNeeded();
  box_->HorzScrollBar()->SetRange(500);
  bool info = false;
  for (const EntryCall& call : entryCalls) info |= call.window == box_->Handle() && call.bar == SB_HORZ && call.redraw;
  EXPECT_TRUE(info);
  entryCalls.clear();
  box_->HorzScrollBar()->SetPosition(40);
  ASSERT_FALSE(entryCalls.empty());
  EXPECT_EQ(entryCalls.back().window, box_->Handle());
  EXPECT_EQ(entryCalls.back().bar, SB_HORZ);
  EXPECT_EQ(entryCalls.back().position, 40);
  EXPECT_TRUE(entryCalls.back().redraw);
  EXPECT_EQ(GetScrollPos(box_->Handle(), SB_HORZ), 40);
}

TEST_F(ScrollBoxTest, TheRangesAndPositionsGoThroughAFormStream) {
  RegisterControlClasses();
  TForm source(nullptr);
  source.SetName("Holder");
  auto* box = new TScrollBox(&source);
  box->SetName("Box");
  box->SetParent(&source);
  box->SetBorderStyle(bsNone);
  box->VertScrollBar()->SetRange(900);
  box->VertScrollBar()->SetIncrement(20);
  box->VertScrollBar()->SetTracking(true);
  box->HorzScrollBar()->SetVisible(false);
  box->VertScrollBar()->SetPosition(120);
  TMemoryStream s;
  TWriter(s).WriteRootComponent(source);
  s.SetPosition(0);
  TForm back(nullptr);
  ReadComponentTree(s, back);
  auto* read = static_cast<TScrollBox*>(back.FindComponent("Box"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->BorderStyle(), bsNone);
  EXPECT_EQ(read->VertScrollBar()->Range(), 900);
  EXPECT_EQ(read->VertScrollBar()->Increment(), 20);
  EXPECT_TRUE(read->VertScrollBar()->Tracking());
  EXPECT_EQ(read->VertScrollBar()->Position(), 120);
  EXPECT_FALSE(read->HorzScrollBar()->Visible());
  EXPECT_THROW(read->SetBorderStyle(bsDialog), EInvalidOperation);
}

}  // namespace
