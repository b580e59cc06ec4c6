// Folders as text and back: parsing a name inside a folder, resolving a
// path typed or stored against a root (file-system paths, name paths,
// special folders by display name), the display text of a list, and the
// table of special folders that lets a user type a special folder's name.
// The text forms themselves are in vxShellListViewText.h. UI thread only;
// every list returned belongs to the caller.
//
// Texts are ANSI. A shell name that the ANSI code page cannot hold is never
// taken for a typed one (its '?' stand-ins would match anything).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ui/ListView.h"
#include "shell/vxShellCommon.h"
#include "shell/vxShellDragDrop.h"
#include "shell/vxShellListViewText.h"

// The folder's parse of text, or the child found by name; nullptr when
// neither gives an item of the kinds.
PItemIDList vxShellParseChildName(IShellFolder* folder, const String& text, TvxShellObjectKinds kinds);
// The first child of the kinds whose in-folder name equals text, letter
// case aside; nullptr when none.
PItemIDList vxShellFindChildByName(IShellFolder* folder, const String& text, TvxShellObjectKinds kinds);
// Whether a file-system path (a drive's or a network one, of any length)
// names an existing file or folder.
bool vxShellPathExists(const String& path);
bool vxShellPathExists(const WideString& path);
// The desktop's parse of a text classified as kind (absolute, network or
// a parsing name); nullptr for a path that names nothing, on a drive the
// machine lacks among others.
PItemIDList vxShellParseAbsolutePath(const String& text, TvxShellPathKind kind, TvxShellObjectKinds kinds);
// An absolute list for text against root (resolved when it is not): a
// path, a name relative to the root, a special folder's display name or a
// name path. With belowRootOnly, items outside the root give nullptr.
PItemIDList vxShellPathToPidl(const String& text, TvxCustomShellRoot* root, TvxShellObjectKinds kinds,
                              bool belowRootOnly);
// The list of a name path (text upper-cased by the caller); nullptr when a
// component cannot be followed.
PItemIDList vxShellNamePathToPidl(const String& text, TvxCustomShellRoot* root, TvxShellObjectKinds kinds);
// The file-system path of list in ANSI: the long form, or the short one
// (a name of the same item) when only that fits the code page; empty when
// neither, or when list has no path.
String vxShellAnsiPath(PCItemIDList list);
// An item's name as the views show it: in ANSI, or, where the code page
// cannot hold it (its stand-ins, '?', are in no file name and would match
// a typed pattern), the item's short name, the last of the short path that
// names it, so that every view shows the same text and a rename can start
// from it. listOf gives the item's absolute list, asked only then.
String vxShellShownName(const WideString& name, const std::function<PCItemIDList()>& listOf);
// With full, the file-system path (its short form when the ANSI code page
// cannot hold the long one), else the in-folder names from the desktop
// down; without full, the normal display name.
String vxShellPidlToDisplayText(PCItemIDList list, bool full);
// The text a view draws in that text's place where it stands in for a
// name the code page cannot hold: the path (with full) or the name as
// written; empty where the text is the name itself.
WideString vxShellPidlToWideDisplayText(PCItemIDList list, bool full);
// nullptr becomes the root's own list (not a copy). False when the list is
// outside the root (with belowRootOnly) or, with checkExistence, gone.
bool vxShellResolveRootPidl(PCItemIDList& list, TvxCustomShellRoot* root, bool checkExistence, bool belowRootOnly);
bool vxShellItemExists(PCItemIDList list);

// One special folder, row CSIDL of the table; empty when the system has
// no such folder.
struct TvxShellSpecialFolderInfoTableItem {
  uint32_t Attributes = 0;  // its SFGAO_FOLDER and SFGAO_HIDDEN bits
  PItemIDList Pidl = nullptr;
  String DisplayName;
  String UpperPath;  // empty for a virtual folder
  String UpperDisplayName;
};
constexpr int vxShellSpecialFolderCount = 35;
const TvxShellSpecialFolderInfoTableItem& vxShellSpecialFolders(int csidl);
void vxShellLoadSpecialFolders();
void vxShellFreeSpecialFolders();

void vxShellListViewInitialize();
void vxShellListViewFinalize();

// --- Change notification ------------------------------------------------------

// A view's registration with the shell's change notification: the id the
// shell gave (0 for none) and the watched absolute list (owned).
struct vxShellChangeRegistration {
  ULONG Id = 0;
  PItemIDList Watched = nullptr;
};

// Watches list (the folder, and with recursive everything below it) for the
// changes a view follows; the shell tells window by message. Watching the
// list already watched keeps the registration.
void vxShellStartChangeNotify(PCItemIDList list, HWND window, UINT message, bool recursive,
                              vxShellChangeRegistration& registration);
