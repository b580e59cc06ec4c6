// The spin editor under Wine: keys and held buttons step its value within
// its bounds, circular stepping wraps, and a held button repeats on its
// timer (fired here directly) until it is released.
#include <gtest/gtest.h>

#include "editors/vxEditorsModules.h"
#include "editors_ext/vxEditorsExtModules.h"
#include "editors_ext/vxSpinEdit.h"
#include "foundation/RealInput.h"
#include "platform/ui/Forms.h"

namespace {

using real_input::Pump;

void SelectAll() {
  real_input::Key(VK_END);
  real_input::Chord(VK_SHIFT, VK_HOME);
}

class SpinEdit : public ShownFormSuite<240, 80> {
 protected:
  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
};

TEST_F(SpinEdit, KeysStepAndCircularWrapsAtTheBounds) {
  TvxSpinEdit edit(nullptr);
  edit.SetParent(form);
  edit.SetBounds(10, 10, 160, 21);
  TvxSpinEditProperties* p = edit.Properties();
  ASSERT_EQ(p->Buttons()->Count(), 2);
  p->SetMinValue(0);
  p->SetMaxValue(10);
  p->SetCircular(true);
  edit.SetFocus();
  Pump();
  struct Case {
    uint16_t key;
    int64_t expected;
  } cases[] = {{VK_DOWN, 10}, {VK_UP, 0}, {VK_UP, 1}, {VK_NEXT, 2}, {VK_PRIOR, 1}};
  for (const Case& c : cases) {
    real_input::Key(c.key);
    Pump();
    EXPECT_EQ(edit.Value().AsInt64(), c.expected) << "key " << c.key;
  }
  EXPECT_EQ(edit.GetDisplayText(), "1");

  // Without Circular the value stops at the bound.
  p->SetCircular(false);
  real_input::Key(VK_DOWN);
  real_input::Key(VK_DOWN);
  Pump();
  EXPECT_EQ(edit.Value().AsInt64(), 0);

  // An integer editor steps by the increment rounded half to even; a
  // kind outside 0..3 has no increment.
  p->SetIncrement(1.5);
  EXPECT_EQ(edit.GetSpinIncrement(skIncrement), 2);
  EXPECT_THROW(p->GetIncrement(4), EvdException);

  // An integer editor refuses letters and the decimal separator.
  SelectAll();
  real_input::Type("a1.5");
  EXPECT_EQ(edit.GetDisplayText(), "15");

  // A typed value beyond Max steps to Max at once.
  p->SetIncrement(1);
  real_input::Key(VK_DOWN);
  Pump();
  EXPECT_EQ(edit.Value().AsInt64(), 10);

  // With UseCtrlIncrement Up alone is an ordinary key and Ctrl+Up spins.
  p->SetUseCtrlIncrement(true);
  real_input::Key(VK_UP);
  Pump();
  EXPECT_EQ(edit.Value().AsInt64(), 10);
  p->SetMaxValue(20);
  real_input::Chord(VK_CONTROL, VK_UP);
  EXPECT_EQ(edit.Value().AsInt64(), 11);
}

// Validation on Enter: without ExceptionOnInvalidInput a value beyond the
// bounds silently gives way to the nearer bound.
TEST_F(SpinEdit, ValidationForcesTheBounds) {
  TvxSpinEdit edit(nullptr);
  edit.SetParent(form);
  edit.SetBounds(10, 10, 160, 21);
  TvxSpinEditProperties* p = edit.Properties();
  p->SetMinValue(0);
  p->SetMaxValue(10);
  String reported;
  p->OnValidate = [&](TObject*, Variant&, String& message, bool& error) {
    if (error) reported = message;
  };
  edit.SetFocus();
  Pump();
  SelectAll();
  real_input::Type("15");
  real_input::Key(VK_RETURN);
  Pump();
  EXPECT_EQ(edit.GetDisplayText(), "10");
  EXPECT_EQ(edit.Value().AsInt64(), 10);
  EXPECT_EQ(reported, "");
}

TEST_F(SpinEdit, HeldButtonRepeatsAfter400AndThenEvery100Ms) {
  TvxSpinEdit edit(nullptr);
  edit.SetParent(form);
  edit.SetBounds(10, 10, 160, 21);
  edit.SetFocus();
  Pump();
  const TRect r = edit.EditViewInfo()->Button(skIncrement)->Bounds;
  const TPoint on = edit.ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  real_input::MouseAt(on, MOUSEEVENTF_LEFTDOWN);
  Pump();
  EXPECT_EQ(edit.Value().AsInt64(), 1);
  ASSERT_NE(edit.RepeatTimer(), nullptr);
  EXPECT_EQ(edit.RepeatTimer()->Interval(), 400u);
  edit.RepeatTimer()->Fire();
  EXPECT_EQ(edit.RepeatTimer()->Interval(), 100u);
  edit.RepeatTimer()->Fire();
  EXPECT_EQ(edit.Value().AsInt64(), 3);
  real_input::MouseAt(on, MOUSEEVENTF_LEFTUP);
  Pump();
  EXPECT_EQ(edit.RepeatTimer(), nullptr);
  EXPECT_EQ(edit.Value().AsInt64(), 3);
}

TEST_F(SpinEdit, FloatValuesStepFromTheTypedTextAndTheEditorIsRegistered) {
  TvxEditorsExtModules editorsExt;
  TvxRegisteredClasses& list = vxRegisteredEditPropertiesList();
  const int index = list.IndexOf(TvxSpinEditProperties::ClassInfo());
  ASSERT_GE(index, 0);
  EXPECT_EQ(list.Descriptions(index), "SpinEdit|Represents a spin editor");

  TvxSpinEdit edit(nullptr);
  edit.SetParent(form);
  edit.SetBounds(10, 10, 160, 21);
  edit.Properties()->SetValueType(vtFloat);
  edit.Properties()->SetIncrement(0.25);
  edit.SetFocus();
  Pump();
  SelectAll();
  real_input::Type("1.5");
  EXPECT_EQ(edit.GetDisplayText(), "1.5");
  real_input::Key(VK_UP);
  Pump();
  EXPECT_DOUBLE_EQ(edit.Value().AsDouble(), 1.75);
  EXPECT_EQ(edit.GetDisplayText(), "1.75");
}

}  // namespace
