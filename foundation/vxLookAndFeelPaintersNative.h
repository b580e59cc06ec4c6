// The native-theme painter: draws with the system's visual-styles theme,
// class by class. Every themed operation opens its theme class first and,
// when no handle comes back (visual styles off, or the class missing),
// gives the standard painter's answer, so it never fails for lack of a
// theme. The look-and-feel chooses it when NativeStyle is on and themes
// are available.
#pragma once

#include <windows.h>

#include <uxtheme.h>

#include "foundation/vxLookAndFeelPainters.h"

// Derives from the standard painter, so any painter call not overridden below runs the standard
// painter's code unchanged. The class declares no fields of its own, and every method it declares
// is const.
class TvxWinXPLookAndFeelPainter : public TvxStandardLookAndFeelPainter {
 public:
  // Hands out a const reference, so callers borrow the painter and must not delete it. Because the
  // constructor is protected, this accessor is how code outside the class and its subclasses
  // reaches a native painter.
  static const TvxWinXPLookAndFeelPainter& Painter();
  // Returns a string literal, which has static storage, so the pointer stays valid for the whole
  // run and callers need neither copy nor free it.
  const char* ClassName() const override { return "TvxWinXPLookAndFeelPainter"; }

  // The arrow rectangle is passed separately from the button rectangle, so the caller decides
  // where the arrow sits inside the button and the painter does not work it out from rect.
  void PaintSchedulerNavigationButton(TvxCanvas* canvas, const TRect& rect, const TRect& arrowRect, bool isNext,
                                      TvxButtonState state) const override;
  TvxLookAndFeelStyle StyleId() const override;
  bool RedrawsOnResize() const override;
  TColor SchedulerFrameColor() const override;
  TColor SchedulerAccentColor() const override;
  void PaintArrowButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state, TvxArrowDirection direction,
                        bool framed) const override;
  void PaintArrowButtonFace(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const override;
  int BorderWidth() const override;
  void PaintBorder(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintSeparator(TvxCanvas* canvas, const TRect& rect, bool vertical) const override;
  TRect GroupedButtonContentBounds(const TRect& rect, int buttonCount, int buttonIndex) const override;
  // The border width depends on the button state. Layout that reserves space for the border should
  // query it with the same state it paints with, or content can shift when a button changes state.
  int ButtonBorderWidth(TvxButtonState state) const override;
  TColor ButtonFaceColor(TvxButtonState state) const override;
  TRect ButtonFocusBounds(TvxCanvas* canvas, const TRect& rect) const override;
  TRect ButtonGroupBorderWidths(int buttonCount, int buttonIndex) const override;
  int ButtonTextIndent() const override;
  int ButtonPressedTextShift() const override;
  TColor ButtonGlyphColor(TvxButtonState state, TColor defaultColor) const override;
  // The default for isToolButton comes from the static type of the call. A call through a
  // base-class pointer or reference uses the base declaration's default, not this one, so keep
  // both defaults the same.
  void PaintPushButton(TvxCanvas* canvas, const TRect& rect, const String& caption, TvxButtonState state,
                       bool drawFrame, TColor faceColor, TColor textColor, bool wordWrap,
                       bool isToolButton = false) const override;
  // fillColor is the only colour given here, while PaintSmallExpandButton below also takes a frame
  // colour; callers choose between the two entry points by the size of button they need.
  void PaintExpandButton(TvxCanvas* canvas, const TRect& rect, bool expanded, TColor fillColor) const override;
  bool ExpandButtonPaintedFirst() const override;
  void PaintGroupToggleButton(TvxCanvas* canvas, const TRect& rect, bool expanded,
                              TvxButtonState state) const override;
  void PaintSmallExpandButton(TvxCanvas* canvas, const TRect& rect, bool expanded, TColor frameColor,
                              TColor fillColor) const override;
  int ExpandButtonExtent() const override;
  int GroupToggleButtonExtent() const override;
  bool CanHotTrackButtons() const override;
  bool IsPointOnGroupToggleButton(const TRect& rect, const TPoint& point) const override;
  int SmallExpandButtonExtent() const override;
  int CheckBoxFrameWidth() const override;
  TSize CheckBoxGlyphExtent() const override;
  // The check mark and its frame are separate calls (PaintCheckBoxFrame follows), so a caller that
  // wants a complete check box must make both calls.
  void PaintCheckMark(TvxCanvas* canvas, const TRect& rect, TvxButtonState state, bool checked,
                      TColor color) const override;
  void PaintCheckBoxFrame(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const override;
  // Takes a position rather than a rectangle, so the caller does not pass the glyph's size. As
  // with the other overrides, the default for highlighted depends on the static type of the call.
  void PaintRadioButton(TvxCanvas* canvas, int x, int y, TvxButtonState state, bool checked, bool focused,
                        TColor backgroundColor, bool highlighted = false) const override;
  TSize RadioButtonExtent() const override;
  // Both neighbours and borders have the same set type, so mixing up the two arguments still
  // compiles. The defaults for isLast and isGroup follow the static-type rule for default
  // arguments on virtual functions.
  void PaintHeader(TvxCanvas* canvas, const TRect& bounds, const TRect& textBounds, TvxBorders neighbours,
                   TvxBorders borders, TvxButtonState state, TAlignment horzAlignment, TTextLayout vertAlignment,
                   bool multiLine, bool endEllipsis, const String& text, TFont* font, TColor textColor,
                   TColor backgroundColor, const TvxDrawBackgroundEvent& onDrawBackground, bool isLast = false,
                   bool isGroup = false) const override;
  void PaintHeaderPressedLook(TvxCanvas* canvas, const TRect& rect) const override;
  // sectionData is a pointer-sized integer that this declaration passes through without giving it
  // any meaning of its own.
  void PaintHeaderSection(TvxCanvas* canvas, const TRect& bounds, const TRect& textAreaBounds, intptr_t sectionData,
                          TvxBorders borders, TvxButtonState state, TAlignment horzAlignment,
                          TTextLayout vertAlignment, bool multiLine, bool endEllipsis, const String& text,
                          TFont* font, TColor textColor, TColor backgroundColor) const override;
  void PaintSortMark(TvxCanvas* canvas, const TRect& rect, bool ascending) const override;
  int HeaderBorderWidth() const override;
  int HeaderSectionBorderWidth(TvxButtonState state) const override;
  int HeaderExtraIndent() const override;
  TPoint SortMarkExtent() const override;
  void PaintLayoutViewRecordCaption(TvxCanvas* canvas, const TRect& rect, int captionSide,
                                    int recordState) const override;
  int FooterBorderWidth() const override;
  int FooterCellBorderWidth() const override;
  int FooterCellSpacing() const override;
  bool FooterCellsPaintedFirst() const override;
  void PaintFooterCellWithFrame(TvxCanvas* canvas, const TRect& rect, TAlignment horzAlignment,
                                TTextLayout vertAlignment, bool multiLine, const String& text, TFont* font,
                                TColor textColor, TColor backgroundColor,
                                const TvxDrawBackgroundEvent& onDrawBackground) const override;
  void PaintFooterFrame(TvxCanvas* canvas, const TRect& rect) const override;
  void PaintFilterCloseButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const override;
  void PaintFilterDropDownButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                 bool filterActive) const override;
  TPoint FilterActivateButtonExtent() const override;
  TPoint FilterCloseButtonExtent() const override;
  // Unlike PaintPushButton, every parameter here is required, including showPrefix, so adding a
  // default later would change how calls through this type and through the base type resolve.
  void PaintTab(TvxCanvas* canvas, const TRect& rect, TvxBorders borders, const String& text, TvxButtonState state,
                bool vertical, TFont* font, TColor textColor, TColor backgroundColor, bool showPrefix) const override;
  void PaintTabEdge(TvxCanvas* canvas, const TRect& rect, TvxBorder edge, TvxBorders tabBorders,
                    bool vertical) const override;
  void PaintTabStripBackground(TvxCanvas* canvas, const TRect& rect, TvxBorders borders,
                               bool vertical) const override;
  // CanPaintTab, HotTracksTabs and TabEdgeWidth each take the orientation. Callers must ask with
  // the same vertical flag they later paint with, since the answers can differ between horizontal
  // and vertical strips.
  bool CanPaintTab(bool vertical) const override;
  bool HotTracksTabs(bool vertical) const override;
  int TabEdgeWidth(bool vertical) const override;
  void PaintIndicatorCell(TvxCanvas* canvas, const TRect& rect, int indicatorKind, TColor backgroundColor,
                          const TvxDrawBackgroundEvent& onDrawBackground) const override;
  // The minimum thumb length is asked per orientation, so horizontal and vertical scroll bars can
  // get different limits.
  int ScrollBarMinThumbLength(bool horizontal) const override;
  void PaintScrollBarElement(TvxCanvas* canvas, bool horizontal, const TRect& rect, TvxScrollBarPart part,
                             TvxButtonState state) const override;
  TSize SizeGripExtent() const override;
  void PaintSizeGrip(TvxCanvas* canvas, const TRect& rect) const override;
  TSize TabCloseButtonExtent() const override;
  void PaintSchedulerDayCaption(TvxCanvas* canvas, const TRect& rect, const String& text, TvxBorders neighbours,
                                const TvxViewParams& viewParams, int sideArrows, int arrowSize,
                                const TvxDrawBackgroundEvent& onDrawBackground) const override;
  void PaintSchedulerEventProgressBar(TvxCanvas* canvas, const TRect& bounds, const TRect& progressRect,
                                      const TvxAreaViewParams& viewParams, bool frameOnly) const override;
  void PaintNavigatorPushButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const override;
  void PaintSchedulerSplitterEdge(TvxCanvas* canvas, const TRect& rect, const TvxAreaViewParams& viewParams,
                                  bool horizontal) const override;
  TRect SchedulerEventProgressMargins() const override;
  // The rectangle is taken by non-const reference, unlike most rectangles in this class, so the
  // call can change the caller's rectangle. Pass a copy if the original bounds are still needed
  // afterwards.
  void PaintHeaderPanelFiller(TvxCanvas* canvas, TRect& rect) const override;
  void PaintGroupBoxFrame(TvxCanvas* canvas, const TRect& rect, int state, int captionPosition,
                          TvxBorders borders) const override;
  TColor GroupBoxCaptionTextColor(bool enabled, int captionPosition) const override;
  void PaintGroupBoxBackground(TvxCanvas* canvas, TWinControl* control, const TRect& rect, TColor color1,
                               TColor color2) const override;
  // Also takes the thumb rectangle by non-const reference, so the caller's bounds may be adjusted
  // in place. Call it before PaintTrackBarThumb if the thumb should be drawn in the corrected
  // bounds.
  void CorrectTrackBarThumbBounds(TvxCanvas* canvas, TRect& rect, bool horizontal, int shape) const override;
  void PaintTrackBarTrack(TvxCanvas* canvas, const TRect& rect, const TRect& selectionRect, bool showSelection,
                          bool enabled, bool horizontal, TColor color) const override;
  void PaintTrackBarThumb(TvxCanvas* canvas, const TRect& rect, TvxButtonState state, bool horizontal, int shape,
                          TColor color) const override;
  void PaintSplitter(TvxCanvas* canvas, const TRect& rect, bool highlighted, bool dragging,
                     bool horizontal) const override;

  // A new virtual method rather than an override, so subclasses of this painter can replace it
  // without touching the standard painter. The caller supplies the theme handle together with the
  // part and state, so the caller decides which theme class and element the text is drawn against.
  virtual void PaintThemedText(TvxCanvas* canvas, HTHEME theme, int part, int state, TFont* font, TColor color,
                               const String& text, TAlignment horzAlignment, TTextLayout vertAlignment,
                               bool multiLine, bool endEllipsis, bool showPrefix, const TRect& rect) const;

 protected:
  // Defaulted and protected, so only this class and its subclasses can construct one. Subclasses
  // can still build on it, while other code must go through Painter().
  TvxWinXPLookAndFeelPainter() = default;
};
