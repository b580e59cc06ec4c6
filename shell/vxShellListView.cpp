#include "shell/vxShellListView.h"

#include "platform/ui/ViewSupport.h"
#include "shell/vxShellHeader.h"

#include <shlwapi.h>
#include <windowsx.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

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

}  // namespace

String vxShellAnsiPath(PCItemIDList list) {
  const WideString path = vxPidlToPath(list);
  String ansi;
  if (path.empty() || vxWideToAnsiExact(path, ansi)) return ansi;
  wchar_t shortPath[MAX_PATH + 1] = {};
  const DWORD size = GetShortPathNameW(reinterpret_cast<LPCWSTR>(path.c_str()), shortPath, MAX_PATH + 1);
  if (size == 0 || size > MAX_PATH || !vxWideToAnsiExact(reinterpret_cast<const char16_t*>(shortPath), ansi)) return {};
  return ansi;
}

String vxShellShownName(const WideString& name, const std::function<PCItemIDList()>& listOf) {
  String text = vxShellNameToAnsi(name);
  if (text.find('?') == String::npos) return text;
  if (const String path = vxShellAnsiPath(listOf()); !path.empty() && path.back() != '\\')
    text = path.substr(path.find_last_of('\\') + 1);
  return text;
}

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

bool vxShellPathExists(const String& path) { return vxShellPathExists(Wide(path)); }

bool vxShellPathExists(const WideString& path) {
  // The long form reaches folders deeper than MAX_PATH as well.
  return GetFileAttributesW(vxShellLongFormPath(std::wstring(path.begin(), path.end())).c_str()) !=
         INVALID_FILE_ATTRIBUTES;
}

PItemIDList vxShellParseAbsolutePath(const String& text, TvxShellPathKind kind, TvxShellObjectKinds kinds) {
  // The shell makes a list of any drive letter, one the machine does not
  // have as well: a path is first asked of the file system.
  if (kind != spkParsingName && !vxShellPathExists(text)) return nullptr;
  return vxShellParseChildName(vxShellGetDesktopFolder().Get(), text, kinds);
}

PItemIDList vxShellPathToPidl(const String& text, TvxCustomShellRoot* root, TvxShellObjectKinds kinds,
                              bool belowRootOnly) {
  root->EnsureResolved();
  if (text.empty()) return vxPidlCopy(root->Pidl());
  String t = AnsiUpperCase(text);
  const String base = AnsiUpperCase(vxShellAnsiPath(root->Pidl()));
  PItemIDList result = nullptr;
  const TvxShellPathKind kind = vxShellClassifyPath(t, base, false);
  switch (kind) {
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
      result = vxShellParseAbsolutePath(t, kind, kinds);
      break;
  }
  if (result && belowRootOnly && !vxShellIsBelowRoot(root->Pidl(), result)) {
    vxPidlFreeAndNil(result);
  }
  return result;
}

PItemIDList vxShellNamePathToPidl(const String& text, TvxCustomShellRoot* root, TvxShellObjectKinds kinds) {
  const bool fromDesktop = UpperCase(text.substr(0, vxDesktopNamePathPrefix.size())) == vxDesktopNamePathPrefix;
  if (!fromDesktop) root->EnsureResolved();
  TvxComPtr<IShellFolder> folder = fromDesktop ? vxShellGetDesktopFolder() : TvxComPtr<IShellFolder>(root->ShellFolder());
  const String rest = text.size() > vxDesktopNamePathPrefix.size() + 1 ? text.substr(vxDesktopNamePathPrefix.size() + 1)
                                                                        : String();
  // A prefix with no names after it is the desktop, whichever the prefix.
  if (rest.empty()) return vxPidlCreateEmpty();
  PItemIDList accumulated = fromDesktop ? vxPidlCreateEmpty() : vxPidlCopy(root->Pidl());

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

namespace {

// The normal display name of list's last item, asked of folder (the folder
// holding it); named tells whether the shell gave one.
WideString NormalNameOf(IShellFolder* folder, PCItemIDList list, bool& named) {
  STRRET name{};
  PCItemIDList last = vxPidlLastItem(list);
  PItemIDList one = vxPidlSize(list) ? vxPidlFirstItem(last) : vxPidlCreateEmpty();
  WideString display;
  named = folder && SUCCEEDED(folder->GetDisplayNameOf(vxNativePidl(one), SHGDN_NORMAL, &name));
  if (named) display = vxShellStrRetToText(name, one);
  vxPidlFree(one);
  return display;
}

}  // namespace

String vxShellPidlToDisplayText(PCItemIDList list, bool full) {
  if (!list) return {};
  if (full) {
    String path = vxShellAnsiPath(list);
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
      text += vxShellNameToAnsi(vxShellStrRetToText(name, one));
    }
    TvxComPtr<IShellFolder> child;
    if (FAILED(folder->BindToObject(vxNativePidl(one), nullptr, IID_PPV_ARGS(&child)))) child.Reset();
    vxPidlFree(one);
    folder = child;
  }
  if (full) return text;
  bool named = false;
  const WideString name = NormalNameOf(folder.Get(), list, named);
  return named ? vxShellShownName(name, [list] { return list; }) : String();
}

