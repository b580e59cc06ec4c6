// The shell tree view and shell list view controls on a form, over a
// folder tree made for each test: a tree linked to a list shows the list
// the folder selected with the mouse and follows the list's navigation;
// both keep their folder when their windows are made again; the list's
// header is painted by each painter, one part per column and one for the
// rest; the container's bars scroll the views; files dragged out of the
// list arrive in another program's drop target (Escape cancels), and a
// drop on a folder of the list is handed to the shell's target of that
// folder with the settings' effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ShellFixture.h"
#include "editors/vxEditorsModules.h"
#include "support/RealInput.h"
#include "foundation/vxModules.h"
#include "foundation/vxLookAndFeelPainters.h"
#include "foundation/vxLookAndFeelPaintersRegistry.h"
#include "platform/ColorContrast.h"
#include "skins/vdSkinsDefaultPainters.h"
#include "platform/FormStreams.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Forms.h"
#include "shell/vxShellControls.h"
#include "shell/vxShellComboBox.h"
#include "editors/vxTextEdit.h"

namespace {

using real_input::MouseAt;
using real_input::MouseTo;
using real_input::Pump;
using real_input::PumpUntil;

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Opens the selected row's name for editing in place, as a program asks the
// list to; what is typed then comes by real keys.
void EditSelectedName(TWinControl* list) {
  SendMessageW(list->Handle(), LVM_EDITLABELW, WPARAM(ListView_GetNextItem(list->Handle(), -1, LVNI_SELECTED)), 0);
}

void Mouse(DWORD flags) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  SendInput(1, &in, sizeof(in));
}

// Another window's drop target: takes copies of files (or moves them) and
// records their names and the effects the source allows. On entering it
// releases the button, as the user would over it, or presses Escape.
class TRecordingDropTarget : public IDropTarget {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    *object = iid == IID_IUnknown || iid == IID_IDropTarget ? static_cast<IDropTarget*>(this) : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    ++enters;
    allowed = *effect;
    *effect = DROPEFFECT_COPY;
    if (escape)
      real_input::Key(VK_ESCAPE);
    else
      Mouse(MOUSEEVENTF_LEFTUP);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    ++leaves;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    *effect = moveTo.empty() ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (SUCCEEDED(data->GetData(&format, &medium))) {
      auto drop = static_cast<HDROP>(GlobalLock(medium.hGlobal));
      const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
      for (UINT i = 0; i < count; ++i) {
        wchar_t name[MAX_PATH] = {};
        DragQueryFileW(drop, i, name, MAX_PATH);
        files.push_back(name);
        if (!moveTo.empty()) MoveFileW(name, moveTo.c_str());
      }
      GlobalUnlock(medium.hGlobal);
      ReleaseStgMedium(&medium);
    }
    return S_OK;
  }

  int enters = 0;
  int leaves = 0;
  DWORD allowed = DROPEFFECT_NONE;
  bool escape = false;
  std::vector<std::wstring> files;
  // Where the target moves what is dropped; empty: it takes copies.
  std::wstring moveTo;
};

// Controls\ holds A\ (a1.txt, a2.txt), B\ (b.txt), Many\ (F00\ to F39\) and
// top.txt. A tree (folders only) and a report-style list beside it.
class ShellControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    folder_ = Tree().Path(L"Controls");
    CreateDirectoryW(folder_.c_str(), nullptr);
    for (const wchar_t* name : {L"A", L"B", L"Many"}) CreateDirectoryW(Path(name).c_str(), nullptr);
    for (const wchar_t* name : {L"A\\a1.txt", L"A\\a2.txt", L"B\\b.txt", L"top.txt"}) MakeFile(Path(name));
    for (int i = 0; i < 40; ++i) {
      wchar_t name[16];
      wsprintfW(name, L"Many\\F%02d", i);
      CreateDirectoryW(Path(name).c_str(), nullptr);
    }

    TLinkedShellViews views = MakeLinkedShellViews(folder_, 8, 200, 420, 360);
    form_ = std::move(views.Form);
    tree_ = views.Tree;
    list_ = views.List;
    form_->Show();
    SetForegroundWindow(form_->Handle());
    Pump();
  }
  void TearDown() override {
    form_.reset();
    RemoveTree(folder_);
  }
  std::wstring Path(const std::wstring& name) const { return folder_ + L"\\" + name; }
  int focusChanges_[2] = {};

  TvxInnerShellTreeView* InnerTree() { return tree_->InnerTreeView(); }
  TvxInnerShellListView* InnerList() { return list_->InnerListView(); }
  TTreeNode* Top() { return InnerTree()->Items()->GetFirstNode(); }
  static TTreeNode* Child(TTreeNode* node, const char* name) {
    for (int i = 0; node && i < node->Count(); ++i)
      if (node->Item(i)->Text() == name) return node->Item(i);
    return nullptr;
  }
  std::vector<String> Captions() {
    std::vector<String> captions;
    for (int i = 0; i < InnerList()->Items()->Count(); ++i)
      captions.push_back(InnerList()->Items()->Item(i)->Caption());
    return captions;
  }
  int IndexOf(const char* caption) {
    for (int i = 0; i < InnerList()->Items()->Count(); ++i)
      if (InnerList()->Items()->Item(i)->Caption() == caption) return i;
    return -1;
  }
  // The middle of a list row, on the screen.
  TPoint RowPoint(int index) {
    RECT r{};
    ListView_GetItemRect(InnerList()->Handle(), index, &r, LVIR_LABEL);
    return InnerList()->ClientToScreen(TPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  }
  void ShowFolder(const std::wstring& path) {
    TOwnedPidl list = TShellTree::ParsePath(path);
    InnerList()->Navigate(list.get());
    Pump();
  }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  std::wstring folder_;
  std::unique_ptr<TForm> form_;
  TvxShellTreeView* tree_ = nullptr;
  TvxCustomShellListView* list_ = nullptr;
};

// A new inner view follows its parent's font; in its control it takes the
// font its control's style gives, as the style changes.
TEST_F(ShellControlsTest, TheInnerViewsTakeTheirControlsStyledFont) {
  EXPECT_TRUE(TvxInnerShellTreeView(nullptr).ParentFont());
  EXPECT_TRUE(TvxInnerShellListView(nullptr).ParentFont());
  for (TvxContainer* control : std::initializer_list<TvxContainer*>{tree_, list_}) {
    control->Style()->GetFont()->SetName("Tahoma");
    control->Style()->GetFont()->SetHeight(-15);
  }
  Pump();
  for (TWinControl* inner : std::initializer_list<TWinControl*>{InnerTree(), InnerList()}) {
    EXPECT_EQ(inner->Font()->Name(), "Tahoma");
    EXPECT_EQ(inner->Font()->Height(), -15);
  }
}

TEST_F(ShellControlsTest, ATreeSelectionListsTheFolderAndTheListLeadsTheTree) {
  EXPECT_EQ(tree_->ShellListView(), list_);
  EXPECT_EQ(InnerList()->LinkedTreeView(), InnerTree());
  // Linked: the list shows the tree's folder at once.
  EXPECT_EQ(Captions(), (std::vector<String>{"A", "B", "Many", "top.txt"}));

  // A click on A in the tree.
  Top()->Expand(false);
  TTreeNode* a = Child(Top(), "A");
  ASSERT_NE(a, nullptr);
  const TRect text = a->DisplayRect(true);
  MouseTo(InnerTree()->ClientToScreen(TPoint((text.Left + text.Right) / 2, (text.Top + text.Bottom) / 2)), true);
  ASSERT_TRUE(PumpUntil([&] { return Captions() == std::vector<String>{"a1.txt", "a2.txt"}; }))
      << "the list did not follow the tree";
  PItemIDList current = list_->GetCurrentPidl();
  EXPECT_EQ(vxPidlToPath(current), ShellText(Path(L"A")));
  vxPidlFree(current);

  // The list goes into B: the tree selects B and the list stays there.
  ShowFolder(Path(L"B"));
  ASSERT_NE(InnerTree()->Selected(), nullptr);
  EXPECT_EQ(InnerTree()->Selected()->Text(), "B");
  EXPECT_EQ(Captions(), (std::vector<String>{"b.txt"}));

  // Unlinked, the list no longer follows.
  tree_->SetShellListView(nullptr);
  EXPECT_EQ(tree_->ShellListView(), nullptr);
  EXPECT_EQ(InnerList()->LinkedTreeView(), nullptr);
  Child(Top(), "A")->SetSelected(true);
  Pump();
  EXPECT_EQ(Captions(), (std::vector<String>{"b.txt"}));
}

// A file the tree shows is no folder for the list: selecting it leaves the
// list where it is; the folders selected before and after it are listed.
TEST_F(ShellControlsTest, TheListFollowsTheTreesFoldersAndNotItsFiles) {
  tree_->Options()->SetShowNonFolders(true);
  Pump();
  Top()->Expand(false);
  Pump();
  struct TStep {
    const char* Selected;
    std::vector<String> Listed;
  };
  const TStep steps[] = {{"A", {"a1.txt", "a2.txt"}}, {"top.txt", {"a1.txt", "a2.txt"}}, {"B", {"b.txt"}}};
  for (const TStep& step : steps) {
    TTreeNode* node = Child(Top(), step.Selected);
    ASSERT_NE(node, nullptr) << step.Selected;
    node->SetSelected(true);
    Pump();
    EXPECT_EQ(Captions(), step.Listed) << step.Selected;
  }
}

// A click into a view gives it the focus: its control hears of the change
// once, and so does the control that loses it. (The counters are the
// fixture's: freeing the form in TearDown moves the focus once more.)
TEST_F(ShellControlsTest, AViewTakingTheFocusByAClickTellsItsControlOnce) {
  int& treeChanges = focusChanges_[0];
  int& listChanges = focusChanges_[1];
  tree_->OnFocusChanged = [this](TObject*) { ++focusChanges_[0]; };
  list_->OnFocusChanged = [this](TObject*) { ++focusChanges_[1]; };
  InnerTree()->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return InnerTree()->Focused(); }));
  treeChanges = listChanges = 0;

  MouseTo(RowPoint(IndexOf("top.txt")), true);
  ASSERT_TRUE(PumpUntil([&] { return InnerList()->Focused(); })) << real_input::InputState();
  Pump();
  EXPECT_EQ(listChanges, 1);
  EXPECT_EQ(treeChanges, 1);

  const TRect text = Top()->DisplayRect(true);
  MouseTo(InnerTree()->ClientToScreen(TPoint((text.Left + text.Right) / 2, (text.Top + text.Bottom) / 2)), true);
  ASSERT_TRUE(PumpUntil([&] { return InnerTree()->Focused(); })) << real_input::InputState();
  Pump();
  EXPECT_EQ(treeChanges, 2);
  EXPECT_EQ(listChanges, 2);
}

