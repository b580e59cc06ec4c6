// The editors' windowed helpers: one-pixel frames that shrink their
// rectangle, shift states of mouse buttons, and messages sent to an edit's
// window.
#include <gtest/gtest.h>

#include "editors/vxEditUtils.h"
#include "foundation/PainterPicture.h"

namespace {

// The frame at {1,1,9,7} puts red on the left edge and top-left corner and blue on the right and
// bottom edges, leaves the inside white, then shrinks the rectangle by one pixel on each side.
TEST(EditUtilsWin32, FramesDrawOnePixelAndShrink) {
  TPainterPicture picture(10, 8);
  TRect r{1, 1, 9, 7};
  vxDrawTwoToneFrame(picture.Canvas(), r, clRed, clBlue);
  EXPECT_EQ(r, (TRect{2, 2, 8, 6}));
  EXPECT_EQ(picture.At(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(picture.At(1, 5), RGB(255, 0, 0));
  EXPECT_EQ(picture.At(8, 3), RGB(0, 0, 255));
  EXPECT_EQ(picture.At(4, 6), RGB(0, 0, 255));
  EXPECT_EQ(picture.At(2, 2), RGB(255, 255, 255));
  vxDrawSingleFrame(picture.Canvas(), r, clLime);
  EXPECT_EQ(r, (TRect{3, 3, 7, 5}));
  // The single frame on {2,2,8,6} is 6 wide and 4 high: two rows of 6 plus two side columns of 2
  // pixels between them, 16 lime pixels in all.
  EXPECT_EQ(picture.CountIn({2, 2, 8, 6}, RGB(0, 255, 0)), 2 * 6 + 2 * 2);
  EXPECT_EQ(picture.At(0, 0), RGB(255, 255, 255));
}

TEST(EditUtilsWin32, MouseButtonsAsShiftStates) {
  EXPECT_EQ(vxMouseButtonToShift(mbLeft), ssLeft);
  EXPECT_EQ(vxMouseButtonToShift(mbRight), ssRight);
  EXPECT_EQ(vxMouseButtonToShift(mbMiddle), ssMiddle);
  // Codes 0 to 3 give no button, then left, right and middle, in that order.
  const TShiftState codes[] = {0, ssLeft, ssRight, ssMiddle};
  for (int code = 0; code < 4; ++code) EXPECT_EQ(vxMouseButtonCodeToShift(code), codes[code]);
}

TEST(EditUtilsWin32, MessagesReachTheWindow) {
  class TRecorder : public TWinControl {
   public:
    using TWinControl::TWinControl;
    void WndProc(TMessage& m) override {
      if (m.Msg == WM_KEYDOWN || m.Msg == WM_CHAR || m.Msg == WM_LBUTTONDOWN) Seen.push_back(m);
      TWinControl::WndProc(m);
    }
    std::vector<TMessage> Seen;
  };
  TRecorder control(nullptr);
  control.SetParentWindow(GetDesktopWindow());
  vxSendKeyDown(&control, VK_DOWN);
  // A char above 127 arrives as its byte 0xE9 in WParam, not sign-extended.
  vxSendChar(&control, '\xE9');
  // The -2 is packed as the 16-bit 0xFFFE in the low word of LParam, and the shift state becomes
  // MK_SHIFT | MK_LBUTTON.
  vxSendMouseMessage(&control, WM_LBUTTONDOWN, ssShift | ssLeft, {-2, 300});
  ASSERT_EQ(control.Seen.size(), 3u);
  EXPECT_EQ(control.Seen[0].WParam, WPARAM(VK_DOWN));
  EXPECT_EQ(control.Seen[1].WParam, WPARAM(0xE9));
  EXPECT_EQ(control.Seen[1].LParam, 0);
  EXPECT_EQ(control.Seen[2].WParam, WPARAM(MK_SHIFT | MK_LBUTTON));
  EXPECT_EQ(control.Seen[2].LParam, MAKELPARAM(uint16_t(-2), 300));
}

// Regions united grow to both; an empty one stays empty only until
// something is added.
TEST(EditUtilsWin32, RegionsUniteAndTellWhetherTheyAreEmpty) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  HRGN square = CreateRectRgn(10, 10, 20, 20);
  HRGN apart = CreateRectRgn(40, 5, 50, 8);
  EXPECT_TRUE(vxIsRegionEmpty(region));
  vxUniteRegions(region, square);
  EXPECT_FALSE(vxIsRegionEmpty(region));
  vxUniteRegions(region, apart);
  RECT box{};
  GetRgnBox(region, &box);
  // The box spans both: left and bottom from the square, top and right from the far rectangle.
  EXPECT_EQ(TRect(box), TRect(10, 5, 50, 20));
  EXPECT_TRUE(PtInRegion(region, 45, 6));
  // (30,15) lies in the gap between the two pieces, so the union is not the whole of its bounding
  // box.
  EXPECT_FALSE(PtInRegion(region, 30, 15));
  for (HRGN r : {region, square, apart}) DeleteObject(r);
}

}  // namespace
