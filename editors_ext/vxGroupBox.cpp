// The group box editor: its panel style, its layout (the caption rectangle
// of the portable rules, or the skin's caption band), its painting, and the
// caption it moves into the non-client area under a skin.
#include "editors_ext/vxGroupBox.h"

#include <algorithm>

#include "foundation/vdOffice11.h"
#include "foundation/vdThemeManager.h"
#include "foundation/vdUxTheme.h"
#include "foundation/vxLookAndFeelPaintersNative.h"
#include "foundation/vxLookAndFeelPaintersOffice11.h"

namespace {

// Pixels the portable caption layout reserves for the shadow when the view info has one; it is
// passed to vxGroupCaptionRect.
constexpr int kShadowSize = 3;

// True for a caption on the top or bottom edge, where the text runs across rather than down.
bool IsHorizontalSide(int side) { return side == vxgcpTop || side == vxgcpBottom; }

// The border on side in vxBorder form.
TvxBorders SideBorder(int side) {
  switch (side) {
    case vxgcpTop: return vxBorder(bTop);
    case vxgcpBottom: return vxBorder(bBottom);
    case vxgcpLeft: return vxBorder(bLeft);
    case vxgcpRight: return vxBorder(bRight);
  }
  // Any other side, vxgcpNone included, gives no border, so removing it from vxAllBorders leaves
  // every border drawn.
  return 0;
}

int OppositeSide(int side) {
  // Indexed by the side value, so side must be one of the five side constants, with top, bottom,
  // left, right and none as 0 to 4 in that order; none maps to none.
  static constexpr int kOpposite[] = {vxgcpBottom, vxgcpTop, vxgcpRight, vxgcpLeft, vxgcpNone};
  return kOpposite[side];
}

// How a text lies along its side: 0 at the start, 1 centred, 2 at the end.
int PlaceAlongSide(TvxCaptionAlignment alignment) {
  switch (alignment) {
    case alTopCenter:
    case alBottomCenter:
    case alLeftCenter:
    case alRightCenter:
    // A caption centred on both axes counts as centred along its side; every left or top alignment
    // falls to the default 0.
    case alCenterCenter: return 1;
    case alTopRight:
    case alBottomRight:
    case alLeftBottom:
    case alRightBottom: return 2;
    default: return 0;
  }
}

// Where the client area's origin lies in the window: past a non-client
// caption band on the top or the left of a control of the given bounds.
TPoint ClientOriginInWindow(const TRect& band, const TRect& bounds) {
  // Example: a top band (0,0,200,22) on a 200x100 control gives dx 0, because Right is not below
  // the width, and dy 22; a bottom band has Top non-zero, so it gives no offset at all.
  const int dx = band.Left == 0 && band.Right < bounds.Width() ? band.Right : 0;
  const int dy = band.Top == 0 && band.Bottom < bounds.Height() ? band.Bottom : 0;
  return TPoint(dx, dy);
}

}  // namespace

// --- Panel style ------------------------------------------------------------------------------

TPersistent* TvxPanelStyle::GetOwner() const { return owner_; }

void TvxPanelStyle::Assign(const TPersistent* source) {
  // Any other source type goes to the base Assign, which handles or rejects it.
  const auto* other = dynamic_cast<const TvxPanelStyle*>(source);
  if (!other) return TPersistent::Assign(source);
  active_ = other->active_;
  borderWidth_ = other->borderWidth_;
  captionIndent_ = other->captionIndent_;
  officeBackgroundKind_ = other->officeBackgroundKind_;
  wordWrap_ = other->wordWrap_;
  // Forced, so copying settings relayouts even an inactive style.
  Changed(true);
}

void TvxPanelStyle::Changed(bool always) {
  // always forces the owner to relayout; otherwise only an active panel style does, since the
  // other setters change values the layout reads only for a panel.
  if (owner_ && (always || active_)) owner_->Relayout();
}

void TvxPanelStyle::SetActive(bool value) {
  if (active_ == value) return;
  active_ = value;
  // Switching between panel and group layout always needs a new layout.
  Changed(true);
}

void TvxPanelStyle::SetBorderWidth(int value) {
  if (borderWidth_ == value) return;
  borderWidth_ = value;
  Changed(false);
}

void TvxPanelStyle::SetCaptionIndent(int value) {
  // The indent has a floor of 2: setting 0 or -5 stores 2.
  value = std::max(value, 2);
  if (captionIndent_ == value) return;
  captionIndent_ = value;
  Changed(false);
}

void TvxPanelStyle::SetOfficeBackgroundKind(TvxPanelOffice11BackgroundKind value) {
  if (officeBackgroundKind_ == value) return;
  officeBackgroundKind_ = value;
  // Relayout is forced under the Office 11 look and feel with the style active; otherwise Changed
  // falls back to its own Active test.
  Changed(owner_ && owner_->Style()->GetLookAndFeel()->GetKind() == lfOffice11 && active_);
}

void TvxPanelStyle::SetWordWrap(bool value) {
  if (wordWrap_ == value) return;
  wordWrap_ = value;
  Changed(false);
}

