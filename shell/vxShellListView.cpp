#include "shell/vxShellListView.h"

#include <shlwapi.h>

#include <array>

namespace {

std::array<TvxShellSpecialFolderInfoTableItem, vxShellSpecialFolderCount> specialFolders;
int listViewInitCount = 0;

// An in-folder name upper-cased for comparison; empty when it has no exact
// ANSI form (so that it matches no typed text).
String UpperName(IShellFolder* folder, PCItemIDList item) {
  String name;
  return vxWideToAnsiExact(vxShellGetItemName(folder, item), name) ? AnsiUpperCase(name) : String();
}

WideString Wide(const String& text) { return vdAnsiToWideString(text, CP_ACP); }

// The first child of folder (enumerated under the kinds) whose upper-cased
// name is upperText; nullptr when none. listed tells whether the folder
// gave an enumeration at all.
PItemIDList FindChild(IShellFolder* folder, const String& upperText, TvxShellObjectKinds kinds,
                      bool* listed = nullptr) {
  TvxComPtr<IEnumIDList> enumerator;
  const bool enumerated = folder && SUCCEEDED(folder->EnumObjects(nullptr, vxShellObjectKindsToEnumFlags(kinds),
                                                                   &enumerator)) && enumerator;
  if (listed) *listed = enumerated;
  if (!enumerated || upperText.empty()) return nullptr;
  for (;;) {
    LPITEMIDLIST child = nullptr;
    ULONG fetched = 0;
    if (enumerator->Next(1, &child, &fetched) != S_OK || !child) {
      vxPidlFree(child);
      return nullptr;
    }
    auto* item = reinterpret_cast<PItemIDList>(child);
    if (UpperName(folder, item) == upperText) return item;
    vxPidlFree(item);
  }
}

bool IsFolderIn(IShellFolder* folder, PCItemIDList item) {
  SFGAOF attributes = SFGAO_FOLDER;
  return vxShellItemAttributes(folder, item, attributes) && (attributes & SFGAO_FOLDER);
}

// The file-system path of list in ANSI: the long form, or the short one
// when only that fits the code page; empty when neither.
String AnsiPath(PCItemIDList list) {
  const WideString path = vxPidlToPath(list);
  String ansi;
  if (path.empty() || vxWideToAnsiExact(path, ansi)) return ansi;
  wchar_t shortPath[MAX_PATH + 1] = {};
  const DWORD size = GetShortPathNameW(reinterpret_cast<LPCWSTR>(path.c_str()), shortPath, MAX_PATH + 1);
  if (size == 0 || size > MAX_PATH || !vxWideToAnsiExact(reinterpret_cast<const char16_t*>(shortPath), ansi)) return {};
  return ansi;
}

}  // namespace

PItemIDList vxShellFindChildByName(IShellFolder* folder, const String& text, TvxShellObjectKinds kinds) {
  return FindChild(folder, AnsiUpperCase(text), kinds);
}

PItemIDList vxShellParseChildName(IShellFolder* folder, const String& text, TvxShellObjectKinds kinds) {
  // Wildcards are in no name, and a shell may take them for a pattern
  // that names some other item.
  if (!folder || text.find_first_of("?*") != String::npos) return nullptr;
  WideString wide = Wide(text);
  LPITEMIDLIST parsed = nullptr;
  ULONG attributes = SFGAO_FOLDER | SFGAO_HIDDEN;
  if (SUCCEEDED(folder->ParseDisplayName(nullptr, nullptr, reinterpret_cast<LPWSTR>(wide.data()), nullptr, &parsed,
                                         &attributes)) &&
      parsed && vxShellAttributesMatchKinds(kinds, attributes))
    return reinterpret_cast<PItemIDList>(parsed);
  vxPidlFree(parsed);
  return vxShellFindChildByName(folder, text, kinds);
}

