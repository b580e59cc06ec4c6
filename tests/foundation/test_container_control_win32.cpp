// The container around a native EDIT under Wine, driven with real input:
// its borders and their hot colour, the shadow's window region, focus that
// ends on the inner control without bouncing, Tab moving on, and the state
// the view info computes.
#include <gtest/gtest.h>

#include <memory>

#include "FoundationModulesTest.h"
#include "PinnedSystemColors.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Panel.h"
#include "support/RealInput.h"
#include "foundation/vxContainer.h"

namespace container_control_test {

namespace {

// The foundation's modules run for every test.
class Container : public FoundationModulesTest {};

constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kHighlight = RGB(0, 0, 200);

using real_input::MouseTo;
using real_input::Pump;
using real_input::PumpUntil;

// What the window shows at a client point.
COLORREF PixelOf(TWinControl* control, int x, int y) {
  control->Repaint();
  HDC dc = GetDC(control->Handle());
  const COLORREF color = GetPixel(dc, x, y);
  ReleaseDC(control->Handle(), dc);
  return color;
}

// A native EDIT as the library's inner edits are: it tells its container
// when it gains or loses the focus. It drags Images and counts the drags
// that ended with nothing dropped.
class TInnerEdit : public TEdit, public IvxContainerInnerControl {
 public:
  TInnerEdit(TvxContainer* container) : TEdit(container), container_(container) {}
  TDragImageList* GetDragImages() override { return Images; }
  void DragCanceled() override { ++Canceled; }
  TDragImageList* Images = nullptr;
  int Canceled = 0;
  TWinControl* GetControl() override { return this; }
  TWinControl* GetControlContainer() override { return container_; }
  void Dispatch(TMessage& m) override {
    TEdit::Dispatch(m);
    if ((m.Msg == WM_SETFOCUS || m.Msg == WM_KILLFOCUS) && !container_->IsDestroying()) container_->FocusStateChanged();
  }

 private:
  TvxContainer* container_;
};

// A form with a container around an EDIT and another EDIT after it; the
// other EDIT has the focus.
struct ContainerScene {
  TForm Form{nullptr};
  TvxContainer* Container;
  TInnerEdit* Inner;
  TEdit* Next;
  int InnerSetFocus = 0, ContainerSetFocus = 0;

