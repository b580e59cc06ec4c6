#include "shell/vxShellTreeView.h"

#include <windowsx.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "foundation/vxContainerPopup.h"
#include "shell/vxShellComboBox.h"

namespace {

std::atomic<uint64_t> nextProducerSerial{1};

}  // namespace

// --- Producers ----------------------------------------------------------------------

TvxShellTreeItemProducer::TvxShellTreeItemProducer(TvxCustomInnerShellTreeView* view)
    : TvxCustomItemProducer(view), Serial(nextProducerSerial++), view_(view) {
  view_->producers_.Add(this);
}

TvxShellTreeItemProducer::~TvxShellTreeItemProducer() {
  if (OnDestroy) {
    const auto hook = std::move(OnDestroy);
    OnDestroy = nullptr;
    hook(this);
  }
  ClearItems();
  view_->producers_.Remove(this);
}

// A path walked loads each folder on its way complete: nothing is left to
// the gatherer.
bool TvxShellTreeItemProducer::UsesBackgroundInfo() { return !view_->selectingPath_; }

bool TvxShellTreeItemProducer::CanAddFolder(TvxShellFolder* item) {
  bool accept = true;
  if (view_->OnAddFolder) view_->OnAddFolder(view_, item, accept);
  return accept;
}

uint32_t TvxShellTreeItemProducer::EnumFlags() { return view_->options_->EnumFlags(); }
TvxShellItemsInfoGatherer* TvxShellTreeItemProducer::InfoGatherer() { return view_->gatherer_.get(); }
bool TvxShellTreeItemProducer::ShowsInfoTips() { return view_->showInfoTips_; }

// A node's children come complete: their names, icons and buttons are
// those their nodes are made with.
void TvxShellTreeItemProducer::PrepareItem(TvxShellItemInfo* item) {
  item->FetchInfo(FolderIntf(), FolderList());
  ItemInfoFetched(item);
}

void TvxShellTreeItemProducer::ItemInfoFetched(TvxShellItemInfo* item) {
  // A removable drive keeps the button its folder flag gave it: asking it
  // for children would spin up (or prompt for) the medium.
  if (!item->RemovableFlag) item->ChildrenFlag = vxShellHasSubItems(FolderIntf(), item->AbsoluteList(), EnumFlags());
}

void TvxShellTreeItemProducer::SendToView(UINT message, WPARAM wParam) {
  if (Node && view_->HandleAllocated()) SendMessageA(view_->Handle(), message, wParam, LPARAM(Node));
}

void TvxShellTreeItemProducer::NotifyItemsFetched(int count) { SendToView(VXSM_ITEMSFETCHED, WPARAM(count)); }
void TvxShellTreeItemProducer::NotifyItemRemoved(int index) { SendToView(VXSM_ITEMREMOVED, WPARAM(index)); }
void TvxShellTreeItemProducer::NotifyItemAdded(int index) { SendToView(VXSM_ITEMADDED, WPARAM(index)); }

void TvxShellTreeItemProducer::NotifyItemUpdated(const TvxInfoRequest& request) {
  // From the gatherer's thread: posted, and the node may be gone when it
  // arrives (and another producer live at this address), so the view looks
  // the serial number up among the live producers.
  if (Node && view_->HandleAllocated())
    PostMessageA(view_->Handle(), VXSM_ITEMUPDATED, WPARAM(request.Index), LPARAM(Serial));
}

bool TvxShellTreeItemProducer::RefreshItems() {
  std::vector<std::unique_ptr<TvxShellItemInfo>> fresh;
  if (!FolderIntf() ||
      !EnumerateItems([&](std::unique_ptr<TvxShellItemInfo> item) {
        if (!item->DisplayName.empty()) fresh.push_back(std::move(item));
        return true;
      }))
    return false;
  SortInOrder(fresh, [this](const TvxShellItemInfo* a, const TvxShellItemInfo* b) { return ShellOrder(a, b); });
  // The queued requests name entries by index, which the merge changes.
  CancelInfoRequests();
  // The nodes follow once the lock is given back: deleting a node frees
  // its producer, which pauses the gatherer, whose worker may be waiting
  // for this producer's lock.
  std::vector<int> removed;
  int kept = 0;
  {
    LockWrite();
    TScopeExit unlock([this] { UnlockWrite(); });
    auto& entries = Entries();
    for (size_t i = 0; i < entries.size();) {
      const int found = FindItem(FolderIntf(), fresh, entries[i]->RelativeList());
      if (found >= 0) {
        entries[i] = std::move(fresh[size_t(found)]);
        fresh.erase(fresh.begin() + found);
        ++i;
      } else {
        removed.push_back(int(i));
        entries.erase(entries.begin() + std::ptrdiff_t(i));
      }
    }
    kept = ItemCount();
    for (auto& item : fresh) {
      if (!CanAddFolder(item->ItemHandle())) continue;
      item->FetchInfo(FolderIntf(), FolderList());
      entries.push_back(std::move(item));
    }
  }
  for (int index : removed) NotifyItemRemoved(index);
  for (int index = kept; index < ItemCount(); ++index) NotifyItemAdded(index);
  if (UsesBackgroundInfo()) QueueUnfetchedItems();
  return true;
}

// --- Root -----------------------------------------------------------------------------

TvxShellTreeRoot::TvxShellTreeRoot(TvxCustomInnerShellTreeView* view) : TvxCustomShellRoot(view, nullptr), view_(view) {}

void TvxShellTreeRoot::RootUpdated() {
  TvxCustomShellRoot::RootUpdated();
  view_->RootWasUpdated();
}

// --- The view ---------------------------------------------------------------------------

