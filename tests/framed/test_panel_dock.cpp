// The framed panel as a dock site under Wine: docked clients get zones
// under captioned grabbers, and real mouse input on a grabber closes its
// client or drags it out into a floating window.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "FramedInput.h"
#include "framed/FmPanel.h"
#include "platform/ColorContrast.h"

namespace {

// A dock site of 300 x 200 with its raised frame (2 pixels a side) and two
// docked panels, on the suite's form.
class PanelDock : public FramedInput {
 protected:
  void SetUp() override {
    FramedInput::SetUp();
    site_ = new TFmPanel(form_);
    site_->SetParent(form_);
    site_->SetBounds(10, 10, 300, 200);
    site_->SetDockSite(true);
    for (const char* caption : {"Alpha", "Beta"}) {
      auto* client = new TFmPanel(form_);
      client->SetCaption(caption);
      client->SetParent(form_);
      ManualDock(client, site_);
      clients_.push_back(client);
    }
    Pump();
  }
  // A client left floating takes its window with it.
  void TearDown() override {
    for (TFmPanel* client : clients_) {
      TWinControl* host = dynamic_cast<TFloatingDockHost*>(client->Parent());
      delete client;
      delete host;
    }
    delete site_;
  }

  // Real mouse input at a client point of the site, handled at once.
  void Mouse(int x, int y, DWORD buttons = 0) {
    MouseEvent(site_->Handle(), x, y, buttons);
    Pump();
  }
  // 0x00RRGGBB of a pixel, as the contrast measure takes it.
  static uint32_t Rgb(COLORREF c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }
  static COLORREF ScreenPixel(TWinControl* control, int x, int y) {
    HDC dc = GetDC(control->Handle());
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(control->Handle(), dc);
    return c;
  }