// A view's clicks and double clicks are its control's, once each; Enter on
// a folder opens it as a double click does, and is one to the control too.
TEST_F(ShellControlsTest, AViewsClicksAreItsControlsAndEnterOpensAFolderAsADoubleClick) {
  int listClicks = 0, listDouble = 0, treeDouble = 0;
  list_->OnClick = [&](TObject*) { ++listClicks; };
  list_->OnDblClick = [&](TObject*) { ++listDouble; };
  tree_->OnDblClick = [&](TObject*) { ++treeDouble; };

  const TRect text = Top()->DisplayRect(true);
  const TPoint node = InnerTree()->ClientToScreen(TPoint((text.Left + text.Right) / 2, (text.Top + text.Bottom) / 2));
  MouseTo(node, true);
  MouseAt(node, MOUSEEVENTF_LEFTDOWN);
  MouseAt(node, MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(PumpUntil([&] { return treeDouble == 1; })) << real_input::InputState();

  const TPoint a = RowPoint(IndexOf("A"));
  MouseTo(a, true);
  MouseAt(a, MOUSEEVENTF_LEFTDOWN);
  MouseAt(a, MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(PumpUntil([&] { return Captions() == std::vector<String>{"a1.txt", "a2.txt"}; }))
      << "a double click did not open the folder";
  Pump();
  EXPECT_EQ(listClicks, 2);
  EXPECT_EQ(listDouble, 1);

  ShowFolder(folder_);
  InnerList()->SetFocus();
  InnerList()->SetItemIndex(IndexOf("B"));
  real_input::Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return Captions() == std::vector<String>{"b.txt"}; })) << "Enter did not open the folder";
  Pump();
  EXPECT_EQ(listDouble, 2);
  EXPECT_EQ(listClicks, 2);
  EXPECT_EQ(treeDouble, 1);
}

// A binding that takes the actions offered to it, and keeps them.
class TActionBinding : public TvxDataBinding {
 public:
  using TvxDataBinding::TvxDataBinding;
  std::vector<TBasicAction*> Executed, Updated;
  bool ExecuteControlAction(TBasicAction* action) override {
    Executed.push_back(action);
    return true;
  }
  bool UpdateControlAction(TBasicAction* action) override {
    Updated.push_back(action);
    return true;
  }
};

template <class Control>
class TWithActionBinding : public Control {
 public:
  using Control::Control;
  TActionBinding* Binding() { return static_cast<TActionBinding*>(this->DataBinding()); }
  TvxDataBindingClass GetDataBindingClass() const override {
    return [](TComponent* owner) { return std::make_unique<TActionBinding>(owner, nullptr); };
  }
};

// An action with no handler of its own goes to the data binding of the
// view that has the focus, executed or brought up to date, and to no other
// control's; the standard binding takes none.
TEST_F(ShellControlsTest, AnActionWithoutHandlersGoesToTheFocusedViewsDataBinding) {
  auto* tree = new TWithActionBinding<TvxShellTreeView>(form_.get());
  auto* list = new TWithActionBinding<TvxCustomShellListView>(form_.get());
  tree_->SetVisible(false);
  list_->SetVisible(false);
  tree->SetParent(form_.get());
  tree->SetBounds(8, 8, 200, 360);
  list->SetParent(form_.get());
  list->SetBounds(216, 8, 420, 360);
  tree->Root()->SetBrowseFolder(bfCustomPath);
  tree->Root()->SetCustomPath(ShellText(folder_));
  Pump();
  TBasicAction action(nullptr);
  struct TCase {
    TWinControl* Clicked;
    TActionBinding* Takes;
    TActionBinding* Other;
  };
  for (const TCase& c : {TCase{tree->InnerTreeView(), tree->Binding(), list->Binding()},
                         TCase{list->InnerListView(), list->Binding(), tree->Binding()}}) {
    SCOPED_TRACE(c.Clicked->ClassName());
    // A click low in the view, below its rows.
    MouseTo(c.Clicked->ClientToScreen(TPoint(c.Clicked->Width() / 2, c.Clicked->Height() - 20)), true);
    ASSERT_TRUE(PumpUntil([&] { return c.Clicked->Focused(); })) << real_input::InputState();
    c.Takes->Executed.clear();
    c.Takes->Updated.clear();
    c.Other->Executed.clear();
    c.Other->Updated.clear();
    EXPECT_TRUE(action.Execute());
    EXPECT_TRUE(action.Update());
    EXPECT_EQ(c.Takes->Executed, std::vector<TBasicAction*>{&action});
    EXPECT_EQ(c.Takes->Updated, std::vector<TBasicAction*>{&action});
    EXPECT_TRUE(c.Other->Executed.empty() && c.Other->Updated.empty());
  }
  // The shell controls' own binding takes nothing: the action finds no
  // one to carry it out.
  tree_->SetVisible(true);
  InnerTree()->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return InnerTree()->Focused(); }));
  EXPECT_FALSE(action.Execute());
  EXPECT_FALSE(action.Update());
}

// A list that counts its container's three hooks.
class THookCountingList : public TvxCustomShellListView {
 public:
  using TvxCustomShellListView::TvxCustomShellListView;
  void SpareUpdateHook() override { ++updates; }
  void RequestViewRefresh() override {
    ++refreshes;
    TvxCustomShellListView::RequestViewRefresh();
  }
  void SparePaintHook() override { ++paints; }
  int updates = 0, refreshes = 0, paints = 0;
};

// The list's own binding is a TvxDataBinding of the list's data; a change
// of the data, of the state and a request for data each reach one of the
// list's hooks.
TEST_F(ShellControlsTest, TheListsBindingCallsItsThreeHooks) {
  auto* list = new THookCountingList(form_.get());
  list->SetParent(form_.get());
  TvxDataBinding* binding = list->DataBinding();
  ASSERT_NE(binding, nullptr);
  EXPECT_STREQ(binding->ClassName(), "TvxDataBinding");
  EXPECT_EQ(binding->DataComponent(), list);
  list->updates = list->refreshes = list->paints = 0;
  binding->NotifyDataChanged(1, 2);
  EXPECT_EQ((std::vector<int>{list->updates, list->refreshes, list->paints}), (std::vector<int>{1, 0, 0}));
  binding->SetReadOnlyState(true);
  EXPECT_EQ((std::vector<int>{list->updates, list->refreshes, list->paints}), (std::vector<int>{1, 1, 0}));
  binding->RequestDataUpdate();
  EXPECT_EQ((std::vector<int>{list->updates, list->refreshes, list->paints}), (std::vector<int>{1, 1, 1}));
}

// A combo box linked to the tree and the list: what stands in for it
// records the folders it is told to show.
class TNavigateRecorder : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  void Dispatch(TMessage& m) override {
    if (m.Msg == VXSM_NAVIGATE) return folders.push_back(vxPidlToPath(reinterpret_cast<PCItemIDList>(m.WParam)));
    TCustomControl::Dispatch(m);
  }
  std::vector<WideString> folders;
};

TEST_F(ShellControlsTest, ALinkedComboBoxIsToldTheFolderOfTheTreeAndOfTheList) {
  auto comboBox = new TNavigateRecorder(form_.get());
  comboBox->SetParent(form_.get());
  InnerTree()->SetLinkedComboBox(comboBox);
  InnerList()->SetLinkedComboBox(comboBox);
  Top()->Expand(false);
  Child(Top(), "A")->SetSelected(true);
  Pump();
  ShowFolder(Path(L"B"));
  // From the tree A; from the list B (the tree, selecting B as the list
  // asks, tells no one).
  EXPECT_EQ(comboBox->folders, (std::vector<WideString>{ShellText(Path(L"A")), ShellText(Path(L"B"))}));
}

TEST_F(ShellControlsTest, NewWindowsKeepTheFolderAndTheIndent) {
  Child(Top(), "B")->SetSelected(true);
  tree_->SetIndent(31);
  const int indent = tree_->Indent();
  ShowFolder(Path(L"A"));
  ASSERT_EQ(InnerTree()->Selected()->Text(), "A");

  // A new window for each control, and for the views inside them.
  tree_->RecreateWnd();
  list_->RecreateWnd();
  Pump();
  ASSERT_NE(InnerTree()->Selected(), nullptr);
  EXPECT_EQ(InnerTree()->Selected()->Text(), "A");
  EXPECT_EQ(tree_->Indent(), indent);
  EXPECT_EQ(Captions(), (std::vector<String>{"a1.txt", "a2.txt"}));

  // Browsing to the folder shown changes nothing; another one is shown.
  TOwnedPidl a = TShellTree::ParsePath(Path(L"A"));
  list_->BrowseTo(a.get());
  EXPECT_EQ(Captions(), (std::vector<String>{"a1.txt", "a2.txt"}));
  TOwnedPidl b = TShellTree::ParsePath(Path(L"B"));
  list_->BrowseTo(b.get());
  EXPECT_EQ(Captions(), (std::vector<String>{"b.txt"}));
  // BrowseTo does not echo to the tree.
  EXPECT_EQ(InnerTree()->Selected()->Text(), "A");
}

// F5 reloads the list and keeps the selected item, and refreshes the tree;
// a name typed in place renames the file or the folder.
TEST_F(ShellControlsTest, F5ReloadsTheListAndANameTypedInPlaceRenamesTheFile) {
  ShowFolder(Path(L"A"));
  InnerList()->SetFocus();
  InnerList()->SetItemIndex(1);
  MakeFile(Path(L"A\\a0.txt"));
  real_input::Key(VK_F5);
  ASSERT_TRUE(PumpUntil([&] { return InnerList()->Items()->Count() == 3; })) << "F5 did not reload";
  EXPECT_EQ(Captions(), (std::vector<String>{"a0.txt", "a1.txt", "a2.txt"}));
  EXPECT_EQ(InnerList()->ItemIndex(), 2) << "the selected file is not selected again";

  // The selected row's name opened, typed over and ended by Enter.
  EditSelectedName(InnerList());
  ASSERT_TRUE(PumpUntil([&] { return InnerList()->IsEditing(); })) << "the name did not open";
  real_input::Type("renamed.txt");
  real_input::Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return Exists(Path(L"A\\renamed.txt")); })) << "the file was not renamed";
  EXPECT_FALSE(Exists(Path(L"A\\a2.txt")));
  HWND edit = nullptr;

  // The same in the tree: F5 shows a new folder, and a folder renamed in
  // place keeps its node under the new name.
  InnerTree()->SetFocus();
  ASSERT_TRUE(CreateDirectoryW(Path(L"C").c_str(), nullptr));
  real_input::Key(VK_F5);
  ASSERT_TRUE(PumpUntil([&] { return Child(Top(), "C") != nullptr; })) << "F5 did not refresh the tree";
  TTreeNode* c = Child(Top(), "C");
  // The folder can be renamed once the shell has said so, which the info
  // thread learns in the background after the refresh.
  ASSERT_TRUE(PumpUntil([&] { return (edit = TreeView_EditLabel(InnerTree()->Handle(), c->ItemId())) != nullptr; }))
      << "the new folder cannot be renamed";
  SetWindowTextA(edit, "Renamed");
  real_input::Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return Exists(Path(L"Renamed")); })) << "the folder was not renamed";
  EXPECT_FALSE(Exists(Path(L"C")));
  EXPECT_EQ(Child(Top(), "Renamed"), c);
  // The node stands for the folder under its new name: selected, the
  // list shows what is in it.
  EXPECT_EQ(vxPidlToPath(InnerTree()->NodePidl(c)), ShellText(Path(L"Renamed")));
  MakeFile(Path(L"Renamed\\inside.txt"));
  c->SetSelected(true);
  ASSERT_TRUE(PumpUntil([&] { return Captions() == std::vector<String>{"inside.txt"}; }))
      << "the list does not show the renamed folder";
}