TvxCustomInnerShellTreeView::TvxCustomInnerShellTreeView(TComponent* owner) : TCustomTreeView(owner) {
  gatherer_ = std::make_unique<TvxShellItemsInfoGatherer>(this);
  root_ = std::make_unique<TvxShellTreeRoot>(this);
  root_->OnChange = [this](TObject* sender) { RootChanged(sender); };
  options_ = std::make_unique<TvxShellTreeViewOptions>(this);
  options_->OnShowToolTipChanged = [this](TObject*) {
    SetToolTips(options_->ShowToolTip());
    UpdateStyle();
  };
  SHFILEINFOA info{};
  // Asked once here, outside the file-information lock.
  systemSmallImages_ = HIMAGELIST(SHGetFileInfoA("C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  if (systemSmallImages_) {
    ImageList_SetBkColor(systemSmallImages_, CLR_NONE);
    SetImages(systemSmallImages_);
  }
  // The tree drags its items (the shell's drag) while drags are allowed.
  dragDropSettings_.OnChange = [this](TObject*) {
    SetDragMode(dragDropSettings_.AllowDragObjects() ? dmAutomatic : dmManual);
  };
  SetDoubleBuffered(true);
  SetDragMode(dmAutomatic);
  SetRightClickSelect(true);
  // A new window is filled again from the shell, not from the old nodes.
  SetSaveNodesOnRecreate(false);
}

TvxCustomInnerShellTreeView::~TvxCustomInnerShellTreeView() {
  Destroying();
  SetLinkedListView(nullptr);
  vxShellStopChangeNotify(changeRegistration_);
  // One pause of the worker for every producer: their requests leave the
  // queue, then the nodes go with their producers while the worker waits
  // (each producer's own cancel finds the pause held and does not wait
  // again). The gatherer itself goes last, with the members.
  gatherer_->PauseFetch();
  {
    TScopeExit resume([this] { gatherer_->ResumeFetch(); });
    {
      TList* list = producers_.LockList();
      TScopeExit unlock([this] { producers_.UnlockList(); });
      for (int i = 0; i < list->Count(); ++i)
        static_cast<TvxShellTreeItemProducer*>(list->Items(i))->CancelInfoRequests();
    }
    Items()->Clear();
  }
}

TvxShellTreeItemProducer* TvxCustomInnerShellTreeView::ProducerOf(TTreeNode* node) const {
  return node ? static_cast<TvxShellTreeItemProducer*>(node->Data()) : nullptr;
}

void TvxCustomInnerShellTreeView::CreateParams(TCreateParams& params) {
  TCustomTreeView::CreateParams(params);
  if (showInfoTips_) params.Style = (params.Style & ~DWORD(TVS_NOTOOLTIPS)) | TVS_INFOTIP;
}

void TvxCustomInnerShellTreeView::CreateWnd() {
  TCustomTreeView::CreateWnd();
  if (!IsLoading() && !root_->Pidl()) root_->CheckRoot();
  FillNode(nullptr, false);
  RegisterDropTarget(Handle());
  if (IsLoading() || !std::exchange(linkSyncOwed_, false)) return;
  // A box linked before the tree had nodes could not send the tree its
  // folder: the tree goes there now, when it lies below the root, and the
  // box keeps its folder (and value). A list linked before shows the
  // tree's folder now, not the one it started with.
  auto* comboBox = dynamic_cast<TvxCustomShellComboBox*>(linkedComboBox_);
  if (comboBox && comboBox->CurrentPidl() && root_->Pidl() && vxPidlIsPrefixOf(root_->Pidl(), comboBox->CurrentPidl()))
    SendMessageA(Handle(), VXSM_NAVIGATE, WPARAM(comboBox->CurrentPidl()), 0);
  SyncLinkedList();
}

void TvxCustomInnerShellTreeView::DestroyWnd() {
  vxShellStopChangeNotify(changeRegistration_);
  RevokeDropTarget(Handle());
  // The nodes go with the window: one pause for their producers' requests.
  gatherer_->PauseFetch();
  TScopeExit resume([this] { gatherer_->ResumeFetch(); });
  TCustomTreeView::DestroyWnd();
}

void TvxCustomInnerShellTreeView::Loaded() {
  TCustomTreeView::Loaded();
  if (!root_->Pidl()) root_->CheckRoot();
  FillNode(nullptr, false);
}

void TvxCustomInnerShellTreeView::RootWasUpdated() {
  {
    // One pause for the requests of every node's producer, not one each.
    gatherer_->PauseFetch();
    TScopeExit resume([this] { gatherer_->ResumeFetch(); });
    Items()->Clear();
  }
  FillNode(nullptr, false);
  if (OnRootSwitched) OnRootSwitched(this, root_.get());
}

void TvxCustomInnerShellTreeView::RootChanged(TObject*) {
  TComponent* parent = Parent();
  if (parent && parent->IsLoading()) return;
  for (TWinControl* linked : {static_cast<TWinControl*>(linkedListView_), linkedComboBox_})
    if (linked && linked->HandleAllocated()) SendMessageA(linked->Handle(), VXSM_ROOTCHANGED, WPARAM(root_.get()), 0);
}

void TvxCustomInnerShellTreeView::SetLinkedListView(TvxCustomInnerShellListView* view) {
  if (view == linkedListView_) return;
  if (linkedListView_) {
    linkedListView_->SetLinkedTreeView(nullptr);
    linkedListView_->RemoveFreeNotification(this);
  }
  linkedListView_ = view;
  if (view) {
    view->FreeNotification(this);
    view->SetLinkedTreeView(this);
  }
  SyncLinkedControls();
}

void TvxCustomInnerShellTreeView::Notification(TComponent* component, TOperation operation) {
  TCustomTreeView::Notification(component, operation);
  if (operation == opRemove && component == linkedListView_) linkedListView_ = nullptr;
}

PItemIDList TvxCustomInnerShellTreeView::LinkedFolder() {
  TTreeNode* node = Selected() ? Selected() : Items()->GetFirstNode();
  if (!node) {
    linkSyncOwed_ = true;
    return nullptr;
  }
  return vxPidlCopy(NodePidl(node));
}

void TvxCustomInnerShellTreeView::SyncLinkedList() {
  if (!linkedListView_) return;
  PItemIDList list = LinkedFolder();
  TScopeExit freeList([list] { vxPidlFree(list); });
  if (list) linkedListView_->FollowTreeSelection(list);
}

void TvxCustomInnerShellTreeView::SyncLinkedComboBox() {
  if (!linkedComboBox_ || !linkedComboBox_->Parent()) return;
  PItemIDList list = LinkedFolder();
  TScopeExit freeList([list] { vxPidlFree(list); });
  if (list) SendMessageA(linkedComboBox_->Handle(), VXSM_NAVIGATE, WPARAM(list), 0);
}

void TvxCustomInnerShellTreeView::Delete(TTreeNode* node) {
  TCustomTreeView::Delete(node);
  delete ProducerOf(node);
  node->SetData(nullptr);
}

void TvxCustomInnerShellTreeView::FillNode(TTreeNode* node, bool refresh) {
  if (IsLoading() || !HandleAllocated() || !IsWindow(Handle()) || !root_->IsValid()) return;
  if (!node) {
    TTreeNode* first = Items()->GetFirstNode();
    if (first && first->Data()) {
      // Each node's producer takes its requests out of the queue as it
      // goes: one pause for them all, not one each.
      gatherer_->PauseFetch();
      TScopeExit resume([this] { gatherer_->ResumeFetch(); });
      Items()->Clear();
      first = nullptr;
    }
    if (!first) first = Items()->Add(nullptr, String());
    first->SetData(new TvxShellTreeItemProducer(this));
    node = first;
  }
  if (refresh && node->Parent()) {
    // Whether the folder still has sub-folders.
    TvxShellTreeItemProducer* parent = ProducerOf(node->Parent());
    if (PCItemIDList list = NodePidl(node))
      node->SetHasChildren(vxShellHasSubItems(parent->FolderIntf(), list, parent->EnumFlags()));
  } else {
    node->SetHasChildren(true);
    CanExpand(node);
  }
  UpdateChangeNotification(nullptr);
}

bool TvxCustomInnerShellTreeView::CanExpand(TTreeNode* node) {
  if (node->Count() == 0 && !LoadChildren(node)) return false;
  return TCustomTreeView::CanExpand(node);
}

bool TvxCustomInnerShellTreeView::LoadChildren(TTreeNode* node) {
  TvxShellTreeItemProducer* producer = ProducerOf(node);
  if (!producer) return false;
  TvxComPtr<IShellFolder> folder;
  TvxComPtr<IShellFolder> parentFolder;
  PItemIDList list = nullptr;
  TScopeExit freeList([&] { vxPidlFree(list); });
  TvxShellTreeItemProducer* parent = nullptr;
  if (TTreeNode* parentNode = node->Parent()) {
    parent = ProducerOf(parentNode);
    parent->LockRead();
    TScopeExit unlock([parent] { parent->UnlockRead(); });
    const int index = node->Index();
    if (index >= parent->ItemCount()) return false;
    TvxShellItemInfo* item = parent->Items(index);
    node->SetHasChildren(item->FolderFlag);
    if (!item->FolderFlag) return false;
    parentFolder = parent->FolderIntf();
    if (FAILED(parentFolder->BindToObject(vxNativePidl(item->RelativeList()), nullptr, IID_IShellFolder,
                                          reinterpret_cast<void**>(folder.GetAddressOf()))))
      return false;
    list = vxPidlConcat(parent->FolderList(), item->RelativeList());
  } else {
    folder = root_->ShellFolder();
    list = vxPidlCopy(root_->Pidl());
  }
  if (!folder) return false;
  producer->Node = node;
  ShowFolderLook(node, parentFolder.Get(), list);
  // The children's nodes are made during the load (VXSM_ITEMSFETCHED).
  producer->LoadFolder(folder.Get(), list, 0);
  return node->Count() > 0;
}

void TvxCustomInnerShellTreeView::ShowFolderLook(TTreeNode* node, IShellFolder* parentFolder, PCItemIDList list) {
  SHFILEINFOA closed{}, open{};
  vxShellGetFileInfo(list, 0, &closed, sizeof(closed), SHGFI_SYSICONINDEX | SHGFI_DISPLAYNAME | SHGFI_PIDL);
  vxShellGetFileInfo(list, 0, &open, sizeof(open), SHGFI_SYSICONINDEX | SHGFI_OPENICON | SHGFI_PIDL);
  TTreeNodeLook look;
  const WideString name = parentFolder ? vxShellGetItemName(parentFolder, vxPidlLastItem(list)) : WideString();
  look.Text = parentFolder ? vdWideToAnsiString(name, 0) : String(closed.szDisplayName);
  look.ImageIndex = closed.iIcon;
  look.SelectedIndex = open.iIcon;
  look.HasChildren = node->HasChildren();
  look.Cut = node->Cut();
  look.OverlayIndex = node->OverlayIndex();
  node->SetLook(look);
  if (parentFolder) ShowWideName(node, name);
}

void TvxCustomInnerShellTreeView::ShowItem(TTreeNode* node, TvxShellItemInfo* item) {
  node->SetLook(LookOf(item));
  ShowWideName(node, item->DisplayName);
}

void TvxCustomInnerShellTreeView::ShowWideName(TTreeNode* node, const WideString& name) {
  String ansi;
  if (!node->ItemId() || !HandleAllocated() || vxWideToAnsiExact(name, ansi)) return;
  TVITEMW it{};
  it.mask = TVIF_TEXT | TVIF_HANDLE;
  it.hItem = node->ItemId();
  it.pszText = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(name.c_str()));
  SendMessageW(Handle(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it));
}

