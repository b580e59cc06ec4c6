/*
 * Builds and removes the folder tree the shell tests share, and the views and lookups they use
 * over it. TShellEnvironment starts the shell modules before it makes the tree and drops them in
 * the reverse order, so the tree exists only inside them; Tree() reads its static pointer and is
 * valid only between those two steps. ParsePath and BindFolder give absolute lists and their
 * folders through the desktop folder, and ShellSaysHoldsFolders joins them to ask for one item's
 * attribute.
 */
#include "ShellFixture.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "shell/vxShellControls.h"

// CREATE_ALWAYS truncates an existing file, so the file ends with exactly size bytes of 'x'; a
// failed create ends the function at the assertion.
void MakeFile(const std::wstring& path, size_t size, DWORD attributes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const std::string bytes(size, 'x');
  DWORD written = 0;
  if (size) WriteFile(file, bytes.data(), DWORD(size), &written, nullptr);
  CloseHandle(file);
}

namespace {

// The assertion fails when the folder already exists, which is why the tree's constructor clears
// its root first.
void MakeFolder(const std::wstring& path, DWORD attributes = 0) {
  ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
  if (attributes) SetFileAttributesW(path.c_str(), attributes);
}


}  // namespace

// Tree at x 8 and list at 16 + treeWidth leave 8 pixels between them; for treeWidth 200 and
// listWidth 300 the form is 540 wide and the list starts at x 216.
TLinkedShellViews MakeLinkedShellViews(const std::wstring& folder, int top, int treeWidth, int listWidth, int height) {
  TLinkedShellViews views;
  views.Form = std::make_unique<TForm>(nullptr);
  views.Form->SetBounds(20, 20, treeWidth + listWidth + 40, top + height + 60);
  views.Tree = new TvxShellTreeView(views.Form.get());
  views.Tree->SetParent(views.Form.get());
  views.Tree->SetBounds(8, top, treeWidth, height);
  views.Tree->Options()->SetShowNonFolders(false);
  views.Tree->Root()->SetBrowseFolder(bfCustomPath);
  views.Tree->Root()->SetCustomPath(ShellText(folder));
  views.List = new TvxCustomShellListView(views.Form.get());
  views.List->SetParent(views.Form.get());
  views.List->SetBounds(16 + treeWidth, top, listWidth, height);
  views.List->InnerListView()->SetViewStyle(vsReport);
  // Linked only after both views have their parent and bounds.
  views.Tree->SetShellListView(views.List);
  return views;
}

