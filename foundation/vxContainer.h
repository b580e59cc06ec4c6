// The container module: the four state styles of a container and the
// style controller they may share, the container's layout record (view
// info) and the window functions the container, its popups and the editors
// share, the drop-down popup window with its inner list box, and the thread
// hooks that close open popups when the user works elsewhere. The portable
// rules (value bits, border widths, popup fitting) are in
// vxContainerLayout.h.
//
// The module's parts have headers of their own, all included here:
// vxContainerStyles.h, vxContainerViewInfo.h, vxContainerInner.h,
// vxContainerPopup.h and vxContainerListBox.h.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/vxClasses.h"
#include "foundation/vxContainerInner.h"
#include "foundation/vxContainerLayout.h"
#include "foundation/vxContainerListBox.h"
#include "foundation/vxContainerPopup.h"
#include "foundation/vxContainerStyles.h"
#include "foundation/vxContainerViewInfo.h"
#include "foundation/vxControls.h"
#include "foundation/vxControlsBase.h"
#include "foundation/vxGraphics.h"
#include "foundation/vxLookAndFeels.h"
#include "foundation/vxScrollBar.h"
#include "platform/ui/Forms.h"

// Private messages of the module.
enum : UINT {
  VXM_CLOSEPOPUP = 0x807D,
  VXM_SHOWPOPUP = 0x807E,
  VXM_REFRESHCONTAINER = 0x807F,
  VXM_SYNCSCROLLBARS = 0x8080,
  VXM_COMPOSITIONREPAINT = 0x8081,
};

// --- Container -------------------------------------------------------------------------------

// A control that wraps one native windowed control (the inner control) and
// draws around it a border, an optional drop shadow and a background,
// following four state styles: Normal, Focused, Disabled and Hot. Every
// change of focus, enabled state, mouse position or style recomputes the
// view info, from which the container paints itself, places the inner
// control and sets its window region. To the user the two are one control:
// focus given to either ends on the inner control and Tab moves on.
class TvxContainer : public TvxControl, public IvxMouseTrackingCaller, public IvxContainerStyleOwner {
  friend class TvxInnerControlLink;
  friend class TvxCustomInnerListBox;

 public:
  // styleClass makes the four state styles (a derived class's own style
  // class cannot be reached virtually while the base is being built).
  explicit TvxContainer(TComponent* owner, const TvxContainerStyleClass& styleClass = vxCreateContainerStyle);
  ~TvxContainer() override;
  const char* ClassName() const override { return "TvxContainer"; }

  TvxContainerStyles* Styles() const { return styles_.get(); }
  TvxContainerStyle* Style() const { return styles_->NormalStyle(); }
  TvxContainerStyle* StyleFocused() const { return styles_->FocusedStyle(); }
  TvxContainerStyle* StyleDisabled() const { return styles_->DisabledStyle(); }
  TvxContainerStyle* StyleHot() const { return styles_->HotStyle(); }
  void SetStyle(const TvxContainerStyle& value) { styles_->CopyNormalStyleFrom(value); }
  void SetStyleFocused(const TvxContainerStyle& value) { styles_->CopyFocusedStyleFrom(value); }
  void SetStyleDisabled(const TvxContainerStyle& value) { styles_->CopyDisabledStyleFrom(value); }
  void SetStyleHot(const TvxContainerStyle& value) { styles_->CopyHotStyleFrom(value); }
  TvxStyleController* FakeStyleController() const { return Style()->GetStyleController(); }
  void SetFakeStyleController(TvxStyleController*) {}
  TWinControl* InnerControl() const { return innerControl_; }
  // Also links the control (TvxInnerControlLink).
  void SetInnerControl(TWinControl* control);
  // Links another control that works for the container (a drop-down list);
  // unlinking a control never linked does nothing.
  void LinkInnerControl(TWinControl* control);
  void UnlinkInnerControl(TWinControl* control);
  // A drag over an inner control and a drop on it are the container's, at
  // the container's points.
  void InnerDragOver(TControl* inner, TObject* source, int x, int y, TDragState state, bool& accept);
  void InnerDragDrop(TControl* inner, TObject* source, int x, int y);
  TvxContainerViewInfo* ViewInfo() const { return viewInfo_.get(); }
  TvxContainerState LastState() const { return lastState_; }
  bool CompositionPainting() const { return compositionPainting_; }
  void SetCompositionPainting(bool value) { compositionPainting_ = value; }
  // Set by an inner control around its own mouse-down, so that the
  // container does not take the focus on that click.
  void SetClickFocusSuppressed(bool value) { clickFocusSuppressed_ = value; }

