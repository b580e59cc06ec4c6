/*
 * A BLOB editor whose face shows an icon or a text for its value, and whose popup holds a memo or
 * an image for editing that value. The properties object resolves the automatic kind from the
 * default-values provider and chooses the button kind, the graphic class and the display text. It
 * also registers the published settings and the factories for view data and view info. The view
 * data resolves the kind before layout and sets the view info's icon index, which the view info
 * paints centred over the client area. The editor builds the popup control in PreparePopup, adds
 * OK and Cancel or Close buttons, and places them on the popup's panel. When the popup closes,
 * SavePopupData writes the memo text or picture back as the value; vxBlobEditInitialize and
 * vxBlobEditFinalize load and drop the icons and register and unregister the classes.
 */
#include "editors_ext/vxBlobEdit.h"

#include "editors/vxEditConsts.h"
#include "editors/vxVariants.h"
#include "platform/FormStreams.h"
#include "platform/ui/ModalLoop.h"

// --- Properties --------------------------------------------------------------------------

TvxCustomEditClass TvxCustomBlobEditProperties::GetEditControlClass() { return TvxBlobEdit::ClassInfo(); }

TvxCustomBlobEditProperties::TvxCustomBlobEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomPopupEditProperties(owner, cls) {
  // A new properties object opens its popup at once, with a minimum size of 160 by 140.
  SetImmediatePopup(true);
  SetPopupMinWidth(160);
  SetPopupMinHeight(140);
  // The first button starts as an ellipsis, which is what SetBlobEditKind gives every kind except
  // memo and picture.
  if (Buttons()->Count() > 0) Buttons()->ButtonAt(0)->SetKind(bkEllipsis);
}

void TvxCustomBlobEditProperties::SetBlobEditKind(TvxBlobEditKind value) {
  // An unchanged kind returns early, so no change is signalled.
  if (kind_ == value) return;
  kind_ = value;
  // Memo and picture kinds have a popup (see CanShowPopup), so their button is a drop-down arrow;
  // every other kind, bekAuto included, shows an ellipsis.
  if (Buttons()->Count() > 0)
    Buttons()->ButtonAt(0)->SetKind(value == bekMemo || value == bekPict ? bkDown : bkEllipsis);
  SignalChange();
}

void TvxCustomBlobEditProperties::SetPictureGraphicClassName(const String& value) {
  // An empty name clears the class. A name vxFindGraphicClass does not know leaves the current
  // class unchanged.
  if (value.empty()) return SetPictureGraphicClass(nullptr);
  if (TvxGraphicClass found = vxFindGraphicClass(value)) SetPictureGraphicClass(found);
}

void TvxCustomBlobEditProperties::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxCustomBlobEditProperties*>(source);
  // A source of another type falls back to the inherited Assign.
  if (!other) return TvxCustomPopupEditProperties::Assign(source);
  // The properties update is ended on both the normal path and the exception path, and the
  // exception is rethrown afterwards.
  BeginPropertiesUpdate();
  try {
    TvxCustomPopupEditProperties::Assign(source);
    SetAlwaysSaveData(other->alwaysSaveData_);
    // Kind and paint style go through their setters, so the button kind follows the source; the
    // remaining settings are copied field by field without their setters.
    SetBlobEditKind(other->kind_);
    SetBlobPaintStyle(other->paintStyle_);
    memoAutoReplace_ = other->memoAutoReplace_;
    memoCharCase_ = other->memoCharCase_;
    memoMaxLength_ = other->memoMaxLength_;
    memoOEMConvert_ = other->memoOEMConvert_;
    pictureFilter_ = other->pictureFilter_;
    pictureTransparency_ = other->pictureTransparency_;
    OnAssignPicture = other->OnAssignPicture;
    OnGetGraphicClass = other->OnGetGraphicClass;
    memoScrollBars_ = other->memoScrollBars_;
    memoWantReturns_ = other->memoWantReturns_;
    memoWantTabs_ = other->memoWantTabs_;
    memoWordWrap_ = other->memoWordWrap_;
    pictureAutoSize_ = other->pictureAutoSize_;
    pictureClass_ = other->pictureClass_;
    showExPopupItems_ = other->showExPopupItems_;
    showPicturePopup_ = other->showPicturePopup_;
    popupFontFollowsEditor_ = other->popupFontFollowsEditor_;
  } catch (...) {
    EndPropertiesUpdate(true);
    throw;
  }
  EndPropertiesUpdate(true);
}

TvxGraphicClass TvxCustomBlobEditProperties::GetGraphicClassFor(bool pasting) {
  // The configured class comes first. With none set, pasting falls back to the class found as
  // TBitmap, and the handler may then replace either choice, nullptr included.
  TvxGraphicClass result = pictureClass_;
  if (!result && pasting) result = vxFindGraphicClass("TBitmap");
  if (OnGetGraphicClass) OnGetGraphicClass(this, pasting, result);
  return result;
}

TvxEditPopupWindowClass TvxCustomBlobEditProperties::GetPopupWindowClass() {
  // The factory makes the BLOB popup window for whichever edit it is given.
  return [](TvxCustomDropDownEdit* edit) -> std::unique_ptr<TvxCustomEditPopupWindow> {
    return std::make_unique<TvxBlobEditPopupWindow>(edit);
  };
}

void TvxCustomBlobEditProperties::ResolveBlobEditKind() {
  // Only bekAuto is resolved; any explicit kind is left as it is.
  if (kind_ != bekAuto) return;
  IvxEditDefaultValuesProvider* provider = DefaultValuesProvider();
  // When a provider exists but has no data yet, the kind stays bekAuto and is resolved on a later
  // call. Without any provider it becomes bekBlob.
  if (provider && !provider->HasData()) return;
  BeginPropertiesUpdate();
  try {
    // The resolved kind is set inside a properties update that is ended with false on both paths.
    SetBlobEditKind(provider ? vxBlobEditKindOf(provider->GetBlobKindDefault()) : bekBlob);
  } catch (...) {
    EndPropertiesUpdate(false);
    throw;
  }
  EndPropertiesUpdate(false);
}

