// The splash screen component: its settings, its timers and fades, and the
// window it shows (LuxSmoothSplashScreenWindow.cpp) with what the window
// shows (LuxSmoothSplashScreenContent.cpp).
#include "smooth/LuxSmoothSplashScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/OsFiles.h"
#include "platform/ui/ImageLists.h"
#include "smooth/LuxMiniHtmlRender.h"
#include "smooth/LuxSmoothSplashScreenShared.h"

using namespace splash_shared;

namespace {

// The delay between ActivateFormLater and the activation of its control.
constexpr unsigned kActivationDelayMs = 20;
// The layered fades move the alpha 20 per step and pause 5 ms after each step. The blended fade-in
// also pauses 5 ms per step. The fade-out on Close stops at alpha 10, and then the window is
// freed.
constexpr int kFadeStep = 20, kFadeDelayMs = 5, kFadeOutTarget = 10;

}  // namespace

// --- The component ----------------------------------------------------------------------------

TLuxSmoothSplashScreen::TLuxSmoothSplashScreen(TComponent* owner) : TComponent(owner) {
  timeOutTimer_ = std::make_unique<TTimer>(nullptr);
  timeOutTimer_->SetEnabled(false);
  // This takes the default TimeOut. CreateSplashWindow sets the interval again from the TimeOut
  // current at show time, so a TimeOut set after construction still counts.
  timeOutTimer_->SetInterval(unsigned(TimeOut));
  timeOutTimer_->SetOnTimer([this](TObject*) { TimeOutElapsed(); });
  // Each change of the progress settings reaches the live bar at once. SyncProgressBar does
  // nothing until the splash shows.
  progress_.OnChange = [this](TObject*) { SyncProgressBar(); };
  topLayerItems_.OnChange = [this](TObject*) { InvalidateWindow(); };
  // A change of the fill is ignored: it shows with the next repaint.
  programInfo_.OnChange = [this](TObject*) {
    // Streamed values and design-time edits do not refresh. RefreshWindow itself also does nothing
    // unless showing.
    if (!IsLoading() && !IsDesigning()) RefreshWindow();
  };
}

TLuxSmoothSplashScreen::~TLuxSmoothSplashScreen() {
  // The window is freed before the hook is undone. hostForm_ and hooked_ are already cleared if
  // the form went first, because Notification clears them.
  if (window_) FreeSplashWindow();
  if (hooked_ && hostForm_) hostForm_->OnShow = savedOnShow_;
}

HWND TLuxSmoothSplashScreen::Handle() const { return window_ ? window_->Handle() : nullptr; }

void TLuxSmoothSplashScreen::Loaded() {
  TComponent::Loaded();
  // The version texts are read before Show so that the first paint already has them.
  LoadVersionInfo();
  if (AutoShow && !IsDesigning()) Show();
}

void TLuxSmoothSplashScreen::LoadVersionInfo() {
  if (IsDesigning() || !programInfo_.AutoLoad) return;
  char exe[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, exe, sizeof exe);
  // A count equal to the buffer size means the path was truncated. In that case nothing is loaded,
  // and neither is anything when the call fails.
  if (n == 0 || n >= sizeof exe) return;
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(exe, &handle);
  if (size == 0) return;
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(exe, 0, size, block.data())) return;
  struct TTranslation {
    WORD Language, CodePage;
  }* translation = nullptr;
  UINT length = 0;
  // Only the first translation entry is used. The length check makes sure at least one whole entry
  // is there before it is read.
  if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) ||
      length < sizeof(TTranslation))
    return;
  char key[16];
  // The key is language and code page as eight hex digits. For example, 0x0409 and 0x04B0 give
  // "040904B0", which with its terminator fits in 16 chars.
  std::snprintf(key, sizeof key, "%04X%04X", translation->Language, translation->CodePage);
  // A missing value yields an empty string. strnlen keeps the copy within the reported length
  // whether or not the text ends with a NUL there.
  auto value = [&](const char* name) -> String {
    char* text = nullptr;
    UINT chars = 0;
    const String path = String("\\StringFileInfo\\") + key + "\\" + name;
    if (!VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&text), &chars) || !text) return {};
    return String(text, strnlen(text, chars));
  };
  programInfo_.CopyRight = value("LegalCopyright");
  programInfo_.ProgramName.SetText(value("ProductName"));
  programInfo_.ProgramVersion.SetText(value("FileVersion"));
}

