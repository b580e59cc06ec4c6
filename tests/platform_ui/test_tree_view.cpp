// The tree view with real input: nodes whose children are filled only when
// they open, the expansion, selection and top node kept when the window is
// made again, the subtree announced children first as it goes, and hit
// tests and custom drawing checked on the pixels the tree paints.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/RealInput.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TreeView.h"

namespace {

using real_input::Key;
using real_input::MouseTo;
using real_input::PumpUntil;

// A tree that records the drags the user begins.
class TDragRecordingTreeView : public TTreeView {
 public:
  using TTreeView::TTreeView;
  std::vector<TTreeNode*> dragged;

 protected:
  void BeginNodeDrag(TTreeNode* node, TMouseButton button) override {
    if (button == mbLeft) dragged.push_back(node);
  }
};

class TreeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    form_ = std::make_unique<TForm>(nullptr);
    form_->SetBounds(60, 60, 360, 320);
    tree_ = new TDragRecordingTreeView(form_.get());
    tree_->SetParent(form_.get());
    tree_->SetBounds(10, 10, 300, 260);
  }
  void TearDown() override { form_.reset(); }
  void ShowAndSettle() {
    form_->Show();
    SetForegroundWindow(form_->Handle());
    real_input::Pump();
  }
  // The first point of node's row, left of its text, where the tree finds
  // what is asked.
  TPoint FindInRow(TTreeNode* node, THitTests what) {
    const TRect row = node->DisplayRect(false);
    const int y = (row.Top + row.Bottom) / 2;
    for (int x = 0; x < node->DisplayRect(true).Left; ++x)
      if (tree_->GetHitTestInfoAt(x, y) & what) return {x, y};
    ADD_FAILURE() << "nothing found in the row of " << node->Text();
    return {0, y};
  }
  void ClickAt(TPoint client) { MouseTo(tree_->ClientToScreen(client), true); }

  std::unique_ptr<TForm> form_;
  TDragRecordingTreeView* tree_ = nullptr;
};

