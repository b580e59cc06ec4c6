// The radio group and the look-and-feel radio button under Wine: the value
// and item-index mapping, the columns, the child buttons kept in step with
// the items, the tab order, and real clicks, arrow keys and Tab; the
// button's context menu, after the context-popup event.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "editors/vxEditorsModules.h"
#include "editors_ext/vxRadioGroup.h"
#include "platform/ui/Panel.h"
#include "support/RealInput.h"
#include "support/RecordingMenu.h"
#include "platform/FormStreams.h"
#include "platform/ui/Menus.h"

namespace {

using real_input::Key;
using real_input::Keys;
using real_input::MouseTo;
using real_input::Pump;
using real_input::PumpUntil;

// A button drawn by itself (DrawOn) into a screen-format picture of its
// size, over white.
struct TButtonPicture {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap;
  HGDIOBJ old;
  explicit TButtonPicture(TvxRadioButton* button)
      : bitmap(CreateCompatibleBitmap(screen, button->Width(), button->Height())), old(SelectObject(dc, bitmap)) {
    RECT all{0, 0, button->Width(), button->Height()};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    button->DrawOn(dc, false);
  }
  ~TButtonPicture() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }
};

class RadioGroupTest : public testing::Test {
 protected:
  RadioGroupTest() {
    form_.SetBounds(60, 60, 420, 320);
    before_ = new TEdit(&form_);
    before_->SetParent(&form_);
    before_->SetBounds(10, 10, 100, 21);
    before_->SetTabOrder(0);
    group_ = new TvxRadioGroup(&form_);
    group_->SetParent(&form_);
    group_->SetBounds(10, 40, 300, 150);
    group_->SetCaption("Choice");
    group_->SetTabOrder(1);
    group_->Properties()->OnChange = [this](TObject*) { ++changes_; };
    group_->Properties()->OnEditValueChanged = [this](TObject*) { ++valueChanges_; };
  }

  void AddItems(std::initializer_list<const char*> captions) {
    for (const char* caption : captions)
      static_cast<TvxRadioGroupItem*>(group_->Properties()->Items()->Add())->SetCaption(caption);
  }
  TvxRadioGroupItem* Item(int i) { return group_->Properties()->Item(i); }
  void ShowForm() {
    form_.Show();
    SetForegroundWindow(form_.Handle());
    before_->SetFocus();
    Pump();
  }
  TPoint CentreOf(TControl* control) {
    return control->ClientToScreen(TPoint(control->Width() / 2, control->Height() / 2));
  }
  // The circle of a button, on the screen.
  TPoint CircleOf(TvxRadioButton* button) {
    const TRect r = button->ButtonRect();
    return button->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TForm form_{nullptr};
  TEdit* before_;
  TvxRadioGroup* group_;
  int changes_ = 0, valueChanges_ = 0;
};

TEST_F(RadioGroupTest, CaptionsStandForValuesCaseSensitively) {
  AddItems({"Yes", "No"});
  ShowForm();
  group_->SetItemIndex(1);
  EXPECT_EQ(VarType(group_->GetEditValue()), varString);
  EXPECT_EQ(VarToStr(group_->GetEditValue()), "No");
  EXPECT_TRUE(group_->RadioButton(1)->Checked());
  EXPECT_EQ(group_->GetDisplayText(), "No");
  group_->SetEditValue("yes");
  EXPECT_EQ(group_->ItemIndex(), -1);
  EXPECT_FALSE(group_->RadioButton(0)->Checked());
  EXPECT_FALSE(group_->RadioButton(1)->Checked());
  group_->Properties()->SetDefaultCaption("(none)");
  EXPECT_EQ(group_->GetDisplayText(), "(none)");
  // Null checks an item with an empty caption and no value.
  AddItems({""});
  group_->SetEditValue(Null());
  EXPECT_EQ(group_->ItemIndex(), 2);
}

// The copy made for previews holds items A, B and C in three columns.
TEST_F(RadioGroupTest, APreviewCopyHoldsThreeItems) {
  AddItems({"Red"});
  std::unique_ptr<TvxCustomEditProperties> made = group_->Properties()->CreateSameClassInstance();
  auto* copy = dynamic_cast<TvxRadioGroupProperties*>(made.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->Items()->Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(copy->Item(i)->Caption(), String(1, char('A' + i)));
  EXPECT_EQ(copy->Columns(), 3);
  EXPECT_EQ(copy->GetColumnCount(), 3);
}

TEST_F(RadioGroupTest, ValuesMapToItemsAndBack) {
  AddItems({"One", "Two", "Also two"});
  Item(0)->SetValue(1);
  Item(1)->SetValue(2);
  Item(2)->SetValue(2);
  group_->Properties()->SetDefaultValue(0);
  group_->Properties()->SetDefaultCaption("nothing");
  ShowForm();
  group_->SetItemIndex(-1);
  EXPECT_EQ(VarToStr(group_->GetEditValue()), "0");
  EXPECT_EQ(group_->GetDisplayText(), "nothing");
  // The first of two items with the same value.
  group_->SetEditValue(2);
  EXPECT_EQ(group_->ItemIndex(), 1);
  EXPECT_EQ(group_->GetDisplayText(), "Two");
  EXPECT_TRUE(group_->Properties()->AreEditValuesEqual(Variant(2), Variant(2.0)));
  EXPECT_FALSE(group_->Properties()->AreEditValuesEqual(Variant(1), Variant(2)));
  EXPECT_EQ(group_->Properties()->PrepareDisplayValue(Variant(2), false).AsInteger(), 1);
  // Setting the index already checked reports nothing.
  changes_ = valueChanges_ = 0;
  group_->SetItemIndex(1);
  EXPECT_EQ(changes_, 0);
  EXPECT_EQ(valueChanges_, 0);
  group_->SetItemIndex(0);
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(valueChanges_, 1);
  // A default value that is an item's value checks that item.
  group_->Properties()->SetDefaultValue(2);
  group_->SetItemIndex(-1);
  EXPECT_EQ(group_->ItemIndex(), 1);
  // Out-of-range indices are clamped: the last item's value is the
  // second's, which comes first.
  group_->SetItemIndex(7);
  EXPECT_EQ(group_->ItemIndex(), 1);
  Item(2)->SetValue(3);
  group_->SetItemIndex(7);
  EXPECT_EQ(group_->ItemIndex(), 2);
  group_->SetItemIndex(-5);
  EXPECT_EQ(group_->ItemIndex(), 1);
  // Back to the default: no item, so the default value, which checks the
  // item it is the value of.
  group_->SetItemIndex(2);
  group_->ResetToDefaultValue();
  EXPECT_EQ(VarToStr(group_->GetEditValue()), "2");
  EXPECT_EQ(group_->ItemIndex(), 1);
}

TEST_F(RadioGroupTest, ButtonsFollowTheItemsInColumns) {
  AddItems({"a", "b", "c", "d", "e"});
  group_->Properties()->SetColumns(4);
  ShowForm();
  ASSERT_EQ(group_->ButtonCount(), 5);
  // Four columns of two rows: items 0-1, 2-3, 4; the last column empty.
  const int left0 = group_->Buttons(0)->Left(), left2 = group_->Buttons(2)->Left();
  const int width = left2 - left0;
  EXPECT_EQ(group_->Buttons(1)->Left(), left0);
  EXPECT_GT(group_->Buttons(1)->Top(), group_->Buttons(0)->Top());
  EXPECT_EQ(group_->Buttons(4)->Left(), left0 + 2 * width);
  EXPECT_EQ(group_->Buttons(4)->Top(), group_->Buttons(0)->Top());
  EXPECT_GT(group_->ClientRect().Right - group_->Buttons(4)->Left(), 2 * width - 6);
  group_->Properties()->SetColumns(0);
  EXPECT_EQ(group_->Properties()->Columns(), 1);
  EXPECT_EQ(group_->Buttons(4)->Left(), left0);
  // Captions, enabled state and removal follow the items.
  Item(1)->SetCaption("bee");
  EXPECT_EQ(group_->Buttons(1)->Caption(), "bee");
  Item(3)->SetEnabled(false);
  EXPECT_FALSE(group_->Buttons(3)->Enabled());
  TWinControl* third = group_->Buttons(3);
  TWinControl* last = group_->Buttons(4);
  group_->Properties()->Items()->Delete(2);
  ASSERT_EQ(group_->ButtonCount(), 4);
  EXPECT_EQ(group_->Buttons(2), third);
  EXPECT_EQ(group_->Buttons(3), last);
  EXPECT_EQ(group_->Buttons(2)->Caption(), "d");
}

// The buttons stand in the tab order only while an item is checked, each
// enabled one in item order, the checked one the tab stop; the group
// itself never does. With no item checked Tab passes the group by.
TEST_F(RadioGroupTest, TabOrderHoldsTheButtonsOnlyWhileOneIsChecked) {
  AddItems({"a", "b", "c"});
  ShowForm();
  std::vector<TWinControl*> list;
  form_.GetTabOrderList(list);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(std::count(list.begin(), list.end(), group_->Buttons(i)), 0);
  EXPECT_EQ(std::count(list.begin(), list.end(), static_cast<TWinControl*>(group_)), 0);
  before_->SetFocus();
  Pump();
  Key(VK_TAB);
  Pump();
  EXPECT_FALSE(group_->IsFocusedWithInner());
  EXPECT_EQ(group_->ItemIndex(), -1);
  group_->SetItemIndex(1);
  Item(2)->SetEnabled(false);
  list.clear();
  form_.GetTabOrderList(list);
  const auto first = std::find(list.begin(), list.end(), group_->Buttons(0));
  ASSERT_NE(first, list.end());
  ASSERT_LT(first + 1, list.end());
  EXPECT_EQ(*(first + 1), group_->Buttons(1));
  EXPECT_EQ(std::count(list.begin(), list.end(), group_->Buttons(2)), 0);
  EXPECT_TRUE(group_->Buttons(1)->TabStop());
  EXPECT_FALSE(group_->Buttons(0)->TabStop());

  // In place, the group's buttons stand in their host's place.
  auto* host = new TPanel(&form_);
  host->SetParent(&form_);
  host->SetBounds(10, 200, 300, 60);
  auto* inplace = new TvxRadioGroup(&form_, true);
  inplace->SetParent(host);
  inplace->SetBounds(0, 0, 300, 60);
  for (const char* caption : {"x", "y"})
    static_cast<TvxRadioGroupItem*>(inplace->Properties()->Items()->Add())->SetCaption(caption);
  inplace->SetItemIndex(0);
  list.clear();
  form_.GetTabOrderList(list);
  EXPECT_EQ(std::count(list.begin(), list.end(), static_cast<TWinControl*>(host)), 0);
  EXPECT_EQ(std::count(list.begin(), list.end(), static_cast<TWinControl*>(inplace)), 0);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(std::count(list.begin(), list.end(), inplace->Buttons(i)), 1) << i;
}

TEST_F(RadioGroupTest, RealClicksArrowsAndTabMoveTheChoice) {
  AddItems({"Red", "Green", "Blue", "Black"});
  group_->Properties()->SetColumns(2);
  int clicks = 0, doubleClicks = 0;
  group_->OnClick = [&](TObject*) { ++clicks; };
  group_->OnDblClick = [&](TObject*) { ++doubleClicks; };
  ShowForm();
  // A click on a button's circle chooses it: one change of each kind.
  MouseTo(CircleOf(group_->RadioButton(2)), true);
  ASSERT_TRUE(PumpUntil([&] { return group_->ItemIndex() == 2; }));
  EXPECT_EQ(VarToStr(group_->GetEditValue()), "Blue");
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(valueChanges_, 1);
  // A second click on the chosen button chooses nothing new: it is a
  // double click of the button's, not of the group's, and the click that
  // ends it is one click of the group's.
  int clicksBefore = clicks;
  real_input::MouseAt(CircleOf(group_->RadioButton(2)), MOUSEEVENTF_LEFTDOWN);
  real_input::MouseAt(CircleOf(group_->RadioButton(2)), MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(PumpUntil([&] { return clicks > clicksBefore; }));
  Pump();
  EXPECT_EQ(clicks, clicksBefore + 1);
  EXPECT_EQ(doubleClicks, 0);
  EXPECT_EQ(changes_, 1);
  // Each choice by the keyboard is one click of the group's.
  clicksBefore = clicks;
  EXPECT_TRUE(group_->RadioButton(2)->Focused());
  // Two columns of two rows: Red, Green | Blue, Black.
  Key(VK_DOWN);
  ASSERT_TRUE(PumpUntil([&] { return group_->ItemIndex() == 3; }));
  EXPECT_EQ(changes_, 2);
  // Down on the last row of the last column goes nowhere.
  Key(VK_DOWN);
  Pump();
  EXPECT_EQ(group_->ItemIndex(), 3);
  EXPECT_TRUE(group_->RadioButton(3)->Focused());
  Key(VK_LEFT);
  ASSERT_TRUE(PumpUntil([&] { return group_->ItemIndex() == 1; }));
  Key(VK_UP);
  ASSERT_TRUE(PumpUntil([&] { return group_->ItemIndex() == 0; }));
  Key(VK_RIGHT);
  ASSERT_TRUE(PumpUntil([&] { return group_->ItemIndex() == 2; }));
  Key(VK_LEFT);
  ASSERT_TRUE(PumpUntil([&] { return group_->ItemIndex() == 0; }));
  Key(VK_DOWN);
  ASSERT_TRUE(PumpUntil([&] { return group_->ItemIndex() == 1; }));
  EXPECT_EQ(changes_, 7);
  EXPECT_EQ(valueChanges_, 7);
  EXPECT_EQ(clicks, clicksBefore + 6);
  // Tab leaves the group and Shift+Tab comes back at the checked button.
  Key(VK_TAB);
  Pump();
  EXPECT_FALSE(group_->RadioButton(1)->Focused());
  before_->SetFocus();
  Pump();
  Key(VK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return group_->RadioButton(1)->Focused(); }));
  EXPECT_EQ(group_->ItemIndex(), 1);
}

// A button focused by a click is focus within the group, whichever way the
// group is asked: its own question and the state it is drawn in.
TEST_F(RadioGroupTest, AFocusedButtonIsFocusWithinTheGroup) {
  AddItems({"Red", "Green"});
  ShowForm();
  EXPECT_FALSE(group_->IsFocusedWithInner());
  MouseTo(CircleOf(group_->RadioButton(1)), true);
  ASSERT_TRUE(PumpUntil([&] { return group_->RadioButton(1)->Focused(); }));
  Pump();
  EXPECT_TRUE(group_->IsFocusedWithInner());
  EXPECT_TRUE(group_->ViewInfo()->ContainerState & csfActive);
  before_->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return before_->Focused(); }));
  Pump();
  EXPECT_FALSE(group_->IsFocusedWithInner());
  EXPECT_FALSE(group_->ViewInfo()->ContainerState & csfActive);
}