void vxShellStopChangeNotify(vxShellChangeRegistration& registration);
// Reads a change message: its event and copies of its two lists (either
// may be nullptr; the caller frees them), the shell's lock released before
// it returns. False when the shell gives none.
bool vxShellReadChangeNotification(const TMessage& message, LONG& event, PItemIDList& list1, PItemIDList& list2);
// A change notice kept for later: its event and copies of its lists.
struct TvxShellChangeNotice {
  LONG Event;
  TvxHeapPidl List1;
  TvxHeapPidl List2;
};
// Hands the event and two lists of a change message (either may be nullptr;
// copies, valid during the call, taken so that the shell's lock is not held
// while the change is handled) to handle; nothing when the shell gives none.
// A notice that comes while this thread waits for a gatherer's worker to
// pause (vxShellWaitingForWorker) goes to kept, and a message with no
// notice is posted to window: the notices kept are handed to handle when
// window takes that message, here too.
void vxShellHandleChangeNotification(const TMessage& message, HWND window, std::vector<TvxShellChangeNotice>& kept,
                                     const std::function<void(LONG, PCItemIDList, PCItemIDList)>& handle);
// The zero-based overlay image of an item (a link, a share); -1 for none.
int vxShellOverlayIndex(TvxShellItemInfo* item);

// --- The inner list view ----------------------------------------------------------

class TvxCustomInnerShellListView;

// What the list view adds to the options: a double click or Enter opens a
// folder and Backspace goes up (AutoNavigate); it runs anything else
// (AutoExecute).
class TvxShellListViewOptions : public TvxShellOptions {
 public:
  explicit TvxShellListViewOptions(TWinControl* owner) : TvxShellOptions(owner) {}
  const char* ClassName() const override { return "TvxShellListViewOptions"; }
  void Assign(const TPersistent* source) override;

  bool AutoNavigate() const { return autoNavigate_; }
  void SetAutoNavigate(bool value) { autoNavigate_ = value; }
  bool AutoExecute() const { return autoExecute_; }
  void SetAutoExecute(bool value) { autoExecute_ = value; }

 private:
  bool autoNavigate_ = true;
  bool autoExecute_ = true;
};

// The items of the list's folder.
class TvxShellListViewProducer : public TvxCustomItemProducer {
 public:
  explicit TvxShellListViewProducer(TvxCustomInnerShellListView* view);
  ~TvxShellListViewProducer() override { ClearItems(); }
  const char* ClassName() const override { return "TvxShellListViewProducer"; }

  bool UsesBackgroundInfo() override { return true; }
  bool CanAddFolder(TvxShellFolder* item) override;
  bool CompareFolders(TvxShellFolder* a, TvxShellFolder* b, int& result) override;
  uint32_t EnumFlags() override;
  TvxShellItemsInfoGatherer* InfoGatherer() override;
  bool ShowsInfoTips() override;
  void BuildDetails(IShellFolder* folder, int charWidth) override;
  void NotifyItemUpdated(const TvxInfoRequest& request) override;

 private:
  TvxCustomInnerShellListView* view_;
};

class TvxShellListRoot : public TvxCustomShellRoot {
 public:
  explicit TvxShellListRoot(TvxCustomInnerShellListView* view);
  const char* ClassName() const override { return "TvxShellListRoot"; }
  void RootUpdated() override;

 private:
  TvxCustomInnerShellListView* view_;
};

// The events of both inner views.
using TvxShellAddFolderEvent = std::function<void(TObject* sender, TvxShellFolder* folder, bool& accept)>;
using TvxShellChangeEvent =
    std::function<void(TObject* sender, LONG event, PCItemIDList list1, PCItemIDList list2)>;
using TvxShellRootSwitchedEvent = std::function<void(TObject* sender, TvxCustomShellRoot* root)>;
using TvxShellCompareFoldersEvent =
    std::function<void(TObject* sender, TvxShellFolder* a, TvxShellFolder* b, int& result)>;
using TvxShellItemLaunchingEvent = std::function<void(TObject* sender, PCItemIDList list, bool& handled)>;
using TvxShellFolderEvent = std::function<void(TObject* sender, PCItemIDList list, const WideString& path)>;

// An owner-data list of one folder's items: the first rows come complete
// with the load, the gatherer completes the others in the background, and
// a row drawn before the gatherer reached it is completed as it is drawn.
// It opens folders, runs files, renames in place and reloads on the
// shell's change notification for its folder.
class TvxCustomInnerShellListView : public TCustomListView, public TvxShellDropSite {
 public:
  explicit TvxCustomInnerShellListView(TComponent* owner);
  ~TvxCustomInnerShellListView() override;
  const char* ClassName() const override { return "TvxCustomInnerShellListView"; }

  TvxShellListRoot* Root() { return root_.get(); }
  TvxShellListViewOptions* Options() { return options_.get(); }
  TvxShellListViewProducer* Producer() { return producer_.get(); }
  TvxShellItemsInfoGatherer* Gatherer() { return gatherer_.get(); }
  TvxDragDropSettings* DragDropSettings() { return &dragDropSettings_; }

