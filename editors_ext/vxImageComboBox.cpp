/*
 * Implements an image combo box whose value is the Value of an entry chosen from a fixed list. The
 * properties object holds the entries, two image lists and the display settings, and signals a
 * change whenever one of them changes. The lookup data creates the drop-down list box, which reads
 * those properties to measure and owner-draw each row. The view data turns the properties and the
 * current value into a view info holding an image rectangle and an image index, and the view info
 * paints them. The ClassInfo functions publish the streamable properties, and the initialize and
 * finalize functions register and unregister the classes.
 */
#include "editors_ext/vxImageComboBox.h"

#include <algorithm>

#include "editors/vxEditConsts.h"
#include "editors_ext/vxImageComboItemsPaint.h"
#include "foundation/vxControlsText.h"
#include "foundation/vxGeometry.h"

namespace {

// Gives a zero size without an image list, so callers pass whether a list exists as a separate
// flag rather than testing the size.
TSize ImageSize(const TCustomImageList* images) { return images ? TSize{images->Width(), images->Height()} : TSize{}; }

}  // namespace

// --- Properties ----------------------------------------------------------------------------

TvxCustomEditClass TvxCustomImageComboBoxProperties::GetEditControlClass() { return TvxImageComboBox::ClassInfo(); }

// Wires each notification source to one of two handlers: item and image-list changes call
// SignalChange, and freeing a list calls HandleComponentFreed. Both watchers start without an
// owner.
TvxCustomImageComboBoxProperties::TvxCustomImageComboBoxProperties(TPersistent* owner,
                                                                   TvxCustomEditPropertiesClass cls)
    : TvxCustomComboBoxProperties(owner, cls),
      items_(std::make_unique<TvxImageComboBoxItems>(this)),
      imagesWatch_(std::make_unique<TvxFreeNotificator>(nullptr)),
      largeImagesWatch_(std::make_unique<TvxFreeNotificator>(nullptr)) {
  // Reads images_ at call time, so the count follows later SetImages calls and is 0 while no list
  // is set.
  items_->ImageCount = [this] { return images_ ? images_->Count() : 0; };
  items_->OnChange = [this] { SignalChange(); };
  // A fixed list style, so the editor's value can only be one of the entries.
  SetDropDownListStyle(lsFixedList);
  imagesLink_.OnChange = [this](TObject*) { SignalChange(); };
  largeImagesLink_.OnChange = [this](TObject*) { SignalChange(); };
  imagesWatch_->OnFreeNotification = [this](TComponent* sender) { HandleComponentFreed(sender); };
  largeImagesWatch_->OnFreeNotification = [this](TComponent* sender) { HandleComponentFreed(sender); };
}

// Sources that are not image combo properties get the base copy only. Otherwise every setter's
// change signal falls inside one properties update, and EndPropertiesUpdate(true) also runs on the
// throwing path, so a failed copy never leaves the update open.
void TvxCustomImageComboBoxProperties::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxCustomImageComboBoxProperties*>(source);
  if (!other) return TvxCustomComboBoxProperties::Assign(source);
  BeginPropertiesUpdate();
  try {
    TvxCustomComboBoxProperties::Assign(source);
    SetDefaultDescription(other->defaultDescription_);
    SetDefaultImageIndex(other->defaultImageIndex_);
    SetImageAlign(other->imageAlign_);
    SetImages(other->images_);
    items_->Assign(other->items_.get());
    SetLargeImages(other->largeImages_);
    SetMultiLineText(other->multiLineText_);
    SetShowDescriptions(other->showDescriptions_);
  } catch (...) {
    EndPropertiesUpdate(true);
    throw;
  }
  EndPropertiesUpdate(true);
}

// Each plain setter goes through SetAndSignal, so assigning the current value raises no change
// signal.
void TvxCustomImageComboBoxProperties::SetDefaultDescription(const String& value) {
  SetAndSignal(defaultDescription_, value);
}

void TvxCustomImageComboBoxProperties::SetDefaultImageIndex(int value) { SetAndSignal(defaultImageIndex_, value); }

