/*
 * Chains hooks on the window procedure of a control or a bare window handle. Each window has one
 * list whose dispatcher replaces the window's procedure; the replaced procedure becomes the base
 * hook, and later hooks sit above it, the newest getting each message first and passing it down
 * through vxCallPreviousWindowProc. The process-wide controller finds or makes the list for a
 * hook, watches hooked controls through free notifications, and retires a list when unhooking
 * leaves OnlyBaseLeft true or its control goes. Hooks and lists removed during a dispatch stay
 * alive until that dispatch unwinds, so a hook may unhook itself mid-message.
 */
#include "platform/ui/WindowProcChain.h"

#include <algorithm>


// --- TvxDoublyLinkedObjectList ----------------------------------------------------

TvxDoublyLinkedObject* TvxDoublyLinkedObjectList::Add() {
  // The subclass's CreateLinkedObject makes the node; it becomes last_, and walks go from last_
  // back through Prev.
  TvxDoublyLinkedObject* object = CreateLinkedObject();
  object->Prev = last_;
  if (last_) last_->Next = object;
  last_ = object;
  return object;
}

bool TvxDoublyLinkedObjectList::Contains(const TvxDoublyLinkedObject* object) const {
  for (const TvxDoublyLinkedObject* o = last_; o; o = o->Prev)
    if (o == object) return true;
  return false;
}

bool TvxDoublyLinkedObjectList::Unlink(TvxDoublyLinkedObject* object) {
  // An object not in this list is left untouched and answers false; a linked one keeps its own
  // Prev and Next after unlinking.
  if (!object || !Contains(object)) return false;
  if (object->Prev) object->Prev->Next = object->Next;
  if (object->Next) object->Next->Prev = object->Prev;
  if (last_ == object) last_ = object->Prev;
  return true;
}

void TvxDoublyLinkedObjectList::Remove(TvxDoublyLinkedObject*& object) {
  // Deleted only when it was linked here; the caller's pointer is cleared either way.
  if (Unlink(object)) delete object;
  object = nullptr;
}

void TvxDoublyLinkedObjectList::Clear() {
  while (last_) {
    TvxDoublyLinkedObject* prev = last_->Prev;
    delete last_;
    last_ = prev;
  }
}

// --- The subclassing helpers ------------------------------------------------------

// The procedure a list puts in place. Without its list (every hook removed
// while someone else's procedure sat on top of it) it passes messages to
// the base procedure.
struct TvxWindowProcLinkedObjectList::Dispatcher {
  // Owner is only compared, to recognise this list's procedure; List is weak so that a dispatcher
  // left under another procedure finds its list gone and uses Fallback, the procedure it replaced.
  const TvxWindowProcLinkedObjectList* Owner;
  std::weak_ptr<TvxWindowProcLinkedObjectList> List;
  TWndMethod Fallback;
  void operator()(TMessage& m) const {
    if (auto list = List.lock()) return list->Dispatch(m);
    if (Fallback) Fallback(m);
  }
};

TvxWindowProcLinkedObject* TvxControlSubclassingHelper::CreateLinkedObject() {
  auto* object = new TvxWindowProcLinkedObject;
  object->Control = Control;
  return object;
}

void TvxControlSubclassingHelper::Replace(TWndMethod newProc) {
  using Dispatcher = TvxWindowProcLinkedObjectList::Dispatcher;
  DefaultWindowProc = Control->WindowProc();
  // A list's dispatcher is given the replaced procedure as its fallback, and the helper remembers
  // which list installed it.
  if (auto* dispatcher = newProc.target<Dispatcher>()) {
    installedOwner_ = dispatcher->Owner;
    dispatcher->Fallback = DefaultWindowProc;
  }
  Control->SetWindowProc(std::move(newProc));
}

void TvxControlSubclassingHelper::Restore() {
  using Dispatcher = TvxWindowProcLinkedObjectList::Dispatcher;
  if (controlDestroyed_ || Control->IsDestroying()) return;
  const auto* installed = Control->WindowProc().target<Dispatcher>();
  // Put back only while this list's dispatcher is still on top; a procedure set above it keeps its
  // place.
  if (installed && installed->Owner == installedOwner_) Control->SetWindowProc(DefaultWindowProc);
}

TvxWindowProcLinkedObject* TvxWin32SubclassingHelper::CreateLinkedObject() {
  auto* object = new TvxWindowProcLinkedObject;
  object->Handle = Handle;
  return object;
}

void TvxWin32SubclassingHelper::Replace(TWndMethod newProc) {
  InstanceProc = std::make_unique<TWindowSubclass>(Handle, std::move(newProc));
  ReplacedProc = InstanceProc->PreviousProc();
  const HWND wnd = Handle;
  const WNDPROC replaced = ReplacedProc;
  DefaultWindowProc = [wnd, replaced](TMessage& m) { m.Result = CallWindowProcA(replaced, wnd, m.Msg, m.WParam, m.LParam); };
}

