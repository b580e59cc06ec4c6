// What the splash screen shows: its texts, items and list, and the progress
// bar with its appearance.
#include "smooth/LuxSmoothSplashScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/OsFiles.h"
#include "smooth/LuxMiniHtmlRender.h"
#include "smooth/LuxSmoothSplashScreenShared.h"

using namespace splash_shared;

namespace {

// Interval of the bar's animation timer. With the glow rules in AnimationTick, a glow sweep starts
// only after 150 ticks, because the counter rises by 10 per tick up to 1500.
constexpr unsigned kAnimationMs = 10;

// Gives every font that is set up here the Tahoma face. It returns the pointer, but each caller
// uses it only as a statement.
TFont* TahomaFont(TFont& font) {
  font.SetName("Tahoma");
  return &font;
}

// The copy from an object of dest's own class; from any other source, what
// the class does with it (the base's error, or nothing).
template <class T>
void AssignOwnClass(T& dest, const TPersistent* source, bool ignoreOthers) {
  // A null source or one of another class fails the dynamic_cast and goes to the else branch.
  // ignoreOthers then decides whether TPersistent::Assign sees it.
  if (auto* own = dynamic_cast<const T*>(source)) dest.Assign(*own);
  else if (!ignoreOthers) dest.TPersistent::Assign(source);
}

}  // namespace

// --- Content --------------------------------------------------------------------------------

TSplashHeadingText::TSplashHeadingText() { TahomaFont(font_); }

// ignoreOthers is false, so a source of another class reaches TPersistent::Assign.
void TSplashHeadingText::Assign(const TPersistent* source) { AssignOwnClass(*this, source, false); }

// The fields are written directly, not through SetText, so copying never fires OnChange. OnChange
// itself is not copied and stays with this object.
void TSplashHeadingText::Assign(const TSplashHeadingText& s) {
  text_ = s.text_;
  font_.Assign(&s.font_);
  picture_.Assign(&s.picture_);
  Location = s.Location;
  PosX = s.PosX;
  PosY = s.PosY;
  ColorStart = s.ColorStart;
  ColorEnd = s.ColorEnd;
  OpacityStart = s.OpacityStart;
  OpacityEnd = s.OpacityEnd;
  GradientType = s.GradientType;
  HatchStyle = s.HatchStyle;
  Angle = s.Angle;
}

// The comparison comes first, so setting the same text again raises no change.
void TSplashHeadingText::SetText(const String& text) {
  if (text_ == text) return;
  text_ = text;
  if (OnChange) OnChange(this);
}

// Only ProgramVersion gets PosX 80; ProgramName keeps its default position and is the only bold
// heading.
TBasicProgramInfo::TBasicProgramInfo() {
  TahomaFont(copyRightFont_);
  ProgramName.Font()->SetSize(14);
  ProgramName.Font()->SetStyle(fsBold);
  ProgramVersion.Font()->SetSize(14);
  ProgramVersion.PosX = 80;
  // Both headings report through this one handler, so a change to either one reaches the listener
  // as a change of the program info itself.
  auto changed = [this](TObject*) {
    if (OnChange) OnChange(this);
  };
  ProgramName.OnChange = changed;
  ProgramVersion.OnChange = changed;
}

void TBasicProgramInfo::Assign(const TPersistent* source) { AssignOwnClass(*this, source, false); }

// The headings are copied through their typed Assign, which neither fires nor replaces their
// OnChange. The handlers wired in the constructor survive, and the copy raises no notification.
void TBasicProgramInfo::Assign(const TBasicProgramInfo& s) {
  AutoLoad = s.AutoLoad;
  ProgramName.Assign(s.ProgramName);
  ProgramVersion.Assign(s.ProgramVersion);
  CopyRight = s.CopyRight;
  copyRightFont_.Assign(&s.copyRightFont_);
  CopyRightLocation = s.CopyRightLocation;
  CopyRightPosX = s.CopyRightPosX;
  CopyRightPosY = s.CopyRightPosY;
}

TSplashItem::TSplashItem(TCollection* items) : TCollectionItem(items) {}

void TSplashItem::Assign(const TPersistent* source) { AssignOwnClass(*this, source, false); }

void TSplashItem::Assign(const TSplashItem& s) {
  Text = s.Text;
  font_.Assign(&s.font_);
  picture_.Assign(&s.picture_);
  ImageIndex = s.ImageIndex;
  PosX = s.PosX;
  PosY = s.PosY;
  Tag = s.Tag;
}

