// What the foundation's modules register for form streams: a form that
// holds the library's components is read in a program that registered
// nothing itself.
#include <gtest/gtest.h>

#include "FoundationModulesTest.h"
#include "foundation/vxContainer.h"
#include "foundation/vxControls.h"
#include "foundation/vxControlsBase.h"
#include "platform/ui/ControlClasses.h"
#include "support/FormBytes.h"

using testing_support::ReadTree;
using testing_support::StreamOf;

namespace {

class FoundationClasses : public FoundationModulesTest {};

TEST_F(FoundationClasses, TheModulesRegisterEveryClassAFormHolds) {
  for (const char* name : {"TForm", "TvxTimer", "TvxScrollBar", "TvxButton", "TvxImageList", "TvxImageInfoItem",
                           "TvxContainer", "TvxStyleController", "TvxCustomInnerListBox"})
    EXPECT_NE(FindClass(name), nullptr) << name;
}

// The library's components, its style controller and the child components
// of a control stream like controls: they belong to the class group of
// TControl.
TEST_F(FoundationClasses, ComponentsStyleControllersAndChildComponentsGoWithTheControls) {
  EXPECT_EQ(ClassGroupOf(TvxComponentClass()), TControlClass());
  EXPECT_EQ(ClassGroupOf(TvxStyleControllerClass()), TControlClass());
  EXPECT_EQ(ClassGroupOf(TvxControlChildComponentClass()), TControlClass());
}

TEST_F(FoundationClasses, ATimerComesBackFromAForm) {
  TForm form(nullptr);
  form.SetName("Form1");
  auto* timer = new TvxTimer(&form);
  timer->SetName("Timer1");
  timer->SetEnabled(false);
  timer->SetInterval(250);
  const std::vector<uint8_t> bytes = StreamOf(form);
  TForm back(nullptr);
  ReadTree(bytes, back);
  auto* copy = dynamic_cast<TvxTimer*>(back.FindComponent("Timer1"));
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->Enabled());
  EXPECT_EQ(copy->Interval(), 250u);
}

// The inner list box publishes its AutoCompleteDelay besides what a list
// box publishes; a delay equal to the default is not written.
TEST_F(FoundationClasses, AnInnerListBoxComesBackFromAForm) {
  for (unsigned delay : {1200u, 500u, 0u}) {
    SCOPED_TRACE(delay);
    TForm form(nullptr);
    form.SetName("Form1");
    auto* list = new TvxCustomInnerListBox(&form);
    list->SetName("List1");
    list->SetParent(&form);
    list->SetAutoCompleteDelay(delay);
    list->SetMultiSelect(true);
    const std::vector<uint8_t> bytes = StreamOf(form);
    const std::string_view name = "AutoCompleteDelay";
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), name.begin(), name.end()) != bytes.end(), delay != 500);
    TForm back(nullptr);
    ReadTree(bytes, back);
    auto* copy = dynamic_cast<TvxCustomInnerListBox*>(back.FindComponent("List1"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->AutoCompleteDelay(), delay);
    EXPECT_TRUE(copy->MultiSelect());
  }
}

// A form stream as a hand would write it: the controller and the container
// each name a controller as their FakeStyleController.
std::vector<uint8_t> FormNamingFakeStyleControllers() {
  std::vector<uint8_t> b = {'T', 'P', 'F', '0'};
  auto text = [&b](std::string_view s) {
    b.push_back(uint8_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
  };
  auto component = [&](std::string_view cls, std::string_view name) {
    text(cls);
    text(name);
    text("FakeStyleController");
    b.push_back(vaIdent);
    text("Controller1");
    b.push_back(0);  // properties end
    b.push_back(0);  // children end
  };
  text("TForm");
  text("Form1");
  b.push_back(0);
  component("TvxStyleController", "Controller1");
  component("TvxContainer", "Container1");
  b.push_back(0);
  return b;
}

// The property is read and ignored, and never written.
TEST_F(FoundationClasses, AFakeStyleControllerIsReadAndNeverWritten) {
  TForm form(nullptr);
  ReadTree(FormNamingFakeStyleControllers(), form);
  auto* container = dynamic_cast<TvxContainer*>(form.FindComponent("Container1"));
  auto* controller = dynamic_cast<TvxStyleController*>(form.FindComponent("Controller1"));
  ASSERT_NE(container, nullptr);
  ASSERT_NE(controller, nullptr);
  EXPECT_NE(container->Style()->GetStyleController(), controller);
  container->Style()->SetStyleController(controller);
  EXPECT_EQ(container->FakeStyleController(), controller);
  const std::vector<uint8_t> bytes = StreamOf(form);
  const std::string_view name = "FakeStyleController";
  EXPECT_EQ(std::search(bytes.begin(), bytes.end(), name.begin(), name.end()), bytes.end());
}

}  // namespace
