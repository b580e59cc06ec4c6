// The base control of the skinned library, TvxControl, and what it carries:
// its own painted scroll bars with the size grip between them, the
// process-wide settings controller that tells the bars when the system's
// scroll-bar sizes change, the middle-button scroll-anchor mode, the
// library's drag-and-drop protocol (an object that follows the mouse while
// the control holds the capture) and the child components that live inside
// a control. Every windowed control of the library that paints itself
// derives from TvxControl.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/vxClasses.h"
#include "foundation/vxControls.h"
#include "foundation/vxGraphics.h"
#include "foundation/vxLookAndFeels.h"
#include "foundation/vxScrollBar.h"
#include "platform/ClassRegistry.h"
#include "platform/Interfaces.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DragDrop.h"

class TvxControl;
class TvxControlScrollBar;
class TvxSizeGrip;

// Holds a weak link to an object for a scope: Alive() turns false once the
// object is destroyed meanwhile (by a handler the scope called).
class TvxObjectLinkScope {
 public:
  explicit TvxObjectLinkScope(TObject* object) : link_(vxNewObjectLink(object)) {}
  ~TvxObjectLinkScope() { vxFreeObjectLink(link_); }
  TvxObjectLinkScope(const TvxObjectLinkScope&) = delete;
  TvxObjectLinkScope& operator=(const TvxObjectLinkScope&) = delete;
  bool Alive() const { return link_->Ref != nullptr; }

 private:
  TvxObjectLink* link_;
};

// --- Interfaces the control asks of others ------------------------------------------

// An object that held the control's mouse capture hears that it lost it.
class IvxMouseCaptureClient : public IInterface {
 public:
  static constexpr TGUID IID = StringToGUID("{ACB73657-6066-4564-9A3D-D4D0273AA82F}");
  virtual void MouseCaptureLost() = 0;
};

// A child that decides itself whether its parent's invalidation reaches it.
class IvxTransparencyProvider : public IInterface {
 public:
  static constexpr TGUID IID = StringToGUID("{F4980C69-029E-4B14-B3AD-953DA5C18BE7}");
  virtual bool IsTransparentBackground() = 0;
};

// Whatever draws with a look-and-feel says which one.
class IvxLookAndFeelHolder : public IInterface {
 public:
  static constexpr TGUID IID = StringToGUID("{6065B58B-C557-4464-A67D-64183FD13F25}");
  virtual TvxLookAndFeel* GetLookAndFeel() = 0;
};

// --- Child components -------------------------------------------------------------------

// A component that belongs to a TvxControl (not owned by it): streamed as
// the control's child, and told when the control lets it go.
// The tag of TvxControlChildComponent's constructor for a control.
struct TvxControlChildComponentCreateForControl {};

class TvxControlChildComponent : public TvxComponent {
 public:
  static constexpr TvxControlChildComponentCreateForControl CreateForControl{};

  explicit TvxControlChildComponent(TComponent* owner);
  // With the control's owner as owner when assignOwner, else without one;
  // then SetOwningControl (control):
  //   new TvxControlChildComponent(TvxControlChildComponent::CreateForControl, control, true)
  TvxControlChildComponent(TvxControlChildComponentCreateForControl, TvxControl* control, bool assignOwner);
  ~TvxControlChildComponent() override;
  const char* ClassName() const override { return "TvxControlChildComponent"; }

  TvxControl* Control() const { return control_; }

  // The component is being destroyed.
  virtual bool InDestroyingState() const { return IsDestroying(); }
  // Called at the end of construction.
  virtual void InitializeHook() {}
  virtual void SetOwningControl(TvxControl* control) { control_ = control; }

  // The component's place in a form stream: under its control.
  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return control_ != nullptr; }
  // A TvxControl parent takes the child through AddChildComponent.
  void SetParentComponent(TComponent* value) override;

 private:
  TvxControl* control_ = nullptr;
};

// The child component's class, grouped with the controls for the form
// designer.
TClass TvxControlChildComponentClass();

// --- The library's drag and drop ------------------------------------------------------

// Follows one drag-and-drop inside a control: Prepare at the start, Step for
// every mouse move (a descendant's MoveTo decides the acceptance), Finish
// with the final acceptance. The control frees it after Finish.
class TvxDragAndDropObject : public TObject {
 public:
  explicit TvxDragAndDropObject(TvxControl* control);
  ~TvxDragAndDropObject() override = default;
  const char* ClassName() const override { return "TvxDragAndDropObject"; }

