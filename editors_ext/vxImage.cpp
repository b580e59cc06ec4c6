/*
 * Implements the image editor and its properties. A picture travels as bytes: StoreEditValue and
 * ApplyValueToViewInfo decode values with vxLoadPictureFromValue, using the graphic class from
 * GetGraphicClass or GetGraphicClassFor, and GetEditValue writes the graphic back with
 * vxSavePictureToString. Every change to the editor's picture reaches PictureChanged through the
 * picture's OnChange, which applies transparency, resets scrolling, reports the change and may
 * post it. Clipboard commands, file dialogs and a lazily built popup menu change the picture
 * inside UserAction. vxImageInitialize loads the menu images and registers the classes before any
 * menu is built.
 */
#include "editors_ext/vxImage.h"

#include "editors/vxEditConsts.h"
#include "editors_ext/vxBlobEditRules.h"
#include "foundation/vdGDIPlusClasses.h"
#include "foundation/vxGeometry.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/PictureDialogs.h"

// --- Graphic classes and values ----------------------------------------------------------

namespace {

// Each entry pairs a class name, matched by vxFindGraphicClass, with a factory; the class list
// stores pointers to these objects.
const TvxGraphicClassInfo kBitmapClass{"TBitmap", [] { return std::make_unique<TBitmap>(); }};
const TvxGraphicClassInfo kIconClass{"TIcon", [] { return std::make_unique<TIcon>(); }};
const TvxGraphicClassInfo kMetafileClass{"TMetafile", [] { return std::make_unique<TMetafile>(); }};
const TvxGraphicClassInfo kPNGClass{"TvdPNGImage", [] { return std::make_unique<TvdPNGImage>(); }};
const TvxGraphicClassInfo kJPEGClass{"TJPEGImage", [] { return std::make_unique<TJPEGImage>(); }};

// A function-local static, so it is built on first use; vxImageFinalize clears it, and the next
// vxGetRegisteredGraphicClasses call fills it again.
std::vector<TvxGraphicClass>& GraphicClasses() {
  static std::vector<TvxGraphicClass> list;
  return list;
}

}  // namespace

const std::vector<TvxGraphicClass>& vxGetRegisteredGraphicClasses() {
  std::vector<TvxGraphicClass>& list = GraphicClasses();
  // Filled lazily once: bitmap, icon and metafile, then PNG only when FindClass knows its class,
  // then JPEG. TBitmap stays first, which is what GetDefaultGraphicClass returns.
  if (list.empty()) {
    list = {&kBitmapClass, &kIconClass, &kMetafileClass};
    if (FindClass(kPNGClass.Name)) list.push_back(&kPNGClass);
    list.push_back(&kJPEGClass);
  }
  return list;
}

// Case-insensitive name lookup over the registered list; nullptr when nothing matches, including
// PNG when its class is not registered.
TvxGraphicClass vxFindGraphicClass(const String& name) {
  for (TvxGraphicClass c : vxGetRegisteredGraphicClasses())
    if (SameText(c->Name, name)) return c;
  return nullptr;
}

// Maps a graphic object to its registered entry by runtime class name; nullptr for a null graphic
// or an unregistered class.
TvxGraphicClass vxGraphicClassOf(const TGraphic* graphic) {
  return graphic ? vxFindGraphicClass(graphic->ClassName()) : nullptr;
}

// A picture with no graphic counts as empty, just like one whose graphic is empty.
bool vxPictureIsEmpty(const TPicture& picture) { return !picture.Graphic() || picture.Graphic()->Empty(); }

