// Decoding one entry: find its data behind the local header, check the
// password, inflate or copy, and check size and CRC-32.
//
// Nothing the archive states is trusted: the data may not reach into the
// central directory, output stops as soon as it passes the declared size,
// and memory stays bounded whatever the entry claims.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "archive/ZipArchiver.h"
#include "archive/ZipArchiverDrives.h"

namespace {

constexpr uint64_t kMaxChunkSize = 1 << 20;
constexpr uint64_t kMinChunkSize = 512;
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;
constexpr uint16_t kMethodDeflate64 = 9;

// A small entry's local header and data are read at once: up to this many
// bytes, with room for a local name and extra field this much longer than
// the central ones.
constexpr uint64_t kReadAtOnce = 64 * 1024;
constexpr uint64_t kLocalSlack = 256;

String EntryDisplayName(const TDirItem& entry) { return ZASystemName(entry.Name); }

// The data of an entry already read, as the stream they came from.
class TReadBytes : public TStream {
 public:
  TReadBytes(const uint8_t* data, uint64_t size) : data_(data), size_(int64_t(size)) {}
  int64_t Read(void* buffer, int64_t count) override {
    const int64_t n = std::max<int64_t>(0, std::min(count, size_ - position_));
    if (n > 0) std::memcpy(buffer, data_ + position_, size_t(n));
    position_ += n;
    return n;
  }
  int64_t Write(const void*, int64_t) override { return 0; }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    position_ = (origin == soBeginning ? 0 : origin == soCurrent ? position_ : size_) + offset;
    return position_;
  }

 private:
  const uint8_t* data_;
  int64_t size_;
  int64_t position_ = 0;
};

// The output an inflation of chunk bytes is estimated to need, for an
// entry that inflates ratio times (whole): a power of two near
// B x (ratio + 1), where B is 1.5 chunks and 267 bytes, down to a multiple
// of 256.
double EstimatedOutput(uint64_t chunk, uint64_t ratio) {
  const double b = std::floor((1.5 * double(chunk) + 267) / 256) * 256;
  return std::exp2(std::round(std::log2(b * double(ratio + 1))));
}

// The compressed bytes read at a time: at most 1 MiB, halved while the
// output estimated for them reaches a twentieth of the memory free (a
// system that does not say how much is free has enough), but not below
// 512 bytes.
uint64_t ChunkSize(uint64_t left, uint64_t ratio, uint64_t freeMemory) {
  uint64_t chunk = std::min(kMaxChunkSize, left);
  while (freeMemory > 0 && chunk / 2 >= kMinChunkSize && EstimatedOutput(chunk, ratio) >= double(freeMemory) / 20)
    chunk /= 2;
  return chunk;
}

}  // namespace

bool TZABaseArchiver::ExtractItemToStream(int index, TStream& stream) {
  CheckActive();
  if (index < 0 || index >= dir_->Items.Count()) throw EZAException(zeExtractIndex, this);
  cancel_ = false;
  const TDirItem& entry = dir_->Items.Item(index);

  bool failed = false, skipped = false;
  uint64_t written = 0;
  uint32_t crc = ZACrcStart;
  uint64_t dataAt = 0, compressedSize = 0;
  const uint8_t* read = nullptr;
  writeError_ = 0;
  if (entry.Damaged || !LocateData(entry, dataAt, compressedSize, read)) {
    failed = true;
  } else if (entry.Header.Method == kMethodDeflate64) {
    throw EZAException(zeDeflate64, this);
  } else if (entry.Header.Method != kMethodStored && entry.Header.Method != kMethodDeflated) {
    // Other methods (the base format's own blocks among them) are not
    // decoded: the entry fails its checks.
    failed = true;
  } else {
    CheckNoOverlap(entry, dataAt + compressedSize);
    if (read) {
      TReadBytes source(read, compressedSize);
      failed = !DecodeData(source, entry, compressedSize, stream, written, crc, skipped);
    } else {
      stream_->Seek(int64_t(dataAt), soBeginning);
      failed = !DecodeData(*stream_, entry, compressedSize, stream, written, crc, skipped);
    }
  }
  if (!skipped && !cancel_) {
    failed = failed || written != entry.UncompressedSize;
    failed = failed || ZACrcFinal(crc) != entry.Header.Crc;
  }
  if (failed && !cancel_ && !extractCorruptedFiles_ && !skipped)
    throw ZAWithSystemError(zeDamagedEntry, this, writeError_);
  return !skipped && !cancel_;
}

