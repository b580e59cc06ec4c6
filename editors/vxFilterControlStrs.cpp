/*
 * Defines the default English texts of the filter builder control and its dialogs, and registers
 * them under the product "FilterControl". They cover group operators, row commands, group
 * captions, dialog captions, action captions and hints, and the filter file's extension and
 * file-type filter. kFilterControlStrs pairs each text with the name a translation replaces it by.
 * vxFilterControlStrsInitialize and vxFilterControlStrsFinalize both pass
 * filterControlStrsStartCount.
 */
#include "editors/vxFilterControlStrs.h"

#include "editors/vxEditConsts.h"

// The four group operators are upper case. The dialog's "AND" and "OR" further down repeat two of
// these words under separate keys, so each can be translated on its own.
TvdResourceString vxSFilterBoolOperatorAnd("AND");
TvdResourceString vxSFilterBoolOperatorOr("OR");
TvdResourceString vxSFilterBoolOperatorNotAnd("NOT AND");
TvdResourceString vxSFilterBoolOperatorNotOr("NOT OR");
TvdResourceString vxSFilterRootButtonCaption("Filter");
// The ampersand marks the next letter as the command's access key; a translation may move it but
// should keep it within the caption.
TvdResourceString vxSFilterAddCondition("Add &Condition");
TvdResourceString vxSFilterAddGroup("Add &Group");
TvdResourceString vxSFilterRemoveRow("&Remove Row");
TvdResourceString vxSFilterClearAll("Clear &All");
TvdResourceString vxSFilterFooterAddCondition("press the button to add a new condition");
TvdResourceString vxSFilterGroupCaption("applies to the following conditions");
// The angle brackets belong to the value, so a translated text needs its own if it wants them.
TvdResourceString vxSFilterRootGroupCaption("<root>");
TvdResourceString vxSFilterControlNullString("<empty>");
TvdResourceString vxSFilterErrorBuilding("Can't build filter from source");
TvdResourceString vxSFilterDialogCaption("Custom Filter");
TvdResourceString vxSFilterDialogInvalidValue("Invalid value");
TvdResourceString vxSFilterDialogUse("Use");
TvdResourceString vxSFilterDialogSingleCharacter("to represent any single character");
TvdResourceString vxSFilterDialogCharactersSeries("to represent any series of characters");
TvdResourceString vxSFilterDialogOperationAnd("AND");
TvdResourceString vxSFilterDialogOperationOr("OR");
TvdResourceString vxSFilterDialogRows("Show rows where:");
TvdResourceString vxSFilterControlDialogCaption("Filter builder");
// The default file name spells out the extension itself; translating vxSFilterControlDialogFileExt
// does not change it, and the reverse holds too.
TvdResourceString vxSFilterControlDialogNewFile("untitled.flt");
TvdResourceString vxSFilterControlDialogOpenDialogCaption("Open an existing filter");
TvdResourceString vxSFilterControlDialogSaveDialogCaption("Save the active filter to file");
TvdResourceString vxSFilterControlDialogActionSaveCaption("&Save As...");
// The hint is one string with two parts split by a bar: a short hint, then a longer one.
TvdResourceString vxSFilterControlDialogActionSaveHint("Save As|Saves the active filter with a new name");
TvdResourceString vxSFilterControlDialogActionOpenCaption("&Open...");
TvdResourceString vxSFilterControlDialogActionOpenHint("Open|Opens an existing filter");
TvdResourceString vxSFilterControlDialogActionApplyCaption("&Apply");
TvdResourceString vxSFilterControlDialogActionOkCaption("OK");
TvdResourceString vxSFilterControlDialogActionCancelCaption("Cancel");
// The extension is stored without a leading dot.
TvdResourceString vxSFilterControlDialogFileExt("flt");
// A file-dialog filter string: a description, a bar, then the pattern; the pattern's extension
// matches vxSFilterControlDialogFileExt.
TvdResourceString vxSFilterControlDialogFileFilter("Filters (*.flt)|*.flt");

