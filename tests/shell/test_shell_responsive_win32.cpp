// A node of 500 folders opened as a person opens it: a click on its
// button in a tree linked to a list and a combo box, a path typed in the
// combo box, a click on its button in the combo box's own drop-down (as in
// the setup program's folder box). The node opens with every folder, each
// complete (its icon, its button), and the linked controls follow.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "editors/vxEditorsModules.h"
#include "foundation/vxModules.h"
#include "platform/ui/Forms.h"
#include "shell/vxShellComboBox.h"
#include "shell/vxShellControls.h"
#include "support/RealInput.h"
#include "support/ResponsiveInput.h"

namespace {

using real_input::Key;
using real_input::MouseTo;
using real_input::Pump;
using real_input::PumpUntil;
using real_input::TypeCharacters;
using responsive_input::PumpFor;
using responsive_input::TreeButtonPoint;

TTreeNode* Child(TTreeNode* node, const char* name) {
  for (int i = 0; node && i < node->Count(); ++i)
    if (node->Item(i)->Text() == name) return node->Item(i);
  return nullptr;
}

constexpr int kFolders = 500;

// Responsive\ holds Wide\ (F000\ to F499\, F000\ holding a folder) and
// Small\. A tree (folders only) linked to a report-style list and to a
// combo box, and a combo box of its own with the same root.
class ShellResponsiveTest : public testing::Test {
 protected:
  // The folders are made once for the suite: Wine takes seconds for them.
  static void SetUpTestSuite() {
    const std::wstring folder = Folder();
    for (const wchar_t* name : {L"", L"\\Wide", L"\\Small"}) CreateDirectoryW((folder + name).c_str(), nullptr);
    for (int i = 0; i < kFolders; ++i) {
      wchar_t name[32];
      wsprintfW(name, L"\\Wide\\F%03d", i);
      CreateDirectoryW((folder + name).c_str(), nullptr);
    }
    CreateDirectoryW((folder + L"\\Wide\\F000\\Inner").c_str(), nullptr);
  }
  static void TearDownTestSuite() { RemoveTree(Folder()); }
  static std::wstring Folder() { return Tree().Path(L"Responsive"); }

  void SetUp() override {
    Application->Initialize();
    folder_ = Folder();
    TLinkedShellViews views = MakeLinkedShellViews(folder_, 40, 220, 440, 400);
    form_ = std::move(views.Form);
    tree_ = views.Tree;
    list_ = views.List;
    linked_ = AddCombo(8);
    linked_->SetShellTreeView(tree_);
    own_ = AddCombo(360);
    form_->Show();
    SetForegroundWindow(form_->Handle());
    Pump();
  }
  void TearDown() override { form_.reset(); }
  TvxShellComboBox* AddCombo(int left) {
    auto* combo = new TvxShellComboBox(form_.get());
    combo->SetParent(form_.get());
    combo->SetBounds(left, 8, 300, 22);
    combo->Properties()->Root()->SetBrowseFolder(bfCustomPath);
    combo->Properties()->Root()->SetCustomPath(ShellText(folder_));
    combo->Properties()->SetPopupHeight(300);
    return combo;
  }

