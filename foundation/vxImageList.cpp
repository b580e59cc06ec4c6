// The image list over comctl32, its collection of stored images and their
// form-stream properties.
#include "foundation/vxImageList.h"

#include <algorithm>
#include <vector>

#include "foundation/vdCore.h"
#include "foundation/vxGeometry.h"
#include "foundation/vxGraphics.h"
#include "foundation/vxGraphicsBlend.h"
#include "foundation/vxImageListStream.h"
#include "platform/FormStreams.h"

// --- TvxImageInfo ------------------------------------------------------------------

TvxImageInfo::TvxImageInfo() : image_(std::make_unique<TvxBitmap>()), mask_(std::make_unique<TvxBitmap>()) {}

TvxImageInfo::~TvxImageInfo() = default;

// Copies the image, mask and mask colour of another TvxImageInfo; any other source falls through
// to TPersistent::Assign. Image() and Mask() of a constructed info are never null, so both copies
// go through AssignBitmap's copying branch.
void TvxImageInfo::Assign(const TPersistent* source) {
  auto* info = dynamic_cast<const TvxImageInfo*>(source);
  if (!info) return TPersistent::Assign(source);
  AssignImage(info->Image());
  AssignMask(info->Mask());
  maskColor_ = info->MaskColor();
}

namespace {

// A null value empties the target to 0 x 0 rather than leaving its old pixels. Otherwise the
// pixels are copied, and the Handle() result is discarded: the call is made only for its effect on
// the target's handle.
void AssignBitmap(TvxBitmap& target, TBitmap* value) {
  if (!value) {
    target.SetSize(0, 0);
    return;
  }
  target.Assign(value);
  target.Handle();
}

}  // namespace

void TvxImageInfo::AssignImage(TBitmap* value) { AssignBitmap(*image_, value); }
void TvxImageInfo::AssignMask(TBitmap* value) { AssignBitmap(*mask_, value); }

// --- TvxImageInfoItem --------------------------------------------------------------

TvxImageInfoItem::TvxImageInfoItem(TCollection* collection)
    : TCollectionItem(collection), info_(std::make_unique<TvxImageInfo>()) {
  // A new item takes the CompressData setting of the collection it joins, so items added after
  // ApplyCompressData match the earlier ones. In a collection of another type it keeps its
  // bitmaps' defaults.
  if (auto* infos = dynamic_cast<TvxImageInfoCollection*>(collection)) SetCompressData(infos->CompressData());
}

TvxImageInfoItem::~TvxImageInfoItem() = default;

void TvxImageInfoItem::Assign(const TPersistent* source) {
  auto* item = dynamic_cast<const TvxImageInfoItem*>(source);
  if (!item) return TCollectionItem::Assign(source);
  info_->Assign(item->ImageInfo());
}

// The TCollectionItem constructor puts the item into collection, which owns it from then on; the
// pointer is returned only for convenience. The argument order (mask colour, mask, image) is the
// reverse of AppendItem's, and a null mask leaves the item's mask empty.
TvxImageInfoItem* TvxImageInfoItem::CreateWithImage(TCollection* collection, TColor maskColor, TBitmap* mask,
                                                    TBitmap* image) {
  auto* item = new TvxImageInfoItem(collection);
  item->info_->AssignImage(image);
  item->info_->AssignMask(mask);
  item->info_->SetMaskColor(maskColor);
  return item;
}

// True only when both the image and the mask compress.
bool TvxImageInfoItem::CompressData() const { return info_->Image()->CompressData() && info_->Mask()->CompressData(); }

void TvxImageInfoItem::SetCompressData(bool value) {
  if (value == CompressData()) return;
  info_->Image()->SetCompressData(value);
  info_->Mask()->SetCompressData(value);
}

// --- TvxImageInfoCollection --------------------------------------------------------

TvxImageInfoCollection::TvxImageInfoCollection(TvxImageList* owner)
    : TCollection([](TCollection* c) { return new TvxImageInfoItem(c); }), owner_(owner) {}

// Reports the image list as the collection's owner for the persistence framework.
TPersistent* TvxImageInfoCollection::GetOwner() const { return owner_; }

void TvxImageInfoCollection::AppendItem(TBitmap* image, TBitmap* mask, TColor maskColor) {
  TvxImageInfoItem::CreateWithImage(this, maskColor, mask, image);
}

// SetIndex shifts the items between the two positions by one, the same order MoveImage gives the
// native list.
void TvxImageInfoCollection::MoveItem(int curIndex, int newIndex) { Items(curIndex)->SetIndex(newIndex); }

