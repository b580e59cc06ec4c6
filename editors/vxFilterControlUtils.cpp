/*
 * Implements the default filter-edit helper and the registry that finds a helper for an edit
 * properties class. A helper class is described by a static TvxFilterEditHelperClassInfo holding
 * one stateless helper object. The registry stores those descriptors under the parent of each
 * properties class. It lives in a function-local unique_ptr: vxFilterEditsController makes it on
 * demand, and UnregisterHelper frees it once its last pair is gone. The next call then makes a
 * fresh, empty one.
 */
#include "editors/vxFilterControlUtils.h"

#include <memory>

namespace {

// A function-local static, made on first call, so the accessor and UnregisterHelper share one
// pointer whatever order files are initialized in.
std::unique_ptr<TvxFilterEditsController>& ControllerInstance() {
  static std::unique_ptr<TvxFilterEditsController> instance;
  return instance;
}

}  // namespace

// --- The helper base ----------------------------------------------------------------------

TvxCustomFilterEditHelperClass TvxCustomFilterEditHelper::ClassInfo() {
  // helper is declared first so it exists before info keeps a reference to it; both live until the
  // program ends. The null parent makes this the root helper class.
  static const TvxCustomFilterEditHelper helper;
  static const TvxFilterEditHelperClassInfo info("TvxCustomFilterEditHelper", nullptr, helper);
  return &info;
}

void TvxCustomFilterEditHelper::ClearPropertiesEvents(TvxCustomEditProperties* properties) const {
  if (!properties) return;
  properties->OnButtonClick = nullptr;
  properties->OnChange = nullptr;
  properties->OnEditValueChanged = nullptr;
  properties->OnValidate = nullptr;
}

void TvxCustomFilterEditHelper::InitializeEditForFilter(TvxCustomEdit* edit,
                                                        const TvxCustomEditProperties& source) const {
  // edit must not be null. KeepsEditButtons goes through the virtual call, so a descendant decides
  // whether the buttons survive.
  PrepareFilterProperties(edit->ResolveActiveProperties(), source, KeepsEditButtons());
}

void TvxCustomFilterEditHelper::GetFilterValueAndText(TvxCustomEdit* edit, TvxCustomEditProperties* properties,
                                                      String& text, Variant& value) const {
  value = edit->GetEditValue();
  text = properties->GetDisplayTextFor(value, false, true);
}

TvxFilterOperators TvxCustomFilterEditHelper::GetAllowedFilterOperators(TvxValueTypeClass type,
                                                                        bool extended) const {
  TvxFilterOperators operators = 0;
  // Bit 0 is never set. For example, with extended false and a type that does not hold text, codes
  // 1 to 10 give 0x7FE, and removing codes 7 and 8 leaves 0x67E. A null type counts as not holding
  // text.
  for (int code = 1; code <= (extended ? 14 : 10); ++code) operators |= vxFilterOperator(code);
  if (type && type->HoldsText()) return operators;
  return operators & ~(vxFilterOperator(7) | vxFilterOperator(8));
}

void TvxCustomFilterEditHelper::PrepareFilterProperties(TvxCustomEditProperties* properties,
                                                        const TvxCustomEditProperties& source, bool keep) const {
  // The copy comes first so every setting after it overrides what source held; clearing the events
  // last removes handlers the copy brought along.
  properties->CopyFrom(source);
  properties->GetAlignment()->SetHorz(taLeftJustify);
  properties->GetAlignment()->SetVert(taTopJustify);
  properties->SetBeepOnError(false);
  if (!keep) properties->Buttons()->Clear();
  properties->SetReadOnly(false);
  properties->SetValidateOnEnter(true);
  if (!KeepsDefaultValuesProvider(source)) properties->AttachDefaultValuesProvider(nullptr);
  ClearPropertiesEvents(properties);
}

bool TvxCustomFilterEditHelper::CheckFilterValue(TvxValueTypeClass type, const Variant& value) const {
  // AcceptsVariant gets a local copy, so anything it does to its argument stays here; type must
  // not be null.
  Variant v = value;
  return type->AcceptsVariant(v);
}

// --- The registry -------------------------------------------------------------------------

TClass TvxFilterEditsController::GetRegisteredItemClass(TvxCustomEditPropertiesClass properties) {
  // For example, a properties class whose parent is P is stored under P, so a lookup for a class
  // that descends from P can reach it.
  return properties->ClassParent() ? properties->ClassParent() : properties;
}

void TvxFilterEditsController::RegisterHelper(TvxCustomEditPropertiesClass properties,
                                              TvxCustomFilterEditHelperClass helper) {
  Register(GetRegisteredItemClass(properties), helper);
}

void TvxFilterEditsController::UnregisterHelper(TvxCustomEditPropertiesClass properties,
                                                TvxCustomFilterEditHelperClass helper) {
  Unregister(GetRegisteredItemClass(properties), helper);
  // Nothing may touch this object after the reset.
  if (Count() == 0 && ControllerInstance().get() == this) ControllerInstance().reset();
}

TvxCustomFilterEditHelperClass TvxFilterEditsController::FindHelper(TvxCustomEditPropertiesClass properties) const {
  // The cast assumes only helper descriptors were registered, as RegisterHelper does; with no
  // match the result is null.
  return static_cast<TvxCustomFilterEditHelperClass>(FindClass(properties));
}

TvxFilterEditsController& vxFilterEditsController() {
  std::unique_ptr<TvxFilterEditsController>& instance = ControllerInstance();
  // After UnregisterHelper has freed the last controller, this makes a new, empty one.
  if (!instance) instance = std::make_unique<TvxFilterEditsController>();
  return *instance;
}
