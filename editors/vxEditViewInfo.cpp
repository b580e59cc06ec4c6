// The editor's view info: painting the background, border and buttons,
// hit tests and hints, and invalidating what changed since the last
// layout.
#include "editors/vxEditViewInfo.h"

#include <algorithm>

#include "editors/vxEditPaint.h"
#include "foundation/vdOffice11.h"
#include "foundation/vdCore.h"
#include "foundation/vdThemeManager.h"
#include "foundation/vdUxTheme.h"
#include "foundation/vxGraphicsBlend.h"
#include "foundation/vxLookAndFeelPaintersOffice11.h"
#include "platform/ui/HintWindow.h"

namespace {

// The text flags of a caption button by its content alignment, plus
// vertically centred, single line, the accelerator shown and an end
// ellipsis.
constexpr TvxTextFlags kButtonTextFlags = vxtfAlignVCenter | vxtfSingleLine | vxtfShowPrefix | vxtfEndEllipsis;

// Left and right justification map to their own flags; any other alignment centres horizontally.
// DrawButtonText joins the result with kButtonTextFlags.
TvxTextFlags AlignmentTextFlags(TAlignment alignment) {
  switch (alignment) {
    case taLeftJustify: return vxtfAlignLeft;
    case taRightJustify: return vxtfAlignRight;
    default: return vxtfAlignHCenter;
  }
}

// The ordinal of state indexes the table, so the first four edit-button states map in order to
// disabled, normal, pressed and hot. A state past the fourth has no entry.
TvxButtonState PainterButtonState(TvxEditButtonState state) {
  static constexpr TvxButtonState kStates[] = {vxbsDisabled, vxbsNormal, vxbsPressed, vxbsHot};
  return kStates[state];
}

// A one-pixel frame in color; r moves in by one on every side.
void DrawFrame(TvxCanvas* canvas, TRect& r, TColor color) { vxDrawEdgeLines(canvas, r, vxAllBorders, color); }

// A one-pixel frame, leftTop on the left and top, rightBottom on the right
// and bottom; r moves in by one on every side.
void DrawTwoToneFrame(TvxCanvas* canvas, TRect& r, TColor leftTop, TColor rightBottom) {
  // DrawTwoToneBorders draws the lines but leaves r as it was, so r is shrunk explicitly
  // afterwards to match DrawFrame. Without this, the next frame drawn with the same r would
  // overwrite this one.
  canvas->DrawTwoToneBorders(r, leftTop, rightBottom, vxAllBorders, 1);
  r = vxInflatedRect(r, -1, -1);
}

// Draws with a shadow the way disabled content shows: first one pixel
// lower right in clBtnHighlight, then in place in clBtnShadow; enabled
// content once in color.
template <class Draw>
void DrawEnabledOrEmbossed(bool enabled, TColor color, Draw&& draw) {
  // Enabled content is drawn once, at offset 0. Returning the call's result lets a void-returning
  // draw end the function here.
  if (enabled) return draw(0, color);
  // The order matters: the highlight copy goes first, one pixel lower right, and the shadow copy
  // in place covers most of it. Only the highlight's lower right edge stays visible.
  draw(1, clBtnHighlight);
  draw(0, clBtnShadow);
}

// The frame part of later systems has states of its own (normal 1, hot 2,
// focused 3, disabled 4): the edit part's focused (5) and read-only (6)
// states become focused and normal there.
int EditBorderThemeState(int editState) {
  // Any other state, such as 1 to 4, passes through unchanged.
  switch (editState) {
    case 5: return 3;
    case 6: return 1;
    default: return editState;
  }
}

// Copies the four edges field by field, because the theme calls take Win32 RECT pointers.
RECT ToRECT(const TRect& r) { return RECT{r.Left, r.Top, r.Right, r.Bottom}; }

// A canvas's clip narrowed for a scope.
class TClipScope {
 public:
  // When active is false, no canvas is stored and the clip is not touched, so the destructor pops
  // only what was pushed here. Pushing before intersecting lets the pop restore the clip exactly
  // as it was.
  TClipScope(TvxCanvas* canvas, const TRect& r, bool active) : canvas_(active ? canvas : nullptr) {
    if (!canvas_) return;
    canvas_->PushClipRegion();
    canvas_->IntersectClipWithRect(r);
  }
  // Runs at the end of the scope, also when an exception leaves it, so every push is matched by
  // one pop.
  ~TClipScope() {
    if (canvas_) canvas_->PopClipRegion();
  }
  // Copying is removed so that two objects can never pop the same pushed clip twice.
  TClipScope(const TClipScope&) = delete;
  TClipScope& operator=(const TClipScope&) = delete;

 private:
  // Null when the scope was created inactive; otherwise the canvas whose clip is popped on
  // destruction.
  TvxCanvas* canvas_;
};

}  // namespace

// --- Button view info ----------------------------------------------------------------------

void TvxEditButtonViewInfo::CopyFrom(const TvxEditButtonViewInfo& source) {
  // Only these five values are taken from source; fields such as VisibleBounds, Kind and Glyph
  // keep their own values.
  Data.NativeState = source.Data.NativeState;
  Data.BackgroundColor = source.Data.BackgroundColor;
  Bounds = source.Bounds;
  Data.Style = source.Data.Style;
  Data.State = source.Data.State;
}

// Bounds are left out of the comparison, so a button that only moved still looks the same here.
// Callers that need a moved button repainted must detect the move some other way.
bool TvxEditButtonViewInfo::LooksLike(const TvxEditButtonViewInfo& other) const {
  return Data.Style == other.Data.Style && Data.State == other.Data.State &&
         Data.BackgroundColor == other.Data.BackgroundColor && Data.NativeState == other.Data.NativeState;
}

// Returns an empty region when nothing visible changed, otherwise the whole current Bounds. The
// caller owns the region and merges it into the editor's changed region.
std::unique_ptr<TvxRegion> TvxEditButtonViewInfo::ChangedRegionSince(const TvxEditButtonViewInfo& previous) {
  if (LooksLike(previous)) return std::make_unique<TvxRegion>();
  return std::make_unique<TvxRegion>(Bounds);
}

// Bounds are in view-info coordinates, and offset (the editor's Origin) moves them into window
// coordinates. The result tells the caller whether anything was invalidated, so results can be
// ORed over all buttons.
bool TvxEditButtonViewInfo::InvalidateIfChanged(HWND wnd, const TvxEditButtonViewInfo& previous, TPoint offset) {
  if (LooksLike(previous)) return false;
  vxInvalidateWindowRect(wnd, vxShiftedRect(Bounds, offset.X, offset.Y), EraseBackground);
  return true;
}

// --- Life cycle and copies -----------------------------------------------------------------

TvxCustomEditViewInfo::~TvxCustomEditViewInfo() { SetButtonCount(0); }

