// Writing one entry, a step of the commit (ZipArchiverCommit.cpp): its
// local header, name and Zip64 extra, then its data encoded.
//
// The header goes first with the sizes still unknown and is written again
// once the data are in. A volume set cannot seek back across volumes, so
// there the entry is written into a temporary file first and then copied to
// the volumes, its header kept on one volume.
#include <cstring>

#include "archive/ZipArchiver.h"
#include "platform/Threads.h"

namespace {

uint32_t ShareModeFlags(TZAFileShareMode mode) {
  static const uint32_t kFlags[] = {fmShareCompat, fmShareExclusive, fmShareDenyWrite,
                                    fmShareDenyRead, fmShareDenyNone};
  return kFlags[mode];
}

// A source near 4 GiB may grow past it once compressed or encrypted; such
// entries reserve their Zip64 extra field up front.
bool MayNeedZip64Sizes(int64_t size) {
  return uint64_t(size) + uint64_t(size) / 256 + (1u << 20) >= ZAMax32;
}

}  // namespace

// How source files are opened: for reading, with the share mode of the
// options.
uint32_t TZABaseArchiver::SourceOpenMode() const { return fmOpenRead | ShareModeFlags(options_.ShareMode()); }

void TZABaseArchiver::AddEntry(TDirItem& item, TZAOutput& out) {
  DoFileProgress(item.Source->FileName, 0, item.Operation, ppStart, cancel_);
  if (cancel_) return;
  if (WriteWholeAhead(item, out)) {
    if (!cancel_) DoFileProgress(item.Source->FileName, 100, item.Operation, ppEnd, cancel_);
    return;
  }

  std::shared_ptr<TStream> source;
  if (item.Source->Stream) {
    source = item.Source->Stream;
    source->Seek(item.Source->Start, soBeginning);
  } else if (!item.IsFolder()) {
    try {
      source = std::make_unique<TFileStream>(item.Source->FileName, SourceOpenMode());
    } catch (const EStreamError&) {
      throw EZAException(zeCannotOpenFile, this, {item.Source->FileName});
    }
  }
  // Whatever happens, a stream handed in is where it was.
  struct TRestore {
    TDirItem& item;
    ~TRestore() {
      if (item.Source->Stream) item.Source->Stream->Seek(item.Source->Start, soBeginning);
    }
  } restore{item};
  const int64_t sourceSize = source ? source->Size() - (item.Source->Stream ? item.Source->Start : 0) : 0;
  // An offset past 4 GiB needs the Zip64 extra as much as a big size does.
  const bool bigOffset = uint64_t(out.Here().Position) >= ZAMax32;
  item.NeedsZip64 = bigOffset || MayNeedZip64Sizes(sourceSize) || zip64Mode_ == zmAlways;
  if (item.NeedsZip64 && zip64Mode_ == zmDisabled)
    throw EZAException(zeZip64Disabled, this, {item.Source->FileName});

  TMemoryStream none;
  TStream& from = source ? static_cast<TStream&>(*source) : none;
  if (!volumes_) {
    const TZAPlace place = out.Here();
    WriteEntry(item, from, sourceSize, source != nullptr, *stream_);
    item.LocalHeaderOffset = uint64_t(place.Position);
    item.DiskNumberStart = 0;
  } else {
    TZATempFile temp(tempDir_, this);
    WriteEntry(item, from, sourceSize, source != nullptr, temp.Stream());
    if (cancel_) return;
    const int64_t headerSize =
        int64_t(TZALocalHeader::Size + item.StoredName.size()) +
        (item.NeedsZip64 ? int64_t(ZAZip64LocalExtraSize) : 0);
    const TZAPlace place =
        ZACopyToOutput(temp.Stream(), 0, temp.Stream().Size(), out, headerSize, this,
                       [this](double progress, TZAProgressPhase phase) {
                         DoCopyTempFileProgress(progress, phase, cancel_);
                         return cancel_;
                       });
    item.LocalHeaderOffset = uint64_t(place.Position);
    item.DiskNumberStart = place.Volume;
  }
  if (cancel_) return;
  DoFileProgress(item.Source->FileName, 100, item.Operation, ppEnd, cancel_);
}

