// The one seam between the portable core and the operating system: files,
// byte-range locks, directories, times and a few process facts. Each call
// has a Win32 and a POSIX implementation (OsFiles_win32.cpp,
// OsFiles_posix.cpp) with the same behaviour where the systems allow it.
//
// File names are Strings as the system spells them: Windows-1252 on
// Windows, the locale's UTF-8 on POSIX systems (see FileNamesInUtf8).
// Share modes are enforced by Windows; the POSIX side accepts and ignores
// them (POSIX has no mandatory share modes), but byte-range locks work
// between processes on both sides.
#pragma once

#include <cstdint>

#include "Text.h"

using THandle = intptr_t;
constexpr THandle InvalidHandle = -1;

#ifdef _WIN32
constexpr char PathDelim = '\\';
#else
constexpr char PathDelim = '/';
#endif

// How the system spells file names. Windows takes the names of its A
// functions in its ANSI code page (Windows-1252 here), keeps an OEM code
// page beside it, knows drive letters, gives ':' a meaning (drives and
// alternate streams) and drops the trailing dots and blanks of a name. A
// POSIX system takes a name as bytes in its locale's character set, which
// is UTF-8 in practice (the plain C locale included, as other tools take
// it there), and gives no character but '/' a meaning.
namespace os {
#ifdef _WIN32
constexpr bool FileNamesInUtf8 = false;
constexpr bool WindowsFileNames = true;
#else
constexpr bool FileNamesInUtf8 = true;
constexpr bool WindowsFileNames = false;
#endif
}  // namespace os

// File attributes, with the values Windows uses (also stored in archives).
enum : uint32_t {
  faReadOnly = 0x01,
  faHidden = 0x02,
  faSysFile = 0x04,
  faVolumeID = 0x08,
  faDirectory = 0x10,
  faArchive = 0x20,
  faNormal = 0x80,
  faAnyFile = 0x3F,
};