// The tree watches its selected folder: renamed in place, the folder is
// watched under its new name, and a file made in it is heard. (Watched
// under the name it had, nothing made in it would ever be heard.)
TEST_F(ShellControlsTest, ASelectedFolderRenamedInTheTreeIsWatchedUnderItsNewName) {
  Top()->Expand(false);
  TTreeNode* b = Child(Top(), "B");
  ASSERT_NE(b, nullptr);
  b->SetSelected(true);
  Pump();
  InnerTree()->SetFocus();
  HWND edit = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (edit = TreeView_EditLabel(InnerTree()->Handle(), b->ItemId())) != nullptr; }))
      << "the folder cannot be renamed";
  SetWindowTextA(edit, "Renamed");
  real_input::Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return Exists(Path(L"Renamed")); })) << "the folder was not renamed";
  Pump();

  std::vector<WideString> heard;
  InnerTree()->OnShellChange = [&](TObject*, LONG, PCItemIDList list1, PCItemIDList) {
    heard.push_back(vxPidlToPath(list1));
  };
  const std::wstring made = Path(L"Renamed\\inside.txt");
  MakeFile(made);
  SHChangeNotify(SHCNE_CREATE, SHCNF_PATHW, made.c_str(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !heard.empty(); })) << "the file made in the renamed folder was not heard";
  EXPECT_EQ(heard[0], ShellText(made));
}

// The text the native tree holds for node, which it draws.
std::wstring NativeText(TCustomTreeView* tree, TTreeNode* node) {
  wchar_t text[MAX_PATH] = {};
  TVITEMW it{};
  it.mask = TVIF_TEXT | TVIF_HANDLE;
  it.hItem = node->ItemId();
  it.pszText = text;
  it.cchTextMax = MAX_PATH;
  SendMessageW(tree->Handle(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
  return text;
}

// The text the native list draws for a row.
std::wstring NativeText(TCustomListView* list, int row) {
  wchar_t text[MAX_PATH] = {};
  LVITEMW it{};
  it.pszText = text;
  it.cchTextMax = MAX_PATH;
  SendMessageW(list->Handle(), LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&it));
  return text;
}

// Names in letters the code page has not (Greek, a letter the system
// gives a look-alike for) read in the code page for the program, and both
// views draw them as written. Enter on such a name unchanged, in place,
// leaves the item its name (taken as typed, the look-alike's would replace
// it); a name typed over it renames the item.
TEST_F(ShellControlsTest, NamesOutsideTheCodePageShowAsWrittenAndEnterUnchangedKeepsThem) {
  const std::wstring names[] = {L"\u0391\u03bb\u03c6\u03b1", L"Ku\u015f"};
  for (const std::wstring& name : names) ASSERT_TRUE(CreateDirectoryW(Path(name).c_str(), nullptr));
  InnerTree()->RefreshFromRoot();
  Pump();
  Top()->Expand(false);
  ShowFolder(folder_);
  InnerList()->Reload();
  const auto inCodePage = [](const std::wstring& name) {
    char text[MAX_PATH] = {};
    WideCharToMultiByte(CP_ACP, 0, name.c_str(), -1, text, MAX_PATH, nullptr, nullptr);
    return String(text);
  };
  const String lookAlike = inCodePage(names[1]);
  ASSERT_NE(AnsiToWide(lookAlike), std::u16string(names[1].begin(), names[1].end()));
  for (const std::wstring& name : names) {
    TTreeNode* shown = Child(Top(), inCodePage(name).c_str());
    ASSERT_NE(shown, nullptr) << "the tree holds " << inCodePage(name);
    EXPECT_EQ(NativeText(InnerTree(), shown), name);
    const int row = IndexOf(inCodePage(name).c_str());
    ASSERT_GE(row, 0) << "the list holds " << inCodePage(name);
    EXPECT_EQ(NativeText(InnerList(), row), name);
  }

  TTreeNode* node = Child(Top(), lookAlike.c_str());
  ASSERT_NE(node, nullptr);
  InnerTree()->SetFocus();
  Pump();
  ASSERT_TRUE(PumpUntil([&] { return node->EditText() && InnerTree()->IsEditing(); })) << "the name does not open";
  real_input::Key(VK_RETURN);
  EXPECT_TRUE(PumpUntil([&] { return !InnerTree()->IsEditing(); }));
  Pump();
  EXPECT_TRUE(Exists(Path(names[1]))) << "the tree renamed the folder after its look-alike";
  EXPECT_EQ(Child(Top(), lookAlike.c_str()), node);

  InnerList()->SetFocus();
  InnerList()->SetItemIndex(IndexOf(lookAlike.c_str()));
  EditSelectedName(InnerList());
  ASSERT_TRUE(PumpUntil([&] { return InnerList()->IsEditing(); })) << "the name does not open";
  real_input::Key(VK_RETURN);
  EXPECT_TRUE(PumpUntil([&] { return !InnerList()->IsEditing(); }));
  Pump();
  EXPECT_TRUE(Exists(Path(names[1]))) << "the list renamed the folder after its look-alike";

  InnerList()->SetItemIndex(IndexOf(inCodePage(names[0]).c_str()));
  EditSelectedName(InnerList());
  ASSERT_TRUE(PumpUntil([&] { return InnerList()->IsEditing(); })) << "the name did not open";
  real_input::Type("plain");
  real_input::Key(VK_RETURN);
  EXPECT_TRUE(PumpUntil([&] { return Exists(Path(L"plain")); })) << "the folder was not renamed";
  EXPECT_FALSE(Exists(Path(names[0])));
}

// The view's messages pass through its control's table of them: the
// view wants characters and Tab (Ctrl+Tab leaves the control), and the
// control's bar follows the view's own scrolling, by the keyboard and by
// scroll messages alike.
TEST_F(ShellControlsTest, TheControlsBarFollowsTheViewsOwnScrolling) {
  ShowFolder(Path(L"Many"));
  HWND list = InnerList()->Handle();
  ASSERT_TRUE(list_->VScrollBar()->Visible());
  EXPECT_EQ(SendMessageA(list, WM_GETDLGCODE, 0, 0) & (DLGC_WANTCHARS | DLGC_WANTTAB), DLGC_WANTCHARS | DLGC_WANTTAB);
  EXPECT_EQ(SendMessageA(InnerTree()->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS, DLGC_WANTCHARS);

  for (int i = 0; i < 3; ++i) SendMessageA(list, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(ListView_GetTopIndex(list), 3);
  EXPECT_EQ(list_->VScrollBar()->Position(), GetScrollPos(list, SB_VERT));

  InnerList()->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return InnerList()->Focused(); }));
  real_input::Key(VK_END);
  ASSERT_TRUE(PumpUntil([&] { return ListView_GetTopIndex(list) > 3; })) << real_input::InputState();
  Pump();
  EXPECT_EQ(list_->VScrollBar()->Position(), GetScrollPos(list, SB_VERT));
}

// The container's own bars move the views: the list's report rows by
// whole rows, its list style column by column, its icons by pixels, the
// tree on every track.
TEST_F(ShellControlsTest, TheContainersBarsScrollTheViews) {
  ShowFolder(Path(L"Many"));
  HWND list = InnerList()->Handle();
  ASSERT_EQ(InnerList()->Items()->Count(), 40);
  EXPECT_TRUE(list_->VScrollBar()->Visible()) << "the container shows no bar for the list's";
  int position = 10;
  list_->ScrollContentBy(sbVertical, scTrack, position);
  EXPECT_EQ(ListView_GetTopIndex(list), 10);
  position = 3;
  list_->ScrollContentBy(sbVertical, scTrack, position);
  EXPECT_EQ(ListView_GetTopIndex(list), 3);
  // A line down by the bar's arrow.
  position = 0;
  list_->ScrollContentBy(sbVertical, scLineDown, position);
  EXPECT_EQ(ListView_GetTopIndex(list), 4);
  EXPECT_EQ(position, GetScrollPos(list, SB_VERT));

  // The list style in a list short and narrow enough to need columns.
  InnerList()->SetViewStyle(vsList);
  list_->SetBounds(216, 8, 160, 120);
  Pump();
  position = 2;
  list_->ScrollContentBy(sbHorizontal, scTrack, position);
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), 2);
  position = 1;
  list_->ScrollContentBy(sbHorizontal, scTrack, position);
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), 1);

  // The icon style's bar counts pixels.
  InnerList()->SetViewStyle(vsIcon);
  list_->SetBounds(216, 8, 420, 200);
  Pump();
  position = 50;
  list_->ScrollContentBy(sbVertical, scTrack, position);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 50);
  position = 20;
  list_->ScrollContentBy(sbVertical, scTrack, position);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 20);

  // A newly shown folder starts at its top.
  InnerList()->SetViewStyle(vsReport);
  list_->SetBounds(216, 8, 420, 360);
  position = 12;
  list_->ScrollContentBy(sbVertical, scTrack, position);
  ShowFolder(Path(L"A"));
  ShowFolder(Path(L"Many"));
  EXPECT_EQ(ListView_GetTopIndex(list), 0);

  // The tree: Many opened shows forty folders.
  TTreeNode* many = Child(Top(), "Many");
  many->Expand(false);
  Pump();
  HWND tree = InnerTree()->Handle();
  position = 7;
  tree_->ScrollContentBy(sbVertical, scTrack, position);
  EXPECT_EQ(GetScrollPos(tree, SB_VERT), 7);
  EXPECT_EQ(position, 7);
  EXPECT_EQ(InnerTree()->TopItem()->AbsoluteIndex(), 7);
}

