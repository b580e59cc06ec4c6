// The installation's steps in process: the product folder's names, a
// failed run taken back, the user's data kept, the yearly exercise file, the working
// folder of a shortcut, and the program's DLL search.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>

#include "app/Install.h"
#include "app/Shortcuts.h"
#include "archive/ArchiveTestUtil.h"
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

// The demo package beside Setup.exe.
String DemoPackage() { return testing_support::BinaryDir() + "\\app\\" + install::kPackageName; }

// The package's entries, noted from its directory before extraction, are
// what a failed run takes back: every file it wrote and the folders it
// made, while a file that was there before stays.
TEST(InstallSteps, ThePackagesEntriesAreTakenBack) {
  testing_support::TempDir dir;
  const String product = dir.File("MERVALDO\\Quillor_Pro");
  os::ForceDirectories(product + "\\Common");
  WriteAll(product + "\\Common\\WrkData.FDB", "earlier");
  TZipArchiver archiver(nullptr);
  archive_test::ScriptedPrompts prompts;
  archiver.SetPrompts(&prompts);
  archiver.SetFileName(DemoPackage());
  archiver.SetPassword(install::kPackagePassword);
  archiver.OpenArchiveFile();
  install::TInstallTrace trace;
  install::NoteEntries(archiver, product, trace);
  archiver.SetBaseDir(product + "\\");
  archiver.ExtractFilesByMask("*.*", install::kPackageSearchAttr, "");
  archiver.CloseArchiveFile();
  EXPECT_TRUE(prompts.asked.empty());
  ASSERT_TRUE(os::FileExists(product + "\\Quillor.exe"));
  ASSERT_TRUE(os::FileExists(product + "\\Ex_Data\\DBEx_20xx.FDB"));

  EXPECT_EQ(trace.Undo(), std::vector<String>{product + "\\Common\\WrkData.FDB"});
  EXPECT_FALSE(os::FileExists(product + "\\Quillor.exe"));
  EXPECT_FALSE(os::FileExists(product + "\\scg.qec"));
  EXPECT_FALSE(os::DirectoryExists(product + "\\Ex_Data"));
  EXPECT_TRUE(os::FileExists(product + "\\Common\\WrkData.FDB"));
}

// A failed run takes back the files and folders it added, puts back the
// kept files it replaced (an earlier installation's shortcut) and names the
// files of an earlier installation that stay.
TEST(InstallSteps, TraceUndoesWhatTheRunAdded) {
  testing_support::TempDir dir;
  const String product = dir.File("MERVALDO\\Quillor_Pro");
  os::ForceDirectories(product + "\\Common");
  const String earlier = product + "\\Common\\WrkData.FDB";
  WriteAll(earlier, "earlier");
  const String earlierLink = dir.File("Desktop\\Quillor.lnk");
  os::ForceDirectories(dir.File("Desktop"));
  WriteAll(earlierLink, String("earlier link\0to D:", 18));
  const String added[] = {product + "\\Quillor.exe", product + "\\Ex_Data\\DBEx_20xx.FDB",
                          dir.File("Menu\\MERVALDO\\Quillor.lnk")};
  install::TInstallTrace trace;
  trace.Note(added[0]);
  trace.Note(added[1]);
  trace.NoteKept(added[2]);  // a new shortcut: removed like any new file
  trace.Note(earlier);
  trace.NoteKept(earlierLink);
  for (const String& file : added) {
    os::ForceDirectories(ExtractFileDir(file));
    WriteAll(file, "new");
  }
  os::FileSetAttr(added[0], faReadOnly);
  WriteAll(earlier, "replaced");
  WriteAll(earlierLink, "new link");

  EXPECT_EQ(trace.Undo(), std::vector<String>{earlier});
  for (const String& file : added) EXPECT_FALSE(os::FileExists(file)) << file;
  EXPECT_FALSE(os::DirectoryExists(product + "\\Ex_Data"));
  EXPECT_FALSE(os::DirectoryExists(dir.File("Menu")));
  EXPECT_TRUE(os::FileExists(earlier));
  EXPECT_EQ(ReadAll(earlierLink), String("earlier link\0to D:", 18));
}

// The user's data file is copied aside under the day and time before the
// package replaces it, never over an earlier copy; with no such file
// nothing is copied. The work folders a failed run made go with it, unless
// they hold a copy.
TEST(InstallSteps, UsersDataIsKeptAsADatedCopy) {
  testing_support::TempDir dir;
  const String product = ExcludeTrailingPathDelimiter(dir.Path());
  const TDateTime at = EncodeDateTime(2031, 3, 7, 9, 5, 4, 0);
  EXPECT_EQ(install::KeepUserData(product, at), "");
  EXPECT_FALSE(os::DirectoryExists(product + "\\BackUp"));

  install::TInstallTrace trace;
  trace.NoteFolder(product + "\\BackUp");
  trace.NoteFolder(product + "\\Files_Export");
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
  os::ForceDirectories(product + "\\Files_Export");

  trace.Undo();
  EXPECT_FALSE(os::DirectoryExists(product + "\\Files_Export"));
  EXPECT_EQ(ReadAll(first), data);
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
