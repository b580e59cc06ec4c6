// zatool: a command-line front end over the archiver component, for people,
// tests, interoperability checks and benchmarks.
//
//   zatool l [-r] ARCHIVE
//   zatool t [-r] [-p PASSWORD] ARCHIVE
//   zatool x [-r] [-p PASSWORD] [-o|-n|-u] -d DIR ARCHIVE [MASK]
//   zatool a [-p PASSWORD] [-m 0-9] [-v SIZE] ARCHIVE FILE...
//   zatool d ARCHIVE NAME...
//   zatool help | --help | --version
//
// -r rebuilds the directory of an archive whose end records are lost from
// its local headers; entries that were cut still fail.
// t decodes every entry and compares its local header with the directory:
// a header that names another file, or gives another method, CRC-32 or
// size, is damage as a failed check is.
// a stores each FILE under its path relative to the folder given: "."
// and ".." give their contents, "../sub" gives "sub/...".
// -v writes a split set of SIZE-byte volumes named ARCHIVE.Z01, .Z02, ...
// and ARCHIVE last; SIZE is in bytes, or in KiB, MiB or GiB with k, m or g
// after it (1.5m is 1572864 bytes).
// x asks before it replaces a file, when it runs on a terminal; -o
// replaces files, -n keeps them, -u replaces those older than their entry.
// Run elsewhere without one of them, it replaces nothing and says so.
// --progress shows bytes and entries done on standard error, as a terminal
// there does without asking.
//
// Messages go to standard error and name the archive, and the entry where
// one is concerned, with "/" separators. The exit status tells what went
// wrong (see TStatus).
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>
#include <vector>

#include "archive/ZipArchiver.h"
#include "archive/ZipArchiverVolumes.h"

