/*
 * Provides a label that paints its own bevelled frames, draws its caption flat, rotated or along
 * an arc with raised, recessed or shadow copies, and sizes itself to the caption plus frames, and
 * a link label that opens its target through the shell. Every label joins one shared blink list
 * when constructed and leaves it when destroyed; the list's single timer alternates a phase and
 * asks each listed control by message whether it blinks, so all labels share one pair of
 * intervals. Paint draws frames and background, then hands the inner rectangle to one of three
 * text painters, which all use DrawStyledText for the extra copies and ShownTextColor for the
 * final one.
 */
#include "framed/FmLabel.h"

#include <shellapi.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framed/FmCommonColors.h"
#include "platform/OsFiles.h"

// --- Blink list ---------------------------------------------------------------------------

namespace {

// Created by the first Add and set back to null when the last control is removed; Instance returns
// null in between.
TFmBlinkingControlsList* blinkList = nullptr;

}  // namespace

TFmBlinkingControlsList* TFmBlinkingControlsList::Instance() { return blinkList; }

// The first tick comes after the off interval and turns the phase on; each tick then sets the
// length of the phase it starts.
TFmBlinkingControlsList::TFmBlinkingControlsList() : timer_(std::make_unique<TTimer>(nullptr)) {
  timer_->SetInterval(intervalOff_);
  timer_->SetOnTimer([this](TObject*) { Tick(); });
}

void TFmBlinkingControlsList::Add(TControl* control) {
  // Adding a control creates the list, so a label's list exists from its construction until its
  // removal.
  if (!blinkList) blinkList = new TFmBlinkingControlsList;
  blinkList->controls_.push_back(control);
}

void TFmBlinkingControlsList::Remove(TControl* control) {
  TFmBlinkingControlsList* list = blinkList;
  if (!list) return;
  // std::erase drops every entry of the control at once.
  std::erase(list->controls_, control);
  if (!list->controls_.empty()) return;
  // The last label is gone: a label made from now on starts a new list. A
  // label freed while the list ticks (a repaint that closes its form)
  // leaves the list to free itself when the tick is over.
  blinkList = nullptr;
  if (list->ticking_) list->freeAfterTick_ = true;
  else delete list;
}

void TFmBlinkingControlsList::Tick() {
  phase_ = !phase_;
  // With the phase on, the next tick waits intervalOn_, the time blinking labels show the blink
  // colour.
  timer_->SetInterval(phase_ ? intervalOn_ : intervalOff_);
  // TTickEnd's destructor runs on every way out of Tick, a throwing Perform included; the copy of
  // controls, declared after it, is destroyed before it deletes the list.
  struct TTickEnd {
    TFmBlinkingControlsList* list;
    ~TTickEnd() {
      list->ticking_ = false;
      if (list->freeAfterTick_) delete list;
    }
  } end{this};
  ticking_ = true;
  // A label may go away while another repaints: walk a copy, and only
  // those still listed.
  const std::vector<TControl*> controls = controls_;
  for (TControl* c : controls) {
    if (std::find(controls_.begin(), controls_.end(), c) == controls_.end()) continue;
    // Only controls answering 1 to CM_BLINKQUERY get the phase, sent as 1 for on and 0 for off.
    if (c->Perform(CM_BLINKQUERY) == 1) c->Perform(CM_BLINKPHASE, phase_ ? 1 : 0);
  }
}

// --- Label ---------------------------------------------------------------------------------

TFmLabel::TFmLabel(TComponent* owner) : TLabel(owner) {
  // The platform label's own sizing stays off: this label sizes itself
  // with its frames.
  TLabel::SetAutoSize(false);
  // The flag makes CMParentColorChanged ignore what SetParentColor sends while the colour is being
  // set up.
  initialisingColor_ = true;
  SetColor(clBtnFace);
  SetParentColor(true);
  initialisingColor_ = false;
  // fontColor_ is the colour blinking falls back to; currentColor_ the one shown now.
  fontColor_ = currentColor_ = Font()->Color();
  // Each label joins, blinking or not; it only reacts to ticks while blinking_ is set.
  TFmBlinkingControlsList::Add(this);
}

TFmLabel::~TFmLabel() { TFmBlinkingControlsList::Remove(this); }

