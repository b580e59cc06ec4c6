// The archiver component: properties, opening and closing, adding entries,
// decoding them, search.
#include <gtest/gtest.h>

#include "ArchiveTestUtil.h"

using namespace archive_test;
using testing_support::TempDir;

namespace {

// A small tree: a text file, an empty file, a binary file in a sub folder.
struct SourceTree {
  // The tree's files are created under dir when the struct is built, and the tests compare decoded
  // entries against them.
  TempDir dir;
  SourceTree() {
    String text;
    // 5000 near-identical lines make text that deflate shrinks; the per-mode test relies on its
    // compressed size being below its plain size.
    for (int i = 0; i < 5000; ++i) text += Format("line %d of the text\r\n", {i});
    PutFile(dir.File("text.txt"), text);
    PutFile(dir.File("empty.dat"), "");
    os::CreateDir(dir.File("sub"));
    // 70000 bytes, more than 65536. Each byte is taken from the index times a constant, shifted
    // right by 13, so the content varies along the file.
    std::string bin(70000, '\0');
    for (size_t i = 0; i < bin.size(); ++i) bin[i] = char((i * 2654435761u) >> 13);
    // The folder must exist before the file is written into it, so CreateDir comes first.
    PutFile(dir.File("sub") + PathDelim + "bin.dat", bin);
  }
  // Reads the file back as a String so that it compares directly with what Decode returns.
  String Content(const String& rel) const {
    const Bytes b = GetFile(dir.File(rel));
    return String(b.begin(), b.end());
  }
};

// Index of the entry named name, -1 when absent.
int IndexOf(const TZABaseArchiver& zip, const String& name) {
  // Linear scan that returns the first exact match. Names are as stored in the archive, with "/"
  // separators, for example "sub/bin.dat" or "sub/" for the folder.
  for (int i = 0; i < zip.FileCount(); ++i)
    if (zip.DirItem(i).Name == name) return i;
  return -1;
}

}  // namespace

TEST(ZAComponent, LevelAndModeFollowEachOther) {
  TZipArchiver zip(nullptr);
  // A fresh component starts at clFastest, which is mode 1.
  EXPECT_EQ(zip.CompressionLevel(), TZACompressionLevel::clFastest);
  EXPECT_EQ(zip.CompressionMode(), 1);
  // Indexed by the enum's integer value, so this table follows the order clNone, clFastest,
  // clNormal, clMax.
  const int modeOfLevel[] = {0, 1, 6, 9};
  using L = TZACompressionLevel;
  for (L l : {L::clNone, L::clFastest, L::clNormal, L::clMax}) {
    zip.SetCompressionLevel(l);
    EXPECT_EQ(zip.CompressionMode(), modeOfLevel[static_cast<int>(l)]);
  }
  // Modes map back in bands: 0 is clNone, 1 to 3 clFastest, 4 to 6 clNormal, 7 to 9 clMax. For
  // example, mode 5 reads back as clNormal.
  const L levelOfMode[] = {L::clNone,   L::clFastest, L::clFastest, L::clFastest, L::clNormal,
                           L::clNormal, L::clNormal,  L::clMax,     L::clMax,     L::clMax};
  for (int m = 0; m <= 9; ++m) {
    zip.SetCompressionMode(m);
    EXPECT_EQ(zip.CompressionLevel(), levelOfMode[m]) << m;
  }
  zip.SetCompressionMode(4);
  // Mode 10 is out of range and raises native error 5; the mode set before it, 4, is kept.
  EXPECT_EQ(NativeErrorOf([&] { zip.SetCompressionMode(10); }), 5);
  EXPECT_EQ(zip.CompressionMode(), 4);
}

TEST(ZAComponent, FixedFactsAndDefaults) {
  TZipArchiver zip(nullptr);
  zip.SetCurrentVersion("9.99");
  // The version set above is not taken: it still reads "2.64 ", trailing space included.
  EXPECT_EQ(zip.CurrentVersion(), "2.64 ");
  EXPECT_EQ(zip.Zip64Mode(), zmDisabled);
  EXPECT_EQ(zip.Options().SearchAttr(), 10431);
  EXPECT_EQ(zip.Options().OverwriteMode(), omAlways);
  EXPECT_EQ(zip.Options().StorePath(), spRelativePath);
  EXPECT_TRUE(zip.Options().OEMFileNames());
  zip.SpanningOptions().SetCustomVolumeSize(100);
  // A custom volume size of 100 reads back as 65536.
  EXPECT_EQ(zip.SpanningOptions().CustomVolumeSize(), 65536);
  TZAOptions copy;
  zip.Options().SetRecurse(false);
  // Assign copies the options, so the Recurse switch turned off just before shows up in the copy.
  copy.Assign(&zip.Options());
  EXPECT_FALSE(copy.Recurse());
}

