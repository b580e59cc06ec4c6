// The data controller's messages. Registered under the product
// "DataController" of the resource-string repository, so that a translation
// can replace any of them by name; code reads them through vxFetchResString.
#pragma once

#include "foundation/vdCore.h"

extern TvdResourceString vxSDataReadError;
extern TvdResourceString vxSDataWriteError;
extern TvdResourceString vxSDataItemExistError;
extern TvdResourceString vxSDataRecordIndexError;
extern TvdResourceString vxSDataItemIndexError;
extern TvdResourceString vxSDataProviderModeError;
extern TvdResourceString vxSDataInvalidStreamFormat;
extern TvdResourceString vxSDataRowIndexError;
extern TvdResourceString vxSDataCustomDataSourceInvalidCompare;
extern TvdResourceString vxSDBDetailFilterControllerNotFound;
extern TvdResourceString vxSDBNotInGridMode;
extern TvdResourceString vxSDBKeyFieldNotFound;

// Start-up registers the product (the first start only), shut-down
// unregisters it (the last stop).
void vxDataConstsInitialize();
void vxDataConstsFinalize();