// Returns an error message, empty on success; every failure path leaves the picture without a
// graphic rather than keeping the previous one.
String vxLoadPictureFromValue(TPicture& picture, TvxGraphicClass graphicClass, const Variant& value) {
  // A value that is neither text nor bytes (Null, for instance) clears the picture without an
  // error.
  if (!vxBlobValueIsTextOrBytes(value)) {
    picture.SetGraphic(nullptr);
    return String();
  }
  const String bytes = vxBlobValueBytes(value);
  // Bytes before the offset from vxImageValueDataOffset are skipped; when the offset equals the
  // size there is no picture data, and the picture is cleared.
  const size_t offset = vxImageValueDataOffset(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (bytes.size() == offset) {
    picture.SetGraphic(nullptr);
    return String();
  }
  TMemoryStream stream;
  stream.Write(bytes.data() + offset, int64_t(bytes.size() - offset));
  stream.SetPosition(0);
  try {
    // With no graphic class the bytes are decoded as a TBitmap.
    std::unique_ptr<TGraphic> graphic = graphicClass ? graphicClass->Create() : std::make_unique<TBitmap>();
    graphic->LoadFromStream(stream);
    picture.SetGraphic(graphic.get());
    return String();
  } catch (const std::exception& e) {
    // Whatever stops the decoder (a library error, memory for a picture
    // whose header claims too much) leaves the picture empty.
    picture.SetGraphic(nullptr);
    return e.what();
  } catch (...) {
    picture.SetGraphic(nullptr);
    return "The picture could not be read";
  }
}

// Serialises the graphic with its own SaveToStream into a byte string; an empty picture gives an
// empty string.
String vxSavePictureToString(const TPicture& picture) {
  if (vxPictureIsEmpty(picture)) return String();
  TMemoryStream stream;
  picture.Graphic()->SaveToStream(stream);
  const std::vector<uint8_t>& bytes = stream.Bytes();
  return String(bytes.begin(), bytes.end());
}

// Runs the editor's own OnAssignPicture, then the active one, with edit value setting locked while
// they run; the lock is released on both normal and exceptional exit.
void vxFireAssignPicture(TvxCustomEdit& edit, TPicture* picture, const TvxAssignPictureEvent& own,
                         const TvxAssignPictureEvent* active) {
  edit.LockEditValueSetting(true);
  try {
    if (own) own(&edit, picture);
    if (active && *active) (*active)(&edit, picture);
  } catch (...) {
    edit.LockEditValueSetting(false);
    throw;
  }
  edit.LockEditValueSetting(false);
  // The modified state is pushed, cleared for AskEditPermission and popped again, so the caller's
  // modified state comes back afterwards, also when the permission check throws.
  edit.PushModifiedState();
  try {
    edit.SetModifiedFlag(false);
    edit.AskEditPermission();
  } catch (...) {
    edit.PopModifiedState();
    throw;
  }
  edit.PopModifiedState();
}

// GraphicClassName is written only for a set class other than the default; a nullptr class is
// recorded by IsGraphicClassNameEmpty instead.
bool vxGraphicClassNameStored(TvxGraphicClass graphicClass) {
  return graphicClass && graphicClass != TvxCustomImageProperties::GetDefaultGraphicClass();
}

// Defines a Boolean property that is written, as true, only when the class is nullptr; reading
// true calls setNoClass, so a stream can tell no class from the default class.
void vxDefineGraphicClassNameEmpty(TFiler& filer, const String& emptyName, TvxGraphicClass graphicClass,
                                   const std::function<void()>& setNoClass) {
  filer.DefineProperty(
      emptyName,
      [&setNoClass](TReader& reader) {
        if (reader.ReadBoolean()) setNoClass();
      },
      [](TWriter& writer) { writer.WriteBoolean(true); }, !graphicClass);
}

// --- Menu images -------------------------------------------------------------------------

namespace {

// Menus draw an item's bitmap as it is: the picture's transparent colour
// becomes the menu's colour. The menu selects the bitmap into a device
// context of its own, which fails while the picture's canvas holds it.
void MakeMenuPicture(TBitmap& image, TColor transparent) {
  // In 24-bit form each pixel is three bytes in blue, green, red order, which the loop walks;
  // GdiFlush finishes pending drawing before the pixels are read.
  image.SetPixelFormat(pf24bit);
  GdiFlush();
  const COLORREF menu = GetSysColor(COLOR_MENU);
  for (int y = 0; y < image.Height(); ++y) {
    auto* row = static_cast<uint8_t*>(image.ScanLine(y));
    // Only exact matches of the transparent colour take the menu colour; every other pixel keeps
    // its own.
    for (int x = 0; x < image.Width(); ++x, row += 3)
      if (row[0] == GetBValue(transparent) && row[1] == GetGValue(transparent) && row[2] == GetRValue(transparent))
        row[0] = GetBValue(menu), row[1] = GetGValue(menu), row[2] = GetRValue(menu);
  }
  image.Dormant();
}

// The menu's pictures for cut, copy, paste, delete, load and save, by item:
// an image list made at module start from the program's resources, each
// picture masked with its own transparent colour, its images the size of
// the first.
std::unique_ptr<TImageList>& MenuImageList() {
  // Stays null until LoadMenuImages runs; GetPopupMenu checks it before giving items an image
  // index.
  static std::unique_ptr<TImageList> images;
  return images;
}

void LoadMenuImages() {
  static const char* const names[] = {"VXMENUIMAGE_CUT",    "VXMENUIMAGE_COPY", "VXMENUIMAGE_PASTE",
                                      "VXMENUIMAGE_DELETE", "VXMENUIMAGE_LOAD", "VXMENUIMAGE_SAVE"};
  auto images = std::make_unique<TImageList>();
  for (const char* name : names) {
    TBitmap picture;
    picture.LoadFromResourceName(GetModuleHandleA(nullptr), name);
    // Images are added in the order of names, so image index i belongs to the menu item whose
    // value is i, which GetPopupMenu relies on.
    if (name == names[0]) images->SetSize(picture.Width(), picture.Height());
    images->AddMasked(&picture, picture.TransparentColor());
  }
  MenuImageList() = std::move(images);
}

}  // namespace

// --- Properties --------------------------------------------------------------------------

void TvxPopupMenuLayout::Assign(const TPersistent* source) {
  // Only another layout is copied field by field; any other source goes to the base Assign.
  auto* other = dynamic_cast<const TvxPopupMenuLayout*>(source);
  if (!other) return TPersistent::Assign(source);
  menuItems_ = other->menuItems_;
  customCaption_ = other->customCaption_;
  // A source whose glyph was never created passes nullptr, which drops this layout's glyph.
  SetCustomMenuItemGlyph(other->glyph_.get());
}

// Creates the glyph on first access, even through this const getter, so the streamed
// CustomMenuItemGlyph property always has an object.
TBitmap* TvxPopupMenuLayout::CustomMenuItemGlyph() const {
  if (!glyph_) glyph_ = std::make_unique<TBitmap>();
  return glyph_.get();
}

void TvxPopupMenuLayout::SetCustomMenuItemGlyph(const TBitmap* value) {
  if (!value) return glyph_.reset();
  CustomMenuItemGlyph()->Assign(value);
}

TClass TvxPopupMenuLayout::ClassInfo() {
  using L = TvxPopupMenuLayout;
  // Registers the three streamed properties; MenuItems is streamed as a set over the seven named
  // items.
  static const TClassInfo info(
      "TvxPopupMenuLayout", nullptr,
      {
          SetOfProp<L>("MenuItems", &L::MenuItems, &L::SetMenuItems, 63,
                       {"pmiCut", "pmiCopy", "pmiPaste", "pmiDelete", "pmiLoad", "pmiSave", "pmiCustom"}),
          StringProp<L>("CustomMenuItemCaption", &L::CustomMenuItemCaption, &L::SetCustomMenuItemCaption),
          ObjectProp<L>("CustomMenuItemGlyph", &L::CustomMenuItemGlyph),
      },
      nullptr);
  return &info;
}

TvxCustomEditClass TvxCustomImageProperties::GetEditControlClass() { return TvxImage::ClassInfo(); }

TvxCustomImageProperties::TvxCustomImageProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomEditProperties(owner, cls) {}

// The first registered class, TBitmap once the list is built; nullptr only for an empty list.
TvxGraphicClass TvxCustomImageProperties::GetDefaultGraphicClass() {
  const auto& classes = vxGetRegisteredGraphicClasses();
  return classes.empty() ? nullptr : classes.front();
}

// An empty name means no class; an unknown name is ignored and the current class is kept.
void TvxCustomImageProperties::SetGraphicClassName(const String& value) {
  if (value.empty()) return SetGraphicClass(nullptr);
  if (TvxGraphicClass found = vxFindGraphicClass(value)) SetGraphicClass(found);
}

// The value itself is not checked: for an image editor validation only fires the assign-picture
// events, and any other editor passes through untouched.
void TvxCustomImageProperties::ValidateDisplayValueFor(Variant&, String&, bool&, TvxCustomEdit* edit) {
  auto* image = dynamic_cast<TvxCustomImage*>(edit);
  if (!image) return;
  // The second handler is passed only when the editor has a repository item; otherwise only the
  // editor's own properties' handler runs.
  vxFireAssignPicture(*image, image->Picture(), image->Properties()->OnAssignPicture,
                      image->RepositoryItem() ? &image->GetActiveProperties()->OnAssignPicture : nullptr);
}

// Without a class, pasting falls back to TBitmap while loading stays nullptr (decoded as a
// bitmap); OnGetGraphicClass may then replace either result.
TvxGraphicClass TvxCustomImageProperties::GetGraphicClassFor(bool pasting) {
  TvxGraphicClass result = graphicClass_;
  if (!result && pasting) result = vxFindGraphicClass("TBitmap");
  if (OnGetGraphicClass) OnGetGraphicClass(this, pasting, result);
  return result;
}

void TvxCustomImageProperties::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxCustomImageProperties*>(source);
  if (!other) return TvxCustomEditProperties::Assign(source);
  // The copy runs in one properties-update bracket, closed on normal and exceptional exit; the
  // events are copied directly rather than through setters.
  BeginPropertiesUpdate();
  try {
    TvxCustomEditProperties::Assign(source);
    SetCaption(other->caption_);
    SetCenter(other->center_);
    SetCustomFilter(other->customFilter_);
    SetGraphicClass(other->graphicClass_);
    SetGraphicTransparency(other->graphicTransparency_);
    layout_->Assign(other->layout_.get());
    SetShowFocusRect(other->showFocusRect_);
    SetProportional(other->proportional_);
    SetStretch(other->stretch_);
    OnAssignPicture = other->OnAssignPicture;
    OnCustomClick = other->OnCustomClick;
    OnGetGraphicClass = other->OnGetGraphicClass;
  } catch (...) {
    EndPropertiesUpdate(true);
    throw;
  }
  EndPropertiesUpdate(true);
}

