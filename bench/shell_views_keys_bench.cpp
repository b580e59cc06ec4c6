// Down held in the shell views under Wine, pressed from outside the
// program every 50 ms whether or not the keys before were handled
// (bench/shell_keys.py), each key's wait from its sending to the moment
// the view has handled it, matched press by press, against a floor in the
// same turn, in alternating order:
// - the list showing 10,000 files (in its default style), its gatherer
//   completing the folder's items meanwhile (the folder loaded afresh
//   before each stretch): each key moves the selection and draws the rows
//   it leaves and reaches, each row's overlay asked through the shell's
//   file-information lock. Floor: a plain owner-data list of the system's
//   over the same rows, set and painted as the view's list, answering each
//   row drawn with its name, icon and overlay (asked through the same
//   lock), while the view's gatherer (under it) completes the same folder.
// - a tree of the folders below a root, linked to the list, its selection
//   on the first of a node of 500 folders: each key selects the next
//   folder, which the tree looks at again (whether it still has folders
//   or files inside, and the change registration moved to it) and the
//   list loads. Floor: a plain tree of the system's with the same 500
//   folders under a node, and a plain owner-data list beside it, both in
//   the views' fonts and painted through a memory bitmap as the views
//   paint with double buffering, making at each selection exactly the
//   calls of that step:
//   the tree's bars mirrored as its container's after the change, the
//   folder's probe for items (its folder attribute, a search of its
//   directory, with no entry its sub-folder attribute and a first item
//   of its enumeration), the tree's change registration moved there, then
//   the list's load of the folder (its folder attribute through the lock,
//   its binding and attributes, the root's handle on its parent folder,
//   its detail columns, its enumeration under the hourglass, its item
//   count with no row selected and the list's bars mirrored, the cursor
//   given back, its change registration, the bars mirrored once more as
//   the root is switched) and the list drawn again.
// Prints per route the median and the worst key of each side, and the
// ratio of the worst keys (target 1.2), with the load average.
//   shell_views_keys_bench.exe TURNS KEYS_FOLDER [list|tree|all [KEYS]]
//   (KEYS_FOLDER: shell_keys.py's; KEYS: the keys of each stretch, 120)
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchStats.h"
#include "bench/ShellBench.h"
#include "bench/ShellKeys.h"
#include "bench/ShellViews.h"
#include "bench/ThreadSamples.h"
#include "editors/vxEditorsModules.h"
#include "foundation/vxModules.h"
#include "platform/MainThreadQueue.h"
#include "platform/ui/Forms.h"
#include "shell/vxShellControls.h"

namespace {

using namespace shell_keys;
using namespace shell_views;

constexpr int kFiles = 10000;
constexpr int kFolders = 500;

// The floor of a step in the linked tree: a plain tree of the system's
// with the node's folders, and a plain owner-data list beside it that
// loads the folder selected, making the shell calls the step must make and
// nothing else. Laid over the views' own while measured. Main thread.
class TFloorLinked {
 public:
  explicit TFloorLinked(PCItemIDList nodes) {
    vxShellGetDesktopFolder()->BindToObject(vxNativePidl(nodes), nullptr, IID_PPV_ARGS(&folder_));
    EnumerateBig(nodes, [&](IShellFolder* folder, LPITEMIDLIST item) {
      TFolder f;
      f.Relative = TOwnedPidl(vxPidlCopy(reinterpret_cast<PCItemIDList>(item)));
      f.Absolute = TOwnedPidl(vxPidlConcat(nodes, f.Relative.get()));
      STRRET name{};
      if (SUCCEEDED(folder->GetDisplayNameOf(item, SHGDN_INFOLDER, &name)))
        f.Name = WideString(vxShellStrRetToText(name, f.Relative.get()));
      folders_.push_back(std::move(f));
    });
    std::sort(folders_.begin(), folders_.end(), [this](const TFolder& a, const TFolder& b) {
      return short(HRESULT_CODE(folder_->CompareIDs(0, vxNativePidl(a.Relative.get()), vxNativePidl(b.Relative.get())))) <
             0;
    });
  }
  ~TFloorLinked() {
    vxShellStopChangeNotify(treeWatch_);
    vxShellStopChangeNotify(listWatch_);
    if (frame_) DestroyWindow(frame_);
  }

