// The popup window of a drop-down editor.
#include "editors/vxEditPopup.h"

#include <vsstyle.h>

#include <algorithm>

#include "editors/vxDropDownEdit.h"
#include "editors/vxEditPaint.h"
#include "foundation/vdUxTheme.h"

// The last rectangle the size frame was shown at; one popup is sized at a time.
static TRect lastSizingRect;

// --- View info -----------------------------------------------------------------------------

namespace {

// Drawn in the visual style and the theme class can be drawn.
bool NativeThemed(bool native, TvdThemeClass cls) { return native && vdThemeClassUsable(cls); }

// Part sizes of the close button and the size box, state 1.
TSize ThemePartSize(TvdThemeClass cls, int part) {
  // Queried against a screen DC, which is released before returning. State 1 is used for every
  // part.
  SIZE size{0, 0};
  HDC dc = GetDC(nullptr);
  vdUxGetThemePartSizeNoRect(vdOpenThemeClass(cls), dc, part, 1, TS_TRUE, size);
  ReleaseDC(nullptr, dc);
  return {size.cx, size.cy};
}

}  // namespace

TvxPopupFrameInput TvxCustomEditPopupWindowViewInfo::FrameInput() const {
  // Collects the view info fields that the popup frame layout functions read. Themed and
  // NativeOrSkin are both taken from IsThemed.
  TvxPopupFrameInput in;
  in.BorderStyle = PopupBorderStyle;
  in.ClientEdge = ClientEdge;
  in.Shadow = Shadow;
  in.Themed = in.NativeOrSkin = IsThemed();
  in.PanelVisible = PanelVisible;
  in.PanelHeight = PanelHeight;
  in.GripCorner = GripCorner;
  return in;
}

int TvxCustomEditPopupWindowViewInfo::PanelMetric() const {
  // Starts with the larger of the horizontal scroll bar height and the caption button height. For
  // example, 17 and 18 give 18, and a themed close button of 21 would raise it to 21.
  int metric = std::max(GetSystemMetrics(SM_CYHSCROLL), GetSystemMetrics(SM_CYSIZE));
  if (PanelVisible && NativeThemed(NativeStyle, tcWindow) && NativeThemed(NativeStyle, tcScrollBar))
    metric = std::max({metric, ThemePartSize(tcWindow, WP_CLOSEBUTTON).cy, ThemePartSize(tcScrollBar, SBP_SIZEBOX).cy});
  return metric;
}

int TvxCustomEditPopupWindowViewInfo::CalculateSysPanelHeight() { return vxPopupPanelHeight(PanelMetric(), MinPanelHeight); }

TRect TvxCustomEditPopupWindowViewInfo::CalculateBorderExtents() {
  // PanelHeight is set before FrameInput is built, because the border extents include the panel.
  PanelHeight = PanelVisible ? CalculateSysPanelHeight() : 0;
  return vxPopupBorderExtents(FrameInput());
}

// --- Layout --------------------------------------------------------------------------------

// --- Window ------------------------------------------------------------------------------

TvxCustomEditPopupWindow::TvxCustomEditPopupWindow(TvxContainer* edit) : TvxCustomPopupWindow(edit), edit_(edit) {
  // The view info comes from the factory that GetViewInfoClass returns.
  RecreateViewInfo();
}

TvxCustomEditPopupWindow::~TvxCustomEditPopupWindow() { sizeFrame_.reset(); }

TvxCustomDropDownEdit* TvxCustomEditPopupWindow::GetOwnerEdit() const {
  // Null when the owner is not a drop-down edit, and callers check for that.
  return dynamic_cast<TvxCustomDropDownEdit*>(edit_);
}

TvxContainerViewInfoClass TvxCustomEditPopupWindow::GetViewInfoClass() {
  return [] { return std::make_unique<TvxCustomEditPopupWindowViewInfo>(); };
}

// --- Layout --------------------------------------------------------------------------------

void TvxCustomEditPopupWindow::CalculateViewInfo() {
  // Layout runs first, because the hot-state hit test reads the rectangles it has just computed.
  CalculateLayout();
  RefreshHotStateFromCursor();
}