  TFmPanel* site_ = nullptr;
  std::vector<TFmPanel*> clients_;
};

TEST_F(PanelDock, DocksClientsIntoZonesUnderCaptionedGrabbers) {
  ASSERT_NE(dynamic_cast<TFmPanelDockManager*>(site_->DockManager()), nullptr);
  EXPECT_TRUE(site_->DoubleBuffered());
  TFmPanel* alpha = clients_[0];
  TFmPanel* beta = clients_[1];
  EXPECT_EQ(HostDockSite(alpha), site_);
  EXPECT_EQ(HostDockSite(beta), site_);
  // Inside the frame, each client under a 14-pixel grabber, stacked with
  // a splitter between them.
  EXPECT_EQ(alpha->BoundsRect(), TRect(2, 16, 298, 98));
  EXPECT_EQ(beta->BoundsRect(), TRect(2, 116, 298, 198));
  EXPECT_EQ(site_->DockManager()->ControlBounds(beta), TRect(2, 102, 298, 198));
  // Neither client has the focus: both grabbers show the inactive caption.
  site_->Repaint();
  Pump();
  EXPECT_EQ(ScreenPixel(site_, 60, 3), ColorToRGB(clInactiveCaption));
  EXPECT_EQ(ScreenPixel(site_, 60, 103), ColorToRGB(clInactiveCaption));
  // A focused client's grabber turns active.
  beta->SetFocus();
  site_->Repaint();
  Pump();
  EXPECT_EQ(ScreenPixel(site_, 60, 103), ColorToRGB(clActiveCaption));
  // A site along its parent's top puts the zones side by side, grabbers on
  // their left.
  site_->SetAlign(alTop);
  site_->DockManager()->ResetBounds(true);
  const int half = 2 + (site_->Width() - 4 - TDockTree::kSplitterSize) / 2;
  EXPECT_EQ(alpha->BoundsRect(), TRect(16, 2, half, 198));
  EXPECT_EQ(beta->BoundsRect(), TRect(half + TDockTree::kSplitterSize + 14, 2, site_->Width() - 2, 198));
}

// The grabbers' captions and close glyphs are in the scheme's caption
// text colours wherever those can be read on their bands at all: light
// grey on mid grey (2.36:1) stays light grey. A scheme whose inactive
// caption text cannot be read on its band (a grey 1.2:1 from it) has that
// text lightened until it reads; the upward captions of the left grabbers
// are in the active caption's text colour, white.
TEST_F(PanelDock, GrabberCaptionsAreInTheSchemesColoursUnlessTheyCannotBeRead) {
  const int indices[] = {COLOR_INACTIVECAPTION, COLOR_INACTIVECAPTIONTEXT, COLOR_CAPTIONTEXT};
  COLORREF saved[std::size(indices)];
  for (size_t i = 0; i < std::size(indices); ++i) saved[i] = GetSysColor(indices[i]);
  // What a box of the site shows on the screen: the strongest contrast of
  // a pixel to the band's grey, and how many pixels are of colour.
  struct TShown {
    double strongest = 0;
    int ofColour = 0;
  };
  auto shown = [this](const TRect& box, COLORREF colour) {
    TBitmap shot;
    shot.SetSize(box.Width(), box.Height());
    HDC dc = GetDC(site_->Handle());
    BitBlt(shot.Canvas()->Handle(), 0, 0, box.Width(), box.Height(), dc, box.Left, box.Top, SRCCOPY);
    ReleaseDC(site_->Handle(), dc);
    TShown result;
    for (int y = 0; y < box.Height(); ++y)
      for (int x = 0; x < box.Width(); ++x) {
        const COLORREF pixel = COLORREF(ColorToRGB(shot.Canvas()->Pixel(x, y)));
        result.strongest = std::max(result.strongest, colorcontrast::Contrast(Rgb(pixel), Rgb(RGB(128, 128, 128))));
        result.ofColour += pixel == colour;
      }
    return result;
  };
  const TRect caption(4, 2, 60, 15), glyph(283, 3, 296, 14), upward(3, 20, 15, 190);
  struct TScheme {
    COLORREF inactiveText;
    bool asGiven;
  } schemes[] = {{RGB(200, 200, 200), true}, {RGB(140, 140, 140), false}};
  for (const TScheme& scheme : schemes) {
    SCOPED_TRACE(testing::Message() << "inactive caption text " << std::hex << scheme.inactiveText);
    const COLORREF pinned[] = {RGB(128, 128, 128), scheme.inactiveText, RGB(255, 255, 255)};
    SetSysColors(int(std::size(indices)), indices, pinned);
    site_->Repaint();
    Pump();
    for (const TRect& box : {caption, glyph}) {
      const TShown s = shown(box, scheme.inactiveText);
      if (scheme.asGiven) {
        EXPECT_GT(s.ofColour, 5);
      } else {
        EXPECT_EQ(s.ofColour, 0);
        EXPECT_GE(s.strongest, colorcontrast::kLegible);
      }
    }
  }
  site_->SetAlign(alTop);
  site_->DockManager()->ResetBounds(true);
  site_->Repaint();
  Pump();
  EXPECT_GT(shown(upward, RGB(255, 255, 255)).ofColour, 5) << "Alpha's upward caption";
  SetSysColors(int(std::size(indices)), indices, saved);
}

TEST_F(PanelDock, CloseGlyphHidesItsClientOnAClick) {
  // The close glyph sits at the right end of the top grabber.
  Mouse(290, 8, MOUSEEVENTF_LEFTDOWN);
  Mouse(290, 8, MOUSEEVENTF_LEFTUP);
  EXPECT_FALSE(clients_[0]->Visible());
  EXPECT_EQ(clients_[1]->BoundsRect(), TRect(2, 16, 298, 198));
  // A press that leaves the glyph before the release closes nothing.
  Mouse(290, 108, MOUSEEVENTF_LEFTDOWN);
  Mouse(200, 108);
  Mouse(200, 108, MOUSEEVENTF_LEFTUP);
  EXPECT_TRUE(clients_[1]->Visible());
}

TEST_F(PanelDock, DraggingAGrabberOutFloatsItsClient) {
  TFmPanel* alpha = clients_[0];
  TFmPanel* beta = clients_[1];
  // Pressed on Beta's grabber, dragged past the site's right edge.
  Mouse(60, 106, MOUSEEVENTF_LEFTDOWN);
  Mouse(70, 110);
  ASSERT_NE(site_->DockManager(), nullptr);
  Mouse(360, 150);
  Mouse(400, 160);
  Mouse(400, 160, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(HostDockSite(beta), nullptr);
  auto* host = dynamic_cast<TFloatingDockHost*>(beta->Parent());
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(host->Visible());
  EXPECT_EQ(host->ClientWidth(), 296);
  EXPECT_EQ(host->ClientHeight(), 82);
  // Alpha has the site to itself.
  EXPECT_EQ(alpha->BoundsRect(), TRect(2, 16, 298, 198));
  // Docked again, Beta leaves no empty floating window behind.
  const int forms = Screen->FormCount();
  ManualDock(beta, site_);
  EXPECT_EQ(Screen->FormCount(), forms - 1);
  EXPECT_EQ(HostDockSite(beta), site_);
  EXPECT_EQ(beta->BoundsRect(), TRect(2, 116, 298, 198));
}

// Beta's grabber dropped on the right part of the only client of a second
// site: Beta docks there beside it, and the splitter between them moves
// their common edge.
TEST_F(PanelDock, AGrabberDroppedOnAnotherSiteNestsBesideItsClient) {
  auto* other = new TFmPanel(form_);
  other->SetParent(form_);
  other->SetBounds(320, 10, 160, 200);
  other->SetDockSite(true);
  auto* gamma = new TFmPanel(form_);
  gamma->SetParent(form_);
  ManualDock(gamma, other);
  clients_.push_back(gamma);
  Pump();
  TFmPanel* beta = clients_[1];
  Mouse(60, 106, MOUSEEVENTF_LEFTDOWN);
  Mouse(80, 120);
  const TPoint drop = site_->ScreenToClient(other->ClientToScreen(TPoint(150, 100)));
  Mouse(drop.X, drop.Y);
  Mouse(drop.X, drop.Y, MOUSEEVENTF_LEFTUP);
  ASSERT_EQ(HostDockSite(beta), other);
  // Inside the frame (2 pixels a side): Gamma on the left, Beta on the
  // right, each under its 14-pixel grabber.
  EXPECT_EQ(other->DockManager()->ControlBounds(gamma), TRect(2, 2, 78, 198));
  EXPECT_EQ(other->DockManager()->ControlBounds(beta), TRect(82, 2, 158, 198));
  EXPECT_EQ(beta->BoundsRect(), TRect(82, 16, 158, 198));
  MouseEvent(other->Handle(), 80, 100, MOUSEEVENTF_LEFTDOWN);
  MouseEvent(other->Handle(), 100, 100, 0);
  MouseEvent(other->Handle(), 100, 100, MOUSEEVENTF_LEFTUP);
  Pump();
  EXPECT_EQ(other->DockManager()->ControlBounds(gamma), TRect(2, 2, 98, 198));
  EXPECT_EQ(beta->BoundsRect(), TRect(102, 16, 158, 198));
  clients_.erase(clients_.begin() + 1);
  delete beta;
  delete gamma;
  clients_.pop_back();
  delete other;
}

// A client freed in the middle of a drag is dropped nowhere.
TEST_F(PanelDock, AClientFreedDuringADragIsForgotten) {
  const int forms = Screen->FormCount();
  Mouse(60, 106, MOUSEEVENTF_LEFTDOWN);
  Mouse(80, 120);
  delete clients_[1];
  clients_.pop_back();
  Mouse(400, 160);
  Mouse(400, 160, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(Screen->FormCount(), forms);
  EXPECT_EQ(site_->DockManager()->ControlBounds(clients_[0]), TRect(2, 2, 298, 198));
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
