// The inner shell views over a folder tree made for each test: the tree
// fills a node's children only when it opens, selects a path level by
// level, and rebuilds itself when the shell reports a folder created,
// renamed or removed, keeping what was open and moving the selection to
// the nearest folder still there.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ShellFixture.h"
#include "support/RealInput.h"
#include "platform/ui/Forms.h"
#include "shell/vxShellControls.h"

namespace {

using real_input::Pump;
using real_input::PumpUntil;

// Views\ holds A\A1\, B\ (empty) and note.txt.
class InnerShellTreeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    folder_ = Tree().Path(L"Views");
    CreateDirectoryW(folder_.c_str(), nullptr);
    CreateDirectoryW(Path(L"A").c_str(), nullptr);
    CreateDirectoryW(Path(L"A\\A1").c_str(), nullptr);
    CreateDirectoryW(Path(L"B").c_str(), nullptr);
    HANDLE file = CreateFileW(Path(L"note.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(file);

    form_ = std::make_unique<TForm>(nullptr);
    form_->SetBounds(40, 40, 320, 360);
    tree_ = new TvxInnerShellTreeView(form_.get());
    tree_->Options()->SetShowNonFolders(false);
    tree_->Root()->SetBrowseFolder(bfCustomPath);
    tree_->Root()->SetCustomPath(ShellText(folder_));
    tree_->OnShellChange = [this](TObject*, LONG, PCItemIDList, PCItemIDList) { ++changes_; };
    tree_->SetParent(form_.get());
    tree_->SetBounds(8, 8, 280, 300);
    // Never shown: the windows of other programs may be clicked beside it.
    tree_->HandleNeeded();
    real_input::Pump();
  }
  void TearDown() override {
    form_.reset();
    RemoveTree(folder_);
  }
  std::wstring Path(const std::wstring& name) const { return folder_ + L"\\" + name; }

  TTreeNode* Top() { return tree_->Items()->GetFirstNode(); }
  // The child of node named name; nullptr when none.
  static TTreeNode* Child(TTreeNode* node, const char* name) {
    for (int i = 0; node && i < node->Count(); ++i)
      if (node->Item(i)->Text() == name) return node->Item(i);
    return nullptr;
  }
  static std::vector<String> Names(TTreeNode* node) {
    std::vector<String> names;
    for (int i = 0; i < node->Count(); ++i) names.push_back(node->Item(i)->Text());
    return names;
  }
  void Navigate(const std::wstring& path) {
    TOwnedPidl list = TShellTree::ParsePath(path);
    SendMessageA(tree_->Handle(), VXSM_NAVIGATE, WPARAM(list.get()), 0);
    real_input::Pump();
  }
  // Tells the shell of a change as a program that made it does.
  static void Announce(LONG event, const std::wstring& path, const std::wstring& newPath = std::wstring()) {
    SHChangeNotify(event, SHCNF_PATHW, path.c_str(), newPath.empty() ? nullptr : newPath.c_str());
  }
  // Until the next change is heard: the tree is rebuilt before its
  // handler hears of it.
  void Refresh() {
    const int before = seen_;
    ASSERT_TRUE(PumpUntil([&] { return changes_ > before; })) << "the change was not heard";
    seen_ = changes_;
  }

  std::wstring folder_;
  std::unique_ptr<TForm> form_;
  TvxInnerShellTreeView* tree_ = nullptr;
  int changes_ = 0;
  int seen_ = 0;
};

TEST_F(InnerShellTreeViewTest, FillsChildrenOnlyWhenANodeOpens) {
  ASSERT_NE(Top(), nullptr);
  EXPECT_EQ(Top()->Text(), "Views");
  EXPECT_EQ(Names(Top()), (std::vector<String>{"A", "B"}));
  TTreeNode* a = Child(Top(), "A");
  TTreeNode* b = Child(Top(), "B");
  ASSERT_TRUE(a && b);
  // The children come complete: A shows its button but holds nothing
  // until it opens; B, with no folder in it, shows one exactly when the
  // shell says it holds folders; each has the shell's icon for its folder.
  EXPECT_TRUE(a->HasChildren());
  EXPECT_EQ(a->Count(), 0);
  EXPECT_EQ(b->HasChildren(), ShellSaysHoldsFolders(Path(L"B")));
  SHFILEINFOA info{};
  vxShellGetFileInfo(TShellTree::ParsePath(Path(L"A")).get(), 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_PIDL);
  EXPECT_GE(a->ImageIndex(), 0);
  EXPECT_EQ(a->ImageIndex(), info.iIcon);

  a->Expand(false);
  EXPECT_TRUE(a->Expanded());
  EXPECT_EQ(Names(a), (std::vector<String>{"A1"}));
  TTreeNode* a1 = a->Item(0);
  EXPECT_EQ(a1->Count(), 0);
  EXPECT_EQ(tree_->FindNodeByPidl(TShellTree::ParsePath(folder_).get()), Top());
  EXPECT_EQ(tree_->FindNodeByPidl(TShellTree::ParsePath(Path(L"A\\A1")).get()), a1);
  EXPECT_EQ(tree_->FindNodeByPidl(TShellTree::ParsePath(Tree().Root()).get()), nullptr);

  // Opening empty B loads nothing and takes its button away.
  b->Expand(false);
  EXPECT_EQ(b->Count(), 0);
  EXPECT_FALSE(b->HasChildren());
}

// A folder selected by the user has its button asked again at once: B,
// given a folder, shows one; A, opened, keeps its children; B, its folder
// gone, shows what the shell then says.
TEST_F(InnerShellTreeViewTest, ASelectedFolderHasItsButtonAskedAgain) {
  TTreeNode* a = Child(Top(), "A");
  TTreeNode* b = Child(Top(), "B");
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(CreateDirectoryW(Path(L"B\\B1").c_str(), nullptr));
  b->SetSelected(true);
  EXPECT_TRUE(b->HasChildren());
  EXPECT_EQ(b->Count(), 0);
  a->SetSelected(true);
  a->Expand(false);
  EXPECT_TRUE(a->Expanded());
  EXPECT_EQ(Names(a), std::vector<String>{"A1"});
  ASSERT_TRUE(RemoveDirectoryW(Path(L"B\\B1").c_str()));
  b->SetSelected(true);
  EXPECT_EQ(b->HasChildren(), ShellSaysHoldsFolders(Path(L"B")));
}

// A node of many folders opens at once with all of them, in the shell's
// order, each complete: its icon and whether the shell says it holds
// folders.
TEST_F(InnerShellTreeViewTest, ANodeOfManyFoldersOpensWithAllOfThemComplete) {
  constexpr int kMany = 300;
  ASSERT_TRUE(CreateDirectoryW(Path(L"Many").c_str(), nullptr));
  wchar_t name[16];
  for (int i = 0; i < kMany; ++i) {
    std::swprintf(name, 16, L"Many\\M%03d", i);
    ASSERT_TRUE(CreateDirectoryW(Path(name).c_str(), nullptr));
  }
  ASSERT_TRUE(CreateDirectoryW(Path(L"Many\\M007\\Inner").c_str(), nullptr));
  SendMessageA(tree_->Handle(), VXSM_OPTIONSCHANGED, 0, 0);
  TTreeNode* many = Child(Top(), "Many");
  ASSERT_NE(many, nullptr);
  many->Expand(false);
  EXPECT_TRUE(many->Expanded());
  ASSERT_EQ(many->Count(), kMany);
  EXPECT_EQ(many->Item(0)->Text(), "M000");
  EXPECT_EQ(many->Item(kMany - 1)->Text(), "M" + std::to_string(kMany - 1));
  for (int i = 0; i < kMany; ++i) {
    SCOPED_TRACE(many->Item(i)->Text());
    std::swprintf(name, 16, L"Many\\M%03d", i);
    EXPECT_EQ(many->Item(i)->HasChildren(), i == 7 || ShellSaysHoldsFolders(Path(name)));
    EXPECT_GE(many->Item(i)->ImageIndex(), 0);
  }
  // A path walked into it selects the folder at once.
  Navigate(Path(L"Many\\M250"));
  ASSERT_NE(tree_->Selected(), nullptr);
  EXPECT_EQ(tree_->Selected()->Text(), "M250");
}

// A tree goes while its worker is busy with the items of its open nodes:
// the requests of every node leave the queue and the nodes go with their
// producers while the worker waits, then the worker ends. It never reads
// a producer that is gone (the program would fall over), and nothing
// waits for ever.
TEST_F(InnerShellTreeViewTest, GoesWhileItsWorkerIsBusyWithItsNodes) {
  constexpr int kFolders = 40;
  wchar_t name[16];
  ASSERT_TRUE(CreateDirectoryW(Path(L"Busy").c_str(), nullptr));
  for (int i = 0; i < kFolders; ++i) {
    std::swprintf(name, 16, L"Busy\\F%03d", i);
    ASSERT_TRUE(CreateDirectoryW(Path(name).c_str(), nullptr));
  }
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    auto* tree = new TvxInnerShellTreeView(form_.get());
    tree->Root()->SetBrowseFolder(bfCustomPath);
    tree->Root()->SetCustomPath(ShellText(folder_));
    tree->SetParent(form_.get());
    tree->SetBounds(8, 8, 280, 300);
    tree->HandleNeeded();
    TTreeNode* busy = Child(tree->Items()->GetFirstNode(), "Busy");
    ASSERT_NE(busy, nullptr);
    busy->Expand(false);
    ASSERT_EQ(busy->Count(), kFolders);
    // Every item of every open node queued, some twice, inside one pause
    // as a refresh queues them.
    tree->Gatherer()->PauseFetch();
    for (TTreeNode* node : {tree->Items()->GetFirstNode(), busy})
      for (int pass = 0; pass < 3; ++pass) {
        TvxShellTreeItemProducer* producer = tree->ProducerOf(node);
        for (int i = 0; i < producer->ItemCount(); ++i)
          producer->RequestItemInfo(i, pass == 2 ? vxHighPriority : vxNormalPriority);
      }
    tree->Gatherer()->ResumeFetch();
    // Gone at once, or after the worker has begun.
    if (round % 2) Sleep(5);
    delete tree;
  }
  real_input::Pump();
}

