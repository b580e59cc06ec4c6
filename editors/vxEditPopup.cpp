// The popup window of a drop-down editor.
#include "editors/vxEditPopup.h"

#include <vsstyle.h>

#include <algorithm>

#include "editors/vxDropDownEdit.h"
#include "editors/vxEditPaint.h"
#include "foundation/vdUxTheme.h"

// The last rectangle the size frame was shown at; one popup is sized at a time.
static TRect lastSizingRect;

TvxEditPopupControlLookAndFeel::TvxEditPopupControlLookAndFeel(TvxContainer* edit)
    : TvxLookAndFeel(nullptr), edit_(edit) {
  if (edit) ChangeMaster(edit->Style()->GetLookAndFeel());
}

void TvxEditPopupControlLookAndFeel::SyncWithOwner(TvxLookAndFeelKind kind, bool native) {
  ownerKnown_ = true;
  ownerKind_ = kind;
  ownerNative_ = native;
  TvxLookAndFeelValues changed = 0;
  if (EffectiveKind() != GetKind()) changed |= lfvKind;
  if (EffectiveNativeStyle() != GetNativeStyle()) changed |= lfvNativeStyle;
  if (changed) PropagateChange(changed);
}

TvxLookAndFeelKind TvxEditPopupControlLookAndFeel::EffectiveKind() const {
  return ownerKnown_ && !IsKindStored() ? ownerKind_ : TvxLookAndFeel::EffectiveKind();
}

bool TvxEditPopupControlLookAndFeel::EffectiveNativeStyle() const {
  return ownerKnown_ && !IsNativeStyleStored() ? ownerNative_ : TvxLookAndFeel::EffectiveNativeStyle();
}

TvxCustomEditPopupWindow::TvxCustomEditPopupWindow(TvxContainer* edit)
    : TvxCustomPopupWindow(edit), edit_(edit), lookAndFeel_(std::make_unique<TvxEditPopupControlLookAndFeel>(edit)) {
  Style()->GetLookAndFeel()->ChangeMaster(lookAndFeel_.get());
}

TvxCustomEditPopupWindow::~TvxCustomEditPopupWindow() {
  sizeFrame_.reset();
  Style()->GetLookAndFeel()->ChangeMaster(nullptr);
}

TvxLookAndFeelPainterClass TvxCustomEditPopupWindow::SkinPainter() {
  ViewInfo()->TakeSkinPainter(Style());
  return ViewInfo()->SkinPainter;
}

bool TvxCustomEditPopupWindow::Themed() { return nativeStyle_ || SkinPainter() != nullptr; }

bool TvxCustomEditPopupWindow::NativeThemed(TvdThemeClass cls) { return nativeStyle_ && vdThemeClassUsable(cls); }

// Part sizes of the close button and the size box, state 1.
TSize TvxCustomEditPopupWindow::ThemePartSize(TvdThemeClass cls, int part) {
  SIZE size{0, 0};
  HDC dc = GetDC(nullptr);
  vdUxGetThemePartSizeNoRect(vdOpenThemeClass(cls), dc, part, 1, TS_TRUE, size);
  ReleaseDC(nullptr, dc);
  return {size.cx, size.cy};
}

int TvxCustomEditPopupWindow::PanelMetric() {
  int metric = std::max(GetSystemMetrics(SM_CYHSCROLL), GetSystemMetrics(SM_CYSIZE));
  if (frame_.PanelVisible && NativeThemed(tcWindow) && NativeThemed(tcScrollBar))
    metric = std::max({metric, ThemePartSize(tcWindow, WP_CLOSEBUTTON).cy, ThemePartSize(tcScrollBar, SBP_SIZEBOX).cy});
  return metric;
}

// --- Layout --------------------------------------------------------------------------------

