// The list view over the common controls' list.
//
// The window never holds the texts or images of the items: it asks for
// them (LVN_GETDISPINFO) each time it shows one. With OwnerData the list
// has only a count and the program answers for each item shown in OnData
// (or a descendant's OwnerDataFetch), so a list of any length costs what
// its visible rows cost; otherwise the items are TListItem objects of the
// view's TListItems. Selection and focus are the window's in both modes.
//
// Columns (report style) are objects of the view too, put into the window
// whenever it is made. The list's notifications reach the view reflected
// as CN_NOTIFY and end in the named virtuals below, which descendants
// override.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Lists.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ViewSupport.h"

class TCustomListView;
class TListItems;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
// What an item change notification reports.
enum TItemChange { ctText, ctImage, ctState };
// What an owner-data request asks for.
enum : uint8_t { irText = 1, irImage = 2, irParam = 4, irState = 8, irIndent = 16 };
using TItemRequest = uint8_t;
// How an owner-data search compares: by data, by a text's start, by the
// whole text, or by position.
enum TItemFind { ifData, ifPartialString, ifExactString, ifNearest };
// Scoped: the framed controls' side flags use the same short names.
enum class TSearchDirection { sdLeft, sdRight, sdAbove, sdBelow, sdAll };
// The parts of an item DisplayRect measures.
enum TDisplayCode { drBounds, drIcon, drLabel, drSelectBounds };

// How the icon styles place the icons.
class TIconOptions {
 public:
  // The icons stay arranged as items come and go.
  bool AutoArrange() const { return autoArrange_; }
  void SetAutoArrange(bool value);

 private:
  friend class TCustomListView;
  explicit TIconOptions(TCustomListView* view) : view_(view) {}
  TCustomListView* view_;
  bool autoArrange_ = true;
};

class TListColumn {
 public:
  const String& Caption() const { return caption_; }
  void SetCaption(const String& caption);
  int Width();
  void SetWidth(int width);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  // Index into the list's SmallImages shown in the header; -1 for none.
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index);
  int Index() const;

 private:
  friend class TListColumns;
  friend class TCustomListView;
  explicit TListColumn(TCustomListView* view) : view_(view) {}
  // Writes the column into the window at its index.
  void Update(bool insert);

  TCustomListView* view_;
  String caption_;
  int width_ = 50;
  TAlignment alignment_ = taLeftJustify;
  int imageIndex_ = -1;
};

class TListColumns {
 public:
  explicit TListColumns(TCustomListView* view) : view_(view) {}
  TListColumn* Add();
  int Count() const { return int(columns_.size()); }
  TListColumn* Items(int index) const { return columns_.at(size_t(index)).get(); }
  void Delete(int index);
  void Clear();

 private:
  friend class TListColumn;
  friend class TCustomListView;
  TCustomListView* view_;
  std::vector<std::unique_ptr<TListColumn>> columns_;
};

class TListItem {
 public:
  explicit TListItem(TListItems* owner);
  TListItem(const TListItem&) = delete;
  TListItem& operator=(const TListItem&) = delete;

  TListItems* Owner() const { return owner_; }
  TCustomListView* ListView() const;
  int Index() const { return index_; }

  const String& Caption() const { return caption_; }
  void SetCaption(const String& caption);
  // The texts of the report style's further columns.
  TStrings* SubItems() { return &subItems_; }
  void* Data() const { return data_; }
  void SetData(void* data) { data_ = data; }
  // Indexes into the list's images; -1 for none.
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index);
  // The overlay image (0 for the image list's first overlay); -1 none.
  int OverlayIndex() const { return overlayIndex_; }
  void SetOverlayIndex(int index);
  bool Cut() const { return cut_; }
  void SetCut(bool value);

  bool Selected() const { return HasState(LVIS_SELECTED); }
  void SetSelected(bool value) { SetState(LVIS_SELECTED, value); }
  bool Focused() const { return HasState(LVIS_FOCUSED); }
  void SetFocused(bool value) { SetState(LVIS_FOCUSED, value); }
  void MakeVisible(bool partialOK);
  // Redraws the item (after its data changed).
  void Update();
  TRect DisplayRect(TDisplayCode code) const;
  // Starts renaming in place; false when the view refuses.
  bool EditCaption();
  void CancelEdit();
  // Removes a stored item (not in owner data, where the count rules).
  void Delete();

 private:
  friend class TListItems;
  friend class TCustomListView;
  bool HasState(UINT state) const;
  void SetState(UINT state, bool value);
  // The stored item's window item shows a change.
  void Changed();
  // Empties the item for the owner-data request of row index.
  void Reset(int index);

  TListItems* owner_;
  int index_ = -1;
  String caption_;
  TStringList subItems_;
  void* data_ = nullptr;
  int imageIndex_ = -1;
  int overlayIndex_ = -1;
  bool cut_ = false;
};

