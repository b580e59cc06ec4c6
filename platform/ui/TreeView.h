// The tree view over the common controls' tree.
//
// The nodes are objects of the program (TTreeNode, owned by the view's
// TTreeNodes): text, data, images and children live in them, and the
// window shows them. So the nodes outlive the window: when the window is
// made again (a style change), the nodes go back into it expanded,
// selected and scrolled as they were. A node may say that it has children
// before it has any; the tree then shows its button, and CanExpand (the
// view's virtual, then OnExpanding) fills it when the user opens it.
//
// The tree's notifications reach the view reflected as CN_NOTIFY and end
// in the named virtuals below (CanExpand, Change, Edit, CustomDrawItem...),
// which descendants override.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/ImageLists.h"
#include "platform/ui/ViewSupport.h"

class TTreeNodes;
class TCustomTreeView;

// What a node shows, for TTreeNode::SetLook.
struct TTreeNodeLook {
  String Text;
  int ImageIndex = -1;
  int SelectedIndex = -1;
  bool HasChildren = false;
  bool Cut = false;
  int OverlayIndex = -1;
};

class TTreeNode {
 public:
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;
  ~TTreeNode();

  TTreeNodes* Owner() const { return owner_; }
  TCustomTreeView* TreeView() const;
  // nullptr for a top-level node.
  TTreeNode* Parent() const;
  HTREEITEM ItemId() const { return item_; }

  const String& Text() const { return text_; }
  void SetText(const String& text);
  void* Data() const { return data_; }
  void SetData(void* data) { data_ = data; }
  // Indexes into the view's Images; -1 for none.
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index);
  int SelectedIndex() const { return selectedIndex_; }
  void SetSelectedIndex(int index);
  // Index into the view's StateImages (0: none).
  int StateIndex() const { return stateIndex_; }
  void SetStateIndex(int index);
  // The overlay image (0 for the image list's first overlay) drawn over
  // the node's image; -1 for none.
  int OverlayIndex() const { return overlayIndex_; }
  void SetOverlayIndex(int index);
  // Drawn dimmed, as an item cut to the clipboard.
  bool Cut() const { return cut_; }
  void SetCut(bool value);

  // Whether the node shows a button, children or not; adding a child sets
  // it, and only the program clears it.
  bool HasChildren() const { return hasChildren_; }
  void SetHasChildren(bool value);
  // Sets the text, images and flags of look at once: what changed goes to
  // the window in one message (each one may cost the tree a new layout of
  // its rows), nothing when nothing changed.
  void SetLook(const TTreeNodeLook& look);
  int Count() const { return int(children_.size()); }
  TTreeNode* Item(int index) const { return children_.at(size_t(index)).get(); }
  TTreeNode* GetFirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
  TTreeNode* GetLastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  // The next node in depth-first order (children before siblings).
  TTreeNode* GetNext() const;
  // The position among its siblings.
  int Index() const;
  // The position among all nodes in depth-first order.
  int AbsoluteIndex() const;
  // 0 for a top-level node.
  int Level() const;

  bool Expanded() const;
  // Opening a node asks CanExpand; without the window, only the flag
  // changes, and the window shows it when it is made.
  void SetExpanded(bool value);
  void Expand(bool recursive);
  void Collapse(bool recursive);
  bool Selected() const;
  void SetSelected(bool value);
  void MakeVisible();
  // The node's row, or only its text, in client coordinates; empty when
  // the node is not shown.
  TRect DisplayRect(bool textOnly) const;
  // Starts editing the text in place; false when the view refuses.
  bool EditText();
  void EndEdit(bool cancel);

  // Frees the node and its children, each announced to the view's Delete.
  void Delete();
  void DeleteChildren();

 private:
  friend class TTreeNodes;
  friend class TCustomTreeView;
  TTreeNode(TTreeNodes* owner, TTreeNode* parent);
  // Writes the node's text, images and flags into its window item.
  void UpdateItem(UINT mask) const;
  UINT ItemState() const;
  // The text the window shows.
  WideString WindowText() const { return AnsiToWide(text_); }

  TTreeNodes* owner_;
  // The owner's hidden top node for a top-level node.
  TTreeNode* parent_;
  HTREEITEM item_ = nullptr;
  std::vector<std::unique_ptr<TTreeNode>> children_;
  String text_;
  void* data_ = nullptr;
  int imageIndex_ = -1;
  int selectedIndex_ = -1;
  int stateIndex_ = 0;
  int overlayIndex_ = -1;
  bool cut_ = false;
  bool hasChildren_ = false;
  // The expanded state while there is no window.
  bool expanded_ = false;
};

