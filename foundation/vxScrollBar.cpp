// The painted scroll bar's window side: state, painting through the painter,
// the mouse, the repeat timer and the messages. The geometry lives in
// vxScrollBarParts.cpp.
#include "foundation/vxScrollBar.h"

#include "platform/ui/ControlClasses.h"
#include "platform/ui/Messages.h"

void TvxScrollBarViewInfo::ComputePartRects() {
  TvxScrollBar* bar = ScrollBar;
  // Metrics() reads Info().ThumbnailSize. Info() stores the view info in viewInfo_ before it calls
  // Recalculate, so the call does not build a second one.
  vxComputeScrollBarParts(bar->kind_, bar->ClientRect(), bar->Enabled(), bar->range_, bar->Metrics(), *this);
}

TvxScrollBar::TvxScrollBar(TComponent* owner)
    : TCustomControl(owner),
      lookAndFeel_(std::make_unique<TvxLookAndFeel>(this)),
      timer_(std::make_unique<TvxTimer>(nullptr)) {
  // csCaptureMouse keeps mouse messages coming while a press is held outside the bar. csOpaque
  // fits Paint, which covers the whole client area from the buffer.
  SetControlStyle(ControlStyle() | csCaptureMouse | csOpaque);
  // The timer stays off until an arrow or page area is pressed. Its first interval is the delay
  // before the first repeat.
  timer_->SetEnabled(false);
  timer_->SetInterval(vxScrollFirstRepeatDelay);
  timer_->SetOnTimer([this](TObject*) { TimerTick(); });
  // Any change of the bar's own look-and-feel, and any theme change, goes through
  // LookAndFeelChanged.
  lookAndFeel_->OnChanged = [this](TvxLookAndFeel*, TvxLookAndFeelValues) { LookAndFeelChanged(); };
  themeNotifier_.OnThemeChanged = [this] { ThemeChanged(); };
  buffer_.SetPixelFormat(pf32bit);
  bufferCanvas_ = std::make_unique<TvxCanvas>(buffer_.Canvas());
  // The default bar is 121 pixels long and as thick as the system's horizontal bar. The call runs
  // this class's SetBounds, so the buffer gets its size here.
  SetBounds(Left(), Top(), 121, GetSystemMetrics(SM_CYHSCROLL));
}

TvxScrollBar::~TvxScrollBar() = default;

TvxScrollBarViewInfoClass TvxScrollBar::ViewInfoClassType() {
  // A capture-less lambda converts to the plain function pointer type that the factory needs.
  return [](TvxScrollBar* bar) { return new TvxScrollBarViewInfo(bar); };
}

// Made lazily, so the virtual ViewInfoClassType runs on a fully built object. The const_cast lets
// const getters such as Metrics and GetScrollBarPart trigger the creation.
TvxScrollBarViewInfo& TvxScrollBar::Info() const {
  if (!viewInfo_) {
    auto* self = const_cast<TvxScrollBar*>(this);
    viewInfo_.reset(self->ViewInfoClassType()(self));
    // Set before Recalculate, because the layout reads the minimum thumb length through Metrics.
    viewInfo_->ThumbnailSize = MinThumbLength();
    viewInfo_->Recalculate();
  }
  return *viewInfo_;
}

void TvxScrollBar::RecalculateIfMade() {
  if (viewInfo_) viewInfo_->Recalculate();
}

// Calling this builds the view info if it does not exist yet.
TvxScrollBarMetrics TvxScrollBar::Metrics() const {
  const bool vertical = kind_ == sbVertical;
  // The arrow is as long as the bar is thick on the system's own bars.
  return {GetSystemMetrics(vertical ? SM_CXVSCROLL : SM_CYHSCROLL),
          GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB), Info().ThumbnailSize};
}

void TvxScrollBar::SetKind(TScrollBarKind kind) {
  if (kind_ == kind) return;
  kind_ = kind;
  // While loading, the form supplies the width and height, so only the layout is redone. Otherwise
  // width and height are swapped: a 121x17 horizontal bar becomes 17x121.
  if (IsLoading())
    RecalculateIfMade();
  else
    SetBounds(Left(), Top(), Height(), Width());
  Invalidate();
}