bool TvxCustomBlobEditProperties::IsTextBased(bool) {
  // The kind is resolved first. The editor then counts as text-based only for a memo kind whose
  // provider, if there is one, does not report holding a blob.
  ResolveBlobEditKind();
  IvxEditDefaultValuesProvider* provider = DefaultValuesProvider();
  return kind_ == bekMemo && (!provider || !provider->HoldsBlob());
}

bool TvxCustomBlobEditProperties::AreEditValuesEqual(const Variant& a, const Variant& b) {
  ResolveBlobEditKind();
  // Two values are reported equal here only for a memo painted as text, when both are strings with
  // the same text. Every other case returns false.
  return paintStyle_ == TvxBlobPaintStyle::bpsText && kind_ == bekMemo && VarIsStr(a) && VarIsStr(b) && VarToStr(a) == VarToStr(b);
}

String TvxCustomBlobEditProperties::GetDisplayTextFor(const Variant& value, bool full, bool) {
  return vxBlobDisplayTextFor(value, kind_, paintStyle_, full);
}

int TvxCustomBlobEditProperties::GetValueOptions() {
  // A picture kind adds bit 0x01 to the inherited value options.
  return TvxCustomPopupEditProperties::GetValueOptions() | (kind_ == bekPict ? 0x01 : 0);
}

TvxCustomEditPropertiesClass TvxCustomBlobEditProperties::ClassInfo() {
  using P = TvxCustomBlobEditProperties;
  // Built once, on the first call. It names the class and its parent, adds no published rows of
  // its own, and supplies factories for the properties and their values object.
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomBlobEditProperties", TvxCustomPopupEditProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

namespace {

// The text editor's row of an IME setting, which the popup memo takes.
TPropInfo ImeRow(const char* name) {
  // The row is looked up by name among the text editor's published rows. A missing name raises
  // EComponentError when the class info is first built.
  for (const TPropInfo& row : vxTextEditPublishedProperties())
    if (row.Name == name) return row;
  throw EComponentError("Property %s does not exist", {String(name)});
}

}  // namespace

TvxCustomEditPropertiesClass TvxBlobEditProperties::ClassInfo() {
  using P = TvxBlobEditProperties;
  // Each row binds a stored name to a getter, a setter and a default. The ImeMode and ImeName rows
  // are taken over from the text editor's list.
  static const TvxEditPropertiesClassInfo info(
      "TvxBlobEditProperties", TvxCustomBlobEditProperties::ClassInfo(),
      {
          BooleanProp<P>("AlwaysSaveData", &P::AlwaysSaveData, &P::SetAlwaysSaveData, true),
          EnumProp<P>("BlobEditKind", &P::BlobEditKind, &P::SetBlobEditKind, bekAuto,
                      {"bekAuto", "bekMemo", "bekPict", "bekOle", "bekBlob"}),
          EnumProp<P>("BlobPaintStyle", &P::BlobPaintStyle, &P::SetBlobPaintStyle, int64_t(TvxBlobPaintStyle::bpsIcon),
                      {"bpsDefault", "bpsIcon", "bpsText"}),
          ImeRow("ImeMode"),
          ImeRow("ImeName"),
          BooleanProp<P>("ImmediatePopup", &P::ImmediatePopup, &P::SetImmediatePopup, true),
          BooleanProp<P>("MemoAutoReplace", &P::MemoAutoReplace, &P::SetMemoAutoReplace, false),
          EnumProp<P>("MemoCharCase", &P::MemoCharCase, &P::SetMemoCharCase, ecNormal,
                      {"ecNormal", "ecUpperCase", "ecLowerCase"}),
          IntegerProp<P>("MemoMaxLength", &P::MemoMaxLength, &P::SetMemoMaxLength, 0),
          BooleanProp<P>("MemoOEMConvert", &P::MemoOEMConvert, &P::SetMemoOEMConvert, false),
          EnumProp<P>("MemoScrollBars", &P::MemoScrollBars, &P::SetMemoScrollBars, ssNone,
                      {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}),
          BooleanProp<P>("MemoWantReturns", &P::MemoWantReturns, &P::SetMemoWantReturns, true),
          BooleanProp<P>("MemoWantTabs", &P::MemoWantTabs, &P::SetMemoWantTabs, true),
          BooleanProp<P>("MemoWordWrap", &P::MemoWordWrap, &P::SetMemoWordWrap, true),
          BooleanProp<P>("PictureAutoSize", &P::PictureAutoSize, &P::SetPictureAutoSize, true),
          StringProp<P>("PictureFilter", &P::PictureFilter, &P::SetPictureFilter),
          StoredWhen<P>(
              StringProp<P>("PictureGraphicClassName", &P::PictureGraphicClassName, &P::SetPictureGraphicClassName),
              [](const P& p) { return vxGraphicClassNameStored(p.PictureGraphicClass()); }),
          EnumProp<P>("PictureTransparency", &P::PictureTransparency, &P::SetPictureTransparency, gtDefault,
                      {"gtDefault", "gtOpaque", "gtTransparent"}),
          IntegerProp<P>("PopupHeight", &P::PopupHeight, &P::SetPopupHeight, 200),
          IntegerProp<P>("PopupWidth", &P::PopupWidth, &P::SetPopupWidth, 250),
          BooleanProp<P>("ShowExPopupItems", &P::ShowExPopupItems, &P::SetShowExPopupItems, true),
          BooleanProp<P>("ShowPicturePopup", &P::ShowPicturePopup, &P::SetShowPicturePopup, true),
          // A BLOB is never validated on Enter: the setting is not its own.
          UnpublishedProp("ValidateOnEnter"),
      },
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); },
      [](TPersistent& instance, TFiler& filer) {
        // The filer hook hands vxDefineGraphicClassNameEmpty the current picture class, along with
        // a callback that clears that class.
        auto& p = static_cast<P&>(instance);
        vxDefineGraphicClassNameEmpty(filer, "IsPictureGraphicClassNameEmpty", p.PictureGraphicClass(),
                                      [&p] { p.SetPictureGraphicClass(nullptr); });
      });
  return &info;
}

