// The multi-line text layout over real GDI: parameters from real font
// metrics, the end ellipsis, the highlight colours, the tiny-text pattern,
// justification, measuring, and the wide text functions at the
// platform's 4096-character and 16-bit limits. Text is the raster
// "MS Sans Serif", drawn without smoothing, so that ink is exactly the text
// colour. The last test draws every look onto a picture sheet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "PinnedSystemColors.h"
#include "PixelBounds.h"
#include "foundation/vdCore.h"
#include "foundation/vdGDIPlusClasses.h"
#include "foundation/vxDrawTextUtils.h"
#include "foundation/vxGraphics.h"
#include "foundation/vxModules.h"
#include "platform/Streams.h"

namespace text_paint_test {

namespace {

// Pure, distinct colours, so Bounds can pick out exactly the pixels of one role: paper, text ink,
// window colour, highlight back and highlight text.
constexpr COLORREF kPaper = RGB(255, 255, 255), kInk = RGB(0, 0, 0);
constexpr COLORREF kWindow = RGB(0, 200, 0);
constexpr COLORREF kMarkBack = RGB(255, 0, 0), kMarkText = RGB(0, 0, 255);

// A 32-bit bitmap filled with paper, whose canvas uses the font in ink colour. It gives the DC,
// single pixels, colour bounds, GDI text widths and the two layout calls with the defaults these
// tests share.
struct Sheet {
  TBitmap bitmap;
  TFont font;

  Sheet(int width, int height, const char* face = "MS Sans Serif", int fontHeight = -11) {
    // With 32 bits per pixel, each scan line is an array of uint32_t that At indexes by x.
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(width, height);
    font.SetName(face);
    font.SetHeight(fontHeight);
    font.SetColor(TColor(kInk));
    bitmap.Canvas()->Font()->Assign(&font);
    bitmap.Canvas()->Brush()->SetColor(TColor(kPaper));
    bitmap.Canvas()->FillRect(TRect(0, 0, width, height));
  }
  HDC DC() { return bitmap.Canvas()->Handle(); }
  COLORREF At(int x, int y) {
    // Pixels sit in memory as blue, green, red, alpha, so blue is the low byte of the 32-bit
    // value. The value is repacked as a COLORREF: for example, 0x00FF0000 gives RGB(255, 0, 0).
    const uint32_t bgra = static_cast<const uint32_t*>(bitmap.ScanLine(y))[x];
    return RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF);
  }
  TRect Bounds(COLORREF color) {
    // The smallest rectangle holding every pixel of the colour. It is empty when no pixel matches.
    return PixelBounds(bitmap.Width(), bitmap.Height(), [&](int x, int y) { return At(x, y) == color; });
  }
  std::vector<COLORREF> Pixels() {
    std::vector<COLORREF> out;
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x) out.push_back(At(x, y));
    return out;
  }
  int Width(const std::u16string& text) {
    SIZE size{};
    // char16_t and Windows wchar_t are both 16-bit UTF-16 units, so the data is passed as it is.
    GetTextExtentPoint32W(DC(), reinterpret_cast<const wchar_t*>(text.data()), int(text.size()), &size);
    return size.cx;
  }
  int Paint(const std::u16string& text, TRect rect, TvxTextLayoutFlags flags, int markStart = 0, int markLength = 0,
            TColor markBack = clNone, TColor markText = clNone, int maxRows = 0) {
    // The highlight colours default to clNone and maxRows to 0, with the trailing arguments fixed
    // for every paint.
    return vxPaintMultilineText(DC(), text, rect, flags, markStart, markLength, &font, markBack, markText, maxRows, 0,
                                0, clDefault, 1.0f);
  }
  // Measuring flags: rect gets the text's rectangle.
  int Measure(const std::u16string& text, TRect& rect, TvxTextLayoutFlags flags) {
    return vxPaintMultilineText(DC(), text, rect, flags, 0, 0, &font, clNone, clNone, 0, 0, 0, clDefault, 1.0f);
  }
};

