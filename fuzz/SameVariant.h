// Whether two Variants hold the same value of the same type, as a round trip
// must keep it: a NaN equals a NaN, -0 is not 0, and arrays, which do not
// compare, are compared by their bytes.
#pragma once

#include <cmath>

#include "platform/Errors.h"
#include "platform/Variant.h"

inline bool SameFloat(double a, double b) {
  return (a == b && std::signbit(a) == std::signbit(b)) || (std::isnan(a) && std::isnan(b));
}

inline bool SameVariant(const Variant& a, const Variant& b) {
  if (a.Type() != b.Type()) return false;
  if (a.Type() == varDouble || a.Type() == varSingle) return SameFloat(a.AsDouble(), b.AsDouble());
  try {
    return a == b;
  } catch (const EVariantError&) {
    return VarArrayToBytes(a) == VarArrayToBytes(b);
  }
}
