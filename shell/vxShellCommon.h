// What every shell control stands on: the shell namespace through item
// identifier lists (vxShellCommonIdLists.h), display names and paths, one
// process-wide lock around SHGetFileInfoA, placeholder icons, special
// folders, detail columns and context menus; the roots that say where a
// control starts browsing; the item producers that enumerate and sort a
// folder; the items and the background thread that completes them; and
// the options a view publishes.
//
// Threads: everything runs on the UI thread except each gatherer's worker,
// which completes items under their producer's read lock and reports by
// posted messages. The worker touches the request queue only while no
// pause is asked for; the UI thread changes it only inside a pause.
#pragma once

#include <string>

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <wrl/client.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/vdCore.h"
#include "foundation/vxControls.h"
#include "foundation/vxModules.h"
#include "platform/DateTime.h"
#include "editors/vxEditErrors.h"
#include "platform/Lists.h"
#include "platform/Threads.h"
#include "platform/ui/Controls.h"
#include "shell/vxShellCommonIdLists.h"
#include "shell/vxShellCommonValues.h"

template <class T>
using TvxComPtr = Microsoft::WRL::ComPtr<T>;

// A failed OLE or shell call, with its HRESULT.
class EOleSysError : public EOSError {
 public:
  EOleSysError(String message, HRESULT code) : EOSError(std::move(message), uint32_t(code)) {}
  const char* ClassName() const override { return "EOleSysError"; }
  HRESULT ErrorCode() const { return HRESULT(EOSError::ErrorCode()); }
};
// Raises EOleSysError with the system's text of a failed result.
void vxOleCheck(HRESULT result);

// Runs a function when the scope ends, however it ends.
template <class F>
class TScopeExit {
 public:
  explicit TScopeExit(F f) : f_(std::move(f)) {}
  ~TScopeExit() { f_(); }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

 private:
  F f_;
};

// --- Module --------------------------------------------------------------------------

// vxShellCommon (OLE, the file-information lock, the optional entry
// points; at the end the gatherers' threads stop) and vxShellListView (the
// special-folder table).
const std::vector<TvxModule>& vxShellModules();
void vxShellCommonInitialize();
void vxShellCommonFinalize();
// Stops the worker of every gatherer still alive (module end).
void vxShellStopGathererThreads();

class TvxShellModules {
 public:
  TvxShellModules() { vxStartModules(vxShellModules()); }
  ~TvxShellModules() { vxStopModules(vxShellModules()); }
  TvxShellModules(const TvxShellModules&) = delete;
  TvxShellModules& operator=(const TvxShellModules&) = delete;
};

// The entry points bound from shell32 at module start; null when absent.
struct TvxShellEntryPoints {
  HRESULT(WINAPI* GetFolderLocation)(HWND, int, HANDLE, DWORD, LPITEMIDLIST*) = nullptr;
  BOOL(WINAPI* GetPathFromIDListA)(LPCITEMIDLIST, LPSTR) = nullptr;
  BOOL(WINAPI* GetPathFromIDListW)(LPCITEMIDLIST, LPWSTR) = nullptr;
  ULONG(WINAPI* SHChangeNotifyRegister)(HWND, int, LONG, UINT, int, const SHChangeNotifyEntry*) = nullptr;  // 2
  BOOL(WINAPI* SHChangeNotifyDeregister)(ULONG) = nullptr;                                                   // 4
  HANDLE(WINAPI* SHChangeNotification_Lock)(HANDLE, DWORD, LPITEMIDLIST**, LONG*) = nullptr;                // 644
  BOOL(WINAPI* SHChangeNotification_Unlock)(HANDLE) = nullptr;                                               // 645
};
const TvxShellEntryPoints& vxShellEntryPoints();

// --- Namespace functions ------------------------------------------------------------

