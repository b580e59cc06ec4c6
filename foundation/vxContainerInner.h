// The container module's inner-control link: what an inner control says of
// itself, and the hook that joins it to its container.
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
#include "platform/ui/StandardControls.h"
#include "foundation/vxContainerViewInfo.h"

class TvxContainer;

// What an inner control says of itself: the control and the container that
// hosts it.
class IvxContainerInnerControl : public IInterface {
 public:
  static constexpr TGUID IID = StringToGUID("{1B111318-D9C9-4C35-9EFF-5D95793C0106}");
  virtual TWinControl* GetControl() = 0;
  virtual TWinControl* GetControlContainer() = 0;
};

// Joins an inner control to its container through one hook on the inner
// control's WindowProc, so that no inner control forwards anything itself.
// Before the inner control sees them: key messages (the popup-menu
// shortcuts, then the container's KeyDown, KeyPress and KeyUp, which may
// consume the key; Tab is the container's navigation and never a
// character), the mouse wheel (the container may take it), and every other
// message of the main inner control through the container's
// FilterInnerControlMessage, which may take it instead. After the
// inner control: its focus changes, its mouse presses, moves and releases
// in the container's client coordinates, and the mouse leaving it.
class TvxInnerControlLink {
 public:
  TvxInnerControlLink(TvxContainer* container, TWinControl* inner);
  ~TvxInnerControlLink();
  TvxInnerControlLink(const TvxInnerControlLink&) = delete;
  TvxInnerControlLink& operator=(const TvxInnerControlLink&) = delete;

  TWinControl* Inner() const { return inner_; }
  // The inner control is going away: the link passes its messages on
  // untouched until it is removed.
  void Forget() { inner_ = nullptr; }

 private:
  void Route(TMessage& m);
  void CallInner(TMessage& m);
  bool TakeKey(TMessage& m);
  bool TakeWheel(TMessage& m);
  void FollowFocus(const TMessage& m);
  void FollowMouse(const TMessage& m);
  bool DragsContainer(const TMessage& m) const;

  TvxContainer* container_;
  TWinControl* inner_;
  TvxWindowProcLinkedObject* hook_ = nullptr;
};
