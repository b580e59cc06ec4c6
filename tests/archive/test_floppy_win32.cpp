// A spanned archive on a floppy drive, as a person writes and reads one:
// drive A: of the test's own Wine prefix is removable, and its disks are
// folders of the build (floppy-drive.sh sets them up). The drive is the
// folder tests\archive\floppy\drive; taking a disk out moves that folder
// onto the shelf beside it, whole (with what the system keeps of the disk's
// label), and putting one in moves it back, so a file on a disk that is
// out is out of reach as on a real drive.
//
// The labels the archiver gave the disks are read back by FloppyLabels, in
// a Wine session of its own (see floppy-drive.sh).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <sstream>

#include "ArchiveTestUtil.h"

using namespace archive_test;
using testing_support::BinaryDir;
using testing_support::TempDir;

namespace {

// The 1.44 MB medium's volume size.
constexpr int64_t kFloppySize = 1457664;
// The set of files below spans three disks of that size.
constexpr int kDisks = 3;

// Two sets, one under each naming of the volumes.
struct FloppySet {
  const char* disk;  // the shelf name of its disks: disk + "-" + number
  bool advancedNaming;
  const char* volumeNames[kDisks];  // the file on each disk
};
constexpr FloppySet kSets[] = {
    {"advanced", true, {"data_001.zip", "data_002.zip", "data.zip"}},
    {"plain", false, {"data.zip", "data.zip", "data.zip"}},
};

std::string Noise(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(size, '\0');
  for (char& c : s) c = char(rng());
  return s;
}

// What goes on the disks: incompressible files of 3.1 MB in all, more than
// two disks hold, and a text that deflates.
struct FloppyFile {
  const char* name;
  std::string data;
};
const std::vector<FloppyFile>& Files() {
  static const std::vector<FloppyFile> files = [] {
    std::string text;
    for (int i = 0; i < 4000; ++i) text += Format("line %d of the manual\r\n", {i});
    return std::vector<FloppyFile>{{"one.bin", Noise(1000000, 1)},
                                   {"readme.txt", text},
                                   {"two.bin", Noise(1200000, 2)},
                                   {"three.bin", Noise(900000, 3)}};
  }();
  return files;
}

String DiskName(const FloppySet& set, int number) { return Format("%s-%d", {set.disk, number}); }

// Drive A: and its shelf of disks.
class FloppyDrive {
 public:
  FloppyDrive() : root_(BinaryDir() + "\\tests\\archive\\floppy\\") {}
  ~FloppyDrive() { Eject(); }
  FloppyDrive(const FloppyDrive&) = delete;
  FloppyDrive& operator=(const FloppyDrive&) = delete;

  void InsertBlank(const String& disk) {
    Eject();
    ASSERT_TRUE(CreateDirectoryA(Drive().c_str(), nullptr)) << disk;
    inserted_ = disk;
  }
  void Insert(const String& disk) {
    if (inserted_ == disk) return;
    Eject();
    ASSERT_TRUE(MoveFileA(Shelved(disk).c_str(), Drive().c_str())) << disk;
    inserted_ = disk;
  }
  // An empty drive; the blank disk set-up leaves in it is thrown away.
  void Eject() {
    if (inserted_.empty())
      RemoveDirectoryA(Drive().c_str());
    else
      EXPECT_TRUE(MoveFileA(Drive().c_str(), Shelved(inserted_).c_str())) << inserted_;
    inserted_.clear();
  }
  const String& Inserted() const { return inserted_; }
  // The archive files on a disk, whether in the drive or on the shelf.
  std::map<String, int64_t> ZipFiles(const String& disk) const {
    std::map<String, int64_t> out;
    const String folder = IncludeTrailingPathDelimiter(disk == inserted_ ? Drive() : Shelved(disk));
    os::DirSearch search(folder + "*.zip");
    os::TSearchRec rec;
    while (search.Next(rec)) out[rec.Name] = os::FileSizeByName(folder + rec.Name);
    return out;
  }

 private:
  String Drive() const { return root_ + "drive"; }
  String Shelved(const String& disk) const { return root_ + "shelf\\" + disk; }

