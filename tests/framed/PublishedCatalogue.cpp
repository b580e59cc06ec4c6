// The catalogue of published properties and events, class by class, as the
// libraries' documentation lists them. An event row assigns the event, so
// that the class must have it to compile.
#include "PublishedCatalogue.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "archive/ZipArchiver.h"
#include "archive/ZipArchiverClasses.h"
#include "editors/vxCheckBox.h"
#include "editors/vxComboBox.h"
#include "editors/vxEditRepository.h"
#include "editors/vxMaskEdit.h"
#include "editors/vxPopupEdit.h"
#include "editors/vxTextEdit.h"
#include "editors_ext/vxBlobEdit.h"
#include "editors_ext/vxButtonEdit.h"
#include "editors_ext/vxCalendar.h"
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
#include "foundation/vxClasses.h"
#include "foundation/vxContainerStyles.h"
#include "foundation/vxControls.h"
#include "foundation/vxImageList.h"
#include "foundation/vxLookAndFeels.h"
#include "foundation/vxScrollBar.h"
#include "framed/FmBHints.h"
#include "framed/FmBckgnd.h"
#include "framed/FmClasses.h"
#include "framed/FmCommonController.h"
#include "framed/FmEdit.h"
#include "framed/FmLabel.h"
#include "framed/FmPanel.h"
#include "framed/FmPopups.h"
#include "framed/FmPrgres.h"
#include "platform/DataClasses.h"
#include "platform/DataLinks.h"
#include "platform/FieldDefs.h"
#include "shell/vxShellComboBox.h"
#include "shell/vxShellCommon.h"
#include "shell/vxShellCommonValues.h"
#include "shell/vxShellControls.h"
#include "skins/vdSkinsCore.h"
#include "skins/vdSkinsForm.h"
#include "smooth/GDIPPictureContainer.h"
#include "smooth/LuxClasses.h"
#include "smooth/LuxSmoothLabel.h"
#include "smooth/LuxSmoothSplashScreen.h"
#include "tabledb/TomeDBClasses.h"
#include "tabledb/TomeDBDatabase.h"
#include "tabledb/TomeDBSession.h"
#include "tabledb/TomeDBTable.h"

// The image combo box's header and the splash screen's cannot share a
// file: its rows name its bases' events, which are the same members.
TClass ImageComboBoxClass();
// Class info of the image combo box's properties object, used only as the class of the Properties
// row of that editor below.
TClass ImageComboBoxPropertiesClass();
// Class info of one image combo box item, whose row reaches it as item 0 of Properties.Items.
TClass ImageComboBoxItemClass();

