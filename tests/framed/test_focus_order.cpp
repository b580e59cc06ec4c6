// Tab order across a form of mixed controls: a framed edit, a library
// container holding a plain edit that forwards nothing itself, and a library
// push button. Tab and Shift+Tab visit them in both directions, and the
// container's state follows its inner control's focus.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "FramedInput.h"
#include "foundation/vxButtons.h"
#include "foundation/vxContainer.h"
#include "foundation/vxModules.h"
#include "framed/FmEdit.h"
#include "platform/ui/Edit.h"

namespace {

class FocusOrder : public FramedInput {
 protected:
  static void ShiftTab() {
    INPUT inputs[4]{};
    const std::pair<WORD, DWORD> strokes[] = {
        {VK_SHIFT, 0}, {VK_TAB, 0}, {VK_TAB, KEYEVENTF_KEYUP}, {VK_SHIFT, KEYEVENTF_KEYUP}};
    for (int i = 0; i < 4; ++i) {
      inputs[i].type = INPUT_KEYBOARD;
      inputs[i].ki.wVk = strokes[i].first;
      inputs[i].ki.dwFlags = strokes[i].second;
    }
    SendInput(4, inputs, sizeof(INPUT));
  }
};

TEST_F(FocusOrder, TabAndShiftTabVisitAContainersInnerControlInPlace) {
  TvxFoundationModules modules;
  TFmEdit framed(form_);
  framed.SetParent(form_);
  framed.SetBounds(10, 10, 120, 24);
  auto container = new TvxContainer(form_);
  container->SetParent(form_);
  container->SetBounds(10, 50, 160, 28);
  auto inner = new TEdit(container);
  inner->SetParent(container);
  container->SetInnerControl(inner);
  TvxButton button(form_);
  button.SetParent(form_);
  button.SetBounds(10, 100, 90, 26);
  button.SetCaption("Push");
  framed.SetTabOrder(0);
  container->SetTabOrder(1);
  button.SetTabOrder(2);
  std::vector<uint16_t> containerKeys;
  container->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { containerKeys.push_back(key); };
  framed.SetFocus();
  Pump();
  ASSERT_EQ(GetFocus(), framed.Handle());

  // Forwards: the framed edit, the container (its inner edit), the button.
  Keys({VK_TAB});
  ASSERT_TRUE(real_input::PumpUntil([&] { return GetFocus() == inner->Handle(); }));
  EXPECT_TRUE(container->LastState() & csfActive);
  Keys({'Q'});
  ASSERT_TRUE(real_input::PumpUntil([&] { return inner->Text() == "q"; }));
  // The container saw the inner edit's keys without a line of forwarding.
  EXPECT_NE(std::find(containerKeys.begin(), containerKeys.end(), 'Q'), containerKeys.end());
  Keys({VK_TAB});
  ASSERT_TRUE(real_input::PumpUntil([&] { return GetFocus() == button.Handle(); }));
  // The focus left the inner edit: the container is no longer active.
  EXPECT_FALSE(container->LastState() & csfActive);

  // Backwards: the button, the inner edit, the framed edit.
  ShiftTab();
  ASSERT_TRUE(real_input::PumpUntil([&] { return GetFocus() == inner->Handle(); }));
  EXPECT_TRUE(container->LastState() & csfActive);
  ShiftTab();
  ASSERT_TRUE(real_input::PumpUntil([&] { return GetFocus() == framed.Handle(); }));
  EXPECT_FALSE(container->LastState() & csfActive);
  delete container;
}

}  // namespace
