// Extraction and test: the per-entry loop over the selected entries, and one
// entry to a file or to a temporary file.
//
// An archive may come from anyone, so extraction holds to three rules:
// - nothing is written outside the base folder by an entry's own name: a
//   name that is rooted, carries a server, or climbs with "..", is refused,
//   and so is a colon where the system reads a drive or a stream in it
//   (Windows); the final path must still lie below the base folder, no
//   folder on the way may be a link that leads out of it, and a link in the
//   target's place is replaced, never written through. A name the host
//   gives in OnExtractFile is its own: it is taken below the base folder,
//   or as it stands when it names a drive or a network path;
// - an existing file is replaced only by a complete and checked one: the
//   entry goes to a temporary "FC" file beside it, which takes its name
//   once its size and CRC-32 are right (the file is named after the
//   target, so a killed run leaves no litter that the next one does not
//   clear); a new file is made under its name and removed when its entry
//   fails;
// - an operation that an abort cut short does not end quietly.
#include <algorithm>
#include <mutex>

#include "archive/ZipArchiver.h"
#include "archive/ZipArchiverDrives.h"
#include "platform/Threads.h"

namespace {

constexpr uint32_t kFileAttributes = faReadOnly | faHidden | faSysFile | faArchive;
constexpr uint32_t kUnixOwnerWrite = 0200;
constexpr uint32_t kUnixPermissions = 0777;  // set-id and sticky bits are never restored

// The attributes a file gets from its entry. Unix archivers keep the file's
// mode in the high word and may leave the read-only bit clear: a mode
// without the owner's write permission makes the file read-only too.
uint32_t FileAttributesOf(const TDirItem& entry, uint32_t attr) {
  uint32_t result = attr & kFileAttributes;
  const uint32_t mode = attr >> 16;
  if (ZAIsUnixHost(entry.Header.VersionMadeBy) && mode != 0 && !(mode & kUnixOwnerWrite))
    result |= faReadOnly;
  return result ? result : uint32_t(faNormal);
}

// Two archivers never run their per-entry loops at the same time.
TCriticalSection& ProcessLock() {
  static TCriticalSection lock;
  return lock;
}

// A name part made only of dots and blanks ("..", "...", ".. ") climbs or
// lands on its parent once Windows has dropped the trailing dots and blanks
// of each part; "." alone stays where it is.
bool ClimbsOut(std::string_view part) {
  if (part.empty() || part == ".") return false;
  return part.find_first_not_of(". ") == std::string_view::npos;
}

// True when the name cannot leave the folder it is taken relative to (a
// colon aside: see TargetPathFor).
bool IsSafeRelativeName(const String& name) {
  if (name.empty() || IsPathDelimiter(name[0])) return false;  // rooted or UNC
  size_t start = 0;
  for (;;) {
    size_t end = start;
    while (end < name.size() && !IsPathDelimiter(name[end])) ++end;
    if (end == name.size()) end = String::npos;
    const std::string_view part(name.data() + start,
                                (end == String::npos ? name.size() : end) - start);
    if (ClimbsOut(part)) return false;
    if (end == String::npos) return true;
    start = end + 1;
  }
}

// Deletes a temporary file unless it was kept.
class TTempFileGuard {
 public:
  explicit TTempFileGuard(String name) : name_(std::move(name)) {}
  ~TTempFileGuard() {
    if (!name_.empty()) os::RemoveFile(name_);
  }
  TTempFileGuard(const TTempFileGuard&) = delete;
  TTempFileGuard& operator=(const TTempFileGuard&) = delete;
  void Keep() { name_.clear(); }