void TvxScrollBar::SetScrollParams(int min, int max, int pageSize, int position, bool repaint) {
  if (IsLoading()) {
    // Only the first value read from a form saves the range, so Loaded can go back to the range
    // held before loading began.
    if (!rangeBeforeLoading_) rangeBeforeLoading_ = range_;
    // Stored unchecked and without a layout, repaint or notification.
    range_ = {min, max, pageSize, position};
    return;
  }
  // Throws before any field changes.
  vxCheckScrollBarRange(min, max, pageSize);
  // For example, min 0, max 100 and position 150 give 100.
  position = vxClampScrollPosition(position, min, max);
  // Identical values are a no-op: no layout, no repaint, no OnChange.
  if (range_.Min == min && range_.Max == max && range_.PageSize == pageSize && range_.Position == position) return;
  range_.Min = min;
  range_.Max = max;
  range_.PageSize = pageSize;
  // Only the limits or the page size changed. The thumb is laid out again, but the bar is not
  // enabled and OnChange does not fire.
  if (range_.Position == position) {
    vxComputeScrollBarThumb(kind_, Enabled(), range_, Metrics(), Info());
    if (repaint && HandleAllocated()) Repaint();
    return;
  }
  // A moved position enables the bar before the thumb is laid out, so the thumb is computed as
  // enabled.
  SetEnabled(true);
  range_.Position = position;
  vxComputeScrollBarThumb(kind_, Enabled(), range_, Metrics(), Info());
  if (repaint && HandleAllocated()) Repaint();
  // OnChange fires only when Position actually changed.
  NotifyChange();
}

// The range read from a form is checked as a whole; a position outside it
// is clamped as the setter would. Reading neither enables the bar nor
// notifies: the Enabled that was read holds.
void TvxScrollBar::Loaded() {
  TCustomControl::Loaded();
  // No range value was read, so nothing needs checking.
  if (!rangeBeforeLoading_) return;
  const TvxScrollBarRange before = *rangeBeforeLoading_;
  // Cleared before the check, so a throw leaves no saved range behind.
  rangeBeforeLoading_.reset();
  try {
    vxCheckScrollBarRange(range_.Min, range_.Max, range_.PageSize);
  } catch (...) {
    // Values that do not fit together restore the range held before loading. The layout is redone
    // and the exception goes on.
    range_ = before;
    RecalculateIfMade();
    throw;
  }
  // For example, Min 10, Max 50 and Position 80 read from a form become Position 50.
  range_.Position = vxClampScrollPosition(range_.Position, range_.Min, range_.Max);
  RecalculateIfMade();
}

void TvxScrollBar::LookAndFeelChanged() {
  const bool skinned = lookAndFeel_->SkinPainter() != nullptr;
  // A skin painter forces the flat look. Otherwise the Ctl3D the user gave comes back.
  const bool wanted = skinned ? false : realCtl3D_;
  // While followingPainter_ is set, a nested call from CMCtl3DChanged does not switch again, and
  // CMCtl3DChanged leaves realCtl3D_ as it is.
  if (Ctl3D() != wanted && !followingPainter_) {
    followingPainter_ = true;
    ChangeCtl3D(wanted);
    followingPainter_ = false;
  }
  // The new painter may have another minimum thumb length. If the view info is not made yet,
  // Info() sets the length when it makes it.
  if (viewInfo_) viewInfo_->ThumbnailSize = MinThumbLength();
  RecalculateIfMade();
  Invalidate();
}

// The theme's minimum thumb length and colours may differ; the parent
// lays out again for the bar's new thickness.
void TvxScrollBar::ThemeChanged() {
  // The pattern bitmaps are redrawn first, so the repaint below uses the theme's new colours.
  vxRepaintScrollBarPatternBitmaps();
  LookAndFeelChanged();
  if (Parent()) Parent()->Realign();
}

TvxScrollBarHitPart TvxScrollBar::GetScrollBarPart(TPoint point) const {
  // ClientRect is not const, which is why the const_cast is there.
  return vxScrollBarPartAt(Info(), const_cast<TvxScrollBar*>(this)->ClientRect(), point);
}

