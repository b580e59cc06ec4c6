// The skin painter's operations, in the order of the painter interface:
// colours, sizes, then drawing. Each reads its slots through SLOT, which
// answers nil while the painter has no painter data, and otherwise calls
// the operation it overrides (the Office11 painter's, or a farther
// ancestor's through it).
#include "skins/vdSkinsLookAndFeelPainter.h"

#include <cmath>
#include <numbers>
#include <type_traits>

#include "foundation/vdOffice11.h"
#include "foundation/vxGraphicsBitmaps.h"
#include "foundation/vxGraphicsBlend.h"
#include "foundation/vxLookAndFeelPaintersCommon.h"
#include "foundation/vxLookAndFeelPaintersRegistry.h"

using namespace vxpaint;

namespace {

using Office11 = TvxOffice11LookAndFeelPainter;

// The registry lives in a function-local static, so it exists before any painter asks for it.
// vdSkinsLookAndFeelPainterInitialize fills it and vdSkinsLookAndFeelPainterFinalize clears it.
// While it is nullptr, GetPainterData finds no data, so every operation falls back to the Office11
// painter.
TvxExtendedStylePainters*& ModuleRegistry() {
  static TvxExtendedStylePainters* registry = nullptr;
  return registry;
}

// clNone and clDefault both count as "no colour", so ValidColor and the element tests below pass
// over them to the parent colour.
bool IsValid(TColor color) { return color != clNone && color != clDefault; }

// A skin colour: its value when present, else parent.
TColor PresentColor(const TvdSkinColor* color, TColor parent) { return color ? color->Value() : parent; }
// Its value when present and valid, else parent.
TColor ValidColor(const TvdSkinColor* color, TColor parent) {
  // Unlike PresentColor, a slot that is present but holds clNone or clDefault still yields parent.
  // For example, a slot with clDefault under ContentColor gives the Office11 content colour.
  return color && IsValid(color->Value()) ? color->Value() : parent;
}
// The element's colour is taken as it stands, even clNone or clDefault. Only a missing element
// falls back to parent.
TColor ElementColor(const TvdSkinElement* element, TColor parent) { return element ? element->Color() : parent; }
TColor ElementTextColor(const TvdSkinElement* element, TColor parent) {
  return element ? element->TextColor() : parent;
}

// Precondition: element is not nullptr. Every caller tests the slot before calling this.
TSize ImageSize(TvdSkinElement* element) { return element->GetImageSize(); }
// The image size of one picture of the element when present, else parent.
TSize ImageSizeOr(TvdSkinElement* element, TSize parent) { return element ? element->GetImageSize() : parent; }
// Returns the element's content offset, or parent when the element is nullptr. Callers use it for
// frame and border widths.
TRect ContentOffsetOr(const TvdSkinElement* element, TRect parent) {
  return element ? element->ContentOffset() : parent;
}
// Precondition: element is not nullptr. The image's width and height become the point's X and Y.
TPoint ImagePoint(TvdSkinElement* element) { return vxPointOfSize(element->GetImageSize()); }
// Grows rect outward by each side of by; a negative side shrinks it. For example, rect
// {10,10,50,30} by {1,0,2,0} gives {9,10,52,30}.
TRect OuterRect(const TRect& rect, const TRect& by) {
  return {rect.Left - by.Left, rect.Top - by.Top, rect.Right + by.Right, rect.Bottom + by.Bottom};
}

// Precondition: element is not nullptr. Image index 0 and esNormal are the defaults for elements
// that have one picture and no states.
void DrawElement(TvxCanvas* canvas, TvdSkinElement* element, const TRect& rect, int imageIndex = 0,
                 TvdSkinElementState state = esNormal) {
  // Draws on the canvas's device context, so any clip set on the canvas limits what the element
  // paints.
  element->Draw(canvas->DeviceContext(), rect, imageIndex, state);
}

// Draws with the element's own cache: large areas drawn at one size.
void DrawCached(TvxCanvas* canvas, TvdSkinElement* element, const TRect& rect) {
  // Turns on the element's cache before drawing. The flag is set here and is not reset in this
  // file.
  element->SetUseCache(true);
  element->Draw(canvas->DeviceContext(), rect);
}

// The element drawn over a larger rectangle, clipped to rect.
void DrawClipped(TvxCanvas* canvas, TvdSkinElement* element, const TRect& rect, const TRect& drawn, int imageIndex,
                 TvdSkinElementState state) {
  // The clip is narrowed only inside the scope of clip. Drawing the larger rectangle drawn lets
  // the element's edges on chosen sides fall outside rect and be cut off.
  SavedClip clip(canvas);
  canvas->IntersectClipWithRect(rect);
  DrawElement(canvas, element, drawn, imageIndex, state);
}

// One of four elements chosen by a side or position 0-3.
template <class Array>
TvdSkinElement* BySide(const Array& elements, int side) {
  // Any side outside 0 to 3 gives nullptr, and the caller then falls back to the Office11 painter.
  // Elements are read in the order the array was built.
  return side >= 0 && side < 4 ? elements[size_t(side)] : nullptr;
}

// A 32-bit bitmap of the size of rect, cleared, that an element is drawn
// into and then blended onto the canvas with its alpha.
void BlendBitmap(TvxCanvas* canvas, TvxBitmap32& bitmap, const TRect& rect) {
  // A constant alpha of 255 leaves only the bitmap's own per-pixel alpha to decide how much of the
  // element shows over the canvas.
  vxAlphaBlendRaw(canvas->DeviceContext(), bitmap.Canvas()->Handle(), rect, 255, bitmap.GetFullRect());
}

}  // namespace

// The slot path (a member of the skin info, vdSkinInfo.h), or nil without
// painter data.
#define SLOT(path)                                                          \
  ([&]() -> std::decay_t<decltype(std::declval<TvdSkinInfo&>().path)> {  \
    TvdSkinLookAndFeelPainterInfo* info_ = GetPainterData();               \
    return info_ ? info_->path : nullptr;                                   \
  }())

// Maps the button states onto element states: default becomes active, hot becomes hot, pressed
// becomes pressed, disabled becomes disabled, and normal, like any other value, becomes esNormal.
TvdSkinElementState vdSkinElementStateOf(TvxButtonState state) {
  switch (state) {
    case vxbsDefault: return esActive;
    case vxbsHot: return esHot;
    case vxbsPressed: return esPressed;
    case vxbsDisabled: return esDisabled;
    case vxbsNormal: break;
  }
  return esNormal;
}

// A single painter, built on first use and kept in a function-local static. Its painter data is
// looked up through the registry by its address.
const TvdSkinLookAndFeelPainter& TvdSkinLookAndFeelPainter::Painter() {
  static const TvdSkinLookAndFeelPainter painter;
  return painter;
}

// Asks the registry for the data stored for this painter object. With no registry, no entry, or
// data of another type (dynamic_cast gives nullptr), the result is nullptr, and SLOT then answers
// nil.
TvdSkinLookAndFeelPainterInfo* TvdSkinLookAndFeelPainter::GetPainterData() const {
  TObject* data = nullptr;
  if (TvxExtendedStylePainters* registry = ModuleRegistry(); registry && registry->FindDataOfPainter(this, data))
    return dynamic_cast<TvdSkinLookAndFeelPainterInfo*>(data);
  return nullptr;
}

// A fixed name that identifies this painter's module.
const char* TvdSkinLookAndFeelPainter::GetModuleName() const { return "vdSkinsLookAndFeelPainter"; }

// Must run before the painter can find its data. Until it runs, and after
// vdSkinsLookAndFeelPainterFinalize, every operation uses the Office11 fallback.
void vdSkinsLookAndFeelPainterInitialize() { ModuleRegistry() = vxGetStylePainterRegistry(); }
void vdSkinsLookAndFeelPainterFinalize() { ModuleRegistry() = nullptr; }

// --- Colours ---------------------------------------------------------------------------

TColor TvdSkinLookAndFeelPainter::ContentColor() const {
  // A slot holding clNone or clDefault counts as absent here, so the Office11 content colour is
  // used.
  return ValidColor(SLOT(SkinColors.ContentColor), Office11::ContentColor());
}
TColor TvdSkinLookAndFeelPainter::ContentEvenColor() const {
  return ValidColor(SLOT(SkinColors.ContentEvenColor), Office11::ContentEvenColor());
}
TColor TvdSkinLookAndFeelPainter::ContentOddColor() const {
  return ValidColor(SLOT(SkinColors.ContentOddColor), Office11::ContentOddColor());
}
TColor TvdSkinLookAndFeelPainter::ContentTextColor() const {
  return ValidColor(SLOT(SkinColors.ContentTextColor), Office11::ContentTextColor());
}

// Inactive and read-only editors without a colour of their own take the
// normal editor's.
TColor TvdSkinLookAndFeelPainter::EditorBackgroundColor(TvxEditorColorKind kind) const {
  // The kind is used as an index into the per-state colour array, so it must lie inside that
  // array.
  const TvdSkinColor* color = SLOT(EditorStateBackgroundColors[size_t(kind)]);
  if (color && IsValid(color->Value())) return color->Value();
  // This ends because it falls back to eckNormal. That relies on eckNormal ordering before
  // eckInactive; otherwise the call would recurse without end. A normal kind with no valid skin
  // colour goes straight to Office11.
  return kind >= eckInactive ? EditorBackgroundColor(eckNormal) : Office11::EditorBackgroundColor(kind);
}
TColor TvdSkinLookAndFeelPainter::EditorTextColor(TvxEditorColorKind kind) const {
  const TvdSkinColor* color = SLOT(EditorStateTextColors[size_t(kind)]);
  if (color && IsValid(color->Value())) return color->Value();
  // Same rule as the background: kinds from eckInactive on take the normal editor's text colour,
  // skin or Office11.
  return kind >= eckInactive ? EditorTextColor(eckNormal) : Office11::EditorTextColor(kind);
}

