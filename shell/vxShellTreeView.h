// The folder tree: the native tree view over the shell namespace below a
// root. Each node holds a producer of its children, loaded on the UI
// thread the first time the node opens (or is selected); the view's
// gatherer completes items in the background. The shell's change
// notification for the selected folder (and all below it) rebuilds the
// tree, keeping the opened folders, the top row and the selection (or its
// nearest surviving ancestor).
#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "platform/ui/TreeView.h"
#include "shell/vxShellCommon.h"
#include "shell/vxShellListView.h"

class TvxCustomInnerShellTreeView;

// A node's children.
class TvxShellTreeItemProducer : public TvxCustomItemProducer {
 public:
  explicit TvxShellTreeItemProducer(TvxCustomInnerShellTreeView* view);
  ~TvxShellTreeItemProducer() override;
  const char* ClassName() const override { return "TvxShellTreeItemProducer"; }

  bool UsesBackgroundInfo() override;
  bool CanAddFolder(TvxShellFolder* item) override;
  uint32_t EnumFlags() override;
  TvxShellItemsInfoGatherer* InfoGatherer() override;
  bool ShowsInfoTips() override;
  void PrepareItem(TvxShellItemInfo* item) override;
  void PrepareLoadedItem(TvxShellItemInfo* item) override;
  LPARAM LoadTag() override { return LPARAM(Serial); }
  void ItemInfoFetched(TvxShellItemInfo* item) override;
  void NotifyItemsFetched(int count) override;
  void NotifyItemUpdated(const TvxInfoRequest& request) override;
  void NotifyItemRemoved(int index) override;
  void NotifyItemAdded(int index) override;

  // Enumerates the folder again and merges: entries still there keep their
  // place (and their nodes), the gone ones and their nodes go, new ones
  // come last. False when there is no folder or it cannot be enumerated.
  bool RefreshItems();

  // The node whose children this holds; set when they are loaded.
  TTreeNode* Node = nullptr;
  // The node was asked to open while its children were loading: it opens
  // once they are in.
  bool OpenWhenLoaded = false;
  // A big folder's items are in but not all have their nodes yet: they
  // are made a slice at a time, and the node opens, or a path walks into
  // it, once they all are.
  bool NodesOwed = false;
  // Names this producer in posted messages: unlike its address, never
  // given to another producer of the process.
  const uint64_t Serial;
  // Fired first by the destructor, once: whoever holds this producer's
  // read lock across a modal loop lets it go there.
  std::function<void(TvxShellTreeItemProducer*)> OnDestroy;

 private:
  void SendToView(UINT message, WPARAM wParam);
  TvxCustomInnerShellTreeView* view_;
};

class TvxShellTreeRoot : public TvxCustomShellRoot {
 public:
  explicit TvxShellTreeRoot(TvxCustomInnerShellTreeView* view);
  const char* ClassName() const override { return "TvxShellTreeRoot"; }
  void RootUpdated() override;

 private:
  TvxCustomInnerShellTreeView* view_;
};

class TvxCustomInnerShellTreeView : public TCustomTreeView, public TvxShellDropSite {
 public:
  explicit TvxCustomInnerShellTreeView(TComponent* owner);
  ~TvxCustomInnerShellTreeView() override;
  const char* ClassName() const override { return "TvxCustomInnerShellTreeView"; }

  TvxShellTreeRoot* Root() { return root_.get(); }
  TvxShellOptions* Options() { return options_.get(); }
  TvxShellItemsInfoGatherer* Gatherer() { return gatherer_.get(); }
  TvxDragDropSettings* DragDropSettings() { return &dragDropSettings_; }

  // The list view that follows the selection (nullptr for none); linking
  // shows it the selected folder at once.
  TvxCustomInnerShellListView* LinkedListView() const { return linkedListView_; }
  void SetLinkedListView(TvxCustomInnerShellListView* view);
  // The combo box that follows the selection (set by the combo box).
  TWinControl* LinkedComboBox() const { return linkedComboBox_; }
  void SetLinkedComboBox(TWinControl* comboBox) {
    linkedComboBox_ = comboBox;
    if (comboBox && !Items()->GetFirstNode()) linkSyncOwed_ = true;
  }
  // The linked list and combo box show the selected folder.
  void SyncLinkedControls() {
    SyncLinkedList();
    SyncLinkedComboBox();
  }
  // The node highlighted as drop target; nullptr for none.
  TTreeNode* DropNode() const { return dropNode_; }
  // Shell changes were heard and the rebuild waits for the coalescing timer.
  bool RefreshPending() const { return changeCoalescer_.Pending(); }
  // Reports of the gatherer, or steps of a node opened or a path walked,
  // wait for the update timer's next tick.
  bool UpdatesPending() const { return !updates_.empty() || !steps_.empty(); }