void TvxImageInfoCollection::DeleteItem(int index) {
  if (index == -1)
    Clear();
  else
    Delete(index);
}

// The flag is stored before the loop, so items created later pick it up in the TvxImageInfoItem
// constructor, while each existing item is set here.
void TvxImageInfoCollection::ApplyCompressData(bool value) {
  if (value == compressData_) return;
  compressData_ = value;
  for (int i = 0; i < Count(); ++i) Item(i)->SetCompressData(value);
}

// --- TvxImageList ------------------------------------------------------------------

TvxImageList::TvxImageList(TComponent* owner)
    : TDragImageList(owner, 32), collection_(std::make_unique<TvxImageInfoCollection>(this)) {}

TvxImageList::~TvxImageList() = default;

// The old list is detached before field is overwritten, because after the assignment the old
// pointer is gone. changeLink->Change() runs even when value is nullptr, so the link's owner also
// sees a list being removed.
void vxReplaceImageListField(TCustomImageList* value, TCustomImageList*& field, TChangeLink* changeLink,
                             TComponent* notifyComponent) {
  if (value == field) return;
  if (field) {
    if (notifyComponent) field->RemoveFreeNotification(notifyComponent);
    if (changeLink) field->UnRegisterChanges(changeLink);
  }
  field = value;
  if (value) {
    if (changeLink) value->RegisterChanges(changeLink);
    if (notifyComponent) value->FreeNotification(notifyComponent);
  }
  if (changeLink) changeLink->Change();
}

// The collection is cleared before the base class resizes, because stored sources cut for the old
// cell size no longer match the native cells.
void TvxImageList::SetSize(int width, int height) {
  if (width == Width() && height == Height()) return;
  collection_->DeleteItem(-1);
  TDragImageList::SetSize(width, height);
}

// The count never goes below 0, so an extra unlock does no harm. Nested locks give one
// notification: InsertImage locks (1), AddWithMask locks (2) and unlocks (1) with Change
// suppressed, each MoveImage does the same, and only InsertImage's last unlock (0) reaches
// TDragImageList::Change.
void TvxImageList::UnlockUpdate(bool forceChange) {
  if (lockCount_ > 0) --lockCount_;
  if (forceChange) Change();
}

void TvxImageList::Change() {
  if (lockCount_ > 0) return;
  TDragImageList::Change();
}

// Example: a 64 x 32 bitmap in a 16 x 16 list gives 4 * 2 = 8 cells. A 40 x 16 bitmap gives 1,
// because 40 % 16 != 0. An 8 x 8 bitmap also gives 1. A 0 x 0 bitmap gives 0 from the product,
// which std::max raises to 1.
int vxCellCountOfBitmap(TBitmap* bitmap, int width, int height) {
  // A list of width or height 0 holds its images whole.
  if (width <= 0 || height <= 0) return 1;
  if (bitmap->Width() % width != 0 || bitmap->Height() % height != 0) return 1;
  return std::max(1, (bitmap->Width() / width) * (bitmap->Height() / height));
}

// ImageList_Add splits a strip into several native images, so the strip is cut the same way here
// and the collection keeps one item per native image. Cells run row by row: with a 64 x 32 strip
// and 16 x 16 cells, columns = 4, and cell 5 is read from (16, 16).
void TvxImageList::RecordImageInfo(TBitmap* image, TBitmap* mask, TColor maskColor) {
  const int cells = vxCellCountOfBitmap(image, Width(), Height());
  if (cells <= 1) {
    collection_->AppendItem(image, mask, maskColor);
    return;
  }
  const int columns = image->Width() / Width();
  for (int i = 0; i < cells; ++i) {
    const TPoint from((i % columns) * Width(), (i / columns) * Height());
    // The cell is a local bitmap; AppendItem copies it through AssignImage, so it may go out of
    // scope at the end of the iteration.
    TvxBitmap cell(TvxBitmap::CreateSizedFormat, Width(), Height(), image->PixelFormat());
    cell.CopyFromBitmapRect(image, cell.GetFullRect(), SRCCOPY, from);
    std::unique_ptr<TvxBitmap> maskCell;
    // A mask is cut at the same offset as its cell. Without one, the item's mask stays empty.
    if (mask) {
      maskCell = std::make_unique<TvxBitmap>(TvxBitmap::CreateSizedFormat, Width(), Height(), mask->PixelFormat());
      maskCell->CopyFromBitmapRect(mask, maskCell->GetFullRect(), SRCCOPY, from);
    }
    collection_->AppendItem(&cell, maskCell.get(), maskColor);
    // The stored copy of the cell just recorded is made dormant at once, so a long strip does not
    // keep a live bitmap per cell.
    collection_->Item(collection_->Count() - 1)->ImageInfo()->Image()->Dormant();
  }
}