  // Over the views' tree and list, in their fonts, the first folder
  // selected (its step made), the tree focused.
  void Prepare(HWND oursTree, HWND oursList) {
    if (!frame_) Make();
    RECT treeBounds{}, listBounds{}, all{};
    GetWindowRect(oursTree, &treeBounds);
    GetWindowRect(oursList, &listBounds);
    SendMessageW(tree_, WM_SETFONT, SendMessageW(oursTree, WM_GETFONT, 0, 0), FALSE);
    SendMessageW(list_, WM_SETFONT, SendMessageW(oursList, WM_GETFONT, 0, 0), FALSE);
    UnionRect(&all, &treeBounds, &listBounds);
    SetWindowPos(frame_, HWND_TOP, all.left, all.top, all.right - all.left, all.bottom - all.top, SWP_SHOWWINDOW);
    SetWindowPos(tree_, nullptr, treeBounds.left - all.left, treeBounds.top - all.top,
                 treeBounds.right - treeBounds.left, treeBounds.bottom - treeBounds.top, SWP_NOZORDER);
    SetWindowPos(list_, nullptr, listBounds.left - all.left, listBounds.top - all.top,
                 listBounds.right - listBounds.left, listBounds.bottom - listBounds.top, SWP_NOZORDER);
    // The bars over the system controls' own, as the containers' lie.
    for (int i = 0; i < 4; ++i) {
      SCROLLBARINFO shown{};
      shown.cbSize = sizeof shown;
      GetScrollBarInfo(i < 2 ? tree_ : list_, i % 2 ? OBJID_VSCROLL : OBJID_HSCROLL, &shown);
      RECT r = shown.rcScrollBar;
      MapWindowPoints(nullptr, frame_, reinterpret_cast<POINT*>(&r), 2);
      SetWindowPos(bars_[i], HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, 0);
    }
    SetForegroundWindow(frame_);
    SetFocus(tree_);
    TreeView_SelectItem(tree_, items_.empty() ? nullptr : items_[0]);
    TreeView_EnsureVisible(tree_, node_);
    TreeView_SelectSetFirstVisible(tree_, node_);
  }
  void Hide() { ShowWindow(frame_, SW_HIDE); }
  HWND Tree() const { return tree_; }
  HWND List() const { return list_; }

 private:
  struct TFolder {
    TOwnedPidl Relative, Absolute;
    WideString Name;
  };