TColor TvdSkinLookAndFeelPainter::FilterPanelTextColor() const {
  // Uses the filter panel element's text colour as it stands, clDefault included, whenever the
  // element exists.
  return ElementTextColor(SLOT(Grid.GridFilterPanel), Office11::FilterPanelTextColor());
}
TColor TvdSkinLookAndFeelPainter::GridFixedLineColor() const {
  return ElementColor(SLOT(Grid.GridFixedLine), Office11::GridFixedLineColor());
}
TColor TvdSkinLookAndFeelPainter::VerticalGridFixedLineColor() const {
  // Reads the same grid fixed-line element as GridFixedLineColor, so both lines share one colour
  // under a skin. Only the Office11 fallbacks differ.
  return ElementColor(SLOT(Grid.GridFixedLine), Office11::VerticalGridFixedLineColor());
}
TColor TvdSkinLookAndFeelPainter::HeaderAreaColor() const { return HeaderColor(); }
TColor TvdSkinLookAndFeelPainter::GridBackgroundColor() const {
  // Shares the skin's content colour with ContentColor, but falls back to the Office11 grid
  // background when the colour is missing or not valid.
  return ValidColor(SLOT(SkinColors.ContentColor), Office11::GridBackgroundColor());
}
TColor TvdSkinLookAndFeelPainter::GridLineColor() const {
  return ElementColor(SLOT(Grid.GridLine), Office11::GridLineColor());
}
TColor TvdSkinLookAndFeelPainter::GroupByPanelTextColor() const {
  return ElementTextColor(SLOT(Grid.GridGroupPanel), Office11::GroupByPanelTextColor());
}
TColor TvdSkinLookAndFeelPainter::GroupRowColor() const {
  return ElementColor(SLOT(Grid.GroupRow), Office11::GroupRowColor());
}
TColor TvdSkinLookAndFeelPainter::GroupRowTextColor() const {
  return ElementTextColor(SLOT(Grid.GroupRow), Office11::GroupRowTextColor());
}
TColor TvdSkinLookAndFeelPainter::HeaderBackgroundColor() const {
  // PresentColor passes clNone and clDefault through, so a skin can set the header background to
  // "no colour" and the caller receives it.
  return PresentColor(SLOT(SkinColors.HeaderBackgroundColor), Office11::HeaderBackgroundColor());
}
TColor TvdSkinLookAndFeelPainter::HeaderBackgroundTextColor() const {
  return PresentColor(SLOT(SkinColors.HeaderBackgroundTextColor), Office11::HeaderBackgroundTextColor());
}
TColor TvdSkinLookAndFeelPainter::HeaderColor() const {
  return ElementColor(SLOT(Common.Header), Office11::HeaderColor());
}
TColor TvdSkinLookAndFeelPainter::HeaderTextColor() const {
  return ElementTextColor(SLOT(Common.Header), Office11::HeaderTextColor());
}
TColor TvdSkinLookAndFeelPainter::HyperLinkTextColor() const {
  return ValidColor(SLOT(Editors.HyperLinkTextColor), Office11::HyperLinkTextColor());
}
// Alternate links take the same colour as hyperlinks.
TColor TvdSkinLookAndFeelPainter::AlternateLinkTextColor() const { return HyperLinkTextColor(); }

TColor TvdSkinLookAndFeelPainter::VerticalGridBackgroundColor() const {
  const TvdSkinElement* content = SLOT(Form.FormContent);
  // Only clDefault is rejected here. A form content colour of clNone is returned to the caller
  // unchanged.
  return content && content->Color() != clDefault ? content->Color() : Office11::VerticalGridBackgroundColor();
}
TColor TvdSkinLookAndFeelPainter::VerticalGridBandBorderColor() const {
  return ElementColor(SLOT(VerticalGrid.BandBorder), Office11::VerticalGridBandBorderColor());
}
TColor TvdSkinLookAndFeelPainter::VerticalGridCategoryColor() const {
  return ElementColor(SLOT(VerticalGrid.Category), Office11::VerticalGridCategoryColor());
}
TColor TvdSkinLookAndFeelPainter::VerticalGridCategoryTextColor() const {
  return ElementTextColor(SLOT(VerticalGrid.Category), Office11::VerticalGridCategoryTextColor());
}
TColor TvdSkinLookAndFeelPainter::VerticalGridRowHeaderColor() const {
  return ElementColor(SLOT(VerticalGrid.RowHeader), Office11::VerticalGridRowHeaderColor());
}
TColor TvdSkinLookAndFeelPainter::VerticalGridRowHeaderTextColor() const {
  return ElementTextColor(SLOT(VerticalGrid.RowHeader), Office11::VerticalGridRowHeaderTextColor());
}
TColor TvdSkinLookAndFeelPainter::VerticalGridLineColor() const {
  return ElementColor(SLOT(VerticalGrid.GridLine), Office11::VerticalGridLineColor());
}

TColor TvdSkinLookAndFeelPainter::CalendarHeaderColor() const { return HeaderColor(); }
TColor TvdSkinLookAndFeelPainter::CalendarHeaderTextColor(bool) const { return HeaderTextColor(); }
TColor TvdSkinLookAndFeelPainter::CalendarHolidayTextColor() const {
  return ValidColor(SLOT(Editors.CalendarHolidayTextColor), Office11::CalendarHolidayTextColor());
}
TColor TvdSkinLookAndFeelPainter::CalendarInactiveDayTextColor() const {
  return ValidColor(SLOT(Editors.CalendarInactiveDayTextColor), Office11::CalendarInactiveDayTextColor());
}
TColor TvdSkinLookAndFeelPainter::CalendarSelectedDayColor() const {
  return ValidColor(SLOT(Editors.CalendarSelectedDayColor), Office11::CalendarSelectedDayColor());
}
TColor TvdSkinLookAndFeelPainter::CalendarSelectedDayTextColor() const {
  return ValidColor(SLOT(Editors.CalendarSelectedDayTextColor), Office11::CalendarSelectedDayTextColor());
}
TColor TvdSkinLookAndFeelPainter::CalendarSeparatorColor() const {
  return ValidColor(SLOT(Editors.CalendarSeparatorColor), Office11::CalendarSeparatorColor());
}
// Days are never filled: the skin's content shows through.
TColor TvdSkinLookAndFeelPainter::CalendarDayColor() const { return clNone; }
TColor TvdSkinLookAndFeelPainter::CalendarDayTextColor() const {
  return ValidColor(SLOT(Editors.CalendarDayTextColor), Office11::CalendarDayTextColor());
}
TColor TvdSkinLookAndFeelPainter::CalendarTodayFrameColor() const {
  return ValidColor(SLOT(Editors.CalendarTodayFrameColor), Office11::CalendarTodayFrameColor());
}
TColor TvdSkinLookAndFeelPainter::CalendarTodayTextColor() const {
  return ValidColor(SLOT(Editors.CalendarTodayTextColor), Office11::CalendarTodayTextColor());
}

TColor TvdSkinLookAndFeelPainter::SchedulerContentColor() const {
  // Both scheduler colours read the skin's content colour with PresentColor, so a clNone or
  // clDefault in the skin reaches the scheduler unchanged.
  return PresentColor(SLOT(SkinColors.ContentColor), Office11::SchedulerContentColor());
}
TColor TvdSkinLookAndFeelPainter::SchedulerBackgroundColor() const {
  return PresentColor(SLOT(SkinColors.ContentColor), Office11::SchedulerBackgroundColor());
}
TColor TvdSkinLookAndFeelPainter::SchedulerFrameColor() const {
  return PresentColor(SLOT(SkinColors.ContainerBorderColor), Office11::SchedulerFrameColor());
}
TColor TvdSkinLookAndFeelPainter::SchedulerNavigatorColor() const {
  return PresentColor(SLOT(Scheduler.NavigatorColor), Office11::SchedulerNavigatorColor());
}
TColor TvdSkinLookAndFeelPainter::TimeRulerColor() const {
  const TvdSkinElement* ruler = SLOT(Scheduler.Ruler);
  // The ruler element is used only for a valid colour. A present ruler with clDefault still falls
  // back to Office11.
  return ruler && IsValid(ruler->Color()) ? ruler->Color() : Office11::TimeRulerColor();
}
TColor TvdSkinLookAndFeelPainter::TimeRulerTextColor() const {
  const TvdSkinElement* ruler = SLOT(Scheduler.Ruler);
  // Checks the text colour separately from the fill colour, so a ruler can take one from the skin
  // and the other from Office11.
  return ruler && IsValid(ruler->TextColor()) ? ruler->TextColor() : Office11::TimeRulerTextColor();
}
// Selected and unselected appointments share one text colour under this painter.
TColor TvdSkinLookAndFeelPainter::SelectedAppointmentTextColor() const { return AppointmentTextColor(); }
TColor TvdSkinLookAndFeelPainter::AppointmentTextColor() const {
  return ElementTextColor(SLOT(Scheduler.Appointment), Office11::AppointmentTextColor());
}
TColor TvdSkinLookAndFeelPainter::SelectionColor() const {
  return PresentColor(SLOT(SkinColors.SelectionColor), Office11::SelectionColor());
}
TColor TvdSkinLookAndFeelPainter::SelectionTextColor() const {
  return PresentColor(SLOT(SkinColors.SelectionTextColor), Office11::SelectionTextColor());
}
TColor TvdSkinLookAndFeelPainter::CardSeparatorColor() const {
  return ElementColor(SLOT(Grid.CardSeparator), Office11::CardSeparatorColor());
}
TColor TvdSkinLookAndFeelPainter::TimeGridHeaderTextColor() const {
  const TvdSkinElement* header = SLOT(Scheduler.TimeGridHeader);
  return header && IsValid(header->TextColor()) ? header->TextColor() : Office11::TimeGridHeaderTextColor();
}
TColor TvdSkinLookAndFeelPainter::TimeGridHeaderAlternateTextColor() const { return TimeGridHeaderTextColor(); }

TColor TvdSkinLookAndFeelPainter::ButtonGlyphColor(TvxButtonState state, TColor defaultColor) const {
  const TvdSkinElement* button = SLOT(Common.Button);
  // Without a skin button the Office11 glyph colour decides for every state.
  if (!button) return Office11::ButtonGlyphColor(state, defaultColor);
  const TvdSkinColor* disabled = SLOT(Common.ButtonDisabledText);
  // The disabled-text slot is used only for the disabled state and only when present. Every other
  // state takes the button element's text colour unchecked.
  return state == vxbsDisabled && disabled ? disabled->Value() : button->TextColor();
}

TColor TvdSkinLookAndFeelPainter::Office11GroupRowContentColor(bool selected) const {
  // The selected flag reaches only the Office11 fallback. The skin slot gives one colour for both.
  return PresentColor(SLOT(Grid.GroupRowOffice11ContentColor), Office11::Office11GroupRowContentColor(selected));
}
TColor TvdSkinLookAndFeelPainter::Office11GroupRowSeparatorColor() const {
  return PresentColor(SLOT(Grid.GroupRowOffice11SeparatorColor), Office11::Office11GroupRowSeparatorColor());
}
TColor TvdSkinLookAndFeelPainter::Office11GroupRowTextColor() const {
  return PresentColor(SLOT(Grid.GroupRowOffice11TextColor), Office11::Office11GroupRowTextColor());
}
TColor TvdSkinLookAndFeelPainter::GroupByAreaColor() const {
  const TvdSkinElement* panel = SLOT(Grid.GridGroupPanel);
  // The group panel's colour is used only when valid, unlike GroupByPanelTextColor, which takes
  // the element's text colour as it stands.
  return panel && IsValid(panel->Color()) ? panel->Color() : Office11::GroupByAreaColor();
}
TColor TvdSkinLookAndFeelPainter::GroupByAreaTextColor() const {
  const TvdSkinElement* panel = SLOT(Grid.GridGroupPanel);
  return panel && IsValid(panel->TextColor()) ? panel->TextColor() : Office11::GroupByAreaTextColor();
}
TColor TvdSkinLookAndFeelPainter::FooterSeparatorColor() const { return GridLineColor(); }

