// The drop-down editors on a form under Wine, driven by real input: the
// keys that open and close the popup with their close reasons and the
// events of a cycle in order, a click outside, a popup that follows its
// editor's look, a combo box that picks an item by click, keys and typing
// and sizes its list by rows, and a popup edit that hosts a panel and
// gives it back, also when the form goes while the popup is open.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editors/vxComboBox.h"
#include "editors/vxEditorsModules.h"
#include "editors/vxPopupEdit.h"
#include "foundation/RealInput.h"
#include "foundation/vxGeometry.h"
#include "foundation/vxModules.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StandardControls.h"

namespace {

using real_input::Key;
using real_input::Keys;
using real_input::MouseTo;
using real_input::Pump;
using real_input::PumpUntil;

class DropDownEdit : public ShownFormSuite<360, 240> {
 protected:
  void SetUp() override {
    combo.SetParent(form);
    combo.SetBounds(10, 10, 150, 21);
    other.SetParent(form);
    other.SetBounds(10, 180, 100, 21);
    auto* p = combo.Properties();
    for (const char* item : {"Apple", "Banana", "Cherry"}) p->Items()->Add(item);
    auto log = [this](const char* what) { return [this, what](TObject*) { events.push_back(what); }; };
    p->OnInitPopup = log("init");
    p->OnPopup = log("popup");
    p->OnFinalizePopup = log("finalize");
    p->OnCloseUp = log("closeup");
    p->OnPopupClosed = [this](TObject*, int reason) { events.push_back("closed " + std::to_string(reason)); };
    Pump();
  }
  void TearDown() override {
    combo.SetPopupVisible(false);
    MouseTo(form->ClientToScreen({350, 230}), false);
    Pump();
  }
  void Focus() {
    combo.SetFocus();
    Pump();
    events.clear();
  }
  void Open() {
    Key(VK_F4);
    ASSERT_TRUE(PumpUntil([&] { return combo.PopupVisible(); }));
    Pump();
  }
  TvxCustomEditListBox* List() { return combo.GetComboLookupData()->List(); }
  // The screen centre of the list's item.
  TPoint ItemPoint(int index) { return List()->ClientToScreen(vxRectCenterPoint(List()->ItemRect(index))); }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TvxComboBox combo{nullptr};
  TEdit other{nullptr};
  std::vector<std::string> events;
};

// F4, Enter, Escape and Tab (posting the popup's value) close with the
// reasons 2, 4, 3 and 1; every cycle fires its events in one order.
TEST_F(DropDownEdit, KeysCloseWithTheirReasonsAndTheEventsInOrder) {
  combo.Properties()->SetPostPopupValueOnTab(true);
  struct {
    uint16_t key;
    int reason;
  } cases[] = {{VK_F4, 2}, {VK_RETURN, 4}, {VK_ESCAPE, 3}, {VK_TAB, 1}};
  for (const auto& c : cases) {
    Focus();
    Open();
    Key(c.key);
    ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); })) << c.key;
    EXPECT_EQ(combo.CloseReason(), c.reason) << c.key;
    EXPECT_EQ(events, (std::vector<std::string>{"init", "popup", "finalize", "closed " + std::to_string(c.reason),
                                                "closeup"}))
        << c.key;
  }
}

// The drop-down button opens; a click on another control closes with
// reason 0 and keeps the value.
TEST_F(DropDownEdit, AClickOutsideCloses) {
  combo.SetEditValue("Banana");
  Focus();
  MouseTo(combo.ClientToScreen({combo.Width() - 6, combo.Height() / 2}), true);
  ASSERT_TRUE(PumpUntil([&] { return combo.PopupVisible(); }));
  MouseTo(other.ClientToScreen({5, 5}), true);
  ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
  EXPECT_EQ(combo.CloseReason(), 0);
  EXPECT_EQ(VarToStr(combo.GetEditValue()), "Banana");
}

