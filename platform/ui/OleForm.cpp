/*
 * Implements the OLE form object and the hidden component that ties its life to a form. Of finds
 * the holder among the form's components or makes one. The holder's destructor lets go of the
 * active object and clears the form pointer before it drops its own reference. The in-place frame
 * calls answer with the form's client area, ask for no tool space and add no menus.
 */
#include "platform/ui/OleForm.h"

const IID IID_IOleFormObject = __uuidof(IOleFormObject);

// The form owns its object through this component: freed with the form, it
// lets the object go, which then forgets the form.
class TOleFormHolder final : public TComponent {
 public:
  // Made when asked for, not read: form streams leave it out.
  explicit TOleFormHolder(TCustomForm* form) : TComponent(form), object_(new TOleForm(form)) { SetSubComponent(true); }
  // The order matters: OnDestroy lets go of the active object while the form is still known,
  // clearing form_ makes later window calls fail, and only then is the holder's reference (the
  // initial count of 1) dropped.
  ~TOleFormHolder() override {
    object_->OnDestroy();
    object_->form_ = nullptr;
    object_->Release();
  }
  const char* ClassName() const override { return "TOleFormHolder"; }
  TOleForm* Object() const { return object_; }

 private:
  TOleForm* object_;
};

// A linear search of the form's components, in which the first holder found wins; a form has only
// one, since this function makes it.
TOleForm* TOleForm::Of(TCustomForm* form, bool create) {
  if (!form) return nullptr;
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* holder = dynamic_cast<TOleFormHolder*>(form->Components(i))) return holder->Object();
  return create ? (new TOleFormHolder(form))->Object() : nullptr;
}

TOleForm::~TOleForm() {
  if (activeObject_) activeObject_->Release();
}

// IUnknown and IOleFormObject answer with the same base pointer, so that every query for IUnknown
// gives one identity. The three window interfaces share the IOleInPlaceFrame base, which derives
// from both of the others.
HRESULT TOleForm::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IOleFormObject)
    *object = static_cast<IOleFormObject*>(this);
  else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame)
    *object = static_cast<IOleInPlaceFrame*>(this);
  else
    return *object = nullptr, E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG TOleForm::AddRef() { return ULONG(InterlockedIncrement(&references_)); }

// The count starts at 1, for the holder, so the object is deleted when the holder and every server
// have released it.
ULONG TOleForm::Release() {
  const LONG left = InterlockedDecrement(&references_);
  if (left == 0) delete this;
  return ULONG(left);
}

HRESULT TOleForm::OnDestroy() {
  activeOleControl_ = nullptr;
  return SetActiveObject(nullptr, nullptr);
}

HRESULT TOleForm::OnResize() {
  // With no active object, or with the form gone, there is nothing to resize, and the call still
  // succeeds.
  if (!activeObject_ || !form_) return S_OK;
  RECT client;
  GetClientRect(form_->Handle(), &client);
  return activeObject_->ResizeBorder(&client, static_cast<IOleInPlaceFrame*>(this), TRUE);
}

HRESULT TOleForm::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = form_ && form_->HandleAllocated() ? form_->Handle() : nullptr;
  return *window ? S_OK : E_FAIL;
}

HRESULT TOleForm::ContextSensitiveHelp(BOOL) { return S_OK; }

HRESULT TOleForm::GetBorder(LPRECT border) {
  if (!border) return E_POINTER;
  if (!form_ || !form_->HandleAllocated()) return E_FAIL;
  GetClientRect(form_->Handle(), border);
  return S_OK;
}

namespace {

// A null pointer counts as asking for no space, the same as four zero widths.
bool NoSpace(LPCBORDERWIDTHS widths) {
  return !widths || (widths->left == 0 && widths->top == 0 && widths->right == 0 && widths->bottom == 0);
}

}  // namespace

// The form keeps no room for an object's tools.
HRESULT TOleForm::RequestBorderSpace(LPCBORDERWIDTHS widths) {
  return NoSpace(widths) ? S_OK : INPLACE_E_NOTOOLSPACE;
}

HRESULT TOleForm::SetBorderSpace(LPCBORDERWIDTHS widths) {
  return NoSpace(widths) ? S_OK : OLE_E_INVALIDRECT;
}

// The new object is AddRef'd before the old one is released, so setting the same object again
// never frees it in between.
HRESULT TOleForm::SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) {
  if (object) object->AddRef();
  if (activeObject_) activeObject_->Release();
  activeObject_ = object;
  return S_OK;
}

// The form adds no menus of its own to an object's.
HRESULT TOleForm::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS widths) {
  if (!widths) return E_POINTER;
  // Only the even groups belong to the container; they are set to zero, and the odd groups stay
  // the object's.
  widths->width[0] = widths->width[2] = widths->width[4] = 0;
  return S_OK;
}

HRESULT TOleForm::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
HRESULT TOleForm::RemoveMenus(HMENU) { return S_OK; }
HRESULT TOleForm::SetStatusText(LPCOLESTR) { return S_OK; }
HRESULT TOleForm::EnableModeless(BOOL) { return S_OK; }
// S_FALSE means the form has no accelerator for the key, so the object handles it.
HRESULT TOleForm::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }
