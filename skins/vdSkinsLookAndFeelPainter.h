// The skin painter: the look-and-feel painter of every control while a skin
// is active. A look-and-feel whose SkinName names a registered skin paints
// with that skin's painter class (vdSkinModule.h), which descends from this
// one and answers its own painter data.
//
// Every operation here reads the slots of the skin's painter data (the
// bound skin, vdSkinInfo.h) and falls back to the operation it overrides
// when the skin lacks what it needs: the element, a colour that is present
// (or valid, neither clNone nor clDefault, where the operation says so), or
// a property. A painter without painter data (not registered) answers as
// the Office11 painter in every operation. It adds two operations of its
// own, which the skin module's painter classes answer: the painter data and
// the module's name.
#pragma once

#include "foundation/vxLookAndFeelPaintersOffice11.h"
#include "skins/vdSkinInfo.h"

// Overrides the Office11 painter's colour, size and drawing operations, and every one of them is
// const. Painting therefore works through a const reference, which is what Painter() hands out.
// Skin painter classes derive from this class. Any operation they leave alone is answered here,
// and that answer in turn falls back to the Office11 operation when the painter data or the slot
// it needs is missing.
class TvdSkinLookAndFeelPainter : public TvxOffice11LookAndFeelPainter {
 public:
  // Hands out the painter by const reference, so callers neither own nor delete it. The
  // constructor is protected, so outside code reaches this class's painter only through here,
  // while derived painter classes construct their own.
  static const TvdSkinLookAndFeelPainter& Painter();
  // Answers a fixed literal, so a derived skin painter that does not override this reports the
  // base class name.
  const char* ClassName() const override { return "TvdSkinLookAndFeelPainter"; }

  // The painter data registered for this painter class; nil when none is.
  virtual TvdSkinLookAndFeelPainterInfo* GetPainterData() const;
  // Virtual like GetPainterData, so a call through a base reference reaches the derived module
  // painter's answer. The caller gets a raw const char* and should copy the text if it must keep
  // it.
  virtual const char* GetModuleName() const;

