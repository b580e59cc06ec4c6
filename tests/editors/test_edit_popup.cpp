// The edit popup window under Wine: placed under its editor with each
// border style, flipped over it at the bottom of the work area, sized by
// dragging its grip within its limits, closed by its button and by a
// click outside, all with real mouse input.
#include <gtest/gtest.h>

#include <vsstyle.h>

#include <algorithm>
#include <memory>

#include "editors/vxEditPopup.h"
#include "editors/vxEditorsModules.h"
#include "platform/ui/Edit.h"
#include "support/RealInput.h"
#include "foundation/vdUxTheme.h"
#include "foundation/vxGraphics.h"
#include "foundation/vxModules.h"

namespace {

using real_input::MouseTo;
using real_input::Pump;
using real_input::PumpUntil;

void MouseButton(TPoint p, DWORD flag) {
  SetCursorPos(p.X, p.Y);
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = LONG(p.X * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1));
  in.mi.dy = LONG(p.Y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1));
  in.mi.dwFlags = flag | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof(INPUT));
  Pump();
}

TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

class EditPopup : public testing::Test {
 protected:
  void SetUp() override {
    form_.SetBounds(100, 100, 400, 300);
    edit_ = new TvxContainer(&form_);
    edit_->SetParent(&form_);
    edit_->SetBounds(20, 20, 150, 21);
    other_ = new TEdit(&form_);
    other_->SetParent(&form_);
    other_->SetBounds(20, 200, 150, 21);
    form_.Show();
    SetForegroundWindow(form_.Handle());
    Pump();
    popup_ = std::make_unique<TvxCustomEditPopupWindow>(edit_);
    popup_->SetTakesFocus(false);
    popup_->SetAnchorBounds(edit_->BoundsRect());
    popup_->SetShadow(true);
    popup_->SetContentSize({200, 120});
    popup_->OnCloseRequest = [this](TvxCustomEditPopupWindow* sender, int reason) {
      reasons_.push_back(reason);
      sender->HidePopup();
    };
  }
  void TearDown() override {
    if (popup_->IsOpen()) popup_->HidePopup();
  }
  void Open() {
    popup_->ShowPopup(edit_);
    Pump();
    ASSERT_TRUE(popup_->IsOpen());
  }
  TRect PopupScreenRect() {
    RECT r;
    GetWindowRect(popup_->Handle(), &r);
    return TRect(r);
  }
  TRect EditScreenRect() {
    const TPoint p = edit_->ClientToScreen({0, 0});
    return Bounds(p.X, p.Y, edit_->Width(), edit_->Height());
  }
  void WithPanel() {
    popup_->SetSysPanelStyle(true);
    popup_->SetSizeable(true);
    popup_->SetCloseButtonVisible(true);
  }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TForm form_{nullptr};
  TvxContainer* edit_ = nullptr;
  TEdit* other_ = nullptr;
  std::unique_ptr<TvxCustomEditPopupWindow> popup_;
  std::vector<int> reasons_;
};