TEST_F(InnerShellTreeViewTest, SelectsAPathLevelByLevel) {
  Navigate(Path(L"A\\A1"));
  ASSERT_NE(tree_->Selected(), nullptr);
  EXPECT_EQ(tree_->Selected()->Text(), "A1");
  EXPECT_TRUE(Child(Top(), "A")->Expanded());
  EXPECT_FALSE(tree_->SelectingPath());

  // Each level is a selection of its own, from the top node on, also on
  // the way to the folder selected already: each is asked for and told.
  std::vector<String> changing, changed;
  tree_->OnChanging = [&](TObject*, TTreeNode* node, bool&) { changing.push_back(node->Text()); };
  tree_->OnChange = [&](TObject*, TTreeNode* node) { changed.push_back(node ? node->Text() : String("(none)")); };
  Navigate(Path(L"A\\A1"));
  const std::vector<String> levels{"Views", "A", "A1"};
  EXPECT_EQ(changing, levels);
  EXPECT_EQ(changed, levels);
  ASSERT_NE(tree_->Selected(), nullptr);
  EXPECT_EQ(tree_->Selected()->Text(), "A1");
  EXPECT_FALSE(tree_->SelectingPath());
  // A level refused leaves the selection where it was, and the walk goes
  // on from the folder selected: one that does not hold the next folder
  // ends it.
  changed.clear();
  tree_->OnChanging = [&](TObject*, TTreeNode* node, bool& allow) { allow = node->Text() != "Views"; };
  Navigate(Path(L"B"));
  EXPECT_EQ(changed, std::vector<String>{});
  EXPECT_EQ(tree_->Selected()->Text(), "A1");
  tree_->OnChanging = nullptr;
  tree_->OnChange = nullptr;

  // A path outside the root re-roots the tree there.
  Navigate(Tree().Root());
  ASSERT_NE(Top(), nullptr);
  EXPECT_NE(Child(Top(), "Views"), nullptr);
  EXPECT_EQ(tree_->Selected(), Top());
}

