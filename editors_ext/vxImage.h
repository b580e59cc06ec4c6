// The image editor: shows and edits a picture. Its edit value is the
// picture's file bytes as a string (Null when empty); it draws the picture
// at its own size with scroll bars, centred, stretched or scaled down in
// proportion, and offers a context menu (cut, copy, paste, delete, load,
// save and one item of the program's own) with the clipboard and the file
// dialogs. It has no inner native control. The rules on bytes and sizes
// alone are vxImageRules.h.
#pragma once

#include <memory>

#include "editors/vxEdit.h"
#include "editors/vxEditViewData.h"
#include "editors/vxEditViewInfo.h"
#include "editors_ext/vxImageRules.h"
#include "platform/FormStreams.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PictureFormats.h"

class TvxCustomImage;

using TvxAssignPictureEvent = std::function<void(TObject* sender, TPicture* picture)>;

// A graphic class the editor can make pictures of.
struct TvxGraphicClassInfo {
  String Name;
  TGraphicFactory Create;
};
using TvxGraphicClass = const TvxGraphicClassInfo*;

// TBitmap, TIcon, TMetafile, TvdPNGImage while the PNG graphic is
// registered for streaming (GDI+ is there), and TJPEGImage, in this order.
// Made on first use and kept until the module ends.
const std::vector<TvxGraphicClass>& vxGetRegisteredGraphicClasses();
// The class of that name, compared without regard to case; nullptr when
// none.
TvxGraphicClass vxFindGraphicClass(const String& name);
TvxGraphicClass vxGraphicClassOf(const TGraphic* graphic);
bool vxPictureIsEmpty(const TPicture& picture);
// Loads an image value (text or bytes, an optional 8-byte header, then a
// picture file) into the picture as a graphic of the class, a bitmap
// without one. Anything else, or bytes that are no picture, empty the
// picture; the second answers why ("" when it loaded or was emptied on
// purpose). Nothing is allocated for bytes that are not there.
String vxLoadPictureFromValue(TPicture& picture, TvxGraphicClass graphicClass, const Variant& value);
// The picture's file bytes; empty for an empty picture.
String vxSavePictureToString(const TPicture& picture);

// Tells the OnAssignPicture handlers of the picture an editor took: own,
// those of the editor's own properties, then, where the editor follows a
// repository item, active, those of the properties it edits with; then
// asks the editor's leave to edit (OnEditing), its modified state kept.
void vxFireAssignPicture(TvxCustomEdit& edit, TPicture* picture, const TvxAssignPictureEvent& own,
                         const TvxAssignPictureEvent* active);

// A graphic class setting in form data. Its name is written only for a
// class other than the default (the first of the list); no class at all is
// written as the Boolean property emptyName, True, since a name left out
// reads back as the default. Reading emptyName True calls setNoClass.
bool vxGraphicClassNameStored(TvxGraphicClass graphicClass);
void vxDefineGraphicClassNameEmpty(TFiler& filer, const String& emptyName, TvxGraphicClass graphicClass,
                                   const std::function<void()>& setNoClass);

enum TvxPopupMenuItem { pmiCut, pmiCopy, pmiPaste, pmiDelete, pmiLoad, pmiSave, pmiCustom };
using TvxPopupMenuItems = uint8_t;
enum TvxImageTransparency { gtDefault, gtOpaque, gtTransparent };

// Which context-menu items exist, and the caption and glyph of the custom
// one.
class TvxPopupMenuLayout : public TPersistent {
 public:
  const char* ClassName() const override { return "TvxPopupMenuLayout"; }
  void Assign(const TPersistent* source) override;
  TvxPopupMenuItems MenuItems() const { return menuItems_; }
  void SetMenuItems(TvxPopupMenuItems value) { menuItems_ = value; }
  const String& CustomMenuItemCaption() const { return customCaption_; }
  void SetCustomMenuItemCaption(const String& value) { customCaption_ = value; }
  // Made, empty, when first read; the colour of its bottom-left pixel is
  // transparent in the menu.
  TBitmap* CustomMenuItemGlyph() const;
  bool HasCustomMenuItemGlyph() const { return glyph_ && !glyph_->Empty(); }
  // Copies the bitmap; nullptr frees the glyph.
  void SetCustomMenuItemGlyph(const TBitmap* value);
  static TClass ClassInfo();

 private:
  TvxPopupMenuItems menuItems_ = 63;
  String customCaption_;
  mutable std::unique_ptr<TBitmap> glyph_;
};

