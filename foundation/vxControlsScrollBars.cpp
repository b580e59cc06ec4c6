// The built-in scroll bars of TvxControl: the two bars and the size grip,
// the update that turns a control's wishes into shown bars, their placement,
// the settings controller that hears changed system bar sizes, line and
// wheel scrolling, and the middle-button scroll-anchor mode.
//
// An update recalculates the wishes until they settle, applies them, and
// when a bar appeared or went, runs again for the changed content area. The
// bars' needs can depend on each other (showing one shrinks the area so that
// the other is needed, and so on): calculation passes and nested updates are
// bounded, and a bar that keeps flipping is shown disabled.
#include "foundation/vxControlsBase.h"

#include <algorithm>

#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/ResourceStream.h"

namespace {

// Calculation passes of one update and nested updates before a bar whose
// need keeps changing is given up on (shown, disabled).
constexpr int kMaxCalculationPasses = 4;
// UpdateScrollBars sets the counter to 0 on the outermost call and adds one for each call made
// while an update runs, so the fourth nested update gives up and stabilizes the bars even if they
// have not flipped back.
constexpr int kMaxNestedUpdates = 4;

// Created on first request by vxSettingsControllerInstance and deleted by vxControlsBaseFinalize;
// shared by every control with built-in bars.
TvxSettingsController* settingsController = nullptr;
// Once finalization has run, the instance function returns null instead of creating a new
// controller, so controls freed later skip registration.
bool settingsControllerFinalized = false;

// Z-order of a bar and of the grip: always on top of the control's other
// children, without moving or sizing.
void BringChildToTop(TWinControl* control) {
  // A bar with no parent has no siblings to rise above, and SetWindowPos needs a real window
  // handle.
  if (control->Parent() && control->HandleAllocated())
    SetWindowPos(control->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_DEFERERASE);
}

}  // namespace

// --- TvxControlScrollBar ------------------------------------------------------------------

TvxControlScrollBar::TvxControlScrollBar(TComponent* owner) : TvxScrollBar(owner) {
  // Bars start hidden and out of the tab order; only an update that applies a pending visible
  // state shows them.
  SetColor(clBtnFace);
  SetControlStyle((ControlStyle() & ~csFramed) | csNoDesignVisible);
  SetTabStop(false);
  SetVisible(false);
}

// Clears the object links to this bar so a TvxObjectLinkScope taken on it, as in
// ProcessWindowMessage, can tell that it is gone.
TvxControlScrollBar::~TvxControlScrollBar() { vxResetObjectLinks(this); }

// Range, page, position and steps are pushed only for a bar that will be visible; a hidden bar
// keeps its old values. The enabled state is always applied, and SetVisible is called only when
// the state really changes.
void TvxControlScrollBar::ApplyPendingParams() {
  if (pending_.PendingVisible) {
    SetScrollParams(pending_.PendingMin, pending_.PendingMax, pending_.PendingPageSize, pending_.PendingPosition,
                    true);
    SetSmallChange(pending_.PendingSmallChange);
    SetLargeChange(pending_.PendingLargeChange);
  }
  SetEnabled(pending_.PendingEnabled);
  if (Visible() != pending_.PendingVisible) SetVisible(pending_.PendingVisible);
}


// A library control decides for itself whether a click on its bar moves focus to it; any other
// parent is focused whenever it can take focus.
void TvxControlScrollBar::FocusParentOnPress() {
  TWinControl* parent = Parent();
  if (!parent) return;
  if (auto* control = dynamic_cast<TvxControl*>(parent)) {
    if (control->CanFocusOnScrollBarClick(this)) control->SetFocus();
  } else if (parent->CanFocus()) {
    parent->SetFocus();
  }
}

void TvxControlScrollBar::Dispatch(TMessage& message) {
  using C = TvxControlScrollBar;
  static constexpr TMessageEntry<TvxControlScrollBar> table[] = {
      {CM_DESIGNHITTEST, TBaseCall::Instead, &C::CMDesignHitTest},
  };
  // Messages outside the table go on to TvxScrollBar's own dispatch.
  DispatchMessageTable<TvxScrollBar>(this, table, message);
}

