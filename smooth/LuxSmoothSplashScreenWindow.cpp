// The splash screen's layered window: the buffer and its push, painting and
// fades.
#include "smooth/LuxSmoothSplashScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/OsFiles.h"
#include "smooth/LuxMiniHtmlRender.h"
#include "smooth/LuxSmoothSplashScreenShared.h"

using namespace splash_shared;

// --- The window -----------------------------------------------------------------------------

TSplashScreenWindow::TSplashScreenWindow(TComponent* owner, TLuxSmoothSplashScreen* splash)
    : TForm(owner), splash_(splash) {
  // The form style chosen here is what CreateParams reads for the extended style and what
  // UpdateLayered reads to pick the z-order on each render.
  if (splash->StayOnTop()) SetFormStyle(fsStayOnTop);
}

TSplashScreenWindow::~TSplashScreenWindow() { FreeBuffer(); }

void TSplashScreenWindow::DoCreate() {
  // Each new handle starts unlayered, at kStartAlpha, with no buffer; SetLayered(true) then makes
  // the buffer at the form's size at that moment.
  layered_ = false;
  layeredAlpha_ = kStartAlpha;
  FreeBuffer();
  TForm::DoCreate();
}

void TSplashScreenWindow::CreateBuffer() {
  // An existing buffer is kept as it is, whatever the form's size now, and an empty form gets
  // none; UpdateLayered and PushLayered then do nothing.
  if (buffer_ || Width() < 1 || Height() < 1) return;
  // The window owns the pixels, and the bitmap wraps them with a stride of Width()*4 bytes, so
  // drawing through the bitmap writes straight into pixels_. For example, a 300 by 200 form gives
  // 60,000 words, or 240,000 bytes.
  pixels_ = std::make_unique<uint32_t[]>(size_t(Width()) * size_t(Height()));
  buffer_ = std::make_unique<TGPBitmap>(Width(), Height(), Width() * 4, kPixelFormat32bppARGB,
                                        reinterpret_cast<uint8_t*>(pixels_.get()));
}

void TSplashScreenWindow::FreeBuffer() {
  // The bitmap is released first because it was made over pixels_, and it must not outlive the
  // memory it points into.
  buffer_.reset();
  pixels_.reset();
}

// The extended style is replaced, not combined; a splash that stays on top
// keeps the top-most style the form's own parameters gave it: replaced
// with the rest, a splash in alpha-blend mode would never stay above other
// windows, and a layered one only from its first render.
void TSplashScreenWindow::CreateParams(TCreateParams& p) {
  TForm::CreateParams(p);
  p.ExStyle = WS_EX_NOACTIVATE | (FormStyle() == fsStayOnTop ? WS_EX_TOPMOST : 0);
}

// The window never takes the activation.
void TSplashScreenWindow::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using W = TSplashScreenWindow;
  // Both entries are marked Instead; DispatchMessageTable hands every other message to TForm.
  static constexpr TMessageEntry<W> table[] = {
      {WM_ACTIVATE, B::Instead, &W::WMActivate},
      {WM_MOUSEACTIVATE, B::Instead, &W::WMMouseActivate},
  };
  DispatchMessageTable<TForm>(this, table, m);
}

// Activation is answered with 0 and not passed on to the form.
void TSplashScreenWindow::WMActivate(TMessage& m) { m.Result = 0; }
// MA_NOACTIVATE lets a mouse press reach the window without activating it, so Click can still
// fire.
void TSplashScreenWindow::WMMouseActivate(TMessage& m) { m.Result = MA_NOACTIVATE; }

// The window's click is the splash's: a press and a release both on it.
void TSplashScreenWindow::Click() {
  TForm::Click();
  // OnClick gets the splash component as its sender, not this window.
  if (splash_->OnClick) splash_->OnClick(splash_);
}

TRect TSplashScreenWindow::ContentRect() const {
  // Right and Bottom are the last pixel, not one past it: a 300 by 200 form gives (0,0,299,199).
  TRect r(0, 0, Width() - 1, Height() - 1);
  const TGDIPFill& fill = *splash_->Fill();
  if (fill.BorderColor() != clNone) {
    // A border of width 1 takes 1 pixel, and one of width 4 takes (4+1)/2 = 2, which makes the
    // rectangle above (2,2,297,197).
    const int b = BorderExtent(fill.BorderWidth());
    r = TRect(r.Left + b, r.Top + b, r.Right - b, r.Bottom - b);
  }
  return r;
}