  // Without a node: the tree is built again from the root. With a node:
  // its children are loaded when it has none (with refresh, only its
  // button is asked again). Then the selected folder is watched.
  void FillNode(TTreeNode* node, bool refresh);
  // The node that shows an absolute list; nullptr when none does (yet).
  TTreeNode* FindNodeByPidl(PCItemIDList list);
  // The system icon of a node's item once the gatherer has completed it,
  // for an item without an overlay (neither a link nor shared): the one
  // the shell gives for its list. -1 while the node shows a stand-in, for
  // an item with an overlay and for the top node.
  int CompletedPlainIcon(TTreeNode* node);
  // The absolute list a node stands for (borrowed); nullptr when gone.
  PCItemIDList NodePidl(TTreeNode* node);
  TvxShellTreeItemProducer* ProducerOf(TTreeNode* node) const;
  // The live producer of a serial number; nullptr once it is gone.
  TvxShellTreeItemProducer* LiveProducer(uint64_t serial);
  // Rebuilds the tree, keeping opened folders, the top row and the
  // selection (or its nearest ancestor still there).
  void RefreshTree();
  // The refresh key: a full refresh as a change of event 0.
  void RefreshFromRoot();
  void HandleShellChange(LONG event, PCItemIDList list1, PCItemIDList list2);

  // A node of a folder of more entries than this loads them off the UI
  // thread (with their names, which the nodes show at once).
  static constexpr int SyncLoadLimit = 64;

  bool ShowInfoTips() const { return showInfoTips_; }
  void ApplyShowInfoTips(bool value);
  bool SelectingPath() const { return selectingPath_; }

  TvxShellAddFolderEvent OnAddFolder;
  TvxShellChangeEvent OnShellChange;
  TvxShellRootSwitchedEvent OnRootSwitched;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Loaded() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  bool CanExpand(TTreeNode* node) override;
  void Change(TTreeNode* node) override;
  bool CanEdit(TTreeNode* node) override;
  void Edit(TTreeNode* node, String& s) override;
  void Delete(TTreeNode* node) override;
  String GetInfoTip(TTreeNode* node) override;
  void BeginNodeDrag(TTreeNode* node, TMouseButton button) override;
  void Notification(TComponent* component, TOperation operation) override;

  // TvxShellDropSite.
  bool FindDropTarget(TPoint screen) override;
  void RemoveDropHighlight() override;
  const TvxDragDropSettings* DropSettings() override { return &dragDropSettings_; }
  void DropDone() override;

 private:
  friend class TvxShellTreeItemProducer;
  friend class TvxShellTreeRoot;
  void RootWasUpdated();
  bool LoadChildren(TTreeNode* node);
  // An item's text, images, button, cut state and overlay, as its node
  // shows them.
  static TTreeNodeLook LookOf(TvxShellItemInfo* item);
  void ShowItem(TTreeNode* node, TvxShellItemInfo* item) { node->SetLook(LookOf(item)); }
  // The top node's name and icons: those of the root's folder.
  static void ShowRootLook(TTreeNode* node, PCItemIDList list);
  // Selects the folder of list, level by level; a path walked on once a
  // big folder's folders are in (walkOnAtTick) leaves the fill of the
  // folder it ends on to a step.
  void SelectPath(PCItemIDList list, bool walkOnAtTick = false);
  void UpdateChangeNotification(TTreeNode* node);
  void UpdateStyle();
  void RootChanged(TObject* sender);
  // The shell's drop target of a node; false when it has none.
  bool NodeDropTarget(TTreeNode* node, TvxComPtr<IDropTarget>& target);
  void SetDropHighlight(TTreeNode* node);
  // Runs a modal loop (a context menu, a drag) with the read lock of a
  // node's parent producer held; run gets that producer. A rebuild during
  // the loop may free the producer: its lock goes with it, and the answer
  // is false (else true).
  bool WithParentHeld(TTreeNode* node, const std::function<void(TvxShellTreeItemProducer*)>& run);
  void WMContextMenu(TMessage& m);
  void WMItemsFetched(TMessage& m);
  // Makes nodes below node, in order, for its producer's items that have
  // none, until sliceMs have passed.
  void MakeNodes(TTreeNode* node, DWORD sliceMs);
  // Makes nodes for a slice of time; the rest at the next step, before
  // any other.
  void AddOwedNodes(uint64_t serial);
  void WMFolderLoaded(TMessage& m);
  void WMKey(TMessage& m);
  void WMHeldKeys(TMessage& m);
  // Has the held keys handled next, before any input that comes after
  // them, once no walk waits.
  void ReleaseHeldKeys();
  // The steps that follow a big folder's load: its node opened, then a
  // path that waited for it walked on, its end's folder filled, and the
  // linked list and combo box told.
  void OpenLoadedNode(uint64_t serial);
  void WalkOn();
  void FillSelected();
  void SyncLinkedList();
  void SyncLinkedComboBox();
  // The folder the linked controls show (owned); nullptr while the tree
  // has no node, which they then wait for.
  PItemIDList LinkedFolder();
  // Whether node's item is a folder, as its folder's producer found when
  // it loaded it; false for the top node, which no producer holds.
  bool ItemIsFolder(TTreeNode* node);
  void WMItemUpdated(TMessage& m);
  // Runs step at a tick of the update timer, after the steps queued before.
  void RunAtTick(std::function<void()> step);
  void ArmUpdateTimer();
  // A tick: the first step that waits, else the gatherer's reports that
  // wait, for a slice of time.
  void UpdateTick();
  void ShowUpdates();
  void WMItemRemoved(TMessage& m);
  void WMItemAdded(TMessage& m);
  void WMOptionsChanged(TMessage& m);
  void WMRefreshFolder(TMessage& m);
  void WMNavigate(TMessage& m);
  void WMRootChanged(TMessage& m);
  void WMFullRefresh(TMessage& m);
  void WMReselect(TMessage& m);
  void WMShellChange(TMessage& m);
  // The watched folder's node merged with what the folder holds now.
  void MergeWatchedFolder();
  void WMTimer(TMessage& m);
  void WMSetFont(TMessage& m) { m.WParam = WPARAM(namesFont_.For(m.Font())); }

