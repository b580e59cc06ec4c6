/*
 * Keeps a tree of TTreeNode objects and mirrors it into a tree-view window's items whenever the
 * view has a window. TTreeNodes owns the nodes through unique_ptr vectors under a hidden top_
 * node. Each node stores its look in fields and pushes changes to its item with TVM_SETITEMW, and
 * each item's lParam holds its node so GetNode can map an item back. When the window is destroyed
 * with saveNodes_ set, open states, the selection and the top item are saved, and CreateWnd
 * rebuilds the items with restoring_ set so that the rebuild raises no events. Window
 * notifications pass through tables into the CanX and X hooks, which raise the On... events.
 */
#include "platform/ui/TreeView.h"

#include <algorithm>
#include <cstring>

// --- TTreeNode ----------------------------------------------------------------------------

TTreeNode::TTreeNode(TTreeNodes* owner, TTreeNode* parent) : owner_(owner), parent_(parent) {}

TTreeNode::~TTreeNode() = default;

TCustomTreeView* TTreeNode::TreeView() const { return owner_->view_; }

// Top-level nodes have the hidden top_ node as parent_, and callers see it as nullptr.
TTreeNode* TTreeNode::Parent() const { return parent_ == &owner_->top_ ? nullptr : parent_; }

namespace {

// A new node's look: text, and no images, button or flags.
TTreeNodeLook LookOf(const String& text) {
  TTreeNodeLook look;
  look.Text = text;
  return look;
}

// The window of a node's view, or nullptr while there is none.
HWND ViewWindow(const TTreeNode* node) {
  TCustomTreeView* view = node->TreeView();
  return view->HandleAllocated() ? view->Handle() : nullptr;
}

}  // namespace

// A negative stateIndex_ is clamped to 0, meaning no state image. The overlay mask counts from 1,
// so overlayIndex_ 2 goes in as INDEXTOOVERLAYMASK(3), and a negative index sets no overlay.
UINT TTreeNode::ItemState() const {
  UINT state = INDEXTOSTATEIMAGEMASK(UINT(std::max(stateIndex_, 0)));
  if (overlayIndex_ >= 0) state |= INDEXTOOVERLAYMASK(UINT(overlayIndex_ + 1));
  if (cut_) state |= TVIS_CUT;
  return state;
}

// Does nothing until the node has a window item. The fields stay the record, and InsertItem reads
// them later. Only the bits in mask take effect, and stateMask limits state changes to cut,
// overlay and state image, so the expanded and selected bits are left alone.
void TTreeNode::UpdateItem(UINT mask) const {
  HWND window = ViewWindow(this);
  if (!window || !item_) return;
  // The text is kept in a local so the pointer handed to the window stays valid through the
  // synchronous SendMessageW.
  const WideString text = WindowText();
  TVITEMW it{};
  it.mask = mask | TVIF_HANDLE;
  it.hItem = item_;
  it.pszText = reinterpret_cast<wchar_t*>(const_cast<char16_t*>(text.c_str()));
  it.iImage = imageIndex_;
  it.iSelectedImage = selectedIndex_;
  it.cChildren = hasChildren_ ? 1 : 0;
  it.state = ItemState();
  it.stateMask = TVIS_CUT | TVIS_OVERLAYMASK | TVIS_STATEIMAGEMASK;
  SendMessageW(window, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it));
}

// Each setter stores the value first, so it holds without a window too, and then sends only its
// own mask bit. None of them compares with the old value.
void TTreeNode::SetText(const String& text) {
  text_ = text;
  UpdateItem(TVIF_TEXT);
}

void TTreeNode::SetImageIndex(int index) {
  imageIndex_ = index;
  UpdateItem(TVIF_IMAGE);
}

void TTreeNode::SetSelectedIndex(int index) {
  selectedIndex_ = index;
  UpdateItem(TVIF_SELECTEDIMAGE);
}

void TTreeNode::SetStateIndex(int index) {
  stateIndex_ = index;
  UpdateItem(TVIF_STATE);
}

void TTreeNode::SetOverlayIndex(int index) {
  overlayIndex_ = index;
  UpdateItem(TVIF_STATE);
}

void TTreeNode::SetCut(bool value) {
  cut_ = value;
  UpdateItem(TVIF_STATE);
}

void TTreeNode::SetHasChildren(bool value) {
  hasChildren_ = value;
  UpdateItem(TVIF_CHILDREN);
}

