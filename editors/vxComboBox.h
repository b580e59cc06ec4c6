// The combo box: a drop-down editor whose popup is a list of text items.
// The list style decides whether the user may type free text; the list is
// sized by rows, snaps to whole rows when the user sizes it, and its items
// may be measured and drawn by the program. Lookup and incremental search
// over the items are the text editor's (vxTextEditLookup.h); the combo box
// adds its list class and the measuring (vxComboBoxRules.h).
#pragma once

#include "editors/vxComboBoxRules.h"
#include "editors/vxDropDownEdit.h"

class TvxCustomComboBox;

enum TvxEditDropDownListStyle : uint8_t { lsEditFixedList, lsEditList, lsFixedList };

// The state of an item drawn by its owner: the system's owner-draw bits.
using TOwnerDrawState = UINT;
constexpr TOwnerDrawState odSelected = ODS_SELECTED;
constexpr TOwnerDrawState odFocused = ODS_FOCUS;
constexpr TOwnerDrawState odComboBoxEdit = ODS_COMBOBOXEDIT;

// Draws item index (-1: the edit's own text) on canvas. control is nil
// when drawn without an editor.
using TvxEditDrawItemEvent = std::function<void(TvxCustomComboBox* control, TvxCanvas* canvas, int index,
                                                const TRect& rect, TOwnerDrawState state)>;
using TMeasureItemEvent =
    std::function<void(TvxCustomComboBox* control, int index, TvxCanvas* canvas, int& height)>;

class TvxCustomComboBoxProperties : public TvxCustomDropDownEditProperties {
 public:
  explicit TvxCustomComboBoxProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  static TvxCustomEditPropertiesClass ClassInfo();
  void Assign(const TPersistent* source) override;

  TvxEditDropDownListStyle DropDownListStyle() const { return listStyle_; }
  void SetDropDownListStyle(TvxEditDropDownListStyle value);
  // Values below 1 are ignored.
  int DropDownRows() const { return rows_; }
  void SetDropDownRows(int value);
  // 0 or less: the list's own height for its font.
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int value);
  bool Revertable() const { return revertable_; }
  void SetRevertable(bool value) { revertable_ = value; }

  // The names the combo box gives the drop-down settings.
  TStringList* GetItems() const { return GetLookupItems(); }
  void SetItems(const TStrings& value) { SetLookupItems(value); }
  bool Sorted() const { return LookupItemsSorted(); }
  void SetSorted(bool value) { SetLookupItemsSorted(value); }
  bool DropDownAutoWidth() const { return PopupAutoSize(); }
  void SetDropDownAutoWidth(bool value) { SetPopupAutoSize(value); }
  bool DropDownSizeable() const { return PopupSizeable(); }
  void SetDropDownSizeable(bool value) { SetPopupSizeable(value); }
  int DropDownWidth() const { return PopupWidth(); }
  void SetDropDownWidth(int value) { SetPopupWidth(value); }

  bool IsDropDownOnClick() override { return listStyle_ == lsFixedList; }
  int GetLookupListRowCount() override { return rows_; }
  TvxTextEditingStyle GetEditingStyle() override;
  TvxTextEditLookupDataClass GetLookupDataClass() override;
  TvxEditPopupWindowClass GetPopupWindowClass() override;
  bool HasLookupItems() override { return true; }
  TvxCustomEditClass GetEditControlClass() override;
  TvxCustomEditViewDataClass GetViewDataClass() override;
  TvxCustomEditViewInfoClass GetEditViewInfoClass() override;

  TvxEditDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 private:
  TvxEditDropDownListStyle listStyle_ = lsEditList;
  int rows_ = 8;
  int itemHeight_ = 0;
  bool revertable_ = false;
};

// A fixed list with OnDrawItem shows its chosen item drawn by the program
// in the editor as well.
class TvxCustomComboBoxViewData : public TvxCustomDropDownEditViewData {
 public:
  using TvxCustomDropDownEditViewData::TvxCustomDropDownEditViewData;
  const char* ClassName() const override { return "TvxCustomComboBoxViewData"; }
  void FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode, TShiftState shift,
                    TvxCustomEditViewInfo& viewInfo, bool keepPressed) override;
  void ApplyValueToViewInfo(TvxCanvas* canvas, const Variant& value, TvxCustomEditViewInfo& viewInfo) override;
  bool HasButtonArea() override { return true; }
};

