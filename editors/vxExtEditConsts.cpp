/*
 * Defines the default English texts of the extended editors and registers them under the product
 * "EditorsEx Library". These cover repository item captions, hot-zone style names, check-group and
 * check-combo texts, and RichEdit errors and menu captions. Each text is a TvdResourceString
 * global. kExtEditConsts pairs each one with the name a translation uses for it.
 * vxExtEditConstsInitialize hands that table to the resource-string repository, and
 * vxExtEditConstsFinalize withdraws the product; both pass extEditConstsStartCount.
 */
#include "editors/vxExtEditConsts.h"

#include "editors/vxEditConsts.h"

// Each repository item text is one string holding a short name, a bar, then a description; the bar
// is part of the stored value.
TvdResourceString svxSEditRepositoryColorComboBoxItem("ColorComboBox |Represents a editor with color functionality");
TvdResourceString svxSEditRepositoryFontNameComboBoxItem(
    "FontNameComboBox |Represents a editor with font functionality");
TvdResourceString svxSEditRepositoryLabelItem("Label|Represents a Label");
TvdResourceString svxSEditRepositoryProgressBarItem("ProgressBar|Represents a ProgressBar");
TvdResourceString svxSEditRepositoryTrackBarItem("TrackBar|Represents a TrackBar");
TvdResourceString svxSEditRepositorySpinButtonItem("SpinButton|Represents a SpinButton");
TvdResourceString svxSEditRepositoryCheckComboBox("CheckComboBox|Represents a CheckComboBox");
TvdResourceString svxSEditRepositoryShellComboBoxItem(
    "ShellComboBox|Represents a combo box with a dropdown shell tree view");
TvdResourceString svxSEditRepositoryCheckGroupItem("CheckGroup|Represents a group of check boxes");
// The leading and trailing blanks belong to the text, so it can sit between two other texts
// unchanged; a translation that drops them runs the texts together.
TvdResourceString svxUDAssociated(" is already associated with ");
TvdResourceString svxHotZoneStyleMediaPlayer9("MediaPlayer9");
TvdResourceString svxHotZoneStyleMediaPlayer8("MediaPlayer8");
TvdResourceString svxHotZoneStyleXPTaskBar("XPTaskBar");
TvdResourceString svxHotZoneStyleSimple("Simple");
TvdResourceString svxLoadingFonts("Loading ...");
// The delimiter and the separator carry their trailing blanks as part of the value, so joined
// texts stay apart.
TvdResourceString vxSEditCheckGroupCaptionStateDelimiter(": ");
TvdResourceString vxSEditCheckGroupFilterColumnSeparator("; ");
TvdResourceString vxSEditCheckGroupChecked("Checked");
TvdResourceString vxSEditCheckGroupGrayed("Grayed");
TvdResourceString vxSEditCheckGroupUnchecked("Unchecked");
TvdResourceString vxSCheckComboBoxStatesItemsPropertyDlgCaption("vxCheckComboBox - CheckStates editor");
// The number 64 is only text here; nothing in this file derives or checks anything from it.
TvdResourceString vxSCheckControlIncorrectItemCount(
    "The number\xA0of items cannot be greater than 64, if the EditValueFormat is cvfInteger");
TvdResourceString vxSCheckGroupStatesItemsPropertyDlgCaption("vxCheckGroup - CheckStates editor");
TvdResourceString vxSCheckComboBoxEmptySelectionText("None selected");
TvdResourceString vxSColorComboBoxDefaultDescription("Color not selected");
TvdResourceString vxSEditRichEditLibraryError("Cannot load a RichEdit library");
TvdResourceString vxSEditRichEditLineInsertionError("RichEdit line insertion error");
TvdResourceString vxSEditRichEditLoadFail("Failed to Load Stream");
TvdResourceString vxSEditRichEditSaveFail("Failed to Save Stream");
TvdResourceString vxSEditRichEditSelectionSaveFail("Failed to selection Save Stream");
TvdResourceString vxSEditRichEditOleInterfaceFail("RichEdit: failed to get IRichEditOle interface");
TvdResourceString vxSEditRichEditCallBackFail("RichEdit: failed to set callback");
TvdResourceString vxSEditRichEditLinkFail("RichEdit: cannot link to an invalid source");
TvdResourceString svxSEditRepositoryRichEditItem("RichEdit|RichEdit control");
// An ampersand marks the letter after it as the caption's access key; a translation can move it to
// another letter of the caption.
TvdResourceString vxSEditRichEditUndoCaption("&Undo");
TvdResourceString vxSEditRichEditRedoCaption("&Redo");
TvdResourceString vxSEditRichEditCutCaption("Cu&t");
TvdResourceString vxSEditRichEditCopyCaption("&Copy");
TvdResourceString vxSEditRichEditPasteCaption("&Paste");
TvdResourceString vxSEditRichEditDeleteCaption("&Delete");
TvdResourceString vxSEditRichEditSelectAllCaption("Select &All");