 private:
  String name_;
};

// Whether anything has the name: a file, a folder, or a link, one that
// leads nowhere included.
bool NameTaken(const String& path) {
  os::TFileFacts facts;
  return os::FileGetFacts(path, facts) || os::FileGetAttr(path) >= 0;
}

// A name the host gives that the base folder is not put before: one with a
// drive or a network path in it, told by a colon (where the system reads a
// drive there) or by two separators in a row. Any other, a rooted one
// included, is taken below the base folder.
bool NameLeavesBaseAside(const String& name) {
  if (name.find(String(2, PathDelim)) != String::npos) return true;
  return os::WindowsFileNames && name.find(':') != String::npos;
}

// A file being extracted, made new under its name: closed when this goes,
// and removed then unless kept.
class TExtractedFile : public THandleStream {
 public:
  TExtractedFile(THandle handle, String name) : THandleStream(handle), name_(std::move(name)) {}
  ~TExtractedFile() override {
    Close();
    if (!kept_) os::RemoveFile(name_);
  }
  TExtractedFile(const TExtractedFile&) = delete;
  TExtractedFile& operator=(const TExtractedFile&) = delete;
  void Close() {
    if (handle_ != InvalidHandle) os::FileClose(handle_);
    handle_ = InvalidHandle;
  }
  void Keep() { kept_ = true; }

 private:
  String name_;
  bool kept_ = false;
};

}  // namespace

// --- Selection and the per-entry loop -----------------------------------------------------

void TZABaseArchiver::ExtractFilesByMask(const String& fileMask, int searchAttr,
                                         const String& exclusionMask) {
  CheckActive();
  if (InUpdate()) throw EZAException(zeUpdatePending, this);
  SelectItemsByMask(fileMask, searchAttr, exclusionMask);
  ProcessSelectedItems(poExtract);
}

void TZABaseArchiver::SelectItemsByMask(const String& fileMask, int searchAttr,
                                        const String& exclusionMask) {
  CheckActive();
  for (int i = 0; i < dir_->Items.Count(); ++i) dir_->Items.SetSelected(i, false);
  TZAArchiveItem found;
  for (bool more = FindFirstItem(fileMask, found, exclusionMask, searchAttr); more;
       more = FindNextItem(found))
    dir_->Items.SetSelected(found.NextIndex - 1, true);
}

void TZABaseArchiver::ProcessSelectedItems(TZAProcessOperation operation) {
  CheckActive();
  if (operation != poExtract && operation != poTest && operation != poDelete && operation != poUpdate)
    throw Exception("Only extraction, test, deletion and update run over the selected entries");
  std::lock_guard<TCriticalSection> lock(ProcessLock());
  operation_ = operation;
  checkedFolder_.clear();
  cancel_ = false;
  filesDone_ = 0;
  filesToDo_ = 0;
  for (int i = 0; i < dir_->Items.Count(); ++i) filesToDo_ += dir_->Items.Selected(i);

  const bool decoding = operation == poExtract || operation == poTest;

  int declined = 0;  // left out by the host or by the user's "ignore"
  bool aborted = false;
  if (decoding) DoOverallProgress(0, operation, ppStart, cancel_);
  for (int i = 0; i < dir_->Items.Count() && !cancel_ && !aborted;) {
    if (!dir_->Items.Selected(i)) {
      ++i;
      continue;
    }
    const int count = dir_->Items.Count();
    switch (ProcessItem(i, operation)) {
      case ioDone: ++filesDone_; break;
      case ioDeclined:
      case ioIgnored: ++declined; break;
      case ioNotDone: break;
      case ioAborted: aborted = true; break;
    }
    // After a deletion the next entry has moved into this place.
    if (dir_->Items.Count() == count) ++i;
  }
  if (decoding && !cancel_) DoOverallProgress(100, operation, ppEnd, cancel_);
  if (cancel_ || aborted) CancelUpdateMode();
  // A cancel, and entries that the host declined, skipped at the password
  // request or whose failure the user chose to ignore, were asked for and
  // end nothing more; any other entry missing (an abort) means the
  // operation did not do what was asked.
  if (!cancel_ && filesToDo_ - filesDone_ - declined > 0) throw EZAException(zeEntriesLeftOut, this);
}

