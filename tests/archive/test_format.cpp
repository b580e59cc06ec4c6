// The zip records, the directory reader and writer, and their bounds.
#include <gtest/gtest.h>

#include "ArchiveTestUtil.h"

using namespace archive_test;

namespace {

// A stored entry "name" with data, local header at offset, as raw bytes of
// the local part and of its central header.
struct HandEntry {
  std::string name;
  std::string data;
  uint32_t attr = faArchive;
  std::string extra;  // central extra field
};

// Builds an archive from hand entries: optional stub, then local entries,
// directory and end record (with comment). Offsets count from the start of
// the archive part, as a stub-less writer would put them.
Bytes HandArchive(const std::vector<HandEntry>& entries, const std::string& comment = "",
                  const std::string& stub = "") {
  ByteBuilder local, central;
  for (const HandEntry& e : entries) {
    const uint32_t offset = uint32_t(local.b.size());
    const uint32_t crc = ZACrc32(e.data.data(), e.data.size());
    local.U32(0x04034B50).U16(20).U16(0).U16(0).U16(0x6000).U16(0x5821).U32(crc);
    local.U32(uint32_t(e.data.size())).U32(uint32_t(e.data.size()));
    local.U16(uint32_t(e.name.size())).U16(0).Str(e.name).Str(e.data);
    central.U32(0x02014B50).U16(20).U16(20).U16(0).U16(0).U16(0x6000).U16(0x5821).U32(crc);
    central.U32(uint32_t(e.data.size())).U32(uint32_t(e.data.size()));
    central.U16(uint32_t(e.name.size())).U16(uint32_t(e.extra.size())).U16(0).U16(0).U16(0);
    central.U32(e.attr).U32(offset).Str(e.name).Str(e.extra);
  }
  ByteBuilder out;
  out.Str(stub).Raw(local.b).Raw(central.b);
  out.U32(0x06054B50).U16(0).U16(0).U16(uint32_t(entries.size())).U16(uint32_t(entries.size()));
  out.U32(uint32_t(central.b.size())).U32(uint32_t(local.b.size())).U16(uint32_t(comment.size()));
  out.Str(comment);
  return out.b;
}

void ReadInto(TZADirManager& dm, const Bytes& bytes) {
  TMemoryStream m = MemoryOf(bytes);
  dm.ReadDirectory(m, dm.FindEndRecord(m));
}

int ReadFailure(const Bytes& bytes) {
  TZADirManager dm(nullptr, ZAZipSignatures, true);
  try {
    ReadInto(dm, bytes);
  } catch (const EZAException& e) {
    return e.NativeError();
  }
  return -1;
}

void Patch32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
void Patch16(Bytes& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}

}  // namespace

namespace {

// Gives every field of a record a value of its own, writes it, checks the
// fields that the format places at known offsets, reads it back into a
// fresh record and writes that again: the same bytes.
template <class Record>
void ExpectRoundTrip(const std::vector<std::pair<size_t, uint64_t>>& placed) {
  Record r{};
  uint64_t next = 0x0102030405060708ull;
  Record::Fields(r, [&next](auto& field) {
    field = static_cast<std::remove_reference_t<decltype(field)>>(next);
    next += 0x1111111111111111ull;
  });
  std::vector<uint8_t> bytes(Record::Size + 4, 0xEE), again(Record::Size + 4, 0xEE);
  r.Write(bytes.data());
  EXPECT_EQ(bytes[Record::Size], 0xEE);  // nothing written past the record
  for (auto [offset, value] : placed) {
    uint64_t got = 0;
    for (size_t k = 0; k < 4; ++k) got |= uint64_t(bytes[offset + k]) << (8 * k);
    EXPECT_EQ(got, value & 0xFFFFFFFFu) << "offset " << offset;
  }
  Record back{};
  back.Read(bytes.data());
  back.Write(again.data());
  EXPECT_TRUE(bytes == again);
}

}  // namespace

