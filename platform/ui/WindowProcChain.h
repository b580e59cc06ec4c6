// Hooks on a window procedure, any number on one control's WindowProc or
// one raw window's procedure, added and removed in any order: every layer
// that takes a window's messages before its owner does (a container's
// inner control, a skinned form, a dock site) chains through the one
// controller here, so that taking its hook off leaves the others' in place.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/ui/Controls.h"

struct TvxDoublyLinkedObject {
  virtual ~TvxDoublyLinkedObject() = default;
  TvxDoublyLinkedObject* Prev = nullptr;
  TvxDoublyLinkedObject* Next = nullptr;
};

// One hook: the procedure it installed, and the control or window it sits
// on. The hook's identity for vxCallPreviousWindowProc and unhooking.
struct TvxWindowProcLinkedObject : TvxDoublyLinkedObject {
  TControl* Control = nullptr;
  HWND Handle = nullptr;
  TWndMethod WindowProc;
};

class TvxWindowProcLinkedObjectList;

// Any number of hooks on the window procedure of one control (its
// WindowProc) or one raw window (its system procedure), added and removed
// in any order. The newest hook sees each message first and passes it on
// with vxCallPreviousWindowProc; the procedure that was there before the
// first hook comes back with the last unhook.
class TvxWindowProcController {
 public:
  TvxWindowProcController();
  ~TvxWindowProcController();

  // nullptr for a nil control or a 0 window.
  TvxWindowProcLinkedObject* HookControlWindowProc(TControl* control, TWndMethod windowProc);
  TvxWindowProcLinkedObject* HookHandleWindowProc(HWND wnd, TWndMethod windowProc);
  // Removes the hook and clears the variable; nothing for nil or a hook
  // this controller does not know (one that went with its destroyed
  // control).
  void UnhookWindowProc(TvxWindowProcLinkedObject*& linkedObject);

 private:
  class TControlWatcher;

  TvxWindowProcLinkedObjectList* FindList(TControl* control, HWND wnd) const;
  TvxWindowProcLinkedObject* AddHook(std::shared_ptr<TvxWindowProcLinkedObjectList> list, TWndMethod windowProc);
  void FreeRetiredLists();
  void ControlDestroyed(TControl* control);

  // Hears when a hooked control is destroyed with hooks still on it.
  std::unique_ptr<TControlWatcher> watcher_;
  std::vector<std::shared_ptr<TvxWindowProcLinkedObjectList>> lists_;
  // Lists whose last hook went while they were dispatching a message: freed
  // (and the base procedure put back) once that dispatch has returned.
  std::vector<std::shared_ptr<TvxWindowProcLinkedObjectList>> retired_;
};

// The process's one controller, made on first use; nullptr once the
// controls' finalisation has begun (callers that may run that late, a
// control freed at the program's end, check).
TvxWindowProcController* vxGetWindowProcController();
// The controls' start and finalisation: the second frees the controller
// (every window gets back the procedure it had before its hooks) and
// until the next start none is made.
void vxWindowProcControllerInitialize();
void vxWindowProcControllerFinalize();

// Passes message to the procedure installed before linkedObject.
void vxCallPreviousWindowProc(TvxWindowProcLinkedObject* linkedObject, TMessage& message);
