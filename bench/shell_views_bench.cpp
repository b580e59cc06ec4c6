// The shell views under Wine as a person uses them, and how long the keys
// a person presses meanwhile wait. Everything the person does comes from
// outside the program, through the X server (bench/shell_keys.py): clicks
// on the views, Enter in the combo box, and an arrow key (Down) every 50 ms
// while each route runs, at that pace whether or not the program has
// handled the keys before (as a person's keys come), which lands in the
// focused view and does work
// there (in the tree linked to the list it moves the selection, and the
// list follows it). The program runs the application's own message loop;
// the bench drives it from a thread of its own, which looks at the views
// through calls run on the main thread.
//
// The routes: a 10,000-file folder of files of mixed sizes and types
// opened by a double click in the list, in each of its view styles (first
// paint, the folder shown whole, the longest time the list answered
// nothing; and, before, the style set over the folder the route before
// left shown, timed until the new style's first paint ends, the longest
// time the list answered nothing meanwhile, against its floor: a plain
// owner-data list of the system's over the same rows, answering their
// requests with the steps the view must make for each, set the same way,
// in turn before or after the view, alternately); a
// node of 500 folders in a tree linked to the list opened by a click on its
// button and by a double click on its name, in a shell combo box's
// drop-down (then a folder of it picked with a click, which a tree linked
// to the box walks to), and by a path typed into the box linked to the
// tree. Peers: a plain enumeration of the folder, the load's own shell
// calls made alone on the window's thread (its floor), and the system's
// open-file dialog showing it; for a change of view style, the floor above
// (a change within 1.2 times the floor's is the target). Each key's wait
// runs from its sending to
// the moment the view takes it from the program's queue (its key-down:
// keys sent while the program answers nothing wait there, each counted;
// a key-up may not come for each, the X driver taking a release and a
// press of one moment for the key held). Targets: first paint and the whole folder within 1 s, the node
// within 0.5 s, every key within 100 ms. The medians of the turns count.
//   shell_views_bench.exe TURNS KEYS_FOLDER [list|report|tree|all [FILES]]
//   (KEYS_FOLDER: shell_keys.py's; list: the list's routes alone; report:
//   the list's routes in its list and report styles alone; tree: the
//   tree's; FILES: the files of the big folder, 10,000 by default)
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
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchStats.h"
#include "bench/ShellBench.h"
#include "editors/vxEditorsModules.h"
#include "foundation/vxModules.h"
#include "platform/MainThreadQueue.h"
#include "platform/ui/Forms.h"
#include "shell/vxShellComboBox.h"
#include "shell/vxShellControls.h"
#include "tests/support/ResponsiveInput.h"

namespace {

using responsive_input::TreeButtonPoint;

constexpr int kFiles = 10000;  // by default
constexpr int kFolders = 500;
constexpr int kWalkFolders = 300;

// Seconds since 1970, as the person writes them down.
double EpochSeconds() {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  return double((uint64_t(now.dwHighDateTime) << 32 | now.dwLowDateTime) - 116444736000000000ull) / 1e7;
}

// Runs what on the main thread, from the person's thread, and answers it.
template <class F>
auto OnUi(F what) {
  decltype(what()) answer{};
  Synchronize([&] { answer = what(); });
  return answer;
}

void OnUiDo(const std::function<void()>& what) { Synchronize(what); }

// Looks at done (on the main thread) every 10 ms until it holds or limit
// ms have passed; answers it.
bool WaitUntil(double limit, const std::function<bool()>& done) {
  const double start = NowMs();
  for (;;) {
    if (OnUi(done)) return true;
    if (NowMs() - start > limit) return false;
    Sleep(10);
  }
}

// The person, outside the program: orders go to shell_keys.py.
class TPerson {
 public:
  explicit TPerson(std::wstring folder) : folder_(std::move(folder)) {}
  void Click(TPoint p, int count = 1) const { Order("click " + std::to_string(p.X) + " " + std::to_string(p.Y) + " " + std::to_string(count)); }
  void Press(const char* key) const { Order(std::string("press ") + key); }
  void Quit() const { Order("quit"); }
  void Order(const std::string& text) const {
    FILE* f = _wfopen((folder_ + L"\\orders").c_str(), L"ab");
    if (!f) return;
    std::fputs((text + "\n").c_str(), f);
    std::fclose(f);
  }
  const std::wstring& Folder() const { return folder_; }

 private:
  std::wstring folder_;
};

// The views' key-downs of Down, in the order they came.
class TKeyDowns {
 public:
  void Watch(TWinControl* control) {
    control->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
      if (key == VK_DOWN) Take();
    };
  }
  // A key-down of Down taken now.
  void Take() {
    const double at = EpochSeconds();
    std::lock_guard<std::mutex> lock(mutex_);
    handled_.push_back(at);
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return handled_.size();
  }
  std::vector<double> Since(size_t first) {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::vector<double>(handled_.begin() + std::ptrdiff_t(std::min(first, handled_.size())), handled_.end());
  }

 private:
  std::mutex mutex_;
  std::vector<double> handled_;
};

TKeyDowns keyDowns;

