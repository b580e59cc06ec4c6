// The control foundation's canvas sheet: the 3-D edges, frames on chosen
// sides, tiling from a grid anchored at the origin, clipping, the text
// alignments and flags, embossed disabled text, and text turned by quarter
// turns.
#include <memory>

#include "foundation/vxGraphics.h"
#include "tools/gallery/Gallery.h"

namespace foundation_sheet {

using gallery::Caption;
using gallery::TPaintedArea;

// A 16 x 16 tile that shows its own cell: a light gradient with a dark
// line along its top and left edges and a red 3 x 3 mark at its top-left
// corner, so the grid and its origin can be seen.
TBitmap* Tile() {
  // Built once; every later call returns the same bitmap, which lives until program exit.
  static std::unique_ptr<TBitmap> tile;
  if (tile) return tile.get();
  tile = std::make_unique<TBitmap>();
  tile->SetPixelFormat(pf32bit);
  tile->SetSize(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Red falls with y and green with x: pixel (15, 15) is RGB(190, 190, 255).
      COLORREF color = RGB(250 - 4 * y, 250 - 4 * x, 255);
      if (x == 0 || y == 0) color = RGB(40, 60, 140);
      // Applied after the edge colour, so the red mark wins in the 3 x 3 corner where the two
      // lines meet.
      if (x < 3 && y < 3) color = RGB(220, 0, 0);
      SetPixelV(tile->Canvas()->Handle(), x, y, color);
    }
  return tile.get();
}

void Edges(TForm* page) {
  new TPaintedArea(page, TRect(10, 10, 490, 120), [](TCanvas* c) {
    Caption(c, 0, 0, "DrawEdge3D: raised/sunken, outer/inner, both nested; two-tone single sides");
    TvxCanvas canvas(c);
    struct Edge {
      const char* name;
      bool sunken, outer;
    } edges[] = {{"raised outer", false, true}, {"raised inner", false, false},
                 {"sunken outer", true, true},  {"sunken inner", true, false}};
    for (int i = 0; i < 4; ++i) {
      // Cells are 70 px wide on an 80 px step, so i = 3 ends at 314 and leaves 324 free for the
      // button and field pair.
      const TRect r(4 + i * 80, 34, 74 + i * 80, 70);
      Caption(c, r.Left, 18, edges[i].name);
      canvas.DrawEdge3D(r, edges[i].sunken, edges[i].outer, vxAllBorders);
    }
    Caption(c, 324, 18, "button / field");
    TRect button(324, 34, 394, 70), field(404, 34, 474, 70);
    canvas.DrawEdge3D(button, false, true, vxAllBorders);
    // The inner edge sits one pixel inside the outer one, so the two nest into a 2 px edge: raised
    // for the button, sunken for the field.
    canvas.DrawEdge3D(vxInflatedRect(button, -1, -1), false, false, vxAllBorders);
    canvas.DrawEdge3D(field, true, true, vxAllBorders);
    canvas.DrawEdge3D(vxInflatedRect(field, -1, -1), true, false, vxAllBorders);
    const TvxBorders sides[] = {vxBorder(bLeft), vxBorder(bTop), vxBorder(bRight), vxBorder(bBottom)};
    // One side per cell, with a band 3 px wide in navy and red.
    for (int i = 0; i < 4; ++i)
      canvas.DrawTwoToneBorders(TRect(4 + i * 80, 78, 74 + i * 80, 104), clNavy, clRed, sides[i], 3);
    canvas.DrawTwoToneBorders(TRect(324, 78, 474, 104), clNavy, clRed, vxAllBorders, 3);
  });
}

void Frames(TForm* page) {
  new TPaintedArea(page, TRect(500, 10, 990, 120), [](TCanvas* c) {
    Caption(c, 0, 0, "FillAreaWithFrame: width 1, 3 and 6 on chosen sides, over a colour or the tile");
    TvxCanvas canvas(c);
    struct Frame {
      int width;
      TvxBorders borders;
    } frames[] = {{1, vxAllBorders},
                  {3, vxAllBorders},
                  {6, TvxBorders(vxBorder(bLeft) | vxBorder(bTop))},
                  {6, TvxBorders(vxBorder(bRight) | vxBorder(bBottom))},
                  {3, TvxBorders(vxBorder(bLeft) | vxBorder(bRight))}};
    for (int i = 0; i < 5; ++i) {
      // Cells are 86 px wide on a 96 px step; the second row is the same cell moved 46 px down,
      // from 18..58 to 64..104.
      const TRect r(4 + i * 96, 18, 90 + i * 96, 58);
      // The top row fills with a plain colour and no bitmap; the row below uses the tile with
      // clNone and a maroon frame.
      canvas.FillAreaWithFrame(r, {nullptr, RGBColor(255, 250, 205)}, false, frames[i].width, clGreen,
                               frames[i].borders);
      canvas.FillAreaWithFrame(vxShiftedRect(r, 0, 46), {Tile(), clNone}, false, frames[i].width, clMaroon,
                               frames[i].borders);
    }
  });
}

void Tiling(TForm* page) {
  new TPaintedArea(page, TRect(10, 128, 490, 290), [](TCanvas* c) {
    Caption(c, 0, 0, "Tiling a 16 x 16 picture (red corner = tile origin): from the origin, from x = 8,");
    Caption(c, 0, 14, "and with the origin moved so that the area starts at -8, -8; then a clip with a hole,");
    Caption(c, 0, 134, "its lowest band inverted and a focus frame round it");
    TvxCanvas canvas(c);
    canvas.FillAreaWithBitmap({4, 34, 100, 130}, Tile(), false);
    // The left edge 120 is 8 past a multiple of 16, so this area starts halfway into a tile,
    // unlike the one at 4.
    canvas.FillAreaWithBitmap({120, 34, 216, 130}, Tile(), false);
    // The saved DC state lets PopSavedDC undo the origin change before the clip demo.
    canvas.PushSavedDC();
    const TPoint origin = canvas.QueryWindowOrigin();
    canvas.ApplyWindowOrigin({origin.X - 244, origin.Y - 42});  // logical (-8, -8) is (236, 34)
    // Logically it spans -8..88, which on the device is 236..332 by 34..130, the same size as the
    // two areas beside it.
    canvas.FillAreaWithBitmap({-8, -8, 88, 88}, Tile(), false);
    canvas.PopSavedDC();
    canvas.PushClipRegion();
    // A 40 x 40 hole inside the 88 x 96 fill, which the green fill skips.
    canvas.ExcludeRectFromClip({380, 60, 420, 100});
    canvas.FillAreaWithColor({356, 34, 444, 130}, RGBColor(80, 160, 80));
    // The clip is restored before the inversion, so the inverted bottom 16 px band also crosses
    // the hole's column.
    canvas.PopClipRegion();
    canvas.InvertArea({356, 114, 444, 130});
    // The focus frame lies 2 px outside the green area on every side.
    canvas.DrawFocusFrame({354, 32, 446, 132});
  });
}

void Text(TForm* page) {
  new TPaintedArea(page, TRect(500, 128, 990, 420), [](TCanvas* c) {
    Caption(c, 0, 0, "OutputText: nine alignments (single line), word break, ellipses, disabled (embossed)");
    TvxCanvas canvas(c);
    const TvxTextFlags horz[] = {vxtfAlignLeft, vxtfAlignHCenter, vxtfAlignRight};
    const TvxTextFlags vert[] = {vxtfAlignTop, vxtfAlignVCenter, vxtfAlignBottom};
    canvas.FontObject()->SetName("Tahoma");
    // A negative height asks for the character height rather than the cell height, in the usual
    // Windows font convention.
    canvas.FontObject()->SetHeight(-11);
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column) {
        // Cells are 74 x 30 on an 80 x 34 grid; the column picks the horizontal flag and the row
        // the vertical one.
        const TRect r(4 + column * 80, 18 + row * 34, 78 + column * 80, 48 + row * 34);
        canvas.FillAreaWithColor(r, clWindow);
        canvas.FontObject()->SetColor(clWindowText);
        // A clear brush keeps the text from painting its own background over the filled cell.
        canvas.BrushObject()->SetStyle(bsClear);
        // Placed inside the cell's margin, as a control places its text:
        // flush right and bottom, a glyph would touch the cell's edge.
        canvas.OutputText("Text", vxInflatedRect(r, -3, -2), TvxTextFlags(horz[column] | vert[row] | vxtfSingleLine));
      }
    struct Sample {
      const char* text;
      TvxTextFlags flags;
      bool enabled;
    } samples[] = {
        {"Word break keeps whole words on their lines", vxtfWordBreak, true},
        {"End ellipsis cuts a line that is too long", TvxTextFlags(vxtfSingleLine | vxtfEndEllipsis), true},
        {"C:\\Program Files\\Quillor\\Pro\\setup.log", TvxTextFlags(vxtfSingleLine | vxtfPathEllipsis), true},
        {"&Prefix shown", TvxTextFlags(vxtfSingleLine | vxtfShowPrefix), true},
        {"Disabled, embossed", vxtfSingleLine, false},
        {"Disabled word break in a narrow box", vxtfWordBreak, false},
    };
    for (int i = 0; i < 6; ++i) {
      // i % 2 picks the column and i / 2 the row: i = 5 gives 370..482 by 118..162.
      const TRect r(250 + (i % 2) * 120, 18 + (i / 2) * 50, 362 + (i % 2) * 120, 62 + (i / 2) * 50);
      // The two disabled samples, i = 4 and 5, sit on button face so their embossing shows.
      canvas.FillAreaWithColor(r, i >= 4 ? clBtnFace : clWindow);
      canvas.FontObject()->SetColor(clWindowText);
      canvas.BrushObject()->SetStyle(bsClear);
      canvas.OutputText(samples[i].text, r, samples[i].flags, samples[i].enabled);
    }
    Caption(c, 4, 124, "Vertical placement of word-wrapped text: top, centre, bottom");
    for (int i = 0; i < 3; ++i) {
      // The boxes are 80 px tall, with room for the wrapped lines to sit visibly at the top,
      // centre or bottom.
      const TRect r(4 + i * 80, 140, 78 + i * 80, 220);
      canvas.FillAreaWithColor(r, clWindow);
      canvas.FontObject()->SetColor(clWindowText);
      canvas.BrushObject()->SetStyle(bsClear);
      canvas.OutputText("Three short lines of text", r, TvxTextFlags(vxtfWordBreak | vert[i]));
    }
  });
}

