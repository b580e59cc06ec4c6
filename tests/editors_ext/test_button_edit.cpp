// The button edit under Wine: its one default ellipsis button, clicked by
// Ctrl+Enter, the button style values it honours, and stored buttons that
// replace the default one when a form is read.
#include <gtest/gtest.h>

#include "editors/vxEditorsModules.h"
#include "editors_ext/vxButtonEdit.h"
#include "editors_ext/vxEditorsExtModules.h"
#include "support/RealInput.h"
#include "platform/FormStreams.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Forms.h"

namespace {

using real_input::Chord;
using real_input::Pump;

class ButtonEdit : public ShownFormSuite<240, 80> {
 protected:
  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
};

TEST_F(ButtonEdit, OneDefaultEllipsisButtonClickedByCtrlEnter) {
  TvxButtonEdit edit(nullptr);
  edit.SetParent(form);
  edit.SetBounds(10, 10, 160, 21);
  TvxEditButtons* buttons = edit.Properties()->Buttons();
  ASSERT_EQ(buttons->Count(), 1);
  EXPECT_EQ(buttons->ButtonAt(0)->Kind(), bkEllipsis);
  EXPECT_TRUE(buttons->ButtonAt(0)->Default());
  std::vector<int> clicks;
  edit.Properties()->OnButtonClick = [&](TObject*, int index) { clicks.push_back(index); };
  edit.SetFocus();
  Pump();
  Chord(VK_CONTROL, VK_RETURN);
  EXPECT_EQ(clicks, std::vector<int>{0});
  EXPECT_EQ(edit.GetUnsupportedStyleValues() & ((1 << 10) | (1 << 11) | (1 << 13)), 0);
}

// A host may type into a button edit only while its text is directly
// editable: not with a mask, not read-only.
TEST_F(ButtonEdit, PlainTextEditableOnlyWithoutMaskOrReadOnly) {
  TvxButtonEdit edit(nullptr);
  edit.SetParent(form);
  auto* entry = Supports<IvxEditTextEntry>(&edit);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->IsPlainTextEditable());
  edit.Properties()->SetEditMask("000");
  EXPECT_FALSE(entry->IsPlainTextEditable());
  edit.Properties()->SetEditMask("");
  EXPECT_TRUE(entry->IsPlainTextEditable());
  edit.Properties()->SetReadOnly(true);
  EXPECT_FALSE(entry->IsPlainTextEditable());
}

// A form's stored buttons take the default button's place: two stored
// give two, none stored gives none.
TEST_F(ButtonEdit, StoredButtonsReplaceTheDefaultOne) {
  TvxEditorsExtModules editorsExt;
  auto readBack = [](int stored) {
    TvxButtonEdit source(nullptr);
    TvxEditButtons* buttons = source.Properties()->Buttons();
    buttons->Clear();
    for (int i = 0; i < stored; ++i) {
      TvxEditButton* button = buttons->AddButton();
      button->SetKind(bkText);
      button->SetCaption("B" + std::to_string(i));
    }
    TMemoryStream s;
    TWriter(s).WriteRootComponent(source);
    s.SetPosition(0);
    TvxButtonEdit copy(nullptr);
    ReadComponentTree(s, copy);
    std::vector<String> captions;
    for (int i = 0; i < copy.Properties()->Buttons()->Count(); ++i)
      captions.push_back(copy.Properties()->Buttons()->ButtonAt(i)->Caption());
    return captions;
  };
  EXPECT_EQ(readBack(2), (std::vector<String>{"B0", "B1"}));
  EXPECT_EQ(readBack(0), std::vector<String>{});

  // A form that stores nothing for the edit leaves it without buttons too;
  // only the first read clears them.
  const char bare[] = "TPF0\x0dTvxButtonEdit\x00\x00\x00";
  TvxButtonEdit edit(nullptr);
  TMemoryStream s;
  s.WriteBuffer(bare, sizeof bare - 1);
  s.SetPosition(0);
  ReadComponentTree(s, edit);
  EXPECT_EQ(edit.Properties()->Buttons()->Count(), 0);
  edit.Properties()->Buttons()->AddButton();
  s.SetPosition(0);
  ReadComponentTree(s, edit);
  EXPECT_EQ(edit.Properties()->Buttons()->Count(), 1);
}

}  // namespace