void TvxControlScrollBar::ProcessWindowMessage(TMessage& message) {
  // The press handler runs before the base window procedure; the scope lets the base call be
  // skipped if the bar no longer exists by then.
  TvxObjectLinkScope self(this);
  using C = TvxControlScrollBar;
  static constexpr TMessageEntry<C> table[] = {
      {WM_LBUTTONDOWN, TBaseCall::Instead, &C::WMLButtonDownFocusesParent},
  };
  // The empty default means unlisted messages do nothing here, so every message, including the
  // press, still reaches TvxScrollBar::WndProc afterwards.
  RunMessageTable(this, table, message.Msg, message, [] {});
  if (self.Alive()) TvxScrollBar::WndProc(message);
}

void TvxControlScrollBar::WMLButtonDownFocusesParent(TMessage&) { FocusParentOnPress(); }

// A non-zero result makes the bar take mouse messages itself at design time, so it can be scrolled
// in the designer.
void TvxControlScrollBar::CMDesignHitTest(TMessage& message) { message.Result = 1; }

// --- TvxSizeGrip ---------------------------------------------------------------------------

TvxSizeGrip::TvxSizeGrip(TComponent* owner) : TCustomControl(owner) {
  SetColor(clBtnFace);
  SetControlStyle(ControlStyle() | csNoDesignVisible);
  vxCanvas_ = std::make_unique<TvxCanvas>(Canvas());
  lookAndFeel_ = std::make_unique<TvxLookAndFeel>(this);
  // Any look-and-feel change repaints the grip, since its colour comes from the active painter.
  lookAndFeel_->OnChanged = [this](TvxLookAndFeel*, TvxLookAndFeelValues) { Invalidate(); };
}

TvxSizeGrip::~TvxSizeGrip() = default;

void TvxSizeGrip::Paint() {
  // The grip is one flat square in the painter's background colour, with no grip marks drawn.
  vxCanvas_->FillAreaWithColor(ClientRect(), lookAndFeel_->ActivePainter()->VerticalGridBackgroundColor());
}

void TvxSizeGrip::Dispatch(TMessage& message) {
  static constexpr TMessageEntry<TvxSizeGrip> table[] = {
      {WM_ERASEBKGND, TBaseCall::Instead, &TvxSizeGrip::WMEraseBkgnd},
  };
  DispatchMessageTable<TCustomControl>(this, table, message);
}

// Paint fills the whole square.
void TvxSizeGrip::WMEraseBkgnd(TMessage& message) { message.Result = 1; }

// --- TvxSettingsController -----------------------------------------------------------------

class TvxSettingsController::TWindow : public TvxMessageWindow {
 public:
  explicit TWindow(TvxSettingsController* owner) : owner_(owner) {}

 protected:
  // Exceptions are caught here so none escape into the window procedure; they go to the library's
  // control exception handler with no control.
  void HandleMessage(TMessage& message) override {
    try {
      owner_->HandleMessage(message);
    } catch (...) {
      HandleControlException(nullptr);
    }
  }

 private:
  TvxSettingsController* owner_;
};

TvxSettingsController::TvxSettingsController() = default;
TvxSettingsController::~TvxSettingsController() = default;

// Null while no control is registered, because the window exists only then.
HWND TvxSettingsController::Window() const { return window_ ? window_->Handle() : nullptr; }

void TvxSettingsController::Register(TvxControl* control) {
  // A control registered twice is listed once, so one Unregister always removes it.
  if (std::find(controls_.begin(), controls_.end(), control) != controls_.end()) return;
  // The first control creates the hidden message window; with Unregister this keeps the window
  // alive exactly while the list is non-empty.
  if (controls_.empty()) window_ = std::make_unique<TWindow>(this);
  controls_.push_back(control);
}

void TvxSettingsController::Unregister(TvxControl* control) {
  auto it = std::find(controls_.begin(), controls_.end(), control);
  // Unknown controls are ignored; removing the last one destroys the window.
  if (it == controls_.end()) return;
  controls_.erase(it);
  if (controls_.empty()) window_.reset();
}