// The bounds less the border extents (the frame, the panel, the shadow).
TRect TvxCustomEditPopupWindow::ClientAreaFromViewInfo() {
  const TRect e = GetPopupViewInfo()->GetBorderExtents();
  // For example, a 200 x 150 window with extents {1, 1, 5, 25} gives a client area of {1, 1, 195,
  // 125}.
  return TRect(e.Left, e.Top, Width() - e.Right, Height() - e.Bottom);
}

void TvxCustomEditPopupWindow::CalculateLayout() {
  TvxCustomEditPopupWindowViewInfo* info = GetPopupViewInfo();
  // The skin painter is taken before anything is measured, so every rectangle below reflects the
  // current style.
  info->TakeSkinPainter(Style());
  const TRect bounds(0, 0, Width(), Height());
  info->Bounds = info->BorderRect = bounds;
  info->ClientRect = ClientAreaFromViewInfo();
  info->InnerFrame = vxPopupInnerFrame(bounds, info->FrameInput());
  // Nonzero only when the panel shows and the window theme is usable. The value is both the flag
  // for themed drawing and the theme state that gets drawn.
  info->ThemedCloseState =
      info->PanelVisible && NativeThemed(info->NativeStyle, tcWindow) ? int(info->CloseButtonState) : 0;
  const int metric = info->PanelMetric();
  // Cleared first, so that with no panel, or a popup that cannot be resized, these stay empty.
  // Painting and hit testing then treat them as absent.
  info->GripRect = info->GripHitRect = info->CloseButtonRect = TRect();
  if (info->PanelVisible && info->Sizeable) {
    // The grip side is the metric minus 2, grown to the themed size box plus 2. A metric of 18
    // gives 16, and a 17-pixel box raises it to 19.
    TSize side{metric - 2, metric - 2};
    if (NativeThemed(info->NativeStyle, tcScrollBar)) {
      const TSize box = ThemePartSize(tcScrollBar, SBP_SIZEBOX);
      side = {std::max(side.cx, box.cx + 2), std::max(side.cy, box.cy + 2)};
    }
    const TvxPopupGripRects grip = vxPopupGripRects(info->InnerFrame, info->GripCorner, side);
    info->GripHitRect = grip.Hit;
    info->GripRect = grip.Grip;
  }
  if (info->PanelVisible && info->CloseButtonVisible) {
    const bool themed = info->ThemedCloseState != 0;
    // Unthemed, the button is the metric minus 4 square, so 18 gives 14.
    const TSize size = themed ? ThemePartSize(tcWindow, WP_CLOSEBUTTON) : TSize{metric - 4, metric - 4};
    info->CloseButtonRect = vxPopupCloseButtonRect(info->InnerFrame, info->GripCorner, size, info->PanelHeight, themed);
  }
  // The close button is drawn in the look of the editor's popup controls.
  TvxCustomDropDownEdit* owner = GetOwnerEdit();
  // Falls back to the style's look when there is no drop-down owner or it has no popup look.
  TvxLookAndFeel* look = owner && owner->PopupLookAndFeel() ? owner->PopupLookAndFeel() : Style()->GetLookAndFeel();
  info->LookAndFeelKind = look->GetKind();
}

TSize TvxCustomEditPopupWindow::GetMinimalSize() {
  TvxCustomEditPopupWindowViewInfo* info = GetPopupViewInfo();
  // The close button and grip widths are passed so the minimum size leaves room for the panel's
  // parts.
  return vxPopupMinimalSize(info->GetBorderExtents(), info->Sizeable && info->PanelVisible,
                            info->CloseButtonRect.Width(), info->GripHitRect.Width());
}

TSize TvxCustomEditPopupWindow::GetMaxClientSize() {
  const TRect owner = GetOwnerScreenBounds();
  return vxPopupMaxClientSize(owner, WorkAreaAt(owner.TopLeft()), Direction() == pwdVertical, Shadow(),
                              BorderExtents());
}

void TvxCustomEditPopupWindow::RecalculateAndRelayout() {
  CalculateViewInfo();
  Realign();
  // The window is invalidated and updated at once, but only when it exists.
  if (HandleAllocated()) {
    InvalidateRect(Handle(), nullptr, TRUE);
    UpdateWindow(Handle());
  }
}