// Only the parts that differ are stored and sent, in a single message. Cut and overlay share
// TVIF_STATE, so a change to either one sends both. The state image index is not part of a look.
void TTreeNode::SetLook(const TTreeNodeLook& look) {
  UINT mask = 0;
  if (text_ != look.Text) {
    text_ = look.Text;
    mask |= TVIF_TEXT;
  }
  if (imageIndex_ != look.ImageIndex) {
    imageIndex_ = look.ImageIndex;
    mask |= TVIF_IMAGE;
  }
  if (selectedIndex_ != look.SelectedIndex) {
    selectedIndex_ = look.SelectedIndex;
    mask |= TVIF_SELECTEDIMAGE;
  }
  if (hasChildren_ != look.HasChildren) {
    hasChildren_ = look.HasChildren;
    mask |= TVIF_CHILDREN;
  }
  if (cut_ != look.Cut || overlayIndex_ != look.OverlayIndex) {
    cut_ = look.Cut;
    overlayIndex_ = look.OverlayIndex;
    mask |= TVIF_STATE;
  }
  if (mask) UpdateItem(mask);
}

// Index() scans the siblings, so stepping through siblings costs a scan per step. For a node at
// index 2 of 3, 3 is not below 3, so the result is nullptr.
TTreeNode* TTreeNode::GetNextSibling() const {
  const auto& siblings = parent_->children_;
  const int i = Index();
  return size_t(i + 1) < siblings.size() ? siblings[size_t(i + 1)].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
  const int i = Index();
  return i > 0 ? parent_->children_[size_t(i - 1)].get() : nullptr;
}

// Walks in pre-order: first child, otherwise the next sibling of this node or of the nearest
// ancestor that has one. The loop stops at top_, so GetNextSibling is never called on top_, which
// has no parent.
TTreeNode* TTreeNode::GetNext() const {
  if (!children_.empty()) return children_.front().get();
  for (const TTreeNode* node = this; node && node != &owner_->top_; node = node->parent_)
    if (TTreeNode* next = node->GetNextSibling()) return next;
  return nullptr;
}

// The node's position among its parent's children, found by scanning them. The node must be among
// them.
int TTreeNode::Index() const {
  const auto& siblings = parent_->children_;
  const auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& n) { return n.get() == this; });
  return int(it - siblings.begin());
}

// The node's pre-order position, counted by walking GetNext from the first node. The cost grows
// with the count of nodes before it.
int TTreeNode::AbsoluteIndex() const {
  int index = 0;
  for (const TTreeNode* node = owner_->GetFirstNode(); node != this; node = node->GetNext()) ++index;
  return index;
}

// Top-level nodes are level 0, and each parent below top_ adds 1.
int TTreeNode::Level() const {
  int level = 0;
  for (const TTreeNode* node = parent_; node != &owner_->top_; node = node->parent_) ++level;
  return level;
}

// When the node has an item, the window is asked, since the user may have opened or closed it.
// Otherwise the answer is the stored state, from the last save or SetExpanded.
bool TTreeNode::Expanded() const {
  HWND window = ViewWindow(this);
  if (!window || !item_) return expanded_;
  return (SendMessageA(window, TVM_GETITEMSTATE, WPARAM(item_), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

// The tree asks CanExpand the first time a window item opens, also when
// the program opens it.
void TTreeNode::SetExpanded(bool value) {
  // Without an item, only the request is recorded. InsertItem then opens the item when it is
  // created.
  HWND window = ViewWindow(this);
  if (!window || !item_) {
    expanded_ = value;
    return;
  }
  SendMessageA(window, TVM_EXPAND, value ? TVE_EXPAND : TVE_COLLAPSE, reinterpret_cast<LPARAM>(item_));
}

// The parent opens before its children. The index loop rereads children_ at each step, so children
// added by an OnExpanding handler during the walk do not invalidate it.
void TTreeNode::Expand(bool recursive) {
  SetExpanded(true);
  if (recursive)
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->Expand(true);
}

// Children close first, then this node.
void TTreeNode::Collapse(bool recursive) {
  if (recursive)
    for (const auto& child : children_) child->Collapse(true);
  SetExpanded(false);
}

bool TTreeNode::Selected() const { return TreeView()->Selected() == this; }

// Clearing a selection only happens when this node holds it, so deselecting another node leaves
// the current selection alone.
void TTreeNode::SetSelected(bool value) {
  if (value) TreeView()->SetSelected(const_cast<TTreeNode*>(this));
  else if (Selected()) TreeView()->SetSelected(nullptr);
}

// TVM_ENSUREVISIBLE scrolls and opens parents as needed. Without an item nothing is kept for
// later.
void TTreeNode::MakeVisible() {
  if (HWND window = ViewWindow(this); window && item_)
    SendMessageA(window, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item_));
}

// Returns an empty rectangle when there is no item, or when the tree reports the item as not
// visible. textOnly asks for the label's rectangle only.
TRect TTreeNode::DisplayRect(bool textOnly) const {
  HWND window = ViewWindow(this);
  RECT r{};
  if (!window || !item_) return TRect();
  // The item goes in where the rectangle comes out.
  std::memcpy(&r, &item_, sizeof item_);
  if (!SendMessageA(window, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&r))) return TRect();
  return TRect(r);
}

// False when there is no item or the tree refuses to edit, for instance when CanEdit says no
// through NotifyBeginEdit.
bool TTreeNode::EditText() {
  HWND window = ViewWindow(this);
  return window && item_ && SendMessageA(window, TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(item_)) != 0;
}

// Ends whatever edit is open in the tree, whichever node it belongs to. cancel discards the typed
// text.
void TTreeNode::EndEdit(bool cancel) {
  if (HWND window = ViewWindow(this)) SendMessageA(window, TVM_ENDEDITLABELNOW, cancel, 0);
}

// The order matters. OnDeletion runs first for the whole subtree, while the nodes are intact, and
// the count drops by the subtree's size. Then the handles are forgotten and the item deleted; the
// handle is copied first because ForgetItems nulls it.
void TTreeNode::Delete() {
  TTreeNodes* owner = owner_;
  owner->count_ -= owner->AnnounceDeletion(this);
  if (HWND window = ViewWindow(this); window && item_) {
    const HTREEITEM item = item_;
    owner->ForgetItems(this);
    SendMessageA(window, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item));
  }
  // The erase destroys this node and its subtree. Index() is evaluated before it, and nothing may
  // touch members after it.
  auto& siblings = parent_->children_;
  siblings.erase(siblings.begin() + Index());
}