WideString vxShellPidlToWideDisplayText(PCItemIDList list, bool full) {
  if (!list) return {};
  WideString wide;
  if (full) {
    wide = vxPidlToPath(list);
  } else {
    TvxComPtr<IShellFolder> folder = vxShellGetDesktopFolder();
    const int count = vxPidlItemCount(list);
    PCItemIDList item = list;
    for (int i = 0; i < count - 1 && folder; ++i, item = vxPidlNext(item)) {
      PItemIDList one = vxPidlFirstItem(item);
      TvxComPtr<IShellFolder> child;
      if (FAILED(folder->BindToObject(vxNativePidl(one), nullptr, IID_PPV_ARGS(&child)))) child.Reset();
      vxPidlFree(one);
      folder = child;
    }
    bool named = false;
    if (count >= 0) wide = NormalNameOf(folder.Get(), list, named);
  }
  String ansi;
  return vxWideToAnsiExact(wide, ansi) ? WideString() : wide;
}

bool vxShellResolveRootPidl(PCItemIDList& list, TvxCustomShellRoot* root, bool checkExistence, bool belowRootOnly) {
  root->EnsureResolved();
  if (!list) {
    list = root->Pidl();
    return true;
  }
  const bool ok = !(belowRootOnly && !vxShellIsBelowRoot(root->Pidl(), list));
  return checkExistence && ok ? vxShellItemExists(list) : ok;
}

bool vxShellItemExists(PCItemIDList list) {
  if (!list) return false;
  // The shell answers a file-system item from the bytes of its list, which
  // outlive the file: the file system is asked instead.
  const WideString path = vxPidlToPath(list);
  if (!path.empty()) return GetFileAttributesW(reinterpret_cast<LPCWSTR>(path.c_str())) != INVALID_FILE_ATTRIBUTES;
  SHFILEINFOA info{};
  return SHGetFileInfoA(reinterpret_cast<LPCSTR>(list), 0, &info, sizeof(info),
                        SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON) != 0;
}

const TvxShellSpecialFolderInfoTableItem& vxShellSpecialFolders(int csidl) {
  return specialFolders.at(size_t(csidl));
}

namespace {

// The attributes asked (in and out) of an absolute list, of its parent
// folder: the last item alone means something else to the desktop. The
// desktop itself keeps those asked. False when the parent cannot tell.
bool AbsoluteItemAttributes(PCItemIDList list, SFGAOF& attributes) {
  if (vxPidlSize(list) == 0) return true;
  TvxComPtr<IShellFolder> parent;
  LPCITEMIDLIST last = nullptr;
  return SUCCEEDED(SHBindToParent(vxNativePidl(list), IID_PPV_ARGS(&parent), &last)) && parent &&
         SUCCEEDED(parent->GetAttributesOf(1, &last, &attributes));
}

}  // namespace

void vxShellLoadSpecialFolders() {
  for (int i = 0; i < vxShellSpecialFolderCount; ++i) {
    TvxShellSpecialFolderInfoTableItem& row = specialFolders[size_t(i)];
    LPITEMIDLIST found = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, i, &found)) || !found) continue;
    auto* list = reinterpret_cast<PItemIDList>(found);
    SFGAOF attributes = SFGAO_FOLDER | SFGAO_HIDDEN;
    if (!AbsoluteItemAttributes(list, attributes)) {
      // A folder that cannot tell what it is stays out of the table.
      vxPidlFree(list);
      continue;
    }
    row.Pidl = list;
    row.Attributes = attributes & (SFGAO_FOLDER | SFGAO_HIDDEN);
    row.DisplayName = vxShellPidlToDisplayText(list, false);
    row.UpperDisplayName = AnsiUpperCase(row.DisplayName);
    row.UpperPath = AnsiUpperCase(vxShellAnsiPath(list));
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
                              vxShellChangeRegistration& registration) {
  if (registration.Watched && vxPidlsEqual(registration.Watched, list)) return;
  vxShellStopChangeNotify(registration);
  if (!list) return;
  registration.Watched = vxPidlCopy(list);
  const TvxShellEntryPoints& entries = vxShellEntryPoints();
  if (!entries.SHChangeNotifyRegister) return;
  SHChangeNotifyEntry entry{};
  entry.pidl = vxNativePidl(registration.Watched);
  entry.fRecursive = recursive ? -1 : 0;
  registration.Id =
      entries.SHChangeNotifyRegister(window, int(vxShellChangeSources), LONG(vxShellChangeEvents), message, 1, &entry);
}

void vxShellStopChangeNotify(vxShellChangeRegistration& registration) {
  if (registration.Id != 0 && vxShellEntryPoints().SHChangeNotifyDeregister)
    vxShellEntryPoints().SHChangeNotifyDeregister(registration.Id);
  registration.Id = 0;
  vxPidlFreeAndNil(registration.Watched);
}

bool vxShellReadChangeNotification(const TMessage& message, LONG& event, PItemIDList& list1, PItemIDList& list2) {
  event = 0;
  list1 = list2 = nullptr;
  const TvxShellEntryPoints& entries = vxShellEntryPoints();
  if (!entries.SHChangeNotification_Lock || !entries.SHChangeNotification_Unlock) return false;
  LPITEMIDLIST* lists = nullptr;
  HANDLE lock =
      entries.SHChangeNotification_Lock(message.WParamAs<void>(), message.LParamNumber<DWORD>(), &lists, &event);
  if (!lock) return false;
  TScopeExit unlock([&] { entries.SHChangeNotification_Unlock(lock); });
  if (lists) {
    list1 = vxPidlCopy(reinterpret_cast<PCItemIDList>(lists[0]));
    list2 = vxPidlCopy(reinterpret_cast<PCItemIDList>(lists[1]));
  }
  return true;
}

