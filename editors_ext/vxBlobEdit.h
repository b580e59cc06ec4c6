// The BLOB editor: a popup editor for large values of one of four kinds:
// memo text, a picture, an OLE object or raw bytes. Its face shows a
// placeholder text or the memo's first line; its popup hosts a memo or an
// image editor with OK and Cancel buttons, and the edited value comes back
// when the popup closes. OLE and raw values have no popup content. The
// rules on values and keys alone are vxBlobEditRules.h.
#pragma once

#include <memory>

#include "editors/vxPopupEdit.h"
#include "editors_ext/vxBlobEditRules.h"
#include "editors_ext/vxDBEdit.h"
#include "editors_ext/vxImage.h"
#include "editors_ext/vxMemo.h"
#include "foundation/vxButtons.h"

class TvxCustomBlobEdit;

class TvxCustomBlobEditProperties : public TvxCustomPopupEditProperties {
 public:
  // The editor these properties make: TvxBlobEdit.
  TvxCustomEditClass GetEditControlClass() override;
  explicit TvxCustomBlobEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  static TvxCustomEditPropertiesClass ClassInfo();
  void Assign(const TPersistent* source) override;

  bool AlwaysSaveData() const { return alwaysSaveData_; }
  void SetAlwaysSaveData(bool value) { SetAndSignal(alwaysSaveData_, value); }
  TvxBlobEditKind BlobEditKind() const { return kind_; }
  // The drop-down button shows an arrow for a memo or a picture, else an
  // ellipsis.
  void SetBlobEditKind(TvxBlobEditKind value);
  // An automatic kind becomes the one of the data the default-values
  // provider has (a memo field's memo, a graphic field's picture...), raw
  // bytes without a provider; it stays automatic while the provider has no
  // data. The face and the value comparisons resolve it; everything else
  // takes the kind as it stands.
  void ResolveBlobEditKind();
  TvxBlobPaintStyle BlobPaintStyle() const { return paintStyle_; }
  void SetBlobPaintStyle(TvxBlobPaintStyle value) { SetAndSignal(paintStyle_, value); }
  // Typing a character into the closed editor opens the memo with that
  // character as its whole text.
  bool MemoAutoReplace() const { return memoAutoReplace_; }
  void SetMemoAutoReplace(bool value) { SetAndSignal(memoAutoReplace_, value); }
  TEditCharCase MemoCharCase() const { return memoCharCase_; }
  void SetMemoCharCase(TEditCharCase value) { SetAndSignal(memoCharCase_, value); }
  int MemoMaxLength() const { return memoMaxLength_; }
  void SetMemoMaxLength(int value) { SetAndSignal(memoMaxLength_, value); }
  bool MemoOEMConvert() const { return memoOEMConvert_; }
  void SetMemoOEMConvert(bool value) { SetAndSignal(memoOEMConvert_, value); }
  TScrollStyle MemoScrollBars() const { return memoScrollBars_; }
  void SetMemoScrollBars(TScrollStyle value) { SetAndSignal(memoScrollBars_, value); }
  bool MemoWantReturns() const { return memoWantReturns_; }
  void SetMemoWantReturns(bool value) { SetAndSignal(memoWantReturns_, value); }
  bool MemoWantTabs() const { return memoWantTabs_; }
  void SetMemoWantTabs(bool value) { SetAndSignal(memoWantTabs_, value); }
  bool MemoWordWrap() const { return memoWordWrap_; }
  void SetMemoWordWrap(bool value) { SetAndSignal(memoWordWrap_, value); }
  bool PictureAutoSize() const { return pictureAutoSize_; }
  void SetPictureAutoSize(bool value) { SetAndSignal(pictureAutoSize_, value); }
  // The load and save dialogs' filter (empty: the one of the class).
  const String& PictureFilter() const { return pictureFilter_; }
  void SetPictureFilter(const String& value) { SetAndSignal(pictureFilter_, value); }
  TvxImageTransparency PictureTransparency() const { return pictureTransparency_; }
  void SetPictureTransparency(TvxImageTransparency value) { SetAndSignal(pictureTransparency_, value); }
  TvxGraphicClass PictureGraphicClass() const { return pictureClass_; }
  void SetPictureGraphicClass(TvxGraphicClass value) { SetAndSignal(pictureClass_, value); }
  // As the image editor's GraphicClassName.
  String PictureGraphicClassName() const { return pictureClass_ ? pictureClass_->Name : String(); }
  void SetPictureGraphicClassName(const String& value);
  bool ShowExPopupItems() const { return showExPopupItems_; }
  void SetShowExPopupItems(bool value) { SetAndSignal(showExPopupItems_, value); }
  bool ShowPicturePopup() const { return showPicturePopup_; }
  void SetShowPicturePopup(bool value) { SetAndSignal(showPicturePopup_, value); }
  // The popup's font takes the size of the editor's font (not published).
  bool PopupFontFollowsEditor() const { return popupFontFollowsEditor_; }
  void SetPopupFontFollowsEditor(bool value) { SetAndSignal(popupFontFollowsEditor_, value); }

