/*
 * Provides the framed panel, a group box built on it, and the dock manager a panel uses once it
 * becomes a dock site. The panel paints its outer and inner frames through PaintOuterInnerFrames,
 * then fills what is inside them with a gradient or a solid colour, then draws the grid, the
 * caption and OnPaint, in that order. The group box replaces that painting with one frame per
 * group style plus an optional check box. Through EnableChildren, that check box disables the
 * children and later restores them. captionRect_ is recomputed on each group-box paint, and the
 * mouse and check-box code read the value from the last paint.
 */
#include "framed/FmPanel.h"

#include <uxtheme.h>

#include <algorithm>

#include "framed/FmGrafx.h"
#include "framed/FmLabel.h"

namespace {

// Used for the check box's square, and for the 4-pixel gap after it, both in CaptionRect and when
// the caption text is moved aside in Paint.
constexpr int kCheckBoxSize = 13;
// Theme parts of the group box and its check box.
constexpr int BP_CHECKBOX = 3, BP_GROUPBOX = 4;

// Text measured on the screen in a font: the box may have no window yet
// when its children are laid out. Themed, as the group box's theme part
// draws it; otherwise as GDI does, accelerator marks left out.
SIZE TextExtent(TFont* font, const String& text, bool themed = false) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font->Handle());
  SIZE size{};
  // If themed measuring is off or fails, GDI measures the caption instead, so size is always
  // filled in.
  if (!themed || !fm_themes::TextExtent(dc, L"BUTTON", BP_GROUPBOX, 1, text, size)) {
    // Accelerator marks are stripped, so "&Name" is measured as "Name".
    const String shown = StripAccelChars(text);
    GetTextExtentPoint32A(dc, shown.c_str(), int(shown.size()), &size);
  }
  // The old font is put back before the screen DC is released, so the caller's font handle is not
  // left selected in it.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size;
}

}  // namespace

namespace {

// Whether a control publishes a Transparent property that is True. A class
// not registered for streaming is asked as a label or a framed panel.
bool PublishesTransparent(TControl* c) {
  // A registered class answers only through its property list: a missing property or a non-Boolean
  // one counts as not transparent.
  if (const TClass cls = ClassOf(*c)) {
    const TPropInfo* p = cls->FindProperty("Transparent");
    if (!p || p->Kind != TPropKind::Boolean) return false;
    const TPropValue v = p->Get(*c);
    return std::holds_alternative<int64_t>(v) && std::get<int64_t>(v) != 0;
  }
  // Only an unregistered class reaches these casts; anything that is neither a label nor a framed
  // panel answers false.
  auto* label = dynamic_cast<TLabel*>(c);
  auto* panel = dynamic_cast<TFmCustomPanel*>(c);
  return (label && label->Transparent()) || (panel && panel->Transparent());
}

}  // namespace

// Only direct children are visited, and only the transparent ones repaint, because they show the
// container's changed background.
void InvalidateTransparentChildren(TWinControl* container) {
  for (int i = 0; i < container->ControlCount(); ++i)
    if (PublishesTransparent(container->Controls(i))) container->Controls(i)->Invalidate();
}

// --- Panel ------------------------------------------------------------------------------------

TFmCustomPanel::TFmCustomPanel(TComponent* owner) : TCustomPanel(owner) {
  // Dropping csParentBackground and setting csOpaque makes the panel paint all of its area itself;
  // SetTransparent later clears csOpaque again.
  SetControlStyle((ControlStyle() & ~(csSetCaption | csParentBackground)) | csOpaque);
  SetBevelOuter(bvNone);
  SetUseDockManager(true);
}

// The dock manager goes while the panel is whole: its window procedure
// reaches the panel's own parts.
TFmCustomPanel::~TFmCustomPanel() { SetDockManager(nullptr); }

void TFmCustomPanel::SetTransparent(bool v) {
  if (transparent_ == v) return;
  transparent_ = v;
  // Every child is repainted, transparent or not, because the background they sit on has changed.
  SetControlStyle(v ? ControlStyle() & ~csOpaque : ControlStyle() | csOpaque);
  Invalidate();
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->Invalidate();
}

void TFmCustomPanel::UpdateFrameFromController() {
  // Without a linked controller nothing changes; otherwise TakeControllerFrame writes the
  // controller's values into these six fields, as far as notifications_ allows.
  if (const TFmFrameController* c = controller_.Get())
    TakeControllerFrame(*this, *c, notifications_,
                        {borderOuter_, borderSides_, flatColor_, flatColorAdjustment_, borderHighlight_, borderShadow_});
}

void TFmCustomPanel::Notification(TComponent* component, TOperation operation) {
  TCustomPanel::Notification(component, operation);
  // Drops the link when the controller is freed, so no stale pointer stays in controller_.
  if (operation == opRemove) controller_.Forget(component);
}

// Disabling records each child's own state before switching it off; enabling restores it. Example:
// A already disabled and B enabled; after disable both are off and the list holds
// {A,false},{B,true}; enable then leaves A off and turns B on. A second disable without an enable
// in between records the already-false states.
void TFmCustomPanel::EnableChildren(bool enable) {
  if (!enable) {
    childStates_.clear();
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      childStates_.emplace_back(c, c->Enabled());
      c->SetEnabled(false);
    }
    return;
  }
  // Only the panel's present children are looked up: a child freed while
  // the panel was disabled is never touched.
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    auto it = std::find_if(childStates_.begin(), childStates_.end(), [c](auto& e) { return e.first == c; });
    // A child added while the panel was disabled is not in the list, so it is enabled.
    c->SetEnabled(it == childStates_.end() || it->second);
  }
  childStates_.clear();
}