void TvxCustomEditPopupWindow::FitToContents() {
  // Fitting always assumes the bottom-right grip. CalculatePosition may move the grip later.
  SetGripCorner(pgcBottomRight);
  CalculateViewInfo();
  // fit_ gets the owner width and whether the popup can be resized, next to the size that
  // ApplyUserSize stored in it.
  fit_.OwnerWidth = GetOwnerScreenBounds().Width();
  fit_.Sizeable = Sizeable();
  const TSize size = vxPopupFitSize(fit_, BorderExtents(), GetMinimalSize());
  SetWidth(size.cx);
  SetHeight(size.cy);
}

bool TvxCustomEditPopupWindow::CanFitToWorkArea() {
  auto* edit = dynamic_cast<TvxCustomDropDownEdit*>(edit_);
  // Owners that are not drop-down edits may always shrink the popup.
  return !edit || edit->GetActiveProperties()->CanShrinkPopupToFit();
}

void TvxCustomEditPopupWindow::CreateParams(TCreateParams& params) {
  TvxCustomPopupWindow::CreateParams(params);
  // The drop-shadow class style is added only for a native-style owner on an OS whose major
  // version is at least 6. The class name changes because class styles belong to the registered
  // class.
  if (!edit_ || !edit_->IsNativeStyleActive() || LOBYTE(LOWORD(GetVersion())) < 6) return;
  params.WindowClass.style |= CS_DROPSHADOW;
  params.WinClassName += "Shadowed";
}

void TvxCustomEditPopupWindow::CalculatePosition(TPoint& p) {
  TvxCustomPopupWindow::CalculatePosition(p);
  const TRect owner = GetOwnerScreenBounds();
  const TvxEditPopupPlacement placed = vxPlaceEditPopup(p, {Width(), Height()}, owner, WorkAreaAt(p),
                                                        HorzAlignment() == pwaEnd, VertAlignment() == pwaEnd &&
                                                        Direction() == pwdHorizontal, Shadow());
  // Placement decides both the position and the grip corner, so the grip follows the side the
  // popup opens on.
  p = placed.Position;
  SetGripCorner(placed.GripCorner);
}

// A show request that arrives once the editor is hidden ends its popup
// cycle; the window then does not show.
void TvxCustomEditPopupWindow::ShowPopup(TWinControl* focusControl) {
  // The base ShowPopup still runs after FinishPopup.
  if (!IsOwnerVisible())
    if (TvxCustomDropDownEdit* edit = GetOwnerEdit()) edit->FinishPopup();
  TvxCustomPopupWindow::ShowPopup(focusControl);
  // Relayout happens only if the base call actually opened the window.
  if (IsOpen()) RecalculateAndRelayout();
}

void TvxCustomEditPopupWindow::Resize() {
  TvxCustomPopupWindow::Resize();
  CalculateViewInfo();
  if (!HandleAllocated()) return;
  const bool drawn = Shadow();
  const TRect bounds(0, 0, Width(), Height());
  TRect removed;
  // Above the editor, the bottom shadow leaves the editor uncovered.
  if (drawn && vxGripCornerIsTop(GripCorner())) {
    const TRect owner = GetOwnerScreenBounds();
    const TPoint origin = ClientToScreen({0, 0});
    // The strip under the owner's horizontal span along the bottom shadow band, converted to
    // client coordinates by subtracting the window's screen origin.
    removed = TRect(owner.Left - origin.X, Height() - vxPopupShadowSize, owner.Right - origin.X - vxPopupShadowSize,
                    Height());
  }
  // The shadow region is reapplied on every resize, so it follows the new bounds.
  vxApplyShadowRegion(Handle(), bounds, TRect(), removed, drawn, false);
}

void TvxCustomEditPopupWindow::ForwardTypedChar(char c) {
  // The character is widened through unsigned char, so a code above 127 arrives as 128 to 255
  // rather than a sign-extended value.
  if (HWND focus = GetFocus()) SendMessage(focus, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 0);
}

void TvxCustomEditPopupWindow::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TvxCustomEditPopupWindow;
  // Only these two private messages get handlers here. The table is static, so it is built once.
  static constexpr TMessageEntry<C> table[] = {
      {VXM_FORWARDCHAR, B::Instead, &C::HandleForwardCharMessage},
      {VXM_SHOWPOPUP, B::Instead, &C::VXMShowPopup},
  };
  DispatchMessageTable<TvxCustomPopupWindow>(this, table, m);
}