TvxCustomEditViewDataClass TvxCustomBlobEditProperties::GetViewDataClass() {
  // The factory makes the BLOB view data from the properties, the style and the in-place flag.
  return [](TvxCustomEditProperties* properties, TvxCustomEditStyle* style,
            bool inplace) -> std::unique_ptr<TvxCustomEditViewData> {
    return std::make_unique<TvxBlobEditViewData>(properties, style, inplace);
  };
}

TvxCustomEditViewInfoClass TvxCustomBlobEditProperties::GetEditViewInfoClass() {
  // The factory makes the BLOB view info, which carries the icon index.
  return []() -> std::unique_ptr<TvxCustomEditViewInfo> { return std::make_unique<TvxBlobEditViewInfo>(); };
}

// --- The face ----------------------------------------------------------------------------

namespace {

// The face icons, by index: blob, memo, picture and OLE object, each empty
// and with data; loaded at module start from the program's resources.
std::vector<std::unique_ptr<TBitmap>>& BlobIcons() {
  // A function-local static, so the vector exists before LoadBlobIcons first fills it.
  static std::vector<std::unique_ptr<TBitmap>> icons;
  return icons;
}

void LoadBlobIcons() {
  // Each name's position in this array is its icon index; VXBMBLOB_MEMO, for example, is index 3.
  static const char* const names[] = {"VXBMBLOB_BLOB_NULL", "VXBMBLOB_BLOB", "VXBMBLOB_MEMO_NULL", "VXBMBLOB_MEMO",
                                      "VXBMBLOB_PICT_NULL", "VXBMBLOB_PICT", "VXBMBLOB_OLE_NULL", "VXBMBLOB_OLE"};
  // Clearing first means a repeated load replaces the icons instead of appending to them.
  BlobIcons().clear();
  for (const char* name : names) {
    auto icon = std::make_unique<TBitmap>();
    // Each bitmap is loaded from the running executable's own resources.
    icon->LoadFromResourceName(GetModuleHandleA(nullptr), name);
    // Pixels of colour 0xFF00FF are treated as transparent when the icon is drawn.
    icon->SetTransparentColor(TColor(0xFF00FF));
    icon->SetTransparent(true);
    BlobIcons().push_back(std::move(icon));
  }
}

}  // namespace

void TvxBlobEditViewData::FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode,
                                       TShiftState shift, TvxCustomEditViewInfo& viewInfo, bool keepPressed) {
  // Before the layout, so that the button already shows the resolved kind.
  if (auto* properties = dynamic_cast<TvxCustomBlobEditProperties*>(Properties())) properties->ResolveBlobEditKind();
  TvxCustomTextEditViewData::FillViewInfo(canvas, bounds, p, buttonCode, shift, viewInfo, keepPressed);
  // The icon is set only when there is an editor, and it follows the editor's own value rather
  // than anything passed in.
  if (Edit) SetIcon(Edit->GetEditValue(), viewInfo);
}

void TvxBlobEditViewData::ApplyValueToViewInfo(TvxCanvas* canvas, const Variant& value,
                                               TvxCustomEditViewInfo& viewInfo) {
  if (auto* properties = dynamic_cast<TvxCustomBlobEditProperties*>(Properties())) properties->ResolveBlobEditKind();
  TvxCustomTextEditViewData::ApplyValueToViewInfo(canvas, value, viewInfo);
  // The icon follows the editor's value when there is an editor, and the given value otherwise.
  SetIcon(Edit ? Edit->GetEditValue() : value, viewInfo);
}

// An editor's face shows its own value: what it is given here is what its
// native edit shows, never the value.
String TvxBlobEditViewData::EditValueToDisplayText(const Variant& value) {
  auto* properties = dynamic_cast<TvxCustomBlobEditProperties*>(Properties());
  // Without BLOB properties the face has no text.
  if (!properties) return String();
  return vxGetBlobDisplayText(Edit ? Edit->GetEditValue() : value, properties->BlobEditKind(),
                              properties->BlobPaintStyle(), false);
}

void TvxBlobEditViewData::SetIcon(const Variant& value, TvxCustomEditViewInfo& viewInfo) {
  auto* info = dynamic_cast<TvxBlobEditViewInfo*>(&viewInfo);
  auto* properties = dynamic_cast<TvxCustomBlobEditProperties*>(Properties());
  if (!info || !properties) return;
  // The index is reset first, so any paint style other than bpsIcon paints no icon.
  info->IconIndex = -1;
  if (properties->BlobPaintStyle() != TvxBlobPaintStyle::bpsIcon) return;
  // In icon style the text is cleared, so the icon alone shows on the face.
  info->Text.clear();
  info->IconIndex = vxBlobIconIndex(properties->BlobEditKind(), value);
}

void TvxBlobEditViewInfo::PaintContents(TvxCanvas* canvas) {
  TvxCustomTextEditViewInfo::PaintContents(canvas);
  // An index outside the loaded icons, -1 included, paints nothing beyond the inherited contents.
  if (IconIndex < 0 || IconIndex >= int(BlobIcons().size())) return;
  TBitmap* icon = BlobIcons()[size_t(IconIndex)].get();
  const TRect r = ClientRect;
  // The icon is centred in the client rectangle: a client 100 pixels wide at Left 0 with a
  // 32-pixel icon draws at x = 34.
  const int x = r.Left + (r.Width() - icon->Width()) / 2, y = r.Top + (r.Height() - icon->Height()) / 2;
  HDC dc = canvas->DeviceContext();
  // The device context is saved around the clip, so the icon stays inside the client rectangle and
  // later painting gets its old clip back.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  canvas->Canvas()->Draw(x, y, icon);
  RestoreDC(dc, saved);
}

