// Reads arbitrary bytes as a zip archive directory: the end record search,
// the central directory (or the recovery scan over local headers), the
// Zip64 records and the stub search. What was read is checked against the
// bytes themselves, decoded apart from the archiver (ZipReference.h): the
// archiver reads exactly the archives that reading finds, and every field of
// every entry (names, sizes, CRCs, offsets, disks, methods, flags, times,
// attributes, extra blocks and comments) is what the record's own bytes say.
// What was read then writes back into bytes that decode, the same way, into
// what the archiver reads from them, entry for entry the first reading.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "archive/ZipArchiver.h"
#include "fuzz/ZipReference.h"

namespace ref = zip_reference;

namespace {

// The writer decides how a name is encoded, and sets this flag for it anew:
// the name read back is compared instead.
constexpr uint16_t kUtf8Name = 0x0800;

[[noreturn]] void Differs(int index, const char* what) {
  std::fprintf(stderr, "entry %d: %s differs from the record's bytes\n", index, what);
  std::abort();
}

void Check(bool ok, int index, const char* what) {
  if (!ok) Differs(index, what);
}

bool Printable(const std::string& s) {
  for (char c : s)
    if (c < 0x20 || c >= 0x7F) return false;
  return true;
}

// The entry the archiver reports against the one decoded from the bytes.
void CheckEntry(int i, const TDirItem& item, const ref::Entry& x) {
  const TZACentralHeader& h = item.Header;
  Check(h.VersionMadeBy == x.versionMadeBy, i, "version made by");
  Check(h.VersionNeeded == x.versionNeeded, i, "version needed");
  Check(h.Flags == x.flags, i, "flags");
  Check(h.Method == x.method, i, "method");
  Check(h.Time == x.time && h.Date == x.date, i, "time");
  Check(h.Crc == x.crc, i, "CRC");
  Check(h.CompressedSize == x.compressed32 && item.CompressedSize == x.compressed, i, "compressed size");
  Check(h.UncompressedSize == x.uncompressed32 && item.UncompressedSize == x.uncompressed, i, "size");
  Check(h.LocalHeaderOffset == x.offset32 && item.LocalHeaderOffset == x.offset, i, "local header offset");
  Check(item.DiskNumberStart == x.disk, i, "disk");
  Check(h.InternalAttributes == x.internal, i, "internal attributes");
  Check(h.ExternalAttributes == x.external, i, "external attributes");
  Check(h.NameLength == x.name.size() && item.StoredName == x.name, i, "stored name");
  if (Printable(x.name)) {
    String name = x.name;
    if ((x.versionMadeBy >> 8) != ZAHostUnix) std::replace(name.begin(), name.end(), '\\', '/');
    Check(item.Name == name, i, "name");
  }
  Check(item.Comment == x.comment, i, "comment");
  Check(item.NeedsZip64 == x.zip64, i, "Zip64 block");
  Check(item.ExtraBlocks.size() == x.blocks.size(), i, "extra blocks");
  for (size_t b = 0; b < x.blocks.size(); ++b)
    Check(item.ExtraBlocks[b].Id == x.blocks[b].first && item.ExtraBlocks[b].Data == x.blocks[b].second, i,
          "extra block");
  Check(item.Damaged == x.damaged, i, "damage");
}

// Reads data with the archiver, and checks it against the reference
// reading; false when both refuse it.
bool ReadAndCheck(TZADirManager& dir, TMemoryStream& data, const uint8_t* bytes, size_t size) {
  const std::optional<ref::Directory> expected = ref::Reader(bytes, size).Read();
  try {
    dir.ReadDirectory(data, dir.FindEndRecord(data));
  } catch (const EZAException&) {
    if (expected) {
      std::fprintf(stderr, "a directory the bytes hold is refused\n");
      std::abort();
    }
    return false;
  }
  if (!expected) {
    std::fprintf(stderr, "a directory the bytes do not hold is read\n");
    std::abort();
  }
  Check(dir.Recovered == expected->recovered, -1, "the way it was read");
  Check(dir.UsesZip64 == expected->zip64, -1, "Zip64 end records");
  Check(dir.Comment == expected->comment, -1, "archive comment");
  Check(dir.DirectoryOffset == expected->directoryOffset, -1, "directory offset");
  Check(dir.Items.Count() == int(expected->entries.size()), -1, "entry count");
  for (int i = 0; i < dir.Items.Count(); ++i) CheckEntry(i, dir.Items.Item(i), expected->entries[size_t(i)]);
  return true;
}

bool SameEntry(const TDirItem& a, const TDirItem& b) {
  const TZACentralHeader &x = a.Header, &y = b.Header;
  return a.Name == b.Name && a.Comment == b.Comment && a.UncompressedSize == b.UncompressedSize &&
         a.CompressedSize == b.CompressedSize && a.LocalHeaderOffset == b.LocalHeaderOffset &&
         a.DiskNumberStart == b.DiskNumberStart && x.Crc == y.Crc && x.Method == y.Method &&
         (x.Flags | kUtf8Name) == (y.Flags | kUtf8Name) && x.Time == y.Time && x.Date == y.Date &&
         x.ExternalAttributes == y.ExternalAttributes && x.InternalAttributes == y.InternalAttributes &&
         x.VersionMadeBy == y.VersionMadeBy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream input;
  input.Write(data, int64_t(size));
  TZADirManager dir(nullptr, ZAZipSignatures, true);
  if (!ReadAndCheck(dir, input, data, size)) return 0;
  for (int i = 0; i < dir.Items.Count(); ++i) MatchesMask(dir.Items.Item(i).Name, "*.t?t");

  TMemoryStream output;
  dir.WriteDirectory(output, true, "fuzz.zip");
  TZADirManager again(nullptr, ZAZipSignatures, true);
  if (!ReadAndCheck(again, output, output.Memory(), size_t(output.Size()))) std::abort();
  if (again.Items.Count() != dir.Items.Count() || again.Comment != dir.Comment) std::abort();
  for (int i = 0; i < dir.Items.Count(); ++i)
    if (!SameEntry(dir.Items.Item(i), again.Items.Item(i))) std::abort();
  return 0;
}
