/*
 * Computes a skinned form's non-client geometry from window facts, system metrics and the skin's
 * element measures. Calculate stores the inputs and runs its steps in a fixed order: frame sizes,
 * window bounds, borders, frame parts, then caption icons. Each step reads fields set by the
 * earlier ones, and every step goes through Steps(), so any step can be replaced. The finished
 * layout answers hit tests, client offsets and the caption button and text rectangles. Free
 * functions do the same for a window's scroll bars and their parts.
 */
#include "skins/vdSkinsFormLayout.h"

#include <algorithm>
#include <cmath>

#include "foundation/vxGeometry.h"
#include "skins/vdSkinsCore.h"

namespace {

using namespace vdSkinFormStyle;

// The order in which the caption buttons take their places: the window
// icon from the left, the others from the right.
constexpr int kPlacementOrder[] = {fitSystemMenu, fitClose, fitMaximize, fitRestore, fitMinimize, fitHelp};
// Gap between two caption buttons, and what the caption text leaves free
// before the buttons.
constexpr int kButtonGap = 2;
// Hit codes, system commands and the name table below are all indexed by icon type: system menu,
// help, minimize, maximize, restore, close.
constexpr int kTextRightGap = 5;

// Icon types are bit positions in a set, so type 2 becomes the bit value 4.
TvdSkinFormIconTypes Bit(int type) { return TvdSkinFormIconTypes(1u << type); }

TRect Deflated(const TRect& r, const TRect& by) {
  // Each field of by is an inset from the matching edge, so by.Right is subtracted from r.Right.
  return {r.Left + by.Left, r.Top + by.Top, r.Right - by.Right, r.Bottom - by.Bottom};
}

bool Contains(const TRect& r, TPoint p) { return vxIsPointInRect(r, p); }

}  // namespace

int vdSkinFormIconHitCode(int iconType) {
  // Restore shares the maximize hit code, so both tests report the same caption button.
  static constexpr int codes[] = {vdHtSysMenu, vdHtHelp, vdHtMinButton, vdHtMaxButton, vdHtMaxButton, vdHtClose};
  return codes[iconType];
}

unsigned vdSkinFormIconSysCommand(int iconType) {
  // SC_DEFAULT, SC_CONTEXTHELP, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_CLOSE.
  static constexpr unsigned commands[] = {0xF160, 0xF180, 0xF020, 0xF030, 0xF120, 0xF060};
  return commands[iconType];
}

// --- Measures of the skin's form elements ----------------------------------------------

TvdSkinFormElementMeasures vdSkinFormMeasureElement(TvdSkinElement* element) {
  TvdSkinFormElementMeasures m;
  // A missing element gives default measures with Present false, and the layout treats that as no
  // element.
  if (!element) return m;
  m.Present = true;
  m.ImageSize = element->GetImageSize();
  m.MinSize = element->MinSize();
  m.ContentOffset = element->ContentOffset();
  m.NoResize = element->Image().Stretch() == smNoResize;
  return m;
}

TvdSkinFormSkinMeasures vdSkinFormMeasureSet(const std::array<TvdSkinElement*, 4>& frames,
                                             const std::array<TvdSkinElement*, vdSkinFormIconTypeCount>& buttons) {
  TvdSkinFormSkinMeasures set;
  for (size_t side = 0; side < 4; ++side) set.Frames[side] = vdSkinFormMeasureElement(frames[side]);
  for (size_t type = 0; type < vdSkinFormIconTypeCount; ++type) set.Buttons[type] = vdSkinFormMeasureElement(buttons[type]);
  // Only left, right and bottom thicknesses are kept here; the top stays 0 because the caption
  // height is calculated separately.
  set.FrameSizes = {set.Frames[fsLeft].ImageSize.cx, 0, set.Frames[fsRight].ImageSize.cx,
                    set.Frames[fsBottom].ImageSize.cy};
  return set;
}

