/*
 * Defines the editors' user-visible texts as resource strings and lists each by name in
 * kEditConsts. vxEditConstsInitialize registers that list with the resource string repository
 * under a product name, and vxEditConstsFinalize removes it. Both go through one counter, so
 * repeated initialisation registers once and only the last matching finalisation unregisters. The
 * registering call adds no strings itself: it hands the repository a callback that adds every name
 * and text pair.
 */
#include "editors/vxEditConsts.h"

// Texts of the edit core: button captions, conversion, validation and posting messages.
TvdResourceString vxSEditButtonCancel("Cancel");
TvdResourceString vxSEditButtonOK("OK");
TvdResourceString vxSEditDateConvertError("Could not convert to date");
TvdResourceString vxSEditInvalidRepositoryItem("The repository item is not acceptable");
TvdResourceString vxSEditNumericValueConvertError("Could not convert to numeric value");
TvdResourceString vxSEditPopupCircularReferencingError("Circular referencing is not allowed");
TvdResourceString vxSEditPostError("An error occured during posting edit value");
TvdResourceString vxSEditTimeConvertError("Could not convert to time");
// Shown on a failed validation; the text itself tells the user how to abandon the change.
TvdResourceString vxSEditValidateErrorText("Invalid input value. Use escape key to abandon changes");
TvdResourceString vxSEditValueOutOfBounds("Value out of bounds");
// Captions for the check box's states.
TvdResourceString vxSEditCheckBoxChecked("True");
TvdResourceString vxSEditCheckBoxGrayed("");
TvdResourceString vxSEditCheckBoxUnchecked("False");
TvdResourceString vxSRadioGroupDefaultCaption("");
// Texts for true and false values.
TvdResourceString vxSTextTrue("True");
TvdResourceString vxSTextFalse("False");
// A '&' before a letter marks it as the accelerator, the same marks vxRemoveMnemonicMarks strips
// from button captions.
TvdResourceString vxSBlobButtonOK("&OK");
TvdResourceString vxSBlobButtonCancel("&Cancel");
TvdResourceString vxSBlobButtonClose("&Close");
// The memo and picture texts come in two forms, upper case and lower case, and the two forms are
// distinct strings.
TvdResourceString vxSBlobMemo("(MEMO)");
TvdResourceString vxSBlobMemoEmpty("(memo)");
TvdResourceString vxSBlobPicture("(PICTURE)");
TvdResourceString vxSBlobPictureEmpty("(picture)");
// Context menu captions, with accelerator marks; the '...' ending of Load and Save As is part of
// the text.
TvdResourceString vxSMenuItemCaptionCut("Cu&t");
TvdResourceString vxSMenuItemCaptionCopy("&Copy");
TvdResourceString vxSMenuItemCaptionPaste("&Paste");
TvdResourceString vxSMenuItemCaptionDelete("&Delete");
TvdResourceString vxSMenuItemCaptionLoad("&Load...");
TvdResourceString vxSMenuItemCaptionSave("Save &As...");
// Captions and error text for the date popup.
TvdResourceString vxSDatePopupClear("Clear");
TvdResourceString vxSDatePopupNow("Now");
TvdResourceString vxSDatePopupOK("OK");
TvdResourceString vxSDatePopupToday("Today");
TvdResourceString vxSDateError("Invalid Date");
// Calculator error text.
TvdResourceString svxSCalcError("Error");
// Two text pieces for hyperlinks, a full prefix and the double slash alone.
TvdResourceString svxSHyperLinkPrefix("http://");
TvdResourceString svxSHyperLinkDoubleSlash("//");
// Navigator button hints, one per button, followed by the delete confirmation question.
TvdResourceString vxNavigatorHint_First("First record");
TvdResourceString vxNavigatorHint_Prior("Prior record");
TvdResourceString vxNavigatorHint_PriorPage("Prior page");
TvdResourceString vxNavigatorHint_Next("Next record");
TvdResourceString vxNavigatorHint_NextPage("Next page");
TvdResourceString vxNavigatorHint_Last("Last record");
TvdResourceString vxNavigatorHint_Insert("Insert record");
TvdResourceString vxNavigatorHint_Append("Append record");
TvdResourceString vxNavigatorHint_Delete("Delete record");
TvdResourceString vxNavigatorHint_Edit("Edit record");
TvdResourceString vxNavigatorHint_Post("Post edit");
TvdResourceString vxNavigatorHint_Cancel("Cancel edit");
TvdResourceString vxNavigatorHint_Refresh("Refresh data");
TvdResourceString vxNavigatorHint_SaveBookmark("Save Bookmark");
TvdResourceString vxNavigatorHint_GotoBookmark("Goto Bookmark");
TvdResourceString vxNavigatorHint_Filter("Filter data");
// Asked as a question, so it ends in '?' rather than a full stop.
TvdResourceString vxNavigator_DeleteRecordQuestion("Delete record?");
// Each repository item text joins two parts with '|': a short editor name before it and a
// one-sentence description after it. The separator must stay in any replacement text.
TvdResourceString svxSEditRepositoryBlobItem("BlobEdit|Represents the BLOB editor");
TvdResourceString svxSEditRepositoryButtonItem("ButtonEdit|Represents an edit control with embedded buttons");
TvdResourceString svxSEditRepositoryCalcItem("CalcEdit|Represents an edit control with a dropdown calculator window");
// Split across lines only for width; the literal is the same single string.
TvdResourceString svxSEditRepositoryCheckBoxItem(
    "CheckBox|Represents a check box control that allows selecting an option");