// Where a control starts browsing; index into vxShellFolderIds.
enum TvxBrowseFolder {
  bfCustomPath, bfAltStartup, bfBitBucket, bfCommonDesktopDirectory, bfCommonDocuments, bfCommonFavorites,
  bfCommonPrograms, bfCommonStartMenu, bfCommonStartup, bfCommonTemplates, bfControls, bfDesktop,
  bfDesktopDirectory, bfDrives, bfPrinters, bfFavorites, bfFonts, bfHistory, bfMyMusic, bfMyPictures, bfNetHood,
  bfProfile, bfProgramFiles, bfPrograms, bfRecent, bfStartMenu, bfStartUp, bfTemplates
};
// The CSIDL of each browse folder (bfCustomPath's 0 is not used).
extern const int vxShellFolderIds[28];

// The system's view of our lists.
inline LPCITEMIDLIST vxNativePidl(PCItemIDList list) { return reinterpret_cast<LPCITEMIDLIST>(list); }
// The attributes asked (in and out) of one item of folder; false on failure.
bool vxShellItemAttributes(IShellFolder* folder, PCItemIDList item, SFGAOF& attributes);

// Whether list lies in or below root (both absolute), by the shell's own
// comparison of the items.
bool vxShellIsBelowRoot(PCItemIDList root, PCItemIDList list);
// The ANSI form of a shell text; false when the code page cannot hold it
// (no '?' stands in for a character).
bool vxWideToAnsiExact(const WideString& text, String& ansi);
// The ANSI form of a shell name to show: a character the code page cannot
// hold becomes '?', which no file name holds, never a look-alike (an 's'
// for an 's' with a cedilla would name another file).
String vxShellNameToAnsi(const WideString& text);
// Whether text, ended in place over a view's row or node, is that item's
// name as the view shows it (in the code page, a letter outside it as a
// look-alike or '?') and not the name itself: taken as a new name it would
// rename the item after its stand-ins.
bool vxShellIsStandInName(const String& text, const WideString& name);

// The shell allocator, asked for on first use; the module's end lets it go.
IMalloc* vxShellAllocator();
void vxShellReleaseAllocator();
// Raises EOleSysError when the shell gives none.
TvxComPtr<IShellFolder> vxShellGetDesktopFolder();
// The text of a display name the shell returned for item; a shell string
// is freed.
WideString vxShellStrRetToText(STRRET& strRet, PCItemIDList item);
// The file-system path of an absolute list; empty when it has none.
WideString vxPidlToPath(PCItemIDList list);
// The in-folder display name (SHGDN_INFOLDER); empty on failure.
WideString vxShellGetItemName(IShellFolder* folder, PCItemIDList item);
// The lock around every SHGetFileInfoA of the library: at most one runs
// at a time, whichever thread asks. One critical section for the process,
// made when the module starts and freed when it ends.
class TvxShellFileInfoLock {
 public:
  void lock();
  void unlock();
};
TvxShellFileInfoLock& vxShellFileInfoLock();
// SHGetFileInfoA under that lock.
DWORD_PTR vxShellGetFileInfo(const void* pathOrList, DWORD attributes, SHFILEINFOA* info, UINT size, UINT flags);
// System image list indexes, asked once.
int vxShellDummyFileIconIndex();
int vxShellDummyFolderIconIndex();
int vxShellDummyOpenFolderIconIndex();
// A file-system path in the long form ("\\?\" or "\\?\UNC\"), which
// reaches paths deeper than MAX_PATH.
std::wstring vxShellLongFormPath(const std::wstring& path);
// Calls visit with the name and attributes of each entry of a file-system
// folder ("." and ".." left out) until it answers false; false when the
// folder cannot be read. The folder stays free to be renamed or deleted by
// others meanwhile: the views look into folders in the background, and a
// look must not make a person's rename or delete fail as "in use".
bool vxShellForEachEntry(const std::wstring& folder, const std::function<bool(std::wstring_view, DWORD)>& visit);
// Whether the item (the last of list, relative to folder or absolute) has
// children worth an expand button under the SHCONTF_* flags.
bool vxShellHasSubItems(IShellFolder* folder, PCItemIDList list, uint32_t enumFlags);
HRESULT vxShellGetDetailsInterface(IShellFolder* folder, PCItemIDList item, TvxComPtr<IShellDetails>& details);
HRESULT vxShellGetFolderLocation(HWND window, int csidl, PItemIDList& list);
// Local time of a UTC file time; -1.0 when it has no DOS form (before 1980).
TDateTime vxShellFileTimeToDateTime(const FILETIME& fileTime);
void vxShellShowContextMenu(HWND window, IShellFolder* folder, const std::vector<PCItemIDList>& items,
                            TPoint screenPoint);

