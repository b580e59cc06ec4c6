// The look-and-feel radio button (an owner-drawn system button whose
// circle the painters draw) and the radio group's buttons, which report
// their check to the group and draw as the group's look says.
#include <algorithm>

#include "editors/vxEditUtils.h"
#include "editors_ext/vxRadioGroup.h"
#include "foundation/vxGraphicsBitmaps.h"
#include "foundation/vxLookAndFeelPaintersNative.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Menus.h"

namespace {

// The painter's button state of each state code (0 disabled, 1 hot,
// 2 normal, 3 pressed).
constexpr TvxButtonState kPainterStates[] = {vxbsDisabled, vxbsHot, vxbsNormal, vxbsPressed};

// UpdateState's mouse-button argument.
enum : int { kNoButton = -1, kPressed = 1, kReleased = 2 };

}  // namespace

// --- Radio button ------------------------------------------------------------------------------

TClass TvxRadioButtonClass() {
  using C = TvxRadioButton;
  // Builds the class record once, on first call, and returns its address on every call. It lists
  // the published properties with their defaults and the factory that creates a button for an
  // owner.
  static const TClassInfo info(
      "TvxRadioButton", TRadioButtonClass(),
      {
          ObjectProp<C>("LookAndFeel", &C::LookAndFeel),
          BooleanProp<C>("ParentBackground", &C::ParentBackground, &C::SetParentBackground, true),
          BooleanProp<C>("ParentColor", &C::ParentColor, &C::SetParentColor, true),
          ComponentProp<C>("PopupMenu", &C::PopupMenu, &C::SetPopupMenu),
          BooleanProp<C>("Transparent", &C::Transparent, &C::SetTransparent, false),
          BooleanProp<C>("WordWrap", &C::WordWrap, &C::SetWordWrap, false),
      },
      [](TComponent* owner) { return new TvxRadioButton(owner); });
  return &info;
}

TvxRadioButton::TvxRadioButton(TComponent* owner)
    : TRadioButton(owner), canvas_(std::make_unique<TvxPaintCanvas>()) {
  // Adds mouse capture, click events and parent background to whatever style the base class set.
  SetControlStyle(ControlStyle() | csCaptureMouse | csClickEvents | csParentBackground);
  lookAndFeel_ = std::make_unique<TvxLookAndFeel>(this);
  // The callback captures this, so it must be cleared before the button goes away; the destructor
  // does that.
  lookAndFeel_->OnChanged = [this](TvxLookAndFeel*, TvxLookAndFeelValues) { LookAndFeelChanged(); };
  SetParentColor(true);
  vxGetRadioButtonImageList();
}

// Stops the mouse tracking that MouseMove and NotifyMouseEnter start, so it no longer refers to
// this button. It also clears the look and feel's callback, because the owned look and feel is
// destroyed after this body runs.
TvxRadioButton::~TvxRadioButton() {
  vxStopMouseTracking(this);
  lookAndFeel_->OnChanged = nullptr;
}

// The platform's radio button, drawn by its owner.
void TvxRadioButton::CreateParams(TCreateParams& p) {
  TRadioButton::CreateParams(p);
  // Clears the button-type bits the base class chose and sets owner draw. The platform then sends
  // CN_DRAWITEM, and DrawOn paints the whole button.
  p.Style = (p.Style & ~DWORD(BS_TYPEMASK)) | BS_OWNERDRAW;
}

void TvxRadioButton::SetWordWrap(bool value) {
  // An unchanged value returns early, so it causes no repaint.
  if (wordWrap_ == value) return;
  wordWrap_ = value;
  Invalidate();
}

void TvxRadioButton::SetTransparent(bool value) {
  if (transparent_ == value) return;
  transparent_ = value;
  Invalidate();
}

void TvxRadioButton::SetPopupMenu(TComponent* value) {
  // A component that is neither a popup menu nor the popup-menu interface is stored as null; a
  // null value passes through unchanged.
  if (value && !dynamic_cast<TPopupMenu*>(value) && !dynamic_cast<IvxPopupMenuComponent*>(value)) value = nullptr;
  SetPopupMenuComponent(value);
}