  TvxControl* Control() const { return control_; }
  TvxCanvas* Canvas() const { return canvas_; }
  bool Dirty() const { return dirty_; }
  // Calls DirtyChanged when the value changes.
  void SetDirty(bool value);
  TPoint CurrentPoint() const { return currentPoint_; }
  TPoint PreviousPoint() const { return previousPoint_; }

  void Prepare();
  void Step(TPoint p, bool& accepted);
  void Finish(bool accepted);

  virtual bool StartsImmediately() { return false; }

 protected:
  virtual void DirtyChanged() {}
  // The cursor position in the control's client coordinates.
  virtual TPoint GetClientCursorPoint();
  virtual TCursor CursorForAcceptance(bool accepted) { return accepted ? crDrag : crNoDrop; }
  virtual void EndOperation(bool /*accepted*/) {}
  virtual void BeginOperation() { DirtyChanged(); }
  virtual void MoveTo(TPoint p, bool& accepted);
  virtual void MarkDirtyOnEnd(bool /*accepted*/) { dirty_ = true; }

 private:
  TvxControl* control_;
  TvxCanvas* canvas_;
  bool dirty_ = false;
  TPoint currentPoint_{0, 0};
  TPoint previousPoint_{0, 0};
};

// What a class reference to a drag-and-drop object class does here: make one.
using TvxDragAndDropObjectClass = TvxDragAndDropObject* (*)(TvxControl* control);
template <class T>
TvxDragAndDropObject* vxNewDragAndDropObject(TvxControl* control) {
  return new T(control);
}

// --- The platform's drag and drop -----------------------------------------------------

// The platform drag object of a library control: the copy cursor when the
// drop would be accepted and the control asks for a copy.
class TvxDragControlObject : public TDragControlObject {
 public:
  using TDragControlObject::TDragControlObject;
  const char* ClassName() const override { return "TvxDragControlObject"; }
  TCursor GetDragCursor(bool accepted, int x, int y) override;
};

class TvxDragImageList : public TDragImageList {
 public:
  const char* ClassName() const override { return "TvxDragImageList"; }
};

// Class references of the two: factories.
using TvxDragControlObjectClass = std::unique_ptr<TDragObject> (*)(TControl* control);
using TvxDragImageListClass = std::unique_ptr<TDragImageList> (*)();

// The platform drag object over a library control now, or nullptr.
TDragObject* vxDragObjectOverLibraryControl();

// --- Built-in scroll bars ----------------------------------------------------------------

// One of the two bars a TvxControl places along its content area.
class TvxControlScrollBar : public TvxScrollBar {
 public:
  explicit TvxControlScrollBar(TComponent* owner);
  ~TvxControlScrollBar() override;
  const char* ClassName() const override { return "TvxControlScrollBar"; }

  bool IsShown() const { return Visible(); }
  void SetShown(bool value) { SetVisible(value); }
  TvxControlScrollBarParams& Pending() { return pending_; }
  const TvxControlScrollBarParams& Pending() const { return pending_; }
  void ApplyPendingParams();

  // The window procedure: with a weak link to the bar held, a left press
  // first focuses the parent (FocusParentOnPress); the message then goes on
  // only while the bar still exists.
  virtual void ProcessWindowMessage(TMessage& message);
  void WndProc(TMessage& message) final { ProcessWindowMessage(message); }
  void Dispatch(TMessage& message) override;

 protected:
  // Focuses the parent (when it takes the focus) as the bar is pressed.
  virtual void FocusParentOnPress();

 private:
  void CMDesignHitTest(TMessage& message);
  void WMLButtonDownFocusesParent(TMessage& message);

  TvxControlScrollBarParams pending_;
};

using TvxControlScrollBarClass = TvxControlScrollBar* (*)(TComponent* owner);
template <class T>
TvxControlScrollBar* vxNewControlScrollBar(TComponent* owner) {
  return new T(owner);
}

// The square between the two bars.
class TvxSizeGrip : public TCustomControl {
 public:
  explicit TvxSizeGrip(TComponent* owner);
  ~TvxSizeGrip() override;
  const char* ClassName() const override { return "TvxSizeGrip"; }

  TvxLookAndFeel* LookAndFeel() const { return lookAndFeel_.get(); }

  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;

 private:
  void WMEraseBkgnd(TMessage& message);

  std::unique_ptr<TvxCanvas> vxCanvas_;
  std::unique_ptr<TvxLookAndFeel> lookAndFeel_;
};

