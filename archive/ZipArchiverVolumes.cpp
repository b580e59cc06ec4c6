/*
 * Names, size limits and case-blind lookup of volumes, and two streams over a volume set.
 * TZAVolumeReader opens every volume once when built to record where each starts, then maps each
 * read position to a volume by binary search and reopens that volume through its opener when it is
 * not the one held. TZAVolumeWriter writes into the current volume until Room() runs out;
 * NextVolume then flushes what is buffered and asks the opener for the next file and its limit.
 * Finish renames the last volume, and Discard goes back to the first volume.
 */
#include "archive/ZipArchiverVolumes.h"

#include <algorithm>
#include <climits>

#include "archive/ZAExcept.h"
#include "platform/OsFiles.h"

// --- Names, limits and labels -----------------------------------------------------------

String ZAVolumeFileName(const String& archiveName, TZASpanningMode mode, bool advancedNaming,
                        bool selfExtracting, bool zipFormat, int volume) {
  const String folder = ExtractFilePath(archiveName);
  const String ext = ExtractFileExt(archiveName);
  const String name = ExtractFileName(archiveName);
  // The name less its extension: "set.zip" gives base "set" and ext ".zip".
  const String base = name.substr(0, name.size() - ext.size());
  if (volume < 0) {
    // The last volume carries the directory and the archive's own name; a
    // self-extracting split set starts with the ".exe" and ends elsewhere.
    if (selfExtracting && mode == smSplitting) return folder + base + (zipFormat ? ".ZIP" : ".ZA");
    return archiveName;
  }
  // Volumes are 0-based here but 1-based in names, padded to three digits: volume 0 gives "001".
  const String number = Format("%.3d", {volume + 1});
  if (mode == smSpanning) {
    const String volumeExt = selfExtracting ? String(".exe") : ext;
    // With advanced naming, volume 1 of "set.zip" is "set_002.zip"; without it, every spanned
    // volume has the same name.
    return advancedNaming ? folder + base + "_" + number + volumeExt : folder + base + volumeExt;
  }
  if (volume == 0 && selfExtracting) return folder + base + ".exe";
  if (advancedNaming) return folder + base + "_" + number + ext;
  // Two-digit numbering: volume 0 of a zip set that is not self-extracting is "set.Z01", and
  // volume 9 is "set.Z10".
  return folder + base + (zipFormat ? ".Z" : ".F") + Format("%.2d", {volume + 1});
}

int64_t ZAVolumeLimit(TZAVolumeSize size, int64_t customSize, int64_t firstVolumeSize,
                      int volume) {
  // Only volume 0 takes firstVolumeSize, and only when it is positive; later volumes use the
  // chosen size.
  if (volume == 0 && firstVolumeSize > 0) return firstVolumeSize;
  switch (size) {
    case vsAutoDetect: return 0;
    // A custom size below 64 KiB is raised to 65536.
    case vsCustom: return std::max<int64_t>(customSize, 65536);
    case vs1_44MB: return 1457664;
    case vs100MB: return 104857600;
    case vs200MB: return 209715200;
    case vs250MB: return 262144000;
    case vs600MB: return 629145600;
    case vs650MB: return 681574400;
    case vs700MB: return 734003200;
    case vs4700MB: return 4928307200;
  }
  // Reached only for a size not listed above, which gets no limit, as auto-detect does.
  return 0;
}

bool ZAHasExeExtension(const String& fileName) {
  return AnsiLowerCase(ExtractFileExt(fileName)).find(".exe") != String::npos;
}

String ZAVolumeLabel(int volume) { return "pkback# " + Format("%.3d", {volume + 1}); }

String ZAExistingFileName(const String& name) {
  // The exact name is tried first; then the folder is scanned for a file, not a directory, whose
  // name matches in any case, and the result keeps that file's own spelling.
  if (os::FileExists(name)) return name;
  const String folder = ExtractFilePath(name);
  const String wanted = ExtractFileName(name);
  os::DirSearch search(folder + "*");
  os::TSearchRec rec;
  while (search.Next(rec))
    if (!(rec.Attr & faDirectory) && AnsiSameText(rec.Name, wanted)) return folder + rec.Name;
  return String();
}

// --- Reading a set as one stream ----------------------------------------------------------

TZAVolumeReader::TZAVolumeReader(TOpener opener, uint32_t lastVolume)
    : opener_(std::move(opener)) {
  // starts_ gains one entry per volume: sizes 100, 0 and 50 give {0, 100, 100, 150}, and Size() is
  // 150.
  starts_.push_back(0);
  for (uint32_t v = 0; v <= lastVolume; ++v) {
    // The previous volume is released before the next one opens, so at most one is open; the last
    // volume stays open as the current one.
    current_.reset();
    current_ = opener_(v);
    currentVolume_ = v;
    starts_.push_back(starts_.back() + current_->Size());
  }
}

TStream& TZAVolumeReader::Volume(uint32_t volume) {
  if (!current_ || currentVolume_ != volume) {
    current_.reset();
    current_ = opener_(volume);
    currentVolume_ = volume;
  }
  return *current_;
}

int64_t TZAVolumeReader::Read(void* buffer, int64_t count) {
  auto* p = static_cast<uint8_t*>(buffer);
  int64_t done = 0;
  while (done < count && position_ < Size()) {
    // The last volume starting at or before the position: empty volumes
    // share their start with the next one.
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), position_);
    // With starts {0, 100, 100, 150} and position 100, upper_bound points at 150, so v is 2 and
    // the empty volume 1 is skipped.
    const uint32_t v = uint32_t(next - starts_.begin() - 1);
    TStream& s = Volume(v);
    s.Seek(position_ - starts_[v], soBeginning);
    // A single read stops at the end of the volume (*next), and the loop goes on in the next one;
    // a read of zero bytes or a failed read ends the loop with a short count.
    const int64_t n = s.Read(p + done, std::min(count - done, *next - position_));
    if (n <= 0) break;
    done += n;
    position_ += n;
  }
  return done;
}

