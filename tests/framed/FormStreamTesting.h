// What the form stream tests share: reading a form back from its bytes,
// giving published values other values and comparing two instances value
// by value (sub-objects, their items and pictures included). A form's
// bytes are FormStreamOf's (support/TestSupport.h).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ClassRegistry.h"
#include "platform/ui/Graphics.h"
#include "support/TestSupport.h"

class TComponent;
class TFont;
class TLuxGDIPPicture;

using testing_support::FormStreamOf;

void ReadTree(const std::vector<uint8_t>& bytes, TComponent& root);
void SetFont(TFont* font, const char* name, int height, TColor color, TFontStyles style);
// Loads a small bitmap file into picture, as a form keeps it.
void LoadBitmapFile(TLuxGDIPPicture& picture, int width, int height);

// Properties a blind change would turn into a window on the screen, a
// running timer, a dock manager or a splash shown while it is read.
bool LeftAlone(const TPropInfo& p);
// Values of one type that are equal: a text and a flag held by one Variant
// property (a check box's state values) are two values, not a conversion.
bool SameValue(const TPropValue& a, const TPropValue& b);
// Gives the published value p of the instance another value than it has;
// a sub-object has each of its own values changed.
void ChangeProperty(TPersistent& instance, const TPropInfo& p, int seed);
// Gives every published value of the instance another value than it has,
// sub-objects (fonts) included.
void ChangeEveryProperty(TPersistent& instance, int seed);
// The value p of a against b's; a sub-object's values, its items and its
// picture.
void ExpectSameProperty(TPersistent& a, TPersistent& b, const TPropInfo& p, const String& path);
// Every stored value of a against b, sub-objects included.
void ExpectSameValues(TPersistent& a, TPersistent& b, const String& path);
