// Image lists: images of one size kept in a native (comctl32) image list,
// drawn in the list's background colour and style, and stored in form data
// as the native list's own stream ("Bitmap"). Controls that show a list's
// images register a change link and hear of each change.
#pragma once

#include <windows.h>

#include <objidl.h>
#include <commctrl.h>

#include <vector>

#include "platform/ClassRegistry.h"
#include "platform/Components.h"
#include "platform/ui/Graphics.h"

class TCustomImageList;

// Paints color on dc where the monochrome bitmap selected into mask is
// black; its white leaves dc as it was. Shapes in one colour: a disabled
// image's outline, a menu's check mark.
void DrawMaskInColor(HDC dc, int x, int y, int width, int height, HDC mask, TColor color);

// How a control learns that an image list it shows has changed: registered
// with the list, it is told after each change; it leaves the list when it
// is destroyed.
class TChangeLink {
 public:
  TChangeLink() = default;
  ~TChangeLink();
  TChangeLink(const TChangeLink&) = delete;
  TChangeLink& operator=(const TChangeLink&) = delete;

  TCustomImageList* Sender() const { return sender_; }
  // Calls OnChange with the list as sender.
  void Change();
  TNotifyEvent OnChange;

 private:
  friend class TCustomImageList;
  TCustomImageList* sender_ = nullptr;
};

class TCustomImageList : public TComponent {
 public:
  // In the class: the splash screen has a dsNormal of its own.
  enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
  enum TImageType { itImage, itMask };

  // bitsPerPixel: the colour depth of the native list (24 or 32).
  explicit TCustomImageList(TComponent* owner = nullptr, int bitsPerPixel = 24);
  ~TCustomImageList() override;
  TCustomImageList(const TCustomImageList&) = delete;
  TCustomImageList& operator=(const TCustomImageList&) = delete;
  const char* ClassName() const override { return "TCustomImageList"; }
  // From another image list: its size, colours, style and a copy of its
  // images.
  void Assign(const TPersistent* source) override;

  HIMAGELIST Handle() const { return handle_; }
  int Count() const { return handle_ ? ImageList_GetImageCount(handle_) : 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Changing the size empties the list.
  virtual void SetSize(int width, int height);
  // Colour of the native list's background; clNone: drawn transparent.
  TColor BkColor() const { return bkColor_; }
  void SetBkColor(TColor value);
  // The colour blended over images drawn focused or selected (clNone:
  // none, clDefault: the highlight).
  TColor BlendColor() const { return blendColor_; }
  void SetBlendColor(TColor value) { SetAndChange(blendColor_, value); }
  TDrawingStyle DrawingStyle() const { return drawingStyle_; }
  void SetDrawingStyle(TDrawingStyle value) { SetAndChange(drawingStyle_, value); }
  // itMask: draws show the masks.
  TImageType ImageType() const { return imageType_; }
  void SetImageType(TImageType value) { SetAndChange(imageType_, value); }
  // True: the native list belongs to whoever shares it; this list never
  // destroys it.
  bool ShareImages() const { return shareImages_; }
  void SetShareImages(bool value) { shareImages_ = value; }

  // Adds bitmap with the pixels of maskColor left out; answers its index
  // (-1 when the native list refuses it).
  virtual int AddMasked(TBitmap* bitmap, TColor maskColor);

  // Draws image index with its top left at (x, y); a disabled image is
  // drawn as its outline, embossed in the button shadow and highlight.
  void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);

  void RegisterChanges(TChangeLink* link);
  void UnRegisterChanges(TChangeLink* link);
  TNotifyEvent OnChange;

  // Reads and writes the native list's own stream, as "Bitmap" keeps it.
  void ReadNativeStrip(TStream& stream);
  void WriteNativeStrip(TStream& stream) const;
  // Whether "Bitmap" is written: the list has images and keeps them in it.
  virtual bool StoresNativeStrip() const { return Count() > 0; }

 protected:
  // Tells the change links and OnChange.
  virtual void Change();
  virtual void DoDraw(int index, TCanvas* canvas, int x, int y, bool enabled);
  // The native draw in the list's colours and style.
  void DrawNative(int index, HDC dc, int x, int y);
  void DrawDisabled(int index, HDC dc, int x, int y);
  // Called after "Bitmap" has been read into the native list.
  virtual void NativeStripRead() {}
  void RecreateHandle();

  template <typename T>
  void SetAndChange(T& field, T value) {
    if (field == value) return;
    field = value;
    Change();
  }

 private:
  void DestroyHandle();

  HIMAGELIST handle_ = nullptr;
  int width_ = 16, height_ = 16;
  int bitsPerPixel_;
  TColor bkColor_ = clNone;
  TColor blendColor_ = clNone;
  TDrawingStyle drawingStyle_ = dsNormal;
  TImageType imageType_ = itImage;
  bool shareImages_ = false;
  std::vector<TChangeLink*> changeLinks_;
};

// An image list that can also show an image under the pointer during a
// drag, through the system's drag-image functions (at most one list drags
// at a time).
class TDragImageList : public TCustomImageList {
 public:
  explicit TDragImageList(TComponent* owner = nullptr, int bitsPerPixel = 24)
      : TCustomImageList(owner, bitsPerPixel) {}
  ~TDragImageList() override;
  const char* ClassName() const override { return "TDragImageList"; }
  void SetSize(int width, int height) override;

  // The pointer's place within the image.
  void SetDragHotspot(TPoint p) { hotspot_ = p; }
  TPoint DragHotspot() const { return hotspot_; }

  // Starts showing image index at screen point p; answers whether it shows.
  bool BeginDrag(int index, TPoint p);
  void DragMove(TPoint p);
  void ShowDragImage();
  void HideDragImage();
  void EndDrag();
  bool Dragging() const { return dragging_; }

 private:
  TPoint hotspot_;
  bool dragging_ = false;
  bool shown_ = false;
  HWND lockWindow_ = nullptr;
};

// The image list forms carry.
class TImageList : public TDragImageList {
 public:
  using TDragImageList::TDragImageList;
  ~TImageList() override;
  const char* ClassName() const override { return "TImageList"; }
};

// Stream descriptors: the list's size, colours and style, and its images
// as "Bitmap".
TClass TCustomImageListClass();
TClass TDragImageListClass();
TClass TImageListClass();