TvdSkinFormSkinMeasures vdSkinFormMeasureSkin(TvdSkin& skin, int frameSet) {
  TvdSkinControlGroup* group = skin.GetGroupByName("Form");
  auto element = [group](const char* name) { return group ? group->GetElementByName(name) : nullptr; };
  // Frame set 0 uses the small caption and a close button only. In the full set, index 0 (the
  // system menu) has no skin element and is drawn from the system icon.
  const bool small = frameSet == 0;
  const std::array<TvdSkinElement*, 4> frames = {element("FormFrameLeft"), element(small ? "SmallFormCaption" : "FormCaption"),
                                     element("FormFrameRight"), element("FormFrameBottom")};
  std::array<TvdSkinElement*, vdSkinFormIconTypeCount> buttons{};
  if (small) {
    buttons[fitClose] = element("SmallFormButtonClose");
  } else {
    static constexpr const char* names[] = {nullptr, "FormButtonHelp", "FormButtonMinimize", "FormButtonMaximize",
                                            "FormButtonRestore", "FormButtonClose"};
    for (int type = 1; type < vdSkinFormIconTypeCount; ++type) buttons[size_t(type)] = element(names[type]);
  }
  return vdSkinFormMeasureSet(frames, buttons);
}

// --- TvdSkinFormLayout ---------------------------------------------------------------

void TvdSkinFormLayout::Prepare(const TvdSkinFormWindowFacts& facts, const TvdSkinFormSystemMetrics& metrics,
                                const TvdSkinFormSkinMeasures* skin) {
  facts_ = facts;
  metrics_ = metrics;
  skin_ = skin;
}

void TvdSkinFormLayout::Calculate(const TvdSkinFormWindowFacts& facts, const TvdSkinFormSystemMetrics& metrics,
                                  const TvdSkinFormSkinMeasures* skin) {
  // The order matters: borders need the window bounds, frame parts need the borders, and icons
  // need the caption frame part.
  Prepare(facts, metrics, skin);
  TvdSkinFormLayoutSteps& steps = Steps();
  steps.CalculateFrameSizes();
  steps.CalculateWindowBounds();
  steps.CalculateBorders();
  steps.CalculateFrameParts();
  steps.CalculateIcons();
}

const TvdSkinFormElementMeasures* TvdSkinFormLayout::FrameElement(int side) const {
  if (!skin_ || !skin_->Frames[side].Present) return nullptr;
  return &skin_->Frames[side];
}

const TvdSkinFormElementMeasures* TvdSkinFormLayout::ButtonElement(int iconType) const {
  if (!skin_ || !skin_->Buttons[iconType].Present) return nullptr;
  return &skin_->Buttons[iconType];
}

int TvdSkinFormLayout::FramePartSize(int side) const {
  const TvdSkinFormElementMeasures* e = FrameElement(side);
  if (!e) return 0;
  // A side strip's size is its width and a caption or bottom strip's size is its height, never
  // less than the element's minimum.
  if (side == fsLeft || side == fsRight) return std::max(e->ImageSize.cx, e->MinSize.cx);
  return std::max(e->ImageSize.cy, e->MinSize.cy);
}

void TvdSkinFormLayout::CalculateFrameSizes() {
  clientEdgeSize_ = (facts_.ExStyle & ExClientEdge) ? TSize{metrics_.CxEdge, metrics_.CyEdge} : TSize{};
  // The resize border, crossed: its horizontal thickness (the width of the
  // left and right strips) is the bottom frame's height, its vertical
  // thickness the right frame's width.
  frameSize_ = {};
  if (HasBorder() && skin_) frameSize_ = {skin_->FrameSizes.Bottom, skin_->FrameSizes.Right};
  // The system frame is used when the window is maximized, has a menu, is an MDI client, or
  // theming is off. The skin frame is then limited to the system frame's thickness.
  useSystemFrame_ = IsZoomed() || facts_.HasMenu || facts_.IsMDIClient || !facts_.ThemeActive;
  systemFrameSize_ = {};
  if (HasBorder()) {
    // A border that cannot be resized is thinner than the system frame by the border width.
    const int reduce = IsSizeable() ? 0 : metrics_.BorderWidth;
    systemFrameSize_ = {metrics_.CxFrame - reduce, metrics_.CyFrame - reduce};
  }
  if (useSystemFrame_) {
    frameSize_.cx = std::min(frameSize_.cx, systemFrameSize_.cx);
    frameSize_.cy = std::min(frameSize_.cy, systemFrameSize_.cy);
  }
}