TEST_F(EditPopup, OpensUnderItsEditorWithEachBorderStyle) {
  struct Case {
    TvxEditPopupBorderStyle style;
    int inset;
  } cases[] = {{epbsFrame3D, 4}, {epbsFlat, 2}, {epbsSingle, 1}, {epbsDefault, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    popup_->SetBorderStyle(c.style);
    Open();
    const TRect edit = EditScreenRect(), popup = PopupScreenRect();
    EXPECT_EQ(popup.Top, edit.Bottom);
    EXPECT_EQ(popup.Left, edit.Left);
    EXPECT_EQ(popup_->ClientRect(), (TRect{c.inset, c.inset, popup.Width() - c.inset - 3, popup.Height() - c.inset - 3}));
    EXPECT_EQ(popup.Width(), 200 + 2 * c.inset + 3);
    EXPECT_EQ(popup_->GripCorner(), pgcBottomRight);
    popup_->HidePopup();
  }
}

TEST_F(EditPopup, FlipsOverItsEditorAtTheBottomOfTheWorkArea) {
  WithPanel();
  const TRect work = vxGetWorkAreaAtPoint({0, 0});
  form_.SetBounds(100, work.Bottom - 100, 400, 100);
  Pump();
  Open();
  const TRect edit = EditScreenRect(), popup = PopupScreenRect();
  EXPECT_EQ(popup.Bottom, edit.Top + 3);  // the shadow's rows left over the editor
  EXPECT_EQ(popup_->GripCorner(), pgcTopRight);
  // The grip in the top-right corner, the close button at the top-left.
  EXPECT_LT(popup_->GripHitRect().Top, popup_->ClientRect().Top);
  EXPECT_GT(popup_->GripHitRect().Left, popup_->CloseButtonRect().Right);
}

TEST_F(EditPopup, GripSizesWithinTheLimitsOnRelease) {
  WithPanel();
  popup_->SetMinSize(120, 90);
  Open();
  const TRect before = PopupScreenRect();
  const TPoint grip = popup_->ClientToScreen(Centre(popup_->GripHitRect()));
  MouseButton(grip, MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(popup_->IsSizing());
  MouseButton({grip.X + 20, grip.Y + 10}, 0);
  EXPECT_EQ(PopupScreenRect(), before);  // only the frame moves while dragging
  MouseButton({grip.X + 20, grip.Y + 10}, MOUSEEVENTF_LEFTUP);
  EXPECT_FALSE(popup_->IsSizing());
  EXPECT_EQ(PopupScreenRect(), (TRect{before.Left, before.Top, before.Right + 20, before.Bottom + 10}));

  // Far up and left: held at the least size asked for.
  const TPoint grip2 = popup_->ClientToScreen(Centre(popup_->GripHitRect()));
  MouseButton(grip2, MOUSEEVENTF_LEFTDOWN);
  MouseButton({grip2.X - 300, grip2.Y - 200}, 0);
  MouseButton({grip2.X - 300, grip2.Y - 200}, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(PopupScreenRect(), Bounds(before.Left, before.Top, 120, 90));
  EXPECT_TRUE(popup_->IsOpen());
  EXPECT_TRUE(reasons_.empty());
}

// A size asked of the window keeps its least size, unless the edit is
// placing it or it is not sizeable.
TEST_F(EditPopup, AskedSizesKeepTheLeastSizeUnlessTheEditIsPlacingTheWindow) {
  struct TProbe : TvxCustomEditPopupWindow {
    using TvxCustomEditPopupWindow::TvxCustomEditPopupWindow;
    using TvxCustomEditPopupWindow::AdjustResize;
  } probe(edit_);
  probe.SetSizeable(true);
  probe.SetMinSize(120, 90);
  probe.SetBounds(0, 0, 200, 150);
  const TSize least{std::max(120, probe.GetMinimalSize().cx), std::max(90, probe.GetMinimalSize().cy)};
  struct Case {
    bool sizeable, locked;
    TSize expected;
  } cases[] = {{true, false, least}, {true, true, {10, 10}}, {false, false, {10, 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sizeable << c.locked);
    probe.SetSizeable(c.sizeable);
    probe.PositioningLock = c.locked;
    int width = 10, height = 10;
    EXPECT_TRUE(probe.AdjustResize(width, height));
    EXPECT_EQ((TSize{width, height}), c.expected);
  }
}

TEST_F(EditPopup, ClosesByItsButtonOnlyWhenReleasedOnIt) {
  WithPanel();
  Open();
  const TPoint close = popup_->ClientToScreen(Centre(popup_->CloseButtonRect()));
  MouseButton(close, MOUSEEVENTF_LEFTDOWN);
  EXPECT_EQ(popup_->CloseButtonState(), vxbsPressed);
  const TPoint inside = popup_->ClientToScreen(Centre(popup_->ClientRect()));
  MouseButton(inside, MOUSEEVENTF_LEFTUP);
  EXPECT_TRUE(popup_->IsOpen());
  EXPECT_TRUE(reasons_.empty());
  MouseTo(close, true);
  ASSERT_TRUE(PumpUntil([&] { return !popup_->IsOpen(); }));
  EXPECT_EQ(reasons_, (std::vector<int>{2}));
}

// The close button is hot as soon as the popup is laid out under a resting
// cursor, and normal again once a layout finds the cursor elsewhere.
TEST_F(EditPopup, LayoutTakesTheCloseButtonsHotStateFromTheCursor) {
  WithPanel();
  Open();
  const TPoint close = popup_->ClientToScreen(Centre(popup_->CloseButtonRect()));
  popup_->HidePopup();
  Pump();
  SetCursorPos(close.X, close.Y);
  popup_->ShowPopup(edit_);
  EXPECT_EQ(popup_->CloseButtonState(), vxbsHot);
  Pump();
  const TPoint away = edit_->ClientToScreen({-10, -10});
  SetCursorPos(away.X, away.Y);
  popup_->SetBounds(popup_->Left(), popup_->Top(), popup_->Width() + 10, popup_->Height());
  EXPECT_EQ(popup_->CloseButtonState(), vxbsNormal);
}

// The panel strip lies on the grip's side: the separator line in the
// button-text colour along the client area, the grip drawn in its corner.
TEST_F(EditPopup, PaintsThePanelOnTheGripsSide) {
  WithPanel();
  popup_->SetBorderStyle(epbsSingle);
  popup_->SetBounds(0, 0, 160, 100);
  for (TvxPopupGripCorner corner : {pgcBottomRight, pgcTopLeft}) {
    SCOPED_TRACE(corner);
    popup_->SetGripCorner(corner);
    TBitmap picture;
    picture.SetSize(160, 100);
    TvxCanvas canvas(picture.Canvas());
    popup_->PaintPopup(&canvas);
    const TRect client = popup_->ClientRect();
    const int lineY = corner == pgcBottomRight ? client.Bottom : client.Top - 1;
    HDC dc = picture.Canvas()->Handle();
    EXPECT_EQ(GetPixel(dc, 80, lineY), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(GetPixel(dc, 80, (client.Top + client.Bottom) / 2), GetSysColor(COLOR_BTNFACE));
    const TRect grip = popup_->GripRect();
    int marks = 0;
    for (int y = grip.Top; y < grip.Bottom; ++y)
      for (int x = grip.Left; x < grip.Right; ++x) marks += GetPixel(dc, x, y) != GetSysColor(COLOR_BTNFACE);
    EXPECT_GT(marks, 0);
  }
}

// The system's size of a theme part in state 1, asked of the theme itself.
TSize ThemePartSize(const wchar_t* cls, int part) {
  HTHEME theme = vdUxOpenThemeData(nullptr, cls);
  SIZE size{0, 0};
  HDC dc = GetDC(nullptr);
  vdUxGetThemePartSize(theme, dc, part, 1, nullptr, TS_TRUE, &size);
  ReleaseDC(nullptr, dc);
  vdUxCloseThemeData(theme);
  return {size.cx, size.cy};
}

// Beside an editor drawn in the visual style the popup is too: a one-pixel
// list-box border whatever its border style, a panel as high as the
// window's close button and the scroll bar's size box need, and the
// theme's close button, hot under the mouse.
TEST_F(EditPopup, NativeLookTakesTheThemesBorderGripAndCloseButton) {
  const TSize close = ThemePartSize(L"Window", WP_CLOSEBUTTON), box = ThemePartSize(L"ScrollBar", SBP_SIZEBOX);
  ASSERT_GT(close.cx, 0) << "visual styles are on";
  WithPanel();
  popup_->SetBorderStyle(epbsFrame3D);
  popup_->SetNativeStyle(true);
  MouseTo(other_->ClientToScreen({10, 10}), false);
  Open();
  const int panel = std::max({GetSystemMetrics(SM_CYHSCROLL), GetSystemMetrics(SM_CYSIZE), close.cy, box.cy});
  const TRect popup = PopupScreenRect();
  EXPECT_EQ(popup_->BorderExtents(), (TRect{1, 1, 1 + 3, 1 + 3 + panel + 1}));
  EXPECT_EQ(popup_->CloseButtonRect().Width(), close.cx);
  EXPECT_EQ(popup_->CloseButtonRect().Height(), close.cy);
  const int grip = panel - 2;
  EXPECT_EQ(popup_->GripHitRect().Width(), std::max(grip, box.cx + 2));
  EXPECT_EQ(popup_->GripHitRect().Height(), std::max(grip, box.cy + 2));
  EXPECT_EQ(popup_->ThemedCloseState(), int(vxbsNormal));

  // The border is the list box's, drawn by the theme over the whole frame.
  const int w = popup.Width() - 3, h = popup.Height() - 3;
  TBitmap picture, reference;
  picture.SetSize(popup.Width(), popup.Height());
  reference.SetSize(w, h);
  TvxCanvas canvas(picture.Canvas());
  popup_->PaintPopup(&canvas);
  HTHEME listBox = vdUxOpenThemeData(nullptr, L"ListBox");
  const RECT all{0, 0, w, h};
  vdUxDrawThemeBackground(listBox, reference.Canvas()->Handle(), LBCP_BORDER_NOSCROLL, 3, &all, nullptr);
  vdUxCloseThemeData(listBox);
  for (TPoint p : {TPoint(0, h / 2), TPoint(w / 2, 0), TPoint(w - 1, h / 2)})
    EXPECT_EQ(GetPixel(picture.Canvas()->Handle(), p.X, p.Y), GetPixel(reference.Canvas()->Handle(), p.X, p.Y))
        << p.X << "," << p.Y;

  MouseTo(popup_->ClientToScreen(Centre(popup_->CloseButtonRect())), false);
  Pump();
  EXPECT_EQ(popup_->ThemedCloseState(), int(vxbsHot));
}

TEST_F(EditPopup, ForwardsATypedCharToTheFocusOnlyWhileOpen) {
  other_->SetFocus();
  Pump();
  PostMessage(popup_->Handle(), VXM_FORWARDCHAR, 'q', 0);
  Pump();
  EXPECT_EQ(other_->Text(), "");
  Open();
  other_->SetFocus();
  Pump();
  PostMessage(popup_->Handle(), VXM_FORWARDCHAR, 0x100 | 'a', 0);
  Pump();
  EXPECT_EQ(other_->Text(), "a");
}

TEST_F(EditPopup, ClickOutsideCloses) {
  Open();
  MouseTo(other_->ClientToScreen({10, 10}), true);
  EXPECT_TRUE(PumpUntil([&] { return !popup_->IsOpen(); }));
}

}  // namespace