int TSplashScreenWindow::ShadowExtent() const {
  const TGDIPFill& fill = *splash_->Fill();
  // A shadow counts only when it has a colour; its offset is then taken as the room it needs on
  // the right and at the bottom.
  return fill.ShadowColor() != clNone ? fill.ShadowOffset() : 0;
}

// The content rectangle less the shadow on the right and at the bottom.
TRect TSplashScreenWindow::TextRect() const {
  const TRect c = ContentRect();
  const int s = ShadowExtent();
  return TRect(c.Left, c.Top, c.Right - s, c.Bottom - s);
}

void TSplashScreenWindow::SetLayered(bool value) {
  // Setting the same value twice does nothing. Turning layering off only clears the flag;
  // WS_EX_LAYERED and the buffer stay.
  if (value == layered_) return;
  layered_ = value;
  if (!value) return;
  // The buffer must exist before the first push. The layered style is added only when it is
  // missing.
  CreateBuffer();
  const LONG style = GetWindowLongA(Handle(), GWL_EXSTYLE);
  if (!(style & WS_EX_LAYERED)) SetWindowLongA(Handle(), GWL_EXSTYLE, style | WS_EX_LAYERED);
  // Renders and pushes at once, because a window given WS_EX_LAYERED shows nothing until it gets
  // its first UpdateLayeredWindow or attribute call.
  UpdateLayered();
}

// This is the alpha-blend path: the whole window gets one constant alpha, where the layered path
// pushes a per-pixel buffer. blendValue_ is kept so that FadeOut can step down from it.
void TSplashScreenWindow::SetBlendValue(uint8_t value) {
  blendValue_ = value;
  const LONG style = GetWindowLongA(Handle(), GWL_EXSTYLE);
  if (!(style & WS_EX_LAYERED)) SetWindowLongA(Handle(), GWL_EXSTYLE, style | WS_EX_LAYERED);
  SetLayeredWindowAttributes(Handle(), 0, value, LWA_ALPHA);
}

void TSplashScreenWindow::RefreshContent() {
  // A layered window shows only what its last push gave it, so a Repaint would not change what is
  // on screen.
  if (layered_) UpdateLayered();
  else Repaint();
}

// The whole window, every layer, drawn anew and pushed.
void TSplashScreenWindow::UpdateLayered() {
  if (!layered_ || !buffer_) return;
  // Cleared to zero, which is fully transparent, because the layers draw over whatever is already
  // in the buffer.
  std::fill_n(pixels_.get(), size_t(buffer_->Width()) * size_t(buffer_->Height()), 0u);
  // Reasserts the top-most or non-top-most order on every render; SWP_NOMOVE and SWP_NOSIZE leave
  // position and size alone.
  SetWindowPos(Handle(), FormStyle() == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE);
  {
    // The scope ends the Graphics object before the push reads the pixels.
    TGPGraphics g(buffer_.get());
    PaintLayers(g);
  }
  PushLayered();
}

void TSplashScreenWindow::PushLayered() {
  if (!layered_ || !buffer_) return;
  // The hook sees the buffer and the alpha before every push, each fade step included.
  if (splash_->onPushLayered_) splash_->onPushLayered_(*buffer_, layeredAlpha_);
  HDC screen = GetDC(nullptr);
  HDC first = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  HDC dc = CreateCompatibleDC(first);
  // The HBITMAP GDI+ makes of the buffer over background 0, made straight
  // from the pixels the window owns.
  HBITMAP bitmap = CreatePremultipliedHBITMAP(pixels_.get(), int(buffer_->Width()), int(buffer_->Height()));
  // The old object is put back before the bitmap is deleted, because GDI does not free a bitmap
  // that is still selected into a DC.
  const HGDIOBJ old = SelectObject(dc, bitmap);
  POINT dest{Left(), Top()}, source{0, 0};
  SIZE size{Width(), Height()};
  // Source-over with per-pixel alpha, with the whole then scaled by layeredAlpha_: 255 shows the
  // pixels as drawn, and 0 hides the window.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, layeredAlpha_, AC_SRC_ALPHA};
  // The destination is the form's Left and Top, so every push also places the window.
  UpdateLayeredWindow(Handle(), nullptr, &dest, &size, dc, &source, 0, &blend, ULW_ALPHA);
  SelectObject(dc, old);
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(dc);
  DeleteDC(first);
}

