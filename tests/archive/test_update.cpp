// Update mode and commit: adding, replacing, deleting, renaming and moving
// entries of an archive on disk, what a commit leaves untouched, and that a
// cancelled, aborted or failed commit leaves the archive byte for byte as it
// was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>

#include "ArchiveTestUtil.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

using namespace archive_test;
using testing_support::TempDir;

namespace {

struct Fixture {
  TempDir dir;
  String archive = dir.File("u.zip");

  String Put(const String& name, const std::string& data) {
    PutFile(dir.File(name), data);
    return dir.File(name);
  }
  static std::string Text(const char* word, int lines) {
    std::string s;
    for (int i = 0; i < lines; ++i) s += Format("%s %d\n", {word, i});
    return s;
  }
  // An archive of a.txt .. e.txt.
  void Make(TZipArchiver& zip) {
    for (const char* n : {"a", "b", "c", "d", "e"}) Put(String(n) + ".txt", Text(n, 500));
    zip.SetFileName(archive);
    zip.SetBaseDir(dir.Path());
    zip.OpenArchiveFile();
    zip.AddFiles("?.txt");
    zip.CloseArchiveFile();
  }
  // name -> decoded contents, in directory order.
  std::vector<std::pair<String, std::string>> Contents() {
    TZipArchiver zip(nullptr);
    zip.SetFileName(archive);
    zip.OpenArchiveMode(ZAModeReadOnly);
    std::vector<std::pair<String, std::string>> out;
    for (int i = 0; i < zip.FileCount(); ++i) out.emplace_back(zip.DirItem(i).Name, Decode(zip, i));
    return out;
  }
};

}  // namespace

// OpenArchiveFile takes the archive for reading and writing and lets others
// only read it (mode 34); an archive it cannot take so opens read-only
// (mode 64): it lists and decodes, and refuses updates.
TEST(ZAUpdate, ArchiveIsHeldForWritingDenyingOthersWrite) {
  Fixture f;
  {
    TZipArchiver maker(nullptr);
    f.Make(maker);
  }
  const auto before = f.Contents();
  TZipArchiver zip(nullptr);
  zip.SetFileName(f.archive);
  zip.SetBaseDir(f.dir.Path());
  zip.OpenArchiveFile();
#ifdef _WIN32
  // Windows enforces the share mode: nobody else writes the file now...
  const THandle writer = os::FileOpen(f.archive, fmOpenReadWrite | fmShareDenyNone);
  EXPECT_EQ(writer, InvalidHandle);
  if (writer != InvalidHandle) os::FileClose(writer);
#endif
  // ...but anyone may read it: a second archiver lists and decodes it.
  {
    TZipArchiver reader(nullptr);
    reader.SetFileName(f.archive);
    reader.SetBaseDir(f.dir.Path());
    reader.OpenArchiveFile();
    ASSERT_EQ(reader.FileCount(), 5);
    EXPECT_EQ(Decode(reader, 2), before[2].second);
#ifdef _WIN32
    // It could only read: an update is refused.
    EXPECT_EQ(NativeErrorOf([&] { reader.AddFiles("a.txt"); }), 32);
#endif
  }
#ifdef _WIN32
  // Asked for reading and writing, an archive that another holds so is
  // not opened at all: "Cannot open file".
  {
    TZipArchiver writer(nullptr);
    writer.SetFileName(f.archive);
    EXPECT_EQ(NativeErrorOf([&] { writer.OpenArchiveMode(ZAModeReadWrite); }), 33);
    EXPECT_FALSE(writer.Active());
  }
#endif
  // Held from the open on, the archive takes the update in place.
  f.Put("f.txt", "new");
  zip.AddFiles("f.txt");
  zip.CloseArchiveFile();
  const auto after = f.Contents();
  ASSERT_EQ(after.size(), 6u);
  EXPECT_EQ(after[5], (std::pair<String, std::string>{"f.txt", "new"}));
}

TEST(ZAUpdate, AddReplaceDeleteRenameRoundTrip) {
  Fixture f;
  TZipArchiver zip(nullptr);
  f.Make(zip);
  f.Put("b.txt", "b replaced");
  f.Put("new.txt", Fixture::Text("new", 100));

  zip.OpenArchiveFile();
  zip.BeginUpdate();
  zip.DeleteItemAt(3);              // d.txt
  zip.AddFiles("b.txt");            // same name: replaced in place
  zip.RenameItem(0, "docs/a.txt");  // a.txt
  zip.AddFiles("new.txt");
  zip.CloseArchiveFile();

  const std::vector<std::pair<String, std::string>> want = {
      {"docs/a.txt", Fixture::Text("a", 500)},
      {"b.txt", "b replaced"},
      {"c.txt", Fixture::Text("c", 500)},
      {"e.txt", Fixture::Text("e", 500)},
      {"new.txt", Fixture::Text("new", 100)}};
  EXPECT_EQ(f.Contents(), want);
}