void TvxSettingsController::HandleMessage(TMessage& message) {
  static constexpr TMessageEntry<TvxSettingsController> table[] = {
      {WM_SETTINGCHANGE, TBaseCall::Instead, &TvxSettingsController::WMSettingChange},
  };
  // Only WM_SETTINGCHANGE is handled; every other message gets the default window procedure's
  // answer.
  RunMessageTable(this, table, message.Msg, message, [this, &message] { DefaultAnswer(message); });
}

void TvxSettingsController::DefaultAnswer(TMessage& message) {
  message.Result = DefWindowProcA(Window(), message.Msg, message.WParam, message.LParam);
}

// New non-client metrics change the bars' sizes.
void TvxSettingsController::WMSettingChange(TMessage& message) {
  // Other setting changes do not touch bar sizes and are passed to the default procedure.
  if (message.WParam != SPI_SETNONCLIENTMETRICS) return DefaultAnswer(message);
  for (TvxControl* control : controls_)
    if (control->HandleAllocated()) SendNotifyMessageA(control->Handle(), DXM_RECALCSCROLLBARS, 0, 0);
  message.Result = 0;
}

TvxSettingsController* vxSettingsControllerInstance() {
  // The controller is built lazily; after finalization this returns null, which is why callers
  // test the result.
  if (!settingsController && !settingsControllerFinalized) settingsController = new TvxSettingsController;
  return settingsController;
}

// Clearing the flag lets a later request create a controller again.
void vxControlsBaseInitialize() { settingsControllerFinalized = false; }

void vxControlsBaseFinalize() {
  // The flag is set before deleting so nothing recreates the controller during or after its
  // destruction.
  settingsControllerFinalized = true;
  delete settingsController;
  settingsController = nullptr;
}

// --- Creation, parenting, destruction -----------------------------------------------------------

TvxControlScrollBarClass TvxControl::ScrollBarClassRef(TScrollBarKind) {
  // The default ignores the kind and makes the same bar class for both directions.
  return vxNewControlScrollBar<TvxControlScrollBar>;
}

void TvxControl::CreateScrollBars() {
  // The size grip serves as the marker that all three parts exist; they are created, tested and
  // destroyed together.
  if (!HasBuiltInScrollBars() || sizeGrip_) return;
  for (TScrollBarKind kind : {sbHorizontal, sbVertical}) {
    // Bars are made without an owner, so DestroyScrollBars must free them.
    TvxControlScrollBar* bar = ScrollBarClassRef(kind)(nullptr);
    bar->SetKind(kind);
    // Both bars report scrolling to HandleScrollBarScroll, which tells them apart by the sender's
    // kind.
    bar->OnScroll = [this](TObject* sender, TScrollCode code, int& pos) { HandleScrollBarScroll(sender, code, pos); };
    (kind == sbHorizontal ? hScrollBar_ : vScrollBar_) = bar;
  }
  sizeGrip_ = new TvxSizeGrip(nullptr);
  // Each part's look and feel follows the control's, so a style change on the control restyles the
  // bars and the grip.
  for (TvxLookAndFeel* lookAndFeel : {sizeGrip_->LookAndFeel(), hScrollBar_->LookAndFeel(), vScrollBar_->LookAndFeel()})
    lookAndFeel->ChangeMaster(lookAndFeel_.get());
  for (TControl* c : std::initializer_list<TControl*>{hScrollBar_, vScrollBar_, sizeGrip_})
    c->SetControlStyle(c->ControlStyle() | csReplicatable);
  // Registration lets a system bar-size change reach this control as DXM_RECALCSCROLLBARS.
  if (TvxSettingsController* controller = vxSettingsControllerInstance()) controller->Register(this);
}

// The bars and the grip have no owner, and a parent does not free its
// children: the control frees them itself.
void TvxControl::DestroyScrollBars() {
  // Null pointers afterwards are what every other method reads as having no bars.
  if (!sizeGrip_) return;
  if (TvxSettingsController* controller = vxSettingsControllerInstance()) controller->Unregister(this);
  delete sizeGrip_;
  delete vScrollBar_;
  delete hScrollBar_;
  sizeGrip_ = nullptr;
  vScrollBar_ = hScrollBar_ = nullptr;
}

void TvxControl::RebuildScrollBars() {
  if (HasBuiltInScrollBars()) {
    CreateScrollBars();
    // Without a window handle the parts are not parented yet; AttachScrollBarsToWindow does that
    // once a handle exists.
    if (HandleAllocated()) AttachScrollBarsToWindow();
  } else {
    DestroyScrollBars();
  }
}

