// The image list of the skinned control library: a native 32-bit masked
// image list (comctl32) that also keeps, for every image, its source
// bitmap, mask and mask colour in a collection. The collection is what
// travels in form data ("FormatVersion", "DesignInfo", "ImageInfo"), each
// bitmap optionally packed; drawing goes through the glyph renderer, so
// images with alpha and disabled images look like the library's glyphs.
#pragma once

#include <windows.h>

#include <objidl.h>
#include <commctrl.h>

#include <memory>
#include <vector>

#include "foundation/vxGraphicsBitmaps.h"
#include "platform/Collections.h"
#include "platform/Components.h"
#include "platform/ui/ImageLists.h"

class TvxImageInfo : public TPersistent {
 public:
  TvxImageInfo();
  ~TvxImageInfo() override;
  const char* ClassName() const override { return "TvxImageInfo"; }
  void Assign(const TPersistent* source) override;

  TvxBitmap* Image() const { return image_.get(); }
  TvxBitmap* Mask() const { return mask_.get(); }
  TColor MaskColor() const { return maskColor_; }
  void SetMaskColor(TColor color) { maskColor_ = color; }
  // Copies value into the owned bitmap; nullptr empties it.
  void AssignImage(TBitmap* value);
  void AssignMask(TBitmap* value);

 private:
  std::unique_ptr<TvxBitmap> image_, mask_;
  TColor maskColor_ = clNone;
};

class TvxImageInfoItem : public TCollectionItem {
 public:
  explicit TvxImageInfoItem(TCollection* collection);
  ~TvxImageInfoItem() override;
  const char* ClassName() const override { return "TvxImageInfoItem"; }
  void Assign(const TPersistent* source) override;
  static TvxImageInfoItem* CreateWithImage(TCollection* collection, TColor maskColor, TBitmap* mask, TBitmap* image);

  TvxImageInfo* ImageInfo() const { return info_.get(); }
  // What the item stores in form data.
  TPersistent* StoredImage() const { return info_->Image(); }
  TPersistent* StoredMask() const { return info_->Mask(); }
  TColor MaskColor() const { return info_->MaskColor(); }
  void SetMaskColor(TColor color) { info_->SetMaskColor(color); }
  bool CompressData() const;
  void SetCompressData(bool value);

 private:
  std::unique_ptr<TvxImageInfo> info_;
};

class TvxImageList;

class TvxImageInfoCollection : public TCollection {
 public:
  explicit TvxImageInfoCollection(TvxImageList* owner);
  const char* ClassName() const override { return "TvxImageInfoCollection"; }

  TvxImageInfoItem* Item(int index) const { return static_cast<TvxImageInfoItem*>(Items(index)); }
  void AppendItem(TBitmap* image, TBitmap* mask, TColor maskColor);
  void MoveItem(int curIndex, int newIndex);
  // -1 clears the collection.
  void DeleteItem(int index);
  bool CompressData() const { return compressData_; }
  void ApplyCompressData(bool value);

 protected:
  TPersistent* GetOwner() const override;

 private:
  TvxImageList* owner_;
  bool compressData_ = false;
};

// A platform image list (a drag image list over a 32-bit native list)
// that also keeps the source of every image.
class TvxImageList : public TDragImageList {
 public:
  explicit TvxImageList(TComponent* owner);
  ~TvxImageList() override;
  const char* ClassName() const override { return "TvxImageList"; }
  // From any platform image list: its size and colours, then its images,
  // with their sources when it is one of these.
  void Assign(const TPersistent* source) override;

  // Changing the size empties the list.
  void SetSize(int width, int height) override;
  bool CompressData() const { return collection_->CompressData(); }
  void SetCompressData(bool value) { collection_->ApplyCompressData(value); }
  TvxImageInfoCollection* ImageInfo() const { return collection_.get(); }
  // The designer's position word of the component.
  int32_t DesignInfo() const { return designInfo_; }
  void SetDesignInfo(int32_t value) { designInfo_ = value; }
  int FormatVersion() const { return formatVersion_; }
  void SetFormatVersion(int value) { formatVersion_ = value; }