TEST_F(InnerShellTreeViewTest, RebuildsOnShellChangesKeepingWhatWasOpen) {
  Child(Top(), "A")->Expand(false);

  ASSERT_TRUE(CreateDirectoryW(Path(L"C").c_str(), nullptr));
  Announce(SHCNE_MKDIR, Path(L"C"));
  Refresh();
  ASSERT_TRUE(PumpUntil([&] { return Child(Top(), "C") != nullptr; })) << "no refresh after a folder was made";
  EXPECT_GE(changes_, 1);
  ASSERT_NE(Child(Top(), "A"), nullptr);
  EXPECT_TRUE(Child(Top(), "A")->Expanded());
  EXPECT_NE(Child(Child(Top(), "A"), "A1"), nullptr);

  // The tree completes the new nodes in the background, where the shell
  // may hold a folder it looks into: the folders change once that is done
  // (on a loaded machine it may still be under way when the messages are).
  ASSERT_TRUE(PumpUntil([&] { return GathererIdle(tree_->Gatherer()); }));
  ASSERT_TRUE(MoveFileW(Path(L"C").c_str(), Path(L"D").c_str())) << GetLastError();
  Announce(SHCNE_RENAMEFOLDER, Path(L"C"), Path(L"D"));
  Refresh();
  ASSERT_TRUE(PumpUntil([&] { return Child(Top(), "D") != nullptr; })) << "no refresh after a rename";
  EXPECT_EQ(Child(Top(), "C"), nullptr);

  // The selected folder goes with its parent, as a program deleting A1
  // tells the shell: the selection moves up to A, the nearest folder
  // left, and B stays open.
  ASSERT_TRUE(CreateDirectoryW(Path(L"A\\A1\\A2").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(Path(L"B\\B1").c_str(), nullptr));
  tree_->RefreshFromRoot();
  Child(Top(), "B")->Expand(false);
  Navigate(Path(L"A\\A1\\A2"));
  ASSERT_EQ(tree_->Selected()->Text(), "A2");
  ASSERT_TRUE(PumpUntil([&] { return GathererIdle(tree_->Gatherer()); }));
  RemoveTree(Path(L"A\\A1"));
  ASSERT_EQ(GetFileAttributesW(Path(L"A\\A1").c_str()), INVALID_FILE_ATTRIBUTES);
  Announce(SHCNE_RMDIR, Path(L"A\\A1\\A2"));
  Announce(SHCNE_RMDIR, Path(L"A\\A1"));
  Refresh();
  ASSERT_TRUE(PumpUntil([&] {
    TTreeNode* a = Child(Top(), "A");
    return a && !Child(a, "A1") && tree_->Selected() == a;
  })) << "the selection did not move to the nearest surviving ancestor";
  EXPECT_FALSE(Child(Top(), "A")->HasChildren());
  ASSERT_NE(Child(Top(), "B"), nullptr);
  EXPECT_TRUE(Child(Top(), "B")->Expanded());
  EXPECT_NE(Child(Child(Top(), "B"), "B1"), nullptr);
  EXPECT_NE(Child(Top(), "D"), nullptr);
}

// An update of an item the tree does not show changes nothing.
TEST_F(InnerShellTreeViewTest, IgnoresAnUpdateOfAnItemItDoesNotShow) {
  TTreeNode* top = Top();
  TOwnedPidl note = TShellTree::ParsePath(Path(L"note.txt"));
  PCItemIDList lists[2] = {note.get(), nullptr};
  SendMessageA(tree_->Handle(), VXSM_FULLREFRESH, WPARAM(lists), LPARAM(SHCNE_UPDATEITEM));
  EXPECT_EQ(changes_, 0);
  EXPECT_EQ(Top(), top);
  // F5 rebuilds as a change of event 0.
  tree_->RefreshFromRoot();
  EXPECT_EQ(changes_, 1);
  EXPECT_NE(Top(), nullptr);
}

// The list over Views\: owner data, rows filled from the producer with the
// system's icons, folders entered, and a reload when the shell reports a
// file made in the folder.
class InnerShellListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    folder_ = Tree().Path(L"ListViews");
    CreateDirectoryW(folder_.c_str(), nullptr);
    CreateDirectoryW((folder_ + L"\\Sub").c_str(), nullptr);
    MakeFile(L"readme.txt");
    MakeFile(L"Sub\\inner.txt");
    form_ = std::make_unique<TForm>(nullptr);
    form_->SetBounds(40, 40, 420, 300);
    list_ = new TvxInnerShellListView(form_.get());
    list_->SetViewStyle(vsReport);
    list_->Root()->SetBrowseFolder(bfCustomPath);
    list_->Root()->SetCustomPath(ShellText(folder_));
    list_->OnShellChange = [this](TObject*, LONG, PCItemIDList, PCItemIDList) { ++changes_; };
    list_->SetParent(form_.get());
    list_->SetBounds(8, 8, 400, 260);
    list_->HandleNeeded();
    real_input::Pump();
  }
  void TearDown() override {
    form_.reset();
    RemoveTree(folder_);
  }
  void MakeFile(const std::wstring& name) {
    HANDLE file = CreateFileW((folder_ + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(file);
  }
  std::vector<String> Captions() {
    std::vector<String> captions;
    for (int i = 0; i < list_->Items()->Count(); ++i) captions.push_back(list_->Items()->Item(i)->Caption());
    return captions;
  }
  // Until the next change is heard: the list reloads before its handler
  // hears of it.
  void Reload() {
    const int before = seen_;
    ASSERT_TRUE(PumpUntil([&] { return changes_ > before; })) << "the change was not heard";
    seen_ = changes_;
  }

  std::wstring folder_;
  std::unique_ptr<TForm> form_;
  TvxInnerShellListView* list_ = nullptr;
  int changes_ = 0;
  int seen_ = 0;
};

TEST_F(InnerShellListViewTest, ShowsTheFolderInOwnerDataRows) {
  EXPECT_TRUE(list_->OwnerData());
  EXPECT_EQ(Captions(), (std::vector<String>{"Sub", "readme.txt"}));
  // The window holds only the count; each row comes from the producer.
  EXPECT_EQ(ListView_GetItemCount(list_->Handle()), 2);
  // The list fills one item per request: read each before the next.
  const int folderIcon = list_->Items()->Item(0)->ImageIndex();
  TListItem* file = list_->Items()->Item(1);
  EXPECT_GE(file->ImageIndex(), 0);
  EXPECT_NE(file->ImageIndex(), folderIcon) << "a file shows a folder's icon";
  // The system's image lists, small and normal.
  SHFILEINFOA info{};
  const auto system = [&](UINT size) {
    return HIMAGELIST(SHGetFileInfoA("C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | size));
  };
  EXPECT_EQ(ListView_GetImageList(list_->Handle(), LVSIL_SMALL), system(SHGFI_SMALLICON));
  EXPECT_EQ(ListView_GetImageList(list_->Handle(), LVSIL_NORMAL), system(0));
  // Report style: the detail columns, the size among the row's texts,
  // which the gatherer brings once the row has been asked for.
  EXPECT_GE(list_->Columns()->Count(), 2);
  EXPECT_TRUE(PumpUntil([&] { return list_->Items()->Item(1)->SubItems()->Count() >= 1; }));

  // Entering the folder and coming back up.
  TOwnedPidl sub = TShellTree::ParsePath(folder_ + L"\\Sub");
  SendMessageA(list_->Handle(), VXSM_NAVIGATE, WPARAM(sub.get()), 0);
  EXPECT_EQ(Captions(), (std::vector<String>{"inner.txt"}));
  list_->BrowseParent();
  EXPECT_EQ(Captions(), (std::vector<String>{"Sub", "readme.txt"}));
}

// Each row's caption is the item's name in the ANSI code page (a letter
// it lacks as the system's stand-in for it), and a search the list view
// cannot answer itself runs over those names, letter case aside: whole
// names and their beginnings, from the row asked for and round.
TEST_F(InnerShellListViewTest, RowsShowTheNamesInTheCodePageAndTypedTextFindsThem) {
  const std::wstring files[] = {L"Ku\u015f.txt", L"\u041a\u043e\u0448\u043a\u0430.txt", L"\u00c9t\u00e9.txt"};
  for (const std::wstring& file : files) MakeFile(file);
  list_->Reload();
  const std::vector<String> captions = Captions();
  auto inCodePage = [](const std::wstring& name) {
    char text[MAX_PATH] = {};
    WideCharToMultiByte(CP_ACP, 0, name.c_str(), -1, text, MAX_PATH, nullptr, nullptr);
    return String(text);
  };
  ASSERT_EQ(inCodePage(files[2]), "\xc9t\xe9.txt");
  for (const std::wstring& file : files)
    EXPECT_NE(std::find(captions.begin(), captions.end(), inCodePage(file)), captions.end()) << inCodePage(file);

  auto rowOf = [&](const String& caption) {
    return int(std::find(captions.begin(), captions.end(), caption) - captions.begin());
  };
  struct Case {
    String text;
    UINT flags;
    int start;
    int row;
  };
  const String kus = inCodePage(files[0]);
  const Case cases[] = {
      {"README.TXT", LVFI_STRING, -1, rowOf("readme.txt")},
      {"rea", LVFI_STRING | LVFI_PARTIAL, -1, rowOf("readme.txt")},
      {"rea", 0x4, -1, rowOf("readme.txt")},  // a substring asked for
      {kus.substr(0, 3), LVFI_STRING | LVFI_PARTIAL, -1, rowOf(kus)},
      {"\xe9T\xc9.TXT", LVFI_STRING, -1, rowOf("\xc9t\xe9.txt")},
      {"readme", LVFI_STRING, -1, -1},
      {"su", LVFI_STRING | LVFI_PARTIAL, rowOf("readme.txt"), -1},
      {"su", LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP, rowOf("readme.txt"), rowOf("Sub")},
  };
  for (const Case& c : cases) {
    LVFINDINFOA find{};
    find.flags = c.flags;
    find.psz = c.text.c_str();
    EXPECT_EQ(SendMessageA(list_->Handle(), LVM_FINDITEMA, WPARAM(c.start), LPARAM(&find)), c.row) << c.text;
  }
}

// A row whose name the list's face cannot draw (the default raster face
// has no Cyrillic) draws its name in another face and its other columns in
// the list's own: its type, size and date, the same texts as another
// row's, are drawn pixel for pixel as that row's are. (That the name takes
// the other face in this style shows in the combo box's tests, where
// names of one script draw apart.)
TEST_F(InnerShellListViewTest, OnlyTheNameOfARowTakesAnotherFace) {
  const std::wstring cyrillic = L"\u041a\u043e\u0448\u043a\u0430.txt";
  MakeFile(L"plain.txt");
  MakeFile(cyrillic);
  // The two files alike but for their names: the same date.
  FILETIME when{};
  SYSTEMTIME day{2020, 5, 0, 14, 10, 30, 0, 0};
  SystemTimeToFileTime(&day, &when);
  for (const std::wstring& name : {std::wstring(L"plain.txt"), cyrillic}) {
    HANDLE file = CreateFileW((folder_ + L"\\" + name).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SetFileTime(file, &when, &when, &when);
    CloseHandle(file);
  }
  list_->Reload();
  const std::vector<String> captions = Captions();
  const auto rowOf = [&](const String& caption) {
    return int(std::find(captions.begin(), captions.end(), caption) - captions.begin());
  };
  char inCodePage[MAX_PATH] = {};
  WideCharToMultiByte(CP_ACP, 0, cyrillic.c_str(), -1, inCodePage, MAX_PATH, nullptr, nullptr);
  const int plain = rowOf("plain.txt"), named = rowOf(inCodePage);
  ASSERT_LT(plain, int(captions.size()));
  ASSERT_LT(named, int(captions.size()));
  ASSERT_GE(list_->Columns()->Count(), 4) << "name, size, type and date";
  // Each row's texts, complete.
  ASSERT_TRUE(PumpUntil([&] {
    return list_->Items()->Item(plain)->SubItems()->Count() >= 3 && list_->Items()->Item(named)->SubItems()->Count() >= 3;
  }));
  ASSERT_EQ(list_->Items()->Item(plain)->SubItems()->Text(), list_->Items()->Item(named)->SubItems()->Text());

  // The list drawn into a bitmap of the screen's kind.
  RECT client{};
  GetClientRect(list_->Handle(), &client);
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = client.right;
  info.bmiHeader.biHeight = -client.bottom;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  SendMessageA(list_->Handle(), WM_PRINTCLIENT, WPARAM(memory), PRF_CLIENT | PRF_ERASEBKGND);
  GdiFlush();
  const auto* pixels = static_cast<const uint32_t*>(bits);
  // The pixels of a row's column, line by line from its top.
  const auto cell = [&](int row, int column) {
    RECT r{};
    ListView_GetSubItemRect(list_->Handle(), row, column, LVIR_LABEL, &r);
    std::vector<uint32_t> drawn;
    for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, client.bottom); ++y)
      for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, client.right); ++x)
        drawn.push_back(pixels[y * client.right + x]);
    return drawn;
  };
  for (int column = 1; column < list_->Columns()->Count(); ++column) {
    SCOPED_TRACE(column);
    const std::vector<uint32_t> shown = cell(named, column);
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](uint32_t p) { return p != shown.front(); }))
        << "the column draws nothing";
    EXPECT_TRUE(shown == cell(plain, column)) << "the column is drawn in another face";
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

