// The splash screen component: a borderless start-up window over the
// screen's centre, shown while the host form is still being built. It draws
// a background fill with its picture, the program name, version and
// copyright, positioned items, a scrolling list of mini-HTML lines, top-layer
// panels and a progress bar, all through GDI+.
//
// When the fill is not opaque the window is layered: every change of a list
// line or of the progress renders the whole window into an ARGB buffer and
// pushes it at once, so the splash advances while its host blocks the
// message loop. Otherwise the window paints itself and fades with the
// window's constant alpha.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Forms.h"
// After the windowed layer, which brings the system headers.
#include <commctrl.h>
#include "platform/ui/Timers.h"
#include "smooth/GDIPFill.h"
#include "smooth/LuxStyleIF.h"
#include "smooth/GDIPPictureContainer.h"

class TCustomImageList;

class TLuxSmoothSplashScreen;

enum TItemLocation { ilTopLeft, ilTopCenter, ilTopRight, ilBottomLeft, ilBottomCenter, ilBottomRight, ilCustom };
enum TLuxSmoothSplashScreenLocation {
  cpTopLeft, cpTopCenter, cpTopRight, cpCenterLeft, cpCenterCenter, cpCenterRight, cpBottomLeft, cpBottomCenter,
  cpBottomRight, cpCustom
};
enum TDisplayStyle { dsNormal, dsFadeInOut };
enum TDisplayLocation { dlFixedPos, dlCenter };
// Scoped: the smooth label has a hint enumeration of the same names.
enum class TLuxSmoothSplashScreenTextRenderingHint { tAntiAlias, tAntiAliasGridFit, tClearType };
enum TGDIPProgressValueType { vtPercentage, vtAbsolute };
enum TGDIPProgressValuePosition { vpProgressCenter, vpProgressRight, vpCenter, vpLeft, vpRight, vpCustom };

using TLuxSmoothProgressBarPositionChanged = std::function<void(TObject* sender, double position)>;

// --- Content --------------------------------------------------------------------------------
// Plain fields only store: a write shows at the next repaint.

// A positioned text drawn with a solid, gradient, hatch or texture brush.
class TSplashHeadingText : public TPersistent {
 public:
  TSplashHeadingText();
  const char* ClassName() const override { return "TSplashHeadingText"; }
  // From another TSplashHeadingText a copy; any other source raises the base's error.
  void Assign(const TPersistent* source) override;
  void Assign(const TSplashHeadingText& source);
  const String& Text() const { return text_; }
  // A different text is stored and fires OnChange.
  void SetText(const String& text);
  TFont* Font() { return &font_; }
  TLuxGDIPPicture* Picture() { return &picture_; }
  TItemLocation Location = ilTopLeft;
  int PosX = 10;
  int PosY = 100;
  TColor ColorStart = clBlack;
  TColor ColorEnd = clNone;  // none: a solid brush
  uint8_t OpacityStart = 255;
  uint8_t OpacityEnd = 255;
  TLuxGradientType GradientType = gtVertical;
  THatchStyle HatchStyle = HatchStyleHorizontal;
  int Angle = 0;
  TNotifyEvent OnChange;

 private:
  String text_;
  TFont font_;
  TLuxGDIPPicture picture_;
};

class TBasicProgramInfo : public TPersistent {
 public:
  TBasicProgramInfo();
  const char* ClassName() const override { return "TBasicProgramInfo"; }
  // From another TBasicProgramInfo a copy; any other source raises the base's error.
  void Assign(const TPersistent* source) override;
  void Assign(const TBasicProgramInfo& source);
  // Fill the texts from the executable's version resource when loaded.
  bool AutoLoad = true;
  TSplashHeadingText ProgramName;
  TSplashHeadingText ProgramVersion;
  String CopyRight;
  TFont* CopyRightFont() { return &copyRightFont_; }
  TItemLocation CopyRightLocation = ilTopLeft;
  int CopyRightPosX = 10;
  int CopyRightPosY = 130;
  // Fired when the name's or the version's text changes.
  TNotifyEvent OnChange;

 private:
  TFont copyRightFont_;
};

class TSplashItem : public TCollectionItem {
 public:
  explicit TSplashItem(TCollection* items);
  const char* ClassName() const override { return "TSplashItem"; }
  // From another TSplashItem a copy; any other source raises the base's error.
  void Assign(const TPersistent* source) override;
  void Assign(const TSplashItem& source);
  String Text;
  TFont* Font() { return &font_; }
  TLuxGDIPPicture* Picture() { return &picture_; }
  int ImageIndex = -1;
  int PosX = 80;
  int PosY = 130;
  int Tag = 0;

