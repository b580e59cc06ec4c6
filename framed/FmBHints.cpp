/*
 * Balloon hints swap the application's hint window for TFmCustomHintWindow and restore the
 * previous kind when they go. At run time TFmBalloonHints saves the application's hint window
 * class, installs a factory for TFmCustomHintWindow, and turns hints off and on so the window is
 * rebuilt. Each new window links every live TFmBalloonHints on the forms and copies its settings;
 * after that the component's setters push their values through CopyToWindow. The application-owned
 * window also installs itself as the application's OnShowHint, storing the hint info that
 * ActivateHint and the mouse handlers use later. CalcHintRect measures the text, ActivateHint
 * places and flips the balloon and cuts its region, and Paint draws the body, tail or corner
 * bitmaps and then the text.
 */
#include "framed/FmBHints.h"

#include <algorithm>

#include "framed/FmCommon.h"
#include "framed/FmGrafx.h"

// --- Bitmaps -------------------------------------------------------------------------------------

TFmBalloonBitmaps::TFmBalloonBitmaps() {
  // Each slot holds an empty bitmap from the start, so Bitmap() never returns null, and Present()
  // can read sizes without checking.
  for (auto& b : bitmaps_) b = std::make_unique<TBitmap>();
}

TFmBalloonBitmaps::~TFmBalloonBitmaps() = default;

void TFmBalloonBitmaps::SetBitmap(TFmHintCorner corner, TBitmap* bitmap) {
  // Assigning the held bitmap to itself is skipped, and so is hcNone. Only a real copy fires
  // OnChange.
  if (corner == hcNone || bitmap == bitmaps_[corner].get()) return;
  bitmaps_[corner]->Assign(bitmap);
  if (OnChange) OnChange(this);
}

std::array<bool, 4> TFmBalloonBitmaps::Present() const {
  std::array<bool, 4> present{};
  // A slot counts only when both sides are positive, so an assigned but zero-sized bitmap is
  // treated as missing and gets mirrored from another corner.
  for (int i = 0; i < 4; ++i) present[i] = bitmaps_[i]->Width() > 0 && bitmaps_[i]->Height() > 0;
  return present;
}

// --- Component -----------------------------------------------------------------------------------

TFmBalloonHints::TFmBalloonHints(TComponent* owner) : TComponent(owner) {
  font_.SetName("Tahoma");
  font_.SetSize(8);
  font_.SetColor(clInfoText);
  // A font change on the component restyles the live hint window at once.
  font_.OnChange = [this](TObject*) { CopyToWindow(); };
  // Without an application, the pauses keep their defaults of 500 and 50 and no window class is
  // swapped.
  if (!Application) return;
  hintPause_ = Application->HintPause();
  hintShortPause_ = Application->HintShortPause();
  if (IsDesigning()) return;
  // Saved so the destructor can put the application's own hint window class back.
  previousClass_ = Application->HintWindowClass();
  // Switching hints off and on makes the application build its hint
  // window again, of the new class.
  const bool show = Application->ShowHint();
  Application->SetShowHint(false);
  // The factory passes the owner through; a null owner becomes Application in the window's
  // constructor.
  Application->SetHintWindowClass([](TComponent* hintOwner) { return new TFmCustomHintWindow(hintOwner); });
  Application->SetShowHint(show);
}

TFmBalloonHints::~TFmBalloonHints() {
  // Marked first: the hint window made again below must not link a
  // component that is going away.
  Destroying();
  // The window holds pointers to this component and to its bitmaps_, which die with it; Unlink
  // clears both.
  if (window_) window_->Unlink();
  // An application being destroyed frees its hint window itself.
  if (IsDesigning() || !Application || Application->IsDestroying()) return;
  // The same off-and-on toggle as in the constructor, this time rebuilding a window of the saved
  // class.
  const bool show = Application->ShowHint();
  Application->SetShowHint(false);
  Application->SetHintWindowClass(previousClass_);
  Application->SetShowHint(show);
}

void TFmBalloonHints::CopyToWindow() {
  // Nothing to do until a window has registered itself through SetHintWindow. Bitmaps are not
  // copied here because the window points at bitmaps_ directly.
  if (!window_) return;
  window_->SetAlignment(alignment_);
  window_->SetCaptionWidth(captionWidth_);
  window_->SetCenterThreshold(centerThreshold_);
  window_->SetColor(color_);
  window_->SetFrameColor(frameColor_);
  window_->SetCorner(corner_);
  window_->SetShowBalloon(showBalloon_);
  window_->OnSetHintWinSize = onSetHintWinSize_;
  window_->OnSetHintRect = onSetHintRect_;
  window_->Font()->Assign(&font_);
}