// Focus arriving on an unchecked button checks it, then clicks.
void TvxRadioButton::DoEnter() {
  TRadioButton::DoEnter();
  // A checked button, or one whose clicks are disabled (as WMLButtonDown does while focusing), is
  // left alone.
  if (Checked() || ClicksDisabled()) return;
  // The check is set with clicks disabled so that it raises no click of its own. Then exactly one
  // click is reported, unless the component is still loading.
  SetClicksDisabled(true);
  SetChecked(true);
  SetClicksDisabled(false);
  if (!IsLoading()) ReportClick();
}

// --- State ---------------------------------------------------------------------------------------

void TvxRadioButton::UpdateState(int mouseButton, TShiftState shift, TPoint p) {
  // The state code indexes kPainterStates. For example, a left press at (5,5) on an enabled 20×20
  // button is captured and inside, giving 3 (pressed). Dragging the pointer outside gives 1 (hot).
  // Hovering inside while a mouse button held elsewhere is down gives 2 (normal).
  int state;
  const bool inside = TRect(0, 0, Width(), Height()).Contains(p);
  // A press counts as captured before the platform reports the capture. A release never counts,
  // even while the capture is still held.
  const bool captured = mouseButton == kPressed || (mouseButton != kReleased && HandleAllocated() &&
                                                    GetCapture() == Handle());
  if (!Enabled())
    state = 0;
  else if (IsDesigning())
    state = 2;
  else if (captured)
    state = inside ? 3 : 1;
  else
    state = inside && !(shift & (ssLeft | ssRight | ssMiddle)) ? 1 : 2;
  // Only a real change of state repaints.
  if (state == state_) return;
  state_ = state;
  if (HandleAllocated()) {
    // Only the circle shows the state, so only its rect, grown by one pixel on each side, is
    // invalidated. FALSE leaves that area unerased.
    const RECT r = vxInflatedRect(buttonRect_, 1, 1);
    InvalidateRect(Handle(), &r, FALSE);
  }
}

void TvxRadioButton::RefreshStateFromCursor() {
  // Without a handle the point (-1,-1) is used, which lies outside every client rect, so the state
  // resolves to normal or disabled.
  if (!HandleAllocated()) return UpdateState(kNoButton, vxCurrentShiftState(), TPoint(-1, -1));
  UpdateState(kNoButton, vxCurrentShiftState(), ScreenToClient(vxCurrentCursorPos()));
}

void TvxRadioButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TRadioButton::MouseDown(button, shift, x, y);
  // Only a left press is treated as a press; other buttons only refresh the hover state.
  UpdateState(button == mbLeft ? kPressed : kNoButton, shift, TPoint(x, y));
}

void TvxRadioButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TRadioButton::MouseUp(button, shift, x, y);
  // The left button is taken out of the shift state so that a release inside can turn hot instead
  // of staying normal.
  UpdateState(kReleased, shift & ~TShiftState(ssLeft), TPoint(x, y));
}

void TvxRadioButton::MouseMove(TShiftState shift, int x, int y) {
  TRadioButton::MouseMove(shift, x, y);
  UpdateState(kNoButton, shift, TPoint(x, y));
  // Tracking is restarted on every move over the whole client rect. When the pointer leaves,
  // MouseTrackingLeave calls MouseLeft.
  if (HandleAllocated()) vxStartMouseTracking(this, TRect(0, 0, Width(), Height()), this);
}

// The pointer left: it counts as nowhere over the button, and the
// tracking ends.
void TvxRadioButton::MouseLeft() {
  UpdateState(kNoButton, vxCurrentShiftState(), TPoint(-1, -1));
  vxStopMouseTracking(this);
}

void TvxRadioButton::MouseTrackingLeave() { MouseLeft(); }

// --- Drawing --------------------------------------------------------------------------------------

bool TvxRadioButton::IsThemed() {
  // The button counts as themed when its button painter is the native XP painter instance,
  // compared by address.
  return lookAndFeel_->PainterForThemeClass(tcButton) == &TvxWinXPLookAndFeelPainter::Painter();
}