class TvxCustomComboBoxViewInfo : public TvxCustomTextEditViewInfo {
 public:
  // Owner drawing goes to DrawItemText.
  TvxCustomComboBoxViewInfo();
  // The item drawn by OnDrawItem in rect: odComboBoxEdit, with
  // odSelected and odFocused when focused; on the selection bar's colours
  // or the editor's.
  void DrawItemText(TObject* sender, TvxCanvas* canvas, TRect& rect);

  int ItemIndex = -1;  // the item drawn by the program; -1 the text (OwnerDrawing: not -1)
};

// The combo box's published settings, for its properties class and for
// those that publish them as well.
template <class P>
std::vector<TPropInfo> vxComboBoxPublishedProperties() {
  return {
      vxButtonGlyphProperty(),
      BooleanProp<P>("DropDownAutoWidth", &P::DropDownAutoWidth, &P::SetDropDownAutoWidth, true),
      EnumProp<P>("DropDownListStyle", &P::DropDownListStyle, &P::SetDropDownListStyle, lsEditList,
                  {"lsEditFixedList", "lsEditList", "lsFixedList"}),
      IntegerProp<P>("DropDownRows", &P::DropDownRows, &P::SetDropDownRows, 8),
      BooleanProp<P>("DropDownSizeable", &P::DropDownSizeable, &P::SetDropDownSizeable, false),
      IntegerProp<P>("DropDownWidth", &P::DropDownWidth, &P::SetDropDownWidth, 0),
      BooleanProp<P>("ImmediateDropDown", &P::ImmediateDropDown, &P::SetImmediateDropDown, true),
      BooleanProp<P>("ImmediateUpdateText", &P::ImmediateUpdateText, &P::SetImmediateUpdateText, false),
      IntegerProp<P>("ItemHeight", &P::ItemHeight, &P::SetItemHeight, 0),
      ObjectProp<P>("Items", &P::GetItems),
      BooleanProp<P>("PostPopupValueOnTab", &P::PostPopupValueOnTab, &P::SetPostPopupValueOnTab, false),
      BooleanProp<P>("Revertable", &P::Revertable, &P::SetRevertable, false),
      BooleanProp<P>("Sorted", &P::Sorted, &P::SetSorted, false),
      EnumProp<P>("PopupAlignment", &P::GetPopupAlignment, &P::SetPopupAlignment, taLeftJustify,
                  {"taLeftJustify", "taRightJustify", "taCenter"}),
  };
}

class TvxComboBoxProperties : public TvxCustomComboBoxProperties {
 public:
  explicit TvxComboBoxProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo())
      : TvxCustomComboBoxProperties(owner, cls) {}
  static TvxCustomEditPropertiesClass ClassInfo();
};

// The combo box's list: owner-drawn, each item as high as ItemHeight or
// as OnMeasureItem says; a click on an item chooses it and closes the
// popup.
class TvxCustomComboBoxListBox : public TvxCustomEditListBox {
 public:
  explicit TvxCustomComboBoxListBox(TComponent* owner);
  const char* ClassName() const override { return "TvxCustomComboBoxListBox"; }
  TvxCustomComboBox* GetComboBox() const;
  String GetItemText(int index) override;
  int GetItemHeight(int index) override;
  int GetItemsHeight(int count) override;
  void HandleItemsSet() override;
  void Dispatch(TMessage& message) override;

 protected:
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;

 private:
  void CNDrawItem(TMessage& m);
  void CNMeasureItem(TMessage& m);
  void CNDrawItemByHandler(TMessage& m);
};

// The list the combo box's lookup data makes.
class TvxComboBoxListBox : public TvxCustomComboBoxListBox {
 public:
  explicit TvxComboBoxListBox(TComponent* owner) : TvxCustomComboBoxListBox(owner) {}
  const char* ClassName() const override { return "TvxComboBoxListBox"; }
};

class TvxComboBoxLookupData : public TvxCustomTextEditLookupData {
 public:
  explicit TvxComboBoxLookupData(TPersistent* owner) : TvxCustomTextEditLookupData(owner) {}
  const char* ClassName() const override { return "TvxComboBoxLookupData"; }
  TvxEditListBoxClass GetListBoxClass() override;
  void InitializeVisualArea(TWinControl* parent) override;
  using TvxCustomTextEditLookupData::CanResizeVisualArea;
  using TvxCustomTextEditLookupData::GetVisualAreaPreferredSize;
  // The list's size before opening within the popup's maximal client
  // height and the width it may take.
  void GetVisualAreaPreferredSize(int maxHeight, int width, TSize& size) override;
  // Snaps the client size a drag of the popup's grip asks for to whole
  // rows; the drag may always go on.
  bool CanResizeVisualArea(TSize& size, int maxHeight, int maxWidth) override;

