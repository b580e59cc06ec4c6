// The framed controls under Wine, by pixels: the installer's gradient
// progress bar through a whole installation's steps, labels (rotated
// bounds, blinking through one timer, 3-D text), the URL label's click and colour, the
// separator, and the frame and gradient painters on a real canvas. System
// colours are pinned for each test and restored after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framed/FmBckgnd.h"
#include "framed/FmClasses.h"
#include "framed/FmCommonController.h"
#include "framed/FmEdit.h"
#include "framed/FmGrafx.h"
#include "framed/FmLabel.h"
#include "framed/FmPanel.h"
#include "framed/FmPrgres.h"
#include "platform/FormStreams.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Image.h"
#include "platform/ui/Registry.h"
#include "support/TestSupport.h"
#include "tools/ColorContrast.h"

namespace {

constexpr TColor kFace = RGBColor(212, 208, 200), kShadow = RGBColor(128, 128, 128);
constexpr TColor kHighlight = RGBColor(10, 36, 106), kHotLight = RGBColor(0, 102, 204);
constexpr TColor kDkShadow = RGBColor(64, 64, 64), kLight = RGBColor(192, 192, 192);
constexpr TColor kFormColor = RGBColor(200, 220, 240);

// Pins the system colours the controls use; restores them afterwards.
class PinnedColors {
 public:
  PinnedColors() {
    const std::pair<int, TColor> pins[] = {
        {COLOR_BTNFACE, kFace}, {COLOR_BTNSHADOW, kShadow}, {COLOR_BTNHIGHLIGHT, clWhite},
        {COLOR_HIGHLIGHT, kHighlight}, {COLOR_HOTLIGHT, kHotLight}, {COLOR_WINDOW, clWhite},
        {COLOR_3DDKSHADOW, kDkShadow}, {COLOR_3DLIGHT, kLight}, {COLOR_BTNTEXT, clBlack},
    };
    for (auto [index, color] : pins) {
      indices_.push_back(index);
      saved_.push_back(GetSysColor(index));
      colors_.push_back(COLORREF(color));
    }
    SetSysColors(int(indices_.size()), indices_.data(), colors_.data());
  }
  ~PinnedColors() { SetSysColors(int(indices_.size()), indices_.data(), saved_.data()); }

 private:
  std::vector<int> indices_;
  std::vector<COLORREF> saved_, colors_;
};

// A shown form in a pinned colour scheme, and pictures of it. Showing a
// top-level window costs seconds under Wine: the tests of a suite share one.
class FramedForm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Application->Initialize();
    form_ = new TForm(nullptr);
    form_->SetBounds(20, 20, 600, 300);
    form_->SetColor(kFormColor);
    form_->Show();
    Application->ProcessMessages();
  }
  static void TearDownTestSuite() {
    delete form_;
    form_ = nullptr;
  }

  // The form's client area as PrintWindow draws it.
  std::unique_ptr<TBitmap> Capture() {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(form_->ClientWidth(), form_->ClientHeight());
    PrintWindow(form_->Handle(), b->Canvas()->Handle(), PW_CLIENTONLY);
    return b;
  }

  // What the form's client area shows on the screen now, with no repaint.
  std::unique_ptr<TBitmap> OnScreen() {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(form_->ClientWidth(), form_->ClientHeight());
    HDC dc = GetDC(form_->Handle());
    BitBlt(b->Canvas()->Handle(), 0, 0, b->Width(), b->Height(), dc, 0, 0, SRCCOPY);
    ReleaseDC(form_->Handle(), dc);
    return b;
  }

  PinnedColors pinned_;
  static inline TForm* form_ = nullptr;
};

TColor At(TBitmap& b, int x, int y) { return b.Canvas()->Pixel(x, y); }