// A commit that adds many entries, large ones among them, gives the archive
// byte for byte that adding them one at a time gives, and a large file's
// data are those the same bytes make from a stream. Every entry is deflated
// at a mode above 0, random bytes too (they come out a little larger), and
// decodes right.
TEST(ZAUpdate, ManyEntriesAddedAtOnceGiveTheSameArchive) {
  Fixture f;
  std::mt19937 rng(8);
  std::vector<std::pair<String, std::string>> files;
  os::CreateDir(f.dir.File("src"));
  for (int i = 0; i < 30; ++i) {
    std::string data(i == 7 ? (5 << 20) : i == 8 ? (6 << 20) + 12345 : size_t(rng() % 200000), '\0');
    for (char& c : data) c = i % 3 == 1 ? char(rng()) : char('a' + rng() % 5);
    files.emplace_back(Format("f%.2d.dat", {i}), data);
    const String source = f.Put("src" + String(1, PathDelim) + files.back().first, data);
    if (i % 2 == 0) {
      ASSERT_TRUE(os::FileSetModTime(source, 1636106400));
    }
  }
  {
    TZipArchiver zip(nullptr);
    zip.SetFileName(f.dir.File("all.zip"));
    zip.SetBaseDir(f.dir.File("src"));
    zip.SetCompressionMode(6);
    zip.OpenArchiveFile();
    zip.AddFiles("*");
    zip.CloseArchiveFile();
  }
  for (const auto& [name, data] : files) {
    TZipArchiver zip(nullptr);
    zip.SetFileName(f.dir.File("one.zip"));
    zip.SetBaseDir(f.dir.File("src"));
    zip.SetCompressionMode(6);
    zip.OpenArchiveFile();
    zip.AddFiles(name);
    zip.CloseArchiveFile();
  }
  EXPECT_TRUE(GetFile(f.dir.File("all.zip")) == GetFile(f.dir.File("one.zip")));
  TZipArchiver zip(nullptr);
  zip.SetFileName(f.dir.File("all.zip"));
  zip.OpenArchiveMode(ZAModeReadOnly);
  ASSERT_EQ(zip.FileCount(), int(files.size()));
  for (int i = 0; i < zip.FileCount(); ++i) {
    const TDirItem& item = zip.DirItem(i);
    SCOPED_TRACE(item.Name);
    EXPECT_EQ(item.Header.Method, item.UncompressedSize ? 8 : 0);
    if (i % 3 == 1 && item.UncompressedSize) {
      EXPECT_GT(item.CompressedSize, item.UncompressedSize);
    }
    EXPECT_TRUE(Decode(zip, i) == files[size_t(i)].second);
  }
  {
    TZipArchiver streamed(nullptr);
    streamed.SetFileName(f.dir.File("streamed.zip"));
    streamed.SetCompressionMode(6);
    streamed.OpenArchiveFile();
    streamed.AddFromStream(files[8].first, new TStringStream(files[8].second), true);
    streamed.CloseArchiveFile();
  }
  // The entry's data as they lie in each archive.
  const auto data = [&](const String& archive) {
    TZipArchiver z(nullptr);
    z.SetFileName(f.dir.File(archive));
    z.OpenArchiveMode(ZAModeReadOnly);
    int index = 0;
    while (index < z.FileCount() - 1 && z.DirItem(index).Name != files[8].first) ++index;
    const TDirItem& item = z.DirItem(index);
    const Bytes whole = GetFile(f.dir.File(archive));
    const size_t at = size_t(item.LocalHeaderOffset) + TZALocalHeader::Size + item.StoredName.size();
    return Bytes(whole.begin() + std::ptrdiff_t(at), whole.begin() + std::ptrdiff_t(at + item.CompressedSize));
  };
  const Bytes fromFile = data("all.zip"), fromStream = data("streamed.zip");
  EXPECT_LT(fromFile.size(), files[8].second.size() / 2);
  EXPECT_TRUE(fromFile == fromStream);
}

// Unchanged entries are copied through a window of the old archive and
// gathered into large writes: entries that straddle the window's edges
// come through whole, with their Zip64 extra where they have one, and a
// new entry, written straight to the file after gathered copies, lands
// behind them.
TEST(ZAUpdate, CopiedEntriesCrossTheReadWindow) {
  for (const TZip64Mode mode : {zmAuto, zmAlways}) {
    SCOPED_TRACE(int(mode));
    Fixture f;
    std::mt19937 rng(3);
    std::vector<std::pair<String, std::string>> want;
    {
      TZipArchiver zip(nullptr);
      zip.SetFileName(f.archive);
      zip.SetZip64Mode(mode);
      zip.OpenArchiveFile();
      // About 2 MB of random bytes, stored as they are.
      for (int i = 0; i < 60; ++i) {
        std::string data(size_t(20000 + rng() % 30000), '\0');
        for (char& c : data) c = char(rng());
        const String name = Format("e%.2d.bin", {i});
        zip.AddFromStream(name, new TStringStream(data), true);
        if (i > 0) want.emplace_back(name, data);
      }
      zip.CloseArchiveFile();
    }
    f.Put("new.txt", Fixture::Text("new", 100));
    TZipArchiver zip(nullptr);
    zip.SetFileName(f.archive);
    zip.SetBaseDir(f.dir.Path());
    zip.SetZip64Mode(mode);
    zip.OpenArchiveFile();
    zip.BeginUpdate();
    zip.DeleteItemAt(0);
    zip.AddFiles("new.txt");
    zip.CloseArchiveFile();
    want.emplace_back("new.txt", Fixture::Text("new", 100));
    EXPECT_EQ(f.Contents(), want);
  }
}