// Null shows nothing; any other value shows the fixed Caption, not anything taken from the
// picture.
String TvxCustomImageProperties::GetDisplayTextFor(const Variant& value, bool, bool) {
  return VarIsNull(value) ? String() : caption_;
}

TvxCustomEditViewDataClass TvxCustomImageProperties::GetViewDataClass() {
  // The factories hand out the image-specific view data and view info that the view code below
  // casts to.
  return [](TvxCustomEditProperties* properties, TvxCustomEditStyle* style,
            bool inplace) -> std::unique_ptr<TvxCustomEditViewData> {
    return std::make_unique<TvxImageViewData>(properties, style, inplace);
  };
}

TvxCustomEditViewInfoClass TvxCustomImageProperties::GetEditViewInfoClass() {
  return []() -> std::unique_ptr<TvxCustomEditViewInfo> { return std::make_unique<TvxImageViewInfo>(); };
}

TvxCustomEditPropertiesClass TvxCustomImageProperties::ClassInfo() {
  using P = TvxCustomImageProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomImageProperties", TvxCustomEditProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxCustomEditPropertiesValues>(owner); });
  return &info;
}

TvxCustomEditPropertiesClass TvxImageProperties::ClassInfo() {
  using P = TvxImageProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxImageProperties", TvxCustomImageProperties::ClassInfo(),
      {
          StringProp<P>("Caption", &P::Caption, &P::SetCaption),
          BooleanProp<P>("Center", &P::Center, &P::SetCenter, true),
          StringProp<P>("CustomFilter", &P::CustomFilter, &P::SetCustomFilter),
          StoredWhen<P>(StringProp<P>("GraphicClassName", &P::GraphicClassName, &P::SetGraphicClassName),
                        [](const P& p) { return vxGraphicClassNameStored(p.GraphicClass()); }),
          EnumProp<P>("GraphicTransparency", &P::GraphicTransparency, &P::SetGraphicTransparency, gtDefault,
                      {"gtDefault", "gtOpaque", "gtTransparent"}),
          ObjectProp<P>("PopupMenuLayout", &P::PopupMenuLayout),
          BooleanProp<P>("Proportional", &P::Proportional, &P::SetProportional, true),
          BooleanProp<P>("ShowFocusRect", &P::ShowFocusRect, &P::SetShowFocusRect, true),
          BooleanProp<P>("Stretch", &P::Stretch, &P::SetStretch, false),
      },
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxCustomEditPropertiesValues>(owner); },
      [](TPersistent& instance, TFiler& filer) {
        auto& p = static_cast<P&>(instance);
        // Adds IsGraphicClassNameEmpty beside GraphicClassName each time the properties are
        // streamed.
        vxDefineGraphicClassNameEmpty(filer, "IsGraphicClassNameEmpty", p.GraphicClass(),
                                      [&p] { p.SetGraphicClass(nullptr); });
      });
  return &info;
}

// --- View --------------------------------------------------------------------------------