// Without a mask, a monochrome bitmap is built whose rows are padded to 16-bit words, (Width + 15)
// / 16 * 2 bytes each. A width of 16 gives 2 bytes and a width of 20 gives 4. Height is raised to
// at least 1 so the buffer is never empty.
int TvxImageList::AddWithMask(TBitmap* image, TBitmap* mask) {
  LockUpdate();
  HBITMAP opaqueMask = nullptr;
  if (!mask) {
    // A monochrome bitmap of zero bytes: every pixel opaque.
    std::vector<uint8_t> zeros(size_t((Width() + 15) / 16 * 2) * size_t(std::max(Height(), 1)), 0);
    opaqueMask = CreateBitmap(Width(), Height(), 1, 1, zeros.data());
  }
  // ImageList_Add copies the bitmaps it is given and returns the index of the first image added,
  // or -1 on failure. That is why the temporary mask can be deleted straight after the call.
  const int index = ImageList_Add(Handle(), image ? image->Handle() : nullptr, mask ? mask->Handle() : opaqueMask);
  if (opaqueMask) DeleteObject(opaqueMask);
  // Nothing is recorded while synchronizing_ is set: RebuildListFromImageInfo adds images taken
  // from the collection itself, and recording them would duplicate every item.
  if (index != -1 && !synchronizing_ && image) RecordImageInfo(image, mask, clNone);
  UnlockUpdate(true);
  return index;
}

// clNone means no transparent colour, so the image goes in with the fully opaque mask.
// ImageList_AddMasked turns mask-coloured pixels of the bitmap it is given to black, so it gets a
// copy, and the caller's untouched image is what gets recorded.
int TvxImageList::AddWithMaskColor(TBitmap* image, TColor maskColor) {
  if (maskColor == clNone) return AddWithMask(image, nullptr);
  LockUpdate();
  TBitmap copy;
  copy.Assign(image);
  const int index = ImageList_AddMasked(Handle(), copy.Handle(), ColorToRGB(maskColor));
  if (index != -1 && !synchronizing_) RecordImageInfo(image, nullptr, maskColor);
  UnlockUpdate(true);
  return index;
}

// Both cells are read into copies before either is replaced, so the second ImageList_Replace still
// writes the original content of cell a.
void TvxImageList::SwapNativeImages(int a, int b) {
  // Through copies of both cells: Wine's ImageList_Copy with ILCF_SWAP
  // loses the pixels of 32-bit lists.
  TvxBitmap32 imageA, imageB;
  TvxBitmap maskA, maskB;
  ReadNativeImage(Handle(), a, &imageA, &maskA);
  ReadNativeImage(Handle(), b, &imageB, &maskB);
  ImageList_Replace(Handle(), a, imageB.Handle(), maskB.Handle());
  ImageList_Replace(Handle(), b, imageA.Handle(), maskA.Handle());
}

// Out-of-range or equal indexes return without locking or notifying. The image moves by adjacent
// swaps. Moving 1 to 4 swaps (1,2), (2,3) and (3,4), so the old images 2 to 4 each shift down one,
// matching the collection's SetIndex. The collection moves only when both indexes exist in it.
void TvxImageList::MoveImage(int curIndex, int newIndex) {
  if (curIndex == newIndex || curIndex < 0 || newIndex < 0 || curIndex >= Count() || newIndex >= Count()) return;
  LockUpdate();
  const int step = newIndex > curIndex ? 1 : -1;
  for (int i = curIndex; i != newIndex; i += step) SwapNativeImages(i, i + step);
  if (!synchronizing_ && curIndex < collection_->Count() && newIndex < collection_->Count())
    collection_->MoveItem(curIndex, newIndex);
  UnlockUpdate(true);
}

// ImageList_Remove with -1 removes every image, and DeleteItem(-1) clears the collection to match.
// Any other index is mirrored in the collection only when the collection holds it.
void TvxImageList::DeleteImage(int index) {
  LockUpdate();
  ImageList_Remove(Handle(), index);
  if (!synchronizing_ && (index == -1 || index < collection_->Count())) collection_->DeleteItem(index);
  UnlockUpdate(true);
}

