/*
 * Builds the two shell controls, a tree and a list, each a container that owns an inner shell
 * view, and registers their published properties. Each container's constructor creates its inner
 * view, points the view back at itself, forwards the view's events as its own with itself as
 * sender, and adopts the view so the container's scroll bars stand for the view's. While an inner
 * view has no window it keeps its folder (and the tree its indent) and restores them when the
 * window is made again. Scrolling runs from the container's bars into the view's saved window
 * procedure and back through SyncScrollBarsWithInner. The list also hooks its header window and
 * paints it through the look and feel, and both containers create their data binding on first
 * request.
 */
#include "shell/vxShellControls.h"

#include <commctrl.h>
#include <windowsx.h>

#include "platform/ui/ControlClasses.h"

namespace {

// Any major version above 5 counts as newer; the call is deprecated, hence the silenced warning
// around it.
bool IsVistaOrLater() {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  GetVersionExA(&version);
#pragma GCC diagnostic pop
  return version.dwMajorVersion > 5;
}

// Both controls' table of their inner view's messages: the container's bars
// (and the size grip between them) follow the view's own after every
// message that may move them.
template <class Base, class C>
void DispatchInnerView(C* self, TvxInnerMessage& m) {
  using B = TBaseCall;
  static constexpr TvxInnerMessageEntry<C> table[] = {
      {WM_NCCALCSIZE, B::Before, &C::InnerMovedScrollBars},
      {WM_NCPAINT, B::Instead, &C::InnerNCPaint},
      {WM_WINDOWPOSCHANGED, B::Before, &C::InnerWindowMoved},
      {WM_SHOWWINDOW, B::Before, &C::InnerShown},
      {WM_HSCROLL, B::Before, &C::InnerMovedScrollBars},
      {WM_VSCROLL, B::Before, &C::InnerMovedScrollBars},
      {WM_MOUSEWHEEL, B::Before, &C::InnerMovedScrollBars},
      {TVM_ENSUREVISIBLE, B::Before, &C::InnerMovedScrollBars},
      {LVM_SETITEMCOUNT, B::Before, &C::InnerMovedScrollBars},
      {VXSM_ITEMUPDATED, B::Before, &C::InnerMovedScrollBars},
      {VXSM_OPTIONSCHANGED, B::Before, &C::InnerMovedScrollBars},
      {VXSM_REFRESHFOLDER, B::Before, &C::InnerMovedScrollBars},
  };
  // Messages the table does not list are handled through Base.
  vxDispatchInnerMessageTable<Base>(self, table, m);
}

// Resynchronises the container's bars when the scope ends, however it ends.
class TSyncOnExit {
 public:
  // Holds the container without owning it; the container must outlive the guard.
  explicit TSyncOnExit(TvxContainer* container) : container_(container) {}
  // Runs during unwinding too, so a throwing event handler still leaves the bars in step; it is
  // skipped while the container is being destroyed.
  ~TSyncOnExit() {
    if (!container_->IsDestroying()) container_->SyncScrollBarsWithInner(false);
  }
  // Not copyable, so each guard triggers exactly one sync.
  TSyncOnExit(const TSyncOnExit&) = delete;
  TSyncOnExit& operator=(const TSyncOnExit&) = delete;

 private:
  TvxContainer* container_;
};

// The exit of both controls: the data binding commits once (not again
// from a focus change it causes); a failing commit gives the control the
// focus back and goes on.
template <class Control>
void CommitOnExit(Control* control, TvxDataBinding* binding, bool& exiting) {
  // If the commit moves the focus and DoExit runs again, the inner call returns at once because
  // exiting is already set.
  if (control->IsDestroying() || exiting) return;
  exiting = true;
  // The flag is cleared on every way out, including the rethrow below.
  TScopeExit done([&] { exiting = false; });
  try {
    binding->CommitOnExit();
  } catch (...) {
    // The focus returns to the control before the exception goes on to the caller, so the base
    // DoExit of the caller never runs for a failed commit.
    control->SetFocus();
    throw;
  }
}

// The data binding of both controls, its three callbacks bound to the
// container: a change of the data to its spare update hook, a change of
// its state to a refresh of the look, a request for data to its spare
// paint hook.
std::unique_ptr<TvxDataBinding> NewDataBinding(TvxContainer* container, const TvxDataBindingClass& cls) {
  // The callbacks capture the raw container pointer; both container destructors reset the binding
  // explicitly.
  std::unique_ptr<TvxDataBinding> binding = cls(container);
  binding->OnDataChanged = [container](intptr_t, intptr_t) { container->SpareUpdateHook(); };
  binding->OnStateChanged = [container] { container->RequestViewRefresh(); };
  binding->OnUpdateData = [container] { container->SparePaintHook(); };
  return binding;
}

// The control is both the binding's owner and its data component.
std::unique_ptr<TvxDataBinding> NoDataBinding(TComponent* owner) {
  // The default factory that GetDataBindingClass returns in both controls.
  return std::make_unique<TvxDataBinding>(owner, owner);
}

// An action offered to a view, handed to its container's binding; none
// while the container goes.
template <class Container>
bool OfferToBinding(Container* container, TBasicAction* action,
                    bool (TvxCustomDataBinding::*offer)(TBasicAction*)) {
  // False when there is no container or it is being destroyed, so the action counts as not
  // handled; the view's base handling is never called.
  return container && !container->IsDestroying() && (container->DataBinding()->*offer)(action);
}

// Both controls, once their inner view's events are bound: the view
// becomes the container's inner control, the bars step by one, and the
// control takes its first size.
void AdoptInnerView(TvxContainer* container, TWinControl* inner, int width, int height) {
  container->SetInnerControl(inner);
  container->HScrollBar()->SetSmallChange(1);
  container->VScrollBar()->SetSmallChange(1);
  // Only the size changes since Left and Top are kept: the tree uses 121 by 97, the list 250 by
  // 150.
  container->SetBounds(container->Left(), container->Top(), width, height);
}

}  // namespace

