// One drag at a time: its session holds the source, the drag object, the
// target under the pointer and the hidden window that holds the capture.
// The session watches source and target with free notifications, so that
// either may be freed in the middle of a drag (a freed source ends the drag
// without telling anyone; a freed target is simply no longer under the
// pointer).
#include "platform/ui/DragDrop.h"

#include "platform/ui/Docking.h"

#include <cstdlib>


#include "platform/ui/UtilWindow.h"

// --- Drag objects --------------------------------------------------------------------

TCursor TDragObject::GetDragCursor(bool accepted, int, int) { return accepted ? TCursor(crDrag) : TCursor(crNoDrop); }

TCursor TDragControlObject::GetDragCursor(bool accepted, int, int) {
  return accepted ? control_->DragCursor() : TCursor(crNoDrop);
}

TDragImageList* TDragControlObject::GetDragImages() { return control_->GetDragImages(); }

void TDragControlObject::Finished(TObject* target, int x, int y, bool accepted) {
  if (!accepted) control_->DragCanceled();
  control_->DoEndDrag(target, x, y);
}

// --- Escape --------------------------------------------------------------------------

namespace {

thread_local TEscapeWatch* escapeWatch = nullptr;

}  // namespace

TEscapeWatch::TEscapeWatch(std::function<void()> onEscape)
    : onEscape_(std::move(onEscape)),
      hook_(SetWindowsHookExA(WH_KEYBOARD, KeyboardHook, nullptr, GetCurrentThreadId())),
      previous_(escapeWatch) {
  escapeWatch = this;
}

TEscapeWatch::~TEscapeWatch() {
  if (hook_) UnhookWindowsHookEx(hook_);
  escapeWatch = previous_;
}

// Bit 31 of the key data is clear while the key goes down. The key that
// went down as a drag ended comes up after it: only the press is taken.
LRESULT CALLBACK TEscapeWatch::KeyboardHook(int code, WPARAM wParam, LPARAM lParam) {
  TEscapeWatch* watch = escapeWatch;
  if (code != HC_ACTION || wParam != VK_ESCAPE || (lParam & (LPARAM(1) << 31)) || !watch)
    return CallNextHookEx(nullptr, code, wParam, lParam);
  // The handler may free the watch: it runs from a copy.
  const std::function<void()> onEscape = watch->onEscape_;
  if (onEscape) onEscape();
  return 1;
}

// --- The session ---------------------------------------------------------------------

namespace {

class TDragSession : public TComponent {
 public:
  TDragSession() : TComponent(nullptr) {}
  ~TDragSession() override { Close(); }

  bool Active() const { return source_ != nullptr; }
  TControl* Source() const { return source_; }
  TDragObject* Object() const { return object_.get(); }

  void Begin(TControl* source, bool immediate, int threshold) {
    source_ = source;
    source_->FreeNotification(this);
    threshold_ = threshold < 0 ? kDefaultDragThreshold : threshold;
    POINT p{};
    GetCursorPos(&p);
    start_ = TPoint(p.x, p.y);
    window_ = AllocateHWnd([this](TMessage& m) { WindowMessage(m); });
    escape_ = std::make_unique<TEscapeWatch>([this] { End(false); });
    SetCapture(window_);
    if (immediate) Start(start_);
  }

  // Ends the drag: over an accepting target it drops there when drop.
  void End(bool drop) {
    if (!Active() || ending_) return;
    ending_ = true;
    if (source_->DragKind() == dkDock) return EndDock(drop);
    TControl* target = drop && accepted_ ? target_ : nullptr;
    const TPoint at = target ? target->ScreenToClient(object_->DragPos) : TPoint();
    // A target that takes no drop hears the pointer leave while the drag
    // object still stands.
    if (!target) LeaveTarget();
    std::unique_ptr<TDragObject> object = std::move(object_);
    Close();
    if (object) {
      if (target) {
        object->Dropped = true;
        target->DragDrop(object->Source(), at.X, at.Y);
      }
      object->Finished(target, at.X, at.Y, target != nullptr);
    }
    ending_ = false;
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == target_) target_ = nullptr;
    if (component == source_) {
      // Nobody is left to tell: the drag just stops.
      source_ = nullptr;
      object_.reset();
      LeaveTarget();
      Close();
    }
  }

