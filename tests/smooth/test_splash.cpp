// The splash screen under Wine. Xvfb has no compositor, so the layered
// window is checked through what it pushes: the test hook keeps the alpha
// of every push and saves a PNG of chosen ones.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SmoothFixture.h"
#include "platform/OsFiles.h"
#include "smooth/LuxSmoothSplashProbe.h"
#include "smooth/LuxSmoothSplashScreen.h"
#include "support/RealInput.h"

namespace {

const char kLine[] = "<IMG src=\"dot\"><FONT size=\"16\" color=\"#A45302\">Line %d</FONT><br>";

// A 24 x 24 PNG of a red disc on transparency.
void LoadDot(TLuxGDIPPicture& picture) {
  TGPBitmap bitmap(24, 24, kPixelFormat32bppARGB);
  {
    TGPGraphics g(&bitmap);
    g.Clear(0);
    TGPSolidBrush red(OpaqueARGB(220, 30, 30));
    g.FillEllipse(&red, 2, 2, 20, 20);
  }
  testing_support::TempDir dir;
  ASSERT_EQ(bitmap.SaveToPngFile(dir.File("dot.png")), GdipOk);
  picture.LoadFromFile(dir.File("dot.png"));
}

// The pushed buffers are kept in the build folder, to be looked at.
String PushFile(const std::string& name) {
  const String dir = testing_support::BinaryDir() + "\\splash-pushes";
  CreateDirectoryA(dir.c_str(), nullptr);
  return dir + "\\" + name;
}

struct TSplashTest : ::testing::Test {
  TSplashTest() {
    splash.Width = 300;
    splash.Height = 200;
    splash.AutoAdaptPictureSize = false;
    splash.Fill()->SetOpacity(249);
    splash.Fill()->SetColor(RGBColor(200, 220, 240));
    splash.Fill()->SetColorTo(RGBColor(120, 160, 210));
    splash.ProgressBar()->SetVisible(true);
    splash.ProgressBar()->SetLeft(20);
    splash.ProgressBar()->SetTop(160);
    splash.ProgressBar()->SetWidth(260);
    splash.ProgressBar()->SetHeight(20);
    splash.ProgressBar()->ProgressFill()->SetColor(RGBColor(0, 200, 0));
    splash.ProgressBar()->ProgressFill()->SetColorTo(clNone);
    splash.ListItemsSettings()->Rect = {20, 40, 260, 100};
    TPictureItem* dot = pictures.Items()->Add();
    dot->SetName("dot");
    LoadDot(*dot->Picture());
    splash.SetPictureContainer(&pictures);
    TLuxSplashProbe::SetOnPush(splash, [this](TGPBitmap& buffer, uint8_t alpha) {
      alphas.push_back(alpha);
      if (!saveAs.empty()) {
        EXPECT_EQ(buffer.SaveToPngFile(PushFile(saveAs)), GdipOk);
        saved.push_back(saveAs);
        saveAs.clear();
      }
      lastBuffer = &buffer;
    });
  }

  void AddLine(int n) {
    char html[160];
    std::snprintf(html, sizeof html, kLine, n);
    TSplashListItem* item = splash.ListItems()->Add();
    item->BeginUpdate();
    item->SetHTMLText(html);
    item->EndUpdate();
  }

  ARGB Pixel(int x, int y) {
    ARGB c = 0;
    lastBuffer->GetPixel(x, y, c);
    return c;
  }