// Raises layeredAlpha_ by step, pushing and then sleeping each time; the last step is clipped to
// target and has no sleep after it. From 0 with step 100 and target 255, the values are 100, 200
// and then 255, and the function returns 2*delayMs. It returns the total time slept.
int TSplashScreenWindow::FadeIn(int step, int delayMs, int target) {
  int paused = 0;
  while (layeredAlpha_ < target) {
    if (layeredAlpha_ + step >= target) {
      layeredAlpha_ = uint8_t(target);
      PushLayered();
      break;
    }
    layeredAlpha_ = uint8_t(layeredAlpha_ + step);
    PushLayered();
    Sleep(DWORD(delayMs));
    paused += delayMs;
  }
  return paused;
}

// Layered windows step layeredAlpha_ down through pushes; otherwise the constant alpha is stepped
// through SetBlendValue, with three times the delay between steps. No sleep follows the last step,
// and no time is returned.
void TSplashScreenWindow::FadeOut(int step, int delayMs, int target) {
  if (layered_) {
    while (layeredAlpha_ > target) {
      // The subtraction is done in int, so it goes below 0 without wrapping: from 30 with step 50
      // and target 0, 0 >= -20 ends the fade at 0.
      if (target >= layeredAlpha_ - step) {
        layeredAlpha_ = uint8_t(target);
        PushLayered();
        return;
      }
      layeredAlpha_ = uint8_t(layeredAlpha_ - step);
      PushLayered();
      Sleep(DWORD(delayMs));
    }
    return;
  }
  // From 255 with step 100 and target 0, the steps are 155 and 55, and then 0 is reached because 0
  // >= -45.
  while (blendValue_ > target) {
    if (target >= blendValue_ - step) {
      SetBlendValue(uint8_t(target));
      return;
    }
    SetBlendValue(uint8_t(blendValue_ - step));
    Sleep(DWORD(3 * delayMs));
  }
}

void TSplashScreenWindow::ApplyWindowRegion() {
  const TGDIPFill& fill = *splash_->Fill();
  // Nothing is done without a handle or without rounding. The region given to SetWindowRgn shapes
  // the window for both painting and hit-testing.
  if (!HandleAllocated() || fill.Rounding() <= 0 || fill.RoundingType() == rtNone) return;
  RECT c;
  GetClientRect(Handle(), &c);
  // CreateRoundRectRgn takes the corner ellipse's width and height, so a radius of Rounding
  // becomes a diameter of twice that.
  const int w = 2 * fill.Rounding();
  HRGN region = nullptr;
  // ORs b into a and frees b. The combined region is not deleted here, because SetWindowRgn takes
  // ownership of it.
  auto unite = [&](HRGN a, HRGN b) {
    CombineRgn(a, a, b, RGN_OR);
    DeleteObject(b);
    return a;
  };
  switch (fill.RoundingType()) {
    case rtTop:
      // The rounded rectangle rounds all four corners; OR-ing a plain rectangle that starts w
      // below the top squares the two bottom corners again.
      region = unite(CreateRoundRectRgn(c.left, c.top, c.right + 1, c.bottom, w, w),
                     CreateRectRgn(c.left, c.top + w, c.right, c.bottom));
      break;
    case rtBottom:
      // The plain rectangle ends w above the bottom, so it squares the top corners and leaves the
      // bottom ones round.
      region = unite(CreateRectRgn(c.left, c.top, c.right, c.bottom - w),
                     CreateRoundRectRgn(c.left, c.top, c.right + 1, c.bottom, w, w));
      break;
    // Client coordinates start at 0, so this covers the whole client area with all four corners
    // round.
    case rtBoth: region = CreateRoundRectRgn(0, 0, c.right - c.left, c.bottom - c.top, w, w); break;
    case rtLeft:
      // The plain rectangle starts w in from the left, which squares the right corners and leaves
      // the left ones round.
      region = unite(CreateRoundRectRgn(c.left, c.top, c.right, c.bottom + 1, w, w),
                     CreateRectRgn(c.left + w, c.top, c.right, c.bottom));
      break;
    case rtRight:
      // The plain rectangle stops w short of the right, which squares the left corners and leaves
      // the right ones round.
      region = unite(CreateRoundRectRgn(c.left, c.top, c.right, c.bottom + 1, w, w),
                     CreateRectRgn(c.left, c.top, c.right - w, c.bottom));
      break;
    case rtNone: return;
  }
  SetWindowRgn(Handle(), region, TRUE);
}