 private:
  TFont font_;
  TLuxGDIPPicture picture_;
};

// A collection that calls its owner back when it is emptied as a whole (and
// for the list, when a line ends its update).
template <typename TItem>
class TSplashCollection : public TOwnedCollection {
 public:
  TSplashCollection(TPersistent* owner, const char* className, std::function<void()> changed)
      : TOwnedCollection(owner, [](TCollection* items) { return new TItem(items); }),
        className_(className),
        changed_(std::move(changed)) {}
  // The owner is being destroyed with its collections: no call back.
  ~TSplashCollection() override {
    changed_ = nullptr;
    TCollection::Clear();
  }
  const char* ClassName() const override { return className_; }
  TItem* Add() { return static_cast<TItem*>(TCollection::Add()); }
  TItem* Items(int index) const { return static_cast<TItem*>(TCollection::Items(index)); }
  void NotifyOwner() {
    if (changed_) changed_();
  }

 protected:
  void Update(TCollectionItem* item) override {
    if (item || Count() != 0) return;
    NotifyOwner();
  }

 private:
  const char* className_;
  std::function<void()> changed_;
};

class TSplashListItem : public TCollectionItem {
 public:
  explicit TSplashListItem(TCollection* list) : TCollectionItem(list) {}
  const char* ClassName() const override { return "TSplashListItem"; }
  // From another TSplashListItem a copy; any other source raises the
  // base's error.
  void Assign(const TPersistent* source) override;
  void Assign(const TSplashListItem& source);
  const String& HTMLText() const { return htmlText_; }
  // Stores the text without repainting; the line shows at its EndUpdate.
  void SetHTMLText(const String& text) { htmlText_ = text; }
  void BeginUpdate() { ++updateCount_; }
  // At the outermost end (or when no update runs) the splash repaints.
  void EndUpdate();
  int Tag = 0;
  // Where the list layer placed the line; -1 when it scrolled out.
  TRect LayoutRect{-1, -1, -1, -1};

 private:
  String htmlText_;
  int updateCount_ = 0;
};

using TSplashItems = TSplashCollection<TSplashItem>;
using TSplashListItems = TSplashCollection<TSplashListItem>;

struct TListItemsRect : public TPersistent {
  TListItemsRect() = default;
  TListItemsRect(int left, int top, int width, int height) : Left(left), Top(top), Width(width), Height(height) {}
  const char* ClassName() const override { return "TListItemsRect"; }
  // From another TListItemsRect a copy; any other source raises the base's
  // error.
  void Assign(const TPersistent* source) override;
  void Assign(const TListItemsRect& source);
  int Left = 30;
  int Top = 150;
  int Width = 300;
  int Height = 200;
  // Published for forms; nothing fires it.
  TNotifyEvent OnChange;
};

class TSplashListItemsSettings : public TPersistent {
 public:
  TSplashListItemsSettings();
  const char* ClassName() const override { return "TSplashListItemsSettings"; }
  // From another TSplashListItemsSettings a copy; any other source raises the base's error.
  void Assign(const TPersistent* source) override;
  void Assign(const TSplashListItemsSettings& source);
  TListItemsRect Rect;
  int Space = 8;  // pixels between lines
  TFont* HTMLFont() { return &htmlFont_; }
  TColor HTMLURLColor = 0xFF0000;
  TColor HTMLShadowColor = 0x808080;
  int HTMLShadowOffset = 5;
  // Published for forms; nothing fires it.
  TNotifyEvent OnChange;

 private:
  TFont htmlFont_;
};

// The text of a top-layer panel; every write invalidates the splash.
class TLuxSplashHTMLText : public TPersistent {
 public:
  TLuxSplashHTMLText();
  const char* ClassName() const override { return "TLuxSplashHTMLText"; }
  // From another TLuxSplashHTMLText a copy; any other source is ignored.
  void Assign(const TPersistent* source) override;
  void Assign(const TLuxSplashHTMLText& source);
  const String& Text() const { return text_; }
  void SetText(const String& text);
  TFont* Font() { return &font_; }
  TLuxSmoothSplashScreenLocation Location() const { return location_; }
  void SetLocation(TLuxSmoothSplashScreenLocation value);
  int Left() const { return left_; }
  void SetLeft(int value);
  int Top() const { return top_; }
  void SetTop(int value);
  TColor URLColor() const { return urlColor_; }
  void SetURLColor(TColor value);
  TColor ShadowColor() const { return shadowColor_; }
  void SetShadowColor(TColor value);
  int ShadowOffset() const { return shadowOffset_; }
  void SetShadowOffset(int value);
  // Every setter, a font change and a copy fire it; the panel that holds
  // the text invalidates the splash from it.
  TNotifyEvent OnChange;

