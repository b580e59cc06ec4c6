// The check-box editor: its properties (the three state values and their
// rules), the value-to-state mapping, the toggle, the mouse, Space and
// accelerator input, the layout of the square and the caption, and the
// painting of both.
#include "editors/vxCheckBox.h"

#include <algorithm>

#include "editors/vxEditLayout.h"
#include "editors/vxEditPaint.h"
#include "editors/vxEditUtils.h"
#include "editors/vxEditViewData.h"
#include "editors/vxVariants.h"
#include "editors/vxEditConsts.h"
#include "foundation/vxControlsText.h"
#include "foundation/vxGraphicsBlend.h"
#include "foundation/vdThemeManager.h"
#include "foundation/vdUxTheme.h"
#include "foundation/vxLookAndFeelPaintersNative.h"
#include "platform/ColorContrast.h"
#include "platform/FormStreams.h"
#include "platform/ui/ControlClasses.h"

namespace {

// The square is this far from the client edge; the caption starts this far
// right of the square.
constexpr int kCheckInset = 2;
// Every layout step that places the square or caption uses these two gaps. The square is inset by
// 2 on the side it sits on, and the caption begins 3 past the square. Auto-size measuring adds the
// same amounts, so the measured size matches what gets laid out.
constexpr int kCaptionGap = 3;

// Maps the square's state to the button state a skin painter expects. It indexes the table by the
// state's position, so the table must keep the enum's order: normal, hot, pressed, disabled.
TvxButtonState ButtonStateOf(TvxCheckBoxBoxState box) {
  static constexpr TvxButtonState kStates[] = {vxbsNormal, vxbsHot, vxbsPressed, vxbsDisabled};
  return kStates[box];
}

}  // namespace

// Each check state takes a block of four theme states, one per box state, counted from 1. For
// example, checked (1) and hot (1) give 1*4+1+1 = 6.
int vxCheckThemeState(TvxCheckBoxState state, TvxCheckBoxBoxState box) { return int(state) * 4 + int(box) + 1; }

// A strip whose length is a multiple of three, or is odd, is read as sets of three cells
// (unchecked, checked, grayed); otherwise it is read as sets of two. Pressed looks use the second
// set. With 6 cells, a pressed checked box takes cell 3+1 = 4. With 2 cells (not three-state), a
// pressed grayed box asks for 2+2 = 4, and the fallback wraps it to 4 % 2 = 0.
int vxCheckGlyphCellIndex(TvxCheckBoxState state, TvxCheckBoxBoxState box, bool threeState, int count) {
  const int set = threeState || count % 3 == 0 || count % 2 == 1 ? 3 : 2;
  const int index = box == cbbsPressed ? set + int(state) : int(state);
  if (index < count) return index;
  // A strip shorter than a set would otherwise be read past its end.
  return index % std::min(count, set);
}

// A strip needs a loaded, non-empty bitmap and at least one pixel per cell. For example, a
// 5-pixel-wide bitmap cannot hold 6 cells. Every drawing and measuring path checks this before
// dividing the width by the count.
bool vxCheckGlyphUsable(const TBitmap* glyph, int count) {
  return glyph && !glyph->Empty() && count >= 1 && count <= glyph->Width();
}

namespace {

// The cell, vertically centred in r, over what lies there, in the strip's
// transparency; greyed when disabled.
void DrawGlyphCell(TvxCanvas* canvas, const TRect& r, TBitmap* glyph, int count, int index, bool disabled) {
  // The cell is the strip's width divided by the count, cut to the target rectangle. A 78-pixel
  // strip with 6 cells gives 13-pixel cells, so index 4 is copied from x = 52.
  const int width = std::min(glyph->Width() / count, r.Width());
  const int height = std::min(glyph->Height(), r.Height());
  // The cell is copied into its own bitmap that keeps the strip's transparent colour, so the glyph
  // drawer sees one cell rather than the whole strip.
  TBitmap cell;
  cell.SetSize(width, height);
  cell.SetTransparentColor(glyph->TransparentColor());
  BitBlt(cell.Canvas()->Handle(), 0, 0, width, height, glyph->Canvas()->Handle(), index * (glyph->Width() / count), 0,
         SRCCOPY);
  // The cell is centred vertically and aligned to the rectangle's left. If the cell is taller than
  // the rectangle, the height cut above keeps it inside.
  const TRect dest = vxRectFromBounds(r.Left, r.Top + (r.Height() - height) / 2, width, height);
  vxDrawGlyphOrImage(canvas->DeviceContext(), dest, r, true, clNone, nullptr, false,
                     disabled ? vxgdmDisabled : vxgdmNormal, -1, nullptr, &cell);
}

// One mask handle for the whole process, held in a function-local static. Load, free and the
// public getter all go through this reference, so they share the same slot.
HBITMAP& CheckMarkMaskHandle() {
  static HBITMAP mask = nullptr;
  return mask;
}

// How a square that neither a glyph, a skin nor the theme draws is framed.
struct TSquareFrame {
  TvxEditBorderStyle Style;
  TColor Color;
  bool DesignMode;
  bool Focused;
};

// The frame inside the ring: 1 or 2 pixels by style.
void DrawSquareFrame(TvxCanvas* canvas, const TRect& r, const TSquareFrame& frame, TvxCheckBoxBoxState box) {
  // The frame sits inside the background ring that vxDrawCheckBoxSquare paints. Together, ring and
  // frame take the two pixels that DrawSquareMark leaves between r and the inside.
  switch (frame.Style) {
    case ebsNone: return;
    case ebsSingle: return canvas->DrawFrameSides(r, frame.Color, 1, vxAllBorders, false);
    case ebsThick: return canvas->DrawFrameSides(r, frame.Color, 2, vxAllBorders, false);
    // Flat and 3D both start with a sunken 3D edge. The second pixel is then either a button-face
    // line (flat) or a dark/light two-tone line (3D).
    case ebsFlat:
      canvas->DrawEdge3D(r, true, true, vxAllBorders);
      return canvas->DrawFrameSides(vxInflatedRect(r, -1, -1), clBtnFace, 1, vxAllBorders, false);
    case ebs3D:
      canvas->DrawEdge3D(r, true, true, vxAllBorders);
      return canvas->DrawTwoToneBorders(vxInflatedRect(r, -1, -1), cl3DDkShadow, cl3DLight, vxAllBorders, 1);
    case ebsUltraFlat:
    case ebsOffice11: {
      // A lit flat frame takes the highlight colour. It is lit while hot or pressed, in design
      // when enabled, or when normal and focused. Office11 also turns a plain, unfocused, runtime
      // frame to button text instead of button shadow.
      const bool office11 = frame.Style == ebsOffice11;
      const bool lit = box == cbbsHot || box == cbbsPressed || (frame.DesignMode && box != cbbsDisabled) ||
                       (box == cbbsNormal && frame.Focused);
      TColor color = lit ? vxEditHighlightedBorderColor(office11) : clBtnShadow;
      if (office11 && box == cbbsNormal && !frame.Focused && !frame.DesignMode) color = clBtnText;
      return canvas->DrawFrameSides(r, color, 1, vxAllBorders, false);
    }
  }
}

// The mask's mark in color over inside, placed as the system places it in
// its own square (two pixels of frame), where the mask is black.
void DrawMaskedMark(TvxCanvas* canvas, const TRect& inside, TColor color) {
  // With no mask (the system bitmap could not be loaded, or the size was not positive), no mark is
  // drawn; the face fill alone shows.
  HBITMAP mask = vxCheckMarkMask();
  if (!mask) return;
  BITMAP info{};
  GetObjectA(mask, sizeof(info), &info);
  HDC dc = canvas->DeviceContext();
  HDC maskDC = CreateCompatibleDC(dc);
  HGDIOBJ oldMask = SelectObject(maskDC, mask);
  // The clip is narrowed to the inside and restored afterwards. The mask is system-sized and is
  // placed two pixels up and left, so it would otherwise spill over the frame.
  canvas->PushSavedDC();
  canvas->IntersectClipWithRect(inside);
  // The colour the mark takes comes from the selected brush. A black text colour and a white
  // background colour make the monochrome mask's bits map to black and white as they are, which
  // the raster operation needs.
  SelectObject(dc, vxCachedSolidBrush(color));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  // Destination where the mask is white, the brush where it is black.
  constexpr DWORD kBrushWhereMaskIsBlack = 0xB8074A;
  // The mask's origin is at the system square's corner, two pixels of frame before the inside.
  BitBlt(dc, inside.Left - 2, inside.Top - 2, info.bmWidth, info.bmHeight, maskDC, 0, 0, kBrushWhereMaskIsBlack);
  canvas->PopSavedDC();
  SelectObject(maskDC, oldMask);
  DeleteDC(maskDC);
}

// The inside of a drawn square (r less two pixels): the flat looks fill it
// in their face colour and put the mask's mark on it; the others let the
// system draw its check box there, its own frame clipped away.
void DrawSquareMark(TvxCanvas* canvas, const TRect& inside, TvxCheckBoxState state, TvxCheckBoxBoxState box,
                    TvxCheckBoxNullValueShowingStyle nullStyle, const TSquareFrame& frame) {
  // Drawn as marked: checked, or grayed when the null style shows grayed values as checked.
  const bool marked = state == cbsChecked || (state == cbsGrayed && nullStyle == nssGrayedChecked);
  if (frame.Style == ebsUltraFlat || frame.Style == ebsOffice11) {
    const bool office11 = frame.Style == ebsOffice11;
    TColor face = clWindow;
    // The face is button face when disabled or inactively grayed. Hot or pressed overrides that
    // with the flat button face, so a hot grayed box shows the hot face.
    if (box == cbbsDisabled || (state == cbsGrayed && nullStyle == nssInactive)) face = clBtnFace;
    if (box == cbbsHot || box == cbbsPressed) face = vxEditFlatButtonFaceColor(box == cbbsPressed, office11);
    canvas->FillAreaWithColor(inside, face);
    // The mark is button text only when checked and enabled. Grayed-checked and disabled marks use
    // button shadow.
    if (marked) DrawMaskedMark(canvas, inside, state == cbsChecked && box != cbbsDisabled ? clBtnText : clBtnShadow);
    return;
  }
  UINT flags = DFCS_BUTTONCHECK;
  // A disabled box is drawn pushed and three-state: checked when marked, otherwise inactive.
  if (box == cbbsDisabled) {
    flags = DFCS_BUTTON3STATE | DFCS_PUSHED | (marked ? DFCS_CHECKED : DFCS_INACTIVE);
  } else {
    if (state == cbsChecked) flags |= DFCS_CHECKED;
    // A grayed box asks the system for its three-state look, either inactive or checked according
    // to the null style.
    if (state == cbsGrayed) flags |= DFCS_BUTTON3STATE | (nullStyle == nssInactive ? DFCS_INACTIVE : DFCS_CHECKED);
    if (box == cbbsPressed) flags |= DFCS_PUSHED;
  }
  // Only the 3D frame style keeps the system's sunken look; every other style asks for the flat
  // one.
  if (frame.Style != ebs3D) flags |= DFCS_FLAT;
  canvas->PushSavedDC();
  canvas->IntersectClipWithRect(inside);
  // The system box is drawn two pixels larger than the inside and clipped back to it, so its own
  // frame is cut away and only the drawn frame shows.
  RECT system = vxInflatedRect(inside, 2, 2);
  DrawFrameControl(canvas->DeviceContext(), &system, DFC_BUTTON, flags);
  canvas->PopSavedDC();
}

}  // namespace

