// The events each class publishes, written down from the classes'
// documentation, one list a class, apart from the catalogue's rows: the
// catalogue test checks the rows against these lists, so that an event the
// documentation publishes and a row leaves out fails.
//
// Where the documentation names a group of a control's events instead of
// each ("the mouse, click and dock events"), the group stands for the events
// below; an editor whose own documentation lists no events publishes those
// every final editor publishes from the edit control core.
#include "PublishedCatalogue.h"

namespace {

using Events = std::vector<const char*>;

Events Join(std::initializer_list<Events> groups) {
  Events all;
  for (const Events& g : groups) all.insert(all.end(), g.begin(), g.end());
  return all;
}

const Events kMouse = {"OnMouseDown", "OnMouseMove", "OnMouseUp"};
const Events kClick = {"OnClick", "OnDblClick"};
const Events kDrag = {"OnDragDrop", "OnDragOver", "OnEndDrag", "OnStartDrag"};
const Events kDock = {"OnEndDock", "OnStartDock"};
const Events kKeys = {"OnKeyDown", "OnKeyPress", "OnKeyUp"};
const Events kFocus = {"OnEnter", "OnExit"};

// What every final editor publishes of the edit control core.
const Events kFinalEditor = {"OnEditing", "OnFocusChanged", "PropertiesEvents"};
// The change events of an editor's properties, and those of the text
// editor's properties that every text-based properties class publishes.
const Events kPropertiesChanges = {"OnChange", "OnEditValueChanged", "OnValidate"};
const Events kTextPropertiesChanges = Join({kPropertiesChanges, {"OnNewLookupDisplayText"}});

// The control events of the memo, the button, spin, time and MRU editors and
// the shell combo box, each listed there.
const Events kMemoEvents = Join({kClick, {"OnContextPopup"}, kDrag, kDock, kFocus, kKeys, kMouse,
                                 {"OnEditing", "OnMouseEnter", "OnMouseLeave"}});
// The BLOB, calculator and date editors' and the image's: the memo's without
// the pointer's coming and going.
const Events kPopupEditorEvents =
    Join({kClick, {"OnContextPopup"}, kDrag, kDock, kFocus, kKeys, kMouse, {"OnEditing"}});
// The currency and hyperlink editors': no drag events.
const Events kTextFieldEvents = Join({kClick, {"OnContextPopup", "OnEditing"}, kDock, kFocus, kKeys, kMouse});

}  // namespace