// Every channel within tolerance.
bool Near(TColor a, TColor b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

void UseFont(TFont* font, const char* name, int height, TFontStyles style, TColor color) {
  font->SetName(name);
  font->SetHeight(height);
  font->SetStyle(style);
  font->SetColor(color);
}

// The columns, within a box, of the pixels in one colour.
struct TColumns {
  int count = 0, minX = 1 << 30, maxX = -1;
};
TColumns FindColor(TBitmap& b, const TRect& box, TColor color) {
  TColumns c;
  for (int y = box.Top; y < box.Bottom; ++y)
    for (int x = box.Left; x < box.Right; ++x)
      if (At(b, x, y) == color) {
        ++c.count;
        c.minX = std::min(c.minX, x);
        c.maxX = std::max(c.maxX, x);
      }
  return c;
}

// How a text within a box of a picture reads on what lies behind it.
colorcontrast::Reading ReadText(TBitmap& b, const TRect& box) {
  struct Picture {
    TBitmap& Bitmap;
    int Width, Height;
    uint32_t At(int x, int y) const {
      const uint32_t c = uint32_t(ColorToRGB(Bitmap.Canvas()->Pixel(x, y)));
      return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    }
  };
  return colorcontrast::Read(Picture{b, b.Width(), b.Height()}, box.Left, box.Top, box.Right, box.Bottom);
}

// --- Progress bar ----------------------------------------------------------------------------

std::unique_ptr<TFmProgressBar> MakeInstallerBar(TForm* form, int left, int top) {
  auto bar = std::make_unique<TFmProgressBar>(form);
  bar->SetParent(form);
  bar->SetBounds(left, top, 489, 17);
  bar->SetBarStyle(bsGradient);
  bar->SetBorderOuter(fsFlatRounded);
  bar->SetBorderWidth(0);
  bar->SetInteriorOffset(0);
  bar->SetPercent(0);
  bar->SetPartsComplete(0);
  bar->SetTotalParts(0);
  UseFont(bar->Font(), "Tahoma", -11, fsBold, clBlack);
  return bar;
}

// Steps the installer's bar from 10 to 100 percent, a picture at each step.
// inside: where the bar's colours begin, within the frame or the theme's
// track.
void CheckSteps(TFmProgressBar* bar, const TRect& inside, const std::function<std::unique_ptr<TBitmap>()>& capture,
                const std::function<void(TBitmap&)>& checkFrame) {
  const int middle = inside.Top + inside.Height() / 2;
  for (int percent = 10; percent <= 100; percent += 10) {
    SCOPED_TRACE(percent);
    bar->SetPercent(uint16_t(percent));
    std::unique_ptr<TBitmap> shot = capture();
    TBitmap& b = *shot;
    checkFrame(b);
    const int barRight = inside.Left + int(std::nearbyint(percent * inside.Width() / 100.0));
    // The bar: its colour at the bottom edge, the stop colour along the
    // middle, and at the top edge a step short of its colour.
    EXPECT_EQ(At(b, inside.Left, inside.Bottom - 1), kHighlight);
    EXPECT_EQ(At(b, barRight - 1, inside.Bottom - 1), kHighlight);
    EXPECT_EQ(At(b, inside.Left, middle), kHotLight);
    EXPECT_TRUE(Near(At(b, inside.Left, inside.Top), kHighlight, 16));
    if (percent < 100) {
      // The rest: white at the edges, button face in the middle.
      EXPECT_EQ(At(b, barRight, inside.Bottom - 1), clWhite);
      EXPECT_TRUE(Near(At(b, barRight, inside.Top), clWhite, 16));
      EXPECT_EQ(At(b, inside.Right - 1, middle), kFace);
    }
    // The text sits centred on the bar area: in white over the bar, in the
    // bar colour over the rest.
    const TRect textBox(inside.Left + 180, inside.Top + 1, inside.Right - 180, inside.Bottom - 1);
    const TColumns overBar = FindColor(b, TRect(textBox.Left, textBox.Top, barRight, textBox.Bottom), clWhite);
    const TColumns overRest = FindColor(b, TRect(barRight, textBox.Top, textBox.Right, textBox.Bottom), kHighlight);
    EXPECT_GT(overBar.count + overRest.count, 10);
    const int minX = std::min(overBar.minX, overRest.minX), maxX = std::max(overBar.maxX, overRest.maxX);
    EXPECT_NEAR((minX + maxX) / 2.0, (inside.Left + inside.Right) / 2.0, 3.0);
  }
}

TEST_F(FramedForm, InstallerProgressBarAtEveryStepWithoutThemes) {
  const int left = 30, top = 40;
  std::unique_ptr<TFmProgressBar> bar = MakeInstallerBar(form_, left, top);
  bar->SetThemeAware(false);
  const TColor ring = ColorToRGB(LightenColor(clBtnShadow, 30));
  // The cut corners show the form, the rounded line is the lightened flat
  // colour; 2 pixels in from each edge the bar's colours begin.
  CheckSteps(bar.get(), TRect(left + 2, top + 2, left + 487, top + 15), [this] { return Capture(); },
             [&](TBitmap& b) {
               EXPECT_EQ(At(b, left, top), kFormColor);
               EXPECT_EQ(At(b, left + 488, top + 16), kFormColor);
               EXPECT_EQ(At(b, left + 5, top), ring);
               EXPECT_EQ(At(b, left, top + 8), ring);
               EXPECT_EQ(At(b, left + 1, top + 1), ring);
             });
}

// The text is centred at half the bar's inner right edge (487 div 2 = 243 in
// the bar's own coordinates), not at the middle of the inner area: at 100
// percent its white ink lies where the same text drawn centred there has it.
TEST_F(FramedForm, ProgressTextCentredAtHalfTheInnerRightEdge) {
  const int left = 30, top = 40;
  std::unique_ptr<TFmProgressBar> bar = MakeInstallerBar(form_, left, top);
  bar->SetThemeAware(false);
  bar->SetPercent(100);
  TBitmap reference;
  reference.SetSize(200, 20);
  reference.Canvas()->Brush()->SetColor(clBlack);
  reference.Canvas()->FillRect(TRect(0, 0, 200, 20));
  reference.Canvas()->Font()->Assign(bar->Font());
  reference.Canvas()->Font()->SetColor(clWhite);
  reference.Canvas()->Brush()->SetStyle(bsClear);
  SetTextAlign(reference.Canvas()->Handle(), TA_CENTER | TA_TOP);
  reference.Canvas()->TextOut(100, 2, "100%");
  const TColumns expected = FindColor(reference, TRect(0, 0, 200, 20), clWhite);
  ASSERT_GT(expected.count, 10);
  std::unique_ptr<TBitmap> shot = Capture();
  const TColumns ink = FindColor(*shot, TRect(left + 3, top + 3, left + 486, top + 14), clWhite);
  EXPECT_EQ(ink.count, expected.count);
  EXPECT_EQ(ink.minX - (left + 243), expected.minX - 100);
  EXPECT_EQ(ink.maxX - (left + 243), expected.maxX - 100);
}

TEST_F(FramedForm, InstallerProgressBarAtEveryStepInTheThemesTrack) {
  if (!fm_themes::Enabled()) GTEST_SKIP() << "no visual styles in this prefix";
  const int left = 30, top = 40;
  std::unique_ptr<TFmProgressBar> bar = MakeInstallerBar(form_, left, top);
  // The theme's track, then 3 pixels in, the bar.
  CheckSteps(bar.get(), TRect(left + 3, top + 3, left + 486, top + 14), [this] { return Capture(); },
             [&](TBitmap& b) { EXPECT_NE(At(b, left + 100, top), kFormColor); });
}

// The text beside the bar takes the bar's colour and the text over it the
// back colour, as they are wherever they can be read at all: a light blue
// bar on white reads at 2.9:1 both ways round. A pale bar on white
// (1.3:1) cannot be read: its text beside the bar is darkened until it
// reads, over the whole of a gradient.
TEST_F(FramedForm, ProgressTextsTakeTheBarsColoursUnlessTheyCannotBeRead) {
  struct Case {
    TBarStyle style;
    int percent;  // 0: the text stands beside the bar; 100: on it
    TColor bar, barStop;
    TColor drawnIn;  // clNone: another colour, which reads
  };
  constexpr TColor kBlue = RGBColor(51, 153, 255), kBlueStop = RGBColor(90, 175, 255);
  constexpr TColor kPale = RGBColor(200, 225, 255), kPaleStop = RGBColor(215, 235, 255);
  const Case cases[] = {
      {bsTraditional, 0, kBlue, kBlueStop, kBlue},  {bsTraditional, 100, kBlue, kBlueStop, clWhite},
      {bsGradient, 0, kBlue, kBlueStop, kBlue},     {bsGradient, 100, kBlue, kBlueStop, clWhite},
      {bsTraditional, 0, kPale, kPaleStop, clNone}, {bsGradient, 0, kPale, kPaleStop, clNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << int(c.style) << " at " << c.percent << "%, bar "
                                    << std::hex << c.bar);
    TFmProgressBar bar(form_);
    bar.SetParent(form_);
    bar.SetBounds(30, 40, 240, 17);
    bar.SetThemeAware(false);
    bar.SetBarStyle(c.style);
    bar.SetBarColor(c.bar);
    bar.SetBarColorStop(c.barStop);
    bar.SetBackColor(clWhite);
    bar.SetBackColorStop(RGBColor(240, 240, 240));
    UseFont(bar.Font(), "Tahoma", -11, fsBold, clBlack);
    bar.SetPercent(uint16_t(c.percent));
    std::unique_ptr<TBitmap> shot = Capture();
    const TRect textBox(30 + 90, 40 + 3, 30 + 150, 40 + 14);
    const colorcontrast::Reading text = ReadText(*shot, textBox);
    ASSERT_TRUE(text.HasText);
    if (c.drawnIn != clNone) {
      EXPECT_GT(FindColor(*shot, textBox, c.drawnIn).count, 10);
      EXPECT_GE(text.Contrast, 2.0);
    } else {
      EXPECT_EQ(FindColor(*shot, textBox, c.bar).count, 0);
      EXPECT_GE(text.Contrast, colorcontrast::kLegible);
    }
  }
}

TEST_F(FramedForm, ProgressBarStylesPartsAndOrientation) {
  TFmProgressBar bar(form_);
  bar.SetParent(form_);
  int changes = 0;
  bar.OnChange = [&](TObject*, int) { ++changes; };
  bar.SetTotalParts(7);
  bar.SetShowParts(true);
  bar.SetPartsComplete(3);
  EXPECT_EQ(bar.Percent(), 43);
  bar.SetPartsComplete(9);
  EXPECT_EQ(bar.PartsComplete(), 7u);
  EXPECT_EQ(bar.Percent(), 100);
  bar.SetPercent(100);
  EXPECT_EQ(changes, 2);  // 43 and 100; the same value again does nothing

  bar.SetBarStyle(bsLED);
  EXPECT_FALSE(bar.ShowPercent());
  EXPECT_EQ(bar.InteriorOffset(), 1);
  bar.SetBarStyle(bsGradient);
  EXPECT_TRUE(bar.ShowPercent());
  EXPECT_EQ(bar.InteriorOffset(), 0);

  bar.SetBounds(0, 0, 17, 100);
  EXPECT_EQ(bar.Orientation(), orVertical);
  bar.SetBounds(0, 0, 100, 17);
  EXPECT_EQ(bar.Orientation(), orHorizontal);
}

// Part counts go up to 2147483647; a larger value is stored as that bound
// and the percentage follows it.
TEST_F(FramedForm, ProgressBarPartCountsStopAtTheirBound) {
  TFmProgressBar bar(form_);
  bar.SetParent(form_);
  bar.SetTotalParts(4000000000u);
  EXPECT_EQ(bar.TotalParts(), 2147483647u);
  bar.SetPartsComplete(1073741824u);
  EXPECT_EQ(bar.Percent(), 50);
  bar.SetPartsComplete(0xFFFFFFFFu);
  EXPECT_EQ(bar.PartsComplete(), 2147483647u);
  EXPECT_EQ(bar.Percent(), 100);
  bar.SetTotalParts(2147483647u);
  EXPECT_EQ(bar.TotalParts(), 2147483647u);
  EXPECT_EQ(bar.PartsComplete(), 0u);
}

TEST(ProgressBarLed, SegmentLayout) {
  struct Case {
    int length, segments, percent;
    TLedLayout expected;
  };
  const Case cases[] = {
      {60, 20, 50, {10, 6, 0, 5}},     // short bars keep ten segments
      {200, 20, 37, {20, 10, 0, 7}},
      {205, 20, 100, {20, 10, 2, 20}},
      {210, 20, 0, {21, 10, 0, 0}},    // a spare segment's worth is added
      {200, 20, 150, {20, 10, 0, 20}}, // beyond 100 percent: every segment, no more
      {60, 0, 50, {1, 60, 0, 0}},      // no segments asked for: one
  };
  for (const Case& c : cases) {
    const TLedLayout l = LayoutLedSegments(c.length, c.segments, c.percent);
    EXPECT_EQ(l.Segments, c.expected.Segments) << c.length;
    EXPECT_EQ(l.Size, c.expected.Size) << c.length;
    EXPECT_EQ(l.Margin, c.expected.Margin) << c.length;
    EXPECT_EQ(l.Lit, c.expected.Lit) << c.length;
  }
}

TEST_F(FramedForm, LedBarLightsItsSegments) {
  TFmProgressBar bar(form_);
  bar.SetParent(form_);
  bar.SetBounds(10, 10, 204, 20);
  bar.SetBarStyle(bsLED);
  bar.SetThemeAware(false);
  bar.SetBorderOuter(fsNone);
  bar.SetPercent(250);
  std::unique_ptr<TBitmap> shot = Capture();
  // 202 pixels inside the 1-pixel gap: 20 segments of 10, a margin of 1.
  int lit = 0;
  for (int i = 0; i < 20; ++i) lit += At(*shot, 10 + 1 + 1 + 10 * i + 5, 20) == kHighlight;
  EXPECT_EQ(lit, 20);
  bar.SetPercent(37);
  shot = Capture();
  lit = 0;
  for (int i = 0; i < 20; ++i) lit += At(*shot, 10 + 1 + 1 + 10 * i + 5, 20) == kHighlight;
  EXPECT_EQ(lit, 7);
}

// --- Labels ----------------------------------------------------------------------------------

TEST_F(FramedForm, RotatedLabelBoundsHoldTheTurnedText) {
  TFmLabel label(form_);
  label.SetParent(form_);
  UseFont(label.Font(), "Tahoma", -13, 0, clBlack);
  label.SetCaption("Rotated caption");
  const int w = label.Width(), h = label.Height();
  EXPECT_GT(w, 3 * h);
  label.SetAngle(90);
  EXPECT_EQ(label.Rotation(), roFlat);
  EXPECT_EQ(label.Width(), h);
  EXPECT_EQ(label.Height(), w);
  label.SetAngle(-90);
  EXPECT_EQ(label.Angle(), 270);
  EXPECT_EQ(label.Width(), h);
  label.SetAngle(405);  // 45 degrees
  EXPECT_EQ(label.Angle(), 45);
  const int diagonal = int(std::nearbyint((w + h) * std::sqrt(0.5)));
  EXPECT_NEAR(label.Width(), diagonal, 1);
  EXPECT_NEAR(label.Height(), diagonal, 1);
  label.SetAngle(725);
  EXPECT_EQ(label.Angle(), 5);
  // A negative angle is taken once from a full turn, however large.
  label.SetAngle(-450);
  EXPECT_EQ(label.Angle(), -90);

  // Frames and margins grow the bounds on the sides that carry them.
  label.SetRotation(roNone);
  EXPECT_EQ(label.Angle(), 0);
  label.SetTextMargin(3);
  label.SetBorderOuter(fsLowered);
  label.SetBorderSides(sdLeft | sdTop);
  EXPECT_EQ(label.Width(), w + 2 + 6);
  EXPECT_EQ(label.Height(), h + 2 + 6);
}

TEST_F(FramedForm, RotatedAndArcTextDraw) {
  TFmLabel flat(form_);
  flat.SetParent(form_);
  UseFont(flat.Font(), "Tahoma", -16, fsBold, clBlack);
  flat.SetCaption("Up");
  flat.SetLeft(20);
  flat.SetAngle(90);
  TFmLabel arc(form_);
  arc.SetParent(form_);
  arc.SetAutoSize(false);
  arc.SetBounds(200, 20, 120, 120);
  UseFont(arc.Font(), "Tahoma", -14, fsBold, clBlack);
  arc.SetCaption("ARC TEXT");
  arc.SetRotation(roCurve);
  arc.SetAngle(60);
  // A label too small for a radius draws no arc and does not fail.
  TFmLabel tiny(form_);
  tiny.SetParent(form_);
  tiny.SetAutoSize(false);
  tiny.SetBounds(400, 20, 2, 2);
  tiny.SetCaption("x");
  tiny.SetRotation(roCurve);
  tiny.SetBorderWidth(3);
  std::unique_ptr<TBitmap> shot = Capture();
  EXPECT_GT(FindColor(*shot, flat.BoundsRect(), clBlack).count, 20);
  EXPECT_GT(FindColor(*shot, arc.BoundsRect(), clBlack).count, 40);
}

TEST_F(FramedForm, BlinkingRunsOnOneSharedTimer) {
  auto threadWindows = [] {
    int n = 0;
    EnumThreadWindows(
        GetCurrentThreadId(), [](HWND, LPARAM p) { return ++*reinterpret_cast<int*>(p), TRUE; }, LPARAM(&n));
    return n;
  };
  EXPECT_EQ(TFmBlinkingControlsList::Instance(), nullptr);
  std::vector<std::unique_ptr<TFmLabel>> labels;
  labels.push_back(std::make_unique<TFmLabel>(nullptr));
  TFmBlinkingControlsList* list = TFmBlinkingControlsList::Instance();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->Timer()->Enabled());  // running from the first label on
  const int windows = threadWindows();
  for (int i = 0; i < 5; ++i) labels.push_back(std::make_unique<TFmLabel>(nullptr));
  EXPECT_EQ(TFmBlinkingControlsList::Instance(), list);
  EXPECT_EQ(list->Count(), 6);
  EXPECT_EQ(threadWindows(), windows);  // no timer of their own
  EXPECT_EQ(list->Timer()->Interval(), 500u);

  // The installer's blinking label and a quiet one beside it.
  const TColor fontColor = RGBColor(234, 0, 0), blinkColor = RGBColor(55, 155, 255);
  TFmLabel& blinking = *labels[1];
  TFmLabel& quiet = *labels[2];
  for (TFmLabel* l : {&blinking, &quiet}) {
    l->SetParent(form_);
    UseFont(l->Font(), "Tahoma", -16, fsBold, fontColor);
    l->SetCaption("Blink");
  }
  quiet.SetLeft(200);
  blinking.SetBlinkColor(blinkColor);
  blinking.SetBlinking(true);
  form_->Update();
  // The list starts in the blink phase, so the first tick shows the font
  // colour and the second the blink colour.
  list->Tick();
  EXPECT_EQ(blinking.CurrentColor(), fontColor);
  list->Tick();
  EXPECT_EQ(blinking.CurrentColor(), blinkColor);
  EXPECT_EQ(quiet.CurrentColor(), fontColor);
  // Each phase shows on the screen at once, with nothing left to paint.
  std::unique_ptr<TBitmap> onScreen = OnScreen();
  EXPECT_GT(FindColor(*onScreen, blinking.BoundsRect(), blinkColor).count, 10);
  EXPECT_EQ(FindColor(*onScreen, blinking.BoundsRect(), fontColor).count, 0);
  EXPECT_FALSE(GetUpdateRect(form_->Handle(), nullptr, FALSE));
  std::unique_ptr<TBitmap> shot = Capture();
  EXPECT_GT(FindColor(*shot, blinking.BoundsRect(), blinkColor).count, 10);
  EXPECT_EQ(FindColor(*shot, blinking.BoundsRect(), fontColor).count, 0);
  EXPECT_GT(FindColor(*shot, quiet.BoundsRect(), fontColor).count, 10);
  list->Tick();
  onScreen = OnScreen();
  EXPECT_GT(FindColor(*onScreen, blinking.BoundsRect(), fontColor).count, 10);
  EXPECT_EQ(FindColor(*onScreen, blinking.BoundsRect(), blinkColor).count, 0);
  list->Tick();
  // Stopping returns to the font colour at once.
  blinking.SetBlinking(false);
  EXPECT_EQ(blinking.CurrentColor(), fontColor);
  list->Tick();
  EXPECT_EQ(blinking.CurrentColor(), fontColor);
  // The timer runs on with nothing blinking, each tick timed by the phase
  // it turned to.
  blinking.SetBlinkIntervalOn(300);
  blinking.SetBlinkIntervalOff(700);
  for (int tick = 0; tick < 3; ++tick) {
    list->Tick();
    EXPECT_TRUE(list->Timer()->Enabled());
    EXPECT_EQ(list->Timer()->Interval(), list->Phase() ? 300u : 700u);
  }
  blinking.SetBlinkIntervalOn(500);
  blinking.SetBlinkIntervalOff(500);

  // Every label is asked at each tick, blinking or not; only the blinking
  // ones are told the phase.
  struct TCountingLabel : TFmLabel {
    using TFmLabel::TFmLabel;
    int Queries = 0, Phases = 0;
    void Dispatch(TMessage& m) override {
      Queries += m.Msg == CM_BLINKQUERY;
      Phases += m.Msg == CM_BLINKPHASE;
      TFmLabel::Dispatch(m);
    }
  };
  auto counted = std::make_unique<TCountingLabel>(nullptr), quietCounted = std::make_unique<TCountingLabel>(nullptr);
  counted->SetBlinking(true);
  for (int tick = 0; tick < 2; ++tick) list->Tick();
  EXPECT_EQ(counted->Queries, 2);
  EXPECT_EQ(counted->Phases, 2);
  EXPECT_EQ(quietCounted->Queries, 2);
  EXPECT_EQ(quietCounted->Phases, 0);
  counted.reset();
  quietCounted.reset();

  labels.clear();
  EXPECT_EQ(TFmBlinkingControlsList::Instance(), nullptr);
}

