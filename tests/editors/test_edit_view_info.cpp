// The editor's view info under Wine, filled by hand and painted into a
// 32-bit bitmap with the system colours pinned: borders, each button
// style in its states, disabled content, clipping, hit tests and the
// invalidation of exactly what changed.
#include <gtest/gtest.h>

#include "../foundation/PinnedSystemColors.h"
#include "editors/vxEditPaint.h"
#include "editors/vxEditViewInfo.h"
#include "editors/vxEditorsModules.h"

namespace {

// The pinned system colours are set to these values so each expected pixel can be compared
// exactly. kBackground, the editor's own fill, is none of them, so yellow marks a pixel that no
// border or button covered.
constexpr COLORREF kFace = RGB(200, 200, 200), kShadow = RGB(128, 128, 128), kHighlight = RGB(255, 255, 255),
                   kLight = RGB(220, 220, 220), kDark = RGB(64, 64, 64), kText = RGB(0, 0, 0),
                   kWindow = RGB(250, 250, 240), kSelection = RGB(0, 0, 160), kBackground = RGB(255, 255, 0);

// Each test starts from a 120x24 editor with a one-pixel red single border and no buttons, drawn
// into its own 32-bit bitmap.
class GetViewInfo : public testing::Test {
 protected:
  GetViewInfo() {
    bitmap_.SetPixelFormat(pf32bit);
    bitmap_.SetSize(120, 24);
    // The fuchsia pre-fill shows through wherever Draw leaves a pixel untouched, and no case
    // expects fuchsia.
    vxFillRectWithColor(&canvas_, {0, 0, 120, 24}, clFuchsia);
    info_.Bounds = {0, 0, 120, 24};
    info_.BorderRect = {1, 1, 119, 23};
    info_.ClientRect = info_.BorderRect;
    info_.BorderWidth = 1;
    info_.SetEditBorderStyle(ebsSingle);
    info_.BorderColor = clRed;
    info_.BackgroundColor = TColor(kBackground);
  }
  // A right-aligned button at the right end of the border rectangle.
  TvxEditButtonViewInfo& AddButton(int width, TvxEditButtonStyle style, TvxEditButtonState state,
                                   TvxEditButtonKind kind = bkGlyph) {
    // Buttons stack leftwards. The first ends at 119, the border rectangle's right, and each later
    // one ends at the previous one's left. Two 17-wide buttons span 102..119 and then 85..102.
    const int right = info_.ButtonCount() == 0 ? 119 : info_.Button(info_.ButtonCount() - 1)->Bounds.Left;
    info_.SetButtonCount(info_.ButtonCount() + 1);
    TvxEditButtonViewInfo& b = *info_.Button(info_.ButtonCount() - 1);
    // Bounds and VisibleBounds start equal, so nothing is clipped unless a test narrows
    // VisibleBounds.
    b.Bounds = b.VisibleBounds = {right - width, 1, right, 23};
    b.Data.Style = style;
    b.Data.State = state;
    b.Data.Kind = kind;
    // Only the first button added is marked Rightmost.
    b.Data.Rightmost = info_.ButtonCount() == 1;
    return b;
  }
  void Draw() { info_.Draw(&canvas_); }
  COLORREF At(int x, int y) { return GetPixel(canvas_.DeviceContext(), x, y); }
  // Counts exact matches of color in r, with right and bottom exclusive.
  int Count(COLORREF color, const TRect& r) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += At(x, y) == color;
    return n;
  }

  // Members are constructed in declaration order, so the colours are pinned before the modules,
  // bitmap and canvas are created.
  TPinnedSystemColors colors_{{{COLOR_BTNFACE, kFace},
                               {COLOR_BTNSHADOW, kShadow},
                               {COLOR_BTNHIGHLIGHT, kHighlight},
                               {COLOR_3DLIGHT, kLight},
                               {COLOR_3DDKSHADOW, kDark},
                               {COLOR_BTNTEXT, kText},
                               {COLOR_WINDOW, kWindow},
                               {COLOR_HIGHLIGHT, kSelection}}};
  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TBitmap bitmap_;
  // Declared after bitmap_, so it wraps a bitmap canvas that already exists.
  TvxCanvas canvas_{bitmap_.Canvas()};
  TvxCustomEditViewInfo info_;
};

