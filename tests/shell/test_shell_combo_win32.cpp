// The shell combo box on a shown form: the forms its value takes, the text
// it shows, its drop-down tree closed by keys and by the mouse with the
// right reason, the lookup over the tree's visible nodes, its links with a
// shell tree view, and a root that names no folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ShellFixture.h"
#include "editors/vxEditorsModules.h"
#include "editors/vxPopupEdit.h"
#include "support/RealInput.h"
#include "foundation/vxModules.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "shell/vxShellComboBox.h"

namespace {

using real_input::Key;
using real_input::MouseTo;
using real_input::Pump;
using real_input::PumpUntil;

// <tree>\Root\ (A\, B\) and <tree>\RootBeside\, the root Root.
class ShellComboTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = Tree().Root() + L"\\combo";
    for (const wchar_t* name : {L"", L"\\Root", L"\\Root\\A", L"\\Root\\B", L"\\RootBeside"})
      CreateDirectoryW((folder_ + name).c_str(), nullptr);
    form_ = std::make_unique<TForm>(nullptr);
    form_->SetBounds(20, 20, 420, 300);
    combo_ = new TvxShellComboBox(form_.get());
    combo_->SetParent(form_.get());
    combo_->SetBounds(8, 8, 300, 22);
    combo_->Properties()->Root()->SetBrowseFolder(bfCustomPath);
    combo_->Properties()->Root()->SetCustomPath(ShellText(folder_ + L"\\Root"));
    combo_->Properties()->SetPopupMinHeight(60);
    combo_->Properties()->SetPopupHeight(180);
    other_ = new TvxTextEdit(form_.get());
    other_->SetParent(form_.get());
    other_->SetBounds(8, 240, 100, 22);
    form_->Show();
    SetForegroundWindow(form_->Handle());
    other_->SetFocus();
    Pump();
  }
  void TearDown() override {
    form_.reset();
    RemoveTree(folder_);
  }
  String Path(const wchar_t* name) const { return Ansi(folder_ + name); }
  String Value() const { return VarToStr(combo_->GetEditValue()); }
  TvxInnerShellTreeView* PopupTree() const { return combo_->PopupTree()->InnerTreeView(); }
  void Open() {
    combo_->SetFocus();
    Pump();
    Key(VK_F4);
    ASSERT_TRUE(PumpUntil([&] { return combo_->PopupVisible() && PopupTree()->Selected(); }));
  }
  bool Closed() {
    return PumpUntil([&] { return !combo_->PopupVisible(); });
  }
  // Clicks a node of the drop-down's tree in the middle of its label.
  void ClickNode(TTreeNode* node) {
    const TRect label = node->DisplayRect(true);
    MouseTo(PopupTree()->ClientToScreen(TPoint((label.Left + label.Right) / 2, (label.Top + label.Bottom) / 2)), true);
  }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  std::wstring folder_;
  std::unique_ptr<TForm> form_;
  TvxShellComboBox* combo_ = nullptr;
  TvxTextEdit* other_ = nullptr;
};

// Types text key by key, Shift held for the characters that need it.
void TypeKeys(const String& text) {
  for (char c : text) {
    const SHORT scan = VkKeyScanA(c);
    const auto vk = uint16_t(scan & 0xFF);
    if (scan & 0x100)
      real_input::Keys({{VK_SHIFT, false}, {vk, false}, {vk, true}, {VK_SHIFT, true}});
    else
      Key(vk);
  }
  Pump();
}

// Text written to the control is resolved at once: the stored form and
// the shown text, unfocused, with the full path and without it.
TEST_F(ShellComboTest, TheValueTakesTheFormOfWhereTheFolderLies) {
  struct Case {
    const char* What;
    String Text;
    bool Relative;
    TvxShellComboBoxShowFullPath Full;
    String Value, Shown;
    bool Icon;
  };
  const String root = Path(L"\\Root"), beside = Path(L"\\RootBeside"), gone = root + "\\Gone";
  const Case cases[] = {
      {"the root", root, true, sfpNotFocused, "", root, true},
      {"below the root", root + "\\A", true, sfpNotFocused, "A", root + "\\A", true},
      {"below the root, by its name", root + "\\A", true, sfpNever, "A", "A", true},
      {"below the root, stored whole", root + "\\B", false, sfpAlways, root + "\\B", root + "\\B", true},
      {"a name below the root", "b", true, sfpNever, "B", "B", true},
      {"the empty text: the root", "", true, sfpNever, "", "Root", true},
      // Outside the root, or nowhere: kept as typed, without icon.
      {"beside the root", beside, true, sfpNotFocused, beside, beside, false},
      {"missing", gone, true, sfpNotFocused, gone, gone, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    combo_->Properties()->SetStoreRelativePath(c.Relative);
    combo_->Properties()->SetShowFullPath(c.Full);
    combo_->SetText(c.Text);
    EXPECT_EQ(Value(), c.Value);
    EXPECT_EQ(combo_->Text(), c.Shown);
    EXPECT_EQ(combo_->ShellIconIndex() != -1, c.Icon);
    // The text the layout measures is the one the value names.
    EXPECT_EQ(combo_->CreateViewData()->EditValueToDisplayText(combo_->GetEditValue()),
              combo_->Properties()->GetValueDisplayText(combo_->GetEditValue(), false));
  }
  // The same value under another root names the folder there.
  CreateDirectoryW((folder_ + L"\\RootBeside\\A").c_str(), nullptr);
  combo_->Properties()->SetStoreRelativePath(true);
  combo_->Properties()->SetShowFullPath(sfpAlways);
  combo_->SetText(root + "\\A");
  ASSERT_EQ(Value(), "A");
  combo_->Properties()->Root()->SetCustomPath(ShellText(folder_ + L"\\RootBeside"));
  EXPECT_EQ(Value(), "A");
  EXPECT_EQ(combo_->CreateViewData()->EditValueToDisplayText(combo_->GetEditValue()), beside + "\\A");
}

// The windows of this thread shown now.
std::vector<HWND> ShownWindows() {
  std::vector<HWND> shown;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM found) {
        if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
        return TRUE;
      },
      LPARAM(&shown));
  return shown;
}