// Three folders that say they have children and have none until they open;
// each child is such a folder again. Opening by a click on the button and
// by the Right key fills only the node that opens; a new window shows the
// same nodes open, selected and scrolled, and asks nothing again.
TEST_F(TreeViewTest, ChildrenFillOnExpansionAndTheExpansionSurvivesANewWindow) {
  std::vector<String> filled;
  int expanding = 0, changes = 0;
  tree_->OnExpanding = [&](TObject*, TTreeNode* node, bool&) {
    ++expanding;
    if (node->Count() > 0) return;
    filled.push_back(node->Text());
    for (int i = 0; i < 3; ++i)
      tree_->Items()->AddChild(node, node->Text() + "." + std::to_string(i))->SetHasChildren(true);
  };
  tree_->OnChange = [&](TObject*, TTreeNode*) { ++changes; };
  for (int i = 0; i < 3; ++i) tree_->Items()->Add(nullptr, "Folder " + std::to_string(i))->SetHasChildren(true);
  ShowAndSettle();
  TTreeNode* folder1 = tree_->Items()->Item(1);
  ASSERT_EQ(tree_->Items()->Count(), 3);
  EXPECT_TRUE(filled.empty());

  ClickAt(FindInRow(folder1, htOnButton));
  ASSERT_TRUE(PumpUntil([&] { return folder1->Expanded(); }));
  EXPECT_EQ(filled, std::vector<String>{"Folder 1"});
  EXPECT_EQ(tree_->Items()->Count(), 6);
  EXPECT_EQ(tree_->Items()->Item(0)->Count(), 0);
  ASSERT_EQ(folder1->Count(), 3);
  TTreeNode* child = folder1->Item(1);
  EXPECT_EQ(child->Parent(), folder1);
  EXPECT_EQ(child->Level(), 1);
  EXPECT_EQ(child->AbsoluteIndex(), 3);
  EXPECT_EQ(tree_->Items()->Item(3), child);

  // A click on the text selects; Right opens the selected node.
  const TRect label = child->DisplayRect(true);
  ClickAt({(label.Left + label.Right) / 2, (label.Top + label.Bottom) / 2});
  ASSERT_TRUE(PumpUntil([&] { return tree_->Selected() == child; }));
  Key(VK_RIGHT);
  ASSERT_TRUE(PumpUntil([&] { return child->Expanded(); }));
  EXPECT_EQ(filled, (std::vector<String>{"Folder 1", "Folder 1.1"}));
  EXPECT_EQ(tree_->Items()->Count(), 9);

  // Closing and opening again fills nothing more; closing took the
  // selection up to the node closed.
  folder1->Collapse(false);
  EXPECT_EQ(tree_->Selected(), folder1);
  folder1->Expand(false);
  EXPECT_TRUE(child->Expanded());
  EXPECT_EQ(filled.size(), 2u);
  TTreeNode* grandchild = child->Item(2);
  grandchild->SetSelected(true);

  const HWND before = tree_->Handle();
  const int expandingBefore = expanding, changesBefore = changes;
  tree_->SetTopItem(folder1);
  TTreeNode* top = tree_->TopItem();
  tree_->SetShowLines(false);
  ASSERT_NE(tree_->Handle(), before);
  EXPECT_FALSE(tree_->ShowLines());
  EXPECT_EQ(tree_->Items()->Count(), 9);
  EXPECT_EQ(SendMessageA(tree_->Handle(), TVM_GETCOUNT, 0, 0), 9);
  EXPECT_TRUE(folder1->Expanded());
  EXPECT_TRUE(child->Expanded());
  EXPECT_FALSE(tree_->Items()->Item(0)->Expanded());
  EXPECT_EQ(tree_->Selected(), grandchild);
  EXPECT_EQ(tree_->TopItem(), top);
  EXPECT_EQ(expanding, expandingBefore);
  EXPECT_EQ(changes, changesBefore);
  // The grandchildren are shown, so their parents are open in the window.
  EXPECT_FALSE(grandchild->DisplayRect(false).IsEmpty());
}

// Deleting a node tells the view of each node of its subtree, children
// first, while the nodes are whole; the counts of the view and the window
// follow, and a view without saved nodes refills after a new window.
TEST_F(TreeViewTest, DeletionAnnouncesTheSubtreeChildrenFirst) {
  TTreeNode* a = tree_->Items()->Add(nullptr, "a");
  TTreeNode* b = tree_->Items()->AddChild(a, "b");
  tree_->Items()->AddChild(b, "c");
  tree_->Items()->AddChild(a, "d");
  tree_->Items()->Add(nullptr, "e");
  ShowAndSettle();
  std::vector<String> deleted;
  tree_->OnDeletion = [&](TObject*, TTreeNode* node) {
    deleted.push_back(node->Text() + (node->Parent() ? "<" + node->Parent()->Text() : ""));
  };
  a->Delete();
  EXPECT_EQ(deleted, (std::vector<String>{"d<a", "c<b", "b<a", "a"}));
  EXPECT_EQ(tree_->Items()->Count(), 1);
  EXPECT_EQ(SendMessageA(tree_->Handle(), TVM_GETCOUNT, 0, 0), 1);
  TTreeNode* e = tree_->Items()->GetFirstNode();
  EXPECT_EQ(e->Text(), "e");

  tree_->Items()->AddChild(tree_->Items()->AddChild(e, "f"), "g");
  tree_->Items()->AddChild(e, "h");
  deleted.clear();
  e->DeleteChildren();
  EXPECT_EQ(deleted, (std::vector<String>{"h<e", "g<f", "f<e"}));
  EXPECT_EQ(e->Count(), 0);
  EXPECT_EQ(tree_->Items()->Count(), 1);
  EXPECT_EQ(SendMessageA(tree_->Handle(), TVM_GETCOUNT, 0, 0), 1);

  deleted.clear();
  tree_->SetSaveNodesOnRecreate(false);
  tree_->SetShowRoot(false);
  EXPECT_EQ(deleted, std::vector<String>{"e"});
  EXPECT_EQ(tree_->Items()->Count(), 0);
}