// The popup's look-and-feel follows the editor's as it changes.
TEST_F(DropDownEdit, PopupFollowsItsEditorsLook) {
  TvxLookAndFeel* own = combo.Style()->GetLookAndFeel();
  TvxLookAndFeel* popup = combo.PopupWindow()->Style()->GetLookAndFeel();
  for (TvxLookAndFeelKind kind : {lfFlat, lfUltraFlat, lfOffice11, lfStandard}) {
    own->SetKind(kind);
    EXPECT_EQ(popup->GetKind(), kind);
  }
  own->SetNativeStyle(true);
  EXPECT_TRUE(popup->GetNativeStyle());
  own->SetNativeStyle(false);
  EXPECT_FALSE(popup->GetNativeStyle());
}

// A click on an item takes it (reason 4); Down keys and Enter take the
// item they reach; typed letters complete an item.
TEST_F(DropDownEdit, ComboPicksByClickKeysAndTyping) {
  Focus();
  Open();
  MouseTo(ItemPoint(2), true);
  ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
  EXPECT_EQ(combo.CloseReason(), 4);
  EXPECT_EQ(combo.GetDisplayText(), "Cherry");
  EXPECT_EQ(combo.ItemIndex(), 2);
  MouseTo(other.ClientToScreen({5, 30}), false);

  Key(VK_HOME);
  Open();
  Key(VK_UP);
  Key(VK_UP);
  Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
  EXPECT_EQ(combo.GetDisplayText(), "Apple");

  combo.Properties()->SetDropDownListStyle(lsFixedList);
  Focus();
  Key('B');
  ASSERT_TRUE(PumpUntil([&] { return combo.PopupVisible(); }));  // typing opens the list
  Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
  EXPECT_EQ(combo.GetDisplayText(), "Banana");
  combo.Properties()->SetDropDownListStyle(lsEditList);
}

// Three items in eight rows: three rows, no scroll bar; twenty: eight rows
// and the widest item + 4 + the scroll bar.
TEST_F(DropDownEdit, ComboListIsSizedByRows) {
  Focus();
  Open();
  const int row = List()->ItemHeight();
  EXPECT_EQ(List()->Height(), 3 * row);
  EXPECT_EQ(combo.CalculatePopupContentSize(), (TSize{List()->GetItemWidth(1) + 4, 3 * row}));  // no scroll bar
  Key(VK_ESCAPE);
  Pump();
  auto* items = combo.Properties()->Items();
  for (int i = 0; i < 17; ++i) items->Add("An item much wider than the editor itself " + std::to_string(i));
  Open();
  EXPECT_EQ(List()->Height(), 8 * row);
  int widest = 0;
  for (int i = 0; i < items->Count(); ++i) widest = std::max(widest, List()->GetItemWidth(i));
  EXPECT_EQ(List()->Width(), widest + 4 + GetSystemMetrics(SM_CXVSCROLL));
  Key(VK_ESCAPE);
  Pump();
  while (items->Count() > 3) items->Delete(items->Count() - 1);
}

// A panel that records its parent when it goes.
class TRecordingPanel : public TPanel {
 public:
  TRecordingPanel(TComponent* owner, TWinControl** parentAtEnd) : TPanel(owner), parentAtEnd_(parentAtEnd) {}
  ~TRecordingPanel() override { *parentAtEnd_ = Parent(); }

 private:
  TWinControl** parentAtEnd_;
};

class PopupEdit : public ShownFormSuite<360, 240> {
 protected:
  void SetUp() override {
    panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetAlign(alTop);
    panel->SetHeight(60);
    panel->SetVisible(false);
    edit = new TvxPopupEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 100, 150, 21);
    edit->Properties()->SetPopupControl(panel);
    edit->PopupWindow()->SetRunsModalLoop(false);
    Pump();
  }
  void TearDown() override {
    delete edit;
    delete panel;
  }
  void Open() {
    edit->SetFocus();
    Pump();
    Key(VK_F4);
    ASSERT_TRUE(PumpUntil([&] { return edit->PopupVisible(); }));
  }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TPanel* panel = nullptr;
  TvxPopupEdit* edit = nullptr;
};

