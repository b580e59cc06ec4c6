// The combo box, its list, lookup data and popup.
#include "editors/vxComboBox.h"

#include "editors/vxEditConsts.h"
#include "editors/vxEditUtils.h"
#include "editors/vxEditViewInfo.h"
#include "editors/vxPopupEdit.h"
#include "foundation/vxGraphics.h"
#include "platform/FormStreams.h"

// --- Properties ----------------------------------------------------------------------------

TvxCustomComboBoxProperties::TvxCustomComboBoxProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomDropDownEditProperties(owner, cls) {}

// Only another combo-box properties object is copied field by field; any other source is left
// entirely to the drop-down base class.
void TvxCustomComboBoxProperties::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxCustomComboBoxProperties*>(source);
  if (!other) return TvxCustomDropDownEditProperties::Assign(source);
  // The base copy and the setters below run inside one properties update, so their change signals
  // fall within it rather than each standing alone.
  BeginPropertiesUpdate();
  try {
    TvxCustomDropDownEditProperties::Assign(source);
    SetDropDownListStyle(other->listStyle_);
    SetDropDownRows(other->rows_);
    SetItemHeight(other->itemHeight_);
    // Revertable is copied straight into the field, as SetRevertable does, so it raises no change
    // signal of its own.
    revertable_ = other->revertable_;
    OnDrawItem = other->OnDrawItem;
    OnMeasureItem = other->OnMeasureItem;
  } catch (...) {
    EndPropertiesUpdate(true);
    throw;
  }
  EndPropertiesUpdate(true);
}

// Like the other setters here, this returns early on an unchanged value, so SignalChange fires
// only when something really changes.
void TvxCustomComboBoxProperties::SetDropDownListStyle(TvxEditDropDownListStyle value) {
  if (listStyle_ == value) return;
  listStyle_ = value;
  SignalChange();
}

void TvxCustomComboBoxProperties::SetDropDownRows(int value) {
  // Rejects values below 1 as well as equal ones: SetDropDownRows(0) or SetDropDownRows(-3) keeps
  // the previous row count and signals nothing.
  if (value < 1 || rows_ == value) return;
  rows_ = value;
  SignalChange();
}

// No range check: 0 or a negative value is kept and makes the list fall back to its own item
// height in TvxCustomComboBoxListBox::GetItemHeight.
void TvxCustomComboBoxProperties::SetItemHeight(int value) {
  if (itemHeight_ == value) return;
  itemHeight_ = value;
  SignalChange();
}

// Maps each list style to a text-editing style: lsEditFixedList to tesListMatchedText, lsFixedList
// to tesListOnly, and lsEditList (the default branch) to tesFreeText.
TvxTextEditingStyle TvxCustomComboBoxProperties::GetEditingStyle() {
  switch (listStyle_) {
    case lsEditFixedList: return tesListMatchedText;
    case lsFixedList: return tesListOnly;
    default: return tesFreeText;
  }
}

// Returns a factory rather than an object; each call of the factory builds a new
// TvxComboBoxLookupData for the given owner.
TvxTextEditLookupDataClass TvxCustomComboBoxProperties::GetLookupDataClass() {
  return [](TPersistent* owner) -> std::unique_ptr<TvxCustomTextEditLookupData> {
    return std::make_unique<TvxComboBoxLookupData>(owner);
  };
}

TvxCustomEditClass TvxCustomComboBoxProperties::GetEditControlClass() { return TvxComboBox::ClassInfo(); }

// The factory's static_cast requires that the edit it receives is a TvxCustomComboBox.
TvxEditPopupWindowClass TvxCustomComboBoxProperties::GetPopupWindowClass() {
  return [](TvxCustomDropDownEdit* edit) -> std::unique_ptr<TvxCustomEditPopupWindow> {
    return std::make_unique<TvxComboBoxPopupWindow>(static_cast<TvxCustomComboBox*>(edit));
  };
}

// --- View ------------------------------------------------------------------------------------