void TvxScrollBar::SetBounds(int left, int top, int width, int height) {
  // Compared before the base call, which updates Left, Top, Width and Height.
  const bool changed = left != Left() || top != Top() || width != Width() || height != Height();
  TCustomControl::SetBounds(left, top, width, height);
  // The buffer is resized and the layout redone only on a real change. A zero or negative size
  // leaves the buffer as it is.
  if (changed && width > 0 && height > 0) {
    buffer_.SetSize(width, height);
    RecalculateIfMade();
  }
}

// --- Painting ---------------------------------------------------------------------

void TvxScrollBar::NotifyChange() {
  if (OnChange) OnChange(this);
}

void TvxScrollBar::PaintScrollBar(TvxCanvas* canvas) {
  // The track is painted first and the parts over it.
  PaintBackground(canvas, ClientRect());
  // The arrows always get painted. The thumb and page areas are empty when the bar is disabled or
  // the track has no room, and are then skipped.
  PaintPart(canvas, Info().TopLeftArrowRect, sbhTopLeftArrow);
  PaintPart(canvas, Info().BottomRightArrowRect, sbhBottomRightArrow);
  if (!Info().ThumbnailRect.IsEmpty()) PaintPart(canvas, Info().ThumbnailRect, sbhThumbnail);
  if (!Info().PageUpRect.IsEmpty()) PaintPart(canvas, Info().PageUpRect, sbhPageUp);
  if (!Info().PageDownRect.IsEmpty()) PaintPart(canvas, Info().PageDownRect, sbhPageDown);
}

void TvxScrollBar::PaintBackground(TvxCanvas* canvas, const TRect& rect) {
  Painter().PaintScrollBarTrack(canvas, rect, kind_ == sbHorizontal);
}

void TvxScrollBar::PaintPartInState(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                    TvxScrollBarHitPart part) {
  Painter().PaintScrollBarElement(canvas, kind_ == sbHorizontal, rect, static_cast<TvxScrollBarPart>(part), state);
}

void TvxScrollBar::PaintPart(TvxCanvas* canvas, const TRect& rect, TvxScrollBarHitPart part) {
  PaintPartInState(canvas, rect, PartState(part), part);
}

// The checks run in order. A disabled bar paints every part disabled. A part under no cursor is
// normal, and so is the thumb while hot tracking is off, even during a drag. Example: an arrow is
// held and the cursor moves to the page area. The page area becomes hot but shows normal, because
// another part is pressed, and the arrow shows normal because it is no longer hot. At design time
// nothing shows hot.
TvxButtonState TvxScrollBar::PartState(TvxScrollBarHitPart part) const {
  if (!const_cast<TvxScrollBar*>(this)->Enabled()) return vxbsDisabled;
  if (part != hotPart_ || (part == sbhThumbnail && !IsHotTrackEnabled())) return vxbsNormal;
  if (pressedPart_ == part) return vxbsPressed;
  if (pressedPart_ != sbhNone || IsDesigning()) return vxbsNormal;
  return vxbsHot;
}

bool TvxScrollBar::IsHotTrackEnabled() const { return Painter().CanHotTrackButtons(); }

void TvxScrollBar::FireScroll(TScrollCode code, int& position) {
  if (OnScroll) OnScroll(this, code, position);
}

int TvxScrollBar::MinThumbLength() const { return Painter().ScrollBarMinThumbLength(kind_ == sbVertical); }

void TvxScrollBar::Paint() {
  // The bar is drawn into the 32-bit buffer and copied in one BitBlt. WMEraseBkgnd skips erasing,
  // so the window is never shown half-painted.
  PaintScrollBar(bufferCanvas_.get());
  BitBlt(Canvas()->Handle(), 0, 0, Width(), Height(), buffer_.Canvas()->Handle(), 0, 0, SRCCOPY);
}

// --- Scrolling --------------------------------------------------------------------