void TvxCustomEditPopupWindow::CalculateViewInfo() {
  frame_.Themed = frame_.NativeOrSkin = Themed();
  const int metric = PanelMetric();
  frame_.PanelHeight = frame_.PanelVisible ? vxPopupPanelHeight(metric, minPanelHeight_) : 0;
  extents_ = vxPopupBorderExtents(frame_);
  const TRect bounds(0, 0, Width(), Height());
  TvxContainerViewInfo* info = ViewInfo();
  info->Bounds = info->BorderRect = bounds;
  info->Shadow = frame_.Shadow;
  info->ClientRect = TRect(extents_.Left, extents_.Top, bounds.Right - extents_.Right, bounds.Bottom - extents_.Bottom);
  const TRect inner = vxPopupInnerFrame(bounds, frame_);
  themedCloseState_ = frame_.PanelVisible && NativeThemed(tcWindow) ? int(closeState_) : 0;
  grip_ = {};
  closeRect_ = {};
  if (frame_.PanelVisible && sizeable_) {
    TSize side{metric - 2, metric - 2};
    if (NativeThemed(tcScrollBar)) {
      const TSize box = ThemePartSize(tcScrollBar, SBP_SIZEBOX);
      side = {std::max(side.cx, box.cx + 2), std::max(side.cy, box.cy + 2)};
    }
    grip_ = vxPopupGripRects(inner, frame_.GripCorner, side);
  }
  if (frame_.PanelVisible && closeButton_) {
    const bool themed = themedCloseState_ != 0;
    const TSize size = themed ? ThemePartSize(tcWindow, WP_CLOSEBUTTON) : TSize{metric - 4, metric - 4};
    closeRect_ = vxPopupCloseButtonRect(inner, frame_.GripCorner, size, frame_.PanelHeight, themed);
  }
}

TSize TvxCustomEditPopupWindow::GetMinimalSize() {
  return vxPopupMinimalSize(extents_, sizeable_ && frame_.PanelVisible, closeRect_.Width(), grip_.Hit.Width());
}

TSize TvxCustomEditPopupWindow::GetMaxClientSize() {
  const TRect owner = GetOwnerScreenBounds();
  return vxPopupMaxClientSize(owner, WorkAreaAt(owner.TopLeft()), Direction() == pwdVertical, frame_.Shadow, extents_);
}

void TvxCustomEditPopupWindow::RecalculateAndRelayout() {
  CalculateViewInfo();
  Realign();
  if (HandleAllocated()) {
    InvalidateRect(Handle(), nullptr, TRUE);
    UpdateWindow(Handle());
  }
}

void TvxCustomEditPopupWindow::FitToContents() {
  frame_.GripCorner = pgcBottomRight;
  CalculateViewInfo();
  fit_.OwnerWidth = GetOwnerScreenBounds().Width();
  fit_.Sizeable = sizeable_;
  const TSize size = vxPopupFitSize(fit_, extents_, GetMinimalSize());
  SetWidth(size.cx);
  SetHeight(size.cy);
}

bool TvxCustomEditPopupWindow::CanFitToWorkArea() {
  auto* edit = dynamic_cast<TvxCustomDropDownEdit*>(edit_);
  return !edit || edit->ActiveProperties()->CanShrinkPopupToFit();
}

void TvxCustomEditPopupWindow::CreateParams(TCreateParams& params) {
  TvxCustomPopupWindow::CreateParams(params);
  if (!edit_ || !edit_->IsNativeStyleActive() || LOBYTE(LOWORD(GetVersion())) < 6) return;
  params.WindowClass.style |= CS_DROPSHADOW;
  params.WinClassName += "Shadowed";
}

void TvxCustomEditPopupWindow::CalculatePosition(TPoint& p) {
  TvxCustomPopupWindow::CalculatePosition(p);
  const TRect owner = GetOwnerScreenBounds();
  const TvxEditPopupPlacement placed = vxPlaceEditPopup(p, {Width(), Height()}, owner, WorkAreaAt(p),
                                                        HorzAlignment() == pwaEnd, VertAlignment() == pwaEnd &&
                                                        Direction() == pwdHorizontal, frame_.Shadow);
  p = placed.Position;
  frame_.GripCorner = placed.GripCorner;
}

void TvxCustomEditPopupWindow::ShowPopup(TWinControl* focusControl) {
  TvxCustomPopupWindow::ShowPopup(focusControl);
  if (IsOpen()) RecalculateAndRelayout();
}

