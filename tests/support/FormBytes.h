// A tree of components as the bytes of a form stream, and back.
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

}  // namespace testing_support
