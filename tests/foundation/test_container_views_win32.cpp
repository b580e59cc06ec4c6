// The platform's tree view and list view as inner controls of a container,
// with real input: they forward nothing themselves, and the container's
// link brings it the mouse in its own coordinates, the keys, the wheel
// first, and the focus coming and going.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "FoundationModulesTest.h"
#include "platform/ui/Edit.h"
#include "support/RealInput.h"
#include "foundation/vxContainer.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"

namespace {

// The foundation's modules run for every test.
class ContainerViewsWin32 : public FoundationModulesTest {};

using real_input::Key;
using real_input::MouseTo;
using real_input::PumpUntil;

// Container that counts wheel messages and records each press point it is handed, so the test can
// see what the link forwards from the inner view.
class TViewHostingContainer : public TvxContainer {
 public:
  using TvxContainer::TvxContainer;
  // Returns true, so the container claims every wheel it is offered.
  bool HandleMouseWheel(TShiftState, int, TPoint) override {
    ++wheels;
    return true;
  }
  // Keeps the base handling and then records the point exactly as the container received it.
  void HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
    TvxContainer::HandleMouseDown(button, shift, x, y);
    presses.push_back(TPoint(x, y));
  }
  int wheels = 0;
  std::vector<TPoint> presses;
};

TWinControl* NewTree(TComponent* owner) {
  auto* tree = new TTreeView(owner);
  // Forty top-level nodes (nullptr parent), owned through the tree by the container.
  for (int i = 0; i < 40; ++i) tree->Items()->Add(nullptr, "node " + std::to_string(i));
  return tree;
}

TWinControl* NewList(TComponent* owner) {
  auto* list = new TListView(owner);
  // Report style with one column, so the forty items are laid out as rows.
  list->SetViewStyle(vsReport);
  list->Columns()->Add()->SetCaption("Name");
  for (int i = 0; i < 40; ++i) list->Items()->Add()->SetCaption("item " + std::to_string(i));
  return list;
}

TEST_F(ContainerViewsWin32, ViewsReachTheirContainerThroughTheLinkAlone) {
  struct Case {
    const char* Name;
    std::function<TWinControl*(TComponent*)> Make;
  };
  const Case cases[] = {{"tree view", NewTree}, {"list view", NewList}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh form per case; the container, the inner view and the edit are owned by it and go
    // with it.
    TForm form(nullptr);
    form.SetBounds(100, 100, 320, 300);
    auto* container = new TViewHostingContainer(&form);
    container->SetParent(&form);
    container->SetBounds(10, 10, 220, 200);
    TWinControl* inner = c.Make(container);
    inner->SetParent(container);
    container->SetInnerControl(inner);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 230, 100, 24);
    std::vector<uint16_t> keys;
    // Keys are watched on the container's OnKeyDown, not on the inner view.
    container->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { keys.push_back(key); };
    form.Show();
    SetForegroundWindow(form.Handle());
    // The edit holds the focus first, so the click must move the focus into the inner view and
    // make the container active.
    edit->SetFocus();
    real_input::Pump();

    const TPoint inInner(30, 40);
    MouseTo(inner->ClientToScreen(inInner), true);
    ASSERT_TRUE(PumpUntil([&] { return !container->presses.empty(); }));
    // Screen-to-client conversion through the container gives inInner shifted by the inner view's
    // position inside the container.
    EXPECT_EQ(container->presses[0], container->ScreenToClient(inner->ClientToScreen(inInner)));
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == inner->Handle(); }));
    EXPECT_TRUE(PumpUntil([&] { return (container->LastState() & csfActive) != 0; }));

    Key(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return !keys.empty(); }));
    EXPECT_EQ(keys[0], VK_DOWN);

    INPUT wheel{};
    wheel.type = INPUT_MOUSE;
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    // One notch of negative delta, sent while the inner view has the focus.
    wheel.mi.mouseData = DWORD(-WHEEL_DELTA);
    SendInput(1, &wheel, sizeof wheel);
    EXPECT_TRUE(PumpUntil([&] { return container->wheels == 1; }));

    // Moving the focus back to the edit must clear the container's active flag.
    edit->SetFocus();
    EXPECT_TRUE(PumpUntil([&] { return (container->LastState() & csfActive) == 0; }));
  }
}

}  // namespace