 private:
  void Changed();
  String text_;
  TFont font_;
  TLuxSmoothSplashScreenLocation location_ = cpTopLeft;
  int left_ = 0, top_ = 0;
  TColor urlColor_ = 0xFF0000, shadowColor_ = 0x808080;
  int shadowOffset_ = 5;
};

// A filled panel with HTML text, drawn over the content.
class TLuxSplashTopLayerItem : public TCollectionItem {
 public:
  explicit TLuxSplashTopLayerItem(TCollection* items);
  ~TLuxSplashTopLayerItem() override;
  const char* ClassName() const override { return "TLuxSplashTopLayerItem"; }
  // From another TLuxSplashTopLayerItem a copy; any other source is ignored.
  void Assign(const TPersistent* source) override;
  void Assign(const TLuxSplashTopLayerItem& source);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  TAlign Align() const { return align_; }
  void SetAlign(TAlign value);
  int Left() const { return left_; }
  void SetLeft(int value);
  int Top() const { return top_; }
  void SetTop(int value);
  int Width() const { return width_; }
  void SetWidth(int value);
  int Height() const { return height_; }
  void SetHeight(int value);
  TGDIPFill* Fill() { return &fill_; }
  // Copies another fill (or text) into the item's own and invalidates the splash.
  void SetFill(const TGDIPFill* fill);
  TLuxSplashHTMLText* HTMLText() { return &htmlText_; }
  void SetHTMLText(const TLuxSplashHTMLText* text);

 private:
  void Changed();
  bool visible_ = true;
  TAlign align_ = alCustom;
  int left_ = 0, top_ = 0, width_ = 100, height_ = 100;
  TGDIPFill fill_;
  TLuxSplashHTMLText htmlText_;
};

// The top-layer panels: a panel made, freed or changed fires OnChange, which
// the splash wires to invalidate its window.
class TLuxSplashTopLayerItems : public TSplashCollection<TLuxSplashTopLayerItem> {
 public:
  explicit TLuxSplashTopLayerItems(TPersistent* owner)
      : TSplashCollection(owner, "TLuxSplashTopLayerItems", [this] {
          if (OnChange) OnChange(this);
        }) {}
  TNotifyEvent OnChange;
};

// --- The progress bar ---------------------------------------------------------------------

// What the bar looks like, where it sits on the splash, and its value.
class TGDIPSplashProgress : public TPersistent {
 public:
  TGDIPSplashProgress();
  const char* ClassName() const override { return "TGDIPSplashProgress"; }
  // Another progress appearance is copied whole (one OnChange); any other
  // source is ignored.
  void Assign(const TPersistent* source) override;
  void Assign(const TGDIPSplashProgress& source);

  TGDIPFill* BackGroundFill() { return &backGroundFill_; }
  TGDIPFill* ProgressFill() { return &progressFill_; }
  TFont* Font() { return &font_; }
  TFont* ProgressFont() { return &progressFont_; }
  const String& ValueFormat() const { return valueFormat_; }
  void SetValueFormat(const String& value);
  TGDIPProgressValueType ValueType() const { return valueType_; }
  void SetValueType(TGDIPProgressValueType value);
  TGDIPProgressValuePosition ValuePosition() const { return valuePosition_; }
  void SetValuePosition(TGDIPProgressValuePosition value);
  int ValuePositionLeft() const { return valuePositionLeft_; }
  void SetValuePositionLeft(int value);
  int ValuePositionTop() const { return valuePositionTop_; }
  void SetValuePositionTop(int value);
  bool ValueVisible() const { return valueVisible_; }
  void SetValueVisible(bool value);
  bool Shadows() const { return shadows_; }
  void SetShadows(bool value);
  bool Overlays() const { return overlays_; }
  void SetOverlays(bool value);
  bool Visible() const { return visible_; }
  // Stores and notifies even when unchanged.
  void SetVisible(bool value);
  int Left() const { return left_; }
  void SetLeft(int value);
  int Top() const { return top_; }
  void SetTop(int value);
  int Width() const { return width_; }
  void SetWidth(int value);
  int Height() const { return height_; }
  void SetHeight(int value);
  double Minimum() const { return minimum_; }
  void SetMinimum(double value);
  double Maximum() const { return maximum_; }
  void SetMaximum(double value);
  double Step() const { return step_; }
  void SetStep(double value);
  double Position() const { return position_; }
  // Not clamped: the drawing caps the fill.
  void SetPosition(double value);
  // Unpublished and False: Assign copies them, the bar takes them.
  bool GlowAnimation() const { return glowAnimation_; }
  bool ProgressAnimation() const { return progressAnimation_; }
  TNotifyEvent OnChange;

