// The binding of a skin into the slots of TvdSkinInfo. Bind runs its steps
// in a fixed order because later steps read slots of earlier ones (the form
// content's colour goes to the page tabs and the scroll buttons).
//
// Every object a lookup returns is marked bound (bit 1 of its state flags
// cleared); groups and placeholders that binding adds carry bit 0 as well.
#include "skins/vdSkinInfo.h"

#include <algorithm>

namespace {

// Bit 0 and bit 1 together: an object that binding itself creates is given this value, and
// MarkBound then clears bit 1 from it. A new group or placeholder therefore ends with flags 3 & ~2
// = 1.
constexpr uint8_t kAddedByBinding = 3;
// The bit that MarkBound clears. An object loaded from the skin without it is left as it was.
constexpr uint8_t kNotYetBound = 2;

// Accepts nil so that a lookup's result can be passed straight in. Only bit 1 is cleared, and
// every other flag bit is kept. For example, flags 7 become 5.
void MarkBound(TvdSkinCustomPersistentObject* object) {
  if (object) object->StateFlags &= uint8_t(~kNotYetBound);
}

}  // namespace

// The lookups of one Bind over one skin (nil allowed: every lookup then
// answers nil or the default).
class TvdSkinBinder {
 public:
  // The binder holds the skin without owning it. With a nil skin, Group and SkinColor answer nil,
  // so every lookup built on their results also answers nil or the default.
  explicit TvdSkinBinder(TvdSkin* skin) : skin_(skin) {}

  // Never nil when a skin is present: a missing group is added under the name. That addition is a
  // change to the skin, which the skin notifies its listeners of.
  TvdSkinControlGroup* Group(const char* name) {
    if (!skin_) return nullptr;
    TvdSkinControlGroup* group = skin_->GetGroupByName(name);
    if (!group) {
      group = skin_->AddGroup(name);
      group->StateFlags = kAddedByBinding;
    }
    MarkBound(group);
    return group;
  }

  // A nil group gives nil. A missing element gets a placeholder unless placeholder is false, in
  // which case the answer stays nil and MarkBound skips it.
  TvdSkinElement* Element(TvdSkinControlGroup* group, const char* name, bool placeholder = true) {
    if (!group) return nullptr;
    TvdSkinElement* element = group->GetElementByName(name);
    if (!element && placeholder) element = AddPlaceholder(*group, name);
    MarkBound(element);
    return element;
  }

  // A property of another class under the name stops the binding.
  template <class T>
  T* Property(TvdSkinPersistent* source, const char* name, bool mark = true) {
    // Either a nil source or a property that is absent answers nil. Only a property that is
    // present under a different class throws.
    if (!source) return nullptr;
    TvdSkinProperty* found = source->GetPropertyByName(name);
    if (!found) return nullptr;
    T* property = dynamic_cast<T*>(found);
    if (!property) throw EConvertError("Invalid class typecast");
    if (mark) MarkBound(property);
    return property;
  }

  // Gives the colour itself rather than the property, and falls back to vdSkinColorDefault when
  // the source or the property is missing.
  TColor ColorValue(TvdSkinPersistent* source, const char* name) {
    TvdSkinColor* color = Property<TvdSkinColor>(source, name);
    return color ? color->Value() : vdSkinColorDefault;
  }
  // Missing source or property reads as 0.
  int32_t IntegerValue(TvdSkinPersistent* source, const char* name) {
    TvdSkinIntegerProperty* value = Property<TvdSkinIntegerProperty>(source, name);
    return value ? value->Value() : 0;
  }
  // False both when the property is missing and when it holds false.
  bool BooleanValue(TvdSkinPersistent* source, const char* name) {
    TvdSkinBooleanProperty* value = Property<TvdSkinBooleanProperty>(source, name);
    return value && value->Value();
  }
  // Skin-level colours come through the skin's own colour list rather than through Property. No
  // class check is made on them and no flag is touched.
  TvdSkinColor* SkinColor(const char* name) { return skin_ ? skin_->GetColorByName(name) : nullptr; }

  // The elements of table into the slots of one group.
  template <class S>
  struct ElementSlot {
    // The element's name in the slots' group.
    const char* Name;
    // A pointer to member: the field of the slots struct that receives the element.
    TvdSkinElement* S::*Slot;
    // False leaves a missing element as nil instead of adding a red-cross placeholder.
    bool Placeholder = true;
  };
  // S must have a Group field. Every entry is looked up in that group, so the group slot has to be
  // bound before the table is run.
  template <class S, size_t N>
  void Elements(S& slots, const ElementSlot<S> (&table)[N]) {
    // Each slot is overwritten, with nil when the element is missing and no placeholder is
    // allowed.
    for (const ElementSlot<S>& entry : table) slots.*entry.Slot = Element(slots.Group, entry.Name, entry.Placeholder);
  }

  // Colours that are properties of the group itself.
  template <class S>
  struct ColorSlot {
    // The name of a colour property on the slots' group.
    const char* Name;
    // The field that receives the TvdSkinColor property, not its value.
    TvdSkinColor* S::*Slot;
  };
  // Like Elements, but each entry is read as a TvdSkinColor property of slots.Group. A property of
  // another class under one of the names throws.
  template <class S, size_t N>
  void Colors(S& slots, const ColorSlot<S> (&table)[N]) {
    // A colour missing from the group leaves its slot nil.
    for (const ColorSlot<S>& entry : table) slots.*entry.Slot = Property<TvdSkinColor>(slots.Group, entry.Name);
  }

 private:
  // A placeholder draws the red-cross picture stretched over its whole area, and has only the
  // normal state. Its flags become kAddedByBinding before Element marks it, which leaves 1.
  static TvdSkinElement* AddPlaceholder(TvdSkinControlGroup& group, const char* name) {
    TvdSkinElement* element = group.AddElement(name);
    element->Image().SetStates(vdSkinStates({esNormal}));
    element->Image().SetStretch(smStretch);
    element->StateFlags = kAddedByBinding;
    element->Image().SetPicture(vdSkinRedCrossPicture());
    return element;
  }

  // Borrowed from TvdSkinInfo, which owns the skin.
  TvdSkin* skin_;
};