// --- The tree ---------------------------------------------------------------------------

TvxInnerShellTreeView::TvxInnerShellTreeView(TComponent* owner) : TvxCustomInnerShellTreeView(owner) {
  SetBorderStyle(bsNone);
  SetParentColor(false);
  SetParentFont(true);
}

// storedFolder_ is owned here; it holds a copy only while the window is absent, and null
// otherwise.
TvxInnerShellTreeView::~TvxInnerShellTreeView() { vxPidlFree(storedFolder_); }

TWinControl* TvxInnerShellTreeView::GetControlContainer() { return container_; }

// Without a window the indent lives in storedIndent_, where -1 means none stored; with one it goes
// straight to the tree.
int TvxInnerShellTreeView::IndentValue() { return HandleAllocated() ? Indent() : storedIndent_; }

void TvxInnerShellTreeView::SetIndentValue(int value) {
  if (HandleAllocated())
    SetIndent(value);
  else
    storedIndent_ = value;
}

// The caller owns the returned copy; with a window it is the selected node's pidl, or null when
// nothing is selected.
PItemIDList TvxInnerShellTreeView::CurrentFolder() {
  if (!HandleAllocated()) return vxPidlCopy(storedFolder_);
  TTreeNode* selected = Selected();
  return selected ? vxPidlCopy(NodePidl(selected)) : nullptr;
}

void TvxInnerShellTreeView::CreateWnd() {
  // The base makes the window first; the stored indent and folder are applied to it afterwards.
  TvxCustomInnerShellTreeView::CreateWnd();
  if (storedIndent_ != -1) SetIndent(storedIndent_);
  PItemIDList folder = storedFolder_;
  // Ownership moves to the local: storedFolder_ stays null from here and freeFolder frees the copy
  // however the method ends.
  storedFolder_ = nullptr;
  TScopeExit freeFolder([folder] { vxPidlFree(folder); });
  PCItemIDList resolved = folder;
  // Only a stored folder that resolves against the root is navigated to; the resolved pidl is lent
  // to the message for the send, and the linked list is brought in line after it.
  if (folder && vxShellResolveRootPidl(resolved, Root(), true, true)) {
    SendMessageA(Handle(), VXSM_NAVIGATE, WPARAM(resolved), 0);
    SyncLinkedControls();
  }
  // The bars are synced with the new window whether or not a folder was restored.
  if (container_) container_->SyncScrollBarsWithInner(false);
}

void TvxInnerShellTreeView::DestroyWnd() {
  vxPidlFree(storedFolder_);
  // The selection and indent are read while the handle still exists, so CreateWnd can restore
  // them; the previous stored copy is freed first.
  storedFolder_ = CurrentFolder();
  storedIndent_ = Indent();
  TvxCustomInnerShellTreeView::DestroyWnd();
}

void TvxInnerShellTreeView::ScrollWithBar(TScrollBarKind kind, TScrollCode code, int& position, HWND bar) {
  const int native = kind == sbHorizontal ? SB_HORZ : SB_VERT;
  // Newer systems take the thumb's place from the bar, not the message.
  if (kind == sbVertical && code == scTrack && IsVistaOrLater()) {
    // The thumb's position is written to the tree's own bar before the default procedure sees the
    // track message.
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
  }
  // Goes straight to the saved default procedure, with the container's bar handle, or null, as
  // lParam.
  CallWindowProcA(defWndProc_, Handle(), kind == sbHorizontal ? WM_HSCROLL : WM_VSCROLL,
                  MAKEWPARAM(code, position), LPARAM(bar));
  // position is replaced by the tree's real position, which the caller then shows on the
  // container's bar.
  position = GetScrollPos(Handle(), native);
}

void TvxInnerShellTreeView::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
  // Without a container the tree's own drag handling runs; with one the container decides and
  // drops.
  if (!container_) return TvxCustomInnerShellTreeView::DragOver(source, x, y, state, accept);
  container_->InnerDragOver(this, source, x, y, state, accept);
}

void TvxInnerShellTreeView::DragDrop(TObject* source, int x, int y) {
  if (!container_) return TvxCustomInnerShellTreeView::DragDrop(source, x, y);
  container_->InnerDragDrop(this, source, x, y);
}

bool TvxInnerShellTreeView::ExecuteAction(TBasicAction* action) {
  // Actions go only to the container's binding.
  return OfferToBinding(container_, action, &TvxCustomDataBinding::ExecuteControlAction);
}

bool TvxInnerShellTreeView::UpdateTargetAction(TBasicAction* action) {
  return OfferToBinding(container_, action, &TvxCustomDataBinding::UpdateControlAction);
}

void TvxCustomShellTreeView::FilterInnerControlMessage(TvxInnerMessage& m) {
  DispatchInnerView<TvxCustomEditContainer>(this, m);
}

