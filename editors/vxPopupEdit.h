// The popup edit: a drop-down editor whose popup shows any control of the
// form. For one popup cycle the control leaves its parent, fills the
// popup's client area, and afterwards goes back exactly where it was.
#pragma once

#include "editors/vxDropDownEdit.h"

// The popup edit's popup: its 3-D border is always the ring pair that
// frames a client edge.
class TvxPopupEditPopupWindowViewInfo : public TvxCustomEditPopupWindowViewInfo {
 public:
  const char* ClassName() const override { return "TvxPopupEditPopupWindowViewInfo"; }
  void DrawBorder(TvxCanvas* canvas, TRect& r) override;
};

class TvxPopupEditPopupWindow : public TvxCustomEditPopupWindow {
 public:
  explicit TvxPopupEditPopupWindow(TvxContainer* edit);
  const char* ClassName() const override { return "TvxPopupEditPopupWindow"; }

 protected:
  TvxContainerViewInfoClass GetViewInfoClass() override;
};

class TvxCustomPopupEditProperties : public TvxCustomDropDownEditProperties {
 public:
  explicit TvxCustomPopupEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  ~TvxCustomPopupEditProperties() override;
  static TvxCustomEditPropertiesClass ClassInfo();
  void Assign(const TPersistent* source) override;

  // Not owned; cleared when the control is destroyed.
  TControl* PopupControl() const { return popupControl_; }
  void SetPopupControl(TControl* value);

  TvxCustomEditClass GetEditControlClass() override;
  TvxEditPopupWindowClass GetPopupWindowClass() override;
  bool HasPopup() override { return false; }
  bool PopupCapturesFocus() override { return true; }

 protected:
  void HandleComponentFreed(TComponent* component) override;

 private:
  TControl* popupControl_ = nullptr;
};

class TvxPopupEditProperties : public TvxCustomPopupEditProperties {
 public:
  explicit TvxPopupEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  static TvxCustomEditPropertiesClass ClassInfo();
};

class TvxCustomPopupEdit : public TvxCustomDropDownEdit {
 public:
  TvxCustomPopupEdit(TComponent* owner, TvxCustomEditClass cls = ClassInfo(), bool inplace = false);
  ~TvxCustomPopupEdit() override;
  static TvxCustomEditClass ClassInfo();
  TvxCustomPopupEditProperties* GetActiveProperties() {
    return static_cast<TvxCustomPopupEditProperties*>(ResolveActiveProperties());
  }
  // Ends the popup with reason (replacing one already recorded); the
  // window hides when the request arrives.
  virtual void CloseHostedPopup(TvxPopupCloseReason reason);

 protected:
  virtual void RestorePopupControl();
  virtual void SavePopupControlState();
  bool CanShowPopup() override { return GetActiveProperties()->PopupControl() != nullptr; }
  void PreparePopup() override;
  TWinControl* GetPopupFocusControl() override;
  TSize CalculatePopupSize() override;
  void PopupWindowClosed(TObject* sender) override;
  void SetLookupClientRect(const TRect& rect) override;
  void PositionPopupWindow() override;

 private:
  // The hosted control's place at home.
  struct TSavedPlace {
    TControl* Control = nullptr;
    TAlign Align = alNone;
    TRect Bounds;
    TWinControl* Parent = nullptr;
    bool Visible = false;
    bool IsForm = false;
    TBorderStyle BorderStyle = bsSizeable;
  };
  TSavedPlace saved_;
  std::unique_ptr<TvxFreeNotificator> placeWatch_;
};

class TvxPopupEdit : public TvxCustomPopupEdit {
 public:
  explicit TvxPopupEdit(TComponent* owner, bool inplace = false)
      : TvxCustomPopupEdit(owner, ClassInfo(), inplace) { Constructed(); }
  static TvxCustomEditClass ClassInfo();
  TvxPopupEditProperties* Properties() const {
    return static_cast<TvxPopupEditProperties*>(TvxCustomEdit::Properties());
  }
  bool IsPlainTextEditable() override { return CanEditText(); }
};
