// An editor's paint-ready layout: its bounds, border and client
// rectangles, colours, the border style in force and one button view info
// per shown edit button with its rectangles and state. The view data
// (vxEditViewData.h) fills it; the edit control keeps the current one,
// paints it, asks it which part lies under the mouse and which hint to
// show, and compares it with the previous one to invalidate only what
// changed.
//
// It paints the editor's background and border in every look (the themed
// frame, a drawn frame per border style, transparent, the parent's
// background) and each button in each button style (3-D, flat, hot-flat,
// simple, ultra-flat, Office11, themed and skinned) with its content:
// an ellipsis, a drop-down arrow, a glyph or a caption.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "editors/vxEdit.h"
#include "editors/vxEditViewLayout.h"
#include "foundation/vxContainer.h"

// What a button paints with, copied from its TvxEditButton and the
// editor's style by the view data.
struct TvxEditButtonViewInfoData {
  TColor BackgroundColor = clBtnFace;
  String Caption;
  TAlignment ContentAlignment = taCenter;
  bool Default = false;
  bool Gradient = false;  // the style's GradientButtons
  String Hint;
  bool Inplace = false;
  TvxEditButtonKind Kind = bkDown;
  bool LeftAlignment = false;
  bool Leftmost = false;
  bool Native = false;
  bool Rightmost = false;
  TvxEditButtonState State = ebstNormal;
  TvxEditButtonStyle Style = btsDefault;
  TColor TextColor = clBtnText;
  bool Transparent = false;
  String VisibleCaption;
  bool BackgroundPartiallyTransparent = false;  // the theme's answer
  bool ComboStyle = false;                      // the editor's only button, a drop-down
  int NativePart = 0;
  int NativeState = 0;
};

// One shown button.
class TvxEditButtonViewInfo : public TPersistent {
 public:
  const char* ClassName() const override { return "TvxEditButtonViewInfo"; }
  // The theme state, background colour, bounds, style and state: what
  // decides whether it looks different.
  virtual void CopyFrom(const TvxEditButtonViewInfo& source);
  // Empty when it looks the same as previous, else the bounds.
  virtual std::unique_ptr<TvxRegion> ChangedRegionSince(const TvxEditButtonViewInfo& previous);
  // Invalidates the bounds moved by offset in wnd when it looks different
  // from previous.
  virtual bool InvalidateIfChanged(HWND wnd, const TvxEditButtonViewInfo& previous, TPoint offset);
  bool LooksLike(const TvxEditButtonViewInfo& other) const;

  TRect Bounds;
  TvxEditButtonViewInfoData Data;
  TBitmap* Glyph = nullptr;  // the button's, not owned
  bool EraseBackground = false;
  int Index = -1;  // in the properties' Buttons
  bool Stretchable = true;
  TRect VisibleBounds;
  int Width = 0;
};

// Pressed or under the pointer: the states a flat button is lit in.
inline bool IsPressedOrHot(const TvxEditButtonViewInfo& button) {
  return button.Data.State == ebstPressed || button.Data.State == ebstHot;
}

using TvxEditButtonViewInfoClass = std::function<std::unique_ptr<TvxEditButtonViewInfo>()>;

// How the background behind an editor is painted.
enum TvxEditBackgroundKind : uint8_t {
  ebkEvent,            // in place, by the background handler
  ebkFrame,            // frame, border, fill and buttons
  ebkNone,             // in place and transparent: nothing
  ebkFill,             // the background colour
  ebkParent,           // the parent's image behind the control
  ebkThemedParent,     // the parent's themed background
};

// The paint flags: a host draws an external border around an in-place
// editor.
enum : uint8_t { vxepfExternalBorder = 4 };

// An editor's layout.
class TvxCustomEditViewInfo : public TvxContainerViewInfo {
 public:
  using TBackgroundEvent = std::function<void(TObject* sender, TvxCanvas* canvas, bool& handled)>;
  using TButtonEvent = std::function<void(TObject* sender, TvxCanvas* canvas, int index, bool& handled)>;
  using TButtonBackgroundEvent =
      std::function<void(TObject* sender, TvxCanvas* canvas, const TRect& r, int index, bool& handled)>;
  using TButtonBorderEvent = std::function<void(TObject* sender, TvxCanvas* canvas, int index, TRect& background,
                                                TRect& content, bool& handled)>;
  using TButtonStateEvent = std::function<void(TObject* sender, int index, TvxEditButtonState& state)>;
  using TPaintEvent = std::function<void(TObject* sender, TvxCanvas* canvas)>;

  TvxCustomEditViewInfo() = default;
  ~TvxCustomEditViewInfo() override;
  const char* ClassName() const override { return "TvxCustomEditViewInfo"; }