namespace {

// Split volumes are numbered in two digits (.Z01 to .Z99).
constexpr int kMaxSplitVolumes = 99;

// Exit statuses, from the least to the most telling: a run that meets
// several kinds of trouble reports the last of them in this order.
enum TStatus {
  stOk = 0,
  stWarning = 7,   // done, with warnings: links that could not be added were left out
  stFailed = 1,    // anything else, a file left as it was included
  stUsage = 2,     // a wrong command line
  stMissing = 5,   // the archive, a volume of it, a file to add or an entry named is not there, or nothing is left to add
  stPassword = 4,  // an entry's password is wrong or was not given
  stDamaged = 3,   // the archive or an entry of it is damaged
  stDiskFull = 6,  // an extracted file or the archive did not fit on the disk
};

int Rank(int status) {
  switch (status) {
    case stOk: return 0;
    case stWarning: return 1;
    case stFailed: return 2;
    case stUsage: return 3;
    case stMissing: return 4;
    case stPassword: return 5;
    case stDamaged: return 6;
    default: return 7;
  }
}

// What an archiver failure says about the archive. A write the system
// refused (systemError, 0 when none) says nothing of it: for want of room
// the disk is full, otherwise (a file size limit) the run failed.
int StatusOf(int nativeError, uint32_t systemError = 0) {
  if (systemError != 0) return os::WriteFailureCause(systemError) == "disk full" ? stDiskFull : stFailed;
  switch (nativeError) {
    case zeDamagedEntry:
    case zeInvalidArchive:
    case zeDamagedArchive:
    case zeNoZip64EndRecord:
    case zeNoVolumeEnd:
    case zeOverlappingEntries:
      return stDamaged;
    case zeArchiveNotFound:
    case zeCannotOpenFile:
      return stMissing;
    default:
      return stFailed;
  }
}

struct CommandLine {
  String command;
  String password;
  String dir;
  int mode = -1;
  int64_t volumeSize = 0;
  bool recover = false;
  bool progress = false;
  TZAOverwriteMode overwrite = omPrompt;
  bool overwriteGiven = false;
  std::vector<String> operands;
};

const char* const kUsage =
    "usage: zatool COMMAND [OPTIONS] ARCHIVE [OPERANDS]\n"
    "  zatool l [-r] ARCHIVE                          list the entries\n"
    "  zatool t [-r] [-p PASSWORD] ARCHIVE            test every entry\n"
    "  zatool x [-r] [-p PASSWORD] [-o|-n|-u] -d DIR ARCHIVE [MASK]  extract below DIR\n"
    "  zatool a [-p PASSWORD] [-m 0-9] [-v SIZE] ARCHIVE FILE...  add files and folders\n"
    "  zatool d ARCHIVE NAME...                       delete entries\n"
    "  zatool help, zatool --help                     this text\n"
    "  zatool --version                               the archiver's version\n"
    "options: -r read an archive whose end records are lost; -p password;\n"
    "         -m compression level; -v split into SIZE-byte volumes (k, m, g: KiB, MiB,\n"
    "         GiB; 65536 bytes at least); -d target folder;\n"
    "         -o replace existing files, -n keep them, -u replace those older than\n"
    "         their entry (without one of these, x asks on a terminal and replaces\n"
    "         nothing elsewhere); --progress show progress on standard error\n"
    "a skips a link that leads nowhere or back into a folder being added, with a\n"
    "         warning that names it; with nothing left to add it writes nothing\n"
    "exit status: 0 done, 1 failed, 2 wrong command line, 3 damaged archive,\n"
    "         4 wrong or missing password, 5 archive, volume, file or entry not found\n"
    "         or nothing to add,\n"
    "         6 disk full (a file or an archive that did not fit is not written, an old\n"
    "         one kept), 7 done with warnings (links left out)\n";

// Text to show whole: a name with a NUL in it is not cut there.
String Printable(const String& text) {
  String shown;
  shown.reserve(text.size());
  for (char c : text) {
    if (c == '\0')
      shown += "\\0";
    else
      shown += c;
  }
  return shown;
}

// Writes text to standard error in one write, so that a message reaches
// whatever reads it, other programs' output beside it included, in one
// piece.
void Tell(const String& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(STDERR_FILENO, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= size_t(n);
  }
}

int Usage() {
  Tell(kUsage);
  return stUsage;
}

// An entry's name as people read it, with "/" separators (the archiver's
// events give it as the system spells a path).
String Shown(const String& name) { return ZAEntryForm(name); }

// Collects what went wrong and reports each thing as it happens, but for
// an encrypted entry that failed as damaged, which waits until its cause
// is known (SayEncryptedDamaged).
class TReport {
 public:
  TReport(const String& archive, const String& password) : archive_(archive), password_(password) {}
  // The exit status, once what was still waiting is said.
  int Status() {
    for (const auto& [entry, text] : waiting_) Say(entry, text, stDamaged);
    waiting_.clear();
    return status_;
  }
  void Note(int status) {
    if (Rank(status) > Rank(status_)) status_ = status;
  }
  // "zatool: ARCHIVE: [ENTRY: ]TEXT".
  void Say(const String& entry, const String& text, int status) {
    Note(status);
    String line = "zatool: " + Printable(archive_) + ": ";
    if (!entry.empty()) line += Printable(Shown(entry)) + ": ";
    Tell(line + Printable(text) + "\n");
  }
  // An entry whose password did not open it: the password is wrong, and so
  // it is for the encrypted entries that failed as damaged.
  void SayPassword(const String& entry) {
    passwordRefused_ = true;
    for (const auto& waiting : waiting_) SayWrongPassword(waiting.first);
    waiting_.clear();
    SayWrongPassword(entry);
  }
  // An encrypted entry whose size or check sum is wrong (text). A wrong
  // password passes the one-byte check before the data once in 256 tries,
  // and its entry then fails as damaged data do: where the password failed
  // the check of another entry, that is this entry's trouble too. Until one
  // does, the entry waits; at the end it is damaged.
  void SayEncryptedDamaged(const String& entry, const String& text) {
    if (passwordRefused_)
      SayWrongPassword(entry);
    else
      waiting_.emplace_back(entry, text);
  }

 private:
  void SayWrongPassword(const String& entry) {
    Say(entry, password_.empty() ? "encrypted, and no password was given (-p PASSWORD)" : "wrong password",
        stPassword);
  }

