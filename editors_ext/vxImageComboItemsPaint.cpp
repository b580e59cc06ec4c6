/*
 * Draws one drop-down row: fills it, takes the image position and text rectangle from
 * vxImageComboListItemLayout using the list images' size, then draws the image and the
 * description.
 */
#include "editors_ext/vxImageComboItemsPaint.h"

#include "foundation/vxGraphics.h"

void vxDrawImageComboListItem(TCanvas* canvas, const TRect& r, const TvxImageComboBoxItem* item,
                              const TvxImageComboListPaint& list) {
  canvas->FillRect(r);
  // A row without an item is only filled.
  if (!item) return;
  UINT flags = list.MultiLineText ? DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX
                                  : DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  if (list.RightToLeft) flags |= DT_RTLREADING | DT_RIGHT;
  TCustomImageList* images = list.Images;
  const TSize imageSize = images ? TSize{images->Width(), images->Height()} : TSize{};
  const TvxImageComboListItemLayout layout =
      vxImageComboListItemLayout(r, images != nullptr, imageSize, list.ImageAlign, list.RightToLeft);
  const int index = item->ImageIndex();
  // An index of -1, or one past the image count, skips the image but still draws the text.
  if (images && index >= 0 && index < images->Count())
    images->Draw(canvas, layout.ImagePos.X, layout.ImagePos.Y, index, list.Enabled);
  TRect text = layout.TextRect;
  // A text rectangle squeezed to nothing draws no text.
  if (!text.IsEmpty()) vxDrawTextOnCanvas(canvas, item->Description(), text, clDefault, flags);
}