TEST_F(GetViewInfo, BordersByStyleAroundTheFill) {
  struct Case {
    TvxEditBorderStyle Style;
    int Width;
    COLORREF Corner, Inner, FarCorner;
  };
  const Case cases[] = {
      {ebsSingle, 1, RGB(255, 0, 0), kBackground, RGB(255, 0, 0)},
      {ebsFlat, 2, kShadow, kFace, kHighlight},
      {ebs3D, 2, kShadow, kDark, kHighlight},
      {ebsNone, 0, kBackground, kBackground, kBackground},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.Style));
    info_.SetEditBorderStyle(c.Style);
    // The border rectangle shrinks the bounds by each case's width: ebsFlat with width 2 gives {2,
    // 2, 118, 22}.
    info_.BorderWidth = vxBorderStyleWidth(TvxContainerBorderStyle(c.Style));
    info_.BorderRect = vxInflatedRect(info_.Bounds, -c.Width, -c.Width);
    Draw();
    // (0,0) is the outer ring, (1,1) the second ring or, for a one-pixel border, already the fill,
    // and (119,23) the far corner.
    EXPECT_EQ(At(0, 0), c.Corner);
    EXPECT_EQ(At(1, 1), c.Inner);
    EXPECT_EQ(At(119, 23), c.FarCorner);
    EXPECT_EQ(At(60, 12), kBackground);
  }
}

TEST_F(GetViewInfo, ButtonStylesDrawTheirEdgesAndFaces) {
  struct Case {
    const char* Name;
    TvxEditButtonStyle Style;
    TvxEditButtonState State;
    COLORREF Outer, OuterFar, Second, Face;  // (L, T), (R-1, B-1), (L+1, T+1), the middle
  };
  // The lit ultra-flat face colour comes from the library function rather than a pinned value, so
  // the expectation follows whatever it returns.
  const COLORREF hotUltraFlat = ColorToRGB(vxEditFlatButtonFaceColor(false, false));
  const Case cases[] = {
      {"3-D normal", bts3D, ebstNormal, kLight, kDark, kHighlight, kFace},
      {"3-D pressed", bts3D, ebstPressed, kShadow, kShadow, kFace, kFace},
      {"flat normal", btsFlat, ebstNormal, kFace, kShadow, kHighlight, kFace},
      {"flat pressed", btsFlat, ebstPressed, kFace, kHighlight, kShadow, kFace},
      {"simple normal", btsSimple, ebstNormal, kBackground, kBackground, kFace, kFace},
      {"hot-flat normal", btsHotFlat, ebstNormal, kShadow, kShadow, kFace, kFace},
      {"hot-flat hot", btsHotFlat, ebstHot, kShadow, kShadow, kShadow, kShadow},
      {"hot-flat pressed", btsHotFlat, ebstPressed, kShadow, kShadow, kText, kText},
      {"ultra-flat normal", btsUltraFlat, ebstNormal, kBackground, kBackground, kFace, kFace},
      {"ultra-flat disabled", btsUltraFlat, ebstDisabled, kBackground, kBackground, kFace, kFace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Emptying the list first means each case draws one button at {102, 1, 119, 23}, and no button
    // from an earlier case remains.
    info_.SetButtonCount(0);
    const TRect b = AddButton(17, c.Style, c.State).Bounds;
    Draw();
    EXPECT_EQ(At(b.Left, b.Top), c.Outer);
    EXPECT_EQ(At(b.Right - 1, b.Bottom - 1), c.OuterFar);
    EXPECT_EQ(At(b.Left + 1, b.Top + 1), c.Second);
    // For these bounds the middle sample is (110, 12).
    EXPECT_EQ(At(b.Left + 8, b.Top + 11), c.Face);
  }
  // A lit ultra-flat button of an editor without border is framed in the
  // highlight colour.
  info_.SetEditBorderStyle(ebsNone);
  info_.SetButtonCount(0);
  const TRect b = AddButton(17, btsUltraFlat, ebstHot).Bounds;
  Draw();
  EXPECT_EQ(At(b.Left, b.Top), kSelection);
  EXPECT_EQ(At(b.Left + 8, b.Top + 11), hotUltraFlat);
}

TEST_F(GetViewInfo, PressedSimpleButtonLooksLikePressedFlat) {
  // Returns all 120 x 24 = 2880 pixels row by row, so equal vectors mean identical pictures.
  auto picture = [&](TvxEditButtonStyle style) {
    info_.SetButtonCount(0);
    AddButton(17, style, ebstPressed, bkEllipsis);
    Draw();
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 120; ++x) pixels.push_back(At(x, y));
    return pixels;
  };
  EXPECT_EQ(picture(btsSimple), picture(btsFlat));
}

