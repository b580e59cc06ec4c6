// The library's drag and drop inside a TvxControl, and the child components
// that live in a control. A press where the control allows it makes the
// operation pending; once the mouse leaves the drag-detect square it runs
// with the mouse captured, its object following every move; the release
// finishes it accepted, a key, WM_CANCELMODE or a lost capture cancel it.
#include "foundation/vxControlsBase.h"

#include "platform/ui/Forms.h"

// --- TvxDragAndDropObject -----------------------------------------------------------------

TvxDragAndDropObject::TvxDragAndDropObject(TvxControl* control) : control_(control), canvas_(control->vxCanvas()) {}

void TvxDragAndDropObject::SetDirty(bool value) {
  if (dirty_ == value) return;
  dirty_ = value;
  DirtyChanged();
}

TPoint TvxDragAndDropObject::GetClientCursorPoint() { return control_->ScreenToClient(vxGetCursorPosition()); }

void TvxDragAndDropObject::MoveTo(TPoint, bool& accepted) {
  dirty_ = false;
  Screen->SetCursor(CursorForAcceptance(accepted));
}

void TvxDragAndDropObject::Prepare() {
  currentPoint_ = previousPoint_ = GetClientCursorPoint();
  BeginOperation();
}

void TvxDragAndDropObject::Step(TPoint p, bool& accepted) {
  previousPoint_ = currentPoint_;
  currentPoint_ = p;
  MoveTo(p, accepted);
}

void TvxDragAndDropObject::Finish(bool accepted) {
  MarkDirtyOnEnd(accepted);
  EndOperation(accepted);
}

// --- TvxControl: drag and drop --------------------------------------------------------------

TvxDragAndDropObjectClass TvxControl::DragAndDropObjectClassRef() {
  return vxNewDragAndDropObject<TvxDragAndDropObject>;
}

TvxDragAndDropObject* TvxControl::CreateDragAndDropObject() { return DragAndDropObjectClassRef()(this); }

TvxDragAndDropObject* TvxControl::GetDragAndDropObject() {
  if (!dragAndDropObject_) dragAndDropObject_.reset(CreateDragAndDropObject());
  return dragAndDropObject_.get();
}

void TvxControl::SetDragAndDropState(TvxDragDropPhase phase) {
  if (dragAndDropPhase_ == phase) return;
  dragAndDropPhase_ = phase;
  if (phase == ddpIdle && !finishingDragAndDrop_) ResetMouseCapture();
}

bool TvxControl::IsInDragDetectArea(int x, int y) const { return vxIsPointInDragDetectArea(mouseDownPos_, x, y); }

bool TvxControl::IsWithinClickZone(int x, int y) { return DragMode() == dmManual || IsInDragDetectArea(x, y); }

void TvxControl::BeginDragAndDropOperation() {
  GetDragAndDropObject()->Prepare();
  SetMouseCapture(true);
  dragAndDropPrevCursor_ = Screen->Cursor();
  SetDragAndDropState(ddpActive);
}

void TvxControl::DragAndDropMove(TPoint p, bool& accepted) { GetDragAndDropObject()->Step(p, accepted); }

void TvxControl::FinishDragAndDrop(bool accepted) {
  if (finishingDragAndDrop_) return;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{finishingDragAndDrop_};
  finishingDragAndDrop_ = true;
  if (dragAndDropPhase_ == ddpActive)
    StopDragAndDrop(accepted);
  else
    SetDragAndDropState(ddpIdle);
  dragAndDropObject_.reset();
}

void TvxControl::StopDragAndDrop(bool accepted) {
  SetDragAndDropState(ddpIdle);
  Screen->SetCursor(dragAndDropPrevCursor_);
  SetMouseCapture(false);
  SetMouseCaptureObject(nullptr);
  GetDragAndDropObject()->Finish(accepted);
}

// --- TvxControlChildComponent ---------------------------------------------------------------------

TvxControlChildComponent::TvxControlChildComponent(TComponent* owner) : TvxComponent(owner) { InitializeHook(); }

TvxControlChildComponent::TvxControlChildComponent(TvxControlChildComponentCreateForControl, TvxControl* control,
                                                   bool assignOwner)
    : TvxControlChildComponent(assignOwner ? control->Owner() : nullptr) {
  SetOwningControl(control);
}

TvxControlChildComponent::~TvxControlChildComponent() {
  if (control_) control_->RemoveChildComponent(this);
}

TComponent* TvxControlChildComponent::GetParentComponent() const { return control_; }