TvxCustomEditViewDataClass TvxCustomComboBoxProperties::GetViewDataClass() {
  // Factory for the view data that decides when the editor's own area shows an owner-drawn item.
  return [](TvxCustomEditProperties* properties, TvxCustomEditStyle* style,
            bool inplace) -> std::unique_ptr<TvxCustomEditViewData> {
    return std::make_unique<TvxCustomComboBoxViewData>(properties, style, inplace);
  };
}

TvxCustomEditViewInfoClass TvxCustomComboBoxProperties::GetEditViewInfoClass() {
  return []() -> std::unique_ptr<TvxCustomEditViewInfo> { return std::make_unique<TvxCustomComboBoxViewInfo>(); };
}

// The base fills the view info first; this step then sets only the owner-drawing fields, and only
// when the view info is a combo-box one.
void TvxCustomComboBoxViewData::FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode,
                                             TShiftState shift, TvxCustomEditViewInfo& viewInfo, bool keepPressed) {
  TvxCustomDropDownEditViewData::FillViewInfo(canvas, bounds, p, buttonCode, shift, viewInfo, keepPressed);
  auto* info = dynamic_cast<TvxCustomComboBoxViewInfo*>(&viewInfo);
  if (!info) return;
  auto* combo = dynamic_cast<TvxCustomComboBox*>(Edit);
  auto* properties = static_cast<TvxCustomComboBoxProperties*>(Properties());
  // Owner drawing in the editor needs all three: a combo box as Edit, the lsFixedList style, and a
  // draw handler on either its own or its active properties. Otherwise ItemIndex is -1 and the
  // text is drawn normally.
  const bool drawn = combo && properties->DropDownListStyle() == lsFixedList && combo->HasDrawItemHandler();
  info->ItemIndex = drawn ? combo->GetItemIndex() : -1;
  info->OwnerDrawing = info->ItemIndex != -1;
}

// Covers drawing without an editor: the item is found by looking the value's text up in Items.
// With Items {"A","B"}, the value "B" gives ItemIndex 1 and owner drawing; "C" or a null value
// gives -1.
void TvxCustomComboBoxViewData::ApplyValueToViewInfo(TvxCanvas* canvas, const Variant& value,
                                                     TvxCustomEditViewInfo& viewInfo) {
  TvxCustomDropDownEditViewData::ApplyValueToViewInfo(canvas, value, viewInfo);
  auto* info = dynamic_cast<TvxCustomComboBoxViewInfo*>(&viewInfo);
  // With an editor present, FillViewInfo has already set the index, so this step leaves it alone.
  if (!info || Edit) return;
  auto* properties = static_cast<TvxCustomComboBoxProperties*>(Properties());
  const bool drawn = properties->DropDownListStyle() == lsFixedList && properties->OnDrawItem;
  info->ItemIndex = drawn && !VarIsNull(value) ? properties->GetItems()->IndexOf(VarToStr(value)) : -1;
  info->OwnerDrawing = info->ItemIndex != -1;
}

TvxCustomComboBoxViewInfo::TvxCustomComboBoxViewInfo() {
  // The owner-draw callback is bound to this view info object, so any owner drawing routes to
  // DrawItemText on it.
  OnOwnerDraw = [this](TObject* sender, TvxCanvas* canvas, TRect& rect) { DrawItemText(sender, canvas, rect); };
}

void TvxCustomComboBoxViewInfo::DrawItemText(TObject*, TvxCanvas* canvas, TRect& rect) {
  TCanvas* target = canvas->Canvas();
  // The brush and font colours are set before the handler runs, so a handler that only draws text
  // gets the selection-bar or editor colours.
  target->Brush()->SetColor(DrawSelectionBar ? clHighlight : BackgroundColor);
  // The font first: its own colour gives way to the item's.
  if (Font) target->Font()->Assign(Font);
  target->Font()->SetColor(DrawSelectionBar ? clHighlightText : TextColor);
  // A focused editor passes odSelected and odFocused along with odComboBoxEdit; otherwise only
  // odComboBoxEdit is passed.
  const TOwnerDrawState state = Focused ? odSelected | odFocused | odComboBoxEdit : odComboBoxEdit;
  // With a combo box, FireDrawItem reaches both its own and its active properties' handlers; with
  // no editor, only the properties' OnDrawItem is called.
  if (auto* combo = dynamic_cast<TvxCustomComboBox*>(Edit))
    combo->FireDrawItem(canvas, ItemIndex, rect, state);
  else if (auto* properties = dynamic_cast<TvxCustomComboBoxProperties*>(Properties); properties && properties->OnDrawItem)
    properties->OnDrawItem(nullptr, canvas, ItemIndex, rect, state);
}