// The face a name is drawn in when the view's own face lacks some of its
// characters: the first of the system's default face and the faces the
// system links to it (its font link list) that has them all; else the
// default face, which the system links further. A raster face (the
// default "MS Sans Serif") is linked to no other, and a native edit shapes
// its text in its own face alone: either would show a bar for each
// character the face lacks.
class TvxShellNameFont {
 public:
  TvxShellNameFont() = default;
  ~TvxShellNameFont();
  TvxShellNameFont(const TvxShellNameFont&) = delete;
  TvxShellNameFont& operator=(const TvxShellNameFont&) = delete;
  // The font to draw name with in dc instead of dc's own, at its size;
  // nullptr when dc's face has every character of name.
  HFONT For(HDC dc, const WideString& name);
  // In a view's custom-draw notification (NM_CUSTOMDRAW), after the view's
  // own handling: whether it is an item's turn, the view asked to give
  // each item its turn.
  static bool ItemsTurn(TMessage& m);
  // At an item's turn: the item's name is drawn in For's font, when one.
  void DrawName(TMessage& m, const WideString& name);

 private:
  // The font of that description, made on first need and kept.
  HFONT Font(const LOGFONTW& look);
  std::vector<std::pair<LOGFONTW, HFONT>> fonts_;
};

// Owner window of a context menu that asks for owner-drawn items.
class TvxContextMenuMessageWindow : public TvxMessageWindow {
 public:
  explicit TvxContextMenuMessageWindow(IContextMenu2* menu) : menu_(menu) {}

 protected:
  void HandleMessage(TMessage& message) override;

 private:
  void MenuItemMessage(TMessage& m);
  void MenuPopupMessage(TMessage& m);
  TvxComPtr<IContextMenu2> menu_;
};

// --- Roots ----------------------------------------------------------------------------

class TvxShellFolder;

// Where a control starts browsing, resolved to a shell folder and an
// absolute list.
class TvxCustomShellRoot : public TPersistent {
 public:
  TvxCustomShellRoot(TPersistent* ownerComponent, HWND shellUiWindow);
  ~TvxCustomShellRoot() override;
  const char* ClassName() const override { return "TvxCustomShellRoot"; }

  void Assign(const TPersistent* source) override;
  virtual void CheckRoot();
  virtual void RootUpdated();

  TvxBrowseFolder BrowseFolder() const { return browseFolder_; }
  void SetBrowseFolder(TvxBrowseFolder value);
  const WideString& CustomPath() const { return customPath_; }
  void SetCustomPath(const WideString& value);

  void EnsureResolved();
  void SetRootPidl(PCItemIDList list);
  // The desktop's for-parsing name of the root list; empty without one.
  WideString ParsingPath() const;
  // Assign without change notification; ignored while one runs.
  void AssignQuietly(const TvxCustomShellRoot* source);
  void NotifyChange();

  IShellFolder* ShellFolder() const { return folder_.Get(); }
  PCItemIDList Pidl() const { return rootList_; }
  bool IsValid() const { return resolved_; }
  uint32_t Attributes() const { return rootAttributes_; }
  TvxShellFolder* RootItem() const { return rootItem_.get(); }
  TPersistent* OwnerComponent() const { return ownerComponent_; }

  TNotifyEvent OnChange;

 protected:
  TPersistent* GetOwner() const override { return ownerComponent_; }

 private:
  void FreeRootList();
  // Runs change with the root-changing count raised; on an exception puts
  // the old values back, resolves them and raises again.
  template <class Change>
  void ChangeResolving(Change change);