  TGDIPPictureContainer pictures{nullptr};
  TLuxSmoothSplashScreen splash{nullptr};
  std::vector<int> alphas;
  std::string saveAs;
  std::vector<std::string> saved;
  TGPBitmap* lastBuffer = nullptr;
};

// What the timeline and the tests watch is no part of the splash's public
// face: it is reached through the probe alone.
template <typename T>
concept PublishesPushes = requires(T& t) { t.OnPushLayered; };
template <typename T>
concept PublishesFadeInEnd = requires(const T& t) { t.FadeInEndsAtMs(); };
static_assert(!PublishesPushes<TLuxSmoothSplashScreen> && !PublishesFadeInEnd<TLuxSmoothSplashScreen>);

TEST_F(TSplashTest, LayeredFadesInAndOutInThirteenPushesEach) {
  const double before = os::ElapsedMs();
  EXPECT_EQ(TLuxSplashProbe::FadeInEndsAtMs(splash), 0);
  splash.Show();
  ASSERT_TRUE(splash.Showing());
  ASSERT_TRUE(splash.Window()->Layered());
  const std::vector<int> in{5, 25, 45, 65, 85, 105, 125, 145, 165, 185, 205, 225, 245, 255};
  EXPECT_EQ(alphas, in);  // the first render at 5, then the 13 steps of the fade
  // The fade-in was given its 12 pauses of 5 ms from the show on, and took
  // at least that.
  EXPECT_GE(TLuxSplashProbe::FadeInEndsAtMs(splash), before + 12 * 5);
  EXPECT_LE(TLuxSplashProbe::FadeInEndsAtMs(splash), os::ElapsedMs());
  alphas.clear();
  splash.Close();
  const std::vector<int> out{235, 215, 195, 175, 155, 135, 115, 95, 75, 55, 35, 15, 10};
  EXPECT_EQ(alphas, out);
  EXPECT_FALSE(splash.Showing());
  EXPECT_EQ(splash.Window(), nullptr);
}

// Each fade step is pushed and then given its whole pause, however long
// its push took: a push made slow here (8 ms) adds to the pauses.
TEST_F(TSplashTest, EveryFadeStepIsShownAndThenPaused) {
  TLuxSplashProbe::SetOnPush(splash, [this](TGPBitmap&, uint8_t alpha) {
    alphas.push_back(alpha);
    Sleep(8);
  });
  const double before = os::ElapsedMs();
  splash.Show();
  const double fadeIn = os::ElapsedMs() - before;
  EXPECT_EQ(alphas.size(), 14u);
  EXPECT_GE(fadeIn, 14 * 8 + 12 * 5 - 2);
  alphas.clear();
  const double closing = os::ElapsedMs();
  splash.Close();
  EXPECT_EQ(alphas.size(), 13u);
  EXPECT_GE(os::ElapsedMs() - closing, 13 * 8 + 12 * 5 - 2);
}

TEST_F(TSplashTest, EachLineAndProgressStepIsPushedAtOnce) {
  splash.DisplayStyle = dsNormal;
  splash.Show();
  ASSERT_EQ(alphas, std::vector<int>{255});
  for (int n = 1; n <= 5; ++n) {
    saveAs = "splash-line-" + std::to_string(n) + ".png";
    AddLine(n);
    EXPECT_TRUE(saveAs.empty()) << "line " << n << " was not pushed";
  }
  // The line's picture and text are in the buffer, over the background.
  const TRect first = splash.ListItems()->Items(splash.ListItems()->Count() - 1)->LayoutRect;
  ASSERT_GE(first.Top, 40);
  EXPECT_TRUE(PixelNear(Pixel(first.Left + 1 + 12, first.Top + 12), OpaqueARGB(220, 30, 30), 8));
  for (int p = 10; p <= 100; p += 10) {
    saveAs = "splash-progress-" + std::to_string(p) + ".png";
    splash.ProgressBar()->SetPosition(p);
    EXPECT_TRUE(saveAs.empty()) << "progress " << p << " was not pushed";
  }
  EXPECT_EQ(saved.size(), 15u);
  // At 100 the bar is green from end to end; the window's corners are the
  // fill's own colour at its opacity, 249.
  EXPECT_GT(ARGBGreen(Pixel(30, 170)), 150);
  EXPECT_GT(ARGBGreen(Pixel(270, 170)), 150);
  EXPECT_EQ(ARGBAlpha(Pixel(5, 5)), 249);
  splash.Close();
}

// Emptying the list shows the window without lines at once; the next
// line shows at its own EndUpdate.
TEST_F(TSplashTest, ClearingTheListShowsItEmptyAtOnce) {
  splash.DisplayStyle = dsNormal;
  splash.Show();
  AddLine(1);
  AddLine(2);
  const TRect line = splash.ListItems()->Items(0)->LayoutRect;
  ASSERT_TRUE(PixelNear(Pixel(line.Left + 1 + 12, line.Top + 12), OpaqueARGB(220, 30, 30), 8));
  alphas.clear();
  splash.ListItems()->Clear();
  ASSERT_EQ(alphas.size(), 1u);
  EXPECT_FALSE(PixelNear(Pixel(line.Left + 1 + 12, line.Top + 12), OpaqueARGB(220, 30, 30), 40));
  saveAs = "splash-after-clear.png";
  AddLine(3);
  ASSERT_EQ(alphas.size(), 2u);
  EXPECT_EQ(splash.ListItems()->Items(0)->LayoutRect.Top, 40);
  EXPECT_TRUE(PixelNear(Pixel(line.Left + 1 + 12, line.Top + 12), OpaqueARGB(220, 30, 30), 8));
  // A line added without its EndUpdate shows nothing new.
  splash.ListItems()->Add()->SetHTMLText("<b>unseen</b>");
  EXPECT_EQ(alphas.size(), 2u);
  splash.Close();
}

// A layered window shows the buffers it is pushed, so a paint of the window
// itself only erases it in the form's white (one waits from the show until
// the host pumps messages); a splash in alpha-blend mode draws its layers
// there, over that white.
TEST_F(TSplashTest, OnlyTheAlphaBlendWindowDrawsWhenPainted) {
  for (const uint8_t opacity : {uint8_t(249), uint8_t(255)}) {
    splash.DisplayStyle = dsNormal;
    splash.Fill()->SetOpacity(opacity);
    splash.Show();
    const bool layered = splash.Window()->Layered();
    EXPECT_EQ(layered, opacity < 255);
    TBitmap picture;
    picture.SetPixelFormat(pf32bit);
    picture.SetSize(300, 200);
    const HDC dc = picture.Canvas()->Handle();
    SetDCBrushColor(dc, RGB(1, 2, 3));
    const RECT all{0, 0, 300, 200};
    FillRect(dc, &all, HBRUSH(GetStockObject(DC_BRUSH)));
    splash.Window()->PaintTo(dc, 0, 0);
    const COLORREF middle = GetPixel(dc, 150, 100);
    EXPECT_NE(middle, RGB(1, 2, 3)) << int(opacity);
    EXPECT_EQ(middle == RGB(255, 255, 255), layered) << int(opacity);
    splash.Close();
  }
}

// Each top-layer panel made or freed invalidates the splash window, in
// either mode, as its settings do.
TEST_F(TSplashTest, ATopLayerPanelMadeOrFreedInvalidatesTheWindow) {
  for (const uint8_t opacity : {uint8_t(249), uint8_t(255)}) {
    SCOPED_TRACE(int(opacity));
    splash.DisplayStyle = dsNormal;
    splash.Fill()->SetOpacity(opacity);
    splash.Show();
    const HWND window = splash.Window()->Handle();
    auto invalidated = [&] { return GetUpdateRect(window, nullptr, FALSE) != FALSE; };
    ValidateRect(window, nullptr);
    ASSERT_FALSE(invalidated());
    splash.TopLayerItems()->Add();
    EXPECT_TRUE(invalidated()) << "made";
    ValidateRect(window, nullptr);
    splash.TopLayerItems()->Items(0)->SetWidth(40);
    EXPECT_TRUE(invalidated()) << "resized";
    ValidateRect(window, nullptr);
    // Freed while another stays: no change of the whole collection.
    splash.TopLayerItems()->Add();
    ValidateRect(window, nullptr);
    splash.TopLayerItems()->Delete(0);
    EXPECT_TRUE(invalidated()) << "freed";
    ValidateRect(window, nullptr);
    splash.TopLayerItems()->Delete(0);
    EXPECT_TRUE(invalidated()) << "the last freed";
    EXPECT_EQ(splash.TopLayerItems()->Count(), 0);
    splash.Close();
  }
}

// The alpha-blend window's paint runs the form's own paint first, then
// draws its layers over what that drew.
TEST_F(TSplashTest, TheFormsOwnPaintRunsBeforeTheLayers) {
  splash.DisplayStyle = dsNormal;
  splash.Fill()->SetOpacity(255);
  splash.Show();
  ASSERT_FALSE(splash.Window()->Layered());
  int painted = 0;
  splash.Window()->OnPaint = [&](TObject*) {
    ++painted;
    TCanvas* canvas = splash.Window()->Canvas();
    canvas->Brush()->SetColor(RGBColor(1, 2, 3));
    canvas->FillRect(TRect(0, 0, 300, 200));
  };
  TBitmap picture;
  picture.SetPixelFormat(pf32bit);
  picture.SetSize(300, 200);
  splash.Window()->PaintTo(picture.Canvas()->Handle(), 0, 0);
  EXPECT_EQ(painted, 1);
  EXPECT_NE(GetPixel(picture.Canvas()->Handle(), 150, 100), RGB(1, 2, 3));
  splash.Window()->OnPaint = nullptr;
  splash.Close();
}

// The window is made with the form's own style and only the extended style
// replaced: no activation, and top-most while the splash stays on top.
TEST_F(TSplashTest, TheWindowKeepsTheFormsStyleAndReplacesItsExtendedStyle) {
  for (const bool onTop : {true, false}) {
    splash.DisplayStyle = dsNormal;
    splash.SetStayOnTop(onTop);
    splash.Show();
    const HWND window = splash.Window()->Handle();
    const LONG style = GetWindowLongA(window, GWL_STYLE), ex = GetWindowLongA(window, GWL_EXSTYLE);
    EXPECT_EQ(style & (WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS), WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    EXPECT_EQ(ex & ~LONG(WS_EX_LAYERED), WS_EX_NOACTIVATE | (onTop ? WS_EX_TOPMOST : 0)) << onTop;
    splash.Close();
  }
}

// The window takes the picture's size from the picture, with the fill's
// border around it, whatever the splash's own size; without the picture,
// the splash's size.
TEST_F(TSplashTest, TheWindowIsThePictureWithItsBorderAround) {
  TGPBitmap picture(600, 400, kPixelFormat32bppARGB);
  {
    TGPGraphics g(&picture);
    g.Clear(OpaqueARGB(40, 90, 160));
  }
  testing_support::TempDir dir;
  ASSERT_EQ(picture.SaveToPngFile(dir.File("back.png")), GdipOk);
  splash.DisplayStyle = dsNormal;
  splash.AutoAdaptPictureSize = true;
  for (const bool withPicture : {true, false}) {
    if (withPicture) splash.Fill()->Picture()->LoadFromFile(dir.File("back.png"));
    else splash.Fill()->Picture()->Assign(nullptr);
    splash.Show();
    RECT r;
    GetWindowRect(splash.Window()->Handle(), &r);
    EXPECT_EQ(r.right - r.left, withPicture ? 602 : 300);
    EXPECT_EQ(r.bottom - r.top, withPicture ? 402 : 200);
    splash.Close();
  }
}

// Emptying a collection that is empty already changes nothing: nothing is
// called back, nothing pushed.
TEST_F(TSplashTest, ClearingAnEmptyCollectionPushesNothing) {
  splash.DisplayStyle = dsNormal;
  splash.Show();
  alphas.clear();
  splash.ListItems()->Clear();
  splash.Items()->Clear();
  EXPECT_TRUE(alphas.empty());
  splash.Items()->Add();
  splash.Items()->Clear();
  EXPECT_EQ(alphas.size(), 1u);
  splash.Close();
}

// A progress step renders every layer anew: a change that did not repaint
// (the fill's) shows with the step.
TEST_F(TSplashTest, AProgressStepRendersTheWholeWindowAnew) {
  splash.DisplayStyle = dsNormal;
  splash.Show();
  AddLine(1);
  const TRect line = splash.ListItems()->Items(0)->LayoutRect;
  for (int p = 10; p <= 30; p += 10) splash.ProgressBar()->SetPosition(p);
  EXPECT_TRUE(PixelNear(Pixel(line.Left + 1 + 12, line.Top + 12), OpaqueARGB(220, 30, 30), 8));
  EXPECT_GT(ARGBGreen(Pixel(30, 170)), 150);
  EXPECT_LT(ARGBGreen(Pixel(270, 170)), 150);
  const size_t pushes = alphas.size();
  splash.Fill()->SetColor(RGBColor(250, 0, 0));
  splash.Fill()->SetColorTo(RGBColor(250, 0, 0));
  EXPECT_EQ(alphas.size(), pushes);  // a fill change repaints nothing
  splash.ProgressBar()->SetPosition(40);
  EXPECT_TRUE(PixelNear(Pixel(5, 100), ComposeARGB(249, 250, 0, 0), 12));
  EXPECT_TRUE(PixelNear(Pixel(line.Left + 1 + 12, line.Top + 12), OpaqueARGB(220, 30, 30), 8));
  splash.Close();
}

// The value text is drawn at every step with the font it has then: a
// change of the font's name, size or style between two steps shows, and
// the font set back draws the first pixels again.
TEST_F(TSplashTest, TheValueTextFollowsItsFontBetweenSteps) {
  splash.DisplayStyle = dsNormal;
  splash.ProgressBar()->SetValueVisible(true);
  splash.ProgressBar()->SetValueType(vtPercentage);
  splash.ProgressBar()->SetValuePosition(vpLeft);
  splash.Show();
  auto bar = [&] {
    std::vector<ARGB> pixels;
    for (int y = 160; y < 180; ++y)
      for (int x = 20; x < 280; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  };
  TFont* font = splash.ProgressBar()->ProgressFont();
  font->SetName("Tahoma");
  font->SetSize(8);
  font->SetStyle(0);
  splash.ProgressBar()->SetPosition(60);
  const std::vector<ARGB> first = bar();
  struct Case {
    const char* what;
    void (*change)(TFont*);
  };
  const Case cases[] = {
      {"name", [](TFont* f) { f->SetName("Symbol"); }},
      {"size", [](TFont* f) { f->SetSize(11); }},
      {"style", [](TFont* f) { f->SetStyle(fsBold); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(font);
    splash.ProgressBar()->SetPosition(61);
    splash.ProgressBar()->SetPosition(60);
    EXPECT_NE(bar(), first);
    font->SetName("Tahoma");
    font->SetSize(8);
    font->SetStyle(0);
    splash.ProgressBar()->SetPosition(61);
    splash.ProgressBar()->SetPosition(60);
    EXPECT_EQ(bar(), first);
  }
  splash.Close();
}

// A push is on the screen when it returns: the screen shows each step of a
// burst as it is set, each render also telling the window its frame
// changed.
TEST_F(TSplashTest, EachStepIsOnTheScreenWhenItsPushReturns) {
  splash.DisplayStyle = dsNormal;
  splash.Show();
  RECT window{};
  GetWindowRect(splash.Handle(), &window);
  auto screenGreen = [&](int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, window.left + x, window.top + y);
    ReleaseDC(nullptr, screen);
    return int(GetGValue(c));
  };
  static HWND watched;
  static int frameChanges;
  watched = splash.Handle();
  frameChanges = 0;
  HHOOK hook = SetWindowsHookExA(
      WH_CALLWNDPROC,
      [](int code, WPARAM w, LPARAM l) -> LRESULT {
        const auto* m = reinterpret_cast<const CWPSTRUCT*>(l);
        if (code == HC_ACTION && m->hwnd == watched && m->message == WM_NCCALCSIZE && m->wParam) ++frameChanges;
        return CallNextHookEx(nullptr, code, w, l);
      },
      nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  for (int p = 1; p <= 100; ++p) {
    splash.ProgressBar()->SetPosition(p);
    if (p % 33 == 0) {
      EXPECT_GT(screenGreen(20 + 260 * p / 100 - 8, 170), 150) << p;
    }
  }
  EXPECT_GT(screenGreen(270, 170), 150);
  for (int p = 99; p >= 10; --p) splash.ProgressBar()->SetPosition(p);
  EXPECT_GT(screenGreen(30, 170), 150);
  EXPECT_LT(screenGreen(270, 170), 150);
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(frameChanges, 100 + 90);
  splash.Close();
}

TEST_F(TSplashTest, TheOldestLineDropsWhenTheListOverflows) {
  splash.DisplayStyle = dsNormal;
  splash.Show();
  for (int n = 1; n <= 6; ++n) AddLine(n);
  TSplashListItems& list = *splash.ListItems();
  const int lineHeight = list.Items(5)->LayoutRect.Bottom - list.Items(5)->LayoutRect.Top;
  ASSERT_GT(lineHeight, 0);
  int hidden = 0;
  for (int i = 0; i < list.Count(); ++i) hidden += list.Items(i)->LayoutRect.Top == -1;
  EXPECT_GT(hidden, 0);
  EXPECT_EQ(list.Items(0)->LayoutRect.Top, -1);
  // The first line still shown starts at the list's top, the newest fits.
  EXPECT_EQ(list.Items(hidden)->LayoutRect.Top, 40);
  EXPECT_LE(list.Items(5)->LayoutRect.Bottom, 140);
  splash.Close();
}

TEST_F(TSplashTest, OnShowHookIsRestoredAndTheTimeOutCloses) {
  TForm host(nullptr);
  int hostShows = 0;
  host.OnShow = [&](TObject*) { ++hostShows; };
  TLuxSmoothSplashScreen hosted(&host);
  hosted.DisplayStyle = dsNormal;
  hosted.Show();
  ASSERT_TRUE(hosted.Showing());
  host.OnShow(&host);  // what showing the form fires
  EXPECT_FALSE(hosted.Showing());
  EXPECT_EQ(hostShows, 1);
  host.OnShow(&host);  // the form's own handler again, not the splash's
  EXPECT_EQ(hostShows, 2);

  splash.DisplayStyle = dsNormal;
  splash.CloseOnTimeout = true;
  splash.Show();
  ASSERT_TRUE(splash.Showing());
  splash.TimeOutElapsed();  // the tick of the time-out timer
  EXPECT_FALSE(splash.Showing());
}

TEST_F(TSplashTest, LayeredBarDrawsOverZeroToOneHundredWhateverItsMaximum) {
  splash.DisplayStyle = dsNormal;
  splash.ProgressBar()->SetMaximum(200);
  splash.Show();
  splash.ProgressBar()->SetPosition(100);
  EXPECT_EQ(splash.Window()->Progress()->Position(), 100);
  EXPECT_GT(ARGBGreen(Pixel(270, 170)), 150);  // full, as if the range were 0 to 100
  splash.Close();
}

// The bar keeps its own range and position: a position set beyond the
// range is held to it, and a maximum lowered below the position pulls the
// position down for good. A change of the appearance gives the bar the
// appearance's range and position again.
TEST_F(TSplashTest, TheBarKeepsItsOwnRangeAndPosition) {
  TLuxSplashProgressBar bar(nullptr);
  bar.SetPosition(150);
  EXPECT_EQ(bar.Position(), 100);
  bar.SetPosition(80);
  bar.SetMaximum(50);
  EXPECT_EQ(bar.Position(), 50);
  bar.SetMaximum(100);
  EXPECT_EQ(bar.Maximum(), 100);
  EXPECT_EQ(bar.Position(), 50);
  bar.SetPosition(10);
  bar.SetMinimum(30);
  EXPECT_EQ(bar.Position(), 30);
  bar.SetMinimum(0);
  EXPECT_EQ(bar.Position(), 30);
  EXPECT_EQ(bar.Appearance()->Position(), 0);
  EXPECT_EQ(bar.Appearance()->Maximum(), 100);

  bar.Appearance()->SetMaximum(60);
  bar.Appearance()->SetPosition(150);
  EXPECT_EQ(bar.Maximum(), 60);
  EXPECT_EQ(bar.Position(), 60);
  EXPECT_EQ(bar.Appearance()->Position(), 150);  // the appearance does not clamp

  bar.SetProgressAnimation(true);
  bar.SetPosition(20);
  EXPECT_EQ(bar.Position(), 20);
  bar.AnimationTick();  // the bar is drawn on its way from 60
  EXPECT_LT(bar.Position(), 60);
  EXPECT_GT(bar.Position(), 20);
  for (int i = 0; i < 1000 && bar.Position() != 20; ++i) bar.AnimationTick();
  EXPECT_EQ(bar.Position(), 20);
}

// A close asked of the window (Alt+F4, the task list) closes it as a form
// closes: it hides, and the splash goes on until it closes, with no fade
// of the hidden window.
TEST_F(TSplashTest, AClosedWindowHidesUntilTheSplashCloses) {
  splash.Show();
  SendMessageA(splash.Handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(splash.Showing());
  EXPECT_FALSE(IsWindowVisible(splash.Handle()));
  alphas.clear();
  splash.ProgressBar()->SetPosition(30);
  EXPECT_EQ(alphas.size(), 1u);
  int closed = 0;
  splash.OnClose = [&](TObject*) { ++closed; };
  splash.Close();
  EXPECT_EQ(alphas.size(), 1u);
  EXPECT_FALSE(splash.Showing());
  EXPECT_EQ(closed, 1);
}

// The splash's events, by real work: OnBeforeShow before the window is
// made; each change of the progress reaches the window's bar, whose
// change and position events come out as the splash's, with the splash as
// sender; the bar itself tells its own.
TEST_F(TSplashTest, TheProgressEventsComeFromTheWindowsBar) {
  splash.DisplayStyle = dsNormal;
  std::vector<std::string> events;
  splash.OnBeforeShow = [&](TObject* sender) {
    EXPECT_EQ(sender, &splash);
    EXPECT_EQ(splash.Window(), nullptr);
    events.push_back("before show");
  };
  splash.OnProgressChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &splash);
    events.push_back("change");
  };
  splash.OnProgressPositionChanged = [&](TObject* sender, double position) {
    EXPECT_EQ(sender, &splash);
    events.push_back("position " + std::to_string(int(position)));
  };
  splash.Show();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "before show");
  splash.Show();  // showing: nothing
  EXPECT_EQ(events.size(), 1u);

  events.clear();
  splash.ProgressBar()->SetPosition(40);
  // Position copied first, then the whole appearance, which the bar takes.
  EXPECT_EQ(events, (std::vector<std::string>{"position 40", "position 40", "change"}));
  EXPECT_EQ(splash.Window()->Progress()->Position(), 40);
  events.clear();
  splash.ProgressBar()->SetPosition(40);  // the same: no change
  EXPECT_TRUE(events.empty());
  splash.ProgressBar()->SetShadows(false);
  EXPECT_EQ(events, (std::vector<std::string>{"position 40", "position 40", "change"}));

  TLuxSplashProgressBar& bar = *splash.Window()->Progress();
  int barChanges = 0;
  std::vector<double> barPositions;
  bar.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &bar);
    ++barChanges;
  };
  bar.OnPositionChanged = [&](TObject* sender, double position) {
    EXPECT_EQ(sender, &bar);
    barPositions.push_back(position);
  };
  splash.ProgressBar()->SetPosition(70);
  EXPECT_EQ(barChanges, 1);
  EXPECT_EQ(barPositions, (std::vector<double>{70, 70}));
  bar.SetPosition(250);  // held to the bar's range
  EXPECT_EQ(barPositions.back(), 100);
  splash.Close();
}

// A bar takes another bar's settings and then its appearance; the appearance takes another appearance
// whole, in one change, and ignores any other source.
TEST_F(TSplashTest, BarsAndAppearancesAreAssigned) {
  TLuxSplashProgressBar from(nullptr), to(nullptr);
  from.Appearance()->SetLeft(7);
  from.Appearance()->SetWidth(90);
  from.Appearance()->SetValueFormat("%.1f");
  from.SetStep(5);
  from.SetMaximum(80);
  from.SetPosition(30);
  from.SetProgressAnimation(true);
  int changes = 0;
  to.OnChange = [&](TObject*) { ++changes; };
  to.Assign(&from);
  EXPECT_GT(changes, 0);
  EXPECT_EQ(to.Appearance()->Left(), 7);
  EXPECT_EQ(to.Appearance()->ValueFormat(), "%.1f");
  EXPECT_EQ(to.Left(), 7);
  EXPECT_EQ(to.Width(), 90);
  // The appearance, taken last, gives the bar its range and position.
  EXPECT_EQ(to.Maximum(), from.Appearance()->Maximum());
  EXPECT_EQ(to.Position(), from.Appearance()->Position());

  TGDIPSplashProgress source, target;
  source.SetPosition(64);
  source.SetValueVisible(true);
  source.ProgressFill()->SetColor(RGBColor(1, 2, 3));
  int targetChanges = 0;
  target.OnChange = [&](TObject*) { ++targetChanges; };
  target.Assign(static_cast<const TPersistent*>(&source));
  EXPECT_EQ(targetChanges, 1);
  EXPECT_EQ(target.Position(), 64);
  EXPECT_TRUE(target.ValueVisible());
  EXPECT_EQ(target.ProgressFill()->Color(), RGBColor(1, 2, 3));
  TGDIPFill other;
  EXPECT_NO_THROW(target.Assign(&other));
  EXPECT_EQ(targetChanges, 1);
  EXPECT_EQ(target.Position(), 64);
}

// The window stays on top as it was made: a later StayOnTop only asks for
// a repaint, and the renders that follow keep the window's own style.
TEST_F(TSplashTest, TheWindowKeepsTheStayOnTopItWasMadeWith) {
  splash.DisplayStyle = dsNormal;
  splash.Show();
  const HWND window = splash.Window()->Handle();
  ASSERT_NE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(splash.Window()->FormStyle(), fsStayOnTop);
  splash.SetStayOnTop(false);
  splash.ProgressBar()->SetPosition(40);
  EXPECT_NE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  splash.Close();
  splash.Show();
  EXPECT_EQ(GetWindowLongA(splash.Window()->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(splash.Window()->FormStyle(), fsNormal);
  splash.Close();
}

// The splash's click is a press and a release both on its window, by the
// mouse: a press on it released elsewhere is none.
TEST_F(TSplashTest, AClickIsAPressAndAReleaseBothOnTheWindow) {
  splash.DisplayStyle = dsNormal;
  int clicks = 0;
  TObject* clicked = nullptr;
  splash.OnClick = [&clicks, &clicked](TObject* sender) {
    clicked = sender;
    ++clicks;
  };
  splash.Show();
  RECT r{};
  GetWindowRect(splash.Window()->Handle(), &r);
  const TPoint on((r.left + r.right) / 2, r.top + 40), off(r.right + 80, r.bottom + 80);
  real_input::MouseAt(on, MOUSEEVENTF_LEFTDOWN);
  real_input::Pump();
  real_input::MouseAt(off);
  real_input::Pump();
  real_input::MouseAt(off, MOUSEEVENTF_LEFTUP);
  real_input::Pump();
  EXPECT_EQ(clicks, 0) << "pressed on the splash, released off it";
  real_input::MouseAt(on, MOUSEEVENTF_LEFTDOWN);
  real_input::Pump();
  real_input::MouseAt(on, MOUSEEVENTF_LEFTUP);
  real_input::Pump();
  EXPECT_EQ(clicks, 1) << "pressed and released on the splash";
  EXPECT_EQ(clicked, &splash);
  splash.Close();
}

TEST_F(TSplashTest, ActivationFocusesTheFormWithoutMovingThePointer) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 200, 100);
  form.Show();
  POINT before{}, after{};
  SetCursorPos(7, 9);
  GetCursorPos(&before);
  splash.ActivateFormLater(&form);
  splash.ActivateFormLater(&form);  // a second call before the tick: one activation
  splash.ActivationTimerElapsed();  // the tick of the 20 ms timer
  GetCursorPos(&after);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
  EXPECT_EQ(GetFocus(), form.Handle());
}

// A form freed before the tick is forgotten: the tick activates nothing,
// not even the form made next, most likely where the freed one was.
TEST_F(TSplashTest, AFormFreedBeforeTheTickIsNotActivated) {
  TForm focused(nullptr);
  focused.SetBounds(400, 100, 200, 100);
  focused.Show();
  auto* doomed = new TForm(nullptr);
  doomed->SetBounds(100, 100, 200, 100);
  doomed->Show();
  splash.ActivateFormLater(doomed);
  delete doomed;
  std::unique_ptr<TForm> next(new TForm(nullptr));
  next->SetBounds(100, 300, 200, 100);
  next->Show();
  SetForegroundWindow(focused.Handle());
  SetFocus(focused.Handle());
  ASSERT_EQ(GetFocus(), focused.Handle());
  splash.ActivationTimerElapsed();
  EXPECT_EQ(GetFocus(), focused.Handle());
  EXPECT_EQ(GetForegroundWindow(), focused.Handle());
}

// The main form the splash hooks when it shows may go first: closing the
// splash then leaves alone the form made next, most likely where the
// freed one was.
TEST_F(TSplashTest, AMainFormFreedWhileTheSplashShowsIsLeftAlone) {
  ASSERT_EQ(Application->MainForm(), nullptr);
  TForm* host = nullptr;
  Application->CreateForm(host);
  TLuxSmoothSplashScreen shown(nullptr);
  shown.DisplayStyle = dsNormal;
  shown.CloseOnMainFormShow = true;
  shown.Show();
  delete host;
  std::unique_ptr<TForm> next(new TForm(nullptr));
  int shows = 0;
  next->OnShow = [&](TObject*) { ++shows; };
  shown.Close();
  next->Show();
  EXPECT_EQ(shows, 1);
}

TEST_F(TSplashTest, ProgramTextsComeFromTheVersionResource) {
  splash.LoadVersionInfo();
  TBasicProgramInfo& info = *splash.BasicProgramInfo();
  EXPECT_EQ(info.ProgramName.Text(), "Software MERVALDO Installer 3.7");
  EXPECT_EQ(info.ProgramVersion.Text(), "3.7.0.0");
  EXPECT_EQ(info.CopyRight, "Copyright (C) 2021 Software MERVALDO");

  TLuxSmoothSplashScreen kept(nullptr);
  kept.BasicProgramInfo()->AutoLoad = false;
  kept.BasicProgramInfo()->ProgramName.SetText("Own");
  kept.LoadVersionInfo();
  EXPECT_EQ(kept.BasicProgramInfo()->ProgramName.Text(), "Own");
}

// A top-layer panel takes its place from its alignment within the content
// rectangle, here inset by the splash's one-pixel border to (1, 1, 298,
// 198): width and right edge are reckoned from the content's width W0 =
// 297, so a top, bottom or client panel is W0 - X0 = 296 wide and a right
// panel ends at W0.
TEST_F(TSplashTest, TopLayerPanelsTakeTheirPlaceFromTheirAlignment) {
  splash.Fill()->SetBorderColor(clBlack);
  struct Case {
    TAlign align;
    int insideX, outsideX, y;
  } cases[] = {{alTop, 296, 297, 10},   {alBottom, 296, 297, 190}, {alClient, 296, 297, 100},
               {alRight, 247, 246, 100}, {alRight, 296, 297, 100}, {alLeft, 50, 51, 100},
               {alCustom, 30, 31, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    splash.TopLayerItems()->Clear();
    TLuxSplashTopLayerItem* panel = splash.TopLayerItems()->Add();
    TGDIPFill red;
    red.SetGradientType(gtSolid);
    red.SetColor(clRed);
    panel->SetFill(&red);
    panel->SetAlign(c.align);
    panel->SetWidth(50);
    panel->SetHeight(20);
    panel->SetLeft(-20);
    panel->SetTop(20);
    splash.Show();
    EXPECT_TRUE(PixelNear(Pixel(c.insideX, c.y), 0xFFFF0000, 8));
    EXPECT_GT(ARGBGreen(Pixel(c.outsideX, c.y)), 100);
    splash.Close();
  }
}

// A heading's new text fires its OnChange and the program information's,
// each with itself as the sender; the same text fires nothing.
TEST(SplashText, HeadingTextChangesReachTheProgramInformation) {
  TBasicProgramInfo info;
  std::vector<TObject*> senders;
  info.OnChange = [&](TObject* sender) { senders.push_back(sender); };
  info.ProgramName.SetText("Installer");
  info.ProgramName.SetText("Installer");
  info.ProgramVersion.SetText("3.7");
  EXPECT_EQ(senders, (std::vector<TObject*>{&info, &info}));
  TSplashHeadingText heading;
  TObject* sender = nullptr;
  heading.OnChange = [&](TObject* s) { sender = s; };
  heading.SetText("Name");
  EXPECT_EQ(sender, &heading);
}

// The heading texts are drawn bold, italic or underlined as their font is,
// but never struck out.
TEST(SplashText, AStruckOutFontIsDrawnPlain) {
  TLuxSmoothSplashScreen splash(nullptr);
  TFont plain, struck;
  for (TFont* font : {&plain, &struck}) {
    font->SetName("Tahoma");
    font->SetSize(14);
  }
  struck.SetStyle(fsStrikeOut);
  TArgbCanvas a(200, 40), b(200, 40);
  int w = 0, h = 0;
  splash.DrawSplashText(a.graphics, "Installer", 2, 2, &plain, false, w, h, gtSolid, clBlack);
  splash.DrawSplashText(b.graphics, "Installer", 2, 2, &struck, false, w, h, gtSolid, clBlack);
  bool inked = false, same = true;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) {
      inked |= a.Pixel(x, y) != 0;
      same &= a.Pixel(x, y) == b.Pixel(x, y);
    }
  EXPECT_TRUE(inked);
  EXPECT_TRUE(same);
}

TEST_F(TSplashTest, VersionStylesAndValueText) {
  EXPECT_EQ(splash.Version(), "1.4.0.1");
  splash.SetVersion("9.9");
  EXPECT_EQ(splash.Version(), "1.4.0.1");
  splash.SetComponentStyle(4);
  EXPECT_EQ(splash.Fill()->Color(), TColor(0xFAF1E9));
  EXPECT_EQ(splash.Fill()->ColorMirrorTo(), TColor(0xFFF2E7));
  EXPECT_EQ(splash.Fill()->BorderColor(), TColor(0xE3B28D));

  // One floating conversion is formatted; any other format shows as written.
  struct Case {
    const char* format;
    const char* text;
  } cases[] = {{"%.0f%%", "50%"}, {"%5.1f", " 50.0"}, {"%s%n", "%s%n"}, {"%f %f", "%f %f"}, {"plain", "plain"}};
  for (const Case& c : cases) {
    splash.ProgressBar()->SetValueFormat(c.format);
    EXPECT_EQ(splash.ProgressBar()->ValueText(50), c.text) << c.format;
  }
}

}  // namespace