void TFmLabel::SetAutoSize(bool v) {
  // autoSize_ is this label's own flag; AdjustBounds does nothing while it is clear.
  autoSize_ = v;
  AdjustBounds();
}

void TFmLabel::SetWordWrap(bool v) {
  TLabel::SetWordWrap(v);
  AdjustBounds();
}

void TFmLabel::SetShowAccelChar(bool v) {
  TLabel::SetShowAccelChar(v);
  AdjustBounds();
}

void TFmLabel::UseVerdanaIfNotTrueType() {
  if (!IsLoading() && !IsTrueTypeFont(Font())) Font()->SetName("Verdana");
}

void TFmLabel::SetAngle(int v) {
  // Negative angles count back from 360 and others wrap: -90 becomes 270, 450 becomes 90.
  v = v < 0 ? 360 + v : v % 360;
  if (angle_ == v) return;
  angle_ = v;
  // Rotated text is kept on TrueType fonts, so a font that is not one is replaced by Verdana, and
  // a label with no rotation turns flat.
  if (v != 0) UseVerdanaIfNotTrueType();
  if (v != 0 && rotation_ == roNone) rotation_ = roFlat;
  AdjustBounds();
  Repaint();
}

void TFmLabel::SetRotation(TRotation v) {
  if (rotation_ == v) return;
  rotation_ = v;
  if (v != roNone) UseVerdanaIfNotTrueType();
  // Only Invalidate follows, so the bounds are not recomputed for the new rotation.
  if (v == roNone) angle_ = 0;
  if (v == roFlat) {
    angle_ = 0;
    centerPoint_ = cpCenter;
  }
  Invalidate();
}

void TFmLabel::SetBlinking(bool v) {
  if (blinking_ == v) return;
  blinking_ = v;
  // Turning blinking off restores the font colour at once; turning it on waits for the next tick.
  if (!v) {
    currentColor_ = fontColor_;
    Repaint();
  }
}

// The intervals live in the shared list, so setting them on one label changes them for all; a live
// label is always listed, so Instance is not null here.
unsigned TFmLabel::BlinkIntervalOff() const { return TFmBlinkingControlsList::Instance()->IntervalOff(); }
void TFmLabel::SetBlinkIntervalOff(unsigned ms) { TFmBlinkingControlsList::Instance()->SetIntervalOff(ms); }
unsigned TFmLabel::BlinkIntervalOn() const { return TFmBlinkingControlsList::Instance()->IntervalOn(); }
void TFmLabel::SetBlinkIntervalOn(unsigned ms) { TFmBlinkingControlsList::Instance()->SetIntervalOn(ms); }

void TFmLabel::SetCondenseCaption(TFmCondenseCaption v) {
  if (condenseCaption_ == v) return;
  condenseCaption_ = v;
  // A condensed caption is fitted to the present size, so auto-size goes off without a resize.
  if (v != ccNone) autoSize_ = false;
  Invalidate();
}

void TFmLabel::SetFlyByEnabled(bool v) {
  if (flyByEnabled_ == v) return;
  flyByEnabled_ = v;
  // Disabling fly-by with the mouse over the label puts back the colour saved on entering.
  if (!v && mouseInside_) Font()->SetColor(savedFontColor_);
}

void TFmLabel::ApplyBlinkPhase(bool showBlinkColor) {
  currentColor_ = showBlinkColor ? blinkColor_ : fontColor_;
  Refresh();
}

void TFmLabel::UpdateFrameFromController() {
  if (const TFmFrameController* c = controller_.Get())
    TakeControllerFrame(*this, *c, notifications_,
                        {borderOuter_, borderSides_, flatColor_, flatColorAdjustment_, borderHighlight_, borderShadow_});
}

void TFmLabel::Loaded() {
  TLabel::Loaded();
  // After streaming, a non-zero angle with no rotation turns flat and a rotated label gets a
  // TrueType font, as SetAngle does outside loading; the colours are read now because
  // CMFontChanged skips loading.
  if (rotation_ == roNone && angle_ != 0) rotation_ = roFlat;
  if (rotation_ != roNone && !IsTrueTypeFont(Font())) Font()->SetName("Verdana");
  fontColor_ = currentColor_ = Font()->Color();
}

void TFmLabel::Notification(TComponent* component, TOperation operation) {
  TLabel::Notification(component, operation);
  // A controller being freed is forgotten, so the label keeps no pointer to it.
  if (operation == opRemove) controller_.Forget(component);
}

