// The published tables of the data-set framework's classes that a form
// holds: a data source (a detail table's MasterSource names one) and the
// field and index definitions a data set stores with it.
#pragma once

#include "ClassRegistry.h"

TClass TDataSourceClass();
TClass TFieldDefClass();
TClass TIndexDefClass();

// Registers the three; the data-set libraries call it as their modules
// start.
void RegisterDataClasses();