bool TvxRadioButton::NeedsThemedParentBackground() {
  return IsThemed() && ParentBackground() && !IsEmbedded() && !transparent_;
}

void TvxRadioButton::FillBackground() {
  if (!HasTransparentBackground()) canvas_->FillAreaWithColor(TRect(0, 0, Width(), Height()), Color());
}

// The canvas is bound to the given DC and its state is saved before drawing, then restored and
// unbound in reverse order.
void TvxRadioButton::DrawOn(HDC dc, bool focusOnly) {
  canvas_->BeginPaintOnDC(dc);
  canvas_->PushSavedDC();
  DrawButton(focusOnly);
  canvas_->PopSavedDC();
  canvas_->EndPaintOnDC();
}

void TvxRadioButton::DrawButton(bool focusOnly) {
  const bool themed = IsThemed();
  const TRect client(0, 0, Width(), Height());
  // A focus-only repaint skips every background and redraws just the circle and caption.
  if (!focusOnly) {
    if (IsTransparentDrawn())
      vxDrawParentBackgroundBehind(this, canvas_.get(), client, false);
    else if (NeedsThemedParentBackground())
      vxDrawThemeParentBackground(this, canvas_.get(), client);
    // A themed button fills its background before the circle; an unthemed one fills after, once
    // the circle is excluded from the clip.
    if (themed) FillBackground();
  }
  const TvxLookAndFeelPainterClass painter = lookAndFeel_->PainterForThemeClass(tcButton);
  PlaceButtonRect(painter->RadioButtonExtent(), themed);
  // An opaque button passes its own colour. A transparent one passes clNone under a skin and
  // clDefault otherwise.
  const TColor background = !HasTransparentBackground() ? Color() : lookAndFeel_->SkinPainter() ? clNone : clDefault;
  painter->PaintRadioButton(canvas_.get(), buttonRect_.Left, buttonRect_.Top, kPainterStates[state_], Checked(),
                            Focused(), background, IsDesigning());
  // Excluding the circle keeps the unthemed fill and the caption from painting over it.
  canvas_->ExcludeRectFromClip(buttonRect_);
  if (!focusOnly && !themed) FillBackground();
  DrawCaption(canvas_.get(), themed);
}

TRect TvxRadioButton::PlaceButtonRect(TSize extent, bool themed) {
  // Centres the circle vertically; a height of 21 and an extent of 13 give a top of 4.
  const int top = (Height() - extent.cy) / 2;
  // Right-justified alignment puts the circle at the left, at 1 only when the button is neither
  // themed nor embedded. Otherwise the circle sits at the right edge: a width of 100 and an extent
  // of 13 give 87. The caption takes the other side.
  const int left = Alignment() == taRightJustify ? (themed || IsEmbedded() ? 0 : 1) : Width() - extent.cx;
  buttonRect_ = Bounds(left, top, extent.cx, extent.cy);
  return buttonRect_;
}

void TvxRadioButton::ShrinkCaptionRect(TRect& r, bool themed) {
  const TRect m = vxRadioCaptionMargins(IsEmbedded(), themed, Alignment() == taRightJustify, wordWrap_,
                                        vxEditAlternateLayoutFlag);
  // Each margin is taken in from its own edge.
  r = TRect(r.Left + m.Left, r.Top + m.Top, r.Right - m.Right, r.Bottom - m.Bottom);
}

