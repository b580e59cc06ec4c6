// The painters: the drawing vocabulary of the skinned controls.
//
// A painter is a class, never a value a control owns. Each painter class is
// stateless and has exactly one static instance, reached through its
// Painter() function; a TvxLookAndFeelPainterClass is a pointer to that
// instance and is what controls hold and compare. Every operation is a
// const member function, so the painter it was called through arrives as
// `this`: an operation of the base that calls another operation reaches a
// descendant's override, and a descendant that changes one step (a frame, a
// size, a colour) changes every composite operation built on it.
//
// Two call forms follow from that:
// - the base's (or a parent's) implementation for the current painter is a
//   qualified call, TvxCustomLookAndFeelPainter::PaintGroupToggleButton(...),
//   which keeps `this`;
// - an operation run on another class goes through that class's instance,
//   TvxStandardLookAndFeelPainter::Painter().PaintSeparator(...), so that its
//   own steps (its border width, its colours) apply.
//
// The operations come in families by what they draw, one class each (colours,
// frames, buttons, expand buttons, check boxes, headers, footers, grid areas,
// scroll bars, tabs, editors, group boxes, progress bars, track bars,
// splitters, layouts, print preview, calendars, schedulers). The families
// form a single chain of derivation in that order: the first has no base,
// each next derives from the one before, and TvxCustomLookAndFeelPainter
// derives from the last. A painter is still one object with one vtable, and
// a descendant overrides an operation by its name whichever family declares
// it. A family's default implementations are members of that family, so
// they call only operations of their own family or of earlier ones; that is
// what orders the chain.
//
// To add an operation, declare it in the family of what it draws and define
// its default with that family's others in the .cpp files. If the default
// needs an operation of a later family, declare it in that later family (or
// a later one still). A descendant declares a new operation of its own in
// its own class. Colours are TColor values: clDefault as an argument asks
// for the painter's own colour, clNone stands for no colour.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <span>

#include "foundation/vxGraphics.h"
#include "foundation/vxLookAndFeelPaintersStates.h"
#include "platform/DateTime.h"
#include "platform/ui/Controls.h"

class TvxImageList;

// --- Shared types -------------------------------------------------------------------

enum TvxCheckBoxState { cbsUnchecked, cbsChecked, cbsGrayed };

// A painter's identity (StyleId) and the look-and-feel kinds it maps to:
// every style without a kind of its own (native) draws as standard.
enum TvxLookAndFeelStyle { lfsFlat, lfsStandard, lfsUltraFlat, lfsNative, lfsOffice11 };
enum TvxLookAndFeelKind { lfFlat, lfStandard, lfUltraFlat, lfOffice11 };
TvxLookAndFeelKind vxKindOfPainterStyle(TvxLookAndFeelStyle style);

enum TvxEditorColorKind { eckNormal, eckDisabled, eckInactive, eckReadOnly };

// The parts of a scroll bar; 0 is none.
enum TvxScrollBarPart { sbpNone, sbpLineUp, sbpLineDown, sbpThumbnail, sbpPageUp, sbpPageDown };

// The corner a size grip sits in.
enum TvxCorner { coTopLeft, coTopRight, coBottomLeft, coBottomRight };

// Group-box caption positions (4: no caption, or one centred in the box).
enum : int { vxgcpTop, vxgcpBottom, vxgcpLeft, vxgcpRight, vxgcpNone };

// Track-bar thumb shapes: pointed to the top (or left), to the bottom (or
// right), or a box for ticks on both sides.
enum : int { vxtsPointedTop, vxtsPointedBottom, vxtsBox };

// Which side arrows a scheduler caption shows.
enum : int { vxsaLeft = 1, vxsaRight = 2, vxsaBoth = 3 };

// Layout-view states that paint as selected.
constexpr int vxLayoutViewItemSelected = 3;
constexpr int vxLayoutViewRecordSelected = 2;

// The text flags of an alignment pair (left 1, right 2, centre 4; top 8,
// bottom 16, centre 32).
TvxTextFlags vxHorzAlignmentFlags(TAlignment alignment);
TvxTextFlags vxVertAlignmentFlags(TTextLayout alignment);

// Paints a cell's background itself and answers true, or answers false to
// let the painter fill it.
using TvxDrawBackgroundEvent = std::function<bool(TvxCanvas* canvas, const TRect& bounds)>;

// An area's fill with the font and text colour of what is written on it.
struct TvxViewParams : TvxAreaViewParams {
  TFont* Font = nullptr;
  TColor TextColor = clDefault;
};

// Borders (left, top, right, bottom), whether a text shows, and the arrow
// size of a scheduler navigation button.
struct TvxSchedulerNavigationButtonMetrics {
  TRect Borders;
  bool HasText = false;
  TSize ArrowSize;
};

// --- The painter interface, family by family ----------------------------------------

// The painter's identity and the colours the controls take from it: content,
// editors, grids, headers, links, selection and the neutral tones. The chain
// starts here, so the virtual destructor lives here.
class TvxPainterColors {
 public:
  virtual ~TvxPainterColors() = default;

  virtual TvxLookAndFeelStyle StyleId() const;
  virtual bool RedrawsOnResize() const;

  virtual TColor ContentColor() const;
  virtual TColor ContentEvenColor() const;
  virtual TColor ContentOddColor() const;
  virtual TColor ContentTextColor() const;
  virtual TColor EditorBackgroundColorForState(bool disabled) const;
  virtual TColor EditorBackgroundColor(TvxEditorColorKind kind) const;
  virtual TColor EditorTextColorForState(bool disabled) const;
  virtual TColor EditorTextColor(TvxEditorColorKind kind) const;

