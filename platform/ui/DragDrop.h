// Dragging controls onto other controls. BeginDrag (or a press on a
// control whose DragMode is dmAutomatic) starts a drag: a hidden window
// takes the mouse capture, and until the button comes up every move asks
// the control under the pointer, through DragOver, whether it would accept
// the drop; the cursor and the drag image follow. The release drops on an
// accepting target (DragDrop) and ends the drag at the source (DoEndDrag
// with the target, or nullptr when nothing took it); Escape, the right
// button or a lost capture end it without a drop.
//
// A drag begun without immediate start waits until the pointer has moved
// Threshold pixels from the press on either axis; a release before that is
// no drag at all.
//
// A control of DragKind dkDock is dragged to be docked (Docking.h): its
// start and end come to DoStartDock and DoEndDock, the site it docked into
// as the target, in place of DoStartDrag and DoEndDrag.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "platform/ui/Controls.h"
#include "platform/ui/ImageLists.h"

// What is being dragged. The drag owns its object and frees it when the
// drag is over.
class TDragObject : public TObject {
 public:
  const char* ClassName() const override { return "TDragObject"; }
  // The cursor over a target that would (or would not) take the drop.
  virtual TCursor GetDragCursor(bool accepted, int x, int y);
  // The images that follow the pointer (nullptr: none).
  virtual TDragImageList* GetDragImages() { return nullptr; }
  // The drag is over: target took it at (x, y) in its client coordinates,
  // or nothing took it (target nullptr).
  virtual void Finished(TObject* target, int x, int y, bool accepted) {}
  // The object a target's DragOver and DragDrop are told about.
  virtual TObject* Source() { return this; }

  // Where the pointer is (screen) and the control it is over.
  TPoint DragPos;
  TControl* DragTarget = nullptr;
  bool Dropped = false;
};

// Dragging a control: targets hear of the control itself, and the control
// gives the cursor and the images.
class TDragControlObject : public TDragObject {
 public:
  explicit TDragControlObject(TControl* control) : control_(control) {}
  const char* ClassName() const override { return "TDragControlObject"; }
  TControl* Control() const { return control_; }
  TCursor GetDragCursor(bool accepted, int x, int y) override;
  TDragImageList* GetDragImages() override;
  void Finished(TObject* target, int x, int y, bool accepted) override;
  TObject* Source() override { return control_; }

 private:
  TControl* control_;
};

// While it lives, Escape pressed in this thread (the focus may be in any
// window: keys do not follow the mouse capture) goes no further and runs
// onEscape instead, which may free the watch. One watch at a time: a new
// one stands in for the one before until it goes.
class TEscapeWatch {
 public:
  explicit TEscapeWatch(std::function<void()> onEscape);
  ~TEscapeWatch();
  TEscapeWatch(const TEscapeWatch&) = delete;
  TEscapeWatch& operator=(const TEscapeWatch&) = delete;

 private:
  static LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam);

  std::function<void()> onEscape_;
  HHOOK hook_ = nullptr;
  TEscapeWatch* previous_ = nullptr;
};

// The drag under way (nullptr when none, or while it waits for the
// threshold).
TDragObject* DragObject();
// The control a drag or a pending drag started from.
TControl* DragSource();
// Ends the drag under way: dropping where it is when drop and a target
// accepts, else cancelling it.
void CancelDrag();