TClass TvxPanelStyleClass() {
  using S = TvxPanelStyle;
  // Publishes the five panel settings with their getters, setters and defaults; the CaptionIndent
  // default of 2 matches the floor SetCaptionIndent keeps.
  static const TClassInfo info(
      "TvxPanelStyle", TPersistentClass(),
      {
          BooleanProp<S>("Active", [](const S& s) { return s.Active(); }, [](S& s, bool v) { s.SetActive(v); },
                         false),
          IntegerProp<S>("BorderWidth", [](const S& s) { return int64_t(s.BorderWidth()); },
                         [](S& s, int64_t v) { s.SetBorderWidth(int(v)); }, 0),
          IntegerProp<S>("CaptionIndent", [](const S& s) { return int64_t(s.CaptionIndent()); },
                         [](S& s, int64_t v) { s.SetCaptionIndent(int(v)); }, 2),
          OrdinalProp<S>(
              "OfficeBackgroundKind", TPropKind::Enum, [](const S& s) { return int64_t(s.OfficeBackgroundKind()); },
              [](S& s, int64_t v) { s.SetOfficeBackgroundKind(TvxPanelOffice11BackgroundKind(v)); },
              pobkOffice11Color, {"pobkGradient", "pobkOffice11Color", "pobkStyleColor"}),
          BooleanProp<S>("WordWrap", [](const S& s) { return s.WordWrap(); }, [](S& s, bool v) { s.SetWordWrap(v); },
                         false),
      });
  return &info;
}

// --- Classes ------------------------------------------------------------------------------------

TvxCustomEditViewDataClass TvxCustomGroupBoxProperties::GetViewDataClass() {
  // Every group box gets TvxGroupBoxViewData, which adds the caption layout to the editor's
  // layout.
  return [](TvxCustomEditProperties* properties, TvxCustomEditStyle* style, bool inplace) {
    return std::make_unique<TvxGroupBoxViewData>(properties, style, inplace);
  };
}

TvxCustomEditViewInfoClass TvxCustomGroupBoxProperties::GetEditViewInfoClass() {
  // The view info holds the caption, text and inner rectangles that painting and the non-client
  // handlers read.
  return [] { return std::make_unique<TvxGroupBoxViewInfo>(); };
}

TvxCustomEditPropertiesClass TvxCustomGroupBoxProperties::ClassInfo() {
  // Adds no properties of its own; the two lambdas create the properties object and its values
  // object for an owner.
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomGroupBoxProperties", TvxCustomEditProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<TvxCustomGroupBoxProperties>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxCustomEditPropertiesValues>(owner); });
  return &info;
}

TvxCustomEditClass TvxCustomGroupBox::ClassInfo() {
  using G = TvxCustomGroupBox;
  // Alignment is streamed by enum name, PanelStyle as a read-only sub-object, and Caption and
  // ParentColor are published again from the control.
  static const TvxEditClassInfo info(
      "TvxCustomGroupBox", TvxCustomEdit::ClassInfo(),
      {
          OrdinalProp<G>(
              "Alignment", TPropKind::Enum, [](const G& g) { return int64_t(g.Alignment()); },
              [](G& g, int64_t v) { g.SetAlignment(TvxCaptionAlignment(v)); }, alTopLeft,
              {"alTopLeft", "alTopCenter", "alTopRight", "alBottomLeft", "alBottomCenter", "alBottomRight",
               "alLeftTop", "alLeftCenter", "alLeftBottom", "alRightTop", "alRightCenter", "alRightBottom",
               "alCenterCenter"}),
          ObjectProp<G>("PanelStyle", [](const G& g) -> TPersistent* { return g.PanelStyle(); }),
          // Its caption, and its parent's colour by default.
          vxControlPropertyAgain("Caption"),
          vxControlPropertyAgain("ParentColor", 1),
      },
      {}, TvxCustomGroupBoxProperties::ClassInfo());
  return &info;
}

// --- Life cycle --------------------------------------------------------------------------------

TvxCustomGroupBox::TvxCustomGroupBox(TComponent* owner, TvxCustomEditClass cls, bool inplace)
    : TvxCustomEdit(owner, cls, inplace) {
  // Both objects must exist before RefreshCaptionFont and before any layout, since caption
  // measurement and LayoutCaption dereference them without a check.
  panelStyle_ = CreatePanelStyle();
  captionFont_ = std::make_unique<TFont>();
  RefreshCaptionFont();
  SetControlStyle(ControlStyle() | csAcceptsControls | csCaptureMouse | csClickEvents);
  // Keeps the position and gives a new box a 185 by 105 size.
  SetBounds(Left(), Top(), 185, 105);
  // The box itself takes no tab stop; its caption's accelerator sends the focus to a child
  // instead.
  SetTabStop(false);
  // The container asked before this class was there.
  if (!IsEmbeddedEditor() && !Style()->HasAssignedValue(svColor)) SetParentColor(true);
}

TvxCustomGroupBox::~TvxCustomGroupBox() = default;

// The panel style is owned by this box, so its setters call back into this box's Relayout.
std::unique_ptr<TvxPanelStyle> TvxCustomGroupBox::CreatePanelStyle() { return std::make_unique<TvxPanelStyle>(this); }

// --- Settings -----------------------------------------------------------------------------------

void TvxCustomGroupBox::SetAlignment(TvxCaptionAlignment value) {
  // Setting the same alignment does nothing.
  if (alignment_ == value) return;
  alignment_ = value;
  Relayout();
}

void TvxCustomGroupBox::Relayout() {
  // No layout work while the control is being destroyed.
  if (IsDestroying()) return;
  // The font comes first because the caption measured in the new layout uses it; the frame change
  // then lets the non-client band follow before children are realigned and the box repainted.
  RefreshCaptionFont();
  RefreshFromCursor(false);
  RefreshNonClientCaption();
  Realign();
  Invalidate();
}

// --- Container answers --------------------------------------------------------------------------

