// The installation's steps in process: the product folder's names, the
// user's data kept, the yearly exercise file, the working folder of a
// shortcut, and the program's DLL search.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>

#include "app/Install.h"
#include "app/Shortcuts.h"
#include "platform/OsFiles.h"
#include "support/TestSupport.h"

namespace {

TEST(InstallSteps, ProductFolderNames) {
  const struct {
    const char* chosen;
    const char* product;
    const char* stored;
  } cases[] = {
      {"D:\\", "D:\\\\MERVALDO\\Quillor_Pro", "D:\\MERVALDO\\Quillor_Pro"},
      {"D:\\Data", "D:\\Data\\MERVALDO\\Quillor_Pro", "D:\\Data\\MERVALDO\\Quillor_Pro"},
  };
  for (const auto& c : cases) {
    const install::ProductPaths paths = install::PathsFor(c.chosen);
    EXPECT_EQ(paths.Product, c.product);
    EXPECT_EQ(paths.Stored, c.stored);
  }
}

String ReadAll(const String& name) {
  std::ifstream in(name.c_str(), std::ios::binary);
  return String(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const String& name, const String& bytes) {
  std::ofstream(name.c_str(), std::ios::binary | std::ios::trunc) << bytes;
}

// The user's data file is copied aside under the day and time before the
// package replaces it, never over an earlier copy; with no such file
// nothing is copied.
TEST(InstallSteps, UsersDataIsKeptAsADatedCopy) {
  testing_support::TempDir dir;
  const String product = ExcludeTrailingPathDelimiter(dir.Path());
  const TDateTime at = EncodeDateTime(2031, 3, 7, 9, 5, 4, 0);
  EXPECT_EQ(install::KeepUserData(product, at), "");
  EXPECT_FALSE(os::DirectoryExists(product + "\\BackUp"));

  os::ForceDirectories(product + "\\Common");
  const String data = String("user's rows\0\xff", 14);
  WriteAll(product + "\\Common\\WrkData.FDB", data);
  const String first = install::KeepUserData(product, at);
  EXPECT_EQ(first, product + "\\BackUp\\WrkData_2031-03-07_090504.FDB");
  WriteAll(product + "\\Common\\WrkData.FDB", "later rows");
  const String second = install::KeepUserData(product, at);
  EXPECT_EQ(second, product + "\\BackUp\\WrkData_2031-03-07_090504_2.FDB");
  EXPECT_EQ(ReadAll(first), data);
  EXPECT_EQ(ReadAll(second), "later rows");
}

class YearlyFile : public ::testing::Test {
 protected:
  void SetUp() override { os::ForceDirectories(dir_.File("Ex_Data")); }
  String Name(const char* file) const { return dir_.File("Ex_Data\\") + file; }
  String Product() const { return ExcludeTrailingPathDelimiter(dir_.Path()); }
  void Write(const char* file, const char* text) const { std::ofstream(Name(file).c_str()) << text; }
  String Read(const char* file) const {
    std::ifstream in(Name(file).c_str());
    String text;
    std::getline(in, text);
    return text;
  }
  testing_support::TempDir dir_;
};

TEST_F(YearlyFile, TemplateBecomesTheYearsFile) {
  Write("DBEx_20xx.FDB", "template");
  install::MakeYearlyFile(Product(), 2031);
  EXPECT_EQ(Read("DBEx_2031.FDB"), "template");
  EXPECT_FALSE(os::FileExists(Name("DBEx_20xx.FDB")));
}

TEST_F(YearlyFile, AnEarlierYearsFileIsKept) {
  Write("DBEx_20xx.FDB", "template");
  Write("DBEx_2031.FDB", "earlier");
  install::MakeYearlyFile(Product(), 2031);
  EXPECT_EQ(Read("DBEx_2031.FDB"), "earlier");
  EXPECT_FALSE(os::FileExists(Name("DBEx_20xx.FDB")));
}

// A rename that fails with no yearly file to show for it keeps the
// template: it is the only copy of the exercise database.
TEST_F(YearlyFile, TemplateStaysWhenTheRenameFails) {
  Write("DBEx_20xx.FDB", "template");
  os::ForceDirectories(Name("DBEx_2031.FDB"));
  install::MakeYearlyFile(Product(), 2031);
  EXPECT_EQ(Read("DBEx_20xx.FDB"), "template");
}

TEST(InstallSteps, ShortcutWorkingFolderIsTheTargetsFolder) {
  EXPECT_EQ(install::FolderPart("D:\\Data\\MERVALDO\\Quillor_Pro\\Quillor.EXE"), "D:\\Data\\MERVALDO\\Quillor_Pro\\");
  EXPECT_EQ(install::FolderPart("D:Quillor.EXE"), "D:");
  EXPECT_EQ(install::FolderPart("Quillor.EXE"), "");
}

// A library that lies in the current folder loads by name until the search
// is restricted; after that only the system folder's libraries do.
TEST(InstallSteps, LibrariesLoadFromTheSystemFolderOnly) {
  testing_support::TempDir dir;
  const String before = dir.File("qe_planted_before.dll"), after = dir.File("qe_planted_after.dll");
  ASSERT_TRUE(CopyFileA(QE_PLANTED_DLL, before.c_str(), FALSE));
  ASSERT_TRUE(CopyFileA(QE_PLANTED_DLL, after.c_str(), FALSE));
  const String saved = os::GetCurrentDir();
  ASSERT_TRUE(os::SetCurrentDir(dir.Path()));

  HMODULE planted = LoadLibraryA("qe_planted_before.dll");
  EXPECT_NE(planted, nullptr);
  if (planted) FreeLibrary(planted);
  install::RestrictDllSearchToSystemFolder();
  EXPECT_EQ(LoadLibraryA("qe_planted_after.dll"), nullptr);
  HMODULE system = LoadLibraryA("version.dll");
  EXPECT_NE(system, nullptr);
  if (system) FreeLibrary(system);

  os::SetCurrentDir(saved);
}

}  // namespace
