// POSIX side of the OS seam. Share modes are not enforced here; byte-range
// locks use open file description locks where available so that two handles
// in one process exclude each other as on Windows.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "OsFiles.h"
#include "Streams.h"

namespace os {

namespace {

thread_local uint32_t lastError = 0;

template <typename T>
T Fail(T value) {
  lastError = uint32_t(errno);
  return value;
}

int AccessFlags(uint32_t mode) {
  switch (mode & 3) {
    case fmOpenWrite: return O_WRONLY;
    case fmOpenReadWrite: return O_RDWR;
    default: return O_RDONLY;
  }
}

// At once: a lock held elsewhere fails the call.
bool LockCommand(THandle h, int type, int64_t offset, int64_t length) {
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = short(type);
  fl.l_whence = SEEK_SET;
  fl.l_start = off_t(offset);
  fl.l_len = off_t(length);
#ifdef F_OFD_SETLK
  const int cmd = F_OFD_SETLK;
#else
  const int cmd = F_SETLK;
#endif
  if (fcntl(int(h), cmd, &fl) == 0) return true;
  // POSIX grants a write lock only through a descriptor open for writing;
  // Windows locks through read-only handles too. A read lock through such a
  // descriptor still keeps every other holder's write lock out, and its
  // holder cannot write anyway.
  if (errno != EBADF || type != F_WRLCK) return Fail(false);
  fl.l_type = F_RDLCK;
  if (fcntl(int(h), cmd, &fl) != 0) return Fail(false);
  return true;
}

// A write that the write hook cut short: what went out, as a full disk
// reports it (-1 when nothing did).
int64_t WriteThenFail(int64_t written) {
  errno = ENOSPC;
  return Fail(written > 0 ? written : int64_t(-1));
}

}  // namespace

// The writes themselves, after the write hook had its say.
static int64_t WriteAll(THandle h, const void* buffer, int64_t count);
static int64_t WriteAllAt(THandle h, int64_t offset, const void* buffer, int64_t count);

THandle FileOpen(const String& name, uint32_t mode) {
  int fd = ::open(name.c_str(), AccessFlags(mode) | O_CLOEXEC);
  if (fd < 0) return Fail(InvalidHandle);
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return Fail(InvalidHandle);
  }
  return fd;
}

THandle FileCreate(const String& name, uint32_t) {
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd < 0 ? Fail(InvalidHandle) : fd;
}

THandle FileCreateNew(const String& name) {
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  return fd < 0 ? Fail(InvalidHandle) : fd;
}