HIMAGELIST SolidImages(TColor color) {
  TBitmap picture;
  picture.SetSize(16, 16);
  picture.Canvas()->Brush()->SetColor(color);
  picture.Canvas()->FillRect(TRect(0, 0, 16, 16));
  picture.Dormant();
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24, 1, 1);
  ImageList_Add(images, picture.Handle(), nullptr);
  return images;
}

// Custom drawing changes one node's colours and draws another itself; the
// pixels of the painted tree show both, and the image of each node. The hit
// tests answer for the image, the text, the row right of it and the space
// below the nodes; a press and move begins a drag, and a right press
// selects when asked to.
TEST_F(TreeViewTest, HitTestsAndCustomDrawingOnThePaintedPixels) {
  constexpr TColor kRed = RGBColor(200, 0, 0), kGreen = RGBColor(0, 160, 0), kBlue = RGBColor(0, 0, 230);
  HIMAGELIST images = SolidImages(kBlue);
  tree_->SetImages(images);
  TTreeNode* nodes[3];
  int data[3] = {10, 11, 12};
  for (int i = 0; i < 3; ++i) {
    nodes[i] = tree_->Items()->AddObject(nullptr, "node " + std::to_string(i), &data[i]);
    nodes[i]->SetImageIndex(0);
    nodes[i]->SetSelectedIndex(0);
  }
  tree_->OnCustomDrawItem = [&](TCustomTreeView* sender, TTreeNode* node, TCustomDrawState, bool& defaultDraw) {
    if (*static_cast<int*>(node->Data()) == 11) {
      sender->Canvas()->Brush()->SetColor(kRed);
      sender->Canvas()->Font()->SetColor(clWhite);
    } else if (*static_cast<int*>(node->Data()) == 12) {
      sender->Canvas()->Brush()->SetColor(kGreen);
      sender->Canvas()->FillRect(node->DisplayRect(false));
      defaultDraw = false;
    }
  };
  ShowAndSettle();
  TBitmap shot;
  shot.SetSize(tree_->ClientWidth(), tree_->ClientHeight());
  tree_->PaintTo(shot.Canvas()->Handle(), 0, 0);
  auto pixel = [&](TPoint p) { return shot.Canvas()->Pixel(p.X, p.Y); };

  const TRect text0 = nodes[0]->DisplayRect(true), text1 = nodes[1]->DisplayRect(true);
  const TRect row2 = nodes[2]->DisplayRect(false);
  const int mid0 = (text0.Top + text0.Bottom) / 2, mid1 = (text1.Top + text1.Bottom) / 2;
  EXPECT_EQ(pixel({text1.Left + 1, text1.Top + 1}), kRed);
  EXPECT_NE(pixel({text0.Left + 1, text0.Top + 1}), kRed);
  EXPECT_EQ(pixel({row2.Right - 2, (row2.Top + row2.Bottom) / 2}), kGreen);
  // White text on the red ground: some pixel of the text is white.
  bool white = false;
  for (int x = text1.Left; x < text1.Right && !white; ++x)
    for (int y = text1.Top; y < text1.Bottom && !white; ++y) white = pixel({x, y}) == clWhite;
  EXPECT_TRUE(white);

  const TPoint icon = FindInRow(nodes[0], htOnIcon);
  EXPECT_EQ(pixel({icon.X + 3, mid0}), kBlue);
  EXPECT_EQ(tree_->GetNodeAt(icon.X + 3, mid0), nodes[0]);

  struct Case {
    TPoint At;
    TTreeNode* Node;
    THitTests Has;
  };
  const Case cases[] = {
      {{(text1.Left + text1.Right) / 2, mid1}, nodes[1], htOnItem | htOnLabel},
      {{text1.Right + 5, mid1}, nodes[1], htOnRight},
      {{text1.Left + 2, row2.Bottom + 30}, nullptr, htNowhere},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tree_->GetNodeAt(c.At.X, c.At.Y), c.Node) << c.At.X << "," << c.At.Y;
    EXPECT_EQ(tree_->GetHitTestInfoAt(c.At.X, c.At.Y) & c.Has, c.Has) << c.At.X << "," << c.At.Y;
  }

  // The whole tree drawn by the program: nothing of the tree's own shows.
  tree_->OnCustomDraw = [&](TCustomTreeView* sender, const TRect& r, bool& defaultDraw) {
    sender->Canvas()->Brush()->SetColor(kGreen);
    sender->Canvas()->FillRect(r);
    defaultDraw = false;
  };
  tree_->PaintTo(shot.Canvas()->Handle(), 0, 0);
  EXPECT_EQ(pixel({text1.Left + 1, text1.Top + 1}), kGreen);
  EXPECT_EQ(pixel({icon.X + 3, mid0}), kGreen);
  tree_->OnCustomDraw = nullptr;

  // Pressing on a node and moving away begins a drag of that node.
  MouseTo(tree_->ClientToScreen({text0.Left + 3, mid0}), false);
  real_input::Pump();
  INPUT drag[3]{};
  for (INPUT& in : drag) in.type = INPUT_MOUSE;
  drag[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  drag[1].mi.dwFlags = MOUSEEVENTF_MOVE;
  drag[1].mi.dx = 40;
  drag[1].mi.dy = 60;
  drag[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(3, drag, sizeof(INPUT));
  ASSERT_TRUE(PumpUntil([&] { return !tree_->dragged.empty(); }));
  EXPECT_EQ(tree_->dragged, std::vector<TTreeNode*>{nodes[0]});

  // A right press selects the node under it; with a delay, the change is
  // reported once the delay is over (its timer fired here).
  std::vector<TTreeNode*> changes;
  tree_->OnChange = [&](TObject*, TTreeNode* node) { changes.push_back(node); };
  tree_->SetRightClickSelect(true);
  tree_->SetChangeDelay(60000);
  const TPoint at = tree_->ClientToScreen({(text1.Left + text1.Right) / 2, mid1});
  MouseTo(at, false);
  INPUT press[2]{};
  press[0].type = press[1].type = INPUT_MOUSE;
  press[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
  press[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
  SendInput(2, press, sizeof(INPUT));
  ASSERT_TRUE(PumpUntil([&] { return tree_->Selected() == nodes[1]; }));
  EXPECT_TRUE(changes.empty());
  SendMessageA(tree_->Handle(), WM_TIMER, TCustomTreeView::ChangeTimer, 0);
  EXPECT_EQ(changes, std::vector<TTreeNode*>{nodes[1]});

  tree_->SetImages(nullptr);
  ImageList_Destroy(images);
}

// The state images are a list component: the window shows the list's
// native list, follows it when a new size makes the list another one, and
// is left without state images when the list goes (a new window too).
TEST_F(TreeViewTest, TheStateImagesFollowTheirListAndGoWithIt) {
  auto stateList = [this] {
    return HIMAGELIST(SendMessageA(tree_->Handle(), TVM_GETIMAGELIST, TVSIL_STATE, 0));
  };
  auto* states = new TImageList(form_.get());
  tree_->SetStateImages(states);
  tree_->HandleNeeded();
  EXPECT_EQ(stateList(), states->Handle());
  states->SetSize(12, 12);
  ASSERT_NE(states->Handle(), nullptr);
  EXPECT_EQ(stateList(), states->Handle());
  delete states;
  EXPECT_EQ(tree_->StateImages(), nullptr);
  EXPECT_EQ(stateList(), nullptr);
  tree_->SetShowLines(false);
  EXPECT_EQ(stateList(), nullptr);
}

}  // namespace