// One selected entry, with the failure event deciding after a failure:
// retry runs the whole entry again, ignore goes on with the next one.
TZABaseArchiver::TItemOutcome TZABaseArchiver::ProcessItem(int index, TZAProcessOperation operation) {
  dir_->Items.SetOperation(index, operation);
  for (;;) {
    const String entryName = ZASystemName(dir_->Items.Name(index));
    bool confirm = true;
    DoConfirmProcessFile(entryName, operation, confirm);
    if (!confirm) return ioDeclined;
    // Worked out for each entry: the host may have moved BaseDir, or the
    // current folder, while it was asked.
    const String baseFolder =
        IncludeTrailingPathDelimiter(ZAExpandFileName(baseDir_.empty() ? os::GetCurrentDir() : baseDir_, ""));
    try {
      if (operation == poDelete) {
        DeleteItemAt(index);
        return ioDone;
      }
      if (operation == poUpdate) {
        UpdateItemFromDisk(index, entryName, baseFolder);
        return ioDone;
      }
      DoFileProgress(entryName, 0, operation, ppStart, cancel_);
      if (cancel_) return ioNotDone;
      // An entry skipped at the password request is done with, as any
      // other: only a cancel ends the loop here.
      if (operation == poExtract)
        ExtractItemToFile(index, entryName, baseFolder);
      else
        TestItem(index, entryName);
      // The entry's end is reported even when it was cancelled; the event
      // starts its Cancel afresh, but a cancel given before still holds.
      const bool cancelled = cancel_;
      DoFileProgress(entryName, 100, operation, ppEnd, cancel_);
      if (cancelled) {
        cancel_ = true;
        return ioNotDone;
      }
      return ioDone;
    } catch (const EZAException& e) {
      TZAAction action = fxaAbort;
      DoProcessFileFailure(entryName, operation, e.NativeError(), e.ErrorCode(), e.Message(),
                           action);
      if (action == fxaIgnore) return ioIgnored;
      if (action != fxaRetry) return ioAborted;
    }
  }
}

// --- One entry ------------------------------------------------------------------------------

// The name rule, for every path the archiver takes from an entry's name:
// the full path of name below base (an absolute folder with its trailing
// delimiter); EZAException 57 when entryName would lead anywhere else (it
// climbs with "..", is rooted or carries a server), 64 when it holds a
// colon that the system reads as a drive or a stream, 61 when it holds a
// NUL. name is entryName or a part of it.
String TZABaseArchiver::PathBelowBase(const String& name, const String& base,
                                      const String& entryName) const {
  if (!IsSafeRelativeName(entryName)) throw EZAException(zeNameLeavesBase, this);
  if (os::WindowsFileNames && entryName.find(':') != String::npos)
    throw EZAException(zeNameHasColon, this);
  // No system takes a NUL in a name: the name would end there.
  if (entryName.find('\0') != String::npos) throw EZAException(zeNameNotRepresentable, this);
  const String path = ZAExpandFileName(name, base);
  if (path.size() <= base.size() || path.compare(0, base.size(), base) != 0)
    throw EZAException(zeNameLeavesBase, this);
  return path;
}

// Where an entry is extracted to: below base under its name, or under its
// file name alone when folders are not made.
String TZABaseArchiver::TargetPathFor(const String& targetName, const String& base) const {
  return PathBelowBase(options_.CreateDirs() ? targetName : ExtractFileName(targetName), base, targetName);
}

// Where an entry goes under a name the host gave it in OnExtractFile: the
// host's own choice, so none of the archive's names' rules hold it. A name
// with a drive or a network path is used as it stands; any other follows
// base, a rooted one as well ("\sub\r.txt" goes to base\sub\r.txt).
String TZABaseArchiver::HostTargetPath(const String& targetName, const String& base) const {
  const String name = options_.CreateDirs() ? targetName : ExtractFileName(targetName);
  if (NameLeavesBaseAside(targetName)) return name;
  return ZAExpandFileName(base + name, base);
}

// The file on disk that an entry is updated from.
String TZABaseArchiver::SourcePathFor(const String& entryName, const String& base) const {
  return PathBelowBase(entryName, base, entryName);
}