TvxContainerStyle* TvxCustomGroupBox::ChooseStyleForState(TvxContainerState state) {
  // Only the disabled flag matters: any state carrying csfDisabled uses the disabled style, every
  // other state the normal one.
  return (state & csfDisabled) ? StyleDisabled() : Style();
}

// A group box's style in force depends on Enabled alone: chosen by it, the
// caption font is right even before the state is worked out again.
void TvxCustomGroupBox::RefreshCaptionFont() {
  captionFont_->Assign(ChooseStyleForState(Enabled() ? csfNormal : csfDisabled)->EffectiveFont());
}

TvxLookAndFeelPainterClass TvxCustomGroupBox::GroupPainter() {
  TvxLookAndFeel* lookAndFeel = Style()->GetLookAndFeel();
  // A skin painter wins; otherwise the painter for the button theme class is used.
  if (TvxLookAndFeelPainterClass skin = lookAndFeel->SkinPainter()) return skin;
  return lookAndFeel->PainterForThemeClass(tcButton);
}

bool TvxCustomGroupBox::NeedsFullRepaint() {
  // fullRepaint_ alone is not enough: a full repaint is asked only under native style, a skin or
  // an active theme.
  return fullRepaint_ && (ViewInfo()->NativeStyle || ViewInfo()->SkinPainter || vdUxIsThemeActive());
}

bool TvxCustomGroupBox::NeedsParentBackground() {
  // Only native style takes the parent's background, and not when in-place or transparent, which
  // paint it their own way.
  return ViewInfo()->NativeStyle && ParentBackground() && !IsInplaceMode() && !Transparent();
}

bool TvxCustomGroupBox::HasShadow() {
  const int side = CaptionSideOfAlignment(alignment_);
  // A caption at the bottom or right, such as alBottomLeft without the panel, would sit where the
  // shadow goes, so it turns the shadow off; a skin never gets one.
  const bool captionFits = side == vxgcpTop || side == vxgcpLeft || panelStyle_->Active();
  return TvxCustomEdit::HasShadow() && captionFits && !Style()->GetLookAndFeel()->SkinPainter();
}

TRect TvxCustomGroupBox::GetFrameBounds() {
  // A panel's frame is the whole view-info bounds; the frame is then pushed to the control's edge
  // on the caption side, e.g. Top set to 0 for a top caption.
  TRect r = panelStyle_->Active() ? ViewInfo()->Bounds : TvxCustomEdit::GetFrameBounds();
  switch (CaptionSideOfAlignment(alignment_)) {
    case vxgcpTop: r.Top = 0; break;
    case vxgcpBottom: r.Bottom = Height(); break;
    case vxgcpLeft: r.Left = 0; break;
    case vxgcpRight: r.Right = Width(); break;
  }
  return r;
}

TRect TvxCustomGroupBox::GetExtraRegionRect() {
  TRect r = TvxCustomEdit::GetExtraRegionRect();
  // For a top or left caption the region starts past the base frame's offset on that side; bottom
  // and right captions leave it as the base gives it.
  const TRect frame = TvxCustomEdit::GetFrameBounds();
  switch (CaptionSideOfAlignment(alignment_)) {
    case vxgcpTop: r.Top += frame.Top; break;
    case vxgcpLeft: r.Left += frame.Left; break;
  }
  return r;
}

bool TvxCustomGroupBox::UsesNonClientCaption() {
  // All five must hold: no panel, the class allows it, a skin is in use, the caption has text, and
  // it is not centred on both axes.
  return !panelStyle_->Active() && AllowsNonClientCaption() && Style()->GetLookAndFeel()->SkinPainter() &&
         !Caption().empty() && alignment_ != alCenterCenter;
}

// --- Layout -------------------------------------------------------------------------------------

int TvxCustomGroupBox::CaptionLineHeight(const char* sample) {
  // Measures one line of the sample text in the caption font on the shared screen canvas,
  // releasing its DC before returning.
  TvxScreenCanvas* screen = vxScreenCanvasInstance();
  screen->AssignFontObject(captionFont_.get());
  const int height = screen->MeasureTextHeight(sample);
  screen->ReleaseScreenDC();
  return height;
}

TSize TvxCustomGroupBox::MeasureCaption() {
  // An empty caption measures 0 by 0, which later makes the caption side vxgcpNone and the caption
  // rectangles empty.
  if (Caption().empty()) return TSize{};
  TvxScreenCanvas* screen = vxScreenCanvasInstance();
  screen->AssignFontObject(captionFont_.get());
  // DT_CALCRECT grows this 1x1 start to the text's extent; a group box measures one line, a panel
  // uses its own flags, word wrap included.
  RECT r{0, 0, 1, 1};
  UINT flags = DT_CALCRECT | DT_SINGLELINE;
  if (panelStyle_->Active()) flags = DT_CALCRECT | vxPanelCaptionDrawTextFlags(alignment_, panelStyle_->WordWrap());
  DrawTextA(screen->DeviceContext(), Caption().c_str(), -1, &r, flags);
  screen->ReleaseScreenDC();
  return TSize{r.right - r.left, r.bottom - r.top};
}

// --- Button view info ---------------------------------------------------------------------------

TRect TvxGroupBoxButtonViewInfo::GetGlyphRect(TSize glyphSize, TAlignment alignment, bool) const {
  const TRect& r = Bounds;
  // Right-justified glyphs go to the left edge and any other to the right; the glyph is centred
  // down, e.g. 16 high in 20 gives top plus 2.
  const int left = alignment == taRightJustify ? r.Left : r.Right - glyphSize.cx;
  return ::Bounds(left, r.Top + (r.Height() - glyphSize.cy) / 2, glyphSize.cx, glyphSize.cy);
}