TColor TvdSkinLookAndFeelPainter::SchedulerNavigationButtonTextColor(bool isNext, TvxButtonState state,
                                                                     TColor defaultColor) const {
  // Next and previous buttons are separate skin elements. Either may be missing on its own.
  TvdSkinElement* button = isNext ? SLOT(Scheduler.NavButtonNext) : SLOT(Scheduler.NavButtonPrev);
  if (!button) return Office11::SchedulerNavigationButtonTextColor(isNext, state, defaultColor);
  const TColor color = button->GetTextColor(state);
  // The element answers per button state. clDefault there means the caller's defaultColor, not the
  // Office11 one.
  return color == clDefault ? defaultColor : color;
}

TColor TvdSkinLookAndFeelPainter::EditButtonCaptionColor() const {
  return ElementTextColor(SLOT(Editors.EditorButton), Office11::EditButtonCaptionColor());
}
TColor TvdSkinLookAndFeelPainter::ContainerFrameColor(bool highlighted) const {
  // The highlighted flag picks the slot, and the same flag goes to the fallback. A present slot
  // wins even when it holds clNone.
  return PresentColor(highlighted ? SLOT(SkinColors.ContainerHighlightBorderColor)
                                  : SLOT(SkinColors.ContainerBorderColor),
                      Office11::ContainerFrameColor(highlighted));
}
TColor TvdSkinLookAndFeelPainter::ProgressBarTextColor(bool overFilledPart) const {
  // Text over the filled part and over the empty part come from separate slots. Each falls back
  // alone when missing or not valid.
  return ValidColor(overFilledPart ? SLOT(Editors.ProgressBarFilledTextColor) : SLOT(Editors.ProgressBarEmptyTextColor),
                    Office11::ProgressBarTextColor(overFilledPart));
}
TColor TvdSkinLookAndFeelPainter::GroupBoxCaptionTextColor(bool enabled, int captionPosition) const {
  // A group box without a caption takes the plain group panel's text colour, whatever the enabled
  // flag.
  if (captionPosition == vxgcpNone) return GroupPanelTextColor();
  // Positions 0 to 3 pick top, bottom, left and right caption elements. Any other position gives
  // nullptr and the Office11 colour.
  const TvdSkinElement* caption =
      BySide(std::array{SLOT(Common.GroupPanelCaptionTop), SLOT(Common.GroupPanelCaptionBottom),
                        SLOT(Common.GroupPanelCaptionLeft), SLOT(Common.GroupPanelCaptionRight)},
             captionPosition);
  return ElementTextColor(caption, Office11::GroupBoxCaptionTextColor(enabled, captionPosition));
}
TColor TvdSkinLookAndFeelPainter::GroupPanelTextColor() const {
  return ElementTextColor(SLOT(Common.GroupPanelNoBorder), Office11::GroupPanelTextColor());
}
TColor TvdSkinLookAndFeelPainter::LayoutControlBackgroundColor() const {
  return PresentColor(SLOT(SkinColors.LayoutControlColor), Office11::LayoutControlBackgroundColor());
}
TColor TvdSkinLookAndFeelPainter::CalculatorButtonTextColor(int buttonKind) const {
  // Button kinds 0 to 27 index the skin's calculator colours. Any other kind gets nullptr and so
  // the Office11 colour.
  const TvdSkinColor* color = buttonKind >= 0 && buttonKind < 28 ? SLOT(CalcButtonColors[size_t(buttonKind)]) : nullptr;
  return ValidColor(color, Office11::CalculatorButtonTextColor(buttonKind));
}
TColor TvdSkinLookAndFeelPainter::CalculatorBackgroundColor() const {
  return ValidColor(SLOT(SkinColors.ContentColor), Office11::CalculatorBackgroundColor());
}

// --- Sizes and behaviour -----------------------------------------------------------------

int TvdSkinLookAndFeelPainter::ButtonBorderWidth(TvxButtonState state) const {
  // A skin button draws its own edges inside its image, so no extra border width is reserved.
  return SLOT(Common.Button) ? 0 : Office11::ButtonBorderWidth(state);
}

TRect TvdSkinLookAndFeelPainter::ButtonGroupBorderWidths(int buttonCount, int buttonIndex) const {
  TvdSkinElement* button = SLOT(Editors.EditorButton);
  if (!button) return Office11::ButtonGroupBorderWidths(buttonCount, buttonIndex);
  // The glyph size comes from NavigatorButtonGlyphExtent, which itself falls back to Office11 when
  // the skin has no navigator element.
  const TSize image = ImageSize(button), glyph = NavigatorButtonGlyphExtent();
  // The glyph is centred in the button image and the margins are split evenly. For example, a
  // 21x19 image and an 11x9 glyph give dx 5 and dy 5; odd remainders are dropped.
  const int dx = (image.cx - glyph.cx) / 2, dy = (image.cy - glyph.cy) / 2;
  return {dx, dy, dx, dy};
}

int TvdSkinLookAndFeelPainter::ExpandButtonExtent() const {
  TvdSkinElement* plusMinus = SLOT(Grid.PlusMinus);
  // Only the image height is used, as one extent for a square button.
  return plusMinus ? ImageSize(plusMinus).cy : Office11::ExpandButtonExtent();
}
TSize TvdSkinLookAndFeelPainter::CheckBoxGlyphExtent() const {
  return ImageSizeOr(SLOT(Editors.Checkbox), Office11::CheckBoxGlyphExtent());
}
TSize TvdSkinLookAndFeelPainter::RadioButtonExtent() const {
  return ImageSizeOr(SLOT(Editors.RadioButton), Office11::RadioButtonExtent());
}
int TvdSkinLookAndFeelPainter::LabelLineWidth() const {
  const TvdSkinElement* line = SLOT(Editors.LabelLine);
  // The line's thickness is its element's minimal height, not its image height.
  return line ? line->MinSize().cy : Office11::LabelLineWidth();
}

TvxBorders TvdSkinLookAndFeelPainter::HeaderOwnBorders(TvxBorders neighbours) const {
  // Left and top borders that the neighbours draw are removed from Office11's answer. For example,
  // neighbours Left|Right with all four borders from Office11 leave Top|Right|Bottom.
  return TvxBorders(Office11::HeaderOwnBorders(neighbours) & ~(neighbours & (Left | Top)));
}
// Headers are never reported opaque, so callers must paint what lies behind them.
bool TvdSkinLookAndFeelPainter::HeaderIsOpaque() const { return false; }
bool TvdSkinLookAndFeelPainter::HeaderElementIsOpaque() const {
  const TvdSkinElement* header = SLOT(Common.Header);
  // An element whose image uses alpha lets the background show through, so it is opaque only
  // without alpha.
  return header ? !header->IsAlphaUsed() : Office11::HeaderElementIsOpaque();
}

TRect TvdSkinLookAndFeelPainter::LayoutViewPadding(int partKind) const {
  // Part kinds 0 to 5 index the skin's padding properties. Other kinds use the Office11 padding.
  const TvdSkinRectProperty* padding =
      partKind >= 0 && partKind < 6 ? SLOT(LayoutViewPaddings[size_t(partKind)]) : nullptr;
  return padding ? padding->Value() : Office11::LayoutViewPadding(partKind);
}
TRect TvdSkinLookAndFeelPainter::LayoutViewSpacing(int partKind) const {
  const TvdSkinRectProperty* spacing =
      partKind >= 0 && partKind < 6 ? SLOT(LayoutViewSpacings[size_t(partKind)]) : nullptr;
  return spacing ? spacing->Value() : Office11::LayoutViewSpacing(partKind);
}

int TvdSkinLookAndFeelPainter::FooterCellBorderWidth() const {
  const TvdSkinElement* cell = SLOT(Grid.FooterCell);
  if (!cell) return Office11::FooterCellBorderWidth();
  const TRect& o = cell->ContentOffset();
  // The widest side of the cell's content offset is the border width. For example, offsets
  // {1,2,1,3} give 3.
  return std::max({o.Left, o.Top, o.Right, o.Bottom});
}
// Cells are not painted first under this painter, while the indicator below paints cells first.
bool TvdSkinLookAndFeelPainter::FooterCellsPaintedFirst() const { return false; }
TPoint TvdSkinLookAndFeelPainter::FilterCloseButtonExtent() const {
  TvdSkinElement* close = SLOT(Editors.CloseButton);
  return close ? ImagePoint(close) : Office11::FilterCloseButtonExtent();
}
bool TvdSkinLookAndFeelPainter::IndicatorPaintsCellsFirst() const { return true; }

// The scroll bar asks with True for a vertical bar.
int TvdSkinLookAndFeelPainter::ScrollBarMinThumbLength(bool vertical) const {
  TvdSkinElement* thumb = vertical ? SLOT(Common.ScrollThumbVert) : SLOT(Common.ScrollThumbHorz);
  if (!thumb) return Office11::ScrollBarMinThumbLength(vertical);
  // The thumb's length along the bar: image height for a vertical bar, width for a horizontal one.
  return vertical ? ImageSize(thumb).cy : ImageSize(thumb).cx;
}
TSize TvdSkinLookAndFeelPainter::SizeGripExtent() const {
  return ImageSizeOr(SLOT(Common.SizeGrip), Office11::SizeGripExtent());
}
TSize TvdSkinLookAndFeelPainter::TabCloseButtonExtent() const {
  const TvdSkinElement* close = SLOT(PageControl.TabHeaderCloseButton);
  // Uses the close button's minimal size, not its image size.
  return close ? close->MinSize() : Office11::TabCloseButtonExtent();
}

void TvdSkinLookAndFeelPainter::CalculateSchedulerNavigationButtonLayout(bool isNext, bool minimal,
                                                                         int textExtent1, int textExtent2,
                                                                         TRect& bounds, TRect& textRect,
                                                                         TRect& arrowRect) const {
  // Only the width is adjusted here; the Office11 layout then runs on the possibly widened bounds
  // whether or not a skin element exists.
  if (const TvdSkinElement* button = isNext ? SLOT(Scheduler.NavButtonNext) : SLOT(Scheduler.NavButtonPrev)) {
    const int width = button->MinSize().cx;
    // A button narrower than the element's minimal width is widened. Next keeps its right edge and
    // previous keeps its left. For example, bounds 100..110 with width 16 become 94..110 for next.
    if (bounds.Width() < width) {
      if (isNext)
        bounds.Left = bounds.Right - width;
      else
        bounds.Right = bounds.Left + width;
    }
  }
  Office11::CalculateSchedulerNavigationButtonLayout(isNext, minimal, textExtent1, textExtent2, bounds, textRect,
                                                     arrowRect);
}

