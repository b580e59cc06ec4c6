// Painting a control's place at once: what shows afterwards, and what is
// left alone (the queue, pixels around the place, child windows over it).
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/Forms.h"
#include "platform/ui/PaintNow.h"
#include "platform/ui/Panel.h"

namespace {

constexpr TColor kBack = RGBColor(200, 220, 240), kMark = RGBColor(0, 160, 0);

// Fills its place but for a margin of 2 pixels, where its parent shows.
class TSwatch : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  TColor Fill = RGBColor(220, 0, 0);
  int Paints = 0;

 protected:
  void Paint() override {
    ++Paints;
    Canvas()->Brush()->SetColor(Fill);
    Canvas()->FillRect(TRect(2, 2, Width() - 2, Height() - 2));
  }
};

COLORREF ScreenPixel(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return c;
}

void Mark(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  SetPixel(dc, x, y, kMark);
  ReleaseDC(window, dc);
}

TEST(PaintNow, PaintsTheControlsPlaceAndNothingElseWithoutTheQueue) {
  Application->Initialize();
  TForm form(nullptr);
  form.SetBounds(60, 60, 300, 200);
  form.SetColor(kBack);
  auto* swatch = new TSwatch(&form);
  swatch->SetParent(&form);
  swatch->SetBounds(20, 20, 60, 40);
  // A child window over the swatch's right end paints itself.
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(70, 20, 40, 40);
  panel->SetColor(RGBColor(250, 250, 0));
  EXPECT_FALSE(PaintControlNow(swatch)) << "a form not shown paints nothing";

  form.Show();
  form.Update();
  Application->ProcessMessages();
  HWND window = form.Handle();
  ASSERT_EQ(ScreenPixel(window, 30, 30), COLORREF(swatch->Fill));
  swatch->Fill = RGBColor(0, 0, 230);
  Mark(window, 21, 21);  // in the margin, where the form's background goes
  Mark(window, 19, 30);  // beside the swatch
  const COLORREF panelPixel = ScreenPixel(window, 75, 30);
  const int paints = swatch->Paints;
  int formPaints = 0;
  const TWndMethod formProc = form.WindowProc();
  form.SetWindowProc([&](TMessage& m) {
    if (m.Msg == WM_PAINT) ++formPaints;
    formProc(m);
  });

  EXPECT_TRUE(PaintControlNow(swatch));
  EXPECT_EQ(swatch->Paints, paints + 1);
  EXPECT_EQ(formPaints, 0);
  EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE)) << "nothing waits for a paint";
  EXPECT_EQ(ScreenPixel(window, 30, 30), COLORREF(swatch->Fill));
  EXPECT_EQ(ScreenPixel(window, 21, 21), COLORREF(kBack));
  EXPECT_EQ(ScreenPixel(window, 19, 30), COLORREF(kMark));
  EXPECT_EQ(ScreenPixel(window, 75, 30), panelPixel);

  Application->ProcessMessages();
  EXPECT_EQ(formPaints, 0);
  form.SetWindowProc(formProc);

  swatch->SetVisible(false);
  EXPECT_FALSE(PaintControlNow(swatch));
  EXPECT_EQ(swatch->Paints, paints + 1);
}

}  // namespace