void TvxControl::AttachScrollBarsToWindow() {
  if (!HasBuiltInScrollBars() || !sizeGrip_) return;
  hScrollBar_->SetParent(this);
  vScrollBar_->SetParent(this);
  sizeGrip_->SetParent(this);
}

bool TvxControl::IsInternalScrollControl(TControl* control) {
  return control && (control == hScrollBar_ || control == vScrollBar_ || control == sizeGrip_);
}

void TvxControl::HandleScrollBarScroll(TObject* sender, TScrollCode scrollCode, int& scrollPos) {
  // Only the two bars carry this handler, so the sender is always a TvxScrollBar.
  ScrollContentBy(static_cast<TvxScrollBar*>(sender)->Kind(), scrollCode, scrollPos);
}

// --- The wishes and the update -----------------------------------------------------------------

bool TvxControl::IsHScrollBarShown() const {
  if (!hScrollBar_ || !const_cast<TvxControl*>(this)->HasBuiltInScrollBars()) return false;
  // While wishes are being calculated, the pending state is reported, so each calculation pass
  // sees the layout tried by the pass before.
  return calculatingScrollBarParams_ ? hScrollBar_->Pending().PendingVisible : hScrollBar_->Visible();
}

bool TvxControl::IsVScrollBarShown() const {
  if (!vScrollBar_ || !const_cast<TvxControl*>(this)->HasBuiltInScrollBars()) return false;
  return calculatingScrollBarParams_ ? vScrollBar_->Pending().PendingVisible : vScrollBar_->Visible();
}

void TvxControl::SetScrollBarParams(TScrollBarKind kind, int min, int max, int smallChange, int pageSize,
                                    int position, bool allowShow, bool allowHide) {
  TvxControlScrollBar* bar = kind == sbHorizontal ? hScrollBar_ : vScrollBar_;
  // Only the pending record changes; nothing is shown until UpdateScrollBars applies it.
  if (bar) vxRecordScrollBarParams(bar->Pending(), min, max, smallChange, pageSize, position, allowShow, allowHide);
}

void TvxControl::UpdateScrollBars() {
  if (!HasBuiltInScrollBars() || !sizeGrip_) return;
  // A call made while an update runs is nested: it keeps the starting visibilities and counts
  // toward kMaxNestedUpdates.
  const bool outermost = !updatingScrollBars_;
  if (outermost) {
    initialHScrollBarVisible_ = hScrollBar_->Visible();
    initialVScrollBarVisible_ = vScrollBar_->Visible();
    nestedScrollBarUpdates_ = 0;
  } else {
    ++nestedScrollBarUpdates_;
  }
  // Runs on return or throw: restores the flag for this level and, after the outermost update,
  // clears the stabilized state so the next update calculates afresh.
  struct Restore {
    TvxControl* control;
    bool saved, outermost;
    ~Restore() {
      if (outermost) control->scrollBarsStabilized_ = false;
      control->updatingScrollBars_ = saved;
    }
  } restore{this, updatingScrollBars_, outermost};
  updatingScrollBars_ = true;

  const bool hShownBefore = hScrollBar_->Visible(), vShownBefore = vScrollBar_->Visible();
  // Once an update has stabilized, nested updates in it no longer recalculate or apply wishes;
  // they only lay out.
  if (!scrollBarsStabilized_) {
    // When reached from inside the calculation, the pending values are mid-calculation and are not
    // asked for again.
    if (!calculatingScrollBarParams_) CalculateScrollBarWishes();
    const TvxControlScrollBarParams &h = hScrollBar_->Pending(), &v = vScrollBar_->Pending();
    const bool backToStart =
        h.PendingVisible == initialHScrollBarVisible_ && v.PendingVisible == initialVScrollBarVisible_;
    // Example: the update starts with the horizontal bar hidden and the vertical shown; the first
    // apply shows the horizontal bar, and the nested update wants it hidden again, back to the
    // start, so the bars stop changing here.
    if ((!outermost && backToStart) || nestedScrollBarUpdates_ >= kMaxNestedUpdates) {
      // The layout would flip back to where it started (or keeps changing):
      // a bar whose visibility changed stays, shown and disabled.
      scrollBarsStabilized_ = true;
      for (auto [bar, initial] : {std::pair{hScrollBar_, initialHScrollBarVisible_}, {vScrollBar_, initialVScrollBarVisible_}})
        if (bar->Visible() != initial) {
          bar->SetEnabled(false);
          bar->SetVisible(true);
        }
    } else {
      hScrollBar_->ApplyPendingParams();
      vScrollBar_->ApplyPendingParams();
    }
  }
  // A bar appearing or going changes the content area, so placement is left to the update that
  // change leads to.
  if (hScrollBar_->Visible() != hShownBefore || vScrollBar_->Visible() != vShownBefore) {
    ContentBoundsChanged();
    return;
  }
  // The grip fills the corner only when both bars meet there.
  sizeGrip_->SetVisible(hScrollBar_->Visible() && vScrollBar_->Visible());
  PlaceScrollBars();
  if (KeepScrollBarsOnTop()) BringScrollBarsToFront();
}