namespace {

// Short aliases so that the tables below can be written as E<Slots> and C<Slots>.
template <class S>
using E = TvdSkinBinder::ElementSlot<S>;
template <class S>
using C = TvdSkinBinder::ColorSlot<S>;

// --- The tables of the steps ----------------------------------------------------

using Bars = TvdSkinBarsSlots;
// Bound in one pass into the Bars slots. The two entries with false stay nil when the skin lacks
// them.
constexpr E<Bars> kBarsElements[] = {
    {"Bar", &Bars::Bar},
    {"BarCustomize", &Bars::BarCustomize},
    {"BarCustomizeVertical", &Bars::BarCustomizeVertical},
    {"BarDragGrip", &Bars::BarDragGrip},
    {"BarDragGripVertical", &Bars::BarDragGripVertical},
    {"MDIButtonClose", &Bars::MDIButtonClose},
    {"MDIButtonMinimize", &Bars::MDIButtonMinimize},
    {"MDIButtonRestore", &Bars::MDIButtonRestore},
    {"BarSeparator", &Bars::BarSeparator},
    {"BarVertical", &Bars::BarVertical},
    {"BarSeparatorVertical", &Bars::BarSeparatorVertical},
    {"Dock", &Bars::Dock},
    {"FloatBar", &Bars::FloatBar},
    {"ItemSeparator", &Bars::ItemSeparator},
    {"LinkStatic", &Bars::LinkStatic},
    {"LinkSelected", &Bars::LinkSelected},
    {"MainMenu", &Bars::MainMenu},
    {"MainMenuCustomize", &Bars::MainMenuCustomize, false},
    {"MainMenuDrag", &Bars::MainMenuDrag, false},
    {"MainMenuLinkSelected", &Bars::MainMenuLinkSelected},
    {"MainMenuVertical", &Bars::MainMenuVertical},
    {"PopupMenu", &Bars::PopupMenu},
    {"PopupMenuCheck", &Bars::PopupMenuCheck},
    {"PopupMenuExpandButton", &Bars::PopupMenuExpandButton},
    {"PopupMenuLinkSelected", &Bars::PopupMenuLinkSelected},
    {"PopupMenuSeparator", &Bars::PopupMenuSeparator},
    {"PopupMenuSideStrip", &Bars::PopupMenuSideStrip},
    {"PopupMenuSideStripNonRecent", &Bars::PopupMenuSideStripNonRecent},
    {"PopupMenuDropDownButtonLabel", &Bars::PopupMenuDropDownButtonLabel},
    {"PopupMenuDropDownButtonArrow", &Bars::PopupMenuDropDownButtonArrow},
};

using Docking = TvdSkinDockingSlots;
// Bound after the form's frames and before the dock tab indents, which are read from the same
// group.
constexpr E<Docking> kDockingElements[] = {
    {"TabHeaderBackground", &Docking::TabHeaderBackground},
    {"TabHeaderLine", &Docking::TabHeaderLine},
    {"TabHeaderAutoHideBar", &Docking::TabHeaderAutoHideBar},
    {"DockWindowButton", &Docking::DockWindowButton},
    {"DockWindowButtonGlyphs", &Docking::DockWindowButtonGlyphs},
    {"TabHeader", &Docking::TabHeader},
    {"AutoHideBar", &Docking::AutoHideBar},
    {"AutoHideBarLeft", &Docking::AutoHideBarLeft},
    {"AutoHideBarRight", &Docking::AutoHideBarRight},
    {"AutoHideBarBottom", &Docking::AutoHideBarBottom},
    {"DockWindowCaption", &Docking::DockWindowCaption},
    {"DockWindowBorder", &Docking::DockWindowBorder},
};
// Read in this order into DockTabIndents: the position in this list is the slot index.
constexpr const char* kDockTabIndentNames[] = {"ActiveTabHeaderDownGrow", "ActiveTabHeaderHGrow",
                                               "ActiveTabHeaderUpGrow"};

using Editors = TvdSkinEditorsSlots;
// Indices 0-2, 3-6, 7-18, 19-22 and 23-27 of the calculator's buttons.
constexpr struct {
  // The shared colour property's name in the Editors group.
  const char* Name;
  // How many consecutive calculator button slots take that one property.
  int Count;
} kCalcButtonColors[] = {
    {"CalcEditEditingOperationTextColor", 3},     {"CalcEditMemoryOperationTextColor", 4},
    {"CalcEditDigitTextColor", 12},               {"CalcEditArithmeticOperationTextColor", 4},
    {"CalcEditScientificOperationTextColor", 5},
};
// Properties of the Editors group itself, not of an element.
constexpr C<Editors> kCalendarColors[] = {
    {"CalendarDayTextColor", &Editors::CalendarDayTextColor},
    {"CalendarHolidayTextColor", &Editors::CalendarHolidayTextColor},
    {"CalendarInactiveDayTextColor", &Editors::CalendarInactiveDayTextColor},
    {"CalendarSelectedDayTextColor", &Editors::CalendarSelectedDayTextColor},
    {"CalendarSelectedDayColor", &Editors::CalendarSelectedDayColor},
    {"CalendarSeparatorColor", &Editors::CalendarSeparatorColor},
    {"CalendarTodayFrameColor", &Editors::CalendarTodayFrameColor},
    {"CalendarTodayTextColor", &Editors::CalendarTodayTextColor},
};
// Bound before EditorButton's MergeBorders is read, because that read needs the element bound
// here.
constexpr E<Editors> kEditorButtonElements[] = {
    {"LabelLine", &Editors::LabelLine},
    {"LabelLineVert", &Editors::LabelLineVert},
    {"EditorButton", &Editors::EditorButton},
    {"CloseButton", &Editors::CloseButton},
};
// Position i fills EditButtonGlyphs[i], so slots 2 and 3 both receive the EditorButton element.
constexpr const char* kEditButtonGlyphNames[] = {"CloseButton",  "ComboButtonGlyph", "EditorButton",  "EditorButton",
                                                 "SpinUpGlyph",  "SpinDownGlyph",    "SpinLeftGlyph", "SpinRightGlyph"};
// Followed by the two progress text colours, which are properties of the Editors group rather than
// of these elements.
constexpr E<Editors> kProgressElements[] = {
    {"ProgressBorder", &Editors::ProgressBorder},
    {"ProgressBorderVert", &Editors::ProgressBorderVert},
    {"ProgressChunk", &Editors::ProgressChunk},
    {"ProgressChunkVert", &Editors::ProgressChunkVert},
};
// Bound last among the Editors elements, after the splitters.
constexpr E<Editors> kTrackBarElements[] = {
    {"TrackBarTrack", &Editors::TrackBarTrack},
    {"TrackBarTrackVert", &Editors::TrackBarTrackVert},
    {"TrackBarThumb", &Editors::TrackBarThumb},
    {"TrackBarThumbUp", &Editors::TrackBarThumbUp},
    {"TrackBarThumbBoth", &Editors::TrackBarThumbBoth},
    {"TrackBarThumbVert", &Editors::TrackBarThumbVert},
    {"TrackBarThumbVertUp", &Editors::TrackBarThumbVertUp},
    {"TrackBarThumbVertBoth", &Editors::TrackBarThumbVertBoth},
};
// Indexed like EditorStateBackgroundColors: the same position stands for the same editor state in
// both lists.
constexpr const char* kEditorStateTextColors[] = {"TextColor", "TextDisabledColor", "TextInactiveColor",
                                                  "TextReadOnlyColor"};
// Must be as long as the text-colour list. The binding loop walks both lists with one index
// bounded by the text-colour slots.
constexpr const char* kEditorStateBackgroundColors[] = {"BackgroundColor", "BackgroundDisabledColor",
                                                        "BackgroundInactiveColor", "BackgroundReadOnlyColor"};

using Common = TvdSkinCommonSlots;
// Bound into the Common slots after the editor buttons.
constexpr E<Common> kGroupPanelElements[] = {
    {"GroupPanelNoBorder", &Common::GroupPanelNoBorder},
    {"GroupExpandButton", &Common::GroupExpandButton},
    {"GroupPanelTop", &Common::GroupPanelTop},
    {"GroupPanelBottom", &Common::GroupPanelBottom},
    {"GroupPanelLeft", &Common::GroupPanelLeft},
    {"GroupPanelRight", &Common::GroupPanelRight},
    {"GroupPanel", &Common::GroupPanel},
    {"GroupPanelCaptionTop", &Common::GroupPanelCaptionTop},
    {"GroupPanelCaptionBottom", &Common::GroupPanelCaptionBottom},
    {"GroupPanelCaptionLeft", &Common::GroupPanelCaptionLeft},
    {"GroupPanelCaptionRight", &Common::GroupPanelCaptionRight},
};
// Must be bound before BindScrollInfos, which builds the scroll parts from these elements.
constexpr E<Common> kScrollElements[] = {
    {"ScrollButton", &Common::ScrollButton},
    {"ScrollThumbVert", &Common::ScrollThumbVert},
    {"ScrollThumbHorz", &Common::ScrollThumbHorz},
    {"ScrollContentVert", &Common::ScrollContentVert},
    {"ScrollContentHorz", &Common::ScrollContentHorz},
};

using Grid = TvdSkinGridSlots;
// GroupRow must come from here before its Office11 colours are read, and GridGroupPanel before its
// colour is cleared.
constexpr E<Grid> kGridLineElements[] = {
    {"GridFixedLine", &Grid::GridFixedLine}, {"CardSeparator", &Grid::CardSeparator},
    {"GridGroupPanel", &Grid::GridGroupPanel}, {"GroupRow", &Grid::GroupRow},
    {"GridLine", &Grid::GridLine},
};
// Bound after the column headers.
constexpr E<Grid> kGridFilterElements[] = {
    {"FilterButton", &Grid::FilterButton},
    {"FilterButtonActive", &Grid::FilterButtonActive},
    {"GridFilterPanel", &Grid::GridFilterPanel},
};
// The padding and spacing of each layout view group and of its item.
constexpr const char* kLayoutViewPaddings[] = {"LayoutViewGroupPadding", "LayoutViewGroupWithoutBordersPadding",
                                               "LayoutViewTabbedGroupPadding", "LayoutViewRootGroupPadding",
                                               "LayoutViewRootGroupWithoutBordersPadding", "LayoutViewItemPadding"};
// Walked with the same index as kLayoutViewPaddings, so each entry pairs with the padding in the
// same position.
constexpr const char* kLayoutViewSpacings[] = {"LayoutViewGroupSpacing", "LayoutViewGroupWithoutBordersSpacing",
                                               "LayoutViewTabbedGroupSpacing", "LayoutViewRootGroupSpacing",
                                               "LayoutViewRootGroupWithoutBordersSpacing", "LayoutViewItemSpacing"};
// The fifth entry is the whole record, which has no caption counterpart.
constexpr const char* kLayoutViewRecords[] = {"LayoutViewRecordTop", "LayoutViewRecordBottom",
                                              "LayoutViewRecordLeft", "LayoutViewRecordRight", "LayoutViewRecord"};
// Only four names: the binding loop gives the fifth caption slot nil rather than reading past this
// list.
constexpr const char* kLayoutViewRecordCaptions[] = {"LayoutViewRecordCaptionTop", "LayoutViewRecordCaptionBottom",
                                                     "LayoutViewRecordCaptionLeft", "LayoutViewRecordCaptionRight"};

using VerticalGrid = TvdSkinVerticalGridSlots;
// Bound right after the grid lines, into the vertical grid's own group.
constexpr E<VerticalGrid> kVerticalGridElements[] = {
    {"Category", &VerticalGrid::Category},
    {"GridLine", &VerticalGrid::GridLine},
    {"BandBorder", &VerticalGrid::BandBorder},
    {"RowHeader", &VerticalGrid::RowHeader},
};

using NavBar = TvdSkinNavBarSlots;
// All six come from the NavBar group.
constexpr E<NavBar> kNavBarElements[] = {
    {"Background", &NavBar::Background},   {"GroupClient", &NavBar::GroupClient},
    {"Item", &NavBar::Item},               {"GroupHeader", &NavBar::GroupHeader},
    {"GroupCloseButton", &NavBar::GroupCloseButton}, {"GroupOpenButton", &NavBar::GroupOpenButton},
};

using NavPane = TvdSkinNavPaneSlots;
// Caption must come from here before its Height and FontSize properties are read.
constexpr E<NavPane> kNavPaneElements[] = {
    {"CollapseButton", &NavPane::CollapseButton},
    {"CollapsedGroupClient", &NavPane::CollapsedGroupClient},
    {"ExpandButton", &NavPane::ExpandButton},
    {"PopupBorder", &NavPane::PopupBorder},
    {"PopupSizeGrip", &NavPane::PopupSizeGrip},
    {"GroupButton", &NavPane::GroupButton},
    {"GroupButtonSelected", &NavPane::GroupButtonSelected},
    {"Caption", &NavPane::Caption},
    {"Splitter", &NavPane::Splitter},
    {"ScrollUpButton", &NavPane::ScrollUpButton},
    {"ScrollDownButton", &NavPane::ScrollDownButton},
    {"OverflowPanel", &NavPane::OverflowPanel},
    {"OverflowPanelItem", &NavPane::OverflowPanelItem},
    {"OverflowPanelExpandItem", &NavPane::OverflowPanelExpandItem},
    {"GroupClient", &NavPane::GroupClient},
    {"Item", &NavPane::Item},
    {"ItemSelected", &NavPane::ItemSelected},
};

using Scheduler = TvdSkinSchedulerSlots;
// Appointment must be bound here before its BorderSize and SeparatorColor are read.
constexpr E<Scheduler> kSchedulerElements[] = {
    {"TimeGridHeader", &Scheduler::TimeGridHeader},
    {"TimeGridHeaderSelected", &Scheduler::TimeGridHeaderSelected},
    {"DefaultTimeLine", &Scheduler::DefaultTimeLine},
    {"Ruler", &Scheduler::Ruler},
    {"MoreButton", &Scheduler::MoreButton},
    {"AppointmentRightBorder", &Scheduler::AppointmentRightBorder},
    {"Appointment", &Scheduler::Appointment},
    {"AllDayArea", &Scheduler::AllDayArea},
    {"AllDayAreaSelected", &Scheduler::AllDayAreaSelected},
    {"CurrentTimeIndicator", &Scheduler::CurrentTimeIndicator},
    {"AppointmentBottomShadow", &Scheduler::AppointmentBottomShadow},
    {"AppointmentRightShadow", &Scheduler::AppointmentRightShadow},
};
// Bound after the appointment's mask. A skin without the time-grid indicator leaves that slot nil.
constexpr E<Scheduler> kSchedulerNavElements[] = {
    {"NavButtonPrev", &Scheduler::NavButtonPrev},
    {"NavButtonNext", &Scheduler::NavButtonNext},
    {"NavButtonPrevArrow", &Scheduler::NavButtonPrevArrow},
    {"NavButtonNextArrow", &Scheduler::NavButtonNextArrow},
    {"TimeGridCurrentTimeIndicator", &Scheduler::TimeGridCurrentTimeIndicator, false},
};

using PageControl = TvdSkinPageControlSlots;
// The tab buttons bound here take the form content's colour right after, so FormContent has to be
// bound first.
constexpr E<PageControl> kPageControlElements[] = {
    {"TabHeader", &PageControl::TabHeader},
    {"TabButtonHorz", &PageControl::TabButtonHorz},
    {"TabButtonVert", &PageControl::TabButtonVert},
    {"TabHeaderCloseButton", &PageControl::TabHeaderCloseButton},
    {"TabPane", &PageControl::TabPane},
};
// Position i fills PageTabIndents[i].
constexpr const char* kPageTabIndentNames[] = {"RowIndentFar",
                                               "RowIndentNear",
                                               "SelectedHeaderDownGrow",
                                               "SelectedHeaderHGrow",
                                               "SelectedHeaderUpGrow",
                                               "HeaderDownGrow",
                                               "HeaderDownGrowBottomRight",
                                               "SelectedHeaderDownGrowBottomRight"};

using Ribbon = TvdSkinRibbonSlots;
// Up to "ContextualTabLabelOnGlass"; the last three follow the label's
// shadow colour.
constexpr E<Ribbon> kRibbonElements[] = {
    {"AppMenuBackground", &Ribbon::AppMenuBackground},
    {"FormAppButton", &Ribbon::FormAppButton},
    {"FormAppButton2010", &Ribbon::FormAppButton2010},
    {"AppMenuBackgroundBottom", &Ribbon::AppMenuBackgroundBottom},
    {"AppMenuBackgroundTop", &Ribbon::AppMenuBackgroundTop},
    {"AppMenuExtraPanePinButtonGlyph", &Ribbon::AppMenuExtraPanePinButtonGlyph, false},
    {"AppMenuExtraPaneButton", &Ribbon::AppMenuExtraPaneButton},
    {"BackstageViewBackground", &Ribbon::BackstageViewBackground},
    {"BackstageViewMenuBackground", &Ribbon::BackstageViewMenuBackground},
    {"BackstageViewMenuButton", &Ribbon::BackstageViewMenuButton},
    {"BackstageViewTabHeader", &Ribbon::BackstageViewTabHeader},
    {"BackstageViewTopLine", &Ribbon::BackstageViewTopLine},
    {"TabGroupCollapsed", &Ribbon::TabGroupCollapsed},
    {"TabGroupCollapsedBox", &Ribbon::TabGroupCollapsedBox},
    {"FormCaption", &Ribbon::FormCaption},
    {"FormFrameBottom", &Ribbon::FormFrameBottom},
    {"DialogFrameBottom", &Ribbon::DialogFrameBottom},
    {"FormFrameLeft", &Ribbon::FormFrameLeft},
    {"DialogFrameLeft", &Ribbon::DialogFrameLeft},
    {"FormFrameRight", &Ribbon::FormFrameRight},
    {"DialogFrameRight", &Ribbon::DialogFrameRight},
    {"MinimizeButtonGlyph", &Ribbon::MinimizeButtonGlyph},
    {"Tab", &Ribbon::Tab},
    {"TabPanel", &Ribbon::TabPanel},
    {"TabGroupButton", &Ribbon::TabGroupButton},
    {"TabSeparatorLine", &Ribbon::TabSeparatorLine},
    {"TabGroup", &Ribbon::TabGroup},
    {"TabGroupCaption", &Ribbon::TabGroupCaption},
    {"TabGroupItemsSeparator", &Ribbon::TabGroupItemsSeparator},
    {"DropDownGalleryBackground", &Ribbon::DropDownGalleryBackground},
    {"InRibbonGalleryButtonDown", &Ribbon::InRibbonGalleryButtonDown},
    {"InRibbonGalleryButtonDropDown", &Ribbon::InRibbonGalleryButtonDropDown},
    {"InRibbonGalleryButtonUp", &Ribbon::InRibbonGalleryButtonUp},
    {"DropDownGalleryGroupHeader", &Ribbon::DropDownGalleryGroupHeader},
    {"InRibbonGalleryPane", &Ribbon::InRibbonGalleryPane},
    {"DropDownGallerySizePanel", &Ribbon::DropDownGallerySizePanel},
    {"DropDownGallerySizeGrip", &Ribbon::DropDownGallerySizeGrip},
    {"TabBackground", &Ribbon::TabBackground},
    {"TabBackgroundOnGlass", &Ribbon::TabBackgroundOnGlass},
    {"Button", &Ribbon::Button},
    {"SplitButtonLeft", &Ribbon::SplitButtonLeft},
    {"SplitButtonRight", &Ribbon::SplitButtonRight},
    {"KeyTip", &Ribbon::KeyTip},
    {"LargeButton", &Ribbon::LargeButton},
    {"LargeSplitButtonTop", &Ribbon::LargeSplitButtonTop},
    {"LargeSplitButtonBottom", &Ribbon::LargeSplitButtonBottom},
    {"ButtonArrow", &Ribbon::ButtonArrow},
    {"ButtonGroup", &Ribbon::ButtonGroup},
    {"StatusBarBackground", &Ribbon::StatusBarBackground},
    {"StatusBarButton", &Ribbon::StatusBarButton},
    {"StatusBarSeparator", &Ribbon::StatusBarSeparator},
    {"QATInRibbonBackground", &Ribbon::QATInRibbonBackground},
    {"QATAboveBackground", &Ribbon::QATAboveBackground},
    {"QATBelowBackground", &Ribbon::QATBelowBackground},
    {"QATButtonGlyph", &Ribbon::QATButtonGlyph},
    {"QATOverflow", &Ribbon::QATOverflow},
    {"QATCustomizeButton", &Ribbon::QATCustomizeButton},
    {"ButtonGroupButton", &Ribbon::ButtonGroupButton},
    {"ButtonGroupSeparator", &Ribbon::ButtonGroupSeparator},
    {"TabGroupLeftScrollButton", &Ribbon::TabGroupLeftScrollButton},
    {"TabGroupRightScrollButton", &Ribbon::TabGroupRightScrollButton},
    {"ContextualTabLabel", &Ribbon::ContextualTabLabel},
    {"ContextualTabLabelOnGlass", &Ribbon::ContextualTabLabelOnGlass},
};
// Bound after ContextualTabLabel's text shadow colour has been read.
constexpr E<Ribbon> kRibbonContextualElements[] = {
    {"ContextualTabSeparator", &Ribbon::ContextualTabSeparator},
    {"ContextualTabHeader", &Ribbon::ContextualTabHeader},
    {"ContextualTabPanel", &Ribbon::ContextualTabPanel},
};
// Properties of the Ribbon group itself.
constexpr C<Ribbon> kRibbonColors[] = {
    {"EditorBackground", &Ribbon::EditorBackground},
    {"AppMenuExtraPaneColor", &Ribbon::AppMenuExtraPaneColor},
    {"AppMenuExtraPaneHeaderSeparator", &Ribbon::AppMenuExtraPaneHeaderSeparator},
};

using SkinSlots = TvdSkinSkinSlots;
// Colours of the skin as a whole, not of any group.
constexpr struct {
  // Looked up with the skin's colour list, not as a group property.
  const char* Name;
  // The SkinColors field that receives the colour object.
  TvdSkinColor* SkinSlots::*Slot;
} kSkinColors[] = {
    {"ContainerBorderColor", &SkinSlots::ContainerBorderColor},
    {"ContainerHighlightBorderColor", &SkinSlots::ContainerHighlightBorderColor},
    {"ContentColor", &SkinSlots::ContentColor},
    {"ContentEvenColor", &SkinSlots::ContentEvenColor},
    {"ContentOddColor", &SkinSlots::ContentOddColor},
    {"ContentTextColor", &SkinSlots::ContentTextColor},
    {"DockControlHiddenBarTextColor", &SkinSlots::DockControlHiddenBarTextColor},
    {"DockControlHiddenBarTextHotColor", &SkinSlots::DockControlHiddenBarTextHotColor},
    {"HeaderBackgroundColor", &SkinSlots::HeaderBackgroundColor},
    {"HeaderBackgroundTextColor", &SkinSlots::HeaderBackgroundTextColor},
    {"LayoutControlColor", &SkinSlots::LayoutControlColor},
    {"SelectionColor", &SkinSlots::SelectionColor},
    {"SelectionTextColor", &SkinSlots::SelectionTextColor},
};

// The element's own text colour, or vdSkinColorDefault when the element is nil.
TColor TextColorOf(const TvdSkinElement* element) { return element ? element->TextColor() : vdSkinColorDefault; }

// The width of the element's image, or 0 for a nil element. The form frame sizes are built from
// it.
int32_t PartWidth(TvdSkinElement* element) { return element ? element->GetImageSize().cx : 0; }
// The height of the element's image, or 0 for a nil element.
int32_t PartHeight(TvdSkinElement* element) { return element ? element->GetImageSize().cy : 0; }

}  // namespace

