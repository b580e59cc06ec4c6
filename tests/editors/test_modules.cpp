// The editors' modules start after the foundation's and give every root
// container style the default style controller to fall back to; stopping
// them takes it away again.
#include <gtest/gtest.h>

#include "editors/vxEditorsModules.h"
#include "foundation/vxContainer.h"

namespace {

TEST(EditorsModules, DefaultStyleControllerLivesWithTheModules) {
  TvxFoundationModules foundation;
  ASSERT_EQ(vxDefaultStyleController(), nullptr);
  {
    TvxEditorsModules editors;
    TvxStyleController* controller = vxDefaultStyleController();
    ASSERT_NE(controller, nullptr);
    TvxContainer container(nullptr);
    EXPECT_EQ(container.Style()->ActiveStyleController(), controller);
    // A value the controller sets reaches a style that sets none itself.
    controller->NormalStyle()->SetBorderColor(clRed);
    EXPECT_EQ(container.Style()->GetBorderColor(), clRed);
  }
  EXPECT_EQ(vxDefaultStyleController(), nullptr);
}

}  // namespace