  ContainerScene() {
    Form.SetBounds(100, 100, 400, 300);
    Container = new TvxContainer(&Form);
    Container->SetParent(&Form);
    Container->SetBounds(20, 20, 200, 40);
    Container->SetTabOrder(0);
    Inner = new TInnerEdit(Container);
    Inner->SetBorderStyle(bsNone);
    Inner->SetParent(Container);
    Container->SetInnerControl(Inner);
    Next = new TEdit(&Form);
    Next->SetParent(&Form);
    Next->SetBounds(20, 100, 150, 21);
    Next->SetTabOrder(1);
    // After the container's link, which the count hands on to.
    Inner->SetWindowProc([this, linked = Inner->WindowProc()](TMessage& m) {
      if (m.Msg == WM_SETFOCUS) ++InnerSetFocus;
      linked(m);
    });
    Form.Show();
    SetForegroundWindow(Form.Handle());
    Next->SetFocus();
    Pump();
  }
};

TEST_F(Container, InnerControlSitsInsideTheBorder) {
  ContainerScene scene;
  TvxContainerStyle* style = scene.Container->Style();
  style->SetTransparentBorder(false);
  style->SetBorderStyle(cbsThick);
  scene.Container->RefreshFromCursor(false);
  EXPECT_EQ(scene.Container->ViewInfo()->BorderRect, TRect(2, 2, 198, 38));
  EXPECT_EQ(scene.Inner->BoundsRect(), TRect(2, 2, 198, 38));
  // The edge set leaves the sides without border.
  style->SetEdges(vxBorder(bLeft) | vxBorder(bTop));
  EXPECT_EQ(scene.Inner->BoundsRect(), TRect(2, 2, 200, 40));
  // The transparent border is 2 on every side whatever the style, and the
  // shadow adds 3 right and below.
  style->SetEdges(vxAllBorders);
  style->SetTransparentBorder(true);
  style->SetShadow(true);
  EXPECT_EQ(scene.Inner->BoundsRect(), TRect(2, 2, 195, 35));
}

TEST_F(Container, BordersHotColourAndShadowRegion) {
  TPinnedSystemColors pins({{COLOR_BTNSHADOW, kShadow}, {COLOR_HIGHLIGHT, kHighlight}});
  ContainerScene scene;
  // At rest means the pointer is elsewhere, wherever an earlier program on
  // this display left it.
  MouseTo(scene.Form.ClientToScreen(TPoint(300, 250)), false);
  Pump();
  TvxContainerStyle* style = scene.Container->Style();
  style->SetTransparentBorder(false);
  style->SetBorderStyle(cbsUltraFlat);
  style->SetShadow(true);
  scene.Container->RefreshFromCursor(false);
  TvxContainerViewInfo* info = scene.Container->ViewInfo();
  // Ultra-flat is drawn as a single line: the button shadow at rest.
  EXPECT_EQ(info->BorderStyle, cbsSingle);
  EXPECT_EQ(PixelOf(scene.Container, 0, 10), kShadow);

  // The pointer over it (real input): hot, and the line turns highlight.
  MouseTo(scene.Container->ClientToScreen(TPoint(100, 15)), false);
  EXPECT_TRUE(PumpUntil([&] { return (scene.Container->LastState() & csfHot) != 0; }));
  EXPECT_EQ(info->HotTrackState, htsActive);
  EXPECT_EQ(PixelOf(scene.Container, 0, 10), kHighlight);
  MouseTo(scene.Form.ClientToScreen(TPoint(300, 250)), false);
  EXPECT_TRUE(PumpUntil([&] { return (scene.Container->LastState() & csfHot) == 0; }));

  // The window keeps the frame and its shadow; the corners beside the
  // shadow are the parent's.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(scene.Container->Handle(), region), ERROR);
  EXPECT_TRUE(PtInRegion(region, 5, 5));
  EXPECT_TRUE(PtInRegion(region, 198, 38));  // shadow, bottom-right
  EXPECT_FALSE(PtInRegion(region, 1, 38));   // below-left of the shadow
  EXPECT_FALSE(PtInRegion(region, 198, 1));  // above-right of the shadow
  DeleteObject(region);
  EXPECT_EQ(PixelOf(scene.Container, 198, 20), kShadow);
}

// Changed while its form is hidden, a container is worked out away from
// the pointer (a hidden window is under none), and once shown it paints
// what it became, though nothing of it was marked for painting while it
// was hidden, and turns hot under the pointer.
TEST_F(Container, ChangedWhileHiddenShowsItsNewLookAndTurnsHot) {
  TPinnedSystemColors pins({{COLOR_BTNSHADOW, kShadow}, {COLOR_HIGHLIGHT, kHighlight}});
  ContainerScene scene;
  const TPoint away = scene.Form.ClientToScreen(TPoint(300, 250));
  const TPoint over = scene.Container->ClientToScreen(TPoint(100, 15));
  MouseTo(away, false);
  Pump();
  // What the window shows, painted as the system asks and no more.
  auto shown = [&](int x, int y) {
    UpdateWindow(scene.Form.Handle());
    HDC dc = GetDC(scene.Container->Handle());
    const COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(scene.Container->Handle(), dc);
    return color;
  };
  ASSERT_NE(shown(0, 10), kShadow) << "the default border already looks like the one set below";

  scene.Form.Hide();
  Pump();
  MouseTo(over, false);
  Pump();
  TvxContainerStyle* style = scene.Container->Style();
  style->SetTransparentBorder(false);
  style->SetBorderStyle(cbsUltraFlat);
  scene.Container->RefreshFromCursor(false);
  EXPECT_EQ(scene.Container->LastState() & csfHot, 0);
  EXPECT_EQ(scene.Container->ViewInfo()->BorderStyle, cbsSingle);

  MouseTo(away, false);
  scene.Form.Show();
  Pump();
  EXPECT_EQ(shown(0, 10), kShadow);
  MouseTo(over, false);
  EXPECT_TRUE(PumpUntil([&] { return (scene.Container->LastState() & csfHot) != 0; }));
  EXPECT_EQ(shown(0, 10), kHighlight);
}

TEST_F(Container, FocusEndsOnTheInnerControlWithoutBouncing) {
  ContainerScene scene;
  scene.Next->SetFocus();
  Pump();
  scene.InnerSetFocus = 0;
  scene.Container->SetFocus();
  Pump();
  EXPECT_EQ(GetFocus(), scene.Inner->Handle());
  EXPECT_EQ(scene.InnerSetFocus, 1);
  EXPECT_TRUE(scene.Container->HasInputFocus());
  EXPECT_TRUE(scene.Container->FocusIsInside());
  EXPECT_TRUE(scene.Container->LastState() & csfActive);
  // Designed, the control counts as unfocused; its set-focus still sees the
  // focus inside.
  scene.Container->SetDesigning(true);
  EXPECT_FALSE(scene.Container->HasInputFocus());
  EXPECT_TRUE(scene.Container->FocusIsInside());
  scene.Container->SetDesigning(false);
  // Focus moving on inside stays put: no message loop between the two.
  Pump();
  EXPECT_EQ(GetFocus(), scene.Inner->Handle());
  EXPECT_EQ(scene.InnerSetFocus, 1);

  // A click on the border focuses the inner control too.
  scene.Container->Style()->SetTransparentBorder(false);
  scene.Container->Style()->SetBorderStyle(cbsThick);
  scene.Next->SetFocus();
  Pump();
  MouseTo(scene.Container->ClientToScreen(TPoint(0, 20)), true);
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() == scene.Inner->Handle(); }));
}