void TFmLabel::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TFmLabel;
  static constexpr TMessageEntry<TFmLabel> table[] = {
      {CM_BLINKQUERY, B::Instead, &C::CMBlinkQuery},
      {CM_BLINKPHASE, B::Instead, &C::CMBlinkPhase},
      {CM_FONTCHANGED, B::Before, &C::CMFontChanged},
      {CM_TEXTCHANGED, B::Before, &C::CMTextChanged},
      {CM_PARENTCOLORCHANGED, B::Instead, &C::CMParentColorChanged},
  };
  DispatchMessageTable<TLabel>(this, table, m);
}

void TFmLabel::CMBlinkQuery(TMessage& m) { m.Result = blinking_ ? 1 : 0; }
void TFmLabel::CMBlinkPhase(TMessage& m) { ApplyBlinkPhase(m.WParam != 0); }

void TFmLabel::CMFontChanged(TMessage&) {
  if (IsLoading()) return;
  // While blinking, fontColor_ keeps its value, so the off phase still shows the colour from
  // before the change.
  if (!blinking_) fontColor_ = currentColor_ = Font()->Color();
  // A font that is not TrueType drops the angle to 0.
  if (angle_ != 0 && !IsTrueTypeFont(Font())) angle_ = 0;
  AdjustBounds();
}

void TFmLabel::CMTextChanged(TMessage&) {
  AdjustBounds();
  Repaint();
}

void TFmLabel::NotifyMouseEnter(TControl* control) {
  if (!IsDesigning()) {
    mouseInside_ = true;
    if (flyByEnabled_) {
      // The colour is saved at each entry, so leaving restores whatever the font had then.
      savedFontColor_ = Font()->Color();
      Font()->SetColor(flyByColor_);
    }
  }
  TLabel::NotifyMouseEnter(control);
}

void TFmLabel::NotifyMouseLeave(TControl* control) {
  if (!IsDesigning()) {
    mouseInside_ = false;
    if (flyByEnabled_) Font()->SetColor(savedFontColor_);
  }
  TLabel::NotifyMouseLeave(control);
}

// While the label sets its colour up, the parent's colour does not reach it.
void TFmLabel::CMParentColorChanged(TMessage& m) {
  if (!initialisingColor_) TLabel::Dispatch(m);
}

// --- Geometry ------------------------------------------------------------------------------

void TFmLabel::ShrinkRectByFrame(TRect& r, bool includeBorderWidth) {
  // The border width shrinks all four sides, the outer and inner bevels only the sides in
  // borderSides_.
  if (includeBorderWidth) r = ShrinkSides(r, sdAllSides, borderWidth_);
  const int frames = FrameStyleWidth(borderOuter_, bevelWidth_) + FrameStyleWidth(borderInner_, bevelWidth_);
  r = ShrinkSides(r, borderSides_, frames);
}

void TFmLabel::GrowRectByFrame(TRect& r) {
  const int perSide =
      FrameStyleWidth(borderOuter_, bevelWidth_) + borderWidth_ + FrameStyleWidth(borderInner_, bevelWidth_);
  // The measured rectangle starts at the origin, so each side's frame width is added to Right or
  // Bottom.
  if (borderSides_ & sdLeft) r.Right += perSide;
  if (borderSides_ & sdRight) r.Right += perSide;
  if (borderSides_ & sdTop) r.Bottom += perSide;
  if (borderSides_ & sdBottom) r.Bottom += perSide;
  r.Right += 2 * textMargin_;
  r.Bottom += 2 * textMargin_;
  // An unrotated shadow adds its full depth; a flat rotated one below adds half.
  if (textStyle_ == tsShadow && rotation_ == roNone) {
    r.Right += shadowDepth_;
    r.Bottom += shadowDepth_;
  }
  // Angles 0 and 180 keep the box. At 30 degrees a 100 x 20 box becomes 0.5 * 20 + 0.866 * 100 =
  // 97 wide and 0.5 * 100 + 0.866 * 20 = 67 high.
  if (rotation_ == roFlat && angle_ != 0 && angle_ != 180) {
    if (textStyle_ == tsShadow) {
      r.Right += shadowDepth_ / 2;
      r.Bottom += shadowDepth_ / 2;
    }
    // The bounding box of the rotated text rectangle.
    double phi = (angle_ % 90) * std::numbers::pi / 180;
    // At 90 and 270 the remainder is 0, and the quarter turn added here swaps width and height.
    if (angle_ == 90 || angle_ == 270) phi += std::numbers::pi / 2;
    const int w = r.Width(), h = r.Height();
    r.Right = r.Left + int(std::nearbyint(std::sin(phi) * h + std::cos(phi) * w));
    r.Bottom = r.Top + int(std::nearbyint(std::sin(phi) * w + std::cos(phi) * h));
  }
}