TEST(TextPaint, ParametersComeFromTheSelectedFont) {
  // Tahoma at 20 pixels, read at scale 1 and at scale 2.
  Sheet sheet(10, 10, "Tahoma", -20);
  TEXTMETRICW tm{};
  GetTextMetricsW(sheet.DC(), &tm);
  TvxTextLayoutParams plain, leading;
  vxInitTextParams(sheet.DC(), vxtlEndEllipsis, plain, 1.0f);
  vxInitTextParams(sheet.DC(), vxtlExternalLeading, leading, 2.0f);
  // Without vxtlExternalLeading, both the row height and the pitch are the font's tmHeight.
  EXPECT_EQ(plain.RowHeight, tm.tmHeight);
  EXPECT_EQ(plain.RowPitch, tm.tmHeight);
  // The leading flag adds tmExternalLeading to the pitch, and the factor 2.0 doubles the whole
  // pitch.
  EXPECT_EQ(leading.RowPitch, 2 * (tm.tmHeight + tm.tmExternalLeading));
  // The ellipsis width is measured only when vxtlEndEllipsis is among the flags, and it is 0
  // otherwise.
  EXPECT_EQ(plain.EllipsisWidth, sheet.Width(u"..."));
  EXPECT_EQ(leading.EllipsisWidth, 0);
  EXPECT_EQ(plain.OnePixel, 1);
}

TEST(TextPaint, TheLastVisibleRowEndsInAnEllipsis) {
  const std::u16string text = u"alpha beta gamma delta epsilon";
  Sheet ours(120, 20), expected(120, 20);
  TvxTextLayoutParams params;
  vxInitTextParams(ours.DC(), vxtlEndEllipsis, params, 1.0f);
  // One row high, so the first row is also the last visible one.
  const TRect rect(0, 0, 80, params.RowPitch);
  ours.Paint(text, rect, vxtlWordWrap | vxtlEndEllipsis);

  // The row "alpha beta gamma " is cut to what fits beside "...".
  int fit = 0;
  while (expected.Width(text.substr(0, size_t(fit + 1))) <= rect.Width() - params.EllipsisWidth) ++fit;
  const std::u16string head = text.substr(0, size_t(fit));
  // Transparent background, so the reference lays ink on paper just as the layout does.
  SetBkMode(expected.DC(), TRANSPARENT);
  TextOutW(expected.DC(), 0, 0, reinterpret_cast<const wchar_t*>(head.data()), int(head.size()));
  TextOutW(expected.DC(), expected.Width(head), 0, L"...", 3);

  // Pixel-for-pixel equality: the "..." follows the cut prefix directly.
  EXPECT_EQ(ours.Pixels(), expected.Pixels());
  EXPECT_LE(ours.Bounds(kInk).Right, rect.Right);
}

TEST(TextPaint, AWordWiderThanTheRectangleIsCutOrEllipsized) {
  const std::u16string word = u"Supercalifragilistic";
  Sheet clipped(200, 20), ellipsized(200, 20);
  const TRect rect(0, 0, 50, 20);
  // Plain wrapping clips the word: ink reaches within 3 pixels of the edge but never past it.
  clipped.Paint(word, rect, vxtlWordWrap);
  EXPECT_LE(clipped.Bounds(kInk).Right, rect.Right);  // ink to the edge, not past it
  EXPECT_GE(clipped.Bounds(kInk).Right, rect.Right - 3);
  ellipsized.Paint(word, rect, vxtlWordWrap | vxtlEndEllipsis);
  EXPECT_LE(ellipsized.Bounds(kInk).Right, rect.Right);
  EXPECT_NE(clipped.Pixels(), ellipsized.Pixels());

  // Right-aligned, the cut row and its "..." stay inside the rectangle from
  // its left edge on, instead of losing the word's start to the left.
  Sheet right(200, 20), left(200, 20);
  // The same rectangle, x 100..150, once right-aligned and once left-aligned.
  right.Paint(word, TRect(100, 0, 150, 20), vxtlWordWrap | vxtlEndEllipsis | vxtlAlignRight);
  left.Paint(word, TRect(100, 0, 150, 20), vxtlWordWrap | vxtlEndEllipsis);
  const int shift = right.Bounds(kInk).Right - left.Bounds(kInk).Right;
  EXPECT_GE(shift, 0);
  // Both edges move by the same shift, so the right-aligned row is moved whole and not trimmed on
  // its left.
  EXPECT_EQ(right.Bounds(kInk).Left, left.Bounds(kInk).Left + shift);
}