// All at once: deleting one child after another would look each up among
// its siblings.
void TTreeNode::DeleteChildren() {
  // Announced last child first, as AnnounceDeletion orders its own children. Deleting a child's
  // item removes its sub-items too, and children without an item are skipped. hasChildren_ on this
  // node is left as it is.
  for (size_t i = children_.size(); i-- > 0;) owner_->count_ -= owner_->AnnounceDeletion(children_[i].get());
  if (HWND window = ViewWindow(this))
    for (const auto& child : children_) {
      const HTREEITEM item = child->item_;
      owner_->ForgetItems(child.get());
      if (item) SendMessageA(window, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item));
    }
  children_.clear();
}

// --- TTreeNodes -----------------------------------------------------------------------------

TTreeNodes::TTreeNodes(TCustomTreeView* view) : view_(view), top_(this, nullptr) {}

TTreeNodes::~TTreeNodes() = default;

// Walks in pre-order. An index at or past the end runs off the walk and gives nullptr, and a
// negative index gives nullptr. Item(0) is the first node.
TTreeNode* TTreeNodes::Item(int absoluteIndex) const {
  TTreeNode* node = GetFirstNode();
  for (int i = 0; node && i < absoluteIndex; ++i) node = node->GetNext();
  return absoluteIndex >= 0 ? node : nullptr;
}

// Reads back the lParam that InsertItem set to the node pointer. Gives nullptr without a window or
// when the tree rejects the handle.
TTreeNode* TTreeNodes::GetNode(HTREEITEM item) const {
  if (!item || !view_->HandleAllocated()) return nullptr;
  TVITEMA it{};
  it.mask = TVIF_HANDLE | TVIF_PARAM;
  it.hItem = item;
  if (!SendMessageA(view_->Handle(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it))) return nullptr;
  return reinterpret_cast<TTreeNode*>(it.lParam);
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const String& text) { return AddObject(sibling, text, nullptr); }

// Appends after the last sibling of sibling. A null sibling means the top level.
TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const String& text, void* data) {
  TTreeNode* parent = sibling ? sibling->parent_ : &top_;
  return InsertNode(parent, parent->children_.size(), LookOf(text), data);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const String& text) { return AddChildObject(parent, text, nullptr); }

// A null parent means the top level. The new node always goes last among the children.
TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const String& text, void* data) {
  if (!parent) parent = &top_;
  return InsertNode(parent, parent->children_.size(), LookOf(text), data);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const TTreeNodeLook& look, void* data) {
  if (!parent) parent = &top_;
  return InsertNode(parent, parent->children_.size(), look, data);
}

// The new node takes the sibling's position, so the sibling and those after it move down by one.
TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const String& text) {
  if (!sibling) return Add(nullptr, text);
  return InsertNode(sibling->parent_, size_t(sibling->Index()), LookOf(text), nullptr);
}

// The node enters its parent's vector before any item exists, so the model is always complete. An
// item is created only if the view has a window and the parent has an item. Otherwise the parent's
// InsertItem recursion or CreateWnd creates it later.
TTreeNode* TTreeNodes::InsertNode(TTreeNode* parent, size_t position, const TTreeNodeLook& look, void* data) {
  auto owned = std::unique_ptr<TTreeNode>(new TTreeNode(this, parent));
  TTreeNode* node = owned.get();
  node->text_ = look.Text;
  node->imageIndex_ = look.ImageIndex;
  node->selectedIndex_ = look.SelectedIndex;
  node->hasChildren_ = look.HasChildren;
  node->cut_ = look.Cut;
  node->overlayIndex_ = look.OverlayIndex;
  node->data_ = data;
  parent->children_.insert(parent->children_.begin() + std::ptrdiff_t(position), std::move(owned));
  ++count_;
  // Turns on the parent's button, which SetHasChildren also sends to its item.
  if (parent != &top_ && !parent->hasChildren_) parent->SetHasChildren(true);
  const bool parentShown = parent == &top_ || parent->item_;
  if (view_->HandleAllocated() && parentShown)
    InsertItem(node, position == 0 ? TVI_FIRST : parent->children_[position - 1]->item_);
  return node;
}

