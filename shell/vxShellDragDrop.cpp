/*
 * Drags shell items out of a view and passes drops on a view to the shell's own drop targets.
 * vxShellDragItems gets a data object from the folder and runs the system's modal drag loop, with
 * TvxDropSource deciding when the loop ends. For drops, each TvxShellDropSite owns a
 * TvxShellDropTargetObject that is registered with OLE and relays every IDropTarget call back to
 * the site. The site asks the view which shell target lies under the pointer and keeps the dragged
 * data in data_ and that target in target_. As the pointer moves, it enters, forwards to and
 * leaves that target, adjusting the proposed effect on the way.
 */
#include "shell/vxShellDragDrop.h"

void vxApplyDefaultDropEffect(DWORD keyState, const TvxDragDropSettings* settings, DWORD* effect) {
  // An effect the source does not allow is never proposed: a target told
  // "move" for items the source only lets be copied would delete them
  // where they came from.
  const DWORD preferred = DWORD(settings->DefaultEffectValue());
  // With no modifier held, a proposal of DROPEFFECT_COPY | DROPEFFECT_MOVE and a default of
  // DROPEFFECT_MOVE give DROPEFFECT_MOVE. A proposal of DROPEFFECT_COPY alone stays as it is, and
  // so does any proposal while Ctrl is held.
  if (!(keyState & (MK_SHIFT | MK_CONTROL | MK_ALT)) && (*effect & preferred)) *effect = preferred;
}

// --- The drop source ------------------------------------------------------------------

HRESULT TvxDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  if (escapePressed) return DRAGDROP_S_CANCEL;
  // The drop comes only once neither the left nor the right button is held.
  if (!(keyState & (MK_LBUTTON | MK_RBUTTON))) return DRAGDROP_S_DROP;
  return S_OK;
}

HRESULT TvxDropSource::GiveFeedback(DWORD) { return DRAGDROP_S_USEDEFAULTCURSORS; }

bool vxShellDragItems(HWND window, IShellFolder* folder, const std::vector<PCItemIDList>& items,
                      const TvxDragDropSettings* settings, DWORD& effect) {
  // Set first, so every false return leaves DROPEFFECT_NONE.
  effect = DROPEFFECT_NONE;
  if (!folder || items.empty()) return false;
  std::vector<LPCITEMIDLIST> lists;
  for (PCItemIDList item : items) lists.push_back(vxNativePidl(item));
  TvxComPtr<IDataObject> data;
  // A success code that still yields no object also ends without a drag.
  if (FAILED(folder->GetUIObjectOf(window, UINT(lists.size()), lists.data(), IID_IDataObject, nullptr,
                                   reinterpret_cast<void**>(data.GetAddressOf()))) ||
      !data)
    return false;
  TvxComPtr<IDropSource> source;
  source.Attach(new TvxDropSource);
  // Once the loop has run the answer is true: effect then holds what the target did, and
  // DROPEFFECT_NONE after Escape.
  DoDragDrop(data.Get(), source.Get(), DWORD(settings->AllowedEffects()), &effect);
  return true;
}

// --- The drop target -----------------------------------------------------------------

const IID IID_IvxDropTarget = {0xF688E250, 0x96A6, 0x4222, {0xAF, 0x9D, 0x04, 0x9E, 0xB6, 0xE7, 0xD0, 0x5B}};

// The COM face of a site. Its references do not own the site: the view
// that holds the site does, and revokes the registration before it goes.
class TvxShellDropTargetObject : public IvxDropTarget {
 public:
  explicit TvxShellDropTargetObject(TvxShellDropSite* site) : site_(site) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IDropTarget || iid == IID_IvxDropTarget) {
      *object = static_cast<IvxDropTarget*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are fixed and never reach zero, so no Release deletes the object. The site's
  // unique_ptr alone decides how long it lives.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override {
    return site_->OleDragEnter(data, keyState, point, effect);
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override {
    return site_->OleDragOver(keyState, point, effect);
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override { return site_->OleDragLeave(); }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override {
    return site_->OleDrop(data, keyState, point, effect);
  }

 private:
  TvxShellDropSite* site_;
};

TvxShellDropSite::TvxShellDropSite() : object_(std::make_unique<TvxShellDropTargetObject>(this)) {}

TvxShellDropSite::~TvxShellDropSite() = default;

void TvxShellDropSite::RegisterDropTarget(HWND window) { RegisterDragDrop(window, object_.get()); }

// OLE is told first, so that no call arrives while the data object is dropped and any shell target
// is sent its DragLeave.
void TvxShellDropSite::RevokeDropTarget(HWND window) {
  RevokeDragDrop(window);
  data_.Reset();
  LeaveDropTarget();
}

void TvxShellDropSite::LeaveDropTarget() {
  if (target_) {
    target_->DragLeave();
    target_.Reset();
  }
  RemoveDropHighlight();
}

HRESULT TvxShellDropSite::EnterIfChanged(bool changed, DWORD keyState, POINTL point, DWORD* effect) {
  vxApplyDefaultDropEffect(keyState, DropSettings(), effect);
  if (!changed) return S_OK;
  // A copy goes to DragEnter, so the entered target's answer does not change the effect the
  // following DragOver or Drop proposes.
  DWORD entered = *effect;
  return target_->DragEnter(data_.Get(), keyState, point, &entered);
}

HRESULT TvxShellDropSite::OleDragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
  // Kept because DragOver gets no data object, yet a target found later during the drag must be
  // entered with one.
  data_ = data;
  FindDropTarget(TPoint(point.x, point.y));
  // S_OK with no effect refuses the drop here but keeps OLE sending DragOver, so a target found
  // later under the pointer can still take it.
  if (!target_) {
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  vxApplyDefaultDropEffect(keyState, DropSettings(), effect);
  return target_->DragEnter(data, keyState, point, effect);
}

HRESULT TvxShellDropSite::OleDragOver(DWORD keyState, POINTL point, DWORD* effect) {
  const bool changed = FindDropTarget(TPoint(point.x, point.y));
  if (!target_) {
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  const HRESULT entered = EnterIfChanged(changed, keyState, point, effect);
  return SUCCEEDED(entered) ? target_->DragOver(keyState, point, effect) : entered;
}

HRESULT TvxShellDropSite::OleDragLeave() {
  data_.Reset();
  LeaveDropTarget();
  return S_OK;
}

HRESULT TvxShellDropSite::OleDrop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
  data_ = data;
  const bool changed = FindDropTarget(TPoint(point.x, point.y));
  HRESULT result = S_OK;
  if (target_) {
    result = EnterIfChanged(changed, keyState, point, effect);
    if (SUCCEEDED(result)) {
      result = target_->Drop(data, keyState, point, effect);
      // The target has taken the drop: it expects no DragLeave now.
      target_.Reset();
    }
  } else {
    *effect = DROPEFFECT_NONE;
  }
  // Runs whether or not a target took the drop. After a taken drop target_ is already empty, so
  // LeaveDropTarget only removes the highlight; after a failed enter, the target still gets its
  // DragLeave.
  DropDone();
  data_.Reset();
  LeaveDropTarget();
  return result;
}