// Hears WM_SETTINGCHANGE for the non-client metrics on a hidden window and
// tells every control with built-in bars to read the bar sizes again.
class TvxSettingsController : public TObject {
 public:
  TvxSettingsController();
  ~TvxSettingsController() override;
  const char* ClassName() const override { return "TvxSettingsController"; }

  void Register(TvxControl* control);
  void Unregister(TvxControl* control);
  int ControlCount() const { return int(controls_.size()); }
  // The utility window; nullptr while no control is registered.
  HWND Window() const;

 protected:
  virtual void HandleMessage(TMessage& message);
  void DefaultAnswer(TMessage& message);
  void WMSettingChange(TMessage& message);

 private:
  class TWindow;
  std::vector<TvxControl*> controls_;
  std::unique_ptr<TWindow> window_;
};

// Made on first use; nullptr once the module is stopping.
TvxSettingsController* vxSettingsControllerInstance();
// Sent by a control to itself to read the system's bar sizes again.
constexpr UINT DXM_RECALCSCROLLBARS = 0x8065;

// The mode's cursor for a direction and the bars shown.
TCursor vxScrollAnchorCursor(TvxDirection direction, bool hBarShown, bool vBarShown);

// --- TvxControl -------------------------------------------------------------------------

// The base control: a TvxCanvas over its own canvas, an owned look-and-feel,
// built-in painted scroll bars, the library drag-and-drop, focus on click,
// a popup menu (a component with the library's popup-menu interface) whose
// shortcuts travel up the parents, and small notifications that descendants override instead of handling
// messages.
class TvxControl : public TCustomControl, public IvdResourceStringsListener, public IvxLookAndFeelHolder {
 public:
  explicit TvxControl(TComponent* owner);
  ~TvxControl() override;
  const char* ClassName() const override { return "TvxControl"; }

  TvxCanvas* vxCanvas() const { return canvas_.get(); }
  // The one look-and-feel that decides the control's painter
  // (ActiveLookAndFeel: a container's is its style's); the control's own
  // object follows it as the master of the built-in bars.
  TvxLookAndFeel* LookAndFeel() { return ActiveLookAndFeel(); }
  // Copies the values of value into LookAndFeel.
  void SetLookAndFeel(TvxLookAndFeel* value);
  // The platform control's one menu field: a popup menu or a library
  // popup-menu component.
  TComponent* PopupMenu() const { return PopupMenuComponent(); }
  // Anything but nil or a library popup-menu component is stored as nil.
  void SetPopupMenu(TComponent* value);
  TvxWantedKeys WantedKeys() const { return wantedKeys_; }
  void SetWantedKeys(TvxWantedKeys keys) { wantedKeys_ = keys; }

  TvxControlScrollBar* HScrollBar() const { return hScrollBar_; }
  TvxControlScrollBar* VScrollBar() const { return vScrollBar_; }
  TvxSizeGrip* SizeGrip() const { return sizeGrip_; }
  TvxDragDropPhase DragAndDropPhase() const { return dragAndDropPhase_; }
  TvxDragAndDropObject* DragAndDropObject() const { return dragAndDropObject_.get(); }
  bool MouseButtonPressed() const { return mouseButtonPressed_; }
  TObject* MouseCaptureObject() const { return mouseCaptureObject_; }
  TPoint MouseDownPos() const { return mouseDownPos_; }
  TCursor DefaultCursor() const { return defaultCursor_; }

  // Drag and drop.
  TvxDragAndDropObject* GetDragAndDropObject();
  void SetDragAndDropState(TvxDragDropPhase phase);
  void FinishDragAndDrop(bool accepted);
  bool IsInDragDetectArea(int x, int y) const;

  void SetMouseCaptureObject(TObject* object);
  // Nothing without a window.
  void InvalidateArea(const TRect& r, bool eraseBackground);
  static void InvalidateWithChildren(TWinControl* control, bool invalidateSelf, bool invalidateChildren);
  bool IsPopupMenuShortCutInChain(TMessage& keyMessage);

  // Built-in scroll bars.
  bool IsHScrollBarShown() const;
  bool IsVScrollBarShown() const;
  void ScrollContent(TvxDirection direction);
  void SetScrollBarParams(TScrollBarKind kind, int min, int max, int smallChange, int pageSize, int position,
                          bool allowShow, bool allowHide);
  void RebuildScrollBars();
  // Runs the middle-button mode now (a descendant or a test may start it).
  void ScrollAnchorMode();
  // The 20 ms timer of a running scroll-anchor mode (0 when none runs).
  static UINT_PTR ScrollAnchorTimerId();