TvxCustomShellTreeView::TvxCustomShellTreeView(TComponent* owner) : TvxCustomEditContainer(owner) {
  // The inner view has no owner component; the container owns it through inner_ and resets it in
  // its destructor.
  inner_ = std::make_unique<TvxInnerShellTreeView>(nullptr);
  inner_->SetContainer(this);
  inner_->SetParent(this);
  // Each handler re-raises the inner view's event as the container's, with the container as
  // sender, and does nothing when no handler is set.
  inner_->OnAddFolder = [this](TObject*, TvxShellFolder* folder, bool& accept) {
    if (OnAddFolder) OnAddFolder(this, folder, accept);
  };
  inner_->OnChange = [this](TObject*, TTreeNode* node) {
    // Events after a visible change (change, collapse, edit, expand) resync the bars once the
    // handler returns or throws, even with no handler set.
    TSyncOnExit sync(this);
    if (OnChange) OnChange(this, node);
  };
  inner_->OnChanging = [this](TObject*, TTreeNode* node, bool& allow) {
    if (OnChanging) OnChanging(this, node, allow);
  };
  inner_->OnCollapsed = [this](TObject*, TTreeNode* node) {
    TSyncOnExit sync(this);
    if (OnCollapsed) OnCollapsed(this, node);
  };
  inner_->OnCollapsing = [this](TObject*, TTreeNode* node, bool& allow) {
    if (OnCollapsing) OnCollapsing(this, node, allow);
  };
  inner_->OnEdited = [this](TObject*, TTreeNode* node, String& s) {
    TSyncOnExit sync(this);
    if (OnEdited) OnEdited(this, node, s);
  };
  inner_->OnEditing = [this](TObject*, TTreeNode* node, bool& allow) {
    if (OnEditing) OnEditing(this, node, allow);
  };
  inner_->OnExpanded = [this](TObject*, TTreeNode* node) {
    TSyncOnExit sync(this);
    if (OnExpanded) OnExpanded(this, node);
  };
  inner_->OnExpanding = [this](TObject*, TTreeNode* node, bool& allow) {
    if (OnExpanding) OnExpanding(this, node, allow);
  };
  inner_->OnShellChange = [this](TObject*, LONG event, PCItemIDList list1, PCItemIDList list2) {
    if (OnShellChange) OnShellChange(this, event, list1, list2);
  };
  // A root switch only resyncs the bars; the tree raises no event of its own for it.
  inner_->OnRootSwitched = [this](TObject*, TvxCustomShellRoot*) { HandleRootSwitched(); };
  AdoptInnerView(this, inner_.get(), 121, 97);
}

TvxCustomShellTreeView::~TvxCustomShellTreeView() {
  // The inner view goes first, then the binding whose callbacks point back at this container.
  inner_.reset();
  dataBinding_.reset();
}

TvxDataBinding* TvxCustomShellTreeView::DataBinding() const {
  // Created on first request, also from const callers; the class from GetDataBindingClass decides
  // its kind.
  if (!dataBinding_) dataBinding_ = NewDataBinding(const_cast<TvxCustomShellTreeView*>(this), GetDataBindingClass());
  return dataBinding_.get();
}

TvxDataBindingClass TvxCustomShellTreeView::GetDataBindingClass() const { return &NoDataBinding; }

void TvxCustomShellTreeView::HandleRootSwitched() { SyncScrollBarsWithInner(false); }

void TvxCustomShellTreeView::SetIndent(int value) {
  const int old = inner_->IndentValue();
  inner_->SetIndentValue(value);
  // The bars resync only when the indent really changed; without a window the stored value is
  // compared.
  if (inner_->IndentValue() != old) SyncScrollBarsWithInner(false);
}

TvxCustomShellListView* TvxCustomShellTreeView::ShellListView() const {
  // The inner tree keeps the link as a list's inner view; its container is returned, or null when
  // the link is absent or not a shell list view.
  auto* linked = dynamic_cast<TvxInnerShellListView*>(inner_->LinkedListView());
  return linked ? linked->Container() : nullptr;
}

void TvxCustomShellTreeView::SetShellListView(TvxCustomShellListView* value) {
  // Linking goes through the list's inner view; null unlinks.
  inner_->SetLinkedListView(value ? value->InnerListView() : nullptr);
}

PItemIDList TvxCustomShellTreeView::GetNodePidl(TTreeNode* node) {
  // A null node gives null; any other result is a copy the caller frees.
  if (!node) return nullptr;
  TvxShellTreeItemProducer* producer = inner_->ProducerOf(node);
  // A node whose producer has a folder list gives a copy of that list; otherwise the root is
  // resolved first so the node's pidl can be read.
  if (producer && producer->FolderList()) return vxPidlCopy(producer->FolderList());
  inner_->Root()->EnsureResolved();
  return vxPidlCopy(inner_->NodePidl(node));
}

// Null while the control is being destroyed; otherwise a copy the caller frees.
PItemIDList TvxCustomShellTreeView::GetCurrentPidl() { return IsDestroying() ? nullptr : inner_->CurrentFolder(); }

void TvxCustomShellTreeView::ScrollContentBy(TScrollBarKind kind, TScrollCode scrollCode, int& scrollPos) {
  // The base moves the container's bar first; then the tree scrolls by the bar's code and
  // scrollPos takes the tree's position.
  TvxCustomEditContainer::ScrollContentBy(kind, scrollCode, scrollPos);
  if (!Enabled() || !inner_->HandleAllocated()) return;
  TvxControlScrollBar* bar = kind == sbHorizontal ? HScrollBar() : VScrollBar();
  inner_->ScrollWithBar(kind, scrollCode, scrollPos, bar->HandleAllocated() ? bar->Handle() : nullptr);
  // Unlike the list, the final sync passes true.
  SyncScrollBarsWithInner(true);
}