TEST_F(GetViewInfo, DisabledContentIsEmbossed) {
  struct Case {
    TvxEditButtonKind Kind;
    const char* Caption;
  };
  // The text kind needs a caption to have any content; the ellipsis and down kinds draw their own
  // marks.
  for (const Case& c : {Case{bkEllipsis, ""}, Case{bkDown, ""}, Case{bkText, "W"}}) {
    SCOPED_TRACE(int(c.Kind));
    info_.SetButtonCount(0);
    TvxEditButtonViewInfo& button = AddButton(24, bts3D, ebstNormal, c.Kind);
    button.Data.Caption = c.Caption;
    // Shrinking by two pixels keeps the 3-D edges out of the counts, so shadow pixels inside can
    // only come from the content.
    const TRect inside = vxInflatedRect(button.Bounds, -2, -2);
    Draw();
    EXPECT_GT(Count(kText, inside), 0);
    EXPECT_EQ(Count(kShadow, inside), 0);
    // The same button is redrawn disabled. Its content must now appear in shadow and highlight,
    // with no text-colour pixel left.
    button.Data.State = ebstDisabled;
    Draw();
    EXPECT_EQ(Count(kText, inside), 0);
    EXPECT_GT(Count(kShadow, inside), 0);
    EXPECT_GT(Count(kHighlight, inside), 0);
  }
}

// A lit hot-flat button's caption is the window colour, on the shadow grey
// (hot) and on the text colour (pressed); a transparent hot one's is the
// shadow grey, on the button's background.
TEST_F(GetViewInfo, ALitHotFlatCaptionIsTheWindowColour) {
  struct Case {
    TvxEditButtonState State;
    bool Transparent;
    COLORREF Face, Ink;
  };
  for (const Case& c : {Case{ebstHot, false, kShadow, kWindow}, Case{ebstHot, true, kBackground, kShadow},
                        Case{ebstPressed, false, kText, kWindow}}) {
    SCOPED_TRACE(testing::Message() << int(c.State) << (c.Transparent ? " transparent" : ""));
    info_.SetButtonCount(0);
    TvxEditButtonViewInfo& button = AddButton(24, btsHotFlat, c.State, bkText);
    button.Data.Caption = "W";
    button.Data.Transparent = c.Transparent;
    // A transparent button needs its own background colour to paint on.
    if (c.Transparent) button.Data.BackgroundColor = TColor(kBackground);
    const TRect inside = vxInflatedRect(button.Bounds, -2, -2);
    Draw();
    const int face = Count(c.Face, inside), ink = Count(c.Ink, inside);
    EXPECT_GT(face, 0);
    EXPECT_GT(ink, 0);
    // A 24-wide button spans 95..119 x 1..23, so inside is 20 x 18 = 360 pixels, all of which must
    // be face or ink.
    EXPECT_EQ(face + ink, inside.Width() * inside.Height()) << "the caption in one colour on the face";
  }
}

TEST_F(GetViewInfo, ButtonsStickingOutAreClippedAndHiddenOnesSkipped) {
  TvxEditButtonViewInfo& cut = AddButton(17, bts3D, ebstNormal);
  // Bounds now reach 125, past the border at 119 and the bitmap's width of 120.
  cut.Bounds.Right += 6;  // past the border
  TvxEditButtonViewInfo& hidden = AddButton(17, bts3D, ebstNormal);
  // An empty VisibleBounds skips the button (85..102), so its middle at x=93 keeps the editor's
  // fill.
  hidden.VisibleBounds = TRect();
  Draw();
  // The border pixel survives, so the cut button's drawing was clipped to the border rectangle.
  EXPECT_EQ(At(119, 12), RGB(255, 0, 0));
  EXPECT_EQ(At(cut.Bounds.Left, 12), kLight);
  EXPECT_EQ(At(hidden.Bounds.Left + 8, 12), kBackground);
}