// The focus given to a control's window is told to the control
// (OnFocusChanged) whether it is shown or hidden; only a hidden container
// drops it.
TEST_F(Container, AHiddenContainerAloneDropsTheFocusItIsGiven) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 300, 200);
  const struct {
    bool container, visible, told;
  } cases[] = {{false, true, true}, {false, false, true}, {true, true, true}, {true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.container ? "container" : "control") << (c.visible ? " shown" : " hidden"));
    std::unique_ptr<TvxControl> control(c.container ? new TvxContainer(&form) : new TvxControl(&form));
    control->SetParent(&form);
    control->SetBounds(10, 10, 100, 30);
    control->SetVisible(c.visible);
    control->HandleNeeded();
    int told = 0;
    control->OnFocusChanged = [&](TObject*) { ++told; };
    SendMessageA(control->Handle(), WM_SETFOCUS, 0, 0);
    EXPECT_EQ(told, c.told ? 1 : 0);
  }
}

// A container freed with its form while the pointer is over it leaves no
// hover tracking behind: the next messages handled (here, the next scene's
// first ones) must not reach the freed control.
TEST_F(Container, HoverTrackingEndsWithTheContainer) {
  {
    ContainerScene scene;
    scene.Container->Style()->SetTransparentBorder(false);
    scene.Container->Style()->SetBorderStyle(cbsThick);
    MouseTo(scene.Container->ClientToScreen(TPoint(0, 20)), true);
    Pump();  // the click too, before its form goes: the next scene would wait for it in vain
    EXPECT_TRUE(PumpUntil([&] { return (scene.Container->LastState() & csfHot) != 0; }));
  }
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 100) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    Application->ProcessMessages();
  }
  ContainerScene next;
  next.Container->SetFocus();
  Pump();
  EXPECT_EQ(GetFocus(), next.Inner->Handle());
}

TEST_F(Container, TabMovesOnFromTheInnerControl) {
  ContainerScene scene;
  scene.Container->SetFocus();
  Pump();
  ASSERT_EQ(GetFocus(), scene.Inner->Handle());
  real_input::Key(VK_TAB);
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() == scene.Next->Handle(); }));
  EXPECT_FALSE(scene.Container->LastState() & csfActive);
}

