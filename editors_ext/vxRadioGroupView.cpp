// The button group's and the radio group's view data and view info: the
// buttons laid out in their columns, and painted by the view info where
// no child buttons show, as a host paints a group it does not hold open.
#include <algorithm>
#include <climits>

#include "editors_ext/vxRadioGroup.h"
#include "foundation/vdThemeManager.h"
#include "foundation/vdUxTheme.h"
#include "foundation/vxGeometry.h"
#include "foundation/vxLookAndFeelPaintersNative.h"

// --- Button group ---------------------------------------------------------------------------------

TvxCustomEditViewDataClass TvxCustomButtonGroupProperties::GetViewDataClass() {
  // Each call of the returned factory makes a new button group view data for the given properties,
  // style and in-place flag.
  return [](TvxCustomEditProperties* properties, TvxCustomEditStyle* style, bool inplace) {
    return std::make_unique<TvxButtonGroupViewData>(properties, style, inplace);
  };
}

// The factory gives an empty button group view info; CalcContentSize also calls it to get a
// scratch view info for glyph size and caption metrics.
TvxCustomEditViewInfoClass TvxCustomButtonGroupProperties::GetEditViewInfoClass() {
  return [] { return std::make_unique<TvxButtonGroupViewInfo>(); };
}

// The group box is filled first, and then the buttons are rebuilt. When the view info is not a
// button group one, or the properties are not button group properties, only the group box part is
// filled.
void TvxButtonGroupViewData::FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode,
                                          TShiftState shift, TvxCustomEditViewInfo& viewInfo, bool keepPressed) {
  TvxGroupBoxViewData::FillViewInfo(canvas, bounds, p, buttonCode, shift, viewInfo, keepPressed);
  auto* info = dynamic_cast<TvxButtonGroupViewInfo*>(&viewInfo);
  if (!info || !dynamic_cast<TvxCustomButtonGroupProperties*>(Properties())) return;
  // The buttons' states are saved before SetupButtons clears and remakes GroupButtons, so a button
  // that was pressed (state 2) can stay pressed while the left button is still held.
  std::vector<int> previous;
  for (const auto& button : info->GroupButtons) previous.push_back(button->State);
  // The order matters: the buttons must exist before they are placed, and they must have bounds
  // before SetupButtonStates tests whether the point p lies inside one.
  SetupButtons(*info);
  PlaceButtons(*info);
  SetupButtonStates(*info, p, buttonCode, shift, previous);
}

// Captions wrap only while CalcContentSize measures within a given width (it raises
// measuringWithinWidth_ for that span) and the properties have WordWrap on. In every other case
// false is passed.
TvxTextFlags TvxButtonGroupViewData::GetDrawTextFlags() {
  auto* properties = dynamic_cast<TvxCustomButtonGroupProperties*>(Properties());
  return vxGroupButtonTextFlags(measuringWithinWidth_ && properties && properties->WordWrap());
}

// This is true only when the look and feel's painter for buttons is the XP painter instance
// itself.
bool TvxButtonGroupViewData::IsNativeStyle() {
  return CurrentStyle()->GetLookAndFeel()->PainterForThemeClass(tcButton) == &TvxWinXPLookAndFeelPainter::Painter();
}

