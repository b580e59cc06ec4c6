// The catalogue of published properties and events, class by class, as the
// libraries' documentation lists them. An event row assigns the event, so
// that the class must have it to compile.
#include "PublishedCatalogue.h"

#include "editors/vxCheckBox.h"
#include "editors/vxComboBox.h"
#include "editors/vxMaskEdit.h"
#include "editors/vxPopupEdit.h"
#include "editors/vxTextEdit.h"
#include "editors_ext/vxBlobEdit.h"
#include "editors_ext/vxButtonEdit.h"
#include "editors_ext/vxCalc.h"
#include "editors_ext/vxCurrencyEdit.h"
#include "editors_ext/vxDateEdit.h"
#include "editors_ext/vxHyperLinkEdit.h"
#include "editors_ext/vxImage.h"
#include "editors_ext/vxMRUEdit.h"
#include "editors_ext/vxMemo.h"
#include "editors_ext/vxRadioGroup.h"
#include "editors_ext/vxRichEdit.h"
#include "editors_ext/vxSpinEdit.h"
#include "editors_ext/vxTimeEdit.h"
#include "editors_ext/vxGroupBox.h"
#include "foundation/vxButtons.h"
#include "foundation/vxImageList.h"
#include "foundation/vxLookAndFeels.h"
#include "foundation/vxScrollBar.h"
#include "framed/FmBHints.h"
#include "framed/FmClasses.h"
#include "framed/FmCommonController.h"
#include "framed/FmEdit.h"
#include "framed/FmLabel.h"
#include "framed/FmPanel.h"
#include "framed/FmPopups.h"
#include "framed/FmPrgres.h"
#include "shell/vxShellComboBox.h"
#include "shell/vxShellControls.h"
#include "skins/vdSkinsCore.h"
#include "skins/vdSkinsForm.h"
#include "smooth/GDIPPictureContainer.h"
#include "smooth/LuxClasses.h"
#include "smooth/LuxSmoothLabel.h"
#include "smooth/LuxSmoothSplashScreen.h"

// The image combo box's header and the splash screen's cannot share a
// file: its rows name its bases' events, which are the same members.
TClass ImageComboBoxClass();
TClass ImageComboBoxPropertiesClass();

