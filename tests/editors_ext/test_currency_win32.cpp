// The currency editor on a form under Wine, driven by real keys in a
// locale with a decimal comma and a blank thousand separator: what typing
// lets in, the amount behind the text, Null and its text, and the bounds;
// then the registration of the extended editors' modules.
#include <gtest/gtest.h>

#include <vector>

#include "editors/vxEditorsModules.h"
#include "editors_ext/vxCurrencyEdit.h"
#include "editors_ext/vxHyperLinkEdit.h"
#include "editors_ext/vxImageComboBox.h"
#include "editors_ext/vxMRUEdit.h"
#include "support/RealInput.h"
#include "platform/FormatSettings.h"

namespace {

using real_input::Key;
using real_input::Keys;
using real_input::Pump;

class CurrencyEditControl : public ShownFormSuite<320, 160> {
 protected:
  void SetUp() override {
    saved_ = FormatSettings();
    FormatSettings().DecimalSeparator = ',';
    FormatSettings().ThousandSeparator = ' ';
    edit.SetParent(form);
    edit.SetBounds(10, 10, 160, 21);
    other.SetParent(form);
    other.SetBounds(10, 60, 100, 21);
    edit.Properties()->SetDecimalPlaces(2);
    Application->OnException = [this](TObject*, const Exception& e) { errors.push_back(e.Message()); };
    Pump();
  }
  void TearDown() override {
    Application->OnException = nullptr;
    FormatSettings() = saved_;
  }

  // Focuses the editor and types text over all of its own.
  void TypeOver(const char* text) {
    edit.SetFocus();
    Pump();
    Keys({{VK_CONTROL, false}, {'A', false}, {'A', true}, {VK_CONTROL, true}});
    Key(VK_DELETE);
    for (const char* c = text; *c; ++c) Key(uint16_t(VkKeyScanA(*c) & 0xFF));
    Pump();
  }
  // Leaves with Tab; false when a message kept the focus.
  bool Leave() {
    errors.clear();
    Key(VK_TAB);
    real_input::PumpUntil([&] { return other.Focused() || !errors.empty(); });
    return other.Focused();
  }