TvdResourceString svxSEditRepositoryComboBoxItem("ComboBox|Represents the combo box editor");
TvdResourceString svxSEditRepositoryCurrencyItem("CurrencyEdit|Represents an editor enabling editing currency data");
TvdResourceString svxSEditRepositoryDateItem("DateEdit|Represents an edit control with a dropdown calendar");
TvdResourceString svxSEditRepositoryHyperLinkItem("HyperLink|Represents a text editor with hyperlink functionality");
TvdResourceString svxSEditRepositoryImageComboBoxItem(
    "ImageComboBox|Represents an editor displaying the list of images and text strings within the dropdown window");
TvdResourceString svxSEditRepositoryImageItem("Image|Represents an image editor");
TvdResourceString svxSEditRepositoryLookupComboBoxItem("LookupComboBox|Represents a lookup combo box control");
TvdResourceString svxSEditRepositoryMaskItem("MaskEdit|Represents a generic masked edit control.");
TvdResourceString svxSEditRepositoryMemoItem("Memo|Represents an edit control that allows editing memo data");
TvdResourceString svxSEditRepositoryMRUItem(
    "MRUEdit|Represents a text editor displaying the list of most recently used items (MRU) within a dropdown window");
TvdResourceString svxSEditRepositoryPopupItem("PopupEdit|Represents an edit control with a dropdown list");
TvdResourceString svxSEditRepositorySpinItem("SpinEdit|Represents a spin editor");
TvdResourceString svxSEditRepositoryRadioGroupItem("RadioGroup|Represents a group of radio buttons");
TvdResourceString svxSEditRepositoryTextItem("TextEdit|Represents a single line text editor");
TvdResourceString svxSEditRepositoryTimeItem("TimeEdit|Represents an editor displaying time values");
// Words and messages for the regular expression parser and its errors.
TvdResourceString svxRegExprLine("Line");
TvdResourceString svxRegExprChar("Char");
TvdResourceString svxRegExprNotAssignedSourceStream("The source stream is not assigned");
TvdResourceString svxRegExprEmptySourceStream("The source stream is empty");
TvdResourceString svxRegExprCantUsePlusQuantifier("The '+' quantifier cannot be applied here");
TvdResourceString svxRegExprCantUseStarQuantifier("The '*' quantifier cannot be applied here");
TvdResourceString svxRegExprCantCreateEmptyAlt("The alternative should not be empty");
TvdResourceString svxRegExprCantCreateEmptyBlock("The block should not be empty");
// Holds one %s, filled in with a single string when the message is formatted. Replacement texts
// must keep exactly one.
TvdResourceString svxRegExprIllegalSymbol("Illegal '%s'");
// Holds one %s, like the illegal symbol message.
TvdResourceString svxRegExprIllegalQuantifier("Illegal quantifier '%s'");
TvdResourceString svxRegExprNotSupportQuantifier("The parameter quantifiers are not supported");
TvdResourceString svxRegExprIllegalIntegerValue("Illegal integer value");
TvdResourceString svxRegExprTooBigReferenceNumber("Too big reference number");
TvdResourceString svxRegExprCantCreateEmptyEnum("Can't create empty enumeration");
TvdResourceString svxRegExprSubrangeOrder("The starting character of the subrange must be less than the finishing one");
// The variant without a placeholder, next to the one below that names what was found.
TvdResourceString svxRegExprHexNumberExpected0("Hexadecimal number expected");
// Holds one %s for the text found.
TvdResourceString svxRegExprHexNumberExpected("Hexadecimal number expected but '%s' found");
// Holds one %s naming what is missing.
TvdResourceString svxRegExprMissing("Missing '%s'");
// Holds one %s naming what is unnecessary.
TvdResourceString svxRegExprUnnecessary("Unnecessary '%s'");
// The escaped literal yields a single backslash in the text.
TvdResourceString svxRegExprIncorrectSpace("The space character is not allowed after '\\'");
TvdResourceString svxRegExprNotCompiled("Regular expression is not compiled");
TvdResourceString svxRegExprIncorrectParameterQuantifier("Incorrect parameter quantifier");
TvdResourceString svxRegExprCantUseParameterQuantifier("The parameter quantifier cannot be applied here");
// Texts of the masked edit: its error heading, its "no mask" choice, and its mask collection file
// messages.
TvdResourceString svxMaskEditRegExprError("Regular expression errors:");
TvdResourceString svxMaskEditInvalidEditValue("The edit value is invalid");
TvdResourceString svxMaskEditNoMask("None");
TvdResourceString svxMaskEditIllegalFileFormat("Illegal file format");
TvdResourceString svxMaskEditEmptyMaskCollectionFile("The mask collection file is empty");
TvdResourceString svxMaskEditMaskCollectionFiles("Mask collection files");
// Spin editor message.
TvdResourceString vxSSpinEditInvalidNumericValue("Invalid numeric value");