void TvdSkinFormLayout::CalculateWindowBounds() {
  const TRect& w = facts_.WindowScreenRect;
  clientRect_ = vxShiftedRect(facts_.ClientScreenRect, w.Left, w.Top, false);
  windowBounds_ = {0, 0, w.Width(), w.Height()};
  if (useSystemFrame_) {
    const int dx = std::max(0, systemFrameSize_.cx - frameSize_.cx);
    const int dy = std::max(0, systemFrameSize_.cy - frameSize_.cy);
    // Shrinks the drawn area by the part of the system frame that the skin frame does not cover.
    // Example: a system frame of 8 and a skin frame of 4 inset each side by 4.
    windowBounds_ = vxInflatedRect(windowBounds_, -dx, -dy);
  }
}

TRect TvdSkinFormLayout::SystemClientOffsets() const {
  const TRect& w = facts_.WindowScreenRect;
  const TRect& c = facts_.ClientScreenRect;
  // Left, right and bottom all use the left offset, and the top loses the menu and the client
  // edge. Example: client top 30 below the window top, border 0, menu 19, edge 2 gives a top of 9.
  const int a = c.Left - w.Left - facts_.BorderWidth;
  int t = c.Top - w.Top - facts_.BorderWidth;
  if (facts_.HasMenu && facts_.MenuHeight > 0) t -= facts_.MenuHeight + clientEdgeSize_.cy;
  return {a, t, a, a};
}

void TvdSkinFormLayout::CalculateBorders() {
  borders_ = {};
  menuSeparatorRect_ = {};
  if (IsIconic()) {
    // An iconic window is all caption, so the top border takes the full height and the other
    // borders stay 0.
    borders_.Top = windowBounds_.Height();
    return;
  }
  if (HasBorder() && skin_) {
    borders_ = {skin_->FrameSizes.Left, 0, skin_->FrameSizes.Right, skin_->FrameSizes.Bottom};
    if (useSystemFrame_) {
      const TRect system = SystemClientOffsets();
      // With the system frame, the skin borders may not be thicker than what the system leaves
      // outside the client.
      borders_.Left = std::min(borders_.Left, system.Left);
      borders_.Right = std::min(borders_.Right, system.Right);
      borders_.Bottom = std::min(borders_.Bottom, system.Bottom);
    }
  }
  borders_.Top = Steps().CalculateCaptionHeight();
  // A one-pixel separator at the top of the content area, just below the caption, when the form
  // has a menu.
  if (facts_.HasMenu) menuSeparatorRect_ = vxRectWithHeight(ContentArea(), 1);
}

int TvdSkinFormLayout::CalculateCaptionHeight() const {
  if (!HasCaption()) return 0;
  // With the system frame, the caption height is whatever the system puts above the client.
  if (useSystemFrame_) return SystemClientOffsets().Top - windowBounds_.Top;
  const TvdSkinFormElementMeasures* caption = FrameElement(fsCaption);
  const TRect offset = caption ? caption->ContentOffset : TRect{};
  // Otherwise the caption is the taller of the icons and the text, plus the caption element's top
  // and bottom content offsets.
  return std::max(Steps().CalculateIconsHeight(), Steps().CalculateTextHeight()) + offset.Top + offset.Bottom;
}

int TvdSkinFormLayout::CalculateTextHeight() const { return facts_.TextHeight; }

