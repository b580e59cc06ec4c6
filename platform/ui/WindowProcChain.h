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
#include "platform/ui/WndProcThunk.h"

struct TvxDoublyLinkedObject {
  virtual ~TvxDoublyLinkedObject() = default;
  TvxDoublyLinkedObject* Prev = nullptr;
  TvxDoublyLinkedObject* Next = nullptr;
};

// A chain of objects it owns, Last the newest; freed from Last backwards.
class TvxDoublyLinkedObjectList {
 public:
  TvxDoublyLinkedObjectList() = default;
  virtual ~TvxDoublyLinkedObjectList() { Clear(); }
  TvxDoublyLinkedObjectList(const TvxDoublyLinkedObjectList&) = delete;
  TvxDoublyLinkedObjectList& operator=(const TvxDoublyLinkedObjectList&) = delete;

  TvxDoublyLinkedObject* Last() const { return last_; }
  // A new object (CreateLinkedObject) linked as the new last.
  virtual TvxDoublyLinkedObject* Add();
  virtual TvxDoublyLinkedObject* CreateLinkedObject() { return new TvxDoublyLinkedObject; }
  // Unlinks and frees object when it is in this list (its neighbours are
  // joined) and clears the variable; an object of another list stays.
  virtual void Remove(TvxDoublyLinkedObject*& object);
  void Clear();
  // Compares addresses only: nothing of object is read.
  bool Contains(const TvxDoublyLinkedObject* object) const;

 protected:
  // Takes object out of the chain without freeing it; its own links stay.
  bool Unlink(TvxDoublyLinkedObject* object);

 private:
  TvxDoublyLinkedObject* last_ = nullptr;
};

// One hook: the procedure it installed, and the control or window it sits
// on. The hook's identity for vxCallPreviousWindowProc and unhooking.
struct TvxWindowProcLinkedObject : TvxDoublyLinkedObject {
  TControl* Control = nullptr;
  HWND Handle = nullptr;
  TWndMethod WindowProc;
};

// Puts a list's dispatcher in place of a window procedure and the replaced
// one back. DefaultWindowProc answers a message as the replaced procedure
// does: it is the base of the list's chain.
class TvxSubclassingHelper {
 public:
  virtual ~TvxSubclassingHelper() = default;
  // An object bound to this helper's control or window.
  virtual TvxWindowProcLinkedObject* CreateLinkedObject() = 0;
  virtual void Restore() = 0;
  virtual void Replace(TWndMethod newProc) = 0;

  TWndMethod DefaultWindowProc;
};

// On a control's WindowProc property.
class TvxControlSubclassingHelper : public TvxSubclassingHelper {
 public:
  explicit TvxControlSubclassingHelper(TControl* control) : Control(control) {}
  TvxWindowProcLinkedObject* CreateLinkedObject() override;
  // The property gets DefaultWindowProc back only while the dispatcher is
  // still the one in place (a procedure someone set on top of it keeps
  // calling it), and never on a control past its destructor.
  void Restore() override;
  void Replace(TWndMethod newProc) override;
  void ControlDestroyed() { controlDestroyed_ = true; }
  bool IsControlDestroyed() const { return controlDestroyed_; }

  TControl* Control;

 private:
  // The list whose dispatcher Replace put in place.
  const void* installedOwner_ = nullptr;
  bool controlDestroyed_ = false;
};

// On a raw window's system procedure.
class TvxWin32SubclassingHelper : public TvxSubclassingHelper {
 public:
  explicit TvxWin32SubclassingHelper(HWND handle) : Handle(handle) {}
  TvxWindowProcLinkedObject* CreateLinkedObject() override;
  // The window gets ReplacedProc back when ours is still its procedure;
  // under a later subclass ours stays callable and passes every message on.
  void Restore() override;
  void Replace(TWndMethod newProc) override;

  HWND Handle;
  // The procedure made from the dispatcher, and the one it replaced.
  std::unique_ptr<TWindowSubclass> InstanceProc;
  WNDPROC ReplacedProc = nullptr;
};

// The hooks of one control or one window, oldest first, the base
// procedure's object at the head. Hooks removed while a message is being
// dispatched are unlinked at once but freed only when the outermost
// dispatch returns: the hook's own code may still be running and pass the
// message on through its links.
class TvxWindowProcLinkedObjectList : public TvxDoublyLinkedObjectList,
                                      public std::enable_shared_from_this<TvxWindowProcLinkedObjectList> {
 public:
  TvxWindowProcLinkedObjectList(TControl* control, HWND wnd);
  // The helper restores the base procedure before the objects go.
  ~TvxWindowProcLinkedObjectList() override;

  TvxWindowProcLinkedObject* CreateLinkedObject() override { return Helper->CreateLinkedObject(); }
  void Remove(TvxDoublyLinkedObject*& object) override;
  // The helper replaces the procedure with the dispatcher; the procedure it
  // replaced becomes the first object.
  virtual void Install();
  TvxWindowProcLinkedObject* AddHook(TWndMethod windowProc);

  bool OnlyBaseLeft() const { return Last() && !Last()->Prev; }
  bool Dispatching() const { return dispatchDepth_ > 0; }
  // The control is gone: there is no procedure to put back.
  void ControlDestroyed();
  bool IsControlDestroyed() const;

  TControl* const Control;
  const HWND Handle;
  std::unique_ptr<TvxSubclassingHelper> Helper;

  // The procedure the helper puts in place: it runs Last's.
  struct Dispatcher;

 private:
  void Dispatch(TMessage& message);

  std::vector<std::unique_ptr<TvxDoublyLinkedObject>> retired_;
  int dispatchDepth_ = 0;
};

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
  // Takes a list whose last hook went out of lists_: freed at once, or once
  // the message it is dispatching has returned.
  void RetireList(std::vector<std::shared_ptr<TvxWindowProcLinkedObjectList>>::iterator it);
  void FreeRetiredLists();
  void ControlDestroyed(TControl* control);
  // Stops watching control once no list, live or retired, sits on it.
  void ForgetControl(TControl* control);

  // Hears when a hooked control is destroyed with hooks still on it, or
  // while a retired list of it waits to put its procedure back.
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
