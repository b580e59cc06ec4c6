// The shell views on a big folder under Wine, opened as a person opens
// them (clicks delivered as input), beside a plain IShellFolder
// enumeration of the same folder and the system's own open-file dialog
// showing it (the peers): a shell list view's first paint of a 10,000-file
// folder and the folder shown whole, opened by a double click in the list
// and by a click on its node in a linked shell tree; a tree node of 500
// folders opened by a click on its button, and completed (every folder's
// icon and button), in a tree on the form and in a shell combo box's
// drop-down (the setup program's folder box), and by a path typed into a
// combo box linked to the tree; a page of scrolling in the list; the folder sorted by
// size and back by name by clicks on the list's header; and, throughout,
// how long a key a person presses waits: a key every 50 ms pressed from
// outside the program through the X server (bench/shell_keys.py), timed
// from its sending to the moment the program's loop takes it. Targets:
// first paint and the whole folder within 1 s, the node within 0.5 s, a
// page within 50 ms, every key taken within 100 ms. Each step is timed whole (until the window has painted),
// in turns that alternate with the peers; the medians count. The dialog
// counts as showing the folder once its list holds every file and answers
// a message (looked at every 10 ms).
//   shell_views_bench.exe TURNS KEYS_FOLDER   (KEYS_FOLDER: shell_keys.py's)
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchStats.h"
#include "editors/vxEditorsModules.h"
#include "foundation/vxModules.h"
#include "platform/ui/Forms.h"
#include "shell/vxShellComboBox.h"
#include "shell/vxShellControls.h"
#include "tests/support/ResponsiveInput.h"

namespace {

using responsive_input::ClickAt;
using responsive_input::TreeButtonPoint;

constexpr int kFiles = 10000;
constexpr int kFolders = 500;

// Seconds since 1970, as the key sender writes them down.
double EpochSeconds() {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  return double((uint64_t(now.dwHighDateTime) << 32 | now.dwLowDateTime) - 116444736000000000ull) / 1e7;
}

// A stretch of keys pressed from outside while the program works: the
// sender presses Pause every 50 ms from the moment this is made until
// Stop, and a keyboard hook of the window's thread sees each press leave
// the queue. A press not taken by the end waits until then.
class TOutsideKeys {
 public:
  explicit TOutsideKeys(const std::wstring& folder) : folder_(folder), stretch_(std::to_string(++stretches)) {
    instance = this;
    hook_ = SetWindowsHookExA(WH_KEYBOARD, Hook, nullptr, GetCurrentThreadId());
    Order("on " + stretch_);
  }
  ~TOutsideKeys() { Stop(); }
  TOutsideKeys(const TOutsideKeys&) = delete;
  TOutsideKeys& operator=(const TOutsideKeys&) = delete;

  // Ends the stretch; answers each press's wait, in ms.
  const std::vector<double>& Stop() {
    if (!hook_) return waits_;
    Order("off " + stretch_);
    const std::wstring done = folder_ + L"\\done-" + std::wstring(stretch_.begin(), stretch_.end());
    responsive_input::PumpFor(5000, [&] { return GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES; });
    // The presses on their way when the sender stopped.
    responsive_input::PumpFor(200, [] { return false; });
    UnhookWindowsHookEx(hook_);
    hook_ = nullptr;
    instance = nullptr;
    const double end = EpochSeconds();
    const std::wstring sent = folder_ + L"\\sent-" + std::wstring(stretch_.begin(), stretch_.end());
    FILE* f = _wfopen(sent.c_str(), L"r");
    for (double at = 0; f && std::fscanf(f, "%lf", &at) == 1;) {
      const size_t i = waits_.size();
      waits_.push_back(((i < taken_.size() ? taken_[i] : end) - at) * 1000);
    }
    if (f) std::fclose(f);
    return waits_;
  }