// A blinking label answers the blink query whether anybody sees it or
// not (on a wizard page not shown yet, disabled, in a minimized window, in
// its own colour), and takes each phase; a label not blinking answers no.
TEST_F(FramedForm, ABlinkingLabelTakesEveryPhaseSeenOrNot) {
  TForm page(nullptr);
  page.SetBounds(40, 40, 300, 100);
  page.SetColor(kFormColor);
  TFmLabel label(&page);
  label.SetParent(&page);
  const TColor fontColor = RGBColor(234, 0, 0), blinkColor = RGBColor(55, 155, 255);
  UseFont(label.Font(), "Tahoma", -16, fsBold, fontColor);
  label.SetCaption("Blink");
  label.SetBlinkColor(blinkColor);
  EXPECT_EQ(label.Perform(CM_BLINKQUERY), 0);
  label.SetBlinking(true);
  TFmBlinkingControlsList* list = TFmBlinkingControlsList::Instance();
  auto expectBlinks = [&] {
    EXPECT_EQ(label.Perform(CM_BLINKQUERY), 1);
    for (int tick = 0; tick < 2; ++tick) {
      list->Tick();
      EXPECT_TRUE(list->Timer()->Enabled());
      EXPECT_EQ(label.CurrentColor(), list->Phase() ? blinkColor : fontColor);
    }
  };
  {
    SCOPED_TRACE("on a page not shown");
    expectBlinks();
  }
  page.Show();
  page.Update();
  struct TCase {
    const char* what;
    std::function<void()> quiet, again;
  } cases[] = {
      {"disabled", [&] { label.SetEnabled(false); }, [&] { label.SetEnabled(true); }},
      {"blinking in its own colour", [&] { label.SetBlinkColor(fontColor); }, [&] { label.SetBlinkColor(blinkColor); }},
      {"minimized", [&] { ShowWindow(page.Handle(), SW_MINIMIZE); }, [&] { ShowWindow(page.Handle(), SW_RESTORE); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.quiet();
    const TColor blinkShown = label.BlinkColor();
    EXPECT_EQ(label.Perform(CM_BLINKQUERY), 1);
    list->Tick();
    EXPECT_TRUE(list->Timer()->Enabled());
    EXPECT_EQ(label.CurrentColor(), list->Phase() ? blinkShown : fontColor);
    c.again();
  }
  label.SetBlinking(false);
  EXPECT_EQ(label.Perform(CM_BLINKQUERY), 0);
  EXPECT_EQ(label.CurrentColor(), fontColor);
}

// A label whose blink query frees labels, as a repaint that closes their
// form would.
class TLabelFreedOnBlink : public TFmLabel {
 public:
  using TFmLabel::TFmLabel;
  std::function<void()> OnBlinkQuery;
  void Dispatch(TMessage& m) override {
    if (m.Msg != CM_BLINKQUERY || !OnBlinkQuery) return TFmLabel::Dispatch(m);
    const std::function<void()> run = std::move(OnBlinkQuery);
    m.Result = 0;
    run();  // this label is gone now
  }
};

TEST_F(FramedForm, LabelsFreedWhileTheBlinkListTicks) {
  ASSERT_EQ(TFmBlinkingControlsList::Instance(), nullptr);
  auto* first = new TLabelFreedOnBlink(nullptr);
  auto* second = new TFmLabel(nullptr);
  first->OnBlinkQuery = [&] {
    delete second;
    delete first;
  };
  TFmBlinkingControlsList::Instance()->Tick();
  EXPECT_EQ(TFmBlinkingControlsList::Instance(), nullptr);
  // The next label starts a list of its own.
  TFmLabel next(nullptr);
  ASSERT_NE(TFmBlinkingControlsList::Instance(), nullptr);
  EXPECT_EQ(TFmBlinkingControlsList::Instance()->Count(), 1);
}

TEST_F(FramedForm, TextStylesAndFramesOfALabel) {
  TFmLabel label(form_);
  label.SetParent(form_);
  label.SetBounds(10, 10, 150, 40);
  label.SetAutoSize(false);
  UseFont(label.Font(), "Tahoma", -20, fsBold, clBlack);
  label.SetCaption("Shadow");
  label.SetTextStyle(tsShadow);
  label.SetShadowColor(RGBColor(255, 0, 0));
  label.SetShadowDepth(3);
  label.SetBorderOuter(fsRaised);
  label.SetTransparent(false);
  label.SetColor(RGBColor(0, 255, 0));
  std::unique_ptr<TBitmap> shot = Capture();
  const TColumns shadow = FindColor(*shot, label.BoundsRect(), RGBColor(255, 0, 0));
  const TColumns text = FindColor(*shot, label.BoundsRect(), clBlack);
  EXPECT_GT(shadow.count, 10);
  EXPECT_GT(text.count, 10);
  EXPECT_EQ(shadow.minX - text.minX, 3);
  // The raised frame's outer ring, then the label's colour inside.
  EXPECT_EQ(At(*shot, 10, 30), kLight);
  EXPECT_EQ(At(*shot, 159, 30), kDkShadow);
  EXPECT_EQ(At(*shot, 155, 45), RGBColor(0, 255, 0));
}

TEST_F(FramedForm, CondensedCaptionEndsWithAnEllipsis) {
  TFmLabel label(form_);
  label.SetParent(form_);
  label.SetCaption("A caption far too long for the width it is given");
  EXPECT_TRUE(label.AutoSize());
  label.SetCondenseCaption(ccAtEnd);
  EXPECT_FALSE(label.AutoSize());
  label.SetWidth(60);
  EXPECT_EQ(label.Width(), 60);
}

// --- URL label -----------------------------------------------------------------------------------

class URLLabel : public FramedForm {
 protected:
  void SetUp() override {
    FramedForm::SetUp();
    saved_ = FmShell();
    FmShell().Open = [this](const String& target) {
      opened_.push_back(target);
      return openSucceeds_;
    };
    FmShell().Run = [this](const String& commandLine) { run_.push_back(commandLine); };
  }
  void TearDown() override {
    FmShell() = saved_;
    FramedForm::TearDown();
  }
  // A real click of the left button on the label, through its parent.
  void ClickOn(TControl* c) {
    const LPARAM at = MAKELPARAM(c->Left() + 3, c->Top() + 3);
    SendMessageA(form_->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(form_->Handle(), WM_LBUTTONUP, 0, at);
  }

  TFmShellSeam saved_;
  std::vector<String> opened_, run_;
  bool openSucceeds_ = true;
};

TEST_F(URLLabel, ClickOpensTheURLAndMarksItVisited) {
  TFmURLLabel label(form_);
  label.SetParent(form_);
  label.SetCaption("Notre site");
  label.SetURL("https://example.org/quillor");
  EXPECT_EQ(label.Cursor(), crFmHandPoint);
  // The old systems' hand comes with the program; later ones have their own.
  EXPECT_NE(LoadCursorA(GetModuleHandleA(nullptr), "FMCOMMON_HANDCURSOR"), nullptr);
  EXPECT_TRUE(label.Font()->Style() & fsUnderline);
  int clicks = 0;
  label.OnClick = [&](TObject*) { ++clicks; };
  ClickOn(&label);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], "https://example.org/quillor");
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(label.Visited());
  EXPECT_EQ(label.Font()->Color(), clPurple);

  // A blank URL opens the caption.
  label.SetURL("   ");
  ClickOn(&label);
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_EQ(opened_[1], "Notre site");
}

TEST_F(URLLabel, FailedOpenFallsBackOnlyForPagesAndByFullPath) {
  openSucceeds_ = false;
  TFmURLLabel label(form_);
  label.SetParent(form_);
  label.SetCaption("contact@example.org");
  ClickOn(&label);
  EXPECT_EQ(opened_.size(), 1u);
  EXPECT_TRUE(run_.empty());
  EXPECT_FALSE(label.Visited());

  label.SetURL("C:\\missing\\page.htm");
  ClickOn(&label);
  ASSERT_EQ(run_.size(), 1u);
  char folder[MAX_PATH];
  GetSystemDirectoryA(folder, MAX_PATH);
  EXPECT_EQ(run_[0], "\"" + String(folder) + "\\RunDLL32.exe\" Shell32.dll,OpenAs_RunDLL *.htm");

  label.SetURL("");
  label.SetCaption("  ");
  ClickOn(&label);
  EXPECT_EQ(opened_.size(), 2u);  // nothing to open
}

// The link draws its current colour, unvisited, visited or hot, darkened
// (lightened on a dark ground) just enough to read where it does not, and
// exactly as given where it does; the colours set read back as set. The
// selection colour is Wine's light scheme's (2.8:1 on its face).
// A link is drawn in the colour it was given wherever that can be read at
// all (the light selection colour on a light face, 2.8:1, a light violet
// at 2.5:1); navy on a dark ground (1.2:1) cannot be read and is
// lightened until it reads. What was set stays as given.
TEST_F(URLLabel, ALinkIsDrawnInTheColourItWasGivenUnlessThatCannotBeRead) {
  constexpr TColor kLightSelection = RGBColor(48, 150, 250), kLightFace = RGBColor(245, 245, 245);
  constexpr TColor kNavy = RGBColor(0, 0, 160), kDarkFace = RGBColor(30, 30, 30);
  const int index = COLOR_HIGHLIGHT;
  const COLORREF selection = COLORREF(kLightSelection);
  SetSysColors(1, &index, &selection);
  enum class TState { Unvisited, Visited, Hot };
  struct Case {
    const char* what;
    TState state;
    TColor link, ground;
    bool drawnAsGiven;
  };
  const Case cases[] = {
      {"the default selection colour, unvisited", TState::Unvisited, clHighlight, kLightFace, true},
      {"a light visited colour", TState::Visited, RGBColor(200, 120, 255), kLightFace, true},
      {"the selection colour, hot", TState::Hot, clHighlight, kLightFace, true},
      {"navy on a dark ground", TState::Unvisited, kNavy, kDarkFace, false},
      {"navy on a light face", TState::Unvisited, kNavy, kLightFace, true},
      {"navy, visited", TState::Visited, kNavy, kLightFace, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TFmURLLabel label(form_);
    label.SetParent(form_);
    label.SetColor(c.ground);
    label.SetBounds(30, 60, 160, 20);
    UseFont(label.Font(), "Tahoma", -13, fsUnderline, label.Font()->Color());
    label.SetCaption("www.example.org");
    if (c.state == TState::Visited) {
      label.SetVisitedColor(c.link);
      label.SetVisited(true);
    } else if (c.state == TState::Hot) {
      label.SetUnvisitedColor(kNavy);
      label.SetFlyByColor(c.link);
      label.SetFlyByEnabled(true);
      label.NotifyMouseEnter(&label);
    } else if (c.link != clHighlight) {  // the selection colour is the default
      label.SetUnvisitedColor(c.link);
    }
    std::unique_ptr<TBitmap> shot = Capture();
    const colorcontrast::Reading text = ReadText(*shot, label.BoundsRect());
    ASSERT_TRUE(text.HasText);
    EXPECT_GE(text.Contrast, colorcontrast::kLegible);
    const int asGiven = FindColor(*shot, label.BoundsRect(), ColorToRGB(c.link)).count;
    if (c.drawnAsGiven) EXPECT_GT(asGiven, 10);
    else EXPECT_EQ(asGiven, 0);
    EXPECT_EQ(label.Font()->Color(), c.link);
    EXPECT_EQ(c.state == TState::Visited ? label.VisitedColor() : c.state == TState::Hot ? label.FlyByColor()
                                                                                         : label.UnvisitedColor(),
              c.link);
    if (c.state == TState::Hot) label.NotifyMouseLeave(&label);
  }
}

// --- Separator ---------------------------------------------------------------------------------

TEST_F(FramedForm, InstallerSeparatorFadesToTheHighlightInTheMiddle) {
  TFmSeparator sep(form_);
  sep.SetParent(form_);
  sep.SetBounds(20, 100, 483, 2);
  sep.SetShowGradient(true);
  sep.SetColor(clBtnFace);
  std::unique_ptr<TBitmap> shot = Capture();
  // The left end steps toward the face colour and stops a step short.
  EXPECT_NEAR(At(*shot, 20, 100) & 0xFF, kFace & 0xFF, 2);
  EXPECT_EQ(At(*shot, 20 + 482, 101), kFace);
  EXPECT_EQ(At(*shot, 20 + 241, 100), kHighlight);
  EXPECT_EQ(At(*shot, 20 + 241, 102), kFormColor);

  sep.SetShowGradient(false);
  shot = Capture();
  EXPECT_EQ(At(*shot, 20 + 241, 100), kFace);

  sep.SetOrientation(orVertical);
  EXPECT_EQ(sep.Width(), 2);
  EXPECT_EQ(sep.Height(), 483);
  // Set again to what it is, the orientation keeps the shape that goes with it.
  sep.SetOrientation(orVertical);
  EXPECT_EQ(sep.Width(), 2);
  EXPECT_EQ(sep.Height(), 483);
  EXPECT_EQ(sep.Direction(), gdHorizontalCenter);
  sep.SetHighlightLocation(hlUpperLeft);
  EXPECT_EQ(sep.Direction(), gdHorizontalEnd);
  EXPECT_EQ(sep.StartColor(), clHighlight);
}

// A plain window parent that may fail to paint.
class TFailingParent : public TWinControl {
 public:
  using TWinControl::TWinControl;
  void Dispatch(TMessage& m) override {
    if (Fails && m.Msg == WM_PRINTCLIENT) throw Exception("no picture");
    TWinControl::Dispatch(m);
  }
  bool Fails = false;
};

// In a designer the parent's failure to paint is swallowed and the parent
// is not invalidated; outside one the failure stands, and a plain parent
// is invalidated after it painted.
TEST_F(FramedForm, ParentBackgroundInADesignerSwallowsFailuresAndInvalidatesNothing) {
  TFailingParent parent(form_);
  parent.SetParent(form_);
  parent.SetBounds(10, 10, 220, 60);
  TComponent designer(nullptr);
  designer.SetDesigning(true);
  TFmSeparator designed(&designer);
  designed.SetParent(&parent);
  TFmSeparator placed(form_);
  placed.SetParent(&parent);
  TBitmap picture;
  picture.SetSize(220, 60);
  HDC dc = picture.Canvas()->Handle();
  auto pending = [&] {
    RECT r;
    return GetUpdateRect(parent.Handle(), &r, FALSE) != FALSE;
  };
  ValidateRect(parent.Handle(), nullptr);
  parent.Fails = true;
  EXPECT_NO_THROW(PaintParentBackground(&designed, dc, true));
  EXPECT_THROW(PaintParentBackground(&placed, dc, true), Exception);
  parent.Fails = false;
  PaintParentBackground(&designed, dc, true);
  EXPECT_FALSE(pending());
  PaintParentBackground(&placed, dc, true);
  EXPECT_TRUE(pending());
}

// Any child that publishes Transparent as True is repainted when the
// panel's gradient changes, not only labels and panels.
namespace {
class TCountedImage : public TImage {
 public:
  using TImage::TImage;
  void Invalidate() override {
    ++Invalidated;
    TImage::Invalidate();
  }
  int Invalidated = 0;
};
}  // namespace

TEST_F(FramedForm, GradientChangesRepaintEveryTransparentChild) {
  RegisterPersistentClasses({TImageClass()});
  TFmPanel panel(form_);
  panel.SetParent(form_);
  auto* clear = new TCountedImage(&panel);
  auto* opaque = new TCountedImage(&panel);
  for (TCountedImage* image : {clear, opaque}) image->SetParent(&panel);
  clear->SetTransparent(true);
  clear->Invalidated = opaque->Invalidated = 0;
  panel.SetGradientColorStart(clRed);
  panel.SetGradientDirection(gdVerticalEnd);
  EXPECT_EQ(clear->Invalidated, 2);
  EXPECT_EQ(opaque->Invalidated, 0);
}

// Dropped in a designer, a separator takes its own size at the first
// resize, whatever rectangle was drawn for it; after that it keeps what it
// is given.
TEST_F(FramedForm, SeparatorMadeInADesignerTakesItsOwnSizeOnce) {
  TComponent designer(nullptr);
  designer.SetDesigning(true);
  TFmSeparator sep(&designer);
  EXPECT_TRUE(sep.IsDesigning());
  sep.SetParent(form_);
  sep.SetBounds(20, 100, 120, 40);
  EXPECT_EQ(sep.Width(), 200);
  EXPECT_EQ(sep.Height(), 2);
  sep.SetBounds(20, 100, 300, 4);
  EXPECT_EQ(sep.Width(), 300);
  EXPECT_EQ(sep.Height(), 4);

  // Outside a designer the rectangle given stands.
  TFmSeparator placed(form_);
  placed.SetParent(form_);
  placed.SetBounds(20, 120, 120, 40);
  EXPECT_EQ(placed.Width(), 120);
  EXPECT_EQ(placed.Height(), 40);
}

// Scaled, the box scales a caption font of its own by the same ratio; a
// caption font that follows Font follows the scaled Font and stays its
// follower. A form read at another resolution scales both ways.
TEST_F(FramedForm, GroupBoxScalesItsOwnCaptionFont) {
  TFmGroupBox own(form_);
  own.SetParent(form_);
  own.SetParentFont(false);
  own.Font()->SetSize(10);
  own.CaptionFont()->SetSize(8);
  ASSERT_TRUE(own.CaptionFontIsOwn());
  TFmGroupBox follower(form_);
  follower.SetParent(form_);
  follower.SetParentFont(false);
  follower.Font()->SetSize(10);
  ASSERT_FALSE(follower.CaptionFontIsOwn());
  for (TFmGroupBox* box : {&own, &follower}) box->ChangeScale(3, 2);
  EXPECT_EQ(own.CaptionFont()->Size(), 12);
  EXPECT_EQ(own.Font()->Size(), 15);
  EXPECT_EQ(follower.CaptionFont()->Size(), 15);
  EXPECT_FALSE(follower.CaptionFontIsOwn());
  // Nothing for a ratio of one.
  own.ChangeScale(4, 4);
  EXPECT_EQ(own.CaptionFont()->Size(), 12);

  FmRegisterClasses();
  TForm source(nullptr);
  source.SetName("Written");
  source.SetPixelsPerInch(64);
  auto* box = new TFmGroupBox(&source);
  box->SetName("Box");
  box->SetParent(&source);
  box->CaptionFont()->SetSize(10);
  ASSERT_TRUE(box->CaptionFontIsOwn());
  TMemoryStream s;
  TWriter(s).WriteRootComponent(source);
  s.SetPosition(0);
  TForm read(nullptr);
  ReadComponentTree(s, read);
  EXPECT_EQ(static_cast<TFmGroupBox*>(read.FindComponent("Box"))->CaptionFont()->Size(), 15);
}

// The box keeps its caption while the window keeps its text; every way of
// giving the window another text paints the new caption, as a box made
// with that caption paints it.
TEST_F(FramedForm, GroupBoxPaintsItsWindowsCurrentText) {
  const TRect bounds(20, 20, 220, 100);
  auto paintedBox = [this, &bounds](TFmGroupBox& box) {
    box.SetParent(form_);
    box.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    box.Repaint();
    std::unique_ptr<TBitmap> shot = Capture();
    std::vector<TColor> pixels;
    for (int y = bounds.Top; y < bounds.Bottom; ++y)
      for (int x = bounds.Left; x < bounds.Right; ++x) pixels.push_back(At(*shot, x, y));
    return pixels;
  };
  auto freshBox = [&](const char* caption) {
    TFmGroupBox fresh(form_);
    fresh.SetCaption(caption);
    return paintedBox(fresh);
  };
  TFmGroupBox box(form_);
  box.SetCaption("Alpha");
  EXPECT_EQ(paintedBox(box), freshBox("Alpha"));

  struct Route {
    const char* caption;
    std::function<void(const char*)> set;
  };
  const Route routes[] = {
      {"Beta", [&](const char* c) { box.SetCaption(c); }},
      {"Gamma delta", [&](const char* c) { SetWindowTextA(box.Handle(), c); }},
      {"Epsilon", [&](const char* c) { SendMessageA(box.Handle(), WM_SETTEXT, 0, LPARAM(c)); }},
      {"Zeta", [&](const char* c) {
         box.SetCaption(c);
         box.RecreateWnd();
       }},
  };
  for (const Route& route : routes) {
    route.set(route.caption);
    EXPECT_EQ(box.Caption(), route.caption);
    EXPECT_EQ(paintedBox(box), freshBox(route.caption)) << route.caption;
  }
}

// Under a visual style the caption is the group box part's own text: a
// disabled box shows it in the theme's disabled text colour, whatever the
// caption font's colour.
TEST_F(FramedForm, ThemedGroupBoxCaptionIsTheThemesText) {
  TColor disabledText;
  if (!fm_themes::Enabled() || !fm_themes::PartColor(L"BUTTON", 4, 2, 3803 /* the text colour */, disabledText))
    GTEST_SKIP() << "no visual style with a group box text colour in this prefix";
  TFmGroupBox box(form_);
  box.SetParent(form_);
  box.SetBounds(20, 20, 200, 80);
  box.SetCaption("WWWW MMMM");
  box.CaptionFont()->SetColor(clRed);
  box.SetEnabled(false);
  box.Repaint();
  TBitmap shot;
  shot.SetSize(200, 20);
  HDC dc = GetDC(box.Handle());
  BitBlt(shot.Canvas()->Handle(), 0, 0, 200, 20, dc, 0, 0, SRCCOPY);
  ReleaseDC(box.Handle(), dc);
  const TRect caption(0, 0, 200, 20);
  EXPECT_GT(FindColor(shot, caption, disabledText).count, 0);
  EXPECT_EQ(FindColor(shot, caption, clRed).count, 0);
}

// A group box's frame is drawn in its own flat colour, shifted by its
// adjustment, in the gradient style too (whose panel frames take the
// scheme's frame colour).
TEST_F(FramedForm, GroupBoxFrameTakesItsOwnFlatColour) {
  TFmGroupBox box(form_);
  box.SetParent(form_);
  box.SetBounds(20, 20, 200, 80);
  box.SetVisualStyle(vsGradient);
  box.SetFlatColor(clRed);
  box.SetFlatColorAdjustment(0);
  // gsFlat: the left and right lines run from y0 + 2 down, y0 being
  // TextHeight("Pp") div 2 - 1.
  auto sides = [&] {
    box.Repaint();
    HDC dc = GetDC(box.Handle());
    const std::pair<TColor, TColor> colours{TColor(GetPixel(dc, 0, 40)), TColor(GetPixel(dc, 199, 40))};
    ReleaseDC(box.Handle(), dc);
    return colours;
  };
  EXPECT_EQ(sides(), std::make_pair(TColor(clRed), TColor(clRed)));
  box.SetFlatColorAdjustment(-50);
  const TColor darker = DarkenColor(clRed, 50);
  EXPECT_EQ(sides(), std::make_pair(darker, darker));
}

// A themed group box frame draws only its border: a paint clipped to a part
// of it (a label inside changing colour) draws exactly the pixels a whole
// paint draws there, whether the clip lies inside the frame, on its edges or
// across a corner.
TEST(ThemedParts, AClippedGroupBoxPaintDrawsWhatAWholePaintDrawsThere) {
  if (!fm_themes::Enabled()) GTEST_SKIP() << "no visual styles in this prefix";
  constexpr int w = 220, h = 140;
  const TRect frame(0, 6, w, h);
  auto paint = [&](const RECT* clip) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf32bit);
    bitmap->SetSize(w, h);
    HDC dc = bitmap->Canvas()->Handle();
    RECT all{0, 0, w, h};
    HBRUSH back = CreateSolidBrush(RGB(200, 220, 240));
    FillRect(dc, &all, back);
    DeleteObject(back);
    const int saved = SaveDC(dc);
    if (clip) IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom);
    EXPECT_TRUE(fm_themes::DrawPart(dc, L"BUTTON", 4 /* the group box */, 1, frame));
    RestoreDC(dc, saved);
    return bitmap;
  };
  const std::unique_ptr<TBitmap> whole = paint(nullptr);
  const RECT clips[] = {
      {20, 40, 200, 60},   // well inside
      {0, 40, 200, 60},    // on the left edge
      {20, 120, 200, h},   // on the bottom edge
      {w - 30, 0, w, 30},  // across the top right corner
      {2, 9, w - 2, h - 2},  // just inside the outer line
  };
  for (const RECT& clip : clips) {
    const std::unique_ptr<TBitmap> part = paint(&clip);
    for (int y = clip.top; y < clip.bottom; ++y)
      for (int x = clip.left; x < clip.right; ++x)
        ASSERT_EQ(At(*part, x, y), At(*whole, x, y))
            << "clip " << clip.left << "," << clip.top << " at " << x << "," << y;
  }
}