  // Colours.
  TColor ContentColor() const override;
  // The fall-back rule applies to each colour operation on its own. Within one control, the even,
  // odd, plain content and text colours can therefore come partly from the skin and partly from
  // the Office11 painter.
  TColor ContentEvenColor() const override;
  TColor ContentOddColor() const override;
  TColor ContentTextColor() const override;
  // The kind picks which editor colour is wanted. EditorTextColor takes the same kind, so a
  // background and text colour meant for one editor should be asked for with matching kinds.
  TColor EditorBackgroundColor(TvxEditorColorKind kind) const override;
  TColor EditorTextColor(TvxEditorColorKind kind) const override;
  TColor FilterPanelTextColor() const override;
  TColor GridFixedLineColor() const override;
  TColor VerticalGridFixedLineColor() const override;
  TColor HeaderAreaColor() const override;
  TColor GridBackgroundColor() const override;
  TColor GridLineColor() const override;
  TColor GroupByPanelTextColor() const override;
  TColor GroupRowColor() const override;
  TColor GroupRowTextColor() const override;
  TColor HeaderBackgroundColor() const override;
  TColor HeaderBackgroundTextColor() const override;
  TColor HeaderColor() const override;
  TColor HeaderTextColor() const override;
  TColor HyperLinkTextColor() const override;
  TColor AlternateLinkTextColor() const override;
  TColor VerticalGridBackgroundColor() const override;
  TColor VerticalGridBandBorderColor() const override;
  TColor VerticalGridCategoryColor() const override;
  TColor VerticalGridCategoryTextColor() const override;
  TColor VerticalGridRowHeaderColor() const override;
  TColor VerticalGridRowHeaderTextColor() const override;
  TColor VerticalGridLineColor() const override;
  TColor CalendarHeaderColor() const override;
  // The highlighted and plain states are separate questions, so one may come from the skin while
  // the other falls back.
  TColor CalendarHeaderTextColor(bool highlighted) const override;
  TColor CalendarHolidayTextColor() const override;
  TColor CalendarInactiveDayTextColor() const override;
  TColor CalendarSelectedDayColor() const override;
  TColor CalendarSelectedDayTextColor() const override;
  TColor CalendarSeparatorColor() const override;
  TColor CalendarDayColor() const override;
  TColor CalendarDayTextColor() const override;
  TColor CalendarTodayFrameColor() const override;
  TColor CalendarTodayTextColor() const override;
  TColor SchedulerContentColor() const override;
  TColor SchedulerBackgroundColor() const override;
  TColor SchedulerFrameColor() const override;
  TColor SchedulerNavigatorColor() const override;
  TColor TimeRulerColor() const override;
  TColor TimeRulerTextColor() const override;
  TColor SelectedAppointmentTextColor() const override;
  TColor AppointmentTextColor() const override;
  TColor SelectionColor() const override;
  TColor SelectionTextColor() const override;
  TColor CardSeparatorColor() const override;
  TColor TimeGridHeaderTextColor() const override;
  TColor TimeGridHeaderAlternateTextColor() const override;
  // The caller passes its own default colour along with the state. That argument still reaches the
  // Office11 operation when this call falls back to it.
  TColor ButtonGlyphColor(TvxButtonState state, TColor defaultColor) const override;
  TColor Office11GroupRowContentColor(bool selected) const override;
  TColor Office11GroupRowSeparatorColor() const override;
  TColor Office11GroupRowTextColor() const override;
  TColor GroupByAreaColor() const override;
  TColor GroupByAreaTextColor() const override;
  TColor FooterSeparatorColor() const override;
  // Like ButtonGlyphColor, this takes the caller's default colour, plus the direction of the
  // button. Next and previous buttons are asked for separately.
  TColor SchedulerNavigationButtonTextColor(bool isNext, TvxButtonState state,
                                            TColor defaultColor) const override;
  TColor EditButtonCaptionColor() const override;
  // Asked once for the highlighted frame and once for the plain one. Either answer may come from
  // the Office11 painter independently.
  TColor ContainerFrameColor(bool highlighted) const override;
  TColor ProgressBarTextColor(bool overFilledPart) const override;
  // The int caption position here is the same value that GroupBoxFrameWidths,
  // GroupBoxNeedsParentBackground and the group box paint operations take. One group box should
  // pass one position to all of them.
  TColor GroupBoxCaptionTextColor(bool enabled, int captionPosition) const override;
  TColor GroupPanelTextColor() const override;
  TColor LayoutControlBackgroundColor() const override;
  // The int button kind selects which calculator button's text colour is wanted. The background
  // colour comes from its own operation.
  TColor CalculatorButtonTextColor(int buttonKind) const override;
  TColor CalculatorBackgroundColor() const override;

  // Sizes and behaviour.
  int ButtonBorderWidth(TvxButtonState state) const override;
  // The TRect carries one width per side rather than a rectangle. PaintPlainButton takes the same
  // buttonCount and buttonIndex pair, so one button in a group should be measured and painted with
  // the same pair.
  TRect ButtonGroupBorderWidths(int buttonCount, int buttonIndex) const override;
  int ExpandButtonExtent() const override;
  TSize CheckBoxGlyphExtent() const override;
  TSize RadioButtonExtent() const override;
  int LabelLineWidth() const override;
  // Maps the header's neighbours to the borders the header owns. PaintHeader and PaintHeaderPlain
  // take both a neighbours set and a borders set.
  TvxBorders HeaderOwnBorders(TvxBorders neighbours) const override;
  bool HeaderIsOpaque() const override;
  bool HeaderElementIsOpaque() const override;
  // Like LayoutViewSpacing, this answers per-side amounts in a TRect for an int part kind. The two
  // are separate operations and may fall back independently.
  TRect LayoutViewPadding(int partKind) const override;
  TRect LayoutViewSpacing(int partKind) const override;
  int FooterCellBorderWidth() const override;
  // Answers a painting order for the caller rather than a size. The same holds for
  // IndicatorPaintsCellsFirst.
  bool FooterCellsPaintedFirst() const override;
  TPoint FilterCloseButtonExtent() const override;
  bool IndicatorPaintsCellsFirst() const override;
  // Takes the orientation, so vertical and horizontal scroll bars may have different minimum thumb
  // lengths.
  int ScrollBarMinThumbLength(bool vertical) const override;
  TSize SizeGripExtent() const override;
  TSize TabCloseButtonExtent() const override;
  // The results come back through the three TRect references. bounds is non-const, so the caller's
  // rectangle may be changed as well as read. isNext and minimal pick the layout, and the two text
  // extents are inputs measured by the caller.
  void CalculateSchedulerNavigationButtonLayout(bool isNext, bool minimal, int textExtent1, int textExtent2,
                                                TRect& bounds, TRect& textRect, TRect& arrowRect) const override;
  TRect SchedulerEventProgressMargins() const override;
  // Returns the metrics by value, one answer for each direction of navigation button.
  TvxSchedulerNavigationButtonMetrics SchedulerNavigationButtonMetrics(bool isNext) const override;
  int EditButtonTextIndent() const override;
  TSize EditButtonExtent() const override;
  TSize NavigatorButtonGlyphExtent() const override;
  TRect ProgressBarFrameWidths(bool vertical) const override;
  // captionPart picks between the caption part and the body of the group box. Both are asked for
  // with the same caption position.
  TRect GroupBoxFrameWidths(bool captionPart, int captionPosition) const override;
  // Answers whether the caller must paint the parent's background behind this part of the group
  // box before painting it.
  bool GroupBoxNeedsParentBackground(bool captionPart, int captionPosition) const override;
  TSize TrackBarThumbExtent(bool horizontal) const override;
  int TrackBarTrackThickness() const override;
  TSize SplitterExtent(bool horizontal) const override;
  TRect PrintPreviewPageBorderWidths() const override;