void TFmCustomPanel::GetGradientColors(TColor& start, TColor& stop) {
  // Only the custom style uses the panel's own two colours; every other style takes the scheme's
  // pair.
  if (gradientColorStyle_ == gcsCustom) {
    start = gradientColorStart_;
    stop = gradientColorStop_;
  } else {
    GetSchemeGradientColors(gradientColorStyle_, start, stop);
  }
}

void TFmCustomPanel::GetFlatColors(TColor& color, int& adjustment) {
  // The scheme's frame colour replaces the panel's flat colour only for a gradient panel with a
  // scheme style, and then with no lightness shift.
  if (visualStyle_ != vsGradient || gradientColorStyle_ == gcsCustom) {
    color = flatColor_;
    adjustment = flatColorAdjustment_;
  } else {
    color = GetSchemeFrameColor(gradientColorStyle_);
    adjustment = 0;
  }
}

void TFmCustomPanel::ShrinkRectByFrame(TRect& r, bool includeBorderWidth) {
  // The border width shrinks all four sides, but the frames shrink only the sides named in
  // borderSides_.
  if (includeBorderWidth) r = ShrinkSides(r, sdAllSides, BorderWidth());
  const int frames = FrameStyleWidth(borderOuter_, BevelWidth()) + FrameStyleWidth(borderInner_, BevelWidth());
  r = ShrinkSides(r, borderSides_, frames);
}

// A dock site keeps its whole client area; its docked clients are placed
// inside the frames through AdjustClientRect instead.
TRect TFmCustomPanel::ClientRect() {
  TRect r = TCustomPanel::ClientRect();
  // Without a dock site, children laid out by the platform see only the area inside the frames.
  if (!DockSite()) ShrinkRectByFrame(r, false);
  return r;
}

void TFmCustomPanel::AdjustClientRect(TRect& r) {
  TCustomPanel::AdjustClientRect(r);
  if (DockSite()) ShrinkRectByFrame(r, false);
}

std::unique_ptr<IDockManager> TFmCustomPanel::CreateDockManager() {
  // Double buffering is switched on as soon as the panel turns into a dock site.
  SetDoubleBuffered(true);
  return std::make_unique<TFmPanelDockManager>(this);
}

void TFmCustomPanel::SetBounds(int left, int top, int width, int height) {
  // Keeps the bottom edge in place for a bottom-aligned panel. Example: top 200, height going from
  // 50 to 60, gives top 190.
  if (Align() == alBottom && height != Height()) top -= height - Height();
  // Likewise keeps the right edge fixed for a right-aligned panel whose width changes.
  if (Align() == alRight && width != Width()) left -= width - Width();
  TCustomPanel::SetBounds(left, top, width, height);
}

void TFmCustomPanel::Paint() {
  TCanvas* c = Canvas();
  TColor fc;
  int adjustment;
  GetFlatColors(fc, adjustment);
  TCanvasFrameSurface surface(c);
  TOuterInnerFrames f;
  f.BorderOuter = borderOuter_;
  f.BorderInner = borderInner_;
  f.BorderWidth = BorderWidth();
  f.BorderSides = borderSides_;
  f.BevelWidth = BevelWidth();
  f.BorderColor = borderColor_;
  f.BorderHighlight = borderHighlight_;
  f.BorderShadow = borderShadow_;
  f.FlatColor = fc;
  f.FlatColorAdjustment = adjustment;
  f.Color = Color();
  // A panel with no parent uses its own colour as the parent colour.
  f.ParentColor = Parent() ? Parent()->Color() : Color();
  f.Transparent = transparent_;
  // r comes back as the area inside the frames; the fill, grid and caption all use it.
  TRect r = PaintOuterInnerFrames(surface, GetOuterRect(), f);
  if (!transparent_ && paintClientArea_) {
    // When a rounded line is the innermost frame, its corner pixels are left for the fill to
    // cover.
    const bool rounded = (borderOuter_ == fsFlatRounded && borderInner_ == fsNone && BorderWidth() == 0) ||
                         borderInner_ == fsFlatRounded;
    // A negative shrink grows r by one pixel on the framed sides so the fill reaches under the
    // rounded line; shrinking by 1 at 463 brings r back.
    if (rounded) r = ShrinkSides(r, borderSides_, -1);
    if (visualStyle_ == vsGradient) {
      TColor start, stop;
      GetGradientColors(start, stop);
      PaintTwoColorGradient(c, r, gradientDirection_, start, stop, 1);
    } else {
      c->Brush()->SetStyle(bsSolid);
      c->Brush()->SetColor(Color());
      c->FillRect(r);
    }
    if (rounded) {
      // The corners where two frame lines meet belong to the frame.
      const TColor corner = ShiftColorLightness(fc, adjustment);
      const TSides s = borderSides_;
      if ((s & sdLeft) && (s & sdTop)) c->SetPixel(r.Left, r.Top, corner);
      if ((s & sdRight) && (s & sdTop)) c->SetPixel(r.Right - 1, r.Top, corner);
      if ((s & sdRight) && (s & sdBottom)) c->SetPixel(r.Right - 1, r.Bottom - 1, corner);
      if ((s & sdLeft) && (s & sdBottom)) c->SetPixel(r.Left, r.Bottom - 1, corner);
      r = ShrinkSides(r, borderSides_, 1);
    }
  }
  // The grid and caption are drawn on a transparent panel too, straight over the parent's
  // background.
  if (showGrid_) DrawGrid(r);
  // A clear brush keeps DrawText from boxing the caption; the solid brush is put back for OnPaint.
  c->Brush()->SetStyle(bsClear);
  DrawCaption(r);
  c->Brush()->SetStyle(bsSolid);
  if (OnPaint) OnPaint(this);
}