void TvxCustomShellTreeView::Loaded() {
  TvxCustomEditContainer::Loaded();
  // After loading, the bars are synced once with the loaded settings.
  SyncScrollBarsWithInner(false);
}

void TvxCustomShellTreeView::DoExit() {
  // The binding commits before the base's exit handling; a failed commit rethrows, so the base
  // DoExit does not run then.
  CommitOnExit(this, DataBinding(), exiting_);
  TvxCustomEditContainer::DoExit();
}

// --- The list ---------------------------------------------------------------------------

TvxInnerShellListView::TvxInnerShellListView(TComponent* owner) : TvxCustomInnerShellListView(owner) {
  SetBorderStyle(bsNone);
  SetParentColor(false);
  SetParentFont(true);
  SetShowColumnHeaders(true);
  // headerCanvas_ wraps the list's own canvas and is the one the header is painted with.
  headerCanvas_ = std::make_unique<TvxCanvas>(Canvas());
}

TvxInnerShellListView::~TvxInnerShellListView() {
  headerCanvas_.reset();
  // The header hook is removed before the stored folder copy is freed.
  UnhookHeader();
  vxPidlFree(storedFolder_);
}

TWinControl* TvxInnerShellListView::GetControlContainer() { return container_; }

PItemIDList TvxInnerShellListView::CurrentFolder() {
  // Without a window the stored copy is returned; with one the root is resolved and its pidl
  // copied, since the list shows its root folder.
  if (!HandleAllocated()) return vxPidlCopy(storedFolder_);
  Root()->EnsureResolved();
  return vxPidlCopy(Root()->Pidl());
}

void TvxInnerShellListView::BrowseTo(PCItemIDList list) {
  // With a window it navigates now; without one it keeps a copy, freeing any earlier one, for
  // CreateWnd to restore.
  if (HandleAllocated()) return FollowTreeSelection(list);
  vxPidlFree(storedFolder_);
  storedFolder_ = vxPidlCopy(list);
}

void TvxInnerShellListView::CreateWnd() {
  TvxCustomInnerShellListView::CreateWnd();
  PItemIDList folder = storedFolder_;
  storedFolder_ = nullptr;
  TScopeExit freeFolder([folder] { vxPidlFree(folder); });
  PCItemIDList resolved = folder;
  // A stored folder that resolves against the root is shown again and linked controls follow; the
  // local copy is freed on every exit.
  if (folder && vxShellResolveRootPidl(resolved, Root(), true, false)) {
    FollowTreeSelection(resolved);
    SyncLinkedControls();
  }
  // The list may have made its header before its procedure saw the
  // creation.
  if (!header_ && ViewStyle() == vsReport) HookHeader(ListView_GetHeader(Handle()));
  // The bars are synced with the new window whether or not a folder was restored.
  if (container_) container_->SyncScrollBarsWithInner(false);
}

void TvxInnerShellListView::DestroyWnd() {
  vxPidlFree(storedFolder_);
  // The folder is saved and the header unhooked before the base destroys the window, whose child
  // header goes with it.
  storedFolder_ = CurrentFolder();
  UnhookHeader();
  TvxCustomInnerShellListView::DestroyWnd();
}

void TvxInnerShellListView::Navigate(PCItemIDList list) {
  TvxCustomInnerShellListView::Navigate(list);
  if (!HandleAllocated()) return;
  // After navigating, both directions return to the start so the new folder shows from its first
  // item; skipped without a window.
  SendMessageA(Handle(), WM_HSCROLL, SB_TOP, 0);
  SendMessageA(Handle(), WM_VSCROLL, SB_TOP, 0);
}

bool TvxInnerShellListView::CompareFolders(TvxShellFolder* a, TvxShellFolder* b, int& result) {
  // False leaves the comparison to the caller; with a handler, it sets result and true is
  // returned.
  if (!container_ || !container_->OnCompareFolders) return false;
  container_->OnCompareFolders(container_, a, b, result);
  return true;
}

void TvxInnerShellListView::Change(TListItem* item, TItemChange change) {
  TvxCustomInnerShellListView::Change(item, change);
  // Every change the base reports is passed on to the container.
  HandleItemChange(this, item, change);
}

void TvxInnerShellListView::HandleItemChange(TObject*, TListItem* item, TItemChange change) {
  // A missing container or null item reports nothing.
  if (!container_ || !item) return;
  // Bars resync after the handler, even if it throws.
  TSyncOnExit sync(container_);
  if (container_->OnChange) container_->OnChange(container_, item, change);
}

void TvxInnerShellListView::DoSelectItem(TListItem* item, bool selected) {
  TvxCustomInnerShellListView::DoSelectItem(item, selected);
  // Selection is reported to the container after the base has handled it.
  if (container_ && container_->OnSelectItem) container_->OnSelectItem(container_, item, selected);
}

