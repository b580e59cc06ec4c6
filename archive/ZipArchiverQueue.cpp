/*
 * Packs entries queued from files into byte records inside 64 KiB chunks and rebuilds directory
 * items from them. Add checks that an item fits a record, appends it to the last chunk or a new
 * one, and returns its position: the chunk number in the high 16 bits and the offset in the low
 * 16. Item, Name and DiskNumberStart read a record back at that position. Folders and
 * password/compression settings sit in shared tables that records index by number. Written later
 * rewrites the header in place, after which Item with queued false reads the record as a written
 * entry.
 */
#include "archive/ZipArchiverQueue.h"

#include <cstring>

// A record: the central header (NameLength the name's), the name, the
// source part below and the file's name unless it is the entry name's
// last part. (In the machine's byte order: it never leaves memory.)
namespace {

// Add refuses a kept name of this length or more, so the value never clashes with a real length.
constexpr uint16_t kNameIsTail = 0xFFFF;

struct TSourcePart {
  int64_t Size;
  uint32_t Folder;
  uint16_t Settings;
  uint16_t NameLength;  // of the file's name, kNameIsTail when not kept
};
constexpr size_t kSourceBytes = sizeof(TSourcePart);
static_assert(kSourceBytes == 16, "no padding in a record");

// The last part of an entry's name, without the "/" of a folder.
std::string_view NameTail(std::string_view name) {
  // For example, "a/b/" gives "b" and "a/c.txt" gives "c.txt".
  if (!name.empty() && name.back() == '/') name.remove_suffix(1);
  const size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// What a record holds of an item queued from a file; the rest of such an
// item is as a new item has it.
bool FitsRecord(const TDirItem& item) {
  const TZASource& s = *item.Source;
  // Everything not checked here is rebuilt by Item as a new item's default, so each checked field
  // must already hold that default.
  return item.Modified && !s.FileName.empty() && s.OldName.empty() && !s.Stream && s.Start == 0 &&
         item.Comment.empty() && item.ExtraBlocks.empty() && item.StoredName.empty() && item.NameExact &&
         !item.Damaged && !item.NeedsZip64 && item.UncompressedSize == 0 && item.CompressedSize == 0 &&
         item.LocalHeaderOffset == 0 && item.DiskNumberStart == 0 && item.Header.NameLength == item.Name.size();
}

}  // namespace

uint32_t TZAQueuedEntries::FolderNumber(std::string_view folder) {
  // A tree is queued folder by folder: the folder is nearly always the last one.
  if (folders_.empty() || folders_.back() != folder) folders_.emplace_back(folder);
  return uint32_t(folders_.size() - 1);
}

uint16_t TZAQueuedEntries::SettingsNumber(const TZASource& source) {
  if (settings_.empty() || settings_.back().Password != source.Password ||
      settings_.back().CompressionMode != source.CompressionMode)
    settings_.push_back({source.Password, source.CompressionMode});
  return uint16_t(settings_.size() - 1);
}

bool TZAQueuedEntries::Add(const TDirItem& item, uint32_t& at) {
  // These limits keep the table indices within the record's 16-bit Settings and 32-bit Folder
  // fields.
  if (!FitsRecord(item) || settings_.size() >= 0xFFFF || folders_.size() >= 0xFFFFFFFFu) return false;
  const String& file = item.Source->FileName;
  const String folder = ExtractFilePath(file);
  const std::string_view name(file.data() + folder.size(), file.size() - folder.size());
  const bool tail = name == NameTail(item.Name);
  if (!tail && name.size() >= kNameIsTail) return false;
  // Example: for entry "dir/a.txt" from file ".../dir/a.txt", the file's name "a.txt" equals the
  // tail, so the record is the header, 9 name bytes and 16 source bytes.
  const size_t size = TZACentralHeader::Size + item.Name.size() + kSourceBytes + (tail ? 0 : name.size());
  if (size > kChunkBytes) return false;
  // used_ starts at kChunkBytes, so the first Add always makes a chunk.
  if (used_ + size > kChunkBytes) {
    if (chunks_.size() >= kMaxChunks) return false;
    chunks_.push_back(std::make_unique<uint8_t[]>(kChunkBytes));
    used_ = 0;
  }
  // Example: a record at offset 0x1234 of chunk 2 gives at = 0x21234.
  at = uint32_t(chunks_.size() - 1) << 16 | uint32_t(used_);
  used_ += size;
  uint8_t* p = Record(at);
  item.Header.Write(p);
  p += TZACentralHeader::Size;
  std::memcpy(p, item.Name.data(), item.Name.size());
  p += item.Name.size();
  const TSourcePart part = {item.Source->Size, FolderNumber(folder), SettingsNumber(*item.Source),
                            tail ? kNameIsTail : uint16_t(name.size())};
  // The record may start at any offset, so the part is copied rather than cast.
  std::memcpy(p, &part, kSourceBytes);
  if (!tail) std::memcpy(p + kSourceBytes, name.data(), name.size());
  return true;
}

std::string_view TZAQueuedEntries::Name(uint32_t at) const {
  const uint8_t* p = Record(at);
  TZACentralHeader h;
  h.Read(p);
  return {reinterpret_cast<const char*>(p + TZACentralHeader::Size), h.NameLength};
}

uint32_t TZAQueuedEntries::DiskNumberStart(uint32_t at) const {
  TZACentralHeader h;
  h.Read(Record(at));
  return h.DiskNumberStart;
}

TDirItem TZAQueuedEntries::Item(uint32_t at, bool queued) const {
  TDirItem item;
  const uint8_t* p = Record(at);
  item.Header.Read(p);
  const TZACentralHeader& h = item.Header;
  p += TZACentralHeader::Size;
  item.Name.assign(reinterpret_cast<const char*>(p), h.NameLength);
  p += h.NameLength;
  // Written only accepts an item whose stored name is its name, so the name stands in for both
  // here.
  if (!queued) {
    item.StoredName = item.Name;
    item.UncompressedSize = h.UncompressedSize;
    item.CompressedSize = h.CompressedSize;
    item.DiskNumberStart = h.DiskNumberStart;
    return item;
  }
  item.Modified = true;
  TSourcePart part;
  std::memcpy(&part, p, kSourceBytes);
  TZASource& source = *item.Source;
  source.Size = part.Size;
  source.Password = settings_[part.Settings].Password;
  source.CompressionMode = settings_[part.Settings].CompressionMode;
  source.FileName = folders_[part.Folder];
  if (part.NameLength == kNameIsTail)
    source.FileName += NameTail(item.Name);
  else
    source.FileName.append(reinterpret_cast<const char*>(p + kSourceBytes), part.NameLength);
  return item;
}

// Rewrites only the header, keeping the name length, so the name and source part after it stay
// where they are.
bool TZAQueuedEntries::Written(uint32_t at, const TDirItem& item) {
  // Each rejected case needs more than a plain 32-bit header with no extras can hold.
  if (item.Modified || item.NeedsZip64 || item.StoredName != item.Name || Name(at) != item.Name ||
      !item.NameExact || !item.Comment.empty() || !item.ExtraBlocks.empty() || item.CompressedSize >= ZAMax32 ||
      item.UncompressedSize >= ZAMax32 || item.DiskNumberStart >= ZAMax16)
    return false;
  TZACentralHeader h = item.Header;
  h.NameLength = uint16_t(item.Name.size());
  h.ExtraLength = 0;
  h.CommentLength = 0;
  h.CompressedSize = uint32_t(item.CompressedSize);
  h.UncompressedSize = uint32_t(item.UncompressedSize);
  h.DiskNumberStart = uint16_t(item.DiskNumberStart);
  h.Write(Record(at));
  return true;
}