PItemIDList vxShellPathToPidl(const String& text, TvxCustomShellRoot* root, TvxShellObjectKinds kinds,
                              bool belowRootOnly) {
  root->EnsureResolved();
  if (text.empty()) return vxPidlCopy(root->Pidl());
  String t = AnsiUpperCase(text);
  const String base = AnsiUpperCase(AnsiPath(root->Pidl()));
  PItemIDList result = nullptr;
  switch (vxShellClassifyPath(t, base, false)) {
    case spkRelative:
      if (PItemIDList child = vxShellParseChildName(root->ShellFolder(), t, kinds)) {
        result = vxPidlConcat(root->Pidl(), child);
        vxPidlFree(child);
        break;
      }
      for (int i = 0; i < vxShellSpecialFolderCount; ++i) {
        const TvxShellSpecialFolderInfoTableItem& row = specialFolders[size_t(i)];
        if (row.Pidl && row.UpperDisplayName == t && vxShellAttributesMatchKinds(kinds, row.Attributes)) {
          result = vxPidlCopy(row.Pidl);
          break;
        }
      }
      break;
    case spkDesktopNamePath:
    case spkRootNamePath:
      result = vxShellNamePathToPidl(t, root, kinds);
      break;
    case spkInvalid:
      break;
    case spkAbsolute:
    case spkNetwork:
    case spkParsingName:
      result = vxShellParseChildName(vxShellGetDesktopFolder().Get(), t, kinds);
      break;
  }
  if (result && belowRootOnly && !vxPidlIsPrefixOf(root->Pidl(), result)) {
    vxPidlFree(result);
    result = nullptr;
  }
  return result;
}

PItemIDList vxShellNamePathToPidl(const String& text, TvxCustomShellRoot* root, TvxShellObjectKinds kinds) {
  const bool fromDesktop = UpperCase(text.substr(0, vxDesktopNamePathPrefix.size())) == vxDesktopNamePathPrefix;
  if (!fromDesktop) root->EnsureResolved();
  TvxComPtr<IShellFolder> folder = fromDesktop ? vxShellGetDesktopFolder() : TvxComPtr<IShellFolder>(root->ShellFolder());
  const String rest = text.size() > vxDesktopNamePathPrefix.size() + 1 ? text.substr(vxDesktopNamePathPrefix.size() + 1)
                                                                        : String();
  // The prefix alone names where the walk starts: the desktop, or the root
  // (whose name path the combo box writes as the root prefix alone).
  PItemIDList accumulated = fromDesktop ? vxPidlCreateEmpty() : vxPidlCopy(root->Pidl());
  if (rest.empty()) return accumulated;

  std::vector<String> components;
  for (size_t start = 0;;) {
    const size_t end = rest.find('\\', start);
    components.push_back(rest.substr(start, end == String::npos ? String::npos : end - start));
    if (end == String::npos) break;
    start = end + 1;
  }
  for (size_t i = 0; i < components.size(); ++i) {
    const bool last = i + 1 == components.size();
    // A component that names no child is passed over, and the walk goes on
    // in the same folder.
    bool listed = false;
    PItemIDList child = FindChild(folder.Get(), AnsiUpperCase(components[i]), kinds, &listed);
    if (!child) {
      if (last || !listed) {
        vxPidlFree(accumulated);
        return nullptr;
      }
      continue;
    }
    PItemIDList next = vxPidlConcat(accumulated, child);
    vxPidlFree(accumulated);
    accumulated = next;
    if (last) {
      vxPidlFree(child);
      return accumulated;
    }
    TvxComPtr<IShellFolder> childFolder;
    const bool followed = IsFolderIn(folder.Get(), child) &&
                          SUCCEEDED(folder->BindToObject(vxNativePidl(child), nullptr, IID_PPV_ARGS(&childFolder))) &&
                          childFolder;
    vxPidlFree(child);
    if (!followed) {
      vxPidlFree(accumulated);
      return nullptr;
    }
    folder = childFolder;
  }
  return accumulated;
}