TRect TvdSkinLookAndFeelPainter::SchedulerEventProgressMargins() const {
  return ContentOffsetOr(SLOT(Editors.ProgressBorder), Office11::SchedulerEventProgressMargins());
}

TvxSchedulerNavigationButtonMetrics TvdSkinLookAndFeelPainter::SchedulerNavigationButtonMetrics(bool isNext) const {
  TvdSkinElement* button = isNext ? SLOT(Scheduler.NavButtonNext) : SLOT(Scheduler.NavButtonPrev);
  TvdSkinElement* arrow = isNext ? SLOT(Scheduler.NavButtonNextArrow) : SLOT(Scheduler.NavButtonPrevArrow);
  // Both the button and its arrow must exist. With only one, the Office11 metrics are used as a
  // whole.
  if (!button || !arrow) return Office11::SchedulerNavigationButtonMetrics(isNext);
  TvxSchedulerNavigationButtonMetrics metrics;
  metrics.Borders = button->ContentOffset();
  metrics.ArrowSize = ImageSize(arrow);
  // Text is reported only when the button element has an image.
  metrics.HasText = !button->Image().IsEmpty();
  return metrics;
}

// A fixed indent of one pixel, whatever the skin.
int TvdSkinLookAndFeelPainter::EditButtonTextIndent() const { return 1; }
TSize TvdSkinLookAndFeelPainter::EditButtonExtent() const {
  return ImageSizeOr(SLOT(Editors.EditorButton), Office11::EditButtonExtent());
}
TSize TvdSkinLookAndFeelPainter::NavigatorButtonGlyphExtent() const {
  return ImageSizeOr(SLOT(Editors.Navigator), Office11::NavigatorButtonGlyphExtent());
}
TRect TvdSkinLookAndFeelPainter::ProgressBarFrameWidths(bool vertical) const {
  return ContentOffsetOr(vertical ? SLOT(Editors.ProgressBorderVert) : SLOT(Editors.ProgressBorder),
                         Office11::ProgressBarFrameWidths(vertical));
}

namespace {

// The group box's element for a caption position: with a caption its
// caption part, without one its plain border.
TvdSkinElement* GroupBoxElement(TvdSkinInfo* info, bool captionPart, int position) {
  // Without painter data there is no element, and callers fall back to Office11.
  if (!info) return nullptr;
  const TvdSkinCommonSlots& c = info->Common;
  // Both branches index in the order top, bottom, left, right. A position outside 0 to 3 gives
  // nullptr.
  return captionPart ? BySide(std::array{c.GroupPanelCaptionTop, c.GroupPanelCaptionBottom, c.GroupPanelCaptionLeft,
                                         c.GroupPanelCaptionRight},
                              position)
                     : BySide(std::array{c.GroupPanelTop, c.GroupPanelBottom, c.GroupPanelLeft, c.GroupPanelRight},
                              position);
}

}  // namespace

TRect TvdSkinLookAndFeelPainter::GroupBoxFrameWidths(bool captionPart, int captionPosition) const {
  // Builds the element through GroupBoxElement rather than SLOT, so the position check in BySide
  // applies here as well.
  return ContentOffsetOr(GroupBoxElement(GetPainterData(), captionPart, captionPosition),
                         Office11::GroupBoxFrameWidths(captionPart, captionPosition));
}
// A translucent part shows what lies under the group box; without the
// part's element, the painter it stands on decides.
bool TvdSkinLookAndFeelPainter::GroupBoxNeedsParentBackground(bool captionPart, int captionPosition) const {
  const TvdSkinElement* element = GroupBoxElement(GetPainterData(), captionPart, captionPosition);
  return element ? element->IsAlphaUsed() : Office11::GroupBoxNeedsParentBackground(captionPart, captionPosition);
}

TSize TvdSkinLookAndFeelPainter::TrackBarThumbExtent(bool horizontal) const {
  return ImageSizeOr(horizontal ? SLOT(Editors.TrackBarThumb) : SLOT(Editors.TrackBarThumbVert),
                     Office11::TrackBarThumbExtent(horizontal));
}
// The track's thickness is its image height, used for both orientations.
int TvdSkinLookAndFeelPainter::TrackBarTrackThickness() const {
  TvdSkinElement* track = SLOT(Editors.TrackBarTrack);
  return track ? ImageSize(track).cy : Office11::TrackBarTrackThickness();
}
TSize TvdSkinLookAndFeelPainter::SplitterExtent(bool horizontal) const {
  TvdSkinElement* splitter = horizontal ? SLOT(Common.SplitterHorz) : SLOT(Common.Splitter);
  if (!splitter) return Office11::SplitterExtent(horizontal);
  // Each axis takes the larger of image and minimal size. For example, image 5x20 with minimum
  // 7x10 gives 7x20.
  const TSize image = ImageSize(splitter), min = splitter->MinSize();
  return {std::max(min.cx, image.cx), std::max(min.cy, image.cy)};
}
TRect TvdSkinLookAndFeelPainter::PrintPreviewPageBorderWidths() const {
  // The border's content offset tells how far the page border reaches inside the bounds.
  return ContentOffsetOr(SLOT(PrintingSystem.PageBorder), Office11::PrintPreviewPageBorderWidths());
}

// --- Drawing -----------------------------------------------------------------------------

void TvdSkinLookAndFeelPainter::PaintPushButton(TvxCanvas* canvas, const TRect& rect, const String& caption,
                                                TvxButtonState state, bool drawFrame, TColor faceColor,
                                                TColor textColor, bool wordWrap, bool isToolButton) const {
  // Without a skin button everything, text included, is left to Office11.
  TvdSkinElement* button = SLOT(Common.Button);
  if (!button)
    return Office11::PaintPushButton(canvas, rect, caption, state, drawFrame, faceColor, textColor, wordWrap,
                                     isToolButton);
  DrawElement(canvas, button, rect, 0, vdSkinElementStateOf(state));
  // The caption is laid out inside the element's content offset, so the text keeps clear of the
  // button's drawn edges.
  PaintPushButtonCaption(canvas, vxRectInsideMargins(rect, button->ContentOffset()), caption, state, textColor,
                         wordWrap);
}

// The skin has drawn the background: only the text.
void TvdSkinLookAndFeelPainter::PaintContent(TvxCanvas* canvas, const TRect&, const TRect& textBounds,
                                             TvxButtonState, TAlignment horzAlignment, TTextLayout vertAlignment,
                                             bool multiLine, bool endEllipsis, const String& text, TFont* font,
                                             TColor textColor, TColor, const TvxDrawBackgroundEvent&, bool) const {
  // An empty text draws nothing. The background, state and event parameters are ignored because
  // the skin element is already drawn.
  if (text.empty()) return;
  UseFont(canvas, font, textColor);
  TransparentText transparent(canvas);
  canvas->OutputText(text, textBounds, ContentTextFlags(horzAlignment, vertAlignment, multiLine, endEllipsis));
}

// Draws only the frame of the panel's element around rect. Its inner area is excluded from the
// clip.
void TvdSkinLookAndFeelPainter::PaintFooterPanel(TvxCanvas* canvas, const TRect& rect, TvxBorders borders) const {
  TvdSkinElement* panel = SLOT(Grid.FooterPanel);
  if (!panel) return Office11::PaintFooterPanel(canvas, rect, borders);
  const TRect& o = panel->ContentOffset();
  // The top side uses the separator height instead of the element's top offset, both in the
  // excluded area and in the outward shift.
  const int separator = FooterSeparatorHeight();
  SavedClip clip(canvas);
  // Excludes the area inside the frame, so only the border strips of the element reach the canvas.
  canvas->ExcludeRectFromClip({rect.Left + o.Left, rect.Top + separator, rect.Right - o.Right, rect.Bottom - o.Bottom});
  // Only the sides asked for show the element's border: the others lie
  // outside rect.
  const TRect out{(borders & Left) ? 0 : o.Left, (borders & Top) ? 0 : separator, (borders & Right) ? 0 : o.Right,
                  (borders & Bottom) ? 0 : o.Bottom};
  // For example, offsets {2,2,2,2}, separator 1 and borders Left|Right give out {0,1,0,2}, so the
  // top moves up 1 and the bottom down 2.
  DrawElement(canvas, panel, OuterRect(rect, out));
}

void TvdSkinLookAndFeelPainter::PaintSchedulerNavigationButton(TvxCanvas* canvas, const TRect& rect,
                                                               const TRect& arrowRect, bool isNext,
                                                               TvxButtonState state) const {
  // Next and previous use their own button and arrow elements; both must exist for the skin path.
  TvdSkinElement* button = isNext ? SLOT(Scheduler.NavButtonNext) : SLOT(Scheduler.NavButtonPrev);
  TvdSkinElement* arrow = isNext ? SLOT(Scheduler.NavButtonNextArrow) : SLOT(Scheduler.NavButtonPrevArrow);
  if (!button || !arrow) return Office11::PaintSchedulerNavigationButton(canvas, rect, arrowRect, isNext, state);
  const TvdSkinElementState s = vdSkinElementStateOf(state);
  // The button is drawn one pixel wider on the side away from its neighbour and clipped to rect,
  // so that edge of the element is cut off.
  DrawClipped(canvas, button, rect, OuterRect(rect, isNext ? TRect(0, 0, 1, 0) : TRect(1, 0, 0, 0)), 0, s);
  // The arrow is drawn in the caller's arrowRect, unclipped, with the same element state as the
  // button.
  DrawElement(canvas, arrow, arrowRect, 0, s);
}

void TvdSkinLookAndFeelPainter::PaintBorder(TvxCanvas* canvas, const TRect& rect) const {
  const TvdSkinColor* color = SLOT(SkinColors.ContainerBorderColor);
  if (!color) return Office11::PaintBorder(canvas, rect);
  // Draws a frame around rect in the skin's container border colour, even when that colour is
  // clNone or clDefault.
  Frame(canvas, rect, color->Value());
}

// Always the label line, which falls back by itself.
void TvdSkinLookAndFeelPainter::PaintSeparator(TvxCanvas* canvas, const TRect& rect, bool vertical) const {
  // Passes clDefault for both colours. The skin line ignores them, and the Office11 fallback
  // inside PaintLabelLine receives them.
  PaintLabelLine(canvas, CenteredBand(rect, 2, vertical), clDefault, clDefault, vertical);
}