  // The bar in rect (integer edges) for position in [minimum, maximum].
  void Draw(TGPGraphics& graphics, const TRect& rect, double minimum, double maximum, double position);
  TGPRectF InnerRect(const TRect& rect) const;
  TGPRectF ProgressRect(const TGPRectF& inner, double minimum, double maximum, double position) const;
  // The value text: ValueFormat applied to value when it holds exactly one
  // floating-point conversion, else ValueFormat as it stands.
  String ValueText(double value) const;

 private:
  void Changed();
  template <typename T>
  void Set(T& field, T value) {
    if (field == value) return;
    field = value;
    Changed();
  }
  void DrawShadows(TGPGraphics& graphics, const TGPRectF& r);
  void DrawOverlays(TGPGraphics& graphics, const TGPRectF& r);
  void DrawValue(TGPGraphics& graphics, const TRect& rect, const TGPRectF& inner, const TGPRectF& progress,
                 double minimum, double maximum, double position);
  TGDIPFill backGroundFill_, progressFill_;
  TFont font_, progressFont_;
  String valueFormat_ = "%.0f%%";
  TGDIPProgressValueType valueType_ = vtAbsolute;
  TGDIPProgressValuePosition valuePosition_ = vpCenter;
  int valuePositionLeft_ = 0, valuePositionTop_ = 0;
  bool valueVisible_ = false, shadows_ = true, overlays_ = true, visible_ = false;
  int left_ = 50, top_ = 100, width_ = 300, height_ = 17;
  double minimum_ = 0, maximum_ = 100, step_ = 10, position_ = 0;
  bool glowAnimation_ = false, progressAnimation_ = false;
};

// The bar as a control: it keeps its own range and position, taken from
// its appearance whenever that changes, and paints the appearance; the
// splash window holds one.
class TLuxSplashProgressBar : public TGraphicControl {
 public:
  explicit TLuxSplashProgressBar(TComponent* owner);
  const char* ClassName() const override { return "TLuxSplashProgressBar"; }
  // From another bar: its range, step, position, animation flags and
  // appearance; any other source as the control takes it.
  void Assign(const TPersistent* source) override;

  TGDIPSplashProgress* Appearance() { return &appearance_; }
  void SetAppearance(const TGDIPSplashProgress* value);
  double Minimum() const { return minimum_; }
  // A minimum above the position, or a maximum below it, pulls the
  // position along.
  void SetMinimum(double value);
  double Maximum() const { return maximum_; }
  void SetMaximum(double value);
  double Step() const { return step_; }
  void SetStep(double value);
  // While the progress animates, the point on the way to the target.
  double Position() const { return position_; }
  // Clamped to [Minimum, Maximum].
  void SetPosition(double value);
  bool GlowAnimation() const { return glowAnimation_; }
  void SetGlowAnimation(bool value);
  bool ProgressAnimation() const { return progressAnimation_; }
  void SetProgressAnimation(bool value);
  String Version() const { return "1.4.0.1"; }
  void SetVersion(const String&) {}
  // Fired each time the bar has taken its appearance (a change of it).
  TNotifyEvent OnChange;
  TLuxSmoothProgressBarPositionChanged OnPositionChanged;

  // One tick of the 10 ms animation timer.
  void AnimationTick();

 protected:
  void Paint() override;

 private:
  void ApplyAppearance();
  void DrawGlow(TGPGraphics& graphics);

  TGDIPSplashProgress appearance_;
  double minimum_ = 0, maximum_ = 100, step_ = 10, position_ = 0;
  bool glowAnimation_ = false, progressAnimation_ = false;
  // The animation: where the position goes, and where the bar is drawn on
  // its way there.
  double target_ = 0, current_ = 0;
  double glowX_ = -40;
  int glowCounter_ = 3000;
  TTimer* timer_;
};

