// The shell combo box: a popup edit whose value is a folder of the shell
// namespace. The text area shows the folder's icon and its name or path;
// the drop-down is a shell tree (TvxPopupShellTreeView) from the
// properties' root. Typed text is resolved to a folder when it is
// committed (Enter, leaving the control, closing the popup with Tab or
// Enter, a text written by code); the folder is stored as path text in
// the edit value, in one of these forms:
//   - the empty string: the root itself (StoreRelativePath);
//   - a path relative to the root's file-system folder (StoreRelativePath,
//     the folder lying below it);
//   - an absolute file-system path;
//   - a name path (vxShellListViewText.h) for a folder without a path;
//   - the typed text itself when it names no folder below the root.
// The control may be linked to a shell tree view and a shell list view:
// the three follow one folder and share one root.
#pragma once

#include <memory>
#include <vector>

#include "editors/vxPopupEdit.h"
#include "shell/vxShellControls.h"

class TvxCustomShellComboBox;
class TvxCustomShellComboBoxProperties;

enum TvxShellComboBoxShowFullPath : uint8_t { sfpNever, sfpAlways, sfpNotFocused };

// ViewOptions: which items the tree and the text resolution accept. Each
// option is its set's bit: the option's ordinal is the bit's number.
enum TvxShellComboBoxViewOption : uint8_t { scvoShowFiles = 1 << 0, scvoShowHidden = 1 << 1 };
using TvxShellComboBoxViewOptions = uint8_t;

// TreeViewOptions: the settings handed to the popup tree.
enum TvxPopupShellTreeViewOption : uint8_t {
  tvoContextMenus = 1 << 0,
  tvoHotTrack = 1 << 1,
  tvoShowButtons = 1 << 2,
  tvoShowInfoTips = 1 << 3,
  tvoShowLines = 1 << 4,
  tvoShowRoot = 1 << 5,
  tvoShowToolTip = 1 << 6,
  tvoRightClickSelect = 1 << 7,
};
using TvxPopupShellTreeViewOptions = uint8_t;
constexpr TvxPopupShellTreeViewOptions vxDefaultPopupTreeOptions =
    tvoContextMenus | tvoHotTrack | tvoShowButtons | tvoShowLines | tvoShowRoot | tvoShowToolTip;

// The overlay kinds of the icon beside the text.
enum : int { vxShellOverlayNone = -1, vxShellOverlayShare = 0, vxShellOverlayLink = 1 };

// The system small-icon index of an item and its overlay kind (a link, a
// shared item, none); -1 for an index the shell does not give.
void vxShellGetIconAndOverlay(PCItemIDList list, int& iconIndex, int& overlayKind);
// The system's small-icon list (shared, never destroyed by us) and the
// size of its icons.
HIMAGELIST vxShellSystemSmallImages();
TSize vxShellSmallIconSize();

// The root of the properties: every resolution tells the properties.
class TvxShellComboBoxRoot : public TvxCustomShellRoot {
 public:
  explicit TvxShellComboBoxRoot(TvxCustomShellComboBoxProperties* owner);
  const char* ClassName() const override { return "TvxShellComboBoxRoot"; }
  void RootUpdated() override;

  TNotifyEvent OnRootUpdated;

 private:
  TvxCustomShellComboBoxProperties* properties_;
};

class TvxCustomShellComboBoxProperties : public TvxCustomPopupEditProperties {
 public:
  explicit TvxCustomShellComboBoxProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  ~TvxCustomShellComboBoxProperties() override;
  static TvxCustomEditPropertiesClass ClassInfo();
  void Assign(const TPersistent* source) override;

  bool DropDownSizeable() const { return PopupSizeable(); }
  void SetDropDownSizeable(bool value) { SetPopupSizeable(value); }
  int DropDownWidth() const { return PopupWidth(); }
  void SetDropDownWidth(int value) { SetPopupWidth(value); }
  bool FastSearch() const { return fastSearch_; }
  void SetFastSearch(bool value) { SetAndSignal(fastSearch_, value); }
  bool IncrementalSearch() const { return incrementalSearch_; }
  void SetIncrementalSearch(bool value) { SetAndSignal(incrementalSearch_, value); }
  TvxShellComboBoxRoot* Root() const { return root_.get(); }
  void SetRoot(const TvxShellComboBoxRoot* value) { root_->Assign(value); }
  TvxShellComboBoxShowFullPath ShowFullPath() const { return showFullPath_; }
  void SetShowFullPath(TvxShellComboBoxShowFullPath value) { SetAndSignal(showFullPath_, value); }
  bool StoreRelativePath() const { return storeRelativePath_; }
  void SetStoreRelativePath(bool value) { SetAndSignal(storeRelativePath_, value); }
  TvxPopupShellTreeViewOptions TreeViewOptions() const { return treeViewOptions_; }
  void SetTreeViewOptions(TvxPopupShellTreeViewOptions value) { SetAndSignal(treeViewOptions_, value); }
  TvxShellComboBoxViewOptions ViewOptions() const { return viewOptions_; }
  void SetViewOptions(TvxShellComboBoxViewOptions value) { SetAndSignal(viewOptions_, value); }