// --- List ----------------------------------------------------------------------------------

TvxCustomComboBoxListBox::TvxCustomComboBoxListBox(TComponent* owner) : TvxCustomEditListBox(owner) {
  // Starts variable-height; HandleItemsSet later switches to the fixed style when there is no
  // measure handler.
  SetStyle(lbOwnerDrawVariable);
}

TvxCustomComboBox* TvxCustomComboBoxListBox::GetComboBox() const { return dynamic_cast<TvxCustomComboBox*>(GetOwnerEdit()); }

// The text comes from the combo box's lookup data, not from the list's own strings; a list with no
// combo-box owner shows empty text.
String TvxCustomComboBoxListBox::GetItemText(int index) {
  TvxCustomComboBox* combo = GetComboBox();
  return combo ? combo->GetComboLookupData()->GetLookupItemText(index) : String();
}

// A positive ItemHeight wins over the list's own height. A measure handler may then change it, but
// only for real items. For example, with ItemHeight 20 and a handler setting item 2 to 30, item 2
// gets 30, while index -1 stays 20.
int TvxCustomComboBoxListBox::GetItemHeight(int index) {
  TvxCustomComboBox* combo = GetComboBox();
  const int fixed = combo ? combo->GetActiveProperties()->ItemHeight() : 0;
  int height = fixed > 0 ? fixed : TvxCustomEditListBox::GetItemHeight(index);
  if (index >= 0 && combo && combo->HasMeasureItemHandler()) combo->FireMeasureItem(index, nullptr, height);
  return height;
}

// Heights are summed item by item, so variable rows count correctly; each item may fire the
// measure handler.
int TvxCustomComboBoxListBox::GetItemsHeight(int count) {
  int height = 0;
  for (int i = 0; i < count; ++i) height += GetItemHeight(i);
  return height;
}

// The style is lbOwnerDrawVariable only when a measure handler exists, otherwise lbOwnerDrawFixed.
// The base item height uses index -1, so the handler does not affect it.
void TvxCustomComboBoxListBox::HandleItemsSet() {
  TvxCustomComboBox* combo = GetComboBox();
  const TListBoxStyle style = combo && combo->HasMeasureItemHandler() ? lbOwnerDrawVariable : lbOwnerDrawFixed;
  SetItemHeight(GetItemHeight(-1));
  if (Style() != style) SetStyle(style);
}

void TvxCustomComboBoxListBox::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TvxCustomComboBoxListBox;
  // These two notifications are handled by this class in place of the base list; all other
  // messages go to TvxCustomEditListBox's handling.
  static constexpr TMessageEntry<C> table[] = {
      {CN_MEASUREITEM, B::Instead, &C::CNMeasureItem},
      {CN_DRAWITEM, B::Instead, &C::CNDrawItemByHandler},
  };
  DispatchMessageTable<TvxCustomEditListBox>(this, table, m);
}

// The combo box's own drawing handler draws the items; without one the
// list draws them.
void TvxCustomComboBoxListBox::CNDrawItemByHandler(TMessage& m) {
  TvxCustomComboBox* combo = GetComboBox();
  if (combo && combo->HasDrawItemHandler()) return CNDrawItem(m);
  // Calls the base Dispatch by qualified name, so the message does not come back through this
  // class's table.
  TvxCustomEditListBox::Dispatch(m);
}

// Answers the system's measure request from GetItemHeight, so ItemHeight and OnMeasureItem both
// apply; Result 1 marks the request handled.
void TvxCustomComboBoxListBox::CNMeasureItem(TMessage& m) {
  MEASUREITEMSTRUCT& mis = m.MeasureItem();
  mis.itemHeight = UINT(GetItemHeight(int(mis.itemID)));
  m.Result = 1;
}