// One folder refreshed (as after a drop on it): its children merge with
// what the folder holds now. Kept ones keep their nodes and what was open
// below them, gone ones leave, new ones come last; a node gone since the
// refresh was posted is left alone.
TEST_F(ShellControlsTest, ARefreshOfOneFolderMergesItsChildren) {
  Top()->Expand(false);
  TTreeNode* a = Child(Top(), "A");
  TTreeNode* many = Child(Top(), "Many");
  TTreeNode* b = Child(Top(), "B");
  many->Expand(false);
  ASSERT_EQ(many->Count(), 40);
  ASSERT_TRUE(DeleteFileW(Path(L"B\\b.txt").c_str()));
  ASSERT_TRUE(RemoveDirectoryW(Path(L"B").c_str()));
  ASSERT_TRUE(CreateDirectoryW(Path(L"0new").c_str(), nullptr));
  HWND tree = InnerTree()->Handle();
  SendMessageA(tree, VXSM_REFRESHFOLDER, WPARAM(Top()), 0);
  std::vector<String> names;
  for (int i = 0; i < Top()->Count(); ++i) names.push_back(Top()->Item(i)->Text());
  EXPECT_EQ(names, (std::vector<String>{"A", "Many", "0new"}));
  EXPECT_EQ(Child(Top(), "A"), a);
  EXPECT_EQ(Child(Top(), "Many"), many);
  EXPECT_TRUE(many->Expanded());
  EXPECT_EQ(many->Count(), 40);
  SendMessageA(tree, VXSM_REFRESHFOLDER, WPARAM(b), 0);
  EXPECT_EQ(Top()->Count(), 3);
}

// Runs a step inside the modal loop of the next menu that opens on this
// thread (posted when the menu asks for its items, so handled by the
// menu's own loop), then closes the menu.
class TInsideNextMenu {
 public:
  explicit TInsideNextMenu(std::function<void()> step) : step_(std::move(step)) {
    static const ATOM windowClass = [] {
      WNDCLASSA c{};
      c.lpfnWndProc = Proc;
      c.hInstance = GetModuleHandleA(nullptr);
      c.lpszClassName = "ShellTestMenuStep";
      return RegisterClassA(&c);
    }();
    current_ = this;
    window_ = CreateWindowExA(0, MAKEINTATOM(windowClass), "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    hook_ = SetWindowsHookExA(WH_CALLWNDPROC, Hook, nullptr, GetCurrentThreadId());
  }
  ~TInsideNextMenu() {
    UnhookWindowsHookEx(hook_);
    DestroyWindow(window_);
    current_ = nullptr;
  }
  bool Ran() const { return ran_; }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_INITMENUPOPUP && current_ && !current_->posted_) {
      current_->posted_ = true;
      PostMessageA(current_->window_, WM_APP, 0, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_APP || !current_) return DefWindowProcA(window, message, wParam, lParam);
    current_->step_();
    current_->ran_ = true;
    EndMenu();
    return 0;
  }

  static inline TInsideNextMenu* current_ = nullptr;
  std::function<void()> step_;
  HWND window_ = nullptr;
  HHOOK hook_ = nullptr;
  bool posted_ = false;
  bool ran_ = false;
};

// A context menu on a folder holds the read lock of the producer of the
// folder's parent while it is open. A rebuild of the tree meanwhile (new
// options, a new root) frees that producer: the menu's lock goes with it
// and the menu closes on a whole tree. A re-selection asked meanwhile waits
// until the menu has closed.
TEST_F(ShellControlsTest, AContextMenuOutlivesTheTreeRebuiltUnderIt) {
  TOwnedPidl b = TShellTree::ParsePath(Path(L"B"));
  TvxCustomShellRoot sameFolder(nullptr, nullptr);
  sameFolder.SetBrowseFolder(bfCustomPath);
  sameFolder.SetCustomPath(ShellText(folder_));
  auto selected = [&] { return InnerTree()->Selected() ? InnerTree()->Selected()->Text() : String("(none)"); };
  struct TCase {
    const char* Change;
    std::function<void()> Make;
    // The selected folder right after the change, the menu still open,
    // and once it has closed; nullptr: not looked at.
    const char* SelectedInside;
    const char* SelectedAfter;
  };
  const TCase cases[] = {
      {"options", [&] { SendMessageA(InnerTree()->Handle(), VXSM_OPTIONSCHANGED, 0, 0); }, nullptr, nullptr},
      {"re-selection", [&] { SendMessageA(InnerTree()->Handle(), VXSM_RESELECT, WPARAM(vxPidlCopy(b.get())), 0); },
       "A", "B"},
      {"root", [&] { SendMessageA(InnerTree()->Handle(), VXSM_ROOTCHANGED, WPARAM(&sameFolder), 0); }, nullptr,
       nullptr},
      // F5's full refresh rebuilds the tree at once, the menu open (the
      // folder selected comes back once it has closed).
      {"full refresh", [&] { InnerTree()->RefreshFromRoot(); }, "", "A"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Change);
    Top()->Expand(false);
    TTreeNode* a = Child(Top(), "A");
    ASSERT_NE(a, nullptr);
    bool menuShown = false;
    String inside;
    TInsideNextMenu step([&] {
      menuShown = IsWindowVisible(FindWindowA("#32768", nullptr));
      c.Make();
      inside = selected();
    });
    a->SetSelected(true);
    InnerTree()->SetFocus();
    Pump();
    ASSERT_EQ(selected(), "A");
    // The menu key opens the menu of the selected folder.
    real_input::Key(VK_APPS);
    ASSERT_TRUE(PumpUntil([&] { return step.Ran(); })) << "no menu opened";
    EXPECT_TRUE(menuShown);
    if (c.SelectedInside && *c.SelectedInside) {
      EXPECT_EQ(inside, c.SelectedInside);
    } else if (c.SelectedInside) {
      EXPECT_NE(inside, "A") << "the tree was not rebuilt under the menu";
    }
    if (c.SelectedAfter) {
      EXPECT_TRUE(PumpUntil([&] { return selected() == c.SelectedAfter; })) << selected();
    }
    Pump();
    // The tree is whole: its folders open and hold what they held.
    Top()->Expand(false);
    ASSERT_NE(Child(Top(), "A"), nullptr);
    Child(Top(), "A")->Expand(false);
    EXPECT_EQ(Child(Top(), "A")->Count(), 0);
    EXPECT_EQ(Top()->Count(), 3);
  }
}

// The header drawn (asked to print its client area) into a bitmap wider
// than the header: pixels beyond the header's edge keep their colour
// except the 10 the last part covers.
void DrawHeader(TvxInnerShellListView* list, int extra, TBitmap& bitmap) {
  RECT window{};
  GetWindowRect(list->Header(), &window);
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(window.right - window.left + extra, window.bottom - window.top);
  bitmap.Canvas()->Brush()->SetColor(clFuchsia);
  bitmap.Canvas()->FillRect(TRect(0, 0, bitmap.Width(), bitmap.Height()));
  SendMessageA(list->Header(), WM_PRINTCLIENT, WPARAM(bitmap.Canvas()->Handle()), PRF_CLIENT);
  GdiFlush();
}

struct TPainterCase {
  const char* Name;
  TvxLookAndFeelKind Kind;
  bool Native;
};

// Where a view shows no shell menu (nothing selected, or menus off) a
// request for a menu from the keyboard gets the control's own handling:
// the view's OnContextPopup runs, and handled there nothing else shows.
// (The request as the system sends it: Wine's list view makes none of the
// menu key.)
TEST_F(ShellControlsTest, WithoutAShellMenuAViewsContextRequestRunsItsEvent) {
  int asked = 0;
  auto take = [&](TObject*, TPoint p, bool& handled) {
    EXPECT_EQ(p, TPoint(-1, -1));
    ++asked;
    handled = true;
  };
  auto request = [](TWinControl* view) {
    SendMessageA(view->Handle(), WM_CONTEXTMENU, WPARAM(view->Handle()), MAKELPARAM(-1, -1));
  };
  InnerList()->OnContextPopup = take;
  InnerList()->SetSelected(nullptr);
  Pump();
  ASSERT_EQ(InnerList()->SelCount(), 0);
  request(InnerList());
  EXPECT_EQ(asked, 1) << "the list, nothing selected";
  InnerTree()->OnContextPopup = take;
  InnerTree()->Options()->SetContextMenus(false);
  request(InnerTree());
  EXPECT_EQ(asked, 2) << "the tree, menus off";
}

TEST_F(ShellControlsTest, TheHeaderIsPaintedByEachPainterPartByPart) {
  ASSERT_NE(InnerList()->Header(), nullptr) << "the header window was not found";
  const int columns = InnerList()->Columns()->Count();
  ASSERT_GE(columns, 2);
  // The list wide enough for a part past the last column.
  int total = 0;
  for (int c = 0; c < columns; ++c) total += ListView_GetColumnWidth(InnerList()->Handle(), c);
  list_->SetBounds(216, 8, total + 80, 360);
  Pump();
  HWND header = InnerList()->Header();
  RECT client{};
  GetClientRect(header, &client);

  // One part per column and one for the rest, in the header's coordinates.
  THeaderItemInfo last;
  SendMessageA(header, VXSM_HEADERITEMINFO, WPARAM(columns - 1), LPARAM(&last));
  EXPECT_EQ(last.Caption, InnerList()->Columns()->Items(columns - 1)->Caption());
  THeaderItemInfo rest;
  SendMessageA(header, VXSM_HEADERITEMINFO, WPARAM(columns), LPARAM(&rest));
  EXPECT_EQ(rest.Rect.Left, last.Rect.Right);
  EXPECT_EQ(rest.Rect.Right, client.right);
  EXPECT_EQ(rest.ImageIndex, -1);
  EXPECT_TRUE(rest.Caption.empty());

  const TPainterCase painters[] = {{"standard", lfStandard, false},   {"flat", lfFlat, false},
                                   {"ultra-flat", lfUltraFlat, false}, {"Office11", lfOffice11, false},
                                   {"native", lfStandard, true}};
  std::vector<std::vector<TColor>> looks;
  const int width = client.right;
  for (const TPainterCase& painter : painters) {
    SCOPED_TRACE(painter.Name);
    list_->Style()->GetLookAndFeel()->SetKind(painter.Kind);
    list_->Style()->GetLookAndFeel()->SetNativeStyle(painter.Native);
    TBitmap bitmap;
    DrawHeader(InnerList(), 20, bitmap);
    const int y = bitmap.Height() / 2;
    for (int x : {width, width + 9}) EXPECT_NE(bitmap.Canvas()->Pixel(x, y), clFuchsia) << x;
    for (int x : {width + 10, width + 19}) EXPECT_EQ(bitmap.Canvas()->Pixel(x, y), clFuchsia) << x;
    // The caption of the first column is drawn inside its part (where
    // the column's alignment puts it).
    THeaderItemInfo first;
    SendMessageA(header, VXSM_HEADERITEMINFO, 0, LPARAM(&first));
    int dark = 0;
    for (int x = first.Rect.Left + 4; x < first.Rect.Right - 4; ++x)
      for (int row = 2; row < bitmap.Height() - 2; ++row)
        if (GetRValue(ColorToRGB(bitmap.Canvas()->Pixel(x, row))) < 100) ++dark;
    EXPECT_GT(dark, 5) << "no caption";
    std::vector<TColor> look;
    for (int x = 0; x < width; x += 3) look.push_back(bitmap.Canvas()->Pixel(x, 1));
    for (int x = 0; x < width; x += 3) look.push_back(bitmap.Canvas()->Pixel(x, bitmap.Height() - 1));
    for (const auto& other : looks) EXPECT_NE(look, other) << "two painters draw the same header";
    looks.push_back(look);
  }

  // The window's own painting draws the same header on the screen.
  TBitmap printed;
  DrawHeader(InnerList(), 0, printed);
  RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  TBitmap shown;
  shown.SetPixelFormat(pf32bit);
  shown.SetSize(printed.Width(), printed.Height());
  HDC screen = GetDC(header);
  BitBlt(shown.Canvas()->Handle(), 0, 0, shown.Width(), shown.Height(), screen, 0, 0, SRCCOPY);
  ReleaseDC(header, screen);
  for (int x = 0; x < client.right; x += 5)
    ASSERT_EQ(shown.Canvas()->Pixel(x, printed.Height() / 2), printed.Canvas()->Pixel(x, printed.Height() / 2)) << x;
}

