// Each extended editor's properties name the editor class they are made
// for.
#include <gtest/gtest.h>

#include <memory>

#include "editors/vxEditorsModules.h"
#include "editors_ext/vxBlobEdit.h"
#include "editors_ext/vxButtonEdit.h"
#include "editors_ext/vxCalc.h"
#include "editors_ext/vxCurrencyEdit.h"
#include "editors_ext/vxDateEdit.h"
#include "editors_ext/vxHyperLinkEdit.h"
#include "editors_ext/vxImage.h"
#include "editors_ext/vxImageComboBox.h"
#include "editors_ext/vxMRUEdit.h"
#include "editors_ext/vxMemo.h"
#include "editors_ext/vxRadioGroup.h"
#include "editors_ext/vxRichEdit.h"
#include "editors_ext/vxSpinEdit.h"
#include "editors_ext/vxTimeEdit.h"

namespace {

// Makes one properties object of each extended editor kind and checks that each names its editor
// class; a failing case is named by its properties class.
TEST(ExtendedEditorClasses, EachPropertiesClassNamesItsEditorClass) {
  // Declared before the cases, so it is destroyed only after every properties object in them is
  // freed.
  TvxEditorsModules editors;
  // Each properties object is made with no owner; its unique_ptr frees it when the array leaves
  // scope.
  const struct {
    // Held through the base properties type, so one array and one loop cover every kind.
    std::unique_ptr<TvxCustomEditProperties> properties;
    TvxCustomEditClass editor;
  } cases[] = {
      {std::make_unique<TvxMemoProperties>(nullptr), TvxMemo::ClassInfo()},
      {std::make_unique<TvxRichEditProperties>(nullptr), TvxRichEdit::ClassInfo()},
      {std::make_unique<TvxImageProperties>(nullptr), TvxImage::ClassInfo()},
      {std::make_unique<TvxBlobEditProperties>(nullptr), TvxBlobEdit::ClassInfo()},
      {std::make_unique<TvxButtonEditProperties>(nullptr), TvxButtonEdit::ClassInfo()},
      {std::make_unique<TvxCalcEditProperties>(nullptr), TvxCalcEdit::ClassInfo()},
      {std::make_unique<TvxSpinEditProperties>(nullptr), TvxSpinEdit::ClassInfo()},
      {std::make_unique<TvxTimeEditProperties>(nullptr), TvxTimeEdit::ClassInfo()},
      {std::make_unique<TvxDateEditProperties>(nullptr), TvxDateEdit::ClassInfo()},
      {std::make_unique<TvxCurrencyEditProperties>(nullptr), TvxCurrencyEdit::ClassInfo()},
      {std::make_unique<TvxHyperLinkEditProperties>(nullptr), TvxHyperLinkEdit::ClassInfo()},
      {std::make_unique<TvxImageComboBoxProperties>(nullptr), TvxImageComboBox::ClassInfo()},
      {std::make_unique<TvxMRUEditProperties>(nullptr), TvxMRUEdit::ClassInfo()},
      {std::make_unique<TvxRadioGroupProperties>(nullptr), TvxRadioGroup::ClassInfo()},
  };
  // Taken by reference, since a unique_ptr cannot be copied; EXPECT_EQ lets the loop go on after a
  // mismatch and report every wrong kind.
  for (const auto& c : cases)
    EXPECT_EQ(c.properties->GetEditControlClass(), c.editor) << c.properties->ClassName();
}

}  // namespace
