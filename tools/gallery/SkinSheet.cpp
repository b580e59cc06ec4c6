// The skin sheets: one page per registered skin ("skin_Black", ...), every
// part drawn by that skin's painter: push buttons, editor buttons, check
// boxes and radio buttons in each state, scroll bars, headers, borders,
// group boxes, progress and track bars, the clock, navigator glyphs and the
// skin's colours.
#include "foundation/vxLookAndFeelPaintersRegistry.h"
#include "skins/vdSkinsDefaultPainters.h"
#include "tools/ColorContrast.h"
#include "tools/gallery/Gallery.h"
#include "tools/skingen/SkinCatalog.h"

namespace skin_sheet {

using gallery::TPaintedArea;

// The two arrays run in step: entry s names and gives the state of column s, and every loop over
// them counts to five.
const char* const kStates[] = {"default", "normal", "hot", "pressed", "disabled"};
const TvxButtonState kStateValues[] = {vxbsDefault, vxbsNormal, vxbsHot, vxbsPressed, vxbsDisabled};

// Starts the skins, then returns the painter registered under the given name; the Office11 painter
// is the value used when no style-painter registry is returned, and it is the start value handed
// to the registry's lookup by name.
const TvxCustomLookAndFeelPainter& SkinPainter(const String& name) {
  gallery::StartSkins();
  TvxLookAndFeelPainterClass painter = &TvxOffice11LookAndFeelPainter::Painter();
  if (TvxExtendedStylePainters* registry = vxGetStylePainterRegistry()) registry->FindPainterByName(name, painter);
  return *painter;
}

// The parts of a scroll bar side by side, each in one state: the track
// under all, the two arrows, the thumb and a pressed page area.
void PaintScrollParts(TvxCanvas* canvas, const TvxCustomLookAndFeelPainter& painter, const TRect& r,
                      TvxButtonState state) {
  // The horizontal track is painted first so the parts land on it: the line-up arrow at the left,
  // the thumb 24 px in, a page area 66 px in, and the line-down arrow flush right (for a 130-wide
  // rect, at Left + 113).
  painter.PaintScrollBarTrack(canvas, r, true);
  painter.PaintScrollBarElement(canvas, true, Bounds(r.Left, r.Top, 17, 17), sbpLineUp, state);
  painter.PaintScrollBarElement(canvas, true, Bounds(r.Left + 24, r.Top, 36, 17), sbpThumbnail, state);
  painter.PaintScrollBarElement(canvas, true, Bounds(r.Left + 66, r.Top, 30, 17), sbpPageDown, state);
  painter.PaintScrollBarElement(canvas, true, Bounds(r.Right - 17, r.Top, 17, 17), sbpLineDown, state);
  // The vertical bar starts 24 px below the horizontal one and is 100 px tall; for the row at y
  // 210 it reaches y 334, above the frames at 350.
  const TRect vertical = Bounds(r.Left, r.Top + 24, 17, 100);
  painter.PaintScrollBarTrack(canvas, vertical, false);
  painter.PaintScrollBarElement(canvas, false, Bounds(vertical.Left, vertical.Top, 17, 17), sbpLineUp, state);
  painter.PaintScrollBarElement(canvas, false, Bounds(vertical.Left, vertical.Top + 30, 17, 36), sbpThumbnail, state);
  painter.PaintScrollBarElement(canvas, false, Bounds(vertical.Left, vertical.Bottom - 17, 17, 17), sbpLineDown,
                                state);
}

// The sheet's labels lie on the skin's form: black, or white where black
// does not read on it (a dark skin).
TColor LabelColor(const TvxCustomLookAndFeelPainter& p) {
  // The skin's form colour is sampled by letting the painter fill a one-pixel 32-bit bitmap and
  // reading that pixel back.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(1, 1, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  TCanvas canvas;
  canvas.SetHandle(dc);
  {
    TvxCanvas v(&canvas);
    p.PaintFormClientArea(&v, TRect(0, 0, 1, 1));
  }
  const COLORREF form = GetPixel(dc, 0, 0);
  // The handle is detached before the DC is deleted, so the TCanvas no longer refers to it.
  canvas.SetHandle(nullptr);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  // A COLORREF keeps red in its low byte; it is repacked as 0xRRGGBB for the contrast check, so
  // pure red, 0x0000FF as a COLORREF, becomes 0xFF0000. If black reaches kNormalText against it,
  // labels are black; otherwise they are white.
  const uint32_t rgb = uint32_t(GetRValue(form)) << 16 | uint32_t(GetGValue(form)) << 8 | GetBValue(form);
  return colorcontrast::Contrast(rgb, 0) >= colorcontrast::kNormalText ? clBlack : clWhite;
}

// The states, one column each, from x = 120 on, 150 apart.
void StateRow(TCanvas* c, TvxCanvas* canvas, int y, const char* title, TColor ink,
              const std::function<void(TvxCanvas*, const TRect&, TvxButtonState)>& paint) {
  gallery::Caption(c, 8, y + 4, title, ink);
  // Column s starts at x = 120 + 150·s and is 130 by 24, so the disabled column (s = 4) starts at
  // x 720.
  for (int s = 0; s < 5; ++s) paint(canvas, Bounds(120 + s * 150, y, 130, 24), kStateValues[s]);
}

// The form background is filled over the whole page first; everything after is drawn on top of it,
// and the label ink is taken from that same form colour.
void PaintSheet(TCanvas* c, const TvxCustomLookAndFeelPainter& p) {
  TvxCanvas canvas(c);
  // The page's background is the skin's form.
  p.PaintFormClientArea(&canvas, TRect(0, 0, gallery::kPageWidth, gallery::kPageHeight));
  const TColor ink = LabelColor(p);
  const auto Caption = [c, ink](int x, int y, const String& text) { gallery::Caption(c, x, y, text, ink); };
  // The state names sit at y 4, above the first row at y 22.
  for (int s = 0; s < 5; ++s) Caption(120 + s * 150, 4, kStates[s]);
  StateRow(c, &canvas, 22, "Push button", ink, [&](TvxCanvas* v, const TRect& r, TvxButtonState s) {
    p.PaintPushButton(v, r, "&Next >", s, true, clDefault, clDefault, false);
  });
  StateRow(c, &canvas, 52, "Edit buttons", ink, [&](TvxCanvas* v, const TRect& r, TvxButtonState s) {
    // Eight edit-button kinds, 16 px apart, fill 128 of the cell's 130 px.
    for (int kind = 0; kind < 8; ++kind) p.PaintEditButton(v, Bounds(r.Left + kind * 16, r.Top, 16, 22), kind, s, 1);
  });
  StateRow(c, &canvas, 82, "Check, radio", ink, [&](TvxCanvas* v, const TRect& r, TvxButtonState s) {
    const TSize box = p.CheckBoxGlyphExtent();
    // The three check states are drawn 22 px apart, so the grayed box (state 2) is 44 px in; the
    // radio buttons, unchecked then checked, follow at 70 and 92.
    for (int check = 0; check < 3; ++check)
      p.PaintCheckBox(v, Bounds(r.Left + check * 22, r.Top + 2, box.cx, box.cy), s, TvxCheckBoxState(check));
    p.PaintRadioButton(v, r.Left + 70, r.Top + 2, s, false, false, clDefault);
    p.PaintRadioButton(v, r.Left + 92, r.Top + 2, s, true, false, clDefault);
  });
  StateRow(c, &canvas, 112, "Header", ink, [&](TvxCanvas* v, const TRect& r, TvxButtonState s) {
    p.PaintHeader(v, r, vxInflatedRect(r, -4, 0), 0, vxAllBorders, s, taLeftJustify, tlCenter, false, true, "Column",
                  nullptr, p.HeaderTextColor(), clDefault, nullptr);
  });
  StateRow(c, &canvas, 142, "Navigator", ink, [&](TvxCanvas* v, const TRect& r, TvxButtonState s) {
    for (int i = 0; i < 5; ++i) {
      const TRect button = Bounds(r.Left + i * 26, r.Top, 24, 24);
      p.PaintNavigatorPushButton(v, button, s);
      p.PaintNavigatorButtonGlyph(v, nullptr, 0, i, vxInflatedRect(button, -4, -4), s != vxbsDisabled, false);
    }
  });
  StateRow(c, &canvas, 172, "Track bar thumb", ink, [&](TvxCanvas* v, const TRect& r, TvxButtonState s) {
    const TSize thumb = p.TrackBarThumbExtent(true);
    for (int shape = 0; shape < 3; ++shape)
      p.PaintTrackBarThumb(v, Bounds(r.Left + shape * 30, r.Top, thumb.cx, thumb.cy), s, true, shape, clDefault);
  });

  Caption(8, 210, "Scroll bars");
  // Scroll bars start at s = 1, so the default column stays empty and bars begin at x 270.
  for (int s = 1; s < 5; ++s) PaintScrollParts(&canvas, p, Bounds(120 + s * 150, 210, 130, 17), kStateValues[s]);

  // Frames and panels.
  p.PaintBorder(&canvas, Bounds(160, 350, 120, 50));
  Caption(166, 366, "Border");
  // The caption band covers the top edge, so the border below it is painted with every side but
  // the top.
  p.PaintGroupBoxCaption(&canvas, Bounds(300, 350, 180, 20), vxgcpTop);
  p.PaintGroupBoxBorder(&canvas, Bounds(300, 370, 180, 60), vxgcpTop, vxAllBorders & ~vxBorder(bTop));
  Caption(308, 353, "Group box");
  p.PaintGroupPanel(&canvas, Bounds(500, 350, 140, 80), true);
  Caption(508, 358, "Group panel");
  p.PaintSplitter(&canvas, Bounds(660, 350, 140, 8), false, false, true);
  p.PaintSplitter(&canvas, Bounds(660, 366, 140, 8), true, false, true);
  p.PaintSizeGrip(&canvas, Bounds(820, 350, p.SizeGripExtent().cx, p.SizeGripExtent().cy));
  p.PaintLabelLine(&canvas, Bounds(660, 390, 200, 2), clDefault, clDefault, false);
  p.PaintSeparator(&canvas, Bounds(660, 400, 200, 10), false);

  // Bars.
  p.PaintProgressBarFrame(&canvas, Bounds(160, 450, 300, 20), false);
  // The chunk spans 180 of the frame's 300 px, inset 2 px on each side.
  p.PaintProgressBarChunk(&canvas, vxInflatedRect(Bounds(160, 450, 180, 20), -2, -2), false);
  const TRect track = Bounds(500, 458, 300, p.TrackBarTrackThickness());
  p.PaintTrackBarTrack(&canvas, track, Bounds(560, track.Top, 80, track.Height()), true, true, true, clDefault);

  // Expanders, clock and group expand buttons.
  const int extent = p.ExpandButtonExtent();
  p.PaintExpandButton(&canvas, Bounds(160, 490, extent, extent), false, clDefault);
  p.PaintExpandButton(&canvas, Bounds(180, 490, extent, extent), true, clDefault);
  p.PaintGroupBoxExpandButton(&canvas, Bounds(210, 490, 20, 20), vxbsNormal, true, raNone);
  p.PaintGroupBoxExpandButton(&canvas, Bounds(240, 490, 20, 20), vxbsHot, true, raPlus90);
  // A fixed time keeps the clock face the same on every run.
  p.PaintClockFace(&canvas, Bounds(300, 490, 100, 100), EncodeTime(10, 8, 36, 0), clWindow);
  p.PaintFilterDropDownButton(&canvas, Bounds(420, 490, 16, 20), vxbsNormal, false);
  p.PaintFilterDropDownButton(&canvas, Bounds(440, 490, 16, 20), vxbsHot, true);
  p.PaintFilterCloseButton(&canvas, Bounds(460, 490, 16, 16), vxbsNormal);
  p.PaintTabCloseButton(&canvas, Bounds(480, 490, 16, 16), vxbsHot);

  // The skin's colours.
  const std::pair<const char*, TColor> colours[] = {
      {"Content", p.ContentColor()},     {"Content text", p.ContentTextColor()},
      {"Header", p.HeaderColor()},       {"Header text", p.HeaderTextColor()},
      {"Selection", p.SelectionColor()}, {"Selection text", p.SelectionTextColor()},
      {"Frame", p.ContainerFrameColor(false)}, {"Hyperlink", p.HyperLinkTextColor()},
      {"Editor", p.EditorBackgroundColor(eckNormal)}, {"Editor text", p.EditorTextColor(eckNormal)}};
  for (int i = 0; i < 10; ++i) {
    // Five swatches to a row, 96 px apart: for i = 7, column 2 and row 1 give x 692, y 580.
    const TRect swatch = Bounds(500 + (i % 5) * 96, 530 + (i / 5) * 50, 88, 22);
    canvas.FillAreaWithColor(swatch, colours[i].second);
    Caption(swatch.Left, swatch.Bottom + 2, colours[i].first);
  }
  // This line at y 720 is the one checked for readability in ExpectGlyphsAndGrayedBoxes.
  Caption(8, 720, String("Painter ") + p.ClassName());
}

// What must look different on a skin's sheet: in each state, every edit
// button with a glyph against the plain one (kind 2), and the grayed check
// box against the unchecked one.
void ExpectGlyphsAndGrayedBoxes(const TvxCustomLookAndFeelPainter& p) {
  // Every rect here must match where PaintSheet draws: edit buttons in the row at y 52, kind k at
  // x + 16·k, with kind 2 as the plain reference and kind 3 not compared; check boxes at y 84 (row
  // 82 plus 2), the grayed one 44 px in; the push button's caption area from y 25.
  const TSize box = p.CheckBoxGlyphExtent();
  // The loop covers all five columns, default and disabled included.
  for (int s = 0; s < 5; ++s) {
    const int x = 120 + s * 150;
    for (int kind : {0, 1, 4, 5, 6, 7})
      gallery::ExpectDifferent(Bounds(x + kind * 16, 52, 16, 22), Bounds(x + 2 * 16, 52, 16, 22),
                               "the plain edit button and the one of kind " + std::to_string(kind) + ", " +
                                   kStates[s]);
    // The unchecked box (state 0) at the column's left edge is compared with the grayed one (state
    // 2) 44 px to its right.
    gallery::ExpectDifferent(Bounds(x, 84, box.cx, box.cy), Bounds(x + 44, 84, box.cx, box.cy),
                             String("the unchecked and the grayed check box, ") + kStates[s]);
    // A disabled caption is meant to fade.
    if (kStateValues[s] != vxbsDisabled)
      gallery::ExpectReadable(Bounds(x + 4, 25, 122, 18), colorcontrast::kLegible,
                              String("the push button's caption, ") + kStates[s]);
  }
  // The sheet's own labels read on the skin's form.
  gallery::ExpectReadable(Bounds(8, 26, 90, 14), colorcontrast::kLegible, "the label of the push buttons' row");
  // The painter's name is the text drawn at (8, 720).
  gallery::ExpectReadable(Bounds(8, 720, 200, 14), colorcontrast::kLegible, "the painter's name");
  // The disabled column fades; its header differs from the normal one.
  gallery::ExpectDisabled(Bounds(120 + 4 * 150, 22, 130, 180));
  // x 270 is the normal column and x 720 the disabled one, both in the header row at y 112.
  gallery::ExpectDifferent(Bounds(270, 112, 130, 24), Bounds(720, 112, 130, 24), "the header normal and disabled");
  // The push button's states, side by side.
  for (int s = 0; s < 4; ++s)
    gallery::ExpectDifferent(Bounds(120 + s * 150, 22, 130, 24), Bounds(270 + s * 150, 22, 130, 24),
                             String("the push button ") + kStates[s] + " and " + kStates[s + 1]);
}

// Runs during static initialisation and registers one "skin_" sheet per catalog entry, naming a
// user skin "UserSkin".
const bool registered = [] {
  for (const TSkinEntry& entry : SkinEntries()) {
    const String name = IsUserSkin(entry) ? String("UserSkin") : String(entry.Name);
    // The name is captured by value, so each sheet keeps its own copy after the loop moves on; the
    // expectations are registered before the painted area, and the painter is looked up by name
    // again on every paint.
    gallery::RegisterSheet(("skin_" + name).c_str(), [name](TForm* page) {
      ExpectGlyphsAndGrayedBoxes(SkinPainter(name));
      new TPaintedArea(page, TRect(0, 0, gallery::kPageWidth, gallery::kPageHeight),
                       [name](TCanvas* c) { PaintSheet(c, SkinPainter(name)); });
    });
  }
  // The value only lets the registration run as an initialiser.
  return true;
}();

}  // namespace skin_sheet