// --- TvdSkinScrollInfo and TvdSkinInfo ----------------------------------------------

TvdSkinInfo::TvdSkinInfo(std::unique_ptr<TvdSkin> skin) { SetSkin(std::move(skin)); }

// Goes through SetSkin so that the listener is removed before the owned skin is freed.
TvdSkinInfo::~TvdSkinInfo() { SetSkin(nullptr); }

// Takes ownership of the skin. Old parts are dropped, the listener moves from the old skin to the
// new one, and the slots are bound again.
void TvdSkinInfo::SetSkin(std::unique_ptr<TvdSkin> skin) {
  // Equal pointers include two nils. In that case nothing is unbound or rebound.
  if (skin.get() == skin_.get()) {
    // The bound skin handed over a second time stays owned once.
    (void)skin.release();
    // The argument already released its pointer, so its destructor frees nothing and skin_ keeps
    // sole ownership.
    return;
  }
  // The scroll parts built over the old skin's elements go before that skin is replaced, which may
  // free it.
  Unbind();
  if (skin_) skin_->RemoveListener(this);
  skin_ = std::move(skin);
  // Added before Bind, so the changes that Bind itself makes reach this object as well.
  if (skin_) skin_->AddListener(this);
  // With a nil skin this only clears the slots.
  Bind();
}