void TvxCustomEditPopupWindow::Resize() {
  TvxCustomPopupWindow::Resize();
  CalculateViewInfo();
  if (!HandleAllocated()) return;
  const bool drawn = frame_.Shadow;
  const TRect bounds(0, 0, Width(), Height());
  TRect removed;
  // Above the editor, the bottom shadow leaves the editor uncovered.
  if (drawn && vxGripCornerIsTop(frame_.GripCorner)) {
    const TRect owner = GetOwnerScreenBounds();
    const TPoint origin = ClientToScreen({0, 0});
    removed = TRect(owner.Left - origin.X, Height() - vxPopupShadowSize, owner.Right - origin.X - vxPopupShadowSize,
                    Height());
  }
  vxApplyShadowRegion(Handle(), bounds, TRect(), removed, drawn, false);
}

void TvxCustomEditPopupWindow::ForwardTypedChar(char c) {
  if (HWND focus = GetFocus()) SendMessage(focus, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 0);
}

void TvxCustomEditPopupWindow::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TvxCustomEditPopupWindow;
  static constexpr TMessageEntry<C> table[] = {
      {VXM_FORWARDCHAR, B::Instead, &C::VXMForwardChar},
      {VXM_SHOWPOPUP, B::Instead, &C::VXMShowPopup},
  };
  DispatchMessageTable<TvxCustomPopupWindow>(this, table, m);
}

void TvxCustomEditPopupWindow::VXMForwardChar(TMessage& m) {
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
  RequestClose(result == mrOk ? 4 : result == mrCancel ? 3 : 0);
}

void TvxCustomEditPopupWindow::NotifyClosing() {
  TvxCustomPopupWindow::NotifyClosing();
  if (sizing_) EndSizing(false);
  sizeFrame_.reset();
}

// --- Mouse and keys ------------------------------------------------------------------------

void TvxCustomEditPopupWindow::UpdateHotState(TPoint p, bool leftDown) {
  const int hit = vxPopupHitTest(closeRect_, grip_.Hit, p);
  const TvxButtonState state = vxPopupCloseButtonState(hit, leftDown);
  if (state != closeState_) {
    closeState_ = state;
    if (themedCloseState_) themedCloseState_ = int(state);
    if (HandleAllocated()) {
      const RECT r = closeRect_;
      InvalidateRect(Handle(), &r, FALSE);
    }
  }
  SetCursor(TCursor(vxPopupCursor(hit, frame_.GripCorner)));
}

void TvxCustomEditPopupWindow::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TvxCustomPopupWindow::MouseDown(button, shift, x, y);
  UpdateHotState({x, y}, button == mbLeft);
  if (button == mbLeft && grip_.Hit.Contains({x, y}) && GetCapture() != nullptr) {
    sizingOrigin_ = {x, y};
    sizing_ = true;
    sizingRect_ = BoundsRect();
    sizeFrame_ = std::make_unique<TvxSizeFrame>(std::max(2, vxPopupBorderWidth(frame_.BorderStyle, frame_.Themed)));
    sizeFrame_->UpdateFrameRect(sizingRect_);
    ShowWindow(sizeFrame_->Handle(), SW_SHOWNA);
    lastSizingRect = sizingRect_;
  }
}

void TvxCustomEditPopupWindow::MouseMove(TShiftState shift, int x, int y) {
  TvxCustomPopupWindow::MouseMove(shift, x, y);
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
  } else if (closeState_ == vxbsPressed && closeRect_.Contains({x, y})) {
    closeState_ = vxbsNormal;
    RequestClose(2);
    return;
  }
  UpdateHotState({x, y}, false);
}

void TvxCustomEditPopupWindow::NotifyMouseLeave(TControl* control) {
  TvxCustomPopupWindow::NotifyMouseLeave(control);
  if (sizing_ || !HandleAllocated()) return;
  POINT p;
  GetCursorPos(&p);
  UpdateHotState(ScreenToClient(TPoint(p.x, p.y)), false);
}

void TvxCustomEditPopupWindow::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_ESCAPE && sizing_) {
    EndSizing(false);
    key = 0;
    return;
  }
  TvxCustomPopupWindow::KeyDown(key, shift);
}

