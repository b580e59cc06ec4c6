// The base of a COM object whose references are counted: it starts with
// the one reference of its maker and frees itself at the last release.
// QueryInterface answers IUnknown and the interface I it implements.
#pragma once

#include <windows.h>

#include <atomic>

template <class I>
class TInterfacedObject : public I {
 public:
  virtual ~TInterfacedObject() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == __uuidof(I)) {
      *object = static_cast<I*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  TInterfacedObject() = default;

 private:
  std::atomic<ULONG> references_{1};
};
