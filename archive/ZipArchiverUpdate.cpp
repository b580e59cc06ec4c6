// Update mode: the operations that queue changes in the directory. Each
// changed item is marked as modified with the operation the commit applies
// to it (ZipArchiverCommit.cpp); items that are not modified are copied
// unchanged from the archive as it is on disk.
#include "archive/ZipArchiver.h"

// --- Entering update mode ---------------------------------------------------------------

void TZABaseArchiver::BeginUpdate() {
  CheckActive();
  EnterUpdate();
}

void TZABaseArchiver::EnterUpdate() {
  if (volumeSet_) throw EZAException(zeVolumeSetUpdate, this);
  MakeWritable();
  dir_->KeepOnDisk();
  if (updateCount_ <= 0) updateCount_ = 1;
}

void TZABaseArchiver::CheckUpdateIndex(int index, int badIndexError, int noUpdateError) const {
  CheckActive();
  if (updateCount_ <= 0) throw EZAException(noUpdateError, this);
  if (index < 0 || index >= dir_->Items.Count()) throw EZAException(badIndexError, this);
}

// --- Adding files ---------------------------------------------------------------------------

void TZABaseArchiver::AddFiles(const String& fileMask) { QueueFiles(fileMask, poAdd); }

void TZABaseArchiver::MoveFiles(const String& fileMask) { QueueFiles(fileMask, poMove); }

void TZABaseArchiver::QueueFiles(const String& fileMask, TZAProcessOperation operation) {
  CheckActive();
  EnterUpdate();
  self_.Known = false;
  const String base = baseDir_.empty() ? os::GetCurrentDir() : baseDir_;
  const String path = ZAExpandFileName(fileMask, base);
  const String name = ExtractFileName(path);
  if (name.find_first_of("*?") != String::npos) {
    QueueFolderContents(ExtractFilePath(path), name, operation, base);
    return;
  }
  const String plain = ExcludeTrailingPathDelimiter(path);
  const int32_t attr = os::FileGetAttr(plain);
  if (attr < 0) throw EZAException::CreateFmt(zeCannotOpenFile, this, {fileMask});
  // The base folder itself (".") has no name of its own below itself: only
  // its contents go in.
  const bool isBase = plain == ExcludeTrailingPathDelimiter(ZAExpandFileName(base, ""));
  if (!isBase) QueueFile(plain, operation, base);
  if ((attr & faDirectory) && (options_.Recurse() || isBase))
    QueueFolderContents(IncludeTrailingPathDelimiter(plain), "*", operation, base);
}

void TZABaseArchiver::QueueFolderContents(const String& folder, const String& mask,
                                          TZAProcessOperation operation, const String& base) {
  os::DirSearch search(folder + "*");
  os::TSearchRec rec;
  std::vector<os::TSearchRec> found;
  while (search.Next(rec)) found.push_back(rec);
  std::sort(found.begin(), found.end(),
            [](const os::TSearchRec& a, const os::TSearchRec& b) { return a.Name < b.Name; });
  String real;  // of folder, found when the first subfolder needs it
  for (const os::TSearchRec& r : found) {
    const String full = folder + r.Name;
    // Where the listing knows an entry for no link, its facts need no
    // second look at the file (two system calls less for each folder).
    os::TFileFacts facts;
    const bool known = r.Permissions >= 0;
    if (known) {
      facts.Attr = r.Attr;
      facts.ModTime = r.ModTime;
      facts.Permissions = r.Permissions;
    }
    const bool walk = (r.Attr & faDirectory) && options_.Recurse();
    if (walk && LeadsRound(full, folder, real, operation)) continue;
    if (MatchesMask(r.Name, mask))
      QueueFile(full, operation, base, (r.Attr & faDirectory) ? -1 : r.Size, known ? &facts : nullptr);
    if (walk) QueueFolderContents(IncludeTrailingPathDelimiter(full), mask, operation, base);
  }
}

// A link (or junction) followed to the folder being walked or one above it
// would lead round for ever. Such a subfolder goes through the failure
// event (EZAException 62): ignore leaves it out, retry looks again, abort
// raises it. True when it is left out. realFolder: the folder resolved,
// found here when empty.
bool TZABaseArchiver::LeadsRound(const String& subfolder, const String& folder, String& realFolder,
                                 TZAProcessOperation operation) {
  for (;;) {
    if (realFolder.empty()) realFolder = IncludeTrailingPathDelimiter(os::RealPath(folder));
    const String sub = os::RealPath(subfolder);
    if (sub.empty() || realFolder.compare(0, sub.size() + 1, IncludeTrailingPathDelimiter(sub)) != 0) return false;
    const EZAException failure(zeLinkLoop, this);
    TZAAction action = fxaAbort;
    DoProcessFileFailure(subfolder, operation, failure.NativeError(), failure.ErrorCode(), failure.Message(), action);
    if (action == fxaIgnore) return true;
    if (action != fxaRetry) throw failure;
  }
}