// A stretch of Down pressed from its making until Stop, one key every
// 50 ms, handled or not: the n-th key sent is matched with the n-th
// key-down taken (the program handles its input in the order it came). Stop
// answers each press's wait in ms.
class TKeyStretch {
 public:
  explicit TKeyStretch(const TPerson& person) : person_(person), stretch_(std::to_string(++stretches)) {
    first_ = keyDowns.Count();
    person_.Order("keys " + stretch_);
  }
  std::vector<double> Stop() {
    person_.Order("stop " + stretch_);
    const std::wstring tail(stretch_.begin(), stretch_.end());
    const std::wstring done = person_.Folder() + L"\\done-" + tail;
    for (int i = 0; i < 500 && GetFileAttributesW(done.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(10);
    std::vector<double> sent;
    FILE* f = _wfopen((person_.Folder() + L"\\sent-" + tail).c_str(), L"r");
    for (double at = 0; f && std::fscanf(f, "%lf", &at) == 1;) sent.push_back(at);
    if (f) std::fclose(f);
    // The presses still waiting in the program's queue, handled.
    const double limit = NowMs() + 120000;
    while (keyDowns.Count() - first_ < sent.size() && NowMs() < limit) Sleep(10);
    const std::vector<double> handled = keyDowns.Since(first_);
    std::vector<double> waits;
    for (size_t i = 0; i < sent.size() && i < handled.size(); ++i) waits.push_back((handled[i] - sent[i]) * 1000);
    // Keys the program never handled (or handled twice) leave the match
    // in doubt.
    if (handled.size() != sent.size())
      std::printf("  (stretch %s: %zu keys sent, %zu seen handled)\n", stretch_.c_str(), sent.size(), handled.size());
    return waits;
  }

 private:
  static inline int stretches = 0;
  const TPerson& person_;
  std::string stretch_;
  size_t first_ = 0;
};

// Replaces what the focused box holds by text, typed as input (before a
// route's keys start, not measured).
void TypeInto(const std::wstring& text) {
  std::vector<INPUT> inputs;
  const auto add = [&](WORD vk, wchar_t c, DWORD flags) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = c;
    in.ki.dwFlags = flags;
    inputs.push_back(in);
  };
  add(VK_CONTROL, 0, 0);
  add('A', 0, 0);
  add('A', 0, KEYEVENTF_KEYUP);
  add(VK_CONTROL, 0, KEYEVENTF_KEYUP);
  for (wchar_t c : text)
    for (DWORD up : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) add(0, c, KEYEVENTF_UNICODE | up);
  SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

// A thread that asks window every 20 ms for an answer (WM_NULL) and keeps
// the longest it waited for one: how long the window answered nothing.
class TAnswerWatch {
 public:
  explicit TAnswerWatch(HWND window)
      : thread_([this, window] {
          while (!stop_) {
            const double start = NowMs();
            DWORD_PTR answer = 0;
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 600000, &answer);
            worst_ = std::max(worst_.load(), NowMs() - start);
            Sleep(20);
          }
        }) {}
  ~TAnswerWatch() { Stop(); }
  double Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return worst_;
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<double> worst_{0};
  std::thread thread_;
};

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

// Enumerates the folder at list, handing each item to take (with its
// folder) before it is freed.
void EnumerateBig(PCItemIDList list, const std::function<void(IShellFolder*, LPITEMIDLIST)>& take) {
  TvxComPtr<IShellFolder> folder;
  vxShellGetDesktopFolder()->BindToObject(vxNativePidl(list), nullptr, IID_PPV_ARGS(&folder));
  TvxComPtr<IEnumIDList> items;
  if (!folder || FAILED(folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items)) || !items) return;
  LPITEMIDLIST item = nullptr;
  while (items->Next(1, &item, nullptr) == S_OK) {
    take(folder.Get(), item);
    CoTaskMemFree(item);
  }
}

double PlainEnumeration(PCItemIDList list) {
  const double start = NowMs();
  EnumerateBig(list, [](IShellFolder*, LPITEMIDLIST) {});
  return NowMs() - start;
}

// The floor of the list's load: the calls the load makes of the shell on
// the window's thread, made alone there (the enumeration, then each item's
// folder flag and in-folder name, as every item gets them with the
// folder); ms.
double LoadFloor(PCItemIDList list) {
  return OnUi([&] {
    const double start = NowMs();
    EnumerateBig(list, [](IShellFolder* folder, LPITEMIDLIST item) {
      LPCITEMIDLIST one[1] = {item};
      SFGAOF attributes = SFGAO_FOLDER;
      folder->GetAttributesOf(1, one, &attributes);
      STRRET name{};
      if (SUCCEEDED(folder->GetDisplayNameOf(item, SHGDN_INFOLDER, &name)))
        vxShellStrRetToText(name, reinterpret_cast<PCItemIDList>(item));
    });
    return NowMs() - start;
  });
}

// The system's open-file dialog opened on folder, on a thread of its own:
// the time until its list holds count items, answers and is painted (as
// the list's first paint is timed), then it is closed; -1 when it never
// did (within 60 s).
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
    Sleep(10);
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
      if (!IsWindowVisible(found.list) || GetUpdateRect(found.list, nullptr, FALSE)) continue;
      shown = NowMs() - start;
      break;
    }
  }
  if (found.dialog) PostMessageA(found.dialog, WM_COMMAND, IDCANCEL, 0);
  dialog.join();
  return shown;
}

