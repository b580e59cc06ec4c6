// Interoperability with the host's zip tools, both ways: archives written by
// Info-ZIP zip, 7-Zip and Python's zipfile are listed, tested and extracted
// by us as unzip extracts them, and archives written by zatool pass unzip,
// 7z and zipfile with equal contents.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <random>

#include "ArchiveTestUtil.h"

using namespace archive_test;
using testing_support::TempDir;

namespace {

// Runs command with its output thrown away; a command that keeps some of
// it redirects it inside parentheses.
int Shell(const String& command) {
  const int rc = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : 128;
}

bool HaveTools() {
  return Shell("command -v zip") == 0 && Shell("command -v unzip") == 0 &&
         Shell("command -v 7z") == 0 && Shell("command -v python3") == 0;
}

String Q(const String& s) { return "'" + s + "'"; }

// The source tree every archive is made from, with fixed modification times.
struct Tree {
  TempDir dir;
  std::vector<std::pair<String, std::string>> files;
  int64_t mtime = 1636119008;  // 2021-11-05 13:30:08 UTC

  Tree() {
    std::mt19937 rng(7);
    std::string text, random(200000, '\0'), zeros(300000, '\0');
    for (int i = 0; i < 20000; ++i) text += Format("%d: the quick brown fox\n", {i});
    for (char& c : random) c = char(rng());
    files = {{"text.txt", text}, {"sub/random.bin", random}, {"sub/deeper/zeros.dat", zeros},
             {"empty.txt", ""}};
    os::ForceDirectories(dir.File("src/sub/deeper"));
    for (auto& [name, data] : files) {
      PutFile(dir.File("src/" + name), data);
      os::FileSetModTime(dir.File("src/" + name), mtime);
    }
  }
  String Src() const { return dir.File("src"); }
};

void ExpectListedRight(const String& archive, const Tree& tree, const String& password,
                       int timeTolerance) {
  SCOPED_TRACE(archive);
  TZipArchiver zip(nullptr);
  zip.SetFileName(archive);
  zip.SetPassword(password);
  zip.OpenArchiveMode(ZAModeReadOnly);
  for (auto& [name, data] : tree.files) {
    int index = -1;
    for (int i = 0; i < zip.FileCount(); ++i)
      if (zip.DirItem(i).Name == "src/" + name) index = i;
    ASSERT_GE(index, 0) << name;
    const TDirItem& item = zip.DirItem(index);
    EXPECT_EQ(item.UncompressedSize, data.size()) << name;
    EXPECT_EQ(item.Header.Crc, ZACrc32(data.data(), data.size())) << name;
    const int64_t stored = ZADosDateTimeToUnix(item.DosDateTime());
    EXPECT_LE(std::abs(stored - tree.mtime), timeTolerance) << name;
    EXPECT_EQ(Decode(zip, index), data) << name;
  }
  zip.CloseArchiveFile();
}

}  // namespace

class ZAInterop : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTools()) GTEST_SKIP() << "zip, unzip, 7z or python3 missing";
  }
  Tree tree;
  String Cd() const { return "cd " + Q(tree.dir.Path()) + " && "; }
  // The other tools look for a set's volumes by lower-case names (base.z01),
  // as a file system that ignores case finds ours (base.Z01); here they get
  // links by those names.
  static String LowerCaseNamed(const String& base) {
    return "for f in " + base + ".Z[0-9][0-9]; do ln -sf \"$f\" \"" + base + ".z${f##*.Z}\"; done && ";
  }
};

TEST_F(ZAInterop, ArchivesOfOtherToolsAreReadAndTested) {
  struct Maker {
    const char* name;
    const char* command;  // run in the tree's folder, writes out.zip
    const char* password;
    int timeTolerance;    // 7-Zip rounds odd seconds up
  };
  const Maker makers[] = {
      {"zip", "zip -qr out.zip src", "", 0},
      {"zip -P", "zip -qr -P s3cret out.zip src", "s3cret", 0},
      {"7z", "7z a -tzip -bd out.zip src", "", 2},
      {"7z ZipCrypto", "7z a -tzip -bd -mem=ZipCrypto -ps3cret out.zip src", "s3cret", 2},
      {"python", "python3 -c \"import zipfile,os\n"
                 "with zipfile.ZipFile('out.zip','w',zipfile.ZIP_DEFLATED) as z:\n"
                 "  [z.write(os.path.join(r,f)) for r,d,fs in os.walk('src') for f in sorted(fs)]\"",
       "", 0},
  };
  for (const Maker& m : makers) {
    SCOPED_TRACE(m.name);
    os::RemoveFile(tree.dir.File("out.zip"));
    ASSERT_EQ(Shell(Cd() + m.command), 0);
    ExpectListedRight(tree.dir.File("out.zip"), tree, m.password, m.timeTolerance);
    ASSERT_EQ(Shell(String(ZATOOL_PATH) + " t -p " + Q(m.password) + " " + Q(tree.dir.File("out.zip"))), 0);
    if (*m.password) {
      EXPECT_NE(Shell(String(ZATOOL_PATH) + " t -p wrong " + Q(tree.dir.File("out.zip"))), 0);
    }
  }
}

// An archive holding only an empty file under a password: t and x refuse
// a wrong one (status 4) as unzip does (82), and zatool, unzip and 7z open
// it with the right one.
TEST_F(ZAInterop, AnEmptyFileUnderAPasswordRefusesAWrongOne) {
  const String zatool = Q(ZATOOL_PATH);
  PutFile(tree.dir.File("empty.txt"), "");
  do {
    os::RemoveFile(tree.dir.File("empty.zip"));
    ASSERT_EQ(Shell(Cd() + zatool + " a -p s3cret empty.zip empty.txt"), 0);
  } while (SomePasswordPasses(tree.dir.File("empty.zip"), {"WRONG"}));
  EXPECT_EQ(Shell(Cd() + zatool + " t -p WRONG empty.zip"), 4);
  EXPECT_EQ(Shell(Cd() + zatool + " x -p WRONG -d wrong empty.zip"), 4);
  EXPECT_FALSE(os::FileExists(tree.dir.File("wrong/empty.txt")));
  EXPECT_EQ(Shell(Cd() + "unzip -tq -P WRONG empty.zip"), 82);
  EXPECT_EQ(Shell(Cd() + zatool + " t -p s3cret empty.zip"), 0);
  EXPECT_EQ(Shell(Cd() + "unzip -tq -P s3cret empty.zip"), 0);
  EXPECT_EQ(Shell(Cd() + "7z t -ps3cret empty.zip"), 0);
  EXPECT_EQ(Shell(Cd() + zatool + " x -p s3cret -d right empty.zip"), 0);
  EXPECT_TRUE(os::FileExists(tree.dir.File("right/empty.txt")));
}

// A wrong password passes the one-byte check of about one entry in 256,
// which then fails its check sum: where the same password failed the check
// of other entries, that entry's trouble is the password too, as it is in
// an archive of one entry. An encrypted entry that fails with the right
// password is damaged.
TEST_F(ZAInterop, AWrongPasswordOverManyEntriesIsWrongForEach) {
  const String zatool = Q(ZATOOL_PATH);
  ASSERT_EQ(Shell(Cd() + "mkdir many && cd many && for i in $(seq 1000); do echo \"file $i\" > f$i; done"), 0);
  do {
    os::RemoveFile(tree.dir.File("many.zip"));
    ASSERT_EQ(Shell(Cd() + zatool + " a -p s3cret many.zip many"), 0);
  } while (!SomePasswordPasses(tree.dir.File("many.zip"), {"WRONG"}));
  for (const char* command : {"t -p WRONG many.zip", "x -p WRONG -d out many.zip"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(Shell(Cd() + "(" + zatool + " " + command + " 2>err.txt)"), 4);
    EXPECT_EQ(Shell(Cd() + "grep -cx 'zatool: many.zip: many/f[0-9]*: wrong password' err.txt | grep -qx 1000"), 0);
    EXPECT_EQ(Shell(Cd() + "grep -vx '.*: wrong password' err.txt"), 1);  // nothing else said
  }
  EXPECT_EQ(Shell(Cd() + "test -z \"$(find out -type f)\""), 0);

  Bytes damaged = GetFile(tree.dir.File("many.zip"));
  {
    TZipArchiver zip(nullptr);
    zip.SetFileName(tree.dir.File("many.zip"));
    zip.OpenArchiveMode(ZAModeReadOnly);
    for (int i = 0; i < zip.FileCount(); ++i)
      if (zip.DirItem(i).Name == "many/f1")  // its first byte behind the encryption header
        damaged[zip.DirItem(i).LocalHeaderOffset + TZALocalHeader::Size + 7 + ZAEncryptionHeaderSize] ^= 0x55;
  }
  PutBytes(tree.dir.File("damaged.zip"), damaged);
  EXPECT_EQ(Shell(Cd() + "(" + zatool + " t -p s3cret damaged.zip 2>err.txt)"), 3);
  EXPECT_EQ(Shell(Cd() + "grep -qx 'zatool: damaged.zip: many/f1: damaged: its size or check sum is wrong' err.txt"), 0);
}

TEST_F(ZAInterop, ZatoolArchivesPassOtherTools) {
  struct Variant {
    const char* name;
    const char* options;
    const char* password;
  };
  const Variant variants[] = {{"stored", "-m 0", ""},   {"fast", "-m 1", ""},
                              {"normal", "-m 6", ""},   {"max", "-m 9", ""},
                              {"encrypted", "-m 6 -p s3cret", "s3cret"},
                              {"encrypted stored", "-m 0 -p s3cret", "s3cret"}};
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    const String zipName = tree.dir.File(String(v.name) + ".zip");
    ASSERT_EQ(Shell(Cd() + ZATOOL_PATH + " a " + v.options + " " + Q(zipName) + " src"), 0);
    const String pw = *v.password ? String(" -P ") + v.password : String();
    EXPECT_EQ(Shell("unzip -t" + pw + " " + Q(zipName)), 0);
    EXPECT_EQ(Shell("7z t -p" + Q(v.password) + " " + Q(zipName)), 0);
    EXPECT_EQ(Shell("python3 -c \"import zipfile,sys\n"
                  "z=zipfile.ZipFile(sys.argv[1]); z.setpassword(sys.argv[2].encode())\n"
                  "sys.exit(z.testzip() is not None)\" " + Q(zipName) + " " + Q(v.password)),
              0);
    // Contents compare equal once unzip has extracted them.
    const String out = tree.dir.File(String("x-") + v.name);
    ASSERT_EQ(Shell("unzip -q" + pw + " -d " + Q(out) + " " + Q(zipName)), 0);
    for (auto& [name, data] : tree.files) {
      const Bytes got = GetFile(out + "/src/" + name);
      EXPECT_EQ(std::string(got.begin(), got.end()), data) << name;
    }
    EXPECT_TRUE(os::DirectoryExists(out + "/src/sub/deeper"));
    ExpectListedRight(zipName, tree, v.password, 0);
  }
}