  // Takes the cursor position and updates the state from it.
  void RefreshFromCursor(bool mouseEvent);
  bool UpdateStateAt(TPoint p, int buttonCode, bool mouseEvent, TShiftState shift);
  void RefreshUnlessSuppressed();
  void LockInnerAlignment(bool lock);
  TFont* GetStyledFont();
  void PostDeferredRefresh();

  // IvxContainerStyleOwner.
  bool UsesParentColorByDefault() override { return false; }
  bool IsEmbeddedEditor() override { return false; }
  TControl* StyledControl() override { return this; }
  bool StoresStyleProperty(const String& name, bool nonNormalState) override;

  // IvxMouseTrackingCaller.
  void MouseTrackingLeave() override { HandleMouseTrackingLeave(); }

  virtual void ApplyStyleToInnerControl();
  virtual void UpdateScrollBarFromInnerControl(TvxControlScrollBar* bar);
  virtual void CalculateViewInfo(TPoint p, bool hotTrackAllowed);
  virtual bool HandlesTabKey() { return true; }
  virtual bool UsesFramedWindowRegion();
  virtual bool CanRefreshState();
  virtual bool AcceptsContextPopupAt(TPoint p) { return true; }
  virtual void ApplyStyleToControl(TObject* sender);
  // A new region handle, or nullptr.
  virtual HRGN BuildWindowRegion();
  // A descendant's hook into the state update; the container has nothing
  // to do there.
  virtual void SpareUpdateHook() {}
  virtual void RequestViewRefresh() { RefreshFromCursor(false); }
  // The container's table of its main inner control's messages, which the
  // link runs for each message its own table leaves (TvxInnerControlLink);
  // a derived container overrides it with a table of its own
  // (vxDispatchInnerMessageTable), and a message without an entry ends at
  // the inner control.
  virtual void FilterInnerControlMessage(TvxInnerMessage& message);
  // An inner control's message that its own handling has not taken is
  // offered here first: true when the container has an inner control, is
  // not being destroyed and handled it (its table above, which ends at the
  // inner control), so that the inner control does nothing more with it.
  bool OfferInnerDefaultMessage(TvxInnerMessage& message);
  // The answer to WM_GETDLGCODE of a linked control, given the control's own
  // (the link asks after the control answered). A container's inner control
  // (IvxContainerInnerControl) wants characters always, and Tab unless Ctrl
  // is held (Ctrl+Tab leaves the control); any other keeps its own answer.
  // A container whose inner control wants other keys says so here.
  virtual LRESULT InnerDialogCodes(TWinControl* inner, LRESULT own);
  // Whether a Tab that reached a linked control as a character is typed
  // into it. Wanting Tab (above) only keeps the key from the form, for the
  // container to move on or hand to its host; a control that holds tabs in
  // its text (a memo that takes tabs) answers true.
  virtual bool InnerTypesTab(TWinControl* inner) { return false; }
  // A linked control was clicked (twice: double-clicked), after its own
  // handlers ran. A container's inner control's (IvxContainerInnerControl)
  // click is the container's too, and its double click; any other control
  // keeps its clicks. A container whose inner control's clicks are not its
  // own says so here.
  virtual void InnerClicked(TWinControl* inner, bool twice);
  // Handlers a container's table of its inner control's messages lists:
  // - InnerMovedScrollBars (after): the container's bars follow the inner
  //   control's; InnerShown (after) does so when it is shown, and
  //   InnerWindowMoved (after) also paints the size grip between them again;
  // - InnerNCPaint (instead): with the native bars covered by the
  //   container's, only the square between them is painted.
  void InnerMovedScrollBars(TvxInnerMessage& message);
  void InnerShown(TvxInnerMessage& message);
  void InnerWindowMoved(TvxInnerMessage& message);
  void InnerNCPaint(TvxInnerMessage& message);
  virtual void ContainerStateChanged() {}
  virtual bool RecalculateState(TPoint p, int buttonCode, bool mouseEvent, TShiftState shift);
  virtual void HandleMouseTrackingLeave();
  virtual TvxContainerStyle* GetCurrentStyle();
  virtual TColor GetBackgroundColor();
  virtual TColor GetBorderColor();
  virtual TRect GetBorderExtent();
  virtual void GetPainterDefaultColors(TColor& background, TColor& text);
  virtual int GetPainterEditState();
  virtual TvxWindowRegion CalcChildClipArea(const TRect& bounds, TControl* child);
  virtual TRect GetFrameBounds();
  virtual TRect GetExtraRegionRect() { return {}; }
  // The class of the four styles and of what holds them. The constructor
  // makes the styles with them before a derived class is built, so a
  // derived container's style class is the one given to the constructor.
  virtual TvxContainerStyleClass GetStyleClass() { return styleClass_; }
  virtual TvxContainerStylesClass GetStylesClass() { return vxCreateContainerStyles; }
  virtual bool HasShadow();
  // Runs the style handler when one is set; the container neither sets nor
  // calls it.
  virtual void InvokeStyleHandler(int32_t a, int32_t b) {
    if (styleHandler_) styleHandler_(a, b);
  }
  virtual TvxContainerStyle* ChooseStyleForState(TvxContainerState state);
  virtual TvxContainerStyleValues GetUnsupportedStyleValues() { return 0; }
  virtual bool IsNativeScrollBarShown(const SCROLLBARINFO& info) { return vxNativeScrollBarShown(info); }
  // The control's focused test is the container's own query: false at
  // design time or while the window is being destroyed, else whether the
  // container or its inner control has the focus.
  bool HasInputFocus() final { return IsFocusedWithInner(); }
  virtual bool IsFocusedWithInner();
  // Whether the container or its inner control has the focus, for SetFocus
  // alone: a focus already inside is not taken again.
  virtual bool FocusIsInside() { return ContainerOrInnerFocused(); }
  bool IsOwnFocusWindow(HWND window) override;
  void FocusTaken() override;
  virtual bool UsesOwnTabOrder() { return false; }
  virtual bool IsHotTracking() { return vxIsMouseTrackingActive(this); }
  virtual bool IsNativeStyleActive();
  virtual bool IsReadOnlyState() { return false; }
  virtual bool IsTransparentBackground() { return false; }
  virtual void AlignInnerControl();
  virtual void ClipCanvasToShadowShape();
  // A descendant's hook into painting; the container paints without it.
  virtual void SparePaintHook() {}
  virtual void ApplyWindowRegion();
  virtual TvdThemeClass GetThemeClass() { return tcEdit; }
  virtual int GetNativePart();
  virtual int GetNativeState();
  virtual TRect GetNativeScrollBarBounds(const SCROLLBARINFO& info);
  virtual bool IsNativeScrollBarEnabled(TvxControlScrollBar* bar, const SCROLLBARINFO& info);
  virtual bool QueryInnerScrollBarInfo(SCROLLBARINFO& info, TScrollBarKind kind);
  virtual void FocusInnerControl();
  virtual void ShowScrollBar(TvxControlScrollBar* bar, bool visible);
  void ForgetInnerWindowRegion() { innerRegion_.None = true; }
  virtual TRect HotTrackHitBounds();
  virtual bool IsOwnPopupVisible() { return false; }
  // A key pressed in the inner control (CN_KEYDOWN, CN_SYSKEYDOWN with Alt),
  // before the container's KeyDown: true takes it (a popup menu's shortcut).
  virtual bool InterceptInnerKeyMessage(TMessage& message);
  virtual void SyncScrollBarsWithInner(bool paramsOnly);