  TFormatSettings saved_;
  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TvxCurrencyEdit edit{nullptr};
  TEdit other{nullptr};
  std::vector<String> errors;
};

// Letters are refused, the keypad's decimal key types the decimal comma,
// a third decimal digit is refused as it is typed, and the amount is the
// value once the focus leaves. An amount a Double would keep only rounded
// is refused at exit with the editors' validation message, the focus and
// the value staying, until it is corrected.
TEST_F(CurrencyEditControl, TypingKeepsToAnAmountWithTheDecimalPlaces) {
  edit.SetValue(7);
  TypeOver("1x2");
  Key(VK_DECIMAL);
  for (const char* c = "345"; *c; ++c) Key(uint16_t(*c));
  Pump();
  EXPECT_EQ(edit.GetDisplayText(), "12,34");
  EXPECT_DOUBLE_EQ(edit.Value(), 12.34);  // while typing: the text's amount
  ASSERT_TRUE(Leave());
  EXPECT_DOUBLE_EQ(edit.GetEditValue().AsDouble(), 12.34);
  EXPECT_DOUBLE_EQ(edit.Value(), 12.34);

  TypeOver("12345678901234567890");
  EXPECT_EQ(edit.GetDisplayText(), "12345678901234567890");
  ASSERT_FALSE(Leave());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Invalid input value. Use escape key to abandon changes");
  EXPECT_DOUBLE_EQ(edit.GetEditValue().AsDouble(), 12.34);
  Key(VK_HOME);
  for (int i = 0; i < 6; ++i) Key(VK_DELETE);
  Pump();
  ASSERT_TRUE(Leave());
  EXPECT_DOUBLE_EQ(edit.Value(), 78901234567890.0);

  edit.Properties()->SetUseThousandSeparator(true);
  TypeOver("1 234,5");
  Leave();
  EXPECT_DOUBLE_EQ(edit.Value(), 1234.5);
}

// A point or a comma typed is the locale's decimal separator, unless it is
// the thousand separator with UseThousandSeparator; the digits beyond the
// decimal places and a second decimal separator are refused as typed.
TEST_F(CurrencyEditControl, TypedSeparatorsAreReadTheLocaleWay) {
  struct Case {
    char decimal, thousand;
    bool grouping;
    const char* typed;
    const char* shown;
    double value;
  } const cases[] = {
      {'.', ',', true, "1,234.56", "1,234.56", 1234.56},
      {'.', ',', false, "1,234.56", "1.23", 1.23},
      {',', ' ', true, "1.234,56", "1,23", 1.23},
      {',', ' ', true, "1 234,56", "1 234,56", 1234.56},
      {',', ' ', false, "12.5", "12,5", 12.5},
      {'.', ',', true, "1.234,56", "1.23", 1.23},
      {'.', ',', false, "1.234,56", "1.23", 1.23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    FormatSettings().DecimalSeparator = c.decimal;
    FormatSettings().ThousandSeparator = c.thousand;
    edit.Properties()->SetUseThousandSeparator(c.grouping);
    edit.SetValue(7);
    TypeOver(c.typed);
    EXPECT_EQ(edit.GetDisplayText(), c.shown);
    ASSERT_TRUE(Leave());
    EXPECT_DOUBLE_EQ(edit.GetEditValue().AsDouble(), c.value);
  }
}

// An empty text is Null, shown as NullString away from the focus; without
// Nullable it is 0.
TEST_F(CurrencyEditControl, AnEmptyTextIsNullOrZero) {
  edit.Properties()->SetNullString("(none)");
  edit.SetValue(5);
  TypeOver("");
  Leave();
  EXPECT_TRUE(VarIsNull(edit.GetEditValue()));
  EXPECT_EQ(edit.GetDisplayText(), "(none)");
  EXPECT_EQ(edit.Value(), 0);

  edit.Properties()->SetNullable(false);
  edit.SetValue(5);
  TypeOver("");
  Leave();
  EXPECT_FALSE(VarIsNull(edit.GetEditValue()));
  EXPECT_EQ(edit.Value(), 0);
}

// Value is kept inside active bounds, also when the bounds move.
TEST_F(CurrencyEditControl, ValueKeepsInsideTheBounds) {
  edit.Properties()->SetMinValue(10);
  edit.Properties()->SetMaxValue(100);
  edit.SetValue(250);
  EXPECT_EQ(edit.Value(), 100);
  edit.SetValue(-3);
  EXPECT_EQ(edit.Value(), 10);
  edit.SetValue(42.5);
  EXPECT_EQ(edit.Value(), 42.5);
  // Bounds moved past the value take it along.
  edit.Properties()->SetMinValue(50);
  EXPECT_EQ(edit.Value(), 50);
  EXPECT_DOUBLE_EQ(edit.GetEditValue().AsDouble(), 50);
  edit.Properties()->SetMaxValue(60);
  edit.SetValue(55);
  edit.Properties()->SetMaxValue(52);
  EXPECT_EQ(edit.Value(), 52);
  // Bounds that are not active (the maximum not above the minimum) hold
  // nothing.
  edit.Properties()->SetMaxValue(20);
  EXPECT_EQ(edit.Value(), 52);
}

// Away from the focus a text held as the edit value is read through the
// currency conversion: an amount it cannot hold, or holds as 0, is 0.
TEST_F(CurrencyEditControl, AnUnfocusedTextValueReadsThroughTheCurrencyConversion) {
  other.SetFocus();
  Pump();
  const struct {
    const char* held;
    double value;
  } cases[] = {{"2,5", 2.5}, {"1e20", 0}, {"0,00001", 0}, {"abc", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    edit.SetEditValue(Variant(c.held));
    EXPECT_DOUBLE_EQ(edit.Value(), c.value);
  }
}

// Each editor's module enters its properties class with its description
// and its filter helper, and takes both out again.
TEST(ExtendedEditorModules, RegisterPropertiesAndFilterHelpers) {
  TvxEditorsModules editors;
  const struct {
    void (*Initialize)();
    void (*Finalize)();
    TvxCustomEditPropertiesClass Properties;
    TvxCustomFilterEditHelperClass Helper;
    const char* Name;
  } modules[] = {
      {vxCurrencyEditInitialize, vxCurrencyEditFinalize, TvxCurrencyEditProperties::ClassInfo(),
       TvxFilterCurrencyEditHelper::ClassInfo(), "CurrencyEdit"},
      {vxHyperLinkEditInitialize, vxHyperLinkEditFinalize, TvxHyperLinkEditProperties::ClassInfo(),
       TvxFilterHyperLinkEditHelper::ClassInfo(), "HyperLink"},
      {vxMRUEditInitialize, vxMRUEditFinalize, TvxMRUEditProperties::ClassInfo(), TvxFilterTextEditHelper::ClassInfo(),
       "MRUEdit"},
      {vxImageComboBoxInitialize, vxImageComboBoxFinalize, TvxImageComboBoxProperties::ClassInfo(),
       TvxFilterImageComboBoxHelper::ClassInfo(), "ImageComboBox"},
  };
  for (const auto& m : modules) {
    SCOPED_TRACE(m.Name);
    m.Initialize();
    const int index = vxRegisteredEditPropertiesList().IndexOf(m.Properties);
    ASSERT_GE(index, 0);
    EXPECT_TRUE(vxRegisteredEditPropertiesList().Descriptions(index).starts_with(String(m.Name) + "|"));
    EXPECT_EQ(vxFilterEditsController().FindHelper(m.Properties), m.Helper);
    m.Finalize();
    EXPECT_LT(vxRegisteredEditPropertiesList().IndexOf(m.Properties), 0);
  }
  const TvxCustomFilterEditHelper& currency = TvxFilterCurrencyEditHelper::ClassInfo()->Helper();
  EXPECT_EQ(currency.GetAllowedFilterOperators(nullptr, false), 0x67Eu);
  EXPECT_EQ(currency.GetEditorClassForFilter(), TvxCurrencyEdit::ClassInfo());
}

}  // namespace