void TvxInnerShellListView::ScrollWithBar(TScrollBarKind kind, TScrollCode code, int& position, HWND bar) {
  // current is read before anything scrolls; track moves become relative scrolls from it.
  const int current = GetScrollPos(Handle(), kind == sbHorizontal ? SB_HORZ : SB_VERT);
  auto send = [this, bar](UINT message, int scrollCode, int pos) {
    CallWindowProcA(defWndProc_, Handle(), message, MAKEWPARAM(scrollCode, pos), LPARAM(bar));
  };
  auto scrollBy = [this](int dx, int dy) { CallWindowProcA(defWndProc_, Handle(), LVM_SCROLL, WPARAM(dx), LPARAM(dy)); };
  // Codes other than track go to the default procedure as they are, and the list's real position
  // is read back.
  if (code != scTrack) {
    send(kind == sbHorizontal ? WM_HSCROLL : WM_VSCROLL, code, position);
    position = GetScrollPos(Handle(), kind == sbHorizontal ? SB_HORZ : SB_VERT);
    return;
  }
  // During tracking, position keeps the thumb's value and is not read back.
  if (kind == sbHorizontal) {
    // The list style scrolls by whole columns, one line message each.
    if (ViewStyle() == vsList) {
      // Example: from column 2 to 5 sends three SB_LINERIGHT messages with 3, 4, 5; from 5 to 2,
      // three SB_LINELEFT. Other styles pass the difference to LVM_SCROLL as dx.
      for (int p = current + 1; p <= position; ++p) send(WM_HSCROLL, SB_LINERIGHT, p);
      for (int p = current - 1; p >= position; --p) send(WM_HSCROLL, SB_LINELEFT, p);
    } else {
      scrollBy(position - current, 0);
    }
    return;
  }
  switch (ViewStyle()) {
    case vsIcon:
    // Icon styles pass the bar difference to LVM_SCROLL unchanged.
    case vsSmallIcon: scrollBy(0, position - current); break;
    case vsReport: {
      // The report style's bar counts rows, LVM_SCROLL takes pixels: the
      // rows' own height, which the icons may make taller than the text.
      RECT row{};
      const int rowHeight = ListView_GetItemRect(Handle(), 0, &row, LVIR_BOUNDS)
                                ? int(row.bottom - row.top)
                                : container_->vxCanvas()->LineHeightForFont(Font()) + 1;
      // The start is the top row index, not the bar position. Example: top row 10, thumb at 14,
      // rows 18 pixels high scroll 72 pixels down; with no first item, the font's line height plus
      // one is the row height.
      scrollBy(0, (position - ListView_GetTopIndex(Handle())) * rowHeight);
      break;
    }
    // Vertical tracking does nothing in the list style.
    case vsList: break;
  }
}

bool TvxInnerShellListView::ExecuteAction(TBasicAction* action) {
  return OfferToBinding(container_, action, &TvxCustomDataBinding::ExecuteControlAction);
}

bool TvxInnerShellListView::UpdateTargetAction(TBasicAction* action) {
  return OfferToBinding(container_, action, &TvxCustomDataBinding::UpdateControlAction);
}

// --- The header ---------------------------------------------------------------------------

void TvxInnerShellListView::HookHeader(HWND header) {
  // A null handle or the one already hooked is ignored; any earlier hook goes first, so at most
  // one header is hooked.
  if (!header || header == header_) return;
  UnhookHeader();
  header_ = header;
  // Every header message goes through HeaderWndProc, which passes unlisted ones to the procedure
  // the hook replaced.
  headerHook_ = vxGetWindowProcController()->HookHandleWindowProc(header, [this](TMessage& m) { HeaderWndProc(m); });
  // Hot tracking is added to the header's style.
  SetWindowLongPtrA(header, GWL_STYLE, GetWindowLongPtrA(header, GWL_STYLE) | HDS_HOTTRACK);
}

void TvxInnerShellListView::UnhookHeader() {
  // The controller may already be gone; the hook is then only forgotten. With nothing hooked, only
  // the fields are reset.
  if (headerHook_)
    if (TvxWindowProcController* controller = vxGetWindowProcController()) controller->UnhookWindowProc(headerHook_);
  headerHook_ = nullptr;
  header_ = nullptr;
  pressedHeaderItem_ = -1;
}

void TvxInnerShellListView::InvalidateHeader() {
  // The background is not erased, since the header swallows WM_ERASEBKGND.
  if (header_) InvalidateRect(header_, nullptr, FALSE);
}

// Takes a screen point and returns the item under it, or -1 off the items or on a divider, so a
// resize grip never counts as an item.
int TvxInnerShellListView::HeaderItemAt(TPoint screen) {
  HDHITTESTINFO hit{};
  hit.pt = {screen.X, screen.Y};
  ::ScreenToClient(header_, &hit.pt);
  const int index = int(SendMessageA(header_, HDM_HITTEST, 0, LPARAM(&hit)));
  return hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN) ? -1 : index;
}

// The header's messages, on their way to its own window procedure.
void TvxInnerShellListView::HeaderWndProc(TMessage& m) {
  using B = TBaseCall;
  using V = TvxInnerShellListView;
  // Painting and erasing are taken over, HeaderPressed is listed Before and HeaderCaptureChanged
  // After, and VXSM_HEADERITEMINFO is answered by QueryHeaderItem.
  static constexpr TMessageEntry<V> table[] = {
      {WM_PAINT, B::Instead, &V::PaintHeaderMessage},
      {WM_PRINTCLIENT, B::Instead, &V::PaintHeaderMessage},
      {WM_ERASEBKGND, B::Instead, &V::HeaderEraseBackground},
      {WM_LBUTTONDOWN, B::Before, &V::HeaderPressed},
      {WM_CAPTURECHANGED, B::After, &V::HeaderCaptureChanged},
      {VXSM_HEADERITEMINFO, B::Instead, &V::HeaderItemInfo},
  };
  RunMessageTable(this, table, m.Msg, m, [this, &m] { vxCallPreviousWindowProc(headerHook_, m); });
}