// Any change in the skin rebinds every slot from the start.
void TvdSkinInfo::SkinChanged(TvdSkin*) { Refresh(); }

// Unbind before Bind: the old scroll parts go before the slots they were built from are cleared.
void TvdSkinInfo::Refresh() {
  Unbind();
  Bind();
}

// Frees only the scroll parts. The other slots are borrowed pointers and values, which ClearSlots
// resets.
void TvdSkinInfo::Unbind() {
  for (auto& direction : ScrollInfos)
    for (auto& part : direction) part.reset();
}

// Puts every slot back to nil or zero, so a missing skin leaves no pointer into an old one.
void TvdSkinInfo::ClearSlots() {
  Bars = {};
  Common = {};
  Docking = {};
  Editors = {};
  Ribbon = {};
  Form = {};
  Grid = {};
  PageControl = {};
  Scheduler = {};
  VerticalGrid = {};
  NavBar = {};
  NavPane = {};
  PrintingSystem = {};
  SkinColors = {};
  FormButtons = {};
  FormFrames = {};
  FormFrameSizes = {};
  // 1 rather than 0, matching the floor that binding applies to the caption's FontDelta.
  CaptionFontDelta = 1;
  SkinIcons = {};
  DockTabIndents = {};
  EditButtonGlyphs = {};
  CalcButtonColors = {};
  EditorStateTextColors = {};
  EditorStateBackgroundColors = {};
  LayoutViewPaddings = {};
  LayoutViewSpacings = {};
  LayoutViewRecords = {};
  LayoutViewRecordCaptions = {};
  PageTabIndents = {};
  QATBackgrounds = {};
}

