// The button edit under Wine: its one default ellipsis button, clicked by
// Ctrl+Enter, and the button style values it honours.
#include <gtest/gtest.h>

#include "editors/vxEditorsModules.h"
#include "editors_ext/vxButtonEdit.h"
#include "foundation/RealInput.h"
#include "platform/ui/Forms.h"

namespace {

using real_input::Chord;
using real_input::Pump;

class ButtonEdit : public ShownFormSuite<240, 80> {
 protected:
  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
};

TEST_F(ButtonEdit, OneDefaultEllipsisButtonClickedByCtrlEnter) {
  TvxButtonEdit edit(nullptr);
  edit.SetParent(form);
  edit.SetBounds(10, 10, 160, 21);
  TvxEditButtons* buttons = edit.Properties()->Buttons();
  ASSERT_EQ(buttons->Count(), 1);
  EXPECT_EQ(buttons->ButtonAt(0)->Kind(), bkEllipsis);
  EXPECT_TRUE(buttons->ButtonAt(0)->Default());
  std::vector<int> clicks;
  edit.Properties()->OnButtonClick = [&](TObject*, int index) { clicks.push_back(index); };
  edit.SetFocus();
  Pump();
  Chord(VK_CONTROL, VK_RETURN);
  EXPECT_EQ(clicks, std::vector<int>{0});
  EXPECT_EQ(edit.GetUnsupportedStyleValues() & ((1 << 10) | (1 << 11) | (1 << 13)), 0);
}

}  // namespace