void TvxRadioButton::DrawCaption(TvxCanvas* canvas, bool themed) {
  const TvxLookAndFeelPainterClass painter = lookAndFeel_->PainterForThemeClass(tcButton);
  TvxCustomRadioGroup* group = OwningGroup();
  TColor color;
  // In a group, the group's painter text colour wins unless it is clDefault, in which case the
  // group's caption font colour is used.
  if (group) {
    canvas->AssignFontObject(group->CaptionFont());
    // The group's caption font is that of the style in force, the disabled
    // style's in a disabled group: it is the colour of the group's state.
    TColor background, text;
    group->GetPainterDefaultColors(background, text);
    color = text != clDefault ? text : group->CaptionFont()->Color();
  } else {
    canvas->AssignFontObject(Font());
    color = Font()->Color();
    // Outside a group, clWindowText gives way to the painter's colour for the state when the
    // painter has one. Otherwise a disabled button uses clBtnShadow, and an enabled button keeps
    // its own font colour.
    const TColor painted = painter->EditorTextColorForState(!Enabled());
    if (color == clWindowText && painted != clDefault)
      color = painted;
    else if (!Enabled())
      color = clBtnShadow;
  }
  canvas->FontObject()->SetColor(color);
  TRect r(0, 0, Width(), Height());
  // The caption area runs from the circle to the opposite edge.
  if (Alignment() == taRightJustify)
    r.Left = buttonRect_.Right;
  else
    r.Right = buttonRect_.Left;
  ShrinkCaptionRect(r, themed);
  const TvxTextFlags flags = vxGroupButtonTextFlags(wordWrap_);
  // Disabled-style text is drawn only by an unthemed, disabled button outside a group whose
  // painter has no disabled text colour.
  const bool drawEnabled =
      painter->EditorTextColorForState(true) != clDefault || group || themed || Enabled();
  // The theme's parent background leaves the DC's objects as it drew them.
  if (NeedsThemedParentBackground()) canvas->Canvas()->Refresh();
  canvas->BrushObject()->SetStyle(bsClear);
  canvas->OutputText(Caption(), r, flags, drawEnabled);
  // No focus frame is drawn for an empty caption.
  if (!Focused() || Caption().empty()) return;
  TRect focus = r;
  canvas->MeasureTextRect(Caption(), focus, flags);
  // The measured text rect grows by one pixel on each side and by two at the bottom.
  focus = TRect(focus.Left - 1, focus.Top - 1, focus.Right + 1, focus.Bottom + 2);
  if (IsEmbedded()) {
    // An embedded button keeps the frame inside the control: the top is at least 1, the bottom at
    // most Height − 1, and the right at most Width.
    focus.Top = std::max(focus.Top, 1);
    focus.Bottom = std::min(focus.Bottom, Height() - 1);
    focus.Right = std::min(focus.Right, Width());
  }
  canvas->BrushObject()->SetStyle(bsSolid);
  canvas->BrushObject()->SetColor(Color());
  canvas->DrawFocusFrame(focus);
}

bool TvxRadioButton::ShowPopupMenuAt(TComponent* menu, int x, int y) { return vxShowPopupMenuFor(this, menu, x, y); }

// --- Messages ---------------------------------------------------------------------------------------

void TvxRadioButton::Dispatch(TMessage& m) {
  // Entries marked Instead replace the base handling; those marked Before run and then pass the
  // message to the base. A double click is handled as a press, and system key-downs share the
  // key-down handler.
  static constexpr TMessageEntry<TvxRadioButton> table[] = {
      {CN_DRAWITEM, TBaseCall::Instead, &TvxRadioButton::CNDrawItem},
      {CN_MEASUREITEM, TBaseCall::Instead, &TvxRadioButton::CNMeasureItem},
      {CN_KEYDOWN, TBaseCall::Instead, &TvxRadioButton::CNKeyDown},
      {CN_SYSKEYDOWN, TBaseCall::Instead, &TvxRadioButton::CNKeyDown},
      {WM_LBUTTONDOWN, TBaseCall::Instead, &TvxRadioButton::WMLButtonDown},
      {WM_LBUTTONDBLCLK, TBaseCall::Instead, &TvxRadioButton::WMLButtonDown},
      {WM_ERASEBKGND, TBaseCall::Instead, &TvxRadioButton::WMEraseBkgnd},
      {WM_WINDOWPOSCHANGED, TBaseCall::Before, &TvxRadioButton::WMWindowPosChanged},
      {WM_SYSCOLORCHANGE, TBaseCall::Before, &TvxRadioButton::CMInvalidate},
      {BM_SETCHECK, TBaseCall::Before, &TvxRadioButton::BMSetCheck},
  };
  DispatchMessageTable<TRadioButton>(this, table, m);
}