namespace os {

// --- Handles ------------------------------------------------------------------
// mode: the fmOpen*/fmShare* values of Streams.h. Return InvalidHandle on
// failure, with LastError() set.
THandle FileOpen(const String& name, uint32_t mode);
THandle FileCreate(const String& name, uint32_t shareMode = 0);
// A new file for reading and writing, opened exclusively; fails when the
// name is taken by anything, a symbolic link that leads nowhere included,
// so that nothing is ever written through a link.
THandle FileCreateNew(const String& name);
int64_t FileRead(THandle h, void* buffer, int64_t count);         // -1 on error
int64_t FileWrite(THandle h, const void* buffer, int64_t count);  // -1 on error
int64_t FileSeek(THandle h, int64_t offset, int origin);          // -1 on error
// Positioned transfers: one system call where a seek and a read or write
// would take two. Whether they move the handle's position differs between
// the systems, so callers that use them keep no position of their own.
// FileReadAt returns fewer than count bytes only at the end of the file;
// FileWriteAt past the end extends the file. -1 on error.
int64_t FileReadAt(THandle h, int64_t offset, void* buffer, int64_t count);
int64_t FileWriteAt(THandle h, int64_t offset, const void* buffer, int64_t count);
// For tests of interrupted writes: when set, the hook is asked before every
// FileWrite and FileWriteAt how many of its count bytes may go out. When
// it allows fewer, that many are written and the call fails as on a full
// disk. A hook may also end the process there, as a crash would.
using TFileWriteHook = int64_t (*)(THandle h, int64_t count);
void SetFileWriteHook(TFileWriteHook hook);
// The hook's answer, count when none is set (used by both sides).
int64_t AllowedWrite(THandle h, int64_t count);
bool FileSetSize(THandle h, int64_t size);
bool FileFlush(THandle h);
void FileClose(THandle h);
// Exclusive lock of [offset, offset+length) that other processes respect;
// fails at once (no waiting) when another holder has it. Released by
// FileUnlockRange. readOnly: the handle was opened for reading only, where
// POSIX grants only a read lock, which still keeps every other holder's
// write lock out (Windows locks through any handle alike).
bool FileLockRange(THandle h, int64_t offset, int64_t length, bool readOnly = false);
bool FileUnlockRange(THandle h, int64_t offset, int64_t length);

// A read-only view of a file shared with every process that writes it:
// reading through it reads the file's bytes as they are at that moment,
// as a positioned read would, without a system call. It spans length bytes
// from the start of the file whatever the file's size, so that it follows
// the file as it grows and shrinks. FileMapView is false (and the view
// empty) where the system cannot keep such a view: Windows, whose views
// neither follow a file's growth nor let other processes cut the file
// short while one is open.
struct TFileView {
  const uint8_t* Base = nullptr;
  int64_t Length = 0;
  int64_t PageSize = 0;  // the system's unit of a view
};
bool FileMapView(THandle h, int64_t length, TFileView& view);
void FileUnmapView(TFileView& view);
// Copies count bytes at offset through the view when the file holds every
// one of them, as a positioned read would find. A page that the file
// reaches only in part reads as zeros past the file's end, and a page past
// it not at all; so the copy counts only when the page after the last byte
// copied still holds some of the file (FileViewReach). False otherwise
// (the file is shorter than the caller thought, another program cut it
// short, or it ends within that page): then buffer holds nothing promised
// and a positioned read tells what the file holds.
bool FileViewRead(const TFileView& view, int64_t offset, void* buffer, int64_t count);
// The same copy without the look at the page after: for a caller that
// knows the file held every byte (its size, asked since) and asks the size
// again once its reads are done, which tells whether another program cut
// the file short meanwhile. Bytes the file no longer holds inside its last
// page copy as zeros; a page wholly past the file's end fails the copy.
bool FileViewCopy(const TFileView& view, int64_t offset, void* buffer, int64_t count);
// The file offset FileViewRead of count bytes at offset looks at past the
// bytes themselves: the start of the next page. A caller that knows the
// file ends at or before it reads by a positioned read at once.
inline int64_t FileViewReach(const TFileView& view, int64_t offset, int64_t count) {
  // Pages are a power of two bytes long.
  return view.PageSize > 0 ? ((offset + count - 1) | (view.PageSize - 1)) + 1 : INT64_MAX;
}

uint32_t LastError();
String SysErrorMessage(uint32_t code);
// Why a write failed, in a few words: "disk full" (no space, or the
// user's quota spent), "file too large" (past the largest file the system
// or the process allows), else the system's message for the code.
String WriteFailureCause(uint32_t code);

// --- Names ---------------------------------------------------------------------
bool FileExists(const String& name);       // a file, not a folder
bool DirectoryExists(const String& name);
bool CreateDir(const String& name);
bool ForceDirectories(const String& name);  // creates every missing level
bool RemoveDir(const String& name);
bool RemoveFile(const String& name);
bool RenameFile(const String& from, const String& to);  // fails if 'to' exists
bool MoveReplacing(const String& from, const String& to); // replaces 'to' atomically where possible
// Makes name a new symbolic link that holds target as it is (nothing looks
// at the target); fails when name is taken. Windows gives the right to make
// links to few users.
bool MakeSymbolicLink(const String& target, const String& name);
// A file name as the system spells it (see FileNamesInUtf8) from UTF-8 and
// back. exact, when given, tells whether every character found its place
// ('?' or U+FFFD stand for the others).
String FileNameFromUtf8(std::string_view utf8, bool* exact = nullptr);
String FileNameToUtf8(std::string_view name, bool* exact = nullptr);
// The absolute name of an existing file or folder with every symbolic
// link and junction on the way resolved; empty when it cannot be resolved.
String RealPath(const String& name);
int64_t FileSizeByName(const String& name);  // -1 when absent
int32_t FileGetAttr(const String& name);     // -1 when absent
bool FileSetAttr(const String& name, uint32_t attr);
// The Unix permission bits (rwx for owner, group and others) of a file,
// where the system keeps them; Windows has none, and nothing changes there.
bool FileSetPermissions(const String& name, uint32_t permissions);
// The same bits as they are; -1 when absent, and on Windows.
int32_t FileGetPermissions(const String& name);
// Modification time as seconds since 1970-01-01 UTC; -1 when absent.
int64_t FileGetModTime(const String& name);
bool FileSetModTime(const String& name, int64_t unixSeconds);
// What FileGetAttr, FileGetModTime and FileGetPermissions tell, in one look
// at the file. Where the system makes symbolic links of its own (POSIX), a
// link is looked at itself, not what it leads to: IsLink is set and
// LinkText holds its text. Windows follows links, as it does to open a
// file. false when name is absent.
struct TFileFacts {
  uint32_t Attr = 0;
  int64_t ModTime = 0;
  int32_t Permissions = -1;
  bool IsLink = false;
  String LinkText;
};
bool FileGetFacts(const String& name, TFileFacts& facts);
// Which version of a file's contents a handle or a name leads to: the file
// itself (its volume and its number there), its size, and the times of
// its last write and last change at the full precision the system keeps,
// as nanoseconds since 1970-01-01 UTC (FileTimeNow's clock). Contents
// rewritten in place move the write time, and the change time too, even
// where the write time is then set back; a file put in the name's place is
// another file. false when the file is absent.
struct TFileVersion {
  uint64_t Volume = 0;
  uint64_t FileId = 0;
  int64_t Size = -1;
  int64_t WriteTime = 0;
  int64_t ChangeTime = 0;
  bool operator==(const TFileVersion&) const = default;
};
bool FileGetVersion(THandle h, TFileVersion& version);
bool FileGetVersionByName(const String& name, TFileVersion& version);
// The time now as file times are stamped: nanoseconds since 1970-01-01 UTC.
int64_t FileTimeNow();

String GetCurrentDir();
bool SetCurrentDir(const String& dir);
String TempDirectory();  // with a trailing delimiter
// A new empty file "<dir><prefix>XXXX.tmp" that did not exist before.
String CreateTempFile(const String& dir, const String& prefix);
int64_t DiskFree(const String& path);  // -1 when unknown

// Directory search. Name is the bare entry name; "." and ".." are skipped.
struct TSearchRec {
  String Name;
  int64_t Size = 0;
  uint32_t Attr = 0;
  int64_t ModTime = 0;  // seconds since 1970-01-01 UTC
  // Where the entry is known to be no link, so that the facts above are
  // its own as FileGetFacts would tell them: its permissions as there;
  // otherwise -1.
  int32_t Permissions = -1;
};
class DirSearch {
 public:
  // pattern: a folder followed by a mask with '*' and '?' ("C:\\x\\*.txt").
  explicit DirSearch(const String& pattern);
  ~DirSearch();
  DirSearch(const DirSearch&) = delete;
  DirSearch& operator=(const DirSearch&) = delete;
  bool Next(TSearchRec& rec);