// --- View data ----------------------------------------------------------------------------------

void TvxGroupBoxViewData::FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode,
                                       TShiftState shift, TvxCustomEditViewInfo& viewInfo, bool keepPressed) {
  // The base layout runs first; its BorderRect and Bounds are the starting point here.
  TvxCustomEditViewData::FillViewInfo(canvas, bounds, p, buttonCode, shift, viewInfo, keepPressed);
  auto* box = dynamic_cast<TvxCustomGroupBox*>(Edit);
  auto* group = dynamic_cast<TvxGroupBoxViewInfo*>(&viewInfo);
  // A view info of another class gets only the base layout.
  if (!group) return;
  TvxGroupBoxViewInfo& info = *group;
  if (!box) {
    // Painted by a host: no caption, the editor's frame around the inside.
    info.GroupBox = nullptr;
    info.CaptionSide = vxgcpNone;
    info.CaptionRect = info.TextRect = TRect();
    info.InnerRect = info.BorderRect;
    return;
  }
  info.GroupBox = box;
  const TvxCaptionAlignment alignment = box->alignment_;
  const TSize text = box->MeasureCaption();
  const bool panel = box->panelStyle_->Active();
  // With no text width there is no caption side, whatever the alignment.
  info.CaptionSide = text.cx > 0 ? CaptionSideOfAlignment(alignment) : vxgcpNone;
  info.Vertical = vxIsCaptionVertical(alignment, panel);
  // The editor's border extent, from the layout just made.
  TRect border(info.BorderRect.Left - info.Bounds.Left, info.BorderRect.Top - info.Bounds.Top,
               info.Bounds.Right - info.BorderRect.Right, info.Bounds.Bottom - info.BorderRect.Bottom);
  // Client margins start equal to the border margins.
  TRect client = border;
  if (info.SkinPainter) {
    const TRect frame = info.SkinPainter->GroupBoxFrameWidths(false, info.CaptionSide);
    // Under a skin the margins come from the skin instead: its group-box frame widths, or its
    // panel content offsets for a panel.
    client = panel ? info.SkinPainter->GroupPanelContentOffsets() : frame;
  }
  // Caption offsets apply only outside in-place use, with text, without the panel, and with the
  // caption not centred on both axes.
  const bool captionOffsets = !IsInplace() && alignment != alCenterCenter && !panel && text.cx > 0;
  if (captionOffsets && !info.SkinPainter)
    vxApplyCaptionOffsets(alignment, box->CaptionLineHeight("Wg"), false, border, client);
  if (panel) {
    const int w = box->panelStyle_->BorderWidth();
    // Each client margin grows by the panel's border width, e.g. margins of 1 with width 2 become
    // 3 on every side.
    client = TRect(client.Left + w, client.Top + w, client.Right + w, client.Bottom + w);
  }
  info.BorderRect = info.Bounds;
  // The border rectangle is rebuilt from the bounds and the border margins.
  vxShrinkRectByMargins(info.BorderRect, border);
  // The caption is laid out after BorderRect is set and before the skin adjustment below, which
  // reads CaptionRect.
  LayoutCaption(*box, text, info);
  if (captionOffsets && info.SkinPainter) {
    // The skin's caption band and its frame under it come first.
    switch (info.CaptionSide) {
      // Example: a 22-high top band adds 22 to the client's top margin, and the frame starts at
      // the band's bottom.
      case vxgcpTop: client.Top += info.CaptionRect.Height(); info.BorderRect.Top = info.CaptionRect.Bottom; break;
      case vxgcpBottom:
        client.Bottom += info.CaptionRect.Height();
        info.BorderRect.Bottom = info.CaptionRect.Top;
        break;
      case vxgcpLeft: client.Left += info.CaptionRect.Width(); info.BorderRect.Left = info.CaptionRect.Right; break;
      case vxgcpRight:
        client.Right += info.CaptionRect.Width();
        info.BorderRect.Right = info.CaptionRect.Left;
        break;
    }
  }
  info.InnerRect = info.Bounds;
  // The inner rectangle, where children go, is the bounds less the client margins.
  vxShrinkRectByMargins(info.InnerRect, client);
  // The container works in client coordinates, which a non-client caption
  // moves.
  const TPoint origin = ClientOriginInWindow(box->UsesNonClientCaption() ? info.CaptionRect : TRect(), info.Bounds);
  info.ClientRect = vxShiftedRectByPoint(info.InnerRect, origin, false);
}

