// The popup window of a drop-down editor: a border in one of the popup
// border styles, an optional client edge and drop shadow, an optional
// panel with a size grip and a close button, placement under (or over)
// its editor within the screen's work area, and sizing by the grip within
// its limits. Its look follows its editor's look-and-feel.
#pragma once

#include <functional>
#include <memory>

#include "editors/vxEditPopupRules.h"
#include "foundation/vdThemeManager.h"
#include "foundation/vxContainer.h"
#include "foundation/vxControls.h"

// A look-and-feel that follows the editor's: every value it has not been
// given comes from the editor's, and changes there reach the popup. Once
// the editor tells how it is drawn (its buttons may have a look of their
// own), the popup takes that kind and native flag.
class TvxEditPopupControlLookAndFeel : public TvxLookAndFeel {
 public:
  explicit TvxEditPopupControlLookAndFeel(TvxContainer* edit);
  const char* ClassName() const override { return "TvxEditPopupControlLookAndFeel"; }
  TvxContainer* Edit() const { return edit_; }
  // The editor's drawn kind and native flag; a difference reaches the
  // popup's controls.
  void SyncWithOwner(TvxLookAndFeelKind kind, bool native);

 protected:
  TvxLookAndFeelKind EffectiveKind() const override;
  bool EffectiveNativeStyle() const override;

 private:
  TvxContainer* edit_;
  bool ownerKnown_ = false;
  TvxLookAndFeelKind ownerKind_ = lfStandard;
  bool ownerNative_ = false;
};

// Asks an open edit popup to pass on a typed character (low byte of the
// first parameter) to the window that has the keyboard focus.
constexpr UINT VXM_FORWARDCHAR = 0x8096;

class TvxCustomEditPopupWindow : public TvxCustomPopupWindow {
 public:
  // Close reasons the window itself asks for: 2 its close button, 4 and 3
  // a modal result of OK and Cancel, 0 any other.
  using TCloseRequest = std::function<void(TvxCustomEditPopupWindow* sender, int reason)>;

  explicit TvxCustomEditPopupWindow(TvxContainer* edit);
  ~TvxCustomEditPopupWindow() override;
  const char* ClassName() const override { return "TvxCustomEditPopupWindow"; }

  TvxContainer* OwnerEdit() const { return edit_; }

  TvxEditPopupBorderStyle BorderStyle() const { return frame_.BorderStyle; }
  void SetBorderStyle(TvxEditPopupBorderStyle value) { frame_.BorderStyle = value; }
  bool ClientEdge() const { return frame_.ClientEdge; }
  void SetClientEdge(bool value) { frame_.ClientEdge = value; }
  bool Shadow() const { return frame_.Shadow; }
  void SetShadow(bool value) { frame_.Shadow = value; }
  // Drawn in the system's visual style, as its editor is.
  bool NativeStyle() const { return nativeStyle_; }
  void SetNativeStyle(bool value) { nativeStyle_ = value; }
  bool CloseButton() const { return closeButton_; }
  void SetCloseButton(bool value) { closeButton_ = value; }
  bool Sizeable() const { return sizeable_; }
  void SetSizeable(bool value) { sizeable_ = value; }
  bool SysPanel() const { return frame_.PanelVisible; }
  void SetSysPanel(bool value) { frame_.PanelVisible = value; }
  int SysPanelHeight() const { return minPanelHeight_; }
  void SetSysPanelHeight(int value) { minPanelHeight_ = value; }
  bool AutoSize() const { return fit_.AutoSize; }
  void SetAutoSize(bool value) { fit_.AutoSize = value; }
  // Explicit size (0: derive) and the limits a drag of the grip keeps.
  void SetPopupSize(int width, int height) { fit_.PopupWidth = width, fit_.PopupHeight = height; }
  void SetMinSize(int width, int height) { fit_.MinWidth = width, fit_.MinHeight = height; }
  // What the content asks for when auto-sized.
  void SetContentSize(TSize size) { fit_.Content = size; }