  // Declared first: the producers cancel their requests with it as they go.
  std::unique_ptr<TvxShellItemsInfoGatherer> gatherer_;
  TThreadList producers_;
  std::unique_ptr<TvxShellTreeRoot> root_;
  std::unique_ptr<TvxShellOptions> options_;
  TvxDragDropSettings dragDropSettings_;
  HIMAGELIST systemSmallImages_ = nullptr;
  TvxShellChangeRegistration changeRegistration_;
  TvxShellNamesFont namesFont_;
  TvxShellChangeCoalescer changeCoalescer_;
  TvxCustomInnerShellListView* linkedListView_ = nullptr;
  TWinControl* linkedComboBox_ = nullptr;
  TTreeNode* dropNode_ = nullptr;
  // A re-selection (an owned list) that came while a menu was open; it is
  // posted again once the menu has closed.
  PItemIDList pendingReselect_ = nullptr;
  // A path walked up to a folder whose folders load (an owned list): the
  // walk goes on when they are in.
  PItemIDList pendingWalk_ = nullptr;
  // Keys that came while such a walk waited: a person who typed a path
  // and goes on typing means the folder typed, so they are held and
  // handled, in order, once the walk has gone on or was given up. A key
  // that comes once the walk has waited HoldKeysMs gives it up.
  std::vector<TMessage> heldKeys_;
  bool heldKeysPosted_ = false;
  uint64_t walkWaitingSince_ = 0;  // GetTickCount64 when the walk began to wait
  static constexpr uint64_t HoldKeysMs = 2000;
  // The gatherer's reports (producer's serial, item index) not shown yet,
  // in order; the timer shows them, UpdateSliceMs of work at each tick.
  static constexpr UINT_PTR UpdateTimerId = 0x5C44;
  static constexpr DWORD UpdateSliceMs = 30;
  std::vector<std::pair<uint64_t, int>> updates_;
  // Work that would hold the window for longer than a person waits for a
  // key in one message (each step costs the native tree a layout of a node
  // of hundreds of folders): one step a tick, before the reports. The
  // timer's ticks come after input, which a chain of posted messages would
  // hold back.
  std::deque<std::function<void()>> steps_;
  bool updateTimerSet_ = false;
  // Counts the walks: the steps that end a walk are dropped once another
  // walk starts or the user chooses a folder.
  uint64_t walkSerial_ = 0;
  // A walk that goes on at a tick selects the folder it ends on, whose
  // fill is then owed to a step of its own.
  bool fillAfterWalk_ = false;
  // A big folder's items came in: their nodes are made a slice at a time.
  bool nodesInSlices_ = false;
  bool walkFillOwed_ = false;
  bool dragSourceActive_ = false;
  bool menuActive_ = false;
  bool refreshAfterMenu_ = false;
  bool showInfoTips_ = false;
  bool refreshing_ = false;
  bool selectingPath_ = false;
  // The selected folder is watched once the path is walked.
  bool watchOwed_ = false;
  bool registering_ = false;
  // Linked controls wait for the tree's first nodes to show its folder.
  bool linkSyncOwed_ = false;
};