  // Virtual operations, in the order descendants know them.
  virtual bool ShowContextMenu(TComponent* menu, int x, int y);
  virtual void NotifyDesignerOfChange();
  virtual void AfterMouseButtonPress(int button, int x, int y);
  virtual void PreMouseDownEvent(TMouseButton button, TShiftState shift, int x, int y) {}
  virtual void BringScrollBarsToFront();
  virtual void FinishMouseOperation();
  virtual int BorderThickness() { return 0; }
  virtual TRect GetControlBounds();
  virtual TRect GetContentArea();
  virtual TCursor CursorAtPoint(int x, int y) { return defaultCursor_; }
  virtual bool IsInDesignMode() { return IsDesigning(); }
  // The component is being destroyed / being loaded from a form stream.
  bool InDestroyingState() const { return IsDestroying(); }
  bool InLoadingState() const { return IsLoading(); }

  // Whether the focus is on the control or within it (a container's inner
  // control, a group's buttons): the one question for the control's focus,
  // which painting, clicks and keys ask.
  virtual bool HasInputFocus() { return Focused(); }
  // A window that is part of the control for the focus (a container's
  // inner control): the focus moving to or from it is no change.
  virtual bool IsOwnFocusWindow(HWND window) { return false; }
  // The control took the focus (after FocusStateChanged); a container hands
  // it on to its inner control.
  virtual void FocusTaken() {}
  virtual int WheelScrollKind();
  virtual TvxControlScrollBarClass ScrollBarClassRef(TScrollBarKind kind);
  virtual void AttachScrollBarsToWindow();
  virtual bool CanFocusOnClick();
  virtual bool CanFocusOnClickAt(int x, int y) { return CanFocusOnClick(); }
  virtual bool CanFocusOnScrollBarClick(TvxControlScrollBar* scrollBar) { return CanFocusOnClick(); }
  virtual bool WantsEraseBackground() { return false; }
  virtual bool IsInternalScrollControl(TControl* control);
  virtual bool NeedsFullRepaint() { return false; }
  virtual bool AdjustMouseForFocusMove() { return true; }
  virtual void HandleParentBackgroundSwitch() {}
  virtual TvxLookAndFeel* ActiveLookAndFeel() { return lookAndFeel_.get(); }
  virtual TvxLookAndFeelPainterClass CurrentPainter();
  virtual void HandleLookAndFeelChange(TvxLookAndFeel* sender, TvxLookAndFeelValues changedValues) {}
  virtual bool CanScrollWithoutBars(TvxDirection direction) { return false; }
  virtual TRect GetHScrollBarBounds();
  virtual TRect GetSizeGripBounds();
  virtual TRect GetVScrollBarBounds();
  virtual void CalculateScrollBarParams() {}
  virtual bool ScrollsByPixels(TScrollBarKind kind) { return false; }
  virtual bool HasBuiltInScrollBars() { return true; }
  virtual bool KeepScrollBarsOnTop() { return true; }
  virtual void ScrollContentBy(TScrollBarKind kind, TScrollCode scrollCode, int& scrollPos) {}
  virtual void PlaceScrollBars();
  virtual void RefreshScrollBarStates();
  virtual void UpdateScrollBars();
  virtual bool HandlesDesignClickAt(int x, int y, TShiftState shift) { return true; }
  virtual TvxDragAndDropObject* CreateDragAndDropObject();
  virtual TvxDragAndDropObjectClass DragAndDropObjectClassRef();
  virtual bool IsFocusableNow();
  virtual bool IsWithinClickZone(int x, int y);
  virtual void HandleResourceStringsChange() {}
  virtual void PaintDragImage(TvxCanvas* canvas, const TRect& rect) {}
  virtual TvxDragImageListClass DragImageListClassRef();
  virtual TSize GetDragImageSize() { return TSize{}; }
  // Base: while Ctrl is held.
  virtual bool DragCopyRequested();
  virtual bool ShowsDragImage() { return false; }
  virtual void BuildDragImages(TDragImageList* imageList);

