// Class references and the streaming class registry.
//
// A class reference is a pointer to the one static TClassInfo of a class: its
// name, its parent's descriptor, its published properties and, for
// components, how to make one. Form streams find classes here by name, the
// libraries' registries hold TClass values, and code that needs a "virtual
// class operation" reads it from the descriptor.
//
// Published properties are described by TPropInfo: a name, a kind, accessors
// and the rules that decide whether the writer stores the value (a default,
// a stored function). The form-stream reader and writer (FormStreams.h) walk
// these tables; nothing else in the framework reflects on objects.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "Components.h"
#include "Variant.h"

class TFiler;

enum class TPropKind {
  Integer,    // 32-bit signed
  Int64,
  Boolean,
  Enum,       // ordinal, written as the identifier Names[value]
  Set,        // bit i is element Names[i], written as a list of identifiers
  Float,
  String,
  Object,     // an owned persistent sub-object (or a collection), read in place
  Component,  // a reference to another component, written by name
  Variant,    // a value that carries its type, written with the tag of its type
};

// Ordinal kinds travel as int64_t, Float as double, String as String, Object
// and Component as TPersistent*, Variant as Variant.
using TPropValue = std::variant<int64_t, double, String, TPersistent*, Variant>;

struct TPropInfo {
  String Name;
  TPropKind Kind = TPropKind::Integer;
  // Identifier names of an Enum or Set (index = ordinal or bit number).
  std::vector<String> Names;
  std::function<TPropValue(const TPersistent&)> Get;
  // Empty for an Object property: the sub-object is read in place.
  std::function<void(TPersistent&, const TPropValue&)> Set;
  // An ordinal equal to its default is not written where a new instance of
  // the class is known to hold it too; without a default it always is. An
  // empty string or a zero float is left out only when a new instance of
  // the class holds it too (FormStreams.h).
  std::optional<int64_t> Default;
  // A Variant of this type and value is not written (Empty unless the row
  // says otherwise).
  Variant VariantDefault;
  // Empty: stored whenever the value rules above say so.
  std::function<bool(const TPersistent&)> Stored;

  // A row without accessors takes the ancestor's property of its name out
  // of the class (UnpublishedProp).
  bool Published() const { return bool(Get); }
};

class TClassInfo;
using TClass = const TClassInfo*;

class TClassInfo {
 public:
  using DefinePropertiesProc = std::function<void(TPersistent& instance, TFiler& filer)>;

  TClassInfo(String name, TClass parent, std::vector<TPropInfo> properties = {}, TComponentFactory create = {},
             DefinePropertiesProc defineProperties = {});
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;

  const String& ClassName() const { return name_; }
  TClass ClassParent() const { return parent_; }
  // True for this class and every descendant of it.
  bool InheritsFrom(TClass ancestor) const;
  const std::vector<TPropInfo>& Properties() const { return properties_; }
  // Searches this class, then its ancestors; names compare without case.
  // A class may publish again a property of an ancestor (with its own
  // default or stored rule) or unpublish it: the nearest row decides, and
  // nullptr stands for an unpublished one.
  const TPropInfo* FindProperty(std::string_view name) const;
  // Every published property, the root class's first; a row a descendant
  // publishes again takes the descendant's place (the order the reader
  // assigns them in).
  std::vector<const TPropInfo*> AllProperties() const;
  // The nearest factory up the chain; empty for a class that is no component.
  TComponentFactory ComponentFactory() const;
  // Runs the DefineProperties of each class in the chain, the root's first.
  void DefineProperties(TPersistent& instance, TFiler& filer) const;

 private:
  String name_;
  TClass parent_;
  std::vector<TPropInfo> properties_;
  TComponentFactory create_;
  DefinePropertiesProc defineProperties_;
};

// The descriptors of the framework's own streaming bases.
TClass TPersistentClass();
TClass TComponentClass();
TClass TCollectionClass();
TClass TCollectionItemClass();
// Lists of strings (a memo's Lines, a list box's Items) as sub-objects.
TClass TStringsClass();
TClass TStringListClass();

// Registers a class for streaming. Registering the same descriptor again does
// nothing; another class of the same name raises EComponentError "Class %s
// already registered".
void RegisterPersistentClass(TClass cls);
void RegisterPersistentClasses(std::initializer_list<TClass> classes);
void UnregisterPersistentClass(TClass cls);

// A library's module start held for an object's life: a program makes one
// in its entry, before it reads a form, and Stop takes out what Start
// registered as it goes. Start and Stop count, so that holders nest.
template <void (*Start)(), void (*Stop)()>
class TModulesHolder {
 public:
  TModulesHolder() { Start(); }
  ~TModulesHolder() { Stop(); }
  TModulesHolder(const TModulesHolder&) = delete;
  TModulesHolder& operator=(const TModulesHolder&) = delete;
};
// Case-insensitive; nullptr when absent.
TClass FindClass(std::string_view name);
// Every registered class, in name order.
std::vector<TClass> RegisteredClasses();
// Raises EClassNotFound "Class %s not found".
TClass GetClass(std::string_view name);
// The registered class of an object, found by its ClassName; nullptr when it
// is not registered.
TClass ClassOf(const TObject& object);

QE_DECLARE_EXCEPTION(EClassNotFound, EComponentError);

// Class groups: classes that descend from a group's root belong to its group;
// GroupDescendentsWith puts a class and its descendants in the group of
// another class (the skinned components stream like controls this way).
void StartClassGroup(TClass root);
void GroupDescendentsWith(TClass cls, TClass groupOf);
// The root of the group of cls; nullptr when it belongs to none.
TClass ClassGroupOf(TClass cls);

