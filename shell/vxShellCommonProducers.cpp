// Roots, item handles, items, the gatherer and the producers of the module
// vxShellCommon (declared in vxShellCommon.h).
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <functional>
#include <mutex>
#include <numeric>
#include <string_view>
#include <unordered_map>


#include "shell/vxShellCommon.h"
#include "shell/vxShellHeader.h"

namespace {

bool IsSet(HANDLE event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

// The live gatherers, whose workers the module's end stops.
std::mutex registryMutex;
std::vector<TvxShellItemsInfoGatherer*>& vxShellGathererRegistry() {
  static std::vector<TvxShellItemsInfoGatherer*> registry;
  return registry;
}

// Whether a gatherer has not been destroyed yet.
bool IsLive(TvxShellItemsInfoGatherer* gatherer) {
  std::lock_guard<std::mutex> lock(registryMutex);
  const auto& live = vxShellGathererRegistry();
  return std::find(live.begin(), live.end(), gatherer) != live.end();
}

// Items come and go by the thousand as views load folders. The C heap
// here hands a new block memory it has given back to the system, at many
// times the cost of a block it reuses, and a folder's items are freed
// together, so items take fixed slots from this pool, which keeps them for
// the next folder. It holds as many slots as were ever alive at once and
// lives as long as the process (an item may be freed while it exits).
class TItemPool {
 public:
  void* Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!free_) Grow();
    Slot* slot = free_;
    free_ = slot->next;
    return slot;
  }
  void Give(void* memory) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto* slot = static_cast<Slot*>(memory);
    slot->next = free_;
    free_ = slot;
  }

 private:
  union Slot {
    Slot* next;
    alignas(TvxShellItemInfo) unsigned char bytes[sizeof(TvxShellItemInfo)];
  };
  static constexpr size_t SlotsPerChunk = 256;

  // Under the lock.
  void Grow() {
    chunks_.push_back(std::make_unique<Slot[]>(SlotsPerChunk));
    for (size_t i = 0; i < SlotsPerChunk; ++i) {
      Slot* slot = &chunks_.back()[i];
      slot->next = free_;
      free_ = slot;
    }
  }

  std::mutex mutex_;
  Slot* free_ = nullptr;
  std::vector<std::unique_ptr<Slot[]>> chunks_;
};

TItemPool& ItemPool() {
  static TItemPool* const pool = new TItemPool;
  return *pool;
}

// Appends the locale's sort key of an ANSI text, case ignored, to keys
// (nothing for an empty text); false when it cannot be made.
bool AppendTextKey(const String& ansi, String& keys) {
  if (ansi.empty()) return true;
  char key[4096];
  const int length =
      LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE, ansi.data(), int(ansi.size()), key, sizeof(key));
  if (length <= 0) return false;
  keys.append(key, size_t(length));
  return true;
}

// Appends the name key of an item of folder to keys (see SortByKeys);
// false when the folder gives no name or the key cannot be made.
bool AppendNameKey(IShellFolder* folder, PCItemIDList item, String& keys) {
  STRRET name{};
  if (FAILED(folder->GetDisplayNameOf(vxNativePidl(item), SHGDN_INFOLDER | SHGDN_FORPARSING, &name))) return false;
  return AppendTextKey(vdWideToAnsiString(vxShellStrRetToText(name, item), CP_ACP), keys);
}

// items reordered: the one at order[0] first, and so on.
void Reorder(std::vector<std::unique_ptr<TvxShellItemInfo>>& items, const std::vector<size_t>& order) {
  std::vector<std::unique_ptr<TvxShellItemInfo>> result;
  result.reserve(items.size());
  for (size_t i : order) result.push_back(std::move(items[i]));
  items.swap(result);
}

}  // namespace

// --- Roots -------------------------------------------------------------------------------

TvxCustomShellRoot::TvxCustomShellRoot(TPersistent* ownerComponent, HWND shellUiWindow)
    : ownerComponent_(ownerComponent), shellUiWindow_(shellUiWindow) {}

TvxCustomShellRoot::~TvxCustomShellRoot() {
  rootItem_.reset();
  folder_.Reset();
  FreeRootList();
}

void TvxCustomShellRoot::FreeRootList() {
  vxPidlFreeAndNil(rootList_);
}