 private:
  struct Impl;
  Impl* impl_;
};

// --- Process facts ---------------------------------------------------------------
uint32_t TickCount();  // milliseconds, wraps
// Milliseconds from an arbitrary origin, finely and never going back: for
// timing and schedules within the process.
double ElapsedMs();
void SleepMs(uint32_t ms);
// Offset of local time from UTC, in seconds, at the given instant.
int64_t LocalOffsetSeconds(int64_t unixSeconds);
// Fills buffer from the system's cryptographic random source.
void RandomBytes(void* buffer, size_t count);
uint32_t CurrentProcessId();
uint32_t CurrentThreadId();

}  // namespace os

// Portable path helpers. They split where the system does: on '\\' and '/'
// and on ':' after a drive letter on Windows; a POSIX system separates on
// '/' alone, and a '\\' is an ordinary character of a name there.
String ExtractFilePath(std::string_view name);   // with its trailing delimiter
String ExtractFileDir(std::string_view name);    // without
String ExtractFileName(std::string_view name);
String ExtractFileExt(std::string_view name);    // with the dot
String ChangeFileExt(std::string_view name, std::string_view ext);
String IncludeTrailingPathDelimiter(std::string_view s);
String ExcludeTrailingPathDelimiter(std::string_view s);
bool IsPathDelimiter(char c);  // the system's separators, as above