void TLuxSmoothSplashScreen::Show() {
  if (showing_) return;
  if (OnBeforeShow) OnBeforeShow(this);
  TCustomForm* previous = hostForm_;
  // The owner form is the default host, but the application's main form replaces it once one
  // exists.
  hostForm_ = dynamic_cast<TCustomForm*>(Owner());
  if (Application && Application->MainForm()) hostForm_ = Application->MainForm();
  // This moves the free notification from the old host to the new one. The old host keeps it while
  // it is still the activation target.
  Hold(previous, hostForm_);
  if (CloseOnMainFormShow && hostForm_) {
    savedOnShow_ = hostForm_->OnShow;
    // The host's own OnShow is kept in savedOnShow_ so that Close can restore it and the hook can
    // still call it.
    hostForm_->OnShow = [this](TObject* sender) { MainFormShowHook(sender); };
    hooked_ = true;
  }
  CreateSplashWindow();
}

void TLuxSmoothSplashScreen::CreateSplashWindow() {
  if (showing_) return;
  // The window is layered as soon as either end of the fill's opacity is below 255.
  const bool layered = fill_.Opacity() < 255 || fill_.OpacityTo() < 255;
  window_ = new TSplashScreenWindow(Application, this);
  window_->AfterConstruction();
  window_->SetBorderStyle(bsNone);
  window_->SetCtl3D(false);
  window_->SetColor(TColor(0xFFFFFF));
  window_->SetDoubleBuffered(true);
  int w = Width, h = Height;
  if (AutoAdaptPictureSize && !fill_.Picture()->Empty()) {
    const int b = BorderExtent(fill_.BorderWidth());
    // The picture plus the border on both sides. For example, a 400×300 picture with a border
    // extent of 2 gives a 404×304 window.
    w = fill_.Picture()->Width() + 2 * b;
    h = fill_.Picture()->Height() + 2 * b;
  }
  int x = DisplayPosX, y = DisplayPosY;
  if (DisplayLocation == dlCenter) {
    // The window is centred on the primary screen. For example, a 1920 px wide screen and a 600 px
    // window give x = 660.
    x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
    y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  }
  window_->SetBounds(x, y, w, h);
  window_->HandleNeeded();

  // The bar is owned by the window and dies with it. It stays hidden until SyncProgressBar applies
  // Visible. Its appearance is copied here because SyncProgressBar's guard fails until showing_ is
  // set.
  TLuxSplashProgressBar* bar = new TLuxSplashProgressBar(window_);
  bar->SetVisible(false);
  bar->SetParent(window_);
  window_->progress_ = bar;
  bar->Appearance()->Assign(progress_);
  // Both bar events are passed on with the splash, not the bar, as sender.
  bar->OnPositionChanged = [this](TObject*, double position) {
    if (OnProgressPositionChanged) OnProgressPositionChanged(this, position);
  };
  bar->OnChange = [this](TObject*) {
    if (OnProgressChange) OnProgressChange(this);
  };

  // With no fade, the first layered push goes out at full alpha. A blended window that will fade
  // starts at blend value 5. A layered fade starts from the window's start alpha.
  if (DisplayStyle == dsNormal) window_->layeredAlpha_ = 255;
  else if (!layered) window_->SetBlendValue(5);
  ShowWindow(window_->Handle(), SW_SHOWNOACTIVATE);
  // This is taken right after showing and is the base of fadeInEndsAtMs_.
  const double shownAt = os::ElapsedMs();
  // From here on, RefreshWindow, InvalidateWindow and SyncProgressBar reach the window, including
  // any calls made while the region and layering are applied.
  showing_ = true;
  window_->ApplyWindowRegion();
  window_->SetLayered(layered);
  int paused = 0;
  if (!layered) {
    window_->Repaint();
    if (DisplayStyle == dsFadeInOut)
      while (window_->BlendValue() < MaxOpacity) {
        // Each step adds 5 but never goes past MaxOpacity. For example, from 250 with MaxOpacity
        // 253 the step is 3. From 5 to 255 takes 50 steps, so 250 ms of pause.
        window_->SetBlendValue(uint8_t(window_->BlendValue() + std::min(5, MaxOpacity - window_->BlendValue())));
        // Sleep blocks the calling thread, so Show returns only after the fade.
        Sleep(kFadeDelayMs);
        paused += kFadeDelayMs;
      }
    // This applies in every non-layered case, so dsNormal also ends at MaxOpacity. So does a
    // MaxOpacity below 5, where the loop never runs.
    window_->SetBlendValue(MaxOpacity);
  } else if (DisplayStyle == dsFadeInOut) {
    // The layered fade-in goes toward 255 and reports its pauses, which the probe's FadeInEndsAtMs
    // relies on.
    paused = window_->FadeIn(kFadeStep, kFadeDelayMs, 255);
  }
  fadeInEndsAtMs_ = shownAt + paused;
  // A negative TimeOut is taken as 0. The timer starts only after the fade-in, so the time-out
  // counts from its end.
  timeOutTimer_->SetInterval(unsigned(std::max(0, TimeOut)));
  timeOutTimer_->SetEnabled(CloseOnTimeout);
}