  String root_;
  String inserted_;
};

// Writes the files to A:\data.zip in spanning mode, a blank disk given at
// each request; returns the requests' numbers.
std::vector<int> WriteSet(FloppyDrive& drive, const FloppySet& set) {
  TempDir source;
  for (const FloppyFile& f : Files()) PutFile(source.File(f.name), f.data);
  std::vector<int> blanks;
  int full = 0;
  TZipArchiver zip(nullptr);
  zip.SetFileName("A:\\data.zip");
  zip.SetBaseDir(source.Path());
  zip.SetSpanningMode(smSpanning);
  zip.SpanningOptions().SetVolumeSize(vs1_44MB);
  zip.SpanningOptions().SetAdvancedNaming(set.advancedNaming);
  zip.OnRequestBlankVolume = [&](TObject*, int number, String&, bool& cancel) {
    blanks.push_back(number);
    drive.InsertBlank(DiskName(set, number));
    cancel = false;
  };
  zip.OnDiskFull = [&](TObject*, int, const String&, bool& cancel) {
    ++full;
    cancel = true;
  };
  zip.OpenArchiveFile();
  zip.AddFiles("*.*");
  zip.CloseArchiveFile();
  EXPECT_EQ(full, 0) << "a floppy folder's disk has room for any volume";
  return blanks;
}

// Opens A:\data.zip, putting in each disk the reader asks for, and
// checks every file against its source; returns the requests in order.
std::vector<String> ReadSet(FloppyDrive& drive, const FloppySet& set) {
  std::vector<String> asked;
  TZipArchiver reader(nullptr);
  reader.SetFileName("A:\\data.zip");
  reader.OnRequestFirstVolume = [&](TObject*, String&, bool& cancel) {
    asked.push_back("first");
    drive.Insert(DiskName(set, 1));
    cancel = false;
  };
  reader.OnRequestMiddleVolume = [&](TObject*, int number, String&, bool& cancel) {
    asked.push_back(Format("disk %d", {number}));
    drive.Insert(DiskName(set, number));
    cancel = false;
  };
  reader.OnRequestLastVolume = [&](TObject*, String&, bool& cancel) {
    asked.push_back("last");
    drive.Insert(DiskName(set, kDisks));
    cancel = false;
  };
  reader.OpenArchiveMode(ZAModeReadOnly);
  EXPECT_EQ(reader.SpanningMode(), smSpanning);
  EXPECT_EQ(reader.FileCount(), int(Files().size()));
  for (int i = 0; i < reader.FileCount(); ++i) {
    const String name = reader.DirItem(i).Name;
    const auto f = std::find_if(Files().begin(), Files().end(),
                                [&](const FloppyFile& f) { return name == f.name; });
    if (f == Files().end()) {
      ADD_FAILURE() << "unknown entry " << name;
      continue;
    }
    EXPECT_TRUE(Decode(reader, i) == f->data) << name << " did not come back whole";
  }
  for (const char* request : {"first", "disk 2", "last"})
    EXPECT_NE(std::find(asked.begin(), asked.end(), String(request)), asked.end()) << request;
  for (const String& request : asked)
    EXPECT_TRUE(request == "first" || request == "disk 2" || request == "last") << request;
  return asked;
}

// A new archive on drive A: in spanning mode takes a blank disk for each
// volume of the medium's size, the last one named as the archive. Reading
// it back asks for the first, the middle and the last disk, and gives
// every file back as it was: whether the last disk is in the drive at
// open, as writing left it, or the first, whose file has no end record
// (then the last disk is asked for first).
TEST(Floppy, SpannedSetIsWrittenAndReadBackDiskByDisk) {
  for (const FloppySet& set : kSets) {
    SCOPED_TRACE(set.disk);
    FloppyDrive drive;
    EXPECT_EQ(WriteSet(drive, set), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(GetDriveTypeA("A:\\"), UINT(DRIVE_REMOVABLE));
    int64_t total = 0;
    for (int number = 1; number <= kDisks; ++number) {
      const auto files = drive.ZipFiles(DiskName(set, number));
      ASSERT_EQ(files.size(), 1u) << number;
      EXPECT_EQ(files.begin()->first, set.volumeNames[number - 1]) << number;
      EXPECT_LE(files.begin()->second, kFloppySize) << number;
      total += files.begin()->second;
    }
    EXPECT_GT(total, 2 * kFloppySize);

    for (const int inDrive : {kDisks, 1}) {
      SCOPED_TRACE(Format("disk %d in the drive at open", {inDrive}));
      drive.Insert(DiskName(set, inDrive));
      const std::vector<String> asked = ReadSet(drive, set);
      if (inDrive != kDisks) {
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.front(), "last");
      }
    }
  }
}

// Each disk of the sets written above, in a drive of its own: its label is
// "pkback# " and its number in three digits.
TEST(FloppyLabels, EachDiskIsLabelledWithItsNumber) {
  const char* env = std::getenv("QE_FLOPPY_DISKS");
  ASSERT_NE(env, nullptr) << "run by floppy-drive.sh labels";
  std::map<String, String> driveOf;  // disk -> "X:\"
  std::istringstream entries(env);
  for (String entry; std::getline(entries, entry, ',');) driveOf[entry.substr(2)] = entry.substr(0, 2) + "\\";

  const char* labels[kDisks] = {"pkback# 001", "pkback# 002", "pkback# 003"};
  std::set<String> expected;
  for (const FloppySet& set : kSets)
    for (int number = 1; number <= kDisks; ++number) {
      const String disk = DiskName(set, number);
      expected.insert(disk);
      const auto drive = driveOf.find(disk);
      if (drive == driveOf.end()) continue;
      char label[MAX_PATH + 1] = {};
      ASSERT_TRUE(GetVolumeInformationA(drive->second.c_str(), label, sizeof label, nullptr, nullptr,
                                        nullptr, nullptr, 0))
          << disk;
      EXPECT_STREQ(label, labels[number - 1]) << disk;
    }
  std::set<String> shelved;
  for (const auto& [disk, drive] : driveOf) shelved.insert(disk);
  EXPECT_EQ(shelved, expected);
}

}  // namespace
