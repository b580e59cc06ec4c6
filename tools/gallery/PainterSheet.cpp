// The painter sheets: a painter's elements laid out in two columns, each
// under its operation's name, one drawing per state or variant.
#include "tools/gallery/PainterSheet.h"

#include <functional>
#include <memory>
#include <vector>

#include "foundation/vxGraphicsBlend.h"
#include "tools/ColorContrast.h"
#include "tools/gallery/Gallery.h"

namespace gallery {
namespace {

using TPainter = const TvxCustomLookAndFeelPainter&;
// Draws variant v of an element into r.
using TDrawVariant = std::function<void(TPainter p, TvxCanvas* c, const TRect& r, int v)>;

// One heading of a sheet: Variants cells of Width by Height drawn side by side, Draw called once
// per cell with v from 0 to Variants - 1; the remaining fields only add checks and default to
// none.
struct TElement {
  const char* Name;
  int Width, Height, Variants;
  TDrawVariant Draw;
  // Variants that must look different: each run of pairs v and v + Offset
  // for v from First on, Count of them; What names the run.
  struct TPairs {
    // For example {1, 2, 1} compares variant 1 with variant 3 and nothing else, and {5, 5, 5}
    // compares 5 with 10, 6 with 11, up to 9 with 14.
    int First, Offset, Count;
    const char* What;
  };
  std::vector<TPairs> Pairs = {};
  // The first variants whose caption must read on what the painter drew
  // under it.
  int Readable = 0;
  // The variant drawn disabled, whose text may fade; -1 for none.
  int Disabled = -1;
};

// Indexed by v in the drawings, in the order their headings list; kStates[1 + x] skips the default
// state. kStateCount must stay equal to this array's length.
const TvxButtonState kStates[] = {vxbsDefault, vxbsNormal, vxbsHot, vxbsPressed, vxbsDisabled};
constexpr int kStateCount = 5;

// What a cell held before the painter drew into it, to tell a painter that
// draws nothing (an operation it leaves to the control or to a skin) from
// one that draws.
std::vector<uint32_t>& GroundPixels() {
  // Shared between Ground, which writes it, and MarkIfUndrawn, which compares against it; it holds
  // one cell only, so the last Ground before a draw must be on the same rectangle that
  // MarkIfUndrawn then checks.
  static std::vector<uint32_t> pixels;
  return pixels;
}

// Reads back the pixels of r from the canvas's device context.
std::vector<uint32_t> CellPixels(TvxCanvas* c, const TRect& r) {
  std::vector<uint32_t> pixels;
  vxCaptureDCArea(c->Canvas()->Handle(), r)->ReadPixels(pixels);
  // Clears the top byte so cells compare on their low 24 bits alone.
  for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
  return pixels;
}

// Fills a cell with the colour the element stands on, before the painter
// draws.
void Ground(TvxCanvas* c, const TRect& r, TColor color) {
  c->FillAreaWithColor(r, color);
  // Captured after the fill, so the reference is what the cell really shows. A Draw that calls
  // Ground again on its own cell replaces this reference with an equal one.
  GroundPixels() = CellPixels(c, r);
}

// A cell the painter left as it was gets a hatch: an empty cell under a
// heading would read as a painter that failed.
void MarkIfUndrawn(TvxCanvas* c, const TRect& r) {
  // Equal pixels mean the painter changed nothing in the cell; any change, even a single pixel,
  // keeps the cell as drawn.
  if (CellPixels(c, r) != GroundPixels()) return;
  c->BrushObject()->SetStyle(bsBDiagonal);
  c->BrushObject()->SetColor(clBtnShadow);
  c->Canvas()->FillRect(r);
  // Back to a solid brush so later fills on this canvas are not hatched.
  c->BrushObject()->SetStyle(bsSolid);
  c->DrawFrameSides(r, clBtnShadow, 1, vxAllBorders, false);
}

TFont* SheetFont() {
  // One font object for every caller; its name and height are set again on each call, so a caller
  // that changed it does not leak that change into the next.
  static TFont font;
  font.SetName("Tahoma");
  font.SetHeight(-11);
  return &font;
}

// An element's name in lines that fit width, broken between words.
std::vector<String> NameLines(const String& name, int width) {
  // The bitmap exists only to measure text in the sheet's font.
  TBitmap measure;
  measure.Canvas()->Font()->Assign(SheetFont());
  // Starts with one empty line so back() is always valid; an empty name yields that one empty
  // line.
  std::vector<String> lines{""};
  size_t at = 0;
  while (at < name.size()) {
    const size_t space = name.find(' ', at);
    // Each word keeps its trailing space and the last one runs to the end: "PaintArrow (up, down)"
    // splits into "PaintArrow ", "(up, " and "down)".
    const String word = name.substr(at, space == String::npos ? String::npos : space + 1 - at);
    at = space == String::npos ? name.size() : space + 1;
    // A word opens a new line only when the current line already has text, so a word wider than
    // width still goes in, alone on a line that runs over.
    if (!lines.back().empty() && measure.Canvas()->TextWidth(lines.back() + word) > width) lines.emplace_back();
    lines.back() += word;
  }
  return lines;
}

// The elements flow down two columns, each with its name above its variants
// and the variants side by side.
void LayOut(TForm* page, TvxLookAndFeelPainterClass painter, const std::vector<TElement>& elements) {
  // Half a page per column; each name line takes 14 pixels and each element is followed by an
  // 8-pixel gap.
  constexpr int kColumnWidth = kPageWidth / 2, kLine = 14, kGap = 8;
  int column = 0, y = 4;
  for (const TElement& e : elements) {
    const std::vector<String> name = NameLines(e.Name, kColumnWidth - 12);
    const int label = kLine * int(name.size());
    const int height = label + e.Height + kGap;
    // Only the first column wraps to the second; an element that does not fit in the second column
    // is still placed below the last one there.
    if (y + height > kPageHeight && column == 0) column = 1, y = 4;
    // A 6-pixel margin on each side of the column; the area's height covers the name lines, the
    // cells and the gap.
    const TRect area(column * kColumnWidth + 6, y, (column + 1) * kColumnWidth - 6, y + height);
    const auto variant = [&](int v) {
      // Cells step by Width + 6 in page coordinates: with Width 20, cell 2 starts 52 pixels right
      // of the area's left edge, below the name lines.
      return vxRectFromBounds(area.Left + v * (e.Width + 6), area.Top + label, e.Width, e.Height);
    };
    // The checks are registered in page coordinates while laying out, before anything is painted.
    for (const TElement::TPairs& pairs : e.Pairs)
      for (int v = pairs.First; v < pairs.First + pairs.Count; ++v)
        ExpectDifferent(variant(v), variant(v + pairs.Offset), String(pairs.What) + " " + std::to_string(v - pairs.First));
    if (e.Disabled >= 0) ExpectDisabled(variant(e.Disabled));
    // Each caption cell is inset 4 pixels across and 3 down to leave the element's frame out of
    // the contrast test; variants from Readable on go unchecked.
    for (int v = 0; v < e.Readable; ++v)
      ExpectReadable(vxInflatedRect(variant(v), -4, -3), colorcontrast::kLegible,
                     String(e.Name) + ": the caption of variant " + std::to_string(v));
    // e and name are copied into the lambda because the element vector is gone by the time the
    // area paints; painter is copied as a pointer.
    new TPaintedArea(page, area, [painter, e, name, label](TCanvas* canvas) {
      // Coordinates here are relative to the area, so cell r below matches variant(v) shifted by
      // the area's top-left corner.
      for (size_t line = 0; line < name.size(); ++line) Caption(canvas, 0, kLine * int(line), name[line]);
      TvxCanvas c(canvas);
      for (int v = 0; v < e.Variants; ++v) {
        const TRect r = vxRectFromBounds(v * (e.Width + 6), label, e.Width, e.Height);
        // Clipping keeps each drawing inside its cell, and the font is set again per cell because
        // a drawing may change it. Ground, Draw and MarkIfUndrawn must run in this order on the
        // same r for the hatch to mean anything.
        c.PushClipRegion();
        c.IntersectClipWithRect(r);
        c.FontObject()->Assign(SheetFont());
        Ground(&c, r, clBtnFace);
        e.Draw(*painter, &c, r, v);
        MarkIfUndrawn(&c, r);
        c.PopClipRegion();
      }
    });
    y += height;
  }
  // The legend sits in the last 16 pixels of the page.
  new TPaintedArea(page, TRect(6, kPageHeight - 16, kPageWidth - 6, kPageHeight), [](TCanvas* canvas) {
    Caption(canvas, 0, 0,
            "A hatched cell: the painter draws nothing for that operation (the control draws its own, or a skin "
            "painter does).");
  });
}

// The colours are listed as pointers to the painter's const colour getters, so one loop can call
// each in turn on whichever painter is passed in.
std::vector<TElement> ColourElements() {
  using TColorOf = TColor (TvxCustomLookAndFeelPainter::*)() const;
  struct Named {
    const char* Name;
    TColorOf Of;
  };
  // The macro turns each getter's name into both its caption and its member pointer, so the two
  // cannot drift apart.
  static const Named colours[] = {
#define C(name) {#name, &TvxCustomLookAndFeelPainter::name}
      C(CalendarHeaderHighlightTextColor), C(ContentColor), C(ContentEvenColor), C(ContentOddColor),
      C(ContentTextColor), C(FilterPanelColor), C(FilterPanelTextColor), C(GridFixedLineColor),
      C(HeaderAreaColor), C(HeaderAreaTextColor), C(GridBackgroundColor), C(GridLineColor), C(GroupByPanelColor),
      C(GroupByPanelTextColor), C(GroupRowColor), C(GroupRowTextColor), C(HeaderBackgroundColor),
      C(HeaderBackgroundTextColor), C(HeaderColor), C(HeaderTextColor), C(HyperLinkTextColor), C(AuxiliaryColor),
      C(AuxiliaryTextColor), C(AlternateLinkTextColor), C(VerticalGridFixedLineColor),
      C(VerticalGridBackgroundColor), C(VerticalGridBandBorderColor), C(VerticalGridCategoryColor),
      C(VerticalGridCategoryTextColor), C(VerticalGridRowHeaderColor), C(VerticalGridRowHeaderTextColor),
      C(VerticalGridLineColor), C(CalendarContentColor), C(CalendarHeaderColor), C(CalendarHolidayTextColor),
      C(CalendarInactiveDayTextColor), C(CalendarSelectedDayColor), C(CalendarSelectedDayTextColor),
      C(CalendarSeparatorColor), C(CalendarDayColor), C(CalendarDayTextColor), C(CalendarTodayFrameColor),
      C(CalendarTodayTextColor), C(SchedulerContentColor), C(SchedulerContentTextColor), C(SchedulerFrameColor),
      C(SchedulerBackgroundColor), C(SchedulerNavigatorColor), C(TimeRulerColor), C(TimeRulerTextColor),
      C(SchedulerAccentColor), C(SelectedAppointmentTextColor), C(AppointmentTextColor), C(SelectionColor),
      C(SelectionTextColor), C(CardSeparatorColor), C(FaceToneColor), C(FaceToneTextColor), C(WindowToneColor),
      C(FaceToneAltColor), C(WhiteToneColor), C(TimeGridHeaderTextColor), C(TimeGridHeaderColor),
      C(TimeGridHeaderAlternateTextColor), C(TimeGridBackgroundColor), C(BlackToneColor), C(BlackToneTextColor),
      C(BlackToneLineColor), C(SilverToneColor), C(WhiteToneAltColor), C(ShadowToneColor), C(SkyToneColor),
      C(NavyToneColor), C(ShadowToneAltColor), C(ShadowToneLineColor), C(Office11GroupRowSeparatorColor),
      C(Office11GroupRowTextColor), C(GroupByAreaColor), C(GroupByAreaTextColor), C(FooterSeparatorColor),
      C(EditButtonCaptionColor), C(ProgressBarDefaultTextColor), C(GroupPanelTextColor),
      C(LayoutControlBackgroundColor), C(CalculatorBackgroundColor),
#undef C
  };
  // One element per colour would not fit: the colours go into one grid.
  std::vector<TElement> grid;
  // A single variant as wide as a column less 20 and almost the page high; the one cell holds
  // every swatch.
  grid.push_back({"colours (a hatched swatch is clDefault or clNone)", kPageWidth / 2 - 20, kPageHeight - 40, 1,
                  [](TPainter p, TvxCanvas* c, const TRect& r, int) {
                    // 44 swatches per column, 15 pixels apart, and a new column every 240 pixels:
                    // swatch i = 44 starts the second column at r.Left + 240, r.Top.
                    constexpr int kRows = 44;
                    int i = 0;
                    for (const Named& n : colours) {
                      const int x = r.Left + (i / kRows) * 240, y = r.Top + (i % kRows) * 15;
                      // Calls the getter through its member pointer on the painter being shown.
                      const TColor color = (p.*n.Of)();
                      const TRect swatch(x, y + 1, x + 24, y + 13);
                      // clDefault and clNone name no colour to fill with, so their swatch gets the
                      // hatch the heading describes.
                      if (color == clDefault || color == clNone) {
                        c->BrushObject()->SetStyle(bsDiagCross);
                        c->BrushObject()->SetColor(clGray);
                        c->Canvas()->FillRect(swatch);
                        c->BrushObject()->SetStyle(bsSolid);
                      } else {
                        c->FillAreaWithColor(swatch, color);
                      }
                      // Every swatch gets a black frame so a colour close to the face colour still
                      // shows its edge.
                      c->DrawFrameSides(swatch, clBlack, 1, vxAllBorders, false);
                      Caption(c->Canvas(), x + 28, y, n.Name);
                      ++i;
                    }
                  }});
  return grid;
}

std::vector<TElement> ButtonElements() {
  return {
      {"PaintArrow (up, down, left, right)", 20, 20, 4,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) { p.PaintArrow(c, r, TvxArrowDirection(v), clBtnText); }},
      {"PaintSmallArrow", 16, 16, 1, [](TPainter p, TvxCanvas* c, const TRect& r, int) {
         p.PaintSmallArrow(c, r, clBtnText);
       }},
      {"PaintArrowButton (default, normal, hot, pressed, disabled)", 20, 20, kStateCount,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) { p.PaintArrowButton(c, r, kStates[v], adDown, true); }},
      {"PaintArrowButtonFace", 20, 20, kStateCount,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) { p.PaintArrowButtonFace(c, r, kStates[v]); }},
      {"PaintArrowGlyph", 20, 20, kStateCount,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) { p.PaintArrowGlyph(c, r, kStates[v], adRight); }},
      {"PaintBorder, PaintSeparator (vertical, horizontal)", 40, 24, 3,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // v 0 draws the border; v 1 passes true and v 2 false to PaintSeparator.
         if (v == 0)
           p.PaintBorder(c, r);
         else
           p.PaintSeparator(c, r, v == 1);
       }},
      {"PaintPushButton", 75, 23, kStateCount,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // Pairs compare variant 1 (normal) with 3 (pressed) and 1 with 4 (disabled); the first
         // four captions must read and variant 4 is the faded one.
         p.PaintPushButton(c, r, "&Next >", kStates[v], true, clDefault, clDefault, false);
       },
       {{1, 2, 1, "the push button normal and pressed"}, {1, 3, 1, "the push button normal and disabled"}},
       kStateCount - 1,
       kStateCount - 1},
      {"PaintPushButton, 17 pixels high", 75, 17, kStateCount,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // The same states at 17 pixels high, with no difference checks but the same readable and
         // disabled variants.
         p.PaintPushButton(c, r, "Cancel", kStates[v], true, clDefault, clDefault, false);
       },
       {},
       kStateCount - 1,
       kStateCount - 1},
      {"PaintPlainButton, PaintNavigatorPushButton", 24, 20, kStateCount * 2,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // Ten cells: the first five are plain buttons, the next five navigator buttons in the
         // same five states.
         if (v < kStateCount)
           p.PaintPlainButton(c, r, kStates[v], 3, 1, clDefault);
         else
           p.PaintNavigatorPushButton(c, r, kStates[v - kStateCount]);
       }},
      {"PaintButtonFrame", 24, 20, kStateCount,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // Grounds again so the frame is drawn on the face colour and the undrawn test compares
         // with that fill.
         Ground(c, r, clBtnFace);
         p.PaintButtonFrame(c, r, kStates[v]);
       }},
      {"PaintFlatButtonFrame (normal, hot, pressed, hot and pressed)", 24, 20, 4,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         Ground(c, r, clBtnFace);
         // v 0 to 3 give the argument pairs (false, false), (false, true), (true, false) and
         // (true, true).
         p.PaintFlatButtonFrame(c, r, v >= 2, v % 2 == 1);
       }},
      {"PaintCheckBoxFrame, PaintCheckMark (normal, disabled), PaintCheckBoxForState (unchecked, checked)", 13, 13,
       5,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // Five cells: frame; check mark normal in clBtnText; check mark disabled in clGrayText;
         // box unchecked; box checked.
         if (v == 0) p.PaintCheckBoxFrame(c, r, vxbsNormal);
         if (v == 1 || v == 2)
           p.PaintCheckMark(c, r, v == 1 ? vxbsNormal : vxbsDisabled, true, v == 1 ? clBtnText : clGrayText);
         if (v >= 3) p.PaintCheckBoxForState(c, r, vxbsNormal, v == 4);
       }},
      {"PaintExpandButton (collapsed, expanded), PaintSmallExpandButton", 12, 12, 4,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         c->PushClipRegion();
         // The expand button gets at least 9 by 9 pixels even if the painter reports a smaller
         // extent; anything over the 12-pixel cell is clipped.
         if (v < 2)
           p.PaintExpandButton(c, vxRectFromBounds(r.Left, r.Top, std::max(p.ExpandButtonExtent(), 9),
                                                   std::max(p.ExpandButtonExtent(), 9)),
                               v == 1, clDefault);
         else
           p.PaintSmallExpandButton(c, vxRectFromBounds(r.Left, r.Top, 9, 9), v == 3, clBtnShadow, clWindow);
         c->PopClipRegion();
       }},
      {"PaintChevronButton (rotations 0-3, expanded and collapsed)", 15, 15, 8,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // Cells 0 to 3 pass true and 4 to 7 false, each through rotations 0 to 3.
         p.PaintChevronButton(c, r, vxbsNormal, v < 4, TvxRotation(v % 4));
       }},
      {"PaintGroupToggleButton (expanded, collapsed; normal, hot, pressed)", 15, 15, 6,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // kStates[1 + v % 3] gives normal, hot and pressed; the first three cells pass true.
         p.PaintGroupToggleButton(c, r, v < 3, kStates[1 + v % 3]);
       }},
      {"PaintCheckBox (unchecked, checked, grayed in each state)", 13, 13, 3 * kStateCount,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // v / kStateCount picks the check state (0, 1, 2) and v % kStateCount the button state: v
         // = 7 is check state 1 in kStates[2], hot.
         p.PaintCheckBox(c, r, kStates[v % kStateCount], TvxCheckBoxState(v / kStateCount));
       },
       // A grayed box draws no tick, as an unchecked one: only the checked
       // one must stand apart from it.
       {{kStateCount, kStateCount, kStateCount, "the checked and the grayed check box in state"}}},
      {"PaintRadioButton (unchecked, checked in each state)", 13, 13, 2 * kStateCount,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // Cells 5 to 9 are checked, in the same five states as cells 0 to 4.
         p.PaintRadioButton(c, r.Left, r.Top, kStates[v % kStateCount], v >= kStateCount, false, clBtnFace);
       }},
      {"PaintLabelLine (horizontal, vertical)", 40, 20, 2,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // The horizontal line runs across at 9 pixels from the top, the vertical one down at 19
         // from the left, each as thick as the painter's label line width.
         const TRect line = v == 0 ? vxRectWithTopAndHeight(r, r.Top + 9, p.LabelLineWidth())
                                   : vxRectWithLeftAndWidth(r, r.Left + 19, p.LabelLineWidth());
         p.PaintLabelLine(c, line, clDefault, clDefault, v == 1);
       }},
      {"PaintButtonCross (normal, pressed), PaintGroupToggleMark (expanded, collapsed)", 16, 14, 4,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         if (v < 2)
           p.PaintButtonCross(c, r, clBtnText, v == 0 ? vxbsNormal : vxbsPressed);
         else
           p.PaintGroupToggleMark(c, r, v == 2, vxbsNormal);
       }},
  };
}