// Where an entry's data lie: behind its local header, and never reaching
// into the central directory, whatever the sizes say. False when the local
// header cannot be read or is not one. A small entry's data are read with
// its header: read then points to them.
bool TZABaseArchiver::LocateData(const TDirItem& entry, uint64_t& dataAt, uint64_t& compressedSize,
                                 const uint8_t*& read) {
  const uint64_t headerAt = entry.LocalHeaderOffset;
  const uint64_t dirStart = uint64_t(dir_->DirectoryOffset);
  if (headerAt > dirStart || dirStart - headerAt < TZALocalHeader::Size) return false;
  uint64_t count = TZALocalHeader::Size;
  if (entry.CompressedSize <= kReadAtOnce)
    count = std::min(dirStart - headerAt, TZALocalHeader::Size + entry.Header.NameLength +
                                              entry.Header.ExtraLength + entry.CompressedSize + kLocalSlack);
  if (entryBytes_.size() < count) entryBytes_.resize(size_t(count));
  // A file is read where the header lies in one call; other streams are
  // moved there first.
  auto* file = dynamic_cast<THandleStream*>(stream_.get());
  const bool got = file ? os::FileReadAt(file->Handle(), int64_t(headerAt), entryBytes_.data(), int64_t(count)) ==
                              int64_t(count)
                        : ZAReadAt(*stream_, int64_t(headerAt), entryBytes_.data(), int64_t(count));
  if (!got) return false;
  TZALocalHeader local;
  local.Read(entryBytes_.data());
  dataAt = headerAt + TZALocalHeader::Size + local.NameLength + local.ExtraLength;
  if (local.Signature != Signatures().Local || dataAt > dirStart) return false;
  compressedSize = std::min(entry.CompressedSize, dirStart - dataAt);
  read = dataAt + compressedSize <= headerAt + count ? entryBytes_.data() + (dataAt - headerAt) : nullptr;
  return true;
}

// Entries never share bytes in a sound archive. Data that run into the
// next local header, or two entries with one header, are how small archives
// unpack to enormous sizes: such an entry is refused with EZAException 59.
void TZABaseArchiver::CheckNoOverlap(const TDirItem& entry, uint64_t dataEnd) {
  if (Overlaps(entry, dataEnd)) throw EZAException(zeOverlappingEntries, this);
}

bool TZABaseArchiver::Overlaps(const TDirItem& entry, uint64_t dataEnd) {
  const TZADirArray& onDisk = dir_->OnDisk();
  if (headerOffsets_.size() != size_t(onDisk.Count())) {
    headerOffsets_.clear();
    headerOffsets_.reserve(size_t(onDisk.Count()));
    for (int i = 0; i < onDisk.Count(); ++i) headerOffsets_.push_back(onDisk.LocalHeaderOffset(i));
    std::sort(headerOffsets_.begin(), headerOffsets_.end());
  }
  const auto next =
      std::upper_bound(headerOffsets_.begin(), headerOffsets_.end(), entry.LocalHeaderOffset);
  const bool shared = next - headerOffsets_.begin() >= 2 && *(next - 2) == entry.LocalHeaderOffset;
  return shared || (next != headerOffsets_.end() && *next < dataEnd);
}

