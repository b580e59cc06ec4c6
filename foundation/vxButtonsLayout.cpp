// Glyph and caption placement of the push button. Along the layout axis
// (x for a glyph left or right of the caption, y above or below it) the
// button holds margin, glyph, spacing and caption; across it both are
// centred. A margin or spacing of -1 takes an even share of the free room.
#include "foundation/vxButtonsLayout.h"

#include <algorithm>

int vxNumGlyphsForBitmap(int width, int height) {
  // The height test comes before the modulo so that a zero height never divides; a 64 by 16 bitmap
  // gives 4 images, while 40 by 16 (not whole) or 80 by 16 (5 images) gives 1.
  if (height <= 0 || width % height != 0) return 1;
  const int count = width / height;
  return count >= 1 && count < 5 ? count : 1;
}

TvxGlyphSlot vxGlyphSlotForState(int buttonState, int numGlyphs) {
  switch (buttonState) {
    case vxButtonStateDisabled: return gsDisabled;
    // The pressed image is slot 2, so a strip needs at least 3 images to show it; with 1 or 2 the
    // pressed button shows the up image.
    case vxButtonStatePressed: return numGlyphs < 3 ? gsUp : gsPressed;
    default: return gsUp;
  }
}

// Slots are strip positions, so gsPressed in a 2-image strip copies segment 0.
int vxGlyphStripSegment(TvxGlyphSlot slot, int numGlyphs) { return slot < numGlyphs ? slot : 0; }

TRect vxButtonTextMargins(bool hasGlyph) { return hasGlyph ? TRect() : TRect(1, 0, 2, 0); }

namespace {

bool Horizontal(TButtonLayout layout) { return layout == blGlyphLeft || layout == blGlyphRight; }

// Right-to-left reading puts a glyph that leads the caption on its right.
TButtonLayout Mirrored(TButtonLayout layout, bool rightToLeft) {
  if (!rightToLeft) return layout;
  if (layout == blGlyphLeft) return blGlyphRight;
  if (layout == blGlyphRight) return blGlyphLeft;
  return layout;
}

}  // namespace

TRect vxButtonCaptionMeasureRect(const TRect& client, TButtonLayout layout, bool rightToLeft, int glyphWidth,
                                 int spacing, const TRect& textMargins) {
  // Only the width limits the measured caption, since the rectangle has zero height; with a client
  // 100 wide, glyph 16 and spacing 4 left of the caption, the right edge is 80, and the margins 1
  // and 2 leave 1 to 78.
  TRect r(0, 0, client.Width(), 0);
  if (Horizontal(Mirrored(layout, rightToLeft))) r.Right -= glyphWidth + spacing;
  const TRect& m = textMargins;
  return TRect(r.Left + m.Left, r.Top + m.Top, r.Right - m.Right, r.Bottom - m.Bottom);
}