TvxEditBorderStyle vxCheckBoxFrameStyle(TvxEditBorderStyle border, bool hotTracked) {
  // Hot tracking raises a frame one step: none to flat, single to thick, flat to 3D. Other styles
  // keep their own look.
  if (!hotTracked) return border;
  switch (border) {
    case ebsNone: return ebsFlat;
    case ebsSingle: return ebsThick;
    case ebsFlat: return ebs3D;
    default: return border;
  }
}

// The system bitmap of check-box glyphs (4 columns, 3 rows): the first
// cell of the top row is the unchecked box, the second the checked one.
#ifndef OBM_CHECKBOXES
#define OBM_CHECKBOXES 32759
#endif

// The mask is the difference between the system bitmap's unchecked and checked cells: black where
// they differ (the mark), white where they agree. The second cell is read size.cx pixels to the
// right, which takes a cell to be exactly the system check size.
HBITMAP vxBuildCheckMarkMask() {
  const TSize size = vxSystemCheckBoxSize();
  // A size that is not positive, or a bitmap that cannot be loaded, yields no mask; callers then
  // draw the square without a mark.
  if (size.cx <= 0 || size.cy <= 0) return nullptr;
  HBITMAP boxes = LoadBitmapA(nullptr, MAKEINTRESOURCEA(OBM_CHECKBOXES));
  if (!boxes) return nullptr;
  HDC source = CreateCompatibleDC(nullptr), target = CreateCompatibleDC(nullptr);
  HBITMAP mask = CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
  HGDIOBJ oldSource = SelectObject(source, boxes), oldTarget = SelectObject(target, mask);
  // The mask is built pixel by pixel with GetPixel/SetPixel. This runs once, when the module
  // loads, not at paint time.
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) {
      const bool agree = GetPixel(source, x, y) == GetPixel(source, size.cx + x, y);
      SetPixel(target, x, y, agree ? RGB(255, 255, 255) : RGB(0, 0, 0));
    }
  // The original bitmaps are selected back into both DCs before the DCs are deleted, so the
  // finished mask is free to be selected elsewhere.
  SelectObject(source, oldSource);
  SelectObject(target, oldTarget);
  DeleteDC(source);
  DeleteDC(target);
  DeleteObject(boxes);
  return mask;
}

// The old mask is freed first, so loading again does not leak a handle.
void vxLoadCheckMarkMask() {
  vxFreeCheckMarkMask();
  CheckMarkMaskHandle() = vxBuildCheckMarkMask();
}

void vxFreeCheckMarkMask() {
  // Freeing clears the slot as well, so a second free, or a paint after the free, finds null
  // instead of a deleted handle.
  if (HBITMAP& mask = CheckMarkMaskHandle()) {
    DeleteObject(mask);
    mask = nullptr;
  }
}

HBITMAP vxCheckMarkMask() { return CheckMarkMaskHandle(); }

void vxDrawCheckBoxSquare(TvxCanvas* canvas, const TRect& r, TvxCheckBoxState state, TvxCheckBoxBoxState box,
                          TBitmap* glyph, int glyphCount, TvxEditBorderStyle frameStyle, bool native,
                          TColor frameColor, TColor background, bool fill, bool designMode, bool focused,
                          bool threeStateGlyph, TvxLookAndFeelPainterClass skinPainter,
                          TvxCheckBoxNullValueShowingStyle nullStyle) {
  // Without fill, every branch below leaves the background as it is.
  if (!fill) background = clNone;
  // With the unchecked null style, a grayed value is drawn exactly as unchecked by every path
  // below.
  if (state == cbsGrayed && nullStyle == nssUnchecked) state = cbsUnchecked;
  // The looks are tried in order of precedence: a usable glyph strip, then a skin, then the
  // theme's own part, and finally the square drawn here. vxCheckMarkSize follows the same order,
  // so layout and paint agree on the size.
  if (vxCheckGlyphUsable(glyph, glyphCount)) {
    if (background != clNone) canvas->FillAreaWithColor(r, background);
    DrawGlyphCell(canvas, r, glyph, glyphCount, vxCheckGlyphCellIndex(state, box, threeStateGlyph, glyphCount),
                  box == cbbsDisabled);
    return;
  }
  if (skinPainter) {
    if (background != clNone) canvas->FillAreaWithColor(r, background);
    skinPainter->PaintCheckBox(canvas, r, ButtonStateOf(box), state);
    return;
  }
  // The theme's own check box, a grayed one in the theme's mixed states.
  // The theme's part leaves its corners to what lies under it: the
  // background fills them, so nothing of an earlier paint shows there.
  if (native)
    if (HTHEME theme = vdOpenThemeClass(tcButton)) {
      // The background fills the square first; vxCheckThemeState then picks the theme state from
      // the check and box states.
      if (background != clNone) canvas->FillAreaWithColor(r, background);
      const RECT square = r;
      vdUxDrawThemeBackground(theme, canvas->DeviceContext(), 3, vxCheckThemeState(state, box), &square, nullptr);
      return;
    }
  const TSquareFrame frame{frameStyle, frameColor, designMode, focused};
  // The ring is two pixels minus the frame's width. For example, a 1-pixel frame gets a 1-pixel
  // ring, so ring plus frame always reach the two pixels the mark is inset by.
  const int ring = vxCheckBoxFrameInset(frameStyle, false, false, false);
  // The ring is painted in the background colour, so a frame that grew or shrank since the last
  // paint leaves nothing behind.
  if (background != clNone && ring > 0) canvas->DrawFrameSides(r, background, ring, vxAllBorders, false);
  DrawSquareFrame(canvas, vxInflatedRect(r, -ring, -ring), frame, box);
  DrawSquareMark(canvas, vxInflatedRect(r, -2, -2), state, box, nullStyle, frame);
}

TSize vxCheckMarkSize(const TBitmap* glyph, int glyphCount, TvxLookAndFeelPainterClass skinPainter, bool native) {
  // The measure follows the same precedence as the paint: glyph cell, skin, native theme, and
  // standard painter otherwise.
  if (vxCheckGlyphUsable(glyph, glyphCount)) return TSize(glyph->Width() / glyphCount, glyph->Height());
  if (skinPainter) return skinPainter->CheckBoxGlyphExtent();
  if (native) return TvxWinXPLookAndFeelPainter::Painter().CheckBoxGlyphExtent();
  return TvxStandardLookAndFeelPainter::Painter().CheckBoxGlyphExtent();
}

// Glyphs, skins and the native theme draw the whole square themselves, so they get no inset.
int vxCheckBoxFrameInset(TvxEditBorderStyle frameStyle, bool native, bool hasGlyph, bool skinned) {
  if (native || hasGlyph || skinned) return 0;
  // This is the same ring width vxDrawCheckBoxSquare uses; the paint step shrinks the check
  // rectangle by it to find what the background must leave open.
  return 2 - vxBorderStyleWidth(TvxContainerBorderStyle(frameStyle));
}

void vxDrawCheckBoxCaption(TvxCanvas* canvas, const String& caption, const TRect& r, const TFont* font,
                           TColor color, TvxTextFlags flags, bool enabledLook) {
  canvas->AssignFontObject(font);
  canvas->FontObject()->SetColor(color);
  // A transparent background mode lets the caption stand on whatever the background pass painted.
  SetBkMode(canvas->DeviceContext(), TRANSPARENT);
  canvas->OutputText(caption, r, flags, enabledLook);
}

TRect vxCalcCheckBoxFocusRect(TvxCanvas* canvas, const TvxCustomCheckBoxViewInfo& info, bool inplace,
                              bool showsCaptionInplace, bool fullFocusRect) {
  // Stand-alone or in place with its caption, a box shows focus around its caption unless centred.
  // Otherwise it shows focus only when centred and the paint options carry the tested bit.
  const bool centred = info.CaptionAlignment == taCenter;
  const bool shown = (!inplace || showsCaptionInplace) ? !centred : centred && (info.PaintOptions & 16);
  if (!info.Focused || !shown) return TRect();
  TRect r;
  // A centred box, which has no caption area, gets the whole client less one pixel, held inside
  // the client.
  if (centred) {
    r = vxInflatedRect(info.ClientRect, -1, -1);
    r.Top = std::max(r.Top, info.ClientRect.Top);
    r.Bottom = std::min(r.Bottom, info.ClientRect.Bottom);
    return r;
  }
  // A box with no caption shows no focus.
  if (info.Text.empty()) return TRect();
  TRect text = info.TextRect;
  // Unless the full rectangle is asked for, the focus hugs the measured text: its width is capped
  // by the text rectangle, and it is centred vertically when the text is.
  if (!fullFocusRect) {
    const TvxTextFlags flags = TvxTextFlags(info.TextOutFlags);
    canvas->AssignFontObject(info.Font);
    TRect measured = info.TextRect;
    canvas->MeasureTextRect(info.Text, measured, flags);
    const int height = measured.Height();
    text.Right = std::min(info.TextRect.Right, info.TextRect.Left + measured.Width());
    if (flags & vxtfAlignVCenter) text.Top = info.TextRect.Top + (info.TextRect.Height() - height) / 2;
    text.Bottom = text.Top + height;
  }
  // The rectangle grows one pixel on each side, with one more pixel at the bottom, and is then
  // clamped. For example, text (20,3,60,16) inside a text rectangle (20,2,100,18), not in place:
  // inflate gives (19,2,61,17), the bottom becomes 18, the top stays at max(2,1) = 2, and the
  // right is min(61,101, border right − 1).
  r = vxInflatedRect(text, 1, 1);
  r.Bottom += 1;
  // In place, the clamp pulls the top and bottom one pixel inside the text rectangle; otherwise it
  // allows one pixel outside it.
  const int dy = inplace ? -1 : 1;
  r.Left = std::max(r.Left, info.TextRect.Left - 1);
  r.Top = std::max(r.Top, info.TextRect.Top - dy);
  r.Bottom = std::min(r.Bottom, info.TextRect.Bottom + dy);
  r.Right = std::min({r.Right, info.TextRect.Right + 1, info.BorderRect.Right - 1});
  return r;
}

