/*
 * Defines the data controller's messages and pairs each with its name in one table.
 * vxDataConstsInitialize passes that table to vxRegisterResStrings under "DataController", and
 * vxDataConstsFinalize calls vxUnregisterResStrings for the same product; both calls use the same
 * start counter.
 */
#include "editors/vxDataConsts.h"

#include "editors/vxEditConsts.h"

TvdResourceString vxSDataReadError("Stream read error");
TvdResourceString vxSDataWriteError("Stream write error");
TvdResourceString vxSDataItemExistError("Item already exists");
TvdResourceString vxSDataRecordIndexError("RecordIndex out of range");
TvdResourceString vxSDataItemIndexError("ItemIndex out of range");
TvdResourceString vxSDataProviderModeError("This operation is not supported in provider mode");
TvdResourceString vxSDataInvalidStreamFormat("Invalid stream format");
TvdResourceString vxSDataRowIndexError("RowIndex out of range");
TvdResourceString vxSDataCustomDataSourceInvalidCompare("GetInfoForCompare not implemented");
TvdResourceString vxSDBDetailFilterControllerNotFound("DetailFilterController not found");
TvdResourceString vxSDBNotInGridMode("DataController not in GridMode");
TvdResourceString vxSDBKeyFieldNotFound("Key Field not found");

namespace {

// Both the register call and the unregister call take this counter, so they must keep sharing this
// one variable.
int dataConstsStartCount = 0;

// Each entry's name is spelled exactly like its variable. A new message needs a definition above,
// an extern in the header and a row in this table.
const TvxResStringEntry kDataConsts[] = {
    {"vxSDataReadError", &vxSDataReadError},
    {"vxSDataWriteError", &vxSDataWriteError},
    {"vxSDataItemExistError", &vxSDataItemExistError},
    {"vxSDataRecordIndexError", &vxSDataRecordIndexError},
    {"vxSDataItemIndexError", &vxSDataItemIndexError},
    {"vxSDataProviderModeError", &vxSDataProviderModeError},
    {"vxSDataInvalidStreamFormat", &vxSDataInvalidStreamFormat},
    {"vxSDataRowIndexError", &vxSDataRowIndexError},
    {"vxSDataCustomDataSourceInvalidCompare", &vxSDataCustomDataSourceInvalidCompare},
    {"vxSDBDetailFilterControllerNotFound", &vxSDBDetailFilterControllerNotFound},
    {"vxSDBNotInGridMode", &vxSDBNotInGridMode},
    {"vxSDBKeyFieldNotFound", &vxSDBKeyFieldNotFound},
};

}  // namespace

void vxDataConstsInitialize() { vxRegisterResStrings(dataConstsStartCount, "DataController", kDataConsts); }

void vxDataConstsFinalize() { vxUnregisterResStrings(dataConstsStartCount, "DataController"); }