 private:
  void Order(const std::string& text) const {
    FILE* f = _wfopen((folder_ + L"\\probe").c_str(), L"w");
    if (!f) return;
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
  static LRESULT CALLBACK Hook(int code, WPARAM key, LPARAM data) {
    if (code == HC_ACTION && key == VK_PAUSE && !(data & 0x80000000) && instance)
      instance->taken_.push_back(EpochSeconds());
    return CallNextHookEx(nullptr, code, key, data);
  }

  static inline TOutsideKeys* instance = nullptr;
  static inline int stretches = 0;
  std::wstring folder_;
  std::string stretch_;
  HHOOK hook_ = nullptr;
  std::vector<double> taken_;
  std::vector<double> waits_;
};

// Where the key sender takes its orders (the bench's second argument).
std::wstring keysFolder;

// Handles what is queued for a while, as the program's loop would.
void PumpFor(double ms) {
  const double end = NowMs() + ms;
  while (NowMs() < end) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    Application->ProcessMessages();
  }
}

struct TPidlFree {
  void operator()(const void* list) const { vxPidlFree(list); }
};
using TOwnedPidl = std::unique_ptr<_ITEMIDLIST, TPidlFree>;

TOwnedPidl ParsePath(const std::wstring& path) {
  TvxComPtr<IShellFolder> desktop = vxShellGetDesktopFolder();
  LPITEMIDLIST list = nullptr;
  desktop->ParseDisplayName(nullptr, nullptr, const_cast<LPWSTR>(path.c_str()), nullptr, &list, nullptr);
  return TOwnedPidl(reinterpret_cast<PItemIDList>(list));
}

double PlainEnumeration(PCItemIDList list) {
  const double start = NowMs();
  TvxComPtr<IShellFolder> folder;
  vxShellGetDesktopFolder()->BindToObject(vxNativePidl(list), nullptr, IID_PPV_ARGS(&folder));
  TvxComPtr<IEnumIDList> items;
  if (folder && SUCCEEDED(folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items)) && items) {
    LPITEMIDLIST item = nullptr;
    while (items->Next(1, &item, nullptr) == S_OK) CoTaskMemFree(item);
  }
  return NowMs() - start;
}

// The system's open-file dialog opened on folder, on a thread of its own:
// the time until its list holds count items and answers, then it is
// closed; -1 when it never did (within 60 s).
double SystemDialog(const std::wstring& folder, int count) {
  std::atomic<DWORD> threadId{0};
  const double start = NowMs();
  std::thread dialog([&] {
    threadId = GetCurrentThreadId();
    wchar_t file[MAX_PATH] = {};
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = folder.c_str();
    ofn.Flags = OFN_EXPLORER;
    GetOpenFileNameW(&ofn);
  });
  struct TFound {
    HWND dialog = nullptr, list = nullptr;
  } found;
  double shown = -1;
  while (NowMs() - start < 60000) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    Application->ProcessMessages();
    if (!found.dialog && threadId)
      EnumThreadWindows(
          threadId,
          [](HWND w, LPARAM p) {
            char name[32] = {};
            GetClassNameA(w, name, sizeof(name));
            if (std::string(name) != "#32770") return TRUE;
            reinterpret_cast<TFound*>(p)->dialog = w;
            return FALSE;
          },
          LPARAM(&found));
    if (found.dialog && !found.list)
      EnumChildWindows(
          found.dialog,
          [](HWND w, LPARAM p) {
            char name[32] = {};
            GetClassNameA(w, name, sizeof(name));
            if (std::string(name) != "SysListView32") return TRUE;
            reinterpret_cast<TFound*>(p)->list = w;
            return FALSE;
          },
          LPARAM(&found));
    DWORD_PTR items = 0;
    if (found.list && SendMessageTimeoutA(found.list, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 60000, &items) &&
        int(items) >= count) {
      DWORD_PTR answer = 0;
      SendMessageTimeoutA(found.list, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer);
      shown = NowMs() - start;
      break;
    }
  }
  if (found.dialog) PostMessageA(found.dialog, WM_COMMAND, IDCANCEL, 0);
  dialog.join();
  return shown;
}

struct TSeries {
  TSeries(const char* name, double target) : Name(name), Target(target) {}
  const char* Name;
  double Target;
  std::vector<double> Values;
};

// A route's keys: the median and the longest wait, and how many.
void PrintWaits(const TSeries& s) {
  const double worst = s.Values.empty() ? 0 : *std::max_element(s.Values.begin(), s.Values.end());
  std::printf("%-54s %9.1f ms, worst %6.1f ms  (target %5.0f)  keys: %zu\n", s.Name, Median(s.Values), worst,
              s.Target, s.Values.size());
  std::fflush(stdout);
}

void Print(const TSeries& s) {
  std::printf("%-54s %9.1f ms  (target %5.0f)  turns:", s.Name, Median(s.Values), s.Target);
  for (double v : s.Values) std::printf(" %.1f", v);
  std::printf("\n");
  std::fflush(stdout);
}

