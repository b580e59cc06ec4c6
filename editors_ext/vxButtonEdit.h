// The button edit: the masked editor with one ellipsis button by default,
// the default button (Ctrl+Enter clicks it), whose click runs the
// properties' OnButtonClick. A loaded form's stored buttons replace the
// default one.
#pragma once

#include "editors/vxMaskEdit.h"

class TvxCustomButtonEditProperties : public TvxCustomMaskEditProperties {
 public:
  // The editor these properties make: TvxButtonEdit.
  TvxCustomEditClass GetEditControlClass() override;
  explicit TvxCustomButtonEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  static TvxCustomEditPropertiesClass ClassInfo();
};

class TvxButtonEditProperties : public TvxCustomButtonEditProperties {
 public:
  explicit TvxButtonEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo())
      : TvxCustomButtonEditProperties(owner, cls) {}
  static TvxCustomEditPropertiesClass ClassInfo();
};

class TvxCustomButtonEdit : public TvxCustomMaskEdit {
 public:
  explicit TvxCustomButtonEdit(TComponent* owner, TvxCustomEditClass cls = ClassInfo(), bool inplace = false)
      : TvxCustomMaskEdit(owner, cls, inplace) {}
  static TvxCustomEditClass ClassInfo();
  // The button style, its transparency and gradient buttons apply.
  TvxContainerStyleValues GetUnsupportedStyleValues() override;
  // A host types into it only while its text takes typing (no mask, not
  // read-only).
  bool IsPlainTextEditable() override { return CanEditText(); }
};

class TvxButtonEdit : public TvxCustomButtonEdit {
 public:
  explicit TvxButtonEdit(TComponent* owner, bool inplace = false) : TvxCustomButtonEdit(owner, ClassInfo(), inplace) {}
  static TvxCustomEditClass ClassInfo();
  TvxButtonEditProperties* Properties() const {
    return static_cast<TvxButtonEditProperties*>(TvxCustomEdit::Properties());
  }
  // The first read of a form clears the buttons, so the stored ones
  // replace the default button and a form that stores none gives none.
  void ReadState(TReader& reader) override;

 private:
  bool storedButtonsTaken_ = false;
};

// The button edit's module: its properties class in the registry (no
// filter helper).
void vxButtonEditInitialize();
void vxButtonEditFinalize();