 private:
  TvxComboListMetrics Metrics(std::vector<int>& heights);
};

// The popup of a combo box: sized around its list by the list's rules.
class TvxComboBoxPopupWindow : public TvxCustomEditPopupWindow {
 public:
  explicit TvxComboBoxPopupWindow(TvxCustomComboBox* edit);
  const char* ClassName() const override { return "TvxComboBoxPopupWindow"; }
  void FitToContents() override;
  void SetUserResized(bool value) { userResized_ = value; }

 protected:
  TSize AdjustDragClientSize(TSize requested) override;

 private:
  TvxCustomComboBox* combo_;
  bool userResized_ = false;
};

class TvxCustomComboBox : public TvxCustomDropDownEdit {
 public:
  TvxCustomComboBox(TComponent* owner, TvxCustomEditClass cls = ClassInfo(), bool inplace = false);
  static TvxCustomEditClass ClassInfo();
  // An editor activated in place starts on the item its text names.
  void ActivateInplace(std::unique_ptr<TvxCustomEditData>& data) override;
  // The lookup's current item becomes the one the text names.
  void FollowTextInLookup();
  TvxCustomComboBoxProperties* GetActiveProperties() {
    return static_cast<TvxCustomComboBoxProperties*>(ResolveActiveProperties());
  }
  TvxComboBoxLookupData* GetComboLookupData() const {
    return static_cast<TvxComboBoxLookupData*>(QueryLookupData());
  }
  bool HasDrawItemHandler();
  bool HasMeasureItemHandler();
  void FireDrawItem(TvxCanvas* canvas, int index, const TRect& rect, TOwnerDrawState state);
  void FireMeasureItem(int index, TvxCanvas* canvas, int& height);
  // A click on a list item chooses it.
  void ChooseListItem(int index);
  // The list's size before opening, against the popup's limits.
  TSize CalculatePopupContentSize();
  // A press on the editor dragged into the open list presses the list
  // there: the list takes the drag and chooses the item it ends on.
  void HandleMouseMove(TShiftState shift, int x, int y) override;

 protected:
  bool CanShowPopup() override;
  TSize CalculatePopupSize() override;
  void ApplyPopupWindowSettings() override;
  void PositionPopupWindow() override;
  void PopupWindowShown(TObject* sender) override;
  bool CanEditText() override;
  void DblClick() override;
  // The lookup follows the text while the list shows or is about to, in
  // the list styles, and in free text when the focused text names another
  // item than the current one.
  virtual bool ShouldFollowTextInLookup();
  void HandleInnerEditChange(TObject* sender) override;
  // The text read from a form names the current item, focused or not.
  void Loaded() override;
};

class TvxComboBox : public TvxCustomComboBox {
 public:
  explicit TvxComboBox(TComponent* owner, bool inplace = false)
      : TvxCustomComboBox(owner, ClassInfo(), inplace) { Constructed(); }
  static TvxCustomEditClass ClassInfo();
  TvxComboBoxProperties* Properties() const {
    return static_cast<TvxComboBoxProperties*>(TvxCustomEdit::Properties());
  }
  int ItemIndex() { return GetItemIndex(); }
  void SetItemIndex(int index) { TvxCustomTextEdit::SetItemIndex(index); }
};

// How a filter row types a value with a combo box: free text over the
// items, eight rows, no glyph, opened by the button only.
class TvxFilterComboBoxHelper : public TvxFilterDropDownEditHelper {
 public:
  static TvxCustomFilterEditHelperClass ClassInfo();
  TvxCustomEditClass GetEditorClassForFilter() const override { return TvxComboBox::ClassInfo(); }
  void PrepareFilterProperties(TvxCustomEditProperties* properties, const TvxCustomEditProperties& source,
                               bool keep) const override;
};

// The drop-down editors' module: the combo box and popup edit properties
// in the properties registry, the combo box's filter helper.
void vxDropDownEditorsInitialize();
void vxDropDownEditorsFinalize();