  // The text shown for a value (with focused, the focused form of the
  // ShowFullPath rule), with its icon and overlay; the icon stays -1
  // when the value names no item or FastSearch is on.
  void GetValueDisplayInfo(const Variant& value, bool focused, String& text, int& iconIndex, int& overlayKind);
  // The text alone, without asking the shell for the icon.
  String GetValueDisplayText(const Variant& value, bool focused);
  // The absolute list of a value (the caller frees it); nullptr for Null,
  // Empty and text that names no item below the root.
  virtual PItemIDList ValueToPIDL(const Variant& value);
  virtual void RootChanged() { SignalChange(); }
  void EnsureRootResolved();
  TvxShellObjectKinds GetObjectKinds() const;
  // Whether the focused or unfocused text shows the full path.
  bool ShowsFullPath(bool focused) const {
    return showFullPath_ == sfpAlways || (showFullPath_ == sfpNotFocused && !focused);
  }

  bool IsEditValueValid(const Variant&) override { return true; }
  // A folder's text is no value of its own.
  bool IsTextBased(bool) override { return false; }
  bool AreEditValuesEqual(const Variant& a, const Variant& b) override;
  String GetDisplayTextFor(const Variant& value, bool, bool) override;
  TvxCustomEditViewDataClass GetViewDataClass() override;
  TvxCustomEditViewInfoClass GetEditViewInfoClass() override;
  TvxTextEditLookupDataClass GetLookupDataClass() override;
  TvxEditPopupWindowClass GetPopupWindowClass() override;
  // The control these properties make: the shell combo box.
  TvxCustomEditClass GetEditControlClass() override;
  bool HasLookupItems() override { return incrementalSearch_; }

  // Asked for each folder the popup tree adds.
  TvxShellAddFolderEvent OnAddFolder;
  // The root changed (the properties' own hook of the root's change).
  TNotifyEvent OnRootChange;

 protected:
  // The properties' own hook of the root's change: fires OnRootChange.
  void NotifyRootChange(TObject* sender);

 private:
  // The text of a value, and its icon where icon is given.
  void ResolveValueDisplay(const Variant& value, bool focused, String& text, int* iconIndex, int* overlayKind);
  template <typename T>
  void SetAndSignal(T& field, T value) {
    if (field == value) return;
    field = value;
    SignalChange();
  }

  std::unique_ptr<TvxShellComboBoxRoot> root_;
  bool fastSearch_ = false;
  bool incrementalSearch_ = false;
  TvxShellComboBoxShowFullPath showFullPath_ = sfpNever;
  bool storeRelativePath_ = true;
  TvxPopupShellTreeViewOptions treeViewOptions_ = vxDefaultPopupTreeOptions;
  TvxShellComboBoxViewOptions viewOptions_ = 0;
};

class TvxShellComboBoxProperties : public TvxCustomShellComboBoxProperties {
 public:
  explicit TvxShellComboBoxProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo())
      : TvxCustomShellComboBoxProperties(owner, cls) {}
  static TvxCustomEditPropertiesClass ClassInfo();
};

// The text view with the folder's icon left of the text.
class TvxShellComboBoxViewInfo : public TvxCustomTextEditViewInfo {
 public:
  const char* ClassName() const override { return "TvxShellComboBoxViewInfo"; }
  void Draw(TvxCanvas* canvas) override;
  void ShiftBy(int dx, int dy) override;
  void CopyFrom(const TvxContainerViewInfo& source) override;

  TPoint ShellIconOrigin;
  int ShellIconIndex = -1;
  int ShellOverlayKind = vxShellOverlayNone;
};

class TvxShellComboBoxViewData : public TvxCustomTextEditViewData {
 public:
  using TvxCustomTextEditViewData::TvxCustomTextEditViewData;
  const char* ClassName() const override { return "TvxShellComboBoxViewData"; }