TEST(ZAComponent, OpeningRulesAndGuards) {
  TempDir tmp;
  TZipArchiver zip(nullptr);
  zip.SetName("Archiver");
  // With no file name, OpenArchiveFile raises 9 and OpenArchiveMode raises 10.
  EXPECT_EQ(NativeErrorOf([&] { zip.OpenArchiveFile(); }), 9);
  EXPECT_EQ(NativeErrorOf([&] { zip.OpenArchiveMode(ZAModeReadOnly); }), 10);
  zip.SetFileName(tmp.File("missing.zip"));
  try {
    zip.OpenArchiveMode(ZAModeReadOnly);
    ADD_FAILURE();
  } catch (const EZAException& e) {
    EXPECT_EQ(e.NativeError(), 12);
    // The message is built from the component's name, the quoted file name and the five-digit
    // native code.
    EXPECT_EQ(e.Message(), "Archiver: File \"" + tmp.File("missing.zip") + "\" not found - Native error: 00012");
  }
  // Searching or extracting before any archive is open raises 13.
  EXPECT_EQ(NativeErrorOf([&] { zip.FindFirstItem("*", *std::make_unique<TZAArchiveItem>()); }), 13);
  TStringStream s;
  EXPECT_EQ(NativeErrorOf([&] { zip.ExtractItemToStream(0, s); }), 13);

  // A new archive closed at once is the 22-byte end record.
  zip.OpenArchiveFile();
  EXPECT_TRUE(zip.Active());
  // The first handler fails the test if the error comes as EZAException. Only a general Exception
  // carrying this exact text passes.
  try {
    zip.SetSpanningMode(smSplitting);
    ADD_FAILURE();
  } catch (const EZAException&) {
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot set spanning mode on open archive");
  }
  // The archive is open but has no entries, so index 0 raises 16.
  EXPECT_EQ(NativeErrorOf([&] { zip.ExtractItemToStream(0, s); }), 16);
  zip.CloseArchiveFile();
  EXPECT_EQ(os::FileSizeByName(tmp.File("missing.zip")), 22);

  // In memory only a new archive can be made: an existing file is refused
  // with 28, a missing one first with 12, as for a file.
  zip.SetInMemory(true);
  // The file name still names missing.zip, which now exists after the close above, so in-memory
  // mode refuses it with 28.
  EXPECT_EQ(NativeErrorOf([&] { zip.OpenArchiveMode(ZAModeReadOnly); }), 28);
  zip.SetFileName(tmp.File("absent.zip"));
  EXPECT_EQ(NativeErrorOf([&] { zip.OpenArchiveMode(ZAModeReadOnly); }), 12);

  // 100 bytes of 'j' contain no end record. Opening them raises 35 and leaves the component
  // inactive.
  PutFile(tmp.File("junk.zip"), std::string(100, 'j'));
  zip.SetInMemory(false);
  zip.SetFileName(tmp.File("junk.zip"));
  EXPECT_EQ(NativeErrorOf([&] { zip.OpenArchiveFile(); }), 35);
  EXPECT_FALSE(zip.Active());
}

TEST(ZAComponent, ReadOnlyArchiveOpens) {
  SourceTree src;
  TempDir tmp;
  const String name = tmp.File("ro.zip");
  {
    TZipArchiver zip(nullptr);
    zip.SetFileName(name);
    zip.SetBaseDir(src.dir.Path());
    zip.OpenArchiveFile();
    zip.AddFiles("text.txt");
    zip.CloseArchiveFile();
  }
  // OpenArchiveFile, not a read-only mode, must still open a file marked read-only and decode from
  // it.
  ASSERT_TRUE(os::FileSetAttr(name, faReadOnly));
  TZipArchiver zip(nullptr);
  zip.SetFileName(name);
  zip.OpenArchiveFile();
  ASSERT_EQ(zip.FileCount(), 1);
  EXPECT_EQ(Decode(zip, 0), src.Content("text.txt"));
  zip.CloseArchiveFile();
  // Clears the read-only attribute set above.
  os::FileSetAttr(name, faArchive);
}