void vxShellHandleChangeNotification(const TMessage& message, HWND window, std::vector<TvxShellChangeNotice>& kept,
                                     const std::function<void(LONG, PCItemIDList, PCItemIDList)>& handle) {
  if (!message.WParam) {
    std::vector<TvxShellChangeNotice> notices;
    notices.swap(kept);
    for (const TvxShellChangeNotice& notice : notices) handle(notice.Event, notice.List1.get(), notice.List2.get());
    return;
  }
  LONG event = 0;
  PItemIDList list1 = nullptr;
  PItemIDList list2 = nullptr;
  if (!vxShellReadChangeNotification(message, event, list1, list2)) return;
  TScopeExit freeLists([&] {
    vxPidlFree(list1);
    vxPidlFree(list2);
  });
  // Taken inside a wait for a worker (whose shell call sent it): the code
  // that waits stands in the middle of its work, which a reload would pull
  // away from under it. Each notice kept posts its own message (one lost
  // with a window gone leaves the next to bring the notices in).
  if (vxShellWaitingForWorker()) {
    kept.push_back({event, vxPidlCopyHeap(list1), vxPidlCopyHeap(list2)});
    PostMessageA(window, message.Msg, 0, 0);
    return;
  }
  handle(event, list1, list2);
}

int vxShellOverlayIndex(TvxShellItemInfo* item) {
  if (GetComCtlVersion() < 0x50050) return item->LinkFlag ? 1 : item->SharedFlag ? 0 : -1;
  SHFILEINFOA info{};
  vxShellGetFileInfo(item->AbsoluteList(), 0, &info, sizeof(info), SHGFI_PIDL | SHGFI_OVERLAYINDEX | SHGFI_ICON);
  if (info.hIcon) DestroyIcon(info.hIcon);
  return int((uint32_t(info.iIcon) >> 24) & 0xFF) - 1;
}


// --- The inner list view ----------------------------------------------------------

void TvxShellListViewOptions::Assign(const TPersistent* source) {
  if (const auto* options = dynamic_cast<const TvxShellListViewOptions*>(source)) {
    autoNavigate_ = options->autoNavigate_;
    autoExecute_ = options->autoExecute_;
  }
  TvxShellOptions::Assign(source);
}

TvxShellListViewProducer::TvxShellListViewProducer(TvxCustomInnerShellListView* view)
    : TvxCustomItemProducer(view), view_(view) {}

bool TvxShellListViewProducer::CanAddFolder(TvxShellFolder* item) {
  bool accept = true;
  if (view_->OnAddFolder) view_->OnAddFolder(view_, item, accept);
  return accept;
}

bool TvxShellListViewProducer::CompareFolders(TvxShellFolder* a, TvxShellFolder* b, int& result) {
  return view_->CompareFolders(a, b, result);
}


uint32_t TvxShellListViewProducer::EnumFlags() { return view_->options_->EnumFlags(); }
TvxShellItemsInfoGatherer* TvxShellListViewProducer::InfoGatherer() { return view_->gatherer_.get(); }
bool TvxShellListViewProducer::ShowsInfoTips() { return view_->options_->ShowToolTip(); }

// The columns' widths are in characters, each the width of "X" in the
// font the view shows its rows in (measured on the window itself: the
// view's canvas may still hold the device context of a window made
// before).
void TvxShellListViewProducer::BuildDetails(IShellFolder* folder, int) {
  int charWidth = 8;
  if (view_->HandleAllocated()) {
    const HWND window = view_->Handle();
    HDC dc = GetDC(window);
    const HGDIOBJ oldFont = SelectObject(dc, HGDIOBJ(SendMessageA(window, WM_GETFONT, 0, 0)));
    SIZE x{};
    if (GetTextExtentPoint32A(dc, "X", 1, &x) && x.cx > 0) charWidth = x.cx;
    SelectObject(dc, oldFont);
    ReleaseDC(window, dc);
  }
  TvxCustomItemProducer::BuildDetails(folder, charWidth);
  view_->RebuildColumns();
}

void TvxShellListViewProducer::NotifyItemUpdated(const TvxInfoRequest& request) {
  // Only rows that were asked to be drawn wait for the gatherer.
  if (request.Priority != vxHighPriority || request.Index >= ItemCount()) return;
  view_->RowCompleted(request.Index);
}

namespace {

// Set while a list follows its linked tree, so that it does not echo the
// folder back.
bool vxShellListSyncing = false;

}  // namespace

TvxShellListRoot::TvxShellListRoot(TvxCustomInnerShellListView* view) : TvxCustomShellRoot(view, nullptr), view_(view) {}

void TvxShellListRoot::RootUpdated() {
  TvxCustomShellRoot::RootUpdated();
  view_->Reload();
  if (view_->OnRootSwitched) view_->OnRootSwitched(view_, this);
}