// --- The window -----------------------------------------------------------------------------

class TSplashScreenWindow : public TForm {
 public:
  TSplashScreenWindow(TComponent* owner, TLuxSmoothSplashScreen* splash);
  ~TSplashScreenWindow() override;
  const char* ClassName() const override { return "TSplashScreenWindow"; }

  bool Layered() const { return layered_; }
  void SetLayered(bool value);
  uint8_t LayeredAlpha() const { return layeredAlpha_; }
  void SetLayeredAlpha(uint8_t value) { layeredAlpha_ = value; }
  TLuxSplashProgressBar* Progress() const { return progress_; }

  // Re-renders (layered) or repaints the whole window.
  void RefreshContent();
  // Clears the buffer, draws every layer into it and pushes it.
  void UpdateLayered();
  // Shows the buffer with the layered alpha.
  void PushLayered();
  // Each step pushed, then a pause of delayMs; returns the milliseconds
  // of pause given.
  int FadeIn(int step, int delayMs, int target);
  void FadeOut(int step, int delayMs, int target);
  void ApplyWindowRegion();
  // The alpha-blend mode's constant alpha.
  uint8_t BlendValue() const { return blendValue_; }
  void SetBlendValue(uint8_t value);

  TRect ContentRect() const;
  int ShadowExtent() const;
  TRect TextRect() const;

  void Dispatch(TMessage& message) override;

 protected:
  // A new window starts not layered, at the start alpha, without a buffer.
  void DoCreate() override;
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void Click() override;

 private:
  friend class TLuxSmoothSplashScreen;
  // The layers in their order; graphics draws on the buffer or the canvas.
  void PaintLayers(TGPGraphics& graphics);
  void PaintFill(TGPGraphics& graphics);
  void PaintProgramInfo(TGPGraphics& graphics);
  void PaintListItems(TGPGraphics& graphics);
  void PaintTopLayerItems(TGPGraphics& graphics);
  void PaintItems(TGPGraphics& graphics);
  void PaintProgress(TGPGraphics& graphics);
  int MeasureListItem(TGPGraphics& graphics, const String& html);

  void CreateBuffer();
  void FreeBuffer();
  // The message table's handlers.
  void WMActivate(TMessage& m);
  void WMMouseActivate(TMessage& m);

  TLuxSmoothSplashScreen* splash_;
  TLuxSplashProgressBar* progress_ = nullptr;
  bool layered_ = false;
  // The layered buffer, 32-bit ARGB, the window's size, over pixels of
  // its own, which a clear zeroes at once (GDI+ under Wine clears a
  // bitmap one pixel at a time).
  std::unique_ptr<uint32_t[]> pixels_;
  std::unique_ptr<TGPBitmap> buffer_;
  static constexpr uint8_t kStartAlpha = 5;
  uint8_t layeredAlpha_ = kStartAlpha;
  uint8_t blendValue_ = 255;
};

// --- The component ----------------------------------------------------------------------------

class TLuxSmoothSplashScreen : public TComponent, public ILuxColorTonesTarget, public ILuxStylePresetTarget {
 public:
  explicit TLuxSmoothSplashScreen(TComponent* owner);
  ~TLuxSmoothSplashScreen() override;
  const char* ClassName() const override { return "TLuxSmoothSplashScreen"; }

  bool AutoShow = true;
  bool AutoAdaptPictureSize = true;
  bool CloseOnMainFormShow = true;
  bool CloseOnTimeout = false;
  int TimeOut = 1000;
  int PictureGap = 5;
  TDisplayStyle DisplayStyle = dsFadeInOut;
  TDisplayLocation DisplayLocation = dlCenter;
  int DisplayPosX = 0, DisplayPosY = 0;
  int Width = 600, Height = 400;
  uint8_t MaxOpacity = 255;

