// Volume sets and stubs on the component's side: the names of volumes, the
// requests for disks and files behind the prompt interface, the detection
// of a set when an archive is opened, and the stub in front of a new one.
#include "archive/ZAConst.h"
#include "archive/ZipArchiver.h"
#include "archive/ZipArchiverDrives.h"

namespace {

// Enough room on a volume's disk: more than 64 KiB, and the whole limit
// when there is one.
constexpr int64_t kMinimumFreeSpace = 65536;

String FolderOf(const String& fileName) {
  const String folder = ExtractFilePath(fileName);
  return folder.empty() ? String(".") : folder;
}

}  // namespace

bool TZABaseArchiver::SelfExtracting() const {
  return (dir_ && dir_->StubSize > 0) || !sfxStub_.empty() || ZAHasExeExtension(fileName_);
}

String TZABaseArchiver::VolumeFileNameFor(int volume, bool checkExists) const {
  const bool advanced = spanningOptions_.AdvancedNaming();
  const String name =
      ZAVolumeFileName(fileName_, spanningMode_, advanced, SelfExtracting(), zipFormat_, volume);
  if (!checkExists || spanningMode_ != smSpanning || os::FileExists(name)) return name;
  const String other =
      ZAVolumeFileName(fileName_, spanningMode_, !advanced, SelfExtracting(), zipFormat_, volume);
  return os::FileExists(other) ? other : name;
}

// --- Writing a set ----------------------------------------------------------------------------

int64_t TZABaseArchiver::VolumeLimit(int volume) const {
  return ZAVolumeLimit(spanningOptions_.VolumeSize(), spanningOptions_.CustomVolumeSize(),
                       spanningOptions_.FirstVolumeSize(), volume);
}

std::unique_ptr<TStream> TZABaseArchiver::OpenVolume(const TZAVolumeNumberInfo& info) {
  std::unique_ptr<TStream> file =
      openMode_ == ZAModeCreate ? CreateVolume(info) : OpenVolumeForReading(info);
  currentVolume_ = info;
  return file;
}

std::unique_ptr<TStream> TZABaseArchiver::CreateVolume(const TZAVolumeNumberInfo& info) {
  const int volume = std::max(info.VolumeNumber, 0);
  const int64_t limit = VolumeLimit(volume);
  String name;
  for (;;) {
    name = VolumeFileNameFor(volume);
    bool cancel = false;
    DoRequestBlankVolume(volume + 1, name, cancel);
    if (cancel) throw EZAException(zeVolumeCancelled, this);
    const int64_t free = os::DiskFree(FolderOf(name));
    if (free < 0 || (free > kMinimumFreeSpace && (limit == 0 || free >= limit))) break;
    DoDiskFull(volume + 1, name, limit, free, cancel);
    if (cancel) throw EZAException(zeVolumeCancelled, this);
  }
  std::unique_ptr<TStream> file;
  try {
    file = std::make_unique<TFileStream>(name, fmCreate);
  } catch (const EStreamError&) {
    throw EZAException::CreateFmt(zeCannotCreateFile, this, {name});
  }
  // Only a disk of its own gets a label; a fixed drive keeps its name.
  if (spanningMode_ == smSpanning && ZAIsRemovableDrive(name))
    ZASetVolumeLabel(name, ZAVolumeLabel(volume));
  volumeFileName_ = name;
  return file;
}

void TZABaseArchiver::WriteStub() {
  std::unique_ptr<TFileStream> stub;
  try {
    stub = std::make_unique<TFileStream>(sfxStub_, fmOpenRead | fmShareDenyWrite);
  } catch (const EStreamError&) {
    throw EZAException::CreateFmt(zeCannotOpenFile, this, {sfxStub_});
  }
  const int64_t firstLimit = VolumeLimit(0);
  if (volumes_ && firstLimit > 0 && stub->Size() > firstLimit) throw EZAException(zeStubTooLarge, this);
  dir_->WriteSfxStub(*stream_, *stub);
}

// --- Reading a set ----------------------------------------------------------------------------

// Called with the last volume open and its end record read, when it tells
// of volumes before it. Split volumes are numbered files beside the last
// one: the one before the last is looked for under the current naming,
// then under the other; without it the set is spanned over disks. Returns
// false when the file cannot be part of a set.
bool TZABaseArchiver::DetectVolumeMode(uint32_t lastVolume) {
  const bool advanced = spanningOptions_.AdvancedNaming();
  for (bool naming : {advanced, !advanced}) {
    const String name = ZAVolumeFileName(fileName_, smSplitting, naming, SelfExtracting(), zipFormat_,
                                         int(lastVolume - 1));
    if (!ZAExistingFileName(name).empty()) {
      spanningMode_ = smSplitting;
      spanningOptions_.SetAdvancedNaming(naming);
      return true;
    }
  }
  if (ZAHasExeExtension(fileName_)) return false;
  spanningMode_ = smSpanning;
  return true;
}

