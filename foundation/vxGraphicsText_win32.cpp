// Text output of the canvas: a fast single-line path through ExtTextOut, a
// formatted path through DrawText, vertical placement of multi-line text,
// embossed disabled text and text turned by quarter turns.
#include "foundation/vxGraphics.h"

// The vxdt values must equal the Win32 DT_ constants, because vxTextFlagsToDrawTextFlags output
// goes straight to DrawText. The build fails if they differ.
static_assert(vxdt::Top == DT_TOP && vxdt::Left == DT_LEFT && vxdt::Center == DT_CENTER && vxdt::Right == DT_RIGHT &&
              vxdt::VCenter == DT_VCENTER && vxdt::Bottom == DT_BOTTOM && vxdt::WordBreak == DT_WORDBREAK &&
              vxdt::SingleLine == DT_SINGLELINE &&
              vxdt::ExpandTabs == DT_EXPANDTABS && vxdt::NoClip == DT_NOCLIP && vxdt::CalcRect == DT_CALCRECT &&
              vxdt::NoPrefix == DT_NOPREFIX && vxdt::EditControl == DT_EDITCONTROL &&
              vxdt::PathEllipsis == DT_PATH_ELLIPSIS && vxdt::EndEllipsis == DT_END_ELLIPSIS &&
              vxdt::NoFullWidthCharBreak == DT_NOFULLWIDTHCHARBREAK);

TSize TvxCanvas::MeasureTextSize(const String& text) {
  SIZE size{0, 0};
  // The size starts at zero and the call's result is ignored, so a failed measurement yields 0 by
  // 0.
  GetTextExtentPoint32A(DeviceContext(), text.data(), int(text.size()), &size);
  return {size.cx, size.cy};
}

