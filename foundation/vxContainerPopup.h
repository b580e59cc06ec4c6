// The container module's drop-down popup window, and the thread hooks that
// close open popups when the user works elsewhere.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/vxClasses.h"
#include "foundation/vxContainerLayout.h"
#include "foundation/vxControls.h"
#include "foundation/vxControlsBase.h"
#include "foundation/vxGraphics.h"
#include "foundation/vxLookAndFeels.h"
#include "foundation/vxScrollBar.h"
#include "platform/ui/Forms.h"
#include "foundation/vxContainerInner.h"

// --- Popup-closing hooks and open popups ----------------------------------------------------

void vxRegisterOpenPopup(TvxCustomPopupWindow* popup);
void vxUnregisterOpenPopup(TvxCustomPopupWindow* popup);
bool vxIsPopupWindowOpen(TControl* control);
int vxOpenPopupCount();
TvxCustomPopupWindow* vxOpenPopup(int index);
// The next message wnd receives is dropped (answered 1), by a hook on the
// window's procedure chain that then takes itself off; swallows on several
// windows can overlap, and hooks others add meanwhile stay.
void vxSwallowNextMessage(HWND wnd);
bool vxControlOwnsWindow(TWinControl* control, HWND wnd, bool deep);
inline bool vxControlHasWindow(TWinControl* control, HWND wnd) { return vxControlOwnsWindow(control, wnd, false); }
bool vxIsWindowInsideControl(TWinControl* control, HWND wnd);
bool vxWindowInOwnerForm(TControl* control, HWND wnd);
// For a popup whose owner sits on an MDI child form: wnd is that form's MDI
// client, its frame, or lies in another child of the frame.
bool vxWindowInMdiFamily(TvxCustomPopupWindow* popup, HWND wnd);
HWND vxFirstNonChildAncestor(HWND wnd);
bool vxControlWindowVisible(TWinControl* control);
// Raised while a popup closes: the window hook drops CM_ACTIVATE and
// CM_DEACTIVATE meanwhile, so the owner form, which gets the activation
// back, fires neither OnActivate nor OnDeactivate. Raises nest.
void vxChangePopupActivationLock(bool lock);
bool vxPopupActivationLocked();
// Whether a popup is being shown (the hooks leave caption changes alone).
bool vxPopupShowing();
void vxSetPopupShowing(bool value);

// --- Popup window ------------------------------------------------------------------------------

// A drop-down form that belongs to an owner control: painted through a
// container style, fitted into the work area, optionally taking the focus
// and running its own message loop, and closed by the hooks when the user
// works elsewhere.
class TvxCustomPopupWindow : public TvxPopupWindow {
 public:
  explicit TvxCustomPopupWindow(TControl* ownerControl);
  ~TvxCustomPopupWindow() override;
  const char* ClassName() const override { return "TvxCustomPopupWindow"; }