  // The layout after CalculateViewInfo (client coordinates).
  TRect BorderExtents() const { return extents_; }
  TRect GripRect() const { return grip_.Grip; }
  TRect GripHitRect() const { return grip_.Hit; }
  TRect CloseButtonRect() const { return closeRect_; }
  TvxPopupGripCorner GripCorner() const { return frame_.GripCorner; }
  // Placement sets it; a picture of a popup shown elsewhere sets it too.
  void SetGripCorner(TvxPopupGripCorner value) { frame_.GripCorner = value; }
  TvxButtonState CloseButtonState() const { return closeState_; }
  // The close button's theme state, 0 when it is not drawn themed.
  int ThemedCloseState() const { return themedCloseState_; }
  bool IsSizing() const { return sizing_; }
  TvxEditPopupControlLookAndFeel* PopupLookAndFeel() const { return lookAndFeel_.get(); }

  virtual void CalculateViewInfo();
  // Sends WM_CHAR with c to the window that has the keyboard focus.
  virtual void ForwardTypedChar(char c);
  // Draws the whole window (frame, shadow, panel, client area) on canvas
  // at its origin.
  void PaintPopup(TvxCanvas* canvas);
  virtual TSize GetMinimalSize();
  TSize GetMaxClientSize();
  void RecalculateAndRelayout();

  // Unless the edit's properties keep their popup whole (a calendar).
  bool CanFitToWorkArea() override;
  void CalculatePosition(TPoint& p) override;
  void FitToContents() override;
  void CloseByModalResult() override;
  void NotifyClosing() override;
  void ShowPopup(TWinControl* focusControl) override;

  // The control the show request (VXM_SHOWPOPUP) focuses.
  void SetPopupFocusControl(TWinControl* control) { focusControl_ = control; }

  TCloseRequest OnCloseRequest;
  // After the user sized the window by its grip.
  TNotifyEvent OnUserSized;

  void Dispatch(TMessage& message) override;

 protected:
  // Beside a native edit the system draws the drop shadow, from a window
  // class of its own.
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void Resize() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void NotifyMouseLeave(TControl* control) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  // The client size a drag of the grip may give the content.
  virtual TSize AdjustDragClientSize(TSize requested) { return requested; }
  // Draws the border inside r and takes it off r.
  virtual void DrawBorder(TvxCanvas* canvas, TRect& r);
  TvxLookAndFeelPainterClass SkinPainter();
  // Asks the editor to close the popup, with a close reason of TCloseRequest.
  void RequestClose(int reason);

 private:
  void VXMForwardChar(TMessage& m);
  void VXMShowPopup(TMessage& m);
  bool Themed();
  // Native and the theme class can be drawn.
  bool NativeThemed(TvdThemeClass cls);
  TSize ThemePartSize(TvdThemeClass cls, int part);
  int PanelMetric();
  void UpdateHotState(TPoint p, bool leftDown);
  void TrackSizing(TPoint p);
  void EndSizing(bool apply);
  void DrawGrip(TvxCanvas* canvas);
  void DrawCloseButton(TvxCanvas* canvas);

  TvxContainer* edit_;
  std::unique_ptr<TvxEditPopupControlLookAndFeel> lookAndFeel_;
  TvxPopupFrameInput frame_;
  TvxPopupFitInput fit_;
  bool closeButton_ = false;
  bool nativeStyle_ = false;
  bool sizeable_ = false;
  int minPanelHeight_ = 0;
  TRect extents_;
  TvxPopupGripRects grip_;
  TRect closeRect_;
  TvxButtonState closeState_ = vxbsNormal;
  int themedCloseState_ = 0;
  std::unique_ptr<TvxSizeFrame> sizeFrame_;
  TPoint sizingOrigin_;
  TRect sizingRect_;
  bool sizing_ = false;
  TWinControl* focusControl_ = nullptr;
};