  virtual TColor FilterPanelColor() const;
  virtual TColor FilterPanelTextColor() const;
  virtual TColor GridFixedLineColor() const;
  virtual TColor HeaderAreaColor() const;
  virtual TColor HeaderAreaTextColor() const;
  virtual TColor GridBackgroundColor() const;
  virtual TColor GridLineColor() const;
  virtual TColor GroupByPanelColor() const;
  virtual TColor GroupByPanelTextColor() const;
  virtual TColor GroupRowColor() const;
  virtual TColor GroupRowTextColor() const;
  virtual TColor HeaderBackgroundColor() const;
  virtual TColor HeaderBackgroundTextColor() const;
  virtual TColor HeaderColor() const;
  virtual TColor HeaderTextColor() const;
  virtual TColor HyperLinkTextColor() const;
  virtual TColor AuxiliaryColor() const;
  virtual TColor AuxiliaryTextColor() const;
  virtual TColor AlternateLinkTextColor() const;

  virtual TColor VerticalGridFixedLineColor() const;
  virtual TColor VerticalGridBackgroundColor() const;
  virtual TColor VerticalGridBandBorderColor() const;
  virtual TColor VerticalGridCategoryColor() const;
  virtual TColor VerticalGridCategoryTextColor() const;
  virtual TColor VerticalGridRowHeaderColor() const;
  virtual TColor VerticalGridRowHeaderTextColor() const;
  virtual TColor VerticalGridLineColor() const;

  virtual TColor SelectionColor() const;
  virtual TColor SelectionTextColor() const;
  virtual TColor CardSeparatorColor() const;

  virtual TColor FaceToneColor() const;
  virtual TColor FaceToneTextColor() const;
  virtual TColor WindowToneColor() const;
  virtual TColor FaceToneAltColor() const;
  virtual TColor WhiteToneColor() const;
  virtual TColor BlackToneColor() const;
  virtual TColor BlackToneTextColor() const;
  virtual TColor BlackToneLineColor() const;
  virtual TColor SilverToneColor() const;
  virtual TColor WhiteToneAltColor() const;
  virtual TColor ShadowToneColor() const;
  virtual TColor SkyToneColor() const;
  virtual TColor NavyToneColor() const;
  virtual TColor ShadowToneAltColor() const;
  virtual TColor ShadowToneLineColor() const;

 protected:
  TvxPainterColors() = default;
};

// Backgrounds, control borders, separators, label lines, arrows, and the
// content of a cell (its fill and text) that headers and footers draw
// inside their frames.
class TvxPainterFrames : public TvxPainterColors {
 public:
  virtual void PaintBackground(TvxCanvas* canvas, const TRect& rect, bool transparent, TColor color,
                               TBitmap* bitmap) const;
  virtual void PaintFormClientArea(TvxCanvas* canvas, const TRect& rect) const;
  // isFooter is for overriding painters.
  virtual void PaintContent(TvxCanvas* canvas, const TRect& bounds, const TRect& textBounds, TvxButtonState state,
                            TAlignment horzAlignment, TTextLayout vertAlignment, bool multiLine, bool endEllipsis,
                            const String& text, TFont* font, TColor textColor, TColor backgroundColor,
                            const TvxDrawBackgroundEvent& onDrawBackground, bool isFooter = false) const;
  virtual int BorderWidth() const;
  virtual void PaintBorder(TvxCanvas* canvas, const TRect& rect) const;
  virtual int SpareEdgeWidth() const;
  virtual void PaintSeparator(TvxCanvas* canvas, const TRect& rect, bool vertical) const;
  virtual TRect CenteredBand(const TRect& rect, int thickness, bool vertical) const;
  virtual void PaintLabelLine(TvxCanvas* canvas, const TRect& rect, TColor darkColor, TColor lightColor,
                              bool vertical) const;
  virtual int LabelLineWidth() const;
  virtual TvxEditPopupBorderStyle PreferredPopupBorderStyle() const;
  virtual void PaintArrow(TvxCanvas* canvas, const TRect& rect, TvxArrowDirection direction, TColor color) const;
  virtual void PaintSmallArrow(TvxCanvas* canvas, const TRect& rect, TColor color) const;

  // Helpers the operations and the concrete painters share; they call the
  // operations of the painter they are called through.
  static void CalcArrowTriangle(const TRect& rect, TPoint (&points)[3], TvxArrowDirection direction, bool proportional,
                                int size = 0);

 protected:
  TvxPainterFrames() = default;
};

// Push buttons, their frames, faces, captions and glyph colours, and the
// arrow buttons built on them.
class TvxPainterButtons : public TvxPainterFrames {
 public:
  virtual TRect GroupedButtonContentBounds(const TRect& rect, int buttonCount, int buttonIndex) const;
  virtual int ButtonBorderWidth(TvxButtonState state) const;
  virtual TColor ButtonFaceColor(TvxButtonState state) const;
  virtual TRect ButtonFocusBounds(TvxCanvas* canvas, const TRect& rect) const;
  virtual TRect ButtonGroupBorderWidths(int buttonCount, int buttonIndex) const;
  virtual int ButtonTextIndent() const;
  virtual int ButtonPressedTextShift() const;
  virtual TColor ButtonGlyphColor(TvxButtonState state, TColor defaultColor) const;
  virtual TvxButtonState ButtonGlyphState(TvxButtonState state) const;
  // isToolButton is for overriding painters.
  virtual void PaintPushButton(TvxCanvas* canvas, const TRect& rect, const String& caption, TvxButtonState state,
                               bool drawFrame, TColor faceColor, TColor textColor, bool wordWrap,
                               bool isToolButton = false) const;
  // One button of a row; the count, index and frame colour are for
  // overriding painters.
  virtual void PaintPlainButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state, int buttonCount,
                                int buttonIndex, TColor frameColor) const;
  virtual void PaintButtonFrame(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const;
  virtual void PaintFlatButtonFrame(TvxCanvas* canvas, const TRect& rect, bool pressed, bool hot) const;
  virtual void PaintArrowButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state, TvxArrowDirection direction,
                                bool framed) const;
  virtual void PaintArrowButtonFace(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const;
  virtual void PaintArrowGlyph(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                               TvxArrowDirection direction) const;

  // Helpers the operations and the concrete painters share; they call the
  // operations of the painter they are called through.
  // A push button's caption inside its face r: centred on an even height,
  // shifted when pressed, in the glyph colour for clDefault, greyed when
  // disabled.
  void PaintPushButtonCaption(TvxCanvas* canvas, TRect r, const String& caption, TvxButtonState state, TColor textColor,
                              bool wordWrap) const;

 protected:
  TvxPainterButtons() = default;
};