void TvxCanvas::MeasureTextRect(const String& text, TRect& rect, TvxTextFlags flags) {
  const TRect entry = rect;
  const int w0 = entry.Width(), h0 = entry.Height();
  const UINT format = vxTextFlagsToDrawTextFlags(flags);
  TRect measured = entry;
  // An empty or inverted width is widened to one pixel, so non-empty text is measured within a
  // positive width.
  if (w0 <= 0 && !text.empty()) measured.Right = measured.Left + 1;
  // Measured from the top: the placement below aligns it (some DrawText
  // implementations let a bottom alignment stretch the measured height).
  const UINT measure = (format & ~UINT(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT;
  // A result of 0 collapses rect to an empty one at the original top-left.
  if (vxDrawTextInColor(DeviceContext(), text, measured, measure, -1, clDefault, TRANSPARENT) == 0) {
    rect = TRect(entry.Left, entry.Top, entry.Left, entry.Top);
    return;
  }
  const int w1 = measured.Width(), h1 = measured.Height();
  int dx = 0, dy = 0;
  // Moves the measured rect by the alignment within the original. Width 100 with text 40 wide,
  // centred, gives dx 30; text wider than the rect gives a negative shift.
  if (format & DT_CENTER)
    dx = (w0 - w1) / 2;
  else if (format & DT_RIGHT)
    dx = w0 - w1;
  if (format & DT_VCENTER)
    dy = (h0 - h1) / 2;
  else if (format & DT_BOTTOM)
    dy = h0 - h1;
  rect = vxShiftedRect(measured, dx, dy, true);
}

int TvxCanvas::LineHeightForFont(const TFont* font) {
  AssignFontObject(font);
  // The canvas font is assigned first, so the height measured is that font's.
  return MeasureTextHeight("Qq");
}

void TvxCanvas::ApplyFontAngle(int angle) {
  // The platform font makes its handle with this escapement, asking for a
  // TrueType face so that a raster one turns as well.
  FontObject()->SetOrientation(angle * 10);
}

void TvxCanvas::PlaceTextVertically(TRect& rect, const String& text, bool endEllipsis, bool noCharBreak,
                                    bool enabled, bool showPrefix, bool wordBreak, int alignment) {
  // alignment is 1 for bottom and 2 for centre, as OutputTextEx passes it; 0 leaves rect alone.
  if (alignment == 0) return;
  // A disabled text needs one extra pixel for its embossed copy.
  const int d = enabled ? 0 : 1;
  const TvxTextFlags flags = TvxTextFlags(vxtfAlignLeft | vxtfAlignTop | (wordBreak ? vxtfWordBreak : 0) |
                                          (showPrefix ? vxtfShowPrefix : 0));
  int height;
  if (endEllipsis && wordBreak) {
    // As many whole lines as fit, at least one.
    const int line = MeasureTextHeight("Wg");
    if (line <= 0) return;
    // Height 50 with 16-pixel lines gives (49/16)*16 = 48. Height 10 gives 0 lines, raised to one
    // line of 16.
    height = std::max(line, line * ((rect.Height() - d) / line));
  } else {
    // Measured at the available width from the top-left, so only the height is taken from the
    // result.
    TRect measure(0, 0, rect.Width() - d, 0);
    MeasureTextRect(text, measure, TvxTextFlags(flags | (noCharBreak ? vxtfDontBreakChars : 0)));
    height = measure.Height();
  }
  if (alignment == 1)
    rect.Top = rect.Bottom - height - d;
  else
    rect.Top = (rect.Top + rect.Bottom - height) / 2;
}

void TvxCanvas::OutputTextEx(const String& text, const TRect& rect, TvxTextFlags flags, bool enabled,
                             TvxRotation rotation) {
  if (text.empty()) return;
  TRect r = rect;
  const bool singleLine = (flags & vxtfSingleLine) != 0;
  // Only plain single-line, unrotated text without prefix or ellipsis takes the ExtTextOut path.
  const bool formatted =
      !singleLine || rotation != raNone || (flags & (vxtfShowPrefix | vxtfEndEllipsis | vxtfPathEllipsis));
  const TSize extent = MeasureTextSize(text);
  // Clipping is dropped when the whole extent fits inside the rect.
  if (r.Width() >= extent.cx && r.Height() >= extent.cy) flags |= vxtfNoClip;
  const int horz = flags & vxtfHorzAlignMask, vert = flags & vxtfVertAlignMask;
  const int d = enabled ? 0 : 1;

  UINT format = 0, options = 0;
  if (formatted) {
    // Multi-line text with bottom or centre alignment has its top moved here before DrawText draws
    // it.
    if (!singleLine && (vert == vxtfAlignBottom || vert == vxtfAlignVCenter))
      PlaceTextVertically(r, text, flags & vxtfEndEllipsis, flags & vxtfDontBreakChars, enabled,
                          flags & vxtfShowPrefix, flags & vxtfWordBreak, vert == vxtfAlignBottom ? 1 : 2);
    format = vxTextFlagsToDrawTextFlags(flags);
  } else {
    // Alignment applies only when the text is smaller than the rect; otherwise it stays at the
    // left or top edge. The -d keeps room for the embossed copy.
    if (extent.cx < r.Width()) {
      if (horz == vxtfAlignRight)
        r.Left = r.Right - extent.cx - d;
      else if (horz == vxtfAlignHCenter)
        r.Left = (r.Left + r.Right - extent.cx) / 2;
    }
    if (extent.cy < r.Height()) {
      if (vert == vxtfAlignBottom)
        r.Top = r.Bottom - extent.cy - d;
      else if (vert == vxtfAlignVCenter)
        r.Top = (r.Top + r.Bottom - extent.cy) / 2;
    }
    options = (flags & vxtfNoClip) ? 0 : ETO_CLIPPED;
  }

  // Both copies of embossed text go through the same path and format, differing only in rect and
  // colour.
  auto draw = [&](const TRect& at) {
    if (formatted)
      vxDrawRotatedText(this, text, at, format, clDefault, rotation);
    else
      vxTextOutAt(DeviceContext(), text, at.TopLeft(), -1, options, &at);
  };
  // The brush style and font colour are saved here and restored after drawing, so the canvas keeps
  // the caller's state.
  const TBrushStyle brushStyle = BrushObject()->Style();
  const TColor fontColor = FontObject()->Color();
  if (!enabled) {
    // Embossed: a highlight copy one pixel down and right, the shadow on top.
    BrushObject()->SetStyle(bsClear);
    FontObject()->SetColor(clBtnHighlight);
    draw(vxShiftedRect(r, 1, 1, true));
    FontObject()->SetColor(clBtnShadow);
  }
  draw(r);
  if (BrushObject()->Style() != brushStyle) BrushObject()->SetStyle(brushStyle);
  FontObject()->SetColor(fontColor);
}

// Returns the DrawText-style result of the upright drawing.
int vxDrawRotatedText(TvxCanvas* canvas, const String& text, const TRect& rect, UINT format, TColor color,
                      TvxRotation rotation) {
  TRect r = rect;
  if (rotation == raNone) return vxDrawTextOnCanvas(canvas->Canvas(), text, r, color, format);
  // The area is turned upright into a bitmap, written on, and turned back.
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(r.Width(), r.Height());
  // The current screen pixels are copied in, so the text lands on the existing background when the
  // bitmap is copied back.
  BitBlt(bitmap.Canvas()->Handle(), 0, 0, r.Width(), r.Height(), canvas->DeviceContext(), r.Left, r.Top, SRCCOPY);
  // Turning by the inverse makes the area upright; a quarter turn also swaps its width and height,
  // which the upright rect takes from the bitmap.
  TvxCanvas::RotateBitmap(&bitmap, vxInverseRotation(rotation), false);
  bitmap.Canvas()->Font()->Assign(canvas->FontObject());
  TRect upright(0, 0, bitmap.Width(), bitmap.Height());
  const int result = vxDrawTextOnCanvas(bitmap.Canvas(), text, upright, color, format);
  // Turning by rotation restores the original orientation and size before the copy back.
  TvxCanvas::RotateBitmap(&bitmap, rotation, false);
  BitBlt(canvas->DeviceContext(), r.Left, r.Top, r.Width(), r.Height(), bitmap.Canvas()->Handle(), 0, 0, SRCCOPY);
  return result;
}