// Creates the node's item and then its subtree's. Each item's lParam is its node. A failure
// throws, and items created before it stay.
void TTreeNodes::InsertItem(TTreeNode* node, HTREEITEM after) {
  const WideString text = node->WindowText();
  TVINSERTSTRUCTW insert{};
  insert.hParent = node->parent_ == &top_ ? TVI_ROOT : node->parent_->item_;
  insert.hInsertAfter = after;
  TVITEMW& it = insert.item;
  it.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN | TVIF_STATE;
  it.pszText = reinterpret_cast<wchar_t*>(const_cast<char16_t*>(text.c_str()));
  it.iImage = node->imageIndex_;
  it.iSelectedImage = node->selectedIndex_;
  it.cChildren = node->hasChildren_ ? 1 : 0;
  it.lParam = reinterpret_cast<LPARAM>(node);
  // A node kept open across windows opens again without asking, and
  // counts as opened once, so the tree asks nothing when it reopens.
  it.state = node->ItemState() | (node->expanded_ ? TVIS_EXPANDED | TVIS_EXPANDEDONCE : 0);
  it.stateMask = TVIS_CUT | TVIS_OVERLAYMASK | TVIS_STATEIMAGEMASK | TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  node->item_ = reinterpret_cast<HTREEITEM>(
      SendMessageW(view_->Handle(), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  if (!node->item_) throw EOutOfResources("Failed to create tree item");
  // TVI_LAST keeps the window's order the same as the vector's.
  for (const auto& child : node->children_) InsertItem(child.get(), TVI_LAST);
}

// Clears the handles of a subtree without touching the window. It is used when the items are going
// away anyway, so no stale handle is used later.
void TTreeNodes::ForgetItems(TTreeNode* node) {
  node->item_ = nullptr;
  for (const auto& child : node->children_) ForgetItems(child.get());
}

// Returns the subtree's size: a node with two leaf children returns 3. Children go before their
// parent, so OnDeletion sees leaves first. A dying node is also cleared from the view's saved
// selection and saved top item.
int TTreeNodes::AnnounceDeletion(TTreeNode* node) {
  int n = 1;
  for (size_t i = node->children_.size(); i-- > 0;) n += AnnounceDeletion(node->children_[i].get());
  if (view_->savedSelected_ == node) view_->savedSelected_ = nullptr;
  if (view_->savedTop_ == node) view_->savedTop_ = nullptr;
  view_->Delete(node);
  return n;
}

// All items go in one TVM_DELETEITEM on TVI_ROOT, after every node has been announced and the
// handles forgotten.
void TTreeNodes::Clear() {
  for (size_t i = top_.children_.size(); i-- > 0;) AnnounceDeletion(top_.children_[i].get());
  if (view_->HandleAllocated()) {
    ForgetItems(&top_);
    SendMessageA(view_->Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  }
  top_.children_.clear();
  count_ = 0;
}

// updateCount_ is also read by CreateWnd, which leaves redraw off while an update is open.
void TTreeNodes::BeginUpdate() { BeginViewUpdate(view_, updateCount_); }

void TTreeNodes::EndUpdate() { EndViewUpdate(view_, updateCount_); }

// --- TCustomTreeView ----------------------------------------------------------------------

TCustomTreeView::TCustomTreeView(TComponent* owner) : TWinControl(owner), nodes_(this), canvas_(this) {
  SetControlStyle(csClickEvents | csDoubleClicks);
  ChangeBounds(0, 0, 121, 97);
  SetTabStop(true);
  // A change to the state image list sends its handle to the window again.
  stateImagesLink_.OnChange = [this](TObject*) { ApplyStateImages(); };
}

TCustomTreeView::~TCustomTreeView() {
  // Unhooks from the state image list so it does not notify a view that is being destroyed.
  if (stateImages_) stateImages_->RemoveFreeNotification(this);
  DestroyHandle();
  nodes_.Clear();
  canvas_.FreeHandle();
}

// Each flag that is on adds one window style. The readOnly, hideSelection and toolTips flags are
// inverted: readOnly_ false sets TVS_EDITLABELS.
void TCustomTreeView::CreateParams(TCreateParams& p) {
  NeedCommonViewClasses();
  TWinControl::CreateParams(p);
  CreateSubClass(p, WC_TREEVIEWA);
  struct Flag {
    bool On;
    DWORD Style;
  };
  const Flag flags[] = {
      {showLines_, TVS_HASLINES}, {showRoot_, TVS_LINESATROOT},   {showButtons_, TVS_HASBUTTONS},
      {!readOnly_, TVS_EDITLABELS}, {!hideSelection_, TVS_SHOWSELALWAYS}, {hotTrack_, TVS_TRACKSELECT},
      {!toolTips_, TVS_NOTOOLTIPS}, {autoExpand_, TVS_SINGLEEXPAND},
  };
  for (const Flag& flag : flags)
    if (flag.On) p.Style |= flag.Style;
  if (borderStyle_ == bsSingle) p.ExStyle |= WS_EX_CLIENTEDGE;
}

// The items are rebuilt with redraw off and restoring_ set, so restoring the open states and the
// selection raises no events. The saved pointers are cleared once the window holds them. Redraw
// comes back only if no BeginUpdate is open.
void TCustomTreeView::CreateWnd() {
  TWinControl::CreateWnd();
  if (images_) SendMessageA(handle_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images_));
  if (stateImages_) ApplyStateImages();
  // An indent of 0 or less keeps the tree's own default.
  if (indent_ > 0) SendMessageA(handle_, TVM_SETINDENT, WPARAM(indent_), 0);
  ApplyColors();
  restoring_ = true;
  SendMessageA(handle_, WM_SETREDRAW, FALSE, 0);
  for (const auto& node : nodes_.top_.children_) nodes_.InsertItem(node.get(), TVI_LAST);
  if (savedSelected_) SendMessageA(handle_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(savedSelected_->item_));
  if (savedTop_) SendMessageA(handle_, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(savedTop_->item_));
  savedSelected_ = savedTop_ = nullptr;
  if (nodes_.updateCount_ == 0) SendMessageA(handle_, WM_SETREDRAW, TRUE, 0);
  restoring_ = false;
}

// With saveNodes_ set, each node copies its current open state into expanded_, and the selection
// and top item are saved for CreateWnd. Otherwise the nodes are freed with the window. Either way
// the handles are forgotten, because the items die with the window.
void TCustomTreeView::DestroyWnd() {
  if (saveNodes_) {
    for (TTreeNode* node = nodes_.GetFirstNode(); node; node = node->GetNext()) node->expanded_ = node->Expanded();
    savedSelected_ = Selected();
    savedTop_ = TopItem();
  } else {
    nodes_.Clear();
  }
  nodes_.ForgetItems(&nodes_.top_);
  TWinControl::DestroyWnd();
}

// Styles are applied in CreateParams, so a change recreates the window.
void TCustomTreeView::SetStyleFlag(bool& flag, bool value) {
  if (flag == value) return;
  flag = value;
  RecreateWnd();
}

void TCustomTreeView::SetBorderStyle(TBorderStyle style) {
  if (borderStyle_ == style) return;
  borderStyle_ = style;
  RecreateWnd();
}

// Only the handle is kept, with no change or free notices, unlike the state images.
void TCustomTreeView::SetImages(HIMAGELIST images) {
  images_ = images;
  if (HandleAllocated()) SendMessageA(Handle(), TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
}

// Moves the change link and the free notice from the old list to the new one before applying it.
void TCustomTreeView::SetStateImages(TCustomImageList* images) {
  if (images == stateImages_) return;
  if (stateImages_) {
    stateImages_->RemoveFreeNotification(this);
    stateImages_->UnRegisterChanges(&stateImagesLink_);
  }
  stateImages_ = images;
  if (images) {
    images->RegisterChanges(&stateImagesLink_);
    images->FreeNotification(this);
  }
  ApplyStateImages();
}

void TCustomTreeView::ApplyStateImages() {
  if (!HandleAllocated()) return;
  // A null list removes the state images from the tree.
  HIMAGELIST list = stateImages_ ? stateImages_->Handle() : nullptr;
  SendMessageA(Handle(), TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(list));
}

void TCustomTreeView::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation != opRemove || component != stateImages_) return;
  // The list is going: its links are cut already.
  stateImages_ = nullptr;
  ApplyStateImages();
}

// Asks the window when there is one, since the tree's value can differ from indent_.
int TCustomTreeView::Indent() {
  return HandleAllocated() ? int(SendMessageA(Handle(), TVM_GETINDENT, 0, 0)) : indent_;
}

void TCustomTreeView::SetIndent(int value) {
  indent_ = value;
  if (HandleAllocated()) SendMessageA(Handle(), TVM_SETINDENT, WPARAM(value), 0);
}

// The system's colours are left to the tree, so that it follows them.
void TCustomTreeView::ApplyColors() {
  if (!HandleAllocated()) return;
  // -1 leaves the colour to the tree. Color() equal to clWindow sends -1, and any other colour
  // sends its RGB value.
  const LPARAM back = Color() == clWindow ? LPARAM(-1) : LPARAM(ColorToRGB(Color()));
  const LPARAM text = Font()->Color() == clWindowText ? LPARAM(-1) : LPARAM(ColorToRGB(Font()->Color()));
  SendMessageA(Handle(), TVM_SETBKCOLOR, 0, back);
  SendMessageA(Handle(), TVM_SETTEXTCOLOR, 0, text);
}

// Without a window, this is the selection saved by DestroyWnd or set by SetSelected.
TTreeNode* TCustomTreeView::Selected() {
  if (!HandleAllocated()) return savedSelected_;
  return nodes_.GetNode(reinterpret_cast<HTREEITEM>(SendMessageA(Handle(), TVM_GETNEXTITEM, TVGN_CARET, 0)));
}

// Without a window the node is kept for CreateWnd to select. A null node clears the selection.
void TCustomTreeView::SetSelected(TTreeNode* node) {
  if (!HandleAllocated()) {
    savedSelected_ = node;
    return;
  }
  SendMessageA(Handle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node ? node->item_ : nullptr));
}

