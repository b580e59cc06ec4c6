/*
 * Wraps the system list-view control, keeping columns, items and view settings in fields and
 * pushing them to the window whenever one exists. CreateWnd replays all of that state into each
 * new window, and DestroyWnd first saves column widths the user may have dragged. Stored items are
 * handed to the window as callbacks, so the window asks for their text, image and state through
 * display-info notifications. An owner-data list keeps only a count, and a single shared fetched_
 * item is refilled by OnData for each request. CN_NOTIFY messages pass through a table to handlers
 * that turn them into the view's events.
 */
#include "platform/ui/ListView.h"

#include <algorithm>

namespace {

// The window of a view, or nullptr while there is none.
HWND ViewWindow(TCustomListView* view) { return view->HandleAllocated() ? view->Handle() : nullptr; }

// Without a window there is nothing to redraw. The range is inclusive, so 3,3 redraws the single
// row 3.
void RedrawRows(HWND window, int first, int last) {
  if (window) SendMessageA(window, LVM_REDRAWITEMS, WPARAM(first), LPARAM(last));
}

// What every item answers in the state of its display request.
constexpr UINT kCallbackStates = LVIS_CUT | LVIS_OVERLAYMASK;

// The find flag of a search for a text within the captions, which the
// headers leave out.
constexpr UINT kFindSubstring = 0x0004;

}  // namespace

// LVS_AUTOARRANGE is read only in CreateParams, so SetStyleFlag recreates the window, and does so
// only when the value actually changes.
void TIconOptions::SetAutoArrange(bool value) { view_->SetStyleFlag(autoArrange_, value); }

// --- Columns --------------------------------------------------------------------------------

int TListColumn::Index() const {
  // The position is found by pointer identity, searching the whole vector on each call; a column
  // not in the vector would get Count().
  const auto& columns = view_->columns_.columns_;
  const auto it = std::find_if(columns.begin(), columns.end(), [this](const auto& c) { return c.get() == this; });
  return int(it - columns.begin());
}

// Without a window the fields simply wait, because CreateWnd calls this with insert true for every
// column. Later changes pass false to reset the existing column in place.
void TListColumn::Update(bool insert) {
  HWND window = ViewWindow(view_);
  if (!window) return;
  // alignment_ indexes this array directly, so its values 0, 1 and 2 give left, right and centre.
  static constexpr int formats[] = {LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_CENTER};
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  column.fmt = formats[alignment_];
  column.cx = width_;
  column.pszText = const_cast<char*>(caption_.c_str());
  // An image index of -1 or below sends no image bits at all.
  if (imageIndex_ >= 0) {
    column.mask |= LVCF_IMAGE;
    column.fmt |= LVCFMT_IMAGE;
    column.iImage = imageIndex_;
  }
  SendMessageA(window, insert ? LVM_INSERTCOLUMNA : LVM_SETCOLUMNA, WPARAM(Index()), reinterpret_cast<LPARAM>(&column));
}

void TListColumn::SetCaption(const String& caption) {
  caption_ = caption;
  Update(false);
}

// The user can drag a column wider, so while there is a window its width is the true one; width_
// is only the last value set or saved.
int TListColumn::Width() {
  HWND window = ViewWindow(view_);
  return window ? int(SendMessageA(window, LVM_GETCOLUMNWIDTH, WPARAM(Index()), 0)) : width_;
}

void TListColumn::SetWidth(int width) {
  width_ = width;
  if (HWND window = ViewWindow(view_)) SendMessageA(window, LVM_SETCOLUMNWIDTH, WPARAM(Index()), width);
}

void TListColumn::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  Update(false);
}

void TListColumn::SetImageIndex(int index) {
  imageIndex_ = index;
  Update(false);
}

// The new column is last, so Update(true) inserts it at position Count()-1. With no window,
// CreateWnd inserts it later.
TListColumn* TListColumns::Add() {
  columns_.push_back(std::unique_ptr<TListColumn>(new TListColumn(view_)));
  columns_.back()->Update(true);
  return columns_.back().get();
}

// The window and the vector remove the same index, so the columns after it shift down by one in
// both and keep matching.
void TListColumns::Delete(int index) {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  if (HWND window = ViewWindow(view_)) SendMessageA(window, LVM_DELETECOLUMN, WPARAM(index), 0);
  columns_.erase(columns_.begin() + index);
}

