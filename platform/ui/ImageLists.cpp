// The native image list behind the platform's image lists, its change
// links and its form-stream properties; the drag images.
#include "platform/ui/ImageLists.h"

#include <algorithm>
#include <cstring>

#include "platform/FormStreams.h"
#include "platform/ui/StreamAdapter.h"

// --- Change links ----------------------------------------------------------------------

TChangeLink::~TChangeLink() {
  // A link still registered removes itself from its list, so the list's vector keeps no pointer to
  // a destroyed link.
  if (sender_) sender_->UnRegisterChanges(this);
}

void TChangeLink::Change() {
  if (OnChange) OnChange(sender_);
}

// --- TCustomImageList --------------------------------------------------------------------

TCustomImageList::TCustomImageList(TComponent* owner, int bitsPerPixel)
    : TComponent(owner), bitsPerPixel_(bitsPerPixel) {
  RecreateHandle();
}

TCustomImageList::~TCustomImageList() {
  // Clearing each link's sender_ first stops the links' destructors from calling back into this
  // destroyed list.
  for (TChangeLink* link : changeLinks_) link->sender_ = nullptr;
  DestroyHandle();
}

void TCustomImageList::DestroyHandle() {
  // A shared native list belongs to someone else: it is only forgotten, never destroyed here.
  if (handle_ && !shareImages_) ImageList_Destroy(handle_);
  handle_ = nullptr;
}

void TCustomImageList::RecreateHandle() {
  // The native list grows by 4 images at a time.
  constexpr int kAllocBy = 4;
  DestroyHandle();
  // 32-bit colour for 32 or more bits per pixel, 24-bit otherwise, always with a mask. The new
  // handle is empty, which is why a new size empties the list.
  const UINT depth = bitsPerPixel_ >= 32 ? ILC_COLOR32 : ILC_COLOR24;
  handle_ = ImageList_Create(width_, height_, depth | ILC_MASK, kAllocBy, kAllocBy);
  if (handle_ && bkColor_ != clNone) ImageList_SetBkColor(handle_, ColorToRGB(bkColor_));
}

void TCustomImageList::SetSize(int width, int height) {
  // An equal size keeps the handle and its images and reports no change.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  RecreateHandle();
  Change();
}

void TCustomImageList::SetBkColor(TColor value) {
  if (value == bkColor_) return;
  bkColor_ = value;
  // clNone becomes CLR_NONE, so images draw transparently; other colours go through ColorToRGB.
  if (handle_) ImageList_SetBkColor(handle_, value == clNone ? CLR_NONE : ColorToRGB(value));
  Change();
}

void TCustomImageList::Assign(const TPersistent* source) {
  auto* list = dynamic_cast<const TCustomImageList*>(source);
  if (!list) return TComponent::Assign(source);
  // Assigning to itself would destroy the very handle it is about to duplicate.
  if (list == this) return;
  DestroyHandle();
  width_ = list->width_;
  height_ = list->height_;
  bkColor_ = list->bkColor_;
  blendColor_ = list->blendColor_;
  drawingStyle_ = list->drawingStyle_;
  imageType_ = list->imageType_;
  // The copy owns its duplicate even when the source shares its images.
  shareImages_ = false;
  handle_ = list->handle_ ? ImageList_Duplicate(list->handle_) : nullptr;
  // When the source has no handle or duplicating fails, an empty list of the copied size is made
  // instead.
  if (!handle_) RecreateHandle();
  Change();
}

int TCustomImageList::AddMasked(TBitmap* bitmap, TColor maskColor) {
  if (!handle_ || !bitmap) return -1;
  // The list selects the bitmap into a DC of its own: the bitmap's canvas
  // must let go of it first.
  bitmap->Dormant();
  const int index = ImageList_AddMasked(handle_, bitmap->Handle(), ColorToRGB(maskColor));
  // Only an image that was really added notifies the links.
  if (index != -1) Change();
  return index;
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) {
  DoDraw(index, canvas, x, y, enabled);
}

void TCustomImageList::DoDraw(int index, TCanvas* canvas, int x, int y, bool enabled) {
  if (enabled)
    DrawNative(index, canvas->Handle(), x, y);
  else
    DrawDisabled(index, canvas->Handle(), x, y);
}