// Expand buttons (the plus and minus of a tree or a grid row), chevrons and
// group toggle buttons.
class TvxPainterExpandButtons : public TvxPainterButtons {
 public:
  virtual void PaintExpandButton(TvxCanvas* canvas, const TRect& rect, bool expanded, TColor fillColor) const;
  virtual void PaintChevronButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state, bool expanded,
                                  TvxRotation rotation) const;
  virtual bool ExpandButtonPaintedFirst() const;
  virtual void PaintGroupToggleButton(TvxCanvas* canvas, const TRect& rect, bool expanded, TvxButtonState state) const;
  virtual void PaintSmallExpandButton(TvxCanvas* canvas, const TRect& rect, bool expanded, TColor frameColor,
                                      TColor fillColor) const;
  virtual int ExpandButtonExtent() const;
  virtual int GroupToggleButtonExtent() const;
  virtual bool CanHotTrackButtons() const;
  virtual bool IsPointOnGroupToggleButton(const TRect& rect, const TPoint& point) const;
  virtual int SmallExpandButtonExtent() const;

  // Helpers the operations and the concrete painters share; they call the
  // operations of the painter they are called through.
  void PaintExpandButtonCross(TvxCanvas* canvas, const TRect& rect, bool expanded, TColor color) const;
  void PaintGroupToggleMark(TvxCanvas* canvas, const TRect& rect, bool expanded, TvxButtonState state) const;

 protected:
  TvxPainterExpandButtons() = default;
};

// Check boxes and radio buttons.
class TvxPainterCheckBoxes : public TvxPainterExpandButtons {
 public:
  virtual int CheckBoxFrameWidth() const;
  virtual TColor CheckBoxFaceColor(TvxButtonState state) const;
  virtual TSize CheckBoxGlyphExtent() const;
  virtual void PaintCheckMark(TvxCanvas* canvas, const TRect& rect, TvxButtonState state, bool checked,
                              TColor color) const;
  virtual void PaintCheckBoxFrame(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const;
  virtual void PaintCheckBoxForState(TvxCanvas* canvas, const TRect& rect, TvxButtonState state, bool checked) const;
  virtual void PaintCheckBox(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                             TvxCheckBoxState checkState) const;
  virtual void PaintCheckBoxForKind(TvxCanvas* canvas, const TRect& rect, TvxButtonState state, bool checked) const;
  virtual void PaintRadioButton(TvxCanvas* canvas, int x, int y, TvxButtonState state, bool checked, bool focused,
                                TColor backgroundColor, bool highlighted = false) const;
  virtual TSize RadioButtonExtent() const;

 protected:
  TvxPainterCheckBoxes() = default;
};

// Grid headers, header-control sections and sort marks.
class TvxPainterHeaders : public TvxPainterCheckBoxes {
 public:
  // The two trailing flags are for overriding painters.
  virtual void PaintHeader(TvxCanvas* canvas, const TRect& bounds, const TRect& textBounds, TvxBorders neighbours,
                           TvxBorders borders, TvxButtonState state, TAlignment horzAlignment,
                           TTextLayout vertAlignment, bool multiLine, bool endEllipsis, const String& text, TFont* font,
                           TColor textColor, TColor backgroundColor, const TvxDrawBackgroundEvent& onDrawBackground,
                           bool isLast = false, bool isGroup = false) const;
  virtual void PaintHeaderPlain(TvxCanvas* canvas, const TRect& bounds, const TRect& textBounds, TvxBorders neighbours,
                                TvxBorders borders, TvxButtonState state, TAlignment horzAlignment,
                                TTextLayout vertAlignment, bool multiLine, bool endEllipsis, const String& text,
                                TFont* font, TColor textColor, TColor backgroundColor,
                                const TvxDrawBackgroundEvent& onDrawBackground) const;
  virtual void PaintHeaderFrame(TvxCanvas* canvas, const TRect& rect, TvxBorders neighbours, TvxBorders borders) const;
  virtual void PaintHeaderPressedLook(TvxCanvas* canvas, const TRect& rect) const;
  // sectionData is for overriding painters.
  virtual void PaintHeaderSection(TvxCanvas* canvas, const TRect& bounds, const TRect& textAreaBounds,
                                  intptr_t sectionData, TvxBorders borders, TvxButtonState state,
                                  TAlignment horzAlignment, TTextLayout vertAlignment, bool multiLine, bool endEllipsis,
                                  const String& text, TFont* font, TColor textColor, TColor backgroundColor) const;
  virtual void PaintHeaderSectionFrame(TvxCanvas* canvas, const TRect& rect, TvxBorders borders,
                                       TvxButtonState state) const;
  virtual void PaintHeaderSectionContent(TvxCanvas* canvas, const TRect& rect, const TRect& textAreaBounds,
                                         TvxButtonState state, TAlignment horzAlignment, TTextLayout vertAlignment,
                                         bool multiLine, bool endEllipsis, const String& text, TFont* font,
                                         TColor textColor, TColor backgroundColor) const;
  virtual void PaintHeaderSectionText(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                      TAlignment horzAlignment, TTextLayout vertAlignment, bool multiLine,
                                      bool endEllipsis, const String& text, TFont* font, TColor textColor) const;
  virtual void PaintHeaderStrip(TvxCanvas* canvas, const TRect& rect, int bandWidth, TColor color,
                                const TvxAreaViewParams& viewParams) const;
  virtual void PaintSortMark(TvxCanvas* canvas, const TRect& rect, bool ascending) const;
  virtual TvxBorders HeaderOwnBorders(TvxBorders neighbours) const;
  virtual int HeaderBorderWidth() const;
  virtual TRect HeaderOuterBounds(const TRect& rect, TvxBorders neighbours, TvxBorders borders) const;
  virtual TRect HeaderContentBounds(const TRect& rect, TvxBorders borders) const;
  virtual bool HeaderIsOpaque() const;
  virtual bool HeaderElementIsOpaque() const;
  virtual int HeaderHeightForText(int textHeight) const;
  virtual int HeaderSectionBorderWidth(TvxButtonState state) const;
  virtual TRect HeaderSectionTextBounds(const TRect& bounds, TvxButtonState state) const;
  virtual TRect HeaderSectionContentBounds(const TRect& rect, TvxButtonState state) const;
  virtual int HeaderWidthForText(TvxCanvas* canvas, TvxBorders borders, const String& text, TFont* font) const;
  virtual int HeaderExtraIndent() const;
  virtual TPoint SortMarkAreaExtent() const;
  virtual TPoint SortMarkExtent() const;

