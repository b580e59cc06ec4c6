// A spin editor of whole numbers with the bounds -1E308..1E308 holding
// 1.7E308, which the type cannot hold, under real keys sent through the X
// server from another process: Up, Down, Tab and Enter, alone and after a
// step, and what each leaves shown and stored.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "editors/vxEditorsModules.h"
#include "editors_ext/vxSpinEdit.h"
#include "foundation/vxModules.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "support/RealInput.h"

namespace {

using real_input::Pump;

class SpinEdgeKeys : public ShownFormSuite<240, 80> {
 protected:
  void SetUp() override {
    edit.SetParent(form);
    edit.SetBounds(10, 10, 160, 21);
    other.SetParent(form);
    other.SetBounds(10, 40, 60, 21);
  }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TvxSpinEdit edit{nullptr};
  TEdit other{nullptr};
};

// In whole numbers both bounds lie beyond Int64 and stand at its nearer
// limits. Up from beyond the maximum is refused (no wrap-around) and Down
// steps back to the maximum, Int64's largest; either asks for the edit
// permission, which makes the editor modified. Tab and Enter then validate
// alike: the value held, cast to whole numbers (the nearer Int64 limit),
// forced into the bounds, is stored. Alone, Tab and Enter find the editor
// unmodified and validate nothing: 1.7E308 stays, as with any value held.
TEST_F(SpinEdgeKeys, TabAndEnterStoreTheSameValue) {
  TvxSpinEditProperties* p = edit.Properties();
  p->SetValueType(vtInt);
  p->SetMinValue(-1e308);
  p->SetMaxValue(1e308);
  const String held = "1.7E308";
  const String max64 = "9223372036854775807";
  const String steppedBack =
      VarToStr(p->PrepareDisplayValue(Variant(static_cast<long long>(std::numeric_limits<int64_t>::max())), true));
  struct TCase {
    std::vector<const char*> keys;
    String shown;
    String stored;
  } const cases[] = {
      {{"Up"}, held, held},          {{"Down"}, steppedBack, held},  {{"Tab"}, held, held},
      {{"Return"}, held, held},      {{"Up", "Tab"}, max64, max64},  {{"Up", "Return"}, max64, max64},
      {{"Down", "Tab"}, max64, max64}, {{"Down", "Return"}, max64, max64},
  };
  for (const TCase& c : cases) {
    std::string name;
    for (const char* key : c.keys) name += std::string(key) + " ";
    SCOPED_TRACE(name);
    edit.SetFocus();
    Pump();
    edit.SetEditValue(Variant(1.7e308));
    ASSERT_EQ(edit.GetDisplayText(), held);
    EXPECT_TRUE(real_input::XKeys(c.keys));
    EXPECT_EQ(edit.GetDisplayText(), c.shown);
    EXPECT_EQ(VarToStr(edit.GetEditValue()), c.stored);
  }
}

}  // namespace