  TPersistent* ownerComponent_;
  HWND shellUiWindow_;
  TvxBrowseFolder browseFolder_ = bfDesktop;
  WideString customPath_;
  TvxComPtr<IShellFolder> folder_;
  PItemIDList rootList_ = nullptr;
  bool resolved_ = false;
  uint32_t rootAttributes_ = 0;
  std::unique_ptr<TvxShellFolder> rootItem_;
  bool quiet_ = false;
  bool resolving_ = false;
  int changingCount_ = 0;
};

class TvxShellItemInfo;

// An item handle: an absolute list and its last item (both borrowed), or
// an enumerated item's lists, and the parent folder.
class TvxShellFolder : public TObject {
 public:
  explicit TvxShellFolder(PCItemIDList absoluteList);
  // The handle an item holds: its lists are the item's (the absolute one
  // made when first asked).
  explicit TvxShellFolder(const TvxShellItemInfo* item) : item_(item) {}
  const char* ClassName() const override { return "TvxShellFolder"; }

  PCItemIDList AbsolutePidl() const;
  PCItemIDList RelativePidl() const;
  // Bound on first use (a producer makes one handle per item and most are
  // never asked); nullptr when binding fails.
  IShellFolder* ParentFolder();

 private:
  const TvxShellItemInfo* item_ = nullptr;
  PCItemIDList fullList_ = nullptr;
  PCItemIDList itemList_ = nullptr;
  bool parentBound_ = false;
  TvxComPtr<IShellFolder> parentFolder_;
};

// --- Options and detail columns -------------------------------------------------------

// What a view enumerates and which shell features are on.
class TvxShellOptions : public TPersistent {
 public:
  explicit TvxShellOptions(TWinControl* owner) : owner_(owner) {}
  const char* ClassName() const override { return "TvxShellOptions"; }
  void Assign(const TPersistent* source) override;

  bool ShowFolders() const { return showFolders_; }
  bool ShowNonFolders() const { return showNonFolders_; }
  bool ShowHidden() const { return showHidden_; }
  // The three writers tell the owner even when the value stays.
  void SetShowFolders(bool value);
  void SetShowNonFolders(bool value);
  void SetShowHidden(bool value);
  bool ContextMenus() const { return contextMenus_; }
  void SetContextMenus(bool value) { contextMenus_ = value; }
  bool TrackShellChanges() const { return trackShellChanges_; }
  void SetTrackShellChanges(bool value) { trackShellChanges_ = value; }
  bool ShowToolTip() const { return showToolTip_; }
  void SetShowToolTip(bool value);

  uint32_t EnumFlags() const { return vxShellEnumFlags(showFolders_, showNonFolders_, showHidden_); }
  // Sends VXSM_OPTIONSCHANGED to the owner's window when it exists.
  void NotifyOwner();

  TNotifyEvent OnShowToolTipChanged;

 private:
  TWinControl* owner_;
  bool showFolders_ = true;
  bool showNonFolders_ = true;
  bool showHidden_ = false;
  bool contextMenus_ = true;
  bool trackShellChanges_ = true;
  bool showToolTip_ = true;
};

// The tree view's options: those of every view, nothing more.
class TvxShellTreeViewOptions : public TvxShellOptions {
 public:
  explicit TvxShellTreeViewOptions(TWinControl* owner) : TvxShellOptions(owner) {}
  const char* ClassName() const override { return "TvxShellTreeViewOptions"; }
};

// One detail column: the shell's column index is ColumnId (0 the name).
struct TvxDetailItem {
  String Text;
  int Width = 0;
  TAlignment Alignment = taLeftJustify;
  int ColumnId = 0;
};

class TvxShellDetails : public TObject {
 public:
  const char* ClassName() const override { return "TvxShellDetails"; }
  // The columns a folder describes, widths in characters of charWidth.
  void Build(int charWidth, IShellFolder* folder, bool fileSystem);
  TvxDetailItem& AddColumn();
  void Clear() { items_.clear(); }
  int Count() const { return int(items_.size()); }
  const TvxDetailItem& Items(int index) const { return items_.at(size_t(index)); }