// The property name of C, the class of the row being written, with C's
// own accessors.
#define P(name)                                                                       \
  TPublishedProperty(                                                                 \
      #name,                                                                          \
      [](TPersistent& o) {                                                            \
        return [](auto& c) -> std::optional<TPropValue> {                             \
          if constexpr (requires { c.name(); })                                       \
            return published_detail::ToValue(c.name());                               \
          else if constexpr (requires { c.Get##name(); })                             \
            return published_detail::ToValue(c.Get##name());                          \
          else if constexpr (                                                         \
              requires { &std::decay_t<decltype(c)>::name; } && requires { c.name; }) \
            return published_detail::ToValue(c.name);                                 \
          else                                                                        \
            return std::nullopt;                                                      \
        }(static_cast<C&>(o));                                                        \
      },                                                                              \
      [](TPersistent& o, const TPropValue& v) {                                       \
        return [&v](auto& c) -> bool {                                                \
          auto put = [&c](auto x) {                                                   \
            if constexpr (requires { c.Set##name(x); }) {                             \
              c.Set##name(x);                                                         \
              return true;                                                            \
            } else if constexpr (requires { c.name = x; }) {                          \
              c.name = x;                                                             \
              return true;                                                            \
            } else                                                                    \
              return false;                                                           \
          };                                                                          \
          if constexpr (requires { c.name(); })                                       \
            return published_detail::PutAs<decltype(c.name())>(v, put);               \
          else if constexpr (requires { c.Get##name(); })                             \
            return published_detail::PutAs<decltype(c.Get##name())>(v, put);          \
          else if constexpr (                                                         \
              requires { &std::decay_t<decltype(c)>::name; } && requires { c.name; }) \
            return published_detail::PutAs<decltype(c.name)>(v, put);                 \
          else                                                                        \
            return false;                                                             \
        }(static_cast<C&>(o));                                                        \
      })

namespace {

// An event of C, the class of the row being written.
#define EV(name)                                                                                   \
  TPublishedEvent {                                                                                \
#name, [](TPersistent & o, int* fired) {                                                       \
      auto& c = static_cast<C&>(o);                                                                \
      c.name = published_detail::Counting<std::decay_t<decltype(c.name)>>(fired);                  \
    }                                                                                              \
  }

// An event of C that its setter assigns (it passes the handler on).
#define EV_SET(name)                                                                               \
  TPublishedEvent {                                                                                \
#name, [](TPersistent & o, int* fired) {                                                       \
      using F = published_detail::SetterArgument<decltype(&C::Set##name)>::Type;                   \
      static_cast<C&>(o).Set##name(published_detail::Counting<F>(fired));                          \
    }                                                                                              \
  }

// The control events every skinned editor publishes.
#define EDITOR_EVENTS                                                                                            \
  EV(OnClick), EV(OnContextPopup), EV(OnDblClick), EV(OnDragDrop), EV(OnDragOver), EV(OnEditing), EV(OnEndDock), \
      EV(OnEndDrag), EV(OnEnter), EV(OnExit), EV(OnKeyDown), EV(OnKeyPress), EV(OnKeyUp), EV(OnMouseDown),       \
      EV(OnMouseEnter), EV(OnMouseLeave), EV(OnMouseMove), EV(OnMouseUp), EV(OnStartDock), EV(OnStartDrag),       \
      EV(OnFocusChanged), EV(PropertiesEvents)

// The control properties and the four state styles every skinned editor
// publishes.
#define EDITOR_PROPERTIES                                                                                            \
  P(Left), P(Top), P(Anchors), P(AutoSize), P(BeepOnEnter), P(Constraints), P(DragCursor), P(DragKind), P(DragMode), \
      P(Enabled), P(ImeMode), P(ImeName), P(ParentColor), P(ParentFont), P(ParentShowHint), P(PopupMenu),            \
      P(Properties), P(RepositoryItem), P(ShowHint), P(Style), P(StyleDisabled), P(StyleFocused), P(StyleHot),       \
      P(TabOrder), P(TabStop), P(Transparent), P(Visible)

// The events of every editor's properties.
#define PROPERTIES_EVENTS EV(OnChange), EV(OnEditValueChanged), EV(OnValidate)

// The text editor's settings every text-based properties class publishes.
#define TEXT_PROPERTIES                                                                                     \
  P(Alignment), P(AssignedValues), P(AutoSelect), P(BeepOnError), P(CharCase), P(ClearKey), P(EchoMode),    \
      P(HideSelection), P(ImeMode), P(ImeName), P(IncrementalSearch), P(LookupItems), P(LookupItemsSorted), \
      P(MaxLength), P(OEMConvert), P(PasswordChar), P(ReadOnly), P(UseLeftAlignmentOnEditing), P(ValidateOnEnter)

// Masked editors publish every text setting plus five mask settings; the mask edit, combo box,
// popup edit and button edit properties rows use this list.
#define MASK_PROPERTIES \
  TEXT_PROPERTIES, P(AlwaysShowBlanksAndLiterals), P(CaseInsensitive), P(EditMask), P(IgnoreMaskBlank), P(MaskKind)

// Rows for the foundation classes: look-and-feel objects, components, style controllers, the
// container and its style, the scroll bar, the button with its colours and speed options, the
// image list and the timer. Each row that uses P or EV sits in a block with its own C, the class
// whose accessors those macros reach.
std::vector<TPublishedClass> CatalogueFoundation() {
  std::vector<TPublishedClass> rows;
  {
    using C = TvxLookAndFeel;
    // A row gives the class, the host class a path starts from, the path, the property entries and
    // the event entries. P(Kind) wraps whichever of a Kind() accessor, a GetKind() getter or a
    // Kind member C has, and a setter that converts the value to the getter's type before calling
    // SetKind or assigning; when none fits, the getter returns nothing and the setter false.
    rows.push_back(
        {TvxLookAndFeelClass(), TvxContainerClass(), "Style.LookAndFeel", {P(Kind), P(NativeStyle), P(SkinName)}, {}});
  }
  // Names given as plain strings carry no accessors, so this row needs no C; a row with no host
  // and no path names the class by itself.
  rows.push_back({TvxComponentClass(),
                  nullptr,
                  nullptr,
                  {"FakeComponentLink1", "FakeComponentLink2", "FakeComponentLink3"},
                  {}});
  {
    using C = TvxStyleController;
    // FakeStyleController reads the Normal style's StyleController and ignores writes, as its
    // RefusedValues row records for this class, the edit style controller and the container.
    rows.push_back({TvxStyleControllerClass(), nullptr, nullptr, {P(FakeStyleController)}, {}});
  }
  {
    using C = TvxContainer;
    // The container's four state styles appear here by name; the edit style rows below list what
    // each editor's style object holds.
    rows.push_back({TvxContainerClass(),
                    nullptr,
                    nullptr,
                    {P(TabStop), P(FakeStyleController), P(Style), P(StyleDisabled), P(StyleFocused), P(StyleHot)},
                    {}});
  }
  // Added only when the registry finds the class by name; ClassesAwaitingRows lists the same name.
  if (TClass inner = FindClass("TvxCustomInnerListBox"))
    rows.push_back({inner, nullptr, nullptr, {"AutoCompleteDelay"}, {}});
  {
    using C = TvxLookAndFeelController;
    rows.push_back({TvxLookAndFeelControllerClass(), nullptr, nullptr, {P(Kind), P(NativeStyle), P(SkinName)}, {}});
  }
  {
    using C = TvxContainerStyle;
    // Reached from a container through its Style property, one step where the look-and-feel row
    // above takes two.
    rows.push_back({TvxContainerStyleClassInfo(),
                    TvxContainerClass(),
                    "Style",
                    {P(AssignedValues), P(BorderColor), P(BorderStyle), P(Color), P(Edges), P(Font), P(HotTrack),
                     P(LookAndFeel), P(Shadow), P(StyleController), P(TextColor), P(TextStyle), P(TransparentBorder)},
                    {}});
  }
  {
    using C = TvxScrollBar;
    // Min, Max, PageSize and Position depend on each other: RefusedValues lists what each refuses,
    // TrialValues the range ends, and DependentValues the order in which a higher or negative
    // range is set.
    rows.push_back(
        {TvxScrollBarClass(),
         nullptr,
         nullptr,
         {P(Kind), P(Min), P(Max), P(PageSize), P(Position), P(SmallChange), P(LargeChange), P(UnlimitedTracking),
          P(LookAndFeel), P(Ctl3D), P(Align), P(Anchors), P(Constraints), P(DragCursor), P(DragKind), P(DragMode),
          P(Enabled), P(ParentCtl3D), P(ParentShowHint), P(PopupMenu), P(ShowHint), P(Visible), P(Tag), P(Left), P(Top),
          P(Width), P(Height), P(Cursor), P(Hint), P(HelpType), P(HelpKeyword), P(HelpContext)},
         {EV(OnChange), EV(OnScroll), EV(OnContextPopup), EV(OnDragDrop), EV(OnDragOver), EV(OnEndDock), EV(OnEndDrag),
          EV(OnEnter), EV(OnExit), EV(OnKeyDown), EV(OnKeyPress), EV(OnKeyUp), EV(OnStartDock), EV(OnStartDrag)}});
  }
  {
    using C = TvxButton;
    // Down and GroupIndex appear both here and in the speed button options row; with GroupIndex 0
    // a written Down reads back False, as RefusedValues records for both classes.
    rows.push_back({TvxButtonClass(),
                    nullptr,
                    nullptr,
                    {P(Action), P(Align), P(Anchors), P(BiDiMode), P(Cancel), P(Caption), P(Colors), P(Constraints),
                     P(Default), P(DropDownMenu), P(Enabled), P(Glyph), P(Kind), P(Layout), P(LookAndFeel), P(Margin),
                     P(ModalResult), P(NumGlyphs), P(PaintStyle), P(ParentBiDiMode), P(ParentShowHint),
                     P(PopupAlignment), P(PopupMenu), P(ShowHint), P(Spacing), P(SpeedButtonOptions), P(TabOrder),
                     P(TabStop), P(UseSystemPaint), P(Visible), P(CanBeFocused), P(GroupIndex), P(Down), P(AllowAllUp),
                     P(Font), P(ParentFont), P(Hint), P(WordWrap)},
                    {EV(OnDropDownMenuPopup), EV(OnEnter), EV(OnExit), EV(OnGetDrawParams), EV(OnMouseEnter),
                     EV(OnMouseLeave), EV(OnClick)}});
  }
  {
    using C = TvxButtonColors;
    // Reached through the button's Colors property; AssignedColors is listed although
    // RefusedValues records that setting it is ignored outside design mode.
    rows.push_back({TvxButtonColorsClass(),
                    TvxButtonClass(),
                    "Colors",
                    {P(AssignedColors), P(Default), P(DefaultText), P(Normal), P(NormalText), P(Hot), P(HotText),
                     P(Pressed), P(PressedText), P(Disabled), P(DisabledText)},
                    {}});
  }
  {
    using C = TvxSpeedButtonOptions;
    // The same group, focus and Down values the button row lists, here on the options object
    // reached through SpeedButtonOptions.
    rows.push_back({TvxSpeedButtonOptionsClass(),
                    TvxButtonClass(),
                    "SpeedButtonOptions",
                    {P(GroupIndex), P(CanBeFocused), P(AllowAllUp), P(Down), P(Flat), P(Transparent)},
                    {}});
  }
  {
    using C = TvxImageList;
    // The image list publishes sizes and drawing values only; its images are written in its own
    // ImageInfo stream property, as the TvxImageInfoItem entry of LeftOutClasses says.
    rows.push_back({TvxImageListClass(),
                    nullptr,
                    nullptr,
                    {P(BlendColor), P(BkColor), P(CompressData), P(DrawingStyle), P(Height), P(ImageType),
                     P(ShareImages), P(Width)},
                    {EV(OnChange)}});
  }
  {
    using C = TvxTimer;
    // EV_SET assigns OnTimer through SetOnTimer, taking the handler type from that setter's
    // argument, where EV would assign the member directly.
    rows.push_back({TvxTimerClass(), nullptr, nullptr, {P(Enabled), P(Interval)}, {EV_SET(OnTimer)}});
  }
  return rows;
}

// Foundation classes a program's module start does not register yet (the
// change that registers them is being made).
std::vector<TPublishedClass> CatalogueEditors() {
  // Rows for the text, mask, combo box, popup and check box editors, the shell combo box and tree
  // view, their properties objects, the edit styles and the values flags of the spin edit.
  std::vector<TPublishedClass> rows;
  {
    using C = TvxTextEdit;
    // These classes give their class info through a static ClassInfo member; EDITOR_PROPERTIES
    // holds the values every editor shares, and EditValue and Text are added as this editor
    // publishes them.
    rows.push_back(
        {TvxTextEdit::ClassInfo(), nullptr, nullptr, {EDITOR_PROPERTIES, P(EditValue), P(Text)}, {EDITOR_EVENTS}});
  }
  {
    using C = TvxTextEditProperties;
    // The properties object is reached through its editor's Properties; beside the three shared
    // properties events it has the lookup display text event.
    rows.push_back({TvxTextEditProperties::ClassInfo(),
                    TvxTextEdit::ClassInfo(),
                    "Properties",
                    {TEXT_PROPERTIES},
                    {PROPERTIES_EVENTS, EV(OnNewLookupDisplayText)}});
  }
  {
    using C = TvxMaskEdit;
    rows.push_back(
        {TvxMaskEdit::ClassInfo(), nullptr, nullptr, {EDITOR_PROPERTIES, P(EditValue), P(Text)}, {EDITOR_EVENTS}});
  }
  {
    using C = TvxMaskEditProperties;
    // The mask edit's properties publish MASK_PROPERTIES, which is TEXT_PROPERTIES plus the five
    // mask settings.
    rows.push_back({TvxMaskEditProperties::ClassInfo(),
                    TvxMaskEdit::ClassInfo(),
                    "Properties",
                    {MASK_PROPERTIES},
                    {PROPERTIES_EVENTS, EV(OnNewLookupDisplayText)}});
  }
  {
    using C = TvxComboBox;
    // The combo box adds ItemIndex to the values the text edit publishes.
    rows.push_back(
        {TvxComboBox::ClassInfo(),
         nullptr,
         nullptr,
         {EDITOR_PROPERTIES, P(EditValue), P(ItemIndex), P(Text)},
         {EDITOR_EVENTS}});
  }
  {
    using C = TvxComboBoxProperties;
    // DropDownRows and DropDownWidth have refused values: RefusedValues records that 0 or a
    // negative row count is ignored and that DropDownWidth reads and writes PopupWidth, which is
    // never negative.
    rows.push_back(
        {TvxComboBoxProperties::ClassInfo(),
         TvxComboBox::ClassInfo(),
         "Properties",
         {MASK_PROPERTIES, P(ButtonGlyph), P(DropDownAutoWidth), P(DropDownListStyle), P(DropDownRows),
          P(DropDownSizeable), P(DropDownWidth), P(ImmediateDropDown), P(ImmediatePost), P(ImmediateUpdateText),
          P(ItemHeight), P(Items),
          P(PopupAlignment), P(PostPopupValueOnTab), P(Revertable), P(Sorted)},
         {PROPERTIES_EVENTS, EV(OnNewLookupDisplayText), EV(OnCloseUp), EV(OnDrawItem), EV(OnInitPopup),
          EV(OnMeasureItem), EV(OnPopup)}});
  }
  {
    using C = TvxPopupEdit;
    // The popup edit's control values are the text edit's; its popup settings are in the
    // properties row below.
    rows.push_back(
        {TvxPopupEdit::ClassInfo(), nullptr, nullptr, {EDITOR_PROPERTIES, P(EditValue), P(Text)}, {EDITOR_EVENTS}});
  }
  {
    using C = TvxPopupEditProperties;
    // The popup size values here (PopupHeight, PopupWidth and their minimums) have no rules in
    // RefusedValues or TrialValues.
    rows.push_back({TvxPopupEditProperties::ClassInfo(),
                    TvxPopupEdit::ClassInfo(),
                    "Properties",
                    {MASK_PROPERTIES, P(ButtonGlyph), P(ImmediateDropDown), P(ImmediatePopup), P(PopupAlignment),
                     P(PopupAutoSize), P(PopupClientEdge), P(PopupControl), P(PopupHeight), P(PopupMinHeight),
                     P(PopupMinWidth), P(PopupSizeable), P(PopupSysPanelStyle), P(PopupWidth)},
                    {PROPERTIES_EVENTS, EV(OnNewLookupDisplayText), EV(OnCloseQuery), EV(OnCloseUp), EV(OnInitPopup),
                     EV(OnPopup)}});
  }
  {
    using C = TvxCheckBox;
    // The check box lists its values by hand: against EDITOR_PROPERTIES it lacks Left, Top,
    // BeepOnEnter, ImeMode and ImeName and adds Action, Align, Caption, Checked, ParentBackground
    // and State; its events are EDITOR_EVENTS without OnDblClick.
    rows.push_back(
        {TvxCheckBox::ClassInfo(),
         nullptr,
         nullptr,
         {P(Action), P(Align), P(Anchors), P(AutoSize), P(Caption), P(Checked), P(Constraints), P(DragCursor),
          P(DragKind), P(DragMode), P(Enabled), P(ParentBackground), P(ParentColor), P(ParentFont),
          P(ParentShowHint), P(PopupMenu), P(ShowHint), P(Properties), P(RepositoryItem), P(State), P(Style),
          P(StyleDisabled), P(StyleFocused), P(StyleHot),
          P(TabOrder), P(TabStop), P(Transparent), P(Visible)},
         {EV(OnClick), EV(OnContextPopup), EV(OnDragDrop), EV(OnDragOver), EV(OnEditing), EV(OnEndDock), EV(OnEndDrag),
          EV(OnEnter), EV(OnExit), EV(OnKeyDown), EV(OnKeyPress), EV(OnKeyUp), EV(OnMouseDown), EV(OnMouseEnter),
          EV(OnMouseLeave), EV(OnMouseMove), EV(OnMouseUp), EV(OnStartDock), EV(OnStartDrag), EV(OnFocusChanged),
          EV(PropertiesEvents)}});
  }
  {
    using C = TvxCheckBoxProperties;
    // ValueChecked, ValueGrayed and ValueUnchecked are Variant properties; setting one to another
    // state's value is ignored, as RefusedValues and VariantTrials record, and SameValue tells
    // such values apart by type.
    rows.push_back(
        {TvxCheckBoxProperties::ClassInfo(),
         TvxCheckBox::ClassInfo(),
         "Properties",
         {P(Alignment), P(AllowGrayed), P(AssignedValues), P(ClearKey), P(DisplayChecked), P(DisplayUnchecked),
          P(DisplayGrayed), P(FullFocusRect), P(Glyph), P(GlyphCount), P(ImmediatePost), P(MultiLine), P(NullStyle),
          P(ReadOnly), P(UseAlignmentWhenInplace), P(ValueChecked), P(ValueGrayed), P(ValueUnchecked)},
         {PROPERTIES_EVENTS}});
  }
  {
    using C = TvxShellComboBox;
    // ShellListView is one of the PublishedGaps: no form holds a shell list view for the link to
    // name.
    rows.push_back(
        {TvxShellComboBox::ClassInfo(),
         nullptr,
         nullptr,
         {P(Properties), P(ShellListView), P(ShellTreeView), P(Align), P(Anchors), P(AutoSize), P(BeepOnEnter),
          P(Constraints), P(DragCursor), P(DragKind), P(DragMode), P(Enabled), P(ImeMode), P(ImeName), P(ParentColor),
          P(ParentFont), P(ParentShowHint), P(PopupMenu), P(ShowHint), P(Style), P(StyleDisabled), P(StyleFocused),
          P(StyleHot), P(TabOrder), P(TabStop), P(Visible)},
         {EV(OnClick),      EV(OnContextPopup), EV(OnDblClick), EV(OnDragDrop),  EV(OnDragOver),
          EV(OnEditing),    EV(OnEndDock),      EV(OnEndDrag),  EV(OnEnter),     EV(OnExit),
          EV(OnKeyDown),    EV(OnKeyPress),     EV(OnKeyUp),    EV(OnMouseDown), EV(OnMouseEnter),
          EV(OnMouseLeave), EV(OnMouseMove),    EV(OnMouseUp),  EV(OnStartDock), EV(OnStartDrag)}});
  }
  // On a popup edit, which stores the button and popup values of its
  // style. No editor stores the two gradient values (every editor leaves
  // style values 14 and 15 out): a style controller's styles, which belong
  // to no editor, store them.
  {
    using C = TvxCustomEditStyle;
    // ButtonStyle, ButtonTransparency, PopupBorderStyle, LookAndFeel and StyleController are
    // listed in this style row only; the rows built in the loop below leave them out.
    rows.push_back(
        {TvxEditStyleClass(),
         TvxPopupEdit::ClassInfo(),
         "Style",
         {P(AssignedValues), P(BorderColor), P(BorderStyle), P(ButtonStyle), P(ButtonTransparency), P(Color), P(Edges),
          P(Font), P(HotTrack), P(LookAndFeel), P(PopupBorderStyle), P(Shadow), P(StyleController), P(TextColor),
          P(TextStyle), P(TransparentBorder)},
         {}});
    // Same class as the row above, other host: only the two gradient values, reached from a style
    // controller's Style.
    rows.push_back({TvxEditStyleClass(), TvxEditStyleControllerClass(), "Style", {P(Gradient), P(GradientDirection)}, {}});
  }
  // The style of a text edit, a check box and a radio group: each stores
  // the values its editor supports (a check box draws no edges, a group box
  // tracks no pointer).
  {
    using C = TvxCustomEditStyle;
    // One row per host, all reached through Style and all built from the same nine names before
    // the two conditional ones below.
    for (TClass host : {TvxTextEdit::ClassInfo(), TvxCheckBox::ClassInfo(), TvxRadioGroup::ClassInfo()}) {
      TPublishedClass row{TvxEditStyleClass(),
                          host,
                          "Style",
                          {P(AssignedValues), P(BorderColor), P(BorderStyle), P(Color), P(Font), P(Shadow),
                           P(TextColor), P(TextStyle), P(TransparentBorder)},
                          {}};
      // Worked through: the text edit row gets Edges and HotTrack (11 names), the check box row
      // HotTrack only and the radio group row Edges only (10 names each).
      if (host != TvxCheckBox::ClassInfo()) row.Properties.push_back(P(Edges));
      if (host != TvxRadioGroup::ClassInfo()) row.Properties.push_back(P(HotTrack));
      rows.push_back(std::move(row));
    }
  }
  {
    using C = TvxEditStyleController;
    // The style controller publishes its four state styles and the fake controller value, and
    // fires OnStyleChanged.
    rows.push_back({TvxEditStyleControllerClass(),
                    nullptr,
                    nullptr,
                    {P(Style), P(StyleDisabled), P(StyleFocused), P(StyleHot), P(FakeStyleController)},
                    {EV(OnStyleChanged)}});
  }
  {
    using C = TvxEditAlignment;
    // Two steps from a text edit: its Properties, then their Alignment, which holds the horizontal
    // and vertical parts.
    rows.push_back({TvxEditAlignmentClass(), TvxTextEdit::ClassInfo(), "Properties.Alignment", {P(Horz), P(Vert)}, {}});
  }
  // On a spin edit, whose properties publish the formats and bounds the
  // flags say are assigned.
  rows.push_back({TvxTextEditPropertiesValuesClass(),
                  TvxSpinEdit::ClassInfo(),
                  "Properties.AssignedValues",
                  {"MaxValue", "MinValue", "ReadOnly", "DisplayFormat", "EditFormat", "MaxLength"},
                  {}});
  // The spin edit's own values class lists ValueType beyond the names of the generic values row
  // above; both rows start from the same host and path.
  rows.push_back({TvxSpinEditPropertiesValues::ClassInfo(),
                  TvxSpinEdit::ClassInfo(),
                  "Properties.AssignedValues",
                  {"MaxValue", "MinValue", "ReadOnly", "DisplayFormat", "EditFormat", "MaxLength", "ValueType"},
                  {}});
  {
    using C = TvxShellComboBoxProperties;
    // The shell combo box's properties list only part of TEXT_PROPERTIES by hand and add the
    // shell's root, view and search values; its events are listed without OnValidate.
    rows.push_back({TvxShellComboBoxProperties::ClassInfo(),
                    TvxShellComboBox::ClassInfo(),
                    "Properties",
                    {P(DropDownSizeable), P(DropDownWidth), P(FastSearch), P(IncrementalSearch), P(Root),
                     P(ShowFullPath), P(StoreRelativePath), P(TreeViewOptions), P(ViewOptions), P(Alignment),
                     P(AssignedValues), P(AutoSelect), P(ButtonGlyph), P(ClearKey), P(HideSelection), P(ImeMode),
                     P(ImeName), P(PopupAlignment), P(ReadOnly), P(UseLeftAlignmentOnEditing), P(ValidateOnEnter)},
                    {EV(OnAddFolder), EV(OnChange), EV(OnCloseUp), EV(OnEditValueChanged), EV(OnPopup)}});
  }
  {
    using C = TvxShellTreeView;
    // The shell tree view's Options, DragDropSettings and Root are the objects whose rows
    // CatalogueShell gives.
    rows.push_back(
        {TvxShellTreeViewClass(),
         nullptr,
         nullptr,
         {P(AutoExpand), P(ChangeDelay), P(DragDropSettings), P(HideSelection), P(Indent), P(Options),
          P(RightClickSelect), P(Root), P(ShellListView), P(ShowButtons), P(ShowInfoTips), P(ShowLines), P(ShowRoot),
          P(StateImages), P(TreeHotTrack), P(Align), P(Anchors), P(Constraints), P(Enabled), P(ParentColor),
          P(ParentFont), P(ParentShowHint), P(PopupMenu), P(ShowHint), P(Style), P(StyleDisabled), P(StyleFocused),
          P(StyleHot), P(TabOrder), P(TabStop), P(Visible)},
         {EV(OnAddFolder), EV(OnChange),   EV(OnChanging),  EV(OnCollapsed),   EV(OnCollapsing), EV(OnEdited),
          EV(OnEditing),   EV(OnExpanded), EV(OnExpanding), EV(OnShellChange), EV(OnClick),      EV(OnDblClick),
          EV(OnDragDrop),  EV(OnDragOver), EV(OnEndDrag),   EV(OnEnter),       EV(OnExit),       EV(OnKeyDown),
          EV(OnKeyPress),  EV(OnKeyUp),    EV(OnMouseDown), EV(OnMouseMove),   EV(OnMouseUp),    EV(OnStartDrag)}});
  }
  return rows;
}

// The shell tree's and the shell combo box's settings objects, and the
// shell list view's events.
std::vector<TPublishedClass> CatalogueShell() {
  std::vector<TPublishedClass> rows;
  {
    using C = TvxCustomShellListView;
    // The list view row has no properties: ShellListViewClass, defined after the namespace,
    // registers an empty property list. The trailing true is given in this row only.
    rows.push_back({ShellListViewClass(),
                    nullptr,
                    nullptr,
                    {},
                    {EV(OnAddFolder), EV(OnFolderEntering), EV(OnChange), EV(OnRootSwitched), EV(OnCompareFolders),
                     EV(OnItemLaunching), EV(OnSelectItem), EV(OnShellChange)},
                    true});
  }
  {
    using C = TvxShellOptions;
    // Reached from a shell tree view through Options: which items it shows and whether it follows
    // shell changes.
    rows.push_back(
        {TvxShellOptionsClass(),
         TvxShellTreeViewClass(),
         "Options",
         {P(ShowFolders), P(ShowNonFolders), P(ShowHidden), P(ContextMenus), P(TrackShellChanges), P(ShowToolTip)},
         {}});
  }
  {
    using C = TvxDragDropSettings;
    // The tree view's drag and drop values, reached through DragDropSettings.
    rows.push_back({TvxDragDropSettingsClass(),
                    TvxShellTreeViewClass(),
                    "DragDropSettings",
                    {P(AllowDragObjects), P(DefaultDropEffect), P(DropEffect), P(Scroll)},
                    {}});
  }
  {
    using C = TvxCustomShellRoot;
    // One C serves both roots, whose classes differ: the tree's root is one step away through
    // Root.
    rows.push_back({TvxShellTreeRootClass(), TvxShellTreeViewClass(), "Root", {P(BrowseFolder), P(CustomPath)}, {}});
    // The combo box's root is two steps away, through its Properties and then Root; RefusedValues
    // records for both roots that a special folder the system lacks is refused.
    rows.push_back({TvxShellComboBoxRootClass(),
                    TvxShellComboBox::ClassInfo(),
                    "Properties.Root",
                    {P(BrowseFolder), P(CustomPath)},
                    {}});
  }
  return rows;
}

// Rows for the extended editors: memo, rich edit, image, blob, button, calc, spin, time, date,
// currency, hyperlink, image combo box, MRU and radio group, with their properties objects, values
// flags, buttons and items.
std::vector<TPublishedClass> CatalogueExtendedEditors() {
  std::vector<TPublishedClass> rows;
  {
    using C = TvxMemo;
    // The memo lists its values by hand: against EDITOR_PROPERTIES it adds Align and Lines and
    // lacks Left, Top, AutoSize, BeepOnEnter, RepositoryItem and Transparent.
    rows.push_back({TvxMemo::ClassInfo(),
                    nullptr,
                    nullptr,
                    {P(Align), P(Anchors), P(Constraints), P(DragCursor), P(DragKind), P(DragMode), P(Enabled),
                     P(ImeMode), P(ImeName), P(Lines), P(ParentColor), P(ParentFont), P(ParentShowHint), P(PopupMenu),
                     P(Properties), P(ShowHint), P(Style), P(StyleDisabled), P(StyleFocused), P(StyleHot), P(TabOrder),
                     P(TabStop), P(Visible)},
                    {EDITOR_EVENTS}});
  }
  {
    using C = TvxMemoProperties;
    rows.push_back({TvxMemoProperties::ClassInfo(),
                    TvxMemo::ClassInfo(),
                    "Properties",
                    {P(Alignment), P(AssignedValues), P(AutoSelect), P(CharCase), P(ClearKey), P(HideSelection),
                     P(ImeMode), P(ImeName), P(MaxLength), P(OEMConvert), P(ReadOnly), P(ScrollBars),
                     P(VisibleLineCount), P(WantReturns), P(WantTabs), P(WordWrap)},
                    {PROPERTIES_EVENTS}});
  }
  {
    using C = TvxRichEdit;
    // The rich edit lists the memo's values and adds the three mouse wheel events to
    // EDITOR_EVENTS.
    rows.push_back({TvxRichEdit::ClassInfo(),
                    nullptr,
                    nullptr,
                    {P(Align), P(Anchors), P(Constraints), P(DragCursor), P(DragKind), P(DragMode), P(Enabled),
                     P(ImeMode), P(ImeName), P(Lines), P(ParentColor), P(ParentFont), P(ParentShowHint), P(PopupMenu),
                     P(Properties), P(ShowHint), P(Style), P(StyleDisabled), P(StyleFocused), P(StyleHot), P(TabOrder),
                     P(TabStop), P(Visible)},
                    {EDITOR_EVENTS, EV(OnMouseWheel), EV(OnMouseWheelDown), EV(OnMouseWheelUp)}});
  }
  {
    using C = TvxRichEditProperties;
    // OnQueryInsertObject is the only event here assigned through its setter; the list has
    // OnChange and OnEditValueChanged but not OnValidate.
    rows.push_back({TvxRichEditProperties::ClassInfo(),
                    TvxRichEdit::ClassInfo(),
                    "Properties",
                    {P(Alignment), P(AllowObjects), P(AssignedValues), P(AutoSelect), P(AutoURLDetect), P(ClearKey),
                     P(HideScrollBars), P(HideSelection), P(ImeMode), P(ImeName), P(MaxLength), P(MemoMode),
                     P(OEMConvert), P(PlainText), P(ReadOnly), P(RichEditClass), P(ScrollBars), P(SelectionBar),
                     P(StreamModes), P(VisibleLineCount), P(WantReturns), P(WantTabs), P(WordWrap)},
                    {EV_SET(OnQueryInsertObject), EV(OnChange), EV(OnEditValueChanged), EV(OnProtectChange),
                     EV(OnResizeRequest), EV(OnSaveClipboard), EV(OnSelectionChange), EV(OnURLClick), EV(OnURLMove)}});
  }
  {
    using C = TvxImage;
    // OnGetGraphicClass appears both on the image and on its properties row below.
    rows.push_back(
        {TvxImage::ClassInfo(),
         nullptr,
         nullptr,
         {P(Align), P(Anchors), P(AutoSize), P(Constraints), P(DragCursor), P(DragKind), P(DragMode), P(Enabled),
          P(ParentColor), P(ParentShowHint), P(Picture), P(PopupMenu), P(Properties), P(ShowHint), P(Style),
          P(StyleDisabled), P(StyleFocused), P(StyleHot), P(TabOrder), P(TabStop), P(Transparent), P(Visible)},
         {EV(OnClick), EV(OnContextPopup), EV(OnDblClick), EV(OnDragDrop), EV(OnDragOver), EV(OnEditing), EV(OnEndDock),
          EV(OnEndDrag), EV(OnEnter), EV(OnExit), EV(OnGetGraphicClass), EV(OnKeyDown), EV(OnKeyPress), EV(OnKeyUp),
          EV(OnMouseDown), EV(OnMouseMove), EV(OnMouseUp), EV(OnStartDock), EV(OnStartDrag)}});
  }
  {
    using C = TvxImageProperties;
    // The image's properties; the picture itself is the control's Picture value in the row above.
    rows.push_back(
        {TvxImageProperties::ClassInfo(),
         TvxImage::ClassInfo(),
         "Properties",
         {P(AssignedValues), P(Caption), P(Center), P(ClearKey), P(CustomFilter), P(GraphicClassName),
          P(GraphicTransparency), P(ImmediatePost), P(PopupMenuLayout), P(Proportional), P(ReadOnly), P(ShowFocusRect),
          P(Stretch)},
         {EV(OnAssignPicture), EV(OnChange), EV(OnCustomClick), EV(OnEditValueChanged), EV(OnGetGraphicClass)}});
  }
  // Plain names: the menu items and the custom item's caption and glyph of the image's popup menu
  // layout, two steps from the image.
  rows.push_back({TvxPopupMenuLayout::ClassInfo(),
                  TvxImage::ClassInfo(),
                  "Properties.PopupMenuLayout",
                  {"MenuItems", "CustomMenuItemCaption", "CustomMenuItemGlyph"},
                  {}});
  {
    using C = TvxBlobEdit;
    // The blob edit adds BiDiMode, ParentBiDiMode and Text to EDITOR_PROPERTIES.
    rows.push_back({TvxBlobEdit::ClassInfo(),
                    nullptr,
                    nullptr,
                    {EDITOR_PROPERTIES, P(BiDiMode), P(ParentBiDiMode), P(Text)},
                    {EDITOR_EVENTS}});
  }
  {
    using C = TvxBlobEditProperties;
    // Settings of the blob edit's memo and picture popups; RefusedValues records that BlobEditKind
    // 0 resolves at once to another kind.
    rows.push_back({TvxBlobEditProperties::ClassInfo(),
                    TvxBlobEdit::ClassInfo(),
                    "Properties",
                    {P(AlwaysSaveData), P(AssignedValues), P(BlobEditKind), P(BlobPaintStyle), P(ClearKey), P(ImeMode),
                     P(ImeName), P(ImmediatePopup), P(ImmediatePost), P(MemoAutoReplace), P(MemoCharCase),
                     P(MemoMaxLength), P(MemoOEMConvert), P(MemoScrollBars), P(MemoWantReturns), P(MemoWantTabs),
                     P(MemoWordWrap), P(PictureAutoSize), P(PictureFilter), P(PictureGraphicClassName),
                     P(PictureTransparency), P(PopupHeight), P(PopupWidth), P(ReadOnly), P(ShowExPopupItems),
                     P(ShowPicturePopup)},
                    {EV(OnAssignPicture), EV(OnButtonClick), EV(OnChange), EV(OnCloseQuery), EV(OnCloseUp),
                     EV(OnEditValueChanged), EV(OnGetGraphicClass), EV(OnInitPopup), EV(OnPopup), EV(OnValidate)}});
  }
  {
    using C = TvxDBBlobEdit;
    // The data-aware blob edit binds through DataBinding instead of publishing Text.
    rows.push_back({TvxDBBlobEdit::ClassInfo(),
                    nullptr,
                    nullptr,
                    {EDITOR_PROPERTIES, P(DataBinding), P(BiDiMode), P(ParentBiDiMode)},
                    {EDITOR_EVENTS}});
  }
  {
    using C = TvxDBEditDataBinding;
    // Reached from the data-aware blob edit through DataBinding: a data source and a field name.
    rows.push_back({TvxDBEditDataBinding::ClassInfo(),
                    TvxDBBlobEdit::ClassInfo(),
                    "DataBinding",
                    {P(DataSource), P(DataField)},
                    {}});
  }
  {
    using C = TvxButtonEdit;
    // The button edit publishes Text only beyond EDITOR_PROPERTIES; its buttons are in the
    // properties row below.
    rows.push_back({TvxButtonEdit::ClassInfo(), nullptr, nullptr, {EDITOR_PROPERTIES, P(Text)}, {EDITOR_EVENTS}});
  }
  {
    using C = TvxButtonEditProperties;
    // Buttons holds the collection whose item 0 has its own row at the end of this function.
    rows.push_back({TvxButtonEditProperties::ClassInfo(),
                    TvxButtonEdit::ClassInfo(),
                    "Properties",
                    {MASK_PROPERTIES, P(Buttons), P(ClickKey), P(HideCursor), P(ViewStyle)},
                    {PROPERTIES_EVENTS, EV(OnButtonClick), EV(OnNewLookupDisplayText)}});
  }
  {
    using C = TvxCalcEdit;
    // The calc edit adds Value, EditValue and the BiDi values.
    rows.push_back({TvxCalcEdit::ClassInfo(),
                    nullptr,
                    nullptr,
                    {EDITOR_PROPERTIES, P(EditValue), P(Value), P(BiDiMode), P(ParentBiDiMode)},
                    {EDITOR_EVENTS}});
  }
  {
    using C = TvxCalcEditProperties;
    // Precision has rules of its own: RefusedValues records that 18 and 1015 read as 15, and
    // TrialValues tries 0 and 15.
    rows.push_back(
        {TvxCalcEditProperties::ClassInfo(),
         TvxCalcEdit::ClassInfo(),
         "Properties",
         {P(Alignment), P(AssignedValues), P(AutoSelect), P(BeepOnError), P(ButtonGlyph), P(ClearKey), P(DisplayFormat),
          P(ImeMode), P(ImeName), P(ImmediatePost), P(Precision), P(ReadOnly), P(QuickClose), P(ScientificFormat),
          P(UseLeftAlignmentOnEditing), P(UseThousandSeparator), P(ValidateOnEnter)},
         {PROPERTIES_EVENTS, EV(OnCloseUp), EV(OnInitPopup), EV(OnPopup)}});
  }
  // The calc edit's values flags publish Precision only, reached two steps from the editor.
  rows.push_back(
      {TvxCalcEditPropertiesValuesClass(), TvxCalcEdit::ClassInfo(), "Properties.AssignedValues", {"Precision"}, {}});
  {
    using C = TvxSpinEdit;
    // The spin edit adds only Value; DependentValues sets MaxValue 300 and MinValue 200 on its
    // properties before a Value of 250.
    rows.push_back({TvxSpinEdit::ClassInfo(), nullptr, nullptr, {EDITOR_PROPERTIES, P(Value)}, {EDITOR_EVENTS}});
  }
  {
    using C = TvxSpinEditProperties;
    // The bounds, increments and formats the spin edit reads its value with; ValueType is also one
    // of its values flags.
    rows.push_back({TvxSpinEditProperties::ClassInfo(),
                    TvxSpinEdit::ClassInfo(),
                    "Properties",
                    {P(Alignment), P(AssignedValues), P(AutoSelect), P(BeepOnError), P(CanEdit), P(ClearKey),
                     P(DisplayFormat), P(EchoMode), P(EditFormat), P(ExceptionOnInvalidInput), P(HideSelection),
                     P(ImeMode), P(ImeName), P(ImmediatePost), P(Increment), P(LargeIncrement), P(MaxValue),
                     P(MinValue), P(PasswordChar), P(ReadOnly), P(SpinButtons), P(UseCtrlIncrement),
                     P(UseDisplayFormatWhenEditing), P(UseLeftAlignmentOnEditing), P(ValidateOnEnter), P(ValueType)},
                    {PROPERTIES_EVENTS, EV(OnGetValue)}});
  }
  // The spin buttons class is found by name, and the row reaches it through the properties'
  // SpinButtons.
  rows.push_back({FindClass("TvxSpinEditButtons"),
                  TvxSpinEdit::ClassInfo(),
                  "Properties.SpinButtons",
                  {"Position", "ShowFastButtons", "Visible"},
                  {}});
  {
    using C = TvxTimeEdit;
    // RefusedValues records that a Time of 1000.0 reads back as midnight, since a time of day
    // keeps no day.
    rows.push_back(
        {TvxTimeEdit::ClassInfo(), nullptr, nullptr, {EDITOR_PROPERTIES, P(Time), P(EditValue)}, {EDITOR_EVENTS}});
  }
  {
    using C = TvxTimeEditProperties;
    // Time display and spin values of the time edit's properties.
    rows.push_back({TvxTimeEditProperties::ClassInfo(),
                    TvxTimeEdit::ClassInfo(),
                    "Properties",
                    {P(Alignment), P(AssignedValues), P(AutoCorrectHours), P(AutoSelect), P(BeepOnError), P(Circular),
                     P(ClearKey), P(HideSelection), P(ImeMode), P(ImeName), P(ImmediatePost), P(Increment),
                     P(LargeIncrement), P(ReadOnly), P(ShowDate), P(SpinButtons), P(TimeFormat), P(UseCtrlIncrement),
                     P(UseLeftAlignmentOnEditing), P(Use24HourFormat), P(UseTimeFormatWhenUnfocused),
                     P(ValidateOnEnter)},
                    {PROPERTIES_EVENTS}});
  }
  {
    using C = TvxDateEdit;
    // The date edit adds Date, EditValue and the BiDi values.
    rows.push_back({TvxDateEdit::ClassInfo(),
                    nullptr,
                    nullptr,
                    {EDITOR_PROPERTIES, P(BiDiMode), P(Date), P(EditValue), P(ParentBiDiMode)},
                    {EDITOR_EVENTS}});
  }
  {
    using C = TvxDateEditProperties;
    // MaxDate and MinDate are bounds DependentValues sets maximum first, so the range never has
    // its minimum above its maximum.
    rows.push_back({TvxDateEditProperties::ClassInfo(),
                    TvxDateEdit::ClassInfo(),
                    "Properties",
                    {P(Alignment), P(ArrowsForYear), P(AssignedValues), P(AutoSelect), P(ButtonGlyph), P(ClearKey),
                     P(DateButtons), P(DateOnError), P(ImeMode), P(ImeName), P(ImmediatePost), P(InputKind), P(Kind),
                     P(MaxDate), P(MinDate), P(PostPopupValueOnTab), P(ReadOnly), P(SaveTime), P(ShowTime),
                     P(UseLeftAlignmentOnEditing), P(ValidateOnEnter), P(WeekNumbers), P(YearsInMonthList)},
                    {PROPERTIES_EVENTS, EV(OnCloseUp), EV(OnInitPopup), EV(OnPopup)}});
  }
  {
    using C = TvxClock;
    // The clock has the same Time rule as the time edit in RefusedValues.
    rows.push_back({TvxClockClass(), nullptr, nullptr, {P(Color), P(MinuteDotColor), P(Time)}, {}});
  }
  // The date editor's assigned flags, its bounds under date names.
  rows.push_back({FindClass("TvxDateEditPropertiesValues"),
                  TvxDateEdit::ClassInfo(),
                  "Properties.AssignedValues",
                  {"DateButtons", "InputKind", "MaxDate", "MinDate"},
                  {}});
  {
    using C = TvxCurrencyEdit;
    // The currency edit's events lack the drag events and OnMouseEnter, OnMouseLeave and
    // OnFocusChanged of EDITOR_EVENTS.
    rows.push_back({TvxCurrencyEdit::ClassInfo(),
                    nullptr,
                    nullptr,
                    {EDITOR_PROPERTIES, P(BiDiMode), P(EditValue), P(ParentBiDiMode), P(Value)},
                    {EV(OnClick), EV(OnContextPopup), EV(OnDblClick), EV(OnEditing), EV(OnEndDock), EV(OnEnter),
                     EV(OnExit), EV(OnKeyDown), EV(OnKeyPress), EV(OnKeyUp), EV(OnMouseDown), EV(OnMouseMove),
                     EV(OnMouseUp), EV(OnStartDock)}});
  }
  {
    using C = TvxCurrencyEditProperties;
    // DecimalPlaces, the formats and the bounds here are also the names of its values flags row
    // below.
    rows.push_back({TvxCurrencyEditProperties::ClassInfo(),
                    TvxCurrencyEdit::ClassInfo(),
                    "Properties",
                    {P(Alignment), P(AssignedValues), P(AutoSelect), P(ClearKey), P(DecimalPlaces), P(DisplayFormat),
                     P(EchoMode), P(EditFormat), P(HideSelection), P(ImeMode), P(ImeName), P(MaxLength), P(MaxValue),
                     P(MinValue), P(Nullable), P(NullString), P(PasswordChar), P(ReadOnly),
                     P(UseDisplayFormatWhenEditing), P(UseLeftAlignmentOnEditing), P(UseThousandSeparator),
                     P(ValidateOnEnter)},
                    {PROPERTIES_EVENTS}});
  }
  // Found by name like the spin buttons: the currency edit's values flags.
  rows.push_back({FindClass("TvxCurrencyEditPropertiesValues"),
                  TvxCurrencyEdit::ClassInfo(),
                  "Properties.AssignedValues",
                  {"DecimalPlaces", "DisplayFormat", "EditFormat", "MaxValue", "MinValue"},
                  {}});
  {
    using C = TvxHyperLinkEdit;
    // The hyperlink edit's events are the currency edit's fourteen.
    rows.push_back({TvxHyperLinkEdit::ClassInfo(),
                    nullptr,
                    nullptr,
                    {EDITOR_PROPERTIES, P(BiDiMode), P(ParentBiDiMode), P(Text)},
                    {EV(OnClick), EV(OnContextPopup), EV(OnDblClick), EV(OnEditing), EV(OnEndDock), EV(OnEnter),
                     EV(OnExit), EV(OnKeyDown), EV(OnKeyPress), EV(OnKeyUp), EV(OnMouseDown), EV(OnMouseMove),
                     EV(OnMouseUp), EV(OnStartDock)}});
  }
  {
    using C = TvxHyperLinkEditProperties;
    // The link's colour, prefix and click values, with OnStartClick beside the shared properties
    // events.
    rows.push_back(
        {TvxHyperLinkEditProperties::ClassInfo(),
         TvxHyperLinkEdit::ClassInfo(),
         "Properties",
         {P(Alignment), P(AssignedValues), P(AutoComplete), P(AutoSelect), P(ClearKey), P(ImeMode), P(ImeName),
          P(IncrementalSearch), P(LinkColor), P(LookupItems), P(LookupItemsSorted), P(Prefix), P(ReadOnly),
          P(SingleClick), P(StartKey), P(UseLeftAlignmentOnEditing), P(UsePrefix), P(ValidateOnEnter)},
         {PROPERTIES_EVENTS, EV(OnStartClick)}});
  }
  {
    // The image combo box's events are its bases' members.
    using C = TvxCustomComboBox;
    // C is the custom combo box base, since the image combo box's values and events are that
    // base's members; P and EV resolve against it.
    rows.push_back({ImageComboBoxClass(),
                    nullptr,
                    nullptr,
                    {EDITOR_PROPERTIES, P(EditValue), P(ItemIndex)},
                    {EV(OnClick), EV(OnContextPopup), EV(OnEditing), EV(OnEnter), EV(OnExit), EV(OnKeyDown),
                     EV(OnKeyPress), EV(OnKeyUp), EV(OnMouseDown), EV(OnMouseMove), EV(OnMouseUp)}});
  }
  {
    using C = TvxCustomComboBoxProperties;
    // Likewise through the custom combo box properties base; Images and LargeImages are the image
    // lists the items index into.
    rows.push_back(
        {ImageComboBoxPropertiesClass(),
         ImageComboBoxClass(),
         "Properties",
         {P(Alignment), P(AssignedValues), P(ButtonGlyph), P(ClearKey), P(DefaultDescription), P(DefaultImageIndex),
          P(DropDownRows), P(ImageAlign), P(Images), P(ImeMode), P(ImeName), P(ImmediateDropDown), P(ImmediatePost),
          P(ImmediateUpdateText), P(Items), P(LargeImages), P(MultiLineText), P(PopupAlignment), P(PostPopupValueOnTab),
          P(ReadOnly), P(Revertable), P(ShowDescriptions), P(ValidateOnEnter)},
         {PROPERTIES_EVENTS, EV(OnButtonClick), EV(OnCloseQuery), EV(OnCloseUp), EV(OnInitPopup), EV(OnPopup)}});
  }
  // Item 0 of the items collection: FollowPath adds items until index 0 exists, so the path
  // resolves on an empty collection.
  rows.push_back({ImageComboBoxItemClass(),
                  ImageComboBoxClass(),
                  "Properties.Items.0",
                  {"Description", "ImageIndex", "Tag", "Value"},
                  {}});
  {
    using C = TvxEditRepositoryItem;
    // A repository item publishes the name of its properties class and the properties object
    // itself.
    rows.push_back({TvxEditRepositoryItemClass(),
                    nullptr,
                    nullptr,
                    {P(PropertiesClassName), P(Properties)},
                    {EV(PropertiesEvents)}});
  }
  {
    using C = TvxMRUEdit;
    // The MRU edit adds only Text beyond EDITOR_PROPERTIES.
    rows.push_back({TvxMRUEdit::ClassInfo(), nullptr, nullptr, {EDITOR_PROPERTIES, P(Text)}, {EDITOR_EVENTS}});
  }
  {
    using C = TvxMRUEditProperties;
    // RefusedValues records that a negative MaxItemCount is stored as 0 and gives DropDownWidth
    // and DropDownRows the combo box's rules.
    rows.push_back({TvxMRUEditProperties::ClassInfo(),
                    TvxMRUEdit::ClassInfo(),
                    "Properties",
                    {P(Alignment), P(AssignedValues), P(AutoSelect), P(BeepOnError), P(ButtonGlyph), P(CaseInsensitive),
                     P(CharCase), P(ClearKey), P(ClickKey), P(DropDownAutoWidth), P(DropDownListStyle), P(DropDownRows),
                     P(DropDownSizeable), P(DropDownWidth), P(HideSelection), P(IgnoreMaskBlank), P(ImeMode),
                     P(ImeName), P(ImmediateDropDown), P(ImmediatePost), P(ImmediateUpdateText), P(ItemHeight),
                     P(LookupItems), P(MaskKind), P(EditMask), P(MaxItemCount), P(MaxLength), P(OEMConvert),
                     P(PopupAlignment), P(PostPopupValueOnTab), P(ReadOnly), P(Revertable), P(ShowEllipsis),
                     P(UseLeftAlignmentOnEditing), P(ValidateOnEnter)},
                    {PROPERTIES_EVENTS, EV(OnButtonClick), EV(OnCloseUp), EV(OnDeleteLookupItem), EV(OnDrawItem),
                     EV(OnInitPopup), EV(OnMeasureItem), EV(OnNewLookupDisplayText), EV(OnPopup)}});
  }
  {
    using C = TvxRadioGroup;
    // The radio group lists its values by hand, with ItemIndex and Caption and without AutoSize,
    // BeepOnEnter, ImeMode, ImeName and RepositoryItem.
    rows.push_back({TvxRadioGroup::ClassInfo(),
                    nullptr,
                    nullptr,
                    {P(ItemIndex), P(Properties), P(Left), P(Top), P(Align), P(Anchors), P(Caption), P(Constraints),
                     P(DragCursor), P(DragKind), P(DragMode), P(Enabled), P(ParentColor), P(ParentFont),
                     P(ParentShowHint), P(PopupMenu), P(ShowHint), P(Style), P(StyleDisabled), P(StyleFocused),
                     P(StyleHot), P(TabOrder), P(TabStop), P(Transparent), P(Visible)},
                    {EDITOR_EVENTS}});
  }
  {
    using C = TvxRadioGroupProperties;
    // Columns below 1 become 1, as RefusedValues records and TrialValues tries with 1 and 0.
    rows.push_back({TvxRadioGroupProperties::ClassInfo(),
                    TvxRadioGroup::ClassInfo(),
                    "Properties",
                    {P(AssignedValues), P(ClearKey), P(Columns), P(DefaultCaption), P(DefaultValue), P(ImmediatePost),
                     P(Items), P(ReadOnly), P(WordWrap)},
                    {EV(OnChange), EV(OnEditValueChanged)}});
  }
  {
    using C = TvxRadioButton;
    // The radio button publishes the platform's size and colour values beside its own, and uses
    // LookAndFeel where the editors use styles.
    rows.push_back({TvxRadioButtonClass(),
                    nullptr,
                    nullptr,
                    {P(Alignment), P(Caption), P(Checked), P(LookAndFeel), P(ParentBackground), P(PopupMenu),
                     P(Transparent), P(WordWrap), P(Left), P(Top), P(Width), P(Height), P(Anchors), P(Color),
                     P(Constraints), P(DragCursor), P(DragKind), P(DragMode), P(Enabled), P(Font), P(ParentColor),
                     P(ParentFont), P(ParentShowHint), P(ShowHint), P(TabOrder), P(TabStop), P(Visible), P(Hint)},
                    {EV(OnClick), EV(OnContextPopup), EV(OnDblClick), EV(OnDragDrop), EV(OnDragOver), EV(OnEndDock),
                     EV(OnEndDrag), EV(OnEnter), EV(OnExit), EV(OnKeyDown), EV(OnKeyPress), EV(OnKeyUp),
                     EV(OnMouseDown), EV(OnMouseMove), EV(OnMouseUp), EV(OnStartDock), EV(OnStartDrag)}});
  }
  // Plain names of one radio group item, reached as item 0 of Properties.Items.
  rows.push_back(
      {TvxRadioGroupItemClass(), TvxRadioGroup::ClassInfo(), "Properties.Items.0", {"Caption", "Tag", "Value"}, {}});
  // Plain names of one edit button, reached as item 0 of the button edit's Properties.Buttons;
  // RefusedValues records that a negative Width is ignored.
  rows.push_back({TvxEditButtonClass(),
                  TvxButtonEdit::ClassInfo(),
                  "Properties.Buttons.0",
                  {"Caption", "ContentAlignment", "Default", "Enabled", "Glyph", "Hint", "Kind", "LeftAlignment",
                   "Stretchable", "Tag", "Visible", "Width"},
                  {}});
  // The radio group's panel style; CaptionIndent values below 2 become 2, which TrialValues tries
  // with 2 and 1.
  rows.push_back({TvxPanelStyleClass(),
                  TvxRadioGroup::ClassInfo(),
                  "PanelStyle",
                  {"Active", "BorderWidth", "CaptionIndent", "OfficeBackgroundKind", "WordWrap"},
                  {}});
  return rows;
}

// The twelve mouse, click and drag events the framed controls share; no focus or key event is
// among them.
#define FM_CONTROL_EVENTS                                                                                        \
  EV(OnClick), EV(OnContextPopup), EV(OnDblClick), EV(OnDragDrop), EV(OnDragOver), EV(OnEndDock), EV(OnEndDrag), \
      EV(OnMouseDown), EV(OnMouseMove), EV(OnMouseUp), EV(OnStartDock), EV(OnStartDrag)

// Rows for the framed controls: label, link label, panel, group box, separator, progress bar,
// edits, calculator, popups, hints, frame controller and its settings file.
std::vector<TPublishedClass> CatalogueFramed() {
  std::vector<TPublishedClass> rows;
  {
    using C = TFmLabel;
    // Blinking, BlinkIntervalOff and BlinkIntervalOn are among the names LeftAlone skips. Angle is
    // stored 0..359, which TrialValues tries with 359 and 360.
    rows.push_back({TFmLabelClass(),
                    nullptr,
                    nullptr,
                    {P(Angle), P(Blinking), P(BlinkColor), P(BlinkIntervalOff), P(BlinkIntervalOn), P(BevelWidth),
                     P(BorderInner), P(BorderOuter), P(BorderSides), P(BorderColor), P(BorderHighlight),
                     P(BorderShadow), P(BorderWidth), P(CondenseCaption), P(FlatColor), P(FlatColorAdjustment),
                     P(FrameController), P(FrameControllerNotifications), P(CenterPoint), P(FlyByColor),
                     P(FlyByEnabled), P(Layout), P(LightTextStyle), P(Rotation), P(HighlightColor), P(ShadowColor),
                     P(ShadowDepth), P(TextMargin), P(TextStyle), P(Color), P(ParentColor), P(PopupMenu),
                     P(DragCursor)},
                    {FM_CONTROL_EVENTS, EV(OnMouseEnter), EV(OnMouseLeave)}});
  }
  {
    using C = TFmURLLabel;
    // ParentFont is one of the PublishedGaps for this class: the link's colours are its font's
    // colour, which turns ParentFont off.
    rows.push_back({TFmURLLabelClass(),
                    nullptr,
                    nullptr,
                    {P(URL), P(Visited), P(VisitedColor), P(UnvisitedColor), P(Cursor), P(ParentFont), P(PopupMenu)},
                    {FM_CONTROL_EVENTS}});
  }
  {
    using C = TFmPanel;
    // The panel adds OnPaint to the shared events beside the gradient and grid values.
    rows.push_back({TFmPanelClass(),
                    nullptr,
                    nullptr,
                    {P(AlignmentVertical), P(BorderInner), P(BorderOuter), P(BorderSides), P(BorderColor),
                     P(BorderHighlight), P(BorderShadow), P(FlatColor), P(FlatColorAdjustment), P(FrameController),
                     P(FrameControllerNotifications), P(GradientColorStyle), P(GradientColorStart),
                     P(GradientColorStop), P(GradientDirection), P(GridColor), P(GridStyle), P(GridXSize), P(GridYSize),
                     P(PaintClientArea), P(ShowGrid), P(TextMargin), P(TextMarginVertical), P(Transparent),
                     P(VisualStyle), P(WordWrap), P(ShowDockClientCaptions), P(PopupMenu), P(DragCursor)},
                    {FM_CONTROL_EVENTS, EV(OnMouseEnter), EV(OnMouseLeave), EV(OnPaint)}});
  }
  {
    using C = TFmGroupBox;
    // The group box lists no events but OnCheckBoxClick.
    rows.push_back({TFmGroupBoxClass(),
                    nullptr,
                    nullptr,
                    {P(GroupStyle), P(BannerHeight), P(CaptionFont), P(Checked), P(EnableControlsOnCheck),
                     P(ShowCheckBox), P(BorderOuter), P(BorderInner), P(Alignment), P(AlignmentVertical), P(Height)},
                    {EV(OnCheckBoxClick)}});
  }
  {
    using C = TFmSeparator;
    // RefusedValues records that a Height of -1 is refused, a control's size never being negative.
    rows.push_back({TFmSeparatorClass(),
                    nullptr,
                    nullptr,
                    {P(HighlightColor), P(HighlightLocation), P(Orientation), P(ShowGradient), P(Color), P(ParentColor),
                     P(Width), P(Height), P(Align), P(Anchors), P(Constraints), P(DragCursor), P(DragMode), P(Enabled),
                     P(ParentShowHint), P(PopupMenu), P(ShowHint), P(Visible)},
                    {EV(OnClick), EV(OnDblClick), EV(OnDragDrop), EV(OnDragOver), EV(OnEndDrag), EV(OnMouseDown),
                     EV(OnMouseMove), EV(OnMouseUp), EV(OnStartDrag)}});
  }
  {
    using C = TFmProgressBar;
    // Several rules meet here: InteriorOffset keeps its low byte, NumSegments is 1..100, Percent
    // is a word and TotalParts unsigned, and PartsComplete is cut to TotalParts, which
    // DependentValues therefore sets first.
    rows.push_back({TFmProgressBarClass(),
                    nullptr,
                    nullptr,
                    {P(BackColor), P(BackColorStop), P(BarColor), P(BarColorStop), P(BarStyle), P(BevelWidth),
                     P(BorderColor), P(BorderInner), P(BorderOuter), P(BorderWidth), P(FlatColor),
                     P(FlatColorAdjustment), P(FrameController), P(FrameControllerNotifications), P(GradientDirection),
                     P(InteriorOffset), P(NumSegments), P(Orientation), P(PartsComplete), P(Percent), P(ShowParts),
                     P(ShowPercent), P(ThemeAware), P(TotalParts), P(Width), P(Height), P(Align), P(Anchors),
                     P(Constraints), P(DragKind), P(Font), P(ParentFont), P(ParentShowHint), P(PopupMenu), P(ShowHint),
                     P(Visible)},
                    {EV(OnChange), FM_CONTROL_EVENTS}});
  }
  {
    using C = TFmEdit;
    // The framed edit publishes the platform edit's values beside its frame values; PasswordChar
    // and MaxLength have the two TFmEdit rows added at the end of RefusedValues.
    rows.push_back({TFmEditClass(),
                    nullptr,
                    nullptr,
                    {P(Alignment), P(DisabledColor), P(FocusColor), P(FrameColor), P(FrameController),
                     P(FrameControllerNotifications), P(FrameHotColor), P(FrameHotTrack), P(FrameHotStyle),
                     P(FrameSides), P(FrameStyle), P(FrameVisible), P(FramingPreference), P(ReadOnly), P(ReadOnlyColor),
                     P(ReadOnlyColorOnFocus), P(TabOnEnter), P(TextHint), P(TextHintVisibleOnFocus), P(Text), P(Align),
                     P(Anchors), P(AutoSelect), P(AutoSize), P(BiDiMode), P(CharCase), P(Color), P(Constraints), P(Ctl3D),
                     P(DragCursor), P(DragKind), P(DragMode), P(Enabled), P(Font), P(HideSelection), P(ImeMode),
                     P(ImeName), P(MaxLength), P(OEMConvert), P(ParentBiDiMode), P(ParentColor), P(ParentCtl3D),
                     P(ParentFont), P(ParentShowHint), P(PasswordChar), P(PopupMenu), P(ShowHint), P(TabOrder),
                     P(TabStop), P(Visible)},
                    {EV(OnMouseEnter), EV(OnMouseLeave), EV(OnChange),   EV(OnClick),     EV(OnContextPopup),
                     EV(OnDblClick),   EV(OnDragDrop),   EV(OnDragOver), EV(OnEndDock),   EV(OnEndDrag),
                     EV(OnEnter),      EV(OnExit),       EV(OnKeyDown),  EV(OnKeyPress),  EV(OnKeyUp),
                     EV(OnMouseDown),  EV(OnMouseMove),  EV(OnMouseUp),  EV(OnStartDock), EV(OnStartDrag)}});
  }
  {
    using C = TFmNumericEdit;
    // RefusedValues records that a Value of 0.5 reads back as 1, since the value is read from the
    // text its display format shows.
    rows.push_back(
        {TFmNumericEditClass(),
         nullptr,
         nullptr,
         {P(AllowBlank), P(AllowScientificNotation), P(BlankValue), P(CalculatorVisible), P(CalculatorBoldButtons),
          P(CalculatorColors), P(CheckRange), P(IntegersOnly), P(Max), P(Min), P(DisplayFormat), P(Value), P(Alignment),
          P(BeepOnInvalidKey), P(TextHint), P(TextHintVisibleOnFocus), P(AutoSize)},
         {EV(OnRangeError)}});
  }
  {
    using C = TFmCalculator;
    // CalculatorColors is an object whose class has its own row below.
    rows.push_back(
        {TFmCalculatorClass(),
         nullptr,
         nullptr,
         {P(BoldButtons), P(CalculatorColors), P(Result), P(ThemeAware), P(Align), P(Alignment), P(Anchors),
          P(AutoSize), P(BiDiMode), P(Color), P(Constraints), P(Ctl3D), P(DragCursor), P(DragKind), P(DragMode),
          P(Enabled), P(Font), P(ParentBiDiMode), P(ParentColor), P(ParentCtl3D), P(ParentFont), P(ParentShowHint),
          P(PopupMenu), P(ShowHint), P(TabOrder), P(TabStop), P(Visible)},
         {EV(OnChange), EV(OnSetBtnClick), EV(OnClick), EV(OnDblClick), EV(OnMouseDown), EV(OnMouseMove), EV(OnMouseUp),
          EV(OnKeyDown), EV(OnKeyPress), EV(OnKeyUp), EV(OnEnter), EV(OnExit)}});
  }
  // Plain names of the calculator's colours, one step away through CalculatorColors.
  rows.push_back({TFmCalculatorColorsClass(),
                  TFmCalculatorClass(),
                  "CalculatorColors",
                  {"NumberFont", "NumberBtns", "OperatorFont", "OperatorBtns", "CommandFont", "CommandBtns",
                   "DisplayFont", "Display"},
                  {}});
  {
    // No C is declared, so the names are plain strings and the row lists no events.
    rows.push_back({TFmCustomPopupClass(),
                    nullptr,
                    nullptr,
                    {"BevelWidth", "BorderInner", "BorderOuter", "BorderColor", "BorderHighlight", "BorderShadow",
                     "BorderWidth", "FlatColor", "FlatColorAdjustment"},
                    {}});
  }
  {
    using C = TFmPopupPanel;
    // The popup panel's events are OnPopup, OnClose and OnContextPopup only.
    rows.push_back({TFmPopupPanelClass(),
                    nullptr,
                    nullptr,
                    {P(Alignment), P(AutoSize), P(BiDiMode), P(ParentBiDiMode), P(Color), P(Ctl3D), P(Enabled), P(Font),
                     P(ParentColor), P(ParentCtl3D), P(ParentFont), P(ParentShowHint), P(PopupMenu), P(ShowHint)},
                    {EV(OnPopup), EV(OnClose), EV(OnContextPopup)}});
  }
  {
    using C = TFmBalloonHints;
    // Two events are assigned through their setters here; HintPause and HintShortPause are among
    // the names LeftAlone skips.
    rows.push_back({TFmBalloonHintsClass(),
                    nullptr,
                    nullptr,
                    {P(Alignment), P(Bitmaps), P(CaptionWidth), P(CenterThreshold), P(Color), P(FrameColor), P(Corner),
                     P(Font), P(HintPause), P(HintShortPause), P(ShowBalloon)},
                    {EV_SET(OnSetHintWinSize), EV_SET(OnSetHintRect), EV(OnShowHint)}});
  }
  {
    using C = TFmCustomHintWindow;
    // The hint window has the same two size and rectangle events, assigned here as members.
    rows.push_back({TFmCustomHintWindowClass(),
                    nullptr,
                    nullptr,
                    {P(CaptionWidth), P(CenterThreshold), P(FrameColor), P(Alignment), P(Corner), P(ShowBalloon),
                     P(Caption), P(Color), P(Font)},
                    {EV(OnSetHintWinSize), EV(OnSetHintRect)}});
  }
  {
    using C = TFmFrameController;
    // RegIniFile is an object with its own row below.
    rows.push_back(
        {TFmFrameControllerClass(),
         nullptr,
         nullptr,
         {P(Color), P(ParentColor), P(DisabledColor), P(ReadOnlyColor), P(ReadOnlyColorOnFocus), P(FocusColor),
          P(FlatButtonColor), P(FlatButtons), P(FrameColor), P(FrameHotColor), P(FrameHotStyle), P(FrameHotTrack),
          P(FrameSides), P(FrameStyle), P(FrameVisible), P(FramingPreference), P(RegIniFile)},
         {}});
  }
  {
    using C = TFmRegIniFile;
    // Where the controller's settings file lives and how it is written.
    rows.push_back({TFmRegIniFileClass(),
                    nullptr,
                    nullptr,
                    {P(Path), P(PathType), P(RegKey), P(RegAccess), P(SpecialFolder), P(FileEncoding)},
                    {}});
  }
  {
    using C = TFmBalloonBitmaps;
    // Reached from the balloon hints through Bitmaps: the four corner pictures and their
    // transparent colour.
    rows.push_back({TFmBalloonBitmapsClass(),
                    TFmBalloonHintsClass(),
                    "Bitmaps",
                    {P(LowerRight), P(LowerLeft), P(UpperLeft), P(UpperRight), P(TransparentColor)},
                    {EV(OnChange)}});
  }
  return rows;
}

// Rows for the smooth library: the splash screen and its parts, the splash progress bar, the
// smooth label with its caption and fill, and the picture container with its items.
std::vector<TPublishedClass> CatalogueSmooth() {
  std::vector<TPublishedClass> rows;
  {
    using C = TLuxSmoothSplashScreen;
    // AutoShow is among the names LeftAlone skips; MaxOpacity keeps its low byte and Version is
    // read-only, as RefusedValues records.
    rows.push_back({TLuxSmoothSplashScreenClass(),
                    nullptr,
                    nullptr,
                    {P(AutoShow), P(AutoAdaptPictureSize), P(BasicProgramInfo), P(CloseOnMainFormShow),
                     P(CloseOnTimeout), P(TimeOut), P(Fill), P(ProgressBar), P(Items), P(PictureGap), P(ListItems),
                     P(ListItemsSettings), P(PictureContainer), P(DisplayStyle), P(DisplayLocation), P(DisplayPosX),
                     P(DisplayPosY), P(Width), P(Height), P(Images), P(TopLayerItems), P(MaxOpacity), P(TextRendering),
                     P(StayOnTop), P(Version)},
                    {EV(OnBeforeShow), EV(OnClose), EV(OnClick), EV(OnProgressChange), EV(OnProgressPositionChanged)}});
  }
  {
    using C = TLuxSplashProgressBar;
    // DependentValues sets Maximum 300, then Minimum 200, then Position 250, since the position is
    // clamped to Minimum..Maximum.
    rows.push_back({TLuxSplashProgressBarClass(),
                    nullptr,
                    nullptr,
                    {P(Appearance), P(Minimum), P(Maximum), P(Step), P(Position), P(GlowAnimation),
                     P(ProgressAnimation), P(Version), P(Align), P(Anchors), P(Constraints), P(PopupMenu),
                     P(ParentShowHint), P(ShowHint), P(Visible), P(Hint)},
                    {EV(OnChange), EV(OnPositionChanged), EV(OnClick), EV(OnDblClick), EV(OnMouseDown), EV(OnMouseMove),
                     EV(OnMouseUp), EV(OnResize), EV(OnDragDrop), EV(OnDragOver), EV(OnStartDrag), EV(OnEndDrag)}});
  }
  {
    using C = TGDIPSplashProgress;
    // The splash's progress object, reached through ProgressBar, to which DependentValues applies
    // the same three steps.
    rows.push_back({TGDIPSplashProgressClass(),
                    TLuxSmoothSplashScreenClass(),
                    "ProgressBar",
                    {P(BackGroundFill), P(ProgressFill), P(Font), P(ProgressFont), P(ValueFormat), P(ValueType),
                     P(ValuePosition), P(ValuePositionLeft), P(ValuePositionTop), P(ValueVisible), P(Shadows),
                     P(Overlays), P(Visible), P(Left), P(Top), P(Width), P(Height), P(Minimum), P(Maximum), P(Step),
                     P(Position)},
                    {EV(OnChange)}});
  }
  // The splash's content, each reached through a splash.
  rows.push_back({TSplashItemClass(),
                  TLuxSmoothSplashScreenClass(),
                  "Items.0",
                  {"Text", "Font", "Picture", "ImageIndex", "PosX", "PosY", "Tag"},
                  {}});
  // Plain names of list item 0, reached through ListItems.
  rows.push_back({TSplashListItemClass(), TLuxSmoothSplashScreenClass(), "ListItems.0", {"HTMLText", "Tag"}, {}});
  {
    using C = TSplashListItemsSettings;
    // Reached through ListItemsSettings; its Rect has the next row.
    rows.push_back({TSplashListItemsSettingsClass(),
                    TLuxSmoothSplashScreenClass(),
                    "ListItemsSettings",
                    {P(Rect), P(Space), P(HTMLFont), P(HTMLURLColor), P(HTMLShadowColor), P(HTMLShadowOffset)},
                    {EV(OnChange)}});
  }
  {
    using C = TListItemsRect;
    // Two steps from the splash: ListItemsSettings, then Rect.
    rows.push_back({TListItemsRectClass(),
                    TLuxSmoothSplashScreenClass(),
                    "ListItemsSettings.Rect",
                    {P(Left), P(Top), P(Width), P(Height)},
                    {EV(OnChange)}});
  }
  {
    using C = TLuxSplashTopLayerItems;
    // The top layer collection publishes no property of its own, only OnChange.
    rows.push_back(
        {TLuxSplashTopLayerItemsClass(), TLuxSmoothSplashScreenClass(), "TopLayerItems", {}, {EV(OnChange)}});
  }
  // Plain names of top layer item 0; its HTMLText has the next row.
  rows.push_back({TLuxSplashTopLayerItemClass(),
                  TLuxSmoothSplashScreenClass(),
                  "TopLayerItems.0",
                  {"Visible", "Align", "Left", "Top", "Width", "Height", "Fill", "HTMLText"},
                  {}});
  {
    using C = TLuxSplashHTMLText;
    // Three steps: the collection, item 0, then its HTMLText object.
    rows.push_back({TLuxSplashHTMLTextClass(),
                    TLuxSmoothSplashScreenClass(),
                    "TopLayerItems.0.HTMLText",
                    {"Text", "Font", "Location", "Left", "Top", "URLColor", "ShadowColor", "ShadowOffset"},
                    {EV(OnChange)}});
  }
  {
    using C = TSplashHeadingText;
    // The program name's heading text, two steps away through BasicProgramInfo; its opacities keep
    // their low byte, and HatchStyle and GradientType have Enumerations rows.
    rows.push_back({TSplashHeadingTextClass(),
                    TLuxSmoothSplashScreenClass(),
                    "BasicProgramInfo.ProgramName",
                    {P(Text), P(Font), P(Location), P(PosX), P(PosY), P(ColorStart), P(ColorEnd), P(OpacityStart),
                     P(OpacityEnd), P(GradientType), P(HatchStyle), P(Angle), P(Picture)},
                    {EV(OnChange)}});
  }
  {
    using C = TBasicProgramInfo;
    // Plain names, while EV(OnChange) still uses C's member.
    rows.push_back({TBasicProgramInfoClass(),
                    TLuxSmoothSplashScreenClass(),
                    "BasicProgramInfo",
                    {"AutoLoad", "ProgramName", "ProgramVersion", "CopyRight", "CopyRightFont", "CopyRightLocation",
                     "CopyRightPosX", "CopyRightPosY"},
                    {EV(OnChange)}});
  }
  // Item 0 of a picture container, whose row a few lines below publishes Items and Version.
  rows.push_back({TPictureItemClass(), TGDIPPictureContainerClass(), "Items.0", {"Picture", "Name", "Tag"}, {}});
  {
    // It publishes events only: its picture is binary data its holders'
    // "Picture" rows round-trip.
    using C = TLuxGDIPPicture;
    rows.push_back(
        {TLuxGDIPPictureClass(), TGDIPPictureContainerClass(), "Items.0.Picture", {}, {EV(OnChange), EV(OnClear)}});
  }
  {
    using C = TLuxSmoothLabel;
    // Version is read-only, as RefusedValues records for this label.
    rows.push_back({TLuxSmoothLabelClass(),
                    nullptr,
                    nullptr,
                    {P(AutoShadowCaption), P(AutoSize), P(Fill), P(Caption), P(CaptionShadow), P(CaptionShadowVisible),
                     P(CaptionShadowOffsetLeft), P(CaptionShadowOffsetTop), P(Version), P(Transparent), P(WordWrap),
                     P(TextRendering), P(Align), P(Anchors), P(Constraints), P(DragCursor), P(DragKind), P(DragMode),
                     P(Visible), P(ShowHint), P(PopupMenu)},
                    {EV(OnMouseMove), EV(OnMouseUp), EV(OnMouseDown), EV(OnResize), EV(OnClick), EV(OnContextPopup),
                     EV(OnDblClick), EV(OnDragDrop), EV(OnDragOver), EV(OnEndDock), EV(OnEndDrag), EV(OnStartDock),
                     EV(OnStartDrag), EV(OnChange)}});
  }
  {
    using C = TLuxSmoothLabelCaption;
    // The label's caption reached through Caption, with opacities and enumerations ruled like the
    // heading text's.
    rows.push_back({TLuxSmoothLabelCaptionClass(),
                    TLuxSmoothLabelClass(),
                    "Caption",
                    {P(Text), P(Location), P(Font), P(Left), P(Top), P(Picture), P(ColorStart), P(ColorEnd),
                     P(OpacityStart), P(OpacityEnd), P(GradientType), P(HatchStyle)},
                    {EV(OnChange)}});
  }
  { rows.push_back({TGDIPPictureContainerClass(), nullptr, nullptr, {"Items", "Version"}, {}}); }
  {
    using C = TGDIPFill;
    // The fill is reached from a smooth label through Fill; its five opacities keep their low
    // byte, and HatchStyle, HatchStyleMirror, GradientType and GradientMirrorType have
    // Enumerations rows.
    rows.push_back({TGDIPFillClass(),
                    TLuxSmoothLabelClass(),
                    "Fill",
                    {P(Color), P(ColorTo), P(ColorMirror), P(ColorMirrorTo), P(GradientType), P(GradientMirrorType),
                     P(HatchStyle), P(HatchStyleMirror), P(BackGroundPictureAspectRatio), P(BackGroundPictureMode),
                     P(BackGroundPicture), P(BackGroundPicturePosition), P(BackGroundPictureLeft),
                     P(BackGroundPictureTop), P(BackGroundPictureAspectMode), P(Picture), P(PicturePosition),
                     P(PictureLeft), P(PictureTop), P(PictureSize), P(PictureWidth), P(PictureHeight),
                     P(PictureAspectRatio), P(PictureAspectMode), P(Opacity), P(OpacityTo), P(OpacityMirror),
                     P(OpacityMirrorTo), P(BorderColor), P(BorderOpacity), P(BorderWidth), P(Rounding), P(RoundingType),
                     P(ShadowColor), P(ShadowOffset), P(ShadowType), P(Angle), P(Glow), P(GlowGradientColor),
                     P(GlowRadialColor)},
                    {EV(OnChange)}});
  }
  return rows;
}

// The skins library has one row, its skin controller; the skin objects themselves are among
// LeftOutClasses.
std::vector<TPublishedClass> CatalogueSkins() {
  std::vector<TPublishedClass> rows;
  {
    using C = TvdSkinController;
    // The same Kind, NativeStyle and SkinName as the look-and-feel controller, with UseSkins
    // beside them.
    rows.push_back({TvdSkinControllerClass(),
                    nullptr,
                    nullptr,
                    {P(Kind), P(NativeStyle), P(SkinName), P(UseSkins)},
                    {EV(OnPopupSysMenu), EV(OnSkinControl), EV(OnSkinForm)}});
  }
  return rows;
}

// The components a form holds that are no controls: the archiver with its
// options, the database's tables, databases and sessions, and the platform's
// data source and definitions they stand on.
std::vector<TPublishedClass> CatalogueComponents() {
  std::vector<TPublishedClass> rows;
  {
    using C = TZipArchiver;
    // CurrentVersion reads a fixed text and ignores writes; a CompressionMode outside 0..9 raises,
    // which TrialValues tries with 0, 9, 10 and -1.
    rows.push_back({TZipArchiverClass(),
                    nullptr,
                    nullptr,
                    {P(FileName), P(Password), P(BaseDir), P(TempDir), P(CompressionLevel), P(CompressionMode),
                     P(CurrentVersion), P(ExtractCorruptedFiles), P(SpanningMode), P(SpanningOptions), P(SFXStub),
                     P(Options), P(FileMasks), P(ExclusionMasks), P(NoCompressionMasks), P(InMemory), P(Zip64Mode)},
                    {EV(OnOverallProgress), EV(OnFileProgress), EV(OnCopyTempFileProgress), EV(OnConfirmOverwrite),
                     EV(OnConfirmProcessFile), EV(OnPassword), EV(OnProcessFileFailure), EV(OnRequestBlankVolume),
                     EV(OnRequestFirstVolume), EV(OnRequestLastVolume), EV(OnRequestMiddleVolume), EV(OnDiskFull),
                     EV(OnStoreFile), EV(OnExtractFile), EV(AfterOpen)}});
  }
  {
    using C = TZAOptions;
    // The archiver's file options, reached through Options.
    rows.push_back({TZAOptionsClass(),
                    TZipArchiverClass(),
                    "Options",
                    {P(StorePath), P(Recurse), P(ShareMode), P(OverwriteMode), P(CreateDirs), P(ReplaceReadOnly),
                     P(SetAttributes), P(SearchAttr), P(FlushBuffers), P(OEMFileNames)},
                    {}});
  }
  {
    using C = TZASpanningOptions;
    // CustomVolumeSize values below 65536 become 65536; TrialValues tries 65536 and 2 to the 40th,
    // 1099511627776.
    rows.push_back({TZASpanningOptionsClass(),
                    TZipArchiverClass(),
                    "SpanningOptions",
                    {P(AdvancedNaming), P(FirstVolumeSize), P(VolumeSize), P(CustomVolumeSize)},
                    {}});
  }
  {
    using C = TTomeTable;
    // FieldDefs and IndexDefs are collections whose item 0 has a row further down.
    rows.push_back({TTomeTableClass(),
                    nullptr,
                    nullptr,
                    {P(TableName), P(IndexName), P(ReadOnly), P(MasterFields), P(MasterSource), P(IndexDefs),
                     P(FieldDefs)},
                    {EV(BeforeInsert), EV(AfterInsert), EV(BeforeEdit), EV(AfterEdit), EV(BeforePost), EV(AfterPost),
                     EV(BeforeCancel), EV(AfterCancel), EV(BeforeDelete), EV(AfterDelete), EV(OnDeleteError),
                     EV(OnEditError), EV(OnNewRecord), EV(OnPostError), EV(OnFilterProgress)}});
  }
  {
    using C = TTMBDataSet;
    // A host with no path: FollowPath returns the component itself for a null path, so the dataset
    // base's values are read on a table.
    rows.push_back({TTMBDataSetClass(), TTomeTableClass(), nullptr, {P(DatabaseName), P(SessionName)}, {}});
  }
  {
    using C = TTMEDataSet;
    // Also read on a table; Active has a RefusedValues row, since a table without a file cannot
    // open.
    rows.push_back({TTMEDataSetClass(),
                    TTomeTableClass(),
                    nullptr,
                    {P(MediumType), P(Active), P(AutoCalcFields), P(Filter), P(Filtered), P(FilterOptions)},
                    {EV(BeforeOpen), EV(AfterOpen), EV(BeforeClose), EV(AfterClose), EV(BeforeScroll),
                     EV(AfterScroll), EV(BeforeRefresh), EV(AfterRefresh), EV(OnCalcFields), EV(OnFilterRecord)}});
  }
  {
    using C = TFieldDef;
    // One field definition, item 0 of the table's FieldDefs; FollowPath adds it when the
    // collection is empty.
    rows.push_back(
        {TFieldDefClass(), TTomeTableClass(), "FieldDefs.0", {P(Name), P(DataType), P(Size), P(Required)}, {}});
  }
  {
    using C = TIndexDef;
    // One index definition, item 0 of the table's IndexDefs.
    rows.push_back({TIndexDefClass(), TTomeTableClass(), "IndexDefs.0", {P(Name), P(Fields), P(Options)}, {}});
  }
  {
    using C = TTomeDatabase;
    // Connected has a RefusedValues row, since a database without a name cannot connect.
    rows.push_back({TTomeDatabaseClass(),
                    nullptr,
                    nullptr,
                    {P(SessionName), P(DatabaseName), P(FileName), P(MediumType), P(Exclusive), P(ReadOnly),
                     P(KeepConnection), P(AutoFlush), P(AutoFlushInterval), P(Connected)},
                    {EV(BeforeConnect), EV(BeforeDisconnect), EV(AfterConnect), EV(AfterDisconnect),
                     EV(OnCompressProgress), EV(OnUncompressProgress), EV(OnEncryptProgress), EV(OnDecryptProgress),
                     EV(OnOperationProgress)}});
  }
  {
    using C = TTomeSession;
    // Active needs a name first, so DependentValues sets SessionName before Active.
    rows.push_back({TTomeSessionClass(),
                    nullptr,
                    nullptr,
                    {P(AutoSessionName), P(SessionName), P(KeepConnections), P(SQLHourGlass), P(LockRetryCount),
                     P(LockWaitTime), P(Active)},
                    {EV(OnStartup)}});
  }
  {
    using C = TDataSource;
    // The platform's data source, listed with the components that stand on it.
    rows.push_back({TDataSourceClass(), nullptr, nullptr, {P(DataSet), P(Enabled)}, {}});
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
#undef P
#undef FM_CONTROL_EVENTS

}  // namespace

// The class info is a function-local static built on the first call with the name, the container
// class as base, an empty property list and a factory that creates the view with its owner; every
// call returns the same address.
TClass ShellListViewClass() {
  static const TClassInfo info("TvxCustomShellListView", TvxContainerClass(), {},
                               [](TComponent* owner) -> TComponent* { return new TvxCustomShellListView(owner); });
  return &info;
}

// Built once, on the first call, by running the eight catalogue functions in their listed order;
// rows keep that order.
const std::vector<TPublishedClass>& PublishedCatalogue() {
  static const std::vector<TPublishedClass> rows = [] {
    std::vector<TPublishedClass> all;
    // Each function returns a fresh vector, from which its rows are moved into the one kept.
    for (auto part : {CatalogueFoundation, CatalogueEditors, CatalogueShell, CatalogueExtendedEditors, CatalogueFramed,
                      CatalogueSmooth, CatalogueSkins, CatalogueComponents})
      for (TPublishedClass& row : part()) all.push_back(std::move(row));
    return all;
  }();
  return rows;
}

// Three gaps, each naming a class, one of its properties and the reason; the two shell rows share
// one text.
const std::vector<TPublishedGap>& PublishedGaps() {
  static const char* const kNoShellListViewClass =
      "the shell list view publishes no property and has no stream class: no form holds one for the link to name";
  static const std::vector<TPublishedGap> gaps = {
      {"TFmURLLabel", "ParentFont",
       "the link's colours are its font's colour, set after ParentFont is read: like any font colour, they turn "
       "ParentFont off"},
      {"TvxShellComboBox", "ShellListView", kNoShellListViewClass},
      {"TvxShellTreeView", "ShellListView", kNoShellListViewClass},
  };
  return gaps;
}

// The first name also gates the inner list box row in CatalogueFoundation, which is added only
// when the registry finds the class.
const std::vector<const char*>& ClassesAwaitingRows() {
  static const std::vector<const char*> names = {"TvxCustomInnerListBox", "TTomeIndexDefs", "TTomeIndexDef"};
  return names;
}

// Classes left out of the catalogue, each with its reason; skin objects, platform classes and
// bases share the three texts below.
const std::vector<TLeftOutClass>& LeftOutClasses() {
  static const char* const kSkinObject =
      "a skin object is no component and no class of the libraries holds one in a published property: skin "
      "streams store it (the skins' own stream tests)";
  static const char* const kPlatform =
      "a class of the platform layer the libraries stand on: the platform's own stream tests try it, and the "
      "libraries' rows try what their classes publish of it";
  static const char* const kBase =
      "a base class no form holds alone: what it publishes is tried through the rows of its published "
      "descendants";
  static const std::vector<TLeftOutClass> classes = {
      {"TvdSkin", kSkinObject},
      {"TvdSkinControlGroup", kSkinObject},
      {"TvdSkinElement", kSkinObject},
      {"TvdSkinImage", kSkinObject},
      {"TvdSkinBorders", kSkinObject},
      {"TvdSkinBorder", kSkinObject},
      {"TvdSkinIntegerProperty", kSkinObject},
      {"TvdSkinBooleanProperty", kSkinObject},
      {"TvdSkinColor", kSkinObject},
      {"TvdSkinRectProperty", kSkinObject},
      {"TvdSkinSizeProperty", kSkinObject},
      {"TvdSkinStringProperty", kSkinObject},
      {"TvdSkinWideStringProperty", kSkinObject},
      {"TvxRect",
       "no component publishes one: skins keep element margins in it and store them in skin streams, read 16 "
       "bytes at a time (the skins' own stream tests)"},
      {"TvxSize",
       "no component publishes one: skins keep minimal sizes in it and store them in skin streams (the skins' "
       "own stream tests)"},
      {"TvxImageInfoItem",
       "an image list writes its items in its own \"ImageInfo\" stream property, not as a published one: the "
       "image list's stream tests round-trip them"},
      {"TTomeIndexDef",
       "an index definition lives in a table's stored definitions, which no component publishes: the table "
       "database's own form-stream test round-trips its Name and every Options flag"},
      {"TTomeNamedItem", kBase},
      {"TFmCustomEdit", kBase},
      {"TFmCustomGroupBox", kBase},
      {"TFmCustomPanel", kBase},
      {"TFmCustomProgressBar", kBase},
      {"TvxCustomButton", kBase},
      {"TvxCustomEditProperties", kBase},
      {"TvxCustomEditPropertiesValues", kBase},
      {"TZABaseArchiver", kBase},
      {"TAction", kPlatform},
      {"TButton", kPlatform},
      {"TButtonControl", kPlatform},
      {"TCheckBox", kPlatform},
      {"TControl", kPlatform},
      {"TControlScrollBar", kPlatform},
      {"TCustomControl", kPlatform},
      {"TCustomEdit", kPlatform},
      {"TCustomForm", kPlatform},
      {"TCustomImageList", kPlatform},
      {"TCustomLabel", kPlatform},
      {"TCustomMemo", kPlatform},
      {"TCustomMaskEdit", kPlatform},
      {"TCustomPanel", kPlatform},
      {"TDragImageList", kPlatform},
      {"TEdit", kPlatform},
      {"TFont", kPlatform},
      {"TForm", kPlatform},
      {"TGraphicControl", kPlatform},
      {"TImage", kPlatform},
      {"TImageList", kPlatform},
      {"TLabel", kPlatform},
      {"TListBox", kPlatform},
      {"TMemo", kPlatform},
      {"TPanel", kPlatform},
      {"TPopupMenu", kPlatform},
      {"TRadioButton", kPlatform},
      {"TScrollBox", kPlatform},
      {"TScrollingWinControl", kPlatform},
      {"TSizeConstraints", kPlatform},
      {"TWinControl", kPlatform},
  };
  return classes;
}

// Each entry names a class, a property, the written values separated by "|" and the reason they do
// not read back; entries whose reason covers every write carry "*".
const std::vector<TRefusedValue>& RefusedValues() {
  // A 16-bit word keeps values 0..65535: -3 wraps to 65536 - 3 = 65533.
  static const char* const kShortCut = "a shortcut is a 16-bit word: -3 is 65533";
  // 1000 is 3 * 256 + 232, so one byte keeps 232.
  static const char* const kCharacter = "a character is one byte: 1000 is its low byte";
  static const char* const kNegativeLength = "a negative MaxLength is stored as 0";
  // Worked through for the opacity rows: 258 keeps 2 and 1255 keeps 231, each taken modulo 256.
  static const char* const kByte = "a byte: its low eight bits are kept";
  static const char* const kReadOnlyVersion = "read-only: writing does nothing";
  static const char* const kFakeStyleController =
      "reads the Normal style's StyleController; writing is ignored (never stored)";
  // Written values with several parts are tried in the listed order; TotalParts' -3 as a 32-bit
  // unsigned is 4294967296 - 3 = 4294967293.
  static const std::vector<TRefusedValue> refused = {
      {"TvxStyleController", "FakeStyleController", "*", kFakeStyleController},
      {"TvxEditStyleController", "FakeStyleController", "*", kFakeStyleController},
      {"TvxContainer", "FakeStyleController", "*", kFakeStyleController},
      {"TvxScrollBar", "Min", "1000", "a range with max < min raises \"Scrollbar property out of range\""},
      {"TvxScrollBar", "PageSize", "1000|101",
       "a page larger than max - min raises \"Scrollbar property out of range\""},
      {"TvxScrollBar", "Position", "-3|1000|-1|101", "the position is clamped to min..max"},
      {"TvxButton", "Margin", "-4|-2", "Margin accepts only values >= -1"},
      {"TvxButton", "NumGlyphs", "-2|0|1001|5", "NumGlyphs is clamped to 1..4"},
      {"TvxButton", "Down", "1", "with GroupIndex 0 Down becomes False"},
      {"TvxSpeedButtonOptions", "Down", "1", "with GroupIndex 0 Down becomes False"},
      {"TvxButtonColors", "AssignedColors", "*",
       "setting AssignedColors is ignored outside design mode; a member whose colour is clDefault is removed"},
      {"TvxShellTreeRoot", "BrowseFolder", "1",
       "a special folder the system lacks is refused (the shell's call fails)"},
      {"TvxShellComboBoxRoot", "BrowseFolder", "1", "a special folder the system lacks is refused"},
      {"TvxBlobEditProperties", "BlobEditKind", "0",
       "bekAuto resolves at once to the kind of the edit's default-values provider, which has data"},
      {"TFmSeparator", "Height", "-1", "a control's size is never negative (the platform's bounds)"},
      {"TFmNumericEdit", "Value", "0.500000",
       "the value is read from the text, which the display format \",0;(,0)\" shows as 1"},
      {"TvxTimeEdit", "Time", "1000.000000", "a time of day keeps no day: day 1000 at midnight is midnight"},
      {"TvxClock", "Time", "1000.000000", "a time of day keeps no day: day 1000 at midnight is midnight"},
      {"TLuxSplashProgressBar", "Position", "1000.000000", "the position is clamped to Minimum..Maximum"},
      {"TvxMemoProperties", "VisibleLineCount", "-3", "VisibleLineCount below 0 is stored as 0"},
      {"TvxRichEditProperties", "VisibleLineCount", "-3", "VisibleLineCount below 0 is stored as 0"},
      {"TvxCalcEditProperties", "Precision", "18|1015", "any precision of 16 or more reads as 15"},
      {"TvxCheckBoxProperties", "ValueChecked", "False (type 11)",
       "a value equal to another state's value is ignored (False is ValueUnchecked)"},
      {"TvxCheckBoxProperties", "ValueUnchecked", "True (type 11)",
       "a value equal to another state's value is ignored (True is ValueChecked)"},
      {"TvxCheckBoxProperties", "ValueGrayed", "True (type 11)|False (type 11)",
       "a value equal to another state's value is ignored"},
      {"TvxComboBoxProperties", "DropDownWidth", "-3",
       "reads and writes PopupWidth: 0 is the edit's width, a width is never negative"},
      {"TvxMRUEditProperties", "DropDownWidth", "-3",
       "reads and writes PopupWidth: 0 is the edit's width, a width is never negative"},
      {"TvxMRUEditProperties", "MaxItemCount", "-3", "a negative MaxItemCount is stored as 0"},
      {"TvxRadioGroupProperties", "Columns", "-2|0", "Columns below 1 become 1"},
      {"TvxEditButton", "Width", "-3", "a negative Width is ignored"},
      {"TvxPanelStyle", "CaptionIndent", "-1|1", "CaptionIndent values below 2 become 2"},
      {"TFmLabel", "Angle", "-3|1000|360", "the angle is stored 0..359"},
      {"TFmProgressBar", "InteriorOffset", "-3|1000", kByte},
      {"TFmProgressBar", "NumSegments", "1020|0|101", "NumSegments is 1..100"},
      {"TFmProgressBar", "PartsComplete", "3|-3|1000", "values above TotalParts (0 here) are cut to TotalParts"},
      {"TFmProgressBar", "Percent", "-3", "Percent is a word: -3 is 65533"},
      {"TFmProgressBar", "TotalParts", "-3", "TotalParts is unsigned: -3 is 4294967293"},
      {"TLuxSmoothSplashScreen", "MaxOpacity", "258|1255", kByte},
      {"TSplashHeadingText", "OpacityStart", "258|1255", kByte},
      {"TSplashHeadingText", "OpacityEnd", "258|1255", kByte},
      {"TLuxSmoothLabelCaption", "OpacityStart", "258|1255", kByte},
      {"TLuxSmoothLabelCaption", "OpacityEnd", "258|1255", kByte},
      {"TGDIPFill", "Opacity", "258|1255", kByte},
      {"TGDIPFill", "OpacityTo", "258|1255", kByte},
      {"TGDIPFill", "OpacityMirror", "258|1255", kByte},
      {"TGDIPFill", "OpacityMirrorTo", "258|1255", kByte},
      {"TGDIPFill", "BorderOpacity", "258|1255", kByte},
      {"TLuxSmoothSplashScreen", "Version", "*", kReadOnlyVersion},
      {"TLuxSplashProgressBar", "Version", "*", kReadOnlyVersion},
      {"TLuxSmoothLabel", "Version", "*", kReadOnlyVersion},
      {"TGDIPPictureContainer", "Version", "*", kReadOnlyVersion},
      {"TZipArchiver", "CurrentVersion", "*", "read-only in effect: reads give \"2.64 \", writes are ignored"},
      {"TZipArchiver", "CompressionMode", "-2|1001|10|-1", "a mode outside 0..9 raises \"Invalid compression mode\""},
      {"TZASpanningOptions", "CustomVolumeSize", "3|-3|1000", "values below 65536 become 65536"},
      {"TTomeSession", "Active", "1", "a session without a name cannot start: \"Session name missing\""},
      {"TTomeDatabase", "Connected", "1", "a database without a name cannot connect: \"Database name missing\""},
      {"TTMEDataSet", "Active", "1", "a table without a file cannot open: \"Cannot open file\""},
  };
  // Also built once: a copy of the fixed list above, then the rows the loops add. The lambda uses
  // refused without capturing it, as a static local it needs no capture.
  static const std::vector<TRefusedValue> all = [] {
    std::vector<TRefusedValue> rows = refused;
    // The editors' properties share the shortcut, character and length
    // rules, each where it publishes the property.
    for (const char* cls :
         {"TvxTextEditProperties", "TvxMaskEditProperties", "TvxComboBoxProperties", "TvxPopupEditProperties",
          "TvxCheckBoxProperties", "TvxShellComboBoxProperties", "TvxMemoProperties", "TvxRichEditProperties",
          "TvxImageProperties", "TvxBlobEditProperties", "TvxButtonEditProperties", "TvxCalcEditProperties",
          "TvxSpinEditProperties", "TvxTimeEditProperties", "TvxDateEditProperties", "TvxCurrencyEditProperties",
          "TvxHyperLinkEditProperties", "TvxImageComboBoxProperties", "TvxMRUEditProperties",
          "TvxRadioGroupProperties"})
      rows.push_back({cls, "ClearKey", "-3", kShortCut});
    // Seven properties classes publish PasswordChar, each keeping one byte of 1000.
    for (const char* cls : {"TvxTextEditProperties", "TvxMaskEditProperties", "TvxComboBoxProperties",
                            "TvxPopupEditProperties", "TvxButtonEditProperties", "TvxSpinEditProperties",
                            "TvxCurrencyEditProperties"})
      rows.push_back({cls, "PasswordChar", "1000", kCharacter});
    // Nine publish MaxLength, where -3 is stored as 0.
    for (const char* cls : {"TvxTextEditProperties", "TvxMaskEditProperties", "TvxComboBoxProperties",
                            "TvxPopupEditProperties", "TvxMemoProperties", "TvxRichEditProperties",
                            "TvxButtonEditProperties", "TvxCurrencyEditProperties", "TvxMRUEditProperties"})
      rows.push_back({cls, "MaxLength", "-3", kNegativeLength});
    // Three combo-style properties classes ignore 0 and negative drop-down row counts; TrialValues
    // tries 1, 0 and -1 on the same three.
    for (const char* cls : {"TvxComboBoxProperties", "TvxImageComboBoxProperties", "TvxMRUEditProperties"})
      rows.push_back({cls, "DropDownRows", "0|-1", "DropDownRows := 0 or a negative value is ignored"});
    // The framed edit's two rows, after the loops' 39 rows: 20 ClearKey, 7 PasswordChar, 9
    // MaxLength and 3 DropDownRows.
    rows.push_back({"TFmEdit", "PasswordChar", "1000", kCharacter});
    rows.push_back({"TFmEdit", "MaxLength", "-3", "the platform edit's MaxLength: a negative length is 0"});
    return rows;
  }();
  return all;
}

// Worked through for NumGlyphs, clamped to 1..4: 4 is the top end, 5 one past it and 0 one below
// the bottom.
const std::vector<TTrialValues>& TrialValues() {
  // The ends of the ranges the documentation gives, and a step past each.
  static const std::vector<TTrialValues> values = {
      {"TvxScrollBar", "Position", {100, -1, 101}},
      {"TvxScrollBar", "PageSize", {100, 101}},
      {"TvxButton", "Margin", {-1, -2}},
      {"TvxButton", "NumGlyphs", {4, 5, 0}},
      {"TvxCalcEditProperties", "Precision", {0, 15}},
      {"TvxRadioGroupProperties", "Columns", {1, 0}},
      {"TvxPanelStyle", "CaptionIndent", {2, 1}},
      {"TFmLabel", "Angle", {359, 360}},
      {"TFmProgressBar", "NumSegments", {1, 100, 0, 101}},
      {"TFmProgressBar", "Percent", {100}},
      {"TFmProgressBar", "InteriorOffset", {255}},
      {"TLuxSmoothSplashScreen", "MaxOpacity", {0, 255}},
      {"TGDIPFill", "Opacity", {0, 255}},
      {"TZipArchiver", "CompressionMode", {0, 9, 10, -1}},
      {"TZASpanningOptions", "CustomVolumeSize", {65536, int64_t(1) << 40}},
      {"TvxMemoProperties", "VisibleLineCount", {1}},
      {"TvxComboBoxProperties", "DropDownRows", {1, 0, -1}},
      {"TvxImageComboBoxProperties", "DropDownRows", {1, 0, -1}},
      {"TvxMRUEditProperties", "DropDownRows", {1, 0, -1}},
  };
  return values;
}

// Values given as Variants, since the check box state values are Variant properties.
const std::vector<TVariantTrials>& VariantTrials() {
  // Each state's value set to another state's.
  static const std::vector<TVariantTrials> values = {
      {"TvxCheckBoxProperties", "ValueChecked", {Variant(false)}},
      {"TvxCheckBoxProperties", "ValueUnchecked", {Variant(true)}},
      {"TvxCheckBoxProperties", "ValueGrayed", {Variant(true), Variant(false)}},
  };
  return values;
}

// One identifier, dirNone, refused by the edit style's GradientDirection, whose values run dirLeft
// to dirDown.
const std::vector<TRefusedIdentifier>& RefusedIdentifiers() {
  static const std::vector<TRefusedIdentifier> identifiers = {
      {"TvxEditStyle", "GradientDirection", "dirNone", 0,
       "a gradient runs dirLeft to dirDown (1 to 4): dirNone is no value of TvxEditGradientDirection"},
  };
  return identifiers;
}

// 53 hatch styles numbered 0 to 52 plus HatchStyleTotal make the 54 names; the gradient type has
// 11 names from gtSolid to gtNone.
const std::vector<TEnumeration>& Enumerations() {
  // The hatch styles of GDI+, HatchStyleHorizontal (0) to
  // HatchStyleSolidDiamond (52), then HatchStyleTotal; the gradient kinds.
  static const std::vector<TEnumeration> enumerations = [] {
    std::vector<TEnumeration> all;
    // Two rows for each of the three classes, then two mirror rows for the fill: eight in all.
    for (const char* cls : {"TSplashHeadingText", "TLuxSmoothLabelCaption", "TGDIPFill"}) {
      all.push_back({cls, "HatchStyle", 54, "HatchStyleHorizontal", "HatchStyleTotal"});
      all.push_back({cls, "GradientType", 11, "gtSolid", "gtNone"});
    }
    all.push_back({"TGDIPFill", "HatchStyleMirror", 54, "HatchStyleHorizontal", "HatchStyleTotal"});
    all.push_back({"TGDIPFill", "GradientMirrorType", 11, "gtSolid", "gtNone"});
    return all;
  }();
  return enumerations;
}

// Each entry is a class and ordered steps of path, property and value, where a null path means the
// instance itself.
const std::vector<TDependentValues>& DependentValues() {
  using V = TPropValue;
  // For the scroll bar, setting Min 200 while Max is below it would make max < min, which raises;
  // the negative range lowers Min to -300 before Max goes to -200. The progress bar needs
  // TotalParts 8 before PartsComplete 6, since parts above TotalParts are cut to it.
  static const std::vector<TDependentValues> pairs = {
      // A range above the start one: the maximum first, as a program sets it.
      {TvxScrollBarClass(), {{nullptr, "Max", V(int64_t(300))}, {nullptr, "Min", V(int64_t(200))}}},
      {TvxScrollBarClass(),
       {{nullptr, "Max", V(int64_t(300))}, {nullptr, "Min", V(int64_t(200))}, {nullptr, "Position", V(int64_t(250))}}},
      {TvxScrollBarClass(), {{nullptr, "Min", V(int64_t(-300))}, {nullptr, "Max", V(int64_t(-200))}}},
      {TvxSpinEdit::ClassInfo(),
       {{"Properties", "MaxValue", V(300.0)},
        {"Properties", "MinValue", V(200.0)},
        {nullptr, "Value", V(Variant(int64_t(250)))}}},
      {TFmNumericEditClass(), {{nullptr, "Max", V(300.0)}, {nullptr, "Min", V(200.0)}, {nullptr, "Value", V(250.0)}}},
      {TLuxSplashProgressBarClass(),
       {{nullptr, "Maximum", V(300.0)}, {nullptr, "Minimum", V(200.0)}, {nullptr, "Position", V(250.0)}}},
      {TLuxSmoothSplashScreenClass(),
       {{"ProgressBar", "Maximum", V(300.0)},
        {"ProgressBar", "Minimum", V(200.0)},
        {"ProgressBar", "Position", V(250.0)}}},
      {TFmProgressBarClass(), {{nullptr, "TotalParts", V(int64_t(8))}, {nullptr, "PartsComplete", V(int64_t(6))}}},
      {TvxDateEdit::ClassInfo(),
       {{"Properties", "MaxDate", V(44500.0)}, {"Properties", "MinDate", V(44400.0)}}},
      // The properties' IME values and then the control's own, other ones,
      // set: a change of the properties is copied to the control, so the
      // control's are set last.
      {TvxTextEdit::ClassInfo(),
       {{"Properties", "ImeMode", V(int64_t(imKata))},
        {"Properties", "ImeName", V(String("Autre"))},
        {nullptr, "ImeMode", V(int64_t(imHira))},
        {nullptr, "ImeName", V(String("Saisie"))}}},
      // A session named, then started.
      {TTomeSessionClass(), {{nullptr, "SessionName", V(String("Cat"))}, {nullptr, "Active", V(int64_t(1))}}},
  };
  return pairs;
}

// Follows a dotted path from component, cls being the class whose properties the first step is
// looked up in; a null path gives the component itself.
TPersistent* FollowPath(const char* steps, TClass cls, TComponent* component) {
  TPersistent* at = component;
  if (!steps) return at;
  const String path = steps;
  // The loop ends after the last step, when from passes the end, or as soon as a step reaches a
  // null object, which is returned.
  for (size_t from = 0; at && from <= path.size();) {
    // A step runs to the next dot, or to the end of the path: for "Properties.Items.0" the steps
    // are Properties, Items and 0.
    const size_t dot = std::min(path.find('.', from), path.size());
    const std::string_view step = std::string_view(path).substr(from, dot - from);
    // A step starting with a digit indexes a collection; the byte cast keeps isdigit's argument in
    // the range it accepts.
    if (auto* collection = dynamic_cast<TCollection*>(at); collection && std::isdigit(uint8_t(step[0]))) {
      const int index = std::stoi(String(step));
      while (collection->Count() <= index) collection->Add();
      // Items are added until Count exceeds the index, so "0" on an empty collection adds one item
      // and returns it.
      at = collection->Items(index);
    } else {
      const TPropInfo* p = cls->FindProperty(step);
      if (!p) return nullptr;
      // A property step reads the object held by the named property.
      at = std::get<TPersistent*>(p->Get(*at));
    }
    cls = at ? ClassOf(*at) : nullptr;
    // An object without class info may still be a collection, whose next step is an index;
    // anything else without class info stops the walk with more steps left.
    if (!cls && dot < path.size() && !dynamic_cast<TCollection*>(at)) return nullptr;
    from = dot + 1;
  }
  return at;
}