void TvxRadioButton::CNDrawItem(TMessage& m) {
  if (IsDestroying()) return;
  const DRAWITEMSTRUCT* item = &m.DrawItem();
  // ODA_FOCUS means only the focus changed, so the backgrounds are skipped.
  DrawOn(item->hDC, item->itemAction == ODA_FOCUS);
  m.Result = 1;
}

void TvxRadioButton::CNMeasureItem(TMessage& m) {
  MEASUREITEMSTRUCT* item = &m.MeasureItem();
  // The item is always measured as the control's current size.
  item->itemWidth = UINT(Width());
  item->itemHeight = UINT(Height());
  m.Result = 1;
}

void TvxRadioButton::CNKeyDown(TMessage& m) {
  // A key that is the popup menu's shortcut is consumed and never reaches the base.
  if (vxIsPopupMenuShortCut(PopupMenu(), m)) {
    m.Result = 1;
    return;
  }
  TRadioButton::Dispatch(m);
}

// A press focuses the button with its clicks disabled: the focus alone
// does not check it, the click that follows may.
void TvxRadioButton::WMLButtonDown(TMessage& m) {
  // The focus is taken with clicks disabled so that DoEnter does not check the button. If the
  // focus does not arrive, the press is dropped.
  if (!IsDesigning() && !Focused()) {
    SetClicksDisabled(true);
    SetFocus();
    SetClicksDisabled(false);
    if (!Focused()) return;
  }
  TRadioButton::Dispatch(m);
}

// Reports the background as erased; DrawButton paints every background itself.
void TvxRadioButton::WMEraseBkgnd(TMessage& m) { m.Result = 1; }

void TvxRadioButton::DoContextPopup(TPoint mousePos, bool& handled) {
  TRadioButton::DoContextPopup(mousePos, handled);
  if (handled || !PopupMenu()) return;
  // (-1,-1) marks a popup that did not come from the mouse, so the menu opens at the client
  // origin.
  if (mousePos == TPoint(-1, -1)) mousePos = TPoint(0, 0);
  const TPoint p = ClientToScreen(mousePos);
  handled = ShowPopupMenuAt(PopupMenu(), p.X, p.Y);
}

void TvxRadioButton::WMWindowPosChanged(TMessage&) {
  // A transparent background shows what lies behind it, so moving the button needs a repaint.
  if (HasTransparentBackground() && !IsDestroying()) Invalidate();
}

void TvxRadioButton::CMInvalidate(TMessage&) { Invalidate(); }

// The circle shows the check a sender set.
void TvxRadioButton::BMSetCheck(TMessage&) {
  // The message runs before the base and invalidates the circle at its last placed rect, unerased.
  if (!HandleAllocated()) return;
  const RECT r = buttonRect_;
  InvalidateRect(Handle(), &r, FALSE);
}

void TvxRadioButton::EnabledChanged() {
  TRadioButton::EnabledChanged();
  // An enable change can move the state into or out of 0, so it is recomputed from the cursor
  // before a full repaint.
  RefreshStateFromCursor();
  Invalidate();
}

void TvxRadioButton::NotifyMouseEnter(TControl* control) {
  TRadioButton::NotifyMouseEnter(control);
  RefreshStateFromCursor();
  if (HandleAllocated()) vxStartMouseTracking(this, TRect(0, 0, Width(), Height()), this);
}

void TvxRadioButton::NotifyMouseLeave(TControl* control) {
  TRadioButton::NotifyMouseLeave(control);
  MouseLeft();
}

// --- The radio group's buttons ------------------------------------------------------------------------

TvxCustomRadioGroupButton::TvxCustomRadioGroupButton(TvxCustomRadioGroup* group)
    : TvxRadioButton(group), group_(group) {
  // The button's look and feel follows the group style's look and feel as its master.
  LookAndFeel()->ChangeMaster(group->Style()->GetLookAndFeel());
}

TWinControl* TvxCustomRadioGroupButton::GetControlContainer() { return group_; }