namespace {

// An event of C, the class of the row being written.
#define EV(name) \
  TPublishedEvent { #name, [](TPersistent& o) { static_cast<C&>(o).name = {}; } }

// An event of C that its setter assigns (it passes the handler on).
#define EV_SET(name) \
  TPublishedEvent { #name, [](TPersistent& o) { static_cast<C&>(o).Set##name({}); } }

// The control events every skinned editor publishes.
#define EDITOR_EVENTS                                                                                                 \
  EV(OnClick), EV(OnContextPopup), EV(OnDblClick), EV(OnDragDrop), EV(OnDragOver), EV(OnEditing), EV(OnEndDock),     \
      EV(OnEndDrag), EV(OnEnter), EV(OnExit), EV(OnKeyDown), EV(OnKeyPress), EV(OnKeyUp), EV(OnMouseDown),           \
      EV(OnMouseEnter), EV(OnMouseLeave), EV(OnMouseMove), EV(OnMouseUp), EV(OnStartDock), EV(OnStartDrag)

// The control properties and the four state styles every skinned editor
// publishes.
#define EDITOR_PROPERTIES                                                                                           \
  "Left", "Top", "Anchors", "AutoSize", "BeepOnEnter", "Constraints", "DragCursor", "DragKind", "DragMode",        \
      "Enabled", "ImeMode", "ImeName", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu", "Properties",    \
      "ShowHint", "Style", "StyleDisabled", "StyleFocused", "StyleHot", "TabOrder", "TabStop", "Visible"

// The events of every editor's properties.
#define PROPERTIES_EVENTS EV(OnChange), EV(OnEditValueChanged), EV(OnValidate)

// The text editor's settings every text-based properties class publishes.
#define TEXT_PROPERTIES                                                                                             \
  "Alignment", "AssignedValues", "AutoSelect", "BeepOnError", "CharCase", "ClearKey", "EchoMode", "HideSelection", \
      "ImeMode", "ImeName", "IncrementalSearch", "LookupItems", "LookupItemsSorted", "MaxLength", "OEMConvert",     \
      "PasswordChar", "ReadOnly", "UseLeftAlignmentOnEditing", "ValidateOnEnter"

#define MASK_PROPERTIES TEXT_PROPERTIES, "CaseInsensitive", "EditMask", "IgnoreMaskBlank", "MaskKind"

std::vector<TPublishedClass> CatalogueFoundation() {
  std::vector<TPublishedClass> rows;
  {
    rows.push_back(
        {TvxLookAndFeelClass(), TvxScrollBarClass(), "LookAndFeel", {"Kind", "NativeStyle", "SkinName"}, {}});
  }
  {
    rows.push_back({TvxLookAndFeelControllerClass(), nullptr, nullptr, {"Kind", "NativeStyle", "SkinName"}, {}});
  }
  {
    using C = TvxScrollBar;
    rows.push_back({TvxScrollBarClass(),
                    nullptr,
                    nullptr,
                    {"Kind", "Min", "Max", "PageSize", "Position", "SmallChange", "LargeChange", "UnlimitedTracking",
                     "LookAndFeel", "Ctl3D", "Align", "Anchors", "Constraints", "DragCursor", "DragKind", "DragMode",
                     "Enabled", "ParentCtl3D", "ParentShowHint", "PopupMenu", "ShowHint", "Visible", "Tag", "Left",
                     "Top", "Width", "Height", "Cursor", "Hint", "HelpType", "HelpKeyword", "HelpContext"},
                    {EV(OnChange), EV(OnScroll), EV(OnContextPopup), EV(OnDragDrop), EV(OnDragOver), EV(OnEndDock),
                     EV(OnEndDrag), EV(OnEnter), EV(OnExit), EV(OnKeyDown), EV(OnKeyPress), EV(OnKeyUp),
                     EV(OnStartDock), EV(OnStartDrag)}});
  }
  {
    using C = TvxButton;
    rows.push_back({TvxButtonClass(),
                    nullptr,
                    nullptr,
                    {"Action",        "Align",       "Anchors",      "BiDiMode",       "Cancel",       "Caption",
                     "Colors",        "Constraints", "Default",      "DropDownMenu",   "Enabled",      "Glyph",
                     "Kind",          "Layout",      "LookAndFeel",  "Margin",         "ModalResult",  "NumGlyphs",
                     "PaintStyle",    "ParentBiDiMode", "ParentShowHint", "PopupAlignment", "PopupMenu", "ShowHint",
                     "Spacing",       "SpeedButtonOptions", "TabOrder", "TabStop",     "UseSystemPaint", "Visible",
                     "CanBeFocused",  "GroupIndex",  "Down",         "AllowAllUp",     "Font",         "ParentFont",
                     "Hint",          "WordWrap"},
                    {EV(OnDropDownMenuPopup), EV(OnEnter), EV(OnExit), EV(OnGetDrawParams), EV(OnMouseEnter),
                     EV(OnMouseLeave), EV(OnClick)}});
  }
  rows.push_back({TvxButtonColorsClass(),
                  TvxButtonClass(),
                  "Colors",
                  {"AssignedColors", "Default", "DefaultText", "Normal", "NormalText", "Hot", "HotText", "Pressed",
                   "PressedText", "Disabled", "DisabledText"},
                  {}});
  rows.push_back({TvxSpeedButtonOptionsClass(),
                  TvxButtonClass(),
                  "SpeedButtonOptions",
                  {"GroupIndex", "CanBeFocused", "AllowAllUp", "Down", "Flat", "Transparent"},
                  {}});
  rows.push_back({TvxContainerStyleClassInfo(),
                  TvxContainerClass(),
                  "Style",
                  {"AssignedValues", "BorderColor", "BorderStyle", "Color", "Edges", "Font", "HotTrack", "LookAndFeel",
                   "Shadow", "StyleController", "TextColor", "TextStyle", "TransparentBorder"},
                  {}});
  {
    using C = TvxImageList;
    rows.push_back({TvxImageListClass(),
                    nullptr,
                    nullptr,
                    {"BlendColor", "BkColor", "CompressData", "DrawingStyle", "Height", "ImageType", "ShareImages",
                     "Width"},
                    {EV(OnChange)}});
  }
  return rows;
}

std::vector<TPublishedClass> CatalogueEditors() {
  std::vector<TPublishedClass> rows;
  {
    using C = TvxTextEdit;
    rows.push_back(
        {TvxTextEdit::ClassInfo(), nullptr, nullptr, {EDITOR_PROPERTIES, "EditValue", "Text"}, {EDITOR_EVENTS}});
  }
  {
    using C = TvxTextEditProperties;
    rows.push_back({TvxTextEditProperties::ClassInfo(),
                    TvxTextEdit::ClassInfo(),
                    "Properties",
                    {TEXT_PROPERTIES},
                    {PROPERTIES_EVENTS, EV(OnNewLookupDisplayText)}});
  }
  {
    using C = TvxMaskEdit;
    rows.push_back(
        {TvxMaskEdit::ClassInfo(), nullptr, nullptr, {EDITOR_PROPERTIES, "EditValue", "Text"}, {EDITOR_EVENTS}});
  }
  {
    using C = TvxMaskEditProperties;
    rows.push_back({TvxMaskEditProperties::ClassInfo(),
                    TvxMaskEdit::ClassInfo(),
                    "Properties",
                    {MASK_PROPERTIES},
                    {PROPERTIES_EVENTS, EV(OnNewLookupDisplayText)}});
  }
  {
    using C = TvxComboBox;
    rows.push_back(
        {TvxComboBox::ClassInfo(), nullptr, nullptr, {EDITOR_PROPERTIES, "ItemIndex", "Text"}, {EDITOR_EVENTS}});
  }
  {
    using C = TvxComboBoxProperties;
    rows.push_back({TvxComboBoxProperties::ClassInfo(),
                    TvxComboBox::ClassInfo(),
                    "Properties",
                    {MASK_PROPERTIES, "ButtonGlyph", "DropDownAutoWidth", "DropDownListStyle", "DropDownRows",
                     "DropDownSizeable", "DropDownWidth", "ImmediateDropDown", "ImmediatePost", "ItemHeight", "Items",
                     "PopupAlignment", "PostPopupValueOnTab", "Revertable", "Sorted"},
                    {PROPERTIES_EVENTS, EV(OnCloseUp), EV(OnDrawItem), EV(OnInitPopup), EV(OnMeasureItem),
                     EV(OnPopup)}});
  }
  {
    using C = TvxPopupEdit;
    rows.push_back({TvxPopupEdit::ClassInfo(), nullptr, nullptr, {EDITOR_PROPERTIES, "Text"}, {EDITOR_EVENTS}});
  }
  {
    using C = TvxPopupEditProperties;
    rows.push_back({TvxPopupEditProperties::ClassInfo(),
                    TvxPopupEdit::ClassInfo(),
                    "Properties",
                    {MASK_PROPERTIES, "ButtonGlyph", "ImmediateDropDown", "ImmediatePopup", "PopupAlignment",
                     "PopupAutoSize", "PopupClientEdge", "PopupControl", "PopupHeight", "PopupMinHeight",
                     "PopupMinWidth", "PopupSizeable", "PopupSysPanelStyle", "PopupWidth"},
                    {PROPERTIES_EVENTS, EV(OnCloseQuery), EV(OnCloseUp), EV(OnInitPopup), EV(OnPopup)}});
  }
  {
    using C = TvxCheckBox;
    rows.push_back({TvxCheckBox::ClassInfo(),
                    nullptr,
                    nullptr,
                    {"Action", "Align", "Anchors", "AutoSize", "Caption", "Checked", "Constraints", "DragCursor",
                     "DragKind", "DragMode", "Enabled", "ParentBackground", "ParentColor", "ParentFont",
                     "ParentShowHint", "PopupMenu", "ShowHint", "Properties", "State", "Style", "StyleDisabled",
                     "StyleFocused", "StyleHot", "TabOrder", "TabStop", "Transparent", "Visible"},
                    {EV(OnClick), EV(OnContextPopup), EV(OnDragDrop), EV(OnDragOver), EV(OnEditing), EV(OnEndDock),
                     EV(OnEndDrag), EV(OnEnter), EV(OnExit), EV(OnKeyDown), EV(OnKeyPress), EV(OnKeyUp),
                     EV(OnMouseDown), EV(OnMouseEnter), EV(OnMouseLeave), EV(OnMouseMove), EV(OnMouseUp),
                     EV(OnStartDock), EV(OnStartDrag)}});
  }
  {
    using C = TvxCheckBoxProperties;
    rows.push_back({TvxCheckBoxProperties::ClassInfo(),
                    TvxCheckBox::ClassInfo(),
                    "Properties",
                    {"Alignment", "AllowGrayed", "AssignedValues", "ClearKey", "DisplayChecked", "DisplayUnchecked",
                     "DisplayGrayed", "FullFocusRect", "Glyph", "GlyphCount", "ImmediatePost", "MultiLine",
                     "NullStyle", "ReadOnly", "UseAlignmentWhenInplace", "ValueChecked", "ValueGrayed",
                     "ValueUnchecked"},
                    {PROPERTIES_EVENTS}});
  }
  {
    using C = TvxShellComboBox;
    rows.push_back({TvxShellComboBox::ClassInfo(),
                    nullptr,
                    nullptr,
                    {"Properties", "ShellListView", "ShellTreeView", "Align", "Anchors", "AutoSize", "BeepOnEnter",
                     "Constraints", "DragCursor", "DragKind", "DragMode", "Enabled", "ImeMode", "ImeName",
                     "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "Style",
                     "StyleDisabled", "StyleFocused", "StyleHot", "TabOrder", "TabStop", "Visible"},
                    {EV(OnClick), EV(OnContextPopup), EV(OnDblClick), EV(OnDragDrop), EV(OnDragOver), EV(OnEditing),
                     EV(OnEndDock), EV(OnEndDrag), EV(OnEnter), EV(OnExit), EV(OnKeyDown), EV(OnKeyPress),
                     EV(OnKeyUp), EV(OnMouseDown), EV(OnMouseEnter), EV(OnMouseLeave), EV(OnMouseMove),
                     EV(OnMouseUp), EV(OnStartDock), EV(OnStartDrag)}});
  }
  // On a popup edit, which stores the button and popup values of its
  // style.
  rows.push_back({TvxEditStyleClass(),
                  TvxPopupEdit::ClassInfo(),
                  "Style",
                  {"AssignedValues", "BorderColor", "BorderStyle", "ButtonStyle", "ButtonTransparency", "Color",
                   "Edges", "Font", "Gradient", "GradientDirection", "HotTrack", "LookAndFeel", "PopupBorderStyle",
                   "Shadow", "StyleController", "TextColor", "TextStyle", "TransparentBorder"},
                  {}});
  {
    using C = TvxEditStyleController;
    rows.push_back({TvxEditStyleControllerClass(),
                    nullptr,
                    nullptr,
                    {"Style", "StyleDisabled", "StyleFocused", "StyleHot"},
                    {EV(OnStyleChanged)}});
  }
  rows.push_back({TvxEditAlignmentClass(), TvxTextEdit::ClassInfo(), "Properties.Alignment", {"Horz", "Vert"}, {}});
  // On a spin edit, whose properties publish the formats and bounds the
  // flags say are assigned.
  rows.push_back({TvxTextEditPropertiesValuesClass(),
                  TvxSpinEdit::ClassInfo(),
                  "Properties.AssignedValues",
                  {"MaxValue", "MinValue", "ReadOnly", "DisplayFormat", "EditFormat", "MaxLength"},
                  {}});
  {
    using C = TvxShellComboBoxProperties;
    rows.push_back({TvxShellComboBoxProperties::ClassInfo(),
                    TvxShellComboBox::ClassInfo(),
                    "Properties",
                    {"DropDownSizeable", "DropDownWidth", "FastSearch", "IncrementalSearch", "Root", "ShowFullPath",
                     "StoreRelativePath", "TreeViewOptions", "ViewOptions", "Alignment", "AssignedValues",
                     "AutoSelect", "ButtonGlyph", "ClearKey", "HideSelection", "ImeMode", "ImeName", "PopupAlignment",
                     "ReadOnly", "UseLeftAlignmentOnEditing", "ValidateOnEnter"},
                    {EV(OnAddFolder), EV(OnChange), EV(OnCloseUp), EV(OnEditValueChanged), EV(OnPopup)}});
  }
  {
    using C = TvxShellTreeView;
    rows.push_back({TvxShellTreeViewClass(),
                    nullptr,
                    nullptr,
                    {"AutoExpand", "ChangeDelay", "DragDropSettings", "HideSelection", "Indent", "Options",
                     "RightClickSelect", "Root", "ShellListView", "ShowButtons", "ShowInfoTips", "ShowLines",
                     "ShowRoot", "StateImages", "TreeHotTrack", "Align", "Anchors", "Constraints", "Enabled",
                     "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "Style",
                     "StyleDisabled", "StyleFocused", "StyleHot", "TabOrder", "TabStop", "Visible"},
                    {EV(OnAddFolder), EV(OnChange), EV(OnChanging), EV(OnCollapsed), EV(OnCollapsing), EV(OnEdited),
                     EV(OnEditing), EV(OnExpanded), EV(OnExpanding), EV(OnShellChange), EV(OnClick), EV(OnDblClick),
                     EV(OnDragDrop), EV(OnDragOver), EV(OnEndDrag), EV(OnEnter), EV(OnExit), EV(OnKeyDown),
                     EV(OnKeyPress), EV(OnKeyUp), EV(OnMouseDown), EV(OnMouseMove), EV(OnMouseUp),
                     EV(OnStartDrag)}});
  }
  return rows;
}

std::vector<TPublishedClass> CatalogueExtendedEditors() {
  std::vector<TPublishedClass> rows;
  {
    using C = TvxMemo;
    rows.push_back({TvxMemo::ClassInfo(),
                    nullptr,
                    nullptr,
                    {"Align", "Anchors", "Constraints", "DragCursor", "DragKind", "DragMode", "Enabled", "ImeMode",
                     "ImeName", "Lines", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu", "Properties",
                     "ShowHint", "Style", "StyleDisabled", "StyleFocused", "StyleHot", "TabOrder", "TabStop",
                     "Visible"},
                    {EDITOR_EVENTS}});
  }
  {
    using C = TvxMemoProperties;
    rows.push_back({TvxMemoProperties::ClassInfo(),
                    TvxMemo::ClassInfo(),
                    "Properties",
                    {"Alignment", "AssignedValues", "AutoSelect", "CharCase", "ClearKey", "HideSelection", "ImeMode",
                     "ImeName", "MaxLength", "OEMConvert", "ReadOnly", "ScrollBars", "VisibleLineCount",
                     "WantReturns", "WantTabs", "WordWrap"},
                    {PROPERTIES_EVENTS}});
  }
  {
    using C = TvxRichEdit;
    rows.push_back({TvxRichEdit::ClassInfo(),
                    nullptr,
                    nullptr,
                    {"Align", "Anchors", "Constraints", "DragCursor", "DragKind", "DragMode", "Enabled", "ImeMode",
                     "ImeName", "Lines", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu", "Properties",
                     "ShowHint", "Style", "StyleDisabled", "StyleFocused", "StyleHot", "TabOrder", "TabStop",
                     "Visible"},
                    {EDITOR_EVENTS, EV(OnMouseWheel), EV(OnMouseWheelDown), EV(OnMouseWheelUp)}});
  }
  {
    using C = TvxRichEditProperties;
    rows.push_back({TvxRichEditProperties::ClassInfo(),
                    TvxRichEdit::ClassInfo(),
                    "Properties",
                    {"Alignment", "AllowObjects", "AssignedValues", "AutoSelect", "AutoURLDetect", "ClearKey",
                     "HideScrollBars", "HideSelection", "ImeMode", "ImeName", "MaxLength", "MemoMode", "OEMConvert",
                     "PlainText", "ReadOnly", "RichEditClass", "ScrollBars", "SelectionBar", "StreamModes",
                     "VisibleLineCount", "WantReturns", "WantTabs", "WordWrap"},
                    {EV_SET(OnQueryInsertObject), EV(OnChange), EV(OnEditValueChanged), EV(OnProtectChange),
                     EV(OnResizeRequest), EV(OnSaveClipboard), EV(OnSelectionChange), EV(OnURLClick),
                     EV(OnURLMove)}});
  }
  {
    using C = TvxImage;
    rows.push_back({TvxImage::ClassInfo(),
                    nullptr,
                    nullptr,
                    {"Align", "Anchors", "AutoSize", "Constraints", "DragCursor", "DragKind", "DragMode", "Enabled",
                     "ParentColor", "ParentShowHint", "Picture", "PopupMenu", "Properties", "ShowHint", "Style",
                     "StyleDisabled", "StyleFocused", "StyleHot", "TabOrder", "TabStop", "Transparent", "Visible"},
                    {EV(OnClick), EV(OnContextPopup), EV(OnDblClick), EV(OnDragDrop), EV(OnDragOver), EV(OnEditing),
                     EV(OnEndDock), EV(OnEndDrag), EV(OnEnter), EV(OnExit), EV(OnGetGraphicClass), EV(OnKeyDown),
                     EV(OnKeyPress), EV(OnKeyUp), EV(OnMouseDown), EV(OnMouseMove), EV(OnMouseUp), EV(OnStartDock),
                     EV(OnStartDrag)}});
  }
  {
    using C = TvxImageProperties;
    rows.push_back({TvxImageProperties::ClassInfo(),
                    TvxImage::ClassInfo(),
                    "Properties",
                    {"AssignedValues", "Caption", "Center", "ClearKey", "CustomFilter", "GraphicClassName",
                     "GraphicTransparency", "ImmediatePost", "PopupMenuLayout", "Proportional", "ReadOnly",
                     "ShowFocusRect", "Stretch"},
                    {EV(OnAssignPicture), EV(OnChange), EV(OnCustomClick), EV(OnEditValueChanged),
                     EV(OnGetGraphicClass)}});
  }
  rows.push_back({TvxPopupMenuLayout::ClassInfo(),
                  TvxImage::ClassInfo(),
                  "Properties.PopupMenuLayout",
                  {"MenuItems", "CustomMenuItemCaption", "CustomMenuItemGlyph"},
                  {}});
  {
    using C = TvxBlobEdit;
    rows.push_back({TvxBlobEdit::ClassInfo(),
                    nullptr,
                    nullptr,
                    {EDITOR_PROPERTIES, "BiDiMode", "ParentBiDiMode", "Text"},
                    {EDITOR_EVENTS}});
  }
  {
    using C = TvxBlobEditProperties;
    rows.push_back({TvxBlobEditProperties::ClassInfo(),
                    TvxBlobEdit::ClassInfo(),
                    "Properties",
                    {"AlwaysSaveData", "AssignedValues", "BlobEditKind", "BlobPaintStyle", "ClearKey", "ImeMode",
                     "ImeName", "ImmediatePopup", "ImmediatePost", "MemoAutoReplace", "MemoCharCase", "MemoMaxLength",
                     "MemoOEMConvert", "MemoScrollBars", "MemoWantReturns", "MemoWantTabs", "MemoWordWrap",
                     "PictureAutoSize", "PictureFilter", "PictureGraphicClassName", "PictureTransparency",
                     "PopupHeight", "PopupWidth", "ReadOnly", "ShowExPopupItems", "ShowPicturePopup"},
                    {EV(OnAssignPicture), EV(OnButtonClick), EV(OnChange), EV(OnCloseQuery), EV(OnCloseUp),
                     EV(OnEditValueChanged), EV(OnGetGraphicClass), EV(OnInitPopup), EV(OnPopup), EV(OnValidate)}});
  }
  {
    using C = TvxButtonEdit;
    rows.push_back({TvxButtonEdit::ClassInfo(), nullptr, nullptr, {EDITOR_PROPERTIES, "Text"}, {EDITOR_EVENTS}});
  }
  {
    using C = TvxButtonEditProperties;
    rows.push_back({TvxButtonEditProperties::ClassInfo(),
                    TvxButtonEdit::ClassInfo(),
                    "Properties",
                    {MASK_PROPERTIES, "Buttons", "ClickKey", "HideCursor", "ViewStyle"},
                    {PROPERTIES_EVENTS, EV(OnButtonClick), EV(OnNewLookupDisplayText)}});
  }
  {
    using C = TvxCalcEdit;
    rows.push_back({TvxCalcEdit::ClassInfo(),
                    nullptr,
                    nullptr,
                    {EDITOR_PROPERTIES, "EditValue", "Value", "BiDiMode", "ParentBiDiMode"},
                    {EDITOR_EVENTS}});
  }
  {
    using C = TvxCalcEditProperties;
    rows.push_back({TvxCalcEditProperties::ClassInfo(),
                    TvxCalcEdit::ClassInfo(),
                    "Properties",
                    {"Alignment", "AssignedValues", "AutoSelect", "BeepOnError", "ButtonGlyph", "ClearKey",
                     "DisplayFormat", "ImeMode", "ImeName", "ImmediatePost", "Precision", "ReadOnly", "QuickClose",
                     "ScientificFormat", "UseLeftAlignmentOnEditing", "UseThousandSeparator", "ValidateOnEnter"},
                    {PROPERTIES_EVENTS, EV(OnCloseUp), EV(OnInitPopup), EV(OnPopup)}});
  }
  rows.push_back({TvxCalcEditPropertiesValuesClass(),
                  TvxCalcEdit::ClassInfo(),
                  "Properties.AssignedValues",
                  {"Precision"},
                  {}});
  {
    using C = TvxSpinEdit;
    rows.push_back({TvxSpinEdit::ClassInfo(), nullptr, nullptr, {EDITOR_PROPERTIES, "Value"}, {EDITOR_EVENTS}});
  }
  {
    using C = TvxSpinEditProperties;
    rows.push_back({TvxSpinEditProperties::ClassInfo(),
                    TvxSpinEdit::ClassInfo(),
                    "Properties",
                    {"Alignment", "AssignedValues", "AutoSelect", "BeepOnError", "CanEdit", "ClearKey",
                     "DisplayFormat", "EchoMode", "EditFormat", "ExceptionOnInvalidInput", "HideSelection", "ImeMode",
                     "ImeName", "ImmediatePost", "Increment", "LargeIncrement", "MaxValue", "MinValue",
                     "PasswordChar", "ReadOnly", "SpinButtons", "UseCtrlIncrement", "UseDisplayFormatWhenEditing",
                     "UseLeftAlignmentOnEditing", "ValidateOnEnter", "ValueType"},
                    {PROPERTIES_EVENTS, EV(OnGetValue)}});
  }
  {
    using C = TvxTimeEdit;
    rows.push_back(
        {TvxTimeEdit::ClassInfo(), nullptr, nullptr, {EDITOR_PROPERTIES, "Time", "EditValue"}, {EDITOR_EVENTS}});
  }
  {
    using C = TvxTimeEditProperties;
    rows.push_back({TvxTimeEditProperties::ClassInfo(),
                    TvxTimeEdit::ClassInfo(),
                    "Properties",
                    {"Alignment", "AssignedValues", "AutoCorrectHours", "AutoSelect", "BeepOnError", "Circular",
                     "ClearKey", "HideSelection", "ImeMode", "ImeName", "ImmediatePost", "Increment",
                     "LargeIncrement", "ReadOnly", "ShowDate", "SpinButtons", "TimeFormat", "UseCtrlIncrement",
                     "UseLeftAlignmentOnEditing", "Use24HourFormat", "UseTimeFormatWhenUnfocused", "ValidateOnEnter"},
                    {PROPERTIES_EVENTS}});
  }
  {
    using C = TvxDateEdit;
    rows.push_back({TvxDateEdit::ClassInfo(),
                    nullptr,
                    nullptr,
                    {EDITOR_PROPERTIES, "BiDiMode", "Date", "EditValue", "ParentBiDiMode"},
                    {EDITOR_EVENTS}});
  }
  {
    using C = TvxDateEditProperties;
    rows.push_back({TvxDateEditProperties::ClassInfo(),
                    TvxDateEdit::ClassInfo(),
                    "Properties",
                    {"Alignment", "ArrowsForYear", "AssignedValues", "AutoSelect", "ButtonGlyph", "ClearKey",
                     "DateButtons", "DateOnError", "ImeMode", "ImeName", "ImmediatePost", "InputKind", "Kind",
                     "MaxDate", "MinDate", "PostPopupValueOnTab", "ReadOnly", "SaveTime", "ShowTime",
                     "UseLeftAlignmentOnEditing", "ValidateOnEnter", "WeekNumbers", "YearsInMonthList"},
                    {PROPERTIES_EVENTS, EV(OnCloseUp), EV(OnInitPopup), EV(OnPopup)}});
  }
  {
    using C = TvxCurrencyEdit;
    rows.push_back({TvxCurrencyEdit::ClassInfo(),
                    nullptr,
                    nullptr,
                    {EDITOR_PROPERTIES, "BiDiMode", "EditValue", "ParentBiDiMode", "Value"},
                    {EV(OnClick), EV(OnContextPopup), EV(OnDblClick), EV(OnEditing), EV(OnEndDock), EV(OnEnter),
                     EV(OnExit), EV(OnKeyDown), EV(OnKeyPress), EV(OnKeyUp), EV(OnMouseDown), EV(OnMouseMove),
                     EV(OnMouseUp), EV(OnStartDock)}});
  }
  {
    using C = TvxCurrencyEditProperties;
    rows.push_back({TvxCurrencyEditProperties::ClassInfo(),
                    TvxCurrencyEdit::ClassInfo(),
                    "Properties",
                    {"Alignment", "AssignedValues", "AutoSelect", "ClearKey", "DecimalPlaces", "DisplayFormat",
                     "EchoMode", "EditFormat", "HideSelection", "ImeMode", "ImeName", "MaxLength", "MaxValue",
                     "MinValue", "Nullable", "NullString", "PasswordChar", "ReadOnly", "UseDisplayFormatWhenEditing",
                     "UseLeftAlignmentOnEditing", "UseThousandSeparator", "ValidateOnEnter"},
                    {PROPERTIES_EVENTS}});
  }
  {
    using C = TvxHyperLinkEdit;
    rows.push_back({TvxHyperLinkEdit::ClassInfo(),
                    nullptr,
                    nullptr,
                    {EDITOR_PROPERTIES, "BiDiMode", "ParentBiDiMode", "Text"},
                    {EV(OnClick), EV(OnContextPopup), EV(OnDblClick), EV(OnEditing), EV(OnEndDock), EV(OnEnter),
                     EV(OnExit), EV(OnKeyDown), EV(OnKeyPress), EV(OnKeyUp), EV(OnMouseDown), EV(OnMouseMove),
                     EV(OnMouseUp), EV(OnStartDock)}});
  }
  {
    using C = TvxHyperLinkEditProperties;
    rows.push_back({TvxHyperLinkEditProperties::ClassInfo(),
                    TvxHyperLinkEdit::ClassInfo(),
                    "Properties",
                    {"Alignment", "AssignedValues", "AutoComplete", "AutoSelect", "ClearKey", "ImeMode", "ImeName",
                     "IncrementalSearch", "LinkColor", "LookupItems", "LookupItemsSorted", "Prefix", "ReadOnly",
                     "SingleClick", "StartKey", "UseLeftAlignmentOnEditing", "UsePrefix", "ValidateOnEnter"},
                    {PROPERTIES_EVENTS, EV(OnStartClick)}});
  }
  {
    // The image combo box's events are its bases' members.
    using C = TvxCustomComboBox;
    rows.push_back({ImageComboBoxClass(),
                    nullptr,
                    nullptr,
                    {EDITOR_PROPERTIES, "EditValue", "ItemIndex"},
                    {EV(OnClick), EV(OnContextPopup), EV(OnEditing), EV(OnEnter), EV(OnExit), EV(OnKeyDown),
                     EV(OnKeyPress), EV(OnKeyUp), EV(OnMouseDown), EV(OnMouseMove), EV(OnMouseUp)}});
  }
  {
    using C = TvxCustomComboBoxProperties;
    rows.push_back({ImageComboBoxPropertiesClass(),
                    ImageComboBoxClass(),
                    "Properties",
                    {"Alignment", "AssignedValues", "ButtonGlyph", "ClearKey", "DefaultDescription",
                     "DefaultImageIndex", "DropDownRows", "ImageAlign", "Images", "ImeMode", "ImeName",
                     "ImmediateDropDown", "ImmediatePost", "ImmediateUpdateText", "Items", "LargeImages",
                     "MultiLineText", "PopupAlignment", "PostPopupValueOnTab", "ReadOnly", "Revertable",
                     "ShowDescriptions", "ValidateOnEnter"},
                    {PROPERTIES_EVENTS, EV(OnButtonClick), EV(OnCloseQuery), EV(OnCloseUp), EV(OnInitPopup),
                     EV(OnPopup)}});
  }
  {
    using C = TvxMRUEdit;
    rows.push_back({TvxMRUEdit::ClassInfo(), nullptr, nullptr, {EDITOR_PROPERTIES, "Text"}, {EDITOR_EVENTS}});
  }
  {
    using C = TvxMRUEditProperties;
    rows.push_back({TvxMRUEditProperties::ClassInfo(),
                    TvxMRUEdit::ClassInfo(),
                    "Properties",
                    {"Alignment", "AssignedValues", "AutoSelect", "BeepOnError", "ButtonGlyph", "CaseInsensitive",
                     "CharCase", "ClearKey", "ClickKey", "DropDownAutoWidth", "DropDownListStyle", "DropDownRows",
                     "DropDownSizeable", "DropDownWidth", "HideSelection", "IgnoreMaskBlank", "ImeMode", "ImeName",
                     "ImmediateDropDown", "ImmediatePost", "ImmediateUpdateText", "ItemHeight", "LookupItems",
                     "MaskKind", "EditMask", "MaxItemCount", "MaxLength", "OEMConvert", "PopupAlignment",
                     "PostPopupValueOnTab", "ReadOnly", "Revertable", "ShowEllipsis", "UseLeftAlignmentOnEditing",
                     "ValidateOnEnter"},
                    {PROPERTIES_EVENTS, EV(OnCloseUp), EV(OnDrawItem), EV(OnInitPopup), EV(OnMeasureItem),
                     EV(OnNewLookupDisplayText), EV(OnPopup)}});
  }
  {
    using C = TvxRadioGroup;
    rows.push_back({TvxRadioGroup::ClassInfo(),
                    nullptr,
                    nullptr,
                    {"ItemIndex", "Properties", "Left", "Top", "Align", "Anchors", "Caption", "Constraints",
                     "DragCursor", "DragKind", "DragMode", "Enabled", "ParentColor", "ParentFont", "ParentShowHint",
                     "PopupMenu", "ShowHint", "Style", "StyleDisabled", "StyleFocused", "StyleHot", "TabOrder",
                     "TabStop", "Transparent", "Visible"},
                    {EDITOR_EVENTS}});
  }
  {
    using C = TvxRadioGroupProperties;
    rows.push_back({TvxRadioGroupProperties::ClassInfo(),
                    TvxRadioGroup::ClassInfo(),
                    "Properties",
                    {"AssignedValues", "ClearKey", "Columns", "DefaultCaption", "DefaultValue", "ImmediatePost",
                     "Items", "ReadOnly", "WordWrap"},
                    {EV(OnChange), EV(OnEditValueChanged)}});
  }
  {
    using C = TvxRadioButton;
    rows.push_back({TvxRadioButtonClass(),
                    nullptr,
                    nullptr,
                    {"Alignment", "Caption", "Checked", "LookAndFeel", "ParentBackground", "PopupMenu",
                     "Transparent", "WordWrap", "Left", "Top", "Width", "Height", "Anchors", "Color", "Constraints",
                     "DragCursor", "DragKind", "DragMode", "Enabled", "Font", "ParentColor", "ParentFont",
                     "ParentShowHint", "ShowHint", "TabOrder", "TabStop", "Visible", "Hint"},
                    {EV(OnClick), EV(OnContextPopup), EV(OnDblClick), EV(OnDragDrop), EV(OnDragOver), EV(OnEndDock),
                     EV(OnEndDrag), EV(OnEnter), EV(OnExit), EV(OnKeyDown), EV(OnKeyPress), EV(OnKeyUp),
                     EV(OnMouseDown), EV(OnMouseMove), EV(OnMouseUp), EV(OnStartDock), EV(OnStartDrag)}});
  }
  rows.push_back({TvxRadioGroupItemClass(), TvxRadioGroup::ClassInfo(), "Properties.Items.0",
                  {"Caption", "Tag", "Value"}, {}});
  rows.push_back({TvxEditButtonClass(),
                  TvxButtonEdit::ClassInfo(),
                  "Properties.Buttons.0",
                  {"Caption", "ContentAlignment", "Default", "Enabled", "Glyph", "Hint", "Kind", "LeftAlignment",
                   "Stretchable", "Tag", "Visible", "Width"},
                  {}});
  rows.push_back({TvxPanelStyleClass(),
                  TvxRadioGroup::ClassInfo(),
                  "PanelStyle",
                  {"Active", "BorderWidth", "CaptionIndent", "OfficeBackgroundKind", "WordWrap"},
                  {}});
  return rows;
}

#define FM_CONTROL_EVENTS                                                                                          \
  EV(OnClick), EV(OnContextPopup), EV(OnDblClick), EV(OnDragDrop), EV(OnDragOver), EV(OnEndDock), EV(OnEndDrag), \
      EV(OnMouseDown), EV(OnMouseMove), EV(OnMouseUp), EV(OnStartDock), EV(OnStartDrag)

std::vector<TPublishedClass> CatalogueFramed() {
  std::vector<TPublishedClass> rows;
  {
    using C = TFmLabel;
    rows.push_back({TFmLabelClass(),
                    nullptr,
                    nullptr,
                    {"Angle", "Blinking", "BlinkColor", "BlinkIntervalOff", "BlinkIntervalOn", "BevelWidth",
                     "BorderInner", "BorderOuter", "BorderSides", "BorderColor", "BorderHighlight", "BorderShadow",
                     "BorderWidth", "CondenseCaption", "FlatColor", "FlatColorAdjustment", "FrameController",
                     "FrameControllerNotifications", "CenterPoint", "FlyByColor", "FlyByEnabled", "Layout",
                     "LightTextStyle", "Rotation", "HighlightColor", "ShadowColor", "ShadowDepth", "TextMargin",
                     "TextStyle", "Color", "ParentColor", "PopupMenu", "DragCursor"},
                    {FM_CONTROL_EVENTS, EV(OnMouseEnter), EV(OnMouseLeave)}});
  }
  {
    using C = TFmURLLabel;
    rows.push_back({TFmURLLabelClass(),
                    nullptr,
                    nullptr,
                    {"URL", "Visited", "VisitedColor", "UnvisitedColor", "Cursor", "ParentFont", "PopupMenu"},
                    {FM_CONTROL_EVENTS}});
  }
  {
    using C = TFmPanel;
    rows.push_back({TFmPanelClass(),
                    nullptr,
                    nullptr,
                    {"AlignmentVertical", "BorderInner", "BorderOuter", "BorderSides", "BorderColor",
                     "BorderHighlight", "BorderShadow", "FlatColor", "FlatColorAdjustment", "FrameController",
                     "FrameControllerNotifications", "GradientColorStyle", "GradientColorStart", "GradientColorStop",
                     "GradientDirection", "GridColor", "GridStyle", "GridXSize", "GridYSize", "PaintClientArea",
                     "ShowGrid", "TextMargin", "TextMarginVertical", "Transparent", "VisualStyle", "WordWrap",
                     "ShowDockClientCaptions", "PopupMenu", "DragCursor"},
                    {FM_CONTROL_EVENTS, EV(OnMouseEnter), EV(OnMouseLeave)}});
  }
  {
    using C = TFmGroupBox;
    rows.push_back({TFmGroupBoxClass(),
                    nullptr,
                    nullptr,
                    {"GroupStyle", "BannerHeight", "CaptionFont", "Checked", "EnableControlsOnCheck", "ShowCheckBox",
                     "BorderOuter", "BorderInner", "Alignment", "AlignmentVertical", "Height"},
                    {EV(OnCheckBoxClick)}});
  }
  {
    using C = TFmSeparator;
    rows.push_back({TFmSeparatorClass(),
                    nullptr,
                    nullptr,
                    {"HighlightColor", "HighlightLocation", "Orientation", "ShowGradient", "Color", "ParentColor",
                     "Width", "Height", "Align", "Anchors", "Constraints", "DragCursor", "DragMode", "Enabled",
                     "ParentShowHint", "PopupMenu", "ShowHint", "Visible"},
                    {EV(OnClick), EV(OnDblClick), EV(OnDragDrop), EV(OnDragOver), EV(OnEndDrag), EV(OnMouseDown),
                     EV(OnMouseMove), EV(OnMouseUp), EV(OnStartDrag)}});
  }
  {
    using C = TFmProgressBar;
    rows.push_back({TFmProgressBarClass(),
                    nullptr,
                    nullptr,
                    {"BackColor", "BackColorStop", "BarColor", "BarColorStop", "BarStyle", "BevelWidth",
                     "BorderColor", "BorderInner", "BorderOuter", "BorderWidth", "FlatColor", "FlatColorAdjustment",
                     "FrameController", "FrameControllerNotifications", "GradientDirection", "InteriorOffset",
                     "NumSegments", "Orientation", "PartsComplete", "Percent", "ShowParts", "ShowPercent",
                     "ThemeAware", "TotalParts", "Width", "Height", "Align", "Anchors", "Constraints", "DragKind",
                     "Font", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "Visible"},
                    {EV(OnChange), FM_CONTROL_EVENTS}});
  }
  {
    using C = TFmEdit;
    rows.push_back({TFmEditClass(),
                    nullptr,
                    nullptr,
                    {"Alignment", "DisabledColor", "FocusColor", "FrameColor", "FrameController",
                     "FrameControllerNotifications", "FrameHotColor", "FrameHotTrack", "FrameHotStyle", "FrameSides",
                     "FrameStyle", "FrameVisible", "FramingPreference", "ReadOnly", "ReadOnlyColor",
                     "ReadOnlyColorOnFocus", "TabOnEnter", "TextHint", "TextHintVisibleOnFocus", "Text", "Align",
                     "Anchors", "AutoSelect", "BiDiMode", "CharCase", "Color", "Constraints", "Ctl3D",
                     "DragCursor", "DragKind", "DragMode", "Enabled", "Font", "HideSelection", "ImeMode", "ImeName",
                     "MaxLength", "OEMConvert", "ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont",
                     "ParentShowHint", "PasswordChar", "PopupMenu", "ShowHint", "TabOrder", "TabStop", "Visible"},
                    {EV(OnMouseEnter), EV(OnMouseLeave), EV(OnChange), EV(OnClick), EV(OnContextPopup),
                     EV(OnDblClick), EV(OnDragDrop), EV(OnDragOver), EV(OnEndDock), EV(OnEndDrag), EV(OnEnter),
                     EV(OnExit), EV(OnKeyDown), EV(OnKeyPress), EV(OnKeyUp), EV(OnMouseDown), EV(OnMouseMove),
                     EV(OnMouseUp), EV(OnStartDock), EV(OnStartDrag)}});
  }
  {
    using C = TFmNumericEdit;
    rows.push_back({TFmNumericEditClass(),
                    nullptr,
                    nullptr,
                    {"AllowBlank", "AllowScientificNotation", "BlankValue", "CalculatorVisible",
                     "CalculatorBoldButtons", "CalculatorColors", "CheckRange", "IntegersOnly", "Max", "Min",
                     "DisplayFormat", "Value", "Alignment", "BeepOnInvalidKey", "TextHint", "TextHintVisibleOnFocus"},
                    {EV(OnRangeError)}});
  }
  {
    using C = TFmCalculator;
    rows.push_back({TFmCalculatorClass(),
                    nullptr,
                    nullptr,
                    {"BoldButtons", "CalculatorColors", "Result", "ThemeAware", "Align", "Alignment", "Anchors",
                     "AutoSize", "BiDiMode", "Color", "Constraints", "Ctl3D", "DragCursor", "DragKind", "DragMode",
                     "Enabled", "Font", "ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont",
                     "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "TabStop", "Visible"},
                    {EV(OnChange), EV(OnSetBtnClick), EV(OnClick), EV(OnDblClick), EV(OnMouseDown), EV(OnMouseMove),
                     EV(OnMouseUp), EV(OnKeyDown), EV(OnKeyPress), EV(OnKeyUp), EV(OnEnter), EV(OnExit)}});
  }
  rows.push_back({TFmCalculatorColorsClass(),
                  TFmCalculatorClass(),
                  "CalculatorColors",
                  {"NumberFont", "NumberBtns", "OperatorFont", "OperatorBtns", "CommandFont", "CommandBtns",
                   "DisplayFont", "Display"},
                  {}});
  {
    rows.push_back({TFmCustomPopupClass(),
                    nullptr,
                    nullptr,
                    {"BevelWidth", "BorderInner", "BorderOuter", "BorderColor", "BorderHighlight", "BorderShadow",
                     "BorderWidth", "FlatColor", "FlatColorAdjustment"},
                    {}});
  }
  {
    using C = TFmPopupPanel;
    rows.push_back({TFmPopupPanelClass(),
                    nullptr,
                    nullptr,
                    {"Alignment", "AutoSize", "BiDiMode", "ParentBiDiMode", "Color", "Ctl3D", "Enabled", "Font",
                     "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint"},
                    {EV(OnPopup), EV(OnClose), EV(OnContextPopup)}});
  }
  {
    using C = TFmBalloonHints;
    rows.push_back({TFmBalloonHintsClass(),
                    nullptr,
                    nullptr,
                    {"Alignment", "Bitmaps", "CaptionWidth", "CenterThreshold", "Color", "FrameColor", "Corner",
                     "Font", "ShowBalloon"},
                    {EV_SET(OnSetHintWinSize), EV_SET(OnSetHintRect), EV(OnShowHint)}});
  }
  rows.push_back({TFmFrameControllerClass(),
                  nullptr,
                  nullptr,
                  {"Color", "ParentColor", "DisabledColor", "ReadOnlyColor", "ReadOnlyColorOnFocus", "FocusColor",
                   "FlatButtonColor", "FlatButtons", "FrameColor", "FrameHotColor", "FrameHotStyle", "FrameHotTrack",
                   "FrameSides", "FrameStyle", "FrameVisible", "FramingPreference", "RegIniFile"},
                  {}});
  rows.push_back({TFmRegIniFileClass(),
                  nullptr,
                  nullptr,
                  {"Path", "PathType", "RegKey", "RegAccess", "SpecialFolder", "FileEncoding"},
                  {}});
  {
    using C = TFmBalloonBitmaps;
    rows.push_back({TFmBalloonBitmapsClass(),
                    TFmBalloonHintsClass(),
                    "Bitmaps",
                    {"LowerRight", "LowerLeft", "UpperLeft", "UpperRight", "TransparentColor"},
                    {EV(OnChange)}});
  }
  return rows;
}

std::vector<TPublishedClass> CatalogueSmooth() {
  std::vector<TPublishedClass> rows;
  {
    using C = TLuxSmoothSplashScreen;
    rows.push_back({TLuxSmoothSplashScreenClass(),
                    nullptr,
                    nullptr,
                    {"AutoShow", "AutoAdaptPictureSize", "BasicProgramInfo", "CloseOnMainFormShow", "CloseOnTimeout",
                     "TimeOut", "Fill", "ProgressBar", "Items", "PictureGap", "ListItems", "ListItemsSettings",
                     "PictureContainer", "DisplayStyle", "DisplayLocation", "DisplayPosX", "DisplayPosY", "Width",
                     "Height", "Images", "TopLayerItems", "MaxOpacity", "TextRendering", "StayOnTop", "Version"},
                    {EV(OnBeforeShow), EV(OnClose), EV(OnClick), EV(OnProgressChange),
                     EV(OnProgressPositionChanged)}});
  }
  {
    using C = TLuxSplashProgressBar;
    rows.push_back({TLuxSplashProgressBarClass(),
                    nullptr,
                    nullptr,
                    {"Appearance", "Minimum", "Maximum", "Step", "Position", "GlowAnimation", "ProgressAnimation",
                     "Version", "Align", "Anchors", "Constraints", "PopupMenu", "ParentShowHint", "ShowHint",
                     "Visible", "Hint"},
                    {EV(OnChange), EV(OnPositionChanged), EV(OnClick), EV(OnDblClick), EV(OnMouseDown),
                     EV(OnMouseMove), EV(OnMouseUp), EV(OnResize), EV(OnDragDrop), EV(OnDragOver), EV(OnStartDrag),
                     EV(OnEndDrag)}});
  }
  {
    using C = TGDIPSplashProgress;
    rows.push_back({TGDIPSplashProgressClass(),
                    TLuxSmoothSplashScreenClass(),
                    "ProgressBar",
                    {"BackGroundFill", "ProgressFill", "Font", "ProgressFont", "ValueFormat", "ValueType",
                     "ValuePosition", "ValuePositionLeft", "ValuePositionTop", "ValueVisible", "Shadows", "Overlays",
                     "Visible", "Left", "Top", "Width", "Height", "Minimum", "Maximum", "Step", "Position"},
                    {EV(OnChange)}});
  }
  // The splash's content, each reached through a splash.
  rows.push_back({TSplashItemClass(), TLuxSmoothSplashScreenClass(), "Items.0",
                  {"Text", "Font", "Picture", "ImageIndex", "PosX", "PosY", "Tag"}, {}});
  rows.push_back({TSplashListItemClass(), TLuxSmoothSplashScreenClass(), "ListItems.0", {"HTMLText", "Tag"}, {}});
  {
    using C = TSplashListItemsSettings;
    rows.push_back({TSplashListItemsSettingsClass(),
                    TLuxSmoothSplashScreenClass(),
                    "ListItemsSettings",
                    {"Rect", "Space", "HTMLFont", "HTMLURLColor", "HTMLShadowColor", "HTMLShadowOffset"},
                    {EV(OnChange)}});
  }
  {
    using C = TListItemsRect;
    rows.push_back({TListItemsRectClass(), TLuxSmoothSplashScreenClass(), "ListItemsSettings.Rect",
                    {"Left", "Top", "Width", "Height"}, {EV(OnChange)}});
  }
  rows.push_back({TLuxSplashTopLayerItemClass(), TLuxSmoothSplashScreenClass(), "TopLayerItems.0",
                  {"Visible", "Align", "Left", "Top", "Width", "Height", "Fill", "HTMLText"}, {}});
  rows.push_back({TLuxSplashHTMLTextClass(), TLuxSmoothSplashScreenClass(), "TopLayerItems.0.HTMLText",
                  {"Text", "Font", "Location", "Left", "Top", "URLColor", "ShadowColor", "ShadowOffset"}, {}});
  {
    using C = TSplashHeadingText;
    rows.push_back({TSplashHeadingTextClass(), TLuxSmoothSplashScreenClass(), "BasicProgramInfo.ProgramName",
                    {"Text", "Font", "Location", "PosX", "PosY", "ColorStart", "ColorEnd", "OpacityStart",
                     "OpacityEnd", "GradientType", "HatchStyle", "Angle", "Picture"},
                    {EV(OnChange)}});
  }
  rows.push_back({TBasicProgramInfoClass(), TLuxSmoothSplashScreenClass(), "BasicProgramInfo",
                  {"AutoLoad", "ProgramName", "ProgramVersion", "CopyRight", "CopyRightFont", "CopyRightLocation",
                   "CopyRightPosX", "CopyRightPosY"},
                  {}});
  rows.push_back({TPictureItemClass(), TGDIPPictureContainerClass(), "Items.0", {"Picture", "Name", "Tag"}, {}});
  {
    using C = TLuxSmoothLabel;
    rows.push_back({TLuxSmoothLabelClass(),
                    nullptr,
                    nullptr,
                    {"AutoShadowCaption", "AutoSize", "Fill", "Caption", "CaptionShadow", "CaptionShadowVisible",
                     "CaptionShadowOffsetLeft", "CaptionShadowOffsetTop", "Version", "Transparent", "WordWrap",
                     "TextRendering", "Align", "Anchors", "Constraints", "DragCursor", "DragKind", "DragMode",
                     "Visible", "ShowHint", "PopupMenu"},
                    {EV(OnMouseMove), EV(OnMouseUp), EV(OnMouseDown), EV(OnResize), EV(OnClick), EV(OnContextPopup),
                     EV(OnDblClick), EV(OnDragDrop), EV(OnDragOver), EV(OnEndDock), EV(OnEndDrag), EV(OnStartDock),
                     EV(OnStartDrag), EV(OnChange)}});
  }
  {
    using C = TLuxSmoothLabelCaption;
    rows.push_back({TLuxSmoothLabelCaptionClass(),
                    TLuxSmoothLabelClass(),
                    "Caption",
                    {"Text", "Location", "Font", "Left", "Top", "Picture", "ColorStart", "ColorEnd", "OpacityStart",
                     "OpacityEnd", "GradientType", "HatchStyle"},
                    {EV(OnChange)}});
  }
  {
    rows.push_back({TGDIPPictureContainerClass(), nullptr, nullptr, {"Items", "Version"}, {}});
  }
  {
    using C = TGDIPFill;
    rows.push_back({TGDIPFillClass(),
                    TLuxSmoothLabelClass(),
                    "Fill",
                    {"Color", "ColorTo", "ColorMirror", "ColorMirrorTo", "GradientType", "GradientMirrorType",
                     "HatchStyle", "HatchStyleMirror", "BackGroundPictureAspectRatio", "BackGroundPictureMode",
                     "BackGroundPicture", "BackGroundPicturePosition", "BackGroundPictureLeft", "BackGroundPictureTop",
                     "BackGroundPictureAspectMode", "Picture", "PicturePosition", "PictureLeft", "PictureTop",
                     "PictureSize", "PictureWidth", "PictureHeight", "PictureAspectRatio", "PictureAspectMode",
                     "Opacity", "OpacityTo", "OpacityMirror", "OpacityMirrorTo", "BorderColor", "BorderOpacity",
                     "BorderWidth", "Rounding", "RoundingType", "ShadowColor", "ShadowOffset", "ShadowType", "Angle",
                     "Glow", "GlowGradientColor", "GlowRadialColor"},
                    {EV(OnChange)}});
  }
  return rows;
}

// A component that holds one skin object of each kind in a published
// property, as a form may hold one: skin objects are no components.
class TSkinObjectsHolder : public TComponent {
 public:
  explicit TSkinObjectsHolder(TComponent* owner) : TComponent(owner) {}
  const char* ClassName() const override { return "TSkinObjectsHolder"; }

  TvdSkin skin{"Skin"};
  TvdSkinControlGroup* group = skin.AddGroup("Group");
  TvdSkinElement* element = group->AddElement("Element");
  TvdSkinIntegerProperty* integer = element->Properties().Add<TvdSkinIntegerProperty>("Integer");
  TvdSkinBooleanProperty* boolean = element->Properties().Add<TvdSkinBooleanProperty>("Boolean");
  TvdSkinColor* color = element->Properties().Add<TvdSkinColor>("Color");
  TvdSkinRectProperty* rect = element->Properties().Add<TvdSkinRectProperty>("Rect");
  TvdSkinSizeProperty* size = element->Properties().Add<TvdSkinSizeProperty>("Size");
  TvdSkinStringProperty* string = element->Properties().Add<TvdSkinStringProperty>("String");
  TvdSkinWideStringProperty* wideString = element->Properties().Add<TvdSkinWideStringProperty>("WideString");
};

TClass SkinObjectsHolderClass() {
  using C = TSkinObjectsHolder;
  auto held = [](const char* name, auto member) {
    return ObjectProp<C>(name, [member](C& c) -> TPersistent* { return member(c); });
  };
  static const TClassInfo info(
      "TSkinObjectsHolder", TComponentClass(),
      {held("Skin", [](C& c) { return &c.skin; }), held("Group", [](C& c) { return c.group; }),
       held("Element", [](C& c) { return c.element; }), held("IntegerValue", [](C& c) { return c.integer; }),
       held("BooleanValue", [](C& c) { return c.boolean; }), held("ColorValue", [](C& c) { return c.color; }),
       held("RectValue", [](C& c) { return c.rect; }), held("SizeValue", [](C& c) { return c.size; }),
       held("StringValue", [](C& c) { return c.string; }),
       held("WideStringValue", [](C& c) { return c.wideString; })},
      [](TComponent* owner) -> TComponent* { return new TSkinObjectsHolder(owner); });
  return &info;
}

std::vector<TPublishedClass> CatalogueSkins() {
  std::vector<TPublishedClass> rows;
  {
    using C = TvdSkinController;
    rows.push_back({TvdSkinControllerClass(),
                    nullptr,
                    nullptr,
                    {"Kind", "NativeStyle", "SkinName"},
                    {EV(OnPopupSysMenu), EV(OnSkinControl), EV(OnSkinForm)}});
  }
  const TClass holder = SkinObjectsHolderClass();
  {
    using C = TvdSkin;
    rows.push_back({TvdSkinClass(), holder, "Skin", {"Name", "DisplayName", "Version"}, {EV(OnChange)}});
  }
  {
    using C = TvdSkinControlGroup;
    rows.push_back({TvdSkinControlGroupClass(), holder, "Group", {"Name"}, {EV(OnChange)}});
  }
  {
    using C = TvdSkinElement;
    rows.push_back({TvdSkinElementClass(),
                    holder,
                    "Element",
                    {"Name", "Alpha", "Borders", "Color", "ContentOffset", "Glyph", "Image", "ImageCount", "MinSize",
                     "TextColor"},
                    {EV(OnChange)}});
  }
  {
    using C = TvdSkinImage;
    rows.push_back({TvdSkinImageClass(),
                    holder,
                    "Element.Image",
                    {"Gradient", "GradientBeginColor", "GradientEndColor", "ImageLayout", "Margins", "States",
                     "Stretch"},
                    {EV(OnChange)}});
  }
  {
    using C = TvdSkinBorders;
    rows.push_back(
        {TvdSkinBordersClass(), holder, "Element.Borders", {"Name", "Left", "Top", "Right", "Bottom"}, {EV(OnChange)}});
  }
  // The rectangle and the size an element holds (the library's own
  // geometry objects).
  rows.push_back({FindClass("TvxRect"), holder, "Element.ContentOffset", {"Left", "Top", "Right", "Bottom"}, {}});
  rows.push_back({FindClass("TvxSize"), holder, "Element.MinSize", {"Height", "Width"}, {}});
  {
    using C = TvdSkinBorder;
    rows.push_back({TvdSkinBorderClass(), holder, "Element.Borders.Left", {"Name", "Color", "Thin"}, {EV(OnChange)}});
  }
  // The values a skin names, of each class a skin stream may hold.
  {
    using C = TvdSkinProperty;
    const struct {
      TClass cls;
      const char* path;
      std::vector<const char*> properties;
    } values[] = {
        {TvdSkinIntegerPropertyClass(), "IntegerValue", {"Name", "Value"}},
        {TvdSkinBooleanPropertyClass(), "BooleanValue", {"Name", "Value"}},
        {TvdSkinColorClass(), "ColorValue", {"Name", "Value"}},
        {TvdSkinRectPropertyClass(), "RectValue", {"Name", "Left", "Top", "Right", "Bottom"}},
        {TvdSkinSizePropertyClass(), "SizeValue", {"Name", "cx", "cy"}},
        {TvdSkinStringPropertyClass(), "StringValue", {"Name", "Value"}},
        {TvdSkinWideStringPropertyClass(), "WideStringValue", {"Name", "Value"}},
    };
    for (const auto& value : values) rows.push_back({value.cls, holder, value.path, value.properties, {EV(OnChange)}});
  }
  return rows;
}

#undef EV
#undef EV_SET
#undef EDITOR_EVENTS
#undef EDITOR_PROPERTIES
#undef PROPERTIES_EVENTS
#undef TEXT_PROPERTIES
#undef MASK_PROPERTIES
#undef FM_CONTROL_EVENTS

}  // namespace

const std::vector<TPublishedClass>& PublishedCatalogue() {
  static const std::vector<TPublishedClass> rows = [] {
    std::vector<TPublishedClass> all;
    for (auto part : {CatalogueFoundation, CatalogueEditors, CatalogueExtendedEditors, CatalogueFramed,
                      CatalogueSmooth, CatalogueSkins})
      for (TPublishedClass& row : part()) all.push_back(std::move(row));
    return all;
  }();
  return rows;
}

const std::vector<TPublishedGap>& PublishedGaps() {
  // Every editor leaves the two gradient values of its style out (style
  // values 14 and 15), and a style stores only the values its editor
  // supports: no form holds them.
  static const char* const kNoEditorSupports =
      "no editor supports it (every editor leaves style values 14 and 15 out), and a style stores only the "
      "values its editor supports";
  static const char* const kNoShellListViewClass =
      "the shell list view publishes nothing and has no stream class: no form holds one for the link to name";
  static const std::vector<TPublishedGap> gaps = {
      {"TvxEditStyle", "Gradient", kNoEditorSupports},
      {"TvxEditStyle", "GradientDirection", kNoEditorSupports},
      {"TFmURLLabel", "ParentFont",
       "the link's colours are its font's colour, set after ParentFont is read: like any font colour, they turn "
       "ParentFont off"},
      {"TvxShellComboBox", "ShellListView", kNoShellListViewClass},
      {"TvxShellTreeView", "ShellListView", kNoShellListViewClass},
  };
  return gaps;
}