 private:
  static constexpr int kDefaultDragThreshold = 5;

  void WindowMessage(TMessage& m) {
    using B = TBaseCall;
    static constexpr TMessageEntry<TDragSession> table[] = {
        {WM_MOUSEMOVE, B::Instead, &TDragSession::PointerMoved},
        {WM_LBUTTONUP, B::Instead, &TDragSession::Dropped},
        {WM_RBUTTONDOWN, B::Instead, &TDragSession::Cancelled},
        {WM_CAPTURECHANGED, B::Instead, &TDragSession::Cancelled},
    };
    RunMessageTable(this, table, m.Msg, m, [this, &m] { DefaultUtilMessage(window_, m); });
  }

  void PointerMoved(TMessage& m) { Move(PointOf(m)); }

  void Dropped(TMessage& m) {
    if (object_) Move(PointOf(m));
    End(true);
  }

  void Cancelled(TMessage&) { End(false); }

  // A docking drag that ran and is dropped docks its control into the
  // dock site under the pointer, or floats it there when none takes it;
  // the control then hears where it went.
  void EndDock(bool drop) {
    TControl* control = source_;
    std::unique_ptr<TDragObject> object = std::move(object_);
    LeaveTarget();
    Close();
    ending_ = false;
    if (!object) return;
    TWinControl* site = drop ? DockSiteAt(object->DragPos, control) : nullptr;
    if (drop) {
      if (site) ManualDock(control, site);
      else ManualFloat(control, Bounds(object->DragPos.X, object->DragPos.Y, control->Width(), control->Height()));
    }
    const TPoint at = site ? site->ScreenToClient(object->DragPos) : TPoint();
    if (!site) control->DragCanceled();
    control->DoEndDock(site, at.X, at.Y);
  }

  // The innermost dock site under a screen point that is not the docked
  // control or inside it.
  static TWinControl* DockSiteAt(TPoint p, TControl* control) {
    TControl* under = TargetAt(p);
    TWinControl* site = dynamic_cast<TWinControl*>(under);
    if (!site && under) site = under->Parent();
    while (site && !site->DockSite()) site = site->Parent();
    for (TWinControl* up = site; up; up = up->Parent())
      if (up == control) return nullptr;
    return site;
  }

  TPoint PointOf(const TMessage& m) const {
    POINT p = m.Point();
    ClientToScreen(window_, &p);
    return TPoint(p.x, p.y);
  }

  void Start(TPoint p) {
    if (source_->DragKind() == dkDock) {
      TDragDockObject dock;
      dock.Control = source_;
      dock.DragStart = start_;
      dock.DockRect = Bounds(start_.X, start_.Y, source_->Width(), source_->Height());
      source_->DoStartDock(dock);
    } else {
      source_->DoStartDrag(object_);
    }
    if (!source_) return;  // freed by its own start handler
    if (!object_) object_ = std::make_unique<TDragControlObject>(source_);
    images_ = object_->GetDragImages();
    if (images_ && !images_->BeginDrag(0, p)) images_ = nullptr;
    Move(p);
  }

