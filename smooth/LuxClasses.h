// The published properties of the smooth label and its captions (each
// with its font) and of the picture container with its pictures, one table
// per class.
#pragma once

#include "platform/ClassRegistry.h"

TClass TLuxSmoothLabelCaptionClass();
TClass TLuxSmoothLabelClass();
TClass TLuxGDIPPictureClass();
TClass TPictureItemClass();
TClass TGDIPPictureContainerClass();

// Registers the smooth classes with the platform's they stand on.
void LuxRegisterClasses();