// index may equal Count() to append. The image is first appended, possibly as several cells, and
// each cell is then moved into place in turn. With 5 images, a 2-cell strip and index 1: added =
// 5, then 5 moves to 1 and 6 moves to 2.
void TvxImageList::InsertImage(int index, TBitmap* image, TBitmap* mask) {
  if (index < 0 || index > Count()) return;
  LockUpdate();
  const int added = AddWithMask(image, mask);
  if (added != -1) {
    const int cells = vxCellCountOfBitmap(image, Width(), Height());
    for (int i = 0; i < cells; ++i) MoveImage(added + i, index + i);
  }
  UnlockUpdate(true);
}

// Both steps run under one lock, so listeners see a single change. With index -1, DeleteImage
// clears the list and InsertImage then returns without adding, because -1 < 0.
void TvxImageList::ReplaceImage(int index, TBitmap* image, TBitmap* mask) {
  LockUpdate();
  DeleteImage(index);
  InsertImage(index, image, mask);
  UnlockUpdate(true);
}

// A stored mask wins over the mask colour. With neither, AddWithMaskColor receives clNone and the
// image is added fully opaque.
void TvxImageList::AddImageInfo(TvxImageInfo* info) {
  if (!info->Mask()->Empty())
    AddWithMask(info->Image(), info->Mask());
  else
    AddWithMaskColor(info->Image(), info->MaskColor());
}

// first is clamped at 0. One info object is reused, which is fine because GetImageInfo overwrites
// image, mask and colour on every call, so nothing carries over from one index to the next.
void TvxImageList::AddFromVxImageList(TvxImageList* source, int first, int last) {
  LockUpdate();
  TvxImageInfo info;
  for (int i = std::max(first, 0); i <= last; ++i) {
    source->GetImageInfo(i, &info);
    AddImageInfo(&info);
  }
  UnlockUpdate(true);
}

void TvxImageList::AddFromImageList(TCustomImageList* source, int first, int last) {
  LockUpdate();
  for (int i = std::max(first, 0); i <= last; ++i) {
    TvxBitmap32 image;
    TvxBitmap mask(TvxBitmap::CreateSizedFormat, 0, 0, pf1bit);
    ReadNativeImage(source->Handle(), i, &image, &mask);
    AddWithMask(&image, &mask);
  }
  UnlockUpdate(true);
}

// Self-assignment returns early, because the steps below would clear this list and then read from
// the empty result. The base Assign takes size and colours, and ClearImages then empties both the
// native list and the collection before the images are re-added.
void TvxImageList::Assign(const TPersistent* source) {
  auto* list = dynamic_cast<const TCustomImageList*>(source);
  if (!list) return TDragImageList::Assign(source);
  if (list == this) return;
  LockUpdate();
  TDragImageList::Assign(list);
  // The platform's copy is a native one: the images are added again below
  // so that each has its source.
  ClearImages();
  // The sources are read through non-const methods (GetImageInfo, Handle), hence the const_cast.
  auto* other = const_cast<TCustomImageList*>(list);
  if (auto* stored = dynamic_cast<TvxImageList*>(other))
    AddFromVxImageList(stored, 0, list->Count() - 1);
  else
    AddFromImageList(other, 0, list->Count() - 1);
  UnlockUpdate(true);
}

// An index with no stored item gives an empty image, an empty mask and clNone, so a following
// AddImageInfo adds an opaque empty image.
void TvxImageList::GetImageInfo(int index, TvxImageInfo* info) {
  if (index < 0 || index >= collection_->Count()) {
    info->AssignImage(nullptr);
    info->AssignMask(nullptr);
    info->SetMaskColor(clNone);
    return;
  }
  info->Assign(collection_->Item(index)->ImageInfo());
}

// For a 32-bit source, or on the 9x family, the stored bitmaps are painted into the targets.
// Otherwise the cell is read back from the native list. An index outside the collection leaves
// both targets untouched. Null targets are skipped, and an empty stored mask yields a 0 x 0
// target.
void TvxImageList::CopyStoredImage(int index, TBitmap* image, TBitmap* mask) {
  if (index < 0 || index >= collection_->Count()) return;
  TvxImageInfo* info = collection_->Item(index)->ImageInfo();
  if (info->Image()->PixelFormat() == pf32bit || vdOSFlags().OS9xFamily) {
    auto copy = [](TBitmap* from, TBitmap* to) {
      if (!to) return;
      to->SetSize(from->Width(), from->Height());
      if (!from->Empty()) vxPaintBitmapInto(to, from);
    };
    copy(info->Image(), image);
    copy(info->Mask(), mask);
  } else {
    ReadNativeImage(Handle(), index, image, mask);
  }
  info->Image()->Dormant();
}

