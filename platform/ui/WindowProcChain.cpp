#include "platform/ui/WindowProcChain.h"

#include <algorithm>

#include "platform/ui/WndProcThunk.h"

// The hooks of one control or window, oldest first, the base procedure at
// the head. Dispatch runs the newest. Hooks removed while a dispatch runs
// are unlinked at once but freed only when the outermost dispatch returns,
// since the hook's own code may still be running (and pass the message on
// through its links); the controller keeps a list that lost its last hook
// that way until then.
class TvxWindowProcLinkedObjectList : public std::enable_shared_from_this<TvxWindowProcLinkedObjectList> {
 public:
  TvxWindowProcLinkedObjectList(TControl* control, HWND wnd) : control_(control), handle_(wnd) {}

  ~TvxWindowProcLinkedObjectList() {
    // The base procedure goes back only when ours is still the one in
    // place: a subclass someone made on top of ours keeps calling ours,
    // which then passes straight to the base procedure (see Dispatcher).
    // A control being destroyed is left alone: past its own destructor its
    // members (WindowProc among them) are gone.
    if (control_ && !controlDestroyed_ && !control_->IsDestroying()) {
      const auto* installed = control_->WindowProc().target<Dispatcher>();
      if (installed && installed->Owner == this) control_->SetWindowProc(baseProc_);
    }
    subclass_.reset();
  }

  TControl* Control() const { return control_; }
  HWND Handle() const { return handle_; }
  TvxWindowProcLinkedObject* Last() const { return last_; }

  // Puts the list's dispatcher in place of the current procedure and links
  // that procedure as the first object.
  void Install() {
    if (control_) {
      baseProc_ = control_->WindowProc();
      control_->SetWindowProc(Dispatcher{this, weak_from_this(), baseProc_});
    } else {
      subclass_ = std::make_unique<TWindowSubclass>(handle_, Dispatcher{this, weak_from_this(), nullptr});
      TWindowSubclass* subclass = subclass_.get();
      const HWND wnd = handle_;
      const WNDPROC previous = subclass->PreviousProc();
      baseProc_ = [wnd, previous](TMessage& m) { m.Result = CallWindowProcA(previous, wnd, m.Msg, m.WParam, m.LParam); };
    }
    Add(baseProc_);
  }

  TvxWindowProcLinkedObject* Add(TWndMethod proc) {
    auto object = std::make_unique<TvxWindowProcLinkedObject>();
    object->Control = control_;
    object->Handle = handle_;
    object->WindowProc = std::move(proc);
    object->Prev = last_;
    if (last_) last_->Next = object.get();
    last_ = object.get();
    objects_.push_back(std::move(object));
    return last_;
  }

  // Compares addresses only: a hook of a destroyed control is freed.
  bool Contains(const TvxWindowProcLinkedObject* object) const {
    return std::any_of(objects_.begin(), objects_.end(), [object](const auto& o) { return o.get() == object; });
  }

  // False when object is not in this list.
  bool Remove(TvxWindowProcLinkedObject* object) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [object](const auto& o) { return o.get() == object; });
    if (it == objects_.end()) return false;
    if (object->Prev) object->Prev->Next = object->Next;
    if (object->Next) object->Next->Prev = object->Prev;
    if (last_ == object) last_ = static_cast<TvxWindowProcLinkedObject*>(object->Prev);
    // Its own links stay as they were: a hook that unhooked itself may
    // still pass the message it is handling on to its Prev.
    if (dispatchDepth_ > 0) retired_.push_back(std::move(*it));
    objects_.erase(it);
    return true;
  }

  bool OnlyBaseLeft() const { return last_ && !last_->Prev; }
  bool Dispatching() const { return dispatchDepth_ > 0; }
  // The control is gone: there is no procedure to put back.
  void ControlDestroyed() { controlDestroyed_ = true; }

 private:
  // The procedure installed in the control or window. Without its list
  // (every hook removed while someone else's subclass sat on top) it passes
  // messages to the base procedure.
  struct Dispatcher {
    const TvxWindowProcLinkedObjectList* Owner;
    std::weak_ptr<TvxWindowProcLinkedObjectList> List;
    TWndMethod Fallback;
    void operator()(TMessage& m) const {
      if (auto list = List.lock()) return list->Dispatch(m);
      if (Fallback) Fallback(m);
    }
  };

  void Dispatch(TMessage& m) {
    struct Depth {
      TvxWindowProcLinkedObjectList& L;
      explicit Depth(TvxWindowProcLinkedObjectList& l) : L(l) { ++L.dispatchDepth_; }
      ~Depth() {
        if (--L.dispatchDepth_ == 0) L.retired_.clear();
      }
    } depth(*this);
    last_->WindowProc(m);
  }

  TControl* control_;
  HWND handle_;
  TWndMethod baseProc_;
  std::unique_ptr<TWindowSubclass> subclass_;
  std::vector<std::unique_ptr<TvxWindowProcLinkedObject>> objects_;
  std::vector<std::unique_ptr<TvxWindowProcLinkedObject>> retired_;
  TvxWindowProcLinkedObject* last_ = nullptr;
  int dispatchDepth_ = 0;
  bool controlDestroyed_ = false;
};

