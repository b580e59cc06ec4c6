// Damaged, cut and foreign files: an archive without its end records does
// not open unless the recovery scan is asked for, and even then an entry
// that was cut fails; a file that is not an archive is refused and left as
// it was.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "ArchiveTestUtil.h"

using namespace archive_test;
using testing_support::TempDir;

namespace {

// A small archive of the archiver's own: a folder, a compressible file, a
// random one and a tiny one.
Bytes SmallArchive(const TempDir& tmp) {
  const String src = tmp.File("src") + PathDelim;
  os::ForceDirectories(src + "sub");
  std::mt19937 rng(3);
  std::string text, random(700, '\0');
  for (int i = 0; i < 60; ++i) text += Format("line %d of the text\n", {i});
  for (char& c : random) c = char(rng());
  PutFile(src + "a.txt", text);
  PutFile(src + "sub" + PathDelim + "b.bin", random);
  PutFile(src + "c.txt", "c");
  TZipArchiver zip(nullptr);
  zip.SetFileName(tmp.File("small.zip"));
  zip.SetBaseDir(src);
  zip.OpenArchiveFile();
  zip.AddFiles("*");
  zip.CloseArchiveFile();
  return GetFile(tmp.File("small.zip"));
}

struct TestOutcome {
  int files = 0;   // file entries found
  int passed = 0;  // of them, decoded with the right size and CRC
};

TestOutcome TestAll(TZipArchiver& zip) {
  TestOutcome o;
  for (int i = 0; i < zip.FileCount(); ++i) {
    if (zip.DirItem(i).IsFolder()) continue;
    ++o.files;
    if (NativeErrorOf([&] { Decode(zip, i); }) == -1) ++o.passed;
  }
  return o;
}

}  // namespace

TEST(ZADamaged, EveryCutOfAnArchiveIsRefused) {
  TempDir tmp;
  const Bytes whole = SmallArchive(tmp);
  const String cut = tmp.File("cut.zip");
  // Every few bytes, and each of the last ones (the end records).
  for (size_t size = 0; size < whole.size(); size += size + 40 < whole.size() ? 5 : 1) {
    SCOPED_TRACE(size);
    PutBytes(cut, Bytes(whole.begin(), whole.begin() + long(size)));
    TZipArchiver zip(nullptr);
    zip.SetFileName(cut);
    zip.SetRecoverDamagedArchives(false);
    // No valid end record with recovery off: damaged, however little is left.
    EXPECT_EQ(NativeErrorOf([&] { zip.OpenArchiveMode(ZAModeReadOnly); }), 48);
    EXPECT_FALSE(zip.Active());
  }
}

// With the recovery scan asked for, every entry that lies whole in front
// of the cut comes back and decodes; the one the cut runs through fails.
TEST(ZADamaged, RecoveryScanIsAskedForAndCutEntriesFail) {
  TempDir tmp;
  const Bytes whole = SmallArchive(tmp);
  TZipArchiver full(nullptr);
  full.SetFileName(tmp.File("small.zip"));
  full.OpenArchiveMode(ZAModeReadOnly);
  std::vector<uint64_t> ends;  // where each file entry's data end
  for (int i = 0; i < full.FileCount(); ++i) {
    const TDirItem& e = full.DirItem(i);
    if (!e.IsFolder()) ends.push_back(e.LocalHeaderOffset + 30 + e.Name.size() + e.CompressedSize);
  }
  const String cut = tmp.File("cut.zip");
  for (size_t size = 4; size < ends.back(); size += 13) {
    SCOPED_TRACE(size);
    PutBytes(cut, Bytes(whole.begin(), whole.begin() + long(size)));
    TZipArchiver zip(nullptr);
    zip.SetFileName(cut);
    EXPECT_TRUE(zip.RecoverDamagedArchives());  // the default
    if (NativeErrorOf([&] { zip.OpenArchiveMode(ZAModeReadOnly); }) != -1) continue;
    const TestOutcome o = TestAll(zip);
    const int wholeEntries = int(std::count_if(ends.begin(), ends.end(),
                                               [&](uint64_t end) { return end <= size; }));
    EXPECT_EQ(o.passed, wholeEntries);
    EXPECT_LT(o.passed, int(ends.size()));
    // Extraction reports each entry it could not write; aborted, it says
    // how many were not written.
    zip.SetBaseDir(tmp.File("out"));
    int failures = 0;
    zip.OnProcessFileFailure = [&](TObject*, const String&, TZAProcessOperation, int, int,
                                   const String&, TZAAction& action) {
      action = ++failures == 2 ? fxaAbort : fxaIgnore;
    };
    if (o.passed < o.files) {
      const int native = NativeErrorOf([&] { zip.ExtractFilesByMask("*.*"); });
      EXPECT_EQ(native, failures == 2 ? 60 : -1);
      EXPECT_GE(failures, 1);
    }
  }
}

// An end record counts only when it and its comment end the file: behind a
// few bytes of junk (a transfer that padded the file) there is none, so the
// archive is damaged. Without recovery it does not open; with recovery it is
// read through its local headers, its entries all pass, and an update does
// not rewrite it.
TEST(ZADamaged, AnEndRecordThatDoesNotEndTheFileIsNotOne) {
  TempDir tmp;
  const Bytes zip = SmallArchive(tmp);
  PutFile(tmp.File("new.txt"), "new");
  for (const Bytes& junk : {Bytes{0}, Bytes(7, 0xFF), Bytes{'P', 'K', 5, 6, 1}, Bytes(1000, 0)}) {
    SCOPED_TRACE(junk.size());
    Bytes padded = zip;
    padded.insert(padded.end(), junk.begin(), junk.end());
    const String file = tmp.File("padded.zip");
    PutBytes(file, padded);
    TZipArchiver strict(nullptr);
    strict.SetFileName(file);
    strict.SetRecoverDamagedArchives(false);
    EXPECT_EQ(NativeErrorOf([&] { strict.OpenArchiveFile(); }), 48);

    TZipArchiver archiver(nullptr);
    archiver.SetFileName(file);
    archiver.OpenArchiveFile();
    const TestOutcome o = TestAll(archiver);
    EXPECT_EQ(o.files, 3);
    EXPECT_EQ(o.passed, 3);
    archiver.SetBaseDir(tmp.Path());
    EXPECT_EQ(NativeErrorOf([&] { archiver.AddFiles("new.txt"); }), 32);
    archiver.CloseArchiveFile();
    EXPECT_TRUE(GetFile(file) == padded);
  }
}

