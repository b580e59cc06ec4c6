// A reading of a zip archive's directory kept apart from the archiver: the
// end record, the Zip64 records, the central records and, where the end
// record is missing, the local headers, decoded straight from the bytes by
// the rules the archiver follows (which end record counts, where the
// directory lies, how offsets move behind bytes in front of the archive,
// what the scan of local headers takes). The archive fuzz targets check
// what the archiver reports against it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zip_reference {

struct Entry {
  uint16_t versionMadeBy = 0, versionNeeded = 0, flags = 0, method = 0, time = 0, date = 0;
  uint32_t crc = 0, compressed32 = 0, uncompressed32 = 0, offset32 = 0;
  uint16_t disk16 = 0, internal = 0;
  uint32_t external = 0;
  std::string name, comment;
  std::vector<std::pair<uint16_t, std::string>> blocks;  // extra blocks but the Zip64 one
  bool zip64 = false;                                     // a Zip64 block is there
  uint64_t compressed = 0, uncompressed = 0, offset = 0;  // the 64-bit values
  uint32_t disk = 0;
  bool damaged = false;  // the scan found it cut off
};

struct Directory {
  bool recovered = false;  // read from the local headers
  bool zip64 = false;
  std::string comment;
  int64_t directoryOffset = 0;
  std::vector<Entry> entries;
};

