// The edit control's view: it lays its view info out through a view data
// of its active properties, invalidates what changed since the last
// layout, and paints the view info.
#include "editors/vxEditViewData.h"

TvxContainerViewInfoClass TvxCustomEdit::GetViewInfoClass() {
  // The factory reads properties_ each time it is called, so it makes a view info for whatever
  // properties the edit holds at that moment.
  return [this]() -> std::unique_ptr<TvxContainerViewInfo> { return properties_->GetEditViewInfoClass()(); };
}

TvxCustomEditViewInfo* TvxCustomEdit::GetViewInfo() const {
  return static_cast<TvxCustomEditViewInfo*>(ViewInfo());
}

std::unique_ptr<TvxCustomEditViewData> TvxCustomEdit::CreateViewData() {
  auto* style = static_cast<TvxCustomEditStyle*>(GetCurrentStyle());
  std::unique_ptr<TvxCustomEditViewData> data = ResolveActiveProperties()->CreateViewDataObject(style, inplaceMode_);
  // An in-place edit with cached content parameters uses them in place of the ones the new view
  // data computed in Initialize.
  if (inplaceMode_ && contentParams_) data->ContentParams = *contentParams_;
  if (!IsInnerEditMissing()) data->Edit = this;
  // The handle is read only when it is already allocated, so building view data never forces a
  // window to be created.
  if (HandleAllocated()) data->WindowHandle = Handle();
  FillViewDataParams(*data);
  return data;
}

void TvxCustomEdit::CacheContentParams() {
  auto* style = static_cast<TvxCustomEditStyle*>(GetCurrentStyle());
  // A whole view data is built only to copy its content parameters out, and is then discarded.
  contentParams_ = std::make_unique<TvxEditContentParams>(
      properties_->CreateViewDataObject(style, inplaceMode_)->ContentParams);
}

void TvxCustomEdit::RequestAlign() {
  TvxCustomEditContainer::RequestAlign();
  RefreshFromCursor(false);
}

void TvxCustomEdit::FillViewDataParams(TvxCustomEditViewData& data) {
  data.Enabled = Enabled();
  data.Focused = HasInputFocus();
  data.HorzScrollBar = IsHScrollBarShown() ? HScrollBar() : nullptr;
  data.VertScrollBar = IsVScrollBarShown() ? VScrollBar() : nullptr;
  data.InnerControl = dynamic_cast<IvxContainerInnerControl*>(InnerControl());
  data.DesignMode = IsDesigning();
}

void TvxCustomEdit::CalculateViewInfo(TPoint p, int buttonCode, TShiftState shift, bool keepPressed) {
  CreateViewData()->FillViewInfo(vxScreenCanvasInstance(), vxControlSizeRect(this), p, buttonCode, shift,
                                 *GetViewInfo(), keepPressed);
}

void TvxCustomEdit::CalculateViewInfo(TPoint p, bool hotTrackAllowed) {
  // Without hot tracking the point becomes (-1, -1), so the layout sees the mouse nowhere over the
  // control.
  CalculateViewInfo(hotTrackAllowed ? p : TPoint(-1, -1), 0, 0, false);
}

void TvxCustomEdit::RecalculateAtCursor() {
  TPoint p(-1, -1);
  if (HandleAllocated()) p = ScreenToClient(vxCurrentCursorPos());
  CalculateViewInfo(p, 0, vxCurrentShiftState(), false);
}

bool TvxCustomEdit::RecalculateState(TPoint p, int buttonCode, bool mouseEvent, TShiftState shift) {
  // A pressed button index survives only while this control holds the mouse capture.
  if (pressedButtonIndex_ != -1 && !(HandleAllocated() && GetCapture() == Handle())) pressedButtonIndex_ = -1;
  TvxCustomEditViewInfo* info = GetViewInfo();
  std::unique_ptr<TvxCustomEditViewInfo> previous;
  // Only a mouse event keeps a copy of the old layout to compare. With no copy, the realignment
  // below always runs.
  if (mouseEvent) {
    previous = ResolveActiveProperties()->GetEditViewInfoClass()();
    previous->CopyFrom(*info);
  }
  info->RememberButtonStates();
  CalculateViewInfo(p, buttonCode, shift, mouseEvent);
  const TRect inner = InnerControl() && HasTextArea() ? InnerControl()->BoundsRect() : TRect();
  // A changed layout realigns the inner control, which can move the client area. So the view info
  // is computed a second time before the window region is applied.
  if (info->InvalidateChangedPartsInRect(this, inner, previous.get()) || !previous) {
    AlignInnerControl();
    CalculateViewInfo(p, buttonCode, shift, mouseEvent);
    ApplyWindowRegion();
  }
  ApplyStyleToInnerControl();
  GetCurrentStyle();
  if (LastState() & csfHot) vxStartMouseTracking(this, GetControlBounds(), this);
  return true;
}

TRect TvxCustomEdit::GetBorderExtent() {
  const TvxCustomEditViewInfo* info = GetViewInfo();
  const TRect& b = info->Bounds;
  const TRect& r = info->BorderRect;
  // These are the distances from the bounds to the border rect on each side. Bounds (0,0,100,20)
  // with border (1,1,99,19) give (1,1,1,1).
  return TRect(r.Left - b.Left, r.Top - b.Top, b.Right - r.Right, b.Bottom - r.Bottom);
}

int TvxCustomEdit::GetPainterEditState() {
  const int state = TvxCustomEditContainer::GetPainterEditState();
  // State 1 passes unchanged. Any other state becomes 3 when the properties are read-only.
  return state != 1 && properties_->GetReadOnly() ? 3 : state;
}

bool TvxCustomEdit::IsNativeStyleActive() {
  TvxContainerStyle* style = Style();
  return properties_->CreateViewDataObject(static_cast<TvxCustomEditStyle*>(style), inplaceMode_)
      ->UsesNativeStyle(style->GetLookAndFeel());
}

bool TvxCustomEdit::NeedsDataCopyPaint() { return IsDataStorageBound() && (ControlState() & csPaintCopy); }

void TvxCustomEdit::PaintControl() {
  if (NeedsDataCopyPaint()) return PaintDataCopy();
  TvxCustomEditContainer::PaintControl();
}

void TvxCustomEdit::PaintDataCopy() {
  ClipCanvasToShadowShape();
  std::unique_ptr<TvxCustomEditViewInfo> info = properties_->GetEditViewInfoClass()();
  std::unique_ptr<TvxCustomEditViewData> data = CreateViewData();
  // Draws the binding's stored value, not the edit's current value, into a fresh view info,
  // leaving the control's own view info untouched.
  data->ApplyValueToViewInfo(vxCanvas(), dataBinding_->GetStoredValue(), *info);
  data->FillViewInfo(vxCanvas(), vxControlSizeRect(this), TPoint(-1, -1), 0, 0, *info, false);
  info->Draw(vxCanvas());
  // Later painting of the control skips the client area just drawn.
  vxCanvas()->ExcludeRectFromClip(info->ClientRect);
}
