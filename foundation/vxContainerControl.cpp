// The container: its state update, the view info it computes, the window
// region of its frame and shadow, the placement of its inner control, and
// how it and the inner control share focus, keys, mouse and scroll bars.
//
// Every state change (focus, enabled, mouse, size, style, look-and-feel,
// colour) funnels into UpdateStateAt, which recomputes the view info whole;
// painting only draws it. A request that comes in while an update runs is
// not run but leaves the state marked stale, and the next paint refreshes.
#include <algorithm>

#include "foundation/vdOffice11.h"
#include "foundation/vdThemeManager.h"
#include "foundation/vdUxTheme.h"
#include "foundation/vxContainer.h"
#include "foundation/vxDWMApi.h"

namespace {

// A shadow adds this many pixels to the right and bottom border extent, and is cut from the
// hot-tracking area.
constexpr int kShadowSize = 3;
// A transparent border takes this width on each side, in the border extent and in the hot-tracking
// area.
constexpr int kTransparentBorderWidth = 2;
// The theme colour property read in GetBackgroundColor for a disabled native-style container whose
// style sets no colour.
constexpr int kThemeFillColor = 3802;

// Raises a counter for a scope.
class TCounterScope {
 public:
  // The destructor's decrement also runs when the scope is left by an exception, so
  // stateUpdateCount_ and stateChangedGuard_ never stay raised after a throw.
  explicit TCounterScope(int& counter) : counter_(counter) { ++counter_; }
  ~TCounterScope() { --counter_; }
  TCounterScope(const TCounterScope&) = delete;
  TCounterScope& operator=(const TCounterScope&) = delete;

 private:
  int& counter_;
};

}  // namespace

// --- Construction -----------------------------------------------------------------------

TvxContainer::TvxContainer(TComponent* owner, const TvxContainerStyleClass& styleClass)
    : TvxControl(owner), styleClass_(styleClass) {
  // styleClass_ is set in the initialiser list before this, so GetStyleClass already returns the
  // constructor's argument; virtual calls here resolve to this class.
  styles_ = GetStylesClass()(this, GetStyleClass());
  // Every style change goes to ApplyStyleToControl, which returns at once while creating_ is still
  // true or the control is loading.
  styles_->AssignChangeHandler([this](TObject* sender) { ApplyStyleToControl(sender); });
  // Primes the cache with the Normal style; GetCurrentStyle picks again only when the view info's
  // state differs from lastState_.
  cachedStyle_ = Style();
  // Made with this class's factory, because a derived override is not reached during construction;
  // a derived class calls RecreateViewInfo.
  viewInfo_ = GetViewInfoClass()();
  OwnLookAndFeel()->ChangeMaster(Style()->GetLookAndFeel());
  SetControlStyle(ControlStyle() | csCaptureMouse | csSetCaption);
  SetTabStop(true);
  // During construction UsesParentColorByDefault and IsEmbeddedEditor are this class's, so
  // ParentColor ends false and the next step gives clWindow.
  SetParentColor(UsesParentColorByDefault() && !IsEmbeddedEditor() && !Style()->HasAssignedValue(svColor));
  if (!ParentColor()) SetColor(clWindow);
  // With None set, the first ArrangeInnerControl that also finds None leaves the inner window's
  // region alone.
  ForgetInnerWindowRegion();
  // From here on CanRefreshState, ApplyStyleToControl and AlignControls stop treating the control
  // as under construction.
  creating_ = false;
}

TvxContainer::~TvxContainer() {
  // Marked first, so that what freeing the inner control sets off (focus
  // and mouse messages) starts no hover tracking of a dying container.
  Destroying();
  // Detached so that freeing the styles calls nothing back into a container that is coming apart.
  styles_->AssignChangeHandler(nullptr);
  // The look-and-feel follows the Normal style's: detach it before the
  // styles go.
  OwnLookAndFeel()->ChangeMaster(nullptr);
  // Owned components such as the inner control are freed here, while styles_ and viewInfo_ still
  // exist, so their removal notices reach HandleComponentRemoval intact.
  DestroyComponents();
  // The tracker must hold no reference to this container once it is gone.
  vxStopMouseTracking(this);
  // Released explicitly, view info before styles, while the base control is still whole.
  viewInfo_.reset();
  styles_.reset();
}

TvxContainerViewInfoClass TvxContainer::GetViewInfoClass() {
  return [] { return std::make_unique<TvxContainerViewInfo>(); };
}

// On removal, links to the removed component are forgotten, links left without an inner control
// are erased, and a removed main inner control is cleared so later calls skip it.
void TvxContainer::HandleComponentRemoval(TComponent* component, TOperation operation) {
  TvxControl::HandleComponentRemoval(component, operation);
  if (operation != opRemove) return;
  for (const auto& link : innerLinks_)
    if (link->Inner() == component) link->Forget();
  std::erase_if(innerLinks_, [](const auto& link) { return link->Inner() == nullptr; });
  if (component == innerControl_) innerControl_ = nullptr;
}

// While loading, ApplyStyleToControl returned early; once loaded, the inner control is placed and
// the Normal style applied a single time.
void TvxContainer::Loaded() {
  TvxControl::Loaded();
  AlignInnerControl();
  ApplyStyleToControl(Style());
}

// A non-Normal state style stores only the properties it publishes; a name that maps to a style
// value is stored unless GetUnsupportedStyleValues has its bit (zero in this class); any other
// name is stored.
bool TvxContainer::StoresStyleProperty(const String& name, bool nonNormalState) {
  if (nonNormalState && !Style()->PublishesStyleProperty(name)) return false;
  TvxContainerStyleValue value;
  if (Style()->FindStyleValueByName(name, value)) return !(GetUnsupportedStyleValues() & vxStyleValueBit(value));
  return true;
}

// --- State update ----------------------------------------------------------------------------

bool TvxContainer::CanRefreshState() {
  // False while an update is running, during construction or destruction, while the handle is
  // being destroyed, and before a handle exists; UpdateStateAt then only marks the state as
  // wanted.
  return stateUpdateCount_ == 0 && !creating_ && !IsDestroying() && !(ControlState() & csDestroyingHandle) &&
         HandleAllocated();
}

// The pointer and the keys are each a round trip to the window server
// under Wine, and controls refresh many times while they are made: a state
// that cannot be worked out yet is only marked as wanted. A window not shown
// is under no pointer, and away from the pointer the keys and buttons held
// change no state but a mouse event's.
void TvxContainer::RefreshFromCursor(bool mouseEvent) {
  if (!CanRefreshState()) {
    // CanRefreshState is false, so this call only leaves refreshRequested_ set, and the next paint
    // refreshes through RefreshUnlessSuppressed.
    UpdateStateAt(TPoint(-1, -1), 0, mouseEvent, 0);
    return;
  }
  if (!IsWindowVisible(Handle())) {
    // (-1, -1) lies outside every hit rectangle, so a hidden window is never hot.
    UpdateStateAt(TPoint(-1, -1), 0, mouseEvent, mouseEvent ? vxCurrentShiftState() : 0);
    return;
  }
  TPoint p(-1, -1);
  const TPoint cursor = vxCurrentCursorPos();
  HWND under = WindowFromPoint(POINT{cursor.X, cursor.Y});
  // The point is taken only when the window under the cursor is the container or one of its
  // descendants; another window on top leaves it at (-1, -1).
  if (under == Handle() || IsChild(Handle(), under)) p = ScreenToClient(cursor);
  UpdateStateAt(p, 0, mouseEvent, vxCurrentShiftState());
}