TvxCustomInnerShellListView::TvxCustomInnerShellListView(TComponent* owner) : TCustomListView(owner) {
  SHFILEINFOA info{};
  // The system's image lists, asked once here outside the file-information
  // lock.
  systemLargeImages_ = HIMAGELIST(SHGetFileInfoA("C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX));
  systemSmallImages_ = HIMAGELIST(SHGetFileInfoA("C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  gatherer_ = std::make_unique<TvxShellItemsInfoGatherer>(this);
  producer_ = std::make_unique<TvxShellListViewProducer>(this);
  options_ = std::make_unique<TvxShellListViewOptions>(this);
  root_ = std::make_unique<TvxShellListRoot>(this);
  root_->OnChange = [this](TObject*) { RootChanged(); };
  SetHideSelection(false);
  SetOwnerData(true);
  // The rows' icons carry an alpha channel, which blends many times faster
  // into a memory bitmap than onto the screen (a page of rows: 7 ms
  // against 30-50 ms here).
  SetDoubleBuffered(true);
}

TvxCustomInnerShellListView::~TvxCustomInnerShellListView() {
  Destroying();
  vxShellStopChangeNotify(changeRegistration_);
  producer_.reset();
  gatherer_->StopThread();
  options_.reset();
  root_.reset();
}

void TvxCustomInnerShellListView::CreateWnd() {
  TCustomListView::CreateWnd();
  SetRowsWindow(Handle());
  // Wide notifications, so that a row shows a name the code page cannot
  // hold as written.
  SendMessageA(Handle(), LVM_SETUNICODEFORMAT, TRUE, 0);
  if (systemSmallImages_) SetSmallImages(systemSmallImages_);
  if (systemLargeImages_) SetLargeImages(systemLargeImages_);
  RegisterDropTarget(Handle());
  if (root_->Pidl())
    Reload();
  else
    root_->CheckRoot();
}

void TvxCustomInnerShellListView::DestroyWnd() {
  SetRowsWindow(nullptr);
  vxShellStopChangeNotify(changeRegistration_);
  Columns()->Clear();
  RevokeDropTarget(Handle());
  TCustomListView::DestroyWnd();
}

void TvxCustomInnerShellListView::Reload() {
  producer_->ClearItems();
  if (!HandleAllocated() || !IsWindow(Handle())) return;
  if (root_->IsValid() && root_->ShellFolder())
    producer_->LoadFolder(root_->ShellFolder(), root_->Pidl(), 10);
  else
    Items()->SetCount(0);
  // Registered with what lies below, and heard only for the folder and its
  // own items (WMShellChange): a shell that matches a folder watched on
  // its own against the folder alone would never report its items.
  if (options_->TrackShellChanges())
    vxShellStartChangeNotify(producer_->FolderList(), Handle(), VXSM_SHELLCHANGE, true, changeRegistration_);
  else
    vxShellStopChangeNotify(changeRegistration_);
  Invalidate();
}

// One column per detail column, with its caption, alignment and width.
void TvxCustomInnerShellListView::RebuildColumns() {
  if (ViewStyle() != vsReport) return;
  const TvxShellDetails& details = producer_->Columns();
  Columns()->Clear();
  for (int i = 0; i < details.Count(); ++i) {
    const TvxDetailItem& detail = details.Items(i);
    TListColumn* column = Columns()->Add();
    column->SetCaption(detail.Text);
    column->SetAlignment(detail.Alignment);
    column->SetWidth(detail.Width);
  }
}

bool TvxCustomInnerShellListView::OwnerDataFetch(TListItem* item, TItemRequest request) {
  {
    producer_->LockRead();
    TScopeExit unlock([this] { producer_->UnlockRead(); });
    if (item->Index() >= producer_->ItemCount()) return true;
    TvxShellItemInfo* info = producer_->Items(item->Index());
    // A row being drawn asks for its image and state, which only a complete
    // item has. A request for the text alone is the native list measuring
    // captions: on a change of view style it asks for every row's, and
    // completing each would keep a folder of thousands of files from
    // answering for as many times the shell's calls. The name is among the
    // basics every item has.
    const bool drawn = request & (irImage | irState);
    if (drawn) info->FetchInfo(producer_->FolderIntf(), producer_->FolderList());
    item->SetCaption(vdWideToAnsiString(info->DisplayName, 0));
    item->SetImageIndex(info->ClosedIcon);
    if (ViewStyle() == vsReport) {
      if (info->DetailTexts.Count() == 0)
        vxShellFetchItemDetails(info, Handle(), producer_->FolderIntf(), producer_->Columns());
      for (int i = 0; i < info->DetailTexts.Count(); ++i) item->SubItems()->Add(info->DetailTexts[i]);
    }
    item->SetCut(info->HiddenFlag);
    // The gatherer's thread holds the item: it completes it and the row is
    // drawn again.
    if (drawn && !info->InfoFetched()) producer_->RequestItemInfo(item->Index(), vxHighPriority);
  }
  TCustomListView::OwnerDataFetch(item, request);
  return true;
}

int TvxCustomInnerShellListView::OwnerDataFind(TItemFind find, const String& findString, TPoint findPosition,
                                               void* findData, int startIndex, TSearchDirection direction, bool wrap) {
  const int found = TCustomListView::OwnerDataFind(find, findString, findPosition, findData, startIndex, direction, wrap);
  if (found >= 0 || (find != ifPartialString && find != ifExactString)) return found;
  producer_->LockRead();
  TScopeExit unlock([this] { producer_->UnlockRead(); });
  const int count = producer_->ItemCount();
  if (count == 0) return -1;
  const int start = std::clamp(startIndex, 0, count - 1);
  auto matches = [&](int index) {
    TvxShellItemInfo* info = producer_->Items(index);
    info->LoadBasics(producer_->FolderIntf());
    String name = vdWideToAnsiString(info->DisplayName, 0);
    if (find == ifPartialString) name = name.substr(0, findString.size());
    return AnsiCompareText(name, findString) == 0;
  };
  for (int i = start; i < count; ++i)
    if (matches(i)) return i;
  if (wrap)
    for (int i = 0; i < start; ++i)
      if (matches(i)) return i;
  return -1;
}

void TvxCustomInnerShellListView::WMItemsFetched(TMessage& m) {
  Items()->SetCount(m.WParamNumber<int>());
  // The native list leaves the rows of a new count unplaced in the icon
  // styles, all at one point: every paint then draws (and asks for) every
  // row, one over the other. Placed, it asks for the rows it shows.
  if (ViewStyle() == vsIcon || ViewStyle() == vsSmallIcon) ListView_Arrange(Handle(), LVA_DEFAULT);
  SetItemIndex(-1);
  ListView_SetItemState(Handle(), -1, 0, LVIS_FOCUSED);
}

// On the gatherer's thread: one report per row completed. The report goes
// to the window the view has now, never to one made here: a window belongs
// to the thread that makes it. Without a window the row is left to the
// next one, which draws every row it shows.
void TvxCustomInnerShellListView::RowCompleted(int index) {
  std::lock_guard<std::mutex> lock(rowsLock_);
  if (rowsWindow_) PostMessageA(rowsWindow_, VXSM_ITEMUPDATED, WPARAM(index), 0);
}

// A window made or gone: reports on their way to the old window are lost
// with it, the new window drawing those rows with the rest.
void TvxCustomInnerShellListView::SetRowsWindow(HWND window) {
  std::lock_guard<std::mutex> lock(rowsLock_);
  rowsWindow_ = window;
}

void TvxCustomInnerShellListView::WMItemUpdated(TMessage& m) {
  const int index = m.WParamNumber<int>();
  if (index >= 0 && index < Items()->Count()) UpdateItems(index, index);
}

void TvxCustomInnerShellListView::WMOptionsChanged(TMessage&) {
  if (!IsLoading()) Reload();
}

void TvxCustomInnerShellListView::WMRefreshFolder(TMessage& m) {
  auto lists = m.WParamAs<PCItemIDList>();
  HandleShellChange(m.LParamNumber<LONG>(), lists ? lists[0] : nullptr, lists ? lists[1] : nullptr);
}

void TvxCustomInnerShellListView::WMNavigate(TMessage& m) { Navigate(m.WParamAs<const ITEMIDLIST>()); }

void TvxCustomInnerShellListView::WMRootChanged(TMessage& m) {
  TComponent* parent = Parent();
  if (!(parent && parent->IsLoading())) root_->AssignQuietly(m.WParamAs<TvxCustomShellRoot>());
}

void TvxCustomInnerShellListView::WMShellChange(TMessage& m) {
  const auto handle = [this](LONG event, PCItemIDList list1, PCItemIDList list2) {
    // The folder itself or one of its items, as a watch of the folder on
    // its own reports; a change further below is not the list's. (The
    // shell matched the lists against the folder already, by name: their
    // bytes may differ from the folder's.)
    PCItemIDList folder = changeRegistration_.Watched;
    const int depth = vxPidlItemCount(folder);
    auto own = [&](PCItemIDList list) {
      const int items = list ? vxPidlItemCount(list) : -1;
      return items == depth || items == depth + 1;
    };
    if (folder && !own(list1) && !own(list2)) return;
    HandleShellChange(event, list1, list2);
  };
  vxShellHandleChangeNotification(m, Handle(), keptChanges_, handle);
}

void TvxCustomInnerShellListView::HandleShellChange(LONG event, PCItemIDList list1, PCItemIDList list2) {
  // A change the reload itself causes is not heard again.
  if (shellChangeGuard_) return;
  // The shell here tells of a rename while it renames: the item renamed
  // would be freed under the rename. The change is handled once the
  // rename is over.
  if (renaming_) {
    heardWhileRenaming_.push_back({event, vxPidlCopyHeap(list1), vxPidlCopyHeap(list2)});
    return;
  }
  // A name typed in place ends unused: rows reloaded under the open edit
  // would give the name to whatever item then sits on its row.
  if (IsEditing()) {
    cancellingEdit_ = true;
    TScopeExit cancelled([this] { cancellingEdit_ = false; });
    SendMessageA(Handle(), LVM_CANCELEDITLABEL, 0, 0);
  }
  ReloadForChange(event, list1, list2);
}

void TvxCustomInnerShellListView::ReloadForChange(LONG event, PCItemIDList list1, PCItemIDList list2) {
  {
    shellChangeGuard_ = true;
    TScopeExit done([this] { shellChangeGuard_ = false; });
    Reload();
  }
  if (OnShellChange) OnShellChange(this, event, list1, list2);
}

void TvxCustomInnerShellListView::Navigate(PCItemIDList list) {
  if (vxPidlsEqual(list, producer_->FolderList())) return;
  Items()->BeginUpdate();
  {
    TScopeExit endUpdate([this] { Items()->EndUpdate(); });
    if (OnFolderEntering) {
      WideString path;
      TvxComPtr<IShellFolder> desktop;
      STRRET name{};
      if (SUCCEEDED(SHGetDesktopFolder(&desktop)) && desktop &&
          SUCCEEDED(desktop->GetDisplayNameOf(vxNativePidl(list), SHGDN_FORPARSING, &name)))
        path = vxShellStrRetToText(name, list);
      OnFolderEntering(this, list, path);
    }
    root_->SetRootPidl(list);
  }
  SyncLinkedControls();
  if (OnFolderEntered) OnFolderEntered(this, root_->Pidl(), root_->ParsingPath());
}

void TvxCustomInnerShellListView::SyncLinkedControls() {
  if (vxShellListSyncing) return;
  for (TWinControl* linked : {linkedTreeView_, linkedComboBox_}) {
    if (!linked || !linked->Parent()) continue;
    PItemIDList list = vxPidlCopy(root_->Pidl());
    TScopeExit freeList([list] { vxPidlFree(list); });
    SendMessageA(linked->Handle(), VXSM_NAVIGATE, WPARAM(list), 0);
  }
}

void TvxCustomInnerShellListView::FollowTreeSelection(PCItemIDList list) {
  vxShellListSyncing = true;
  TScopeExit done([] { vxShellListSyncing = false; });
  SHFILEINFOA info{};
  info.dwAttributes = SFGAO_FOLDER;
  if (vxShellGetFileInfo(list, 0, &info, sizeof(info), SHGFI_ATTR_SPECIFIED | SHGFI_ATTRIBUTES | SHGFI_PIDL) &&
      (info.dwAttributes & SFGAO_FOLDER) && !vxPidlsEqual(list, root_->Pidl()))
    root_->SetRootPidl(list);
}

void TvxCustomInnerShellListView::RootChanged() {
  TComponent* parent = Parent();
  if (parent && parent->IsLoading()) return;
  for (TWinControl* linked : {linkedTreeView_, linkedComboBox_})
    if (linked && linked->HandleAllocated()) SendMessageA(linked->Handle(), VXSM_ROOTCHANGED, WPARAM(root_.get()), 0);
}

void TvxCustomInnerShellListView::BrowseParent() {
  PItemIDList parent = vxPidlParent(producer_->FolderList());
  TScopeExit freeParent([parent] { vxPidlFree(parent); });
  Navigate(parent);
}

void TvxCustomInnerShellListView::EnterFolder(TvxShellItemInfo* item) {
  if (!item->FolderFlag) return;
  PItemIDList list = vxPidlConcat(producer_->FolderList(), item->RelativeList());
  TScopeExit freeList([list] { vxPidlFree(list); });
  Navigate(list);
}

void TvxCustomInnerShellListView::ExecuteItem(TvxShellItemInfo* item) {
  PItemIDList list = vxPidlConcat(producer_->FolderList(), item->RelativeList());
  TScopeExit freeList([list] { vxPidlFree(list); });
  bool handled = false;
  if (OnItemLaunching) OnItemLaunching(this, list, handled);
  if (handled) return;
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof(info);
  info.fMask = SEE_MASK_INVOKEIDLIST;
  info.hwnd = Handle();
  info.lpIDList = const_cast<void*>(static_cast<const void*>(list));
  info.nShow = SW_SHOW;
  ShellExecuteExA(&info);
}

bool TvxCustomInnerShellListView::CompareFolders(TvxShellFolder* a, TvxShellFolder* b, int& result) {
  if (!OnCompareFolders) return false;
  OnCompareFolders(this, a, b, result);
  return true;
}

void TvxCustomInnerShellListView::RefreshKeepingFocus() {
  TvxHeapPidl kept;
  if (!MultiSelect() && HandleAllocated()) {
    producer_->LockRead();
    TScopeExit unlock([this] { producer_->UnlockRead(); });
    const int selected = ItemIndex();
    if (selected >= 0 && selected < producer_->ItemCount())
      kept = vxPidlCopyHeap(producer_->Items(selected)->RelativeList());
  }
  Reload();
  if (!kept) return;
  const int index = producer_->IndexOfPidl(kept.get());
  if (index >= 0 && index < Items()->Count()) SetItemIndex(index);
}

void TvxCustomInnerShellListView::KeyDown(uint16_t& key, TShiftState shift) {
  TCustomListView::KeyDown(key, shift);
  if (IsEditing()) return;
  if (key == VK_BACK && options_->AutoNavigate())
    BrowseParent();
  else if (key == VK_RETURN)
    ReportDblClick();
  else if (key == VK_F5)
    RefreshKeepingFocus();
}

namespace {

// Copies of item lists, freed with the holder.
class TPidlCopies {
 public:
  explicit TPidlCopies(std::vector<PItemIDList> copies) : copies_(std::move(copies)) {}
  ~TPidlCopies() {
    for (PItemIDList list : copies_) vxPidlFree(list);
  }
  TPidlCopies(const TPidlCopies&) = delete;
  TPidlCopies& operator=(const TPidlCopies&) = delete;
  std::vector<PCItemIDList> Lists() const { return {copies_.begin(), copies_.end()}; }

 private:
  std::vector<PItemIDList> copies_;
};

}  // namespace

void TvxCustomInnerShellListView::DblClick() {
  const int index = ItemIndex();
  if (!options_->AutoNavigate() || index < 0) return;
  TvxShellItemInfo* item = nullptr;
  bool folder = false;
  {
    producer_->LockRead();
    TScopeExit unlock([this] { producer_->UnlockRead(); });
    if (index >= producer_->ItemCount()) return;
    item = producer_->Items(index);
    folder = item->FolderFlag;
    if (!folder) {
      if (options_->AutoExecute()) ExecuteItem(item);
      return;
    }
  }
  // Entering reloads the producer: outside its lock.
  EnterFolder(item);
}

bool TvxCustomInnerShellListView::CanEdit(TListItem* item) {
  if (item) {
    producer_->LockRead();
    TScopeExit unlock([this] { producer_->UnlockRead(); });
    if (item->Index() >= producer_->ItemCount() || !producer_->Items(item->Index())->RenameFlag) return false;
  }
  return TCustomListView::CanEdit(item);
}

void TvxCustomInnerShellListView::Edit(TListItem* item, String& s) {
  // The native list here hands the typed name over also when the edit is
  // cancelled.
  if (cancellingEdit_) return;
  {
    renaming_ = true;
    TScopeExit renamed([this] { renaming_ = false; });
    RenameInPlace(item, s);
  }
  // The edit is ending: the changes heard meanwhile reload the list under
  // no open name.
  std::vector<THeardChange> heard;
  heard.swap(heardWhileRenaming_);
  for (const THeardChange& change : heard) ReloadForChange(change.Event, change.List1.get(), change.List2.get());
}

void TvxCustomInnerShellListView::RenameInPlace(TListItem* item, String& s) {
  TCustomListView::Edit(item, s);
  if (item->Index() >= producer_->ItemCount()) return;
  TvxShellItemInfo* info = producer_->Items(item->Index());
  // The row shows a letter the code page lacks as a look-alike of it: Enter
  // on that caption unchanged would give the item the look-alike's name.
  if (vxShellIsStandInName(s, info->DisplayName)) return;
  LPITEMIDLIST renamed = nullptr;
  const WideString name = vdAnsiToWideString(s, CP_ACP);
  if (FAILED(producer_->FolderIntf()->SetNameOf(Handle(), vxNativePidl(info->RelativeList()),
                                                 reinterpret_cast<LPCWSTR>(name.c_str()),
                                                 SHGDN_INFOLDER | SHGDN_FORPARSING, &renamed)) ||
      !renamed)
    return;
  producer_->RenameItem(info, reinterpret_cast<PCItemIDList>(renamed));
  vxPidlFree(renamed);
}

String TvxCustomInnerShellListView::GetInfoTip(TListItem* item) {
  char buffer[1024] = {};
  producer_->GetInfoTip(Handle(), item->Index(), buffer, int(sizeof(buffer)));
  return String(buffer);
}


std::vector<PItemIDList> TvxCustomInnerShellListView::CopySelectedItems() {
  std::vector<PItemIDList> copies;
  producer_->LockRead();
  TScopeExit unlock([this] { producer_->UnlockRead(); });
  for (int i = ListView_GetNextItem(Handle(), -1, LVNI_SELECTED); i >= 0;
       i = ListView_GetNextItem(Handle(), i, LVNI_SELECTED))
    if (i < producer_->ItemCount()) copies.push_back(vxPidlCopy(producer_->Items(i)->RelativeList()));
  return copies;
}

void TvxCustomInnerShellListView::BeginItemDrag(TListItem*, TMouseButton) {
  if (!dragDropSettings_.AllowDragObjects() || SelCount() == 0) return;
  const TPidlCopies items(CopySelectedItems());
  DWORD effect;
  vxShellDragItems(Handle(), producer_->FolderIntf(), items.Lists(), &dragDropSettings_, effect);
}

void TvxCustomInnerShellListView::SetDropHighlight(int index) {
  if (dropItem_ >= 0) ListView_SetItemState(Handle(), dropItem_, 0, LVIS_DROPHILITED);
  dropItem_ = index;
  if (dropItem_ >= 0) ListView_SetItemState(Handle(), dropItem_, LVIS_DROPHILITED, LVIS_DROPHILITED);
}

void TvxCustomInnerShellListView::RemoveDropHighlight() {
  if (HandleAllocated()) SetDropHighlight(-1);
}

bool TvxCustomInnerShellListView::FindDropTarget(TPoint screen) {
  const TPoint p = ScreenToClient(screen);
  LVHITTESTINFO hit{};
  hit.pt = {p.X, p.Y};
  const int index = ListView_HitTest(Handle(), &hit);
  IShellFolder* folder = producer_->FolderIntf();
  if (index < 0) {
    if (dropItem_ < 0 && target_) return false;
    LeaveDropTarget();
    return folder && SUCCEEDED(folder->CreateViewObject(Handle(), IID_IDropTarget,
                                                        reinterpret_cast<void**>(target_.GetAddressOf())));
  }
  if (index == dropItem_) return false;
  LeaveDropTarget();
  PItemIDList item = nullptr;
  {
    producer_->LockRead();
    TScopeExit unlock([this] { producer_->UnlockRead(); });
    if (index < producer_->ItemCount()) item = vxPidlCopy(producer_->Items(index)->RelativeList());
  }
  TScopeExit freeItem([item] { vxPidlFree(item); });
  LPCITEMIDLIST lists[1] = {vxNativePidl(item)};
  if (!item || !folder ||
      FAILED(folder->GetUIObjectOf(Handle(), 1, lists, IID_IDropTarget, nullptr,
                                   reinterpret_cast<void**>(target_.GetAddressOf()))))
    return false;
  SetDropHighlight(index);
  return true;
}

// The columns are made at a load in the report style alone: a list loaded
// in another style and then turned to report showed no column and so no
// row, or the columns of a folder it showed before. Columns that are the
// open folder's already stay as they are, with the widths given them.
void TvxCustomInnerShellListView::WMStyleChanged(TMessage& m) {
  const STYLESTRUCT* styles = m.LParamAs<STYLESTRUCT>();
  if (m.WParam != WPARAM(GWL_STYLE) || (styles->styleOld & LVS_TYPEMASK) == LVS_REPORT ||
      (styles->styleNew & LVS_TYPEMASK) != LVS_REPORT || ColumnsAreTheFolders())
    return;
  RebuildColumns();
}

bool TvxCustomInnerShellListView::ColumnsAreTheFolders() {
  const TvxShellDetails& details = producer_->Columns();
  if (Columns()->Count() != details.Count()) return false;
  for (int i = 0; i < details.Count(); ++i) {
    const TListColumn* column = Columns()->Items(i);
    if (column->Caption() != details.Items(i).Text || column->Alignment() != details.Items(i).Alignment) return false;
  }
  return true;
}

void TvxCustomInnerShellListView::WMContextMenu(TMessage& m) {
  // No shell menu: the control's own handling (OnContextPopup, PopupMenu).
  if (!options_->ContextMenus() || SelCount() == 0) return TCustomListView::Dispatch(m);
  m.Result = 0;
  const TPidlCopies items(CopySelectedItems());
  // The menu runs with the items' folder kept as it is.
  producer_->LockRead();
  TScopeExit unlock([this] { producer_->UnlockRead(); });
  TPoint at = m.Point();
  // From the keyboard: under the focused row.
  if (m.LParam == -1) {
    RECT row{};
    ListView_GetItemRect(Handle(), std::max(0, ItemIndex()), &row, LVIR_ICON);
    at = ClientToScreen(TPoint(row.left, row.bottom));
  }
  vxShellShowContextMenu(Handle(), producer_->FolderIntf(), items.Lists(), at);
}

void TvxCustomInnerShellListView::CNNotify(TMessage& m) {
  using V = TvxCustomInnerShellListView;
  static constexpr TNotifyEntry<V, TMessage> table[] = {{LVN_GETDISPINFOA, false, &V::NotifyDisplayInfo},
                                                        {LVN_GETDISPINFOW, true, &V::NotifyDisplayInfo},
                                                        {NM_CUSTOMDRAW, false, &V::NotifyCustomDrawName}};
  RunNotifyTable(this, table, m.Notify().code, m);
}

void TvxCustomInnerShellListView::NotifyCustomDrawName(TMessage& m, bool) {
  const NMLVCUSTOMDRAW& cd = m.NotifyAs<NMLVCUSTOMDRAW>();
  // In the report style the other columns of a row are drawn in the
  // row's own face: the native list draws every column of a row in the
  // face its turn left selected, and asked for each column's turn gives
  // each its own.
  if (cd.nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
    if (!rowNameFont_ || (m.Result & CDRF_SKIPDEFAULT)) return;
    SelectObject(cd.nmcd.hdc, cd.iSubItem == 0 ? rowNameFont_ : rowFont_);
    m.Result |= CDRF_NEWFONT;
    return;
  }
  if (!TvxShellNameFont::ItemsTurn(m)) return;
  rowNameFont_ = rowFont_ = nullptr;
  WideString name;
  {
    producer_->LockRead();
    TScopeExit unlock([this] { producer_->UnlockRead(); });
    const auto row = int(cd.nmcd.dwItemSpec);
    if (row < 0 || row >= producer_->ItemCount()) return;
    name = producer_->Items(row)->DisplayName;
  }
  const HDC dc = cd.nmcd.hdc;
  const HFONT own = HFONT(GetCurrentObject(dc, OBJ_FONT));
  nameFont_.DrawName(m, name);
  const HFONT chosen = HFONT(GetCurrentObject(dc, OBJ_FONT));
  if (chosen == own || ViewStyle() != vsReport) return;
  rowNameFont_ = chosen;
  rowFont_ = own;
  m.Result |= CDRF_NOTIFYSUBITEMDRAW;
}

void TvxCustomInnerShellListView::NotifyDisplayInfo(TMessage& m, bool wide) {
  // The two forms differ in the text's characters alone.
  LVITEMW& it = m.NotifyAs<NMLVDISPINFOW>().item;
  producer_->LockRead();
  TScopeExit unlock([this] { producer_->UnlockRead(); });
  if (it.iItem < 0 || it.iItem >= producer_->ItemCount()) return;
  TvxShellItemInfo* info = producer_->Items(it.iItem);
  // The sub-items' images are no row's image: they carry no overlay.
  if ((it.mask & LVIF_IMAGE) && it.iSubItem == 0) {
    info->FetchInfo(producer_->FolderIntf(), producer_->FolderList());
    it.state = (it.state & ~LVIS_OVERLAYMASK) | INDEXTOOVERLAYMASK(UINT(vxShellOverlayIndex(info) + 1));
    it.stateMask |= LVIS_OVERLAYMASK;
    it.mask |= LVIF_STATE;
  }
  // The caption is the name in the code page (a letter outside it a '?'),
  // which the program reads; the row shows the name itself.
  String ansi;
  if (wide && (it.mask & LVIF_TEXT) && it.iSubItem == 0 && it.pszText && !vxWideToAnsiExact(info->DisplayName, ansi))
    CopyNotifyText(info->DisplayName, it.pszText, it.cchTextMax);
}

void TvxCustomInnerShellListView::Dispatch(TMessage& m) {
  if (IsDestroying()) return TCustomListView::Dispatch(m);
  using B = TBaseCall;
  using V = TvxCustomInnerShellListView;
  static constexpr TMessageEntry<TvxCustomInnerShellListView> table[] = {
      {VXSM_ITEMSFETCHED, B::Instead, &V::WMItemsFetched},   {VXSM_ITEMUPDATED, B::Instead, &V::WMItemUpdated},
      {VXSM_OPTIONSCHANGED, B::Instead, &V::WMOptionsChanged}, {VXSM_REFRESHFOLDER, B::Instead, &V::WMRefreshFolder},
      {VXSM_NAVIGATE, B::Instead, &V::WMNavigate},           {VXSM_ROOTCHANGED, B::Instead, &V::WMRootChanged},
      {VXSM_SHELLCHANGE, B::Instead, &V::WMShellChange},   {WM_CONTEXTMENU, B::Instead, &V::WMContextMenu},
      {WM_STYLECHANGED, B::Before, &V::WMStyleChanged},    {CN_NOTIFY, B::Before, &V::CNNotify},
  };
  DispatchMessageTable<TCustomListView>(this, table, m);
}
