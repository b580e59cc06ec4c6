#include "app/Install.h"

#include <windows.h>

#include <algorithm>

#include "archive/ZipArchiver.h"
#include "platform/Numbers.h"
#include "platform/OsFiles.h"
#include "platform/Streams.h"
#include "platform/ui/Registry.h"

namespace install {

const char kPackageName[] = "qelpkg_Quillor_Pro_5.8_B1_05-11-2021.qep";
const char kPackagePassword[] = "pelurok";
const char kConfigDatabaseName[] = "scg.qec";
const char kConfigDatabasePassword[] = "vorel";
const char kNoPackageText[] =
    "Attention, le package fichiers d'installation n'existe pas. Veuillez SVP contacter le support technique.";
const char kInstallErrorCaption[] = "Erreur d'installation";
const char kDamagedPackageText[] =
    "Attention, le package fichiers d'installation est endommagé ou n'est pas celui de cette application. Rien n'a "
    "été modifié. Veuillez SVP contacter le support technique.";

namespace {

const char kProductSubfolder[] = "MERVALDO\\Quillor_Pro";
const char kYearlyTemplate[] = "\\Ex_Data\\DBEx_20xx.FDB";
const char kRegistryKey[] = "\\SOFTWARE\\Software MERVALDO\\";
// The user's work file, which the package brings empty, and the start of
// its dated copies' names.
const char kUserDataFile[] = "\\Common\\WrkData.FDB";
const char kUserDataCopyStem[] = "WrkData_";

}  // namespace

ProductPaths PathsFor(const String& chosenFolder) {
  ProductPaths paths;
  paths.Product = chosenFolder + "\\" + kProductSubfolder;
  const bool endsWithDelimiter = !chosenFolder.empty() && chosenFolder.back() == '\\';
  paths.Stored = chosenFolder + (endsWithDelimiter ? "" : "\\") + kProductSubfolder;
  return paths;
}

bool InstallationExists(const String& productFolder) {
  for (const char* name : {"\\Quillor.exe", "\\scg.qec", kUserDataFile})
    if (os::FileExists(productFolder + name)) return true;
  return false;
}

const char kBackUpFolder[] = "BackUp";
const char kExportFolder[] = "Files_Export";

bool MakeWorkFolders(const String& productFolder) {
  bool made = true;
  for (const char* folder : {kBackUpFolder, kExportFolder})
    made = os::ForceDirectories(productFolder + "\\" + folder) && made;
  return made;
}

bool HasUserData(const String& productFolder) { return os::FileExists(productFolder + kUserDataFile); }

String KeepUserData(const String& productFolder, TDateTime now) {
  if (!HasUserData(productFolder)) return "";
  const String data = productFolder + kUserDataFile;
  const String folder = productFolder + "\\" + kBackUpFolder;
  if (!os::ForceDirectories(folder)) throw Exception("no backup folder: " + folder);
  // Two runs in one second (or a clock set back) must not lose the first
  // copy: a number follows the date until the name is free.
  const String stem = folder + "\\" + kUserDataCopyStem + FormatDateTime("yyyy-mm-dd_hhnnss", now);
  String copy = stem + ".FDB";
  for (int n = 2; os::FileExists(copy); ++n) copy = stem + "_" + IntToStr(n) + ".FDB";
  if (!CopyFileA(data.c_str(), copy.c_str(), TRUE)) {
    os::RemoveFile(copy);
    throw Exception("no backup of " + data);
  }
  return copy;
}

// --- The package and the target, checked before anything is written ----------------------

namespace {

// The files the installation cannot do without.
const char* const kRequiredEntries[] = {"Quillor.exe", "scg.qec"};

String Backslashed(String name) {
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

// A package cut anywhere has lost its end record; the archiver would
// rebuild a directory from the local headers it still finds.
bool HasEndRecord(const TZABaseArchiver& archiver, const String& fileName) {
  try {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    return TZADirManager(&archiver, ZAZipSignatures, true).FindEndRecord(stream);
  } catch (const Exception&) {
    return false;
  }
}

bool HasEntry(const PackageContents& contents, const char* name) {
  return std::any_of(contents.Files.begin(), contents.Files.end(),
                     [&](const String& file) { return AnsiSameText(file, name); });
}

// The path itself when it exists, else its nearest existing ancestor.
String FirstExisting(String path) {
  while (!path.empty() && !os::FileExists(path) && !os::DirectoryExists(path)) {
    const String parent = ExcludeTrailingPathDelimiter(ExtractFilePath(path));
    if (parent == path) break;
    path = parent;
  }
  return path;
}

// A file that is replaced is renamed over, and a running program's file
// cannot be: the system refuses to write or remove a mapped image, yet
// lets it be opened for deletion alone. So the file is opened for writing
// and deletion, sharing everything, which changes nothing in it: another
// program that holds it without sharing either, or runs from it, makes
// the open fail with a sharing violation. A read-only file is made
// writable by the archiver first: only its attributes and its deletion
// are asked for.
enum class Replace { Free, InUse, Denied };

Replace MayReplace(const String& fileName) {
  const DWORD attributes = GetFileAttributesA(fileName.c_str());
  const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
  const DWORD access = readOnly ? DELETE | FILE_WRITE_ATTRIBUTES : DELETE | GENERIC_WRITE;
  const HANDLE h = CreateFileA(fileName.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return Replace::Free;
  }
  const DWORD error = GetLastError();
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? Replace::InUse : Replace::Denied;
}

// Whether a file can be made in the folder: one is made and removed again.
// Asking for a temporary name is no proof: Wine hands one out even where
// the file cannot be created (a read-only drive).
bool TakesNewFile(const String& folder) {
  const String probe = IncludeTrailingPathDelimiter(folder) + "~qe-write-check-" +
                       IntToStr(int(GetCurrentProcessId())) + ".tmp";
  const HANDLE h = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

}  // namespace

void AnswerArchiverQuestions(TZABaseArchiver& archiver) {
  archiver.OnPassword = [](TObject*, const String&, String&, bool& skipFile) { skipFile = true; };
  archiver.OnProcessFileFailure = [](TObject*, const String&, TZAProcessOperation, int, int, const String&,
                                     TZAAction& action) { action = fxaAbort; };
}

bool VerifyPackage(TZABaseArchiver& archiver, const String& fileName, PackageContents& contents) {
  contents = PackageContents();
  if (!HasEndRecord(archiver, fileName)) return false;
  archiver.SetFileName(fileName);
  archiver.SetPassword(kPackagePassword);
  try {
    archiver.OpenArchiveMode(ZAModeReadOnly);
    archiver.SelectItemsByMask("*.*", kPackageSearchAttr, "");
    archiver.ProcessSelectedItems(poTest);
    for (int i = 0; i < archiver.FileCount(); ++i) {
      const TDirItem& item = archiver.DirItem(i);
      if (item.IsFolder()) continue;
      contents.Files.push_back(Backslashed(item.Name));
      contents.Size += int64_t(item.UncompressedSize);
    }
    archiver.CloseArchiveFile();
  } catch (const Exception&) {
    archiver.CloseArchiveFile();
    return false;
  }
  return std::all_of(std::begin(kRequiredEntries), std::end(kRequiredEntries),
                     [&](const char* name) { return HasEntry(contents, name); });
}

int PathRoomBelow(const String& productFolder, const PackageContents& contents) {
  // A folder the system creates may be 12 characters shorter than a file's
  // path, but every folder of the package holds a file whose temporary
  // name alone is 14: the files bind first.
  int room = kMaxFolderLength - int(productFolder.size());
  for (const String& file : contents.Files) {
    // The file, and the archiver's temporary file beside it ("FC", eight
    // hex digits, ".tmp").
    const size_t slash = file.find_last_of('\\');
    const size_t nameLength = slash == String::npos ? file.size() : file.size() - slash - 1;
    const int below = int(file.size() - nameLength + std::max<size_t>(nameLength, 14)) + 1;
    room = std::min(room, kMaxPathLength - int(productFolder.size()) - below);
  }
  return room;
}

TargetCheck CheckProductFolder(const String& productFolder, const PackageContents& contents,
                               std::vector<String>& inUse) {
  inUse.clear();
  if (PathRoomBelow(productFolder, contents) < 0) return TargetCheck::TooLong;
  const String existing = FirstExisting(productFolder);
  if (!os::DirectoryExists(existing)) return TargetCheck::Unwritable;
  if (!TakesNewFile(existing)) return TargetCheck::ReadOnly;
  const int64_t free = os::DiskFree(existing);
  if (free >= 0 && free < contents.Size) return TargetCheck::Unwritable;
  bool denied = false;
  for (const String& file : contents.Files) {
    const String target = productFolder + "\\" + file;
    if (os::DirectoryExists(target)) return TargetCheck::Unwritable;
    if (!os::FileExists(target)) continue;
    switch (MayReplace(target)) {
      case Replace::Free: break;
      case Replace::InUse: inUse.push_back(target); break;
      case Replace::Denied: denied = true; break;
    }
  }
  if (!inUse.empty()) return TargetCheck::InUse;
  return denied ? TargetCheck::Unwritable : TargetCheck::Writable;
}

String WrapLongRuns(const String& text, size_t width) {
  String wrapped;
  size_t run = 0;       // characters since the last blank or line break
  size_t lastSlash = String::npos;  // in wrapped, within the run
  for (const char c : text) {
    wrapped += c;
    if (c == ' ' || c == '\r' || c == '\n') {
      run = 0;
      lastSlash = String::npos;
      continue;
    }
    if (c == '\\') lastSlash = wrapped.size();
    if (++run <= width) continue;
    // Broken after the run's last backslash, else just before this one.
    const size_t at = lastSlash != String::npos && wrapped.size() - lastSlash < width ? lastSlash : wrapped.size() - 1;
    wrapped.insert(at, "\r\n");
    run = wrapped.size() - (at + 2);
    lastSlash = String::npos;
  }
  return wrapped;
}

// --- Taking back what a failed installation added ----------------------------------------

void TInstallTrace::Note(const String& fileName) {
  if (os::FileExists(fileName)) {
    oldFiles_.push_back(fileName);
    return;
  }
  newFiles_.push_back(fileName);
  NoteFolder(ExcludeTrailingPathDelimiter(ExtractFilePath(fileName)));
}

void TInstallTrace::NoteFolder(const String& start) {
  for (String folder = start; !folder.empty() && !os::DirectoryExists(folder);) {
    if (std::find(newFolders_.begin(), newFolders_.end(), folder) == newFolders_.end())
      newFolders_.push_back(folder);
    const String parent = ExcludeTrailingPathDelimiter(ExtractFilePath(folder));
    if (parent == folder) break;
    folder = parent;
  }
}

void TInstallTrace::NoteKept(const String& fileName) {
  if (!os::FileExists(fileName)) {
    Note(fileName);
    return;
  }
  try {
    TMemoryStream contents;
    contents.LoadFromFile(fileName);
    const char* bytes = reinterpret_cast<const char*>(contents.Memory());
    keptFiles_.push_back({fileName, String(bytes, size_t(contents.Size()))});
  } catch (const Exception&) {
    oldFiles_.push_back(fileName);
  }
}

namespace {

bool WriteBack(const String& fileName, const String& contents) {
  try {
    TMemoryStream stream;
    stream.Write(contents.data(), int64_t(contents.size()));
    os::FileSetAttr(fileName, faNormal);
    stream.SaveToFile(fileName);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace

std::vector<String> TInstallTrace::Undo() const {
  for (const String& file : newFiles_) {
    os::FileSetAttr(file, faNormal);
    os::RemoveFile(file);
  }
  std::vector<String> folders = newFolders_;
  std::sort(folders.begin(), folders.end(), [](const String& a, const String& b) { return a.size() > b.size(); });
  for (const String& folder : folders) os::RemoveDir(folder);
  std::vector<String> stay;
  for (const String& file : oldFiles_)
    if (os::FileExists(file)) stay.push_back(file);
  for (const KeptFile& file : keptFiles_)
    if (!WriteBack(file.Name, file.Contents)) stay.push_back(file.Name);
  return stay;
}

void MakeYearlyFile(const String& productFolder, int year) {
  const String templateName = productFolder + kYearlyTemplate;
  const String yearlyName = productFolder + "\\Ex_Data\\DBEx_" + IntToStr(year) + ".FDB";
  os::RenameFile(templateName, yearlyName);
  if (os::FileExists(yearlyName)) os::RemoveFile(templateName);
}

bool WriteRegistryValues(const String& storedPath) {
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  registry.SetUse32BitView(true);
  if (!registry.OpenKey(kRegistryKey, true)) return false;
  registry.WriteString("ZLTR Application", "Quillor_Pro");
  registry.WriteString("ZLTR Version", "5.8");
  registry.WriteString("ZLTR Build", "1");
  registry.WriteString("ZLTR Path", storedPath);
  registry.CloseKey();
  return true;
}

void RestrictDllSearchToSystemFolder() {
  SetDllDirectoryA("");
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace install