// Asks the control for its wishes until the bars' visibilities settle; a
// bar still flipping after the last pass stays shown, disabled.
void TvxControl::CalculateScrollBarWishes() {
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{calculatingScrollBarParams_};
  // The flag makes IsHScrollBarShown and IsVScrollBarShown report pending values for the passes
  // below; Reset clears it even if a pass throws.
  calculatingScrollBarParams_ = true;
  TvxControlScrollBarParams &h = hScrollBar_->Pending(), &v = vScrollBar_->Pending();
  // The first pass is asked with no bars shown.
  h.PendingVisible = v.PendingVisible = false;
  // Example: pass 0 starts with neither bar and wants the vertical one; pass 1, narrower, now also
  // wants the horizontal; pass 2 wants both again, matches, and the loop ends.
  for (int pass = 0;; ++pass) {
    const bool hBefore = IsHScrollBarShown(), vBefore = IsVScrollBarShown();
    CalculateScrollBarParams();
    if (h.PendingVisible == hBefore && v.PendingVisible == vBefore) break;
    // On the fourth pass without settling, each bar that changed in that pass is forced visible
    // and disabled.
    if (pass + 1 == kMaxCalculationPasses) {
      for (auto [params, before] : {std::pair{&h, hBefore}, {&v, vBefore}})
        if (params->PendingVisible != before) {
          params->PendingVisible = true;
          params->PendingEnabled = false;
        }
      break;
    }
  }
  ReclaimScrollBarSpace();
}

// Two bars that scroll by pixels and are each needed only because the other
// takes room both go: without them the content fits.
void TvxControl::ReclaimScrollBarSpace() {
  // Copies are taken because SetScrollBarParams below overwrites the pending records.
  TvxControlScrollBarParams h = hScrollBar_->Pending(), v = vScrollBar_->Pending();
  auto eligible = [](const TvxControlScrollBarParams& p) {
    return p.PendingVisible && p.PendingEnabled && p.PendingAllowHide;
  };
  if (!eligible(h) || !eligible(v)) return;
  const int hThickness = hScrollBar_->Height(), vThickness = vScrollBar_->Width();
  const bool hOnlyForV = ScrollsByPixels(sbHorizontal) && vxScrollBarNeededOnlyForOther(h, vThickness);
  const bool vOnlyForH = ScrollsByPixels(sbVertical) && vxScrollBarNeededOnlyForOther(v, hThickness);
  // Both bars must scroll by pixels and each must be needed only because of the other's thickness.
  if (!hOnlyForV || !vOnlyForH) return;
  // Each page grows by the other bar's thickness, the room it takes back; with content 300 pixels
  // high and a 17-pixel horizontal bar, a vertical page of 283 is recorded as 300.
  SetScrollBarParams(sbHorizontal, h.PendingMin, h.PendingMax, h.PendingSmallChange, h.PendingPageSize + vThickness,
                     h.PendingPosition, h.PendingAllowShow, h.PendingAllowHide);
  SetScrollBarParams(sbVertical, v.PendingMin, v.PendingMax, v.PendingSmallChange, v.PendingPageSize + hThickness,
                     v.PendingPosition, v.PendingAllowShow, v.PendingAllowHide);
}