void TSplashListItem::Assign(const TPersistent* source) { AssignOwnClass(*this, source, false); }

void TSplashListItem::Assign(const TSplashListItem& s) {
  htmlText_ = s.htmlText_;
  Tag = s.Tag;
}

// The count never drops below zero. The owner is told only when the outermost update ends, so a
// stray EndUpdate at zero still notifies.
void TSplashListItem::EndUpdate() {
  if (updateCount_ > 0) --updateCount_;
  // An item without a collection notifies no one. The static_cast requires the collection to be a
  // TSplashListItems.
  if (updateCount_ == 0 && Collection()) static_cast<TSplashListItems*>(Collection())->NotifyOwner();
}

void TListItemsRect::Assign(const TPersistent* source) { AssignOwnClass(*this, source, false); }

void TListItemsRect::Assign(const TListItemsRect& s) {
  Left = s.Left;
  Top = s.Top;
  Width = s.Width;
  Height = s.Height;
}

TSplashListItemsSettings::TSplashListItemsSettings() { TahomaFont(htmlFont_); }

void TSplashListItemsSettings::Assign(const TPersistent* source) { AssignOwnClass(*this, source, false); }

void TSplashListItemsSettings::Assign(const TSplashListItemsSettings& s) {
  Rect.Assign(s.Rect);
  Space = s.Space;
  htmlFont_.Assign(&s.htmlFont_);
  HTMLURLColor = s.HTMLURLColor;
  HTMLShadowColor = s.HTMLShadowColor;
  HTMLShadowOffset = s.HTMLShadowOffset;
}

// Font changes are forwarded as changes of the text, so a listener sees one kind of event.
TLuxSplashHTMLText::TLuxSplashHTMLText() {
  TahomaFont(font_);
  font_.OnChange = [this](TObject*) { Changed(); };
}

void TLuxSplashHTMLText::Changed() {
  if (OnChange) OnChange(this);
}

// ignoreOthers is true: a source of another class is dropped silently, unlike with the heading
// classes.
void TLuxSplashHTMLText::Assign(const TPersistent* source) { AssignOwnClass(*this, source, true); }

// All fields are copied first and a single Changed follows, so listeners see only the finished
// copy.
void TLuxSplashHTMLText::Assign(const TLuxSplashHTMLText& s) {
  text_ = s.text_;
  font_.Assign(&s.font_);
  location_ = s.location_;
  left_ = s.left_;
  top_ = s.top_;
  urlColor_ = s.urlColor_;
  shadowColor_ = s.shadowColor_;
  shadowOffset_ = s.shadowOffset_;
  Changed();
}

// Unlike the heading's SetText, these setters notify even when the value is unchanged.
void TLuxSplashHTMLText::SetText(const String& v) { text_ = v, Changed(); }
void TLuxSplashHTMLText::SetLocation(TLuxSmoothSplashScreenLocation v) { location_ = v, Changed(); }
void TLuxSplashHTMLText::SetLeft(int v) { left_ = v, Changed(); }
void TLuxSplashHTMLText::SetTop(int v) { top_ = v, Changed(); }
void TLuxSplashHTMLText::SetURLColor(TColor v) { urlColor_ = v, Changed(); }
void TLuxSplashHTMLText::SetShadowColor(TColor v) { shadowColor_ = v, Changed(); }
void TLuxSplashHTMLText::SetShadowOffset(int v) { shadowOffset_ = v, Changed(); }

// Hooking the fill and the HTML text makes nested edits reach the collection's owner. The final
// Changed tells the owner that a new item exists.
TLuxSplashTopLayerItem::TLuxSplashTopLayerItem(TCollection* items) : TCollectionItem(items) {
  fill_.OnChange = [this](TObject*) { Changed(); };
  htmlText_.OnChange = [this](TObject*) { Changed(); };
  Changed();
}

// Destruction notifies too, so the owner learns that the layer item is gone.
TLuxSplashTopLayerItem::~TLuxSplashTopLayerItem() { Changed(); }

void TLuxSplashTopLayerItem::Changed() {
  // The static_cast requires the owning collection to be a TLuxSplashTopLayerItems.
  if (Collection()) static_cast<TLuxSplashTopLayerItems*>(Collection())->NotifyOwner();
}