namespace {

// The number of initialisations not yet matched by a finalisation. Registration happens at 0 to 1,
// and unregistration at 1 to 0.
int editConstsStartCount = 0;

// Each entry pairs a string's name with the address of its global. The globals and this array have
// static storage, so the pointers stay valid whenever the repository runs the callback.
const TvxResStringEntry kEditConsts[] = {
    {"vxSEditButtonCancel", &vxSEditButtonCancel},
    {"vxSEditButtonOK", &vxSEditButtonOK},
    {"vxSEditDateConvertError", &vxSEditDateConvertError},
    {"vxSEditInvalidRepositoryItem", &vxSEditInvalidRepositoryItem},
    {"vxSEditNumericValueConvertError", &vxSEditNumericValueConvertError},
    {"vxSEditPopupCircularReferencingError", &vxSEditPopupCircularReferencingError},
    {"vxSEditPostError", &vxSEditPostError},
    {"vxSEditTimeConvertError", &vxSEditTimeConvertError},
    {"vxSEditValidateErrorText", &vxSEditValidateErrorText},
    {"vxSEditValueOutOfBounds", &vxSEditValueOutOfBounds},
    {"vxSEditCheckBoxChecked", &vxSEditCheckBoxChecked},
    {"vxSEditCheckBoxGrayed", &vxSEditCheckBoxGrayed},
    {"vxSEditCheckBoxUnchecked", &vxSEditCheckBoxUnchecked},
    {"vxSRadioGroupDefaultCaption", &vxSRadioGroupDefaultCaption},
    {"vxSTextTrue", &vxSTextTrue},
    {"vxSTextFalse", &vxSTextFalse},
    {"vxSBlobButtonOK", &vxSBlobButtonOK},
    {"vxSBlobButtonCancel", &vxSBlobButtonCancel},
    {"vxSBlobButtonClose", &vxSBlobButtonClose},
    {"vxSBlobMemo", &vxSBlobMemo},
    {"vxSBlobMemoEmpty", &vxSBlobMemoEmpty},
    {"vxSBlobPicture", &vxSBlobPicture},
    {"vxSBlobPictureEmpty", &vxSBlobPictureEmpty},
    {"vxSMenuItemCaptionCut", &vxSMenuItemCaptionCut},
    {"vxSMenuItemCaptionCopy", &vxSMenuItemCaptionCopy},
    {"vxSMenuItemCaptionPaste", &vxSMenuItemCaptionPaste},
    {"vxSMenuItemCaptionDelete", &vxSMenuItemCaptionDelete},
    {"vxSMenuItemCaptionLoad", &vxSMenuItemCaptionLoad},
    {"vxSMenuItemCaptionSave", &vxSMenuItemCaptionSave},
    {"vxSDatePopupClear", &vxSDatePopupClear},
    {"vxSDatePopupNow", &vxSDatePopupNow},
    {"vxSDatePopupOK", &vxSDatePopupOK},
    {"vxSDatePopupToday", &vxSDatePopupToday},
    {"vxSDateError", &vxSDateError},
    {"svxSCalcError", &svxSCalcError},
    {"svxSHyperLinkPrefix", &svxSHyperLinkPrefix},
    {"svxSHyperLinkDoubleSlash", &svxSHyperLinkDoubleSlash},
    {"vxNavigatorHint_First", &vxNavigatorHint_First},
    {"vxNavigatorHint_Prior", &vxNavigatorHint_Prior},
    {"vxNavigatorHint_PriorPage", &vxNavigatorHint_PriorPage},
    {"vxNavigatorHint_Next", &vxNavigatorHint_Next},
    {"vxNavigatorHint_NextPage", &vxNavigatorHint_NextPage},
    {"vxNavigatorHint_Last", &vxNavigatorHint_Last},
    {"vxNavigatorHint_Insert", &vxNavigatorHint_Insert},
    {"vxNavigatorHint_Append", &vxNavigatorHint_Append},
    {"vxNavigatorHint_Delete", &vxNavigatorHint_Delete},
    {"vxNavigatorHint_Edit", &vxNavigatorHint_Edit},
    {"vxNavigatorHint_Post", &vxNavigatorHint_Post},
    {"vxNavigatorHint_Cancel", &vxNavigatorHint_Cancel},
    {"vxNavigatorHint_Refresh", &vxNavigatorHint_Refresh},
    {"vxNavigatorHint_SaveBookmark", &vxNavigatorHint_SaveBookmark},
    {"vxNavigatorHint_GotoBookmark", &vxNavigatorHint_GotoBookmark},
    {"vxNavigatorHint_Filter", &vxNavigatorHint_Filter},
    {"vxNavigator_DeleteRecordQuestion", &vxNavigator_DeleteRecordQuestion},
    {"svxSEditRepositoryBlobItem", &svxSEditRepositoryBlobItem},
    {"svxSEditRepositoryButtonItem", &svxSEditRepositoryButtonItem},
    {"svxSEditRepositoryCalcItem", &svxSEditRepositoryCalcItem},
    {"svxSEditRepositoryCheckBoxItem", &svxSEditRepositoryCheckBoxItem},
    {"svxSEditRepositoryComboBoxItem", &svxSEditRepositoryComboBoxItem},
    {"svxSEditRepositoryCurrencyItem", &svxSEditRepositoryCurrencyItem},
    {"svxSEditRepositoryDateItem", &svxSEditRepositoryDateItem},
    {"svxSEditRepositoryHyperLinkItem", &svxSEditRepositoryHyperLinkItem},
    {"svxSEditRepositoryImageComboBoxItem", &svxSEditRepositoryImageComboBoxItem},
    {"svxSEditRepositoryImageItem", &svxSEditRepositoryImageItem},
    {"svxSEditRepositoryLookupComboBoxItem", &svxSEditRepositoryLookupComboBoxItem},
    {"svxSEditRepositoryMaskItem", &svxSEditRepositoryMaskItem},
    {"svxSEditRepositoryMemoItem", &svxSEditRepositoryMemoItem},
    {"svxSEditRepositoryMRUItem", &svxSEditRepositoryMRUItem},
    {"svxSEditRepositoryPopupItem", &svxSEditRepositoryPopupItem},
    {"svxSEditRepositorySpinItem", &svxSEditRepositorySpinItem},
    {"svxSEditRepositoryRadioGroupItem", &svxSEditRepositoryRadioGroupItem},
    {"svxSEditRepositoryTextItem", &svxSEditRepositoryTextItem},
    {"svxSEditRepositoryTimeItem", &svxSEditRepositoryTimeItem},
    {"svxRegExprLine", &svxRegExprLine},
    {"svxRegExprChar", &svxRegExprChar},
    {"svxRegExprNotAssignedSourceStream", &svxRegExprNotAssignedSourceStream},
    {"svxRegExprEmptySourceStream", &svxRegExprEmptySourceStream},
    {"svxRegExprCantUsePlusQuantifier", &svxRegExprCantUsePlusQuantifier},
    {"svxRegExprCantUseStarQuantifier", &svxRegExprCantUseStarQuantifier},
    {"svxRegExprCantCreateEmptyAlt", &svxRegExprCantCreateEmptyAlt},
    {"svxRegExprCantCreateEmptyBlock", &svxRegExprCantCreateEmptyBlock},
    {"svxRegExprIllegalSymbol", &svxRegExprIllegalSymbol},
    {"svxRegExprIllegalQuantifier", &svxRegExprIllegalQuantifier},
    {"svxRegExprNotSupportQuantifier", &svxRegExprNotSupportQuantifier},
    {"svxRegExprIllegalIntegerValue", &svxRegExprIllegalIntegerValue},
    {"svxRegExprTooBigReferenceNumber", &svxRegExprTooBigReferenceNumber},
    {"svxRegExprCantCreateEmptyEnum", &svxRegExprCantCreateEmptyEnum},
    {"svxRegExprSubrangeOrder", &svxRegExprSubrangeOrder},
    {"svxRegExprHexNumberExpected0", &svxRegExprHexNumberExpected0},
    {"svxRegExprHexNumberExpected", &svxRegExprHexNumberExpected},
    {"svxRegExprMissing", &svxRegExprMissing},
    {"svxRegExprUnnecessary", &svxRegExprUnnecessary},
    {"svxRegExprIncorrectSpace", &svxRegExprIncorrectSpace},
    {"svxRegExprNotCompiled", &svxRegExprNotCompiled},
    {"svxRegExprIncorrectParameterQuantifier", &svxRegExprIncorrectParameterQuantifier},
    {"svxRegExprCantUseParameterQuantifier", &svxRegExprCantUseParameterQuantifier},
    {"svxMaskEditRegExprError", &svxMaskEditRegExprError},
    {"svxMaskEditInvalidEditValue", &svxMaskEditInvalidEditValue},
    {"svxMaskEditNoMask", &svxMaskEditNoMask},
    {"svxMaskEditIllegalFileFormat", &svxMaskEditIllegalFileFormat},
    {"svxMaskEditEmptyMaskCollectionFile", &svxMaskEditEmptyMaskCollectionFile},
    {"svxMaskEditMaskCollectionFiles", &svxMaskEditMaskCollectionFiles},
    {"vxSSpinEditInvalidNumericValue", &vxSSpinEditInvalidNumericValue},
};

}  // namespace