// Wraps the system's device context in a temporary canvas for the handler, with the list's font.
// The handle is detached afterwards, so the canvas does not keep the system's context once it is
// destroyed.
void TvxCustomComboBoxListBox::CNDrawItem(TMessage& m) {
  const DRAWITEMSTRUCT* dis = &m.DrawItem();
  m.Result = 1;
  TCanvas canvas;
  canvas.SetHandle(dis->hDC);
  TvxCanvas vxCanvas(&canvas);
  canvas.Font()->Assign(Font());
  GetComboBox()->FireDrawItem(&vxCanvas, int(dis->itemID), TRect(dis->rcItem), dis->itemState);
  canvas.SetHandle(nullptr);
}

// After the base handling, a left-button release over an item chooses it. ItemAtPos with true
// gives -1 off the items, so a release below the last item does nothing.
void TvxCustomComboBoxListBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TvxCustomEditListBox::MouseUp(button, shift, x, y);
  if (button != mbLeft) return;
  const int index = ItemAtPos({x, y}, true);
  if (index < 0) return;
  // Mouse capture is released before the choice, which closes the popup.
  if (GetCapture() == Handle()) ReleaseCapture();
  if (TvxCustomComboBox* combo = GetComboBox()) combo->ChooseListItem(index);
}

// The one move flagged by PopupWindowShown bypasses the edit list's own move handling and goes to
// the inner list box's; the flag is cleared, so only that single move is skipped.
void TvxCustomComboBoxListBox::MouseMove(TShiftState shift, int x, int y) {
  TvxCustomComboBox* combo = GetComboBox();
  if (combo && combo->SkipNextListMouseMove()) {
    combo->SetSkipNextListMouseMove(false);
    return TvxCustomInnerListBox::MouseMove(shift, x, y);
  }
  TvxCustomEditListBox::MouseMove(shift, x, y);
}

// --- Lookup data ---------------------------------------------------------------------------

TvxEditListBoxClass TvxComboBoxLookupData::GetListBoxClass() {
  // Each call creates a new TvxComboBoxListBox for the given owner component.
  return [](TComponent* owner) -> TvxCustomEditListBox* { return new TvxComboBoxListBox(owner); };
}

// The base creates the list. The container and look-and-feel step is skipped when there is no
// list, no drop-down editor, or no popup look and feel.
void TvxComboBoxLookupData::InitializeVisualArea(TWinControl* parent) {
  TvxCustomTextEditLookupData::InitializeVisualArea(parent);
  auto* edit = dynamic_cast<TvxCustomDropDownEdit*>(GetOwnerEdit());
  if (!List() || !edit || !edit->PopupLookAndFeel()) return;
  List()->SetContainer(edit);
  // The list's scroll bars look like the editor.
  List()->LookAndFeel()->ChangeMaster(edit->PopupLookAndFeel());
}

// Records each item's height in heights and tracks the widest item. The row count comes from
// DropDownRows, through GetLookupListRowCount. The scroll-bar sizes come from the system metrics.
TvxComboListMetrics TvxComboBoxLookupData::Metrics(std::vector<int>& heights) {
  TvxCustomEditListBox* list = List();
  const int count = GetLookupItemCount();
  heights.resize(size_t(count));
  TvxComboListMetrics m;
  for (int i = 0; i < count; ++i) {
    heights[size_t(i)] = list->GetItemHeight(i);
    m.WidestItem = std::max(m.WidestItem, list->GetItemWidth(i));
  }
  m.Heights = heights;
  m.Rows = GetOwnerActiveProperties()->GetLookupListRowCount();
  m.VScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
  m.HScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
  return m;
}

void TvxComboBoxLookupData::GetVisualAreaPreferredSize(int maxHeight, int width, TSize& size) {
  // Zeroed first, so a missing list reports a size of (0,0).
  size = TSize(0, 0);
  if (!List()) return;
  std::vector<int> heights;
  const TvxComboListMetrics m = Metrics(heights);
  // The horizontal extent is the widest item plus 4 pixels, so a list narrower than its widest
  // item can scroll sideways; this is sent only when the list already has a window.
  if (List()->HandleAllocated())
    SendMessageA(List()->Handle(), LB_SETHORIZONTALEXTENT, WPARAM(m.WidestItem + 4), 0);
  size = vxComboListPreferredSize(m, maxHeight, width);
}

