// What the four wizard pages share: a borderless white form, maximized in
// the work area that embeds it, with the page's caption, the host that
// shows it, and a helper that places a child control.
#pragma once

#include "app/Fonts.h"
#include "app/WizardHost.h"
#include "platform/ui/Forms.h"

class TPageForm : public TForm {
 public:
  TPageForm(TComponent* owner, const char* caption, int clientWidth, int clientHeight);

  // The window that shows the page, handed over before the page shows; a
  // page never shown has none.
  void SetHost(IWizardHost* host) { host_ = host; }

 protected:
  IWizardHost* Host() const { return host_; }

  template <typename T>
  T* Make(TWinControl* parent, int left, int top, int width, int height) {
    T* control = new T(this);
    control->SetBounds(left, top, width, height);
    control->SetParent(parent);
    return control;
  }

 private:
  IWizardHost* host_ = nullptr;
};