namespace {

struct ExtractedFile {
  std::string data;
  int64_t mtime;
  bool readOnly;
  uint32_t permissions;
  bool operator==(const ExtractedFile&) const = default;
};

// Every file below dir by relative name, with what an extraction sets.
void Collect(const String& dir, const String& prefix, std::map<String, ExtractedFile>& out) {
  os::DirSearch search(dir + "/*");
  os::TSearchRec rec;
  while (search.Next(rec)) {
    const String full = dir + "/" + rec.Name;
    if (rec.Attr & faDirectory) {
      out[prefix + rec.Name + "/"] = {};
      Collect(full, prefix + rec.Name + "/", out);
      continue;
    }
    const Bytes b = GetFile(full);
    struct stat st;
    ::stat(full.c_str(), &st);
    out[prefix + rec.Name] = {std::string(b.begin(), b.end()), os::FileGetModTime(full),
                              !(st.st_mode & S_IWUSR), uint32_t(st.st_mode & 0777)};
  }
}

}  // namespace

TEST_F(ZAInterop, ExtractionMatchesUnzip) {
  PutFile(tree.dir.File("src/sub/ro.txt"), "read only");
  os::FileSetModTime(tree.dir.File("src/sub/ro.txt"), tree.mtime);
  ::chmod(tree.dir.File("src/sub/ro.txt").c_str(), 0444);
  PutFile(tree.dir.File("src/run.sh"), "#!/bin/sh\n");
  os::FileSetModTime(tree.dir.File("src/run.sh"), tree.mtime);
  ::chmod(tree.dir.File("src/run.sh").c_str(), 0750);
  struct Maker {
    const char* name;
    const char* command;  // run in the tree's folder, writes out.zip
    const char* password;
  };
  const Maker makers[] = {
      {"zip -P", "zip -qr -P s3cret out.zip src", "s3cret"},
      {"7z ZipCrypto", "7z a -tzip -bd -mem=ZipCrypto -ps3cret out.zip src", "s3cret"},
      {"python", "python3 -c \"import zipfile,os\n"
                 "with zipfile.ZipFile('out.zip','w',zipfile.ZIP_DEFLATED) as z:\n"
                 "  [z.write(os.path.join(r,f)) for r,d,fs in os.walk('src') for f in sorted(fs)]\"",
       ""},
  };
  for (const Maker& m : makers) {
    SCOPED_TRACE(m.name);
    const String zipName = tree.dir.File("out.zip");
    const String byUnzip = tree.dir.File("by-unzip"), byUs = tree.dir.File("by-us");
    os::RemoveFile(zipName);
    ASSERT_EQ(Shell("rm -rf " + Q(byUnzip) + " " + Q(byUs)), 0);
    ASSERT_EQ(Shell(Cd() + m.command), 0);
    ASSERT_EQ(Shell("unzip -q -P " + Q(m.password) + " -d " + Q(byUnzip) + " " + Q(zipName)), 0);
    ASSERT_EQ(Shell(String(ZATOOL_PATH) + " x -p " + Q(m.password) + " -d " + Q(byUs) + " " +
                    Q(zipName)),
              0);
    std::map<String, ExtractedFile> expected, got;
    Collect(byUnzip, "", expected);
    Collect(byUs, "", got);
    EXPECT_EQ(got.size(), expected.size());
    for (auto& [name, file] : expected) {
      SCOPED_TRACE(name);
      ASSERT_EQ(got.count(name), 1u);
      EXPECT_EQ(ZACrc32(got[name].data.data(), got[name].data.size()),
                ZACrc32(file.data.data(), file.data.size()));
      EXPECT_TRUE(got[name] == file);
    }
    EXPECT_TRUE(expected["src/sub/ro.txt"].readOnly);
    EXPECT_EQ(got["src/run.sh"].permissions, 0750u);
    EXPECT_EQ(expected["src/text.txt"].mtime, tree.mtime);
  }
}

// Split sets both ways, and archives changed by our writer (update round
// trip, forced Zip64, more than 65534 entries, a stub in front) pass unzip
// and 7z.
TEST_F(ZAInterop, SplitSetsAndUpdatedArchivesPassOtherTools) {
  const String zatool = ZATOOL_PATH;
  const String src = tree.Src();
  // Ours, split: read by 7z, and joined into one archive by zip -s 0. (zip
  // 3.0 joins no set, its own included, where an entry's data cross two
  // volume boundaries: the set it joins has larger volumes.)
  ASSERT_EQ(Shell(Cd() + Q(zatool) + " a -m 0 -v 65536 ours.zip src"), 0);
  EXPECT_TRUE(os::FileExists(tree.dir.File("ours.Z05")));
  EXPECT_EQ(Shell(Cd() + LowerCaseNamed("ours") + "7z t ours.zip"), 0);
  ExpectListedRight(tree.dir.File("ours.zip"), tree, "", 2);
  ASSERT_EQ(Shell(Cd() + Q(zatool) + " a -v 131072 large.zip src"), 0);
  EXPECT_TRUE(os::FileExists(tree.dir.File("large.Z01")));
  ASSERT_EQ(Shell(Cd() + LowerCaseNamed("large") + "zip -q -s 0 large.zip --out joined.zip"), 0);
  EXPECT_EQ(Shell(Cd() + "unzip -tq joined.zip"), 0);
  ExpectListedRight(tree.dir.File("joined.zip"), tree, "", 2);
  // zip's, split: read by us.
  ASSERT_EQ(Shell(Cd() + "zip -q -r -s 64k theirs.zip src"), 0);
  ExpectListedRight(tree.dir.File("theirs.zip"), tree, "", 2);

  // Update round trip.
  ASSERT_EQ(Shell(Cd() + Q(zatool) + " a upd.zip src"), 0);
  {
    TZipArchiver zip(nullptr);
    zip.SetFileName(tree.dir.File("upd.zip"));
    zip.SetBaseDir(tree.dir.Path());
    zip.OpenArchiveFile();
    zip.BeginUpdate();
    zip.RenameItem(1, "renamed.txt");
    zip.DeleteItemAt(2);
    PutFile(tree.dir.File("src/empty.txt"), "now with text");
    zip.AddFiles("src/empty.txt");
    PutFile(tree.dir.File("added.txt"), "added");
    zip.AddFiles("added.txt");
    zip.CloseArchiveFile();
  }
  EXPECT_EQ(Shell(Cd() + "unzip -t upd.zip"), 0);
  EXPECT_EQ(Shell(Cd() + "7z t upd.zip"), 0);
  EXPECT_EQ(Shell(Cd() + Q(zatool) + " d upd.zip added.txt"), 0);
  EXPECT_EQ(Shell(Cd() + "unzip -t upd.zip"), 0);
  EXPECT_EQ(Shell(Cd() + "unzip -l upd.zip | grep -q added.txt"), 1);

  // Forced Zip64, with a stub in front.
  PutFile(tree.dir.File("src/empty.txt"), "");
  os::FileSetModTime(tree.dir.File("src/empty.txt"), tree.mtime);
  PutFile(tree.dir.File("stub.bin"), std::string(5000, 'S'));
  {
    TZipArchiver zip(nullptr);
    zip.SetFileName(tree.dir.File("z64.exe"));
    zip.SetBaseDir(tree.dir.Path());
    zip.SetSFXStub(tree.dir.File("stub.bin"));
    zip.SetZip64Mode(zmAlways);
    zip.OpenArchiveFile();
    zip.AddFiles("src");
    zip.CloseArchiveFile();
  }
  EXPECT_EQ(Shell(Cd() + "unzip -t z64.exe"), 0);
  EXPECT_EQ(Shell(Cd() + "7z t z64.exe"), 0);
  ExpectListedRight(tree.dir.File("z64.exe"), tree, "", 2);
}