// --- Geometry ------------------------------------------------------------------------------------

TRect TvxControl::GetHScrollBarBounds() {
  const TRect content = GetContentArea();
  // The horizontal bar sits just below the content area and spans its width.
  return TRect(content.Left, content.Bottom, content.Right, content.Bottom + hScrollBar_->Height());
}

TRect TvxControl::GetVScrollBarBounds() {
  const TRect content = GetContentArea();
  // The vertical bar sits just right of the content area and spans its height.
  return TRect(content.Right, content.Top, content.Right + vScrollBar_->Width(), content.Bottom);
}

TRect TvxControl::GetSizeGripBounds() {
  // The grip takes the corner where the vertical bar's column meets the horizontal bar's row; it
  // reads the bars' current bounds, so PlaceScrollBars places the bars first.
  return TRect(vScrollBar_->Left(), hScrollBar_->Top(), vScrollBar_->Left() + vScrollBar_->Width(),
               hScrollBar_->Top() + hScrollBar_->Height());
}

void TvxControl::PlaceScrollBars() {
  // Hidden parts keep their old bounds until shown again.
  if (hScrollBar_->Visible()) hScrollBar_->SetBoundsRect(GetHScrollBarBounds());
  if (vScrollBar_->Visible()) vScrollBar_->SetBoundsRect(GetVScrollBarBounds());
  if (sizeGrip_->Visible()) sizeGrip_->SetBoundsRect(GetSizeGripBounds());
}

void TvxControl::RefreshScrollBarStates() {
  if (!HasBuiltInScrollBars() || !sizeGrip_) return;
  // Forces an immediate repaint of the visible parts only.
  for (TControl* c : std::initializer_list<TControl*>{hScrollBar_, vScrollBar_, sizeGrip_})
    if (c->Visible()) c->Update();
}

void TvxControl::BringScrollBarsToFront() {
  BringChildToTop(hScrollBar_);
  BringChildToTop(vScrollBar_);
  BringChildToTop(sizeGrip_);
}

void TvxControl::ReadSystemScrollBarSizes() {
  if (!HasBuiltInScrollBars() || !sizeGrip_) return;
  const TSize size = vxGetSystemScrollBarSize();
  const int h = size.cy, w = size.cx;
  // If both sizes are unchanged nothing happens; otherwise the content area is recalculated for
  // the new thickness.
  if (hScrollBar_->Height() == h && vScrollBar_->Width() == w) return;
  hScrollBar_->SetHeight(h);
  vScrollBar_->SetWidth(w);
  ContentBoundsChanged();
}

// --- Line and wheel scrolling --------------------------------------------------------------------

void TvxControl::ScrollContent(TvxDirection direction) {
  if (direction == dirNone) return;
  const bool withBars = HasBuiltInScrollBars() && sizeGrip_;
  // Without bars, scrolling happens only when the control allows that direction, and the position
  // passed starts at 0.
  if (!withBars && !CanScrollWithoutBars(direction)) return;
  const TScrollBarKind kind = direction == dirUp || direction == dirDown ? sbVertical : sbHorizontal;
  // Left and up scroll a line back; right and down a line forward.
  const TScrollCode code = direction == dirLeft || direction == dirUp ? scLineUp : scLineDown;
  int pos = withBars ? (kind == sbHorizontal ? hScrollBar_ : vScrollBar_)->Position() : 0;
  ScrollContentBy(kind, code, pos);
  // Repainting after each line makes a multi-line wheel scroll visible step by step.
  Update();
}

// Gives 2 (vertical) when the vertical bar is shown, otherwise 0 (no wheel scrolling); 1 selects
// horizontal in HandleMouseWheel.
int TvxControl::WheelScrollKind() { return IsVScrollBarShown() ? 2 : 0; }

bool TvxControl::HandleMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  // The base handler and its events come first; when they handle the wheel nothing scrolls here.
  if (TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos)) return true;
  const int kind = WheelScrollKind();
  if (kind == 0 || wheelDelta == 0) return false;
  const int lines = Mouse->WheelScrollLines();
  const TvxDirection direction =
      kind == 1 ? (wheelDelta > 0 ? dirLeft : dirRight) : (wheelDelta > 0 ? dirUp : dirDown);
  // Only the delta's sign is used: with three wheel lines, a delta of -120 or -240 both scroll
  // three lines down.
  for (int i = 0; i < lines; ++i) ScrollContent(direction);
  return true;
}

