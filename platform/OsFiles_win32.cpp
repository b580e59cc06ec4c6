// Win32 side of the OS seam. Names are passed to the ANSI (A) functions:
// they are Windows-1252 bytes, the ANSI code page of the system.
#include <windows.h>
#include <bcrypt.h>

#include <algorithm>

#include "OsFiles.h"
#include "Streams.h"

namespace os {

namespace {

// Per-thread system error code, so LastError reports the calling thread's own most recent failure
// here and never one from another thread.
thread_local uint32_t lastError = 0;

// Captures GetLastError and passes the value through, so failure paths read as "return Fail(x)" or
// "ok || Fail(false)"; it must run straight after the failing API call, before any other call can
// overwrite the system's error code.
template <typename T>
T Fail(T value) {
  lastError = ::GetLastError();
  return value;
}

HANDLE H(THandle h) { return reinterpret_cast<HANDLE>(h); }

// Only bits 0xF0 choose sharing; fmShareCompat (0) and any unlisted value share both read and
// write. Example: fmOpenRead | fmShareDenyWrite is 0x20, giving FILE_SHARE_READ, so others may
// read but not write.
DWORD ShareFlags(uint32_t mode) {
  switch (mode & 0xF0) {
    case fmShareExclusive: return 0;
    case fmShareDenyWrite: return FILE_SHARE_READ;
    case fmShareDenyRead: return FILE_SHARE_WRITE;
    case fmShareDenyNone: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default: return FILE_SHARE_READ | FILE_SHARE_WRITE;  // compatibility mode
  }
}

// Only the low two bits count; 0 (fmOpenRead) and the unused value 3 both give read-only access.
DWORD AccessFlags(uint32_t mode) {
  switch (mode & 3) {
    case fmOpenWrite: return GENERIC_WRITE;
    case fmOpenReadWrite: return GENERIC_READ | GENERIC_WRITE;
    default: return GENERIC_READ;
  }
}

// On a handle opened for synchronous access an OVERLAPPED offset makes
// ReadFile and WriteFile positioned; the call still completes before it
// returns (and leaves the file pointer behind the transferred bytes).
OVERLAPPED At(int64_t offset) {
  // Zero-initialised so the event and internal fields are empty; the 64-bit offset is split into
  // halves, e.g. 0x100000010 gives Offset 0x10 and OffsetHigh 1.
  OVERLAPPED at{};
  at.Offset = DWORD(uint64_t(offset));
  at.OffsetHigh = DWORD(uint64_t(offset) >> 32);
  return at;
}

// FILETIME ticks (100 ns since 1601) to Unix seconds and back.
constexpr int64_t kEpochDelta = 11644473600LL;

// The low half is an unsigned DWORD, so it is joined without sign extension.
int64_t Ticks(const FILETIME& ft) { return int64_t(ft.dwHighDateTime) << 32 | ft.dwLowDateTime; }

// Integer division drops sub-second ticks; 116444736000000000 ticks gives 11644473600 -
// kEpochDelta = 0, the Unix epoch.
int64_t FileTimeToUnix(const FILETIME& ft) { return Ticks(ft) / 10000000 - kEpochDelta; }

FILETIME UnixToFileTime(int64_t unixSeconds) {
  // The inverse: Unix second 0 gives (0 + 11644473600) * 10000000 = 116444736000000000 ticks.
  int64_t ticks = (unixSeconds + kEpochDelta) * 10000000;
  FILETIME ft;
  ft.dwLowDateTime = DWORD(ticks);
  ft.dwHighDateTime = DWORD(ticks >> 32);
  return ft;
}

}  // namespace

// Opens only a file that already exists; on failure returns InvalidHandle, with the reason kept
// for LastError.
THandle FileOpen(const String& name, uint32_t mode) {
  HANDLE h = ::CreateFileA(name.c_str(), AccessFlags(mode), ShareFlags(mode), nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  return h == INVALID_HANDLE_VALUE ? Fail(InvalidHandle) : reinterpret_cast<THandle>(h);
}

// A shareMode of 0 means no sharing at all, unlike FileOpen, where share bits of 0 (fmShareCompat)
// share both ways. CREATE_ALWAYS truncates an existing file to zero bytes.
THandle FileCreate(const String& name, uint32_t shareMode) {
  DWORD share = shareMode ? ShareFlags(shareMode) : 0;
  HANDLE h = ::CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  return h == INVALID_HANDLE_VALUE ? Fail(InvalidHandle) : reinterpret_cast<THandle>(h);
}

// CREATE_NEW fails when the name exists, so success means this call made the file, opened without
// sharing.
THandle FileCreateNew(const String& name) {
  HANDLE h = ::CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  return h == INVALID_HANDLE_VALUE ? Fail(InvalidHandle) : reinterpret_cast<THandle>(h);
}

// Works in chunks of at most 2^30 bytes because one ReadFile takes a 32-bit count. A zero-byte
// read is end of file and ends the loop. On an error, bytes already read are returned, so -1 means
// nothing was read at all.
int64_t FileRead(THandle h, void* buffer, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    DWORD chunk = DWORD(std::min<int64_t>(count - done, 1 << 30));
    DWORD n = 0;
    if (!::ReadFile(H(h), static_cast<char*>(buffer) + done, chunk, &n, nullptr))
      return Fail(done > 0 ? done : int64_t(-1));
    if (n == 0) break;
    done += n;
  }
  return done;
}

// The writes themselves, after the write hook had its say.
static int64_t WriteAll(THandle h, const void* buffer, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    DWORD chunk = DWORD(std::min<int64_t>(count - done, 1 << 30));
    DWORD n = 0;
    // A successful write of zero bytes also counts as failure; otherwise the loop would repeat
    // forever without progress.
    if (!::WriteFile(H(h), static_cast<const char*>(buffer) + done, chunk, &n, nullptr) || n == 0)
      return Fail(done > 0 ? done : int64_t(-1));
    done += n;
  }
  return done;
}

