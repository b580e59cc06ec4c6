// An editor's layout calculator. From the editor's settings (its
// properties, the style in force, the look-and-feel) and the moment's
// situation (bounds, mouse, focus, enabled state) it fills a view info
// (vxEditViewInfo.h): the border widths, where the buttons go and how wide
// they are, which button is hot or pressed, the button and popup border
// styles in force, the colours, and the size the editor needs for a value.
//
// A view data lives for one calculation: the properties make one on
// demand (TvxCustomEditProperties::CreateViewDataObject) for an edit
// control, which fills in what only the control knows, or for painting or
// measuring an editor without a control. It owns nothing. The placement
// rules themselves are portable (vxEditViewLayout.h).
#pragma once

#include <functional>
#include <memory>

#include "editors/vxEditViewInfo.h"

// What a host or an edit hands to an editor's content layout.
struct TvxEditContentParams {
  TRect ExternalBorderBounds;  // empty unless a host draws a border
  TRect TextOffsets;           // left, top, right, bottom
  uint8_t Flags = 2;
  int RemainingHorzOffset = 0;  // 3 - left - right
  int NativeHeightCorrection = 0;
};

// The limits an editor is measured under: a first entry, the most text
// rows, and the width limit (below 0 none, MaxInt unbounded).
struct TvxEditSizeProperties {
  int Height = -1;
  int MaxLineCount = 0;
  int Width = -1;
};

class TvxCustomEditViewData : public TPersistent {
 public:
  using TDefaultButtonWidthEvent = std::function<void(TObject* sender, int index, int& width)>;
  using TDisplayTextEvent = std::function<void(TObject* sender, String& text)>;

  TvxCustomEditViewData(TvxCustomEditProperties* properties, TvxCustomEditStyle* style, bool inplace);
  const char* ClassName() const override { return "TvxCustomEditViewData"; }
  // The defaults and what is read from the properties; the properties call
  // it right after construction.
  void Initialize();