TEST(ZAComponent, AddedEntriesDecodeBackAtEveryMode) {
  SourceTree src;
  TempDir tmp;
  struct Case {
    int mode;
    const char* password;
  };
  // Covers stored (0) and deflate modes 1, 6 and 9, plus a password at mode 0 and one with a
  // non-ASCII byte at mode 6.
  for (const Case& c : {Case{0, ""}, Case{1, ""}, Case{6, ""}, Case{9, ""}, Case{0, "pw"},
                        Case{6, "p\xE4ss"}}) {
    SCOPED_TRACE(Format("mode %d password '%s'", {c.mode, c.password}));
    // Each case gets its own file, for example "m0pw.zip" or "m9.zip".
    const String name = tmp.File(Format("m%d%s.zip", {c.mode, c.password}));
    TZipArchiver zip(nullptr);
    zip.SetFileName(name);
    zip.SetBaseDir(src.dir.Path());
    zip.SetCompressionMode(c.mode);
    zip.SetPassword(c.password);
    zip.OpenArchiveFile();
    zip.AddFiles(src.dir.Path() + "*");  // a mask: every file and folder below
    zip.CloseArchiveFile();

    TZipArchiver back(nullptr);
    back.SetFileName(name);
    back.SetPassword(c.password);
    back.OpenArchiveMode(ZAModeReadOnly);
    // Four entries: three files and the folder entry "sub/".
    ASSERT_EQ(back.FileCount(), 4);
    const int text = IndexOf(back, "text.txt"), bin = IndexOf(back, "sub/bin.dat");
    const int empty = IndexOf(back, "empty.dat"), sub = IndexOf(back, "sub/");
    ASSERT_TRUE(text >= 0 && bin >= 0 && empty >= 0 && sub >= 0);
    EXPECT_EQ(Decode(back, text), src.Content("text.txt"));
    EXPECT_EQ(Decode(back, bin), src.Content("sub/bin.dat"));
    EXPECT_EQ(Decode(back, empty), "");
    const TDirItem& t = back.DirItem(text);
    // Mode 0 stores entries (method 0); every other mode deflates them (method 8).
    EXPECT_EQ(t.Header.Method, c.mode == 0 ? 0 : 8);
    EXPECT_EQ(t.IsEncrypted(), *c.password != 0);
    if (c.mode != 0) {
      EXPECT_LT(t.CompressedSize, t.UncompressedSize);
    }
    const TDirItem& e = back.DirItem(empty);
    // The empty file is stored even at the deflate modes.
    EXPECT_EQ(e.Header.Method, 0);
    // Without data it still carries the encryption header, as other tools
    // write it, or any password would open it.
    EXPECT_EQ(e.IsEncrypted(), *c.password != 0);
    EXPECT_EQ(e.CompressedSize, *c.password ? uint64_t(ZAEncryptionHeaderSize) : 0u);
    const TDirItem& f = back.DirItem(sub);
    // The folder entry is stored, with flags 2 and the directory attribute.
    EXPECT_EQ(f.Header.Flags, 2);
    EXPECT_EQ(f.Header.Method, 0);
    EXPECT_TRUE(f.Header.ExternalAttributes & faDirectory);
    const int64_t mtime = os::FileGetModTime(src.dir.File("text.txt"));
    // The entry time is the source file's modification time converted to DOS date and time.
    EXPECT_EQ(t.DosDateTime(), ZAUnixToDosDateTime(mtime));
  }
}