void TLuxSmoothSplashScreen::FreeSplashWindow() {
  TSplashScreenWindow* window = window_;
  // window_ is cleared before the delete, so calls made while the window is destroyed find no
  // window.
  window_ = nullptr;
  delete window;
}

void TLuxSmoothSplashScreen::Close() {
  if (!showing_) return;
  // The timer is stopped first so a pending tick cannot call Close again.
  timeOutTimer_->SetEnabled(false);
  if (DisplayStyle == dsFadeInOut && window_ && IsWindowVisible(window_->Handle()))
    window_->FadeOut(kFadeStep, kFadeDelayMs, kFadeOutTarget);
  // Cleared before the window is freed, so refreshes during the teardown do nothing.
  showing_ = false;
  if (hooked_) {
    if (hostForm_) hostForm_->OnShow = savedOnShow_;
    hooked_ = false;
  }
  if (window_) FreeSplashWindow();
  // OnClose fires last, after the window is gone and the host's OnShow is restored.
  if (OnClose) OnClose(this);
}

void TLuxSmoothSplashScreen::MainFormShowHook(TObject* sender) {
  // The form's own handler is copied before Close puts it back on the form. It is then called, so
  // it still runs once, after the splash has closed.
  const TNotifyEvent saved = savedOnShow_;
  Close();
  if (saved) saved(sender);
}

void TLuxSmoothSplashScreen::EndUpdate() {
  // An extra EndUpdate does not take the count below zero. Every call that leaves the count at
  // zero refreshes.
  if (updateCount_ > 0) --updateCount_;
  if (updateCount_ == 0) RefreshWindow();
}

void TLuxSmoothSplashScreen::RefreshWindow() {
  if (showing_ && window_) window_->RefreshContent();
}

void TLuxSmoothSplashScreen::InvalidateWindow() {
  if (showing_ && window_) window_->Invalidate();
}

// The bar takes the settings one by one, then the whole appearance; a
// layered window is rendered anew at once.
void TLuxSmoothSplashScreen::SyncProgressBar() {
  if (IsDesigning() || !showing_ || !window_ || !window_->progress_) return;
  TLuxSplashProgressBar& bar = *window_->progress_;
  bar.SetPosition(progress_.Position());
  bar.SetGlowAnimation(progress_.GlowAnimation());
  bar.SetProgressAnimation(progress_.ProgressAnimation());
  bar.SetStep(progress_.Step());
  bar.SetMaximum(progress_.Maximum());
  bar.SetMinimum(progress_.Minimum());
  bar.SetVisible(progress_.Visible());
  bar.SetLeft(progress_.Left());
  bar.SetTop(progress_.Top());
  bar.SetWidth(progress_.Width());
  bar.SetHeight(progress_.Height());
  // The whole appearance goes last. The bar then takes range and position from it again and fires
  // its OnChange.
  bar.Appearance()->Assign(progress_);
  // A layered window does not paint itself, so it is rendered and pushed now. A non-layered bar
  // repaints on its own.
  if (window_->Layered()) RefreshWindow();
}

void TLuxSmoothSplashScreen::SetPictureContainer(TGDIPPictureContainer* container) {
  if (pictureContainer_ == container) return;
  if (pictureContainer_) pictureContainer_->RemoveFreeNotification(this);
  pictureContainer_ = container;
  // With the free notification, Notification clears the pointer when the container is destroyed.
  // The same holds for the image list below.
  if (container) container->FreeNotification(this);
}

void TLuxSmoothSplashScreen::SetImages(TCustomImageList* list) {
  if (images_ == list) return;
  if (images_) images_->RemoveFreeNotification(this);
  images_ = list;
  if (list) list->FreeNotification(this);
}

HIMAGELIST TLuxSmoothSplashScreen::ImageListHandle() const { return images_ ? images_->Handle() : nullptr; }

void TLuxSmoothSplashScreen::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  // While the splash itself is being destroyed, these pointers are left as they are.
  if (!IsDestroying() && component == pictureContainer_) pictureContainer_ = nullptr;
  if (!IsDestroying() && component == images_) images_ = nullptr;
  if (component == hostForm_) {
    // The form is gone, so the hook is dropped without restoring its OnShow.
    hostForm_ = nullptr;
    hooked_ = false;
  }
  if (component == activationTarget_) {
    activationTarget_ = nullptr;
    // A pending activation of a destroyed control is cancelled.
    if (activationTimer_) activationTimer_->SetEnabled(false);
  }
}

