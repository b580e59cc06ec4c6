// The lookup data of a text editor: the current item among the lookup
// items, the incremental search that finds an item by the beginning of
// its text, the moves of the current item for keys and the mouse wheel,
// and the list box that shows the items in an editor's popup.
//
// The lookup data's owner is its editor; lookup data made for properties
// alone (their owner is the properties object) works without an editor:
// it searches and moves over the properties' items, and every question it
// would ask the editor is answered as an editor that agrees.
#pragma once

#include <memory>

#include "editors/vxTextEditProperties.h"
#include "foundation/vxContainer.h"

class TvxCustomEditListBox;

// How a text editor reaches its lookup data.
class IvxTextEditLookupData : public IInterface {
 public:
  static constexpr TGUID IID = StringToGUID("{F49C5F08-7758-4362-A360-1DF02354E708}");
  virtual bool CanResizeVisualArea() = 0;
  virtual void SyncListToCurrentKey() = 0;
  virtual void ReleaseVisualArea() = 0;
  virtual void HandleCloseUp() = 0;
  // The popup showed, the display text up to the caret typed.
  virtual void HandleDropDown(const String& typed) = 0;
  virtual bool ContainsText(const String& text) = 0;
  virtual TWinControl* GetVisualControl() = 0;
  virtual Variant GetCurrentKeyValue() = 0;
  virtual String GetDisplayText(const Variant& key) = 0;
  virtual TNotifyEvent GetOnCurrentKeyChanged() = 0;
  virtual TNotifyEvent GetOnSelectItem() = 0;
  virtual TSize GetVisualAreaPreferredSize() = 0;
  virtual void Go(TvxEditGoDirection direction, bool cycle) = 0;
  virtual void InitializeVisualArea(TWinControl* parent) = 0;
  virtual bool IsEmpty() = 0;
  virtual bool IsPointInVisualArea(TPoint screenPoint) = 0;
  // The first item after the start whose beginning is text; see
  // FindMatchingItem.
  virtual bool Locate(String& text, String& tail, bool fromCurrent) = 0;
  virtual void PositionVisualArea(const TRect& rect) = 0;
  virtual void NotifyItemsChanged() = 0;
  virtual void SelectCurrentItem() = 0;
  virtual void SetCurrentKey(const Variant& key) = 0;
  virtual void SetOnCurrentKeyChanged(TNotifyEvent handler) = 0;
  virtual void SetOnSelectItem(TNotifyEvent handler) = 0;
  virtual void SyncWithEditText() = 0;
};

// The move of the current lookup item that a navigation key asks for:
// Page Up and Page Down a page (with Ctrl the first and the last item), Up
// and Down one item, Home and End the first and the last item, these two
// only in tesListOnly (elsewhere they move the caret). False for any
// other key.
bool vxLookupKeyDirection(uint16_t key, TShiftState shift, TvxTextEditingStyle style, TvxEditGoDirection& direction);
// The wheel turned towards the user (delta 0 or less) moves to the next
// item, away from the user to the previous one.
inline TvxEditGoDirection vxLookupWheelDirection(int delta) { return delta <= 0 ? egdNext : egdPrior; }

// A list-box class: makes the list of the lookup data with its owner.
using TvxEditListBoxClass = TvxCustomEditListBox* (*)(TComponent* owner);

// The current key is the index of the current item (-1: none), carried as
// an Integer Variant. The list, while there is one, may select another
// item than the current one until SelectCurrentItem takes it over.
class TvxCustomTextEditLookupData : public TvxInterfacedPersistent, public IvxTextEditLookupData {
 public:
  explicit TvxCustomTextEditLookupData(TPersistent* owner);
  ~TvxCustomTextEditLookupData() override;
  const char* ClassName() const override { return "TvxCustomTextEditLookupData"; }

  // IvxTextEditLookupData.
  bool CanResizeVisualArea() override { return true; }
  void SyncListToCurrentKey() override;
  void ReleaseVisualArea() override {}
  void HandleCloseUp() override {}
  void HandleDropDown(const String&) override {}
  bool ContainsText(const String& text) override { return IndexOfText(text) != -1; }
  TWinControl* GetVisualControl() override;
  Variant GetCurrentKeyValue() override { return Variant(currentKey_); }
  String GetDisplayText(const Variant& key) override;
  TNotifyEvent GetOnCurrentKeyChanged() override { return onCurrentKeyChanged_; }
  TNotifyEvent GetOnSelectItem() override { return onSelectItem_; }
  TSize GetVisualAreaPreferredSize() override { return TSize(0, 0); }
  void Go(TvxEditGoDirection direction, bool cycle) override;
  void InitializeVisualArea(TWinControl* parent) override;
  bool IsEmpty() override { return GetLookupItemCount() == 0; }
  bool IsPointInVisualArea(TPoint screenPoint) override;
  bool Locate(String& text, String& tail, bool fromCurrent) override {
    return FindMatchingItem(text, tail, fromCurrent, false);
  }
  void PositionVisualArea(const TRect& rect) override;
  void NotifyItemsChanged() override { HandleItemsChange(); }
  void SelectCurrentItem() override;
  void SetCurrentKey(const Variant& key) override;
  void SetOnCurrentKeyChanged(TNotifyEvent handler) override { onCurrentKeyChanged_ = std::move(handler); }
  void SetOnSelectItem(TNotifyEvent handler) override { onSelectItem_ = std::move(handler); }
  void SyncWithEditText() override;