TTreeNode* TCustomTreeView::TopItem() {
  if (!HandleAllocated()) return savedTop_;
  return nodes_.GetNode(reinterpret_cast<HTREEITEM>(SendMessageA(Handle(), TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0)));
}

// With a window a null node is ignored, but without one it clears the saved top item.
void TCustomTreeView::SetTopItem(TTreeNode* node) {
  if (!HandleAllocated()) {
    savedTop_ = node;
    return;
  }
  if (node) SendMessageA(Handle(), TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(node->item_));
}

namespace {

TVHITTESTINFO HitTest(HWND window, int x, int y) {
  TVHITTESTINFO hit{};
  hit.pt = POINT{x, y};
  SendMessageA(window, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  return hit;
}

}  // namespace

TTreeNode* TCustomTreeView::GetNodeAt(int x, int y) { return nodes_.GetNode(HitTest(Handle(), x, y).hItem); }

// TVHT_ONITEM combines the icon, label and state-icon bits, so any of them also gives htOnItem.
// TVHT_ONITEMLABEL alone gives htOnItem and htOnLabel.
THitTests TCustomTreeView::GetHitTestInfoAt(int x, int y) {
  struct Bit {
    UINT From;
    THitTests To;
  };
  static constexpr Bit bits[] = {
      {TVHT_ABOVE, htAbove},           {TVHT_BELOW, htBelow},         {TVHT_NOWHERE, htNowhere},
      {TVHT_ONITEMBUTTON, htOnButton}, {TVHT_ONITEMICON, htOnIcon},   {TVHT_ONITEMINDENT, htOnIndent},
      {TVHT_ONITEMLABEL, htOnLabel},   {TVHT_ONITEMRIGHT, htOnRight}, {TVHT_ONITEMSTATEICON, htOnStateIcon},
      {TVHT_TOLEFT, htToLeft},         {TVHT_TORIGHT, htToRight},
  };
  const UINT flags = HitTest(Handle(), x, y).flags;
  THitTests result = (flags & TVHT_ONITEM) ? htOnItem : 0;
  for (const Bit& bit : bits)
    if (flags & bit.From) result |= bit.To;
  return result;
}

// The tree has an edit control only while a label is being edited.
bool TCustomTreeView::IsEditing() {
  return HandleAllocated() && SendMessageA(Handle(), TVM_GETEDITCONTROL, 0, 0) != 0;
}

void TCustomTreeView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The node under the pointer is selected before the base class raises OnMouseDown, so handlers
  // see the clicked node as selected.
  if (button == mbRight && rightClickSelect_)
    if (TTreeNode* node = GetNodeAt(x, y)) SetSelected(node);
  TWinControl::MouseDown(button, shift, x, y);
}

