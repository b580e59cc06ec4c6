// The shell tree view and the shell list view controls: library containers
// that draw border, background, scroll bars and size grip in the
// look-and-feel of the control library around one inner shell view, which
// does the shell work. The container mirrors the inner view's native
// scroll bars in its own and scrolls the view when they are used; the
// container link (TvxInnerControlLink) brings it the inner view's keys,
// mouse and focus. Both keep their folder across a re-creation of the
// window. The list view paints its column header through the painter.
//
// A tree linked to a list view (ShellListView) shows the list the folder
// selected in the tree, and the list's navigation selects the folder in the
// tree; both hand a linked combo box the same folder.
#pragma once

#include <memory>

#include "editors/vxEdit.h"
#include "platform/ui/Actions.h"
#include "shell/vxShellHeader.h"
#include "shell/vxShellListView.h"
#include "shell/vxShellTreeView.h"

class TvxCustomShellTreeView;
class TvxCustomShellListView;

// Makes the data binding of a shell control, with the control as owner.
using TvxDataBindingClass = std::function<std::unique_ptr<TvxDataBinding>(TComponent* owner)>;

// --- The tree ---------------------------------------------------------------------------

class TvxInnerShellTreeView : public TvxCustomInnerShellTreeView,
                              public IvxContainerInnerControl,
                              public IActionTarget {
 public:
  explicit TvxInnerShellTreeView(TComponent* owner);
  ~TvxInnerShellTreeView() override;
  const char* ClassName() const override { return "TvxInnerShellTreeView"; }

  TvxCustomShellTreeView* Container() const { return container_; }
  void SetContainer(TvxCustomShellTreeView* container) { container_ = container; }
  // The platform's indent while the window exists, else the one kept for
  // the next window.
  int IndentValue();
  void SetIndentValue(int value);
  // A copy of the folder shown (the caller frees it): the selected node's,
  // or the kept one while there is no window; nullptr for none.
  PItemIDList CurrentFolder();
  // The container's bar was used: the tree scrolls by the window's own
  // scrolling.
  void ScrollWithBar(TScrollBarKind kind, TScrollCode code, int& position, HWND bar);

  TWinControl* GetControl() override { return this; }
  TWinControl* GetControlContainer() override;

  // An action with no handler of its own, offered with the focus in the
  // view, goes to the container's data binding.
  bool ExecuteAction(TBasicAction* action) override;
  bool UpdateTargetAction(TBasicAction* action) override;

  // A drag over the tree, and a drop on it, are the container's.
  void DragOver(TObject* source, int x, int y, TDragState state, bool& accept) override;
  void DragDrop(TObject* source, int x, int y) override;

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;

 private:
  TvxCustomShellTreeView* container_ = nullptr;
  PItemIDList storedFolder_ = nullptr;
  int storedIndent_ = -1;
};

class TvxCustomShellTreeView : public TvxCustomEditContainer {
 public:
  explicit TvxCustomShellTreeView(TComponent* owner);
  ~TvxCustomShellTreeView() override;
  const char* ClassName() const override { return "TvxCustomShellTreeView"; }

  TvxInnerShellTreeView* InnerTreeView() const { return inner_.get(); }
  // Made on first use, so that a descendant's GetDataBindingClass chooses it.
  TvxDataBinding* DataBinding() const;

  // The absolute list of a node (a copy; the caller frees it).
  PItemIDList GetNodePidl(TTreeNode* node);
  // The folder shown (a copy), or nullptr while the control goes.
  PItemIDList GetCurrentPidl();