std::vector<TElement> HeaderElements() {
  // Indexed by v, in the order of the heading; the array is copied into the lambda below, so it
  // outlives this function.
  const TvxBorders neighbourSets[] = {0, vxBorder(bLeft), vxBorder(bRight), vxBorder(bLeft) | vxBorder(bRight)};
  return {
      {"PaintHeader (neighbours none, left, right, both)", 80, 20, 4,
       [neighbourSets](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // All four captions are checked for contrast.
         p.PaintHeader(c, r, vxInflatedRect(r, -3, 0), neighbourSets[v], vxAllBorders, vxbsNormal, taLeftJustify,
                       tlCenter, false, true, "Product", SheetFont(), clBtnText, clBtnFace, nullptr);
       },
       {},
       4},
      {"PaintHeaderPlain, PaintHeaderPressedLook", 80, 20, 2,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // Variant 1 draws the plain header and then the pressed look over it, which the pair
         // check requires to change the cell.
         p.PaintHeaderPlain(c, r, vxInflatedRect(r, -3, 0), 0, vxAllBorders, vxbsNormal, taCenter, tlCenter, false,
                            false, "Version", SheetFont(), clBtnText, clBtnFace, nullptr);
         if (v == 1) p.PaintHeaderPressedLook(c, r);
       },
       {{0, 1, 1, "the plain header and the one with the pressed look"}},
       2},
      {"PaintHeaderSection", 80, 22, kStateCount,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // Same checks as the push button: normal against pressed and against disabled, four
         // readable captions, variant 4 faded.
         p.PaintHeaderSection(c, r, vxInflatedRect(r, -4, 0), 0, vxAllBorders, kStates[v], taLeftJustify, tlCenter,
                              false, true, "Section", SheetFont(), clBtnText, clBtnFace);
       },
       {{1, 2, 1, "the header section normal and pressed"}, {1, 3, 1, "the header section normal and disabled"}},
       kStateCount - 1,
       kStateCount - 1},
      {"PaintHeaderFrame, PaintHeaderSectionFrame (normal, pressed), PaintHeaderSectionText (normal, disabled)", 60,
       20, 5,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         Ground(c, r, clBtnFace);
         // Five cells: header frame; section frame normal; section frame pressed; section text
         // normal; section text disabled. The pair compares 3 with 4, and cell 4 is the faded one.
         if (v == 0) p.PaintHeaderFrame(c, r, 0, vxAllBorders);
         if (v == 1 || v == 2) p.PaintHeaderSectionFrame(c, r, vxAllBorders, v == 1 ? vxbsNormal : vxbsPressed);
         if (v >= 3)
           p.PaintHeaderSectionText(c, r, v == 3 ? vxbsNormal : vxbsDisabled, taCenter, tlCenter, false, false,
                                    "Text", SheetFont(), clBtnText);
       },
       {{3, 1, 1, "the header section's text normal and disabled"}},
       0,
       4},
      {"PaintLayoutViewRecordExpandButton (collapsed, expanded)", 13, 13, 2,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         p.PaintLayoutViewRecordExpandButton(c, r, vxbsNormal, v == 1);
       }},
      {"PaintSortMark (ascending, descending), PaintHeaderStrip", 24, 20, 3,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         Ground(c, r, clBtnFace);
         // Cells 0 and 1 pass true and false to PaintSortMark; cell 2 draws a strip with a 4 as
         // its third argument.
         if (v < 2)
           p.PaintSortMark(c, r, v == 0);
         else
           p.PaintHeaderStrip(c, r, 4, clWindow, {nullptr, clBtnShadow});
       }},
      {"PaintGroupByArea, PaintFilterPanel, PaintFormClientArea", 60, 20, 3,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // The panels take their colours from the painter's own getters.
         if (v == 0) p.PaintGroupByArea(c, r, false, p.GroupByAreaColor(), nullptr);
         if (v == 1) p.PaintFilterPanel(c, r, false, p.FilterPanelColor(), nullptr);
         if (v == 2) p.PaintFormClientArea(c, r);
       }},
      {"PaintLayoutViewItem (normal, selected), PaintLayoutViewRecordCaption, PaintLayoutViewRecord", 50, 24, 4,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         c->PushClipRegion();
         // Cells 0 and 1 draw an item unselected and selected, cell 2 a selected record caption,
         // cell 3 a record.
         if (v < 2) p.PaintLayoutViewItem(c, r, v == 1 ? vxLayoutViewItemSelected : 0);
         if (v == 2) p.PaintLayoutViewRecordCaption(c, r, 0, vxLayoutViewRecordSelected);
         if (v == 3) p.PaintLayoutViewRecord(c, r, 0, 0, vxAllBorders);
         c->PopClipRegion();
       }},
      {"PaintFooterPanel, PaintFooterCellWithFrame, PaintFooterCell", 80, 22, 3,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // Cell 0 is the panel, cells 1 and 2 right-aligned numbers with and without a frame, on
         // the face and window colours.
         if (v == 0) p.PaintFooterPanel(c, r, vxAllBorders);
         if (v == 1)
           p.PaintFooterCellWithFrame(c, r, taRightJustify, tlCenter, false, "1 234", SheetFont(), clBtnText,
                                      clBtnFace, nullptr);
         if (v == 2)
           p.PaintFooterCell(c, r, taRightJustify, tlCenter, false, "5 678", SheetFont(), clBtnText, clWindow,
                             nullptr);
       }},
      {"PaintFooterBackground, PaintFooterSeparator, PaintFooterFrame, PaintFooterCellFrame", 40, 20, 4,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         Ground(c, r, clBtnFace);
         if (v == 0) p.PaintFooterBackground(c, r, {nullptr, clBtnFace});
         // The separator strip is as high as the painter reports, at the top of the cell.
         if (v == 1) p.PaintFooterSeparator(c, vxRectWithHeight(r, p.FooterSeparatorHeight()));
         if (v == 2) p.PaintFooterFrame(c, r);
         if (v == 3) p.PaintFooterCellFrame(c, r);
       }},
      {"PaintCheckBoxForKind (unchecked, checked)", 13, 13, 2,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) { p.PaintCheckBoxForKind(c, r, vxbsNormal, v == 1); }},
      {"PaintFilterCloseButton", 16, 14, kStateCount,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) { p.PaintFilterCloseButton(c, r, kStates[v]); }},
      {"PaintFilterDropDownButton (inactive, active)", 15, 18, 2 * kStateCount,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // Cells 5 to 9 repeat the five states with the button active.
         p.PaintFilterDropDownButton(c, r, kStates[v % kStateCount], v >= kStateCount);
       }},
      {"PaintContent (left top, centre, right bottom; ellipsis)", 80, 30, 4,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // One column of each table per cell: v = 3 is left and centred, with the flag that asks
         // for an ellipsis set and a text longer than the 80-pixel cell.
         const TAlignment h[] = {taLeftJustify, taCenter, taRightJustify, taLeftJustify};
         const TTextLayout t[] = {tlTop, tlCenter, tlBottom, tlCenter};
         p.PaintContent(c, r, vxInflatedRect(r, -2, -2), vxbsNormal, h[v], t[v], false, v == 3,
                        v == 3 ? "A text too long for its cell" : "Cell", SheetFont(), clWindowText, clWindow,
                        nullptr);
       }},
  };
}

