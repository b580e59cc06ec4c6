#include "editors/vxEditUtils.h"

#include <algorithm>
#include <vector>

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

String vxCharsOutsideAnsi(std::u16string_view text) {
  constexpr int kNamed = 5;
  std::vector<char32_t> seen;
  String names;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    const bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
    if (pair) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (AnsiToWide(WideToAnsi(text.substr(i, 1))) == text.substr(i, 1)) {
      continue;
    }
    if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
    seen.push_back(c);
    if (int(seen.size()) > kNamed) return names + ", ...";
    if (!names.empty()) names += ", ";
    names += Format("U+%.4X", {int(c)});
  }
  return names;
}