// Each record is read and written by one list of its fields; the fields
// land where the format puts them.
TEST(ZAFormat, RecordsRoundTripThroughTheirFieldLists) {
  // The n-th field (from 0) holds 0x0102030405060708 + n x 0x1111111111111111,
  // cut to its width.
  const auto value = [](int n) { return 0x0102030405060708ull + uint64_t(n) * 0x1111111111111111ull; };
  ExpectRoundTrip<TZALocalHeader>({{0, value(0)}, {14, value(6)}, {26, (value(9) & 0xFFFF) | (value(10) & 0xFFFF) << 16}});
  ExpectRoundTrip<TZACentralHeader>({{0, value(0)}, {38, value(15)}, {42, value(16)}});
  ExpectRoundTrip<TZAEndRecord>({{12, value(5)}, {16, value(6)}});
  ExpectRoundTrip<TZAZip64EndRecord>({{4, value(1)}, {48, value(9)}});
  ExpectRoundTrip<TZAZip64Locator>({{8, value(2)}, {16, value(3)}});
}

TEST(ZAFormat, EmptyArchiveIsTheBareEndRecord) {
  TZADirManager dm(nullptr, ZAZipSignatures, true);
  TMemoryStream m;
  dm.WriteDirectory(m, false, "x.zip");
  ASSERT_EQ(m.Size(), 22);
  Bytes expected(22, 0);
  expected[0] = 0x50, expected[1] = 0x4B, expected[2] = 5, expected[3] = 6;
  EXPECT_EQ(Bytes(m.Memory(), m.Memory() + 22), expected);

  TZADirManager back(nullptr, ZAZipSignatures, true);
  ReadInto(back, expected);
  EXPECT_EQ(back.Items.Count(), 0);
}

TEST(ZAFormat, DirectoryRoundTripKeepsNamesExtrasCommentsAndZip64Values) {
  TZADirManager dm(nullptr, ZAZipSignatures, true);
  TDirItem small;
  small.Header.VersionMadeBy = small.Header.VersionNeeded = ZAVersionOem;
  small.Header.Crc = 0x11223344;
  const char* const utf8 = "caf\xC3\xA9/na\xC3\xAFve.txt";
  small.Name = os::FileNameFromUtf8(utf8);
  small.Comment = "note";
  small.UncompressedSize = 10;
  small.CompressedSize = 8;
  small.ExtraBlocks.push_back({0x5455, String("\x01\x02\x03\x04\x05", 5)});
  dm.Items.Add(small);
  TDirItem big;
  big.Name = "big.bin";
  big.UncompressedSize = 0x123456789ull;
  big.CompressedSize = 0x100000000ull;
  big.LocalHeaderOffset = 0x200000000ull;
  big.DiskNumberStart = 0x12345;
  dm.Items.Add(big);
  dm.Comment = "archive comment";

  TMemoryStream m;
  dm.WriteDirectory(m, true, "x.zip");
  const Bytes raw(m.Memory(), m.Memory() + m.Size());
  // Names go to disk in code page 437 on Windows (e-acute is 0x82,
  // i-diaeresis 0x8B), in UTF-8 with its flag where names are UTF-8.
  const std::string stored = os::FileNamesInUtf8 ? utf8 : "caf\x82/na\x8Bve.txt";
  EXPECT_EQ(std::string(raw.begin() + 46, raw.begin() + 46 + long(stored.size())), stored);
  EXPECT_EQ((raw[9] & 8) != 0, os::FileNamesInUtf8);  // flag bit 11

  TZADirManager back(nullptr, ZAZipSignatures, true);
  ReadInto(back, raw);
  ASSERT_EQ(back.Items.Count(), 2);
  const TDirItem& s = back.Items.Item(0);
  EXPECT_EQ(s.Name, small.Name);
  EXPECT_EQ(s.Comment, "note");
  EXPECT_EQ(s.Header.Crc, 0x11223344u);
  ASSERT_EQ(s.ExtraBlocks.size(), 1u);
  EXPECT_EQ(s.ExtraBlocks[0].Id, 0x5455);
  EXPECT_EQ(s.ExtraBlocks[0].Data, small.ExtraBlocks[0].Data);
  const TDirItem& b = back.Items.Item(1);
  EXPECT_EQ(b.UncompressedSize, big.UncompressedSize);
  EXPECT_EQ(b.CompressedSize, big.CompressedSize);
  EXPECT_EQ(b.LocalHeaderOffset, big.LocalHeaderOffset);
  EXPECT_EQ(b.DiskNumberStart, big.DiskNumberStart);  // four bytes in the Zip64 block
  EXPECT_EQ(b.Header.DiskNumberStart, 0xFFFF);
  EXPECT_EQ(back.Comment, "archive comment");
}