void TvxCustomShellRoot::CheckRoot() {
  if (resolving_) return;
  TvxComPtr<IShellFolder> desktop = vxShellGetDesktopFolder();
  resolved_ = false;
  folder_.Reset();
  FreeRootList();
  const TvxBrowseFolder effective = browseFolder_ == bfCustomPath && customPath_.empty() ? bfDesktop : browseFolder_;

  resolving_ = true;
  PItemIDList list = nullptr;
  TScopeExit done([&] {
    resolving_ = false;
    vxPidlFree(list);
  });
  try {
    if (effective != bfCustomPath) {
      vxOleCheck(vxShellGetFolderLocation(shellUiWindow_, vxShellFolderIds[effective], list));
    } else {
      // The path goes through the ANSI code page; one it cannot carry
      // names no folder (a '?' in its place would be a pattern).
      String ansiPath;
      if (!vxWideToAnsiExact(customPath_, ansiPath)) vxOleCheck(E_INVALIDARG);
      WideString path = vdAnsiToWideString(ansiPath, CP_ACP);
      LPITEMIDLIST parsed = nullptr;
      const HRESULT result = desktop->ParseDisplayName(shellUiWindow_, nullptr, reinterpret_cast<LPWSTR>(path.data()),
                                                       nullptr, &parsed, nullptr);
      list = reinterpret_cast<PItemIDList>(parsed);
      vxOleCheck(result);
    }
    if (!list) vxOleCheck(E_FAIL);
  } catch (const Exception& e) {
    if (changingCount_ > 0) throw EvxEditError(e.Message());
    RootUpdated();
    return;
  }
  if (effective == bfDesktop) {
    folder_ = desktop;
    rootList_ = vxPidlCopy(list);
    resolved_ = true;
    rootAttributes_ = SFGAO_FILESYSTEM;
    RootUpdated();
  } else {
    SetRootPidl(list);
  }
}

void TvxCustomShellRoot::SetRootPidl(PCItemIDList list) {
  if (!list) return;
  // list may be the root's own.
  PItemIDList copy = vxPidlCopy(list);
  FreeRootList();
  resolved_ = false;
  rootAttributes_ = 0;
  TvxComPtr<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) {
    vxPidlFree(copy);
    return;
  }
  rootList_ = copy;
  resolved_ = true;
  TvxComPtr<IShellFolder> bound;
  if (SUCCEEDED(desktop->BindToObject(vxNativePidl(rootList_), nullptr, IID_PPV_ARGS(&bound))) && bound) {
    folder_ = bound;
    SFGAOF attributes = 0;
    rootAttributes_ = vxShellItemAttributes(desktop.Get(), rootList_, attributes) ? attributes : 0;
  } else {
    folder_ = desktop;
    rootAttributes_ = SFGAO_FILESYSTEM;
  }
  RootUpdated();
}

void TvxCustomShellRoot::RootUpdated() {
  rootItem_.reset();
  rootItem_ = std::make_unique<TvxShellFolder>(rootList_);
}

void TvxCustomShellRoot::EnsureResolved() {
  if (!folder_) CheckRoot();
}

WideString TvxCustomShellRoot::ParsingPath() const {
  if (!rootList_) return {};
  TvxComPtr<IShellFolder> desktop;
  STRRET name{};
  if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop ||
      FAILED(desktop->GetDisplayNameOf(vxNativePidl(rootList_), SHGDN_FORPARSING, &name)))
    return {};
  return vxShellStrRetToText(name, rootList_);
}

template <class Change>
void TvxCustomShellRoot::ChangeResolving(Change change) {
  const TvxBrowseFolder oldFolder = browseFolder_;
  const WideString oldPath = customPath_;
  ++changingCount_;
  try {
    change();
    --changingCount_;
  } catch (...) {
    --changingCount_;
    browseFolder_ = oldFolder;
    customPath_ = oldPath;
    CheckRoot();
    throw;
  }
  NotifyChange();
}

void TvxCustomShellRoot::SetBrowseFolder(TvxBrowseFolder value) {
  ChangeResolving([&] {
    if (value != browseFolder_) {
      browseFolder_ = value;
      CheckRoot();
    } else if (!rootList_) {
      CheckRoot();
    }
  });
}

void TvxCustomShellRoot::SetCustomPath(const WideString& value) {
  ChangeResolving([&] {
    customPath_ = value;
    if (browseFolder_ == bfCustomPath) CheckRoot();
  });
}

void TvxCustomShellRoot::Assign(const TPersistent* source) {
  const auto* root = dynamic_cast<const TvxCustomShellRoot*>(source);
  if (!root) return TPersistent::Assign(source);
  ChangeResolving([&] {
    browseFolder_ = root->browseFolder_;
    customPath_ = root->customPath_;
    CheckRoot();
  });
}