void TvxScrollBar::InternalScroll(TScrollCode code) {
  // The step is clamped to the range. OnScroll may then rewrite the value, so it is clamped again.
  // Example: position 95, SmallChange 10 and Max 100 give 100 for scLineDown.
  int position = vxScrollStepPosition(code, range_, smallChange_, largeChange_);
  FireScroll(code, position);
  position = vxClampScrollPosition(position, range_.Min, range_.Max);
  // A code that does not move the bar (scTrack reports the current position) ends here unless
  // OnScroll changed it.
  if (position == range_.Position) return;
  if (code == scTrack) {
    // During a drag the position is set directly: the bar is not enabled and OnChange does not
    // fire. Other codes go through SetPosition and notify.
    range_.Position = position;
    vxComputeScrollBarThumb(kind_, Enabled(), range_, Metrics(), Info());
    Repaint();
  } else {
    SetPosition(position);
  }
}

void TvxScrollBar::StepPressedPart() {
  // The thumb and sbhNone have no step, so a press on them does nothing here.
  switch (pressedPart_) {
    case sbhTopLeftArrow: InternalScroll(scLineUp); break;
    case sbhBottomRightArrow: InternalScroll(scLineDown); break;
    case sbhPageUp: InternalScroll(scPageUp); break;
    case sbhPageDown: InternalScroll(scPageDown); break;
    default: break;
  }
}

bool TvxScrollBar::CursorOverPressedPart() {
  POINT cursor;
  // GetCursorPos gives screen coordinates. They are turned into client coordinates for the hit
  // test.
  GetCursorPos(&cursor);
  ::ScreenToClient(Handle(), &cursor);
  return GetScrollBarPart({cursor.x, cursor.y}) == pressedPart_;
}

void TvxScrollBar::TimerTick() {
  const bool repeating = pressedPart_ != sbhNone && pressedPart_ != sbhThumbnail;
  // The repeat stops when no arrow or page area is held, or when another window has taken the
  // mouse capture.
  if (!repeating || !MouseCapture()) {
    CancelScrolling();
    return;
  }
  // From the second tick on, the shorter repeat interval is used.
  timer_->SetInterval(vxScrollRepeatInterval);
  StepPressedPart();
  // The repeat pauses while the cursor is off the pressed part. MouseMove starts it again when the
  // cursor comes back.
  timer_->SetEnabled(CursorOverPressedPart());
}

void TvxScrollBar::CancelScrolling() {
  if (pressedPart_ == sbhNone) return;
  if (pressedPart_ == sbhThumbnail) {
    // The drag ends where the thumb stands.
    int position = vxScrollBarPositionFromThumb(kind_, Info(), range_);
    SetPosition(position);
    FireScroll(scPosition, position);
  }
  timer_->SetEnabled(false);
  // The press state is cleared before scEndScroll, so the handler already sees no pressed part.
  pressedPart_ = sbhNone;
  hotPart_ = sbhNone;
  // A copy: whatever OnScroll writes into it is not applied.
  int position = range_.Position;
  FireScroll(scEndScroll, position);
  // A dragged thumb snaps to the place of the final position.
  vxComputeScrollBarThumb(kind_, Enabled(), range_, Metrics(), Info());
  Invalidate();
}

// --- Mouse ------------------------------------------------------------------------

void TvxScrollBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  const TvxScrollBarHitPart part = GetScrollBarPart({x, y});
  if (part == sbhNone) return;
  if (part == sbhThumbnail) {
    // The press point, position and thumb rectangle are saved. The drag moves the thumb relative
    // to them, and the bar goes back to them when the pointer strays.
    downPoint_ = {x, y};
    savedPosition_ = range_.Position;
    savedThumb_ = Info().ThumbnailRect;
    // Reports the start of the drag as scTrack with the current position.
    InternalScroll(scTrack);
  }
  pressedPart_ = part;
  hotPart_ = part;
  if (part != sbhThumbnail) {
    // An arrow or page area steps once at once. It repeats after the first delay while held.
    StepPressedPart();
    timer_->SetInterval(vxScrollFirstRepeatDelay);
    timer_->SetEnabled(true);
  }
  Repaint();
}