  void Make() {
    frame_ = MakeFloorFrame(L"QeFloorLinkedFrame", FrameProc, this);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    tree_ = CreateWindowExW(0, WC_TREEVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                            0, 0, 10, 10, frame_, nullptr, instance, nullptr);
    list_ = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_OWNERDATA, 0, 0, 10, 10, frame_, nullptr,
                            instance, nullptr);
    SHFILEINFOA info{};
    const auto small = HIMAGELIST(SHGetFileInfoA("C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    TreeView_SetImageList(tree_, small, TVSIL_NORMAL);
    PaintThroughBitmap(tree_);
    PaintThroughBitmap(list_);
    for (HWND& bar : bars_)
      bar = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | (&bar - bars_) % 2 * SBS_VERT, 0, 0, 10, 10,
                            frame_, nullptr, instance, nullptr);
    ListView_SetImageList(list_, HIMAGELIST(SHGetFileInfoA("C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX)),
                          LVSIL_NORMAL);
    ListView_SetImageList(list_, small, LVSIL_SMALL);
    const int closed = vxShellDummyFolderIconIndex(), open = vxShellDummyOpenFolderIconIndex();
    TVINSERTSTRUCTW insert{};
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    insert.item.iImage = closed;
    insert.item.iSelectedImage = open;
    insert.item.cChildren = 1;
    insert.hParent = TVI_ROOT;
    insert.item.pszText = const_cast<LPWSTR>(L"Nodes");
    node_ = TreeView_InsertItem(tree_, &insert);
    insert.hParent = node_;
    insert.item.cChildren = 0;
    for (TFolder& f : folders_) {
      std::wstring name(f.Name.begin(), f.Name.end());
      insert.item.pszText = name.data();
      items_.push_back(TreeView_InsertItem(tree_, &insert));
    }
    TreeView_Expand(tree_, node_, TVE_EXPAND);
    handledKeys.Watch(tree_);
  }

  // The step of the folder at index: the tree's bars mirrored, its look
  // at the folder again and its change registration moved there, then the
  // list's load of it.
  void Step(int index) {
    if (index < 0 || size_t(index) >= folders_.size()) return;
    const TFolder& f = folders_[size_t(index)];
    MirrorBars(tree_, bars_);
    TVITEMW item{};
    item.mask = TVIF_CHILDREN | TVIF_HANDLE;
    item.hItem = items_[size_t(index)];
    item.cChildren = HasItems(f) ? 1 : 0;
    TreeView_SetItem(tree_, &item);
    vxShellStartChangeNotify(f.Absolute.get(), frame_, WM_APP, true, treeWatch_);
    LoadList(f.Absolute.get());
  }

  // Whether the folder holds items, asked as the tree asks it with its
  // enumeration flags (folders and other items): its folder attribute;
  // its directory searched for a first entry other than "." and "..",
  // not hidden; with none, its sub-folder attribute, and without that the
  // first item of its enumeration.
  bool HasItems(const TFolder& f) {
    LPCITEMIDLIST one[1] = {vxNativePidl(f.Relative.get())};
    SFGAOF attributes = SFGAO_FOLDER;
    if (FAILED(folder_->GetAttributesOf(1, one, &attributes)) || !(attributes & SFGAO_FOLDER)) return false;
    wchar_t path[MAX_PATH + 1] = {};
    LPITEMIDLIST parsed = nullptr;
    if (SHGetPathFromIDListW(vxNativePidl(f.Absolute.get()), path) &&
        SUCCEEDED(vxShellGetDesktopFolder()->ParseDisplayName(nullptr, nullptr, path, nullptr, &parsed, nullptr))) {
      CoTaskMemFree(parsed);
      std::wstring pattern = path;
      if (!pattern.empty() && pattern.back() == L'\\') pattern.pop_back();
      pattern += L"\\*.*";
      WIN32_FIND_DATAW entry{};
      const HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
      bool any = false;
      if (search != INVALID_HANDLE_VALUE) {
        do {
          const std::wstring name = entry.cFileName;
          any = name != L"." && name != L".." && !(entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN);
        } while (!any && FindNextFileW(search, &entry));
        FindClose(search);
      }
      if (any) return true;
    }
    attributes = SFGAO_HASSUBFOLDER;
    if (SUCCEEDED(folder_->GetAttributesOf(1, one, &attributes)) && (attributes & SFGAO_HASSUBFOLDER)) return true;
    TvxComPtr<IShellFolder> child;
    TvxComPtr<IEnumIDList> items;
    if (FAILED(folder_->BindToObject(one[0], nullptr, IID_PPV_ARGS(&child))) || !child ||
        child->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items) != S_OK || !items)
      return false;
    LPITEMIDLIST first = nullptr;
    ULONG fetched = 0;
    const bool found = items->Next(1, &first, &fetched) == S_OK && fetched == 1;
    CoTaskMemFree(first);
    return found;
  }

  // A container's bars (bars: horizontal, vertical) made to follow its
  // system control's: where each is shown, its range, page and position,
  // a bar that changed drawn again with the next paint.
  static void MirrorBars(HWND control, const HWND* bars) {
    for (int vertical = 0; vertical < 2; ++vertical) {
      SCROLLBARINFO shown{};
      shown.cbSize = sizeof shown;
      if (!GetScrollBarInfo(control, vertical ? OBJID_VSCROLL : OBJID_HSCROLL, &shown) ||
          (shown.rgstate[0] & STATE_SYSTEM_INVISIBLE))
        continue;
      SCROLLINFO info{}, mirrored{};
      info.cbSize = mirrored.cbSize = sizeof info;
      info.fMask = mirrored.fMask = SIF_ALL;
      if (!GetScrollInfo(control, vertical ? SB_VERT : SB_HORZ, &info)) continue;
      GetScrollInfo(bars[vertical], SB_CTL, &mirrored);
      if (info.nMin == mirrored.nMin && info.nMax == mirrored.nMax && info.nPage == mirrored.nPage &&
          info.nPos == mirrored.nPos)
        continue;
      SetScrollInfo(bars[vertical], SB_CTL, &info, FALSE);
      InvalidateRect(bars[vertical], nullptr, FALSE);
    }
  }

  void LoadList(PCItemIDList list) {
    SHFILEINFOA info{};
    info.dwAttributes = SFGAO_FOLDER;
    if (!vxShellGetFileInfo(list, 0, &info, sizeof(info), SHGFI_ATTR_SPECIFIED | SHGFI_ATTRIBUTES | SHGFI_PIDL) ||
        !(info.dwAttributes & SFGAO_FOLDER))
      return;
    TvxComPtr<IShellFolder> desktop = vxShellGetDesktopFolder();
    TvxComPtr<IShellFolder> folder;
    if (FAILED(desktop->BindToObject(vxNativePidl(list), nullptr, IID_PPV_ARGS(&folder))) || !folder) return;
    LPCITEMIDLIST one[1] = {vxNativePidl(list)};
    SFGAOF attributes = 0;
    desktop->GetAttributesOf(1, one, &attributes);
    // The root's handle: its parent folder and its last item.
    {
      TOwnedPidl parent(vxPidlParent(list)), last(vxPidlCopy(vxPidlLastItem(list)));
      TvxComPtr<IShellFolder> parentFolder;
      desktop->BindToObject(vxNativePidl(parent.get()), nullptr, IID_PPV_ARGS(&parentFolder));
    }
    // The detail columns, their widths in the list font's "X".
    const HDC dc = GetDC(list_);
    const HGDIOBJ oldFont = SelectObject(dc, HGDIOBJ(SendMessageW(list_, WM_GETFONT, 0, 0)));
    SIZE x{};
    GetTextExtentPoint32A(dc, "X", 1, &x);
    SelectObject(dc, oldFont);
    ReleaseDC(list_, dc);
    attributes = 0;
    desktop->GetAttributesOf(1, one, &attributes);
    TvxComPtr<IShellFolder2> details;
    if (SUCCEEDED(folder->QueryInterface(IID_PPV_ARGS(&details))) && details) {
      for (UINT column = 0;; ++column) {
        SHELLDETAILS detail{};
        if (FAILED(details->GetDetailsOf(nullptr, column, &detail))) break;
        vxShellStrRetToText(detail.str, nullptr);
        SHCOLSTATEF state = 0;
        details->GetDefaultColumnState(column, &state);
      }
    }
    // The enumeration under the hourglass, and the screen's cursor given
    // back as the framework's screen does: the window under the pointer
    // chooses it again.
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    int count = 0;
    TvxComPtr<IEnumIDList> items;
    if (SUCCEEDED(folder->EnumObjects(frame_, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items)) && items) {
      LPITEMIDLIST item = nullptr;
      while (items->Next(1, &item, nullptr) == S_OK) {
        ++count;
        CoTaskMemFree(item);
      }
    }
    ListView_SetItemCountEx(list_, count, 0);
    MirrorBars(list_, bars_ + 2);
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED);
    ListView_SetItemState(list_, -1, 0, LVIS_FOCUSED);
    POINT p{};
    GetCursorPos(&p);
    const HWND under = WindowFromPoint(p);
    if (under == frame_ || under == tree_ || under == list_)
      SendMessageW(under, WM_SETCURSOR, WPARAM(under),
                   MAKELPARAM(SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), WM_MOUSEMOVE));
    vxShellStartChangeNotify(list, frame_, WM_APP + 1, true, listWatch_);
    InvalidateRect(list_, nullptr, TRUE);
    MirrorBars(list_, bars_ + 2);
  }