TTreeNodeLook TvxCustomInnerShellTreeView::LookOf(TvxShellItemInfo* item) {
  // Each message to the native tree may cost it a new layout of its rows
  // (20-90 ms each on a loaded machine): a node is made showing its item,
  // and what changes later goes in one message (an item the gatherer
  // completed mostly brings its icons alone), none when nothing did.
  TTreeNodeLook look;
  look.Text = vdWideToAnsiString(item->DisplayName, 0);
  look.ImageIndex = item->ClosedIcon;
  look.SelectedIndex = item->OpenIcon;
  look.HasChildren = item->ChildrenFlag;
  look.Cut = item->HiddenFlag;
  look.OverlayIndex = vxShellOverlayIndex(item);
  return look;
}

void TvxCustomInnerShellTreeView::WMItemsFetched(TMessage& m) {
  auto* node = m.LParamAs<TTreeNode>();
  const int count = m.WParamNumber<int>();
  if (count == 0) {
    node->DeleteChildren();
    node->SetHasChildren(false);
    return;
  }
  TvxShellTreeItemProducer* producer = ProducerOf(node);
  producer->LockRead();
  {
    Items()->BeginUpdate();
    TScopeExit done([&] {
      Items()->EndUpdate();
      producer->UnlockRead();
    });
    // The items without nodes are the last ones: an item removed meanwhile
    // took its node with it, one added came last.
    while (node->Count() < producer->ItemCount()) {
      const int i = node->Count();
      TvxShellItemInfo* item = producer->Items(i);
      // An item a merge of the folder put in its place before its node was
      // made comes without its name.
      item->LoadBasics(producer->FolderIntf());
      if (!item->InfoFetched() && producer->UsesBackgroundInfo()) producer->RequestItemInfo(i, vxNormalPriority);
      ShowWideName(Items()->AddChildObject(node, LookOf(item), new TvxShellTreeItemProducer(this)),
                   item->DisplayName);
    }
  }
  if (node->Count() == 0) node->SetHasChildren(false);
}