int64_t FileRead(THandle h, void* buffer, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    ssize_t n = ::read(int(h), static_cast<char*>(buffer) + done, size_t(count - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(done > 0 ? done : int64_t(-1));
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

int64_t FileWrite(THandle h, const void* buffer, int64_t count) {
  const int64_t allowed = AllowedWrite(h, count);
  if (allowed < count) return WriteThenFail(WriteAll(h, buffer, allowed));
  return WriteAll(h, buffer, count);
}

static int64_t WriteAll(THandle h, const void* buffer, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    ssize_t n = ::write(int(h), static_cast<const char*>(buffer) + done, size_t(count - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(done > 0 ? done : int64_t(-1));
    }
    done += n;
  }
  return done;
}

int64_t FileReadAt(THandle h, int64_t offset, void* buffer, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    ssize_t n = ::pread(int(h), static_cast<char*>(buffer) + done, size_t(count - done), off_t(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(done > 0 ? done : int64_t(-1));
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

int64_t FileWriteAt(THandle h, int64_t offset, const void* buffer, int64_t count) {
  const int64_t allowed = AllowedWrite(h, count);
  if (allowed < count) return WriteThenFail(WriteAllAt(h, offset, buffer, allowed));
  return WriteAllAt(h, offset, buffer, count);
}

static int64_t WriteAllAt(THandle h, int64_t offset, const void* buffer, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    ssize_t n =
        ::pwrite(int(h), static_cast<const char*>(buffer) + done, size_t(count - done), off_t(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(done > 0 ? done : int64_t(-1));
    }
    done += n;
  }
  return done;
}

int64_t FileSeek(THandle h, int64_t offset, int origin) {
  int whence = origin == 1 ? SEEK_CUR : (origin == 2 ? SEEK_END : SEEK_SET);
  off_t r = ::lseek(int(h), off_t(offset), whence);
  return r < 0 ? Fail(int64_t(-1)) : int64_t(r);
}

bool FileSetSize(THandle h, int64_t size) { return ::ftruncate(int(h), off_t(size)) == 0 || Fail(false); }
bool FileFlush(THandle h) { return ::fsync(int(h)) == 0 || Fail(false); }
void FileClose(THandle h) {
  if (h != InvalidHandle) ::close(int(h));
}

bool FileLockRange(THandle h, int64_t offset, int64_t length, bool readOnly) {
  if (readOnly) return LockCommand(h, F_RDLCK, offset, length);
  return LockCommand(h, F_WRLCK, offset, length);
}
bool FileUnlockRange(THandle h, int64_t offset, int64_t length) { return LockCommand(h, F_UNLCK, offset, length); }

// --- Shared views ---------------------------------------------------------------------

namespace {

// A page of a view past the file's end raises SIGBUS when read. Inside
// FileViewRead the thread's jump leads back out of the copy; any other
// SIGBUS goes where it went before the first view was made.
thread_local sigjmp_buf* viewReadJump = nullptr;
struct sigaction busBefore;

void OnBusError(int signal, siginfo_t* info, void* context) {
  if (sigjmp_buf* jump = viewReadJump) {
    viewReadJump = nullptr;
    siglongjmp(*jump, 1);
  }
  if ((busBefore.sa_flags & SA_SIGINFO) != 0 && busBefore.sa_sigaction) {
    busBefore.sa_sigaction(signal, info, context);
  } else if ((busBefore.sa_flags & SA_SIGINFO) == 0 && busBefore.sa_handler != SIG_DFL &&
             busBefore.sa_handler != SIG_IGN) {
    busBefore.sa_handler(signal);
  } else {
    // The fault comes again on return, now with the system's own action.
    sigaction(SIGBUS, &busBefore, nullptr);
  }
}

void CatchViewFaults() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = OnBusError;
    // Not blocked in the handler: a jump out of it leaves no signal masked.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &busBefore);
  });
}

}  // namespace

bool FileMapView(THandle h, int64_t length, TFileView& view) {
  view = {};
  if (length <= 0 || uint64_t(length) > uint64_t(SIZE_MAX)) return false;
  void* base = ::mmap(nullptr, size_t(length), PROT_READ, MAP_SHARED, int(h), 0);
  if (base == MAP_FAILED) return Fail(false);
  CatchViewFaults();
  view = {static_cast<const uint8_t*>(base), length, int64_t(::sysconf(_SC_PAGESIZE))};
  return true;
}

void FileUnmapView(TFileView& view) {
  if (view.Base) ::munmap(const_cast<uint8_t*>(view.Base), size_t(view.Length));
  view = {};
}

namespace {

// Copies count bytes at offset, then reads the byte at touch (-1: none);
// false when a page of either lies wholly past the file's end.
bool GuardedViewCopy(const TFileView& view, int64_t offset, void* buffer, int64_t count, int64_t touch) {
  sigjmp_buf jump;
  if (sigsetjmp(jump, 0) != 0) return false;
  viewReadJump = &jump;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(buffer, view.Base + offset, size_t(count));
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (touch >= 0) static_cast<void>(*static_cast<const volatile uint8_t*>(view.Base + touch));
  std::atomic_signal_fence(std::memory_order_seq_cst);
  viewReadJump = nullptr;
  return true;
}

bool InsideView(const TFileView& view, int64_t offset, int64_t count) {
  return view.Base && offset >= 0 && count >= 0 && offset <= view.Length && count <= view.Length - offset;
}

}  // namespace

// The page after the copied bytes is touched after the copy: when it still
// holds some of the file then, the file was at least that long after every
// byte was copied, and the bytes are what a positioned read would give.
bool FileViewRead(const TFileView& view, int64_t offset, void* buffer, int64_t count) {
  if (!InsideView(view, offset, count)) return false;
  if (count == 0) return true;
  const int64_t reach = FileViewReach(view, offset, count);
  if (reach >= view.Length) return false;
  return GuardedViewCopy(view, offset, buffer, count, reach);
}

bool FileViewCopy(const TFileView& view, int64_t offset, void* buffer, int64_t count) {
  if (!InsideView(view, offset, count)) return false;
  return count == 0 || GuardedViewCopy(view, offset, buffer, count, -1);
}

uint32_t LastError() { return lastError; }
String SysErrorMessage(uint32_t code) { return std::strerror(int(code)); }

String WriteFailureCause(uint32_t code) {
  switch (int(code)) {
    case ENOSPC:
    case EDQUOT: return "disk full";
    case EFBIG: return "file too large";
    default: return SysErrorMessage(code);
  }
}

bool FileExists(const String& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const String& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDir(const String& name) { return ::mkdir(name.c_str(), 0777) == 0 || Fail(false); }

bool ForceDirectories(const String& name) {
  String dir = ExcludeTrailingPathDelimiter(name);
  if (dir.empty() || DirectoryExists(dir)) return true;
  String parent = ExtractFileDir(dir);
  if (parent != dir && !ForceDirectories(parent)) return false;
  return CreateDir(dir) || DirectoryExists(dir);
}

bool RemoveDir(const String& name) { return ::rmdir(name.c_str()) == 0 || Fail(false); }
bool RemoveFile(const String& name) { return ::unlink(name.c_str()) == 0 || Fail(false); }

bool RenameFile(const String& from, const String& to) {
  if (::access(to.c_str(), F_OK) == 0) {
    errno = EEXIST;
    return Fail(false);
  }
  return ::rename(from.c_str(), to.c_str()) == 0 || Fail(false);
}

bool MoveReplacing(const String& from, const String& to) { return ::rename(from.c_str(), to.c_str()) == 0 || Fail(false); }

bool MakeSymbolicLink(const String& target, const String& name) {
  return ::symlink(target.c_str(), name.c_str()) == 0 || Fail(false);
}

// Names are the locale's bytes, UTF-8: they pass as they are.
String FileNameFromUtf8(std::string_view utf8, bool* exact) {
  if (exact) *exact = WideToUtf8(Utf8ToWide(utf8)) == utf8;
  return String(utf8);
}

String FileNameToUtf8(std::string_view name, bool* exact) { return FileNameFromUtf8(name, exact); }

String RealPath(const String& name) {
  char* resolved = ::realpath(name.c_str(), nullptr);
  if (!resolved) return Fail(String());
  String result(resolved);
  ::free(resolved);
  return result;
}

int64_t FileSizeByName(const String& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 ? int64_t(st.st_size) : Fail(int64_t(-1));
}

namespace {

int32_t AttrOf(const String& name, const struct stat& st) {
  int32_t attr = S_ISDIR(st.st_mode) ? faDirectory : faArchive;
  if (!(st.st_mode & S_IWUSR)) attr |= faReadOnly;
  String base = ExtractFileName(name);
  if (!base.empty() && base[0] == '.') attr |= faHidden;
  return attr;
}

}  // namespace

int32_t FileGetAttr(const String& name) {
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) return Fail(int32_t(-1));
  return AttrOf(name, st);
}

bool FileGetFacts(const String& name, TFileFacts& facts) {
  struct stat st;
  if (::lstat(name.c_str(), &st) != 0) return Fail(false);
  facts = TFileFacts();
  facts.Attr = uint32_t(AttrOf(name, st));
  facts.ModTime = int64_t(st.st_mtime);
  facts.Permissions = int32_t(st.st_mode & 0777);
  if (S_ISLNK(st.st_mode)) {
    facts.IsLink = true;
    // The size a link reports is its text's, on most file systems; one
    // more byte tells a text that grew meanwhile.
    String text(size_t(std::max<off_t>(st.st_size, 255)) + 1, '\0');
    const ssize_t n = ::readlink(name.c_str(), text.data(), text.size());
    if (n < 0 || size_t(n) == text.size()) return Fail(false);
    text.resize(size_t(n));
    facts.LinkText = std::move(text);
  }
  return true;
}

namespace {

int64_t Nanoseconds(const timespec& t) { return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

TFileVersion VersionOf(const struct stat& st) {
  TFileVersion v;
  v.Volume = uint64_t(st.st_dev);
  v.FileId = uint64_t(st.st_ino);
  v.Size = int64_t(st.st_size);
  v.WriteTime = Nanoseconds(st.st_mtim);
  v.ChangeTime = Nanoseconds(st.st_ctim);
  return v;
}

}  // namespace

bool FileGetVersion(THandle h, TFileVersion& version) {
  struct stat st;
  if (::fstat(int(h), &st) != 0) return Fail(false);
  version = VersionOf(st);
  return true;
}

bool FileGetVersionByName(const String& name, TFileVersion& version) {
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) return Fail(false);
  version = VersionOf(st);
  return true;
}

int64_t FileTimeNow() {
  timespec t;
  ::clock_gettime(CLOCK_REALTIME, &t);
  return Nanoseconds(t);
}

bool FileSetAttr(const String& name, uint32_t attr) {
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) return Fail(false);
  mode_t mode = st.st_mode & 07777;
  mode = (attr & faReadOnly) ? mode & ~mode_t(0222) : mode | S_IWUSR;
  return ::chmod(name.c_str(), mode) == 0 || Fail(false);
}

int32_t FileGetPermissions(const String& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 ? int32_t(st.st_mode & 0777) : Fail(int32_t(-1));
}

bool FileSetPermissions(const String& name, uint32_t permissions) {
  return ::chmod(name.c_str(), mode_t(permissions & 0777)) == 0 || Fail(false);
}

int64_t FileGetModTime(const String& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 ? int64_t(st.st_mtime) : Fail(int64_t(-1));
}

bool FileSetModTime(const String& name, int64_t unixSeconds) {
  struct timespec times[2];
  times[0].tv_sec = time_t(unixSeconds);
  times[0].tv_nsec = 0;
  times[1] = times[0];
  return ::utimensat(AT_FDCWD, name.c_str(), times, 0) == 0 || Fail(false);
}

String GetCurrentDir() {
  char buf[4096];
  return ::getcwd(buf, sizeof buf) ? String(buf) : String();
}

bool SetCurrentDir(const String& dir) { return ::chdir(dir.c_str()) == 0 || Fail(false); }

String TempDirectory() {
  const char* t = ::getenv("TMPDIR");
  return IncludeTrailingPathDelimiter(t && *t ? t : "/tmp");
}

String CreateTempFile(const String& dir, const String& prefix) {
  String pattern = IncludeTrailingPathDelimiter(dir) + prefix + "XXXXXX";
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) return Fail(String());
  ::close(fd);
  return pattern;
}

int64_t DiskFree(const String& path) {
  struct statvfs s;
  if (::statvfs(path.c_str(), &s) != 0) return Fail(int64_t(-1));
  return int64_t(s.f_bavail) * int64_t(s.f_frsize);
}

struct DirSearch::Impl {
  DIR* dir = nullptr;
  String folder;
  String mask;
};

DirSearch::DirSearch(const String& pattern) : impl_(new Impl) {
  impl_->folder = ExtractFilePath(pattern);
  impl_->mask = ExtractFileName(pattern);
  impl_->dir = ::opendir(impl_->folder.empty() ? "." : impl_->folder.c_str());
}

DirSearch::~DirSearch() {
  if (impl_->dir) ::closedir(impl_->dir);
  delete impl_;
}

bool DirSearch::Next(TSearchRec& rec) {
  if (!impl_->dir) return false;
  while (dirent* e = ::readdir(impl_->dir)) {
    String name = e->d_name;
    if (name == "." || name == "..") continue;
    // Windows masks: "*.*" matches every name, with or without a dot.
    bool all = impl_->mask == "*.*" || impl_->mask == "*";
    if (!all && ::fnmatch(impl_->mask.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
    struct stat st;
    String full = impl_->folder + name;
    // An entry that is no link has its own facts; a link's are those of
    // what it leads to, and one that leads nowhere is still there, as the
    // link itself.
    const bool plain = ::lstat(full.c_str(), &st) == 0 && !S_ISLNK(st.st_mode);
    if (!plain && ::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0) continue;
    rec.Permissions = plain ? int32_t(st.st_mode & 0777) : -1;
    rec.Name = name;
    rec.Size = S_ISDIR(st.st_mode) ? 0 : int64_t(st.st_size);
    rec.Attr = uint32_t(AttrOf(full, st));
    rec.ModTime = int64_t(st.st_mtime);
    return true;
  }
  return false;
}

uint32_t TickCount() {
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint32_t(uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000);
}

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

double ElapsedMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int64_t LocalOffsetSeconds(int64_t unixSeconds) {
  time_t t = time_t(unixSeconds);
  struct tm local;
  ::localtime_r(&t, &local);
  return int64_t(local.tm_gmtoff);
}

void RandomBytes(void* buffer, size_t count) {
  char* p = static_cast<char*>(buffer);
  while (count > 0) {
    ssize_t n = ::getrandom(p, count, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EOSError("No random source", uint32_t(errno));
    }
    p += n;
    count -= size_t(n);
  }
}

uint32_t CurrentProcessId() { return uint32_t(::getpid()); }
uint32_t CurrentThreadId() { return uint32_t(::syscall(SYS_gettid)); }

}  // namespace os