// -v takes sizes as zip does, k, m and g counting 1024s (a decimal too),
// refuses what is no size, and says when a size is raised to the
// smallest volume. A missing volume of the set is named, for l, t and x.
TEST_F(ZAInterop, ZatoolVolumeSizesAndMissingVolumes) {
  const String zatool = Q(ZATOOL_PATH);
  ASSERT_EQ(Shell(Cd() + "(head -c 1700000 /dev/urandom > big.bin)"), 0);
  struct Size {
    const char* size;
    int status;
    int64_t volume;       // the size of the first volume, 0 when none is written
    const char* message;  // grep pattern of standard error, "" for none
  };
  const Size sizes[] = {
      {"100k", 0, 102400, ""},
      {"100K", 0, 102400, ""},
      {"1m", 0, 1048576, ""},
      {"1.5m", 0, 1572864, ""},
      {"70000", 0, 70000, ""},
      {"1g", 0, 0, ""},  // one volume: the set is the archive alone
      {"10k", 0, 65536, "^zatool: volume size 10240 bytes is below the smallest; volumes of 65536 bytes are written$"},
      {"1", 0, 65536, "volume size 1 bytes is below the smallest"},
      {"1x", 2, 0, "^zatool: not a volume size (bytes, or a number with k, m or g): 1x$"},
      {"m", 2, 0, "not a volume size"},
      {"0", 2, 0, "not a volume size"},
      {"-5", 2, 0, "not a volume size"},
      {"1.2.3m", 2, 0, "not a volume size"},
      {"2e6", 2, 0, "not a volume size"},
  };
  for (const Size& v : sizes) {
    SCOPED_TRACE(v.size);
    Shell(Cd() + "rm -f set.[Zz]* err.txt");
    EXPECT_EQ(Shell(Cd() + "(" + zatool + " a -m 0 -v " + Q(v.size) + " set.zip big.bin 2>err.txt)"), v.status);
    EXPECT_EQ(os::FileSizeByName(tree.dir.File("set.Z01")), v.volume ? v.volume : -1);
    if (*v.message) {
      EXPECT_EQ(Shell(Cd() + "grep -q '" + v.message + "' err.txt"), 0);
    } else {
      EXPECT_EQ(os::FileSizeByName(tree.dir.File("err.txt")), 0);
    }
    if (v.status == 0) {
      EXPECT_EQ(Shell(Cd() + LowerCaseNamed("set") + "7z t set.zip"), 0);
    }
  }

  ASSERT_EQ(Shell(Cd() + "rm -f set.[Zz]* && " + zatool + " a -m 0 -v 300k set.zip big.bin"), 0);
  ASSERT_TRUE(os::FileExists(tree.dir.File("set.Z05")));
  ASSERT_FALSE(os::FileExists(tree.dir.File("set.Z06")));
  for (const char* missing : {"set.Z01", "set.Z03", "set.Z05"}) {
    ASSERT_TRUE(os::RenameFile(tree.dir.File(missing), tree.dir.File("aside")));
    for (const char* command : {"l", "t", "x -d out"}) {
      SCOPED_TRACE(String(missing) + " " + command);
      EXPECT_EQ(Shell(Cd() + "(" + zatool + " " + command + " set.zip 2>err.txt)"), 5);
      EXPECT_EQ(Shell(Cd() + "grep -qx 'zatool: set.zip: volume set.Z0[0-9] is missing' err.txt && "
                             "grep -q " + Q(missing) + " err.txt"),
                0);
    }
    ASSERT_TRUE(os::RenameFile(tree.dir.File("aside"), tree.dir.File(missing)));
  }
  EXPECT_EQ(Shell(Cd() + zatool + " t set.zip"), 0);
}

TEST_F(ZAInterop, SeventyThousandEntriesPassOtherTools) {
  os::CreateDir(tree.dir.File("many"));
  for (int i = 0; i < 70000; ++i)
    PutFile(tree.dir.File("many/") + Format("%.5d", {i}), Format("%d", {i}));
  TZipArchiver zip(nullptr);
  zip.SetFileName(tree.dir.File("many.zip"));
  zip.SetBaseDir(tree.dir.Path());
  zip.SetZip64Mode(zmAuto);
  zip.OpenArchiveFile();
  zip.AddFiles("many");
  zip.CloseArchiveFile();
  EXPECT_EQ(Shell(Cd() + "unzip -tq many.zip"), 0);
  EXPECT_EQ(Shell(Cd() + "7z t many.zip"), 0);
}

// Cut downloads: wherever unzip -t finds an archive damaged, zatool's test
// and extraction fail too; zatool refuses to add to a file that is not an
// archive and leaves it as it was.
TEST_F(ZAInterop, CutArchivesFailWhereUnzipFails) {
  const String zatool = Q(ZATOOL_PATH);
  ASSERT_EQ(Shell(Cd() + "zip -q -r whole.zip src"), 0);
  const Bytes whole = GetFile(tree.dir.File("whole.zip"));
  std::mt19937 rng(17);
  int refusedByUnzip = 0;
  for (int trial = 0; trial < 50; ++trial) {
    const size_t size = rng() % whole.size();
    SCOPED_TRACE(size);
    PutBytes(tree.dir.File("cut.zip"), Bytes(whole.begin(), whole.begin() + long(size)));
    if (Shell(Cd() + "unzip -tq cut.zip") == 0) continue;
    ++refusedByUnzip;
    EXPECT_NE(Shell(Cd() + zatool + " t cut.zip"), 0);
    EXPECT_NE(Shell(Cd() + "rm -rf out && " + zatool + " x -d out cut.zip"), 0);
    EXPECT_NE(Shell(Cd() + zatool + " t -r cut.zip"), 0);
  }
  EXPECT_EQ(refusedByUnzip, 50);

  Bytes notArchive(70000);
  for (uint8_t& b : notArchive) b = uint8_t(rng());
  notArchive[50000] = 'P', notArchive[50001] = 'K', notArchive[50002] = 3, notArchive[50003] = 4;
  PutBytes(tree.dir.File("data.bin"), notArchive);
  EXPECT_NE(Shell(Cd() + zatool + " a data.bin src/text.txt"), 0);
  EXPECT_NE(Shell(Cd() + zatool + " l data.bin"), 0);
  EXPECT_TRUE(GetFile(tree.dir.File("data.bin")) == notArchive);
}