// The host form and the control to activate are held for later, with a
// free notification each; one form may be both.
void TLuxSmoothSplashScreen::Hold(TComponent* previous, TComponent* now) {
  if (previous && previous != hostForm_ && previous != activationTarget_) previous->RemoveFreeNotification(this);
  if (now) now->FreeNotification(this);
}

void TLuxSmoothSplashScreen::SetTextRendering(TLuxSmoothSplashScreenTextRenderingHint value) {
  if (value == textRendering_) return;
  textRendering_ = value;
  InvalidateWindow();
}

void TLuxSmoothSplashScreen::SetStayOnTop(bool value) {
  if (value == stayOnTop_) return;
  stayOnTop_ = value;
  InvalidateWindow();
}

int TLuxSmoothSplashScreen::RenderingHint() const {
  switch (textRendering_) {
    case TLuxSmoothSplashScreenTextRenderingHint::tAntiAlias: return TextRenderingHintAntiAlias;
    case TLuxSmoothSplashScreenTextRenderingHint::tAntiAliasGridFit: return TextRenderingHintAntiAliasGridFit;
    case TLuxSmoothSplashScreenTextRenderingHint::tClearType: break;
  }
  // tClearType falls through to the ClearType grid-fit hint.
  return TextRenderingHintClearTypeGridFit;
}

void TLuxSmoothSplashScreen::ActivateFormLater(TWinControl* control) {
  // The timer is made on the first call only and is reused afterwards.
  if (!activationTimer_) {
    activationTimer_ = std::make_unique<TTimer>(nullptr);
    activationTimer_->SetEnabled(false);
    activationTimer_->SetInterval(kActivationDelayMs);
    activationTimer_->SetOnTimer([this](TObject*) { ActivationTimerElapsed(); });
  }
  TWinControl* previous = activationTarget_;
  // A call before the tick replaces the target, so only the latest control is activated.
  activationTarget_ = control;
  Hold(previous, control);
  activationTimer_->SetEnabled(true);
}

void TLuxSmoothSplashScreen::ActivationTimerElapsed() {
  // The timer is one-shot: it is disabled on its first tick.
  activationTimer_->SetEnabled(false);
  TWinControl* control = activationTarget_;
  // The target is cleared before Hold, so Hold drops its notification unless the control is also
  // the host form.
  activationTarget_ = nullptr;
  Hold(control, nullptr);
  SynthesizeClick(control);
}

// The control's own window is brought forward and focused, as a click on
// it would. A click made up at its client origin lands, once the skinned
// frame has settled, on the caption, and the pointer's way back then drags
// the window away.
void TLuxSmoothSplashScreen::SynthesizeClick(TWinControl* control) {
  if (!control || !control->HandleAllocated()) return;
  const HWND root = GetAncestor(control->Handle(), GA_ROOT);
  SetForegroundWindow(root);
  SetActiveWindow(root);
  SetFocus(control->Handle());
}

void TLuxSmoothSplashScreen::SetColorTones(TColor background, TColor border) {
  fill_.SetBorderColor(border);
  fill_.SetColor(background);
  // All four gradient colours are the background and the mirror is off, so the fill is flat.
  fill_.SetColorTo(background);
  fill_.SetColorMirror(background);
  fill_.SetColorMirrorTo(background);
  fill_.SetGradientMirrorType(gtNone);
}