TEST(ZAComponent, AddingToAnExistingArchiveKeepsItsBytes) {
  SourceTree src;
  TempDir tmp;
  const String name = tmp.File("grow.zip");
  TZipArchiver zip(nullptr);
  zip.SetFileName(name);
  zip.SetBaseDir(src.dir.Path());
  zip.OpenArchiveFile();
  zip.AddFiles("text.txt");
  zip.CloseArchiveFile();
  const Bytes before = GetFile(name);

  zip.OpenArchiveFile();
  // Adding to an existing archive: the folder and bin.dat follow text.txt, giving entries 0, 1 and
  // 2.
  zip.AddFiles("sub");  // the folder and what is in it
  zip.CloseArchiveFile();
  const Bytes after = GetFile(name);
  // Only the old local header and data must be unchanged. That is the old file minus its 22-byte
  // end record and its central entry of 46 bytes plus the 8-byte name "text.txt".
  const size_t oldEntries = before.size() - 22 - (46 + 8);
  ASSERT_GT(after.size(), before.size());
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + long(oldEntries), after.begin()));

  zip.OpenArchiveMode(ZAModeReadOnly);
  ASSERT_EQ(zip.FileCount(), 3);
  EXPECT_EQ(zip.DirItem(1).Name, "sub/");
  EXPECT_EQ(Decode(zip, 2), src.Content("sub/bin.dat"));
}

TEST(ZAComponent, InMemoryArchiveMovesToItsFile) {
  SourceTree src;
  TempDir tmp;
  TZipArchiver zip(nullptr);
  zip.SetBaseDir(src.dir.Path());
  zip.SetInMemory(true);
  zip.OpenArchiveFile();
  zip.AddFiles("text.txt");
  // Leaving memory mode with no file name raises 29.
  EXPECT_EQ(NativeErrorOf([&] { zip.SetInMemory(false); }), 29);  // no file name yet
  zip.SetFileName(tmp.File("mem.zip"));
  // With a name set, the in-memory content moves to the file; the archive stays open and its entry
  // still decodes.
  zip.SetInMemory(false);
  EXPECT_TRUE(zip.Active());
  ASSERT_EQ(zip.FileCount(), 1);
  EXPECT_EQ(Decode(zip, 0), src.Content("text.txt"));
  zip.CloseArchiveFile();
  // More than 22 bytes shows the entry reached the file, not just an end record.
  EXPECT_GT(os::FileSizeByName(tmp.File("mem.zip")), 22);
}

TEST(ZAComponent, CancelledCommitLeavesTheArchiveAsItWas) {
  SourceTree src;
  TempDir tmp;
  const String name = tmp.File("cancel.zip");
  TZipArchiver zip(nullptr);
  zip.SetFileName(name);
  zip.SetBaseDir(src.dir.Path());
  zip.OpenArchiveFile();
  zip.AddFiles("empty.dat");
  zip.CloseArchiveFile();
  const Bytes before = GetFile(name);

  int started = 0;
  zip.OnFileProgress = [&](TObject*, const String&, double, TZAProcessOperation,
                           TZAProgressPhase phase, bool& cancel) {
    // Cancels at the second entry's start. The check below expects the whole commit to be dropped,
    // including the work done before the cancel.
    if (phase == ppStart && ++started == 2) cancel = true;
  };
  zip.OpenArchiveFile();
  zip.AddFiles("text.txt");
  zip.AddFiles("sub");
  zip.CloseArchiveFile();
  EXPECT_EQ(GetFile(name), before);
}

TEST(ZAComponent, FailedSourceGoesThroughTheFailureEvent) {
  SourceTree src;
  TempDir tmp;
  TZipArchiver zip(nullptr);
  zip.SetFileName(tmp.File("fail.zip"));
  zip.SetBaseDir(src.dir.Path());
  std::vector<int> codes;
  zip.OnProcessFileFailure = [&](TObject*, const String&, TZAProcessOperation, int native, int,
                                 const String&, TZAAction& action) {
    codes.push_back(native);
    action = fxaIgnore;
  };
  zip.OpenArchiveFile();
  zip.AddFiles("text.txt");
  zip.AddFiles("empty.dat");
  // The file is queued by AddFiles, but its source is read only at CloseArchiveFile, so the
  // removal is seen there.
  os::RemoveFile(src.dir.File("text.txt"));  // gone before the commit
  zip.CloseArchiveFile();
  // The failure event fires once, with native code 33. Answering fxaIgnore lets the commit go on
  // without that entry.
  EXPECT_EQ(codes, std::vector<int>{33});
  zip.OpenArchiveMode(ZAModeReadOnly);
  ASSERT_EQ(zip.FileCount(), 1);  // the ignored entry is dropped
  EXPECT_EQ(zip.DirItem(0).Name, "empty.dat");
}