// The form's own paint, then, in alpha-blend mode, the layers on its
// canvas. A layered window's layers are drawn on its buffer alone, which
// is what it shows.
void TSplashScreenWindow::Paint() {
  TForm::Paint();
  if (layered_) return;
  TGPGraphics g(Canvas()->Handle());
  PaintLayers(g);
}

void TSplashScreenWindow::PaintLayers(TGPGraphics& g) {
  // The hint applies to all text drawn through g during this pass.
  g.SetTextRenderingHint(splash_->RenderingHint());
  // Layers are painted back to front: the fill, the program info, the list, the top-layer panels,
  // the items, and then the bar on top.
  PaintFill(g);
  PaintProgramInfo(g);
  PaintListItems(g);
  PaintTopLayerItems(g);
  PaintItems(g);
  PaintProgress(g);
}

void TSplashScreenWindow::PaintFill(TGPGraphics& g) {
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  // The fill spans the form up to its last pixel, the same convention ContentRect uses.
  splash_->Fill()->Fill(&g, TGPRectF(0, 0, float(Width() - 1), float(Height() - 1)));
}

void TSplashScreenWindow::PaintProgramInfo(TGPGraphics& g) {
  TBasicProgramInfo& info = *splash_->BasicProgramInfo();
  TRect t = TextRect();
  // The text moves in by half the rounding on every side, plus 5 more pixels on the right.
  // Rounding 10 and a text rectangle of (2,2,290,190) give L=7, T=7, R=280 and B=185.
  const int d = splash_->Fill()->Rounding() / 2;
  const int L = t.Left + d, T = t.Top + d, R = t.Right - d - 5, B = t.Bottom - d;
  TSplashHeadingText& name = info.ProgramName;
  TSplashHeadingText& version = info.ProgramVersion;
  int nw = 0, nh = 0, vw = 0, vh = 0;
  // These calls pass true and return the name's and version's sizes in nw, nh and vw, vh; the
  // drawing calls below pass false instead.
  splash_->DrawSplashText(g, name.Text(), 0, 0, name.Font(), true, nw, nh);
  splash_->DrawSplashText(g, version.Text(), 0, 0, version.Font(), true, vw, vh);
  int cw = 0, ch = 0;
  if (!info.CopyRight.empty()) {
    Canvas()->Font()->Assign(info.CopyRightFont());
    cw = Canvas()->TextWidth(info.CopyRight);
    ch = Canvas()->TextHeight(info.CopyRight);
  }
  const TItemLocation nl = name.Location, vl = version.Location, cl = info.CopyRightLocation;
  auto draw = [&](TSplashHeadingText& h, int x, int y) {
    int w, hh;
    splash_->DrawSplashText(g, h.Text(), x, y, h.Font(), false, w, hh, h.GradientType, h.ColorStart, h.ColorEnd,
                            h.OpacityStart, h.OpacityEnd, h.HatchStyle, h.Angle, h.Picture());
  };

  int x = L, y = T;
  switch (nl) {
    case ilTopLeft: break;
    // Centred between L and R: with L=7, R=280 and a name 100 wide, x = 7 + 173/2 = 93.
    case ilTopCenter: x = L + (R - L - nw) / 2; break;
    case ilTopRight:
      // A version also at the top right takes the far right, so the name sits 1 pixel to its left.
      x = R - nw - (vl == ilTopRight && vw > 0 ? vw + 1 : 0);
      break;
    case ilBottomLeft: y = B - nh - (cl == ilBottomLeft && ch > 0 ? ch + 3 : 0); break;
    case ilBottomCenter:
      x = L + (R - L - nw) / 2;
      y = B - nh - (cl == ilBottomCenter ? ch + 3 + vh : 0);
      break;
    case ilBottomRight:
      x = R - nw - (vl == ilBottomRight && vw > 0 ? vw + 1 : 0);
      y = B - nh - (cl == ilBottomRight && ch > 0 ? ch + 3 : 0);
      break;
    case ilCustom: x = name.PosX, y = name.PosY; break;
  }
  draw(name, x, y);

  x = L, y = T;
  switch (vl) {
    case ilTopLeft:
      // Placed 1 pixel after a top-left name and centred on it vertically: a name 30 high and a
      // version 16 high give y = T + 7.
      if (nl == ilTopLeft && nw > 0) x = L + nw + 1, y = T + (nh - vh) / 2;
      break;
    case ilTopCenter:
      x = L + (R - L - vw) / 2;
      // Under a top-centred name, moved down by the name's height plus the version's own height.
      if (nl == ilTopCenter) y = T + nh + vh;
      break;
    case ilTopRight: x = R - vw; break;
    case ilBottomLeft:
      if (nl == ilBottomLeft && nw > 0) x = L + nw + 1, y = B - nh;
      else y = B - vh;
      if (cl == ilBottomLeft && ch > 0) y -= ch + 3;
      break;
    case ilBottomCenter:
    case ilBottomRight:
      x = vl == ilBottomCenter ? L + (R - L - vw) / 2 : R - vw;
      y = nh < 1 ? B - vh : B - nh;
      if (cl == vl && ch > 0) y -= ch + 3;
      break;
    case ilCustom: x = version.PosX, y = version.PosY; break;
  }
  draw(version, x, y);

  if (info.CopyRight.empty()) return;
  switch (cl) {
    case ilTopLeft:
    case ilTopCenter:
    case ilTopRight:
      // Below a name in the same top place if there is one, otherwise below a version there, by
      // that height plus 3; if neither is there, at the top.
      y = T + (nl == cl && nh > 0 ? nh + 3 : vl == cl && vh > 0 ? vh + 3 : 0);
      x = cl == ilTopLeft ? L : cl == ilTopCenter ? L + (R - L - cw) / 2 : R - cw;
      break;
    case ilBottomLeft:
    case ilBottomCenter:
    case ilBottomRight:
      // At the bottom edge; the name and version placed above have already left room for it.
      y = B - ch;
      x = cl == ilBottomLeft ? L : cl == ilBottomCenter ? L + (R - L - cw) / 2 : R - cw;
      break;
    case ilCustom: x = info.CopyRightPosX, y = info.CopyRightPosY; break;
  }
  int w, h;
  splash_->DrawSplashText(g, info.CopyRight, x, y, info.CopyRightFont(), false, w, h, gtSolid,
                          info.CopyRightFont()->Color());
}