UINT TFmLabel::DrawFlags() const {
  UINT flags = DrawTextBiDiModeFlags(AlignmentFlag(Alignment()) | DT_EXPANDTABS);
  if (WordWrap()) flags |= DT_WORDBREAK;
  if (!ShowAccelChar()) flags |= DT_NOPREFIX;
  return flags | CondenseFlag(condenseCaption_);
}

void TFmLabel::AdjustBounds() {
  // Nothing changes without auto-size or while the component is being read.
  if (!autoSize_ || (ComponentState() & csReading)) return;
  TRect r = ClientRect();
  ShrinkRectByFrame(r, true);
  r = TRect(0, 0, r.Width(), r.Height());
  // An empty caption is measured as one blank, so the label keeps one line's height.
  const String text = Caption().empty() ? String(" ") : Caption();
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  RECT rc = r;
  // The inner width bounds the measure, so a wrapped caption measures at its present width; the
  // flags follow DrawFlags except alignment.
  UINT flags = DT_CALCRECT | DT_EXPANDTABS | CondenseFlag(condenseCaption_);
  if (WordWrap()) flags |= DT_WORDBREAK;
  if (!ShowAccelChar()) flags |= DT_NOPREFIX;
  DrawTextA(dc, text.c_str(), -1, &rc, flags);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  r = TRect(rc);
  GrowRectByFrame(r);
  // Right-to-left alignment swaps the left and right alignments.
  const bool keepsRightEdge =
      Alignment() != taCenter && (Alignment() == taRightJustify) != UseRightToLeftAlignment();
  int left = Left();
  // Keeping the right edge: Left 100, Width 80 and a new width of 60 give left 120, the right edge
  // staying at 180.
  if (keepsRightEdge) left = Left() + Width() - r.Width();
  SetBounds(left, Top(), r.Width(), r.Height());
}

// --- Painting ---------------------------------------------------------------------------------

void TFmLabel::Paint() {
  TCanvas* c = Canvas();
  TCanvasFrameSurface surface(c);
  TOuterInnerFrames f;
  f.BorderOuter = borderOuter_;
  f.BorderInner = borderInner_;
  f.BorderWidth = borderWidth_;
  f.BorderSides = borderSides_;
  f.BevelWidth = bevelWidth_;
  f.BorderColor = borderColor_;
  f.BorderHighlight = borderHighlight_;
  f.BorderShadow = borderShadow_;
  f.FlatColor = flatColor_;
  f.FlatColorAdjustment = flatColorAdjustment_;
  f.Color = Color();
  f.ParentColor = Parent() ? Parent()->Color() : Color();
  f.Transparent = Transparent();
  // The frames return the rectangle inside them, which the background fills.
  const TRect inside = PaintOuterInnerFrames(surface, TRect(0, 0, Width(), Height()), f);
  if (!Transparent()) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(inside);
  }
  // A clear brush keeps the text painters from filling a background behind the glyphs.
  c->Brush()->SetStyle(bsClear);
  c->Font()->Assign(Font());
  // Arc text places itself around a centre point and ignores the inner rectangle and margin.
  if (rotation_ == roCurve) return PaintArcText(c);
  TRect r = ClientRect();
  ShrinkRectByFrame(r, true);
  r = TRect(r.Left + textMargin_, r.Top + textMargin_, r.Right - textMargin_, r.Bottom - textMargin_);
  if (rotation_ == roFlat) PaintFlatRotatedText(c, r);
  else PaintText(c, r);
}