// Shrinking truncates the vector, which destroys the removed buttons through their unique_ptrs.
// Growing appends buttons made by the factory. An equal count falls through, and the loop adds
// nothing. The destructor calls this with 0 to free every button.
void TvxCustomEditViewInfo::SetButtonCount(int count) {
  if (count < ButtonCount()) {
    ButtonsInfo.resize(size_t(count));
    return;
  }
  // The factory is fetched once and reused for every button appended.
  const TvxEditButtonViewInfoClass make = GetButtonViewInfoClass();
  while (ButtonCount() < count) ButtonsInfo.push_back(make());
}

// The factory returned here makes plain TvxEditButtonViewInfo objects, one per call.
TvxEditButtonViewInfoClass TvxCustomEditViewInfo::GetButtonViewInfoClass() {
  return [] { return std::make_unique<TvxEditButtonViewInfo>(); };
}

// The base part is always copied. The edit-specific part is copied only when source really is a
// TvxCustomEditViewInfo. The button count is matched first so that each index i exists on both
// sides before the per-button copy. PrevPressedIndex and PrevHotIndex keep their own values.
void TvxCustomEditViewInfo::CopyFrom(const TvxContainerViewInfo& source) {
  TvxContainerViewInfo::CopyFrom(source);
  const auto* other = dynamic_cast<const TvxCustomEditViewInfo*>(&source);
  if (!other) return;
  BackgroundColor = other->BackgroundColor;
  BorderColor = other->BorderColor;
  BorderStyle = other->BorderStyle;
  ContainerState = other->ContainerState;
  NativeState = other->NativeState;
  SetButtonCount(other->ButtonCount());
  for (int i = 0; i < ButtonCount(); ++i) Button(i)->CopyFrom(*other->Button(i));
  PressedIndex = other->PressedIndex;
  HotIndex = other->HotIndex;
}

// The base shifts its own rectangles. Here ContentRect, InnerControlRect, and every button's
// Bounds and VisibleBounds move by the same dx and dy, so hit tests and painting stay aligned.
void TvxCustomEditViewInfo::ShiftBy(int dx, int dy) {
  TvxContainerViewInfo::ShiftBy(dx, dy);
  for (TRect* r : {&ContentRect, &InnerControlRect}) *r = vxShiftedRect(*r, dx, dy);
  for (auto& button : ButtonsInfo) {
    button->Bounds = vxShiftedRect(button->Bounds, dx, dy);
    button->VisibleBounds = vxShiftedRect(button->VisibleBounds, dx, dy);
  }
}

// Takes a snapshot of the current indices, so that later changes to PressedIndex and HotIndex can
// be compared against the previous values.
void TvxCustomEditViewInfo::RememberButtonStates() {
  PrevPressedIndex = PressedIndex;
  PrevHotIndex = HotIndex;
}

// The border looks the same: its colour where one is drawn, and its style.
bool TvxCustomEditViewInfo::SameBorder(const TvxCustomEditViewInfo& other) const {
  // Whether a border is drawn is judged from this object's style only. Two infos with the same
  // BorderStyle and no drawn border therefore count as the same even when their BorderColor
  // differs.
  const bool drawn = EditBorderStyle() != ebsNone;
  return BorderStyle == other.BorderStyle && (!drawn || BorderColor == other.BorderColor);
}

// Starts from the container's region. When the border, button count and native state all match the
// previous layout, only buttons whose appearance changed are added; for example, hot moving from
// button 0 to button 1 adds both buttons' Bounds. Otherwise the whole non-empty Bounds is added.
std::unique_ptr<TvxRegion> TvxCustomEditViewInfo::ChangedRegionSince(const TvxContainerViewInfo& previous) {
  std::unique_ptr<TvxRegion> region = TvxContainerViewInfo::ChangedRegionSince(previous);
  const auto* other = dynamic_cast<const TvxCustomEditViewInfo*>(&previous);
  if (other && SameBorder(*other) && ButtonCount() == other->ButtonCount() && NativeState == other->NativeState) {
    for (int i = 0; i < ButtonCount(); ++i)
      region->CombineWith(Button(i)->ChangedRegionSince(*other->Button(i)), roAdd);
  } else if (!Bounds.IsEmpty()) {
    region->CombineWith(std::make_unique<TvxRegion>(Bounds), roAdd);
  }
  return region;
}

// --- Drawing entry ------------------------------------------------------------------------

void TvxCustomEditViewInfo::Draw(TvxCanvas* canvas) {
  // The paint handler is called first, and the container's own drawing always follows, whether or
  // not a handler is set.
  if (OnPaint) OnPaint(this, canvas);
  TvxContainerViewInfo::Draw(canvas);
}

// Fills the background and uses frame kind 0, the default native frame layout.
void TvxCustomEditViewInfo::PaintContents(TvxCanvas* canvas) { vxDrawEditBackgroundAndButtons(canvas, this, true, 0); }

// Everything is drawn inside one brush-cache paint scope, so the cached brush stays valid for the
// whole call. The saved DC brackets only the background, keeping the button exclusions from
// clipping the buttons drawn afterwards.
void vxDrawEditBackgroundAndButtons(TvxCanvas* canvas, TvxCustomEditViewInfo* viewInfo, bool fill, int frameKind) {
  TvxBrushCachePaintScope paint(vxSharedBrushCache());
  canvas->PushSavedDC();
  // Only the first button's transparency flag decides for all buttons. Opaque buttons are cut out
  // of the clip so the background never paints under them and then gets painted over.
  if (viewInfo->ButtonCount() > 0 && !viewInfo->Button(0)->Data.BackgroundPartiallyTransparent)
    for (const auto& button : viewInfo->ButtonsInfo) canvas->ExcludeRectFromClip(button->VisibleBounds);
  HBRUSH brush = vxCachedSolidBrush(viewInfo->BackgroundColor);
  // A handler that reports the background handled replaces both the native and the drawn frame,
  // including the fill.
  if (!viewInfo->FireDrawBackgroundEvent(canvas)) {
    if (viewInfo->NativeStyle)
      viewInfo->DrawNativeFrame(canvas, fill, frameKind, brush);
    else
      viewInfo->DrawDrawnFrame(canvas, fill, brush);
  }
  // The clip must be restored before the buttons are drawn; otherwise the excluded button areas
  // would hide the buttons themselves.
  canvas->PopSavedDC();
  viewInfo->DrawAllButtons(canvas);
}

