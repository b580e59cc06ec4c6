// What the shell views' benchmarks share: lists owned by the bench, the
// big folder of files they show, its enumeration, the plain owner-data list
// that is the list's floor, and the series of figures with their printing.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchStats.h"
#include "bench/ShellKeys.h"
#include "shell/vxShellControls.h"

namespace shell_views {

using shell_keys::handledKeys;

struct TPidlFree {
  void operator()(const void* list) const { vxPidlFree(list); }
};
using TOwnedPidl = std::unique_ptr<_ITEMIDLIST, TPidlFree>;

inline TOwnedPidl ParsePath(const std::wstring& path) {
  TvxComPtr<IShellFolder> desktop = vxShellGetDesktopFolder();
  LPITEMIDLIST list = nullptr;
  desktop->ParseDisplayName(nullptr, nullptr, const_cast<LPWSTR>(path.c_str()), nullptr, &list, nullptr);
  return TOwnedPidl(reinterpret_cast<PItemIDList>(list));
}

// Enumerates the folder at list, handing each item to take (with its
// folder) before it is freed.
inline void EnumerateBig(PCItemIDList list, const std::function<void(IShellFolder*, LPITEMIDLIST)>& take) {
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

// A folder of count files of many types (each its own icon and type name)
// and of sizes from nothing to hundreds of megabytes (sparse), named apart
// from their order of making, as a person's downloads folder holds them;
// answers their paths.
inline std::vector<std::wstring> MakeBigFolder(const std::wstring& big, int count) {
  static const wchar_t* const kTypes[] = {L".txt", L".doc", L".xls", L".pdf", L".jpg", L".png", L".exe", L".dll",
                                          L".zip", L".mp3", L".ini", L".log", L".bmp", L".htm", L".cab", L""};
  CreateDirectoryW(big.c_str(), nullptr);
  std::vector<std::wstring> files;
  uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (int i = 0; i < count; ++i) {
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
  return files;
}

// Whether the program has painted what window shows (a bench paints
// nothing itself: that would hold the program's loop).
inline bool Painted(HWND window) { return !GetUpdateRect(window, nullptr, FALSE); }

// The child called name of the tree's first node.
inline TTreeNode* TopChild(TCustomTreeView* tree, const char* name) {
  TTreeNode* top = tree->Items()->GetFirstNode();
  for (int i = 0; top && i < top->Count(); ++i)
    if (top->Item(i)->Text() == name) return top->Item(i);
  return nullptr;
}

// A hidden popup window of a floor, of its own class whose procedure is
// procedure, owner in its user data.
inline HWND MakeFloorFrame(const wchar_t* className, WNDPROC procedure, void* owner) {
  WNDCLASSW frameClass{};
  frameClass.lpfnWndProc = procedure;
  frameClass.hInstance = GetModuleHandleW(nullptr);
  frameClass.lpszClassName = className;
  RegisterClassW(&frameClass);
  const HWND frame = CreateWindowExW(WS_EX_TOOLWINDOW, className, L"floor", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     frameClass.hInstance, nullptr);
  SetWindowLongPtrW(frame, GWLP_USERDATA, LONG_PTR(owner));
  return frame;
}

// A system control of a floor painted as the views paint with double
// buffering: what waits for a paint is erased in the window colour in a
// memory bitmap of the client's size, the control paints itself into it
// (all of it: a control handed a device context draws its whole client
// area), and that part is copied to the window. Installed on control
// (main thread).
inline void PaintThroughBitmap(HWND control) {
  const auto procedure = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) -> LRESULT {
    if (message == WM_ERASEBKGND) return 1;
    if (message != WM_PAINT || wParam) return DefSubclassProc(window, message, wParam, lParam);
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
    DefSubclassProc(window, WM_PAINT, WPARAM(mem), 0);
    BitBlt(dc, p.left, p.top, p.right - p.left, p.bottom - p.top, mem, p.left, p.top, SRCCOPY);
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    EndPaint(window, &ps);
    return 0;
  };
  SetWindowSubclass(control, procedure, 2, 0);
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
    frame_ = MakeFloorFrame(L"QeFloorListFrame", FrameProc, this);
    list_ = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_OWNERDATA, 0, 0, 10, 10, frame_, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    SendMessageW(list_, LVM_SETUNICODEFORMAT, TRUE, 0);
    PaintThroughBitmap(list_);
    handledKeys.Watch(list_);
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

  TvxComPtr<IShellFolder> folder_;
  TvxComPtr<IShellFolder2> details_;
  std::vector<TRow> rows_;
  HWND frame_ = nullptr, list_ = nullptr;
};

struct TSeries {
  TSeries(std::string name, double target) : Name(std::move(name)), Target(target) {}
  std::string Name;
  double Target;
  std::vector<double> Values;
};

inline void Print(const TSeries& s) {
  std::printf("%-60s %9.1f ms", s.Name.c_str(), Median(s.Values));
  if (s.Target > 0) std::printf("  (target %5.0f)", s.Target);
  std::printf("  turns:");
  for (double v : s.Values) std::printf(" %.1f", v);
  std::printf("\n");
}

// A series against its peer of the same turns: the median of the turns'
// own ratios and their range, against the target.
inline void PrintRatio(const TSeries& s, const TSeries& peer, const char* peerName, double target) {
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
inline std::string LoadAverage() {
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
inline void PrintWaits(const TSeries& s) {
  const double worst = s.Values.empty() ? 0 : *std::max_element(s.Values.begin(), s.Values.end());
  const auto over = std::count_if(s.Values.begin(), s.Values.end(), [&](double v) { return v > s.Target; });
  std::printf("%-42s median %6.1f ms, worst %7.1f ms  keys: %4zu, over %3.0f ms: %zd\n", s.Name.c_str(), Median(s.Values),
              worst, s.Values.size(), s.Target, std::ptrdiff_t(over));
}

}  // namespace shell_views
