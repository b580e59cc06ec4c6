// The ultra-flat and Office11 painters.
//
// Ultra-flat (the default look) draws one-pixel frames in dark colours and
// fills hot and pressed parts with the light selection colours. Office11
// descends from it and draws with the colours of the running XP colour
// scheme (vdOffice11.h), gradients and grip dots; someone must hold a
// reference to those colours (vdAddRefOffice11Colors) while it paints.
//
// Each adds a few colour operations of its own, declared first in its class:
// the ultra-flat painter its button and highlight frame colours, the
// Office11 painter its gradient and edge colours.
#pragma once

#include "foundation/vxLookAndFeelPainters.h"

// Two painters, each handed out as a const reference by a static Painter() method; their
// constructors are protected and every method is const. TvxOffice11LookAndFeelPainter derives from
// TvxUltraFlatLookAndFeelPainter and redeclares only part of its set. What it leaves out therefore
// comes from the ultra-flat versions: the border and button border widths, the footer and tab
// painting, the check-box frame, header section frames and content, and PlainButtonFrameColor.
// Both override methods of TvxCustomLookAndFeelPainter and its bases, some of which call one
// another. Replacing one hook, such as a colour or an edge, also changes the composite painting
// that calls it.
class TvxUltraFlatLookAndFeelPainter : public TvxCustomLookAndFeelPainter {
 public:
  // Callers hold the result by reference and neither own nor delete it; only const methods can be
  // called through it.
  static const TvxUltraFlatLookAndFeelPainter& Painter();
  const char* ClassName() const override { return "TvxUltraFlatLookAndFeelPainter"; }

  // Introduced here as a virtual hook with one colour per button state. Office11 overrides it,
  // HotButtonFrameColor and HighlightFrameColor, but not PlainButtonFrameColor, so plain buttons
  // keep the ultra-flat frame colour under Office11.
  virtual TColor ButtonFrameColor(TvxButtonState state) const;
  virtual TColor HotButtonFrameColor() const;
  virtual TColor PlainButtonFrameColor() const;
  virtual TColor HighlightFrameColor() const;

