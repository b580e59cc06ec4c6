// The MRU editor on a form under Wine with real input: texts entered with
// Enter and items chosen in the list move to the top, the list is cut to
// MaxItemCount with the delete event, stepping with the keys leaves the
// order alone, and a click on the ellipsis button fires its event.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "editors/vxEditorsModules.h"
#include "editors_ext/vxMRUEdit.h"
#include "support/RealInput.h"

namespace {

using real_input::Key;
using real_input::MouseTo;
using real_input::Pump;
using real_input::PumpUntil;

class MRUEditControl : public ShownFormSuite<360, 240> {
 protected:
  void SetUp() override {
    edit.SetParent(form);
    edit.SetBounds(10, 10, 150, 21);
    for (const char* item : {"a", "b", "c"}) edit.Properties()->GetItems()->Add(item);
    edit.Properties()->OnDeleteLookupItem = [this](TvxCustomMRUEditProperties*, int index) {
      deleted.push_back(index);
    };
    Pump();
  }
  void TearDown() override {
    edit.SetPopupVisible(false);
    MouseTo(form->ClientToScreen({350, 230}), false);
    Pump();
  }
  void Enter(const char* text) {
    edit.SetEditValue(Variant(String()));
    edit.SetFocus();
    Pump();
    for (const char* c = text; *c; ++c) Key(uint16_t(VkKeyScanA(*c) & 0xFF));
    Key(VK_RETURN);
    Pump();
  }
  String Items() { return edit.Properties()->GetItems()->CommaText(); }
  TvxCustomEditListBox* List() { return edit.GetComboLookupData()->List(); }
  TPoint ItemPoint(int index) { return List()->ClientToScreen(vxRectCenterPoint(List()->ItemRect(index))); }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TvxMRUEdit edit{nullptr};
  std::vector<int> deleted;
};

TEST_F(MRUEditControl, EnteredAndChosenTextsMoveToTheTop) {
  Enter("b");
  EXPECT_EQ(Items(), "b,a,c");
  Enter("b");
  EXPECT_EQ(Items(), "b,a,c");
  edit.Properties()->SetMaxItemCount(3);
  Enter("d");
  EXPECT_EQ(Items(), "d,b,a");
  EXPECT_EQ(deleted, std::vector<int>{3});

  Key(VK_F4);
  ASSERT_TRUE(PumpUntil([&] { return edit.PopupVisible(); }));
  Pump();
  MouseTo(ItemPoint(2), true);
  ASSERT_TRUE(PumpUntil([&] { return !edit.PopupVisible(); }));
  EXPECT_EQ(edit.GetDisplayText(), "a");
  EXPECT_EQ(Items(), "a,d,b");

  Key(VK_DOWN);
  Pump();
  EXPECT_EQ(edit.GetDisplayText(), "d");
  EXPECT_EQ(Items(), "a,d,b");  // stepping is no choice

  // The texts gathered go to other MRU properties as a copy, to nothing
  // else.
  TvxMRUEditProperties other(nullptr);
  other.GetItems()->Add("old");
  edit.Properties()->TransferItemsTo(&other);
  EXPECT_EQ(other.GetItems()->CommaText(), "a,d,b");
  Enter("e");
  EXPECT_EQ(other.GetItems()->CommaText(), "a,d,b");
  TvxComboBoxProperties combo(nullptr);
  combo.GetItems()->Add("kept");
  edit.Properties()->TransferItemsTo(&combo);
  EXPECT_EQ(combo.GetItems()->CommaText(), "kept");
}

// A text validated as the focus leaves, with no Enter, joins the list at
// its top as well.
TEST_F(MRUEditControl, ATextValidatedOnLeavingJoinsTheList) {
  TvxMRUEdit next(nullptr);
  next.SetParent(form);
  next.SetBounds(10, 40, 150, 21);
  edit.SetFocus();
  Pump();
  Key('Z');
  ASSERT_TRUE(PumpUntil([&] { return edit.GetDisplayText() == "z"; })) << edit.GetDisplayText();
  EXPECT_EQ(Items(), "a,b,c");
  Key(VK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return next.IsFocusedWithInner(); }));
  EXPECT_EQ(Items(), "z,a,b,c");
}

// An MRU editor that hears, through its own operation, of each text new
// to its list, and what the list held at that moment.
class TAnnouncingMRUEdit : public TvxMRUEdit {
 public:
  using TvxMRUEdit::TvxMRUEdit;
  std::vector<std::pair<String, String>> Announced;  // (text, the list then)

 protected:
  void FireNewLookupDisplayText(const String& text) override {
    Announced.emplace_back(text, Properties()->GetItems()->CommaText());
    TvxMRUEdit::FireNewLookupDisplayText(text);
  }
};