  // Adding and changing images; each returns after one change notification.
  int AddWithMask(TBitmap* image, TBitmap* mask);
  int AddWithMaskColor(TBitmap* image, TColor maskColor);
  // The platform's way in: recorded like AddWithMaskColor.
  int AddMasked(TBitmap* bitmap, TColor maskColor) override { return AddWithMaskColor(bitmap, maskColor); }
  void MoveImage(int curIndex, int newIndex);
  // -1 deletes all.
  void DeleteImage(int index);
  void ClearImages() { DeleteImage(-1); }
  void InsertImage(int index, TBitmap* image, TBitmap* mask);
  void ReplaceImage(int index, TBitmap* image, TBitmap* mask);
  void AddImageInfo(TvxImageInfo* info);
  // Images first to last of another list: AddFromVxImageList takes the
  // stored sources of one of these, AddFromImageList the native image
  // (32-bit) and mask of any other.
  void AddFromVxImageList(TvxImageList* source, int first, int last);
  void AddFromImageList(TCustomImageList* source, int first, int last);

  // Reading images.
  void GetImageInfo(int index, TvxImageInfo* info);
  void CopyStoredImage(int index, TBitmap* image, TBitmap* mask);
  // Image index of the native list handle (-1: the whole strip) into image
  // and mask.
  static void ReadNativeImage(HIMAGELIST handle, int index, TBitmap* image, TBitmap* mask);
  static int NativePixelFormat(HIMAGELIST handle);
  bool BitmapsHave32Bits() const { return NativePixelFormat(Handle()) >= 32; }

  // Drawing.
  void DrawImageInRect(int index, TCanvas* canvas, bool enabled, bool smooth, bool stretch, const TRect& r);

  void LockUpdate() { ++lockCount_; }
  void UnlockUpdate(bool forceChange = true);

  // The collection from the native images, and the native images from the
  // collection (after reading "ImageInfo").
  void RebuildImageInfoFromList();
  void RebuildListFromImageInfo();

  // The images travel in "ImageInfo", never in the platform's "Bitmap".
  bool StoresNativeStrip() const override { return false; }

 protected:
  void Change() override;
  void DoDraw(int index, TCanvas* canvas, int x, int y, bool enabled) override;
  // Data a platform image list wrote: its images are recorded as sources.
  void NativeStripRead() override { RebuildImageInfoFromList(); }

 private:
  void SwapNativeImages(int a, int b);
  void RecordImageInfo(TBitmap* image, TBitmap* mask, TColor maskColor);

  std::unique_ptr<TvxImageInfoCollection> collection_;
  bool alphaBlending_ = true;
  int lockCount_ = 0;
  bool synchronizing_ = false;
  int formatVersion_ = 0;
  int32_t designInfo_ = 0;
};

// Cells of width x height a bitmap holds: 1 unless its size is a multiple.
int vxCellCountOfBitmap(TBitmap* bitmap, int width, int height);
// The same images, compared as the native lists write them.
bool vxImageListsHaveSameData(TCustomImageList* a, TCustomImageList* b);
// images is given and 0 <= index < its count.
bool vxIsImageIndexValid(TCustomImageList* images, int index);
// The stored image of one of these lists, the native one of any other.
void vxGetImageListImage(TCustomImageList* images, int index, TBitmap* image, TBitmap* mask);
// Points field at value: the old list forgets notifyComponent and
// changeLink, the new one gets both, and changeLink fires once. Nothing
// when field already holds value. changeLink and notifyComponent may be
// nullptr.
void vxReplaceImageListField(TCustomImageList* value, TCustomImageList*& field, TChangeLink* changeLink,
                             TComponent* notifyComponent);

// Stream descriptors: the list with "FormatVersion", "DesignInfo" and
// "ImageInfo", and the collection's items with Image, Mask and MaskColor.
TClass TvxImageListClass();
TClass TvxImageInfoItemClass();
void vxRegisterImageListClasses();
// The module: registers the image list's classes as it starts, takes its
// own out as it stops.
void vxImageListInitialize();
void vxImageListFinalize();