void DrawMaskInColor(HDC dc, int x, int y, int width, int height, HDC mask, TColor color) {
  HBRUSH ink = CreateSolidBrush(ColorToRGB(color));
  HGDIOBJ oldBrush = SelectObject(dc, ink);
  // A monochrome source reaches a colour DC through its text (black) and
  // background (white) colours: these keep its bits as they are.
  const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
  // The old text and background colours are kept and restored below, in reverse order of
  // selection. The brush is deleted only after it has left the DC.
  const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
  // ((destination XOR ink) AND mask) XOR ink: the destination where the
  // mask is white, the ink where it is black.
  constexpr DWORD kInkWhereBlack = 0x00B8074A;
  BitBlt(dc, x, y, width, height, mask, 0, 0, kInkWhereBlack);
  SetBkColor(dc, oldBack);
  SetTextColor(dc, oldText);
  SelectObject(dc, oldBrush);
  DeleteObject(ink);
}

// The image's outline: every pixel that is drawn and not white, as on a
// sheet of white paper, embossed.
void TCustomImageList::DrawDisabled(int index, HDC dc, int x, int y) {
  HDC outlineDc = CreateCompatibleDC(dc);
  // One plane of one bit per pixel: a monochrome bitmap the size of one image.
  HBITMAP outline = CreateBitmap(width_, height_, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(outlineDc, outline);
  PatBlt(outlineDc, 0, 0, width_, height_, WHITENESS);
  // The image is drawn into the monochrome bitmap, which was first filled with white. White pixels
  // stay white and every other drawn pixel turns black, giving the outline mask.
  ImageList_DrawEx(handle_, index, outlineDc, 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
  // The highlight goes first, one pixel down and right, and then the shadow goes in place over it.
  // The shadow covers most of the highlight and leaves a light edge at the bottom right.
  DrawMaskInColor(dc, x + 1, y + 1, width_, height_, outlineDc, clBtnHighlight);
  DrawMaskInColor(dc, x, y, width_, height_, outlineDc, clBtnShadow);
  SelectObject(outlineDc, old);
  DeleteObject(outline);
  DeleteDC(outlineDc);
}

void TCustomImageList::DrawNative(int index, HDC dc, int x, int y) {
  // Indexed by TDrawingStyle, so the table must follow the enum's order dsFocus, dsSelected,
  // dsNormal, dsTransparent.
  static constexpr UINT kStyles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
  // clNone and clDefault become the native none and default colours; any other colour goes through
  // ColorToRGB.
  auto native = [](TColor c) { return c == clNone ? CLR_NONE : c == clDefault ? CLR_DEFAULT : ColorToRGB(c); };
  const UINT style = kStyles[drawingStyle_] | (imageType_ == itMask ? ILD_MASK : 0);
  // A width and height of 0 draw the image at the list's own size.
  ImageList_DrawEx(handle_, index, dc, x, y, 0, 0, native(bkColor_), native(blendColor_), style);
}

void TCustomImageList::RegisterChanges(TChangeLink* link) {
  // Registering again with the same list does nothing, so a link appears in changeLinks_ at most
  // once.
  if (link->sender_ == this) return;
  // A link belongs to one list at a time and leaves its old list first.
  if (link->sender_) link->sender_->UnRegisterChanges(link);
  link->sender_ = this;
  changeLinks_.push_back(link);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* link) {
  // A link registered elsewhere, or nowhere, is ignored.
  if (link->sender_ != this) return;
  link->sender_ = nullptr;
  std::erase(changeLinks_, link);
}

void TCustomImageList::Change() {
  // A link may leave the list while it is told.
  const std::vector<TChangeLink*> links = changeLinks_;
  // The loop runs over a copy, so unregistering during a call does not disturb it. The sender_
  // check skips links that left earlier in the same round.
  for (TChangeLink* link : links)
    if (link->sender_ == this) link->Change();
  // OnChange runs after every link has been told.
  if (OnChange) OnChange(this);
}

namespace {

// The head of the native list's stream, checked before the system reads
// the rest: a damaged head must not make it allocate without bounds.
#pragma pack(push, 2)
struct TNativeListHead {
  uint16_t Magic;  // "IL"
  uint16_t Version;
  uint16_t Count;
  uint16_t Capacity;
  uint16_t Grow;
  uint16_t Width;
  uint16_t Height;
  uint32_t BkColor;
  uint16_t Flags;
  uint16_t Overlays[4];
};
#pragma pack(pop)

constexpr uint16_t kNativeListMagic = 0x4C49;
constexpr uint16_t kLargestImageSide = 1024;

}  // namespace

void TCustomImageList::ReadNativeStrip(TStream& stream) {
  TNativeListHead head{};
  const int64_t start = stream.Position();
  // Fewer bytes left than the head's size would make ReadBuffer run past the stream, so that case
  // is refused first.
  if (stream.Size() - start < int64_t(sizeof head)) throw EReadError("Invalid image list data");
  stream.ReadBuffer(&head, sizeof head);
  // The position goes back to the start because ImageList_Read reads the head itself.
  stream.SetPosition(start);
  // For example, a head with width 2000, or with count 10 and capacity 8, is refused before the
  // system allocates anything.
  if (head.Magic != kNativeListMagic || head.Width == 0 || head.Height == 0 || head.Width > kLargestImageSide ||
      head.Height > kLargestImageSide || head.Count > head.Capacity)
    throw EReadError("Invalid image list data");
  // The adapter hands the stream to the system as a COM stream; Release balances its creation once
  // the read is done.
  auto* adapter = new TStreamAdapter(stream, soReference);
  HIMAGELIST read = ImageList_Read(adapter);
  adapter->Release();
  if (!read) throw EReadError("Invalid image list data");
  // The old handle is replaced only after a successful read, so a failed read leaves the list as
  // it was.
  DestroyHandle();
  handle_ = read;
  int width = 0, height = 0;
  // The size comes from the stream that was read, not from the earlier Width and Height.
  ImageList_GetIconSize(handle_, &width, &height);
  width_ = width;
  height_ = height;
  // The list's own background colour replaces whatever the stream carried.
  ImageList_SetBkColor(handle_, bkColor_ == clNone ? CLR_NONE : ColorToRGB(bkColor_));
  NativeStripRead();
  Change();
}

void TCustomImageList::WriteNativeStrip(TStream& stream) const {
  auto* adapter = new TStreamAdapter(stream, soReference);
  const BOOL written = ImageList_Write(handle_, adapter);
  adapter->Release();
  // The component's name fills the %s of the message.
  if (!written) throw EWriteError("The images of %s cannot be written", {Name()});
}

// --- TDragImageList ---------------------------------------------------------------------

TDragImageList::~TDragImageList() { EndDrag(); }

void TDragImageList::SetSize(int width, int height) {
  // An equal size returns first so that a drag survives it. Otherwise the drag ends before the old
  // images are discarded.
  if (width == Width() && height == Height()) return;
  EndDrag();
  TCustomImageList::SetSize(width, height);
}

bool TDragImageList::BeginDrag(int index, TPoint p) {
  EndDrag();
  // Any earlier drag has already ended, so an out-of-range index leaves nothing dragging.
  if (index < 0 || index >= Count()) return false;
  // hotspot_ is where the pointer sits within the image.
  if (!ImageList_BeginDrag(Handle(), index, hotspot_.X, hotspot_.Y)) return false;
  dragging_ = true;
  // The first move enters the window under p and places the image there.
  DragMove(p);
  return true;
}

// The image is drawn into the top-level window under the pointer, in that
// window's coordinates: drawing on the desktop would go under the windows
// where each top-level window is a window of its own (Wine's X11 driver).
void TDragImageList::DragMove(TPoint p) {
  if (!dragging_) return;
  // GA_ROOT climbs from the child under the pointer to its top-level window.
  HWND window = GetAncestor(WindowFromPoint(POINT{p.X, p.Y}), GA_ROOT);
  RECT frame{};
  GetWindowRect(window, &frame);
  // On a new window, the drag leaves the old one first, enters the new one and carries over the
  // shown state.
  if (window != lockWindow_) {
    if (lockWindow_) ImageList_DragLeave(lockWindow_);
    lockWindow_ = window;
    ImageList_DragEnter(window, p.X - frame.left, p.Y - frame.top);
    ImageList_DragShowNolock(shown_);
  }
  // The coordinates are relative to the window's frame, matching what ImageList_DragEnter was
  // given.
  ImageList_DragMove(p.X - frame.left, p.Y - frame.top);
}

void TDragImageList::ShowDragImage() {
  // Acts only during a drag and only when the state changes. DragMove reapplies shown_ when the
  // pointer crosses into another window.
  if (!dragging_ || shown_) return;
  shown_ = true;
  ImageList_DragShowNolock(TRUE);
}

void TDragImageList::HideDragImage() {
  if (!dragging_ || !shown_) return;
  shown_ = false;
  ImageList_DragShowNolock(FALSE);
}

void TDragImageList::EndDrag() {
  if (!dragging_) return;
  // The flags clear first, so a second EndDrag, such as the destructor's, returns at once.
  dragging_ = shown_ = false;
  ImageList_DragLeave(lockWindow_);
  lockWindow_ = nullptr;
  ImageList_EndDrag();
}

TImageList::~TImageList() = default;

// --- Stream descriptors -----------------------------------------------------------------

namespace {

using L = TCustomImageList;

template <typename E>
TPropInfo ListEnum(String name, E (L::*get)() const, void (L::*set)(E), E def, std::vector<String> names) {
  // An enum is stored as its ordinal, and names gives the text of each ordinal in enum order.
  return OrdinalProp<L>(
      std::move(name), TPropKind::Enum, [get](const L& l) { return int64_t((l.*get)()); },
      [set](L& l, int64_t v) { (l.*set)(E(v)); }, def, std::move(names));
}

TPropInfo ListColor(String name, TColor (L::*get)() const, void (L::*set)(TColor)) {
  // A colour is stored as a plain integer whose default is clNone.
  return IntegerProp<L>(
      std::move(name), [get](const L& l) { return int64_t((l.*get)()); },
      [set](L& l, int64_t v) { (l.*set)(TColor(v)); }, clNone);
}

// Height and Width come before the images: a new size empties the list.
std::vector<TPropInfo> ImageListProperties() {
  return {ListColor("BlendColor", &L::BlendColor, &L::SetBlendColor),
          ListColor("BkColor", &L::BkColor, &L::SetBkColor),
          ListEnum("DrawingStyle", &L::DrawingStyle, &L::SetDrawingStyle, L::dsNormal,
                   {"dsFocus", "dsSelected", "dsNormal", "dsTransparent"}),
          IntegerProp<L>(
              "Height", [](const L& l) { return int64_t(l.Height()); },
              [](L& l, int64_t v) { l.SetSize(l.Width(), int(v)); }, 16),
          ListEnum("ImageType", &L::ImageType, &L::SetImageType, L::itImage, {"itImage", "itMask"}),
          BooleanProp<L>(
              "ShareImages", [](const L& l) { return l.ShareImages(); },
              [](L& l, bool v) { l.SetShareImages(v); }, false),
          IntegerProp<L>(
              "Width", [](const L& l) { return int64_t(l.Width()); },
              [](L& l, int64_t v) { l.SetSize(int(v), l.Height()); }, 16)};
}

}  // namespace

TClass TCustomImageListClass() {
  static const TClassInfo info(
      "TCustomImageList", TComponentClass(), ImageListProperties(),
      [](TComponent* owner) -> TComponent* { return new TCustomImageList(owner); },
      [](TPersistent& instance, TFiler& filer) {
        auto& list = static_cast<TCustomImageList&>(instance);
        // "Bitmap" is written only when StoresNativeStrip answers true, which by default means the
        // list holds images.
        filer.DefineBinaryProperty(
            "Bitmap", [&list](TStream& s) { list.ReadNativeStrip(s); },
            [&list](TStream& s) { list.WriteNativeStrip(s); }, list.StoresNativeStrip());
      });
  // The function-local static builds the descriptor once, on the first call.
  return &info;
}

TClass TDragImageListClass() {
  // Names its parent's descriptor and adds no properties, only a maker.
  static const TClassInfo info("TDragImageList", TCustomImageListClass(), {},
                               [](TComponent* owner) -> TComponent* { return new TDragImageList(owner); });
  return &info;
}

TClass TImageListClass() {
  static const TClassInfo info("TImageList", TDragImageListClass(), {},
                               [](TComponent* owner) -> TComponent* { return new TImageList(owner); });
  return &info;
}
