// The popup window's portable rules: frame extents, grip and close button,
// smallest and first size, placement beside the editor, and sizing by the
// grip.
#include <gtest/gtest.h>

#include "editors/vxEditPopupRules.h"

namespace {

TvxPopupFrameInput Frame(TvxEditPopupBorderStyle style, bool clientEdge) {
  TvxPopupFrameInput in;
  in.BorderStyle = style;
  in.ClientEdge = clientEdge;
  return in;
}

TEST(EditPopupRules, ClientAreaStartsInsideTheBorderAndClientEdge) {
  struct Case {
    TvxEditPopupBorderStyle style;
    int plain, withEdge;
  } cases[] = {{epbsFrame3D, 4, 6}, {epbsFlat, 2, 3}, {epbsSingle, 1, 3}, {epbsDefault, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(vxPopupBorderExtents(Frame(c.style, false)), (TRect{c.plain, c.plain, c.plain, c.plain}));
    EXPECT_EQ(vxPopupBorderExtents(Frame(c.style, true)), (TRect{c.withEdge, c.withEdge, c.withEdge, c.withEdge}));
  }
  // Themed (native or skinned): a one-pixel frame and a two-pixel edge.
  TvxPopupFrameInput themed = Frame(epbsFrame3D, true);
  themed.Themed = true;
  EXPECT_EQ(vxPopupBorderExtents(themed), (TRect{3, 3, 3, 3}));
}

TEST(EditPopupRules, ShadowAndPanelGrowTheirSides) {
  TvxPopupFrameInput in = Frame(epbsSingle, false);
  in.Shadow = true;
  EXPECT_EQ(vxPopupBorderExtents(in), (TRect{1, 1, 4, 4}));
  in.PanelVisible = true;
  in.PanelHeight = 17;
  // Single style adds the separator line under the panel.
  in.GripCorner = pgcBottomRight;
  EXPECT_EQ(vxPopupBorderExtents(in), (TRect{1, 1, 4, 4 + 18}));
  in.GripCorner = pgcTopLeft;
  EXPECT_EQ(vxPopupBorderExtents(in), (TRect{1, 1 + 18, 4, 4}));
  in.BorderStyle = epbsFlat;
  EXPECT_EQ(vxPopupBorderExtents(in), (TRect{2, 2 + 17, 5, 5}));

  // The inner frame leaves out the client edge when a panel shows.
  TvxPopupFrameInput edge = Frame(epbsFrame3D, true);
  edge.Shadow = true;
  EXPECT_EQ(vxPopupInnerFrame({0, 0, 200, 100}, edge), (TRect{6, 6, 191, 91}));
  edge.PanelVisible = true;
  EXPECT_EQ(vxPopupInnerFrame({0, 0, 200, 100}, edge), (TRect{4, 4, 193, 93}));
  EXPECT_EQ(vxPopupPanelHeight(17, 0), 17);
  EXPECT_EQ(vxPopupPanelHeight(17, 24), 24);
  EXPECT_EQ(vxPopupPanelHeight(17, 10), 17);
}

TEST(EditPopupRules, GripTakesItsCornerAndTheCloseButtonTheOtherEnd) {
  const TRect inner{4, 4, 196, 96};
  // Panel metric 17: grip hit square 15, painted grip 13 away from the corner.
  const TvxPopupGripRects br = vxPopupGripRects(inner, pgcBottomRight, {15, 15});
  EXPECT_EQ(br.Hit, (TRect{181, 81, 196, 96}));
  EXPECT_EQ(br.Grip, (TRect{181, 81, 194, 94}));
  const TvxPopupGripRects tl = vxPopupGripRects(inner, pgcTopLeft, {15, 15});
  EXPECT_EQ(tl.Hit, (TRect{4, 4, 19, 19}));
  EXPECT_EQ(tl.Grip, (TRect{6, 6, 19, 19}));

  // Unthemed close button 13 square: 2 in plus 1 from the far end, 2 from the edge.
  EXPECT_EQ(vxPopupCloseButtonRect(inner, pgcBottomRight, {13, 13}, 17, false), (TRect{7, 81, 20, 94}));
  EXPECT_EQ(vxPopupCloseButtonRect(inner, pgcTopLeft, {13, 13}, 17, false), (TRect{180, 6, 193, 19}));
  // Themed: flush, centred in the panel.
  EXPECT_EQ(vxPopupCloseButtonRect(inner, pgcBottomLeft, {13, 13}, 18, true), (TRect{182, 80, 195, 93}));
  EXPECT_EQ(vxPopupCloseButtonRect(inner, pgcTopRight, {13, 13}, 18, true), (TRect{5, 6, 18, 19}));
}

TEST(EditPopupRules, FirstSizeKeepsTheLimits) {
  const TRect e{1, 1, 1, 19};
  // A sizeable popup with a panel is wider than its borders by close + grip + 10.
  const TSize minimal = vxPopupMinimalSize(e, true, 13, 15);
  EXPECT_EQ(minimal, (TSize{2 + 13 + 15 + 10, 20}));
  EXPECT_EQ(vxPopupMinimalSize(e, false, 13, 15), (TSize{2, 20}));

  TvxPopupFitInput in;
  in.Content = {120, 80};
  EXPECT_EQ(vxPopupFitSize(in, e, minimal), (TSize{122, 100}));
  in.Content = {5, 0};
  EXPECT_EQ(vxPopupFitSize(in, e, minimal), minimal);

  in.AutoSize = false;
  in.OwnerWidth = 150;
  EXPECT_EQ(vxPopupFitSize(in, e, minimal), (TSize{150, 20}));  // owner's width, the minimal height
  in.MinHeight = 60;
  EXPECT_EQ(vxPopupFitSize(in, e, minimal), (TSize{150, 60}));
  in.PopupWidth = 250;
  in.PopupHeight = 50;
  EXPECT_EQ(vxPopupFitSize(in, e, minimal), (TSize{250, 50}));  // not sizeable: the minimum is not forced
  in.Sizeable = true;
  in.MinWidth = 300;
  EXPECT_EQ(vxPopupFitSize(in, e, minimal), (TSize{300, 60}));
}

TEST(EditPopupRules, PlacementGivesTheGripTheCornerAwayFromTheEditor) {
  const TRect work{0, 0, 1024, 600};
  const TRect edit{100, 200, 250, 221};
  const TSize size{150, 120};
  struct Case {
    const char* what;
    TRect owner;
    TPoint p;
    TSize size;
    bool right;
    TvxEditPopupPlacement expected;
  } cases[] = {
      {"under a left-aligned edit", edit, {100, 221}, size, false, {{100, 221}, pgcBottomRight}},
      // The foundation's placement flipped it above an edit at the bottom.
      {"over an edit at the bottom", {100, 550, 250, 571}, {100, 430}, size, false, {{100, 433}, pgcTopRight}},
      {"right-aligned and wider", edit, {50, 221}, {200, 120}, true, {{50, 221}, pgcBottomLeft}},
      {"cut at the work area's right and bottom", {900, 550, 1000, 571}, {874, 430}, size, false,
       {{874, 433}, pgcTopLeft}},
      {"beside, to the left", edit, {-50, 200}, size, false, {{-50, 200}, pgcBottomLeft}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(vxPlaceEditPopup(c.p, c.size, c.owner, work, c.right, false, true), c.expected);
  }
  // Without a shadow a popup above stays where it was put.
  EXPECT_EQ(vxPlaceEditPopup({100, 430}, size, {100, 550, 250, 571}, work, false, false, false).Position,
            (TPoint{100, 430}));
  // The grip's cursor follows its diagonal.
  EXPECT_EQ(vxPopupCursor(1, pgcBottomLeft), -6);
  EXPECT_EQ(vxPopupCursor(1, pgcTopLeft), -8);
  EXPECT_EQ(vxPopupCursor(0, pgcTopLeft), 0);
}

TEST(EditPopupRules, MaximalClientSizeIsTheRoomierSideLessTheExtents) {
  const TRect work{0, 0, 1000, 600};
  const TRect e{1, 1, 4, 4};
  EXPECT_EQ(vxPopupMaxClientSize({100, 100, 200, 120}, work, true, true, e), (TSize{995, 475}));
  EXPECT_EQ(vxPopupMaxClientSize({100, 500, 200, 520}, work, true, true, e), (TSize{995, 498}));
  EXPECT_EQ(vxPopupMaxClientSize({100, 500, 200, 520}, work, false, false, e), (TSize{796, 595}));
}

TEST(EditPopupRules, HitTestAndCloseButtonState) {
  const TRect close{7, 81, 20, 94}, grip{181, 81, 196, 96};
  EXPECT_EQ(vxPopupHitTest(close, grip, {10, 85}), 0);
  EXPECT_EQ(vxPopupHitTest(close, grip, {195, 95}), 1);
  EXPECT_EQ(vxPopupHitTest(close, grip, {196, 95}), -1);
  EXPECT_EQ(vxPopupCloseButtonState(0, true), vxbsPressed);
  EXPECT_EQ(vxPopupCloseButtonState(0, false), vxbsHot);
  EXPECT_EQ(vxPopupCloseButtonState(-1, true), vxbsNormal);
  EXPECT_EQ(vxPopupCloseButtonState(1, false), vxbsNormal);
}

TEST(EditPopupRules, DraggingTheGripSizesAtItsCornerWithinTheLimits) {
  const TRect work{0, 0, 1000, 600};
  const TRect owner{100, 200, 250, 221};
  const TRect popup{100, 221, 250, 341};
  // Bottom-right grip, 20 right and 10 down.
  TSize s = vxPopupDragSize({150, 120}, pgcBottomRight, 20, 10);
  EXPECT_EQ(s, (TSize{170, 130}));
  EXPECT_EQ(vxPopupDragRect(popup, s, pgcBottomRight, owner, work), (TRect{100, 221, 270, 351}));
  // Top-left grip: dragging right and down shrinks it, the bottom-right stays.
  const TRect above{100, 80, 250, 200};
  s = vxPopupDragSize({150, 120}, pgcTopLeft, 20, 10);
  EXPECT_EQ(s, (TSize{130, 110}));
  EXPECT_EQ(vxPopupDragRect(above, s, pgcTopLeft, owner, work), (TRect{120, 90, 250, 200}));
  // The limits hold the size at the minimums.
  EXPECT_EQ(vxPopupLimitSize({20, 10}, {40, 20}, 100, 0), (TSize{100, 20}));
  EXPECT_EQ(vxPopupLimitSize({200, 300}, {40, 20}, 100, 50), (TSize{200, 300}));
  // A bottom-left grip dragged far right would leave the edit: it stops one
  // pixel short of losing the overlap.
  EXPECT_EQ(vxPopupDragRect({300, 221, 400, 341}, {50, 120}, pgcBottomLeft, owner, work).Left, 249);
  EXPECT_EQ(vxPopupDragRect({260, 221, 400, 341}, {10, 120}, pgcBottomRight, owner, work).Right, 270);
  EXPECT_EQ(vxPopupDragRect(popup, {10, 120}, pgcBottomRight, {300, 200, 400, 221}, work).Right, 301);
  // Cut to the work area under the mouse.
  EXPECT_EQ(vxPopupDragRect(popup, {2000, 900}, pgcBottomRight, owner, work), (TRect{100, 221, 1000, 600}));
}

}  // namespace