// Always returns true, so a drag is never refused. Without a list, the requested size is left
// unchanged; otherwise it is snapped by vxSnapComboListSize.
bool TvxComboBoxLookupData::CanResizeVisualArea(TSize& size, int maxHeight, int maxWidth) {
  TvxCustomEditListBox* list = List();
  if (!list) return true;
  std::vector<int> heights;
  const TvxComboListMetrics m = Metrics(heights);
  TvxComboListResize r;
  r.Requested = size;
  r.Current = {list->Width(), list->Height()};
  r.MaxHeight = maxHeight;
  r.MaxWidth = maxWidth;
  // Uses the same widest-plus-4 width that GetVisualAreaPreferredSize gives the list as its
  // horizontal extent.
  r.ScrollWidth = m.WidestItem + 4;
  size = vxSnapComboListSize(m, r);
  return true;
}

// --- Popup ---------------------------------------------------------------------------------

TvxComboBoxPopupWindow::TvxComboBoxPopupWindow(TvxCustomComboBox* edit)
    : TvxCustomEditPopupWindow(edit), combo_(edit) {}

void TvxComboBoxPopupWindow::FitToContents() {
  SetGripCorner(pgcBottomRight);
  // The view info is calculated before BorderExtents and the content size are read for the fit.
  CalculateViewInfo();
  TvxCustomComboBoxProperties* p = combo_->GetActiveProperties();
  TvxComboPopupFit fit;
  fit.Content = combo_->CalculatePopupContentSize();
  fit.Extents = BorderExtents();
  fit.AnchorWidth = GetOwnerScreenBounds().Width();
  fit.AutoSize = p->PopupAutoSize();
  fit.Sizeable = p->PopupSizeable();
  // userResized_ is what the combo box handed over in ApplyPopupWindowSettings.
  fit.UserResized = userResized_;
  fit.PopupWidth = p->PopupWidth();
  fit.PopupHeight = p->PopupHeight();
  fit.MinWidth = p->PopupMinWidth();
  fit.MinHeight = p->PopupMinHeight();
  fit.Minimal = GetMinimalSize();
  const TSize size = vxComboPopupSize(fit);
  SetWidth(size.cx);
  SetHeight(size.cy);
}

// A grip drag is snapped by the lookup data within the popup's maximal client size; that call's
// result is not used, since it is always true.
TSize TvxComboBoxPopupWindow::AdjustDragClientSize(TSize requested) {
  const TSize max = GetMaxClientSize();
  TSize size = requested;
  combo_->GetComboLookupData()->CanResizeVisualArea(size, max.cy, max.cx);
  return size;
}

// --- Combo box -----------------------------------------------------------------------------

// A mouse click raises no OnClick; a value changed does.
TvxCustomComboBox::TvxCustomComboBox(TComponent* owner, TvxCustomEditClass cls, bool inplace)
    : TvxCustomDropDownEdit(owner, cls, inplace) {
  SetControlStyle(ControlStyle() & ~csClickEvents);
}

// A handler on either the editor's own properties or its active properties counts.
bool TvxCustomComboBox::HasDrawItemHandler() {
  auto* own = static_cast<TvxCustomComboBoxProperties*>(Properties());
  return own->OnDrawItem || GetActiveProperties()->OnDrawItem;
}

bool TvxCustomComboBox::HasMeasureItemHandler() {
  auto* own = static_cast<TvxCustomComboBoxProperties*>(Properties());
  return own->OnMeasureItem || GetActiveProperties()->OnMeasureItem;
}

// The own handler runs first. The active properties' handler runs only when the active properties
// are a different object, so a shared properties object fires its handler once.
void TvxCustomComboBox::FireDrawItem(TvxCanvas* canvas, int index, const TRect& rect, TOwnerDrawState state) {
  auto* own = static_cast<TvxCustomComboBoxProperties*>(Properties());
  if (own->OnDrawItem) own->OnDrawItem(this, canvas, index, rect, state);
  if (GetActiveProperties() != own && GetActiveProperties()->OnDrawItem)
    GetActiveProperties()->OnDrawItem(this, canvas, index, rect, state);
}