class TListItems {
 public:
  explicit TListItems(TCustomListView* view);
  ~TListItems();
  TListItems(const TListItems&) = delete;
  TListItems& operator=(const TListItems&) = delete;

  TCustomListView* Owner() const { return view_; }
  int Count() const;
  // Owner data: the number of rows the list shows.
  void SetCount(int count);
  // A stored item; in owner data, one item filled by OnData, valid until
  // the next request.
  TListItem* Item(int index);
  TListItem* Add();
  TListItem* Insert(int index);
  void Delete(int index);
  void Clear();
  void BeginUpdate();
  void EndUpdate();

 private:
  friend class TListItem;
  friend class TCustomListView;
  void Renumber(size_t from);
  void ShowItem(TListItem* item);

  TCustomListView* view_;
  std::vector<std::unique_ptr<TListItem>> items_;
  // The item owner data fills for each request.
  TListItem fetched_;
  int count_ = 0;
  int updateCount_ = 0;
};

using TLVOwnerDataEvent = std::function<void(TObject* sender, TListItem* item)>;
using TLVOwnerDataFindEvent =
    std::function<void(TObject* sender, TItemFind find, const String& findString, TPoint findPosition, void* findData,
                       int startIndex, TSearchDirection direction, bool wrap, int& index)>;
using TLVColumnClickEvent = std::function<void(TObject* sender, TListColumn* column)>;
using TLVEditingEvent = std::function<void(TObject* sender, TListItem* item, bool& allowEdit)>;
using TLVEditedEvent = std::function<void(TObject* sender, TListItem* item, String& s)>;
using TLVChangeEvent = std::function<void(TObject* sender, TListItem* item, TItemChange change)>;
// item is nullptr when the change concerns every item of an owner-data list.
using TLVSelectItemEvent = std::function<void(TObject* sender, TListItem* item, bool selected)>;
using TLVCustomDrawEvent = std::function<void(TCustomListView* sender, const TRect& r, bool& defaultDraw)>;
using TLVCustomDrawItemEvent =
    std::function<void(TCustomListView* sender, TListItem* item, TCustomDrawState state, bool& defaultDraw)>;
using TLVCustomDrawSubItemEvent = std::function<void(TCustomListView* sender, TListItem* item, int subItem,
                                                     TCustomDrawState state, bool& defaultDraw)>;

class TCustomListView : public TWinControl {
 public:
  explicit TCustomListView(TComponent* owner);
  ~TCustomListView() override;
  const char* ClassName() const override { return "TCustomListView"; }

  TListItems* Items() { return &items_; }
  TListColumns* Columns() { return &columns_; }
  // The first selected item (in owner data, filled by OnData); nullptr
  // for none.
  TListItem* Selected();
  void SetSelected(TListItem* item);
  int ItemIndex();
  // Selects only index (-1: none) and gives it the focus.
  void SetItemIndex(int index);
  TListItem* ItemFocused();
  void SetItemFocused(TListItem* item);
  int SelCount();
  // The first row shown (report and list styles).
  TListItem* TopItem();
  int VisibleRowCount();
  TListItem* GetItemAt(int x, int y);
  bool IsEditing();
  // The header window of the report style; nullptr before it exists.
  HWND HeaderHandle();
  // Redraws the rows from first to last (after their data changed).
  void UpdateItems(int first, int last);
  void Scroll(int dx, int dy);
  // The canvas of the window; during custom draw it draws on the item.
  TCanvas* Canvas() { return &canvas_; }