void TFmCustomPanel::DrawGrid(const TRect& r) {
  TCanvas* c = Canvas();
  // The number of whole cells in r; a size of 0 or less draws no lines in that direction. Example:
  // width 50, gridXSize_ 8, gives 6 lines at Left+7, 15, … 47.
  const int nx = gridXSize_ > 0 ? r.Width() / gridXSize_ : 0;
  const int ny = gridYSize_ > 0 ? r.Height() / gridYSize_ : 0;
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetColor(gridColor_);
  if (gridStyle_ == gsDots) {
    for (int i = 1; i <= nx; ++i)
      for (int j = 1; j <= ny; ++j) c->SetPixel(r.Left + i * gridXSize_ - 1, r.Top + j * gridYSize_ - 1, gridColor_);
    return;
  }
  auto line = [&](int x0, int y0, int x1, int y1) {
    if (gridStyle_ == gsSolidLines) {
      c->MoveTo(x0, y0);
      c->LineTo(x1, y1);
      return;
    }
    // Dotted: every second pixel, from the second one.
    if (x0 == x1)
      for (int y = y0 + 1; y < y1; y += 2) c->SetPixel(x0, y, gridColor_);
    else
      for (int x = x0 + 1; x < x1; x += 2) c->SetPixel(x, y0, gridColor_);
  };
  // Lines sit on the last pixel of each cell: the i-th one lies at Left + i*size - 1.
  for (int i = 1; i <= nx; ++i) line(r.Left + i * gridXSize_ - 1, r.Top, r.Left + i * gridXSize_ - 1, r.Bottom);
  for (int j = 1; j <= ny; ++j) line(r.Left, r.Top + j * gridYSize_ - 1, r.Right, r.Top + j * gridYSize_ - 1);
}

void TFmCustomPanel::DrawCaption(TRect r) {
  const String caption = Caption();
  if (caption.empty()) return;
  TCanvas* c = Canvas();
  // Horizontal margins come off both sides, and vertical margins off top and bottom.
  r = TRect(r.Left + textMargin_, r.Top + textMarginVertical_, r.Right - textMargin_, r.Bottom - textMarginVertical_);
  c->Font()->Assign(Font());
  const UINT flags = DT_EXPANDTABS | DT_VCENTER | (wordWrap_ ? DT_WORDBREAK : 0) | AlignmentFlag(Alignment());
  RECT calc = r;
  // Only the height is measured; the vertical placement below then cuts r to it, instead of
  // leaving placement to the flags.
  DrawTextA(c->Handle(), caption.c_str(), -1, &calc, flags | DT_CALCRECT);
  const int h = calc.bottom - calc.top;
  switch (alignmentVertical_) {
    case avTop: r.Bottom = std::min(r.Bottom, r.Top + h); break;
    case avCenter:
      // Example: r from 0 to 100 with h 16 gives top 42 and bottom 58; avBottom would give top 83.
      r.Top = (r.Top + r.Bottom - h) / 2;
      r.Bottom = std::min(r.Bottom, r.Top + h);
      break;
    case avBottom: r.Top = std::max(r.Top, r.Bottom - h - 1); break;
  }
  // This changes only the canvas font; 505 copies Font again on the next paint.
  if (!Enabled()) c->Font()->SetColor(clGrayText);
  SetBkMode(c->Handle(), TRANSPARENT);
  ::SetTextColor(c->Handle(), ColorToRGB(c->Font()->Color()));
  RECT out = r;
  DrawTextA(c->Handle(), caption.c_str(), -1, &out, flags);
}

TPoint TFmCustomPanel::GetCursorClientPos() {
  POINT p{};
  GetCursorPos(&p);
  // Converts the screen cursor position into the panel's client coordinates.
  return ScreenToClient(TPoint(p.x, p.y));
}

void TFmCustomPanel::InvalidateUncoveredStrips(const WINDOWPOS& pos) {
  // The rectangle inside the border width, the frames and the repaint margin.
  TRect f = GetOuterRect();
  ShrinkRectByFrame(f, true);
  const TPoint margin = GetRepaintMargin();
  f = TRect(f.Left + margin.X, f.Top + margin.Y, f.Right - margin.X, f.Bottom - margin.Y);
  // The frame strips on the right and bottom move with the size.
  if (pos.cx != Width()) {
    // The strip from just inside the right frame line to the right edge is repainted, so the frame
    // redraws at its new place.
    RECT strip{f.Right - 1, 0, Width(), Height()};
    InvalidateRect(Handle(), &strip, TRUE);
  }
  if (pos.cy != Height()) {
    RECT strip{0, f.Bottom - 1, Width(), Height()};
    InvalidateRect(Handle(), &strip, TRUE);
  }
}

String TFmCustomPanel::ReadText() {
  // Without a handle the text is read through each time; with one, it is cached until WM_SETTEXT,
  // CM_TEXTCHANGED or WM_DESTROY clears it.
  if (!HandleAllocated()) return TCustomPanel::ReadText();
  if (!windowText_) windowText_ = TCustomPanel::ReadText();
  return *windowText_;
}

