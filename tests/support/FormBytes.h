// A tree of components as the bytes of a form stream, and back, and its
// named components.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/FormStreams.h"
#include "platform/ui/ControlClasses.h"

namespace testing_support {

inline std::vector<uint8_t> StreamOf(TComponent& root) {
  TMemoryStream s;
  TWriter(s).WriteRootComponent(root);
  return s.Bytes();
}

// As a form reads its resource: controls are placed on the control they
// are nested in.
inline void ReadTree(const std::vector<uint8_t>& bytes, TComponent& root) {
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  s.SetPosition(0);
  ReadComponentTree(s, root);
}

// A new component of class C that owner owns, named name.
template <class C>
C* Named(TComponent& owner, const char* name) {
  auto* c = new C(&owner);
  c->SetName(name);
  return c;
}

// The component of that name and class that owner owns; an exception when
// there is none.
template <class C>
C& Found(TComponent& owner, const char* name) {
  auto* c = dynamic_cast<C*>(owner.FindComponent(name));
  if (!c) throw Exception("%s is missing", {name});
  return *c;
}

}  // namespace testing_support