bool TvxContainer::UpdateStateAt(TPoint p, int buttonCode, bool mouseEvent, TShiftState shift) {
  // Set before the check: a call made while another update runs (the counter raised) leaves it
  // set, so the outer update ends with stateUpToDate_ false.
  refreshRequested_ = true;
  bool result = false;
  if (CanRefreshState()) {
    TCounterScope updating(stateUpdateCount_);
    // Cleared once inside, so that only a request arriving during this recalculation marks the
    // result stale.
    refreshRequested_ = false;
    result = RecalculateState(p, buttonCode, mouseEvent, shift);
  }
  // Only mouse events report a state change, and the guard keeps ContainerStateChanged from
  // running again from within itself.
  if (mouseEvent && CanRefreshState() && stateChangedGuard_ == 0) {
    TCounterScope guard(stateChangedGuard_);
    ContainerStateChanged();
  }
  stateUpToDate_ = result && !refreshRequested_;
  return result;
}

void TvxContainer::RefreshUnlessSuppressed() {
  if (!stateUpToDate_) RefreshFromCursor(false);
}

bool TvxContainer::RecalculateState(TPoint p, int, bool, TShiftState shift) {
  // Hot tracking needs an empty shift state, no key or button held, and a current style that
  // hot-tracks.
  const bool hotTrackAllowed = vxShiftStateIsEmpty(shift) && GetCurrentStyle()->GetHotTrack();
  // The order matters: placement reads ClientRect, the inner control's colour reads
  // BackgroundColor, and the region reads the border and shadow, all set by CalculateViewInfo.
  CalculateViewInfo(p, hotTrackAllowed);
  AlignInnerControl();
  ApplyStyleToInnerControl();
  ApplyWindowRegion();
  const TRect all(0, 0, Width(), Height());
  // With an inner control only the frame between Bounds and BorderRect is invalidated; the inner
  // control paints its own area.
  if (innerControl_)
    vxInvalidateFrameArea(Handle(), all, viewInfo_->BorderRect, false);
  else
    InvalidateArea(all, false);
  // A hot state starts mouse tracking so that the pointer leaving is reported and the hot look is
  // dropped.
  if (lastState_ & csfHot) vxStartMouseTracking(this, GetControlBounds(), this);
  return true;
}

// Priority is disabled, then focused, then hot, and hot only when the Normal style hot-tracks; for
// example csfActive with csfHot gives StyleFocused.
TvxContainerStyle* TvxContainer::ChooseStyleForState(TvxContainerState state) {
  if (state & csfDisabled) return StyleDisabled();
  if (state & csfActive) return StyleFocused();
  if (Style()->GetHotTrack() && (state & csfHot)) return StyleHot();
  return Style();
}

TvxContainerStyle* TvxContainer::GetCurrentStyle() {
  // lastState_ follows the state read here, so LastState reflects the most recent style lookup.
  if (!cachedStyle_ || viewInfo_->ContainerState != lastState_) {
    lastState_ = viewInfo_->ContainerState;
    cachedStyle_ = ChooseStyleForState(lastState_);
  }
  return cachedStyle_;
}

TvxContainerState TvxContainer::ComputeState(TPoint p, bool hotTrackAllowed) {
  TvxContainerState state;
  if (!Enabled())
    state = csfDisabled;
  else if (IsDesigning())
    state = csfNormal;
  else {
    state = IsFocusedWithInner() ? csfActive : csfNormal;
    if (hotTrackAllowed && vxIsPointInRect(HotTrackHitBounds(), p)) state |= csfHot;
  }
  // Stored before GetCurrentStyle so that the style chosen matches the new state.
  viewInfo_->ContainerState = state;
  TvxContainerStyle* style = GetCurrentStyle();
  viewInfo_->HotTrackState =
      !style->GetHotTrack() ? htsOff : (state & (csfActive | csfHot)) ? htsActive : htsIdle;
  // In native style the border follows the Normal style, whatever the state; otherwise ultra-flat
  // and Office 11 borders are kept as single.
  TvxContainerBorderStyle border = viewInfo_->NativeStyle ? Style()->GetBorderStyle() : style->GetBorderStyle();
  if (!viewInfo_->NativeStyle && (border == cbsUltraFlat || border == cbsOffice11)) border = cbsSingle;
  viewInfo_->BorderStyle = border;
  return state;
}

void TvxContainer::CalculateViewInfo(TPoint p, bool hotTrackAllowed) {
  TvxContainerViewInfo& info = *viewInfo_;
  info.NativeStyle = IsNativeStyleActive();
  info.TakeSkinPainter(Style());
  // Taken from the border stored by the previous computation, before ComputeState replaces it.
  const int oldWidth = vxBorderStyleWidth(info.BorderStyle);
  ComputeState(p, hotTrackAllowed);
  // The hot-tracking rectangle depends on the border stored before: a
  // thinner border may move the point out of it.
  if (!info.NativeStyle && vxBorderStyleWidth(info.BorderStyle) < oldWidth) ComputeState(p, hotTrackAllowed);
  if (info.NativeStyle) {
    info.ThemeClass = GetThemeClass();
    info.NativePart = GetNativePart();
    info.NativeState = GetNativeState();
  }
  info.Bounds = TRect(0, 0, Width(), Height());
  info.BorderRect = info.Bounds;
  // Example: a 100 by 20 control with a transparent border and a shadow has an extent of (2, 2, 5,
  // 5), giving a BorderRect of (2, 2, 95, 15), which the client area starts from.
  vxShrinkRectByMargins(info.BorderRect, GetBorderExtent());
  info.ClientRect = info.BorderRect;
  TvxContainerStyle* style = GetCurrentStyle();
  info.BorderWidth = vxPaintedBorderWidth(info.BorderStyle, info.SkinPainter);
  info.Edges = style->GetEdges();
  info.Shadow = HasShadow();
  info.BorderColor = GetBorderColor();
  info.ChangeBackgroundColor(GetBackgroundColor());
}

// --- Borders, colours, regions --------------------------------------------------------------

