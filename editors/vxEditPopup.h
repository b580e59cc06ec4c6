// The popup window of a drop-down editor: a border in one of the popup
// border styles, an optional client edge and drop shadow, an optional
// panel with a size grip and a close button, placement under (or over)
// its editor within the screen's work area, and sizing by the grip within
// its limits.
#pragma once

#include <functional>
#include <memory>

#include "editors/vxEditPopupRules.h"
#include "foundation/vxContainer.h"
#include "foundation/vxControls.h"

class TvxCustomDropDownEdit;

// Asks an open edit popup to pass on a typed character (low byte of the
// first parameter) to the window that has the keyboard focus.
constexpr UINT VXM_FORWARDCHAR = 0x8096;

// The popup's layout and its painting: the border in its style, the client
// edge, the shadow, and the system panel with its grip and close button.
// The window fills it before it shows and after every resize.
class TvxCustomEditPopupWindowViewInfo : public TvxContainerViewInfo {
 public:
  const char* ClassName() const override { return "TvxCustomEditPopupWindowViewInfo"; }

  // Draws the border inside r and takes it off r.
  virtual void DrawBorder(TvxCanvas* canvas, TRect& r);
  // Left, top, right and bottom widths around the client area (as a
  // rectangle); stores the panel's height.
  virtual TRect CalculateBorderExtents();
  virtual TRect GetBorderExtents() { return CalculateBorderExtents(); }
  virtual int CalculateSysPanelHeight();
  void PaintContents(TvxCanvas* canvas) override;

  // The largest of the scroll bar's and the caption buttons' heights and,
  // drawn in the visual style, the close button's and the size box's.
  int PanelMetric() const;
  // Native or skinned: a one-pixel frame.
  bool IsThemed() const { return NativeStyle || SkinPainter; }
  TvxPopupFrameInput FrameInput() const;

  TvxEditPopupBorderStyle PopupBorderStyle = epbsDefault;
  bool ClientEdge = false;
  int MinPanelHeight = 0;
  bool CloseButtonVisible = false;
  TRect CloseButtonRect;
  TvxLookAndFeelKind LookAndFeelKind = lfStandard;
  int ThemedCloseState = 0;
  TvxButtonState CloseButtonState = vxbsNormal;
  bool Sizeable = false;
  TvxPopupGripCorner GripCorner = pgcBottomRight;
  TRect GripRect;
  TRect GripHitRect;
  TRect InnerFrame;
  int PanelHeight = 0;
  bool PanelVisible = false;

 private:
  void DrawGrip(TvxCanvas* canvas);
  void DrawCloseButton(TvxCanvas* canvas);
};

class TvxCustomEditPopupWindow : public TvxCustomPopupWindow {
 public:
  // Close reasons the window itself asks for: 2 its close button, 4 and 3
  // a modal result of OK and Cancel, 0 any other.
  using TCloseRequest = std::function<void(TvxCustomEditPopupWindow* sender, int reason)>;

  explicit TvxCustomEditPopupWindow(TvxContainer* edit);
  ~TvxCustomEditPopupWindow() override;
  const char* ClassName() const override { return "TvxCustomEditPopupWindow"; }

  TvxContainer* OwnerEdit() const { return edit_; }
  // The drop-down editor the popup belongs to; nullptr for a popup of
  // another control.
  TvxCustomDropDownEdit* GetOwnerEdit() const;
  TvxCustomEditPopupWindowViewInfo* GetPopupViewInfo() const {
    return static_cast<TvxCustomEditPopupWindowViewInfo*>(ViewInfo());
  }