// --- The popup's controls ----------------------------------------------------------------

void TvxBlobEditPopupWindow::ForwardTypedChar(char c) {
  auto* edit = dynamic_cast<TvxCustomBlobEdit*>(OwnerEdit());
  auto* memo = edit ? dynamic_cast<TvxPopupMemo*>(edit->PopupControl()) : nullptr;
  // The inherited handling is used unless the popup holds a memo that is not read-only and
  // MemoAutoReplace is on.
  if (!memo || memo->GetActiveProperties()->GetReadOnly() || !edit->GetActiveProperties()->MemoAutoReplace())
    return TvxPopupEditPopupWindow::ForwardTypedChar(c);
  // With auto-replace, the typed character replaces the whole memo text and the caret is placed
  // after it. Typing x leaves the text x with SelStart 1, and the memo is marked modified after
  // entering.
  memo->SetEditValue(Variant(String(1, c)));
  if (IvxInnerTextEdit* inner = memo->QueryInnerTextEdit()) inner->SetSelStart(1);
  memo->SetModifiedAfterEnter(true);
}

TvxPopupMemo::TvxPopupMemo(TComponent* owner, TvxCustomBlobEdit* blobEdit) : TvxMemo(owner), blobEdit_(blobEdit) {}

// The memo stores its value directly on the BLOB editor that owns it.
void TvxPopupMemo::StoreEditValueDirect(const Variant& v) { blobEdit_->StoreEditValueDirect(v); }

void TvxPopupMemo::HandleEditKeyDown(uint16_t& key, TShiftState shift) {
  // Enter may close the popup only when the memo does not want returns for itself; a key the
  // editor handles is cleared.
  if (blobEdit_->HandlePopupKey(key, shift, !GetActiveProperties()->WantReturns())) {
    key = 0;
    // The character of the key is not typed into the memo.
    if (InnerControl()) DropQueuedMessages(InnerControl()->Handle(), WM_CHAR);
    return;
  }
  TvxMemo::HandleEditKeyDown(key, shift);
}

TvxPopupImage::TvxPopupImage(TComponent* owner, TvxCustomBlobEdit* blobEdit)
    : TvxImage(owner), blobEdit_(blobEdit) {}

void TvxPopupImage::HandleEditKeyDown(uint16_t& key, TShiftState shift) {
  // For the image, Enter may always close the popup.
  if (blobEdit_->HandlePopupKey(key, shift, true)) {
    key = 0;
    return;
  }
  TvxImage::HandleEditKeyDown(key, shift);
}

// --- The editor --------------------------------------------------------------------------

TvxCustomBlobEdit::TvxCustomBlobEdit(TComponent* owner, TvxCustomEditClass cls, bool inplace)
    : TvxCustomPopupEdit(owner, cls, inplace) {
  // Without csSetCaption the component's name is not copied into its text.
  SetControlStyle(ControlStyle() & ~csSetCaption);
  SetTabStop(true);
}

// The popup controls go first, which also detaches the popup control from the properties.
TvxCustomBlobEdit::~TvxCustomBlobEdit() { DestroyPopupControls(); }

String TvxCustomBlobEdit::GetDisplayText() {
  TvxCustomBlobEditProperties* properties = GetActiveProperties();
  // The memo's text, which becomes the value when the editor validates.
  auto* memo = dynamic_cast<TvxPopupMemo*>(popupControl_.get());
  // While a memo popup exists for a memo kind, the face shows the memo's current lines, including
  // edits not yet saved.
  if (memo && properties->BlobEditKind() == bekMemo) return memo->Lines()->Text();
  return vxGetBlobDisplayText(GetEditValue(), properties->BlobEditKind(), properties->BlobPaintStyle(), false);
}

namespace {

// The text of a memo's value; a value of another type has none.
String MemoTextOf(const Variant& value) { return VarIsStr(value) ? VarToStr(value) : String(); }

}  // namespace

Variant TvxCustomBlobEdit::GetValueForPosting() {
  // With no visible popup, the stored value is posted.
  if (!PopupVisible() || !popupControl_) return GetEditValue();
  // An open memo posts its lines as text, and an open image posts its own edit value.
  if (auto* memo = dynamic_cast<TvxPopupMemo*>(popupControl_.get())) return Variant(memo->Lines()->Text());
  return popupControl_->GetEditValue();
}

String TvxCustomBlobEdit::GetTextForLookup() {
  // At design time the value's text is used, whatever the kind.
  if (IsDesigning()) return VarToStr(GetEditValue());
  // Only a memo kind has lookup text; every other kind returns an empty string.
  if (GetActiveProperties()->BlobEditKind() != bekMemo) return String();
  auto* memo = dynamic_cast<TvxPopupMemo*>(popupControl_.get());
  if (memo && PopupVisible()) return memo->Lines()->Text();
  // With no open memo, a value that is not a string gives an empty text.
  return MemoTextOf(GetEditValue());
}

// The face's hidden native edit is never edited: a key there (Delete over
// its selection) changes no value.
bool TvxCustomBlobEdit::IsDisplayTextAcceptable(const String& text) {
  return !UserEditInProgress() && ApplyTextFromLookup(text);
}

