// Dragging controls with real mouse input: the automatic start waits for
// the threshold, the drag image follows the pointer over targets that show
// drag images, an accepting target takes the drop, and the source's end
// event names the target (or nothing when no target took it). Docked
// clients dragged by their grabbers dock where they are dropped, nesting
// zones, and splitters share a row between its zones.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/Edit.h"
#include "platform/ui/Panel.h"
#include "support/RealInput.h"
#include "platform/ui/Docking.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Forms.h"

namespace {

// A panel that drags a red square under the pointer and counts the drags
// that ended with nothing dropped.
class TDraggedPanel : public TPanel {
 public:
  using TPanel::TPanel;
  void DragCanceled() override { ++Canceled; }
  int Canceled = 0;
  TDragImageList* GetDragImages() override {
    if (images_.Count() == 0) {
      TBitmap square;
      square.SetSize(24, 24);
      square.Canvas()->Brush()->SetColor(clRed);
      square.Canvas()->FillRect(TRect(0, 0, 24, 24));
      images_.SetSize(24, 24);
      images_.AddMasked(&square, clFuchsia);
    }
    return &images_;
  }

 private:
  TDragImageList images_;
};

class Dragging : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    form_ = std::make_unique<TForm>(nullptr);
    form_->SetBounds(60, 60, 460, 260);
    source_ = MakePanel<TDraggedPanel>(10);
    source_->SetDragMode(dmAutomatic);
    source_->OnEndDrag = [this](TObject*, TObject* target, int x, int y) {
      ++ends_;
      endTarget_ = target;
      endPoint_ = TPoint(x, y);
    };
    target_ = MakePanel<TPanel>(160);
    target_->SetControlStyle(target_->ControlStyle() | csDisplayDragImage);
    target_->OnDragOver = [this](TObject*, TObject* source, int, int, TDragState state, bool& accept) {
      accept = source == source_;
      lastState_ = state;
    };
    target_->OnDragDrop = [this](TObject*, TObject* source, int x, int y) {
      dropSource_ = source;
      dropPoint_ = TPoint(x, y);
    };
    refuser_ = MakePanel<TPanel>(310);
    refuser_->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = false; };
    form_->Show();
    SetForegroundWindow(form_->Handle());
    Pump();
  }
  void TearDown() override { form_.reset(); }

  template <class Panel>
  Panel* MakePanel(int left) {
    auto* panel = new Panel(form_.get());
    panel->SetParent(form_.get());
    panel->SetBounds(left, 10, 120, 120);
    return panel;
  }
  static void Pump() {
    for (int i = 0; i < 5; ++i) Application->ProcessMessages();
  }
  // Real mouse input at a client point of control, handled at once.
  static void Mouse(TControl* control, int x, int y, DWORD buttons = 0) {
    real_input::MouseAt(control->ClientToScreen(TPoint(x, y)), buttons);
    Pump();
  }
  // A real key press and release, handled at once.
  static void Key(WORD key) {
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = key;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof in[0]);
    Pump();
  }
  // The system draws drag images a little dimmed.
  static bool Reddish(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 100 && GetBValue(c) < 100; }
  // Whether the screen at a client point of control turns reddish (or, with
  // red false, stops being so) within two seconds: the image reaches the
  // screen once the display server has drawn it.
  bool ScreenTurns(TControl* control, TPoint p, bool red) {
    const DWORD until = GetTickCount() + 2000;
    for (;;) {
      if (Reddish(ScreenPixel(control->ClientToScreen(p))) == red) return true;
      if (GetTickCount() > until) return false;
      Pump();
    }
  }
  // A pixel of the form's window as it shows now.
  COLORREF ScreenPixel(TPoint p) {
    RECT frame{};
    GetWindowRect(form_->Handle(), &frame);
    HDC dc = GetWindowDC(form_->Handle());
    const COLORREF c = GetPixel(dc, p.X - frame.left, p.Y - frame.top);
    ReleaseDC(form_->Handle(), dc);
    return c;
  }

  std::unique_ptr<TForm> form_;
  TDraggedPanel* source_ = nullptr;
  TPanel* target_ = nullptr;
  TPanel* refuser_ = nullptr;
  int ends_ = 0;
  TObject* endTarget_ = nullptr;
  TPoint endPoint_;
  TObject* dropSource_ = nullptr;
  TPoint dropPoint_;
  TDragState lastState_ = dsDragMove;
};