// PaintFrame runs first in every case. In place, a transparent editor stops there. Otherwise fill
// paints the whole Bounds, or, without fill, the ring between Bounds and BorderRect when there are
// in-place offsets. A non-in-place editor fills only BorderRect, and only when fill is set and it
// is opaque.
void TvxCustomEditViewInfo::DrawDrawnFrame(TvxCanvas* canvas, bool fill, HBRUSH brush) {
  PaintFrame(canvas);
  const bool transparent = IsTransparent();
  HDC dc = canvas->DeviceContext();
  if (Inplace) {
    if (transparent) return;
    if (fill)
      vxFillRectWithBrush(dc, Bounds, brush);
    else if (HasInplaceOffsets)
      vxFillRectOutside(canvas, Bounds, BorderRect, brush);
  } else if (fill && !transparent) {
    vxFillRectWithBrush(dc, BorderRect, brush);
  }
}

// inner is the area kept free of the theme frame and later filled. Without a theme frame (in
// place, or no border style), inner stays Bounds. Example with frame kind 1 and Bounds
// (0,0,100,21): shrinking by 3 gives (3,3,97,18), and the extra right step gives (3,3,96,18).
void TvxCustomEditViewInfo::DrawNativeFrame(TvxCanvas* canvas, bool fill, int frameKind, HBRUSH brush) {
  HDC dc = canvas->DeviceContext();
  TRect inner = Bounds;
  const bool framed = !Inplace && EditBorderStyle() != ebsNone;
  if (framed) {
    const bool vista = vdOSVistaUp();
    HTHEME theme = vdOpenThemeClass(tcEdit);
    // On systems vdOSVistaUp reports, the separate frame part is drawn with the mapped state.
    // Elsewhere the edit part is drawn with the raw NativeState.
    int part = vista ? 6 : 1;
    int state = vista ? EditBorderThemeState(NativeState) : NativeState;
    TRect frame = Bounds;
    // Frame kind 2 on those systems draws the button class instead, with the unmapped state, and
    // one pixel outside Bounds on every side.
    if (vista && frameKind == 2) {
      theme = vdOpenThemeClass(tcButton);
      part = 1;
      state = NativeState;
      frame = vxInflatedRect(Bounds, 1, 1);
    }
    switch (frameKind) {
      case 1:
        inner = vxInflatedRect(Bounds, -3, -3);
        --inner.Right;
        break;
      // An empty inner on later systems excludes nothing, and the fill below covers nothing.
      case 2: inner = vista ? TRect() : ClientRect; break;
      default:
        if (vista) {
          inner = vxInflatedRect(Bounds, -2, -2);
        } else if (theme) {
          RECT bounds = ToRECT(Bounds), content;
          if (vdUxGetThemeBackgroundContentRect(theme, dc, part, state, &bounds, &content) == S_OK)
            inner = TRect(content);
        }
        break;
    }
    // Without an open theme no frame is drawn, and only the fill step below runs.
    if (theme) {
      canvas->PushSavedDC();
      canvas->ExcludeRectFromClip(inner);
      // A partly transparent theme part would show garbage in its holes, so the parent's
      // background is painted first. This is done only when an Edit control exists to paint it.
      if (Edit && vdUxIsThemeBackgroundPartiallyTransparent(theme, part, state))
        vxDrawThemeParentBackground(Edit, canvas, Bounds);
      const RECT r = ToRECT(frame);
      vdUxDrawThemeBackground(theme, dc, part, state, &r, nullptr);
      canvas->PopSavedDC();
    }
  }
  // A transparent editor gets no fill at all, whatever fill says.
  if (IsTransparent()) return;
  // Without fill, only a themed frame of kind other than 2 fills the band between inner and
  // BorderRect.
  if (fill)
    vxFillRectWithBrush(dc, inner, brush);
  else if (framed && frameKind != 2)
    vxFillRectOutside(canvas, inner, BorderRect, brush);
}

// --- Background ------------------------------------------------------------------------------

bool TvxCustomEditViewInfo::IsTransparent() { return Transparent || (Edit && Edit->IsTransparentDrawn()); }

// Without an Edit control there is no parent to ask, and the answer is false.
bool TvxCustomEditViewInfo::NeedsParentBackground() { return Edit && Edit->NeedsParentBackground(); }

// The canvas is not used. In-place editors prefer an event handler, even over transparency. Others
// check, in order: transparency, the need for a themed parent, then the native style. For example,
// a non-in-place, opaque, non-native editor gets ebkFrame.
TvxEditBackgroundKind TvxCustomEditViewInfo::GetBackgroundKind(TvxCanvas*) {
  if (Inplace) {
    if (OnDrawBackground) return ebkEvent;
    return IsTransparent() ? ebkNone : ebkFill;
  }
  if (IsTransparent()) return ebkParent;
  if (NeedsParentBackground()) return ebkThemedParent;
  return NativeStyle ? ebkFill : ebkFrame;
}

// True for the event, none, parent and themed-parent kinds, where what shows through is not a
// single solid colour.
bool TvxCustomEditViewInfo::HasNonOpaqueBackground(TvxCanvas* canvas) {
  const TvxEditBackgroundKind kind = GetBackgroundKind(canvas);
  return kind != ebkFrame && kind != ebkFill;
}

// Only in-place editors with a background handler can return ebkEvent, so this is false for every
// other editor.
bool TvxCustomEditViewInfo::IsBackgroundDrawnByEvent(TvxCanvas* canvas) {
  return GetBackgroundKind(canvas) == ebkEvent;
}

// With includeInner false, inner is cut from the clip and stays untouched. Only the event kind
// narrows the clip to r. The frame kind repaints the whole frame and the buttons using the
// editor's own rectangles, limited only by the inner exclusion.
void TvxCustomEditViewInfo::DrawBackgroundInRect(TvxCanvas* canvas, const TRect& r, const TRect& inner,
                                                 bool includeInner) {
  canvas->PushSavedDC();
  if (!includeInner) canvas->ExcludeRectFromClip(inner);
  switch (GetBackgroundKind(canvas)) {
    case ebkEvent:
      canvas->IntersectClipWithRect(r);
      // An unhandled event falls back to a solid fill, unless the editor is transparent.
      if (!FireDrawBackgroundEvent(canvas) && !IsTransparent()) canvas->FillAreaWithColor(r, BackgroundColor);
      break;
    case ebkNone: break;
    case ebkFill: canvas->FillAreaWithColor(r, BackgroundColor); break;
    case ebkParent: vxDrawParentBackgroundBehind(Edit, canvas, r, true); break;
    case ebkThemedParent: vxDrawThemeParentBackground(Edit, canvas, r); break;
    case ebkFrame: vxDrawEditBackgroundAndButtons(canvas, this, true, 0); break;
  }
  canvas->PopSavedDC();
}

// Both colours are clDefault for in-place editors and when there is no Edit control. Otherwise the
// Edit control supplies the painter's defaults.
void TvxCustomEditViewInfo::GetEditSkinColors(TColor& background, TColor& text) {
  background = text = clDefault;
  if (Inplace || !Edit) return;
  Edit->GetPainterDefaultColors(background, text);
}