// A press and release on the button of a disabled item chooses nothing,
// the group hearing the mouse there.
TEST_F(RadioGroupTest, AClickOnADisabledItemChoosesNothing) {
  AddItems({"Red", "Green", "Blue"});
  Item(1)->SetEnabled(false);
  ShowForm();
  ASSERT_FALSE(group_->RadioButton(1)->Enabled());
  MouseTo(CircleOf(group_->RadioButton(1)), true);
  Pump();
  MouseTo(CentreOf(before_), false);
  Pump();
  EXPECT_EQ(group_->ItemIndex(), -1);
  EXPECT_FALSE(group_->RadioButton(1)->Checked());
  EXPECT_EQ(changes_, 0);
}

// A host that draws the group's background through the view info's event
// has every button fill its ground from that event, in the group's
// coordinates.
TEST_F(RadioGroupTest, AnEventDrawnGroundFillsTheButtons) {
  TvxRadioGroup inplace(&form_, true);
  inplace.SetParent(&form_);
  inplace.SetBounds(10, 195, 280, 60);
  for (const char* caption : {"Red", "Green"})
    static_cast<TvxRadioGroupItem*>(inplace.Properties()->Items()->Add())->SetCaption(caption);
  ShowForm();
  inplace.HandleNeeded();
  ASSERT_EQ(inplace.ButtonCount(), 2);
  std::vector<TRect> clips;
  inplace.GetViewInfo()->SetDrawBackgroundHandler([&](TObject*, TvxCanvas* canvas, bool& handled) {
    RECT clip;
    GetClipBox(canvas->DeviceContext(), &clip);
    clips.push_back(TRect(clip.left, clip.top, clip.right, clip.bottom));
    canvas->FillAreaWithColor(TRect(0, 0, 280, 60), TColor(RGB(200, 0, 200)));
    handled = true;
  });
  TvxRadioButton* button = inplace.RadioButton(1);
  COLORREF ground;
  POINT origin;
  {
    TButtonPicture picture(button);
    ground = GetPixel(picture.dc, button->Width() - 2, button->Height() / 2);
    GetWindowOrgEx(picture.dc, &origin);
  }
  inplace.GetViewInfo()->SetDrawBackgroundHandler(nullptr);
  ASSERT_FALSE(clips.empty());
  EXPECT_EQ(ground, RGB(200, 0, 200));
  // The button's place in the group, and the origin put back.
  EXPECT_EQ(clips.back().Left, button->Left());
  EXPECT_EQ(clips.back().Top, button->Top());
  EXPECT_EQ(TPoint(origin.x, origin.y), TPoint(0, 0));
}