uint32_t Rgb(COLORREF c) { return uint32_t(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c); }

// The captions of the header as drawn: where the header with its captions
// differs from the same header drawn without them, the ink; under it, row
// by row from the captions' top to their bottom, the ground (each row's
// average across the first column's text area: a skin's face may run from
// light to dark).
struct TCaptionReading {
  std::set<COLORREF> Ink;
  std::vector<COLORREF> Ground;
};
TCaptionReading ReadCaptions(TvxInnerShellListView* list) {
  TBitmap with, without;
  DrawHeader(list, 0, with);
  std::vector<String> captions;
  for (int i = 0; i < list->Columns()->Count(); ++i) {
    captions.push_back(list->Columns()->Items(i)->Caption());
    list->Columns()->Items(i)->SetCaption("");
  }
  DrawHeader(list, 0, without);
  for (int i = 0; i < list->Columns()->Count(); ++i) list->Columns()->Items(i)->SetCaption(captions[size_t(i)]);
  THeaderItemInfo first;
  SendMessageA(list->Header(), VXSM_HEADERITEMINFO, 0, LPARAM(&first));
  TCaptionReading reading;
  int top = with.Height(), bottom = -1;
  for (int y = 0; y < with.Height(); ++y)
    for (int x = 0; x < with.Width(); ++x) {
      const COLORREF ink = ColorToRGB(with.Canvas()->Pixel(x, y));
      if (ink == ColorToRGB(without.Canvas()->Pixel(x, y))) continue;
      reading.Ink.insert(ink);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  for (int y = top; y <= bottom; ++y) {
    uint64_t r = 0, g = 0, b = 0, n = 0;
    for (int x = first.Rect.Left + 4; x < first.Rect.Right - 4; ++x, ++n) {
      const COLORREF ground = ColorToRGB(without.Canvas()->Pixel(x, y));
      r += GetRValue(ground), g += GetGValue(ground), b += GetBValue(ground);
    }
    reading.Ground.push_back(RGB(r / n, g / n, b / n));
  }
  return reading;
}

// How a colour reads on the captions' ground: on its weakest row.
double Reads(COLORREF color, const std::vector<COLORREF>& ground) {
  double weakest = 21;
  for (COLORREF row : ground) weakest = std::min(weakest, colorcontrast::Contrast(Rgb(color), Rgb(row)));
  return weakest;
}

// The captions are in the system's button text colour, whatever the
// painter, in every skin whose header ground it reads on at 2:1 or more.
// On a header too dark for it they take a colour that reads there at 2:1,
// the nearest: still short of 3:1.
TEST_F(ShellControlsTest, HeaderCaptionsAreInButtonTextWhereverItReads) {
  TvdSkinModules skins;
  TvxExtendedStylePainters* registry = vxGetStylePainterRegistry();
  std::vector<String> looks{""};
  for (int i = 0; i < registry->Count(); ++i) looks.push_back(registry->NameAt(i));
  list_->Style()->GetLookAndFeel()->SetNativeStyle(false);
  const COLORREF buttonText = GetSysColor(COLOR_BTNTEXT);
  int moved = 0;
  for (const String& look : looks) {
    SCOPED_TRACE(look.empty() ? "no skin" : look.c_str());
    list_->Style()->GetLookAndFeel()->SetSkinName(look);
    const TCaptionReading reading = ReadCaptions(InnerList());
    ASSERT_FALSE(reading.Ink.empty());
    const double reads = Reads(buttonText, reading.Ground);
    if (reads >= colorcontrast::kLegible) {
      EXPECT_TRUE(reading.Ink.count(buttonText)) << reads;
      continue;
    }
    ++moved;
    EXPECT_FALSE(reading.Ink.count(buttonText));
    double strongest = 0;
    for (COLORREF ink : reading.Ink) strongest = std::max(strongest, Reads(ink, reading.Ground));
    EXPECT_GE(strongest, colorcontrast::kLegible);
    EXPECT_LT(strongest, 3.0);
    std::printf("%s: button text reads %.2f:1 on its header, the caption %.2f:1\n", look.c_str(), reads, strongest);
  }
  std::printf("%d of %zu looks move the captions\n", moved, looks.size());
  EXPECT_GT(moved, 0);
  list_->Style()->GetLookAndFeel()->SetSkinName("");
}

TEST_F(ShellControlsTest, AHeaderItemIsHotUnderThePointerAndPressedUntilTheCaptureGoes) {
  HWND header = InnerList()->Header();
  ASSERT_NE(header, nullptr);
  THeaderItemInfo second;
  SendMessageA(header, VXSM_HEADERITEMINFO, 1, LPARAM(&second));
  POINT p{(second.Rect.Left + second.Rect.Right) / 2, (second.Rect.Top + second.Rect.Bottom) / 2};
  ClientToScreen(header, &p);
  MouseTo(TPoint(p.x, p.y), false);
  Pump();
  // Under the pointer the item is hot, unless a column shows an image.
  THeaderItemInfo hot;
  SendMessageA(header, VXSM_HEADERITEMINFO, 1, LPARAM(&hot));
  EXPECT_EQ(hot.State, vxbsHot);
  InnerList()->Columns()->Items(0)->SetImageIndex(0);
  SendMessageA(header, VXSM_HEADERITEMINFO, 1, LPARAM(&hot));
  EXPECT_EQ(hot.State, vxbsNormal);
  InnerList()->Columns()->Items(0)->SetImageIndex(-1);
  Mouse(MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(PumpUntil([&] { return InnerList()->PressedHeaderItem() == 1; }));
  THeaderItemInfo pressed;
  SendMessageA(header, VXSM_HEADERITEMINFO, 1, LPARAM(&pressed));
  EXPECT_EQ(pressed.State, vxbsPressed);
  Mouse(MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(PumpUntil([&] { return InnerList()->PressedHeaderItem() == -1; }));
  SendMessageA(header, VXSM_HEADERITEMINFO, 1, LPARAM(&pressed));
  EXPECT_NE(pressed.State, vxbsPressed);

  // On the divider between two items nothing is pressed.
  POINT divider{second.Rect.Left, (second.Rect.Top + second.Rect.Bottom) / 2};
  ClientToScreen(header, &divider);
  MouseTo(TPoint(divider.x, divider.y), false);
  Pump();
  Mouse(MOUSEEVENTF_LEFTDOWN);
  Pump();
  EXPECT_EQ(InnerList()->PressedHeaderItem(), -1);
  Mouse(MOUSEEVENTF_LEFTUP);
  Pump();
}

// A window of another part of the program that takes files.
class DragOutTest : public ShellControlsTest {
 protected:
  void SetUp() override {
    ShellControlsTest::SetUp();
    target_ = std::make_unique<TForm>(nullptr);
    target_->SetBounds(700, 40, 200, 200);
    target_->Show();
    ASSERT_EQ(RegisterDragDrop(target_->Handle(), &drop_), S_OK);
    Pump();
  }
  void TearDown() override {
    RevokeDragDrop(target_->Handle());
    target_.reset();
    ShellControlsTest::TearDown();
  }

  // Presses at from in view and drags past the threshold: the drag's
  // loop starts inside the view's handling. Once that loop holds the
  // mouse, a second thread moves the pointer over the target, which ends
  // the drag. Pumps until done() holds (by default: something was
  // dropped) and answers it.
  bool DragToTarget(TWinControl* view, TPoint from, const std::function<bool()>& done = nullptr) {
    const TPoint to = target_->ClientToScreen(TPoint(100, 100));
    MouseTo(from, false);
    Pump();
    Mouse(MOUSEEVENTF_LEFTDOWN);
    MouseTo(TPoint(from.X + 12, from.Y + 12), false);
    const DWORD uiThread = GetCurrentThreadId();
    HWND window = view->Handle();
    std::thread mover([uiThread, window, to] {
      const DWORD start = GetTickCount();
      GUITHREADINFO info{};
      info.cbSize = sizeof(info);
      while (GetTickCount() - start < testing_support::WaitCeilingMs(5000)) {
        if (GetGUIThreadInfo(uiThread, &info) && info.hwndCapture && info.hwndCapture != window) break;
        WaitForSingleObject(GetCurrentThread(), 10);
      }
      MouseTo(to, false);
      MouseTo(TPoint(to.X + 5, to.Y + 5), false);
      // The target has five seconds to end the drag; then the button goes
      // up, so that a drag that failed to end fails the test, not holds it.
      while (GetTickCount() - start < testing_support::WaitCeilingMs(10000)) {
        if (GetGUIThreadInfo(uiThread, &info) && !info.hwndCapture) break;
        WaitForSingleObject(GetCurrentThread(), 10);
      }
      Mouse(MOUSEEVENTF_LEFTUP);
    });
    const bool finished = PumpUntil(done ? done : [&] { return !drop_.files.empty(); });
    mover.join();
    Pump();
    return finished;
  }

  std::unique_ptr<TForm> target_;
  TRecordingDropTarget drop_;
};

// A folder dragged out of the tree and moved away by the target leaves
// its parent's node; the other nodes stay as they were.
TEST_F(DragOutTest, AFolderMovedOutOfTheTreeLeavesItsParentsNode) {
  Top()->Expand(false);
  TTreeNode* many = Child(Top(), "Many");
  drop_.moveTo = Tree().Path(L"MovedB");
  const TRect b = Child(Top(), "B")->DisplayRect(true);
  ASSERT_TRUE(DragToTarget(InnerTree(), InnerTree()->ClientToScreen(TPoint(b.Left + 3, (b.Top + b.Bottom) / 2))))
      << "nothing was dropped";
  EXPECT_EQ(drop_.files, (std::vector<std::wstring>{Path(L"B")}));
  ASSERT_TRUE(PumpUntil([&] { return Child(Top(), "B") == nullptr; })) << "B still shows";
  EXPECT_EQ(Child(Top(), "Many"), many);
  EXPECT_NE(Child(Top(), "A"), nullptr);
  RemoveTree(drop_.moveTo);
}

TEST_F(DragOutTest, FilesDraggedOutOfTheListArriveInADropTarget) {
  ShowFolder(Path(L"A"));
  ASSERT_TRUE(DragToTarget(InnerList(), RowPoint(1))) << "nothing was dropped";
  EXPECT_EQ(drop_.enters, 1);
  EXPECT_EQ(drop_.files, (std::vector<std::wstring>{Path(L"A\\a2.txt")}));
  EXPECT_EQ(drop_.allowed, DWORD(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK));
  // A copy: the file stays where it was.
  EXPECT_TRUE(Exists(Path(L"A\\a2.txt")));
}

// Escape ends a drag without a drop: the target is left, nothing arrives.
// The target is offered only the effects the settings allow.
// With drags of objects not allowed the tree's drag mode is manual: a
// node dragged to a target carries nothing there and stays.
TEST_F(DragOutTest, ATreeNotAllowedToDragObjectsDragsNoFolderOut) {
  tree_->DragDropSettings()->SetAllowDragObjects(false);
  Top()->Expand(false);
  const TRect b = Child(Top(), "B")->DisplayRect(true);
  EXPECT_FALSE(DragToTarget(InnerTree(), InnerTree()->ClientToScreen(TPoint(b.Left + 3, (b.Top + b.Bottom) / 2)),
                            [&] { return drop_.enters > 0; }))
      << "the target was entered";
  EXPECT_TRUE(drop_.files.empty());
  EXPECT_NE(Child(Top(), "B"), nullptr);
}

TEST_F(DragOutTest, EscapeCancelsADragOfferingTheAllowedEffects) {
  ShowFolder(Path(L"A"));
  InnerList()->DragDropSettings()->SetDropEffect(1 << deCopy | 1 << deLink);
  drop_.escape = true;
  ASSERT_TRUE(DragToTarget(InnerList(), RowPoint(0), [&] { return drop_.leaves > 0; }))
      << "the drag was not cancelled";
  EXPECT_EQ(drop_.enters, 1);
  EXPECT_TRUE(drop_.files.empty());
  EXPECT_EQ(drop_.allowed, DWORD(DROPEFFECT_COPY | DROPEFFECT_LINK));
}


// A drop on a folder of the list or the tree goes to the folder's own
// drop target, highlighted while the pointer is over it; the list's empty
// area is the list's folder, the tree's has none. Without modifier keys
// the settings' default effect (move) is proposed.
TEST_F(ShellControlsTest, ADropOnAFolderIsHandedToTheFoldersOwnTarget) {
  MakeFile(Path(L"carried.txt"));
  TvxComPtr<IShellFolder> parent = TShellTree::BindFolder(TShellTree::ParsePath(folder_).get());
  TOwnedPidl item = TShellTree::ParsePath(Path(L"carried.txt"));
  LPCITEMIDLIST last[1] = {vxNativePidl(vxPidlLastItem(item.get()))};
  TvxComPtr<IDataObject> data;
  ASSERT_HRESULT_SUCCEEDED(parent->GetUIObjectOf(nullptr, 1, last, IID_IDataObject, nullptr,
                                                 reinterpret_cast<void**>(data.GetAddressOf())));
  ShowFolder(folder_);
  const int b = IndexOf("B");
  ASSERT_GE(b, 0);
  auto at = [](TPoint p) { return POINTL{p.X, p.Y}; };

  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_HRESULT_SUCCEEDED(InnerList()->OleDragEnter(data.Get(), MK_LBUTTON, at(RowPoint(b)), &effect));
  EXPECT_EQ(InnerList()->DropItemIndex(), b);
  ASSERT_NE(InnerList()->CurrentDropTarget(), nullptr);
  // Over the empty area the list's own folder takes over.
  const TPoint empty = InnerList()->ClientToScreen(TPoint(300, 300));
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_HRESULT_SUCCEEDED(InnerList()->OleDragOver(MK_LBUTTON | MK_CONTROL, at(empty), &effect));
  EXPECT_EQ(InnerList()->DropItemIndex(), -1);
  EXPECT_NE(InnerList()->CurrentDropTarget(), nullptr);

  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_HRESULT_SUCCEEDED(InnerList()->OleDrop(data.Get(), MK_LBUTTON, at(RowPoint(b)), &effect));
  EXPECT_EQ(effect, DWORD(DROPEFFECT_MOVE));
  EXPECT_EQ(InnerList()->CurrentDropTarget(), nullptr);
  EXPECT_EQ(InnerList()->DropItemIndex(), -1);

  // In the tree B's node is the target, and what B holds is read again
  // after the drop; below the last node there is no target at all.
  Top()->Expand(false);
  TTreeNode* node = Child(Top(), "B");
  ASSERT_NE(node, nullptr);
  node->Expand(false);
  ASSERT_TRUE(CreateDirectoryW(Path(L"B\\Fresh").c_str(), nullptr));
  const TRect text = node->DisplayRect(true);
  const TPoint onB = InnerTree()->ClientToScreen(TPoint(text.Left + 3, (text.Top + text.Bottom) / 2));
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_HRESULT_SUCCEEDED(InnerTree()->OleDragEnter(data.Get(), MK_LBUTTON, at(onB), &effect));
  EXPECT_EQ(InnerTree()->DropNode(), node);
  EXPECT_NE(InnerTree()->CurrentDropTarget(), nullptr);
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_HRESULT_SUCCEEDED(
      InnerTree()->OleDragOver(MK_LBUTTON, at(InnerTree()->ClientToScreen(TPoint(20, 340))), &effect));
  EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
  EXPECT_EQ(InnerTree()->CurrentDropTarget(), nullptr);
  EXPECT_EQ(InnerTree()->DropNode(), nullptr);
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_HRESULT_SUCCEEDED(InnerTree()->OleDrop(data.Get(), MK_LBUTTON, at(onB), &effect));
  EXPECT_EQ(effect, DWORD(DROPEFFECT_MOVE));
  EXPECT_EQ(InnerTree()->DropNode(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Child(node, "Fresh") != nullptr; })) << "B's node was not read again";
}

TEST(ShellDropEffect, WithoutAKeyTheDefaultEffectReplacesTheProposalThatAllowsIt) {
  TvxDragDropSettings settings;
  settings.SetDefaultDropEffect(deLink);
  const DWORD all = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
  const struct {
    DWORD Keys;
    DWORD Proposed;
    DWORD Expected;
  } cases[] = {{0, all, DROPEFFECT_LINK},
               {MK_LBUTTON | MK_RBUTTON, all, DROPEFFECT_LINK},
               {MK_SHIFT, all, all},
               {MK_CONTROL, all, all},
               {MK_ALT, all, all},
               // A source that allows no link keeps its own proposal.
               {0, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY | DROPEFFECT_MOVE},
               {0, DROPEFFECT_NONE, DROPEFFECT_NONE}};
  for (const auto& c : cases) {
    DWORD effect = c.Proposed;
    vxApplyDefaultDropEffect(c.Keys, &settings, &effect);
    EXPECT_EQ(effect, c.Expected) << c.Keys << " " << c.Proposed;
  }
  // The settings' effects as the system's values: copy 1, move 2, link 4.
  for (auto [value, mask] : {std::pair{deCopy, 1}, {deMove, 2}, {deLink, 4}}) {
    settings.SetDefaultDropEffect(value);
    settings.SetDropEffect(TvxDropEffectSet(1 << value));
    EXPECT_EQ(settings.DefaultEffectValue(), mask);
    EXPECT_EQ(settings.AllowedEffects(), mask);
  }
  TvxDropSource* source = new TvxDropSource;
  EXPECT_EQ(source->QueryContinueDrag(TRUE, MK_LBUTTON), DRAGDROP_S_CANCEL);
  EXPECT_EQ(source->QueryContinueDrag(FALSE, MK_LBUTTON), S_OK);
  EXPECT_EQ(source->QueryContinueDrag(FALSE, 0), DRAGDROP_S_DROP);
  EXPECT_EQ(source->GiveFeedback(DROPEFFECT_MOVE), DRAGDROP_S_USEDEFAULTCURSORS);
  // Its references are counted; it answers its own interface and IUnknown.
  void* asked = nullptr;
  EXPECT_EQ(source->QueryInterface(IID_IDropTarget, &asked), E_NOINTERFACE);
  EXPECT_EQ(asked, nullptr);
  ASSERT_EQ(source->QueryInterface(IID_IDropSource, &asked), S_OK);
  EXPECT_EQ(asked, static_cast<IDropSource*>(source));
  ASSERT_EQ(source->QueryInterface(IID_IUnknown, &asked), S_OK);
  EXPECT_EQ(source->Release(), 2u);
  EXPECT_EQ(source->Release(), 1u);
  EXPECT_EQ(source->Release(), 0u);
}

// Every published property of the tree, its sub-objects' included, goes
// through a form stream and comes back.
TEST(ShellTreeViewStream, PublishedPropertiesGoThroughAFormStream) {
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  vxRegisterShellClasses();
  const WideString folder = ShellText(Tree().Path(L"Beta"));
  TMemoryStream stream;
  {
    TForm form(nullptr);
    auto tree = new TvxShellTreeView(&form);
    tree->SetName("Folders");
    tree->SetAutoExpand(true);
    tree->SetChangeDelay(250);
    tree->SetHideSelection(false);
    tree->SetIndent(27);
    tree->SetRightClickSelect(false);
    tree->Options()->SetShowHidden(true);
    tree->Options()->SetContextMenus(false);
    tree->DragDropSettings()->SetDefaultDropEffect(deCopy);
    tree->DragDropSettings()->SetDropEffect(1 << deCopy | 1 << deLink);
    tree->Root()->SetBrowseFolder(bfCustomPath);
    tree->Root()->SetCustomPath(folder);
    tree->SetShowButtons(false);
    tree->SetShowInfoTips(true);
    tree->SetShowLines(false);
    tree->SetShowRoot(false);
    tree->SetTreeHotTrack(true);
    auto states = new TImageList(&form);
    states->SetName("States");
    tree->SetStateImages(states);
    TWriter(stream).WriteRootComponent(form);
  }
  stream.SetPosition(0);
  TForm form(nullptr);
  ReadComponentTree(stream, form);
  auto tree = dynamic_cast<TvxShellTreeView*>(form.FindComponent("Folders"));
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(tree->AutoExpand());
  EXPECT_EQ(tree->ChangeDelay(), 250);
  EXPECT_FALSE(tree->HideSelection());
  EXPECT_EQ(tree->Indent(), 27);
  EXPECT_FALSE(tree->RightClickSelect());
  EXPECT_TRUE(tree->Options()->ShowHidden());
  EXPECT_FALSE(tree->Options()->ContextMenus());
  EXPECT_EQ(tree->DragDropSettings()->DefaultDropEffect(), deCopy);
  EXPECT_EQ(tree->DragDropSettings()->DropEffect(), TvxDropEffectSet(1 << deCopy | 1 << deLink));
  EXPECT_EQ(tree->Root()->BrowseFolder(), bfCustomPath);
  EXPECT_EQ(tree->Root()->CustomPath(), folder);
  EXPECT_FALSE(tree->ShowButtons());
  EXPECT_TRUE(tree->ShowInfoTips());
  EXPECT_FALSE(tree->ShowLines());
  EXPECT_FALSE(tree->ShowRoot());
  EXPECT_TRUE(tree->TreeHotTrack());
  EXPECT_EQ(tree->StateImages(), form.FindComponent("States"));
  EXPECT_NE(tree->StateImages(), nullptr);
}

// The tree's published Boolean and Integer settings carry the defaults a
// stream leaves out; a new tree still selects with the right button, and
// that value, unlike the default, goes into the stream.
TEST(ShellTreeViewStream, PublishedDefaultsAndANewTreesRightClickSelection) {
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  vxRegisterShellClasses();
  const struct {
    const char* Name;
    int64_t Default;
  } defaults[] = {{"AutoExpand", 0},  {"ChangeDelay", 0}, {"HideSelection", 1}, {"RightClickSelect", 0},
                  {"ShowButtons", 1}, {"ShowInfoTips", 0}, {"ShowLines", 1},    {"ShowRoot", 1},
                  {"TreeHotTrack", 0}};
  for (const auto& d : defaults) {
    const TPropInfo* prop = TvxShellTreeViewClass()->FindProperty(d.Name);
    ASSERT_NE(prop, nullptr) << d.Name;
    ASSERT_TRUE(prop->Default.has_value()) << d.Name;
    EXPECT_EQ(*prop->Default, d.Default) << d.Name;
  }
  for (const bool value : {true, false}) {
    TMemoryStream stream;
    {
      TForm form(nullptr);
      auto tree = new TvxShellTreeView(&form);
      tree->SetName("Folders");
      EXPECT_TRUE(tree->RightClickSelect());
      tree->SetRightClickSelect(value);
      TWriter(stream).WriteRootComponent(form);
    }
    const std::string bytes(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.Size()));
    EXPECT_NE(bytes.find("RightClickSelect"), std::string::npos) << value;
    stream.SetPosition(0);
    TForm form(nullptr);
    ReadComponentTree(stream, form);
    auto tree = dynamic_cast<TvxShellTreeView*>(form.FindComponent("Folders"));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->RightClickSelect(), value);
  }
}

