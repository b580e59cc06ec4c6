// The image combo box of the form-stream table, with items whose values
// are of several types.
#include "editors_ext/vxImageComboBox.h"
#include "platform/ui/Forms.h"

TClass ImageComboBoxClass() { return TvxImageComboBox::ClassInfo(); }
TClass ImageComboBoxPropertiesClass() { return TvxImageComboBoxProperties::ClassInfo(); }
TClass ImageComboBoxItemClass() { return TvxImageComboBoxItemClass(); }

void FillImageComboBox(TComponent& c, TForm&) {
  TvxImageComboBoxItems* items = static_cast<TvxImageComboBox&>(c).Properties()->Items();
  if (items->Count()) return;
  TvxImageComboBoxItem* first = items->Add();
  first->SetDescription("Premier");
  first->SetValue(7);
  TvxImageComboBoxItem* second = items->Add();
  second->SetDescription("Deuxi\xE8me");
  second->SetValue(WideString(u"\u20AC"));
  items->Add()->SetValue(Currency::FromScaled(12345));
  items->Add();  // Null, the default
}