int TSplashScreenWindow::MeasureListItem(TGPGraphics& g, const String& html) {
  // Empty text measures 0 without rendering, which gives an empty line no height.
  if (html.empty()) return 0;
  const TSplashListItemsSettings& s = *splash_->ListItemsSettings();
  TSplashListItemsSettings& settings = *splash_->ListItemsSettings();
  // This call differs from the drawing call in PaintListItems only in the flag after the first
  // true; the Height of its result is the line's height.
  return RenderMiniHtml(g, settings.HTMLFont(), html, 2, splash_->PictureContainer(),
                        TRect(0, 0, s.Rect.Width, s.Rect.Height), s.HTMLShadowColor, s.HTMLShadowOffset, clNone,
                        clNone, s.HTMLURLColor, 1.0, true, true, 0, 0, -1, splash_->ImageListHandle())
      .Height;
}

void TSplashScreenWindow::PaintListItems(TGPGraphics& g) {
  TSplashListItems& list = *splash_->ListItems();
  TSplashListItemsSettings& s = *splash_->ListItemsSettings();
  const int left = s.Rect.Left, top = s.Rect.Top, right = left + s.Rect.Width, bottom = top + s.Rect.Height;
  const int count = list.Count();
  if (count == 0) return;
  // Layout: one line under the other, an empty one taking no height.
  int y = top;
  // With top 10, Space 4 and heights 20, 0 and 20, the rectangles are 10-30, 34-34 and 38-58.
  for (int i = 0; i < count; ++i) {
    TSplashListItem* item = list.Items(i);
    const int h = MeasureListItem(g, item->HTMLText());
    item->LayoutRect = TRect(left, y, right, y + h);
    y += h + s.Space;
  }
  // Scroll: the oldest lines drop off the top until the newest fit.
  int excess = list.Items(count - 1)->LayoutRect.Bottom - bottom;
  if (excess > 0) {
    int i = 0;
    while (excess > 0 && i < count) {
      TSplashListItem* item = list.Items(i);
      excess -= item->LayoutRect.Bottom - item->LayoutRect.Top + s.Space;
      // Top and Bottom set to -1 mark the line as hidden for the drawing loop below.
      item->LayoutRect.Top = item->LayoutRect.Bottom = -1;
      ++i;
    }
    // This is the first line still shown. With the example above and a bottom of 50, the excess of
    // 8 hides the first line, and a shift of 34-10 = 24 moves the others to 10-10 and 14-34.
    const int first = std::min(count - 1, i);
    const int shift = list.Items(first)->LayoutRect.Top - top;
    for (int k = first; k < count; ++k) {
      TRect& r = list.Items(k)->LayoutRect;
      if (r.Top == -1) continue;
      r.Top -= shift;
      r.Bottom -= shift;
    }
  }
  for (int i = 0; i < count; ++i) {
    TSplashListItem* item = list.Items(i);
    const TRect& r = item->LayoutRect;
    if (r.Top == -1 || item->HTMLText().empty()) continue;
    // Each line draws in a box the full size of the list rectangle, starting from its own top, not
    // in its laid-out height.
    RenderMiniHtml(g, s.HTMLFont(), item->HTMLText(), 2, splash_->PictureContainer(),
                   TRect(r.Left, r.Top, r.Left + s.Rect.Width, r.Top + s.Rect.Height), s.HTMLShadowColor,
                   s.HTMLShadowOffset, clNone, clNone, s.HTMLURLColor, 1.0, true, false, 0, 0, -1,
                   splash_->ImageListHandle());
  }
}