// Each folder entered gives the native list its count, once, an empty
// folder after an empty one too; a folder with items shows them, and the
// next empty one empties the list.
TEST_F(InnerShellListViewTest, EachFolderEnteredGivesTheListItsCountOnce) {
  for (const wchar_t* name : {L"\\Empty1", L"\\Empty2"}) ASSERT_TRUE(CreateDirectoryW((folder_ + name).c_str(), nullptr));
  TSentMessageCount watch(list_->Handle(), [](const CWPSTRUCT& sent) { return sent.message == LVM_SETITEMCOUNT; });
  struct TStep {
    const wchar_t* Folder;
    std::vector<String> Rows;
    int Counts;
  };
  const TStep steps[] = {{L"Empty1", {}, 1}, {L"Empty2", {}, 1}, {L"Sub", {"inner.txt"}, 1},
                         {L"Empty1", {}, 1}, {L"Empty2", {}, 1}};
  for (const TStep& step : steps) {
    const std::wstring path = folder_ + L"\\" + step.Folder;
    TOwnedPidl list = TShellTree::ParsePath(path);
    SendMessageA(list_->Handle(), VXSM_NAVIGATE, WPARAM(list.get()), 0);
    const std::string name(path.begin(), path.end());
    EXPECT_EQ(watch.Take(), step.Counts) << "new counts given to the list for " << name;
    EXPECT_EQ(Captions(), step.Rows) << name;
    EXPECT_EQ(ListView_GetItemCount(list_->Handle()), int(step.Rows.size())) << name;
    real_input::Pump();
  }
}

