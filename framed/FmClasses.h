// The published properties of the framed controls, one table per class,
// and the old properties that forms of earlier versions still hold.
#pragma once

#include "platform/ClassRegistry.h"

TClass TFmLabelClass();
TClass TFmURLLabelClass();
TClass TFmCustomPanelClass();
TClass TFmPanelClass();
TClass TFmCustomGroupBoxClass();
TClass TFmGroupBoxClass();
TClass TFmCustomEditClass();
TClass TFmEditClass();
TClass TFmCalculatorColorsClass();
TClass TFmNumericEditClass();
TClass TFmCalculatorClass();
TClass TFmCustomPopupClass();
TClass TFmPopupPanelClass();
TClass TFmCustomProgressBarClass();
TClass TFmProgressBarClass();
TClass TFmSeparatorClass();
TClass TFmBalloonBitmapsClass();
TClass TFmBalloonHintsClass();
TClass TFmCustomHintWindowClass();

// Registers the framed classes, the frame controller's and the platform's
// they stand on.
void FmRegisterClasses();

// The module start: the program starts it once (a TFmModules in its entry)
// before it reads a form; stopping takes the framed classes out again.
void FmModulesStart();
void FmModulesStop();

using TFmModules = TModulesHolder<FmModulesStart, FmModulesStop>;