// A path that names no folder, taken with Enter, is kept and shown as
// typed, without an icon, and nothing else is shown: no error, no window
// of any kind beside the form.
TEST_F(ShellComboTest, APathNamingNoFolderIsKeptAndShownUnchanged) {
  // Put on the clipboard (as from another program), pasted over the text
  // and taken, with keys.
  auto pasteAndEnter = [](const String& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
    real_input::SelectLine();
    real_input::Chord(VK_CONTROL, 'V');
    Key(VK_RETURN);
    Pump();
  };
  const String cases[] = {Path(L"\\Root\\A\\") + String(300, 'x'), Path(L"\\Root\\a<b"), "\\\\nowhere\\share",
                          Path(L"\\Root\\Nowhere")};
  combo_->Properties()->SetStoreRelativePath(false);
  combo_->SetFocus();
  Pump();
  const std::vector<HWND> before = ShownWindows();
  for (const String& text : cases) {
    SCOPED_TRACE(text);
    pasteAndEnter(text);
    EXPECT_EQ(combo_->Text(), text);
    EXPECT_EQ(Value(), text);
    EXPECT_EQ(combo_->ShellIconIndex(), -1);
    EXPECT_TRUE(combo_->Focused() || combo_->IsFocusedWithInner());
    EXPECT_EQ(ShownWindows(), before);
  }
}

// The drop-down's tree takes the box's input method settings, and its
// options take the box's tree and view options.
TEST_F(ShellComboTest, TheDropDownsTreeTakesTheBoxsSettings) {
  TvxShellComboBoxProperties* p = combo_->Properties();
  p->SetImeMode(imClose);
  p->SetImeName("Latin");
  p->SetViewOptions(scvoShowFiles | scvoShowHidden);
  p->SetTreeViewOptions(vxDefaultPopupTreeOptions & ~tvoContextMenus);
  TvxPopupShellTreeView* tree = combo_->PopupTree();
  EXPECT_EQ(tree->ImeMode(), imClose);
  EXPECT_EQ(tree->ImeName(), "Latin");
  EXPECT_TRUE(tree->Options()->ShowNonFolders());
  EXPECT_TRUE(tree->Options()->ShowHidden());
  EXPECT_FALSE(tree->Options()->ContextMenus());
}

// A drop-down tree of its own class, which hears how its drop-down closes.
class TTellingPopupTree : public TvxPopupShellTreeView {
 public:
  using TvxPopupShellTreeView::TvxPopupShellTreeView;
  const char* ClassName() const override { return "TTellingPopupTree"; }
  void ClosePopup(TvxPopupCloseReason reason) override {
    Reasons.push_back(reason);
    TvxPopupShellTreeView::ClosePopup(reason);
  }
  std::vector<TvxPopupCloseReason> Reasons;
};

class TTellingShellComboBox : public TvxShellComboBox {
 public:
  using TvxShellComboBox::TvxShellComboBox;
  TClass GetPopupTreeClass() override {
    static const TClassInfo info("TTellingPopupTree", TvxPopupShellTreeViewClass(), {},
                                 [](TComponent* owner) -> TComponent* { return new TTellingPopupTree(owner); });
    return &info;
  }
};

// A box of a class that names its own drop-down tree's class drops that
// tree down, with the box's settings; the tree's own closing runs.
TEST_F(ShellComboTest, ABoxThatNamesItsTreesClassDropsThatTreeDown) {
  delete combo_;
  combo_ = new TTellingShellComboBox(form_.get());
  combo_->SetParent(form_.get());
  combo_->SetBounds(8, 8, 300, 22);
  combo_->Properties()->Root()->SetBrowseFolder(bfCustomPath);
  combo_->Properties()->Root()->SetCustomPath(ShellText(folder_ + L"\\Root"));
  combo_->Properties()->SetTreeViewOptions(vxDefaultPopupTreeOptions & ~tvoShowLines);
  combo_->SetText(Path(L"\\Root\\A"));
  auto* tree = dynamic_cast<TTellingPopupTree*>(combo_->PopupTree());
  ASSERT_NE(tree, nullptr) << "the drop-down's tree is a " << combo_->PopupTree()->ClassName();
  EXPECT_FALSE(tree->ShowLines());
  Open();
  EXPECT_EQ(combo_->Properties()->PopupControl(), tree);
  EXPECT_EQ(PopupTree()->Selected()->Text(), "A");
  Key(VK_ESCAPE);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(tree->Reasons, std::vector<TvxPopupCloseReason>{pcrCancel});
}

// A folder applied as none shows the text given and stores the text the
// box showed until then, without icon.
TEST_F(ShellComboTest, NoFolderAppliedStoresTheTextShownBefore) {
  combo_->SetText(Path(L"\\Root\\Nowhere"));
  combo_->ApplyFolder(nullptr, "elsewhere");
  EXPECT_EQ(Value(), Path(L"\\Root\\Nowhere"));
  EXPECT_EQ(combo_->Text(), "elsewhere");
  EXPECT_EQ(combo_->ShellIconIndex(), -1);
}

// The closed box shows its folder's name and icon without its tree, which
// fills from the shell when the drop-down first opens.
TEST_F(ShellComboTest, TheTreeFillsWhenTheDropDownFirstOpens) {
  combo_->SetText(Path(L"\\Root\\A"));
  EXPECT_EQ(combo_->Text(), "A");
  EXPECT_NE(combo_->ShellIconIndex(), -1);
  EXPECT_FALSE(PopupTree()->HandleAllocated());
  EXPECT_EQ(PopupTree()->Items()->GetFirstNode(), nullptr);
  Open();
  EXPECT_EQ(PopupTree()->Selected()->Text(), "A");
}

// The drop-down's tree fills it each time it opens.
TEST_F(ShellComboTest, TheDropDownsTreeFillsIt) {
  combo_->SetText(Path(L"\\Root\\A"));
  for (int i = 0; i < 2; ++i) {
    Open();
    RECT tree{};
    GetWindowRect(combo_->PopupTree()->Handle(), &tree);
    MapWindowPoints(nullptr, combo_->PopupWindow()->Handle(), reinterpret_cast<POINT*>(&tree), 2);
    const TRect area = combo_->PopupWindow()->ViewInfo()->ClientRect;
    EXPECT_EQ(TRect(tree.left, tree.top, tree.right, tree.bottom), area);
    Key(VK_ESCAPE);
    ASSERT_TRUE(Closed());
  }
}

// While its shown popup's window is disabled (a dialog of the shell over
// it), a click or a character in the text opens no popup; otherwise they
// may.
TEST_F(ShellComboTest, TheTextOpensNoPopupWhileTheShownOneIsDisabled) {
  EXPECT_TRUE(combo_->CanTextEditOpenPopup());
  Open();
  EXPECT_TRUE(combo_->CanTextEditOpenPopup());
  EnableWindow(combo_->PopupWindow()->Handle(), FALSE);
  EXPECT_FALSE(combo_->CanTextEditOpenPopup());
  EnableWindow(combo_->PopupWindow()->Handle(), TRUE);
  EXPECT_TRUE(combo_->CanTextEditOpenPopup());
  Key(VK_ESCAPE);
  ASSERT_TRUE(Closed());
  EXPECT_TRUE(combo_->CanTextEditOpenPopup());
}