// Each row the gatherer completes for a row drawn (an urgent request) is
// reported on its own, the row in the report, and that row alone is drawn
// again; a request in the background is not reported. So it is after the
// window was made anew while a report was on its way to the old one.
TEST_F(InnerShellListViewTest, EachRowCompletedIsReportedAndDrawnAgain) {
  ASSERT_TRUE(PumpUntil([&] { return GathererIdle(list_->Gatherer()); }));
  Pump();
  std::vector<int> reported;
  std::vector<std::pair<int, int>> redrawn;
  const TWndMethod listProc = list_->WindowProc();
  list_->SetWindowProc([&](TMessage& m) {
    if (m.Msg == VXSM_ITEMUPDATED) reported.push_back(m.WParamNumber<int>());
    if (m.Msg == LVM_REDRAWITEMS) redrawn.emplace_back(m.WParamNumber<int>(), m.LParamNumber<int>());
    listProc(m);
  });
  list_->Gatherer()->PauseFetch();
  list_->Producer()->RequestItemInfo(0, vxNormalPriority);
  list_->Producer()->RequestItemInfo(1, vxHighPriority);
  list_->Gatherer()->ResumeFetch();
  EXPECT_TRUE(PumpUntil([&] { return !redrawn.empty() && GathererIdle(list_->Gatherer()); }));
  Pump();
  EXPECT_EQ(reported, std::vector<int>{1});
  EXPECT_EQ(redrawn, (std::vector<std::pair<int, int>>{{1, 1}}));

  auto reportQueued = [&] {
    MSG msg;
    return PeekMessageA(&msg, list_->Handle(), VXSM_ITEMUPDATED, VXSM_ITEMUPDATED, PM_NOREMOVE) != 0;
  };
  list_->Producer()->RequestItemInfo(0, vxHighPriority);
  const DWORD start = GetTickCount();
  while (!reportQueued() && GetTickCount() - start < testing_support::WaitCeilingMs(5000)) Sleep(10);
  ASSERT_TRUE(reportQueued()) << "the gatherer did not report the row";
  list_->RecreateWnd();
  list_->HandleNeeded();
  Pump();
  reported.clear();
  redrawn.clear();
  list_->Producer()->RequestItemInfo(1, vxHighPriority);
  EXPECT_TRUE(PumpUntil([&] { return !redrawn.empty(); })) << "a row completed is not drawn";
  EXPECT_EQ(reported, std::vector<int>{1});
  EXPECT_EQ(redrawn, (std::vector<std::pair<int, int>>{{1, 1}}));
  list_->SetWindowProc(listProc);
}