// Button states run 0 disabled, 1 normal, 2 pressed and 3 hot, the same order as kButtonStates.
// First every index is reset to -1, then each enabled button is worked out again from the mouse
// point, the buttons held and the remembered pressed index.
void TvxButtonGroupViewData::SetupButtonStates(TvxButtonGroupViewInfo& info, TPoint p, int buttonCode,
                                               TShiftState shift, const std::vector<int>& previous) {
  info.PressedIndex = -1;
  info.HotIndex = -1;
  info.PressedButtonIndex = -1;
  info.HotButtonIndex = -1;
  const bool native = IsNativeStyle();
  const TvxEditButtonTransparency transparency = CurrentStyle()->GetButtonTransparency();
  // Buttons are transparent when the style says always, or says inactive and the editor has no
  // focus.
  const bool transparent = transparency == ebtAlways || (transparency == ebtInactive && !Focused);
  const int remembered = GetPressedButtonIndex();
  const bool leftHeld = shift & ssLeft;
  // noneHeld is true when none of the left, right or middle mouse buttons is down.
  const bool noneHeld = !(shift & (ssLeft | ssRight | ssMiddle));
  for (size_t i = 0; i < info.GroupButtons.size(); ++i) {
    TvxGroupBoxButtonViewInfo& button = *info.GroupButtons[i];
    button.Index = int(i);
    button.Data.BackgroundColor = info.BackgroundColor;
    button.Data.Native = native;
    button.Data.Transparent = transparent;
    // A button with no saved state, because there are more buttons than before, counts as normal
    // (1).
    const int old = i < previous.size() ? previous[i] : 1;
    // A disabled button (0) keeps state 0 whatever the mouse does.
    if (button.State != 0) {
      button.State = 1;
      // A button is a candidate when it is shown pressed, or when the editor is not in place and p
      // lies inside the button's bounds. If no mouse button is held it becomes hot. Otherwise it
      // becomes pressed if it is the remembered pressed button, or if buttonCode is 1 with the
      // left button held, or if it was already pressed and the left button is still held. Failing
      // all of those it stays normal.
      if (IsButtonShownPressed(info, int(i)) || (!IsInplace() && button.Bounds.Contains(p))) {
        if (noneHeld)
          button.State = 3;
        else if (int(i) == remembered || (buttonCode == 1 && leftHeld) || (old == 2 && leftHeld))
          button.State = 2;
      }
    }
    // If more than one button is hot or pressed, the last one in order sets the index.
    if (button.State == 3) info.HotButtonIndex = int(i);
    if (button.State == 2) info.PressedButtonIndex = int(i);
  }
  // A hot or pressed button makes the container hot in both the view info and this view data.
  if (info.HotButtonIndex >= 0 || info.PressedButtonIndex >= 0) {
    info.ContainerState |= csfHot;
    ContainerState |= csfHot;
  }
  // The per-button hook runs only once every button has its final state and index.
  for (auto& button : info.GroupButtons) SetupButtonState(info, *button);
}