String vxShellPidlToDisplayText(PCItemIDList list, bool full) {
  if (!list) return {};
  if (full) {
    String path = AnsiPath(list);
    if (!path.empty()) return path;
  }
  TvxComPtr<IShellFolder> folder = vxShellGetDesktopFolder();
  const int count = vxPidlItemCount(list);
  if (count < 0) return {};
  String text;
  PCItemIDList item = list;
  const int walked = full ? count : std::max(count - 1, 0);
  for (int i = 0; i < walked && folder; ++i, item = vxPidlNext(item)) {
    PItemIDList one = vxPidlFirstItem(item);
    if (full) {
      STRRET name{};
      if (FAILED(folder->GetDisplayNameOf(vxNativePidl(one), SHGDN_INFOLDER, &name))) {
        vxPidlFree(one);
        break;
      }
      if (!text.empty()) text += '\\';
      text += vdWideToAnsiString(vxShellStrRetToText(name, one), CP_ACP);
    }
    TvxComPtr<IShellFolder> child;
    if (FAILED(folder->BindToObject(vxNativePidl(one), nullptr, IID_PPV_ARGS(&child)))) child.Reset();
    vxPidlFree(one);
    folder = child;
  }
  if (full) return text;
  STRRET name{};
  PCItemIDList last = vxPidlLastItem(list);
  PItemIDList one = vxPidlSize(list) ? vxPidlFirstItem(last) : vxPidlCreateEmpty();
  String display;
  if (folder && SUCCEEDED(folder->GetDisplayNameOf(vxNativePidl(one), SHGDN_NORMAL, &name)))
    display = vdWideToAnsiString(vxShellStrRetToText(name, one), CP_ACP);
  vxPidlFree(one);
  return display;
}

bool vxShellResolveRootPidl(PCItemIDList& list, TvxCustomShellRoot* root, bool checkExistence, bool belowRootOnly) {
  root->EnsureResolved();
  if (!list) {
    list = root->Pidl();
    return true;
  }
  const bool ok = !(belowRootOnly && !vxPidlIsPrefixOf(root->Pidl(), list));
  return checkExistence && ok ? vxShellItemExists(list) : ok;
}

bool vxShellItemExists(PCItemIDList list) {
  if (!list) return false;
  // The shell answers a file-system item from the bytes of its list, which
  // outlive the file: the file system is asked instead.
  const WideString path = vxPidlToPath(list);
  if (!path.empty()) return GetFileAttributesW(reinterpret_cast<LPCWSTR>(path.c_str())) != INVALID_FILE_ATTRIBUTES;
  SHFILEINFOA info{};
  return SHGetFileInfoA(reinterpret_cast<const char*>(list), 0, &info, sizeof(info),
                                SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON) != 0;
}

const TvxShellSpecialFolderInfoTableItem& vxShellSpecialFolders(int csidl) {
  return specialFolders.at(size_t(csidl));
}

void vxShellLoadSpecialFolders() {
  for (int i = 0; i < vxShellSpecialFolderCount; ++i) {
    TvxShellSpecialFolderInfoTableItem& row = specialFolders[size_t(i)];
    LPITEMIDLIST found = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, i, &found)) || !found) continue;
    auto* list = reinterpret_cast<PItemIDList>(found);
    // The attributes are asked of the folder's parent: the last item alone
    // means something else to the desktop.
    SFGAOF attributes = SFGAO_FOLDER | SFGAO_HIDDEN;
    if (vxPidlSize(list) > 0) {
      TvxComPtr<IShellFolder> parent;
      LPCITEMIDLIST last = nullptr;
      if (FAILED(SHBindToParent(vxNativePidl(list), IID_PPV_ARGS(&parent), &last)) || !parent ||
          FAILED(parent->GetAttributesOf(1, &last, &attributes))) {
        // A folder that cannot tell what it is stays out of the table.
        vxPidlFree(list);
        continue;
      }
    }
    row.Pidl = list;
    row.Attributes = attributes & (SFGAO_FOLDER | SFGAO_HIDDEN);
    row.DisplayName = vxShellPidlToDisplayText(list, false);
    row.UpperDisplayName = AnsiUpperCase(row.DisplayName);
    row.UpperPath = AnsiUpperCase(AnsiPath(list));
  }
}

