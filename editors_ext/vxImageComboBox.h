// The image combo box: a fixed-list combo box whose entries carry an
// image, a description and a value of any type (vxImageComboItems.h). The
// editor's value is the chosen item's Value; it shows that item's image
// and, with ShowDescriptions, its description. The drop-down list draws
// each item with its image (from LargeImages when set, else Images) and
// its description, on one line or word-wrapped (MultiLineText).
#pragma once

#include <memory>

#include "editors/vxComboBox.h"
#include "editors_ext/vxImageComboItems.h"
#include "foundation/vxClasses.h"
#include "foundation/vxImageList.h"

class TvxCustomImageComboBox;

class TvxCustomImageComboBoxProperties : public TvxCustomComboBoxProperties {
 public:
  // The editor these properties make: TvxImageComboBox.
  TvxCustomEditClass GetEditControlClass() override;
  explicit TvxCustomImageComboBoxProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  static TvxCustomEditPropertiesClass ClassInfo();
  // From other image combo properties as well: the defaults, the image
  // side, both image lists, the items and the two text settings, in one
  // update.
  void Assign(const TPersistent* source) override;

  const String& DefaultDescription() const { return defaultDescription_; }
  void SetDefaultDescription(const String& value);
  int DefaultImageIndex() const { return defaultImageIndex_; }
  void SetDefaultImageIndex(int value);
  TvxImageAlign ImageAlign() const { return imageAlign_; }
  void SetImageAlign(TvxImageAlign value);
  // The editor's images, and the list's without LargeImages. A list that
  // is freed is forgotten; a change of its images is a change of these
  // properties.
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* value);
  TCustomImageList* LargeImages() const { return largeImages_; }
  void SetLargeImages(TCustomImageList* value);
  // The entries; they stand in for the combo box's text items.
  TvxImageComboBoxItems* Items() const { return items_.get(); }
  void SetItems(const TvxImageComboBoxItems& value) { items_->Assign(&value); }
  bool MultiLineText() const { return multiLineText_; }
  void SetMultiLineText(bool value);
  bool ShowDescriptions() const { return showDescriptions_; }
  void SetShowDescriptions(bool value);

  // The images the drop-down list draws.
  TCustomImageList* ListImages() const { return largeImages_ ? largeImages_ : images_; }
  TvxImageComboDisplaySettings DisplaySettings() const;
  TvxImageComboBoxItem* FindItemByValue(const Variant& value) const { return items_->FindItemByValue(value); }
  // The item's description and image index, or the defaults without an
  // item; the text only with forceText or ShowDescriptions.
  virtual TvxImageComboDisplayInfo GetItemDisplayInfo(const TvxImageComboBoxItem* item, bool forceText) const;

  // --- What the image combo box answers ---
  // The description of the item of value, even without ShowDescriptions.
  Variant PrepareDisplayValue(const Variant& value, bool focused) override;
  String GetDisplayTextFor(const Variant& value, bool full, bool flag) override;
  bool AreEditValuesEqual(const Variant& a, const Variant& b) override;
  bool IsLookupItemText(const String& text) override;
  uint16_t GetSupportedFeatures() override;
  bool IsEditValueValid(const Variant&) override { return true; }
  bool IsTextBased(bool) override { return false; }
  int GetDisplayFormatOptions() override { return 0; }
  bool IsChangeHandledByInnerEdit() override { return false; }
  TvxCustomEditViewDataClass GetViewDataClass() override;
  TvxCustomEditViewInfoClass GetEditViewInfoClass() override;
  TvxTextEditLookupDataClass GetLookupDataClass() override;

 private:
  template <typename T>
  void SetAndSignal(T& field, T value) {
    if (field == value) return;
    field = value;
    SignalChange();
  }
  void HandleComponentFreed(TComponent* sender);

  String defaultDescription_;
  int defaultImageIndex_ = -1;
  TvxImageAlign imageAlign_ = iaLeft;
  TCustomImageList* images_ = nullptr;
  TCustomImageList* largeImages_ = nullptr;
  bool multiLineText_ = false;
  bool showDescriptions_ = true;
  std::unique_ptr<TvxImageComboBoxItems> items_;
  TChangeLink imagesLink_;
  TChangeLink largeImagesLink_;
  // Each list is watched on its own: both fields may hold one list.
  std::unique_ptr<TvxFreeNotificator> imagesWatch_;
  std::unique_ptr<TvxFreeNotificator> largeImagesWatch_;
};

class TvxImageComboBoxProperties : public TvxCustomImageComboBoxProperties {
 public:
  explicit TvxImageComboBoxProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo())
      : TvxCustomImageComboBoxProperties(owner, cls) {}
  static TvxCustomEditPropertiesClass ClassInfo();
};

TClass TvxImageComboBoxItemClass();

// The drop-down list: each row the item's image and description, as high
// as the image or the (wrapped) description needs.
class TvxImageComboBoxListBox : public TvxComboBoxListBox {
 public:
  explicit TvxImageComboBoxListBox(TComponent* owner) : TvxComboBoxListBox(owner) {}
  const char* ClassName() const override { return "TvxImageComboBoxListBox"; }

  // Image width + 8 (4 without images) and the widest description, with
  // the scroll bar when the items exceed DropDownRows.
  virtual int GetMaxItemWidth();
  int GetItemHeight(int index) override;
  // The image and the description; no width of its own for wrapped
  // descriptions, which take the editor's width.
  int GetItemWidth(int index) override;
  // Recreates the window so that the native list measures its rows again.
  void HandleItemsSet() override;
  bool DrawItemByOwner(HDC dc, int index, const TRect& rect, UINT state) override;
  // The client width word-wrapped rows are measured in (0: the list's
  // own); the native list takes the new heights at once.
  void MeasureRowsInWidth(int width);