  void FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode, TShiftState shift,
                    TvxCustomEditViewInfo& viewInfo, bool keepPressed) override;
  TRect GetClientOffsets(TvxCanvas* canvas, TvxCustomEditViewInfo& viewInfo) override;
  void GetButtonsAndBorderExtents(TvxCanvas* canvas, const TvxEditSizeProperties& limits, TSize& minContentSize,
                                  TvxCustomEditViewInfo& viewInfo, TSize& extents) override;
  void ApplyValueToViewInfo(TvxCanvas* canvas, const Variant& value, TvxCustomEditViewInfo& viewInfo) override;
  String EditValueToDisplayText(const Variant& value) override;

 private:
  TvxCustomShellComboBoxProperties* ShellProperties() const;
};

// Incremental search over the popup tree's visible nodes.
class TvxShellComboBoxLookupData : public TvxCustomTextEditLookupData {
 public:
  explicit TvxShellComboBoxLookupData(TPersistent* owner) : TvxCustomTextEditLookupData(owner) {}
  const char* ClassName() const override { return "TvxShellComboBoxLookupData"; }
  int GetLookupItemCount() override;
  String GetLookupItemText(int index) override;
  void RefreshListItemCount() override {}

 private:
  TvxCustomShellComboBox* Combo() const;
};

// The tree inside the popup: its keys and clicks close the popup with the
// reason they mean (with RightClickSelect on, right clicks take a node).
class TvxPopupShellTreeView : public TvxShellTreeView {
 public:
  using TvxShellTreeView::TvxShellTreeView;
  const char* ClassName() const override { return "TvxPopupShellTreeView"; }
  // The combo box whose popup holds the tree.
  TvxCustomShellComboBox* OwnerComboBox() const;
  virtual void ClosePopup(TvxPopupCloseReason reason);

  bool InterceptInnerKeyMessage(TMessage& message) override;
  // After the container's handling, a release on a node's label or icon
  // (not the icon alone) takes the node: the left button, or the right one
  // with RightClickSelect.
  void HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void FilterInnerControlMessage(TvxInnerMessage& message) override;

 protected:
  void KeyDown(uint16_t& key, TShiftState shift) override;

 private:
  void InnerRightPressed(TvxInnerMessage& m);
  void InnerMadeVisible(TvxInnerMessage& m);
};

class TvxShellComboBoxPopupWindow : public TvxCustomEditPopupWindow {
 public:
  using TvxCustomEditPopupWindow::TvxCustomEditPopupWindow;
  const char* ClassName() const override { return "TvxShellComboBoxPopupWindow"; }
  void Dispatch(TMessage& message) override;

 private:
  // While the popup is disabled (a modal dialog of the shell's), so are
  // the program's other windows.
  void WMEnable(TMessage& m);
};

class TvxCustomShellComboBox : public TvxCustomPopupEdit {
 public:
  TvxCustomShellComboBox(TComponent* owner, TvxCustomEditClass cls = ClassInfo(), bool inplace = false);
  ~TvxCustomShellComboBox() override;
  static TvxCustomEditClass ClassInfo();
  TvxCustomShellComboBoxProperties* GetActiveProperties() {
    return static_cast<TvxCustomShellComboBoxProperties*>(ResolveActiveProperties());
  }

  // The class of the popup's tree, made outside design time with the
  // popup window as owner.
  virtual TClass GetPopupTreeClass();
  // The popup's tree, made on first need; nullptr at design time.
  TvxPopupShellTreeView* PopupTree();
  // The folder last applied (borrowed), nullptr for none.
  PCItemIDList CurrentPidl() const { return currentPidl_; }
  int ShellIconIndex() const { return iconIndex_; }
  int ShellOverlayKind() const { return overlayKind_; }
  // The focus is in the control or in its open popup.
  bool IsFocusedWithInner() override;

  TvxCustomShellListView* ShellListView() const { return shellListView_; }
  void SetShellListView(TvxCustomShellListView* value);
  TvxCustomShellTreeView* ShellTreeView() const { return shellTreeView_; }
  void SetShellTreeView(TvxCustomShellTreeView* value);

  // Makes list (or none) the current folder and shows it; text is shown
  // and stored when list is none.
  virtual void ApplyFolder(PCItemIDList list, const String& text);
  // The folder the shown text names (the caller frees it); nullptr when it
  // names none below the root.
  PItemIDList TextToPidl();
  // The node at a visible index of the popup tree (the first node and,
  // below each open node, its children), or the visible index of node:
  // index -1 and no node count the visible nodes into index.
  TTreeNode* FindVisibleNode(int& index, TTreeNode* node);
  // The first node whose caption equals text, letter case aside, the
  // selected one first; nullptr when none is visible.
  TTreeNode* FindPopupNodeByText(const String& text);
  void ClosePopup(TvxPopupCloseReason reason) override;
  // Not while the shown popup's window is disabled (a dialog of the shell
  // stands over it).
  bool CanTextEditOpenPopup() override;
  void SynchronizeEditValueFromText() override;
  void RefreshDisplayValue() override;