void TFmCustomPanel::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using P = TFmCustomPanel;
  // A Before entry runs its handler and then the platform panel; an Instead entry replaces it, and
  // such a handler calls TCustomPanel::Dispatch itself where it needs to.
  static constexpr TMessageEntry<P> table[] = {
      {WM_SETTEXT, B::Before, &P::ForgetWindowText},
      {CM_TEXTCHANGED, B::Before, &P::ForgetWindowText},
      {WM_DESTROY, B::Before, &P::ForgetWindowText},
      {WM_WINDOWPOSCHANGED, B::Instead, &P::WindowMoved},
      {WM_ERASEBKGND, B::Instead, &P::WMEraseBkgnd},
      {WM_THEMECHANGED, B::Before, &P::WMThemeChanged},
  };
  DispatchMessageTable<TCustomPanel>(this, table, m);
}

void TFmCustomPanel::ForgetWindowText(TMessage&) { windowText_.reset(); }

void TFmCustomPanel::WindowMoved(TMessage& m) {
  const WINDOWPOS& pos = m.WindowPos();
  if (HandleAllocated()) {
    // A caption or full-repaint panel is redrawn whole, since the caption's place depends on the
    // size; otherwise only the frame strips are redrawn, and only on a resize.
    if (FullRepaint() || !Caption().empty()) Invalidate();
    else if (!(pos.flags & SWP_NOSIZE)) InvalidateUncoveredStrips(pos);
  }
  // The platform panel's own repaint would cover the whole window.
  const bool full = FullRepaint();
  // FullRepaint is off only while the base handles the message and is put back right after.
  SetFullRepaint(false);
  TCustomPanel::Dispatch(m);
  SetFullRepaint(full);
}

void TFmCustomPanel::WMEraseBkgnd(TMessage& m) {
  // An opaque panel, or one that skips its client area, is erased the platform way.
  if (!transparent_ || !paintClientArea_) return TCustomPanel::Dispatch(m);
  PaintParentBackground(this, m.DC(), true);
  // Returning 1 marks the background as erased, so it is not erased again.
  m.Result = 1;
}

void TFmCustomPanel::WMThemeChanged(TMessage&) {
  // Opened theme data is dropped and the scheme read again, so the next paint uses the new theme.
  fm_themes::ForgetOpened();
  XPColorScheme = ReadXPColorScheme();
}

void TFmCustomPanel::EnabledChanged() {
  TCustomPanel::EnabledChanged();
  // Repaints at once for the grey caption, then mirrors the new state onto the children.
  Repaint();
  EnableChildren(Enabled());
}

// The panel's own events fire for the panel and for each of its children
// the mouse comes over or leaves.
void TFmCustomPanel::NotifyMouseEnter(TControl* control) {
  TCustomPanel::NotifyMouseEnter(control);
  // Enter is not raised while designing, but leave always is.
  if (!IsDesigning() && OnMouseEnter) OnMouseEnter(this);
}

void TFmCustomPanel::NotifyMouseLeave(TControl* control) {
  TCustomPanel::NotifyMouseLeave(control);
  if (OnMouseLeave) OnMouseLeave(this);
}

// --- Group box --------------------------------------------------------------------------------

TFmCustomGroupBox::TFmCustomGroupBox(TComponent* owner) : TFmCustomPanel(owner) {
  // The group box takes the caption as text and wants double clicks; frames are off, and the
  // caption sits top-left.
  SetControlStyle(ControlStyle() | csSetCaption | csDoubleClicks);
  SetBorderOuter(fsNone);
  SetBorderInner(fsNone);
  SetAlignment(taLeftJustify);
  SetAlignmentVertical(avTop);
  SetHeight(105);
  captionFont_.Assign(Font());
  // followingFont_ is set only while CMFontChanged copies Font in; any other change to the caption
  // font marks it as the box's own, so later Font changes no longer overwrite it.
  captionFont_.OnChange = [this](TObject*) {
    if (!followingFont_) captionFontOwn_ = true;
    Invalidate();
  };
}

void TFmCustomGroupBox::SetGroupStyle(TFmGroupBoxStyle v) {
  if (groupStyle_ == v) return;
  groupStyle_ = v;
  Realign();
  Invalidate();
}

void TFmCustomGroupBox::SetBannerHeight(int v) {
  if (bannerHeight_ == v) return;
  bannerHeight_ = v;
  Realign();
  Invalidate();
}

void TFmCustomGroupBox::SetCaptionFont(TFont* font) { captionFont_.Assign(font); }

void TFmCustomGroupBox::ChangeScale(int m, int d) {
  TFmCustomPanel::ChangeScale(m, d);
  // Only a caption font of its own is scaled here; a following one gets Font's scaled size through
  // CMFontChanged. Example: size 8 with 120/96 gives 10.
  if (m != d && d != 0 && captionFontOwn_) captionFont_.SetSize(MulDiv(captionFont_.Size(), m, d));
}

void TFmCustomGroupBox::SetChecked(bool v) {
  // There is no equality check, so OnCheckBoxClick fires on every call, including ones from code.
  checked_ = v;
  if (showCheckBox_ && enableControlsOnCheck_) EnableChildren(v);
  Invalidate();
  CheckBoxClick();
}