  // Helpers the operations and the concrete painters share; they call the
  // operations of the painter they are called through.
  void PaintSortTriangle(TvxCanvas* canvas, const TRect& rect, TColor secondColor, TColor firstColor,
                         bool ascending) const;

 protected:
  TvxPainterHeaders() = default;
};

// Footer panels, their cells and the separator above them.
class TvxPainterFooters : public TvxPainterHeaders {
 public:
  // borders are for overriding painters.
  virtual void PaintFooterPanel(TvxCanvas* canvas, const TRect& rect, TvxBorders borders) const;
  virtual int FooterBorderWidth() const;
  virtual int FooterCellBorderWidth() const;
  virtual int FooterCellSpacing() const;
  virtual bool FooterCellsPaintedFirst() const;
  virtual TColor FooterSeparatorColor() const;
  virtual int FooterSeparatorHeight() const;
  virtual TRect FooterCellContentBounds(const TRect& rect) const;
  virtual TRect FooterCellTextBounds(const TRect& rect) const;
  virtual void PaintFooterCellWithFrame(TvxCanvas* canvas, const TRect& rect, TAlignment horzAlignment,
                                        TTextLayout vertAlignment, bool multiLine, const String& text, TFont* font,
                                        TColor textColor, TColor backgroundColor,
                                        const TvxDrawBackgroundEvent& onDrawBackground) const;
  virtual void PaintFooterCell(TvxCanvas* canvas, const TRect& rect, TAlignment horzAlignment,
                               TTextLayout vertAlignment, bool multiLine, const String& text, TFont* font,
                               TColor textColor, TColor backgroundColor,
                               const TvxDrawBackgroundEvent& onDrawBackground) const;
  virtual void PaintFooterFrame(TvxCanvas* canvas, const TRect& rect) const;
  virtual void PaintFooterCellFrame(TvxCanvas* canvas, const TRect& rect) const;
  virtual void PaintFooterBackground(TvxCanvas* canvas, const TRect& rect, const TvxAreaViewParams& viewParams) const;
  virtual void PaintFooterSeparator(TvxCanvas* canvas, const TRect& rect) const;

 protected:
  TvxPainterFooters() = default;
};

// The other areas of a grid: the group-by area, Office11 group rows, the
// filter panel with its buttons, and the row indicators.
class TvxPainterGridAreas : public TvxPainterFooters {
 public:
  virtual void PaintGroupByArea(TvxCanvas* canvas, const TRect& rect, bool transparent, TColor color,
                                TBitmap* bitmap) const;
  virtual TColor GroupByAreaColor() const;
  virtual TColor GroupByAreaTextColor() const;
  virtual TColor Office11GroupRowContentColor(bool selected) const;
  virtual TColor Office11GroupRowSeparatorColor() const;
  virtual TColor Office11GroupRowTextColor() const;
  virtual void PaintFilterCloseButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const;
  virtual void PaintFilterDropDownButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                         bool filterActive) const;
  virtual void PaintFilterPanel(TvxCanvas* canvas, const TRect& rect, bool transparent, TColor color,
                                TBitmap* bitmap) const;
  virtual TPoint FilterActivateButtonExtent() const;
  virtual TPoint FilterCloseButtonExtent() const;
  virtual TPoint FilterDropDownButtonExtent() const;
  virtual void PaintIndicatorCustomizationMark(TvxCanvas* canvas, const TRect& rect, TColor color) const;
  // Kind 0 is none; kind k draws image k - 1 of the indicator images.
  virtual void PaintIndicatorImage(TvxCanvas* canvas, const TRect& rect, int indicatorKind) const;
  virtual void PaintIndicatorCell(TvxCanvas* canvas, const TRect& rect, int indicatorKind, TColor backgroundColor,
                                  const TvxDrawBackgroundEvent& onDrawBackground) const;
  virtual void PaintIndicatorCellWithColors(TvxCanvas* canvas, const TRect& rect, int indicatorKind,
                                            TColor backgroundColor,
                                            const TvxDrawBackgroundEvent& onDrawBackground) const;
  virtual bool IndicatorPaintsCellsFirst() const;

  // Helpers the operations and the concrete painters share; they call the
  // operations of the painter they are called through.
  void PaintButtonCross(TvxCanvas* canvas, const TRect& rect, TColor color, TvxButtonState state) const;