void TvxCustomImageComboBoxProperties::SetImageAlign(TvxImageAlign value) { SetAndSignal(imageAlign_, value); }

void TvxCustomImageComboBoxProperties::SetMultiLineText(bool value) { SetAndSignal(multiLineText_, value); }

void TvxCustomImageComboBoxProperties::SetShowDescriptions(bool value) { SetAndSignal(showDescriptions_, value); }

// Each field passes its own link and watcher, so Images and LargeImages are tracked apart even
// when both name the same list.
void TvxCustomImageComboBoxProperties::SetImages(TCustomImageList* value) {
  vxReplaceImageListField(value, images_, &imagesLink_, imagesWatch_.get());
}

void TvxCustomImageComboBoxProperties::SetLargeImages(TCustomImageList* value) {
  vxReplaceImageListField(value, largeImages_, &largeImagesLink_, largeImagesWatch_.get());
}

// The list is being destroyed: its links are cut already, so it is only
// forgotten.
void TvxCustomImageComboBoxProperties::HandleComponentFreed(TComponent* sender) {
  // Not else-if: when one list sits in both fields, freeing it clears both. The change is
  // signalled even when the sender matched neither field.
  if (sender == images_) images_ = nullptr;
  if (sender == largeImages_) largeImages_ = nullptr;
  SignalChange();
}

// Bundles the three settings that every vxImageCombo helper call receives.
TvxImageComboDisplaySettings TvxCustomImageComboBoxProperties::DisplaySettings() const {
  return {showDescriptions_, defaultDescription_, defaultImageIndex_};
}

TvxImageComboDisplayInfo TvxCustomImageComboBoxProperties::GetItemDisplayInfo(const TvxImageComboBoxItem* item,
                                                                              bool forceText) const {
  return vxImageComboItemDisplayInfo(item, forceText, DisplaySettings());
}

// The focused flag is ignored, so the prepared value is the same text GetDisplayTextFor returns.
Variant TvxCustomImageComboBoxProperties::PrepareDisplayValue(const Variant& value, bool) {
  return Variant(vxImageComboDisplayText(*items_, value, DisplaySettings()));
}

String TvxCustomImageComboBoxProperties::GetDisplayTextFor(const Variant& value, bool, bool) {
  return vxImageComboDisplayText(*items_, value, DisplaySettings());
}

bool TvxCustomImageComboBoxProperties::AreEditValuesEqual(const Variant& a, const Variant& b) {
  // Compares values by how they would show; whether Images is set is passed in, so image presence
  // takes part in the comparison.
  return vxImageComboValuesShowAlike(*items_, a, b, images_ != nullptr, DisplaySettings());
}

bool TvxCustomImageComboBoxProperties::IsLookupItemText(const String& text) {
  return vxImageComboIsLookupItemText(*items_, text, showDescriptions_);
}

uint16_t TvxCustomImageComboBoxProperties::GetSupportedFeatures() {
  // The reported features depend only on whether the editor has any buttons and on
  // ShowDescriptions.
  return uint16_t(vxImageComboSupportedFeatures(Buttons()->Count() > 0, showDescriptions_));
}

// Each call of the returned factory makes a new view data for the given properties, style and
// inplace flag.
TvxCustomEditViewDataClass TvxCustomImageComboBoxProperties::GetViewDataClass() {
  return [](TvxCustomEditProperties* properties, TvxCustomEditStyle* style,
            bool inplace) -> std::unique_ptr<TvxCustomEditViewData> {
    return std::make_unique<TvxImageComboBoxViewData>(properties, style, inplace);
  };
}

TvxCustomEditViewInfoClass TvxCustomImageComboBoxProperties::GetEditViewInfoClass() {
  return []() -> std::unique_ptr<TvxCustomEditViewInfo> { return std::make_unique<TvxImageComboBoxViewInfo>(); };
}

TvxTextEditLookupDataClass TvxCustomImageComboBoxProperties::GetLookupDataClass() {
  return [](TPersistent* owner) -> std::unique_ptr<TvxCustomTextEditLookupData> {
    return std::make_unique<TvxImageComboBoxLookupData>(owner);
  };
}