std::vector<TElement> BarElements() {
  return {
      {"PaintTab (normal, hot, pressed), PaintTabStripBackground", 60, 22, 4,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         Ground(c, r, clBtnFace);
         // kStates[v + 1] gives normal, hot and pressed; the tab has no bottom border.
         if (v < 3)
           p.PaintTab(c, r, vxBorder(bLeft) | vxBorder(bTop) | vxBorder(bRight), "Tab", kStates[v + 1], false,
                      SheetFont(), clBtnText, clBtnFace, true);
         else
           p.PaintTabStripBackground(c, r, vxAllBorders, false);
       }},
      {"PaintTabEdge (left, top, right, bottom; horizontal, vertical)", 20, 20, 8,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         Ground(c, r, clBtnFace);
         // The low two bits of v pick the edge and cells 4 to 7 pass true; the strip is at least
         // one pixel wide even when the painter reports zero.
         const TvxBorder edge = TvxBorder(v % 4);
         const int w = std::max(p.TabEdgeWidth(v >= 4), 1);
         const TRect strip = edge == bLeft    ? vxRectWithWidth(r, w)
                             : edge == bRight ? vxRectWithRightAndWidth(r, r.Right, w)
                             : edge == bTop   ? vxRectWithHeight(r, w)
                                              : vxRectWithTopAndHeight(r, r.Bottom - w, w);
         p.PaintTabEdge(c, strip, edge, vxAllBorders, v >= 4);
       }},
      {"PaintIndicatorCustomizationMark, PaintIndicatorCell, PaintIndicatorCellWithColors", 20, 20, 3,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         Ground(c, r, clBtnFace);
         if (v == 0) p.PaintIndicatorCustomizationMark(c, r, clBtnText);
         if (v == 1) p.PaintIndicatorCell(c, r, 1, clBtnFace, nullptr);
         if (v == 2) p.PaintIndicatorCellWithColors(c, r, 1, clBtnFace, nullptr);
       }},
      // On the window's colour: a theme draws its track in the face colour.
      {"PaintScrollBarElement vertical: first arrow, second arrow, thumb, pages (normal, hot, pressed, disabled)",
       17, 34, 5 * 4,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         Ground(c, r, clWindow);
         // Four parts by four states: v / 4 picks part 1 to 4 and kStates[1 + v % 4] normal to
         // disabled, so v = 9 is part 3, hot.
         p.PaintScrollBarElement(c, false, r, TvxScrollBarPart(1 + v / 4), kStates[1 + v % 4]);
       }},
      {"PaintScrollBarElement horizontal: first arrow, second arrow, thumb (normal, hot, pressed, disabled)", 34,
       17, 3 * 4,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         Ground(c, r, clWindow);
         // Only the first three parts here, in the same four states.
         p.PaintScrollBarElement(c, true, r, TvxScrollBarPart(1 + v / 4), kStates[1 + v % 4]);
       }},
      // A theme's track is of the face colour, the page's: a margin of the
      // window's colour shows where it ends.
      {"PaintScrollBarTrack (horizontal, vertical)", 66, 23, 2,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         Ground(c, r, clWindow);
         // Inset by 3 pixels so a margin of the window colour surrounds the track.
         p.PaintScrollBarTrack(c, vxInflatedRect(r, -3, -3), v == 0);
       }},
      {"PaintSizeGrip, PaintSizeGripAtCorner (top-left, top-right, bottom-left, bottom-right)", 17, 17, 5,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // Cell 0 is the plain grip; cells 1 to 4 pass corners 0 to 3.
         if (v == 0)
           p.PaintSizeGrip(c, r);
         else
           p.PaintSizeGripAtCorner(c, r, clBtnFace, TvxCorner(v - 1));
       }},
      {"PaintIndicatorImage (kinds 1-6)", 12, 12, 6,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) { p.PaintIndicatorImage(c, r, v + 1); }},
      {"PaintTabCloseButton", 14, 14, kStateCount,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) { p.PaintTabCloseButton(c, r, kStates[v]); }},
  };
}