 protected:
  virtual void HandlePopupTreeChange(TObject* sender, TTreeNode* node);
  bool CanShowPopup() override { return true; }
  void CreatePopupWindow() override;
  void PreparePopup() override;
  void OpenPopup() override;
  void ApplyPopupWindowSettings() override;
  void PopupWindowShowing(TObject* sender) override;
  void PopupWindowShown(TObject* sender) override;
  void HandlePropertiesChange(TObject* sender) override;
  void SelectLookupItem() override;
  void HandleComponentRemoval(TComponent* component, TOperation operation) override;
  void Dispatch(TMessage& message) override;
  void FilterInnerControlMessage(TvxInnerMessage& message) override;

 private:
  friend class TvxPopupShellTreeView;
  // Shows text for list in the native edit: where it stands in for a name
  // the code page cannot hold, the native edit draws that name as written
  // and still gives text as its own.
  void ShowFolderText(const String& text, PCItemIDList list, bool full);
  // The native edit draws name, when its face lacks some of its
  // characters, in another face (TvxShellNameFont), and any other text in
  // its own.
  void ShowNameFont(const WideString& name);
  // The native edit's text as it draws it.
  WideString NativeWideText();
  // Whether the native edit draws wideShown_ still.
  bool DrawsShownName();
  void InnerTextRead(TvxInnerMessage& m);
  void InnerTextLengthRead(TvxInnerMessage& m);
  // What the native edit draws in place of narrowShown_ (empty when it
  // draws its own text).
  WideString wideShown_;
  String narrowShown_;
  TvxShellNameFont nameFont_;
  // The tree and view options of the properties, as the tree takes them.
  void ApplyPropertiesToPopupTree();
  void SetCurrentPidl(PCItemIDList list);
  void SyncLinkedViews();
  // Sends the popup tree to list; the walk's selections on the way are
  // not taken.
  void NavigatePopupTree(PCItemIDList list);
  void SyncPopupTree();
  void ExpandFirstPopupNode();
  void ShowShellIcon(PCItemIDList list);
  void UpdateShellIcon();
  // Repaints the icon's place: the small-icon size at the icon origin.
  void InvalidateShellIcon();
  bool AcceptsPidl(PCItemIDList& list);
  void HandleRootUpdated();
  void HandleRootChange();
  void HandlePopupTreeAddFolder(TObject* sender, TvxShellFolder* folder, bool& canAdd);
  void WMShellNavigate(TMessage& m);
  void WMShellRootChanged(TMessage& m);

  PItemIDList currentPidl_ = nullptr;
  // The text last shown for currentPidl_ (empty without one).
  String shownForCurrent_;
  void SetShownForCurrent(const String& text, PCItemIDList list);
  TvxPopupShellTreeView* popupTree_ = nullptr;
  TvxCustomShellListView* shellListView_ = nullptr;
  TvxCustomShellTreeView* shellTreeView_ = nullptr;
  int iconIndex_ = -1;
  int overlayKind_ = vxShellOverlayNone;
  bool linkSyncOut_ = false;
  bool linkSyncIn_ = false;
  bool popupOpening_ = false;
  bool popupShowing_ = false;
};

class TvxShellComboBox : public TvxCustomShellComboBox {
 public:
  explicit TvxShellComboBox(TComponent* owner, bool inplace = false)
      : TvxCustomShellComboBox(owner, ClassInfo(), inplace) { Constructed(); }
  static TvxCustomEditClass ClassInfo();
  TvxShellComboBoxProperties* Properties() const {
    return static_cast<TvxShellComboBoxProperties*>(TvxCustomEdit::Properties());
  }
};

// How a filter row types a folder: with a shell combo box.
class TvxFilterShellComboBoxHelper : public TvxFilterTextEditHelper {
 public:
  static TvxCustomFilterEditHelperClass ClassInfo();
  TvxCustomEditClass GetEditorClassForFilter() const override { return TvxShellComboBox::ClassInfo(); }
};

TClass TvxShellComboBoxRootClass();
TClass TvxPopupShellTreeViewClass();

// The module: the properties class in the properties registry and its
// filter helper; both go at the end.
void vxShellComboBoxInitialize();
void vxShellComboBoxFinalize();