// Settles the header fields of item that do not depend on its data, and
// gives its local header with the name and room for the Zip64 extra.
std::vector<uint8_t> TZABaseArchiver::StartLocalHeader(TDirItem& item, int64_t sourceSize,
                                                       TZALocalHeader& local) {
  TZACentralHeader& h = item.Header;
  if (item.NeedsZip64) h.VersionNeeded = ZAVersionZip64;
  h.VersionMadeBy = ZAVersionMadeBy(h.VersionNeeded);
  if (sourceSize == 0 || item.Source->CompressionMode == 0) h.Method = 0;
  if (item.Source->Password.empty() || item.IsFolder())
    h.Flags &= uint16_t(~ZAFlagEncrypted);
  else
    h.Flags |= ZAFlagEncrypted;
  if (item.StoredName.empty())
    item.StoredName = dir_->EncodeName(item.Name, h.Flags, h.VersionMadeBy);
  const String& name = item.StoredName;
  local = TZALocalHeader();
  local.Signature = Signatures().Local;
  local.VersionNeeded = h.VersionNeeded;
  local.Flags = h.Flags;
  local.Method = h.Method;
  local.Time = h.Time;
  local.Date = h.Date;
  local.NameLength = uint16_t(name.size());
  local.ExtraLength = item.NeedsZip64 ? uint16_t(ZAZip64LocalExtraSize) : 0;
  std::vector<uint8_t> head(TZALocalHeader::Size + name.size() + local.ExtraLength);
  local.Write(head.data());
  std::memcpy(head.data() + TZALocalHeader::Size, name.data(), name.size());
  return head;
}

// Puts the CRC-32 and sizes of item's data into it and its local header.
void TZABaseArchiver::FinishLocalHeader(TDirItem& item, int64_t sourceSize, uint64_t compressedSize,
                                        uint32_t crc, TZALocalHeader& local, std::vector<uint8_t>& head) {
  if (!item.NeedsZip64 && compressedSize >= ZAMax32)
    throw EZAException(zeZip64Size, this, {item.Source->FileName});
  TZACentralHeader& h = item.Header;
  h.Crc = crc;
  item.CompressedSize = compressedSize;
  item.UncompressedSize = uint64_t(sourceSize);
  local.Flags = h.Flags;
  local.Method = h.Method;
  local.Crc = crc;
  local.CompressedSize = item.NeedsZip64 ? ZAMax32 : uint32_t(compressedSize);
  local.UncompressedSize = item.NeedsZip64 ? ZAMax32 : uint32_t(sourceSize);
  local.Write(head.data());
  if (item.NeedsZip64)
    ZAWriteZip64LocalExtra(head.data() + TZALocalHeader::Size + item.StoredName.size(),
                           item.UncompressedSize, compressedSize);
}