// A list's rows as their captions: the selected ones and the focused one.
struct TRows {
  std::vector<String> Selected;
  String Focused;
  bool operator==(const TRows&) const = default;
};

void PrintTo(const TRows& rows, std::ostream* out) {
  *out << "selected:";
  for (const String& s : rows.Selected) *out << " " << s;
  *out << ", focused: " << rows.Focused;
}

class ShellListRefreshTest : public ShellControlsTest {
 protected:
  TRows Rows() {
    TRows rows;
    HWND list = InnerList()->Handle();
    for (int i = ListView_GetNextItem(list, -1, LVNI_SELECTED); i >= 0; i = ListView_GetNextItem(list, i, LVNI_SELECTED))
      rows.Selected.push_back(InnerList()->Items()->Item(i)->Caption());
    const int focused = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
    if (focused >= 0) rows.Focused = InnerList()->Items()->Item(focused)->Caption();
    return rows;
  }
  // Tells the shell of a file made and waits until the list has handled
  // the change (it reloads before it tells its handler).
  void AnnounceAndReload(const std::wstring& made) {
    bool heard = false;
    InnerList()->OnShellChange = [&](TObject*, LONG, PCItemIDList, PCItemIDList) { heard = true; };
    TScopeExit unhook([&] { InnerList()->OnShellChange = nullptr; });
    SHChangeNotify(SHCNE_CREATE, SHCNF_PATHW, made.c_str(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return heard; })) << "the change was not heard";
  }
};