TEST(TextPaint, TheHighlightHasItsOwnColours) {
  // COLOR_WINDOW is given as kWindow for this test.
  TPinnedSystemColors colors({{COLOR_WINDOW, kWindow}});
  const std::u16string text = u"Hello world";
  const struct {
    const char* name;
    int start, length;
    bool marked;
  } cases[] = {
      {"inside the text", 6, 5, true},
      {"running past the end is shortened", 6, 100, true},
      {"starting beyond the end is none", 11, 3, false},
      {"a negative start is none", -1, 8, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet sheet(100, 20);
    sheet.Paint(text, TRect(0, 0, 100, 20), vxtlWordWrap, c.start, c.length, TColor(kMarkBack),
                TColor(kMarkText));
    if (!c.marked) {
      EXPECT_TRUE(sheet.Bounds(kMarkBack).IsEmpty());
      EXPECT_TRUE(sheet.Bounds(kMarkText).IsEmpty());
      continue;
    }
    TvxTextLayoutParams params;
    vxInitTextParams(sheet.DC(), 0, params, 1.0f);
    const TRect back = sheet.Bounds(kMarkBack);
    // The back spans from the end of "Hello " to the end of the text, one full row pitch high.
    EXPECT_EQ(back.Left, sheet.Width(u"Hello "));
    EXPECT_EQ(back.Right, sheet.Width(u"Hello world"));
    EXPECT_EQ(back.Top, 0);
    EXPECT_EQ(back.Bottom, params.RowPitch);
    const TRect marked = sheet.Bounds(kMarkText), plain = sheet.Bounds(kInk);
    EXPECT_GE(marked.Left, back.Left);
    EXPECT_LE(marked.Right, back.Right);
    // All plain ink ends before the highlight starts.
    EXPECT_LT(plain.Right, back.Left + 1);  // "Hello" alone in the plain colour
  }

  // Reaching the end of a row cut for the ellipsis, the highlight takes the
  // "..." in, in its own colours.
  Sheet cut(100, 20), uncut(100, 20);
  const std::u16string longer = u"Hello wonderful world";
  const TvxTextLayoutFlags cutFlags = vxtlSingleLine | vxtlEndEllipsis;
  // A single row of 70 pixels, cut and ellipsized, with the highlight running from 6 to past the
  // end.
  cut.Paint(longer, TRect(0, 0, 70, 20), cutFlags, 6, 100, TColor(kMarkBack), TColor(kMarkText));
  uncut.Paint(longer, TRect(0, 0, 70, 20), cutFlags);
  // In the picture without highlight, the rightmost ink ends the "...", so the dots occupy that
  // width back from it.
  const int dotsRight = uncut.Bounds(kInk).Right, dotsLeft = dotsRight - cut.Width(u"...");
  EXPECT_EQ(cut.Bounds(kMarkBack).Left, cut.Width(u"Hello "));
  EXPECT_GE(cut.Bounds(kMarkBack).Right, dotsRight);
  int dots = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = dotsLeft; x < dotsRight; ++x)
      if (uncut.At(x, y) == kInk) {
        ++dots;
        // Every ink pixel of the dots is drawn in the highlight's text colour.
        EXPECT_EQ(cut.At(x, y), kMarkText) << x << "," << y;
      }
  // Guards against a loop that checked nothing.
  EXPECT_GT(dots, 0);

  // A metafile records the text without the highlight.
  Sheet played(100, 20);
  // Recorded into an enhanced metafile referring to played's DC, then played back onto played.
  HDC recorder = CreateEnhMetaFileW(played.DC(), nullptr, nullptr, nullptr);
  TRect area(0, 0, 100, 20);
  vxPaintMultilineText(recorder, text, area, vxtlWordWrap, 6, 5, &played.font, TColor(kMarkBack), TColor(kMarkText), 0,
                       0, 0, clDefault, 1.0f);
  HENHMETAFILE recording = CloseEnhMetaFile(recorder);
  const RECT bounds{0, 0, 100, 20};
  PlayEnhMetaFile(played.DC(), recording, &bounds);
  DeleteEnhMetaFile(recording);
  EXPECT_TRUE(played.Bounds(kMarkBack).IsEmpty());
  EXPECT_FALSE(played.Bounds(kInk).IsEmpty());

  // Without colours of its own the highlight is not drawn differently.
  Sheet none(100, 20), plain(100, 20);
  // clNone back with clDefault text gives exactly the picture drawn without any highlight.
  none.Paint(text, TRect(0, 0, 100, 20), vxtlWordWrap, 6, 5, clNone, clDefault);
  plain.Paint(text, TRect(0, 0, 100, 20), vxtlWordWrap);
  EXPECT_EQ(none.Pixels(), plain.Pixels());
}