// A text entered that the list lacks is announced through the editor's
// announcing operation, a descendant's override included, before it joins
// the list; the properties' handler still hears it from there. A text
// the list holds is not announced.
TEST_F(MRUEditControl, ANewTextIsAnnouncedThroughTheEditorsOwnOperation) {
  TAnnouncingMRUEdit announcing(nullptr);
  announcing.SetParent(form);
  announcing.SetBounds(10, 40, 150, 21);
  for (const char* item : {"a", "b"}) announcing.Properties()->GetItems()->Add(item);
  std::vector<String> heard;
  announcing.Properties()->OnNewLookupDisplayText = [&](TObject*, const String& text) { heard.push_back(text); };
  auto enter = [&](const char* text) {
    announcing.SetEditValue(Variant(String()));
    announcing.SetFocus();
    Pump();
    for (const char* c = text; *c; ++c) Key(uint16_t(VkKeyScanA(*c) & 0xFF));
    Key(VK_RETURN);
    Pump();
  };
  enter("new");
  EXPECT_EQ(announcing.Announced, (std::vector<std::pair<String, String>>{{"new", "a,b"}}));
  EXPECT_EQ(heard, std::vector<String>{"new"});
  EXPECT_EQ(announcing.Properties()->GetItems()->CommaText(), "new,a,b");
  enter("b");
  EXPECT_EQ(announcing.Announced.size(), 1u);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(announcing.Properties()->GetItems()->CommaText(), "b,new,a");
}

// A click on the ellipsis button fires OnButtonClick with the editor as
// Sender, once; a click on the drop-down button does not, and without
// ShowEllipsis there is no ellipsis to click.
TEST_F(MRUEditControl, AClickOnTheEllipsisFiresButtonClick) {
  std::vector<TObject*> clicked;
  edit.Properties()->OnButtonClick = [&](TObject* sender) { clicked.push_back(sender); };
  auto buttonPoint = [&](int index) {
    TvxCustomEditViewInfo* info = edit.GetViewInfo();
    for (int i = 0; i < info->ButtonCount(); ++i)
      if (info->Button(i)->Index == index) return edit.ClientToScreen(vxRectCenterPoint(info->Button(i)->Bounds));
    return TPoint(-1, -1);
  };
  const TPoint ellipsis = buttonPoint(1), dropDown = buttonPoint(0);
  ASSERT_NE(ellipsis, TPoint(-1, -1));
  ASSERT_NE(dropDown, TPoint(-1, -1));
  MouseTo(ellipsis, true);
  ASSERT_TRUE(PumpUntil([&] { return !clicked.empty(); }));
  EXPECT_EQ(clicked, std::vector<TObject*>{&edit});

  MouseTo(dropDown, true);
  ASSERT_TRUE(PumpUntil([&] { return edit.PopupVisible(); }));
  EXPECT_EQ(clicked.size(), 1u);
  edit.SetPopupVisible(false);
  Pump();

  edit.Properties()->SetShowEllipsis(false);
  Pump();
  EXPECT_EQ(buttonPoint(1), TPoint(-1, -1));
}

// The glyph goes on the ellipsis button, the drop-down arrow keeps its own
// kind; without the ellipsis the glyph moves to the drop-down button, and a
// cleared glyph leaves each button its plain kind.
TEST_F(MRUEditControl, TheButtonGlyphSitsOnTheEllipsis) {
  TvxMRUEditProperties* p = edit.Properties();
  TvxEditButtons* buttons = p->Buttons();
  auto kinds = [&] { return std::vector<int>{buttons->ButtonAt(0)->Kind(), buttons->ButtonAt(1)->Kind()}; };
  EXPECT_EQ(p->GlyphButtonIndex(), 1);
  EXPECT_EQ(kinds(), (std::vector<int>{bkDown, bkEllipsis}));
  TBitmap glyph;
  glyph.SetSize(8, 8);
  glyph.Canvas()->Brush()->SetColor(clRed);
  glyph.Canvas()->FillRect(TRect(0, 0, 8, 8));
  p->SetButtonGlyph(&glyph);
  EXPECT_EQ(kinds(), (std::vector<int>{bkDown, bkGlyph}));
  EXPECT_FALSE(buttons->ButtonAt(1)->Glyph()->Empty());

  p->SetShowEllipsis(false);
  EXPECT_EQ(p->GlyphButtonIndex(), 0);
  EXPECT_EQ(kinds(), (std::vector<int>{bkGlyph, bkEllipsis}));
  EXPECT_FALSE(buttons->ButtonAt(1)->HasGlyph());
  ASSERT_NE(p->GetButtonGlyph(), nullptr);
  EXPECT_EQ(p->GetButtonGlyph()->Width(), 8);

  p->SetShowEllipsis(true);
  p->SetButtonGlyph(nullptr);
  EXPECT_EQ(kinds(), (std::vector<int>{bkDown, bkEllipsis}));
}

}  // namespace
