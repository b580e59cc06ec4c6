// One row of the image combo box's drop-down list: the background, the
// item's image and its description, as the list's owner-draw asks.
#pragma once

#include "editors_ext/vxImageComboItems.h"
#include "foundation/vxImageList.h"
#include "platform/ui/Graphics.h"

// How the list shows its rows: its images (LargeImages when set, else
// Images; none: no image area), their side, word-wrapped descriptions,
// right-to-left reading, and whether the list is enabled (images are drawn
// disabled otherwise).
struct TvxImageComboListPaint {
  TCustomImageList* Images = nullptr;
  TvxImageAlign ImageAlign = iaLeft;
  bool MultiLineText = false;
  bool RightToLeft = false;
  bool Enabled = true;
};

// Fills r with the canvas's brush; for an item (nullptr: a row with no
// item) draws its image when its index lies within the images, and its
// description in the canvas's font on a transparent background.
void vxDrawImageComboListItem(TCanvas* canvas, const TRect& r, const TvxImageComboBoxItem* item,
                              const TvxImageComboListPaint& list);