// --- Notifications ----------------------------------------------------------------------------

bool TCustomTreeView::CanExpand(TTreeNode* node) {
  // Each Can hook allows by default, and its handler may set allow to false.
  bool allow = true;
  if (OnExpanding) OnExpanding(this, node, allow);
  return allow;
}

void TCustomTreeView::Expand(TTreeNode* node) {
  if (OnExpanded) OnExpanded(this, node);
}

bool TCustomTreeView::CanCollapse(TTreeNode* node) {
  bool allow = true;
  if (OnCollapsing) OnCollapsing(this, node, allow);
  return allow;
}

void TCustomTreeView::Collapse(TTreeNode* node) {
  if (OnCollapsed) OnCollapsed(this, node);
}

bool TCustomTreeView::CanChange(TTreeNode* node) {
  bool allow = true;
  if (OnChanging) OnChanging(this, node, allow);
  return allow;
}

void TCustomTreeView::Change(TTreeNode* node) {
  if (OnChange) OnChange(this, node);
}

bool TCustomTreeView::CanEdit(TTreeNode* node) {
  bool allow = true;
  if (OnEditing) OnEditing(this, node, allow);
  return allow;
}

void TCustomTreeView::Edit(TTreeNode* node, String& s) {
  if (OnEdited) OnEdited(this, node, s);
  // The handler may change s, and the node takes whatever s ends up as.
  node->SetText(s);
}

void TCustomTreeView::Delete(TTreeNode* node) {
  if (OnDeletion) OnDeletion(this, node);
}