// --- List ----------------------------------------------------------------------------------

TvxCustomImageComboBoxProperties* TvxImageComboBoxListBox::ImageProperties() const {
  // Null when the list has no combo box or its active properties are not image combo properties;
  // every caller then falls back to the base behaviour.
  TvxCustomComboBox* combo = GetComboBox();
  return combo ? dynamic_cast<TvxCustomImageComboBoxProperties*>(combo->GetActiveProperties()) : nullptr;
}

// Measures against a screen DC with the list's font selected. DT_CALCRECT only computes the
// rectangle: r starts as (0, 0, width, 0), and DrawTextA grows its bottom to fit the wrapped
// lines. The old font is restored before the DC is released.
int TvxImageComboBoxListBox::WrappedTextHeight(const String& text, int width) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  RECT r{0, 0, width, 0};
  DrawTextA(dc, text.data(), int(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return r.bottom - r.top;
}

// Index -1 measures a row with empty text, which HandleItemsSet uses as the default height.
int TvxImageComboBoxListBox::GetItemHeight(int index) {
  const int lineHeight = TvxCustomEditListBox::GetItemHeight(index);
  TvxCustomImageComboBoxProperties* p = ImageProperties();
  if (!p) return lineHeight;
  TCustomImageList* images = p->ListImages();
  const String text = index >= 0 ? GetItemText(index) : String();
  // Only wrapped rows depend on the width. The list measures its rows
  // while its window is being made, when it must not ask for a handle.
  const int clientWidth = !p->MultiLineText() ? 0
                          : measureWidth_ > 0 ? measureWidth_
                          : HandleAllocated() ? ClientWidth()
                                              : Width();
  // Wrapped text is measured through the callback, so text height is only computed when the helper
  // asks for it.
  int height = vxImageComboListItemHeight(clientWidth, images != nullptr, ImageSize(images), p->MultiLineText(),
                                          lineHeight, [&](int width) { return WrappedTextHeight(text, width); });
  TvxCustomComboBox* combo = GetComboBox();
  // Only real rows go to the combo box's measure handler, which may change height through the
  // reference it receives.
  if (index >= 0 && combo->HasMeasureItemHandler()) combo->FireMeasureItem(index, nullptr, height);
  return height;
}

// Returns 0 for word-wrapped rows, since they take whatever width the list is given.
int TvxImageComboBoxListBox::GetItemWidth(int index) {
  TvxCustomImageComboBoxProperties* p = ImageProperties();
  if (!p) return TvxComboBoxListBox::GetItemWidth(index);
  if (p->MultiLineText()) return 0;
  TCustomImageList* images = p->ListImages();
  // The combo box's list adds 4 to its widest item.
  return TvxComboBoxListBox::GetItemWidth(index) + (images ? images->Width() + 4 : 0);
}

int TvxImageComboBoxListBox::GetMaxItemWidth() {
  TvxCustomImageComboBoxProperties* p = ImageProperties();
  if (!p) return 0;
  int widest = 0;
  // Only text widths are compared here; the image width and the scroll bar are added by the
  // helper, which also gets DropDownRows and the item count.
  for (int i = 0; i < p->Items()->Count(); ++i) widest = std::max(widest, TvxComboBoxListBox::GetItemWidth(i));
  TCustomImageList* images = p->ListImages();
  return vxImageComboListMaxItemWidth(images != nullptr, images ? images->Width() : 0, widest, p->DropDownRows(),
                                      p->Items()->Count(), GetSystemMetrics(SM_CXVSCROLL));
}

// Every row may have a height of its own.
void TvxImageComboBoxListBox::HandleItemsSet() {
  // Sets the default height from an empty row, then sets the variable owner-draw style only when
  // it differs from the current one.
  SetItemHeight(GetItemHeight(-1));
  if (Style() != lbOwnerDrawVariable) SetStyle(lbOwnerDrawVariable);
}

// The stored width is used by later GetItemHeight calls; 0 returns to the list's own width.
// Without a window the width is only stored. With one, every native row is given its recomputed
// height at once.
void TvxImageComboBoxListBox::MeasureRowsInWidth(int width) {
  measureWidth_ = width;
  if (!HandleAllocated()) return;
  const int count = int(SendMessageA(Handle(), LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) SendMessageA(Handle(), LB_SETITEMHEIGHT, WPARAM(i), LPARAM(GetItemHeight(i)));
}

// Returns false without image combo properties, so this method draws nothing in that case.
bool TvxImageComboBoxListBox::DrawItemByOwner(HDC dc, int index, const TRect& rect, UINT state) {
  TvxCustomImageComboBoxProperties* p = ImageProperties();
  if (!p) return false;
  const bool selected = state & ODS_SELECTED;
  TCanvas canvas;
  // The canvas borrows the DC it is given and is detached from it before it goes out of scope.
  canvas.SetHandle(dc);
  canvas.Font()->Assign(Font());
  canvas.Font()->SetColor(selected ? clHighlightText : Font()->Color());
  canvas.Brush()->SetColor(selected ? clHighlight : Color());
  TvxImageComboListPaint list;
  list.Images = p->ListImages();
  list.ImageAlign = p->ImageAlign();
  list.MultiLineText = p->MultiLineText();
  // Right-to-left reading is taken from the window's extended style, not from a property.
  list.RightToLeft = GetWindowLongA(Handle(), GWL_EXSTYLE) & WS_EX_RTLREADING;
  list.Enabled = Enabled();
  // An index outside the items, such as -1, passes a null item to the drawing helper.
  const TvxImageComboBoxItem* item = index >= 0 && index < p->Items()->Count() ? p->Items()->ItemAt(index) : nullptr;
  vxDrawImageComboListItem(&canvas, rect, item, list);
  canvas.SetHandle(nullptr);
  return true;
}

// --- Lookup data ---------------------------------------------------------------------------

TvxCustomImageComboBoxProperties* TvxImageComboBoxLookupData::ImageProperties() const {
  return dynamic_cast<TvxCustomImageComboBoxProperties*>(GetOwnerActiveProperties());
}

TvxEditListBoxClass TvxImageComboBoxLookupData::GetListBoxClass() {
  return [](TComponent* owner) -> TvxCustomEditListBox* { return new TvxImageComboBoxListBox(owner); };
}

String TvxImageComboBoxLookupData::GetLookupItemText(int index) {
  TvxCustomImageComboBoxProperties* p = ImageProperties();
  // Returns the description whatever ShowDescriptions says.
  return p && index >= 0 && index < p->Items()->Count() ? p->Items()->ItemAt(index)->Description() : String();
}

int TvxImageComboBoxLookupData::GetLookupItemCount() {
  TvxCustomImageComboBoxProperties* p = ImageProperties();
  return p ? p->Items()->Count() : 0;
}

void TvxImageComboBoxLookupData::SyncWithEditText() {
  TvxCustomEdit* edit = GetOwnerEdit();
  TvxCustomImageComboBoxProperties* p = ImageProperties();
  if (!edit || !p || edit->InOnEditingEvent()) return;
  // A value held by no item gives -1, which clears the current key.
  const TvxImageComboBoxItem* item = p->FindItemByValue(edit->GetEditValue());
  ChangeCurrentKey(item ? item->Index() : -1);
}

// --- View ----------------------------------------------------------------------------------

TvxCustomImageComboBoxProperties* TvxImageComboBoxViewData::ImageProperties() const {
  return dynamic_cast<TvxCustomImageComboBoxProperties*>(Properties());
}

void TvxImageComboBoxViewData::FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode,
                                            TShiftState shift, TvxCustomEditViewInfo& viewInfo, bool keepPressed) {
  // The base fills the view info first; this override then adds the image settings and rectangles
  // and overwrites the text rectangle.
  TvxCustomTextEditViewData::FillViewInfo(canvas, bounds, p, buttonCode, shift, viewInfo, keepPressed);
  auto* info = dynamic_cast<TvxImageComboBoxViewInfo*>(&viewInfo);
  TvxCustomImageComboBoxProperties* properties = ImageProperties();
  if (!info || !properties) return;
  info->ImageAlign = properties->ImageAlign();
  info->Images = properties->Images();
  info->ShowDescriptions = properties->ShowDescriptions();
  // In a host the text keeps the host's text rectangle; standalone it
  // starts from the whole client area.
  const TRect text = IsInplace() ? info->TextRect : info->ClientRect;
  // The layout gets the client rectangle, the starting text rectangle, whether an image list
  // exists with its size, and the alignment. Its two rectangles replace the ones in the view info.
  const TvxImageComboEditLayout layout =
      vxImageComboEditLayout(info->ClientRect, text, info->Images != nullptr, ImageSize(info->Images),
                             info->ShowDescriptions, info->ImageAlign, IsInplace());
  info->ImageRect = layout.ImageRect;
  info->TextRect = layout.TextRect;
}

void TvxImageComboBoxViewData::ApplyValueToViewInfo(TvxCanvas* canvas, const Variant& value,
                                                    TvxCustomEditViewInfo& viewInfo) {
  // Only the image index comes from here; the text is left as the base step produced it.
  TvxCustomTextEditViewData::ApplyValueToViewInfo(canvas, value, viewInfo);
  auto* info = dynamic_cast<TvxImageComboBoxViewInfo*>(&viewInfo);
  TvxCustomImageComboBoxProperties* properties = ImageProperties();
  if (!info || !properties) return;
  info->ImageIndex = vxImageComboValueDisplayInfo(*properties->Items(), value, properties->DisplaySettings()).ImageIndex;
}

String TvxImageComboBoxViewData::EditValueToDisplayText(const Variant& value) {
  TvxCustomImageComboBoxProperties* properties = ImageProperties();
  if (!properties) return TvxCustomTextEditViewData::EditValueToDisplayText(value);
  return vxImageComboValueDisplayInfo(*properties->Items(), value, properties->DisplaySettings()).Text;
}

void TvxImageComboBoxViewData::GetDrawTextFlagsOffset(const Variant& value, TvxCustomTextEditViewInfo& viewInfo) {
  auto* edit = dynamic_cast<TvxCustomImageComboBox*>(Edit);
  auto* info = dynamic_cast<TvxImageComboBoxViewInfo*>(&viewInfo);
  // The call is qualified with the base class on purpose: this class's AssignDisplayTextToViewInfo
  // calls back into this method, so an unqualified call would recurse. When the editor is an image
  // combo box, value is ignored and the shown item decides the text and the image.
  if (!edit || !info) return TvxCustomTextEditViewData::AssignDisplayTextToViewInfo(value, viewInfo);
  const TvxImageComboDisplayInfo shown = edit->ShownDisplayInfo();
  info->Text = shown.Text;
  info->ImageIndex = shown.ImageIndex;
}

void TvxImageComboBoxViewData::GetButtonsAndBorderExtents(TvxCanvas* canvas, const TvxEditSizeProperties& limits,
                                                          TSize& minContentSize, TvxCustomEditViewInfo& viewInfo,
                                                          TSize& extents) {
  TvxCustomTextEditViewData::GetButtonsAndBorderExtents(canvas, limits, minContentSize, viewInfo, extents);
  TvxCustomImageComboBoxProperties* properties = ImageProperties();
  if (!properties) return;
  TCustomImageList* images = properties->Images();
  // Only the width of extents and the height of the minimum content size are grown; the other two
  // components keep the base values.
  const TSize grown = vxImageComboContentSize({extents.cx, minContentSize.cy}, images != nullptr, ImageSize(images));
  extents.cx = grown.cx;
  minContentSize.cy = grown.cy;
}

void TvxImageComboBoxViewInfo::ShiftBy(int dx, int dy) {
  TvxCustomTextEditViewInfo::ShiftBy(dx, dy);
  // Moves the image rectangle together with the rectangles the base shifts.
  ImageRect = vxShiftedRect(ImageRect, dx, dy);
}

// The background behind the image is painted already, so the image list
// draws straight onto it.
void TvxImageComboBoxViewInfo::PaintContents(TvxCanvas* canvas) {
  // Nothing is painted outside the visible area. The image is skipped when its index is invalid
  // for the list, or when its rectangle does not meet the border rectangle.
  if (!canvas->IsRectangleVisible(Bounds)) return;
  TvxCustomTextEditViewInfo::PaintContents(canvas);
  TRect clip;
  if (!vxIsImageIndexValid(Images, ImageIndex) || !vxIntersectRects(clip, ImageRect, BorderRect)) return;
  // Pushing and popping the clip region around the draw restores the region for later painting.
  canvas->PushClipRegion();
  canvas->IntersectClipWithRect(clip);
  canvas->DrawImageListImage(Images, ImageRect.Left, ImageRect.Top, ImageIndex, true);
  canvas->PopClipRegion();
}

// --- Editor --------------------------------------------------------------------------------

TvxImageComboDisplayInfo TvxCustomImageComboBox::ShownDisplayInfo() {
  // Example: with item index -1 and edit value 5, the entry whose value is 5 is shown. If no entry
  // holds 5, a null item gives the default description and image. forceText is false, so
  // descriptions show only with ShowDescriptions.
  TvxCustomImageComboBoxProperties* p = GetActiveProperties();
  const int index = GetItemIndex();
  const TvxImageComboBoxItem* item =
      index >= 0 && index < p->Items()->Count() ? p->Items()->ItemAt(index) : p->FindItemByValue(GetEditValue());
  return p->GetItemDisplayInfo(item, false);
}

void TvxCustomImageComboBox::RefreshDisplayValue() {
  // The lookup's current item is moved to the value before the base refresh, so the refresh sees
  // the matching item.
  if (IvxTextEditLookupData* lookup = QueryLookupData()) lookup->SyncWithEditText();
  TvxCustomComboBox::RefreshDisplayValue();
}

// The value always comes from the item index, never from the typed text. An out-of-range index
// gives Null.
Variant TvxCustomImageComboBox::GetEditingValue() { return LookupItemToEditValue(GetItemIndex()); }

void TvxCustomImageComboBox::NormalizeEditValue(const Variant&, Variant& value, bool) {
  value = LookupItemToEditValue(GetItemIndex());
}

Variant TvxCustomImageComboBox::LookupItemToEditValue(int index) {
  TvxImageComboBoxItems* items = GetActiveProperties()->Items();
  return index >= 0 && index < items->Count() ? items->ItemAt(index)->Value() : Null();
}

bool TvxCustomImageComboBox::IsCharValidForValue(char ch) { return vxIsTextInputChar(ch); }

// Wrapped rows are measured in the width the popup gives the list (the
// editor's), less the scroll bar when the rows will not all show.
TSize TvxCustomImageComboBox::CalculatePopupSize() {
  // If the lookup's list is not an image combo list, no rows are re-measured.
  auto* list = dynamic_cast<TvxImageComboBoxListBox*>(GetComboLookupData()->List());
  TvxCustomImageComboBoxProperties* p = GetActiveProperties();
  if (list && p->MultiLineText()) {
    TvxCustomEditPopupWindow* popup = PopupWindow();
    const TRect e = popup->BorderExtents();
    // Example: a 200-pixel-wide owner with borders of 2 on each side gives a width of 196.
    const int width = popup->GetOwnerScreenBounds().Width() - e.Left - e.Right;
    list->MeasureRowsInWidth(width);
    const int count = p->Items()->Count();
    int height = 0;
    // Sums the heights of the first min(count, DropDownRows) rows only, the rows the popup shows
    // without scrolling.
    for (int i = 0; i < std::min(count, p->DropDownRows()); ++i) height += list->GetItemHeight(i);
    const int maxHeight = popup->GetMaxClientSize().cy;
    // When a scroll bar will appear (more items than rows, or more height than a positive maximum
    // allows), rows are measured again without its width. For example 196 becomes 196 minus
    // SM_CXVSCROLL, and wrapped rows may then grow taller.
    if (count > p->DropDownRows() || (maxHeight > 0 && height > maxHeight))
      list->MeasureRowsInWidth(width - GetSystemMetrics(SM_CXVSCROLL));
  } else if (list) {
    // Single-line rows return to the list's own width.
    list->MeasureRowsInWidth(0);
  }
  // Measuring runs before the base call, so the base sizes the popup from the updated row heights.
  return TvxCustomComboBox::CalculatePopupSize();
}

// --- Classes, filter rows and the module ---------------------------------------------------

TClass TvxImageComboBoxItemClass() {
  using I = TvxImageComboBoxItem;
  // Built once on first call. Setters narrow the 64-bit integers to int for ImageIndex and int32_t
  // for Tag; the defaults are -1, 0 and Null.
  static const TClassInfo info(
      "TvxImageComboBoxItem", TCollectionItemClass(),
      {
          StringProp<I>("Description", [](const I& i) { return i.Description(); },
                        [](I& i, const String& v) { i.SetDescription(v); }),
          IntegerProp<I>("ImageIndex", [](const I& i) { return i.ImageIndex(); },
                         [](I& i, int64_t v) { i.SetImageIndex(int(v)); }, -1),
          IntegerProp<I>("Tag", [](const I& i) { return i.Tag(); }, [](I& i, int64_t v) { i.SetTag(int32_t(v)); },
                         0),
          VariantProp<I>("Value", [](const I& i) { return i.Value(); },
                         [](I& i, const Variant& v) { i.SetValue(v); }, Null()),
      });
  return &info;
}

TvxCustomEditPropertiesClass TvxCustomImageComboBoxProperties::ClassInfo() {
  using P = TvxCustomImageComboBoxProperties;
  // Publishes no properties of its own and inherits those of the combo box properties class.
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomImageComboBoxProperties", TvxCustomComboBoxProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

namespace {

// The image combo box's own settings, the combo box's it keeps, the input
// method rows of the text editor and validation on Enter.
std::vector<TPropInfo> ImageComboPublishedProperties() {
  using P = TvxImageComboBoxProperties;
  // The listed defaults for DefaultImageIndex, ImageAlign, MultiLineText and ShowDescriptions
  // match the field initializers in the header.
  std::vector<TPropInfo> rows{
      vxButtonGlyphProperty(),
      StringProp<P>("DefaultDescription", &P::DefaultDescription, &P::SetDefaultDescription),
      IntegerProp<P>("DefaultImageIndex", &P::DefaultImageIndex, &P::SetDefaultImageIndex, -1),
      IntegerProp<P>("DropDownRows", &P::DropDownRows, &P::SetDropDownRows, 8),
      EnumProp<P>("ImageAlign", &P::ImageAlign, &P::SetImageAlign, iaLeft, {"iaLeft", "iaRight"}),
      ComponentProp<P>("Images", &P::Images, &P::SetImages),
      BooleanProp<P>("ImmediateDropDown", &P::ImmediateDropDown, &P::SetImmediateDropDown, true),
      BooleanProp<P>("ImmediateUpdateText", &P::ImmediateUpdateText, &P::SetImmediateUpdateText, false),
      ObjectProp<P>("Items", [](const P& p) -> TPersistent* { return p.Items(); }),
      ComponentProp<P>("LargeImages", &P::LargeImages, &P::SetLargeImages),
      BooleanProp<P>("MultiLineText", &P::MultiLineText, &P::SetMultiLineText, false),
      EnumProp<P>("PopupAlignment", &P::GetPopupAlignment, &P::SetPopupAlignment, taLeftJustify,
                  {"taLeftJustify", "taRightJustify", "taCenter"}),
      BooleanProp<P>("PostPopupValueOnTab", &P::PostPopupValueOnTab, &P::SetPostPopupValueOnTab, false),
      BooleanProp<P>("Revertable", &P::Revertable, &P::SetRevertable, false),
      BooleanProp<P>("ShowDescriptions", &P::ShowDescriptions, &P::SetShowDescriptions, true),
      BooleanProp<P>(
          "ValidateOnEnter", [](const P& p) { return p.ValidateOnEnter(); },
          [](P& p, bool v) { p.SetValidateOnEnter(v); }, true),
  };
  // Text editor rows are appended after the image combo rows, limited to ImeMode and ImeName.
  for (TPropInfo& row : vxTextEditPublishedProperties({"ImeMode", "ImeName"})) rows.push_back(std::move(row));
  return rows;
}

}  // namespace

TvxCustomEditPropertiesClass TvxImageComboBoxProperties::ClassInfo() {
  using P = TvxImageComboBoxProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxImageComboBoxProperties", TvxCustomImageComboBoxProperties::ClassInfo(), ImageComboPublishedProperties(),
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

TvxCustomEditClass TvxCustomImageComboBox::ClassInfo() {
  static const TvxEditClassInfo info("TvxCustomImageComboBox", TvxCustomComboBox::ClassInfo(), {}, {},
                                     TvxCustomImageComboBoxProperties::ClassInfo(),
                                     [](TComponent* owner) { return new TvxCustomDropDownInnerEdit(owner); });
  return &info;
}

TvxCustomEditClass TvxImageComboBox::ClassInfo() {
  using E = TvxImageComboBox;
  // Publishes the properties object and ItemIndex (default -1). The factory makes a
  // TvxImageComboBox, whose properties class is TvxImageComboBoxProperties.
  static const TvxEditClassInfo info(
      "TvxImageComboBox", TvxCustomImageComboBox::ClassInfo(),
      {
          ObjectProp<E>("Properties", &E::Properties),
          IntegerProp<E>("ItemIndex", &E::ItemIndex, &E::SetItemIndex, -1),
      },
      [](TComponent* owner) { return new TvxImageComboBox(owner); }, TvxImageComboBoxProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomDropDownInnerEdit(owner); });
  return &info;
}

TvxCustomFilterEditHelperClass TvxFilterImageComboBoxHelper::ClassInfo() {
  // A single static helper instance is made once and handed to the class info.
  static const TvxFilterImageComboBoxHelper helper;
  static const TvxFilterEditHelperClassInfo info("TvxFilterImageComboBoxHelper",
                                                 TvxFilterComboBoxHelper::ClassInfo(), helper);
  return &info;
}

TvxFilterOperators TvxFilterImageComboBoxHelper::GetAllowedFilterOperators(TvxValueTypeClass, bool extended) const {
  // The value type is ignored; only the extended flag changes the operator set.
  return vxImageComboFilterOperators(extended);
}

void TvxFilterImageComboBoxHelper::PrepareFilterProperties(TvxCustomEditProperties* properties,
                                                           const TvxCustomEditProperties& source, bool keep) const {
  // The base prepares first; the three settings below then override whatever the source or keep
  // produced.
  TvxFilterComboBoxHelper::PrepareFilterProperties(properties, source, keep);
  auto* p = dynamic_cast<TvxCustomImageComboBoxProperties*>(properties);
  if (!p) return;
  p->SetDropDownListStyle(lsFixedList);
  p->SetImmediateDropDown(true);
  p->SetShowDescriptions(true);
}

// Registers the streamable classes, then the repository entry with its resource caption, then the
// filter helper for the properties class.
void vxImageComboBoxInitialize() {
  // Everything an image combo box's stream holds (its buttons' class is
  // the text editor's).
  RegisterPersistentClasses({TvxImageComboBoxProperties::ClassInfo(), TvxImageComboBox::ClassInfo(),
                             TvxImageComboBoxItemClass()});
  vxRegisteredEditPropertiesList().Register(TvxImageComboBoxProperties::ClassInfo(),
                                            vxFetchResString(svxSEditRepositoryImageComboBoxItem));
  vxFilterEditsController().RegisterHelper(TvxImageComboBoxProperties::ClassInfo(),
                                           TvxFilterImageComboBoxHelper::ClassInfo());
}

void vxImageComboBoxFinalize() {
  // Undoes the filter helper and repository registrations, in the reverse of the order Initialize
  // made them.
  vxFilterEditsController().UnregisterHelper(TvxImageComboBoxProperties::ClassInfo(),
                                             TvxFilterImageComboBoxHelper::ClassInfo());
  vxRegisteredEditPropertiesList().Unregister(TvxImageComboBoxProperties::ClassInfo());
}