void TvxGroupBoxViewData::LayoutCaption(TvxCustomGroupBox& box, const TSize& text, TvxGroupBoxViewInfo& group) {
  const TvxCaptionAlignment alignment = box.alignment_;
  const TvxPanelStyle* panelStyle = box.panelStyle_.get();
  const TRect bounds = group.Bounds;
  const int W = bounds.Width(), H = bounds.Height();
  // Both rectangles are cleared first, so a caption with no text leaves them empty.
  group.CaptionRect = group.TextRect = TRect();
  if (text.cx <= 0) return;
  if (panelStyle->Active()) {
    const int w = panelStyle->BorderWidth();
    const int side = CaptionSideOfAlignment(alignment);
    TRect r = bounds;
    const int indent = panelStyle->CaptionIndent();
    // A caption centred on an axis keeps 2 pixels from the border on it.
    const bool centredAcross = alignment == alTopCenter || alignment == alBottomCenter || alignment == alCenterCenter;
    const bool centredDown = alignment == alLeftCenter || alignment == alRightCenter || alignment == alCenterCenter;
    // Example: a top caption not centred, border width 1, indent 2, gives 1+2+8=11 across and
    // 1+2=3 down, so bounds (0,0,185,105) give (11,3,174,102).
    const int horzInset = (centredAcross ? 2 : w) + indent + (IsHorizontalSide(side) ? 8 : 0);
    const int vertInset = (centredDown ? 2 : w) + indent;
    r = TRect(r.Left + horzInset, r.Top + vertInset, r.Right - horzInset, r.Bottom - vertInset);
    group.CaptionRect = group.TextRect = r;
    return;
  }
  if (!group.SkinPainter) {
    const int shadow = group.Shadow ? kShadowSize : 0;
    // Without a skin the portable caption rectangle is used, with room for the shadow when there
    // is one.
    group.CaptionRect = group.TextRect = vxGroupCaptionRect(alignment, text, W, H, shadow);
    return;
  }
  // The skin's caption band spans the frame on its side.
  const int side = CaptionSideOfAlignment(alignment);
  if (side == vxgcpNone) {
    // A caption on no side keeps the portable rectangle, with no shadow allowance.
    group.CaptionRect = group.TextRect = vxGroupCaptionRect(alignment, text, W, H, 0);
    return;
  }
  // true asks for the widths of the caption band, not of the frame around the content.
  const TRect widths = group.SkinPainter->GroupBoxFrameWidths(true, side);
  const int line = std::max(text.cy, box.CaptionLineHeight("Qq"));
  const bool horizontal = IsHorizontalSide(side);
  const int depth = line + (horizontal ? widths.Top + widths.Bottom : widths.Left + widths.Right);
  switch (side) {
    case vxgcpTop: group.CaptionRect = TRect(0, 0, W, depth); break;
    case vxgcpBottom: group.CaptionRect = TRect(0, H - depth, W, H); break;
    case vxgcpLeft: group.CaptionRect = TRect(0, 0, depth, H); break;
    default: group.CaptionRect = TRect(W - depth, 0, W, H); break;
  }
  TRect inner = group.CaptionRect;
  vxShrinkRectByMargins(inner, widths);
  const int length = text.cx, thickness = text.cy;
  // The text lies at the start, middle or end of the band along its side and is centred across it.
  const int place = PlaceAlongSide(alignment);
  if (horizontal) {
    // Example: inner 3 to 197 with text 60 long, centred, gives left (3+197-60)/2=70.
    const int left = place == 0 ? inner.Left : place == 1 ? (inner.Left + inner.Right - length) / 2 : inner.Right - length;
    const int top = (inner.Top + inner.Bottom - thickness) / 2;
    group.TextRect = TRect(left, top, left + length, top + thickness);
  } else {
    // Vertical text runs along the height, so its length is laid out down and its height across.
    const int top = place == 0 ? inner.Top : place == 1 ? (inner.Top + inner.Bottom - length) / 2 : inner.Bottom - length;
    const int left = (inner.Left + inner.Right - thickness) / 2;
    group.TextRect = TRect(left, top, left + thickness, top + length);
  }
  // Text longer than the band is cut to the band's inside.
  vxIntersectRects(group.TextRect, group.TextRect, inner);
}

TRect TvxCustomGroupBox::NonClientCaptionBand() {
  // Empty unless the caption lives in the non-client area; the band is the caption rectangle in
  // window coordinates.
  if (!UsesNonClientCaption()) return TRect();
  return GroupViewInfo().CaptionRect;
}

// --- Painting -----------------------------------------------------------------------------------

void TvxCustomGroupBox::PaintControl() {
  // The view info is brought up to date unless refreshing is suppressed.
  RefreshUnlessSuppressed();
  TvxCanvas* canvas = vxCanvas();
  // A custom draw handler that reports it painted replaces all painting.
  if (OnCustomDraw && OnCustomDraw(this, canvas)) return;
  // The view info is in window coordinates, so the origin is moved by the band's offset for this
  // paint and restored after.
  const TPoint shift = ClientOriginInWindow(NonClientCaptionBand(), vxControlSizeRect(this));
  const TPoint origin = canvas->QueryWindowOrigin();
  canvas->ApplyWindowOrigin(TPoint(origin.X + shift.X, origin.Y + shift.Y));
  const_cast<TvxGroupBoxViewInfo&>(GroupViewInfo()).Paint(canvas);
  canvas->ApplyWindowOrigin(origin);
}

bool TvxCustomGroupBox::PaintCaptionHook(TvxCanvas* canvas, const TRect&, TvxLookAndFeelPainterClass) {
  // True only when a handler is assigned and reports it drew the caption.
  return OnCustomDrawCaption && OnCustomDrawCaption(this, canvas);
}

bool TvxCustomGroupBox::PaintBackgroundHook(TvxCanvas* canvas, const TRect&, TvxLookAndFeelPainterClass) {
  // True only when a handler is assigned and reports it drew the content background.
  return OnCustomDrawContentBackground && OnCustomDrawContentBackground(this, canvas);
}

TvxLookAndFeelPainterClass TvxGroupBoxViewInfo::CaptionColorPainter() {
  // Without a skin or native style there is no painter, and the caption keeps its font's colour.
  if (SkinPainter) return SkinPainter;
  if (NativeStyle) return &TvxWinXPLookAndFeelPainter::Painter();
  return nullptr;
}