std::vector<TElement> PartElements() {
  return {
      {"PaintSchedulerNavigationButton (previous, next; normal, pressed)", 20, 60, 4,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         const bool next = v % 2 == 1;
         TRect bounds = r, text, arrow;
         // The layout fills bounds, text and arrow in place and may move bounds, so painting uses
         // the computed rectangles, not r.
         p.CalculateSchedulerNavigationButtonLayout(next, true, 0, 0, bounds, text, arrow);
         p.PaintSchedulerNavigationButton(c, bounds, arrow, next, v < 2 ? vxbsNormal : vxbsPressed);
       }},
      {"PaintSchedulerNavigationButtonContent (previous, next)", 24, 110, 2,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // The cell is inset 10 pixels at top and bottom before the layout is computed.
         TRect bounds = vxInflatedRect(r, 0, -10), text, arrow;
         p.CalculateSchedulerNavigationButtonLayout(v == 1, false, 60, 60, bounds, text, arrow);
         p.PaintSchedulerNavigationButtonContent(c, bounds, v == 1, vxbsNormal, "Next week", text, arrow);
       }},
      {"PaintSchedulerDayCaption (neighbours none, both), PaintSchedulerOutline", 90, 22, 3,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // Only colour, font and text colour are set; the rest stays as the type's default.
         TvxViewParams params;
         params.Color = clBtnFace;
         params.Font = SheetFont();
         params.TextColor = clBtnText;
         if (v < 2)
           p.PaintSchedulerDayCaption(c, r, "Monday", v == 0 ? 0 : vxBorder(bLeft) | vxBorder(bRight), params,
                                      vxsaBoth, 3, nullptr);
         else
           p.PaintSchedulerOutline(c, r);
       }},
      {"PaintSchedulerEventProgressBar (filled, frame only), PaintSchedulerSplitterEdge (horizontal, vertical)", 60,
       16, 4,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // Cells 0 and 1 draw the bar with a 30-pixel progress rectangle, passing false and true;
         // cells 2 and 3 pass true and false to the splitter edge.
         if (v < 2)
           p.PaintSchedulerEventProgressBar(c, r, vxRectWithWidth(vxInflatedRect(r, -2, -2), 30),
                                            {nullptr, clWindow}, v == 1);
         else
           p.PaintSchedulerSplitterEdge(c, r, {nullptr, clBtnFace}, v == 2);
       }},
      {"PaintSchedulerNavigationArrow (previous, next)", 7, 7, 2,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         p.PaintSchedulerNavigationArrow(c, r, v == 1, clBtnText);
       }},
      {"PaintClockFace (12:00:00, 3:00:00, 10:10:30)", 60, 60, 3,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // Times are fractions of a day: 0.5 is 12:00:00, 3 / 24 is 3:00:00, and 36630 / 86400
         // seconds is 10:10:30.
         const double times[] = {0.5, 3.0 / 24, (10 * 3600 + 10 * 60 + 30) / 86400.0};
         p.PaintClockFace(c, r, times[v], clWindow);
       }},
      {"PaintHeaderPanelFiller, PaintEditButton (drop-down, ellipsis)", 40, 20, 3,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         TRect rect = r;
         // Cell 0 draws the filler; cells 1 and 2 pass 1 and 3 to the edit button.
         if (v == 0)
           p.PaintHeaderPanelFiller(c, rect);
         else
           p.PaintEditButton(c, r, v == 1 ? 1 : 3, vxbsNormal, 1);
       }},
      {"PaintProgressBarFrame, PaintProgressBarChunk, PaintProgressBarText (solid, inverted)", 100, 20, 3,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         Ground(c, r, clWindow);
         // Cell 0 draws a frame and a 50-pixel chunk inside a 2-pixel inset, and returns before
         // the text cells' steps.
         if (v == 0) {
           p.PaintProgressBarFrame(c, r, false);
           p.PaintProgressBarChunk(c, vxRectWithWidth(vxInflatedRect(r, -2, -2), 50), false);
           return;
         }
         // The first 55 pixels are filled, and the 40-pixel text box from 38 to 78 straddles that
         // edge, so the text falls on both the filled and the plain part; cell 1 passes true, cell
         // 2 false.
         const TRect filled = vxRectWithWidth(r, 55);
         c->FillAreaWithColor(filled, clHighlight);
         p.PaintProgressBarText(c, false, v == 1, "55%", vxRectFromBounds(r.Left + 38, r.Top + 3, 40, 14), 0, filled,
                                clDefault);
       }},
      {"PaintGroupBoxFrame (top, left sides), PaintGroupBoxExpandButton, PaintGroupPanel", 60, 40, 4,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         c->PushClipRegion();
         Ground(c, r, clBtnFace);
         // Cell 1 passes only the left and top sides with a left caption position; cell 2 draws a
         // 15 by 15 expand button in the top-left corner.
         if (v == 0) p.PaintGroupBoxFrame(c, r, 0, vxgcpTop, vxAllBorders);
         if (v == 1) p.PaintGroupBoxFrame(c, r, 0, vxgcpLeft, vxBorder(bLeft) | vxBorder(bTop));
         if (v == 2) p.PaintGroupBoxExpandButton(c, vxRectFromBounds(r.Left, r.Top, 15, 15), vxbsNormal, true, raNone);
         if (v == 3) p.PaintGroupPanel(c, r, true);
         c->PopClipRegion();
       }},
      {"PaintGroupBoxBorder, PaintGroupBoxCaptionForPosition (top, bottom, left, right)", 40, 30, 8,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         c->PushClipRegion();
         Ground(c, r, clBtnFace);
         // Cells 0 to 3 pass 0 to 3 to PaintGroupBoxBorder, and cells 4 to 7 pass the same 0 to 3
         // as the caption position.
         if (v < 4)
           p.PaintGroupBoxBorder(c, r, v, vxAllBorders);
         else
           p.PaintGroupBoxCaptionForPosition(c, r, v - 4);
         c->PopClipRegion();
       }},
      {"PaintGroupBoxContent, PaintGroupBoxBackground, PaintGroupPanelBorder, PaintGroupBoxCaption", 40, 30, 4,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         c->PushClipRegion();
         Ground(c, r, clBtnFace);
         // Each call is grounded and clipped alone, so one drawing cannot mark another's cell.
         if (v == 0) p.PaintGroupBoxContent(c, r, r);
         if (v == 1) p.PaintGroupBoxBackground(c, nullptr, r, clBtnFace, clWindow);
         if (v == 2) p.PaintGroupPanelBorder(c, r);
         if (v == 3) p.PaintGroupBoxCaption(c, r, vxgcpTop);
         c->PopClipRegion();
       }},
      {"PaintTrackBarTrackBorder", 80, 8, 1,
       [](TPainter p, TvxCanvas* c, const TRect& r, int) { p.PaintTrackBarTrackBorder(c, r); }},
      {"PaintTrackBarTrack (horizontal, vertical)", 80, 20, 2,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         // A 4-pixel track, horizontal at 8 pixels down or vertical at 38 pixels across the 80 by
         // 20 cell.
         const TRect track = v == 0 ? vxRectWithTopAndHeight(r, r.Top + 8, 4) : vxRectWithLeftAndWidth(r, r.Left + 38, 4);
         p.PaintTrackBarTrack(c, track, {}, false, true, v == 0, clWindow);
       }},
      {"PaintTrackBarThumb (pointed up/down, box; horizontal, vertical)", 44, 44, 6,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         const bool horizontal = v < 3;
         // A 20 by 36 thumb, upright for the horizontal cells and turned for the others; the
         // painter may adjust it in place before it is painted.
         TRect thumb = horizontal ? TRect(r.Left + 12, r.Top + 4, r.Left + 32, r.Top + 40)
                                  : TRect(r.Left + 4, r.Top + 12, r.Left + 40, r.Top + 32);
         // v % 3 passes 0, 1 or 2 as the thumb's kind to both calls.
         p.CorrectTrackBarThumbBounds(c, thumb, horizontal, v % 3);
         p.PaintTrackBarThumb(c, thumb, vxbsNormal, horizontal, v % 3, clBtnFace);
       }},
      {"PaintSplitter (horizontal, vertical; normal, highlighted)", 40, 40, 4,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         Ground(c, r, clBtnFace);
         const bool horizontal = v % 2 == 0;
         // Even cells are horizontal, odd ones vertical; cells 2 and 3 pass true as the
         // highlighted flag.
         const TRect splitter = horizontal ? vxRectWithTopAndHeight(r, r.Top + 18, 4)
                                           : vxRectWithLeftAndWidth(r, r.Left + 18, 4);
         p.PaintSplitter(c, splitter, v >= 2, false, horizontal);
       }},
      {"PaintLayoutControlBackground, PaintPrintPreviewBackground, PaintPrintPreviewPage (selected, not)", 50, 40,
       4,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         if (v == 0) p.PaintLayoutControlBackground(c, r);
         if (v == 1) p.PaintPrintPreviewBackground(c, r);
         // Both page cells draw the background first; cell 2 passes true and cell 3 false.
         if (v >= 2) {
           p.PaintPrintPreviewBackground(c, r);
           const TRect bounds = vxInflatedRect(r, -6, -4);
           p.PaintPrintPreviewPage(c, bounds, vxInflatedRectBy(bounds, -2, -2, -4, -4), v == 2, true);
         }
       }},
      {"PaintSideArrows (left, right, both)", 60, 20, 3,
       [](TPainter p, TvxCanvas* c, const TRect& r, int v) {
         Ground(c, r, clBtnFace);
         // v + 1 passes 1, 2 or 3 for the three cells.
         p.PaintSideArrows(c, r, v + 1, 10, clWindowText);
       }},
  };
}

}  // namespace

