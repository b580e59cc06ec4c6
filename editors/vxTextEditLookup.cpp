// The lookup data of the text editors and the edit list box.
#include "editors/vxTextEditLookup.h"

// --- Lookup navigation ---------------------------------------------------------------------

bool vxLookupKeyDirection(uint16_t key, TShiftState shift, TvxTextEditingStyle style, TvxEditGoDirection& direction) {
  const bool ctrl = shift & ssCtrl;
  switch (key) {
    // With Ctrl held, Page Up and Page Down jump to the first and the last item instead of moving
    // by a page.
    case VK_PRIOR: direction = ctrl ? egdFirst : egdPageUp; return true;
    case VK_NEXT: direction = ctrl ? egdLast : egdPageDown; return true;
    case VK_UP: direction = egdPrior; return true;
    case VK_DOWN: direction = egdNext; return true;
    // Home and End always write the direction but report it as a lookup move only in tesListOnly,
    // so a caller must act on the return value and not on whether direction was set.
    case VK_HOME: direction = egdFirst; return style == tesListOnly;
    case VK_END: direction = egdLast; return style == tesListOnly;
    default: return false;
  }
}

// --- Lookup data -------------------------------------------------------------------------

TvxCustomTextEditLookupData::TvxCustomTextEditLookupData(TPersistent* owner) : TvxInterfacedPersistent(owner) {}

// The list's selection callback captures this object (see InitializeVisualArea), so it is detached
// here; otherwise a list that is still alive could call into freed lookup data.
TvxCustomTextEditLookupData::~TvxCustomTextEditLookupData() {
  if (list_) list_->OnSelectionChanged = nullptr;
}

TvxCustomEdit* TvxCustomTextEditLookupData::GetOwnerEdit() const {
  // Null when the owner is a properties object rather than an editor.
  return dynamic_cast<TvxCustomEdit*>(PersistentOwner());
}

TvxCustomTextEditProperties* TvxCustomTextEditLookupData::GetOwnerActiveProperties() const {
  // With an editor, the properties it currently resolves to; without one, the owner itself if it
  // is text-edit properties, and otherwise null.
  if (TvxCustomEdit* edit = GetOwnerEdit())
    return dynamic_cast<TvxCustomTextEditProperties*>(edit->ResolveActiveProperties());
  return dynamic_cast<TvxCustomTextEditProperties*>(PersistentOwner());
}

TvxTextEditingStyle TvxCustomTextEditLookupData::EditingStyle() const {
  TvxCustomTextEditProperties* properties = GetOwnerActiveProperties();
  // Lookup data with no properties behaves as free text.
  return properties ? properties->GetEditingStyle() : tesFreeText;
}

bool TvxCustomTextEditLookupData::AskEditPermission() const {
  TvxCustomEdit* edit = GetOwnerEdit();
  // Without an editor, permission is always granted.
  return !edit || edit->AskEditPermission();
}

void TvxCustomTextEditLookupData::FireSelectItem() {
  if (onSelectItem_) onSelectItem_(this);
}

String TvxCustomTextEditLookupData::GetLookupItemText(int index) {
  // The index must lie in 0 .. GetLookupItemCount() - 1; the shown callers check it against the
  // count first.
  return GetOwnerActiveProperties()->GetLookupItems()->Strings(index);
}

int TvxCustomTextEditLookupData::GetLookupItemCount() {
  TvxCustomTextEditProperties* properties = GetOwnerActiveProperties();
  return properties ? properties->GetLookupItems()->Count() : 0;
}

TWinControl* TvxCustomTextEditLookupData::GetVisualControl() { return list_; }

String TvxCustomTextEditLookupData::GetDisplayText(const Variant& key) {
  // A null or cleared key becomes -1 and yields an empty string, as does any index outside the
  // items; with three items, key 2 gives the third item's text and key 5 gives "".
  const int index = VarIsNull(key) || VarIsClear(key) ? -1 : key.AsInteger();
  return index >= 0 && index < GetLookupItemCount() ? GetLookupItemText(index) : String();
}

int TvxCustomTextEditLookupData::IndexOfText(const String& text) {
  // Walks the items through the virtual accessor, so a subclass that supplies its own items is
  // searched the same way.
  return vxIndexOfLookupText(text, GetLookupItemCount(), [this](int i) { return GetLookupItemText(i); });
}