// --- Handlers ---------------------------------------------------------------------------------

bool TvxCustomEditViewInfo::FireDrawBackgroundEvent(TvxCanvas* canvas) {
  // handled starts false, so without a handler the caller always runs its default drawing. A
  // handler sets it to true to suppress that drawing.
  bool handled = false;
  if (OnDrawBackground) OnDrawBackground(this, canvas, handled);
  return handled;
}

bool TvxCustomEditViewInfo::FireDrawButtonEvent(TvxCanvas* canvas, int index) {
  bool handled = false;
  if (OnDrawButton) OnDrawButton(this, canvas, index, handled);
  return handled;
}

bool TvxCustomEditViewInfo::FireDrawButtonBackgroundEvent(TvxCanvas* canvas, const TRect& r, int index) {
  bool handled = false;
  if (OnDrawButtonBackground) OnDrawButtonBackground(this, canvas, r, index, handled);
  return handled;
}

// The handler receives the rectangles by reference. Even when it reports handled, DrawButtonLayers
// goes on to use whatever background and content rectangles it leaves.
bool TvxCustomEditViewInfo::FireDrawButtonBorderEvent(TvxCanvas* canvas, int index, TRect& background,
                                                      TRect& content) {
  bool handled = false;
  if (OnDrawButtonBorder) OnDrawButtonBorder(this, canvas, index, background, content, handled);
  return handled;
}

// The index is ignored: any one of the three button handlers makes every button count as custom
// drawn.
bool TvxCustomEditViewInfo::IsButtonCustomDrawn(int) const {
  return OnDrawButton || OnDrawButtonBackground || OnDrawButtonBorder;
}

// --- Buttons -------------------------------------------------------------------------------------

void TvxCustomEditViewInfo::DrawAllButtons(TvxCanvas* canvas) {
  // Bit 1 of PaintingFlags is set while buttons are being drawn, so a nested call, for example
  // from a paint handler, returns at once. Drawing is also skipped when the Edit control reports
  // that it owns the canvas's device context.
  if ((PaintingFlags & 1) || (Edit && Edit->OwnsPaintDC(canvas->DeviceContext()))) return;
  PaintingFlags |= 1;
  try {
    for (int i = 0; i < ButtonCount(); ++i) DrawButton(canvas, i);
  } catch (...) {
    // The bit is cleared before the exception is rethrown; otherwise all later calls would skip
    // the buttons.
    PaintingFlags &= ~1;
    throw;
  }
  PaintingFlags &= ~1;
}

void TvxCustomEditViewInfo::DrawButton(TvxCanvas* canvas, int index) {
  TvxEditButtonViewInfo& button = *Button(index);
  // The current editor background is written into the button before drawing. The border styles and
  // the next LooksLike comparison read it from there.
  button.Data.BackgroundColor = BackgroundColor;
  if (button.VisibleBounds.IsEmpty()) return;
  const TRect& b = button.Bounds;
  // The clip is narrowed only when the button reaches past BorderRect. For example, Bounds
  // (80,0,100,21) against BorderRect (2,2,98,19) sticks out and is clipped to VisibleBounds.
  const bool sticksOut = b.Left < BorderRect.Left || b.Top < BorderRect.Top || b.Right > BorderRect.Right ||
                         b.Bottom > BorderRect.Bottom;
  TClipScope clip(canvas, button.VisibleBounds, sticksOut);
  if (!FireDrawButtonEvent(canvas, index)) DrawButtonLayers(canvas, index);
}

// The border step sets the background and content rectangles and colours first; the background and
// content layers are then drawn only where their rectangles are non-empty.
void TvxCustomEditViewInfo::DrawButtonLayers(TvxCanvas* canvas, int index) {
  TvxEditButtonViewInfo& button = *Button(index);
  // A skinned button and a glyph are drawn off screen first, so that what
  // they leave transparent is the button's own background.
  const bool offscreen = UsesSkin || (button.Data.Kind == bkGlyph && vxIsGlyphNonEmpty(button.Glyph));
  std::unique_ptr<TBitmap> bitmap;
  // Declared after bitmap so that it is destroyed first, before the bitmap whose canvas it wraps.
  std::unique_ptr<TvxCanvas> bitmapCanvas;
  TvxCanvas* target = canvas;
  if (offscreen) {
    bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(button.Bounds.Width(), button.Bounds.Height());
    bitmapCanvas = std::make_unique<TvxCanvas>(bitmap->Canvas());
    bitmapCanvas->AssignFontObject(canvas->FontObject());
    // Sets the window origin to the button's top-left, so drawing in editor coordinates lands in
    // the bitmap. A point at x = 80 on a button whose Left is 80 maps to bitmap column 0.
    bitmapCanvas->ApplyWindowOrigin(button.Bounds.TopLeft());
    target = bitmapCanvas.get();
  }
  TColor textColor = clBtnText, backgroundColor = button.Data.BackgroundColor;
  TRect background = button.Bounds, content = button.Bounds;
  DrawButtonBorder(target, index, background, content, textColor, backgroundColor);
  if (!background.IsEmpty()) PaintButtonBackground(target, index, background, backgroundColor);
  // Content shifts when pressed only for buttons painted without a control.
  const bool shifted = button.Data.State == ebstPressed && !Edit;
  if (!content.IsEmpty()) DrawButtonContent(target, index, content, textColor, backgroundColor, shifted);
  if (!offscreen) return;
  // The origin is reset so that source point (0,0) in BitBlt means the bitmap's own top-left
  // corner.
  bitmapCanvas->ApplyWindowOrigin(TPoint(0, 0));
  BitBlt(canvas->DeviceContext(), button.Bounds.Left, button.Bounds.Top, button.Bounds.Width(),
         button.Bounds.Height(), bitmapCanvas->DeviceContext(), 0, 0, SRCCOPY);
}

// A handler that handles the background suppresses both the native and the drawn background.
void TvxCustomEditViewInfo::PaintButtonBackground(TvxCanvas* canvas, int index, const TRect& r, TColor color) {
  if (FireDrawButtonBackgroundEvent(canvas, r, index)) return;
  TvxEditButtonViewInfo& button = *Button(index);
  if (button.Data.Native)
    DrawNativeButtonBackground(canvas, button, r);
  else
    DrawButtonBackground(canvas, button, r, color);
}

// The skin's caption colour of an editor button, the text colour where it
// has none.
void TvxCustomEditViewInfo::GetSkinButtonColors(TvxEditButtonViewInfo& button, TColor& background, TColor& text) {
  // With an Edit control, the button takes the editor's background. Without one, a disabled button
  // gets clBtnFace and any other state clWindow.
  if (Edit)
    background = BackgroundColor;
  else
    background = button.Data.State == ebstDisabled ? clBtnFace : clWindow;
  text = SkinPainter->EditButtonCaptionColor();
  if (text == clDefault) text = clBtnText;
}