  // --- Container view info ---
  TvxContainerBorderStyle BorderStyleForWidth() override { return BorderStyle; }
  void PaintContents(TvxCanvas* canvas) override;
  // Colours, border, states and buttons.
  void CopyFrom(const TvxContainerViewInfo& source) override;
  std::unique_ptr<TvxRegion> ChangedRegionSince(const TvxContainerViewInfo& previous) override;
  void ShiftBy(int dx, int dy) override;
  // The paint handler, then the contents.
  void Draw(TvxCanvas* canvas) override;

  // The border style in force: never ultra-flat or Office11 unless
  // native; kept in the container's border style.
  TvxEditBorderStyle EditBorderStyle() const { return TvxEditBorderStyle(BorderStyle); }
  void SetEditBorderStyle(TvxEditBorderStyle value) { BorderStyle = TvxContainerBorderStyle(value); }

  // --- Buttons ---
  int ButtonCount() const { return int(ButtonsInfo.size()); }
  TvxEditButtonViewInfo* Button(int index) const { return ButtonsInfo[size_t(index)].get(); }
  // Drops surplus buttons from the end or appends new ones.
  void SetButtonCount(int count);
  virtual TvxEditButtonViewInfoClass GetButtonViewInfoClass();
  virtual void RememberButtonStates();
  bool ButtonStatesChanged() const { return PressedIndex != PrevPressedIndex || HotIndex != PrevHotIndex; }

  // --- Hit tests and hints ---
  // The first button containing p; -1 inside the border rectangle; -2
  // outside it.
  virtual int HitTestPart(TPoint p);
  // -1: the area between the two sides' buttons; a button index: its
  // bounds; anything else is empty.
  virtual TRect GetPartRect(int part);
  virtual bool HasHotPart();
  // p, in window coordinates, lies on a button.
  virtual bool IsPointOnActivePart(TPoint p);
  virtual String GetHintTextAt(TPoint p);
  // The hint of the button under p (window coordinates): its text to the
  // first '|' and the rectangle of the hint window placed at p below the
  // cursor; False when there is no text.
  virtual bool GetButtonHintInfo(TvxCanvas* canvas, TPoint p, const TRect& r, String& hint, bool& isHintMultiLine,
                                 TRect& hintRect);
  String GetButtonHint(int index);
  TRect GetButtonHintRect(const String& hint, TPoint p);

  // --- Invalidation ---
  // The whole frame, the border or only the buttons that changed since
  // previous, sparing inner; whether anything was invalidated.
  virtual bool InvalidateChangedParts(TWinControl* control, const TvxCustomEditViewInfo* previous);
  virtual bool InvalidateChangedPartsInRect(TWinControl* control, const TRect& inner,
                                            const TvxCustomEditViewInfo* previous);
  virtual bool NeedsFullRepaintOnStateChange() { return true; }

  // --- Background ---
  TvxEditBackgroundKind GetBackgroundKind(TvxCanvas* canvas);
  // Paints by the background kind inside r, sparing inner unless asked.
  void DrawBackgroundInRect(TvxCanvas* canvas, const TRect& r, const TRect& inner, bool includeInner);
  bool HasNonOpaqueBackground(TvxCanvas* canvas);
  bool HasEventDrawnBackground() const { return bool(OnDrawBackground); }
  bool IsBackgroundDrawnByEvent(TvxCanvas* canvas);
  bool IsTransparent();
  bool NeedsParentBackground();
  void SetDrawBackgroundHandler(TBackgroundEvent handler) { OnDrawBackground = std::move(handler); }
  // The themed frame of kind 0 (the editor's own; 1 and 2 are for the
  // extended editors), filled with brush inside unless transparent.
  virtual void DrawNativeFrame(TvxCanvas* canvas, bool fill, int frameKind, HBRUSH brush);
  // The frame, shadow and border of a drawn look, and the fill.
  void DrawDrawnFrame(TvxCanvas* canvas, bool fill, HBRUSH brush);