void TLuxSplashTopLayerItem::Assign(const TPersistent* source) { AssignOwnClass(*this, source, true); }

// The nested Assigns may already notify through the hooks set in the constructor. The closing
// Changed covers the plain fields.
void TLuxSplashTopLayerItem::Assign(const TLuxSplashTopLayerItem& s) {
  visible_ = s.visible_;
  align_ = s.align_;
  left_ = s.left_;
  top_ = s.top_;
  width_ = s.width_;
  height_ = s.height_;
  fill_.Assign(&s.fill_);
  htmlText_.Assign(s.htmlText_);
  Changed();
}

void TLuxSplashTopLayerItem::SetFill(const TGDIPFill* fill) {
  // Passing the item's own fill is a no-op rather than a self-copy.
  if (fill == &fill_) return;
  fill_.Assign(fill);
  Changed();
}

void TLuxSplashTopLayerItem::SetHTMLText(const TLuxSplashHTMLText* text) {
  if (text == &htmlText_) return;
  htmlText_.Assign(text);
  Changed();
}

// Generates setters that return early when the value is unchanged, so only real changes notify the
// collection.
#define QE_TOP_LAYER_SETTER(Name, field, Type) \
  void TLuxSplashTopLayerItem::Set##Name(Type v) { \
    if (field == v) return;                        \
    field = v;                                     \
    Changed();                                     \
  }
QE_TOP_LAYER_SETTER(Visible, visible_, bool)
QE_TOP_LAYER_SETTER(Align, align_, TAlign)
QE_TOP_LAYER_SETTER(Left, left_, int)
QE_TOP_LAYER_SETTER(Top, top_, int)
QE_TOP_LAYER_SETTER(Width, width_, int)
QE_TOP_LAYER_SETTER(Height, height_, int)
#undef QE_TOP_LAYER_SETTER

// --- The progress appearance ------------------------------------------------------------------

TGDIPSplashProgress::TGDIPSplashProgress() {
  TahomaFont(font_);
  TahomaFont(progressFont_);
  auto changed = [this](TObject*) { Changed(); };
  // The chained assignment hands the same handler to both fills, and the next line does the same
  // for both fonts.
  backGroundFill_.OnChange = progressFill_.OnChange = changed;
  font_.OnChange = progressFont_.OnChange = changed;
}

void TGDIPSplashProgress::Changed() {
  // The sender passed is nullptr, not this object.
  if (OnChange) OnChange(nullptr);
}

void TGDIPSplashProgress::Assign(const TPersistent* source) {
  // Sources of any other class are ignored, without calling the base class.
  if (auto* s = dynamic_cast<const TGDIPSplashProgress*>(source)) Assign(*s);
}

void TGDIPSplashProgress::Assign(const TGDIPSplashProgress& s) {
  // The handler is parked while the nested fills and fonts are assigned, because their OnChange
  // hooks call Changed. Restoring it afterwards yields exactly one notification.
  const TNotifyEvent notify = std::move(OnChange);
  OnChange = nullptr;  // one notification for the whole copy
  backGroundFill_.Assign(&s.backGroundFill_);
  progressFill_.Assign(&s.progressFill_);
  font_.Assign(&s.font_);
  progressFont_.Assign(&s.progressFont_);
  valueFormat_ = s.valueFormat_;
  valueType_ = s.valueType_;
  valuePosition_ = s.valuePosition_;
  valuePositionLeft_ = s.valuePositionLeft_;
  valuePositionTop_ = s.valuePositionTop_;
  valueVisible_ = s.valueVisible_;
  shadows_ = s.shadows_;
  overlays_ = s.overlays_;
  visible_ = s.visible_;
  left_ = s.left_, top_ = s.top_, width_ = s.width_, height_ = s.height_;
  minimum_ = s.minimum_, maximum_ = s.maximum_, step_ = s.step_, position_ = s.position_;
  glowAnimation_ = s.glowAnimation_;
  progressAnimation_ = s.progressAnimation_;
  OnChange = notify;
  Changed();
}

