// Text that another program put on the clipboard, pasted with Ctrl+V into
// the editors that hold Windows-1252 text (text edit, memo, combo box, MRU
// edit): characters the code page lacks (Greek, Chinese, an
// emoji) are never turned into "?" silently. The paste is refused with a
// message naming them (each code point with its kind) and the text stays;
// text the code page has goes in.
#include <gtest/gtest.h>

#include <vector>

#include "editors/vxComboBox.h"
#include "editors/vxEditorsModules.h"
#include "editors/vxTextEdit.h"
#include "editors_ext/vxMRUEdit.h"
#include "editors_ext/vxMemo.h"
#include "editors_ext/vxRichEdit.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"
#include "support/RealInput.h"

namespace paste_unicode_win32 {

using real_input::Chord;
using real_input::Pump;

class PasteUnicode : public ShownFormSuite<360, 300> {
 protected:
  void SetUp() override {
    Application->OnException = [this](TObject*, const Exception& e) { errors.push_back(e.Message()); };
    int top = 10;
    for (TvxCustomTextEdit* edit : Editors()) {
      edit->SetParent(form);
      edit->SetBounds(10, top, 200, edit == &memo || edit == &rich ? 50 : 21);
      top += edit == &memo || edit == &rich ? 56 : 27;
    }
    Pump();
  }
  void TearDown() override { Application->OnException = nullptr; }

  std::vector<TvxCustomTextEdit*> Editors() { return {&text, &memo, &rich, &combo, &mru}; }

  // The editor's value as a person reads it back: the text it shows.
  static String Shown(TvxCustomTextEdit* edit) { return edit->GetDisplayText(); }

  // Focuses the editor, selects all and pastes with Ctrl+V.
  void PasteInto(TvxCustomTextEdit* edit) {
    edit->SetFocus();
    Pump();
    Chord(VK_CONTROL, 'A');
    Chord(VK_CONTROL, 'V');
    Pump();
  }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TvxTextEdit text{nullptr};
  TvxMemo memo{nullptr};
  TvxRichEdit rich{nullptr};
  TvxComboBox combo{nullptr};
  TvxMRUEdit mru{nullptr};
  std::vector<String> errors;
};

TEST_F(PasteUnicode, CharactersOutsideTheCodePageAreRefusedWithAMessage) {
  struct Case {
    const char16_t* pasted;
    const char* named;
  } const cases[] = {
      {u"Καλημέρα κόσμε", "U+039A Greek letter, U+03B1 Greek letter"},
      {u"\u4F60\u597D", "U+4F60 CJK ideograph, U+597D CJK ideograph"},
      {u"ok \U0001F600", "U+1F600 emoji or pictograph"},
      {u"\u0142\u00F3d\u017A", "U+0142 Latin letter, U+017A Latin letter"},
  };
  for (TvxCustomTextEdit* edit : Editors()) {
    edit->SetEditValue(Variant("kept"));
    const String before = Shown(edit);
    for (const Case& c : cases) {
      SCOPED_TRACE(String(edit->ClassName()) + " " + c.named);
      Clipboard()->SetAsWideText(c.pasted);
      errors.clear();
      PasteInto(edit);
      ASSERT_EQ(errors.size(), 1u) << Shown(edit);
      EXPECT_NE(errors[0].find(c.named), String::npos) << errors[0];
      EXPECT_EQ(Shown(edit), before);
      EXPECT_EQ(Shown(edit).find('?'), String::npos);
    }
    // Text the code page holds goes in whole.
    Clipboard()->SetAsWideText(u"Précédent – 5 €");
    errors.clear();
    PasteInto(edit);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(TrimRight(Shown(edit)), "Précédent – 5 €") << edit->ClassName();
  }
}

}  // namespace paste_unicode_win32