// From the desktop, an item without a file-system path is stored as a
// name path of its display names and shown by its name.
TEST_F(ShellComboTest, AFolderWithoutAPathIsStoredAsANamePath) {
  combo_->Properties()->Root()->SetBrowseFolder(bfDesktop);
  PItemIDList computer = nullptr;
  ASSERT_TRUE(SUCCEEDED(vxShellGetFolderLocation(nullptr, CSIDL_DRIVES, computer)));
  const String name = vxShellPidlToDisplayText(computer, false);
  combo_->ApplyFolder(computer, String());
  EXPECT_EQ(Value(), String(vxRootNamePathPrefix) + "\\" + name);
  EXPECT_EQ(combo_->Text(), name);
  vxPidlFree(computer);
  // The stored name path leads back to the same folder.
  combo_->SetText(Value());
  EXPECT_EQ(combo_->Text(), name);
  EXPECT_NE(combo_->ShellIconIndex(), -1);
}

// A custom root that names no folder any more (read so from a form, or
// removed since) falls back to the desktop: the box still shows, opens and
// chooses.
TEST_F(ShellComboTest, ARootThatIsGoneFallsBackToTheDesktop) {
  const std::wstring gone = folder_ + L"\\Gone";
  CreateDirectoryW(gone.c_str(), nullptr);
  combo_->Properties()->Root()->SetCustomPath(ShellText(gone));
  RemoveDirectoryW(gone.c_str());
  combo_->Properties()->Root()->CheckRoot();
  combo_->SetText(Path(L"\\Root\\A"));
  EXPECT_EQ(Value(), Path(L"\\Root\\A"));
  EXPECT_NE(combo_->ShellIconIndex(), -1);
  Open();
  EXPECT_EQ(vxPidlItemCount(combo_->PopupTree()->Root()->Pidl()), 0);
  EXPECT_EQ(PopupTree()->Selected()->Text(), "A");
  Key(VK_DOWN);
  ASSERT_TRUE(PumpUntil([&] { return combo_->Text() == "B"; }));
  Key(VK_RETURN);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(Value(), Path(L"\\Root\\B"));
}

// The box's own part of making its popup window runs however the box is
// made (by new with an owner, on the stack, in place): showing the popup
// returns at once. A plain popup editor's window keeps its modal loop.
TEST_F(ShellComboTest, ThePopupWindowRunsNoModalLoopHoweverTheBoxIsMade) {
  TvxShellComboBox stacked(nullptr);
  TvxShellComboBox inplace(nullptr, true);
  const std::pair<const char*, TvxCustomShellComboBox*> boxes[] = {
      {"by new", combo_}, {"on the stack", &stacked}, {"in place", &inplace}};
  for (auto [name, box] : boxes) {
    ASSERT_NE(box->PopupWindow(), nullptr) << name;
    EXPECT_FALSE(box->PopupWindow()->RunsModalLoop()) << name;
  }
  TvxPopupEdit plain(nullptr);
  EXPECT_TRUE(plain.PopupWindow()->RunsModalLoop());
}

// Keys in the drop-down close it with their reason: Escape, F4, Enter,
// Alt+Up and Alt+Down; Shift+Enter does not close it.
TEST_F(ShellComboTest, KeysInTheTreeCloseWithTheirReason) {
  combo_->SetText(Path(L"\\Root\\A"));
  int closedWith = -1;
  combo_->Properties()->OnPopupClosed = [&](TObject*, int reason) { closedWith = reason; };
  Open();
  real_input::Chord(VK_SHIFT, VK_RETURN);
  Pump();
  EXPECT_TRUE(combo_->PopupVisible()) << "Shift+Enter closed the drop-down";

  const std::pair<uint16_t, int> keys[] = {{VK_ESCAPE, pcrCancel}, {VK_F4, pcrToggle}, {VK_RETURN, pcrAccept}};
  for (auto [key, reason] : keys) {
    SCOPED_TRACE(reason);
    if (!combo_->PopupVisible()) Open();
    Key(key);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(closedWith, reason);
  }
  for (uint16_t arrow : {VK_UP, VK_DOWN}) {
    Open();
    real_input::Keys({{VK_MENU, false}, {arrow, false}, {arrow, true}, {VK_MENU, true}});
    EXPECT_TRUE(Closed());
    EXPECT_EQ(closedWith, pcrToggle);
  }
}

// A release on a node's icon leaves the drop-down open; on its label it
// takes the node. A caption typed in any letter case names the selected
// node.
TEST_F(ShellComboTest, TheMouseTakesANodeByItsLabelAndTypedTextByItsCaption) {
  combo_->SetText(Path(L"\\Root\\A"));
  Open();
  TTreeNode* a = PopupTree()->Selected();
  TTreeNode* b = a->GetNextSibling();
  ASSERT_NE(b, nullptr);
  const TRect label = b->DisplayRect(true);
  MouseTo(PopupTree()->ClientToScreen(TPoint(label.Left - 10, (label.Top + label.Bottom) / 2)), true);
  Pump();
  EXPECT_TRUE(combo_->PopupVisible()) << "a click on the icon closed the drop-down";
  EXPECT_EQ(combo_->Text(), "B");
  MouseTo(PopupTree()->ClientToScreen(TPoint((label.Left + label.Right) / 2, (label.Top + label.Bottom) / 2)), true);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(Value(), "B");

  real_input::SelectLine();
  real_input::Type("b");
  Key(VK_RETURN);
  Pump();
  EXPECT_EQ(Value(), "B");
  EXPECT_NE(combo_->ShellIconIndex(), -1);
}

// Escape takes the box back to the value it had when the focus came in,
// also after a folder was taken with Enter meanwhile: typed, taken, then
// another path typed and given up.
TEST_F(ShellComboTest, EscapeGoesBackToTheValueOnEntryAlsoAfterEnter) {
  combo_->SetText(Path(L"\\Root\\B"));
  ASSERT_EQ(Value(), "B");
  combo_->SetFocus();
  Pump();
  real_input::SelectLine();
  TypeKeys(Path(L"\\Root\\A"));
  Key(VK_RETURN);
  Pump();
  ASSERT_EQ(Value(), "A");
  real_input::SelectLine();
  TypeKeys(Path(L"\\Zzz\\typed"));
  ASSERT_TRUE(PumpUntil([&] { return combo_->Text() == Path(L"\\Zzz\\typed"); })) << combo_->Text();
  Key(VK_ESCAPE);
  Pump();
  EXPECT_EQ(Value(), "B");
  EXPECT_EQ(combo_->Text(), "B");
  EXPECT_NE(combo_->ShellIconIndex(), -1);

  // Escape in the drop-down closes it and leaves the folder browsed to in
  // the text, not taken; Escape in the box then takes the box back to its
  // value on entry.
  Key(VK_F4);
  ASSERT_TRUE(PumpUntil([&] { return combo_->PopupVisible() && PopupTree()->Selected(); }));
  ASSERT_TRUE(PumpUntil([&] { return PopupTree()->Selected()->Text() == "B"; }));
  Key(VK_UP);
  ASSERT_TRUE(PumpUntil([&] { return combo_->Text() == "A"; })) << combo_->Text();
  Key(VK_ESCAPE);
  ASSERT_TRUE(Closed());
  Pump();
  EXPECT_EQ(combo_->Text(), "A");
  EXPECT_EQ(Value(), "B");
  Key(VK_ESCAPE);
  Pump();
  EXPECT_EQ(combo_->Text(), "B");
  EXPECT_EQ(Value(), "B");
}