void TFmCustomGroupBox::SetEnableControlsOnCheck(bool v) {
  enableControlsOnCheck_ = v;
  if (v && showCheckBox_) EnableChildren(checked_);
}

void TFmCustomGroupBox::SetShowCheckBox(bool v) {
  showCheckBox_ = v;
  // The check box makes the box a tab stop. Turning it on while unchecked disables the children;
  // turning it off does not enable them again.
  SetTabStop(v);
  if (v && enableControlsOnCheck_ && !checked_) EnableChildren(false);
  Invalidate();
}

void TFmCustomGroupBox::CheckBoxClick() {
  if (OnCheckBoxClick) OnCheckBoxClick(this);
}

void TFmCustomGroupBox::UpdateFrameFromController() {
  // The frame controller reaches only the custom style, which paints through the panel.
  if (groupStyle_ == gsCustom) TFmCustomPanel::UpdateFrameFromController();
}

bool TFmCustomGroupBox::Themed() {
  // Only the standard and flat styles have a themed look.
  return VisualStyle() == vsWinXP && fm_themes::Enabled() && (groupStyle_ == gsStandard || groupStyle_ == gsFlat);
}

void TFmCustomGroupBox::AdjustClientRect(TRect& r) {
  TFmCustomPanel::AdjustClientRect(r);
  // Measured in Font, not in the caption font.
  const int h = TextExtent(Font(), "Yy").cy;
  switch (groupStyle_) {
    case gsStandard:
    case gsFlat: {
      const int a = h / 2 - 1;
      // The top edge goes below the caption line; when half the text height is under the border
      // width, only that half is added. Example: h 16 and border 0 add 16, and border 10 adds 7.
      r.Top += a >= BorderWidth() ? h - BorderWidth() : a;
      const int inset = groupStyle_ == gsStandard ? 2 : 1;
      r = TRect(r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset);
      break;
    }
    case gsCustom:
      if (!Caption().empty()) r.Top += h;
      r = TRect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
      break;
    case gsTopLine: r.Top += h; break;
    // A banner height of 0 or less means text height plus 8.
    case gsBanner: r.Top += bannerHeight_ > 0 ? bannerHeight_ : h + 8; break;
    case gsUnderline: r.Top += h + 4; break;
  }
}