void TGDIPSplashProgress::SetValueFormat(const String& v) { Set(valueFormat_, v); }
void TGDIPSplashProgress::SetValueType(TGDIPProgressValueType v) { Set(valueType_, v); }
void TGDIPSplashProgress::SetValuePosition(TGDIPProgressValuePosition v) { Set(valuePosition_, v); }
void TGDIPSplashProgress::SetValuePositionLeft(int v) { Set(valuePositionLeft_, v); }
void TGDIPSplashProgress::SetValuePositionTop(int v) { Set(valuePositionTop_, v); }
void TGDIPSplashProgress::SetValueVisible(bool v) { Set(valueVisible_, v); }
void TGDIPSplashProgress::SetShadows(bool v) { Set(shadows_, v); }
void TGDIPSplashProgress::SetOverlays(bool v) { Set(overlays_, v); }
// Unlike the other setters, this one notifies even when visibility does not change.
void TGDIPSplashProgress::SetVisible(bool v) {
  visible_ = v;
  Changed();
}
void TGDIPSplashProgress::SetLeft(int v) { Set(left_, v); }
void TGDIPSplashProgress::SetTop(int v) { Set(top_, v); }
void TGDIPSplashProgress::SetWidth(int v) { Set(width_, v); }
void TGDIPSplashProgress::SetHeight(int v) { Set(height_, v); }
void TGDIPSplashProgress::SetMinimum(double v) { Set(minimum_, v); }
void TGDIPSplashProgress::SetMaximum(double v) { Set(maximum_, v); }
void TGDIPSplashProgress::SetStep(double v) { Set(step_, v); }
void TGDIPSplashProgress::SetPosition(double v) { Set(position_, v); }

TGPRectF TGDIPSplashProgress::InnerRect(const TRect& r) const {
  // Right and bottom are pulled in by one pixel. A 150x17 rect at 0,0 gives 0,0 to 149,16. A
  // border then trims d from each side: with d=1 the rect is 1,1 to 148,15, which is 147 wide and
  // 14 high.
  float l = float(r.Left), t = float(r.Top), rt = float(r.Right - 1), b = float(r.Bottom - 1);
  if (backGroundFill_.BorderColor() != clNone) {
    const float d = float(BorderExtent(backGroundFill_.BorderWidth()));
    l += d, t += d, rt -= d, b -= d;
  }
  return TGPRectF(l, t, rt - l, b - t);
}

TGPRectF TGDIPSplashProgress::ProgressRect(const TGPRectF& inner, double minimum, double maximum,
                                           double position) const {
  const int bw = progressFill_.BorderWidth();
  const bool border = progressFill_.BorderColor() != clNone && bw > 0;
  const double w = border ? inner.Width - bw : inner.Width;
  // The filled width is the position's share of the range times w, capped at w. For example, with
  // w 147, range 0 to 100 and position 50, it is 73.5. An empty or reversed range fills nothing,
  // and a position below minimum gives a negative width.
  const double filled = maximum - minimum > 0 ? std::min(w, (position - minimum) / (maximum - minimum) * w) : 0;
  // A bordered fill is shifted in by half the border width and loses the full border width in
  // height.
  if (border)
    return TGPRectF(inner.X + bw / 2.0f, inner.Y + bw / 2.0f, float(filled), inner.Height - float(bw));
  return TGPRectF(inner.X, inner.Y, float(filled), inner.Height);
}

void TGDIPSplashProgress::Draw(TGPGraphics& g, const TRect& rect, double minimum, double maximum, double position) {
  // The background covers the whole rect less one pixel on the right and bottom, so the border
  // sits outside the inner rect.
  backGroundFill_.Fill(&g, TGPRectF(float(rect.Left), float(rect.Top), float(rect.Right - rect.Left - 1),
                                    float(rect.Bottom - rect.Top - 1)));
  const TGPRectF inner = InnerRect(rect);
  const TGPRectF progress = ProgressRect(inner, minimum, maximum, position);
  // Negative or zero widths are skipped, so nothing is filled or shaded for an empty bar.
  if (progress.Width > 0) {
    progressFill_.Fill(&g, progress);
    DrawShadows(g, progress);
  }
  DrawShadows(g, inner);
  if (valueVisible_) DrawValue(g, rect, inner, progress, minimum, maximum, position);
  if (overlays_) DrawOverlays(g, inner);
}

// Darkens 10 pixels at each end of r, from alpha 30 at the edge to transparent inward. The brush
// rect is a pixel larger on each side so the gradient covers the whole strip.
void TGDIPSplashProgress::DrawShadows(TGPGraphics& g, const TGPRectF& r) {
  if (!shadows_) return;
  auto strip = [&](float x, ARGB from, ARGB to) {
    TGPLinearGradientBrush brush(TGPRectF(x - 1, r.Y - 1, 12, r.Height + 2), from, to, 1 /* horizontal */);
    g.FillRectangle(&brush, x, r.Y, 10, r.Height);
  };
  strip(r.X, ComposeARGB(30, 0, 0, 0), ComposeARGB(0, 0, 0, 0));
  strip(r.X + r.Width - 10, ComposeARGB(0, 0, 0, 0), ComposeARGB(30, 0, 0, 0));
}