// Clearing comes first, so each rebind starts from empty slots whether or not a skin is present.
void TvdSkinInfo::Bind() {
  ClearSlots();
  if (!skin_) return;
  // The skin is not locked: the first change that binding makes (a group or
  // a placeholder added, a colour set) notifies the listeners, this object
  // among them, which binds again from inside that notification; the skin,
  // locked while it notifies, does not tell of the changes made there. This
  // Bind then goes on with its remaining steps.
  BindSlots();
}

// Runs the steps in a fixed order. Each step reads slots bound by earlier ones, so moving a step
// means checking what it reads.
void TvdSkinInfo::BindSlots() {
  // One binder per pass, bound to the current skin.
  TvdSkinBinder b(skin_.get());
  // Step 1: the groups, in this order.
  Bars.Group = b.Group("Bars");
  Common.Group = b.Group("Common");
  Docking.Group = b.Group("Docking");
  Editors.Group = b.Group("Editors");
  Ribbon.Group = b.Group("Ribbon");
  Form.Group = b.Group("Form");
  Grid.Group = b.Group("Grid");
  PageControl.Group = b.Group("PageControl");
  Scheduler.Group = b.Group("Scheduler");
  VerticalGrid.Group = b.Group("VerticalGrid");
  NavBar.Group = b.Group("NavBar");
  NavPane.Group = b.Group("NavPane");
  PrintingSystem.Group = b.Group("PrintingSystem");

  // Bars.StatusBar is not in the table and is bound separately, after the form's frames.
  b.Elements(Bars, kBarsElements);

  // The form's frames, caption buttons and content.
  TvdSkinControlGroup* form = Form.Group;
  // Only some slots are filled, so the rest must be nil beforehand. FormButtons[0][0] through
  // [0][4] and FormButtons[1][0] stay nil.
  FormButtons = {};
  FormButtons[0][5] = b.Element(form, "SmallFormButtonClose");
  FormButtons[1][1] = b.Element(form, "FormButtonHelp");
  FormButtons[1][2] = b.Element(form, "FormButtonMinimize");
  FormButtons[1][3] = b.Element(form, "FormButtonMaximize");
  FormButtons[1][4] = b.Element(form, "FormButtonRestore");
  FormButtons[1][5] = b.Element(form, "FormButtonClose");
  // Kind 0 is the small caption and kind 1 the normal one. They share the left, right and bottom
  // frame elements and differ only in frames[1].
  for (int kind = 0; kind < 2; ++kind) {
    auto& frames = FormFrames[size_t(kind)];
    frames[0] = b.Element(form, "FormFrameLeft");
    frames[1] = b.Element(form, kind == 0 ? "SmallFormCaption" : "FormCaption");
    frames[2] = b.Element(form, "FormFrameRight");
    frames[3] = b.Element(form, "FormFrameBottom");
    // The top is 0 because the caption's height is not counted. For example, left 4, right 4 and
    // bottom 6 give TRect(4, 0, 4, 6).
    FormFrameSizes[size_t(kind)] = TRect(PartWidth(frames[0]), 0, PartWidth(frames[2]), PartHeight(frames[3]));
  }
  Bars.StatusBar = b.Element(Bars.Group, "StatusBar");
  Form.FormContent = b.Element(form, "FormContent");
  Form.TextColorInactive = b.Property<TvdSkinColor>(form, "TextColorInactive");
  Form.TextShadowColor = b.Property<TvdSkinColor>(form, "TextShadowColor");
  // Read from kind 1's caption element, "FormCaption". A missing, zero or negative delta becomes
  // 1: for example, -2 gives 1 and 3 gives 3.
  CaptionFontDelta = std::max(1, b.IntegerValue(FormFrames[1][1], "FontDelta"));

  // No placeholder for the skin icons: a skin without one leaves its slot nil.
  SkinIcons[0] = b.Element(Common.Group, "SkinIcon", false);
  SkinIcons[1] = b.Element(Common.Group, "SkinIconLarge", false);
  // A property of the skin itself rather than of a group.
  SkinColors.SkinGroupName = b.Property<TvdSkinStringProperty>(skin_.get(), "SkinGroupName");

  b.Elements(Docking, kDockingElements);
  // A plain colour value rather than a property pointer. It falls back to vdSkinColorDefault when
  // the caption element or the property is missing.
  Docking.DockWindowCaptionInactiveCaptionTextColor =
      b.ColorValue(Docking.DockWindowCaption, "InactiveCaptionTextColor");
  DockTabIndents = {};
  // Each indent reads 0 when its property is missing.
  if (Docking.Group)
    for (size_t i = 0; i < DockTabIndents.size(); ++i)
      DockTabIndents[i] = b.IntegerValue(Docking.Group, kDockTabIndentNames[i]);

  Common.Button = b.Element(Common.Group, "Button");
  Grid.PlusMinus = b.Element(Grid.Group, "PlusMinus");
  // Read from the button element itself, which must be bound first.
  if (Common.Button) Common.ButtonDisabledText = b.Property<TvdSkinColor>(Common.Button, "DisabledText");

  Grid.FooterCell = b.Element(Grid.Group, "FooterCell");
  Grid.FooterPanel = b.Element(Grid.Group, "FooterPanel");

  // A running index across the table. After the first two rows it stands at 7, so the twelve digit
  // buttons fill slots 7 through 18, each with the same property pointer.
  size_t calc = 0;
  for (const auto& colors : kCalcButtonColors)
    for (int i = 0; i < colors.Count; ++i)
      CalcButtonColors[calc++] = b.Property<TvdSkinColor>(Editors.Group, colors.Name);

  // Bound into Editors before the checkbox and clock elements.
  b.Colors(Editors, kCalendarColors);
  Editors.Checkbox = b.Element(Editors.Group, "Checkbox");
  Editors.ClockFace = b.Element(Editors.Group, "ClockFace");
  Editors.ClockGlass = b.Element(Editors.Group, "ClockGlass");

  b.Elements(Editors, kEditorButtonElements);
  // Walks the glyph slots by position. The name list must be at least as long as EditButtonGlyphs.
  for (size_t i = 0; i < EditButtonGlyphs.size(); ++i)
    EditButtonGlyphs[i] = b.Element(Editors.Group, kEditButtonGlyphNames[i]);
  // False when EditorButton or its MergeBorders property is missing.
  Editors.EditorButtonMergeBorders = b.BooleanValue(Editors.EditorButton, "MergeBorders");

  b.Elements(Common, kGroupPanelElements);

  b.Elements(Grid, kGridLineElements);
  b.Elements(VerticalGrid, kVerticalGridElements);
  Grid.GroupRowOffice11ContentColor = b.Property<TvdSkinColor>(Grid.GroupRow, "Office11ContentColor");
  Grid.GroupRowOffice11SeparatorColor = b.Property<TvdSkinColor>(Grid.GroupRow, "Office11SeparatorColor");
  Grid.GroupRowOffice11TextColor = b.Property<TvdSkinColor>(Grid.GroupRow, "Office11TextColor");
  // A panel that has an image gets the colour vdSkinColorNone. Setting it is one of the changes
  // that notifies the listeners during binding.
  if (Grid.GridGroupPanel && !Grid.GridGroupPanel->Image().IsEmpty()) Grid.GridGroupPanel->SetColor(vdSkinColorNone);

  Grid.IndicatorImages = b.Element(Grid.Group, "IndicatorImages");

  b.Elements(NavBar, kNavBarElements);
  b.Elements(NavPane, kNavPaneElements);
  // Both caption properties need NavPane.Caption from the table above. A missing caption leaves
  // them nil.
  NavPane.CaptionHeight = b.Property<TvdSkinIntegerProperty>(NavPane.Caption, "Height");
  NavPane.CaptionFontSize = b.Property<TvdSkinIntegerProperty>(NavPane.Caption, "FontSize");
  // mark false: the property is returned but its not-yet-bound bit is kept.
  NavPane.OverlapGroupBorders = b.Property<TvdSkinBooleanProperty>(NavPane.Group, "OverlapGroupBorders", false);

  Editors.Navigator = b.Element(Editors.Group, "Navigator");
  Editors.NavigatorVert = b.Element(Editors.Group, "NavigatorVert");

  b.Elements(Scheduler, kSchedulerElements);
  Scheduler.AppointmentBorderSize = b.Property<TvdSkinIntegerProperty>(Scheduler.Appointment, "BorderSize");
  Scheduler.AppointmentMask = b.Element(Scheduler.Group, "AppointmentMask");
  // Read from the Appointment element bound by the scheduler table.
  Scheduler.AppointmentSeparatorColor = b.Property<TvdSkinColor>(Scheduler.Appointment, "SeparatorColor");
  b.Elements(Scheduler, kSchedulerNavElements);

  Common.Header = b.Element(Common.Group, "Header");
  Common.HeaderSpecial = b.Element(Common.Group, "HeaderSpecial");

  b.Elements(Grid, kGridFilterElements);

  b.Elements(PageControl, kPageControlElements);
  // All three must be present. Otherwise the tab buttons keep the colour the skin gave them.
  if (Form.FormContent && PageControl.TabButtonHorz && PageControl.TabButtonVert) {
    PageControl.TabButtonHorz->SetColor(Form.FormContent->Color());
    PageControl.TabButtonVert->SetColor(Form.FormContent->Color());
  }
  // Reset before the loop, so each indent reads 0 when its property is missing.
  PageTabIndents = {};
  if (PageControl.Group)
    for (size_t i = 0; i < PageTabIndents.size(); ++i)
      PageTabIndents[i] = b.IntegerValue(PageControl.Group, kPageTabIndentNames[i]);

  b.Elements(Editors, kProgressElements);
  Editors.ProgressBarEmptyTextColor = b.Property<TvdSkinColor>(Editors.Group, "ProgressBarEmptyTextColor");
  Editors.ProgressBarFilledTextColor = b.Property<TvdSkinColor>(Editors.Group, "ProgressBarFilledTextColor");

  Editors.RadioButton = b.Element(Editors.Group, "RadioButton");

  // The scroll elements must be bound before BindScrollInfos, which reads them.
  b.Elements(Common, kScrollElements);
  BindScrollInfos();

  // Runs after the common scroll parts and before the splitters. The ribbon only needs its own
  // group.
  BindRibbon(b);

  Common.SizeGrip = b.Element(Common.Group, "SizeGrip");
  Common.Splitter = b.Element(Common.Group, "Splitter");
  Common.SplitterHorz = b.Element(Common.Group, "SplitterHorz");

  b.Elements(Editors, kTrackBarElements);

  Bars.ScreenTipWindow = b.Element(Bars.Group, "ScreenTipWindow");
  Bars.ScreenTipItem = b.Property<TvdSkinColor>(Bars.ScreenTipWindow, "ScreenTipItem");
  Bars.ScreenTipSeparator = b.Element(Bars.Group, "ScreenTipSeparator");
  Bars.ScreenTipTitleItem = b.Property<TvdSkinColor>(Bars.ScreenTipWindow, "ScreenTipTitleItem");

  PrintingSystem.PageBorder = b.Element(PrintingSystem.Group, "PageBorder");
  PrintingSystem.PreviewBackground = b.Element(PrintingSystem.Group, "PreviewBackground");

  Grid.LayoutViewItem = b.Element(Grid.Group, "LayoutViewItem");
  // One index serves both lists. The padding and spacing at the same position belong to the same
  // layout view group or item.
  for (size_t i = 0; i < LayoutViewPaddings.size(); ++i) {
    LayoutViewPaddings[i] = b.Property<TvdSkinRectProperty>(Grid.Group, kLayoutViewPaddings[i]);
    LayoutViewSpacings[i] = b.Property<TvdSkinRectProperty>(Grid.Group, kLayoutViewSpacings[i]);
  }
  Grid.LayoutViewRecordExpandButton = b.Element(Grid.Group, "LayoutViewRecordExpandButton");
  // The record loop binds one caption per named record. The whole record at index 4 has no
  // caption.
  for (size_t i = 0; i < LayoutViewRecords.size(); ++i) {
    LayoutViewRecords[i] = b.Element(Grid.Group, kLayoutViewRecords[i]);
    // The whole record's caption has no name: it stays nil.
    LayoutViewRecordCaptions[i] = i < 4 ? b.Element(Grid.Group, kLayoutViewRecordCaptions[i]) : nullptr;
  }

  Bars.DisabledTextColor = b.Property<TvdSkinColor>(Bars.Group, "DisabledTextColor");
  Docking.TabHeaderTextColor = b.Property<TvdSkinColor>(Docking.Group, "TabHeaderTextColor");
  Docking.TabHeaderTextColorActive = b.Property<TvdSkinColor>(Docking.Group, "TabHeaderTextColorActive");
  Scheduler.NavigatorColor = b.Property<TvdSkinColor>(Scheduler.Group, "NavigatorColor");
  PageControl.TabHeaderTextColor = b.Property<TvdSkinColor>(PageControl.TabHeader, "TextColor");
  PageControl.TabHeaderTextColorSelected = b.Property<TvdSkinColor>(PageControl.TabHeader, "TextColorSelected");
  PageControl.TabHeaderTextColorDisabled = b.Property<TvdSkinColor>(PageControl.TabHeader, "TextColorDisabled");
  PageControl.TabHeaderTextColorHot = b.Property<TvdSkinColor>(PageControl.TabHeader, "TextColorHot");
  Editors.HyperLinkTextColor = b.Property<TvdSkinColor>(Editors.Group, "HyperLinkTextColor");
  for (size_t i = 0; i < EditorStateTextColors.size(); ++i) {
    EditorStateTextColors[i] = b.Property<TvdSkinColor>(Editors.Group, kEditorStateTextColors[i]);
    EditorStateBackgroundColors[i] = b.Property<TvdSkinColor>(Editors.Group, kEditorStateBackgroundColors[i]);
  }
  // Runs last. These colours come from the skin's own list and do not depend on any slot bound
  // above.
  for (const auto& color : kSkinColors) SkinColors.*color.Slot = b.SkinColor(color.Name);
}