// Two entries of one name (another tool wrote them) behind a change: each
// is copied with its own data, not the first one's twice.
TEST(ZAUpdate, EntriesOfOneNameKeepTheirOwnData) {
  for (const bool rename : {false, true}) {
    SCOPED_TRACE(rename ? "rename in front" : "delete in front");
    Fixture f;
    PutBytes(f.archive, BuildArchive({Stored("x.txt", "ex"), Stored("a.txt", "first a"),
                                      Stored("a.txt", "second a, longer")}));
    TZipArchiver zip(nullptr);
    zip.SetFileName(f.archive);
    zip.OpenArchiveFile();
    zip.BeginUpdate();
    if (rename)
      zip.RenameItem(0, "y.txt");
    else
      zip.DeleteItemAt(0);
    zip.CloseArchiveFile();
    std::vector<std::pair<String, std::string>> want = {{"a.txt", "first a"}, {"a.txt", "second a, longer"}};
    if (rename) want.insert(want.begin(), {"y.txt", "ex"});
    EXPECT_EQ(f.Contents(), want);
  }
}

// An archive named through a symbolic link: the commit replaces the file
// the link leads to, and the link stays a link to it.
TEST(ZAUpdate, ArchiveNamedThroughALinkUpdatesTheFileItLeadsTo) {
  Fixture f;
  TZipArchiver made(nullptr);
  f.Make(made);
  const String link = f.dir.File("link.zip");
#ifdef _WIN32
  ::CreateSymbolicLinkA(link.c_str(), f.archive.c_str(), 0);
#else
  ::symlink(f.archive.c_str(), link.c_str());
#endif
  if (!os::FileExists(link) || os::RealPath(link) != os::RealPath(f.archive)) GTEST_SKIP() << "no symbolic links here";
  f.Put("new.txt", "new");
  TZipArchiver zip(nullptr);
  zip.SetFileName(link);
  zip.SetBaseDir(f.dir.Path());
  zip.OpenArchiveFile();
  zip.AddFiles("new.txt");
  zip.CloseArchiveFile();
  EXPECT_EQ(os::RealPath(link), os::RealPath(f.archive));  // still the link
  const auto contents = f.Contents();
  ASSERT_EQ(contents.size(), 6u);
  EXPECT_EQ(contents.back().first, "new.txt");
}

// Links on disk go in as what they lead to, as their sources are opened:
// a link to a file as a plain entry with the file's contents, a link to a
// folder as a folder with what it holds; no entry is a link.
TEST(ZAUpdate, LinksOnDiskGoInAsWhatTheyLeadTo) {
  Fixture f;
  const String src = f.dir.File("src") + PathDelim;
  ASSERT_TRUE(os::ForceDirectories(src + "sub"));
  PutFile(src + "sub" + PathDelim + "real.txt", "hi");
#ifdef _WIN32
  ::CreateSymbolicLinkA((src + "rel").c_str(), (src + "sub\\real.txt").c_str(), 0);
  ::CreateSymbolicLinkA((src + "dirlink").c_str(), (src + "sub").c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY);
#else
  ::symlink("sub/real.txt", (src + "rel").c_str());
  ::symlink("sub", (src + "dirlink").c_str());
#endif
  // Wine may report a link made that cannot be gone through.
  const auto readable = [](const String& name) {
    try {
      return Content(name) == "hi";
    } catch (const Exception&) {
      return false;
    }
  };
  if (!readable(src + "rel") || !readable(src + Slashed("dirlink/real.txt"))) GTEST_SKIP() << "no symbolic links here";
  TZipArchiver zip(nullptr);
  zip.SetFileName(f.archive);
  zip.SetBaseDir(src);
  zip.OpenArchiveFile();
  zip.AddFiles("*");
  zip.CloseArchiveFile();
  zip.OpenArchiveMode(ZAModeReadOnly);
  std::map<String, std::string> got;
  for (int i = 0; i < zip.FileCount(); ++i) {
    const TDirItem& item = zip.DirItem(i);
    EXPECT_NE((item.Header.ExternalAttributes >> 16) & ZAUnixFileType, 0120000u) << item.Name;
    got[item.Name] = item.IsFolder() ? "" : Decode(zip, i);
  }
  EXPECT_EQ(got, (std::map<String, std::string>{
                     {"dirlink/", ""}, {"dirlink/real.txt", "hi"}, {"rel", "hi"}, {"sub/", ""}, {"sub/real.txt", "hi"}}));
}