 private:
  std::vector<TvxDetailItem> items_;
};

// The fixed columns' titles (string table of the module).
constexpr UINT vxShellNameColumnTitleId = 64821;  // "Name", then "Size", "Type", "Modified"

// Fills item's DetailTexts, one per column after the name column.
void vxShellFetchItemDetails(TvxShellItemInfo* item, HWND window, IShellFolder* folder,
                             const TvxShellDetails& details);
// The type name registered for the file's extension; empty when none.
String vxFileTypeFromRegistry(const String& fileName);

// --- Items -------------------------------------------------------------------------------

class TvxCustomItemProducer;

// One enumerated item: its kind (folder or not, placeholder icons) at once,
// its name with the first look at it (LoadBasics), the rest completed once
// by FetchInfo on either thread. It shares its folder's list and keeps its
// own relative one; its absolute list, the two together, is made when
// first asked: a folder's thousands of items would each carry a copy of
// the folder's list, which most of them never need.
class TvxShellItemInfo : public TObject {
 public:
  TvxShellItemInfo(TvxCustomItemProducer* producer, IShellFolder* folder, TvxSharedPidl folderList,
                   PCItemIDList item, bool placeholder);
  ~TvxShellItemInfo() override;
  const char* ClassName() const override { return "TvxShellItemInfo"; }
  // Items take their memory from a pool that keeps it (see the source).
  static void* operator new(size_t size);
  static void operator delete(void* memory, size_t size);

  // Loads the display name (and the kind of a placeholder) once; returns
  // with them loaded on every thread, also while the other thread loads.
  void LoadBasics(IShellFolder* folder);
  void FetchInfo(IShellFolder* folder, PCItemIDList folderList);
  void Rename(IShellFolder* folder, PCItemIDList folderList, PCItemIDList newItem);

  TvxCustomItemProducer* OwnerProducer() const { return producer_; }
  TvxShellFolder* ItemHandle() const { return &handle_; }
  // Made on first use, on either thread.
  PCItemIDList AbsoluteList() const;
  PCItemIDList RelativeList() const { return relativeList_.get(); }
  bool BasicsLoaded() const { return basicsLoaded_.load(std::memory_order_acquire); }
  // The name is known and empty: such an item is not shown.
  bool Nameless() const { return BasicsLoaded() && DisplayName.empty(); }
  bool InfoFetched() const { return infoFetched_.load(std::memory_order_acquire); }
  void SetInfoFetched() { infoFetched_.store(true, std::memory_order_release); }

  TStringList DetailTexts;
  WideString DisplayName;
  int ClosedIcon = -1;
  int OpenIcon = -1;
  bool FolderFlag = false;
  bool FileSystemFlag = false;
  bool DropTargetFlag = false;
  bool RenameFlag = false;
  bool ChildrenFlag = false;
  bool HiddenFlag = false;
  bool LinkFlag = false;
  bool RemovableFlag = false;
  bool SharedFlag = false;

 private:
  TvxCustomItemProducer* producer_;
  TvxSharedPidl folderList_;
  TvxHeapPidl relativeList_;
  // Owned (a list of the C++ heap); null until asked for.
  mutable std::atomic<const _ITEMIDLIST*> absoluteList_{nullptr};
  // Over this item's lists; its parent folder is bound on first use.
  mutable TvxShellFolder handle_{this};
  void ForgetAbsoluteList();
  void LoadKind(IShellFolder* folder);
  bool kindLoaded_ = false;
  std::mutex basicsMutex_;
  std::atomic<bool> basicsLoaded_{false};
  std::atomic<bool> infoFetched_{false};
  std::atomic<bool> infoFetching_{false};
};

// --- The gatherer ------------------------------------------------------------------------

enum : int { vxNormalPriority = 0, vxHighPriority = 1 };

struct TvxInfoRequest {
  int Index;
  TvxCustomItemProducer* Producer;
  int Priority;
};

