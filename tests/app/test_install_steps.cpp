// The installation's steps in process: the product folder's names, the
// package checked whole, the target checked for writing, a failed run
// taken back, the user's data kept, the yearly exercise file, the working
// folder of a shortcut, and the program's DLL search.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <random>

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

// --- The package, checked whole before anything is written --------------------------------

String ReadAll(const String& name) {
  std::ifstream in(name.c_str(), std::ios::binary);
  return String(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const String& name, const String& bytes) {
  std::ofstream(name.c_str(), std::ios::binary | std::ios::trunc) << bytes;
}

// The demo package beside Setup.exe and the tree it was made from.
String DemoPackage() { return testing_support::BinaryDir() + "\\app\\" + install::kPackageName; }
String PackageTree() { return testing_support::BinaryDir() + "\\package-tree"; }

class PackageCheck : public ::testing::Test {
 protected:
  // Verifies bytes as a package; no prompt of the archiver may show.
  bool Verify(const String& bytes, install::PackageContents& contents) {
    const String name = dir_.File("package.qep");
    WriteAll(name, bytes);
    TZipArchiver archiver(nullptr);
    archive_test::ScriptedPrompts prompts;
    archiver.SetPrompts(&prompts);
    install::AnswerArchiverQuestions(archiver);
    const bool sound = install::VerifyPackage(archiver, name, contents);
    EXPECT_TRUE(prompts.asked.empty()) << prompts.asked[0];
    EXPECT_FALSE(archiver.Active());
    return sound;
  }
  bool Verify(const String& bytes) {
    install::PackageContents contents;
    return Verify(bytes, contents);
  }
  const String package_ = ReadAll(DemoPackage());
  testing_support::TempDir dir_;
};

TEST_F(PackageCheck, TheDemoPackageIsSound) {
  install::PackageContents contents;
  ASSERT_TRUE(Verify(package_, contents));
  EXPECT_EQ(contents.Files.size(), 5u);
  int64_t size = 0;
  for (const String& file : contents.Files) size += os::FileSizeByName(PackageTree() + "\\" + file);
  EXPECT_EQ(contents.Size, size);
}

// A download cut short: inside the first entry, inside the last entry (the
// directory is lost, every local header but the last is whole), inside the
// directory, and the last byte of the end record.
TEST_F(PackageCheck, ACutPackageIsRefused) {
  ASSERT_GT(package_.size(), 1000u);
  const size_t lastEntry = package_.rfind("PK\x03\x04");
  const size_t directory = package_.find("PK\x01\x02");
  ASSERT_NE(lastEntry, String::npos);
  ASSERT_NE(directory, String::npos);
  for (size_t cut : {size_t(100), lastEntry + 60, directory - 1, directory + 50, package_.size() - 1})
    EXPECT_FALSE(Verify(package_.substr(0, cut))) << "cut at " << cut;
}

TEST_F(PackageCheck, RandomCutsAreRefused) {
  const unsigned seed = std::random_device()();
  std::mt19937 random(seed);
  std::uniform_int_distribution<size_t> at(1, package_.size() - 1);
  for (int i = 0; i < 10; ++i) {
    const size_t cut = at(random);
    EXPECT_FALSE(Verify(package_.substr(0, cut))) << "cut at " << cut << ", seed " << seed;
  }
}

// A flipped byte inside an entry's data fails its check; an empty file and
// a file that is no zip at all are no package.
TEST_F(PackageCheck, DamagedOrForeignBytesAreRefused) {
  const size_t database = package_.find("scg.qec");
  ASSERT_NE(database, String::npos);
  String damaged = package_;
  damaged[database + 200] = char(damaged[database + 200] ^ 0x5A);
  EXPECT_FALSE(Verify(damaged));
  EXPECT_FALSE(Verify(""));
  EXPECT_FALSE(Verify("Quillor Pro 5.8: not a package"));
}

// The same files under another password: refused without a prompt (a
// prompt would show the installer's own password).
TEST_F(PackageCheck, AnotherPasswordIsRefusedWithoutAPrompt) {
  const String other = dir_.File("other.qep");
  {
    TZipArchiver zip(nullptr);
    zip.SetFileName(other);
    zip.SetPassword("autre");
    zip.SetBaseDir(IncludeTrailingPathDelimiter(PackageTree()));
    zip.OpenArchiveFile();
    zip.AddFiles(PackageTree() + "\\*");
    zip.CloseArchiveFile();
  }
  EXPECT_FALSE(Verify(ReadAll(other)));
}

// --- The target ---------------------------------------------------------------------------

TEST(InstallSteps, TargetThatCannotBeWritten) {
  testing_support::TempDir dir;
  install::PackageContents contents;
  contents.Files = {"Quillor.exe", "Common\\WrkData.FDB"};
  contents.Size = 1000;
  const String product = dir.File("MERVALDO\\Quillor_Pro");
  std::vector<String> inUse;
  auto check = [&] { return install::CheckProductFolder(product, contents, inUse); };
  EXPECT_EQ(check(), install::TargetCheck::Writable);

  // A file where a folder of the product must go.
  WriteAll(dir.File("MERVALDO"), "a file");
  EXPECT_EQ(check(), install::TargetCheck::Unwritable);
  os::RemoveFile(dir.File("MERVALDO"));

  // A folder where a file of the package goes.
  os::ForceDirectories(product + "\\Quillor.exe");
  EXPECT_EQ(check(), install::TargetCheck::Unwritable);
  os::RemoveDir(product + "\\Quillor.exe");

  // An earlier installation: its files, one of them read-only, are free to
  // be replaced until another program holds them; then each held one is
  // named, whether it shares reading or nothing.
  os::ForceDirectories(product + "\\Common");
  WriteAll(product + "\\Quillor.exe", "running");
  WriteAll(product + "\\Common\\WrkData.FDB", "working data");
  os::FileSetAttr(product + "\\Common\\WrkData.FDB", faReadOnly);
  EXPECT_EQ(check(), install::TargetCheck::Writable);
  EXPECT_TRUE(inUse.empty());
  const HANDLE program = CreateFileA((product + "\\Quillor.exe").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(program, INVALID_HANDLE_VALUE);
  EXPECT_EQ(check(), install::TargetCheck::InUse);
  EXPECT_EQ(inUse, std::vector<String>{product + "\\Quillor.exe"});
  const HANDLE data = CreateFileA((product + "\\Common\\WrkData.FDB").c_str(), GENERIC_READ, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(data, INVALID_HANDLE_VALUE);
  EXPECT_EQ(check(), install::TargetCheck::InUse);
  EXPECT_EQ(inUse, (std::vector<String>{product + "\\Quillor.exe", product + "\\Common\\WrkData.FDB"}));
  CloseHandle(data);
  CloseHandle(program);
  EXPECT_EQ(check(), install::TargetCheck::Writable);
  os::FileSetAttr(product + "\\Common\\WrkData.FDB", faNormal);

  // More than the disk holds.
  contents.Size = int64_t(1) << 62;
  EXPECT_EQ(check(), install::TargetCheck::Unwritable);
}

// How far the product folder may grow: up to the longest path the system
// opens (259 characters) for a file and for the archiver's temporary file
// beside it, up to 247 for the folder itself. Past it the target is
// refused before anything else is looked at.
TEST(InstallSteps, PathsBelowTheProductFolderStayWithinTheSystemsLimits) {
  install::PackageContents contents;
  contents.Files = {"Quillor.exe", "Common\\WrkData.FDB", "What is new - Quillor Pro 5.8 Build 1.TXT"};
  const String product(200, 'p');
  EXPECT_EQ(install::PathRoomBelow(product, contents), 259 - 200 - 42);
  contents.Files = {"a.b"};  // the temporary file "FC...tmp" is longer
  EXPECT_EQ(install::PathRoomBelow(product, contents), 259 - 200 - 15);
  contents.Files = {String(30, 'f') + "\\a"};
  EXPECT_EQ(install::PathRoomBelow(product, contents), 259 - 200 - 46);
  contents.Files.clear();
  EXPECT_EQ(install::PathRoomBelow(product, contents), 247 - 200);

  const String deep = String(250, 'x');
  std::vector<String> inUse;
  EXPECT_EQ(install::CheckProductFolder(deep, contents, inUse), install::TargetCheck::TooLong);
}

// Long unbroken runs of a message (paths) break after a backslash, or
// where they must; text with blanks is left to the box.
TEST(InstallSteps, MessagesWrapTheirLongPaths) {
  const struct {
    const char* text;
    size_t width;
    const char* wrapped;
  } cases[] = {
      {"short words only", 5, "short words only"},
      {"C:\\abc\\defg\\hij", 8, "C:\\abc\\\r\ndefg\\hij"},
      {"x C:\\abcdefghij", 6, "x C:\\\r\nabcdef\r\nghij"},
      {"Fichier :\r\nD:\\aa\\bb\\cc\\dd", 9, "Fichier :\r\nD:\\aa\\bb\\\r\ncc\\dd"},
  };
  for (const auto& c : cases) EXPECT_EQ(install::WrapLongRuns(c.text, c.width), c.wrapped) << c.text;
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
  EXPECT_TRUE(install::MakeWorkFolders(product));
  EXPECT_TRUE(os::DirectoryExists(product + "\\Files_Export"));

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