TEST(ZAFormat, ZipAndBaseSignatureSetsAreKeptApart) {
  TZADirManager base(nullptr, ZABaseSignatures, true);
  TMemoryStream m;
  base.WriteDirectory(m, false, "x");
  EXPECT_EQ(m.Memory()[0], 0x41);
  EXPECT_EQ(m.Memory()[3], 0x06);
  TZADirManager zip(nullptr, ZAZipSignatures, true);
  m.SetPosition(0);
  EXPECT_FALSE(zip.FindEndRecord(m));
}

TEST(ZAFormat, EndRecordFoundBehindCommentWithStraySignature) {
  // The comment holds an end-record signature whose own comment length does
  // not reach the end of the file.
  std::string comment(100, 'c');
  comment.replace(10, 4, "PK\x05\x06");
  const Bytes raw = HandArchive({{"a.txt", "hello", faArchive, ""}}, comment);
  TZADirManager dm(nullptr, ZAZipSignatures, true);
  ReadInto(dm, raw);
  EXPECT_EQ(dm.Comment, comment);
  ASSERT_EQ(dm.Items.Count(), 1);
  EXPECT_EQ(dm.Items.Item(0).Name, "a.txt");
}

TEST(ZAFormat, StubInFrontShiftsEveryOffset) {
  // The stub holds a local signature of its own, which the search passes by.
  std::string stub(1000, 'M');
  stub.replace(100, 4, "PK\x03\x04");
  const Bytes raw = HandArchive({{"d/", "", faDirectory, ""}, {"d/a.txt", "hello", faArchive, ""}}, "", stub);
  TZADirManager dm(nullptr, ZAZipSignatures, true);
  ReadInto(dm, raw);
  EXPECT_EQ(dm.StubSize, 1000);
  ASSERT_EQ(dm.Items.Count(), 2);
  EXPECT_EQ(dm.Items.Item(0).LocalHeaderOffset, 1000u);  // the folder too
  const uint64_t second = dm.Items.Item(1).LocalHeaderOffset;
  EXPECT_EQ(std::string(raw.begin() + long(second), raw.begin() + long(second) + 4), "PK\x03\x04");
}

TEST(ZAFormat, RecoveryScanRebuildsTheDirectoryFromLocalHeaders) {
  Bytes raw = HandArchive({{"dir/", "", faArchive, ""}, {"empty.txt", "", faArchive, ""}, {"a.txt", "hello", faArchive, ""}});
  // Cut the archive just after the last local entry.
  const size_t localEnd = raw.size() - 22 - 3 * 46 - (4 + 9 + 5);
  raw.resize(localEnd);
  TZADirManager dm(nullptr, ZAZipSignatures, true);
  ReadInto(dm, raw);
  ASSERT_EQ(dm.Items.Count(), 3);
  EXPECT_TRUE(dm.Items.Item(0).IsFolder());
  EXPECT_EQ(dm.Items.Item(0).Header.ExternalAttributes, uint32_t(faDirectory));
  // An empty file is still a file: folders are known by their name.
  EXPECT_FALSE(dm.Items.Item(1).IsFolder());
  EXPECT_EQ(dm.Items.Item(1).Header.ExternalAttributes, uint32_t(faArchive));
  EXPECT_EQ(dm.Items.Item(2).UncompressedSize, 5u);
  EXPECT_EQ(dm.DirectoryOffset, int64_t(raw.size()));
}

