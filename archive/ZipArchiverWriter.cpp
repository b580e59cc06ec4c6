// Writing one entry, a step of the commit (ZipArchiverCommit.cpp): its
// local header, name and Zip64 extra, then its data encoded.
//
// The header goes first with the sizes still unknown and is written again
// once the data are in. A volume set cannot seek back across volumes, so
// there the entry is written into a temporary file first and then copied to
// the volumes, its header kept on one volume.
#include <cstring>
#include <span>

#include "archive/ZipArchiver.h"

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

  std::shared_ptr<TStream> source;
  if (item.Source->Stream) {
    source = item.Source->Stream;
    source->Seek(item.Source->Start, soBeginning);
  } else if (!item.IsFolder()) {
    try {
      source = std::make_unique<TFileStream>(item.Source->FileName, SourceOpenMode());
    } catch (const EStreamError&) {
      throw EZAException::CreateFmt(zeCannotOpenFile, this, {item.Source->FileName});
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
  const TZAPlace here = out.Here();
  const bool bigOffset = uint64_t(here.Position) >= ZAMax32;
  item.NeedsZip64 = bigOffset || MayNeedZip64Sizes(sourceSize) || zip64Mode_ == zmAlways;
  if (item.NeedsZip64 && zip64Mode_ == zmDisabled)
    throw EZAException::CreateFmt(zeZip64Disabled, this, {item.Source->FileName});

  TMemoryStream none;
  TStream& from = source ? static_cast<TStream&>(*source) : none;
  if (!volumes_) {
    WriteEntry(item, from, sourceSize, source != nullptr, *stream_);
    item.LocalHeaderOffset = uint64_t(here.Position);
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
    throw EZAException::CreateFmt(zeZip64Size, this, {item.Source->FileName});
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
  uint64_t compressedSize = 0;
  uint32_t crc = 0;
  if (sourceSize <= int64_t(ZABlockSizeForMode(item.Source->CompressionMode))) {
    // Data of one block are encoded before anything is written: the
    // header goes out finished, with them, in one write.
    entryOut_.assign(head.begin(), head.end());
    EncodeData(item, source, sourceSize,
               [this](const uint8_t* data, size_t count) { entryOut_.insert(entryOut_.end(), data, data + count); },
               compressedSize, crc);
    if (cancel_) return;
    FinishLocalHeader(item, sourceSize, compressedSize, crc, local, head);
    std::memcpy(entryOut_.data(), head.data(), head.size());
    if (target.Write(entryOut_.data(), int64_t(entryOut_.size())) != int64_t(entryOut_.size()))
      throw ZAWriteFailure(this);
    return;
  }
  const int64_t headerAt = target.Position();
  if (target.Write(head.data(), int64_t(head.size())) != int64_t(head.size())) throw ZAWriteFailure(this);
  EncodeData(item, source, sourceSize,
             [&](const uint8_t* data, size_t count) {
               if (target.Write(data, int64_t(count)) != int64_t(count)) throw ZAWriteFailure(this);
             },
             compressedSize, crc);
  if (cancel_) return;
  FinishLocalHeader(item, sourceSize, compressedSize, crc, local, head);
  const int64_t end = target.Position();
  target.Seek(headerAt, soBeginning);
  if (target.Write(head.data(), int64_t(head.size())) != int64_t(head.size())) throw ZAWriteFailure(this);
  target.Seek(end, soBeginning);
}

void TZABaseArchiver::EncodeData(TDirItem& item, TStream& source, int64_t sourceSize,
                                 const std::function<void(const uint8_t*, size_t)>& put,
                                 uint64_t& compressedSize, uint32_t& crc) {
  const int mode = item.Source->CompressionMode;
  const bool encrypt = !item.Source->Password.empty();
  // Grown as entries need, never cleared: each block is read in whole.
  const size_t blockSize = std::min<size_t>(ZABlockSizeForMode(mode), size_t(sourceSize));
  if (sourceBlock_.size() < blockSize) sourceBlock_.resize(blockSize);
  const std::span<uint8_t> block(sourceBlock_.data(), blockSize);
  auto write = [&](const uint8_t* data, size_t count) {
    put(data, count);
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

  TZADeflater* deflater = nullptr;
  if (item.Header.Method == 8) {
    if (!deflater_) deflater_ = std::make_unique<TZADeflater>(mode);
    deflater = deflater_.get();
    deflater->Reset(mode);
  }
  int64_t done = 0;
  while (done < sourceSize) {
    const double fraction = double(done) / double(sourceSize);
    DoFileProgress(item.Source->FileName, fraction * 100, item.Operation, ppProcess, cancel_);
    if (!cancel_) FireOverallFromFile(fraction);
    if (cancel_) return;
    const int64_t n = source.Read(block.data(), std::min<int64_t>(sourceSize - done, int64_t(block.size())));
    if (n <= 0) break;
    done += n;
    if (!encrypt) running = UpdateCrc32(running, block.data(), size_t(n));
    uint8_t* data = block.data();
    size_t count = size_t(n);
    if (deflater) {
      const std::span<uint8_t> out = deflater->DeflateBlock(block.data(), size_t(n), done == sourceSize);
      data = out.data();
      count = out.size();
    }
    if (encrypt) EncryptBuffer(data, count, keys);
    write(data, count);
  }
  if (done < sourceSize) throw EZAException::CreateFmt(zeShortSource, this, {sourceSize, done});
  crc = ZACrcFinal(running);
}