constexpr uint32_t kLocal = 0x04034B50, kCentral = 0x02014B50, kEnd = 0x06054B50, kZip64End = 0x06064B50,
                   kZip64Locator = 0x07064B50, kDescriptor = 0x08074B50;

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : p_(data), size_(int64_t(size)) {}

  // The directory; nothing where the archiver must refuse the bytes.
  std::optional<Directory> Read() const {
    const std::optional<int64_t> end = FindEnd();
    return end ? Central(*end) : Recover();
  }

  bool Has(int64_t at, int64_t n) const { return at >= 0 && n >= 0 && at <= size_ && n <= size_ - at; }
  uint64_t U(int64_t at, int n) const {
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p_[at + i];
    return v;
  }
  std::string Bytes(int64_t at, int64_t n) const { return std::string(reinterpret_cast<const char*>(p_ + at), size_t(n)); }
  // The fields a central record and a local header share, in the same order
  // from the version needed on.
  void SharedFields(Entry& x, int64_t at) const {
    x.versionNeeded = uint16_t(U(at, 2));
    x.flags = uint16_t(U(at + 2, 2));
    x.method = uint16_t(U(at + 4, 2));
    x.time = uint16_t(U(at + 6, 2));
    x.date = uint16_t(U(at + 8, 2));
    x.crc = uint32_t(U(at + 10, 4));
    x.compressed32 = uint32_t(U(at + 14, 4));
    x.uncompressed32 = uint32_t(U(at + 18, 4));
  }
  // The first sig at or after from whose record of minimum bytes ends by
  // limit; -1 when none.
  int64_t Find(uint32_t sig, int64_t from, int64_t limit, int64_t minimum) const {
    for (int64_t at = std::max<int64_t>(from, 0); at + 4 <= limit; ++at)
      if (U(at, 4) == sig) return at + minimum <= limit ? at : -1;
    return -1;
  }

 private:
  const uint8_t* p_;
  int64_t size_;

  // The end record: the last whose record and comment end the file.
  std::optional<int64_t> FindEnd() const {
    const int64_t tail = std::min<int64_t>(size_, 65600), base = size_ - tail;
    if (tail < 22) return std::nullopt;
    for (int64_t i = tail - 22; i >= 0; --i) {
      const int64_t at = base + i;
      if (U(at, 4) == kEnd && i + 22 + int64_t(U(at + 20, 2)) == tail) return at;
    }
    return std::nullopt;
  }

  std::optional<Directory> Central(int64_t endAt) const {
    Directory d;
    d.comment = Bytes(endAt + 22, int64_t(U(endAt + 20, 2)));
    int64_t recordAt = endAt;
    uint64_t count = U(endAt + 10, 2), dirSize = U(endAt + 12, 4);
    uint64_t firstVolume = U(endAt + 6, 2), lastVolume = U(endAt + 4, 2);
    if (firstVolume == 0xFFFF) firstVolume = 0;
    if (lastVolume == 0xFFFF) lastVolume = 0;
    if (endAt >= 20 && U(endAt - 20, 4) == kZip64Locator) {
      const int64_t locator = endAt - 20;
      const uint64_t stated = U(locator + 8, 8);
      const uint32_t disks = uint32_t(U(locator + 16, 4));
      int64_t found = -1;
      for (int64_t candidate : {int64_t(std::min<uint64_t>(stated, INT64_MAX)), locator - 56})
        if (found < 0 && Has(candidate, 56) && U(candidate, 4) == kZip64End) found = candidate;
      if (found < 0) return std::nullopt;
      d.zip64 = true;
      recordAt = found;
      count = U(found + 32, 8);
      dirSize = U(found + 40, 8);
      firstVolume = U(found + 20, 4);
      lastVolume = disks > 0 ? disks - 1 : 0;
    }
    if (firstVolume > 0 || lastVolume > 0) return std::nullopt;
    if (dirSize > uint64_t(recordAt) || count > dirSize / 46) return std::nullopt;
    const int64_t start = recordAt - int64_t(dirSize);
    d.directoryOffset = start;
    int64_t at = start;
    for (uint64_t e = 0; e < count; ++e) {
      if (recordAt - at < 46 || U(at, 4) != kCentral) return std::nullopt;
      Entry x;
      x.versionMadeBy = uint16_t(U(at + 4, 2));
      SharedFields(x, at + 6);
      const int64_t nameLength = int64_t(U(at + 28, 2)), extraLength = int64_t(U(at + 30, 2)),
                    commentLength = int64_t(U(at + 32, 2));
      x.disk16 = uint16_t(U(at + 34, 2));
      x.internal = uint16_t(U(at + 36, 2));
      x.external = uint32_t(U(at + 38, 4));
      x.offset32 = uint32_t(U(at + 42, 4));
      if (recordAt - at - 46 < nameLength + extraLength + commentLength) return std::nullopt;
      x.name = Bytes(at + 46, nameLength);
      x.comment = Bytes(at + 46 + nameLength + extraLength, commentLength);
      Extra(x, at + 46 + nameLength, extraLength);
      d.entries.push_back(std::move(x));
      at += 46 + nameLength + extraLength + commentLength;
    }
    MoveBehindStub(d);
    return d;
  }

  // The 64-bit values: the header's, or the Zip64 block's where the header
  // holds all ones; a block longer than what is left is cut to it.
  void Extra(Entry& x, int64_t at, int64_t length) const {
    x.compressed = x.compressed32;
    x.uncompressed = x.uncompressed32;
    x.offset = x.offset32;
    x.disk = x.disk16;
    for (int64_t pos = 0; length - pos >= 4;) {
      const uint16_t id = uint16_t(U(at + pos, 2));
      const int64_t size = std::min<int64_t>(int64_t(U(at + pos + 2, 2)), length - pos - 4);
      const int64_t data = at + pos + 4;
      if (id == 1) {
        int64_t used = 0;
        const auto take = [&](uint64_t& field, uint64_t stored, uint64_t mark, int bytes) {
          if (stored != mark || size - used < bytes) return;
          field = U(data + used, bytes);
          used += bytes;
        };
        take(x.uncompressed, x.uncompressed32, 0xFFFFFFFF, 8);
        take(x.compressed, x.compressed32, 0xFFFFFFFF, 8);
        take(x.offset, x.offset32, 0xFFFFFFFF, 8);
        uint64_t disk = x.disk;
        take(disk, x.disk16, 0xFFFF, 4);
        x.disk = uint32_t(disk);
        x.zip64 = true;
      } else {
        x.blocks.emplace_back(id, Bytes(data, size));
      }
      pos += 4 + size;
    }
  }

  // Bytes in front of the archive (a stub) push every local header on:
  // when the first entry's offset leads to no local header, the first
  // local header in front of the directory that agrees with the entry
  // tells by how much.
  void MoveBehindStub(Directory& d) const {
    if (d.entries.empty()) return;
    const Entry& first = d.entries[0];
    int64_t pos = int64_t(std::min<uint64_t>(first.offset, INT64_MAX));
    if (Has(pos, 4) && U(pos, 4) == kLocal) return;
    int64_t stub = 0;
    for (;;) {
      pos = Find(kLocal, pos, d.directoryOffset, 30);
      if (pos < 0) break;
      const bool sizesKnown = (U(pos + 6, 2) & 8) == 0;
      if (U(pos + 4, 2) == first.versionNeeded && U(pos + 8, 2) == first.method && U(pos + 10, 2) == first.time &&
          U(pos + 12, 2) == first.date &&
          (!sizesKnown || (U(pos + 14, 4) == first.crc && U(pos + 18, 4) == first.compressed32 &&
                           U(pos + 22, 4) == first.uncompressed32))) {
        stub = pos;
        break;
      }
      pos += 4;
    }
    if (int64_t(first.offset) >= stub) return;
    for (Entry& x : d.entries) {
      x.offset += uint64_t(stub);
      x.disk = 0;
    }
  }

  // Every local header the file holds (a name cut short by the end of the
  // file is kept as far as it goes), with the sizes its data descriptor
  // gives where it has one: the next descriptor signature at or after it.
  std::optional<Directory> Recover() const {
    Directory d;
    d.recovered = true;
    d.directoryOffset = size_;
    int64_t pos = Find(kLocal, 0, size_, 30);
    if (pos < 0) return std::nullopt;
    int64_t descriptor = -1;
    bool descriptorsLeft = true;
    for (; pos >= 0; pos = Find(kLocal, pos + 4, size_, 30)) {
      const int64_t nameLength = int64_t(U(pos + 26, 2)), extraLength = int64_t(U(pos + 28, 2));
      if (extraLength > 260) continue;
      Entry x;
      SharedFields(x, pos + 4);
      x.versionMadeBy = x.versionNeeded;
      const int64_t nameStart = pos + 30, kept = std::min(nameLength, size_ - nameStart);
      x.name = Bytes(nameStart, kept);
      bool sizesKnown = (x.flags & 8) == 0;
      if (!sizesKnown && descriptorsLeft) {
        // Kept from one header to the next while it lies ahead: every
        // search would find it again.
        if (descriptor < pos) descriptor = Find(kDescriptor, pos, size_, 16);
        descriptorsLeft = descriptor >= 0;
        if (descriptor >= 0) {
          x.crc = uint32_t(U(descriptor + 4, 4));
          x.compressed32 = uint32_t(U(descriptor + 8, 4));
          x.uncompressed32 = uint32_t(U(descriptor + 12, 4));
          sizesKnown = true;
        }
      }
      // A folder's name ends in a separator ("\\" too, but from Unix).
      const bool folder = !x.name.empty() && (x.name.back() == '/' || (x.name.back() == '\\' && (x.versionMadeBy >> 8) != 3));
      x.external = folder ? 0x10 : 0x20;
      x.compressed = x.compressed32;
      x.uncompressed = x.uncompressed32;
      x.offset = uint64_t(pos);
      x.offset32 = uint32_t(std::min<int64_t>(pos, 0xFFFFFFFF));
      x.damaged = kept < nameLength || !sizesKnown || pos + 30 + nameLength + extraLength + int64_t(x.compressed32) > size_;
      d.entries.push_back(std::move(x));
    }
    return d;
  }
};

}  // namespace zip_reference
