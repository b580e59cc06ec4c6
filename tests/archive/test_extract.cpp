// Extraction and test: the per-entry loop, paths, overwrite rules, times
// and attributes, passwords, the failure event, and hostile archives that
// try to write outside the target folder, lie about sizes or overlap.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>

#include "ArchiveTestUtil.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

using namespace archive_test;
using testing_support::TempDir;

namespace {

// A failure event that records (entry, native code) and answers action.
// Each failure as the event saw it. Ignored (the default answer here),
// the failures end the operation without an error of its own.
struct FailureLog {
  std::vector<std::pair<String, int>> seen;
  TZAAction action = fxaIgnore;
  void Attach(TZABaseArchiver& zip) {
    zip.OnProcessFileFailure = [this](TObject*, const String& file, TZAProcessOperation, int native,
                                      int, const String&, TZAAction& a) {
      seen.emplace_back(file, native);
      a = action;
    };
  }
};

// A source tree written into an archive by the archiver itself.
struct PackedTree {
  TempDir dir;
  String archive = dir.File("tree.zip");
  std::vector<std::pair<String, std::string>> files;

  explicit PackedTree(const String& password = "", int mode = 6) {
    std::mt19937 rng(11);
    std::string text, random(90000, '\0');
    for (int i = 0; i < 4000; ++i) text += Format("%d: line of the text\r\n", {i});
    for (char& c : random) c = char(rng());
    files = {{"text.txt", text}, {"empty.dat", ""}, {"sub/random.bin", random},
             {"sub/deeper/note.txt", "note"}, {"ro.txt", "read only"}};
    const String src = dir.File("src") + PathDelim;
    os::ForceDirectories(Slashed(src + "sub/deeper"));
    for (auto& [name, data] : files) {
      PutFile(Slashed(src + name), data);
      os::FileSetModTime(Slashed(src + name), ZADosDateTimeToUnix(uint32_t(kDosDate) << 16 | kDosTime));
    }
    os::FileSetAttr(src + "ro.txt", faReadOnly | faArchive);
    TZipArchiver zip(nullptr);
    zip.SetFileName(archive);
    zip.SetBaseDir(src);
    zip.SetPassword(password);
    zip.SetCompressionMode(mode);
    zip.OpenArchiveFile();
    zip.AddFiles("*");
    zip.CloseArchiveFile();
    os::FileSetAttr(src + "ro.txt", faArchive);
  }
  ~PackedTree() { MakeWritable(dir.Path()); }

  // Read-only files would stop the temporary folder from going away.
  static void MakeWritable(const String& folder) {
    for (const String& name : ListTree(folder)) os::FileSetAttr(Slashed(folder + name), faArchive);
  }
};

// Extracts the whole archive into out with scripted prompts.
void ExtractAll(TZipArchiver& zip, const String& archive, const String& out) {
  zip.SetFileName(archive);
  zip.SetBaseDir(out);
  zip.OpenArchiveFile();
  zip.ExtractFilesByMask("*.*");
  zip.CloseArchiveFile();
}

}  // namespace

TEST(ZAExtract, TreeWithFoldersTimesAndAttributes) {
  PackedTree tree;
  TempDir out;
  ScriptedPrompts prompts;
  TZipArchiver zip(nullptr);
  zip.SetPrompts(&prompts);
  ExtractAll(zip, tree.archive, out.Path());
  for (auto& [name, data] : tree.files) {
    SCOPED_TRACE(name);
    const String path = Slashed(out.Path() + name);
    EXPECT_EQ(Content(path), data);
    EXPECT_EQ(os::FileGetModTime(path), ZADosDateTimeToUnix(uint32_t(kDosDate) << 16 | kDosTime));
    EXPECT_EQ((os::FileGetAttr(path) & faReadOnly) != 0, name == "ro.txt");
  }
  EXPECT_TRUE(prompts.asked.empty());
  PackedTree::MakeWritable(out.Path());

  // Without CreateDirs every file lands in the base folder; the exclusion
  // mask leaves the .txt files out.
  TempDir flat;
  zip.Options().SetCreateDirs(false);
  zip.SetBaseDir(flat.Path());
  zip.OpenArchiveFile();
  zip.ExtractFilesByMask("*.*", ZADefaultSearchAttr, "*.txt");
  zip.CloseArchiveFile();
  EXPECT_EQ(ListTree(flat.Path()), (std::set<String>{"empty.dat", "random.bin"}));
}

// The base folder is worked out for each entry once the host has
// confirmed it: a host that sets BaseDir in OnConfirmProcessFile sends each
// entry where it chose, and an entry confirmed with BaseDir empty goes to
// the current folder of that moment.
TEST(ZAExtract, EachEntryGoesBelowTheBaseFolderSetWhenItWasConfirmed) {
  TempDir tmp;
  const String archive = tmp.File("three.zip");
  PutBytes(archive, BuildArchive({Stored("one.txt", "1"), Stored("sub/two.txt", "2"), Stored("three.txt", "3")}));
  ASSERT_TRUE(os::CreateDir(tmp.File("cwd")));
  const std::map<String, String> bases = {
      {"one.txt", tmp.File("first")}, {ZASystemName("sub/two.txt"), tmp.File("second")}, {"three.txt", ""}};
  const String cwd = os::GetCurrentDir();
  TZipArchiver zip(nullptr);
  zip.OnConfirmProcessFile = [&](TObject*, const String& name, TZAProcessOperation, bool&) {
    zip.SetBaseDir(bases.at(name));
    if (bases.at(name).empty()) os::SetCurrentDir(tmp.File("cwd"));
  };
  zip.SetFileName(archive);
  zip.SetBaseDir(tmp.File("unused"));
  zip.OpenArchiveMode(ZAModeReadOnly);
  const int native = NativeErrorOf([&] { zip.ExtractFilesByMask("*.*"); });
  zip.CloseArchiveFile();
  os::SetCurrentDir(cwd);
  EXPECT_EQ(native, -1);
  EXPECT_EQ(ListTree(tmp.Path()), (std::set<String>{"three.zip", "first", "first/one.txt", "second", "second/sub",
                                                    "second/sub/two.txt", "cwd", "cwd/three.txt"}));
  EXPECT_EQ(Content(Slashed(tmp.File("second/sub/two.txt"))), "2");
}