class TTreeNodes {
 public:
  explicit TTreeNodes(TCustomTreeView* view);
  ~TTreeNodes();
  TTreeNodes(const TTreeNodes&) = delete;
  TTreeNodes& operator=(const TTreeNodes&) = delete;

  TCustomTreeView* Owner() const { return view_; }
  // Every node, at all levels.
  int Count() const { return count_; }
  // The node at an absolute (depth-first) index.
  TTreeNode* Item(int absoluteIndex) const;
  TTreeNode* GetFirstNode() const { return top_.GetFirstChild(); }
  // The node of a window item; nullptr for none.
  TTreeNode* GetNode(HTREEITEM item) const;

  // A node after the last sibling of sibling (a top-level node when
  // sibling is nullptr).
  TTreeNode* Add(TTreeNode* sibling, const String& text);
  TTreeNode* AddObject(TTreeNode* sibling, const String& text, void* data);
  // A node after the last child of parent (top level for nullptr).
  TTreeNode* AddChild(TTreeNode* parent, const String& text);
  TTreeNode* AddChildObject(TTreeNode* parent, const String& text, void* data);
  // The same, made showing look: one message to the window for the node.
  TTreeNode* AddChildObject(TTreeNode* parent, const TTreeNodeLook& look, void* data);
  // A node before sibling.
  TTreeNode* Insert(TTreeNode* sibling, const String& text);
  void Delete(TTreeNode* node) { node->Delete(); }
  void Clear();

  // Holds the window's drawing back over many changes (counted).
  void BeginUpdate();
  void EndUpdate();

 private:
  friend class TTreeNode;
  friend class TCustomTreeView;
  TTreeNode* InsertNode(TTreeNode* parent, size_t position, const TTreeNodeLook& look, void* data);
  // Tells the view of every node of the subtree, children first, and
  // forgets what pointed at them; answers how many there were.
  int AnnounceDeletion(TTreeNode* node);
  // Puts node and its children into the window, after the item after.
  void InsertItem(TTreeNode* node, HTREEITEM after);
  // Forgets the window items (the window is going away).
  void ForgetItems(TTreeNode* node);

  TCustomTreeView* view_;
  // The parent of the top-level nodes; never shown.
  TTreeNode top_;
  int count_ = 0;
  int updateCount_ = 0;
};

// What lies at a point of the tree.
enum : uint16_t {
  htAbove = 0x0001,
  htBelow = 0x0002,
  htNowhere = 0x0004,
  htOnItem = 0x0008,
  htOnButton = 0x0010,
  htOnIcon = 0x0020,
  htOnIndent = 0x0040,
  htOnLabel = 0x0080,
  htOnRight = 0x0100,
  htOnStateIcon = 0x0200,
  htToLeft = 0x0400,
  htToRight = 0x0800,
};
using THitTests = uint16_t;