TRect TvxContainer::GetBorderExtent() {
  TvxContainerStyle* style = GetCurrentStyle();
  // The result holds margins in Left, Top, Right and Bottom, not a rectangle.
  TRect e;
  if (style->GetTransparentBorder()) {
    e = TRect(kTransparentBorderWidth, kTransparentBorderWidth, kTransparentBorderWidth, kTransparentBorderWidth);
  } else if (!style->DrawsBorder() || (viewInfo_->NativeStyle && Style()->GetBorderStyle() == cbsNone)) {
    e = TRect();
  } else if (viewInfo_->NativeStyle) {
    e = TRect(2, 2, 2, 2);
  } else {
    const int w = vxBorderStyleWidth(viewInfo_->BorderStyle);
    const TvxEdges edges = style->GetEdges();
    // Edge bits 1, 2, 4 and 8 give the border width to the left, top, right and bottom; for
    // example edges 5 with width 1 give (1, 0, 1, 0).
    e = TRect(edges & 1 ? w : 0, edges & 2 ? w : 0, edges & 4 ? w : 0, edges & 8 ? w : 0);
  }
  if (HasShadow()) {
    e.Right += kShadowSize;
    e.Bottom += kShadowSize;
  }
  return e;
}

// The rectangle the frame occupies, used for the window region and for the paint-copy clip.
TRect TvxContainer::GetFrameBounds() {
  TRect r = viewInfo_->Bounds;
  vxShrinkRectByMargins(r, GetBorderExtent());
  const int w = vxPaintedBorderWidth(viewInfo_->BorderStyleForWidth(), viewInfo_->SkinPainter);
  r = vxInflatedRect(r, w, w);
  vxShrinkRectOnEdges(r, w, GetCurrentStyle()->GetEdges());
  return r;
}

TColor TvxContainer::GetBorderColor() {
  const TvxContainerState state = viewInfo_->ContainerState;
  TvxContainerStyle* style = GetCurrentStyle();
  // The frame is highlighted when focused, when hot with a hot-tracking style, or at design time
  // while enabled.
  const bool highlight = (state & csfActive) || ((state & csfHot) && style->GetHotTrack()) ||
                         (IsDesigning() && Enabled());
  // A skin painter on the Normal style's look-and-feel decides the frame colour on its own.
  if (TvxLookAndFeelPainterClass skin = Style()->GetLookAndFeel()->SkinPainter())
    return skin->ContainerFrameColor(highlight);
  const TvxContainerBorderStyle border = style->GetBorderStyle();
  // Only ultra-flat and Office 11 borders pick their own colours; every other border uses the
  // style's colour.
  if (border != cbsUltraFlat && border != cbsOffice11) return style->GetBorderColor();
  if (!highlight) return clBtnShadow;
  return border == cbsOffice11 ? TColor(vdOffice11SelectionFrameColor) : clHighlight;
}

void TvxContainer::GetPainterDefaultColors(TColor& background, TColor& text) {
  // clDefault on return means the skin sets no colour and the style's own colour applies.
  background = text = clDefault;
  TvxLookAndFeelPainterClass skin = Style()->GetLookAndFeel()->SkinPainter();
  if (!skin) return;
  TvxContainerStyle* style = GetCurrentStyle();
  const auto kind = TvxEditorColorKind(GetPainterEditState());
  // The skin's text colour is used only when neither the Normal nor the current style assigns one;
  // the background also needs the control not to take its parent's colour.
  if (!Style()->HasAssignedValue(svTextColor) && !style->HasAssignedValue(svTextColor))
    text = skin->EditorTextColor(kind);
  if (!ParentColor() && !Style()->HasAssignedValue(svColor) && !style->HasAssignedValue(svColor))
    background = skin->EditorBackgroundColor(kind);
}

// 1 when disabled, 0 when focused, 2 otherwise, handed to the skin as a TvxEditorColorKind.
int TvxContainer::GetPainterEditState() {
  if (!Enabled()) return 1;
  return IsFocusedWithInner() ? 0 : 2;
}

TColor TvxContainer::GetBackgroundColor() {
  TColor background, text;
  GetPainterDefaultColors(background, text);
  if (background != clDefault) return background;
  TvxContainerStyle* style = GetCurrentStyle();
  TColor color = style->GetColor();
  // A disabled native-style container with no assigned colour takes the theme's fill colour; if
  // the theme does not open or the query fails, the style's colour stays.
  if (viewInfo_->NativeStyle && !Enabled() && !style->HasAssignedValue(svColor)) {
    COLORREF fill;
    HTHEME theme = vdOpenThemeClass(TvdThemeClass(viewInfo_->ThemeClass));
    if (theme && vdUxGetThemeColor(theme, viewInfo_->NativePart, viewInfo_->NativeState, kThemeFillColor, &fill) == S_OK)
      color = TColor(fill);
  }
  return color;
}

// Native style never draws a shadow, whatever the style says.
bool TvxContainer::HasShadow() { return GetCurrentStyle()->GetShadow() && !IsNativeStyleActive(); }

TRect TvxContainer::HotTrackHitBounds() {
  TRect r(0, 0, Width(), Height());
  // An embedded editor is hot over its whole bounds.
  if (IsEmbeddedEditor()) return r;
  if (viewInfo_->Shadow) {
    r.Right -= kShadowSize;
    r.Bottom -= kShadowSize;
  }
  const bool transparent = Style()->GetTransparentBorder();
  if (Style()->DrawsBorder()) {
    // Native style with a transparent border and no border style loses the transparent width on
    // every side.
    if (viewInfo_->NativeStyle && transparent && Style()->GetBorderStyle() == cbsNone) {
      r = vxInflatedRect(r, -kTransparentBorderWidth, -kTransparentBorderWidth);
    } else if (!viewInfo_->NativeStyle && transparent) {
      const int w = vxBorderStyleWidth(viewInfo_->BorderStyle);
      r = vxInflatedRect(r, w - kTransparentBorderWidth, w - kTransparentBorderWidth);
      vxShrinkRectOnEdges(r, w, viewInfo_->Edges);
    }
  } else if (transparent) {
    r = vxInflatedRect(r, -kTransparentBorderWidth, -kTransparentBorderWidth);
  }
  // A height collapsed below zero becomes a zero-height rectangle at the top instead of an
  // inverted one.
  if (r.Bottom < r.Top) r = TRect(r.Left, 0, r.Right, 0);
  return r;
}

// False only for native style with a border, where the themed shape alone forms the region.
bool TvxContainer::UsesFramedWindowRegion() {
  return !(viewInfo_->NativeStyle && viewInfo_->BorderStyle != cbsNone);
}

HRGN TvxContainer::BuildWindowRegion() {
  const bool native = viewInfo_->NativeStyle && viewInfo_->BorderStyle != cbsNone;
  const TRect frame = GetFrameBounds();
  // May be nullptr; the framed rectangle is then the whole region when one is used.
  HRGN region = vxWindowShadowRegion(frame, GetExtraRegionRect(), TRect(), viewInfo_->Shadow, native);
  if (UsesFramedWindowRegion()) {
    HRGN framed = CreateRectRgn(frame.Left, frame.Top, frame.Right, frame.Bottom);
    if (region) {
      // The frame rectangle is merged into the shadow shape, and its own handle is deleted after
      // the merge.
      CombineRgn(region, region, framed, RGN_OR);
      DeleteObject(framed);
    } else {
      region = framed;
    }
  }
  return region;
}