bool TCustomTreeView::IsCustomDrawn(TCustomDrawTarget target) {
  return target == dtControl ? bool(OnCustomDraw) : bool(OnCustomDrawItem);
}

void TCustomTreeView::CustomDraw(const TRect& r, bool& defaultDraw) {
  if (OnCustomDraw) OnCustomDraw(this, r, defaultDraw);
}

void TCustomTreeView::CustomDrawItem(TTreeNode* node, TCustomDrawState state, bool& defaultDraw) {
  if (OnCustomDrawItem) OnCustomDrawItem(this, node, state, defaultDraw);
}

void TCustomTreeView::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using V = TCustomTreeView;
  static constexpr TMessageEntry<TCustomTreeView> table[] = {
      {CN_NOTIFY, B::Instead, &V::CNNotify},
      {WM_GETDLGCODE, B::Before, &V::WMGetDlgCode},
      {WM_TIMER, B::Instead, &V::WMTimer},
      {WM_LBUTTONDOWN, B::Before, &V::WMLButtonDown},
      {CM_COLORCHANGED, B::Before, &V::CMColorChanged},
      {CM_FONTCHANGED, B::Before, &V::CMFontChanged},
  };
  DispatchMessageTable<TWinControl>(this, table, m);
}

TTreeNode* TCustomTreeView::NodeOf(const TVITEMA& item) const {
  // Uses the node pointer carried in the notice when there is one, and otherwise asks the window.
  if (item.mask & TVIF_PARAM) return reinterpret_cast<TTreeNode*>(item.lParam);
  return nodes_.GetNode(item.hItem);
}

void TCustomTreeView::CNNotify(TMessage& m) {
  // Notices are ignored while the window is being destroyed.
  if (ControlState() & csDestroyingHandle) return;
  using T = TCustomTreeView;
  using E = TNotifyEntry<T, TMessage>;
  static constexpr E table[] = {
      {TVN_ITEMEXPANDINGA, false, &T::NotifyExpanding},     {TVN_ITEMEXPANDINGW, true, &T::NotifyExpanding},
      {TVN_ITEMEXPANDEDA, false, &T::NotifyExpanded},       {TVN_ITEMEXPANDEDW, true, &T::NotifyExpanded},
      {TVN_SELCHANGINGA, false, &T::NotifySelChanging},     {TVN_SELCHANGINGW, true, &T::NotifySelChanging},
      {TVN_SELCHANGEDA, false, &T::NotifySelChanged},       {TVN_SELCHANGEDW, true, &T::NotifySelChanged},
      {TVN_BEGINLABELEDITA, false, &T::NotifyBeginEdit},    {TVN_BEGINLABELEDITW, true, &T::NotifyBeginEdit},
      {TVN_ENDLABELEDITA, false, &T::NotifyEndEdit},        {TVN_ENDLABELEDITW, true, &T::NotifyEndEdit},
      {TVN_BEGINDRAGA, false, &T::NotifyBeginDrag},         {TVN_BEGINDRAGW, true, &T::NotifyBeginDrag},
      {TVN_BEGINRDRAGA, false, &T::NotifyBeginRightDrag},   {TVN_BEGINRDRAGW, true, &T::NotifyBeginRightDrag},
      {NM_CUSTOMDRAW, false, &T::NotifyCustomDraw},
      {TVN_GETINFOTIPA, false, &T::NotifyInfoTip},          {TVN_GETINFOTIPW, true, &T::NotifyInfoTip},
  };
  RunNotifyTable(this, table, m.Notify().code, m);
}

namespace {

const NMTREEVIEWA& TreeNotice(const TMessage& m) { return m.NotifyAs<NMTREEVIEWA>(); }

}  // namespace

void TCustomTreeView::NotifyExpanding(TMessage& m, bool) {
  const NMTREEVIEWA& tv = TreeNotice(m);
  TTreeNode* node = NodeOf(tv.itemNew);
  // While restoring, expansions pass without asking. A nonzero Result stops the change.
  if (!node || restoring_) return;
  const bool allow = (tv.action & TVE_EXPAND) ? CanExpand(node) : CanCollapse(node);
  m.Result = !allow;
}

void TCustomTreeView::NotifyExpanded(TMessage& m, bool) {
  const NMTREEVIEWA& tv = TreeNotice(m);
  TTreeNode* node = NodeOf(tv.itemNew);
  if (!node || restoring_) return;
  if (tv.action & TVE_EXPAND) Expand(node);
  else Collapse(node);
}

void TCustomTreeView::NotifySelChanging(TMessage& m, bool) {
  // A nonzero Result keeps the old selection.
  if (!restoring_) m.Result = !CanChange(NodeOf(TreeNotice(m).itemNew));
}