  virtual bool CanFitToWorkArea() { return false; }
  virtual void NotifyClosed() { if (OnPopupClosed) OnPopupClosed(this); }
  virtual void NotifyClosing() { if (OnPopupClosing) OnPopupClosing(this); }
  virtual void NotifyShown() { if (OnPopupShown) OnPopupShown(this); }
  virtual void NotifyShowing() { if (OnPopupShowing) OnPopupShowing(this); }
  virtual bool ErasesBackground() { return false; }
  virtual bool IsPopupNavigationKey(uint16_t key) { return (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_F4; }
  virtual void CloseByModalResult() { HidePopup(); }
  // True claims a click that the mouse hook met outside the popup.
  virtual bool PreviewPopupMessage(HWND wnd, UINT msg, TPoint point, TShiftState shift) { return false; }
  virtual void StyleChanged(TObject* sender) {}
  virtual void FitToWorkArea(TPoint& p);
  virtual void ShowPopup(TWinControl* focusControl);
  void HidePopup() override;
  // With the activation lock raised: the owner form is not told it lost
  // the activation to its popup, nor the popup that it took it.
  void SetFocusedControl(TWinControl* control) override;
  TRect GetOwnerScreenBounds() override;
  void InheritOwnerFont() override {}

  void PostCloseRequest();
  bool IsOwnerVisible();
  bool IsClosingOnRequest() const { return closeRequestDepth_ != 0; }
  void ChangeCloseRequestDepth(int delta) { closeRequestDepth_ += delta; }
  bool IsOpen();

  bool TakesFocus() const { return takesFocus_; }
  void SetTakesFocus(bool value);
  bool FollowsTopMostOwner() const { return followsTopMostOwner_; }
  void SetFollowsTopMostOwner(bool value);
  bool RunsModalLoop() const { return runsModalLoop_; }
  void SetRunsModalLoop(bool value) { runsModalLoop_ = value; }
  TControl* OwnerControl() const { return ownerControl_; }
  TWinControl* FocusTarget() const { return focusTarget_; }
  TvxContainerStyle* Style() const { return style_.get(); }
  TvxContainerViewInfo* ViewInfo() const { return viewInfo_.get(); }
  // The client area: the view info's client rectangle once it has one.
  TRect ClientRect() final { return ClientAreaFromViewInfo(); }
  virtual TRect ClientAreaFromViewInfo();
  // A popup that is shown can take the focus.
  bool CanFocus() override { return Visible(); }
  // Open, taking the focus, and the focus on the popup or inside it.
  bool Focused() override;
  // The popup's own shortcuts first, then those of the owner control's
  // form.
  bool IsShortCut(TMessage& keyMessage) override;

  TNotifyEvent OnPopupClosed;
  TNotifyEvent OnPopupClosing;
  TNotifyEvent OnPopupShown;
  TNotifyEvent OnPopupShowing;

  // The work area at a point (the monitor's); tests put their own here.
  std::function<TRect(TPoint)> WorkAreaAt = vxGetWorkAreaAtPoint;

  void Dispatch(TMessage& message) override;

 protected:
  virtual TvxContainerStyleClass GetStyleClass();
  virtual TvxContainerViewInfoClass GetViewInfoClass();
  // Makes the view info of GetViewInfoClass anew: a descendant with a view
  // info class of its own calls it from its constructor.
  void RecreateViewInfo();
  void CreateParams(TCreateParams& params) override;
  // The window is made by CreatePopupHandle; a popup that takes no focus
  // is then put on the desktop.
  void CreateWnd() final;
  // The inherited window creation, with the popup in the open list for its
  // duration (unless it is open already), so that the hooks treat the
  // creation messages as a popup's.
  virtual void CreatePopupHandle();
  // After CM_MOUSEENTER and CM_MOUSELEAVE, with the control the message
  // names (the popup itself when it names none); the popup does nothing.
  virtual void HandleMouseEnter(TControl* control) {}
  virtual void HandleMouseLeave(TControl* control) {}
  void NotifyMouseEnter(TControl* control) final;
  void NotifyMouseLeave(TControl* control) final;
  void Paint() override;
  void VisibilityChanged() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void HandleDeactivate(HWND activated);

 private:
  void RecreateOpen();
  void RunModalLoop();
  // The message table's handlers.
  void WMActivate(TMessage& m);
  void WMActivateApp(TMessage& m);
  void WMEraseBkgnd(TMessage& m);
  void VXMClosePopup(TMessage& m);
  void VXMShowPopup(TMessage& m);

  bool takesFocus_ = true;
  int closeRequestDepth_ = 0;
  TWinControl* focusTarget_ = nullptr;
  bool followsTopMostOwner_ = false;
  bool runsModalLoop_ = true;
  TControl* ownerControl_;
  std::unique_ptr<TvxContainerStyle> style_;
  std::unique_ptr<TvxContainerViewInfo> viewInfo_;
};

// Control when it can take the focus and is a tab stop; else the popup's
// first tab stop; else the popup.
TWinControl* vxFirstFocusTarget(TvxCustomPopupWindow* popup, TWinControl* control);