TEST_F(Dragging, AutomaticDragShowsItsImageAndDropsOnAnAcceptingTarget) {
  Mouse(source_, 40, 40, MOUSEEVENTF_LEFTDOWN);
  // Inside the threshold the drag waits.
  Mouse(source_, 43, 43);
  EXPECT_TRUE(source_->Dragging());
  EXPECT_EQ(DragObject(), nullptr);
  // Over the target the drag runs, the accepting cursor shows and so does
  // the red square beside the pointer.
  Mouse(target_, 50, 60);
  ASSERT_NE(DragObject(), nullptr);
  EXPECT_EQ(DragObject()->DragTarget, target_);
  EXPECT_EQ(GetCursor(), Screen->Cursors(crDrag));
  EXPECT_NE(ImageList_GetDragImage(nullptr, nullptr), nullptr);
  EXPECT_TRUE(ScreenTurns(target_, TPoint(60, 70), true));
  // Over the refusing panel: the no-drop cursor, and the image hides there.
  Mouse(refuser_, 50, 60);
  EXPECT_EQ(GetCursor(), Screen->Cursors(crNoDrop));
  EXPECT_TRUE(ScreenTurns(refuser_, TPoint(60, 70), false));
  Mouse(target_, 50, 60);
  Mouse(target_, 50, 60, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(dropSource_, source_);
  EXPECT_EQ(dropPoint_, TPoint(50, 60));
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(endTarget_, target_);
  EXPECT_EQ(endPoint_, TPoint(50, 60));
  EXPECT_FALSE(source_->Dragging());
  EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

// Released where no target takes it, or before the threshold, nothing is
// dropped; only a drag that ran tells its source it ended.
TEST_F(Dragging, NothingDropsWhereNoTargetAccepts) {
  Mouse(source_, 40, 40, MOUSEEVENTF_LEFTDOWN);
  Mouse(refuser_, 50, 60);
  Mouse(refuser_, 50, 60, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(endTarget_, nullptr);
  EXPECT_EQ(dropSource_, nullptr);

  Mouse(source_, 40, 40, MOUSEEVENTF_LEFTDOWN);
  Mouse(source_, 44, 36);
  Mouse(source_, 44, 36, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(ends_, 1);
  EXPECT_FALSE(source_->Dragging());
  EXPECT_EQ(GetCapture(), nullptr);

  // The right button cancels a running drag.
  Mouse(source_, 40, 40, MOUSEEVENTF_LEFTDOWN);
  Mouse(target_, 50, 60);
  Mouse(target_, 50, 60, MOUSEEVENTF_RIGHTDOWN);
  Mouse(target_, 50, 60, MOUSEEVENTF_LEFTUP | MOUSEEVENTF_RIGHTUP);
  EXPECT_EQ(ends_, 2);
  EXPECT_EQ(endTarget_, nullptr);
  EXPECT_EQ(dropSource_, nullptr);
}

// Escape ends a running drag with nothing dropped: the target hears the
// pointer leave, the source that it was cancelled and its end event names
// no target; the key goes no further, and the release that follows drops
// nothing. Before the threshold Escape ends the pending drag silently.
TEST_F(Dragging, EscapeCancelsTheDrag) {
  int editKeys = 0;
  auto* edit = new TEdit(form_.get());
  edit->SetParent(form_.get());
  edit->SetBounds(10, 200, 100, 21);
  edit->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { editKeys += key == VK_ESCAPE; };
  edit->SetFocus();
  Mouse(source_, 40, 40, MOUSEEVENTF_LEFTDOWN);
  Mouse(target_, 50, 60);
  ASSERT_NE(DragObject(), nullptr);
  Key(VK_ESCAPE);
  EXPECT_EQ(DragObject(), nullptr);
  EXPECT_FALSE(source_->Dragging());
  EXPECT_EQ(lastState_, dsDragLeave);
  EXPECT_EQ(source_->Canceled, 1);
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(endTarget_, nullptr);
  EXPECT_EQ(endPoint_, TPoint(0, 0));
  EXPECT_EQ(editKeys, 0);
  EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  Mouse(target_, 50, 60, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(dropSource_, nullptr);
  EXPECT_EQ(ends_, 1);

  // Away from the first press: not a double click.
  Mouse(source_, 80, 80, MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(source_->Dragging());
  Key(VK_ESCAPE);
  EXPECT_FALSE(source_->Dragging());
  Mouse(target_, 50, 60);
  Mouse(target_, 50, 60, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(dropSource_, nullptr);
  EXPECT_EQ(editKeys, 0);
  // With no drag under way Escape reaches the focused control again.
  Key(VK_ESCAPE);
  EXPECT_EQ(editKeys, 1);
}

// A target freed in the middle of a drag is no longer dropped on.
TEST_F(Dragging, ATargetFreedDuringTheDragIsForgotten) {
  Mouse(source_, 40, 40, MOUSEEVENTF_LEFTDOWN);
  Mouse(target_, 50, 60);
  delete target_;
  Mouse(source_, 50, 60, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(endTarget_, nullptr);
}

// Two dock sites of 200 x 200 side by side on the form: the left one with
// Alpha, Beta and Gamma stacked, the right one with Delta.
class Docking : public Dragging {
 protected:
  void SetUp() override {
    Dragging::SetUp();
    for (TPanel* panel : {static_cast<TPanel*>(source_), target_, refuser_}) delete panel;
    left_ = MakeSite(10);
    right_ = MakeSite(230);
    for (const char* caption : {"Alpha", "Beta", "Gamma", "Delta"}) {
      auto* client = new TPanel(form_.get());
      client->SetCaption(caption);
      client->SetParent(form_.get());
      ManualDock(client, clients_.size() < 3 ? left_ : right_);
      clients_.push_back(client);
    }
    Pump();
  }
  TPanel* MakeSite(int left) {
    TPanel* site = MakePanel<TPanel>(left);
    site->SetBevelOuter(bvNone);
    site->SetBounds(left, 10, 200, 200);
    site->SetDockSite(true);
    site->SetUseDockManager(true);
    return site;
  }
  static TDockTree* Tree(TPanel* site) { return dynamic_cast<TDockTree*>(site->DockManager()); }
  // Drags a client by its grabber to a point of a site, with real input.
  void DragGrabber(TControl* client, TPanel* site, TPoint to) {
    TPanel* from = static_cast<TPanel*>(HostDockSite(client));
    const TRect zone = from->DockManager()->ControlBounds(client);
    Mouse(from, zone.Left + 30, zone.Top + 5, MOUSEEVENTF_LEFTDOWN);
    Mouse(from, zone.Left + 50, zone.Top + 25);
    Mouse(site, to.X, to.Y);
    Mouse(site, to.X, to.Y, MOUSEEVENTF_LEFTUP);
  }
  // Drags from one client point of a site to another, with real input.
  void Drag(TPanel* site, TPoint from, TPoint to) {
    Mouse(site, from.X, from.Y, MOUSEEVENTF_LEFTDOWN);
    Mouse(site, to.X, to.Y);
    Mouse(site, to.X, to.Y, MOUSEEVENTF_LEFTUP);
  }

  TPanel* left_ = nullptr;
  TPanel* right_ = nullptr;
  std::vector<TPanel*> clients_;
};

TEST_F(Docking, AGrabberDroppedOnAnotherSiteDocksItsClientThere) {
  TPanel* beta = clients_[1];
  TPanel* delta = clients_[3];
  // Onto the lower part of Delta: Beta docks below it.
  DragGrabber(beta, right_, TPoint(100, 180));
  EXPECT_EQ(HostDockSite(beta), right_);
  EXPECT_EQ(Tree(right_)->Clients(), (std::vector<TControl*>{delta, beta}));
  EXPECT_EQ(right_->DockManager()->ControlBounds(delta), TRect(0, 0, 200, 98));
  EXPECT_EQ(right_->DockManager()->ControlBounds(beta), TRect(0, 102, 200, 200));
  EXPECT_EQ(beta->BoundsRect(), TRect(0, 102 + TDockTree::kDefaultGrabberSize, 200, 200));
  // The left site closes the gap.
  EXPECT_EQ(Tree(left_)->Clients(), (std::vector<TControl*>{clients_[0], clients_[2]}));
  EXPECT_EQ(left_->DockManager()->ControlBounds(clients_[2]), TRect(0, 102, 200, 200));
  EXPECT_EQ(GetCapture(), nullptr);
}

// While a grabber is dragged an outline shows where its client would go:
// half of the zone under the pointer on the side nearest it, or the
// floating window away from any site. Escape leaves the client where it
// was.
TEST_F(Docking, TheOutlineShowsWhereTheClientWouldGoAndEscapeCancels) {
  TPanel* beta = clients_[1];
  const TRect zone = left_->DockManager()->ControlBounds(beta);
  Mouse(left_, zone.Left + 30, zone.Top + 5, MOUSEEVENTF_LEFTDOWN);
  Mouse(left_, zone.Left + 50, zone.Top + 25);
  Mouse(right_, 100, 180);
  const TDockTree* tree = Tree(left_);
  ASSERT_NE(tree->DockPreviewWindow(), nullptr);
  EXPECT_TRUE(IsWindowVisible(tree->DockPreviewWindow()));
  RECT shown{};
  GetWindowRect(tree->DockPreviewWindow(), &shown);
  const TPoint site = right_->ClientToScreen(TPoint(0, 0));
  EXPECT_EQ(TRect(shown), TRect(site.X, site.Y + 100, site.X + 200, site.Y + 200));
  EXPECT_EQ(tree->DragObject()->DockRect, TRect(shown));

  Mouse(left_, 100, 20);
  GetWindowRect(tree->DockPreviewWindow(), &shown);
  const TPoint left = left_->ClientToScreen(TPoint(0, 0));
  EXPECT_EQ(TRect(shown), TRect(left.X, left.Y, left.X + 200, left.Y + 32));

  Mouse(form_.get(), 445, 100);
  GetWindowRect(tree->DockPreviewWindow(), &shown);
  EXPECT_EQ(TRect(shown), tree->DragObject()->DockRect);
  EXPECT_EQ(TRect(shown).Width(), beta->Width());
  EXPECT_EQ(TRect(shown).Height(), beta->Height());

  Key(VK_ESCAPE);
  EXPECT_EQ(tree->DockPreviewWindow(), nullptr);
  EXPECT_EQ(tree->DragObject(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  Mouse(form_.get(), 445, 100, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(HostDockSite(beta), left_);
  EXPECT_EQ(Tree(left_)->Clients(), (std::vector<TControl*>{clients_[0], beta, clients_[2]}));
  EXPECT_EQ(left_->DockManager()->ControlBounds(beta), zone);
}

// Gamma dropped on the right part of Beta shares Beta's zone side by side:
// a nested row under Alpha. The splitter under Alpha moves the row's top,
// the one between Beta and Gamma their common edge.
TEST_F(Docking, NestedZonesResizeWithSplitters) {
  TPanel* alpha = clients_[0];
  TPanel* beta = clients_[1];
  TPanel* gamma = clients_[2];
  const TRect betaZone = left_->DockManager()->ControlBounds(beta);
  DragGrabber(gamma, left_, TPoint(betaZone.Right - 10, betaZone.Top + betaZone.Height() / 2));
  EXPECT_EQ(Tree(left_)->Clients(), (std::vector<TControl*>{alpha, beta, gamma}));
  EXPECT_EQ(left_->DockManager()->ControlBounds(alpha), TRect(0, 0, 200, 98));
  EXPECT_EQ(left_->DockManager()->ControlBounds(beta), TRect(0, 102, 98, 200));
  EXPECT_EQ(left_->DockManager()->ControlBounds(gamma), TRect(102, 102, 200, 200));
  ASSERT_EQ(Tree(left_)->SplitterRects(), (std::vector<TRect>{TRect(0, 98, 200, 102), TRect(98, 102, 102, 200)}));

  Drag(left_, TPoint(50, 100), TPoint(50, 130));
  EXPECT_EQ(left_->DockManager()->ControlBounds(alpha), TRect(0, 0, 200, 128));
  EXPECT_EQ(left_->DockManager()->ControlBounds(beta), TRect(0, 132, 98, 200));
  EXPECT_EQ(left_->DockManager()->ControlBounds(gamma), TRect(102, 132, 200, 200));
  Drag(left_, TPoint(100, 150), TPoint(140, 150));
  EXPECT_EQ(left_->DockManager()->ControlBounds(beta), TRect(0, 132, 138, 200));
  EXPECT_EQ(left_->DockManager()->ControlBounds(gamma), TRect(142, 132, 200, 200));
  EXPECT_EQ(alpha->BoundsRect(), TRect(0, TDockTree::kDefaultGrabberSize, 200, 128));
  EXPECT_EQ(GetCapture(), nullptr);

  // Gamma leaving undoes the nesting: Beta takes the whole row.
  ManualDock(gamma, right_);
  EXPECT_EQ(left_->DockManager()->ControlBounds(beta), TRect(0, 132, 200, 200));
  EXPECT_EQ(Tree(left_)->SplitterRects(), (std::vector<TRect>{TRect(0, 128, 200, 132)}));
}

}  // namespace
