// Volume sets and stubs: volume names, limits and labels, split sets
// written and read back, the disk requests of spanned sets through the
// prompt interface, and archives behind a stub.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "ArchiveTestUtil.h"

using namespace archive_test;
using testing_support::TempDir;

namespace {

std::string Noise(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(size, '\0');
  for (char& c : s) c = char(rng());
  return s;
}

// Three incompressible files of 100000 bytes: with 65536-byte volumes they
// need five volumes or more.
struct SplitSource {
  TempDir dir;
  SplitSource() {
    for (int i = 0; i < 3; ++i) PutFile(dir.File(Format("f%d.bin", {i})), Noise(100000, unsigned(i)));
  }
  void Write(TZipArchiver& zip, const String& archive, TZASpanningMode mode) {
    zip.SetFileName(archive);
    zip.SetBaseDir(dir.Path());
    zip.SetSpanningMode(mode);
    zip.SpanningOptions().SetVolumeSize(vsCustom);
    zip.SpanningOptions().SetCustomVolumeSize(65536);
    zip.OpenArchiveFile();
    zip.AddFiles("f?.bin");
    zip.CloseArchiveFile();
  }
  // A spanned set, every blank disk given when asked.
  void WriteSpanned(const String& archive, ScriptedPrompts& prompts) {
    prompts.confirms.assign(10, true);
    TZipArchiver zip(nullptr);
    zip.SetPrompts(&prompts);
    Write(zip, archive, smSpanning);
  }
  void ExpectReadBack(const String& archive) {
    TZipArchiver zip(nullptr);
    zip.SetFileName(archive);
    zip.OpenArchiveMode(ZAModeReadOnly);
    ASSERT_EQ(zip.FileCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Decode(zip, i), Noise(100000, unsigned(i))) << i;
    EXPECT_EQ(NativeErrorOf([&] { zip.BeginUpdate(); }), 52);
  }
};

}  // namespace