void TvdSkinLookAndFeelPainter::PaintPlainButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state, int,
                                                 int, TColor) const {
  // A plain button is drawn as edit button kind 2 at position 1. The last three arguments are
  // ignored.
  PaintEditButton(canvas, rect, 2, state, 1);
}

// Draws nothing: skin buttons carry their own frames.
void TvdSkinLookAndFeelPainter::PaintFlatButtonFrame(TvxCanvas*, const TRect&, bool, bool) const {}

void TvdSkinLookAndFeelPainter::PaintExpandButton(TvxCanvas* canvas, const TRect& rect, bool expanded,
                                                  TColor fillColor) const {
  TvdSkinElement* plusMinus = SLOT(Grid.PlusMinus);
  if (!plusMinus) return Office11::PaintExpandButton(canvas, rect, expanded, fillColor);
  // Image 1 of the plus/minus element shows the expanded state and image 0 the collapsed one.
  DrawElement(canvas, plusMinus, rect, expanded ? 1 : 0);
}

void TvdSkinLookAndFeelPainter::PaintChevronButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState,
                                                   bool expanded, TvxRotation) const {
  // A chevron looks the same as an expand button under this painter. State and rotation are
  // ignored.
  PaintExpandButton(canvas, rect, expanded, clDefault);
}

void TvdSkinLookAndFeelPainter::PaintSmallExpandButton(TvxCanvas* canvas, const TRect& rect, bool expanded,
                                                       TColor frameColor, TColor fillColor) const {
  TvdSkinElement* plusMinus = SLOT(Grid.PlusMinus);
  if (!plusMinus) return Office11::PaintSmallExpandButton(canvas, rect, expanded, frameColor, fillColor);
  DrawElement(canvas, plusMinus, rect, expanded ? 1 : 0);
}

void TvdSkinLookAndFeelPainter::PaintCheckBox(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                              TvxCheckBoxState checkState) const {
  TvdSkinElement* checkbox = SLOT(Editors.Checkbox);
  if (!checkbox) return Office11::PaintCheckBox(canvas, rect, state, checkState);
  // The check state's integer value is the image index. The element must hold one picture per
  // check state.
  DrawElement(canvas, checkbox, rect, int(checkState), vdSkinElementStateOf(state));
}

void TvdSkinLookAndFeelPainter::PaintRadioButton(TvxCanvas* canvas, int x, int y, TvxButtonState state,
                                                 bool checked, bool focused, TColor backgroundColor,
                                                 bool highlighted) const {
  TvdSkinElement* radio = SLOT(Editors.RadioButton);
  if (!radio)
    return Office11::PaintRadioButton(canvas, x, y, state, checked, focused, backgroundColor, highlighted);
  // The radio button takes the element's image size at x, y, whatever size the caller has in mind.
  const TRect r = vxRectFromBounds(x, y, ImageSize(radio).cx, ImageSize(radio).cy);
  // clDefault leaves the area unfilled; any other colour is filled first and then shows where the
  // element is transparent.
  if (backgroundColor != clDefault) canvas->FillAreaWithColor(r, backgroundColor);
  DrawElement(canvas, radio, r, checked ? 1 : 0, vdSkinElementStateOf(state));
}

void TvdSkinLookAndFeelPainter::PaintLabelLine(TvxCanvas* canvas, const TRect& rect, TColor darkColor,
                                               TColor lightColor, bool vertical) const {
  TvdSkinElement* line = vertical ? SLOT(Editors.LabelLineVert) : SLOT(Editors.LabelLine);
  if (!line) return Office11::PaintLabelLine(canvas, rect, darkColor, lightColor, vertical);
  DrawElement(canvas, line, rect);
}

void TvdSkinLookAndFeelPainter::PaintHeader(TvxCanvas* canvas, const TRect& bounds, const TRect& textBounds,
                                            TvxBorders neighbours, TvxBorders borders, TvxButtonState state,
                                            TAlignment horzAlignment, TTextLayout vertAlignment, bool multiLine,
                                            bool endEllipsis, const String& text, TFont* font, TColor textColor,
                                            TColor backgroundColor, const TvxDrawBackgroundEvent& onDrawBackground,
                                            bool isLast, bool isGroup) const {
  // The last header uses the special header element, the others the common one. Both fall back to
  // Office11 when missing.
  TvdSkinElement* header = isLast ? SLOT(Common.HeaderSpecial) : SLOT(Common.Header);
  if (!header)
    return Office11::PaintHeader(canvas, bounds, textBounds, neighbours, borders, state, horzAlignment,
                                 vertAlignment, multiLine, endEllipsis, text, font, textColor, backgroundColor,
                                 onDrawBackground, isLast, isGroup);
  // Sides without a border of their own run under the neighbour's.
  const TRect drawn = ShrinkSides(bounds, TvxBorders(vxAllBorders & ~borders), -1);
  // The element is drawn over the widened rectangle but clipped back to bounds, so sides without a
  // border of their own lose the element's edge.
  DrawClipped(canvas, header, bounds, drawn, 0, vdSkinElementStateOf(state));
  // The text is drawn inside the header's content bounds, and PaintContent above ignores the
  // background arguments.
  PaintContent(canvas, HeaderContentBounds(bounds, borders), textBounds, state, horzAlignment, vertAlignment,
               multiLine, endEllipsis, text, font, textColor, backgroundColor, onDrawBackground);
}

// The base's: the header without the Office11 painter's plain look.
void TvdSkinLookAndFeelPainter::PaintHeaderPlain(TvxCanvas* canvas, const TRect& bounds, const TRect& textBounds,
                                                 TvxBorders neighbours, TvxBorders borders, TvxButtonState state,
                                                 TAlignment horzAlignment, TTextLayout vertAlignment,
                                                 bool multiLine, bool endEllipsis, const String& text, TFont* font,
                                                 TColor textColor, TColor backgroundColor,
                                                 const TvxDrawBackgroundEvent& onDrawBackground) const {
  // Calls TvxCustomLookAndFeelPainter directly, passing over the Office11 painter's own override
  // of this operation.
  TvxCustomLookAndFeelPainter::PaintHeaderPlain(canvas, bounds, textBounds, neighbours, borders, state,
                                                horzAlignment, vertAlignment, multiLine, endEllipsis, text, font,
                                                textColor, backgroundColor, onDrawBackground);
}

void TvdSkinLookAndFeelPainter::PaintHeaderStrip(TvxCanvas* canvas, const TRect& rect, int bandWidth, TColor color,
                                                 const TvxAreaViewParams& viewParams) const {
  const TvdSkinColor* background = SLOT(SkinColors.HeaderBackgroundColor);
  if (!background) return Office11::PaintHeaderStrip(canvas, rect, bandWidth, color, viewParams);
  // The fill leaves bandWidth pixels free on the left and the right. For example, a rect 0..100
  // with bandWidth 4 fills 4..96.
  canvas->FillAreaWithColor(vxInflatedRect(rect, -bandWidth, 0), background->Value());
}

void TvdSkinLookAndFeelPainter::PaintGroupByArea(TvxCanvas* canvas, const TRect& rect, bool transparent,
                                                 TColor color, TBitmap* bitmap) const {
  TvdSkinElement* panel = SLOT(Grid.GridGroupPanel);
  if (!panel) return Office11::PaintGroupByArea(canvas, rect, transparent, color, bitmap);
  // The skin element covers the whole area. The transparent flag, colour and bitmap only reach the
  // Office11 fallback.
  DrawElement(canvas, panel, rect);
}

void TvdSkinLookAndFeelPainter::PaintLayoutViewItem(TvxCanvas* canvas, const TRect& rect, int itemState,
                                                    bool focused) const {
  TvdSkinElement* item = SLOT(Grid.LayoutViewItem);
  if (!item) return Office11::PaintLayoutViewItem(canvas, rect, itemState, focused);
  // The item state arrives as an int and is read as a button state.
  const TvxButtonState state = TvxButtonState(itemState);
  // Any state other than normal draws the whole element in that state.
  if (state != vxbsNormal) return DrawElement(canvas, item, rect, 0, vdSkinElementStateOf(state));
  // At rest only the sides of a focused item show.
  if (!focused) return;
  // The item's image margins widen the drawn rectangle before clipping back to rect, so only the
  // inner part of the image shows.
  const TRect m = item->Image().Margins();
  DrawClipped(canvas, item, rect, OuterRect(rect, m), 0, esNormal);
}

void TvdSkinLookAndFeelPainter::PaintLayoutViewRecordCaption(TvxCanvas* canvas, const TRect& rect, int captionSide,
                                                             int recordState) const {
  TvdSkinLookAndFeelPainterInfo* info = GetPainterData();
  // Caption sides 0 to 3 pick the element. Any other side gives nullptr and the Office11 caption.
  TvdSkinElement* caption = info ? BySide(info->LayoutViewRecordCaptions, captionSide) : nullptr;
  if (!caption) return Office11::PaintLayoutViewRecordCaption(canvas, rect, captionSide, recordState);
  TvdSkinElementState state = esNormal;
  // Hot and pressed records are both drawn active, disabled ones disabled, and every other record
  // state normal.
  if (recordState == vxbsHot || recordState == vxbsPressed) state = esActive;
  if (recordState == vxbsDisabled) state = esDisabled;
  DrawElement(canvas, caption, rect, 0, state);
}

void TvdSkinLookAndFeelPainter::PaintLayoutViewRecord(TvxCanvas* canvas, const TRect& rect, int captionSide,
                                                      int recordState, TvxBorders borders) const {
  TvdSkinLookAndFeelPainterInfo* info = GetPainterData();
  // This array holds five entries, so caption sides 0 to 4 are accepted here, one more than for
  // the record caption.
  TvdSkinElement* record =
      info && captionSide >= 0 && captionSide < 5 ? info->LayoutViewRecords[size_t(captionSide)] : nullptr;
  if (!record) return Office11::PaintLayoutViewRecord(canvas, rect, captionSide, recordState, borders);
  // Only the record's side picks the element. State and borders reach only the Office11 fallback.
  DrawElement(canvas, record, rect);
}

void TvdSkinLookAndFeelPainter::PaintLayoutViewRecordExpandButton(TvxCanvas* canvas, const TRect& rect,
                                                                  TvxButtonState state, bool expanded) const {
  TvdSkinElement* button = SLOT(Grid.LayoutViewRecordExpandButton);
  if (!button) return Office11::PaintLayoutViewRecordExpandButton(canvas, rect, state, expanded);
  // The image order is the reverse of the plus/minus element: image 0 shows expanded, 1 collapsed.
  DrawElement(canvas, button, rect, expanded ? 0 : 1, vdSkinElementStateOf(state));
}