// The floor of a change of view style: a plain owner-data list of the
// system's, made as the view's own list is (its list and extended styles,
// its callback states, image lists, font and columns, painted through a
// memory bitmap as the view paints with double buffering), showing the
// same rows and answering its requests with what the view must make for
// each: the name and icon it holds, an overlay asked of the shell for each
// row drawn, and in the report style a row's details asked of the shell
// the first time the row is drawn after a load. The overlay is asked
// through the shell's file-information lock, as every such call of the
// program is: the view's gatherer thread, completing the folder's items
// meanwhile, holds that lock for each of its own calls, and a row drawn
// waits for it on either side. Its window lies over the view's list while
// it is measured. Built and used on the main thread.
class TFloorList {
 public:
  explicit TFloorList(PCItemIDList list) {
    TvxComPtr<IShellFolder> desktop = vxShellGetDesktopFolder();
    desktop->BindToObject(vxNativePidl(list), nullptr, IID_PPV_ARGS(&folder_));
    folder_.Get()->QueryInterface(IID_PPV_ARGS(&details_));
    EnumerateBig(list, [&](IShellFolder* folder, LPITEMIDLIST item) {
      TRow row;
      row.Relative = TOwnedPidl(vxPidlCopy(reinterpret_cast<PCItemIDList>(item)));
      row.Absolute = TOwnedPidl(vxPidlConcat(list, row.Relative.get()));
      STRRET name{};
      if (SUCCEEDED(folder->GetDisplayNameOf(item, SHGDN_INFOLDER, &name)))
        row.Name = WideText(vxShellStrRetToText(name, row.Relative.get()));
      SHFILEINFOW info{};
      SHGetFileInfoW(reinterpret_cast<LPCWSTR>(row.Absolute.get()), 0, &info, sizeof(info),
                     SHGFI_PIDL | SHGFI_SYSICONINDEX);
      row.Icon = info.iIcon;
      rows_.push_back(std::move(row));
    });
    // In the view's order: the folder's own (the files are no folders).
    std::sort(rows_.begin(), rows_.end(), [this](const TRow& a, const TRow& b) {
      return short(HRESULT_CODE(folder_->CompareIDs(0, vxNativePidl(a.Relative.get()), vxNativePidl(b.Relative.get())))) < 0;
    });
  }
  ~TFloorList() {
    if (frame_) DestroyWindow(frame_);
  }

  // Made over the view's list (ours) as it is now, in the view style
  // from: its list styles, columns and first row selected, the rows'
  // details not yet asked; shown and focused.
  void Prepare(HWND ours, TViewStyle from) {
    RECT bounds{};
    GetWindowRect(ours, &bounds);
    if (!frame_) Make();
    const DWORD style = DWORD(GetWindowLongW(ours, GWL_STYLE)) & 0xFFFFu & ~DWORD(LVS_TYPEMASK);
    SetWindowLongW(list_, GWL_STYLE, LONG((DWORD(GetWindowLongW(list_, GWL_STYLE)) & ~0xFFFFu) | style | kViews[from]));
    ListView_SetExtendedListViewStyle(list_, ListView_GetExtendedListViewStyle(ours));
    ListView_SetCallbackMask(list_, ListView_GetCallbackMask(ours));
    SendMessageW(list_, WM_SETFONT, SendMessageW(ours, WM_GETFONT, 0, 0), FALSE);
    while (ListView_DeleteColumn(list_, 0)) {
    }
    const HWND header = ListView_GetHeader(ours);
    for (int i = 0; header && i < Header_GetItemCount(header); ++i) {
      wchar_t caption[128] = {};
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
      column.pszText = caption;
      column.cchTextMax = 128;
      SendMessageW(ours, LVM_GETCOLUMNW, WPARAM(i), LPARAM(&column));
      SendMessageW(list_, LVM_INSERTCOLUMNW, WPARAM(i), LPARAM(&column));
    }
    for (TRow& row : rows_) row.Details.clear();
    ListView_SetItemCountEx(list_, int(rows_.size()), 0);
    SetWindowPos(frame_, HWND_TOP, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                 SWP_SHOWWINDOW);
    SetWindowPos(list_, nullptr, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top, SWP_NOZORDER);
    SetForegroundWindow(frame_);
    SetFocus(list_);
    ListView_SetItemState(list_, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list_, 0, FALSE);
  }
  // The rows drawn anew in the new style, as the view's are: the system's
  // list marks for painting only what its bars give up or take, and would
  // leave the old style's picture over the rest.
  void SetViewStyle(TViewStyle style) {
    const DWORD old = DWORD(GetWindowLongW(list_, GWL_STYLE));
    SetWindowLongW(list_, GWL_STYLE, LONG((old & ~DWORD(LVS_TYPEMASK)) | kViews[style]));
    InvalidateRect(list_, nullptr, TRUE);
  }
  void Hide() { ShowWindow(frame_, SW_HIDE); }
  HWND List() const { return list_; }