// Same order as FireDrawItem; both handlers may change height in turn, and the second sees the
// first's result.
void TvxCustomComboBox::FireMeasureItem(int index, TvxCanvas* canvas, int& height) {
  auto* own = static_cast<TvxCustomComboBoxProperties*>(Properties());
  if (own->OnMeasureItem) own->OnMeasureItem(this, index, canvas, height);
  if (GetActiveProperties() != own && GetActiveProperties()->OnMeasureItem)
    GetActiveProperties()->OnMeasureItem(this, index, canvas, height);
}

// Sets the chosen index in the lookup data, if there is any, and then closes the popup as
// accepted.
void TvxCustomComboBox::ChooseListItem(int index) {
  if (TvxComboBoxLookupData* lookup = GetComboLookupData()) lookup->SetListItemIndex(index);
  ClosePopup(pcrAccept);
}

// An empty Items list, or no lookup data at all, means the popup never opens.
bool TvxCustomComboBox::CanShowPopup() { return QueryLookupData() && !QueryLookupData()->IsEmpty(); }

// The width limit combines DropDownSizeable, DropDownAutoWidth, DropDownWidth, the editor's screen
// width, the borders and the maximal client width; the height limit is the maximal client height.
TSize TvxCustomComboBox::CalculatePopupContentSize() {
  TvxCustomEditPopupWindow* popup = PopupWindow();
  const TSize max = popup->GetMaxClientSize();
  TvxCustomComboBoxProperties* p = GetActiveProperties();
  const int limit = vxComboListWidthLimit(p->DropDownSizeable(), p->DropDownAutoWidth(), p->DropDownWidth(),
                                          popup->GetOwnerScreenBounds().Width(), popup->BorderExtents(), max.cx);
  TSize size;
  GetComboLookupData()->GetVisualAreaPreferredSize(max.cy, limit, size);
  return size;
}

// The popup size is the list's content size; FitToContents adds the borders.
TSize TvxCustomComboBox::CalculatePopupSize() { return CalculatePopupContentSize(); }

void TvxCustomComboBox::ApplyPopupWindowSettings() {
  TvxCustomDropDownEdit::ApplyPopupWindowSettings();
  // A sizeable popup gets the system panel style. The editor's userResized_ flag is handed to the
  // popup for its next FitToContents.
  PopupWindow()->SetSysPanelStyle(GetActiveProperties()->PopupSizeable());
  static_cast<TvxComboBoxPopupWindow*>(PopupWindow())->SetUserResized(userResized_);
}

void TvxCustomComboBox::PositionPopupWindow() {
  TvxCustomDropDownEdit::PositionPopupWindow();
  // The list is repainted after the popup moves.
  if (TWinControl* list = QueryLookupData()->GetVisualControl()) list->Invalidate();
}

void TvxCustomComboBox::PopupWindowShown(TObject* sender) {
  TvxCustomDropDownEdit::PopupWindowShown(sender);
  POINT p;
  GetCursorPos(&p);
  // When the cursor already lies inside the list as it shows, the list's next mouse move is
  // flagged to be skipped.
  if (QueryLookupData()->IsPointInVisualArea(TPoint(p.x, p.y))) SetSkipNextListMouseMove(true);
}

bool TvxCustomComboBox::CanEditText() {
  // Typing is allowed only in the lsEditList style, and only when the base also allows it.
  return TvxCustomDropDownEdit::CanEditText() && GetActiveProperties()->DropDownListStyle() == lsEditList;
}

void TvxCustomComboBox::HandleMouseMove(TShiftState shift, int x, int y) {
  TvxCustomDropDownEdit::HandleMouseMove(shift, x, y);
  // Acts only while the popup is open and this editor holds the mouse capture.
  if (!PopupVisible() || !HandleAllocated() || GetCapture() != Handle()) return;
  TWinControl* list = QueryLookupData()->GetVisualControl();
  const TPoint screen = ClientToScreen({x, y});
  TvxCustomEditPopupWindow* popup = PopupWindow();
  // The point must be inside both the popup's client rectangle and the list's visual area. The x,y
  // point goes from editor client to screen to list client coordinates before the press is sent.
  if (!list || !list->HandleAllocated() || !popup->ViewInfo()->ClientRect.Contains(popup->ScreenToClient(screen)) ||
      !QueryLookupData()->IsPointInVisualArea(screen))
    return;
  const TPoint p = list->ScreenToClient(screen);
  SendMessageA(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.X, p.Y));
}