// --- Layout ----------------------------------------------------------------------------------------

namespace {

// What a hot-tracked frame becomes while the box is hot or focused.
TvxEditBorderStyle HotTrackedFrameStyle(TvxEditBorderStyle style, TvxHotTrackState mode) {
  return vxCheckBoxFrameStyle(style, mode == htsActive);
}

}  // namespace

TvxTextFlags TvxCustomCheckBoxViewData::GetCaptionTextFlags() {
  TvxCustomCheckBoxProperties* properties = CheckBoxProperties();
  const TAlignment alignment = properties->GetAlignment()->Horz();
  // Only the centred alignment centres the text. A right-aligned box puts its caption to the left
  // of the square, and that caption is still left-aligned in its own rectangle.
  TvxTextFlags flags = (alignment == taCenter ? vxtfAlignHCenter : vxtfAlignLeft) | vxtfShowPrefix;
  flags |= properties->MultiLine() ? vxtfNoClip | vxtfWordBreak : vxtfSingleLine;
  // In place, or on one line, the caption is centred vertically beside the square. A stand-alone
  // multi-line caption starts at the top.
  flags |= IsInplace() || !properties->MultiLine() ? vxtfAlignVCenter : vxtfAlignTop;
  return flags;
}

void TvxCustomCheckBoxViewData::CompleteViewInfoWithTextArea(TvxCustomCheckBoxViewInfo& info) {
  // This gives a first text area from the style's offsets. FillViewInfo later replaces it with the
  // caption rectangle it lays out.
  const TRect offsets = GetTextOffsets();
  info.TextRect = vxRectInsideMargins(info.ClientRect, offsets);
}

TAlignment TvxCustomCheckBoxViewData::EffectiveAlignment(const TvxCustomCheckBoxViewInfo& info) {
  TvxCustomCheckBoxProperties* properties = CheckBoxProperties();
  // An in-place cell with no caption, no request to use the alignment and no text centres the
  // square. Every other case uses the horizontal alignment.
  if (!IsInplace() || properties->ShowsCaptionInplace() || properties->UseAlignmentWhenInplace() || !info.Text.empty())
    return properties->GetAlignment()->Horz();
  return taCenter;
}

TvxCheckBoxBoxState TvxCustomCheckBoxViewData::CalcBoxState(const TvxCustomCheckBoxViewInfo& info, TPoint p,
                                                            int buttonCode, TShiftState shift) {
  // Disabled comes first, so neither a control's own tracking nor the mouse can make a disabled
  // square look hot or pressed.
  if (!Enabled) return cbbsDisabled;
  // A control tracks the mouse itself (its capture and its leaving).
  if (auto* box = dynamic_cast<TvxCustomCheckBox*>(Edit)) return box->BoxState();
  // Without a control, the box state comes from the point and buttons passed in. It is hot when
  // over the border with no button held, and pressed when the left button is held and this is the
  // press itself (button code 1) or the square was already pressed.
  if (!DesignMode && info.BorderRect.Contains(p)) {
    if (!(shift & (ssLeft | ssRight | ssMiddle))) return cbbsHot;
    if ((shift & ssLeft) && (buttonCode == 1 || info.BoxState == cbbsPressed)) return cbbsPressed;
  }
  return cbbsNormal;
}

void TvxCustomCheckBoxViewData::FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode,
                                             TShiftState shift, TvxCustomEditViewInfo& viewInfo, bool keepPressed) {
  // The base fills the shared parts first. The check-specific fields below rely on its client
  // rectangle, style and skin painter.
  TvxCustomEditViewData::FillViewInfo(canvas, bounds, p, buttonCode, shift, viewInfo, keepPressed);
  auto& info = static_cast<TvxCustomCheckBoxViewInfo&>(viewInfo);
  TvxCustomCheckBoxProperties* properties = CheckBoxProperties();
  info.DrawSelectionBar = false;
  info.EditHasTextArea = true;
  info.TextOutFlags = int(GetCaptionTextFlags());
  CompleteViewInfoWithTextArea(info);
  // The caption is the control's own caption; view data without a control leaves the text as the
  // base set it.
  if (Edit) info.Text = Edit->Caption();
  info.CaptionAlignment = EffectiveAlignment(info);

  // The frame style depends on hot tracking, so a hot-tracked box changes its frame when the view
  // info is refilled.
  info.FrameStyle = HotTrackedFrameStyle(CurrentStyle()->GetEditBorderStyle(), info.HotTrackState);
  TBitmap* glyph = properties->GlyphIfAny();
  info.Glyph = glyph;
  info.GlyphCount = properties->GlyphCount();
  info.NullStyle = properties->NullStyle();
  info.HasGlyph = vxCheckGlyphUsable(glyph, info.GlyphCount);
  TvxLookAndFeel* lookAndFeel = CurrentStyle()->GetLookAndFeel();
  // The square is native exactly when the look and feel hands the theme's button class to the XP
  // painter. IsNativeCheck and IsNativeBox make the same test.
  const bool native = lookAndFeel->PainterForThemeClass(tcButton) == &TvxWinXPLookAndFeelPainter::Painter();
  info.NativeStyle = native;
  info.FrameInset = vxCheckBoxFrameInset(info.FrameStyle, native, info.HasGlyph, info.SkinPainter != nullptr);
  // The caption colour counts as assigned when the style sets a text colour or the skin gives one
  // for this enabled state; IsCaptionEnabledLook reads this.
  info.CaptionColorAssigned = CurrentStyle()->HasAssignedValue(svTextColor) ||
                              (info.SkinPainter && info.SkinPainter->EditorTextColorForState(!Enabled) != clDefault);

  const TSize size = vxCheckMarkSize(glyph, info.GlyphCount, info.SkinPainter, native);
  const TRect client = info.ClientRect;
  TRect area = client;
  // The area the square is placed in: inset on all sides when stand-alone, only on its own side in
  // a cell whose caption is hidden, and the whole client otherwise.
  const bool captionInplace = properties->ShowsCaptionInplace();
  if (!IsInplace()) {
    area = vxInflatedRect(client, -kCheckInset, -kCheckInset);
  } else if (!captionInplace) {
    if (info.CaptionAlignment == taLeftJustify) area.Left += kCheckInset;
    if (info.CaptionAlignment == taRightJustify) area.Right -= kCheckInset;
  }
  // The square never gets wider than the area, nor negative. It is centred, then pushed to the
  // left or right edge when the area has room. For example, an area 100 wide at x 10 with a
  // 13-pixel square gives 10+43 = 53 when centred, and 10 when left-justified.
  const int width = std::min<int>(size.cx, std::max<int>(area.Width(), 0));
  int left = area.Left + (area.Width() - width) / 2;
  if (area.Width() > width && info.CaptionAlignment == taLeftJustify) left = area.Left;
  if (area.Width() > width && info.CaptionAlignment == taRightJustify) left = area.Right - width;
  const int top = area.Top + (area.Height() - size.cy) / 2;
  info.CheckRect = TRect(left, top, left + width, top + size.cy);

  // The caption area: stand-alone, inset like the square and raised one pixel; in place, inset 2
  // on the side away from the square, with the style's top and bottom text offsets.
  TRect caption = client;
  if (!IsInplace()) {
    caption = vxInflatedRect(client, -kCheckInset, -kCheckInset);
    caption.Top -= 1;
  } else {
    const TRect offsets = GetTextOffsets();
    if (info.CaptionAlignment == taRightJustify) caption.Left += kCheckInset; else caption.Right -= kCheckInset;
    caption.Top += offsets.Top;
    caption.Bottom -= offsets.Bottom;
  }
  // A centred box, or a square as wide as the client, gets no caption rectangle. Otherwise the
  // caption runs up to 3 pixels before or after the square, depending on the side.
  if (info.CaptionAlignment == taCenter || info.CheckRect.Width() >= client.Width()) {
    caption = TRect();
  } else if (info.CaptionAlignment == taRightJustify) {
    caption.Right = info.CheckRect.Left - kCaptionGap;
  } else {
    caption.Left = info.CheckRect.Right + kCaptionGap;
  }
  // A caption drawn in its disabled look, without a skin, gets one more pixel to the right and
  // below. GetButtonsAndBorderExtents takes the same pixel off the measuring width.
  if (!info.IsCaptionEnabledLook() && !info.SkinPainter && !caption.IsEmpty()) {
    caption.Right += 1;
    caption.Bottom += 1;
  }
  info.TextRect = caption;

  // A disabled view info wins over the computed state, and a held Space key shows the square
  // pressed.
  info.BoxState = CalcBoxState(info, p, buttonCode, shift);
  if (!info.Enabled) info.BoxState = cbbsDisabled;
  else if (IsSpaceKeyHeld()) info.BoxState = cbbsPressed;

  info.FocusRect = CalcFocusRect(canvas, info);
  info.FrameColor = clBtnShadow;
  // In place, a single-line frame is highlighted when hot or in design, and button shadow
  // otherwise.
  if (IsInplace() && info.FrameStyle == ebsSingle &&
      (info.BoxState == cbbsHot || (DesignMode && info.BoxState != cbbsDisabled)))
    info.FrameColor = clHighlight;
}

void TvxCustomCheckBoxViewData::ApplyValueToViewInfo(TvxCanvas* canvas, const Variant& value,
                                                     TvxCustomEditViewInfo& viewInfo) {
  auto& info = static_cast<TvxCustomCheckBoxViewInfo&>(viewInfo);
  // With no value the square shows checked; otherwise the properties map the value to its state.
  info.CheckState = NoValue ? cbsChecked : CheckBoxProperties()->GetCheckState(value);
  // In place without the caption shown, the text is dropped, so the caption is not drawn and the
  // focus rectangle below comes out empty or centred.
  if (IsInplace() && !CheckBoxProperties()->ShowsCaptionInplace()) info.Text.clear();
  info.FocusRect = CalcFocusRect(canvas, info);
}

void TvxCustomCheckBoxViewData::CompleteViewInfo(TvxCustomEditViewInfo& viewInfo) {
  // A check box never draws an editor border. This is set before the base completes the view info,
  // so the base works with no border.
  viewInfo.SetEditBorderStyle(ebsNone);
  TvxCustomEditViewData::CompleteViewInfo(viewInfo);
  // The caption's colour is the painter's editor text colour when the
  // style gives none.
  TColor background, text;
  // DrawTextContent reads this flag: only a skin-given colour is checked for readability against
  // what lies under the caption.
  viewInfo.GetEditSkinColors(background, text);
  static_cast<TvxCustomCheckBoxViewInfo&>(viewInfo).TextColorFromSkin = text != clDefault;
}

TvxCustomCheckBoxProperties* TvxCustomCheckBoxViewData::CheckBoxProperties() const {
  return static_cast<TvxCustomCheckBoxProperties*>(Properties());
}