// Whatever the frame, nothing of an older picture stays in an edit's border
// after its non-client paint: a shown frame fills the border by itself, and
// without one (or with a drop button) the system paints it first.
// Right to left, the group box's caption stands at its right, its frame's
// top line runs where the caption stood; an auto-sized label aligned left
// keeps its right edge as its text grows.
TEST_F(FramedForm, RightToLeftGroupBoxCaptionAndLabelKeepToTheRight) {
  TFmGroupBox box(form_);
  box.SetParent(form_);
  box.SetBounds(20, 20, 200, 80);
  box.SetCaption("Groupe");
  // The caption's band, column by column.
  auto captionRow = [&] {
    box.Repaint();
    HDC dc = GetDC(box.Handle());
    std::vector<std::vector<COLORREF>> columns;
    for (int x = 0; x < box.Width(); ++x) {
      columns.emplace_back();
      for (int y = 0; y < 14; ++y) columns.back().push_back(GetPixel(dc, x, y));
    }
    ReleaseDC(box.Handle(), dc);
    return columns;
  };
  const auto ltr = captionRow();
  box.SetBiDiMode(bdRightToLeft);
  const auto rtl = captionRow();
  bool left = false, right = false;
  for (size_t x = 0; x < ltr.size(); ++x)
    if (ltr[x] != rtl[x]) (x < ltr.size() / 2 ? left : right) = true;
  EXPECT_TRUE(left);
  EXPECT_TRUE(right);
  box.SetBiDiMode(bdLeftToRight);
  EXPECT_EQ(captionRow(), ltr);

  TFmLabel label(form_);
  label.SetParent(form_);
  label.SetAutoSize(true);
  label.SetBiDiMode(bdRightToLeft);
  label.SetLeft(300);
  label.SetCaption("abcdefgh");
  const int width = label.Width();
  const int rightEdge = label.Left() + width;
  label.SetCaption("ab");
  EXPECT_LT(label.Width(), width);
  EXPECT_EQ(label.Left() + label.Width(), rightEdge);
  label.SetCaption("abcdefghijkl");
  EXPECT_GT(label.Width(), width);
  EXPECT_EQ(label.Left() + label.Width(), rightEdge);
}