  void Move(TPoint p) {
    if (!object_) {
      if (std::abs(p.X - start_.X) < threshold_ && std::abs(p.Y - start_.Y) < threshold_) return;
      Start(p);
      return;
    }
    object_->DragPos = p;
    TControl* target = TargetAt(p);
    if (target != target_) {
      LeaveTarget();
      target_ = target;
      if (target_) target_->FreeNotification(this);
      accepted_ = Ask(dsDragEnter);
    } else {
      accepted_ = Ask(dsDragMove);
    }
    if (!object_) return;
    object_->DragTarget = target_;
    const TPoint local = target_ ? target_->ScreenToClient(p) : p;
    SetCursor(ControlsHost()->CursorHandle(object_->GetDragCursor(accepted_, local.X, local.Y)));
    if (images_) {
      images_->DragMove(p);
      if (target_ && (target_->ControlStyle() & csDisplayDragImage))
        images_->ShowDragImage();
      else
        images_->HideDragImage();
    }
  }

  bool Ask(TDragState state) {
    if (!target_ || !object_) return false;
    const TPoint local = target_->ScreenToClient(object_->DragPos);
    bool accept = false;
    target_->DragOver(object_->Source(), local.X, local.Y, state, accept);
    return accept;
  }

  void LeaveTarget() {
    if (target_ && object_) {
      Ask(dsDragLeave);
      if (target_) target_->RemoveFreeNotification(this);
    }
    target_ = nullptr;
    accepted_ = false;
  }

  // The innermost control under a screen point, graphic controls included.
  static TControl* TargetAt(TPoint p) {
    HWND window = WindowFromPoint(POINT{p.X, p.Y});
    TWinControl* control = nullptr;
    while (window && !(control = TWinControl::FindControl(window))) window = GetParent(window);
    if (!control) return nullptr;
    if (TControl* graphic = control->ControlAtPos(control->ScreenToClient(p), false, false)) return graphic;
    return control;
  }

  void Close() {
    escape_.reset();
    if (images_) images_->EndDrag();
    images_ = nullptr;
    if (source_) source_->RemoveFreeNotification(this);
    if (target_) target_->RemoveFreeNotification(this);
    source_ = nullptr;
    target_ = nullptr;
    accepted_ = false;
    if (HWND window = window_) {
      window_ = nullptr;
      if (GetCapture() == window) ReleaseCapture();
      DeallocateHWnd(window);
    }
  }

  TControl* source_ = nullptr;
  std::unique_ptr<TDragObject> object_;
  TControl* target_ = nullptr;
  bool accepted_ = false;
  bool ending_ = false;
  TDragImageList* images_ = nullptr;
  TPoint start_;
  int threshold_ = kDefaultDragThreshold;
  HWND window_ = nullptr;
  std::unique_ptr<TEscapeWatch> escape_;
};

TDragSession& Session() {
  static TDragSession session;
  return session;
}

}  // namespace

TDragObject* DragObject() { return Session().Object(); }

TControl* DragSource() { return Session().Source(); }

void CancelDrag() { Session().End(false); }

// --- The control's side --------------------------------------------------------------

void TControl::BeginDrag(bool immediate, int threshold) {
  TDragSession& session = Session();
  if (session.Active()) return;
  session.Begin(this, immediate, threshold);
}

bool TControl::BeginAutoDrag() {
  BeginDrag(false);
  return true;
}

bool TControl::Dragging() const { return Session().Source() == this; }

void TControl::EndDrag(bool drop) {
  if (Dragging()) Session().End(drop);
}

void TControl::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
  if (!OnDragOver) return;
  accept = true;
  OnDragOver(this, source, x, y, state, accept);
}

void TControl::DragDrop(TObject* source, int x, int y) {
  if (OnDragDrop) OnDragDrop(this, source, x, y);
}

void TControl::DoStartDrag(std::unique_ptr<TDragObject>& dragObject) {
  if (OnStartDrag) OnStartDrag(this, dragObject);
}

void TControl::DoEndDrag(TObject* target, int x, int y) {
  if (OnEndDrag) OnEndDrag(this, target, x, y);
}

void TControl::DoStartDock(const TDragDockObject& dragObject) {
  if (OnStartDock) OnStartDock(this, dragObject);
}

void TControl::DoEndDock(TObject* target, int x, int y) {
  if (OnEndDock) OnEndDock(this, target, x, y);
}