// 100 flips aimed at the fields of local headers. Entries are read as the
// central directory describes them, the local header passed over by its
// own name and extra lengths: a flip in those lengths moves an entry's
// data and fails zatool's test and extraction of a file with data. A flip
// in the name, method, CRC-32 or a size makes the local header disagree
// with the directory: the test calls that damage (exit 3), as unzip -t
// warns of a local name, while extraction goes by the directory and gives
// every file as it was. A flip anywhere else changes nothing.
TEST_F(ZAInterop, LocalHeaderFlipsCountInTheirLengthsAndInWhatTheDirectorySays) {
  const String zatool = Q(ZATOOL_PATH);
  // Small, so that the tools' runs are short: a text and a random file.
  os::ForceDirectories(tree.dir.File("small/sub"));
  std::mt19937 rng(59);
  std::string text, random(3000, '\0');
  for (int i = 0; i < 200; ++i) text += Format("%d: the quick brown fox\n", {i});
  for (char& c : random) c = char(rng());
  PutFile(tree.dir.File("small/text.txt"), text);
  PutFile(tree.dir.File("small/sub/random.bin"), random);
  ASSERT_EQ(Shell(Cd() + zatool + " a base.zip small"), 0);
  const Bytes base = GetFile(tree.dir.File("base.zip"));
  std::vector<std::pair<uint64_t, size_t>> headers;  // offset, name length
  {
    TZipArchiver zip(nullptr);
    zip.SetFileName(tree.dir.File("base.zip"));
    zip.OpenArchiveMode(ZAModeReadOnly);
    for (int i = 0; i < zip.FileCount(); ++i)
      if (!zip.DirItem(i).IsFolder())
        headers.emplace_back(zip.DirItem(i).LocalHeaderOffset, zip.DirItem(i).StoredName.size());
  }
  ASSERT_EQ(headers.size(), 2u);
  // Version, flags, method, time, date, CRC-32, sizes, name and extra
  // lengths: where each lies in the header and how long it is (0: the name).
  const std::pair<size_t, size_t> fields[] = {{4, 2},  {6, 2},  {8, 2},  {10, 2}, {12, 2}, {14, 4},
                                              {18, 4}, {22, 4}, {26, 2}, {28, 2}, {30, 0}};
  int lengthFlips = 0, disagreeing = 0;
  for (int trial = 0; trial < 100; ++trial) {
    const auto [at, nameLength] = headers[rng() % headers.size()];
    const auto [field, length] = fields[rng() % std::size(fields)];
    const size_t byte = size_t(at) + field + rng() % (length ? length : nameLength);
    const uint8_t bit = uint8_t(1u << (rng() % 8));
    SCOPED_TRACE(Format("trial %d: byte %d bit %d", {trial, int(byte), int(bit)}));
    Bytes flipped = base;
    flipped[byte] ^= bit;
    PutBytes(tree.dir.File("flip.zip"), flipped);
    if (field == 26 || field == 28) {
      ++lengthFlips;
      EXPECT_NE(Shell(Cd() + zatool + " t flip.zip"), 0);
      EXPECT_NE(Shell(Cd() + "rm -rf out && " + zatool + " x -d out flip.zip"), 0);
      continue;
    }
    const bool toldByTheDirectory = field == 8 || (field >= 14 && field < 26) || field == 30;
    disagreeing += toldByTheDirectory;
    EXPECT_EQ(Shell(Cd() + zatool + " t flip.zip"), toldByTheDirectory ? 3 : 0);
    EXPECT_EQ(Shell(Cd() + "rm -rf out && " + zatool + " x -d out flip.zip && diff -r out/small small"), 0);
  }
  EXPECT_GT(lengthFlips, 5);
  EXPECT_GT(disagreeing, 20);
}

// Names as the system spells them, both ways: files named in accented
// Latin, Greek, CJK and emoji, with a colon and with a trailing dot, added
// by zatool, come out of unzip, 7z and Python's zipfile under the same
// bytes with the same contents; archives of those files made by zip, 7z and
// Python come out of zatool as they went in.
TEST_F(ZAInterop, NamesGoBothWaysWithOtherTools) {
  const String zatool = Q(ZATOOL_PATH);
  const std::vector<std::string> names = {
      "caf\xC3\xA9 r\xC3\xA9sum\xC3\xA9.txt", "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1.txt",
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", "\xF0\x9F\x98\x80.txt", "a:b.txt", "trail.",
      "d\xC3\xADr/\xE4\xB8\xAD.txt",
      // A backslash is a character of a name here, in an entry that says
      // it was made on Unix: no folder "back" comes out of it.
      "back\\slash.txt", "d\xC3\xADr/system-systemd\\x2dcryptsetup.slice"};
  ASSERT_EQ(Shell(Cd() + "mkdir -p names/d\xC3\xADr"), 0);
  for (const std::string& n : names) PutFile(tree.dir.File("names/" + n), n);
  // Each file's name and contents, one line each, sorted into the file that follows.
  const String tree = "find . -type f -exec sh -c 'printf \"%s \" \"$1\"; cat \"$1\"; echo' _ {} \\; | sort -o ";
  ASSERT_EQ(Shell(Cd() + "cd names && " + tree + "../want.txt"), 0);
  const String python = "python3 -c \"import zipfile,sys\nzipfile.ZipFile(sys.argv[1]).extractall()\" ";
  struct Extractor {
    const char* name;
    String command;  // followed by the archive, run in a fresh folder out
  };
  const Extractor extractors[] = {{"unzip", "unzip -q "},
                                  {"7z", "7z x -bd -bso0 "},
                                  {"python", python}};
  ASSERT_EQ(Shell(Cd() + "cd names && " + zatool + " a ../ours.zip ."), 0);
  for (const Extractor& e : extractors) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(Shell(Cd() + "rm -rf out && mkdir out && cd out && " + e.command + "../ours.zip && " + tree +
                    "../got.txt && cmp ../want.txt ../got.txt"),
              0);
  }
  struct Maker {
    const char* name;
    const char* command;  // run in the names folder, writes ../theirs.zip
  };
  const Maker makers[] = {
      {"zip", "zip -qr ../theirs.zip ."},
      {"7z", "7z a -tzip -bd -bso0 ../theirs.zip ."},
      {"python", "python3 -c \"import zipfile,os\n"
                 "with zipfile.ZipFile('../theirs.zip','w') as z:\n"
                 "  [z.write(os.path.join(r,f)) for r,d,fs in os.walk('.') for f in fs]\""},
  };
  for (const Maker& m : makers) {
    SCOPED_TRACE(m.name);
    ASSERT_EQ(Shell(Cd() + "rm -f theirs.zip && cd names && " + m.command), 0);
    EXPECT_EQ(Shell(Cd() + "rm -rf out && " + zatool + " x -d out theirs.zip && cd out && " + tree +
                    "../got.txt && cmp ../want.txt ../got.txt"),
              0);
  }
}

// Names beyond ASCII from other tools (raw UTF-8 bytes from zip on Unix,
// UTF-8 with flag bit 11 from Python): an update keeps every untouched name
// byte for byte, as other tools list them before and after, and the
// headers agree.
TEST_F(ZAInterop, ForeignNamesSurviveAnUpdate) {
  const String zatool = Q(ZATOOL_PATH);
  const std::string cafe = "caf\xC3\xA9 r\xC3\xA9sum\xC3\xA9.txt", naive = "na\xC3\xAFve.txt";
  const std::string nihon = "\xE6\x97\xA5\xE6\x9C\xAC.txt", zhong = "\xE4\xB8\xAD\xE6\x96\x87.txt";
  os::CreateDir(tree.dir.File("names"));
  for (const std::string& n : {cafe, naive, nihon, zhong}) PutFile(tree.dir.File("names/" + n), n);
  PutFile(tree.dir.File("added.txt"), "added");
  const String names = "python3 -c \"import zipfile,sys\n"
                       "print(sorted(zipfile.ZipFile(sys.argv[1]).namelist()))\" ";
  struct Maker {
    const char* name;
    const char* command;  // run in the names folder
  };
  const Maker makers[] = {
      {"zip", "zip -q -r ../foreign.zip ."},
      {"python", "python3 -c \"import zipfile,os\n"
                 "with zipfile.ZipFile('../foreign.zip','w',zipfile.ZIP_DEFLATED) as z:\n"
                 "  [z.write(f) for f in sorted(os.listdir('.'))]\""},
  };
  for (const Maker& m : makers) {
    SCOPED_TRACE(m.name);
    os::RemoveFile(tree.dir.File("foreign.zip"));
    ASSERT_EQ(Shell("cd " + Q(tree.dir.File("names")) + " && " + m.command), 0);
    ASSERT_EQ(Shell(Cd() + names + "foreign.zip > before.txt"), 0);
    ASSERT_EQ(Shell(Cd() + zatool + " a foreign.zip added.txt"), 0);
    EXPECT_EQ(Shell(Cd() + "unzip -t foreign.zip"), 0);
    EXPECT_EQ(Shell(Cd() + "7z t foreign.zip"), 0);
    EXPECT_EQ(Shell(Cd() + "python3 -c \"import zipfile\n"
                           "assert zipfile.ZipFile('foreign.zip').testzip() is None\""),
              0);
    ASSERT_EQ(Shell(Cd() + names + "foreign.zip | sed \"s/, 'added.txt'//\" > after.txt"), 0);
    EXPECT_EQ(Shell(Cd() + "cmp before.txt after.txt"), 0);
  }
}