bool TvxCustomCheckBoxViewData::IsSpaceKeyHeld() const {
  // Only a control can hold Space; view data without a control never reports it.
  auto* box = dynamic_cast<TvxCustomCheckBox*>(Edit);
  return box && box->IsSpaceKeyHeld();
}

TRect TvxCustomCheckBoxViewData::CalcFocusRect(TvxCanvas* canvas, const TvxCustomCheckBoxViewInfo& info) {
  return vxCalcCheckBoxFocusRect(canvas, info, IsInplace(), CheckBoxProperties()->ShowsCaptionInplace(),
                                 CheckBoxProperties()->FullFocusRect());
}

bool TvxCustomCheckBoxViewData::IsNativeCheck() {
  return CurrentStyle()->GetLookAndFeel()->PainterForThemeClass(tcButton) == &TvxWinXPLookAndFeelPainter::Painter();
}

// The square from the settings, the frame inset from the view info laid
// out for the measure (auto size may ask before the control's first
// layout); the caption through the text editors' measure.
void TvxCustomCheckBoxViewData::GetButtonsAndBorderExtents(TvxCanvas* canvas, const TvxEditSizeProperties& limits,
                                                           TSize& minContentSize, TvxCustomEditViewInfo& viewInfo,
                                                           TSize& extents) {
  // The base's extents come first; this adds the square, its insets and the caption to them.
  TvxCustomEditViewData::GetButtonsAndBorderExtents(canvas, limits, minContentSize, viewInfo, extents);
  TvxCustomCheckBoxProperties* properties = CheckBoxProperties();
  // The square is measured from the settings rather than the view info, since auto size may ask
  // before any layout has filled one.
  const TSize square = vxCheckMarkSize(properties->GlyphIfAny(), properties->GlyphCount(), SkinPainter(), IsNativeCheck());
  // Mnemonic marks are removed so the caption is measured as it will show.
  const String caption = Edit ? vxRemoveMnemonicMarks(Edit->Caption(), true) : String();
  const bool centred = CheckBoxProperties()->GetAlignment()->Horz() == taCenter;
  const bool withCaption = !centred && !caption.empty();
  const int layoutFlags = int(vxCanvasTextFlagsToLayoutFlags(GetCaptionTextFlags())) | vxtlCharBreak | vxtlSingleLine;
  // The square with its insets, the gap before the caption.
  extents.cx += square.cx + 2 * kCheckInset + (withCaption ? kCaptionGap : 0);
  if (!IsInplace()) {
    extents.cy += 2 * kCheckInset;
  } else {
    const auto* info = dynamic_cast<const TvxCustomCheckBoxViewInfo*>(&viewInfo);
    // In place, the height allows one pixel above and below, less whatever frame inset the
    // laid-out view info holds.
    extents.cy += 2 * (1 - (info ? info->FrameInset : 0));
  }
  minContentSize.cy = std::max<int>(minContentSize.cy, square.cy);
  // The caption's height within the width left for it.
  const String text = centred || IsInplace() ? String("Gg") : caption;
  if (!text.empty()) {
    TvxEditSizeProperties within = limits;
    if (limits.Width >= 0) {
      // An unbounded limit stays at half INT_MAX instead of being reduced. A bounded one loses the
      // width already taken by the square and the gaps, and one pixel more for a disabled,
      // non-native caption, matching the layout's widened caption.
      within.Width = limits.Width == INT_MAX ? INT_MAX / 2 : limits.Width - extents.cx;
      if (!Enabled && !IsNativeCheck()) within.Width -= 1;
      within.Width = std::max(within.Width, 0);
    }
    TSize size;
    vxCalculateTextEditContentSize(canvas, *this, text, layoutFlags, within, 0, false, size);
    minContentSize.cy = std::max<int>(minContentSize.cy, size.cy);
  }
  // In place the caption's own width counts as well, on one line.
  if (IsInplace() && withCaption) {
    TSize size;
    vxCalculateTextEditContentSize(canvas, *this, caption, layoutFlags, TvxEditSizeProperties{}, 0, false, size);
    extents.cx += size.cx;
  }
}

// --- View info ---------------------------------------------------------------------------------------

void TvxCustomCheckBoxViewInfo::CopyFrom(const TvxContainerViewInfo& source) {
  // The check fields are copied only from another check-box view info; the base then copies the
  // rest in every case.
  if (const auto* other = dynamic_cast<const TvxCustomCheckBoxViewInfo*>(&source)) {
    BoxState = other->BoxState;
    PrevBoxState = other->PrevBoxState;
    CheckState = other->CheckState;
    CheckRect = other->CheckRect;
  }
  TvxCustomTextEditViewInfo::CopyFrom(source);
}

std::unique_ptr<TvxRegion> TvxCustomCheckBoxViewInfo::ChangedRegionSince(const TvxContainerViewInfo& previous) {
  std::unique_ptr<TvxRegion> region = TvxCustomTextEditViewInfo::ChangedRegionSince(previous);
  const auto* other = dynamic_cast<const TvxCustomCheckBoxViewInfo*>(&previous);
  // A change of the square's box or check state adds the square to the region, so the square alone
  // repaints.
  if (other && (BoxState != other->BoxState || CheckState != other->CheckState))
    region->CombineWith(std::make_unique<TvxRegion>(CheckRect), roAdd);
  return region;
}

bool TvxCustomCheckBoxViewInfo::InvalidateChangedPartsInRect(TWinControl* control, const TRect& inner,
                                                             const TvxCustomEditViewInfo* previous) {
  bool invalidated = TvxCustomTextEditViewInfo::InvalidateChangedPartsInRect(control, inner, previous);
  const auto* other = dynamic_cast<const TvxCustomCheckBoxViewInfo*>(previous);
  if (other && control->HandleAllocated() && (BoxState != other->BoxState || CheckState != other->CheckState)) {
    // The check rectangle is shifted by the view info's origin into the control's window
    // coordinates before it is invalidated.
    RECT r = vxShiftedRect(CheckRect, Origin.X, Origin.Y);
    InvalidateShownWindow(control->Handle(), &r, false);
    invalidated = true;
  }
  return invalidated;
}

void TvxCustomCheckBoxViewInfo::RememberButtonStates() {
  TvxCustomTextEditViewInfo::RememberButtonStates();
  // The previous box state is what ContainerStateChanged compares with: pressed before and hot now
  // means the button was released inside.
  PrevBoxState = BoxState;
}

void TvxCustomCheckBoxViewInfo::ShiftBy(int dx, int dy) {
  TvxCustomTextEditViewInfo::ShiftBy(dx, dy);
  // The focus rectangle moves with the square, as the base moves the text rectangle.
  CheckRect = vxShiftedRect(CheckRect, dx, dy);
  FocusRect = vxShiftedRect(FocusRect, dx, dy);
}

bool TvxCustomCheckBoxViewInfo::IsCaptionEnabledLook() const {
  // The caption looks enabled whenever it is not drawn by this box alone, is enabled, has an
  // assigned colour, or is natively themed; only the remaining case takes the disabled look.
  return ImplementsInnerControl || Enabled || CaptionColorAssigned || NativeStyle;
}

// A skin's editor text colour is made for its editors, but the caption
// stands on whatever the box or its parent paints there (a skinned box on a
// form the skin does not paint): where it cannot be read at all, under 2:1,
// it gives way to the nearest colour that reads at 2:1.
TColor vxCheckBoxCaptionColor(TvxCanvas* canvas, const TRect& r, TColor preferred) {
  HDC dc = canvas->DeviceContext();
  double red = 0, green = 0, blue = 0;
  int samples = 0;
  // The background is sampled at 3 rows by 8 columns, corners included. For example, an
  // 80-pixel-wide rectangle is read at x offsets 0, 11, 22, … 79.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 8; ++column) {
      const COLORREF c = GetPixel(dc, r.Left + (r.Width() - 1) * column / 7, r.Top + (r.Height() - 1) * row / 2);
      // Points the DC cannot read, such as those outside its clip, are left out of the average. If
      // no point is readable, the preferred colour is kept.
      if (c == CLR_INVALID) continue;
      red += GetRValue(c);
      green += GetGValue(c);
      blue += GetBValue(c);
      ++samples;
    }
  if (samples == 0) return preferred;
  // The average colour serves as both grounds given to the contrast test.
  const uint32_t ground = RGB(int(red / samples), int(green / samples), int(blue / samples));
  const uint32_t text = ColorToRGB(preferred);
  const uint32_t readable = colorcontrast::ReadableOnBgr(ground, ground, text, colorcontrast::kLegible);
  // An unchanged colour returns the preferred value itself, so a system colour stays a system
  // colour.
  return readable == text ? preferred : TColor(readable);
}

void TvxCustomCheckBoxViewInfo::DrawTextContent(TvxCanvas* canvas) {
  // No text, or no caption rectangle (centred or squeezed out), draws nothing.
  if (Text.empty() || TextRect.IsEmpty()) return;
  const TColor color = TextColorFromSkin ? vxCheckBoxCaptionColor(canvas, TextRect, TextColor) : TextColor;
  vxDrawCheckBoxCaption(canvas, Text, TextRect, Font, color, TvxTextFlags(TextOutFlags), IsCaptionEnabledLook());
}

void vxPaintCheckBoxViewInfo(TvxCanvas* canvas, TvxCustomCheckBoxViewInfo& info) {
  // Under a background that is not opaque, the square is not filled, and a square that draws
  // itself (skin, glyph or native) leaves its inside to the background pass.
  const bool opaque = !info.HasNonOpaqueBackground(canvas);
  const bool squareSeeThrough = info.SkinPainter || info.HasGlyph || info.NativeStyle;
  // The inside is the check rectangle less the frame inset, which is the part the background pass
  // may leave open.
  const TRect inside = vxInflatedRect(info.CheckRect, -info.FrameInset, -info.FrameInset);
  info.DrawBackgroundInRect(canvas, info.Bounds, inside, !opaque && squareSeeThrough);
  // Every paint from a view info reads glyph strips as three-state.
  vxDrawCheckBoxSquare(canvas, info.CheckRect, info.CheckState, info.BoxState, info.Glyph, info.GlyphCount,
                       info.FrameStyle, info.NativeStyle, info.FrameColor, info.BackgroundColor, opaque,
                       info.DesignMode, info.Focused, true, info.SkinPainter, info.NullStyle);
  // The focus frame comes last, so it lies over the caption.
  if (info.CaptionAlignment != taCenter) info.DrawTextContent(canvas);
  if (!info.FocusRect.IsEmpty()) canvas->DrawFocusFrame(info.FocusRect);
}

void TvxCustomCheckBoxViewInfo::PaintContents(TvxCanvas* canvas) { vxPaintCheckBoxViewInfo(canvas, *this); }

