// The archiver's published tables, so that a form can hold an archiver with
// its options, and the archiver's module start, which registers them.
#pragma once

#include "platform/ClassRegistry.h"

TClass TZAOptionsClass();
TClass TZASpanningOptionsClass();
TClass TZABaseArchiverClass();
TClass TZipArchiverClass();

// The program starts the module once (a TZAModules in its entry) before it
// reads a form, and stops it when it ends.
void ZAModulesStart();
void ZAModulesStop();

using TZAModules = TModulesHolder<ZAModulesStart, ZAModulesStop>;