// Writes the local header, name, Zip64 extra and data of item at the
// target's position, and fills in the item's CRC-32 and sizes.
void TZABaseArchiver::WriteEntry(TDirItem& item, TStream& source, int64_t sourceSize,
                                 bool hasSource, TStream& target) {
  TZACentralHeader& h = item.Header;
  TZALocalHeader local;
  std::vector<uint8_t> head = StartLocalHeader(item, sourceSize, local);
  // An empty file under a password still gets its encryption header, as
  // other zip tools write it: without one, any password would open it.
  const bool encrypted = (h.Flags & ZAFlagEncrypted) != 0;
  if (!hasSource || (sourceSize == 0 && !encrypted)) {
    // Nothing follows the header (a folder, an empty file): it goes out
    // once, complete, with no going back to it.
    h.Flags &= uint16_t(~ZAFlagEncrypted);
    FinishLocalHeader(item, sourceSize, 0, 0, local, head);
    if (target.Write(head.data(), int64_t(head.size())) != int64_t(head.size())) throw ZAWriteFailure(this);
    return;
  }
  const int64_t headerAt = target.Position();
  if (target.Write(head.data(), int64_t(head.size())) != int64_t(head.size())) throw ZAWriteFailure(this);

  uint64_t compressedSize = 0;
  uint32_t crc = 0;
  const int64_t dataAt = target.Position();
  if (!WriteCompressedAhead(item, sourceSize, target, compressedSize, crc))
    EncodeData(item, source, sourceSize, target, compressedSize, crc);
  if (cancel_) return;
  // Data that deflate makes larger (already compressed, or random) are
  // stored instead, as they come.
  const uint64_t header = encrypted ? ZAEncryptionHeaderSize : 0;
  if (h.Method == 8 && compressedSize >= uint64_t(sourceSize) + header) {
    h.Method = 0;
    target.Seek(dataAt, soBeginning);
    target.SetSize(dataAt);
    source.Seek(0, soBeginning);
    compressedSize = 0;
    EncodeData(item, source, sourceSize, target, compressedSize, crc);
    if (cancel_) return;
  }
  FinishLocalHeader(item, sourceSize, compressedSize, crc, local, head);
  const int64_t end = target.Position();
  target.Seek(headerAt, soBeginning);
  if (target.Write(head.data(), int64_t(head.size())) != int64_t(head.size())) throw ZAWriteFailure(this);
  target.Seek(end, soBeginning);
}

// An entry of a single-file archive whose source the workers compressed
// ahead in one piece: its header knows the sizes and CRC-32 before it goes
// out, in one write with the data, and the source is not opened again.
// False when there is no such piece (the entry is then written as usual).
bool TZABaseArchiver::WriteWholeAhead(TDirItem& item, TZAOutput& out) {
  if (volumes_ || !deflateAhead_ || item.IsFolder() || item.Source->Stream || !item.Source->Password.empty() ||
      item.Source->CompressionMode == 0 || item.Header.Method != 8)
    return false;
  TZADeflateAhead::TResult ahead;
  if (!deflateAhead_->TakeWhole(item.Source->FileName, ahead) ||
      !TZADeflateAhead::Unchanged(item.Source->FileName, ahead, SourceOpenMode()))
    return false;
  const TZAPlace place = out.Here();
  item.NeedsZip64 = uint64_t(place.Position) >= ZAMax32 || zip64Mode_ == zmAlways;
  if (item.NeedsZip64 && zip64Mode_ == zmDisabled)
    throw EZAException(zeZip64Disabled, this, {item.Source->FileName});
  DoFileProgress(item.Source->FileName, 0, item.Operation, ppProcess, cancel_);
  if (!cancel_) FireOverallFromFile(0);
  if (cancel_) return true;
  TZALocalHeader local;
  std::vector<uint8_t> entry = StartLocalHeader(item, ahead.SourceSize, local);
  if (ahead.Stored) item.Header.Method = 0;
  FinishLocalHeader(item, ahead.SourceSize, ahead.Data.size(), ahead.Crc, local, entry);
  entry.insert(entry.end(), ahead.Data.begin(), ahead.Data.end());
  if (stream_->Write(entry.data(), int64_t(entry.size())) != int64_t(entry.size())) throw ZAWriteFailure(this);
  item.LocalHeaderOffset = uint64_t(place.Position);
  item.DiskNumberStart = 0;
  return true;
}