void vxShellFreeSpecialFolders() {
  for (TvxShellSpecialFolderInfoTableItem& row : specialFolders) {
    vxPidlFree(row.Pidl);
    row = {};
  }
}

void vxShellListViewInitialize() {
  if (listViewInitCount++ == 0) vxShellLoadSpecialFolders();
}

void vxShellListViewFinalize() {
  if (listViewInitCount > 0 && --listViewInitCount == 0) vxShellFreeSpecialFolders();
}

// --- Change notification ------------------------------------------------------

void vxShellStartChangeNotify(PCItemIDList list, HWND window, UINT message, bool recursive,
                              TvxShellChangeRegistration& registration) {
  if (vxPidlsEqual(registration.Watched, list)) return;
  vxShellStopChangeNotify(registration);
  registration.Watched = vxPidlCopy(list);
  const TvxShellEntryPoints& entries = vxShellEntryPoints();
  if (!entries.ChangeNotifyRegister) return;
  SHChangeNotifyEntry entry{};
  entry.pidl = vxNativePidl(registration.Watched);
  entry.fRecursive = recursive ? -1 : 0;
  registration.Id = entries.ChangeNotifyRegister(window, int(vxShellChangeSources), LONG(vxShellChangeEvents), message,
                                                 1, &entry);
}

void vxShellStopChangeNotify(TvxShellChangeRegistration& registration) {
  if (registration.Id == 0) return;
  if (vxShellEntryPoints().ChangeNotifyDeregister) vxShellEntryPoints().ChangeNotifyDeregister(registration.Id);
  registration.Id = 0;
  vxPidlFree(registration.Watched);
  registration.Watched = nullptr;
}

bool vxShellReadChangeNotification(const TMessage& message, LONG& event, PItemIDList& list1, PItemIDList& list2) {
  event = 0;
  list1 = list2 = nullptr;
  const TvxShellEntryPoints& entries = vxShellEntryPoints();
  if (!entries.ChangeNotificationLock || !entries.ChangeNotificationUnlock) return false;
  LPITEMIDLIST* lists = nullptr;
  HANDLE lock = entries.ChangeNotificationLock(reinterpret_cast<HANDLE>(message.WParam), DWORD(message.LParam),
                                               &lists, &event);
  if (!lock) return false;
  TScopeExit unlock([&] { entries.ChangeNotificationUnlock(lock); });
  if (lists) {
    list1 = vxPidlCopy(reinterpret_cast<PCItemIDList>(lists[0]));
    list2 = vxPidlCopy(reinterpret_cast<PCItemIDList>(lists[1]));
  }
  return true;
}

namespace {

// The common controls' version as major << 16 | minor; 0 when unknown.
DWORD CommonControlsVersion() {
  static const DWORD version = [] {
    HMODULE module = GetModuleHandleA("comctl32.dll");
    auto get = module ? reinterpret_cast<HRESULT(CALLBACK*)(DLLVERSIONINFO*)>(
                            reinterpret_cast<void*>(GetProcAddress(module, "DllGetVersion")))
                      : nullptr;
    DLLVERSIONINFO info{};
    info.cbSize = sizeof(info);
    if (!get || FAILED(get(&info))) return DWORD(0);
    return DWORD(info.dwMajorVersion << 16 | info.dwMinorVersion);
  }();
  return version;
}

}  // namespace

int vxShellOverlayIndex(TvxShellItemInfo* item) {
  if (CommonControlsVersion() < 0x50050) return item->LinkFlag ? 1 : item->SharedFlag ? 0 : -1;
  SHFILEINFOA info{};
  vxShellGetFileInfo(item->AbsoluteList(), 0, &info, sizeof(info), SHGFI_PIDL | SHGFI_OVERLAYINDEX | SHGFI_ICON);
  if (info.hIcon) DestroyIcon(info.hIcon);
  return int((uint32_t(info.iIcon) >> 24) & 0xFF) - 1;
}