// Trace: Initialize twice takes the count to 2 with one RegisterProduct. Finalize once leaves 1
// and does nothing; Finalize again reaches 0 and unregisters.
void vxEditConstsInitialize() { vxRegisterResStrings(editConstsStartCount, "Editors Library", kEditConsts); }

// Takes the same product name as Initialize, which the repository needs to find what to remove.
void vxEditConstsFinalize() { vxUnregisterResStrings(editConstsStartCount, "Editors Library"); }

// Shared helper: the caller owns the counter and the list, so other libraries can register their
// own strings the same way.
void vxRegisterResStrings(int& startCount, const char* product, std::span<const TvxResStringEntry> strings) {
  // The post-increment makes only the call that finds 0 register, and that call leaves the count
  // at 1.
  if (startCount++ > 0) return;
  // The callback captures the span by value, which is a pointer and a length into static storage,
  // so it stays valid after this function returns.
  vdResStringRepositoryInstance().RegisterProduct(product, [strings](TvdProductResourceStrings& p) {
    for (const TvxResStringEntry& s : strings) p.AddString(s.Name, s.Text);
  });
}

void vxUnregisterResStrings(int& startCount, const char* product) {
  // A finalisation with the count already at 0 returns at once, so an unmatched call neither makes
  // the count negative nor unregisters.
  if (startCount == 0 || --startCount > 0) return;
  vdResStringRepositoryInstance().UnregisterProduct(product);
}