// --- Property descriptor helpers --------------------------------------------------
// Build TPropInfo rows from accessors, so that a class table reads as a list
// of names, members and defaults. An accessor is a member function pointer
// (&TControl::Left, &TControl::SetLeft) or a callable taking the instance;
// the setter receives the value converted to what the getter returns.

namespace class_registry_detail {

template <class C, class G>
using GetResult = std::decay_t<std::invoke_result_t<const G&, C&>>;

// Reading a property does not change the instance; getters that the class
// does not mark const are still called through a const descriptor.
template <class C, class G>
decltype(auto) CallGet(const G& get, const TPersistent& o) {
  return std::invoke(get, const_cast<C&>(static_cast<const C&>(o)));
}

}  // namespace class_registry_detail

template <class C, class G, class S>
TPropInfo OrdinalProp(String name, TPropKind kind, G get, S set, std::optional<int64_t> def = std::nullopt,
                      std::vector<String> names = {}) {
  using T = class_registry_detail::GetResult<C, G>;
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = kind;
  p.Names = std::move(names);
  p.Get = [get](const TPersistent& o) {
    return TPropValue(int64_t(class_registry_detail::CallGet<C>(get, o)));
  };
  p.Set = [set](TPersistent& o, const TPropValue& v) {
    std::invoke(set, static_cast<C&>(o), static_cast<T>(std::get<int64_t>(v)));
  };
  p.Default = def;
  return p;
}

template <class C, class G, class S>
TPropInfo IntegerProp(String name, G get, S set, std::optional<int64_t> def = std::nullopt) {
  return OrdinalProp<C>(std::move(name), TPropKind::Integer, std::move(get), std::move(set), def);
}

template <class C, class G, class S>
TPropInfo BooleanProp(String name, G get, S set, std::optional<bool> def = std::nullopt) {
  return OrdinalProp<C>(std::move(name), TPropKind::Boolean, std::move(get), std::move(set),
                        def ? std::optional<int64_t>(*def) : std::nullopt);
}

// An enumeration, stored as the identifier names[value].
template <class C, class G, class S>
TPropInfo EnumProp(String name, G get, S set, int64_t def, std::vector<String> names) {
  return OrdinalProp<C>(std::move(name), TPropKind::Enum, std::move(get), std::move(set), def, std::move(names));
}

// A set whose bit i is the element names[i]. (Not "SetProp": <windows.h>
// takes that name for a macro.)
template <class C, class G, class S>
TPropInfo SetOfProp(String name, G get, S set, std::optional<int64_t> def, std::vector<String> names) {
  return OrdinalProp<C>(std::move(name), TPropKind::Set, std::move(get), std::move(set), def, std::move(names));
}

template <class C, class G, class S>
TPropInfo FloatProp(String name, G get, S set) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = TPropKind::Float;
  p.Get = [get](const TPersistent& o) { return TPropValue(double(class_registry_detail::CallGet<C>(get, o))); };
  p.Set = [set](TPersistent& o, const TPropValue& v) { std::invoke(set, static_cast<C&>(o), std::get<double>(v)); };
  return p;
}

template <class C, class G, class S>
TPropInfo StringProp(String name, G get, S set) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = TPropKind::String;
  p.Get = [get](const TPersistent& o) { return TPropValue(String(class_registry_detail::CallGet<C>(get, o))); };
  p.Set = [set](TPersistent& o, const TPropValue& v) { std::invoke(set, static_cast<C&>(o), std::get<String>(v)); };
  return p;
}

// A Variant; a value of def's type and value is left out of the stream.
template <class C, class G, class S>
TPropInfo VariantProp(String name, G get, S set, Variant def = Variant()) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = TPropKind::Variant;
  p.Get = [get](const TPersistent& o) { return TPropValue(Variant(class_registry_detail::CallGet<C>(get, o))); };
  p.Set = [set](TPersistent& o, const TPropValue& v) { std::invoke(set, static_cast<C&>(o), std::get<Variant>(v)); };
  p.VariantDefault = std::move(def);
  return p;
}

// An owned sub-object (a TPersistent or a TCollection) of the instance.
template <class C, class G>
TPropInfo ObjectProp(String name, G get) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = TPropKind::Object;
  p.Get = [get](const TPersistent& o) {
    return TPropValue(static_cast<TPersistent*>(class_registry_detail::CallGet<C>(get, o)));
  };
  return p;
}

// A reference to another component. A stream that names a component of
// another class than the setter takes is refused.
template <class C, class G, class S>
TPropInfo ComponentProp(String name, G get, S set) {
  using T = class_registry_detail::GetResult<C, G>;
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = TPropKind::Component;
  p.Get = [get](const TPersistent& o) {
    return TPropValue(static_cast<TPersistent*>(class_registry_detail::CallGet<C>(get, o)));
  };
  p.Set = [set](TPersistent& o, const TPropValue& v) {
    TPersistent* target = std::get<TPersistent*>(v);
    T typed = dynamic_cast<T>(target);
    if (target && !typed) throw EReadError("Invalid property value");
    std::invoke(set, static_cast<C&>(o), typed);
  };
  return p;
}

// The row with a stored function: stored(instance) false leaves it out of
// the stream whatever its value.
template <class C, class F>
TPropInfo StoredWhen(TPropInfo p, F stored) {
  p.Stored = [stored](const TPersistent& o) { return bool(stored(static_cast<const C&>(o))); };
  return p;
}

// A row that takes an ancestor's property out of a class: the class
// neither writes nor reads it.
inline TPropInfo UnpublishedProp(String name) {
  TPropInfo p;
  p.Name = std::move(name);
  return p;
}