  // Overrides of the base control.
  TvxLookAndFeel* ActiveLookAndFeel() override { return Style()->GetLookAndFeel(); }
  TRect GetContentArea() override { return viewInfo_->ClientRect; }
  // The client rectangle: the view info's (the base control's until the
  // view info has one, and while the container is being destroyed).
  TRect ClientRect() final { return ClientAreaFromViewInfo(); }
  virtual TRect ClientAreaFromViewInfo();
  bool HandlesDesignClickAt(int x, int y, TShiftState shift) override { return false; }
  bool AcceptsFocus() override;
  bool CanFocusOnClick() override;
  bool CanFocusOnScrollBarClick(TvxControlScrollBar*) override { return false; }
  bool HasBuiltInScrollBars() override { return false; }
  // The base control's bars, then the ones that mirror the inner control's.
  void RefreshScrollBarStates() final { RefreshScrollBars(); }
  virtual void RefreshScrollBars();
  void FocusStateChanged() override;
  void ColorPropertyChanged() override;
  void CursorPropertyChanged() override;
  void HandleResize() override;
  void HandleResourceStringsChange() override;
  void HandleComponentRemoval(TComponent* component, TOperation operation) override;
  void AdjustWindowParams(TCreateParams& params) override;
  // The window is made, then the inner control's, then the state is taken.
  void BuildWindow() final { CreateContainerHandle(); }
  virtual void CreateContainerHandle();
  void PaintControl() override;
  bool HandleContextPopup(TPoint mousePos) override;
  void HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void HandleMouseMove(TShiftState shift, int x, int y) override;
  void HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void NotifyMouseEnter(TControl* control) override;
  void NotifyMouseLeave(TControl* control) override;
  void CollectTabOrder(std::vector<TWinControl*>& list) override;
  void Dispatch(TMessage& message) override;
  void SetFocus() override;
  // The inner control drags as the container does; a press in it begins a
  // drag of the container, which shows the inner control's drag images and
  // tells the inner control when it is cancelled.
  void SetDragMode(TDragMode value) override;
  void SetDragKind(TDragKind value) override;
  // The inner control is invalidated and updated with the container.
  void Invalidate() final { InvalidateWithInner(); }
  void Update() final { UpdateWithInner(); }
  virtual void InvalidateWithInner();
  virtual void UpdateWithInner();
  // Scaling: a font assigned to the style scales with the control; the
  // control's own font follows it without being written back to the style.
  void ChangeScale(int m, int d) final { RescaleBy(m, d); }
  virtual void RescaleBy(int m, int d);
  TDragImageList* ProvideDragImages() final { return DragImagesOfInner(); }
  void DragCanceled() final { CancelDragWithInner(); }
  virtual TDragImageList* DragImagesOfInner();
  virtual void CancelDragWithInner();
  // The drag kind's read accessor (the write accessor is SetDragKind).
  TDragKind GetDragKind() const { return DragKind(); }