void TSplashScreenWindow::PaintTopLayerItems(TGPGraphics& g) {
  const TRect c = ContentRect();
  const float X0 = float(c.Left), Y0 = float(c.Top), W0 = float(c.Right - c.Left), H0 = float(c.Bottom - c.Top);
  TLuxSplashTopLayerItems& items = *splash_->TopLayerItems();
  for (int i = 0; i < items.Count(); ++i) {
    TLuxSplashTopLayerItem& item = *items.Items(i);
    if (!item.Visible()) continue;
    if (item.Fill()->Rounding() > 0 && item.Fill()->RoundingType() != rtNone) g.SetSmoothingMode(SmoothingModeAntiAlias);
    const float iw = float(item.Width()), ih = float(item.Height());
    TGPRectF r;
    // Widths and the right edge are reckoned from the content's width as
    // if it started at 0: a content inset by a border ends each such panel
    // that much short of its right edge.
    switch (item.Align()) {
      case alTop: r = TGPRectF(X0, Y0, W0 - X0, ih); break;
      case alBottom: r = TGPRectF(X0, Y0 + H0 - ih, W0 - X0, ih); break;
      case alLeft: r = TGPRectF(X0, Y0, iw, H0); break;
      case alRight: r = TGPRectF(W0 - iw, Y0, iw, H0); break;
      case alClient: r = TGPRectF(X0, Y0, W0 - X0, H0); break;
      case alCustom: r = TGPRectF(X0 + float(item.Left()), Y0 + float(item.Top()), iw, ih); break;
      case alNone: break;
    }
    item.Fill()->Fill(&g, r);
    TLuxSplashHTMLText& html = *item.HTMLText();
    if (html.Text().empty()) continue;
    // Rounded to nearest with ties to even: an edge at 2.5 becomes 2, and one at 3.5 becomes 4.
    const TRect box(RoundEven(r.X), RoundEven(r.Y), RoundEven(r.X + r.Width), RoundEven(r.Y + r.Height));
    // This first pass only gives the text's size in the panel box; the drawing pass below changes
    // only the flag after the first true.
    const TMiniHtmlRenderResult m =
        RenderMiniHtml(g, html.Font(), html.Text(), 2, splash_->PictureContainer(), box, html.ShadowColor(),
                       html.ShadowOffset(), clNone, clNone, html.URLColor(), 1.0, true, true, 0, 0, -1,
                       splash_->ImageListHandle());
    const int W = RoundEven(r.Width), H = RoundEven(r.Height);
    int x = 0, y = 0;
    switch (html.Location()) {
      case cpTopLeft: break;
      // In a panel 200 wide, text 120 wide starts at x = 40 from the panel's left.
      case cpTopCenter: x = (W - m.Width) / 2; break;
      case cpTopRight: x = W - m.Width; break;
      case cpCenterLeft: y = (H - m.Height) / 2; break;
      case cpCenterCenter: x = (W - m.Width) / 2, y = (H - m.Height) / 2; break;
      case cpCenterRight: x = W - m.Width, y = (H - m.Height) / 2; break;
      case cpBottomLeft: y = H - m.Height; break;
      case cpBottomCenter: x = (W - m.Width) / 2, y = H - m.Height; break;
      case cpBottomRight: x = W - m.Width, y = H - m.Height; break;
      case cpCustom: break;
    }
    // Custom positions are the text's own Left and Top, used as given and not relative to the
    // panel; every other location is an offset into the panel box.
    if (html.Location() == cpCustom) x = html.Left(), y = html.Top();
    else x += box.Left, y += box.Top;
    RenderMiniHtml(g, html.Font(), html.Text(), 2, splash_->PictureContainer(),
                   TRect(x, y, x + m.Width, y + m.Height), html.ShadowColor(), html.ShadowOffset(), clNone, clNone,
                   html.URLColor(), 1.0, true, false, 0, 0, -1, splash_->ImageListHandle());
  }
}