void TCustomTreeView::NotifySelChanged(TMessage& m, bool) {
  if (restoring_) return;
  // Setting the same timer id again starts it over, so quick moves report once. With a 300 ms
  // delay, arrowing through five items quickly raises one OnChange, for the last one.
  if (changeDelay_ > 0) SetTimer(handle_, ChangeTimer, UINT(changeDelay_), nullptr);
  else Change(NodeOf(TreeNotice(m).itemNew));
}

void TCustomTreeView::NotifyBeginEdit(TMessage& m, bool) {
  // A nonzero Result stops the edit from starting.
  m.Result = !CanEdit(NodeOf(m.NotifyAs<NMTVDISPINFOA>().item));
}

// The node takes the text itself: the tree is told to keep its own.
void TCustomTreeView::NotifyEndEdit(TMessage& m, bool wide) {
  const NMTVDISPINFOA& info = m.NotifyAs<NMTVDISPINFOA>();
  // FALSE makes the tree drop its own copy, since Edit sets the text through SetText.
  m.Result = FALSE;
  TTreeNode* node = NodeOf(info.item);
  // A null text means the edit was cancelled.
  if (!node || !info.item.pszText) return;
  String s = NotifyText(info.item.pszText, wide);
  Edit(node, s);
}

void TCustomTreeView::NotifyBeginDrag(TMessage& m, bool) {
  if (TTreeNode* node = NodeOf(TreeNotice(m).itemNew)) BeginNodeDrag(node, mbLeft);
}

void TCustomTreeView::NotifyBeginRightDrag(TMessage& m, bool) {
  if (TTreeNode* node = NodeOf(TreeNotice(m).itemNew)) BeginNodeDrag(node, mbRight);
}

void TCustomTreeView::NotifyCustomDraw(TMessage& m, bool) {
  auto& cd = m.NotifyAs<NMTVCUSTOMDRAW>();
  // Stages other than the two below get default drawing.
  m.Result = CDRF_DODEFAULT;
  if (cd.nmcd.dwDrawStage == CDDS_PREPAINT) {
    using Draw = std::function<void(const TRect&, bool&)>;
    const Draw draw = [this](const TRect& r, bool& defaultDraw) { CustomDraw(r, defaultDraw); };
    // At prepaint, RunControlCustomDraw gets the control handler only if one is set, and is told
    // whether item handlers exist.
    m.Result = RunControlCustomDraw(canvas_, this, cd.nmcd, IsCustomDrawn(dtControl) ? draw : Draw(),
                                    IsCustomDrawn(dtItem));
    return;
  }
  if (cd.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return;
  // The item's lParam is the node pointer that InsertItem set.
  TTreeNode* node = reinterpret_cast<TTreeNode*>(cd.nmcd.lItemlParam);
  if (!node) return;
  m.Result = RunCustomDraw(canvas_, this, cd.nmcd.hdc, cd.clrText, cd.clrTextBk, [&] {
    bool defaultDraw = true;
    CustomDrawItem(node, CustomDrawStateOf(cd.nmcd.uItemState), defaultDraw);
    return defaultDraw;
  });
}

void TCustomTreeView::NotifyInfoTip(TMessage& m, bool wide) {
  const auto& tip = m.NotifyAs<NMTVGETINFOTIPA>();
  auto* node = reinterpret_cast<TTreeNode*>(tip.lParam);
  if (!node) return;
  const String text = GetInfoTip(node);
  // An empty tip leaves the tree's buffer untouched.
  if (!text.empty()) CopyNotifyText(text, tip.pszText, tip.cchTextMax, wide);
}

// While a text is edited in place, Enter and Escape belong to the edit,
// not to the form's default and cancel buttons.
void TCustomTreeView::WMGetDlgCode(TMessage& m) {
  if (IsEditing()) m.Result |= DLGC_WANTALLKEYS;
}

// The selection has stayed for ChangeDelay: report where it is now. The
// tree's own timers go to the tree.
void TCustomTreeView::WMTimer(TMessage& m) {
  if (m.WParam != ChangeTimer) return DefaultHandler(m);
  // Killed so that it fires once per settled selection. The current selection is reported rather
  // than the one in the notice.
  KillTimer(handle_, ChangeTimer);
  Change(Selected());
}

// The tree follows a press itself until the button comes up or a drag
// begins, and takes the release on the way: a press still held by the
// control once the button is up gets its release here, so that a click
// raises OnMouseUp and OnClick as on any other control.
void TCustomTreeView::WMLButtonDown(TMessage& m) {
  // The control still holds a press while the physical button is up: GetKeyState's high bit is
  // clear.
  if ((ControlState() & csLButtonDown) && GetKeyState(VK_LBUTTON) >= 0 && HandleAllocated())
    Perform(WM_LBUTTONUP, 0, m.LParam);
}

// The background and text colours are sent together, so a colour change or a font change both go
// through ApplyColors.
void TCustomTreeView::CMColorChanged(TMessage&) { ApplyColors(); }

void TCustomTreeView::CMFontChanged(TMessage&) { ApplyColors(); }