  // Drawing.
  void PaintPushButton(TvxCanvas* canvas, const TRect& rect, const String& caption, TvxButtonState state,
                       bool drawFrame, TColor faceColor, TColor textColor, bool wordWrap,
                       bool isToolButton = false) const override;
  void PaintContent(TvxCanvas* canvas, const TRect& bounds, const TRect& textBounds, TvxButtonState state,
                    TAlignment horzAlignment, TTextLayout vertAlignment, bool multiLine, bool endEllipsis,
                    const String& text, TFont* font, TColor textColor, TColor backgroundColor,
                    const TvxDrawBackgroundEvent& onDrawBackground, bool plain = false) const override;
  void PaintFooterPanel(TvxCanvas* canvas, const TRect& rect, TvxBorders borders) const override;
  void PaintSchedulerNavigationButton(TvxCanvas* canvas, const TRect& rect, const TRect& arrowRect, bool isNext,
                                      TvxButtonState state) const override;
  void PaintBorder(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintSeparator(TvxCanvas* canvas, const TRect& rect, bool vertical) const override;
  // Takes the same buttonIndex and buttonCount pair as ButtonGroupBorderWidths, plus a frame
  // colour supplied by the caller.
  void PaintPlainButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state, int buttonCount,
                        int buttonIndex, TColor frameColor) const override;
  void PaintFlatButtonFrame(TvxCanvas* canvas, const TRect& rect, bool pressed, bool hot) const override;
  void PaintExpandButton(TvxCanvas* canvas, const TRect& rect, bool expanded, TColor fillColor) const override;
  void PaintChevronButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state, bool expanded,
                          TvxRotation rotation) const override;
  void PaintSmallExpandButton(TvxCanvas* canvas, const TRect& rect, bool expanded, TColor frameColor,
                              TColor fillColor) const override;
  void PaintCheckBox(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                     TvxCheckBoxState checkState) const override;
  // Positioned by an x, y point rather than a rectangle. RadioButtonExtent gives the size the
  // caller should reserve.
  void PaintRadioButton(TvxCanvas* canvas, int x, int y, TvxButtonState state, bool checked, bool focused,
                        TColor backgroundColor, bool highlighted = false) const override;
  void PaintLabelLine(TvxCanvas* canvas, const TRect& rect, TColor darkColor, TColor lightColor,
                      bool vertical) const override;
  // Takes both the neighbours and the borders of the header, the same sets as HeaderOwnBorders.
  // isLast and isGroup default to false under the static-binding rule for default arguments.
  void PaintHeader(TvxCanvas* canvas, const TRect& bounds, const TRect& textBounds, TvxBorders neighbours,
                   TvxBorders borders, TvxButtonState state, TAlignment horzAlignment, TTextLayout vertAlignment,
                   bool multiLine, bool endEllipsis, const String& text, TFont* font, TColor textColor,
                   TColor backgroundColor, const TvxDrawBackgroundEvent& onDrawBackground, bool isLast = false,
                   bool isGroup = false) const override;
  // Same parameters as PaintHeader, without isLast and isGroup.
  void PaintHeaderPlain(TvxCanvas* canvas, const TRect& bounds, const TRect& textBounds, TvxBorders neighbours,
                        TvxBorders borders, TvxButtonState state, TAlignment horzAlignment,
                        TTextLayout vertAlignment, bool multiLine, bool endEllipsis, const String& text, TFont* font,
                        TColor textColor, TColor backgroundColor,
                        const TvxDrawBackgroundEvent& onDrawBackground) const override;
  void PaintHeaderStrip(TvxCanvas* canvas, const TRect& rect, int bandWidth, TColor color,
                        const TvxAreaViewParams& viewParams) const override;
  void PaintGroupByArea(TvxCanvas* canvas, const TRect& rect, bool transparent, TColor color,
                        TBitmap* bitmap) const override;
  // itemState is an int state value, and focused defaults to false.
  void PaintLayoutViewItem(TvxCanvas* canvas, const TRect& rect, int itemState, bool focused = false) const override;
  void PaintLayoutViewRecordCaption(TvxCanvas* canvas, const TRect& rect, int captionSide,
                                    int recordState) const override;
  // Takes the same captionSide and recordState as PaintLayoutViewRecordCaption, so a record and
  // its caption should be painted with matching values.
  void PaintLayoutViewRecord(TvxCanvas* canvas, const TRect& rect, int captionSide, int recordState,
                             TvxBorders borders) const override;
  void PaintLayoutViewRecordExpandButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                         bool expanded) const override;
  void PaintFooterCell(TvxCanvas* canvas, const TRect& rect, TAlignment horzAlignment, TTextLayout vertAlignment,
                       bool multiLine, const String& text, TFont* font, TColor textColor, TColor backgroundColor,
                       const TvxDrawBackgroundEvent& onDrawBackground) const override;
  void PaintFooterFrame(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintFooterCellFrame(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintFooterBackground(TvxCanvas* canvas, const TRect& rect,
                             const TvxAreaViewParams& viewParams) const override;
  void PaintFilterCloseButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const override;
  void PaintFilterDropDownButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                 bool filterActive) const override;
  void PaintFilterPanel(TvxCanvas* canvas, const TRect& rect, bool transparent, TColor color,
                        TBitmap* bitmap) const override;
  void PaintFormClientArea(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintIndicatorCustomizationMark(TvxCanvas* canvas, const TRect& rect, TColor color) const override;
  void PaintIndicatorImage(TvxCanvas* canvas, const TRect& rect, int indicatorKind) const override;
  // The two indicator cell operations take the same arguments as each other. The indicator kind is
  // an int, as in PaintIndicatorImage.
  void PaintIndicatorCell(TvxCanvas* canvas, const TRect& rect, int indicatorKind, TColor backgroundColor,
                          const TvxDrawBackgroundEvent& onDrawBackground) const override;
  void PaintIndicatorCellWithColors(TvxCanvas* canvas, const TRect& rect, int indicatorKind, TColor backgroundColor,
                                    const TvxDrawBackgroundEvent& onDrawBackground) const override;
  void PaintScrollBarTrack(TvxCanvas* canvas, const TRect& rect, bool horizontal) const override;
  // Paints one part of the scroll bar at a time. The track has its own operation,
  // PaintScrollBarTrack.
  void PaintScrollBarElement(TvxCanvas* canvas, bool horizontal, const TRect& rect, TvxScrollBarPart part,
                             TvxButtonState state) const override;
  void PaintSizeGrip(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintTabCloseButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const override;
  // sideArrows and arrowSize are plain ints passed by the caller. Background drawing can be
  // supplied through onDrawBackground.
  void PaintSchedulerDayCaption(TvxCanvas* canvas, const TRect& rect, const String& text, TvxBorders neighbours,
                                const TvxViewParams& viewParams, int sideArrows, int arrowSize,
                                const TvxDrawBackgroundEvent& onDrawBackground) const override;
  void PaintSchedulerEventProgressBar(TvxCanvas* canvas, const TRect& bounds, const TRect& progressRect,
                                      const TvxAreaViewParams& viewParams, bool frameOnly) const override;
  void PaintNavigatorPushButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const override;
  // Takes a TDateTime. vdSkinClockHands takes hour, minute and second separately, so the time has
  // to be split before the hands are computed.
  void PaintClockFace(TvxCanvas* canvas, const TRect& rect, TDateTime time, TColor backgroundColor) const override;
  void PaintEditButton(TvxCanvas* canvas, const TRect& rect, int buttonKind, TvxButtonState state,
                       int position) const override;
  // rect is taken by non-const reference, so the caller's rectangle may be changed by this call
  // and should be read again afterwards.
  void PaintHeaderPanelFiller(TvxCanvas* canvas, TRect& rect) const override;
  void PaintNavigatorButtonGlyph(TvxCanvas* canvas, TvxImageList* images, int imageIndex, int glyphIndex,
                                 const TRect& rect, bool enabled, bool useImageList) const override;
  void PaintProgressBarFrame(TvxCanvas* canvas, const TRect& rect, bool vertical) const override;
  void PaintProgressBarChunk(TvxCanvas* canvas, const TRect& rect, bool vertical) const override;
  // contentRect is taken by value, so changes to it inside the call do not reach the caller.
  void PaintGroupBoxContent(TvxCanvas* canvas, const TRect& rect, TRect contentRect) const override;
  void PaintGroupBoxCaption(TvxCanvas* canvas, const TRect& rect, int captionPosition) const override;
  void PaintGroupBoxBorder(TvxCanvas* canvas, const TRect& rect, int captionPosition,
                           TvxBorders borders) const override;
  void PaintGroupBoxExpandButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state, bool expanded,
                                 TvxRotation rotation) const override;
  // The state is an int here, unlike the TvxButtonState used by the button operations.
  void PaintGroupBoxFrame(TvxCanvas* canvas, const TRect& rect, int state, int captionPosition,
                          TvxBorders borders) const override;
  void PaintGroupPanelBorder(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintGroupPanel(TvxCanvas* canvas, const TRect& rect, bool withBorder) const override;
  void PaintTrackBarTrack(TvxCanvas* canvas, const TRect& rect, const TRect& selectionRect, bool showSelection,
                          bool enabled, bool horizontal, TColor color) const override;
  // shape is an int selecting the thumb's form. TrackBarThumbExtent gives its size for the same
  // orientation.
  void PaintTrackBarThumb(TvxCanvas* canvas, const TRect& rect, TvxButtonState state, bool horizontal, int shape,
                          TColor color) const override;
  void PaintSplitter(TvxCanvas* canvas, const TRect& rect, bool highlighted, bool dragging,
                     bool horizontal) const override;
  void PaintLayoutControlBackground(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintPrintPreviewBackground(TvxCanvas* canvas, const TRect& rect) const override;
  // selected and fillPage are independent flags. PrintPreviewPageBorderWidths answers the per-side
  // border widths around the page.
  void PaintPrintPreviewPage(TvxCanvas* canvas, const TRect& bounds, const TRect& pageRect, bool selected,
                             bool fillPage) const override;

 protected:
  // Protected, so instances come only from Painter() or from derived painter classes.
  TvdSkinLookAndFeelPainter() = default;
};

// The skin state of a painter's button state: default is active.
TvdSkinElementState vdSkinElementStateOf(TvxButtonState state);
// The hands of a skinned clock face for a time of day: the hour and minute
// hands as four-point outlines (tip, side, back, other side), the second
// hand as a line from the centre.
struct TvdSkinClockHands {
  // Four points in the order the struct comment gives. Drawn as a closed polygon in that order
  // they trace the hand's outline.
  TPoint Hour[4];
  TPoint Minute[4];
  // The two end points of the second hand's line, one of which is the centre.
  TPoint Second[2];
};
// The points are computed for the face bounded by rect and are returned by value. The struct holds
// only points, so the result can be kept after rect is gone.
TvdSkinClockHands vdSkinClockHands(const TRect& rect, int hour, int minute, int second);
// A pixel 0xAARRGGBB greyed: blue, green and red all become
// (2 * alpha + blue + green + red) / 5.
uint32_t vdSkinGreyedPixel(uint32_t pixel);

// The painter module: keeps the painter registry while it runs.
void vdSkinsLookAndFeelPainterInitialize();
// Pairs with vdSkinsLookAndFeelPainterInitialize. The painter registry that GetPainterData relies
// on is kept only between the two calls.
void vdSkinsLookAndFeelPainterFinalize();
