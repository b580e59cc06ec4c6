// File names as the system spells them, into archives and out again: the
// stored form each system gives a name, the names each can extract, and
// where a drive, a colon or a trailing dot means something. Both sides of
// the OS seam run these (natively and under Wine).
#include <gtest/gtest.h>

#include <map>

#include "ArchiveTestUtil.h"

using namespace archive_test;
using testing_support::TempDir;

namespace {

// Names in UTF-8 (the source's literals are Windows-1252, hence the bytes).
const char* const kCafe = "caf\xC3\xA9.txt";
const char* const kEuro = "\xE2\x82\xAC" "uro.txt";
const char* const kGreek = "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1.txt";
const char* const kCjk = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt";
const char* const kEmoji = "\xF0\x9F\x98\x80.txt";

}  // namespace

TEST(ZANames, StoredNameFor) {
  struct Case {
    const char* file;
    const char* base;
    TZAStorePathMode mode;
    const char* stored;
  };
  const Case windows[] = {
      {"C:\\Data\\sub\\x.txt", "C:\\Data", spRelativePath, "sub/x.txt"},
      {"D:\\y.txt", "C:\\Data", spRelativePath, "y.txt"},
      {"sub\\x.txt", "C:\\Data", spRelativePath, "sub/x.txt"},
      {"..\\up.txt", "C:\\Data", spRelativePath, "up.txt"},
      {"C:\\Data\\sub\\x.txt", "C:\\Data", spNoPath, "x.txt"},
      {"C:\\Data\\sub\\x.txt", "C:\\Data", spFullPath, "Data/sub/x.txt"},
      {"C:\\Data\\sub\\x.txt", "C:\\Data", spFullPathWithDrive, "C:/Data/sub/x.txt"},
      {"\\\\srv\\share\\f.txt", "C:\\Data", spFullPath, "share/f.txt"},
      {"C:\\Data\\sub\\", "C:\\Data", spRelativePath, "sub"},
      {"C:\\Data\\sub\\.\\x.", "C:\\Data", spRelativePath, "sub/x"},  // Windows drops the dot
      {"c:\\data\\X.TXT", "C:\\Data", spRelativePath, "X.TXT"},
  };
  // No drives here: a colon and a trailing dot are part of a name.
  const Case posix[] = {
      {"/data/sub/x.txt", "/data", spRelativePath, "sub/x.txt"},
      {"sub/x.txt", "/data", spRelativePath, "sub/x.txt"},
      {"../up.txt", "/data", spRelativePath, "up.txt"},
      {"/data/sub/x.txt", "/data", spNoPath, "x.txt"},
      {"/data/sub/x.txt", "/data", spFullPath, "data/sub/x.txt"},
      {"a:b.txt", "/data", spRelativePath, "a:b.txt"},
      {"/data/C:/x.txt", "/data", spRelativePath, "C:/x.txt"},
      {"/data/sub/./trail.", "/data", spRelativePath, "sub/trail."},
      {"/data/sub/", "/data", spRelativePath, "sub"},
  };
  for (const Case& c : os::WindowsFileNames ? std::vector<Case>(std::begin(windows), std::end(windows))
                                            : std::vector<Case>(std::begin(posix), std::end(posix)))
    EXPECT_EQ(StoredNameFor(c.file, c.base, c.mode), c.stored) << c.file;
}

TEST(ZANames, OemCodePage) {
  bool exact = false;
  EXPECT_EQ(ZAUtf8ToOem("R\xC3\xA9sum\xC3\xA9 \xC3\x87\xC3\xA0 \xC3\xBC\xC3\xB1 \xCE\xA9", &exact),
            "R\x82sum\x82 \x80\x85 \x81\xA4 \xEA");
  EXPECT_TRUE(exact);
  EXPECT_EQ(ZAOemToUtf8("R\x82sum\x82 \xEA \xC9"), "R\xC3\xA9sum\xC3\xA9 \xCE\xA9 \xE2\x95\x94");
  EXPECT_EQ(ZAUtf8ToOem(kEuro, &exact), "?uro.txt");
  EXPECT_FALSE(exact);
}