void TvxCustomEditPopupWindow::TrackSizing(TPoint p) {
  const TSize current{Width(), Height()};
  TSize size = vxPopupDragSize(current, frame_.GripCorner, p.X - sizingOrigin_.X, p.Y - sizingOrigin_.Y);
  size = vxPopupLimitSize(size, GetMinimalSize(), fit_.MinWidth, fit_.MinHeight);
  const TSize sides{extents_.Left + extents_.Right, extents_.Top + extents_.Bottom};
  const TSize client = AdjustDragClientSize({size.cx - sides.cx, size.cy - sides.cy});
  size = {client.cx + sides.cx, client.cy + sides.cy};
  if (size == current) return;
  POINT cursor;
  GetCursorPos(&cursor);
  const TRect r = vxPopupDragRect(BoundsRect(), size, frame_.GripCorner, GetOwnerScreenBounds(),
                                  WorkAreaAt(TPoint(cursor.x, cursor.y)));
  if (r == sizingRect_) return;
  sizingRect_ = lastSizingRect = r;
  if (sizeFrame_) sizeFrame_->UpdateFrameRect(r);
}

void TvxCustomEditPopupWindow::EndSizing(bool apply) {
  if (GetCapture() == Handle()) ReleaseCapture();
  sizing_ = false;
  sizeFrame_.reset();
  if (!apply || lastSizingRect == BoundsRect()) return;
  SetBounds(lastSizingRect.Left, lastSizingRect.Top, lastSizingRect.Width(), lastSizingRect.Height());
  fit_.PopupWidth = Width();
  fit_.PopupHeight = Height();
  RecalculateAndRelayout();
  if (OnUserSized) OnUserSized(this);
}

// --- Painting ------------------------------------------------------------------------------

void TvxCustomEditPopupWindow::DrawBorder(TvxCanvas* canvas, TRect& r) {
  const TvxLookAndFeelPainterClass skin = SkinPainter();
  auto frame = [&](TColor color) {
    canvas->DrawFrameSides(r, color, 1, vxAllBorders, false);
    r = vxInflatedRect(r, -1, -1);
  };
  auto edge = [&](bool sunken, bool outer) {
    canvas->DrawEdge3D(r, sunken, outer, vxAllBorders);
    r = vxInflatedRect(r, -1, -1);
  };
  if (nativeStyle_) {
    if (LOBYTE(LOWORD(GetVersion())) >= 6) {
      const RECT rect = r;
      vdUxDrawThemeBackground(vdOpenThemeClass(tcListBox), canvas->DeviceContext(), LBCP_BORDER_NOSCROLL, 3, &rect,
                              nullptr);
      r = vxInflatedRect(r, -1, -1);
      return;
    }
    return frame(clBtnText);
  }
  if (skin) return frame(skin->ContainerFrameColor(false));
  switch (frame_.BorderStyle) {
    case epbsSingle: return frame(clBtnText);
    case epbsFrame3D:
    case epbsFlat:
      edge(false, true);
      edge(false, false);
      if (frame_.BorderStyle == epbsFlat) return;
      frame(frame_.ClientEdge ? clInactiveBorder : clBtnFace);
      if (frame_.ClientEdge)
        frame(clBtnFace);
      else
        edge(true, true);
      return;
    default: r = vxInflatedRect(r, -1, -1);
  }
}

