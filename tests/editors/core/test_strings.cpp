// The editors' resource strings: six products registered by name in the
// foundation's repository, once however often their modules start, gone
// when the last start is undone; each text replaceable by name.
#include <gtest/gtest.h>

#include "editors/vxDataConsts.h"
#include "editors/vxEditConsts.h"
#include "editors/vxExtEditConsts.h"
#include "editors/vxFilterConsts.h"
#include "editors/vxFilterControlStrs.h"
#include "editors/vxLibraryStrs.h"
#include "foundation/vxClasses.h"

namespace {

// One resource-strings module, given by its start and its stop.
struct StringModule {
  void (*Initialize)();
  void (*Finalize)();
};

// In start-up order.
const StringModule kModules[] = {
    {vxFilterConstsInitialize, vxFilterConstsFinalize},
    {vxDataConstsInitialize, vxDataConstsFinalize},
    {vxEditConstsInitialize, vxEditConstsFinalize},
    {vxLibraryStrsInitialize, vxLibraryStrsFinalize},
    {vxFilterControlStrsInitialize, vxFilterControlStrsFinalize},
    {vxExtEditConstsInitialize, vxExtEditConstsFinalize},
};

// Starting in array order fixes the order in which the products are registered, which
// SixProductsInStartOrderWithTheirCounts checks.
void StartAll() {
  for (const StringModule& m : kModules) m.Initialize();
}

// Stops run in the reverse order of the starts.
void StopAll() {
  for (auto m = std::rbegin(kModules); m != std::rend(kModules); ++m) m->Finalize();
}

// Every test begins with all six products registered and ends with all six stopped, so each test
// sees the same repository.
class EditorStrings : public ::testing::Test {
 protected:
  void SetUp() override { StartAll(); }
  // Restored while the products are still registered: the repository
  // restores only the strings it knows.
  void TearDown() override {
    vdResStringRepositoryInstance().RestoreStrings();
    StopAll();
  }
  // This is the foundation's singleton repository, and all tests share it.
  TvdResourceStringsRepository& repo = vdResStringRepositoryInstance();
};

TEST_F(EditorStrings, SixProductsInStartOrderWithTheirCounts) {
  const struct {
    const char* product;
    int count;
  } expected[] = {{"DataFilter", 50},  {"DataController", 12}, {"Editors Library", 103},
                  {"BaseLibrary", 24}, {"FilterControl", 35},  {"EditorsEx Library", 41}};
  // Products are indexed from 0 in registration order.
  ASSERT_EQ(repo.ProductCount(), 6);
  int total = 0;
  for (int i = 0; i < 6; ++i) {
    const TvdProductResourceStrings& p = repo.Products(i);
    EXPECT_EQ(p.Name(), expected[i].product);
    EXPECT_EQ(p.Count(), expected[i].count) << expected[i].product;
    total += p.Count();
    // Every name once, and each found by its name.
    for (int j = 1; j < p.Count(); ++j) EXPECT_LT(p.Names(j - 1), p.Names(j)) << p.Name();
  }
  // 50 + 12 + 103 + 24 + 35 + 41 = 265.
  EXPECT_EQ(total, 265);
}

// Starts are counted. The extra start registers nothing, the first stop leaves the product at
// index 2, and only the second stop removes it, leaving the other five in place.
TEST_F(EditorStrings, ASecondStartRegistersNothingAndTheLastStopUnregisters) {
  vxEditConstsInitialize();
  EXPECT_EQ(repo.ProductCount(), 6);
  vxEditConstsFinalize();
  EXPECT_EQ(repo.IndexOfProduct("Editors Library"), 2);
  vxEditConstsFinalize();
  EXPECT_EQ(repo.IndexOfProduct("Editors Library"), -1);
  EXPECT_EQ(repo.ProductCount(), 5);
  // A stop without a start does nothing; the next start registers again.
  vxEditConstsFinalize();
  vxEditConstsInitialize();
  // A product registered again goes after the other five, so its index is now 5 rather than 2; the
  // stops in TearDown then remove it as well.
  EXPECT_EQ(repo.IndexOfProduct("Editors Library"), 5);
}

// Each name is found within its own product and resolves to the very global string object. The
// fetched text of that object is its default, and several defaults are empty.
TEST_F(EditorStrings, TextsByNameAndTheirReplacement) {
  const struct {
    const char* product;
    const char* name;
    const TvdResourceString* string;
    const char* text;
  } cases[] = {
      {"Editors Library", "vxSEditValidateErrorText", &vxSEditValidateErrorText,
       "Invalid input value. Use escape key to abandon changes"},
      {"Editors Library", "vxSEditCheckBoxGrayed", &vxSEditCheckBoxGrayed, ""},
      {"Editors Library", "vxSRadioGroupDefaultCaption", &vxSRadioGroupDefaultCaption, ""},
      {"Editors Library", "svxRegExprIncorrectSpace", &svxRegExprIncorrectSpace,
       "The space character is not allowed after '\\'"},
      {"BaseLibrary", "svxCantOpenRegistryKey", &svxCantOpenRegistryKey, "Can't open the registry key: \\%s"},
      {"BaseLibrary", "vxSDateEOM", &vxSDateEOM, "eom"},
      {"DataController", "vxSDataReadError", &vxSDataReadError, "Stream read error"},
      {"DataFilter", "vxSFilterBoxCustomCaption", &vxSFilterBoxCustomCaption, "(Custom...)"},
      {"FilterControl", "vxSFilterControlDialogFileFilter", &vxSFilterControlDialogFileFilter, "Filters (*.flt)|*.flt"},
      {"EditorsEx Library", "svxSEditRepositoryShellComboBoxItem", &svxSEditRepositoryShellComboBoxItem,
       "ShellComboBox|Represents a combo box with a dropdown shell tree view"},
      // A non-breaking space (0xA0 in code page 1252) between "number" and "of".
      {"EditorsEx Library", "vxSCheckControlIncorrectItemCount", &vxSCheckControlIncorrectItemCount,
       "The number\xA0of items cannot be greater than 64, if the EditValueFormat is cvfInteger"},
  };
  for (const auto& c : cases) {
    const int product = repo.IndexOfProduct(c.product);
    ASSERT_GE(product, 0) << c.product;
    EXPECT_EQ(repo.Products(product).Find(c.name), c.string) << c.name;
    EXPECT_EQ(vxFetchResString(*c.string), c.text) << c.name;
  }
  // ReplaceString takes only the name and reports success. RestoreStrings in TearDown brings the
  // default text back for the next test.
  EXPECT_TRUE(repo.ReplaceString("vxSDateToday", "aujourd'hui"));
  EXPECT_EQ(vxFetchResString(vxSDateToday), "aujourd'hui");
}

}  // namespace