TvxButtonGlyphPlace vxPlaceButtonGlyph(const TRect& client, TButtonLayout layout, bool rightToLeft,
                                       TSize glyphSize, bool hasCaption, const TRect& measured,
                                       const TRect& textMargins, int margin, int spacing, TPoint offset) {
  layout = Mirrored(layout, rightToLeft);
  TRect text;
  TSize textSize;
  if (hasCaption) {
    const TRect& m = textMargins;
    // The measured rectangle is kept as it is for the final caption, while the size used for
    // spacing adds the margins back.
    text = measured;
    textSize = {measured.Width() + m.Left + m.Right, measured.Height() + m.Top + m.Bottom};
  }
  const TSize clientSize{client.Width(), client.Height()};
  TPoint glyphPos, textPos;
  if (Horizontal(layout)) {
    // Across the layout axis each part is centred by halving the free room, rounding toward zero.
    glyphPos.Y = (clientSize.cy - glyphSize.cy) / 2;
    textPos.Y = (clientSize.cy - textSize.cy - 1) / 2;
  } else {
    glyphPos.X = (clientSize.cx - glyphSize.cx) / 2;
    textPos.X = (clientSize.cx - textSize.cx) / 2;
  }
  // A lone glyph or caption has no gap to keep, so a spacing of -1 also becomes 0 here and only
  // the margin can share the room: a glyph 16 wide alone in 100 with margin -1 gets margin 42.
  if (textSize.cx == 0 || glyphSize.cx == 0) spacing = 0;

  const int room = Horizontal(layout) ? clientSize.cx : clientSize.cy;
  const int glyphLength = Horizontal(layout) ? glyphSize.cx : glyphSize.cy;
  const int textLength = Horizontal(layout) ? textSize.cx : textSize.cy;
  if (margin == -1 && spacing == -1) {
    // With room 100, glyph 16 and caption 40, the free 44 gives margin and spacing 14 each; the
    // far end keeps the remaining 16.
    margin = (room - glyphLength - textLength) / 3;
    spacing = margin;
  } else if (margin == -1) {
    // Only the margin is free: the glyph, spacing and caption block is centred along the axis.
    margin = (room - glyphLength - spacing - textLength) / 2;
  } else if (spacing == -1) {
    // The given margin stays and the spacing takes half of what is left, so the caption ends that
    // same distance from the far edge.
    spacing = (room - margin - glyphLength - textLength) / 2;
  }

  switch (layout) {
    case blGlyphLeft:
      glyphPos.X = margin;
      textPos.X = glyphPos.X + glyphSize.cx + spacing;
      break;
    case blGlyphRight:
      // For a glyph right or below, the margin is measured from the far edge and the caption is
      // placed before the glyph.
      glyphPos.X = clientSize.cx - margin - glyphSize.cx;
      textPos.X = glyphPos.X - spacing - textSize.cx;
      break;
    case blGlyphTop:
      glyphPos.Y = margin;
      textPos.Y = glyphPos.Y + glyphSize.cy + spacing;
      break;
    case blGlyphBottom:
      glyphPos.Y = clientSize.cy - margin - glyphSize.cy;
      textPos.Y = glyphPos.Y - spacing - textSize.cy;
      break;
  }

  TvxButtonGlyphPlace place;
  // Positions so far are relative to the client; the client's corner and the offset move them into
  // place.
  place.GlyphPos = {client.Left + glyphPos.X + offset.X, client.Top + glyphPos.Y + offset.Y};
  if (hasCaption) {
    // The pressed offset has equal parts: its x moves the caption both ways.
    const int dx = client.Left + textPos.X + offset.X;
    const int dy = client.Top + textPos.Y + offset.X;
    // The caption keeps the measured rectangle's own size and position, shifted by its computed
    // origin.
    place.TextRect = TRect(text.Left + dx, text.Top + dy, text.Right + dx, text.Bottom + dy);
  }
  return place;
}

TvxButtonAssignedColor vxButtonColorForState(int buttonState, bool text, TvxButtonAssignedColors assigned) {
  TvxButtonAssignedColor own;
  switch (buttonState) {
    case vxButtonStateDefault: own = vxbcDefault; break;
    case vxButtonStateHot: own = vxbcHot; break;
    case vxButtonStatePressed: own = vxbcPressed; break;
    case vxButtonStateDisabled: own = vxbcDisabled; break;
    default: own = vxbcNormal; break;
  }
  // Each text entry directly follows its face entry in the enumeration, so adding 1 selects the
  // state's text colour.
  if (text) own = TvxButtonAssignedColor(own + 1);
  if (assigned & vxButtonColorBit(own)) return own;
  // Any state other than default, hot, pressed and disabled, including normal, has vxbcNormal as
  // its own entry. The fallback is returned without checking its own bit: hot text unassigned
  // gives vxbcNormalText, and an unassigned normal face gives vxbcDefault.
  const TvxButtonAssignedColor fallBack = buttonState == vxButtonStateNormal ? vxbcDefault : vxbcNormal;
  return text ? TvxButtonAssignedColor(fallBack + 1) : fallBack;
}