void TvxCustomEditViewInfo::DrawButtonBorder(TvxCanvas* canvas, int index, TRect& background, TRect& content,
                                             TColor& textColor, TColor& backgroundColor) {
  // A handled border event leaves the colours as DrawButtonLayers initialised them: clBtnText and
  // the button's background colour.
  if (FireDrawButtonBorderEvent(canvas, index, background, content)) return;
  TvxEditButtonViewInfo& button = *Button(index);
  // Any non-zero native state selects the themed border, ahead of skin and style.
  if (button.Data.NativeState != 0)
    return DrawButtonBorderNative(canvas, button, background, content, textColor, backgroundColor);
  if (UsesSkin) {
    // A skinned button has no drawn border: both rectangles cover the whole button, and the skin
    // paints the face later.
    content = button.Bounds;
    GetSkinButtonColors(button, backgroundColor, textColor);
    return;
  }
  TvxEditButtonStyle style = button.Data.Style;
  // A simple button that is pressed or hot is drawn with the flat border.
  if (style == btsSimple && IsPressedOrHot(button)) style = btsFlat;
  switch (style) {
    case btsFlat: return DrawButtonBorderFlat(canvas, button, background, content, textColor, backgroundColor);
    case btsSimple: return DrawButtonBorderSimple(canvas, button, background, content, textColor, backgroundColor);
    case btsHotFlat: return DrawButtonBorderHotFlat(canvas, button, background, content, textColor, backgroundColor);
    case btsUltraFlat:
    case btsOffice11:
      return DrawButtonBorderUltraFlat(canvas, button, style == btsOffice11, background, content, textColor,
                                       backgroundColor);
    // Any style not listed, including the 3-D one, gets the 3-D border.
    default: return DrawButtonBorder3D(canvas, button, background, content, textColor, backgroundColor);
  }
}

namespace {

// The face of the 3-D, flat and simple styles.
TColor PlainFaceColor(const TvxEditButtonViewInfo& button) {
  // Transparent buttons take the editor's background colour copied in by DrawButton.
  return button.Data.Transparent ? button.Data.BackgroundColor : clBtnFace;
}

}  // namespace

// Both branches shrink r by two pixels on every side. Example: Bounds (80,0,100,21) gives
// background and content (82,2,98,19).
void TvxCustomEditViewInfo::DrawButtonBorder3D(TvxCanvas* canvas, TvxEditButtonViewInfo& button, TRect& background,
                                               TRect& content, TColor& textColor, TColor& backgroundColor) {
  backgroundColor = PlainFaceColor(button);
  TRect r = button.Bounds;
  if (button.Data.State == ebstPressed) {
    DrawFrame(canvas, r, clBtnShadow);
    DrawFrame(canvas, r, backgroundColor);
  } else {
    // Light edges on the top and left and dark edges on the bottom and right give a raised look;
    // the pressed branch uses a flat shadow frame instead.
    DrawTwoToneFrame(canvas, r, cl3DLight, cl3DDkShadow);
    DrawTwoToneFrame(canvas, r, clBtnHighlight, clBtnShadow);
  }
  background = content = r;
  textColor = clBtnText;
}

void TvxCustomEditViewInfo::DrawButtonBorderFlat(TvxCanvas* canvas, TvxEditButtonViewInfo& button, TRect& background,
                                                 TRect& content, TColor& textColor, TColor& backgroundColor) {
  backgroundColor = PlainFaceColor(button);
  TRect r = button.Bounds;
  vxDrawEdgeLines(canvas, r, vxBorder(bLeft), backgroundColor);
  // Swapping the two colours when pressed makes the face look sunken rather than raised.
  if (button.Data.State == ebstPressed)
    DrawTwoToneFrame(canvas, r, clBtnShadow, clBtnHighlight);
  else
    DrawTwoToneFrame(canvas, r, clBtnHighlight, clBtnShadow);
  vxDrawEdgeLines(canvas, r, vxBorder(bRight), backgroundColor);
  background = content = r;
  textColor = clBtnText;
}

void TvxCustomEditViewInfo::DrawButtonBorderSimple(TvxCanvas* canvas, TvxEditButtonViewInfo& button,
                                                   TRect& background, TRect& content, TColor& textColor,
                                                   TColor& backgroundColor) {
  backgroundColor = PlainFaceColor(button);
  TRect r = button.Bounds;
  // A transparent editor gets no outer frame in the button's background colour, only the side
  // lines below.
  if (!IsTransparent()) DrawFrame(canvas, r, button.Data.BackgroundColor);
  vxDrawEdgeLines(canvas, r, vxBorder(bLeft) | vxBorder(bRight), backgroundColor);
  background = content = r;
  textColor = clBtnText;
}

void TvxCustomEditViewInfo::DrawButtonBorderHotFlat(TvxCanvas* canvas, TvxEditButtonViewInfo& button,
                                                    TRect& background, TRect& content, TColor& textColor,
                                                    TColor& backgroundColor) {
  // Indexed by the state's ordinal: a pressed face is clBtnText and a hot face clBtnShadow, and
  // the text below switches to a light colour to stay readable.
  static constexpr TColor kFaces[] = {clBtnFace, clBtnFace, clBtnText, clBtnShadow};
  const TvxEditButtonViewInfoData& data = button.Data;
  backgroundColor = data.Transparent ? data.BackgroundColor : kFaces[data.State];
  TRect r = button.Bounds;
  // The inner button is the one nearest the text: the rightmost when buttons are left-aligned, the
  // leftmost otherwise. It alone gets a full shadow frame.
  const bool inner = data.LeftAlignment ? data.Rightmost : data.Leftmost;
  if (inner) {
    DrawFrame(canvas, r, clBtnShadow);
  } else {
    const TvxBorders outerSide = data.LeftAlignment ? vxBorder(bLeft) : vxBorder(bRight);
    const TvxBorders innerSide = data.LeftAlignment ? vxBorder(bRight) : vxBorder(bLeft);
    // Outer buttons draw shadow on the top, bottom and outer side, and the face colour on the
    // inner side, so neighbouring buttons do not double their dividing line.
    vxDrawEdgeLines(canvas, r, vxBorder(bTop) | vxBorder(bBottom) | outerSide, clBtnShadow);
    vxDrawEdgeLines(canvas, r, innerSide, backgroundColor);
  }
  vxDrawEdgeLines(canvas, r, vxBorder(bLeft) | vxBorder(bRight), backgroundColor);
  background = content = r;
  if (!IsPressedOrHot(button))
    textColor = clBtnText;
  else
    textColor = data.Transparent && data.State == ebstHot ? clBtnShadow : clWindow;
}