void TvxCustomShellRoot::AssignQuietly(const TvxCustomShellRoot* source) {
  if (quiet_) return;
  quiet_ = true;
  TScopeExit loud([this] { quiet_ = false; });
  Assign(source);
}

void TvxCustomShellRoot::NotifyChange() {
  if (!quiet_ && OnChange) OnChange(this);
}

// --- Item handles --------------------------------------------------------------------------

TvxShellFolder::TvxShellFolder(PCItemIDList absoluteList)
    : fullList_(absoluteList), itemList_(vxPidlLastItem(absoluteList)) {}

PCItemIDList TvxShellFolder::AbsolutePidl() const { return item_ ? item_->AbsoluteList() : fullList_; }
PCItemIDList TvxShellFolder::RelativePidl() const { return item_ ? item_->RelativeList() : itemList_; }

IShellFolder* TvxShellFolder::ParentFolder() {
  if (parentBound_) return parentFolder_.Get();
  parentBound_ = true;
  TvxComPtr<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return nullptr;
  const PCItemIDList fullList = AbsolutePidl();
  if (vxPidlItemCount(fullList) > 1) {
    PItemIDList parent = vxPidlParent(fullList);
    desktop->BindToObject(vxNativePidl(parent), nullptr, IID_PPV_ARGS(&parentFolder_));
    vxPidlFree(parent);
  } else {
    parentFolder_ = desktop;
  }
  return parentFolder_.Get();
}

// --- Items ---------------------------------------------------------------------------------

TvxShellItemInfo::TvxShellItemInfo(TvxCustomItemProducer* producer, IShellFolder* folder, TvxSharedPidl folderList,
                                   PCItemIDList item, bool placeholder)
    : producer_(producer), folderList_(std::move(folderList)), relativeList_(vxPidlCopyHeap(item)) {
  if (placeholder) {
    DisplayName = u" ";
    ClosedIcon = OpenIcon = vxShellDummyFileIconIndex();
  } else {
    LoadBasics(folder);
  }
}

TvxShellItemInfo::~TvxShellItemInfo() { ForgetAbsoluteList(); }

void* TvxShellItemInfo::operator new(size_t size) {
  return size == sizeof(TvxShellItemInfo) ? ItemPool().Take() : ::operator new(size);
}

void TvxShellItemInfo::operator delete(void* memory, size_t size) {
  if (!memory) return;
  if (size == sizeof(TvxShellItemInfo))
    ItemPool().Give(memory);
  else
    ::operator delete(memory);
}

PCItemIDList TvxShellItemInfo::AbsoluteList() const {
  const _ITEMIDLIST* list = absoluteList_.load(std::memory_order_acquire);
  if (list || !relativeList_) return list;
  // Both threads may get here for one item: the first list stored stays.
  TvxHeapPidl made = vxPidlConcatHeap(folderList_.get(), relativeList_.get());
  if (absoluteList_.compare_exchange_strong(list, made.get(), std::memory_order_acq_rel)) return made.release();
  return list;
}

void TvxShellItemInfo::ForgetAbsoluteList() { TvxHeapPidlDelete()(absoluteList_.exchange(nullptr)); }

void TvxShellItemInfo::LoadKind(IShellFolder* folder) {
  SFGAOF attributes = SFGAO_FOLDER;
  if (vxShellItemAttributes(folder, RelativeList(), attributes)) {
    FolderFlag = attributes & SFGAO_FOLDER;
  } else {
    FolderFlag = false;
    FileSystemFlag = false;
    DropTargetFlag = true;
    RenameFlag = true;
  }
  ChildrenFlag = FolderFlag;
  if (FolderFlag) {
    ClosedIcon = vxShellDummyFolderIconIndex();
    OpenIcon = vxShellDummyOpenFolderIconIndex();
  } else {
    ClosedIcon = OpenIcon = vxShellDummyFileIconIndex();
  }
  kindLoaded_ = true;
}

void TvxShellItemInfo::LoadBasics(IShellFolder* folder) {
  if (BasicsLoaded()) return;
  std::lock_guard<std::mutex> lock(basicsMutex_);
  if (BasicsLoaded()) return;
  if (!kindLoaded_) LoadKind(folder);
  DisplayName = vxShellGetItemName(folder, RelativeList());
  basicsLoaded_.store(true, std::memory_order_release);
}