 protected:
  TvxPainterGridAreas() = default;
};

// Scroll bars and size grips.
class TvxPainterScrollBars : public TvxPainterGridAreas {
 public:
  virtual int ScrollBarMinThumbLength(bool horizontal) const;
  virtual void PaintScrollBarTrack(TvxCanvas* canvas, const TRect& rect, bool horizontal) const;
  virtual void PaintScrollBarElement(TvxCanvas* canvas, bool horizontal, const TRect& rect, TvxScrollBarPart part,
                                     TvxButtonState state) const;
  virtual TSize SizeGripExtent() const;
  virtual void PaintSizeGrip(TvxCanvas* canvas, const TRect& rect) const;
  virtual void PaintSizeGripAtCorner(TvxCanvas* canvas, const TRect& rect, TColor backgroundColor,
                                     TvxCorner corner) const;

  // Helpers the operations and the concrete painters share; they call the
  // operations of the painter they are called through.
  static TvxArrowDirection ScrollBarArrowDirection(bool horizontal, TvxScrollBarPart part);

 protected:
  TvxPainterScrollBars() = default;
};

// Tabs, their strip and their close buttons.
class TvxPainterTabs : public TvxPainterScrollBars {
 public:
  virtual void PaintTab(TvxCanvas* canvas, const TRect& rect, TvxBorders borders, const String& text,
                        TvxButtonState state, bool vertical, TFont* font, TColor textColor, TColor backgroundColor,
                        bool showPrefix) const;
  virtual void PaintTabEdge(TvxCanvas* canvas, const TRect& rect, TvxBorder edge, TvxBorders tabBorders,
                            bool vertical) const;
  virtual void PaintTabStripBackground(TvxCanvas* canvas, const TRect& rect, TvxBorders borders, bool vertical) const;
  virtual bool CanPaintTab(bool vertical) const;
  virtual bool HotTracksTabs(bool vertical) const;
  virtual int TabEdgeWidth(bool vertical) const;
  virtual TSize TabCloseButtonExtent() const;
  virtual void PaintTabCloseButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const;

 protected:
  TvxPainterTabs() = default;
};

// What the editors draw with: their buttons, the container's frame, the
// data navigator's buttons and the calculator's colours.
class TvxPainterEditors : public TvxPainterTabs {
 public:
  // The button kinds are the editors': 1 drop-down, 2 glyph or text, 3
  // ellipsis; position 0 is a left-aligned button, 1 a right-aligned one.
  virtual void PaintEditButton(TvxCanvas* canvas, const TRect& rect, int buttonKind, TvxButtonState state,
                               int position) const;
  virtual int EditButtonTextIndent() const;
  virtual TSize EditButtonExtent() const;
  virtual TColor EditButtonCaptionColor() const;
  virtual TColor ContainerFrameColor(bool highlighted) const;
  virtual void PaintNavigatorPushButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const;
  // glyphIndex is for overriding painters; useImageList tells painters
  // that draw glyphs of their own to draw the image list instead.
  virtual void PaintNavigatorButtonGlyph(TvxCanvas* canvas, TvxImageList* images, int imageIndex, int glyphIndex,
                                         const TRect& rect, bool enabled, bool useImageList) const;
  virtual TSize NavigatorButtonGlyphExtent() const;
  // Button kinds 0-27 are the calculator's.
  virtual TColor CalculatorButtonTextColor(int buttonKind) const;
  virtual TColor CalculatorBackgroundColor() const;

 protected:
  TvxPainterEditors() = default;
};

// Group boxes and group panels; caption positions are vxgcp*.
class TvxPainterGroupBoxes : public TvxPainterEditors {
 public:
  virtual void PaintGroupBoxContent(TvxCanvas* canvas, const TRect& rect, TRect contentRect) const;
  virtual void PaintGroupBoxCaption(TvxCanvas* canvas, const TRect& rect, int captionPosition) const;
  virtual void PaintGroupBoxBorder(TvxCanvas* canvas, const TRect& rect, int captionPosition, TvxBorders borders) const;
  virtual void PaintGroupBoxExpandButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state, bool expanded,
                                         TvxRotation rotation) const;
  virtual void PaintGroupBoxFrame(TvxCanvas* canvas, const TRect& rect, int state, int captionPosition,
                                  TvxBorders borders) const;
  virtual TRect GroupBoxFrameWidths(bool captionPart, int captionPosition) const;
  virtual TColor GroupBoxCaptionTextColor(bool enabled, int captionPosition) const;
  // True when that part (the caption, or else the frame) is not opaque: the
  // group box then paints its parent's background under itself before the
  // border.
  virtual bool GroupBoxNeedsParentBackground(bool captionPart, int captionPosition) const;
  virtual void PaintGroupBoxBackground(TvxCanvas* canvas, TWinControl* control, const TRect& rect, TColor color1,
                                       TColor color2) const;
  virtual void PaintGroupPanelBorder(TvxCanvas* canvas, const TRect& rect) const;
  virtual void PaintGroupBoxCaptionForPosition(TvxCanvas* canvas, const TRect& rect, int captionPosition) const;
  virtual void PaintGroupPanel(TvxCanvas* canvas, const TRect& rect, bool withBorder) const;
  virtual TRect GroupPanelContentOffsets() const;
  virtual TColor GroupPanelTextColor() const;

 protected:
  TvxPainterGroupBoxes() = default;
};

// Progress bars.
class TvxPainterProgressBars : public TvxPainterGroupBoxes {
 public:
  virtual void PaintProgressBarFrame(TvxCanvas* canvas, const TRect& rect, bool vertical) const;
  virtual void PaintProgressBarChunk(TvxCanvas* canvas, const TRect& rect, bool vertical) const;
  // textData is for overriding painters.
  virtual void PaintProgressBarText(TvxCanvas* canvas, bool vertical, bool solid, const String& text,
                                    const TRect& textRect, int textData, const TRect& filledRect,
                                    TColor textColor) const;
  virtual TRect ProgressBarFrameWidths(bool vertical) const;
  virtual TColor ProgressBarDefaultTextColor() const;
  virtual TColor ProgressBarTextColor(bool overFilledPart) const;