void TvxContainer::ApplyWindowRegion() {
  if (HandleAllocated()) vxSetWindowRegionIfChanged(Handle(), BuildWindowRegion());
}

// Used when painting into a copy (csPaintCopy), where no window region clips the drawing.
void TvxContainer::ClipCanvasToShadowShape() {
  HRGN region = vxWindowShadowRegion(GetFrameBounds(), GetExtraRegionRect(), TRect(), viewInfo_->Shadow,
                                     !UsesFramedWindowRegion());
  if (region) vxCanvas()->ApplyClipRegion(TvxRegion::CreateOnHandle(region), roIntersect, false);
}

bool TvxContainer::IsNativeStyleActive() {
  return vxUseThemedDrawing(Style()->GetLookAndFeel()->GetNativeStyle(), GetThemeClass());
}

// Part 3 from Vista on, part 1 before it.
int TvxContainer::GetNativePart() { return vdOSVistaUp() ? 3 : 1; }

// Checked in this order: disabled 4, read-only 6, focused 5, hot 2, else 1.
int TvxContainer::GetNativeState() {
  if (!Enabled()) return 4;
  if (IsReadOnlyState()) return 6;
  if (IsFocusedWithInner()) return 5;
  return (viewInfo_->ContainerState & csfHot) ? 2 : 1;
}

// --- Styles applied --------------------------------------------------------------------------

void TvxContainer::ApplyStyleToControl(TObject*) {
  if (creating_ || IsLoading()) return;
  // The state is taken first so that the view info reflects the new style before the colour and
  // font follow it.
  RefreshFromCursor(false);
  const bool saved = applyingStyle_;
  // While set, ColorPropertyChanged and CMFontChanged know the change comes from the style and
  // write nothing back into it; the old value is restored, on an exception too, so the flag nests.
  applyingStyle_ = true;
  try {
    // The colour is set only when not taken from the parent, or when the style assigns one.
    if (!ParentColor() || Style()->HasAssignedValue(svColor)) SetColor(Style()->ColorForControl());
    Font()->Assign(Style()->GetFont());
    // An assigned style font ends taking the parent's font.
    if (Style()->HasAssignedValue(svFont)) SetParentFont(false);
  } catch (...) {
    applyingStyle_ = saved;
    throw;
  }
  applyingStyle_ = saved;
}

void TvxContainer::ApplyStyleToInnerControl() {
  if (!innerControl_) return;
  // The inner control takes the view info's background, which a skin or the theme may have
  // replaced, and the styled font.
  innerControl_->SetColor(viewInfo_->BackgroundColor);
  innerControl_->Font()->Assign(GetStyledFont());
}

TFont* TvxContainer::GetStyledFont() {
  // The current state's style font, recoloured with the skin's text colour when the skin gives
  // one.
  TFont* font = GetCurrentStyle()->EffectiveFont();
  TColor background, text;
  GetPainterDefaultColors(background, text);
  if (text != clDefault) font->SetColor(text);
  return font;
}

// A font set on the container is the style's font, taken before the control
// itself reacts; the style applying itself sets the font too, and then the
// inner control follows.
void TvxContainer::CMFontChanged(TMessage& m) {
  // A font set by the style: the base handling runs, then the inner control is placed again, the
  // bars follow and the state is taken again.
  if (applyingStyle_) {
    TvxControl::Dispatch(m);
    AlignInnerControl();
    SyncScrollBarsWithInner(false);
    RefreshFromCursor(false);
    return;
  }
  // The font is copied into the Normal style, but the style's font-assigned bit is put back as it
  // was: with the bit clear before, it ends clear again.
  const TvxContainerStyleValues before = Style()->GetAssignedValues();
  Style()->SetFont(Font());
  Style()->PutBackAssignedValues((Style()->GetAssignedValues() & ~vxStyleValueBit(svFont)) |
                                 (before & vxStyleValueBit(svFont)));
  TvxControl::Dispatch(m);
}

void TvxContainer::ColorPropertyChanged() {
  if (applyingStyle_) {
    TvxControl::ColorPropertyChanged();
    RefreshFromCursor(false);
  } else {
    // Outside style application the new colour goes to the Normal style; the base handling runs
    // only when the colour comes from the style.
    Style()->SetColor(Color());
  }
}

void TvxContainer::CursorPropertyChanged() {
  TvxControl::CursorPropertyChanged();
  // The inner control shows the same cursor as the container.
  if (innerControl_) innerControl_->SetCursor(Cursor());
}

void TvxContainer::HandleResize() {
  TvxControl::HandleResize();
  RefreshFromCursor(false);
}

void TvxContainer::HandleResourceStringsChange() {
  TvxControl::HandleResourceStringsChange();
  RefreshFromCursor(false);
}

void TvxContainer::EnabledChanged() {
  TvxControl::EnabledChanged();
  HandleEnabledChange();
}

void TvxContainer::HandleEnabledChange() {
  // Every child scroll bar follows the container's enabled state.
  for (int i = 0; i < ControlCount(); ++i)
    if (auto bar = dynamic_cast<TvxScrollBar*>(Controls(i))) bar->SetEnabled(Enabled());
  RefreshFromCursor(false);
}

// --- Inner control placement -------------------------------------------------------------------

TRect TvxContainer::ClientAreaFromViewInfo() {
  if (IsDestroying() || vxIsEmptyRect(viewInfo_->ClientRect)) return TvxControl::ClientRect();
  return viewInfo_->ClientRect;
}

void TvxContainer::LockInnerAlignment(bool lock) {
  // The lock nests as a counter; an unlock at zero is ignored.
  if (lock)
    ++innerAlignmentLock_;
  else if (innerAlignmentLock_ > 0)
    --innerAlignmentLock_;
}

void TvxContainer::AlignInnerControl() {
  // Nothing to do when the inner control already fills ClientRect, so repeated updates do not
  // resize it again.
  if (!innerControl_ || innerControl_->BoundsRect() == viewInfo_->ClientRect) return;
  // While raised, refresh requests from the inner control's move are only marked, and WMNCCalcSize
  // answers zero without the base handling.
  TCounterScope updating(stateUpdateCount_);
  innerControl_->SetBoundsRect(viewInfo_->ClientRect);
  ArrangeInnerControl();
}

void TvxContainer::AlignControls(TControl* control, TRect& rect) {
  TvxControl::AlignControls(control, rect);
  // Skipped while the alignment lock is held, during construction, or when a derived class keeps
  // its own tab order.
  if (!UsesOwnTabOrder() && innerAlignmentLock_ == 0 && !creating_) ArrangeInnerControl();
}

// The inner control's window keeps only what lies inside the client area.
void TvxContainer::ArrangeInnerControl() {
  if (!innerControl_ || !innerControl_->HandleAllocated()) return;
  const TvxWindowRegion region = CalcChildClipArea(viewInfo_->ClientRect, innerControl_);
  // Skipped when the region is unchanged or both are None, so the window region is not set again
  // on every update.
  if (region == innerRegion_ || (region.None && innerRegion_.None)) return;
  vxSetWindowRegion(innerControl_, region);
  innerRegion_ = region;
}

