// An edit control's layout under Wine: a TvxCustomEdit with buttons lays
// its view info out through its view data (borders, buttons, stretching,
// hiding, states, colours), repaints only the buttons the pointer moves
// between, and paints background, border and buttons in every look.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "../foundation/PinnedSystemColors.h"
#include "editors/vxEditViewData.h"
#include "editors/vxEditorsModules.h"
#include "foundation/vxLookAndFeelPainters.h"
#include "foundation/vxLookAndFeelPaintersRegistry.h"

namespace {

class EditViewData : public testing::Test {
 protected:
  EditViewData() {
    form_.SetBounds(0, 0, 300, 100);
    edit_ = new TvxCustomEdit(&form_);
    // The base edit measures no text: sized by hand.
    edit_->SetAutoSize(false);
    edit_->SetParent(&form_);
    edit_->SetBounds(10, 10, 200, 24);
    style()->SetTransparentBorder(false);
    style()->SetEditBorderStyle(ebsSingle);
  }
  TvxCustomEditStyle* style() { return static_cast<TvxCustomEditStyle*>(edit_->Style()); }
  TvxEditButton* AddButton(TvxEditButtonKind kind, int width) {
    TvxEditButton* b = edit_->Properties()->Buttons()->AddButton();
    b->SetKind(kind);
    b->SetWidth(width);
    return b;
  }
  // A glyph button 30 pixels high, measured without a width limit.
  TvxEditSizeProperties AddTallGlyphButton() {
    glyph_.SetSize(16, 30);
    AddButton(bkGlyph, 0)->SetGlyph(&glyph_);
    TvxEditSizeProperties limits;
    limits.Width = INT_MAX;
    return limits;
  }
  TvxCustomEditViewInfo& Layout(TPoint p = TPoint(-1, -1), int buttonCode = 0, TShiftState shift = 0,
                                bool focused = false) {
    std::unique_ptr<TvxCustomEditViewData> data = edit_->CreateViewData();
    data->Focused = focused;
    data->FillViewInfo(vxScreenCanvasInstance(), vxControlSizeRect(edit_), p, buttonCode, shift,
                       *edit_->GetViewInfo(), false);
    return *edit_->GetViewInfo();
  }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TForm form_{nullptr};
  TvxCustomEdit* edit_;
  TBitmap glyph_;
};

TEST_F(EditViewData, ButtonsGoRightOfTheTextInsideTheBorder) {
  AddButton(bkEllipsis, 0);
  AddButton(bkGlyph, 20);
  AddButton(bkDown, 0)->SetLeftAlignment(true);
  TvxCustomEditViewInfo& info = Layout();
  ASSERT_EQ(info.ButtonCount(), 3);
  const int arrow = GetSystemMetrics(SM_CYHSCROLL);
  EXPECT_EQ(info.BorderRect, TRect(1, 1, 199, 23));
  EXPECT_EQ(info.Button(1)->Bounds, TRect(179, 1, 199, 23));
  EXPECT_EQ(info.Button(0)->Bounds, TRect(179 - arrow, 1, 179, 23));
  EXPECT_EQ(info.Button(2)->Bounds, TRect(1, 1, 1 + arrow, 23));
  EXPECT_EQ(info.ClientRect, TRect(1 + arrow, 1, 179 - arrow, 23));
  EXPECT_EQ(info.Button(2)->Index, 2);
  EXPECT_TRUE(info.Button(0)->Data.Leftmost);
  EXPECT_TRUE(info.Button(1)->Data.Rightmost);
  // The default button style of a single border with hot tracking.
  EXPECT_EQ(info.Button(0)->Data.Style, btsHotFlat);
  EXPECT_EQ(info.HitTestPart({185, 10}), 1);
  EXPECT_EQ(info.HitTestPart({100, 10}), -1);
  EXPECT_EQ(info.HitTestPart({0, 10}), -2);

  // Invisible buttons are not laid out at all.
  for (int i = 0; i < 3; ++i) edit_->Properties()->Buttons()->ButtonAt(i)->SetVisible(false);
  TvxCustomEditViewInfo& bare = Layout();
  EXPECT_EQ(bare.ButtonCount(), 0);
  EXPECT_EQ(bare.ClientRect, TRect(1, 1, 199, 23));
}

// A view data that notes each button's setting up and placing, with the
// free part of the button area each placing finds.
class TRecordingViewData : public TvxCustomEditViewData {
 public:
  using TvxCustomEditViewData::TvxCustomEditViewData;
  void SetupButtonViewInfo(TvxCanvas* canvas, TvxCustomEditViewInfo& viewInfo, int index, TRect& free) override {
    Steps.push_back("set up " + std::to_string(index));
    TvxCustomEditViewData::SetupButtonViewInfo(canvas, viewInfo, index, free);
  }
  void SetButtonBounds(TvxCanvas* canvas, TvxCustomEditViewInfo& viewInfo, int index, TRect& free) override {
    Steps.push_back("place " + std::to_string(index) + " in " + std::to_string(free.Left) + ".." +
                    std::to_string(free.Right));
    TvxCustomEditViewData::SetButtonBounds(canvas, viewInfo, index, free);
  }
  std::vector<std::string> Steps;
};

// Each button is set up and then placed, from the highest view-info index
// down, in what the buttons placed before it left free: a right-aligned
// one from the right, a left-aligned one from the left.
TEST_F(EditViewData, EachButtonIsSetUpThenPlacedInWhatTheOthersLeft) {
  AddButton(bkEllipsis, 20);
  AddButton(bkEllipsis, 15)->SetLeftAlignment(true);
  AddButton(bkEllipsis, 10);
  TRecordingViewData data(edit_->Properties(), style(), false);
  data.Initialize();
  data.Edit = edit_;
  TvxCustomEditViewInfo& info = *edit_->GetViewInfo();
  data.FillViewInfo(vxScreenCanvasInstance(), vxControlSizeRect(edit_), TPoint(-1, -1), 0, 0, info, false);
  ASSERT_EQ(info.ButtonCount(), 3);
  const TRect &b0 = info.Button(0)->Bounds, &b1 = info.Button(1)->Bounds, &b2 = info.Button(2)->Bounds;
  const auto range = [](int left, int right) { return std::to_string(left) + ".." + std::to_string(right); };
  EXPECT_EQ(data.Steps, (std::vector<std::string>{"set up 2", "place 2 in " + range(b1.Left, b2.Right), "set up 1",
                                                  "place 1 in " + range(b1.Left, b2.Left), "set up 0",
                                                  "place 0 in " + range(b1.Right, b2.Left)}));
  EXPECT_EQ(b2.Width(), 10);
  EXPECT_EQ(b1.Width(), 15);
  EXPECT_EQ(b0.Right, b2.Left);
  EXPECT_EQ(b0.Width(), 20);
}

TEST_F(EditViewData, ButtonsOnlyShareTheFreeWidth) {
  AddButton(bkEllipsis, 17);
  AddButton(bkEllipsis, 20);
  edit_->Properties()->SetButtonAreaMode(1);
  edit_->SetBounds(10, 10, 2 + 37 + 10, 24);
  TvxCustomEditViewInfo& info = Layout();
  EXPECT_EQ(info.Button(1)->Bounds.Width(), 25);
  EXPECT_EQ(info.Button(0)->Bounds.Width(), 22);
  EXPECT_EQ(info.Button(0)->Bounds.Left, 1);
  EXPECT_FALSE(info.Button(0)->Data.LeftAlignment);
  // A free width smaller than a button: full bounds, cut visible part, and
  // nothing left for the next.
  edit_->Properties()->SetButtonAreaMode(0);
  edit_->SetBounds(10, 10, 2 + 25, 24);
  TvxCustomEditViewInfo& cut = Layout();
  EXPECT_EQ(cut.Button(1)->Bounds, TRect(6, 1, 26, 23));
  EXPECT_EQ(cut.Button(1)->VisibleBounds, TRect(6, 1, 26, 23));
  EXPECT_EQ(cut.Button(0)->Bounds, TRect(-11, 1, 6, 23));
  EXPECT_EQ(cut.Button(0)->VisibleBounds, TRect(1, 1, 6, 23));
}

TEST_F(EditViewData, HiddenButtonsShowWhenSelected) {
  AddButton(bkEllipsis, 0);
  style()->SetButtonTransparency(ebtHideUnselected);
  EXPECT_EQ(Layout().ButtonCount(), 0);
  EXPECT_EQ(Layout({50, 10}).ButtonCount(), 1);
  EXPECT_EQ(Layout({-1, -1}, 0, 0, true).ButtonCount(), 1);
  style()->SetButtonTransparency(ebtHideInactive);
  EXPECT_EQ(Layout({50, 10}).ButtonCount(), 0);
  style()->SetButtonTransparency(ebtInactive);
  EXPECT_TRUE(Layout().Button(0)->Data.Transparent);
  EXPECT_FALSE(Layout({50, 10}).Button(0)->Data.Transparent);
}

TEST_F(EditViewData, ButtonStatesFollowTheMouse) {
  AddButton(bkEllipsis, 20);
  AddButton(bkEllipsis, 20);
  const TPoint onFirst(165, 10), onSecond(185, 10), outside(50, 10);
  TvxCustomEditViewInfo& info = Layout(onFirst);
  EXPECT_EQ(info.Button(0)->Data.State, ebstHot);
  EXPECT_EQ(info.HotIndex, 0);
  Layout(onFirst, 1, ssLeft);
  EXPECT_EQ(info.Button(0)->Data.State, ebstPressed);
  EXPECT_EQ(info.PressedIndex, 0);
  EXPECT_TRUE(info.ButtonBeingPressed);
  // Dragged out with the button held: normal; back in while the edit
  // still has it as its pressed button: pressed again.
  edit_->SetPressedButtonIndex(0);
  Layout(outside, 0, ssLeft);
  EXPECT_EQ(info.Button(0)->Data.State, ebstNormal);
  Layout(onFirst, 0, ssLeft);
  EXPECT_EQ(info.Button(0)->Data.State, ebstPressed);
  Layout(onSecond, 0, ssLeft);
  EXPECT_EQ(info.Button(1)->Data.State, ebstNormal);
  edit_->SetPressedButtonIndex(-1);
  // A disabled button stays disabled; so does every button of a disabled
  // edit.
  edit_->Properties()->Buttons()->ButtonAt(1)->SetEnabled(false);
  EXPECT_EQ(Layout(onSecond).Button(1)->Data.State, ebstDisabled);
  edit_->SetEnabled(false);
  EXPECT_EQ(Layout(onFirst).Button(0)->Data.State, ebstDisabled);
  EXPECT_EQ(info.ContainerState, csfDisabled);
}

TEST_F(EditViewData, BordersColoursAndShadow) {
  TPinnedSystemColors colors{{{COLOR_BTNSHADOW, RGB(128, 128, 128)}, {COLOR_HIGHLIGHT, RGB(0, 0, 160)}}};
  style()->SetEditBorderStyle(ebsUltraFlat);
  TvxCustomEditViewInfo& info = Layout();
  EXPECT_EQ(info.EditBorderStyle(), ebsSingle);
  EXPECT_EQ(info.BorderColor, clBtnShadow);
  EXPECT_EQ(Layout({-1, -1}, 0, 0, true).BorderColor, clHighlight);
  EXPECT_EQ(Layout({50, 10}).BorderColor, clHighlight);

  style()->SetEditBorderStyle(ebs3D);
  style()->SetShadow(true);
  EXPECT_EQ(Layout().BorderRect, TRect(2, 2, 195, 19));
  EXPECT_TRUE(info.Shadow);
  style()->SetColor(clYellow);
  EXPECT_EQ(Layout().BackgroundColor, clYellow);

  // In place: no border of its own, no shadow.
  std::unique_ptr<TvxCustomEditViewData> inplace = edit_->Properties()->CreateViewDataObject(style(), true);
  TvxCustomEditViewInfo other;
  inplace->FillViewInfo(vxScreenCanvasInstance(), {0, 0, 100, 20}, {-1, -1}, 0, 0, other, false);
  EXPECT_EQ(other.BorderRect, TRect(0, 0, 100, 20));
  EXPECT_FALSE(other.Shadow);
  EXPECT_EQ(other.EditBorderStyle(), ebsNone);
}

TEST_F(EditViewData, SizeMakesRoomForTheTallestGlyph) {
  const TvxEditSizeProperties limits = AddTallGlyphButton();
  const TSize size = edit_->Properties()->MeasureEditSize(vxScreenCanvasInstance(), style(), false, Null(), limits);
  // The glyph, the button area's top and bottom, and the hot-flat style's
  // inset.
  EXPECT_EQ(size.cy, 30 + 2 + 2);
  EXPECT_EQ(size.cx, 2 + 16 + 4);
}

// The size measured for a stand-alone edit keeps within its control's
// size constraints, the minimum winning over a smaller maximum; the
// properties measuring without a control know no constraints.
TEST_F(EditViewData, TheMeasuredSizeKeepsWithinTheControlsConstraints) {
  const TvxEditSizeProperties limits = AddTallGlyphButton();
  const auto measure = [&] {
    return edit_->CreateViewData()->GetEditSize(vxScreenCanvasInstance(), Null(), limits, nullptr);
  };
  const TSize free = measure();
  ASSERT_EQ(free.cy, 34);
  struct Case {
    int minW, minH, maxW, maxH;
    TSize expected;
  };
  for (const Case& c : {Case{0, 0, 0, 20, TSize(free.cx, 20)}, Case{0, 50, 0, 0, TSize(free.cx, 50)},
                        Case{40, 0, 10, 0, TSize(40, 34)}, Case{0, 0, 12, 0, TSize(12, 34)},
                        Case{0, 40, 0, 30, TSize(free.cx, 40)}}) {
    TSizeConstraints* constraints = edit_->Constraints();
    constraints->SetMinWidth(0);
    constraints->SetMinHeight(0);
    constraints->SetMaxWidth(c.maxW);
    constraints->SetMaxHeight(c.maxH);
    constraints->SetMinWidth(c.minW);
    constraints->SetMinHeight(c.minH);
    const TSize size = measure();
    EXPECT_EQ(size.cx, c.expected.cx) << c.minW << " " << c.maxW;
    EXPECT_EQ(size.cy, c.expected.cy) << c.minH << " " << c.maxH;
  }
  const TSize unbound = edit_->Properties()->MeasureEditSize(vxScreenCanvasInstance(), style(), false, Null(), limits);
  EXPECT_EQ(unbound.cy, 34);
}

TEST_F(EditViewData, MovingBetweenButtonsRepaintsJustThoseTwo) {
  AddButton(bkEllipsis, 20);
  AddButton(bkEllipsis, 20);
  form_.Show();  // a hidden window keeps no update region
  HWND wnd = edit_->Handle();
  edit_->UpdateStateAt({165, 10}, 0, true, 0);
  ValidateRect(wnd, nullptr);
  edit_->UpdateStateAt({185, 10}, 0, true, 0);
  // Both buttons, side by side (the focused style's thick border around
  // them).
  const TRect first = edit_->GetViewInfo()->Button(0)->Bounds, second = edit_->GetViewInfo()->Button(1)->Bounds;
  ASSERT_EQ(first.Right, second.Left);
  HRGN region = CreateRectRgn(0, 0, 0, 0), want = CreateRectRgn(first.Left, first.Top, second.Right, second.Bottom);
  GetUpdateRgn(wnd, region, FALSE);
  EXPECT_TRUE(EqualRgn(region, want));
  DeleteObject(region);
  DeleteObject(want);
  EXPECT_EQ(edit_->GetViewInfo()->HotIndex, 1);
}

TEST_F(EditViewData, EveryLookPaintsBorderAndButtons) {
  struct Look {
    const char* Name;
    TvxLookAndFeelKind Kind;
    bool Native;
  };
  const Look looks[] = {{"standard", lfStandard, false},
                        {"flat", lfFlat, false},
                        {"ultra-flat", lfUltraFlat, false},
                        {"Office11", lfOffice11, false},
                        {"native", lfStandard, true}};
  AddButton(bkEllipsis, 0);
  AddButton(bkDown, 0);
  style()->SetColor(clYellow);
  for (const Look& look : looks) {
    SCOPED_TRACE(look.Name);
    style()->GetLookAndFeel()->SetKind(look.Kind);
    style()->GetLookAndFeel()->SetNativeStyle(look.Native);
    edit_->RefreshFromCursor(false);
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(200, 24);
    edit_->PaintTo(bitmap.Canvas()->Handle(), 0, 0);
    HDC dc = bitmap.Canvas()->Handle();
    EXPECT_EQ(GetPixel(dc, 60, 12), RGB(255, 255, 0));
    EXPECT_NE(GetPixel(dc, 0, 12), RGB(255, 255, 0));
    const TvxCustomEditViewInfo& info = *edit_->GetViewInfo();
    for (const auto& button : info.ButtonsInfo) {
      int other = 0;
      for (int x = button->Bounds.Left; x < button->Bounds.Right; ++x)
        for (int y = 2; y < 22; ++y) other += GetPixel(dc, x, y) != RGB(255, 255, 0);
      EXPECT_GT(other, 20);
    }
  }
}

// A read-only editor stands on its style's colour, the window colour in
// the standard look; under a skin on the skin's colour for the read-only
// state; a colour of the editor's own stays.
TEST_F(EditViewData, AReadOnlyEditorStandsOnItsStylesColour) {
  struct Skin : TvxFlatLookAndFeelPainter {
    TColor EditorBackgroundColor(TvxEditorColorKind kind) const override {
      return TColor(kind == eckReadOnly ? RGB(0x50, 0x40, 0x20) : RGB(0x20, 0x20, 0x20));
    }
    TColor EditorTextColor(TvxEditorColorKind) const override { return TColor(RGB(0xF0, 0xF0, 0xF0)); }
  };
  auto fill = [&](bool readOnly) {
    edit_->Properties()->SetReadOnly(readOnly);
    edit_->RefreshFromCursor(false);
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(220, 24);
    edit_->PaintTo(bitmap.Canvas()->Handle(), 0, 0);
    return GetPixel(bitmap.Canvas()->Handle(), 60, 12);
  };
  EXPECT_EQ(fill(false), ColorToRGB(clWindow));
  EXPECT_EQ(fill(true), ColorToRGB(clWindow));

  const Skin skin;
  vxGetStylePainterRegistry()->RegisterPainter("ReadOnlySkin", &skin, nullptr);
  style()->GetLookAndFeel()->SetSkinName("ReadOnlySkin");
  EXPECT_EQ(fill(false), RGB(0x20, 0x20, 0x20));
  EXPECT_EQ(fill(true), RGB(0x50, 0x40, 0x20));
  style()->SetColor(clYellow);
  EXPECT_EQ(fill(true), RGB(255, 255, 0));
  style()->GetLookAndFeel()->SetSkinName("");
  EXPECT_EQ(fill(true), RGB(255, 255, 0));
  vxGetStylePainterRegistry()->UnregisterPainter("ReadOnlySkin");
}

}  // namespace
