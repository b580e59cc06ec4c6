/*
 * Wraps the native LISTBOX control and keeps its items, selection and virtual count while it has
 * no window. Without a window, items live in saved_, the index in savedIndex_ and the virtual
 * count in count_. CreateWnd pushes these into the new window and DestroyWnd pulls them back.
 * Changing the style, multi-select or item height recreates the window to apply it, as does
 * changing the sort order while a window exists. Owner-draw and measure notifications reach
 * OnDrawItem and OnMeasureItem through the message table.
 */
#include "platform/ui/ListBox.h"

// The items: in the window while it exists, in the saved list otherwise.
class TListBox::TListBoxStrings : public TStrings {
 public:
  explicit TListBoxStrings(TListBox* box) : box_(box) {}
  String Get(int index) const override {
    if (!box_->HandleAllocated()) return box_->saved_.Get(index);
    LRESULT n = SendMessageA(box_->Handle(), LB_GETTEXTLEN, WPARAM(index), 0);
    // LB_GETTEXTLEN answers LB_ERR for an index outside the list; this is checked before the
    // buffer is sized.
    if (n == LB_ERR) Error("List index out of bounds (%d)", index);
    // One extra character holds the terminator that LB_GETTEXT writes. For a length of 5 the
    // buffer has 6 characters and is then resized to 5.
    String s(size_t(n) + 1, '\0');
    SendMessageA(box_->Handle(), LB_GETTEXT, WPARAM(index), LPARAM(s.data()));
    s.resize(size_t(n));
    return s;
  }
  int GetCount() const override {
    if (!box_->HandleAllocated()) return box_->saved_.Count();
    return int(SendMessageA(box_->Handle(), LB_GETCOUNT, 0, 0));
  }
  int Add(const String& s) override {
    if (!box_->HandleAllocated()) return box_->saved_.Add(s);
    // A sorted list uses LB_ADDSTRING so the control places the item, while an unsorted one
    // inserts at -1, which appends. Either way the answer is the new item's index.
    LRESULT i = SendMessageA(box_->Handle(), box_->sorted_ ? LB_ADDSTRING : LB_INSERTSTRING,
                             box_->sorted_ ? 0 : WPARAM(-1), LPARAM(s.c_str()));
    if (i < 0) throw EOutOfResources("Out of system resources");
    return int(i);
  }
  void Insert(int index, const String& s) override {
    if (!box_->HandleAllocated()) return box_->saved_.Insert(index, s);
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > GetCount()) Error("List index out of bounds (%d)", index);
    if (SendMessageA(box_->Handle(), LB_INSERTSTRING, WPARAM(index), LPARAM(s.c_str())) < 0)
      throw EOutOfResources("Out of system resources");
  }
  void Delete(int index) override {
    if (!box_->HandleAllocated()) return box_->saved_.Delete(index);
    if (SendMessageA(box_->Handle(), LB_DELETESTRING, WPARAM(index), 0) == LB_ERR)
      Error("List index out of bounds (%d)", index);
  }
  void Clear() override {
    if (!box_->HandleAllocated()) return box_->saved_.Clear();
    SendMessageA(box_->Handle(), LB_RESETCONTENT, 0, 0);
  }

 private:
  TListBox* box_;
};

TListBox::TListBox(TComponent* owner) : TWinControl(owner), items_(std::make_unique<TListBoxStrings>(this)) {
  ChangeBounds(0, 0, 121, 97);
  SetTabStop(true);
}

TListBox::~TListBox() { DestroyHandle(); }

TStrings* TListBox::Items() { return items_.get(); }