void TvxCustomEditPopupWindow::DrawGrip(TvxCanvas* canvas) {
  const TRect& g = grip_.Grip;
  canvas->FillAreaWithColor(g, clBtnFace);
  static const TvxCorner corners[] = {coTopLeft, coTopRight, coBottomLeft, coBottomRight};
  if (const TvxLookAndFeelPainterClass skin = SkinPainter()) {
    skin->PaintFormClientArea(canvas, g);
    skin->PaintSizeGripAtCorner(canvas, g, clNone, corners[frame_.GripCorner]);
    return;
  }
  // The system's bottom-right grip, mirrored into the grip's corner.
  const bool themed = NativeThemed(tcScrollBar);
  const TSize box = themed ? ThemePartSize(tcScrollBar, SBP_SIZEBOX) : TSize{};
  const int w = themed ? box.cx + 2 : GetSystemMetrics(SM_CXVSCROLL);
  const int h = themed ? box.cy + 2 : GetSystemMetrics(SM_CYHSCROLL);
  const bool left = vxGripCornerIsLeft(frame_.GripCorner), top = vxGripCornerIsTop(frame_.GripCorner);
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
  StretchBlt(dc, left ? glyph.Right - 1 : glyph.Left, top ? glyph.Bottom - 1 : glyph.Top, left ? -w : w, top ? -h : h,
             memory, 0, 0, w, h, SRCCOPY);
  canvas->PopClipRegion();
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

void TvxCustomEditPopupWindow::DrawCloseButton(TvxCanvas* canvas) {
  if (const TvxLookAndFeelPainterClass skin = SkinPainter()) {
    skin->PaintFormClientArea(canvas, closeRect_);
    skin->PaintEditButton(canvas, closeRect_, 0, closeState_, 1);
    return;
  }
  if (themedCloseState_) {
    HTHEME theme = vdOpenThemeClass(tcWindow);
    if (vdUxIsThemeBackgroundPartiallyTransparent(theme, WP_CLOSEBUTTON, themedCloseState_))
      canvas->FillAreaWithColor(closeRect_, clBtnFace);
    const RECT rect = closeRect_;
    vdUxDrawThemeBackground(theme, canvas->DeviceContext(), WP_CLOSEBUTTON, themedCloseState_, &rect, nullptr);
    return;
  }
  vxPainterClassForKind(false, Style()->GetLookAndFeel()->GetKind())
      ->PaintFilterCloseButton(canvas, closeRect_, closeState_);
}

void TvxCustomEditPopupWindow::Paint() { PaintPopup(vxCanvas()); }

void TvxCustomEditPopupWindow::PaintPopup(TvxCanvas* canvas) {
  TvxBrushCachePaintScope brushes(vxSharedBrushCache());
  CalculateViewInfo();
  const TvxLookAndFeelPainterClass skin = SkinPainter();
  TRect r(0, 0, Width(), Height());
  canvas->PushClipRegion();
  if (frame_.Shadow) {
    r.Right -= vxPopupShadowSize;
    r.Bottom -= vxPopupShadowSize;
    vxPaintContainerShadow(canvas, r);
  }
  DrawBorder(canvas, r);
  const bool top = vxGripCornerIsTop(frame_.GripCorner);
  const TRect client = ViewInfo()->ClientRect;
  const int edge = vxPopupClientEdgeWidth(frame_.BorderStyle, frame_.Themed, frame_.ClientEdge);
  if (frame_.PanelVisible && (frame_.BorderStyle == epbsSingle || themedCloseState_)) {
    const TRect line = vxInflatedRect(client, edge, edge);
    const int y = top ? line.Top - 1 : line.Bottom;
    const TPoint points[2] = {{line.Left, y}, {line.Right - 1, y}};
    vxDrawPolyLineColored(canvas, points, 1, skin ? skin->ContainerFrameColor(false) : clBtnText, true);
  }
  if (frame_.ClientEdge) {
    TRect e = r;
    const int panel =
        frame_.PanelVisible ? frame_.PanelHeight + (nativeStyle_ ? 1 : 0) + (frame_.BorderStyle == epbsSingle ? 1 : 0)
                            : 0;
    (top ? e.Top : e.Bottom) += top ? panel : -panel;
    canvas->DrawEdge3D(e, true, true, vxAllBorders);
    if (frame_.BorderStyle != epbsFlat || nativeStyle_)
      canvas->DrawEdge3D(vxInflatedRect(e, -1, -1), true, false, vxAllBorders);
  }
  if (frame_.PanelVisible) {
    if (!grip_.Grip.IsEmpty()) {
      DrawGrip(canvas);
      canvas->ExcludeRectFromClip(grip_.Grip);
    }
    if (!closeRect_.IsEmpty()) {
      DrawCloseButton(canvas);
      canvas->ExcludeRectFromClip(closeRect_);
    }
  }
  auto fill = [&](const TRect& area) {
    if (skin)
      skin->PaintFormClientArea(canvas, area);
    else
      canvas->FillAreaWithColor(area, clBtnFace);
  };
  fill(client);
  if (frame_.PanelVisible)
    fill(top ? TRect(r.Left, r.Top, r.Right, r.Top + frame_.PanelHeight)
             : TRect(r.Left, r.Bottom - frame_.PanelHeight, r.Right, r.Bottom));
  canvas->PopClipRegion();
}
