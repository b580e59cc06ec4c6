// The events of the catalogue's rows for the archiver that the person's
// input of test_catalogue_events.cpp does not raise, fired by input or work
// of their own; and those that cannot fire on this machine, with the reason.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include "CatalogueEvents.h"
#include "archive/ZipArchiver.h"
#include "archive/ZipArchiverClasses.h"

namespace archive_events {

using testing_support::TempDir;

// The search attributes that pass every entry (the archiver's default).
constexpr int kEveryEntry = 10431;

void PutFile(const String& name, const std::string& bytes) {
  std::ofstream(name.c_str(), std::ios::binary) << bytes;
}

std::string Noise(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(size, '\0');
  for (char& c : s) c = char(rng());
  return s;
}

// The native error of what f raises, -1 when it raises nothing.
int NativeErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EZAException& e) {
    return e.NativeError();
  }
  return -1;
}

class ArchiverEvents : public CatalogueEvents {};

// Two files added to a new archive, then extracted over themselves, each
// overwrite asked; one entry under a password nobody knows, skipped when it
// is asked for; and a damaged entry, whose failure ends the extraction.
TEST_F(ArchiverEvents, AddingAndExtractingAnArchive) {
  TempDir dir;
  PutFile(dir.File("a.txt"), "alpha, the first file");
  PutFile(dir.File("b.txt"), "bravo, the second file");
  TZipArchiver zip(nullptr);
  {
    TFiredEvents fired = CountedEvents(TZipArchiverClass(), &zip);
    zip.SetFileName(dir.File("x.zip"));
    zip.SetBaseDir(dir.Path());
    zip.OpenArchiveFile();
    zip.AddFiles("*.txt");
    zip.CloseArchiveFile();
    zip.Options().SetOverwriteMode(omPrompt);
    zip.OpenArchiveFile();
    ASSERT_EQ(zip.FileCount(), 2);
    zip.ExtractFilesByMask("*.*", kEveryEntry, "");
    zip.CloseArchiveFile();
    ExpectFired(fired, TZipArchiverClass(),
                {"AfterOpen", "OnStoreFile", "OnOverallProgress", "OnFileProgress", "OnConfirmProcessFile",
                 "OnExtractFile", "OnConfirmOverwrite"});
    EXPECT_EQ(TimesFired(fired, "OnConfirmOverwrite"), 2);
    EXPECT_EQ(TimesFired(fired, "AfterOpen"), 2);
  }

  // A password the archive does not know: asked for, and skipped.
  {
    TZipArchiver locked(nullptr);
    locked.SetFileName(dir.File("locked.zip"));
    locked.SetBaseDir(dir.Path());
    locked.SetPassword("right");
    locked.OpenArchiveFile();
    locked.AddFiles("a.txt");
    locked.CloseArchiveFile();
  }
  TempDir out;
  TZipArchiver reader(nullptr);
  TFiredEvents fired = CountedEvents(TZipArchiverClass(), &reader);
  const auto countPassword = reader.OnPassword;
  reader.OnPassword = [countPassword](TObject* sender, const String& file, String& password, bool& skip) {
    countPassword(sender, file, password, skip);
    skip = true;
  };
  reader.SetFileName(dir.File("locked.zip"));
  reader.SetPassword("wrong");
  reader.SetBaseDir(out.Path());
  reader.OpenArchiveFile();
  // The skipped entry was asked for and left out, with no error.
  EXPECT_EQ(NativeErrorOf([&] { reader.ExtractFilesByMask("*.*", kEveryEntry, ""); }), -1);
  EXPECT_FALSE(os::FileExists(out.File("a.txt")));
  reader.CloseArchiveFile();
  EXPECT_EQ(TimesFired(fired, "OnPassword"), 1);

  // A stored entry whose bytes are changed fails its check: the failure
  // event answers (abort, as it starts).
  std::string bytes;
  {
    std::ifstream in(dir.File("x.zip").c_str(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const size_t at = bytes.find("alpha");
  if (at != std::string::npos) {
    bytes[at] = 'A';
  } else {
    bytes[40] = char(bytes[40] ^ 0x55);  // deflated data: the first entry's
  }
  PutFile(dir.File("bad.zip"), bytes);
  reader.SetFileName(dir.File("bad.zip"));
  reader.OpenArchiveFile();
  EXPECT_EQ(NativeErrorOf([&] { reader.ExtractFilesByMask("*.*", kEveryEntry, ""); }), zeEntriesLeftOut);
  reader.CloseArchiveFile();
  ExpectFired(fired, TZipArchiverClass(), {"OnPassword", "OnProcessFileFailure"});
}

// A split set written in volumes of 64 KiB, each volume asked for blank
// and each entry copied onto the volumes from its temporary file, then read
// back, the first, middle and last volumes asked for as they are needed;
// and a volume larger than any disk, which the disk-full event gives up.
TEST_F(ArchiverEvents, WritingAndReadingASplitSet) {
  TempDir dir;
  for (int i = 0; i < 3; ++i) PutFile(dir.File(Format("f%d.bin", {i})), Noise(100000, unsigned(i)));
  TZipArchiver zip(nullptr);
  TFiredEvents fired = CountedEvents(TZipArchiverClass(), &zip);
  zip.SetFileName(dir.File("set.zip"));
  zip.SetBaseDir(dir.Path());
  zip.SetSpanningMode(smSplitting);
  zip.SpanningOptions().SetVolumeSize(vsCustom);
  zip.SpanningOptions().SetCustomVolumeSize(65536);
  zip.OpenArchiveFile();
  zip.AddFiles("f?.bin");
  zip.CloseArchiveFile();
  ASSERT_TRUE(os::FileExists(dir.File("set_002.zip")));  // AdvancedNaming, as the archiver starts

  TempDir out;
  zip.SetBaseDir(out.Path());
  zip.OpenArchiveMode(64);
  ASSERT_EQ(zip.FileCount(), 3);
  zip.ExtractFilesByMask("*.*", kEveryEntry, "");
  zip.CloseArchiveFile();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(os::FileExists(out.File(Format("f%d.bin", {i}))));
  ExpectFired(fired, TZipArchiverClass(),
              {"OnRequestBlankVolume", "OnCopyTempFileProgress", "OnRequestFirstVolume", "OnRequestMiddleVolume",
               "OnRequestLastVolume"});

  const auto countDiskFull = zip.OnDiskFull;
  zip.OnDiskFull = [countDiskFull](TObject* sender, int volume, const String& name, bool& cancel) {
    countDiskFull(sender, volume, name, cancel);
    cancel = true;
  };
  TempDir full;
  zip.SetFileName(full.File("full.zip"));
  zip.SpanningOptions().SetCustomVolumeSize(int64_t(1) << 60);  // more than any disk
  EXPECT_EQ(NativeErrorOf([&] { zip.OpenArchiveFile(); }), zeVolumeCancelled);
  ExpectFired(fired, TZipArchiverClass(), {"OnDiskFull"});
}

}  // namespace archive_events