// Registers five sheets named "painter_<name>_colours", "_buttons", "_headers", "_bars" and
// "_parts"; each element list is built when its sheet is built, not here. Returns true so it can
// initialise a variable at namespace scope.
bool RegisterPainterSheets(const char* name, TvxLookAndFeelPainterClass painter, TSheetLook look) {
  const String prefix = String("painter_") + name + "_";
  RegisterSheet((prefix + "colours").c_str(), [painter](TForm* page) { LayOut(page, painter, ColourElements()); },
                look);
  RegisterSheet((prefix + "buttons").c_str(), [painter](TForm* page) { LayOut(page, painter, ButtonElements()); },
                look);
  RegisterSheet((prefix + "headers").c_str(), [painter](TForm* page) { LayOut(page, painter, HeaderElements()); },
                look);
  RegisterSheet((prefix + "bars").c_str(), [painter](TForm* page) { LayOut(page, painter, BarElements()); }, look);
  RegisterSheet((prefix + "parts").c_str(), [painter](TForm* page) { LayOut(page, painter, PartElements()); },
                look);
  return true;
}

namespace {

// Each call returns true, so the && chain runs all three registrations, in this order.
const bool registered = RegisterPainterSheets("base", &TvxCustomLookAndFeelPainter::Painter()) &&
                        RegisterPainterSheets("standard", &TvxStandardLookAndFeelPainter::Painter()) &&
                        RegisterPainterSheets("flat", &TvxFlatLookAndFeelPainter::Painter());

}  // namespace
}  // namespace gallery