// An empty file under a password carries the 12-byte encryption header as
// other zip tools write it, so a wrong password is refused in a test and in
// an extraction of an archive holding nothing else, and the right one opens it.
TEST(ZAComponent, AnEmptyFileUnderAPasswordIsEncrypted) {
  TempDir tmp;
  PutFile(tmp.File("empty.txt"), "");
  const String name = tmp.File("empty.zip");
  do {
    // The old file is removed first; otherwise opening it would add to the existing archive
    // instead of making a new one.
    os::RemoveFile(name);
    TZipArchiver zip(nullptr);
    zip.SetFileName(name);
    zip.SetBaseDir(tmp.Path());
    zip.SetPassword("right");
    zip.OpenArchiveFile();
    zip.AddFiles("empty.txt");
    zip.CloseArchiveFile();
  } while (SomePasswordPasses(name, {"wrong"}));
  TZipArchiver zip(nullptr);
  zip.SetFileName(name);
  zip.SetBaseDir(tmp.File("out"));
  zip.SetPassword("wrong");
  int asked = 0;
  // Each operation asks once for a password and the handler skips, so asked ends at 2.
  zip.OnPassword = [&](TObject*, const String&, String&, bool& skip) {
    ++asked;
    skip = true;
  };
  zip.OpenArchiveMode(ZAModeReadOnly);
  ASSERT_EQ(zip.FileCount(), 1);
  EXPECT_TRUE(zip.DirItem(0).IsEncrypted());
  EXPECT_EQ(zip.DirItem(0).CompressedSize, uint64_t(ZAEncryptionHeaderSize));
  EXPECT_EQ(zip.DirItem(0).UncompressedSize, 0u);
  // Skipped at the request: no error.
  for (const TZAProcessOperation operation : {poTest, poExtract}) {
    zip.SelectItemsByMask("*");
    // -1 means ProcessSelectedItems raised nothing.
    EXPECT_EQ(NativeErrorOf([&] { zip.ProcessSelectedItems(operation); }), -1);
  }
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(os::FileExists(tmp.File("out") + PathDelim + "empty.txt"));
  // With the right password, the encrypted empty entry extracts successfully and yields an empty
  // string.
  zip.SetPassword("right");
  TStringStream out;
  EXPECT_TRUE(zip.ExtractItemToStream(0, out));
  EXPECT_EQ(out.DataString(), "");
}

TEST(ZAComponent, PasswordsAndDamage) {
  SourceTree src;
  TempDir tmp;
  const String name = tmp.File("pw.zip");
  do {
    os::RemoveFile(name);
    TZipArchiver zip(nullptr);
    zip.SetFileName(name);
    zip.SetBaseDir(src.dir.Path());
    zip.SetPassword("right");
    zip.SetCompressionMode(6);
    zip.OpenArchiveFile();
    zip.AddFiles("text.txt");
    zip.CloseArchiveFile();
  } while (SomePasswordPasses(name, {"wrong"}));
  TZipArchiver zip(nullptr);
  zip.SetFileName(name);
  zip.SetPassword("wrong");
  zip.OpenArchiveMode(ZAModeReadOnly);
  TStringStream out;
  // No handler: the password box, holding the password that failed, is
  // cancelled, the entry skipped, no error.
  ScriptedPrompts prompts;
  zip.SetPrompts(&prompts);
  EXPECT_FALSE(zip.ExtractItemToStream(0, out));
  ASSERT_EQ(prompts.asked.size(), 1u);
  EXPECT_EQ(prompts.asked[0], "Password for \"text.txt\"|Enter password: |wrong");
  // A handler that answers the same wrong password again is asked again,
  // until it skips.
  int asked = 0;
  // The handler leaves the password unchanged, so the same wrong one is tried again. It sets skip
  // on its third call, which stops the retries.
  zip.OnPassword = [&](TObject*, const String& file, String&, bool& skip) {
    EXPECT_EQ(file, "text.txt");
    skip = ++asked == 3;
  };
  EXPECT_FALSE(zip.ExtractItemToStream(0, out));
  EXPECT_EQ(asked, 3);
  // A handler with the right password: decoded, and the password stays.
  zip.OnPassword = [&](TObject*, const String&, String& pw, bool&) { pw = "right"; };
  TStringStream good;
  EXPECT_TRUE(zip.ExtractItemToStream(0, good));
  EXPECT_EQ(good.DataString(), src.Content("text.txt"));
  // A password that works is kept on the component.
  EXPECT_EQ(zip.Password(), "right");
  zip.CloseArchiveFile();

  // Flip a byte in the middle of the data: the entry fails its checks.
  Bytes b = GetFile(name);
  // The local header is 30 bytes, plus 8 for the name and 12 for the encryption header, so the
  // entry's data starts at offset 50. Offset 200 lies in the compressed data.
  b[200] ^= 0x55;
  PutBytes(name, b);
  zip.OpenArchiveMode(ZAModeReadOnly);
  TStringStream bad;
  // The damaged entry raises 8; with SetExtractCorruptedFiles(true) the same extraction raises
  // nothing.
  EXPECT_EQ(NativeErrorOf([&] { zip.ExtractItemToStream(0, bad); }), 8);
  zip.SetExtractCorruptedFiles(true);
  EXPECT_EQ(NativeErrorOf([&] { zip.ExtractItemToStream(0, bad); }), -1);
}