using TTVChangedEvent = std::function<void(TObject* sender, TTreeNode* node)>;
using TTVChangingEvent = std::function<void(TObject* sender, TTreeNode* node, bool& allowChange)>;
using TTVExpandedEvent = std::function<void(TObject* sender, TTreeNode* node)>;
using TTVExpandingEvent = std::function<void(TObject* sender, TTreeNode* node, bool& allowExpansion)>;
using TTVCollapsingEvent = std::function<void(TObject* sender, TTreeNode* node, bool& allowCollapse)>;
using TTVEditingEvent = std::function<void(TObject* sender, TTreeNode* node, bool& allowEdit)>;
using TTVEditedEvent = std::function<void(TObject* sender, TTreeNode* node, String& s)>;
using TTVCustomDrawEvent = std::function<void(TCustomTreeView* sender, const TRect& r, bool& defaultDraw)>;
using TTVCustomDrawItemEvent =
    std::function<void(TCustomTreeView* sender, TTreeNode* node, TCustomDrawState state, bool& defaultDraw)>;

class TCustomTreeView : public TWinControl {
 public:
  explicit TCustomTreeView(TComponent* owner);
  ~TCustomTreeView() override;
  const char* ClassName() const override { return "TCustomTreeView"; }

  TTreeNodes* Items() { return &nodes_; }
  TTreeNode* Selected();
  void SetSelected(TTreeNode* node);
  // The first node shown at the top.
  TTreeNode* TopItem();
  void SetTopItem(TTreeNode* node);
  TTreeNode* GetNodeAt(int x, int y);
  THitTests GetHitTestInfoAt(int x, int y);
  bool IsEditing();
  // The canvas of the window; during custom draw it draws on the item.
  TCanvas* Canvas() { return &canvas_; }

  // Image lists stay the caller's.
  HIMAGELIST Images() const { return images_; }
  void SetImages(HIMAGELIST images);
  // The state images are a list component, so that a form can name it:
  // the window follows the list's changes, and the view forgets the list
  // when it goes.
  TCustomImageList* StateImages() const { return stateImages_; }
  void SetStateImages(TCustomImageList* images);