std::unique_ptr<TStream> TZABaseArchiver::OpenVolumeForReading(const TZAVolumeNumberInfo& info) {
  const bool last = info.IsLast();
  const int number = last ? -1 : info.VolumeNumber;
  // The current volume is opened again without a request.
  if (info.SameVolume(currentVolume_) && !volumeFileName_.empty()) {
    try {
      return std::make_unique<TFileStream>(volumeFileName_, fmOpenRead | fmShareDenyNone);
    } catch (const EStreamError&) {
    }
  }
  // The disk of a spanned volume may go into the drive only at the request:
  // which naming its file has is looked up once the request is answered,
  // unless the handler named the file itself.
  const String computed = VolumeFileNameFor(number);
  String name = computed;
  bool cancel = false;
  if (last)
    DoRequestLastVolume(name, cancel);
  else if (info.VolumeNumber == 0)
    DoRequestFirstVolume(name, cancel);
  else
    DoRequestMiddleVolume(info.VolumeNumber + 1, name, cancel);
  if (name == computed) name = VolumeFileNameFor(number, true);
  const String existing = cancel ? String() : ZAExistingFileName(name);
  if (!existing.empty()) {
    try {
      auto file = std::make_unique<TFileStream>(existing, fmOpenRead | fmShareDenyNone);
      volumeFileName_ = existing;
      return file;
    } catch (const EStreamError&) {
    }
  }
  DoVolumeFailure(number, name);
  throw EZAException(zeVolumeCancelled, this);
}

int64_t TZABaseArchiver::WriteAcrossVolumes(const void* buffer, int64_t count, TStream* bufferStream,
                                            int64_t keepTogether, TZAVolumeNumberInfo& info, TStream*& stream) {
  if (!volumes_) {
    // No volume mode: the bytes go at once, into the buffer stream when
    // there is one.
    TStream* target = bufferStream ? bufferStream : stream;
    return target->Write(buffer, count);
  }
  if (!bufferStream) {
    // The writer of the set keeps the room of each volume, the records
    // that must stay on one, and the buffer of a spanned floppy set; a
    // short write raises there.
    volumes_->Write(buffer, count, keepTogether);
  } else {
    // The bytes wait in the buffer stream, as much as the volume has room
    // for besides what already waits there; when the rest does not fit,
    // what waits goes into the volume and the next volume is taken. A
    // record kept together that does not fit on an empty volume fits
    // nowhere.
    const auto* p = static_cast<const uint8_t*>(buffer);
    bool placed = false;
    bool freshVolume = false;
    int64_t left = count;
    while (left > 0) {
      const int64_t need = !placed && keepTogether > 0 ? std::min(keepTogether, left) : 1;
      const int64_t room = volumes_->Room() - bufferStream->Size();
      if (room < need) {
        if (freshVolume) throw EZAException(zeWriteFailed, this);
        std::vector<uint8_t> waiting(size_t(bufferStream->Size()));
        bufferStream->Seek(0, soBeginning);
        if (bufferStream->Read(waiting.data(), int64_t(waiting.size())) != int64_t(waiting.size()))
          throw EZAException(zeWriteFailed, this);
        volumes_->WriteVolume(waiting.data(), int64_t(waiting.size()));
        bufferStream->SetSize(0);
        bufferStream->Seek(0, soBeginning);
        volumes_->NextVolume();
        freshVolume = true;
        continue;
      }
      const int64_t n = std::min(left, room);
      if (bufferStream->Write(p, n) != n) throw EZAException(zeWriteFailed, this);
      placed = true;
      freshVolume = false;
      p += n;
      left -= n;
    }
  }
  info.LastVolumeNumber = -1;
  if (volumes_->VolumeNumber() == 0)
    info.SetFirst();
  else
    info.SetVolume(int(volumes_->VolumeNumber()));
  stream = volumes_;
  return count;
}

void TZABaseArchiver::WriteChecked(const void* buffer, int64_t count, TStream* bufferStream,
                                   int64_t keepTogether, TZAVolumeNumberInfo& info, TStream*& stream) {
  if (WriteAcrossVolumes(buffer, count, bufferStream, keepTogether, info, stream) != count)
    throw EZAException(zeWriteFailed, this);
}

