// The published properties of the fill, of the smooth label with its
// captions (each with its font and picture) and of the picture container
// with its pictures, and of the splash screen, one table per class.
#pragma once

#include "platform/ClassRegistry.h"

TClass TGDIPFillClass();
TClass TLuxSmoothLabelCaptionClass();
TClass TLuxSmoothLabelClass();
TClass TLuxGDIPPictureClass();
TClass TPictureItemClass();
TClass TGDIPPictureContainerClass();
TClass TLuxSmoothSplashScreenClass();

// Registers the smooth classes with the platform's they stand on.
void LuxRegisterClasses();