void TvxGroupBoxViewInfo::CopyFrom(const TvxContainerViewInfo& source) {
  // The base part is always copied; the group fields only come from another group view info.
  TvxCustomEditViewInfo::CopyFrom(source);
  const auto* group = dynamic_cast<const TvxGroupBoxViewInfo*>(&source);
  if (!group) return;
  CaptionRect = group->CaptionRect;
  TextRect = group->TextRect;
  InnerRect = group->InnerRect;
  CaptionSide = group->CaptionSide;
  Vertical = group->Vertical;
  GroupBox = group->GroupBox;
}

void TvxGroupBoxViewInfo::Paint(TvxCanvas* canvas) {
  // Without a group box, as when a host paints, only the base contents are drawn.
  if (!GroupBox) return TvxCustomEditViewInfo::PaintContents(canvas);
  // The DC is saved so the caption exclusion below does not outlast this paint.
  canvas->PushSavedDC();
  PaintBackground(canvas);
  // A non-client caption is painted by WMNCPaint, not here.
  if (!GroupBox->UsesNonClientCaption()) PaintCaption(canvas);
  // Outside the panel the caption area is clipped away so the frame is not drawn through the
  // caption.
  if (!GroupBox->panelStyle_->Active() && !CaptionRect.IsEmpty()) canvas->ExcludeRectFromClip(CaptionRect);
  PaintFrame(canvas);
  canvas->PopSavedDC();
}

// The group-box part of the button theme, normal or disabled, lets the
// parent show through.
bool TvxGroupBoxViewInfo::IsThemeFramePartlyTransparent() {
  HTHEME theme = vdOpenThemeClass(tcButton);
  // No theme counts as opaque.
  return theme && vdUxIsThemeBackgroundPartiallyTransparent(theme, 4, Enabled ? 1 : 2);
}

void TvxGroupBoxViewInfo::PaintBackground(TvxCanvas* canvas) {
  TvxCustomGroupBox& box = *GroupBox;
  const TvxContainerViewInfo& info = *this;
  const TRect bounds = info.Bounds;
  const TColor color = info.BackgroundColor;
  const bool panel = box.panelStyle_->Active();
  if (SkinPainter) {
    // The background hook can take over the skin path too.
    if (box.PaintBackgroundHook(canvas, bounds, SkinPainter)) return;
    if (panel) return SkinPainter->PaintGroupPanel(canvas, bounds, true);
    // A group without a frame is all content.
    if (info.BorderStyle == cbsNone) return SkinPainter->PaintGroupBoxContent(canvas, bounds, bounds);
    // The parent shows through if either the frame or the caption band of the skin is not opaque.
    if (SkinPainter->GroupBoxNeedsParentBackground(false, CaptionSide) ||
        SkinPainter->GroupBoxNeedsParentBackground(true, CaptionSide))
      vxDrawParentBackgroundBehind(&box, canvas, bounds, false);
    // Every border but the caption side's, e.g. all but the top for a top caption, and all four
    // when there is no caption.
    SkinPainter->PaintGroupBoxBorder(canvas, BorderRect, CaptionSide, vxAllBorders & ~SideBorder(CaptionSide));
    return;
  }
  const TvxLookAndFeelPainterClass painter = box.GroupPainter();
  // The panel gets its own fill only in native style or under the Office 11 painter; other panels
  // fall through to the paths below.
  if (panel && (info.NativeStyle || painter->StyleId() == lfsOffice11)) {
    // The panel inside its frame.
    TRect r = bounds;
    // A bordered panel fills inside the painter's border width.
    if (info.BorderStyle != cbsNone) r = vxInflatedRect(r, -painter->BorderWidth(), -painter->BorderWidth());
    if (box.Transparent())
      vxDrawParentBackgroundBehind(&box, canvas, r, false);
    else if (painter->StyleId() == lfsOffice11 && !info.NativeStyle) {
      const TvxPanelOffice11BackgroundKind kind = box.panelStyle_->OfficeBackgroundKind();
      // pobkGradient fills the Office 11 gradient, pobkStyleColor the style's colour, and the rest
      // a 50 percent mix of the gradient's two colours.
      if (kind == pobkGradient)
        vdFillRectGradient(canvas->DeviceContext(), r, vdOffice11GradientBeginColor, vdOffice11GradientEndColor,
                           false);
      else
        canvas->FillAreaWithColor(r, kind == pobkStyleColor ? color
                                                            : TColor(vdMixRGB(vdOffice11GradientBeginColor,
                                                                              vdOffice11GradientEndColor, 50)));
    } else if (box.NeedsParentBackground())
      vxDrawThemeParentBackground(&box, canvas, r);
    else
      canvas->FillAreaWithColor(r, color);
    return;
  }
  // Transparent boxes show the parent; native boxes show the parent's themed background only when
  // the theme frame part lets it through, otherwise they fill.
  if (info.NativeStyle || box.Transparent()) {
    if (box.Transparent())
      vxDrawParentBackgroundBehind(&box, canvas, bounds, false);
    else if (box.NeedsParentBackground() && IsThemeFramePartlyTransparent())
      vxDrawThemeParentBackground(&box, canvas, bounds);
    else
      canvas->FillAreaWithColor(bounds, color);
    return;
  }
  // In the classic look the shadow is painted first, around the frame bounds, and then the
  // background is filled.
  if (info.Shadow) vxPaintContainerShadow(canvas, box.GetFrameBounds());
  canvas->FillAreaWithColor(bounds, color);
}