  // Switching clears the items: those of the one mode do not go over.
  bool OwnerData() const { return ownerData_; }
  void SetOwnerData(bool value);
  TViewStyle ViewStyle() const { return viewStyle_; }
  void SetViewStyle(TViewStyle style);
  bool ShowColumnHeaders() const { return showColumnHeaders_; }
  void SetShowColumnHeaders(bool value) { SetStyleFlag(showColumnHeaders_, value); }
  // Header sections are buttons that report OnColumnClick.
  bool ColumnClick() const { return columnClick_; }
  void SetColumnClick(bool value) { SetStyleFlag(columnClick_, value); }
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool value) { SetStyleFlag(multiSelect_, value); }
  // Off, the captions can be renamed in place.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { SetStyleFlag(readOnly_, value); }
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool value) { SetStyleFlag(hideSelection_, value); }
  TIconOptions* IconOptions() { return &iconOptions_; }
  bool RowSelect() const { return rowSelect_; }
  void SetRowSelect(bool value);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);

  // Image lists stay the caller's.
  HIMAGELIST SmallImages() const { return smallImages_; }
  void SetSmallImages(HIMAGELIST images) { SetImageList(smallImages_, images, LVSIL_SMALL); }
  HIMAGELIST LargeImages() const { return largeImages_; }
  void SetLargeImages(HIMAGELIST images) { SetImageList(largeImages_, images, LVSIL_NORMAL); }
  HIMAGELIST StateImages() const { return stateImages_; }
  void SetStateImages(HIMAGELIST images) { SetImageList(stateImages_, images, LVSIL_STATE); }

  TLVOwnerDataEvent OnData;
  TLVOwnerDataFindEvent OnDataFind;
  TLVColumnClickEvent OnColumnClick;
  TLVEditingEvent OnEditing;
  TLVEditedEvent OnEdited;
  TLVChangeEvent OnChange;
  TLVSelectItemEvent OnSelectItem;
  TLVCustomDrawEvent OnCustomDraw;
  TLVCustomDrawItemEvent OnCustomDrawItem;
  TLVCustomDrawSubItemEvent OnCustomDrawSubItem;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;

  // Fills an owner-data item (its Index set) with what request asks;
  // OnData by default. Answers whether the item could be filled.
  virtual bool OwnerDataFetch(TListItem* item, TItemRequest request);
  // The owner-data search the list makes when the user types; OnDataFind
  // by default. Answers the index found, or -1.
  virtual int OwnerDataFind(TItemFind find, const String& findString, TPoint findPosition, void* findData,
                            int startIndex, TSearchDirection direction, bool wrap);
  virtual void ColClick(TListColumn* column);
  virtual bool CanEdit(TListItem* item);
  // The user typed s as item's caption; a stored item takes s as OnEdited
  // leaves it, an owner-data item is the program's to store.
  virtual void Edit(TListItem* item, String& s);
  virtual void Change(TListItem* item, TItemChange change);
  virtual void DoSelectItem(TListItem* item, bool selected);
  // The user began to drag item with button; the platform starts no drag
  // of its own.
  virtual void BeginItemDrag(TListItem* item, TMouseButton button) {}
  // The info tip of an item (LVS_EX_INFOTIP asks for it).
  virtual String GetInfoTip(TListItem* item) { return String(); }
  virtual bool IsCustomDrawn(TCustomDrawTarget target);
  virtual void CustomDraw(const TRect& r, bool& defaultDraw);
  virtual void CustomDrawItem(TListItem* item, TCustomDrawState state, bool& defaultDraw);
  virtual void CustomDrawSubItem(TListItem* item, int subItem, TCustomDrawState state, bool& defaultDraw);

 private:
  friend class TIconOptions;
  friend class TListColumn;
  friend class TListColumns;
  friend class TListItem;
  friend class TListItems;
  void SetStyleFlag(bool& flag, bool value);
  void SetImageList(HIMAGELIST& field, HIMAGELIST images, int which);
  void ApplyColors();
  // The item at index, stored or fetched; nullptr outside the list.
  TListItem* ItemAt(int index);
  // The list's notifications, each in one entry of CNNotify's table.
  void CNNotify(TMessage& m);
  void NotifyDisplayInfo(TMessage& m, bool wide);
  void NotifyFind(TMessage& m, bool wide);
  void NotifyColumnClick(TMessage& m, bool wide);
  void NotifyBeginEdit(TMessage& m, bool wide);
  void NotifyEndEdit(TMessage& m, bool wide);
  void NotifyItemChanged(TMessage& m, bool wide);
  void NotifyBeginDrag(TMessage& m, bool wide);
  void NotifyBeginRightDrag(TMessage& m, bool wide);
  void NotifyCustomDraw(TMessage& m, bool wide);
  void NotifyInfoTip(TMessage& m, bool wide);
  void WMGetDlgCode(TMessage& m);
  void CMColorChanged(TMessage& m);
  void CMFontChanged(TMessage& m);

  TListItems items_;
  TListColumns columns_;
  TIconOptions iconOptions_;
  TControlCanvas canvas_;
  HIMAGELIST smallImages_ = nullptr;
  HIMAGELIST largeImages_ = nullptr;
  HIMAGELIST stateImages_ = nullptr;
  bool ownerData_ = false;
  TViewStyle viewStyle_ = vsIcon;
  bool showColumnHeaders_ = true;
  bool columnClick_ = true;
  bool multiSelect_ = false;
  bool readOnly_ = false;
  bool hideSelection_ = true;
  bool rowSelect_ = false;
  TBorderStyle borderStyle_ = bsSingle;
};

class TListView : public TCustomListView {
 public:
  explicit TListView(TComponent* owner) : TCustomListView(owner) {}
  const char* ClassName() const override { return "TListView"; }
};