// Depth first: each child's attributes are set to normal before it is deleted, since read-only
// items refuse deletion; a path that does not exist finds nothing and its removal just fails, with
// every failure ignored.
void RemoveTree(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      // Without this the walk would recurse into the folder itself and its parent.
      if (name == L"." || name == L"..") continue;
      const std::wstring child = path + L"\\" + name;
      SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(child);
      else
        DeleteFileW(child.c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  // The folder's own hidden or read-only attribute is cleared too before it goes.
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveDirectoryW(path.c_str());
}

// The process id in the name keeps concurrent test programs apart; GetTempPathW's result ends in a
// backslash, so the name is appended directly.
TShellTree::TShellTree() {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  root_ = std::wstring(temp) + L"qeshell" + std::to_wstring(GetCurrentProcessId());
  // Leftovers of an earlier run with the same id would make MakeFolder's assertion fail.
  RemoveTree(root_);
  MakeFolder(root_);
  MakeFolder(Path(L"Beta"));
  MakeFolder(Path(L"Beta\\Inner"));
  MakeFolder(Path(L"alpha"));
  MakeFile(Path(L"alpha\\note.txt"), 3);
  MakeFolder(Path(L"Empty"));
  MakeFolder(Path(L"OnlyHidden"));
  MakeFile(Path(L"OnlyHidden\\ghost.txt"), 1, FILE_ATTRIBUTE_HIDDEN);
  MakeFolder(Path(L"HiddenDir"), FILE_ATTRIBUTE_HIDDEN);
  for (const wchar_t* name : {L"\u00C9t\u00E9", L"\u0391\u03BB\u03C6\u03B1", L"\u041A\u0438\u0440\u0438\u043B\u043B\u0438\u0446\u0430",
                              L"\u6F22\u5B57"})
    MakeFolder(Path(name));
  MakeFile(Path(L"apple.txt"), 1);
  MakeFile(Path(L"Zeta.txt"), 1025);
  MakeFile(Path(L"empty.txt"), 0);
  MakeFile(Path(L"secret.txt"), 5, FILE_ATTRIBUTE_HIDDEN);
}

TShellTree::~TShellTree() { RemoveTree(root_); }

// Built once; HiddenDir and secret.txt stay out, and alpha's note.txt is not at the top level.
const std::vector<std::wstring>& TShellTree::VisibleNames() {
  static const std::vector<std::wstring> names = {
      L"Beta", L"alpha", L"Empty", L"OnlyHidden", L"\u00C9t\u00E9", L"\u0391\u03BB\u03C6\u03B1",
      L"\u041A\u0438\u0440\u0438\u043B\u043B\u0438\u0446\u0430", L"\u6F22\u5B57", L"apple.txt", L"Zeta.txt",
      L"empty.txt"};
  return names;
}

TOwnedPidl TShellTree::ParsePath(const std::wstring& path) {
  TvxComPtr<IShellFolder> desktop = vxShellGetDesktopFolder();
  // ParseDisplayName takes a writable string, hence the copy; its result is not checked, so a
  // failed parse leaves a null owned list.
  std::wstring text = path;
  LPITEMIDLIST list = nullptr;
  desktop->ParseDisplayName(nullptr, nullptr, text.data(), nullptr, &list, nullptr);
  return TOwnedPidl(reinterpret_cast<PItemIDList>(list));
}

TvxComPtr<IShellFolder> TShellTree::BindFolder(PCItemIDList list) {
  TvxComPtr<IShellFolder> desktop = vxShellGetDesktopFolder();
  // An empty list is the desktop itself, returned as is instead of bound.
  if (vxPidlSize(list) == 0) return desktop;
  TvxComPtr<IShellFolder> folder;
  desktop->BindToObject(vxNativePidl(list), nullptr, IID_PPV_ARGS(&folder));
  return folder;
}

namespace {

// The shell modules run for the whole test program, as in the setup
// program; the tree lives inside them.
class TShellEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    modules_ = std::make_unique<TvxShellModules>();
    tree_ = std::make_unique<TShellTree>();
  }
  void TearDown() override {
    tree_.reset();
    modules_.reset();
  }
  static std::unique_ptr<TShellTree> tree_;

 private:
  std::unique_ptr<TvxShellModules> modules_;
};
std::unique_ptr<TShellTree> TShellEnvironment::tree_;

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new TShellEnvironment);

}  // namespace

// Dereferences the environment's tree, so it must not be called before SetUp or after TearDown.
const TShellTree& Tree() { return *TShellEnvironment::tree_; }

bool ShellSaysHoldsFolders(const std::wstring& path) {
  TOwnedPidl list = TShellTree::ParsePath(path);
  // The item is asked of its parent folder, with its last item as the child relative to it.
  TOwnedPidl parent(vxPidlParent(list.get()));
  TvxComPtr<IShellFolder> folder = TShellTree::BindFolder(parent.get());
  if (!folder) return false;
  // In and out: the mask asked for, then the attributes the folder grants.
  SFGAOF asked = SFGAO_HASSUBFOLDER;
  LPCITEMIDLIST last = vxNativePidl(vxPidlLastItem(list.get()));
  return SUCCEEDED(folder->GetAttributesOf(1, &last, &asked)) && (asked & SFGAO_HASSUBFOLDER);
}
