// Streams and the OS seam: the same tests run natively and under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/OsFiles.h"
#include "platform/Streams.h"
#include "support/TestSupport.h"

using testing_support::TempDir;

TEST(MemoryStream, ReadsWritesSeeksAndGrows) {
  TMemoryStream m;
  m.WriteBuffer("hello", 5);
  m.SetPosition(10);
  m.WriteBuffer("!", 1);
  EXPECT_EQ(m.Size(), 11);
  EXPECT_EQ(m.Memory()[7], 0);  // the gap reads as zeros
  m.SetPosition(1);
  char buf[16] = {};
  EXPECT_EQ(m.Read(buf, sizeof buf), 10);
  EXPECT_STREQ(buf, "ello");
  EXPECT_EQ(m.Seek(-3, soEnd), 8);
  EXPECT_THROW(m.ReadBuffer(buf, 4), EReadError);
  m.SetSize(2);
  EXPECT_EQ(m.Position(), 2);
  EXPECT_EQ(m.Size(), 2);

  TStringStream s("abc");
  EXPECT_EQ(s.ReadString(10), "abc");
  s.WriteString("def");
  EXPECT_EQ(s.DataString(), "abcdef");
}

TEST(FileStream, CreatesReadsAndReportsMissingFiles) {
  TempDir dir;
  const String name = dir.File("data.bin");
  {
    TFileStream f(name, fmCreate);
    f.WriteValue<uint32_t>(0x01020304);
    TMemoryStream m;
    m.WriteBuffer("tail", 4);
    f.CopyFrom(m, 0);
    EXPECT_EQ(f.Size(), 8);
  }
  EXPECT_EQ(os::FileSizeByName(name), 8);
  {
    TFileStream f(name, fmOpenReadWrite | fmShareDenyWrite);
    EXPECT_EQ(f.ReadValue<uint32_t>(), 0x01020304u);
    f.SetSize(6);
    EXPECT_EQ(f.Size(), 6);
  }
  try {
    TFileStream f(dir.File("missing.bin"), fmOpenRead);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message().rfind("Cannot open file \"" + dir.File("missing.bin") + "\". ", 0), 0u) << e.Message();
  }
  EXPECT_THROW(TFileStream(dir.File("no") + PathDelim + "such.bin", fmCreate), EFCreateError);
}

#ifdef _WIN32
TEST(FileStream, ShareModesRefuseASecondWriter) {
  TempDir dir;
  const String name = dir.File("shared.bin");
  TFileStream first(name, fmCreate | fmShareDenyWrite);
  EXPECT_THROW(TFileStream(name, fmOpenReadWrite | fmShareDenyNone), EFOpenError);
  EXPECT_NO_THROW(TFileStream(name, fmOpenRead | fmShareDenyNone));
  TFileStream exclusive(dir.File("x.bin"), fmCreate | fmShareExclusive);
  EXPECT_THROW(TFileStream(dir.File("x.bin"), fmOpenRead | fmShareDenyNone), EFOpenError);
}
#endif

TEST(OsFiles, NamesAttributesTimesAndFolders) {
  TempDir dir;
  const String deep = dir.Path() + "a" + PathDelim + "b" + PathDelim + "c";
  ASSERT_TRUE(os::ForceDirectories(deep));
  EXPECT_TRUE(os::DirectoryExists(deep));
  EXPECT_FALSE(os::FileExists(deep));

  const String file = IncludeTrailingPathDelimiter(deep) + "f.txt";
  { TFileStream(file, fmCreate).WriteBuffer("xyz", 3); }
  EXPECT_TRUE(os::FileExists(file));
  EXPECT_EQ(os::FileSizeByName(file), 3);
  EXPECT_EQ(os::FileSizeByName(file + ".none"), -1);

  // 2021-11-05 10:00:00 UTC
  ASSERT_TRUE(os::FileSetModTime(file, 1636106400));
  EXPECT_EQ(os::FileGetModTime(file), 1636106400);

  ASSERT_TRUE(os::FileSetAttr(file, faReadOnly));
  EXPECT_TRUE(os::FileGetAttr(file) & faReadOnly);
  ASSERT_TRUE(os::FileSetAttr(file, faArchive));

  const String moved = dir.File("g.txt");
  EXPECT_TRUE(os::RenameFile(file, moved));
  EXPECT_FALSE(os::FileExists(file));
  const String other = dir.File("h.txt");
  { TFileStream(other, fmCreate).WriteBuffer("1", 1); }
  EXPECT_FALSE(os::RenameFile(other, moved));  // the target exists
  EXPECT_TRUE(os::MoveReplacing(other, moved));
  EXPECT_EQ(os::FileSizeByName(moved), 1);

  os::DirSearch search(dir.Path() + "*.txt");
  os::TSearchRec rec;
  ASSERT_TRUE(search.Next(rec));
  EXPECT_EQ(rec.Name, "g.txt");
  EXPECT_EQ(rec.Size, 1);
  EXPECT_FALSE(search.Next(rec));

  const String temp = os::CreateTempFile(dir.Path(), "FC");
  EXPECT_TRUE(os::FileExists(temp));
  EXPECT_EQ(ExtractFileName(temp).rfind("FC", 0), 0u);
  EXPECT_GT(os::DiskFree(dir.Path()), 0);
  EXPECT_TRUE(os::RemoveFile(moved));
  EXPECT_FALSE(os::RemoveFile(moved));
}