// zatool's command line as people use it.
TEST_F(ZAInterop, ZatoolCommandLine) {
  const String zatool = Q(ZATOOL_PATH);
  EXPECT_EQ(Shell(zatool + " --help | grep -q '^  zatool x '"), 0);
  EXPECT_EQ(Shell(Cd() + zatool + " a z.zip -q src"), 2);  // unknown options are no file names
  EXPECT_EQ(Shell(Cd() + zatool + " t z.zip -p"), 2);      // -p needs its value
  EXPECT_FALSE(os::FileExists(tree.dir.File("z.zip")));

  // "." stores names relative to itself.
  ASSERT_EQ(Shell("cd " + Q(tree.Src()) + " && " + zatool + " a ../dot.zip ."), 0);
  EXPECT_EQ(Shell(Cd() + "unzip -Z1 dot.zip | sort | tr '\\n' ' ' | "
                         "grep -qx 'empty.txt sub/ sub/deeper/ sub/deeper/zeros.dat sub/random.bin text.txt '"),
            0);

  // A folder named through ".." is stored relative to itself, as "." is:
  // extracted by us or by unzip, the archive gives back the folder given,
  // and nothing above it is named.
  struct Climb {
    const char* cwd;      // below the tree's folder
    const char* operand;
    const char* tree;     // what extracting must give, below the tree's folder
    const char* into;     // where in the extracted folder it lands
  };
  const Climb climbs[] = {
      {"src/sub", "..", "src", ""},
      {"src/sub/deeper", "../..", "src", ""},
      {"src/sub/deeper", "../../sub", "src/sub", "sub"},
      {"src", "sub/..", "src", ""},
      {"src/sub", "deeper/../../sub/deeper", "src/sub/deeper", "sub/deeper"},
  };
  for (const Climb& c : climbs) {
    SCOPED_TRACE(c.operand);
    Shell(Cd() + "rm -rf climb.zip ours theirs");
    ASSERT_EQ(Shell("cd " + Q(tree.dir.File(c.cwd)) + " && " + zatool + " a " + Q(tree.dir.File("climb.zip")) +
                    " " + c.operand),
              0);
    EXPECT_EQ(Shell(Cd() + "unzip -Z1 climb.zip | grep -q '^/\\|\\.\\.\\|^tmp/'"), 1);
    ASSERT_EQ(Shell(Cd() + zatool + " x -d ours climb.zip && unzip -q climb.zip -d theirs"), 0);
    EXPECT_EQ(Shell(Cd() + "diff -r " + Q(String("ours/") + c.into) + " " + c.tree), 0);
    EXPECT_EQ(Shell(Cd() + "diff -r " + Q(String("theirs/") + c.into) + " " + c.tree), 0);
  }

  // Masks and files that match nothing fail; a refused new archive leaves
  // nothing behind and a failed add leaves an old one as it was.
  EXPECT_EQ(Shell(Cd() + zatool + " x -d out dot.zip 'nothing*'"), 5);
  EXPECT_EQ(Shell(Cd() + zatool + " a none.zip missing.txt"), 5);
  EXPECT_FALSE(os::FileExists(tree.dir.File("none.zip")));
  const Bytes before = GetFile(tree.dir.File("dot.zip"));
  EXPECT_EQ(Shell(Cd() + zatool + " a dot.zip src/text.txt missing.txt"), 5);
  EXPECT_EQ(Shell(Cd() + zatool + " a dot.zip 'src/*.none'"), 5);
  EXPECT_TRUE(GetFile(tree.dir.File("dot.zip")) == before);

  // The exit status tells a missing file, a damaged archive, a wrong or a
  // missing password and a wrong command line apart, and the message names
  // the archive and the entry, with "/".
  ASSERT_EQ(Shell(Cd() + zatool + " a -p s3cret enc.zip src/sub"), 0);
  Bytes damaged = GetFile(tree.dir.File("dot.zip"));
  damaged[40] ^= 1;  // in the first entry's data
  PutBytes(tree.dir.File("damaged.zip"), damaged);
  struct Run {
    const char* command;
    int status;
    const char* message;  // grep pattern of standard error, "" for none
  };
  const Run runs[] = {
      {"--version", 0, ""},
      {"help", 0, ""},
      {"t missing.zip", 5, "^zatool: missing.zip: no such archive$"},
      {"d dot.zip nothing.txt", 5, "^zatool: dot.zip: nothing.txt: not in the archive$"},
      {"t damaged.zip", 3, "^zatool: damaged.zip: [^:]*: damaged: its size or check sum is wrong$"},
      {"x dot.zip", 2, "^zatool: x needs the folder to extract into: -d DIR$"},
      {"t -p wrong enc.zip", 4, "^zatool: enc.zip: src/sub/random.bin: wrong password$"},
      {"t enc.zip", 4, "^zatool: enc.zip: src/sub/random.bin: encrypted, and no password was given"},
      {"x -p wrong -d out2 enc.zip", 4, "^zatool: enc.zip: src/sub/random.bin: wrong password$"},
      {"t -z enc.zip", 2, "unknown option: -z"},
      {"q", 2, "^zatool: unknown command: q$"},
      {"q enc.zip", 2, "^zatool: unknown command: q$"},
      {"x -o -n -d out enc.zip", 2, "only one of"},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.command);
    EXPECT_EQ(Shell(Cd() + "(" + zatool + " " + r.command + " 2>err.txt)"), r.status);
    if (*r.message) {
      EXPECT_EQ(Shell(Cd() + "grep -q '" + r.message + "' err.txt"), 0);
    }
  }
  EXPECT_EQ(Shell(Cd() + zatool + " --version | grep -qx 'zatool 2.64'"), 0);
  EXPECT_EQ(Shell(Cd() + zatool + " help | grep -q '^  zatool x '"), 0);

  // A name with a NUL in it is shown whole, and never written.
  const std::string nul("n\0ul.txt", 8);
  PutBytes(tree.dir.File("nul.zip"), BuildArchive({Stored(nul, "x"), Stored("ok.txt", "ok")}));
  EXPECT_EQ(Shell(Cd() + zatool + " l nul.zip | grep -q ' n\\\\0ul.txt$'"), 0);
  EXPECT_EQ(Shell(Cd() + "(" + zatool + " x -d nul nul.zip 2>err.txt)"), 1);
  EXPECT_EQ(Shell(Cd() + "grep -q 'n\\\\0ul.txt.*cannot be represented' err.txt && ls nul | grep -qx ok.txt"), 0);

  // Over existing files: without a terminal and an answer, nothing is
  // replaced and each file says so; -o replaces, -n keeps, -u replaces
  // what is older than its entry.
  ASSERT_EQ(Shell(Cd() + zatool + " x -d over dot.zip"), 0);
  PutFile(tree.dir.File("over/text.txt"), "mine");
  PutFile(tree.dir.File("over/empty.txt"), "mine too");
  os::FileSetModTime(tree.dir.File("over/text.txt"), tree.mtime - 100000);
  os::FileSetModTime(tree.dir.File("over/empty.txt"), tree.mtime + 100000);
  EXPECT_EQ(Shell(Cd() + "(" + zatool + " x -d over dot.zip 2>err.txt)"), 1);
  EXPECT_EQ(Shell(Cd() + "grep -q '^zatool: dot.zip: sub/random.bin: exists in the target folder' err.txt"), 0);
  EXPECT_EQ(Shell(Cd() + zatool + " x -n -d over dot.zip"), 0);
  EXPECT_EQ(Content(tree.dir.File("over/text.txt")), "mine");
  EXPECT_EQ(Shell(Cd() + zatool + " x -u -d over dot.zip"), 0);
  EXPECT_EQ(Content(tree.dir.File("over/empty.txt")), "mine too");
  EXPECT_EQ(Content(tree.dir.File("over/text.txt")), tree.files[0].second);
  // On a terminal it asks: no for the first file, then all.
  PutFile(tree.dir.File("over/empty.txt"), "mine");
  PutFile(tree.dir.File("over/text.txt"), "mine");
  const String onTerminal = "python3 " + Q(ON_TERMINAL_PATH);
  EXPECT_EQ(Shell(Cd() + "(" + onTerminal + " n,A " + zatool + " x -d over dot.zip > asked.txt)"), 0);
  EXPECT_EQ(Shell(Cd() + "grep -c 'replace .*only: ' asked.txt | grep -qx 2"), 0);
  EXPECT_EQ(Content(tree.dir.File("over/empty.txt")), "mine");
  EXPECT_EQ(Content(tree.dir.File("over/text.txt")), tree.files[0].second);

  // Adding the folder that holds the archive leaves the archive out, and
  // so does every update after.
  ASSERT_EQ(Shell("cd " + Q(tree.Src()) + " && " + zatool + " a self.zip . && " + zatool + " a self.zip ."), 0);
  EXPECT_EQ(Shell("cd " + Q(tree.Src()) + " && unzip -Z1 self.zip | grep -q self.zip"), 1);
  EXPECT_EQ(Shell("cd " + Q(tree.Src()) + " && unzip -tq self.zip"), 0);
  os::RemoveFile(tree.Src() + "/self.zip");

  // A link back up the tree would lead round for ever: it is left out with
  // a warning that names it, and the archive holds the rest.
  ASSERT_EQ(Shell(Cd() + "ln -s .. src/sub/loop"), 0);
  EXPECT_EQ(Shell(Cd() + "(" + zatool + " a loop.zip src 2>err.txt)"), 7);
  EXPECT_EQ(Shell(Cd() + "grep -qx 'zatool: loop.zip: src/sub/loop: skipped: a link that leads back into a folder being "
                         "added' err.txt && unzip -Z1 loop.zip | grep -c loop | grep -qx 0 && "
                         "unzip -Z1 loop.zip | grep -qx src/sub/random.bin"),
            0);
  Shell(Cd() + "rm src/sub/loop");

  // An AES entry's method is not one the archiver decodes: it fails as a
  // damaged entry does.
  ASSERT_EQ(Shell(Cd() + "7z a -tzip -bd -mem=AES256 -ps3cret aes.zip src/text.txt"), 0);
  EXPECT_EQ(Shell(Cd() + zatool + " t -p s3cret aes.zip 2>&1 | grep -q 'src/text.txt: damaged'"), 0);
  EXPECT_NE(Shell(Cd() + zatool + " t -p s3cret aes.zip"), 0);
}