  String archive_;
  String password_;
  int status_ = stOk;
  bool passwordRefused_ = false;
  std::vector<std::pair<String, String>> waiting_;  // entry, what is wrong with it
};

// What an archiver failure says to a person: its cause, without the
// native code that ends the message for programs (the component has no
// name, so nothing stands in front). A write that failed is told with the
// system's cause (systemError, 0 when unknown). The archiver's own codes
// (57 and up) carry no text of their own: they are worded here, for the
// entry the report names.
String Said(int nativeError, String message, uint32_t systemError = 0) {
  const size_t code = message.rfind(" - Native error: ");
  if (code != String::npos) message.resize(code);
  const String cause = systemError != 0 ? os::WriteFailureCause(systemError) : String();
  switch (nativeError) {
    case zeNameLeavesBase: return "refused: the name leads outside the base folder";
    case zeOverlappingEntries: return "damaged: its data overlap another entry";
    case zeNameNotRepresentable: return "refused: the name cannot be represented in the system's character set";
    case zeLinkLoop: return "a link that leads back into a folder being added";
    case zeNameHasColon: return "refused: ':' names a drive or a stream on this system";
    case zeDamagedEntry:
      if (cause == "disk full") return "Cannot write the extracted file: the disk is full";
      if (!cause.empty()) return "Cannot write the extracted file: " + cause;
      return "damaged: its size or check sum is wrong";
    // The component's advice is for programs that add in several steps.
    case zeVolumeSetUpdate: return "a split archive (a volume set) cannot be updated; write a new one instead";
    case zeWriteFailed:
      if (cause == "disk full") return "Cannot write the archive: the disk is full";
      if (!cause.empty()) return "cannot write the archive: " + cause;
      return message;
    default: return message;
  }
}
String Said(const EZAException& e) { return Said(e.NativeError(), e.Message(), e.SystemError()); }

// An encrypted entry whose data came out wrong, not for want of room or a
// failed write: a wrong password can be its cause (TReport::SayEncryptedDamaged).
bool IsEncryptedDamage(int nativeError, uint32_t systemError, bool encrypted) {
  return encrypted && nativeError == zeDamagedEntry && systemError == 0;
}

// The failure event of an entry runs while the archiver handles the
// exception of that failure: its system error, 0 when there is none.
uint32_t SystemErrorBeingHandled() {
  const std::exception_ptr current = std::current_exception();
  if (!current) return 0;
  try {
    std::rethrow_exception(current);
  } catch (const EZAException& e) {
    return e.SystemError();
  } catch (...) {
    return 0;
  }
}

// A wrong command line says what was wrong, then how it is used.
bool Wrong(const char* what, const String& arg) {
  Tell("zatool: " + String(what) + ": " + Printable(arg) + "\n");
  return false;
}

// A volume size in bytes: a number of bytes, or of KiB, MiB or GiB with
// the suffix k, m or g (either case), as zip reads them; a decimal such
// as 1.5m is taken to the byte below. 0 for what is not a size.
int64_t VolumeSize(const String& text) {
  size_t digits = text.find_first_not_of("0123456789.");
  if (digits == String::npos) digits = text.size();
  const String number = text.substr(0, digits);
  const String unit = AnsiLowerCase(text.substr(digits));
  const double multiplier = unit.empty() ? 1 : unit == "k" ? 1024 : unit == "m" ? 1 << 20 : unit == "g" ? 1 << 30 : 0;
  if (number.empty() || number == "." || number.find('.') != number.rfind('.') || multiplier == 0) return 0;
  const double bytes = std::strtod(number.c_str(), nullptr) * multiplier;
  return bytes < 9e18 ? int64_t(bytes) : 0;
}

bool IsCommand(const String& command) {
  for (const char* known : {"l", "t", "x", "a", "d"})
    if (command == known) return true;
  return false;
}

bool Parse(int argc, char** argv, CommandLine& cl) {
  if (argc < 2) return false;
  cl.command = argv[1];
  // Before its operands: "zatool q" names no archive, but its trouble is the command.
  if (!IsCommand(cl.command)) return Wrong("unknown command", cl.command);
  bool optionsEnd = false;
  for (int i = 2; i < argc; ++i) {
    const String arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
      cl.operands.push_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (arg == "-r") {
      cl.recover = true;
    } else if (arg == "--progress") {
      cl.progress = true;
    } else if (arg == "-o" || arg == "-n" || arg == "-u") {
      if (cl.overwriteGiven) return Wrong("only one of -o, -n and -u", arg);
      cl.overwriteGiven = true;
      cl.overwrite = arg == "-o" ? omAlways : arg == "-n" ? omNever : omIfNewer;
    } else if (arg == "-p" || arg == "-d" || arg == "-v" || arg == "-m") {
      if (!hasValue) return Wrong("option needs a value", arg);
      const String value = argv[++i];
      if (arg == "-p") {
        cl.password = value;
      } else if (arg == "-d") {
        cl.dir = value;
      } else if (arg == "-v") {
        cl.volumeSize = VolumeSize(value);
        if (cl.volumeSize <= 0) return Wrong("not a volume size (bytes, or a number with k, m or g)", value);
      } else {
        if (value.size() != 1 || value[0] < '0' || value[0] > '9')
          return Wrong("compression level must be 0-9", value);
        cl.mode = value[0] - '0';
      }
    } else {
      return Wrong("unknown option", arg);
    }
  }
  if (cl.operands.empty()) return Wrong("no archive named", cl.command);
  return true;
}

String SizeText(uint64_t bytes) {
  if (bytes < 10 * 1024) return Format("%d B", {int64_t(bytes)});
  if (bytes < 10 * 1024 * 1024) return Format("%.1f KiB", {double(bytes) / 1024});
  return Format("%.1f MiB", {double(bytes) / (1024 * 1024)});
}

// Bytes and entries done on standard error: on a terminal, one line that
// each step rewrites whole; elsewhere (--progress into a pipe or a file), a
// line of its own at most once a second, and the last one.
class TProgress {
 public:
  TProgress(bool asked, int entries, uint64_t bytes)
      : on_(Shown(asked)), terminal_(::isatty(STDERR_FILENO)), entries_(entries), bytes_(bytes) {}
  static bool Shown(bool asked) { return asked || ::isatty(STDERR_FILENO); }
  ~TProgress() { Finish(); }
  // Ends the progress line, so that what follows starts on a line of its own.
  void Finish() {
    if (!on_ || !shown_) return;
    if (!terminal_ && pending_) Put(lastLine_);
    if (terminal_) Tell("\n");
    shown_ = false;
  }
  TProgress(const TProgress&) = delete;
  TProgress& operator=(const TProgress&) = delete;

