// The editors' messages, captions, menu items, hints and descriptions.
// Registered under the product "Editors Library" of the resource-string
// repository, so that a translation can replace any of them by name; code
// reads them through vxFetchResString.
#pragma once

#include <span>

#include "foundation/vdCore.h"

// Each declaration is one shared object, so the text a caller gets can differ between two reads
// once a translation has replaced that string by name; the names mix the vx, svx and vxNavigator
// prefixes and must be used exactly as declared.
extern TvdResourceString vxSEditButtonCancel;
extern TvdResourceString vxSEditButtonOK;
extern TvdResourceString vxSEditDateConvertError;
extern TvdResourceString vxSEditInvalidRepositoryItem;
extern TvdResourceString vxSEditNumericValueConvertError;
extern TvdResourceString vxSEditPopupCircularReferencingError;
extern TvdResourceString vxSEditPostError;
extern TvdResourceString vxSEditTimeConvertError;
extern TvdResourceString vxSEditValidateErrorText;
extern TvdResourceString vxSEditValueOutOfBounds;
// The three CheckBox strings come one per state named, and vxSTextTrue and vxSTextFalse as a pair;
// a translation replaces each by its own name, so replacing one of a set leaves the others as they
// were.
extern TvdResourceString vxSEditCheckBoxChecked;
extern TvdResourceString vxSEditCheckBoxGrayed;
extern TvdResourceString vxSEditCheckBoxUnchecked;
extern TvdResourceString vxSRadioGroupDefaultCaption;
extern TvdResourceString vxSTextTrue;
extern TvdResourceString vxSTextFalse;
// The Blob strings: three button captions, then Memo and Picture texts each with an Empty
// counterpart.
extern TvdResourceString vxSBlobButtonOK;
extern TvdResourceString vxSBlobButtonCancel;
extern TvdResourceString vxSBlobButtonClose;
extern TvdResourceString vxSBlobMemo;
extern TvdResourceString vxSBlobMemoEmpty;
extern TvdResourceString vxSBlobPicture;
extern TvdResourceString vxSBlobPictureEmpty;
// Six menu item captions, one per command named after the prefix.
extern TvdResourceString vxSMenuItemCaptionCut;
extern TvdResourceString vxSMenuItemCaptionCopy;
extern TvdResourceString vxSMenuItemCaptionPaste;
extern TvdResourceString vxSMenuItemCaptionDelete;
extern TvdResourceString vxSMenuItemCaptionLoad;
extern TvdResourceString vxSMenuItemCaptionSave;
// The four DatePopup strings are one per name after the prefix; vxSDateError follows them but is
// not part of that family.
extern TvdResourceString vxSDatePopupClear;
extern TvdResourceString vxSDatePopupNow;
extern TvdResourceString vxSDatePopupOK;
extern TvdResourceString vxSDatePopupToday;
extern TvdResourceString vxSDateError;
extern TvdResourceString svxSCalcError;
extern TvdResourceString svxSHyperLinkPrefix;
extern TvdResourceString svxSHyperLinkDoubleSlash;
// The sixteen vxNavigatorHint strings, one per name after the underscore;
// vxNavigator_DeleteRecordQuestion that follows is a separate string of the same prefix.
extern TvdResourceString vxNavigatorHint_First;
extern TvdResourceString vxNavigatorHint_Prior;
extern TvdResourceString vxNavigatorHint_PriorPage;
extern TvdResourceString vxNavigatorHint_Next;
extern TvdResourceString vxNavigatorHint_NextPage;
extern TvdResourceString vxNavigatorHint_Last;
extern TvdResourceString vxNavigatorHint_Insert;
extern TvdResourceString vxNavigatorHint_Append;
extern TvdResourceString vxNavigatorHint_Delete;
extern TvdResourceString vxNavigatorHint_Edit;
extern TvdResourceString vxNavigatorHint_Post;
extern TvdResourceString vxNavigatorHint_Cancel;
extern TvdResourceString vxNavigatorHint_Refresh;
extern TvdResourceString vxNavigatorHint_SaveBookmark;
extern TvdResourceString vxNavigatorHint_GotoBookmark;
extern TvdResourceString vxNavigatorHint_Filter;
extern TvdResourceString vxNavigator_DeleteRecordQuestion;
// Nineteen strings of the svxSEditRepository family, one per item kind named before the Item
// suffix.
extern TvdResourceString svxSEditRepositoryBlobItem;
extern TvdResourceString svxSEditRepositoryButtonItem;
extern TvdResourceString svxSEditRepositoryCalcItem;
extern TvdResourceString svxSEditRepositoryCheckBoxItem;
extern TvdResourceString svxSEditRepositoryComboBoxItem;
extern TvdResourceString svxSEditRepositoryCurrencyItem;
extern TvdResourceString svxSEditRepositoryDateItem;
extern TvdResourceString svxSEditRepositoryHyperLinkItem;
extern TvdResourceString svxSEditRepositoryImageComboBoxItem;
extern TvdResourceString svxSEditRepositoryImageItem;
extern TvdResourceString svxSEditRepositoryLookupComboBoxItem;
extern TvdResourceString svxSEditRepositoryMaskItem;
extern TvdResourceString svxSEditRepositoryMemoItem;
extern TvdResourceString svxSEditRepositoryMRUItem;
extern TvdResourceString svxSEditRepositoryPopupItem;
extern TvdResourceString svxSEditRepositorySpinItem;
extern TvdResourceString svxSEditRepositoryRadioGroupItem;
extern TvdResourceString svxSEditRepositoryTextItem;
extern TvdResourceString svxSEditRepositoryTimeItem;
// The svxRegExpr family runs from here for twenty-three strings; the two HexNumberExpected strings
// differ only by the trailing 0 and are separate entries.
extern TvdResourceString svxRegExprLine;
extern TvdResourceString svxRegExprChar;
extern TvdResourceString svxRegExprNotAssignedSourceStream;
extern TvdResourceString svxRegExprEmptySourceStream;
extern TvdResourceString svxRegExprCantUsePlusQuantifier;
extern TvdResourceString svxRegExprCantUseStarQuantifier;
extern TvdResourceString svxRegExprCantCreateEmptyAlt;
extern TvdResourceString svxRegExprCantCreateEmptyBlock;
extern TvdResourceString svxRegExprIllegalSymbol;
extern TvdResourceString svxRegExprIllegalQuantifier;
extern TvdResourceString svxRegExprNotSupportQuantifier;
extern TvdResourceString svxRegExprIllegalIntegerValue;
extern TvdResourceString svxRegExprTooBigReferenceNumber;
extern TvdResourceString svxRegExprCantCreateEmptyEnum;
extern TvdResourceString svxRegExprSubrangeOrder;
extern TvdResourceString svxRegExprHexNumberExpected0;
extern TvdResourceString svxRegExprHexNumberExpected;
extern TvdResourceString svxRegExprMissing;
extern TvdResourceString svxRegExprUnnecessary;
extern TvdResourceString svxRegExprIncorrectSpace;
extern TvdResourceString svxRegExprNotCompiled;
extern TvdResourceString svxRegExprIncorrectParameterQuantifier;
extern TvdResourceString svxRegExprCantUseParameterQuantifier;
// The svxMaskEdit strings; svxMaskEditRegExprError belongs to these and not to the svxRegExpr
// family above.
extern TvdResourceString svxMaskEditRegExprError;
extern TvdResourceString svxMaskEditInvalidEditValue;
extern TvdResourceString svxMaskEditNoMask;
extern TvdResourceString svxMaskEditIllegalFileFormat;
extern TvdResourceString svxMaskEditEmptyMaskCollectionFile;
extern TvdResourceString svxMaskEditMaskCollectionFiles;
extern TvdResourceString vxSSpinEditInvalidNumericValue;

// Start-up registers the product (the first start only), shut-down
// unregisters it (the last stop).
void vxEditConstsInitialize();
void vxEditConstsFinalize();

// What every resource-string module of the editors does: its product is
// registered on the module's first start (with the strings in the order
// given) and unregistered at its last stop; the count is the module's own.
struct TvxResStringEntry {
  // The name a translation uses to find and replace the string the entry points to.
  const char* Name;
  // Held by address, so a replacement reaches every reader of that same object.
  TvdResourceString* Text;
};
// startCount must be the same variable later given to vxUnregisterResStrings for this product; it
// is the counter that pairs the two calls.
void vxRegisterResStrings(int& startCount, const char* product, std::span<const TvxResStringEntry> strings);
// product must be the same name that was registered.
void vxUnregisterResStrings(int& startCount, const char* product);