const std::vector<TDocumentedEvents>& DocumentedEvents() {
  static const std::vector<TDocumentedEvents> classes = {
      // The control foundation.
      {"TvxScrollBar",
       Join({{"OnChange", "OnScroll", "OnContextPopup", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnStartDrag"}, kDock,
             kFocus, kKeys})},
      {"TvxButton",
       {"OnDropDownMenuPopup", "OnEnter", "OnExit", "OnGetDrawParams", "OnMouseEnter", "OnMouseLeave", "OnClick"}},
      {"TvxImageList", {"OnChange"}},
      {"TvxTimer", {"OnTimer"}},
      // The editors.
      {"TvxTextEdit", kFinalEditor},
      {"TvxTextEditProperties", kTextPropertiesChanges},
      {"TvxMaskEdit", kFinalEditor},
      {"TvxMaskEditProperties", kTextPropertiesChanges},
      {"TvxComboBox", kFinalEditor},
      {"TvxComboBoxProperties",
       Join({kTextPropertiesChanges, {"OnCloseUp", "OnDrawItem", "OnInitPopup", "OnMeasureItem", "OnPopup"}})},
      {"TvxPopupEdit", kFinalEditor},
      {"TvxPopupEditProperties",
       Join({kTextPropertiesChanges, {"OnCloseQuery", "OnCloseUp", "OnInitPopup", "OnPopup"}})},
      {"TvxCheckBox",
       Join({kFinalEditor, {"OnClick", "OnContextPopup", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnStartDrag"}, kDock,
             kFocus, kKeys, kMouse, {"OnMouseEnter", "OnMouseLeave"}})},
      {"TvxCheckBoxProperties", kPropertiesChanges},
      {"TvxEditStyleController", {"OnStyleChanged"}},
      {"TvxEditRepositoryItem", {"PropertiesEvents"}},
      // The shell controls.
      {"TvxShellComboBox", kMemoEvents},
      {"TvxShellComboBoxProperties", {"OnAddFolder", "OnChange", "OnCloseUp", "OnEditValueChanged", "OnPopup"}},
      {"TvxShellTreeView",
       Join({{"OnAddFolder", "OnChange", "OnChanging", "OnCollapsed", "OnCollapsing", "OnEdited", "OnEditing",
              "OnExpanded", "OnExpanding", "OnShellChange"},
             kClick, kDrag, kFocus, kKeys, kMouse})},
      // Made in code only, with eight events of its own.
      {"TvxCustomShellListView",
       {"OnAddFolder", "OnFolderEntering", "OnChange", "OnRootSwitched", "OnCompareFolders", "OnItemLaunching",
        "OnSelectItem", "OnShellChange"}},
      // The extended editors.
      {"TvxMemo", kMemoEvents},
      {"TvxMemoProperties", kPropertiesChanges},
      {"TvxRichEdit", Join({kMemoEvents, {"OnMouseWheel", "OnMouseWheelDown", "OnMouseWheelUp"}})},
      {"TvxRichEditProperties",
       {"OnQueryInsertObject", "OnChange", "OnEditValueChanged", "OnProtectChange", "OnResizeRequest",
        "OnSaveClipboard", "OnSelectionChange", "OnURLClick", "OnURLMove"}},
      {"TvxImage", Join({kPopupEditorEvents, {"OnGetGraphicClass"}})},
      {"TvxImageProperties",
       {"OnAssignPicture", "OnChange", "OnCustomClick", "OnEditValueChanged", "OnGetGraphicClass"}},
      {"TvxBlobEdit", kPopupEditorEvents},
      {"TvxBlobEditProperties",
       {"OnAssignPicture", "OnButtonClick", "OnChange", "OnCloseQuery", "OnCloseUp", "OnEditValueChanged",
        "OnGetGraphicClass", "OnInitPopup", "OnPopup", "OnValidate"}},
      {"TvxButtonEdit", kMemoEvents},
      {"TvxButtonEditProperties", Join({kTextPropertiesChanges, {"OnButtonClick"}})},
      {"TvxCalcEdit", kPopupEditorEvents},
      {"TvxCalcEditProperties", Join({kPropertiesChanges, {"OnCloseUp", "OnInitPopup", "OnPopup"}})},
      {"TvxSpinEdit", kMemoEvents},
      {"TvxSpinEditProperties", Join({kPropertiesChanges, {"OnGetValue"}})},
      {"TvxTimeEdit", kMemoEvents},
      {"TvxTimeEditProperties", kPropertiesChanges},
      {"TvxDateEdit", kPopupEditorEvents},
      {"TvxDateEditProperties", Join({kPropertiesChanges, {"OnCloseUp", "OnInitPopup", "OnPopup"}})},
      {"TvxCurrencyEdit", kTextFieldEvents},
      {"TvxCurrencyEditProperties", kPropertiesChanges},
      {"TvxHyperLinkEdit", kTextFieldEvents},
      {"TvxHyperLinkEditProperties", Join({kPropertiesChanges, {"OnStartClick"}})},
      {"TvxImageComboBox", Join({{"OnClick", "OnContextPopup", "OnEditing"}, kFocus, kKeys, kMouse})},
      {"TvxImageComboBoxProperties",
       Join({kPropertiesChanges, {"OnButtonClick", "OnCloseQuery", "OnCloseUp", "OnInitPopup", "OnPopup"}})},
      {"TvxMRUEdit", kMemoEvents},
      {"TvxMRUEditProperties",
       Join({kTextPropertiesChanges,
             {"OnButtonClick", "OnDeleteLookupItem", "OnCloseUp", "OnDrawItem", "OnInitPopup", "OnMeasureItem",
              "OnPopup"}})},
      {"TvxRadioGroup", kFinalEditor},
      {"TvxRadioGroupProperties", {"OnChange", "OnEditValueChanged"}},
      // The framed controls.
      {"TFmLabel", {"OnMouseEnter", "OnMouseLeave"}},
      {"TFmURLLabel", {"OnMouseEnter", "OnMouseLeave"}},
      {"TFmPanel", {"OnPaint", "OnMouseEnter", "OnMouseLeave"}},
      {"TFmGroupBox", {"OnCheckBoxClick"}},
      {"TFmSeparator", Join({kClick, kDrag, kMouse})},
      {"TFmProgressBar", Join({{"OnChange", "OnContextPopup"}, kMouse, kClick, kDock})},
      {"TFmEdit", Join({{"OnChange", "OnClick", "OnContextPopup", "OnDblClick"}, kDrag, kDock, kFocus, kKeys, kMouse})},
      {"TFmNumericEdit", {"OnRangeError"}},
      {"TFmCalculator", Join({{"OnChange", "OnSetBtnClick"}, kMouse, kKeys, kFocus})},
      {"TFmPopupPanel", {"OnPopup", "OnClose", "OnContextPopup"}},
      {"TFmBalloonHints", {"OnSetHintWinSize", "OnSetHintRect", "OnShowHint"}},
      {"TFmCustomHintWindow", {"OnSetHintWinSize", "OnSetHintRect"}},
      {"TFmBalloonBitmaps", {"OnChange"}},
      // The smooth controls.
      {"TLuxSmoothSplashScreen",
       {"OnBeforeShow", "OnClose", "OnClick", "OnProgressChange", "OnProgressPositionChanged"}},
      {"TGDIPSplashProgress", {"OnChange"}},
      {"TLuxSplashProgressBar",
       {"OnChange", "OnPositionChanged", "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize",
        "OnDragDrop", "OnDragOver", "OnStartDrag", "OnEndDrag"}},
      {"TLuxGDIPPicture", {"OnChange", "OnClear"}},
      {"TBasicProgramInfo", {"OnChange"}},
      {"TSplashHeadingText", {"OnChange"}},
      {"TSplashListItemsSettings", {"OnChange"}},
      {"TListItemsRect", {"OnChange"}},
      {"TLuxSplashTopLayerItems", {"OnChange"}},
      {"TLuxSplashHTMLText", {"OnChange"}},
      {"TGDIPFill", {"OnChange"}},
      {"TLuxSmoothLabelCaption", {"OnChange"}},
      {"TLuxSmoothLabel",
       Join({kMouse, kClick, kDrag, kDock, {"OnResize", "OnContextPopup", "OnChange"}})},
      // The skins.
      {"TvdSkinController", {"OnPopupSysMenu", "OnSkinControl", "OnSkinForm"}},
      // The archiver and the table database.
      {"TZipArchiver",
       {"OnOverallProgress", "OnFileProgress", "OnCopyTempFileProgress", "OnConfirmOverwrite", "OnConfirmProcessFile",
        "OnPassword", "OnProcessFileFailure", "OnRequestBlankVolume", "OnRequestFirstVolume", "OnRequestLastVolume",
        "OnRequestMiddleVolume", "OnDiskFull", "OnStoreFile", "OnExtractFile", "AfterOpen"}},
      {"TTMEDataSet",
       {"BeforeOpen", "AfterOpen", "BeforeClose", "AfterClose", "BeforeScroll", "AfterScroll", "BeforeRefresh",
        "AfterRefresh", "OnCalcFields", "OnFilterRecord"}},
      {"TTomeDatabase",
       {"BeforeConnect", "BeforeDisconnect", "AfterConnect", "AfterDisconnect", "OnCompressProgress",
        "OnUncompressProgress", "OnEncryptProgress", "OnDecryptProgress", "OnOperationProgress"}},
      {"TTomeTable",
       {"OnFilterProgress", "BeforeInsert", "AfterInsert", "BeforeEdit", "AfterEdit", "BeforePost", "AfterPost",
        "BeforeCancel", "AfterCancel", "BeforeDelete", "AfterDelete", "OnDeleteError", "OnEditError", "OnNewRecord",
        "OnPostError"}},
      {"TTomeSession", {"OnStartup"}},
  };
  return classes;
}