// The raised, recessed and shadow copies, then the text itself; `draw`
// puts the text at an offset in a colour.
void TFmLabel::DrawStyledText(const std::function<void(int, int, TColor)>& draw) {
  // A disabled label draws one grey copy only.
  if (!Enabled()) return draw(0, 0, clGrayText);
  if (textStyle_ == tsRaised || textStyle_ == tsRecessed) {
    const bool raised = textStyle_ == tsRaised;
    // With lightTextStyle_ only the highlight copy is drawn: at (-1, -1) for raised text, at (1,
    // 1) for recessed.
    if (!raised || !lightTextStyle_) draw(1, 1, raised ? shadowColor_ : highlightColor_);
    if (raised || !lightTextStyle_) draw(-1, -1, raised ? highlightColor_ : shadowColor_);
  } else if (textStyle_ == tsShadow) {
    draw(shadowDepth_, shadowDepth_, shadowColor_);
  }
  // ShownTextColor gives the last colour; the URL label overrides it.
  draw(0, 0, ShownTextColor());
}

TColor TFmLabel::GroundColor() const { return Transparent() && Parent() ? Parent()->Color() : Color(); }

void TFmLabel::PaintText(TCanvas* c, TRect r) {
  const String text = Caption();
  const UINT flags = DrawFlags();
  HDC dc = c->Handle();
  if (Layout() != tlTop) {
    RECT calc = r;
    DrawTextA(dc, text.c_str(), -1, &calc, flags | DT_CALCRECT);
    // A 40-pixel rectangle holding 16 pixels of text leaves 24 spare: bottom layout moves down 24,
    // centre layout 12.
    const int spare = r.Height() - (calc.bottom - calc.top);
    r.Top += Layout() == tlBottom ? spare : spare / 2;
    r.Bottom += Layout() == tlBottom ? spare : spare / 2;
  }
  if (textStyle_ == tsShadow) {
    // The shadow lands shadowDepth_ right and down, so right-aligned or bottom-laid text moves
    // back by as much to keep it inside.
    if (Alignment() == taRightJustify) r.Left -= shadowDepth_, r.Right -= shadowDepth_;
    if (Layout() == tlBottom) r.Top -= shadowDepth_, r.Bottom -= shadowDepth_;
  }
  SetBkMode(dc, TRANSPARENT);
  DrawStyledText([&](int dx, int dy, TColor color) {
    ::SetTextColor(dc, ColorToRGB(color));
    RECT rc{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
    DrawTextA(dc, text.c_str(), -1, &rc, flags);
  });
}

void TFmLabel::PaintFlatRotatedText(TCanvas* c, const TRect& r) {
  const String text = Caption();
  HFONT rotated = CreateRotatedFont(Font(), angle_);
  HDC dc = c->Handle();
  HGDIOBJ old = SelectObject(dc, rotated);
  SIZE size{}, pp{};
  GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
  // The height of "Pp" spans ascender and descender and serves as the line height for placing.
  GetTextExtentPoint32A(dc, "Pp", 2, &pp);
  const int e = textStyle_ == tsShadow ? shadowDepth_ / 2 : 0;
  const int w = size.cx, f = w + e, hh = pp.cy + e;
  // a is a quarter turn past the text angle; the baseline point lies a quarter line height from
  // the centre on the side below the rotated text. At 45 degrees with pp.cy 16, q is 4 and the
  // point is (cx + 3, cy + 3).
  const double a = angle_ * std::numbers::pi / 180 + std::numbers::pi / 2;
  const double q = pp.cy * 0.25;
  const int cx = Width() / 2, cy = Height() / 2;
  const TAlignment align = Alignment();
  int x, y;
  UINT textAlign = TA_BASELINE;
  switch (angle_) {
    case 0:
      textAlign = TA_TOP | (align == taCenter ? TA_CENTER : TA_LEFT);
      x = align == taCenter ? cx : align == taRightJustify ? r.Right - w - 2 * e : r.Left + e;
      y = cy - hh / 2;
      break;
    case 90:
      x = cx - int(std::nearbyint(std::cos(a) * q));
      y = align == taCenter ? r.Bottom - (r.Bottom - f) / 2 : align == taRightJustify ? r.Top + e + f : r.Bottom - e;
      break;
    case 180:
      x = align == taCenter ? r.Right - (r.Right - f) / 2 : align == taRightJustify ? r.Left + f : r.Right - e;
      y = cy - hh / 4;
      break;
    case 270:
      x = cx - int(std::nearbyint(std::cos(a) * q));
      y = align == taCenter ? (r.Bottom - f) / 2 : align == taRightJustify ? r.Bottom - f - e : r.Top + e;
      break;
    default:
      x = cx - int(std::nearbyint(std::cos(a) * q));
      y = cy + int(std::nearbyint(std::sin(a) * q));
      textAlign = TA_BASELINE | TA_CENTER;
      break;
  }
  SetTextAlign(dc, textAlign);
  SetBkMode(dc, TRANSPARENT);
  // The shadow style draws the text up and left of its shadow.
  const int shift = textStyle_ == tsShadow && Enabled() ? -e : 0;
  DrawStyledText([&](int dx, int dy, TColor color) {
    ::SetTextColor(dc, ColorToRGB(color));
    const int ox = dx == 0 && dy == 0 ? shift : (textStyle_ == tsShadow ? e : dx);
    const int oy = dx == 0 && dy == 0 ? shift : (textStyle_ == tsShadow ? e : dy);
    RECT rc = TRect(0, 0, Width(), Height());
    ExtTextOutA(dc, x + ox, y + oy, ETO_CLIPPED, &rc, text.data(), UINT(text.size()), nullptr);
  });
  // The old font goes back in before the rotated one is deleted, as a font selected into a DC is
  // not to be deleted.
  SetTextAlign(dc, TA_TOP | TA_LEFT);
  SelectObject(dc, old);
  DeleteObject(rotated);
}

void TFmLabel::PaintArcText(TCanvas* c) {
  const int bw = borderWidth_, w = Width(), h = Height();
  int cx, cy, rx, ry;
  switch (centerPoint_) {
    case cpUpperLeft: cx = bw, cy = bw; break;
    case cpUpperCenter: cx = w / 2, cy = bw; break;
    case cpUpperRight: cx = w, cy = bw; break;
    case cpLeftCenter: cx = bw, cy = h / 2; break;
    case cpRightCenter: cx = w - bw, cy = h / 2; break;
    case cpLowerLeft: cx = bw, cy = h - bw; break;
    case cpLowerCenter: cx = w / 2, cy = h - bw; break;
    case cpLowerRight: cx = w - bw, cy = h - bw; break;
    default: cx = w / 2, cy = h / 2; break;
  }
  // A centre point on a side halves the radius across that side; the centre halves both; corners
  // reach the full size less two borders.
  switch (centerPoint_) {
    case cpUpperCenter:
    case cpLowerCenter: rx = w / 2 - 2 * bw, ry = h - 2 * bw; break;
    case cpLeftCenter:
    case cpRightCenter: rx = w - 2 * bw, ry = h / 2 - 2 * bw; break;
    case cpCenter: rx = w / 2 - 2 * bw, ry = h / 2 - 2 * bw; break;
    default: rx = w - 2 * bw, ry = h - 2 * bw; break;
  }
  // The characters are spaced by their width over the radius: a label with
  // no radius across has no arc to write on.
  if (rx == 0) return;
  HDC dc = c->Handle();
  const String text = Caption();
  // Each baseline runs one "Yy" height inside the ellipse, and characters stand one "w" width plus
  // 2 pixels apart along it.
  const int yy = c->TextHeight("Yy");
  const int step = c->TextWidth("w") + 2;
  SetTextAlign(dc, TA_BASELINE | TA_CENTER);
  SetBkMode(dc, TRANSPARENT);
  double theta = angle_ * std::numbers::pi / 180;
  for (char ch : text) {
    // theta 0 is straight above the centre and a falling theta moves clockwise; with rx 100 and a
    // step of 12, theta falls 0.12 radians, about 6.9 degrees, per character.
    const int x = cx - int(std::nearbyint(std::sin(theta) * (rx - yy)));
    const int y = cy - int(std::nearbyint(std::cos(theta) * (ry - yy)));
    TFont rotated;
    rotated.Assign(Font());
    // Orientation is in tenths of a degree, so each character is tilted by theta with its top away
    // from the centre.
    rotated.SetOrientation(int(std::nearbyint(theta * 1800 / std::numbers::pi)));
    HGDIOBJ old = SelectObject(dc, rotated.Handle());
    auto put = [&](int dx, int dy, TColor color) {
      ::SetTextColor(dc, ColorToRGB(color));
      TextOutA(dc, x + dx, y + dy, &ch, 1);
    };
    // A disabled arc is embossed: a highlight copy one pixel down-right under the shadow-coloured
    // character.
    if (!Enabled()) {
      put(1, 1, clBtnHighlight);
      put(0, 0, clBtnShadow);
    } else {
      DrawStyledText(put);
    }
    // The old font goes back in before rotated is destroyed at the end of the iteration.
    SelectObject(dc, old);
    theta -= double(step) / rx;
  }
  SetTextAlign(dc, TA_TOP | TA_LEFT);
}

// --- URL label ---------------------------------------------------------------------------------

namespace {

bool ShellOpen(const String& target) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  // NO_UI keeps the shell from showing its own error, so a failure only returns false for Click to
  // handle; the process handle NOCLOSEPROCESS yields is closed at once.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_DDEWAIT | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = "Open";
  info.lpFile = target.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExA(&info)) return false;
  if (info.hProcess) CloseHandle(info.hProcess);
  return true;
}