// A write that the write hook cut short: what went out, as a full disk
// reports it (-1 when nothing did).
static int64_t WriteThenFail(int64_t written) {
  ::SetLastError(ERROR_DISK_FULL);
  // ERROR_DISK_FULL is set just before Fail records it, replacing whatever WriteAll left;
  // WriteFailureCause later turns that code into "disk full".
  return Fail(written > 0 ? written : int64_t(-1));
}

int64_t FileWrite(THandle h, const void* buffer, int64_t count) {
  // When fewer bytes are allowed than asked, only those are written and the short count is
  // reported as a full disk. Example: count 100, allowed 40 writes 40 bytes and returns 40;
  // allowed 0 writes nothing and returns -1.
  const int64_t allowed = AllowedWrite(h, count);
  if (allowed < count) return WriteThenFail(WriteAll(h, buffer, allowed));
  return WriteAll(h, buffer, count);
}

// Each chunk gets its own OVERLAPPED at offset + done, so the position comes from the argument and
// not from the file pointer.
int64_t FileReadAt(THandle h, int64_t offset, void* buffer, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    DWORD chunk = DWORD(std::min<int64_t>(count - done, 1 << 30));
    DWORD n = 0;
    OVERLAPPED at = At(offset + done);
    if (!::ReadFile(H(h), static_cast<char*>(buffer) + done, chunk, &n, &at)) {
      if (::GetLastError() == ERROR_HANDLE_EOF) break;  // the offset is at or past the end
      return Fail(done > 0 ? done : int64_t(-1));
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

static int64_t WriteAllAt(THandle h, int64_t offset, const void* buffer, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    DWORD chunk = DWORD(std::min<int64_t>(count - done, 1 << 30));
    DWORD n = 0;
    OVERLAPPED at = At(offset + done);
    // As in WriteAll, a zero-byte success is treated as failure so the loop cannot stall.
    if (!::WriteFile(H(h), static_cast<const char*>(buffer) + done, chunk, &n, &at) || n == 0)
      return Fail(done > 0 ? done : int64_t(-1));
    done += n;
  }
  return done;
}

int64_t FileWriteAt(THandle h, int64_t offset, const void* buffer, int64_t count) {
  const int64_t allowed = AllowedWrite(h, count);
  if (allowed < count) return WriteThenFail(WriteAllAt(h, offset, buffer, allowed));
  return WriteAllAt(h, offset, buffer, count);
}

// The origin values match TSeekOrigin: 1 is current, 2 is end, and anything else is from the
// beginning. Returns the new absolute position.
int64_t FileSeek(THandle h, int64_t offset, int origin) {
  LARGE_INTEGER dist, pos;
  dist.QuadPart = offset;
  DWORD method = origin == 1 ? FILE_CURRENT : (origin == 2 ? FILE_END : FILE_BEGIN);
  if (!::SetFilePointerEx(H(h), dist, &pos, method)) return Fail(int64_t(-1));
  return pos.QuadPart;
}

// SetEndOfFile cuts or extends the file at the file pointer, so the pointer moves to size first
// and is then put back, clamped to the new end. Example: position 500, size 200 leaves the pointer
// at 200. If the first seek fails, nothing is changed.
bool FileSetSize(THandle h, int64_t size) {
  int64_t pos = FileSeek(h, 0, 1);
  if (FileSeek(h, size, 0) < 0) return false;
  // The short-circuit runs Fail only when SetEndOfFile failed, recording its error before the
  // restoring seek can replace it.
  bool ok = ::SetEndOfFile(H(h)) || Fail(false);
  FileSeek(h, pos < size ? pos : size, 0);
  return ok;
}

bool FileFlush(THandle h) { return ::FlushFileBuffers(H(h)) || Fail(false); }
void FileClose(THandle h) {
  // Closing InvalidHandle does nothing, so a failed open can be closed without a check.
  if (h != InvalidHandle) ::CloseHandle(H(h));
}

bool FileLockRange(THandle h, int64_t offset, int64_t length, bool) {
  // LockFile returns at once instead of waiting, so a range already held through another handle
  // fails immediately.
  return ::LockFile(H(h), DWORD(offset), DWORD(offset >> 32), DWORD(length), DWORD(length >> 32)) || Fail(false);
}

bool FileUnlockRange(THandle h, int64_t offset, int64_t length) {
  return ::UnlockFile(H(h), DWORD(offset), DWORD(offset >> 32), DWORD(length), DWORD(length >> 32)) || Fail(false);
}

// A view of a mapping does not grow with its file, and while one is open
// no process can cut the file short: reads stay positioned reads here.
bool FileMapView(THandle, int64_t, TFileView& view) {
  // Mapping is never offered: the view is emptied and false returned, leaving positioned reads as
  // the only path.
  view = {};
  return false;
}

void FileUnmapView(TFileView& view) { view = {}; }

bool FileViewRead(const TFileView&, int64_t, void*, int64_t) { return false; }
bool FileViewCopy(const TFileView&, int64_t, void*, int64_t) { return false; }

// Calls that succeed do not reset this value, so read it only right after a call has reported
// failure.
uint32_t LastError() { return lastError; }

// FormatMessageA returns 0 on failure, which leaves s empty and selects the numeric fallback.
// Trailing CR, LF, spaces and periods are trimmed, so "Access is denied.\r\n" becomes "Access is
// denied".
String SysErrorMessage(uint32_t code) {
  char buf[512];
  DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buf,
                             sizeof buf, nullptr);
  String s(buf, n);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '.')) s.pop_back();
  return s.empty() ? "System error " + std::to_string(code) : s;
}