TEST(TextPaint, TinyTextIsAGreyPattern) {
  TPinnedSystemColors colors({{COLOR_WINDOW, kWindow}});
  const std::u16string text = u"tiny words here";
  for (bool bold : {false, true}) {
    SCOPED_TRACE(bold ? "bold" : "normal");
    // A font 4 pixels high, small enough for vxtlPattern to draw a bar instead of glyphs.
    Sheet sheet(100, 20, "Tahoma", -4);
    if (bold) sheet.font.SetStyle(fsBold);
    sheet.Paint(text, TRect(0, 0, 100, 20), vxtlWordWrap | vxtlPattern);
    TvxTextLayoutParams params;
    SelectObject(sheet.DC(), sheet.font.Handle());
    vxInitTextParams(sheet.DC(), vxtlPattern, params, 1.0f);
    ASSERT_TRUE(params.Pattern);
    const int width = sheet.Width(text);
    const TRect bar = sheet.Bounds(kInk);
    EXPECT_EQ(bar.Left, 0);
    EXPECT_EQ(bar.Right, width);
    EXPECT_EQ(bar.Top, 1);
    // Solid for bold fonts; otherwise ink and window colour alternate.
    for (int x = 0; x < width; ++x) {
      // In a normal font, odd x is ink and even x is window colour. For example, x 0 is window and
      // x 1 is ink. A bold font is solid.
      const bool ink = bold || (x + 1) % 2 == 0;
      EXPECT_EQ(sheet.At(x, 1), ink ? kInk : kWindow) << x;
    }
    if (!bold) {
      // Column 0 changes between rows 1 and 2, so the pattern shifts from row to row.
      EXPECT_NE(sheet.At(0, 1), sheet.At(0, 2));
    }
  }
  // Fonts of readable size draw their glyphs.
  Sheet readable(100, 20);
  readable.Paint(text, TRect(0, 0, 100, 20), vxtlWordWrap | vxtlPattern);
  // At 11 pixels no window colour appears and real glyph ink is drawn.
  EXPECT_TRUE(readable.Bounds(kWindow).IsEmpty());
  EXPECT_FALSE(readable.Bounds(kInk).IsEmpty());
}

TEST(TextPaint, JustifiedRowsReachTheRightEdge) {
  Sheet justified(200, 40), left(200, 40);
  // The long last word wraps; the first row is well short of 150 pixels.
  const std::u16string text = u"one two three four five sixteenseventeen";
  // A precondition: the first row is short, so spreading it is visible.
  ASSERT_LT(left.Width(u"one two three four five"), 140);
  justified.Paint(text, TRect(0, 0, 150, 40), vxtlJustifyWrapped);
  left.Paint(text, TRect(0, 0, 150, 40), vxtlWordWrap);
  TvxTextLayoutParams params;
  vxInitTextParams(justified.DC(), 0, params, 1.0f);
  // The rightmost ink x + 1 within one row-pitch band starting at top.
  auto rowInk = [&](Sheet& s, int top) {
    int right = 0;
    for (int y = top; y < top + params.RowPitch; ++y)
      for (int x = 0; x < 200; ++x)
        if (s.At(x, y) == kInk) right = std::max(right, x + 1);
    return right;
  };
  // The wrapped first row spreads to the edge; the last one does not.
  EXPECT_LT(rowInk(left, 0), 140);
  // The justified first row ends within 3 pixels of the 150-pixel edge.
  EXPECT_GE(rowInk(justified, 0), 147);
  EXPECT_LE(rowInk(justified, 0), 150);
  // The last row is not spread and matches the left-aligned one.
  EXPECT_EQ(rowInk(justified, params.RowPitch), rowInk(left, params.RowPitch));
}