TEST(ZAFormat, RecoveryTakesSizesFromDataDescriptors) {
  ByteBuilder b;
  const std::string data = "described";
  const uint32_t crc = ZACrc32(data.data(), data.size());
  b.U32(0x04034B50).U16(20).U16(8).U16(0).U16(0).U16(0).U32(0).U32(0).U32(0).U16(1).U16(0);
  b.Str("x").Str(data).U32(0x08074B50).U32(crc).U32(uint32_t(data.size())).U32(uint32_t(data.size()));
  TZADirManager dm(nullptr, ZAZipSignatures, true);
  ReadInto(dm, b.b);
  ASSERT_EQ(dm.Items.Count(), 1);
  EXPECT_EQ(dm.Items.Item(0).Header.Crc, crc);
  EXPECT_EQ(dm.Items.Item(0).CompressedSize, data.size());
}

TEST(ZAFormat, EntryCountsAroundTheSixteenBitLimit) {
  for (int count : {65534, 65535}) {
    SCOPED_TRACE(count);
    TZADirManager dm(nullptr, ZAZipSignatures, true);
    for (int i = 0; i < count; ++i) {
      TDirItem item;
      item.Name = Format("f%d", {i});
      dm.Items.Add(std::move(item));
    }
    TMemoryStream m;
    dm.WriteDirectory(m, true, "x.zip");
    EXPECT_EQ(dm.EndRecord.TotalEntries, count == 65534 ? 65534 : 0xFFFF);
    EXPECT_EQ(dm.UsesZip64, count == 65535);
    TZADirManager back(nullptr, ZAZipSignatures, true);
    ReadInto(back, Bytes(m.Memory(), m.Memory() + m.Size()));
    EXPECT_EQ(back.Items.Count(), count);
    EXPECT_EQ(back.UsesZip64, count == 65535);
    if (back.UsesZip64) {
      // The Zip64 end record and locator of a single file: disk 0 of 1.
      EXPECT_EQ(back.Zip64EndRecord.ThisDisk, 0u);
      EXPECT_EQ(back.Zip64EndRecord.TotalEntries, 65535u);
      EXPECT_EQ(back.Zip64Locator.TotalDisks, 1u);
    }
    if (count == 65535) {
      TMemoryStream again;
      try {
        dm.WriteDirectory(again, false, "x.zip");
        ADD_FAILURE() << "more than 65534 entries need Zip64";
      } catch (const EZAException& e) {
        EXPECT_EQ(e.NativeError(), 43);
      }
    }
  }
}

TEST(ZAFormat, HostileDirectoriesRaiseInsteadOfCrashing) {
  const Bytes good = HandArchive({{"a.txt", "hello", faArchive, ""}, {"b.txt", "world", faArchive, ""}});
  const size_t end = good.size() - 22;
  const size_t central = end - 2 * (46 + 5);
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    int code;
  };
  const std::vector<Case> cases = {
      {"count beyond the directory", [&](Bytes& b) { Patch16(b, end + 10, 60000); }, 48},
      {"directory larger than the file", [&](Bytes& b) { Patch32(b, end + 12, 0x7FFFFFF0); }, 48},
      {"name running past the directory", [&](Bytes& b) { Patch16(b, central + 28, 0xFFFF); }, 48},
      {"central signature broken", [&](Bytes& b) { b[central] = 'X'; }, 48},
      {"other disks", [&](Bytes& b) { Patch16(b, end + 4, 3); }, 45},
      {"locator without Zip64 record",
       [&](Bytes& b) {
         ByteBuilder loc;
         loc.U32(0x07064B50).U32(0).U64(3).U32(1);
         b.insert(b.begin() + long(end), loc.b.begin(), loc.b.end());
       },
       40},
      {"no zip at all", [&](Bytes& b) { b.assign(5000, 'z'); }, 35},
  };
  for (const Case& c : cases) {
    Bytes b = good;
    c.damage(b);
    EXPECT_EQ(ReadFailure(b), c.code) << c.what;
  }
}