  // The archiver's overall progress, in percent, and its entries' ends.
  void Attach(TZABaseArchiver& zip) {
    if (!on_) return;
    zip.OnOverallProgress = [this](TObject*, double percent, TZAProcessOperation, TZAProgressPhase,
                                   bool&) { Show(percent); };
    zip.OnFileProgress = [this](TObject*, const String&, double, TZAProcessOperation,
                                TZAProgressPhase phase, bool&) {
      if (phase == ppEnd) ++done_;
    };
  }
  void EntryDone(uint64_t bytes) {
    ++done_;
    bytesDone_ += bytes;
    Show(bytes_ ? double(bytesDone_) * 100 / double(bytes_) : 100);
  }

 private:
  void Show(double percent) {
    if (!on_) return;
    const int whole = int(percent);
    if (shown_ && whole == lastPercent_ && done_ == lastDone_) return;
    lastPercent_ = whole;
    lastDone_ = done_;
    shown_ = true;
    const uint64_t bytes = uint64_t(double(bytes_) * percent / 100);
    lastLine_ = Format("%3d%%  %d of %d entries  %s of %s",
                       {whole, done_, entries_, SizeText(bytes), SizeText(bytes_)});
    if (!terminal_) {
      const auto now = std::chrono::steady_clock::now();
      pending_ = now - lastWrite_ < std::chrono::seconds(1);
      if (pending_) return;
      lastWrite_ = now;
      Put(lastLine_);
      return;
    }
    // "\033[K" clears what a longer line before left behind.
    Tell("\r" + lastLine_ + "\033[K");
  }
  void Put(const String& line) {
    Tell(line + "\n");
    pending_ = false;
  }

  bool on_;
  bool terminal_;
  String lastLine_;
  bool pending_ = false;
  std::chrono::steady_clock::time_point lastWrite_{};
  int entries_;
  uint64_t bytes_;
  int done_ = 0;
  uint64_t bytesDone_ = 0;
  bool shown_ = false;
  int lastPercent_ = -1;
  int lastDone_ = -1;
};

// Counts what it is given and keeps nothing: the target of a test.
class TNullStream : public TStream {
 public:
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void*, int64_t count) override {
    size_ += count;
    return count;
  }
  int64_t Seek(int64_t, TSeekOrigin) override { return size_; }

 private:
  int64_t size_ = 0;
};

String MethodName(const TDirItem& item) {
  switch (item.Header.Method) {
    case 0: return "Stored";
    case 8: return "Deflated";
    default: return Format("Method%d", {int(item.Header.Method)});
  }
}

String DosTimeText(const TDirItem& item) {
  const uint16_t d = item.Header.Date, t = item.Header.Time;
  return Format("%.4d-%.2d-%.2d %.2d:%.2d:%.2d", {1980 + (d >> 9), (d >> 5) & 15, d & 31, t >> 11,
                                                  (t >> 5) & 63, (t & 31) * 2});
}

// An archive that is read must be there: opening it would otherwise make a
// new, empty one.
bool ArchiveThere(const CommandLine& cl, TReport& report) {
  if (os::FileExists(cl.operands[0])) return true;
  report.Say("", "no such archive", stMissing);
  return false;
}

int List(TZipArchiver& zip, const CommandLine& cl, TReport& report) {
  if (!ArchiveThere(cl, report)) return report.Status();
  zip.OpenArchiveMode(ZAModeReadOnly);
  for (int i = 0; i < zip.FileCount(); ++i) {
    const TDirItem& item = zip.DirItem(i);
    std::printf("%12llu %12llu %08X %-9s %c %s %08X ", (unsigned long long)item.UncompressedSize,
                (unsigned long long)item.CompressedSize, item.Header.Crc, MethodName(item).c_str(),
                item.IsEncrypted() ? 'E' : '-', DosTimeText(item).c_str(), item.Header.ExternalAttributes);
    std::fputs((Printable(item.Name) + "\n").c_str(), stdout);
  }
  return stOk;
}