// Adds a white gloss over the top 1/2.5 of the height, fading downward, and a white band over the
// bottom fifth that grows opaque toward the edge. For a height of 15 these bands are 6 and 3
// pixels.
void TGDIPSplashProgress::DrawOverlays(TGPGraphics& g, const TGPRectF& r) {
  auto band = [&](float y, float h, ARGB from, ARGB to) {
    TGPLinearGradientBrush brush(TGPRectF(r.X - 1, y - 1, r.Width + 2, h + 2), from, to, 0 /* vertical */);
    g.FillRectangle(&brush, r.X, y, r.Width, h);
  };
  band(r.Y, r.Height / 2.5f, ComposeARGB(180, 255, 255, 255), ComposeARGB(0, 255, 255, 255));
  band(r.Y + r.Height - r.Height / 5, r.Height / 5, ComposeARGB(0, 255, 255, 255), ComposeARGB(255, 255, 255, 255));
}

String TGDIPSplashProgress::ValueText(double value) const {
  // Exactly one conversion of f, e, g (or upper case) with flags, width and
  // precision, and "%%" anywhere; any other text is shown as it stands.
  const String& f = valueFormat_;
  // For example, "%.1f %%" has one conversion and shows "50.0 %". "%d" and "%.1f of %.1f" are
  // returned as written, because 'd' is not accepted and the second has two conversions.
  int conversions = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '%') continue;
    if (i + 1 < f.size() && f[i + 1] == '%') {
      ++i;
      continue;
    }
    size_t k = i + 1;
    while (k < f.size() && std::strchr("-+ #0", f[k])) ++k;
    while (k < f.size() && f[k] >= '0' && f[k] <= '9') ++k;
    if (k < f.size() && f[k] == '.') {
      ++k;
      while (k < f.size() && f[k] >= '0' && f[k] <= '9') ++k;
    }
    // The limit of 8 between '%' and the conversion letter bounds the spec; "%08.3f" spans 5.
    if (k >= f.size() || !std::strchr("feEgG", f[k]) || k - i > 8) return f;
    ++conversions;
    i = k;
  }
  if (conversions != 1) return f;
  char text[128];
  // Output longer than 127 characters is cut to fit the 128-byte buffer.
  std::snprintf(text, sizeof text, f.c_str(), value);
  return text;
}

void TGDIPSplashProgress::DrawValue(TGPGraphics& g, const TRect& rect, const TGPRectF& inner,
                                    const TGPRectF& progress, double minimum, double maximum, double position) {
  // Taking min and max of the ends keeps the clamp valid for a reversed range. For a percentage, a
  // position of 50 in 0 to 200 gives 25.
  const double p = std::clamp(position, std::min(minimum, maximum), std::max(minimum, maximum));
  const double value =
      valueType_ == vtPercentage ? (minimum < maximum ? (p - minimum) / (maximum - minimum) * 100 : maximum) : p;
  const String text = ValueText(value);
  TGPStringFormat format(0, 0);
  TGPRectF box;
  {
    // Measuring always uses font_, even if the text is then drawn in progressFont_. The scope
    // frees the GDI+ font right after measuring.
    const std::unique_ptr<TGPFont> measuring(TGPGraphics::FontFromTFont(&font_));
    g.MeasureString(text, measuring.get(), TGPPointF(0, 0), &format, box);
  }
  const float tw = box.Width, th = box.Height;
  // Vertically the text is centered on the inner height, measured from rect.Top. vpCustom
  // overrides both coordinates.
  float x = 0, y = rect.Top + (inner.Height - th) / 2;
  switch (valuePosition_) {
    // When the text is wider than the filled part, both progress-relative positions fall back to
    // the left of the inner rect. For example, a fill of 30 with text 40 wide draws at inner.X.
    case vpProgressCenter: x = progress.Width >= tw ? inner.X + (progress.Width - tw) / 2 : inner.X; break;
    case vpProgressRight: x = progress.Width >= tw ? inner.X + progress.Width - tw : inner.X; break;
    case vpCenter: x = rect.Left + (inner.Width - tw) / 2; break;
    case vpLeft: x = inner.X; break;
    case vpRight: x = rect.Left + inner.Width - tw; break;
    case vpCustom:
      x = float(rect.Left + valuePositionLeft_);
      y = float(rect.Top + valuePositionTop_);
      break;
  }
  // progressFont_ is used once the fill reaches past the text's middle, otherwise font_. For
  // example, with the fill ending at 73.5 and text at x 50 that is 40 wide, the middle is 70, so
  // progressFont_ is chosen.
  TFont* font = progress.X + progress.Width > x + tw / 2 ? &progressFont_ : &font_;
  TGPSolidBrush brush(ColorToOpaqueARGB(font->Color()));
  const std::unique_ptr<TGPFont> drawing(TGPGraphics::FontFromTFont(font));
  g.DrawString(text, drawing.get(), TGPPointF(x, y), &format, &brush);
}