void TvxCustomEditPopupWindow::HandleForwardCharMessage(TMessage& m) {
  // Characters that arrive while the popup is closed are dropped.
  if (IsOpen()) ForwardTypedChar(m.CharCode());
}

void TvxCustomEditPopupWindow::VXMShowPopup(TMessage&) { ShowPopup(focusControl_); }

// --- Closing -------------------------------------------------------------------------------

void TvxCustomEditPopupWindow::RequestClose(int reason) {
  if (OnCloseRequest)
    OnCloseRequest(this, reason);
  else
    HidePopup();
}

void TvxCustomEditPopupWindow::CloseByModalResult() {
  const int result = ModalResult();
  // OK maps to reason 4 and Cancel to 3; any other result gives 0. The close button uses 2.
  RequestClose(result == mrOk ? 4 : result == mrCancel ? 3 : 0);
}

void TvxCustomEditPopupWindow::NotifyClosing() {
  TvxCustomPopupWindow::NotifyClosing();
  // A drag in progress is cancelled without applying its size.
  if (sizing_) EndSizing(false);
  sizeFrame_.reset();
}

// --- Mouse and keys ------------------------------------------------------------------------

void TvxCustomEditPopupWindow::UpdateHotState(TPoint p, bool leftDown) {
  TvxCustomEditPopupWindowViewInfo* info = GetPopupViewInfo();
  // A single hit test drives both the close button state and the cursor.
  const int hit = vxPopupHitTest(info->CloseButtonRect, info->GripHitRect, p);
  const TvxButtonState state = vxPopupCloseButtonState(hit, leftDown);
  if (state != info->CloseButtonState) {
    info->CloseButtonState = state;
    // The themed state is mirrored only while themed drawing is active, so 0 keeps meaning "not
    // themed".
    if (info->ThemedCloseState) info->ThemedCloseState = int(state);
    if (HandleAllocated()) {
      const RECT r = info->CloseButtonRect;
      // Only the close button area is invalidated, with no erase, and only when its state changes.
      InvalidateRect(Handle(), &r, FALSE);
    }
  }
  SetCursor(TCursor(vxPopupCursor(hit, info->GripCorner)));
}

void TvxCustomEditPopupWindow::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TvxCustomPopupWindow::MouseDown(button, shift, x, y);
  UpdateHotState({x, y}, button == mbLeft);
  // Sizing starts only on a left press inside the grip while the mouse is captured.
  if (button == mbLeft && GripHitRect().Contains({x, y}) && GetCapture() != nullptr) BeginSizing({x, y});
}

void TvxCustomEditPopupWindow::BeginSizing(TPoint p) {
  sizingOrigin_ = p;
  sizing_ = true;
  sizingRect_ = BoundsRect();
  // The frame is at least 2 pixels thick, even when the border style is thinner.
  sizeFrame_ = std::make_unique<TvxSizeFrame>(std::max(2, vxPopupBorderWidth(BorderStyle(),
                                                                               GetPopupViewInfo()->IsThemed())));
  sizeFrame_->UpdateFrameRect(sizingRect_);
  ShowWindow(sizeFrame_->Handle(), SW_SHOWNA);
  // Recorded in the file-wide rectangle that EndSizing applies.
  lastSizingRect = sizingRect_;
}

void TvxCustomEditPopupWindow::MouseMove(TShiftState shift, int x, int y) {
  TvxCustomPopupWindow::MouseMove(shift, x, y);
  // While sizing, movement resizes the frame and the hover state is left alone.
  if (sizing_)
    TrackSizing({x, y});
  else
    UpdateHotState({x, y}, (shift & ssLeft) != 0);
}

void TvxCustomEditPopupWindow::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TvxCustomPopupWindow::MouseUp(button, shift, x, y);
  if (button != mbLeft) return;
  if (sizing_) {
    EndSizing(true);
  } else if (CloseButtonState() == vxbsPressed && CloseButtonRect().Contains({x, y})) {
    // Reset before the request so a later repaint does not show the button pressed. The return
    // skips the hot-state update after the request.
    GetPopupViewInfo()->CloseButtonState = vxbsNormal;
    RequestClose(2);
    return;
  }
  UpdateHotState({x, y}, false);
}