// The open archive's bytes as the archiver reads them, a split set as one
// run of its volumes, for the local headers; null for a set spanned over
// disks, which are not all at hand.
std::unique_ptr<TStream> ArchiveBytes(TZipArchiver& zip) {
  const auto open = [](const String& name) -> std::unique_ptr<TStream> {
    return std::make_unique<TFileStream>(name, fmOpenRead | fmShareDenyNone);
  };
  if (zip.SpanningMode() == smNone) return open(zip.FileName());
  if (zip.SpanningMode() != smSplitting) return nullptr;
  // The volumes before the last are numbered; the last is the archive.
  uint32_t last = 0;
  while (last < kMaxSplitVolumes && os::FileExists(zip.VolumeFileNameFor(int(last)))) ++last;
  return std::make_unique<TZAVolumeReader>(
      [&zip, last, open](uint32_t v) { return open(v == last ? zip.FileName() : zip.VolumeFileNameFor(int(v))); },
      last);
}

// What an entry's local header says otherwise than the central directory
// (see ZALocalHeaderMismatch), "" when nothing or when the header cannot be
// read (its entry then fails to decode). Tools that go by the local
// headers would find another file there than the directory names.
String LocalHeaderMismatch(TStream& bytes, const TDirItem& item) {
  uint8_t raw[TZALocalHeader::Size];
  if (!ZAReadAt(bytes, int64_t(item.LocalHeaderOffset), raw, sizeof raw)) return String();
  TZALocalHeader local;
  local.Read(raw);
  if (local.Signature != ZAZipSignatures.Local) return String();
  String nameAndExtra(size_t(local.NameLength) + local.ExtraLength, '\0');
  if (!ZAReadAt(bytes, int64_t(item.LocalHeaderOffset + sizeof raw), nameAndExtra.data(),
                int64_t(nameAndExtra.size())))
    return String();
  const std::string_view both(nameAndExtra);
  return ZALocalHeaderMismatch(item, local, both.substr(0, local.NameLength), both.substr(local.NameLength));
}

int Test(TZipArchiver& zip, const CommandLine& cl, TReport& report) {
  if (!ArchiveThere(cl, report)) return report.Status();
  zip.OpenArchiveMode(ZAModeReadOnly);
  const std::unique_ptr<TStream> archiveBytes = ArchiveBytes(zip);
  uint64_t bytes = 0;
  for (int i = 0; i < zip.FileCount(); ++i) bytes += zip.DirItem(i).UncompressedSize;
  TProgress progress(cl.progress, zip.FileCount(), bytes);
  int failures = 0, files = 0;
  for (int i = 0; i < zip.FileCount(); ++i) {
    const TDirItem& item = zip.DirItem(i);
    files += !item.IsFolder();  // a folder has no data, but its headers are checked
    TNullStream sink;
    try {
      if (!zip.ExtractItemToStream(i, sink)) {
        report.SayPassword(item.Name);
        ++failures;
      } else if (const String mismatch = archiveBytes ? LocalHeaderMismatch(*archiveBytes, item) : String();
                 !mismatch.empty()) {
        report.Say(item.Name, "damaged: its local header gives another " + mismatch + " than the directory",
                   stDamaged);
        ++failures;
      }
    } catch (const EZAException& e) {
      if (IsEncryptedDamage(e.NativeError(), e.SystemError(), item.IsEncrypted()))
        report.SayEncryptedDamaged(item.Name, Said(e));
      else
        report.Say(item.Name, Said(e), StatusOf(e.NativeError(), e.SystemError()));
      ++failures;
    }
    progress.EntryDone(item.IsFolder() ? 0 : item.UncompressedSize);
  }
  progress.Finish();
  const int status = report.Status();
  std::printf("%d entries tested, %d failed\n", files, failures);
  return status;
}

// Whether the file an entry would replace is to be replaced, asked on the
// terminal: yes, no, all (replace every file), none (keep every file), or
// older (replace this and every file older than its entry).
bool AskReplace(TZipArchiver& zip, const String& entryName, const String& target) {
  for (;;) {
    // On a line of its own, over the progress line if there is one.
    Tell("\r\033[Kzatool: replace " + Printable(target) + "? [y]es, [n]o, [A]ll, [N]one, [o]lder only: ");
    char line[64];
    if (!std::fgets(line, sizeof line, stdin)) {
      zip.Options().SetOverwriteMode(omNever);
      return false;
    }
    switch (line[0]) {
      case 'y': return true;
      case 'n': return false;
      case 'A': zip.Options().SetOverwriteMode(omAlways); return true;
      case 'N': zip.Options().SetOverwriteMode(omNever); return false;
      case 'o': {
        zip.Options().SetOverwriteMode(omIfNewer);
        const String name = Shown(entryName);
        for (int i = 0; i < zip.FileCount(); ++i)
          if (zip.DirItem(i).Name == name)
            return zip.DirItem(i).DosDateTime() > ZAUnixToDosDateTime(os::FileGetModTime(target));
        return false;
      }
      default: break;
    }
  }
}