// Files named in several scripts go into an archive and come out under the
// same names. Windows stores what its OEM code page holds in it and the
// rest in UTF-8, and cannot name files in scripts beyond Windows-1252;
// POSIX systems, whose names are UTF-8, store UTF-8 with flag bit 11, as
// other tools there expect.
TEST(ZANames, NamesOfTheSystemGoInAndComeOut) {
  struct Case {
    const char* utf8;
    const char* storedOnWindows;  // nullptr: no such file name there
    bool utf8FlagOnWindows;
  };
  const Case cases[] = {
      {"plain.txt", "plain.txt", false},
      {kCafe, "caf\x82.txt", false},
      {kEuro, kEuro, true},
      {kGreek, nullptr, false},
      {kCjk, nullptr, false},
      {kEmoji, nullptr, false},
  };
  TempDir tmp;
  os::CreateDir(tmp.File("src"));
  std::map<String, std::string> files;  // system name -> contents
  for (const Case& c : cases) {
    bool exact = false;
    const String name = os::FileNameFromUtf8(c.utf8, &exact);
    ASSERT_EQ(exact, !os::WindowsFileNames || c.storedOnWindows) << c.utf8;
    if (!exact) continue;
    files[name] = c.utf8;
    PutFile(tmp.File("src") + PathDelim + name, c.utf8);
  }
  {
    TZipArchiver zip(nullptr);
    zip.SetFileName(tmp.File("names.zip"));
    zip.SetBaseDir(tmp.File("src"));
    zip.OpenArchiveFile();
    zip.AddFiles("*.*");
    zip.CloseArchiveFile();
  }
  TZipArchiver zip(nullptr);
  zip.SetFileName(tmp.File("names.zip"));
  zip.OpenArchiveMode(ZAModeReadOnly);
  ASSERT_EQ(zip.FileCount(), int(files.size()));
  for (const Case& c : cases) {
    if (os::WindowsFileNames && !c.storedOnWindows) continue;
    const String name = os::FileNameFromUtf8(c.utf8);
    int index = -1;
    for (int i = 0; i < zip.FileCount(); ++i)
      if (zip.DirItem(i).Name == name) index = i;
    ASSERT_GE(index, 0) << c.utf8;
    const TDirItem& entry = zip.DirItem(index);
    const bool ascii = String(c.utf8) == "plain.txt";
    const bool flag = os::WindowsFileNames ? c.utf8FlagOnWindows : !ascii;
    EXPECT_EQ(entry.StoredName, os::WindowsFileNames ? c.storedOnWindows : c.utf8) << c.utf8;
    EXPECT_EQ((entry.Header.Flags & ZAFlagUtf8) != 0, flag) << c.utf8;
    EXPECT_EQ(ZAIsUnixHost(entry.Header.VersionMadeBy), !os::WindowsFileNames);
  }
  TempDir out;
  zip.SetBaseDir(out.Path());
  zip.ExtractFilesByMask("*.*");
  for (const auto& [name, data] : files) EXPECT_EQ(Content(out.File(name)), data) << data;
}

// An archive from elsewhere, its names in UTF-8: POSIX systems extract
// every one under its name, a colon and a trailing dot included; Windows
// refuses the names it cannot spell, and a colon, which it would take for
// a drive or a stream, saying so. A NUL, which ends a name for every
// system, is refused everywhere.
TEST(ZANames, NamesFromElsewhereComeOutAsTheSystemAllows) {
  const std::vector<std::string> names = {kCafe, kEuro, kGreek, kCjk, kEmoji, "a:b.txt", "C:/x.txt",
                                          "trail."};
  std::vector<CraftedEntry> entries;
  for (const std::string& n : names) {
    entries.push_back(Stored(n, n));
    entries.back().flags = ZAFlagUtf8;
  }
  const std::string nul("n\0ul.txt", 8);
  entries.push_back(Stored(nul, nul));
  // A backslash: a character in a name made on Unix, which Windows has no
  // place for; a separator in one made on DOS or Windows.
  entries.push_back(Stored("back\\slash.txt", "unix"));
  entries.back().madeBy = 3 << 8 | 20;
  entries.push_back(Stored("dos\\sep.txt", "dos"));
  TempDir tmp;
  PutBytes(tmp.File("in.zip"), BuildArchive(entries));
  std::map<String, int> refused;
  std::vector<String> messages;
  TZipArchiver zip(nullptr);
  zip.OnProcessFileFailure = [&](TObject*, const String& file, TZAProcessOperation, int native, int,
                                 const String& message, TZAAction& action) {
    refused[file] = native;
    messages.push_back(message);
    action = fxaIgnore;
  };
  zip.SetFileName(tmp.File("in.zip"));
  zip.SetBaseDir(tmp.File("out"));
  zip.OpenArchiveMode(ZAModeReadOnly);
  EXPECT_EQ(NativeErrorOf([&] { zip.ExtractFilesByMask("*.*"); }), -1);  // each refusal ignored
  EXPECT_FALSE(os::FileExists(tmp.File("out") + PathDelim + "n"));
  EXPECT_FALSE(os::DirectoryExists(tmp.File("out") + PathDelim + "back"));
  EXPECT_EQ(Content(tmp.File("out") + PathDelim + "dos" + PathDelim + "sep.txt"), "dos");
  if (!os::WindowsFileNames) {
    EXPECT_EQ(Content(tmp.File("out") + PathDelim + "back\\slash.txt"), "unix");
    EXPECT_EQ(refused, (std::map<String, int>{{nul, 61}}));
    for (const std::string& n : names) EXPECT_EQ(Content(tmp.File("out") + PathDelim + Slashed(n)), n);
    return;
  }
  const std::map<String, int> expected = {{Utf8ToAnsi(kGreek), 61}, {Utf8ToAnsi(kCjk), 61},
                                          {Utf8ToAnsi(kEmoji), 61}, {"a:b.txt", 64},
                                          {"C:\\x.txt", 64}, {nul, 61}, {"back\\slash.txt", 61}};
  EXPECT_EQ(refused, expected);
  EXPECT_NE(std::find(messages.begin(), messages.end(),
                      "Unknown error - Native error: 00064"),
            messages.end());
  EXPECT_EQ(Content(tmp.File("out\\") + Utf8ToAnsi(kCafe)), kCafe);
  EXPECT_EQ(Content(tmp.File("out\\") + Utf8ToAnsi(kEuro)), kEuro);
}

