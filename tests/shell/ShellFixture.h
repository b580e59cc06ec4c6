// A folder tree made for the shell tests inside the test prefix's
// temporary folder, with names in several scripts, removed afterwards.
//
//   Beta\            a folder holding a folder (Inner\)
//   alpha\           a folder holding a file
//   Empty\           an empty folder
//   OnlyHidden\      a folder holding only a hidden file
//   HiddenDir\       a hidden folder
//   Été\  Αλφα\  Кириллица\  漢字\   folders named in Latin with accents,
//                    Greek, Cyrillic and CJK (the last three outside the
//                    ANSI code page)
//   apple.txt (1 byte)  Zeta.txt (1025 bytes)  empty.txt (0 bytes)
//   secret.txt       a hidden file
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Text.h"
#include "shell/IdListBytes.h"
#include "shell/vxShellCommon.h"

class TShellTree {
 public:
  TShellTree();
  ~TShellTree();
  TShellTree(const TShellTree&) = delete;
  TShellTree& operator=(const TShellTree&) = delete;

  // The root folder, no trailing backslash.
  const std::wstring& Root() const { return root_; }
  std::wstring Path(const std::wstring& name) const { return root_ + L"\\" + name; }
  // Its ANSI form (the root's own name is plain ASCII).
  String AnsiRoot() const { return WideToAnsi(std::u16string(root_.begin(), root_.end())); }

  // An absolute list of a path (the desktop's parse).
  static TOwnedPidl ParsePath(const std::wstring& path);
  // The folder of an absolute list.
  static TvxComPtr<IShellFolder> BindFolder(PCItemIDList list);

  // The names the shell lists by default (hidden ones aside).
  static const std::vector<std::wstring>& VisibleNames();

 private:
  std::wstring root_;
};

// Removes a folder and everything in it, read-only and hidden items too.
void RemoveTree(const std::wstring& path);
// Makes a file of size bytes with attributes.
void MakeFile(const std::wstring& path, size_t size = 0, DWORD attributes = FILE_ATTRIBUTE_NORMAL);

// Whether the shell says the folder at path holds folders (the
// attribute its folder gives it), which a closed node's button shows.
bool ShellSaysHoldsFolders(const std::wstring& path);

// The tree every shell test shares; made when the shell modules start for
// the test program and removed when they stop.
const TShellTree& Tree();

class TForm;
class TvxShellTreeView;
class TvxCustomShellListView;

// A form (not shown yet) with a shell tree of folder's folders and, linked
// to it and right of it, a report-style shell list; each view at the top
// of the form's client area, height high.
struct TLinkedShellViews {
  std::unique_ptr<TForm> Form;
  TvxShellTreeView* Tree = nullptr;
  TvxCustomShellListView* List = nullptr;
};
TLinkedShellViews MakeLinkedShellViews(const std::wstring& folder, int top, int treeWidth, int listWidth, int height);

// A UTF-16 text of ours as the shell's wide string.
inline WideString ShellText(const std::wstring& text) { return WideString(text.begin(), text.end()); }
// And in the ANSI code page.
inline String Ansi(const std::wstring& text) { return WideToAnsi(std::u16string(text.begin(), text.end())); }

// Counts the messages sent to one window on this thread while it lives
// that match (each as a window procedure hook sees it). One at a time.
class TSentMessageCount {
 public:
  TSentMessageCount(HWND window, std::function<bool(const CWPSTRUCT&)> matches)
      : window_(window), matches_(std::move(matches)) {
    current_ = this;
    hook_ = SetWindowsHookExA(WH_CALLWNDPROC, Hook, nullptr, GetCurrentThreadId());
  }
  ~TSentMessageCount() {
    UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }
  TSentMessageCount(const TSentMessageCount&) = delete;
  TSentMessageCount& operator=(const TSentMessageCount&) = delete;
  bool Hooked() const { return hook_ != nullptr; }
  // The count since the last call.
  int Take() { return std::exchange(count_, 0); }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && current_ && sent->hwnd == current_->window_ && current_->matches_(*sent))
      ++current_->count_;
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline TSentMessageCount* current_ = nullptr;
  HWND window_;
  std::function<bool(const CWPSTRUCT&)> matches_;
  int count_ = 0;
  HHOOK hook_ = nullptr;
};

// The address of a function a system library exports.
inline void* SystemFunction(const char* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(library), name));
}

// Points the program's import of a system function at another while it
// lives (a counter that passes each call on to the function), and back
// after.
class TImportRedirect {
 public:
  TImportRedirect(void* function, void* to) : function_(function) {
    slot_ = Slot(function);
    Point(to);
  }
  ~TImportRedirect() { Point(function_); }
  TImportRedirect(const TImportRedirect&) = delete;
  TImportRedirect& operator=(const TImportRedirect&) = delete;
  bool Hooked() const { return slot_ != nullptr; }

 private:
  // The program's import address entry that holds function.
  static void** Slot(void* function) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); dll->Name; ++dll)
      for (auto* entry = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk); entry->u1.Function; ++entry)
        if (reinterpret_cast<void*>(entry->u1.Function) == function) return reinterpret_cast<void**>(&entry->u1.Function);
    return nullptr;
  }
  void Point(void* to) {
    DWORD protection = 0;
    if (!function_ || !slot_ || !VirtualProtect(slot_, sizeof(void*), PAGE_READWRITE, &protection)) return;
    *slot_ = to;
    VirtualProtect(slot_, sizeof(void*), protection, &protection);
  }
  void* function_;
  void** slot_ = nullptr;
};

// Whether a gatherer has no request left (the one it is on is done).
inline bool GathererIdle(TvxShellItemsInfoGatherer* gatherer) {
  gatherer->PauseFetch();
  const bool idle = gatherer->Requests().empty();
  gatherer->ResumeFetch();
  return idle;
}