void TvxImageViewData::FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode,
                                    TShiftState shift, TvxCustomEditViewInfo& viewInfo, bool keepPressed) {
  // The base fills the common view info first; the image fields are set only when both casts
  // succeed and the bounds are not empty.
  TvxCustomEditViewData::FillViewInfo(canvas, bounds, p, buttonCode, shift, viewInfo, keepPressed);
  auto* info = dynamic_cast<TvxImageViewInfo*>(&viewInfo);
  auto* properties = dynamic_cast<TvxCustomImageProperties*>(Properties());
  if (!info || !properties || bounds.IsEmpty()) return;
  info->Caption = properties->Caption();
  info->Center = properties->Center();
  info->Stretch = properties->Stretch();
  info->Proportional = properties->Proportional();
  // The focus rectangle needs a focused editor that is not in-place; a value painted without an
  // editor never gets one.
  info->ShowFocusRect = properties->ShowFocusRect() && Edit && Edit->Focused() && !IsInplace();
  // The view points at the editor's own picture; ApplyValueToViewInfo is used instead when there
  // is no editor.
  if (auto* image = dynamic_cast<TvxCustomImage*>(Edit)) info->Picture = image->Picture();
  // Centred or stretched pictures never scroll, so their offsets are zero.
  if (info->Center || info->Stretch) info->Offsets = TPoint(0, 0);
}

void TvxImageViewData::ApplyValueToViewInfo(TvxCanvas*, const Variant& value, TvxCustomEditViewInfo& viewInfo) {
  auto* info = dynamic_cast<TvxImageViewInfo*>(&viewInfo);
  auto* properties = dynamic_cast<TvxCustomImageProperties*>(Properties());
  // Only for hosts painting a value without an editor: the value is decoded into the view info's
  // own picture, created once and reused.
  if (!info || !properties || Edit) return;
  if (!info->OwnPicture) info->OwnPicture = std::make_unique<TPicture>();
  // The error message is dropped here; a value that fails to load simply paints as an empty
  // picture.
  vxLoadPictureFromValue(*info->OwnPicture, properties->GetGraphicClassFor(false), value);
  info->Picture = info->OwnPicture.get();
}