// With RightClickSelect among the tree's options the right button takes a
// node by its label, and the left one takes none.
TEST_F(ShellComboTest, WithRightClickSelectTheRightButtonTakesANode) {
  combo_->Properties()->SetTreeViewOptions((vxDefaultPopupTreeOptions & ~tvoContextMenus) | tvoRightClickSelect);
  combo_->SetText(Path(L"\\Root\\A"));
  Open();
  TTreeNode* b = PopupTree()->Selected()->GetNextSibling();
  ASSERT_NE(b, nullptr);
  const TRect label = b->DisplayRect(true);
  const TPoint middle =
      PopupTree()->ClientToScreen(TPoint((label.Left + label.Right) / 2, (label.Top + label.Bottom) / 2));
  MouseTo(middle, true);
  Pump();
  EXPECT_TRUE(combo_->PopupVisible()) << "a left click closed the drop-down";
  // Pressed and released at once: the native tree follows the pressed
  // button in a loop of its own until it is released.
  real_input::MouseAt(middle, MOUSEEVENTF_RIGHTDOWN);
  real_input::MouseAt(middle, MOUSEEVENTF_RIGHTUP);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(Value(), "B");
}


// A folder chosen in the drop-down of a box that has none yet (as the setup
// program's folder box is used) ends as the text: clicked, it is shown;
// taken, the tree is walked to it from its top node, each node on the way
// shown as it is selected.
TEST_F(ShellComboTest, AFolderChosenInTheDropDownEndsAsTheText) {
  std::vector<String> texts;
  combo_->Properties()->OnChange = [&](TObject*) { texts.push_back(combo_->Text()); };
  Open();
  TTreeNode* top = PopupTree()->Items()->GetFirstNode();
  ASSERT_TRUE(PumpUntil([&] { return top->Expanded() && top->Count() == 2; }));
  texts.clear();
  ClickNode(top->Item(1));
  EXPECT_TRUE(Closed());
  Pump();
  EXPECT_EQ(Value(), "B");
  EXPECT_EQ(texts, (std::vector<String>{"B", "Root", "B"}));
}

// A folder picked in the drop-down shows the icon the shell gives for it,
// taken from its node (whose item the tree's gatherer completed); the
// tree fills the drop-down again when it opens, on that folder.
TEST_F(ShellComboTest, APickShowsItsNodesIcon) {
  combo_->SetText(Path(L"\\Root\\A"));
  Open();
  ASSERT_TRUE(PumpUntil([&] { return GathererIdle(PopupTree()->Gatherer()); }));
  TTreeNode* b = PopupTree()->Selected()->GetNextSibling();
  ASSERT_NE(b, nullptr);
  ClickNode(b);
  EXPECT_TRUE(Closed());
  Pump();
  EXPECT_EQ(Value(), "B");
  TOwnedPidl picked = TShellTree::ParsePath(folder_ + L"\\Root\\B");
  int icon = -1, overlay = vxShellOverlayNone;
  vxShellGetIconAndOverlay(picked.get(), icon, overlay);
  EXPECT_NE(icon, -1);
  EXPECT_EQ(combo_->ShellIconIndex(), icon);
  EXPECT_EQ(combo_->ShellOverlayKind(), overlay);

  Open();
  EXPECT_TRUE(IsWindowVisible(combo_->PopupTree()->Handle()));
  RECT tree{};
  GetWindowRect(combo_->PopupTree()->Handle(), &tree);
  MapWindowPoints(nullptr, combo_->PopupWindow()->Handle(), reinterpret_cast<POINT*>(&tree), 2);
  EXPECT_EQ(TRect(tree.left, tree.top, tree.right, tree.bottom), combo_->PopupWindow()->ViewInfo()->ClientRect);
  EXPECT_EQ(PopupTree()->Selected()->Text(), "B");
}

// The drop-down opened on a folder whose long name it cannot show whole
// scrolls sideways to it; opened again on a folder of a short name it
// starts at its left edge, icons and lines in view.
TEST_F(ShellComboTest, TheDropDownOpensAtItsLeftEdgeAfterALongName) {
  const std::wstring longName =
      L"\\Root\\Rapports trimestriels de la direction financiere pour les exercices 2019 a 2026 (versions definitives)";
  ASSERT_TRUE(CreateDirectoryW((folder_ + longName).c_str(), nullptr));
  HWND tree = nullptr;
  const auto sideways = [&] { return GetScrollPos(tree, SB_HORZ); };
  combo_->SetText(Path(longName.c_str()));
  Open();
  tree = PopupTree()->Handle();
  ASSERT_TRUE(PumpUntil([&] { return sideways() > 0; })) << "the long name did not scroll the drop-down";
  Key(VK_ESCAPE);
  ASSERT_TRUE(Closed());
  other_->SetFocus();
  combo_->SetText(Path(L"\\Root\\A"));
  Open();
  Pump();
  EXPECT_EQ(PopupTree()->Selected()->Text(), "A");
  EXPECT_EQ(sideways(), 0);
  // The top node's icon lies inside the tree.
  const TRect top = PopupTree()->Items()->GetFirstNode()->DisplayRect(true);
  EXPECT_GE(top.Left, 16);
  Key(VK_ESCAPE);
  ASSERT_TRUE(Closed());
}

