// The skinned form: its controller takes over the non-client area of a form
// window while a skin painter is chosen for it. The non-client info gathers
// what the window, the system and the skin say and lays out the frame with
// TvdSkinFormLayout; the form painter draws caption, frame, caption buttons
// and window scroll bars from that layout, composing the caption off-screen.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/ui/Graphics.h"
#include "skins/vdSkinsForm.h"
#include "skins/vdSkinsFormLayout.h"

// The element states (vdSkinsCore.h), declared here without the skin model.
enum TvdSkinElementState : uint8_t;
class TCustomLabel;
class TvdSkinInfo;
class TvdSkinElement;
class TvdSkinElementCache;
class TvdSkinFormController;
class TvdSkinFormNonClientAreaInfo;
class TvxCanvas;

// --- Caption buttons ----------------------------------------------------------------------

class TvdSkinFormIconInfoList;

class TvdSkinFormIconInfo : public TObject {
 public:
  TvdSkinFormIconInfo(int iconType, TvdSkinFormIconInfoList* owner) : IconType(iconType), Owner(owner) {}
  const char* ClassName() const override { return "TvdSkinFormIconInfo"; }

  int IconType;
  TvdSkinFormIconInfoList* Owner;
  TvdSkinElementState State{};
  TRect Bounds, HitBounds;

  // esActiveDisabled for an inactive form; esPressed while the left button
  // is down on the hot icon that was pressed; esHot for the hot enabled
  // icon; esNormal otherwise.
  TvdSkinElementState CalculateState() const;
};

class TvdSkinFormIconInfoList : public TvxObjectList {
 public:
  explicit TvdSkinFormIconInfoList(TvdSkinFormNonClientAreaInfo* info) : TvxObjectList(true), NonClientAreaInfo(info) {}
  const char* ClassName() const override { return "TvdSkinFormIconInfoList"; }

  TvdSkinFormIconInfo* Items(int index) const { return static_cast<TvdSkinFormIconInfo*>(GetItem(index)); }
  TvdSkinFormIconInfo* Find(int iconType) const;
  TvdSkinFormIconInfo* GetOrAdd(int iconType);
  TvdSkinFormIconInfo* IconAt(TPoint p) const;
  void RemoveNotIn(TvdSkinFormIconTypes set);
  // True when any state changed.
  bool UpdateStates(TPoint p);

  TvdSkinFormNonClientAreaInfo* NonClientAreaInfo;
  TvdSkinFormIconInfo* HotIcon = nullptr;
  TvdSkinFormIconInfo* PressedIcon = nullptr;
};

// --- The non-client info --------------------------------------------------------------------

// The non-client info computes through its virtual operations: each step
// of a calculation, and each measure one step takes from another, is one
// of them, so that a descendant overriding one changes what follows from
// it. The arithmetic itself is the portable layout's.
class TvdSkinFormNonClientAreaInfo : public TObject, private TvdSkinFormLayoutSteps {
 public:
  explicit TvdSkinFormNonClientAreaInfo(TvdSkinFormController* controller);
  ~TvdSkinFormNonClientAreaInfo() override;
  const char* ClassName() const override { return "TvdSkinFormNonClientAreaInfo"; }

  HWND Window() const;
  TvdSkinFormController* Controller() const { return controller_; }
  const TvdSkinFormLayout& Layout() const { return layout_; }
  TvdSkinInfo* SkinInfo() const { return skinInfo_; }
  TvxLookAndFeelPainterClass SkinPainter() const { return skinPainter_; }
  TvdSkinFormIconInfoList& Icons() { return icons_; }
  HFONT CaptionFont() { return captionFont_.Handle(); }
  const String& CaptionText() const { return captionText_; }
  HICON IconHandle() const { return iconHandle_; }
  TColor TextShadowColor() const { return textShadowColor_; }
  bool Active() const { return active_; }
  int SizeType() const { return sizeType_; }
  bool UseSystemFrame() const { return layout_.UseSystemFrame(); }
  HMENU SystemMenuTemplate() const { return systemMenuTemplate_; }
  // Whether the client offsets replace the system's client rectangle.
  bool UsesOwnClientLayout() const { return layout_.UsesOwnClientLayout(); }
  const TvdSkinScrollBarsLayout& ScrollBars() const { return scrollBars_; }
  int TrackedScrollBar = vdSkinScrollNone;