// The per-entry loop deletes and updates the selected entries too: entries
// deleted one after the other are all gone (each next one moves into the
// place of the last), and an update takes the file's new contents.
TEST(ZAUpdate, SelectedEntriesAreDeletedOrUpdatedByTheLoop) {
  Fixture f;
  {
    TZipArchiver zip(nullptr);
    f.Make(zip);
  }
  f.Put("c.txt", "changed");
  {
    TZipArchiver zip(nullptr);
    zip.SetFileName(f.archive);
    zip.SetBaseDir(f.dir.Path());
    zip.OpenArchiveFile();
    zip.SelectItemsByMask("c.txt");
    zip.BeginUpdate();
    zip.ProcessSelectedItems(poUpdate);
    zip.CloseArchiveFile();
  }
  auto contents = f.Contents();
  ASSERT_EQ(contents.size(), 5u);
  EXPECT_EQ(contents[2], (std::pair<String, std::string>("c.txt", "changed")));
  EXPECT_EQ(contents[3].second, Fixture::Text("d", 500));

  TZipArchiver zip(nullptr);
  zip.SetFileName(f.archive);
  zip.OpenArchiveFile();
  zip.SelectItemsByMask("*", ZADefaultSearchAttr, "a.txt");
  // Outside update mode each entry fails with 22 and stays.
  std::vector<std::pair<String, int>> failures;
  zip.OnProcessFileFailure = [&](TObject*, const String& name, TZAProcessOperation operation, int native, int,
                                 const String&, TZAAction& action) {
    EXPECT_EQ(operation, poDelete);
    failures.emplace_back(name, native);
    action = fxaIgnore;
  };
  zip.ProcessSelectedItems(poDelete);
  EXPECT_FALSE(zip.InUpdate());
  EXPECT_EQ(failures, (std::vector<std::pair<String, int>>{{"b.txt", 22}, {"c.txt", 22}, {"d.txt", 22}, {"e.txt", 22}}));
  EXPECT_EQ(zip.FileCount(), 5);
  zip.BeginUpdate();
  zip.ProcessSelectedItems(poDelete);
  zip.CloseArchiveFile();
  contents = f.Contents();
  ASSERT_EQ(contents.size(), 1u);
  EXPECT_EQ(contents[0].first, "a.txt");
}

// In an update too the base folder is worked out for each entry once the
// host has confirmed it: each entry is read from below the BaseDir that
// OnConfirmProcessFile set for it.
TEST(ZAUpdate, EachEntryIsReadBelowTheBaseFolderSetWhenItWasConfirmed) {
  Fixture f;
  {
    TZipArchiver zip(nullptr);
    f.Make(zip);
  }
  f.Put("a.txt", "a beside the archive");
  f.Put("b.txt", "b beside the archive");
  os::CreateDir(f.dir.File("one"));
  os::CreateDir(f.dir.File("two"));
  f.Put(Slashed("one/a.txt"), "a from one");
  f.Put(Slashed("two/b.txt"), "b from two");
  const std::map<String, String> bases = {{"a.txt", f.dir.File("one")}, {"b.txt", f.dir.File("two")}};
  TZipArchiver zip(nullptr);
  zip.SetFileName(f.archive);
  zip.SetBaseDir(f.dir.Path());
  zip.OnConfirmProcessFile = [&](TObject*, const String& name, TZAProcessOperation, bool& confirm) {
    const auto base = bases.find(name);
    confirm = base != bases.end();
    if (confirm) zip.SetBaseDir(base->second);
  };
  zip.OpenArchiveFile();
  zip.SelectItemsByMask("*");
  zip.BeginUpdate();
  zip.ProcessSelectedItems(poUpdate);
  zip.CloseArchiveFile();
  const auto contents = f.Contents();
  ASSERT_EQ(contents.size(), 5u);
  EXPECT_EQ(contents[0], (std::pair<String, std::string>("a.txt", "a from one")));
  EXPECT_EQ(contents[1], (std::pair<String, std::string>("b.txt", "b from two")));
  EXPECT_EQ(contents[2].second, Fixture::Text("c", 500));
}