int TvdSkinFormLayout::CalculateIconsHeight() const {
  const TvdSkinFormIconTypes visible = Steps().GetVisibleIcons();
  int height = 0;
  for (int type = 0; type < vdSkinFormIconTypeCount; ++type) {
    if (!vdSkinFormHasIcon(visible, type)) continue;
    // The system menu icon has the system icon size, and any other button contributes its
    // element's minimum height; a button without an element adds nothing.
    if (type == fitSystemMenu) {
      height = std::max(height, Steps().SystemIconSize().cy);
    } else if (const TvdSkinFormElementMeasures* e = ButtonElement(type)) {
      height = std::max(height, e->MinSize.cy);
    }
  }
  return height;
}

TSize TvdSkinFormLayout::GetSystemIconSize(bool small) const {
  // The small size is the small caption height less two edges; otherwise the small-icon height is
  // used. Both give a square.
  const int side = small ? metrics_.CySmCaption - 2 * metrics_.CyEdge : metrics_.CySmIcon;
  return {side, side};
}

void TvdSkinFormLayout::CalculateFrameParts() {
  const TRect& w = windowBounds_;
  // The four parts overlap at the corners: side strips run the full height and the caption and
  // bottom strips the full width.
  frameParts_[fsLeft] = {w.Left, w.Top, w.Left + borders_.Left, w.Bottom};
  frameParts_[fsCaption] = {w.Left, w.Top, w.Right, w.Top + borders_.Top};
  frameParts_[fsRight] = {w.Right - borders_.Right, w.Top, w.Right, w.Bottom};
  frameParts_[fsBottom] = {w.Left, w.Bottom - borders_.Bottom, w.Right, w.Bottom};
}

TRect TvdSkinFormLayout::ContentArea() const { return Deflated(windowBounds_, borders_); }

TvdSkinFormIconTypes TvdSkinFormLayout::GetVisibleIcons() const {
  TvdSkinFormIconTypes set = 0;
  if (facts_.Style & SysMenu) {
    set |= Bit(fitClose);
    // Tool windows and dialog frames show close but not the window icon.
    if (!IsToolWindow() && !IsDialogFrame()) set |= Bit(fitSystemMenu);
  }
  // Minimize turns into restore when iconic and maximize into restore when zoomed; if both do, a
  // single restore button appears because the bit is the same.
  if (facts_.Style & MinimizeBox) set |= Bit(IsIconic() ? fitRestore : fitMinimize);
  if (facts_.Style & MaximizeBox) set |= Bit(IsZoomed() ? fitRestore : fitMaximize);
  if (IsDialogFrame() && (facts_.ExStyle & ExContextHelp)) set |= Bit(fitHelp);
  return set;
}

TRect TvdSkinFormLayout::CaptionContentRect() const {
  const TvdSkinFormElementMeasures* caption = FrameElement(fsCaption);
  TRect offset = caption ? caption->ContentOffset : TRect{};
  if (useSystemFrame_ && HasCaption()) {
    // The element was drawn for its own height; the system's caption may be
    // lower, and the offsets shrink with it.
    const int captionHeight = borders_.Top;
    double scale = 1;
    // Example: a 30-pixel caption image on a 20-pixel system caption gives a scale of 1.5, so a
    // top offset of 6 becomes 4.
    if (caption && caption->ImageSize.cy > 0 && captionHeight > 0) scale = double(caption->ImageSize.cy) / captionHeight;
    offset = {int(offset.Left / scale), int(offset.Top / scale), int(offset.Right / scale), int(offset.Bottom / scale)};
  }
  if (IsZoomed()) {
    // A maximized window hangs its frame off screen, so the offsets are at least the frame
    // thickness to keep the buttons visible.
    offset.Left = std::max(offset.Left, frameSize_.cx);
    offset.Right = std::max(offset.Right, frameSize_.cx);
    offset.Top = std::max(offset.Top, frameSize_.cy);
  }
  // The left inset always becomes the left frame part's size, whatever the scaling and zoom steps
  // above produced.
  offset.Left = FramePartSize(fsLeft);
  TRect r = Deflated(frameParts_[fsCaption], offset);
  if (IsToolWindow()) ++r.Top;
  return r;
}