// A folder picked whose name ends just inside the drop-down's right edge:
// opened again on it, the drop-down shows its names from their start (the
// top node's where it was before the pick) and scrolls not sideways.
TEST_F(ShellComboTest, TheDropDownOpensAtItsLeftEdgeOnAPickedNameThatFits) {
  // Names a letter apart in length; one of them ends within two letters of
  // the edge.
  std::vector<String> names;
  for (int length = 20; length <= 48; ++length) {
    std::wstring name(size_t(length), L'a');
    for (int i = 0; i < length; ++i) name[size_t(i)] = wchar_t(L'a' + i % 26);
    name[0] = wchar_t(L'A' + (length - 20) % 26);
    ASSERT_TRUE(CreateDirectoryW((folder_ + L"\\Root\\" + name).c_str(), nullptr));
    names.push_back(Ansi(name));
  }
  Open();
  HWND tree = PopupTree()->Handle();
  TTreeNode* top = PopupTree()->Items()->GetFirstNode();
  ASSERT_TRUE(PumpUntil([&] { return top->Expanded() && top->Count() == int(names.size()) + 2; }));
  ASSERT_EQ(GetScrollPos(tree, SB_HORZ), 0);
  const int topLeft = top->DisplayRect(true).Left;
  RECT client{};
  GetClientRect(tree, &client);
  int pick = -1;
  for (int i = 0; i < top->Count(); ++i)
    if (top->Item(i)->DisplayRect(true).Right <= client.right &&
        (pick < 0 || top->Item(i)->DisplayRect(true).Right > top->Item(pick)->DisplayRect(true).Right))
      pick = i;
  ASSERT_GE(pick, 0);
  ASSERT_GT(top->Item(pick)->DisplayRect(true).Right, client.right - 12) << "no name ends near the edge";
  const String picked = top->Item(pick)->Text();
  for (int i = 0; i <= pick; ++i) Key(VK_DOWN);
  ASSERT_TRUE(PumpUntil([&] { return combo_->Text() == picked; })) << combo_->Text();
  Key(VK_RETURN);
  ASSERT_TRUE(Closed());
  ASSERT_EQ(Value(), picked);

  Open();
  ASSERT_TRUE(PumpUntil([&] { return PopupTree()->Selected()->Text() == picked; }));
  Pump();
  EXPECT_EQ(GetScrollPos(tree, SB_HORZ), 0);
  EXPECT_EQ(PopupTree()->Items()->GetFirstNode()->DisplayRect(true).Left, topLeft);
  EXPECT_LE(PopupTree()->Selected()->DisplayRect(true).Right, client.right);
  Key(VK_ESCAPE);
  ASSERT_TRUE(Closed());
}

// A linked view showing the folder the drop-down's tree still has
// selected, while the box took another since (typed, the popup shut), is
// followed all the same.
TEST_F(ShellComboTest, ALinkedViewIsFollowedToTheFolderTheDropDownHasSelected) {
  combo_->SetText(Path(L"\\Root\\A"));
  Open();
  EXPECT_EQ(PopupTree()->Selected()->Text(), "A");
  Key(VK_ESCAPE);
  ASSERT_TRUE(Closed());
  combo_->SetText(Path(L"\\Root\\B"));
  ASSERT_EQ(Value(), "B");
  TOwnedPidl a = TShellTree::ParsePath(folder_ + L"\\Root\\A");
  SendMessageA(combo_->Handle(), VXSM_NAVIGATE, WPARAM(a.get()), 0);
  Pump();
  EXPECT_EQ(Value(), "A");
  EXPECT_EQ(combo_->Text(), "A");
}

// A linked view showing a folder the drop-down's tree has not met yet (made
// since the tree was filled) is followed at once, the tree walking there
// later.
TEST_F(ShellComboTest, ALinkedViewIsFollowedToAFolderTheDropDownHasNotMetYet) {
  combo_->SetText(Path(L"\\Root\\A"));
  Open();
  Key(VK_ESCAPE);
  ASSERT_TRUE(Closed());
  CreateDirectoryW((folder_ + L"\\Root\\C").c_str(), nullptr);
  TOwnedPidl c = TShellTree::ParsePath(folder_ + L"\\Root\\C");
  SendMessageA(combo_->Handle(), VXSM_NAVIGATE, WPARAM(c.get()), 0);
  EXPECT_EQ(Value(), "C");
  EXPECT_EQ(combo_->Text(), "C");
  Pump();
  EXPECT_EQ(Value(), "C");
}

// A folder taken and sent back by a linked view, again and again, keeps its
// stored form, its text and its icon, and changes the value once; a folder
// taken between is checked for itself.
TEST_F(ShellComboTest, AFolderSentBackByALinkedViewKeepsItsFormAndIcon) {
  int changes = 0;
  combo_->Properties()->OnChange = [&](TObject*) { ++changes; };
  PItemIDList computer = nullptr;
  ASSERT_TRUE(SUCCEEDED(vxShellGetFolderLocation(nullptr, CSIDL_DRIVES, computer)));
  TOwnedPidl a = TShellTree::ParsePath(folder_ + L"\\Root\\A");
  TOwnedPidl b = TShellTree::ParsePath(folder_ + L"\\Root\\B");
  combo_->ApplyFolder(b.get(), String());
  const int folderIcon = combo_->ShellIconIndex();
  ASSERT_NE(folderIcon, -1);
  struct Case {
    PCItemIDList list;
    bool desktopRoot;
    String value;
    String text;
  };
  const String computerName = vxShellPidlToDisplayText(computer, false);
  for (const Case& c : {Case{a.get(), false, "A", "A"}, Case{b.get(), false, "B", "B"},
                        Case{computer, true, String(vxRootNamePathPrefix) + "\\" + computerName, computerName}}) {
    SCOPED_TRACE(c.value);
    if (c.desktopRoot) combo_->Properties()->Root()->SetBrowseFolder(bfDesktop);
    changes = 0;
    combo_->ApplyFolder(c.list, String());
    const int icon = combo_->ShellIconIndex();
    for (int echo = 0; echo < 3; ++echo) {
      SendMessageA(combo_->Handle(), VXSM_NAVIGATE, WPARAM(c.list), 0);
      Pump();
      EXPECT_EQ(Value(), c.value);
      EXPECT_EQ(combo_->Text(), c.text);
      EXPECT_EQ(combo_->ShellIconIndex(), icon);
    }
    EXPECT_EQ(changes, 1);
    if (!c.desktopRoot) {
      EXPECT_EQ(icon, folderIcon);
    }
  }
  vxPidlFree(computer);
}

// With incremental search the lookup's items are the visible nodes;
// without it there are none.
TEST_F(ShellComboTest, TheLookupCountsTheVisibleNodes) {
  auto* lookup = dynamic_cast<TvxShellComboBoxLookupData*>(combo_->QueryLookupData());
  ASSERT_NE(lookup, nullptr);
  combo_->SetText(Path(L"\\Root\\A"));
  Open();
  EXPECT_EQ(lookup->GetLookupItemCount(), 0);
  // A change of the settings builds the drop-down's tree again.
  Key(VK_ESCAPE);
  ASSERT_TRUE(Closed());
  combo_->Properties()->SetIncrementalSearch(true);
  Open();
  // Root, A and B.
  EXPECT_EQ(lookup->GetLookupItemCount(), 3);
  EXPECT_EQ(lookup->GetLookupItemText(2), "B");
  TTreeNode* selected = PopupTree()->Selected();
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->Text(), "A");
  int index = -1;
  EXPECT_EQ(combo_->FindVisibleNode(index, selected), selected);
  EXPECT_EQ(index, 1);
  Key(VK_ESCAPE);
  EXPECT_TRUE(Closed());
}