// One per view: a worker thread that completes queued items in the
// background. The UI thread changes the queue only between PauseFetch and
// ResumeFetch (pauses nest).
class TvxShellItemsInfoGatherer : public TObject {
 public:
  explicit TvxShellItemsInfoGatherer(TWinControl* ownerView);
  ~TvxShellItemsInfoGatherer() override;
  const char* ClassName() const override { return "TvxShellItemsInfoGatherer"; }

  // A request already queued stays once; a high-priority one goes (or
  // moves) to the front.
  void RequestItemInfo(TvxCustomItemProducer* producer, int index, int priority);
  // Every request of producer (of all producers for nullptr) goes.
  void CancelRequests(TvxCustomItemProducer* producer);
  // Returns once the worker stands between two requests (or has ended).
  // Messages other threads send this thread's windows are taken meanwhile
  // (vxShellWaitingForWorker).
  void PauseFetch();
  void ResumeFetch();
  // Ends the worker and waits for it; a second call returns at once.
  void StopThread();

  TWinControl* OwnerView() const { return ownerView_; }
  // The queue, front first; read it only inside a pause.
  const std::deque<TvxInfoRequest>& Requests() const { return queue_; }

 private:
  // Makes the three events and the worker; EOSError when they cannot be.
  void StartThread();
  static DWORD WINAPI vxShellInfoGathererThread(void* self);
  void Run();
  void ProcessRequest(const TvxInfoRequest& request);

  TWinControl* ownerView_;
  std::deque<TvxInfoRequest> queue_;
  // The (producer, index) pairs in queue_, for a quick look-up.
  std::set<std::pair<TvxCustomItemProducer*, int>> queued_;
  HANDLE thread_ = nullptr;
  HANDLE pausedEvent_ = nullptr;
  HANDLE pauseRequestEvent_ = nullptr;
  HANDLE terminateEvent_ = nullptr;
  int pauseDepth_ = 0;
  bool cancelGuard_ = false;
};

// Whether this thread is waiting for a gatherer's worker to pause. The
// worker may be inside a shell call that announces a change it made (a
// folder the shell makes for itself) and waits until every window
// registered for such changes has taken the notice: the waiting thread
// takes the messages sent to its windows, and the views keep a notice that
// comes meanwhile for later (vxShellHandleChangeNotification).
bool vxShellWaitingForWorker();

// --- Producers -----------------------------------------------------------------------------

// An order of two items: below, at or above 0 as the first comes before,
// with or after the second.
using TvxItemOrder = std::function<int(const TvxShellItemInfo* a, const TvxShellItemInfo* b)>;

// Enumerates one shell folder into a sorted list of items that a view reads
// while its gatherer completes them. A descendant's destructor calls
// ClearItems while its InfoGatherer still answers. Entries and the items' fields are
// guarded by a many-readers/one-writer lock; the UI thread never pauses
// the gatherer while it holds the write lock (the worker may be waiting for
// a read lock of this producer).
class TvxCustomItemProducer : public TObject {
 public:
  explicit TvxCustomItemProducer(TWinControl* ownerControl);
  ~TvxCustomItemProducer() override;
  const char* ClassName() const override { return "TvxCustomItemProducer"; }

  virtual bool UsesBackgroundInfo() = 0;
  virtual bool CanAddFolder(TvxShellFolder* item) { return true; }
  virtual bool CompareFolders(TvxShellFolder* a, TvxShellFolder* b, int& result) { return false; }
  virtual void SortItems();
  virtual uint32_t EnumFlags() = 0;
  virtual TvxShellItemsInfoGatherer* InfoGatherer() = 0;
  virtual bool ShowsInfoTips() = 0;
  virtual void PrepareItem(TvxShellItemInfo* item) {}
  virtual void ItemInfoFetched(TvxShellItemInfo* item) {}
  virtual void LoadFolder(IShellFolder* folder, PCItemIDList list, int prefetchCount);
  virtual void BuildDetails(IShellFolder* folder, int charWidth);
  virtual void NotifyItemsFetched(int count);
  virtual void NotifyItemUpdated(const TvxInfoRequest& request) = 0;
  virtual void NotifyItemRemoved(int index);
  virtual void NotifyItemAdded(int index);