void TSplashScreenWindow::PaintItems(TGPGraphics& g) {
  TSplashItems& items = *splash_->Items();
  for (int i = 0; i < items.Count(); ++i) {
    TSplashItem& item = *items.Items(i);
    int x = item.PosX;
    const int y = item.PosY;
    // A picture takes precedence over an image-list icon; either one moves the text right by its
    // width plus PictureGap.
    if (!item.Picture()->Empty()) {
      splash_->DrawItemPicture(g, *item.Picture(), x, y);
      x += item.Picture()->Width() + splash_->PictureGap;
    } else if (HIMAGELIST images = splash_->ImageListHandle(); images && item.ImageIndex >= 0) {
      // The icon is drawn on the form's canvas rather than through g, and the icon width comes
      // from the image list as a whole.
      ImageList_Draw(images, item.ImageIndex, Canvas()->Handle(), x, y, ILD_TRANSPARENT);
      int w = 0, h = 0;
      ImageList_GetIconSize(images, &w, &h);
      x += w + splash_->PictureGap;
    }
    int w, h;
    // The text is drawn solid in its font's colour, after any picture or icon.
    splash_->DrawSplashText(g, item.Text, x, y, item.Font(), false, w, h, gtSolid, item.Font()->Color());
  }
}

// In alpha-blend mode the bar paints itself, as a child window.
void TSplashScreenWindow::PaintProgress(TGPGraphics& g) {
  // The bar is drawn here only into the layered buffer; with no bar child or a hidden bar, nothing
  // is drawn.
  if (!layered_ || !progress_ || !splash_->ProgressBar()->Visible()) return;
  TLuxSplashProgressBar& p = *progress_;
  // The layered buffer always draws the bar over 0 to 100.
  p.Appearance()->Draw(g, TRect(p.Left(), p.Top(), p.Left() + p.Width(), p.Top() + p.Height()), 0, 100,
                       p.Position());
}