// A folder picked with the mouse in the drop-down is the folder of a
// linked tree as the drop-down closes.
TEST_F(ShellComboTest, APickInTheDropDownIsTheLinkedTreesFolder) {
  auto* tree = new TvxShellTreeView(form_.get());
  tree->SetParent(form_.get());
  tree->SetBounds(8, 40, 200, 190);
  tree->Root()->SetBrowseFolder(bfCustomPath);
  tree->Root()->SetCustomPath(ShellText(folder_ + L"\\Root"));
  combo_->SetShellTreeView(tree);
  combo_->SetText(Path(L"\\Root\\A"));
  Pump();
  ASSERT_NE(tree->InnerTreeView()->Selected(), nullptr);
  ASSERT_EQ(tree->InnerTreeView()->Selected()->Text(), "A");
  Open();
  TTreeNode* b = PopupTree()->Selected()->GetNextSibling();
  ASSERT_NE(b, nullptr);
  ClickNode(b);
  EXPECT_TRUE(Closed());
  Pump();
  EXPECT_EQ(Value(), "B");
  ASSERT_NE(tree->InnerTreeView()->Selected(), nullptr);
  EXPECT_EQ(tree->InnerTreeView()->Selected()->Text(), "B");
}

// A linked tree view follows the box; setting the same link again changes
// nothing, and a linked view that goes leaves no link behind.
TEST_F(ShellComboTest, ALinkedTreeFollowsAndItsEndUnlinks) {
  auto* tree = new TvxShellTreeView(form_.get());
  tree->SetParent(form_.get());
  tree->SetBounds(8, 40, 200, 190);
  tree->Root()->SetBrowseFolder(bfCustomPath);
  tree->Root()->SetCustomPath(ShellText(folder_ + L"\\Root"));
  combo_->SetShellTreeView(tree);
  combo_->SetShellTreeView(tree);
  EXPECT_EQ(tree->InnerTreeView()->LinkedComboBox(), combo_);
  Pump();
  combo_->SetText(Path(L"\\Root\\B"));
  Pump();
  ASSERT_NE(tree->InnerTreeView()->Selected(), nullptr);
  EXPECT_EQ(tree->InnerTreeView()->Selected()->Text(), "B");
  delete tree;
  EXPECT_EQ(combo_->ShellTreeView(), nullptr);
}

// A folder a linked view shows while the box has the focus appears by its
// name alone; that name, left as it is, still stands for the folder when
// the focus leaves (a lookup of the name alone finds nothing there).
TEST_F(ShellComboTest, TheFolderShownByNameWhileFocusedIsKeptWhenTheFocusLeaves) {
  CreateDirectoryW((folder_ + L"\\Root\\A\\Deep").c_str(), nullptr);
  // As the setup program's folder box: the whole path, shown whole while
  // the box has not the focus.
  combo_->Properties()->SetStoreRelativePath(false);
  combo_->Properties()->SetShowFullPath(sfpNotFocused);
  combo_->SetFocus();
  Pump();
  TOwnedPidl deep = TShellTree::ParsePath(folder_ + L"\\Root\\A\\Deep");
  SendMessageA(combo_->Handle(), VXSM_NAVIGATE, WPARAM(deep.get()), 0);
  Pump();
  EXPECT_EQ(combo_->Text(), "Deep");
  Key(VK_TAB);
  Pump();
  ASSERT_FALSE(combo_->Focused());
  EXPECT_EQ(Value(), Path(L"\\Root\\A\\Deep"));
  EXPECT_EQ(combo_->Text(), Path(L"\\Root\\A\\Deep"));
}

// The text the box's native edit holds as it draws it (its window is of
// narrow text, which would read a name outside the code page as '?').
std::wstring DrawnText(TWinControl* inner) {
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  if (!GetClassInfoExW(nullptr, L"EDIT", &cls)) return L"(no edit class)";
  wchar_t text[1024] = {};
  CallWindowProcW(cls.lpfnWndProc, inner->Handle(), WM_GETTEXT, WPARAM(std::size(text)), LPARAM(text));
  return text;
}

