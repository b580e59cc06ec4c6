// The editors' modules start after the foundation's and give every root
// container style the default style controller to fall back to; stopping
// them takes it away again.
#include <gtest/gtest.h>

#include "editors/vxEdit.h"
#include "editors/vxEditorsModules.h"
#include "foundation/vxContainer.h"
#include "platform/ui/Forms.h"

namespace {

TEST(EditorsModules, DefaultStyleControllerLivesWithTheModules) {
  TvxFoundationModules foundation;
  ASSERT_EQ(vxDefaultStyleController(), nullptr);
  {
    TvxEditorsModules editors;
    TvxStyleController* controller = vxDefaultStyleController();
    ASSERT_NE(controller, nullptr);
    // The editors' own default is that controller, an editor style
    // controller.
    EXPECT_EQ(vxDefaultEditStyleController(), controller);
    TvxContainer container(nullptr);
    EXPECT_EQ(container.Style()->EffectiveStyleController(), controller);
    // A value the controller sets reaches a style that sets none itself.
    controller->NormalStyle()->SetBorderColor(clRed);
    EXPECT_EQ(container.Style()->GetBorderColor(), clRed);
  }
  EXPECT_EQ(vxDefaultStyleController(), nullptr);
  EXPECT_EQ(vxDefaultEditStyleController(), nullptr);
}

// The wheel cursor is the program's own resource, in the screen's table
// under its id: neither the default arrow nor the system's hand.
TEST(EditorsModules, TheWheelCursorIsLoadedAtStart) {
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  HCURSOR wheel = Screen->Cursors(crvxEditMouseWheel);
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel, LoadCursorA(GetModuleHandleA(nullptr), "VXEDIT_MOUSEWHEEL"));
  EXPECT_NE(wheel, Screen->Cursors(crDefault));
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(wheel, &info));
  EXPECT_EQ(info.xHotspot, 15u);
  EXPECT_EQ(info.yHotspot, 15u);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
}

}  // namespace