// --- Properties -----------------------------------------------------------------------------------

TvxCustomCheckBoxProperties::TvxCustomCheckBoxProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomEditProperties(owner, cls) {}

namespace {

TPropInfo StoredWhenProperties(TPropInfo p, bool (TvxCustomCheckBoxProperties::*stored)() const) {
  // The stored test calls the given member of the properties object, which is what the streaming
  // system passes in.
  p.Stored = [stored](const TPersistent& o) { return (static_cast<const TvxCustomCheckBoxProperties&>(o).*stored)(); };
  return p;
}

// Stored unless exactly (same type, equal) the default.
TPropInfo StateValueProp(const char* name, const Variant& (TvxCustomCheckBoxProperties::*get)() const,
                         void (TvxCustomCheckBoxProperties::*set)(const Variant&), Variant def) {
  using P = TvxCustomCheckBoxProperties;
  TPropInfo p = VariantProp<P>(
      name, [get](const P& o) { return (o.*get)(); }, [set](P& o, const Variant& v) { (o.*set)(v); });
  // A null default stores any non-null value. Otherwise the value is stored unless it equals the
  // default with the same type. For example, ValueChecked set to integer 1 is stored even though
  // its default is true.
  p.Stored = [get, def](const TPersistent& o) {
    const Variant& value = (static_cast<const P&>(o).*get)();
    if (VarIsNull(def)) return !VarIsNull(value);
    return !vxVariantsEqualWithSameType(value, def);
  };
  return p;
}

}  // namespace

TvxCustomEditPropertiesClass TvxCustomCheckBoxProperties::ClassInfo() {
  // The custom class publishes no properties of its own; it only supplies the factories for
  // properties and values.
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomCheckBoxProperties", TvxCustomEditProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<TvxCustomCheckBoxProperties>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxCustomEditPropertiesValues>(owner); });
  return &info;
}

TvxCustomEditPropertiesClass TvxCheckBoxProperties::ClassInfo() {
  using P = TvxCustomCheckBoxProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxCheckBoxProperties", TvxCustomCheckBoxProperties::ClassInfo(),
      {
          // The side of the square, stored with the base's horizontal
          // alignment.
          [] {
            TPropInfo p = OrdinalProp<P>(
                "Alignment", TPropKind::Enum,
                [](const P& p) { return int64_t(const_cast<P&>(p).GetAlignment()->Horz()); },
                [](P& p, int64_t v) { p.GetAlignment()->SetHorz(TAlignment(v)); }, std::nullopt,
                {"taLeftJustify", "taRightJustify", "taCenter"});
            // Alignment is stored by the alignment's own horizontal test, not by a default value.
            p.Stored = [](const TPersistent& o) {
              return const_cast<P&>(static_cast<const P&>(o)).GetAlignment()->ShouldStoreHorz();
            };
            return p;
          }(),
          BooleanProp<P>("AllowGrayed", [](const P& p) { return p.AllowGrayed(); },
                         [](P& p, bool v) { p.SetAllowGrayed(v); }, false),
          StoredWhenProperties(StringProp<P>("DisplayChecked", [](const P& p) { return p.DisplayChecked(); },
                                             [](P& p, const String& v) { p.SetDisplayChecked(v); }),
                               &P::ShouldStoreDisplayChecked),
          StoredWhenProperties(StringProp<P>("DisplayUnchecked", [](const P& p) { return p.DisplayUnchecked(); },
                                             [](P& p, const String& v) { p.SetDisplayUnchecked(v); }),
                               &P::ShouldStoreDisplayUnchecked),
          StoredWhenProperties(StringProp<P>("DisplayGrayed", [](const P& p) { return p.DisplayGrayed(); },
                                             [](P& p, const String& v) { p.SetDisplayGrayed(v); }),
                               &P::ShouldStoreDisplayGrayed),
          BooleanProp<P>("FullFocusRect", [](const P& p) { return p.FullFocusRect(); },
                         [](P& p, bool v) { p.SetFullFocusRect(v); }, false),
          ObjectProp<P>("Glyph", [](const P& p) -> TPersistent* { return const_cast<P&>(p).GetGlyph(); }),
          OrdinalProp<P>(
              "GlyphCount", TPropKind::Integer, [](const P& p) { return int64_t(p.GlyphCount()); },
              [](P& p, int64_t v) { p.SetGlyphCount(int(v)); }, 6),
          BooleanProp<P>("ImmediatePost", [](const P& p) { return p.ImmediatePost(); },
                         [](P& p, bool v) { p.SetImmediatePost(v); }, false),
          BooleanProp<P>("MultiLine", [](const P& p) { return p.MultiLine(); }, [](P& p, bool v) { p.SetMultiLine(v); },
                         false),
          OrdinalProp<P>(
              "NullStyle", TPropKind::Enum, [](const P& p) { return int64_t(p.NullStyle()); },
              [](P& p, int64_t v) { p.SetNullStyle(TvxCheckBoxNullValueShowingStyle(v)); }, nssGrayedChecked,
              {"nssUnchecked", "nssInactive", "nssGrayedChecked"}),
          BooleanProp<P>("UseAlignmentWhenInplace", [](const P& p) { return p.UseAlignmentWhenInplace(); },
                         [](P& p, bool v) { p.SetUseAlignmentWhenInplace(v); }, false),
          StateValueProp("ValueChecked", &P::ValueChecked, &P::SetValueChecked, Variant(true)),
          StateValueProp("ValueGrayed", &P::ValueGrayed, &P::SetValueGrayed, Null()),
          StateValueProp("ValueUnchecked", &P::ValueUnchecked, &P::SetValueUnchecked, Variant(false)),
      },
      [](TPersistent* owner) { return std::make_unique<TvxCheckBoxProperties>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxCustomEditPropertiesValues>(owner); },
      // Older streams carry the caption here; it is read, never written.
      [](TPersistent& instance, TFiler& filer) {
        // The old Caption entry is handed to SetCaption. HandlePropertiesChange then moves it onto
        // the control.
        auto& properties = static_cast<P&>(instance);
        filer.DefineProperty(
            "Caption", [&properties](TReader& r) { properties.SetCaption(r.ReadString()); }, [](TWriter&) {}, false);
      });
  return &info;
}

void TvxCustomCheckBoxProperties::Assign(const TPersistent* source) {
  // The check-specific fields are copied only from another check-box properties object. The base
  // Assign runs in every case after.
  if (const auto* other = dynamic_cast<const TvxCustomCheckBoxProperties*>(source)) {
    allowGrayed_ = other->allowGrayed_;
    immediatePost_ = other->immediatePost_;
    nullStyle_ = other->nullStyle_;
    glyphCount_ = other->glyphCount_;
    // A source without a glyph leaves the target's glyph untouched rather than emptying it.
    if (other->glyph_) GetGlyph()->Assign(other->glyph_.get());
    displayChecked_ = other->displayChecked_;
    displayUnchecked_ = other->displayUnchecked_;
    displayGrayed_ = other->displayGrayed_;
    fullFocusRect_ = other->fullFocusRect_;
    multiLine_ = other->multiLine_;
    useAlignmentWhenInplace_ = other->useAlignmentWhenInplace_;
    // The three values go through SetStateValues, so a source whose values break its rules leaves
    // the target's values as they were.
    SetStateValues(other->valueChecked_, other->valueUnchecked_, other->valueGrayed_);
  }
  TvxCustomEditProperties::Assign(source);
}

// Each generated setter ignores an unchanged value and notifies only on a real change.
#define VX_CHECK_SETTER(Name, Type, field)                   \
  void TvxCustomCheckBoxProperties::Set##Name(Type value) { \
    if (field == value) return;                             \
    field = value;                                          \
    NotifyPropertiesChange();                               \
  }
VX_CHECK_SETTER(AllowGrayed, bool, allowGrayed_)
VX_CHECK_SETTER(ImmediatePost, bool, immediatePost_)
VX_CHECK_SETTER(NullStyle, TvxCheckBoxNullValueShowingStyle, nullStyle_)
VX_CHECK_SETTER(DisplayChecked, const String&, displayChecked_)
VX_CHECK_SETTER(DisplayUnchecked, const String&, displayUnchecked_)
VX_CHECK_SETTER(DisplayGrayed, const String&, displayGrayed_)
VX_CHECK_SETTER(FullFocusRect, bool, fullFocusRect_)
VX_CHECK_SETTER(MultiLine, bool, multiLine_)
VX_CHECK_SETTER(UseAlignmentWhenInplace, bool, useAlignmentWhenInplace_)
#undef VX_CHECK_SETTER

TBitmap* TvxCustomCheckBoxProperties::GetGlyph() {
  // The glyph is created on first request. Asking for it to stream or edit makes an empty bitmap,
  // which vxCheckGlyphUsable still refuses.
  if (!glyph_) glyph_ = std::make_unique<TBitmap>();
  return glyph_.get();
}

void TvxCustomCheckBoxProperties::SetCaption(const String& value) {
  // The assigned flag tells HandlePropertiesChange to move the caption onto the control and clear
  // the flag.
  caption_ = value;
  captionAssigned_ = true;
  NotifyPropertiesChange();
}

bool TvxCustomCheckBoxProperties::ShouldStoreDisplayChecked() const {
  // A display text is stored only when it differs, ignoring case, from the resource default.
  return !SameText(displayChecked_, vxFetchResString(vxSEditCheckBoxChecked));
}
bool TvxCustomCheckBoxProperties::ShouldStoreDisplayUnchecked() const {
  return !SameText(displayUnchecked_, vxFetchResString(vxSEditCheckBoxUnchecked));
}
bool TvxCustomCheckBoxProperties::ShouldStoreDisplayGrayed() const {
  return !SameText(displayGrayed_, vxFetchResString(vxSEditCheckBoxGrayed));
}

// A missing bitmap is refused: the glyph is emptied by assigning an empty
// one, so that a slip cannot silently drop the strip.
void TvxCustomCheckBoxProperties::SetGlyph(const TBitmap* value) {
  // Null is refused with an exception instead of clearing the glyph.
  if (!value) throw EvxEditError("The check box glyph cannot be nil");
  GetGlyph()->Assign(value);
  NotifyPropertiesChange();
}

void TvxCustomCheckBoxProperties::SetGlyphCount(int value) {
  // Counts below one and unchanged counts are ignored. Without a glyph object the count changes
  // nothing painted, so there is no notification.
  if (value < 1 || value == glyphCount_) return;
  glyphCount_ = value;
  if (glyph_) NotifyPropertiesChange();
}