void TvxGroupBoxViewInfo::PaintCaption(TvxCanvas* canvas) {
  TvxCustomGroupBox& box = *GroupBox;
  // An empty caption rectangle paints nothing.
  if (CaptionRect.IsEmpty()) return;
  canvas->PushSavedDC();
  // Caption painting is clipped to its rectangle and the DC restored afterwards.
  canvas->IntersectClipWithRect(CaptionRect);
  // The caption hook gets the skin painter when there is one, else the group painter.
  if (!box.PaintCaptionHook(canvas, CaptionRect, SkinPainter ? SkinPainter : box.GroupPainter())) {
    const bool panel = box.panelStyle_->Active();
    TColor color = box.captionFont_->Color();
    if (TvxLookAndFeelPainterClass painter = CaptionColorPainter())
      color = panel ? painter->GroupPanelTextColor() : painter->GroupBoxCaptionTextColor(box.Enabled(), CaptionSide);
    if (SkinPainter && !panel) {
      // The skin's caption band is drawn over the caption rectangle grown by the frame widths of
      // the opposite side.
      const TRect w = SkinPainter->GroupBoxFrameWidths(false, OppositeSide(CaptionSide));
      const TRect area = vxInflatedRectBy(CaptionRect, w.Left, w.Top, w.Right, w.Bottom);
      SkinPainter->PaintGroupBoxCaption(canvas, area, CaptionSide);
    }
    canvas->AssignFontObject(box.captionFont_.get());
    if (Vertical) {
      vxDrawRotatedText(canvas, box.Caption(), TextRect, DT_SINGLELINE, color,
                        CaptionSide == vxgcpLeft ? raPlus90 : raMinus90);
    } else {
      TRect r = TextRect;
      // A panel caption uses the panel's drawing flags, word wrap included; a group caption is one
      // line.
      const UINT flags = panel ? vxPanelCaptionDrawTextFlags(box.alignment_, box.panelStyle_->WordWrap())
                               : DT_SINGLELINE;
      vxDrawTextInColor(canvas->DeviceContext(), box.Caption(), r, flags, -1, color, TRANSPARENT);
    }
  }
  canvas->PopSavedDC();
}

void TvxGroupBoxViewInfo::PaintFrame(TvxCanvas* canvas) {
  TvxCustomGroupBox& box = *GroupBox;
  // A skin's frame was drawn with the background, so nothing is drawn here.
  if (SkinPainter) return;
  const TvxContainerViewInfo& info = *box.ViewInfo();
  const bool panel = box.panelStyle_->Active();
  const TvxEdges edges = info.Edges;
  if (info.NativeStyle) {
    // Native style draws no frame for a borderless style.
    if (box.Style()->GetBorderStyle() == cbsNone) return;
    const TvxLookAndFeelPainterClass themed = &TvxWinXPLookAndFeelPainter::Painter();
    if (panel) return themed->PaintGroupPanelBorder(canvas, info.Bounds);
    TRect r = info.Bounds;
    const int half = box.CaptionLineHeight("Qq") / 2;
    switch (CaptionSide) {
      case vxgcpTop: r.Top += half; break;
      case vxgcpBottom: r.Bottom -= half; break;
      case vxgcpLeft: r.Left += half; break;
      case vxgcpRight: r.Right -= half; break;
    }
    themed->PaintGroupBoxFrame(canvas, r, box.Enabled() ? 1 : 2, CaptionSide, vxAllBorders);
    return;
  }
  // The classic panel frames the whole bounds; a group frame starts at BorderRect.
  TRect r = panel ? info.Bounds : BorderRect;
  if (!panel) {
    const int w = vxBorderStyleWidth(info.BorderStyle);
    // Each edge whose bit is set (1 left, 2 top, 4 right, 8 bottom) moves outward by the border
    // width, e.g. width 1 with edges 1 and 2 moves only left and top out by 1.
    r = TRect(r.Left - (edges & 1 ? w : 0), r.Top - (edges & 2 ? w : 0), r.Right + (edges & 4 ? w : 0),
              r.Bottom + (edges & 8 ? w : 0));
  }
  switch (info.BorderStyle) {
    case cbsSingle: canvas->DrawFrameSides(r, info.BorderColor, 1, edges, false); break;
    case cbsThick: canvas->DrawFrameSides(r, info.BorderColor, 2, edges, false); break;
    case cbsFlat: TvxFlatLookAndFeelPainter::Painter().PaintGroupBoxFrame(canvas, r, 0, CaptionSide, edges); break;
    case cbs3D:
      // Without Ctl3D the 3D style draws a window-frame line with a background-coloured line
      // inside it.
      if (box.Ctl3D()) {
        TvxStandardLookAndFeelPainter::Painter().PaintGroupBoxFrame(canvas, r, 0, CaptionSide, edges);
      } else {
        canvas->DrawFrameSides(r, clWindowFrame, 1, edges, false);
        canvas->DrawFrameSides(vxInflatedRect(r, -1, -1), info.BackgroundColor, 1, edges, false);
      }
      break;
    // Any other border style draws no frame.
    default: break;
  }
}

// --- Notifications ------------------------------------------------------------------------------

void TvxCustomGroupBox::ApplyStyleToControl(TObject* sender) {
  // The base applies the style first, and the caption font then follows the style now in force.
  TvxCustomEdit::ApplyStyleToControl(sender);
  RefreshCaptionFont();
}

void TvxCustomGroupBox::HandlePropertiesChange(TObject* sender) {
  // The font is refreshed first, so anything the base does on the change already sees the new
  // caption font.
  RefreshCaptionFont();
  TvxCustomEdit::HandlePropertiesChange(sender);
}

// Enabling or disabling changes the style in force.
void TvxCustomGroupBox::HandleEnabledChange() {
  // The font follows the enabled or disabled style before the base reacts.
  RefreshCaptionFont();
  TvxCustomEdit::HandleEnabledChange();
}