  TBasicProgramInfo* BasicProgramInfo() { return &programInfo_; }
  void SetBasicProgramInfo(const TBasicProgramInfo* value) { programInfo_.Assign(*value); }
  TGDIPFill* Fill() { return &fill_; }
  TGDIPSplashProgress* ProgressBar() { return &progress_; }
  void SetProgressBar(const TGDIPSplashProgress* value) { progress_.Assign(*value); }
  TSplashItems* Items() { return &items_; }
  TSplashListItems* ListItems() { return &listItems_; }
  TSplashListItemsSettings* ListItemsSettings() { return &listSettings_; }
  TLuxSplashTopLayerItems* TopLayerItems() { return &topLayerItems_; }
  TGDIPPictureContainer* PictureContainer() const { return pictureContainer_; }
  void SetPictureContainer(TGDIPPictureContainer* container);
  // The image list of items and of "IDX:" images; cleared when the list
  // goes.
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* list);
  // The list's handle, nullptr without a list.
  HIMAGELIST ImageListHandle() const;
  TLuxSmoothSplashScreenTextRenderingHint TextRendering() const { return textRendering_; }
  void SetTextRendering(TLuxSmoothSplashScreenTextRenderingHint value);
  bool StayOnTop() const { return stayOnTop_; }
  void SetStayOnTop(bool value);
  String Version() const { return "1.4.0.1"; }
  void SetVersion(const String&) {}

  TNotifyEvent OnBeforeShow;
  TNotifyEvent OnClose;
  TNotifyEvent OnClick;
  TNotifyEvent OnProgressChange;
  TLuxSmoothProgressBarPositionChanged OnProgressPositionChanged;

  // Fills the program texts from the version resource, then shows the
  // splash (AutoShow).
  void Loaded() override;
  void LoadVersionInfo();
  // Does nothing while showing.
  void Show();
  // Does nothing unless showing.
  void Close();
  bool Showing() const { return showing_; }
  TSplashScreenWindow* Window() const { return window_; }
  HWND Handle() const;

  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();
  void RefreshWindow();
  void InvalidateWindow();
  void SyncProgressBar();

  // 20 ms from now, activates control's form and focuses the control.
  void ActivateFormLater(TWinControl* control);
  // The ticks of the time-out and of the activation.
  void TimeOutElapsed() { Close(); }
  void ActivationTimerElapsed();
  // Activates control's form and focuses control; nothing for none.
  void SynthesizeClick(TWinControl* control);

  // Colour tones: background and border of the fill.
  void SetColorTones(TColor background, TColor border) override;
  // The style presets 0 to 19.
  void SetComponentStyle(int style) override;

  void DrawSplashText(TGPGraphics& graphics, const String& text, int x, int y, TFont* font, bool measureOnly,
                      int& width, int& height, TLuxGradientType gradientType = gtSolid, TColor colorStart = clBlack,
                      TColor colorEnd = clNone, uint8_t opacityStart = 255, uint8_t opacityEnd = 255,
                      THatchStyle hatchStyle = HatchStyleHorizontal, int angle = 0, TLuxGDIPPicture* picture = nullptr);
  int RenderingHint() const;
  // An item's picture at its natural size: a PNG with its own alpha, any
  // other image with the colour of its bottom-left pixel left out.
  void DrawItemPicture(TGPGraphics& graphics, TLuxGDIPPicture& picture, int x, int y);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TSplashScreenWindow;
  // The start-up timeline's and the tests' view (LuxSmoothSplashProbe.h).
  friend class TLuxSplashProbe;
  void CreateSplashWindow();
  void FreeSplashWindow();
  void MainFormShowHook(TObject* sender);
  void Hold(TComponent* previous, TComponent* now);

  bool showing_ = false;
  double fadeInEndsAtMs_ = 0;
  std::function<void(TGPBitmap& buffer, uint8_t alpha)> onPushLayered_;
  TSplashScreenWindow* window_ = nullptr;
  TCustomForm* hostForm_ = nullptr;
  bool hooked_ = false;
  TNotifyEvent savedOnShow_;
  int updateCount_ = 0;
  // Not owned as components: a form that holds the splash stores no timers.
  std::unique_ptr<TTimer> timeOutTimer_;
  std::unique_ptr<TTimer> activationTimer_;
  TWinControl* activationTarget_ = nullptr;
  TLuxSmoothSplashScreenTextRenderingHint textRendering_ = TLuxSmoothSplashScreenTextRenderingHint::tClearType;
  bool stayOnTop_ = true;
  TGDIPPictureContainer* pictureContainer_ = nullptr;
  TCustomImageList* images_ = nullptr;

  TGDIPFill fill_;
  TGDIPSplashProgress progress_;
  TSplashItems items_{this, "TSplashItems", [this] { RefreshWindow(); }};
  TSplashListItems listItems_{this, "TSplashListItems", [this] { RefreshWindow(); }};
  TSplashListItemsSettings listSettings_;
  TBasicProgramInfo programInfo_;
  TLuxSplashTopLayerItems topLayerItems_{this};
};