// A button can take focus only when the group can as well.
bool TvxCustomRadioGroupButton::CanFocus() { return group_->CanFocus() && TvxRadioButton::CanFocus(); }

bool TvxCustomRadioGroupButton::IsEmbedded() { return group_->IsEmbeddedEditor(); }

bool TvxCustomRadioGroupButton::NeedsThemedParentBackground() { return group_->NeedsParentBackground(); }

bool TvxCustomRadioGroupButton::IsThemed() {
  return group_->Style()->GetLookAndFeel()->PainterForThemeClass(tcButton) ==
         &TvxWinXPLookAndFeelPainter::Painter();
}

bool TvxCustomRadioGroupButton::IsTransparentDrawn() { return group_->IsTransparentDrawn(); }

// The button is also transparent when the group's view info has a background drawn by an event;
// without view info, only the base answer counts.
bool TvxCustomRadioGroupButton::HasTransparentBackground() {
  if (TvxRadioButton::HasTransparentBackground()) return true;
  TvxCustomEditViewInfo* info = group_->GetViewInfo();
  return info && info->HasEventDrawnBackground();
}

// An event-drawn background is painted in the group's coordinates. The window origin is shifted by
// the button's Left and Top so the group's Bounds line up with the button. The origin is restored
// on both the normal and the exception path.
void TvxCustomRadioGroupButton::FillBackground() {
  TvxCustomEditViewInfo* info = group_->GetViewInfo();
  TvxCanvas* canvas = ButtonCanvas();
  if (!info || !info->IsBackgroundDrawnByEvent(canvas)) return TvxRadioButton::FillBackground();
  POINT origin;
  SetWindowOrgEx(canvas->DeviceContext(), Left(), Top(), &origin);
  try {
    info->DrawBackgroundInRect(canvas, info->Bounds, info->Bounds, true);
  } catch (...) {
    SetWindowOrgEx(canvas->DeviceContext(), origin.x, origin.y, nullptr);
    throw;
  }
  SetWindowOrgEx(canvas->DeviceContext(), origin.x, origin.y, nullptr);
}

// Under a skin, everything is composed in a 32-bit bitmap of client size: the parent background,
// then the circle with a clNone background, then the caption. The result is copied to the button's
// DC with one BitBlt.
void TvxCustomRadioGroupButton::DrawButton(bool focusOnly) {
  const TvxLookAndFeelPainterClass skin = LookAndFeel()->SkinPainter();
  if (!skin) return TvxRadioButton::DrawButton(focusOnly);
  const TRect client(0, 0, Width(), Height());
  TvxBitmap32 bitmap(TvxBitmap32::CreateSized, client.Width(), client.Height());
  TvxCanvas* target = bitmap.VxCanvas();
  // The group's flag is raised only while it draws the background behind this button, and it is
  // cleared on every path.
  group_->drawingButtonBackground_ = true;
  try {
    vxDrawParentBackgroundBehind(this, target, client, false);
  } catch (...) {
    group_->drawingButtonBackground_ = false;
    throw;
  }
  group_->drawingButtonBackground_ = false;
  const bool themed = IsThemed();
  const TRect r = PlaceButtonRect(skin->RadioButtonExtent(), themed);
  skin->PaintRadioButton(target, r.Left, r.Top, kPainterStates[ButtonState()], Checked(), Focused(), clNone,
                         IsDesigning());
  DrawCaption(target, themed);
  BitBlt(ButtonCanvas()->DeviceContext(), 0, 0, client.Width(), client.Height(), target->DeviceContext(), 0, 0,
         SRCCOPY);
}

// The platform sets the check with its clicks disabled; a check that the
// group did not make itself is the user's choice.
void TvxCustomRadioGroupButton::SetChecked(bool value) {
  // Setting an unchanged value returns at once, with no notification.
  if (value == Checked()) return;
  const bool saved = ClicksDisabled();
  // The base check is set with clicks disabled, and the caller's setting is restored afterwards.
  SetClicksDisabled(true);
  TRadioButton::SetChecked(value);
  SetClicksDisabled(saved);
  // The group hears only of a check, never of an uncheck, and not during SetCheckedQuietly.
  if (value && !notifyingSuppressed_) group_->ButtonChecked(this);
}