// The pixels a window's client area shows.
std::vector<uint32_t> Drawn(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT client{};
  GetClientRect(window, &client);
  std::vector<uint32_t> pixels(size_t(client.right) * size_t(client.bottom));
  const HDC screen = GetDC(window);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = client.right;
  info.bmiHeader.biHeight = -client.bottom;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  GetDIBits(memory, bitmap, 0, UINT(client.bottom), pixels.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  return pixels;
}

// Names of letters outside the code page, Greek, Cyrillic and CJK, and an
// accent written as a combining mark, are drawn in the tree, the list and
// the box, each letter its own glyph: two names of as many letters of one
// script draw apart, where a face lacking them drew a row of bars alike.
// The views' face is the default one, a raster face that the system links
// to no other.
TEST_F(ShellComboTest, NamesOutsideTheCodePageAreDrawnLetterByLetter) {
  const std::pair<std::wstring, std::wstring> pairs[] = {
      {L"\u0391\u03bb\u03c6\u03b1", L"\u03a9\u03bc\u03b5\u03b3"},
      {L"\u041a\u043e\u0448\u043a\u0430", L"\u041b\u0438\u0441\u0430\u044f"},
      {L"\u6f22\u5b57", L"\u65e5\u672c"},
      {L"Cafe\u0301", L"Cafe\u0300"},
  };
  auto* tree = new TvxInnerShellTreeView(form_.get());
  tree->SetParent(form_.get());
  tree->SetBounds(8, 40, 190, 200);
  tree->Root()->SetBrowseFolder(bfCustomPath);
  auto* list = new TvxInnerShellListView(form_.get());
  list->SetParent(form_.get());
  list->SetBounds(204, 40, 200, 200);
  list->SetViewStyle(vsReport);
  for (const auto& [first, second] : pairs) {
    SCOPED_TRACE(Ansi(first).c_str());
    std::vector<uint32_t> shown[3][2];
    for (int i = 0; i < 2; ++i) {
      // Each name alone in a folder X, below a folder of its own.
      const std::wstring holder = folder_ + (i ? L"\\Root\\Second" : L"\\Root\\First"), x = holder + L"\\X";
      const std::wstring name = x + L"\\" + (i ? second : first);
      for (const std::wstring& path : {holder, x, name}) ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
      tree->Root()->SetCustomPath(ShellText(x));
      ASSERT_TRUE(PumpUntil([&] {
        TTreeNode* top = tree->Items()->GetFirstNode();
        if (top && !top->Expanded()) top->Expand(false);
        return top && top->Expanded() && top->Count() == 1;
      }));
      const TOwnedPidl folder = TShellTree::ParsePath(x);
      SendMessageA(list->Handle(), VXSM_NAVIGATE, WPARAM(folder.get()), 0);
      ASSERT_EQ(list->Items()->Count(), 1);
      wchar_t shortName[MAX_PATH] = {};
      ASSERT_GT(GetShortPathNameW(name.c_str(), shortName, MAX_PATH), 0u);
      combo_->SetText(Ansi(shortName));
      ASSERT_EQ(DrawnText(combo_->InnerControl()), name.substr(name.find_last_of(L'\\') + 1));
      Pump();
      shown[0][i] = Drawn(tree->Handle());
      shown[1][i] = Drawn(list->Handle());
      shown[2][i] = Drawn(combo_->InnerControl()->Handle());
      tree->Root()->SetCustomPath(ShellText(folder_));
      RemoveTree(holder);
    }
    EXPECT_TRUE(shown[0][0] != shown[0][1]) << "the tree draws the names alike";
    EXPECT_TRUE(shown[1][0] != shown[1][1]) << "the list draws the names alike";
    EXPECT_TRUE(shown[2][0] != shown[2][1]) << "the box draws the names alike";
  }
}

// A folder named in letters the code page has not, chosen in the tree
// with the keys: the box draws its name as written, holds its short name
// as text, and the tree's node its name in the code page; Enter takes
// that folder, whose short path is the value and, once the focus leaves,
// the text (not the name alone taken as typed text naming nothing), the
// path drawn as written.
TEST_F(ShellComboTest, AFolderNamedOutsideTheCodePageIsTakenByItsShortPath) {
  const std::wstring cyrillic = folder_ + L"\\Root\\\u041a\u0438\u0440\u0438\u043b\u043b\u0438\u0446\u0430";
  ASSERT_TRUE(CreateDirectoryW(cyrillic.c_str(), nullptr));
  wchar_t shortPath[MAX_PATH] = {};
  const DWORD length = GetShortPathNameW(cyrillic.c_str(), shortPath, MAX_PATH);
  ASSERT_TRUE(length > 0 && length < MAX_PATH);
  const String expected = Ansi(std::wstring(shortPath, length));
  ASSERT_EQ(expected.find('?'), String::npos) << expected;
  combo_->Properties()->SetStoreRelativePath(false);
  combo_->Properties()->SetShowFullPath(sfpNotFocused);
  combo_->SetText(Path(L"\\Root\\A"));
  Open();
  // Down from the root through its three folders, wherever the shell's
  // order puts the Cyrillic one.
  const String shortName = expected.substr(expected.find_last_of('\\') + 1);
  Key(VK_HOME);
  for (int i = 0; i < 3 && combo_->Text() != shortName; ++i) {
    Key(VK_DOWN);
    Pump();
  }
  ASSERT_EQ(combo_->Text(), shortName);
  const std::wstring name = cyrillic.substr(cyrillic.find_last_of(L'\\') + 1);
  EXPECT_EQ(DrawnText(combo_->InnerControl()), name);
  // The tree's node shows the name in the code page.
  char inCodePage[MAX_PATH] = {};
  WideCharToMultiByte(CP_ACP, 0, cyrillic.c_str() + cyrillic.find_last_of(L'\\') + 1, -1, inCodePage, MAX_PATH,
                      nullptr, nullptr);
  EXPECT_EQ(PopupTree()->Selected()->Text(), inCodePage);
  Key(VK_RETURN);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(Value(), expected);
  Key(VK_TAB);
  Pump();
  ASSERT_FALSE(combo_->Focused());
  EXPECT_EQ(Value(), expected);
  EXPECT_EQ(combo_->Text(), expected);
  EXPECT_EQ(DrawnText(combo_->InnerControl()), cyrillic);
  EXPECT_NE(combo_->ShellIconIndex(), -1);

  // Focused again, the name alone; typed over, the box draws what is typed.
  combo_->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return combo_->IsFocusedWithInner(); }));
  EXPECT_EQ(DrawnText(combo_->InnerControl()), name);
  EXPECT_EQ(combo_->Text(), shortName);
  Key(VK_END);
  real_input::Type("x");
  ASSERT_TRUE(PumpUntil([&] { return combo_->Text() != shortName; }));
  EXPECT_EQ(DrawnText(combo_->InnerControl()), name + L"x");
  EXPECT_EQ(combo_->Text(), Ansi(name + L"x"));
}

// A path wider than the box: the native edit runs one pixel past the text
// area, as every text editor's does, and the text read and the value stay
// whole, out of focus and in.
TEST_F(ShellComboTest, ALongPathStaysWholeInTheNativeEdit) {
  std::wstring deep = folder_ + L"\\Root\\A";
  for (const wchar_t* name : {L"\\Un dossier au nom assez long", L"\\Encore un autre dossier", L"\\Fin"}) {
    deep += name;
    CreateDirectoryW(deep.c_str(), nullptr);
  }
  combo_->Properties()->SetStoreRelativePath(false);
  combo_->Properties()->SetShowFullPath(sfpAlways);
  combo_->SetText(Ansi(deep));
  Pump();
  const String whole = Ansi(deep);
  ASSERT_EQ(combo_->Text(), whole);
  TWinControl* inner = combo_->InnerControl();
  EXPECT_EQ(inner->Left() + inner->Width(), combo_->GetViewInfo()->ClientRect.Right + 1);

  MouseTo(inner->ClientToScreen(TPoint(inner->Width() / 2, inner->Height() / 2)), true);
  ASSERT_TRUE(PumpUntil([&] { return combo_->IsFocusedWithInner(); }));
  char shown[1024] = {};
  GetWindowTextA(inner->Handle(), shown, sizeof shown);
  EXPECT_EQ(String(shown), whole);
  EXPECT_EQ(combo_->Text(), whole);

  MouseTo(other_->ClientToScreen(TPoint(10, 10)), true);
  ASSERT_TRUE(PumpUntil([&] { return !combo_->IsFocusedWithInner(); }));
  EXPECT_EQ(combo_->Text(), whole);
  EXPECT_EQ(Value(), whole);
}

// The native edit is moved only when its place changes: the box laid out
// again as the drop-down opens, a node is picked and the drop-down closes
// leaves it where it was, one pixel past the text area's right edge.
TEST_F(ShellComboTest, TheNativeEditKeepsItsPlaceAsTheDropDownOpensAndCloses) {
  combo_->SetText(Path(L"\\Root\\A"));
  combo_->SetFocus();
  Pump();
  TWinControl* inner = combo_->InnerControl();
  const TRect place = inner->BoundsRect();
  EXPECT_EQ(place.Right, combo_->GetViewInfo()->ClientRect.Right + 1);
  TSentMessageCount moves(inner->Handle(), [](const CWPSTRUCT& sent) {
    if (sent.message != WM_WINDOWPOSCHANGING) return false;
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(sent.lParam);
    return (pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE);
  });
  ASSERT_TRUE(moves.Hooked());
  Open();
  TTreeNode* b = PopupTree()->Selected()->GetNextSibling();
  ASSERT_NE(b, nullptr);
  ClickNode(b);
  EXPECT_TRUE(Closed());
  Pump();
  EXPECT_EQ(Value(), "B");
  EXPECT_EQ(moves.Take(), 0) << "the native edit was moved in place";
  EXPECT_EQ(inner->BoundsRect(), place);
}