// The overlay is asked of the shell for a row's own image, not for the
// images of its sub-items: while another thread holds the lock around the
// shell's file information, a sub-item's image is answered, and the row's
// waits for the lock.
TEST_F(InnerShellListViewTest, OnlyARowsOwnImageAsksTheShellForItsOverlay) {
  ASSERT_TRUE(PumpUntil([&] { return GathererIdle(list_->Gatherer()); }));
  for (int i = 0; i < list_->Items()->Count(); ++i) list_->Items()->Item(i);
  // Whether the image of column subItem of a row is answered while the
  // lock is held (it is let go once answered, or after holdMs).
  const auto askImage = [&](int subItem, DWORD holdMs) {
    std::atomic<bool> held{false}, released{false};
    HANDLE answered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread holder([&] {
      std::lock_guard lock(vxShellFileInfoLock());
      held = true;
      WaitForSingleObject(answered, holdMs);
      released = true;
    });
    while (!held) Sleep(1);
    LVITEMW row{};
    row.mask = LVIF_IMAGE | LVIF_STATE;
    row.iItem = 1;
    row.iSubItem = subItem;
    row.stateMask = LVIS_OVERLAYMASK;
    SendMessageW(list_->Handle(), LVM_GETITEMW, 0, LPARAM(&row));
    const bool answeredWhileHeld = !released;
    SetEvent(answered);
    holder.join();
    CloseHandle(answered);
    return answeredWhileHeld;
  };
  EXPECT_TRUE(askImage(1, testing_support::WaitCeilingMs(5000))) << "a sub-item's image asked the shell";
  EXPECT_FALSE(askImage(0, 200)) << "the row's image did not ask the shell for its overlay";
}