 protected:
  TvxPainterProgressBars() = default;
};

// Track bars; thumb shapes are vxts*.
class TvxPainterTrackBars : public TvxPainterProgressBars {
 public:
  virtual void CorrectTrackBarThumbBounds(TvxCanvas* canvas, TRect& rect, bool horizontal, int shape) const;
  // The selection arguments are for overriding painters.
  virtual void PaintTrackBarTrack(TvxCanvas* canvas, const TRect& rect, const TRect& selectionRect, bool showSelection,
                                  bool enabled, bool horizontal, TColor color) const;
  virtual void PaintTrackBarTrackBorder(TvxCanvas* canvas, const TRect& rect) const;
  virtual void PaintTrackBarThumb(TvxCanvas* canvas, const TRect& rect, TvxButtonState state, bool horizontal,
                                  int shape, TColor color) const;
  virtual void PaintTrackBarPointedThumbEdge(TvxCanvas* canvas, std::span<const TPoint> light,
                                             std::span<const TPoint> innerDark,
                                             std::span<const TPoint> outerDark) const;
  virtual void PaintTrackBarBoxThumbEdge(TvxCanvas* canvas, const TRect& rect) const;
  virtual TSize TrackBarThumbExtent(bool horizontal) const;
  virtual TColor TrackBarTickMarkColor(bool forText) const;
  virtual int TrackBarTrackThickness() const;

 protected:
  TvxPainterTrackBars() = default;
};

// Splitters.
class TvxPainterSplitters : public TvxPainterTrackBars {
 public:
  virtual TColor SplitterGripHighlightColor(bool highlighted) const;
  virtual TColor SplitterGripShadowColor(bool highlighted) const;
  // dragging is for overriding painters.
  virtual void PaintSplitter(TvxCanvas* canvas, const TRect& rect, bool highlighted, bool dragging,
                             bool horizontal) const;
  virtual TSize SplitterExtent(bool horizontal) const;

 protected:
  TvxPainterSplitters() = default;
};

// The layout view's items and records, and the layout control's background.
class TvxPainterLayouts : public TvxPainterSplitters {
 public:
  // focused is for overriding painters.
  virtual void PaintLayoutViewItem(TvxCanvas* canvas, const TRect& rect, int itemState, bool focused = false) const;
  virtual void PaintLayoutViewRecordCaption(TvxCanvas* canvas, const TRect& rect, int captionSide,
                                            int recordState) const;
  virtual void PaintLayoutViewRecordEdges(TvxCanvas* canvas, const TRect& rect, int recordState,
                                          TvxBorders borders) const;
  virtual void PaintLayoutViewRecord(TvxCanvas* canvas, const TRect& rect, int captionSide, int recordState,
                                     TvxBorders borders) const;
  virtual void PaintLayoutViewRecordExpandButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                                 bool expanded) const;
  virtual TRect LayoutViewPadding(int partKind) const;
  virtual TRect LayoutViewSpacing(int partKind) const;
  virtual TvxBorders LayoutViewRecordBorders(int recordState) const;
  virtual TColor LayoutControlBackgroundColor() const;
  virtual void PaintLayoutControlBackground(TvxCanvas* canvas, const TRect& rect) const;

 protected:
  TvxPainterLayouts() = default;
};

// The print preview's background and pages.
class TvxPainterPrintPreview : public TvxPainterLayouts {
 public:
  virtual TRect PrintPreviewPageBorderWidths() const;
  virtual void PaintPrintPreviewBackground(TvxCanvas* canvas, const TRect& rect) const;
  virtual void PaintPrintPreviewPage(TvxCanvas* canvas, const TRect& bounds, const TRect& pageRect, bool selected,
                                     bool fillPage) const;

 protected:
  TvxPainterPrintPreview() = default;
};

// The month calendar: its colours, header panel and clock face.
class TvxPainterCalendars : public TvxPainterPrintPreview {
 public:
  virtual TColor CalendarHeaderHighlightTextColor() const;
  virtual TColor CalendarContentColor() const;
  virtual TColor CalendarHeaderColor() const;
  virtual TColor CalendarHeaderTextColor(bool highlighted) const;
  virtual TColor CalendarHolidayTextColor() const;
  virtual TColor CalendarInactiveDayTextColor() const;
  virtual TColor CalendarSelectedDayColor() const;
  virtual TColor CalendarSelectedDayTextColor() const;
  virtual TColor CalendarSeparatorColor() const;
  virtual TColor CalendarDayColor() const;
  virtual TColor CalendarDayTextColor() const;
  virtual TColor CalendarTodayFrameColor() const;
  virtual TColor CalendarTodayTextColor() const;

  virtual void PaintHeaderPanelFiller(TvxCanvas* canvas, TRect& rect) const;
  virtual void PaintClockFace(TvxCanvas* canvas, const TRect& rect, TDateTime time, TColor backgroundColor) const;

 protected:
  TvxPainterCalendars() = default;
};

// The scheduler: its colours, day captions, navigation buttons, event
// progress bars and splitter edges.
class TvxPainterSchedulers : public TvxPainterCalendars {
 public:
  virtual TColor SchedulerContentColor() const;
  virtual TColor SchedulerContentTextColor() const;
  virtual TColor SchedulerFrameColor() const;
  virtual TColor SchedulerBackgroundColor() const;
  virtual TColor SchedulerNavigatorColor() const;
  virtual TColor SchedulerAccentColor() const;
  virtual TColor TimeRulerColor() const;
  virtual TColor TimeRulerTextColor() const;
  virtual TColor TimeGridHeaderTextColor() const;
  virtual TColor TimeGridHeaderColor() const;
  virtual TColor TimeGridHeaderAlternateTextColor() const;
  virtual TColor TimeGridBackgroundColor() const;
  virtual TColor SelectedAppointmentTextColor() const;
  virtual TColor AppointmentTextColor() const;