// Files that merely hold a local header signature somewhere, a tar file
// holding an archive, an empty file: none is listed or updated, and none
// changes by a byte.
TEST(ZADamaged, FilesThatAreNoArchivesAreRefusedAndUntouched) {
  TempDir tmp;
  const Bytes zip = SmallArchive(tmp);
  std::mt19937 rng(9);
  Bytes random(60000);
  for (uint8_t& b : random) b = uint8_t(rng());
  const Bytes signature = {'P', 'K', 3, 4};
  std::copy(signature.begin(), signature.end(), random.begin() + 50000);
  Bytes tar = zip;  // behind a header block, padded with zero blocks
  tar.insert(tar.begin(), 512, uint8_t('h'));
  tar.resize(tar.size() + 1024 + (512 - tar.size() % 512), 0);
  const String source = tmp.File("new.txt");
  PutFile(source, "new");

  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {{"random", random}, {"tar", tar}, {"empty", {}}, {"text", Bytes(100, 'x')}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const String file = tmp.File(c.name);
    PutBytes(file, c.bytes);
    TZipArchiver zip(nullptr);
    zip.SetFileName(file);
    zip.SetRecoverDamagedArchives(false);
    EXPECT_EQ(NativeErrorOf([&] { zip.OpenArchiveFile(); }), 48);
    EXPECT_EQ(NativeErrorOf([&] { zip.OpenArchiveMode(ZAModeReadOnly); }), 48);
    // Read through their local headers (the default), those that hold one
    // open, but an update refuses to rewrite them.
    zip.SetRecoverDamagedArchives(true);
    const bool hasHeader = c.bytes.size() > 4 && (c.bytes[0] == 'h' || c.bytes.size() == random.size());
    if (hasHeader) {
      zip.OpenArchiveFile();
      zip.SetBaseDir(tmp.Path());
      EXPECT_EQ(NativeErrorOf([&] { zip.AddFiles("new.txt"); }), 32);
      zip.CloseArchiveFile();
    } else {
      EXPECT_EQ(NativeErrorOf([&] { zip.OpenArchiveFile(); }), 35);
    }
    EXPECT_TRUE(GetFile(file) == c.bytes);
  }
}

// Entries are read as the central directory describes them: a local
// header is passed over by its own name and extra lengths, and its other
// fields, wherever they differ, change nothing, for test and extraction,
// folders included.
TEST(ZADamaged, LocalHeadersAreReadForTheirLengthsOnly) {
  TempDir tmp;
  const Bytes good = SmallArchive(tmp);
  TZipArchiver reader(nullptr);
  reader.SetFileName(tmp.File("small.zip"));
  reader.OpenArchiveMode(ZAModeReadOnly);
  std::map<String, uint64_t> headerAt;
  for (int i = 0; i < reader.FileCount(); ++i) headerAt[reader.DirItem(i).Name] = reader.DirItem(i).LocalHeaderOffset;
  reader.CloseArchiveFile();

  struct Case {
    const char* entry;
    size_t offset;  // in the local header
    uint8_t mask;   // xor-ed into that byte
  };
  const Case cases[] = {
      {"a.txt", 14, 0x01},  // CRC-32
      {"a.txt", 18, 0x02},  // compressed size
      {"a.txt", 22, 0x10},  // uncompressed size
      {"a.txt", 8, 0x08},   // method 8 becomes 0
      {"a.txt", 6, 0x01},   // encrypted
      {"a.txt", 7, 0x08},   // UTF-8 name
      {"a.txt", 30, 0x20},  // the name: "A.txt"
      {"sub/", 14, 0x01},   // a folder's CRC-32
      {"sub/", 6, 0x01},    // a folder's flags
      {"a.txt", 4, 0x01},   // version needed
      {"a.txt", 10, 0x02},  // time
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.entry) + Format(" byte %d", {int(c.offset)}));
    Bytes bad = good;
    bad[size_t(headerAt.at(c.entry)) + c.offset] ^= c.mask;
    PutBytes(tmp.File("bad.zip"), bad);
    TZipArchiver zip(nullptr);
    zip.SetFileName(tmp.File("bad.zip"));
    std::map<String, int> failures;
    zip.OnProcessFileFailure = [&](TObject*, const String& file, TZAProcessOperation, int native, int,
                                   const String&, TZAAction& action) {
      failures[file] = native;
      action = fxaIgnore;
    };
    zip.OpenArchiveMode(ZAModeReadOnly);
    for (TZAProcessOperation op : {poTest, poExtract}) {
      failures.clear();
      TempDir out;
      zip.SetBaseDir(out.Path());
      zip.SelectItemsByMask("*.*");
      EXPECT_EQ(NativeErrorOf([&] { zip.ProcessSelectedItems(op); }), -1);
      EXPECT_EQ(failures, (std::map<String, int>{}));
      if (op == poExtract) {
        EXPECT_EQ(GetFile(out.File("a.txt")), GetFile(tmp.File("src") + PathDelim + "a.txt"));
      }
    }
  }
}