void TvxCustomEditPopupWindow::HandleMouseLeave(TControl* control) {
  TvxCustomPopupWindow::HandleMouseLeave(control);
  // Hover is not refreshed during a drag, so the grip cursor stays in place.
  if (!sizing_) RefreshHotStateFromCursor();
}

void TvxCustomEditPopupWindow::RefreshHotStateFromCursor() {
  // Without a window the cursor cannot be over the close button or the grip.
  TPoint at(-1, -1);
  if (HandleAllocated()) {
    POINT p;
    GetCursorPos(&p);
    at = ScreenToClient(TPoint(p.x, p.y));
  }
  UpdateHotState(at, false);
}

void TvxCustomEditPopupWindow::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_ESCAPE && sizing_) {
    EndSizing(false);
    // Zeroed so the base handler does not also act on the Escape that cancelled sizing.
    key = 0;
    return;
  }
  TvxCustomPopupWindow::KeyDown(key, shift);
}

bool TvxCustomEditPopupWindow::AdjustResize(int& width, int& height) {
  const TSize current{Width(), Height()};
  TSize size{width, height};
  // Limits apply only when the popup can be resized, the size really changed, and positioning is
  // not locked.
  if (Sizeable() && size != current && !PositioningLock)
    size = vxPopupLimitSize(size, GetMinimalSize(), fit_.MinWidth, fit_.MinHeight);
  if (size != current) {
    const TRect e = BorderExtents();
    const TSize sides{e.Left + e.Right, e.Top + e.Bottom};
    // Only the client part is adjusted, and the border sides are added back. For example, width
    // 300 with sides of 10 adjusts a client width of 290.
    const TSize client = AdjustDragClientSize({size.cx - sides.cx, size.cy - sides.cy});
    size = {client.cx + sides.cx, client.cy + sides.cy};
  }
  width = size.cx;
  height = size.cy;
  // Always reports the size as accepted, after writing the adjusted values back.
  return true;
}

void TvxCustomEditPopupWindow::TrackSizing(TPoint p) {
  const TSize current{Width(), Height()};
  // The drag delta is measured from the client point where sizing began.
  TSize size = vxPopupDragSize(current, GripCorner(), p.X - sizingOrigin_.X, p.Y - sizingOrigin_.Y);
  AdjustResize(size.cx, size.cy);
  if (size == current) return;
  POINT cursor;
  GetCursorPos(&cursor);
  // Clamped to the work area under the cursor, not the one under the popup.
  const TRect r = vxPopupDragRect(BoundsRect(), size, GripCorner(), GetOwnerScreenBounds(),
                                  WorkAreaAt(TPoint(cursor.x, cursor.y)));
  if (r != sizingRect_) UpdateSizeFrame(r);
}

void TvxCustomEditPopupWindow::UpdateSizeFrame(const TRect& r) {
  sizingRect_ = lastSizingRect = r;
  if (sizeFrame_) sizeFrame_->UpdateFrameRect(r);
}

void TvxCustomEditPopupWindow::EndSizing(bool apply) {
  if (GetCapture() == Handle()) ReleaseCapture();
  sizing_ = false;
  sizeFrame_.reset();
  // A cancelled drag, or one that ends at the current bounds, changes nothing.
  if (!apply || lastSizingRect == BoundsRect()) return;
  ApplyUserSize(lastSizingRect.Left, lastSizingRect.Top, lastSizingRect.Width(), lastSizingRect.Height());
}

void TvxCustomEditPopupWindow::ApplyUserSize(int left, int top, int width, int height) {
  SetBounds(left, top, width, height);
  // The user's size is kept in fit_ for later fitting.
  fit_.PopupWidth = Width();
  fit_.PopupHeight = Height();
  RecalculateAndRelayout();
  if (OnUserSized) OnUserSized(this);
}

// --- Painting ------------------------------------------------------------------------------

void TvxCustomEditPopupWindow::Paint() { PaintPopup(vxCanvas()); }

void TvxCustomEditPopupWindow::PaintPopup(TvxCanvas* canvas) {
  // Brushes handed out by the shared cache are tied to this paint's scope.
  TvxBrushCachePaintScope brushes(vxSharedBrushCache());
  // The layout only: a repaint keeps the close button pressed while it is.
  CalculateLayout();
  GetPopupViewInfo()->PaintContents(canvas);
}