// The part of the child inside bounds, in the child's own coordinates; for example child bounds
// (0, 0, 100, 20) in bounds (2, 2, 98, 18) give (2, 2, 98, 18), and None stays false.
TvxWindowRegion TvxContainer::CalcChildClipArea(const TRect& bounds, TControl* child) {
  TvxWindowRegion region;
  if (!child) return region;
  const TRect r = child->BoundsRect();
  TRect visible(0, 0, child->Width(), child->Height());
  if (r.Left < bounds.Left) visible.Left += bounds.Left - r.Left;
  if (r.Top < bounds.Top) visible.Top += bounds.Top - r.Top;
  if (r.Right > bounds.Right) visible.Right -= r.Right - bounds.Right;
  if (r.Bottom > bounds.Bottom) visible.Bottom -= r.Bottom - bounds.Bottom;
  region.None = visible == TRect(0, 0, child->Width(), child->Height());
  region.Rect = visible;
  return region;
}

// --- Window ----------------------------------------------------------------------------------------

void TvxContainer::AdjustWindowParams(TCreateParams& params) {
  TvxControl::AdjustWindowParams(params);
  // No whole-window redraw on resize: RecalculateState invalidates what the new view info needs.
  params.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

void TvxContainer::CreateContainerHandle() {
  TvxControl::BuildWindow();
  // The inner control's window is a child of the container's, so it is made only once the
  // container's exists.
  if (innerControl_ && vxCanAllocateHandle(innerControl_)) innerControl_->HandleNeeded();
  // The state needs a handle, so it is taken only now.
  RefreshFromCursor(false);
}

void TvxContainer::PaintControl() {
  // Nothing is drawn when the bounds lie outside the canvas's visible area.
  if (!vxCanvas()->IsRectangleVisible(viewInfo_->Bounds)) return;
  if (ControlState() & csPaintCopy) ClipCanvasToShadowShape();
  // A state marked stale during an update is recalculated before drawing.
  RefreshUnlessSuppressed();
  viewInfo_->Draw(vxCanvas());
}

// --- Focus ----------------------------------------------------------------------------------------

bool TvxContainer::IsFocusedWithInner() {
  return !IsDesigning() && !(ControlState() & csDestroyingHandle) && ContainerOrInnerFocused();
}

// Asked several times a keystroke: the focus is read once (each read is a
// round trip to the window server under Wine).
bool TvxContainer::ContainerOrInnerFocused() {
  const HWND focus = GetFocus();
  if (!focus) return false;
  if (HandleAllocated() && focus == Handle()) return true;
  return innerControl_ && innerControl_->HandleAllocated() && focus == innerControl_->Handle();
}

// The container does not take the focus while its inner control holds it.
bool TvxContainer::AcceptsFocus() { return !(innerControl_ && innerControl_->Focused()); }

// A click gives focus only when the inner control is not already focused and no inner control has
// suppressed it.
bool TvxContainer::CanFocusOnClick() {
  return TvxControl::CanFocusOnClick() &&
         !(innerControl_ && innerControl_->HandleAllocated() && innerControl_->Focused()) && !clickFocusSuppressed_;
}

void TvxContainer::FocusInnerControl() {
  if (innerControl_) innerControl_->SetFocus();
}

void TvxContainer::SetFocus() {
  if (IsDesigning() || FocusIsInside()) return;
  TvxControl::SetFocus();
  // When the base focus lands on the container's own window it is passed to the inner control,
  // which also becomes the form's focused control.
  if (HandleAllocated() && GetFocus() == Handle() && innerControl_ && innerControl_->HandleAllocated()) {
    FocusInnerControl();
    if (TCustomForm* form = GetParentForm(this)) form->FocusControl(innerControl_);
  }
}

void TvxContainer::FocusStateChanged() {
  TvxControl::FocusStateChanged();
  RefreshFromCursor(false);
}

void TvxContainer::KeyDown(uint16_t& key, TShiftState shift) {
  TvxControl::KeyDown(key, shift);
  // Only plain Tab or Shift+Tab, while the focus is inside and HandlesTabKey agrees; the key is
  // cleared so that nothing else handles it.
  if (key != VK_TAB || (shift & (ssAlt | ssCtrl)) || !IsFocusedWithInner() || !HandlesTabKey()) return;
  key = 0;
  SelectNextByTab(shift);
}

void TvxContainer::SelectNextByTab(TShiftState shift) {
  TCustomForm* form = GetParentForm(this);
  if (!form) return;
  // Moves from the form's active control, forward unless Shift is held, only over tab stops.
  form->SelectNext(form->ActiveControl(), !(shift & ssShift), true);
  // A focus that came back to the container's own window goes on to the inner control.
  if (HandleAllocated() && GetFocus() == Handle() && innerControl_) FocusInnerControl();
}

// --- Mouse ------------------------------------------------------------------------------------------

void TvxContainer::HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TvxControl::HandleMouseDown(button, shift, x, y);
  // A press is over the control even after a leave came first (the system
  // can report one while the pointer stays over it): tracking starts again,
  // so the press is never lost.
  if (!IsHotTracking()) vxStartMouseTracking(this, GetControlBounds(), this);
  UpdateStateAt(TPoint(x, y), vxMouseButtonCode(button), true, shift);
}

void TvxContainer::HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TvxControl::HandleMouseUp(button, shift, x, y);
  UpdateStateAt(TPoint(x, y), vxMouseButtonCode(button), true, shift);
}

void TvxContainer::HandleMouseMove(TShiftState shift, int x, int y) {
  TvxControl::HandleMouseMove(shift, x, y);
  UpdateStateAt(TPoint(x, y), 0, true, shift);
  // Tracking is started on each move with the current bounds.
  vxStartMouseTracking(this, GetControlBounds(), this);
}

void TvxContainer::NotifyMouseEnter(TControl* control) {
  TvxControl::NotifyMouseEnter(control);
  // Called as a mouse event so that ContainerStateChanged runs for the enter.
  RefreshFromCursor(true);
  vxStartMouseTracking(this, GetControlBounds(), this);
}

void TvxContainer::NotifyMouseLeave(TControl* control) {
  TvxControl::NotifyMouseLeave(control);
  RefreshFromCursor(true);
  vxStopMouseTracking(this);
}

// A leave reported by the tracker is handled like the control's own mouse leave.
void TvxContainer::HandleMouseTrackingLeave() {
  NotifyMouseLeave(this);
  vxStopMouseTracking(this);
}

bool TvxContainer::HandleContextPopup(TPoint mousePos) {
  // A position of (-1, -1) always goes to the base handling; any other point only when
  // AcceptsContextPopupAt allows it, else true is returned without it.
  if (mousePos == TPoint(-1, -1) || AcceptsContextPopupAt(mousePos)) return TvxControl::HandleContextPopup(mousePos);
  return true;
}