// A null handle or a failed query leaves image and mask unchanged. For -1, image 0 is queried only
// to reach the list's shared strip bitmaps, which are then copied whole. Otherwise only the cell
// rectangle rcImage is blitted into a target of that size.
void TvxImageList::ReadNativeImage(HIMAGELIST handle, int index, TBitmap* image, TBitmap* mask) {
  IMAGEINFO native{};
  if (!handle || !ImageList_GetImageInfo(handle, index == -1 ? 0 : index, &native)) return;
  auto read = [&](HBITMAP source, TBitmap* into) {
    if (!into || !source) return;
    // The native list's bitmaps stay its own: work on a duplicate.
    TBitmap whole;
    whole.SetHandle(vxDuplicateImageHandle(source));
    if (index == -1) {
      into->Assign(&whole);
      return;
    }
    const TRect cell(native.rcImage);
    into->SetSize(cell.Width(), cell.Height());
    vxBitBltRect(into->Canvas()->Handle(), whole.Canvas()->Handle(), TRect(0, 0, cell.Width(), cell.Height()),
                 cell.TopLeft(), SRCCOPY);
    // The pixels were written straight through the canvas handle, so a TvxBitmap target is told
    // about the change explicitly.
    if (auto* vx = dynamic_cast<TvxBitmap*>(into)) vx->NotifyChanged();
  };
  read(native.hbmImage, image);
  read(native.hbmMask, mask);
}

// Returns the bits per pixel of the native strip bitmap. It returns 0 when there is no handle or
// image 0 cannot be queried, which makes BitmapsHave32Bits false.
int TvxImageList::NativePixelFormat(HIMAGELIST handle) {
  IMAGEINFO native{};
  if (!handle || !ImageList_GetImageInfo(handle, 0, &native)) return 0;
  BITMAP bm{};
  if (!GetObjectA(native.hbmImage, sizeof bm, &bm)) return 0;
  return bm.bmBitsPixel;
}

// Plain draws go through DrawImageInRect with a rectangle of exactly one cell, so stretching is
// off and centring does not move the image.
void TvxImageList::DoDraw(int index, TCanvas* canvas, int x, int y, bool enabled) {
  DrawImageInRect(index, canvas, enabled, false, false, Bounds(x, y, Width(), Height()));
}

// A rectangle the size of a cell never stretches. Without stretching, the cell is centred in r.
// With alpha blending on, the glyph renderer draws index from this list directly. Otherwise a
// stretch first renders the cell into a device bitmap and hands that to the renderer, and an
// unstretched draw uses the base DoDraw at the centred position.
void TvxImageList::DrawImageInRect(int index, TCanvas* canvas, bool enabled, bool smooth, bool stretch,
                                   const TRect& r) {
  if (r.Width() == Width() && r.Height() == Height()) stretch = false;
  const TRect glyphRect = stretch ? r : vxCenteredRect(r, Width(), Height());
  if (alphaBlending_) {
    vxDrawGlyphOrImage(canvas->Handle(), glyphRect, r, true, clNone, nullptr, smooth,
                       enabled ? vxgdmNormal : vxgdmDisabled, index, this, nullptr);
    return;
  }
  if (stretch) {
    TBitmap image;
    image.SetPixelFormat(pfDevice);
    image.SetSize(Width(), Height());
    TCustomImageList::DoDraw(index, image.Canvas(), 0, 0, enabled);
    vxDrawGlyphOrImage(canvas->Handle(), glyphRect, r, true, clNone, nullptr, smooth,
                       enabled ? vxgdmNormal : vxgdmDisabled, index, this, &image);
    return;
  }
  TCustomImageList::DoDraw(index, canvas, glyphRect.Left, glyphRect.Top, enabled);
}

// Each native image becomes one item: a 32-bit image, a 1-bit mask and clNone. BeginUpdate and
// EndUpdate keep the clear and refill to a single collection update.
void TvxImageList::RebuildImageInfoFromList() {
  collection_->BeginUpdate();
  collection_->DeleteItem(-1);
  for (int i = 0; i < Count(); ++i) {
    TvxBitmap32 image;
    TvxBitmap mask(TvxBitmap::CreateSizedFormat, 0, 0, pf1bit);
    ReadNativeImage(Handle(), i, &image, &mask);
    collection_->AppendItem(&image, &mask, clNone);
  }
  collection_->EndUpdate();
}

