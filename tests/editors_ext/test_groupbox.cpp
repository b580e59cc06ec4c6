// The group box editor under Wine: where its caption lands on the screen
// in each position (turned on the sides), the frame broken by the caption,
// the client area its children get, the panel style, and the caption that
// moves into the non-client area under a skin.
#include <gtest/gtest.h>

#include <vector>

#include "editors/vxCheckBox.h"
#include "editors/vxEditorsModules.h"
#include "editors_ext/vxGroupBox.h"
#include "foundation/PinnedSystemColors.h"
#include "foundation/PixelBounds.h"
#include "platform/ui/Panel.h"
#include "support/RealInput.h"
#include "foundation/TestSkinPainter.h"
#include "foundation/vxLookAndFeelPaintersRegistry.h"

namespace {

constexpr COLORREF kFace = RGB(212, 208, 200);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kHighlight = RGB(255, 255, 255);

// The published group box is the radio group; the tests use the base.
class TTestGroupBox : public TvxCustomGroupBox {
 public:
  using TvxCustomGroupBox::TvxCustomGroupBox;
};

// What a window shows, row by row, read back from the screen.
struct TShot {
  int Width = 0, Height = 0;
  std::vector<COLORREF> Pixels;
  COLORREF At(int x, int y) const { return Pixels[size_t(y * Width + x)]; }
};

TShot Shoot(TWinControl* control) {
  control->Repaint();
  RedrawWindow(control->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  real_input::Pump();
  TShot shot;
  RECT r;
  GetWindowRect(control->Handle(), &r);
  shot.Width = r.right - r.left;
  shot.Height = r.bottom - r.top;
  HDC dc = GetWindowDC(control->Handle());
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, shot.Width, shot.Height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, shot.Width, shot.Height, dc, 0, 0, SRCCOPY);
  shot.Pixels.resize(size_t(shot.Width * shot.Height));
  for (int y = 0; y < shot.Height; ++y)
    for (int x = 0; x < shot.Width; ++x) shot.Pixels[size_t(y * shot.Width + x)] = GetPixel(memory, x, y);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(control->Handle(), dc);
  return shot;
}

// Dark pixels: the caption's text.
TRect TextBounds(const TShot& shot) {
  return PixelBounds(shot.Width, shot.Height, [&](int x, int y) { return shot.At(x, y) == kText; });
}

// The height of a line of text in font.
int LineHeight(TFont* font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font->Handle());
  SIZE size{};
  GetTextExtentPoint32A(dc, "Wg", 2, &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size.cy;
}

bool Inside(const TRect& inner, const TRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}

class GroupBoxTest : public testing::Test {
 protected:
  GroupBoxTest() {
    form_.SetBounds(50, 50, 400, 300);
    form_.SetColor(clBtnFace);
    box_ = new TTestGroupBox(&form_);
    box_->SetParent(&form_);
    box_->SetBounds(20, 20, 200, 120);
    box_->SetCaption("Options");
    box_->Style()->GetLookAndFeel()->SetKind(lfStandard);
    form_.Show();
    real_input::Pump();
  }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TPinnedSystemColors colors_{{{COLOR_BTNFACE, kFace},
                               {COLOR_WINDOWTEXT, kText},
                               {COLOR_BTNTEXT, kText},
                               {COLOR_BTNSHADOW, kShadow},
                               {COLOR_BTNHIGHLIGHT, kHighlight}}};
  TForm form_{nullptr};
  TTestGroupBox* box_;
};

TEST_F(GroupBoxTest, CaptionLandsOnItsSideTurnedOnTheLeftAndRight) {
  struct {
    TvxCaptionAlignment Alignment;
    bool Turned;
  } cases[] = {
      {alTopLeft, false},  {alTopCenter, false},  {alTopRight, false},    {alBottomLeft, false},
      {alBottomCenter, false}, {alBottomRight, false}, {alLeftTop, true}, {alLeftCenter, true},
      {alLeftBottom, true}, {alRightTop, true},  {alRightCenter, true}, {alRightBottom, true},
      {alCenterCenter, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.Alignment));
    box_->SetAlignment(c.Alignment);
    const TShot shot = Shoot(box_);
    const TRect text = TextBounds(shot);
    const TvxGroupBoxViewInfo& info = box_->GroupViewInfo();
    ASSERT_FALSE(text.IsEmpty());
    EXPECT_TRUE(Inside(text, info.CaptionRect));
    EXPECT_EQ(text.Height() > text.Width(), c.Turned);
    const int side = CaptionSideOfAlignment(c.Alignment);
    EXPECT_EQ(info.CaptionSide, side);
    // The children's area lies past the caption.
    const TRect client = box_->ClientRect();
    switch (side) {
      case vxgcpTop: EXPECT_GE(client.Top, text.Bottom); break;
      case vxgcpBottom: EXPECT_LE(client.Bottom, text.Top); break;
      case vxgcpLeft: EXPECT_GE(client.Left, text.Right); break;
      case vxgcpRight: EXPECT_LE(client.Right, text.Left); break;
      default: EXPECT_EQ(client, TRect(2, 2, 198, 118)); break;
    }
    // Where the caption sits along its side.
    const int middleX = (text.Left + text.Right) / 2, middleY = (text.Top + text.Bottom) / 2;
    switch (c.Alignment) {
      case alTopLeft:
      case alBottomLeft: EXPECT_LT(text.Left, 20); break;
      case alTopRight:
      case alBottomRight: EXPECT_GT(text.Right, 180); break;
      case alTopCenter:
      case alBottomCenter:
      case alCenterCenter: EXPECT_NEAR(middleX, 100, 3); break;
      case alLeftTop:
      case alRightTop: EXPECT_LT(text.Top, 20); break;
      case alLeftBottom:
      case alRightBottom: EXPECT_GT(text.Bottom, 100); break;
      case alLeftCenter:
      case alRightCenter: EXPECT_NEAR(middleY, 60, 3); break;
    }
  }
}