  TvxAssignPictureEvent OnAssignPicture;
  TvxGetGraphicClassEvent OnGetGraphicClass;

  // PictureGraphicClass; without one a bitmap when pasting, else none;
  // then OnGetGraphicClass may change it.
  TvxGraphicClass GetGraphicClassFor(bool pasting);
  // The first class of the image editor's list (none when it is empty).
  static TvxGraphicClass GetDefaultGraphicClass() { return TvxCustomImageProperties::GetDefaultGraphicClass(); }

  bool SupportsValidation() override { return kind_ == bekMemo; }
  bool IsDropDownOnClick() override { return true; }
  int GetDisplayFormatOptions() override { return 0; }
  bool IsChangeHandledByInnerEdit() override { return false; }
  // Resolves the kind first.
  bool AreEditValuesEqual(const Variant& a, const Variant& b) override;
  String GetDisplayTextFor(const Variant& value, bool full, bool display) override;
  int GetValueOptions() override;
  uint16_t GetSupportedFeatures() override { return Buttons()->Count() > 0 ? 0x24 : 0x04; }
  bool IsEditValueValid(const Variant&) override { return true; }
  // A memo, unless the provider's data is a large object; resolves the
  // kind first.
  bool IsTextBased(bool) override;
  TvxCustomEditViewDataClass GetViewDataClass() override;
  TvxCustomEditViewInfoClass GetEditViewInfoClass() override;
  TvxEditPopupWindowClass GetPopupWindowClass() override;

 private:
  template <typename T>
  void SetAndSignal(T& field, const T& value) {
    if (field == value) return;
    field = value;
    SignalChange();
  }

  bool alwaysSaveData_ = true;
  TvxBlobEditKind kind_ = bekAuto;
  TvxBlobPaintStyle paintStyle_ = TvxBlobPaintStyle::bpsIcon;
  bool memoAutoReplace_ = false;
  TEditCharCase memoCharCase_ = ecNormal;
  int memoMaxLength_ = 0;
  bool memoOEMConvert_ = false;
  String pictureFilter_;
  TvxImageTransparency pictureTransparency_ = gtDefault;
  TScrollStyle memoScrollBars_ = ssNone;
  bool memoWantReturns_ = true;
  bool memoWantTabs_ = true;
  bool memoWordWrap_ = true;
  bool pictureAutoSize_ = true;
  TvxGraphicClass pictureClass_ = GetDefaultGraphicClass();
  bool showExPopupItems_ = true;
  bool showPicturePopup_ = true;
  bool popupFontFollowsEditor_ = true;
};

class TvxBlobEditProperties : public TvxCustomBlobEditProperties {
 public:
  explicit TvxBlobEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo())
      : TvxCustomBlobEditProperties(owner, cls) {}
  static TvxCustomEditPropertiesClass ClassInfo();
};