  static LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* floor = reinterpret_cast<TFloorLinked*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NOTIFY && floor && reinterpret_cast<NMHDR*>(lParam)->code == TVN_SELCHANGEDW) {
      const HTREEITEM selected = reinterpret_cast<NMTREEVIEWW*>(lParam)->itemNew.hItem;
      const auto found = std::find(floor->items_.begin(), floor->items_.end(), selected);
      if (found != floor->items_.end()) floor->Step(int(found - floor->items_.begin()));
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  TvxComPtr<IShellFolder> folder_;
  std::vector<TFolder> folders_;
  HWND frame_ = nullptr, tree_ = nullptr, list_ = nullptr;
  HWND bars_[4] = {};  // the tree's horizontal and vertical, then the list's
  HTREEITEM node_ = nullptr;
  std::vector<HTREEITEM> items_;
  vxShellChangeRegistration treeWatch_{}, listWatch_{};
};

// The worst key of each turn of one side against the other's.
void PrintWorst(const char* name, const std::vector<double>& ours, const std::vector<double>& floor) {
  std::vector<double> ratios;
  std::printf("%s: the worst key of each turn, ours / floor (ms):", name);
  for (size_t i = 0; i < ours.size() && i < floor.size(); ++i) {
    std::printf(" %.0f/%.0f", ours[i], floor[i]);
    if (floor[i] > 0) ratios.push_back(ours[i] / floor[i]);
  }
  std::printf("\n%s: the worst keys' ratio, median of the turns %.2f (target 1.20)\n", name, Median(ratios));
}

}  // namespace

