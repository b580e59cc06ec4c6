// Forms of the multiple-document interface under Wine: a frame with three
// children, their activation by real clicks, keys and through the frame,
// tiling and cascading inside the client, the Window menu's list of
// children, and the active child's menu merged into the frame's bar.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/MdiForms.h"
#include "support/RealInput.h"

namespace {

struct MdiFixture {
  TMdiForm frame{nullptr};
  std::vector<std::unique_ptr<TMdiChildForm>> children;

  MdiFixture() {
    frame.SetBounds(40, 40, 600, 420);
    frame.SetCaption("Frame");
    frame.Show();
    for (const char* caption : {"One", "Two", "Three"}) {
      children.push_back(std::make_unique<TMdiChildForm>(nullptr, &frame));
      children.back()->SetCaption(caption);
      children.back()->SetBounds(10, 10, 200, 150);
      children.back()->Show();
    }
    real_input::Pump();
  }
};

TEST(MdiForms, ChildrenLiveInTheClientAndActivateByClickAndByCall) {
  Application->Initialize();
  MdiFixture f;
  HWND client = f.frame.ClientHandle();
  ASSERT_TRUE(IsWindow(client));
  EXPECT_EQ(FindMdiFrameOfClient(client), &f.frame);
  EXPECT_EQ(FindMdiFrameOfClient(f.frame.Handle()), nullptr);
  // The client fills the frame's client area and follows its size.
  RECT cr{}, fr{};
  GetClientRect(f.frame.Handle(), &fr);
  GetWindowRect(client, &cr);
  EXPECT_EQ(cr.right - cr.left, fr.right);
  f.frame.SetBounds(40, 40, 640, 460);
  real_input::Pump();
  GetClientRect(f.frame.Handle(), &fr);
  GetWindowRect(client, &cr);
  EXPECT_EQ(cr.bottom - cr.top, fr.bottom);

  ASSERT_EQ(f.frame.MDIChildCount(), 3);
  for (auto& child : f.children) EXPECT_EQ(GetParent(child->Handle()), client);
  EXPECT_EQ(f.frame.ActiveMDIChild(), f.children[2].get());
  EXPECT_EQ(f.frame.MDIChildren().front(), f.children[2].get());

  f.children[0]->BringToFront();
  EXPECT_EQ(f.frame.ActiveMDIChild(), f.children[0].get());
  f.frame.Next();
  EXPECT_NE(f.frame.ActiveMDIChild(), f.children[0].get());

  // Tiled, the children share the client without overlapping.
  f.frame.Tile();
  real_input::Pump();
  std::vector<RECT> tiles;
  for (auto& child : f.children) {
    RECT r{};
    GetWindowRect(child->Handle(), &r);
    tiles.push_back(r);
  }
  for (size_t i = 0; i < tiles.size(); ++i)
    for (size_t j = i + 1; j < tiles.size(); ++j) {
      RECT both{};
      EXPECT_FALSE(IntersectRect(&both, &tiles[i], &tiles[j])) << i << " " << j;
    }

  // A real click on the middle child's client area activates it.
  SetForegroundWindow(f.frame.Handle());
  RECT mid = tiles[1];
  real_input::MouseTo(TPoint((mid.left + mid.right) / 2, (mid.top + mid.bottom) / 2), true);
  EXPECT_TRUE(real_input::PumpUntil([&] { return f.frame.ActiveMDIChild() == f.children[1].get(); }));

  // Cascaded, each child sits lower and further right than the one above.
  f.frame.Cascade();
  real_input::Pump();
  std::vector<TMdiChildForm*> order = f.frame.MDIChildren();
  ASSERT_EQ(order.size(), 3u);
  RECT front{}, back{};
  GetWindowRect(order.front()->Handle(), &front);
  GetWindowRect(order.back()->Handle(), &back);
  EXPECT_GT(front.left, back.left);
  EXPECT_GT(front.top, back.top);
}

TEST(MdiForms, TheWindowMenuListsTheChildren) {
  Application->Initialize();
  MdiFixture f;
  HMENU bar = CreateMenu();
  HMENU window = CreatePopupMenu();
  AppendMenuA(window, MF_STRING, 100, "Tile");
  AppendMenuA(bar, MF_POPUP, UINT_PTR(window), "Window");
  SetMenu(f.frame.Handle(), bar);
  f.frame.SetWindowMenu(window);
  real_input::Pump();
  std::vector<String> items;
  for (int i = 0; i < GetMenuItemCount(window); ++i) {
    char text[64] = {};
    GetMenuStringA(window, UINT(i), text, sizeof text, MF_BYPOSITION);
    items.push_back(text);
  }
  ASSERT_EQ(items.size(), 5u);  // Tile, a separator and the three children
  EXPECT_EQ(items[2], "&1 One");
  EXPECT_EQ(items[4], "&3 Three");
  // A child created without a frame and with no MDI main form cannot be.
  TMdiChildForm orphan(nullptr);
  EXPECT_THROW(orphan.HandleNeeded(), EInvalidOperation);
}

// The texts of a menu's items.
std::vector<String> MenuTexts(HMENU menu) {
  std::vector<String> texts;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[64] = {};
    GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
    texts.push_back(text);
  }
  return texts;
}