void TvxCustomEditViewInfo::DrawButtonBorderUltraFlat(TvxCanvas* canvas, TvxEditButtonViewInfo& button, bool office11,
                                                      TRect& background, TRect& content, TColor& textColor,
                                                      TColor& backgroundColor) {
  // The face is chosen in order: transparent, disabled, unlit (the painter's normal face or
  // clBtnFace), then the flat lit face for pressed or hot.
  const TvxEditButtonViewInfoData& data = button.Data;
  const bool lit = IsPressedOrHot(button);
  if (data.Transparent)
    backgroundColor = data.BackgroundColor;
  else if (data.State == ebstDisabled)
    backgroundColor = clBtnFace;
  else if (!lit)
    backgroundColor = office11 ? TvxOffice11LookAndFeelPainter::Painter().ButtonFaceColor(vxbsNormal) : clBtnFace;
  else
    backgroundColor = vxEditFlatButtonFaceColor(data.State == ebstPressed, office11);
  textColor = clBtnText;
  const TColor highlight = vxEditHighlightedBorderColor(office11);
  TRect r = button.Bounds;
  // A full frame is used when the button is unlit, when a non-in-place editor has no border, or
  // when an in-place editor lacks the external-border paint option.
  const bool framed = !lit || (!Inplace && EditBorderStyle() == ebsNone) ||
                      (Inplace && !(PaintOptions & vxepfExternalBorder));
  if (framed) {
    if (lit)
      DrawFrame(canvas, r, highlight);
    else if (!data.Transparent)
      DrawFrame(canvas, r, data.BackgroundColor);
    else
      r = vxInflatedRect(r, -1, -1);
    background = r;
    // The content rectangle is one pixel narrower on the left and right than the background.
    content = TRect(r.Left + 1, r.Top, r.Right - 1, r.Bottom);
    return;
  }
  // Lit beside a drawn border: lines only where no border lies next to the
  // button.
  const bool outerEnd = data.LeftAlignment ? data.Leftmost : data.Rightmost;
  const bool touchesFarSide =
      data.LeftAlignment ? r.Right == BorderRect.Right : r.Left == BorderRect.Left;
  const TvxBorders outerSide = data.LeftAlignment ? vxBorder(bLeft) : vxBorder(bRight);
  const TvxBorders innerSide = data.LeftAlignment ? vxBorder(bRight) : vxBorder(bLeft);
  TvxBorders lines = 0;
  if (!outerEnd) lines |= outerSide;
  if (!touchesFarSide) lines |= innerSide;
  vxDrawEdgeLines(canvas, r, lines, highlight);
  background = r;
  // Sides without a line are moved in explicitly, so content always ends up one pixel inside a
  // line or a border on every side.
  if (outerEnd) (data.LeftAlignment ? r.Left : r.Right) += data.LeftAlignment ? 1 : -1;
  if (touchesFarSide) (data.LeftAlignment ? r.Right : r.Left) += data.LeftAlignment ? -1 : 1;
  content = vxInflatedRect(r, -1, -1);
}

void TvxCustomEditViewInfo::DrawButtonBorderNative(TvxCanvas* canvas, TvxEditButtonViewInfo& button,
                                                   TRect& background, TRect& content, TColor&, TColor&) {
  // The background always covers the whole button. A custom-drawn button keeps the content
  // rectangle that DrawButtonLayers initialised.
  background = button.Bounds;
  if (IsButtonCustomDrawn(0)) return;
  if (button.Data.ComboStyle) {
    // An empty content rectangle makes DrawButtonLayers skip the content step, so nothing is drawn
    // over the combo-style button.
    content = TRect();
    return;
  }
  content = button.Bounds;
  HTHEME theme = vdOpenThemeClass(tcButton);
  RECT bounds = ToRECT(button.Bounds), inner;
  // When there is no theme or the call fails, content stays the full Bounds.
  if (theme && vdUxGetThemeBackgroundContentRect(theme, canvas->DeviceContext(), 1, button.Data.NativeState, &bounds,
                                                 &inner) == S_OK)
    content = TRect(inner);
}

void TvxCustomEditViewInfo::DrawNativeButtonBackground(TvxCanvas* canvas, TvxEditButtonViewInfo& button,
                                                       const TRect& r) {
  const TvxEditButtonViewInfoData& data = button.Data;
  // With no theme open, nothing is drawn, and whatever lies beneath shows.
  HTHEME theme = vdOpenThemeClass(data.ComboStyle ? tcComboBox : tcButton);
  if (!theme) return;
  int part = 1;
  // Only non-in-place combo-style buttons on later systems switch part, and the part depends on
  // the alignment.
  if (data.ComboStyle && !Inplace && vdOSVistaUp()) part = data.LeftAlignment ? 7 : 6;
  const RECT rect = ToRECT(r);
  vdUxDrawThemeBackground(theme, canvas->DeviceContext(), part, data.NativeState, &rect, nullptr);
}

void TvxCustomEditViewInfo::DrawButtonBackground(TvxCanvas* canvas, TvxEditButtonViewInfo& button, const TRect& r,
                                                 TColor color) {
  const TvxEditButtonViewInfoData& data = button.Data;
  // The gradient needs all five conditions; in any other case the button is filled with the solid
  // colour passed in.
  if (data.Style == btsOffice11 && data.Gradient && !data.Transparent && data.State != ebstDisabled && !UsesSkin) {
    // Both tables are indexed by the state's ordinal. Entry 0 belongs to disabled, which the
    // condition above excludes, so it is never read.
    const TvdRGBColor tops[] = {0, vdOffice11GradientBeginColor, vdOffice11PressedColor1, vdOffice11HotColor1};
    const TvdRGBColor bottoms[] = {0, vdOffice11GradientEndColor, vdOffice11PressedColor2, vdOffice11HotColor2};
    // The gradient spans the editor's height, so that neighbouring
    // buttons join; a normal button's starts one pixel in.
    TRect span(button.Bounds.Left, BorderRect.Top, button.Bounds.Right, BorderRect.Bottom);
    if (data.State == ebstNormal) span = TRect(span.Left, span.Top + 1, span.Right, span.Bottom - 1);
    // The span is taller than r, so the clip keeps the fill inside the button's background
    // rectangle.
    TClipScope clip(canvas, r, true);
    vdFillRectGradient(canvas->DeviceContext(), span, int32_t(tops[data.State]), int32_t(bottoms[data.State]), false);
    return;
  }
  vxFillRectWithColor(canvas, r, color);
}

// --- Button content --------------------------------------------------------------------------------