void TZABaseArchiver::AddFromStream(const String& entryName, TStream* stream, bool owns) {
  CheckActive();
  String name = entryName;  // a name the program gives: either slash separates
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.empty() || !stream) throw Exception("An entry from a stream needs a name and a stream");
  EnterUpdate();
  TDirItem item;
  item.Name = name;
  item.Modified = true;
  item.Source->Password = password_;
  item.Source->CompressionMode = item.IsFolder() ? 0 : compressionMode_;
  item.Source->Stream = owns ? std::shared_ptr<TStream>(stream) : std::shared_ptr<TStream>(stream, [](TStream*) {});
  item.Source->Start = stream->Position();
  TZACentralHeader& h = item.Header;
  const uint32_t now = ZANowDosDateTime();
  h.Signature = Signatures().Central;
  h.Method = item.IsFolder() ? 0 : uint16_t(std::max(compressionMethod_, 0));
  h.VersionNeeded = zipFormat_ ? (options_.OEMFileNames() ? ZAVersionOem : ZAVersionAnsi) : Signatures().Version;
  h.VersionMadeBy = ZAVersionMadeBy(h.VersionNeeded);
  h.Flags = item.IsFolder() ? ZAFolderFlags : password_.empty() ? 0 : ZAFlagEncrypted;
  h.Time = uint16_t(now);
  h.Date = uint16_t(now >> 16);
  h.NameLength = uint16_t(std::min<size_t>(name.size(), ZAMax16));
  h.ExternalAttributes = item.IsFolder() ? faDirectory : faArchive;
  const int existing = dir_->Items.IndexOf(name);
  if (existing < 0) {
    item.Operation = poAdd;
    dir_->Items.Add(std::move(item));
    return;
  }
  item.Operation = poUpdate;
  dir_->KeepStoredName(item, dir_->Items.Item(existing));
  dir_->Items.SetItem(existing, item);
}

// A file whose entry is already there replaces it in its place.
void TZABaseArchiver::QueueFile(const String& fileName, TZAProcessOperation operation,
                                const String& base, int64_t size, const os::TFileFacts* facts) {
  if (IsArchiveItself(fileName)) return;
  TDirItem item;
  if (!PrepareItemFromFile(item, fileName, base, facts)) return;
  item.Source->Size = size;
  String comment;
  DoStoreFile(item.Name, item.Header.ExternalAttributes, comment, fileName);
  item.Comment = comment;
  if (item.Name.empty()) return;
  item.Header.NameLength = uint16_t(std::min<size_t>(item.Name.size(), ZAMax16));
  const int existing = dir_->Items.IndexOf(item.Name);
  if (existing < 0) {
    item.Operation = operation;
    dir_->Items.Add(std::move(item));
    return;
  }
  item.Operation = operation == poAdd ? poUpdate : operation;
  dir_->KeepStoredName(item, dir_->Items.Item(existing));
  dir_->Items.SetItem(existing, item);
}

// The archive file, and the new one that a commit builds beside it (see
// StartReplacement), never go into the archive: adding the folder that
// holds them would nest a copy of the archive at every update.
bool TZABaseArchiver::IsArchiveItself(const String& fileName) const {
  if (inMemory_ || fileName_.empty()) return false;
  const auto same = [](const String& a, const String& b) {
    return os::WindowsFileNames ? AnsiSameText(a, b) : a == b;
  };
  if (!self_.Known) {
    const String replacement = ReplacementName();
    self_.Names[0] = ExtractFileName(fileName_);
    self_.Names[1] = ExtractFileName(replacement);
    self_.Names[2] = ExtractFileName(ArchiveFileOnDisk());
    self_.Folder = os::RealPath(ExtractFileDir(replacement));
    self_.Known = true;
  }
  const String name = ExtractFileName(fileName);
  if (!same(name, self_.Names[0]) && !same(name, self_.Names[1]) && !same(name, self_.Names[2]))
    return false;
  const String folder = os::RealPath(ExtractFileDir(fileName));
  return !folder.empty() && same(folder, self_.Folder);
}