void TvxShellItemInfo::FetchInfo(IShellFolder* folder, PCItemIDList folderList) {
  // The other thread fetching this item already completes it: this caller
  // goes on without waiting.
  if (InfoFetched() || infoFetching_.exchange(true)) return;
  TScopeExit done([&] { infoFetching_.store(false); });
  // Completed by the other thread between the two looks.
  if (InfoFetched()) return;
  if (!relativeList_) {
    vdSoftAssert(false, "Item object not initialized");
    return;
  }
  const TvxHeapPidl absolute = vxPidlConcatHeap(folderList, RelativeList());
  LoadBasics(folder);
  SFGAOF attributes = 0;
  if (vxShellItemAttributes(folder, RelativeList(), attributes)) FileSystemFlag = attributes & SFGAO_FILESYSTEM;
  attributes = SFGAO_HIDDEN | SFGAO_SHARE | SFGAO_LINK | SFGAO_REMOVABLE;
  if (vxShellItemAttributes(folder, RelativeList(), attributes)) {
    HiddenFlag = attributes & SFGAO_HIDDEN;
    SharedFlag = attributes & SFGAO_SHARE;
    LinkFlag = attributes & SFGAO_LINK;
    RemovableFlag = attributes & SFGAO_REMOVABLE;
  }
  attributes = 0x177;  // the capability bits, SFGAO_DROPTARGET and SFGAO_CANRENAME among them
  if (vxShellItemAttributes(folder, RelativeList(), attributes)) {
    DropTargetFlag = attributes & SFGAO_DROPTARGET;
    RenameFlag = attributes & SFGAO_CANRENAME;
  }
  SHFILEINFOA info{};
  vxShellGetFileInfo(absolute.get(), 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_TYPENAME | SHGFI_PIDL);
  ClosedIcon = info.iIcon;
  if (FolderFlag) {
    info = {};
    vxShellGetFileInfo(absolute.get(), 0, &info, sizeof(info),
                       SHGFI_SYSICONINDEX | SHGFI_TYPENAME | SHGFI_PIDL | SHGFI_OPENICON);
    OpenIcon = info.iIcon;
  } else {
    OpenIcon = ClosedIcon;
  }
  SetInfoFetched();
}

void TvxShellItemInfo::Rename(IShellFolder* folder, PCItemIDList folderList, PCItemIDList newItem) {
  if (!newItem) return;
  // The absolute list (and the handle over it) takes the new name too.
  relativeList_ = vxPidlCopyHeap(newItem);
  ForgetAbsoluteList();
  infoFetched_.store(false);
  kindLoaded_ = false;
  basicsLoaded_.store(false);
  FetchInfo(folder, folderList);
}

// --- The gatherer --------------------------------------------------------------------------

TvxShellItemsInfoGatherer::TvxShellItemsInfoGatherer(TWinControl* ownerView) : ownerView_(ownerView) {
  StartThread();
  std::lock_guard<std::mutex> lock(registryMutex);
  vxShellGathererRegistry().push_back(this);
}

void TvxShellItemsInfoGatherer::StartThread() {
  pausedEvent_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  pauseRequestEvent_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  terminateEvent_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!pausedEvent_ || !pauseRequestEvent_ || !terminateEvent_ ||
      !(thread_ = CreateThread(nullptr, 0, vxShellInfoGathererThread, this, 0, nullptr))) {
    const DWORD error = GetLastError();
    for (HANDLE h : {pausedEvent_, pauseRequestEvent_, terminateEvent_})
      if (h) CloseHandle(h);
    throw EOSError("Cannot start the shell information thread", error);
  }
}

TvxShellItemsInfoGatherer::~TvxShellItemsInfoGatherer() {
  {
    std::lock_guard<std::mutex> lock(registryMutex);
    std::erase(vxShellGathererRegistry(), this);
  }
  StopThread();
}

void vxShellStopGathererThreads() {
  std::vector<TvxShellItemsInfoGatherer*> live;
  {
    std::lock_guard<std::mutex> lock(registryMutex);
    live = vxShellGathererRegistry();
  }
  for (TvxShellItemsInfoGatherer* gatherer : live) gatherer->StopThread();
}

DWORD WINAPI TvxShellItemsInfoGatherer::vxShellInfoGathererThread(void* self) {
  static_cast<TvxShellItemsInfoGatherer*>(self)->Run();
  return 0;
}

