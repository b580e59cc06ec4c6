// Whether two Variants hold the same value of the same type, as a round trip
// must keep it: a NaN equals a NaN, -0 is not 0, and arrays, which do not
// compare, are compared element by element. The stored form keeps an
// integer in the fewest bytes that hold its value, so any two integer types
// holding one value are the same.
#pragma once

#include <cmath>

#include "platform/Variant.h"

inline bool SameFloat(double a, double b) {
  return (a == b && std::signbit(a) == std::signbit(b)) || (std::isnan(a) && std::isnan(b));
}

inline bool IsIntegerType(TVarType t) {
  return t == varSmallint || t == varInteger || (t >= varShortInt && t <= varInt64);
}

inline bool SameVariant(const Variant& a, const Variant& b) {
  if (IsIntegerType(a.Type()) && IsIntegerType(b.Type())) return a.AsInt64() == b.AsInt64();
  if (a.Type() != b.Type()) return false;
  if (a.Type() == varDouble || a.Type() == varSingle) return SameFloat(a.AsDouble(), b.AsDouble());
  if (VarArrayDimCount(a) == 0) return a == b;
  const int32_t low = VarArrayLowBound(a, 1), high = VarArrayHighBound(a, 1);
  if (low != VarArrayLowBound(b, 1) || high != VarArrayHighBound(b, 1)) return false;
  for (int32_t i = low; i <= high; ++i)
    if (!SameVariant(VarArrayGet(a, i), VarArrayGet(b, i))) return false;
  return true;
}