TvxShellTreeItemProducer* TvxCustomInnerShellTreeView::LiveProducer(uint64_t serial) {
  TList* list = producers_.LockList();
  TScopeExit unlock([this] { producers_.UnlockList(); });
  for (int i = 0; i < list->Count(); ++i) {
    auto* producer = static_cast<TvxShellTreeItemProducer*>(list->Items(i));
    if (producer->Serial == serial) return producer;
  }
  return nullptr;
}

void TvxCustomInnerShellTreeView::WMItemUpdated(TMessage& m) {
  // The producer may have gone with its node since the gatherer posted.
  TvxShellTreeItemProducer* producer = LiveProducer(m.LParamNumber<uint64_t>());
  const int index = m.WParamNumber<int>();
  if (!producer || !producer->Node || index < 0 || index >= producer->Node->Count()) return;
  producer->LockRead();
  TScopeExit unlock([producer] { producer->UnlockRead(); });
  // A report from before a merge of the folder may name another item
  // now, not completed yet (its own report follows).
  if (index < producer->ItemCount() && producer->Items(index)->InfoFetched())
    ShowItem(producer->Node->Item(index), producer->Items(index));
}

void TvxCustomInnerShellTreeView::WMItemRemoved(TMessage& m) {
  auto* node = m.LParamAs<TTreeNode>();
  const int index = m.WParamNumber<int>();
  if (index < node->Count()) node->Item(index)->Delete();
}

void TvxCustomInnerShellTreeView::WMItemAdded(TMessage& m) {
  auto* node = m.LParamAs<TTreeNode>();
  TvxShellTreeItemProducer* producer = ProducerOf(node);
  producer->LockRead();
  TScopeExit unlock([producer] { producer->UnlockRead(); });
  const int index = m.WParamNumber<int>();
  if (index >= producer->ItemCount()) return;
  // A folder come with a refresh shows its name, icons and button.
  TvxShellItemInfo* item = producer->Items(index);
  TTreeNodeLook look;
  look.Text = vdWideToAnsiString(item->DisplayName, 0);
  look.ImageIndex = item->ClosedIcon;
  look.SelectedIndex = item->OpenIcon;
  look.HasChildren = item->ChildrenFlag;
  ShowWideName(Items()->AddChildObject(node, look, new TvxShellTreeItemProducer(this)), item->DisplayName);
}

void TvxCustomInnerShellTreeView::WMOptionsChanged(TMessage&) {
  if (!IsLoading()) FillNode(nullptr, false);
}

void TvxCustomInnerShellTreeView::WMRefreshFolder(TMessage& m) {
  // One folder again (after a drop on it or a drag out of it): its
  // children are merged with what the folder holds now. The node was
  // posted: it may be gone since.
  auto* node = m.WParamAs<TTreeNode>();
  TTreeNode* live = Items()->GetFirstNode();
  while (live && live != node) live = live->GetNext();
  TvxShellTreeItemProducer* producer = ProducerOf(live);
  if (!producer) return;
  // The shell's target may still be at work on what was dropped.
  Sleep(100);
  if (!producer->Node || !producer->RefreshItems()) FillNode(live, false);
}