  void LockRead() { lock_.BeginRead(); }
  void UnlockRead() { lock_.EndRead(); }
  void LockWrite() { lock_.BeginWrite(); }
  void UnlockWrite() { lock_.EndWrite(); }

  // Enumerates the folder; the first prefetchCount kept items come complete.
  void FetchItems(int prefetchCount);
  // Hands take each enumerated item, its kind loaded (the caller holds the
  // write lock or owns what it collects), until take returns false; false
  // when the enumeration cannot start.
  bool EnumerateItems(const std::function<bool(std::unique_ptr<TvxShellItemInfo>)>& take);
  // The last load of the folder could enumerate it (a folder gone, or one
  // the shell cannot list, could not).
  bool Enumerated() const { return enumerated_; }
  // Folders first, then the folder's own comparison of the two (by name).
  int ShellOrder(const TvxShellItemInfo* a, const TvxShellItemInfo* b) const;
  // Sorts items of this producer's folder as a stable sort by order does;
  // a cancel set meanwhile leaves them as they were.
  void SortInOrder(std::vector<std::unique_ptr<TvxShellItemInfo>>& items, const TvxItemOrder& order,
                   const std::atomic<bool>* cancel = nullptr) const;
  void ClearItems();
  // Gives item, one of this producer's, the list of its new name and
  // completes it again, under the write lock.
  void RenameItem(TvxShellItemInfo* item, PCItemIDList newItem);
  void QueueUnfetchedItems();
  void RequestItemInfo(int index, int priority);
  void CancelInfoRequests();
  int IndexOfPidl(PCItemIDList item);
  // The index among items (of folder) of the item that list names: the
  // one with the same list, else the first the folder's comparison calls
  // equal to it; -1 when none.
  static int FindItem(IShellFolder* folder, const std::vector<std::unique_ptr<TvxShellItemInfo>>& items,
                      PCItemIDList list);
  // The info tip of an item in buffer (capacity bytes with the zero).
  void GetInfoTip(HWND window, int index, char* buffer, int capacity);

  TWinControl* OwnerControl() const { return ownerControl_; }
  TvxShellDetails& Columns() { return columns_; }
  PCItemIDList FolderList() const { return folderList_.get(); }
  IShellFolder* FolderIntf() const { return folder_.Get(); }
  // Read under the lock.
  int ItemCount() const { return int(entries_.size()); }
  TvxShellItemInfo* Items(int index) const { return entries_.at(size_t(index)).get(); }
  std::vector<std::unique_ptr<TvxShellItemInfo>>& Entries() { return entries_; }

 private:
  void SendToOwner(UINT message, WPARAM wParam, LPARAM lParam);
  // The indices of items in the order a stable sort by order gives them;
  // empty when cancel was set meanwhile. Any thread, while the items and
  // their lists stay.
  std::vector<size_t> SortedOrder(const std::vector<const TvxShellItemInfo*>& items, const TvxItemOrder& order,
                                  const std::atomic<bool>* cancel) const;
  // SortedOrder's quick way, for an order that agrees with the items' sort
  // keys; false when it does not.
  bool SortByKeys(const std::vector<const TvxShellItemInfo*>& items, const TvxItemOrder& order,
                  const std::atomic<bool>* cancel, std::vector<size_t>& sorted) const;
  bool enumerated_ = false;

  TWinControl* ownerControl_;
  TvxShellDetails columns_;
  // Shared with the items.
  TvxSharedPidl folderList_;
  std::vector<std::unique_ptr<TvxShellItemInfo>> entries_;
  TMultiReadExclusiveWriteSynchronizer lock_;
  TvxComPtr<IShellFolder> folder_;
  // The gatherer this producer queued to, whose requests for it go when it
  // is destroyed (the abstract InfoGatherer cannot be asked then) if that
  // gatherer still lives.
  TvxShellItemsInfoGatherer* usedGatherer_ = nullptr;
};