// While the focus is in a child, Ctrl+Tab or Ctrl+F6 activates another
// child and the same with Shift comes back; Ctrl+F4 closes the active child.
TEST(MdiForms, ChildKeysMoveBetweenAndCloseTheChildren) {
  Application->Initialize();
  MdiFixture f;
  int closes = 0;
  for (auto& child : f.children)
    child->OnClose = [&](TObject* sender, TCloseAction& action) {
      closes += sender == f.frame.ActiveMDIChild();
      action = caNone;
    };
  SetForegroundWindow(f.frame.Handle());
  TMdiChildForm* first = f.frame.ActiveMDIChild();
  ASSERT_NE(first, nullptr);
  SetFocus(first->Handle());
  real_input::Pump();
  real_input::Keys({{VK_CONTROL, false}, {VK_TAB, false}, {VK_TAB, true}, {VK_CONTROL, true}});
  EXPECT_TRUE(real_input::PumpUntil([&] { return f.frame.ActiveMDIChild() != first; }));
  real_input::Keys(
      {{VK_CONTROL, false}, {VK_SHIFT, false}, {VK_TAB, false}, {VK_TAB, true}, {VK_SHIFT, true}, {VK_CONTROL, true}});
  EXPECT_TRUE(real_input::PumpUntil([&] { return f.frame.ActiveMDIChild() == first; }));
  real_input::Keys({{VK_CONTROL, false}, {VK_F6, false}, {VK_F6, true}, {VK_CONTROL, true}});
  EXPECT_TRUE(real_input::PumpUntil([&] { return f.frame.ActiveMDIChild() != first; }));
  real_input::Keys(
      {{VK_CONTROL, false}, {VK_SHIFT, false}, {VK_F6, false}, {VK_F6, true}, {VK_SHIFT, true}, {VK_CONTROL, true}});
  EXPECT_TRUE(real_input::PumpUntil([&] { return f.frame.ActiveMDIChild() == first; }));
  real_input::Keys({{VK_CONTROL, false}, {VK_F4, false}, {VK_F4, true}, {VK_CONTROL, true}});
  EXPECT_TRUE(real_input::PumpUntil([&] { return closes == 1; }));
  EXPECT_EQ(f.frame.MDIChildCount(), 3);
}

// The frame's bar shows the active child's menu merged in by group: the
// child's Edit (group 1) takes the place of the frame's, its View (group
// 2) goes before the frame's Window (group 9). A child without a menu
// shows the frame's bar alone, and the Window menu keeps listing the
// children through every change of the bar.
TEST(MdiForms, TheActiveChildsMenuMergesIntoTheFrames) {
  Application->Initialize();
  MdiFixture f;
  TMainMenu frameMenu(nullptr);
  frameMenu.Items()->Add("&File")->Add("&Open");
  TMenuItem* frameEdit = frameMenu.Items()->Add("&Edit");
  frameEdit->SetGroupIndex(1);
  frameEdit->Add("Frame edit");
  TMenuItem* window = frameMenu.Items()->Add("&Window");
  window->SetGroupIndex(9);
  window->Add("&Tile");
  f.frame.SetMenu(&frameMenu);
  f.frame.SetWindowMenu(window);

  int clicks = 0;
  TMainMenu childMenu(nullptr);
  TMenuItem* childEdit = childMenu.Items()->Add("&Edit");
  childEdit->SetGroupIndex(1);
  childEdit->Add("&Child edit", [&](TObject*) { ++clicks; });
  TMenuItem* view = childMenu.Items()->Add("&View");
  view->SetGroupIndex(2);
  view->Add("&Zoom");
  f.children[0]->SetMenu(&childMenu);

  f.children[0]->BringToFront();
  real_input::Pump();
  HMENU bar = GetMenu(f.frame.Handle());
  EXPECT_EQ(MenuTexts(bar), (std::vector<String>{"&File", "&Edit", "&View", "&Window"}));
  EXPECT_EQ(MenuTexts(GetSubMenu(bar, 1)), std::vector<String>{"&Child edit"});
  EXPECT_EQ(MenuTexts(GetSubMenu(bar, 3)).size(), 5u);  // Tile, a separator and the three children

  // The merged item answers its command from the frame's bar, chosen with
  // the keyboard.
  SetForegroundWindow(f.frame.Handle());
  SetFocus(f.children[0]->Handle());
  // One input: the menu's own loop takes the Enter.
  real_input::Keys(
      {{VK_MENU, false}, {'E', false}, {'E', true}, {VK_MENU, true}, {VK_RETURN, false}, {VK_RETURN, true}});
  EXPECT_TRUE(real_input::PumpUntil([&] { return clicks == 1; }));

  f.children[1]->BringToFront();
  real_input::Pump();
  bar = GetMenu(f.frame.Handle());
  EXPECT_EQ(MenuTexts(bar), (std::vector<String>{"&File", "&Edit", "&Window"}));
  EXPECT_EQ(MenuTexts(GetSubMenu(bar, 1)), std::vector<String>{"Frame edit"});
  EXPECT_EQ(MenuTexts(GetSubMenu(bar, 2)).size(), 5u);

  // The child's menu leaves the bar when the child goes.
  f.children[0]->BringToFront();
  real_input::Pump();
  f.children[0].reset();
  real_input::Pump();
  EXPECT_EQ(MenuTexts(GetMenu(f.frame.Handle())), (std::vector<String>{"&File", "&Edit", "&Window"}));
  EXPECT_EQ(MenuTexts(GetSubMenu(GetMenu(f.frame.Handle()), 2)).size(), 4u);
}

}  // namespace