void TvxScrollBar::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  const TvxScrollBarHitPart under = GetScrollBarPart({x, y});
  // A held step repeats only while the cursor is over the part that was pressed.
  if (pressedPart_ != sbhNone && pressedPart_ != sbhThumbnail) timer_->SetEnabled(under == pressedPart_);
  if (pressedPart_ != sbhThumbnail) {
    if (under != hotPart_) {
      hotPart_ = under;
      // Without hot tracking, a change of hot part needs no repaint.
      if (IsHotTrackEnabled()) Repaint();
    }
    return;
  }
  // The tracking area is the client area widened by fixed margins. With UnlimitedTracking the
  // thumb follows the pointer anywhere.
  if (unlimitedTracking_ || vxScrollBarTrackingArea(kind_, ClientRect()).Contains({x, y})) {
    const int offset = kind_ == sbHorizontal ? x - downPoint_.X : y - downPoint_.Y;
    // The thumb keeps its length and moves by the pointer's offset from the press point, clamped
    // to the track.
    vxMoveScrollBarThumb(kind_, Info(), savedThumb_, offset);
    Repaint();
    const int position = vxScrollBarPositionFromThumb(kind_, Info(), range_);
    if (position != range_.Position) {
      // Set before InternalScroll, so scTrack reports the new position. If OnScroll changes it,
      // the thumb is laid out at the handler's value.
      range_.Position = position;
      InternalScroll(scTrack);
    }
  } else if (range_.Position != savedPosition_) {
    // Outside the area the bar goes back to the position at the press. SetPosition fires OnChange
    // and lays the thumb out there, and scTrack then reports it.
    SetPosition(savedPosition_);
    InternalScroll(scTrack);
  }
}

void TvxScrollBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  // Only the left button scrolls; another button's release ends nothing.
  if (button != mbLeft) return;
  CancelScrolling();
  // CancelScrolling cleared the hot part. It is read again at the release point so hovering shows
  // at once.
  hotPart_ = GetScrollBarPart({x, y});
}

// --- Messages ---------------------------------------------------------------------

void TvxScrollBar::Dispatch(TMessage& message) {
  using B = TBaseCall;
  using C = TvxScrollBar;
  // Each entry pairs a message with this class's handler and says when the TCustomControl handling
  // runs relative to it.
  static constexpr TMessageEntry<TvxScrollBar> table[] = {
      {WM_ERASEBKGND, B::Instead, &C::WMEraseBkgnd},
      {WM_HSCROLL, B::Instead, &C::WMScroll},
      {WM_VSCROLL, B::Instead, &C::WMScroll},
      {WM_CANCELMODE, B::After, &C::WMCancelMode},
      {WM_SYSCOLORCHANGE, B::After, &C::WMSysColorChange},
      {CM_VISIBLECHANGED, B::After, &C::CMVisibleChanged},
      {CM_CTL3DCHANGED, B::Before, &C::CMCtl3DChanged},
      {CN_CTLCOLORSCROLLBAR, B::Instead, &C::CNCtlColorScrollBar},
  };
  DispatchMessageTable<TCustomControl>(this, table, message);
}

// A nonzero result tells Windows the background is erased. Paint covers every pixel from the
// buffer.
void TvxScrollBar::WMEraseBkgnd(TMessage& message) { message.Result = 1; }
// Scroll messages take the same path as mouse scrolling: clamping, then OnScroll, then OnChange.
void TvxScrollBar::WMScroll(TMessage& message) { InternalScroll(static_cast<TScrollCode>(message.ScrollCode())); }
// A cancelled mode, such as a lost capture, ends the press or drag with its notifications.
void TvxScrollBar::WMCancelMode(TMessage&) { CancelScrolling(); }
void TvxScrollBar::WMSysColorChange(TMessage&) { vxRepaintScrollBarPatternBitmaps(); }

void TvxScrollBar::CMCtl3DChanged(TMessage&) {
  // Only a change made by the bar's user is recorded. The switch LookAndFeelChanged makes for a
  // skin painter is not.
  if (!followingPainter_) realCtl3D_ = Ctl3D();
  LookAndFeelChanged();
}