 private:
  static constexpr DWORD kViews[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
  struct TRow {
    TOwnedPidl Relative, Absolute;
    std::wstring Name;
    int Icon = 0;
    std::vector<std::wstring> Details;  // asked when the row is first drawn in the report style
  };

  static std::wstring WideText(const WideString& text) { return std::wstring(text.begin(), text.end()); }

  void Make() {
    WNDCLASSW frameClass{};
    frameClass.lpfnWndProc = FrameProc;
    frameClass.hInstance = GetModuleHandleW(nullptr);
    frameClass.lpszClassName = L"QeFloorListFrame";
    RegisterClassW(&frameClass);
    frame_ = CreateWindowExW(WS_EX_TOOLWINDOW, frameClass.lpszClassName, L"floor", WS_POPUP, 0, 0, 10, 10, nullptr,
                             nullptr, frameClass.hInstance, nullptr);
    SetWindowLongPtrW(frame_, GWLP_USERDATA, LONG_PTR(this));
    list_ = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_OWNERDATA, 0, 0, 10, 10, frame_, nullptr,
                            frameClass.hInstance, nullptr);
    SendMessageW(list_, LVM_SETUNICODEFORMAT, TRUE, 0);
    SetWindowLongPtrW(list_, GWLP_USERDATA, LONG_PTR(this));
    listProc_ = WNDPROC(SetWindowLongPtrW(list_, GWLP_WNDPROC, LONG_PTR(ListProc)));
    SHFILEINFOA info{};
    ListView_SetImageList(list_, HIMAGELIST(SHGetFileInfoA("C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX)),
                          LVSIL_NORMAL);
    ListView_SetImageList(
        list_, HIMAGELIST(SHGetFileInfoA("C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON)),
        LVSIL_SMALL);
  }

  void Answer(LVITEMW& it) {
    if (it.iItem < 0 || size_t(it.iItem) >= rows_.size()) return;
    TRow& row = rows_[size_t(it.iItem)];
    if (it.mask & LVIF_TEXT && it.pszText && it.cchTextMax > 0) {
      const std::wstring* text = &row.Name;
      if (it.iSubItem > 0) {
        if (row.Details.empty()) AskDetails(row);
        static const std::wstring none;
        text = size_t(it.iSubItem) <= row.Details.size() ? &row.Details[size_t(it.iSubItem) - 1] : &none;
      }
      lstrcpynW(it.pszText, text->c_str(), it.cchTextMax);
    }
    if (it.mask & LVIF_IMAGE) it.iImage = it.iSubItem == 0 ? row.Icon : -1;
    if ((it.mask & LVIF_IMAGE) && it.iSubItem == 0) {
      SHFILEINFOA info{};
      vxShellGetFileInfo(row.Absolute.get(), 0, &info, sizeof(info), SHGFI_PIDL | SHGFI_OVERLAYINDEX | SHGFI_ICON);
      if (info.hIcon) DestroyIcon(info.hIcon);
      it.state = (it.state & ~LVIS_OVERLAYMASK) | INDEXTOOVERLAYMASK(UINT((uint32_t(info.iIcon) >> 24) & 0xFF));
      it.stateMask |= LVIS_OVERLAYMASK;
      it.mask |= LVIF_STATE;
    }
  }

  void AskDetails(TRow& row) {
    const HWND header = ListView_GetHeader(list_);
    for (int column = 1; details_ && header && column < Header_GetItemCount(header); ++column) {
      SHELLDETAILS value{};
      std::wstring text;
      if (SUCCEEDED(details_->GetDetailsOf(vxNativePidl(row.Relative.get()), UINT(column), &value)))
        text = WideText(vxShellStrRetToText(value.str, row.Relative.get()));
      row.Details.push_back(std::move(text));
    }
  }

  static LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* floor = reinterpret_cast<TFloorList*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NOTIFY && floor && reinterpret_cast<NMHDR*>(lParam)->code == LVN_GETDISPINFOW) {
      floor->Answer(reinterpret_cast<NMLVDISPINFOW*>(lParam)->item);
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  // The paint through a memory bitmap, as the view's.
  static LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* floor = reinterpret_cast<TFloorList*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_KEYDOWN && wParam == VK_DOWN) keyDowns.Take();
    if (message != WM_PAINT || wParam) return CallWindowProcW(floor->listProc_, window, message, wParam, lParam);
    PAINTSTRUCT ps{};
    const HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    const HDC mem = CreateCompatibleDC(dc);
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
    const HGDIOBJ old = SelectObject(mem, bitmap);
    const RECT& p = ps.rcPaint;
    IntersectClipRect(mem, p.left, p.top, p.right, p.bottom);
    FillRect(mem, &client, GetSysColorBrush(COLOR_WINDOW));
    CallWindowProcW(floor->listProc_, window, WM_PAINT, WPARAM(mem), 0);
    BitBlt(dc, p.left, p.top, p.right - p.left, p.bottom - p.top, mem, p.left, p.top, SRCCOPY);
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    EndPaint(window, &ps);
    return 0;
  }

  TvxComPtr<IShellFolder> folder_;
  TvxComPtr<IShellFolder2> details_;
  std::vector<TRow> rows_;
  HWND frame_ = nullptr, list_ = nullptr;
  WNDPROC listProc_ = nullptr;
};

struct TSeries {
  TSeries(std::string name, double target) : Name(std::move(name)), Target(target) {}
  std::string Name;
  double Target;
  std::vector<double> Values;
};

void Print(const TSeries& s) {
  std::printf("%-60s %9.1f ms", s.Name.c_str(), Median(s.Values));
  if (s.Target > 0) std::printf("  (target %5.0f)", s.Target);
  std::printf("  turns:");
  for (double v : s.Values) std::printf(" %.1f", v);
  std::printf("\n");
}

// A series against its peer of the same turns: the median of the turns'
// own ratios and their range, against the target.
void PrintRatio(const TSeries& s, const TSeries& peer, const char* peerName, double target) {
  std::vector<double> ratios;
  for (size_t i = 0; i < s.Values.size() && i < peer.Values.size(); ++i)
    if (peer.Values[i] > 0) ratios.push_back(s.Values[i] / peer.Values[i]);
  if (ratios.empty()) return;
  std::printf("%-60s ratio %5.2f (target %.2f)  turns: %.2f to %.2f\n", (s.Name + " / " + peerName).c_str(),
              Median(ratios), target, *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()));
}

// The machine's load average, as the system gives it (the Unix one, read
// through the drive Wine maps to its root).
std::string LoadAverage() {
  char text[64] = {};
  FILE* f = std::fopen("Z:\\proc\\loadavg", "r");
  if (!f) return "unknown";
  if (!std::fgets(text, sizeof(text), f)) text[0] = 0;
  std::fclose(f);
  std::string load(text);
  for (int field = 0, at = 0; at < int(load.size()); ++at)
    if (load[size_t(at)] == ' ' && ++field == 3) return load.substr(0, size_t(at));
  return load;
}

// A route's keys: the median and the longest wait, how many, how many over
// the target.
void PrintWaits(const TSeries& s) {
  const double worst = s.Values.empty() ? 0 : *std::max_element(s.Values.begin(), s.Values.end());
  const auto over = std::count_if(s.Values.begin(), s.Values.end(), [&](double v) { return v > s.Target; });
  std::printf("%-42s median %6.1f ms, worst %7.1f ms  keys: %4zu, over %3.0f ms: %zd\n", s.Name.c_str(), Median(s.Values),
              worst, s.Values.size(), s.Target, std::ptrdiff_t(over));
}

// The node of the folder name below tree's top node, or nullptr.
TTreeNode* TopChild(TCustomTreeView* tree, const char* name) {
  TTreeNode* top = tree->Items()->GetFirstNode();
  for (int i = 0; top && i < top->Count(); ++i)
    if (top->Item(i)->Text() == name) return top->Item(i);
  return nullptr;
}

TPoint LabelPoint(TCustomTreeView* tree, TTreeNode* node) {
  const TRect label = node->DisplayRect(true);
  return tree->ClientToScreen(TPoint((label.Left + label.Right) / 2, (label.Top + label.Bottom) / 2));
}

// Whether the program has painted what control shows (the bench paints
// nothing itself: that would hold the program's loop).
bool Painted(TWinControl* control) { return !GetUpdateRect(control->Handle(), nullptr, FALSE); }

// The node "Nodes" open, with its 500 folders, and painted.
bool NodesOpen(TCustomTreeView* tree) {
  TTreeNode* nodes = TopChild(tree, "Nodes");
  return nodes && nodes->Expanded() && nodes->Count() == kFolders && Painted(tree);
}

// Builds tree again with the folder "Walk" open and its first folder
// selected (where Down walks on while a route runs), the top row first.
bool PrepareTree(TvxInnerShellTreeView* tree) {
  OnUiDo([&] { SendMessageA(tree->Handle(), VXSM_OPTIONSCHANGED, 0, 0); });
  Sleep(300);
  OnUiDo([&] { tree->Items()->GetFirstNode()->Expand(false); });
  Sleep(300);
  const bool walkOpen = WaitUntil(20000, [&] {
    TTreeNode* walk = TopChild(tree, "Walk");
    if (!walk) return false;
    if (!walk->Expanded()) walk->Expand(false);
    return walk->Expanded() && walk->Count() == kWalkFolders;
  });
  if (!walkOpen) return std::printf("the tree does not open the folder Walk\n"), false;
  OnUiDo([&] {
    tree->SetFocus();
    TopChild(tree, "Walk")->Item(0)->SetSelected(true);
  });
  Sleep(300);
  return WaitUntil(5000, [&] {
    tree->SetTopItem(tree->Items()->GetFirstNode());
    return tree->TopItem() == tree->Items()->GetFirstNode();
  });
}

}  // namespace