  // Opening a node closes the others at its level.
  bool AutoExpand() const { return autoExpand_; }
  void SetAutoExpand(bool value) { SetStyleFlag(autoExpand_, value); }
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool value) { SetStyleFlag(hideSelection_, value); }
  bool HotTrack() const { return hotTrack_; }
  void SetHotTrack(bool value) { SetStyleFlag(hotTrack_, value); }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { SetStyleFlag(readOnly_, value); }
  bool ShowButtons() const { return showButtons_; }
  void SetShowButtons(bool value) { SetStyleFlag(showButtons_, value); }
  bool ShowLines() const { return showLines_; }
  void SetShowLines(bool value) { SetStyleFlag(showLines_, value); }
  bool ShowRoot() const { return showRoot_; }
  void SetShowRoot(bool value) { SetStyleFlag(showRoot_, value); }
  bool ToolTips() const { return toolTips_; }
  void SetToolTips(bool value) { SetStyleFlag(toolTips_, value); }
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);
  // A right press selects the node under it.
  bool RightClickSelect() const { return rightClickSelect_; }
  void SetRightClickSelect(bool value) { rightClickSelect_ = value; }
  // Milliseconds between a change of the selection and Change (OnChange),
  // so that moving through the nodes reports only where the user stays;
  // 0 reports each change at once.
  int ChangeDelay() const { return changeDelay_; }
  void SetChangeDelay(int ms) { changeDelay_ = ms; }
  // The window timer of a delayed change (apart from the tree's own).
  static constexpr UINT_PTR ChangeTimer = 0x7C47;
  // Pixels per level; the system's while 0.
  int Indent();
  void SetIndent(int value);
  // The nodes keep their window state when the window is made again;
  // off, the nodes are cleared with the window and the program refills.
  bool SaveNodesOnRecreate() const { return saveNodes_; }
  void SetSaveNodesOnRecreate(bool value) { saveNodes_ = value; }

  TTVChangingEvent OnChanging;
  TTVChangedEvent OnChange;
  TTVExpandingEvent OnExpanding;
  TTVExpandedEvent OnExpanded;
  TTVCollapsingEvent OnCollapsing;
  TTVExpandedEvent OnCollapsed;
  TTVEditingEvent OnEditing;
  TTVEditedEvent OnEdited;
  // A node is about to be freed (its data with it, when the program
  // frees data here).
  TTVExpandedEvent OnDeletion;
  TTVCustomDrawEvent OnCustomDraw;
  TTVCustomDrawItemEvent OnCustomDrawItem;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void Notification(TComponent* component, TOperation operation) override;

  // The may-expand check before a node opens: OnExpanding decides.
  virtual bool CanExpand(TTreeNode* node);
  virtual void Expand(TTreeNode* node);
  virtual bool CanCollapse(TTreeNode* node);
  virtual void Collapse(TTreeNode* node);
  virtual bool CanChange(TTreeNode* node);
  virtual void Change(TTreeNode* node);
  virtual bool CanEdit(TTreeNode* node);
  // The user typed s as node's text; the node takes s as OnEdited leaves it.
  virtual void Edit(TTreeNode* node, String& s);
  virtual void Delete(TTreeNode* node);
  // The user began to drag node with button; the platform starts no drag
  // of its own.
  virtual void BeginNodeDrag(TTreeNode* node, TMouseButton button) {}
  // The info tip of a node (the TVS_INFOTIP style asks for it).
  virtual String GetInfoTip(TTreeNode* node) { return String(); }
  virtual bool IsCustomDrawn(TCustomDrawTarget target);
  virtual void CustomDraw(const TRect& r, bool& defaultDraw);
  virtual void CustomDrawItem(TTreeNode* node, TCustomDrawState state, bool& defaultDraw);

 private:
  friend class TTreeNode;
  friend class TTreeNodes;
  void SetStyleFlag(bool& flag, bool value);
  void ApplyColors();
  // Hands the window the state list's current handle (none without a list).
  void ApplyStateImages();
  TTreeNode* NodeOf(const TVITEMA& item) const;
  // The tree's notifications, each in one entry of CNNotify's table.
  void CNNotify(TMessage& m);
  void NotifyExpanding(TMessage& m, bool wide);
  void NotifyExpanded(TMessage& m, bool wide);
  void NotifySelChanging(TMessage& m, bool wide);
  void NotifySelChanged(TMessage& m, bool wide);
  void NotifyBeginEdit(TMessage& m, bool wide);
  void NotifyEndEdit(TMessage& m, bool wide);
  void NotifyBeginDrag(TMessage& m, bool wide);
  void NotifyBeginRightDrag(TMessage& m, bool wide);
  void NotifyCustomDraw(TMessage& m, bool wide);
  void NotifyInfoTip(TMessage& m, bool wide);
  void WMGetDlgCode(TMessage& m);
  void WMTimer(TMessage& m);
  void WMLButtonDown(TMessage& m);
  void CMColorChanged(TMessage& m);
  void CMFontChanged(TMessage& m);

  TTreeNodes nodes_;
  TControlCanvas canvas_;
  HIMAGELIST images_ = nullptr;
  TCustomImageList* stateImages_ = nullptr;
  TChangeLink stateImagesLink_;
  bool autoExpand_ = false;
  bool hideSelection_ = true;
  bool hotTrack_ = false;
  bool readOnly_ = false;
  bool showButtons_ = true;
  bool showLines_ = true;
  bool showRoot_ = true;
  bool toolTips_ = true;
  bool rightClickSelect_ = false;
  bool saveNodes_ = true;
  TBorderStyle borderStyle_ = bsSingle;
  int indent_ = 0;
  int changeDelay_ = 0;
  // What the nodes kept of the last window.
  TTreeNode* savedSelected_ = nullptr;
  TTreeNode* savedTop_ = nullptr;
  // The nodes are going back into a new window: no events.
  bool restoring_ = false;
};

class TTreeView : public TCustomTreeView {
 public:
  explicit TTreeView(TComponent* owner) : TCustomTreeView(owner) {}
  const char* ClassName() const override { return "TTreeView"; }
};