// The system asks the colours of a bar: the shared pattern bitmaps are
// drawn again in the current colours before the system answers.
void TvxScrollBar::CNCtlColorScrollBar(TMessage& message) {
  vxRepaintScrollBarPatternBitmaps();
  message.Result = DefWindowProcA(Handle(), WM_CTLCOLORSCROLLBAR, message.WParam, message.LParam);
}

void TvxScrollBar::CMVisibleChanged(TMessage& message) {
  // A WParam of zero means the bar is now hidden, so a press in progress ends.
  if (!message.WParam) CancelScrolling();
}

void TvxScrollBar::EnabledChanged() {
  // The layout is redone first: a disabled bar has no thumb or page areas.
  RecalculateIfMade();
  if (!Enabled()) CancelScrolling();
  Invalidate();
  TCustomControl::EnabledChanged();
}

void TvxScrollBar::NotifyMouseEnter(TControl* control) {
  TCustomControl::NotifyMouseEnter(control);
  // Repaints so the hot part, or a held step part, shows its state again.
  if (IsHotTrackEnabled() || IsStepPressed()) Repaint();
}

void TvxScrollBar::NotifyMouseLeave(TControl* control) {
  TCustomControl::NotifyMouseLeave(control);
  const bool pressedStep = IsStepPressed();
  // During a thumb drag the thumb stays hot, so it keeps its pressed look when the cursor leaves
  // the bar.
  if (pressedPart_ != sbhThumbnail) hotPart_ = sbhNone;
  if (IsHotTrackEnabled() || pressedStep) Invalidate();
}

bool TvxScrollBar::IsStepPressed() const { return pressedPart_ != sbhNone && pressedPart_ != sbhThumbnail; }

// --- Stream descriptor ------------------------------------------------------------

TClass TvxScrollBarClass() {
  using C = TvxScrollBar;
  // Built once. The Unpublished entries hide inherited properties, and the numbers given are the
  // defaults. Range values read through the setters while loading are only stored, and Loaded then
  // checks them together.
  static const TClassInfo info(
      "TvxScrollBar", TCustomControlClass(),
      {UnpublishedProp("Caption"), UnpublishedProp("Color"), UnpublishedProp("ParentColor"), UnpublishedProp("Font"),
       UnpublishedProp("ParentFont"), UnpublishedProp("BiDiMode"), UnpublishedProp("ParentBiDiMode"),
       UnpublishedProp("TabStop"), UnpublishedProp("DoubleBuffered"), UnpublishedProp("DockSite"),
       UnpublishedProp("UseDockManager"), UnpublishedProp("ImeMode"), UnpublishedProp("ImeName"),
       EnumProp<C>("Kind", &C::Kind, &C::SetKind, sbHorizontal, {"sbHorizontal", "sbVertical"}),
       IntegerProp<C>("Min", &C::Min, &C::SetMin, 0), IntegerProp<C>("Max", &C::Max, &C::SetMax, 100),
       IntegerProp<C>("PageSize", &C::PageSize, &C::SetPageSize, 0),
       IntegerProp<C>("Position", &C::Position, &C::SetPosition, 0),
       IntegerProp<C>("SmallChange", &C::SmallChange, &C::SetSmallChange, 1),
       IntegerProp<C>("LargeChange", &C::LargeChange, &C::SetLargeChange, 1),
       BooleanProp<C>("UnlimitedTracking", &C::UnlimitedTracking, &C::SetUnlimitedTracking, false),
       ObjectProp<C>("LookAndFeel", &C::LookAndFeel),
       // The given value, not the one a skin painter keeps it at.
       StoredWhen<C>(BooleanProp<C>("Ctl3D", &C::RealCtl3D, &C::SetCtl3D, true),
                     [](const C& c) { return !c.ParentCtl3D(); }),
       // After the range, where a form has always held it.
       *TControlClass()->FindProperty("Enabled")},
      [](TComponent* owner) -> TComponent* { return new TvxScrollBar(owner); });
  return &info;
}

// Registers the same static class info that the finalizer takes out again.
void vxScrollBarInitialize() { RegisterPersistentClass(TvxScrollBarClass()); }

void vxScrollBarFinalize() { UnregisterPersistentClass(TvxScrollBarClass()); }