bool TvxCustomCheckBoxProperties::IsNewStateValue(const Variant& value, bool nullAllowed) const {
  const auto* owner = dynamic_cast<const TComponent*>(GetOwner());
  // While the owner loads, any value is taken, since streamed values arrive one at a time and may
  // clash with defaults not yet replaced.
  if (owner && owner->IsLoading()) return true;
  if (VarIsNull(value) && !nullAllowed) return false;
  // A new value must differ, with type, from all three current values, its own included, so
  // setting the same value is a no-op. For example, with checked true and unchecked false,
  // SetValueUnchecked(true) is refused.
  return !vxVariantsEqualWithSameType(value, valueChecked_) && !vxVariantsEqualWithSameType(value, valueUnchecked_) &&
         !vxVariantsEqualWithSameType(value, valueGrayed_);
}

void TvxCustomCheckBoxProperties::SetValueChecked(const Variant& value) {
  if (!IsNewStateValue(value, false)) return;
  valueChecked_ = value;
  NotifyPropertiesChange();
}

void TvxCustomCheckBoxProperties::SetValueUnchecked(const Variant& value) {
  if (!IsNewStateValue(value, false)) return;
  valueUnchecked_ = value;
  NotifyPropertiesChange();
}

void TvxCustomCheckBoxProperties::SetValueGrayed(const Variant& value) {
  if (!IsNewStateValue(value, true)) return;
  valueGrayed_ = value;
  NotifyPropertiesChange();
}

void TvxCustomCheckBoxProperties::SetStateValues(const Variant& checked, const Variant& unchecked,
                                                 const Variant& grayed) {
  // Checked and unchecked must both be non-null, and all three must differ with type; grayed may
  // be null. Any failure keeps the old three.
  if (VarIsNull(checked) || VarIsNull(unchecked) || vxVariantsEqualWithSameType(checked, unchecked) ||
      vxVariantsEqualWithSameType(checked, grayed) || vxVariantsEqualWithSameType(unchecked, grayed))
    return;
  valueChecked_ = checked;
  valueUnchecked_ = unchecked;
  valueGrayed_ = grayed;
  NotifyPropertiesChange();
}

TvxCheckBoxState TvxCustomCheckBoxProperties::GetCheckState(const Variant& value) const {
  // Mapping uses the looser variant comparison, while validity uses same-type equality. Any value
  // matching neither checked nor unchecked counts as grayed.
  if (vxCompareVariantsEqual(value, valueChecked_)) return cbsChecked;
  if (vxCompareVariantsEqual(value, valueUnchecked_)) return cbsUnchecked;
  return cbsGrayed;
}

bool TvxCustomCheckBoxProperties::IsUnknownValue(const Variant& value) const {
  return !vxCompareVariantsEqual(value, valueChecked_) && !vxCompareVariantsEqual(value, valueUnchecked_) &&
         !vxCompareVariantsEqual(value, valueGrayed_);
}

// States outside the three give an empty variant.
Variant TvxCustomCheckBoxProperties::StateValue(int state) const {
  switch (state) {
    case cbsUnchecked: return valueUnchecked_;
    case cbsChecked: return valueChecked_;
    case cbsGrayed: return valueGrayed_;
  }
  return Variant();
}

Variant TvxCustomCheckBoxProperties::PrepareDisplayValue(const Variant& value, bool) {
  // The display value is the state's number, not the stored value.
  return Variant(int(GetCheckState(value)));
}

bool TvxCustomCheckBoxProperties::AreEditValuesEqual(const Variant& a, const Variant& b) {
  // Two values are equal for editing when they show the same state. For example, two different
  // unknown values are both grayed.
  return GetCheckState(a) == GetCheckState(b);
}

String TvxCustomCheckBoxProperties::GetDisplayTextFor(const Variant& value, bool, bool) {
  switch (GetCheckState(value)) {
    case cbsChecked: return displayChecked_;
    case cbsUnchecked: return displayUnchecked_;
    // Every value that is neither checked nor unchecked shows the grayed text.
    default: return displayGrayed_;
  }
}

bool TvxCustomCheckBoxProperties::IsEditValueValid(const Variant& value) {
  // Only a value equal with type to one of the three is valid, which is stricter than the mapping
  // in GetCheckState.
  return vxVariantsEqualWithSameType(value, valueChecked_) || vxVariantsEqualWithSameType(value, valueUnchecked_) ||
         vxVariantsEqualWithSameType(value, valueGrayed_);
}

TvxCustomEditClass TvxCustomCheckBoxProperties::GetEditControlClass() { return TvxCheckBox::ClassInfo(); }

TvxCustomEditViewInfoClass TvxCustomCheckBoxProperties::GetEditViewInfoClass() {
  return [] { return std::make_unique<TvxCustomCheckBoxViewInfo>(); };
}

TvxCustomEditViewDataClass TvxCustomCheckBoxProperties::GetViewDataClass() {
  return [](TvxCustomEditProperties* properties, TvxCustomEditStyle* style, bool inplace) {
    return std::make_unique<TvxCustomCheckBoxViewData>(properties, style, inplace);
  };
}

// --- The control ----------------------------------------------------------------------------------

TClass TvxCheckBoxStyleClass() {
  static const TClassInfo info("TvxCheckBoxStyle", TvxEditStyleClass(), {});
  return &info;
}

namespace {

// The Normal style of a check box draws no editor border; the state
// styles are plain editor styles.
TvxContainerStyle* CreateCheckBoxStyle(TPersistent* owner, TvxContainerStyleState state, TvxContainerStyle* parent,
                                       bool directAccess) {
  // Only the Normal state gets the check-box style class; the other states get plain editor
  // styles.
  if (state == cssNormal) return new TvxCheckBoxStyle(owner, state, parent, directAccess);
  return vxCreateEditStyle(owner, state, parent, directAccess);
}

}  // namespace

TvxCustomEditClass TvxCustomCheckBox::ClassInfo() {
  static const TvxEditClassInfo info("TvxCustomCheckBox", TvxCustomEdit::ClassInfo(), {}, {},
                                     TvxCustomCheckBoxProperties::ClassInfo(), {}, {}, {}, CreateCheckBoxStyle);
  return &info;
}

TvxCustomEditClass TvxCheckBox::ClassInfo() {
  using C = TvxCheckBox;
  static const TvxEditClassInfo info(
      "TvxCheckBox", TvxCustomCheckBox::ClassInfo(),
      [] {
        // Its caption, and its parent's colour by default.
        std::vector<TPropInfo> list{vxControlPropertyAgain("Caption"), vxControlPropertyAgain("ParentColor", 1)};
        list.push_back(BooleanProp<C>(
            "ParentBackground", [](const C& c) { return c.ParentBackground(); },
            [](C& c, bool v) { c.SetParentBackground(v); }, true));
        list.push_back(ObjectProp<C>("Properties", [](const C& c) -> TPersistent* { return c.CheckProperties(); }));
        TPropInfo state = OrdinalProp<C>(
            "State", TPropKind::Enum, [](const C& c) { return int64_t(const_cast<C&>(c).GetState()); },
            [](C& c, int64_t v) { c.SetState(TvxCheckBoxState(v)); }, std::nullopt,
            {"cbsUnchecked", "cbsChecked", "cbsGrayed"});
        state.Stored = [](const TPersistent& o) { return const_cast<C&>(static_cast<const C&>(o)).ShouldStoreState(); };
        list.push_back(state);
        // The state again, as a flag: never stored.
        list.push_back(StoredWhen<C>(BooleanProp<C>(
                                         "Checked", [](const C& c) { return const_cast<C&>(c).GetChecked(); },
                                         [](C& c, bool v) { c.SetChecked(v); }),
                                     [](const C&) { return false; }));
        // The state stands for the value in a form.
        list.push_back(UnpublishedProp("EditValue"));
        return list;
      }(),
      [](TComponent* owner) { return new TvxCheckBox(owner); }, TvxCheckBoxProperties::ClassInfo(), {}, {}, {},
      CreateCheckBoxStyle);
  return &info;
}

TvxCustomCheckBox::TvxCustomCheckBox(TComponent* owner, TvxCustomEditClass cls) : TvxCustomEdit(owner, cls) {
  // The box captures the mouse so a press can track leaving and coming back. Double clicks are
  // turned off, so a second quick click is another single click.
  SetControlStyle((ControlStyle() | csCaptureMouse) & ~csDoubleClicks);
  SetTabStop(true);
  SetWidth(121);
  // The container asked before this class was there.
  if (!IsEmbeddedEditor() && !Style()->HasAssignedValue(svColor)) SetParentColor(true);
  // The initial unchecked value is stored with value change locked, so construction fires no
  // change.
  LockValueChange(true);
  StoreEditValue(CheckProperties()->ValueUnchecked());
  LockValueChange(false);
}

TvxCustomCheckBoxProperties* TvxCustomCheckBox::CheckProperties() const {
  return static_cast<TvxCustomCheckBoxProperties*>(Properties());
}

TvxCheckBoxState TvxCustomCheckBox::GetState() {
  // The state is read through the active properties, so the mapping follows whichever properties
  // are in force.
  auto* properties = static_cast<TvxCustomCheckBoxProperties*>(ResolveActiveProperties());
  return properties->GetCheckState(GetEditValue());
}

void TvxCustomCheckBox::SetState(TvxCheckBoxState value) {
  // A state set while streaming is remembered and applied by Loaded; the loading_ flag lets
  // Loaded's own call through.
  if (IsLoading() && !loading_) {
    loadedState_ = value;
    stateSetWhileLoading_ = true;
    return;
  }
  if (value == GetState()) return;
  Variant edit;
  // The state number is turned into the matching stored value and assigned as the edit value.
  NormalizeEditValue(Variant(int(value)), edit, false);
  AssignEditValue(edit);
}

void TvxCustomCheckBox::NormalizeEditValue(const Variant& state, Variant& value, bool) {
  auto* properties = static_cast<TvxCustomCheckBoxProperties*>(ResolveActiveProperties());
  value = properties->StateValue(state.AsInteger());
}

void TvxCustomCheckBox::ResetToDefaultValue() { SetChecked(false); }

void TvxCustomCheckBox::StoreEditValue(const Variant& v) {
  // Follow-up work runs only when the stored value changes the state. A different value showing
  // the same state fires nothing.
  const TvxCheckBoxState before = GetState();
  TvxCustomEdit::StoreEditValue(v);
  if (GetState() == before) return;
  // The view info's state is updated and the square invalidated before Click and the change
  // notice, so handlers see the new state.
  CheckViewInfo()->CheckState = GetState();
  InvalidateCheckRect();
  Click();
  NotifyChange();
  RefreshFromCursor(false);
}

bool TvxCustomCheckBox::ShouldStoreState() {
  auto* link = dynamic_cast<TvxCheckBoxActionLink*>(ActionLink());
  // Without an action linked to the checked state, the state is always stored. With one, it is
  // stored only when it differs from the action's Checked.
  if (!link || !link->IsCheckedLinked()) return true;
  return static_cast<TCustomAction*>(link->Action())->Checked() != GetChecked();
}