// Deleting from the end keeps each index valid at the moment it is used.
void TListColumns::Clear() {
  while (!columns_.empty()) Delete(Count() - 1);
}

// --- Items ------------------------------------------------------------------------------------

TListItem::TListItem(TListItems* owner) : owner_(owner) {}

TCustomListView* TListItem::ListView() const { return owner_->view_; }

// Every field is cleared because fetched_ is reused for each owner-data request; otherwise an
// earlier item's text or image would show at the new index.
void TListItem::Reset(int index) {
  index_ = index;
  caption_.clear();
  subItems_.Clear();
  data_ = nullptr;
  imageIndex_ = -1;
  overlayIndex_ = -1;
  cut_ = false;
}

// An owner-data item is only what the program answered: there is no window
// item to tell.
void TListItem::Changed() {
  if (ListView()->ownerData_) return;
  // LVM_UPDATE makes the window ask again for the callback text and image, so the new field values
  // appear.
  if (HWND window = ViewWindow(ListView())) SendMessageA(window, LVM_UPDATE, WPARAM(index_), 0);
}

void TListItem::SetCaption(const String& caption) {
  caption_ = caption;
  Changed();
}

void TListItem::SetImageIndex(int index) {
  imageIndex_ = index;
  Changed();
}

void TListItem::SetOverlayIndex(int index) {
  overlayIndex_ = index;
  Changed();
}

void TListItem::SetCut(bool value) {
  cut_ = value;
  Changed();
}

bool TListItem::HasState(UINT state) const {
  HWND window = ViewWindow(ListView());
  // False when there is no window. The mask limits the answer to the bits asked for, so asking
  // LVIS_SELECTED returns nothing about focus.
  return window && (SendMessageA(window, LVM_GETITEMSTATE, WPARAM(index_), LPARAM(state)) & state);
}

// stateMask restricts the change to the given bits, and value false clears them. This needs a
// window, because Handle() is used directly.
void TListItem::SetState(UINT state, bool value) {
  LVITEMA it{};
  it.stateMask = state;
  it.state = value ? state : 0;
  SendMessageA(ListView()->Handle(), LVM_SETITEMSTATE, WPARAM(index_), reinterpret_cast<LPARAM>(&it));
}

void TListItem::MakeVisible(bool partialOK) {
  SendMessageA(ListView()->Handle(), LVM_ENSUREVISIBLE, WPARAM(index_), partialOK);
}

void TListItem::Update() { RedrawRows(ViewWindow(ListView()), index_, index_); }

// codes is indexed by TDisplayCode. The system reads the wanted part from r.left, and an empty
// rect is returned when the call fails.
TRect TListItem::DisplayRect(TDisplayCode code) const {
  static constexpr LONG codes[] = {LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL, LVIR_SELECTBOUNDS};
  RECT r{};
  r.left = codes[code];
  if (!SendMessageA(ListView()->Handle(), LVM_GETITEMRECT, WPARAM(index_), reinterpret_cast<LPARAM>(&r))) return {};
  return TRect(r);
}

// The list edits only while it has the focus.
bool TListItem::EditCaption() {
  HWND window = ListView()->Handle();
  if (GetFocus() != window) SetFocus(window);
  // True when the window started the in-place edit.
  return SendMessageA(window, LVM_EDITLABELA, WPARAM(index_), 0) != 0;
}

void TListItem::CancelEdit() {
  if (HWND window = ViewWindow(ListView())) SendMessageA(window, LVM_CANCELEDITLABEL, 0, 0);
}

// The owner erases this item, so it is destroyed before the call returns.
void TListItem::Delete() { owner_->Delete(index_); }

TListItems::TListItems(TCustomListView* view) : view_(view), fetched_(this) {}

TListItems::~TListItems() = default;

// An owner-data list has no item objects; its size is only count_.
int TListItems::Count() const { return view_->ownerData_ ? count_ : int(items_.size()); }

// Negative counts become 0, so SetCount(-5) gives an empty list.
void TListItems::SetCount(int count) {
  if (!view_->ownerData_) throw EInvalidOperation("Only an owner-data list takes a count");
  count_ = std::max(count, 0);
  if (HWND window = ViewWindow(view_)) SendMessageA(window, LVM_SETITEMCOUNT, WPARAM(count_), 0);
}