bool TvxCustomBlobEdit::ApplyTextFromLookup(const String& text) {
  if (IsDesigning()) {
    // At design time any text is taken as the value.
    SetEditValue(Variant(text));
    return true;
  }
  // Kinds other than memo refuse the text.
  if (GetActiveProperties()->BlobEditKind() != bekMemo) return false;
  auto* memo = dynamic_cast<TvxPopupMemo*>(popupControl_.get());
  // With no open memo, the text becomes the value directly.
  if (!memo || !PopupVisible()) {
    SetEditValue(Variant(text));
    return true;
  }
  // The open memo takes the text as a change of its own, which OK keeps.
  memo->AssignTextIfEditable(text);
  // OK is enabled only if the memo took the text as a change.
  if (memo->ModifiedAfterEnter()) EnableOkButton();
  return true;
}

void TvxCustomBlobEdit::AssignTextIfEditable(const String& text) {
  // Only a memo kind accepts text. An open popup receives it through SetText, and a closed one
  // through the inherited path.
  if (GetActiveProperties()->BlobEditKind() != bekMemo) return;
  if (PopupVisible() && popupControl_) return SetText(text);
  TvxCustomPopupEdit::AssignTextIfEditable(text);
}

void TvxCustomBlobEdit::SynchronizeEditValueFromText() {
  // The value is synchronised from the text only when a memo popup exists for a memo kind;
  // otherwise the face's text never turns into a value.
  if (GetActiveProperties()->BlobEditKind() == bekMemo && dynamic_cast<TvxPopupMemo*>(popupControl_.get()))
    TvxCustomPopupEdit::SynchronizeEditValueFromText();
}

void TvxCustomBlobEdit::SetEditingValueKeepModified(const Variant& v) {
  auto* memo = dynamic_cast<TvxPopupMemo*>(popupControl_.get());
  // An existing memo receives the new text as well, with non-string values as empty, so the memo
  // and the value agree.
  if (memo && GetActiveProperties()->BlobEditKind() == bekMemo) memo->Lines()->SetText(MemoTextOf(v));
  TvxCustomPopupEdit::SetEditingValueKeepModified(v);
}

int TvxCustomBlobEdit::IconIndex() { return vxBlobIconIndex(GetActiveProperties()->BlobEditKind(), GetEditValue()); }

TvxGraphicClass TvxCustomBlobEdit::GetGraphicClass(bool pasting) {
  // An embedded editor asks its properties, which also run the properties' handler. A standalone
  // editor applies the same fallback itself and runs its own OnGetGraphicClass.
  if (IsEmbeddedEditor()) return GetActiveProperties()->GetGraphicClassFor(pasting);
  TvxGraphicClass result = GetActiveProperties()->PictureGraphicClass();
  if (!result && pasting) result = vxFindGraphicClass("TBitmap");
  if (OnGetGraphicClass) OnGetGraphicClass(this, pasting, result);
  return result;
}

bool TvxCustomBlobEdit::CanShowPopup() {
  const TvxBlobEditKind kind = GetActiveProperties()->BlobEditKind();
  // Only memo and picture kinds have a popup, which matches the drop-down button SetBlobEditKind
  // gives them.
  return kind == bekMemo || kind == bekPict;
}

void TvxCustomBlobEdit::DestroyPopupControls() {
  // When properties exist, they are detached from the control before it is destroyed, so they keep
  // no pointer to it.
  if (Properties()) GetActiveProperties()->SetPopupControl(nullptr);
  okButton_.reset();
  cancelButton_.reset();
  popupControl_.reset();
}

void TvxCustomBlobEdit::PreparePopup() {
  InitializePopupControl();
  TvxCustomPopupEdit::PreparePopup();
}

// The memo or the image for the kind, made once and kept while the kind
// stays, with the value and the settings of the editor.
void TvxCustomBlobEdit::InitializePopupControl() {
  TvxCustomBlobEditProperties* properties = GetActiveProperties();
  const TvxBlobEditKind kind = properties->BlobEditKind();
  const bool memo = kind == bekMemo;
  // A control of the wrong type for the current kind, such as an image after the kind became memo,
  // is destroyed together with the buttons and remade below.
  if (popupControl_ && (memo != (dynamic_cast<TvxPopupMemo*>(popupControl_.get()) != nullptr)))
    DestroyPopupControls();
  if (!popupControl_) {
    // The control is made with no owner; popupControl_ owns it.
    if (memo)
      popupControl_ = std::make_unique<TvxPopupMemo>(nullptr, this);
    else
      popupControl_ = std::make_unique<TvxPopupImage>(nullptr, this);
    popupControl_->Style()->SetBorderStyle(cbsNone);
    // These hooks are set once per control: editing is allowed only while the value is modifiable,
    // and any change to the control's properties enables OK.
    popupControl_->OnEditing = [this](TObject* sender, bool& allow) { CanEditPopupControl(sender, allow); };
    popupControl_->Properties()->OnChange = [this](TObject*) { EnableOkButton(); };
  }
  // Read-only is refreshed on every prepare, so a value that became unmodifiable since the last
  // popup makes the control read-only.
  popupControl_->Properties()->SetReadOnly(!IsValueModifiable());
  popupControl_->Style()->GetLookAndFeel()->Assign(Style()->GetLookAndFeel());
  if (auto* popupMemo = dynamic_cast<TvxPopupMemo*>(popupControl_.get())) {
    TvxMemoProperties* memoProperties = popupMemo->Properties();
    memoProperties->SetCharCase(properties->MemoCharCase());
    memoProperties->SetOEMConvert(properties->MemoOEMConvert());
    memoProperties->SetMaxLength(properties->MemoMaxLength());
    memoProperties->SetScrollBars(properties->MemoScrollBars());
    memoProperties->SetWantReturns(properties->MemoWantReturns());
    memoProperties->SetWantTabs(properties->MemoWantTabs());
    memoProperties->SetWordWrap(properties->MemoWordWrap());
    // A memo popup never sizes itself.
    properties->SetPopupAutoSize(false);
    const Variant value = GetEditValue();
    // A Null value is shown as an empty memo text.
    popupMemo->SetEditValue(VarIsNull(value) ? Variant(String()) : value);
    ApplyEditorLookToMemo();
  } else if (auto* popupImage = dynamic_cast<TvxPopupImage*>(popupControl_.get())) {
    TvxImageProperties* imageProperties = popupImage->Properties();
    imageProperties->SetShowFocusRect(false);
    imageProperties->SetStretch(true);
    imageProperties->SetCustomFilter(properties->PictureFilter());
    imageProperties->SetGraphicTransparency(properties->PictureTransparency());
    // Both the image properties and the image ask the editor for the graphic class, so the
    // editor's fallback and handler apply to both.
    const auto askEditor = [this](TObject*, bool pasting, TvxGraphicClass& graphicClass) {
      graphicClass = GetGraphicClass(pasting);
    };
    imageProperties->OnGetGraphicClass = askEditor;
    popupImage->OnGetGraphicClass = askEditor;
    // A picture loaded from a file after the popup has closed under the
    // file dialog would be lost with the popup: it is taken as if by OK.
    imageProperties->OnPopupClosed = [this](TObject*, int reason) {
      // Nothing is done while the BLOB popup itself is still visible.
      if (PopupVisible()) return;
      // Only reason 4 saves, with popupResult_ set to 1 so that SavePopupData treats the close as
      // OK. Every reason is passed on to the closed event.
      if (reason == 4) {
        popupResult_ = 1;
        SavePopupData();
      }
      FirePopupClosedEvent(reason);
    };
    // Menu items are chosen by bit: with ShowPicturePopup off the set is 0 whatever
    // ShowExPopupItems says, and with ShowExPopupItems off the Load and Save bits are cleared; the
    // result is masked with 63 before it is set.
    TvxPopupMenuItems items = properties->ShowPicturePopup() ? 127 : 0;
    if (!properties->ShowExPopupItems()) items &= ~((1 << pmiLoad) | (1 << pmiSave));
    imageProperties->PopupMenuLayout()->SetMenuItems(items & 63);
    popupImage->SetEditValue(GetEditValue());
    // Auto-sizing of a picture popup follows PictureAutoSize, which CalculatePopupSize reads.
    properties->SetPopupAutoSize(properties->PictureAutoSize());
  }
  ApplyFollowedSettings();
  // The control starts unmodified and the result starts at 0, so SavePopupData saves nothing
  // unless the control is changed; the buttons are remade each time so that their captions follow
  // the read-only state.
  popupControl_->SetModifiedFlag(false);
  properties->SetPopupControl(popupControl_.get());
  properties->SetPopupSysPanelStyle(true);
  popupResult_ = 0;
  CreateButtons();
}