  // Dynamic operations.
  virtual void AddChildComponent(TvxControlChildComponent* child) { child->SetOwningControl(this); }
  virtual void RemoveChildComponent(TvxControlChildComponent* child) { child->SetOwningControl(nullptr); }
  virtual void ResetMouseCapture();
  virtual bool AcceptsDesignTimeMouse(int x, int y, TShiftState shift);
  void NotifyMouseEnter(TControl* control) override;
  void NotifyMouseLeave(TControl* control) override;
  virtual bool AcceptsFocus() { return true; }
  virtual void ContentBoundsChanged();
  virtual void ColorPropertyChanged() {}
  virtual void CursorPropertyChanged() { defaultCursor_ = Cursor(); }
  virtual void FocusStateChanged();
  virtual void FontPropertyChanged() { Invalidate(); }
  virtual void TextPropertyChanged() {}
  virtual void VisiblePropertyChanged() {}
  virtual bool AllowsMouseDownUnfocused() { return false; }
  virtual void DragAndDropMove(TPoint p, bool& accepted);
  virtual void StopDragAndDrop(bool accepted);
  virtual bool CanBeginDragAndDropAt(TPoint p) { return false; }
  virtual void BeginDragAndDropOperation();
  virtual TvxDragControlObjectClass DragControlObjectClassRef();
  virtual bool AllowsPlatformDragAt(TPoint p) { return dragAndDropPhase_ == ddpIdle; }
  virtual bool AcceptsDragObject(TDragObject* dragObject) { return true; }
  // Around painting: the image of a platform drag over the control.
  void HidePlatformDragImage();
  void ShowPlatformDragImage();