  // The settings the view info draws by.
  TvxEditPopupBorderStyle BorderStyle() const { return GetPopupViewInfo()->PopupBorderStyle; }
  void SetBorderStyle(TvxEditPopupBorderStyle value) { GetPopupViewInfo()->PopupBorderStyle = value; }
  bool ClientEdge() const { return GetPopupViewInfo()->ClientEdge; }
  void SetClientEdge(bool value) { GetPopupViewInfo()->ClientEdge = value; }
  bool Shadow() const { return GetPopupViewInfo()->Shadow; }
  void SetShadow(bool value) { GetPopupViewInfo()->Shadow = value; }
  // Drawn in the system's visual style, as its editor is.
  bool NativeStyle() const { return GetPopupViewInfo()->NativeStyle; }
  void SetNativeStyle(bool value) { GetPopupViewInfo()->NativeStyle = value; }
  bool CloseButton() const { return GetPopupViewInfo()->CloseButtonVisible; }
  void SetCloseButtonVisible(bool value) { GetPopupViewInfo()->CloseButtonVisible = value; }
  bool Sizeable() const { return GetPopupViewInfo()->Sizeable; }
  void SetSizeable(bool value) { GetPopupViewInfo()->Sizeable = value; }
  bool SysPanel() const { return GetPopupViewInfo()->PanelVisible; }
  void SetSysPanelStyle(bool value) { GetPopupViewInfo()->PanelVisible = value; }
  int GetSysPanelHeight() const { return GetPopupViewInfo()->MinPanelHeight; }
  void SetSysPanelHeight(int value) { GetPopupViewInfo()->MinPanelHeight = value; }
  bool AutoSize() const { return fit_.AutoSize; }
  void SetAutoSize(bool value) { fit_.AutoSize = value; }
  // Explicit size (0: derive) and the limits a drag of the grip keeps.
  void SetPopupSize(int width, int height) { fit_.PopupWidth = width, fit_.PopupHeight = height; }
  void SetMinSize(int width, int height) { fit_.MinWidth = width, fit_.MinHeight = height; }
  // What the content asks for when auto-sized.
  void SetContentSize(TSize size) { fit_.Content = size; }

  // The layout after CalculateViewInfo (client coordinates).
  TRect BorderExtents() const { return GetPopupViewInfo()->GetBorderExtents(); }
  TRect GripRect() const { return GetPopupViewInfo()->GripRect; }
  TRect GripHitRect() const { return GetPopupViewInfo()->GripHitRect; }
  TRect CloseButtonRect() const { return GetPopupViewInfo()->CloseButtonRect; }
  TvxPopupGripCorner GripCorner() const { return GetPopupViewInfo()->GripCorner; }
  // Placement sets it; a picture of a popup shown elsewhere sets it too.
  void SetGripCorner(TvxPopupGripCorner value) { GetPopupViewInfo()->GripCorner = value; }
  TvxButtonState CloseButtonState() const { return GetPopupViewInfo()->CloseButtonState; }
  // The close button's theme state, 0 when it is not drawn themed.
  int ThemedCloseState() const { return GetPopupViewInfo()->ThemedCloseState; }
  bool IsSizing() const { return sizing_; }
  // Set by the edit while it sizes and places the window: every size goes.
  bool PositioningLock = false;

  virtual void CalculateViewInfo();
  // Sends WM_CHAR with c to the window that has the keyboard focus.
  virtual void ForwardTypedChar(char c);
  // Lays the window out and draws all of it (frame, shadow, panel, client
  // area) on canvas at its origin.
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
  TvxContainerViewInfoClass GetViewInfoClass() override;
  TRect ClientAreaFromViewInfo() override;
  // Beside a native edit the system draws the drop shadow, from a window
  // class of its own.
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void Resize() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void HandleMouseLeave(TControl* control) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  // The client size a drag of the grip may give the content.
  virtual TSize AdjustDragClientSize(TSize requested) { return requested; }
  // The size the window may take when asked for width x height: unless
  // the edit is placing it, no smaller than its least size, and the
  // content's say on the client size. Always true.
  virtual bool AdjustResize(int& width, int& height);
  // Asks the editor to close the popup, with a close reason of TCloseRequest.
  void RequestClose(int reason);

 private:
  void HandleForwardCharMessage(TMessage& m);
  void VXMShowPopup(TMessage& m);
  // CalculateViewInfo without refreshing the hot state.
  void CalculateLayout();
  void UpdateHotState(TPoint p, bool leftDown);
  // The hot state for where the cursor is now, with no button held.
  void RefreshHotStateFromCursor();
  // A press on the grip at p: the size frame shows the window's bounds.
  void BeginSizing(TPoint p);
  void TrackSizing(TPoint p);
  // The size frame moves to r, the size a release applies.
  void UpdateSizeFrame(const TRect& r);
  void EndSizing(bool apply);
  // A size the user dragged: the window takes it and keeps it.
  void ApplyUserSize(int left, int top, int width, int height);

  TvxContainer* edit_;
  TvxPopupFitInput fit_;
  std::unique_ptr<TvxSizeFrame> sizeFrame_;
  TPoint sizingOrigin_;
  TRect sizingRect_;
  bool sizing_ = false;
  TWinControl* focusControl_ = nullptr;
};