void RunCommandLine(const String& commandLine) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  // CreateProcessA may write into its command line, so it gets a writable copy; a failure is
  // ignored.
  String line = commandLine;
  if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

// The "Open with" dialog's command line, with the program's full path: a
// bare name would be looked up in the current folder first.
String OpenWithCommandLine() {
  char folder[MAX_PATH];
  const UINT n = GetSystemDirectoryA(folder, MAX_PATH);
  // Zero is a failure and MAX_PATH or more means the folder did not fit; both give an empty line,
  // which Click does not run.
  if (n == 0 || n >= MAX_PATH) return String();
  return "\"" + String(folder) + "\\RunDLL32.exe\" Shell32.dll,OpenAs_RunDLL *.htm";
}

HCURSOR HandCursor() {
  // IsWindowsVersion with 0 or 1 selects the cursor from this module's resources; otherwise the
  // system hand cursor is loaded.
  if (IsWindowsVersion(0) || IsWindowsVersion(1)) return LoadCursorA(GetModuleHandleA(nullptr), "FMCOMMON_HANDCURSOR");
  return LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));  // IDC_HAND
}

}  // namespace

TFmShellSeam& FmShell() {
  // One seam for the program, built on first use and returned by reference so its open and run
  // functions can be replaced; Click goes only through it.
  static TFmShellSeam seam{ShellOpen, RunCommandLine};
  return seam;
}

