// Where the time of the shell views' loads goes under Wine, step by step:
// each shell call the views make for their items, timed alone over a
// folder of 500 folders (a node the tree opens: the enumeration, the
// basics, the information, the children test, the overlay) and over a
// folder of 10,000 files (the list's load: the in-folder names; a row's
// information and overlay), beside the nodes added to a plain native tree
// (the peer of the tree's own inserts) and the whole opening of the node
// in a shell tree view. The same calls over a folder of 40 files show what
// the size of the folder costs each of them. Prints the median of the
// turns of each step, in ms for all the items and in µs a call.
//   shell_node_bench.exe [TURNS]   (default 5; a first turn warms the caches)
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchStats.h"
#include "bench/ShellBench.h"
#include "editors/vxEditorsModules.h"
#include "foundation/vxModules.h"

namespace {

constexpr int kFolders = 500;
constexpr int kFiles = 10000;
constexpr int kFewFiles = 40;
// The rows of a page of the list: the files whose information is timed.
constexpr int kRows = 40;

// One timed step: Calls is how many calls one run of it makes, and it turns the median in ms into
// µs a call; Values holds the ms of each counted turn.
struct TStep {
  std::string Name;
  int Calls;
  std::vector<double> Values;
};

// Steps appear in the order of their first counted run, and the report prints them in that order.
// While counting is false (turn 0), each step still runs but its time is dropped.
std::vector<TStep> steps;
bool counting = false;

// The work always runs, even in the warm-up turn, so caches fill before anything is kept. A
// counted time is added to the step with the same name, found by a linear search, or starts a new
// step; the calls given on later runs are ignored.
void Time(const std::string& name, int calls, const std::function<void()>& what) {
  const double start = NowMs();
  what();
  const double spent = NowMs() - start;
  if (!counting) return;
  for (TStep& s : steps)
    if (s.Name == name) return s.Values.push_back(spent);
  steps.push_back({name, calls, {spent}});
}

// Items and Absolute grow together, one entry each per enumerated child at the same index. Clear
// frees both between turns but keeps List and Folder, which main frees only after the last turn.
struct TFolder {
  PItemIDList List = nullptr;
  TvxComPtr<IShellFolder> Folder;
  std::vector<PItemIDList> Items;     // relative
  std::vector<PItemIDList> Absolute;  // the folder's list and the item's
  // Enumerate appends rather than replaces, so each turn must Clear before the next Enumerate. If
  // EnumObjects fails or yields no enumerator, nothing is added and the timed steps that follow
  // loop over no items.
  void Enumerate(uint32_t flags) {
    TvxComPtr<IEnumIDList> items;
    if (FAILED(Folder->EnumObjects(nullptr, flags, &items)) || !items) return;
    LPITEMIDLIST child = nullptr;
    while (items->Next(1, &child, nullptr) == S_OK) {
      Items.push_back(reinterpret_cast<PItemIDList>(child));
      Absolute.push_back(vxPidlConcat(List, Items.back()));
    }
  }
  void Clear() {
    for (PItemIDList l : Items) vxPidlFree(l);
    for (PItemIDList l : Absolute) vxPidlFree(l);
    Items.clear();
    Absolute.clear();
  }
};

// The path is copied into text because ParseDisplayName takes a writable buffer. The parsed list
// is kept as the folder's absolute list, and the bound folder is the one its items are enumerated
// from.
TFolder Open(const std::wstring& path) {
  TFolder f;
  TvxComPtr<IShellFolder> desktop = vxShellGetDesktopFolder();
  std::wstring text = path;
  LPITEMIDLIST parsed = nullptr;
  desktop->ParseDisplayName(nullptr, nullptr, text.data(), nullptr, &parsed, nullptr);
  f.List = reinterpret_cast<PItemIDList>(parsed);
  desktop->BindToObject(parsed, nullptr, IID_PPV_ARGS(&f.Folder));
  return f;
}

// Only the first count lists are asked about, capped at lists.size(). For example, kRows over the
// 10,000 files is one page of 40 rows. Any icon returned is destroyed, so repeated turns do not
// pile up icon handles.
void FileInfo(const std::vector<PItemIDList>& lists, UINT flags, size_t count) {
  for (size_t i = 0; i < count && i < lists.size(); ++i) {
    SHFILEINFOA info{};
    vxShellGetFileInfo(lists[i], 0, &info, sizeof(info), flags);
    if (info.hIcon) DestroyIcon(info.hIcon);
  }
}

// The flags are reset to asked before each item because the call reads them and writes the result
// back into the same variable.
void Attributes(IShellFolder* folder, const std::vector<PItemIDList>& items, SFGAOF asked) {
  for (PItemIDList item : items) {
    SFGAOF attributes = asked;
    vxShellItemAttributes(folder, item, attributes);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A missing argument gives 5 turns. A zero, negative or non-numeric argument gives 1, since atoi
  // returns 0 for text.
  const int turns = std::max(argc > 1 ? std::atoi(argv[1]) : 5, 1);
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  TvxShellModules shell;
  Application->Initialize();

  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring root = std::wstring(temp) + L"qeshellnode", nodes = root + L"\\Nodes", big = root + L"\\Big",
                     small = root + L"\\Small";
  for (const std::wstring& folder : {root, nodes, big, small}) CreateDirectoryW(folder.c_str(), nullptr);
  for (int i = 0; i < kFolders; ++i) CreateDirectoryW((nodes + L"\\F" + std::to_wstring(i)).c_str(), nullptr);
  for (int i = 0; i < kFiles; ++i) {
    // 7919 shares no factor with 10,000, so (i * 7919) % 10000 reaches every number from 0 to 9999
    // exactly once, and the files are created out of name order: i=1 gives 7919, i=2 gives 5838.
    // The cleanup deletes names 0 to 9999 in plain order, which is the same set.
    HANDLE file = CreateFileW((big + L"\\" + std::to_wstring((i * 7919) % kFiles) + L".txt").c_str(), GENERIC_WRITE, 0,
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    CloseHandle(file);
  }
  for (int i = 0; i < kFewFiles; ++i)
    CloseHandle(CreateFileW((small + L"\\" + std::to_wstring(i) + L".txt").c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  // Each folder is parsed and bound once; only its enumeration is repeated each turn.
  TFolder node = Open(nodes), files = Open(big), few = Open(small);

  TForm form(nullptr);
  form.SetBounds(20, 20, 400, 600);
  TvxShellTreeView* tree = MakeFolderTree(form, root, Bounds(4, 4, 180, 560));
  form.Show();
  TvxInnerShellTreeView* inner = tree->InnerTreeView();
  HWND plainTree = CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES, 190, 4,
                                   190, 560, form.Handle(), nullptr, nullptr, nullptr);
  // The pump dispatches every queued message and returns when the queue is empty. Here it lets the
  // form and the tree finish showing before the first timed step.
  const auto pump = [] {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  };
  pump();

  const std::string folders = "a node of 500 folders: ", many = "a folder of 10,000 files: ",
                    some = "a folder of 40 files: ";
  // Turn 0 is the warm-up, so there are turns + 1 runs in all.
  for (int turn = 0; turn <= turns; ++turn) {
    counting = turn > 0;
    // This step fills node.Items and node.Absolute, which every later step of the turn reads, so
    // it must stay first.
    Time(folders + "enumeration", kFolders, [&] { node.Enumerate(SHCONTF_FOLDERS); });
    Time(folders + "folder flags (GetAttributesOf)", kFolders,
         [&] { Attributes(node.Folder.Get(), node.Items, SFGAO_FOLDER); });
    Time(folders + "in-folder names", kFolders, [&] {
      for (PItemIDList item : node.Items) vxShellGetItemName(node.Folder.Get(), item);
    });
    Time(folders + "icon and type (SHGetFileInfoA 0x4408)", kFolders, [&] { FileInfo(node.Absolute, 0x4408, kFolders); });
    Time(folders + "open icon (SHGetFileInfoA 0x440A)", kFolders, [&] { FileInfo(node.Absolute, 0x440A, kFolders); });
    Time(folders + "children test", kFolders, [&] {
      for (PItemIDList list : node.Absolute) vxShellHasSubItems(node.Folder.Get(), list, SHCONTF_FOLDERS);
    });
    Time(folders + "overlay (SHGetFileInfoA 0x148)", kFolders,
         [&] { FileInfo(node.Absolute, SHGFI_PIDL | SHGFI_OVERLAYINDEX | SHGFI_ICON, kFolders); });
    // The top item and its 500 children are inserted, expanded and painted, then all are deleted,
    // so every turn inserts into an empty tree.
    Time(folders + "500 nodes into a plain tree (peer)", kFolders, [&] {
      TVINSERTSTRUCTA top{};
      top.hParent = TVI_ROOT;
      top.hInsertAfter = TVI_LAST;
      top.item.mask = TVIF_TEXT;
      top.item.pszText = const_cast<char*>("Nodes");
      const HTREEITEM parent = TreeView_InsertItem(plainTree, &top);
      for (int i = 0; i < kFolders; ++i) {
        std::string name = "F" + std::to_string(i);
        TVINSERTSTRUCTA child{};
        child.hParent = parent;
        child.hInsertAfter = TVI_LAST;
        child.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
        child.item.pszText = name.data();
        SendMessageA(plainTree, TVM_INSERTITEMA, 0, LPARAM(&child));
      }
      TreeView_Expand(plainTree, parent, TVE_EXPAND);
      UpdateWindow(plainTree);
      TreeView_DeleteAllItems(plainTree);
    });
    // Every top child named "Nodes" is expanded without its subnodes. UpdateWindow then forces the
    // paint into the timed span.
    Time(folders + "the shell tree opens the node, painted", kFolders, [&] {
      TTreeNode* top = inner->Items()->GetFirstNode();
      for (int i = 0; top && i < top->Count(); ++i)
        if (top->Item(i)->Text() == "Nodes") top->Item(i)->Expand(false);
      UpdateWindow(inner->Handle());
    });
    // The tree gets VXSM_OPTIONSCHANGED and the pump runs what it set off before the node's lists
    // are freed. The next turn's expansion step then runs on the tree as this leaves it.
    SendMessageA(inner->Handle(), VXSM_OPTIONSCHANGED, 0, 0);
    pump();
    node.Clear();

    Time(many + "enumeration", kFiles, [&] { files.Enumerate(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS); });
    Time(many + "in-folder names", kFiles, [&] {
      for (PItemIDList item : files.Items) vxShellGetItemName(files.Folder.Get(), item);
    });
    // Peer of the names step: each item's parsing name, asked through the folder directly.
    Time(many + "parsing names (peer of the names)", kFiles, [&] {
      for (PItemIDList item : files.Items) {
        STRRET name{};
        if (SUCCEEDED(files.Folder->GetDisplayNameOf(vxNativePidl(item), SHGDN_INFOLDER | SHGDN_FORPARSING, &name)))
          vxShellStrRetToText(name, item);
      }
    });
    // Only the first kRows files are asked about, as the rows of one page.
    Time(many + "a page's icons and types (0x4408)", kRows, [&] { FileInfo(files.Absolute, 0x4408, kRows); });
    Time(many + "a page's overlays (0x148)", kRows,
         [&] { FileInfo(files.Absolute, SHGFI_PIDL | SHGFI_OVERLAYINDEX | SHGFI_ICON, kRows); });
    files.Clear();

    // The small folder's enumeration is outside any timed step; only the calls over its 40 items
    // are timed.
    few.Enumerate(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS);
    Time(some + "in-folder names", kFewFiles, [&] {
      for (PItemIDList item : few.Items) vxShellGetItemName(few.Folder.Get(), item);
    });
    Time(some + "a page's icons and types (0x4408)", kRows, [&] { FileInfo(few.Absolute, 0x4408, kRows); });
    Time(some + "a page's overlays (0x148)", kRows,
         [&] { FileInfo(few.Absolute, SHGFI_PIDL | SHGFI_OVERLAYINDEX | SHGFI_ICON, kRows); });
    few.Clear();
  }
  std::printf("medians of %d turns: all the items, and a call\n", turns);
  for (const TStep& s : steps)
    std::printf("  %-66s %8.1f ms %8.0f us\n", s.Name.c_str(), Median(s.Values), Median(s.Values) * 1000 / s.Calls);
  // Clear never frees the folders' own lists, so they are freed here, once, after the last turn.
  vxPidlFree(node.List);
  vxPidlFree(files.List);
  vxPidlFree(few.List);
  form.Hide();
  for (int i = 0; i < kFolders; ++i) RemoveDirectoryW((nodes + L"\\F" + std::to_wstring(i)).c_str());
  for (int i = 0; i < kFiles; ++i) DeleteFileW((big + L"\\" + std::to_wstring(i) + L".txt").c_str());
  for (int i = 0; i < kFewFiles; ++i) DeleteFileW((small + L"\\" + std::to_wstring(i) + L".txt").c_str());
  // The root comes last, after its three subfolders, since only an empty folder can be removed.
  for (const std::wstring& folder : {nodes, big, small, root}) RemoveDirectoryW(folder.c_str());
  return 0;
}