namespace {

// Passed to both the initialize and the finalize call of this file; it starts at zero and lives
// for the whole program.
int extEditConstsStartCount = 0;

// Each entry pairs the name a translation finds a text by with the text's address. In every entry
// the quoted name equals the variable's name, and each text declared above has exactly one entry.
// Renaming a variable without its quoted name, or the reverse, changes the name translations must
// use.
const TvxResStringEntry kExtEditConsts[] = {
    {"svxSEditRepositoryColorComboBoxItem", &svxSEditRepositoryColorComboBoxItem},
    {"svxSEditRepositoryFontNameComboBoxItem", &svxSEditRepositoryFontNameComboBoxItem},
    {"svxSEditRepositoryLabelItem", &svxSEditRepositoryLabelItem},
    {"svxSEditRepositoryProgressBarItem", &svxSEditRepositoryProgressBarItem},
    {"svxSEditRepositoryTrackBarItem", &svxSEditRepositoryTrackBarItem},
    {"svxSEditRepositorySpinButtonItem", &svxSEditRepositorySpinButtonItem},
    {"svxSEditRepositoryCheckComboBox", &svxSEditRepositoryCheckComboBox},
    {"svxSEditRepositoryShellComboBoxItem", &svxSEditRepositoryShellComboBoxItem},
    {"svxSEditRepositoryCheckGroupItem", &svxSEditRepositoryCheckGroupItem},
    {"svxUDAssociated", &svxUDAssociated},
    {"svxHotZoneStyleMediaPlayer9", &svxHotZoneStyleMediaPlayer9},
    {"svxHotZoneStyleMediaPlayer8", &svxHotZoneStyleMediaPlayer8},
    {"svxHotZoneStyleXPTaskBar", &svxHotZoneStyleXPTaskBar},
    {"svxHotZoneStyleSimple", &svxHotZoneStyleSimple},
    {"svxLoadingFonts", &svxLoadingFonts},
    {"vxSEditCheckGroupCaptionStateDelimiter", &vxSEditCheckGroupCaptionStateDelimiter},
    {"vxSEditCheckGroupFilterColumnSeparator", &vxSEditCheckGroupFilterColumnSeparator},
    {"vxSEditCheckGroupChecked", &vxSEditCheckGroupChecked},
    {"vxSEditCheckGroupGrayed", &vxSEditCheckGroupGrayed},
    {"vxSEditCheckGroupUnchecked", &vxSEditCheckGroupUnchecked},
    {"vxSCheckComboBoxStatesItemsPropertyDlgCaption", &vxSCheckComboBoxStatesItemsPropertyDlgCaption},
    {"vxSCheckControlIncorrectItemCount", &vxSCheckControlIncorrectItemCount},
    {"vxSCheckGroupStatesItemsPropertyDlgCaption", &vxSCheckGroupStatesItemsPropertyDlgCaption},
    {"vxSCheckComboBoxEmptySelectionText", &vxSCheckComboBoxEmptySelectionText},
    {"vxSColorComboBoxDefaultDescription", &vxSColorComboBoxDefaultDescription},
    {"vxSEditRichEditLibraryError", &vxSEditRichEditLibraryError},
    {"vxSEditRichEditLineInsertionError", &vxSEditRichEditLineInsertionError},
    {"vxSEditRichEditLoadFail", &vxSEditRichEditLoadFail},
    {"vxSEditRichEditSaveFail", &vxSEditRichEditSaveFail},
    {"vxSEditRichEditSelectionSaveFail", &vxSEditRichEditSelectionSaveFail},
    {"vxSEditRichEditOleInterfaceFail", &vxSEditRichEditOleInterfaceFail},
    {"vxSEditRichEditCallBackFail", &vxSEditRichEditCallBackFail},
    {"vxSEditRichEditLinkFail", &vxSEditRichEditLinkFail},
    {"svxSEditRepositoryRichEditItem", &svxSEditRepositoryRichEditItem},
    {"vxSEditRichEditUndoCaption", &vxSEditRichEditUndoCaption},
    {"vxSEditRichEditRedoCaption", &vxSEditRichEditRedoCaption},
    {"vxSEditRichEditCutCaption", &vxSEditRichEditCutCaption},
    {"vxSEditRichEditCopyCaption", &vxSEditRichEditCopyCaption},
    {"vxSEditRichEditPasteCaption", &vxSEditRichEditPasteCaption},
    {"vxSEditRichEditDeleteCaption", &vxSEditRichEditDeleteCaption},
    {"vxSEditRichEditSelectAllCaption", &vxSEditRichEditSelectAllCaption},
};

}  // namespace

// Hands the whole table to the repository under the product name "EditorsEx Library".
void vxExtEditConstsInitialize() { vxRegisterResStrings(extEditConstsStartCount, "EditorsEx Library", kExtEditConsts); }

// Withdraws by product name only, without the table, so this string must match the one passed at
// registration character for character.
void vxExtEditConstsFinalize() { vxUnregisterResStrings(extEditConstsStartCount, "EditorsEx Library"); }