TEST(ZAFormat, OverlongExtraBlocksAreCutToWhatIsLeft) {
  // An extra block that claims 200 bytes in a 6-byte field.
  const std::string extra("\x99\x99\xC8\x00\x01\x02", 6);
  const Bytes raw = HandArchive({{"a.txt", "hello", faArchive, extra}});
  TZADirManager dm(nullptr, ZAZipSignatures, true);
  ReadInto(dm, raw);
  ASSERT_EQ(dm.Items.Item(0).ExtraBlocks.size(), 1u);
  EXPECT_EQ(dm.Items.Item(0).ExtraBlocks[0].Data, std::string("\x01\x02", 2));
}

TEST(ZAFormat, DirArrayBoundsRaiseTheirCodes) {
  TZADirArray a(nullptr);
  a.Add(TDirItem());
  auto code = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const EZAException& e) {
      return e.NativeError();
    }
    return -1;
  };
  EXPECT_EQ(code([&] { a.SetItem(1, TDirItem()); }), 1);
  EXPECT_EQ(code([&] { a.Item(-1); }), 2);
  EXPECT_EQ(code([&] { a.At(5); }), 3);
  EXPECT_EQ(code([&] { a.Delete(1); }), 4);
  a.SetCount(0);
  EXPECT_EQ(a.Count(), 0);
}

// Entries read from disk are kept as their records: a change to one of
// them in a copy of the directory (the one update mode changes) leaves the
// directory as on disk as it was, and the copy sees its own changes.
TEST(ZAFormat, EntriesKeptAsReadChangeInTheirOwnCopyOfTheDirectory) {
  const Bytes raw = HandArchive({{"a.txt", "alpha", faArchive, ""},
                                 {"b.txt", "beta", faArchive, std::string("\x55\x54\x01\x00\x07", 5)},
                                 {"c.txt", "gamma", faArchive, ""}});
  TZADirManager dm(nullptr, ZAZipSignatures, true);
  ReadInto(dm, raw);
  const TZADirArray& onDisk = dm.Items;
  const uint64_t cAt = onDisk.LocalHeaderOffset(2);
  TZADirArray copy(nullptr);
  copy.Assign(onDisk);

  copy.At(0).Name = "renamed.txt";
  copy.SetSelected(1, true);
  copy.SetOperation(1, poTest);
  std::vector<std::pair<TDirItem*, TZAPlace>> moved;
  copy.MoveUnchanged(2, {0, 999}, moved);
  EXPECT_TRUE(moved.empty());  // nothing shared moved: no rollback needed

  EXPECT_EQ(copy.Name(0), "renamed.txt");
  EXPECT_EQ(copy.IndexOf("renamed.txt"), 0);
  EXPECT_EQ(copy.IndexOf("a.txt"), -1);
  const TDirItem b = copy.Item(1);
  EXPECT_TRUE(b.Selected);
  EXPECT_EQ(b.Operation, poTest);
  ASSERT_EQ(b.ExtraBlocks.size(), 1u);
  EXPECT_EQ(b.ExtraBlocks[0].Data, "\x07");
  EXPECT_EQ(copy.Item(2).LocalHeaderOffset, 999u);

  EXPECT_EQ(onDisk.Name(0), "a.txt");
  EXPECT_EQ(onDisk.IndexOf("a.txt"), 0);
  EXPECT_FALSE(onDisk.Selected(1));
  EXPECT_EQ(onDisk.Item(2).LocalHeaderOffset, cAt);

  // An item of its own shared by both copies moves in both, and is told.
  dm.Items.Assign(copy);
  copy.MoveUnchanged(0, {0, 5}, moved);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].second.Position, 0);  // where it was, for a rollback
  EXPECT_EQ(dm.Items.LocalHeaderOffset(0), 5u);
}