// Updating from disk with ReplaceReadOnly off leaves a read-only entry as
// it is; a read-only file on disk is no reason to: the entry is what is
// replaced.
TEST(ZAUpdate, ReadOnlyEntriesStayWhenUpdatingWithoutReplaceReadOnly) {
  const struct {
    bool readOnlyEntry, readOnlyFile, replaceReadOnly, updated;
  } cases[] = {{false, false, false, true}, {true, false, false, false}, {false, true, false, true},
               {true, true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Format("entry %d file %d replace %d", {int(c.readOnlyEntry), int(c.readOnlyFile),
                                                        int(c.replaceReadOnly)}));
    Fixture f;
    const String source = f.Put("c.txt", "old");
    if (c.readOnlyEntry) {
      ASSERT_TRUE(os::FileSetAttr(source, faReadOnly | faArchive));
    }
    {
      TZipArchiver zip(nullptr);
      zip.SetFileName(f.archive);
      zip.SetBaseDir(f.dir.Path());
      zip.OpenArchiveFile();
      zip.AddFiles("c.txt");
      zip.CloseArchiveFile();
    }
    os::FileSetAttr(source, faArchive);
    f.Put("c.txt", "new");
    if (c.readOnlyFile) {
      ASSERT_TRUE(os::FileSetAttr(source, faReadOnly | faArchive));
    }
    TZipArchiver zip(nullptr);
    zip.SetFileName(f.archive);
    zip.SetBaseDir(f.dir.Path());
    zip.Options().SetReplaceReadOnly(c.replaceReadOnly);
    zip.OpenArchiveFile();
    zip.SelectItemsByMask("c.txt");
    zip.BeginUpdate();
    zip.ProcessSelectedItems(poUpdate);
    zip.CloseArchiveFile();
    os::FileSetAttr(source, faArchive);
    EXPECT_EQ(f.Contents(), (std::vector<std::pair<String, std::string>>{{"c.txt", c.updated ? "new" : "old"}}));
  }
}

// An archive may name files outside the base folder. Updating, freshening,
// testing and deleting by the library never reads or writes one: each
// hostile entry is refused on its own with the extraction's error, the
// others go on, and the files outside stay as they were.
TEST(ZAUpdate, HostileNamesReadNothingOutsideTheBaseFolder) {
  TempDir tmp;
  const String base = tmp.File("base") + PathDelim;
  const String outside = tmp.File("outside") + PathDelim;
  os::CreateDir(ExcludeTrailingPathDelimiter(base));
  os::CreateDir(ExcludeTrailingPathDelimiter(outside));
  PutFile(outside + "x", "outside");
  PutFile(base + "good.txt", "good, new");
  // The outside file by its absolute path, with and without its drive.
  const String absolute = ZAEntryForm(outside + "x");
  const bool hasDrive = ZAHasDrive(absolute);
  const String rooted = hasDrive ? absolute.substr(2) : absolute;
  struct Row {
    String name;
    int refusal;  // the native code, or -1 where the system reads a plain name below the base
  };
  std::vector<Row> rows = {
      {"../outside/x", zeNameLeavesBase},
      {"good/../../outside/x", zeNameLeavesBase},
      {rooted, zeNameLeavesBase},
      {hasDrive ? absolute : String("C:\\x"), os::WindowsFileNames ? zeNameHasColon : -1},
      {"\\\\server\\x", os::WindowsFileNames ? zeNameLeavesBase : -1},
      {"\\x", os::WindowsFileNames ? zeNameLeavesBase : -1},
  };
#ifndef _WIN32
  // A folder of the base that is a link to the outside.
  ASSERT_EQ(::symlink(ExcludeTrailingPathDelimiter(outside).c_str(), (base + "out").c_str()), 0);
  rows.push_back({"out/x", zeNameLeavesBase});
#endif
  std::vector<CraftedEntry> entries = {Stored("good.txt", "good, old")};
  for (const Row& row : rows) entries.push_back(Stored(row.name, "kept"));
  const String archive = tmp.File("hostile.zip");
  PutBytes(archive, BuildArchive(entries));
  const std::set<String> treeBefore = ListTree(tmp.Path());

  // Freshening takes files newer than their entries: the entry is the older.
  for (const TZAOverwriteMode mode : {omAlways, omIfOlder}) {
    SCOPED_TRACE(mode == omAlways ? "update" : "freshen");
    PutBytes(archive, BuildArchive(entries));
    TZipArchiver zip(nullptr);
    zip.SetFileName(archive);
    zip.SetBaseDir(base);
    zip.Options().SetOverwriteMode(mode);
    std::map<String, int> refused;
    zip.OnProcessFileFailure = [&](TObject*, const String& name, TZAProcessOperation, int native, int,
                                   const String& message, TZAAction& action) {
      refused[ZAEntryForm(name)] = native;
      EXPECT_EQ(message, Format("Unknown error - Native error: %.5d", {native}));
      action = fxaIgnore;
    };
    zip.OpenArchiveFile();
    zip.SelectItemsByMask("*");
    zip.BeginUpdate();
    EXPECT_EQ(NativeErrorOf([&] { zip.ProcessSelectedItems(poUpdate); }), -1);
    zip.CloseArchiveFile();
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      const auto it = refused.find(ZAEntryForm(ZASystemName(row.name)));
      EXPECT_EQ(it == refused.end() ? -1 : it->second, row.refusal);
    }
    zip.OpenArchiveMode(ZAModeReadOnly);
    ASSERT_EQ(zip.FileCount(), int(entries.size()));
    EXPECT_EQ(Decode(zip, 0), "good, new");  // the others went on
    for (int i = 1; i < zip.FileCount(); ++i) EXPECT_EQ(Decode(zip, i), "kept") << zip.DirItem(i).Name;
    zip.SelectItemsByMask("*");
    zip.ProcessSelectedItems(poTest);
    zip.CloseArchiveFile();
  }

  TZipArchiver zip(nullptr);
  zip.SetFileName(archive);
  zip.SetBaseDir(base);
  zip.OpenArchiveFile();
  zip.SelectItemsByMask("*", ZADefaultSearchAttr, "good.txt");
  zip.BeginUpdate();
  zip.ProcessSelectedItems(poDelete);
  zip.CloseArchiveFile();
  zip.OpenArchiveMode(ZAModeReadOnly);
  ASSERT_EQ(zip.FileCount(), 1);
  EXPECT_EQ(zip.DirItem(0).Name, "good.txt");
  zip.CloseArchiveFile();

  EXPECT_EQ(Content(outside + "x"), "outside");
  EXPECT_EQ(ListTree(tmp.Path()), treeBefore);
}