// The left button going down or up at a screen point, with real input.
void Button(TPoint p, DWORD flags) {
  real_input::MouseAt(p, flags);
  Pump();
}

// A panel right of the container that takes drops of the container.
struct DropTarget {
  TPanel* Panel;
  TObject* Dropped = nullptr;
  DropTarget(TForm& form, TvxContainer* container) : Panel(new TPanel(&form)) {
    Panel->SetParent(&form);
    Panel->SetBounds(240, 20, 120, 120);
    Panel->SetControlStyle(Panel->ControlStyle() | csDisplayDragImage);
    Panel->OnDragOver = [container](TObject*, TObject* source, int, int, TDragState, bool& accept) {
      accept = source == container;
    };
    Panel->OnDragDrop = [this](TObject*, TObject* source, int, int) { Dropped = source; };
  }
};

// In automatic drag mode a press in the inner edit begins a drag of the
// container, not of the edit, and goes no further (the edit does not take
// the focus);
// the drag shows the edit's image and the container's end event names the
// target it was dropped on. Escape tells the edit the drag was cancelled.
TEST_F(Container, APressInTheInnerControlDragsTheContainerWithItsImage) {
  ContainerScene scene;
  TBitmap square;
  square.SetSize(16, 16);
  square.Canvas()->Brush()->SetColor(clRed);
  square.Canvas()->FillRect(TRect(0, 0, 16, 16));
  TDragImageList images;
  images.SetSize(16, 16);
  images.AddMasked(&square, clFuchsia);
  scene.Inner->Images = &images;
  DropTarget target(scene.Form, scene.Container);
  int ends = 0;
  TObject* endTarget = scene.Container;
  scene.Container->OnEndDrag = [&](TObject*, TObject* to, int, int) {
    ++ends;
    endTarget = to;
  };
  scene.Container->SetDragMode(dmAutomatic);
  EXPECT_EQ(scene.Inner->DragMode(), dmAutomatic);

  Button(scene.Inner->ClientToScreen(TPoint(20, 8)), MOUSEEVENTF_LEFTDOWN);
  EXPECT_EQ(DragSource(), scene.Container);
  EXPECT_EQ(GetFocus(), scene.Next->Handle());
  Button(target.Panel->ClientToScreen(TPoint(50, 60)), 0);
  ASSERT_NE(DragObject(), nullptr);
  EXPECT_EQ(DragObject()->GetDragImages(), &images);
  EXPECT_NE(ImageList_GetDragImage(nullptr, nullptr), nullptr);
  Button(target.Panel->ClientToScreen(TPoint(50, 60)), MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(target.Dropped, scene.Container);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(endTarget, target.Panel);
  EXPECT_EQ(scene.Inner->Canceled, 0);
  EXPECT_EQ(scene.Inner->DragMode(), dmAutomatic);

  // Away from the first press: not a double click.
  Button(scene.Inner->ClientToScreen(TPoint(80, 8)), MOUSEEVENTF_LEFTDOWN);
  Button(target.Panel->ClientToScreen(TPoint(50, 60)), 0);
  ASSERT_NE(DragObject(), nullptr);
  real_input::Key(VK_ESCAPE);
  EXPECT_TRUE(PumpUntil([&] { return DragSource() == nullptr; }));
  Button(target.Panel->ClientToScreen(TPoint(50, 60)), MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(endTarget, nullptr);
  EXPECT_EQ(scene.Inner->Canceled, 1);
  EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
}

// A platform control dropped on a library control: the library is never
// told the drag left it, yet no drag object is left over it once the drag
// is over (painting would reach the freed object).
TEST_F(Container, NoDragObjectOutlivesADropOnALibraryControl) {
  ContainerScene scene;
  auto* target = new TvxContainer(&scene.Form);
  target->SetParent(&scene.Form);
  target->SetBounds(240, 20, 120, 60);
  target->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = true; };
  target->OnDragDrop = [](TObject*, TObject*, int, int) {};
  auto* source = new TPanel(&scene.Form);
  source->SetParent(&scene.Form);
  source->SetBounds(240, 150, 60, 60);
  source->SetDragMode(dmAutomatic);
  Button(source->ClientToScreen(TPoint(30, 30)), MOUSEEVENTF_LEFTDOWN);
  Button(target->ClientToScreen(TPoint(50, 20)), 0);
  Button(target->ClientToScreen(TPoint(60, 25)), 0);
  EXPECT_NE(vxDragObjectOverLibraryControl(), nullptr);
  Button(target->ClientToScreen(TPoint(60, 25)), MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(DragObject(), nullptr);
  EXPECT_EQ(vxDragObjectOverLibraryControl(), nullptr);
  target->Repaint();
}

TEST_F(Container, DisabledStateAndStyles) {
  ContainerScene scene;
  TvxContainer* c = scene.Container;
  // A scroll bar on the container takes its enabled state with it.
  auto bar = new TvxScrollBar(c);
  bar->SetParent(c);
  bar->SetBounds(0, 0, 10, 10);
  c->StyleDisabled()->SetColor(clYellow);
  c->SetEnabled(false);
  Pump();
  EXPECT_FALSE(bar->Enabled());
  EXPECT_EQ(c->LastState(), csfDisabled);
  EXPECT_EQ(c->GetCurrentStyle(), c->StyleDisabled());
  EXPECT_EQ(c->ViewInfo()->BackgroundColor, clYellow);
  EXPECT_EQ(scene.Inner->Color(), clYellow);
  c->SetEnabled(true);
  Pump();
  EXPECT_TRUE(bar->Enabled());
  EXPECT_EQ(c->GetCurrentStyle(), c->Style());
  // The hot style is used only while the Normal style hot-tracks.
  c->Style()->SetHotTrack(false);
  EXPECT_EQ(c->ChooseStyleForState(csfNormal | csfHot), c->Style());
  c->Style()->SetHotTrack(true);
  EXPECT_EQ(c->ChooseStyleForState(csfNormal | csfHot), c->StyleHot());
}

// What the inner control's own handling leaves is offered to the container
// first: a message its table takes goes no further. Only the container's
// inner control offers its messages, and only to a container that has one.
class TWatchingContainer : public TvxContainer {
 public:
  using TvxContainer::TvxContainer;
  static constexpr UINT kAsked = WM_APP + 5;
  void FilterInnerControlMessage(TvxInnerMessage& m) override {
    if (m.Message.Msg != kAsked) return TvxContainer::FilterInnerControlMessage(m);
    ++Taken;
    m.Message.Result = 7;
  }
  int Taken = 0;
};

TEST_F(Container, TheInnerControlsMessagesAreOfferedToTheContainerFirst) {
  TForm form(nullptr);
  auto container = new TWatchingContainer(&form);
  container->SetParent(&form);
  container->SetBounds(10, 10, 200, 40);
  auto inner = new TInnerEdit(container);
  inner->SetParent(container);
  container->SetInnerControl(inner);
  auto other = new TEdit(container);
  other->SetParent(container);
  container->LinkInnerControl(other);
  form.Show();
  Pump();

  EXPECT_EQ(SendMessageA(inner->Handle(), TWatchingContainer::kAsked, 0, 0), 7);
  EXPECT_EQ(container->Taken, 1);
  SendMessageA(other->Handle(), TWatchingContainer::kAsked, 0, 0);
  EXPECT_EQ(container->Taken, 1);
  // The text the inner control is sent still reaches it.
  SetWindowTextA(inner->Handle(), "typed");
  EXPECT_EQ(inner->Text(), "typed");

  TWatchingContainer bare(nullptr);
  TMessage m{TWatchingContainer::kAsked, 0, 0, 0};
  TvxInnerMessage offered(m, &bare, inner, nullptr);
  EXPECT_FALSE(bare.OfferInnerDefaultMessage(offered));
  EXPECT_EQ(bare.Taken, 0);
}

}  // namespace

}  // namespace container_control_test