// Each setter stores its value and then copies every setting to the window, not only the one that
// changed.
void TFmBalloonHints::SetAlignment(TAlignment v) { alignment_ = v, CopyToWindow(); }
void TFmBalloonHints::SetCaptionWidth(int v) { captionWidth_ = v, CopyToWindow(); }
void TFmBalloonHints::SetCenterThreshold(int v) { centerThreshold_ = v, CopyToWindow(); }
void TFmBalloonHints::SetColor(TColor v) { color_ = v, CopyToWindow(); }
void TFmBalloonHints::SetFrameColor(TColor v) { frameColor_ = v, CopyToWindow(); }
void TFmBalloonHints::SetCorner(TFmHintCorner v) { corner_ = v, CopyToWindow(); }
void TFmBalloonHints::SetShowBalloon(bool v) { showBalloon_ = v, CopyToWindow(); }
void TFmBalloonHints::SetOnSetHintWinSize(TSetHintWinSizeEvent e) { onSetHintWinSize_ = std::move(e), CopyToWindow(); }
void TFmBalloonHints::SetOnSetHintRect(TSetHintRectEvent e) { onSetHintRect_ = std::move(e), CopyToWindow(); }

// --- Hint window ---------------------------------------------------------------------------------

namespace {

// The balloon-hints components of the application's forms, form by form.
std::vector<TFmBalloonHints*> FindBalloonHints() {
  // Only components owned directly by a form are found. Components already being destroyed are
  // skipped, so a window rebuilt during a component's destructor never links it.
  std::vector<TFmBalloonHints*> found;
  for (int i = 0; i < Application->ComponentCount(); ++i) {
    auto* form = dynamic_cast<TCustomForm*>(Application->Components(i));
    if (!form) continue;
    for (int j = 0; j < form->ComponentCount(); ++j)
      if (auto* b = dynamic_cast<TFmBalloonHints*>(form->Components(j)); b && !b->IsDestroying()) found.push_back(b);
  }
  return found;
}

}  // namespace

TFmCustomHintWindow::TFmCustomHintWindow(TComponent* owner) : THintWindow(owner ? owner : Application) {
  // "Tohoma", so spelled: no system has that face, and a hint window that
  // no balloon-hints component dresses draws in the system's default one.
  Font()->SetName("Tohoma");
  Font()->SetSize(8);
  // Only the application-owned window takes over OnShowHint. A named functor is used instead of a
  // lambda so the destructor can recognise its own handler with target<>.
  if (Owner() == Application) Application->OnShowHint = TShowHintHandler{this};
  if (IsDesigning()) return;
  // Each found component is linked in turn and gets its window_ set to this window. Since linked_
  // is overwritten each time, the last component found supplies the settings.
  for (TFmBalloonHints* b : FindBalloonHints()) Link(b);
}

void TFmCustomHintWindow::Link(TFmBalloonHints* b) {
  linked_ = b;
  b->SetHintWindow(this);
  captionWidth_ = b->CaptionWidth();
  SetColor(b->Color());
  corner_ = b->Corner();
  showBalloon_ = b->ShowBalloon();
  alignment_ = b->Alignment();
  // This is a pointer into the component, not a copy, so later bitmap changes show without
  // relinking.
  bitmaps_ = b->Bitmaps();
  OnSetHintWinSize = b->OnSetHintWinSize();
  OnSetHintRect = b->OnSetHintRect();
  Font()->Assign(b->Font());
  frameColor_ = b->FrameColor();
  centerThreshold_ = b->CenterThreshold();
}

TFmCustomHintWindow::~TFmCustomHintWindow() {
  // The handler is removed only when it still belongs to this window. A newer window that
  // installed its own handler keeps it.
  if (linked_) linked_->SetHintWindow(nullptr);
  if (!Application) return;
  const TShowHintHandler* installed = Application->OnShowHint.target<TShowHintHandler>();
  if (installed && installed->window == this) Application->OnShowHint = nullptr;
}