  // --- Published ---
  bool AutoExpand() const { return inner_->AutoExpand(); }
  void SetAutoExpand(bool value) { inner_->SetAutoExpand(value); }
  int ChangeDelay() const { return inner_->ChangeDelay(); }
  void SetChangeDelay(int value) { inner_->SetChangeDelay(value); }
  TvxDragDropSettings* DragDropSettings() const { return inner_->DragDropSettings(); }
  void SetDragDropSettings(const TvxDragDropSettings* value) { inner_->DragDropSettings()->Assign(value); }
  bool HideSelection() const { return inner_->HideSelection(); }
  void SetHideSelection(bool value) { inner_->SetHideSelection(value); }
  int Indent() const { return inner_->IndentValue(); }
  void SetIndent(int value);
  TvxShellTreeViewOptions* Options() const { return inner_->Options(); }
  void SetOptions(const TvxShellTreeViewOptions* value) { inner_->Options()->Assign(value); }
  bool RightClickSelect() const { return inner_->RightClickSelect(); }
  void SetRightClickSelect(bool value) { inner_->SetRightClickSelect(value); }
  TvxShellTreeRoot* Root() const { return inner_->Root(); }
  void SetRoot(const TvxCustomShellRoot* value) { inner_->Root()->Assign(value); }
  TvxCustomShellListView* ShellListView() const;
  void SetShellListView(TvxCustomShellListView* value);
  bool ShowButtons() const { return inner_->ShowButtons(); }
  void SetShowButtons(bool value) { inner_->SetShowButtons(value); }
  bool ShowInfoTips() const { return inner_->ShowInfoTips(); }
  void SetShowInfoTips(bool value) { inner_->ApplyShowInfoTips(value); }
  bool ShowLines() const { return inner_->ShowLines(); }
  void SetShowLines(bool value) { inner_->SetShowLines(value); }
  bool ShowRoot() const { return inner_->ShowRoot(); }
  void SetShowRoot(bool value) { inner_->SetShowRoot(value); }
  TCustomImageList* StateImages() const { return inner_->StateImages(); }
  void SetStateImages(TCustomImageList* value) { inner_->SetStateImages(value); }
  bool TreeHotTrack() const { return inner_->HotTrack(); }
  void SetTreeHotTrack(bool value) { inner_->SetHotTrack(value); }

  TvxShellAddFolderEvent OnAddFolder;
  TTVChangedEvent OnChange;
  TTVChangingEvent OnChanging;
  TTVExpandedEvent OnCollapsed;
  TTVCollapsingEvent OnCollapsing;
  TTVEditedEvent OnEdited;
  TTVEditingEvent OnEditing;
  TTVExpandedEvent OnExpanded;
  TTVExpandingEvent OnExpanding;
  TvxShellChangeEvent OnShellChange;

  virtual void HandleRootSwitched();
  // The binding of no data, which takes no actions.
  virtual TvxDataBindingClass GetDataBindingClass() const;

  bool HasBuiltInScrollBars() override { return true; }
  void ScrollContentBy(TScrollBarKind kind, TScrollCode scrollCode, int& scrollPos) override;
  void FilterInnerControlMessage(TvxInnerMessage& message) override;

 protected:
  void Loaded() override;
  void DoExit() override;

 private:
  // No owner: a form stream holds the control, not its inner view.
  std::unique_ptr<TvxInnerShellTreeView> inner_;
  mutable std::unique_ptr<TvxDataBinding> dataBinding_;
  bool exiting_ = false;
};

class TvxShellTreeView : public TvxCustomShellTreeView {
 public:
  using TvxCustomShellTreeView::TvxCustomShellTreeView;
  const char* ClassName() const override { return "TvxShellTreeView"; }
};

// --- The list ---------------------------------------------------------------------------

class TvxInnerShellListView : public TvxCustomInnerShellListView,
                              public IvxContainerInnerControl,
                              public IActionTarget {
 public:
  explicit TvxInnerShellListView(TComponent* owner);
  ~TvxInnerShellListView() override;
  const char* ClassName() const override { return "TvxInnerShellListView"; }

  TvxCustomShellListView* Container() const { return container_; }
  void SetContainer(TvxCustomShellListView* container) { container_ = container; }
  // A copy of the folder shown (the caller frees it).
  PItemIDList CurrentFolder();
  // Follows a folder; before the window exists it is kept for it.
  void BrowseTo(PCItemIDList list);
  void ScrollWithBar(TScrollBarKind kind, TScrollCode code, int& position, HWND bar);

  // The header window (nullptr until the list made it) and its painting.
  HWND Header() const { return header_; }
  int PressedHeaderItem() const { return pressedHeaderItem_; }
  // Paints every header item on the header canvas.
  virtual void PaintHeader();
  virtual void InvalidateHeader();
  // A change of an existing item, told to the container's OnChange.
  virtual void HandleItemChange(TObject* sender, TListItem* item, TItemChange change);
  // Fills what the header item at a display position shows.
  void QueryHeaderItem(int position, THeaderItemInfo& info);

  void Navigate(PCItemIDList list) override;
  bool CompareFolders(TvxShellFolder* a, TvxShellFolder* b, int& result) override;

  TWinControl* GetControl() override { return this; }
  TWinControl* GetControlContainer() override;

  // An action with no handler of its own, offered with the focus in the
  // view, goes to the container's data binding.
  bool ExecuteAction(TBasicAction* action) override;
  bool UpdateTargetAction(TBasicAction* action) override;

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  void ChildWindowCreated(HWND child) override;
  void Change(TListItem* item, TItemChange change) override;
  void DoSelectItem(TListItem* item, bool selected) override;

 private:
  void HookHeader(HWND header);
  void UnhookHeader();
  void HeaderWndProc(TMessage& m);
  void HeaderEraseBackground(TMessage& m);
  void HeaderPressed(TMessage& m);
  void HeaderCaptureChanged(TMessage& m);
  void HeaderItemInfo(TMessage& m);
  void PaintHeaderMessage(TMessage& m);
  int HeaderItemAt(TPoint screen);

  TvxCustomShellListView* container_ = nullptr;
  PItemIDList storedFolder_ = nullptr;
  HWND header_ = nullptr;
  TvxWindowProcLinkedObject* headerHook_ = nullptr;
  int pressedHeaderItem_ = -1;
  // Over the list's own canvas, which takes the header's device context
  // while the header paints.
  std::unique_ptr<TvxCanvas> headerCanvas_;
};

