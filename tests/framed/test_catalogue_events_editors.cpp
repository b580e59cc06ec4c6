// The events of the catalogue's rows for the editors that the person's input
// of test_catalogue_events.cpp does not raise, fired by input or work of
// their own; and those that cannot fire on this machine, with the reason.
#include <gtest/gtest.h>

#include "CatalogueEvents.h"
#include "editors/vxComboBox.h"
#include "editors/vxEditStyles.h"
#include "editors/vxTextEdit.h"
#include "support/RealInput.h"

// Its own namespace: the program's files are compiled as one unit, and
// each names its list of reasons kUnfired.
namespace catalogue_events_editors {
namespace {

// An editor's PropertiesEvents only lets a form designer list the events
// of its properties; the editor itself never raises it.
constexpr const char* kListsThePropertiesEvents =
    "never raised by any editor: it only lets a form designer list the events of the editor's properties";

const bool kUnfired = RegisterUnfiredEvents({
    {"TvxTextEdit", "PropertiesEvents", kListsThePropertiesEvents},
    {"TvxMaskEdit", "PropertiesEvents", kListsThePropertiesEvents},
    {"TvxComboBox", "PropertiesEvents", kListsThePropertiesEvents},
    {"TvxPopupEdit", "PropertiesEvents", kListsThePropertiesEvents},
    {"TvxCheckBox", "PropertiesEvents", kListsThePropertiesEvents},
    {"TvxEditRepositoryItem", "PropertiesEvents", kListsThePropertiesEvents},
});

// A click in a combo box raises no OnClick; a value the user chooses does:
// Down chooses the next item of the list.
TEST_F(CatalogueEvents, AComboBoxClicksWhenAKeyChoosesItsNextItem) {
  TForm form(nullptr);
  form.SetBounds(60, 60, 300, 160);
  auto* combo = static_cast<TvxComboBox*>(TvxComboBox::ClassInfo()->ComponentFactory()(&form));
  combo->SetParent(&form);
  combo->SetBounds(20, 20, 150, 21);
  for (const char* item : {"Apple", "Banana", "Cherry"}) combo->Properties()->GetItems()->Add(item);
  const TFiredEvents fired = CountedEvents(TvxComboBox::ClassInfo(), combo);
  form.Show();
  SetForegroundWindow(form.Handle());
  real_input::MouseTo(OnScreen(form, 60, 30), true);
  real_input::Pump();
  EXPECT_EQ(TimesFired(fired, "OnClick"), 0) << "a click is no choice";
  real_input::Key(VK_DOWN);
  real_input::Pump();
  EXPECT_EQ(combo->GetItemIndex(), 0);
  ExpectFired(fired, TvxComboBox::ClassInfo(), {"OnClick"});
}

// The editors' style controller tells of every change of its styles: the
// colour of its Normal style given to the editor that uses it.
TEST_F(CatalogueEvents, AnEditStyleControllerTellsOfAChangedStyle) {
  TForm form(nullptr);
  auto* controller =
      static_cast<TvxEditStyleController*>(TvxEditStyleControllerClass()->ComponentFactory()(&form));
  auto* edit = static_cast<TvxTextEdit*>(TvxTextEdit::ClassInfo()->ComponentFactory()(&form));
  edit->SetParent(&form);
  edit->Style()->SetStyleController(controller);
  const TFiredEvents fired = CountedEvents(TvxEditStyleControllerClass(), controller);
  controller->NormalStyle()->SetColor(clYellow);
  ExpectFired(fired, TvxEditStyleControllerClass(), {"OnStyleChanged"});
  EXPECT_EQ(edit->Style()->GetColor(), clYellow);
}

}  // namespace
}  // namespace catalogue_events_editors