void TFmCustomHintWindow::ShowHintHandler(String& hintStr, bool& canShow, THintInfo& info) {
  // With a linked component, the hint is forced visible and takes its colour and maximum width
  // from the component; the component's own OnShowHint may then change any of them.
  if (linked_) {
    info.HintColor = linked_->Color();
    canShow = true;
    info.HintMaxWidth = captionWidth_;
    if (linked_->OnShowHint) linked_->OnShowHint(hintStr, canShow, info);
  }
  // Kept for ActivateHint's anchor and for WMMouseMove and PassMouse, which need the hint control
  // and the cursor position.
  info_ = info;
  SetColor(info.HintColor);
}

TRect TFmCustomHintWindow::CalcHintRect(int, const String& hint, void*) {
  // The maxWidth argument is ignored. The text wraps at captionWidth_, measured with DT_CALCRECT
  // on the screen DC with this window's font selected.
  RECT r{0, 0, captionWidth_, 0};
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  DrawTextA(dc, hint.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  TRect rect(r);
  if (OnSetHintRect) OnSetHintRect(this, Canvas(), corner_, hint, rect);
  // The width is floored at kBalloonMinWidth both before and after OnSetHintWinSize, so the
  // handler can never shrink it below that.
  int width = std::max(kBalloonMinWidth, rect.Width()), height = rect.Height();
  if (OnSetHintWinSize) OnSetHintWinSize(this, Canvas(), corner_, hint, height, width);
  return TRect(0, 0, std::max(width, kBalloonMinWidth), height);
}

void TFmCustomHintWindow::ActivateHint(const TRect& rect, const String& hint) {
  TFmHintCorner corner = corner_;
  SetCaption(hint);
  TRect r = rect;
  if (OnSetHintRect) OnSetHintRect(this, Canvas(), corner, hint, r);
  // The rect now includes the margins, plus the tail band when a tail is drawn.
  r = BalloonWindowRect(r, corner, showBalloon_);
  // The anchor: the mouse, or a small control's centre.
  TPoint anchor = TPoint(Left(), Top());
  if (TControl* control = info_.HintControl) {
    const TPoint cursor = control->ClientToScreen(info_.CursorPos);
    anchor = cursor;
    // Only controls no larger than the threshold in both directions are anchored at their centre.
    // For example, with 80, a 75 by 23 button gets its centre, while a 200 by 23 edit gets the
    // mouse point.
    if (showBalloon_ && centerThreshold_ >= control->Width() && centerThreshold_ >= control->Height())
      anchor = control->ClientToScreen(TPoint(control->Width() / 2, control->Height() / 2));
  }
  // The window rect is moved so its corner sits on the anchor; BalloonPosition then offsets it so
  // the tail tip lands there.
  if (showBalloon_ && HasTail(corner)) r = Bounds(anchor.X, anchor.Y, r.Width(), r.Height());
  int width = std::max(kBalloonMinWidth, r.Width()), height = r.Height();
  if (OnSetHintWinSize) OnSetHintWinSize(this, Canvas(), corner, hint, height, width);
  width = std::max(width, kBalloonMinWidth);
  // A plain rectangle uses the default position, down and 10 pixels left of r, with no tail.
  if (!showBalloon_) corner = hcLowerRight;
  const TPoint position = BalloonPosition(r, width, height, corner);
  const TMonitor monitor = FindMonitorAt(position);
  // This uses the work area of the monitor under the intended position, or the screen's work area
  // when no monitor is found there.
  const TRect work = monitor.Handle ? GetMonitorWorkRect(monitor) : Screen->WorkAreaRect();
  const TFmBalloonPlace place = PlaceBalloon(r, width, height, corner, position, work);
  // This is hcNone when balloons are off, so Paint and the region below draw no tail.
  currentCorner_ = showBalloon_ ? place.Corner : hcNone;
  ChangeBounds(place.Position.X, place.Position.Y, width, height);
  SetWindowPos(Handle(), HWND_TOPMOST, place.Position.X, place.Position.Y, width, height,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  if (showBalloon_) {
    const TRect client(0, 0, width, height);
    const TRect body = BalloonBody(client, currentCorner_);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // The four overlapping rectangles form a body with stepped corners. Each piece is freed once
    // it has been merged.
    for (const TRect& part : BalloonBodyRegion(body)) {
      HRGN piece = CreateRectRgn(part.Left, part.Top, part.Right, part.Bottom);
      CombineRgn(region, region, piece, RGN_OR);
      DeleteObject(piece);
    }
    if (HasTail(currentCorner_)) {
      const auto t = BalloonTailRegion(body, client, currentCorner_);
      const POINT points[3] = {t[0], t[1], t[2]};
      HRGN tail = CreatePolygonRgn(points, 3, WINDING);
      CombineRgn(region, region, tail, RGN_OR);
      DeleteObject(tail);
    }
    SetWindowRgn(Handle(), region, TRUE);  // the window owns the region now
  } else {
    SetWindowRgn(Handle(), nullptr, TRUE);
  }
  // Arms the leave check in WMMouseMove for this showing.
  Invalidate();
  watchMouse_ = true;
}

TRect TFmCustomHintWindow::TextRect(const TRect& body) const {
  int dx, dy;
  if (Tailed()) {
    dy = 4;
    // With a tail, the text moves 4 down and 8 toward its alignment side; centred text moves 8
    // right only when the body is wider than captionWidth_.
    dx = alignment_ == taLeftJustify ? 8 : alignment_ == taRightJustify ? -8 : captionWidth_ < body.Width() ? 8 : 0;
  } else {
    dy = 2;
    dx = alignment_ == taLeftJustify ? 2 : alignment_ == taRightJustify ? -2 : 0;
  }
  TRect r(body.Left + dx, body.Top + dy, body.Right + dx, body.Bottom + dy);
  // The text is then clipped to captionWidth_, keeping the right edge for right-justified text.
  // For example, with a body of 0..120, left-justified text with a tail becomes 8..128 and is cut
  // to 8..108.
  if (r.Width() > captionWidth_) {
    if (alignment_ == taRightJustify) r.Left = r.Right - captionWidth_;
    else r.Right = r.Left + captionWidth_;
  }
  return r;
}

void TFmCustomHintWindow::PaintBitmap(TCanvas* c) {
  const TFmBalloonBitmapChoice choice = ChooseBalloonBitmap(currentCorner_, bitmaps_->Present());
  TBitmap* source = bitmaps_->Bitmap(choice.Source);
  const int w = source->Width(), h = source->Height();
  // Mirrored copies read the source from its far edge backwards.
  const TRect from(choice.MirrorX ? w - 1 : 0, choice.MirrorY ? h - 1 : 0, choice.MirrorX ? -1 : w,
                   choice.MirrorY ? -1 : h);
  c->SetCopyMode(SRCCOPY);
  SetBkColor(c->Handle(), RGB(255, 255, 255));
  PaintTransparentStretched(c, TRect(0, 0, Width(), Height()), source, from, bitmaps_->TransparentColor());
  c->SetCopyMode(SRCCOPY);
}

void TFmCustomHintWindow::Paint() {
  TCanvas* c = Canvas();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  c->Pen()->SetColor(clBlack);
  c->Pen()->SetWidth(1);
  c->Font()->Assign(Font());
  const TRect client(0, 0, Width(), Height());
  // The body is the client minus the tail band. OnSetHintRect may change it, which moves the
  // outline, the rounding and the text.
  TRect body = BalloonBody(client, showBalloon_ ? currentCorner_ : hcNone);
  const String caption = Caption();
  if (OnSetHintRect) OnSetHintRect(this, c, currentCorner_, caption, body);
  // Usable corner bitmaps take precedence over the drawn balloon.
  if (bitmaps_ && ChooseBalloonBitmap(currentCorner_, bitmaps_->Present()).Source != hcNone) {
    PaintBitmap(c);
  } else if (showBalloon_) {
    c->FillRect(client);
    TCanvasFrameSurface s(c);
    PaintBoxOutline(s, body, frameColor_);
    const int L = body.Left, T = body.Top, R = body.Right, B = body.Bottom;
    // Four pixels per corner in the frame colour round off the square outline to match the stepped
    // region.
    const TPoint rounding[16] = {{L + 1, T + 3}, {L + 1, T + 2}, {L + 2, T + 1}, {L + 3, T + 1},
                                 {R - 4, T + 1}, {R - 3, T + 1}, {R - 2, T + 2}, {R - 2, T + 3},
                                 {R - 2, B - 4}, {R - 2, B - 3}, {R - 3, B - 2}, {R - 4, B - 2},
                                 {L + 3, B - 2}, {L + 2, B - 2}, {L + 1, B - 3}, {L + 1, B - 4}};
    for (const TPoint& p : rounding) c->SetPixel(p.X, p.Y, frameColor_);
    if (HasTail(currentCorner_)) {
      const auto t = BalloonTail(body, client, currentCorner_);
      c->Pen()->SetColor(frameColor_);
      const TPoint points[3] = {t[0], t[1], t[2]};
      c->Polygon(points, 3);
      // Filling the strip along the tail's base erases the outline where the tail joins the body.
      c->FillRect(BalloonTailGap(body, currentCorner_));
    }
  } else {
    c->FillRect(client);
  }
  SetBkMode(c->Handle(), TRANSPARENT);
  ::SetTextColor(c->Handle(), ColorToRGB(Font()->Color()));
  RECT text = TextRect(body);
  DrawTextA(c->Handle(), caption.c_str(), -1, &text, AlignmentFlag(alignment_) | DT_WORDBREAK | DT_NOPREFIX);
}

void TFmCustomHintWindow::NCPaint(HDC dc) {
  // A balloon has no non-client frame, because WMNCCalcSize keeps the whole window as client area.
  if (showBalloon_) return;
  TCanvas canvas;
  canvas.SetHandle(dc);
  TCanvasFrameSurface s(&canvas);
  PaintBoxOutline(s, TRect(0, 0, Width(), Height()), frameColor_);
  // The DC belongs to the caller, so the canvas's handle is cleared before the canvas goes away.
  canvas.SetHandle(nullptr);
}

void TFmCustomHintWindow::WndProc(TMessage& m) {
  using B = TBaseCall;
  using H = TFmCustomHintWindow;
  // The pointer's moves and the presses and releases of its three buttons
  // (WM_MOUSEFIRST to WM_MBUTTONDBLCLK) belong to the control under the
  // balloon.
  static constexpr TMessageEntry<H> table[] = {
      {WM_NCHITTEST, B::Instead, &H::WMNCHitTest},
      {WM_NCCALCSIZE, B::Instead, &H::WMNCCalcSize},
      {WM_SETFOCUS, B::Instead, &H::WMSetFocus},
      {WM_MOUSEMOVE, B::Instead, &H::WMMouseMove},
      {WM_LBUTTONDOWN, B::Instead, &H::PassMouse},
      {WM_LBUTTONUP, B::Instead, &H::PassMouse},
      {WM_LBUTTONDBLCLK, B::Instead, &H::PassMouse},
      {WM_RBUTTONDOWN, B::Instead, &H::PassMouse},
      {WM_RBUTTONUP, B::Instead, &H::PassMouse},
      {WM_RBUTTONDBLCLK, B::Instead, &H::PassMouse},
      {WM_MBUTTONDOWN, B::Instead, &H::PassMouse},
      {WM_MBUTTONUP, B::Instead, &H::PassMouse},
      {WM_MBUTTONDBLCLK, B::Instead, &H::PassMouse},
  };
  // Messages in the table replace the base handling; all other messages go to
  // THintWindow::WndProc.
  RunMessageTable(this, table, m.Msg, m, [this, &m] { THintWindow::WndProc(m); });
}

// Every point counts as client area, so mouse messages reach WMMouseMove and PassMouse.
void TFmCustomHintWindow::WMNCHitTest(TMessage& m) { m.Result = HTCLIENT; }

void TFmCustomHintWindow::WMNCCalcSize(TMessage& m) {
  if (showBalloon_) return;  // the client area is the whole window
  THintWindow::WndProc(m);
}

void TFmCustomHintWindow::WMSetFocus(TMessage& m) {
  // Focus goes straight back to the window that lost it, so the hint never keeps it.
  if (m.OtherFocusWindow()) ::SetFocus(m.OtherFocusWindow());
}

// Leaving a 4 x 4 square round where the hint appeared cancels it.
void TFmCustomHintWindow::WMMouseMove(TMessage& m) {
  TControl* control = info_.HintControl;
  if (watchMouse_ && control) {
    // The point where the hint appeared is converted from the control's client coordinates into
    // this window's, the same space as the message point.
    const TPoint at = ScreenToClient(control->ClientToScreen(info_.CursorPos));
    const TPoint p = m.Point();
    if (!TRect(at.X - 2, at.Y - 2, at.X + 2, at.Y + 2).Contains(p)) {
      // Cleared first so further moves do not cancel the hint again; moves inside the square are
      // passed on.
      watchMouse_ = false;
      Application->CancelHint();
      return;
    }
  }
  PassMouse(m);
}

void TFmCustomHintWindow::PassMouse(TMessage& m) {
  TControl* control = info_.HintControl;
  if (!control) return THintWindow::WndProc(m);
  // The point is converted from this window's client coordinates to the control's. The message is
  // then sent on with its original wParam.
  const TPoint p = control->ScreenToClient(ClientToScreen(m.Point()));
  control->Perform(m.Msg, m.WParam, MAKELPARAM(p.X, p.Y));
}