using TvxShellListAddFolderEvent = std::function<void(TObject* sender, TvxShellFolder* folder, bool& canAdd)>;
using TvxShellListFolderEnteringEvent = std::function<void(TObject* sender, PCItemIDList list)>;
using TvxShellListChangeEvent = std::function<void(TObject* sender, TListItem* item, TItemChange change)>;
using TvxShellListSelectItemEvent = std::function<void(TObject* sender, TListItem* item, bool selected)>;

class TvxCustomShellListView : public TvxCustomEditContainer {
 public:
  explicit TvxCustomShellListView(TComponent* owner);
  ~TvxCustomShellListView() override;
  const char* ClassName() const override { return "TvxCustomShellListView"; }

  TvxInnerShellListView* InnerListView() const { return inner_.get(); }
  // Made on first use, so that a descendant's GetDataBindingClass chooses it.
  TvxDataBinding* DataBinding() const;
  TIconOptions* IconOptions() const { return inner_->IconOptions(); }
  bool ShowColumnHeaders() const { return inner_->ShowColumnHeaders(); }
  void SetShowColumnHeaders(bool value) { inner_->SetShowColumnHeaders(value); }

  // Shows a folder without echoing it to the linked controls; the folder
  // shown already changes nothing.
  void BrowseTo(PCItemIDList list) { inner_->BrowseTo(list); }
  // The folder shown (a copy), or nullptr while the control goes.
  PItemIDList GetCurrentPidl();

  TvxShellListAddFolderEvent OnAddFolder;
  TvxShellListFolderEnteringEvent OnFolderEntering;
  TvxShellListChangeEvent OnChange;
  TNotifyEvent OnRootSwitched;
  TvxShellCompareFoldersEvent OnCompareFolders;
  TvxShellItemLaunchingEvent OnItemLaunching;
  TvxShellListSelectItemEvent OnSelectItem;
  TvxShellChangeEvent OnShellChange;

  virtual void HandleRootSwitched();
  // The binding of no data, which takes no actions.
  virtual TvxDataBindingClass GetDataBindingClass() const;

  bool HasBuiltInScrollBars() override { return true; }
  void ScrollContentBy(TScrollBarKind kind, TScrollCode scrollCode, int& scrollPos) override;
  void FilterInnerControlMessage(TvxInnerMessage& message) override;
  void HandleLookAndFeelChange(TvxLookAndFeel* sender, TvxLookAndFeelValues changedValues) override;

 protected:
  void Loaded() override;
  void DoExit() override;

 private:
  // No owner: a form stream holds the control, not its inner view.
  std::unique_ptr<TvxInnerShellListView> inner_;
  mutable std::unique_ptr<TvxDataBinding> dataBinding_;
  bool exiting_ = false;
};

// --- Published properties ---------------------------------------------------------------

TClass TvxShellOptionsClass();
TClass TvxShellTreeViewOptionsClass();
TClass TvxDragDropSettingsClass();
TClass TvxShellTreeRootClass();
TClass TvxShellTreeViewClass();
// Registers the shell tree view and the classes of its sub-objects.
void vxRegisterShellClasses();