void TvdSkinLookAndFeelPainter::PaintFooterCell(TvxCanvas* canvas, const TRect& rect, TAlignment horzAlignment,
                                                TTextLayout vertAlignment, bool multiLine, const String& text,
                                                TFont* font, TColor textColor, TColor backgroundColor,
                                                const TvxDrawBackgroundEvent& onDrawBackground) const {
  // The skin cell is drawn first, and Office11 then paints over it in both cases; the cell's own
  // frame is left out by PaintFooterCellFrame.
  if (TvdSkinElement* cell = SLOT(Grid.FooterCell)) DrawElement(canvas, cell, rect);
  Office11::PaintFooterCell(canvas, rect, horzAlignment, vertAlignment, multiLine, text, font, textColor,
                            backgroundColor, onDrawBackground);
}

void TvdSkinLookAndFeelPainter::PaintFooterFrame(TvxCanvas* canvas, const TRect& rect) const {
  TvdSkinElement* panel = SLOT(Grid.FooterPanel);
  if (!panel) return Office11::PaintFooterFrame(canvas, rect);
  const TRect& o = panel->ContentOffset();
  SavedClip clip(canvas);
  // Excludes everything but the right and bottom strips of width o.Right and o.Bottom from rect's
  // area.
  canvas->ExcludeRectFromClip({rect.Left, rect.Top, rect.Right - o.Right, rect.Bottom - o.Bottom});
  // Also excludes the row just above rect, which the element's upward shift below would otherwise
  // paint.
  canvas->ExcludeRectFromClip({rect.Left, rect.Top - 1, rect.Right, rect.Top});
  // The element is shifted out by o.Left on the left and one pixel at the top, so its left edge
  // lies outside rect and its top edge lands in the excluded row.
  DrawElement(canvas, panel, OuterRect(rect, {o.Left, 1, 0, 0}));
}

void TvdSkinLookAndFeelPainter::PaintFooterCellFrame(TvxCanvas* canvas, const TRect& rect) const {
  // With a skin footer cell nothing is drawn here: PaintFooterCell has already drawn the element
  // with its frame.
  if (!SLOT(Grid.FooterCell)) Office11::PaintFooterCellFrame(canvas, rect);
}

void TvdSkinLookAndFeelPainter::PaintFooterBackground(TvxCanvas* canvas, const TRect& rect,
                                                      const TvxAreaViewParams& viewParams) const {
  TvdSkinElement* panel = SLOT(Grid.FooterPanel);
  // A non-empty background bitmap in the view parameters wins over the skin, and Office11 draws
  // it.
  const bool hasBitmap = viewParams.Bitmap && !viewParams.Bitmap->Empty();
  if (!panel || hasBitmap) return Office11::PaintFooterBackground(canvas, rect, viewParams);
  const TRect& o = panel->ContentOffset();
  // The element's borders are pushed outside rect on every side, the top by the separator height,
  // so only its inner area covers rect.
  DrawElement(canvas, panel, OuterRect(rect, {o.Left, FooterSeparatorHeight(), o.Right, o.Bottom}));
}

void TvdSkinLookAndFeelPainter::PaintFilterCloseButton(TvxCanvas* canvas, const TRect& rect,
                                                       TvxButtonState state) const {
  TvdSkinElement* close = SLOT(Editors.CloseButton);
  if (!close) return Office11::PaintFilterCloseButton(canvas, rect, state);
  DrawElement(canvas, close, rect, 0, vdSkinElementStateOf(state));
}

void TvdSkinLookAndFeelPainter::PaintFilterDropDownButton(TvxCanvas* canvas, const TRect& rect,
                                                          TvxButtonState state, bool filterActive) const {
  TvdSkinElement* button = filterActive ? SLOT(Grid.FilterButtonActive) : SLOT(Grid.FilterButton);
  if (!button) return Office11::PaintFilterDropDownButton(canvas, rect, state, filterActive);
  DrawElement(canvas, button, rect, 0, vdSkinElementStateOf(state));
}

void TvdSkinLookAndFeelPainter::PaintFilterPanel(TvxCanvas* canvas, const TRect& rect, bool transparent,
                                                 TColor color, TBitmap* bitmap) const {
  TvdSkinElement* panel = SLOT(Grid.GridFilterPanel);
  if (!panel) return Office11::PaintFilterPanel(canvas, rect, transparent, color, bitmap);
  DrawElement(canvas, panel, rect);
}

void TvdSkinLookAndFeelPainter::PaintFormClientArea(TvxCanvas* canvas, const TRect& rect) const {
  const TvdSkinElement* content = SLOT(Form.FormContent);
  if (!content) return Office11::PaintFormClientArea(canvas, rect);
  // Fills with the content element's colour as it stands, even clNone or clDefault.
  canvas->FillAreaWithColor(rect, content->Color());
}

void TvdSkinLookAndFeelPainter::PaintIndicatorCustomizationMark(TvxCanvas* canvas, const TRect& rect,
                                                                TColor color) const {
  TvdSkinElement* images = SLOT(Grid.IndicatorImages);
  if (!images) return Office11::PaintIndicatorCustomizationMark(canvas, rect, color);
  // Image 2 of the indicator images, centred at the element's image size.
  DrawElement(canvas, images, vxCenteredRectOfSize(rect, ImageSize(images)), 2);
}

void TvdSkinLookAndFeelPainter::PaintIndicatorImage(TvxCanvas* canvas, const TRect& rect, int indicatorKind) const {
  TvdSkinElement* images = SLOT(Grid.IndicatorImages);
  if (!images) return Office11::PaintIndicatorImage(canvas, rect, indicatorKind);
  // Kinds 0 and below draw no image. Kinds 1 to 3 draw images 0 to 2, and larger kinds draw image
  // 0. For example, kind 2 draws image 1 and kind 5 draws image 0.
  if (indicatorKind <= 0) return;
  const int index = indicatorKind <= 3 ? indicatorKind - 1 : 0;
  DrawElement(canvas, images, vxCenteredRectOfSize(rect, ImageSize(images)), index);
}

void TvdSkinLookAndFeelPainter::PaintIndicatorCell(TvxCanvas* canvas, const TRect& rect, int indicatorKind,
                                                   TColor backgroundColor,
                                                   const TvxDrawBackgroundEvent& onDrawBackground) const {
  // The cell's header starts HeaderBorderWidth pixels above rect.
  const TRect cell = OuterRect(rect, {0, HeaderBorderWidth(), 0, 0});
  const TvxBorders borders = HeaderOwnBorders(vxAllBorders);
  // The cell is a header with no text, drawn with all four neighbours and Office11's own borders
  // less left and top.
  PaintHeader(canvas, cell, cell, vxAllBorders, borders, vxbsNormal, taLeftJustify, tlCenter, false, false, "",
              nullptr, clDefault, backgroundColor, onDrawBackground);
  // The image is centred in the caller's rect, not in the widened cell.
  PaintIndicatorImage(canvas, rect, indicatorKind);
}

void TvdSkinLookAndFeelPainter::PaintIndicatorCellWithColors(TvxCanvas* canvas, const TRect& rect,
                                                             int indicatorKind, TColor backgroundColor,
                                                             const TvxDrawBackgroundEvent& onDrawBackground) const {
  // Shares the plain indicator cell's drawing; the colours travel the same way.
  PaintIndicatorCell(canvas, rect, indicatorKind, backgroundColor, onDrawBackground);
}

void TvdSkinLookAndFeelPainter::PaintScrollBarTrack(TvxCanvas* canvas, const TRect& rect, bool horizontal) const {
  TvdSkinElement* track = horizontal ? SLOT(Common.ScrollContentHorz) : SLOT(Common.ScrollContentVert);
  if (!track) return Office11::PaintScrollBarTrack(canvas, rect, horizontal);
  // The track is drawn with the element's cache, turned on by DrawCached.
  DrawCached(canvas, track, rect);
}

void TvdSkinLookAndFeelPainter::PaintScrollBarElement(TvxCanvas* canvas, bool horizontal, const TRect& rect,
                                                      TvxScrollBarPart part, TvxButtonState state) const {
  TvdSkinLookAndFeelPainterInfo* info = GetPainterData();
  TvdSkinScrollInfo* drawer =
      info && part > sbpNone ? info->ScrollInfos[horizontal ? 1 : 0][size_t(part)].get() : nullptr;
  // A drawer without an element counts as missing, like a missing drawer.
  if (!drawer || !drawer->Element) return Office11::PaintScrollBarElement(canvas, horizontal, rect, part, state);
  // A page area at rest lets the track show.
  if ((part == sbpPageUp || part == sbpPageDown) && state == vxbsNormal) return;
  // The drawer gives both the element and the image index for the part.
  DrawElement(canvas, drawer->Element, rect, drawer->ImageIndex, vdSkinElementStateOf(state));
}

void TvdSkinLookAndFeelPainter::PaintSizeGrip(TvxCanvas* canvas, const TRect& rect) const {
  TvdSkinElement* grip = SLOT(Common.SizeGrip);
  if (!grip) return Office11::PaintSizeGrip(canvas, rect);
  // The grip element fills rect as given, at any size.
  DrawElement(canvas, grip, rect);
}

void TvdSkinLookAndFeelPainter::PaintTabCloseButton(TvxCanvas* canvas, const TRect& rect,
                                                    TvxButtonState state) const {
  TvdSkinElement* close = SLOT(PageControl.TabHeaderCloseButton);
  if (!close) return Office11::PaintTabCloseButton(canvas, rect, state);
  DrawElement(canvas, close, rect, 0, vdSkinElementStateOf(state));
}

void TvdSkinLookAndFeelPainter::PaintSchedulerDayCaption(TvxCanvas* canvas, const TRect& rect, const String& text,
                                                         TvxBorders neighbours, const TvxViewParams& viewParams,
                                                         int sideArrows, int arrowSize,
                                                         const TvxDrawBackgroundEvent& onDrawBackground) const {
  // A day caption is a centred, end-ellipsed header on all borders in normal state, taking its
  // font and colours from the view parameters.
  PaintHeader(canvas, rect, rect, neighbours, vxAllBorders, vxbsNormal, taCenter, tlCenter, false, true, text,
              viewParams.Font, viewParams.TextColor, viewParams.Color, onDrawBackground);
  // Arrows use the calendar header text colour, which under this painter is the header's text
  // colour.
  PaintSideArrows(canvas, rect, sideArrows, arrowSize, CalendarHeaderTextColor(false));
}

