// The binding of an edit to its data (the standalone binding keeps none),
// the simpler binding of the views that share the editor base, and the
// deferral of an edit's change events. Files: vxEditDataBinding.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "editors/vxEditProperties.h"
#include "platform/ui/Actions.h"

class TvxCustomEdit;

// The binding of an edit to its data. This one is the standalone binding:
// it keeps no data and answers from the edit's own state, and supplies the
// provider of an edit bound to nothing.
class TvxEditDataBinding : public TPersistent {
 public:
  TvxEditDataBinding(TvxCustomEdit* edit, std::unique_ptr<TvxCustomEditDefaultValuesProvider> provider = nullptr);
  ~TvxEditDataBinding() override;
  const char* ClassName() const override { return "TvxEditDataBinding"; }

  TvxCustomEdit* Edit() const { return edit_; }
  IvxEditDefaultValuesProvider* QueryDefaultValuesProvider() const { return provider_.get(); }
  bool HasDataAvailable() const { return provider_->HasData(); }
  void ApplyDisplayValue(const Variant& v);

  virtual void HandleDefaultValuesChange();
  virtual Variant GetDisplayValue();
  virtual bool IsInEditMode();
  virtual bool IsValueModified();
  virtual Variant GetStoredValue();
  virtual bool IsDataReadOnly() { return !HasDataAvailable(); }
  virtual bool IsDataControlAttached() { return false; }
  virtual void RevertValue();
  virtual void ShowDisplayValue(const Variant& v) { ApplyDisplayValue(v); }
  virtual bool EnterEditMode();
  virtual void StoreValue(const Variant&) {}
  virtual bool CanReloadValue();
  virtual bool HasDataForDisplay() { return HasDataAvailable(); }
  virtual bool CanPostValue() { return IsValueModified(); }
  // The standalone binding executes and updates no actions.
  virtual bool ExecuteControlAction(TBasicAction*) { return false; }
  virtual bool UpdateControlAction(TBasicAction*) { return false; }
  virtual void HandleDataEdit();
  virtual void RefreshEditDisplay();
  virtual void ReconnectData() {}

 protected:
  TPersistent* GetOwner() const override;

 private:
  TvxCustomEdit* edit_;
  std::unique_ptr<TvxCustomEditDefaultValuesProvider> provider_;
};

// The simpler binding of the views that share the editor base without
// being editors: a read-only state and three callbacks of its owner.
class TvxCustomDataBinding : public TPersistent {
 public:
  TvxCustomDataBinding(TComponent* owner, TComponent* dataComponent) : owner_(owner), dataComponent_(dataComponent) {}
  const char* ClassName() const override { return "TvxCustomDataBinding"; }
  TComponent* DataComponent() const { return dataComponent_; }

  virtual void NotifyDataChanged(intptr_t a, intptr_t b);
  virtual void NotifyStateChanged();
  virtual bool GetReadOnlyState() { return readOnly_; }
  // A different state is stored and announced.
  virtual void SetReadOnlyState(bool value);
  virtual void RequestDataUpdate();
  virtual bool CanModifyData() { return !GetReadOnlyState(); }
  virtual Variant GetStoredValue() { return Null(); }
  virtual bool IsControlReadOnly() { return GetReadOnlyState(); }
  virtual bool CanEditData() { return CanModifyData(); }
  virtual bool ExecuteControlAction(TBasicAction*) { return false; }
  virtual bool UpdateControlAction(TBasicAction*) { return false; }
  // Fixed answers and empty hooks of a binding to no data.
  virtual bool DefaultFalseQuery() { return false; }
  virtual bool DefaultTrueQuery() { return true; }
  virtual bool SecondDefaultFalseQuery() { return false; }
  virtual void ControlChangedHook() {}
  virtual void ResetHook() {}
  virtual void DisplayUpdateHook() {}
  // The owner lost the focus: nothing to commit here.
  virtual void CommitOnExit() {}

  std::function<void(intptr_t a, intptr_t b)> OnDataChanged;
  std::function<void()> OnStateChanged;
  std::function<void()> OnUpdateData;

 protected:
  TPersistent* GetOwner() const override { return owner_; }

 private:
  TComponent* owner_;
  TComponent* dataComponent_;
  bool readOnly_ = false;
};

class TvxDataBinding : public TvxCustomDataBinding {
 public:
  using TvxCustomDataBinding::TvxCustomDataBinding;
  const char* ClassName() const override { return "TvxDataBinding"; }
};

// Defers an edit's OnChange and OnEditValueChanged while locked; each fires
// at most once at the outermost unlock, OnChange first.
class TvxEditChangeEventsCatcher {
 public:
  explicit TvxEditChangeEventsCatcher(TvxCustomEdit* edit) : edit_(edit) {}
  bool IsCatching() const { return lockCount_ > 0; }
  void LockEvents(bool lock, bool fire = true);
  void CatchChange() { pendingOnChange_ = true; }
  void CatchEditValueChange() { pendingOnEditValueChanged_ = true; }
  // Forgets the OnChange held for edit (its own text set by code is no
  // change of the user's); a held OnEditValueChanged still fires.
  static void ForgetHeldChange(TvxCustomEdit& edit);

 private:
  TvxCustomEdit* edit_;
  int lockCount_ = 0;
  bool pendingOnChange_ = false;
  bool pendingOnEditValueChanged_ = false;
};