// Result 1 reports the background as erased, so painting alone fills it.
void TvxInnerShellListView::HeaderEraseBackground(TMessage& m) { m.Result = 1; }

// The header took the capture for a press on an item: the item shows
// pressed until the capture goes.
void TvxInnerShellListView::HeaderPressed(TMessage& m) {
  // Only with column clicks on and only while the header holds the capture; the client point is
  // turned into a screen one for HeaderItemAt.
  if (!ColumnClick() || GetCapture() != header_) return;
  POINT p = m.Point();
  ::ClientToScreen(header_, &p);
  pressedHeaderItem_ = HeaderItemAt(TPoint(p.x, p.y));
}

void TvxInnerShellListView::HeaderCaptureChanged(TMessage&) {
  // When the capture leaves, only the pressed item's rectangle is repainted, so it draws
  // unpressed, and the press is forgotten.
  if (pressedHeaderItem_ < 0) return;
  RECT r{};
  Header_GetItemRect(header_, pressedHeaderItem_, &r);
  InvalidateRect(header_, &r, FALSE);
  pressedHeaderItem_ = -1;
}

void TvxInnerShellListView::HeaderItemInfo(TMessage& m) {
  // wParam is the item's display position, lParam points at the THeaderItemInfo to fill.
  QueryHeaderItem(m.WParamNumber<int>(), *m.LParamAs<THeaderItemInfo>());
}

void TvxInnerShellListView::PaintHeaderMessage(TMessage& m) {
  PAINTSTRUCT paint{};
  HDC dc = m.DC();
  // A message carrying a context is painted into it; otherwise BeginPaint supplies one and
  // EndPaint runs however painting ends.
  const bool ownDC = !dc;
  if (ownDC) dc = BeginPaint(header_, &paint);
  TScopeExit endPaint([&] {
    if (ownDC) EndPaint(header_, &paint);
  });
  // The list's canvas gives back a context of its own first.
  auto* platformCanvas = static_cast<TControlCanvas*>(Canvas());
  // The canvas is locked while it borrows the header's context and afterwards drops the handle and
  // unlocks, so it never keeps that context.
  platformCanvas->Lock();
  platformCanvas->FreeHandle();
  platformCanvas->SetHandle(dc);
  platformCanvas->Refresh();
  TScopeExit release([platformCanvas] {
    platformCanvas->SetHandle(nullptr);
    platformCanvas->Unlock();
  });
  PaintHeader();
}

void TvxInnerShellListView::PaintHeader() {
  TvxCanvas* canvas = headerCanvas_.get();
  // Without a container the root look and feel is used.
  TvxLookAndFeel* lookAndFeel = container_ ? container_->Style()->GetLookAndFeel() : vxGetLookAndFeelRoot();
  canvas->BrushObject()->SetColor(clBtnFace);
  canvas->AssignFontObject(Font());
  RECT client{};
  GetClientRect(header_, &client);
  // The caption colour is chosen with the header's client height.
  canvas->FontObject()->SetColor(vxHeaderCaptionColor(canvas, lookAndFeel, client.bottom));
  // Runs to Count inclusive: the extra position is the empty area right of the last column, which
  // QueryHeaderItem treats on its own.
  for (int i = 0; i <= Columns()->Count(); ++i)
    vxPaintHeaderItem(header_, i, canvas, lookAndFeel, SmallImages());
}

void TvxInnerShellListView::QueryHeaderItem(int position, THeaderItemInfo& info) {
  // info starts cleared, so the extra position has no image or caption.
  info = THeaderItemInfo();
  const int count = Columns()->Count();
  if (position < count) {
    TListColumn* column = Columns()->Items(position);
    info.ImageIndex = column->ImageIndex();
    info.Alignment = uint8_t(column->Alignment());
    info.Caption = column->Caption();
  }
  const bool ordered = vxHeaderKnowsOrder();
  // With order support, position is the display order and index the header's item index; otherwise
  // both are the same.
  const int index = ordered ? int(SendMessageA(header_, HDM_ORDERTOINDEX, WPARAM(position), 0)) : position;
  RECT r{};
  if (position != count) {
    if (ordered) {
      Header_GetItemRect(header_, index, &r);
    } else {
      // Old common controls: the widths of the items before it.
      auto width = [this](int i) {
        HDITEMA item{};
        item.mask = HDI_WIDTH;
        SendMessageA(header_, HDM_GETITEMA, WPARAM(i), LPARAM(&item));
        return item.cxy;
      };
      // Example: widths 100 and 80 give item 2 a left edge of 180; the height is the header
      // window's.
      for (int i = 0; i < index; ++i) r.left += width(i);
      RECT window{};
      GetWindowRect(header_, &window);
      r.bottom = window.bottom - window.top;
      r.right = r.left + width(index);
    }
  } else {
    // Past the last column the rectangle is the client area from the last displayed column's right
    // edge; with no columns it is the whole client area.
    GetClientRect(header_, &r);
    if (count > 0) {
      RECT last{};
      const int lastIndex = ordered ? int(SendMessageA(header_, HDM_ORDERTOINDEX, WPARAM(count - 1), 0)) : count - 1;
      Header_GetItemRect(header_, lastIndex, &last);
      r.left = last.right;
    }
  }
  info.Rect = TRect(r.left, r.top, r.right, r.bottom);

  bool hotTracking = ColumnClick();
  // Hot tracking shows only with column clicks on and no column having an image.
  for (int i = 0; i < count && hotTracking; ++i) hotTracking = Columns()->Items(i)->ImageIndex() < 0;
  POINT cursor{};
  GetCursorPos(&cursor);
  // An item is hot only while the cursor is over the header window itself.
  const int hot = hotTracking && WindowFromPoint(cursor) == header_ ? HeaderItemAt(TPoint(cursor.x, cursor.y)) : -1;
  // A disabled parent wins over pressed, pressed over hot; the extra position is never pressed or
  // hot.
  if (Parent() && !Parent()->Enabled())
    info.State = vxbsDisabled;
  else if (index == pressedHeaderItem_ && position != count)
    info.State = vxbsPressed;
  else if (index == hot && position != count)
    info.State = vxbsHot;
  else
    info.State = vxbsNormal;
}