namespace {

// Everything an item says, one field a line, for comparisons that show
// what differs.
std::string Describe(const TDirItem& item) {
  uint8_t header[TZACentralHeader::Size];
  item.Header.Write(header);
  std::string s = "header";
  for (uint8_t b : header) s += Format(" %.2x", {int(b)});
  const TZASource& src = *item.Source;
  s += Format("\nname %s stored %s exact %d comment %s extras %d zip64 %d damaged %d",
              {item.Name, item.StoredName, int(item.NameExact), item.Comment, int(item.ExtraBlocks.size()),
               int(item.NeedsZip64), int(item.Damaged)});
  s += Format("\nsizes %d %d at %d disk %d", {int64_t(item.UncompressedSize), int64_t(item.CompressedSize),
                                              int64_t(item.LocalHeaderOffset), int64_t(item.DiskNumberStart)});
  s += Format("\nmodified %d selected %d operation %d", {int(item.Modified), int(item.Selected), int(item.Operation)});
  s += Format("\nsource %s size %d password %s mode %d old %s stream %d start %d",
              {src.FileName, src.Size, src.Password, src.CompressionMode, src.OldName, int(src.Stream != nullptr),
               src.Start});
  return s;
}

// An item as queueing a file makes it.
TDirItem QueuedItem(const String& name, const String& file, int64_t size, uint32_t dosTime, uint32_t attr,
                    const String& password, int mode) {
  TDirItem item;
  item.Name = name;
  item.Modified = true;
  item.Source->FileName = file;
  item.Source->Size = size;
  item.Source->Password = password;
  item.Source->CompressionMode = mode;
  TZACentralHeader& h = item.Header;
  h.Signature = ZAZipSignatures.Central;
  h.VersionNeeded = 20;
  h.VersionMadeBy = 0x0314;
  h.Method = name.back() == '/' ? 0 : 8;
  h.Flags = password.empty() ? 0 : ZAFlagEncrypted;
  h.Time = uint16_t(dosTime);
  h.Date = uint16_t(dosTime >> 16);
  h.Crc = 0xFFFFFFFF;
  h.NameLength = uint16_t(name.size());
  h.ExternalAttributes = attr;
  return item;
}

}  // namespace