bool TZABaseArchiver::PrepareItemFromFile(TDirItem& item, const String& fileName,
                                          const String& base, const os::TFileFacts* known) {
  String stored = StoredNameFor(fileName, base, options_.StorePath());
  if (stored.empty()) return false;
  os::TFileFacts facts;
  bool found = known ? (facts = *known, true) : os::FileGetFacts(fileName, facts);
  // A link goes in as what it leads to, the file the source is opened as
  // (only a system that looks at links themselves tells of one); one that
  // leads nowhere is no file.
  if (found && facts.IsLink) {
    const int32_t attr = os::FileGetAttr(fileName);
    found = attr >= 0;
    facts = os::TFileFacts();
    if (found) {
      facts.Attr = uint32_t(attr);
      facts.ModTime = os::FileGetModTime(fileName);
      facts.Permissions = os::FileGetPermissions(fileName);
    }
  }
  const bool isFolder = found && (facts.Attr & faDirectory);
  const uint32_t dosTime = found ? ZAUnixToDosDateTime(facts.ModTime) : ZANowDosDateTime();
  if (isFolder) stored += '/';

  item = TDirItem();
  item.Name = stored;
  item.Modified = true;
  item.Source->Password = password_;
  item.Source->FileName = fileName;
  item.Source->CompressionMode = isFolder ? 0 : compressionMode_;

  TZACentralHeader& h = item.Header;
  h.Signature = Signatures().Central;
  h.Method = uint16_t(std::max(compressionMethod_, 0));
  const uint16_t version = zipFormat_ ? (options_.OEMFileNames() ? ZAVersionOem : ZAVersionAnsi)
                                      : Signatures().Version;
  h.VersionNeeded = version;
  h.VersionMadeBy = ZAVersionMadeBy(version);
  if (!password_.empty()) h.Flags = ZAFlagEncrypted;
  h.Time = uint16_t(dosTime);
  h.Date = uint16_t(dosTime >> 16);
  h.Crc = 0xFFFFFFFF;
  h.NameLength = uint16_t(std::min<size_t>(stored.size(), ZAMax16));
  h.ExternalAttributes = found ? facts.Attr : faArchive;
  // A Unix entry carries the file's type and permissions in the high word.
  if (ZAIsUnixHost(h.VersionMadeBy) && found && facts.Permissions >= 0) {
    const uint32_t type = isFolder ? ZAUnixFolder : ZAUnixRegularFile;
    h.ExternalAttributes |= (type | uint32_t(facts.Permissions)) << 16;
  }
  if (isFolder) {
    h.Method = 0;
    h.Crc = 0;
    h.Flags = ZAFolderFlags;
  }
  return true;
}

// --- Changing and removing entries -----------------------------------------------------------

void TZABaseArchiver::ReplaceItemFromFile(int index, const String& fileName) {
  CheckUpdateIndex(index, zeReplaceIndex, zeReplaceNoUpdate);
  TDirItem item;
  if (!PrepareItemFromFile(item, fileName, os::GetCurrentDir())) return;
  // The entry keeps its name; only its contents come from the file.
  item.Name = dir_->Items.Item(index).Name;
  item.Header.NameLength = uint16_t(std::min<size_t>(item.Name.size(), ZAMax16));
  item.Operation = poUpdate;
  dir_->KeepStoredName(item, dir_->Items.Item(index));
  dir_->Items.SetItem(index, item);
}

void TZABaseArchiver::DeleteItemAt(int index) {
  CheckUpdateIndex(index, zeDeleteIndex, zeDeleteNoUpdate);
  dir_->Items.Delete(index);
}

void TZABaseArchiver::RenameItem(int index, const String& newName) {
  CheckActive();
  String name = newName;
  std::replace(name.begin(), name.end(), '\\', '/');
  if (dir_->Items.At(index).Name == name) return;
  if (name.empty() || dir_->Items.IndexOf(name) >= 0)
    throw Exception(Format("Entry \"%s\" is already in the archive", {name}));
  EnterUpdate();
  TDirItem& target = dir_->Items.At(index);
  // An entry still to be written is simply written under its new name.
  if (!target.Modified) {
    target.Source->OldName = target.Name;
    target.Operation = poRename;
    target.Modified = true;
  }
  target.Name = name;
  target.StoredName.clear();
  target.NameExact = true;
  target.Header.NameLength = uint16_t(std::min<size_t>(name.size(), ZAMax16));
}

void TZABaseArchiver::UpdateItemFromDisk(int index, const String& entryName,
                                         const String& baseFolder) {
  CheckUpdateIndex(index, zeReplaceIndex, zeReplaceNoUpdate);
  const TDirItem& entry = dir_->Items.Item(index);
  if (entry.IsFolder()) return;
  // An archive may come from anyone: its names are held to the base folder
  // as extraction holds them, so that no file from elsewhere is read in.
  const String base = IncludeTrailingPathDelimiter(ZAExpandFileName(baseFolder, os::GetCurrentDir()));
  const String path = SourcePathFor(entryName, base);
  CheckNoLinkLeadsOut(ExtractFilePath(path), base, entryName);
  if (!os::FileExists(path)) return;
  // Here the entry is what is replaced: its read-only attribute counts, not
  // the file's.
  if (!options_.ReplaceReadOnly() && (entry.Header.ExternalAttributes & faReadOnly)) return;
  if (!MayReplace(path, entry, entryName, false)) return;
  TDirItem item;
  if (!PrepareItemFromFile(item, path, baseFolder)) return;
  item.Operation = poUpdate;
  dir_->KeepStoredName(item, entry);
  dir_->Items.SetItem(index, item);
}