// Sets the face's icon: the kind's with the icon paint style, else none.
class TvxBlobEditViewData : public TvxCustomTextEditViewData {
 public:
  using TvxCustomTextEditViewData::TvxCustomTextEditViewData;
  const char* ClassName() const override { return "TvxBlobEditViewData"; }
  void FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode, TShiftState shift,
                    TvxCustomEditViewInfo& viewInfo, bool keepPressed) override;
  void ApplyValueToViewInfo(TvxCanvas* canvas, const Variant& value, TvxCustomEditViewInfo& viewInfo) override;
  String EditValueToDisplayText(const Variant& value) override;

 private:
  void SetIcon(const Variant& value, TvxCustomEditViewInfo& viewInfo);
};

// Draws the face's icon, centred in the client area, over the text
// editor's painting.
class TvxBlobEditViewInfo : public TvxCustomTextEditViewInfo {
 public:
  void PaintContents(TvxCanvas* canvas) override;
  // Into the BLOB icons (-1: none).
  int IconIndex = -1;
};

// The BLOB editor's popup: a character typed into the closed editor
// replaces the whole memo where MemoAutoReplace asks for it.
class TvxBlobEditPopupWindow : public TvxPopupEditPopupWindow {
 public:
  using TvxPopupEditPopupWindow::TvxPopupEditPopupWindow;
  const char* ClassName() const override { return "TvxBlobEditPopupWindow"; }
  void ForwardTypedChar(char c) override;
};

// The memo in a BLOB editor's popup: its close keys end the popup.
class TvxPopupMemo : public TvxMemo {
 public:
  TvxPopupMemo(TComponent* owner, TvxCustomBlobEdit* blobEdit);
  // A value a host hands the memo directly (text it types in and posts)
  // is the BLOB editor's value.
  void StoreEditValueDirect(const Variant& v) override;

 protected:
  void HandleEditKeyDown(uint16_t& key, TShiftState shift) override;

 private:
  TvxCustomBlobEdit* blobEdit_;
};

// The image editor in a BLOB editor's popup: its close keys end the popup.
class TvxPopupImage : public TvxImage {
 public:
  TvxPopupImage(TComponent* owner, TvxCustomBlobEdit* blobEdit);

 protected:
  void HandleEditKeyDown(uint16_t& key, TShiftState shift) override;

 private:
  TvxCustomBlobEdit* blobEdit_;
};

class TvxCustomBlobEdit : public TvxCustomPopupEdit {
 public:
  explicit TvxCustomBlobEdit(TComponent* owner, TvxCustomEditClass cls = ClassInfo(), bool inplace = false);
  ~TvxCustomBlobEdit() override;
  static TvxCustomEditClass ClassInfo();

  TvxCustomBlobEditProperties* GetActiveProperties() {
    return static_cast<TvxCustomBlobEditProperties*>(ResolveActiveProperties());
  }
  TvxCustomBlobEditProperties* Properties() const {
    return static_cast<TvxCustomBlobEditProperties*>(TvxCustomEdit::Properties());
  }
  // The memo or image in the popup (nullptr before the first popup and
  // for the kinds without one), and its buttons.
  TvxCustomEdit* PopupControl() const { return popupControl_.get(); }
  TvxButton* OkButton() const { return okButton_.get(); }
  TvxButton* CancelButton() const { return cancelButton_.get(); }
  // The index of the face's icon in the BLOB image list.
  int IconIndex();
  // The class of the picture last taken from the popup (none when it
  // held none).
  TvxGraphicClass LastPictureClass() const { return lastPictureClass_; }

  // A key of the popup: closes it with OK or Cancel by the close-key rule;
  // true when the key was taken.
  bool HandlePopupKey(uint16_t key, TShiftState shift, bool enterCloses);
  // Embedded: the properties' GetGraphicClassFor; standalone:
  // PictureGraphicClass, a bitmap when pasting without one, then
  // OnGetGraphicClass.
  TvxGraphicClass GetGraphicClass(bool pasting);
  TvxGetGraphicClassEvent OnGetGraphicClass;

