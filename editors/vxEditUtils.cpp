/*
 * Editor helpers that need no platform: two variant comparisons, a blank-character test, an
 * owner-chain walk, a size enlarger, and a report of UTF-16 characters the ANSI code page lacks.
 * That report walks the text once, joins surrogate pairs, skips units that round-trip through the
 * code page, and names each new character by code point plus KindOfCharacter's kind where a range
 * holds it.
 */
#include "editors/vxEditUtils.h"

#include <algorithm>
#include <vector>

#include "editors/vxVariants.h"
#include "foundation/vxClasses.h"

bool vxEditVariantsEqual(const Variant& a, const Variant& b) {
  // Two numbers compare even across types, so an integer 1 and a double 1.0 reach
  // vxCompareVariantsEqual. A string "1" against an integer 1 differs in type and returns false
  // without that call.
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
  // The walk starts at the persistent's owner, not at the persistent itself. It climbs until an
  // owner is a TComponent or the chain ends in null.
  for (TPersistent* owner = vxOwnerOfPersistent(persistent); owner; owner = vxOwnerOfPersistent(owner))
    if (auto* component = dynamic_cast<TComponent*>(owner)) return component;
  return nullptr;
}

// Each side grows on its own: size {10, 20} with other {15, 5} becomes {15, 20}, and nothing
// shrinks.
void vxEnlargeSize(TSize& size, const TSize& other) {
  if (size.cx < other.cx) size.cx = other.cx;
  if (size.cy < other.cy) size.cy = other.cy;
}

namespace {

// What kind of character a code point is, for a person who cannot see it:
// the message is in the code page that lacks it. Ranges of the Unicode
// blocks, by script or use; a code point outside them is only numbered.
const char* KindOfCharacter(char32_t c) {
  static const struct {
    char32_t first, last;
    const char* kind;
  } kinds[] = {
      {0x0100, 0x024F, "Latin letter"},
      {0x0250, 0x02FF, "phonetic letter"},
      {0x0300, 0x036F, "combining accent"},
      {0x0370, 0x03FF, "Greek letter"},
      {0x0400, 0x052F, "Cyrillic letter"},
      {0x0530, 0x058F, "Armenian letter"},
      {0x0590, 0x05FF, "Hebrew letter"},
      {0x0600, 0x06FF, "Arabic letter"},
      {0x0900, 0x097F, "Devanagari letter"},
      {0x0E00, 0x0E7F, "Thai letter"},
      {0x10A0, 0x10FF, "Georgian letter"},
      {0x1100, 0x11FF, "Hangul letter"},
      {0x1E00, 0x1EFF, "Latin letter"},
      {0x1F00, 0x1FFF, "Greek letter"},
      {0x2000, 0x206F, "punctuation"},
      {0x20A0, 0x20CF, "currency sign"},
      {0x2100, 0x218F, "letter-like symbol"},
      {0x2190, 0x21FF, "arrow"},
      {0x2200, 0x22FF, "mathematical sign"},
      {0x2300, 0x23FF, "technical symbol"},
      {0x2460, 0x24FF, "enclosed number or letter"},
      {0x2500, 0x259F, "box-drawing character"},
      {0x25A0, 0x25FF, "geometric shape"},
      {0x2600, 0x27BF, "symbol"},
      {0x3000, 0x303F, "CJK punctuation"},
      {0x3040, 0x309F, "Hiragana letter"},
      {0x30A0, 0x30FF, "Katakana letter"},
      {0x3400, 0x4DBF, "CJK ideograph"},
      {0x4E00, 0x9FFF, "CJK ideograph"},
      {0xAC00, 0xD7AF, "Hangul syllable"},
      {0xE000, 0xF8FF, "private-use character"},
      {0xF900, 0xFAFF, "CJK ideograph"},
      {0xFF00, 0xFFEF, "full-width or half-width form"},
      {0x1F000, 0x1FAFF, "emoji or pictograph"},
      {0x20000, 0x3FFFF, "CJK ideograph"},
  };
  // The first range in table order that holds c gives the kind.
  for (const auto& k : kinds)
    if (c >= k.first && c <= k.last) return k.kind;
  return nullptr;
}

}  // namespace

TvdResourceString svxCharOutsideAnsiNamed("%s %s");

String vxCharsOutsideAnsi(std::u16string_view text) {
  constexpr int kNamed = 5;
  std::vector<char32_t> seen;
  String names;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    const bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
    if (pair) {
      // Joins the pair and consumes the low unit. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
      // 0x1F600, which lies in the emoji range. Pairs are always reported and never tested against
      // the code page.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (AnsiToWide(WideToAnsi(text.substr(i, 1))) == text.substr(i, 1)) {
      continue;
    }
    // Repeats are dropped before counting, so a character that occurs ten times fills one of the
    // five slots.
    if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
    seen.push_back(c);
    // The sixth distinct character ends the scan, and ", ..." is appended to the five names so
    // far.
    if (int(seen.size()) > kNamed) return names + ", ...";
    if (!names.empty()) names += ", ";
    // At least four hex digits: 0x39A prints as U+039A, and 0x1F600 prints as U+1F600.
    const String code = Format("U+%.4X", {int(c)});
    const char* kind = KindOfCharacter(c);
    names += kind ? Format(vxFetchResString(svxCharOutsideAnsiNamed), {code, String(kind)}) : code;
  }
  return names;
}