// A name the host gives in OnExtractFile is its own: it is taken below the
// base folder as it stands, a climb out of it and a rooted name included;
// one with a drive or two separators in a row (a network path) is used
// without the base folder, its folders made as for any entry. The same
// names read from an archive, which anyone may have written, are refused
// and write nothing.
TEST(ZANames, NamesTheHostGivesAreItsOwnAndTheArchivesAreHeld) {
  TempDir tmp;
  const String archive = tmp.File("names.zip");
  const String base = tmp.File("base") + PathDelim;
  const String d(1, PathDelim);
  // The test's folder by a name that leaves the base folder aside: with
  // its drive, or (without drives) after two separators.
  const String absolute = os::WindowsFileNames ? tmp.Path() : d + tmp.Path();
  struct Case {
    String name;
    const char* lands;  // below the test's folder
    int refused;        // the archive's same name: the code that refuses it, -1 for none
  };
  const Case cases[] = {
      {".." + d + "up.txt", "up.txt", 57},
      {"a" + d + ".." + d + ".." + d + "up2.txt", "up2.txt", 57},
      {d + "rooted" + d + "r.txt", "base/rooted/r.txt", 57},
      {absolute + "abs" + d + "x.txt", "abs/x.txt", os::WindowsFileNames ? 64 : 57},
      // Taken from the current folder, the test's.
      {"dd" + d + d + "n.txt", "dd/n.txt", -1},
      {"sub" + d + "n.txt", "base/sub/n.txt", -1},
  };
  // The archive's hostile entries come first: one written anywhere would
  // keep the host's entry from replacing it.
  std::vector<CraftedEntry> entries;
  std::map<String, String> hostNames;
  std::vector<std::pair<String, int>> expectedRefusals;
  for (const Case& c : cases) {
    if (c.refused < 0) continue;
    entries.push_back(Stored(ZAEntryForm(c.name), "archive"));
    expectedRefusals.emplace_back(c.name, c.refused);
  }
  for (const Case& c : cases) {
    const String entry = "host" + IntToStr(int(hostNames.size())) + ".txt";
    hostNames[entry] = c.name;
    entries.push_back(Stored(entry, "host"));
  }
  PutBytes(archive, BuildArchive(entries));

  const String cwd = os::GetCurrentDir();
  ASSERT_TRUE(os::SetCurrentDir(tmp.Path()));
  std::vector<std::pair<String, int>> refusals;
  TZipArchiver zip(nullptr);
  zip.OnExtractFile = [&](TObject*, String& name, uint32_t&, const String&) {
    const auto renamed = hostNames.find(name);
    if (renamed != hostNames.end()) name = renamed->second;
  };
  zip.OnProcessFileFailure = [&](TObject*, const String& file, TZAProcessOperation, int native, int,
                                 const String&, TZAAction& action) {
    refusals.emplace_back(file, native);
    action = fxaIgnore;
  };
  zip.SetFileName(archive);
  zip.SetBaseDir(base);
  zip.OpenArchiveMode(ZAModeReadOnly);
  const int native = NativeErrorOf([&] { zip.ExtractFilesByMask("*.*"); });
  zip.CloseArchiveFile();
  os::SetCurrentDir(cwd);

  EXPECT_EQ(native, -1);  // each refusal ignored
  EXPECT_EQ(refusals, expectedRefusals);
  std::set<String> written = {"names.zip", "base", "base/sub", "base/rooted", "abs", "dd"};
  for (const Case& c : cases) {
    EXPECT_EQ(Content(Slashed(tmp.File(c.lands))), "host") << c.name;
    written.insert(c.lands);
  }
  EXPECT_EQ(ListTree(tmp.Path()), written);
}