  // Runs act, which opens Wide in tree: the node opens with all its
  // folders, those with folders of their own showing a button (and those
  // the shell says hold some), each with its icon.
  void ExpectOpened(TvxInnerShellTreeView* tree, const std::function<TTreeNode*()>& wide,
                    const std::function<void()>& act) {
    act();
    ASSERT_TRUE(PumpFor(testing_support::WaitCeilingMs(20000), [&] {
      TTreeNode* node = wide();
      return node && node->Expanded() && node->Count() == kFolders;
    }));
    TTreeNode* node = wide();
    EXPECT_TRUE(node->Item(0)->HasChildren()) << "F000 holds a folder";
    EXPECT_EQ(node->Item(1)->HasChildren(), ShellSaysHoldsFolders(folder_ + L"\\Wide\\F001"))
        << "F001 holds nothing";
    TvxShellTreeItemProducer* producer = tree->ProducerOf(node);
    producer->LockRead();
    int complete = 0;
    for (int i = 0; i < producer->ItemCount(); ++i) complete += producer->Items(i)->InfoFetched();
    producer->UnlockRead();
    EXPECT_EQ(complete, kFolders);
    EXPECT_GE(node->Item(kFolders - 1)->ImageIndex(), 0);
  }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  std::wstring folder_;
  std::unique_ptr<TForm> form_;
  TvxShellTreeView* tree_ = nullptr;
  TvxCustomShellListView* list_ = nullptr;
  TvxShellComboBox* linked_ = nullptr;
  TvxShellComboBox* own_ = nullptr;
};

// Linked before any window was made, the list and the combo box show the
// tree's root from the start, not the desktop they would start with.
TEST_F(ShellResponsiveTest, TheLinkedControlsStartAtTheTreesRoot) {
  EXPECT_EQ(vxPidlToPath(list_->InnerListView()->Root()->Pidl()), ShellText(folder_));
  EXPECT_NE(String(linked_->Text()).find("Responsive"), String::npos) << linked_->Text();
}

TEST_F(ShellResponsiveTest, AClickOnTheButtonOfANodeOf500FoldersOpensIt) {
  TvxInnerShellTreeView* inner = tree_->InnerTreeView();
  TTreeNode* top = inner->Items()->GetFirstNode();
  ASSERT_NE(top, nullptr);
  top->Expand(false);
  Pump();
  TTreeNode* wide = Child(top, "Wide");
  ASSERT_NE(wide, nullptr);
  const TPoint button = TreeButtonPoint(inner, wide);
  ASSERT_GE(button.X, 0);
  ExpectOpened(inner, [&] { return Child(inner->Items()->GetFirstNode(), "Wide"); },
               [&] { MouseTo(button, true); });
}

// The node opens and the folder is selected: the box tells of the folder
// taken by Enter once.
TEST_F(ShellResponsiveTest, APathTypedInTheComboBoxOpensTheNode) {
  TvxInnerShellTreeView* inner = tree_->InnerTreeView();
  std::vector<String> changes;
  linked_->Properties()->OnChange = [&](TObject*) { changes.push_back(linked_->Text()); };
  linked_->SetFocus();
  Pump();
  real_input::Type("wide\\f250");
  ExpectOpened(inner, [&] { return Child(inner->Items()->GetFirstNode(), "Wide"); },
               [&] {
                 changes.clear();
                 Key(VK_RETURN);
               });
  ASSERT_NE(inner->Selected(), nullptr);
  EXPECT_EQ(inner->Selected()->Text(), "F250");
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_NE(changes[0].find("F250"), String::npos) << changes[0];
}

TEST_F(ShellResponsiveTest, AClickInTheComboBoxsDropDownOpensTheNode) {
  own_->SetFocus();
  Pump();
  Key(VK_F4);
  TvxInnerShellTreeView* popup = own_->PopupTree()->InnerTreeView();
  ASSERT_TRUE(PumpUntil([&] {
    TTreeNode* top = popup->Items()->GetFirstNode();
    return own_->PopupVisible() && top && top->Expanded() && Child(top, "Wide");
  }));
  TTreeNode* wide = Child(popup->Items()->GetFirstNode(), "Wide");
  popup->Update();
  const TPoint button = TreeButtonPoint(popup, wide);
  ASSERT_GE(button.X, 0);
  ExpectOpened(popup, [&] { return Child(popup->Items()->GetFirstNode(), "Wide"); },
               [&] { MouseTo(button, true); });
  EXPECT_TRUE(own_->PopupVisible());
}

}  // namespace

// The folder box's route in the setup program, typed ahead: a path
// through a node of 500 folders typed in a combo box rooted at the
// desktop and taken with Enter, the box's own drop-down opened with F4,
// and at once, while that node's folders still load, Right to open the
// folder typed and Down to go to its first folder. The keys are for the
// folder typed: the walk reaches it before they come.
TEST_F(ShellResponsiveTest, KeysTypedAheadOfAWalkThroughABigFolderGoToTheFolderTyped) {
  own_->Properties()->Root()->SetBrowseFolder(bfDesktop);
  own_->SetFocus();
  Pump();
  const WideString f000 = ShellText(folder_ + L"\\Wide\\F000");
  TypeCharacters(f000);
  ASSERT_TRUE(PumpUntil([&] { return own_->Text() == String(f000.begin(), f000.end()); })) << own_->Text();
  Key(VK_RETURN);
  Key(VK_F4);
  Key(VK_RIGHT);
  Key(VK_DOWN);
  TvxInnerShellTreeView* popup = own_->PopupTree()->InnerTreeView();
  const auto selected = [&] { return popup->Selected() ? popup->Selected()->Text() : String("(none)"); };
  EXPECT_TRUE(PumpUntil([&] { return own_->PopupVisible() && selected() == "Inner"; }))
      << selected();
  PumpFor(300, [] { return false; });
  EXPECT_EQ(selected(), "Inner");
  EXPECT_NE(String(own_->Text()).find("Inner"), String::npos) << own_->Text();
}