TEST(ZAVolumes, NamesOfVolumes) {
  struct Case {
    const char* archive;
    TZASpanningMode mode;
    bool advanced, sfx;
    int volume;
    const char* want;
  } cases[] = {
      {"d\\data.zip", smSplitting, false, false, 0, "d\\data.Z01"},
      {"d\\data.zip", smSplitting, false, false, 11, "d\\data.Z12"},
      {"d\\data.zip", smSplitting, true, false, 1, "d\\data_002.zip"},
      {"d\\data.zip", smSplitting, true, false, -1, "d\\data.zip"},
      {"d\\data.exe", smSplitting, false, true, 0, "d\\data.exe"},
      {"d\\data.exe", smSplitting, false, true, -1, "d\\data.ZIP"},
      {"d\\data.zip", smSpanning, true, false, 2, "d\\data_003.zip"},
      {"d\\data.zip", smSpanning, false, false, 2, "d\\data.zip"},
      {"d\\data.zip", smSpanning, false, true, 0, "d\\data.exe"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZAVolumeFileName(c.archive, c.mode, c.advanced, c.sfx, true, c.volume), c.want)
        << c.archive << " " << c.volume;
  EXPECT_EQ(ZAVolumeFileName("data.za", smSplitting, false, false, false, 0), "data.F01");
  EXPECT_EQ(ZAVolumeFileName("data.exe", smSplitting, false, true, false, -1), "data.ZA");

  EXPECT_EQ(ZAVolumeLimit(vs1_44MB, 0, 0, 3), 1457664);
  EXPECT_EQ(ZAVolumeLimit(vs4700MB, 0, 0, 1), 4928307200);
  EXPECT_EQ(ZAVolumeLimit(vsCustom, 1000, 0, 1), 65536);
  EXPECT_EQ(ZAVolumeLimit(vs650MB, 0, 200000, 0), 200000);  // the first volume's own size
  EXPECT_EQ(ZAVolumeLimit(vsAutoDetect, 0, 0, 0), 0);
  EXPECT_EQ(ZAVolumeLabel(0), "pkback# 001");
  EXPECT_EQ(ZAVolumeLabel(11), "pkback# 012");
}

TEST(ZAVolumes, SplitSetsRoundTripUnderBothNamings) {
  for (const bool advanced : {false, true}) {
    SCOPED_TRACE(advanced ? "advanced" : "plain");
    SplitSource src;
    TempDir out;
    TZipArchiver zip(nullptr);
    zip.SpanningOptions().SetAdvancedNaming(advanced);
    src.Write(zip, out.File("data.zip"), smSplitting);
    EXPECT_TRUE(os::FileExists(out.File(advanced ? "data_001.zip" : "data.Z01")));
    EXPECT_TRUE(os::FileExists(out.File(advanced ? "data_004.zip" : "data.Z04")));
    for (int v = 1; v <= 4; ++v) {
      const String name = out.File(advanced ? Format("data_%.3d.zip", {v}) : Format("data.Z%.2d", {v}));
      EXPECT_LE(os::FileSizeByName(name), 65536) << name;
    }
    EXPECT_LE(os::FileSizeByName(out.File("data.zip")), 65536);
    src.ExpectReadBack(out.File("data.zip"));  // naming found by looking
    if (advanced) continue;
    // Sets other tools wrote carry lower-case names (".z01"): they read too.
    for (int v = 1; os::FileExists(out.File(Format("data.Z%.2d", {v}))); ++v)
      ASSERT_TRUE(os::RenameFile(out.File(Format("data.Z%.2d", {v})), out.File(Format("data.z%.2d", {v}))));
    src.ExpectReadBack(out.File("data.zip"));
  }
}

// A missing volume ends the open with 45, and the volume-failure event
// names it: the first, or one in the middle. Without the one before the
// last, by which a split set is told from a spanned one, the set is taken
// as spanned over disks, whose disk cannot be had: 45 too.
TEST(ZAVolumes, MissingVolumeIsCancelledAndNamed) {
  SplitSource src;
  TempDir out;
  TZipArchiver zip(nullptr);
  zip.SpanningOptions().SetAdvancedNaming(false);
  src.Write(zip, out.File("data.zip"), smSplitting);
  ASSERT_TRUE(os::FileExists(out.File("data.Z04")));
  ASSERT_FALSE(os::FileExists(out.File("data.Z05")));
  for (const char* missing : {"data.Z01", "data.Z02", "data.Z04"}) {
    SCOPED_TRACE(missing);
    const String aside = out.File("aside");
    ASSERT_TRUE(os::RenameFile(out.File(missing), aside));
    TZipArchiver reader(nullptr);
    ScriptedPrompts prompts;  // every disk asked for is cancelled
    reader.SetPrompts(&prompts);
    reader.SetFileName(out.File("data.zip"));
    String failed;
    reader.OnVolumeFailure = [&](TObject*, int, const String& name) { failed = name; };
    EXPECT_EQ(NativeErrorOf([&] { reader.OpenArchiveMode(ZAModeReadOnly); }), 45);
    if (String(missing) != "data.Z04") {
      EXPECT_EQ(failed, out.File(missing));
    } else {
      ASSERT_FALSE(prompts.asked.empty());
      EXPECT_EQ(prompts.asked[0].rfind("Please insert the ", 0), 0u) << prompts.asked[0];
    }
    EXPECT_EQ(reader.SpanningMode(), String(missing) == "data.Z04" ? smSpanning : smSplitting);
    ASSERT_TRUE(os::RenameFile(aside, out.File(missing)));
  }
}

// A spanned set whose last disk is not in the drive at open: the last disk
// is asked for, as many times as it is still missing, and read once it is
// there; a cancel fails with 45 and tells the volume-failure event first.
TEST(ZAVolumes, SpannedSetAsksForItsLastDiskAtOpen) {
  SplitSource src;
  TempDir out;
  ScriptedPrompts writing;
  src.WriteSpanned(out.File("span.zip"), writing);
  const String last = out.File("span.zip"), aside = out.File("last.disk");
  ASSERT_TRUE(os::RenameFile(last, aside));

  ScriptedPrompts prompts;
  int failures = 0;
  TZipArchiver reader(nullptr);
  reader.SetPrompts(&prompts);
  reader.SetFileName(last);
  reader.SetSpanningMode(smSpanning);
  reader.OnVolumeFailure = [&](TObject*, int volume, const String&) {
    EXPECT_EQ(volume, -1);
    ++failures;
  };
  // The disk goes in at the second "not found".
  prompts.confirms = {true, true};
  EXPECT_EQ(NativeErrorOf([&] { reader.OpenArchiveMode(ZAModeReadOnly); }), 45);
  ASSERT_EQ(prompts.asked.size(), 3u);
  EXPECT_EQ(prompts.asked[0], "Please insert the last disk");
  EXPECT_EQ(prompts.asked[1], "File '" + last + "' not found on inserted disk. Please insert last disk with required file");
  EXPECT_EQ(failures, 1);

  reader.OnRequestLastVolume = [&](TObject*, String& name, bool& cancel) {
    cancel = false;
    if (!os::FileExists(name)) os::RenameFile(aside, name);
  };
  reader.SetSpanningMode(smSpanning);
  reader.OpenArchiveMode(ZAModeReadOnly);
  EXPECT_EQ(reader.FileCount(), 3);
  EXPECT_EQ(failures, 1);
}

// Entries of a volume set go through a temporary file, whose copy to the
// volumes tells its progress: start and end for each entry (each is less
// than one piece). A cancel there ends the commit, which leaves an empty
// archive.
TEST(ZAVolumes, CopyOfTheTemporaryFileTellsItsProgress) {
  SplitSource src;
  TempDir out;
  std::vector<std::pair<double, TZAProgressPhase>> told;
  TZipArchiver zip(nullptr);
  zip.SpanningOptions().SetAdvancedNaming(false);
  zip.OnCopyTempFileProgress = [&](TObject*, double progress, TZAProgressPhase phase, bool&) {
    told.emplace_back(progress, phase);
  };
  src.Write(zip, out.File("data.zip"), smSplitting);
  using Told = std::vector<std::pair<double, TZAProgressPhase>>;
  EXPECT_EQ(told, (Told{{0, ppStart}, {100, ppEnd}, {0, ppStart}, {100, ppEnd}, {0, ppStart}, {100, ppEnd}}));
  src.ExpectReadBack(out.File("data.zip"));

  TempDir out2;
  told.clear();
  TZipArchiver cancelled(nullptr);
  cancelled.SpanningOptions().SetAdvancedNaming(false);
  cancelled.OnCopyTempFileProgress = [&](TObject*, double progress, TZAProgressPhase phase, bool& cancel) {
    told.emplace_back(progress, phase);
    cancel = told.size() == 3;
  };
  src.Write(cancelled, out2.File("data.zip"), smSplitting);
  EXPECT_EQ(told.size(), 3u);
  TZipArchiver reader(nullptr);
  reader.SetFileName(out2.File("data.zip"));
  reader.OpenArchiveMode(ZAModeReadOnly);
  EXPECT_EQ(reader.FileCount(), 0);
}

// Spanning asks for each blank disk; the answers come from the script.
TEST(ZAVolumes, SpanningAsksForBlankDisks) {
  SplitSource src;
  TempDir out;
  ScriptedPrompts prompts;
  src.WriteSpanned(out.File("span.zip"), prompts);
  ASSERT_GE(prompts.asked.size(), 5u);
  EXPECT_EQ(prompts.asked[0], "Please insert a blank disk #1");
  EXPECT_EQ(prompts.asked[4], "Please insert a blank disk #5");
  EXPECT_TRUE(os::FileExists(out.File("span_001.zip")));
  src.ExpectReadBack(out.File("span.zip"));

  // Cancel at the third disk: the entry fails with 45, the default answer
  // aborts, and the set is rolled back to an empty archive on the first disk.
  ScriptedPrompts refusing;
  refusing.confirms = {true, true, false};
  TZipArchiver again(nullptr);
  again.SetPrompts(&refusing);
  TempDir out2;
  src.Write(again, out2.File("span.zip"), smSpanning);
  ASSERT_EQ(refusing.asked.size(), 4u);
  EXPECT_NE(refusing.asked[3].find("Native error: 00045"), String::npos);
  EXPECT_FALSE(os::FileExists(out2.File("span_002.zip")));
  EXPECT_EQ(os::FileSizeByName(out2.File("span.zip")), 22);
}

// A disk with less free space than a volume needs: the disk-full question,
// then the blank disk again, until the person gives up; a split set fails.
TEST(ZAVolumes, DiskFullAsksForAnotherDisk) {
  TempDir out;
  ScriptedPrompts prompts;
  prompts.confirms = {true, true, true, false};
  TZipArchiver zip(nullptr);
  zip.SetPrompts(&prompts);
  zip.SetFileName(out.File("full.zip"));
  zip.SetSpanningMode(smSpanning);
  zip.SpanningOptions().SetVolumeSize(vsCustom);
  zip.SpanningOptions().SetCustomVolumeSize(int64_t(1) << 60);  // more than any disk
  EXPECT_EQ(NativeErrorOf([&] { zip.OpenArchiveFile(); }), 45);
  ASSERT_EQ(prompts.asked.size(), 4u);
  EXPECT_EQ(prompts.asked[0], "Please insert a blank disk #1");
  EXPECT_EQ(prompts.asked[1].rfind("Disk is full. Required free space: 1152921504606846976 bytes, "
                                   "but available only: ", 0),
            0u);
  EXPECT_EQ(prompts.asked[2], "Please insert a blank disk #1");
  EXPECT_FALSE(os::FileExists(out.File("full_001.zip")));

  // Nobody changes the disk of a split set: nobody is asked, and the
  // request ends as a cancel.
  ScriptedPrompts unasked;
  zip.SetPrompts(&unasked);
  zip.SetSpanningMode(smSplitting);
  EXPECT_EQ(NativeErrorOf([&] { zip.OpenArchiveFile(); }), 45);
  EXPECT_TRUE(unasked.asked.empty());
  EXPECT_FALSE(os::FileExists(out.File("full.Z01")));
}

// A stub in front: our own archive keeps absolute offsets, and an archive
// whose offsets count from its own start is found behind a stub as well.
TEST(ZAVolumes, ArchiveBehindAStub) {
  TempDir dir;
  const std::string stub = "MZ" + Noise(3000, 9);
  PutFile(dir.File("stub.bin"), stub);
  PutFile(dir.File("a.txt"), "alpha");
  os::CreateDir(dir.File("f"));
  TZipArchiver zip(nullptr);
  zip.SetFileName(dir.File("sfx.exe"));
  zip.SetBaseDir(dir.Path());
  zip.SetSFXStub(dir.File("stub.bin"));
  zip.OpenArchiveFile();
  zip.AddFiles("a.txt");
  zip.AddFiles("f");
  zip.CloseArchiveFile();
  const Bytes whole = GetFile(dir.File("sfx.exe"));
  ASSERT_GT(whole.size(), stub.size());
  EXPECT_EQ(std::string(whole.begin(), whole.begin() + long(stub.size())), stub);

  TZipArchiver reader(nullptr);
  reader.SetFileName(dir.File("sfx.exe"));
  reader.SetSFXStub("");
  reader.OpenArchiveMode(ZAModeReadOnly);
  ASSERT_EQ(reader.FileCount(), 2);
  EXPECT_EQ(reader.DirItem(0).LocalHeaderOffset, stub.size());
  EXPECT_EQ(Decode(reader, 0), "alpha");
  reader.SetBaseDir(dir.File("x"));
  reader.ExtractFilesByMask("*.*");
  EXPECT_EQ(GetFile(dir.File("x") + PathDelim + "a.txt"), (Bytes{'a', 'l', 'p', 'h', 'a'}));
  reader.CloseArchiveFile();

  // An empty archive with a stub is the stub and an end record.
  TZipArchiver empty(nullptr);
  empty.SetFileName(dir.File("empty.exe"));
  empty.SetSFXStub(dir.File("stub.bin"));
  empty.OpenArchiveFile();
  empty.CloseArchiveFile();
  EXPECT_EQ(os::FileSizeByName(dir.File("empty.exe")), int64_t(stub.size() + 22));

  // A stub bigger than the first volume may be.
  TZipArchiver tooBig(nullptr);
  tooBig.SetFileName(dir.File("split.exe"));
  tooBig.SetSFXStub(dir.File("stub.bin"));
  tooBig.SetSpanningMode(smSplitting);
  tooBig.SpanningOptions().SetVolumeSize(vsCustom);
  tooBig.SpanningOptions().SetFirstVolumeSize(1000);
  EXPECT_EQ(NativeErrorOf([&] { tooBig.OpenArchiveFile(); }), 47);
}

namespace {

// A volume file that counts the writes it takes.
class TCountingFile : public TFileStream {
 public:
  TCountingFile(const String& name, int& writes) : TFileStream(name, fmCreate), writes_(writes) {}
  int64_t Write(const void* buffer, int64_t count) override {
    ++writes_;
    return TFileStream::Write(buffer, count);
  }

 private:
  int& writes_;
};

}  // namespace

// Spanning onto floppies, a volume's bytes are held in memory and go to
// the disk in one write when the volume is full: the volumes, and where
// each record lands, are the same as written straight through, records
// kept together included, and a seek in between writes what is held first.
TEST(ZAVolumes, BufferedVolumesMatchThoseWrittenStraight) {
  TempDir tmp;
  const std::string data = Noise(300000, 9);
  struct Run {
    std::vector<TZAPlace> places;
    std::vector<int> writes;  // per volume
    std::vector<String> names;
  };
  auto write = [&](bool buffered) {
    Run run;
    const String folder = tmp.File(buffered ? "b" : "s") + PathDelim;
    os::ForceDirectories(folder);
    TZAVolumeWriter writer(
        [&](uint32_t volume, int64_t& limit, String& name) -> std::unique_ptr<TStream> {
          limit = 70000;
          name = folder + Format("v%d", {int(volume)});
          run.names.push_back(name);
          run.writes.push_back(0);
          return std::make_unique<TCountingFile>(name, run.writes.back());
        },
        false, nullptr, buffered);
    size_t at = 0;
    for (int i = 0; at < data.size(); ++i) {
      const size_t n = std::min<size_t>(data.size() - at, 1000 + 997 * size_t(i % 13));
      // Every fifth piece is a record that must not straddle two volumes.
      run.places.push_back(writer.Write(data.data() + at, int64_t(n), i % 5 == 0 ? int64_t(n) : -1));
      at += n;
      if (i == 40) {
        const int64_t end = writer.Seek(0, soEnd);  // what is held is written first
        EXPECT_EQ(end, writer.Here().Position);
      }
    }
    writer.Finish(folder + "last");
    run.names.back() = folder + "last";
    return run;
  };
  const Run straight = write(false), buffered = write(true);
  ASSERT_EQ(straight.names.size(), buffered.names.size());
  ASSERT_GE(straight.names.size(), 4u);
  ASSERT_EQ(straight.places.size(), buffered.places.size());
  for (size_t i = 0; i < straight.places.size(); ++i) {
    EXPECT_EQ(straight.places[i].Volume, buffered.places[i].Volume) << i;
    EXPECT_EQ(straight.places[i].Position, buffered.places[i].Position) << i;
  }
  for (size_t v = 0; v < straight.names.size(); ++v) {
    SCOPED_TRACE(v);
    EXPECT_TRUE(GetFile(straight.names[v]) == GetFile(buffered.names[v]));
    if (v + 1 < straight.names.size()) {
      EXPECT_GT(straight.writes[v], 5);
    }
    // One write a volume; two for the one sought in.
    EXPECT_LE(buffered.writes[v], 2);
  }
}

// Which volume an info names, and when two name the same one.
TEST(ZAVolumes, VolumeNumberInfo) {
  TZAVolumeNumberInfo info;
  info.SetVolume(3);
  info.LastVolumeNumber = 5;
  info.Reset();
  EXPECT_EQ(info.VolumeNumber, -1);
  EXPECT_EQ(info.LastVolumeNumber, -1);
  EXPECT_EQ(info.Kind, vkUnknown);
  EXPECT_FALSE(info.IsLast());

  auto make = [](int last, char kind, int number = 0) {
    TZAVolumeNumberInfo i;
    i.LastVolumeNumber = last;
    if (kind == 'f') i.SetFirst();
    if (kind == 'l') i.SetLast();
    if (kind == 'c') i.SetVolume(number);
    return i;
  };
  const TZAVolumeNumberInfo first = make(-1, 'f'), lastUnknown = make(-1, 'l'), lastKnown = make(4, 'l'),
                            four = make(4, 'c', 4), fourAlone = make(-1, 'c', 4), two = make(4, 'c', 2),
                            unknown = make(-1, 'u');
  EXPECT_EQ(first.VolumeNumber, 0);
  EXPECT_EQ(first.Kind, vkFirst);
  EXPECT_EQ(lastKnown.VolumeNumber, 4);
  EXPECT_EQ(lastUnknown.VolumeNumber, -1);
  EXPECT_EQ(two.Kind, vkCustom);
  const struct {
    const TZAVolumeNumberInfo& info;
    bool last;
  } lasts[] = {{first, false}, {lastUnknown, true}, {lastKnown, true}, {four, true},
               {fourAlone, false}, {two, false}, {unknown, false}};
  for (size_t i = 0; i < std::size(lasts); ++i) EXPECT_EQ(lasts[i].info.IsLast(), lasts[i].last) << i;

  const struct {
    const TZAVolumeNumberInfo &a, &b;
    bool same;
  } pairs[] = {
      {lastUnknown, four, true},    // both the last
      {lastKnown, lastUnknown, true},
      {first, make(-1, 'f'), true},  // both the first
      {first, make(4, 'c', 0), true},  // number 0 either way
      {fourAlone, four, true},      // the same number
      {two, four, false},
      {unknown, make(-1, 'u'), true},  // no number: the kinds
      {unknown, first, false},
      {fourAlone, lastUnknown, false},
  };
  for (size_t i = 0; i < std::size(pairs); ++i) EXPECT_EQ(pairs[i].a.SameVolume(pairs[i].b), pairs[i].same) << i;
}

// The volume operations of the archiver on a split set: each volume opened
// at its request and remembered as the current one, the set read across
// its volumes, and written and copied across new ones.
TEST(ZAVolumes, VolumeOperations) {
  SplitSource src;
  TempDir out;
  {
    TZipArchiver zip(nullptr);
    zip.SpanningOptions().SetAdvancedNaming(false);
    src.Write(zip, out.File("data.zip"), smSplitting);
  }
  std::string whole;
  for (int v = 1; os::FileExists(out.File(Format("data.Z%.2d", {v}))); ++v)
    whole += Content(out.File(Format("data.Z%.2d", {v})));
  whole += Content(out.File("data.zip"));

  TZipArchiver zip(nullptr);
  zip.SetFileName(out.File("data.zip"));
  std::vector<String> asked;
  zip.OnRequestFirstVolume = [&](TObject*, String& name, bool&) { asked.push_back("first " + name); };
  zip.OnRequestMiddleVolume = [&](TObject*, int n, String& name, bool&) {
    asked.push_back(Format("middle %d ", {n}) + name);
  };
  zip.OnRequestLastVolume = [&](TObject*, String& name, bool&) { asked.push_back("last " + name); };
  zip.OpenArchiveFile();
  ASSERT_EQ(zip.SpanningMode(), smSplitting);
  EXPECT_TRUE(zip.CurrentVolume().IsLast());

  // A read that reaches the end of a volume goes on in the next one: from
  // the end of the first entry's data on, 70000 bytes cross a volume.
  EXPECT_EQ(Decode(zip, 0), Noise(100000, 0));
  std::string read(70000, '\0');
  ASSERT_EQ(zip.ReadAcrossVolumes(read.data(), 70000), 70000);
  EXPECT_NE(whole.find(read), std::string::npos);

  asked.clear();
  const int64_t firstSize = os::FileSizeByName(out.File("data.Z01"));
  TZAVolumeNumberInfo info;
  info.LastVolumeNumber = zip.CurrentVolume().LastVolumeNumber;
  info.SetFirst();
  std::unique_ptr<TStream> first = zip.OpenVolume(info);
  EXPECT_EQ(first->Size(), firstSize);
  EXPECT_EQ(asked, (std::vector<String>{"first " + out.File("data.Z01")}));
  EXPECT_EQ(zip.CurrentVolumeFileName(), out.File("data.Z01"));
  // The current volume is opened again without asking.
  zip.OpenVolume(info);
  EXPECT_EQ(asked.size(), 1u);
  info.SetVolume(1);
  zip.OpenVolume(info);
  EXPECT_EQ(asked.back(), "middle 2 " + out.File("data.Z02"));
  zip.CloseArchiveFile();

  // In a volume mode a write moves on to the next volume when one is full,
  // and a record kept together goes whole to the next.
  {
    TempDir made;
    TZipArchiver writer(nullptr);
    writer.SpanningOptions().SetAdvancedNaming(false);
    writer.SetFileName(made.File("raw.zip"));
    writer.SetSpanningMode(smSplitting);
    writer.SpanningOptions().SetVolumeSize(vsCustom);
    writer.SpanningOptions().SetCustomVolumeSize(65536);
    writer.OpenArchiveFile();
    const std::string bytes = Noise(100000, 7);
    TStream* volume = nullptr;
    TZAVolumeNumberInfo at;
    EXPECT_EQ(writer.WriteAcrossVolumes(bytes.data(), 100000, nullptr, -1, at, volume), 100000);
    EXPECT_EQ(at.VolumeNumber, 1);
    EXPECT_NE(volume, nullptr);
    EXPECT_EQ(writer.CurrentVolumeFileName(), made.File("raw.Z02"));
    writer.WriteChecked(bytes.data(), 40000, nullptr, 40000, at, volume);
    EXPECT_EQ(at.VolumeNumber, 2);
    writer.CloseArchiveFile();
    EXPECT_EQ(Content(made.File("raw.Z01")), bytes.substr(0, 65536));
    EXPECT_EQ(Content(made.File("raw.Z02")), bytes.substr(65536));

    // Through a buffer stream: the bytes wait there until the volume is
    // full, then go into it as the next volume is taken.
    TempDir buffered;
    writer.SetFileName(buffered.File("raw.zip"));
    writer.OpenArchiveFile();
    TMemoryStream waiting;
    at.Reset();
    EXPECT_EQ(writer.WriteAcrossVolumes(bytes.data(), 100000, &waiting, -1, at, volume), 100000);
    EXPECT_EQ(at.VolumeNumber, 1);
    EXPECT_EQ(waiting.Size(), 100000 - 65536);
    EXPECT_EQ(Content(buffered.File("raw.Z01")), bytes.substr(0, 65536));
    writer.WriteChecked(bytes.data(), 40000, &waiting, 40000, at, volume);
    EXPECT_EQ(at.VolumeNumber, 2);
    EXPECT_EQ(waiting.Size(), 40000);
    writer.CloseArchiveFile();
    EXPECT_EQ(Content(buffered.File("raw.Z02")), bytes.substr(65536));
  }

  // Without a volume mode the bytes go at once, to the buffer stream when
  // there is one; a short write raises 46 through WriteChecked.
  TZipArchiver single(nullptr);
  single.SetInMemory(true);
  single.OpenArchiveFile();
  TMemoryStream target, buffer;
  TStream* stream = &target;
  TZAVolumeNumberInfo none;
  EXPECT_EQ(single.WriteAcrossVolumes("abcd", 4, nullptr, -1, none, stream), 4);
  EXPECT_EQ(single.WriteAcrossVolumes("ef", 2, &buffer, 2, none, stream), 2);
  EXPECT_EQ(target.Size(), 4);
  EXPECT_EQ(buffer.Size(), 2);
  struct Full : TMemoryStream {
    int64_t Write(const void*, int64_t count) override { return count / 2; }
  } full;
  TStream* fullStream = &full;
  EXPECT_EQ(single.WriteAcrossVolumes("abcd", 4, nullptr, -1, none, fullStream), 2);
  EXPECT_EQ(NativeErrorOf([&] { single.WriteChecked("abcd", 4, nullptr, -1, none, fullStream); }), 46);

  // A copy goes in pieces of 1,000,000 bytes, telling its progress when
  // asked; a cancel stops it; a source that runs short raises 46.
  const std::string data = Noise(2500000, 5);
  std::vector<std::pair<double, TZAProgressPhase>> told;
  single.OnCopyTempFileProgress = [&](TObject*, double progress, TZAProgressPhase phase, bool& cancel) {
    told.emplace_back(progress, phase);
    cancel = progress == 80;
  };
  TMemoryStream source, copy;
  source.Write(data.data(), int64_t(data.size()));
  source.Seek(0, soBeginning);
  TStream* copyStream = &copy;
  bool cancel = true;
  single.CopyToVolumes(source, copyStream, false, nullptr, -1, int64_t(data.size()), cancel, none);
  EXPECT_FALSE(cancel);
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(copy.Size(), int64_t(data.size()));
  EXPECT_EQ(std::memcmp(copy.Memory(), data.data(), data.size()), 0);
  source.Seek(0, soBeginning);
  copy.Clear();
  single.CopyToVolumes(source, copyStream, true, nullptr, -1, int64_t(data.size()), cancel, none);
  using Told = std::vector<std::pair<double, TZAProgressPhase>>;
  EXPECT_EQ(told, (Told{{0, ppStart}, {40, ppProcess}, {80, ppProcess}}));
  EXPECT_TRUE(cancel);
  EXPECT_EQ(copy.Size(), 2000000);
  source.Seek(int64_t(data.size()) - 10, soBeginning);
  EXPECT_EQ(NativeErrorOf([&] { single.CopyToVolumes(source, copyStream, false, nullptr, -1, 20, cancel, none); }),
            46);
  single.CloseArchiveFile();
}