void TvxCustomTextEditLookupData::ChangeCurrentKey(int index) {
  // -1 is accepted and means no current item; any other out-of-range index is dropped silently and
  // the current key stays as it was.
  if (index < -1 || index >= GetLookupItemCount()) return;
  currentKey_ = index;
  // The list follows the new key; no OnSelectItem fires here, which SetCurrentKey adds on top.
  SetListItemIndex(index);
}

// A list window shown without a selection keeps its caret on the item it
// had: selecting item 0 first puts it at the top.
void TvxCustomTextEditLookupData::SetListItemIndex(int index) {
  const int count = GetLookupItemCount();
  // A repeat of the selected index returns early, except -1, which is always applied again; with
  // listItemIndex_ 3, index 3 does nothing, while -1 after -1 reselects.
  if (index < -1 || index >= count || (index == listItemIndex_ && index != -1)) return;
  if (list_ && count > 0) {
    if (index == -1) list_->SelectItem(0);
    list_->SelectItem(index);
  }
  // Stored even without a list, so InitializeVisualArea can apply it to a list made later.
  listItemIndex_ = index;
}

// Runs from the list's selection callback (clicks, hot tracking, SelectItem), keeping
// listItemIndex_ on the row the list shows.
void TvxCustomTextEditLookupData::SyncItemIndexFromList() { listItemIndex_ = list_->ItemIndex(); }

void TvxCustomTextEditLookupData::SyncListToCurrentKey() {
  TvxCustomEdit* edit = GetOwnerEdit();
  // While the editor is inside its OnEditing event, the list is left alone.
  if (!edit || !edit->InOnEditingEvent()) SetListItemIndex(currentKey_);
}

void TvxCustomTextEditLookupData::RefreshListItemCount() {
  // Only the row count is handed over; the rows' text comes from the list's GetItemText.
  if (list_) list_->SetItemCount(GetLookupItemCount());
}

void TvxCustomTextEditLookupData::HandleItemsChange() { RefreshListItemCount(); }

bool TvxCustomTextEditLookupData::FindMatchingItem(String& text, String& tail, bool fromCurrent, bool exact) {
  const int count = GetLookupItemCount();
  TvxCustomTextEditProperties* properties = GetOwnerActiveProperties();
  const TvxTextEditingStyle style = EditingStyle();
  // The MRU path with exact: only an item equal to text (ignoring case) counts, and a miss clears
  // the current key whatever the editing style.
  if (count > 0 && exact && properties && properties->MRULookupMode()) {
    const int index = IndexOfText(text);
    // On a miss, tail is left as it came in.
    if (index >= 0) tail.clear();
    ChangeCurrentKey(index);
    return index >= 0;
  }
  if (count > 0) {
    // From current, the search continues after the list's selected row; otherwise it starts before
    // the first item.
    const int start = fromCurrent ? listItemIndex_ : -1;
    const int found =
        vxMatchLookupItem(text, tail, start, count, style, [this](int i) { return GetLookupItemText(i); });
    if (found >= 0) {
      ChangeCurrentKey(found);
      return true;
    }
  }
  // Also reached with no items; vxLookupMissClearsKey decides from the style, exact and an empty
  // text whether the key is cleared.
  if (vxLookupMissClearsKey(style, exact, text.empty())) ChangeCurrentKey(-1);
  return false;
}

void TvxCustomTextEditLookupData::SyncWithEditText() {
  TvxCustomEdit* edit = GetOwnerEdit();
  // Text changes made inside the editor's OnEditing event are not followed.
  if (edit && edit->InOnEditingEvent()) return;
  const String editText = edit ? edit->GetDisplayText() : String();
  // Nothing to do when the list's item already shows the edit text, ignoring case; with no list
  // item, index -1 gives "", so an empty edit text also returns here.
  if (listItemIndex_ < GetLookupItemCount() && AnsiSameText(GetDisplayText(Variant(listItemIndex_)), editText))
    return;
  String text = editText;
  String tail;
  // An exact search from the start; the adjusted text and tail are discarded, only the current key
  // matters.
  FindMatchingItem(text, tail, false, true);
}