TEST_F(FramedForm, EditBorderIsPaintedWhole) {
  constexpr TColor kStale = RGBColor(255, 0, 255);
  struct Case {
    const char* name;
    bool numeric, frameVisible, ctl3D;
    TFrameStyle style;
  };
  const Case cases[] = {
      {"flat", false, true, true, fsFlat},          {"flat bold", false, true, true, fsFlatBold},
      {"lowered", false, true, true, fsLowered},    {"raised, no 3-D", false, true, false, fsRaised},
      {"flat, no 3-D", false, true, false, fsFlat}, {"no frame", false, false, true, fsFlat},
      {"no frame, no 3-D", false, false, false, fsFlat}, {"drop button", true, true, true, fsFlat},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TFmEdit> edit = c.numeric ? std::make_unique<TFmNumericEdit>(form_) : std::make_unique<TFmEdit>(form_);
    if (c.numeric) static_cast<TFmNumericEdit*>(edit.get())->SetCalculatorVisible(true);
    edit->SetParent(form_);
    edit->SetBounds(20, 150, 160, 22);
    edit->SetFramingPreference(fpCustomFraming);
    edit->SetFrameVisible(c.frameVisible);
    edit->SetFrameStyle(c.style);
    edit->SetFrameColor(RGBColor(132, 193, 255));
    edit->SetCtl3D(c.ctl3D);
    edit->Repaint();
    HWND wnd = edit->Handle();
    RECT window, client;
    GetWindowRect(wnd, &window);
    GetClientRect(wnd, &client);
    MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const int w = window.right - window.left, h = window.bottom - window.top;

    HDC dc = GetWindowDC(wnd);
    HBRUSH stale = CreateSolidBrush(kStale);
    const RECT all{0, 0, w, h};
    FillRect(dc, &all, stale);
    DeleteObject(stale);
    SendMessageA(wnd, WM_NCPAINT, 1, 0);
    TBitmap shot;
    shot.SetSize(w, h);
    BitBlt(shot.Canvas()->Handle(), 0, 0, w, h, dc, 0, 0, SRCCOPY);
    ReleaseDC(wnd, dc);

    const TRect inside(client.left - window.left, client.top - window.top, client.right - window.left,
                       client.bottom - window.top);
    int staleLeft = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (!inside.Contains(TPoint(x, y)) && At(shot, x, y) == kStale) ++staleLeft;
    EXPECT_EQ(staleLeft, 0) << c.name;
  }
}