PCItemIDList TvxCustomInnerShellTreeView::NodePidl(TTreeNode* node) {
  if (!node) return nullptr;
  if (!node->Parent()) return root_->Pidl();
  TvxShellTreeItemProducer* parent = ProducerOf(node->Parent());
  parent->LockRead();
  TScopeExit unlock([parent] { parent->UnlockRead(); });
  const int index = node->Index();
  return index < parent->ItemCount() ? parent->Items(index)->AbsoluteList() : nullptr;
}

TTreeNode* TvxCustomInnerShellTreeView::FindNodeByPidl(PCItemIDList list) {
  if (!list) return nullptr;
  root_->EnsureResolved();
  TTreeNode* node = Items()->GetFirstNode();
  if (!node || !root_->Pidl()) return nullptr;
  if (!vxShellIsBelowRoot(root_->Pidl(), list)) return nullptr;
  PCItemIDList rest = list;
  for (int i = vxPidlItemCount(root_->Pidl()); i > 0; --i) rest = vxPidlNext(rest);
  for (; vxPidlItemCount(rest) > 0; rest = vxPidlNext(rest)) {
    TvxShellTreeItemProducer* producer = ProducerOf(node);
    if (!producer || !producer->Node) return nullptr;
    PItemIDList first = vxPidlFirstItem(rest);
    const int index = producer->IndexOfPidl(first);
    vxPidlFree(first);
    if (index < 0 || index >= node->Count()) return nullptr;
    node = node->Item(index);
  }
  return node;
}

void TvxCustomInnerShellTreeView::Change(TTreeNode* node) {
  TCustomTreeView::Change(node);
  if (node) FillNode(node, !selectingPath_);
  if (!selectingPath_) SyncLinkedControls();
}

// Selects the folder of list level by level from the top node, each level
// a selection of its own (OnChanging and OnChange fire for each, also for
// a folder selected already), loading each folder on the way.
void TvxCustomInnerShellTreeView::SelectPath(PCItemIDList list) {
  try {
    vxShellGetDesktopFolder();
  } catch (const EOleSysError&) {
    return;
  }
  selectingPath_ = true;
  Items()->BeginUpdate();
  TScopeExit done([this] {
    Items()->EndUpdate();
    selectingPath_ = false;
    if (TTreeNode* selected = Selected()) PostMessageA(Handle(), TVM_ENSUREVISIBLE, 0, LPARAM(selected->ItemId()));
  });
  root_->EnsureResolved();
  if (vxPidlItemCount(list) < vxPidlItemCount(root_->Pidl())) {
    root_->SetRootPidl(list);
    if (TTreeNode* first = Items()->GetFirstNode()) first->SetSelected(true);
    return;
  }
  TTreeNode* first = Items()->GetFirstNode();
  if (!first) return;
  first->SetSelected(true);
  PCItemIDList rest = list;
  for (int i = vxPidlItemCount(root_->Pidl()); i > 0; --i) rest = vxPidlNext(rest);
  // Each step goes on from the node selected (a handler may have refused
  // a level).
  for (; vxPidlItemCount(rest) > 0; rest = vxPidlNext(rest)) {
    TTreeNode* node = Selected();
    if (!node) break;
    PItemIDList item = vxPidlFirstItem(rest);
    const int index = ProducerOf(node)->IndexOfPidl(item);
    vxPidlFree(item);
    if (index < 0 || index >= node->Count()) break;
    node->Item(index)->SetSelected(true);
  }
}

void TvxCustomInnerShellTreeView::WMNavigate(TMessage& m) { SelectPath(m.WParamAs<const ITEMIDLIST>()); }

void TvxCustomInnerShellTreeView::WMRootChanged(TMessage& m) {
  TComponent* parent = Parent();
  if (!(parent && parent->IsLoading())) root_->AssignQuietly(m.WParamAs<TvxCustomShellRoot>());
}

void TvxCustomInnerShellTreeView::UpdateChangeNotification(TTreeNode* node) {
  if (menuActive_) return;
  registering_ = true;
  TScopeExit done([this] { registering_ = false; });
  if (!node) node = Selected();
  if (!node) node = Items()->GetFirstNode();
  if (options_->TrackShellChanges() && node && HandleAllocated())
    vxShellStartChangeNotify(NodePidl(node), Handle(), VXSM_SHELLCHANGE, true, changeRegistration_);
  else
    vxShellStopChangeNotify(changeRegistration_);
}

void TvxCustomInnerShellTreeView::HandleShellChange(LONG event, PCItemIDList list1, PCItemIDList list2) {
  if (registering_ || refreshing_) return;
  if (event == LONG(vxChangeUpdateItem) && !FindNodeByPidl(list1)) return;
  // The handler hears of the change also when the refresh raised.
  try {
    RefreshTree();
  } catch (...) {
    if (OnShellChange) OnShellChange(this, event, list1, list2);
    throw;
  }
  if (OnShellChange) OnShellChange(this, event, list1, list2);
}