 protected:
  virtual TvxContainerViewInfoClass GetViewInfoClass();
  // A derived class whose view info class is known only once it is built
  // makes its view info again.
  void RecreateViewInfo() { viewInfo_ = GetViewInfoClass()(); }
  void Loaded() override;
  void CreateWindowHandle(const TCreateParams& params) override;
  void AlignControls(TControl* control, TRect& rect) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  // Tab's move to the next or (with Shift) previous tab stop of the form,
  // the focus then kept on the inner control.
  void SelectNextByTab(TShiftState shift);
  // CM_ENABLEDCHANGED: the platform's handling, then HandleEnabledChange.
  void EnabledChanged() final;
  // The container's bars take its enabled state, and the state is taken
  // again.
  virtual void HandleEnabledChange();

 private:
  TvxContainerState ComputeState(TPoint p, bool hotTrackAllowed);
  void ArrangeInnerControl();
  HWND InnerWindow() const;
  bool ContainerOrInnerFocused();

  // The message table's handlers.
  void WMKey(TMessage& m);
  void WMLButtonDown(TMessage& m);
  void WMSetFocus(TMessage& m);
  void WMPaint(TMessage& m);
  void WMNCCalcSize(TMessage& m);
  void WMNCPaint(TMessage& m);
  void WMSetCursor(TMessage& m);
  void WMWindowPosChanging(TMessage& m);
  void WMWindowPosChanged(TMessage& m);
  void CNCtlColor(TMessage& m);
  void CMRefresh(TMessage& m);
  void CMFontChanged(TMessage& m);
  void CMParentColorChanged(TMessage& m);
  void CMParentFontChanged(TMessage& m);
  void VXMSyncScrollBars(TMessage& m);
  void VXMCompositionRepaint(TMessage& m);
  // The inner control's table's handlers.
  void InnerCtlColor(TvxInnerMessage& m);
  void InnerCompositionRepaint(TvxInnerMessage& m);

  TvxContainerState lastState_ = csfNormal;
  TvxContainerStyle* cachedStyle_ = nullptr;
  bool refreshRequested_ = false;
  TWinControl* innerControl_ = nullptr;
  TvxWindowRegion innerRegion_;
  bool innerRepaintPending_ = false;
  bool clickFocusSuppressed_ = false;
  bool stateUpToDate_ = false;
  int innerAlignmentLock_ = 0;
  bool compositionPainting_ = false;
  int stateChangedGuard_ = 0;
  int stateUpdateCount_ = 0;
  bool ownRepaintPending_ = false;
  TvxSizeGripState sizeGrip_;
  bool applyingStyle_ = false;
  bool creating_ = true;
  std::function<void(int32_t, int32_t)> styleHandler_;
  TvxContainerStyleClass styleClass_;
  std::unique_ptr<TvxContainerStyles> styles_;
  std::unique_ptr<TvxContainerViewInfo> viewInfo_;
  std::vector<std::unique_ptr<TvxInnerControlLink>> innerLinks_;
};

// Whether a component is being destroyed.
inline bool vxIsComponentDestroying(const TComponent* component) { return component->IsDestroying(); }

// nil for nil; the control itself when it is a container; the container of
// an inner control; else nil.
TvxContainer* vxOwningContainerOf(TControl* control);
// The size grip between a container's mirrored scroll bars, relative to its
// inner control's window; empty unless both bars show.
TRect vxContainerSizeGripRect(TvxContainer* container);
TRect vxSizeGripRectOfInner(IvxContainerInnerControl* inner);
void vxPaintSizeGripSquare(TvxContainer* container, const TRect& r);
void vxPaintContainerSizeGrip(TvxContainer* container);

// --- Module ---------------------------------------------------------------------------------

// Binds the scroll-bar query, makes the open-popup list and installs the
// three thread hooks; the finalisation removes them.
void vxContainerInitialize();
void vxContainerFinalize();