// While an open list shows the items, a move selects in the list only,
// unless the properties update the text at once; the current key follows
// when the popup closes with a choice.
void TvxCustomTextEditLookupData::Go(TvxEditGoDirection direction, bool cycle) {
  const int count = GetLookupItemCount();
  if (count == 0) return;
  TvxCustomTextEditProperties* properties = GetOwnerActiveProperties();
  // Moves start from the list's selection when there is one, otherwise from the current key.
  const int base = listItemIndex_ == -1 ? currentKey_ : listItemIndex_;
  const int index = vxLookupGoIndex(direction, base, count, properties->GetLookupListRowCount(), cycle);
  // Without a list window on screen, the move sets the current key (and may fire OnSelectItem);
  // AskEditPermission is asked only when ImmediateUpdateText is on.
  if (!list_ || !list_->HandleAllocated() || !IsWindowVisible(list_->Handle()) ||
      (properties->ImmediateUpdateText() && AskEditPermission()))
    SetCurrentKey(Variant(index));
  else
    SetListItemIndex(index);
}

void TvxCustomTextEditLookupData::SetCurrentKey(const Variant& key) {
  const int old = currentKey_;
  ChangeCurrentKey(VarIsNull(key) || VarIsClear(key) ? -1 : key.AsInteger());
  // A changed key always reports the selection.
  if (currentKey_ != old) return FireSelectItem();
  TvxCustomEdit* edit = GetOwnerEdit();
  const bool valid = currentKey_ >= 0 && currentKey_ < GetLookupItemCount();
  // An unchanged, valid key still reports it when the editor's text differs from the item's,
  // compared case-sensitively, so the editor shows the item again; an item "AB" under edit text
  // "ab" fires.
  if (valid && edit && edit->GetDisplayText() != GetLookupItemText(currentKey_)) FireSelectItem();
}

// Choosing the item that is already current still reports a selection.
void TvxCustomTextEditLookupData::SelectCurrentItem() {
  // Nothing is selected in the list, so there is nothing to take over.
  if (listItemIndex_ == -1) return;
  // Permission is asked only when taking the list's row would change the key.
  if (listItemIndex_ != currentKey_ && !AskEditPermission()) return;
  const int old = currentKey_;
  SetCurrentKey(Variant(listItemIndex_));
  if (currentKey_ == old) FireSelectItem();
}

// Called from the free notification, so later calls see no list rather than a freed one.
void TvxCustomTextEditLookupData::HandleListFreed() { list_ = nullptr; }

void TvxCustomTextEditLookupData::InitializeVisualArea(TWinControl* parent) {
  if (!list_ && GetListBoxClass()) {
    list_ = GetListBoxClass()(parent);
    // The notificator watches the list so that list_ is cleared if the list component is freed
    // elsewhere.
    listWatch_ = std::make_unique<TvxFreeNotificator>(nullptr);
    listWatch_->OnFreeNotification = [this](TComponent*) { HandleListFreed(); };
    listWatch_->Subscribe(list_);
  }
  if (!list_) return;
  // Colour and font are copied only when the owning editor is a TvxContainer.
  if (auto* container = dynamic_cast<TvxContainer*>(GetOwnerEdit())) {
    list_->SetColor(container->GetBackgroundColor());
    list_->Font()->Assign(container->GetStyledFont());
  }
  // Every call re-parents the list and reattaches the callback, count and stored index, so a
  // reused list picks up the current state.
  list_->SetParent(parent);
  list_->OnSelectionChanged = [this](TObject*) { SyncItemIndexFromList(); };
  list_->SetItemCount(GetLookupItemCount());
  // The count goes in first so that the stored row index has a row to select.
  list_->SetItemIndex(listItemIndex_);
  list_->HandleItemsSet();
  // Last, so the search finds the list already filled.
  SyncWithEditText();
}

bool TvxCustomTextEditLookupData::IsPointInVisualArea(TPoint screenPoint) {
  if (!list_ || !list_->HandleAllocated()) return false;
  // Compared in the list's client coordinates with the right and bottom edges excluded: with a
  // width of 100, x 99 is inside and x 100 is not.
  const TPoint p = list_->ScreenToClient(screenPoint);
  return p.X >= 0 && p.Y >= 0 && p.X < list_->Width() && p.Y < list_->Height();
}