void TvxCustomBlobEdit::CanEditPopupControl(TObject*, bool& allow) { allow = IsValueModifiable(); }

void TvxCustomBlobEdit::EnableOkButton() {
  // Nothing happens when there is no OK button, which is the case for an unmodifiable value.
  if (!okButton_) return;
  okButton_->SetEnabled(true);
  okButton_->SetDefault(true);
}

TvxButton* TvxCustomBlobEdit::MakeButton(const String& caption, int modalResult, int width, int height) {
  // The button is made with no owner; the caller's unique_ptr owns it, and SetParent puts it on
  // the popup window.
  auto* button = new TvxButton(nullptr);
  // Drawn as the editor is, its skin included.
  button->SetUseSystemPaint(false);
  button->LookAndFeel()->ChangeMaster(Style()->GetLookAndFeel());
  button->SetCaption(caption);
  button->SetModalResult(modalResult);
  // A Cancel button is the one Escape triggers.
  button->SetCancel(modalResult == mrCancel);
  button->SetBounds(0, 0, width, height);
  button->SetParent(PopupWindow());
  // A click closes the popup with result 1 for OK and 2 for anything else, the values
  // SavePopupData reads.
  button->OnClick = [this, modalResult](TObject*) { ClosePopupWith(modalResult == mrOk ? 1 : 2); };
  return button;
}

// OK and Cancel, or Close alone for values that may not change, sized to
// their captions in the popup's font.
void TvxCustomBlobEdit::CreateButtons() {
  const bool readOnly = !IsValueModifiable();
  const String okCaption = vxFetchResString(vxSBlobButtonOK);
  const String cancelCaption = vxFetchResString(readOnly ? vxSBlobButtonClose : vxSBlobButtonCancel);
  // With PopupFontFollowsEditor on, the popup font takes the editor's font size before the
  // captions are measured.
  if (GetActiveProperties()->PopupFontFollowsEditor()) PopupWindow()->Font()->SetSize(GetStyledFont()->Size());
  // Captions are measured on the screen's device context in the popup font, and the old font is
  // selected back before the context is released.
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, PopupWindow()->Font()->Handle());
  const auto width = [dc](const String& text) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
    return int(size.cx);
  };
  SIZE wg{};
  GetTextExtentPoint32A(dc, "Wg", 2, &wg);
  // Both buttons share one width: the wider caption plus the width of 00 as padding.
  buttonWidth_ = std::max(width(okCaption + "00"), width(cancelCaption + "00"));
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // The button height is the Wg line height scaled by 20/13, so a 13-pixel line gives 20-pixel
  // buttons.
  const int height = MulDiv(wg.cy, 20, 13);
  cancelButton_.reset(MakeButton(cancelCaption, mrCancel, buttonWidth_, height));
  // An unmodifiable value gets no OK button, and its other button reads Close instead of Cancel.
  okButton_.reset(readOnly ? nullptr : MakeButton(okCaption, mrOk, buttonWidth_, height));
  // OK starts enabled only if the control is already modified.
  if (okButton_) okButton_->SetEnabled(popupControl_->Modified());
  // The panel is the button height plus a third of it: height 20 gives a 26-pixel panel.
  PopupWindow()->SetSysPanelHeight(height + height / 3);
  // The minimum width fits a vertical scroll bar, one or two buttons each with a gap of a third of
  // the height, and half a height more. For height 20, button width 60 and two buttons, that is
  // SM_CXVSCROLL + 2 * (6 + 60) + 10.
  GetActiveProperties()->SetPopupMinWidth(GetSystemMetrics(SM_CXVSCROLL) +
                                       (height / 3 + buttonWidth_) * (okButton_ ? 2 : 1) + height / 2);
}