// synchronizing_ stops AddWithMask and AddWithMaskColor from recording the items they are being
// fed back from. The native list is emptied first so its indexes line up with the collection's
// again.
void TvxImageList::RebuildListFromImageInfo() {
  LockUpdate();
  synchronizing_ = true;
  ImageList_Remove(Handle(), -1);
  for (int i = 0; i < collection_->Count(); ++i) {
    TvxImageInfo* info = collection_->Item(i)->ImageInfo();
    AddImageInfo(info);
    info->Image()->Dormant();
  }
  synchronizing_ = false;
  UnlockUpdate(true);
}

// --- Free functions ----------------------------------------------------------------

bool vxIsImageIndexValid(TCustomImageList* images, int index) {
  return images && index >= 0 && index < images->Count();
}

// images must not be null: a list that is not a TvxImageList is read through images->Handle().
void vxGetImageListImage(TCustomImageList* images, int index, TBitmap* image, TBitmap* mask) {
  if (auto* stored = dynamic_cast<TvxImageList*>(images))
    stored->CopyStoredImage(index, image, mask);
  else
    TvxImageList::ReadNativeImage(images->Handle(), index, image, mask);
}

// Lists of different counts differ at once, and two empty lists match without streaming. Otherwise
// the byte streams their native strips write are compared. Neither argument may be null.
bool vxImageListsHaveSameData(TCustomImageList* a, TCustomImageList* b) {
  if (a->Count() != b->Count()) return false;
  if (a->Count() == 0) return true;
  TMemoryStream streamA, streamB;
  a->WriteNativeStrip(streamA);
  b->WriteNativeStrip(streamB);
  return streamA.Bytes() == streamB.Bytes();
}

// An index outside the list draws nothing. The catch pops the saved DC before rethrowing, so the
// canvas state is restored whether or not Draw throws.
void TvxCanvas::DrawImageListImage(TCustomImageList* images, int x, int y, int index, bool enabled) {
  if (index < 0 || index >= images->Count()) return;
  PushSavedDC();
  try {
    images->Draw(Canvas(), x, y, index, enabled);
  } catch (...) {
    PopSavedDC();
    throw;
  }
  PopSavedDC();
}

// --- Streaming -------------------------------------------------------------------

TClass TvxImageInfoItemClass() {
  // The function-local static is built on the first call, and every later call returns the same
  // descriptor.
  static const TClassInfo info("TvxImageInfoItem", TCollectionItemClass(),
                               vxImageInfoItemProperties<TvxImageInfoItem>());
  return &info;
}

TClass TvxImageListClass() {
  using L = TvxImageList;
  static const TClassInfo info(
      "TvxImageList", TDragImageListClass(),
      {BooleanProp<L>(
          "CompressData", [](const L& l) { return l.CompressData(); }, [](L& l, bool v) { l.SetCompressData(v); },
          false)},
      [](TComponent* owner) { return new TvxImageList(owner); },
      [](TPersistent& instance, TFiler& filer) {
        // The descriptor is registered for TvxImageList only, so the static_cast holds.
        auto& list = static_cast<TvxImageList&>(instance);
        // Against an ancestor list, what differs from it; on its own, the
        // images it has.
        auto* ancestor = dynamic_cast<TvxImageList*>(filer.Ancestor());
        // With an ancestor, DesignInfo is written only when it differs, and ImageInfo only when
        // the images differ. Without one, DesignInfo is always written and ImageInfo only for a
        // non-empty list. An inherited list with the ancestor's images and position writes
        // neither.
        vxDefineImageListProperties(list, filer, !ancestor || ancestor->DesignInfo() != list.DesignInfo(),
                                    ancestor ? !vxImageListsHaveSameData(&list, ancestor) : list.Count() > 0);
      });
  return &info;
}

void vxRegisterImageListClasses() {
  // The bitmap classes are registered first, then the image list's classes.
  vxRegisterBitmapClasses();
  RegisterPersistentClasses(
      {TCustomImageListClass(), TDragImageListClass(), TvxImageInfoItemClass(), TvxImageListClass()});
}

void vxImageListInitialize() { vxRegisterImageListClasses(); }

// Only the two classes this module defines are unregistered; the platform's image list classes
// stay registered.
void vxImageListFinalize() {
  UnregisterPersistentClass(TvxImageListClass());
  UnregisterPersistentClass(TvxImageInfoItemClass());
}