// A state read from a stream is applied once the box is whole, without
// OnClick or change events.
void TvxCustomCheckBox::Loaded() {
  // loading_ makes SetState apply instead of deferring, and the two locks keep OnClick and change
  // notices quiet.
  loading_ = true;
  LockChangeEvents(true);
  LockValueChange(true);
  try {
    TvxCustomEdit::Loaded();
    // A state read from the stream is applied. Otherwise a box not bound to data storage is reset
    // to unchecked.
    if (stateSetWhileLoading_)
      SetState(loadedState_);
    else if (!IsDataStorageBound())
      SetState(cbsUnchecked);
  } catch (...) {
    // On an exception the flags and locks are restored in the same order as on the normal path,
    // then the exception is rethrown.
    stateSetWhileLoading_ = loading_ = false;
    LockValueChange(false);
    LockChangeEvents(false, false);
    throw;
  }
  stateSetWhileLoading_ = loading_ = false;
  LockValueChange(false);
  LockChangeEvents(false, false);
}

void TvxCustomCheckBox::Toggle() {
  auto* properties = static_cast<TvxCustomCheckBoxProperties*>(ResolveActiveProperties());
  LockChangeEvents(true);
  SetUserEditInProgress(true);
  // A handler that raises leaves the locks as they were: the next toggle
  // fires its events again.
  try {
    // The cycle: unchecked goes to grayed when AllowGrayed is set and to checked otherwise;
    // checked goes to unchecked; grayed goes to checked.
    switch (GetState()) {
      case cbsUnchecked: SetState(properties->AllowGrayed() ? cbsGrayed : cbsChecked); break;
      case cbsChecked: SetState(cbsUnchecked); break;
      case cbsGrayed: SetState(cbsChecked); break;
    }
  } catch (...) {
    SetUserEditInProgress(false);
    LockChangeEvents(false, false);
    throw;
  }
  SetUserEditInProgress(false);
  // Change events are unlocked only after the new state is in place; posting follows only when
  // allowed and valid.
  LockChangeEvents(false);
  if (properties->ImmediatePost() && CanPostEditValue() && ValidateEditValue(true)) PostEditValue(false);
}

// --- Input ----------------------------------------------------------------------------------------

// Where the mouse is comes from the mouse messages the box gets (all of
// them while a press holds the capture) and from leaving it: asking the
// system at each paint costs round trips to the window server.
void TvxCustomCheckBox::TrackMouse(int x, int y) { mouseInside_ = ClientRect().Contains(TPoint(x, y)); }

// The order matters: disabled beats everything, a held Space beats the mouse, design time ignores
// the mouse, and a held button shows pressed only while the mouse is inside.
TvxCheckBoxBoxState TvxCustomCheckBox::BoxState() {
  if (!Enabled()) return cbbsDisabled;
  if (spaceHeld_) return cbbsPressed;
  // In design the mouse places the box, it does not press it.
  if (IsDesigning()) return cbbsNormal;
  if (mousePressed_) return mouseInside_ ? cbbsPressed : cbbsNormal;
  return mouseInside_ ? cbbsHot : cbbsNormal;
}

void TvxCustomCheckBox::RefreshBox() {
  // The square is invalidated only when its look differs from the one last painted, so mouse moves
  // that change nothing cost no paint.
  if (BoxState() != paintedBox_) InvalidateCheckRect();
}

// A press inside captures the mouse: the square looks pressed while the
// mouse is inside, and a release inside toggles, also after leaving and
// coming back while the button was held.
void TvxCustomCheckBox::HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The pressed flag and position are set before the base runs, so the layout the base triggers
  // already sees the press.
  if (button == mbLeft) mousePressed_ = true;
  TrackMouse(x, y);
  TvxCustomEdit::HandleMouseDown(button, shift, x, y);
  RefreshBox();
}

void TvxCustomCheckBox::HandleMouseMove(TShiftState shift, int x, int y) {
  TrackMouse(x, y);
  TvxCustomEdit::HandleMouseMove(shift, x, y);
  RefreshBox();
}

void TvxCustomCheckBox::HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Clearing the pressed flag while inside turns pressed into hot; ContainerStateChanged toggles
  // on that pair.
  if (button == mbLeft) mousePressed_ = false;
  TrackMouse(x, y);
  TvxCustomEdit::HandleMouseUp(button, shift, x, y);
  RefreshBox();
}

void TvxCustomCheckBox::ContainerStateChanged() {
  TvxCustomEdit::ContainerStateChanged();
  const TvxCustomCheckBoxViewInfo* info = CheckViewInfo();
  // Pressed before and hot now means the left button was released inside the box. A release after
  // leaving gives normal and does not toggle.
  if (info->PrevBoxState == cbbsPressed && info->BoxState == cbbsHot) Toggle();
}

// Runs after the base handling and clears the clicked flag, while ContainerStateChanged toggles on
// the release.
void TvxCustomCheckBox::HandleLButtonUp(TMessage&) { SetControlState(ControlState() & ~csClicked); }

void TvxCustomCheckBox::HandleEditKeyDown(uint16_t& key, TShiftState shift) {
  const TvxCheckBoxBoxState box = BoxState();
  // Space presses the square only stand-alone and from normal or hot, so it cannot start while the
  // mouse holds it or the box is disabled. The key is zeroed so the base ignores it.
  if (key == VK_SPACE && !IsInplaceMode() && (box == cbbsNormal || box == cbbsHot)) {
    spaceHeld_ = true;
    RefreshFromCursor(false);
    RefreshBox();
    key = 0;
    return;
  }
  TvxCustomEdit::HandleEditKeyDown(key, shift);
}

void TvxCustomCheckBox::HandleEditKeyUp(uint16_t& key, TShiftState shift) {
  // Releasing a Space that pressed the square shows it normal again and toggles.
  if (key == VK_SPACE && spaceHeld_) {
    spaceHeld_ = false;
    key = 0;
    CheckViewInfo()->BoxState = cbbsNormal;
    InvalidateCheckRect();
    Toggle();
    return;
  }
  TvxCustomEdit::HandleEditKeyUp(key, shift);
}

void TvxCustomCheckBox::HandleEditKeyPress(char& key) {
  // Space characters are always swallowed. In place, where the key-down path is skipped, the
  // character itself toggles unless the square is already pressed.
  if (key == ' ') {
    if (IsInplaceMode() && BoxState() != cbbsPressed) Toggle();
    key = 0;
    return;
  }
  TvxCustomEdit::HandleEditKeyPress(key);
}

void TvxCustomCheckBox::DoExit() {
  // Leaving the box while Space is held cancels the press without toggling.
  if (spaceHeld_) {
    spaceHeld_ = false;
    CheckViewInfo()->BoxState = cbbsNormal;
    InvalidateCheckRect();
  }
  TvxCustomEdit::DoExit();
}

void TvxCustomCheckBox::TextPropertyChanged() {
  TvxCustomEdit::TextPropertyChanged();
  // A new caption can change the measured height, so auto size runs again.
  ApplyAutoSize();
  Invalidate();
}

// The height follows the caption (measured by the view data).
void TvxCustomCheckBox::ApplyAutoSize() {
  // Setting the bounds to their current values lets auto size compute the height from the caption
  // again; this is skipped while loading.
  if (IsAutoSizeActive() && !IsLoading()) SetBounds(Left(), Top(), Width(), Height());
}

TvxEditSizeProperties TvxCustomCheckBox::GetAutoSizeConstraints() {
  TvxEditSizeProperties c;
  // The height is free and the width is held at the current width, so only the height follows the
  // caption; single-line boxes are limited to one line.
  c.Height = -1;
  c.MaxLineCount = CheckProperties()->MultiLine() ? 0 : 1;
  c.Width = Width();
  return c;
}

// The check box has no edges.
TvxContainerStyleValues TvxCustomCheckBox::GetUnsupportedStyleValues() {
  return TvxCustomEdit::GetUnsupportedStyleValues() | vxStyleValueBit(svEdges);
}

void TvxCustomCheckBox::HandlePropertiesChange(TObject* sender) {
  TvxCustomCheckBoxProperties* properties = CheckProperties();
  // A caption streamed into the properties is moved onto the control once, and the flag is
  // cleared.
  if (properties->IsCaptionAssigned()) {
    properties->ClearCaptionAssigned();
    SetCaption(properties->Caption());
  }
  TvxCustomCheckBoxViewInfo* info = CheckViewInfo();
  const TvxCheckBoxState state = GetState();
  // New state values can change what the current value shows. For example, changing ValueChecked
  // from true to 1 while the value is true makes it grayed. The square is then repainted and,
  // unless events are locked, Click and the change notice fire.
  if (info->CheckState != state) {
    info->CheckState = state;
    InvalidateCheckRect();
    if (!AreChangeEventsLocked()) {
      Click();
      NotifyChange();
    }
  }
  TvxCustomEdit::HandlePropertiesChange(sender);
  ApplyAutoSize();
}

void TvxCustomCheckBox::ActionChange(TObject* sender, bool checkDefaults) {
  TvxCustomEdit::ActionChange(sender, checkDefaults);
  auto* action = dynamic_cast<TCustomAction*>(sender);
  // While loading, or with no action, nothing is copied. Otherwise the action's Checked is
  // applied, with value change and events locked; when defaults are being checked, only an
  // unchecked box takes it.
  if (loading_ || !action) return;
  if (!checkDefaults || !GetChecked()) vxCheckBoxSetCheckedLocked(this, action->Checked());
}

TControlActionLinkClass TvxCustomCheckBox::GetActionLinkClass() { return NewActionLink<TvxCheckBoxActionLink>; }

void TvxCustomCheckBox::Dispatch(TMessage& m) {
  static constexpr TMessageEntry<TvxCustomCheckBox> table[] = {
      {WM_LBUTTONUP, TBaseCall::After, &TvxCustomCheckBox::HandleLButtonUp},
      {CM_DIALOGCHAR, TBaseCall::Instead, &TvxCustomCheckBox::HandleDialogChar},
      {CM_PARENTCOLORCHANGED, TBaseCall::Before, &TvxCustomCheckBox::HandleParentColorChanged},
  };
  // The three messages go to their handlers before, after or instead of the base handling, as the
  // table states; the rest go to the editor base.
  DispatchMessageTable<TvxCustomEdit>(this, table, m);
}

// The square is native when the theme's button part draws it, as the view
// data decides it.
bool TvxCustomCheckBox::IsNativeBox() {
  return Style()->GetLookAndFeel()->PainterForThemeClass(tcButton) == &TvxWinXPLookAndFeelPainter::Painter();
}

void TvxCustomCheckBox::HandleParentColorChanged(TMessage&) {
  // A native box drawn over its parent's background repaints when the parent's colour changes.
  if (IsNativeBox() && ParentBackground()) Invalidate();
}

