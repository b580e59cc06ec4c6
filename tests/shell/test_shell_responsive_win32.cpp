// A node of 500 folders opened as a person opens it: a click on its
// button in a tree linked to a list and a combo box, a path typed in the
// combo box, a click on its button in the combo box's own drop-down (as in
// the setup program's folder box). Meanwhile a probe key goes to the
// program every 50 ms: the node opens, and no probe waits in the queue for
// a frozen window's time until the node's folders are completed and shown.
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
using responsive_input::NowMs;
using responsive_input::PumpFor;
using responsive_input::TKeyProbe;
using responsive_input::TreeButtonPoint;

TTreeNode* Child(TTreeNode* node, const char* name) {
  for (int i = 0; node && i < node->Count(); ++i)
    if (node->Item(i)->Text() == name) return node->Item(i);
  return nullptr;
}

constexpr int kFolders = 500;
// A window that does not answer for a second is frozen to a person. The
// target is a tenth of that, which bench/shell_views.sh measures: on a
// loaded test machine one message of the native tree (opening the node,
// selecting a node in it) takes a few hundred milliseconds by itself.
constexpr unsigned long kLongestWaitMs = 1000;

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

  // Runs act (which opens Wide in tree) with the probe going; expects the
  // node open with its folders, those with folders of their own showing a
  // button, and no probe waiting too long meanwhile nor until the tree's
  // gatherer has completed a tenth of the folders (their icons, their
  // buttons) one by one and the tree shows them: that flood of changes
  // froze the window for half a minute (all 500 take the gatherer seconds
  // more on a loaded machine, and change nothing of what is measured).
  void ExpectOpenedAnswering(TvxInnerShellTreeView* tree, const std::function<TTreeNode*()>& wide,
                             const std::function<void()>& act) {
    TKeyProbe probe;
    const double start = NowMs();
    act();
    const bool opened = PumpFor(testing_support::WaitCeilingMs(10000), [&] {
      TTreeNode* node = wide();
      return node && node->Expanded() && node->Count() == kFolders;
    });
    const double openedAfter = NowMs() - start;
    const bool completed = opened && PumpFor(testing_support::WaitCeilingMs(20000), [&] { return Completed(tree, wide(), kFolders / 10); });
    probe.Stop();
    std::printf("opened after %.0f ms, a tenth completed after %.0f ms, %d probes answered, the longest after %.0f ms\n",
                openedAfter, NowMs() - start, probe.Answered(), probe.LongestMs());
    ASSERT_TRUE(opened);
    EXPECT_TRUE(completed);
    TTreeNode* node = wide();
    EXPECT_TRUE(node->Item(0)->HasChildren()) << "F000 holds a folder";
    EXPECT_FALSE(node->Item(1)->HasChildren()) << "F001 is empty";
    EXPECT_GT(probe.Answered(), 0);
    EXPECT_LE(probe.LongestMs(), testing_support::WaitCeilingMs(kLongestWaitMs));
  }

  // At least count folders of node's are complete, and the tree shows
  // what the gatherer found.
  static bool Completed(TvxInnerShellTreeView* tree, TTreeNode* node, int count) {
    TvxShellTreeItemProducer* producer = tree->ProducerOf(node);
    if (!producer) return false;
    producer->LockRead();
    int complete = 0;
    for (int i = 0; i < producer->ItemCount(); ++i) complete += producer->Items(i)->InfoFetched();
    producer->UnlockRead();
    return complete >= count && !tree->UpdatesPending();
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

TEST_F(ShellResponsiveTest, AClickOnTheButtonOfANodeOf500FoldersOpensItAnswering) {
  TvxInnerShellTreeView* inner = tree_->InnerTreeView();
  TTreeNode* top = inner->Items()->GetFirstNode();
  ASSERT_NE(top, nullptr);
  top->Expand(false);
  Pump();
  TTreeNode* wide = Child(top, "Wide");
  ASSERT_NE(wide, nullptr);
  const TPoint button = TreeButtonPoint(inner, wide);
  ASSERT_GE(button.X, 0);
  ExpectOpenedAnswering(inner, [&] { return Child(inner->Items()->GetFirstNode(), "Wide"); },
                        [&] { MouseTo(button, true); });
}

// The node opens, then the folder is selected and the linked list and box
// follow, each a step of its own that lets input in: the box tells of the
// folder taken by Enter once.
TEST_F(ShellResponsiveTest, APathTypedInTheComboBoxOpensTheNodeAnswering) {
  TvxInnerShellTreeView* inner = tree_->InnerTreeView();
  std::vector<String> changes;
  linked_->Properties()->OnChange = [&](TObject*) { changes.push_back(linked_->Text()); };
  linked_->SetFocus();
  Pump();
  real_input::Type("wide\\f250");
  ExpectOpenedAnswering(inner, [&] { return Child(inner->Items()->GetFirstNode(), "Wide"); },
                        [&] {
                          changes.clear();
                          Key(VK_RETURN);
                        });
  ASSERT_NE(inner->Selected(), nullptr);
  EXPECT_EQ(inner->Selected()->Text(), "F250");
  const WideString f250 = ShellText(folder_ + L"\\Wide\\F250");
  EXPECT_EQ(vxPidlToPath(list_->InnerListView()->Root()->Pidl()), f250);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_NE(changes[0].find("F250"), String::npos) << changes[0];
}

TEST_F(ShellResponsiveTest, AClickInTheComboBoxsDropDownOpensTheNodeAnswering) {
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
  ExpectOpenedAnswering(popup, [&] { return Child(popup->Items()->GetFirstNode(), "Wide"); },
                        [&] { MouseTo(button, true); });
  EXPECT_TRUE(own_->PopupVisible());
}

}  // namespace

// The folder box's route in the setup program, typed ahead: a path
// through a node of 500 folders typed in a combo box rooted at the
// desktop and taken with Enter, the box's own drop-down opened with F4,
// and at once, while that node's folders still load, Right to open the
// folder typed and Down to go to its first folder. The keys are for the
// folder typed: they wait for the walk to reach it.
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
  EXPECT_TRUE(PumpUntil([&] { return own_->PopupVisible() && selected() == "Inner" && !popup->UpdatesPending(); }))
      << selected();
  PumpFor(300, [] { return false; });
  EXPECT_EQ(selected(), "Inner");
  EXPECT_NE(String(own_->Text()).find("Inner"), String::npos) << own_->Text();
}