// Entries whose data come from streams: one the caller keeps (read from
// where it stood, and put back there), one handed over, and a folder.
TEST(ZAUpdate, EntriesFromStreams) {
  Fixture f;
  const std::string text = Fixture::Text("stream", 300);
  TStringStream kept("skipped:" + text);
  kept.Seek(8, soBeginning);
  TZipArchiver zip(nullptr);
  zip.SetFileName(f.archive);
  zip.OpenArchiveFile();
  zip.AddFromStream("in\\kept.txt", &kept, false);
  zip.AddFromStream("given.txt", new TStringStream("given"), true);
  zip.AddFromStream("empty/", new TStringStream(""), true);
  zip.CloseArchiveFile();
  EXPECT_EQ(kept.Position(), 8);
  using C = std::vector<std::pair<String, std::string>>;
  EXPECT_EQ(f.Contents(), (C{{"in/kept.txt", text}, {"given.txt", "given"}, {"empty/", ""}}));
}

TEST(ZAUpdate, ACommitKeepsTheBytesInFrontOfTheFirstChange) {
  Fixture f;
  TZipArchiver zip(nullptr);
  f.Make(zip);
  const Bytes before = GetFile(f.archive);
  zip.OpenArchiveFile();
  const uint64_t lastAt = zip.DirItem(4).LocalHeaderOffset;
  zip.BeginUpdate();
  f.Put("e.txt", "changed");
  zip.ReplaceItemFromFile(4, f.dir.File("e.txt"));
  zip.CloseArchiveFile();
  const Bytes after = GetFile(f.archive);
  ASSERT_GT(after.size(), lastAt);
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + long(lastAt), after.begin()));
  EXPECT_EQ(f.Contents().back(), (std::pair<String, std::string>{"e.txt", "changed"}));
}

TEST(ZAUpdate, RenameRewritesOnlyTheLocalName) {
  Fixture f;
  TZipArchiver zip(nullptr);
  f.Make(zip);
  zip.OpenArchiveFile();
  const TDirItem old = zip.DirItem(1);
  const Bytes before = GetFile(f.archive);
  zip.RenameItem(1, "bee.txt");
  zip.CloseArchiveFile();

  zip.OpenArchiveMode(ZAModeReadOnly);
  const TDirItem& renamed = zip.DirItem(1);
  EXPECT_EQ(renamed.Name, "bee.txt");
  EXPECT_EQ(renamed.Header.Crc, old.Header.Crc);
  const Bytes after = GetFile(f.archive);
  const size_t oldData = size_t(old.LocalHeaderOffset) + 30 + 5;
  const size_t newData = size_t(renamed.LocalHeaderOffset) + 30 + 7;
  EXPECT_TRUE(std::equal(before.begin() + long(oldData),
                         before.begin() + long(oldData + old.CompressedSize),
                         after.begin() + long(newData)));
  EXPECT_EQ(std::string(after.begin() + long(renamed.LocalHeaderOffset) + 30,
                        after.begin() + long(newData)),
            "bee.txt");
  EXPECT_EQ(Decode(zip, 1), Fixture::Text("b", 500));
}

// Cancelling in the progress of the third of five new entries, with
// replaced and deleted entries in front, leaves the archive as it was; so
// does an abort after a failed entry.
TEST(ZAUpdate, CancelOrAbortLeavesTheArchiveByteIdentical) {
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "cancel" : "abort");
    Fixture f;
    TZipArchiver zip(nullptr);
    f.Make(zip);
    const Bytes before = GetFile(f.archive);
    for (int i = 0; i < 5; ++i) f.Put(Format("n%d.dat", {i}), Fixture::Text("n", 50 + i));
    int started = 0;
    zip.OnFileProgress = [&](TObject*, const String&, double, TZAProcessOperation,
                             TZAProgressPhase phase, bool& stop) {
      if (phase == ppStart && ++started == 4 && cancel) stop = true;  // 1 replaced + 3rd new
    };
    int failures = 0;
    zip.OnProcessFileFailure = [&](TObject*, const String&, TZAProcessOperation, int, int,
                                   const String&, TZAAction& action) {
      ++failures;
      action = fxaAbort;
    };
    zip.OpenArchiveFile();
    zip.BeginUpdate();
    f.Put("b.txt", "other b");
    zip.AddFiles("b.txt");
    zip.DeleteItemAt(2);
    zip.AddFiles("n?.dat");
    if (!cancel) os::RemoveFile(f.dir.File("n2.dat"));
    zip.CommitUpdates();
    // The directory in memory is the one on disk again: every entry,
    // moved by the commit before it was rolled back, reads from its place.
    ASSERT_EQ(zip.FileCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Decode(zip, i), Fixture::Text(String(1, char('a' + i)).c_str(), 500));
    zip.CloseArchiveFile();
    EXPECT_EQ(GetFile(f.archive), before);
    EXPECT_EQ(failures, cancel ? 0 : 1);
  }
}