TSize TvdSkinFormLayout::CalculateButtonSize(const TRect& contentRect,
                                             const TvdSkinFormElementMeasures* element) const {
  TSize size;
  size.cy = contentRect.Height();
  double ratio = 1;
  if (element && element->MinSize.cy > 0) ratio = double(element->MinSize.cx) / element->MinSize.cy;
  // Width follows the element's minimum aspect ratio at the content height, rounded to nearest
  // with halves to even under the default rounding mode. Example: height 18 and minimum 21×18 give
  // 21.
  size.cx = int(std::nearbyint(size.cy * ratio));  // halves to even
  if (element && element->NoResize) {
    // An unscaled glyph centres exactly only when both sizes share parity.
    if ((size.cx - element->ImageSize.cx) % 2 != 0) --size.cx;
    if ((size.cy - element->ImageSize.cy) % 2 != 0) --size.cy;
  }
  return size;
}

void TvdSkinFormLayout::CalculateIcons() {
  const TvdSkinFormIconTypes visible = Steps().GetVisibleIcons();
  const TRect content = CaptionContentRect();
  TRect r = content;
  icons_.clear();
  // Placement order decides which buttons get the rightmost places: close first, then maximize,
  // restore, minimize and help, each to the left of the one before.
  for (int type : kPlacementOrder) {
    if (!vdSkinFormHasIcon(visible, type)) continue;
    TvdSkinFormIcon icon;
    icon.Type = type;
    const TSize size = type == fitSystemMenu ? Steps().SystemIconSize() : Steps().ButtonSize(content, type);
    if (type == fitSystemMenu) {
      icon.HitBounds = {r.Left, r.Top, r.Left + size.cx, r.Bottom};
      r.Left = icon.HitBounds.Right;
    } else {
      icon.HitBounds = {r.Right - size.cx, r.Top, r.Right, r.Bottom};
      // Each button shrinks the free area from the right and leaves kButtonGap before the next
      // one.
      r.Right = icon.HitBounds.Left - kButtonGap;
    }
    // The drawn icon is centred in its hit area, which spans the full height of the caption
    // content.
    icon.Bounds = vxCenteredRectOfSize(icon.HitBounds, size);
    if (IsZoomed()) {
      // The screen edge of a maximized window still hits the button.
      icon.HitBounds.Top = std::min(icon.HitBounds.Top, systemFrameSize_.cy);
      if (type == fitSystemMenu) icon.HitBounds.Left = std::min(icon.HitBounds.Left, systemFrameSize_.cx);
    }
    icons_.push_back(icon);
  }
  // The text gets what the buttons leave, less kTextRightGap, and is centred vertically. Example:
  // a 20-pixel free area and 14-pixel text put the text top 3 pixels down.
  r.Right -= kTextRightGap;
  if (const TvdSkinFormElementMeasures* caption = FrameElement(fsCaption)) r.Left += caption->ContentOffset.Left;
  const int textHeight = Steps().CalculateTextHeight();
  const int top = r.Top + (r.Height() - textHeight) / 2;
  captionTextRect_ = {r.Left, top, r.Right, top + textHeight};
}

bool TvdSkinFormLayout::IsIconEnabled(int iconType) const {
  switch (iconType) {
    // Only minimize, maximize and close can be disabled; help, restore and the system menu always
    // count as enabled.
    case fitMinimize: return facts_.Style & MinimizeBox;
    case fitMaximize: return facts_.Style & MaximizeBox;
    case fitClose: return facts_.CloseEnabled;
    default: return true;
  }
}