void TvdSkinLookAndFeelPainter::PaintSchedulerEventProgressBar(TvxCanvas* canvas, const TRect& bounds,
                                                               const TRect& progressRect,
                                                               const TvxAreaViewParams& viewParams,
                                                               bool frameOnly) const {
  TvdSkinElement* border = SLOT(Editors.ProgressBorder);
  TvdSkinElement* chunk = SLOT(Editors.ProgressChunk);
  // Both elements are needed. With only one, Office11 draws the whole bar, and the frameOnly flag
  // is used only there.
  if (!border || !chunk)
    return Office11::PaintSchedulerEventProgressBar(canvas, bounds, progressRect, viewParams, frameOnly);
  DrawElement(canvas, border, bounds);
  // The chunk is drawn after the border, so it lies over it where the two rectangles meet.
  DrawElement(canvas, chunk, progressRect);
}

void TvdSkinLookAndFeelPainter::PaintNavigatorPushButton(TvxCanvas* canvas, const TRect& rect,
                                                         TvxButtonState state) const {
  TvdSkinElement* button = SLOT(Editors.EditorButton);
  if (!button) return Office11::PaintNavigatorPushButton(canvas, rect, state);
  // Navigator buttons share the editor button element with the edit buttons.
  DrawElement(canvas, button, rect, 0, vdSkinElementStateOf(state));
}

// Gives polygons for the hour and minute hands and a line for the second hand, in the coordinates
// of rect. Angle 0 points right and angles grow clockwise on screen, so 3:00:00 gives an hour
// angle of 0 and 12:00:00 one of minus pi over 2, straight up.
TvdSkinClockHands vdSkinClockHands(const TRect& rect, int hour, int minute, int second) {
  constexpr double kPi = std::numbers::pi;
  // Integer division happens before the conversion, so the centre is a whole pixel. For example,
  // Left 0 and Right 45 give cx 22.
  const double cx = (rect.Left + rect.Right) / 2, cy = (rect.Top + rect.Bottom) / 2;
  // The radii keep the hands 2 pixels inside the rectangle. For example, a 40-pixel width gives rx
  // 18.
  const double rx = (rect.Right - rect.Left) / 2.0 - 2, ry = (rect.Bottom - rect.Top) / 2.0 - 2;
  // Halves round to even, as the default rounding mode does.
  const auto at = [&](double a, double fx, double fy) {
    // fx and fy scale the radius along each axis, so the hands follow the rectangle's ellipse.
    return TPoint(int(std::nearbyint(cx + fx * rx * std::cos(a))), int(std::nearbyint(cy + fy * ry * std::sin(a))));
  };
  // Tip, side, back, other side; the sides stand width / 2 pixels out.
  const auto hand = [&](TPoint (&points)[4], double a, double width, double forward, double backward) {
    const double side = width / 2;
    // The tip reaches forward times the radius, and the back reaches backward times the radius on
    // the other side of the centre.
    points[0] = at(a, forward, forward);
    // The two sides stand at right angles to the hand, side pixels from the centre, not scaled by
    // the radii.
    points[1] = TPoint(int(std::nearbyint(cx + side * std::cos(a + kPi / 2))),
                       int(std::nearbyint(cy + side * std::sin(a + kPi / 2))));
    points[2] = at(a + kPi, backward, backward);
    points[3] = TPoint(int(std::nearbyint(cx + side * std::cos(a + 3 * kPi / 2))),
                       int(std::nearbyint(cy + side * std::sin(a + 3 * kPi / 2))));
  };
  TvdSkinClockHands hands;
  // Seconds since twelve, less 10800 seconds (three hours) so that three o'clock lies at angle 0.
  // One turn is 43200 seconds. Hand width 9 and the hand reaches 0.75 forward and 0.15 back.
  hand(hands.Hour, ((hour % 12) * 3600 + minute * 60 + second - 10800) * 2 * kPi / 43200, 9, 0.75, 0.15);
  // The minute hand turns once in 3600 seconds, with 900 seconds subtracted so that minute 15 lies
  // at angle 0.
  hand(hands.Minute, (minute * 60 + second - 900) * 2 * kPi / 3600, 7, 0.85, 0.2);
  // The second hand starts at the centre, truncated to int, and reaches 0.9 of the radius. Second
  // 15 lies at angle 0.
  hands.Second[0] = TPoint(int(cx), int(cy));
  hands.Second[1] = at((second - 15) * 2 * kPi / 60, 0.9, 0.9);
  return hands;
}

void TvdSkinLookAndFeelPainter::PaintClockFace(TvxCanvas* canvas, const TRect& rect, TDateTime time,
                                               TColor backgroundColor) const {
  TvdSkinElement* face = SLOT(Editors.ClockFace);
  TvdSkinElement* glass = SLOT(Editors.ClockGlass);
  // Face and glass are both needed. With either missing, Office11 draws the whole clock.
  if (!face || !glass) return Office11::PaintClockFace(canvas, rect, time, backgroundColor);
  // The clock is built in an off-screen 32-bit bitmap of rect's size and copied at the end, so the
  // canvas gets it in one step.
  TvxBitmap bitmap(TvxBitmap::CreateSizedFormat, rect.Width(), rect.Height(), pf32bit);
  const TRect r = bitmap.GetFullRect();
  TvxCanvas* b = bitmap.VxCanvas();
  // The background fill shows wherever the face element is transparent, since the copy below is
  // opaque.
  b->FillAreaWithColor(r, backgroundColor);
  DrawElement(b, face, r);
  uint16_t hour, minute, second, msec;
  DecodeTime(time, hour, minute, second, msec);
  const TvdSkinClockHands hands = vdSkinClockHands(r, hour, minute, second);
  // Both hands are filled in the face's text colour, after the face and before the glass.
  FillPolygonInColor(b, hands.Hour, 4, face->TextColor());
  FillPolygonInColor(b, hands.Minute, 4, face->TextColor());
  // The second hand is drawn with the bitmap canvas's current pen; no colour is set for it here.
  DrawLine(b, hands.Second[0].X, hands.Second[0].Y, hands.Second[1].X, hands.Second[1].Y);
  // The glass goes over the hands, so it covers everything drawn before it.
  DrawElement(b, glass, r);
  // SRCCOPY copies the bitmap opaquely into rect's top-left corner.
  BitBlt(canvas->DeviceContext(), rect.Left, rect.Top, r.Width(), r.Height(), b->DeviceContext(), 0, 0, SRCCOPY);
}

void TvdSkinLookAndFeelPainter::PaintEditButton(TvxCanvas* canvas, const TRect& rect, int buttonKind,
                                                TvxButtonState state, int position) const {
  TvdSkinLookAndFeelPainterInfo* info = GetPainterData();
  // Both the editor button and the close button must exist, because either may serve as
  // background.
  if (!info || !info->Editors.EditorButton || !info->Editors.CloseButton)
    return Office11::PaintEditButton(canvas, rect, buttonKind, state, position);
  SavedClip clip(canvas);
  canvas->IntersectClipWithRect(rect);
  // Kind 0 draws on the close button element, and every other kind on the editor button.
  TvdSkinElement* background = buttonKind == 0 ? info->Editors.CloseButton : info->Editors.EditorButton;
  const bool merge = info->Editors.EditorButtonMergeBorders;
  TRect r = rect;
  // Merged borders run one pixel into the editor and past its frame.
  if (merge) {
    // Merged borders grow the button one pixel up and down, and one pixel outward on its own side:
    // left for position 0, right otherwise.
    r = vxInflatedRect(r, 0, 1);
    if (position == 0)
      --r.Left;
    else
      ++r.Right;
  }
  DrawElement(canvas, background, r, 0, vdSkinElementStateOf(state));
  const TRect& o = background->ContentOffset();
  TRect content = vxRectInsideMargins(r, o);
  if (merge) {
    // The content offset on the merged side is undone except for one pixel. For example, o.Left 3
    // at position 0: r.Left is rect.Left minus 1, and content.Left ends at rect.Left.
    if (position == 0)
      content.Left -= o.Left - 1;
    else
      content.Right += o.Right - 1;
  }
  if (buttonKind == 3) {
    // The ellipsis: three squares, 2 pixels apart.
    const int s = content.Width() < 12 ? 1 : 2;
    const TRect row = vxCenteredRect(content, 3 * s + 4, s);
    for (int i = 0; i < 3; ++i)
      canvas->FillAreaWithColor(vxRectFromBounds(row.Left + i * (s + 2), row.Top, s, s),
                                info->Editors.EditorButton->TextColor());
    return;
  }
  // Kinds 0 to 7 have their own glyph elements. Other kinds, and kinds without a glyph, draw only
  // the background.
  TvdSkinElement* glyph = buttonKind >= 0 && buttonKind < 8 ? info->EditButtonGlyphs[size_t(buttonKind)] : nullptr;
  // The glyph is drawn in the content rectangle with the button's state.
  if (glyph) glyph->Glyph().Draw(canvas->DeviceContext(), content, 0, vdSkinElementStateOf(state));
}

void TvdSkinLookAndFeelPainter::PaintHeaderPanelFiller(TvxCanvas* canvas, TRect& rect) const {
  // Widened one pixel on each side, so the filler's side edges pass under its neighbours.
  const TRect r = vxInflatedRect(rect, 1, 0);
  // A filler is a text-less normal header with no neighbours and all four borders.
  PaintHeader(canvas, r, r, 0, vxAllBorders, vxbsNormal, taLeftJustify, tlCenter, false, false, "", nullptr,
              clDefault, clDefault, nullptr);
}

// Keeps the alpha and gives all three colour channels one grey. The alpha counts twice in the
// average of five. For example, 0xFF804020 gives (510+32+64+128)/5 = 146 and so 0xFF929292.
uint32_t vdSkinGreyedPixel(uint32_t pixel) {
  const uint32_t a = pixel >> 24, r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  const uint32_t grey = (2 * a + b + g + r) / 5;
  return a << 24 | grey << 16 | grey << 8 | grey;
}

void TvdSkinLookAndFeelPainter::PaintNavigatorButtonGlyph(TvxCanvas* canvas, TvxImageList* images, int imageIndex,
                                                          int glyphIndex, const TRect& rect, bool enabled,
                                                          bool useImageList) const {
  TvdSkinElement* navigator = SLOT(Editors.Navigator);
  TvdSkinElement* vertical = SLOT(Editors.NavigatorVert);
  // Both navigator elements must exist, and useImageList sends every glyph to Office11.
  if (!navigator || !vertical || useImageList)
    return Office11::PaintNavigatorButtonGlyph(canvas, images, imageIndex, glyphIndex, rect, enabled, useImageList);
  if (vxIsEmptyRect(rect)) return;
  TvdSkinElement* element = navigator;
  int index = glyphIndex;
  // Glyph indices past the horizontal element's images continue in the vertical element. For
  // example, with 10 images index 12 becomes vertical image 2.
  if (index >= navigator->ImageCount()) {
    element = vertical;
    index -= navigator->ImageCount();
  }
  // An enabled glyph is drawn straight onto the canvas with no state.
  if (enabled) return DrawElement(canvas, element, rect, index);
  // A disabled glyph is drawn into a cleared 32-bit bitmap, greyed pixel by pixel and then blended
  // with its own alpha.
  TvxBitmap32 bitmap(TvxBitmap32::CreateSizedCleared, rect.Width(), rect.Height(), true);
  element->Draw(bitmap.Canvas()->Handle(), bitmap.GetFullRect(), index, esNormal);
  std::vector<uint32_t> pixels;
  bitmap.ReadPixels(pixels);
  for (uint32_t& p : pixels) p = vdSkinGreyedPixel(p);
  bitmap.WritePixels(pixels);
  BlendBitmap(canvas, bitmap, rect);
}