// --- Scroll-anchor mode ---------------------------------------------------------------------------

TCursor vxScrollAnchorCursor(TvxDirection direction, bool hBarShown, bool vBarShown) {
  switch (direction) {
    case dirLeft: return crvxLeftScroll;
    case dirRight: return crvxRightScroll;
    case dirUp: return crvxUpScroll;
    case dirDown: return crvxDownScroll;
    case dirNone: break;
  }
  // With no direction yet, the cursor shows which directions can scroll.
  if (hBarShown && vBarShown) return crvxFullScroll;
  return hBarShown ? crvxHorScroll : crvxVerScroll;
}

namespace {

// Thread timer of the running scroll-anchor mode, 0 when none runs.
UINT_PTR anchorTimerId = 0;

// The round window that marks the anchor, with the picture of the
// directions the control scrolls in.
class TAnchorWindow {
 public:
  TAnchorWindow(HWND owner, TPoint anchor, bool hBar, bool vBar) {
    const char* name = hBar && vBar ? "VX_FULLSCROLLBITMAP" : hBar ? "VX_HORSCROLLBITMAP" : "VX_VERSCROLLBITMAP";
    bitmap_ = LoadBitmapA(GetModuleHandleA(nullptr), name);
    if (!bitmap_) throw EResNotFound(Format("Resource %s not found", {name}));
    BITMAP info{};
    GetObjectA(bitmap_, sizeof info, &info);
    width_ = info.bmWidth;
    height_ = info.bmHeight;
    // The popup is centred on the anchor: a 32-pixel-wide bitmap at an anchor x of 100 starts at x
    // 84.
    window_ = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP, anchor.X - width_ / 2, anchor.Y - height_ / 2,
                              width_, height_, owner, nullptr, GetModuleHandleA(nullptr), nullptr);
    // The system keeps the region given to SetWindowRgn, so it is not deleted here.
    SetWindowRgn(window_, CreateEllipticRgn(0, 0, width_ + 1, height_ + 1), FALSE);
    // Shown without activation, so the control keeps focus and capture.
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Draw();
  }
  ~TAnchorWindow() {
    if (window_) DestroyWindow(window_);
    DeleteObject(bitmap_);
  }
  // The object owns a bitmap and a window handle, so copies could free them twice.
  TAnchorWindow(const TAnchorWindow&) = delete;
  TAnchorWindow& operator=(const TAnchorWindow&) = delete;

  HWND Handle() const { return window_; }
  int Width() const { return width_; }

 private:
  void Draw() {
    HDC dc = GetWindowDC(window_);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap_);
    // The bitmap is copied straight onto the window; the 1-pixel frame is then drawn around the
    // round edge.
    BitBlt(dc, 0, 0, width_, height_, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    HRGN outline = CreateEllipticRgn(0, 0, width_ + 1, height_ + 1);
    FrameRgn(dc, outline, GetSysColorBrush(COLOR_WINDOWTEXT), 1, 1);
    DeleteObject(outline);
    ReleaseDC(window_, dc);
  }