void TvxImageViewInfo::PaintContents(TvxCanvas* canvas) {
  const TRect r = ClientRect;
  // Without a picture: the base background, then Caption centred on one line in the text colour
  // and font, between SaveDC and RestoreDC so the DC's mode, colour and font are restored.
  if (!Picture || vxPictureIsEmpty(*Picture)) {
    TvxCustomEditViewInfo::PaintContents(canvas);
    if (!Caption.empty()) {
      HDC dc = canvas->DeviceContext();
      const int saved = SaveDC(dc);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, COLORREF(ColorToRGB(TextColor)));
      if (Font) SelectObject(dc, Font->Handle());
      RECT text = r;
      DrawTextA(dc, Caption.c_str(), int(Caption.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      RestoreDC(dc, saved);
    }
    if (ShowFocusRect) canvas->DrawFocusFrame(r);
    return;
  }
  const TSize size{Picture->Width(), Picture->Height()};
  // vxImageDestination places the picture from the stretch, proportional, centre and offset
  // settings.
  const TRect destination = vxImageDestination(r, size, Stretch, Proportional, Center, Offsets);
  vxDrawEditBackgroundAndButtons(canvas, this, false, 0);
  HDC dc = canvas->DeviceContext();
  const int saved = SaveDC(dc);
  TRect clip = r;
  if (ShowFocusRect) {
    canvas->DrawFocusFrame(r);
    // With a focus frame, the background and the picture are clipped one pixel inside it, so
    // neither paints over the frame.
    clip = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  }
  IntersectClipRect(dc, clip.Left, clip.Top, clip.Right, clip.Bottom);
  // The rest of the client area, outside the picture, takes the background.
  HBRUSH brush = CreateSolidBrush(COLORREF(ColorToRGB(BackgroundColor)));
  const RECT whole = clip;
  // Excluding the destination first makes the fill cover only the part of the client area outside
  // the picture.
  ExcludeClipRect(dc, destination.Left, destination.Top, destination.Right, destination.Bottom);
  FillRect(dc, &whole, brush);
  DeleteObject(brush);
  // The DC is restored and saved again so the picture draws under the client clip without the
  // excluded rectangle.
  RestoreDC(dc, saved);
  const int again = SaveDC(dc);
  IntersectClipRect(dc, clip.Left, clip.Top, clip.Right, clip.Bottom);
  // StretchDraw scales the graphic into the destination; when offsets move it, the clip cuts off
  // whatever falls outside the client area.
  canvas->Canvas()->StretchDraw(destination, Picture->Graphic());
  RestoreDC(dc, again);
}

// --- The editor --------------------------------------------------------------------------

TvxCustomImage::TvxCustomImage(TComponent* owner, TvxCustomEditClass cls, bool inplace)
    : TvxCustomEdit(owner, cls, inplace), picture_(std::make_unique<TPicture>()) {
  // New image editors are 140 by 100 pixels with auto size off; the picture's OnChange is wired to
  // PictureChanged.
  SetAutoSize(false);
  SetBounds(Left(), Top(), 140, 100);
  RebuildScrollBars();
  picture_->OnChange = [this](TObject*) { PictureChanged(); };
}

// Unhooks the change handler so destroying picture_ does not call back into the editor being
// destroyed.
TvxCustomImage::~TvxCustomImage() { picture_->OnChange = nullptr; }

// The edit value is the serialised graphic as a byte string, or Null for an empty picture, the
// form StoreEditValue loads.
Variant TvxCustomImage::GetEditValue() {
  if (vxPictureIsEmpty(*picture_)) return Null();
  return Variant(vxSavePictureToString(*picture_));
}

void TvxCustomImage::StoreEditValue(const Variant& v) {
  // storingValue_ tells PictureChanged the change comes from a stored value, so no change is
  // reported; it is reset even when loading throws.
  storingValue_ = true;
  try {
    // The decode error is kept in pictureError_; on failure the picture is left empty.
    pictureError_ = vxLoadPictureFromValue(*picture_, GetGraphicClass(false), v);
  } catch (...) {
    storingValue_ = false;
    throw;
  }
  storingValue_ = false;
  // A freshly stored value is the unmodified state.
  SetModifiedFlag(false);
  Invalidate();
}

TvxGraphicClass TvxCustomImage::GetGraphicClass(bool pasting) {
  // Embedded editors ask their properties; others apply the same fallback and then the editor's
  // own OnGetGraphicClass.
  if (IsEmbeddedEditor()) return GetActiveProperties()->GetGraphicClassFor(pasting);
  TvxGraphicClass result = GetActiveProperties()->GraphicClass();
  if (!result && pasting) result = vxFindGraphicClass("TBitmap");
  if (OnGetGraphicClass) OnGetGraphicClass(this, pasting, result);
  return result;
}

void TvxCustomImage::PictureChanged() {
  TGraphic* graphic = picture_->Graphic();
  // Before properties exist, transparency counts as gtDefault, which leaves the graphic as it is.
  const TvxImageTransparency transparency = Properties() ? GetActiveProperties()->GraphicTransparency() : gtDefault;
  if (graphic && transparency != gtDefault && !graphic->Empty()) {
    // The graphic's OnChange is detached around SetTransparent, so changing transparency raises no
    // change notification through it.
    TNotifyEvent saved = std::move(graphic->OnChange);
    graphic->SetTransparent(transparency == gtTransparent);
    graphic->OnChange = std::move(saved);
  }
  // A changed picture scrolls back to the top-left, except while the form is loading.
  if (!IsLoading()) {
    offsets_ = TPoint(0, 0);
    UpdateOffsets();
  }
  // Changes made while a value is stored are not reported; changes inside UserAction also mark the
  // editor modified after entering.
  if (!storingValue_) {
    if (userAction_) SetModifiedAfterEnter(true);
    NotifyChange();
  }
  // With ImmediatePost, a change that can be posted and validates is posted at once.
  if (Properties() && GetActiveProperties()->ImmediatePost() && CanPostEditValue() && ValidateEditValue(true))
    PostEditValue(false);
  UpdateScrollBars();
  Invalidate();
}

void TvxCustomImage::HandlePropertiesChange(TObject* sender) {
  if (IsDestroying()) return;
  // A properties change runs PictureChanged again so transparency and scroll state follow the new
  // settings.
  if (picture_) PictureChanged();
  TvxCustomEdit::HandlePropertiesChange(sender);
}

bool TvxCustomImage::IsAutoSizeActive() {
  // Auto size applies only when there is a picture to size to.
  return TvxCustomEdit::IsAutoSizeActive() && !vxPictureIsEmpty(*picture_);
}

void TvxCustomImage::FillViewDataParams(TvxCustomEditViewData& data) {
  TvxCustomEdit::FillViewDataParams(data);
  if (auto* info = dynamic_cast<TvxImageViewInfo*>(GetViewInfo())) info->Offsets = offsets_;
}

// The scroll bars follow the client area the view has just laid out.
void TvxCustomImage::CalculateViewInfo(TPoint p, bool hotTrackAllowed) {
  TvxCustomEdit::CalculateViewInfo(p, hotTrackAllowed);
  // updatingFromView_ stops UpdateScrollBars from re-entering through another recalculation;
  // nothing is done before the window handle exists.
  if (updatingFromView_ || !HandleAllocated()) return;
  updatingFromView_ = true;
  try {
    UpdateScrollBars();
  } catch (...) {
    updatingFromView_ = false;
    throw;
  }
  updatingFromView_ = false;
}

void TvxCustomImage::CalculateScrollBarParams() {
  // No scroll bars in-place, with auto size, with an empty client or picture, when centring, or
  // when vxImageIsScaled reports that the stretch settings scale the picture.
  if (IsInplaceMode() || IsAutoSizeActive()) return;
  const TRect client = GetContentArea();
  TvxCustomImageProperties* properties = GetActiveProperties();
  const TSize size{picture_->Width(), picture_->Height()};
  if (client.IsEmpty() || vxPictureIsEmpty(*picture_) || properties->Center() ||
      vxImageIsScaled(properties->Stretch(), properties->Proportional(), size, {client.Width(), client.Height()}))
    return;
  // The ranges cover the picture's pixels, with a line step of 8, a page of the client size and
  // the current offsets as positions.
  SetScrollBarParams(sbHorizontal, 0, size.cx - 1, 8, client.Width(), offsets_.X, true, true);
  SetScrollBarParams(sbVertical, 0, size.cy - 1, 8, client.Height(), offsets_.Y, true, true);
}

void TvxCustomImage::ScrollContentBy(TScrollBarKind kind, TScrollCode scrollCode, int& scrollPos) {
  // Line steps move 8 pixels, matching the scroll bar parameters; other codes arrive with
  // scrollPos already set.
  if (scrollCode == scLineUp) scrollPos -= 8;
  if (scrollCode == scLineDown) scrollPos += 8;
  const TRect client = GetContentArea();
  const int limit = kind == sbHorizontal ? picture_->Width() - client.Width() : picture_->Height() - client.Height();
  // Example: a 500-pixel-wide picture in a 200-pixel client limits the position to 0..300; a
  // picture narrower than the client gives a negative limit, raised to 0, so it stays at 0.
  scrollPos = std::clamp(scrollPos, 0, std::max(limit, 0));
  (kind == sbHorizontal ? offsets_.X : offsets_.Y) = scrollPos;
  UpdateOffsets();
}

void TvxCustomImage::UpdateOffsets() {
  // An offset along a hidden scroll bar is dropped, so a picture that no longer needs scrolling
  // returns to the edge.
  if (!IsHScrollBarShown()) offsets_.X = 0;
  if (!IsVScrollBarShown()) offsets_.Y = 0;
  if (auto* info = dynamic_cast<TvxImageViewInfo*>(GetViewInfo())) info->Offsets = offsets_;
  Invalidate();
}

void TvxCustomImage::UserAction(const std::function<void()>& command) {
  // userAction_ is set for the command's duration and then restored to its earlier value, so
  // nested calls and exceptions leave it as it was.
  const bool saved = userAction_;
  userAction_ = true;
  try {
    command();
  } catch (...) {
    userAction_ = saved;
    throw;
  }
  userAction_ = saved;
}

namespace {

// The format other programs put a PNG file on the clipboard in.
UINT PngClipboardFormat() {
  // Registered once, then the cached format is reused.
  static const UINT format = TClipboard::RegisterFormat("PNG");
  return format;
}

// A PNG on the clipboard counts only when the PNG graphic class is registered.
bool PngOnClipboard() { return FindClass("TvdPNGImage") && IsClipboardFormatAvailable(PngClipboardFormat()); }

}  // namespace

bool TvxCustomImage::CanPasteFromClipboard() {
  // Decided from the properties' class alone, without OnGetGraphicClass: icons never paste,
  // metafiles need an enhanced metafile, bitmap and JPEG take a bitmap or PNG, and no class or any
  // other class takes any of the three.
  TvxGraphicClass graphicClass = GetActiveProperties()->GraphicClass();
  const String name = graphicClass ? graphicClass->Name : String();
  if (name == "TIcon") return false;
  if (name == "TMetafile") return IsClipboardFormatAvailable(CF_ENHMETAFILE) != 0;
  if (name == "TBitmap" || name == "TJPEGImage") return IsClipboardFormatAvailable(CF_BITMAP) || PngOnClipboard();
  return IsClipboardFormatAvailable(CF_BITMAP) || IsClipboardFormatAvailable(CF_ENHMETAFILE) || PngOnClipboard();
}

void TvxCustomImage::CopySelectionToClipboard() {
  TGraphic* graphic = picture_->Graphic();
  if (!graphic || graphic->Empty()) return;
  // A metafile goes to the clipboard as a metafile; anything else as a bitmap: the JPEG's bitmap,
  // a copy of the bitmap, or the graphic drawn onto a bitmap of its own size.
  if (auto* metafile = dynamic_cast<TMetafile*>(graphic)) return Clipboard()->SetMetafile(metafile->Handle());
  TBitmap bitmap;
  if (auto* jpeg = dynamic_cast<TJPEGImage*>(graphic)) {
    bitmap.Assign(jpeg->Bitmap());
  } else if (auto* own = dynamic_cast<TBitmap*>(graphic)) {
    bitmap.Assign(own);
  } else {
    bitmap.SetSize(graphic->Width(), graphic->Height());
    bitmap.Canvas()->StretchDraw(TRect(0, 0, graphic->Width(), graphic->Height()), graphic);
  }
  Clipboard()->SetBitmap(bitmap);
}

void TvxCustomImage::CutSelectionToClipboard() {
  CopySelectionToClipboard();
  // DeletePicture asks for permission after the copy, so a refused cut still leaves the picture on
  // the clipboard.
  DeletePicture();
}

void TvxCustomImage::DeletePicture() {
  // Nothing changes when edit permission is refused.
  if (AskEditPermission()) picture_->SetGraphic(nullptr);
}

void TvxCustomImage::PasteClipboardText() {
  // Clipboard availability is checked before permission is asked; both must pass before the
  // clipboard is read.
  if (!CanPasteFromClipboard() || !AskEditPermission()) return;
  TvxGraphicClass graphicClass = GetGraphicClass(true);
  const String className = graphicClass ? graphicClass->Name : String();
  // A PNG keeps its transparency as a PNG picture; a bitmap class takes
  // its pixels.
  TBitmap bitmap;
  // A bitmap format wins over PNG when both are present. PNG data stays a PNG unless the class is
  // TBitmap or TJPEGImage, which take its pixels; a PNG that decodes empty changes nothing.
  if (!IsClipboardFormatAvailable(CF_BITMAP) && PngOnClipboard()) {
    const std::vector<uint8_t> bytes = Clipboard()->AsBuffer(PngClipboardFormat());
    TMemoryStream file;
    file.WriteBuffer(bytes.data(), int64_t(bytes.size()));
    file.SetPosition(0);
    TvdPNGImage png;
    png.LoadFromStream(file);
    if (png.Empty()) return;
    if (className != "TBitmap" && className != "TJPEGImage") return picture_->SetGraphic(&png);
    bitmap.Assign(png.ToBitmap().get());
  } else if (!IsClipboardFormatAvailable(CF_BITMAP)) {
    TMetafile metafile;
    metafile.SetHandle(Clipboard()->Metafile());
    if (!metafile.Empty()) picture_->SetGraphic(&metafile);
    return;
  } else if (!Clipboard()->GetBitmap(bitmap)) {
    return;
  }
  // The bitmap's pixels become a compressed JPEG for the JPEG class; any other class, or none,
  // gets the bitmap itself.
  if (graphicClass && graphicClass->Name == "TJPEGImage") {
    TJPEGImage jpeg;
    jpeg.Assign(&bitmap);
    jpeg.Compress();
    picture_->SetGraphic(&jpeg);
  } else {
    picture_->SetGraphic(&bitmap);
  }
}

namespace {

String GraphicClassName(TvxGraphicClass graphicClass) { return graphicClass ? graphicClass->Name : String(); }

// The file dialogs' filter: the custom one, or the class's files (every
// picture file without a class).
String PictureFilter(const String& custom, TvxGraphicClass graphicClass) {
  // Example: an empty CustomFilter with class TBitmap gives GraphicFilter("TBitmap"); with no
  // class GraphicFilter gets an empty name.
  return custom.empty() ? GraphicFilter(GraphicClassName(graphicClass)) : custom;
}

}  // namespace

void TvxCustomImage::LoadPicture() {
  // A read-only editor does not open the dialog.
  if (!IsValueModifiable()) return;
  TvxCustomImageProperties* properties = GetActiveProperties();
  TOpenPictureDialog dialog(nullptr);
  dialog.SetFilter(PictureFilter(properties->CustomFilter(), properties->GraphicClass()));
  // dialogOpen_ is set while the modal dialog runs and cleared on every exit, including
  // exceptions.
  dialogOpen_ = true;
  bool confirmed = false;
  try {
    confirmed = dialog.Execute(HandleAllocated() ? Handle() : nullptr);
  } catch (...) {
    dialogOpen_ = false;
    throw;
  }
  dialogOpen_ = false;
  // Permission is asked only after the user confirms; a refused permission reports the same
  // popup-closed event as a cancel.
  if (confirmed && AskEditPermission()) {
    picture_->LoadFromFile(dialog.FileName());
    FirePopupClosedEvent(4);
  } else {
    FirePopupClosedEvent(3);
  }
}

void TvxCustomImage::SavePicture() {
  TGraphic* graphic = picture_->Graphic();
  if (!graphic || graphic->Empty()) return;
  // The filter and default extension come from the graphic's actual class rather than the
  // properties' class, so a loaded PNG is offered as PNG.
  TvxGraphicClass graphicClass = vxGraphicClassOf(graphic);
  TSavePictureDialog dialog(Application);
  dialog.SetFilter(PictureFilter(GetActiveProperties()->CustomFilter(), graphicClass));
  dialog.SetDefaultExt(GraphicExtension(GraphicClassName(graphicClass)));
  dialogOpen_ = true;
  bool confirmed = false;
  try {
    confirmed = dialog.Execute(HandleAllocated() ? Handle() : nullptr);
  } catch (...) {
    dialogOpen_ = false;
    throw;
  }
  dialogOpen_ = false;
  // No edit permission is asked, since saving does not change the value.
  if (confirmed) picture_->SaveToFile(dialog.FileName());
}

// The menu's items, in order, by their item of the layout; separators have
// none.
namespace {

constexpr int kSeparator = -1;
// Nine entries; the separators sit at positions 4 and 7, which PreparePopupMenu's index checks
// rely on.
constexpr int kMenuItems[] = {pmiCut, pmiCopy, pmiPaste, pmiDelete, kSeparator, pmiLoad, pmiSave, kSeparator,
                              pmiCustom};

}  // namespace

TPopupMenu* TvxCustomImage::GetPopupMenu() {
  // The menu is built once and reused; PreparePopupMenu sets captions, visibility and enabled
  // state each time it is shown.
  if (popupMenu_) return popupMenu_;
  popupMenu_ = new TPopupMenu(this);
  popupMenu_->SetSubComponent(true);
  popupMenu_->SetImages(MenuImageList().get());
  for (int item : kMenuItems) {
    if (item == kSeparator) {
      popupMenu_->Add("-");
      continue;
    }
    // Each item's handler runs its command inside UserAction, so the picture changes it makes mark
    // the editor modified.
    TMenuItem* menuItem = popupMenu_->Add(String(), [this, item](TObject*) {
      UserAction([this, item] {
        switch (item) {
          case pmiCut:
            return CutSelectionToClipboard();
          case pmiCopy:
            return CopySelectionToClipboard();
          case pmiPaste:
            return PasteClipboardText();
          case pmiDelete:
            return DeletePicture();
          case pmiLoad:
            return LoadPicture();
          case pmiSave:
            return SavePicture();
          default:
            return FireCustomClick();
        }
      });
    });
    // The image index equals the item's value; items at or past the list's count get no image, and
    // none is set when the list was never loaded.
    if (MenuImageList() && item < MenuImageList()->Count()) menuItem->SetImageIndex(item);
  }
  return popupMenu_;
}

void TvxCustomImage::FireCustomClick() {
  // The editor's own handler first, then the active properties' handler only when there is a
  // repository item.
  if (Properties()->OnCustomClick) Properties()->OnCustomClick(this);
  if (!RepositoryItem()) return;
  if (GetActiveProperties()->OnCustomClick) GetActiveProperties()->OnCustomClick(this);
}

void TvxCustomImage::PreparePopupMenu(TPopupMenu* menu) {
  TvxCustomImageProperties* properties = GetActiveProperties();
  const TvxPopupMenuItems items = properties->PopupMenuLayout()->MenuItems();
  // MenuItems is a bit set indexed by the item values.
  const auto has = [items](int item) { return (items & (1u << item)) != 0; };
  // Captions by menu position; the null entries are the two separators and the custom item, which
  // takes CustomMenuItemCaption.
  const TvdResourceString* captions[] = {&vxSMenuItemCaptionCut,    &vxSMenuItemCaptionCopy,
                                         &vxSMenuItemCaptionPaste,  &vxSMenuItemCaptionDelete,
                                         nullptr,                   &vxSMenuItemCaptionLoad,
                                         &vxSMenuItemCaptionSave,   nullptr,
                                         nullptr};
  const bool empty = vxPictureIsEmpty(*picture_);
  const bool modifiable = IsValueModifiable();
  const TvxGraphicClass graphicClass = properties->GraphicClass();
  // An icon class disables cut and copy.
  const bool icon = graphicClass && graphicClass->Name == "TIcon";
  for (int i = 0; i < int(std::size(kMenuItems)); ++i) {
    TMenuItem* menuItem = menu->Items(i);
    const int item = kMenuItems[i];
    if (item == kSeparator) {
      // The first separator shows only when load or save does, the second only with the custom
      // item.
      menuItem->SetVisible(i == 4 ? has(pmiLoad) || has(pmiSave) : has(pmiCustom));
      continue;
    }
    menuItem->SetCaption(captions[i] ? vxFetchResString(*captions[i])
                                     : properties->PopupMenuLayout()->CustomMenuItemCaption());
    // The custom glyph is rebuilt from the layout every time the menu is prepared.
    if (item == pmiCustom) menuItem->SetBitmap(CustomMenuGlyph());
    menuItem->SetVisible(has(item));
    bool enabled = true;
    switch (item) {
      case pmiCut:
        enabled = modifiable && !empty && !icon;
        break;
      case pmiCopy:
        enabled = !empty && !icon;
        break;
      case pmiPaste:
        enabled = modifiable && CanPasteFromClipboard();
        break;
      case pmiDelete:
        enabled = !empty && modifiable;
        break;
      case pmiLoad:
        enabled = modifiable;
        break;
      case pmiSave:
        enabled = !empty;
        break;
      default:
        break;
    }
    menuItem->SetEnabled(enabled);
  }
}

HBITMAP TvxCustomImage::CustomMenuGlyph() {
  TvxPopupMenuLayout* layout = GetActiveProperties()->PopupMenuLayout();
  // Without a glyph the cached menu bitmap is dropped and the item gets no bitmap.
  if (!layout->HasCustomMenuItemGlyph()) {
    customMenuGlyph_.reset();
    return nullptr;
  }
  TBitmap* glyph = layout->CustomMenuItemGlyph();
  // The menu copy is kept in customMenuGlyph_ so the returned handle outlives this call; the
  // layout's own glyph is left untouched.
  customMenuGlyph_ = std::make_unique<TBitmap>();
  customMenuGlyph_->Assign(glyph);
  MakeMenuPicture(*customMenuGlyph_, glyph->TransparentColor());
  return customMenuGlyph_->Handle();
}

bool TvxCustomImage::HandleContextPopup(TPoint mousePos) {
  // An assigned PopupMenu, or a layout with no items, falls back to the standard context menu
  // handling.
  if (PopupMenu() || GetActiveProperties()->PopupMenuLayout()->MenuItems() == 0)
    return TvxCustomEdit::HandleContextPopup(mousePos);
  if (ContextPopupEventHandled(mousePos)) return true;
  // The position (-1, -1) comes from a keyboard-opened menu; it then appears near the editor's
  // top-left corner.
  if (mousePos == TPoint(-1, -1)) mousePos = TPoint(10, 10);
  TPopupMenu* menu = GetPopupMenu();
  PreparePopupMenu(menu);
  const TPoint p = ClientToScreen(mousePos);
  menu->Popup(p.X, p.Y);
  return true;
}

void TvxCustomImage::HandleEditKeyDown(uint16_t& key, TShiftState shift) {
  // After the base handling, Shift+Insert pastes, Ctrl+Insert copies and Shift+Delete cuts, all as
  // user actions.
  TvxCustomEdit::HandleEditKeyDown(key, shift);
  UserAction([&] {
    if (key == VK_INSERT && (shift & ssShift)) PasteClipboardText();
    if (key == VK_INSERT && (shift & ssCtrl)) CopySelectionToClipboard();
    if (key == VK_DELETE && (shift & ssShift)) CutSelectionToClipboard();
  });
}

void TvxCustomImage::HandleEditKeyPress(char& key) {
  TvxCustomEdit::HandleEditKeyPress(key);
  UserAction([&] {
    // The character codes checked here run copy, paste and cut as user actions, after the base
    // handling.
    if (key == 3) CopySelectionToClipboard();
    if (key == 22) PasteClipboardText();
    if (key == 24) CutSelectionToClipboard();
  });
}

bool TvxCustomImage::NeedsAfterKeyDownEvent(uint16_t key, TShiftState shift) {
  // The clipboard shortcuts are handled by the editor, so they are kept from the after-key-down
  // event; plain Insert and Delete still reach it.
  if (key == VK_INSERT) return !(shift & (ssShift | ssCtrl));
  if (key == VK_DELETE) return !(shift & ssShift);
  return TvxCustomEdit::NeedsAfterKeyDownEvent(key, shift);
}

TvxCustomEditClass TvxCustomImage::ClassInfo() {
  static const TvxEditClassInfo info("TvxCustomImage", TvxCustomEdit::ClassInfo(), {}, {},
                                     TvxCustomImageProperties::ClassInfo());
  return &info;
}

TvxCustomEditClass TvxImage::ClassInfo() {
  using I = TvxImage;
  // TvxImage publishes AutoSize with default false, Picture and Properties; the custom class
  // publishes none.
  static const TvxEditClassInfo info(
      "TvxImage", TvxCustomImage::ClassInfo(),
      {
          // An image editor starts without auto size: its default says so.
          BooleanProp<I>("AutoSize", [](const I& i) { return i.AutoSize(); }, [](I& i, bool v) { i.SetAutoSize(v); },
                         false),
          ObjectProp<I>("Picture", [](const I& i) -> TPersistent* { return i.Picture(); }),
          ObjectProp<I>("Properties", &I::Properties),
      },
      [](TComponent* owner) { return new TvxImage(owner); }, TvxImageProperties::ClassInfo());
  return &info;
}

// The menu images are loaded before the classes are registered; the image properties join the
// repository list under their resource caption.
void vxImageInitialize() {
  LoadMenuImages();
  RegisterPersistentClasses({TvxPopupMenuLayout::ClassInfo(), TvxImageProperties::ClassInfo(), TvxImage::ClassInfo()});
  vxRegisteredEditPropertiesList().Register(TvxImageProperties::ClassInfo(),
                                            vxFetchResString(svxSEditRepositoryImageItem));
}

// Undoes the repository registration and frees the menu images and the graphic class list, which
// is filled again on its next use.
void vxImageFinalize() {
  vxRegisteredEditPropertiesList().Unregister(TvxImageProperties::ClassInfo());
  MenuImageList().reset();
  GraphicClasses().clear();
}