void TvxCustomBlobEdit::HandlePropertiesChange(TObject* sender) {
  // Property changes are ignored while the editor is being destroyed.
  if (IsDestroying()) return;
  TvxCustomPopupEdit::HandlePropertiesChange(sender);
  // An open popup picks up the IME and graphic class settings at once.
  if (PopupVisible()) ApplyFollowedSettings();
}

void TvxCustomBlobEdit::ApplyEditorLookToMemo() {
  auto* memo = dynamic_cast<TvxPopupMemo*>(popupControl_.get());
  if (!memo) return;
  memo->Style()->SetFont(GetStyledFont());
  memo->Style()->SetColor(GetBackgroundColor());
}

void TvxCustomBlobEdit::FontPropertyChanged() {
  TvxCustomPopupEdit::FontPropertyChanged();
  // Only an open popup is updated; a closed one picks up the look the next time it is prepared.
  if (IsDestroying() || !PopupVisible()) return;
  ApplyEditorLookToMemo();
  // The OK and Cancel buttons that exist take the editor's styled font.
  for (TvxButton* button : {okButton_.get(), cancelButton_.get()})
    if (button) button->Font()->Assign(GetStyledFont());
}

void TvxCustomBlobEdit::ColorPropertyChanged() {
  TvxCustomPopupEdit::ColorPropertyChanged();
  if (IsDestroying() || !PopupVisible()) return;
  if (auto* memo = dynamic_cast<TvxPopupMemo*>(popupControl_.get())) memo->Style()->SetColor(GetBackgroundColor());
}

void TvxCustomBlobEdit::ApplyFollowedSettings() {
  TvxCustomBlobEditProperties* properties = GetActiveProperties();
  // The memo follows the IME settings, and the image follows the picture graphic class.
  if (auto* memo = dynamic_cast<TvxPopupMemo*>(popupControl_.get())) {
    memo->Properties()->SetImeMode(properties->ImeMode());
    memo->Properties()->SetImeName(properties->ImeName());
  } else if (auto* image = dynamic_cast<TvxPopupImage*>(popupControl_.get())) {
    image->Properties()->SetGraphicClass(properties->PictureGraphicClass());
  }
}

TWinControl* TvxCustomBlobEdit::GetPopupFocusControl() {
  // The popup control takes focus when it exists; otherwise the inherited control does.
  return popupControl_ ? popupControl_.get() : TvxCustomPopupEdit::GetPopupFocusControl();
}

TSize TvxCustomBlobEdit::CalculatePopupSize() {
  auto* image = dynamic_cast<TvxPopupImage*>(popupControl_.get());
  // An auto-sized image popup is the picture size plus 4 pixels each way, so a 200 by 100 picture
  // gives 204 by 104.
  if (image && GetActiveProperties()->PictureAutoSize())
    return TSize{image->Picture()->Width() + 4, image->Picture()->Height() + 4};
  return TvxCustomPopupEdit::CalculatePopupSize();
}

// The buttons take the place of the panel's close button, at the end of
// the panel away from the size grip, which lies at the corner the
// placement chose: beside the grip when it is at the right, at the right
// edge when it is at the left. A panel at the bottom keeps them at the
// bottom when the popup is sized, one at the top at the top.
void TvxCustomBlobEdit::PositionPopupWindow() {
  // The panel's own close button is turned off before the inherited placement, so the buttons take
  // its place.
  if (cancelButton_) static_cast<TvxCustomEditStyle*>(Style())->SetPopupHasCloseButton(false);
  TvxCustomPopupEdit::PositionPopupWindow();
  if (!cancelButton_) return;
  TvxCustomEditPopupWindow* popup = PopupWindow();
  const int a = cancelButton_->Height(), w = buttonWidth_;
  const int width = popup->Width(), panel = popup->GetSysPanelHeight();
  const TvxPopupGripCorner corner = popup->GripCorner();
  const TRect grip = popup->GripRect();
  int margin;
  if (!vxGripCornerIsLeft(corner)) {
    // With the grip at the right, Cancel ends a sixth of the button height plus the grip's width
    // from the right edge. For width 300, grip.Left 285, w 60 and a 20, the margin is 60 + 3 + 15
    // = 78, so Cancel starts at x 222.
    margin = w + a / 6 + (width - grip.Left);
  } else {
    // With the grip at the left, the gap to the right edge is two sixths of the height, but the
    // margin beyond the button width is at least grip.Left.
    margin = w + 2 * (a / 6);
    if (margin - w < grip.Left) margin = grip.Left + w;
  }
  const bool bottom = !vxGripCornerIsTop(corner);
  // The buttons are centred vertically in the panel beside the grip, then moved 2 pixels toward
  // that edge of the popup.
  const int top = bottom ? grip.Bottom - a - (panel - a) / 2 + 2 : grip.Top + (panel - a) / 2 - 2;
  // The anchors keep the buttons at the right, and on the grip's side, when the popup is resized.
  const TAnchors anchors = bottom ? TAnchors(akRight | akBottom) : TAnchors(akTop | akRight);
  cancelButton_->SetBounds(width - margin, top, w, a);
  cancelButton_->SetAnchors(anchors);
  if (okButton_) {
    // OK sits to the left of Cancel, with a gap of a third of the button height.
    okButton_->SetBounds(width - margin - a / 3 - w, top, w, a);
    okButton_->SetAnchors(anchors);
  }
  // The buttons are brought in front of the panel, with OK last.
  cancelButton_->BringToFront();
  if (okButton_) okButton_->BringToFront();
}