  void PaintFooterPanel(TvxCanvas* canvas, const TRect& rect, TvxBorders borders) const override;
  // Replaces the base drawing of the face, the three-sided shadow frame and the arrow. The base
  // PaintSchedulerNavigationButtonContent calls this first and only then writes the rotated text,
  // so whatever is drawn here lies beneath the text.
  void PaintSchedulerNavigationButton(TvxCanvas* canvas, const TRect& rect, const TRect& arrowRect, bool isNext,
                                      TvxButtonState state) const override;
  TvxLookAndFeelStyle StyleId() const override;
  TColor SchedulerFrameColor() const override;
  int BorderWidth() const override;
  void PaintBorder(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintSeparator(TvxCanvas* canvas, const TRect& rect, bool vertical) const override;
  int ButtonBorderWidth(TvxButtonState state) const override;
  TColor ButtonFaceColor(TvxButtonState state) const override;
  TRect ButtonFocusBounds(TvxCanvas* canvas, const TRect& rect) const override;
  TRect ButtonGroupBorderWidths(int buttonCount, int buttonIndex) const override;
  int ButtonTextIndent() const override;
  int ButtonPressedTextShift() const override;
  TColor ButtonGlyphColor(TvxButtonState state, TColor defaultColor) const override;
  TvxButtonState ButtonGlyphState(TvxButtonState state) const override;
  void PaintPlainButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state, int buttonCount,
                        int buttonIndex, TColor frameColor) const override;
  void PaintButtonFrame(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const override;
  void PaintFlatButtonFrame(TvxCanvas* canvas, const TRect& rect, bool pressed, bool hot) const override;
  void PaintExpandButton(TvxCanvas* canvas, const TRect& rect, bool expanded, TColor fillColor) const override;
  int ExpandButtonExtent() const override;
  bool CanHotTrackButtons() const override;
  void PaintCheckBoxFrame(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const override;
  void PaintHeaderPlain(TvxCanvas* canvas, const TRect& bounds, const TRect& textBounds, TvxBorders neighbours,
                        TvxBorders borders, TvxButtonState state, TAlignment horzAlignment,
                        TTextLayout vertAlignment, bool multiLine, bool endEllipsis, const String& text, TFont* font,
                        TColor textColor, TColor backgroundColor,
                        const TvxDrawBackgroundEvent& onDrawBackground) const override;
  void PaintHeaderFrame(TvxCanvas* canvas, const TRect& rect, TvxBorders neighbours,
                        TvxBorders borders) const override;
  void PaintHeaderSectionFrame(TvxCanvas* canvas, const TRect& rect, TvxBorders borders,
                               TvxButtonState state) const override;
  void PaintHeaderSectionContent(TvxCanvas* canvas, const TRect& rect, const TRect& textAreaBounds,
                                 TvxButtonState state, TAlignment horzAlignment, TTextLayout vertAlignment,
                                 bool multiLine, bool endEllipsis, const String& text, TFont* font, TColor textColor,
                                 TColor backgroundColor) const override;
  void PaintSortMark(TvxCanvas* canvas, const TRect& rect, bool ascending) const override;
  // The base PaintSchedulerDayCaption passes HeaderOwnBorders(neighbours) as the borders of
  // PaintHeader, so an override here also decides which edges a scheduler day caption draws.
  TvxBorders HeaderOwnBorders(TvxBorders neighbours) const override;
  int HeaderBorderWidth() const override;
  TPoint SortMarkExtent() const override;
  TvxBorders LayoutViewRecordBorders(int recordState) const override;
  int FooterBorderWidth() const override;
  int FooterCellBorderWidth() const override;
  int FooterCellSpacing() const override;
  void PaintFooterFrame(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintFooterCellFrame(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintFilterDropDownButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                 bool filterActive) const override;
  TPoint FilterCloseButtonExtent() const override;
  void PaintTabEdge(TvxCanvas* canvas, const TRect& rect, TvxBorder edge, TvxBorders tabBorders,
                    bool vertical) const override;
  void PaintTabStripBackground(TvxCanvas* canvas, const TRect& rect, TvxBorders borders,
                               bool vertical) const override;
  int TabEdgeWidth(bool vertical) const override;
  void PaintScrollBarElement(TvxCanvas* canvas, bool horizontal, const TRect& rect, TvxScrollBarPart part,
                             TvxButtonState state) const override;
  void PaintNavigatorPushButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const override;
  void PaintSchedulerSplitterEdge(TvxCanvas* canvas, const TRect& rect, const TvxAreaViewParams& viewParams,
                                  bool horizontal) const override;
  // The base version draws nothing, so without this override group boxes get no frame at all.
  void PaintGroupBoxFrame(TvxCanvas* canvas, const TRect& rect, int state, int captionPosition,
                          TvxBorders borders) const override;
  // The base PaintTrackBarTrack fills the track with its colour and then calls this, so the border
  // is painted over the fill.
  void PaintTrackBarTrackBorder(TvxCanvas* canvas, const TRect& rect) const override;
  // Receives the three edge polylines of the pentagon thumb after its fill is drawn: a 3-point
  // light edge with 4-point dark ones for pointed-top thumbs, a 4-point light edge with 3-point
  // dark ones otherwise. The inner and outer dark spans always have equal length.
  void PaintTrackBarPointedThumbEdge(TvxCanvas* canvas, std::span<const TPoint> light,
                                     std::span<const TPoint> innerDark,
                                     std::span<const TPoint> outerDark) const override;
  // Called by the base PaintTrackBarThumb right after it fills a box-shaped thumb, so the edge is
  // drawn over that fill.
  void PaintTrackBarBoxThumbEdge(TvxCanvas* canvas, const TRect& rect) const override;
  // The base PaintSplitter draws the whole grip in this colour first, and the highlight copy one
  // pixel down and right after it.
  TColor SplitterGripShadowColor(bool highlighted) const override;
  // The base PaintSplitter draws the highlight copy only when the thickness across the splitter
  // (cy when horizontal, cx when vertical) is above 1; the base value is 17 by 2.
  TSize SplitterExtent(bool horizontal) const override;
  void PaintPrintPreviewBackground(TvxCanvas* canvas, const TRect& rect) const override;

 protected:
  // Protected, so only this class, through Painter(), and derived painters such as the Office11
  // one can construct it.
  TvxUltraFlatLookAndFeelPainter() = default;
};

class TvxOffice11LookAndFeelPainter : public TvxUltraFlatLookAndFeelPainter {
 public:
  static const TvxOffice11LookAndFeelPainter& Painter();
  const char* ClassName() const override { return "TvxOffice11LookAndFeelPainter"; }

  // New virtual hooks rather than overrides, so a further derived painter can supply other
  // gradient and edge colours.
  virtual TColor BackgroundGradientEndColor() const;
  virtual TColor DarkEdgeColor() const;
  virtual TColor LightEdgeColor() const;
  virtual TColor BackgroundGradientMiddleColor() const;

  TColor ButtonFrameColor(TvxButtonState state) const override;
  TColor HotButtonFrameColor() const override;
  TColor HighlightFrameColor() const override;

  // The base returns a fixed colour on Vista and later and clHighlightText before that.
  // CalendarHeaderTextColor(true) reads this method, so it also sets the highlighted calendar
  // header text.
  TColor CalendarHeaderHighlightTextColor() const override;
  // The last argument draws the header flat (no gradient at the bottom).
  void PaintContent(TvxCanvas* canvas, const TRect& bounds, const TRect& textBounds, TvxButtonState state,
                    TAlignment horzAlignment, TTextLayout vertAlignment, bool multiLine, bool endEllipsis,
                    const String& text, TFont* font, TColor textColor, TColor backgroundColor,
                    const TvxDrawBackgroundEvent& onDrawBackground, bool plain = false) const override;
  void PaintSchedulerNavigationButton(TvxCanvas* canvas, const TRect& rect, const TRect& arrowRect, bool isNext,
                                      TvxButtonState state) const override;
  TvxLookAndFeelStyle StyleId() const override;
  bool RedrawsOnResize() const override;
  TColor FilterPanelColor() const override;
  TColor FilterPanelTextColor() const override;
  TColor HeaderAreaColor() const override;
  TColor HeaderAreaTextColor() const override;
  TColor GroupByPanelColor() const override;
  TColor GroupByPanelTextColor() const override;
  TColor GroupRowColor() const override;
  TColor HeaderBackgroundColor() const override;
  // The base TimeRulerColor returns HeaderColor(), so this override also recolours the scheduler
  // time ruler.
  TColor HeaderColor() const override;
  TColor CalendarHeaderColor() const override;
  TColor CalendarSelectedDayColor() const override;
  TColor CalendarSelectedDayTextColor() const override;
  TColor SchedulerFrameColor() const override;
  TColor SchedulerBackgroundColor() const override;
  TColor FaceToneColor() const override;
  TColor WindowToneColor() const override;
  TColor TimeGridHeaderColor() const override;
  TColor TimeGridBackgroundColor() const override;
  void PaintBorder(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintSeparator(TvxCanvas* canvas, const TRect& rect, bool vertical) const override;
  TColor ButtonFaceColor(TvxButtonState state) const override;
  // The base scheduler navigation button colours its arrow through this method, and
  // SchedulerNavigationButtonTextColor forwards to it too, so arrow and text both follow it.
  TColor ButtonGlyphColor(TvxButtonState state, TColor defaultColor) const override;
  void PaintButtonFrame(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const override;
  void PaintExpandButton(TvxCanvas* canvas, const TRect& rect, bool expanded, TColor fillColor) const override;
  bool ExpandButtonPaintedFirst() const override;
  void PaintSmallExpandButton(TvxCanvas* canvas, const TRect& rect, bool expanded, TColor frameColor,
                              TColor fillColor) const override;
  int ExpandButtonExtent() const override;
  int SmallExpandButtonExtent() const override;
  TColor CheckBoxFaceColor(TvxButtonState state) const override;
  // Default arguments on a virtual function bind to the static type of the call. A call through a
  // base reference uses the base's defaults, not the false values given here.
  void PaintHeader(TvxCanvas* canvas, const TRect& bounds, const TRect& textBounds, TvxBorders neighbours,
                   TvxBorders borders, TvxButtonState state, TAlignment horzAlignment, TTextLayout vertAlignment,
                   bool multiLine, bool endEllipsis, const String& text, TFont* font, TColor textColor,
                   TColor backgroundColor, const TvxDrawBackgroundEvent& onDrawBackground, bool isLast = false,
                   bool isGroup = false) const override;
  void PaintHeaderFrame(TvxCanvas* canvas, const TRect& rect, TvxBorders neighbours,
                        TvxBorders borders) const override;
  // sectionData carries the section's neighbour set.
  void PaintHeaderSection(TvxCanvas* canvas, const TRect& bounds, const TRect& textAreaBounds, intptr_t sectionData,
                          TvxBorders borders, TvxButtonState state, TAlignment horzAlignment,
                          TTextLayout vertAlignment, bool multiLine, bool endEllipsis, const String& text,
                          TFont* font, TColor textColor, TColor backgroundColor) const override;
  void PaintSortMark(TvxCanvas* canvas, const TRect& rect, bool ascending) const override;
  TvxBorders HeaderOwnBorders(TvxBorders neighbours) const override;
  int HeaderExtraIndent() const override;
  // The base draws the record edges, then fills the caption with the selection or group-row
  // colour; it ignores the caption-side int.
  void PaintLayoutViewRecordCaption(TvxCanvas* canvas, const TRect& rect, int captionSide,
                                    int recordState) const override;
  TColor FooterSeparatorColor() const override;
  void PaintScrollBarElement(TvxCanvas* canvas, bool horizontal, const TRect& rect, TvxScrollBarPart part,
                             TvxButtonState state) const override;
  void PaintSizeGrip(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintSchedulerDayCaption(TvxCanvas* canvas, const TRect& rect, const String& text, TvxBorders neighbours,
                                const TvxViewParams& viewParams, int sideArrows, int arrowSize,
                                const TvxDrawBackgroundEvent& onDrawBackground) const override;
  // The base just calls PaintBorder, which this class also overrides.
  void PaintSchedulerOutline(TvxCanvas* canvas, const TRect& rect) const override;
  // Takes the rect by reference. The base fills it, draws a 3D edge and shrinks it by one pixel on
  // each side, so the caller paints inside that edge.
  void PaintHeaderPanelFiller(TvxCanvas* canvas, TRect& rect) const override;
  void PaintNavigatorPushButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const override;
  // The base ignores the control and both colours and paints through PaintGroupBoxContent with the
  // rect as both bounds.
  void PaintGroupBoxBackground(TvxCanvas* canvas, TWinControl* control, const TRect& rect, TColor color1,
                               TColor color2) const override;
  void PaintGroupBoxFrame(TvxCanvas* canvas, const TRect& rect, int state, int captionPosition,
                          TvxBorders borders) const override;
  // The base GroupPanelTextColor calls this with enabled true and the top caption position, so an
  // override here also colours group panel text.
  TColor GroupBoxCaptionTextColor(bool enabled, int captionPosition) const override;
  void PaintTrackBarTrackBorder(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintTrackBarPointedThumbEdge(TvxCanvas* canvas, std::span<const TPoint> light,
                                     std::span<const TPoint> innerDark,
                                     std::span<const TPoint> outerDark) const override;
  void PaintTrackBarBoxThumbEdge(TvxCanvas* canvas, const TRect& rect) const override;
  // Used by the base PaintSplitter only when SplitterExtent reports a thickness above 1; the base
  // value is white.
  TColor SplitterGripHighlightColor(bool highlighted) const override;
  TColor SplitterGripShadowColor(bool highlighted) const override;
  TSize SplitterExtent(bool horizontal) const override;
  void PaintLayoutControlBackground(TvxCanvas* canvas, const TRect& rect) const override;

 protected:
  TvxOffice11LookAndFeelPainter() = default;
};