void TListBox::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, "LISTBOX");
  p.Style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
  switch (style_) {
    case lbStandard: p.Style |= LBS_HASSTRINGS; break;
    case lbOwnerDrawFixed: p.Style |= LBS_HASSTRINGS | LBS_OWNERDRAWFIXED; break;
    case lbOwnerDrawVariable: p.Style |= LBS_HASSTRINGS | LBS_OWNERDRAWVARIABLE; break;
    // A virtual list holds no strings, only the count set by LB_SETCOUNT, and is drawn by its
    // owner.
    case lbVirtual: p.Style |= LBS_NODATA | LBS_OWNERDRAWFIXED; break;
  }
  // The sort style is never combined with a virtual list, which has no text to sort.
  if (sorted_ && style_ != lbVirtual) p.Style |= LBS_SORT;
  if (multiSelect_) p.Style |= LBS_EXTENDEDSEL;
  p.ExStyle |= WS_EX_CLIENTEDGE;
}

void TListBox::CreateWnd() {
  TWinControl::CreateWnd();
  // A variable-height list gets its heights per item through CNMeasureItem instead.
  if (itemHeight_ > 0 && style_ != lbOwnerDrawVariable) SendMessageA(Handle(), LB_SETITEMHEIGHT, 0, itemHeight_);
  if (style_ == lbVirtual) SendMessageA(Handle(), LB_SETCOUNT, WPARAM(count_), 0);
  // The saved items go in through Add, so a sorted list sorts them. Emptying saved_ afterwards
  // makes Get and Count read the window from here on.
  for (int i = 0; i < saved_.Count(); ++i) items_->Add(saved_.Get(i));
  saved_.Clear();
  // The index is restored after the items exist so that it can select one of them.
  SendMessageA(Handle(), LB_SETCURSEL, WPARAM(savedIndex_), 0);
}

void TListBox::DestroyWnd() {
  // The count is taken while the window still answers. A virtual list keeps only this count, and
  // its items are not copied.
  count_ = Count();
  saved_.Clear();
  const int n = style_ == lbVirtual ? 0 : count_;
  for (int i = 0; i < n; ++i) saved_.Add(items_->Get(i));
  savedIndex_ = int(SendMessageA(Handle(), LB_GETCURSEL, 0, 0));
  TWinControl::DestroyWnd();
}

int TListBox::ItemIndex() {
  if (!HandleAllocated()) return savedIndex_;
  // With multi-select, the item index is the item with the caret.
  return int(SendMessageA(Handle(), multiSelect_ ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0));
}

void TListBox::SetItemIndex(int index) {
  if (!HandleAllocated()) {
    savedIndex_ = index;
    return;
  }
  if (ItemIndex() == index) return;
  // A list that selects many has no single selection: the item index is
  // the item with the focus.
  SendMessageA(Handle(), multiSelect_ ? LB_SETCARETINDEX : LB_SETCURSEL, WPARAM(index), 0);
}