// A folder of many files in each view style: the list places its rows
// apart and asks for the rows it shows, so that the window's thread
// completes those alone (the worker, held here, would complete the rest).
// Rows left at one point were each drawn, one over the other, and each
// completed at once: with thousands of files the list answered nothing
// for minutes.
TEST_F(InnerShellListViewTest, EachViewStyleAsksForTheRowsItShowsAlone) {
  constexpr int kFiles = 400;
  for (int i = 0; i < kFiles; ++i) MakeFile(L"many" + std::to_wstring(i) + L".txt");
  form_->Show();
  for (TViewStyle style : {vsIcon, vsSmallIcon, vsList, vsReport}) {
    SCOPED_TRACE(int(style));
    list_->SetViewStyle(style);
    list_->Gatherer()->PauseFetch();
    list_->Reload();
    UpdateWindow(list_->Handle());
    ASSERT_EQ(list_->Items()->Count(), kFiles + 2);
    RECT client{};
    GetClientRect(list_->Handle(), &client);
    int inView = 0, completed = 0, completedOutOfView = 0;
    for (int i = 0; i < list_->Producer()->ItemCount(); ++i) {
      // Where the row starts: its whole rectangle would ask for its text.
      POINT at{};
      ListView_GetItemPosition(list_->Handle(), i, &at);
      const bool visible = PtInRect(&client, at);
      const bool done = list_->Producer()->Items(i)->InfoFetched();
      inView += visible;
      completed += done;
      // The first rows come complete with the folder.
      completedOutOfView += done && !visible && i >= 10;
    }
    list_->Gatherer()->ResumeFetch();
    EXPECT_LT(inView, kFiles / 2) << "the rows are not placed apart";
    EXPECT_GT(completed, 0);
    EXPECT_EQ(completedOutOfView, 0) << completed << " rows completed, " << inView << " in view";
  }
}

// A change of view style over a folder of many files: the native list
// measures every row's caption for the new style, and only the rows it
// draws are completed. Completing each row it measured kept a folder of
// 10,000 files from answering for half a minute.
TEST_F(InnerShellListViewTest, AChangeOfViewStyleCompletesTheRowsItShowsAlone) {
  constexpr int kFiles = 400;
  for (int i = 0; i < kFiles; ++i) MakeFile(L"many" + std::to_wstring(i) + L".txt");
  form_->Show();
  // Which rows the list shows now.
  const auto shown = [&] {
    RECT client{};
    GetClientRect(list_->Handle(), &client);
    std::vector<bool> rows(size_t(list_->Items()->Count()));
    for (size_t row = 0; row < rows.size(); ++row) {
      POINT at{};
      ListView_GetItemPosition(list_->Handle(), int(row), &at);
      rows[row] = PtInRect(&client, at);
    }
    return rows;
  };
  const TViewStyle styles[] = {vsIcon, vsSmallIcon, vsList, vsReport, vsSmallIcon, vsIcon, vsList, vsIcon};
  for (size_t i = 1; i < std::size(styles); ++i) {
    SCOPED_TRACE(std::to_string(int(styles[i - 1])) + " to " + std::to_string(int(styles[i])));
    list_->SetViewStyle(styles[i - 1]);
    list_->Gatherer()->PauseFetch();
    list_->Reload();
    UpdateWindow(list_->Handle());
    ASSERT_EQ(list_->Items()->Count(), kFiles + 2);
    const std::vector<bool> before = shown();
    list_->SetViewStyle(styles[i]);
    UpdateWindow(list_->Handle());
    const std::vector<bool> after = shown();
    int completed = 0, completedUnshown = 0;
    for (int row = 0; row < list_->Producer()->ItemCount(); ++row) {
      const bool done = list_->Producer()->Items(row)->InfoFetched();
      completed += done;
      // The first rows come complete with the folder.
      completedUnshown += done && !before[size_t(row)] && !after[size_t(row)] && row >= 10;
    }
    list_->Gatherer()->ResumeFetch();
    EXPECT_GT(completed, 0);
    EXPECT_EQ(completedUnshown, 0) << completed << " rows completed";
  }
}