void TvdSkinLookAndFeelPainter::PaintProgressBarFrame(TvxCanvas* canvas, const TRect& rect, bool vertical) const {
  TvdSkinElement* border = vertical ? SLOT(Editors.ProgressBorderVert) : SLOT(Editors.ProgressBorder);
  if (!border) return Office11::PaintProgressBarFrame(canvas, rect, vertical);
  // The vertical flag picks between the two border elements.
  DrawElement(canvas, border, rect);
}

void TvdSkinLookAndFeelPainter::PaintProgressBarChunk(TvxCanvas* canvas, const TRect& rect, bool vertical) const {
  TvdSkinElement* chunk = vertical ? SLOT(Editors.ProgressChunkVert) : SLOT(Editors.ProgressChunk);
  if (!chunk) return Office11::PaintProgressBarChunk(canvas, rect, vertical);
  DrawElement(canvas, chunk, rect);
}

void TvdSkinLookAndFeelPainter::PaintGroupBoxContent(TvxCanvas* canvas, const TRect& rect,
                                                     TRect contentRect) const {
  TvdSkinElement* content = SLOT(Common.GroupPanelNoBorder);
  if (!content) return Office11::PaintGroupBoxContent(canvas, rect, contentRect);
  // Only contentRect is painted under a skin; rect reaches only the Office11 fallback.
  DrawElement(canvas, content, contentRect);
}

void TvdSkinLookAndFeelPainter::PaintGroupBoxCaption(TvxCanvas* canvas, const TRect& rect,
                                                     int captionPosition) const {
  TvdSkinElement* caption = GroupBoxElement(GetPainterData(), true, captionPosition);
  if (!caption) return Office11::PaintGroupBoxCaption(canvas, rect, captionPosition);
  // The caption element is drawn over the whole rect.
  DrawElement(canvas, caption, rect);
}

void TvdSkinLookAndFeelPainter::PaintGroupBoxBorder(TvxCanvas* canvas, const TRect& rect, int captionPosition,
                                                    TvxBorders borders) const {
  TvdSkinElement* border = GroupBoxElement(GetPainterData(), false, captionPosition);
  TvdSkinElement* content = SLOT(Common.GroupPanelNoBorder);
  // Both the border for the position and the plain content element are needed.
  if (!border || !content) return Office11::PaintGroupBoxBorder(canvas, rect, captionPosition, borders);
  if (vxIsEmptyRect(rect)) return;
  SavedClip clip(canvas);
  canvas->IntersectClipWithRect(rect);
  const TRect& o = border->ContentOffset();
  const TvdSkinBorders& b = border->Borders();
  TRect inner = rect;
  // Each side asked for moves in by the content offset plus Thin() of that side's border. Sides
  // not asked for keep their edge at rect.
  if (borders & Left) inner.Left += o.Left + b[bLeft].Thin();
  if (borders & Top) inner.Top += o.Top + b[bTop].Thin();
  if (borders & Right) inner.Right -= o.Right + b[bRight].Thin();
  if (borders & Bottom) inner.Bottom -= o.Bottom + b[bBottom].Thin();
  // The content is drawn first and then excluded, so the border element drawn over rect leaves it
  // untouched.
  DrawElement(canvas, content, inner);
  canvas->ExcludeRectFromClip(inner);
  DrawElement(canvas, border, rect);
}

void TvdSkinLookAndFeelPainter::PaintGroupBoxExpandButton(TvxCanvas* canvas, const TRect& rect,
                                                          TvxButtonState state, bool expanded,
                                                          TvxRotation rotation) const {
  TvdSkinElement* button = SLOT(Common.GroupExpandButton);
  if (!button) return Office11::PaintGroupBoxExpandButton(canvas, rect, state, expanded, rotation);
  // Image 0 shows expanded, 1 collapsed.
  const int index = expanded ? 0 : 1;
  if (rotation == raNone) return DrawElement(canvas, button, rect, index, vdSkinElementStateOf(state));
  const bool quarterTurn = rotation == raPlus90 || rotation == raMinus90;
  // For a quarter turn the bitmap is made with width and height swapped, so the button is drawn at
  // the shape it has before RotatePixels turns it into rect's shape.
  TvxBitmap32 bitmap(TvxBitmap32::CreateSizedCleared, quarterTurn ? rect.Height() : rect.Width(), quarterTurn ? rect.Width() : rect.Height(), true);
  button->Draw(bitmap.Canvas()->Handle(), bitmap.GetFullRect(), index, vdSkinElementStateOf(state));
  bitmap.RotatePixels(rotation, false);
  // The turned image is blended with its alpha into rect.
  BlendBitmap(canvas, bitmap, rect);
}

void TvdSkinLookAndFeelPainter::PaintGroupBoxFrame(TvxCanvas* canvas, const TRect& rect, int, int captionPosition,
                                                   TvxBorders borders) const {
  // The second argument is ignored; the frame is the group box border.
  PaintGroupBoxBorder(canvas, rect, captionPosition, borders);
}

void TvdSkinLookAndFeelPainter::PaintGroupPanelBorder(TvxCanvas* canvas, const TRect& rect) const {
  TvdSkinElement* panel = SLOT(Common.GroupPanel);
  if (!panel) return Office11::PaintGroupPanelBorder(canvas, rect);
  SavedClip clip(canvas);
  // The area inside the panel's content offset is excluded, so only the border strips of the
  // element are painted.
  canvas->ExcludeRectFromClip(vxRectInsideMargins(rect, panel->ContentOffset()));
  DrawElement(canvas, panel, rect);
}

void TvdSkinLookAndFeelPainter::PaintGroupPanel(TvxCanvas* canvas, const TRect& rect, bool withBorder) const {
  TvdSkinElement* content = SLOT(Common.GroupPanelNoBorder);
  if (!content) return Office11::PaintGroupPanel(canvas, rect, withBorder);
  DrawElement(canvas, content, rect);
  // The content is drawn before the border, which is painted over it only when asked for.
  if (withBorder) PaintGroupPanelBorder(canvas, rect);
}

void TvdSkinLookAndFeelPainter::PaintTrackBarTrack(TvxCanvas* canvas, const TRect& rect, const TRect& selectionRect,
                                                   bool showSelection, bool enabled, bool horizontal,
                                                   TColor color) const {
  TvdSkinElement* track = horizontal ? SLOT(Editors.TrackBarTrack) : SLOT(Editors.TrackBarTrackVert);
  if (!track)
    return Office11::PaintTrackBarTrack(canvas, rect, selectionRect, showSelection, enabled, horizontal, color);
  // Enabled tracks use image 0 and disabled ones image 2. The selection uses the next image, 1 or
  // 3.
  const int index = enabled ? 0 : 2;
  DrawElement(canvas, track, rect, index);
  if (showSelection) DrawElement(canvas, track, selectionRect, index + 1);
}

void TvdSkinLookAndFeelPainter::PaintTrackBarThumb(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                                   bool horizontal, int shape, TColor color) const {
  TvdSkinLookAndFeelPainterInfo* info = GetPainterData();
  TvdSkinElement* thumb = nullptr;
  // Only shapes from vxtsPointedTop to vxtsBox are looked up. The shape indexes three elements in
  // the order Up, plain, Both.
  if (info && shape >= vxtsPointedTop && shape <= vxtsBox) {
    const TvdSkinEditorsSlots& e = info->Editors;
    thumb = horizontal ? std::array{e.TrackBarThumbUp, e.TrackBarThumb, e.TrackBarThumbBoth}[size_t(shape)]
                       : std::array{e.TrackBarThumbVertUp, e.TrackBarThumbVert, e.TrackBarThumbVertBoth}[size_t(shape)];
  }
  if (!thumb) return Office11::PaintTrackBarThumb(canvas, rect, state, horizontal, shape, color);
  DrawElement(canvas, thumb, rect, 0, vdSkinElementStateOf(state));
}

void TvdSkinLookAndFeelPainter::PaintSplitter(TvxCanvas* canvas, const TRect& rect, bool highlighted, bool dragging,
                                              bool horizontal) const {
  TvdSkinElement* splitter = horizontal ? SLOT(Common.SplitterHorz) : SLOT(Common.Splitter);
  if (!splitter) return Office11::PaintSplitter(canvas, rect, highlighted, dragging, horizontal);
  // Only the highlight changes the element state. Dragging does not.
  DrawElement(canvas, splitter, rect, 0, highlighted ? esHot : esNormal);
}

void TvdSkinLookAndFeelPainter::PaintLayoutControlBackground(TvxCanvas* canvas, const TRect& rect) const {
  // The colour comes from LayoutControlBackgroundColor, which may be the skin's clNone or
  // clDefault as PresentColor passes them on.
  canvas->FillAreaWithColor(rect, LayoutControlBackgroundColor());
}

void TvdSkinLookAndFeelPainter::PaintPrintPreviewBackground(TvxCanvas* canvas, const TRect& rect) const {
  TvdSkinElement* background = SLOT(PrintingSystem.PreviewBackground);
  if (!background) return Office11::PaintPrintPreviewBackground(canvas, rect);
  // The preview background is drawn with the element's cache, which DrawCached turns on.
  DrawCached(canvas, background, rect);
}

void TvdSkinLookAndFeelPainter::PaintPrintPreviewPage(TvxCanvas* canvas, const TRect& bounds, const TRect& pageRect,
                                                      bool selected, bool fillPage) const {
  TvdSkinElement* border = SLOT(PrintingSystem.PageBorder);
  if (!border) return Office11::PaintPrintPreviewPage(canvas, bounds, pageRect, selected, fillPage);
  SavedClip clip(canvas);
  // Everything below stays inside bounds.
  canvas->IntersectClipWithRect(bounds);
  // The page is filled with the fixed colour only when fillPage is set, and then excluded so the
  // border element leaves it untouched.
  if (fillPage) canvas->FillAreaWithColor(pageRect, TColor(0xFFFFFF));
  canvas->ExcludeRectFromClip(pageRect);
  // A selected page's border is drawn in the active state.
  DrawElement(canvas, border, bounds, 0, selected ? esActive : esNormal);
}

#undef SLOT