void TvxCustomEditPopupWindowViewInfo::DrawBorder(TvxCanvas* canvas, TRect& r) {
  // Both helpers draw one ring and then shrink r by one, so calls made in sequence nest inward.
  auto frame = [&](TColor color) {
    canvas->DrawFrameSides(r, color, 1, vxAllBorders, false);
    r = vxInflatedRect(r, -1, -1);
  };
  auto edge = [&](bool sunken, bool outer) {
    canvas->DrawEdge3D(r, sunken, outer, vxAllBorders);
    r = vxInflatedRect(r, -1, -1);
  };
  if (NativeStyle) {
    // On an OS with a major version below 6, a plain one-pixel frame is drawn.
    if (LOBYTE(LOWORD(GetVersion())) < 6) return frame(clBtnText);
    const RECT rect = r;
    vdUxDrawThemeBackground(vdOpenThemeClass(tcListBox), canvas->DeviceContext(), LBCP_BORDER_NOSCROLL, 3, &rect,
                            nullptr);
    // The themed border takes one pixel, just as the drawn frames do.
    r = vxInflatedRect(r, -1, -1);
    return;
  }
  if (SkinPainter) return frame(SkinPainter->ContainerFrameColor(false));
  // Frame3D draws two raised edges plus two more rings, four pixels in all, while Flat stops after
  // the two edges. Other styles draw nothing but still give up one pixel.
  switch (PopupBorderStyle) {
    case epbsSingle: return frame(clBtnText);
    case epbsFrame3D:
    case epbsFlat:
      edge(false, true);
      edge(false, false);
      if (PopupBorderStyle == epbsFlat) return;
      frame(ClientEdge ? clInactiveBorder : clBtnFace);
      if (ClientEdge)
        frame(clBtnFace);
      else
        edge(true, true);
      return;
    default: r = vxInflatedRect(r, -1, -1);
  }
}

