// The list box over the system LISTBOX class.
#pragma once

#include <functional>
#include <memory>

#include "platform/Lists.h"
#include "platform/ui/Controls.h"

// How a list box holds and draws its items: the system draws the strings
// (lbStandard) or the program draws each item, of one height or of a height
// it measures; a virtual list has only a Count, and the program draws
// every item it shows.
enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual };

// Draws item index of a list into dc within rect; state holds ODS_* bits.
using TListDrawItemEvent = std::function<void(TObject* sender, int index, HDC dc, const TRect& rect, UINT state)>;
using TListMeasureItemEvent = std::function<void(TObject* sender, int index, int& height)>;

class TListBox : public TWinControl {
 public:
  explicit TListBox(TComponent* owner);
  ~TListBox() override;
  const char* ClassName() const override { return "TListBox"; }

  // The items live in the window while it exists (none in a virtual list).
  TStrings* Items();
  int ItemIndex();
  void SetItemIndex(int index);
  bool Sorted() const { return sorted_; }
  void SetSorted(bool value);
  int ItemHeight();
  // The height of every item of a fixed list, of item 0 of a variable one.
  void SetItemHeight(int value);
  TListBoxStyle Style() const { return style_; }
  void SetStyle(TListBoxStyle value);
  // The items of a virtual list.
  int Count();
  void SetCount(int value);
  // Shift and Ctrl extend and toggle the selection.
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool value);
  bool Selected(int index);
  void SetSelected(int index, bool value);
  int SelCount();
  int TopIndex();
  void SetTopIndex(int index);
  // The item at a client point; -1 off the items when existing.
  int ItemAtPos(TPoint p, bool existing);
  TRect ItemRect(int index);

  TListDrawItemEvent OnDrawItem;
  TListMeasureItemEvent OnMeasureItem;
  // A virtual list's search: the index of the first item that starts with
  // the text (ignoring case), or -1.
  std::function<int(TObject* sender, const String& text)> OnDataFind;
  // The first item that starts with text, ignoring case: the window's own
  // search, or OnDataFind for a virtual list (whose window holds no text).
  virtual int FindItemStartingWith(const String& text);

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;

 private:
  void LBNSelChange(TMessage&) { ReportClick(); }
  void LBNDblClk(TMessage&) { ReportDblClick(); }
  void CNDrawItem(TMessage& m);
  void CNMeasureItem(TMessage& m);

  class TListBoxStrings;
  std::unique_ptr<TListBoxStrings> items_;
  TStringList saved_;  // the items while there is no window
  int savedIndex_ = -1;
  bool sorted_ = false;
  TListBoxStyle style_ = lbStandard;
  int itemHeight_ = 0;  // 0: the font's
  int count_ = 0;       // a virtual list's, while there is no window
  bool multiSelect_ = false;
};