bool TvxCustomComboBox::ShouldFollowTextInLookup() {
  IvxTextEditLookupData* lookup = QueryLookupData();
  // No lookup, a lookup value being stored, or running inside the OnEditing event means the lookup
  // does not follow the text.
  if (!lookup || StoringLookupValue() || InOnEditingEvent()) return false;
  if (PopupVisible()) return true;
  if (IsShowRequestQueued() && !GetActiveProperties()->IsLookupIncrementalSearch()) return true;
  if (EditingStyle() != tesFreeText) return true;
  // In free text, the lookup follows only a focused editor whose text differs, ignoring case, from
  // the current item's display text: "apple" against "Apple" does not follow.
  return IsFocusedWithInner() && !AnsiSameText(GetDisplayText(), lookup->GetDisplayText(lookup->GetCurrentKeyValue()));
}

void TvxCustomComboBox::HandleInnerEditChange(TObject* sender) {
  if (!QueryLookupData()) return TvxCustomDropDownEdit::HandleInnerEditChange(sender);
  // Change events stay locked while the base change handling runs inside ChangeLookupKey. The
  // lookup then syncs if ShouldFollowTextInLookup allows, with IncrementalSearch passed along.
  vxWithChangeEventsLocked(*this, [&] {
    ChangeLookupKey(
        [&](IvxTextEditLookupData* lookup) {
          TvxCustomDropDownEdit::HandleInnerEditChange(sender);
          if (ShouldFollowTextInLookup()) lookup->SyncWithEditText();
        },
        GetActiveProperties()->IncrementalSearch());
  });
}

// The value read is set once the items are read (TvxCustomEdit::Loaded),
// when the free-text style follows it only under the focus.
void TvxCustomComboBox::Loaded() {
  TvxCustomDropDownEdit::Loaded();
  FollowTextInLookup();
}

// After in-place activation, the lookup syncs to the new text.
void TvxCustomComboBox::ActivateInplace(std::unique_ptr<TvxCustomEditData>& data) {
  TvxCustomDropDownEdit::ActivateInplace(data);
  FollowTextInLookup();
}

void TvxCustomComboBox::FollowTextInLookup() {
  if (IvxTextEditLookupData* lookup = QueryLookupData()) lookup->SyncWithEditText();
}

// With Revertable, a double-click on a closed combo box takes the next item,
// the first after the last, as the user's choice: posted at once with
// ImmediatePost.
void TvxCustomComboBox::DblClick() {
  TvxCustomDropDownEdit::DblClick();
  IvxTextEditLookupData* lookup = QueryLookupData();
  // Nothing happens while the popup is open, without Revertable, or with no items.
  if (PopupVisible() || !GetActiveProperties()->Revertable() || !lookup || lookup->IsEmpty()) return;
  vxWithChangeEventsLocked(*this, [&] {
    vxWithUserEdit(*this, true, [&] {
      const Variant oldKey = lookup->GetCurrentKeyValue();
      lookup->Go(egdNext, true);
      // Posts only when the step really changed the key, ImmediatePost is set and posting is
      // allowed; a single-item list yields the same key and posts nothing.
      if (!vxEditVariantsEqual(oldKey, lookup->GetCurrentKeyValue()) && GetActiveProperties()->ImmediatePost() &&
          CanPostEditValue())
        PostEditValue(true);
    });
  });
}