class TvxWindowProcController::TControlWatcher : public TComponent {
 public:
  explicit TControlWatcher(TvxWindowProcController& controller) : TComponent(nullptr), controller_(controller) {}

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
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
  auto it = std::find_if(lists_.begin(), lists_.end(), [control](const auto& l) { return l->Control() == control; });
  if (it == lists_.end()) return;
  // The list and its hooks go with the control (after the message being
  // dispatched, if any): their owners hear of the control's end themselves
  // and unhook nothing afterwards; one that still does finds no hook.
  (*it)->ControlDestroyed();
  if ((*it)->Dispatching()) retired_.push_back(*it);
  lists_.erase(it);
}

void TvxWindowProcController::FreeRetiredLists() {
  std::erase_if(retired_, [](const auto& list) { return !list->Dispatching(); });
}

TvxWindowProcLinkedObjectList* TvxWindowProcController::FindList(TControl* control, HWND wnd) const {
  for (const auto& list : lists_)
    if (control ? list->Control() == control : (!list->Control() && list->Handle() == wnd)) return list.get();
  return nullptr;
}

TvxWindowProcLinkedObject* TvxWindowProcController::HookControlWindowProc(TControl* control, TWndMethod windowProc) {
  if (!control) return nullptr;
  FreeRetiredLists();
  if (TvxWindowProcLinkedObjectList* list = FindList(control, nullptr)) return list->Add(std::move(windowProc));
  watcher_->FreeNotification(control);
  return AddHook(std::make_shared<TvxWindowProcLinkedObjectList>(control, nullptr), std::move(windowProc));
}

TvxWindowProcLinkedObject* TvxWindowProcController::HookHandleWindowProc(HWND wnd, TWndMethod windowProc) {
  if (!wnd) return nullptr;
  FreeRetiredLists();
  if (TvxWindowProcLinkedObjectList* list = FindList(nullptr, wnd)) return list->Add(std::move(windowProc));
  return AddHook(std::make_shared<TvxWindowProcLinkedObjectList>(nullptr, wnd), std::move(windowProc));
}

TvxWindowProcLinkedObject* TvxWindowProcController::AddHook(std::shared_ptr<TvxWindowProcLinkedObjectList> list,
                                                            TWndMethod windowProc) {
  list->Install();
  lists_.push_back(list);
  return list->Add(std::move(windowProc));
}

void TvxWindowProcController::UnhookWindowProc(TvxWindowProcLinkedObject*& linkedObject) {
  if (!linkedObject) return;
  FreeRetiredLists();
  // Looked up by address, never read: the hook may have gone with its
  // control.
  auto owner = std::find_if(lists_.begin(), lists_.end(), [linkedObject](const auto& l) { return l->Contains(linkedObject); });
  TvxWindowProcLinkedObjectList* list = owner == lists_.end() ? nullptr : owner->get();
  const bool removed = list && list->Remove(linkedObject);
  linkedObject = nullptr;
  if (!removed || !list->OnlyBaseLeft()) return;
  auto it = std::find_if(lists_.begin(), lists_.end(), [list](const auto& l) { return l.get() == list; });
  if (list->Control()) watcher_->RemoveFreeNotification(list->Control());
  if (list->Dispatching()) retired_.push_back(*it);
  lists_.erase(it);
}

void vxCallPreviousWindowProc(TvxWindowProcLinkedObject* linkedObject, TMessage& message) {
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
  if (state.Finalizing) return nullptr;
  if (!state.Controller) state.Controller = std::make_unique<TvxWindowProcController>();
  return state.Controller.get();
}

void vxWindowProcControllerInitialize() { ControllerState().Finalizing = false; }

void vxWindowProcControllerFinalize() {
  TControllerState& state = ControllerState();
  state.Finalizing = true;
  state.Controller.reset();
}
