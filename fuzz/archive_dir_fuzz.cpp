// Reads arbitrary bytes as a zip archive directory: the end record search,
// the central directory (or the recovery scan over local headers), the
// Zip64 records and the stub search. Whatever was read must write back and
// read again into the same entries: names, sizes, CRCs, offsets, methods,
// flags, times, attributes and comments, one by one.
#include <cstdint>
#include <cstdlib>

#include "archive/ZipArchiver.h"

namespace {

// The writer decides how a name is encoded, and sets this flag for it anew:
// the name read back is compared instead.
constexpr uint16_t kUtf8Name = 0x0800;

bool SameEntry(const TDirItem& a, const TDirItem& b) {
  const TZACentralHeader &x = a.Header, &y = b.Header;
  return a.Name == b.Name && a.Comment == b.Comment && a.UncompressedSize == b.UncompressedSize &&
         a.CompressedSize == b.CompressedSize && a.LocalHeaderOffset == b.LocalHeaderOffset &&
         a.DiskNumberStart == b.DiskNumberStart && x.Crc == y.Crc && x.Method == y.Method && (x.Flags | kUtf8Name) == (y.Flags | kUtf8Name) &&
         x.Time == y.Time && x.Date == y.Date && x.ExternalAttributes == y.ExternalAttributes &&
         x.InternalAttributes == y.InternalAttributes && x.VersionMadeBy == y.VersionMadeBy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream input;
  input.Write(data, int64_t(size));
  TZADirManager dir(nullptr, ZAZipSignatures, true);
  try {
    dir.ReadDirectory(input, dir.FindEndRecord(input));
  } catch (const EZAException&) {
    return 0;
  }
  for (int i = 0; i < dir.Items.Count(); ++i) MatchesMask(dir.Items.Item(i).Name, "*.t?t");

  TMemoryStream output;
  dir.WriteDirectory(output, true, "fuzz.zip");
  TZADirManager again(nullptr, ZAZipSignatures, true);
  again.ReadDirectory(output, again.FindEndRecord(output));
  if (again.Items.Count() != dir.Items.Count() || again.Comment != dir.Comment) std::abort();
  for (int i = 0; i < dir.Items.Count(); ++i)
    if (!SameEntry(dir.Items.Item(i), again.Items.Item(i))) std::abort();
  return 0;
}