int main(int argc, char** argv) {
  const int turns = std::max(argc > 1 ? std::atoi(argv[1]) : 3, 1);
  if (argc < 3) return std::printf("usage: shell_views_bench TURNS KEYS_FOLDER\n"), 2;
  const TPerson person(std::wstring(argv[2], argv[2] + std::strlen(argv[2])));
  // "list" as a third argument: the list's routes alone; "report": the
  // list's routes in the list and report styles alone (the change into
  // report comes over the folder shown in the list style, as in the whole
  // run).
  const bool reportOnly = argc > 3 && std::strcmp(argv[3], "report") == 0;
  const bool listOnly = reportOnly || (argc > 3 && std::strcmp(argv[3], "list") == 0);
  // "tree": the tree's own routes alone ('+' and the double click).
  const bool treeOnly = argc > 3 && std::strcmp(argv[3], "tree") == 0;
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  TvxShellModules shell;
  Application->Initialize();

  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring root = std::wstring(temp) + L"qeshellviews", big = root + L"\\Big", nodes = root + L"\\Nodes",
                     walk = root + L"\\Walk";
  for (const std::wstring& folder : {root, big, nodes, walk}) CreateDirectoryW(folder.c_str(), nullptr);
  // Files of many types (each its own icon and type name) and of sizes
  // from nothing to hundreds of megabytes (sparse), named apart from their
  // order of making, as a person's downloads folder holds them.
  static const wchar_t* const kTypes[] = {L".txt", L".doc", L".xls", L".pdf", L".jpg", L".png", L".exe", L".dll",
                                          L".zip", L".mp3", L".ini", L".log", L".bmp", L".htm", L".cab", L""};
  std::vector<std::wstring> files;
  uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  const int fileCount = argc > 4 ? std::max(std::atoi(argv[4]), 1) : kFiles;
  for (int i = 0; i < fileCount; ++i) {
    const std::wstring name = big + L"\\" + std::to_wstring(next() % 100000) + L"_" + std::to_wstring(i) +
                              kTypes[next() % (sizeof(kTypes) / sizeof(kTypes[0]))];
    files.push_back(name);
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER size;
    size.QuadPart = LONGLONG(next() % 1000) << (next() % 19);
    SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    CloseHandle(file);
  }
  for (int i = 0; i < kFolders; ++i) CreateDirectoryW((nodes + L"\\F" + std::to_wstring(i)).c_str(), nullptr);
  for (int i = 0; i < kWalkFolders; ++i) {
    wchar_t name[8];
    swprintf(name, 8, L"W%03d", i);
    CreateDirectoryW((walk + L"\\" + name).c_str(), nullptr);
  }
  const TOwnedPidl bigList = ParsePath(big), rootList = ParsePath(root);
  TFloorList floorList(bigList.get());

  TForm form(nullptr);
  form.SetBounds(20, 20, 900, 600);
  TvxShellTreeView* tree = MakeFolderTree(form, root, Bounds(4, 4, 280, 520));
  auto* list = new TvxCustomShellListView(&form);
  list->SetParent(&form);
  list->SetBounds(290, 4, 600, 560);
  auto* combo = new TvxShellComboBox(&form);
  combo->SetParent(&form);
  combo->SetBounds(4, 530, 280, 22);
  combo->Properties()->Root()->SetBrowseFolder(bfCustomPath);
  combo->Properties()->Root()->SetCustomPath(WideString(root.begin(), root.end()));
  combo->Properties()->SetPopupHeight(300);
  form.Show();
  TvxInnerShellListView* inner = list->InnerListView();
  TvxInnerShellTreeView* innerTree = tree->InnerTreeView();
  keyDowns.Watch(inner);
  keyDowns.Watch(innerTree);
  keyDowns.Watch(combo);

  const std::string many = std::to_string(files.size()) + " files";
  TSeries plain("plain enumeration of " + many + " (peer)", 0),
      loadFloor("the load's own shell calls for them on the window's thread, before each route (floor)", 0),
      system("system's file dialog shows them (peer)", 0),
      plus("tree: a click on '+' opens 500 folders, painted", 500),
      twice("tree: a double click opens them, painted", 500),
      dropNode("combo's drop-down: a click on '+' opens them", 500),
      picked("combo's drop-down: a pick, the linked tree there", 500),
      typedNode("combo linked to the tree: a typed path there", 500);
  TSeries waitAll("a key's wait, every route", 100), waitPlus("  tree: click on '+'", 100),
      waitTwice("  tree: double click", 100), waitDrop("  combo: drop-down, '+', pick", 100),
      waitTyped("  combo: typed path", 100);
  // The list in each of its view styles, its default one (large icons)
  // first.
  struct TStyleRoute {
    TStyleRoute(TViewStyle style, const std::string& name, const std::string& many)
        : Style(style),
          First("list, " + name + ": first paint of " + many, 1000),
          Whole("list, " + name + ": the folder shown whole", 1000),
          Answer("list, " + name + ": its longest time answering nothing", 1000),
          Waits("  list, " + name + ": double click", 100),
          Restyled("list, " + name + ": set over the " + many + " shown, painted", 0),
          RestyleAnswer("list, " + name + ": set over them, its longest time answering nothing", 0),
          RestyleFloor("plain list, " + name + ": set over them, painted (floor)", 0),
          RestyleFloorAnswer("plain list, " + name + ": its longest time answering nothing", 0),
          RestyleWaits("  list, " + name + ": set over them", 100),
          RestyleFloorWaits("  plain list, " + name + ": set over them", 100) {}
    TViewStyle Style;
    TSeries First, Whole, Answer, Waits, Restyled, RestyleAnswer, RestyleFloor, RestyleFloorAnswer, RestyleWaits,
        RestyleFloorWaits;
  };
  std::vector<TStyleRoute> styles;
  if (!reportOnly) {
    styles.emplace_back(vsIcon, "large icons", many);
    styles.emplace_back(vsSmallIcon, "small icons", many);
  }
  styles.emplace_back(vsList, "list", many);
  styles.emplace_back(vsReport, "report", many);
  // Each turn's worst wait of each route, printed as the turn ends.
  std::string turnWorst;
  const auto keep = [&](TSeries& route, const std::vector<double>& waits) {
    route.Values.insert(route.Values.end(), waits.begin(), waits.end());
    waitAll.Values.insert(waitAll.Values.end(), waits.begin(), waits.end());
    char text[96];
    std::snprintf(text, sizeof(text), " %s %.1f;", route.Name.c_str() + 2,
                  waits.empty() ? 0.0 : *std::max_element(waits.begin(), waits.end()));
    turnWorst += text;
  };

  // The person's thread: the routes, turn by turn; then the loop ends.
  bool failed = false;
  std::thread scenario([&] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const auto fail = [&](const char* why) {
      std::printf("%s\n", why);
      failed = true;
    };
    const auto run = [&] {
      Sleep(500);
      // The list shows the big folder in the report style once before the
      // turns: its detail columns are made at a load in that style and
      // stay, so that every turn's change into report, over the folder
      // loaded in the list style, has them (the first one too) and draws
      // its rows with their details.
      if (!treeOnly) {
        OnUiDo([&] {
          inner->SetViewStyle(vsReport);
          inner->Navigate(bigList.get());
        });
        WaitUntil(200000, [&] { return inner->Items()->Count() == int(files.size()) && Painted(inner); });
      }
      for (int turn = 0; turn < turns; ++turn) {
        if (turn > 0) std::printf("turn %d, the worst key (ms):%s\n", turn, turnWorst.c_str());
        turnWorst.clear();
        if (!treeOnly) plain.Values.push_back(PlainEnumeration(bigList.get()));
        if (!treeOnly) system.Values.push_back(SystemDialog(big, fileCount));
        OnUiDo([&] { SetForegroundWindow(form.Handle()); });
        // The list alone shows the root: a double click on Big, in each
        // view style.
        for (TStyleRoute& route : styles) {
          if (treeOnly) break;
          TSeries *first = &route.First, *whole = &route.Whole, *answers = &route.Answer, *waits = &route.Waits;
          // The style changes over the big folder the last route left,
          // while Down comes at its pace into the list, until the new
          // style's first paint ends; the floor's list the same way, in
          // turn before or after it.
          const bool over = OnUi([&] { return inner->Items()->Count() == int(files.size()); });
          const TViewStyle from = OnUi([&] { return inner->ViewStyle(); });
          const auto restyle = [&](HWND window, const std::function<void()>& prepare,
                                   const std::function<void()>& set, TSeries& took, TSeries& answered,
                                   TSeries& waits, bool program) {
            OnUiDo(prepare);
            WaitUntil(60000, [&] { return !GetUpdateRect(window, nullptr, FALSE); });
            Sleep(300);
            TAnswerWatch answer(window);
            TKeyStretch keys(person);
            Sleep(100);
            const double start = NowMs();
            OnUiDo(set);
            WaitUntil(200000, [&] { return !GetUpdateRect(window, nullptr, FALSE); });
            const double restyled = NowMs() - start;
            const std::vector<double> waited = keys.Stop();
            const double silent = answer.Stop();
            if (!over) return;
            took.Values.push_back(restyled);
            answered.Values.push_back(silent);
            // The floor's keys count apart from the program's.
            if (program)
              keep(waits, waited);
            else
              waits.Values.insert(waits.Values.end(), waited.begin(), waited.end());
          };
          const auto ours = [&] {
            restyle(
                inner->Handle(),
                [&] {
                  tree->SetShellListView(nullptr);
                  inner->SetFocus();
                  // From the first row, so that the keys scroll little.
                  inner->SetItemIndex(0);
                  ListView_EnsureVisible(inner->Handle(), 0, FALSE);
                },
                [&] { inner->SetViewStyle(route.Style); }, route.Restyled, route.RestyleAnswer, route.RestyleWaits, true);
          };
          const auto plainList = [&] {
            restyle(
                floorList.List(), [&] { floorList.Prepare(inner->Handle(), from); },
                [&] { floorList.SetViewStyle(route.Style); }, route.RestyleFloor, route.RestyleFloorAnswer,
                route.RestyleFloorWaits, false);
            OnUiDo([&] {
              floorList.Hide();
              SetForegroundWindow(form.Handle());
            });
          };
          InAlternateOrder(turn, ours, plainList);
          OnUiDo([&] { inner->Navigate(rootList.get()); });
          Sleep(300);
          const TPoint bigRow = OnUi([&] {
            for (int i = 0; i < inner->Items()->Count(); ++i)
              if (inner->Items()->Item(i)->Caption() == "Big") {
                RECT r{};
                ListView_GetItemRect(inner->Handle(), i, &r, LVIR_LABEL);
                return inner->ClientToScreen(TPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
              }
            return TPoint(-1, -1);
          });
          if (bigRow.X < 0) return fail("the list does not show the folder");
          OnUiDo([&] { inner->SetFocus(); });
          // The floor, in the moment of the route: the machine's own pace
          // for the shell's calls changes with what its other core does.
          loadFloor.Values.push_back(LoadFloor(bigList.get()));
          TAnswerWatch answer(inner->Handle());
          TKeyStretch keys(person);
          Sleep(100);
          double start = NowMs();
          person.Click(bigRow, 2);
          WaitUntil(200000, [&] { return inner->Items()->Count() == int(files.size()) && Painted(inner); });
          first->Values.push_back(NowMs() - start);
          WaitUntil(200000, [&] {
            // Every row shown complete, its icon and overlay too.
            RECT client{};
            GetClientRect(inner->Handle(), &client);
            const int top = ListView_GetTopIndex(inner->Handle());
            return Painted(inner) && !GetUpdateRect(inner->Handle(), &client, FALSE) && top >= 0;
          });
          whole->Values.push_back(NowMs() - start);
          Sleep(1000);
          keep(*waits, keys.Stop());
          answers->Values.push_back(answer.Stop());
        }
        if (listOnly) continue;
        OnUiDo([&] { tree->SetShellListView(list); });
        // The node of 500 folders in the tree linked to the list, opened
        // afresh by a click on its button, then by a double click on it.
        for (auto [clicks, opened, waits] : {std::tuple{1, &plus, &waitPlus}, std::tuple{2, &twice, &waitTwice}}) {
          if (!PrepareTree(innerTree)) return fail("");
          // The node shows its button once the gatherer has looked in it.
          if (!WaitUntil(10000, [&] { return TreeButtonPoint(innerTree, TopChild(innerTree, "Nodes")).X >= 0; }))
            return fail("the node shows no button");
          const TPoint at = OnUi([&, clicks = clicks] {
            TTreeNode* node = TopChild(innerTree, "Nodes");
            return clicks == 1 ? TreeButtonPoint(innerTree, node) : LabelPoint(innerTree, node);
          });
          TKeyStretch keys(person);
          Sleep(100);
          const double start = NowMs();
          person.Click(at, clicks);
          WaitUntil(60000, [&] { return NodesOpen(innerTree); });
          opened->Values.push_back(NowMs() - start);
          Sleep(1500);
          keep(*waits, keys.Stop());
        }
        if (treeOnly) continue;
        {
          // The combo box linked to the tree: its drop-down opened with
          // the button, the node's button clicked there, then a folder of
          // it picked, which the tree walks to.
          if (!PrepareTree(innerTree)) return fail("");
          OnUiDo([&] {
            combo->SetShellTreeView(tree);
            combo->SetText(String(root.begin(), root.end()));
            combo->SetFocus();
          });
          // The drop-down's tree of a turn before is built again, as the
          // tree was: its node opens afresh.
          OnUiDo([&] {
            if (!combo->PopupTree()) return;
            TvxInnerShellTreeView* dropTree = combo->PopupTree()->InnerTreeView();
            SendMessageA(dropTree->Handle(), VXSM_OPTIONSCHANGED, 0, 0);
            dropTree->Items()->GetFirstNode()->Expand(false);
          });
          Sleep(300);
          const TRect box = OnUi([&] { return combo->BoundsRect(); });
          TKeyStretch keys(person);
          person.Click(OnUi([&] { return form.ClientToScreen(TPoint(box.Right - 8, (box.Top + box.Bottom) / 2)); }));
          if (!WaitUntil(10000, [&] { return combo->PopupVisible(); })) return fail("the drop-down does not open");
          TvxInnerShellTreeView* dropTree = combo->PopupTree()->InnerTreeView();
          OnUiDo([&] { keyDowns.Watch(dropTree); });
          WaitUntil(10000, [&] { return TopChild(dropTree, "Nodes") != nullptr; });
          if (!WaitUntil(10000, [&] { return TreeButtonPoint(dropTree, TopChild(dropTree, "Nodes")).X >= 0; }))
            return fail("the drop-down's node shows no button");
          const TPoint button = OnUi([&] { return TreeButtonPoint(dropTree, TopChild(dropTree, "Nodes")); });
          double start = NowMs();
          person.Click(button);
          WaitUntil(60000, [&] { return NodesOpen(dropTree); });
          dropNode.Values.push_back(NowMs() - start);
          Sleep(1000);
          // A folder a few rows below the drop-down's top is picked: the Down
          // keys have moved its selection, and its rows with it, since the
          // node opened. The linked tree walks to it once the drop-down has
          // closed; the keys after the pick move the box's lookup on, which
          // the tree then follows.
          const TPoint folder = OnUi([&] {
            TTreeNode* pick = dropTree->TopItem();
            for (int i = 0; i < 3 && pick && pick->GetNext(); ++i) pick = pick->GetNext();
            return pick ? LabelPoint(dropTree, pick) : TPoint(-1, -1);
          });
          std::atomic<double> reached{0};
          OnUiDo([&] {
            tree->OnChange = [&](TObject*, TTreeNode* node) {
              if (reached == 0 && node && node->Parent() && node->Parent()->Text() == "Nodes") reached = NowMs();
            };
          });
          start = NowMs();
          person.Click(folder);
          WaitUntil(60000, [&] { return reached != 0; });
          picked.Values.push_back((reached != 0 ? double(reached) : NowMs()) - start);
          OnUiDo([&] { tree->OnChange = nullptr; });
          Sleep(1500);
          keep(waitDrop, keys.Stop());
        }
        {
          // A path typed into the box (before the keys start) and taken
          // with Enter.
          if (!PrepareTree(innerTree)) return fail("");
          OnUiDo([&] { combo->SetFocus(); });
          Sleep(100);
          TypeInto(nodes + L"\\F250");
          if (!WaitUntil(5000, [&] { return combo->Text() == String(nodes.begin(), nodes.end()) + "\\F250"; }))
            return fail("the path typed does not show in the box");
          TKeyStretch keys(person);
          Sleep(100);
          const double start = NowMs();
          person.Press("Return");
          WaitUntil(60000, [&] {
            TTreeNode* selected = innerTree->Selected();
            return NodesOpen(innerTree) && selected && selected->Parent() == TopChild(innerTree, "Nodes");
          });
          typedNode.Values.push_back(NowMs() - start);
          Sleep(1500);
          keep(waitTyped, keys.Stop());
          OnUiDo([&] {
            combo->SetShellTreeView(nullptr);
            combo->SetText(String(root.begin(), root.end()));
          });
        }
      }
    };
    run();
    if (!failed) std::printf("turn %d, the worst key (ms):%s\n", turns, turnWorst.c_str());
    person.Quit();
    CoUninitialize();
    Queue([] { Application->Terminate(); });
  });
  Application->Run();
  scenario.join();
  if (failed) return 1;

  std::printf("medians of %d turns\n", turns);
  Print(plain);
  Print(loadFloor);
  Print(system);
  for (const TStyleRoute& route : styles)
    for (const TSeries* s : {&route.First, &route.Whole, &route.Answer}) Print(*s);
  for (const TStyleRoute& route : styles) PrintRatio(route.First, system, "the dialog's", 1.0);
  std::printf("a change of view style until its first paint ends, over the %s, against the floor (load average %s):\n",
              many.c_str(), LoadAverage().c_str());
  for (const TStyleRoute& route : styles) {
    for (const TSeries* s : {&route.Restyled, &route.RestyleFloor, &route.RestyleAnswer, &route.RestyleFloorAnswer})
      Print(*s);
    PrintRatio(route.Restyled, route.RestyleFloor, "the floor's", 1.2);
  }
  for (const TSeries* s : {&plus, &twice, &dropNode, &picked, &typedNode}) Print(*s);
  std::printf("Down pressed from outside every 50 ms, from its sending to the view's handling it:\n");
  PrintWaits(waitAll);
  for (const TStyleRoute& route : styles) PrintWaits(route.Waits);
  for (const TStyleRoute& route : styles) {
    PrintWaits(route.RestyleWaits);
    PrintWaits(route.RestyleFloorWaits);
  }
  for (const TSeries* s : {&waitPlus, &waitTwice, &waitDrop, &waitTyped}) PrintWaits(*s);
  form.Hide();
  for (const std::wstring& file : files) DeleteFileW(file.c_str());
  for (int i = 0; i < kFolders; ++i) RemoveDirectoryW((nodes + L"\\F" + std::to_wstring(i)).c_str());
  for (int i = 0; i < kWalkFolders; ++i) {
    wchar_t name[8];
    swprintf(name, 8, L"W%03d", i);
    RemoveDirectoryW((walk + L"\\" + name).c_str());
  }
  for (const std::wstring& folder : {nodes, big, walk, root}) RemoveDirectoryW(folder.c_str());
  return 0;
}