void TvxShellItemsInfoGatherer::Run() {
  const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  try {
    for (;;) {
      // The queue is the worker's while no pause is asked for; between two
      // requests it looks again.
      if (!IsSet(pauseRequestEvent_) && !IsSet(terminateEvent_)) {
        ResetEvent(pausedEvent_);
        while (!queue_.empty()) {
          ProcessRequest(queue_.front());
          queued_.erase({queue_.front().Producer, queue_.front().Index});
          queue_.pop_front();
          if (IsSet(pauseRequestEvent_) || IsSet(terminateEvent_)) break;
        }
      }
      if (IsSet(terminateEvent_)) break;
      if (IsSet(pauseRequestEvent_)) {
        SetEvent(pausedEvent_);
        WaitForSingleObject(terminateEvent_, 10);
      } else {
        // The 10 ms between two looks at the queue end early when a pause
        // is asked for: the window's thread waits for its acknowledgement.
        const HANDLE asked[2] = {pauseRequestEvent_, terminateEvent_};
        WaitForMultipleObjects(2, asked, FALSE, 10);
      }
    }
  } catch (...) {
    // The view goes on with fetching on demand.
  }
  if (com) CoUninitialize();
}

void TvxShellItemsInfoGatherer::ProcessRequest(const TvxInfoRequest& request) {
  TvxCustomItemProducer* producer = request.Producer;
  producer->LockRead();
  {
    TScopeExit unlock([producer] { producer->UnlockRead(); });
    if (request.Index < 0 || request.Index >= producer->ItemCount()) return;
    TvxShellItemInfo* item = producer->Items(request.Index);
    item->FetchInfo(producer->FolderIntf(), producer->FolderList());
    producer->ItemInfoFetched(item);
  }
  producer->NotifyItemUpdated(request);
}