TEST_F(PopupEdit, DefaultsAndLimits) {
  TvxPopupEditProperties* p = edit->Properties();
  EXPECT_EQ(p->PopupWidth(), 250);
  EXPECT_EQ(p->PopupHeight(), 200);
  EXPECT_EQ(p->PopupMinWidth(), 100);
  EXPECT_EQ(p->PopupMinHeight(), 100);
  EXPECT_TRUE(p->PopupSizeable());
  EXPECT_TRUE(p->ImmediatePopup());
  p->SetPopupWidth(50);
  EXPECT_EQ(p->PopupWidth(), 100);
  p->SetPopupWidth(0);
  p->SetPopupMinWidth(120);
  EXPECT_EQ(p->PopupWidth(), 0);
  p->SetPopupWidth(110);
  EXPECT_EQ(p->PopupWidth(), 120);
  p->SetPopupMinWidth(100);
  p->SetPopupWidth(250);
}

// Hosted, the panel is shown filling the popup; closed, it is hidden
// again, aligned to the top, with its bounds and parent.
TEST_F(PopupEdit, HostedPanelGoesBackWhenThePopupCloses) {
  const TRect bounds = panel->BoundsRect();
  Open();
  EXPECT_EQ(panel->Parent(), edit->PopupWindow());
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(panel->Align(), alClient);
  EXPECT_EQ(panel->BoundsRect(), edit->PopupWindow()->ViewInfo()->ClientRect);
  edit->CloseHostedPopup(pcrAccept);  // as an OK button on the panel would
  ASSERT_TRUE(PumpUntil([&] { return !edit->PopupVisible(); }));
  EXPECT_EQ(edit->CloseReason(), pcrAccept);
  EXPECT_EQ(panel->Parent(), form);
  EXPECT_FALSE(panel->Visible());
  EXPECT_EQ(panel->Align(), alTop);
  EXPECT_EQ(panel->BoundsRect(), bounds);
}

// The edit's own parent may not be hosted: opening raises and moves
// nothing.
TEST_F(PopupEdit, CircularHostingIsRefused) {
  edit->Properties()->SetPopupControl(form);
  edit->SetFocus();
  Pump();
  EXPECT_THROW(edit->SetPopupVisible(true), EvxEditError);
  EXPECT_FALSE(edit->PopupVisible());
  EXPECT_EQ(edit->Parent(), form);
  edit->Properties()->SetPopupControl(panel);
}

// A form freed while its panel is hosted gets the panel back first; a
// panel freed while hosted clears the edit's reference.
TEST_F(PopupEdit, FormFreedWhileThePopupIsOpen) {
  TWinControl* parentAtEnd = nullptr;
  auto* owner = new TForm(nullptr);
  owner->SetBounds(120, 300, 300, 150);
  auto* hosted = new TRecordingPanel(owner, &parentAtEnd);
  hosted->SetParent(owner);
  hosted->SetBounds(0, 0, 120, 80);
  auto* popupEdit = new TvxPopupEdit(owner);
  popupEdit->SetParent(owner);
  popupEdit->SetBounds(150, 10, 120, 21);
  popupEdit->Properties()->SetPopupControl(hosted);
  popupEdit->PopupWindow()->SetRunsModalLoop(false);
  owner->Show();
  Pump();
  popupEdit->SetPopupVisible(true);
  ASSERT_TRUE(PumpUntil([&] { return popupEdit->PopupVisible(); }));
  ASSERT_EQ(hosted->Parent(), popupEdit->PopupWindow());
  delete owner;
  Pump();
  EXPECT_EQ(parentAtEnd, owner);

  Open();
  delete panel;
  panel = nullptr;
  EXPECT_EQ(edit->Properties()->PopupControl(), nullptr);
  Pump();
  edit->SetPopupVisible(false);
  Pump();
  edit->SetPopupVisible(true);  // no control: nothing opens
  Pump();
  EXPECT_FALSE(edit->PopupVisible());
}

}  // namespace
