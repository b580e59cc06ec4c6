// The published properties of the smooth label and its captions (each
// with its font), one table per class.
#pragma once

#include "platform/ClassRegistry.h"

TClass TLuxSmoothLabelCaptionClass();
TClass TLuxSmoothLabelClass();

// Registers the smooth classes with the platform's they stand on.
void LuxRegisterClasses();