TEST(ZAExtract, TestOperationLeavesNothingBehind) {
  PackedTree tree("pw");
  TempDir temp;
  TZipArchiver zip(nullptr);
  zip.SetFileName(tree.archive);
  zip.SetPassword("pw");
  zip.SetTempDir(temp.Path());
  std::vector<String> files;
  zip.OnFileProgress = [&](TObject*, const String& file, double, TZAProcessOperation op,
                           TZAProgressPhase phase, bool&) {
    EXPECT_EQ(op, poTest);
    if (phase == ppEnd) files.push_back(file);
  };
  zip.OpenArchiveFile();
  zip.SelectItemsByMask("*.*");
  zip.ProcessSelectedItems(poTest);
  EXPECT_EQ(files.size(), tree.files.size() + 2);  // the files and folders sub, sub/deeper
  EXPECT_TRUE(ListTree(temp.Path()).empty());
  zip.CloseArchiveFile();
}

TEST(ZAExtract, OverwriteRules) {
  PackedTree tree;
  const int64_t entryTime = ZADosDateTimeToUnix(uint32_t(kDosDate) << 16 | kDosTime);
  struct Case {
    const char* what;
    TZAOverwriteMode mode;
    int64_t existingTime;
    std::vector<TZAPrompts::TOverwriteAnswer> answers;
    bool replaced;
    TZAOverwriteMode modeAfter;
  };
  const Case cases[] = {
      {"always", omAlways, entryTime + 3600, {}, true, omAlways},
      {"never", omNever, entryTime - 3600, {}, false, omNever},
      {"if newer, file older", omIfNewer, entryTime - 3600, {}, true, omIfNewer},
      {"if newer, file as new", omIfNewer, entryTime, {}, false, omIfNewer},
      {"if older, file newer", omIfOlder, entryTime + 3600, {}, true, omIfOlder},
      {"if older, file older", omIfOlder, entryTime - 3600, {}, false, omIfOlder},
      {"prompt yes", omPrompt, entryTime, {TZAPrompts::oaYes}, true, omPrompt},
      {"prompt no", omPrompt, entryTime, {TZAPrompts::oaNo}, false, omPrompt},
      {"prompt closed", omPrompt, entryTime, {TZAPrompts::oaClosed}, false, omPrompt},
      {"prompt yes to all", omPrompt, entryTime, {TZAPrompts::oaYesToAll}, true, omAlways},
      {"prompt no to all", omPrompt, entryTime, {TZAPrompts::oaNoToAll}, false, omNever},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir out;
    const String target = out.File("text.txt");
    PutFile(target, "old");
    os::FileSetModTime(target, c.existingTime);
    ScriptedPrompts prompts;
    prompts.overwrite = c.answers;
    TZipArchiver zip(nullptr);
    zip.SetPrompts(&prompts);
    zip.Options().SetOverwriteMode(c.mode);
    zip.SetFileName(tree.archive);
    zip.SetBaseDir(out.Path());
    zip.OpenArchiveFile();
    zip.ExtractFilesByMask("text.txt");  // a file left alone by the rules counts as done
    EXPECT_EQ(Content(target) != "old", c.replaced);
    EXPECT_EQ(zip.Options().OverwriteMode(), c.modeAfter);
    if (c.mode == omPrompt) {
      ASSERT_EQ(prompts.asked.size(), 1u);
      EXPECT_EQ(prompts.asked[0], "Overwrite file \"" + target + "\" with \"text.txt\"");
    }
    EXPECT_EQ(ListTree(out.Path()), std::set<String>{"text.txt"});
  }

  // A read-only target stays when ReplaceReadOnly is off, and is replaced
  // when it is on.
  for (bool replace : {false, true}) {
    TempDir out;
    const String target = out.File("text.txt");
    PutFile(target, "old");
    os::FileSetAttr(target, faReadOnly);
    TZipArchiver zip(nullptr);
    zip.Options().SetReplaceReadOnly(replace);
    zip.SetFileName(tree.archive);
    zip.SetBaseDir(out.Path());
    zip.OpenArchiveFile();
    zip.ExtractFilesByMask("text.txt");
    EXPECT_EQ(Content(target) != "old", replace);
    os::FileSetAttr(target, faArchive);
  }
}