// The node of the folder "Nodes" below tree's top node, or nullptr.
TTreeNode* NodesNode(TCustomTreeView* tree) {
  TTreeNode* top = tree->Items()->GetFirstNode();
  for (int i = 0; top && i < top->Count(); ++i)
    if (top->Item(i)->Text() == "Nodes") return top->Item(i);
  return nullptr;
}

// Builds tree again, opens its node "Nodes" by a click on its button
// and times it opened and painted (into opened) and its folders completed
// (into completed), and the keys pressed meanwhile (into waits); false
// (said why) when the node cannot be clicked.
bool OpenNodesByClick(TvxInnerShellTreeView* tree, TSeries& opened, TSeries& completed, std::vector<double>& waits) {
  SendMessageA(tree->Handle(), VXSM_OPTIONSCHANGED, 0, 0);
  PumpFor(300);
  TTreeNode* top = tree->Items()->GetFirstNode();
  top->Expand(false);
  PumpFor(300);
  TTreeNode* nodesNode = NodesNode(tree);
  if (!nodesNode) return std::printf("the tree lost its folders\n"), false;
  const TPoint button = TreeButtonPoint(tree, nodesNode);
  if (button.X < 0) return std::printf("the node shows no button\n"), false;
  TOutsideKeys keys(keysFolder);
  const double start = NowMs();
  ClickAt(button);
  responsive_input::PumpFor(60000, [&] { return nodesNode->Expanded() && nodesNode->Count() == kFolders; });
  UpdateWindow(tree->Handle());
  opened.Values.push_back(NowMs() - start);
  auto* producer = static_cast<TvxShellTreeItemProducer*>(nodesNode->Data());
  responsive_input::PumpFor(120000, [&] {
    producer->LockRead();
    bool complete = true;
    for (int i = 0; i < producer->ItemCount() && complete; ++i) complete = producer->Items(i)->InfoFetched();
    producer->UnlockRead();
    return complete;
  });
  completed.Values.push_back(NowMs() - start);
  PumpFor(500);
  const std::vector<double>& pressed = keys.Stop();
  waits.insert(waits.end(), pressed.begin(), pressed.end());
  return true;
}