// Gives the scroll button the form content's colour, then rebuilds the parts. Both FormContent and
// ScrollButton must already be bound.
void TvdSkinInfo::BindScrollInfos() {
  if (Form.FormContent && Common.ScrollButton) Common.ScrollButton->SetColor(Form.FormContent->Color());
  // Frees any parts left from an earlier pass before new ones are made.
  Unbind();
  if (!skin_) return;
  // Each part wraps an element together with an index into that element's pieces.
  auto make = [](TvdSkinElement* element, int index) { return std::make_unique<TvdSkinScrollInfo>(element, index); };
  // Direction 0 uses the vertical elements and direction 1 the horizontal ones. The shared button
  // element's pieces 0 and 1 serve vertical line up and down, and pieces 2 and 3 serve horizontal.
  ScrollInfos[0][vdspLineUp] = make(Common.ScrollButton, 0);
  ScrollInfos[0][vdspLineDown] = make(Common.ScrollButton, 1);
  ScrollInfos[1][vdspLineUp] = make(Common.ScrollButton, 2);
  ScrollInfos[1][vdspLineDown] = make(Common.ScrollButton, 3);
  ScrollInfos[0][vdspThumb] = make(Common.ScrollThumbVert, 0);
  ScrollInfos[1][vdspThumb] = make(Common.ScrollThumbHorz, 0);
  // Both page regions of a direction use piece 0 of that direction's content element.
  for (int page : {vdspPageUp, vdspPageDown}) {
    ScrollInfos[0][size_t(page)] = make(Common.ScrollContentVert, 0);
    ScrollInfos[1][size_t(page)] = make(Common.ScrollContentHorz, 0);
  }
}