  HBITMAP bitmap_ = nullptr;
  HWND window_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace

UINT_PTR TvxControl::ScrollAnchorTimerId() { return anchorTimerId; }

void TvxControl::ScrollAnchorMode() {
  const bool hBar = IsHScrollBarShown(), vBar = IsVScrollBarShown();
  // With no bar shown there is nothing to scroll, so the mode does not start.
  if (!hBar && !vBar) return;
  const TPoint anchor = vxGetCursorPosition();
  HWND wnd = Handle();
  TAnchorWindow anchorWindow(wnd, anchor, hBar, vBar);
  TvxScrollAnchorMove move;
  bool zoneLeft = false;
  TPoint last = anchor;
  const TCursor savedCursor = Screen->Cursor();
  Screen->SetCursor(vxScrollAnchorCursor(dirNone, hBar, vBar));
  int ticks = 0;
  move.Speed = 1;
  // A timer with no window posts WM_TIMER with a null hwnd, which is how the tick handler picks it
  // out; it fires about every 20 ms.
  anchorTimerId = SetTimer(nullptr, 0, 20, nullptr);
  SetCapture(wnd);
  // Declared after the anchor window, so on any exit it releases capture, kills the timer and
  // restores the cursor before that window is destroyed.
  struct CleanUp {
    HWND wnd;
    TCursor cursor;
    ~CleanUp() {
      if (GetCapture() == wnd) ReleaseCapture();
      KillTimer(nullptr, anchorTimerId);
      anchorTimerId = 0;
      Screen->SetCursor(cursor);
    }
  } cleanUp{wnd, savedCursor};

  // The mode holds the pointer until a button or the wheel ends it,
  // Escape, or the middle button's release once the pointer has left the
  // anchor's zone; each tick of its timer scrolls as far as the pointer is
  // from the anchor.
  TvxObjectLinkScope self(this);
  const auto paint = [&](const MSG& msg) {
    if (msg.hwnd != anchorWindow.Handle()) return TModalAction::Dispatch;
    // The anchor window draws itself once; its paint requests are validated and dropped.
    ValidateRect(msg.hwnd, nullptr);
    return TModalAction::Drop;
  };
  const auto key = [](const MSG& msg) {
    return msg.wParam == VK_ESCAPE ? TModalAction::DispatchAndEnd : TModalAction::Dispatch;
  };
  const auto tick = [&](const MSG& msg) {
    if (msg.hwnd != nullptr || msg.wParam != anchorTimerId) return TModalAction::Dispatch;
    ++ticks;
    // If vxScrollAnchorTicksPerLine gives 5 for the current speed, one line scrolls every fifth 20
    // ms tick, every 100 ms.
    if (move.Direction != dirNone && ticks % vxScrollAnchorTicksPerLine(move.Speed) == 0) {
      ScrollContent(move.Direction);
      // Scrolling may free the control; the loop ends at once then.
      if (!self.Alive()) return TModalAction::End;
    }
    return TModalAction::Dispatch;
  };
  const auto pointerMove = [&](const MSG& msg) {
    // The message point is in the client coordinates of the window that got the message and is
    // turned into screen coordinates.
    POINT pt = MessagePoint(msg);
    ::ClientToScreen(msg.hwnd, &pt);
    if (pt.x != last.X || pt.y != last.Y) {
      move = vxScrollAnchorMoveAt(anchor.X, anchor.Y, pt.x, pt.y, anchorWindow.Width(), Screen->Width(),
                                  Screen->Height(), hBar, vBar);
      // Once the pointer has left the anchor's zone this stays true for the rest of the mode.
      zoneLeft = zoneLeft || move.LeftZone;
      Screen->SetCursor(vxScrollAnchorCursor(move.Direction, hBar, vBar));
      last = TPoint(pt);
    }
    return TModalAction::Dispatch;
  };
  const auto middleRelease = [&](const MSG&) {
    // A quick middle click keeps the mode running; a release after moving away from the anchor
    // ends it.
    return zoneLeft ? TModalAction::DispatchAndEnd : TModalAction::Dispatch;
  };
  TModalLoop loop;
  loop.Pump = TModalPump::System;
  // Losing capture ends the loop as well.
  loop.Running = [&] { return GetCapture() == wnd; };
  // Any left or right button press, release or double click, a middle press or double click, or
  // the wheel ends the mode at once.
  loop.Messages = {
      {WM_PAINT, 0, TModalAction::Dispatch, paint},
      {WM_KEYDOWN, WM_KEYUP, TModalAction::Dispatch, key},
      {WM_TIMER, 0, TModalAction::Dispatch, tick},
      {WM_MOUSEMOVE, 0, TModalAction::Dispatch, pointerMove},
      {WM_LBUTTONDOWN, WM_MBUTTONDOWN, TModalAction::End, nullptr},
      {WM_MBUTTONDBLCLK, 0, TModalAction::End, nullptr},
      {WM_MOUSEWHEEL, 0, TModalAction::End, nullptr},
      {WM_MBUTTONUP, 0, TModalAction::Dispatch, middleRelease},
  };
  loop.Run();
}
