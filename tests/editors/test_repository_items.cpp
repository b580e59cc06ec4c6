// Editors on a form under Wine that share a repository item's properties
// while the item changes the class of its properties.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "editors/vxComboBox.h"
#include "editors/vxEditRepository.h"
#include "editors/vxEditorsModules.h"
#include "editors/vxMaskEdit.h"
#include "editors/vxPopupEdit.h"
#include "editors/vxTextEdit.h"
#include "foundation/vxModules.h"
#include "platform/ui/Forms.h"
#include "support/RealInput.h"

namespace {

using real_input::Pump;
using real_input::Type;

class RepositoryItems : public ShownFormSuite<320, 120> {
 protected:
  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
};

// An item whose properties become a class an editor cannot use is left by
// that editor, which goes back to its own properties, hears them again and
// goes on working: painted, focused, typed into.
TEST_F(RepositoryItems, AnEditorLeavesAnItemWhosePropertiesNoLongerFit) {
  struct Case {
    const char* editor;
    std::function<TvxCustomTextEdit*()> make;
    TvxCustomEditPropertiesClass first;
    const char* then;
  } const cases[] = {
      {"text edit", [] { return new TvxTextEdit(nullptr); }, TvxTextEditProperties::ClassInfo(),
       "TvxCheckBoxProperties"},
      {"mask edit", [] { return new TvxMaskEdit(nullptr); }, TvxMaskEditProperties::ClassInfo(),
       "TvxTextEditProperties"},
      {"combo box", [] { return new TvxComboBox(nullptr); }, TvxComboBoxProperties::ClassInfo(),
       "TvxPopupEditProperties"},
      {"popup edit", [] { return new TvxPopupEdit(nullptr); }, TvxPopupEditProperties::ClassInfo(),
       "TvxComboBoxProperties"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.editor << " given " << c.then);
    TvxEditRepository repository(nullptr);
    auto* item = new TvxEditRepositoryItem(&repository, c.first);
    item->SetRepository(&repository);
    std::unique_ptr<TvxCustomTextEdit> edit(c.make());
    edit->SetParent(form);
    edit->SetBounds(10, 10, 160, 21);
    edit->SetRepositoryItem(item);
    edit->SetEditValue(Variant("ab"));
    Pump();

    item->SetPropertiesClassName(c.then);
    EXPECT_EQ(item->Properties()->ClassName(), String(c.then));
    EXPECT_EQ(edit->RepositoryItem(), nullptr);
    EXPECT_EQ(edit->ResolveActiveProperties(), edit->Properties());
    EXPECT_EQ(edit->GetViewInfo()->Properties, edit->Properties()) << "laid out anew, before any paint";
    edit->Repaint();
    edit->SetFocus();
    Pump();
    Type("c");
    EXPECT_TRUE(edit->HasInputFocus());
    EXPECT_EQ(VarToStr(edit->GetEditValue()), "ab");
    edit->Properties()->SetReadOnly(true);
    EXPECT_TRUE(edit->InnerEdit()->GetReadOnly());
    edit.reset();
    Pump();
  }
}

}  // namespace