TEST(ZAComponent, UnsupportedMethodsAndLyingSizes) {
  TempDir tmp;
  // Builds a one-entry archive named "x" whose declared uncompressed size may differ from its
  // data. The central directory size 47 is 46 bytes plus the 1-byte name, and the local header
  // sits at offset 0.
  auto archiveWith = [&](uint16_t method, uint32_t declaredSize, const std::string& data) {
    ByteBuilder b;
    const uint32_t crc = ZACrc32(data.data(), data.size());
    b.U32(0x04034B50).U16(20).U16(0).U16(method).U16(0).U16(0x5821).U32(crc);
    b.U32(uint32_t(data.size())).U32(declaredSize).U16(1).U16(0).Str("x").Str(data);
    const uint32_t dirAt = uint32_t(b.b.size());
    b.U32(0x02014B50).U16(20).U16(20).U16(0).U16(method).U16(0).U16(0x5821).U32(crc);
    b.U32(uint32_t(data.size())).U32(declaredSize).U16(1).U16(0).U16(0).U16(0).U16(0);
    b.U32(faArchive).U32(0).Str("x");
    b.U32(0x06054B50).U16(0).U16(0).U16(1).U16(1).U32(47).U32(dirAt).U16(0);
    // For example, method 0 with declared size 3 is written as "m0-3.zip".
    const String name = tmp.File(Format("m%d-%u.zip", {int(method), declaredSize}));
    PutBytes(name, b.b);
    return name;
  };
  TZipArchiver zip(nullptr);
  // One component is reused across archives, each closed before the next is opened.
  auto decodeCode = [&](const String& name) {
    zip.SetFileName(name);
    zip.OpenArchiveMode(ZAModeReadOnly);
    TStringStream s;
    const int code = NativeErrorOf([&] { zip.ExtractItemToStream(0, s); });
    EXPECT_LE(s.Size(), 5);  // never more than the declared size
    zip.CloseArchiveFile();
    return code;
  };
  // Method 9 raises 55, while method 12 and stored data longer than its declared size raise 8.
  // Stored data matching its declared size of 5 decodes with no error.
  EXPECT_EQ(decodeCode(archiveWith(9, 5, "hello")), 55);
  EXPECT_EQ(decodeCode(archiveWith(12, 5, "hello")), 8);   // a method not decoded
  EXPECT_EQ(decodeCode(archiveWith(0, 3, "hello")), 8);   // more data than declared
  EXPECT_EQ(decodeCode(archiveWith(0, 5, "hello")), -1);
}