// Built once on first call, as a function-local static; the inner edit factory makes a
// TvxCustomDropDownInnerEdit.
TvxCustomEditClass TvxCustomComboBox::ClassInfo() {
  using E = TvxCustomComboBox;
  // The item chosen: read from a form, never written, the edit value
  // holding it.
  static const TvxEditClassInfo info(
      "TvxCustomComboBox", TvxCustomDropDownEdit::ClassInfo(),
      {StoredWhen<E>(IntegerProp<E>("ItemIndex", &E::GetItemIndex, &E::SetItemIndex), [](const E&) { return false; })},
      {}, TvxCustomComboBoxProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomDropDownInnerEdit(owner); });
  return &info;
}

TvxCustomEditPropertiesClass TvxCustomComboBoxProperties::ClassInfo() {
  using P = TvxCustomComboBoxProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomComboBoxProperties", TvxCustomDropDownEditProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

TvxCustomEditPropertiesClass TvxComboBoxProperties::ClassInfo() {
  using P = TvxComboBoxProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxComboBoxProperties", TvxCustomComboBoxProperties::ClassInfo(),
      [] {
        // Published rows are the mask-edit ones first, then the combo-box ones appended in their
        // listed order.
        std::vector<TPropInfo> rows = vxMaskEditPublishedProperties();
        for (TPropInfo& row : vxComboBoxPublishedProperties<P>()) rows.push_back(std::move(row));
        return rows;
      }(),
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

// Publishes the Properties object and a constructor for TvxComboBox on top of the custom combo
// box's information.
TvxCustomEditClass TvxComboBox::ClassInfo() {
  static const TvxEditClassInfo info(
      "TvxComboBox", TvxCustomComboBox::ClassInfo(), {ObjectProp<TvxComboBox>("Properties", &TvxComboBox::Properties)},
      [](TComponent* owner) { return new TvxComboBox(owner); }, TvxComboBoxProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomDropDownInnerEdit(owner); });
  return &info;
}

// --- Filter rows and the module ------------------------------------------------------------

TvxCustomFilterEditHelperClass TvxFilterComboBoxHelper::ClassInfo() {
  // One shared helper instance, created on first call and used by the class information.
  static const TvxFilterComboBoxHelper helper;
  static const TvxFilterEditHelperClassInfo info("TvxFilterComboBoxHelper", TvxFilterDropDownEditHelper::ClassInfo(),
                                                 helper);
  return &info;
}

void TvxFilterComboBoxHelper::PrepareFilterProperties(TvxCustomEditProperties* properties,
                                                      const TvxCustomEditProperties& source, bool keep) const {
  TvxFilterDropDownEditHelper::PrepareFilterProperties(properties, source, keep);
  auto* combo = dynamic_cast<TvxCustomComboBoxProperties*>(properties);
  // Properties that are not combo-box ones keep only the base preparation.
  if (!combo) return;
  combo->SetButtonGlyph(nullptr);
  combo->SetDropDownRows(8);
  combo->SetDropDownListStyle(lsEditList);
  combo->SetImmediateDropDown(false);
  combo->SetPopupAlignment(taLeftJustify);
  combo->SetRevertable(false);
}

// Registers the persistent classes and the repository entries, named from resource strings, and
// attaches the combo-box filter helper to TvxComboBoxProperties.
void vxDropDownEditorsInitialize() {
  RegisterPersistentClasses({TvxComboBoxProperties::ClassInfo(), TvxPopupEditProperties::ClassInfo(),
                             TvxComboBox::ClassInfo(), TvxPopupEdit::ClassInfo()});
  vxRegisteredEditPropertiesList().Register(TvxComboBoxProperties::ClassInfo(),
                                            vxFetchResString(svxSEditRepositoryComboBoxItem));
  vxRegisteredEditPropertiesList().Register(TvxPopupEditProperties::ClassInfo(),
                                            vxFetchResString(svxSEditRepositoryPopupItem));
  vxFilterEditsController().RegisterHelper(TvxComboBoxProperties::ClassInfo(), TvxFilterComboBoxHelper::ClassInfo());
}

// Only the filter helper goes: the registry lives until the editors stop.
void vxDropDownEditorsFinalize() {
  // Removes the same properties-and-helper pair that vxDropDownEditorsInitialize registered.
  vxFilterEditsController().UnregisterHelper(TvxComboBoxProperties::ClassInfo(),
                                             TvxFilterComboBoxHelper::ClassInfo());
}