// A file's version, by handle or by name, tells contents rewritten at the
// same size even where the write time is set back as it was (a copy that
// keeps times), and a file of the same size and times put in the name's
// place; an untouched file keeps its version. Times are the system's own,
// finely: a file just written is stamped about now.
TEST(OsFiles, VersionOfAFileTellsEveryRewrite) {
  TempDir dir;
  const String file = dir.File("v.txt");
  const auto write = [](const String& name, const char* text) {
    TFileStream(name, fmCreate).WriteBuffer(text, int64_t(std::strlen(text)));
  };
  const int64_t before = os::FileTimeNow();
  write(file, "first");
  os::TFileVersion fresh;
  ASSERT_TRUE(os::FileGetVersionByName(file, fresh));
  EXPECT_EQ(fresh.Size, 5);
  EXPECT_LT(std::abs(fresh.WriteTime - before), int64_t(5'000'000'000));
  ASSERT_TRUE(os::FileSetModTime(file, 1636106400));
  os::TFileVersion was, again;
  ASSERT_TRUE(os::FileGetVersionByName(file, was));
  EXPECT_EQ(was.WriteTime, int64_t(1636106400) * 1'000'000'000);
  {
    const THandle h = os::FileOpen(file, fmOpenRead | fmShareDenyNone);
    ASSERT_NE(h, InvalidHandle);
    ASSERT_TRUE(os::FileGetVersion(h, again));
    os::FileClose(h);
  }
  EXPECT_TRUE(again == was);
  ASSERT_TRUE(os::FileGetVersionByName(file, again));
  EXPECT_TRUE(again == was);

  write(file, "other");
  ASSERT_TRUE(os::FileSetModTime(file, 1636106400));
  ASSERT_TRUE(os::FileGetVersionByName(file, again));
  EXPECT_EQ(again.Size, was.Size);
  EXPECT_EQ(again.WriteTime, was.WriteTime);
  EXPECT_FALSE(again == was);

  was = again;
  const String twin = dir.File("twin.txt");
  write(twin, "twins");
  ASSERT_TRUE(os::FileSetModTime(twin, 1636106400));
  ASSERT_TRUE(os::MoveReplacing(twin, file));
  ASSERT_TRUE(os::FileGetVersionByName(file, again));
  EXPECT_NE(again.FileId, was.FileId);
  EXPECT_FALSE(os::FileGetVersionByName(dir.File("none"), again));
}

// One look at a file tells what the separate questions tell; a link is
// looked at itself where the system makes links of its own, and one that
// leads nowhere is still found by a search.
TEST(OsFiles, FactsOfFilesFoldersAndLinks) {
  TempDir dir;
  const String file = dir.File("f.txt");
  { TFileStream(file, fmCreate).WriteBuffer("xyz", 3); }
  ASSERT_TRUE(os::FileSetModTime(file, 1636106400));
  ASSERT_TRUE(os::FileSetAttr(file, faReadOnly));
  os::TFileFacts facts;
  ASSERT_TRUE(os::FileGetFacts(file, facts));
  EXPECT_EQ(int32_t(facts.Attr), os::FileGetAttr(file));
  EXPECT_EQ(facts.ModTime, 1636106400);
  EXPECT_EQ(facts.Permissions, os::FileGetPermissions(file));
  EXPECT_FALSE(facts.IsLink);
  ASSERT_TRUE(os::FileSetAttr(file, faArchive));
  ASSERT_TRUE(os::FileGetFacts(dir.Path(), facts));
  EXPECT_TRUE(facts.Attr & faDirectory);
  EXPECT_FALSE(os::FileGetFacts(dir.File("none"), facts));
#ifndef _WIN32
  ASSERT_TRUE(os::MakeSymbolicLink("f.txt", dir.File("to-file")));
  ASSERT_TRUE(os::MakeSymbolicLink("nowhere", dir.File("to-nothing")));
  ASSERT_TRUE(os::FileGetFacts(dir.File("to-file"), facts));
  EXPECT_TRUE(facts.IsLink);
  EXPECT_EQ(facts.LinkText, "f.txt");
  EXPECT_FALSE(facts.Attr & faReadOnly);  // the link's own, not its target's
  ASSERT_TRUE(os::FileGetFacts(dir.File("to-nothing"), facts));
  EXPECT_EQ(facts.LinkText, "nowhere");
  // A search tells a plain file's permissions as a look at it does, and
  // none for a link, whose facts there are those of its target (a queued
  // link taken for the file it leads to would go in as that file).
  std::vector<std::pair<String, int32_t>> found;
  os::DirSearch search(dir.Path() + "*");
  for (os::TSearchRec rec; search.Next(rec);) found.emplace_back(rec.Name, rec.Permissions);
  std::sort(found.begin(), found.end());
  const int32_t own = os::FileGetPermissions(file);
  ASSERT_GE(own, 0);
  EXPECT_EQ(found, (std::vector<std::pair<String, int32_t>>{{"f.txt", own}, {"to-file", -1}, {"to-nothing", -1}}));
#endif
}

TEST(OsFiles, PositionedReadsAndWrites) {
  TempDir dir;
  const String name = dir.File("at.bin");
  THandle h = os::FileCreate(name);
  ASSERT_NE(h, InvalidHandle);
  EXPECT_EQ(os::FileWriteAt(h, 0, "0123456789", 10), 10);
  EXPECT_EQ(os::FileWriteAt(h, 4, "ab", 2), 2);  // in place, whatever the position
  EXPECT_EQ(os::FileWriteAt(h, 14, "end", 3), 3);  // past the end: the gap reads as zeros
  EXPECT_EQ(os::FileSeek(h, 0, 2), 17);

  struct Case {
    int64_t offset, count;
    int64_t got;
    const char* bytes;
  };
  const Case cases[] = {
      {2, 5, 5, "23ab6"},
      {8, 9, 9, "89\0\0\0\0end"},
      {15, 10, 2, "nd"},  // the end cuts the read short
      {17, 4, 0, ""},     // at the end
      {40, 4, 0, ""},     // past it
  };
  for (const Case& c : cases) {
    char buf[16] = {};
    os::FileSeek(h, 0, 0);
    EXPECT_EQ(os::FileReadAt(h, c.offset, buf, c.count), c.got) << c.offset;
    EXPECT_EQ(std::memcmp(buf, c.bytes, size_t(c.got)), 0) << c.offset;
  }
  os::FileClose(h);

  // A handle without the access fails with an error, not a short count.
  THandle reader = os::FileOpen(name, fmOpenRead | fmShareDenyNone);
  THandle writer = os::FileOpen(name, fmOpenWrite | fmShareDenyNone);
  ASSERT_NE(reader, InvalidHandle);
  ASSERT_NE(writer, InvalidHandle);
  char buf[4];
  EXPECT_EQ(os::FileWriteAt(reader, 0, "x", 1), -1);
  EXPECT_EQ(os::FileReadAt(writer, 0, buf, 4), -1);
  os::FileClose(reader);
  os::FileClose(writer);
  EXPECT_EQ(os::FileSizeByName(name), 17);
}

// A view's read counts only where a positioned read at that moment would
// give the same bytes, all of them: at every cut of the file by another
// handle (inside a page, at a page's end, a page and more), each read
// through the view either fails or matches the system's own positioned
// read in full. Bytes past the end inside the end's page read as zeros
// through a view, which the old reads took for the file's; an unchecked
// copy gives them so, and fails only on a page wholly past the end.
TEST(OsFiles, AViewReadsOnlyWhatTheFileHolds) {
  TempDir dir;
  const String name = dir.File("view.bin");
  THandle h = os::FileCreate(name);
  ASSERT_NE(h, InvalidHandle);
  std::vector<uint8_t> bytes(5 * 4096 + 300);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i % 251 + 1);
  ASSERT_EQ(os::FileWriteAt(h, 0, bytes.data(), int64_t(bytes.size())), int64_t(bytes.size()));
  os::TFileView view;
  if (!os::FileMapView(h, 1 << 20, view)) {
    os::FileClose(h);
    GTEST_SKIP() << "no shared views on this system";
  }
  const int64_t page = view.PageSize, size = int64_t(bytes.size());
  int viewed = 0;
  for (const int64_t cut : {size, size - 35, size - 5000, 3 * page, 3 * page + 1, 2 * page - 1, int64_t(0)}) {
    SCOPED_TRACE(cut);
    ASSERT_TRUE(os::FileSetSize(h, cut));
    for (const int64_t offset : {int64_t(0), page - 10, 2 * page + 7, 3 * page - 8, 3 * page, 4 * page + 5000, size - 60})
      for (const int64_t count : {int64_t(1), int64_t(24), int64_t(300)}) {
        uint8_t seen[300], read[300], copied[300];
        // An unchecked copy: the bytes the file holds, zeros after them
        // inside the file's last page, and no copy from a page past it.
        const int64_t held = std::clamp<int64_t>(cut - offset, 0, count);
        const bool copiedAny = os::FileViewCopy(view, offset, copied, count);
        EXPECT_EQ(copiedAny, (offset + count - 1) / page * page < cut) << offset << " " << count;
        if (copiedAny) {
          ASSERT_EQ(os::FileReadAt(h, offset, read, count), held) << offset << " " << count;
          EXPECT_EQ(std::memcmp(copied, read, size_t(held)), 0) << offset << " " << count;
          EXPECT_EQ(std::count(copied + held, copied + count, 0), count - held) << offset << " " << count;
        }
        if (!os::FileViewRead(view, offset, seen, count)) continue;
        ++viewed;
        ASSERT_EQ(os::FileReadAt(h, offset, read, count), count) << offset << " " << count;
        EXPECT_EQ(std::memcmp(seen, read, size_t(count)), 0) << offset << " " << count;
      }
    ASSERT_EQ(os::FileWriteAt(h, cut, bytes.data() + cut, size - cut), size - cut);  // undone
  }
  EXPECT_GT(viewed, 0);  // the view did serve the reads well inside the file
  os::FileUnmapView(view);
  os::FileClose(h);
}

TEST(OsFiles, PathHelpers) {
  EXPECT_EQ(ExtractFileName("a/b/c.tar.gz"), "c.tar.gz");
  EXPECT_EQ(ExtractFileExt("c.tar.gz"), ".gz");
  EXPECT_EQ(ExtractFileDir("/x/y.txt"), "/x");
  EXPECT_EQ(ExtractFileDir("/y.txt"), "/");
  if (os::WindowsFileNames) {
    EXPECT_EQ(ExtractFilePath("C:\\x\\y.txt"), "C:\\x\\");
    EXPECT_EQ(ExtractFileDir("C:\\x\\y.txt"), "C:\\x");
    EXPECT_EQ(ExtractFileDir("C:\\y.txt"), "C:\\");
    EXPECT_EQ(ExtractFileName("C:y.txt"), "y.txt");
    EXPECT_EQ(ExtractFileExt("a.b\\c"), "");
    EXPECT_EQ(ChangeFileExt("x\\scg.qec", ".bak"), "x\\scg.bak");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("C:\\x\\"), "C:\\x");
  } else {
    // A backslash and a colon are characters of a name here.
    EXPECT_EQ(ExtractFileName("d/back\\slash.txt"), "back\\slash.txt");
    EXPECT_EQ(ExtractFilePath("d/back\\slash.txt"), "d/");
    EXPECT_EQ(ExtractFileName("C:y.txt"), "C:y.txt");
    EXPECT_EQ(ExtractFileExt("a.b\\c"), ".b\\c");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("x\\"), "x\\");
    EXPECT_EQ(IncludeTrailingPathDelimiter("x\\"), "x\\/");
  }
}