// Focusing the group gives the focus to the checked button; with none
// checked, a focused button is not focus inside the group, and the group's
// own window takes the focus from it.
TEST_F(RadioGroupTest, FocusingTheGroupWithNoneCheckedTakesTheFocusFromAButton) {
  AddItems({"Red", "Green"});
  ShowForm();
  MouseTo(CircleOf(group_->RadioButton(1)), true);
  ASSERT_TRUE(PumpUntil([&] { return group_->RadioButton(1)->Focused(); }));
  group_->SetFocus();
  Pump();
  EXPECT_TRUE(group_->RadioButton(1)->Focused());
  group_->SetItemIndex(-1);
  Pump();
  ASSERT_TRUE(group_->RadioButton(1)->Focused());
  EXPECT_TRUE(group_->IsFocusedWithInner());
  EXPECT_FALSE(group_->FocusIsInside());
  group_->SetFocus();
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() == group_->Handle(); }));
  EXPECT_TRUE(group_->FocusIsInside());
  group_->SetFocus();
  Pump();
  EXPECT_EQ(GetFocus(), group_->Handle());
}

TEST_F(RadioGroupTest, ItemIndexReadWhileLoadingIsAppliedOnceLoaded) {
  group_->Properties()->SetDefaultValue("b");
  group_->BeginLoading();
  AddItems({"a", "b", "c"});
  group_->SetItemIndex(2);
  EXPECT_EQ(group_->ItemIndex(), 2);
  group_->EndLoading();
  EXPECT_EQ(group_->ItemIndex(), 2);
  EXPECT_TRUE(group_->RadioButton(2)->Checked());
  EXPECT_EQ(VarToStr(group_->GetEditValue()), "c");
  EXPECT_EQ(changes_, 0);
}

// An update holds ItemIndex back as loading does: set meanwhile, it reads
// back at once and is applied when the update ends, with no change event;
// an update that sets nothing keeps the choice made before it.
TEST_F(RadioGroupTest, AnUpdateAppliesItemIndexWhenItEnds) {
  group_->Properties()->SetDefaultValue("b");
  AddItems({"a", "b", "c"});
  group_->SetItemIndex(2);
  ASSERT_TRUE(group_->RadioButton(2)->Checked());
  const int changes = changes_;
  group_->Updating();
  EXPECT_EQ(group_->ItemIndex(), 2);
  group_->SetItemIndex(0);
  EXPECT_EQ(group_->ItemIndex(), 0);
  EXPECT_TRUE(group_->RadioButton(2)->Checked());
  group_->Updated();
  EXPECT_FALSE(group_->ComponentState() & csUpdating);
  EXPECT_EQ(group_->ItemIndex(), 0);
  EXPECT_TRUE(group_->RadioButton(0)->Checked());
  EXPECT_EQ(VarToStr(group_->GetEditValue()), "a");
  EXPECT_EQ(changes_, changes);

  group_->Updating();
  group_->Updated();
  EXPECT_EQ(group_->ItemIndex(), 0);
  EXPECT_EQ(VarToStr(group_->GetEditValue()), "a");
}

// Each button's view takes the style the group's border gives, and the live
// buttons draw in the look-and-feel kind of that style.
TEST_F(RadioGroupTest, TheBordersStyleGivesTheButtonsTheirLook) {
  AddItems({"Red", "Green"});
  ShowForm();
  const struct {
    TvxContainerBorderStyle border;
    TvxEditButtonStyle style;
    TvxLookAndFeelKind kind;
  } cases[] = {
      {cbsNone, bts3D, lfStandard},        {cbsSingle, btsFlat, lfFlat},
      {cbsThick, btsFlat, lfFlat},         {cbsFlat, btsFlat, lfFlat},
      {cbs3D, bts3D, lfStandard},          {cbsUltraFlat, btsUltraFlat, lfUltraFlat},
      {cbsOffice11, btsOffice11, lfOffice11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.border));
    group_->Style()->SetBorderStyle(c.border);
    const auto& info = static_cast<const TvxButtonGroupViewInfo&>(*group_->ViewInfo());
    ASSERT_EQ(info.GroupButtons.size(), 2u);
    for (const auto& button : info.GroupButtons) EXPECT_EQ(button->Data.Style, c.style);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(group_->RadioButton(i)->LookAndFeel()->GetKind(), c.kind);
  }
}

// The items' values keep their types through a form stream; an Empty value
// stays Empty though a new item starts Null.
TEST_F(RadioGroupTest, ItemValuesAreStoredWithTheirTypes) {
  vxRegisterRadioGroup();
  AddItems({"a", "b", "c", "d"});
  Item(0)->SetValue(true);
  Item(1)->SetValue(Unassigned());
  Item(2)->SetValue(WideString(u"\u0416"));
  TMemoryStream stream;
  TWriter(stream).WriteCollection(*group_->Properties()->Items());
  stream.SetPosition(0);
  TvxRadioGroup copy(&form_);
  TReader(stream).ReadCollection(*copy.Properties()->Items());
  vxUnregisterRadioGroup();
  ASSERT_EQ(copy.Properties()->Items()->Count(), 4);
  EXPECT_EQ(VarType(copy.Properties()->Item(0)->Value()), varBoolean);
  EXPECT_TRUE(copy.Properties()->Item(0)->Value().AsBoolean());
  EXPECT_TRUE(VarIsEmpty(copy.Properties()->Item(1)->Value()));
  EXPECT_EQ(copy.Properties()->Item(2)->Value().AsWideString(), u"\u0416");
  EXPECT_TRUE(VarIsNull(copy.Properties()->Item(3)->Value()));
  EXPECT_EQ(copy.Properties()->Item(3)->Caption(), "d");
  // An item publishes its caption, tag and value, not Enabled.
  std::vector<String> names;
  for (const TPropInfo* p : TvxRadioGroupItemClass()->AllProperties()) names.push_back(p->Name);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Enabled"), 0);
  for (const char* name : {"Caption", "Tag", "Value"}) EXPECT_EQ(std::count(names.begin(), names.end(), name), 1);
}

// Read from a form stream, the group makes its buttons once the items are
// read and checks the streamed ItemIndex when loading ends, the edit value
// following it.
TEST_F(RadioGroupTest, AStreamedItemIndexIsCheckedOnceRead) {
  vxRegisterRadioGroup();
  TvxRadioGroup source(nullptr);
  for (const char* caption : {"a", "b", "c"})
    static_cast<TvxRadioGroupItem*>(source.Properties()->Items()->Add())->SetCaption(caption);
  source.SetItemIndex(2);
  ASSERT_EQ(source.ItemIndex(), 2);
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(source);
  stream.SetPosition(0);
  TvxRadioGroup copy(nullptr);
  TReader(stream).ReadRootComponent(copy);
  vxUnregisterRadioGroup();
  ASSERT_EQ(copy.ButtonCount(), 3);
  EXPECT_EQ(copy.ItemIndex(), 2);
  EXPECT_TRUE(copy.RadioButton(2)->Checked());
  EXPECT_EQ(copy.RadioButton(2)->Caption(), "c");
  EXPECT_EQ(VarToStr(copy.GetEditValue()), "c");
}

// A group box never tracks the pointer: a form keeps no HotTrack of its
// style, while the style's colour is kept.
TEST_F(RadioGroupTest, AFormKeepsNoHotTrackOfTheGroupsStyle) {
  vxRegisterRadioGroup();
  TvxRadioGroup source(nullptr);
  const bool hotTrack = source.Style()->GetHotTrack();
  source.Style()->SetHotTrack(!hotTrack);
  source.Style()->SetColor(clYellow);
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(source);
  stream.SetPosition(0);
  TvxRadioGroup copy(nullptr);
  TReader(stream).ReadRootComponent(copy);
  vxUnregisterRadioGroup();
  EXPECT_EQ(copy.Style()->GetHotTrack(), hotTrack);
  EXPECT_EQ(copy.Style()->GetColor(), clYellow);
}

// The buttons drag as the group does and take the parent's background
// as it does.
TEST_F(RadioGroupTest, ButtonsFollowTheGroupsDragAndParentBackground) {
  AddItems({"a", "b"});
  ShowForm();
  group_->SetDragKind(dkDock);
  group_->SetDragMode(dmAutomatic);
  group_->SetParentBackground(false);
  group_->Repaint();
  for (int i = 0; i < group_->ButtonCount(); ++i) {
    EXPECT_EQ(group_->RadioButton(i)->DragKind(), dkDock);
    EXPECT_EQ(group_->RadioButton(i)->DragMode(), dmAutomatic);
    EXPECT_TRUE(PumpUntil([&] { return !group_->RadioButton(i)->ParentBackground(); })) << i;
  }
  group_->SetDragMode(dmManual);
}