// Folders named in letters the code page has not, the box out of focus:
// shown in a linked tree (before the drop-down first opened and after)
// and chosen in the drop-down, each is taken by its short path.
TEST_F(ShellComboTest, NamesOutsideTheCodePageAreTakenByTheirShortPathWhereverTheyComeFrom) {
  const std::wstring root = folder_ + L"\\Root\\";
  const std::wstring names[] = {L"\u041a\u0438\u0440\u0438\u043b\u043b\u0438\u0446\u0430", L"\u0416\u0443\u043a",
                                L"\u0428\u0443\u043a", L"\u0152uvre", L"\u00c6uvre"};
  for (const std::wstring& name : names) ASSERT_TRUE(CreateDirectoryW((root + name).c_str(), nullptr));
  auto shortPath = [&](const std::wstring& name) {
    wchar_t path[MAX_PATH] = {};
    GetShortPathNameW((root + name).c_str(), path, MAX_PATH);
    return Ansi(path);
  };
  combo_->Properties()->SetStoreRelativePath(false);
  combo_->Properties()->SetShowFullPath(sfpNotFocused);
  auto* tree = new TvxShellTreeView(form_.get());
  tree->SetParent(form_.get());
  tree->SetBounds(8, 40, 200, 190);
  tree->Root()->SetBrowseFolder(bfCustomPath);
  tree->Root()->SetCustomPath(ShellText(folder_ + L"\\Root"));
  combo_->SetShellTreeView(tree);
  Pump();
  // The child of a tree's top node that stands for the folder name.
  auto childFor = [&](TvxCustomInnerShellTreeView* view, const std::wstring& name) {
    TTreeNode* node = view->Items()->GetFirstNode()->GetFirstChild();
    while (node && vxPidlToPath(view->NodePidl(node)) != ShellText(root + name)) node = node->GetNextSibling();
    return node;
  };
  auto showInTree = [&](const std::wstring& name) {
    TTreeNode* top = tree->InnerTreeView()->Items()->GetFirstNode();
    ASSERT_NE(top, nullptr);
    top->Expand(false);
    TTreeNode* node = childFor(tree->InnerTreeView(), name);
    ASSERT_NE(node, nullptr);
    node->SetSelected(true);
    Pump();
  };

  showInTree(names[0]);
  ASSERT_TRUE(PumpUntil([&] { return Value() == shortPath(names[0]); })) << Value();
  EXPECT_EQ(combo_->Text(), shortPath(names[0]));
  EXPECT_EQ(DrawnText(combo_->InnerControl()), root + names[0]);

  Open();
  Key(VK_ESCAPE);
  ASSERT_TRUE(Closed());
  other_->SetFocus();
  Pump();
  showInTree(names[1]);
  ASSERT_TRUE(PumpUntil([&] { return Value() == shortPath(names[1]); })) << Value();
  EXPECT_EQ(combo_->Text(), shortPath(names[1]));
  EXPECT_EQ(DrawnText(combo_->InnerControl()), root + names[1]);

  combo_->SetShellTreeView(nullptr);
  Open();
  TTreeNode* top = PopupTree()->Items()->GetFirstNode();
  ASSERT_TRUE(PumpUntil([&] { return top->Expanded() && top->Count() == 2 + int(std::size(names)); }));
  TTreeNode* picked = childFor(PopupTree(), names[0]);
  ASSERT_NE(picked, nullptr);
  ClickNode(picked);
  ASSERT_TRUE(Closed());
  EXPECT_EQ(Value(), shortPath(names[0]));
  other_->SetFocus();
  Pump();
  EXPECT_EQ(combo_->Text(), shortPath(names[0]));
  EXPECT_EQ(DrawnText(combo_->InnerControl()), root + names[0]);
}

// Fast search compares the texts alone.
TEST_F(ShellComboTest, FastSearchComparesTheTextsAlone) {
  TvxShellComboBoxProperties* p = combo_->Properties();
  const Variant a(Path(L"\\Root\\A")), aTyped(LowerCase(Path(L"\\Root\\A")));
  EXPECT_TRUE(p->AreEditValuesEqual(a, aTyped)) << "one folder, its path in two cases";
  p->SetFastSearch(true);
  EXPECT_FALSE(p->AreEditValuesEqual(a, aTyped));
  EXPECT_TRUE(p->AreEditValuesEqual(a, Variant(Path(L"\\Root\\A"))));
  EXPECT_EQ(p->GetDisplayTextFor(a, false, false), "A");
}

}  // namespace

namespace {

// The combo box's module offers its properties class to the editors while
// it runs, and takes it back at its end with the rest of what it gave.
TEST(ShellComboModule, OffersItsPropertiesClassWhileItRuns) {
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  const TvxCustomEditPropertiesClass properties = TvxShellComboBoxProperties::ClassInfo();
  // Offered once, however often the module starts.
  vxShellComboBoxInitialize();
  EXPECT_GE(vxRegisteredEditPropertiesList().IndexOf(properties), 0);
  vxShellComboBoxFinalize();
  EXPECT_EQ(vxRegisteredEditPropertiesList().IndexOf(properties), -1);
  vxShellComboBoxInitialize();
  EXPECT_GE(vxRegisteredEditPropertiesList().IndexOf(properties), 0);
}

// Properties of their own tell each change of their root's settings,
// themselves the sender; a quiet assign tells nothing. A box's properties
// tell the box instead, which hands the root to its linked views.
TEST(ShellComboProperties, TellTheirRootsChanges) {
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  TvxShellComboBoxProperties properties(nullptr);
  std::vector<TObject*> senders;
  properties.OnRootChange = [&](TObject* sender) { senders.push_back(sender); };
  TvxShellComboBoxRoot* root = properties.Root();
  root->SetCustomPath(ShellText(Tree().Root()));
  root->SetBrowseFolder(bfCustomPath);
  // The same folder again: told all the same.
  root->SetBrowseFolder(bfCustomPath);
  EXPECT_EQ(senders, (std::vector<TObject*>(3, &properties)));
  TvxShellComboBoxProperties other(nullptr);
  root->AssignQuietly(other.Root());
  EXPECT_EQ(senders.size(), 3u);
  EXPECT_EQ(root->BrowseFolder(), bfDesktop);
  EXPECT_EQ(properties.GetEditControlClass(), TvxShellComboBox::ClassInfo());
  EXPECT_FALSE(properties.IsTextBased(false));
}

}  // namespace
