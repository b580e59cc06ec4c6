// Frames: reusable composite controls. A frame class derives from TFrame,
// names itself (ClassName) and builds its child controls in its
// constructor; every instance placed on a form is one window of the class
// named after it, with its own copies of the children.
#pragma once

#include "platform/ui/Controls.h"

class TCustomFrame : public TWinControl {
 public:
  explicit TCustomFrame(TComponent* owner);
  const char* ClassName() const override { return "TCustomFrame"; }

 protected:
  void CreateParams(TCreateParams& params) override;
};

class TFrame : public TCustomFrame {
 public:
  explicit TFrame(TComponent* owner) : TCustomFrame(owner) {}
  const char* ClassName() const override { return "TFrame"; }
};