void TZABaseArchiver::EncodeData(TDirItem& item, TStream& source, int64_t sourceSize,
                                 TStream& target, uint64_t& compressedSize, uint32_t& crc) {
  const int mode = item.Source->CompressionMode;
  const bool encrypt = !item.Source->Password.empty();
  std::vector<uint8_t> block(std::min<size_t>(ZABlockSizeForMode(mode), size_t(sourceSize)));
  std::vector<uint8_t> out;
  auto write = [&](const uint8_t* data, size_t count) {
    if (target.Write(data, int64_t(count)) != int64_t(count)) throw ZAWriteFailure(this);
    compressedSize += count;
  };

  uint32_t running = ZACrcStart;
  TZAKeys keys;
  if (encrypt) {
    // The header carries the CRC, so it is computed in a pass of its own.
    for (int64_t left = sourceSize; left > 0;) {
      const int64_t n = source.Read(block.data(), std::min<int64_t>(left, int64_t(block.size())));
      if (n <= 0) break;
      running = UpdateCrc32(running, block.data(), size_t(n));
      left -= n;
    }
    source.Seek(0, soBeginning);
    uint8_t header[ZAEncryptionHeaderSize];
    MakeEncryptionHeader(header, item.Source->Password, ZACrcFinal(running), keys);
    write(header, sizeof header);
  }

  std::unique_ptr<TZADeflater> deflater;
  if (item.Header.Method == 8) deflater = std::make_unique<TZADeflater>(mode);
  // Each block is read behind the end of the one before, whose last bytes
  // it may refer back to (see TZADeflater).
  const size_t blockSize = block.size();
  if (deflater) block.resize(ZADeflateDictionaryBytes + blockSize);
  size_t back = 0;
  int64_t done = 0;
  while (done < sourceSize) {
    const double fraction = double(done) / double(sourceSize);
    DoFileProgress(item.Source->FileName, fraction * 100, item.Operation, ppProcess, cancel_);
    if (!cancel_) FireOverallFromFile(fraction);
    if (cancel_) return;
    uint8_t* read = deflater ? block.data() + ZADeflateDictionaryBytes : block.data();
    const int64_t n = source.Read(read, std::min<int64_t>(sourceSize - done, int64_t(blockSize)));
    if (n <= 0) break;
    done += n;
    if (!encrypt) running = UpdateCrc32(running, read, size_t(n));
    const uint8_t* data = read;
    size_t count = size_t(n);
    if (deflater) {
      deflater->DeflateBlock(read, size_t(n), done == sourceSize, out, read - back, back);
      data = out.data();
      count = out.size();
      // The next block's look-back: this block's end, after what is kept
      // of the ones before.
      const size_t keep = std::min(ZADeflateDictionaryBytes, back + size_t(n));
      std::memmove(block.data() + ZADeflateDictionaryBytes - keep, read + n - keep, keep);
      back = keep;
    } else if (encrypt) {
      out.assign(read, read + n);
      data = out.data();
    }
    if (encrypt) EncryptBuffer(const_cast<uint8_t*>(data), count, keys);
    write(data, count);
  }
  if (done < sourceSize) throw EZAException(zeShortSource, this, {sourceSize, done});
  crc = ZACrcFinal(running);
}

// Compressing ahead pays where there are several entries to compress from
// files and more than one processor; encrypted entries, whose header
// needs the CRC before the data, stay with the loop. The jobs are taken
// from the directory as the commit moves on (see TZADeflateAhead).
std::unique_ptr<TZADeflateAhead> TZABaseArchiver::StartDeflateAhead(int first) const {
  if (ProcessorCount() < 2) return nullptr;
  // Two jobs at least, found without decoding a directory of entries that
  // are only copied.
  std::vector<TZADeflateAhead::TJob> probe;
  auto look = DeflateSupply(first);
  while (probe.size() < 2 && look(probe)) {
  }
  if (probe.size() < 2) return nullptr;
  return std::make_unique<TZADeflateAhead>(DeflateSupply(first), std::clamp(ProcessorCount(), 2, 8));
}

// Files queued to be added are compressed ahead from the first one on, so
// that while a large tree is still being read the other processors are
// busy already; entries the workers do not reach are left to the commit
// as ever.
void TZABaseArchiver::StartDeflatingWhileQueueing() {
  if (deflateAhead_ || ProcessorCount() < 2 || compressionMode_ == 0 || !password_.empty()) return;
  deflateAhead_ = std::make_unique<TZADeflateAhead>(DeflateSupply(0), std::clamp(ProcessorCount(), 2, 8));
}