// --- Painters on a canvas ------------------------------------------------------------------------

TEST(CanvasPainters, FramesDrawAsOnTheGrid) {
  PinnedColors pinned;
  TBitmap b;
  b.SetSize(6, 4);
  b.Canvas()->Brush()->SetColor(clWhite);
  b.Canvas()->FillRect(TRect(0, 0, 6, 4));
  TCanvasFrameSurface surface(b.Canvas());
  EXPECT_EQ(PaintFrameStyle(surface, TRect(0, 0, 6, 4), fsRaised), TRect(2, 2, 4, 2));
  const TColor rows[4][6] = {
      {kLight, kLight, kLight, kLight, kLight, kDkShadow},
      {kLight, clWhite, clWhite, clWhite, kShadow, kDkShadow},
      {kLight, kShadow, kShadow, kShadow, kShadow, kDkShadow},
      {kDkShadow, kDkShadow, kDkShadow, kDkShadow, kDkShadow, kDkShadow},
  };
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(At(b, x, y), rows[y][x]) << x << "," << y;
  EXPECT_EQ(b.Canvas()->Pen()->Width(), 1);
}

TEST(CanvasPainters, GradientLandsAtTheRectangle) {
  PinnedColors pinned;
  TBitmap b;
  b.SetSize(40, 30);
  b.Canvas()->Brush()->SetColor(clWhite);
  b.Canvas()->FillRect(TRect(0, 0, 40, 30));
  PaintTwoColorGradient(b.Canvas(), TRect(10, 5, 30, 25), gdHorizontalEnd, clBlack, clBtnFace, 1);
  EXPECT_EQ(At(b, 9, 10), clWhite);
  EXPECT_EQ(At(b, 30, 10), clWhite);
  EXPECT_EQ(At(b, 10, 24), kFace);
  EXPECT_EQ(At(b, 29, 24), kFace);
  EXPECT_EQ(At(b, 20, 4), clWhite);
  // 1 x 1 and 2 x 2 rectangles in every direction draw without fault.
  for (int d = gdDiagonalUp; d <= gdBigSquareBox; ++d) {
    PaintTwoColorGradient(b.Canvas(), TRect(0, 0, 1, 1), TGradientDirection(d), clBlack, clWhite, 1);
    PaintTwoColorGradient(b.Canvas(), TRect(2, 0, 4, 2), TGradientDirection(d), clBlack, clWhite, 1);
  }
  EXPECT_EQ(At(b, 0, 0), clBlack);  // too small for a box: the start colour
}

