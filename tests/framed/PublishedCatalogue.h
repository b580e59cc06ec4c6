// The published surface of the libraries' classes, one row a class: the
// properties a form may set and the events a program may bind. The
// catalogue test walks it (test_catalogue.cpp): every property is in the
// class's stream table and comes back from a form stream as it went in,
// every value a setter does not hold is one the tables below say it
// refuses, and the events a person's input raises fire. An event row
// assigns the event, so that a missing one fails the build.
#pragma once

#include <optional>
#include <type_traits>
#include <vector>

#include "platform/ClassRegistry.h"

struct TPublishedEvent {
  const char* Name;
  // Gives the event of an instance of the row's class a handler that
  // counts its calls in *fired and answers the handler type's empty value.
  void (*Assign)(TPersistent& instance, int* fired);
};

// A property and, where the class has them under its name (Foo() or
// GetFoo(), SetFoo(); or a field Foo), the class's own accessors: the test
// sets and reads through them, so that a table row wired to another value
// than its name's fails. A row named by a bare string goes through the
// table alone.
struct TPublishedProperty {
  using Getter = std::optional<TPropValue> (*)(TPersistent&);
  using Setter = bool (*)(TPersistent&, const TPropValue&);
  TPublishedProperty(const char* name, Getter get = nullptr, Setter set = nullptr) : Name(name), Get(get), Set(set) {}
  const char* Name;
  // Empty when the class has no getter of a value the table can carry.
  Getter Get;
  // False when the class has no setter that takes the value.
  Setter Set;
};

namespace published_detail {

// A handler of type F (a std::function) that counts its calls.
template <class F>
F Counting(int* fired) {
  using R = typename F::result_type;
  return [fired](auto&&...) -> R {
    ++*fired;
    return R();
  };
}

// The handler type a one-argument setter takes.
template <class M>
struct SetterArgument;
template <class C, class A>
struct SetterArgument<void (C::*)(A)> {
  using Type = std::decay_t<A>;
};

template <class T>
std::optional<TPropValue> ToValue(const T& value) {
  using U = std::decay_t<T>;
  if constexpr (std::is_integral_v<U> || std::is_enum_v<U>)
    return TPropValue(int64_t(value));
  else if constexpr (std::is_floating_point_v<U>)
    return TPropValue(double(value));
  else if constexpr (std::is_same_v<U, Variant>)
    return TPropValue(value);
  else if constexpr (std::is_same_v<U, String>)
    return TPropValue(value);
  else if constexpr (std::is_pointer_v<U> && std::is_convertible_v<U, TPersistent*>)
    return TPropValue(static_cast<TPersistent*>(value));
  else
    return std::nullopt;
}

// Hands value, as the type T the getter answers, to put.
template <class T, class Put>
bool PutAs(const TPropValue& value, Put put) {
  using U = std::decay_t<T>;
  if constexpr (std::is_integral_v<U> || std::is_enum_v<U>)
    return put(static_cast<U>(std::get<int64_t>(value)));
  else if constexpr (std::is_floating_point_v<U>)
    return put(U(std::get<double>(value)));
  else if constexpr (std::is_same_v<U, Variant>)
    return put(std::get<Variant>(value));
  else if constexpr (std::is_same_v<U, String>)
    return put(std::get<String>(value));
  else if constexpr (std::is_pointer_v<U> && std::is_convertible_v<U, TPersistent*>) {
    TPersistent* target = std::get<TPersistent*>(value);
    U typed = dynamic_cast<U>(target);
    return (!target || typed) && put(typed);
  } else
    return false;
}

}  // namespace published_detail

struct TPublishedClass {
  TClass Class;
  // A class that no form holds alone is reached through a component that
  // holds one: that component's class and the property that holds it (no
  // property: the component is one, as a table is a data set).
  TClass Host = nullptr;
  const char* Path = nullptr;
  std::vector<TPublishedProperty> Properties;
  std::vector<TPublishedEvent> Events;
  // No form holds one: a program makes it and binds its events in code.
  // The row lists events alone, and no stream table stands behind it.
  bool InCodeOnly = false;
};

const std::vector<TPublishedClass>& PublishedCatalogue();

// The shell list view's descriptor for its row: the class has no stream
// class of its own, and no registry holds this one.
TClass ShellListViewClass();

// The events a class publishes as its documentation lists them, written
// down apart from the rows (PublishedCatalogueEvents.cpp): the rows' own
// lists cannot show an event missing from them.
struct TDocumentedEvents {
  const char* ClassName;
  std::vector<const char*> Events;
};

const std::vector<TDocumentedEvents>& DocumentedEvents();

// Properties the catalogue lists that no form can hold yet, with the
// reason; the test leaves them out and says so.
struct TPublishedGap {
  const char* ClassName;
  const char* Property;
  const char* Reason;
};

const std::vector<TPublishedGap>& PublishedGaps();

// Classes with a published list that no form can hold, with the reason.
struct TLeftOutClass {
  const char* ClassName;
  const char* Reason;
};

const std::vector<TLeftOutClass>& LeftOutClasses();

// Classes whose registration no row checks (an inner control its host's
// row holds, the index definitions): each must be registered as the
// libraries' modules start.
const std::vector<const char*>& ClassesAwaitingRows();

// Values a setter does not hold as given, where the documentation says so:
// refused (an exception, or the value before kept) or brought into range.
// Values lists the trial values as the test names them, separated by '|'
// ("1000|-3"); "*" stands for every value the test gives the property.
// Each value listed must be tried and refused, and a value a rule lists
// that is held as given fails.
struct TRefusedValue {
  const char* ClassName;
  const char* Property;
  const char* Values;
  const char* Rule;
};

const std::vector<TRefusedValue>& RefusedValues();

// Integers tried besides the values near the start: the limits the
// documentation gives a property, and values far from its start.
struct TTrialValues {
  const char* ClassName;
  const char* Property;
  std::vector<int64_t> Values;
};

const std::vector<TTrialValues>& TrialValues();

// Values tried besides another value made on the form, for a property
// that holds a Variant.
struct TVariantTrials {
  const char* ClassName;
  const char* Property;
  std::vector<Variant> Values;
};

const std::vector<TVariantTrials>& VariantTrials();

// Identifiers that name no value of an enumerated property's type (the
// base type's names outside the property's range): a form stream naming
// one is refused, and so is its ordinal given to the property's table.
struct TRefusedIdentifier {
  const char* ClassName;
  const char* Property;
  const char* Identifier;
  int64_t Ordinal;
  const char* Rule;
};

const std::vector<TRefusedIdentifier>& RefusedIdentifiers();

// Enumerations as the documentation lists them: their number of
// identifiers, the first and the last.
struct TEnumeration {
  const char* ClassName;
  const char* Property;
  size_t Count;
  const char* First;
  const char* Last;
};

const std::vector<TEnumeration>& Enumerations();

// Values that depend on each other, written in this order to one
// component of Host (each through the path to its object, as a row's), and
// read back together from one form stream.
struct TDependentValues {
  struct Step {
    const char* Path;  // nullptr: the component itself
    const char* Property;
    TPropValue Value;
  };
  TClass Host;
  std::vector<Step> Steps;
};

const std::vector<TDependentValues>& DependentValues();

// The sub-object a path names in a component of class cls
// ("Properties.Alignment": one object after the other; "Items.0": an item
// of a collection, added when the collection has too few).
TPersistent* FollowPath(const char* steps, TClass cls, TComponent* component);