// --- Scroll-bar mirroring -----------------------------------------------------------------------------

bool TvxContainer::QueryInnerScrollBarInfo(SCROLLBARINFO& info, TScrollBarKind kind) {
  // No information without a parent, both handles, and a container that is not being destroyed.
  if (IsDestroying() || !Parent() || !HandleAllocated() || !innerControl_ || !innerControl_->HandleAllocated())
    return false;
  return vxQueryScrollBarInfo(innerControl_->Handle(), kind == sbHorizontal ? OBJID_HSCROLL : OBJID_VSCROLL, info);
}

TRect TvxContainer::GetNativeScrollBarBounds(const SCROLLBARINFO& info) {
  TRect screen(info.rcScrollBar);
  const TPoint topLeft = ScreenToClient(screen.TopLeft());
  // Right and Bottom carry the bar's width and height, the way SetBounds takes them.
  const TRect r(topLeft.X, topLeft.Y, screen.Width(), screen.Height());
  if (r.Left < 0 || r.Top < 0 || r.Right > Width() || r.Bottom > Height()) return {};
  return r;
}

bool TvxContainer::IsNativeScrollBarEnabled(TvxControlScrollBar* bar, const SCROLLBARINFO& info) {
  // The bar is enabled only when its parent is enabled and the native bar's whole-bar state is not
  // unavailable.
  return bar->Parent() && bar->Parent()->Enabled() && !(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
}

void TvxContainer::ShowScrollBar(TvxControlScrollBar* bar, bool visible) {
  bar->SetVisible(visible);
  if (!visible) return;
  bar->SetCtl3D(false);
  // Brought to the front so it covers the inner control's native bar.
  bar->BringToFront();
}

void TvxContainer::UpdateScrollBarFromInnerControl(TvxControlScrollBar* bar) {
  SCROLLBARINFO info;
  // The container's bar is hidden when the native bar's information cannot be read or the bar is
  // not shown.
  if (!QueryInnerScrollBarInfo(info, bar->Kind()) || !IsNativeScrollBarShown(info)) return ShowScrollBar(bar, false);
  bar->SetEnabled(IsNativeScrollBarEnabled(bar, info));
  const TRect r = GetNativeScrollBarBounds(info);
  bar->SetBounds(r.Left, r.Top, r.Right, r.Bottom);
  // Shown only with a positive width and height; the empty rectangle of an out-of-range bar hides
  // it.
  ShowScrollBar(bar, r.Right > 0 && r.Bottom > 0);
}

void TvxContainer::SyncScrollBarsWithInner(bool paramsOnly) {
  // HasBuiltInScrollBars is false in this class, so only a derived container that overrides it
  // gets past here.
  if (!innerControl_ || !HasBuiltInScrollBars() || IsDestroying() || !vxNativeScrollBarInfoAvailable()) return;
  const std::pair<TvxControlScrollBar*, int> bars[] = {{HScrollBar(), SB_HORZ}, {VScrollBar(), SB_VERT}};
  for (auto [bar, native] : bars) {
    if (!bar) continue;
    if (!paramsOnly) UpdateScrollBarFromInnerControl(bar);
    // With paramsOnly the bars keep their place and only copy the native scroll information.
    if (bar->Visible() && innerControl_->HandleAllocated()) vxMirrorScrollInfo(bar, innerControl_->Handle(), native);
  }
  TvxSizeGripState grip;
  // The grip shows only when both bars are shown and the inner control is a container inner
  // control.
  grip.Visible = HScrollBar() && VScrollBar() && HScrollBar()->IsShown() && VScrollBar()->IsShown() &&
                 innerControl_->HandleAllocated() && dynamic_cast<IvxContainerInnerControl*>(innerControl_);
  if (grip.Visible) grip.Rect = vxContainerSizeGripRect(this);
  // The inner control's non-client area is repainted in the grip's square only when the grip's
  // state changed.
  if (vxSizeGripNeedsRepaint(sizeGrip_, grip)) {
    HRGN region = CreateRectRgn(grip.Rect.Left, grip.Rect.Top, grip.Rect.Right, grip.Rect.Bottom);
    SendMessageA(innerControl_->Handle(), WM_NCPAINT, WPARAM(region), 0);
    DeleteObject(region);
  }
  sizeGrip_ = grip;
}

void TvxContainer::RefreshScrollBars() {
  TvxControl::RefreshScrollBarStates();
  SyncScrollBarsWithInner(false);
}

void TvxContainer::PostDeferredRefresh() {
  // Posted so the bars follow once the current message is done, through VXMSyncScrollBars.
  if (!IsDestroying() && HandleAllocated() && innerControl_) PostMessageA(Handle(), VXM_SYNCSCROLLBARS, 0, 0);
}

// --- Messages ----------------------------------------------------------------------------------------

bool TvxContainer::InterceptInnerKeyMessage(TMessage& message) {
  if (!IsPopupMenuShortCutInChain(message)) return false;
  // A popup menu shortcut anywhere in the chain takes the key with a result of 1.
  message.Result = 1;
  return true;
}

void TvxContainer::FilterInnerControlMessage(TvxInnerMessage& m) {
  using B = TBaseCall;
  using C = TvxContainer;
  static constexpr TvxInnerMessageEntry<C> table[] = {
      {CN_CTLCOLOREDIT, B::After, &C::InnerCtlColor},
      {VXM_COMPOSITIONREPAINT, B::After, &C::InnerCompositionRepaint},
  };
  // Listed messages run their handler after the inner control's handling; any other message goes
  // straight to the inner control.
  RunMessageTable(this, table, m.Message.Msg, m, [&m] { m.CallInner(); });
}

// With composition painting, the inner control's colouring asks for its
// repaint through the buffer once it has painted.
void TvxContainer::InnerCtlColor(TvxInnerMessage&) {
  if (!compositionPainting_ || !vxDwmCompositionEnabled() || innerRepaintPending_ || !innerControl_) return;
  // The pending flag lets only one repaint be posted at a time; InnerCompositionRepaint clears it.
  innerRepaintPending_ = true;
  PostMessageA(innerControl_->Handle(), VXM_COMPOSITIONREPAINT, 0, 0);
}

void TvxContainer::InnerCompositionRepaint(TvxInnerMessage&) {
  if (!innerRepaintPending_ || !innerControl_) return;
  innerRepaintPending_ = false;
  vxRepaintWindowBuffered(innerControl_->Handle());
}

LRESULT TvxContainer::InnerDialogCodes(TWinControl* inner, LRESULT own) {
  if (!dynamic_cast<IvxContainerInnerControl*>(inner)) return own;
  own |= DLGC_WANTCHARS;
  // GetKeyState is negative while Ctrl is down, so Tab is wanted only without Ctrl.
  if (GetKeyState(VK_CONTROL) >= 0) own |= DLGC_WANTTAB;
  return own;
}

void TvxContainer::InnerMovedScrollBars(TvxInnerMessage& m) {
  if (m.PartiesLive()) SyncScrollBarsWithInner(false);
}

// A move of the inner control leaves the grip's square where the bars'
// following finds nothing changed: it is painted again.
void TvxContainer::InnerWindowMoved(TvxInnerMessage& m) {
  if (IsDestroying()) return;
  SyncScrollBarsWithInner(false);
  if (m.Inner()->IsDestroying() || !m.Inner()->HandleAllocated()) return;
  const TRect r = vxContainerSizeGripRect(this);
  if (vxIsEmptyRect(r)) return;
  HRGN region = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
  SendMessageA(m.Inner()->Handle(), WM_NCPAINT, WPARAM(region), 0);
  DeleteObject(region);
}

void TvxContainer::InnerShown(TvxInnerMessage& m) {
  // A nonzero WParam marks a show rather than a hide.
  if (m.Message.WParam && !IsDestroying()) SyncScrollBarsWithInner(false);
}

void TvxContainer::InnerNCPaint(TvxInnerMessage& m) {
  // Without native scroll-bar information the inner control paints its own non-client area.
  if (!vxNativeScrollBarInfoAvailable()) return m.CallInner();
  // The native frame is not painted; only the grip square between the two shown bars is.
  m.Message.Result = 1;
  if (HScrollBar() && VScrollBar() && HScrollBar()->IsShown() && VScrollBar()->IsShown())
    vxPaintContainerSizeGrip(this);
}

void TvxContainer::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TvxContainer;
  static constexpr TMessageEntry<TvxContainer> table[] = {
      {WM_KEYDOWN, B::Instead, &C::WMKey},
      {WM_KEYUP, B::Instead, &C::WMKey},
      {WM_CHAR, B::Instead, &C::WMKey},
      {CN_KEYDOWN, B::Instead, &C::WMKey},
      {CN_KEYUP, B::Instead, &C::WMKey},
      {CN_CHAR, B::Instead, &C::WMKey},
      {WM_LBUTTONDOWN, B::Instead, &C::WMLButtonDown},
      {WM_LBUTTONDBLCLK, B::Instead, &C::WMLButtonDown},
      {WM_SETFOCUS, B::Instead, &C::WMSetFocus},
      {WM_PAINT, B::Instead, &C::WMPaint},
      {WM_NCCALCSIZE, B::Instead, &C::WMNCCalcSize},
      {WM_NCPAINT, B::Instead, &C::WMNCPaint},
      {WM_SETCURSOR, B::Instead, &C::WMSetCursor},
      {WM_WINDOWPOSCHANGING, B::Instead, &C::WMWindowPosChanging},
      {WM_WINDOWPOSCHANGED, B::Before, &C::WMWindowPosChanged},
      {CN_CTLCOLOREDIT, B::Before, &C::CNCtlColor},
      {CN_CTLCOLORSTATIC, B::Before, &C::CNCtlColor},
      {CM_CTL3DCHANGED, B::Before, &C::CMRefresh},
      {CM_SYSCOLORCHANGE, B::Before, &C::CMRefresh},
      {CM_FONTCHANGED, B::Instead, &C::CMFontChanged},
      {CM_PARENTCOLORCHANGED, B::Instead, &C::CMParentColorChanged},
      {CM_PARENTFONTCHANGED, B::Instead, &C::CMParentFontChanged},
      {VXM_REFRESHCONTAINER, B::Instead, &C::CMRefresh},
      {VXM_SYNCSCROLLBARS, B::Instead, &C::VXMSyncScrollBars},
      {VXM_COMPOSITIONREPAINT, B::After, &C::VXMCompositionRepaint},
  };
  DispatchMessageTable<TvxControl>(this, table, m);
}