void TFmCustomGroupBox::CreateWnd() {
  TFmCustomPanel::CreateWnd();
  // The box starts with focus rectangles and accelerator marks hidden; Paint asks for that state
  // through WM_QUERYUISTATE.
  if (IsWindowsAtLeast(4)) SendMessageA(Handle(), WM_UPDATEUISTATE, MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
}

TRect TFmCustomGroupBox::CaptionRect(bool themed) {
  const String caption = Caption();
  // An empty rect means there is no caption, and Paint then draws neither text nor check box.
  if (caption.empty() || groupStyle_ == gsCustom) return TRect();
  const SIZE size = TextExtent(&captionFont_, caption, themed);
  int cx = size.cx, cy = size.cy;
  if (showCheckBox_) cx += kCheckBoxSize + 4;
  const int w = Width();
  const bool rightToLeft = UseRightToLeftAlignment();
  switch (groupStyle_) {
    case gsStandard:
    // Example: text 60×15 with the check box gives cx 77, so the rect is 8,0,85,15, or
    // 115,0,192,15 right to left in a box 200 wide.
    case gsFlat: return rightToLeft ? TRect(w - cx - 8, 0, w - 8, cy) : TRect(8, 0, 8 + cx, cy);
    case gsTopLine: return rightToLeft ? TRect(w - cx - 4, 0, w, cy) : TRect(0, 0, cx + 4, cy);
    // The banner spans the full width; the height falls back to the text height plus 6.
    case gsBanner: return TRect(0, 0, w, bannerHeight_ > 0 ? bannerHeight_ : cy + 6);
    default: return TRect(0, 0, w, cy + 2);
  }
}

// At the caption's left edge, or its right edge right to left.
TRect TFmCustomGroupBox::CheckBoxRect() const {
  // Centred on the caption's height: a height of 15 gives top + 1.
  const int top = captionRect_.Top + (captionRect_.Height() - kCheckBoxSize) / 2;
  const int left = UseRightToLeftAlignment() ? captionRect_.Right - kCheckBoxSize : captionRect_.Left;
  return TRect(left, top, left + kCheckBoxSize, top + kCheckBoxSize);
}

void TFmCustomGroupBox::PaintCheckBox(TCanvas* c, bool themed) {
  const TRect box = CheckBoxRect();
  const bool down = pressed_;
  if (themed) {
    // Unchecked/checked x normal, hot, pressed, disabled.
    int state = !Enabled() ? 4 : down ? 3 : mouseOverCaption_ ? 2 : 1;
    if (checked_) state += 4;
    // If the themed draw fails, the check box is drawn classically below.
    if (fm_themes::DrawPart(c->Handle(), L"BUTTON", BP_CHECKBOX, state, box)) return;
  }
  RECT r = box;
  UINT flags = DFCS_BUTTONCHECK;
  if (checked_) flags |= DFCS_CHECKED;
  if (down) flags |= DFCS_PUSHED;
  if (!Enabled()) flags |= DFCS_INACTIVE;
  DrawFrameControl(c->Handle(), &r, DFC_BUTTON, flags);
}

void TFmCustomGroupBox::PaintFrame(TCanvas* c, const TRect& b, TColor fc) {
  TCanvasFrameSurface s(c);
  const TFrameStyleEx outer = BorderOuter();
  switch (groupStyle_) {
    case gsStandard:
      // With no outer frame the standard box draws a groove.
      if (outer == fsNone) PaintFrameStyle(s, b, fsGroove);
      else if (outer == fsFlat) PaintBoxOutline(s, b, fc);
      else if (outer == fsFlatBold) PaintBevelRings(s, b, fc, fc, sdAllSides, 2);
      // The rounded style has no colour pair: its own rounded line.
      else if (outer == fsFlatRounded) PaintRoundedFlatEdges(s, b, fc, sdAllSides);
      else PaintFrameStyle(s, b, outer);
      break;
    case gsTopLine:
      if (outer == fsNone) PaintFrameStyle(s, b, fsGroove, sdTop);
      else if (outer == fsFlat || outer == fsFlatBold) {
        s.Line(b.Left + 2, b.Top, b.Right - 2, b.Top, fc);
        if (outer == fsFlatBold) s.Line(b.Left + 2, b.Top + 1, b.Right - 2, b.Top + 1, fc);
      } else if (outer == fsFlatRounded) {
        PaintRoundedFlatEdges(s, b, fc, sdTop);
      } else {
        PaintFrameStyle(s, b, outer, sdTop);
      }
      break;
    case gsFlat:
      // Four lines that stop 2 pixels short of each corner, plus one pixel at each corner, make a
      // frame with cut corners.
      s.Line(b.Left, b.Top + 2, b.Left, b.Bottom - 2, fc);
      s.Line(b.Left + 2, b.Top, b.Right - 2, b.Top, fc);
      s.Line(b.Right - 1, b.Top + 2, b.Right - 1, b.Bottom - 2, fc);
      s.Line(b.Left + 2, b.Bottom - 1, b.Right - 2, b.Bottom - 1, fc);
      s.Pixel(b.Left + 1, b.Top + 1, fc);
      s.Pixel(b.Right - 2, b.Top + 1, fc);
      s.Pixel(b.Right - 2, b.Bottom - 2, fc);
      s.Pixel(b.Left + 1, b.Bottom - 2, fc);
      break;
    case gsBanner: {
      TColor start, stop, outline;
      if (GradientColorStyle() == gcsCustom) {
        start = GradientColorStart(), stop = GradientColorStop(), outline = fc;
      } else {
        TColor frame, fill, line;
        GetSchemeGroupColors(GradientColorStyle(), frame, fill, line);
        start = fill, stop = frame, outline = line;
      }
      TRect cr = captionRect_;
      // The outline lines stop one pixel before each corner, leaving the corners open; the
      // gradient fills the inside.
      s.Line(cr.Left + 1, cr.Top, cr.Right - 1, cr.Top, outline);
      s.Line(cr.Left + 1, cr.Bottom - 1, cr.Right - 1, cr.Bottom - 1, outline);
      s.Line(cr.Left, cr.Top + 1, cr.Left, cr.Bottom - 1, outline);
      s.Line(cr.Right - 1, cr.Top + 1, cr.Right - 1, cr.Bottom - 1, outline);
      cr = TRect(cr.Left + 1, cr.Top + 1, cr.Right - 1, cr.Bottom - 1);
      PaintTwoColorGradient(c, cr, gdHorizontalEnd, start, stop, 1);
      break;
    }
    // A line along the caption rect's bottom edge.
    case gsUnderline: s.Line(captionRect_.Left, captionRect_.Bottom, captionRect_.Right, captionRect_.Bottom, fc); break;
    case gsCustom: break;
  }
}

void TFmCustomGroupBox::Paint() {
  TCanvas* c = Canvas();
  c->Font()->Assign(&captionFont_);
  // Measured on the paint's own DC: a screen DC would cost a round trip.
  const int y0 = c->TextHeight("Pp") / 2 - 1;
  const bool themed = Themed();
  captionRect_ = CaptionRect(themed);
  const bool hasCaption = !captionRect_.IsEmpty();
  HDC dc = c->Handle();
  if (themed) {
    if (!Transparent()) PaintParentBackground(this, dc, false);
    // The caption area is clipped out so the frame line does not run behind the caption.
    if (hasCaption) ExcludeClipRect(dc, captionRect_.Left, captionRect_.Top, captionRect_.Right, captionRect_.Bottom);
    // Theme state 1 draws enabled, 2 disabled.
    fm_themes::DrawPart(dc, L"BUTTON", BP_GROUPBOX, Enabled() ? 1 : 2, TRect(0, y0, Width(), Height()));
    SelectClipRgn(dc, nullptr);
  } else if (groupStyle_ == gsCustom) {
    // The custom style paints like a panel, caption included, and puts the canvas font back at
    // once.
    TFmCustomPanel::Paint();
    c->Font()->Assign(Font());
    return;
  } else {
    if (!Transparent()) {
      c->Brush()->SetStyle(bsSolid);
      c->Brush()->SetColor(Color());
      c->FillRect(TRect(0, 0, Width(), Height()));
    } else if (groupStyle_ != gsBanner && hasCaption) {
      // A transparent box cannot paint over the frame line, so the caption is clipped out before
      // the frame draws.
      ExcludeClipRect(dc, captionRect_.Left, captionRect_.Top, captionRect_.Right, captionRect_.Bottom);
    }
    // The box's own flat colour, whatever its visual style.
    PaintFrame(c, TRect(0, y0, Width(), Height()), ShiftColorLightness(FlatColor(), FlatColorAdjustment()));
  }
  if (hasCaption) {
    TRect text = captionRect_;
    if (!themed && !Transparent() && groupStyle_ != gsBanner) {
      c->Brush()->SetStyle(bsSolid);
      c->Brush()->SetColor(Color());
      // An opaque box covers the frame line under the caption with its own colour.
      c->FillRect(text);
    }
    if (groupStyle_ == gsBanner) text = TRect(text.Left + 4, text.Top + 1, text.Right - 4, text.Bottom - 1);
    c->Brush()->SetStyle(bsClear);
    TColor color = captionFont_.Color();
    if (!Enabled()) color = clGrayText;
    else if (VisualStyle() == vsWinXP && fm_themes::Enabled()) color = GetThemePartColor(6);
    SelectClipRgn(dc, nullptr);
    if (showCheckBox_) {
      // The check box is themed whenever themes are on, even for styles that are not themed
      // themselves.
      PaintCheckBox(c, fm_themes::Enabled());
      if (UseRightToLeftAlignment()) text.Right -= kCheckBoxSize + 4;
      else text.Left += kCheckBoxSize + 4;
    }
    SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ColorToRGB(color));
    RECT out = text;
    const String caption = Caption();
    HGDIOBJ oldFont = SelectObject(dc, captionFont_.Handle());
    const UINT format = DrawTextBiDiModeFlags(AlignmentFlag(Alignment()) | DT_SINGLELINE | DT_VCENTER);
    DrawTextA(dc, caption.c_str(), -1, &out, format);
    SelectObject(dc, oldFont);
    const bool focusCues = !(SendMessageA(Handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
    // A focus box is drawn only around a check-box caption and only while focus cues are shown.
    if (showCheckBox_ && Focused() && focusCues) {
      TCanvasFrameSurface s(c);
      PaintDottedFocusBox(s, text);
    }
  }
  SelectClipRgn(dc, nullptr);
  c->Font()->Assign(Font());
}

void TFmCustomGroupBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TFmCustomPanel::MouseDown(button, shift, x, y);
  // This compares against the rect of the last paint.
  mouseOverCaption_ = captionRect_.Contains(TPoint(x, y));
  if (!showCheckBox_ || button != mbLeft || !Enabled() || !mouseOverCaption_) return;
  if (CanFocus()) SetFocus();
  // A press begins only if the focus actually arrived.
  if (!Focused()) return;
  pressed_ = tracking_ = true;
  Invalidate();
}

void TFmCustomGroupBox::MouseMove(TShiftState shift, int x, int y) {
  TFmCustomPanel::MouseMove(shift, x, y);
  if (!showCheckBox_) return;
  const bool over = captionRect_.Contains(TPoint(x, y));
  if (over != mouseOverCaption_) {
    mouseOverCaption_ = over;
    Invalidate();
  }
  if (!tracking_) return;
  // While tracking, the pressed look follows whether the pointer is in the client area, not in the
  // caption.
  const bool inside = x >= 0 && x < ClientWidth() && y >= 0 && y <= ClientHeight();
  if (inside != pressed_) {
    pressed_ = inside;
    Invalidate();
  }
}

void TFmCustomGroupBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TFmCustomPanel::MouseUp(button, shift, x, y);
  if (!showCheckBox_ || !tracking_) return;
  tracking_ = pressed_ = false;
  // The toggle happens only if the button is released over the caption.
  if (captionRect_.Contains(TPoint(x, y))) ToggleCheckBox();
  Invalidate();
}