  // --- Button painting ---
  void DrawAllButtons(TvxCanvas* canvas);
  virtual void DrawButton(TvxCanvas* canvas, int index);
  virtual void DrawButtonLayers(TvxCanvas* canvas, int index);
  virtual void DrawButtonBorder(TvxCanvas* canvas, int index, TRect& background, TRect& content, TColor& textColor,
                                TColor& backgroundColor);
  virtual void DrawButtonBorder3D(TvxCanvas* canvas, TvxEditButtonViewInfo& button, TRect& background,
                                  TRect& content, TColor& textColor, TColor& backgroundColor);
  virtual void DrawButtonBorderFlat(TvxCanvas* canvas, TvxEditButtonViewInfo& button, TRect& background,
                                    TRect& content, TColor& textColor, TColor& backgroundColor);
  virtual void DrawButtonBorderHotFlat(TvxCanvas* canvas, TvxEditButtonViewInfo& button, TRect& background,
                                       TRect& content, TColor& textColor, TColor& backgroundColor);
  virtual void DrawButtonBorderNative(TvxCanvas* canvas, TvxEditButtonViewInfo& button, TRect& background,
                                      TRect& content, TColor& textColor, TColor& backgroundColor);
  virtual void DrawButtonBorderSimple(TvxCanvas* canvas, TvxEditButtonViewInfo& button, TRect& background,
                                      TRect& content, TColor& textColor, TColor& backgroundColor);
  virtual void DrawButtonBorderUltraFlat(TvxCanvas* canvas, TvxEditButtonViewInfo& button, bool office11,
                                         TRect& background, TRect& content, TColor& textColor,
                                         TColor& backgroundColor);
  virtual void DrawNativeButtonBackground(TvxCanvas* canvas, TvxEditButtonViewInfo& button, const TRect& r);
  virtual void DrawButtonBackground(TvxCanvas* canvas, TvxEditButtonViewInfo& button, const TRect& r, TColor color);
  virtual void DrawButtonContent(TvxCanvas* canvas, int index, const TRect& content, TColor textColor,
                                 TColor backgroundColor, bool shifted);
  void PaintButtonBackground(TvxCanvas* canvas, int index, const TRect& r, TColor color);
  // A skinned button's colours: the control's background (without one,
  // clWindow enabled and clBtnFace disabled) and clBtnText.
  void GetSkinButtonColors(TvxEditButtonViewInfo& button, TColor& background, TColor& text);
  bool IsButtonCustomDrawn(int index) const;
  // The skin painter's kind of a button: 3 ellipsis, 1 drop-down, 2 glyph
  // or text (the spin editor's arrows have kinds of their own).
  virtual int GetSkinButtonKind(const TvxEditButtonViewInfo& button) const;
  // Prepares the canvas font for text buttons (the hyperlink editor sets
  // its own).
  virtual void AdjustTextCanvasFont(TCanvas* canvas) {}
  // The skin's colours of the editor: clDefault in place or without a
  // skin, else the control's painter defaults.
  virtual void GetEditSkinColors(TColor& background, TColor& text);

  // --- Handlers ---
  bool FireDrawBackgroundEvent(TvxCanvas* canvas);
  bool FireDrawButtonEvent(TvxCanvas* canvas, int index);
  bool FireDrawButtonBackgroundEvent(TvxCanvas* canvas, const TRect& r, int index);
  bool FireDrawButtonBorderEvent(TvxCanvas* canvas, int index, TRect& background, TRect& content);

  TBackgroundEvent OnDrawBackground;
  TButtonEvent OnDrawButton;
  TButtonBackgroundEvent OnDrawButtonBackground;
  TButtonBorderEvent OnDrawButtonBorder;
  TButtonStateEvent ButtonStateHandler;
  TPaintEvent OnPaint;

  TvxCustomEdit* Edit = nullptr;
  uint8_t PaintingFlags = 0;  // bit 0: the buttons are being painted
  TRect BorderWidths;
  std::vector<std::unique_ptr<TvxEditButtonViewInfo>> ButtonsInfo;
  TvxCustomEditProperties* Properties = nullptr;
  bool Enabled = true;
  bool Focused = false;
  bool EraseBackground = false;
  bool HasInplaceOffsets = false;
  bool InnerControlVisible = false;
  TFont* Font = nullptr;  // not owned
  bool HasTextButton = false;
  TRect InnerControlRect;
  bool ButtonBeingPressed = false;
  bool ImplementsInnerControl = false;
  bool DataCopyPaint = false;
  bool DesignMode = false;
  bool Inplace = false;
  int PrevPressedIndex = -1;
  int PrevHotIndex = -1;
  TPoint Origin;  // of the view info's coordinates in the window
  uint8_t PaintOptions = 0;
  TvxEditPopupBorderStyle PopupBorderStyle = epbsDefault;
  int PressedIndex = -1;
  int HotIndex = -1;
  TRect ContentRect;
  TColor TextColor = clWindowText;
  bool Transparent = false;
  HWND WindowHandle = nullptr;

 private:
  void DrawButtonContentSkinned(TvxCanvas* canvas, TvxEditButtonViewInfo& button, const TRect& content);
  void DrawButtonGlyph(TvxCanvas* canvas, TvxEditButtonViewInfo& button, const TRect& content, bool shifted);
  void DrawButtonText(TvxCanvas* canvas, TvxEditButtonViewInfo& button, const TRect& content, TColor textColor,
                      bool shifted);
  bool SameBorder(const TvxCustomEditViewInfo& other) const;
};


// The editor's background (frame, border and fill, with the buttons
// spared unless their theme background is partly transparent), then its
// buttons.
void vxDrawEditBackgroundAndButtons(TvxCanvas* canvas, TvxCustomEditViewInfo* viewInfo, bool fill, int frameKind);

// A button's width: its own (at least its content margins) or by its
// content (vxEditButtonWidth). A native button first checks that its
// theme is usable and keeps the answer in its native flag.
int vxCalcEditButtonWidth(TvxCanvas* canvas, TvxEditButtonViewInfo& button);