namespace {

// Passed to both the initialize and the finalize call; it starts at zero and lives for the whole
// program.
int filterControlStrsStartCount = 0;

// Every text declared above has one entry here, and each quoted key equals the variable's name,
// which is the name a translation looks it up by.
const TvxResStringEntry kFilterControlStrs[] = {
    {"vxSFilterBoolOperatorAnd", &vxSFilterBoolOperatorAnd},
    {"vxSFilterBoolOperatorOr", &vxSFilterBoolOperatorOr},
    {"vxSFilterBoolOperatorNotAnd", &vxSFilterBoolOperatorNotAnd},
    {"vxSFilterBoolOperatorNotOr", &vxSFilterBoolOperatorNotOr},
    {"vxSFilterRootButtonCaption", &vxSFilterRootButtonCaption},
    {"vxSFilterAddCondition", &vxSFilterAddCondition},
    {"vxSFilterAddGroup", &vxSFilterAddGroup},
    {"vxSFilterRemoveRow", &vxSFilterRemoveRow},
    {"vxSFilterClearAll", &vxSFilterClearAll},
    {"vxSFilterFooterAddCondition", &vxSFilterFooterAddCondition},
    {"vxSFilterGroupCaption", &vxSFilterGroupCaption},
    {"vxSFilterRootGroupCaption", &vxSFilterRootGroupCaption},
    {"vxSFilterControlNullString", &vxSFilterControlNullString},
    {"vxSFilterErrorBuilding", &vxSFilterErrorBuilding},
    {"vxSFilterDialogCaption", &vxSFilterDialogCaption},
    {"vxSFilterDialogInvalidValue", &vxSFilterDialogInvalidValue},
    {"vxSFilterDialogUse", &vxSFilterDialogUse},
    {"vxSFilterDialogSingleCharacter", &vxSFilterDialogSingleCharacter},
    {"vxSFilterDialogCharactersSeries", &vxSFilterDialogCharactersSeries},
    {"vxSFilterDialogOperationAnd", &vxSFilterDialogOperationAnd},
    {"vxSFilterDialogOperationOr", &vxSFilterDialogOperationOr},
    {"vxSFilterDialogRows", &vxSFilterDialogRows},
    {"vxSFilterControlDialogCaption", &vxSFilterControlDialogCaption},
    {"vxSFilterControlDialogNewFile", &vxSFilterControlDialogNewFile},
    {"vxSFilterControlDialogOpenDialogCaption", &vxSFilterControlDialogOpenDialogCaption},
    {"vxSFilterControlDialogSaveDialogCaption", &vxSFilterControlDialogSaveDialogCaption},
    {"vxSFilterControlDialogActionSaveCaption", &vxSFilterControlDialogActionSaveCaption},
    {"vxSFilterControlDialogActionSaveHint", &vxSFilterControlDialogActionSaveHint},
    {"vxSFilterControlDialogActionOpenCaption", &vxSFilterControlDialogActionOpenCaption},
    {"vxSFilterControlDialogActionOpenHint", &vxSFilterControlDialogActionOpenHint},
    {"vxSFilterControlDialogActionApplyCaption", &vxSFilterControlDialogActionApplyCaption},
    {"vxSFilterControlDialogActionOkCaption", &vxSFilterControlDialogActionOkCaption},
    {"vxSFilterControlDialogActionCancelCaption", &vxSFilterControlDialogActionCancelCaption},
    {"vxSFilterControlDialogFileExt", &vxSFilterControlDialogFileExt},
    {"vxSFilterControlDialogFileFilter", &vxSFilterControlDialogFileFilter},
};

}  // namespace

// Hands the table to the repository under "FilterControl".
void vxFilterControlStrsInitialize() {
  vxRegisterResStrings(filterControlStrsStartCount, "FilterControl", kFilterControlStrs);
}

// Passes the same counter and product name as registration, without the table.
void vxFilterControlStrsFinalize() { vxUnregisterResStrings(filterControlStrsStartCount, "FilterControl"); }