void TvxCustomInnerShellTreeView::RefreshTree() {
  // A drag from or over the tree holds nodes and a producer's lock. (An
  // open context menu's lock is given back as its producer goes.)
  if (dragSourceActive_ || DragInProgress()) return;
  // A name typed in place ends unused: the rebuild frees the node it was
  // typed on, which the native tree would still end the edit on.
  if (IsEditing()) {
    cancellingEdit_ = true;
    TScopeExit cancelled([this] { cancellingEdit_ = false; });
    TreeView_EndEditLabelNow(Handle(), TRUE);
  }
  Items()->BeginUpdate();
  refreshing_ = true;
  TWinControl* parent = Parent();
  const bool parentShown = parent && parent->HandleAllocated();
  if (parentShown) SendMessageA(parent->Handle(), WM_SETREDRAW, FALSE, 0);
  TScopeExit done([&] {
    if (parentShown) {
      SendMessageA(parent->Handle(), WM_SETREDRAW, TRUE, 0);
      RedrawWindow(parent->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
    }
    refreshing_ = false;
    Items()->EndUpdate();
  });

  // What the user sees: the top row, the opened folders (nullptr for the
  // top node), the selection.
  const int top = TopItem() ? TopItem()->AbsoluteIndex() : -1;
  std::vector<PItemIDList> expanded;
  TScopeExit freeExpanded([&] {
    for (PItemIDList list : expanded) vxPidlFree(list);
  });
  for (TTreeNode* node = Items()->GetFirstNode(); node; node = node->GetNext())
    if (node->Expanded()) expanded.push_back(node->Parent() ? vxPidlCopy(NodePidl(node)) : nullptr);
  PItemIDList selected = Selected() ? vxPidlCopy(NodePidl(Selected())) : nullptr;
  TScopeExit restore([&] {
    for (PItemIDList list : expanded)
      if (TTreeNode* node = FindNodeByPidl(list ? list : root_->Pidl())) node->Expand(false);
    if (top >= 0 && top < Items()->Count()) SetTopItem(Items()->Item(top));
    if (selected) {
      while (!FindNodeByPidl(selected) && vxPidlItemCount(selected) > vxPidlItemCount(root_->Pidl())) {
        PItemIDList up = vxPidlParent(selected);
        vxPidlFree(selected);
        selected = up;
      }
      if (HandleAllocated()) PostMessageA(Handle(), VXSM_RESELECT, WPARAM(selected), 0);
      else vxPidlFree(selected);
    }
  });
  Items()->Clear();
  FillNode(nullptr, false);
}

void TvxCustomInnerShellTreeView::WMReselect(TMessage& m) {
  auto list = m.WParamAs<ITEMIDLIST>();
  // The menu's folder must stay where it is while the menu is open: the
  // re-selection waits, posted again, until the menu has closed.
  if (menuActive_) {
    PostMessageA(Handle(), VXSM_RESELECT, m.WParam, 0);
    return;
  }
  TScopeExit freeList([list] { vxPidlFree(list); });
  const bool autoExpand = AutoExpand();
  SetAutoExpand(false);
  SelectPath(list);
  SetAutoExpand(autoExpand);
  SyncLinkedControls();
}

void TvxCustomInnerShellTreeView::WMFullRefresh(TMessage& m) {
  auto lists = m.WParamAs<PCItemIDList>();
  const LONG event = m.LParamNumber<LONG>();
  HandleShellChange(event, lists ? lists[0] : nullptr, lists ? lists[1] : nullptr);
}

void TvxCustomInnerShellTreeView::WMShellChange(TMessage& m) {
  const auto handle = [this](LONG event, PCItemIDList list1, PCItemIDList list2) {
    HandleShellChange(event, list1, list2);
  };
  vxShellHandleChangeNotification(m, Handle(), keptChanges_, handle);
}

void TvxCustomInnerShellTreeView::RefreshFromRoot() {
  if (!HandleAllocated()) return;
  root_->EnsureResolved();
  PCItemIDList lists[2] = {root_->Pidl(), nullptr};
  SendMessageA(Handle(), VXSM_FULLREFRESH, WPARAM(lists), 0);
}

void TvxCustomInnerShellTreeView::KeyDown(uint16_t& key, TShiftState shift) {
  TCustomTreeView::KeyDown(key, shift);
  if (key == VK_F5) RefreshFromRoot();
}

bool TvxCustomInnerShellTreeView::CanEdit(TTreeNode* node) {
  if (!node->Parent()) return false;
  TvxShellTreeItemProducer* parent = ProducerOf(node->Parent());
  bool renamable;
  {
    parent->LockRead();
    TScopeExit unlock([parent] { parent->UnlockRead(); });
    const int index = node->Index();
    renamable = index < parent->ItemCount() && parent->Items(index)->RenameFlag;
  }
  return renamable && TCustomTreeView::CanEdit(node);
}

void TvxCustomInnerShellTreeView::Edit(TTreeNode* node, String& s) {
  if (cancellingEdit_) return;
  const String old = node->Text();
  TCustomTreeView::Edit(node, s);
  if (!node->Parent()) return;
  TvxShellTreeItemProducer* parent = ProducerOf(node->Parent());
  const int index = node->Index();
  if (index >= parent->ItemCount()) return;
  TvxShellItemInfo* item = parent->Items(index);
  // The node shows a letter the code page lacks as a look-alike of it:
  // Enter on that text unchanged would give the folder the look-alike's
  // name.
  if (vxShellIsStandInName(s, item->DisplayName)) return;
  vxShellStopChangeNotify(changeRegistration_);
  const WideString name = vdAnsiToWideString(s, CP_ACP);
  LPITEMIDLIST renamed = nullptr;
  const HRESULT result =
      parent->FolderIntf()->SetNameOf(Handle(), vxNativePidl(item->RelativeList()), reinterpret_cast<LPCWSTR>(name.c_str()),
                                      SHGDN_INFOLDER | SHGDN_FORPARSING, &renamed);
  if (FAILED(result)) {
    node->SetText(old);
    s = old;
    // The folder is watched again: the tree would hear no change after a
    // refused name.
    UpdateChangeNotification(nullptr);
    return;
  }
  if (renamed) {
    parent->RenameItem(item, reinterpret_cast<PCItemIDList>(renamed));
    vxPidlFree(renamed);
  }
  FillNode(node, true);
}

String TvxCustomInnerShellTreeView::GetInfoTip(TTreeNode* node) {
  if (!node->Parent()) return String();
  char buffer[1024] = {};
  ProducerOf(node->Parent())->GetInfoTip(Handle(), node->Index(), buffer, int(sizeof(buffer)));
  return String(buffer);
}

void TvxCustomInnerShellTreeView::ApplyShowInfoTips(bool value) {
  if (showInfoTips_ == value) return;
  showInfoTips_ = value;
  UpdateStyle();
}

void TvxCustomInnerShellTreeView::UpdateStyle() {
  if (!HandleAllocated()) return;
  LONG_PTR style = GetWindowLongPtrA(Handle(), GWL_STYLE);
  style = (style & ~LONG_PTR(TVS_INFOTIP)) | TVS_NOTOOLTIPS;
  if (showInfoTips_ || options_->ShowToolTip()) style &= ~LONG_PTR(TVS_INFOTIP | TVS_NOTOOLTIPS);
  if (showInfoTips_) style |= TVS_INFOTIP;
  SetWindowLongPtrA(Handle(), GWL_STYLE, style);
}

// --- Drag and drop ----------------------------------------------------------------------

void TvxCustomInnerShellTreeView::BeginNodeDrag(TTreeNode* node, TMouseButton) {
  // The drag mode (AllowDragObjects sets it) decides.
  if (DragMode() != dmAutomatic || !node) return;
  node->SetSelected(true);
  TTreeNode* parentNode = node->Parent();
  if (!parentNode) return;
  dragSourceActive_ = true;
  bool dragged = false;
  WithParentHeld(node, [&](TvxShellTreeItemProducer* parent) {
    const int index = node->Index();
    if (index >= parent->ItemCount()) return;
    const uint64_t serial = parent->Serial;
    PItemIDList item = vxPidlCopy(parent->Items(index)->RelativeList());
    TScopeExit freeItem([item] { vxPidlFree(item); });
    // The folder is kept for the drag: its producer may go meanwhile.
    const TvxComPtr<IShellFolder> folder(parent->FolderIntf());
    DWORD effect;
    dragged = vxShellDragItems(Handle(), folder.Get(), {item}, &dragDropSettings_, effect);
    // What was moved out of the folder leaves its node, under the read
    // lock still held (the merge takes the write lock on this thread).
    // (Unless the tree was rebuilt meanwhile, node and all.)
    if (!dragged || LiveProducer(serial) != parent || parent->Node != parentNode) return;
    if (!parent->RefreshItems()) FillNode(parentNode, false);
  });
  dragSourceActive_ = false;
}

bool TvxCustomInnerShellTreeView::NodeDropTarget(TTreeNode* node, TvxComPtr<IDropTarget>& target) {
  void** out = reinterpret_cast<void**>(target.GetAddressOf());
  if (!node->Parent()) {
    IShellFolder* folder = root_->ShellFolder();
    return folder && SUCCEEDED(folder->CreateViewObject(Handle(), IID_IDropTarget, out));
  }
  TvxShellTreeItemProducer* parent = ProducerOf(node->Parent());
  parent->LockRead();
  TScopeExit unlock([parent] { parent->UnlockRead(); });
  const int index = node->Index();
  if (index >= parent->ItemCount()) return false;
  TvxShellItemInfo* item = parent->Items(index);
  if (item->FolderFlag) {
    TvxComPtr<IShellFolder> folder;
    return SUCCEEDED(parent->FolderIntf()->BindToObject(vxNativePidl(item->RelativeList()), nullptr, IID_IShellFolder,
                                                        reinterpret_cast<void**>(folder.GetAddressOf()))) &&
           SUCCEEDED(folder->CreateViewObject(Handle(), IID_IDropTarget, out));
  }
  LPCITEMIDLIST lists[1] = {vxNativePidl(item->RelativeList())};
  return SUCCEEDED(parent->FolderIntf()->GetUIObjectOf(Handle(), 1, lists, IID_IDropTarget, nullptr, out));
}

void TvxCustomInnerShellTreeView::SetDropHighlight(TTreeNode* node) {
  dropNode_ = node;
  TreeView_SelectDropTarget(Handle(), node ? node->ItemId() : nullptr);
}

void TvxCustomInnerShellTreeView::RemoveDropHighlight() {
  if (HandleAllocated()) SetDropHighlight(nullptr);
}

bool TvxCustomInnerShellTreeView::FindDropTarget(TPoint screen) {
  const TPoint p = ScreenToClient(screen);
  TTreeNode* node = GetNodeAt(p.X, p.Y);
  if (!node) {
    LeaveDropTarget();
    return false;
  }
  if (node == dropNode_ && target_) return false;
  LeaveDropTarget();
  TvxComPtr<IDropTarget> target;
  if (!NodeDropTarget(node, target)) return false;
  target_ = target;
  SetDropHighlight(node);
  return true;
}

void TvxCustomInnerShellTreeView::DropDone() {
  if (dropNode_) PostMessageA(Handle(), VXSM_REFRESHFOLDER, WPARAM(dropNode_), 0);
}

void TvxCustomInnerShellTreeView::WMContextMenu(TMessage& m) {
  TPoint at = m.Point();
  TTreeNode* node = m.LParam == -1 ? Selected() : GetNodeAt(ScreenToClient(at).X, ScreenToClient(at).Y);
  // No shell menu: the control's own handling (OnContextPopup, PopupMenu).
  if (!node || !options_->ContextMenus()) return TCustomTreeView::Dispatch(m);
  m.Result = 0;
  if (!node->Parent()) return;
  if (m.LParam == -1) {
    const TRect r = node->DisplayRect(true);
    at = ClientToScreen(TPoint(r.Left, r.Bottom));
  }
  WithParentHeld(node, [&](TvxShellTreeItemProducer* parent) {
    UpdateChangeNotification(node);
    menuActive_ = true;
    TScopeExit done([this] { menuActive_ = false; });
    const int index = node->Index();
    if (index >= parent->ItemCount()) return;
    PItemIDList item = vxPidlCopy(parent->Items(index)->RelativeList());
    TScopeExit freeItem([item] { vxPidlFree(item); });
    // The folder is kept for the menu: its producer may go meanwhile.
    const TvxComPtr<IShellFolder> folder(parent->FolderIntf());
    vxShellShowContextMenu(Handle(), folder.Get(), {item}, at);
  });
}

bool TvxCustomInnerShellTreeView::WithParentHeld(TTreeNode* node,
                                                 const std::function<void(TvxShellTreeItemProducer*)>& run) {
  TvxShellTreeItemProducer* held = ProducerOf(node->Parent());
  held->LockRead();
  held->OnDestroy = [&held](TvxShellTreeItemProducer* gone) {
    gone->UnlockRead();
    held = nullptr;
  };
  TScopeExit release([&held] {
    if (!held) return;
    held->OnDestroy = nullptr;
    held->UnlockRead();
  });
  run(held);
  return held != nullptr;
}

void TvxCustomInnerShellTreeView::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using V = TvxCustomInnerShellTreeView;
  static constexpr TMessageEntry<TvxCustomInnerShellTreeView> table[] = {
      {VXSM_ITEMSFETCHED, B::Instead, &V::WMItemsFetched}, {VXSM_ITEMUPDATED, B::Instead, &V::WMItemUpdated},
      {VXSM_ITEMREMOVED, B::Instead, &V::WMItemRemoved},   {VXSM_ITEMADDED, B::Instead, &V::WMItemAdded},
      {VXSM_OPTIONSCHANGED, B::Instead, &V::WMOptionsChanged}, {VXSM_REFRESHFOLDER, B::Instead, &V::WMRefreshFolder},
      {VXSM_NAVIGATE, B::Instead, &V::WMNavigate},         {VXSM_ROOTCHANGED, B::Instead, &V::WMRootChanged},
      {VXSM_FULLREFRESH, B::Instead, &V::WMFullRefresh},   {VXSM_RESELECT, B::Instead, &V::WMReselect},
      {VXSM_SHELLCHANGE, B::Instead, &V::WMShellChange},   {WM_CONTEXTMENU, B::Instead, &V::WMContextMenu},
      {CN_NOTIFY, B::Before, &V::CNNotify},
  };
  DispatchMessageTable<TCustomTreeView>(this, table, m);
}

