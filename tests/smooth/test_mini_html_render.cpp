// The mini-HTML drawn through GDI+ under Wine: the error tag's mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SmoothFixture.h"
#include "smooth/LuxMiniHtmlRender.h"

namespace {

bool IsRed(ARGB c) { return ((c >> 16) & 0xFF) > 160 && ((c >> 8) & 0xFF) < 80 && (c & 0xFF) < 80; }

// The mark is one red zig-zag under the run: a red pixel in every column
// of the run, all within a band three pixels high below the text, every
// other column at the band's top and bottom in turn. A larger font gives a
// longer mark of the same shape.
TEST(MiniHtmlRender, TheErrorMarkIsARedZigZagUnderTheRun) {
  for (int size : {10, 40}) {
    SCOPED_TRACE(size);
    TArgbCanvas canvas(600, 120);
    canvas.graphics.Clear(0xFFFFFFFF);
    TFont font;
    font.SetName("Tahoma");
    font.SetSize(size);
    font.SetColor(clBlack);
    const TMiniHtmlRenderResult r = RenderMiniHtml(canvas.graphics, &font, "<E>mistake</E>", 0, nullptr,
                                                   TRect(0, 0, 600, 120), clGray, 0, clNone, clNone, clBlue, 1.0,
                                                   false, false);
    ASSERT_GT(r.Width, 4 * size);
    std::vector<int> rowOf(size_t(r.Width), -1);
    int top = 1 << 20, bottom = -1;
    for (int x = 0; x < r.Width; ++x)
      for (int y = 0; y < 120; ++y)
        if (IsRed(canvas.Pixel(x, y))) {
          rowOf[size_t(x)] = y;
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    // GDI+ may leave the first column to the pixel grid.
    EXPECT_LE(std::count(rowOf.begin(), rowOf.end(), -1), 1);
    EXPECT_EQ(bottom - top, 2);
    EXPECT_GE(top, r.Height - 2 - 5);  // below the text, at the line's bottom
    // Every other column is a peak or a trough, the next of the other kind.
    int turns = 0;
    for (int x = 0; x + 2 < r.Width; ++x)
      if (rowOf[size_t(x)] != -1 && rowOf[size_t(x + 2)] != -1 && std::abs(rowOf[size_t(x)] - rowOf[size_t(x + 2)]) == 2)
        ++turns;
    EXPECT_GE(turns, r.Width / 2 - 2);
  }
}

}  // namespace