  // The active properties' lookup items.
  virtual String GetLookupItemText(int index);
  virtual int GetLookupItemCount();
  // None here: this lookup data shows no list.
  virtual TvxEditListBoxClass GetListBoxClass() { return nullptr; }
  virtual void SyncItemIndexFromList();
  // Searches the items from the first one (or after the list's item, from
  // current) for one that begins with text, ignoring letter case; outside
  // tesFreeText text takes the item's letters; tail is the rest of the
  // item. With exact in the MRU lookup mode, the item must equal text.
  // The found item becomes current; a miss clears the current key where
  // the editing style says so.
  virtual bool FindMatchingItem(String& text, String& tail, bool fromCurrent, bool exact);
  virtual void RefreshListItemCount();
  // Whether the popup may give the list the client size a drag asks for,
  // within the maximal client height and width (0: unlimited); size may
  // be changed to the one the list takes. Any size here.
  virtual bool CanResizeVisualArea(TSize& size, int maxHeight, int maxWidth) { return true; }
  // The client size the list wants before the popup opens, within the
  // maximal client height and the width it may take. None here.
  virtual void GetVisualAreaPreferredSize(int maxHeight, int width, TSize& size) { size = TSize(0, 0); }
  // The item count changed: the list gets the new count (the keys stay as
  // they are).
  virtual void HandleItemsChange();

  // -1 when no item equals text (ignoring letter case).
  int IndexOfText(const String& text);
  // Ignored outside -1 .. count - 1.
  void ChangeCurrentKey(int index);
  // Ignored outside -1 .. count - 1, and for the item already selected.
  void SetListItemIndex(int index);
  int CurrentKey() const { return currentKey_; }
  int ListItemIndex() const { return listItemIndex_; }
  TvxCustomEditListBox* List() const { return list_; }
  // nil for lookup data of properties alone.
  TvxCustomEdit* GetOwnerEdit() const;
  TvxCustomTextEditProperties* GetOwnerActiveProperties() const;

 private:
  TvxTextEditingStyle EditingStyle() const;
  bool AskEditPermission() const;
  void FireSelectItem();
  void HandleListFreed();

  int currentKey_ = -1;
  int listItemIndex_ = -1;
  TvxCustomEditListBox* list_ = nullptr;
  std::unique_ptr<TvxFreeNotificator> listWatch_;
  TNotifyEvent onCurrentKeyChanged_;
  TNotifyEvent onSelectItem_;
};

// The list an editor's popup shows its items in: borderless, one height
// for every item, the item under the pointer selected as it moves, and
// painted as focused while the editor keeps the keyboard.
class TvxCustomEditListBox : public TvxCustomInnerListBox {
 public:
  explicit TvxCustomEditListBox(TComponent* owner);
  const char* ClassName() const override { return "TvxCustomEditListBox"; }

  bool HotTrack() const { return hotTrack_; }
  void SetHotTrack(bool value) { hotTrack_ = value; }
  // Selects index, as a click does: the scroll bars follow and the
  // selection-changed callback fires.
  void SelectItem(int index);
  // Empty strings added at the end or the last items deleted until there
  // are count.
  void SetItemCount(int count);
  void RecreateListWindow() { RecreateWnd(); }
  // Scrolls by the system's wheel lines, up for a positive delta.
  void ScrollByWheel(int delta);
  // The edit whose popup holds the list; nil outside a popup.
  TvxCustomEdit* GetOwnerEdit() const;

  // Draws the row on dc in place of the list's own drawing (the focus
  // frame still follows); false leaves it to the list.
  virtual bool DrawItemByOwner(HDC dc, int index, const TRect& rect, UINT state) { return false; }
  virtual String GetItemText(int index) { return Items()->Strings(index); }
  // After the item count changed.
  virtual void HandleItemsSet() {}
  virtual int GetItemsHeight(int count) { return count * GetItemHeight(0); }
  // The height of "Wg" in the list's font, the same for every item.
  virtual int GetItemHeight(int index);
  virtual int GetItemWidth(int index);

  bool DrawsFocusRect() override;
  void Click() override;
  void Dispatch(TMessage& message) override;

  // Set by the lookup data.
  TNotifyEvent OnSelectionChanged;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void MouseMove(TShiftState shift, int x, int y) override;
  // The list scrolls by the wheel itself, unless an OnMouseWheel handler
  // took it; the wheel goes no further.
  bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;

 private:
  void CNDrawItem(TMessage& m);
  void DrawItemText(const DRAWITEMSTRUCT* dis);
  void CMShowingChanged(TMessage& m);
  int TextExtent(const String& text, bool height);
  void FireSelectionChanged();

  bool hotTrack_ = true;
};