void TvxCustomEditViewInfo::DrawButtonContent(TvxCanvas* canvas, int index, const TRect& content, TColor textColor,
                                              TColor backgroundColor, bool shifted) {
  // The whole content step is clipped to content and restored at the end.
  TvxEditButtonViewInfo& button = *Button(index);
  canvas->PushSavedDC();
  canvas->IntersectClipWithRect(content);
  const bool enabled = button.Data.State != ebstDisabled;
  // The skin paints first. Ellipsis and arrow kinds then skip their own drawing, while glyph and
  // text are still drawn on top of the skin.
  if (UsesSkin) DrawButtonContentSkinned(canvas, button, content);
  switch (button.Data.Kind) {
    case bkEllipsis:
      if (UsesSkin) break;
      DrawEnabledOrEmbossed(enabled, textColor, [&](int offset, TColor color) {
        for (const TRect& dot : vxEllipsisDots(content, shifted))
          vxFillRectWithColor(canvas, vxShiftedRect(dot, offset, offset), color);
      });
      break;
    case bkDown: {
      if (UsesSkin) break;
      TRect r = content;
      // The arrow rectangle is widened back to the full button width; an odd remainder goes left,
      // or right when shifted. Example: width 17 and content 14 give d = 3, so r grows by 2 on the
      // left and 1 on the right, or by 1 and 2 when shifted.
      const int d = button.Bounds.Width() - content.Width();
      r.Left -= d / 2 + (d % 2 != 0 && !shifted ? 1 : 0);
      r.Right += d / 2 + (d % 2 != 0 && shifted ? 1 : 0);
      // With an even remainder, a shifted arrow moves one pixel right instead.
      if (d % 2 == 0 && shifted) r = vxShiftedRect(r, 1, 0);
      // Only in-place editors stretch the arrow rectangle back to the full button height.
      if (Inplace) {
        const int v = button.Bounds.Height() - content.Height();
        r.Top -= v / 2 + (v % 2 != 0 && !shifted ? 1 : 0);
        r.Bottom += v / 2 + (v % 2 != 0 && shifted ? 1 : 0);
      }
      if (shifted) r = vxShiftedRect(r, 0, 1);
      DrawEnabledOrEmbossed(enabled, textColor, [&](int offset, TColor color) {
        TvxStandardLookAndFeelPainter::Painter().PaintArrow(canvas, vxShiftedRect(r, offset, offset), adDown, color);
      });
      break;
    }
    case bkGlyph: DrawButtonGlyph(canvas, button, content, shifted); break;
    case bkText: DrawButtonText(canvas, button, content, textColor, shifted); break;
  }
  canvas->PopSavedDC();
}

void TvxCustomEditViewInfo::DrawButtonContentSkinned(TvxCanvas* canvas, TvxEditButtonViewInfo& button,
                                                     const TRect& content) {
  // The left-aligned flag is passed as 0 and any other alignment as 1.
  SkinPainter->PaintEditButton(canvas, content, GetSkinButtonKind(button), PainterButtonState(button.Data.State),
                               button.Data.LeftAlignment ? 0 : 1);
}

int TvxCustomEditViewInfo::GetSkinButtonKind(const TvxEditButtonViewInfo& button) const {
  static constexpr int kKinds[] = {3, 1, 2, 2};
  // The button's Kind ordinal indexes this table, so only the kinds it holds have an entry.
  return kKinds[button.Data.Kind];
}

void TvxCustomEditViewInfo::DrawButtonGlyph(TvxCanvas* canvas, TvxEditButtonViewInfo& button, const TRect& content,
                                            bool shifted) {
  // A button without a non-empty glyph draws nothing here.
  if (!vxIsGlyphNonEmpty(button.Glyph)) return;
  // The glyph rectangle is clamped to the content size and centred. Example: content 14×15 and
  // glyph 16×16 give r equal to content, and there is no room to shift.
  const int w = std::min(content.Width(), button.Glyph->Width());
  const int h = std::min(content.Height(), button.Glyph->Height());
  TRect r = vxRectFromBounds(content.Left + (content.Width() - w) / 2, content.Top + (content.Height() - h) / 2, w, h);
  // A pressed button shifts its glyph only when a pixel of room remains on both the right and the
  // bottom.
  if (shifted && r.Right < content.Right && r.Bottom < content.Bottom) r = vxShiftedRect(r, 1, 1);
  const int mode = button.Data.State == ebstDisabled ? vxgdmDisabled : vxgdmNormal;
  // Over what the content rectangle shows: the face drawn under it (a
  // skin's included), not a fill of the background colour.
  vxDrawGlyphOrImage(canvas->DeviceContext(), r, content, true, clNone, nullptr, false, mode, -1, nullptr,
                     button.Glyph);
}

void TvxCustomEditViewInfo::DrawButtonText(TvxCanvas* canvas, TvxEditButtonViewInfo& button, const TRect& content,
                                           TColor textColor, bool shifted) {
  const TvxEditButtonViewInfoData& data = button.Data;
  // A clear brush keeps the text from painting a background over the face drawn before it.
  canvas->BrushObject()->SetStyle(bsClear);
  if (Font) canvas->AssignFontObject(Font);
  // The rectangle shrinks one pixel horizontally, and vertically only outside in-place use; the
  // right edge then loses one more pixel.
  TRect r = vxInflatedRect(content, -1, Inplace ? 0 : -1);
  --r.Right;
  TColor color = textColor;
  // A hot or pressed hot-flat button's text goes with the face its border
  // step gave.
  if (!(data.Style == btsHotFlat && IsPressedOrHot(button)))
    color = data.TextColor == clDefault ? TextColor : data.TextColor;
  if (shifted) r = vxShiftedRect(r, 1, 1);
  const TvxTextFlags flags = AlignmentTextFlags(data.ContentAlignment) | kButtonTextFlags;
  // Disabled text is drawn twice in the embossed manner; the font colour is set before each pass.
  DrawEnabledOrEmbossed(data.State != ebstDisabled, color, [&](int offset, TColor c) {
    canvas->FontObject()->SetColor(c);
    canvas->OutputText(data.Caption, vxShiftedRect(r, offset, offset), flags);
  });
}

// --- Hit tests and hints ------------------------------------------------------------------------------

int TvxCustomEditViewInfo::HitTestPart(TPoint p) {
  // The point is in view coordinates. The first button in list order containing it wins, then -1
  // for the rest of BorderRect, and -2 outside.
  for (int i = 0; i < ButtonCount(); ++i)
    if (vxIsPointInRect(Button(i)->Bounds, p)) return i;
  return vxIsPointInRect(BorderRect, p) ? -1 : -2;
}

// Any part index other than a button index or -1 yields an empty rectangle.
TRect TvxCustomEditViewInfo::GetPartRect(int part) {
  if (part >= 0 && part < ButtonCount()) return Button(part)->Bounds;
  if (part != -1) return TRect();
  // -1 means the text area: BorderRect is narrowed past every button on its side. Example:
  // BorderRect (2,2,98,19) with one right-aligned button whose Left is 80 gives (2,2,80,19).
  TRect r = BorderRect;
  for (const auto& button : ButtonsInfo) {
    if (button->Data.LeftAlignment)
      r.Left = std::max(r.Left, button->Bounds.Right);
    else
      r.Right = std::min(r.Right, button->Bounds.Left);
  }
  return r;
}