// Out of range gives nullptr. For owner-data the result is the shared fetched_, which the next
// Item call or display request overwrites; it is nullptr when no OnData is set.
TListItem* TListItems::Item(int index) {
  if (index < 0 || index >= Count()) return nullptr;
  if (!view_->ownerData_) return items_[size_t(index)].get();
  fetched_.Reset(index);
  if (!view_->OwnerDataFetch(&fetched_, irText | irImage | irParam | irState)) return nullptr;
  return &fetched_;
}

TListItem* TListItems::Add() { return Insert(Count()); }

TListItem* TListItems::Insert(int index) {
  if (view_->ownerData_) throw EInvalidOperation("An owner-data list has only a count");
  // The index is clamped, so Insert(10) on 3 items appends at 3, and Insert(-1) puts the item
  // first.
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, std::make_unique<TListItem>(this));
  // Every item from index on gets its new position, so an item that was at 1 becomes 2.
  Renumber(size_t(index));
  TListItem* item = items_[size_t(index)].get();
  ShowItem(item);
  return item;
}

// The window asks for everything it shows of a stored item.
void TListItems::ShowItem(TListItem* item) {
  HWND window = ViewWindow(view_);
  if (!window) return;
  LVITEMA it{};
  it.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  it.iItem = item->index_;
  // Callback text and image make the window ask NotifyDisplayInfo each time it draws, so changes
  // to the item need only a redraw. lParam carries the item pointer.
  it.pszText = LPSTR_TEXTCALLBACKA;
  it.iImage = I_IMAGECALLBACK;
  it.lParam = reinterpret_cast<LPARAM>(item);
  SendMessageA(window, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it));
}

void TListItems::Delete(int index) {
  if (view_->ownerData_) throw EInvalidOperation("An owner-data list has only a count");
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  // The window row goes first, then the vector entry, so later rows renumber in both; the
  // unique_ptr destroys the item.
  if (HWND window = ViewWindow(view_)) SendMessageA(window, LVM_DELETEITEM, WPARAM(index), 0);
  items_.erase(items_.begin() + index);
  Renumber(size_t(index));
}

// Works in both modes, clearing the stored items and the owner-data count. SetOwnerData relies on
// this before it switches mode.
void TListItems::Clear() {
  if (HWND window = ViewWindow(view_)) SendMessageA(window, LVM_DELETEALLITEMS, 0, 0);
  items_.clear();
  count_ = 0;
}

void TListItems::Renumber(size_t from) {
  // index_ must equal the vector position, because Changed, SetState and the other item calls send
  // index_ to the window.
  for (size_t i = from; i < items_.size(); ++i) items_[i]->index_ = int(i);
}

void TListItems::BeginUpdate() { BeginViewUpdate(view_, updateCount_); }

void TListItems::EndUpdate() { EndViewUpdate(view_, updateCount_); }

// --- TCustomListView ------------------------------------------------------------------------

TCustomListView::TCustomListView(TComponent* owner)
    : TWinControl(owner), items_(this), columns_(this), iconOptions_(this), canvas_(this) {
  SetControlStyle(csClickEvents | csDoubleClicks);
  ChangeBounds(0, 0, 250, 150);
  SetTabStop(true);
}

TCustomListView::~TCustomListView() {
  // The window is destroyed while the members it notifies are still alive.
  DestroyHandle();
  canvas_.FreeHandle();
}