  // The operations a descendant may take over, in the order of their slots.
  // The frame parts from the borders.
  void CalculateFrameParts() override;
  // The thickness of each side, the caption's included.
  void CalculateBorders() override;
  // The caption buttons' places and the caption text's rectangle.
  void CalculateIcons() override;
  // A caption button's size in the caption's content rectangle; element
  // is nullptr where the skin has no button of that type.
  virtual void CalculateButtonSize(const TRect& contentRect, TvdSkinElement* element, TSize& size) const;
  int CalculateCaptionHeight() const override;
  int CalculateIconsHeight() const override;
  // The height of "Wg" in the caption font.
  int CalculateTextHeight() const override;
  // The resize border and whether the system's frame is used.
  void CalculateFrameSizes() override;
  // The insets of the client area in the window (for WM_NCCALCSIZE).
  virtual void GetClientOffsets(TRect& r) const { r = layout_.ClientOffsets(); }
  virtual int CalculateMenuHeight() const;
  // The window icon's size; small for a tool window.
  virtual void GetSystemIconSize(bool small, TSize& size) const;
  virtual void CalculateScrollBars();
  // The parts of the present bars from what the system said of them.
  virtual void CalculateScrollBarParts();
  // The window's rectangles, icon and menu height, and the bounds drawn.
  void CalculateWindowBounds() override;
  TvdSkinFormIconTypes GetVisibleIcons() const override;
  // The ring of the client edge; the caller owns the region.
  virtual HRGN CreateClientEdgeRegion() const;
  virtual HICON GetWindowIcon() const;
  virtual void Calculate();
  // The frame parts, menu separator and scroll bars in window coordinates;
  // the caller owns the region.
  virtual HRGN CreateNonClientRegion() const;

  int HitTest(TPoint screenPoint, int current) const;
  bool FindScrollPartAt(int& bar, int& part) const;
  bool UpdateIconStates();
  void UpdatePressedIcon(bool down);
  void SetActive(bool value);
  void SetSizeType(int value);
  void RefreshCaptionText();
  TColor CaptionTextColor() const { return active_ ? activeTextColor_ : inactiveTextColor_; }
  bool ShowTextShadow() const;
  void LoadSystemMenuTemplate();
  void BuildSystemMenu(HMENU sysMenu);
  void ResetSystemMenu();
  void ForgetThemeState() { themeActiveKnown_ = false; }
  TPoint ScreenToWindow(TPoint p) const;
  TRect WindowToScreen(const TRect& r) const;
  // The style tests the layout does not make on its cached styles:
  // WS_EX_CLIENTEDGE read from the window; WS_EX_LAYERED of the window, or
  // of the MDI frame for an MDI child; whether the window has a parent
  // window, and its framework form any size limit; 1 iconic, 2 zoomed, 0
  // otherwise. The others are the layout's (Layout().HasBorder() ...).
  bool HasClientEdge() const;
  bool IsLayered() const;
  bool HasParent() const { return GetParent(Window()) != nullptr; }
  bool HasSizeConstraints() const;
  int WindowState() const { return layout_.IsIconic() ? 1 : layout_.IsZoomed() ? 2 : 0; }
  // The frame set in use: 0 for a tool window, 1 otherwise.
  int FrameSet() const { return layout_.IsToolWindow() ? 0 : 1; }
  TvdSkinElement* FrameElement(int side) const;
  TvdSkinElement* ButtonElement(int iconType) const;

 private:
  // The layout's measures of the icons, through the operations above.
  TSize SystemIconSize() const override;
  TSize ButtonSize(const TRect& contentRect, int iconType) const override;
  void CalculateCaptionFont();
  bool ThemeActive();

