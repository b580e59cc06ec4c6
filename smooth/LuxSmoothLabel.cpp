/*
 * A windowless label that draws a caption, and optionally a shadow caption beneath it, with GDI+
 * brushes over an optional fill. Every setter on a caption, its font or picture, the fill or the
 * label ends in TLuxSmoothLabel::Changed. That sizes the label when AutoSize is on, invalidates it
 * and fires OnChange. Sizing and placement both measure through a GDI+ font and string format that
 * TCaptionFont builds for each call.
 */
#include "smooth/LuxSmoothLabel.h"

#include <cmath>

// --- Caption -------------------------------------------------------------------------

TLuxSmoothLabelCaption::TLuxSmoothLabelCaption(TLuxSmoothLabel* owner) : owner_(owner) {
  font_.SetName("Tahoma");
  font_.SetSize(20);
  // Font and picture changes go through the caption's Changed, so they reach the label like any
  // setter.
  font_.OnChange = [this](TObject*) { Changed(); };
  picture_.OnChange = [this](TObject*) { Changed(); };
}

void TLuxSmoothLabelCaption::Changed() {
  if (OnChange) OnChange(this);
  if (owner_) owner_->Changed();
}

void TLuxSmoothLabelCaption::Assign(const TPersistent* source) {
  auto* s = dynamic_cast<const TLuxSmoothLabelCaption*>(source);
  if (!s) return;
  location_ = s->location_;
  left_ = s->left_;
  top_ = s->top_;
  colorStart_ = s->colorStart_;
  colorEnd_ = s->colorEnd_;
  gradientType_ = s->gradientType_;
  hatchStyle_ = s->hatchStyle_;
  opacityStart_ = s->opacityStart_;
  opacityEnd_ = s->opacityEnd_;
  {
    // The picture's own change would notify a second time.
    const TNotifyEvent onChange = std::move(picture_.OnChange);
    picture_.OnChange = nullptr;
    picture_.Assign(&s->picture_);
    picture_.OnChange = onChange;
  }
  text_ = s->text_;
  Changed();
}

void TLuxSmoothLabelCaption::SetText(const String& text) {
  if (text_ == text) return;
  text_ = text;
  // Only the main caption copies its text to the shadow; the test against this keeps the shadow
  // from calling itself. The owner then gets two Changed calls, the shadow's and this one.
  if (owner_ && owner_->AutoShadowCaption() && owner_->CaptionShadow() != this)
    owner_->CaptionShadow()->SetText(text);
  Changed();
}

void TLuxSmoothLabelCaption::SetPicture(const TLuxGDIPPicture* picture) {
  if (picture != &picture_) picture_.Assign(picture);
}

// --- Label ---------------------------------------------------------------------------

// A layout extent no caption reaches: text measured in it keeps all its lines.
constexpr float kUnboundedExtent = 10000;

// The GDI+ font, family and format of a caption, made for one measure or
// paint and freed with it.
struct TLuxSmoothLabel::TCaptionFont {
  TCaptionFont(TLuxSmoothLabelCaption& caption, bool wordWrap) {
    TFont* font = caption.Font();
    family = TGPFontFamily::ForFont(font->Name());
    int style = FontStyleRegular;
    if (font->Style() & fsBold) style |= FontStyleBold;
    if (font->Style() & fsItalic) style |= FontStyleItalic;
    if (font->Style() & fsUnderline) style |= FontStyleUnderline;
    format = std::make_unique<TGPStringFormat>(wordWrap ? 0 : StringFormatFlagsNoWrap);
    // Alignment is set only when wrapping. An unwrapped line, or plCustom, keeps the default near
    // alignment.
    if (wordWrap) {
      switch (caption.Location()) {
        case plTopCenter: case plCenterCenter: case plBottomCenter: format->SetAlignment(StringAlignmentCenter); break;
        case plTopRight: case plCenterRight: case plBottomRight: format->SetAlignment(StringAlignmentFar); break;
        case plTopLeft: case plCenterLeft: case plBottomLeft: format->SetAlignment(StringAlignmentNear); break;
        case plCustom: break;
      }
    }
    gpFont = std::make_unique<TGPFont>(family.get(), float(font->Size()), style, UnitPoint);
  }
  std::unique_ptr<TGPFontFamily> family;
  std::unique_ptr<TGPStringFormat> format;
  std::unique_ptr<TGPFont> gpFont;
};