// These styles are read only at window creation, so setters of these fields recreate the window.
// viewStyle_ indexes views the same way as in SetViewStyle.
void TCustomListView::CreateParams(TCreateParams& p) {
  NeedCommonViewClasses();
  TWinControl::CreateParams(p);
  CreateSubClass(p, WC_LISTVIEWA);
  static constexpr DWORD views[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
  p.Style |= views[viewStyle_] | LVS_SHAREIMAGELISTS;
  struct Flag {
    bool On;
    DWORD Style;
  };
  // Several flags work in reverse: for example readOnly_ false adds LVS_EDITLABELS, and
  // multiSelect_ false adds LVS_SINGLESEL.
  const Flag flags[] = {
      {ownerData_, LVS_OWNERDATA},        {!showColumnHeaders_, LVS_NOCOLUMNHEADER},
      {!columnClick_, LVS_NOSORTHEADER},  {!multiSelect_, LVS_SINGLESEL},
      {!readOnly_, LVS_EDITLABELS},       {!hideSelection_, LVS_SHOWSELALWAYS},
      {iconOptions_.autoArrange_, LVS_AUTOARRANGE},
  };
  for (const Flag& flag : flags)
    if (flag.On) p.Style |= flag.Style;
  if (borderStyle_ == bsSingle) p.ExStyle |= WS_EX_CLIENTEDGE;
}

// Each new window, including one from RecreateWnd, gets the image lists, callback states, row
// select, colours, columns and then the items, in that order.
void TCustomListView::CreateWnd() {
  TWinControl::CreateWnd();
  const std::pair<HIMAGELIST, int> lists[] = {
      {smallImages_, LVSIL_SMALL}, {largeImages_, LVSIL_NORMAL}, {stateImages_, LVSIL_STATE}};
  for (auto [images, which] : lists)
    if (images) SendMessageA(handle_, LVM_SETIMAGELIST, WPARAM(which), reinterpret_cast<LPARAM>(images));
  // Cut and overlay states become callbacks, so the window asks NotifyDisplayInfo for them. SetCut
  // and SetOverlayIndex therefore need only Changed.
  SendMessageA(handle_, LVM_SETCALLBACKMASK, kCallbackStates, 0);
  if (rowSelect_) SendMessageA(handle_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  ApplyColors();
  for (const auto& column : columns_.columns_) column->Update(true);
  // An owner-data window gets only its item count, and the items are fetched as they are drawn.
  if (ownerData_) {
    SendMessageA(handle_, LVM_SETITEMCOUNT, WPARAM(items_.count_), 0);
    return;
  }
  for (const auto& item : items_.items_) items_.ShowItem(item.get());
}

void TCustomListView::DestroyWnd() {
  // Widths are read before the window goes, so a recreate keeps the widths the user dragged.
  for (const auto& column : columns_.columns_) column->width_ = column->Width();
  TWinControl::DestroyWnd();
}

void TCustomListView::SetStyleFlag(bool& flag, bool value) {
  if (flag == value) return;
  flag = value;
  RecreateWnd();
}

void TCustomListView::SetBorderStyle(TBorderStyle style) {
  if (borderStyle_ == style) return;
  borderStyle_ = style;
  RecreateWnd();
}

// The field is always stored for CreateWnd to replay. Under LVS_SHAREIMAGELISTS the window does
// not destroy the list when it goes.
void TCustomListView::SetImageList(HIMAGELIST& field, HIMAGELIST images, int which) {
  field = images;
  if (HandleAllocated()) SendMessageA(Handle(), LVM_SETIMAGELIST, WPARAM(which), reinterpret_cast<LPARAM>(images));
}

// The stored items are cleared while still in the old mode, since an owner-data list cannot hold
// them.
void TCustomListView::SetOwnerData(bool value) {
  if (ownerData_ == value) return;
  items_.Clear();
  ownerData_ = value;
  RecreateWnd();
}

// The view can change in a live window: only the LVS_TYPEMASK bits are replaced and the other
// style bits are kept.
void TCustomListView::SetViewStyle(TViewStyle style) {
  static constexpr DWORD views[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
  viewStyle_ = style;
  if (!HandleAllocated()) return;
  const LONG old = GetWindowLongA(Handle(), GWL_STYLE);
  SetWindowLongA(Handle(), GWL_STYLE, LONG((DWORD(old) & ~DWORD(LVS_TYPEMASK)) | views[style]));
}

void TCustomListView::SetRowSelect(bool value) {
  rowSelect_ = value;
  if (HandleAllocated())
    SendMessageA(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, value ? LVS_EX_FULLROWSELECT : 0);
}

// The control background and the text background both take Color(), and the text takes the font
// colour.
void TCustomListView::ApplyColors() {
  if (!HandleAllocated()) return;
  SendMessageA(Handle(), LVM_SETBKCOLOR, 0, LPARAM(ColorToRGB(Color())));
  SendMessageA(Handle(), LVM_SETTEXTBKCOLOR, 0, LPARAM(ColorToRGB(Color())));
  SendMessageA(Handle(), LVM_SETTEXTCOLOR, 0, LPARAM(ColorToRGB(Font()->Color())));
}

TListItem* TCustomListView::ItemAt(int index) { return items_.Item(index); }

// Gives the first selected item, or nullptr when ItemIndex is -1.
TListItem* TCustomListView::Selected() { return ItemAt(ItemIndex()); }

void TCustomListView::SetSelected(TListItem* item) {
  LVITEMA none{};
  none.stateMask = LVIS_SELECTED;
  // Index -1 applies the state to every item, and with state 0 this clears all selections.
  SendMessageA(Handle(), LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&none));
  if (item) item->SetSelected(true);
}

int TCustomListView::ItemIndex() {
  // Searching from -1 starts at the first item and returns the first selected one, or -1 when none
  // is selected.
  return int(SendMessageA(Handle(), LVM_GETNEXTITEM, WPARAM(-1), MAKELPARAM(LVNI_SELECTED, 0)));
}

// An out-of-range index leaves nothing selected. A valid one is both selected and focused.
void TCustomListView::SetItemIndex(int index) {
  SetSelected(nullptr);
  if (index < 0 || index >= items_.Count()) return;
  LVITEMA it{};
  it.stateMask = it.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(Handle(), LVM_SETITEMSTATE, WPARAM(index), reinterpret_cast<LPARAM>(&it));
}

TListItem* TCustomListView::ItemFocused() {
  return ItemAt(int(SendMessageA(Handle(), LVM_GETNEXTITEM, WPARAM(-1), MAKELPARAM(LVNI_FOCUSED, 0))));
}

void TCustomListView::SetItemFocused(TListItem* item) {
  // nullptr takes the focus away from the currently focused item, if there is one.
  if (item) item->SetFocused(true);
  else if (TListItem* focused = ItemFocused()) focused->SetFocused(false);
}

int TCustomListView::SelCount() { return int(SendMessageA(Handle(), LVM_GETSELECTEDCOUNT, 0, 0)); }

TListItem* TCustomListView::TopItem() { return ItemAt(int(SendMessageA(Handle(), LVM_GETTOPINDEX, 0, 0))); }

int TCustomListView::VisibleRowCount() { return int(SendMessageA(Handle(), LVM_GETCOUNTPERPAGE, 0, 0)); }

TListItem* TCustomListView::GetItemAt(int x, int y) {
  LVHITTESTINFO hit{};
  hit.pt = POINT{x, y};
  const int index = int(SendMessageA(Handle(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  // Only a hit on an item itself counts; points in empty space or beside the items give nullptr.
  return (hit.flags & LVHT_ONITEM) ? ItemAt(index) : nullptr;
}

bool TCustomListView::IsEditing() {
  return HandleAllocated() && SendMessageA(Handle(), LVM_GETEDITCONTROL, 0, 0) != 0;
}

HWND TCustomListView::HeaderHandle() {
  return HandleAllocated() ? reinterpret_cast<HWND>(SendMessageA(Handle(), LVM_GETHEADER, 0, 0)) : nullptr;
}

void TCustomListView::UpdateItems(int first, int last) { RedrawRows(ViewWindow(this), first, last); }

void TCustomListView::Scroll(int dx, int dy) { SendMessageA(Handle(), LVM_SCROLL, WPARAM(dx), dy); }

// --- Notifications ----------------------------------------------------------------------------

bool TCustomListView::OwnerDataFetch(TListItem* item, TItemRequest) {
  // Without OnData nothing can be fetched, so Item returns nullptr and display requests go
  // unanswered. The request bits are not passed on to the handler.
  if (!OnData) return false;
  OnData(this, item);
  return true;
}

int TCustomListView::OwnerDataFind(TItemFind find, const String& findString, TPoint findPosition, void* findData,
                                   int startIndex, TSearchDirection direction, bool wrap) {
  // Stays -1, meaning not found, unless OnDataFind sets it.
  int index = -1;
  if (OnDataFind) OnDataFind(this, find, findString, findPosition, findData, startIndex, direction, wrap, index);
  return index;
}

void TCustomListView::ColClick(TListColumn* column) {
  if (OnColumnClick) OnColumnClick(this, column);
}

bool TCustomListView::CanEdit(TListItem* item) {
  bool allow = true;
  if (OnEditing) OnEditing(this, item, allow);
  return allow;
}

void TCustomListView::Edit(TListItem* item, String& s) {
  // OnEdited may change s, and a stored item takes the final text. An owner-data item is only
  // fetched_, so the program must keep the text itself.
  if (OnEdited) OnEdited(this, item, s);
  if (!ownerData_) item->SetCaption(s);
}

void TCustomListView::Change(TListItem* item, TItemChange change) {
  if (OnChange) OnChange(this, item, change);
}

void TCustomListView::DoSelectItem(TListItem* item, bool selected) {
  if (OnSelectItem) OnSelectItem(this, item, selected);
}

bool TCustomListView::IsCustomDrawn(TCustomDrawTarget target) {
  switch (target) {
    case dtControl: return bool(OnCustomDraw);
    case dtItem: return bool(OnCustomDrawItem);
    case dtSubItem: return bool(OnCustomDrawSubItem);
  }
  return false;
}

void TCustomListView::CustomDraw(const TRect& r, bool& defaultDraw) {
  if (OnCustomDraw) OnCustomDraw(this, r, defaultDraw);
}

void TCustomListView::CustomDrawItem(TListItem* item, TCustomDrawState state, bool& defaultDraw) {
  if (OnCustomDrawItem) OnCustomDrawItem(this, item, state, defaultDraw);
}

void TCustomListView::CustomDrawSubItem(TListItem* item, int subItem, TCustomDrawState state, bool& defaultDraw) {
  if (OnCustomDrawSubItem) OnCustomDrawSubItem(this, item, subItem, state, defaultDraw);
}

void TCustomListView::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using V = TCustomListView;
  // CN_NOTIFY replaces the base handling; the other entries run before it.
  static constexpr TMessageEntry<TCustomListView> table[] = {
      {CN_NOTIFY, B::Instead, &V::CNNotify},
      {WM_GETDLGCODE, B::Before, &V::WMGetDlgCode},
      {CM_COLORCHANGED, B::Before, &V::CMColorChanged},
      {CM_FONTCHANGED, B::Before, &V::CMFontChanged},
  };
  DispatchMessageTable<TWinControl>(this, table, m);
}

void TCustomListView::CNNotify(TMessage& m) {
  // Notifications that arrive while the handle is being destroyed are dropped. The A and W codes
  // share a handler and pass wide to say which text form the window uses.
  if (ControlState() & csDestroyingHandle) return;
  using V = TCustomListView;
  using E = TNotifyEntry<V, TMessage>;
  static constexpr E table[] = {
      {LVN_GETDISPINFOA, false, &V::NotifyDisplayInfo},   {LVN_GETDISPINFOW, true, &V::NotifyDisplayInfo},
      {LVN_ODFINDITEMA, false, &V::NotifyFind},           {LVN_ODFINDITEMW, true, &V::NotifyFind},
      {LVN_COLUMNCLICK, false, &V::NotifyColumnClick},
      {LVN_BEGINLABELEDITA, false, &V::NotifyBeginEdit},  {LVN_BEGINLABELEDITW, true, &V::NotifyBeginEdit},
      {LVN_ENDLABELEDITA, false, &V::NotifyEndEdit},      {LVN_ENDLABELEDITW, true, &V::NotifyEndEdit},
      {LVN_ITEMCHANGED, false, &V::NotifyItemChanged},
      {LVN_BEGINDRAG, false, &V::NotifyBeginDrag},        {LVN_BEGINRDRAG, false, &V::NotifyBeginRightDrag},
      {NM_CUSTOMDRAW, false, &V::NotifyCustomDraw},
      {LVN_GETINFOTIPA, false, &V::NotifyInfoTip},        {LVN_GETINFOTIPW, true, &V::NotifyInfoTip},
  };
  RunNotifyTable(this, table, m.Notify().code, m);
}

void TCustomListView::NotifyColumnClick(TMessage& m, bool) {
  const int column = m.NotifyAs<NMLISTVIEW>().iSubItem;
  // iSubItem is the clicked column index; any index outside columns_ is ignored.
  if (column >= 0 && column < columns_.Count()) ColClick(columns_.Items(column));
}

void TCustomListView::NotifyBeginEdit(TMessage& m, bool) {
  // A nonzero result cancels the edit, so CanEdit returning false gives 1.
  m.Result = !CanEdit(ItemAt(m.NotifyAs<NMLVDISPINFOA>().item.iItem));
}

void TCustomListView::NotifyBeginDrag(TMessage& m, bool) {
  if (TListItem* item = ItemAt(m.NotifyAs<NMLISTVIEW>().iItem)) BeginItemDrag(item, mbLeft);
}

void TCustomListView::NotifyBeginRightDrag(TMessage& m, bool) {
  if (TListItem* item = ItemAt(m.NotifyAs<NMLISTVIEW>().iItem)) BeginItemDrag(item, mbRight);
}

void TCustomListView::NotifyDisplayInfo(TMessage& m, bool wide) {
  LVITEMA& it = m.NotifyAs<NMLVDISPINFOA>().item;
  TListItem* item = nullptr;
  // The window's mask becomes request bits; for example LVIF_TEXT|LVIF_IMAGE asks OnData for
  // irText|irImage. fetched_ is reset even when the index is out of range.
  if (ownerData_) {
    TItemRequest request = 0;
    if (it.mask & LVIF_TEXT) request |= irText;
    if (it.mask & LVIF_IMAGE) request |= irImage;
    if (it.mask & LVIF_PARAM) request |= irParam;
    if (it.mask & LVIF_STATE) request |= irState;
    if (it.mask & LVIF_INDENT) request |= irIndent;
    items_.fetched_.Reset(it.iItem);
    if (it.iItem >= 0 && it.iItem < items_.count_ && OwnerDataFetch(&items_.fetched_, request))
      item = &items_.fetched_;
  } else if (it.iItem >= 0 && size_t(it.iItem) < items_.items_.size()) {
    item = items_.items_[size_t(it.iItem)].get();
  }
  if (!item) return;
  if (it.mask & LVIF_TEXT) {
    const int sub = it.iSubItem;
    // Column 0 is the caption, and column n is sub-item n-1. With one sub-item, column 2 gets an
    // empty string.
    const String text = sub == 0 ? item->caption_ : sub <= item->subItems_.Count() ? item->subItems_.Get(sub - 1) : "";
    CopyNotifyText(text, it.pszText, it.cchTextMax, wide);
  }
  // Only the first column shows the item's image.
  if (it.mask & LVIF_IMAGE) it.iImage = it.iSubItem == 0 ? item->imageIndex_ : -1;
  if (it.mask & LVIF_PARAM) it.lParam = reinterpret_cast<LPARAM>(item->data_);
  if (it.mask & LVIF_STATE) {
    UINT state = item->cut_ ? LVIS_CUT : 0;
    // Overlay mask value 0 means no overlay, so overlay index 0 is stored as 1.
    if (item->overlayIndex_ >= 0) state |= INDEXTOOVERLAYMASK(UINT(item->overlayIndex_ + 1));
    const UINT asked = it.stateMask & kCallbackStates;
    // Only the callback bits the window asked for are replaced; its other state bits pass through
    // unchanged.
    it.state = (it.state & ~asked) | (state & asked);
  }
}

// The flags are checked in order of precedence: param first, then partial or substring, then exact
// string, and otherwise nearest to a point.
void TCustomListView::NotifyFind(TMessage& m, bool wide) {
  const NMLVFINDITEMA& find = m.NotifyAs<NMLVFINDITEMA>();
  const LVFINDINFOA& info = find.lvfi;
  const UINT flags = info.flags;
  // A search for a text within the captions is a search by their start.
  const TItemFind kind = (flags & LVFI_PARAM)                      ? ifData
                         : (flags & (LVFI_PARTIAL | kFindSubstring)) ? ifPartialString
                         : (flags & LVFI_STRING)                     ? ifExactString
                                                                     : ifNearest;
  // Only the two string searches read psz; the others get an empty text.
  const String text = (kind == ifPartialString || kind == ifExactString) ? NotifyText(info.psz, wide) : String();
  TSearchDirection direction = TSearchDirection::sdAll;
  // An arrow-key direction narrows the search, and any other key searches all items.
  switch (info.vkDirection) {
    case VK_LEFT: direction = TSearchDirection::sdLeft; break;
    case VK_RIGHT: direction = TSearchDirection::sdRight; break;
    case VK_UP: direction = TSearchDirection::sdAbove; break;
    case VK_DOWN: direction = TSearchDirection::sdBelow; break;
    default: break;
  }
  // The handler's index, or -1, is the window's answer.
  m.Result = OwnerDataFind(kind, text, TPoint(info.pt), reinterpret_cast<void*>(info.lParam), find.iStart, direction,
                           (flags & LVFI_WRAP) != 0);
}

// The item keeps its text itself: the list is told to keep none.
void TCustomListView::NotifyEndEdit(TMessage& m, bool wide) {
  const NMLVDISPINFOA& info = m.NotifyAs<NMLVDISPINFOA>();
  m.Result = FALSE;
  // A null text means the edit was cancelled, so nothing is reported.
  if (!info.item.pszText) return;
  TListItem* item = ItemAt(info.item.iItem);
  if (!item) return;
  String s = NotifyText(info.item.pszText, wide);
  Edit(item, s);
}

void TCustomListView::NotifyItemChanged(TMessage& m, bool) {
  const NMLISTVIEW& change = m.NotifyAs<NMLISTVIEW>();
  // iItem -1 stands for every item, so item stays nullptr. A selection change is still reported,
  // with a null item.
  TListItem* item = change.iItem >= 0 ? ItemAt(change.iItem) : nullptr;
  if (item && (change.uChanged & LVIF_TEXT)) Change(item, ctText);
  if (item && (change.uChanged & LVIF_IMAGE)) Change(item, ctImage);
  if (!(change.uChanged & LVIF_STATE)) return;
  if (item) Change(item, ctState);
  if ((change.uOldState ^ change.uNewState) & LVIS_SELECTED)
    DoSelectItem(item, (change.uNewState & LVIS_SELECTED) != 0);
}

void TCustomListView::NotifyCustomDraw(TMessage& m, bool) {
  auto& cd = m.NotifyAs<NMLVCUSTOMDRAW>();
  const DWORD stage = cd.nmcd.dwDrawStage;
  m.Result = CDRF_DODEFAULT;
  // Before the control paints, item-stage notices are asked for only when an item or sub-item
  // handler exists, and the control handler runs only when set.
  if (stage == CDDS_PREPAINT) {
    using Draw = std::function<void(const TRect&, bool&)>;
    const Draw draw = [this](const TRect& r, bool& defaultDraw) { CustomDraw(r, defaultDraw); };
    m.Result = RunControlCustomDraw(canvas_, this, cd.nmcd, IsCustomDrawn(dtControl) ? draw : Draw(),
                                    IsCustomDrawn(dtItem) || IsCustomDrawn(dtSubItem));
    return;
  }
  const bool subItem = stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM);
  if (stage != CDDS_ITEMPREPAINT && !subItem) return;
  TListItem* item = ItemAt(int(cd.nmcd.dwItemSpec));
  if (!item) return;
  const TCustomDrawState state = CustomDrawStateOf(cd.nmcd.uItemState);
  // The item handler decides the result through RunCustomDraw from whether it left defaultDraw
  // true.
  if (!subItem && IsCustomDrawn(dtItem))
    m.Result = RunCustomDraw(canvas_, this, cd.nmcd.hdc, cd.clrText, cd.clrTextBk, [&] {
      bool defaultDraw = true;
      CustomDrawItem(item, state, defaultDraw);
      return defaultDraw;
    });
  if (subItem)
    m.Result = RunCustomDraw(canvas_, this, cd.nmcd.hdc, cd.clrText, cd.clrTextBk, [&] {
      bool defaultDraw = true;
      CustomDrawSubItem(item, cd.iSubItem, state, defaultDraw);
      return defaultDraw;
    });
  else if (m.Result != CDRF_SKIPDEFAULT && IsCustomDrawn(dtSubItem))
    m.Result |= CDRF_NOTIFYSUBITEMDRAW;
}

void TCustomListView::NotifyInfoTip(TMessage& m, bool wide) {
  const auto& tip = m.NotifyAs<NMLVGETINFOTIPA>();
  TListItem* item = ItemAt(tip.iItem);
  if (!item) return;
  const String text = GetInfoTip(item);
  // An empty tip leaves the window's buffer as it was.
  if (!text.empty()) CopyNotifyText(text, tip.pszText, tip.cchTextMax, wide);
}

// While a caption is renamed in place, Enter and Escape belong to the
// edit, not to the form's default and cancel buttons.
void TCustomListView::WMGetDlgCode(TMessage& m) {
  if (IsEditing()) m.Result |= DLGC_WANTALLKEYS;
}

// Colours are set by message, so a colour change must be sent to the live window.
void TCustomListView::CMColorChanged(TMessage&) { ApplyColors(); }

// The text colour comes from the font, so a font change resends the colours too.
void TCustomListView::CMFontChanged(TMessage&) { ApplyColors(); }