// Both disk-full codes collapse into one phrase; any other code gets the system's text.
String WriteFailureCause(uint32_t code) {
  switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "disk full";
    case ERROR_FILE_TOO_LARGE: return "file too large";
    default: return SysErrorMessage(code);
  }
}

bool FileExists(const String& name) {
  DWORD a = ::GetFileAttributesA(name.c_str());
  // INVALID_FILE_ATTRIBUTES covers both a missing name and one that cannot be queried; both give
  // false.
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const String& name) {
  DWORD a = ::GetFileAttributesA(name.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateDir(const String& name) { return ::CreateDirectoryA(name.c_str(), nullptr) || Fail(false); }

// Recursion stops at an empty name, an existing folder or a bare drive such as "C:". Parents are
// made first; the parent != dir test ends recursion where ExtractFileDir gives back the same name.
// The final DirectoryExists accepts a folder that appeared meanwhile.
bool ForceDirectories(const String& name) {
  String dir = ExcludeTrailingPathDelimiter(name);
  if (dir.empty() || DirectoryExists(dir) || (dir.size() == 2 && dir[1] == ':')) return true;
  String parent = ExtractFileDir(dir);
  if (parent != dir && !ForceDirectories(parent)) return false;
  return CreateDir(dir) || DirectoryExists(dir);
}

bool RemoveDir(const String& name) { return ::RemoveDirectoryA(name.c_str()) || Fail(false); }
bool RemoveFile(const String& name) { return ::DeleteFileA(name.c_str()) || Fail(false); }
bool RenameFile(const String& from, const String& to) { return ::MoveFileA(from.c_str(), to.c_str()) || Fail(false); }

bool MoveReplacing(const String& from, const String& to) {
  // Unlike RenameFile, replaces an existing target; MOVEFILE_WRITE_THROUGH makes the call return
  // only after the move is flushed to disk.
  return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) || Fail(false);
}

bool MakeSymbolicLink(const String& target, const String& name) {
  // Without the right to make links, developer mode lets a user make them.
  constexpr DWORD kUnprivileged = 0x2;
  // The API takes the link name first and the target second, the reverse of this function's
  // parameters.
  return ::CreateSymbolicLinkA(name.c_str(), target.c_str(), kUnprivileged) || Fail(false);
}

// Names are in the ANSI code page, Windows-1252.
String FileNameFromUtf8(std::string_view utf8, bool* exact) {
  // exact is true only when converting back reproduces the same UTF-8, i.e. no character became
  // '?'. "é" round-trips; a character outside Windows-1252 sets exact to false. exact may be null.
  String name = Utf8ToAnsi(utf8);
  if (exact) *exact = AnsiToUtf8(name) == utf8;
  return name;
}

String FileNameToUtf8(std::string_view name, bool* exact) {
  // Every Windows-1252 byte has a UTF-8 form, so this direction is reported exact.
  if (exact) *exact = true;
  return AnsiToUtf8(name);
}

String RealPath(const String& name) {
  // Opening a folder needs backup semantics; the handle follows links.
  HANDLE h = ::CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return Fail(String());
  char buf[MAX_PATH * 4];
  const DWORD n = ::GetFinalPathNameByHandleA(h, buf, sizeof buf, FILE_NAME_NORMALIZED);
  ::CloseHandle(h);
  // When buf is too small the call returns the size it needs, so n >= sizeof buf means the path
  // did not fit. The handle is already closed on both paths.
  if (n == 0 || n >= sizeof buf) return Fail(String());
  String path(buf, n);
  // "\\?\C:\..." for a drive, "\\?\UNC\server\..." for a share.
  if (path.rfind("\\\\?\\UNC\\", 0) == 0) return "\\" + path.substr(7);
  // "\\?\C:\dir" becomes "C:\dir".
  if (path.rfind("\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

int64_t FileSizeByName(const String& name) {
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!::GetFileAttributesExA(name.c_str(), GetFileExInfoStandard, &d)) return Fail(int64_t(-1));
  return (int64_t(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
}

int32_t FileGetAttr(const String& name) {
  DWORD a = ::GetFileAttributesA(name.c_str());
  return a == INVALID_FILE_ATTRIBUTES ? Fail(int32_t(-1)) : int32_t(a);
}

bool FileSetAttr(const String& name, uint32_t attr) { return ::SetFileAttributesA(name.c_str(), attr) || Fail(false); }

// No permission bits on this side: setting succeeds without doing anything and reading gives -1.
bool FileSetPermissions(const String&, uint32_t) { return true; }
int32_t FileGetPermissions(const String&) { return -1; }

int64_t FileGetModTime(const String& name) {
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!::GetFileAttributesExA(name.c_str(), GetFileExInfoStandard, &d)) return Fail(int64_t(-1));
  return FileTimeToUnix(d.ftLastWriteTime);
}

bool FileGetFacts(const String& name, TFileFacts& facts) {
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!::GetFileAttributesExA(name.c_str(), GetFileExInfoStandard, &d)) return Fail(false);
  // facts is reset only after the query succeeds, so on failure the caller's struct is untouched,
  // and fields not filled below keep their defaults.
  facts = TFileFacts();
  facts.Attr = d.dwFileAttributes;
  facts.ModTime = FileTimeToUnix(d.ftLastWriteTime);
  return true;
}

namespace {

// 100-nanosecond ticks since 1601 as nanoseconds since 1970.
int64_t TicksToNanoseconds(int64_t ticks) { return (ticks - kEpochDelta * 10000000) * 100; }

}  // namespace

// Two queries are needed because ChangeTime comes only from FILE_BASIC_INFO. Volume serial plus
// file index identify the file whatever name it was reached by; times become nanoseconds since
// 1970 in 100 ns steps, so one tick past the epoch gives 100.
bool FileGetVersion(THandle h, TFileVersion& version) {
  const HANDLE file = reinterpret_cast<HANDLE>(h);
  BY_HANDLE_FILE_INFORMATION info;
  FILE_BASIC_INFO basic;
  if (!::GetFileInformationByHandle(file, &info) ||
      !::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic))
    return Fail(false);
  version.Volume = info.dwVolumeSerialNumber;
  version.FileId = uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
  version.Size = int64_t(uint64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow);
  version.WriteTime = TicksToNanoseconds(Ticks(info.ftLastWriteTime));
  version.ChangeTime = TicksToNanoseconds(basic.ChangeTime.QuadPart);
  return true;
}

bool FileGetVersionByName(const String& name, TFileVersion& version) {
  // Opened to read its attributes only: no share mode of anyone else's
  // stands in the way.
  const HANDLE h = ::CreateFileA(name.c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return Fail(false);
  const bool ok = FileGetVersion(reinterpret_cast<THandle>(h), version);
  ::CloseHandle(h);
  return ok;
}

int64_t FileTimeNow() {
  FILETIME ft;
  ::GetSystemTimeAsFileTime(&ft);
  // Same scale as WriteTime and ChangeTime, so the values compare directly.
  return TicksToNanoseconds(Ticks(ft));
}

bool FileSetModTime(const String& name, int64_t unixSeconds) {
  // Only the last-write time changes: the creation and access times are passed as null and kept.
  // Resolution is whole seconds.
  HANDLE h = ::CreateFileA(name.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return Fail(false);
  FILETIME ft = UnixToFileTime(unixSeconds);
  bool ok = ::SetFileTime(h, nullptr, nullptr, &ft) || Fail(false);
  ::CloseHandle(h);
  return ok;
}

String GetCurrentDir() {
  char buf[MAX_PATH * 4];
  DWORD n = ::GetCurrentDirectoryA(sizeof buf, buf);
  // The call returns the size it needs when buf is too small, and 0 on failure; both give an empty
  // string.
  return n > 0 && n < sizeof buf ? String(buf, n) : String();
}

bool SetCurrentDir(const String& dir) { return ::SetCurrentDirectoryA(dir.c_str()) || Fail(false); }

String TempDirectory() {
  char buf[MAX_PATH + 1];
  DWORD n = ::GetTempPathA(sizeof buf, buf);
  return IncludeTrailingPathDelimiter(String(buf, n));
}

String CreateTempFile(const String& dir, const String& prefix) {
  char buf[MAX_PATH + 1];
  // A unique number of 0 makes the system pick the name and create the empty file, so the returned
  // name already exists on disk.
  if (!::GetTempFileNameA(ExcludeTrailingPathDelimiter(dir).c_str(), prefix.c_str(), 0, buf)) return Fail(String());
  return buf;
}

int64_t DiskFree(const String& path) {
  ULARGE_INTEGER avail;
  // avail is what the calling user may use, which can be less than the volume's free space when
  // quotas apply.
  if (!::GetDiskFreeSpaceExA(path.c_str(), &avail, nullptr, nullptr)) return Fail(int64_t(-1));
  return int64_t(avail.QuadPart);
}

struct DirSearch::Impl {
  HANDLE find = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAA data;
  // FindFirstFileA already fills data with the first match, so pending marks an entry held but not
  // yet handed out.
  bool pending = false;
};

DirSearch::DirSearch(const String& pattern) : impl_(new Impl) {
  impl_->find = ::FindFirstFileA(pattern.c_str(), &impl_->data);
  impl_->pending = impl_->find != INVALID_HANDLE_VALUE;
}

DirSearch::~DirSearch() {
  if (impl_->find != INVALID_HANDLE_VALUE) ::FindClose(impl_->find);
  delete impl_;
}

// Fetches the following entry before returning the current one, keeping one entry of look-ahead.
// "." and ".." are skipped, and folders report Size 0. Returns false once none remain, including
// when the pattern matched nothing.
bool DirSearch::Next(TSearchRec& rec) {
  while (impl_->pending) {
    const WIN32_FIND_DATAA& d = impl_->data;
    String name = d.cFileName;
    bool skip = name == "." || name == "..";
    if (!skip) {
      rec.Name = name;
      rec.Attr = d.dwFileAttributes;
      rec.Size = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                     ? 0
                     : (int64_t(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
      rec.ModTime = FileTimeToUnix(d.ftLastWriteTime);
    }
    impl_->pending = ::FindNextFileA(impl_->find, &impl_->data) != 0;
    if (!skip) return true;
  }
  return false;
}

// GetTickCount wraps after about 49.7 days; compare values by unsigned subtraction.
uint32_t TickCount() { return ::GetTickCount(); }
void SleepMs(uint32_t ms) { ::Sleep(ms); }

double ElapsedMs() {
  // The frequency is fixed at boot, so it is read once; static initialisation is thread-safe in
  // C++11.
  static const double msPerTick = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 / double(frequency.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  // Milliseconds since an arbitrary starting point: only differences between two calls mean
  // anything.
  return double(now.QuadPart) * msPerTick;
}

int64_t LocalOffsetSeconds(int64_t unixSeconds) {
  // The conversion applies the zone rules in force on that date, daylight saving included; a UTC+1
  // zone gives 3600. Returns 0 if the conversion fails.
  FILETIME utc = UnixToFileTime(unixSeconds), local;
  SYSTEMTIME st, lt;
  ::FileTimeToSystemTime(&utc, &st);
  if (!::SystemTimeToTzSpecificLocalTime(nullptr, &st, &lt)) return 0;
  ::SystemTimeToFileTime(&lt, &local);
  return FileTimeToUnix(local) - unixSeconds;
}

void RandomBytes(void* buffer, size_t count) {
  // A null algorithm handle with the system-preferred flag draws from the system generator; any
  // failure throws EOSError.
  if (!BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, static_cast<PUCHAR>(buffer), ULONG(count),
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
    throw EOSError("No random source", ::GetLastError());
}

uint32_t CurrentProcessId() { return ::GetCurrentProcessId(); }
uint32_t CurrentThreadId() { return ::GetCurrentThreadId(); }

}  // namespace os