void TvxWin32SubclassingHelper::Restore() { InstanceProc.reset(); }

// --- TvxWindowProcLinkedObjectList ------------------------------------------------

TvxWindowProcLinkedObjectList::TvxWindowProcLinkedObjectList(TControl* control, HWND wnd)
    : Control(control), Handle(wnd) {
  if (control)
    Helper = std::make_unique<TvxControlSubclassingHelper>(control);
  else
    Helper = std::make_unique<TvxWin32SubclassingHelper>(wnd);
}

TvxWindowProcLinkedObjectList::~TvxWindowProcLinkedObjectList() {
  Helper->Restore();
  Helper.reset();
  Clear();
}

void TvxWindowProcLinkedObjectList::Install() {
  // weak_from_this needs the list owned by a shared_ptr, as the controller makes it. The replaced
  // procedure becomes the first hook, the bottom of the chain.
  Helper->Replace(Dispatcher{this, weak_from_this(), nullptr});
  AddHook(Helper->DefaultWindowProc);
}

TvxWindowProcLinkedObject* TvxWindowProcLinkedObjectList::AddHook(TWndMethod windowProc) {
  auto* object = static_cast<TvxWindowProcLinkedObject*>(Add());
  object->WindowProc = std::move(windowProc);
  return object;
}

void TvxWindowProcLinkedObjectList::Remove(TvxDoublyLinkedObject*& object) {
  if (!Dispatching()) return TvxDoublyLinkedObjectList::Remove(object);
  // Its own links stay as they were: a hook that unhooked itself may still
  // pass the message it is handling on to its Prev.
  if (Unlink(object)) retired_.emplace_back(object);
  object = nullptr;
}

void TvxWindowProcLinkedObjectList::ControlDestroyed() {
  if (auto* helper = dynamic_cast<TvxControlSubclassingHelper*>(Helper.get())) helper->ControlDestroyed();
}

bool TvxWindowProcLinkedObjectList::IsControlDestroyed() const {
  auto* helper = dynamic_cast<const TvxControlSubclassingHelper*>(Helper.get());
  return helper && helper->IsControlDestroyed();
}

void TvxWindowProcLinkedObjectList::Dispatch(TMessage& m) {
  struct Depth {
    TvxWindowProcLinkedObjectList& L;
    explicit Depth(TvxWindowProcLinkedObjectList& l) : L(l) { ++L.dispatchDepth_; }
    ~Depth() {
      // Only the outermost dispatch frees the hooks retired during it, also when a hook throws,
      // since the destructor runs while unwinding.
      if (--L.dispatchDepth_ == 0) L.retired_.clear();
    }
  } depth(*this);
  // The newest hook sees the message first.
  static_cast<TvxWindowProcLinkedObject*>(Last())->WindowProc(m);
}

// --- TvxWindowProcController ------------------------------------------------------

class TvxWindowProcController::TControlWatcher : public TComponent {
 public:
  explicit TControlWatcher(TvxWindowProcController& controller) : TComponent(nullptr), controller_(controller) {}

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    // Only controls are registered for free notification here, so the component is a hooked
    // control.
    if (operation == opRemove) controller_.ControlDestroyed(static_cast<TControl*>(component));
  }

 private:
  TvxWindowProcController& controller_;
};

TvxWindowProcController::TvxWindowProcController() : watcher_(std::make_unique<TControlWatcher>(*this)) {}

TvxWindowProcController::~TvxWindowProcController() {
  // The lists go first: restoring a procedure must not call back here.
  lists_.clear();
  retired_.clear();
}

void TvxWindowProcController::ControlDestroyed(TControl* control) {
  // A retired list still puts the procedure back when it is freed: a
  // control that went meanwhile has none to take.
  for (const auto& list : retired_)
    if (list->Control == control) list->ControlDestroyed();
  // At most one active list per control exists, since HookControlWindowProc adds to a list it
  // finds.
  auto it = std::find_if(lists_.begin(), lists_.end(), [control](const auto& l) { return l->Control == control; });
  if (it == lists_.end()) return;
  // The list and its hooks go with the control (after the message being
  // dispatched, if any): their owners hear of the control's end themselves
  // and unhook nothing afterwards; one that still does finds no hook.
  (*it)->ControlDestroyed();
  RetireList(it);
}

void TvxWindowProcController::RetireList(std::vector<std::shared_ptr<TvxWindowProcLinkedObjectList>>::iterator it) {
  std::shared_ptr<TvxWindowProcLinkedObjectList> list = *it;
  lists_.erase(it);
  // A dispatching list waits in retired_ for FreeRetiredLists; an idle one is freed now, its
  // destructor restoring the procedure.
  if (list->Dispatching()) {
    retired_.push_back(std::move(list));
    return;
  }
  // A destroyed control is passed on as nullptr, so its free notification is not touched.
  TControl* control = list->IsControlDestroyed() ? nullptr : list->Control;
  list.reset();
  ForgetControl(control);
}