using TvxGetGraphicClassEvent = std::function<void(TObject* sender, bool pasting, TvxGraphicClass& graphicClass)>;

class TvxCustomImageProperties : public TvxCustomEditProperties {
 public:
  // The editor these properties make: TvxImage.
  TvxCustomEditClass GetEditControlClass() override;
  explicit TvxCustomImageProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  static TvxCustomEditPropertiesClass ClassInfo();
  void Assign(const TPersistent* source) override;

  const String& Caption() const { return caption_; }
  void SetCaption(const String& value) { SetAndSignal(caption_, value); }
  bool Center() const { return center_; }
  void SetCenter(bool value) { SetAndSignal(center_, value); }
  const String& CustomFilter() const { return customFilter_; }
  void SetCustomFilter(const String& value) { SetAndSignal(customFilter_, value); }
  TvxGraphicClass GraphicClass() const { return graphicClass_; }
  void SetGraphicClass(TvxGraphicClass value) { SetAndSignal(graphicClass_, value); }
  // An unknown name changes nothing; an empty one sets no class.
  String GraphicClassName() const { return graphicClass_ ? graphicClass_->Name : String(); }
  void SetGraphicClassName(const String& value);
  TvxImageTransparency GraphicTransparency() const { return graphicTransparency_; }
  void SetGraphicTransparency(TvxImageTransparency value) { SetAndSignal(graphicTransparency_, value); }
  TvxPopupMenuLayout* PopupMenuLayout() const { return layout_.get(); }
  bool Proportional() const { return proportional_; }
  void SetProportional(bool value) { SetAndSignal(proportional_, value); }
  bool ShowFocusRect() const { return showFocusRect_; }
  void SetShowFocusRect(bool value) { SetAndSignal(showFocusRect_, value); }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool value) { SetAndSignal(stretch_, value); }

  TvxAssignPictureEvent OnAssignPicture;
  TNotifyEvent OnCustomClick;
  TvxGetGraphicClassEvent OnGetGraphicClass;

  static TvxGraphicClass GetDefaultGraphicClass();
  // GraphicClass; without one a bitmap when pasting, else none; then
  // OnGetGraphicClass may change it.
  TvxGraphicClass GetGraphicClassFor(bool pasting);

  bool SupportsValidation() override { return true; }
  // A picture needs no check of its text: its OnAssignPicture handlers
  // hear of the picture the editor took (vxFireAssignPicture).
  void ValidateDisplayValueFor(Variant& value, String& message, bool& error, TvxCustomEdit* edit) override;
  bool CanRestoreValueOnEnter() override { return true; }
  bool IsTextBased(bool) override { return false; }
  int GetValueOptions() override { return TvxCustomEditProperties::GetValueOptions() | 0x01; }
  uint16_t GetSupportedFeatures() override { return TvxCustomEditProperties::GetSupportedFeatures() | 0x06; }
  String GetDisplayTextFor(const Variant& value, bool full, bool display) override;
  TvxCustomEditViewDataClass GetViewDataClass() override;
  TvxCustomEditViewInfoClass GetEditViewInfoClass() override;

 private:
  template <typename T>
  void SetAndSignal(T& field, const T& value) {
    if (field == value) return;
    field = value;
    SignalChange();
  }

  String caption_;
  bool center_ = true;
  String customFilter_;
  TvxGraphicClass graphicClass_ = GetDefaultGraphicClass();
  TvxImageTransparency graphicTransparency_ = gtDefault;
  std::unique_ptr<TvxPopupMenuLayout> layout_ = std::make_unique<TvxPopupMenuLayout>();
  bool proportional_ = true;
  bool showFocusRect_ = true;
  bool stretch_ = false;
};

class TvxImageProperties : public TvxCustomImageProperties {
 public:
  explicit TvxImageProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo())
      : TvxCustomImageProperties(owner, cls) {}
  static TvxCustomEditPropertiesClass ClassInfo();
};

class TvxImageViewData : public TvxCustomEditViewData {
 public:
  using TvxCustomEditViewData::TvxCustomEditViewData;
  const char* ClassName() const override { return "TvxImageViewData"; }
  void FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode, TShiftState shift,
                    TvxCustomEditViewInfo& viewInfo, bool keepPressed) override;
  void ApplyValueToViewInfo(TvxCanvas* canvas, const Variant& value, TvxCustomEditViewInfo& viewInfo) override;
};

