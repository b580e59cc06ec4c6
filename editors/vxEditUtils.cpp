#include "editors/vxEditUtils.h"

#include "editors/vxVariants.h"
#include "foundation/vxClasses.h"

bool vxEditVariantsEqual(const Variant& a, const Variant& b) {
  const bool comparable = (vxVarIsNumericOrBcd(a) && vxVarIsNumericOrBcd(b)) || VarType(a) == VarType(b);
  return comparable && vxCompareVariantsEqual(a, b);
}

bool vxVariantsEqualWithSameType(const Variant& a, const Variant& b) {
  return VarType(a) == VarType(b) && vxCompareVariantsEqual(a, b);
}

bool vxIsBlankChar(char ch) {
  switch (ch) {
    case 0:
    case 9:
    case 10:
    case 12:
    case 13:
    case 32: return true;
    default: return false;
  }
}

TComponent* vxFindOwnerComponent(const TPersistent* persistent) {
  for (TPersistent* owner = vxOwnerOfPersistent(persistent); owner; owner = vxOwnerOfPersistent(owner))
    if (auto* component = dynamic_cast<TComponent*>(owner)) return component;
  return nullptr;
}

void vxEnlargeSize(TSize& size, const TSize& other) {
  if (size.cx < other.cx) size.cx = other.cx;
  if (size.cy < other.cy) size.cy = other.cy;
}