void TvxWindowProcController::FreeRetiredLists() {
  std::vector<TControl*> freed;
  // Controls are collected here and forgotten after the erase, when the freed lists no longer
  // count for ForgetControl.
  std::erase_if(retired_, [&freed](const auto& list) {
    if (list->Dispatching()) return false;
    if (!list->IsControlDestroyed()) freed.push_back(list->Control);
    return true;
  });
  for (TControl* control : freed) ForgetControl(control);
}

void TvxWindowProcController::ForgetControl(TControl* control) {
  if (!control) return;
  auto onControl = [control](const auto& l) { return l->Control == control; };
  // The notification is dropped only when no active or retired list still names the control.
  if (std::none_of(lists_.begin(), lists_.end(), onControl) && std::none_of(retired_.begin(), retired_.end(), onControl))
    watcher_->RemoveFreeNotification(control);
}

TvxWindowProcLinkedObjectList* TvxWindowProcController::FindList(TControl* control, HWND wnd) const {
  for (const auto& list : lists_)
    if (control ? list->Control == control : (!list->Control && list->Handle == wnd)) return list.get();
  return nullptr;
}

TvxWindowProcLinkedObject* TvxWindowProcController::HookControlWindowProc(TControl* control, TWndMethod windowProc) {
  if (!control) return nullptr;
  FreeRetiredLists();
  if (TvxWindowProcLinkedObjectList* list = FindList(control, nullptr)) return list->AddHook(std::move(windowProc));
  // Only control lists are watched; handle lists get no watcher.
  watcher_->FreeNotification(control);
  return AddHook(std::make_shared<TvxWindowProcLinkedObjectList>(control, nullptr), std::move(windowProc));
}

TvxWindowProcLinkedObject* TvxWindowProcController::HookHandleWindowProc(HWND wnd, TWndMethod windowProc) {
  if (!wnd) return nullptr;
  FreeRetiredLists();
  if (TvxWindowProcLinkedObjectList* list = FindList(nullptr, wnd)) return list->AddHook(std::move(windowProc));
  return AddHook(std::make_shared<TvxWindowProcLinkedObjectList>(nullptr, wnd), std::move(windowProc));
}

TvxWindowProcLinkedObject* TvxWindowProcController::AddHook(std::shared_ptr<TvxWindowProcLinkedObjectList> list,
                                                            TWndMethod windowProc) {
  // The dispatcher and base hook are installed before the list is recorded and the new hook goes
  // on top.
  list->Install();
  lists_.push_back(list);
  return list->AddHook(std::move(windowProc));
}

void TvxWindowProcController::UnhookWindowProc(TvxWindowProcLinkedObject*& linkedObject) {
  if (!linkedObject) return;
  FreeRetiredLists();
  // Looked up by address, never read: the hook may have gone with its
  // control.
  auto owner = std::find_if(lists_.begin(), lists_.end(), [linkedObject](const auto& l) { return l->Contains(linkedObject); });
  TvxWindowProcLinkedObjectList* list = owner == lists_.end() ? nullptr : owner->get();
  TvxDoublyLinkedObject* object = linkedObject;
  // The caller's pointer is cleared even when no list holds the hook.
  linkedObject = nullptr;
  if (list) list->Remove(object);
  const bool removed = list != nullptr;
  // A list for which OnlyBaseLeft holds after the removal is retired; freeing it gives the window
  // its procedure back.
  if (!removed || !list->OnlyBaseLeft()) return;
  RetireList(std::find_if(lists_.begin(), lists_.end(), [list](const auto& l) { return l.get() == list; }));
}

void vxCallPreviousWindowProc(TvxWindowProcLinkedObject* linkedObject, TMessage& message) {
  // The base hook's Prev is null, so passing on ends there; a hook removed mid-dispatch keeps its
  // links and can still pass on.
  if (auto* prev = static_cast<TvxWindowProcLinkedObject*>(linkedObject->Prev)) prev->WindowProc(message);
}

namespace {

// The controller from first use to the controls' finalisation; none is
// made again until they start once more.
struct TControllerState {
  bool Finalizing = false;
  std::unique_ptr<TvxWindowProcController> Controller;
};

TControllerState& ControllerState() {
  static TControllerState state;
  return state;
}

}  // namespace

TvxWindowProcController* vxGetWindowProcController() {
  TControllerState& state = ControllerState();
  // After finalisation every call answers nullptr until vxWindowProcControllerInitialize clears
  // the flag; no controller is made meanwhile.
  if (state.Finalizing) return nullptr;
  if (!state.Controller) state.Controller = std::make_unique<TvxWindowProcController>();
  return state.Controller.get();
}

void vxWindowProcControllerInitialize() { ControllerState().Finalizing = false; }

void vxWindowProcControllerFinalize() {
  TControllerState& state = ControllerState();
  state.Finalizing = true;
  // Freeing the controller frees its lists, which put the replaced procedures back.
  state.Controller.reset();
}