// An archive of 70,000 entries made by Python takes zatool's additions,
// with Zip64 end records switched on as needed.
TEST_F(ZAInterop, ZatoolAddsToSeventyThousandEntriesOfPython) {
  ASSERT_EQ(Shell(Cd() + "python3 -c \"import zipfile\n"
                         "with zipfile.ZipFile('many.zip','w') as z:\n"
                         "  [z.writestr('m/%05d' % i, str(i)) for i in range(70000)]\""),
            0);
  ASSERT_EQ(Shell(Cd() + Q(ZATOOL_PATH) + " a many.zip src"), 0);
  EXPECT_EQ(Shell(Cd() + "unzip -tq many.zip"), 0);
  EXPECT_EQ(Shell(Cd() + "7z t many.zip"), 0);
  EXPECT_EQ(Shell(Cd() + "unzip -Z1 many.zip | wc -l | grep -qx 70007"), 0);
}

// Names as raw 8-bit bytes without the UTF-8 flag: Windows-1252 bytes from
// zip on Unix, and OEM (code page 850) bytes from a DOS host. An update
// keeps them byte for byte. We extract the Unix ones under their bytes, as
// unzip does, and read the DOS ones in the OEM code page, as Python does
// (unzip makes Latin-1 bytes of them, which are no UTF-8 name).
TEST_F(ZAInterop, RawEightBitNamesSurviveAnUpdateAndExtractAsOthersDo) {
  const String zatool = Q(ZATOOL_PATH);
  PutFile(tree.dir.File("added.txt"), "added");
  ASSERT_EQ(Shell(Cd() + "mkdir raw && cd raw && python3 -c \"\n"
                         "for n in [b'caf\\xe9 r\\xe9sum\\xe9.txt', b'na\\xefve.txt']: open(n, 'wb').write(n)\" && "
                         "LANG=C zip -q ../unix.zip *"),
            0);
  ASSERT_EQ(Shell(Cd() + "python3 -c \"import zipfile\n"
                         "class Dos(zipfile.ZipInfo):\n"
                         "  def _encodeFilenameFlags(self): return self.filename.encode('cp850'), self.flag_bits\n"
                         "with zipfile.ZipFile('dos.zip', 'w') as z:\n"
                         "  for n in ['caf\\u00e9 r\\u00e9sum\\u00e9.txt', 'Gr\\u00f6\\u00dfe.txt']:\n"
                         "    i = Dos(n); i.create_system = 0; z.writestr(i, n)\""),
            0);
  const String rawNames = "python3 -c \"import zipfile,sys\n"
                          "print([(i.orig_filename.encode('cp437'), i.flag_bits) for i in "
                          "zipfile.ZipFile(sys.argv[1]).infolist()])\" ";
  const String python = "python3 -c \"import zipfile,sys\nzipfile.ZipFile(sys.argv[2]).extractall(sys.argv[1])\" ";
  const std::pair<const char*, String> archives[] = {{"unix.zip", "unzip -q -d "}, {"dos.zip", python}};
  for (const auto& [archive, reference] : archives) {
    SCOPED_TRACE(archive);
    ASSERT_EQ(Shell(Cd() + rawNames + archive + " > before.txt"), 0);
    Shell(Cd() + "rm -rf by-them by-us");
    ASSERT_EQ(Shell(Cd() + reference + "by-them " + archive), 0);
    ASSERT_EQ(Shell(Cd() + zatool + " x -d by-us " + archive), 0);
    EXPECT_EQ(Shell(Cd() + "ls by-them > a.txt && ls by-us > b.txt && cmp a.txt b.txt"), 0);

    ASSERT_EQ(Shell(Cd() + zatool + " a " + archive + " added.txt"), 0);
    EXPECT_EQ(Shell(Cd() + "unzip -t " + archive), 0);
    EXPECT_EQ(Shell(Cd() + "7z t " + archive), 0);
    EXPECT_EQ(Shell(Cd() + "python3 -c \"import zipfile,sys\n"
                           "assert zipfile.ZipFile(sys.argv[1]).testzip() is None\" " + archive),
              0);
    ASSERT_EQ(Shell(Cd() + rawNames + archive + " | sed \"s/, (b'added.txt', 0)//\" > after.txt"), 0);
    EXPECT_EQ(Shell(Cd() + "cmp before.txt after.txt"), 0);
  }
}

// A small file system of 256 KiB at path, unmounted when this goes: a
// tmpfs, which only root may mount.
struct SmallDisk {
  String at;
  bool mounted;
  explicit SmallDisk(const String& path) : at(path) {
    os::CreateDir(at);
    mounted = Shell("mount -t tmpfs -o size=256k tmpfs " + Q(at)) == 0;
  }
  ~SmallDisk() {
    if (mounted) Shell("umount " + Q(at));
  }
};

// A disk that fills up during x: the message and the exit status say so,
// an old file stays as it was, and nothing partial is left, neither for
// a large entry nor for a small one.
TEST_F(ZAInterop, FullDiskDuringExtractionSaysSo) {
  const SmallDisk disk(tree.dir.File("small"));
  if (!disk.mounted) GTEST_SKIP() << "cannot mount a small file system";
  const String mnt = disk.at;
  const String zatool = Q(ZATOOL_PATH);
  ASSERT_EQ(Shell(Cd() + "head -c 600000 /dev/urandom > big.bin && head -c 200000 /dev/urandom > small.bin && " +
                  zatool + " a -m 0 full.zip big.bin && " + zatool + " a -m 0 fits.zip small.bin"),
            0);
  PutFile(mnt + "/big.bin", "the old file");
  EXPECT_EQ(Shell(Cd() + "(" + zatool + " x -o -d small full.zip 2>err.txt)"), 6);
  EXPECT_EQ(Shell(Cd() + "grep -qx 'zatool: full.zip: big.bin: Cannot write the extracted file: the disk is full' err.txt"), 0);
  EXPECT_EQ(Content(mnt + "/big.bin"), "the old file");
  EXPECT_EQ(Shell(Cd() + "ls small | tr '\\n' ' ' | grep -qx 'big.bin '"), 0);
  // The small entry goes in once; the second time it does not fit.
  ASSERT_EQ(Shell(Cd() + zatool + " x -d small/a fits.zip"), 0);
  EXPECT_EQ(Shell(Cd() + "(" + zatool + " x -d small/b fits.zip 2>err.txt)"), 6);
  EXPECT_EQ(Shell(Cd() + "grep -q 'the disk is full' err.txt && ls -A small/b | wc -l | grep -qx 0"), 0);
}

// A disk that fills up during a: a new archive, a new split set and an
// update of an old one all end with the status and the message of a full disk; the old archive
// stays as it was, and nothing is left beside it.
TEST_F(ZAInterop, FullDiskDuringAddSaysSoAndKeepsTheOldArchive) {
  const SmallDisk disk(tree.dir.File("small"));
  if (!disk.mounted) GTEST_SKIP() << "cannot mount a small file system";
  const String zatool = Q(ZATOOL_PATH);
  ASSERT_EQ(Shell(Cd() + "head -c 600000 /dev/urandom > big.bin && echo first > first.txt"), 0);
  EXPECT_EQ(Shell(Cd() + "(" + zatool + " a small/new.zip big.bin 2>err.txt)"), 6);
  EXPECT_EQ(Shell(Cd() + "grep -q ': Cannot write the archive: the disk is full$' err.txt"), 0);
  EXPECT_EQ(Shell(Cd() + "ls -A small | wc -l | grep -qx 0"), 0);

  // A split set: volumes larger than the disk, or more of them than it holds.
  for (const char* size : {"1m", "64k"}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(Shell(Cd() + "(" + zatool + " a -m 0 -v " + size + " small/new.zip big.bin 2>err.txt)"), 6);
    EXPECT_EQ(Shell(Cd() + "grep -q ': Cannot write the archive: the disk is full$' err.txt"), 0);
    EXPECT_EQ(Shell(Cd() + "ls -A small | wc -l | grep -qx 0"), 0);
  }

  ASSERT_EQ(Shell(Cd() + zatool + " a small/old.zip first.txt"), 0);
  const Bytes before = GetFile(disk.at + "/old.zip");
  EXPECT_EQ(Shell(Cd() + "(" + zatool + " a small/old.zip big.bin 2>err.txt)"), 6);
  EXPECT_EQ(Shell(Cd() + "grep -q ': Cannot write the archive: the disk is full$' err.txt"), 0);
  EXPECT_TRUE(GetFile(disk.at + "/old.zip") == before);
  EXPECT_EQ(Shell(Cd() + "ls -A small | tr '\\n' ' ' | grep -qx 'old.zip '"), 0);
}