// Draws the picture (the editor's, or its own one loaded from a value where
// there is no editor), or the caption where there is none.
class TvxImageViewInfo : public TvxCustomEditViewInfo {
 public:
  void PaintContents(TvxCanvas* canvas) override;

  TPicture* Picture = nullptr;
  std::unique_ptr<TPicture> OwnPicture;
  String Caption;
  bool Center = true, Stretch = false, Proportional = true, ShowFocusRect = false;
  TPoint Offsets;
};

class TvxCustomImage : public TvxCustomEdit {
 public:
  explicit TvxCustomImage(TComponent* owner, TvxCustomEditClass cls = ClassInfo(), bool inplace = false);
  ~TvxCustomImage() override;
  static TvxCustomEditClass ClassInfo();

  TvxCustomImageProperties* GetActiveProperties() {
    return static_cast<TvxCustomImageProperties*>(ResolveActiveProperties());
  }
  TvxCustomImageProperties* Properties() const {
    return static_cast<TvxCustomImageProperties*>(TvxCustomEdit::Properties());
  }
  TPicture* Picture() const { return picture_.get(); }
  void SetPicture(const TPicture& value) { picture_->Assign(&value); }
  // Why the last value stored showed no picture ("" when it did, or was
  // empty).
  const String& PictureError() const { return pictureError_; }

  Variant GetEditValue() override;
  bool CanPasteFromClipboard();
  // The class of a picture the editor takes: an embedded editor asks its
  // properties (GetGraphicClassFor); a standalone one takes GraphicClass
  // (a bitmap for a paste without one), which its own OnGetGraphicClass
  // may change.
  TvxGraphicClass GetGraphicClass(bool pasting);
  TvxGetGraphicClassEvent OnGetGraphicClass;

  // The menu's commands; each is what its item runs.
  void CopySelectionToClipboard() override;
  void CutSelectionToClipboard() override;
  void PasteClipboardText() override;
  void DeletePicture();
  // The file dialogs; a file that is no picture raises, the picture kept.
  void LoadPicture();
  void SavePicture();
  // The context menu, made on first use, prepared for showing.
  TPopupMenu* GetPopupMenu();
  void PreparePopupMenu(TPopupMenu* menu);
  // The menu's custom item: the editor's own handler, then, when a repository
  // item lends its properties, the item's.
  virtual void FireCustomClick();

 protected:
  void StoreEditValue(const Variant& v) override;
  void HandlePropertiesChange(TObject* sender) override;
  bool IsAutoSizeActive() override;
  bool IsButtonsAutoWidth() override { return true; }
  bool HasBuiltInScrollBars() override { return true; }
  void CalculateViewInfo(TPoint p, bool hotTrackAllowed) override;
  void CalculateScrollBarParams() override;
  void ScrollContentBy(TScrollBarKind kind, TScrollCode scrollCode, int& scrollPos) override;
  void HandleEditKeyDown(uint16_t& key, TShiftState shift) override;
  void HandleEditKeyPress(char& key) override;
  bool NeedsAfterKeyDownEvent(uint16_t key, TShiftState shift) override;
  bool HandleContextPopup(TPoint mousePos) override;
  void FillViewDataParams(TvxCustomEditViewData& data) override;

 private:
  void PictureChanged();
  void UpdateOffsets();
  // The layout's custom glyph as the menu shows it; nullptr without one.
  HBITMAP CustomMenuGlyph();
  // Runs a command with the user-action flag up.
  void UserAction(const std::function<void()>& command);

  std::unique_ptr<TPicture> picture_;
  // One of the editor's components, made on the first context popup and
  // freed with the editor.
  TPopupMenu* popupMenu_ = nullptr;
  // The custom item's glyph as the menu shows it.
  std::unique_ptr<TBitmap> customMenuGlyph_;
  String pictureError_;
  TPoint offsets_;
  bool storingValue_ = false;
  bool dialogOpen_ = false;
  bool userAction_ = false;
  bool updatingFromView_ = false;
};

class TvxImage : public TvxCustomImage {
 public:
  explicit TvxImage(TComponent* owner, bool inplace = false) : TvxCustomImage(owner, ClassInfo(), inplace) {}
  static TvxCustomEditClass ClassInfo();
  TvxImageProperties* Properties() const { return static_cast<TvxImageProperties*>(TvxCustomEdit::Properties()); }
};

void vxImageInitialize();
void vxImageFinalize();