bool TvxCustomBlobEdit::HandlePopupKey(uint16_t key, TShiftState shift, bool enterCloses) {
  const int result = vxBlobPopupCloseKey(key, (shift & ssCtrl) != 0, (shift & ssAlt) != 0, enterCloses,
                                         GetActiveProperties()->AlwaysSaveData());
  // A result of 0 leaves the key to the control. Any other result closes the popup with it, and 1
  // means OK.
  if (result == 0) return false;
  ClosePopupWith(result);
  return true;
}

void TvxCustomBlobEdit::ClosePopupWith(int result) {
  // The result is kept for SavePopupData, which runs when the window closes.
  popupResult_ = result;
  PopupWindow()->SetModalResult(result == 1 ? mrOk : mrCancel);
  CloseHostedPopup(result == 1 ? pcrAccept : pcrCancel);
}

void TvxCustomBlobEdit::PopupWindowClosed(TObject* sender) {
  // Change events stay locked while the data is saved and the inherited close runs. They are
  // unlocked on both paths, but the refresh from the cursor runs only on success.
  LockChangeEvents(true);
  try {
    SavePopupData();
    TvxCustomPopupEdit::PopupWindowClosed(sender);
  } catch (...) {
    LockChangeEvents(false);
    throw;
  }
  LockChangeEvents(false);
  RefreshFromCursor(false);
}

// A modified memo or picture becomes the value when the popup closed with
// OK, or by anything but Cancel while AlwaysSaveData is on.
void TvxCustomBlobEdit::SavePopupData() {
  // Nothing is saved without a control, or when the control is unmodified.
  if (!popupControl_ || !popupControl_->Modified()) return;
  // Result 1 (OK) always saves and result 2 (Cancel) never does. Any other result, 0 included,
  // saves only with AlwaysSaveData on.
  const bool save = popupResult_ == 1 || (popupResult_ != 2 && GetActiveProperties()->AlwaysSaveData());
  // Edit permission is asked last, so a refusal leaves the control still modified.
  if (!save || !AskEditPermission()) return;
  auto* image = dynamic_cast<TvxPopupImage*>(popupControl_.get());
  if (auto* memo = dynamic_cast<TvxPopupMemo*>(popupControl_.get())) {
    TvxCustomEdit::AssignEditValue(Variant(memo->Lines()->Text()));
  } else {
    // The picture's class is remembered before the value is assigned.
    lastPictureClass_ = image ? vxGraphicClassOf(image->Picture()->Graphic()) : nullptr;
    TvxCustomEdit::AssignEditValue(popupControl_->GetEditValue());
  }
  popupControl_->SetModifiedFlag(false);
  SetModifiedAfterEnter(true);
  // The handlers may look at the picture but not set the value; then the
  // editor asks leave to edit as for a change of its own (a data set goes
  // into edit mode), its modified state kept.
  if (image)
    vxFireAssignPicture(*this, image->Picture(), Properties()->OnAssignPicture,
                        RepositoryItem() ? &GetActiveProperties()->OnAssignPicture : nullptr);
  // With ImmediatePost on, a value that can be posted and that validates is posted at once.
  if (GetActiveProperties()->ImmediatePost() && CanPostEditValue() && ValidateEditValue(true)) PostEditValue(false);
}

TvxCustomEditClass TvxCustomBlobEdit::ClassInfo() {
  // The class info is built once; this abstract class registers no constructor and uses the
  // drop-down inner edit.
  static const TvxEditClassInfo info(
      "TvxCustomBlobEdit", TvxCustomPopupEdit::ClassInfo(), {}, {}, TvxCustomBlobEditProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomDropDownInnerEdit(owner); });
  return &info;
}

TvxCustomEditClass TvxBlobEdit::ClassInfo() {
  using B = TvxBlobEdit;
  // Properties is published, and this class info supplies both the editor's constructor and the
  // inner edit factory.
  static const TvxEditClassInfo info(
      "TvxBlobEdit", TvxCustomBlobEdit::ClassInfo(), {ObjectProp<B>("Properties", &B::Properties)},
      [](TComponent* owner) { return new TvxBlobEdit(owner); }, TvxBlobEditProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomDropDownInnerEdit(owner); });
  return &info;
}

TvxCustomEditClass TvxDBBlobEdit::ClassInfo() {
  using B = TvxDBBlobEdit;
  // DataBinding is published alongside Properties, and a factory supplies the data binding for
  // each editor.
  static const TvxEditClassInfo info(
      "TvxDBBlobEdit", TvxCustomBlobEdit::ClassInfo(),
      {ObjectProp<B>("DataBinding", &B::DataBinding), ObjectProp<B>("Properties", &B::Properties)},
      [](TComponent* owner) { return new TvxDBBlobEdit(owner); }, TvxBlobEditProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomDropDownInnerEdit(owner); },
      [](TvxCustomEdit* edit) { return std::make_unique<TvxDBEditDataBinding>(edit); });
  return &info;
}

void vxBlobEditInitialize() {
  // The icons are loaded before the classes are registered.
  LoadBlobIcons();
  RegisterPersistentClasses({TvxBlobEditProperties::ClassInfo(), TvxBlobEdit::ClassInfo(),
                             TvxDBEditDataBinding::ClassInfo(), TvxDBBlobEdit::ClassInfo()});
  // The properties are registered for the edit repository under a name taken from the resource
  // strings.
  vxRegisteredEditPropertiesList().Register(TvxBlobEditProperties::ClassInfo(),
                                            vxFetchResString(svxSEditRepositoryBlobItem));
}

void vxBlobEditFinalize() {
  vxRegisteredEditPropertiesList().Unregister(TvxBlobEditProperties::ClassInfo());
  // The icons are dropped after unregistering; a later paint then finds an index out of range and
  // draws no icon.
  BlobIcons().clear();
}
