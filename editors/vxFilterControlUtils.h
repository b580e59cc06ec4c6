// The filter-edit helpers: how a filter builder prepares the editor of a
// filtered item to type a condition's value, reads the value back, and
// which filter operators fit a value type. Each editor module registers
// the helper of its properties class with vxFilterEditsController; a
// helper registered for a properties class serves that class's parent and
// every descendant of the parent.
#pragma once

#include <cstdint>

#include "editors/vxDataStorage.h"
#include "editors/vxEdit.h"
#include "foundation/vxClasses.h"

class TvxCustomFilterEditHelper;

// A helper class: its descriptor names it, and its one stateless object
// answers the class operations.
class TvxFilterEditHelperClassInfo : public TClassInfo {
 public:
  TvxFilterEditHelperClassInfo(String name, TClass parent, const TvxCustomFilterEditHelper& helper)
      : TClassInfo(std::move(name), parent), helper_(helper) {}
  const TvxCustomFilterEditHelper& Helper() const { return helper_; }

 private:
  const TvxCustomFilterEditHelper& helper_;
};
using TvxCustomFilterEditHelperClass = const TvxFilterEditHelperClassInfo*;

// A set of filter operator codes: bit n stands for code n. The framework
// knows the codes 1 to 14; an editor may add codes up to 39 (the set is
// five bytes wide).
using TvxFilterOperators = uint64_t;
constexpr TvxFilterOperators vxFilterOperator(int code) { return TvxFilterOperators(1) << code; }

class TvxCustomFilterEditHelper {
 public:
  virtual ~TvxCustomFilterEditHelper() = default;
  static TvxCustomFilterEditHelperClass ClassInfo();

  // Clears OnButtonClick, OnChange, OnEditValueChanged and OnValidate; nil
  // is ignored.
  virtual void ClearPropertiesEvents(TvxCustomEditProperties* properties) const;
  // Makes the edit's active properties filter-input properties of source.
  virtual void InitializeEditForFilter(TvxCustomEdit* edit, const TvxCustomEditProperties& source) const;
  virtual bool KeepsDefaultValuesProvider(const TvxCustomEditProperties&) const { return true; }
  virtual bool KeepsEditButtons() const { return false; }
  // The editor class that types the value; none here.
  virtual TvxCustomEditClass GetEditorClassForFilter() const { return nullptr; }
  virtual void GetFilterValueAndText(TvxCustomEdit* edit, TvxCustomEditProperties* properties, String& text,
                                     Variant& value) const;
  // Codes 1 to 14 when extended, else 1 to 10; without 7 and 8 unless the
  // value type holds text.
  virtual TvxFilterOperators GetAllowedFilterOperators(TvxValueTypeClass type, bool extended) const;
  // A copy of source, left-top aligned, silent, editable, validating on
  // Enter, without handlers (and without buttons unless keep).
  virtual void PrepareFilterProperties(TvxCustomEditProperties* properties, const TvxCustomEditProperties& source,
                                       bool keep) const;
  virtual bool CheckFilterValue(TvxValueTypeClass type, const Variant& value) const;
  virtual void ApplyFilterValue(TvxCustomEdit*, TvxCustomEditProperties*, const Variant&) const {}
  virtual bool IsDisplayValueUsed() const { return false; }
};

// The registry of (properties class, helper class) pairs.
class TvxFilterEditsController : public TvxRegisteredClassList {
 public:
  // Under the parent of the properties class.
  void RegisterHelper(TvxCustomEditPropertiesClass properties, TvxCustomFilterEditHelperClass helper);
  // Removes the pair; the last one gone, the controller frees itself.
  void UnregisterHelper(TvxCustomEditPropertiesClass properties, TvxCustomFilterEditHelperClass helper);
  // The helper of the nearest registered ancestor, or nil.
  TvxCustomFilterEditHelperClass FindHelper(TvxCustomEditPropertiesClass properties) const;

 protected:
  // The class a helper is registered under: the parent of the properties
  // class (the class itself when it has none).
  static TClass GetRegisteredItemClass(TvxCustomEditPropertiesClass properties);
};

// The process-wide controller, made on first use.
TvxFilterEditsController& vxFilterEditsController();