TRect TvdSkinFormLayout::ClientOffsets() const {
  const int b = facts_.BorderWidth;
  // Client offsets are the skin borders plus the window's border width on every side, then the
  // scroll bars' room.
  TRect r{borders_.Left + b, borders_.Top + b, borders_.Right + b, borders_.Bottom + b};
  if ((facts_.Style & VScroll) && (facts_.ExStyle & ExLeftScrollBar))
    r.Left += metrics_.CxVScroll;
  else if (facts_.Style & VScroll)
    r.Right += metrics_.CxVScroll;
  if (facts_.Style & HScroll) r.Bottom += metrics_.CyHScroll;
  if (IsZoomed() && IsSizeable()) {
    // A maximized sizeable window adds back the frame thickness that the skin frame does not draw,
    // on every side.
    const int dx = systemFrameSize_.cx - frameSize_.cx, dy = systemFrameSize_.cy - frameSize_.cy;
    r.Left += dx;
    r.Right += dx;
    r.Top += dy;
    r.Bottom += dy;
  }
  return r;
}

bool TvdSkinFormLayout::UsesOwnClientLayout() const {
  // The own layout applies only to bordered windows drawn with the skin frame, and not to a
  // maximized MDI child.
  return HasBorder() && !useSystemFrame_ && !(IsZoomed() && facts_.IsMDIChild);
}

const TvdSkinFormIcon* TvdSkinFormLayout::IconAt(TPoint p) const {
  // When hit areas overlap, the first icon in placement order wins.
  for (const TvdSkinFormIcon& icon : icons_)
    if (Contains(icon.HitBounds, p)) return &icon;
  return nullptr;
}

int TvdSkinFormLayout::HitTest(TPoint p, int current) const {
  // A code the caller already found is kept; the resize zones and caption are tested only when it
  // is vdHtNowhere.
  int code = current;
  if (IsSizeable() && !IsZoomed()) {
    const TRect& w = windowBounds_;
    const int cx = frameSize_.cx, cy = frameSize_.cy, caption = borders_.Top;
    const struct {
      TRect Area;
      int Code;
    } zones[] = {
        // Corners first, then the sides.
        {{w.Left, w.Top, w.Left + cx, w.Top + caption}, vdHtTopLeft},
        {{w.Right - cx, w.Top, w.Right, w.Top + caption}, vdHtTopRight},
        {{w.Left, w.Bottom - cy, w.Left + cx, w.Bottom}, vdHtBottomLeft},
        {{w.Right - cx, w.Bottom - cy, w.Right, w.Bottom}, vdHtBottomRight},
        {{w.Left, w.Top + caption, w.Left + cx, w.Bottom}, vdHtLeft},
        {{w.Left, w.Top, w.Right, w.Top + cy}, vdHtTop},
        {{w.Right - cx, w.Top + caption, w.Right, w.Bottom}, vdHtRight},
        {{w.Left, w.Bottom - cy, w.Right, w.Bottom}, vdHtBottom},
    };
    // Only the first zone that holds the point sets the code, so corners beat sides. The top
    // corners reach down the whole caption height.
    for (const auto& zone : zones)
      if (code == vdHtNowhere && Contains(zone.Area, p)) code = zone.Code;
  }
  if (code != vdHtNowhere) return code;
  // Outside the resize zones, a point in the caption strip is either an icon's hit code or the
  // caption; elsewhere it is vdHtNowhere.
  if (!Contains(frameParts_[fsCaption], p)) return vdHtNowhere;
  const TvdSkinFormIcon* icon = IconAt(p);
  return icon ? vdSkinFormIconHitCode(icon->Type) : vdHtCaption;
}

// --- Window scroll bars ---------------------------------------------------------------