  TvdSkinFormController* controller_;
  TvdSkinFormLayout layout_;
  TvdSkinFormSkinMeasures measures_;
  NONCLIENTMETRICSA nonClientMetrics_{};
  TvdSkinFormSystemMetrics metrics_;
  TvxLookAndFeelPainterClass skinPainter_ = nullptr;
  TvdSkinInfo* skinInfo_ = nullptr;
  TFont captionFont_;
  // What the caption font was made from, and the height of its text: the
  // frame is measured again at every paint, the font seldom changes.
  LOGFONTA captionLogFont_{};
  int captionFontDelta_ = 0;
  bool captionFontMade_ = false;
  mutable int captionTextHeight_ = -1;
  String captionText_;
  TColor activeTextColor_ = 0, inactiveTextColor_ = 0, textShadowColor_ = 0;
  HICON iconHandle_ = nullptr;
  TvdSkinFormIconInfoList icons_{this};
  bool active_ = true;
  int sizeType_ = 0;
  HMENU systemMenuTemplate_ = nullptr;
  bool themeActive_ = false, themeActiveKnown_ = false;
  TvdSkinScrollBarsLayout scrollBars_;
  // What the system said of each bar (horizontal, vertical) at the last
  // calculation; a bar it said nothing of keeps no parts.
  std::array<SCROLLBARINFO, 2> scrollBarInfo_{};
  std::array<bool, 2> scrollBarInfoRead_{};
};

// --- The form painter ---------------------------------------------------------------------

class TvdSkinFormPainter : public TObject {
 public:
  explicit TvdSkinFormPainter(TvdSkinFormNonClientAreaInfo* info);
  ~TvdSkinFormPainter() override;
  const char* ClassName() const override { return "TvdSkinFormPainter"; }

  void BeginPaint(HDC dc);
  void EndPaint();
  void ResetCaches();
  TCanvas* Canvas() { return &canvas_; }
  TvxCanvas* VxCanvas() { return vxCanvas_.get(); }

  void DrawClientBackground();
  void DrawNonClient();
  void DrawWindowScrollBars();
  void DrawContent(HDC dc, const TRect& r);

 private:
  void DrawMDIClientEdge();
  void DrawBorderWidthArea();
  void DrawMenuSeparator();
  void DrawCaption(HDC dc, const TRect& r, TvdSkinElement* element);
  void DrawCaptionBackground(HDC dc, TRect r, TvdSkinElement* element);
  void DrawCaptionText(HDC dc, const TRect& r);
  void DrawTextLine(HDC dc, const TRect& r, const String& text);
  void DrawIcon(HDC dc, const TRect& r, int iconType, TvdSkinElement* element, TvdSkinElementState state);
  void DrawFrame();
  void DrawFramePart(HDC dc, const TRect& r, int side, bool viaBitmap, bool thin);
  void DrawScrollBars(HDC dc);
  void DrawScrollBar(HDC dc, int bar, const TRect& r);
  TvdSkinElementState FrameState() const;

  TvdSkinFormNonClientAreaInfo* info_;
  TCanvas canvas_;
  std::unique_ptr<TvxCanvas> vxCanvas_;
  HDC dc_ = nullptr;
  bool ownsDC_ = false;
  TvxLookAndFeelPainterClass skinPainter_ = nullptr;
  TvdSkinInfo* skinInfo_ = nullptr;
  std::unique_ptr<TvdSkinElementCache> contentCache_;
  std::array<std::unique_ptr<TvdSkinElementCache>, 4> frameCaches_;
  std::array<std::unique_ptr<TvdSkinElementCache>, vdSkinFormIconTypeCount> iconCaches_;
};

// --- The form controller ------------------------------------------------------------------

class TvdSkinFormController : public TvdSkinWinController {
 public:
  explicit TvdSkinFormController(HWND wnd);
  ~TvdSkinFormController() override;
  const char* ClassName() const override { return "TvdSkinFormController"; }

  TvdSkinFormNonClientAreaInfo* NonClientInfo() const { return nonClientInfo_.get(); }
  TvdSkinFormPainter* FormPainter() const { return formPainter_.get(); }
  TCustomForm* Form() const { return dynamic_cast<TCustomForm*>(Control()); }
  bool RegionApplied() const { return regionApplied_; }
  int RedrawLockCount() const { return redrawLockCount_; }