TFmURLLabel::TFmURLLabel(TComponent* owner) : TFmLabel(owner) {
  // The hand cursor is registered under crFmHandPoint, when a screen exists, before the label
  // takes it.
  if (Screen) Screen->SetCursors(crFmHandPoint, HandCursor());
  SetCursor(crFmHandPoint);
  SetTextStyle(tsNormal);
  Font()->SetColor(clHighlight);
  Font()->SetStyle(Font()->Style() | fsUnderline);
}

void TFmURLLabel::Click() {
  TFmLabel::Click();
  // A blank URL falls back to the caption; a blank caption then leaves nothing to open.
  const String target = Trim(url_).empty() ? Caption() : url_;
  if (Trim(target).empty()) return;
  // Only a successful open marks the link visited.
  if (FmShell().Open(target)) {
    SetVisited(true);
    return;
  }
  // Only a target ending in .htm, compared in upper case, gets the Open with dialog after a failed
  // open; ".html" does not match.
  if (UpperCase(ExtractFileExt(target)) != ".HTM") return;
  const String commandLine = OpenWithCommandLine();
  if (!commandLine.empty()) FmShell().Run(commandLine);
}

void TFmURLLabel::SetVisited(bool v) {
  visited_ = v;
  UpdateURLColor();
  Invalidate();
}

void TFmURLLabel::SetVisitedColor(TColor v) {
  visitedColor_ = v;
  UpdateURLColor();
  Invalidate();
}

void TFmURLLabel::SetUnvisitedColor(TColor v) {
  unvisitedColor_ = v;
  UpdateURLColor();
  Invalidate();
}

TColor TFmURLLabel::ShownTextColor() const {
  const TColor ground = GroundColor();
  // ReadableColor gets the base text colour and, twice, the colour the text actually lies on.
  return ReadableColor(TFmLabel::ShownTextColor(), ground, ground);
}

void TFmURLLabel::UpdateURLColor() { Font()->SetColor(visited_ ? visitedColor_ : unvisitedColor_); }