  // Overrides of the platform's operations under the library's names.
  virtual void HandleComponentRemoval(TComponent* component, TOperation operation);
  virtual void AdjustWindowParams(TCreateParams& params);
  virtual void BuildWindow();
  virtual void ReleaseWindow();
  virtual void PaintWindowContents(HDC dc);
  virtual void PaintControl();
  virtual void HandleResize();
  // The resize query, asked before every new size (the platform's
  // CanResize): may change the size offered; false keeps the old one.
  virtual bool CanChangeSize(int& width, int& height) { return TCustomControl::CanResize(width, height); }
  // The context menu asked for at a client point ((-1, -1): from the
  // keyboard): OnContextPopup first, then, unless it was handled, PopupMenu.
  // Answers whether the request was handled.
  virtual bool HandleContextPopup(TPoint mousePos);
  // The wheel at a screen point: OnMouseWheel and its direction's event
  // first, then, unless they handled it, the content scrolls. Answers
  // whether the wheel was handled.
  virtual bool HandleMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
  virtual void HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void HandleMouseMove(TShiftState shift, int x, int y);
  virtual void HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y);
  // The platform's drag operations.
  virtual void HandleStartDrag(std::unique_ptr<TDragObject>& dragObject);
  virtual void HandleEndDrag(TObject* target, int x, int y);
  // A dock drag of the control begins: OnStartDock.
  virtual void HandleStartDock(const TDragDockObject& dragObject);
  virtual void HandleDragOver(TObject* source, int x, int y, TDragState state, bool& accept);
  virtual TDragImageList* ProvideDragImages();

  // The window procedure. A weak link to the control is held for the whole
  // call; the platform's window procedure brings the message to Dispatch,
  // whose handlers run what follows a press, a paint or a focus change only
  // while the control still exists and is not being destroyed.
  virtual void ProcessWindowMessage(TMessage& message);
  // The platform's menu: PopupMenu when it is a TPopupMenu, else nil.
  virtual TPopupMenu* PlatformPopupMenu() const;

  void WndProc(TMessage& message) final { ProcessWindowMessage(message); }
  void Dispatch(TMessage& message) override;

  // IvdResourceStringsListener, IvxLookAndFeelHolder.
  void TranslationChanged() override { HandleResourceStringsChange(); }
  TvxLookAndFeel* GetLookAndFeel() override { return ActiveLookAndFeel(); }

  TNotifyEvent OnFocusChanged;

 protected:
  void Notification(TComponent* component, TOperation operation) final;
  void CreateParams(TCreateParams& params) final;
  void CreateWnd() final;
  void DestroyWnd() final;
  void PaintWindow(HDC dc) final;
  void Paint() final;
  void Resize() final;
  bool CanResize(int& newWidth, int& newHeight) final { return CanChangeSize(newWidth, newHeight); }
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) final;
  void MouseMove(TShiftState shift, int x, int y) final;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) final;
  void DoContextPopup(TPoint mousePos, bool& handled) final { handled = HandleContextPopup(mousePos); }
  bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) final {
    return HandleMouseWheel(shift, wheelDelta, mousePos);
  }
  void DoStartDrag(std::unique_ptr<TDragObject>& dragObject) final { HandleStartDrag(dragObject); }
  void DoEndDrag(TObject* target, int x, int y) final { HandleEndDrag(target, x, y); }
  void DoStartDock(const TDragDockObject& dragObject) final { HandleStartDock(dragObject); }
  void DragOver(TObject* source, int x, int y, TDragState state, bool& accept) final {
    HandleDragOver(source, x, y, state, accept);
  }
  TDragImageList* GetDragImages() final { return ProvideDragImages(); }
  TPopupMenu* GetPopupMenu() const final { return PlatformPopupMenu(); }
  // The press is handled as any other; AfterMouseButtonPress starts the drag.
  bool BeginAutoDrag() final { return false; }

  // The platform's handling of the operations above, for descendants that
  // pass a case on.
  void InheritedPaint() { TCustomControl::Paint(); }
  // The platform's part of a context-menu request (OnContextPopup), for a
  // descendant that shows a menu of its own: answers whether it was handled.
  bool ContextPopupEventHandled(TPoint mousePos);
  // The control's own look-and-feel, master of its built-in bars.
  TvxLookAndFeel* OwnLookAndFeel() const { return lookAndFeel_.get(); }

 private:
  void CreateScrollBars();
  void DestroyScrollBars();
  void HandleScrollBarScroll(TObject* sender, TScrollCode scrollCode, int& scrollPos);
  void LookAndFeelChangedCallback(TvxLookAndFeel* sender, TvxLookAndFeelValues changedValues);
  void ReadSystemScrollBarSizes();
  void CalculateScrollBarWishes();
  void ReclaimScrollBarSpace();
  void PaintThroughBitmap(TMessage& message);
  // Message handlers (the table in Dispatch).
  void WMPaint(TMessage& message);
  void HandleEraseBackground(TMessage& message);
  void WMSetFocus(TMessage& message);
  void WMKillFocus(TMessage& message);
  bool FollowFocusMessage(TMessage& message);
  void WMLButtonDown(TMessage& message);
  void WMRButtonDown(TMessage& message);
  void WMMButtonDown(TMessage& message);
  void FollowButtonPress(TMessage& message, int button);
  void WMCancelMode(TMessage& message);
  void WMNCCalcSize(TMessage& message);
  void WMGetDlgCode(TMessage& message);
  void DXMRecalcScrollBars(TMessage& message);
  void CMVisibleChanged(TMessage& message);
  void CMColorChanged(TMessage& message);
  void CMFontChanged(TMessage& message);
  void CMCursorChanged(TMessage& message);
  void CMTextChanged(TMessage& message);
  void CMDesignHitTest(TMessage& message);
  void CMInvalidate(TMessage& message);
  void HandleKeyDown(TMessage& message);
  void CNSysKeyDown(TMessage& message);
  TPoint PressPoint(const TMessage& message);
  void BeginAutomaticDrag(TPoint p);

  bool calculatingScrollBarParams_ = false;
  std::unique_ptr<TvxCanvas> canvas_;
  TCursor defaultCursor_ = crDefault;
  std::unique_ptr<TvxDragAndDropObject> dragAndDropObject_;
  std::unique_ptr<TDragImageList> dragImages_;
  TCursor dragAndDropPrevCursor_ = crDefault;
  TvxDragDropPhase dragAndDropPhase_ = ddpIdle;
  bool finishingDragAndDrop_ = false;
  TvxControlScrollBar* hScrollBar_ = nullptr;
  bool initialHScrollBarVisible_ = false;
  bool initialVScrollBarVisible_ = false;
  bool scrollBarsStabilized_ = false;
  TvxWantedKeys wantedKeys_ = 0;
  std::unique_ptr<TvxLookAndFeel> lookAndFeel_;
  bool mouseButtonPressed_ = false;
  TObject* mouseCaptureObject_ = nullptr;
  TPoint mouseDownPos_{0, 0};
  TvxSizeGrip* sizeGrip_ = nullptr;
  bool updatingScrollBars_ = false;
  int nestedScrollBarUpdates_ = 0;
  TvxControlScrollBar* vScrollBar_ = nullptr;
  bool lastParentBackground_ = true;
};

// The base control's published properties, the ones every control of the
// library shares.
TClass TvxControlClass();

// Tells the designer that control's form changed (nothing without one).
void vxDesignerModified(TControl* control);

// Called by the control module's start and end.
void vxControlsBaseInitialize();
void vxControlsBaseFinalize();