// Setting the scroll width to 0 and back makes the list window decide
// about its horizontal scroll bar for the new size.
void TvxCustomTextEditLookupData::PositionVisualArea(const TRect& rect) {
  if (!list_) return;
  // The bounds are kept even before the window exists; the scroll-width step needs a window.
  list_->SetBoundsRect(rect);
  if (!list_->HandleAllocated()) return;
  // The current horizontal extent is read so it can be restored unchanged after the reset to 0.
  const WPARAM extent = WPARAM(SendMessageA(list_->Handle(), LB_GETHORIZONTALEXTENT, 0, 0));
  SendMessageA(list_->Handle(), LB_SETHORIZONTALEXTENT, 0, 0);
  SendMessageA(list_->Handle(), LB_SETHORIZONTALEXTENT, extent, 0);
}

// --- Edit list box -----------------------------------------------------------------------

TvxCustomEditListBox::TvxCustomEditListBox(TComponent* owner) : TvxCustomInnerListBox(owner) {
  // Owner-drawn with a fixed height: each row is painted by CNDrawItem and all rows share one
  // height.
  SetStyle(lbOwnerDrawFixed);
}

void TvxCustomEditListBox::CreateParams(TCreateParams& params) {
  TvxCustomInnerListBox::CreateParams(params);
  // Both the plain border and the sunken client edge are removed, leaving the list borderless.
  params.Style &= ~DWORD(WS_BORDER);
  params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
}

void TvxCustomEditListBox::CreateWnd() {
  // The item height is measured and set before the window is made, so the window starts with it.
  SetItemHeight(GetItemHeight(0));
  TvxCustomInnerListBox::CreateWnd();
}

TvxCustomEdit* TvxCustomEditListBox::GetOwnerEdit() const {
  // Only a list owned by a popup window whose owner control is an editor has an editor; anything
  // else gives null.
  auto* popup = dynamic_cast<TvxCustomPopupWindow*>(Owner());
  return popup ? dynamic_cast<TvxCustomEdit*>(popup->OwnerControl()) : nullptr;
}

bool TvxCustomEditListBox::DrawsFocusRect() {
  TvxCustomEdit* edit = GetOwnerEdit();
  auto* properties = edit ? dynamic_cast<TvxCustomTextEditProperties*>(edit->ResolveActiveProperties()) : nullptr;
  if (!properties) return false;
  const TvxTextEditingStyle style = properties->GetEditingStyle();
  // Only list-only and no-text editors draw the focus frame; without editor or text-edit
  // properties, none.
  return style == tesListOnly || style == tesNoText;
}