// Types text into the focused window, as input.
void TypeText(const std::wstring& text) {
  std::vector<INPUT> inputs;
  for (wchar_t c : text)
    for (DWORD up : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) {
      INPUT in{};
      in.type = INPUT_KEYBOARD;
      in.ki.wScan = c;
      in.ki.dwFlags = KEYEVENTF_UNICODE | up;
      inputs.push_back(in);
    }
  SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Presses key, with Ctrl held when control, as input.
void PressKey(WORD key, bool control = false) {
  std::vector<INPUT> inputs;
  const auto add = [&](WORD vk, DWORD up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up;
    inputs.push_back(in);
  };
  if (control) add(VK_CONTROL, 0);
  add(key, 0);
  add(key, KEYEVENTF_KEYUP);
  if (control) add(VK_CONTROL, KEYEVENTF_KEYUP);
  SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Builds tree again, then types path (of F250 of its node "Nodes") into
// combo, linked to it, and presses Enter; times the node opened with that
// folder selected and painted (into opened), and the keys pressed meanwhile
// (into waits); false (said why) when the folder was not selected.
bool OpenNodesByTypedPath(TvxShellComboBox* combo, TvxInnerShellTreeView* tree, const std::wstring& path,
                          TSeries& opened, std::vector<double>& waits) {
  SendMessageA(tree->Handle(), VXSM_OPTIONSCHANGED, 0, 0);
  PumpFor(300);
  combo->SetFocus();
  PumpFor(100);
  PressKey('A', true);
  TypeText(path);
  PumpFor(300);
  const auto opened250 = [&] {
    TTreeNode* nodesNode = NodesNode(tree);
    return nodesNode && nodesNode->Expanded() && nodesNode->Count() == kFolders && tree->Selected() &&
           tree->Selected()->Text() == "F250";
  };
  TOutsideKeys keys(keysFolder);
  const double start = NowMs();
  PressKey(VK_RETURN);
  responsive_input::PumpFor(60000, opened250);
  UpdateWindow(tree->Handle());
  opened.Values.push_back(NowMs() - start);
  PumpFor(1000);
  const std::vector<double>& pressed = keys.Stop();
  waits.insert(waits.end(), pressed.begin(), pressed.end());
  if (!opened250()) return std::printf("the typed path did not open the node\n"), false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int turns = std::max(argc > 1 ? std::atoi(argv[1]) : 3, 1);
  if (argc < 3) return std::printf("usage: shell_views_bench TURNS KEYS_FOLDER\n"), 2;
  keysFolder.assign(argv[2], argv[2] + std::strlen(argv[2]));
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  TvxShellModules shell;
  Application->Initialize();

  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring root = std::wstring(temp) + L"qeshellviews", big = root + L"\\Big", nodes = root + L"\\Nodes";
  for (const std::wstring& folder : {root, big, nodes}) CreateDirectoryW(folder.c_str(), nullptr);
  // Sizes of 0 to 96 bytes, so that no order but the size's own sorts the
  // folder by size.
  const std::string bytes(96, 'x');
  for (int i = 0; i < kFiles; ++i) {
    HANDLE file = CreateFileW((big + L"\\file" + std::to_wstring(i) + L".dat").c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(i * 37 % 97), &written, nullptr);
    CloseHandle(file);
  }
  for (int i = 0; i < kFolders; ++i) CreateDirectoryW((nodes + L"\\F" + std::to_wstring(i)).c_str(), nullptr);
  const TOwnedPidl bigList = ParsePath(big), rootList = ParsePath(root);

  TForm form(nullptr);
  form.SetBounds(20, 20, 900, 600);
  auto* tree = new TvxShellTreeView(&form);
  tree->SetParent(&form);
  tree->SetBounds(4, 4, 280, 520);
  tree->Options()->SetShowNonFolders(false);
  tree->Root()->SetBrowseFolder(bfCustomPath);
  tree->Root()->SetCustomPath(WideString(root.begin(), root.end()));
  auto* list = new TvxCustomShellListView(&form);
  list->SetParent(&form);
  list->SetBounds(290, 4, 600, 560);
  list->InnerListView()->SetViewStyle(vsReport);
  auto* combo = new TvxShellComboBox(&form);
  combo->SetParent(&form);
  combo->SetBounds(4, 530, 280, 22);
  combo->Properties()->Root()->SetBrowseFolder(bfCustomPath);
  combo->Properties()->Root()->SetCustomPath(WideString(root.begin(), root.end()));
  combo->Properties()->SetPopupHeight(300);
  form.Show();
  PumpFor(500);
  TvxInnerShellListView* inner = list->InnerListView();
  TvxInnerShellTreeView* innerTree = tree->InnerTreeView();

  std::printf("load average: %s",
              [] {
                char text[128] = {};
                HANDLE f = CreateFileA("Z:\\proc\\loadavg", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                       nullptr);
                DWORD read = 0;
                if (f != INVALID_HANDLE_VALUE) ReadFile(f, text, sizeof(text) - 1, &read, nullptr), CloseHandle(f);
                return std::string(text);
              }()
                  .c_str());
  TSeries plain("plain enumeration of 10,000 files (peer)", 0),
      system("system's file dialog shows them (peer)", 0),
      alone("list alone, double click: first paint of 10,000 files", 1000),
      aloneWhole("list alone: the folder shown whole", 1000),
      linked("list linked, click on the tree's node: first paint", 1000),
      linkedWhole("list linked: the folder shown whole", 1000),
      node("tree: a click opens a node of 500 folders, painted", 500),
      nodeWhole("tree: the node's folders completed (icons, buttons)", 0),
      dropNode("combo's drop-down: a click opens the node, painted", 500),
      dropWhole("combo's drop-down: the node's folders completed", 0),
      typedNode("combo linked to the tree: a typed path opens the node", 500),
      page("list: a page down, painted (mean of 20)", 50),
      pageAgain("list: a page of rows seen before (peer)", 0),
      sortSize("list: a click on Size sorts 10,000 rows, painted", 0),
      sortName("list: a click on Name sorts them back, painted", 0),
      sortHeld("list: the same by size on the window's thread (peer)", 0),
      waitAll("a key's wait, on every route", 100), waitLoad("  while the folder loads", 100),
      waitScroll("  while pages scroll", 100), waitSort("  while the rows are sorted", 100),
      waitNode("  while the node opens, completes", 100),
      waitDrop("  while the drop-down opens, does so, picks", 100),
      waitTyped("  while a typed path opens it", 100);
  // Each key's wait on a route goes into its series, and into waitAll.
  const auto keep = [&](TSeries& route, const std::vector<double>& waits) {
    route.Values.insert(route.Values.end(), waits.begin(), waits.end());
    waitAll.Values.insert(waitAll.Values.end(), waits.begin(), waits.end());
  };
  SetForegroundWindow(form.Handle());
  for (int turn = 0; turn < turns; ++turn) {
    plain.Values.push_back(PlainEnumeration(bigList.get()));
    system.Values.push_back(SystemDialog(big, kFiles));
    SetForegroundWindow(form.Handle());
    {
      // The list alone, unlinked, shows the root: a double click on Big.
      tree->SetShellListView(nullptr);
      inner->Navigate(rootList.get());
      PumpFor(300);
      int row = -1;
      for (int i = 0; i < inner->Items()->Count(); ++i)
        if (inner->Items()->Item(i)->Caption() == "Big") row = i;
      if (row < 0) return std::printf("the list does not show the folder\n"), 1;
      RECT r{};
      ListView_GetItemRect(inner->Handle(), row, &r, LVIR_LABEL);
      auto keys = std::make_unique<TOutsideKeys>(keysFolder);
      double start = NowMs();
      ClickAt(inner->ClientToScreen(TPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2)), 2);
      responsive_input::PumpFor(10000, [&] { return inner->FolderLoading() || inner->Items()->Count() != 2; });
      UpdateWindow(inner->Handle());
      alone.Values.push_back(NowMs() - start);
      responsive_input::PumpFor(60000, [&] { return !inner->FolderLoading(); });
      UpdateWindow(inner->Handle());
      aloneWhole.Values.push_back(NowMs() - start);
      PumpFor(1000);
      keep(waitLoad, keys->Stop());
      keys = std::make_unique<TOutsideKeys>(keysFolder);
      // A page at a time, the program's loop running between two.
      double paging = 0;
      for (int i = 0; i < 20; ++i) {
        start = NowMs();
        SendMessageA(inner->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
        UpdateWindow(inner->Handle());
        paging += NowMs() - start;
        PumpFor(50);
      }
      page.Values.push_back(paging / 20);
      // The same pages again, their rows known: what the drawing costs.
      paging = 0;
      for (int i = 0; i < 20; ++i) {
        start = NowMs();
        SendMessageA(inner->Handle(), WM_VSCROLL, SB_PAGEUP, 0);
        UpdateWindow(inner->Handle());
        paging += NowMs() - start;
        PumpFor(50);
      }
      pageAgain.Values.push_back(paging / 20);
      PumpFor(1000);
      keep(waitScroll, keys->Stop());
      // Clicks on the header: by size, then by name again (the next turn's
      // loads are by name).
      HWND header = ListView_GetHeader(inner->Handle());
      keys = std::make_unique<TOutsideKeys>(keysFolder);
      for (auto [column, series] : {std::pair{1, &sortSize}, std::pair{0, &sortName}}) {
        RECT r{};
        Header_GetItemRect(header, column, &r);
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(header, &p);
        const int id = inner->Producer()->Columns().Items(column).ColumnId;
        start = NowMs();
        ClickAt(TPoint(p.x, p.y));
        responsive_input::PumpFor(60000,
                                  [&] { return inner->Producer()->SortColumn() == id && !inner->ItemsSorting(); });
        UpdateWindow(inner->Handle());
        series->Values.push_back(NowMs() - start);
        PumpFor(300);
      }
      PumpFor(700);
      keep(waitSort, keys->Stop());
      // The same order made on the window's thread, as the click made it
      // before: the time the window held input; then by name again.
      TvxShellListViewProducer* producer = inner->Producer();
      for (int column : {1, 0}) {
        producer->SetSort(producer->Columns().Items(column).ColumnId, false);
        start = NowMs();
        producer->LockWrite();
        producer->SortItems();
        producer->UnlockWrite();
        if (column == 1) sortHeld.Values.push_back(NowMs() - start);
      }
      inner->Invalidate();
      PumpFor(300);
    }
    {
      // Linked: a click on the folder's node in the tree.
      inner->Navigate(rootList.get());
      tree->SetShellListView(list);
      PumpFor(300);
      TTreeNode* top = innerTree->Items()->GetFirstNode();
      top->Expand(false);
      top->SetSelected(true);
      PumpFor(300);
      TTreeNode* bigNode = nullptr;
      for (int i = 0; i < top->Count(); ++i)
        if (top->Item(i)->Text() == "Big") bigNode = top->Item(i);
      if (!bigNode) return std::printf("the tree does not show the folders\n"), 1;
      const TRect label = bigNode->DisplayRect(true);
      TOutsideKeys keys(keysFolder);
      double start = NowMs();
      ClickAt(innerTree->ClientToScreen(TPoint((label.Left + label.Right) / 2, (label.Top + label.Bottom) / 2)));
      responsive_input::PumpFor(10000, [&] { return inner->FolderLoading() || inner->Items()->Count() != 2; });
      UpdateWindow(inner->Handle());
      UpdateWindow(innerTree->Handle());
      linked.Values.push_back(NowMs() - start);
      responsive_input::PumpFor(60000, [&] { return !inner->FolderLoading(); });
      UpdateWindow(inner->Handle());
      linkedWhole.Values.push_back(NowMs() - start);
      PumpFor(1000);
      keep(waitLoad, keys.Stop());
    }
    {
      // The node of 500 folders, opened afresh by a click on its button:
      // the tree is built again.
      std::vector<double> waits;
      if (!OpenNodesByClick(innerTree, node, nodeWhole, waits)) return 1;
      keep(waitNode, waits);
    }
    {
      // The same in the combo box's drop-down, opened with the button; then
      // the node's folder picked with a click, which closes it.
      const TRect box = combo->BoundsRect();
      TOutsideKeys opening(keysFolder);
      ClickAt(form.ClientToScreen(TPoint(box.Right - 8, (box.Top + box.Bottom) / 2)));
      responsive_input::PumpFor(10000, [&] { return combo->PopupVisible(); });
      PumpFor(300);
      keep(waitDrop, opening.Stop());
      if (!combo->PopupVisible()) return std::printf("the drop-down does not open\n"), 1;
      std::vector<double> waits;
      TvxInnerShellTreeView* dropTree = combo->PopupTree()->InnerTreeView();
      if (!OpenNodesByClick(dropTree, dropNode, dropWhole, waits)) return 1;
      keep(waitDrop, waits);
      const TRect label = NodesNode(dropTree)->DisplayRect(true);
      TOutsideKeys picking(keysFolder);
      ClickAt(dropTree->ClientToScreen(TPoint((label.Left + label.Right) / 2, (label.Top + label.Bottom) / 2)));
      responsive_input::PumpFor(10000, [&] { return !combo->PopupVisible(); });
      PumpFor(1000);
      keep(waitDrop, picking.Stop());
      if (combo->PopupVisible()) return std::printf("a click in the drop-down picks nothing\n"), 1;
      combo->SetText(String(root.begin(), root.end()));
      PumpFor(300);
    }
    {
      // A path typed into the box, linked to the tree for the while: the
      // box then starts the next turn at the root again.
      combo->SetShellTreeView(tree);
      std::vector<double> waits;
      const bool opened = OpenNodesByTypedPath(combo, innerTree, nodes + L"\\F250", typedNode, waits);
      combo->SetShellTreeView(nullptr);
      combo->SetText(String(root.begin(), root.end()));
      PumpFor(300);
      if (!opened) return 1;
      keep(waitTyped, waits);
    }
  }
  std::printf("medians of %d turns\n", turns);
  for (const TSeries* s : {&plain, &system, &alone, &aloneWhole, &linked, &linkedWhole, &node, &nodeWhole, &dropNode,
                           &dropWhole, &typedNode, &page, &pageAgain, &sortSize, &sortName, &sortHeld})
    Print(*s);
  std::printf("keys pressed from outside, from their sending to the program's taking them:\n");
  for (const TSeries* s : {&waitAll, &waitLoad, &waitScroll, &waitSort, &waitNode, &waitDrop, &waitTyped})
    PrintWaits(*s);
  form.Hide();
  for (int i = 0; i < kFiles; ++i) DeleteFileW((big + L"\\file" + std::to_wstring(i) + L".dat").c_str());
  for (int i = 0; i < kFolders; ++i) RemoveDirectoryW((nodes + L"\\F" + std::to_wstring(i)).c_str());
  for (const std::wstring& folder : {nodes, big, root}) RemoveDirectoryW(folder.c_str());
  return 0;
}