int64_t TZAVolumeReader::Seek(int64_t offset, TSeekOrigin origin) {
  const int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position_ : Size();
  // The position is kept from going below zero but not from going past Size(); there, Read returns
  // 0.
  position_ = std::max<int64_t>(0, base + offset);
  return position_;
}

// --- Writing across volumes -----------------------------------------------------------------

TZAVolumeWriter::TZAVolumeWriter(TOpener opener, bool flushFullVolumes,
                                 const TComponent* archiver, bool buffered)
    : opener_(std::move(opener)), flushFullVolumes_(flushFullVolumes), buffered_(buffered),
      archiver_(archiver) {
  String name;
  // The opener fills limit_ for volume 0, and its name is recorded, so names_ has an entry before
  // any VolumeName() call.
  current_ = opener_(0, limit_, name);
  names_.push_back(name);
}

// What is still buffered goes into its volume; a failure here has nobody
// left to tell, and the set is incomplete whichever way.
TZAVolumeWriter::~TZAVolumeWriter() {
  if (current_ && buffer_.Size() > 0) current_->Write(buffer_.Memory(), buffer_.Size());
}

void TZAVolumeWriter::FlushBuffer() {
  const int64_t n = buffer_.Size();
  if (n == 0) return;
  const bool written = current_->Write(buffer_.Memory(), n) == n;
  // The buffer is cleared even after a short write, so its bytes are gone when the exception is
  // raised.
  buffer_.Clear();
  if (!written) throw ZAWriteFailure(archiver_);
}

// The room left on the volume, less what waits in the buffer for it.
int64_t TZAVolumeWriter::Room() {
  const int64_t held = current_->Position() + buffer_.Size();
  int64_t room = limit_ > 0 ? limit_ - held : INT64_MAX;
  const int64_t free = os::DiskFree(ExtractFilePath(VolumeName()));
  // A negative free space means unknown and leaves only the limit. Example: a limit of 1457664,
  // position 1000000 and 400000 buffered leave a room of 57664.
  if (free >= 0) room = std::min(room, free - buffer_.Size());
  return std::max<int64_t>(room, 0);
}

void TZAVolumeWriter::WriteVolume(const void* data, int64_t count) {
  FlushBuffer();
  if (current_->Write(data, count) != count) throw ZAWriteFailure(archiver_);
}

void TZAVolumeWriter::NextVolume() {
  FlushBuffer();
  if (flushFullVolumes_)
    if (auto* file = dynamic_cast<THandleStream*>(current_.get())) os::FileFlush(file->Handle());
  current_.reset();
  ++volume_;
  String name;
  current_ = opener_(volume_, limit_, name);
  names_.push_back(name);
}

int64_t TZAVolumeWriter::Write(const void* buffer, int64_t count) {
  Write(buffer, count, -1);
  return count;
}

TZAPlace TZAVolumeWriter::Write(const void* data, int64_t count, int64_t keepTogether) {
  const auto* p = static_cast<const uint8_t*>(data);
  TZAPlace place = Here();
  bool placed = false;
  bool freshVolume = false;
  while (count > 0) {
    // Only the first piece of a record kept together needs room for its whole length; after that,
    // one byte of room is enough, so the rest may go on across volumes.
    const int64_t need = !placed && keepTogether > 0 ? std::min(keepTogether, count) : 1;
    const int64_t room = Room();
    if (room < need) {
      // A record that does not fit on an empty volume fits nowhere.
      if (freshVolume) throw EZAException(zeWriteFailed, archiver_);
      NextVolume();
      freshVolume = true;
      continue;
    }
    const int64_t n = std::min(count, room);
    // The place is where the first byte lands, which is on the next volume when the record did not
    // fit.
    if (!placed) place = Here();
    placed = true;
    freshVolume = false;
    if (!buffered_) {
      if (current_->Write(p, n) != n) throw ZAWriteFailure(archiver_);
    } else {
      buffer_.Write(p, n);
      if (buffer_.Size() >= ZAVolumeBufferSize) FlushBuffer();
    }
    p += n;
    count -= n;
  }
  return place;
}

void TZAVolumeWriter::Finish(const String& finalName) {
  FlushBuffer();
  if (VolumeName() == finalName) return;
  current_.reset();
  // Any file that has the final name is deleted before the rename.
  if (os::FileExists(finalName)) os::RemoveFile(finalName);
  if (!os::RenameFile(VolumeName(), finalName))
    throw EZAException::CreateFmt(zeCannotCreateFile, archiver_, {finalName});
  names_.back() = finalName;
  current_ = std::make_unique<TFileStream>(finalName, fmOpenReadWrite | fmShareDenyWrite);
  // The volume is reopened at its end, so further writes append.
  current_->Seek(0, soEnd);
}

void TZAVolumeWriter::Discard(int64_t keep) {
  buffer_.Clear();
  current_.reset();
  // names_[0] is the first volume, which is kept and cut to keep bytes; the files of every later
  // volume are removed.
  for (size_t i = 1; i < names_.size(); ++i) os::RemoveFile(names_[i]);
  names_.resize(1);
  volume_ = 0;
  current_ = std::make_unique<TFileStream>(names_[0], fmOpenReadWrite | fmShareDenyWrite);
  current_->SetSize(keep);
  current_->Seek(keep, soBeginning);
}
