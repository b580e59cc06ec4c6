// The filter control's captions and dialog texts. Registered under the
// product "FilterControl" of the resource-string repository, so that a
// translation can replace any of them by name; code reads them through
// vxFetchResString.
#pragma once

#include "foundation/vdCore.h"

extern TvdResourceString vxSFilterBoolOperatorAnd;
extern TvdResourceString vxSFilterBoolOperatorOr;
extern TvdResourceString vxSFilterBoolOperatorNotAnd;
extern TvdResourceString vxSFilterBoolOperatorNotOr;
extern TvdResourceString vxSFilterRootButtonCaption;
extern TvdResourceString vxSFilterAddCondition;
extern TvdResourceString vxSFilterAddGroup;
extern TvdResourceString vxSFilterRemoveRow;
extern TvdResourceString vxSFilterClearAll;
extern TvdResourceString vxSFilterFooterAddCondition;
extern TvdResourceString vxSFilterGroupCaption;
extern TvdResourceString vxSFilterRootGroupCaption;
extern TvdResourceString vxSFilterControlNullString;
extern TvdResourceString vxSFilterErrorBuilding;
extern TvdResourceString vxSFilterDialogCaption;
extern TvdResourceString vxSFilterDialogInvalidValue;
extern TvdResourceString vxSFilterDialogUse;
extern TvdResourceString vxSFilterDialogSingleCharacter;
extern TvdResourceString vxSFilterDialogCharactersSeries;
extern TvdResourceString vxSFilterDialogOperationAnd;
extern TvdResourceString vxSFilterDialogOperationOr;
extern TvdResourceString vxSFilterDialogRows;
extern TvdResourceString vxSFilterControlDialogCaption;
extern TvdResourceString vxSFilterControlDialogNewFile;
extern TvdResourceString vxSFilterControlDialogOpenDialogCaption;
extern TvdResourceString vxSFilterControlDialogSaveDialogCaption;
extern TvdResourceString vxSFilterControlDialogActionSaveCaption;
extern TvdResourceString vxSFilterControlDialogActionSaveHint;
extern TvdResourceString vxSFilterControlDialogActionOpenCaption;
extern TvdResourceString vxSFilterControlDialogActionOpenHint;
extern TvdResourceString vxSFilterControlDialogActionApplyCaption;
extern TvdResourceString vxSFilterControlDialogActionOkCaption;
extern TvdResourceString vxSFilterControlDialogActionCancelCaption;
extern TvdResourceString vxSFilterControlDialogFileExt;
extern TvdResourceString vxSFilterControlDialogFileFilter;

// Start-up registers the product (the first start only), shut-down
// unregisters it (the last stop).
void vxFilterControlStrsInitialize();
void vxFilterControlStrsFinalize();