bool TvxCustomCheckBox::NeedsParentBackground() {
  return ParentBackground() && !IsInplaceMode() && !Transparent() && IsNativeBox();
}

TRect TvxCustomCheckBox::GetFrameBounds() {
  // A native box with a transparent border keeps its frame two pixels in from the client edge.
  if (!IsInplaceMode() && IsNativeBox() && Style()->GetTransparentBorder())
    return vxInflatedRect(ClientRect(), -2, -2);
  return TvxCustomEdit::GetFrameBounds();
}

// The caption's accelerator focuses the box and toggles it.
void TvxCustomCheckBox::HandleDialogChar(TMessage& m) {
  // A character that is not this caption's accelerator, or a box that cannot take focus, goes to
  // the base handler.
  if (!IsAccel(m.CharCode(), Caption()) || !CanFocus()) return TvxCustomEdit::Dispatch(m);
  SetFocus();
  // The box toggles only if the focus actually arrived, so a refused focus change leaves the state
  // alone.
  if (Focused()) Toggle();
  m.Result = 1;
}

void TvxCustomCheckBox::NotifyMouseEnter(TControl* control) {
  RefreshBox();
  TvxCustomEdit::NotifyMouseEnter(control);
}

void TvxCustomCheckBox::NotifyMouseLeave(TControl* control) {
  // Leaving clears the inside flag before the refresh, so a hot or pressed square turns normal.
  mouseInside_ = false;
  RefreshBox();
  TvxCustomEdit::NotifyMouseLeave(control);
}

void vxCheckBoxSetCheckedLocked(TvxCustomCheckBox* box, bool value) {
  // Both locks are released in reverse order on both paths, so an exception from SetChecked leaves
  // the box unlocked.
  box->LockValueChange(true);
  box->LockChangeEvents(true);
  try {
    box->SetChecked(value);
  } catch (...) {
    box->LockChangeEvents(false, false);
    box->LockValueChange(false);
    throw;
  }
  box->LockChangeEvents(false, false);
  box->LockValueChange(false);
}

bool TvxCheckBoxActionLink::IsCheckedLinked() const {
  // A grayed box is not linked, so the action neither sets it nor counts against storing its
  // state.
  return dynamic_cast<TCustomAction*>(Action()) && CheckBox()->GetState() != cbsGrayed;
}

void TvxCheckBoxActionLink::SetChecked(bool value) {
  if (IsCheckedLinked()) vxCheckBoxSetCheckedLocked(CheckBox(), value);
}

// --- Caption items ------------------------------------------------------------------------------

void TvxCaptionItem::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TvxCaptionItem*>(source);
  // Items of any other type go to the collection item's own Assign.
  if (!other) return TCollectionItem::Assign(source);
  SetCaption(other->caption_);
  SetTag(other->tag_);
}

void TvxCaptionItem::SetCaption(const String& value) {
  if (caption_ == value) return;
  caption_ = value;
  auto* items = dynamic_cast<TvxOwnedInterfacedCollection*>(Collection());
  // In a sorted collection, a new caption re-sorts the items; otherwise only this item reports a
  // change.
  if (items && items->Sorted())
    items->Sort();
  else
    Changed(false);
}

void TvxCaptionItem::SetTag(intptr_t value) {
  if (tag_ == value) return;
  tag_ = value;
  Changed(false);
}

int TvxCaptionItems::CompareOrder(TCollectionItem* item1, TCollectionItem* item2) {
  // Sorting compares captions by locale, ignoring case.
  return AnsiCompareText(static_cast<TvxCaptionItem*>(item1)->Caption(),
                         static_cast<TvxCaptionItem*>(item2)->Caption());
}

TClass TvxCaptionItemClass() {
  using I = TvxCaptionItem;
  static const TClassInfo info(
      "TvxCaptionItem", TCollectionItemClass(),
      {
          StringProp<I>("Caption", [](const I& i) { return i.Caption(); },
                        [](I& i, const String& v) { i.SetCaption(v); }),
          IntegerProp<I>("Tag", [](const I& i) { return int64_t(i.Tag()); },
                         [](I& i, int64_t v) { i.SetTag(intptr_t(v)); }, 0),
      });
  return &info;
}

// --- Layout and painting --------------------------------------------------------------------------

TvxCustomCheckBoxViewInfo* TvxCustomCheckBox::CheckViewInfo() const {
  return static_cast<TvxCustomCheckBoxViewInfo*>(GetViewInfo());
}

// With the mouse where the box last saw it: asking the system at each
// paint costs round trips to the window server.
void TvxCustomCheckBox::LayOut() {
  const TRect client = ClientRect();
  // The box uses the mouse state it tracked itself: the client centre stands for inside and
  // (-1,-1) for outside, with the left button reported while pressed.
  const TPoint p = mouseInside_ ? TPoint(client.Left + client.Width() / 2, client.Top + client.Height() / 2)
                                : TPoint(-1, -1);
  CalculateViewInfo(p, 0, mousePressed_ ? TShiftState(ssLeft) : TShiftState(0), false);
}

TRect TvxCustomCheckBox::CheckRect() {
  // Each rectangle getter lays out first, so it returns values for the current state and size.
  LayOut();
  return CheckViewInfo()->CheckRect;
}

TRect TvxCustomCheckBox::CaptionRect() {
  LayOut();
  return CheckViewInfo()->TextRect;
}

TRect TvxCustomCheckBox::FocusRect() {
  LayOut();
  return CheckViewInfo()->FocusRect;
}

void TvxCustomCheckBox::InvalidateCheckRect() {
  // Without a window handle there is nothing to invalidate; the next paint lays the box out
  // anyway.
  if (!HandleAllocated()) return;
  RECT r = CheckViewInfo()->CheckRect;
  InvalidateShownWindow(Handle(), &r, false);
}

// The view info is laid out for the moment before it paints: the box
// state and the focus come from the control as it is now.
void TvxCustomCheckBox::PaintControl() {
  LayOut();
  TvxCustomCheckBoxViewInfo* info = CheckViewInfo();
  info->CheckState = GetState();
  // The box state painted is recorded, so RefreshBox can tell when the look has changed.
  paintedBox_ = info->BoxState;
  TvxCustomEdit::PaintControl();
}

// --- Filter rows and the module ------------------------------------------------------------

TvxCustomFilterEditHelperClass TvxFilterCheckBoxHelper::ClassInfo() {
  // A single static helper instance backs the class info, which derives from the combo box filter
  // helper.
  static const TvxFilterCheckBoxHelper helper;
  static const TvxFilterEditHelperClassInfo info("TvxFilterCheckBoxHelper", TvxFilterComboBoxHelper::ClassInfo(),
                                                 helper);
  return &info;
}

// The list comes from the check box's values; nothing else of them is
// copied.
void TvxFilterCheckBoxHelper::PrepareFilterProperties(TvxCustomEditProperties* properties,
                                                      const TvxCustomEditProperties& source, bool) const {
  auto* combo = dynamic_cast<TvxCustomComboBoxProperties*>(properties);
  auto* check = dynamic_cast<TvxCustomCheckBoxProperties*>(const_cast<TvxCustomEditProperties*>(&source));
  if (!combo || !check) return;
  // The filter list offers only checked and unchecked, in that order, as a fixed list. Grayed is
  // not offered, and the check box's events are not carried over.
  combo->GetItems()->Clear();
  combo->GetItems()->Add(check->GetDisplayTextFor(check->ValueChecked(), false, false));
  combo->GetItems()->Add(check->GetDisplayTextFor(check->ValueUnchecked(), false, false));
  combo->SetDropDownListStyle(lsFixedList);
  combo->AttachDefaultValuesProvider(nullptr);
  ClearPropertiesEvents(combo);
}

void TvxFilterCheckBoxHelper::GetFilterValueAndText(TvxCustomEdit* edit, TvxCustomEditProperties* properties,
                                                    String& text, Variant& value) const {
  auto* combo = dynamic_cast<TvxCustomComboBox*>(edit);
  auto* check = dynamic_cast<TvxCustomCheckBoxProperties*>(properties);
  const int index = combo ? combo->GetItemIndex() : -1;
  // Item 0 stands for the checked value and item 1 for the unchecked value. No selection, or
  // missing properties, gives null and empty text.
  value = !check || index < 0 || index > 1 ? Null() : index == 0 ? check->ValueChecked() : check->ValueUnchecked();
  text = VarIsNull(value) ? String() : check->GetDisplayTextFor(value, false, false);
}

void TvxFilterCheckBoxHelper::ApplyFilterValue(TvxCustomEdit* edit, TvxCustomEditProperties* properties,
                                               const Variant& value) const {
  auto* combo = dynamic_cast<TvxCustomComboBox*>(edit);
  auto* check = dynamic_cast<TvxCustomCheckBoxProperties*>(properties);
  if (!combo || !check) return;
  const auto state = TvxCheckBoxState(check->PrepareDisplayValue(value, combo->IsFocusedWithInner()).AsInteger());
  // A value showing grayed, or any state other than the two listed, leaves the list with no
  // selection.
  combo->SetItemIndex(state == cbsChecked ? 0 : state == cbsUnchecked ? 1 : -1);
}

TvxFilterOperators TvxFilterCheckBoxHelper::GetAllowedFilterOperators(TvxValueTypeClass, bool) const {
  return vxFilterOperator(1) | vxFilterOperator(2) | vxFilterOperator(9) | vxFilterOperator(10);
}

void vxCheckBoxModuleInitialize() {
  // The classes, the repository entry and the filter helper are registered, and the mark mask is
  // built for the flat looks.
  RegisterPersistentClasses({TvxCheckBoxStyleClass(), TvxCheckBoxProperties::ClassInfo(), TvxCheckBox::ClassInfo()});
  vxRegisteredEditPropertiesList().Register(TvxCheckBoxProperties::ClassInfo(),
                                            vxFetchResString(svxSEditRepositoryCheckBoxItem));
  vxFilterEditsController().RegisterHelper(TvxCheckBoxProperties::ClassInfo(),
                                           TvxFilterCheckBoxHelper::ClassInfo());
  vxLoadCheckMarkMask();
}

void vxCheckBoxModuleFinalize() {
  // The mask is freed first, then everything is unregistered in the reverse of the order it was
  // registered.
  vxFreeCheckMarkMask();
  vxFilterEditsController().UnregisterHelper(TvxCheckBoxProperties::ClassInfo(),
                                             TvxFilterCheckBoxHelper::ClassInfo());
  vxRegisteredEditPropertiesList().Unregister(TvxCheckBoxProperties::ClassInfo());
  UnregisterPersistentClass(TvxCheckBox::ClassInfo());
  UnregisterPersistentClass(TvxCheckBoxStyleClass());
  UnregisterPersistentClass(TvxCheckBoxProperties::ClassInfo());
}