bool TZABaseArchiver::CheckPassword(TStream& stream, const TDirItem& entry, TZAKeys& keys) {
  uint8_t header[ZAEncryptionHeaderSize];
  if (stream.Read(header, sizeof header) != int64_t(sizeof header)) return false;
  const uint8_t check = ZAPasswordCheckByte(entry.Header.Crc, entry.Header.Time, entry.Header.Flags);
  return CheckEncryptionHeader(header, password_, check, keys);
}

bool TZABaseArchiver::DecodeData(TStream& source, const TDirItem& entry, uint64_t compressedSize,
                                 TStream& target, uint64_t& written, uint32_t& crc,
                                 bool& skipped) {
  const bool encrypted = entry.IsEncrypted();
  TZAKeys keys;
  if (encrypted) {
    if (compressedSize < ZAEncryptionHeaderSize) return false;
    compressedSize -= ZAEncryptionHeaderSize;
    const int64_t headerAt = source.Position();
    while (!CheckPassword(source, entry, keys)) {
      String newPassword = password_;
      DoPassword(EntryDisplayName(entry), newPassword, skipped);
      // A wrong answer, the same one again included, is asked again: only
      // the right password or a skip ends the questions.
      if (skipped) return false;
      password_ = newPassword;
      source.Seek(headerAt, soBeginning);
    }
  }

  TZAInflater* inflater = nullptr;
  if (entry.Header.Method == kMethodDeflated) {
    if (!inflater_) inflater_ = std::make_unique<TZAInflater>();
    inflater = inflater_.get();
    inflater->Reset();
  }
  const uint64_t limit = entry.UncompressedSize;
  bool overflow = false;
  const TZAInflater::Sink sink = [&](const uint8_t* data, size_t count) {
    if (count > limit - written) {
      overflow = true;
      return false;
    }
    crc = UpdateCrc32(crc, data, count);
    if (target.Write(data, int64_t(count)) != int64_t(count)) {
      writeError_ = os::LastError();
      return false;
    }
    written += count;
    return true;
  };

  // Grown as entries need, never cleared: each chunk is read in whole.
  const size_t chunkSize = size_t(std::min(kMaxChunkSize, std::max<uint64_t>(compressedSize, 1)));
  if (chunk_.size() < chunkSize) chunk_.resize(chunkSize);
  uint8_t* const chunk = chunk_.data();
  const String displayName = EntryDisplayName(entry);
  const uint64_t ratio = compressedSize ? entry.UncompressedSize / compressedSize : 0;
  uint64_t done = 0;
  while (done < compressedSize) {
    const double fraction = double(done) / double(compressedSize);
    DoFileProgress(displayName, fraction * 100, operation_, ppProcess, cancel_);
    if (!cancel_) FireOverallFromFile(fraction);
    if (cancel_) return false;

    // The memory free is asked anew for each chunk: it changes as the
    // system runs.
    const size_t n = size_t(ChunkSize(compressedSize - done, ratio, ZAAvailableMemory()));
    if (source.Read(chunk, int64_t(n)) != int64_t(n)) return false;
    done += n;
    if (encrypted) DecryptBuffer(chunk, n, keys);
    if (inflater) {
      const TZAInflater::Result r = inflater->InflateBlock(chunk, n, sink);
      if (r == TZAInflater::irError || r == TZAInflater::irStopped) return false;
      if (r == TZAInflater::irEnd) break;
    } else if (!sink(chunk, n)) {
      return false;
    }
  }
  return !overflow;
}

// A write of an extracted file that failed after its entry was decoded:
// the entry fails (EZAException 8), with the system's cause kept.
void TZABaseArchiver::RaiseWriteFailure(uint32_t error) { throw ZAWithSystemError(zeDamagedEntry, this, error); }

void TZABaseArchiver::FireOverallFromFile(double fileFraction) {
  if (filesToDo_ <= 0) return;
  DoOverallProgress((fileFraction + filesDone_) / filesToDo_ * 100, operation_, ppProcess, cancel_);
}
