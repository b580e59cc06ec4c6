// The folder tree: the native tree view over the shell namespace below a
// root. Each node holds a producer of its children, loaded complete on
// the UI thread the first time the node opens (or is selected); the
// view's gatherer completes items a refresh brings. The shell's change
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
  TvxShellTreeViewOptions* Options() { return options_.get(); }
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

  // Without a node: the tree is built again from the root. With a node:
  // its children are loaded when it has none (with refresh, only its
  // button is asked again). Then the selected folder is watched.
  void FillNode(TTreeNode* node, bool refresh);
  // The node that shows an absolute list; nullptr when none does (yet).
  TTreeNode* FindNodeByPidl(PCItemIDList list);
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
  // In the automatic drag mode the native tree tells of a drag (its
  // begin-drag notification, where the shell's drag of the node begins):
  // the press stays the tree's own, which a click ends. A drag begun by
  // the press itself would outlive the click and follow the pointer with
  // no button held.
  bool BeginAutoDrag() override { return false; }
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
  void ShowItem(TTreeNode* node, TvxShellItemInfo* item);
  // A name the code page cannot hold (the node's text holds '?' for what
  // it lacks, which the program reads) is shown as written.
  void ShowWideName(TTreeNode* node, const WideString& name);
  // A node's name and icons as its children load: those the shell gives
  // its folder, the name the parent folder's (the top node, without one,
  // takes the file information's).
  void ShowFolderLook(TTreeNode* node, IShellFolder* parentFolder, PCItemIDList list);
  // Selects the folder of list, level by level (VXSM_NAVIGATE).
  void SelectPath(PCItemIDList list);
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
  void CNNotify(TMessage& m);
  // After the tree's own custom drawing: a node's name its face cannot
  // draw is drawn in another (TvxShellNameFont).
  void NotifyCustomDrawName(TMessage& m, bool wide);
  // The name of a node as the native tree holds it; empty when it holds
  // no such node.
  WideString NativeName(HTREEITEM item);
  // Whether a row the tree shows has a name that the tree's face, selected
  // into dc, lacks a letter of.
  bool ShowsNameOutsideFace(HDC dc);
  void WMItemsFetched(TMessage& m);
  void SyncLinkedList();
  void SyncLinkedComboBox();
  // The folder the linked controls show (owned); nullptr while the tree
  // has no node, which they then wait for.
  PItemIDList LinkedFolder();
  void WMItemUpdated(TMessage& m);
  void WMItemRemoved(TMessage& m);
  void WMItemAdded(TMessage& m);
  void WMOptionsChanged(TMessage& m);
  void WMRefreshFolder(TMessage& m);
  void WMNavigate(TMessage& m);
  void WMRootChanged(TMessage& m);
  void WMFullRefresh(TMessage& m);
  void WMReselect(TMessage& m);
  void WMShellChange(TMessage& m);

  // Made in this order and freed the other way round, the gatherer last:
  // the producers cancel their requests with it as they go.
  std::unique_ptr<TvxShellItemsInfoGatherer> gatherer_;
  std::unique_ptr<TvxShellTreeRoot> root_;
  TvxDragDropSettings dragDropSettings_;
  std::unique_ptr<TvxShellTreeViewOptions> options_;
  TThreadList producers_;
  HIMAGELIST systemSmallImages_ = nullptr;
  bool cancellingEdit_ = false;
  vxShellChangeRegistration changeRegistration_;
  std::vector<TvxShellChangeNotice> keptChanges_;
  TvxShellNameFont nameFont_;
  TvxCustomInnerShellListView* linkedListView_ = nullptr;
  TWinControl* linkedComboBox_ = nullptr;
  TTreeNode* dropNode_ = nullptr;
  bool dragSourceActive_ = false;
  bool menuActive_ = false;
  bool showInfoTips_ = false;
  bool refreshing_ = false;
  bool selectingPath_ = false;
  bool registering_ = false;
  // Controls linked before the tree had nodes wait for them to agree on
  // one folder.
  bool linkSyncOwed_ = false;
};