TEST(TextPaint, MeasuringGivesTheRectangleAndDrawsNothing) {
  Sheet sheet(200, 100);
  const std::u16string text = u"aaa bbb\nccccccc dd";
  TvxTextLayoutParams params;
  vxInitTextParams(sheet.DC(), 0, params, 1.0f);
  TRect rect(10, 10, 200, 100);
  const int height = sheet.Measure(text, rect, vxtlWordWrap | vxtlCalcRect);
  // The last row adds only its height, not the spacing below it. For example, pitch 13 and height
  // 13 give 26.
  EXPECT_EQ(height, 2 * params.RowPitch - (params.RowPitch - params.RowHeight));
  // The left and top stay at 10. The width is that of the widest row, "ccccccc dd", and the height
  // is the one returned.
  EXPECT_EQ(rect, TRect(10, 10, 10 + sheet.Width(u"ccccccc dd"), 10 + height));
  EXPECT_TRUE(sheet.Bounds(kInk).IsEmpty());

  TRect count(0, 0, 200, 100);
  // The "\n" and the wide rectangle give exactly two rows.
  EXPECT_EQ(sheet.Measure(text, count, vxtlWordWrap | vxtlCalcRowCount), 2);
  EXPECT_EQ(sheet.Paint(u"", count, vxtlWordWrap), 0);
  TRect empty(0, 0, 0, 100);
  // A zero-width rectangle also lays out no rows.
  EXPECT_EQ(sheet.Paint(text, empty, vxtlWordWrap), 0);
  // Mnemonic marks hidden: "&&" shows one ampersand.
  TRect hidden(0, 0, 200, 100), shown(0, 0, 200, 100);
  // "A&&B&C" shows as "A&BC": "&&" becomes one "&" and "&C" becomes "C".
  sheet.Measure(u"A&&B&C", hidden, vxtlSingleLine | vxtlCalcRect | vxtlHidePrefix);
  sheet.Measure(u"A&BC", shown, vxtlSingleLine | vxtlCalcRect);
  EXPECT_EQ(hidden, shown);
}

TEST(TextPaint, EightBitTextAndTheOlderSystemsGiveTheSamePicture) {
  const std::u16string wide = u"Précédent suivant";
  Sheet reference(150, 20), canvas(150, 20), older(150, 20);
  reference.Paint(wide, TRect(0, 0, 150, 20), vxtlWordWrap);

  TvxTextLayoutParams params;
  vxInitCanvasTextParams(canvas.bitmap.Canvas(), vxtlWordWrap, params, 1.0f);
  TvxTextRows rows;
  int count = 0;
  // Rows built from 8-bit text through the canvas hold the text widened to UTF-16 in rows.Text.
  EXPECT_TRUE(vxBuildCanvasTextRowsAnsi(canvas.bitmap.Canvas(), "Précédent suivant", TRect(0, 0, 150, 20), params,
                                        rows, count, 0));
  ASSERT_EQ(count, 1);
  EXPECT_TRUE(rows.Text == wide);
  // Row 0's Text points at the start of rows.Text, and its width matches the GDI measure.
  EXPECT_EQ(vxTextRowAt(rows, 0).Text, rows.Text.data());
  EXPECT_EQ(vxTextRowAt(rows, 0).Width, reference.Width(wide));
  TRect area(0, 0, 150, 20);
  vxPaintMultilineCanvasText(canvas.bitmap.Canvas(), "Précédent suivant", area, vxtlWordWrap, &canvas.font, 0, 0, 0,
                             clDefault, 1.0f);
  // Painting the 8-bit text through the canvas gives the same pixels as the wide reference.
  EXPECT_EQ(canvas.Pixels(), reference.Pixels());

  // Off the NT family the wide functions go through the ANSI code page.
  TvdOSFlags flags = vdOSFlags();
  flags.NTFamily = false;
  flags.OS9xFamily = true;
  const TvdOSFlags saved = vdSetOSFlags(flags);
  older.Paint(wide, TRect(0, 0, 150, 20), vxtlWordWrap);
  vdSetOSFlags(saved);
  EXPECT_EQ(older.Pixels(), reference.Pixels());
  // A count of -1 runs to the terminating zero.
  EXPECT_EQ(vxWideToAnsiText(wide.c_str(), -1), String("Précédent suivant"));
  // A count of 4 converts only the first four characters.
  EXPECT_EQ(vxWideToAnsiText(wide.c_str(), 4), String("Préc"));
}