TEST(ZAUpdate, IgnoredFailureKeepsTheOldCopyOrDropsTheNewEntry) {
  Fixture f;
  TZipArchiver zip(nullptr);
  f.Make(zip);
  zip.OnProcessFileFailure = [&](TObject*, const String&, TZAProcessOperation, int, int,
                                 const String&, TZAAction& action) { action = fxaIgnore; };
  zip.OpenArchiveFile();
  f.Put("x.txt", "x");
  zip.AddFiles("c.txt");  // replaced, but its source goes away
  zip.AddFiles("x.txt");  // new, and its source goes away
  os::RemoveFile(f.dir.File("c.txt"));
  os::RemoveFile(f.dir.File("x.txt"));
  zip.CloseArchiveFile();
  const auto contents = f.Contents();
  ASSERT_EQ(contents.size(), 5u);
  EXPECT_EQ(contents[2], (std::pair<String, std::string>{"c.txt", Fixture::Text("c", 500)}));
}

TEST(ZAUpdate, MovedSourcesAreDeletedAfterTheCommit) {
  Fixture f;
  TZipArchiver zip(nullptr);
  f.Make(zip);
  f.Put("m.txt", "moved");
  zip.OpenArchiveFile();
  zip.MoveFiles("m.txt");
  EXPECT_TRUE(os::FileExists(f.dir.File("m.txt")));
  zip.CloseArchiveFile();
  EXPECT_FALSE(os::FileExists(f.dir.File("m.txt")));
  EXPECT_EQ(f.Contents().back(), (std::pair<String, std::string>{"m.txt", "moved"}));
}

TEST(ZAUpdate, GuardsOfTheUpdateOperations) {
  Fixture f;
  TZipArchiver zip(nullptr);
  f.Make(zip);
  zip.OpenArchiveFile();
  EXPECT_EQ(NativeErrorOf([&] { zip.DeleteItemAt(0); }), 22);
  EXPECT_EQ(NativeErrorOf([&] { zip.ReplaceItemFromFile(0, f.dir.File("a.txt")); }), 25);
  zip.BeginUpdate();
  EXPECT_EQ(NativeErrorOf([&] { zip.DeleteItemAt(5); }), 21);
  EXPECT_EQ(NativeErrorOf([&] { zip.ReplaceItemFromFile(-1, f.dir.File("a.txt")); }), 24);
  zip.CancelUpdateMode();
  zip.CloseArchiveFile();

  // A read-only archive cannot be updated, and the close reports it.
  zip.OpenArchiveMode(ZAModeReadOnly);
  EXPECT_EQ(NativeErrorOf([&] { zip.BeginUpdate(); }), 32);
  EXPECT_EQ(NativeErrorOf([&] { zip.CommitUpdates(); }), -1);  // nothing pending
  zip.CloseArchiveFile();
}

// More than 65534 entries need Zip64 end records: with Zip64 disabled the
// commit fails, is rolled back, and the close reports it; with Zip64 on
// every entry comes back.
TEST(ZAUpdate, SeventyThousandEntries) {
#ifdef _WIN32
  GTEST_SKIP() << "70000 files take minutes to create under Wine; the host run covers this";
#endif
  Fixture f;
  const int count = 70000;
  os::CreateDir(f.dir.File("many"));
  for (int i = 0; i < count; ++i)
    PutFile(f.dir.File("many") + PathDelim + Format("%.5d", {i}), Format("%d", {i}));
  TZipArchiver zip(nullptr);
  zip.SetFileName(f.archive);
  zip.SetBaseDir(f.dir.Path());
  zip.OpenArchiveFile();
  zip.AddFiles("many");
  EXPECT_EQ(NativeErrorOf([&] { zip.CloseArchiveFile(); }), 43);
  EXPECT_FALSE(zip.Active());
  EXPECT_EQ(os::FileSizeByName(f.archive), 0);  // a new archive: nothing was kept

  os::RemoveFile(f.archive);
  zip.SetZip64Mode(zmAuto);
  zip.OpenArchiveFile();
  zip.AddFiles("many");
  zip.CloseArchiveFile();
  zip.OpenArchiveMode(ZAModeReadOnly);
  ASSERT_EQ(zip.FileCount(), count + 1);
  EXPECT_EQ(zip.DirItem(count).Name, Format("many/%.5d", {count - 1}));
  EXPECT_EQ(Decode(zip, count), Format("%d", {count - 1}));
}