TClass TvxControlChildComponentClass() {
  static const TClassInfo info("TvxControlChildComponent", TvxComponentClass());
  return &info;
}

void TvxControlChildComponent::SetParentComponent(TComponent* value) {
  if (auto* control = dynamic_cast<TvxControl*>(value)) control->AddChildComponent(this);
}

// --- The platform's drag and drop -----------------------------------------------------------

namespace {

// Whether the drag under way is over a library control. Its object is the
// drag session's, asked for when needed: a pointer kept here would outlive
// the object when a drag ends without a library control hearing of it (a
// platform control dropped on a library control, a source freed during
// its drag).
bool dragOverLibraryControl = false;

std::unique_ptr<TDragObject> NewVxDragControlObject(TControl* control) {
  return std::make_unique<TvxDragControlObject>(control);
}

std::unique_ptr<TDragImageList> NewVxDragImageList() { return std::make_unique<TvxDragImageList>(); }

}  // namespace

TDragObject* vxDragObjectOverLibraryControl() { return dragOverLibraryControl ? DragObject() : nullptr; }

TCursor TvxDragControlObject::GetDragCursor(bool accepted, int x, int y) {
  auto* control = dynamic_cast<TvxControl*>(Control());
  if (accepted && control && control->DragCopyRequested()) return crvxDragCopy;
  return TDragControlObject::GetDragCursor(accepted, x, y);
}

TvxDragControlObjectClass TvxControl::DragControlObjectClassRef() { return NewVxDragControlObject; }

TvxDragImageListClass TvxControl::DragImageListClassRef() { return NewVxDragImageList; }

bool TvxControl::DragCopyRequested() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// Past the drag-detect square the platform drag starts at once; a click or
// a cancel starts nothing.
void TvxControl::BeginAutomaticDrag(TPoint p) {
  if (!MouseCapture() || (IsInDesignMode() && !HandlesDesignClickAt(p.X, p.Y, 0)) || !AllowsPlatformDragAt(p)) return;
  if (vxDetectDragStart(Handle(), ClientToScreen(p)) == vxDragStartDrag) BeginDrag(true, -1);
}

void TvxControl::HandleStartDrag(std::unique_ptr<TDragObject>& dragObject) {
  dragOverLibraryControl = false;
  Update();
  TCustomControl::DoStartDrag(dragObject);
  if (!dragObject)
    if (TvxDragControlObjectClass make = DragControlObjectClassRef()) dragObject = make(this);
  if (dragObject && !AcceptsDragObject(dragObject.get())) {
    dragObject.reset();
    CancelDrag();
  }
}

void TvxControl::HandleDragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
  // The source a target hears of is the dragged control; the object is
  // the drag's own.
  if (TDragObject* object = DragObject(); object && object->Source() == source)
    dragOverLibraryControl = state != dsDragLeave;
  TCustomControl::DragOver(source, x, y, state, accept);
}

void TvxControl::HandleEndDrag(TObject* target, int x, int y) {
  dragOverLibraryControl = false;
  TCustomControl::DoEndDrag(target, x, y);
  dragImages_.reset();
}

void TvxControl::HandleStartDock(const TDragDockObject& dragObject) { TCustomControl::DoStartDock(dragObject); }

TDragImageList* TvxControl::ProvideDragImages() {
  if (!ShowsDragImage()) return nullptr;
  if (!dragImages_) {
    dragImages_ = DragImageListClassRef()();
    BuildDragImages(dragImages_.get());
  }
  return dragImages_->Count() > 0 ? dragImages_.get() : nullptr;
}

void TvxControl::BuildDragImages(TDragImageList* imageList) {
  const TSize size = GetDragImageSize();
  imageList->SetSize(size.cx, size.cy);
  if (size.cx == 0 || size.cy == 0) return;
  TBitmap bitmap;
  bitmap.SetSize(size.cx, size.cy);
  {
    TvxCanvas canvas(bitmap.Canvas());
    PaintDragImage(&canvas, TRect(0, 0, size.cx, size.cy));
  }
  imageList->AddMasked(&bitmap, bitmap.TransparentColor());
}

void TvxControl::HidePlatformDragImage() {
  TDragObject* object = vxDragObjectOverLibraryControl();
  if (!object) return;
  if (TDragImageList* images = object->GetDragImages()) images->HideDragImage();
}

void TvxControl::ShowPlatformDragImage() {
  TDragObject* object = vxDragObjectOverLibraryControl();
  if (!object) return;
  if (TDragImageList* images = object->GetDragImages()) images->ShowDragImage();
}
