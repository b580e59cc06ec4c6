// Reads arbitrary bytes as a zip archive directory: the end record search,
// the central directory (or the recovery scan over local headers), the
// Zip64 records and the stub search. What was read is checked against the
// bytes themselves, decoded apart from the archiver (ZipReference.h): the
// archiver reads exactly the archives that reading finds, and every field of
// every entry (names, sizes, CRCs, offsets, disks, methods, flags, times,
// attributes, extra blocks and comments) is what the record's own bytes say.
// What was read then writes back into bytes that decode, the same way, into
// what the archiver reads from them, entry for entry the first reading.
// Each entry's local header found at its offset is compared with the entry
// as a model of the rule does, from the header's own bytes.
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

// What the local header at the entry's offset says otherwise than the
// entry, decoded from the bytes: the name, method, CRC-32 and sizes, those
// the header holds (not 0 behind flag bit 3; a size marked 0xFFFFFFFF is
// in the Zip64 block, both there when the block holds 16 bytes).
std::string ModelMismatch(const ref::Reader& bytes, int64_t at, const TDirItem& item) {
  ref::Entry local;
  bytes.SharedFields(local, at + 4);
  const int64_t nameLength = int64_t(bytes.U(at + 26, 2)), extraLength = int64_t(bytes.U(at + 28, 2));
  if (bytes.Bytes(at + 30, nameLength) != item.StoredName) return "name";
  if (local.method != item.Header.Method) return "method";
  const bool deferred = (local.flags & 8) != 0;
  const auto differs = [&](uint64_t here, uint64_t central) { return here != central && !(deferred && here == 0); };
  if (differs(local.crc, item.Header.Crc)) return "CRC-32";
  uint64_t compressed = local.compressed32, uncompressed = local.uncompressed32;
  const bool marked = compressed == 0xFFFFFFFF || uncompressed == 0xFFFFFFFF;
  for (int64_t pos = at + 30 + nameLength, end = pos + extraLength; marked && end - pos >= 4;) {
    const int64_t size = std::min<int64_t>(int64_t(bytes.U(pos + 2, 2)), end - pos - 4);
    if (bytes.U(pos, 2) == 1) {
      if (size >= 16) {
        uncompressed = bytes.U(pos + 4, 8);
        compressed = bytes.U(pos + 12, 8);
      } else if (size >= 8) {
        (local.uncompressed32 == 0xFFFFFFFF ? uncompressed : compressed) = bytes.U(pos + 4, 8);
      }
      break;
    }
    pos += 4 + size;
  }
  if (compressed != 0xFFFFFFFF && differs(compressed, item.CompressedSize)) return "compressed size";
  if (uncompressed != 0xFFFFFFFF && differs(uncompressed, item.UncompressedSize)) return "uncompressed size";
  return "";
}

void CheckLocalHeaders(const TZADirManager& dir, const uint8_t* data, size_t size) {
  const ref::Reader bytes(data, size);
  for (int i = 0; i < dir.Items.Count(); ++i) {
    const TDirItem item = dir.Items.Item(i);
    const int64_t at = int64_t(item.LocalHeaderOffset);
    if (!bytes.Has(at, 30) || bytes.U(at, 4) != ref::kLocal) continue;
    const int64_t nameLength = int64_t(bytes.U(at + 26, 2)), extraLength = int64_t(bytes.U(at + 28, 2));
    if (!bytes.Has(at + 30, nameLength + extraLength)) continue;
    TZALocalHeader local;
    local.Read(data + at);
    const std::string_view name(reinterpret_cast<const char*>(data + at + 30), size_t(nameLength));
    const std::string_view extra(name.data() + nameLength, size_t(extraLength));
    Check(ZALocalHeaderMismatch(item, local, name, extra) == ModelMismatch(bytes, at, item), i,
          "local header's agreement with the entry");
  }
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
  CheckLocalHeaders(dir, data, size);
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
