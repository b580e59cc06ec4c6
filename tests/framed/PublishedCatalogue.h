// The published surface of the libraries' classes, one row a class: the
// properties a form may set and the events a program may bind. The form
// stream test walks it (test_form_streams.cpp): every property is in the
// class's stream table and comes back from a form stream as it went in;
// every event is assigned once, so that a missing one fails the build.
#pragma once

#include <optional>
#include <type_traits>
#include <vector>

#include "platform/ClassRegistry.h"

struct TPublishedEvent {
  const char* Name;
  // Assigns the event of an instance of the row's class (to nothing).
  void (*Assign)(TPersistent& instance);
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
};

const std::vector<TPublishedClass>& PublishedCatalogue();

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
