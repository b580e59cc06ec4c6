// The drop-down editors' portable rules: keys and close reasons, the kept
// popup size's limits, and the combo list's size, its popup and the rows a
// drag of the grip snaps to.
#include <gtest/gtest.h>

#include <vector>

#include "editors/vxComboBoxRules.h"
#include "editors/vxDropDownEditRules.h"

namespace {

TEST(DropDownEditRules, KeysToggleAcceptAndCancel) {
  struct {
    uint16_t key;
    bool alt, open;
    TvxDropDownKeyAction action;
  } cases[] = {
      {vxKeyF4, false, false, dkaToggle},     {vxKeyF4, false, true, dkaToggle},
      {vxKeyF4, true, true, dkaNone},         // Alt+F4 closes the form, not the popup
      {vxKeyDown, true, false, dkaToggle},    {vxKeyUp, true, true, dkaToggle},
      {vxKeyDown, false, true, dkaNone},      {vxKeyReturn, false, true, dkaAccept},
      {vxKeyReturn, false, false, dkaNone},   {vxKeyReturn, true, true, dkaNone},
      {vxKeyEscape, false, true, dkaCancel},  {vxKeyEscape, false, false, dkaNone},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vxDropDownKeyAction(c.key, c.alt, c.open), c.action) << c.key << ' ' << c.alt << ' ' << c.open;
  EXPECT_TRUE(vxCloseReasonTakesValue(pcrAccept));
  EXPECT_TRUE(vxCloseReasonTakesValue(pcrTab));
  EXPECT_TRUE(vxCloseReasonTakesValue(pcrToggle));
  EXPECT_FALSE(vxCloseReasonTakesValue(pcrCancel));
  EXPECT_FALSE(vxCloseReasonTakesValue(pcrOther));
}

TEST(DropDownEditRules, KeptPopupSizeKeepsItsMinimum) {
  EXPECT_EQ(vxLimitPopupWidth(50, 100), 100);
  EXPECT_EQ(vxLimitPopupWidth(0, 100), 0);  // the editor's width
  EXPECT_EQ(vxLimitPopupWidth(-5, 100), 0);
  EXPECT_EQ(vxLimitPopupWidth(250, 100), 250);
  EXPECT_EQ(vxLimitPopupHeight(0, 100), 100);
  EXPECT_EQ(vxLimitPopupHeight(200, 100), 200);
  EXPECT_EQ(vxLimitPopupMinimum(-1), 0);
}

struct List {
  std::vector<int> heights;
  TvxComboListMetrics metrics;
  List(int count, int rows, int height = 13, int widest = 60) : heights(count, height) {
    metrics.Heights = heights;
    metrics.WidestItem = widest;
    metrics.Rows = rows;
    metrics.VScrollWidth = 16;
    metrics.HScrollHeight = 16;
  }
};

TEST(ComboBoxRules, ListShowsItsRowsAndTheBarsItNeeds) {
  // Few items: all rows, no bar.
  EXPECT_EQ(vxComboListPreferredSize(List(3, 8).metrics, 500, 1000), (TSize{64, 39}));
  // More items than rows: the rows, widest + 4 + the vertical bar.
  EXPECT_EQ(vxComboListPreferredSize(List(20, 8).metrics, 500, 1000), (TSize{64 + 16, 8 * 13}));
  // Less room than the rows: the vertical bar as well.
  EXPECT_EQ(vxComboListPreferredSize(List(3, 8).metrics, 30, 1000), (TSize{64 + 16, 39}));
  // Narrower than the widest item: the horizontal bar below the rows.
  EXPECT_EQ(vxComboListPreferredSize(List(3, 8).metrics, 500, 50), (TSize{64, 39 + 16}));
  // Measured heights: the first rows' sum.
  List varied(4, 2);
  varied.heights = {10, 20, 30, 40};
  varied.metrics.Heights = varied.heights;
  EXPECT_EQ(vxComboListPreferredSize(varied.metrics, 0, 0), (TSize{64 + 16, 30}));
}

TEST(ComboBoxRules, WidthLimitAndPopupSize) {
  const TRect e{1, 1, 1, 1};
  EXPECT_EQ(vxComboListWidthLimit(false, true, 40, 150, e, 900), 900);
  EXPECT_EQ(vxComboListWidthLimit(true, false, 40, 150, e, 900), 900);
  EXPECT_EQ(vxComboListWidthLimit(false, false, 0, 150, e, 900), 148);  // the anchor's width
  EXPECT_EQ(vxComboListWidthLimit(false, false, 80, 150, e, 900), 78);
  EXPECT_EQ(vxComboListWidthLimit(false, false, 2000, 150, e, 900), 900);

  TvxComboPopupFit fit;
  fit.Content = {64, 39};
  fit.Extents = e;
  fit.AnchorWidth = 150;
  fit.Minimal = {2, 2};
  EXPECT_EQ(vxComboPopupSize(fit), (TSize{150, 41}));  // auto width: at least the editor's
  fit.Content.cx = 300;
  EXPECT_EQ(vxComboPopupSize(fit), (TSize{302, 41}));
  fit.PopupWidth = 90;
  EXPECT_EQ(vxComboPopupSize(fit), (TSize{302, 41}));  // auto width outweighs the asked width
  fit.AutoSize = false;
  EXPECT_EQ(vxComboPopupSize(fit), (TSize{90, 41}));
  fit.PopupWidth = 0;
  EXPECT_EQ(vxComboPopupSize(fit), (TSize{150, 41}));  // exactly the editor's width
  // A size the user gave a sizeable list is used again, within its limits.
  fit.AutoSize = true;
  fit.Sizeable = fit.UserResized = true;
  fit.PopupWidth = 120, fit.PopupHeight = 70;
  fit.MinWidth = 130;
  EXPECT_EQ(vxComboPopupSize(fit), (TSize{130, 70}));
}

TEST(ComboBoxRules, DraggingTheGripSnapsToWholeRows) {
  List list(20, 8);
  TvxComboListResize r;
  r.Current = {80, 104};
  r.ScrollWidth = 64;
  struct {
    const char* what;
    TSize requested;
    int maxHeight;
    TSize expected;
  } cases[] = {
      {"the same size", {80, 104}, 0, {80, 104}},
      {"growing stops at the last full row", {80, 125}, 0, {80, 117}},
      {"an exact fit", {80, 130}, 0, {80, 130}},
      {"shrinking keeps the partly shown row", {80, 95}, 0, {80, 104}},
      {"never above the maximal height", {80, 400}, 200, {80, 195}},
      {"never below one row", {80, 2}, 0, {80, 13}},
      {"all rows: no vertical bar", {80, 1000}, 0, {80, 260}},
      {"too narrow: the horizontal bar too", {60, 130}, 0, {60, 104 + 16}},
      {"room for both bars", {10, 130}, 0, {32, 104 + 16}},
  };
  for (const auto& c : cases) {
    r.Requested = c.requested;
    r.MaxHeight = c.maxHeight;
    EXPECT_EQ(vxSnapComboListSize(list.metrics, r), c.expected) << c.what;
  }
}

}  // namespace