// Extracts everything that MASK (default "*.*") names below DIR. Each entry
// that fails is reported and left out; the run then fails as a whole.
int Extract(TZipArchiver& zip, const CommandLine& cl, TReport& report) {
  if (cl.dir.empty()) {
    Wrong("x needs the folder to extract into", "-d DIR");
    return Usage();
  }
  if (cl.operands.size() > 2) {
    Wrong("x takes one mask after the archive", cl.operands[2]);
    return Usage();
  }
  if (!ArchiveThere(cl, report)) return report.Status();
  zip.SetBaseDir(cl.dir);
  zip.Options().SetOverwriteMode(cl.overwrite);
  const bool interactive = ::isatty(STDIN_FILENO) && ::isatty(STDERR_FILENO);
  zip.OnConfirmOverwrite = [&](TObject*, const String& entryName, String& target, bool& confirm) {
    if (interactive) {
      confirm = AskReplace(zip, entryName, target);
      return;
    }
    confirm = false;
    report.Say(entryName, "exists in the target folder and is left as it is (-o replaces it)", stFailed);
  };
  zip.OnPassword = [&](TObject*, const String& fileName, String&, bool& skipFile) {
    report.SayPassword(fileName);
    skipFile = true;
  };
  std::set<String> encrypted;  // the entries to extract that are, as the events name them
  zip.OnProcessFileFailure = [&](TObject*, const String& fileName, TZAProcessOperation, int native, int,
                                 const String& message, TZAAction& action) {
    const uint32_t systemError = SystemErrorBeingHandled();
    if (IsEncryptedDamage(native, systemError, encrypted.count(fileName) != 0))
      report.SayEncryptedDamaged(fileName, Said(native, message, systemError));
    else
      report.Say(fileName, Said(native, message, systemError), StatusOf(native, systemError));
    action = fxaIgnore;
  };
  zip.OpenArchiveMode(ZAModeReadOnly);
  const String mask = cl.operands.size() == 2 ? cl.operands[1] : String("*.*");
  TZAArchiveItem found;
  int entries = 0;
  uint64_t bytes = 0;
  for (bool more = zip.FindFirstItem(mask, found); more; more = zip.FindNextItem(found)) {
    ++entries;
    if ((found.ExternalFileAttributes & faDirectory) == 0) bytes += uint64_t(found.UncompressedSize);
    if (found.Encrypted) encrypted.insert(ZASystemName(zip.DirItem(found.NextIndex - 1).Name));
  }
  if (zip.FileCount() > 0 && entries == 0) {
    report.Say(mask, "no entry matches", stMissing);
    return report.Status();
  }
  TProgress progress(cl.progress, entries, bytes);
  progress.Attach(zip);
  try {
    zip.ExtractFilesByMask(mask);
  } catch (const EZAException& e) {
    // Entries left out: each one was reported as it failed.
    if (e.NativeError() != zeEntriesLeftOut) throw;
    report.Note(stFailed);
  }
  return report.Status();
}

// Entries new or changed since the archive was opened.
int QueuedCount(TZipArchiver& zip) {
  int n = 0;
  for (int i = 0; i < zip.FileCount(); ++i) n += zip.DirItem(i).Modified;
  return n;
}

// Where a FILE operand's names start. Names are stored relative to the
// folder given, so that extracting the archive gives back the tree that
// was named: "../sub" goes in as "sub/...", ".." and "deep/.." (folders
// with no name of their own) as their contents, and nothing is named by
// the path above it. The climb at the front of the operand, once "x/.."
// pairs are taken out, is the folder the names are relative to; what
// follows is the part that is stored. An absolute operand is stored under
// its path without the root, as before.
struct TAddOperand {
  String base;  // empty: the current folder
  String path;  // relative to base, "." for base itself
};