 private:
  TvxCustomImageComboBoxProperties* ImageProperties() const;
  int WrappedTextHeight(const String& text, int width);

  int measureWidth_ = 0;
};

class TvxImageComboBoxLookupData : public TvxComboBoxLookupData {
 public:
  explicit TvxImageComboBoxLookupData(TPersistent* owner) : TvxComboBoxLookupData(owner) {}
  const char* ClassName() const override { return "TvxImageComboBoxLookupData"; }
  TvxEditListBoxClass GetListBoxClass() override;
  // The item's description; empty out of range.
  String GetLookupItemText(int index) override;
  int GetLookupItemCount() override;
  // The current item becomes the one holding the edit value (-1 for
  // none), except while the editor runs its editing event.
  void SyncWithEditText() override;

 private:
  TvxCustomImageComboBoxProperties* ImageProperties() const;
};

class TvxImageComboBoxViewInfo : public TvxCustomTextEditViewInfo {
 public:
  const char* ClassName() const override { return "TvxImageComboBoxViewInfo"; }
  // The text, then the image clipped to its rectangle within the border.
  void PaintContents(TvxCanvas* canvas) override;
  void ShiftBy(int dx, int dy) override;

  TRect ImageRect;
  TCustomImageList* Images = nullptr;
  int ImageIndex = -1;
  TvxImageAlign ImageAlign = iaLeft;
  bool ShowDescriptions = true;
};

class TvxImageComboBoxViewData : public TvxCustomTextEditViewData {
 public:
  using TvxCustomTextEditViewData::TvxCustomTextEditViewData;
  const char* ClassName() const override { return "TvxImageComboBoxViewData"; }
  // The image beside the text (vxImageComboEditLayout).
  void FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode, TShiftState shift,
                    TvxCustomEditViewInfo& viewInfo, bool keepPressed) override;
  // A host's painting: the image and text of the item holding value.
  void ApplyValueToViewInfo(TvxCanvas* canvas, const Variant& value, TvxCustomEditViewInfo& viewInfo) override;
  String EditValueToDisplayText(const Variant& value) override;
  // The text editor's step of a value into the view info is, while the
  // editor is in use, GetDrawTextFlagsOffset.
  void AssignDisplayTextToViewInfo(const Variant& value, TvxCustomTextEditViewInfo& viewInfo) override {
    GetDrawTextFlagsOffset(value, viewInfo);
  }
  // While the editor is in use: the text and image of its current item,
  // else of the item holding its value.
  void GetDrawTextFlagsOffset(const Variant& value, TvxCustomTextEditViewInfo& viewInfo);
  // At least as high as the image, wider by it.
  void GetButtonsAndBorderExtents(TvxCanvas* canvas, const TvxEditSizeProperties& limits, TSize& minContentSize,
                                  TvxCustomEditViewInfo& viewInfo, TSize& extents) override;

 private:
  TvxCustomImageComboBoxProperties* ImageProperties() const;
};

class TvxCustomImageComboBox : public TvxCustomComboBox {
 public:
  explicit TvxCustomImageComboBox(TComponent* owner, TvxCustomEditClass cls = ClassInfo(), bool inplace = false)
      : TvxCustomComboBox(owner, cls, inplace) {}
  static TvxCustomEditClass ClassInfo();

  TvxCustomImageComboBoxProperties* GetActiveProperties() {
    return static_cast<TvxCustomImageComboBoxProperties*>(ResolveActiveProperties());
  }
  TvxCustomImageComboBoxProperties* Properties() const {
    return static_cast<TvxCustomImageComboBoxProperties*>(TvxCustomEdit::Properties());
  }
  // What the editor shows: the lookup's current item, else the one
  // holding the edit value, else the defaults.
  TvxImageComboDisplayInfo ShownDisplayInfo();
  // The lookup's current item follows the value first.
  void RefreshDisplayValue() override;
  Variant GetEditingValue() override;

 protected:
  // The current item's Value, whatever the text (Null without one).
  void NormalizeEditValue(const Variant& display, Variant& value, bool focused) override;
  Variant LookupItemToEditValue(int index) override;
  bool IsCharValidForValue(char ch) override;
  // Wrapped descriptions are measured in the width the list gets.
  TSize CalculatePopupSize() override;
};

class TvxImageComboBox : public TvxCustomImageComboBox {
 public:
  explicit TvxImageComboBox(TComponent* owner, bool inplace = false)
      : TvxCustomImageComboBox(owner, ClassInfo(), inplace) { Constructed(); }
  static TvxCustomEditClass ClassInfo();
  TvxImageComboBoxProperties* Properties() const {
    return static_cast<TvxImageComboBoxProperties*>(TvxCustomEdit::Properties());
  }
  int ItemIndex() { return GetItemIndex(); }
  void SetItemIndex(int index) { TvxCustomTextEdit::SetItemIndex(index); }
};

// A filter row chooses among the items: a fixed list that opens at once,
// descriptions shown; equality and list operators only.
class TvxFilterImageComboBoxHelper : public TvxFilterComboBoxHelper {
 public:
  static TvxCustomFilterEditHelperClass ClassInfo();
  TvxCustomEditClass GetEditorClassForFilter() const override { return TvxImageComboBox::ClassInfo(); }
  TvxFilterOperators GetAllowedFilterOperators(TvxValueTypeClass type, bool extended) const override;
  void PrepareFilterProperties(TvxCustomEditProperties* properties, const TvxCustomEditProperties& source,
                               bool keep) const override;
};

void vxImageComboBoxInitialize();
void vxImageComboBoxFinalize();