void TZABaseArchiver::CopyToVolumes(TStream& source, TStream*& stream, bool withProgress, TStream* bufferStream,
                                    int64_t keepTogether, int64_t count, bool& cancel,
                                    TZAVolumeNumberInfo& info) {
  constexpr int64_t kChunk = 1000000;
  const int64_t total = count;
  cancel = false;
  const auto tell = [&](TZAProgressPhase phase) {
    if (withProgress) DoCopyTempFileProgress(total > 0 ? double(total - count) * 100 / double(total) : 100, phase, cancel);
    return cancel;
  };
  if (tell(ppStart)) return;
  // The bytes kept together go in the first piece.
  int64_t piece = std::max(keepTogether, std::min(count, kChunk));
  std::vector<uint8_t> buf(size_t(std::max<int64_t>(piece, 0)));
  for (bool first = true; count > 0; first = false) {
    const int64_t n = std::min(count, piece);
    if (source.Read(buf.data(), n) != n) throw EZAException(zeWriteFailed, this);
    WriteChecked(buf.data(), n, bufferStream, first ? keepTogether : -1, info, stream);
    count -= n;
    piece = std::min(count, kChunk);
    if (count > 0 && tell(ppProcess)) return;
  }
  tell(ppEnd);
}

int64_t TZABaseArchiver::ReadAcrossVolumes(void* buffer, int64_t count) {
  CheckActive();
  // The stream of a volume set is its reader, which goes on at position 0
  // of the next volume when a read reaches the end of one.
  return stream_->Read(buffer, count);
}

// Replaces the stream of the last volume by one that reads the whole set,
// and reads its directory.
void TZABaseArchiver::OpenVolumeSet(uint32_t lastVolume) {
  if (!DetectVolumeMode(lastVolume)) {
    dir_->ReadDirectory(*stream_, true);  // a lone file claiming other volumes: 45
    return;
  }
  stream_.reset();
  auto reader = std::make_unique<TZAVolumeReader>(
      [this, lastVolume](uint32_t v) {
        TZAVolumeNumberInfo info;
        info.LastVolumeNumber = int(lastVolume);
        if (v == lastVolume)
          info.SetLast();
        else if (v == 0)
          info.SetFirst();
        else
          info.SetVolume(int(v));
        return OpenVolume(info);
      },
      lastVolume);
  const std::vector<int64_t> starts = reader->Starts();
  stream_ = std::move(reader);
  volumeSet_ = true;
  dir_->ReadDirectory(*stream_, dir_->FindEndRecord(*stream_), starts);
}

// --- Requests without a handler -------------------------------------------------------------

void TZABaseArchiver::DoRequestBlankVolume(int volumeNumber, String& volumeFileName,
                                           bool& cancel) {
  cancel = false;
  if (OnRequestBlankVolume)
    OnRequestBlankVolume(this, volumeNumber, volumeFileName, cancel);
  else if (spanningMode_ == smSpanning)
    cancel = !Prompts().Confirm(Format(SZARequestBlankVolume, {volumeNumber}));
}

void TZABaseArchiver::DoRequestFirstVolume(String& volumeFileName, bool& cancel) {
  cancel = false;
  if (OnRequestFirstVolume)
    OnRequestFirstVolume(this, volumeFileName, cancel);
  else if (spanningMode_ == smSpanning)
    cancel = !Prompts().Confirm(SZARequestFirstVolume);
}

void TZABaseArchiver::DoRequestLastVolume(String& volumeFileName, bool& cancel) {
  cancel = false;
  if (OnRequestLastVolume) {
    OnRequestLastVolume(this, volumeFileName, cancel);
    return;
  }
  if (spanningMode_ != smSpanning) return;
  cancel = !Prompts().Confirm(SZARequestLastVolume);
  while (!cancel && ZAExistingFileName(volumeFileName).empty())
    cancel = !Prompts().Confirm(Format(SZALastVolumeNotFound, {volumeFileName}));
}

void TZABaseArchiver::DoRequestMiddleVolume(int volumeNumber, String& volumeFileName,
                                            bool& cancel) {
  cancel = false;
  if (OnRequestMiddleVolume)
    OnRequestMiddleVolume(this, volumeNumber, volumeFileName, cancel);
  else if (spanningMode_ == smSpanning)
    cancel = !Prompts().Confirm(Format(SZARequestMiddleVolume, {volumeNumber}));
}

void TZABaseArchiver::DoVolumeFailure(int volumeNumber, const String& volumeFileName) {
  if (OnVolumeFailure) OnVolumeFailure(this, volumeNumber, volumeFileName);
}

void TZABaseArchiver::DoDiskFull(int volumeNumber, const String& volumeFileName,
                                 int64_t required, int64_t available, bool& cancel) {
  cancel = spanningMode_ != smSpanning;
  if (OnDiskFull)
    OnDiskFull(this, volumeNumber, volumeFileName, cancel);
  else if (spanningMode_ == smSpanning)
    cancel = !Prompts().Confirm(Format(SZADiskFull, {required, available}));
}