// The list view's header, once made, draws through the look and feel.
void TvxInnerShellListView::ChildWindowCreated(HWND child) {
  TvxCustomInnerShellListView::ChildWindowCreated(child);
  char className[81] = {};
  // Names longer than the buffer are cut and do not match; the comparison ignores case.
  GetClassNameA(child, className, sizeof(className));
  if (lstrcmpiA(className, WC_HEADERA) == 0) HookHeader(child);
}

void TvxCustomShellListView::FilterInnerControlMessage(TvxInnerMessage& m) {
  DispatchInnerView<TvxCustomEditContainer>(this, m);
}

TvxCustomShellListView::TvxCustomShellListView(TComponent* owner) : TvxCustomEditContainer(owner) {
  inner_ = std::make_unique<TvxInnerShellListView>(nullptr);
  inner_->SetContainer(this);
  inner_->SetParent(this);
  // Events are passed on with the container as sender; the folder-entering event drops its wide
  // string.
  inner_->OnFolderEntering = [this](TObject*, PCItemIDList list, const WideString&) {
    if (OnFolderEntering) OnFolderEntering(this, list);
  };
  inner_->OnAddFolder = [this](TObject*, TvxShellFolder* folder, bool& accept) {
    if (OnAddFolder) OnAddFolder(this, folder, accept);
  };
  inner_->OnItemLaunching = [this](TObject*, PCItemIDList list, bool& handled) {
    if (OnItemLaunching) OnItemLaunching(this, list, handled);
  };
  // A root switch raises the container's OnRootSwitched, then resyncs the bars.
  inner_->OnRootSwitched = [this](TObject*, TvxCustomShellRoot*) { HandleRootSwitched(); };
  inner_->OnShellChange = [this](TObject*, LONG event, PCItemIDList list1, PCItemIDList list2) {
    if (OnShellChange) OnShellChange(this, event, list1, list2);
  };
  AdoptInnerView(this, inner_.get(), 250, 150);
}

TvxCustomShellListView::~TvxCustomShellListView() {
  inner_.reset();
  dataBinding_.reset();
}

TvxDataBinding* TvxCustomShellListView::DataBinding() const {
  if (!dataBinding_) dataBinding_ = NewDataBinding(const_cast<TvxCustomShellListView*>(this), GetDataBindingClass());
  return dataBinding_.get();
}

TvxDataBindingClass TvxCustomShellListView::GetDataBindingClass() const { return &NoDataBinding; }

void TvxCustomShellListView::HandleRootSwitched() {
  // Bars resync after the handler, even if it throws.
  TSyncOnExit sync(this);
  if (OnRootSwitched) OnRootSwitched(this);
}

// Null while the control is being destroyed; otherwise a copy the caller frees.
PItemIDList TvxCustomShellListView::GetCurrentPidl() { return IsDestroying() ? nullptr : inner_->CurrentFolder(); }

void TvxCustomShellListView::ScrollContentBy(TScrollBarKind kind, TScrollCode scrollCode, int& scrollPos) {
  TvxCustomEditContainer::ScrollContentBy(kind, scrollCode, scrollPos);
  if (!Enabled() || !inner_->HandleAllocated()) return;
  TvxControlScrollBar* bar = kind == sbHorizontal ? HScrollBar() : VScrollBar();
  inner_->ScrollWithBar(kind, scrollCode, scrollPos, bar->HandleAllocated() ? bar->Handle() : nullptr);
  // As in the tree, but the final sync passes false.
  SyncScrollBarsWithInner(false);
}

void TvxCustomShellListView::HandleLookAndFeelChange(TvxLookAndFeel* sender, TvxLookAndFeelValues changedValues) {
  TvxCustomEditContainer::HandleLookAndFeelChange(sender, changedValues);
  // The header draws through the look and feel, so it is repainted on each change when inner_
  // exists.
  if (inner_) inner_->InvalidateHeader();
}

void TvxCustomShellListView::Loaded() {
  TvxCustomEditContainer::Loaded();
  // After loading, the bars are synced once with the loaded settings.
  SyncScrollBarsWithInner(false);
}

void TvxCustomShellListView::DoExit() {
  // The binding commits before the base's exit handling; a failed commit rethrows, so the base
  // DoExit does not run then.
  CommitOnExit(this, DataBinding(), exiting_);
  TvxCustomEditContainer::DoExit();
}

// --- Published properties ---------------------------------------------------------------

