// Small helpers the editors share: how editors decide that two values are
// the same, which characters count as blanks, and the component a
// persistent belongs to. Portable.
#pragma once

#include "platform/Components.h"
#include "platform/Variant.h"

// Equal when both are numbers, or of one type, and vxCompareVariantsEqual
// says so: 1 equals 1.0, the text "1" does not equal 1.
bool vxEditVariantsEqual(const Variant& a, const Variant& b);
// Of one type and equal by vxCompareVariantsEqual.
bool vxVariantsEqualWithSameType(const Variant& a, const Variant& b);
// Codes 0, 9, 10, 12, 13 and 32; a vertical tab (11) is no blank.
bool vxIsBlankChar(char ch);
// The first component up the persistent's owner chain, or nil.
TComponent* vxFindOwnerComponent(const TPersistent* persistent);