TEST(ZAExtract, PasswordsAskedUntilRightOrCancelled) {
  std::unique_ptr<PackedTree> packed;
  do packed = std::make_unique<PackedTree>("right");
  while (SomePasswordPasses(packed->archive, {"wrong", "still wrong"}));
  const PackedTree& tree = *packed;
  ASSERT_TRUE(SomePasswordPasses(tree.archive, {"right"}));
  {
    // Typed wrong, the same wrong one again, then right: each wrong answer
    // is asked again, and the right one stays for the other entries.
    TempDir out;
    ScriptedPrompts prompts;
    prompts.passwords = {"wrong", "still wrong", "right"};
    TZipArchiver zip(nullptr);
    zip.SetPrompts(&prompts);
    zip.SetPassword("wrong");
    ExtractAll(zip, tree.archive, out.Path());
    EXPECT_EQ(zip.Password(), "right");
    ASSERT_EQ(prompts.asked.size(), 3u);
    EXPECT_EQ(prompts.asked[0], "Password for \"empty.dat\"|Enter password: |wrong");
    EXPECT_EQ(prompts.asked[2], "Password for \"empty.dat\"|Enter password: |still wrong");
    EXPECT_EQ(Content(out.File("text.txt")), tree.files[0].second);
    PackedTree::MakeWritable(out.Path());
  }
  {
    // Cancelled: each entry is skipped with no error, and nothing is
    // written; every entry counts as done.
    TempDir out;
    ScriptedPrompts prompts;
    TZipArchiver zip(nullptr);
    zip.SetPrompts(&prompts);
    zip.SetPassword("wrong");
    std::vector<double> overall;
    zip.OnOverallProgress = [&](TObject*, double progress, TZAProcessOperation, TZAProgressPhase phase, bool&) {
      if (phase != ppProcess) overall.push_back(progress);
    };
    int ends = 0;
    zip.OnFileProgress = [&](TObject*, const String&, double, TZAProcessOperation, TZAProgressPhase phase, bool&) {
      ends += phase == ppEnd;
    };
    EXPECT_EQ(NativeErrorOf([&] { ExtractAll(zip, tree.archive, out.Path()); }), -1);
    EXPECT_EQ(prompts.asked.size(), 5u);
    EXPECT_EQ(ends, 7);
    EXPECT_EQ(overall, (std::vector<double>{0, 100}));
    // The empty file is encrypted as the others are; the folders are made.
    EXPECT_EQ(ListTree(out.Path()), (std::set<String>{"sub", "sub/deeper"}));
  }
  {
    // A handler is asked while its answer is wrong, the same answer again
    // included, until it skips the entry.
    TempDir out;
    int asked = 0;
    TZipArchiver zip(nullptr);
    zip.SetPassword("wrong");
    zip.OnPassword = [&](TObject*, const String&, String&, bool& skip) { skip = ++asked % 3 == 0; };
    EXPECT_EQ(NativeErrorOf([&] { ExtractAll(zip, tree.archive, out.Path()); }), -1);
    EXPECT_EQ(asked, 15);
  }
}