TClass TvxShellOptionsClass() {
  using O = TvxShellOptions;
  // Built once on the first call; each property gives its name, getter, setter and default value.
  static const TClassInfo info(
      "TvxShellOptions", TPersistentClass(),
      {
          BooleanProp<O>("ContextMenus", &O::ContextMenus, &O::SetContextMenus, true),
          BooleanProp<O>("ShowFolders", &O::ShowFolders, &O::SetShowFolders, true),
          BooleanProp<O>("ShowNonFolders", &O::ShowNonFolders, &O::SetShowNonFolders, true),
          BooleanProp<O>("ShowHidden", &O::ShowHidden, &O::SetShowHidden, false),
          BooleanProp<O>("ShowToolTip", &O::ShowToolTip, &O::SetShowToolTip, true),
          BooleanProp<O>("TrackShellChanges", &O::TrackShellChanges, &O::SetTrackShellChanges, true),
      });
  return &info;
}

TClass TvxShellTreeViewOptionsClass() {
  // Adds no properties; it differs from its parent only in name.
  static const TClassInfo info("TvxShellTreeViewOptions", TvxShellOptionsClass(), {});
  return &info;
}

TClass TvxDragDropSettingsClass() {
  using D = TvxDragDropSettings;
  // The defaults equal the member initialisers of TvxDragDropSettings.
  static const TClassInfo info(
      "TvxDragDropSettings", TPersistentClass(),
      {
          BooleanProp<D>("AllowDragObjects", &D::AllowDragObjects, &D::SetAllowDragObjects, true),
          EnumProp<D>("DefaultDropEffect", &D::DefaultDropEffect, &D::SetDefaultDropEffect, deMove,
                      {"deCopy", "deMove", "deLink"}),
          SetOfProp<D>("DropEffect", &D::DropEffect, &D::SetDropEffect, vxAllDropEffects, {"deCopy", "deMove", "deLink"}),
          BooleanProp<D>("Scroll", &D::Scroll, &D::SetScroll, false),
      });
  return &info;
}

TClass TvxShellTreeRootClass() {
  using R = TvxCustomShellRoot;
  // CustomPath is held as wide text and is read and written as ANSI text through the active code
  // page.
  static const TClassInfo info(
      "TvxShellTreeRoot", TPersistentClass(),
      {
          EnumProp<R>("BrowseFolder", &R::BrowseFolder, &R::SetBrowseFolder, bfDesktop,
                      {"bfCustomPath", "bfAltStartup", "bfBitBucket", "bfCommonDesktopDirectory",
                       "bfCommonDocuments", "bfCommonFavorites", "bfCommonPrograms", "bfCommonStartMenu",
                       "bfCommonStartup", "bfCommonTemplates", "bfControls", "bfDesktop", "bfDesktopDirectory",
                       "bfDrives", "bfPrinters", "bfFavorites", "bfFonts", "bfHistory", "bfMyMusic",
                       "bfMyPictures", "bfNetHood", "bfProfile", "bfProgramFiles", "bfPrograms", "bfRecent",
                       "bfStartMenu", "bfStartUp", "bfTemplates"}),
          StringProp<R>(
              "CustomPath", [](const R& r) { return vdWideToAnsiString(r.CustomPath(), CP_ACP); },
              [](R& r, const String& path) { r.SetCustomPath(vdAnsiToWideString(path, CP_ACP)); }),
      });
  return &info;
}

TClass TvxShellTreeViewClass() {
  using T = TvxShellTreeView;
  // The last argument creates a TvxShellTreeView for a given owner.
  static const TClassInfo info(
      "TvxShellTreeView", TvxContainerClass(),
      {
          BooleanProp<T>("AutoExpand", &T::AutoExpand, &T::SetAutoExpand, false),
          IntegerProp<T>("ChangeDelay", &T::ChangeDelay, &T::SetChangeDelay, 0),
          ObjectProp<T>("DragDropSettings", &T::DragDropSettings),
          BooleanProp<T>("HideSelection", &T::HideSelection, &T::SetHideSelection, true),
          IntegerProp<T>("Indent", &T::Indent, &T::SetIndent),
          ObjectProp<T>("Options", &T::Options),
          // The inner tree starts with right-click selection on; the writer
          // leaves a value out only where a new tree holds it too, so a tree
          // set to left-click selection still reads back so.
          BooleanProp<T>("RightClickSelect", &T::RightClickSelect, &T::SetRightClickSelect, false),
          ObjectProp<T>("Root", &T::Root),
          ComponentProp<T>("ShellListView", &T::ShellListView, &T::SetShellListView),
          BooleanProp<T>("ShowButtons", &T::ShowButtons, &T::SetShowButtons, true),
          BooleanProp<T>("ShowInfoTips", &T::ShowInfoTips, &T::SetShowInfoTips, false),
          BooleanProp<T>("ShowLines", &T::ShowLines, &T::SetShowLines, true),
          BooleanProp<T>("ShowRoot", &T::ShowRoot, &T::SetShowRoot, true),
          ComponentProp<T>("StateImages", &T::StateImages, &T::SetStateImages),
          BooleanProp<T>("TreeHotTrack", &T::TreeHotTrack, &T::SetTreeHotTrack, false),
      },
      [](TComponent* owner) -> TComponent* { return new TvxShellTreeView(owner); });
  return &info;
}

// Registers the platform's control classes, then the five classes built above.
void vxRegisterShellClasses() {
  RegisterControlClasses();
  RegisterPersistentClasses(
      {TvxShellOptionsClass(), TvxShellTreeViewOptionsClass(), TvxDragDropSettingsClass(), TvxShellTreeRootClass(),
       TvxShellTreeViewClass()});
}