void TZABaseArchiver::ExtractItemToFile(int index, const String& entryName,
                                        const String& baseFolder) {
  const TDirItem& entry = dir_->Items.Item(index);
  String targetName = entryName;
  uint32_t attr = entry.Header.ExternalAttributes;
  DoExtractFile(targetName, attr, entry.Comment);
  const bool hostNamed = targetName != entryName;
  // Characters without a place in the system's set would come out as "?",
  // and two different names could land on one file.
  if (!entry.NameExact && !hostNamed) throw EZAException(zeNameNotRepresentable, this);
  const bool isFolder = (attr & faDirectory) || entry.IsFolder();
  if (isFolder && !options_.CreateDirs()) return;
  String path;
  if (hostNamed) {
    path = HostTargetPath(targetName, baseFolder);
  } else {
    path = TargetPathFor(targetName, baseFolder);
    CheckNoLinkLeadsOut(ExtractFilePath(path), baseFolder, targetName);
  }
  const String folder = ExtractFilePath(path);
  if (isFolder) {
    ForceFolder(folder);
    return;
  }

  // The file is made new under its name, its folder made first when the
  // name's folder is missing; a name that is taken goes to the overwrite
  // rules.
  THandle made = os::FileCreateNew(path);
  if (made == InvalidHandle && !NameTaken(path)) {
    ForceFolder(folder);
    made = os::FileCreateNew(path);
  }
  if (made != InvalidHandle) {
    TExtractedFile out(made, path);
    if (!ExtractItemToStream(index, out)) return;  // skipped or cancelled: the file goes
    const TZAFileDetails details = DetailsFor(entry, attr, true);
    FinishFile(out.Handle(), path, details);
    out.Close();
    out.Keep();
    ZASetFileAttributes(path, details);
    return;
  }
  if (!NameTaken(path)) throw EZAException::CreateFmt(zeCannotCreateFile, this, {path});
  if (!MayReplace(path, entry, entryName)) {
    // What a killed run left of this file goes even when the file stays.
    os::RemoveFile(ZATempFileFor(path));
    return;
  }
  // An existing file is replaced only by a whole, checked one: the entry
  // goes to a temporary file beside it first, which then takes its name.
  const String temp = ZATempFileFor(path);
  os::RemoveFile(temp);
  {
    const THandle h = os::FileCreateNew(temp);
    if (h == InvalidHandle) throw EZAException::CreateFmt(zeCannotCreateFile, this, {path});
    TExtractedFile out(h, temp);
    if (!ExtractItemToStream(index, out)) return;
    FinishFile(out.Handle(), path, DetailsFor(entry, attr, false));
    out.Close();
    // Windows refuses to replace a read-only file.
    if (!os::MoveReplacing(temp, path) &&
        !(os::FileSetAttr(path, faNormal) && os::MoveReplacing(temp, path)))
      throw EZAException::CreateFmt(zeCannotCreateFile, this, {path});
    out.Keep();
  }
  ZASetFileAttributes(path, DetailsFor(entry, attr, false));
}

// The end of an extracted file that is whole: its time and permissions,
// and on a removable drive, with FlushBuffers, its bytes flushed to the
// device.
void TZABaseArchiver::FinishFile(THandle file, const String& path, const TZAFileDetails& details) {
  ZASetOpenFileDetails(file, details.ModTime, details.Permissions);
  if (options_.FlushBuffers() && IsRemovable(path) && !os::FileFlush(file)) RaiseWriteFailure(os::LastError());
}

// Makes folder with every missing parent (EZAException 20 when it cannot).
void TZABaseArchiver::ForceFolder(const String& folder) {
  if (options_.CreateDirs() && !folder.empty() && !os::DirectoryExists(folder) && !os::ForceDirectories(folder))
    throw EZAException::CreateFmt(zeCannotCreateFolder, this, {folder});
}

// What an extracted file gets: its entry's time, and with SetAttributes
// its attributes and, from a Unix archiver, its permissions. A new file
// already has the attributes of a plain file: only others are set.
TZAFileDetails TZABaseArchiver::DetailsFor(const TDirItem& entry, uint32_t attr, bool isNew) const {
  TZAFileDetails details;
  details.ModTime = ZADosDateTimeToUnix(entry.DosDateTime());
  if (!options_.SetAttributes()) return details;
  const uint32_t mode = attr >> 16;
  const uint32_t type = mode & ZAUnixFileType;
  if (ZAIsUnixHost(entry.Header.VersionMadeBy) && mode != 0 &&
      (type == 0 || type == ZAUnixRegularFile))
    details.Permissions = int32_t(mode & kUnixPermissions);
  const uint32_t fileAttr = FileAttributesOf(entry, attr);
  if (!isNew || (fileAttr & ~uint32_t(faArchive | faNormal)) != 0) details.Attributes = fileAttr;
  return details;
}