void RotatedText(TForm* page) {
  new TPaintedArea(page, TRect(10, 298, 490, 420), [](TCanvas* c) {
    Caption(c, 0, 0, "OutputTextEx rotated: none, a quarter turn anticlockwise, clockwise, a half turn");
    TvxCanvas canvas(c);
    canvas.FontObject()->SetName("Tahoma");
    canvas.FontObject()->SetHeight(-13);
    // The quarter turns get tall 20 x 96 areas; no turn and the half turn get wide 100 x 20 areas.
    const TRect areas[] = {{4, 20, 104, 40}, {120, 20, 140, 116}, {160, 20, 180, 116}, {200, 20, 300, 40}};
    const TvxRotation rotations[] = {raNone, raPlus90, raMinus90, ra180};
    for (int i = 0; i < 4; ++i) {
      // The tile behind each sample shows the area's bounds, with the grid origin marked by the
      // red corners.
      canvas.FillAreaWithBitmap(areas[i], Tile(), false);
      canvas.FontObject()->SetColor(clBlack);
      canvas.OutputTextEx("Rotated", areas[i], TvxTextFlags(vxtfAlignHCenter | vxtfAlignVCenter | vxtfSingleLine),
                          true, rotations[i]);
    }
  });
}

// The five builders each add their own painted area, and the rectangles they use do not overlap.
const bool registered = gallery::RegisterSheet("foundation", [](TForm* page) {
  Edges(page);
  Frames(page);
  Tiling(page);
  Text(page);
  RotatedText(page);
});

}  // namespace foundation_sheet