bool TvxCustomEditViewInfo::HasHotPart() {
  // True when at least one button is in the hot state; PressedIndex and HotIndex are not
  // consulted.
  return std::any_of(ButtonsInfo.begin(), ButtonsInfo.end(),
                     [](const auto& button) { return button->Data.State == ebstHot; });
}

bool TvxCustomEditViewInfo::IsPointOnActivePart(TPoint p) {
  // p is in window coordinates, and subtracting Origin puts it into the button coordinates. Only
  // buttons count as active.
  const TPoint q(p.X - Origin.X, p.Y - Origin.Y);
  return std::any_of(ButtonsInfo.begin(), ButtonsInfo.end(),
                     [q](const auto& button) { return vxIsPointInRect(button->Bounds, q); });
}

// Only the short part of the button's hint string is returned, as GetShortHint gives it.
String TvxCustomEditViewInfo::GetButtonHint(int index) { return GetShortHint(Button(index)->Data.Hint); }

String TvxCustomEditViewInfo::GetHintTextAt(TPoint p) {
  // The point is converted from window coordinates; the text area and points outside give an empty
  // hint.
  const int part = HitTestPart(TPoint(p.X - Origin.X, p.Y - Origin.Y));
  return part >= 0 ? GetButtonHint(part) : String();
}

TRect TvxCustomEditViewInfo::GetButtonHintRect(const String& hint, TPoint p) {
  // The application's hint window is used to measure when there is one; otherwise a temporary
  // window is created and freed on return.
  THintWindow* window = Application ? Application->HintWindow() : nullptr;
  std::unique_ptr<THintWindow> own;
  if (!window) {
    own = std::make_unique<THintWindow>(nullptr);
    window = own.get();
  }
  const TRect r = window->CalcHintRect(GetSystemMetrics(SM_CXSCREEN), hint, nullptr);
  // The measured rectangle, limited to the screen width, is moved to p and lowered by the cursor's
  // height so it does not cover the pointer.
  return vxShiftedRect(r, p.X, p.Y + vxCurrentCursorSize().cy);
}

bool TvxCustomEditViewInfo::GetButtonHintInfo(TvxCanvas*, TPoint p, const TRect&, String& hint,
                                              bool& isHintMultiLine, TRect& hintRect) {
  // The canvas and the third rectangle are not used. The text area, outside points and buttons
  // with an empty hint give false and leave hintRect untouched.
  const int part = HitTestPart(TPoint(p.X - Origin.X, p.Y - Origin.Y));
  if (part < 0) return false;
  isHintMultiLine = false;
  hint = GetButtonHint(part);
  if (hint.empty()) return false;
  hintRect = GetButtonHintRect(hint, p);
  return true;
}

// --- Invalidation -----------------------------------------------------------------------------------------

bool TvxCustomEditViewInfo::InvalidateChangedParts(TWinControl* control, const TvxCustomEditViewInfo* previous) {
  // An empty inner rectangle intersects ClientRect to nothing, so the whole frame area counts.
  return InvalidateChangedPartsInRect(control, TRect(), previous);
}

bool TvxCustomEditViewInfo::InvalidateChangedPartsInRect(TWinControl* control, const TRect& innerRect,
                                                         const TvxCustomEditViewInfo* previous) {
  // Without a window handle nothing can be invalidated, and false is returned.
  if (!control->HandleAllocated()) return false;
  HWND wnd = control->Handle();
  // Bounds is moved by Origin into window coordinates. inner is the part of innerRect inside
  // ClientRect, or empty when they do not overlap.
  const TRect outer = vxShiftedRect(Bounds, Origin.X, Origin.Y);
  TRect inner;
  if (!vxIntersectRects(inner, innerRect, ClientRect)) inner = TRect();
  // Without a previous layout the whole frame area is invalidated, and false is returned.
  if (!previous) {
    vxInvalidateFrameArea(wnd, outer, inner, EraseBackground);
    return false;
  }
  // The native state, the background colour or the button count changing repaints the whole frame.
  // A container state change does so only when NeedsFullRepaintOnStateChange asks for it.
  const bool wholeChanged = NativeState != previous->NativeState || BackgroundColor != previous->BackgroundColor ||
                            ButtonCount() != previous->ButtonCount() ||
                            (NeedsFullRepaintOnStateChange() && ContainerState != previous->ContainerState);
  bool invalidated = false;
  if (wholeChanged) {
    if (!outer.IsEmpty() && outer != inner) {
      vxInvalidateFrameArea(wnd, outer, inner, EraseBackground);
      invalidated = true;
    }
  } else if (!SameBorder(*previous)) {
    const TRect border = vxShiftedRect(BorderRect, Origin.X, Origin.Y);
    if (!outer.IsEmpty() && outer != border) {
      vxInvalidateFrameArea(wnd, outer, border, EraseBackground);
      invalidated = true;
    }
  }
  // Buttons are compared one by one only when the counts match. When they differ, the whole frame
  // was already invalidated above.
  if (ButtonCount() == previous->ButtonCount())
    for (int i = 0; i < ButtonCount(); ++i)
      invalidated |= Button(i)->InvalidateIfChanged(wnd, *previous->Button(i), Origin);
  return invalidated;
}

// --- Button width ---------------------------------------------------------------------------------------

int vxCalcEditButtonWidth(TvxCanvas* canvas, TvxEditButtonViewInfo& button) {
  // The Native flag is rechecked against themed drawing and rewritten here, so a button that
  // cannot be themed is then drawn as a plain button by the painting code as well.
  TvxEditButtonViewInfoData& data = button.Data;
  TvxEditButtonWidthInput in;
  if (data.Native) {
    const TvdThemeClass cls = data.ComboStyle ? tcComboBox : tcButton;
    data.Native = vxUseThemedDrawing(true, cls);
    if (data.Native) {
      // Only a themed button adds the theme's left and right content margins.
      const TRect margins = vxThemeContentMargins(cls, 1, 1);
      in.Margins = margins.Left + margins.Right;
    }
  }
  in.Width = button.Width;
  in.Kind = data.Kind;
  // Glyph width counts only for a non-empty glyph, and text width only for text buttons. The text
  // is measured with the canvas's current font.
  if (data.Kind == bkGlyph && vxIsGlyphNonEmpty(button.Glyph)) in.GlyphWidth = button.Glyph->Width();
  if (data.Kind == bkText) in.TextWidth = canvas->MeasureTextWidth(data.VisibleCaption);
  in.ScrollArrowHeight = GetSystemMetrics(SM_CYHSCROLL);
  return vxEditButtonWidth(in);
}