int TListBox::FindItemStartingWith(const String& text) {
  // A virtual list holds no text, so OnDataFind answers, or -1 when it is not set.
  if (style_ == lbVirtual) return OnDataFind ? OnDataFind(this, text) : -1;
  // A start of -1 searches from the first item for an item beginning with text.
  const LRESULT found = SendMessageA(Handle(), LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
  return found == LB_ERR ? -1 : int(found);
}

void TListBox::SetSorted(bool value) {
  if (sorted_ == value) return;
  sorted_ = value;
  if (!HandleAllocated()) {
    // Without a window, the saved list sorts itself; with one, the sort style needs a new window.
    saved_.SetSorted(value);
    return;
  }
  RecreateWnd();
}

int TListBox::ItemHeight() { return int(SendMessageA(Handle(), LB_GETITEMHEIGHT, 0, 0)); }

void TListBox::SetItemHeight(int value) {
  itemHeight_ = value;
  if (HandleAllocated()) RecreateWnd();
}

// A list of another style is a window of another style: the items go over
// with the window (a virtual list keeps only its count).
void TListBox::SetStyle(TListBoxStyle value) {
  if (style_ == value) return;
  style_ = value;
  if (HandleAllocated()) RecreateWnd();
}

int TListBox::Count() {
  if (!HandleAllocated()) return style_ == lbVirtual ? count_ : saved_.Count();
  return int(SendMessageA(Handle(), LB_GETCOUNT, 0, 0));
}

void TListBox::SetCount(int value) {
  count_ = value;
  if (HandleAllocated() && style_ == lbVirtual) SendMessageA(Handle(), LB_SETCOUNT, WPARAM(value), 0);
}

void TListBox::SetMultiSelect(bool value) {
  if (multiSelect_ == value) return;
  multiSelect_ = value;
  if (HandleAllocated()) RecreateWnd();
}

bool TListBox::Selected(int index) { return SendMessageA(Handle(), LB_GETSEL, WPARAM(index), 0) > 0; }

void TListBox::SetSelected(int index, bool value) {
  // LB_SETSEL takes the state in wParam and the index in lParam. A single-select list can only
  // move its one selection, and deselecting clears it with -1.
  if (multiSelect_) SendMessageA(Handle(), LB_SETSEL, WPARAM(value), LPARAM(index));
  else SendMessageA(Handle(), LB_SETCURSEL, value ? WPARAM(index) : WPARAM(-1), 0);
}

int TListBox::SelCount() {
  // A single-select list has at most one selected item.
  if (!multiSelect_) return ItemIndex() >= 0 ? 1 : 0;
  return int(SendMessageA(Handle(), LB_GETSELCOUNT, 0, 0));
}

int TListBox::TopIndex() { return int(SendMessageA(Handle(), LB_GETTOPINDEX, 0, 0)); }

void TListBox::SetTopIndex(int index) { SendMessageA(Handle(), LB_SETTOPINDEX, WPARAM(index), 0); }

// LB_ITEMFROMPOINT answers the nearest item, with the high word set when
// the point lies outside every item.
int TListBox::ItemAtPos(TPoint p, bool existing) {
  const LRESULT hit = SendMessageA(Handle(), LB_ITEMFROMPOINT, 0, MAKELPARAM(p.X, p.Y));
  // With existing false, a point below the last item still answers the nearest item.
  if (existing && HIWORD(hit)) return -1;
  return int(LOWORD(hit));
}

TRect TListBox::ItemRect(int index) {
  RECT r{};
  SendMessageA(Handle(), LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
  return TRect(r);
}

void TListBox::Dispatch(TMessage& m) {
  using B = TBaseCall;
  static constexpr TMessageEntry<TListBox> table[] = {
      {CN_COMMAND, B::Instead, &TListBox::LBNSelChange, LBN_SELCHANGE},
      {CN_COMMAND, B::Instead, &TListBox::LBNDblClk, LBN_DBLCLK},
      {CN_DRAWITEM, B::Instead, &TListBox::CNDrawItem},
      {CN_MEASUREITEM, B::Instead, &TListBox::CNMeasureItem},
  };
  DispatchMessageTable<TWinControl>(this, table, m);
}

void TListBox::CNDrawItem(TMessage& m) {
  const DRAWITEMSTRUCT& dis = m.DrawItem();
  // itemID is -1 when an empty list draws only its focus, and the handler is skipped then. Result
  // 1 marks the item as drawn.
  if (OnDrawItem && int(dis.itemID) >= 0) OnDrawItem(this, int(dis.itemID), dis.hDC, TRect(dis.rcItem), dis.itemState);
  m.Result = 1;
}

void TListBox::CNMeasureItem(TMessage& m) {
  MEASUREITEMSTRUCT& mis = m.MeasureItem();
  // A set item height replaces the control's proposed height. OnMeasureItem may change the height
  // only for a variable-height list.
  int height = itemHeight_ > 0 ? itemHeight_ : int(mis.itemHeight);
  if (OnMeasureItem && style_ == lbOwnerDrawVariable) OnMeasureItem(this, int(mis.itemID), height);
  mis.itemHeight = UINT(height);
  m.Result = 1;
}