// A split set is written once: a, and d, onto one say so in the tool's
// words and leave every volume as it was.
TEST_F(ZAInterop, ZatoolRefusesToUpdateASplitSet) {
  const String zatool = Q(ZATOOL_PATH);
  ASSERT_EQ(Shell(Cd() + "head -c 200000 /dev/urandom > big.bin && echo more > more.txt && " + zatool +
                  " a -m 0 -v 64k set.zip big.bin && (cat set.z* > before.bin)"),
            0);
  for (const char* command : {"a set.zip more.txt", "d set.zip big.bin"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(Shell(Cd() + "(" + zatool + " " + command + " 2>err.txt)"), 1);
    EXPECT_EQ(Shell(Cd() + "grep -qx 'zatool: set.zip: a split archive (a volume set) cannot be updated; "
                           "write a new one instead' err.txt"),
              0);
    EXPECT_EQ(Shell(Cd() + "cat set.z* | cmp - before.bin && " + zatool + " t set.zip >/dev/null"), 0);
  }
}

// Past the file size limit (ulimit -f) a says why, whether or not the
// shell leaves the limit's signal to end the program, and leaves neither
// a new archive nor a changed old one.
TEST_F(ZAInterop, FileSizeLimitDuringAddSaysSo) {
  const String zatool = Q(ZATOOL_PATH);
  ASSERT_EQ(Shell(Cd() + "head -c 600000 /dev/urandom > big.bin && echo first > first.txt && " + zatool +
                  " a old.zip first.txt && cp old.zip old.bin"),
            0);
  for (const char* archive : {"new.zip", "old.zip"}) {
    for (const char* signal : {"trap - XFSZ", "trap '' XFSZ"}) {
      SCOPED_TRACE(String(archive) + ", " + signal);
      EXPECT_EQ(Shell(Cd() + "(" + signal + "; ulimit -f 256; exec " + zatool + " a -m 0 " + archive +
                      " big.bin 2>err.txt)"),
                1);
      EXPECT_EQ(Shell(Cd() + "grep -qx 'zatool: " + String(archive) +
                      ": .*big.bin: cannot write the archive: file too large' err.txt"),
                0);
      EXPECT_EQ(Shell(Cd() + "test ! -e new.zip && cmp old.zip old.bin && ls | grep -c '^FC' | grep -qx 0"), 0);
    }
  }
}

// Past the file size limit x says why and fails as a does (exit 1): a
// write the system refused is no damage of a sound archive. The old file
// stays as it was and nothing partial is left, whether or not the shell
// leaves the limit's signal to end the program.
TEST_F(ZAInterop, FileSizeLimitDuringExtractionSaysSo) {
  const String zatool = Q(ZATOOL_PATH);
  ASSERT_EQ(Shell(Cd() + "head -c 600000 /dev/urandom > big.bin && " + zatool + " a -m 0 big.zip big.bin && mkdir out"),
            0);
  PutFile(tree.dir.File("out/big.bin"), "old\n");
  for (const char* signal : {"trap - XFSZ", "trap '' XFSZ"}) {
    SCOPED_TRACE(signal);
    EXPECT_EQ(Shell(Cd() + "(" + signal + "; ulimit -f 256; exec " + zatool + " x -o -d out big.zip 2>err.txt)"), 1);
    EXPECT_EQ(Shell(Cd() + "grep -qx 'zatool: big.zip: big.bin: Cannot write the extracted file: file too large' "
                           "err.txt"),
              0);
    EXPECT_EQ(Content(tree.dir.File("out/big.bin")), "old\n");
    EXPECT_EQ(Shell(Cd() + "ls -A out | tr '\\n' ' ' | grep -qx 'big.bin '"), 0);
  }
  EXPECT_EQ(Shell(Cd() + zatool + " x -o -d out big.zip && cmp out/big.bin big.bin"), 0);
}

namespace {

// The local header of the entry-th entry of an archive.
size_t LocalHeaderAt(const Bytes& archive, int entry) {
  const uint8_t signature[] = {'P', 'K', 3, 4};
  auto at = archive.begin();
  for (int i = 0; i <= entry; ++i) {
    if (i > 0) ++at;
    at = std::search(at, archive.end(), std::begin(signature), std::end(signature));
  }
  return size_t(at - archive.begin());
}

}  // namespace

// Test compares each local header with its central entry: a name, method,
// CRC-32 or size that differs is damage (exit 3), where unzip -t warns and
// Python's zipfile refuses a name. A CRC-32 and sizes left 0 for a data
// descriptor, and sizes marked for the Zip64 block that holds them, agree.
TEST_F(ZAInterop, TestFindsLocalHeadersThatDisagreeWithTheDirectory) {
  const String zatool = Q(ZATOOL_PATH);
  ASSERT_EQ(Shell(Cd() + "mkdir s && seq 1 2000 > s/alpha.txt && seq 5 9 > s/bravo.txt && zip -q -r plain.zip s"), 0);
  // Written to a pipe, an entry's CRC-32 and sizes follow its data: the
  // local header leaves them 0, the second's in a Zip64 block.
  ASSERT_EQ(Shell(Cd() + "python3 -c \"import zipfile, sys\n"
                         "with zipfile.ZipFile(sys.stdout.buffer, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                         "  z.writestr('a.txt', 'hello ' * 100)\n"
                         "  with z.open('b.txt', 'w', force_zip64=True) as w: w.write(b'x' * 1000)\n"
                         "\" | cat > streamed.zip && "
                         "python3 -c \"import zipfile\n"
                         "with zipfile.ZipFile('zip64.zip', 'w', zipfile.ZIP_DEFLATED) as z:\n"
                         "  with z.open('c.txt', 'w', force_zip64=True) as w: w.write(b'y' * 1000)\n"
                         "\""),
            0);
  struct Case {
    const char* what;
    const char* archive;
    int entry;      // whose local header changes
    size_t offset;  // of the byte changed, from the header; 0: none
    int status;
  } cases[] = {
      {"as written", "plain.zip", 0, 0, 0},
      {"a name", "plain.zip", 1, 30 + 2, 3},
      {"the method", "plain.zip", 1, 8, 3},
      {"the CRC-32", "plain.zip", 2, 14, 3},
      {"the compressed size", "plain.zip", 1, 18, 3},
      {"the uncompressed size", "plain.zip", 2, 22, 3},
      {"streamed, as written", "streamed.zip", 0, 0, 0},
      {"streamed, a name", "streamed.zip", 1, 30, 3},
      {"Zip64, as written", "zip64.zip", 0, 0, 0},
      // The block's compressed size, behind the name "c.txt".
      {"Zip64, the compressed size in its block", "zip64.zip", 0, 30 + 5 + 4 + 8, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = GetFile(tree.dir.File(c.archive));
    if (c.offset) bytes[LocalHeaderAt(bytes, c.entry) + c.offset] ^= 1;
    PutBytes(tree.dir.File("changed.zip"), bytes);
    EXPECT_EQ(Shell(Cd() + "(" + zatool + " t changed.zip 2>err.txt)"), c.status);
    if (c.status != 0) {
      EXPECT_EQ(Shell(Cd() + "grep -q ': damaged: its local header gives another .* than the directory$' err.txt"), 0);
    }
    if (std::string_view(c.what).find("name") != std::string_view::npos) {
      EXPECT_NE(Shell(Cd() + "unzip -tq changed.zip"), 0);
      EXPECT_NE(Shell(Cd() + "python3 -c \"import zipfile; z = zipfile.ZipFile('changed.zip'); [z.read(i) for i in z.infolist()]\""), 0);
    } else if (c.status == 0) {
      EXPECT_EQ(Shell(Cd() + "unzip -tq changed.zip"), 0);
    }
  }
}

// Each message reaches the standard error in one write: read through a
// socket that keeps the writes apart, every line comes as a message of
// its own (the usage text as one).
TEST_F(ZAInterop, EachMessageIsOneWrite) {
  ASSERT_EQ(Shell(Cd() + "mkdir docs && echo 'Quincaillerie Amrani' > docs/notes.txt && yes line | head -n 200 > "
                         "docs/report.txt && " + Q(ZATOOL_PATH) + " a -p secret docs.zip docs"),
            0);
  // The writes of zatool ARGS to its standard error, in order.
  const auto writes = [&](std::vector<std::string> args) {
    int ends[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
    const pid_t child = fork();
    if (child == 0) {
      dup2(ends[1], STDERR_FILENO);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      if (chdir(tree.dir.Path().c_str()) != 0) _exit(126);
      std::vector<char*> argv{const_cast<char*>(ZATOOL_PATH)};
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      execv(ZATOOL_PATH, argv.data());
      _exit(127);
    }
    close(ends[1]);
    std::vector<std::string> got;
    char buffer[65536];
    for (ssize_t n; (n = recv(ends[0], buffer, sizeof buffer, 0)) > 0;) got.emplace_back(buffer, size_t(n));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return got;
  };
  using Lines = std::vector<std::string>;
  EXPECT_EQ(writes({"t", "-p", "wrong", "docs.zip"}),
            (Lines{"zatool: docs.zip: docs/notes.txt: wrong password\n",
                   "zatool: docs.zip: docs/report.txt: wrong password\n"}));
  EXPECT_EQ(writes({"t", "missing.zip"}), (Lines{"zatool: missing.zip: no such archive\n"}));
  const Lines usage = writes({"t", "-q", "docs.zip"});
  ASSERT_EQ(usage.size(), 2u);
  EXPECT_EQ(usage[0], "zatool: unknown option: -q\n");
  EXPECT_EQ(usage[1].rfind("usage: zatool COMMAND", 0), 0u);
  EXPECT_NE(usage[1].find("\nexit status: "), std::string::npos);
}

// Links stored by zip -y are entries like any others: each comes out as a
// file that holds the link's text, wherever the text leads, and nothing
// appears where a link would have led. An entry that would go through a
// link already in the target is refused; a file in a link's place is
// replaced, not written through.
TEST_F(ZAInterop, LinkEntriesComeOutAsFilesHoldingTheirText) {
  const String zatool = Q(ZATOOL_PATH);
  ASSERT_EQ(Shell(Cd() + "mkdir -p links/sub outside && cd links && echo hi > sub/real.txt && "
                         "ln -s sub/real.txt rel && ln -s sub dirlink && ln -s ../outside away && "
                         "ln -s \"$(cd ../outside && pwd)\" abs && zip -qry ../links.zip ."),
            0);
  EXPECT_EQ(Shell(Cd() + zatool + " x -d ours links.zip"), 0);
  for (const char* link : {"rel", "dirlink", "away", "abs"})
    EXPECT_EQ(Shell(Cd() + "test -f ours/" + String(link) + " && test ! -L ours/" + String(link) + " && " +
                    "test \"$(cat ours/" + String(link) + ")\" = \"$(readlink links/" + String(link) + ")\""),
              0)
        << link;
  EXPECT_EQ(Shell(Cd() + "grep -qx hi ours/sub/real.txt && ls -A outside | wc -l | grep -qx 0"), 0);

  // An entry that goes through a link made elsewhere, already in the
  // target, is refused.
  ASSERT_EQ(Shell(Cd() + "python3 -c \"import zipfile\n"
                         "z = zipfile.ZipFile('planted.zip', 'w')\n"
                         "i = zipfile.ZipInfo('away/planted.txt'); i.create_system = 3\n"
                         "i.external_attr = 0o100644 << 16; z.writestr(i, 'planted'); z.close()\""),
            0);
  ASSERT_EQ(Shell(Cd() + "mkdir through && ln -s ../outside through/away"), 0);
  EXPECT_NE(Shell(Cd() + "(" + zatool + " x -d through planted.zip 2>err.txt)"), 0);
  EXPECT_EQ(Shell(Cd() + "grep -q 'away/planted.txt.*outside the base folder' err.txt"), 0);
  EXPECT_EQ(Shell(Cd() + "ls -A outside | wc -l | grep -qx 0"), 0);
  // The name of a link in a file's place is never written through: the
  // extracted file replaces the link and leaves its target alone.
  ASSERT_EQ(Shell(Cd() + "mkdir -p over && echo keep > outside/kept.txt && ln -s ../outside/kept.txt over/plain.txt && "
                         "echo new > plain.txt && zip -q plain.zip plain.txt"),
            0);
  EXPECT_EQ(Shell(Cd() + zatool + " x -o -d over plain.zip && grep -qx keep outside/kept.txt && "
                         "test ! -L over/plain.txt && grep -qx new over/plain.txt"),
            0);
}

// Links on disk go in as what they lead to, as the files are opened: a
// link to a file as that file's contents, a link to a folder as a folder
// with what it holds; other tools read plain entries, no link among them.
// A link that leads nowhere, or round through other links, is no file to
// add: inside a folder or named on the command line, it is left out with a
// warning that names it (status 7), and the archive holds the rest.
TEST_F(ZAInterop, LinksOnDiskGoInAsWhatTheyLeadTo) {
  const String zatool = Q(ZATOOL_PATH);
  ASSERT_EQ(Shell(Cd() + "mkdir -p tree/sub && cd tree && echo hi > sub/real.txt && "
                         "ln -s sub/real.txt rel && ln -s sub dirlink && " + zatool + " a ../ours.zip ."),
            0);
  EXPECT_EQ(Shell(Cd() + "python3 -c \"import stat, sys, zipfile\n"
                         "z = zipfile.ZipFile('ours.zip')\n"
                         "links = [i.filename for i in z.infolist() if stat.S_ISLNK(i.external_attr >> 16)]\n"
                         "want = ['dirlink/', 'dirlink/real.txt', 'rel', 'sub/', 'sub/real.txt']\n"
                         "sys.exit(links != [] or sorted(z.namelist()) != want or z.read('rel') != b'hi\\\\n')\""),
            0);
  EXPECT_EQ(Shell(Cd() + "mkdir unzip && cd unzip && unzip -q ../ours.zip && test ! -L rel && grep -qx hi rel && "
                         "test ! -L dirlink && grep -qx hi dirlink/real.txt"),
            0);
  ASSERT_EQ(Shell(Cd() + "ln -s nowhere tree/dangling && ln -s cycle2 tree/cycle1 && ln -s cycle1 tree/cycle2"), 0);
  EXPECT_EQ(Shell(Cd() + "(cd tree && " + zatool + " a ../dangling.zip . 2>../err.txt)"), 7);
  for (const char* link : {"dangling", "cycle1", "cycle2"})
    EXPECT_EQ(Shell(Cd() + "grep -q '^zatool: ../dangling.zip: " + String(link) +
                    ": skipped: a link that leads nowhere$' err.txt"),
              0)
        << link;
  EXPECT_EQ(Shell(Cd() + "unzip -Z1 dangling.zip | sort | tr '\\n' ' ' | "
                         "grep -qx 'dirlink/ dirlink/real.txt rel sub/ sub/real.txt '"),
            0);
  // Named on the command line, such links are left out the same way.
  EXPECT_EQ(Shell(Cd() + "(cd tree && " + zatool + " a ../named.zip dangling sub cycle1 2>../err.txt)"), 7);
  for (const char* link : {"dangling", "cycle1"})
    EXPECT_EQ(Shell(Cd() + "grep -q '^zatool: ../named.zip: " + String(link) +
                    ": skipped: a link that leads nowhere$' err.txt"),
              0)
        << link;
  EXPECT_EQ(Shell(Cd() + "unzip -Z1 named.zip | sort | tr '\\n' ' ' | grep -qx 'sub/ sub/real.txt '"), 0);
  EXPECT_EQ(Shell(Cd() + "(" + zatool + " help | grep -q '7 done with warnings')"), 0);
}

// Links that lead nowhere and nothing else to add: no archive is written,
// none is left behind, one already there keeps its bytes and its time, and
// the run says so and ends as a file not found (status 5), as its help says.
TEST_F(ZAInterop, OnlyDanglingLinksWriteNothing) {
  const String zatool = Q(ZATOOL_PATH);
  ASSERT_EQ(Shell(Cd() + "mkdir alone && cd alone && ln -s nowhere dangling && ln -s nowhere2 other && "
                         "echo kept > kept.txt && " + zatool + " a old.zip kept.txt && touch -d @1636119008 old.zip && "
                         "cp -p old.zip old.copy && rm kept.txt"),
            0);
  const struct {
    const char* archive;
    const char* operands;
  } cases[] = {{"new.zip", "dangling"}, {"new.zip", "dangling other"}, {"old.zip", "dangling"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.archive) + " " + c.operands);
    EXPECT_EQ(Shell(Cd() + "(cd alone && " + zatool + " a " + c.archive + " " + c.operands + " 2>../err.txt)"), 5);
    EXPECT_EQ(Shell(Cd() + "grep -qx 'zatool: " + String(c.archive) + ": nothing to add; the archive is not written' "
                           "err.txt && grep -qx 'zatool: " + String(c.archive) +
                           ": dangling: skipped: a link that leads nowhere' err.txt"),
              0);
    EXPECT_EQ(Shell(Cd() + "test ! -e alone/new.zip && cmp alone/old.zip alone/old.copy && "
                           "test $(stat -c %Y alone/old.zip) = 1636119008 && "
                           "test \"$(ls alone | tr '\\n' ' ')\" = 'dangling old.copy old.zip other '"),
              0);
  }
  EXPECT_EQ(Shell(Cd() + "(" + zatool + " help | grep -q 'with nothing left to add it writes nothing')"), 0);
}
