// Directory search: FindFirstItem / FindNextItem walk the directory in order
// and report the entries that match a mask, the folder rule and the
// attribute filter.
#include "archive/ZipArchiver.h"

namespace {

constexpr size_t kMaxMaskLength = 260;
// Attribute bits that exclude an entry unless the search asks for them;
// read-only and archive never do.
constexpr uint32_t kFilteredAttributes = faHidden | faSysFile | faVolumeID | faDirectory;

String WithoutTrailingSlash(const String& name) {
  if (!name.empty() && name.back() == '/')
    return name.substr(0, name.size() - 1);
  return name;
}

bool NameMatches(const String& name, const String& mask) {
  const String whole = WithoutTrailingSlash(name);
  return MatchesMask(whole, mask) || MatchesMask(ExtractFileName(ZASystemName(whole)), mask);
}

}  // namespace

bool TZABaseArchiver::FindFirstItem(const String& mask, TZAArchiveItem& item,
                                    const String& exclusionMask, int searchAttr) {
  CheckActive();
  String m = mask;
  if (options_.StorePath() != spFullPathWithDrive && ZAHasDrive(m)) {
    m.erase(0, 2);
    if (!m.empty() && (m[0] == '\\' || m[0] == '/')) m.erase(0, 1);
  }
  std::replace(m.begin(), m.end(), '\\', '/');
  if (m.size() > kMaxMaskLength) m.resize(kMaxMaskLength);
  item.Mask = m;
  item.MaskHasWildcards = m.find_first_of("*?") != String::npos;
  item.ExclusionMask = exclusionMask;
  std::replace(item.ExclusionMask.begin(), item.ExclusionMask.end(), '\\', '/');
  item.SearchAttr = searchAttr;
  item.NextIndex = 0;
  // No mask of its own: the search takes the component's mask lists.
  item.UseMaskLists = mask.empty() && fileMasks_.Count() > 0;
  return FindNextItem(item);
}

bool TZABaseArchiver::FindNextItem(TZAArchiveItem& item) {
  CheckActive();
  for (int i = std::max(item.NextIndex, 0); i < dir_->Items.Count(); ++i) {
    const TDirItem& entry = dir_->Items.Item(i);
    if (!EntryMatches(entry, item)) continue;
    FillArchiveItem(entry, item);
    item.NextIndex = i + 1;
    return true;
  }
  item.NextIndex = dir_->Items.Count();
  return false;
}

// The mask-list search: the entry's whole name matches one of FileMasks and
// none of ExclusionMasks, "\" and "/" in a mask both taken as separators.
bool TZABaseArchiver::MatchesMaskLists(const TDirItem& entry) const {
  const String name = WithoutTrailingSlash(entry.Name);
  const auto anyMatches = [&](const TStringList& masks) {
    for (int i = 0; i < masks.Count(); ++i) {
      String mask = masks[i];
      std::replace(mask.begin(), mask.end(), '\\', '/');
      if (MatchesMask(name, mask)) return true;
    }
    return false;
  };
  return anyMatches(fileMasks_) && !anyMatches(exclusionMasks_);
}

bool TZABaseArchiver::EntryMatches(const TDirItem& entry, const TZAArchiveItem& search) const {
  if (search.UseMaskLists) {
    if (!MatchesMaskLists(entry)) return false;
  } else if (!MatchesSingleMask(entry, search)) {
    return false;
  }
  // An entry is a folder by its name alone, whatever its attributes say.
  uint32_t attr = entry.Header.ExternalAttributes & ~uint32_t(faDirectory);
  if (entry.IsFolder()) attr |= faDirectory;
  return (attr & kFilteredAttributes & ~uint32_t(search.SearchAttr)) == 0;
}

bool TZABaseArchiver::MatchesSingleMask(const TDirItem& entry, const TZAArchiveItem& search) const {
  if (!options_.Recurse()) {
    const String entryFolder = ExtractFilePath(ZASystemName(WithoutTrailingSlash(entry.Name)));
    const String maskFolder = ExtractFilePath(ZASystemName(search.Mask));
    if (AnsiLowerCase(entryFolder) != AnsiLowerCase(maskFolder)) return false;
  }
  if (!NameMatches(entry.Name, search.Mask)) return false;
  return search.ExclusionMask.empty() || !NameMatches(entry.Name, search.ExclusionMask);
}

void TZABaseArchiver::FillArchiveItem(const TDirItem& entry, TZAArchiveItem& item) const {
  // Split where the system separates; the path is given with "\".
  const String name = ZASystemName(WithoutTrailingSlash(entry.Name));
  item.FileName = ExtractFileName(name);
  item.StoredPath = ExtractFilePath(name);
  std::replace(item.StoredPath.begin(), item.StoredPath.end(), '/', '\\');
  item.CompressedSize = int64_t(entry.CompressedSize);
  item.UncompressedSize = int64_t(entry.UncompressedSize);
  if (entry.UncompressedSize == 0)
    item.CompressionRate = 100;
  else
    item.CompressionRate =
        std::max(0.0, (1.0 - double(entry.CompressedSize) / double(entry.UncompressedSize)) * 100);
  item.Encrypted = entry.IsEncrypted();
  item.LastModFileTime = entry.Header.Time;
  item.LastModFileDate = entry.Header.Date;
  item.CRC = entry.Header.Crc;
  item.ExternalFileAttributes = entry.Header.ExternalAttributes;
  item.Comment = entry.Comment;
}