void TvxCustomEditPopupWindowViewInfo::DrawGrip(TvxCanvas* canvas) {
  const TRect& g = GripRect;
  canvas->FillAreaWithColor(g, clBtnFace);
  // Indexed by GripCorner's numeric value.
  static const TvxCorner corners[] = {coTopLeft, coTopRight, coBottomLeft, coBottomRight};
  if (SkinPainter) {
    SkinPainter->PaintFormClientArea(canvas, g);
    SkinPainter->PaintSizeGripAtCorner(canvas, g, clNone, corners[GripCorner]);
    return;
  }
  // The system's bottom-right grip, mirrored into the grip's corner.
  const bool themed = NativeThemed(NativeStyle, tcScrollBar);
  const TSize box = themed ? ThemePartSize(tcScrollBar, SBP_SIZEBOX) : TSize{};
  const int w = themed ? box.cx + 2 : GetSystemMetrics(SM_CXVSCROLL);
  const int h = themed ? box.cy + 2 : GetSystemMetrics(SM_CYHSCROLL);
  const bool left = vxGripCornerIsLeft(GripCorner), top = vxGripCornerIsTop(GripCorner);
  // The glyph sits in the grip corner that GripCorner names, inside g.
  TRect glyph(left ? g.Left : g.Right - w, top ? g.Top : g.Bottom - h, 0, 0);
  glyph.Right = glyph.Left + w;
  glyph.Bottom = glyph.Top + h;
  HDC dc = canvas->DeviceContext();
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT all{0, 0, w, h};
  FillRect(memory, &all, GetSysColorBrush(COLOR_BTNFACE));
  if (themed)
    vdUxDrawThemeBackground(vdOpenThemeClass(tcScrollBar), memory, SBP_SIZEBOX, 1, &all, nullptr);
  else
    DrawFrameControl(memory, &all, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  const TRect clip = g;
  canvas->PushClipRegion();
  canvas->IntersectClipWithRect(clip);
  // A negative extent makes StretchBlt mirror the image, with the origin moved to the far pixel.
  // The clip keeps the copy inside the grip.
  StretchBlt(dc, left ? glyph.Right - 1 : glyph.Left, top ? glyph.Bottom - 1 : glyph.Top, left ? -w : w, top ? -h : h,
             memory, 0, 0, w, h, SRCCOPY);
  canvas->PopClipRegion();
  // The old bitmap is selected back before the bitmap and memory DC are deleted.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

void TvxCustomEditPopupWindowViewInfo::DrawCloseButton(TvxCanvas* canvas) {
  if (SkinPainter) {
    SkinPainter->PaintFormClientArea(canvas, CloseButtonRect);
    SkinPainter->PaintEditButton(canvas, CloseButtonRect, 0, CloseButtonState, 1);
    return;
  }
  if (ThemedCloseState) {
    HTHEME theme = vdOpenThemeClass(tcWindow);
    // Where the theme part lets the background show through, button face is filled behind it
    // first.
    if (vdUxIsThemeBackgroundPartiallyTransparent(theme, WP_CLOSEBUTTON, ThemedCloseState))
      canvas->FillAreaWithColor(CloseButtonRect, clBtnFace);
    const RECT rect = CloseButtonRect;
    vdUxDrawThemeBackground(theme, canvas->DeviceContext(), WP_CLOSEBUTTON, ThemedCloseState, &rect, nullptr);
    return;
  }
  // Unthemed, the close button is drawn by the non-native painter of the look's kind.
  vxPainterClassForKind(false, LookAndFeelKind)->PaintFilterCloseButton(canvas, CloseButtonRect, CloseButtonState);
}

void TvxCustomEditPopupWindowViewInfo::PaintContents(TvxCanvas* canvas) {
  TRect r(0, 0, Bounds.Width(), Bounds.Height());
  canvas->PushClipRegion();
  // The shadow band is cut from the right and bottom of r, and the border is drawn inside it.
  if (Shadow) {
    r.Right -= vxPopupShadowSize;
    r.Bottom -= vxPopupShadowSize;
    vxPaintContainerShadow(canvas, r);
  }
  DrawBorder(canvas, r);
  const bool top = vxGripCornerIsTop(GripCorner);
  const int edge = vxPopupClientEdgeWidth(PopupBorderStyle, IsThemed(), ClientEdge);
  // A separator runs along the panel side of the client area, for the single border or the themed
  // close button.
  if (PanelVisible && (PopupBorderStyle == epbsSingle || ThemedCloseState)) {
    const TRect line = vxInflatedRect(ClientRect, edge, edge);
    // The line goes above the client area when the grip is on top, and below it otherwise.
    const int y = top ? line.Top - 1 : line.Bottom;
    const TPoint points[2] = {{line.Left, y}, {line.Right - 1, y}};
    vxDrawPolyLineColored(canvas, points, 1, SkinPainter ? SkinPainter->ContainerFrameColor(false) : clBtnText, true);
  }
  if (ClientEdge) {
    TRect e = r;
    // The panel height, plus one for native style and one for the single border, is taken off the
    // panel side so the sunken edge frames only the client part.
    const int panel =
        PanelVisible ? PanelHeight + (NativeStyle ? 1 : 0) + (PopupBorderStyle == epbsSingle ? 1 : 0) : 0;
    (top ? e.Top : e.Bottom) += top ? panel : -panel;
    canvas->DrawEdge3D(e, true, true, vxAllBorders);
    if (PopupBorderStyle != epbsFlat || NativeStyle)
      canvas->DrawEdge3D(vxInflatedRect(e, -1, -1), true, false, vxAllBorders);
  }
  if (PanelVisible) {
    if (!GripRect.IsEmpty()) {
      DrawGrip(canvas);
      // Excluded from the clip so the fills below leave the grip and close button intact.
      canvas->ExcludeRectFromClip(GripRect);
    }
    if (!CloseButtonRect.IsEmpty()) {
      DrawCloseButton(canvas);
      canvas->ExcludeRectFromClip(CloseButtonRect);
    }
  }
  auto fill = [&](const TRect& area) {
    if (SkinPainter)
      SkinPainter->PaintFormClientArea(canvas, area);
    else
      canvas->FillAreaWithColor(area, clBtnFace);
  };
  // The client area and the panel strip are filled last, on the clip with the painted parts
  // excluded.
  fill(ClientRect);
  if (PanelVisible)
    fill(top ? TRect(r.Left, r.Top, r.Right, r.Top + PanelHeight) : TRect(r.Left, r.Bottom - PanelHeight, r.Right, r.Bottom));
  // Undoes the clip pushed at the start, including the exclusions.
  canvas->PopClipRegion();
}