// The group box paints around its children, never over them, whether or
// not its class takes controls at design time.
void TvxCustomGroupBox::AdjustWindowParams(TCreateParams& params) {
  TvxCustomEdit::AdjustWindowParams(params);
  params.Style |= WS_CLIPCHILDREN;
}

void TvxCustomGroupBox::CreateContainerHandle() {
  // Once the window exists, its frame is recomputed so a non-client band is reserved.
  TvxCustomEdit::CreateContainerHandle();
  RefreshNonClientCaption();
}

void TvxCustomGroupBox::HandleResize() {
  TvxCustomEdit::HandleResize();
  // The band spans the whole side, so a resize invalidates the non-client area as well.
  if (UsesNonClientCaption() && HandleAllocated())
    RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

void TvxCustomGroupBox::FontPropertyChanged() {
  TvxCustomEdit::FontPropertyChanged();
  // Children are realigned after the base has handled the font change.
  Realign();
}

void TvxCustomGroupBox::TextPropertyChanged() {
  TvxCustomEdit::TextPropertyChanged();
  // A new caption changes its measured size, so the view info, the non-client frame and the
  // picture are all refreshed.
  RefreshFromCursor(false);
  RefreshNonClientCaption();
  Invalidate();
}

void TvxCustomGroupBox::HandleLookAndFeelChange(TvxLookAndFeel* sender, TvxLookAndFeelValues changedValues) {
  TvxCustomEdit::HandleLookAndFeelChange(sender, changedValues);
  // A new look and feel can bring or remove a skin, and with it the non-client caption.
  RefreshFromCursor(false);
  RefreshNonClientCaption();
  Invalidate();
}

void TvxCustomGroupBox::RefreshNonClientCaption() {
  // Nothing to do without a window, or while destroying.
  if (!HandleAllocated() || IsDestroying()) return;
  // SWP_FRAMECHANGED makes Windows ask WM_NCCALCSIZE again, so the band is added or removed now.
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The repaint and realignment are posted, so they run after the frame change has been handled.
  PostMessageA(Handle(), VXM_REFRESHNONCLIENTCAPTION, 0, 0);
}

// --- Messages -----------------------------------------------------------------------------------

void TvxCustomGroupBox::Dispatch(TMessage& m) {
  static constexpr TMessageEntry<TvxCustomGroupBox> table[] = {
      {WM_NCCALCSIZE, TBaseCall::Before, &TvxCustomGroupBox::WMNCCalcSize},
      {WM_NCPAINT, TBaseCall::Before, &TvxCustomGroupBox::WMNCPaint},
      {CM_DIALOGCHAR, TBaseCall::Instead, &TvxCustomGroupBox::CMDialogChar},
      {VXM_REFRESHNONCLIENTCAPTION, TBaseCall::Instead, &TvxCustomGroupBox::VXMRefreshNonClientCaption},
  };
  // Unlisted messages go to TvxCustomEdit; CMDialogChar calls the base Dispatch itself when the
  // character is not its accelerator.
  DispatchMessageTable<TvxCustomEdit>(this, table, m);
}

void TvxCustomGroupBox::WMNCCalcSize(TMessage& m) {
  // The layout is in window coordinates: the band is known from the size.
  const TRect band = NonClientCaptionBand();
  if (band.IsEmpty()) return;
  RECT* r = &m.Rect();
  switch (GroupViewInfo().CaptionSide) {
    // Example: a 22-high top band moves the client top down by 22.
    case vxgcpTop: r->top += band.Height(); break;
    case vxgcpBottom: r->bottom -= band.Height(); break;
    case vxgcpLeft: r->left += band.Width(); break;
    case vxgcpRight: r->right -= band.Width(); break;
  }
}

void TvxCustomGroupBox::WMNCPaint(TMessage&) {
  const TRect band = NonClientCaptionBand();
  if (band.IsEmpty()) return;
  // The band is drawn through the window DC, in the window coordinates the layout uses, and the DC
  // is released when done.
  HDC dc = GetWindowDC(Handle());
  TvxPaintCanvas* canvas = vxPaintCanvasInstance();
  canvas->BeginPaintOnDC(dc);
  canvas->IntersectClipWithRect(band);
  // The band is filled with the background before the caption, since PaintBackground does not
  // reach the non-client area.
  canvas->FillAreaWithColor(band, ViewInfo()->BackgroundColor);
  const_cast<TvxGroupBoxViewInfo&>(GroupViewInfo()).PaintCaption(canvas);
  canvas->EndPaintOnDC();
  ReleaseDC(Handle(), dc);
}

// An accelerator of the caption moves the focus to the first child.
void TvxCustomGroupBox::CMDialogChar(TMessage& m) {
  // Characters that are not the caption's accelerator, or arrive when the box cannot take focus,
  // go to the base handler.
  if (!IsAccel(m.CharCode(), Caption()) || !CanFocus()) return TvxCustomEdit::Dispatch(m);
  // acceleratorFocus_ is true only while the first child takes the focus.
  acceleratorFocus_ = true;
  if (TWinControl* first = FindNextControl(nullptr, true, true, false)) first->SetFocus();
  acceleratorFocus_ = false;
  // A result of 1 reports the character as handled.
  m.Result = 1;
}

void TvxCustomGroupBox::VXMRefreshNonClientCaption(TMessage&) {
  // Does nothing when the class disallows a non-client caption or the window is gone.
  if (!AllowsNonClientCaption() || !HandleAllocated()) return;
  // The frame, every child and the background are redrawn, and children are then placed in the new
  // client area.
  RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
  Realign();
}
