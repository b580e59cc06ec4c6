// A form as the frame and document window of embedded objects activated in
// place: the OLE form object, made for a form on first request and kept
// until the form goes. It answers the in-place frame and window interfaces
// (IOleInPlaceFrame, IOleInPlaceUIWindow) with the form's window, takes
// no tool space and merges no menus, and remembers which control of the
// form holds the active in-place object.
//
// The object is reference counted: a server may hold it after its form is
// gone, and it then answers E_FAIL where it would need the form.
#pragma once

#include <ole2.h>

#include "platform/ui/Forms.h"

// The interface by which the OLE form object of a form is asked for.
// {CD02E1C0-52DA-11D0-9EA6-0020AF3D82DA}
struct IOleFormObject : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE OnDestroy() = 0;
  virtual HRESULT STDMETHODCALLTYPE OnResize() = 0;
};
__CRT_UUID_DECL(IOleFormObject, 0xCD02E1C0, 0x52DA, 0x11D0, 0x9E, 0xA6, 0x00, 0x20, 0xAF, 0x3D, 0x82, 0xDA)
extern const IID IID_IOleFormObject;

class TOleForm final : public IOleFormObject, public IOleInPlaceFrame {
 public:
  // The form's object, made when missing and create is true; nullptr for
  // no form.
  static TOleForm* Of(TCustomForm* form, bool create = true);

  TCustomForm* Form() const { return form_; }
  // The control whose embedded object is active in place, or none.
  TWinControl* ActiveOleControl() const { return activeOleControl_; }
  void SetActiveOleControl(TWinControl* control) { activeOleControl_ = control; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IOleFormObject: the form goes (the active object is let go), or its
  // size changed.
  HRESULT STDMETHODCALLTYPE OnDestroy() override;
  HRESULT STDMETHODCALLTYPE OnResize() override;
  // IOleWindow
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enterMode) override;
  // IOleInPlaceUIWindow
  HRESULT STDMETHODCALLTYPE GetBorder(LPRECT border) override;
  HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS widths) override;
  HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS widths) override;
  HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR name) override;
  // IOleInPlaceFrame
  HRESULT STDMETHODCALLTYPE InsertMenus(HMENU shared, LPOLEMENUGROUPWIDTHS widths) override;
  HRESULT STDMETHODCALLTYPE SetMenu(HMENU shared, HOLEMENU descriptor, HWND activeObject) override;
  HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU shared) override;
  HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR text) override;
  HRESULT STDMETHODCALLTYPE EnableModeless(BOOL enable) override;
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG message, WORD id) override;

  // The object the server made active in place, or none.
  IOleInPlaceActiveObject* ActiveObject() const { return activeObject_; }

 private:
  friend class TOleFormHolder;
  explicit TOleForm(TCustomForm* form) : form_(form) {}
  ~TOleForm();

  LONG references_ = 1;
  TCustomForm* form_;
  TWinControl* activeOleControl_ = nullptr;
  IOleInPlaceActiveObject* activeObject_ = nullptr;
};