// An automatic drag starts from the container at the press, which goes no
// further.
void TvxContainer::WMLButtonDown(TMessage& m) {
  // An automatic drag outside design mode begins at the press, and the base press handling does
  // not run.
  if (DragMode() != dmAutomatic || IsInDesignMode()) return TvxControl::Dispatch(m);
  BeginDrag(false);
}

void TvxContainer::SetDragMode(TDragMode value) {
  TvxControl::SetDragMode(value);
  if (innerControl_) innerControl_->SetDragMode(value);
}

void TvxContainer::SetDragKind(TDragKind value) {
  TvxControl::SetDragKind(value);
  if (innerControl_) innerControl_->SetDragKind(value);
}

void TvxContainer::InvalidateWithInner() {
  TvxControl::Invalidate();
  if (innerControl_) innerControl_->Invalidate();
}

void TvxContainer::UpdateWithInner() {
  TvxControl::Update();
  if (innerControl_) innerControl_->Update();
}

void TvxContainer::RescaleBy(int m, int d) {
  // A style's font is scaled outside loading, and while loading only when
  // the control's font scaling flag allows it.
  const bool rescaleFont = m != d && d != 0 && Style()->HasAssignedValue(svFont) &&
                           (FontScalingFlag() || !IsLoading());
  const bool saved = applyingStyle_;
  // Set only when the font is not the parent's, so the control's scaled font is not written back
  // into the style; the style's own font is scaled below instead.
  applyingStyle_ = !ParentFont();
  try {
    TvxControl::ChangeScale(m, d);
  } catch (...) {
    applyingStyle_ = saved;
    throw;
  }
  applyingStyle_ = saved;
  if (rescaleFont) {
    TFont* font = Style()->GetFont();
    // For example m 144 and d 96 turn a size of 8 into 12.
    font->SetSize(MulDiv(font->Size(), m, d));
  }
}

// The system cuts a caption given at creation at 64 KB: a longer one is
// sent to the window once it exists.
void TvxContainer::CreateWindowHandle(const TCreateParams& params) {
  if (params.Caption.size() < 65536) return TvxControl::CreateWindowHandle(params);
  TCreateParams shorter = params;
  shorter.Caption.clear();
  TvxControl::CreateWindowHandle(shorter);
  // The text is set through the default window procedure directly, once the window exists.
  if (handle_) CallWindowProcA(defWndProc_, handle_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(params.Caption.c_str()));
}

TDragImageList* TvxContainer::DragImagesOfInner() {
  // With no inner control the base control's drag images are used.
  return innerControl_ ? innerControl_->GetDragImages() : TvxControl::ProvideDragImages();
}

void TvxContainer::CancelDragWithInner() {
  TvxControl::DragCanceled();
  if (innerControl_) innerControl_->DragCanceled();
}

// The container takes no keys itself: they are the inner control's.
void TvxContainer::WMKey(TMessage& m) {
  if (!innerControl_ || !innerControl_->HandleAllocated()) return TvxControl::Dispatch(m);
  // The inner control's answer is the container's result.
  m.Result = SendMessageA(innerControl_->Handle(), m.Msg, m.WParam, m.LParam);
}

// Focus coming back from the inner control stays there.
bool TvxContainer::IsOwnFocusWindow(HWND window) {
  const HWND inner = InnerWindow();
  return inner && window == inner && !IsDestroying() && HandleAllocated();
}

// An invisible container drops the focus it is given.
void TvxContainer::WMSetFocus(TMessage& m) {
  if (Visible()) return TvxControl::Dispatch(m);
  m.Result = 0;
}

void TvxContainer::FocusTaken() {
  // InnerWindow is non-null only when the inner control has a handle, so the focus goes only to an
  // existing window.
  if (InnerWindow() && innerControl_->CanFocus()) innerControl_->SetFocus();
}

void TvxContainer::WMPaint(TMessage& m) {
  // With composition painting under DWM the window is painted through a buffer instead of by the
  // base handling.
  if (!compositionPainting_ || !vxDwmCompositionEnabled()) return TvxControl::Dispatch(m);
  vxPaintWindowBuffered(Handle());
  m.Result = 0;
}

void TvxContainer::WMNCCalcSize(TMessage& m) {
  // During an update, such as AlignInnerControl's resize, the size calculation is answered with
  // zero and the base is skipped.
  if (stateUpdateCount_ == 0) return TvxControl::Dispatch(m);
  m.Result = 0;
}

// The container paints no non-client area; its frame is drawn with the client painting.
void TvxContainer::WMNCPaint(TMessage& m) { m.Result = 0; }

void TvxContainer::WMSetCursor(TMessage& m) {
  if (innerControl_ && m.CursorWindow() == Handle() && m.HitTestCode() == HTCLIENT) {
    const TPoint p = ScreenToClient(vxCurrentCursorPos());
    // Over the border or the shadow, outside ClientRect, the arrow cursor is shown and the message
    // handled.
    if (!vxIsPointInRect(viewInfo_->ClientRect, p)) {
      ::SetCursor(Screen->Cursors(crArrow));
      m.Result = 1;
      return;
    }
  }
  TvxControl::Dispatch(m);
}

void TvxContainer::WMWindowPosChanging(TMessage& m) {
  // A container being destroyed answers zero and skips the base handling.
  if (IsDestroying()) {
    m.Result = 0;
    return;
  }
  TvxControl::Dispatch(m);
  // The focus is asked for last (a round trip to the window server under
  // Wine): a container without an inner window has nothing to hand it to.
  if (HandleAllocated() && InnerWindow() && !(ControlState() & csFocusing) && GetFocus() == Handle() &&
      innerControl_->CanFocus())
    if (TCustomForm* form = GetParentForm(this)) form->FocusControl(innerControl_);
}

void TvxContainer::WMWindowPosChanged(TMessage&) {
  // A transparent background shows what lies behind, so a move takes the state again.
  if (!IsDestroying() && IsTransparentBackground()) RefreshFromCursor(false);
}

void TvxContainer::CNCtlColor(TMessage&) {
  // The same one-at-a-time posted repaint as the inner control's, for the container's own window.
  if (!compositionPainting_ || !vxDwmCompositionEnabled() || ownRepaintPending_) return;
  ownRepaintPending_ = true;
  PostMessageA(Handle(), VXM_COMPOSITIONREPAINT, 0, 0);
}

void TvxContainer::CMRefresh(TMessage&) { RefreshFromCursor(false); }

// A colour or font taken from the parent is not the style's own value.
void TvxContainer::CMParentColorChanged(TMessage& m) {
  // The colour-assigned bit is kept only when it was set before and the control does not now take
  // its parent's colour.
  const bool hadColor = Style()->GetAssignedValues() & vxStyleValueBit(svColor);
  TvxControl::Dispatch(m);
  if (!hadColor || ParentColor())
    Style()->SetAssignedValues(Style()->GetAssignedValues() & ~vxStyleValueBit(svColor));
  // The style is applied again when its colour and the control's differ.
  if (Style()->GetColor() != Color()) ApplyStyleToControl(Style());
  if (IsTransparentBackground() && !ParentColor()) Invalidate();
}

void TvxContainer::CMParentFontChanged(TMessage& m) {
  const bool hadFont = Style()->GetAssignedValues() & vxStyleValueBit(svFont);
  TvxControl::Dispatch(m);
  // A font no longer taken from the parent has the style refresh its inherited font.
  if (!ParentFont()) Style()->RefreshInheritedFont();
  if (!hadFont || ParentFont())
    Style()->SetAssignedValues(Style()->GetAssignedValues() & ~vxStyleValueBit(svFont));
}

void TvxContainer::VXMSyncScrollBars(TMessage&) { SyncScrollBarsWithInner(false); }

void TvxContainer::VXMCompositionRepaint(TMessage&) {
  // Only a repaint that CNCtlColor posted is run, and its flag is then cleared.
  if (!ownRepaintPending_) return;
  vxRepaintWindowBuffered(Handle());
  ownRepaintPending_ = false;
}

HWND TvxContainer::InnerWindow() const {
  return innerControl_ && innerControl_->HandleAllocated() ? innerControl_->Handle() : nullptr;
}

// --- Free functions of the container ------------------------------------------------------------------

TvxContainer* vxOwningContainerOf(TControl* control) {
  if (!control) return nullptr;
  if (auto container = dynamic_cast<TvxContainer*>(control)) return container;
  if (auto inner = dynamic_cast<IvxContainerInnerControl*>(control))
    return dynamic_cast<TvxContainer*>(inner->GetControlContainer());
  return nullptr;
}

TRect vxContainerSizeGripRect(TvxContainer* container) {
  TvxControlScrollBar* h = container->HScrollBar();
  TvxControlScrollBar* v = container->VScrollBar();
  TWinControl* inner = container->InnerControl();
  if (!h || !v || !h->IsShown() || !v->IsShown() || !inner || !inner->HandleAllocated()) return {};
  // The grip's corner is the vertical bar's left and the horizontal bar's top, converted to the
  // inner window's coordinates; for example a corner at screen (280, 280) and an inner window at
  // screen (102, 202) give (178, 78).
  const TPoint corner = container->ClientToScreen(TPoint(v->Left(), h->Top()));
  const TRect window = vxWindowScreenRectOrEmpty(inner->Handle());
  const int x = corner.X - window.Left, y = corner.Y - window.Top;
  return {x, y, x + v->Width(), y + h->Height()};
}

TRect vxSizeGripRectOfInner(IvxContainerInnerControl* inner) {
  auto container = dynamic_cast<TvxContainer*>(inner->GetControlContainer());
  return container ? vxContainerSizeGripRect(container) : TRect();
}

void vxPaintSizeGripSquare(TvxContainer* container, const TRect& r) {
  TWinControl* inner = container->InnerControl();
  if (!inner || !inner->HandleAllocated()) return;
  // The square is filled with the current painter's vertical grid background colour.
  vxPaintSizeGripSquareOn(inner->Handle(), r, container->CurrentPainter()->VerticalGridBackgroundColor());
}

void vxPaintContainerSizeGrip(TvxContainer* container) {
  vxPaintSizeGripSquare(container, vxContainerSizeGripRect(container));
}
