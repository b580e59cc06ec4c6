// OLE drag and drop of the inner shell views. A view is a drag source of
// shell items (the folder gives the data object) and a drop target that
// hands every drop to the shell: the item or folder under the pointer
// supplies its own IDropTarget, and the view only finds it, highlights it,
// adjusts the proposed effect to its drag-and-drop settings and forwards
// the calls. All of it runs on the UI thread, inside the system's modal
// drag loop.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/InterfacedObject.h"
#include "shell/vxShellCommon.h"

// Without Shift, Ctrl or Alt held the effect becomes the settings' default
// one, when the proposal allows it; otherwise the proposal stays.
void vxApplyDefaultDropEffect(DWORD keyState, const TvxDragDropSettings* settings, DWORD* effect);

// The drop source of a drag started in a view: Escape cancels, releasing
// the button that started the drag drops, and the system's cursors show.
class TvxDropSource final : public TInterfacedObject<IDropSource> {
 public:
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;
};

// Drags items (relative to folder) out of window with the settings'
// allowed effects; effect is what the drop did. False when the folder
// gives no data object (no drag starts).
bool vxShellDragItems(HWND window, IShellFolder* folder, const std::vector<PCItemIDList>& items,
                      const TvxDragDropSettings* settings, DWORD& effect);

// The views' drop-target interface: the system's IDropTarget under an
// identity of its own. Its references do not own the view.
struct IvxDropTarget : public IDropTarget {};
extern const IID IID_IvxDropTarget;

class TvxShellDropTargetObject;

// What both views share as drop targets. A view says which shell target
// lies under a point and how to highlight it; the forwarding is here.
class TvxShellDropSite {
 public:
  TvxShellDropSite();
  virtual ~TvxShellDropSite();
  TvxShellDropSite(const TvxShellDropSite&) = delete;
  TvxShellDropSite& operator=(const TvxShellDropSite&) = delete;

  // After the window is made, and before it is destroyed.
  void RegisterDropTarget(HWND window);
  void RevokeDropTarget(HWND window);

  // IDropTarget's calls, points in screen coordinates (named apart from
  // the platform's own drag of controls).
  HRESULT OleDragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect);
  HRESULT OleDragOver(DWORD keyState, POINTL point, DWORD* effect);
  HRESULT OleDragLeave();
  HRESULT OleDrop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect);

  IDropTarget* CurrentDropTarget() const { return target_.Get(); }
  bool DragInProgress() const { return data_ != nullptr; }

 protected:
  // Looks up the target at a screen point: a new one goes to target_ (the
  // old one left first with LeaveDropTarget) and highlighted. Answers
  // whether the target changed.
  virtual bool FindDropTarget(TPoint screen) = 0;
  virtual void RemoveDropHighlight() = 0;
  virtual const TvxDragDropSettings* DropSettings() = 0;
  // After a drop was handed on, before the target is left.
  virtual void DropDone() {}
  // Its DragLeave, released, the highlight removed.
  void LeaveDropTarget();

  TvxComPtr<IDropTarget> target_;

 private:
  // Whether the target (new or the same) is ready for DragOver or Drop:
  // a changed target is entered first.
  HRESULT EnterIfChanged(bool changed, DWORD keyState, POINTL point, DWORD* effect);

  TvxComPtr<IDataObject> data_;
  std::unique_ptr<TvxShellDropTargetObject> object_;
};