TAddOperand SplitOperand(const String& operand) {
  if (!operand.empty() && (IsPathDelimiter(operand[0]) || ZAHasDrive(operand)))
    return {"", operand};
  std::vector<String> parts;
  size_t ups = 0;
  size_t i = 0;
  while (i <= operand.size()) {
    size_t j = operand.find_first_of(os::WindowsFileNames ? "/\\" : "/", i);
    if (j == String::npos) j = operand.size();
    const String part = operand.substr(i, j - i);
    if (part == "..") {
      if (parts.size() > ups)
        parts.pop_back();
      else
        parts.push_back(part), ++ups;
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  TAddOperand split;
  for (size_t k = 0; k < ups; ++k) split.base += "../";
  for (size_t k = ups; k < parts.size(); ++k) split.path += (k > ups ? "/" : "") + parts[k];
  if (split.path.empty()) split.path = ".";
  if (!split.base.empty()) split.base = ZAExpandFileName(split.base, os::GetCurrentDir());
  return split;
}

// A file's name as it is given from the current folder, when it lies below it.
String BelowCurrentFolder(const String& fileName) {
  const String here = IncludeTrailingPathDelimiter(os::GetCurrentDir());
  return fileName.compare(0, here.size(), here) == 0 ? fileName.substr(here.size()) : fileName;
}

// What is wrong with the link fileName, for a failure to add it (native):
// empty when it is no link, or the failure is not the link's.
String LinkTrouble(const String& fileName, int native) {
  if (native == zeLinkLoop) return "a link that leads back into a folder being added";
  os::TFileFacts facts;
  if (native == zeCannotOpenFile && os::FileGetFacts(fileName, facts) && facts.IsLink && os::FileGetAttr(fileName) < 0)
    return "a link that leads nowhere";
  return String();
}

int Add(TZipArchiver& zip, const CommandLine& cl, TReport& report) {
  if (cl.operands.size() < 2) return Usage();
  if (cl.mode >= 0) zip.SetCompressionMode(cl.mode);
  if (cl.volumeSize > 0) {
    zip.SetSpanningMode(smSplitting);
    zip.SpanningOptions().SetAdvancedNaming(false);
    zip.SpanningOptions().SetVolumeSize(vsCustom);
    zip.SpanningOptions().SetCustomVolumeSize(cl.volumeSize);
    const int64_t size = zip.SpanningOptions().CustomVolumeSize();
    if (size > cl.volumeSize)
      Tell(Format("zatool: volume size %d bytes is below the smallest; volumes of %d bytes are written\n",
                  {cl.volumeSize, size}));
  }
  String failure, failedFile;
  int failureStatus = stOk;
  zip.OnProcessFileFailure = [&](TObject*, const String& fileName, TZAProcessOperation, int native, int,
                                 const String& message, TZAAction& action) {
    // A link that leads nowhere (or round through other links), or to a
    // folder above it, cannot go in: it is left out, and the run says so.
    const String link = LinkTrouble(fileName, native);
    if (!link.empty()) {
      report.Say(BelowCurrentFolder(fileName), "skipped: " + link, stWarning);
      action = fxaIgnore;
      return;
    }
    const uint32_t systemError = SystemErrorBeingHandled();
    failure = Said(native, message, systemError);
    failedFile = fileName;
    failureStatus = StatusOf(native, systemError);
    action = fxaAbort;
  };
  // A new archive that does not come about leaves nothing behind, and a
  // failed add leaves an old one as it was.
  const bool existed = os::FileExists(cl.operands[0]);
  auto fail = [&](const String& file, const String& message, int status) {
    zip.CancelUpdateMode();
    zip.CloseArchiveFile();
    if (!existed) os::RemoveFile(cl.operands[0]);
    report.Say(file, message, status);
    return report.Status();
  };
  // Nobody changes the disk of a split set: a volume that finds too little
  // room ends the archive as a full disk.
  bool diskFull = false;
  zip.OnDiskFull = [&](TObject*, int, const String&, bool& cancel) {
    diskFull = true;
    cancel = true;
  };
  try {
    zip.OpenArchiveFile();
    for (size_t i = 1; i < cl.operands.size(); ++i) {
      const int queued = QueuedCount(zip);
      const TAddOperand operand = SplitOperand(cl.operands[i]);
      zip.SetBaseDir(operand.base);
      try {
        zip.AddFiles(operand.path);
      } catch (const EZAException& e) {
        // A link named here is left out as one met inside a folder is.
        const String link = LinkTrouble(ZAExpandFileName(operand.path, operand.base), e.NativeError());
        if (link.empty()) throw;
        report.Say(cl.operands[i], "skipped: " + link, stWarning);
        continue;
      }
      if (QueuedCount(zip) == queued) return fail(cl.operands[i], "no file matches", stMissing);
    }
    // Every file named was a link left out: an archive of nothing would
    // stand for files that are not in it.
    if (QueuedCount(zip) == 0) return fail("", "nothing to add; the archive is not written", stMissing);
    // The sizes cost a look at every file: only progress shown needs them.
    uint64_t bytes = 0;
    if (TProgress::Shown(cl.progress))
      for (int i = 0; i < zip.FileCount(); ++i)
        if (zip.DirItem(i).Modified && !zip.DirItem(i).IsFolder())  // a folder has no bytes of its own
          bytes += uint64_t(std::max<int64_t>(os::FileSizeByName(zip.DirItem(i).Source->FileName), 0));
    TProgress progress(cl.progress, QueuedCount(zip), bytes);
    progress.Attach(zip);
    zip.CloseArchiveFile();
  } catch (const EZAException& e) {
    if (e.NativeError() == zeVolumeCancelled && diskFull)
      return fail("", "Cannot write the archive: the disk is full", stDiskFull);
    return fail("", Said(e), StatusOf(e.NativeError(), e.SystemError()));
  }
  if (diskFull) {
    failure = "Cannot write the archive: the disk is full";
    failedFile.clear();
    failureStatus = stDiskFull;
  }
  if (failure.empty()) return report.Status();
  if (!existed) os::RemoveFile(cl.operands[0]);
  report.Say(failedFile, failure, failureStatus);
  return report.Status();
}

// Deletes the entries named NAME... ("/" separators); a name that is not in
// the archive fails the run and changes nothing.
int Delete(TZipArchiver& zip, const CommandLine& cl, TReport& report) {
  if (cl.operands.size() < 2) return Usage();
  if (!ArchiveThere(cl, report)) return report.Status();
  zip.OpenArchiveFile();
  zip.BeginUpdate();
  for (size_t i = 1; i < cl.operands.size(); ++i) {
    int index = -1;
    for (int e = 0; e < zip.FileCount() && index < 0; ++e)
      if (zip.DirItem(e).Name == cl.operands[i]) index = e;
    if (index < 0) {
      zip.CancelUpdateMode();
      report.Say(cl.operands[i], "not in the archive", stMissing);
      return report.Status();
    }
    zip.DeleteItemAt(index);
  }
  zip.CloseArchiveFile();
  return report.Status();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2) {
    const String only = argv[1];
    if (only == "--help" || only == "-h" || only == "help") {
      std::fputs(kUsage, stdout);
      return stOk;
    }
    if (only == "--version") {
      TZipArchiver zip(nullptr);
      String version = zip.CurrentVersion();
      while (!version.empty() && version.back() == ' ') version.pop_back();
      std::printf("zatool %s\n", version.c_str());
      return stOk;
    }
  }
  CommandLine cl;
  if (!Parse(argc, argv, cl)) return Usage();
#ifdef SIGXFSZ
  // Past the file size limit a write fails (EFBIG) instead of ending the
  // process, so that the run says why and leaves no half-written file.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  TZipArchiver zip(nullptr);
  // Zip64 records where the archive needs them, as other zip tools write.
  zip.SetZip64Mode(zmAuto);
  zip.SetFileName(cl.operands[0]);
  zip.SetPassword(cl.password);
  zip.SetRecoverDamagedArchives(cl.recover);
  TReport report(cl.operands[0], cl.password);
  // The volume of a set that could not be opened, which the archiver's
  // failure does not name.
  String failedVolume;
  zip.OnVolumeFailure = [&](TObject*, int, const String& name) { failedVolume = name; };
  try {
    if (cl.command == "l") return List(zip, cl, report);
    if (cl.command == "t") return Test(zip, cl, report);
    if (cl.command == "x") return Extract(zip, cl, report);
    if (cl.command == "a") return Add(zip, cl, report);
    return Delete(zip, cl, report);
  } catch (const EZAException& e) {
    // Without the volume before the last a split set reads as one spanned
    // over disks, which this system has none of: the split volume missing
    // is the first one not there.
    if (e.NativeError() == zeVolumeCancelled && zip.SpanningMode() == smSpanning) {
      for (int v = 0; v < kMaxSplitVolumes; ++v) {
        failedVolume = ZAVolumeFileName(cl.operands[0], smSplitting, false, false, true, v);
        if (!os::FileExists(failedVolume)) break;
      }
    }
    if (e.NativeError() == zeVolumeCancelled && !failedVolume.empty()) {
      if (os::FileExists(failedVolume))
        report.Say("", "cannot open volume " + failedVolume, stFailed);
      else
        report.Say("", "volume " + failedVolume + " is missing", stMissing);
    } else {
      report.Say("", Said(e), StatusOf(e.NativeError(), e.SystemError()));
    }
    return report.Status();
  } catch (const Exception& e) {
    report.Say("", e.Message(), stFailed);
    return report.Status();
  }
}