void ZASetFileAttributes(const String& path, const TZAFileDetails& details) {
  if (details.Attributes != 0) os::FileSetAttr(path, details.Attributes);
}

String ZATempFileFor(const String& path) {
  const String name = ExtractFileName(path);
  // Both systems take names of up to 255 bytes (Windows counts characters).
  constexpr size_t kMaxName = 255, kMaxPath = 259;
  const String prefix = "FC~", suffix = ".partial";
  const size_t added = prefix.size() + suffix.size();
  if (name.size() + added <= kMaxName && path.size() + added <= std::max(kMaxPath, path.size()))
    return ExtractFilePath(path) + prefix + name + suffix;
  return ExtractFilePath(path) + prefix + IntToHex(ZACrc32(name.data(), name.size()), 8) + suffix;
}

// A folder below the base folder by name may lie elsewhere: a symbolic link
// or junction on its way, already in the target, can lead out. The deepest
// part of the folder that exists is resolved and must still lie in the
// resolved base folder (the parts below it are made new, and cannot be
// links). EZAException 57 otherwise.
void TZABaseArchiver::CheckNoLinkLeadsOut(const String& folder, const String& baseFolder,
                                          const String& targetName) {
  // Entries of one folder come in a row.
  if (folder == checkedFolder_ && baseFolder == checkedBase_) return;
  if (!ZAFolderStaysInside(folder, os::RealPath(ExcludeTrailingPathDelimiter(baseFolder))))
    throw EZAException(zeNameLeavesBase, this);
  checkedFolder_ = folder;
  checkedBase_ = baseFolder;
}

bool ZAFolderStaysInside(const String& folder, const String& realBase) {
  String existing = ExcludeTrailingPathDelimiter(folder);
  while (!os::DirectoryExists(existing)) {
    const String parent = ExtractFileDir(existing);
    if (parent.empty() || parent == existing) return true;
    existing = parent;
  }
  if (realBase.empty()) return true;
  const String real = os::RealPath(existing);
  const String prefix = IncludeTrailingPathDelimiter(realBase);
  return real == realBase || real.compare(0, prefix.size(), prefix) == 0;
}

// The overwrite rules for an existing target: a read-only one stays when
// ReplaceReadOnly is off (with readOnlyTarget), then OverwriteMode decides.
bool TZABaseArchiver::MayReplace(const String& targetPath, const TDirItem& entry,
                                 const String& entryName, bool readOnlyTarget) {
  const int32_t attr = os::FileGetAttr(targetPath);
  if (readOnlyTarget && !options_.ReplaceReadOnly() && attr >= 0 && (attr & faReadOnly)) return false;
  // Dates and times compare as packed DOS values, the date in the high word.
  const uint32_t fileTime = ZAUnixToDosDateTime(os::FileGetModTime(targetPath));
  switch (options_.OverwriteMode()) {
    case omAlways: return true;
    case omNever: return false;
    case omIfNewer: return entry.DosDateTime() > fileTime;
    case omIfOlder: return entry.DosDateTime() < fileTime;
    case omPrompt: break;
  }
  String dest = targetPath;
  bool confirm = false;
  DoConfirmOverwrite(entryName, dest, confirm);
  return confirm;
}

void TZABaseArchiver::TestItem(int index, const String& entryName) {
  // A folder's name ends in a separator, as its stored name in "/".
  if (!entryName.empty() && IsPathDelimiter(entryName.back())) return;
  const String folder = tempDir_.empty() ? os::TempDirectory() : tempDir_;
  const String temp = os::CreateTempFile(folder, "FC");
  if (temp.empty()) throw EZAException::CreateFmt(zeCannotCreateFile, this, {folder});
  TTempFileGuard guard(temp);
  std::unique_ptr<TFileStream> out;
  try {
    out = std::make_unique<TFileStream>(temp, fmOpenReadWrite | fmShareExclusive);
  } catch (const EStreamError&) {
    throw EZAException::CreateFmt(zeCannotCreateFile, this, {temp});
  }
  ExtractItemToStream(index, *out);
}