void TFmCustomGroupBox::KeyDown(uint16_t& key, TShiftState shift) {
  TFmCustomPanel::KeyDown(key, shift);
  if (!showCheckBox_ || key != VK_SPACE) return;
  pressedByKey_ = pressed_ = true;
  Invalidate();
}

void TFmCustomGroupBox::KeyUp(uint16_t& key, TShiftState shift) {
  TFmCustomPanel::KeyUp(key, shift);
  if (!showCheckBox_ || key != VK_SPACE) return;
  pressed_ = false;
  // Only a release whose press came from the key toggles.
  if (pressedByKey_) {
    pressedByKey_ = false;
    ToggleCheckBox();
  }
  Invalidate();
}

void TFmCustomGroupBox::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using G = TFmCustomGroupBox;
  static constexpr TMessageEntry<G> table[] = {
      {CM_FONTCHANGED, B::Before, &G::CMFontChanged},
      {CM_DIALOGCHAR, B::Instead, &G::CMDialogChar},
      {WM_SETFOCUS, B::Before, &G::FocusMoved},
      {WM_KILLFOCUS, B::Before, &G::FocusMoved},
      {WM_GETDLGCODE, B::Instead, &G::WMGetDlgCode},
  };
  DispatchMessageTable<TFmCustomPanel>(this, table, m);
}

void TFmCustomGroupBox::CMFontChanged(TMessage&) {
  if (!captionFontOwn_) {
    followingFont_ = true;
    captionFont_.Assign(Font());
    followingFont_ = false;
  }
  Invalidate();
}

void TFmCustomGroupBox::NotifyMouseLeave(TControl* control) {
  TFmCustomPanel::NotifyMouseLeave(control);
  mouseOverCaption_ = false;
  Invalidate();
}