TEST_F(RadioGroupTest, ReadOnlyGroupKeepsItsChoice) {
  AddItems({"a", "b"});
  group_->Properties()->SetReadOnly(true);
  ShowForm();
  MouseTo(CircleOf(group_->RadioButton(1)), true);
  Pump();
  Pump();
  EXPECT_EQ(group_->ItemIndex(), -1);
  EXPECT_EQ(changes_, 0);
}

// In a host: the activation focuses the checked button (the first when
// none is), the buttons ask for the host's keys, and a press that activates the group goes to the button under
// it, whose release there picks it.
TEST_F(RadioGroupTest, InplaceActivationFocusesTheChoiceAndPassesThePressOn) {
  TPanel host(nullptr);
  host.SetParent(&form_);
  host.SetBounds(10, 195, 300, 90);
  TvxRadioGroup inplace(nullptr, true);
  inplace.SetVisible(false);
  inplace.SetParent(&host);
  inplace.SetBounds(5, 5, 280, 80);
  for (const char* caption : {"a", "b", "c"})
    static_cast<TvxRadioGroupItem*>(inplace.Properties()->Items()->Add())->SetCaption(caption);
  inplace.Properties()->SetColumns(3);
  int changes = 0;
  inplace.Properties()->OnChange = [&](TObject*) { ++changes; };
  ShowForm();
  // Without a choice the first button takes the focus, and stays unchecked.
  std::unique_ptr<TvxCustomEditData> data;
  inplace.ActivateInplace(data);
  EXPECT_TRUE(inplace.RadioButton(0)->Focused());
  EXPECT_EQ(inplace.ItemIndex(), -1);
  // In place the buttons ask for Tab and the arrows, the host's keys
  // otherwise, and for no characters.
  const LRESULT hosted = SendMessageA(inplace.RadioButton(0)->Handle(), WM_GETDLGCODE, 0, 0);
  EXPECT_EQ(hosted & (DLGC_WANTTAB | DLGC_WANTARROWS | DLGC_WANTCHARS), DLGC_WANTTAB | DLGC_WANTARROWS);
  before_->SetFocus();
  inplace.SetItemIndex(1);
  changes = 0;

  inplace.ActivateInplace(data);
  EXPECT_TRUE(inplace.Visible());
  EXPECT_TRUE(inplace.RadioButton(1)->Focused());
  EXPECT_EQ(inplace.ItemIndex(), 1);

  // The host hears the press, then hands it to the group.
  TvxRadioButton* third = inplace.RadioButton(2);
  const TPoint inHost(inplace.Left() + third->Left() + 4, inplace.Top() + third->Top() + third->Height() / 2);
  const TPoint onScreen = host.ClientToScreen(inHost);
  inplace.SetVisible(false);
  real_input::MouseAt(onScreen, MOUSEEVENTF_LEFTDOWN);
  Pump();
  inplace.ActivateInplaceByMouse(ssLeft, inHost.X, inHost.Y, data);
  EXPECT_TRUE(third->MouseCapture());
  real_input::MouseAt(onScreen, MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(PumpUntil([&] { return inplace.ItemIndex() == 2; }));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(third->Focused());
}

// A host paints the group it holds closed through the group's view: the
// circles in columns, the one of the value checked, and the captions; the
// painted buttons stand where the live group puts its buttons, disabled
// only with the group.
TEST_F(RadioGroupTest, AHostPaintsTheGroupWithItsValue) {
  TvxRadioGroup inplace(&form_, true);
  inplace.SetVisible(false);
  inplace.SetParent(&form_);
  inplace.SetBounds(10, 195, 280, 40);
  for (const char* caption : {"Red", "Green", "Blue"})
    static_cast<TvxRadioGroupItem*>(inplace.Properties()->Items()->Add())->SetCaption(caption);
  inplace.Properties()->SetColumns(3);
  inplace.Properties()->Item(2)->SetValue(Variant(7));
  auto* style = static_cast<TvxCustomEditStyle*>(inplace.Style());
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(280, 40);
  TvxCanvas canvas(picture.Canvas());
  std::unique_ptr<TvxCustomEditViewInfo> info = inplace.Properties()->GetEditViewInfoClass()();
  auto& group = static_cast<TvxCustomRadioGroupViewInfo&>(*info);
  // Paints value, for a host enabled or not, and answers the pixels of
  // each circle.
  auto paint = [&](const Variant& value, bool enabled = true) {
    std::unique_ptr<TvxCustomEditViewData> data = inplace.Properties()->CreateViewDataObject(style, true);
    data->Enabled = enabled;
    data->ApplyValueToViewInfo(&canvas, value, *info);
    data->FillViewInfo(&canvas, TRect(0, 0, 280, 40), TPoint(-1, -1), 0, 0, *info, false);
    info->Draw(&canvas);
    std::vector<String> circles;
    for (const auto& button : group.GroupButtons) {
      String pixels;
      const TRect& r = button->GlyphRect;
      for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) pixels += std::to_string(GetPixel(canvas.DeviceContext(), x, y)) + ",";
      circles.push_back(pixels);
    }
    return circles;
  };
  const std::vector<String> blue = paint(Variant(7));
  ASSERT_EQ(blue.size(), 3u);
  EXPECT_EQ(group.ItemIndex, 2);
  EXPECT_EQ(blue[0], blue[1]);
  EXPECT_NE(blue[1], blue[2]);
  const std::vector<String> green = paint(Variant("Green"));
  EXPECT_EQ(group.ItemIndex, 1);
  EXPECT_EQ(green[1], blue[2]);
  EXPECT_EQ(green[2], blue[1]);
  // Three columns side by side; text right of each circle.
  for (int i = 0; i < 3; ++i) {
    const TvxGroupBoxButtonViewInfo& button = group.GroupButton(size_t(i));
    EXPECT_STREQ(button.ClassName(), "TvxRadioGroupButtonViewInfo");
    EXPECT_EQ(button.Column, i);
    EXPECT_GE(button.GlyphRect.Left, button.Bounds.Left);
    int text = 0;
    for (int x = button.GlyphRect.Right + 2; x < button.Bounds.Right; ++x)
      for (int y = button.Bounds.Top; y < button.Bounds.Bottom; ++y)
        text += GetPixel(canvas.DeviceContext(), x, y) == ColorToRGB(clWindowText);
    EXPECT_GT(text, 5) << i;
  }
  // The live group's buttons take the same places.
  inplace.HandleNeeded();
  ASSERT_EQ(inplace.ButtonCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(inplace.RadioButton(i)->BoundsRect(), group.GroupButton(size_t(i)).Bounds);
  // The painted buttons are disabled by the group alone: a disabled item
  // is painted as an enabled one.
  inplace.Properties()->Item(0)->SetEnabled(false);
  const std::vector<String> itemOff = paint(Variant(7));
  EXPECT_EQ(group.GroupButton(0).State, 1);
  EXPECT_EQ(itemOff[0], blue[0]);
  const std::vector<String> groupOff = paint(Variant(7), false);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(group.GroupButton(size_t(i)).State, 0) << i;
  EXPECT_NE(groupOff[0], blue[0]);
}

// Painted by a host, the captions keep to one line even with WordWrap,
// which wraps them only for the live buttons and for auto size within a
// width given.
TEST_F(RadioGroupTest, AHostPaintsTheCaptionsOnOneLine) {
  AddItems({"one two three four five six seven eight"});
  group_->Properties()->SetWordWrap(true);
  auto* style = static_cast<TvxCustomEditStyle*>(group_->Style());
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(120, 80);
  TvxCanvas canvas(bitmap.Canvas());
  std::unique_ptr<TvxCustomEditViewInfo> info = group_->Properties()->GetEditViewInfoClass()();
  std::unique_ptr<TvxCustomEditViewData> data = group_->Properties()->CreateViewDataObject(style, true);
  data->ApplyValueToViewInfo(&canvas, Variant("x"), *info);
  data->FillViewInfo(&canvas, TRect(0, 0, 120, 80), TPoint(-1, -1), 0, 0, *info, false);
  info->Draw(&canvas);
  const TvxGroupBoxButtonViewInfo& button = static_cast<TvxButtonGroupViewInfo&>(*info).GroupButton(0);
  int top = INT_MAX, bottom = -1;
  for (int y = button.Bounds.Top; y < button.Bounds.Bottom; ++y)
    for (int x = button.GlyphRect.Right + 2; x < button.Bounds.Right; ++x)
      if (GetPixel(canvas.DeviceContext(), x, y) == ColorToRGB(clWindowText)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(bottom, top);
  EXPECT_LT(bottom - top, canvas.MeasureTextHeight("Wg"));
}

// Painted by a host from its view, the group shows the button under the
// pointer hot, and pressed while the left button is held on it: three
// different pictures of its circle.
TEST_F(RadioGroupTest, AHostPaintedGroupShowsHotAndPressedButtons) {
  AddItems({"Red", "Green", "Blue"});
  group_->Properties()->SetColumns(3);
  group_->Style()->SetBorderStyle(cbsUltraFlat);
  auto* style = static_cast<TvxCustomEditStyle*>(group_->Style());
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(300, 150);
  TvxCanvas canvas(picture.Canvas());
  std::unique_ptr<TvxCustomEditViewInfo> info = group_->Properties()->GetEditViewInfoClass()();
  auto& group = static_cast<TvxCustomRadioGroupViewInfo&>(*info);
  TPoint over;
  // The state of the middle button and the pixels of its circle.
  auto paint = [&](TPoint p, int buttonCode, TShiftState shift) {
    std::unique_ptr<TvxCustomEditViewData> data = group_->Properties()->CreateViewDataObject(style, false);
    data->FillViewInfo(&canvas, TRect(0, 0, 300, 150), p, buttonCode, shift, *info, false);
    info->DataCopyPaint = true;
    info->Draw(&canvas);
    const TvxGroupBoxButtonViewInfo& button = group.GroupButton(1);
    over = TPoint(button.GlyphRect.Left + 2, (button.Bounds.Top + button.Bounds.Bottom) / 2);
    String pixels;
    for (int y = button.GlyphRect.Top; y < button.GlyphRect.Bottom; ++y)
      for (int x = button.GlyphRect.Left; x < button.GlyphRect.Right; ++x)
        pixels += std::to_string(GetPixel(canvas.DeviceContext(), x, y)) + ",";
    return std::make_pair(button.State, pixels);
  };
  const auto normal = paint(TPoint(-1, -1), 0, 0);
  EXPECT_EQ(group.HotButtonIndex, -1);
  EXPECT_EQ(group.PressedButtonIndex, -1);
  EXPECT_FALSE(info->ContainerState & csfHot);
  const auto hot = paint(over, 0, 0);
  EXPECT_EQ(group.HotButtonIndex, 1);
  EXPECT_EQ(group.PressedButtonIndex, -1);
  EXPECT_TRUE(info->ContainerState & csfHot);
  // The left button held over a button that was not pressed leaves it
  // normal; going down on it presses it, and holding it keeps it pressed.
  EXPECT_EQ(paint(over, 0, ssLeft).first, 1);
  EXPECT_EQ(group.HotButtonIndex, -1);
  EXPECT_EQ(group.PressedButtonIndex, -1);
  const auto pressed = paint(over, 1, ssLeft);
  EXPECT_EQ(group.PressedButtonIndex, 1);
  EXPECT_EQ(group.HotButtonIndex, -1);
  EXPECT_TRUE(info->ContainerState & csfHot);
  EXPECT_EQ(paint(over, 0, ssLeft).first, 2);
  EXPECT_EQ(normal.first, 1);
  EXPECT_EQ(hot.first, 3);
  EXPECT_EQ(pressed.first, 2);
  EXPECT_NE(normal.second, hot.second);
  EXPECT_NE(normal.second, pressed.second);
  EXPECT_NE(hot.second, pressed.second);
  // The other buttons stay as they are, and every button knows its index
  // and the group's colour.
  EXPECT_EQ(group.GroupButton(0).State, 1);
  EXPECT_EQ(group.GroupButton(2).State, 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(group.GroupButton(size_t(i)).Index, i);
    EXPECT_EQ(group.GroupButton(size_t(i)).Data.BackgroundColor, info->BackgroundColor);
  }
  // A focused group draws the focus around each caption: a dotted frame
  // one pixel outside the text.
  auto captionPixels = [&](bool focused) {
    std::unique_ptr<TvxCustomEditViewData> data = group_->Properties()->CreateViewDataObject(style, false);
    data->FillViewInfo(&canvas, TRect(0, 0, 300, 150), TPoint(-1, -1), 0, 0, *info, false);
    info->DataCopyPaint = true;
    info->Focused = focused;
    info->Draw(&canvas);
    const TvxGroupBoxButtonViewInfo& button = group.GroupButton(0);
    String pixels;
    for (int y = button.Bounds.Top; y < button.Bounds.Bottom; ++y)
      for (int x = button.GlyphRect.Right; x < button.Bounds.Right; ++x)
        pixels += std::to_string(GetPixel(canvas.DeviceContext(), x, y)) + ",";
    return pixels;
  };
  const String plain = captionPixels(false);
  EXPECT_NE(captionPixels(true), plain);
  EXPECT_EQ(captionPixels(false), plain);
}

// A device context is the group's own when it is the drawing handle of one
// of the buttons: the one a button paints on, none outside its painting.
// The editor base asks the group's own answer.
TEST_F(RadioGroupTest, TheButtonsDrawingHandlesAreItsOwnPaintDCs) {
  AddItems({"Red", "Green"});
  ShowForm();
  TvxCustomButtonGroup* buttons = group_;
  TvxCustomEdit* group = group_;
  EXPECT_EQ(buttons->GetButtonDrawingHandle(0), nullptr);
  EXPECT_EQ(buttons->GetButtonDrawingHandle(1), nullptr);
  EXPECT_TRUE(group->OwnsPaintDC(nullptr));
  EXPECT_FALSE(group->OwnsPaintDC(reinterpret_cast<HDC>(intptr_t(12345))));
}

// A skin that paints its circles as blue squares, keeping where and on
// which colour it was asked to.
class DarkRadioSkin : public TvxFlatLookAndFeelPainter {
 public:
  static constexpr COLORREF kCircle = RGB(0, 0, 200);
  // Editor text: one colour for an enabled editor, another for a disabled
  // one.
  static constexpr COLORREF kNormalText = RGB(0, 150, 0);
  static constexpr COLORREF kDisabledText = RGB(220, 0, 0);
  void PaintRadioButton(TvxCanvas* canvas, int x, int y, TvxButtonState, bool, bool, TColor background,
                        bool highlighted) const override {
    const TSize extent = RadioButtonExtent();
    canvas->FillAreaWithColor(Bounds(x, y, extent.cx, extent.cy), TColor(kCircle));
    Where = TPoint(x, y);
    Background = background;
    Highlighted = highlighted;
  }
  TColor EditorTextColor(TvxEditorColorKind kind) const override {
    return TColor(kind == eckDisabled ? kDisabledText : kNormalText);
  }
  mutable TPoint Where{-100, -100};
  mutable TColor Background = clDefault;
  mutable bool Highlighted = false;
};

// Pixels of colour in the part of a button right of its circle.
int CaptionPixels(const TButtonPicture& picture, TvxRadioButton* button, COLORREF colour) {
  int count = 0;
  for (int x = button->ButtonRect().Right; x < button->Width(); ++x)
    for (int y = 0; y < button->Height(); ++y) count += GetPixel(picture.dc, x, y) == colour;
  return count;
}

// Under a skin a button is drawn over the group's skinned ground, its
// circle at the left edge plus one, vertically centred, on no colour of
// its own.
TEST_F(RadioGroupTest, ASkinnedButtonDrawsOnTheGroupsGround) {
  static const DarkRadioSkin skin;
  vxGetStylePainterRegistry()->RegisterPainter("DarkRadio", &skin, nullptr);
  AddItems({"Red", "Green"});
  group_->Style()->GetLookAndFeel()->SetSkinName("DarkRadio");
  ShowForm();
  TvxRadioButton* button = group_->RadioButton(1);
  ASSERT_NE(button->LookAndFeel()->SkinPainter(), nullptr);
  const TSize extent = skin.RadioButtonExtent();
  COLORREF drawn;
  {
    TButtonPicture picture(button);
    EXPECT_EQ(skin.Where, TPoint(1, (button->Height() - extent.cy) / 2));
    EXPECT_EQ(skin.Background, clNone);
    EXPECT_EQ(button->ButtonRect(), Bounds(1, (button->Height() - extent.cy) / 2, extent.cx, extent.cy));
    EXPECT_EQ(GetPixel(picture.dc, 1 + extent.cx / 2, button->Height() / 2), DarkRadioSkin::kCircle);
    drawn = GetPixel(picture.dc, button->Width() - 2, button->Height() / 2);
  }
  // What the group shows there with the button out of the way.
  ShowWindow(button->Handle(), SW_HIDE);
  RedrawWindow(group_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  HDC groupDC = GetDC(group_->Handle());
  const COLORREF ground = GetPixel(groupDC, button->Left() + button->Width() - 2, button->Top() + button->Height() / 2);
  ReleaseDC(group_->Handle(), groupDC);
  EXPECT_NE(ground, RGB(255, 255, 255));
  EXPECT_EQ(drawn, ground);
  group_->Style()->GetLookAndFeel()->SetSkinName("");
  vxGetStylePainterRegistry()->UnregisterPainter("DarkRadio");
}

// Under a skin a group's button writes its caption in the group's editor
// text colour for the group's state, the button's own state aside (a
// disabled item of an enabled group too), unless the group's style has a
// text colour of its own.
TEST_F(RadioGroupTest, ASkinnedGroupsButtonsTakeTheGroupsTextColour) {
  static const DarkRadioSkin skin;
  vxGetStylePainterRegistry()->RegisterPainter("DarkRadio", &skin, nullptr);
  AddItems({"Red", "Green"});
  Item(1)->SetEnabled(false);
  group_->Style()->GetLookAndFeel()->SetSkinName("DarkRadio");
  ShowForm();
  TvxRadioButton* button = group_->RadioButton(1);
  ASSERT_FALSE(button->Enabled());
  {
    TButtonPicture picture(button);
    EXPECT_GT(CaptionPixels(picture, button, DarkRadioSkin::kNormalText), 5);
    EXPECT_EQ(CaptionPixels(picture, button, DarkRadioSkin::kDisabledText), 0);
  }
  group_->Style()->SetTextColor(clBlack);
  {
    TButtonPicture picture(button);
    EXPECT_EQ(CaptionPixels(picture, button, DarkRadioSkin::kNormalText), 0);
  }
  group_->Style()->GetLookAndFeel()->SetSkinName("");
  vxGetStylePainterRegistry()->UnregisterPainter("DarkRadio");
}

// Without a skin a group's button writes its caption in the text colour
// of the group's style in force, drawn as enabled: the normal style's for
// an enabled group (for a disabled item too), the disabled style's once
// the group is disabled.
TEST_F(RadioGroupTest, AGroupsButtonsTakeTheTextColourOfTheGroupsStyleInForce) {
  constexpr COLORREF kNormal = RGB(0, 0, 200), kDisabled = RGB(200, 0, 0);
  AddItems({"Red", "Green"});
  Item(1)->SetEnabled(false);
  group_->Style()->SetTextColor(TColor(kNormal));
  group_->StyleDisabled()->SetTextColor(TColor(kDisabled));
  ShowForm();
  const struct {
    const char* name;
    bool groupEnabled;
    int button;
    COLORREF expected, unexpected;
  } cases[] = {
      {"enabled group", true, 0, kNormal, kDisabled},
      {"disabled item", true, 1, kNormal, kDisabled},
      {"disabled group", false, 0, kDisabled, kNormal},
      {"enabled again", true, 0, kNormal, kDisabled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    group_->SetEnabled(c.groupEnabled);
    Pump();
    TvxRadioButton* button = group_->RadioButton(c.button);
    TButtonPicture picture(button);
    EXPECT_GT(CaptionPixels(picture, button, c.expected), 5);
    EXPECT_EQ(CaptionPixels(picture, button, c.unexpected), 0);
  }
}

// The circle is painted with the design-time flag as the painter's
// highlight: by a button alone, by a group's button, and by a host painting
// the group from a view designed.
TEST_F(RadioGroupTest, TheCirclesPainterHearsOfDesignTime) {
  static const DarkRadioSkin skin;
  vxGetStylePainterRegistry()->RegisterPainter("DarkRadio", &skin, nullptr);
  AddItems({"Red", "Green"});
  group_->Style()->GetLookAndFeel()->SetSkinName("DarkRadio");
  auto* alone = new TvxRadioButton(&form_);
  alone->SetParent(&form_);
  alone->SetBounds(10, 200, 120, 20);
  alone->LookAndFeel()->SetSkinName("DarkRadio");
  ShowForm();
  auto* style = static_cast<TvxCustomEditStyle*>(group_->Style());
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(300, 150);
  TvxCanvas canvas(bitmap.Canvas());
  std::unique_ptr<TvxCustomEditViewInfo> info = group_->Properties()->GetEditViewInfoClass()();
  const struct {
    const char* name;
    std::function<void(bool designing)> paint;
  } cases[] = {
      {"alone", [&](bool designing) { alone->SetDesigning(designing); TButtonPicture picture(alone); }},
      {"group's button",
       [&](bool designing) {
         group_->RadioButton(1)->SetDesigning(designing);
         TButtonPicture picture(group_->RadioButton(1));
       }},
      {"host",
       [&](bool designing) {
         std::unique_ptr<TvxCustomEditViewData> data = group_->Properties()->CreateViewDataObject(style, true);
         data->DesignMode = designing;
         data->ApplyValueToViewInfo(&canvas, Variant("Red"), *info);
         data->FillViewInfo(&canvas, TRect(0, 0, 300, 150), TPoint(-1, -1), 0, 0, *info, false);
         info->Draw(&canvas);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool designing : {true, false}) {
      skin.Highlighted = !designing;
      c.paint(designing);
      EXPECT_EQ(skin.Highlighted, designing);
    }
  }
  group_->Style()->GetLookAndFeel()->SetSkinName("");
  alone->LookAndFeel()->SetSkinName("");
  vxGetStylePainterRegistry()->UnregisterPainter("DarkRadio");
}

// A host that draws the group's ground through the view info's event keeps
// it under the buttons it paints: no button fills its bounds, and each
// circle goes on no colour of its own.
TEST_F(RadioGroupTest, AHostsEventDrawnGroundStaysUnderThePaintedButtons) {
  static const DarkRadioSkin skin;
  vxGetStylePainterRegistry()->RegisterPainter("DarkRadio", &skin, nullptr);
  AddItems({"Red", "Green"});
  group_->Style()->GetLookAndFeel()->SetSkinName("DarkRadio");
  auto* style = static_cast<TvxCustomEditStyle*>(group_->Style());
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(300, 150);
  TvxCanvas canvas(bitmap.Canvas());
  std::unique_ptr<TvxCustomEditViewInfo> info = group_->Properties()->GetEditViewInfoClass()();
  auto& group = static_cast<TvxCustomRadioGroupViewInfo&>(*info);
  for (bool event : {false, true}) {
    SCOPED_TRACE(event ? "event-drawn ground" : "filled ground");
    std::unique_ptr<TvxCustomEditViewData> data = group_->Properties()->CreateViewDataObject(style, true);
    data->ApplyValueToViewInfo(&canvas, Variant("Red"), *info);
    data->FillViewInfo(&canvas, TRect(0, 0, 300, 150), TPoint(-1, -1), 0, 0, *info, false);
    if (event)
      info->SetDrawBackgroundHandler([](TObject*, TvxCanvas* c, bool& handled) {
        c->FillAreaWithColor(TRect(0, 0, 300, 150), TColor(RGB(200, 0, 200)));
        handled = true;
      });
    skin.Background = clNone;
    info->Draw(&canvas);
    ASSERT_EQ(group.GroupButtons.size(), 2u);
    EXPECT_EQ(group.IsButtonBackgroundTransparent(group.GroupButton(0)), event);
    EXPECT_EQ(skin.Background, event ? clDefault : group.BackgroundColor);
  }
  group_->Style()->GetLookAndFeel()->SetSkinName("");
  vxGetStylePainterRegistry()->UnregisterPainter("DarkRadio");
}

// With AutoSize the group takes the size of its items: every caption whole
// beside its circle, in its columns; a longer caption widens it.
TEST_F(RadioGroupTest, AutoSizeFitsTheItems) {
  AddItems({"Oui", "Non", "Peut-\xEAtre"});
  ShowForm();
  group_->SetAutoSize(true);
  Pump();
  const TRect before = group_->BoundsRect();
  EXPECT_NE(before, Bounds(10, 40, 300, 150));
  ASSERT_EQ(group_->ButtonCount(), 3);
  const auto fits = [&] {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, group_->Style()->GetFont()->Handle());
    for (int i = 0; i < group_->ButtonCount(); ++i) {
      TvxRadioButton* button = group_->RadioButton(i);
      const String caption = Item(i)->Caption();
      SIZE text{};
      GetTextExtentPoint32A(dc, caption.c_str(), int(caption.size()), &text);
      EXPECT_GE(button->Width(), button->ButtonRect().Right + text.cx) << caption;
      EXPECT_GE(button->Height(), text.cy) << caption;
      EXPECT_LE(button->BoundsRect().Right, group_->Width()) << caption;
      EXPECT_LE(button->BoundsRect().Bottom, group_->Height()) << caption;
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
  };
  fits();
  Item(0)->SetCaption("Oui, sans aucune r\xE9serve");
  Pump();
  EXPECT_GT(group_->Width(), before.Width());
  fits();
  // Two columns: wider, and lower.
  group_->Properties()->SetColumns(2);
  Pump();
  fits();
}

// With its width given (aligned to the top of the form), an auto-sized
// group keeps that width and grows in height until its wrapped captions
// fit; unwrapped, it keeps one line a row.
TEST_F(RadioGroupTest, AutoSizeWithAGivenWidthWrapsTheCaptionsWithinIt) {
  AddItems({"Oui", "Non, et la raison en est longue \xE0 expliquer en d\xE9tail ici", "Peut-\xEAtre"});
  group_->Properties()->SetWordWrap(true);
  ShowForm();
  group_->SetAlign(alTop);
  group_->SetAutoSize(true);
  Pump();
  const int formWidth = form_.ClientWidth();
  EXPECT_EQ(group_->Width(), formWidth);
  const int wrapped = group_->Height();
  // Narrower: the long caption takes more lines, and the group grows.
  form_.SetWidth(form_.Width() - 200);
  Pump();
  EXPECT_EQ(group_->Width(), form_.ClientWidth());
  EXPECT_GT(group_->Height(), wrapped);
  const int narrow = group_->Height();
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, group_->Style()->GetFont()->Handle());
  for (int i = 0; i < group_->ButtonCount(); ++i) {
    TvxRadioButton* button = group_->RadioButton(i);
    const String caption = Item(i)->Caption();
    RECT r{0, 0, button->Width() - button->ButtonRect().Right, 0};
    DrawTextA(dc, caption.c_str(), int(caption.size()), &r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GE(button->Height(), r.bottom) << caption;
    EXPECT_LE(button->BoundsRect().Bottom, group_->Height()) << caption;
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // Without wrapping a row is one line high again.
  group_->Properties()->SetWordWrap(false);
  Pump();
  EXPECT_LT(group_->Height(), narrow);
}

// A radio group's view data that, while it measures, has a value applied
// to a view info of its own and keeps the paint flags that gave.
class TMeasuringProbe : public TvxCustomRadioGroupViewData {
 public:
  using TvxCustomRadioGroupViewData::TvxCustomRadioGroupViewData;
  TCaptionMetrics GetCaptionMetrics(TvxButtonGroupViewInfo& viewInfo) override {
    TvxCustomRadioGroupViewInfo probe;
    ApplyValueToViewInfo(nullptr, Variant("Red"), probe);
    FlagsWhileMeasuring = probe.PaintOptions;
    return TvxCustomRadioGroupViewData::GetCaptionMetrics(viewInfo);
  }
  uint8_t FlagsWhileMeasuring = 0xFF;
};

// A value applied while the content is measured within a given width
// marks the view info with the measuring paint flag; measured without a
// width, or outside measuring, it does not.
TEST_F(RadioGroupTest, AValueAppliedWhileMeasuringWithinAWidthMarksThePaintFlags) {
  AddItems({"Red", "Green"});
  auto* style = static_cast<TvxCustomEditStyle*>(group_->Style());
  TMeasuringProbe data(group_->Properties(), style, false);
  data.Initialize();
  TBitmap bitmap;
  bitmap.SetSize(10, 10);
  TvxCanvas canvas(bitmap.Canvas());
  for (int width : {-1, 200}) {
    SCOPED_TRACE(width);
    TvxEditSizeProperties limits;
    limits.Width = width;
    data.GetEditSize(&canvas, Variant("Red"), limits, nullptr);
    EXPECT_EQ(data.FlagsWhileMeasuring & vxepfMeasuredWithinWidth, width >= 0 ? vxepfMeasuredWithinWidth : 0);
  }
  TvxCustomRadioGroupViewInfo after;
  data.ApplyValueToViewInfo(&canvas, Variant("Green"), after);
  EXPECT_EQ(after.ItemIndex, 1);
  EXPECT_EQ(after.PaintOptions & vxepfMeasuredWithinWidth, 0);
}

// A form mirrored for right-to-left reading moves the group, but the
// group's buttons stay where its columns put them.
TEST_F(RadioGroupTest, MirroringTheFormLeavesTheButtonsInTheirColumns) {
  AddItems({"Red", "Green", "Blue"});
  group_->Properties()->SetColumns(3);
  ShowForm();
  std::vector<TRect> before;
  for (int i = 0; i < group_->ButtonCount(); ++i) before.push_back(group_->RadioButton(i)->BoundsRect());
  const int right = form_.ClientWidth() - group_->BoundsRect().Right;
  form_.FlipChildren(true);
  Pump();
  EXPECT_EQ(group_->Left(), right);
  for (int i = 0; i < group_->ButtonCount(); ++i) EXPECT_EQ(group_->RadioButton(i)->BoundsRect(), before[i]) << i;
}

// The filter edits the choice in a fixed-list combo box of the captions:
// a Null value stays Null (the caption is only the text), and no choice
// is the default.
TEST_F(RadioGroupTest, FilterHelperChoosesInAComboBox) {
  AddItems({"Any", "One", "Two"});
  Item(1)->SetValue(Variant(1));
  Item(2)->SetValue(Variant(2));
  TvxCustomRadioGroupProperties* radio = group_->Properties();
  radio->SetDefaultValue(Variant(0));
  radio->SetDefaultCaption("None");
  const TvxCustomFilterEditHelper& helper = TvxFilterRadioGroupHelper::ClassInfo()->Helper();
  ASSERT_EQ(helper.GetEditorClassForFilter(), TvxComboBox::ClassInfo());
  TvxComboBox filter(&form_);
  filter.SetParent(&form_);
  filter.Properties()->GetItems()->Add("left over");
  radio->OnChange = [](TObject*) {};
  helper.InitializeEditForFilter(&filter, *radio);
  EXPECT_FALSE(filter.Properties()->OnChange);
  EXPECT_EQ(filter.Properties()->DropDownListStyle(), lsFixedList);
  EXPECT_EQ(filter.Properties()->GetItems()->Text(), "Any\r\nOne\r\nTwo\r\n");
  const struct {
    Variant applied;
    int index;
    const char* text;
    Variant value;
  } cases[] = {
      {Variant(2), 2, "Two", Variant(2)},
      {Variant("Any"), 0, "Any", Null()},
      {Variant(7), -1, "None", Variant(0)},
  };
  for (const auto& c : cases) {
    helper.ApplyFilterValue(&filter, radio, c.applied);
    EXPECT_EQ(filter.ItemIndex(), c.index);
    String text;
    Variant value;
    helper.GetFilterValueAndText(&filter, radio, text, value);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(VarType(value), VarType(c.value));
    EXPECT_EQ(VarToStr(value), VarToStr(c.value));
  }
  EXPECT_EQ(helper.GetAllowedFilterOperators(nullptr, false), 0x0606u);
  EXPECT_TRUE(helper.IsDisplayValueUsed());
}

// A button's glyph inside its bounds: centred vertically, before the
// caption at the left edge (taRightJustify) or after it at the right edge;
// a radio circle painted by the group and not themed stands 1 pixel right.
TEST(GroupBoxButtonViewInfo, TheGlyphSitsByTheAlignment) {
  TvxGroupBoxButtonViewInfo box;
  TvxRadioGroupButtonViewInfo radio;
  const struct {
    TvxGroupBoxButtonViewInfo* button;
    TAlignment alignment;
    bool paintCopy, themed;
    TRect glyph;
  } cases[] = {
      {&box, taRightJustify, false, false, TRect(10, 23, 23, 36)},
      {&box, taLeftJustify, false, false, TRect(97, 23, 110, 36)},
      {&box, taRightJustify, true, false, TRect(10, 23, 23, 36)},
      {&radio, taRightJustify, false, false, TRect(10, 23, 23, 36)},
      {&radio, taRightJustify, true, false, TRect(11, 23, 24, 36)},
      {&radio, taLeftJustify, true, false, TRect(98, 23, 111, 36)},
      {&radio, taRightJustify, true, true, TRect(10, 23, 23, 36)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button->ClassName());
    c.button->Bounds = TRect(10, 20, 110, 40);
    c.button->Data.Native = c.themed;
    EXPECT_EQ(c.button->GetGlyphRect(TSize{13, 13}, c.alignment, c.paintCopy), c.glyph)
        << int(c.alignment) << c.paintCopy << c.themed;
  }
  // The radio group's items and button views are the radio group's own.
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  TvxRadioGroupProperties properties(nullptr);
  EXPECT_STREQ(properties.Items()->ClassName(), "TvxRadioGroupItems");
  EXPECT_STREQ(properties.Items()->Add()->ClassName(), "TvxRadioGroupItem");
  TvxCustomRadioGroupViewInfo view;
  EXPECT_STREQ(view.GetButtonViewInfoClass()()->ClassName(), "TvxRadioGroupButtonViewInfo");
  TvxButtonGroupViewInfo plain;
  EXPECT_STREQ(plain.GetButtonViewInfoClass()()->ClassName(), "TvxGroupBoxButtonViewInfo");
}

TEST(RadioGroupModule, RegistersItsPropertiesAndFilterHelper) {
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  vxRegisterRadioGroup();
  vxRegisterRadioGroup();
  EXPECT_EQ(vxFilterEditsController().FindHelper(TvxRadioGroupProperties::ClassInfo()),
            TvxFilterRadioGroupHelper::ClassInfo());
  vxUnregisterRadioGroup();
  EXPECT_NE(vxFilterEditsController().FindHelper(TvxRadioGroupProperties::ClassInfo()),
            TvxFilterRadioGroupHelper::ClassInfo());
  TvxRegisteredClasses& list = vxRegisteredEditPropertiesList();
  int found = 0;
  for (int i = 0; i < list.Count(); ++i)
    if (list.Items(i) == TvxRadioGroupProperties::ClassInfo()) ++found;
  EXPECT_EQ(found, 1);
  const int index = list.IndexOf(TvxRadioGroupProperties::ClassInfo());
  ASSERT_GE(index, 0);
  EXPECT_EQ(list.Descriptions(index), "RadioGroup|Represents a group of radio buttons");
}

// --- The radio button by itself ---------------------------------------------------------------

class RadioButtonTest : public testing::Test {
 protected:
  RadioButtonTest() {
    form_.SetBounds(60, 60, 300, 200);
    edit_ = new TEdit(&form_);
    edit_->SetParent(&form_);
    edit_->SetBounds(10, 10, 100, 21);
    button_ = new TvxRadioButton(&form_);
    button_->SetParent(&form_);
    button_->SetBounds(10, 50, 120, 20);
    button_->SetCaption("Alone");
    button_->SetTabStop(true);
    button_->OnClick = [this](TObject*) { ++clicks_; };
    form_.Show();
    SetForegroundWindow(form_.Handle());
    edit_->SetFocus();
    Pump();
  }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TForm form_{nullptr};
  TEdit* edit_;
  TvxRadioButton* button_;
  int clicks_ = 0;
};

TEST_F(RadioButtonTest, TabbingOntoItChecksItAndClicksOnce) {
  Key(VK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return button_->Focused(); }));
  EXPECT_TRUE(button_->Checked());
  EXPECT_EQ(clicks_, 1);
  // Designed, it is never focused.
  button_->SetDesigning(true);
  EXPECT_FALSE(button_->Focused());
  button_->SetDesigning(false);
}

// A check set by the system's message is painted: the circle is invalid
// afterwards.
TEST_F(RadioButtonTest, TheCheckMessageRepaintsTheCircle) {
  button_->Update();
  RECT r{};
  ASSERT_FALSE(GetUpdateRect(button_->Handle(), &r, FALSE));
  SendMessageA(button_->Handle(), BM_SETCHECK, BST_CHECKED, 0);
  ASSERT_TRUE(GetUpdateRect(button_->Handle(), &r, FALSE));
  const TRect circle = button_->ButtonRect();
  EXPECT_TRUE(TRect(r.left, r.top, r.right, r.bottom).Contains(TPoint(circle.Left, circle.Top)));
  EXPECT_TRUE(TRect(r.left, r.top, r.right, r.bottom).Contains(TPoint(circle.Right - 1, circle.Bottom - 1)));
}

TEST_F(RadioButtonTest, DraggingOutsideShowsHotAndReleasingThereLeavesItUnchecked) {
  const TRect circle = button_->ButtonRect();
  const TPoint inside = button_->ClientToScreen(TPoint(circle.Left + 5, circle.Top + 5));
  MouseTo(inside, false);
  ASSERT_TRUE(PumpUntil([&] { return button_->ButtonState() == 1; }));
  INPUT press{};
  press.type = INPUT_MOUSE;
  press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  SendInput(1, &press, sizeof press);
  ASSERT_TRUE(PumpUntil([&] { return button_->ButtonState() == 3; }));
  MouseTo(button_->ClientToScreen(TPoint(200, 100)), false);
  ASSERT_TRUE(PumpUntil([&] { return button_->ButtonState() == 1; }));
  INPUT release{};
  release.type = INPUT_MOUSE;
  release.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(1, &release, sizeof release);
  Pump();
  EXPECT_FALSE(button_->Checked());
  EXPECT_EQ(button_->ButtonState(), 2);
}

// The pointer over the button makes it hot and tracks it; a leave, even
// one told while the pointer still is over it, counts the pointer as
// nowhere on the button and ends the tracking. Moving off it does the
// same.
TEST_F(RadioButtonTest, LeavingShowsItNormalAndEndsTheTracking) {
  const TRect circle = button_->ButtonRect();
  const TPoint inside = button_->ClientToScreen(TPoint(circle.Left + 5, circle.Top + 5));
  auto enter = [&] {
    MouseTo(inside, false);
    ASSERT_TRUE(PumpUntil([&] { return button_->ButtonState() == 1; }));
    ASSERT_TRUE(vxIsMouseTrackingActive(button_));
  };
  enter();
  SendMessageA(button_->Handle(), CM_MOUSELEAVE, 0, LPARAM(static_cast<TControl*>(button_)));
  EXPECT_EQ(button_->ButtonState(), 2);
  EXPECT_FALSE(vxIsMouseTrackingActive(button_));
  MouseTo(edit_->ClientToScreen(TPoint(5, 5)), false);
  Pump();
  enter();
  MouseTo(edit_->ClientToScreen(TPoint(5, 5)), false);
  EXPECT_TRUE(PumpUntil([&] { return button_->ButtonState() == 2 && !vxIsMouseTrackingActive(button_); }));
}

// A right click runs OnContextPopup first, at the client point: handled
// there, the button's menu stays shut; left alone, the menu shows at the
// click. A request from the keyboard shows it at the client origin.
TEST_F(RadioButtonTest, TheContextPopupEventComesBeforeTheMenu) {
  auto* menu = new TRecordingMenu(&form_);
  button_->SetPopupMenu(menu);
  std::vector<TPoint> asked;
  std::vector<size_t> shownBefore;
  bool take = true;
  button_->OnContextPopup = [&](TObject* sender, TPoint p, bool& handled) {
    EXPECT_EQ(sender, button_);
    asked.push_back(p);
    shownBefore.push_back(menu->Shown.size());
    handled = take;
  };
  const TPoint at = button_->ClientToScreen(TPoint(60, 10));
  real_input::RightClick(at);
  EXPECT_TRUE(menu->Shown.empty());
  take = false;
  real_input::RightClick(at);
  SendMessageA(button_->Handle(), WM_CONTEXTMENU, WPARAM(button_->Handle()), MAKELPARAM(-1, -1));
  EXPECT_EQ(asked, (std::vector<TPoint>{TPoint(60, 10), TPoint(60, 10), TPoint(-1, -1)}));
  EXPECT_EQ(shownBefore, (std::vector<size_t>{0, 0, 1}));
  EXPECT_EQ(menu->Shown, (std::vector<TPoint>{at, button_->ClientToScreen(TPoint(0, 0))}));
}

// The button's menu is the one the platform's control holds: set through
// either, it is the same menu, and its end clears both.
TEST_F(RadioButtonTest, PopupMenuTakesOnlyMenusAndIsTheControlsOwn) {
  TControl& control = *button_;
  auto* notMenu = new TEdit(&form_);
  button_->SetPopupMenu(notMenu);
  EXPECT_EQ(button_->PopupMenu(), nullptr);
  auto* menu = new TPopupMenu(&form_);
  button_->SetPopupMenu(menu);
  EXPECT_EQ(button_->PopupMenu(), menu);
  EXPECT_EQ(control.PopupMenu(), menu);
  auto* other = new TPopupMenu(&form_);
  control.SetPopupMenu(other);
  EXPECT_EQ(button_->PopupMenu(), other);
  delete other;
  EXPECT_EQ(button_->PopupMenu(), nullptr);
  EXPECT_EQ(control.PopupMenu(), nullptr);
  delete menu;
}

}  // namespace