// The caption is written in the text colour of the style in force: the
// normal style's, the disabled style's while the box is disabled, each
// its own assigned colour or its default; switching Enabled takes the
// other style at once.
TEST_F(GroupBoxTest, CaptionTakesTheTextColourOfTheStyleInForce) {
  constexpr COLORREF kBlue = RGB(0, 0, 200), kRed = RGB(200, 0, 0);
  const struct {
    const char* name;
    bool enabled;
    COLORREF normal, disabled;  // assigned text colours, kText: none
    COLORREF expected;
  } cases[] = {
      {"enabled, defaults", true, kText, kText, kText},
      {"enabled, own colour", true, kBlue, kRed, kBlue},
      {"disabled, defaults", false, kText, kText, kShadow},
      {"disabled, own colour", false, kBlue, kRed, kRed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (TvxContainerStyle* style : {box_->Style(), box_->StyleDisabled()})
      style->SetAssignedValues(style->GetAssignedValues() & ~vxStyleValueBit(svTextColor));
    if (c.normal != kText) box_->Style()->SetTextColor(TColor(c.normal));
    if (c.disabled != kText) box_->StyleDisabled()->SetTextColor(TColor(c.disabled));
    box_->SetEnabled(c.enabled);
    const TShot shot = Shoot(box_);
    const TRect text = box_->GroupViewInfo().TextRect;
    ASSERT_FALSE(text.IsEmpty());
    int expected = 0, other = 0;
    for (int y = text.Top; y < text.Bottom; ++y)
      for (int x = text.Left; x < text.Right; ++x) {
        const COLORREF pixel = shot.At(x, y);
        expected += pixel == c.expected;
        other += pixel != c.expected && pixel != kFace;
      }
    EXPECT_GT(expected, 10);
    EXPECT_EQ(other, 0);
  }
}

TEST_F(GroupBoxTest, FrameRunsAroundAndBreaksForTheCaption) {
  const TShot shot = Shoot(box_);
  const TRect text = TextBounds(shot);
  ASSERT_FALSE(text.IsEmpty());
  // The etched frame's dark line runs through the caption's middle height,
  // on both sides of it and not under it.
  int frameRow = -1;
  for (int y = 0; y < shot.Height / 2 && frameRow < 0; ++y)
    if (shot.At(text.Left - 4, y) == kShadow && shot.At(shot.Width - 10, y) == kShadow) frameRow = y;
  ASSERT_GE(frameRow, text.Top);
  EXPECT_LE(frameRow, text.Bottom);
  // The border rectangle starts half a caption line (and one) down; the
  // etched pair lies in the two rows above it, dark over light.
  const int borderTop = LineHeight(box_->Style()->GetFont()) / 2 + 1;
  EXPECT_EQ(frameRow, borderTop - 2);
  EXPECT_EQ(shot.At(text.Left - 4, frameRow + 1), kHighlight);
  for (int x = text.Left; x < text.Right; ++x) EXPECT_NE(shot.At(x, frameRow), kShadow) << x;
  // Down the left and along the bottom.
  EXPECT_EQ(shot.At(0, shot.Height / 2), kShadow);
  EXPECT_EQ(shot.At(shot.Width / 2, shot.Height - 2), kShadow);
  // A single-line border draws in the border colour, on its four sides.
  box_->Style()->SetTransparentBorder(false);
  box_->Style()->SetBorderStyle(cbsSingle);
  box_->Style()->SetBorderColor(TColor(RGB(0, 0, 255)));
  const TShot single = Shoot(box_);
  EXPECT_EQ(single.At(0, single.Height / 2), RGB(0, 0, 255));
  EXPECT_EQ(single.At(single.Width - 1, single.Height / 2), RGB(0, 0, 255));
  // One pixel wide, in the row just above the border rectangle.
  EXPECT_EQ(single.At(single.Width - 10, borderTop - 1), RGB(0, 0, 255));
  EXPECT_NE(single.At(single.Width - 10, borderTop - 2), RGB(0, 0, 255));
  EXPECT_NE(single.At(single.Width - 10, borderTop), RGB(0, 0, 255));
}

TEST_F(GroupBoxTest, ChildrenFillTheClientAreaAndFollowTheCaption) {
  auto* child = new TPanel(&form_);
  child->SetParent(box_);
  child->SetAlign(alClient);
  real_input::Pump();
  EXPECT_EQ(child->BoundsRect(), box_->ClientRect());
  const int topWithCaption = child->Top();
  EXPECT_GT(topWithCaption, 2);
  box_->SetAlignment(alLeftTop);
  real_input::Pump();
  EXPECT_EQ(child->BoundsRect(), box_->ClientRect());
  EXPECT_GT(child->Left(), 2);
  // An empty caption takes no room.
  box_->SetCaption("");
  real_input::Pump();
  EXPECT_EQ(box_->GroupViewInfo().CaptionSide, vxgcpNone);
  EXPECT_TRUE(box_->GroupViewInfo().CaptionRect.IsEmpty());
  EXPECT_LT(child->Left(), topWithCaption);
}

TEST_F(GroupBoxTest, AcceleratorOfTheCaptionFocusesTheFirstChild) {
  box_->SetCaption("&Options");
  auto* edit = new TEdit(&form_);
  edit->SetParent(box_);
  edit->SetBounds(20, 30, 100, 21);
  auto* other = new TEdit(&form_);
  other->SetParent(&form_);
  other->SetBounds(20, 200, 100, 21);
  SetForegroundWindow(form_.Handle());
  other->SetFocus();
  real_input::Pump();
  real_input::Keys({{VK_MENU, false}, {'O', false}, {'O', true}, {VK_MENU, true}});
  EXPECT_TRUE(real_input::PumpUntil([&] { return edit->Focused(); }));
}

TEST_F(GroupBoxTest, PanelFramesItsBoundsWithTheCaptionInside) {
  TvxPanelStyle* panel = box_->PanelStyle();
  panel->SetCaptionIndent(0);
  EXPECT_EQ(panel->CaptionIndent(), 2);
  panel->SetActive(true);
  panel->SetBorderWidth(4);
  const TShot shot = Shoot(box_);
  const TRect text = TextBounds(shot);
  ASSERT_FALSE(text.IsEmpty());
  // The frame runs unbroken along the top, above the caption too.
  for (int x = 0; x < shot.Width - 1; ++x) EXPECT_EQ(shot.At(x, 0), kShadow) << x;
  // Inside the panel: the border width, the indent and 8 more to the left.
  EXPECT_GE(text.Left, 4 + 2 + 8);
  EXPECT_EQ(box_->ClientRect(), TRect(6, 6, 194, 114));
  EXPECT_FALSE(vxIsCaptionVertical(alLeftTop, panel->Active()));
  // A caption centred on an axis keeps 2 pixels from the border on it,
  // the border width on the other.
  const struct {
    TvxCaptionAlignment alignment;
    int left, top;
  } cases[] = {{alTopLeft, 4 + 2 + 8, 4 + 2}, {alTopCenter, 2 + 2 + 8, 4 + 2}, {alLeftCenter, 4 + 2, 2 + 2},
               {alCenterCenter, 2 + 2, 2 + 2}, {alRightBottom, 4 + 2, 4 + 2}};
  for (const auto& c : cases) {
    box_->SetAlignment(c.alignment);
    const TRect r = box_->GroupViewInfo().TextRect;
    EXPECT_EQ(r.Left, c.left) << int(c.alignment);
    EXPECT_EQ(r.Top, c.top) << int(c.alignment);
  }
  box_->SetAlignment(alTopLeft);
  TvxPanelStyle copy(nullptr);
  copy.Assign(panel);
  EXPECT_TRUE(copy.Active());
  EXPECT_EQ(copy.BorderWidth(), 4);
}

// Under the Office 2003 look a panel with a frame is filled inside the
// painter's border width, the frame on the edge; one without a frame to
// its edges.
TEST_F(GroupBoxTest, AnOffice11PanelIsFilledInsideItsFrame) {
  box_->Style()->GetLookAndFeel()->SetKind(lfOffice11);
  box_->PanelStyle()->SetActive(true);
  box_->PanelStyle()->SetOfficeBackgroundKind(pobkStyleColor);
  box_->Style()->SetColor(TColor(RGB(0, 160, 0)));
  box_->SetCaption("");
  constexpr COLORREF kGround = RGB(255, 0, 255);
  for (TvxContainerBorderStyle border : {cbsOffice11, cbsNone}) {
    box_->Style()->SetBorderStyle(border);
    real_input::Pump();
    TBitmap picture;
    picture.SetPixelFormat(pf24bit);
    picture.SetSize(box_->Width(), box_->Height());
    TvxCanvas canvas(picture.Canvas());
    canvas.FillAreaWithColor(TRect(0, 0, box_->Width(), box_->Height()), TColor(kGround));
    const_cast<TvxGroupBoxViewInfo&>(box_->GroupViewInfo()).Paint(&canvas);
    const int y = box_->Height() / 2;
    const int inset = border == cbsNone ? 0 : 1;
    EXPECT_EQ(GetPixel(canvas.DeviceContext(), inset, y), RGB(0, 160, 0)) << int(border);
    EXPECT_EQ(GetPixel(canvas.DeviceContext(), box_->Width() / 2, box_->Height() - 1 - inset), RGB(0, 160, 0));
    if (inset) {
      EXPECT_EQ(GetPixel(canvas.DeviceContext(), 0, y), kShadow);
    }
  }
}

TEST_F(GroupBoxTest, SkinMovesTheCaptionIntoTheNonClientArea) {
  vxGetStylePainterRegistry()->RegisterPainter("Test", &TestSkinPainter::Painter(), nullptr);
  box_->Style()->GetLookAndFeel()->SetSkinName("Test");
  real_input::PumpUntil([&] { return box_->UsesNonClientCaption(); });
  ASSERT_TRUE(box_->UsesNonClientCaption());
  RECT window, client;
  GetWindowRect(box_->Handle(), &window);
  GetClientRect(box_->Handle(), &client);
  POINT origin{0, 0};
  ClientToScreen(box_->Handle(), &origin);
  // The client area starts below the caption band.
  const TRect band = box_->GroupViewInfo().CaptionRect;
  EXPECT_EQ(origin.y - window.top, band.Height());
  EXPECT_EQ(client.bottom, (window.bottom - window.top) - band.Height());
  const TShot shot = Shoot(box_);
  const TRect text = TextBounds(shot);
  ASSERT_FALSE(text.IsEmpty());
  EXPECT_LT(text.Bottom, band.Bottom + 1);
  // Centred captions stay inside.
  box_->SetAlignment(alCenterCenter);
  real_input::Pump();
  EXPECT_FALSE(box_->UsesNonClientCaption());
  GetClientRect(box_->Handle(), &client);
  EXPECT_EQ(client.bottom, box_->Height());
  box_->Style()->GetLookAndFeel()->SetSkinName("");
  vxGetStylePainterRegistry()->UnregisterPainter("Test");
}

// A skin that paints its group boxes dark, with a content text colour but
// no editor text colour of its own.
class DarkGroupSkin : public TvxFlatLookAndFeelPainter {
 public:
  static constexpr COLORREF kDark = RGB(40, 40, 40);
  void PaintGroupBoxBorder(TvxCanvas* canvas, const TRect& rect, int, TvxBorders) const override {
    canvas->FillAreaWithColor(rect, TColor(kDark));
  }
  bool GroupBoxNeedsParentBackground(bool, int) const override { return false; }
  TColor ContentTextColor() const override { return TColor(RGB(255, 255, 0)); }
};

// A check box in a group box the skin paints dark paints a ground of its
// own behind its caption, not the group box's dark one, and its caption in
// its style's text colour, the skin having no editor text colour; made
// transparent, it shows the skin's dark ground.
TEST_F(GroupBoxTest, ACheckBoxInASkinnedGroupBoxKeepsItsOwnGroundUnlessTransparent) {
  static const DarkGroupSkin skin;
  vxGetStylePainterRegistry()->RegisterPainter("DarkGroup", &skin, nullptr);
  auto* check = new TvxCheckBox(&form_);
  check->SetParent(box_);
  check->SetCaption("Remember");
  check->SetBounds(10, 40, 150, 21);
  for (TvxContainer* control : {static_cast<TvxContainer*>(box_), static_cast<TvxContainer*>(check)})
    control->Style()->GetLookAndFeel()->SetSkinName("DarkGroup");
  const COLORREF text = ColorToRGB(check->Style()->GetTextColor());
  for (const bool transparent : {false, true}) {
    SCOPED_TRACE(transparent);
    check->SetTransparent(transparent);
    real_input::Pump();
    const TShot shot = Shoot(check);
    int dark = 0, caption = 0, yellow = 0;
    for (COLORREF c : shot.Pixels) {
      dark += c == DarkGroupSkin::kDark;
      caption += c == text;
      yellow += c == RGB(255, 255, 0);
    }
    if (transparent) {
      EXPECT_GT(dark, int(shot.Pixels.size()) / 2);
      EXPECT_EQ(shot.At(shot.Width - 3, shot.Height / 2), DarkGroupSkin::kDark);
    } else {
      EXPECT_EQ(dark, 0);
    }
    EXPECT_GT(caption, 10);
    EXPECT_EQ(yellow, 0);
  }
  for (TvxContainer* control : {static_cast<TvxContainer*>(box_), static_cast<TvxContainer*>(check)})
    control->Style()->GetLookAndFeel()->SetSkinName("");
  vxGetStylePainterRegistry()->UnregisterPainter("DarkGroup");
}

}  // namespace