  virtual void PaintSchedulerDayCaption(TvxCanvas* canvas, const TRect& rect, const String& text, TvxBorders neighbours,
                                        const TvxViewParams& viewParams, int sideArrows, int arrowSize,
                                        const TvxDrawBackgroundEvent& onDrawBackground) const;
  virtual void PaintSchedulerOutline(TvxCanvas* canvas, const TRect& rect) const;
  virtual void PaintSchedulerNavigationButton(TvxCanvas* canvas, const TRect& rect, const TRect& arrowRect, bool isNext,
                                              TvxButtonState state) const;
  virtual void PaintSchedulerNavigationButtonContent(TvxCanvas* canvas, const TRect& rect, bool isNext,
                                                     TvxButtonState state, const String& text, const TRect& textRect,
                                                     const TRect& arrowRect) const;
  virtual void PaintSchedulerNavigationArrow(TvxCanvas* canvas, const TRect& rect, bool isNext, TColor color) const;
  virtual void CalculateSchedulerNavigationButtonLayout(bool isNext, bool minimal, int textExtent1, int textExtent2,
                                                        TRect& bounds, TRect& textRect, TRect& arrowRect) const;
  virtual TvxSchedulerNavigationButtonMetrics SchedulerNavigationButtonMetrics(bool isNext) const;
  virtual TColor SchedulerNavigationButtonTextColor(bool isNext, TvxButtonState state, TColor defaultColor) const;
  virtual void PaintSchedulerEventProgressBar(TvxCanvas* canvas, const TRect& bounds, const TRect& progressRect,
                                              const TvxAreaViewParams& viewParams, bool frameOnly) const;
  virtual TRect SchedulerEventProgressMargins() const;
  virtual void PaintSchedulerSplitterEdge(TvxCanvas* canvas, const TRect& rect, const TvxAreaViewParams& viewParams,
                                          bool horizontal) const;

  // Helpers the operations and the concrete painters share; they call the
  // operations of the painter they are called through.
  void PaintSideArrows(TvxCanvas* canvas, const TRect& rect, int which, int arrowSize, TColor color) const;

 protected:
  TvxPainterSchedulers() = default;
};

// --- The base painter --------------------------------------------------------------

class TvxCustomLookAndFeelPainter;
using TvxLookAndFeelPainterClass = const TvxCustomLookAndFeelPainter*;

// Every family's default implementations in one painter: the look of no
// look-and-feel in particular, and the base of every concrete painter.
class TvxCustomLookAndFeelPainter : public TvxPainterSchedulers {
 public:
  static const TvxCustomLookAndFeelPainter& Painter();
  TvxCustomLookAndFeelPainter(const TvxCustomLookAndFeelPainter&) = delete;
  TvxCustomLookAndFeelPainter& operator=(const TvxCustomLookAndFeelPainter&) = delete;

  virtual const char* ClassName() const { return "TvxCustomLookAndFeelPainter"; }

 protected:
  TvxCustomLookAndFeelPainter() = default;
};

// --- Standard and flat painters ---------------------------------------------------

// Raised and sunken 3-D edges two pixels wide: the painter of lfStandard.
class TvxStandardLookAndFeelPainter : public TvxCustomLookAndFeelPainter {
 public:
  static const TvxStandardLookAndFeelPainter& Painter();
  const char* ClassName() const override { return "TvxStandardLookAndFeelPainter"; }