TEST(TextPaint, TabbedTextIsMeasuredWholeAndWrittenUpTo4096Characters) {
  // Wider than 65535 pixels: the platform's tabbed extent is 16-bit.
  // Measured with and without tabs, the text has one width.
  Sheet big(10, 10, "Tahoma", -40);
  // 3000 wide characters at 40 pixels exceed 65535 pixels. The tabbed measure must still equal the
  // plain one.
  const std::u16string wide(3000, u'W');
  EXPECT_GT(big.Width(wide), 0xFFFF);
  EXPECT_EQ(vxMeasureTextSpan(big.DC(), wide.data(), int(wide.size()), true).cx, big.Width(wide));

  // Beyond 4096 characters the measure goes on, tab stops kept; the
  // output stops at the 4096th character.
  Sheet sheet(1, 1);
  TEXTMETRICW tm{};
  GetTextMetricsW(sheet.DC(), &tm);
  // 2000 spaces, a tab, then "x", then spaces up to index 4094, "z" at 4095, 1000 spaces and "y":
  // 5097 characters in all.
  std::u16string text(2000, u' ');
  text += u"\tx";
  text += std::u16string(4095 - text.size(), u' ');
  text += u"z";  // the 4096th character
  text += std::u16string(1000, u' ');
  text += u"y";
  ASSERT_EQ(text[4095], u'z');
  // Stops every eight average character widths. "x" lands on the first stop past the 2000 spaces:
  // with 6000 pixels of spaces and 40-pixel stops, at 6040.
  const int tab = 8 * tm.tmAveCharWidth;
  const int xAt = (sheet.Width(std::u16string(2000, u' ')) / tab + 1) * tab;
  // "z" follows "x" and the 2093 spaces between them.
  const int zAt = xAt + sheet.Width(u"x") + sheet.Width(std::u16string(4095 - 2002, u' '));
  const int yAt = zAt + sheet.Width(u"z") + sheet.Width(std::u16string(1000, u' '));
  // The measure runs past 4096 characters to the end of "y".
  EXPECT_EQ(vxMeasureTextSpan(sheet.DC(), text.data(), int(text.size()), true).cx, yAt + sheet.Width(u"y"));
  Sheet out(yAt + 20, 20);
  SetBkMode(out.DC(), TRANSPARENT);
  vxTabbedTextOutWide(out.DC(), 0, 0, text.data(), int(text.size()), 0, nullptr, 0);
  const TRect ink = out.Bounds(kInk);
  // Spaces leave no ink, so the ink starts within "x" and ends within "z". No "y" is drawn.
  EXPECT_GE(ink.Left, xAt);
  EXPECT_LT(ink.Left, xAt + sheet.Width(u"x"));
  EXPECT_GT(ink.Right, zAt);
  EXPECT_LE(ink.Right, zAt + sheet.Width(u"z"));  // no "y"
}

}  // namespace

// --- Picture sheet ------------------------------------------------------------------------

