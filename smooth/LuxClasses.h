// The published properties of the fill, of the smooth label with its
// captions (each with its font and picture), of the picture container with
// its pictures, and of the splash screen with its content (program
// information, items, list lines and their settings, top-layer panels, the
// progress bar's appearance), one table per class.
#pragma once

#include "platform/ClassRegistry.h"

TClass TGDIPFillClass();
TClass TLuxSmoothLabelCaptionClass();
TClass TLuxSmoothLabelClass();
TClass TLuxGDIPPictureClass();
TClass TPictureItemClass();
TClass TGDIPPictureContainerClass();
TClass TSplashHeadingTextClass();
TClass TBasicProgramInfoClass();
TClass TSplashItemClass();
TClass TSplashListItemClass();
TClass TListItemsRectClass();
TClass TSplashListItemsSettingsClass();
TClass TLuxSplashHTMLTextClass();
TClass TLuxSplashTopLayerItemClass();
TClass TLuxSplashTopLayerItemsClass();
TClass TGDIPSplashProgressClass();
TClass TLuxSplashProgressBarClass();
TClass TLuxSmoothSplashScreenClass();

// Registers the smooth classes with the platform's they stand on.
void LuxRegisterClasses();

// The module start: the program starts it once (a TLuxModules in its entry)
// before it reads a form. It starts GDI+ for the wrappers and registers the
// smooth classes; stopping takes the classes out again and shuts GDI+ down.
void LuxModulesStart();
void LuxModulesStop();

using TLuxModules = TModulesHolder<LuxModulesStart, LuxModulesStop>;
