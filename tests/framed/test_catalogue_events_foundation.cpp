// The events of the catalogue's rows for the control foundation and the
// platform's classes that the person's input of test_catalogue_events.cpp
// does not raise, fired by input or work of their own; and those that cannot
// fire on this machine, with the reason.
#include <gtest/gtest.h>

#include <windows.h>

#include "CatalogueEvents.h"
#include "foundation/vxButtons.h"
#include "foundation/vxGraphicsBitmaps.h"
#include "foundation/vxImageList.h"
#include "foundation/vxScrollBar.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Menus.h"
#include "support/RealInput.h"

namespace {

// A drop-down button clicked with the mouse: before its menu pops up the
// button asks OnDropDownMenuPopup for it; the menu is modal until a timer
// ends it. Painting the button asks OnGetDrawParams for the face.
TEST_F(CatalogueEvents, ADropDownButtonClickedAsksForItsMenuAndItsDrawParams) {
  TForm form(nullptr);
  form.SetBounds(60, 60, 300, 200);
  auto* menu = new TPopupMenu(&form);
  menu->Add("First");
  menu->Add("Second");
  auto* button = static_cast<TvxButton*>(TvxButtonClass()->ComponentFactory()(&form));
  button->SetParent(&form);
  button->SetBounds(20, 20, 120, 30);
  button->SetCaption("Menu");
  button->SetKind(vxbkDropDown);
  button->SetDropDownMenu(menu);
  const TFiredEvents fired = CountedEvents(TvxButtonClass(), button);
  form.Show();
  SetForegroundWindow(form.Handle());
  Application->ProcessMessages();

  bool menuShown = false;
  TimerDriven drive(
      [&menuShown] {
        if (!MenuShows()) return false;
        menuShown = true;
        EndMenu();
        return true;
      },
      [] { EndMenu(); });
  real_input::MouseTo(OnScreen(form, 80, 35), true);
  EXPECT_TRUE(real_input::PumpUntil([&drive] { return drive.Finished(); }));
  EXPECT_FALSE(drive.GaveUp()) << "the drop-down menu did not show: " << real_input::InputState();
  EXPECT_TRUE(menuShown);
  ExpectFired(fired, TvxButtonClass(), {"OnDropDownMenuPopup", "OnGetDrawParams"});
  // The whole button opens the menu: the click is no OnClick.
  EXPECT_EQ(TimesFired(fired, "OnClick"), 0);
}

// A scroll bar takes no focus from a click and handles no keys itself: once
// focused it hears the keys typed, and the focus going in and out.
TEST_F(CatalogueEvents, AFocusedScrollBarHearsTheKeysAndTheFocus) {
  TForm form(nullptr);
  form.SetBounds(60, 60, 300, 200);
  auto* bar = static_cast<TvxScrollBar*>(TvxScrollBarClass()->ComponentFactory()(&form));
  bar->SetParent(&form);
  bar->SetBounds(20, 20, 200, 18);
  auto* other = new TEdit(&form);
  other->SetParent(&form);
  other->SetBounds(20, 80, 120, 24);
  const TFiredEvents fired = CountedEvents(TvxScrollBarClass(), bar);
  form.Show();
  SetForegroundWindow(form.Handle());
  Application->ProcessMessages();
  bar->SetFocus();
  real_input::Pump();
  real_input::Type("1");
  real_input::Pump();
  real_input::MouseTo(OnScreen(form, 60, 92), true);
  real_input::Pump();
  ExpectFired(fired, TvxScrollBarClass(), {"OnEnter", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnExit"});
}

// Images added to the library's image list: each addition is one change.
TEST_F(CatalogueEvents, ImagesAddedToAnImageListFireItsChange) {
  TForm form(nullptr);
  auto* list = static_cast<TvxImageList*>(TvxImageListClass()->ComponentFactory()(&form));
  const TFiredEvents fired = CountedEvents(TvxImageListClass(), list);
  TvxBitmap32 strip(TvxBitmap32::CreateSizedCleared, 48, 16, true);
  EXPECT_EQ(list->AddWithMask(&strip, nullptr), 0);
  EXPECT_EQ(list->Count(), 3);
  EXPECT_EQ(TimesFired(fired, "OnChange"), 1);
  list->DeleteImage(1);
  EXPECT_EQ(TimesFired(fired, "OnChange"), 2);
  ExpectFired(fired, TvxImageListClass(), {"OnChange"});
}

}  // namespace