// --- The progress control -----------------------------------------------------------------

TLuxSplashProgressBar::TLuxSplashProgressBar(TComponent* owner) : TGraphicControl(owner) {
  // Default size 150 by 17 until an appearance sets the bounds.
  SetBounds(0, 0, 150, 17);
  // Any change to the appearance repositions and reconfigures the bar.
  appearance_.OnChange = [this](TObject*) { ApplyAppearance(); };
  timer_ = new TTimer(this);
  // The bar's own: a form that holds the bar does not hold its timer.
  timer_->SetSubComponent(true);
  // The tick keeps running whether or not any animation is on; AnimationTick decides what to do.
  timer_->SetInterval(kAnimationMs);
  timer_->SetOnTimer([this](TObject*) { AnimationTick(); });
}

// Sources that are not progress bars go to TGraphicControl::Assign.
void TLuxSplashProgressBar::Assign(const TPersistent* source) {
  auto* s = dynamic_cast<const TLuxSplashProgressBar*>(source);
  if (!s) {
    TGraphicControl::Assign(source);
    return;
  }
  // The range is set before the position so the position is clamped against the copied range.
  // SetAppearance then runs ApplyAppearance, so the copied appearance's bounds, range and position
  // win.
  SetStep(s->step_);
  SetMinimum(s->minimum_);
  SetMaximum(s->maximum_);
  SetPosition(s->position_);
  SetGlowAnimation(s->glowAnimation_);
  SetProgressAnimation(s->progressAnimation_);
  SetAppearance(&s->appearance_);
  Invalidate();
}

void TLuxSplashProgressBar::SetAppearance(const TGDIPSplashProgress* value) {
  // appearance_.Assign already ends in ApplyAppearance through OnChange. The explicit call covers
  // being handed the bar's own appearance.
  if (value != &appearance_) appearance_.Assign(*value);
  ApplyAppearance();
}

// Every change of the appearance lands here: the bar takes its place, its
// range and its position from it.
void TLuxSplashProgressBar::ApplyAppearance() {
  // Minimum goes before maximum and position, so a raised minimum can lift the position before the
  // new position is clamped.
  SetBounds(appearance_.Left(), appearance_.Top(), appearance_.Width(), appearance_.Height());
  SetVisible(appearance_.Visible());
  SetStep(appearance_.Step());
  SetMinimum(appearance_.Minimum());
  SetMaximum(appearance_.Maximum());
  SetPosition(appearance_.Position());
  // The animation flags are written directly, skipping the setters' Invalidate and SetPosition.
  // The one Invalidate below repaints for all of it.
  glowAnimation_ = appearance_.GlowAnimation();
  progressAnimation_ = appearance_.ProgressAnimation();
  Invalidate();
  if (OnChange) OnChange(this);
}

// Without the progress animation the bar shows the position at once.
void TLuxSplashProgressBar::SetPosition(double value) {
  // Using max(minimum, maximum) as the upper end keeps std::clamp valid when minimum exceeds
  // maximum. With range 0 to 100, a value of 120 becomes 100; with minimum 10 and maximum 5, any
  // value becomes 10.
  position_ = std::clamp(value, minimum_, std::max(minimum_, maximum_));
  target_ = position_;
  // With animation on, only the target is set here, and AnimationTick walks current_ toward it.
  if (progressAnimation_) return;
  current_ = position_;
  if (OnPositionChanged) OnPositionChanged(this, position_);
  Invalidate();
}