// A reload after a shell change leaves no row selected or focused (F5
// keeps the selected row: F5ReloadsTheList... above); with multi-select
// on, F5 keeps none either.
TEST_F(ShellListRefreshTest, AShellChangeAndAMultiSelectF5KeepNoSelection) {
  tree_->SetShellListView(nullptr);
  ShowFolder(Path(L"A"));
  ASSERT_EQ(Captions(), (std::vector<String>{"a1.txt", "a2.txt"}));
  InnerList()->SetItemIndex(1);
  ASSERT_EQ(Rows(), (TRows{{"a2.txt"}, "a2.txt"}));
  MakeFile(Path(L"A\\a0.txt"));
  AnnounceAndReload(Path(L"A\\a0.txt"));
  EXPECT_EQ(Captions(), (std::vector<String>{"a0.txt", "a1.txt", "a2.txt"}));
  EXPECT_EQ(Rows(), TRows{});

  InnerList()->SetMultiSelect(true);
  Pump();
  InnerList()->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return InnerList()->Focused(); }));
  InnerList()->SetItemIndex(2);
  ASSERT_EQ(Rows().Selected, std::vector<String>{"a2.txt"});
  real_input::Key(VK_F5);
  Pump();
  EXPECT_EQ(Captions(), (std::vector<String>{"a0.txt", "a1.txt", "a2.txt"}));
  EXPECT_EQ(Rows(), TRows{});
}

// Answers the message boxes this thread shows with Enter (real input),
// keeping their texts.
class TMessageBoxAnswers {
 public:
  TMessageBoxAnswers() { timer_ = SetTimer(nullptr, 0, 30, &TMessageBoxAnswers::Tick); }
  ~TMessageBoxAnswers() { KillTimer(nullptr, timer_); }
  static std::vector<std::string>& Texts() {
    static std::vector<std::string> texts;
    return texts;
  }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = real_input::ShownDialog();
    // A box answered may take a while to close; the next one comes after
    // a look that finds none.
    static HWND answered = nullptr;
    if (!box) answered = nullptr;
    if (!box || box == answered) return;
    answered = box;
    char text[512] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
    Texts().push_back(text);
    SetForegroundWindow(box);
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_RETURN;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
  }
  UINT_PTR timer_ = 0;
};

// A name typed in place that no file can take, or that another file has,
// leaves every file as it was, and nothing is said; a good name renames.
TEST_F(ShellControlsTest, ANameTheShellRefusesLeavesTheFilesAsTheyWere) {
  ShowFolder(Path(L"A"));
  SetForegroundWindow(form_->Handle());
  InnerList()->SetFocus();
  InnerList()->SetItemIndex(0);
  Pump();
  TMessageBoxAnswers answers;
  const char* refused[] = {"a<b", "con", "nul.txt", "a2.txt", "A2.TXT"};
  for (const char* name : refused) {
    HWND edit = ListView_EditLabel(InnerList()->Handle(), 0);
    ASSERT_NE(edit, nullptr);
    SetWindowTextA(edit, name);
    real_input::Key(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !InnerList()->IsEditing(); })) << name;
    Pump();
    EXPECT_TRUE(Exists(Path(L"A\\a1.txt"))) << name;
    EXPECT_TRUE(Exists(Path(L"A\\a2.txt"))) << name;
    EXPECT_EQ(Captions(), (std::vector<String>{"a1.txt", "a2.txt"})) << name;
    SetForegroundWindow(form_->Handle());
    InnerList()->SetFocus();
    Pump();
  }
  HWND edit = ListView_EditLabel(InnerList()->Handle(), 0);
  ASSERT_NE(edit, nullptr);
  SetWindowTextA(edit, "b1.txt");
  real_input::Key(VK_RETURN);
  EXPECT_TRUE(PumpUntil([&] { return Exists(Path(L"A\\b1.txt")); })) << "not renamed";
  EXPECT_FALSE(Exists(Path(L"A\\a1.txt")));

  // In the tree, a refused name gives the node its old text back.
  InnerTree()->SetFocus();
  Top()->Expand(false);
  TTreeNode* b = Child(Top(), "B");
  ASSERT_NE(b, nullptr);
  for (const char* name : {"a<b", "A"}) {
    ASSERT_TRUE(PumpUntil([&] { return (edit = TreeView_EditLabel(InnerTree()->Handle(), b->ItemId())) != nullptr; }))
        << name;
    SetWindowTextA(edit, name);
    real_input::Key(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !InnerTree()->IsEditing(); })) << name;
    Pump();
    EXPECT_TRUE(Exists(Path(L"B"))) << name;
    EXPECT_EQ(b->Text(), "B") << name;
  }
  for (const std::string& text : TMessageBoxAnswers::Texts()) ADD_FAILURE() << "said: " << text;
}

}  // namespace