TEST(ZAComponent, SearchByMaskFolderAndAttributes) {
  TempDir tmp;
  // Six zero-length stored entries with chosen external attributes, one of them hidden and one a
  // folder.
  std::vector<std::pair<std::string, uint32_t>> entries = {
      {"a.txt", faArchive}, {"docs/b.TXT", faArchive}, {"docs/old/c.txt", faArchive},
      {"a.txt.bak", faArchive}, {"hidden.txt", faArchive | faHidden}, {"docs/", faDirectory}};
  ByteBuilder local, central;
  for (auto& [n, attr] : entries) {
    // Each entry's local header offset, recorded for its central entry.
    const uint32_t at = uint32_t(local.b.size());
    local.U32(0x04034B50).U16(20).U16(0).U16(0).U16(0).U16(0x5821).U32(0).U32(0).U32(0);
    local.U16(uint32_t(n.size())).U16(0).Str(n);
    central.U32(0x02014B50).U16(20).U16(20).U16(0).U16(0).U16(0).U16(0x5821).U32(0).U32(0).U32(0);
    central.U16(uint32_t(n.size())).U16(0).U16(0).U16(0).U16(0).U32(attr).U32(at).Str(n);
  }
  ByteBuilder all;
  // The end record counts 6 entries. The central directory starts right after the local headers,
  // so its offset is the local part's size.
  all.Raw(local.b).Raw(central.b).U32(0x06054B50).U16(0).U16(0).U16(6).U16(6);
  all.U32(uint32_t(central.b.size())).U32(uint32_t(local.b.size())).U16(0);
  PutBytes(tmp.File("s.zip"), all.b);

  TZipArchiver zip(nullptr);
  zip.SetFileName(tmp.File("s.zip"));
  zip.OpenArchiveMode(ZAModeReadOnly);
  auto found = [&](const String& mask, const String& exclusion = "", int attr = ZADefaultSearchAttr) {
    std::vector<String> names;
    TZAArchiveItem item;
    for (bool ok = zip.FindFirstItem(mask, item, exclusion, attr); ok; ok = zip.FindNextItem(item))
      names.push_back(item.StoredPath + item.FileName);
    return names;
  };
  using V = std::vector<String>;
  // Stored "/" comes back as "\\" in StoredPath. "*.txt" matches "b.TXT" regardless of case and
  // reaches docs\old, but not "a.txt.bak". The default attribute filter lets the hidden file in.
  EXPECT_EQ(found("*.txt"), (V{"a.txt", "docs\\b.TXT", "docs\\old\\c.txt", "hidden.txt"}));
  // Filtering by faArchive alone drops hidden.txt.
  EXPECT_EQ(found("*.txt", "", faArchive), (V{"a.txt", "docs\\b.TXT", "docs\\old\\c.txt"}));
  // The exclusion removes every .txt name, leaving a.txt.bak and the folder, reported as "docs"
  // without a separator.
  EXPECT_EQ(found("*.*", "*.txt"), (V{"a.txt.bak", "docs"}));
  // With recursion a folder mask also matches deeper folders; turned off, it matches only direct
  // children. A "/" in the mask is accepted.
  EXPECT_EQ(found("docs\\*.txt"), (V{"docs\\b.TXT", "docs\\old\\c.txt"}));
  zip.Options().SetRecurse(false);
  EXPECT_EQ(found("docs/*.txt"), (V{"docs\\b.TXT"}));

  // An empty mask searches by the mask lists: the whole name matches one of
  // FileMasks and none of ExclusionMasks; the attribute filter still holds.
  zip.Options().SetRecurse(true);
  EXPECT_EQ(found(""), V{});  // no lists: nothing
  zip.FileMasks().Add("docs\\*");
  zip.FileMasks().Add("*.bak");
  // Results follow archive order. "docs\\*" matches the files below docs but not the folder entry
  // itself.
  EXPECT_EQ(found(""), (V{"docs\\b.TXT", "docs\\old\\c.txt", "a.txt.bak"}));
  zip.ExclusionMasks().Add("*\\old\\*");
  EXPECT_EQ(found(""), (V{"docs\\b.TXT", "a.txt.bak"}));
  zip.FileMasks().Add("hidden.*");
  // hidden.txt now matches a file mask but fails the faArchive filter.
  EXPECT_EQ(found("", "", faArchive), (V{"docs\\b.TXT", "a.txt.bak"}));

  TZAArchiveItem item;
  ASSERT_TRUE(zip.FindFirstItem("a.txt", item));
  // A single search for a zero-length entry reports a compression rate of 100 and an empty
  // StoredPath.
  EXPECT_EQ(item.CompressionRate, 100);
  EXPECT_EQ(item.StoredPath, "");
  // The date comes back as the raw value written into the headers.
  EXPECT_EQ(item.LastModFileDate, 0x5821);
}
