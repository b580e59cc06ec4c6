// The date editor's properties under Wine: the settings that follow Kind
// until the properties hold them, their assignment, the bounds the text
// editor asks for, and the conversions between text and date.
#include <gtest/gtest.h>

#include "editors/vxEditorsModules.h"
#include "editors_ext/vxDateEdit.h"

namespace {

class DateEditProperties : public testing::Test {
 protected:
  // changes_ counts every OnPropertiesChanged the properties raise, so each test can check that
  // one setter call, or one Assign, notifies exactly once.
  DateEditProperties() { properties_.OnPropertiesChanged = [this](TObject*) { ++changes_; }; }

  // Members are built in declaration order and destroyed in reverse, so both module objects exist
  // before properties_ is constructed and outlive it.
  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TvxDateEditProperties properties_{nullptr};
  int changes_ = 0;
};

TEST_F(DateEditProperties, ButtonsAndInputKindFollowKindUntilSet) {
  EXPECT_EQ(properties_.Kind(), ckDate);
  EXPECT_TRUE(properties_.SaveTime());
  EXPECT_TRUE(properties_.ShowTime());
  EXPECT_TRUE(properties_.YearsInMonthList());
  EXPECT_TRUE(properties_.ArrowsForYear());
  EXPECT_EQ(properties_.DateOnError(), deNoChange);
  EXPECT_EQ(properties_.DateButtons(), vxDateButton(btnClear) | vxDateButton(btnToday));
  EXPECT_EQ(properties_.InputKind(), ikRegExpr);
  bool regExpr = false;
  // EditMask also reports through regExpr whether the mask it returns is a regular expression
  // rather than a plain mask.
  EXPECT_FALSE(properties_.EditMask(regExpr).empty());
  EXPECT_TRUE(regExpr);

  // Switching to date-time moves both Kind-driven defaults: Now takes Today's place and input
  // becomes a plain mask. ShouldStoreInputKind stays false because the value still comes from
  // Kind.
  properties_.SetKind(ckDateTime);
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(properties_.DateButtons(), vxDateButton(btnClear) | vxDateButton(btnNow));
  EXPECT_EQ(properties_.InputKind(), ikMask);
  EXPECT_FALSE(properties_.EditMask(regExpr).empty());
  EXPECT_FALSE(regExpr);
  EXPECT_FALSE(properties_.ShouldStoreInputKind());

  // Set, they stay whatever the kind.
  properties_.SetInputKind(ikStandard);
  properties_.SetDateButtons(vxDateButton(btnOk));
  // Once set, both report that they must be stored, since Kind no longer supplies them.
  EXPECT_TRUE(properties_.ShouldStoreInputKind());
  EXPECT_TRUE(properties_.ShouldStoreDateButtons());
  properties_.SetKind(ckDate);
  EXPECT_EQ(properties_.InputKind(), ikStandard);
  EXPECT_EQ(properties_.DateButtons(), vxDateButton(btnOk));
  // The standard input kind has no mask at all.
  EXPECT_TRUE(properties_.EditMask(regExpr).empty());
  // Clearing the assigned flags hands both back to Kind, giving the same defaults the date kind
  // showed at the start.
  properties_.AssignedValues()->ClearAssignedFlags();
  EXPECT_EQ(properties_.InputKind(), ikRegExpr);
  EXPECT_EQ(properties_.DateButtons(), vxDefaultDateButtons);
}

// A copy takes the calendar settings, and the source's own DateButtons and
// InputKind only where it holds them.
TEST_F(DateEditProperties, AssignCopiesWhatTheSourceHolds) {
  // The source holds InputKind but not DateButtons, while the target holds DateButtons. After
  // Assign, the target's own buttons are dropped and follow ckDateTime's default of Clear and Now.
  TvxDateEditProperties source(nullptr);
  source.SetKind(ckDateTime);
  source.SetDateOnError(deNull);
  source.SetSaveTime(false);
  source.SetWeekNumbers(true);
  source.SetInputKind(ikStandard);
  properties_.SetDateButtons(vxDateButton(btnOk));
  // The counter is reset so that it covers only Assign: the whole copy raises a single
  // notification.
  changes_ = 0;
  properties_.Assign(&source);
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(properties_.Kind(), ckDateTime);
  EXPECT_EQ(properties_.DateOnError(), deNull);
  EXPECT_FALSE(properties_.SaveTime());
  EXPECT_TRUE(properties_.WeekNumbers());
  EXPECT_EQ(properties_.InputKind(), ikStandard);
  EXPECT_TRUE(properties_.ShouldStoreInputKind());
  EXPECT_FALSE(properties_.ShouldStoreDateButtons());
  EXPECT_EQ(properties_.DateButtons(), vxDateButton(btnClear) | vxDateButton(btnNow));
}

TEST_F(DateEditProperties, BoundsAreActiveOnlyInOrder) {
  const TDateTime may1 = EncodeDate(2021, 5, 1), may31 = EncodeDate(2021, 5, 31);
  const struct {
    TDateTime min, max;
    // A zero date means no bound. Either bound alone is active, and both are active only when min
    // is before max. Reversed, as May 31 to May 1, neither is.
    bool minActive, maxActive;
  } cases[] = {
      {0, 0, false, false},
      {may1, 0, true, false},
      {0, may31, false, true},
      {may1, may31, true, true},
      {may31, may1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    properties_.SetMinDate(c.min);
    properties_.SetMaxDate(c.max);
    EXPECT_EQ(properties_.IsValueBoundActive(vbMinimum), c.minActive);
    EXPECT_EQ(properties_.IsValueBoundActive(vbMaximum), c.maxActive);
    EXPECT_EQ(properties_.HasValueBounds(), c.minActive || c.maxActive);
  }
}

TEST_F(DateEditProperties, TextsAndDatesConvertBothWays) {
  const TDateTime may20 = EncodeDate(2021, 5, 20);
  // Both empty text and unparsable text become Null, but PrepareDisplayValue throws EConvertError
  // for an unparsable string instead of showing it.
  EXPECT_TRUE(VarIsNull(properties_.TextToValue("")));
  EXPECT_TRUE(VarIsNull(properties_.TextToValue("no date")));
  EXPECT_EQ(VarToStr(properties_.PrepareDisplayValue(Null(), false)), "");
  const String shown = VarToStr(properties_.PrepareDisplayValue(Variant(may20), false));
  EXPECT_FALSE(shown.empty());
  // The text shown for a date parses back to that same date under the current locale.
  const Variant back = properties_.TextToValue(shown);
  ASSERT_FALSE(VarIsNull(back));
  EXPECT_EQ(VarToDateTime(back), may20);
  EXPECT_THROW(properties_.PrepareDisplayValue(Variant("no date"), false), EConvertError);
  EXPECT_TRUE(properties_.IsEditValueValid(Variant(may20)));
  EXPECT_TRUE(properties_.IsEditValueValid(Variant(shown)));
  EXPECT_FALSE(properties_.IsEditValueValid(Variant("no date")));
  // Today stands in for what is no date.
  properties_.SetDateOnError(deToday);
  EXPECT_EQ(VarToDateTime(properties_.TextToValue("no date")), Date());
}

}  // namespace