// Runs the ribbon steps in order. The shadow colour is read between the two element tables, and
// the text colours are read last because they need Tab, FormCaption and StatusBarButton bound.
void TvdSkinInfo::BindRibbon(TvdSkinBinder& b) {
  b.Elements(Ribbon, kRibbonElements);
  Ribbon.ContextualTabLabelTextShadowColor = b.Property<TvdSkinColor>(Ribbon.ContextualTabLabel, "TextShadowColor");
  b.Elements(Ribbon, kRibbonContextualElements);

  // Index 0 is the quick access toolbar above the ribbon and index 1 the one below. Each reads its
  // two properties from its own background element.
  for (int i = 0; i < 2; ++i) {
    TvdSkinQATBackground& qat = QATBackgrounds[size_t(i)];
    qat.Element = i == 0 ? Ribbon.QATAboveBackground : Ribbon.QATBelowBackground;
    qat.DisplayCustomizeButtonOutsideQAT =
        b.Property<TvdSkinBooleanProperty>(qat.Element, "DisplayCustomizeButtonOutsideQAT");
    qat.IndentBeforeCustomizeButton = b.Property<TvdSkinIntegerProperty>(qat.Element, "IndentBeforeCustomizeButton");
  }
  // Nil when the caption element or the property is missing. Unlike CaptionFontDelta, no floor is
  // applied here.
  Ribbon.FormCaptionFontDelta = b.Property<TvdSkinIntegerProperty>(Ribbon.FormCaption, "FontDelta");
  Ribbon.SpaceBetweenTabGroups = b.Property<TvdSkinIntegerProperty>(Ribbon.Group, "SpaceBetweenTabGroups");
  Ribbon.TabHeaderDownGrow = b.Property<TvdSkinIntegerProperty>(Ribbon.Group, "TabHeaderDownGrow");
  Ribbon.TabAeroSupport = b.Property<TvdSkinBooleanProperty>(Ribbon.Group, "TabAeroSupport");

  b.Colors(Ribbon, kRibbonColors);
  // Must run before the copy below, which reuses this value for the document name.
  Ribbon.FormCaptionTextColorInactive = b.ColorValue(Ribbon.FormCaption, "TextColorInactive");
  // The element's own text colour, not a named property.
  Ribbon.FormCaptionTextColor = TextColorOf(Ribbon.FormCaption);
  Ribbon.TabTextColorHot = b.ColorValue(Ribbon.Tab, "TextColorHot");
  Ribbon.TabTextColorSelected = b.ColorValue(Ribbon.Tab, "TextColorSelected");
  Ribbon.TabTextColor = TextColorOf(Ribbon.Tab);
  Ribbon.ContextualTabHeaderTextColorSelected = b.ColorValue(Ribbon.ContextualTabHeader, "TextColorSelected");
  Ribbon.ContextualTabHeaderTextColor = TextColorOf(Ribbon.ContextualTabHeader);
  Ribbon.ContextualTabHeaderTextColorHot = b.ColorValue(Ribbon.ContextualTabHeader, "TextColorHot");
  Ribbon.FormCaptionDocumentNameTextColor = b.ColorValue(Ribbon.FormCaption, "DocumentNameTextColor");
  // The document name's inactive colour is the caption's inactive colour, not a property of its
  // own.
  Ribbon.FormCaptionDocumentNameTextColorInactive = Ribbon.FormCaptionTextColorInactive;
  Ribbon.StatusBarButtonTextColor = b.ColorValue(Ribbon.StatusBarButton, "TextColor");
  Ribbon.StatusBarButtonTextColorHot = b.ColorValue(Ribbon.StatusBarButton, "TextColorHot");
  Ribbon.StatusBarButtonTextColorDisabled = b.ColorValue(Ribbon.StatusBarButton, "TextColorDisabled");
  Ribbon.ButtonTextColor = TextColorOf(Ribbon.Button);
  // A colour of the Ribbon group itself, read as a value. It is vdSkinColorDefault when the
  // property is missing.
  Ribbon.ButtonDisabled = b.ColorValue(Ribbon.Group, "ButtonDisabled");
}
