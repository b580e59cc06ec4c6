// The editors' state styles under Wine: the editor values resolve through
// the style, the controller chain and the defaults; state styles share the
// Normal style's values but ButtonStyle; copying notifies once; an
// in-place edit's style never falls back to the default controller.
#include <gtest/gtest.h>

#include <algorithm>

#include "editors/vxEdit.h"
#include "editors/vxEditStyles.h"
#include "editors/vxEditorsModules.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Forms.h"
#include "support/TestSupport.h"

namespace {

class EditStyles : public testing::Test {
 protected:
  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TvxEditStyleController controller_{nullptr};
  TvxEditStyleController outer_{nullptr};
};

TEST_F(EditStyles, ValuesResolveThroughTheControllerChainToTheDefaults) {
  TvxEditStyle* style = controller_.Style();
  EXPECT_EQ(style->GetButtonStyle(), btsDefault);
  EXPECT_EQ(style->GetButtonTransparency(), ebtNone);
  EXPECT_EQ(style->GetGradientDirection(), dirDown);
  EXPECT_EQ(style->GetPopupBorderStyle(), epbsDefault);
  EXPECT_FALSE(style->GetGradient());
  EXPECT_TRUE(style->GetPopupHasCloseButton());

  // Two levels down: the outer controller's Normal style decides until the
  // inner one assigns the value itself.
  controller_.Style()->SetStyleController(&outer_);
  outer_.Style()->SetGradientDirection(dirUp);
  outer_.StyleFocused()->SetButtonStyle(btsFlat);
  EXPECT_EQ(style->GetGradientDirection(), dirUp);
  EXPECT_TRUE(style->HasAssignedValue(svGradientDirection));
  EXPECT_FALSE(style->GetAssignedValues() & vxStyleValueBit(svGradientDirection));
  EXPECT_EQ(controller_.StyleFocused()->GetButtonStyle(), btsFlat);
  EXPECT_EQ(controller_.StyleHot()->GetButtonStyle(), btsDefault);
  style->SetGradientDirection(dirLeft);
  EXPECT_EQ(style->GetGradientDirection(), dirLeft);
  EXPECT_EQ(style->GetAssignedValues(), vxStyleValueBit(svGradientDirection));
  controller_.Style()->SetStyleController(nullptr);
  outer_.Style()->SetAssignedValues(0);
  EXPECT_EQ(outer_.Style()->GetGradientDirection(), dirDown);
}

TEST_F(EditStyles, StateStylesShareAllButTheButtonStyle) {
  TvxEditStyle* normal = controller_.Style();
  int changes = 0;
  normal->OnChanged = [&changes](TObject*) { ++changes; };
  controller_.StyleHot()->SetButtonTransparency(ebtAlways);
  EXPECT_EQ(normal->GetButtonTransparency(), ebtAlways);
  EXPECT_EQ(controller_.StyleDisabled()->GetButtonTransparency(), ebtAlways);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(controller_.StyleHot()->GetAssignedValues() & 0xFC00, 0u);

  controller_.StyleFocused()->SetButtonStyle(bts3D);
  EXPECT_EQ(controller_.StyleFocused()->GetButtonStyle(), bts3D);
  EXPECT_EQ(normal->GetButtonStyle(), btsDefault);
  // A state style that sets no button style takes the Normal one's.
  normal->SetButtonStyle(btsUltraFlat);
  EXPECT_EQ(controller_.StyleHot()->GetButtonStyle(), btsUltraFlat);
  EXPECT_EQ(controller_.StyleFocused()->GetButtonStyle(), bts3D);

  // What the state styles do not publish, by name.
  const struct {
    const char* name;
    bool published;
  } names[] = {{"ButtonStyle", true},   {"ButtonTransparency", false}, {"PopupBorderStyle", false},
               {"Gradient", false},     {"GradientDirection", false},  {"GradientButtons", false},
               {"BorderStyle", true},   {"Color", true},               {"Font", false}};
  for (const auto& n : names) EXPECT_EQ(controller_.StyleHot()->PublishesStyleProperty(n.name), n.published) << n.name;
}

TEST_F(EditStyles, WritesAndCopiesNotifyOnce) {
  TvxEditStyle* source = outer_.Style();
  source->SetButtonStyle(btsOffice11);
  source->SetGradient(true);
  source->SetPopupHasCloseButton(false);
  source->SetColor(clRed);
  TvxEditStyle* target = controller_.Style();
  int changes = 0;
  target->OnChanged = [&changes](TObject*) { ++changes; };
  target->SetButtonStyle(btsFlat);
  target->SetButtonStyle(btsFlat);  // already so: silent
  EXPECT_EQ(changes, 1);
  target->CopyFrom(*source);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(target->GetButtonStyle(), btsOffice11);
  EXPECT_TRUE(target->GetGradient());
  EXPECT_FALSE(target->GetPopupHasCloseButton());
  EXPECT_EQ(target->GetColor(), clRed);
  EXPECT_EQ(target->GetAssignedValues(), source->GetAssignedValues());
  // Clearing the mask clears the editor values too.
  target->SetAssignedValues(0);
  EXPECT_EQ(target->GetButtonStyle(), btsDefault);
  EXPECT_EQ(changes, 3);
}

TEST_F(EditStyles, EditsUseEditorStylesAndInPlaceOnesNoFallback) {
  auto* fallback = static_cast<TvxEditStyleController*>(vxDefaultStyleController());
  fallback->Style()->SetButtonStyle(bts3D);
  TvxCustomEdit standalone(nullptr);
  TvxCustomEdit inplace(nullptr, TvxCustomEdit::ClassInfo(), true);
  auto* standaloneStyle = dynamic_cast<TvxEditStyle*>(standalone.Style());
  auto* inplaceStyle = dynamic_cast<TvxEditStyle*>(inplace.Style());
  ASSERT_TRUE(standaloneStyle && inplaceStyle);
  EXPECT_EQ(standaloneStyle->EffectiveStyleController(), fallback);
  EXPECT_EQ(standaloneStyle->GetButtonStyle(), bts3D);
  EXPECT_EQ(inplaceStyle->EffectiveStyleController(), nullptr);
  EXPECT_EQ(inplaceStyle->GetButtonStyle(), btsDefault);
}

// A form stream carries the controller's four styles with the editor
// values set in each: ButtonStyle per state, the others on the Normal
// style; what is not set stays unwritten and reads back as its default.
TEST_F(EditStyles, TheControllersStylesGoThroughAFormStream) {
  RegisterPersistentClasses({TFormClass()});
  TForm root(nullptr);
  root.SetName("Root");
  auto* controller = new TvxEditStyleController(&root);
  controller->SetName("Controller");
  controller->Style()->SetButtonStyle(btsUltraFlat);
  controller->Style()->SetButtonTransparency(ebtInactive);
  controller->Style()->SetGradient(true);
  controller->Style()->SetGradientDirection(dirRight);
  controller->Style()->SetPopupBorderStyle(epbsFrame3D);
  controller->StyleHot()->SetButtonStyle(btsHotFlat);
  controller->StyleFocused()->SetColor(clInfoBk);
  const std::vector<uint8_t> bytes = testing_support::FormStreamOf(root);
  TForm copy(nullptr);
  testing_support::ReadFormStream(bytes, copy);
  auto* read = dynamic_cast<TvxEditStyleController*>(copy.FindComponent("Controller"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Style()->GetButtonStyle(), btsUltraFlat);
  EXPECT_EQ(read->Style()->GetButtonTransparency(), ebtInactive);
  EXPECT_TRUE(read->Style()->GetGradient());
  EXPECT_EQ(read->Style()->GetGradientDirection(), dirRight);
  EXPECT_EQ(read->Style()->GetPopupBorderStyle(), epbsFrame3D);
  EXPECT_EQ(read->StyleHot()->GetButtonStyle(), btsHotFlat);
  EXPECT_EQ(read->StyleDisabled()->GetButtonStyle(), btsUltraFlat);
  EXPECT_FALSE(read->StyleDisabled()->HasAssignedValue(svButtonStyle));
  EXPECT_EQ(read->StyleFocused()->GetColor(), clInfoBk);
}

// A gradient runs one of four ways, dirLeft to dirDown (1 to 4), stored by
// the direction's name; no gradient direction (dirNone, 0) is no value of
// the published property, and a form stream naming it is refused.
TEST_F(EditStyles, AGradientRunsLeftRightUpOrDown) {
  TvxEditStyle* style = controller_.Style();
  const TPropInfo* published = TvxEditStyleClass()->FindProperty("GradientDirection");
  ASSERT_NE(published, nullptr);
  EXPECT_EQ(std::get<int64_t>(published->Get(*style)), 4);
  for (int64_t v = 1; v <= 4; ++v) {
    published->Set(*style, v);
    EXPECT_EQ(std::get<int64_t>(published->Get(*style)), v);
    EXPECT_EQ(int64_t(style->GetGradientDirection()), v);
  }
  EXPECT_THROW(published->Set(*style, int64_t(0)), EReadError);
  EXPECT_EQ(style->GetGradientDirection(), dirDown);

  RegisterPersistentClasses({TFormClass()});
  auto streamed = [](TvxDirection direction) {
    TForm root(nullptr);
    root.SetName("Root");
    auto* controller = new TvxEditStyleController(&root);
    controller->SetName("Controller");
    controller->Style()->SetGradientDirection(direction);
    return testing_support::FormStreamOf(root);
  };
  auto holds = [](const std::vector<uint8_t>& bytes, const String& name) {
    const String text(bytes.begin(), bytes.end());
    return text.find(char(name.size()) + name) != String::npos;
  };
  const struct {
    TvxDirection direction;
    const char* name;
  } cases[] = {{dirLeft, "dirLeft"}, {dirRight, "dirRight"}, {dirUp, "dirUp"}, {dirDown, "dirDown"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = streamed(c.direction);
    EXPECT_TRUE(holds(bytes, c.name));
    TForm copy(nullptr);
    testing_support::ReadFormStream(bytes, copy);
    auto* read = dynamic_cast<TvxEditStyleController*>(copy.FindComponent("Controller"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Style()->GetGradientDirection(), c.direction);
  }

  // The same stream with dirNone in place of dirDown (names of one length).
  std::vector<uint8_t> bytes = streamed(dirDown);
  const String down = "dirDown", none = "dirNone";
  const auto at = std::search(bytes.begin(), bytes.end(), down.begin(), down.end());
  ASSERT_NE(at, bytes.end());
  std::copy(none.begin(), none.end(), at);
  TForm copy(nullptr);
  EXPECT_THROW(testing_support::ReadFormStream(bytes, copy), EReadError);
}

}  // namespace