// A disk that fills up while an update writes, wherever it fills (the
// copied front, the new entry, the directory): the failure says the disk
// is full (68), the archive stays as it was, byte for byte, and nothing is
// left beside it.
TEST(ZAUpdate, FullDiskLeavesTheOldArchive) {
  Fixture f;
  {
    TZipArchiver zip(nullptr);
    f.Make(zip);
  }
  const Bytes before = GetFile(f.archive);
  f.Put("new.txt", Fixture::Text("new", 3000));
  const int64_t step = int64_t(before.size()) / 6;
  int64_t room = 0;
  for (;; room += step) {
    SCOPED_TRACE(room);
    std::vector<int> natives;
    TZipArchiver zip(nullptr);
    zip.SetFileName(f.archive);
    zip.SetBaseDir(f.dir.Path());
    zip.OnProcessFileFailure = [&](TObject*, const String&, TZAProcessOperation, int native, int,
                                   const String&, TZAAction& action) {
      natives.push_back(native);
      action = fxaAbort;
    };
    zip.OpenArchiveFile();
    zip.AddFiles("new.txt");
    int raised;
    {
      const FullDiskAfter full(room);
      raised = NativeErrorOf([&] { zip.CloseArchiveFile(); });
    }
    if (raised >= 0) natives.push_back(raised);
    if (natives.empty()) break;
    EXPECT_EQ(natives, std::vector<int>{zeWriteFailed});
    ASSERT_TRUE(GetFile(f.archive) == before);
    EXPECT_EQ(ListTree(f.dir.Path()), (std::set<String>{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "new.txt", "u.zip"}));
  }
  EXPECT_GT(room, int64_t(before.size()));  // the disk filled in every part of the commit
  EXPECT_EQ(f.Contents().back(), (std::pair<String, std::string>("new.txt", Fixture::Text("new", 3000))));
}

// Run as a child by the test below: replaces, adds and deletes entries of
// the archive in QE_ZA_UPDATE_DIR and ends the process, as a kill would, at
// write QE_ZA_KILL_AT of the new archive file; status 8 when the update got
// through without reaching that write.
TEST(ZAUpdateKill, Child) {
  const char* dir = std::getenv("QE_ZA_UPDATE_DIR");
  const char* at = std::getenv("QE_ZA_KILL_AT");
  if (!dir || !at) GTEST_SKIP() << "run by ZAUpdate.KilledAtEveryWriteLeavesTheOldArchive";
  static int killAt;
  killAt = std::atoi(at);
  ZACommitWriteHook = [](int write) {
    if (write == killAt) testing_support::KillSelf(7);
  };
  TZipArchiver zip(nullptr);
  zip.SetFileName(String(dir) + "u.zip");
  zip.SetBaseDir(dir);
  zip.OpenArchiveFile();
  zip.BeginUpdate();
  zip.AddFiles("b.txt");
  zip.AddFiles("new.txt");
  zip.DeleteItemAt(3);
  zip.CloseArchiveFile();
  std::_Exit(8);
}

// A process killed between any two writes of an update leaves the archive
// as it was, byte for byte; the update run to its end gives the new one.
// The unfinished file a killed run leaves is named after the archive, and
// the next open of the archive, even one only to read it, removes it.
TEST(ZAUpdate, KilledAtEveryWriteLeavesTheOldArchive) {
  Fixture f;
  TZipArchiver zip(nullptr);
  f.Make(zip);
  const Bytes before = GetFile(f.archive);
  const auto old = f.Contents();
  f.Put("b.txt", "b replaced");
  f.Put("new.txt", Fixture::Text("new", 300));
  const std::vector<std::string> env = {"QE_ZA_UPDATE_DIR=" + f.dir.Path()};
  int write = 1;
  for (;; ++write) {
    SCOPED_TRACE(write);
    std::vector<std::string> childEnv = env;
    childEnv.push_back(Format("QE_ZA_KILL_AT=%d", {write}));
    const int status = testing_support::RunSelf("ZAUpdateKill.Child", childEnv);
    if (status == 8) break;
    ASSERT_EQ(status, 7);
    ASSERT_TRUE(GetFile(f.archive) == before);
    const String unfinished = f.dir.File("FC~u.zip.update.partial");
    ASSERT_TRUE(os::FileExists(unfinished));
    TZipArchiver reader(nullptr);
    reader.SetFileName(f.archive);
    reader.OpenArchiveMode(ZAModeReadOnly);
    EXPECT_FALSE(os::FileExists(unfinished));
    reader.CloseArchiveFile();
  }
  EXPECT_GT(write, 5);  // the update wrote in several steps
  os::DirSearch leftovers(f.dir.File("FC*"));
  os::TSearchRec rec;
  EXPECT_FALSE(leftovers.Next(rec)) << rec.Name;
  EXPECT_EQ(f.Contents(), (std::vector<std::pair<String, std::string>>{
                              old[0], {"b.txt", "b replaced"}, old[2], old[4],
                              {"new.txt", Fixture::Text("new", 300)}}));
}