// The straight and box directions are filled band by band on a bitmap and
// completed there: the strip copied across (or down) in doubling widths,
// the quadrant mirrored into the lower half and then the right half. Every
// pixel of the picture is the colour of its band, the bands being the ones
// that the gradient's own stepping gives (tested on their own).
TEST(CanvasPainters, StraightAndBoxGradientsAreFilledBandByBandAndCopied) {
  // The colour the last band over (x, y) of the strip or quadrant leaves.
  const auto bandColor = [](const TGradientPlan& plan, int x, int y) {
    uint32_t rgb = 0xFFFFFFFF;
    for (const TGradientBand& b : plan.Bands)
      for (int k = 0; k < b.Count; ++k)
        if (b.Rects[k].Contains(TPoint(x, y))) rgb = b.Color;
    return rgb;
  };
  const std::pair<int, int> sizes[] = {{21, 15}, {40, 16}, {100, 9}, {9, 100}, {5, 5}, {3, 30}, {30, 3}, {4, 4}};
  for (int d = gdHorizontalEnd; d <= gdBigSquareBox; ++d)
    for (auto [w, h] : sizes) {
      SCOPED_TRACE("direction " + std::to_string(d) + " " + std::to_string(w) + "x" + std::to_string(h));
      TBitmap b;
      b.SetSize(w + 4, h + 4);
      b.Canvas()->Brush()->SetColor(clRed);
      b.Canvas()->FillRect(TRect(0, 0, w + 4, h + 4));
      PaintTwoColorGradient(b.Canvas(), TRect(2, 2, 2 + w, 2 + h), TGradientDirection(d), clBlack, clWhite, 1);
      const TGradientPlan plan = PlanTwoColorGradient(w, h, TGradientDirection(d), 0x000000, 0xFFFFFF, 1);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          int fromX = x, fromY = y;
          if (plan.Completion == gcCopyAcross) fromX = 0;
          if (plan.Completion == gcCopyDown) fromY = 0;
          if (plan.Completion == gcMirrorQuadrant) fromX = std::min(x, w - 1 - x), fromY = std::min(y, h - 1 - y);
          ASSERT_EQ(uint32_t(At(b, 2 + x, 2 + y)), bandColor(plan, fromX, fromY)) << x << "," << y;
        }
      for (int y = 0; y < h + 4; ++y) {
        EXPECT_EQ(At(b, 1, y), clRed);
        EXPECT_EQ(At(b, 2 + w, y), clRed);
      }
    }
  // The ends and the cores are the stop colour.
  TBitmap b;
  b.SetSize(21, 15);
  PaintTwoColorGradient(b.Canvas(), TRect(0, 0, 21, 15), gdHorizontalEnd, clBlack, clWhite, 1);
  EXPECT_EQ(At(b, 20, 14), clWhite);
  PaintTwoColorGradient(b.Canvas(), TRect(0, 0, 21, 15), gdBigSquareBox, clBlack, clWhite, 1);
  EXPECT_EQ(At(b, 10, 7), clWhite);
  // n = max(10 - 5, 7 - 3) + 1 = 6 steps of -255 * 65536 div 6 from white:
  // the corners lie in ring 5, at 255 - 5 * 42.5 = 42.
  EXPECT_EQ(At(b, 0, 14), TColor(RGB(42, 42, 42)));
  EXPECT_EQ(At(b, 20, 0), TColor(RGB(42, 42, 42)));
}

// The diagonals are painted band by band as polygons: every pixel takes
// the colour of one of the bands, no pixel of what was there stays, and the
// colour runs from the start corner's to the opposite one's.
TEST(CanvasPainters, DiagonalGradientsArePaintedBandByBand) {
  constexpr int w = 30, h = 20;
  for (const bool up : {true, false}) {
    SCOPED_TRACE(up ? "up" : "down");
    TBitmap b;
    b.SetSize(w + 4, h + 4);
    b.Canvas()->Brush()->SetColor(clRed);
    b.Canvas()->FillRect(TRect(0, 0, w + 4, h + 4));
    PaintTwoColorGradient(b.Canvas(), TRect(2, 2, 2 + w, 2 + h), up ? gdDiagonalUp : gdDiagonalDown, clBlack,
                          clWhite, 1);
    std::set<uint32_t> colors;
    for (const TGradientPolygon& band : DiagonalGradientBands(w, h, up, 0x000000, 0xFFFFFF, 1))
      colors.insert(band.Color);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(colors.count(uint32_t(At(b, 2 + x, 2 + y))), 1u) << x << "," << y;
    EXPECT_EQ(At(b, 1, 10), clRed);
    EXPECT_EQ(At(b, 2 + w, 10), clRed);
    // Black lies in the lower-left corner going up, the upper-left going
    // down; white in the corner opposite.
    const int blackY = up ? h - 1 : 0;
    EXPECT_LE(GetRValue(At(b, 2, 2 + blackY)), 0x20);
    EXPECT_GE(GetRValue(At(b, 2 + w - 1, 2 + h - 1 - blackY)), 0xD0);
  }
}

TEST(CanvasPainters, FlipAndTransparentStretch) {
  TBitmap b;
  b.SetSize(3, 3);
  b.Canvas()->Brush()->SetColor(clRed);
  b.Canvas()->FillRect(TRect(0, 0, 3, 1));
  FlipBitmapVertically(&b);
  EXPECT_EQ(At(b, 1, 2), clRed);
  EXPECT_EQ(At(b, 1, 0), clWhite);

  TBitmap target;
  target.SetSize(6, 6);
  target.Canvas()->Brush()->SetColor(clBlue);
  target.Canvas()->FillRect(TRect(0, 0, 6, 6));
  // White is transparent: only the red row comes through, doubled.
  PaintTransparentStretched(target.Canvas(), TRect(0, 0, 6, 6), &b, TRect(0, 0, 3, 3), clWhite);
  EXPECT_EQ(At(target, 2, 5), clRed);
  EXPECT_EQ(At(target, 2, 4), clRed);
  EXPECT_EQ(At(target, 2, 1), clBlue);
}

// --- Scheme and frame controller -------------------------------------------------------------------

TEST(Scheme, ColorNameIsReadWithoutRegardToCase) {
  TRegIniFile ini("\\Software\\Microsoft\\Windows\\CurrentVersion");
  const String saved = ini.ReadString("ThemeManager", "ColorName", "");
  ini.WriteString("ThemeManager", "ColorName", "homestead");
  EXPECT_EQ(ReadXPColorScheme(), 1);
  ini.WriteString("ThemeManager", "ColorName", "Metallic");
  EXPECT_EQ(ReadXPColorScheme(), 2);
  ini.WriteString("ThemeManager", "ColorName", "NormalColor");
  EXPECT_EQ(ReadXPColorScheme(), 0);
  if (saved.empty()) ini.DeleteKey("ThemeManager", "ColorName");
  else ini.WriteString("ThemeManager", "ColorName", saved);
}

TEST_F(FramedForm, FrameControllerPushesItsSettings) {
  TFmFrameController controller(nullptr);
  TFmProgressBar bar(form_);
  TFmLabel label(form_);
  label.SetFrameControllerNotifications(fcnAll & ~(1 << fcpColor));
  controller.SetFrameVisible(true);
  controller.LockUpdates();
  controller.SetFrameStyle(fsGroove);
  // Attaching updates at once, even inside an update block.
  bar.SetFrameController(&controller);
  label.SetFrameController(&controller);
  EXPECT_EQ(bar.BorderOuter(), fsGroove);
  EXPECT_EQ(label.BorderOuter(), fsGroove);
  controller.SetFrameStyle(fsFlat);
  EXPECT_EQ(bar.BorderOuter(), fsGroove);  // waits for the unlock
  controller.SetColor(RGBColor(1, 2, 3));
  EXPECT_EQ(controller.FocusColor(), RGBColor(1, 2, 3));  // moved along
  controller.UnlockUpdates();
  EXPECT_EQ(bar.BorderOuter(), fsFlat);
  EXPECT_EQ(bar.BackColor(), RGBColor(1, 2, 3));
  EXPECT_NE(label.Color(), RGBColor(1, 2, 3));  // its notifications leave Color out
  EXPECT_EQ(controller.AttachedCount(), 2);
  label.SetFrameController(nullptr);
  EXPECT_EQ(controller.AttachedCount(), 1);
}

// The framed edit knows no controller: it takes each setting the
// controller changes by the name it publishes, and only that one. Its flat
// buttons are not published, so the controller leaves them alone.
TEST_F(FramedForm, AFramedEditTakesOnlyTheChangedSettingByItsName) {
  TFmFrameController controller(nullptr);
  controller.SetFrameStyle(fsGroove);
  TFmEdit edit(form_);
  edit.SetParent(form_);
  edit.SetBounds(20, 20, 160, 21);
  edit.SetFrameController(&controller);
  EXPECT_EQ(edit.FrameStyle(), fsGroove);
  EXPECT_EQ(edit.FrameColor(), clBtnShadow);
  EXPECT_TRUE(controller.FlatButtons());
  EXPECT_FALSE(edit.FlatButtons());

  edit.SetFrameColor(clRed);
  controller.SetColor(RGBColor(1, 2, 3));
  EXPECT_EQ(edit.Color(), RGBColor(1, 2, 3));
  EXPECT_EQ(edit.FrameColor(), clRed);
  controller.SetFrameHotColor(clLime);
  EXPECT_EQ(edit.FrameHotColor(), clLime);
  EXPECT_EQ(edit.FrameColor(), clRed);
  controller.SetFlatButtons(false);
  controller.SetFlatButtons(true);
  EXPECT_FALSE(edit.FlatButtons());

  // A setting its notifications leave out stays the edit's own.
  edit.SetFrameControllerNotifications(fcnAll & ~(1 << fcpFrameColor));
  controller.SetFrameColor(clBlue);
  EXPECT_EQ(edit.FrameColor(), clRed);
  edit.SetFrameControllerNotifications(fcnAll);
  controller.SetFrameColor(clYellow);
  EXPECT_EQ(edit.FrameColor(), clYellow);
  edit.SetFrameController(nullptr);
  EXPECT_EQ(controller.AttachedCount(), 0);
}

// The drop button's flat look and the read-only state, as code of the
// edit's own sets and asks them: a change of the flat look repaints the
// non-client area, the same value nothing; the state colours ask the
// read-only flag through IsReadOnly.
class TFlatButtonsEdit : public TFmEdit {
 public:
  using TFmEdit::TFmEdit;
  using TFmCustomEdit::SetFlatButtons;
  bool IsReadOnly() const override { return readOnly; }
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_NCPAINT) ++nonClientPaints;
    TFmEdit::Dispatch(m);
  }
  bool readOnly = false;
  int nonClientPaints = 0;
};

TEST_F(FramedForm, FlatButtonsRepaintTheFrameAndReadOnlyIsAskedOfTheEdit) {
  TFlatButtonsEdit edit(form_);
  edit.SetParent(form_);
  edit.SetBounds(20, 20, 160, 21);
  edit.HandleNeeded();
  edit.nonClientPaints = 0;
  edit.SetFlatButtons(true);
  EXPECT_TRUE(edit.FlatButtons());
  EXPECT_EQ(edit.nonClientPaints, 1);
  edit.SetFlatButtons(true);
  EXPECT_EQ(edit.nonClientPaints, 1);
  edit.SetFlatButtons(false);
  EXPECT_EQ(edit.nonClientPaints, 2);

  edit.readOnly = true;
  edit.SetReadOnlyColor(RGBColor(4, 5, 6));
  EXPECT_EQ(edit.Color(), RGBColor(4, 5, 6));
  EXPECT_FALSE(edit.ReadOnly());
}