void TvxCustomRadioGroupButton::SetCheckedQuietly(bool value) {
  // The flag is cleared whether SetChecked returns or throws.
  notifyingSuppressed_ = true;
  try {
    SetChecked(value);
  } catch (...) {
    notifyingSuppressed_ = false;
    throw;
  }
  notifyingSuppressed_ = false;
}

// A button the focus moves onto is chosen, unless a press of the mouse
// on it is about to choose.
void TvxCustomRadioGroupButton::DoEnter() {
  TRadioButton::DoEnter();
  group_->RefreshFromCursor(false);
  // Permission is asked last, only once the button is unchecked, the group is not an embedded
  // editor and no press is in progress.
  if (!Checked() && !group_->IsEmbeddedEditor() && !mousePressing_ && group_->AskEditPermission()) SetChecked(true);
}

void TvxCustomRadioGroupButton::DoExit() {
  TvxRadioButton::DoExit();
  group_->RefreshFromCursor(false);
}

void TvxCustomRadioGroupButton::KeyPress(char& key) {
  // Backspace and space are dropped when the group's value may not be modified.
  if ((key == '\b' || key == ' ') && !group_->IsValueModifiable()) key = 0;
  TvxRadioButton::KeyPress(key);
}

void TvxCustomRadioGroupButton::Dispatch(TMessage& m) {
  // Both click notifications go to BNClicked.
  static constexpr TMessageEntry<TvxCustomRadioGroupButton> table[] = {
      {WM_LBUTTONDOWN, TBaseCall::Instead, &TvxCustomRadioGroupButton::WMLButtonDown},
      {WM_LBUTTONDBLCLK, TBaseCall::Instead, &TvxCustomRadioGroupButton::WMLButtonDblClk},
      {CN_COMMAND, TBaseCall::Instead, &TvxCustomRadioGroupButton::BNClicked, BN_CLICKED},
      {CN_COMMAND, TBaseCall::Instead, &TvxCustomRadioGroupButton::BNClicked, BN_DOUBLECLICKED},
  };
  DispatchMessageTable<TvxRadioButton>(this, table, m);
}

// While the group drags by itself, a left press or double click on a
// button begins the group's drag instead of the button's handling.
bool TvxCustomRadioGroupButton::BeganGroupDrag() {
  // A null group, a group in design mode or a group that does not drag automatically leaves the
  // message to the button.
  if (!group_ || group_->DragMode() != dmAutomatic || group_->IsInDesignMode()) return false;
  group_->BeginDrag(false);
  return true;
}

void TvxCustomRadioGroupButton::WMLButtonDblClk(TMessage& m) {
  if (!BeganGroupDrag()) TvxRadioButton::Dispatch(m);
}

void TvxCustomRadioGroupButton::WMLButtonDown(TMessage& m) {
  if (BeganGroupDrag()) return;
  // The flag is raised while the base handles the press, so the DoEnter that the press's focus
  // causes does not check the button. It is cleared on every path.
  mousePressing_ = true;
  try {
    TvxRadioButton::Dispatch(m);
  } catch (...) {
    mousePressing_ = false;
    throw;
  }
  mousePressing_ = false;
}

// A click reaches the button only when its check may change.
void TvxCustomRadioGroupButton::BNClicked(TMessage& m) {
  // A click arriving while another is being handled is ignored.
  if (inClickCommand_) return;
  inClickCommand_ = true;
  try {
    // A checked button always passes the click on; an unchecked one does so only when the value is
    // modifiable and permission is granted. Exceptions go to the application's handler instead of
    // leaving the message, and the flag is reset afterwards.
    if (Checked() || (group_->IsValueModifiable() && group_->AskEditPermission())) TvxRadioButton::Dispatch(m);
  } catch (...) {
    Application->HandleException(this);
  }
  inClickCommand_ = false;
}