void vdSkinCalculateScrollBars(TvdSkinScrollBarsLayout& layout, uint32_t style, uint32_t exStyle, const TRect& c,
                               const TvdSkinFormSystemMetrics& metrics) {
  layout = {};
  TRect& h = layout.Bars[vdSkinScrollHorz];
  TRect& v = layout.Bars[vdSkinScrollVert];
  layout.Present[vdSkinScrollHorz] = style & HScroll;
  layout.Present[vdSkinScrollVert] = style & VScroll;
  // Bars lie outside the given client rectangle: the horizontal bar below it, the vertical one to
  // its right or, with ExLeftScrollBar, to its left.
  if (layout.Present[vdSkinScrollHorz]) h = {c.Left, c.Bottom, c.Right, c.Bottom + metrics.CyHScroll};
  if (layout.Present[vdSkinScrollVert]) {
    const int left = (exStyle & ExLeftScrollBar) ? c.Left - metrics.CxVScroll : c.Right;
    v = {left, c.Top, left + metrics.CxVScroll, c.Bottom};
  }
  if (layout.Present[vdSkinScrollHorz] && layout.Present[vdSkinScrollVert]) {
    // With both bars, the vertical bar stops at the horizontal bar's top and index 2 holds the
    // corner square between them. Example: a client 0–100 by 0–80 with bar sizes 17 gives a corner
    // from (100,80) to (117,97).
    v.Bottom = h.Top;
    layout.Present[2] = true;
    layout.Bars[2] = {v.Left, h.Top, v.Right, h.Bottom};
  }
}

void CalculateScrollBarParts(TvdSkinScrollBarsLayout& layout, int bar, const TvdSkinScrollBarFacts& facts,
                             TPoint cursor, bool leftButtonDown, bool tracked) {
  const TRect& r = layout.Bars[bar];
  const bool horz = bar == vdSkinScrollHorz;
  const int start = horz ? r.Left : r.Top, end = horz ? r.Right : r.Bottom;
  // Line buttons take facts.LineButton pixels at each end; the thumb is given by ThumbTop and
  // ThumbBottom, relative to the bar's start.
  const int line = facts.LineButton;
  // Each part's span along the bar and the index of its state flags.
  const struct {
    int From, To, StateIndex;
  } spans[6] = {
      {start, end, 0},
      {start, start + line, 1},
      {end - line, end, 5},
      {start + facts.ThumbTop, start + facts.ThumbBottom, 3},
      {start + line, start + facts.ThumbTop, 2},
      {start + facts.ThumbBottom, end - line, 4},
  };
  // Part 0, the whole bar, is skipped; parts 1 to 5 are the first button, last button, thumb,
  // track before and track after the thumb. A part with an empty or reversed span keeps the whole
  // bar's rectangle.
  for (int part = 1; part < 6; ++part) {
    TRect pr = r;
    if (spans[part].To > spans[part].From) pr = horz ? vxRectWithHorzBounds(r, spans[part].From, spans[part].To)
                                                      : vxRectWithVertBounds(r, spans[part].From, spans[part].To);
    layout.PartRects[bar][part] = pr;
    const uint32_t flags = facts.States[spans[part].StateIndex];
    const bool inside = Contains(pr, cursor);
    // Hidden comes first, then a tracked thumb, pressed, disabled and finally hot. A hot part
    // under the cursor while the left button is down counts as pressed.
    int state = vdScrollPartNormal;
    if (flags & vdStateSystemInvisible) state = vdScrollPartHidden;
    else if (part == 3 && tracked) state = vdScrollPartPressed;
    else if (flags & vdStateSystemPressed) state = vdScrollPartPressed;
    else if (flags & vdStateSystemUnavailable) state = vdScrollPartDisabled;
    else if ((flags & vdStateSystemHotTracked) || inside)
      state = inside && leftButtonDown ? vdScrollPartPressed : vdScrollPartHot;
    layout.PartStates[bar][part] = state;
  }
}

bool vdSkinFindScrollPartAt(const TvdSkinScrollBarsLayout& layout, TPoint p, int& bar, int& part) {
  // Searches the horizontal bar before the vertical one, skipping absent bars and hidden parts;
  // bar and part hold the match when this returns true.
  for (bar = vdSkinScrollHorz; bar <= vdSkinScrollVert; ++bar) {
    if (!layout.Present[bar]) continue;
    for (part = 1; part < 6; ++part)
      if (layout.PartStates[bar][part] != vdScrollPartHidden && Contains(layout.PartRects[bar][part], p)) return true;
  }
  return false;
}