TLuxSmoothLabel::TLuxSmoothLabel(TComponent* owner)
    : TGraphicControl(owner),
      fill_(std::make_unique<TGDIPFill>()),
      caption_(std::make_unique<TLuxSmoothLabelCaption>(this)),
      captionShadow_(std::make_unique<TLuxSmoothLabelCaption>(this)) {
  // A new label is 280 by 50. A label dropped on a form at design time, and not being loaded, gets
  // a sample text in both captions.
  ChangeBounds(0, 0, 280, 50);
  SetControlStyle(ControlStyle() | csReplicatable);
  fill_->OnChange = [this](TObject*) { Changed(); };
  if (IsDesigning() && !IsLoading()) {
    caption_->SetText("LuxSmoothLabel");
    captionShadow_->SetText("LuxSmoothLabel");
  }
}

TLuxSmoothLabel::~TLuxSmoothLabel() = default;

void TLuxSmoothLabel::Changed() {
  // Sizing comes before Invalidate so that the repaint uses the new bounds.
  if (autoSize_) DoAutoSize();
  Invalidate();
  if (OnChange) OnChange(this);
}

void TLuxSmoothLabel::SetAutoSize(bool v) {
  autoSize_ = v;
  DoAutoSize();
}

void TLuxSmoothLabel::SetFill(const TGDIPFill* fill) {
  if (fill != fill_.get()) fill_->Assign(fill);
  Changed();
}

void TLuxSmoothLabel::SetCaption(const TLuxSmoothLabelCaption* caption) {
  if (caption != caption_.get()) caption_->Assign(caption);
  Changed();
}

void TLuxSmoothLabel::SetCaptionShadow(const TLuxSmoothLabelCaption* caption) {
  if (caption != captionShadow_.get()) captionShadow_->Assign(caption);
  Changed();
}

void TLuxSmoothLabel::Assign(const TPersistent* source) {
  auto* s = dynamic_cast<const TLuxSmoothLabel*>(source);
  if (!s) return;
  autoShadowCaption_ = s->autoShadowCaption_;
  autoSize_ = s->autoSize_;
  // Each sub-Assign already notifies while wordWrap_ and the flags below are still old. The final
  // Changed sizes and repaints with everything copied.
  fill_->Assign(s->fill_.get());
  caption_->Assign(s->caption_.get());
  captionShadow_->Assign(s->captionShadow_.get());
  transparent_ = s->transparent_;
  wordWrap_ = s->wordWrap_;
  textRendering_ = s->textRendering_;
  captionShadowVisible_ = s->captionShadowVisible_;
  captionShadowOffsetTop_ = s->captionShadowOffsetTop_;
  captionShadowOffsetLeft_ = s->captionShadowOffsetLeft_;
  Changed();
}

void TLuxSmoothLabel::Loaded() {
  TGraphicControl::Loaded();
  if (autoSize_) DoAutoSize();
}

void TLuxSmoothLabel::Resize() {
  TGraphicControl::Resize();
  if (autoSize_) DoAutoSize();
}

void TLuxSmoothLabel::DoAutoSize() {
  if (sizing_) return;
  // If the owner's window has no handle yet, sizing waits; Loaded, Resize or a later change tries
  // again.
  if (auto* owner = dynamic_cast<TWinControl*>(Owner()); owner && !owner->HandleAllocated()) return;
  sizing_ = true;
  TGPRectF bounds;
  {
    // A screen-compatible memory DC serves only for measuring. The graphics object dies in its own
    // scope before the DC is deleted.
    HDC dc = CreateCompatibleDC(nullptr);
    {
      TGPGraphics g(dc);
      TCaptionFont font(*caption_, wordWrap_);
      g.MeasureString(caption_->Text(), font.gpFont.get(), TGPRectF(0, 0, kUnboundedExtent, kUnboundedExtent),
                      font.format.get(), bounds);
    }
    DeleteDC(dc);
  }
  // Only the main caption is measured, plus 2 pixels each way: a 57.4 by 23.6 text gives a 59 by
  // 26 label.
  SetBounds(Left(), Top(), int(std::lrint(bounds.Width + 2)), int(std::lrint(bounds.Height + 2)));
  sizing_ = false;
}