// A change heard while a name is typed in place reloads the views at once.
// The list's edit ends unused (the reloaded rows would have given the name
// to the file that then sat on its row); the tree's rebuild drops the node
// under the edit, and no folder is renamed.
TEST_F(ShellControlsTest, AChangeHeardWhileANameIsTypedInPlaceReloadsAtOnceAndRenamesNothing) {
  ShowFolder(Path(L"A"));
  InnerList()->SetFocus();
  int heard = 0;
  InnerList()->OnShellChange = [&](TObject*, LONG, PCItemIDList, PCItemIDList) { ++heard; };
  HWND edit = ListView_EditLabel(InnerList()->Handle(), IndexOf("a2.txt"));
  ASSERT_NE(edit, nullptr);
  SetWindowTextA(edit, "renamed.txt");
  MakeFile(Path(L"A\\a0.txt"));
  SHChangeNotify(SHCNE_CREATE, SHCNF_PATHW, Path(L"A\\a0.txt").c_str(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return heard > 0; })) << "the change was not heard";
  EXPECT_FALSE(InnerList()->IsEditing());
  ASSERT_TRUE(PumpUntil([&] { return Captions() == std::vector<String>{"a0.txt", "a1.txt", "a2.txt"}; }))
      << "the change did not show";
  Pump();
  for (const wchar_t* name : {L"A\\a0.txt", L"A\\a1.txt", L"A\\a2.txt"}) EXPECT_TRUE(Exists(Path(name)));
  EXPECT_FALSE(Exists(Path(L"A\\renamed.txt")));

  heard = 0;
  InnerTree()->OnShellChange = [&](TObject*, LONG, PCItemIDList, PCItemIDList) { ++heard; };
  InnerTree()->SetFocus();
  // The tree watches the folder of its selected node, and what lies below.
  Top()->SetSelected(true);
  Top()->Expand(false);
  TTreeNode* b = Child(Top(), "B");
  ASSERT_NE(b, nullptr);
  edit = TreeView_EditLabel(InnerTree()->Handle(), b->ItemId());
  ASSERT_NE(edit, nullptr);
  SetWindowTextA(edit, "Renamed");
  ASSERT_TRUE(CreateDirectoryW(Path(L"D").c_str(), nullptr));
  SHChangeNotify(SHCNE_MKDIR, SHCNF_PATHW, Path(L"D").c_str(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return heard > 0; })) << "the change was not heard";
  EXPECT_FALSE(InnerTree()->IsEditing());
  EXPECT_NE(Child(Top(), "D"), nullptr);
  Pump();
  EXPECT_TRUE(Exists(Path(L"B")));
  EXPECT_FALSE(Exists(Path(L"Renamed")));
}

// The tree drags its items while drags are allowed: its drag mode follows
// AllowDragObjects, and a click on a node in that mode selects the node
// and leaves no drag running (the native tree tells of a drag it sees).
// The control itself drags only once a program sets it to: then a left
// press on a node begins the control's drag and goes no further (the node
// is not selected, the control hears of no press).
TEST_F(ShellControlsTest, OnlyAControlSetToDragItselfTakesTheLeftPressFromTheTree) {
  EXPECT_EQ(tree_->DragMode(), dmManual);
  EXPECT_EQ(InnerTree()->DragMode(), dmAutomatic);
  tree_->DragDropSettings()->SetAllowDragObjects(false);
  EXPECT_EQ(InnerTree()->DragMode(), dmManual);
  tree_->DragDropSettings()->SetAllowDragObjects(true);
  EXPECT_EQ(InnerTree()->DragMode(), dmAutomatic);

  Top()->Expand(false);
  Pump();
  TTreeNode* a = Child(Top(), "A");
  TTreeNode* b = Child(Top(), "B");
  ASSERT_TRUE(a && b);
  const auto label = [&](TTreeNode* node) {
    const TRect r = node->DisplayRect(true);
    return InnerTree()->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  };
  int presses = 0;
  tree_->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++presses; };
  MouseTo(label(a), true);
  Pump();
  EXPECT_EQ(InnerTree()->Selected(), a);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(DragSource(), nullptr) << "a click left a drag running";
  CancelDrag();

  tree_->SetDragMode(dmAutomatic);
  MouseAt(label(b), MOUSEEVENTF_LEFTDOWN);
  Pump();
  EXPECT_TRUE(tree_->Dragging());
  MouseAt(label(b), MOUSEEVENTF_LEFTUP);
  EXPECT_TRUE(PumpUntil([&] { return !tree_->Dragging(); }));
  EXPECT_EQ(InnerTree()->Selected(), a);
  EXPECT_EQ(presses, 1);

  tree_->SetDragMode(dmManual);
  // Away from the last press: not a double click.
  Sleep(GetDoubleClickTime());
  MouseTo(label(b), true);
  Pump();
  EXPECT_EQ(InnerTree()->Selected(), b);
  EXPECT_EQ(presses, 2);
  tree_->OnMouseDown = nullptr;
}

// A click on a column's header leaves the rows in the shell's order
// (folders first, then by name) and the row selected selected; no column
// shows a sort mark.
TEST_F(ShellControlsTest, AHeaderClickLeavesTheRowsInTheShellsOrder) {
  MakeFile(Path(L"A\\a1.txt"), 5000);
  MakeFile(Path(L"A\\b.txt"), 2000);
  CreateDirectoryW(Path(L"A\\z").c_str(), nullptr);
  ShowFolder(Path(L"A"));
  SetForegroundWindow(form_->Handle());
  InnerList()->SetItemIndex(IndexOf("b.txt"));
  const std::vector<String> order{"z", "a1.txt", "a2.txt", "b.txt"};
  ASSERT_EQ(Captions(), order);
  HWND header = ListView_GetHeader(InnerList()->Handle());
  ASSERT_NE(header, nullptr);
  // Clicks on one column land apart, each a click of its own rather than
  // a double click.
  for (int column : {1, 1, 0, 0, 2}) {
    RECT r{};
    Header_GetItemRect(header, column, &r);
    POINT p{(r.left + r.right) / 2 + (column % 2 ? 12 : -12), (r.top + r.bottom) / 2};
    ClientToScreen(header, &p);
    MouseTo(TPoint(p.x, p.y), true);
    Pump();
    EXPECT_EQ(Captions(), order) << "column " << column;
    EXPECT_EQ(InnerList()->ItemIndex(), IndexOf("b.txt")) << "column " << column;
    for (int c = 0; c < InnerList()->Columns()->Count(); ++c) {
      THeaderItemInfo info;
      info.SortMark = 7;
      SendMessageA(header, VXSM_HEADERITEMINFO, WPARAM(c), LPARAM(&info));
      EXPECT_EQ(info.SortMark, 0) << "column " << c;
    }
  }
}

// The rows take the control's order when its OnCompareFolders is
// assigned; the inner list's own handler is never asked, and alone it
// leaves the shell's order. Each folder is opened with a double click.
TEST_F(ShellControlsTest, OnlyTheControlsHandlerOrdersTheRows) {
  int innerAsked = 0, controlAsked = 0;
  const auto backwards = [](TvxShellFolder* a, TvxShellFolder* b, int& result) {
    result = vxPidlToPath(b->AbsolutePidl()).compare(vxPidlToPath(a->AbsolutePidl()));
  };
  InnerList()->OnCompareFolders = [&](TObject*, TvxShellFolder* a, TvxShellFolder* b, int& result) {
    ++innerAsked;
    backwards(a, b, result);
  };
  const auto openA = [&](const std::vector<String>& rows) {
    const TPoint a = RowPoint(IndexOf("A"));
    MouseTo(a, true);
    MouseAt(a, MOUSEEVENTF_LEFTDOWN);
    MouseAt(a, MOUSEEVENTF_LEFTUP);
    return PumpUntil([&] { return Captions() == rows; });
  };
  SetForegroundWindow(form_->Handle());
  EXPECT_TRUE(openA({"a1.txt", "a2.txt"})) << "shown: " << Captions().size() << " rows";
  EXPECT_EQ(innerAsked, 0);

  ShowFolder(folder_);
  list_->OnCompareFolders = [&](TObject* sender, TvxShellFolder* a, TvxShellFolder* b, int& result) {
    EXPECT_EQ(sender, list_);
    ++controlAsked;
    backwards(a, b, result);
  };
  EXPECT_TRUE(openA({"a2.txt", "a1.txt"}));
  EXPECT_GT(controlAsked, 0);
  EXPECT_EQ(innerAsked, 0);
}

// Each column is as wide as the folder says in characters, each the width
// of "X" in the list's font; its caption is the folder's title of it.
TEST_F(ShellControlsTest, TheColumnsAreAsManyCharactersWideAsTheFolderSays) {
  auto* list = new TvxCustomShellListView(form_.get());
  list->SetParent(form_.get());
  list->SetLeft(216);
  list->SetTop(8);
  TvxInnerShellListView* inner = list->InnerListView();
  inner->SetViewStyle(vsReport);
  TOwnedPidl path = TShellTree::ParsePath(Path(L"A"));
  inner->Navigate(path.get());
  HWND view = inner->Handle();
  const TvxShellDetails& details = inner->Producer()->Columns();
  const int columns = inner->Columns()->Count();
  ASSERT_GE(columns, 4) << "name, size, type and date";
  ASSERT_EQ(columns, details.Count());
  // "X" in the font the rows are shown in.
  HDC dc = GetDC(view);
  const HGDIOBJ oldFont = SelectObject(dc, HGDIOBJ(SendMessageA(view, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32A(dc, "X", 1, &extent);
  SelectObject(dc, oldFont);
  ReleaseDC(view, dc);
  const int x = extent.cx;
  ASSERT_GT(x, 0);
  TvxComPtr<IShellFolder2> folder;
  ASSERT_TRUE(SUCCEEDED(inner->Producer()->FolderIntf()->QueryInterface(IID_PPV_ARGS(&folder))));
  for (int c = 0; c < columns; ++c) {
    SHELLDETAILS column{};
    ASSERT_TRUE(SUCCEEDED(folder->GetDetailsOf(nullptr, UINT(details.Items(c).ColumnId), &column)));
    EXPECT_EQ(ListView_GetColumnWidth(view, c), column.cxChar * x) << "column " << c;
    EXPECT_EQ(inner->Columns()->Items(c)->Caption(), vdWideToAnsiString(vxShellStrRetToText(column.str, nullptr), CP_ACP))
        << "column " << c;
  }
}
// A box with a folder and a list, both linked to a tree before any of
// them has a window, while the focus is elsewhere: shown, the three agree
// on the box's folder, whose value stays.
TEST_F(ShellControlsTest, ViewsLinkedBeforeTheirWindowsAgreeOnTheBoxsFolder) {
  form_.reset();
  TLinkedShellViews views = MakeLinkedShellViews(folder_, 40, 200, 420, 300);
  form_ = std::move(views.Form);
  tree_ = views.Tree;
  list_ = views.List;
  auto* edit = new TvxTextEdit(form_.get());
  edit->SetParent(form_.get());
  edit->SetBounds(8, 8, 100, 22);
  edit->SetTabOrder(0);
  auto* combo = new TvxShellComboBox(form_.get());
  combo->SetParent(form_.get());
  combo->SetBounds(120, 8, 300, 22);
  combo->Properties()->Root()->SetBrowseFolder(bfCustomPath);
  combo->Properties()->Root()->SetCustomPath(ShellText(folder_));
  combo->SetText(Ansi(Path(L"A")));
  combo->SetShellTreeView(tree_);
  form_->Show();
  SetForegroundWindow(form_->Handle());
  Pump();
  EXPECT_EQ(VarToStr(combo->GetEditValue()), "A");
  ASSERT_NE(InnerTree()->Selected(), nullptr);
  EXPECT_EQ(InnerTree()->Selected()->Text(), "A");
  EXPECT_TRUE(PumpUntil([&] { return Captions() == std::vector<String>{"a1.txt", "a2.txt"}; }))
      << "the list does not show the box's folder";
}