void TvxCustomInnerShellTreeView::CNNotify(TMessage& m) {
  using V = TvxCustomInnerShellTreeView;
  static constexpr TNotifyEntry<V, TMessage> table[] = {{NM_CUSTOMDRAW, false, &V::NotifyCustomDrawName}};
  RunNotifyTable(this, table, m.Notify().code, m);
}

void TvxCustomInnerShellTreeView::NotifyCustomDrawName(TMessage& m, bool) {
  const NMCUSTOMDRAW& cd = m.NotifyAs<NMCUSTOMDRAW>();
  // Each row's turn is a notification of its own to the container: asked
  // for only while a row shown needs another face, the others drawing as
  // they would at their turn.
  if (cd.dwDrawStage == CDDS_PREPAINT && !ShowsNameOutsideFace(cd.hdc)) return;
  if (!TvxShellNameFont::ItemsTurn(m)) return;
  const WideString name = NativeName(reinterpret_cast<HTREEITEM>(cd.dwItemSpec));
  if (!name.empty()) nameFont_.DrawName(m, name);
}

// Asked of the native tree directly: a message sent would go the whole way
// of the view's window procedure, its container's routing first, for each
// row drawn.
WideString TvxCustomInnerShellTreeView::NativeName(HTREEITEM item) {
  wchar_t text[MAX_PATH] = {};
  TVITEMW it{};
  it.mask = TVIF_TEXT | TVIF_HANDLE;
  it.hItem = item;
  it.pszText = text;
  it.cchTextMax = MAX_PATH;
  if (!DefaultWindowProc(TMessage{TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it), 0})) return WideString();
  return WideString(reinterpret_cast<const char16_t*>(text));
}