// The jobs of the modified entries from first on, entry by entry.
TZADeflateAhead::TSupply TZABaseArchiver::DeflateSupply(int first) const {
  return [this, next = first, openMode = SourceOpenMode()](std::vector<TZADeflateAhead::TJob>& jobs) mutable {
    const TZADirArray& items = dir_->Items;
    while (next < items.Count()) {
      const int i = next++;
      if (items.Modified(i) && AddDeflateJobs(items.Item(i), jobs, openMode)) return true;
    }
    return false;
  };
}

// Adds the jobs of item to jobs when the workers compress it ahead: a
// large source in pieces of the encoder's blocks.
bool TZABaseArchiver::AddDeflateJobs(const TDirItem& item, std::vector<TZADeflateAhead::TJob>& jobs,
                                     uint32_t openMode) const {
  if (item.IsCopiedUnchanged() || item.IsFolder() || !item.Source->Password.empty() ||
      item.Source->CompressionMode == 0 || item.Header.Method != 8 || item.Source->Stream)
    return false;
  const int64_t size = item.Source->Size >= 0 ? item.Source->Size : os::FileSizeByName(item.Source->FileName);
  if (size <= 0) return false;
  TZADeflateAhead::TJob job;
  job.SourceFile = item.Source->FileName;
  job.Size = size;
  job.Mode = item.Source->CompressionMode;
  job.OpenMode = openMode;
  const int64_t piece = size > TZADeflateAhead::kMaxEntryBytes ? int64_t(ZABlockSizeForMode(job.Mode)) : size;
  for (job.Offset = 0; job.Offset < size; job.Offset += piece) {
    job.Count = std::min(piece, size - job.Offset);
    jobs.push_back(job);
  }
  return true;
}

// Writes the data of item as the workers compressed them ahead, with the
// progress events of the loop's own encoding; false when there are none
// (the loop then encodes the entry itself). A source that went in pieces
// and failed after its first is cut back to where its data begin.
bool TZABaseArchiver::WriteCompressedAhead(TDirItem& item, int64_t sourceSize, TStream& target,
                                           uint64_t& compressedSize, uint32_t& crc) {
  if (!deflateAhead_ || (item.Header.Flags & ZAFlagEncrypted) || item.Header.Method != 8 || item.Source->Stream)
    return false;
  const int64_t dataAt = target.Position();
  int64_t done = 0;
  uint32_t running = 0;
  uint64_t written = 0;
  while (done < sourceSize) {
    TZADeflateAhead::TResult ahead;
    if (!deflateAhead_->Take(item.Source->FileName, ahead) || ahead.SourceSize != sourceSize ||
        ahead.Offset != done || ahead.Count <= 0 ||
        !TZADeflateAhead::Unchanged(item.Source->FileName, ahead, SourceOpenMode())) {
      if (done == 0) return false;
      target.Seek(dataAt, soBeginning);
      target.SetSize(dataAt);
      return false;
    }
    const double fraction = double(done) / double(sourceSize);
    DoFileProgress(item.Source->FileName, fraction * 100, item.Operation, ppProcess, cancel_);
    if (!cancel_) FireOverallFromFile(fraction);
    if (cancel_) return true;
    if (target.Write(ahead.Data.data(), int64_t(ahead.Data.size())) != int64_t(ahead.Data.size()))
      throw ZAWriteFailure(this);
    if (ahead.Stored) item.Header.Method = 0;
    written += ahead.Data.size();
    running = done == 0 ? ahead.Crc : ZACrc32Combine(running, ahead.Crc, uint64_t(ahead.Count));
    done += ahead.Count;
  }
  compressedSize = written;
  crc = running;
  return true;
}