TEST_F(GetViewInfo, HitTestsAndPartRectangles) {
  AddButton(17, bts3D, ebstNormal);
  // A second slot is added and filled by hand as a left-aligned button at 1..15. The right button
  // from AddButton sits at 102..119.
  info_.SetButtonCount(2);
  TvxEditButtonViewInfo& left = *info_.Button(1);
  left.Data.LeftAlignment = true;
  left.Bounds = left.VisibleBounds = {1, 1, 15, 23};
  // -2 is outside the border rectangle, -1 the text area between the buttons, and any other value
  // a button index.
  EXPECT_EQ(info_.HitTestPart({0, 0}), -2);
  EXPECT_EQ(info_.HitTestPart({50, 10}), -1);
  EXPECT_EQ(info_.HitTestPart({110, 10}), 0);
  EXPECT_EQ(info_.HitTestPart({3, 10}), 1);
  // The text part spans 15..102, between the two buttons, although ClientRect still spans 1..119.
  // So this rectangle does not come from the ClientRect field alone.
  EXPECT_EQ(info_.GetPartRect(-1), TRect(15, 1, 102, 23));
  EXPECT_EQ(info_.GetPartRect(1), TRect(1, 1, 15, 23));
  EXPECT_EQ(info_.GetPartRect(-2), TRect());
  // Points are now taken 100 pixels to the right: (203,10) maps to (103,10) on button 0, and
  // (150,10) maps to (50,10) in the text.
  info_.Origin = TPoint(100, 0);
  EXPECT_TRUE(info_.IsPointOnActivePart({203, 10}));
  EXPECT_FALSE(info_.IsPointOnActivePart({150, 10}));
  info_.Button(0)->Data.Hint = "Open|Opens the file";
  // Only the part of the hint before "|" is returned.
  EXPECT_EQ(info_.GetHintTextAt({210, 10}), "Open");
  String hint;
  bool multiLine = true;
  TRect hintRect;
  EXPECT_TRUE(info_.GetButtonHintInfo(&canvas_, {210, 10}, {}, hint, multiLine, hintRect));
  EXPECT_EQ(hint, "Open");
  EXPECT_EQ(hintRect.Left, 210);
  EXPECT_GT(hintRect.Top, 10);
  // (103,10) maps to (3,10), on the left button, which has no hint.
  EXPECT_FALSE(info_.GetButtonHintInfo(&canvas_, {103, 10}, {}, hint, multiLine, hintRect));
}

TEST_F(GetViewInfo, InvalidatesExactlyWhatChanged) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  form.Show();  // a hidden window keeps no update region
  HWND wnd = form.Handle();
  AddButton(17, bts3D, ebstHot);
  AddButton(17, bts3D, ebstNormal);
  TvxCustomEditViewInfo previous;
  // previous is the snapshot the invalidation compares against, so later edits to info_ differ
  // from it only in what each step changes.
  previous.CopyFrom(info_);
  // Reading the region and then validating the whole window means each check sees only what was
  // invalidated since the last one.
  auto updated = [&] {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(wnd, region, FALSE);
    ValidateRect(wnd, nullptr);
    return region;
  };
  auto expect = [&](HRGN region, std::initializer_list<TRect> rects) {
    HRGN want = CreateRectRgn(0, 0, 0, 0);
    for (const TRect& r : rects) {
      HRGN part = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
      CombineRgn(want, want, part, RGN_OR);
      DeleteObject(part);
    }
    EXPECT_TRUE(EqualRgn(region, want));
    DeleteObject(want);
    DeleteObject(region);
  };
  ValidateRect(wnd, nullptr);

  // The pointer moves from one button to the next: those two alone.
  info_.Button(0)->Data.State = ebstNormal;
  info_.Button(1)->Data.State = ebstHot;
  // The result is true when something was invalidated. Only the two buttons whose states swapped
  // are invalidated.
  EXPECT_TRUE(info_.InvalidateChangedParts(&form, &previous));
  expect(updated(), {info_.Button(0)->Bounds, info_.Button(1)->Bounds});
  // Nothing changed: nothing.
  previous.CopyFrom(info_);
  EXPECT_FALSE(info_.InvalidateChangedParts(&form, &previous));
  expect(updated(), {});
  // The border colour: the border ring.
  info_.BorderColor = clBlue;
  EXPECT_TRUE(info_.InvalidateChangedPartsInRect(&form, info_.ClientRect, &previous));
  // The four one-pixel strips are Bounds minus BorderRect, which is where the colour is drawn.
  expect(updated(), {{0, 0, 120, 1}, {0, 23, 120, 24}, {0, 0, 1, 24}, {119, 0, 120, 24}});
  // The container state: everything but the spared inner rectangle.
  previous.CopyFrom(info_);
  info_.ContainerState = csfActive;
  // Here the rectangle passed is spared. Bounds minus {20, 2, 60, 20} gives these four strips.
  EXPECT_TRUE(info_.InvalidateChangedPartsInRect(&form, {20, 2, 60, 20}, &previous));
  expect(updated(), {{0, 0, 20, 24}, {20, 0, 60, 2}, {20, 20, 60, 24}, {60, 0, 120, 24}});
}

}  // namespace