// Every layout look on one sheet, saved as "text_layout.png" in this test's
// build folder to be judged by eye.
TEST(TextPaint, EveryLookIsDrawnOnThePictureSheet) {
  TvxFoundationModules modules;  // GDI+ writes the PNG
  TPinnedSystemColors colors({{COLOR_WINDOW, RGB(255, 255, 255)}});
  const std::u16string prose =
      u"The installer copies every file of the package into the folder chosen on the first page.";
  const struct {
    const char* caption;
    std::u16string text;
    TvxTextLayoutFlags flags;
    int markStart, markLength, maxRows, fontHeight;
    TFontStyles style;
  } samples[] = {
      {"left", prose, vxtlWordWrap, 0, 0, 0, -11, 0},
      {"centre, centred vertically", prose, vxtlWordWrap | vxtlAlignCenter | vxtlAlignVCenter, 0, 0, 0, -11, 0},
      {"right, bottom", prose, vxtlWordWrap | vxtlAlignRight | vxtlAlignBottom, 0, 0, 0, -11, 0},
      {"justified (wrapped rows)", prose, vxtlJustifyWrapped, 0, 0, 0, -11, 0},
      {"rows spread over the height", u"one\ntwo\nthree\nfour", vxtlAlignSpread, 0, 0, 0, -11, 0},
      {"end ellipsis, one row", prose, vxtlWordWrap | vxtlEndEllipsis, 0, 0, 1, -11, 0},
      {"highlight \"folder chosen\"", prose, vxtlWordWrap, 56, 13, 0, -11, 0},
      {"highlight across a row end", prose, vxtlWordWrap | vxtlAlignCenter, 30, 30, 0, -11, 0},
      {"character break", u"Supercalifragilisticexpialidocious-supercalifragilisticexpialidocious and more",
       vxtlWordWrap | vxtlCharBreak, 0, 0, 0, -11, 0},
      {"tabs expanded", u"Name\tValue\nFolder\tC:\\Quillor\nSize\t12 MB", vxtlWordWrap | vxtlExpandTabs, 0, 0, 0,
       -11, 0},
      {"tiny text as pattern", prose, vxtlWordWrap | vxtlPattern, 0, 0, 0, -4, 0},
      {"tiny bold text as pattern", prose, vxtlWordWrap | vxtlPattern, 0, 0, 0, -4, fsBold},
  };
  constexpr int kColumns = 3, kCellWidth = 240, kCellHeight = 110;
  // Rounds up: 12 samples in 3 columns give (12 + 2) / 3 = 4 rows.
  const int rows = int(std::size(samples) + kColumns - 1) / kColumns;
  Sheet sheet(kColumns * kCellWidth, rows * kCellHeight);
  for (size_t i = 0; i < std::size(samples); ++i) {
    const auto& s = samples[i];
    // Sample 4 sits in column 1 and row 1, at left 240 and top 110.
    const int left = int(i % kColumns) * kCellWidth, top = int(i / kColumns) * kCellHeight;
    SetBkMode(sheet.DC(), TRANSPARENT);
    SetTextColor(sheet.DC(), RGB(90, 90, 90));
    TextOutA(sheet.DC(), left + 10, top + 4, s.caption, int(strlen(s.caption)));
    // The box is inset 10 pixels at the sides, 22 at the top for the caption and 8 at the bottom.
    const TRect box(left + 10, top + 22, left + kCellWidth - 10, top + kCellHeight - 8);
    // The frame lies one pixel outside the box, so it never covers laid-out text.
    const RECT frame{box.Left - 1, box.Top - 1, box.Right + 1, box.Bottom + 1};
    FrameRect(sheet.DC(), &frame, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    TFont font;
    // The 11-pixel samples use "MS Sans Serif" and the tiny ones use Tahoma.
    font.SetName(s.fontHeight == -11 ? "MS Sans Serif" : "Tahoma");
    font.SetHeight(s.fontHeight);
    font.SetStyle(s.style);
    TRect area = box;
    vxPaintMultilineText(sheet.DC(), s.text, area, s.flags, s.markStart, s.markLength,
                         &font, TColor(RGB(255, 230, 120)), TColor(RGB(200, 0, 0)), s.maxRows, 0, 0, clDefault,
                         1.0f);
  }
  // The output folder comes from QE_BINARY_DIR, and the test fails without it.
  const char* binary = std::getenv("QE_BINARY_DIR");
  ASSERT_NE(binary, nullptr);
  // Pending GDI drawing is flushed before the bits are read and changed directly.
  GdiFlush();
  for (int y = 0; y < sheet.bitmap.Height(); ++y)  // GDI leaves alpha 0: opaque
    for (int x = 0; x < sheet.bitmap.Width(); ++x) static_cast<uint32_t*>(sheet.bitmap.ScanLine(y))[x] |= 0xFF000000;
  TvdPNGImage png;
  png.LoadFromBitmap(&sheet.bitmap);
  TFileStream file(String(binary) + "/tests/foundation/text_layout.png", fmCreate);
  png.SaveToStream(file);
  // A file over 1000 bytes shows the PNG was written.
  EXPECT_GT(file.Size(), 1000);
}

}  // namespace text_paint_test
