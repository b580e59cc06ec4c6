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
#include "foundation/vxContainerViewInfo.h"

class TvxContainer;
class TvxCustomInnerListBox;

// What an inner control says of itself: the control and the container that
// hosts it.
class IvxContainerInnerControl : public IInterface {
 public:
  static constexpr TGUID IID = StringToGUID("{1B111318-D9C9-4C35-9EFF-5D95793C0106}");
  virtual TWinControl* GetControl() = 0;
  virtual TWinControl* GetControlContainer() = 0;
};

// A message of an inner control on its way through the link to the inner
// control: what the link's and the container's tables see of it.
class TvxInnerMessage {
 public:
  TvxInnerMessage(TMessage& message, TvxContainer* container, TWinControl* inner, TvxWindowProcLinkedObject* hook);
  TvxInnerMessage(const TvxInnerMessage&) = delete;
  TvxInnerMessage& operator=(const TvxInnerMessage&) = delete;

  TMessage& Message;
  TvxContainer* Container() const { return container_; }
  TWinControl* Inner() const { return inner_; }
  // The inner control's own handling (and the hooks set on it before the
  // link's).
  void CallInner() { vxCallPreviousWindowProc(hook_, Message); }
  // Whether the container and the inner control outlived the handling so
  // far and neither is being destroyed: a handler that runs after the
  // inner control asks before it touches either (or the link, which goes
  // with them).
  bool PartiesLive() const;

 private:
  TvxContainer* container_;
  TWinControl* inner_;
  TvxWindowProcLinkedObject* hook_;
  TvxObjectLinkScope containerAlive_, innerAlive_;
};

// One entry of a table of an inner control's messages: the message, the
// handler, and whether the rest of the way (the base class's table, in the
// end the inner control itself) runs before the handler, after it, or not
// at all. The rule is a control's own message table's (Controls.h): an
// Instead handler is the one place that may still pass the message on.
template <class C>
struct TvxInnerMessageEntry {
  UINT Msg;
  TBaseCall Base;
  void (C::*Handler)(TvxInnerMessage&);
};

// A container's table of its inner control's messages, in its override of
// TvxContainer::FilterInnerControlMessage; a message without an entry goes to
// the base class's table.
template <class Base, class C, size_t N>
void vxDispatchInnerMessageTable(C* self, const TvxInnerMessageEntry<C> (&table)[N], TvxInnerMessage& m) {
  RunMessageTable(self, table, m.Message.Msg, m, [self, &m] { self->Base::FilterInnerControlMessage(m); });
}

// Joins an inner control to its container through one hook on the inner
// control's WindowProc, so that no inner control forwards anything itself.
// The link's own table runs first, for every control linked:
// - before the inner control sees them, key messages (the popup-menu
//   shortcuts, then the container's KeyDown, KeyPress and KeyUp, which may
//   consume the key; Tab is the container's navigation and never a
//   character) and the mouse wheel (the container may take it);
// - after the inner control, its focus changes, its mouse presses, moves
//   and releases in the container's client coordinates, the mouse leaving
//   it, and its dialog codes (the keys the container says it wants).
// What it leaves is offered, for the container's main inner control, to the
// container (OfferInnerDefaultMessage), whose own table of its inner
// control's messages (FilterInnerControlMessage: the scroll bars' and the
// size grip's following, what an editor asks leave for) ends at the control;
// another linked control's, and one the container declines, go straight to
// the control.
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
  void Route(TMessage& message);
  void PassOn(TvxInnerMessage& m);
  bool DragsContainer() const;
  TvxCustomInnerListBox* ListBox() const;

  // The link's table's handlers. Each stands instead of the rest of the
  // way and passes the message on itself, so that what follows the inner
  // control runs only once the parties are known to have outlived it.
  void LinkKeyDown(TvxInnerMessage& m);
  void LinkKeyUp(TvxInnerMessage& m);
  void PassKey(TvxInnerMessage& m, uint16_t key);
  void LinkChar(TvxInnerMessage& m);
  void LinkWheel(TvxInnerMessage& m);
  void FollowSetFocus(TvxInnerMessage& m);
  void FollowKillFocus(TvxInnerMessage& m);
  void FollowMove(TvxInnerMessage& m);
  template <TMouseButton Button, bool Double>
  void FollowPress(TvxInnerMessage& m);
  // The left press and double click, or the container's automatic drag
  // in their place.
  void FollowLeftPress(TvxInnerMessage& m);
  void FollowLeftDoubleClick(TvxInnerMessage& m);
  template <TMouseButton Button>
  void FollowRelease(TvxInnerMessage& m);
  void FollowMouseLeave(TvxInnerMessage& m);
  void FollowDialogCodes(TvxInnerMessage& m);
  void FollowClick(TvxInnerMessage& m);
  // The inner control's point of a mouse message in the container's client
  // coordinates (a list box of the container module's: moved by its Left
  // and Top).
  TPoint ContainerPoint(const TMessage& m) const;
  void PressContainer(TMouseButton button, TShiftState shift, const TMessage& m);

  TvxContainer* container_;
  TWinControl* inner_;
  TvxWindowProcLinkedObject* hook_ = nullptr;
};