TEST(ZAExtract, FailuresRetryIgnoreAbortAndTheOldFileSurvives) {
  const std::string good(5000, 'g');
  std::string data;
  for (int i = 0; i < 3000; ++i) data += Format("%d,", {i});
  CraftedEntry damaged = Deflated("b.txt", data);
  damaged.stored[damaged.stored.size() / 2] ^= 0x55;
  TempDir tmp;
  const String archive = tmp.File("damaged.zip");
  PutBytes(archive, BuildArchive({Stored("a.txt", good), damaged, Stored("c.txt", good)}));

  struct Case {
    const char* what;
    std::vector<TZAAction> answers;  // from the default dialog, one per failure
    std::set<String> written;
    int missing;  // 0: the operation ends without an error, as the user chose
  };
  const Case cases[] = {
      {"ignore", {fxaIgnore}, {"a.txt", "b.txt", "c.txt"}, 0},
      {"abort", {fxaAbort}, {"a.txt", "b.txt"}, 2},
      {"retry, then ignore", {fxaRetry, fxaIgnore}, {"a.txt", "b.txt", "c.txt"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir out;
    PutFile(out.File("b.txt"), "old contents");
    ScriptedPrompts prompts;
    prompts.failures = c.answers;
    TZipArchiver zip(nullptr);
    zip.SetPrompts(&prompts);
    EXPECT_EQ(NativeErrorOf([&] { ExtractAll(zip, archive, out.Path()); }), c.missing ? zeEntriesLeftOut : -1);
    EXPECT_EQ(ListTree(out.Path()), c.written);  // no temporary file left over
    EXPECT_EQ(Content(out.File("b.txt")), "old contents");
    ASSERT_EQ(prompts.asked.size(), c.answers.size());
    EXPECT_EQ(prompts.asked[0],
              "Invalid size or check sum of file or unsupported compression format - Native "
              "error: 00008. File processing error, possibly disk is full");
  }

  // Asked to keep damaged files, the archiver replaces the old one quietly.
  TempDir out;
  PutFile(out.File("b.txt"), "old contents");
  TZipArchiver zip(nullptr);
  zip.SetExtractCorruptedFiles(true);
  ExtractAll(zip, archive, out.Path());
  EXPECT_NE(Content(out.File("b.txt")), "old contents");
}

// A disk that fills up fails the entry being written (code 8), whether it
// went through a temporary file (a large one, over an old file, which
// stays) or was written whole from memory (a small new one, of which
// nothing stays); the exception keeps the system's cause.
TEST(ZAExtract, FullDiskFailsTheEntryAndKeepsTheOldFile) {
  std::mt19937 rng(66);
  std::string big(3 << 20, '\0'), small(300000, '\0');
  for (char& c : big) c = char(rng());
  for (char& c : small) c = char(rng());
  TempDir tmp;
  const String archive = tmp.File("full.zip");
  PutBytes(archive, BuildArchive({Stored("big.bin", big), Stored("small.bin", small)}));
  for (const int64_t room : {int64_t(0), int64_t(200000)}) {
    SCOPED_TRACE(room);
    TempDir out;
    PutFile(out.File("big.bin"), "the old file");
    std::vector<int> natives;
    TZipArchiver zip(nullptr);
    zip.OnProcessFileFailure = [&](TObject*, const String&, TZAProcessOperation, int native, int,
                                   const String& message, TZAAction& action) {
      natives.push_back(native);
      EXPECT_EQ(message,
                "Invalid size or check sum of file or unsupported compression format - Native error: 00008");
      try {
        throw;
      } catch (const EZAException& e) {
        EXPECT_EQ(os::WriteFailureCause(e.SystemError()), "disk full");
      }
      action = fxaIgnore;
    };
    roomLeft = room;
    os::SetFileWriteHook(FullDiskAfterRoom);
    const int native = NativeErrorOf([&] { ExtractAll(zip, archive, out.Path()); });
    os::SetFileWriteHook(nullptr);
    EXPECT_EQ(native, -1);  // each failure was ignored: no error
    EXPECT_EQ(natives, (std::vector<int>{8, 8}));
    EXPECT_EQ(Content(out.File("big.bin")), "the old file");
    EXPECT_EQ(ListTree(out.Path()), std::set<String>{"big.bin"});  // no temporary file either
  }
}

TEST(ZAExtract, HostileNamesWriteNothingOutsideTheTarget) {
  TempDir tmp;
  const String archive = tmp.File("names.zip");
  const std::vector<std::string> hostile = {
      "/abs-za-test.txt", "\\rooted-za-test.txt", "//server/share/unc.txt", "../up.txt",
      "a/../../up2.txt", "a/.../x.txt", "a/.. /y.txt", "..",
  };
  std::vector<CraftedEntry> entries;
  for (const std::string& name : hostile) entries.push_back(Stored(name, "evil"));
  entries.push_back(Stored("ok/fine.txt", "fine"));
  entries.push_back(Stored("ok/./dot.txt", "dot"));
  PutBytes(archive, BuildArchive(entries));
  const String out = tmp.File("deep") + PathDelim + "out" + PathDelim;
  ASSERT_TRUE(os::ForceDirectories(out));

  FailureLog log;
  TZipArchiver zip(nullptr);
  log.Attach(zip);
  EXPECT_EQ(NativeErrorOf([&] { ExtractAll(zip, archive, out); }), -1);
  ASSERT_EQ(log.seen.size(), hostile.size());
  for (auto& [file, code] : log.seen) EXPECT_EQ(code, 57) << file;
  EXPECT_EQ(ListTree(tmp.Path()), (std::set<String>{"names.zip", "deep", "deep/out", "deep/out/ok",
                                                     "deep/out/ok/fine.txt", "deep/out/ok/dot.txt"}));
  EXPECT_FALSE(os::FileExists(Slashed("/abs-za-test.txt")));
  EXPECT_FALSE(os::FileExists(Slashed("/rooted-za-test.txt")));
}

// A target that cannot be made fails with 19, and the message names the
// target, not the temporary file the entry goes to first.
TEST(ZAExtract, ATargetThatCannotBeMadeIsNamed) {
  TempDir tmp;
  const String archive = tmp.File("t.zip");
  PutBytes(archive, BuildArchive({Stored("b.txt", "new")}));
  TempDir out;
  PutFile(out.File("b.txt"), "old");
  ASSERT_TRUE(os::CreateDir(ZATempFileFor(out.File("b.txt"))));  // the temporary file's name is taken
  TZipArchiver zip(nullptr);
  std::vector<String> messages;
  zip.OnProcessFileFailure = [&](TObject*, const String&, TZAProcessOperation, int native, int,
                                 const String& message, TZAAction& action) {
    EXPECT_EQ(native, 19);
    messages.push_back(message);
    action = fxaIgnore;
  };
  ExtractAll(zip, archive, out.Path());
  EXPECT_EQ(messages, std::vector<String>{Format("Cannot create file \"%s\" - Native error: 00019", {out.File("b.txt")})});
  EXPECT_EQ(Content(out.File("b.txt")), "old");
}

namespace {

// Wine may report a link made that is not there: only one that can be gone
// through counts.
bool MakeFolderLink(const String& link, const String& target) {
#ifdef _WIN32
  ::CreateSymbolicLinkA(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY);
#else
  ::symlink(target.c_str(), link.c_str());
#endif
  return os::DirectoryExists(link);
}

// A link to the file target, which exists while the link is made.
bool MakeFileLink(const String& link, const String& target) {
#ifdef _WIN32
  ::CreateSymbolicLinkA(link.c_str(), target.c_str(), 0);
#else
  ::symlink(target.c_str(), link.c_str());
#endif
  return os::FileExists(link);
}

}  // namespace

// Links already in the target folder: a folder link that leads out of it is
// never written through, nor are folders made behind it; one that stays
// inside is followed. A link in a file's place, leading to a file outside
// or to nothing, is replaced by the extracted file, small or large.
TEST(ZAExtract, LinksInTheTargetLeadNowhereOutside) {
  TempDir tmp;
  const String out = tmp.File("out") + PathDelim;
  const String outside = tmp.File("outside") + PathDelim;
  os::CreateDir(out);
  os::CreateDir(outside);
  os::CreateDir(out + "sub");
  PutFile(outside + "kept.txt", "keep");
  PutFile(outside + "gone.txt", "probe");
  PutFile(outside + "big.bin", "probe");
  if (!MakeFolderLink(out + "pre", outside) || !MakeFolderLink(out + "in", out + "sub") ||
      !MakeFileLink(out + "kept.txt", outside + "kept.txt") ||
      !MakeFileLink(out + "gone.txt", outside + "gone.txt") ||
      !MakeFileLink(out + "big.bin", outside + "big.bin"))
    GTEST_SKIP() << "links cannot be made here";
  os::RemoveFile(outside + "gone.txt");
  os::RemoveFile(outside + "big.bin");
  const std::string big(3 << 20, 'b');  // past what is decoded in memory
  const String archive = tmp.File("links.zip");
  PutBytes(archive, BuildArchive({Stored("pre/x.txt", "evil"), Stored("pre/deep/y.txt", "evil"),
                                  Stored("ok.txt", "fine"), Stored("in/z.txt", "inside"),
                                  Stored("kept.txt", "new"), Stored("gone.txt", "new"),
                                  Stored("big.bin", big)}));
  FailureLog log;
  TZipArchiver zip(nullptr);
  log.Attach(zip);
  EXPECT_EQ(NativeErrorOf([&] { ExtractAll(zip, archive, out); }), -1);
  EXPECT_EQ(log.seen, (std::vector<std::pair<String, int>>{{Slashed("pre/x.txt"), 57},
                                                             {Slashed("pre/deep/y.txt"), 57}}));
  EXPECT_EQ(ListTree(outside), std::set<String>{"kept.txt"});
  EXPECT_EQ(Content(outside + "kept.txt"), "keep");
  EXPECT_EQ(Content(out + "ok.txt"), "fine");
  EXPECT_EQ(Content(out + "sub" + PathDelim + "z.txt"), "inside");
  EXPECT_EQ(Content(out + "kept.txt"), "new");
  EXPECT_EQ(Content(out + "gone.txt"), "new");
  EXPECT_EQ(Content(out + "big.bin"), big);
}

// An entry that a Unix archiver stored for a symbolic link (a mode of the
// link type, its data the link's text) is extracted as any other entry: a
// file that holds the text, wherever the text leads, with the entry's
// time; nothing appears where the text points.
TEST(ZAExtract, LinkEntriesComeOutAsFilesHoldingTheirText) {
  TempDir tmp;
  const String out = tmp.File("out") + PathDelim;
  const String outside = tmp.File("outside") + PathDelim;
  os::CreateDir(out);
  os::CreateDir(outside);
  const struct {
    std::string name, text;
    bool deflated;
  } links[] = {{"rel", "sub/real.txt", false},
               {"dirlink", "sub", false},
               {"away", "../outside", true},
               {"abs", ExcludeTrailingPathDelimiter(outside), false}};
  std::vector<CraftedEntry> entries = {Stored("sub/real.txt", "hi")};
  for (const auto& l : links) {
    CraftedEntry e = l.deflated ? Deflated(l.name, l.text) : Stored(l.name, l.text);
    e.madeBy = 3 << 8 | 20;
    e.attributes = 0120777u << 16;
    entries.push_back(e);
  }
  const String archive = tmp.File("links.zip");
  PutBytes(archive, BuildArchive(entries));
  FailureLog log;
  TZipArchiver zip(nullptr);
  log.Attach(zip);
  EXPECT_EQ(NativeErrorOf([&] { ExtractAll(zip, archive, out); }), -1);
  EXPECT_TRUE(log.seen.empty());
  EXPECT_EQ(ListTree(out), (std::set<String>{"sub", "sub/real.txt", "rel", "dirlink", "away", "abs"}));
  for (const auto& l : links) {
    SCOPED_TRACE(l.name);
    os::TFileFacts facts;
    ASSERT_TRUE(os::FileGetFacts(out + l.name, facts));
    EXPECT_FALSE(facts.IsLink);
    EXPECT_EQ(facts.Attr & faDirectory, 0u);
    EXPECT_EQ(Content(out + l.name), l.text);
  }
  EXPECT_EQ(Content(out + Slashed("sub/real.txt")), "hi");
  EXPECT_TRUE(ListTree(outside).empty());
}

TEST(ZAExtract, HostileDataEndsWithClearErrors) {
  std::string zeros(20 << 20, '\0');
  CraftedEntry bomb = Deflated("bomb.bin", zeros);
  bomb.uncompressedSize = 1000;  // 20 MiB inside, 1000 bytes declared
  CraftedEntry sizeLie = Stored("lie.txt", "twelve bytes");
  sizeLie.uncompressedSize = 5;
  CraftedEntry shortEncrypted = Stored("short.bin", "12345");
  shortEncrypted.flags = ZAFlagEncrypted;
  CraftedEntry unknownMethod = Stored("method.bin", "data");
  unknownMethod.method = 12;
  CraftedEntry first = Stored("first.txt", std::string(100, 'f'));
  first.compressedSize = 100 + 30 + 10 + 50;  // runs into the next entry
  first.uncompressedSize = first.compressedSize.value();
  CraftedEntry next = Stored("second.txt", std::string(100, 's'));
  CraftedEntry third = Stored("third.txt", std::string(100, 't'));
  CraftedEntry twin = Stored("twin.txt", std::string(100, 't'));
  twin.sharesHeaderOf = 6;

  TempDir tmp;
  const String archive = tmp.File("data.zip");
  PutBytes(archive, BuildArchive({bomb, sizeLie, shortEncrypted, unknownMethod, first, next, third,
                                  twin, Stored("good.txt", "good")}));
  TempDir out;
  PutFile(out.File("bomb.bin"), "old");
  FailureLog log;
  TZipArchiver zip(nullptr);
  log.Attach(zip);
  zip.SetPassword("pw");
  EXPECT_EQ(NativeErrorOf([&] { ExtractAll(zip, archive, out.Path()); }), -1);
  const std::vector<std::pair<String, int>> expected = {
      {"bomb.bin", 8}, {"lie.txt", 8}, {"short.bin", 8}, {"method.bin", 8},
      {"first.txt", 59}, {"third.txt", 59}, {"twin.txt", 59}};
  EXPECT_EQ(log.seen, expected);
  EXPECT_EQ(ListTree(out.Path()), (std::set<String>{"bomb.bin", "second.txt", "good.txt"}));
  EXPECT_EQ(Content(out.File("bomb.bin")), "old");
}

TEST(ZAExtract, ArchiveOpenedReadOnlyRefusesUpdates) {
  PackedTree tree;
  TZipArchiver zip(nullptr);
  zip.SetFileName(tree.archive);
  zip.OpenArchiveMode(ZAModeReadOnly);
  zip.SetBaseDir(tree.dir.File("src"));
  EXPECT_EQ(NativeErrorOf([&] { zip.AddFiles("text.txt"); }), 32);
  zip.CloseArchiveFile();
  // Opened by OpenArchiveFile, it is updated in place.
  zip.OpenArchiveFile();
  zip.SetBaseDir(tree.dir.File("src") + PathDelim + "sub");
  zip.AddFiles("random.bin");
  zip.CloseArchiveFile();
  zip.OpenArchiveFile();
  EXPECT_EQ(zip.FileCount(), 8);
  zip.CloseArchiveFile();
}

// Run as a child by the test below: extracts a large entry over an old file
// and dies in the middle, as a killed process would.
TEST(ZAExtractKill, Child) {
  const char* dir = std::getenv("QE_ZA_KILL_DIR");
  if (!dir) GTEST_SKIP() << "run by ZAExtract.KilledInTheMiddleKeepsTheOldFile";
  TZipArchiver zip(nullptr);
  zip.OnFileProgress = [](TObject*, const String&, double progress, TZAProcessOperation,
                          TZAProgressPhase phase, bool&) {
    if (phase == ppProcess && progress > 40) testing_support::KillSelf(7);
  };
  ExtractAll(zip, String(dir) + "big.zip", String(dir) + "out");
}

TEST(ZAExtract, KilledInTheMiddleKeepsTheOldFile) {
  TempDir tmp;
  std::string big(12 << 20, '\0');
  std::mt19937 rng(5);
  for (char& c : big) c = char(rng());
  os::CreateDir(tmp.File("src"));
  PutFile(tmp.File("src") + PathDelim + "big.bin", big);
  {
    TZipArchiver zip(nullptr);
    zip.SetFileName(tmp.File("big.zip"));
    zip.SetBaseDir(tmp.File("src"));
    zip.SetCompressionMode(0);
    zip.OpenArchiveFile();
    zip.AddFiles("big.bin");
    zip.CloseArchiveFile();
  }
  const String target = tmp.File("out") + PathDelim + "big.bin";
  os::CreateDir(tmp.File("out"));
  PutFile(target, "the old file");
  EXPECT_EQ(testing_support::RunSelf("ZAExtractKill.Child", {"QE_ZA_KILL_DIR=" + tmp.Path()}), 7);
  EXPECT_EQ(Content(target), "the old file");
  EXPECT_EQ(ListTree(tmp.File("out")).size(), 2u);  // and the partial new one

  // The next run replaces it whole.
  TZipArchiver zip(nullptr);
  ExtractAll(zip, tmp.File("big.zip"), tmp.File("out"));
  EXPECT_TRUE(Content(target) == big);
  // The killed run's temporary file is gone with it.
  EXPECT_EQ(ListTree(tmp.File("out")), std::set<String>{"big.bin"});
}

namespace {

// Ends the process at the write that QE_ZA_KILL_AT counts to, after half
// of it went out, as a kill in the middle of a large write would.
std::atomic<int> writesBeforeKill{0};
std::atomic<bool> dying{false};
int64_t DieInTheMiddleOfAWrite(THandle h, int64_t count) {
  if (dying || --writesBeforeKill > 0) return count;
  dying = true;
  const std::string half(size_t(count / 2), 'X');
  os::FileWrite(h, half.data(), int64_t(half.size()));
  testing_support::KillSelf(7);
}

}  // namespace

// Run as a child by the test below.
TEST(ZAExtractKill, ChildIntoEmptyFolder) {
  const char* archive = std::getenv("QE_ZA_KILL_ARCHIVE");
  const char* out = std::getenv("QE_ZA_KILL_OUT");
  const char* at = std::getenv("QE_ZA_KILL_AT");
  if (!archive || !out || !at) GTEST_SKIP() << "run by ZAExtract.KilledIntoAnEmptyFolderLeavesNoWrongFile";
  writesBeforeKill = std::atoi(at);
  os::SetFileWriteHook(DieInTheMiddleOfAWrite);
  TZipArchiver zip(nullptr);
  ExtractAll(zip, archive, out);
}

// Killed at any write while it extracts into an empty folder, the archiver
// leaves every file it finished whole, and at most the one it was writing
// cut short under its name; the next run replaces that one and finishes
// the work, with nothing else left.
TEST(ZAExtract, KilledIntoAnEmptyFolderLeavesNoWrongFile) {
  TempDir tmp;
  std::mt19937 rng(20);
  std::map<String, std::string> files;
  for (int i = 0; i < 12; ++i) {
    std::string data(i % 4 == 0 ? (3 << 20) + i : 20000 + 1000 * i, '\0');
    for (char& c : data) c = char(rng() % 16);  // compressible, so some are deflated
    files[Format("f%.2d.bin", {i})] = data;
  }
  os::CreateDir(tmp.File("src"));
  for (const auto& [name, data] : files) PutFile(tmp.File("src") + PathDelim + name, data);
  {
    TZipArchiver zip(nullptr);
    zip.SetFileName(tmp.File("mixed.zip"));
    zip.SetBaseDir(tmp.File("src"));
    zip.OpenArchiveFile();
    zip.AddFiles("*");
    zip.CloseArchiveFile();
  }
  int kills = 0;
  for (int at : {1, 2, 3, 4, 6, 9, 12, 16}) {
    SCOPED_TRACE(at);
    TempDir out;
    const int rc = testing_support::RunSelf(
        "ZAExtractKill.ChildIntoEmptyFolder",
        {"QE_ZA_KILL_ARCHIVE=" + tmp.File("mixed.zip"), "QE_ZA_KILL_OUT=" + out.Path(),
         Format("QE_ZA_KILL_AT=%d", {at})});
    ASSERT_TRUE(rc == 7 || rc == 0) << rc;
    kills += rc == 7;
    int cut = 0;
    for (const String& name : ListTree(out.Path())) {
      const std::string data = Content(out.File(name));
      const std::string& whole = files.at(name);
      if (data == whole) continue;
      ++cut;
      EXPECT_TRUE(data.size() < whole.size()) << name;
    }
    EXPECT_LE(cut, 1);
    if (at != 16) continue;
    TZipArchiver zip(nullptr);
    ExtractAll(zip, tmp.File("mixed.zip"), out.Path());
    EXPECT_EQ(ListTree(out.Path()).size(), files.size());
    for (const auto& [name, data] : files) EXPECT_TRUE(Content(out.File(name)) == data) << name;
  }
  EXPECT_GE(kills, 6);
}

// What a killed run left beside the files it replaced, in any folder
// under the base folder, is named so that a person can tell what it is,
// and the next run removes it: for a file it replaces, and one the
// overwrite rules leave alone.
TEST(ZAExtract, PartialFilesOfAKilledRunGoAtTheNextRun) {
  TempDir tmp;
  const std::string big((2 << 20) + 5, 'b');
  const String archive = tmp.File("p.zip");
  PutBytes(archive, BuildArchive({Stored("sub/kept.txt", "new kept"), Stored("sub/deep/big.bin", big),
                                  Stored("top.txt", "top")}));
  EXPECT_EQ(ExtractFileName(ZATempFileFor(tmp.File("top.txt"))), "FC~top.txt.partial");
  const String longName(250, 'n');
  EXPECT_EQ(ExtractFileName(ZATempFileFor(tmp.File(longName))).size(), 3u + 8u + 8u);
  // A path at the limit Windows allows keeps to it: the additions would pass it.
  const String deepFolder = String(213, 'd') + PathDelim;
  const String deepFile = deepFolder + "What is new - Quillor Pro 5.8 Build 1.TXT";
  ASSERT_EQ(deepFile.size(), 255u);
  EXPECT_EQ(ZATempFileFor(deepFile).size(), deepFolder.size() + 3u + 8u + 8u);
  EXPECT_EQ(ZATempFileFor(deepFolder + "short.txt"), deepFolder + "FC~short.txt.partial");
  for (TZAOverwriteMode mode : {omNever, omAlways}) {
    SCOPED_TRACE(int(mode));
    TempDir out;
    os::ForceDirectories(out.File(Slashed("sub/deep")));
    PutFile(out.File(Slashed("sub/kept.txt")), "old kept");
    PutFile(out.File(Slashed("sub/deep/big.bin")), "old big");
    for (const char* name : {"sub/kept.txt", "sub/deep/big.bin"})
      PutFile(ZATempFileFor(out.File(Slashed(name))), "cut sho");
    TZipArchiver zip(nullptr);
    zip.Options().SetOverwriteMode(mode);
    ExtractAll(zip, archive, out.Path());
    EXPECT_EQ(ListTree(out.Path()), (std::set<String>{"sub", "sub/kept.txt", "sub/deep", "sub/deep/big.bin", "top.txt"}));
    EXPECT_EQ(Content(out.File(Slashed("sub/kept.txt"))), mode == omNever ? "old kept" : "new kept");
    EXPECT_TRUE(Content(out.File(Slashed("sub/deep/big.bin"))) == (mode == omNever ? "old big" : big));
  }
}

// Many entries, encrypted: the host sees one entry after the other in
// directory order, each started and ended before the next, a damaged one
// reported in its place, an entry too large to be held in memory decoded
// all the same, and a cancel that stops at once.
TEST(ZAExtract, ManyEntriesComeOutInDirectoryOrder) {
  TempDir tmp;
  const String src = tmp.File("src") + PathDelim;
  os::ForceDirectories(src);
  std::mt19937 rng(5);
  std::vector<std::pair<String, std::string>> files;
  for (int i = 0; i < 40; ++i) {
    const size_t size = i % 7 == 0 ? size_t(rng() % 50) : size_t(rng() % 400000);
    std::string data(size, '\0');
    for (size_t k = 0; k < size; ++k) data[k] = i % 3 ? char('a' + (rng() % 4)) : char(rng());
    files.emplace_back(Format("f%.2d.dat", {i}), data);
  }
  // Larger than what is ever held in memory at once.
  files.emplace_back("huge.txt", std::string(33 << 20, 'h'));
  for (auto& [name, data] : files) PutFile(src + name, data);
  const String archive = tmp.File("many.zip");
  {
    TZipArchiver zip(nullptr);
    zip.SetFileName(archive);
    zip.SetBaseDir(src);
    zip.SetPassword("pw");
    zip.OpenArchiveFile();
    zip.AddFiles("*");
    zip.CloseArchiveFile();
  }
  // Damage one entry in the middle.
  String damaged;
  std::vector<String> names;  // in directory order
  {
    TZipArchiver zip(nullptr);
    zip.SetFileName(archive);
    zip.OpenArchiveFile();
    for (int i = 0; i < zip.FileCount(); ++i) names.push_back(zip.DirItem(i).Name);
    for (int i = 0; i < zip.FileCount() && damaged.empty(); ++i)
      if (zip.DirItem(i).CompressedSize > 1000 && i > zip.FileCount() / 2) {
        damaged = zip.DirItem(i).Name;
        Bytes bytes = GetFile(archive);
        bytes[size_t(zip.DirItem(i).LocalHeaderOffset) + 30 + damaged.size() + 500] ^= 0x5A;
        zip.CloseArchiveFile();
        PutBytes(archive, bytes);
      }
  }
  ASSERT_FALSE(damaged.empty());

  TempDir out;
  std::vector<std::pair<String, TZAProgressPhase>> events;
  std::vector<String> failures;
  TZipArchiver zip(nullptr);
  zip.SetPassword("pw");
  zip.OnFileProgress = [&](TObject*, const String& name, double, TZAProcessOperation, TZAProgressPhase phase,
                           bool&) {
    if (phase != ppProcess) events.emplace_back(name, phase);
  };
  zip.OnProcessFileFailure = [&](TObject*, const String& name, TZAProcessOperation, int, int, const String&,
                                 TZAAction& action) {
    failures.push_back(name);
    events.emplace_back(name, ppEnd);
    action = fxaIgnore;
  };
  EXPECT_EQ(NativeErrorOf([&] { ExtractAll(zip, archive, out.Path()); }), -1);  // ignored: no error
  EXPECT_EQ(failures, std::vector<String>{damaged});
  ASSERT_EQ(events.size(), 2 * names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(events[2 * i], std::make_pair(names[i], ppStart));
    EXPECT_EQ(events[2 * i + 1], std::make_pair(names[i], ppEnd));
  }
  for (auto& [name, data] : files) {
    if (name != damaged) {
      EXPECT_TRUE(Content(out.File(name)) == data) << name;
    }
  }

  // Cancelled as the fifth entry starts: the four before it are out, and
  // nothing after; the operation ends as the user asked, without an error.
  TempDir out2;
  int started = 0;
  zip.OnFileProgress = [&](TObject*, const String&, double, TZAProcessOperation, TZAProgressPhase phase,
                           bool& cancel) {
    if (phase == ppStart && ++started == 5) cancel = true;
  };
  EXPECT_EQ(NativeErrorOf([&] { ExtractAll(zip, archive, out2.Path()); }), -1);
  EXPECT_EQ(ListTree(out2.Path()).size(), 4u);

  // Cancelled in the middle of the third entry's data: that entry still
  // hears its end (100), is not left on disk, and the operation stops
  // there, without its overall end.
  TempDir out3;
  std::vector<std::pair<String, TZAProgressPhase>> seen;
  std::vector<double> ends;
  bool overallEnd = false;
  const String third = ZASystemName(names[2]);
  zip.OnFileProgress = [&](TObject*, const String& name, double progress, TZAProcessOperation,
                           TZAProgressPhase phase, bool& cancel) {
    if (phase != ppProcess) seen.emplace_back(name, phase);
    if (phase == ppEnd) ends.push_back(progress);
    if (phase == ppProcess && name == third) cancel = true;
  };
  zip.OnOverallProgress = [&](TObject*, double, TZAProcessOperation, TZAProgressPhase phase, bool&) {
    overallEnd = overallEnd || phase == ppEnd;
  };
  EXPECT_EQ(NativeErrorOf([&] { ExtractAll(zip, archive, out3.Path()); }), -1);
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[4], std::make_pair(third, ppStart));
  EXPECT_EQ(seen[5], std::make_pair(third, ppEnd));
  EXPECT_EQ(ends, (std::vector<double>{100, 100, 100}));
  EXPECT_FALSE(overallEnd);
  EXPECT_EQ(ListTree(out3.Path()).size(), 2u);
  zip.OnOverallProgress = nullptr;
}

// With no event handler and with one, the files, their times and
// attributes come out the same: a name given twice (or twice but for case)
// ends with the later entry, an existing file is replaced, and a damaged
// entry is reported in its place.
TEST(ZAExtract, FilesComeOutTheSameWhetherEventsWatchOrNot) {
  std::mt19937 rng(17);
  std::vector<CraftedEntry> entries;
  for (int i = 0; i < 300; ++i) {
    std::string data;
    for (size_t k = 0, n = rng() % 3000; k < n; ++k) data += char('a' + rng() % (i % 5 + 2));
    const std::string name = Format("d%d/f%d.txt", {i % 5, i});
    entries.push_back(i % 4 ? Deflated(name, data) : Stored(name, data));
  }
  entries[150].crc ^= 1;
  entries.push_back(Stored("dup.txt", "first"));
  entries.push_back(Stored("Case.txt", "upper"));
  entries.push_back(Deflated("big.bin", std::string(200000, 'b')));
  entries.push_back(Stored("dup.txt", "second"));
  entries.push_back(Stored("case.txt", "lower"));
  CraftedEntry readOnly = Stored("ro.txt", "read only");
  readOnly.attributes = faReadOnly | faArchive;
  entries.push_back(readOnly);
  TempDir tmp;
  const String archive = tmp.File("many.zip");
  PutBytes(archive, BuildArchive(entries));

  struct Result {
    std::set<String> tree;
    std::vector<std::pair<String, int>> failures;
  };
  auto extract = [&](const String& out, bool watched) {
    os::ForceDirectories(out + "d1");
    PutFile(out + "d1" + PathDelim + "f1.txt", "old");
    FailureLog log;
    TZipArchiver zip(nullptr);
    log.Attach(zip);
    if (watched) zip.OnFileProgress = [](TObject*, const String&, double, TZAProcessOperation, TZAProgressPhase, bool&) {};
    EXPECT_EQ(NativeErrorOf([&] { ExtractAll(zip, archive, out); }), -1);
    return Result{ListTree(out), log.seen};
  };
  const String quiet = tmp.File("quiet") + PathDelim, watched = tmp.File("watched") + PathDelim;
  const Result written = extract(quiet, false), looped = extract(watched, true);
  EXPECT_EQ(written.failures, (std::vector<std::pair<String, int>>{{Slashed("d0/f150.txt"), 8}}));
  EXPECT_EQ(written.failures, looped.failures);
  ASSERT_EQ(written.tree, looped.tree);
  EXPECT_EQ(written.tree.count("d0/f150.txt"), 0u);
  for (const String& name : written.tree) {
    SCOPED_TRACE(name);
    const String a = Slashed(quiet + name), b = Slashed(watched + name);
    if (os::DirectoryExists(a)) continue;
    EXPECT_TRUE(Content(a) == Content(b));
    EXPECT_EQ(os::FileGetModTime(a), os::FileGetModTime(b));
    EXPECT_EQ(os::FileGetAttr(a), os::FileGetAttr(b));
  }
  EXPECT_EQ(Content(quiet + "dup.txt"), "second");
  EXPECT_EQ(Content(Slashed(quiet + "d1/f1.txt")), Content(Slashed(watched + "d1/f1.txt")));
  EXPECT_NE(Content(Slashed(quiet + "d1/f1.txt")), "old");
  EXPECT_TRUE((os::FileGetAttr(quiet + "ro.txt") & faReadOnly) != 0);
  os::FileSetAttr(quiet + "ro.txt", faArchive);
  os::FileSetAttr(watched + "ro.txt", faArchive);
}