TEST_F(FramedForm, DestroyedControllerIsForgotten) {
  TFmProgressBar bar(form_);
  {
    TFmFrameController controller(nullptr);
    bar.SetFrameController(&controller);
    EXPECT_EQ(bar.FrameController(), &controller);
  }
  EXPECT_EQ(bar.FrameController(), nullptr);
}

// --- Settings by name, and stored controllers ----------------------------------------------------

// A control that knows nothing of the controller but publishes some of its
// settings; its frame styles and sides are declared in another order than
// the controller's, so that only a copy by identifier gets them right.
class TPlainFramed : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  const char* ClassName() const override { return "TPlainFramed"; }
  bool flatButtons = false;
  int frameStyle = 0;  // index into kPlainStyles
  int64_t frameSides = 0;
  int64_t notifications = fcnAll;
};
const std::vector<String> kPlainStyles = {"fsRaised", "fsFlat", "fsStatus", "fsNone"};

const TClassInfo plainFramedClass(
    "TPlainFramed", TComponentClass(),
    {IntegerProp<TPlainFramed>(
         "Color", [](const TPlainFramed& c) { return int64_t(c.Color()); },
         [](TPlainFramed& c, int64_t v) { c.SetColor(TColor(v)); }),
     BooleanProp<TPlainFramed>(
         "FlatButtons", [](const TPlainFramed& c) { return c.flatButtons; },
         [](TPlainFramed& c, bool v) { c.flatButtons = v; }),
     OrdinalProp<TPlainFramed>(
         "FrameStyle", TPropKind::Enum, [](const TPlainFramed& c) { return int64_t(c.frameStyle); },
         [](TPlainFramed& c, int64_t v) { c.frameStyle = int(v); }, std::nullopt, kPlainStyles),
     OrdinalProp<TPlainFramed>(
         "FrameSides", TPropKind::Set, [](const TPlainFramed& c) { return c.frameSides; },
         [](TPlainFramed& c, int64_t v) { c.frameSides = v; }, std::nullopt, {"sdBottom", "sdLeft"}),
     IntegerProp<TPlainFramed>(
         "FrameControllerNotifications", [](const TPlainFramed& c) { return c.notifications; },
         [](TPlainFramed& c, int64_t v) { c.notifications = v; })});

// A control whose class has no table: it publishes nothing.
class TUnpublished : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  const char* ClassName() const override { return "TUnpublished"; }
};

// Publishes Color only.
class TColorOnly : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  const char* ClassName() const override { return "TColorOnly"; }
};
const TClassInfo colorOnlyClass("TColorOnly", TComponentClass(),
                                {IntegerProp<TColorOnly>(
                                    "Color", [](const TColorOnly& c) { return int64_t(c.Color()); },
                                    [](TColorOnly& c, int64_t v) { c.SetColor(TColor(v)); })});

class ControllerByName : public ::testing::Test {
 protected:
  void SetUp() override {
    FmRegisterControllerClasses();
    RegisterPersistentClasses({&plainFramedClass, &colorOnlyClass});
  }
  void TearDown() override {
    UnregisterPersistentClass(&plainFramedClass);
    UnregisterPersistentClass(&colorOnlyClass);
  }
};

TEST_F(ControllerByName, PublishedSettingsAreSetByTheirNames) {
  TFmFrameController controller(nullptr);
  controller.SetColor(RGBColor(1, 2, 3));
  controller.SetFlatButtons(true);
  controller.SetFrameStyle(fsStatus);
  controller.SetFrameSides(sdLeft | sdTop | sdBottom);
  TPlainFramed plain(nullptr);
  TColorOnly colorOnly(nullptr);
  TUnpublished unpublished(nullptr);
  unpublished.SetColor(clRed);
  controller.Attach(&plain);
  controller.Attach(&colorOnly);
  controller.Attach(&unpublished);
  EXPECT_EQ(plain.Color(), RGBColor(1, 2, 3));
  EXPECT_TRUE(plain.flatButtons);
  EXPECT_EQ(kPlainStyles[size_t(plain.frameStyle)], "fsStatus");
  EXPECT_EQ(plain.frameSides, 0b11);  // bottom and left; top has no element here
  EXPECT_EQ(colorOnly.Color(), RGBColor(1, 2, 3));
  EXPECT_EQ(unpublished.Color(), clRed);

  // One setting at a time, as its notification bit allows.
  plain.notifications = fcnAll & ~(1 << fcpColor);
  controller.SetColor(RGBColor(4, 5, 6));
  controller.SetFrameStyle(fsRaised);
  EXPECT_EQ(plain.Color(), RGBColor(1, 2, 3));
  EXPECT_EQ(kPlainStyles[size_t(plain.frameStyle)], "fsRaised");
  EXPECT_EQ(colorOnly.Color(), RGBColor(4, 5, 6));
  // A style the control does not declare leaves its own.
  controller.SetFrameStyle(fsGroove);
  EXPECT_EQ(kPlainStyles[size_t(plain.frameStyle)], "fsRaised");

  // A whole update gives no colour while the controller follows the parent.
  controller.LockUpdates();
  controller.SetColor(RGBColor(7, 8, 9));
  controller.SetParentColor(true);
  controller.UnlockUpdates();
  EXPECT_EQ(colorOnly.Color(), RGBColor(4, 5, 6));
  controller.Detach(&plain);
  controller.Detach(&colorOnly);
  controller.Detach(&unpublished);
}

using testing_support::FormStreamOf;
using testing_support::ReadFormStream;

// A stored controller as an earlier version wrote it: "TPF0", the class and
// its name, then each property as its name and a value.
struct StoredController {
  std::vector<uint8_t> b{'T', 'P', 'F', '0'};
  StoredController() { Str("TFmFrameController").Str("Frames"); }
  StoredController& Str(std::string_view s) {
    b.push_back(uint8_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  StoredController& Ident(std::string_view name, std::string_view ident) {
    Str(name).b.push_back(vaIdent);
    return Str(ident);
  }
  StoredController& Flag(std::string_view name, bool value) {
    Str(name).b.push_back(value ? vaTrue : vaFalse);
    return *this;
  }
  std::vector<uint8_t> End() {
    b.insert(b.end(), {0, 0});
    return b;
  }
};

TEST_F(ControllerByName, OldStoredPropertiesAreReadIntoTheirSuccessors) {
  TFmFrameController controller(nullptr);
  controller.SetFrameSides(sdLeft);
  ReadFormStream(StoredController()
               .Flag("FrameFlat", true)
               .Ident("FrameFocusStyle", "fsRaised")
               .Ident("FrameFlatStyle", "fsAnything")
               .End(),
           controller);
  EXPECT_EQ(controller.Name(), "Frames");
  EXPECT_TRUE(controller.FrameHotTrack());
  EXPECT_TRUE(controller.FrameVisible());
  EXPECT_EQ(controller.FrameSides(), sdLeft);  // loading leaves the sides alone
  EXPECT_EQ(controller.FrameStyle(), fsStatus);
  EXPECT_EQ(controller.FrameHotStyle(), fsRaised);

  TFmFrameController flat(nullptr);
  ReadFormStream(StoredController().Flag("FrameFlat", false).End(), flat);
  EXPECT_FALSE(flat.FrameHotTrack());
  EXPECT_EQ(flat.FrameStyle(), fsFlat);

  TFmFrameController refused(nullptr);
  EXPECT_THROW(ReadFormStream(StoredController().Ident("FrameFocusStyle", "fsNoSuchStyle").End(), refused), EReadError);
  EXPECT_THROW(ReadFormStream(StoredController().Ident("FrameFlat", "fsFlat").End(), refused), EReadError);
}

TEST_F(ControllerByName, AStoredControllerReadsBackEqualAndWritesNoOldProperty) {
  TFmFrameController controller(nullptr);
  controller.SetName("Frames");
  controller.SetParentColor(true);
  controller.SetFrameHotTrack(true);
  controller.SetFrameStyle(fsGroove);
  controller.SetFrameSides(sdTop | sdBottom);
  controller.SetFramingPreference(fpCustomFraming);
  controller.SetFrameColor(RGBColor(9, 8, 7));
  const std::vector<uint8_t> bytes = FormStreamOf(controller);
  const String text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.find("FrameFlat"), String::npos);
  EXPECT_EQ(text.find("FrameFocusStyle"), String::npos);

  TFmFrameController back(nullptr);
  ReadFormStream(bytes, back);
  EXPECT_TRUE(back.ParentColor());
  EXPECT_TRUE(back.FrameHotTrack());
  EXPECT_TRUE(back.FrameVisible());
  EXPECT_EQ(back.FrameStyle(), fsGroove);
  EXPECT_EQ(back.FrameSides(), sdTop | sdBottom);
  EXPECT_EQ(back.FramingPreference(), fpCustomFraming);
  EXPECT_EQ(back.FrameColor(), RGBColor(9, 8, 7));
  EXPECT_EQ(FormStreamOf(back), bytes);
}

// The reader's handlers take each kind of value off the stream, so that
// what follows is read as it should be.
TEST(OldPropReader, DropsABooleanAnIdentifierAndASet) {
  TMemoryStream s;
  {
    TWriter w(s);
    w.WriteBoolean(true);
    w.WriteIdent("fsBump");
    w.WriteValue(vaSet);
    for (const char* element : {"\x06sdLeft", "\x05sdTop", "\x00"}) s.WriteBuffer(element, element[0] + 1);
    w.WriteInteger(42);
  }
  s.SetPosition(0);
  TReader r(s);
  TFmOldPropReader::ReadBoolean(r);
  TFmOldPropReader::ReadIdent(r);
  TFmOldPropReader::ReadSet(r);
  EXPECT_EQ(r.ReadInteger(), 42);
}

}  // namespace