  bool HasTextArea() override { return false; }
  // The popup memo's text once there is one; otherwise the face's text: a
  // placeholder or a memo's first line, never the bytes of the value.
  String GetDisplayText() override;
  void RefreshDisplayValue() override { RecalculateTextLayout(); }
  // While the popup is open, what it holds: a memo's text, a picture's
  // value; otherwise the edit value.
  Variant GetValueForPosting() override;
  // The editor's text is a memo's value: the popup memo's text while it
  // is open. Other kinds have no text to give (a picture is no text).
  String GetTextForLookup() override;
  // A text given to a memo is its value, or the open popup memo's text
  // where that may change; other kinds refuse it.
  bool ApplyTextFromLookup(const String& text) override;
  // The same for a text not typed; a typed one is refused.
  bool IsDisplayTextAcceptable(const String& text) override;
  // Only a memo's: while the popup is open the text is the editor's, which
  // the open memo takes.
  void AssignTextIfEditable(const String& text) override;
  // Only a memo with its popup memo re-reads its value from the text: the
  // face's text is never the value.
  void SynchronizeEditValueFromText() override;

 protected:
  void HandlePropertiesChange(TObject* sender) override;
  // The open popup memo and the buttons take the editor's font, the memo
  // its background colour.
  void FontPropertyChanged() override;
  void ColorPropertyChanged() override;
  // A memo's popup memo shows the value validated.
  void SetEditingValueKeepModified(const Variant& v) override;
  // The face's native edit never holds the value: its text changes nothing.
  void HandleInnerEditChange(TObject*) override {}

  bool CanShowPopup() override;
  void PreparePopup() override;
  TWinControl* GetPopupFocusControl() override;
  TSize CalculatePopupSize() override;
  void PositionPopupWindow() override;
  void PopupWindowClosed(TObject* sender) override;

 private:
  void InitializePopupControl();
  // What the popup control follows also while it is shown: a memo's IME
  // settings, a picture's graphic class.
  void ApplyFollowedSettings();
  void DestroyPopupControls();
  // The popup control's OnEditing: it edits what the editor may change.
  void CanEditPopupControl(TObject* sender, bool& allow);
  // The open memo's font and colour are the editor's.
  void ApplyEditorLookToMemo();
  void CreateButtons();
  // A change in the popup control: OK may take it, and Enter does.
  void EnableOkButton();
  TvxButton* MakeButton(const String& caption, int modalResult, int width, int height);
  // Closes the popup with an OK (1) or Cancel (2) result.
  void ClosePopupWith(int result);
  void SavePopupData();

  std::unique_ptr<TvxCustomEdit> popupControl_;
  std::unique_ptr<TvxButton> okButton_, cancelButton_;
  int buttonWidth_ = 0;
  TvxGraphicClass lastPictureClass_ = nullptr;
  // 1 OK, 2 Cancel, 0 neither: how the open popup was ended.
  int popupResult_ = 0;
};

class TvxBlobEdit : public TvxCustomBlobEdit {
 public:
  explicit TvxBlobEdit(TComponent* owner, bool inplace = false)
      : TvxCustomBlobEdit(owner, ClassInfo(), inplace) { Constructed(); }
  static TvxCustomEditClass ClassInfo();
  TvxBlobEditProperties* Properties() const {
    return static_cast<TvxBlobEditProperties*>(TvxCustomEdit::Properties());
  }
};

// A BLOB editor bound to a field of a data set through its DataBinding:
// with an automatic kind it edits what the field holds.
class TvxDBBlobEdit : public TvxCustomBlobEdit {
 public:
  explicit TvxDBBlobEdit(TComponent* owner) : TvxCustomBlobEdit(owner, ClassInfo()) { Constructed(); }
  static TvxCustomEditClass ClassInfo();
  TvxBlobEditProperties* Properties() const {
    return static_cast<TvxBlobEditProperties*>(TvxCustomEdit::Properties());
  }
  TvxDBEditDataBinding* DataBinding() const {
    return static_cast<TvxDBEditDataBinding*>(TvxCustomEdit::DataBinding());
  }
};

void vxBlobEditInitialize();
void vxBlobEditFinalize();