void TFmCustomGroupBox::CMDialogChar(TMessage& m) {
  // An accelerator that does not belong to the caption, or a box with no focusable child, goes to
  // the panel's own handling.
  if (!IsAccel(m.CharCode(), Caption()) || !CanFocus() || ControlCount() == 0) return TFmCustomPanel::Dispatch(m);
  // Controls(0) is the first child in the child list. Result 1 consumes the character even when
  // that child cannot take focus.
  if (auto* first = dynamic_cast<TWinControl*>(Controls(0)); first && first->CanFocus()) first->SetFocus();
  m.Result = 1;
}

void TFmCustomGroupBox::FocusMoved(TMessage&) { Invalidate(); }

// With a check box the box asks for characters, so space reaches KeyDown and KeyUp.
void TFmCustomGroupBox::WMGetDlgCode(TMessage& m) { m.Result = showCheckBox_ ? DLGC_WANTCHARS : 0; }

// --- Panel dock manager ----------------------------------------------------------------

TFmPanelDockManager::TFmPanelDockManager(TFmCustomPanel* panel) : TDockTree(panel), panel_(panel) {
  GrabberSize = kGrabberSize;
  captionFont_.SetName("Verdana");
  captionFont_.SetSize(8);
  closeFont_.SetName("Marlett");
  closeFont_.SetSize(8);
}

// A top- or bottom-aligned panel is wide and short, so its grabbers sit on the left; otherwise
// they sit on top.
bool TFmPanelDockManager::GrabberOnLeft() const { return panel_->Align() == alTop || panel_->Align() == alBottom; }

void TFmPanelDockManager::AdjustDockRect(TControl*, TRect& rect) {
  if (GrabberOnLeft())
    rect.Left += kGrabberSize;
  else
    rect.Top += kGrabberSize;
}

TRect TFmPanelDockManager::DockArea() {
  // Starts from the base panel's full client rect, which AdjustClientRect then shrinks by the
  // frames because the panel is a dock site.
  TRect r = panel_->TCustomPanel::ClientRect();
  panel_->AdjustClientRect(r);
  return r;
}

// Commands of the children and activation by the mouse can change which
// client holds the focus, and with it the grabbers' colours.
void TFmPanelDockManager::SiteMessage(TMessage& m) {
  static constexpr TMessageEntry<TFmPanelDockManager> table[] = {
      {WM_COMMAND, TBaseCall::After, &TFmPanelDockManager::InvalidatePanel},
      {WM_MOUSEACTIVATE, TBaseCall::After, &TFmPanelDockManager::InvalidatePanel},
  };
  // The panel is invalidated only after the dock tree has handled the message.
  RunMessageTable(this, table, m.Msg, m, [this, &m] { TDockTree::SiteMessage(m); });
}

void TFmPanelDockManager::InvalidatePanel(TMessage&) { panel_->Invalidate(); }

void TFmPanelDockManager::PaintDockFrame(TCanvas* canvas, TControl* control, const TRect& rect) {
  if (!panel_->ShowDockClientCaptions()) return TDockTree::PaintDockFrame(canvas, control, rect);
  // A windowed client is active while the focus is in it.
  bool active = true;
  // A client without a window or handle always counts as active.
  if (auto* windowed = dynamic_cast<TWinControl*>(control); windowed && windowed->HandleAllocated()) {
    const HWND focus = GetFocus();
    active = focus == windowed->Handle() || IsChild(windowed->Handle(), focus);
  }
  // The scheme's caption colours, unless a scheme's text cannot be read on
  // its band at all: then it is darkened or lightened. The upward caption
  // of a left grabber is always in the active caption's text colour.
  const TColor ground = active ? clActiveCaption : clInactiveCaption;
  const TColor text = ReadableColor(active || GrabberOnLeft() ? clCaptionText : clInactiveCaptionText, ground, ground);
  canvas->Font()->Assign(&captionFont_);
  canvas->Font()->SetColor(text);
  canvas->Brush()->SetColor(ground);
  canvas->Brush()->SetStyle(bsSolid);
  HDC dc = canvas->Handle();
  const String caption = control->Caption();
  TRect close;
  if (GrabberOnLeft()) {
    const TRect band(rect.Left, rect.Top, rect.Left + kGrabberSize, rect.Bottom);
    canvas->FillRect(band);
    close = TRect(rect.Left + 1, rect.Top + 1, rect.Left + 12, rect.Top + 12);
    TFont upward;
    upward.Assign(&captionFont_);
    // Orientation is in tenths of a degree, so 900 makes the caption run upward.
    upward.SetOrientation(900);
    upward.SetColor(text);
    canvas->Font()->Assign(&upward);
    canvas->Brush()->SetStyle(bsClear);
    // With a baseline-left alignment, the upward text starts near the band's bottom; the old
    // alignment is put back right after.
    const UINT align = SetTextAlign(dc, TA_BASELINE | TA_LEFT);
    canvas->TextOut(band.Right - 2, band.Bottom - 3, caption);
    SetTextAlign(dc, align);
  } else {
    const TRect band(rect.Left, rect.Top, rect.Right, rect.Top + kGrabberSize);
    canvas->FillRect(band);
    close = TRect(rect.Right - 15, rect.Top + 1, rect.Right - 2, rect.Top + 12);
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(rect.Left + 2, rect.Top, caption);
  }
  canvas->Font()->Assign(&closeFont_);
  canvas->Font()->SetColor(text);
  // The closing mark is drawn in closeFont_ inside the small rect at the band's start or end.
  canvas->TextRect(close, close.Left, close.Top, "r");
  canvas->Brush()->SetStyle(bsSolid);
}