namespace {

// Sets a flag for as long as the scope lasts.
class TFlagScope {
 public:
  // The constructor saves the flag's value and then sets the new one. The destructor puts the
  // saved value back, also when the scope ends by an early return or an exception. Copying is
  // deleted so that the value can be put back only once.
  TFlagScope(bool& flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
  ~TFlagScope() { flag_ = saved_; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

}  // namespace

// The size is measured without laying out real buttons. A scratch view info made from the
// properties' class supplies the glyph size and caption metrics. With a width given, that width is
// shared between the columns; without one, the widest caption sets the width of every column.
void TvxButtonGroupViewData::CalcContentSize(TvxCanvas* canvas, const Variant&, const TvxEditSizeProperties& limits,
                                             TSize& size) {
  // Measuring within a given width is a mode of the whole measurement.
  const bool withinWidth = limits.Width >= 0 && limits.Width != INT_MAX;
  const TFlagScope mode(measuringWithinWidth_, withinWidth);
  auto* properties = dynamic_cast<TvxCustomButtonGroupProperties*>(Properties());
  std::unique_ptr<TvxCustomEditViewInfo> made = properties ? properties->GetEditViewInfoClass()() : nullptr;
  auto* info = dynamic_cast<TvxButtonGroupViewInfo*>(made.get());
  canvas->AssignFontObject(CurrentStyle()->EffectiveFont());
  const TRect offsets = GetTextOffsets();
  // One line is the height of a sample text plus the top and bottom text offsets.
  const int lineHeight = canvas->MeasureTextHeight("Zg") + offsets.Top + offsets.Bottom;
  const int count = properties ? properties->Items()->Count() : 0;
  // With no items, or no button group view info, the size is zero wide and one line high.
  if (!info || count == 0) {
    size = TSize{0, lineHeight};
    return;
  }
  // The rows are at least 1, and the columns are the item count divided by the rows, rounded up.
  // For example, 5 items in 2 rows need (5 + 1) / 2 = 3 columns.
  const int rows = std::max(vxButtonGroupRowCount(count, properties->GetColumnCount()), 1);
  const int columns = (count + rows - 1) / rows;
  // The glyph size has to come before the caption metrics: for the radio group, GetGlyphSize sets
  // Themed on the view info, and GetCaptionMetrics reads it.
  const TSize glyph = GetGlyphSize(*info);
  const TCaptionMetrics metrics = GetCaptionMetrics(*info);
  if (withinWidth) {
    // A given width (the borders already taken off) is shared by the
    // columns; with WordWrap each caption wraps within its share and the
    // tallest one sets the rows' height.
    const int captionWidth =
        std::max((limits.Width + metrics.WidthAdjustment) / columns - glyph.cx - metrics.CaptionIndent, 1);
    int rowHeight = std::max<int>(glyph.cy, lineHeight);
    const TvxTextFlags flags = GetDrawTextFlags();
    if (properties->WordWrap())
      for (int i = 0; i < count; ++i) {
        TRect r(0, 0, captionWidth, 0);
        canvas->MeasureTextRect(static_cast<TvxButtonGroupItem*>(properties->Items()->Items(i))->Caption(), r, flags);
        rowHeight = std::max(rowHeight, r.Height() + offsets.Top + offsets.Bottom);
      }
    // The width is returned just as it was given; only the height is measured.
    size = TSize{limits.Width, rowHeight * rows};
    return;
  }
  int widest = 0;
  for (int i = 0; i < count; ++i)
    widest = std::max(widest, canvas->MeasureTextWidth(
                                  static_cast<TvxButtonGroupItem*>(properties->Items()->Items(i))->Caption()));
  // For example, with a widest caption of 60, a glyph 13 wide, a gap of 7, 2 columns and extra
  // width of 6, the width is (60 + 13 + 7) * 2 + 6 = 166.
  size = TSize{(widest + glyph.cx + metrics.Gap) * columns + metrics.ExtraWidth,
               std::max<int>(glyph.cy, lineHeight) * rows};
}

// Items fill the columns top to bottom; a disabled group or item shows its
// button disabled.
void TvxButtonGroupViewData::SetupButtons(TvxButtonGroupViewInfo& info) {
  // The static cast relies on the caller: FillViewInfo calls this only after it has checked that
  // the properties are button group properties.
  auto* properties = static_cast<TvxCustomButtonGroupProperties*>(Properties());
  TvxButtonGroupItems* items = properties->Items();
  const int count = items->Count();
  const int rows = std::max(vxButtonGroupRowCount(count, properties->GetColumnCount()), 1);
  info.TextFlags = GetDrawTextFlags();
  const TvxEditButtonViewInfoClass make = info.GetButtonViewInfoClass();
  const TvxEditButtonStyle style = GetButtonStyle(info);
  // The buttons are made anew on every fill, one for each item.
  info.GroupButtons.clear();
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<TvxEditButtonViewInfo> made = make();
    auto* groupButton = dynamic_cast<TvxGroupBoxButtonViewInfo*>(made.get());
    // An object from the factory that is not a group box button is skipped, so GroupButtons can
    // end up shorter than the item count. Because made still owns it, the skipped object is freed.
    if (!groupButton) continue;
    // Ownership is released from made only after the cast has succeeded.
    made.release();
    info.GroupButtons.emplace_back(groupButton);
    TvxGroupBoxButtonViewInfo& button = *groupButton;
    auto* item = static_cast<TvxButtonGroupItem*>(items->Items(i));
    button.Index = i;
    button.Caption = item->Caption();
    button.Data.Style = style;
    // For example, with 3 rows, item 4 goes to column 1, row 1.
    button.Column = i / rows;
    button.Row = i % rows;
    // The state here is 1 or 0 only; SetupButtonStates later raises enabled buttons to hot or
    // pressed.
    button.State = Enabled ? 1 : 0;
  }
}

// Each button gets its bounds from vxPlaceGroupButtons, and then its glyph rectangle inside those
// bounds.
void TvxButtonGroupViewData::PlaceButtons(TvxButtonGroupViewInfo& info) {
  auto* properties = static_cast<TvxCustomButtonGroupProperties*>(Properties());
  const TRect& b = info.Bounds;
  const TRect& client = info.InnerRect;
  TvxButtonGroupPlacement placement;
  placement.Bounds = b;
  // These are the distances from each outer edge to the inner rectangle. For example, bounds
  // (0,0,100,50) with inner (2,15,98,48) give (2,15,2,2).
  placement.ClientOffsets = TRect(client.Left - b.Left, client.Top - b.Top, b.Right - client.Right,
                                  b.Bottom - client.Bottom);
  GetButtonMetrics(placement.Indent, placement.WidthReduction);
  const std::vector<TRect> places =
      vxPlaceGroupButtons(placement, int(info.GroupButtons.size()), properties->GetColumnCount());
  // The glyph size is set before the glyph rectangles are worked out. For the radio group it also
  // sets each button's Native flag, which the radio button's GetGlyphRect reads.
  info.GlyphSize = GetGlyphSize(info);
  // A group that shows no child buttons paints them as a copy.
  const bool paintCopy = !info.GroupBox || info.DataCopyPaint;
  // The loop stops at the shorter of the places and the buttons.
  for (size_t i = 0; i < places.size() && i < info.GroupButtons.size(); ++i) {
    TvxGroupBoxButtonViewInfo& button = *info.GroupButtons[i];
    button.Bounds = places[i];
    button.GlyphRect = button.GetGlyphRect(info.GlyphSize, info.GlyphAlignment, paintCopy);
  }
}

TvxEditButtonViewInfoClass TvxButtonGroupViewInfo::GetButtonViewInfoClass() {
  return [] { return std::make_unique<TvxGroupBoxButtonViewInfo>(); };
}

// The child buttons draw themselves while the group shows them.
void TvxButtonGroupViewInfo::PaintContents(TvxCanvas* canvas) {
  // The condition is the same one PlaceButtons uses as paintCopy: the group paints its buttons
  // itself only when it has no group box or is painting a copy.
  TvxGroupBoxViewInfo::PaintContents(canvas);
  if (GroupBox && !DataCopyPaint) return;
  for (const auto& button : GroupButtons) PaintButton(canvas, *button);
}

void TvxButtonGroupViewInfo::PaintButton(TvxCanvas* canvas, const TvxGroupBoxButtonViewInfo& button) {
  // The background is filled first unless the button is transparent. Then the glyph is drawn, and
  // the caption is drawn over it.
  if (!IsButtonBackgroundTransparent(button)) canvas->FillAreaWithColor(button.Bounds, BackgroundColor);
  DrawButtonGlyph(canvas, button);
  DrawButtonCaption(canvas, button);
}

// The buttons' bounds and glyph rectangles move by the same offset as the group, so they stay in
// line with it.
void TvxButtonGroupViewInfo::ShiftBy(int dx, int dy) {
  TvxGroupBoxViewInfo::ShiftBy(dx, dy);
  for (auto& button : GroupButtons) {
    button->Bounds = vxShiftedRect(button->Bounds, dx, dy);
    button->GlyphRect = vxShiftedRect(button->GlyphRect, dx, dy);
  }
}

// --- Radio group ---------------------------------------------------------------------------------

TvxEditButtonStyle vxRadioGroupButtonStyle(bool embedded, TvxLookAndFeelKind groupKind,
                                           TvxContainerBorderStyle paintedBorder, TvxContainerBorderStyle styleBorder) {
  // An embedded (in-place) button follows the look and feel kind. Otherwise an ultra-flat or
  // Office 11 border on the style comes first, and after that the painted border decides. For
  // example, a style border of cbsUltraFlat gives btsUltraFlat whatever the painted border is.
  if (embedded) {
    switch (groupKind) {
      case lfFlat: return btsFlat;
      case lfUltraFlat: return btsUltraFlat;
      case lfOffice11: return btsOffice11;
      default: return bts3D;
    }
  }
  if (styleBorder == cbsUltraFlat) return btsUltraFlat;
  if (styleBorder == cbsOffice11) return btsOffice11;
  switch (paintedBorder) {
    // Single, thick and flat painted borders all map to the flat button style.
    case cbsSingle:
    case cbsThick:
    case cbsFlat: return btsFlat;
    case cbsUltraFlat: return btsUltraFlat;
    case cbsOffice11: return btsOffice11;
    default: return bts3D;
  }
}

// This maps a button style back to a look and feel kind; bts3D and any other style map to
// lfStandard.
TvxLookAndFeelKind vxLookAndFeelKindOfButtonStyle(TvxEditButtonStyle style) {
  switch (style) {
    case btsFlat: return lfFlat;
    case btsUltraFlat: return lfUltraFlat;
    case btsOffice11: return lfOffice11;
    default: return lfStandard;
  }
}

TvxCustomEditViewDataClass TvxCustomRadioGroupProperties::GetViewDataClass() {
  return [](TvxCustomEditProperties* properties, TvxCustomEditStyle* style, bool inplace) {
    return std::make_unique<TvxCustomRadioGroupViewData>(properties, style, inplace);
  };
}

TvxCustomEditViewInfoClass TvxCustomRadioGroupProperties::GetEditViewInfoClass() {
  return [] { return std::make_unique<TvxCustomRadioGroupViewInfo>(); };
}

// The XP painter, or any skin painter, is used as it is. Otherwise the painter is the one for the
// kind that matches the group's button style.
TvxLookAndFeelPainterClass TvxCustomRadioGroupViewData::GlyphPainter(const TvxButtonGroupViewInfo& info) {
  TvxLookAndFeel* lookAndFeel = CurrentStyle()->GetLookAndFeel();
  const TvxLookAndFeelPainterClass painter = lookAndFeel->PainterForThemeClass(tcButton);
  if (painter == &TvxWinXPLookAndFeelPainter::Painter() || lookAndFeel->SkinPainter()) return painter;
  return vxLookAndFeelPainterOfKind(vxLookAndFeelKindOfButtonStyle(GetButtonStyle(info)));
}

TvxEditButtonStyle TvxCustomRadioGroupViewData::GetButtonStyle(const TvxButtonGroupViewInfo& info) {
  return vxRadioGroupButtonStyle(IsInplace(), CurrentStyle()->GetLookAndFeel()->GetKind(), info.BorderStyle,
                                 CurrentStyle()->GetBorderStyle());
}

void TvxCustomRadioGroupViewData::FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode,
                                               TShiftState shift, TvxCustomEditViewInfo& viewInfo, bool keepPressed) {
  // GlyphAlignment is set before the base fill, because PlaceButtons works out the glyph
  // rectangles from it and DrawButtonCaption lays the caption out by it.
  if (auto* info = dynamic_cast<TvxCustomRadioGroupViewInfo*>(&viewInfo)) info->GlyphAlignment = taRightJustify;
  TvxButtonGroupViewData::FillViewInfo(canvas, bounds, p, buttonCode, shift, viewInfo, keepPressed);
  // The background colour is changed after the base fill, so the style's colour overrides the one
  // that fill set.
  viewInfo.ChangeBackgroundColor(CurrentStyle()->GetColor());
}

// Besides returning the extent, this stores the glyph painter and the Themed flag, and sets each
// button's Native flag from Themed. For a view info that is not a radio group one it returns an
// empty size and changes nothing.
TSize TvxCustomRadioGroupViewData::GetGlyphSize(TvxButtonGroupViewInfo& viewInfo) {
  auto* info = dynamic_cast<TvxCustomRadioGroupViewInfo*>(&viewInfo);
  if (!info) return {};
  info->GlyphPainter = GlyphPainter(viewInfo);
  info->Themed = info->GlyphPainter == &TvxWinXPLookAndFeelPainter::Painter();
  for (auto& button : info->GroupButtons) button->Data.Native = info->Themed;
  return info->GlyphPainter->RadioButtonExtent();
}

TRect TvxRadioGroupButtonViewInfo::GetGlyphRect(TSize glyphSize, TAlignment alignment, bool isPaintCopy) const {
  const TRect r = TvxGroupBoxButtonViewInfo::GetGlyphRect(glyphSize, alignment, isPaintCopy);
  // Only when painting a copy with a non-native button is the glyph moved right by 1 pixel.
  return isPaintCopy && !Data.Native ? vxShiftedRect(r, 1, 0) : r;
}

TvxEditButtonViewInfoClass TvxCustomRadioGroupViewInfo::GetButtonViewInfoClass() {
  return [] { return std::make_unique<TvxRadioGroupButtonViewInfo>(); };
}

void TvxCustomRadioGroupViewData::ApplyValueToViewInfo(TvxCanvas*, const Variant& value,
                                                       TvxCustomEditViewInfo& viewInfo) {
  auto* info = dynamic_cast<TvxCustomRadioGroupViewInfo*>(&viewInfo);
  auto* properties = dynamic_cast<TvxCustomRadioGroupProperties*>(Properties());
  if (!info || !properties) return;
  // With NoValue the first item, index 0, is the current one; otherwise the index comes from the
  // properties' lookup of the value.
  info->ItemIndex = NoValue ? 0 : properties->ItemIndexOfValue(value);
  if (IsMeasuringWithinWidth()) info->PaintOptions |= vxepfMeasuredWithinWidth;
}

TvxButtonGroupViewData::TCaptionMetrics TvxCustomRadioGroupViewData::GetCaptionMetrics(
    TvxButtonGroupViewInfo& viewInfo) {
  auto* info = dynamic_cast<TvxCustomRadioGroupViewInfo*>(&viewInfo);
  // Themed is known only after GetGlyphSize has run on this view info; until then it counts as not
  // themed.
  const bool themed = info && info->Themed;
  TCaptionMetrics m;
  m.Gap = themed ? 5 : 7;
  m.CaptionIndent = themed ? 1 : 3;
  // The in-place and standalone cases differ in the extra width and in the adjustment made to a
  // given width; both feed CalcContentSize.
  m.ExtraWidth = IsInplace() ? 1 : 6;
  m.WidthAdjustment = IsInplace() ? -5 : -6;
  return m;
}

void TvxCustomRadioGroupViewData::GetButtonMetrics(int& indent, int& widthReduction) {
  // The indent and width reduction are passed on to vxPlaceGroupButtons.
  indent = IsInplace() ? 1 : 6;
  widthReduction = IsInplace() ? 2 : 6;
}

namespace {

// The painter's states of the view's button states.
constexpr TvxButtonState kButtonStates[] = {vxbsDisabled, vxbsNormal, vxbsPressed, vxbsHot};

}  // namespace

// The theme states of the radio part by button state, unchecked and
// checked.
int vxRadioGroupThemeState(int state, bool checked) {
  static constexpr int kStates[4][2] = {{4, 8}, {1, 5}, {3, 7}, {2, 6}};
  // The state is clamped to the range 0 to 3 before the lookup, and checked picks the second
  // column. For example, state 7 reads row 3.
  return kStates[std::clamp(state, 0, 3)][checked ? 1 : 0];
}

// A non-opaque background always makes the button transparent. A non-native button is opaque. A
// native one asks the theme about its state, and if no theme opens it counts as opaque.
bool TvxCustomRadioGroupViewInfo::IsButtonBackgroundTransparent(const TvxGroupBoxButtonViewInfo& button) {
  if (HasNonOpaqueBackground(nullptr)) return true;
  if (!button.Data.Native) return false;
  HTHEME theme = vdOpenThemeClass(tcButton);
  return theme && vdUxIsThemeBackgroundPartiallyTransparent(
                      theme, 2, vxRadioGroupThemeState(button.State, button.Index == ItemIndex));
}

void TvxCustomRadioGroupViewData::SetupButtonState(TvxButtonGroupViewInfo& viewInfo,
                                                   TvxGroupBoxButtonViewInfo& button) {
  // Only native buttons get a theme part and state; the others are left as they are.
  if (!button.Data.Native) return;
  auto* info = dynamic_cast<TvxCustomRadioGroupViewInfo*>(&viewInfo);
  button.Data.NativePart = 2;
  // A button is checked when its index is the view info's ItemIndex. With no radio view info it
  // counts as unchecked.
  button.Data.NativeState = vxRadioGroupThemeState(button.State, info && button.Index == info->ItemIndex);
  HTHEME theme = vdOpenThemeClass(tcButton);
  // The theme's answer is kept on the button, and it is false when no theme opens.
  button.Data.BackgroundPartiallyTransparent =
      theme && vdUxIsThemeBackgroundPartiallyTransparent(theme, button.Data.NativePart, button.Data.NativeState);
}

// With no glyph painter set (GetGlyphSize sets it), no glyph is drawn.
void TvxCustomRadioGroupViewInfo::DrawButtonGlyph(TvxCanvas* canvas, const TvxGroupBoxButtonViewInfo& button) {
  if (!GlyphPainter) return;
  canvas->PushClipRegion();
  // The clip keeps the glyph inside its button, and it is put back afterwards.
  canvas->IntersectClipWithRect(button.Bounds);
  // The button's state, 0 to 3, indexes kButtonStates. On a non-opaque background clDefault is
  // passed instead of the background colour.
  GlyphPainter->PaintRadioButton(canvas, button.GlyphRect.Left, button.GlyphRect.Top, kButtonStates[button.State],
                                 button.Index == ItemIndex, false,
                                 HasNonOpaqueBackground(canvas) ? clDefault : BackgroundColor, DesignMode);
  canvas->PopClipRegion();
}

// The caption keeps margins from the circle and the button's edges; the
// themed circle stands closer.
void TvxCustomRadioGroupViewInfo::DrawButtonCaption(TvxCanvas* canvas, const TvxGroupBoxButtonViewInfo& button) {
  TRect r = button.Bounds;
  // With taRightJustify the caption starts at the glyph's right edge; otherwise it ends at the
  // glyph's left edge.
  if (GlyphAlignment == taRightJustify)
    r.Left = button.GlyphRect.Right;
  else
    r.Right = button.GlyphRect.Left;
  // Themed captions move in 3 from the left and grow 1 pixel at the top and the bottom; unthemed
  // ones move in 5 from the left and 1 from the right.
  const TRect m = Themed ? TRect(3, -1, 0, -1) : TRect(5, 0, 1, 0);
  r = TRect(r.Left + m.Left, r.Top + m.Top, r.Right - m.Right, r.Bottom - m.Bottom);
  // A painted copy is raised by 1 pixel.
  if (DataCopyPaint) r = vxShiftedRect(r, 0, -1);
  if (Font) canvas->AssignFontObject(Font);
  canvas->FontObject()->SetColor(TextColor);
  canvas->BrushObject()->SetStyle(bsClear);
  canvas->OutputText(button.Caption, r, TextFlags, true);
  // A focused group shows the focus around the caption, as its buttons do.
  if (!Focused || Inplace) return;
  TRect focus = r;
  // The frame follows the measured text, not the whole caption rectangle. It is then grown by 1
  // pixel on each side and by 2 at the bottom.
  canvas->MeasureTextRect(button.Caption, focus, TextFlags);
  focus = TRect(focus.Left - 1, focus.Top - 1, focus.Right + 1, focus.Bottom + 2);
  canvas->BrushObject()->SetStyle(bsSolid);
  // The focus frame is drawn with a solid brush in the background colour.
  canvas->BrushObject()->SetColor(BackgroundColor);
  canvas->DrawFocusFrame(focus);
}