  // The tree view whose selection this list follows (set by the tree), and
  // the combo box that follows this list's folder; nullptr for none.
  TWinControl* LinkedTreeView() const { return linkedTreeView_; }
  void SetLinkedTreeView(TWinControl* tree) { linkedTreeView_ = tree; }
  TWinControl* LinkedComboBox() const { return linkedComboBox_; }
  void SetLinkedComboBox(TWinControl* comboBox) { linkedComboBox_ = comboBox; }
  // Shows a folder the linked tree selected, without echoing it back; a
  // list that is not a folder, or the folder shown, changes nothing.
  void FollowTreeSelection(PCItemIDList list);
  // The linked tree and combo box show this list's folder.
  void SyncLinkedControls();
  // The highlighted drop row; -1 for none.
  int DropItemIndex() const { return dropItem_; }

  void Reload();
  void BrowseParent();
  void EnterFolder(TvxShellItemInfo* item);
  void RefreshKeepingFocus();
  virtual void ExecuteItem(TvxShellItemInfo* item);
  virtual bool CompareFolders(TvxShellFolder* a, TvxShellFolder* b, int& result);
  virtual void Navigate(PCItemIDList list);

  TvxShellAddFolderEvent OnAddFolder;
  TvxShellChangeEvent OnShellChange;
  TvxShellCompareFoldersEvent OnCompareFolders;
  TvxShellItemLaunchingEvent OnItemLaunching;
  TvxShellFolderEvent OnFolderEntering;
  TvxShellFolderEvent OnFolderEntered;
  TvxShellRootSwitchedEvent OnRootSwitched;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void DblClick() override;
  bool OwnerDataFetch(TListItem* item, TItemRequest request) override;
  int OwnerDataFind(TItemFind find, const String& findString, TPoint findPosition, void* findData, int startIndex,
                    TSearchDirection direction, bool wrap) override;
  bool CanEdit(TListItem* item) override;
  void Edit(TListItem* item, String& s) override;
  String GetInfoTip(TListItem* item) override;
  void BeginItemDrag(TListItem* item, TMouseButton button) override;

  // TvxShellDropSite.
  bool FindDropTarget(TPoint screen) override;
  void RemoveDropHighlight() override;
  const TvxDragDropSettings* DropSettings() override { return &dragDropSettings_; }

 private:
  friend class TvxShellListViewProducer;
  friend class TvxShellListRoot;
  void RebuildColumns();
  void RootChanged();
  // Copies of the selected items' relative lists, in list order (the
  // caller frees them).
  std::vector<PItemIDList> CopySelectedItems();
  void SetDropHighlight(int index);
  void WMContextMenu(TMessage& m);
  // A change into the report style shows the open folder's detail columns.
  void WMStyleChanged(TMessage& m);
  // Whether the list's columns are those of the open folder's details.
  bool ColumnsAreTheFolders();
  void CNNotify(TMessage& m);
  // After the list's own answer to a request for a row's display: the
  // main column's image gets the row's overlay, and a name the code page
  // cannot hold is shown as written.
  void NotifyDisplayInfo(TMessage& m, bool wide);
  // After the list's own custom drawing: a row's name its face cannot draw
  // is drawn in another (TvxShellNameFont), the row's other columns in its
  // own.
  void NotifyCustomDrawName(TMessage& m, bool wide);
  void HandleShellChange(LONG event, PCItemIDList list1, PCItemIDList list2);
  void ReloadForChange(LONG event, PCItemIDList list1, PCItemIDList list2);
  void RenameInPlace(TListItem* item, String& s);
  void WMItemsFetched(TMessage& m);
  void RowCompleted(int index);
  void SetRowsWindow(HWND window);
  void WMItemUpdated(TMessage& m);
  void WMOptionsChanged(TMessage& m);
  void WMRefreshFolder(TMessage& m);
  void WMNavigate(TMessage& m);
  void WMRootChanged(TMessage& m);
  void WMShellChange(TMessage& m);

  std::unique_ptr<TvxShellItemsInfoGatherer> gatherer_;
  std::unique_ptr<TvxShellListViewProducer> producer_;
  std::unique_ptr<TvxShellListViewOptions> options_;
  std::unique_ptr<TvxShellListRoot> root_;
  TvxDragDropSettings dragDropSettings_;
  HIMAGELIST systemLargeImages_ = nullptr;
  HIMAGELIST systemSmallImages_ = nullptr;
  vxShellChangeRegistration changeRegistration_;
  std::vector<TvxShellChangeNotice> keptChanges_;
  TvxShellNameFont nameFont_;
  // The row being drawn in the report style whose name takes another face:
  // that face, and the row's own; nullptr for a row drawn in its own.
  HFONT rowNameFont_ = nullptr;
  HFONT rowFont_ = nullptr;
  TWinControl* linkedTreeView_ = nullptr;
  TWinControl* linkedComboBox_ = nullptr;
  int dropItem_ = -1;
  // The window the gatherer reports completed rows to (VXSM_ITEMUPDATED),
  // the one the view has; set and read under rowsLock_.
  std::mutex rowsLock_;
  HWND rowsWindow_ = nullptr;
  bool shellChangeGuard_ = false;
  // A rename in place under way, and the changes heard meanwhile.
  struct THeardChange {
    LONG Event;
    TvxHeapPidl List1;
    TvxHeapPidl List2;
  };
  bool renaming_ = false;
  bool cancellingEdit_ = false;
  std::vector<THeardChange> heardWhileRenaming_;
};