int main(int argc, char** argv) {
  const int turns = std::max(argc > 1 ? std::atoi(argv[1]) : 3, 1);
  if (argc < 3) return std::printf("usage: shell_views_keys_bench TURNS KEYS_FOLDER [list|tree|all [KEYS]]\n"), 2;
  const TPerson person(std::wstring(argv[2], argv[2] + std::strlen(argv[2])));
  const std::string routes = argc > 3 ? argv[3] : "all";
  const bool listRoute = routes != "tree", treeRoute = routes != "list";
  const int keyCount = argc > 4 ? std::max(std::atoi(argv[4]), 1) : 120;
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  TvxShellModules shell;
  Application->Initialize();

  const std::wstring root = BenchFolder(L"qeshellkeys"), big = root + L"\\Big", nodes = root + L"\\Nodes";
  for (const std::wstring& folder : {root, nodes}) CreateDirectoryW(folder.c_str(), nullptr);
  const std::vector<std::wstring> files = MakeBigFolder(big, listRoute ? kFiles : 1);
  for (int i = 0; i < kFolders; ++i) CreateDirectoryW((nodes + L"\\F" + std::to_wstring(i)).c_str(), nullptr);
  const TOwnedPidl bigList = ParsePath(big), nodesList = ParsePath(nodes);
  TFloorList floorList(bigList.get());
  TFloorLinked floorLinked(nodesList.get());

  TForm form(nullptr);
  form.SetBounds(20, 20, 900, 600);
  TvxShellTreeView* tree = MakeFolderTree(form, root, Bounds(4, 4, 280, 560));
  TvxCustomShellListView* list = MakeFolderList(form, Bounds(290, 4, 600, 560));
  form.Show();
  TvxInnerShellListView* inner = list->InnerListView();
  TvxInnerShellTreeView* innerTree = tree->InnerTreeView();
  handledKeys.Watch(inner);
  handledKeys.Watch(innerTree);

  TSeries listOurs("  list of 10,000 files: ours", 100), listFloor("  list of 10,000 files: plain list (floor)", 100),
      treeOurs("  linked tree, a node of 500 folders: ours", 100),
      treeFloor("  linked tree: plain tree and list, the step's calls (floor)", 100);
  std::vector<double> listOursWorst, listFloorWorst, treeOursWorst, treeFloorWorst;
  // With QE_SAMPLES naming a file, the main thread's frames are sampled
  // there during each stretch (bench/samples_report.py reads them).
  const DWORD mainThread = GetCurrentThreadId();
  const auto stretch = [&](TSeries& series, std::vector<double>& worst) {
    Sleep(300);
    std::string tag = series.Name.substr(2);
    std::replace(tag.begin(), tag.end(), ' ', '_');
    thread_samples::TSampler sampler(std::getenv("QE_SAMPLES"), mainThread, tag);
    TKeyStretch keys(person);
    Sleep(DWORD(keyCount * 50));
    const std::vector<double> waits = keys.Stop();
    series.Values.insert(series.Values.end(), waits.begin(), waits.end());
    worst.push_back(waits.empty() ? 0 : *std::max_element(waits.begin(), waits.end()));
  };
  // The list's folder loaded afresh: its gatherer completes the items
  // from the start while the keys come.
  const auto reload = [&] {
    OnUiDo([&] { SendMessageA(inner->Handle(), VXSM_OPTIONSCHANGED, 0, 0); });
    WaitUntil(200000, [&] { return inner->Items()->Count() == int(files.size()); });
  };

  std::thread scenario([&] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Sleep(500);
    const std::string load = LoadAverage();
    for (int turn = 0; turn < turns; ++turn) {
      if (listRoute) {
        OnUiDo([&] {
          tree->SetShellListView(nullptr);
          inner->Navigate(bigList.get());
        });
        const auto ours = [&] {
          reload();
          OnUiDo([&] {
            SetForegroundWindow(form.Handle());
            inner->SetFocus();
            inner->SetItemIndex(0);
            ListView_EnsureVisible(inner->Handle(), 0, FALSE);
          });
          WaitUntil(60000, [&] { return Painted(inner->Handle()); });
          stretch(listOurs, listOursWorst);
        };
        const auto plain = [&] {
          reload();
          const TViewStyle style = OnUi([&] { return inner->ViewStyle(); });
          OnUiDo([&] { floorList.Prepare(inner->Handle(), style); });
          WaitUntil(60000, [&] { return Painted(floorList.List()); });
          stretch(listFloor, listFloorWorst);
          OnUiDo([&] { floorList.Hide(); });
        };
        InAlternateOrder(turn, ours, plain);
      }
      if (treeRoute) {
        const auto ours = [&] {
          OnUiDo([&] {
            tree->SetShellListView(list);
            SetForegroundWindow(form.Handle());
            SendMessageA(innerTree->Handle(), VXSM_OPTIONSCHANGED, 0, 0);
            innerTree->Items()->GetFirstNode()->Expand(false);
          });
          WaitUntil(20000, [&] {
            TTreeNode* node = TopChild(innerTree, "Nodes");
            if (node && !node->Expanded()) node->Expand(false);
            return node && node->Expanded() && node->Count() == kFolders;
          });
          OnUiDo([&] {
            TTreeNode* node = TopChild(innerTree, "Nodes");
            innerTree->SetFocus();
            node->Item(0)->SetSelected(true);
            innerTree->SetTopItem(node);
          });
          WaitUntil(60000, [&] { return Painted(innerTree->Handle()) && Painted(inner->Handle()); });
          stretch(treeOurs, treeOursWorst);
        };
        const auto plain = [&] {
          OnUiDo([&] { floorLinked.Prepare(innerTree->Handle(), inner->Handle()); });
          WaitUntil(60000, [&] { return Painted(floorLinked.Tree()) && Painted(floorLinked.List()); });
          stretch(treeFloor, treeFloorWorst);
          OnUiDo([&] { floorLinked.Hide(); });
        };
        InAlternateOrder(turn, ours, plain);
      }
      std::printf("turn %d done\n", turn + 1);
      std::fflush(stdout);
    }
    std::printf("Down from outside every 50 ms, %d keys a stretch, from its sending to the view's handling it "
                "(medians of %d turns; load average %s at the start, %s at the end):\n",
                keyCount, turns, load.c_str(), LoadAverage().c_str());
    for (const TSeries* s : {&listOurs, &listFloor, &treeOurs, &treeFloor})
      if (!s->Values.empty()) PrintWaits(*s);
    if (listRoute) PrintWorst("list", listOursWorst, listFloorWorst);
    if (treeRoute) PrintWorst("linked tree", treeOursWorst, treeFloorWorst);
    person.Quit();
    CoUninitialize();
    Queue([] { Application->Terminate(); });
  });
  Application->Run();
  scenario.join();
  form.Hide();
  for (const std::wstring& file : files) DeleteFileW(file.c_str());
  for (int i = 0; i < kFolders; ++i) RemoveDirectoryW((nodes + L"\\F" + std::to_wstring(i)).c_str());
  for (const std::wstring& folder : {nodes, big, root}) RemoveDirectoryW(folder.c_str());
  return 0;
}