  TvxLookAndFeelStyle StyleId() const override;
  TColor SchedulerAccentColor() const override;
  int BorderWidth() const override;
  void PaintBorder(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintSeparator(TvxCanvas* canvas, const TRect& rect, bool vertical) const override;
  int ButtonBorderWidth(TvxButtonState state) const override;
  int ButtonTextIndent() const override;
  int ButtonPressedTextShift() const override;
  void PaintButtonFrame(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const override;
  void PaintExpandButton(TvxCanvas* canvas, const TRect& rect, bool expanded, TColor fillColor) const override;
  void PaintGroupToggleButton(TvxCanvas* canvas, const TRect& rect, bool expanded,
                              TvxButtonState state) const override;
  int ExpandButtonExtent() const override;
  bool CanHotTrackButtons() const override;
  void PaintCheckBoxFrame(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const override;
  void PaintHeaderFrame(TvxCanvas* canvas, const TRect& rect, TvxBorders neighbours,
                        TvxBorders borders) const override;
  void PaintHeaderSectionFrame(TvxCanvas* canvas, const TRect& rect, TvxBorders borders,
                               TvxButtonState state) const override;
  void PaintSortMark(TvxCanvas* canvas, const TRect& rect, bool ascending) const override;
  int HeaderBorderWidth() const override;
  int HeaderSectionBorderWidth(TvxButtonState state) const override;
  TPoint SortMarkExtent() const override;
  int FooterBorderWidth() const override;
  int FooterCellBorderWidth() const override;
  int FooterCellSpacing() const override;
  void PaintFooterFrame(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintFooterCellFrame(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintFilterDropDownButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                 bool filterActive) const override;
  void PaintTabEdge(TvxCanvas* canvas, const TRect& rect, TvxBorder edge, TvxBorders tabBorders,
                    bool vertical) const override;
  void PaintTabStripBackground(TvxCanvas* canvas, const TRect& rect, TvxBorders borders,
                               bool vertical) const override;
  int TabEdgeWidth(bool vertical) const override;
  void PaintScrollBarElement(TvxCanvas* canvas, bool horizontal, const TRect& rect, TvxScrollBarPart part,
                             TvxButtonState state) const override;
  void PaintSchedulerDayCaption(TvxCanvas* canvas, const TRect& rect, const String& text, TvxBorders neighbours,
                                const TvxViewParams& viewParams, int sideArrows, int arrowSize,
                                const TvxDrawBackgroundEvent& onDrawBackground) const override;
  void PaintSchedulerSplitterEdge(TvxCanvas* canvas, const TRect& rect, const TvxAreaViewParams& viewParams,
                                  bool horizontal) const override;
  void PaintGroupBoxFrame(TvxCanvas* canvas, const TRect& rect, int state, int captionPosition,
                          TvxBorders borders) const override;
  void PaintTrackBarTrackBorder(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintTrackBarPointedThumbEdge(TvxCanvas* canvas, std::span<const TPoint> light,
                                     std::span<const TPoint> innerDark,
                                     std::span<const TPoint> outerDark) const override;
  void PaintTrackBarBoxThumbEdge(TvxCanvas* canvas, const TRect& rect) const override;

 protected:
  TvxStandardLookAndFeelPainter() = default;

 private:
  // The scroll arrows' and thumb's two-ring border.
  void PaintScrollButtonBorder(TvxCanvas* canvas, const TRect& rect, TvxScrollBarPart part,
                               TvxButtonState state) const;
};

// The same parts with one-pixel edges: the painter of lfFlat.
class TvxFlatLookAndFeelPainter : public TvxCustomLookAndFeelPainter {
 public:
  static const TvxFlatLookAndFeelPainter& Painter();
  const char* ClassName() const override { return "TvxFlatLookAndFeelPainter"; }

  TvxLookAndFeelStyle StyleId() const override;
  int BorderWidth() const override;
  void PaintBorder(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintSeparator(TvxCanvas* canvas, const TRect& rect, bool vertical) const override;
  int ButtonBorderWidth(TvxButtonState state) const override;
  int ButtonTextIndent() const override;
  int ButtonPressedTextShift() const override;
  void PaintButtonFrame(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const override;
  void PaintExpandButton(TvxCanvas* canvas, const TRect& rect, bool expanded, TColor fillColor) const override;
  int ExpandButtonExtent() const override;
  bool CanHotTrackButtons() const override;
  void PaintCheckBoxFrame(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const override;
  void PaintHeaderFrame(TvxCanvas* canvas, const TRect& rect, TvxBorders neighbours,
                        TvxBorders borders) const override;
  void PaintHeaderSectionFrame(TvxCanvas* canvas, const TRect& rect, TvxBorders borders,
                               TvxButtonState state) const override;
  void PaintSortMark(TvxCanvas* canvas, const TRect& rect, bool ascending) const override;
  int HeaderBorderWidth() const override;
  TPoint SortMarkExtent() const override;
  int FooterBorderWidth() const override;
  int FooterCellBorderWidth() const override;
  int FooterCellSpacing() const override;
  void PaintFooterFrame(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintFooterCellFrame(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintFilterDropDownButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                 bool filterActive) const override;
  void PaintTabEdge(TvxCanvas* canvas, const TRect& rect, TvxBorder edge, TvxBorders tabBorders,
                    bool vertical) const override;
  void PaintTabStripBackground(TvxCanvas* canvas, const TRect& rect, TvxBorders borders,
                               bool vertical) const override;
  int TabEdgeWidth(bool vertical) const override;
  void PaintScrollBarElement(TvxCanvas* canvas, bool horizontal, const TRect& rect, TvxScrollBarPart part,
                             TvxButtonState state) const override;
  void PaintSchedulerSplitterEdge(TvxCanvas* canvas, const TRect& rect, const TvxAreaViewParams& viewParams,
                                  bool horizontal) const override;
  void PaintHeaderPanelFiller(TvxCanvas* canvas, TRect& rect) const override;
  void PaintGroupBoxFrame(TvxCanvas* canvas, const TRect& rect, int state, int captionPosition,
                          TvxBorders borders) const override;
  void PaintTrackBarTrackBorder(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintTrackBarPointedThumbEdge(TvxCanvas* canvas, std::span<const TPoint> light,
                                     std::span<const TPoint> innerDark,
                                     std::span<const TPoint> outerDark) const override;
  void PaintTrackBarBoxThumbEdge(TvxCanvas* canvas, const TRect& rect) const override;
  TColor SplitterGripShadowColor(bool highlighted) const override;

 protected:
  TvxFlatLookAndFeelPainter() = default;
};

// --- Shared painter resources ----------------------------------------------------

// The radio-button glyphs every painter draws (one per kind, state, checked
// and highlight combination).
class TvxRadioButtonImageList;
TvxRadioButtonImageList* vxGetRadioButtonImageList();

// The two 8x8 brush bitmaps of scroll-bar page areas: 0 for a page area at
// rest, 1 for a pressed one. Repainting follows the system colours.
TBitmap* vxScrollBarPatternBitmap(int index);
// A brush of that bitmap, made on first use and again after a repaint.
HBRUSH vxScrollBarPatternBrush(int index);
void vxBuildScrollBarPatternBitmaps();
void vxRepaintScrollBarPatternBitmaps();

// The row indicator images (arrow, edit, insert, multi-dot, multi-arrow,
// filter); nil while none are loaded.
TvxImageList* vxIndicatorImages();

// The system check box's size, measured once from its bitmap.
TSize vxSystemCheckBoxSize();
void vxMeasureSystemCheckBox();

// The painters module: the shared resources above, made in this order and
// freed in the reverse one.
void vxLookAndFeelPaintersInitialize();
void vxLookAndFeelPaintersFinalize();
