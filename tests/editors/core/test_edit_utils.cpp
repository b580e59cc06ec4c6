// The editors' shared helpers: value equality as editors decide it, blank
// characters, and the component a persistent belongs to.
#include <gtest/gtest.h>

#include "editors/vxEditUtils.h"

namespace {

TEST(EditUtils, ValuesEqualAsEditorsSeeThem) {
  const struct {
    Variant a, b;
    bool edit, sameType;
  } cases[] = {
      {Variant(1), Variant(1.0), true, false},   // both numbers
      {Variant("1"), Variant(1), false, false},  // a text is no number
      {Variant("a"), Variant("a"), true, true},
      {Variant(true), Variant("True"), false, false},
      {Variant(true), Variant(true), true, true},
      {Null(), Null(), true, true},
      {Variant(2), Variant(3), false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vxEditVariantsEqual(c.a, c.b), c.edit) << VarToStr(c.a) << " / " << VarToStr(c.b);
    EXPECT_EQ(vxVariantsEqualWithSameType(c.a, c.b), c.sameType) << VarToStr(c.a) << " / " << VarToStr(c.b);
  }
}

// Superscript two and three (0xB2, 0xB3) and the other Latin-1 signs are
// no decimal digits.
TEST(EditUtils, DecimalDigitsAreTheTenAsciiOnes) {
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(vxCharIsDecimalDigit(char(code)), code >= '0' && code <= '9') << code;
}

TEST(EditUtils, BlankCharacters) {
  for (int code = 0; code < 256; ++code) {
    const bool blank = code == 0 || code == 9 || code == 10 || code == 12 || code == 13 || code == 32;
    EXPECT_EQ(vxIsBlankChar(char(code)), blank) << code;
  }
}

TEST(EditUtils, OwnerComponentUpTheChain) {
  class TOwned : public TPersistent {
   public:
    explicit TOwned(TPersistent* owner) : owner_(owner) {}

   protected:
    TPersistent* GetOwner() const override { return owner_; }

   private:
    TPersistent* owner_;
  };
  TComponent component(nullptr);
  TOwned middle(&component), leaf(&middle), orphan(nullptr);
  EXPECT_EQ(vxFindOwnerComponent(&leaf), &component);
  EXPECT_EQ(vxFindOwnerComponent(&orphan), nullptr);
  EXPECT_EQ(vxFindOwnerComponent(nullptr), nullptr);
}

TEST(EditUtils, EnlargeSizeTakesTheLargerOfEachSide) {
  TSize size{5, 9};
  vxEnlargeSize(size, TSize{7, 3});
  EXPECT_EQ(size, (TSize{7, 9}));
}

}  // namespace