// A folder loaded in another style and then shown in the report style:
// the report has the open folder's detail columns and draws its rows with
// their details. Its columns were made at a load in the report style
// alone, so that it showed no column and no row, or the columns of a
// folder shown before. Columns that are the folder's keep their widths.
TEST_F(InnerShellListViewTest, AChangeIntoReportShowsTheOpenFoldersColumns) {
  form_->Show();
  const auto captions = [&] {
    std::vector<String> texts;
    for (int i = 0; i < list_->Columns()->Count(); ++i) texts.push_back(list_->Columns()->Items(i)->Caption());
    return texts;
  };
  const auto details = [&] {
    std::vector<String> texts;
    for (int i = 0; i < list_->Producer()->Columns().Count(); ++i)
      texts.push_back(list_->Producer()->Columns().Items(i).Text);
    return texts;
  };
  const std::vector<String> files = captions();
  ASSERT_GE(files.size(), 4u) << "name, size, type and date";
  for (TViewStyle style : {vsList, vsIcon, vsSmallIcon}) {
    SCOPED_TRACE(int(style));
    list_->SetViewStyle(style);
    list_->Reload();
    list_->Columns()->Clear();
    list_->SetViewStyle(vsReport);
    UpdateWindow(list_->Handle());
    EXPECT_EQ(captions(), files);
    EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(list_->Handle())), int(files.size()));
    const std::vector<String> rows = Captions();
    const auto readme = int(std::find(rows.begin(), rows.end(), String("readme.txt")) - rows.begin());
    ASSERT_LT(readme, int(rows.size()));
    EXPECT_TRUE(PumpUntil([&] { return list_->Items()->Item(readme)->SubItems()->Count() >= 3; }))
        << "the row was not drawn with its details";
  }

  list_->Columns()->Items(1)->SetWidth(123);
  list_->SetViewStyle(vsList);
  list_->SetViewStyle(vsReport);
  EXPECT_EQ(list_->Columns()->Items(1)->Width(), 123);

  // Another folder opened in the list style: the drives' columns.
  list_->SetViewStyle(vsList);
  list_->Root()->SetBrowseFolder(bfDrives);
  ASSERT_TRUE(PumpUntil([&] { return details() != files; }));
  list_->SetViewStyle(vsReport);
  EXPECT_EQ(captions(), details());
}

// The list watches its folder alone: a file made in a folder below it is
// not heard, one made in the folder is.
TEST_F(InnerShellListViewTest, ReloadsWhenTheShellReportsANewFile) {
  MakeFile(L"Sub\\deeper.txt");
  const std::wstring deeper = folder_ + L"\\Sub\\deeper.txt";
  SHChangeNotify(SHCNE_CREATE, SHCNF_PATHW, deeper.c_str(), nullptr);
  MakeFile(L"added.txt");
  const std::wstring added = folder_ + L"\\added.txt";
  SHChangeNotify(SHCNE_CREATE, SHCNF_PATHW, added.c_str(), nullptr);
  Reload();
  ASSERT_TRUE(PumpUntil([&] { return list_->Items()->Count() == 3; })) << "no reload after a file was made";
  Pump();
  EXPECT_EQ(changes_, 1) << "a change below the folder was heard";
  EXPECT_EQ(Captions(), (std::vector<String>{"Sub", "added.txt", "readme.txt"}));
}

// The files of the burst below: a few hundred in CI, where Wine takes some
// 5 ms to write each and tell the shell; bench/shell_burst.sh runs it with
// QE_SHELL_BURST_FILES=5000.
int BurstFiles() {
  char value[16] = {};
  const int files = GetEnvironmentVariableA("QE_SHELL_BURST_FILES", value, sizeof(value)) ? std::atoi(value) : 0;
  return files > 0 ? files : 300;
}

// Another thread writes many files into the folder, telling the shell of
// each, while the list goes on handling its messages: it hears every
// change and in the end shows every file.
TEST_F(InnerShellListViewTest, ABurstOfChangesIsHeardWholeAndShownWhole) {
  const int kFiles = BurstFiles();
  const std::wstring folder = folder_;
  const DWORD start = GetTickCount();
  HANDLE written = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread writer([kFiles, folder, written] {
    for (int i = 0; i < kFiles; ++i) {
      const std::wstring path = folder + L"\\burst" + std::to_wstring(i) + L".txt";
      CloseHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
      SHChangeNotify(SHCNE_CREATE, SHCNF_PATHW, path.c_str(), nullptr);
    }
    SetEvent(written);
  });
  while (MsgWaitForMultipleObjects(1, &written, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
    Application->ProcessMessages();
  writer.join();
  CloseHandle(written);
  const DWORD burst = GetTickCount() - start;
  // Each change reloads the folder: the wait goes on while changes are
  // still being heard.
  for (int heard = -1; heard != changes_;) {
    heard = changes_;
    if (PumpUntil([&] { return changes_ == kFiles; })) break;
  }
  ASSERT_EQ(changes_, kFiles) << "changes not heard";
  std::printf("%d shell changes in %lu ms\n", changes_, burst);
  EXPECT_EQ(list_->Items()->Count(), kFiles + 2);
}

// A path walked level by level watches the folder it ends on: a change
// made there is heard.
TEST_F(InnerShellTreeViewTest, AWalkWatchesTheFolderItEndsOn) {
  ASSERT_TRUE(CreateDirectoryW(Path(L"A\\A1\\A2").c_str(), nullptr));
  Navigate(Path(L"A\\A1\\A2"));
  ASSERT_NE(tree_->Selected(), nullptr);
  EXPECT_EQ(tree_->Selected()->Text(), "A2");
  ASSERT_TRUE(CreateDirectoryW(Path(L"A\\A1\\A2\\A3").c_str(), nullptr));
  Announce(SHCNE_MKDIR, Path(L"A\\A1\\A2\\A3"));
  EXPECT_TRUE(PumpUntil([&] { return changes_ > 0; })) << "the change was not heard";
}

}  // namespace