void TLuxSplashProgressBar::SetMaximum(double value) {
  if (value == maximum_) return;
  maximum_ = value;
  // Lowering the maximum below the position pulls the target down. Without animation, the bar
  // jumps there at once.
  if (value < position_) {
    target_ = value;
    if (!progressAnimation_) position_ = current_ = value;
  }
  Invalidate();
}

void TLuxSplashProgressBar::SetMinimum(double value) {
  if (value == minimum_) return;
  minimum_ = value;
  if (value > position_) {
    target_ = value;
    if (!progressAnimation_) position_ = current_ = value;
  }
  Invalidate();
}

void TLuxSplashProgressBar::SetStep(double value) {
  if (value == step_) return;
  step_ = value;
  Invalidate();
}

void TLuxSplashProgressBar::SetGlowAnimation(bool value) {
  if (value == glowAnimation_) return;
  glowAnimation_ = value;
  Invalidate();
}

void TLuxSplashProgressBar::SetProgressAnimation(bool value) {
  if (value == progressAnimation_) return;
  progressAnimation_ = value;
  Invalidate();
  // Turning the animation off reruns SetPosition, so current_ catches up and OnPositionChanged
  // fires.
  if (!value) SetPosition(position_);
}

void TLuxSplashProgressBar::AnimationTick() {
  // No animation happens in the designer or while the component is loading.
  if (IsDesigning() || IsLoading()) return;
  if (progressAnimation_) {
    const double distance = std::fabs(target_ - current_);
    if (distance < 0.000001) {
      current_ = position_ = target_;
      if (OnPositionChanged) OnPositionChanged(this, position_);
    } else {
      // Each tick covers one fifteenth of the remaining distance, so motion slows near the target.
      // From 0 to 100 the steps are about 6.67, then 6.22, and so on, never below 1e-6.
      const double step = std::max(distance / 15, 0.000001);
      current_ += target_ > current_ ? step : -step;
      position_ = current_;
      if (OnPositionChanged) OnPositionChanged(this, position_);
      Invalidate();
    }
  }
  if (glowAnimation_ && position_ > minimum_) {
    // Once the counter reaches 1500, the glow moves 3 pixels per tick.
    if (glowCounter_ >= 1500) glowX_ += 3;
    const TGPRectF inner = appearance_.InnerRect(TRect(0, 0, Width(), Height()));
    // While the glow is within the fill, the counter keeps rising. Once it passes the fill's
    // width, the glow restarts at -40 with a zero counter, giving another 150-tick pause before
    // the next sweep.
    if (appearance_.ProgressRect(inner, minimum_, maximum_, position_).Width >= glowX_) {
      glowCounter_ += 10;
    } else {
      glowCounter_ = 0;
      glowX_ = -40;
    }
    Invalidate();
  }
}

void TLuxSplashProgressBar::Paint() {
  TGPGraphics g(Canvas()->Handle());
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  g.SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
  appearance_.Draw(g, TRect(0, 0, Width(), Height()), minimum_, maximum_, position_);
  // The glow is drawn after the appearance so it lies over the fill.
  if (glowAnimation_ && position_ > 0) DrawGlow(g);
}

void TLuxSplashProgressBar::DrawGlow(TGPGraphics& g) {
  const TGPRectF inner = appearance_.InnerRect(TRect(0, 0, Width(), Height()));
  const TGPRectF progress = appearance_.ProgressRect(inner, minimum_, maximum_, position_);
  // Clipping to the filled rect keeps the glow off the background.
  TGPRegion clip(progress);
  g.SetClip(&clip);
  const float x = float(glowX_);
  auto strip = [&](float left, ARGB from, ARGB to) {
    TGPLinearGradientBrush brush(TGPRectF(left - 1, inner.Y - 1, 32, inner.Height + 2), from, to, 1);
    g.FillRectangle(&brush, left, inner.Y, 30, inner.Height);
  };
  // Two 30-pixel strips meet at glowX_, rising to alpha 120 and falling again, which forms a
  // 60-pixel highlight centered on glowX_.
  strip(x - 30, ComposeARGB(0, 255, 255, 255), ComposeARGB(120, 255, 255, 255));
  strip(x, ComposeARGB(120, 255, 255, 255), ComposeARGB(0, 255, 255, 255));
  // Resetting the clip keeps later drawing on this graphics object from being cut to the fill.
  g.ResetClip();
}