TEST(OsFiles, RandomBytesDiffer) {
  uint8_t a[16], b[16];
  os::RandomBytes(a, sizeof a);
  os::RandomBytes(b, sizeof b);
  EXPECT_NE(std::memcmp(a, b, sizeof a), 0);
}

// The child half of the lock test: it runs in a second process, tries the
// byte the parent holds, and answers through its exit code.
TEST(ByteLockChild, TryLock) {
  const char* file = std::getenv("QE_LOCK_FILE");
  if (!file) GTEST_SKIP() << "runs only as a child of ByteLock.OtherProcessIsBlocked";
  THandle h = os::FileOpen(file, fmOpenReadWrite | fmShareDenyNone);
  if (h == InvalidHandle) std::exit(2);
  bool locked = os::FileLockRange(h, 1, 1);
  bool other = os::FileLockRange(h, 2, 1);  // a neighbouring byte is free
  std::exit(locked ? 1 : (other ? 0 : 3));
}

TEST(ByteLock, OtherProcessIsBlocked) {
  TempDir dir;
  const String name = dir.File("lock.db");
  { TFileStream(name, fmCreate).WriteBuffer("0123456789", 10); }
  THandle h = os::FileOpen(name, fmOpenReadWrite | fmShareDenyNone);
  ASSERT_NE(h, InvalidHandle);
  ASSERT_TRUE(os::FileLockRange(h, 1, 1));
  const std::vector<std::string> env = {"QE_LOCK_FILE=" + name};
  EXPECT_EQ(testing_support::RunSelf("ByteLockChild.TryLock", env), 0);
  ASSERT_TRUE(os::FileUnlockRange(h, 1, 1));
  EXPECT_EQ(testing_support::RunSelf("ByteLockChild.TryLock", env), 1);
  os::FileClose(h);
}
