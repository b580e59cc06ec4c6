// The base library's messages and the smart-input words of the date parser.
// Registered under the product "BaseLibrary" of the resource-string
// repository, so that a translation can replace any of them by name; code
// reads them through vxFetchResString.
#pragma once

#include "foundation/vdCore.h"

extern TvdResourceString svxCantCreateRegistryKey;
extern TvdResourceString svxCantOpenRegistryKey;
extern TvdResourceString svxErrorStoreObject;
extern TvdResourceString svxConverterCantCreateStyleRepository;
extern TvdResourceString vxSDateToday;
extern TvdResourceString vxSDateYesterday;
extern TvdResourceString vxSDateTomorrow;
extern TvdResourceString vxSDateSunday;
extern TvdResourceString vxSDateMonday;
extern TvdResourceString vxSDateTuesday;
extern TvdResourceString vxSDateWednesday;
extern TvdResourceString vxSDateThursday;
extern TvdResourceString vxSDateFriday;
extern TvdResourceString vxSDateSaturday;
extern TvdResourceString vxSDateFirst;
extern TvdResourceString vxSDateSecond;
extern TvdResourceString vxSDateThird;
extern TvdResourceString vxSDateFourth;
extern TvdResourceString vxSDateFifth;
extern TvdResourceString vxSDateSixth;
extern TvdResourceString vxSDateSeventh;
extern TvdResourceString vxSDateBOM;
extern TvdResourceString vxSDateEOM;
extern TvdResourceString vxSDateNow;

// Start-up registers the product (the first start only), shut-down
// unregisters it (the last stop).
void vxLibraryStrsInitialize();
void vxLibraryStrsFinalize();