  bool IsSkinActive() const override;
  void ResolveSkinPainter() override;
  void UnhookWindowProc() override;
  void WndProc(TMessage& message) override;
  void MouseLeave() override;
  void RefreshFrame() override;
  void ResetSkinPainter() override;

  virtual void CalculateNonClient();
  virtual void UpdateWindowRegion();
  virtual void PaintClientBackground(HDC dc);
  virtual void PaintNonClient(HDC dc);
  virtual void PaintScrollBars(HDC dc);
  virtual void RemoveWindowRegion(bool redraw);
  virtual void MakeLabelsTransparent();
  // The messages the skin answers while it is active: true when it is done
  // with one, false when the window's procedure gets it as usual.
  virtual bool HandlePrivateMessage(TMessage& message);
  virtual bool HandleSkinMessage(TMessage& message);
  // A transparent label whose colour reads under 2:1 on the skin's page
  // takes the nearest colour that reads 2:1 there; a label so moved gets
  // its own colour back when the skin changes or goes.
  void UpdateLabelColors();
  void UpdateSizeState();
  void LockRedraw();
  void UnlockRedraw();
  bool UpdateHotState(bool force);
  void PopupSystemMenu(TPoint p);

 protected:
  virtual void WMActivate(TMessage& message);
  virtual bool WMContextMenu(TMessage& message);
  virtual void WMEraseBkgnd(TMessage& message);
  virtual void WMInitMenu(TMessage& message);
  virtual void WMNCActivate(TMessage& message);
  virtual void WMNCLButtonDown(TMessage& message);
  virtual void WMNCCalcSize(TMessage& message);
  virtual bool WMNCHitTest(TMessage& message);
  virtual bool WMNCLButtonUp(TMessage& message);
  virtual void WMNCPaint(TMessage& message);
  virtual void WMPaint(TMessage& message);
  virtual void WMPrint(TMessage& message);
  virtual void WMSetText(TMessage& message);
  virtual void WMSize(TMessage& message);
  virtual void WMSysCommand(TMessage& message);
  virtual void WMPopupSystemMenu(TMessage& message);
  virtual void WMWindowPosChanged(TMessage& message);

 private:
  // Runs fn with a weak link to this controller; true when it still lives.
  template <class Fn>
  bool Guarded(Fn fn);
  // The window's own procedure; false when this controller went with the
  // window. The message keeps its number and WParam for what follows.
  bool CallDefaultGuarded(TMessage& message);
  // A message the active skin left: the window's procedure, with what the
  // skin does before and after it.
  void PassSkinnedMessage(TMessage& message);
  // The message tables' handlers.
  void WMThemeChanged(TMessage& message);
  void WMTransparentLabels(TMessage& message);
  void WMSkinRefresh(TMessage& message);
  void FrameChanged(TMessage& message);
  void WMNCMouseMove(TMessage& message);
  void WMSkinRedraw(TMessage& message);
  void WMRefreshMDIFrame(TMessage& message);
  void WMUpdateSizeState(TMessage& message);
  void ResetSystemMenu(TMessage& message);
  void PostRedraw(TMessage& message);
  void WMNCCreate(TMessage& message);
  void WMHScroll(TMessage& message);
  void WMVScroll(TMessage& message);
  void Scrolled(TMessage& message, int bar);
  void WMDestroy(TMessage& message);
  void SizeChanged(TMessage& message);
  void WindowPosChanged(TMessage& message);
  void Printed(TMessage& message);

  bool pendingNonClientRepaint_ = false;
  bool regionApplied_ = false;
  int redrawLockCount_ = 0;
  bool labelsFollowSkin_ = false;
  // The labels moved, by address (a label freed since is never read), with
  // their own colour and the one they were given.
  struct TMovedLabel {
    TCustomLabel* Label;
    TColor Own, Given;
  };
  std::vector<TMovedLabel> movedLabels_;
  std::unique_ptr<TvdSkinFormNonClientAreaInfo> nonClientInfo_;
  std::unique_ptr<TvdSkinFormPainter> formPainter_;
};