namespace {

int TextHint(TTextRenderingHint rendering) {
  return rendering == tClearType ? TextRenderingHintClearTypeGridFit : TextRenderingHintAntiAliasGridFit;
}

ARGB CaptionStart(const TLuxSmoothLabelCaption& caption) {
  return ColorToARGB(caption.OpacityStart(), caption.ColorStart());
}

ARGB CaptionEnd(const TLuxSmoothLabelCaption& caption) {
  // With no end colour, the gradient runs from the start colour to itself, which gives a solid
  // fill.
  return caption.ColorEnd() == clNone ? CaptionStart(caption) : ColorToARGB(caption.OpacityEnd(), caption.ColorEnd());
}

}  // namespace

void TLuxSmoothLabel::PaintTo(TCanvas* canvas) {
  // Below 2 pixels either way, the area would be empty once the right and bottom pixels are
  // dropped.
  if (Width() < 2 || Height() < 2) return;
  TGPGraphics g(canvas->Handle());
  TGPRectF area(0, 0, float(Width() - 1), float(Height() - 1));
  // The fill paints the background and returns the area used to place the captions.
  if (!transparent_) area = fill_->Fill(&g, area);
  if (!captionShadow_->Text().empty() && captionShadowVisible_)
    DrawCaption(g, *captionShadow_, captionShadowOffsetLeft_, captionShadowOffsetTop_, area);
  if (!caption_->Text().empty()) DrawCaption(g, *caption_, 0, 0, area);
}

void TLuxSmoothLabel::DrawCaption(TGPGraphics& g, TLuxSmoothLabelCaption& caption, int leftOffset, int topOffset,
                                  const TGPRectF& area) {
  TCaptionFont font(caption, wordWrap_);
  TGPRectF bounds;
  // Measured in the area's width but not its height: a layout rectangle
  // that is lower than the text leaves out the lines it cuts, and the text
  // would be placed, and clipped, as if it had only the others.
  const TGPRectF column(area.X, area.Y, area.Width, kUnboundedExtent);
  g.MeasureString(caption.Text(), font.gpFont.get(), column, font.format.get(), bounds);
  const float tw = bounds.Width, th = bounds.Height;

  // Offsets from the label's origin, not from the area's corner.
  float px = 0, py = 0;
  const TLuxSmoothLabelLocation location = caption.Location();
  if (location == plCustom) {
    // A custom location reads the main caption's Left and Top for either caption, so the shadow
    // differs from it only by its offsets.
    px = float(caption_->Left());
    py = float(caption_->Top());
  } else {
    const float dx = area.Width - tw, dy = area.Height - th;
    // Locations run row by row, three to a row. plBottomRight = 8 gives column 2 and row 2, so px
    // = dx and py = dy, while plCenterCenter = 4 centres both ways. A text wider than the area
    // makes dx negative and shifts the text left.
    const int column = location % 3, row = location / 3;
    px = column == 0 ? 0 : column == 1 ? dx / 2 : dx;
    py = row == 0 ? 0 : row == 1 ? dy / 2 : dy;
  }
  const float x = float(leftOffset) + px + float(fill_->ShadowOffset());
  const float y = float(topOffset) + py + float(fill_->ShadowOffset());

  g.SetTextRenderingHint(TextHint(textRendering_));
  // Radial, angle, path and none draw no text.
  const std::unique_ptr<TGPBrush> brush = CreateTextBrush(caption.GradientType(), TGPRectF(x, y, tw, th),
                                                          CaptionStart(caption), CaptionEnd(caption),
                                                          caption.HatchStyle(), caption.Picture());
  // The brush spans the text box, so a gradient runs across the text's extent rather than the
  // whole label.
  if (brush) g.DrawString(caption.Text(), font.gpFont.get(), TGPRectF(x, y, tw, th), font.format.get(), brush.get());
}