// Entries queued from files are kept as compact records of the array's
// queue: each reads back exactly as it was queued (name, times, sizes,
// attributes, the file it comes from, its password and mode), across many
// folders and settings that change, and once the commit has written it,
// exactly as written. Items a record cannot hold stay whole, and read back
// as exactly.
TEST(ZAFormat, QueuedEntriesReadBackExactlyBeforeAndAfterTheyAreWritten) {
  const String root = Format("%ssrc%stree%s", {String(1, PathDelim), String(1, PathDelim), String(1, PathDelim)});
  std::vector<TDirItem> items;
  for (int i = 0; i < 1500; ++i) {
    const String folder = Format("d%.3d/", {i / 300});
    const String name = folder + Format("f%.5d.txt", {i});
    String file = root + Format("d%.3d%sf%.5d.txt", {i / 300, String(1, PathDelim), i});
    // Every so often the entry is named otherwise than its file.
    if (i % 7 == 3) file = root + "other" + String(1, PathDelim) + Format("orig%d.dat", {i});
    const String password = (i / 400) % 2 ? "secret" : "";
    items.push_back(QueuedItem(name, file, i % 11 == 0 ? -1 : int64_t(i) * 977, 0x5A210000u + uint32_t(i),
                               faArchive | (i % 5 == 0 ? uint32_t(faReadOnly) : 0u) | (0100644u << 16), password, 1 + i % 9));
    items.back().Selected = i % 3 == 0;
    items.back().Operation = i % 4 == 0 ? poMove : poAdd;
  }
  items.push_back(QueuedItem("d000/sub/", root + "d000" + String(1, PathDelim) + "sub", -1, 0x5A21, faDirectory,
                             "", 0));
  items.push_back(QueuedItem("caf\xc3\xa9/d\xc3\xa9j\xc3\xa0.txt", root + "x.txt", 5'000'000'000, 1, faArchive, "", 6));
  // Whole items: with a comment, from a stream, with their stored name,
  // as read from disk.
  TDirItem commented = QueuedItem("c.txt", root + "c.txt", 3, 2, faArchive, "", 6);
  commented.Comment = "note";
  TDirItem streamed = QueuedItem("s.txt", "", 3, 2, faArchive, "", 6);
  streamed.Source->Stream = std::make_shared<TMemoryStream>();
  TDirItem named = QueuedItem("n.txt", root + "n.txt", 3, 2, faArchive, "", 6);
  named.StoredName = "n.txt";
  TDirItem read = QueuedItem("r.txt", "", -1, 2, faArchive, "", 0);
  read.Modified = false;
  read.Source = TZASourceHolder();
  read.LocalHeaderOffset = 77;
  for (const TDirItem& whole : {commented, streamed, named, read}) items.push_back(whole);

  TZADirArray array(nullptr);
  for (const TDirItem& item : items) {
    EXPECT_EQ(array.IndexOf(item.Name), -1);
    array.Add(item);
  }
  ASSERT_EQ(array.Count(), int(items.size()));
  for (int i = 0; i < array.Count(); ++i) {
    const TDirItem& want = items[size_t(i)];
    ASSERT_EQ(Describe(array.Item(i)), Describe(want)) << i;
    EXPECT_EQ(array.Name(i), want.Name);
    EXPECT_EQ(array.Modified(i), want.Modified);
    EXPECT_EQ(array.Selected(i), want.Selected);
    EXPECT_EQ(array.Operation(i), want.Operation);
    EXPECT_EQ(array.IndexOf(want.Name), i);
  }

  // The commit writes every modified one in turn; one lands past 4 GiB,
  // one needs Zip64 sizes, one is stored under other bytes than its name.
  for (int i = 0; i < array.Count(); ++i) {
    TDirItem& want = items[size_t(i)];
    if (!want.Modified) continue;
    TDirItem& item = array.At(i);
    item.Header.Crc = want.Header.Crc = 0x1234567u * uint32_t(i + 1);
    item.Header.Flags = want.Header.Flags = uint16_t(want.Header.Flags | (i % 2 ? ZAFlagUtf8 : 0));
    item.UncompressedSize = want.UncompressedSize = want.Source->Size < 0 ? 0 : uint64_t(want.Source->Size);
    item.CompressedSize = want.CompressedSize = want.UncompressedSize / 3;
    item.LocalHeaderOffset = want.LocalHeaderOffset = i == 10 ? (uint64_t(5) << 32) : uint64_t(i) * 1000;
    item.NeedsZip64 = want.NeedsZip64 = want.UncompressedSize >= ZAMax32;
    item.StoredName = want.StoredName = i == 20 ? String("other bytes") : want.Name;
    item.Comment = want.Comment;
    item.Modified = want.Modified = false;
    item.Source = want.Source = TZASourceHolder();
    // As a directory read back from disk has them.
    if (!want.NeedsZip64) {
      item.Header.UncompressedSize = want.Header.UncompressedSize = uint32_t(want.UncompressedSize);
      item.Header.CompressedSize = want.Header.CompressedSize = uint32_t(want.CompressedSize);
    }
    array.Settle(i);
  }
  for (int i = 0; i < array.Count(); ++i) {
    const TDirItem& want = items[size_t(i)];
    ASSERT_EQ(Describe(array.Item(i)), Describe(want)) << i;
    EXPECT_FALSE(array.Modified(i));
    EXPECT_EQ(array.LocalHeaderOffset(i), want.LocalHeaderOffset);
    EXPECT_EQ(array.IndexOf(want.Name), i);
  }
  // A written entry moves in its own array alone.
  TZADirArray copy(nullptr);
  copy.Assign(array);
  std::vector<std::pair<TDirItem*, TZAPlace>> moved;
  copy.MoveUnchanged(1, {0, 4242}, moved);
  EXPECT_TRUE(moved.empty());
  EXPECT_EQ(copy.Item(1).LocalHeaderOffset, 4242u);
  EXPECT_EQ(array.Item(1).LocalHeaderOffset, items[1].LocalHeaderOffset);
}