namespace {

thread_local int workerWaits = 0;

// Waits until one of handles is set. A worker may be inside a shell call
// that sends this thread's windows a message (a change notice) and waits
// for it to be taken: the messages sent here are taken while waiting, or
// neither thread would ever go on.
void WaitForWorker(DWORD count, const HANDLE* handles) {
  ++workerWaits;
  TScopeExit waited([] { --workerWaits; });
  while (MsgWaitForMultipleObjects(count, handles, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + count) {
    MSG sent;
    PeekMessageW(&sent, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

}  // namespace

bool vxShellWaitingForWorker() { return workerWaits > 0; }

void TvxShellItemsInfoGatherer::PauseFetch() {
  if (++pauseDepth_ != 1 || !thread_) return;
  // The acknowledgement of an earlier pause must not grant this one.
  ResetEvent(pausedEvent_);
  SetEvent(pauseRequestEvent_);
  // A worker that has ended holds nothing: the pause is granted.
  const HANDLE granted[2] = {pausedEvent_, thread_};
  WaitForWorker(2, granted);
}

void TvxShellItemsInfoGatherer::ResumeFetch() {
  if (pauseDepth_ == 0 || --pauseDepth_ > 0 || !thread_) return;
  ResetEvent(pauseRequestEvent_);
}

void TvxShellItemsInfoGatherer::RequestItemInfo(TvxCustomItemProducer* producer, int index, int priority) {
  PauseFetch();
  TScopeExit resume([this] { ResumeFetch(); });
  // A request queued already stays once: a high-priority one moves to the
  // front, keeping the priority it was queued with.
  if (queued_.insert({producer, index}).second) {
    if (priority == vxHighPriority)
      queue_.push_front({index, producer, priority});
    else
      queue_.push_back({index, producer, priority});
  } else if (priority == vxHighPriority) {
    auto found = std::find_if(queue_.begin(), queue_.end(),
                              [&](const TvxInfoRequest& r) { return r.Producer == producer && r.Index == index; });
    const TvxInfoRequest queued = *found;
    queue_.erase(found);
    queue_.push_front(queued);
  }
}

void TvxShellItemsInfoGatherer::CancelRequests(TvxCustomItemProducer* producer) {
  if (cancelGuard_) return;
  cancelGuard_ = true;
  PauseFetch();
  TScopeExit resume([this] {
    ResumeFetch();
    cancelGuard_ = false;
  });
  std::erase_if(queue_, [&](const TvxInfoRequest& r) { return !producer || r.Producer == producer; });
  std::erase_if(queued_, [&](const auto& key) { return !producer || key.first == producer; });
}

void TvxShellItemsInfoGatherer::StopThread() {
  if (!thread_) return;
  SetEvent(terminateEvent_);
  WaitForWorker(1, &thread_);
  for (HANDLE* h : {&thread_, &pausedEvent_, &pauseRequestEvent_, &terminateEvent_}) {
    CloseHandle(*h);
    *h = nullptr;
  }
}

// --- Producers -------------------------------------------------------------------------------

TvxCustomItemProducer::TvxCustomItemProducer(TWinControl* ownerControl) : ownerControl_(ownerControl) {}

TvxCustomItemProducer::~TvxCustomItemProducer() {
  // The worker must not meet this producer in its queue; a gatherer the
  // view has freed already has no queue left.
  if (usedGatherer_ && IsLive(usedGatherer_)) usedGatherer_->CancelRequests(this);
  entries_.clear();
}

void TvxCustomItemProducer::SendToOwner(UINT message, WPARAM wParam, LPARAM lParam) {
  if (ownerControl_ && ownerControl_->HandleAllocated()) SendMessageA(ownerControl_->Handle(), message, wParam, lParam);
}

void TvxCustomItemProducer::NotifyItemsFetched(int count) { SendToOwner(VXSM_ITEMSFETCHED, WPARAM(count), 0); }
void TvxCustomItemProducer::NotifyItemRemoved(int index) { SendToOwner(VXSM_ITEMREMOVED, WPARAM(index), 0); }
void TvxCustomItemProducer::NotifyItemAdded(int index) { SendToOwner(VXSM_ITEMADDED, WPARAM(index), 0); }

void TvxCustomItemProducer::LoadFolder(IShellFolder* folder, PCItemIDList list, int prefetchCount) {
  folder_ = folder;
  folderList_ = vxPidlCopyHeap(list);
  BuildDetails(folder, prefetchCount);
  FetchItems(prefetchCount);
  if (UsesBackgroundInfo()) QueueUnfetchedItems();
}

void TvxCustomItemProducer::BuildDetails(IShellFolder* folder, int charWidth) {
  TvxComPtr<IShellFolder> desktop;
  SFGAOF attributes = 0;
  if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop || !vxShellItemAttributes(desktop.Get(), folderList_.get(), attributes))
    attributes = 0;
  columns_.Build(charWidth, folder, attributes & SFGAO_FILESYSTEM);
}

namespace {

// Hands take each item of folder, its kind loaded, until take returns
// false; false when the enumeration cannot start. Any thread; cancel, when
// set, ends the enumeration between two items.
bool EnumerateFolder(IShellFolder* folder, HWND window, uint32_t flags, TvxCustomItemProducer* producer,
                     const TvxSharedPidl& folderList,
                     const std::function<bool(std::unique_ptr<TvxShellItemInfo>)>& take,
                     const std::atomic<bool>* cancel = nullptr) {
  TvxComPtr<IEnumIDList> enumerator;
  if (!folder || FAILED(folder->EnumObjects(window, flags, &enumerator)) || !enumerator) return false;
  while (!(cancel && cancel->load(std::memory_order_relaxed))) {
    LPITEMIDLIST child = nullptr;
    ULONG fetched = 0;
    HRESULT result = enumerator->Next(1, &child, &fetched);
    if (result == E_INVALIDARG) {
      vdSoftAssert(false, Format("TvxCustomItemProducer.FetchItems fails (ACeltFetched = %d)", {int(fetched)}));
      result = enumerator->Next(1, &child, &fetched);
    }
    if (FAILED(result) || result == S_FALSE || !child) {
      vxPidlFree(child);
      break;
    }
    auto item = std::make_unique<TvxShellItemInfo>(producer, folder, folderList, reinterpret_cast<PCItemIDList>(child),
                                                   false);
    vxPidlFree(child);
    if (!take(std::move(item))) break;
  }
  return true;
}

}  // namespace

bool TvxCustomItemProducer::EnumerateItems(const std::function<bool(std::unique_ptr<TvxShellItemInfo>)>& take) {
  HWND window = nullptr;
  if (ownerControl_ && ownerControl_->Parent() && ownerControl_->Parent()->HandleAllocated())
    window = ownerControl_->Parent()->Handle();
  vxBeginHourglassCursor();
  TScopeExit hourglass([] { vxEndHourglassCursor(); });
  return EnumerateFolder(folder_.Get(), window, EnumFlags(), this, folderList_, take);
}

void TvxCustomItemProducer::FetchItems(int prefetchCount) {
  // The hourglass stays up until the owner has taken the items.
  vxBeginHourglassCursor();
  TScopeExit hourglass([] { vxEndHourglassCursor(); });
  {
    LockWrite();
    TScopeExit unlock([this] { UnlockWrite(); });
    enumerated_ = EnumerateItems([&](std::unique_ptr<TvxShellItemInfo> item) {
      if (item->DisplayName.empty() || !CanAddFolder(item->ItemHandle())) return true;
      if (prefetchCount > 0) {
        item->FetchInfo(folder_.Get(), folderList_.get());
        --prefetchCount;
      } else {
        PrepareItem(item.get());
      }
      entries_.push_back(std::move(item));
      return true;
    });
    if (enumerated_) SortItems();
  }
  NotifyItemsFetched(ItemCount());
}

// Folders first, then the folder's own order of the two (by name).
int TvxCustomItemProducer::ShellOrder(const TvxShellItemInfo* a, const TvxShellItemInfo* b) const {
  int result = int(b->FolderFlag) - int(a->FolderFlag);
  if (result == 0 && folder_)
    result = int16_t(uint16_t(folder_->CompareIDs(0, vxNativePidl(a->RelativeList()), vxNativePidl(b->RelativeList()))));
  return result;
}

void TvxCustomItemProducer::SortItems() {
  SortInOrder(entries_, [this](const TvxShellItemInfo* a, const TvxShellItemInfo* b) {
    int result = 0;
    if (!CompareFolders(a->ItemHandle(), b->ItemHandle(), result)) result = ShellOrder(a, b);
    return result;
  });
}

void TvxCustomItemProducer::SortInOrder(std::vector<std::unique_ptr<TvxShellItemInfo>>& items,
                                        const TvxItemOrder& order, const std::atomic<bool>* cancel) const {
  std::vector<const TvxShellItemInfo*> shown(items.size());
  std::transform(items.begin(), items.end(), shown.begin(), [](const auto& item) { return item.get(); });
  const std::vector<size_t> sorted = SortedOrder(shown, order, cancel);
  if (sorted.size() == items.size()) Reorder(items, sorted);
}

std::vector<size_t> TvxCustomItemProducer::SortedOrder(const std::vector<const TvxShellItemInfo*>& items,
                                                       const TvxItemOrder& order,
                                                       const std::atomic<bool>* cancel) const {
  auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
  std::vector<size_t> sorted;
  if (SortByKeys(items, order, cancel, sorted)) return sorted;
  if (cancelled()) return {};
  sorted.resize(items.size());
  std::iota(sorted.begin(), sorted.end(), size_t(0));
  // A stable merge: a shell whose order is not consistent cannot make the
  // sort read outside the list. Once cancelled, every pair is a tie and
  // the merge ends at once.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](size_t a, size_t b) { return !cancelled() && order(items[a], items[b]) < 0; });
  if (cancelled()) return {};
  return sorted;
}

// The shell's comparison is a call across its interface for each pair,
// and a folder of thousands of items needs a dozen times as many pairs.
// So the items are first sorted by a key of their own: folders first,
// then their parsing names as ANSI text, case ignored, as locale sort
// keys, which is the order the file-system folder here gives them; items
// with equal keys keep the order in which they came. Then each neighbour pair is put to
// the order itself: one call per item. Where the order puts every pair so
// (or calls it a tie and the pair came in that order), the list is just
// what a stable sort by the order makes of it, since the items the order
// ties stand together in any sorted list. Anything else (another shell,
// an owner's own order) is sorted by the order itself.
bool TvxCustomItemProducer::SortByKeys(const std::vector<const TvxShellItemInfo*>& items, const TvxItemOrder& order,
                                       const std::atomic<bool>* cancel, std::vector<size_t>& sorted) const {
  auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
  const size_t count = items.size();
  sorted.resize(count);
  std::iota(sorted.begin(), sorted.end(), size_t(0));
  if (count < 2) return true;
  if (!folder_) return false;
  String keys;
  keys.reserve(count * 40);
  std::vector<size_t> keyEnds(count);
  for (size_t i = 0; i < count; ++i) {
    if (cancelled()) return false;
    keys.push_back(items[i]->FolderFlag ? '\0' : '\1');
    if (!AppendNameKey(folder_.Get(), items[i]->RelativeList(), keys)) return false;
    keyEnds[i] = keys.size();
  }
  auto key = [&](size_t i) {
    const size_t start = i ? keyEnds[i - 1] : 0;
    return std::string_view(keys).substr(start, keyEnds[i] - start);
  };
  std::sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) {
    const int byKey = key(a).compare(key(b));
    if (byKey != 0) return byKey < 0;
    return a < b;
  });
  for (size_t i = 1; i < count; ++i) {
    if (cancelled()) return false;
    const size_t before = sorted[i - 1], after = sorted[i];
    const int result = order(items[before], items[after]);
    if (result > 0 || (result == 0 && before > after)) return false;
  }
  return true;
}

void TvxCustomItemProducer::ClearItems() {
  CancelInfoRequests();
  entries_.clear();
  folder_.Reset();
  folderList_.reset();
}

void TvxCustomItemProducer::RenameItem(TvxShellItemInfo* item, PCItemIDList newItem) {
  LockWrite();
  TScopeExit unlock([this] { UnlockWrite(); });
  item->Rename(folder_.Get(), folderList_.get(), newItem);
}

void TvxCustomItemProducer::QueueUnfetchedItems() {
  TvxShellItemsInfoGatherer* gatherer = InfoGatherer();
  if (!gatherer) return;
  // With every item complete (or none) there is nothing to queue, and the
  // worker is not stopped for it (a folder without items, opened at each
  // step of a selection moving through a tree).
  bool unfetched = false;
  for (int i = 0; i < ItemCount() && !unfetched; ++i) unfetched = !Items(i)->InfoFetched();
  if (!unfetched) return;
  usedGatherer_ = gatherer;
  gatherer->PauseFetch();
  TScopeExit resume([gatherer] { gatherer->ResumeFetch(); });
  for (int i = 0; i < ItemCount(); ++i)
    if (!Items(i)->InfoFetched()) gatherer->RequestItemInfo(this, i, vxNormalPriority);
}

void TvxCustomItemProducer::RequestItemInfo(int index, int priority) {
  if (TvxShellItemsInfoGatherer* gatherer = InfoGatherer()) {
    usedGatherer_ = gatherer;
    gatherer->RequestItemInfo(this, index, priority);
  }
}

void TvxCustomItemProducer::CancelInfoRequests() {
  // A producer that never handed the gatherer a request, or holds no item
  // (its requests went when its items did), has none queued and no item
  // under the worker: it is spared the pause, which waits for the worker
  // to finish the item it is on (a look into a folder of hundreds of
  // entries, for another node).
  if (!usedGatherer_ || entries_.empty()) return;
  if (TvxShellItemsInfoGatherer* gatherer = InfoGatherer()) gatherer->CancelRequests(this);
}

int TvxCustomItemProducer::IndexOfPidl(PCItemIDList item) {
  LockRead();
  TScopeExit unlock([this] { UnlockRead(); });
  return folder_ ? FindItem(folder_.Get(), entries_, item) : -1;
}

int TvxCustomItemProducer::FindItem(IShellFolder* folder, const std::vector<std::unique_ptr<TvxShellItemInfo>>& items,
                                    PCItemIDList list) {
  // The folder's comparison ties some different items (the file-system
  // folder here compares names outside the ANSI code page by their ANSI
  // form), so an item with the very list wins; another list of one of the
  // items (a change notification's, say) is found by the comparison.
  int tie = -1;
  for (size_t i = 0; i < items.size(); ++i) {
    const PCItemIDList own = items[i]->RelativeList();
    if (vxPidlsEqual(own, list)) return int(i);
    if (tie < 0 && uint16_t(folder->CompareIDs(0, vxNativePidl(own), vxNativePidl(list))) == 0) tie = int(i);
  }
  return tie;
}

void TvxCustomItemProducer::GetInfoTip(HWND window, int index, char* buffer, int capacity) {
  if (!buffer || capacity <= 0) return;
  if (!ShowsInfoTips()) {
    buffer[0] = 0;
    return;
  }
  LockRead();
  TScopeExit unlock([this] { UnlockRead(); });
  if (index < 0 || index >= ItemCount() || !folder_) return;
  LPCITEMIDLIST items[1] = {vxNativePidl(Items(index)->RelativeList())};
  TvxComPtr<IQueryInfo> info;
  LPWSTR tip = nullptr;
  if (FAILED(folder_->GetUIObjectOf(window, 1, items, IID_IQueryInfo, nullptr,
                                    reinterpret_cast<void**>(info.GetAddressOf()))) ||
      !info || FAILED(info->GetInfoTip(0, &tip)) || !tip)
    return;
  // Characters without an ANSI form become 0x7F and are dropped.
  const int size = WideCharToMultiByte(CP_ACP, 0, tip, -1, nullptr, 0, "\x7F", nullptr);
  String text(size_t(std::max(size, 1)), '\0');
  WideCharToMultiByte(CP_ACP, 0, tip, -1, text.data(), size, "\x7F", nullptr);
  if (IMalloc* allocator = vxShellAllocator()) allocator->Free(tip);
  text.resize(strnlen(text.c_str(), text.size()));
  std::erase(text, '\x7F');
  const size_t length = std::min(text.size(), size_t(capacity - 1));
  std::memcpy(buffer, text.data(), length);
  buffer[length] = 0;
}