  // --- Layout ---
  // Fills viewInfo for bounds with the mouse at p (button code 0 none, 1
  // left, 2 right, 3 middle; the shift state's mouse bits held).
  virtual void FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode, TShiftState shift,
                            TvxCustomEditViewInfo& viewInfo, bool keepPressed);
  virtual void ApplyValueToViewInfo(TvxCanvas* canvas, const Variant& value, TvxCustomEditViewInfo& viewInfo) {}
  virtual TvxContainerState GetContainerStateAt(const TRect& bounds, TPoint p, int buttonCode, TShiftState shift,
                                                bool keepPressed);
  virtual void LayoutButtons(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode, TShiftState shift,
                             TvxCustomEditViewInfo& viewInfo, bool keepPressed);
  // Places the shown button of view-info index index in the free part of
  // the button area, which it narrows: its bounds, visible bounds and
  // width, and Sides.
  virtual void SetButtonBounds(TvxCanvas* canvas, TvxCustomEditViewInfo& viewInfo, int index, TRect& free);
  // With StretchesButtons, shares the extra width left free in an area of
  // areaWidth among the buttons (vxStretchEditButtons).
  virtual void StretchButtons(TvxCustomEditViewInfo& viewInfo, int areaWidth, int extra);
  // Sets the button of view-info index index up from its editor button,
  // then places it (SetButtonBounds).
  virtual void SetupButtonViewInfo(TvxCanvas* canvas, TvxCustomEditViewInfo& viewInfo, int index, TRect& free);
  virtual void SetupNativeButtonParts(TvxEditButtonViewInfo& button);
  virtual bool CanPressButton(TvxCustomEditViewInfo& viewInfo, int index) { return true; }
  virtual bool IsButtonShownPressed(TvxCustomEditViewInfo& viewInfo, int index) { return false; }
  virtual bool IsButtonWidthFixed(int index) { return false; }
  virtual void CompleteViewInfo(TvxCustomEditViewInfo& viewInfo);
  void CalculateViewInfoColors(TvxCustomEditViewInfo& viewInfo);
  uint8_t ComputePaintFlags() const;
  TvxEditButtonStyle GetEffectiveButtonStyle();
  int GetPressedButtonIndex();

  // --- Borders and offsets ---
  virtual TRect GetBorderExtent();
  virtual TRect GetSkinBorderExtent();
  virtual TRect GetEdgesExtent(int width);
  virtual TvxEditBorderStyle GetEffectiveBorderStyle();
  static TvxEditBorderStyle ReduceFlatBorderStyle(TvxEditBorderStyle style);
  virtual TColor GetBorderColor();
  virtual TRect GetButtonAreaOffsets(TvxCanvas* canvas);
  virtual TRect GetClientOffsets(TvxCanvas* canvas, TvxCustomEditViewInfo& viewInfo);
  virtual TRect GetTextOffsets() { return vxEditTextOffsets(inplace_); }
  virtual bool IsShadowDrawn();
  virtual int GetPaintState();
  virtual bool UsesNativeStyle(TvxLookAndFeel* lookAndFeel);
  // The sums of the three horizontal and the three vertical content
  // offsets.
  TSize GetContentOffsetTotals() const;

  // --- Sizes ---
  virtual void GetButtonsAndBorderExtents(TvxCanvas* canvas, const TvxEditSizeProperties& limits,
                                          TSize& minContentSize, TvxCustomEditViewInfo& viewInfo, TSize& extents);
  virtual void CalcContentSize(TvxCanvas* canvas, const Variant& value, const TvxEditSizeProperties& limits,
                               TSize& size) {
    size = TSize{};
  }
  void CalcSizeExtents(TvxCanvas* canvas, const TvxEditSizeProperties& limits, TSize& minContentSize,
                       TvxCustomEditViewInfo* viewInfo, TSize& extents);
  virtual void GetEditContentSize(TvxCanvas* canvas, const Variant& value, const TvxEditSizeProperties& limits,
                                  TSize& size);
  virtual void GetEditContentSizeAlt(TvxCanvas* canvas, const Variant& value, const TvxEditSizeProperties& limits,
                                     TSize& size) {
    GetEditContentSize(canvas, value, limits, size);
  }
  // The size of value within limits; stand-alone, within the control's
  // size constraints too.
  TSize CalculateEditSize(TvxCanvas* canvas, const Variant& value, const TvxEditSizeProperties& limits,
                          TvxCustomEditViewInfo* viewInfo, bool alternate);
  void ApplySizeConstraints(TSize& size);
  TSize GetEditSize(TvxCanvas* canvas, const Variant& value, const TvxEditSizeProperties& limits,
                    TvxCustomEditViewInfo* viewInfo) {
    return CalculateEditSize(canvas, value, limits, viewInfo, false);
  }

  // --- Text ---
  virtual String EditValueToDisplayText(const Variant& value) { return String(); }
  void DoDisplayTextEvent(String& text);
  String GetDisplayTextWithEvent(const Variant& value);

  TvxCustomEditStyle* CurrentStyle() const { return style_; }
  void AssignStyle(TvxCustomEditStyle* style) { style_ = style; }
  TvxCustomEditProperties* Properties() const { return properties_; }
  bool IsInplace() const { return inplace_; }

  TDefaultButtonWidthEvent DefaultButtonWidthHandler;
  TDisplayTextEvent DisplayTextHandler;

  // The side ends of the last layout (view-info indices, -1 none).
  TvxEditButtonSides Sides;
  TvxCustomEdit* Edit = nullptr;
  TRect Bounds;
  bool StretchesButtons = false;
  int VisibleButtonCount = 0;
  TvxContainerState ContainerState = csfNormal;
  TRect InplaceOffsets;
  TvxEditContentParams ContentParams;
  bool Enabled = true;
  bool Focused = false;
  TAlignment HorzAlignment = taLeftJustify;
  TControl* HorzScrollBar = nullptr;  // when shown
  IvxContainerInnerControl* InnerControl = nullptr;
  void* HostItem = nullptr;
  int HostIndex = 0;
  bool DesignMode = false;
  bool NotTextBased = false;
  int MaxLineCount = 0;
  bool Native = false;
  uint8_t MeasureOptions = 0;
  bool NoValue = false;
  bool Selected = false;
  int SelStart = 0, SelLength = 0;
  TColor SelTextColor = clDefault, SelBackgroundColor = clDefault;
  TvxEditVertAlignment VertAlignment = taTopJustify;
  TControl* VertScrollBar = nullptr;  // when shown
  HWND WindowHandle = nullptr;

 protected:
  virtual void ResetDefaults();
  virtual void LoadFromProperties();
  virtual TvxEditContentParams FillContentParams();
  int FireDefaultButtonWidthEvent(int index, int width);
  void FireButtonStateEvent(TvxCustomEditViewInfo& viewInfo, int index, TvxEditButtonState& state);
  TvxEditLookKind LookKind();
  TvxLookAndFeelPainterClass SkinPainter();

 private:
  // The state step of FillViewInfo.
  void CalculateState(const TRect& bounds, TPoint p, int buttonCode, TShiftState shift,
                      TvxCustomEditViewInfo& viewInfo, bool keepPressed);
  void CalculateButtonStates(TvxCustomEditViewInfo& viewInfo, TPoint p, int buttonCode, TShiftState shift,
                             int keptPressed);
  TvxEditPopupBorderStyle GetPopupBorderStyle();
  int ShownButtonCount();

  TvxCustomEditProperties* properties_;
  TvxCustomEditStyle* style_;
  bool inplace_;
};


// 1 for an in-place editor whose properties hold a button, else 0.
int vxNativeTextHeightCorrection(TvxCustomEditProperties* properties, bool inplace);