int TvxCustomEditListBox::TextExtent(const String& text, bool height) {
  // Measured on a screen DC with the list's font selected; the old font is put back and the DC
  // released before returning.
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  SIZE size{};
  GetTextExtentPoint32A(dc, text.data(), int(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // height picks the text's height (cy), otherwise its width (cx).
  return height ? size.cy : size.cx;
}

int TvxCustomEditListBox::GetItemHeight(int) { return TextExtent("Wg", true); }

int TvxCustomEditListBox::GetItemWidth(int index) { return TextExtent(GetItemText(index), false); }

void TvxCustomEditListBox::SetItemCount(int count) {
  TStrings* items = Items();
  // An unchanged count leaves the strings untouched.
  if (items->Count() == count) return;
  // The adds and deletes are batched between BeginUpdate and EndUpdate; going from 3 to 5 appends
  // two empty strings, from 5 to 2 deletes indices 4, 3 and 2.
  items->BeginUpdate();
  while (items->Count() < count) items->Add(String());
  while (items->Count() > count) items->Delete(items->Count() - 1);
  items->EndUpdate();
}

void TvxCustomEditListBox::FireSelectionChanged() {
  if (OnSelectionChanged) OnSelectionChanged(this);
}

void TvxCustomEditListBox::SelectItem(int index) {
  SetItemIndex(index);
  // Scroll bars are synchronised only once the window exists; the callback fires either way.
  if (HandleAllocated()) SyncScrollBars();
  FireSelectionChanged();
}

void TvxCustomEditListBox::Click() {
  // The base click runs first so the list's index already reflects the click when the callback
  // reads it.
  TvxCustomInnerListBox::Click();
  SyncScrollBars();
  FireSelectionChanged();
}

void TvxCustomEditListBox::MouseMove(TShiftState shift, int x, int y) {
  TvxCustomInnerListBox::MouseMove(shift, x, y);
  // No hot tracking while the mouse is captured or when HotTrack is off.
  if (MouseCapture() || !hotTrack_) return;
  const int index = ItemAtPos(TPoint(x, y), true);
  // Only a row under the pointer that differs from the selected one is selected, so each row
  // change fires the callback once.
  if (index >= 0 && index != ItemIndex()) SelectItem(index);
}

void TvxCustomEditListBox::Dispatch(TMessage& m) {
  using B = TBaseCall;
  // CN_DRAWITEM replaces the base handling, CM_SHOWINGCHANGED runs before it; all other messages
  // go to the base list box.
  static constexpr TMessageEntry<TvxCustomEditListBox> table[] = {
      {CN_DRAWITEM, B::Instead, &TvxCustomEditListBox::CNDrawItem},
      {CM_SHOWINGCHANGED, B::Before, &TvxCustomEditListBox::CMShowingChanged},
  };
  DispatchMessageTable<TvxCustomInnerListBox>(this, table, m);
}

void TvxCustomEditListBox::CNDrawItem(TMessage& m) {
  const DRAWITEMSTRUCT* dis = &m.DrawItem();
  // A result of 1 reports the item as drawn.
  m.Result = 1;
  const int index = int(dis->itemID);
  TRect rect(dis->rcItem);
  // A subclass's DrawItemByOwner takes precedence; the default drawing runs only when it returns
  // false.
  if (!DrawItemByOwner(dis->hDC, index, rect, dis->itemState)) DrawItemText(dis);
  // The focus frame is drawn after either kind of drawing, when the row has focus and the editing
  // style asks for it.
  if ((dis->itemState & ODS_FOCUS) && DrawsFocusRect()) {
    RECT focus = dis->rcItem;
    DrawFocusRect(dis->hDC, &focus);
  }
}

// The rectangle in the list's colour (the highlight when selected), then
// the text 2 pixels in from the reading side.
void TvxCustomEditListBox::DrawItemText(const DRAWITEMSTRUCT* dis) {
  const int index = int(dis->itemID);
  const bool selected = dis->itemState & ODS_SELECTED;
  HBRUSH brush = CreateSolidBrush(ColorToRGB(selected ? clHighlight : Color()));
  RECT r = dis->rcItem;
  // The background is filled even for a row index outside the items, such as the focus row of an
  // empty list; only the text is skipped then.
  FillRect(dis->hDC, &r, brush);
  DeleteObject(brush);
  if (index < 0 || index >= Items()->Count()) return;
  // Right-to-left reading is taken from the window's extended style, which also selects the padded
  // side and the DrawText flags.
  const bool rightToLeft = GetWindowLongA(Handle(), GWL_EXSTYLE) & WS_EX_RTLREADING;
  if (rightToLeft)
    r.right -= 2;
  else
    r.left += 2;
  HGDIOBJ oldFont = SelectObject(dis->hDC, Font()->Handle());
  // Transparent text keeps the background that was just filled.
  SetBkMode(dis->hDC, TRANSPARENT);
  SetTextColor(dis->hDC, ColorToRGB(selected ? clHighlightText : Font()->Color()));
  const String text = GetItemText(index);
  DrawTextA(dis->hDC, text.data(), int(text.size()), &r,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (rightToLeft ? DT_RIGHT | DT_RTLREADING : 0));
  SelectObject(dis->hDC, oldFont);
}

// One line scrolled per line of the system's wheel setting.
bool TvxCustomEditListBox::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  if (!TvxCustomInnerListBox::DoMouseWheel(shift, wheelDelta, mousePos)) ScrollByWheel(wheelDelta);
  // Always true, so the wheel message is not passed on.
  return true;
}

void TvxCustomEditListBox::ScrollByWheel(int delta) {
  UINT lines = 3;
  // 3 lines unless the system setting is read; a delta of 120 with 3 lines sends three SB_LINEUP
  // messages.
  SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  for (UINT i = 0; i < lines; ++i) SendMessageA(Handle(), WM_VSCROLL, delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  SyncScrollBars();
}

// Straight to the list window's own procedure: the list paints its
// selection as focused while the keyboard stays with the editor.
void TvxCustomEditListBox::CMShowingChanged(TMessage&) {
  // Only when the list becomes visible and its window exists.
  if (!Showing() || !HandleAllocated()) return;
  TMessage focus;
  focus.Msg = WM_SETFOCUS;
  TWinControl::DefaultHandler(focus);
}