bool TvxCustomInnerShellTreeView::ShowsNameOutsideFace(HDC dc) {
  // The rows are drawn in the tree's face (a node's own is never bold; a
  // hot one is underlined, which takes no letter away).
  const auto face = HGDIOBJ(DefaultWindowProc(TMessage{WM_GETFONT, 0, 0, 0}));
  const HGDIOBJ own = face ? SelectObject(dc, face) : nullptr;
  TScopeExit restore([&] {
    if (own) SelectObject(dc, own);
  });
  RECT client{};
  GetClientRect(Handle(), &client);
  const auto next = [this](UINT which, HTREEITEM from) {
    return reinterpret_cast<HTREEITEM>(DefaultWindowProc(TMessage{TVM_GETNEXTITEM, which, LPARAM(from), 0}));
  };
  for (HTREEITEM item = next(TVGN_FIRSTVISIBLE, nullptr); item; item = next(TVGN_NEXTVISIBLE, item)) {
    // The message takes the item in the rectangle's place.
    RECT row{};
    std::memcpy(&row, &item, sizeof item);
    if (!DefaultWindowProc(TMessage{TVM_GETITEMRECT, FALSE, LPARAM(&row), 0}) || row.top >= client.bottom) break;
    if (nameFont_.For(dc, NativeName(item))) return true;
  }
  return false;
}