void TLuxSmoothSplashScreen::SetComponentStyle(int style) {
  struct TPreset {
    TColor Color, ColorTo, Mirror, MirrorTo, Border;
    bool MirrorVertical;
  };
  constexpr TColor N = clNone, F = clBtnFace;
  static constexpr TPreset kPresets[20] = {
      {0xFDEADA, 0xE4AE88, N, N, 0xDFD2C5, false}, {0xF7F3F3, 0xE6D8D8, N, N, 0x927476, false},
      {0xCFF0EA, 0x8CC0B1, N, N, 0x6B7760, false}, {0xFFFFFF, 0xC9D1D5, N, N, 0x808080, false},
      {0xFAF1E9, 0xEDD8C7, 0xEDD8C7, 0xFFF2E7, 0xE3B28D, true},
      {0xCFC6C1, 0xC5BBB4, 0xC5BBB4, 0xECECE5, 0x000000, true},
      {F, F, N, N, 0x000000, false},               {0xFFFFFF, 0xD9E9EC, N, N, 0x828F92, false},
      {N, N, N, N, N, false},  // 8: nothing beyond the gradient type
      {0xF6F1EE, 0xE7DCD5, 0xE7DCD5, 0xF4F4EE, 0x74706F, true},
      {0xFDF8F1, 0xFCEFD5, N, N, 0xFDDE99, false}, {0xFCEBDC, 0xFCDBC1, N, N, 0xCEA27D, false},
      {F, F, N, N, 0x808080, false},               {0xFDF6EF, 0xF0DAC7, N, N, 0xC7B29F, false},
      {0xFFFFFF, 0xEDE5E0, N, N, 0xD2CDC8, false}, {0xBFBFBF, 0x919191, N, N, 0x6D6D6D, false},
      {0xF7F6F5, N, N, N, 0xE4E3E2, false},        {0xFFFFFF, N, N, N, 0xD4D4D4, false},
      {0xFFFFFF, N, N, N, 0xC6C6C6, false},        {0xE5E5E5, N, N, N, 0xABABAB, false}};
  // The vertical gradient is set even for style 8 and for out-of-range styles, which change
  // nothing else.
  fill_.SetGradientType(gtVertical);
  if (style < 0 || style > 19 || style == 8) return;
  const TPreset& p = kPresets[style];
  fill_.SetColor(p.Color);
  fill_.SetColorTo(p.ColorTo);
  fill_.SetColorMirror(p.Mirror);
  fill_.SetColorMirrorTo(p.MirrorTo);
  fill_.SetBorderColor(p.Border);
  // Presets without a vertical mirror leave the mirror type as it was.
  if (p.MirrorVertical) fill_.SetGradientMirrorType(gtVertical);
}

void TLuxSmoothSplashScreen::DrawItemPicture(TGPGraphics& graphics, TLuxGDIPPicture& picture, int x, int y) {
  picture.DrawKeyedByCorner(graphics, x, y);
}

void TLuxSmoothSplashScreen::DrawSplashText(TGPGraphics& g, const String& text, int x, int y, TFont* font,
                                            bool measureOnly, int& width, int& height, TLuxGradientType type,
                                            TColor colorStart, TColor colorEnd, uint8_t opacityStart,
                                            uint8_t opacityEnd, THatchStyle hatchStyle, int angle,
                                            TLuxGDIPPicture* picture) {
  // Empty text reports 0 × 0 and draws nothing.
  width = height = 0;
  if (text.empty()) return;
  g.SetTextRenderingHint(RenderingHint());
  // Bold, italic and underline: a struck-out font is drawn plain here.
  const std::unique_ptr<TGPFontFamily> family = TGPFontFamily::ForFont(font->Name());
  int style = FontStyleRegular;
  if (font->Style() & fsBold) style |= FontStyleBold;
  if (font->Style() & fsItalic) style |= FontStyleItalic;
  if (font->Style() & fsUnderline) style |= FontStyleUnderline;
  const auto gpFont = std::make_unique<TGPFont>(family.get(), float(font->Size()), style, UnitPoint);
  TGPStringFormat format(0, 0);
  TGPRectF box;
  // The text is measured in a 1500 × 500 box at (x, y), and the box found gives width and height.
  g.MeasureString(text, gpFont.get(), TGPRectF(float(x), float(y), 1500, 500), &format, box);
  width = RoundEven(box.Width);
  height = RoundEven(box.Height);
  // measureOnly returns the size without drawing.
  if (measureOnly) return;
  const ARGB start = ColorToARGB(opacityStart, colorStart);
  const ARGB end = ColorToARGB(opacityEnd, colorEnd);
  // Without an end colour, gradient types fall back to a solid brush. Texture and none keep their
  // type.
  if (colorEnd == clNone && type != gtTexture && type != gtNone) type = gtSolid;
  const float fx = float(x), fy = float(y), w = float(width), h = float(height);
  std::unique_ptr<TGPBrush> brush;
  if (type == gtAngle) {
    // The angle brush's rectangle is 10 px larger in each direction than the text.
    auto linear = std::make_unique<TGPLinearGradientBrush>(TGPRectF(fx, fy, w + 10, h + 10), start, end,
                                                           float(angle), true);
    linear->SetGammaCorrection(true);
    brush = std::move(linear);
  } else {
    brush = CreateTextBrush(type, TGPRectF(fx, fy, w, h), start, end, hatchStyle, picture);
  }
  // When CreateTextBrush gives no brush, nothing is drawn, though the size is still reported.
  if (!brush) return;
  // The drawing box is 10 px wider and taller than the measured one.
  g.DrawString(text, gpFont.get(), TGPRectF(fx, fy, float(RoundEven(box.Width + 10)), box.Height + 10), &format,
               brush.get());
}
