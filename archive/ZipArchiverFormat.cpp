#include "archive/ZipArchiverFormat.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "archive/ZAExcept.h"
#include "archive/ZipArchiverQueue.h"

const TZASignatures ZAZipSignatures = {0x04034B50, 0x02014B50, 0x06054B50, 0, 0};
const TZASignatures ZABaseSignatures = {0x05045C61, 0x03025C61, 0x06054141, 0x4114, 0x412D};

// --- Little-endian fields -------------------------------------------------------

namespace {

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return uint32_t(Get16(p)) | uint32_t(Get16(p + 2)) << 16; }
uint64_t Get64(const uint8_t* p) { return uint64_t(Get32(p)) | uint64_t(Get32(p + 4)) << 32; }
void Put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, uint16_t(v));
  Put16(p + 2, uint16_t(v >> 16));
}
void Put64(uint8_t* p, uint64_t v) {
  Put32(p, uint32_t(v));
  Put32(p + 4, uint32_t(v >> 32));
}

// Appends little-endian fields to a byte vector.
struct ByteWriter {
  std::vector<uint8_t>& out;
  void U16(uint16_t v) {
    uint8_t b[2];
    Put16(b, v);
    out.insert(out.end(), b, b + 2);
  }
  void U32(uint32_t v) {
    uint8_t b[4];
    Put32(b, v);
    out.insert(out.end(), b, b + 4);
  }
  void U64(uint64_t v) {
    uint8_t b[8];
    Put64(b, v);
    out.insert(out.end(), b, b + 8);
  }
  void Bytes(std::string_view s) { out.insert(out.end(), s.begin(), s.end()); }
};

// Calls take(id, data, size) for each block of an extra field, in order,
// until it answers false. A block that claims more than is left is cut to
// what is left.
template <class Take>
void ForEachExtraBlock(std::string_view extra, Take take) {
  const auto* p = reinterpret_cast<const uint8_t*>(extra.data());
  size_t pos = 0;
  while (extra.size() - pos >= 4) {
    const size_t size = std::min<size_t>(Get16(p + pos + 2), extra.size() - pos - 4);
    if (!take(Get16(p + pos), p + pos + 4, size)) return;
    pos += 4 + size;
  }
}

}  // namespace

namespace {

// Reading and writing a record field by field, at the offsets that the
// sizes of the fields before it give.
template <class Record>
void ReadFields(Record& r, const uint8_t* p) {
  Record::Fields(r, [&p](auto& field) {
    using T = std::remove_reference_t<decltype(field)>;
    field = sizeof(T) == 2 ? T(Get16(p)) : sizeof(T) == 4 ? T(Get32(p)) : T(Get64(p));
    p += sizeof(T);
  });
}

template <class Record>
void WriteFields(const Record& r, uint8_t* p) {
  Record::Fields(r, [&p](const auto& field) {
    using T = std::remove_cv_t<std::remove_reference_t<decltype(field)>>;
    if constexpr (sizeof(T) == 2)
      Put16(p, field);
    else if constexpr (sizeof(T) == 4)
      Put32(p, field);
    else
      Put64(p, field);
    p += sizeof(T);
  });
}

// The bytes a record's field list covers: its stored size, checked here.
template <class Record>
constexpr size_t FieldBytes() {
  Record r{};
  size_t n = 0;
  Record::Fields(r, [&n](const auto& field) { n += sizeof field; });
  return n;
}
static_assert(FieldBytes<TZALocalHeader>() == TZALocalHeader::Size);
static_assert(FieldBytes<TZACentralHeader>() == TZACentralHeader::Size);
static_assert(FieldBytes<TZAEndRecord>() == TZAEndRecord::Size);
static_assert(FieldBytes<TZAZip64EndRecord>() == TZAZip64EndRecord::Size);
static_assert(FieldBytes<TZAZip64Locator>() == TZAZip64Locator::Size);

}  // namespace

void TZALocalHeader::Read(const uint8_t* p) { ReadFields(*this, p); }
void TZALocalHeader::Write(uint8_t* p) const { WriteFields(*this, p); }
void TZACentralHeader::Read(const uint8_t* p) { ReadFields(*this, p); }
void TZACentralHeader::Write(uint8_t* p) const { WriteFields(*this, p); }
void TZAEndRecord::Read(const uint8_t* p) { ReadFields(*this, p); }
void TZAEndRecord::Write(uint8_t* p) const { WriteFields(*this, p); }
void TZAZip64EndRecord::Read(const uint8_t* p) { ReadFields(*this, p); }
void TZAZip64EndRecord::Write(uint8_t* p) const { WriteFields(*this, p); }
void TZAZip64Locator::Read(const uint8_t* p) { ReadFields(*this, p); }
void TZAZip64Locator::Write(uint8_t* p) const { WriteFields(*this, p); }

void ZAWriteZip64LocalExtra(uint8_t* p, uint64_t uncompressedSize, uint64_t compressedSize) {
  Put16(p, ZAZip64ExtraId);
  Put16(p + 2, 16);
  Put64(p + 4, uncompressedSize);
  Put64(p + 12, compressedSize);
}

bool ZAReadZip64LocalExtra(const TZALocalHeader& local, std::string_view extra, uint64_t& uncompressedSize,
                           uint64_t& compressedSize) {
  bool found = false;
  ForEachExtraBlock(extra, [&](uint16_t id, const uint8_t* data, size_t size) {
    if (id != ZAZip64ExtraId) return true;
    if (size >= 16) {
      uncompressedSize = Get64(data);
      compressedSize = Get64(data + 8);
    } else if (size >= 8) {
      (local.UncompressedSize == ZAMax32 ? uncompressedSize : compressedSize) = Get64(data);
    }
    found = true;
    return false;
  });
  return found;
}

String ZALocalHeaderMismatch(const TDirItem& item, const TZALocalHeader& local, std::string_view name,
                             std::string_view extra) {
  if (name != std::string_view(item.StoredName)) return "name";
  if (local.Method != item.Header.Method) return "method";
  // Sizes and CRC-32 that follow the data in a descriptor are 0 here.
  const bool deferred = (local.Flags & ZAFlagDataDescriptor) != 0;
  const auto differs = [deferred](uint64_t here, uint64_t central) {
    return here != central && !(deferred && here == 0);
  };
  if (differs(local.Crc, item.Header.Crc)) return "CRC-32";
  // A size still marked is one the Zip64 block does not give.
  uint64_t uncompressed = local.UncompressedSize, compressed = local.CompressedSize;
  if (uncompressed == ZAMax32 || compressed == ZAMax32) ZAReadZip64LocalExtra(local, extra, uncompressed, compressed);
  if (compressed != ZAMax32 && differs(compressed, item.CompressedSize)) return "compressed size";
  if (uncompressed != ZAMax32 && differs(uncompressed, item.UncompressedSize)) return "uncompressed size";
  return String();
}

// --- Stream helpers -----------------------------------------------------------------

bool ZAReadAt(TStream& stream, int64_t position, void* buffer, int64_t count) {
  if (position < 0 || count < 0) return false;
  if (stream.Seek(position, soBeginning) != position) return false;
  auto* p = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    const int64_t n = stream.Read(p, count);
    if (n <= 0) return false;
    p += n;
    count -= n;
  }
  return true;
}

namespace {

// Finds signatures going forward through a stream. The window it read last
// serves the searches that start inside it, so a scan over many records
// reads each byte about once.
class SignatureScanner {
 public:
  explicit SignatureScanner(TStream& stream) : stream_(stream), buf_(kWindow) {}

  // Position of the first sig at or after from whose record (minRecord
  // bytes) fits before limit; -1 when none.
  int64_t Find(uint32_t sig, int64_t from, int64_t limit, int64_t minRecord) {
    int64_t pos = std::max<int64_t>(from, 0);
    while (pos + minRecord <= limit) {
      if (pos < start_ || pos + 4 > start_ + length_) {
        // Windows overlap by the signature length less one.
        length_ = std::min(kWindow, limit - pos);
        if (length_ < 4 || !ZAReadAt(stream_, pos, buf_.data(), length_)) {
          length_ = 0;
          return -1;
        }
        start_ = pos;
      }
      const int64_t end = std::min(start_ + length_, limit);
      for (int64_t at = pos; at + 4 <= end; ++at) {
        if (Get32(&buf_[size_t(at - start_)]) != sig) continue;
        return at + minRecord <= limit ? at : -1;
      }
      if (end >= limit) return -1;
      pos = end - 3;
    }
    return -1;
  }

 private:
  static constexpr int64_t kWindow = 65535;
  TStream& stream_;
  std::vector<uint8_t> buf_;
  int64_t start_ = 0;
  int64_t length_ = 0;
};

}  // namespace

// --- Reading central records -------------------------------------------------------------

namespace {

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return uint8_t(c) < 0x80; });
}

// Well-formed UTF-8: lead bytes followed by the right number of
// continuation bytes, no overlong two-byte forms.
bool IsValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const uint8_t c = uint8_t(s[i]);
    const size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3
                                    : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || (len == 2 && c < 0xC2) || i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k)
      if ((uint8_t(s[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

// See TZADirManager::NameFromStored.
String NameFromStoredBytes(std::string_view stored, uint16_t flags, uint16_t versionMadeBy,
                           bool oemFileNames, bool* exact) {
  String name;
  bool same = true;
  // Printable ASCII reads the same in every set names come in (the OEM
  // sets give control codes pictures): the common case, taken as it is.
  const bool printable = std::all_of(stored.begin(), stored.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
  if (printable) {
    name = stored;
  } else if ((flags & ZAFlagUtf8) || (ZAIsUnixHost(versionMadeBy) && IsValidUtf8(stored))) {
    name = os::FileNameFromUtf8(String(stored), &same);
  } else if (ZAIsUnixHost(versionMadeBy)) {
    name = stored;  // a Unix name in some other set: its bytes, as other tools there take them
  } else if (oemFileNames) {
    name = os::FileNameFromUtf8(ZAOemToUtf8(String(stored)), &same);
  } else {
    name = os::FileNameFromUtf8(AnsiToUtf8(String(stored)), &same);
  }
  // Some archivers of systems that separate with "\\" store it so. In a name
  // made on Unix it is a character: one that a system which separates with
  // it has no place for in a name.
  if (!ZAIsUnixHost(versionMadeBy))
    std::replace(name.begin(), name.end(), '\\', '/');
  else if (IsPathDelimiter('\\') && name.find('\\') != String::npos)
    same = false;
  if (exact) *exact = same;
  return name;
}

// The 64-bit values of an entry from its header and, where the header
// carries overflow marks, its Zip64 block; with blocks, the other extra
// blocks too.
void ParseExtraField(TDirItem& item, std::string_view extra, bool blocks) {
  const TZACentralHeader& h = item.Header;
  item.UncompressedSize = h.UncompressedSize;
  item.CompressedSize = h.CompressedSize;
  item.LocalHeaderOffset = h.LocalHeaderOffset;
  item.DiskNumberStart = h.DiskNumberStart;
  ForEachExtraBlock(extra, [&](uint16_t id, const uint8_t* data, size_t size) {
    if (id == ZAZip64ExtraId) {
      size_t at = 0;
      auto take64 = [&](uint64_t& field) {
        if (size - at < 8) return;
        field = Get64(data + at);
        at += 8;
      };
      if (h.UncompressedSize == ZAMax32) take64(item.UncompressedSize);
      if (h.CompressedSize == ZAMax32) take64(item.CompressedSize);
      if (h.LocalHeaderOffset == ZAMax32) take64(item.LocalHeaderOffset);
      // The disk number start of the Zip64 block is four bytes wide.
      if (h.DiskNumberStart == ZAMax16 && size - at >= 4) item.DiskNumberStart = Get32(data + at);
      item.NeedsZip64 = true;
    } else if (blocks) {
      item.ExtraBlocks.push_back({id, String(reinterpret_cast<const char*>(data), size)});
    }
    return true;
  });
}

// The central record at p, whose name, extra field and comment are known
// to fit: its header and 64-bit values and, with whole, its name, extra
// blocks and comment.
void ReadCentralRecord(const uint8_t* p, TDirItem& item, bool whole, bool oemFileNames) {
  item.Header.Read(p);
  const TZACentralHeader& h = item.Header;
  const char* variable = reinterpret_cast<const char*>(p + TZACentralHeader::Size);
  ParseExtraField(item, std::string_view(variable + h.NameLength, h.ExtraLength), whole);
  if (!whole) return;
  item.StoredName.assign(variable, h.NameLength);
  item.Name = NameFromStoredBytes(item.StoredName, h.Flags, h.VersionMadeBy, oemFileNames, &item.NameExact);
  item.Comment.assign(variable + h.NameLength + h.ExtraLength, h.CommentLength);
}

}  // namespace

// --- The directory array ------------------------------------------------------------

void TZADirArray::Check(int index, int nativeError) const {
  if (index < 0 || index >= Count()) throw EZAException(nativeError, archiver_);
}

void TZADirArray::SetCount(int count) {
  indexed_ = false;
  if (count <= 0) {
    Release();
    return;
  }
  const size_t was = slots_.size();
  slots_.resize(size_t(count));
  for (size_t i = was; i < slots_.size(); ++i) slots_[i].Item = std::make_shared<TDirItem>();
}

TDirItem TZADirArray::Decode(const TSlot& slot) const {
  TDirItem item;
  if (slot.Record == rcStored)
    ReadCentralRecord(&stored_->Bytes[slot.StoredAt], item, true, stored_->OemFileNames);
  else
    item = queue_->Item(slot.StoredAt, slot.Record == rcQueued);
  item.LocalHeaderOffset = slot.HeaderOffset;
  item.Selected = slot.Selected;
  item.Operation = TZAProcessOperation(slot.Operation);
  return item;
}

String TZADirArray::NameOf(const TSlot& slot) const {
  if (slot.Item) return slot.Item->Name;
  if (slot.Record != rcStored) return String(queue_->Name(slot.StoredAt));
  const uint8_t* p = &stored_->Bytes[slot.StoredAt];
  TZACentralHeader h;
  h.Read(p);
  const std::string_view stored(reinterpret_cast<const char*>(p + TZACentralHeader::Size), h.NameLength);
  return NameFromStoredBytes(stored, h.Flags, h.VersionMadeBy, stored_->OemFileNames, nullptr);
}

TDirItem TZADirArray::Item(int index) const {
  Check(index, zeItemReadIndex);
  const TSlot& slot = slots_[size_t(index)];
  return slot.Item ? *slot.Item : Decode(slot);
}

void TZADirArray::SetItem(int index, const TDirItem& item) {
  Check(index, zeItemWriteIndex);
  indexed_ = false;
  slots_[size_t(index)] = {std::make_shared<TDirItem>(item)};
}

TDirItem& TZADirArray::At(int index) {
  Check(index, zeItemIndex);
  indexed_ = false;  // the caller may rename it
  TSlot& slot = slots_[size_t(index)];
  if (!slot.Item)
    slot.Item = std::make_shared<TDirItem>(Decode(slot));
  else if (slot.Item.use_count() > 1)
    slot.Item = std::make_shared<TDirItem>(*slot.Item);
  return *slot.Item;
}

String TZADirArray::Name(int index) const {
  Check(index, zeItemReadIndex);
  return NameOf(slots_[size_t(index)]);
}

bool TZADirArray::Modified(int index) const {
  Check(index, zeItemReadIndex);
  const TSlot& slot = slots_[size_t(index)];
  return slot.Item ? slot.Item->Modified : slot.Record == rcQueued;
}

bool TZADirArray::Selected(int index) const {
  Check(index, zeItemReadIndex);
  const TSlot& slot = slots_[size_t(index)];
  return slot.Item ? slot.Item->Selected : slot.Selected;
}

TZAProcessOperation TZADirArray::Operation(int index) const {
  Check(index, zeItemReadIndex);
  const TSlot& slot = slots_[size_t(index)];
  return slot.Item ? slot.Item->Operation : TZAProcessOperation(slot.Operation);
}

uint64_t TZADirArray::LocalHeaderOffset(int index) const {
  Check(index, zeItemReadIndex);
  const TSlot& slot = slots_[size_t(index)];
  return slot.Item ? slot.Item->LocalHeaderOffset : slot.HeaderOffset;
}

void TZADirArray::SetSelected(int index, bool selected) {
  Check(index, zeItemIndex);
  TSlot& slot = slots_[size_t(index)];
  if (slot.Item && slot.Item->Selected == selected) return;
  if (slot.Item)
    At(index).Selected = selected;
  else
    slot.Selected = selected;
}

void TZADirArray::SetOperation(int index, TZAProcessOperation operation) {
  Check(index, zeItemIndex);
  TSlot& slot = slots_[size_t(index)];
  if (slot.Item && slot.Item->Operation == operation) return;
  if (slot.Item)
    At(index).Operation = operation;
  else
    slot.Operation = uint8_t(operation);
}

void TZADirArray::MoveUnchanged(int index, TZAPlace place,
                                std::vector<std::pair<TDirItem*, TZAPlace>>& moved) {
  Check(index, zeItemIndex);
  TSlot& slot = slots_[size_t(index)];
  if (!slot.Item) {
    TDirItem values;
    if (slot.Record == rcStored)
      ReadCentralRecord(&stored_->Bytes[slot.StoredAt], values, false, stored_->OemFileNames);
    else
      values.DiskNumberStart = queue_->DiskNumberStart(slot.StoredAt);
    if (values.DiskNumberStart == place.Volume) {
      slot.HeaderOffset = uint64_t(place.Position);
      return;
    }
    At(index);  // an entry that changes volume is kept decoded
  }
  TDirItem& item = *slot.Item;
  moved.push_back({&item, {item.DiskNumberStart, int64_t(item.LocalHeaderOffset)}});
  item.LocalHeaderOffset = uint64_t(place.Position);
  item.DiskNumberStart = place.Volume;
}

void TZADirArray::Delete(int index) {
  Check(index, zeItemDeleteIndex);
  indexed_ = false;
  slots_.erase(slots_.begin() + index);
}

int TZADirArray::Add(TDirItem item) {
  // A large array grows by an eighth, not twice over: adding one entry to
  // a directory of many must not double what it holds.
  if (slots_.size() == slots_.capacity() && slots_.size() >= 4096)
    slots_.reserve(slots_.size() + slots_.size() / 8);
  if (!queue_) queue_ = std::make_shared<TZAQueuedEntries>();
  TSlot slot;
  if (queue_->Add(item, slot.StoredAt)) {
    slot.Record = rcQueued;
    slot.Selected = item.Selected;
    slot.Operation = uint8_t(item.Operation);
  } else {
    slot.Item = std::make_shared<TDirItem>(std::move(item));
  }
  slots_.push_back(std::move(slot));
  if (indexed_) {
    // Kept at most half full, so that a search soon meets a free place.
    if (slots_.size() * 2 > index_.size())
      indexed_ = false;
    else
      Index(Count() - 1);
  }
  return Count() - 1;
}

void TZADirArray::AddStored(const std::shared_ptr<const TZAStoredDirectory>& stored, uint32_t at,
                            uint64_t headerOffset) {
  if (stored_ != stored) stored_ = stored;
  indexed_ = false;
  TSlot slot;
  slot.HeaderOffset = headerOffset;
  slot.StoredAt = at;
  slot.Record = rcStored;
  slots_.push_back(std::move(slot));
}

void TZADirArray::Settle(int index) {
  Check(index, zeItemIndex);
  TSlot& slot = slots_[size_t(index)];
  if (slot.Record != rcQueued || !slot.Item || slot.Item.use_count() > 1) return;
  const TDirItem& item = *slot.Item;
  if (!queue_->Written(slot.StoredAt, item)) {
    slot.Record = rcNone;
    return;
  }
  slot.HeaderOffset = item.LocalHeaderOffset;
  slot.Selected = item.Selected;
  slot.Operation = uint8_t(item.Operation);
  slot.Record = rcWritten;
  slot.Item.reset();
}

// Linear probing keeps items of one name in the order they were entered:
// a search meets the first of them first.
void TZADirArray::Index(int item) const {
  const size_t mask = index_.size() - 1;
  const TSlot& slot = slots_[size_t(item)];
  const std::hash<std::string_view> hash;
  size_t at = (slot.Item ? hash(slot.Item->Name) : hash(NameOf(slot))) & mask;
  while (index_[at] >= 0) at = (at + 1) & mask;
  index_[at] = item;
}

int TZADirArray::IndexOf(std::string_view name) const {
  if (!indexed_) {
    size_t size = 16;
    while (size < slots_.size() * 2 + 16) size *= 2;
    index_.assign(size, -1);
    for (int i = 0; i < Count(); ++i) Index(i);
    indexed_ = true;
  }
  const size_t mask = index_.size() - 1;
  for (size_t at = std::hash<std::string_view>()(name) & mask; index_[at] >= 0; at = (at + 1) & mask) {
    const TSlot& slot = slots_[size_t(index_[at])];
    if (slot.Item ? slot.Item->Name == name : NameOf(slot) == name) return index_[at];
  }
  return -1;
}

// --- Directory manager ----------------------------------------------------------------

TZADirManager::TZADirManager(const TComponent* archiver, const TZASignatures& signatures,
                             bool oemFileNames)
    : Items(archiver),
      savedItems_(archiver),
      archiver_(archiver),
      signatures_(signatures),
      oemFileNames_(oemFileNames) {
  EndRecord.Signature = signatures.End;
}

void TZADirManager::Fail(int nativeError) const { throw EZAException(nativeError, archiver_); }


String TZADirManager::EncodeName(const String& name, uint16_t& flags,
                                 uint16_t versionMadeBy) const {
  const String plain = ZAEntryForm(name);
  flags &= uint16_t(~ZAFlagUtf8);
  if (IsAscii(plain)) return plain;
  bool isName = false;
  const String utf8 = os::FileNameToUtf8(plain, &isName);
  // Where the system has no 8-bit code pages of its own, a name that is
  // not ASCII goes in UTF-8: other tools there make OEM bytes into names
  // that nobody asked for.
  if (!os::FileNamesInUtf8 && !ZAIsUnixHost(versionMadeBy)) {
    if (!oemFileNames_) return plain;
    bool exact = false;
    const String oem = ZAUtf8ToOem(utf8, &exact);
    if (exact) return oem;
  }
  if (!isName) return plain;  // bytes that are no name in the system's set stay as they are
  flags |= ZAFlagUtf8;
  return utf8;
}

String TZADirManager::NameFromStored(const String& stored, uint16_t flags,
                                     uint16_t versionMadeBy, bool* exact) const {
  return NameFromStoredBytes(stored, flags, versionMadeBy, oemFileNames_, exact);
}

void TZADirManager::KeepStoredName(TDirItem& item, const TDirItem& was) const {
  item.StoredName.clear();
  if (item.Name != was.Name || was.StoredName.empty()) return;
  const uint16_t plain = uint16_t(item.Header.Flags & ~ZAFlagUtf8);
  for (uint16_t flags : {uint16_t(plain | (was.Header.Flags & ZAFlagUtf8)),
                         uint16_t(plain | ZAFlagUtf8)}) {
    if (NameFromStored(was.StoredName, flags, item.Header.VersionMadeBy) == item.Name) {
      item.StoredName = was.StoredName;
      item.Header.Flags = flags;
      return;
    }
  }
}

bool TZADirManager::FindEndRecord(TStream& stream) {
  endRecordPosition_ = -1;
  const int64_t size = stream.Size();
  const int64_t tail = std::min(size, ZAEndRecordSearchSize);
  if (tail < int64_t(TZAEndRecord::Size)) return false;
  std::vector<uint8_t> buf(static_cast<size_t>(tail));
  if (!ZAReadAt(stream, size - tail, buf.data(), tail)) return false;
  // The last candidate whose record and comment end exactly at the end of
  // the file: a signature inside a comment does not.
  for (int64_t i = tail - int64_t(TZAEndRecord::Size); i >= 0; --i) {
    const uint8_t* p = &buf[size_t(i)];
    if (Get32(p) != signatures_.End) continue;
    TZAEndRecord rec;
    rec.Read(p);
    if (i + int64_t(TZAEndRecord::Size) + rec.CommentLength != tail) continue;
    EndRecord = rec;
    Comment.assign(reinterpret_cast<const char*>(p + TZAEndRecord::Size), rec.CommentLength);
    endRecordPosition_ = size - tail + i;
    return true;
  }
  return false;
}

void TZADirManager::ReadDirectory(TStream& stream, bool endRecordFound,
                                  const std::vector<int64_t>& volumeStarts) {
  Items.SetCount(0);
  OnDiskIsItems();
  UsesZip64 = false;
  StubSize = 0;
  Recovered = false;
  if (endRecordFound && endRecordPosition_ >= 0)
    ReadCentralDirectory(stream, volumeStarts);
  else if (!volumeStarts.empty())
    Fail(zeNoVolumeEnd);
  else
    RecoverFromLocalHeaders(stream);
}

// Reads the Zip64 end record when a locator stands right in front of the end
// record; false when there is no locator. Raises 40 when the locator points
// to nothing.
bool TZADirManager::FindZip64Records(TStream& stream) {
  zip64Position_ = -1;
  uint8_t buf[TZAZip64EndRecord::Size];
  if (endRecordPosition_ < int64_t(TZAZip64Locator::Size) ||
      !ZAReadAt(stream, endRecordPosition_ - int64_t(TZAZip64Locator::Size), buf,
                TZAZip64Locator::Size) ||
      Get32(buf) != ZAZip64LocatorSignature)
    return false;
  Zip64Locator.Read(buf);
  // The record is where the locator says; behind a stub, whose offsets count
  // from the archive part, or in a volume set, whose offsets count from the
  // start of a volume, it is right in front of the locator.
  const int64_t besideLocator =
      endRecordPosition_ - int64_t(TZAZip64Locator::Size + TZAZip64EndRecord::Size);
  for (int64_t candidate : {int64_t(std::min<uint64_t>(Zip64Locator.Zip64Offset, INT64_MAX)),
                            besideLocator}) {
    if (candidate >= 0 && ZAReadAt(stream, candidate, buf, TZAZip64EndRecord::Size) &&
        Get32(buf) == ZAZip64EndSignature) {
      zip64Position_ = candidate;
      Zip64EndRecord.Read(buf);
      return true;
    }
  }
  Fail(zeNoZip64EndRecord);
}

uint32_t TZADirManager::LastVolumeNumber(TStream& stream) {
  if (FindZip64Records(stream)) return Zip64Locator.TotalDisks > 0 ? Zip64Locator.TotalDisks - 1 : 0;
  return EndRecord.ThisDisk == ZAMax16 ? 0 : EndRecord.ThisDisk;
}

void TZADirManager::ReadCentralDirectory(TStream& stream,
                                         const std::vector<int64_t>& volumeStarts) {
  int64_t recordPosition = endRecordPosition_;
  uint64_t count = EndRecord.TotalEntries;
  uint64_t dirSize = EndRecord.DirectorySize;
  uint64_t storedOffset = EndRecord.DirectoryOffset;
  uint64_t firstVolume = EndRecord.DirectoryDisk == ZAMax16 ? 0 : EndRecord.DirectoryDisk;
  uint64_t lastVolume = EndRecord.ThisDisk == ZAMax16 ? 0 : EndRecord.ThisDisk;
  UsesZip64 = FindZip64Records(stream);
  if (UsesZip64) {
    recordPosition = zip64Position_;
    count = Zip64EndRecord.TotalEntries;
    dirSize = Zip64EndRecord.DirectorySize;
    storedOffset = Zip64EndRecord.DirectoryOffset;
    firstVolume = Zip64EndRecord.DirectoryDisk;
    lastVolume = Zip64Locator.TotalDisks > 0 ? Zip64Locator.TotalDisks - 1 : 0;
  }
  const bool volumeSet = !volumeStarts.empty();
  // A lone file that claims other volumes cannot be read as one.
  if (!volumeSet && (firstVolume > 0 || lastVolume > 0)) Fail(zeVolumeCancelled);
  // volumeStarts ends with the end of the last volume.
  if (volumeSet && (lastVolume + 2 != volumeStarts.size() || firstVolume > lastVolume)) Fail(zeVolumeCancelled);

  if (dirSize > uint64_t(recordPosition)) Fail(zeDamagedArchive);
  if (count > dirSize / TZACentralHeader::Size) Fail(zeDamagedArchive);
  if (volumeSet) {
    // Offsets of a volume set count from the start of their volume.
    const int64_t start = volumeStarts[size_t(firstVolume)];
    const uint64_t room = uint64_t(recordPosition - start);
    if (dirSize > room || storedOffset > room - dirSize) Fail(zeDamagedArchive);
    DirectoryOffset = start + int64_t(storedOffset);
  } else {
    // The directory ends where the end records start: the stored offset is
    // not used, so bytes in front of the archive do not disturb reading.
    DirectoryOffset = recordPosition - int64_t(dirSize);
  }
  auto stored = std::make_shared<TZAStoredDirectory>();
  stored->OemFileNames = oemFileNames_;
  stored->Bytes.resize(static_cast<size_t>(dirSize));
  if (!ZAReadAt(stream, DirectoryOffset, stored->Bytes.data(), int64_t(dirSize))) Fail(zeDamagedArchive);
  ParseCentralEntries(std::move(stored), count, volumeStarts, lastVolume);
  if (volumeSet) return;
  FindStubSize(stream);
  ShiftOffsetsByStub();
}

void TZADirManager::ParseCentralEntries(std::shared_ptr<TZAStoredDirectory> stored, uint64_t count,
                                        const std::vector<int64_t>& volumeStarts, uint64_t lastVolume) {
  const std::vector<uint8_t>& dir = stored->Bytes;
  // The entries are kept as their records, which must fit in 32-bit places.
  if (dir.size() > UINT32_MAX) Fail(zeDamagedArchive);
  // The count is at most what the directory's bytes can hold.
  Items.Reserve(size_t(std::min<uint64_t>(count, dir.size() / TZACentralHeader::Size)));
  const std::shared_ptr<const TZAStoredDirectory> kept = std::move(stored);
  size_t pos = 0;
  for (uint64_t e = 0; e < count; ++e) {
    if (dir.size() - pos < TZACentralHeader::Size) Fail(zeDamagedArchive);
    TZACentralHeader h;
    h.Read(&dir[pos]);
    if (h.Signature != signatures_.Central) Fail(zeDamagedArchive);
    const size_t variable = size_t(h.NameLength) + h.ExtraLength + h.CommentLength;
    if (dir.size() - pos - TZACentralHeader::Size < variable) Fail(zeDamagedArchive);
    TDirItem values;
    ReadCentralRecord(&dir[pos], values, false, oemFileNames_);
    // Offsets of a volume set count from the start of their volume.
    uint64_t headerOffset = values.LocalHeaderOffset;
    if (!volumeStarts.empty()) {
      if (values.DiskNumberStart > lastVolume) Fail(zeDamagedArchive);
      headerOffset += uint64_t(volumeStarts[values.DiskNumberStart]);
    }
    Items.AddStored(kept, uint32_t(pos), headerOffset);
    pos += TZACentralHeader::Size + variable;
  }
}

void TZADirManager::FindStubSize(TStream& stream) {
  if (Items.Count() == 0) {
    StubSize = endRecordPosition_;
    return;
  }
  const TDirItem& first = Items.Item(0);
  const TZACentralHeader& c = first.Header;
  int64_t pos = int64_t(std::min<uint64_t>(first.LocalHeaderOffset, INT64_MAX));
  // Offsets that lead to a local header are taken as they are, whatever
  // that header says: a damaged one is the entry's own fault, not a sign
  // of bytes in front.
  uint8_t signature[4];
  if (ZAReadAt(stream, pos, signature, sizeof signature) && Get32(signature) == signatures_.Local) {
    StubSize = 0;
    return;
  }
  SignatureScanner scanner(stream);
  for (;;) {
    pos = scanner.Find(signatures_.Local, pos, DirectoryOffset, TZALocalHeader::Size);
    if (pos < 0) break;
    uint8_t buf[TZALocalHeader::Size];
    if (!ZAReadAt(stream, pos, buf, sizeof buf)) break;
    TZALocalHeader l;
    l.Read(buf);
    // Entries written with a data descriptor leave CRC and sizes blank in
    // the local header; only the fields that are there can be compared.
    const bool sizesKnown = (l.Flags & ZAFlagDataDescriptor) == 0;
    if (l.VersionNeeded == c.VersionNeeded && l.Method == c.Method && l.Time == c.Time &&
        l.Date == c.Date &&
        (!sizesKnown || (l.Crc == c.Crc && l.CompressedSize == c.CompressedSize &&
                         l.UncompressedSize == c.UncompressedSize))) {
      StubSize = pos;
      return;
    }
    pos += 4;
  }
  StubSize = 0;
}

void TZADirManager::ShiftOffsetsByStub() {
  if (Items.Count() == 0 || int64_t(Items.LocalHeaderOffset(0)) >= StubSize) return;
  // Offsets count from the start of the archive part: every entry, folders
  // included, has its local header StubSize bytes further on (on volume 0:
  // a stub is only ever in front of a single file).
  std::vector<std::pair<TDirItem*, TZAPlace>> moved;
  for (int i = 0; i < Items.Count(); ++i)
    Items.MoveUnchanged(i, {0, int64_t(Items.LocalHeaderOffset(i) + uint64_t(StubSize))}, moved);
}

void TZADirManager::RecoverFromLocalHeaders(TStream& stream) {
  const int64_t fileSize = stream.Size();
  SignatureScanner headers(stream), descriptors(stream);
  int64_t pos = headers.Find(signatures_.Local, 0, fileSize, TZALocalHeader::Size);
  if (pos < 0) Fail(zeInvalidArchive);
  // The next data descriptor at or after the current header: searches only
  // move forward, and once none is left no header looks again.
  int64_t descriptor = -1;
  bool descriptorsLeft = true;
  while (pos >= 0) {
    uint8_t buf[TZALocalHeader::Size];
    if (!ZAReadAt(stream, pos, buf, sizeof buf)) break;
    TZALocalHeader l;
    l.Read(buf);
    const int64_t nameStart = pos + int64_t(TZALocalHeader::Size);
    const int64_t dataStart = nameStart + l.NameLength + l.ExtraLength;
    // A header cut inside its name keeps the part that is there, and the
    // entry is known to be damaged.
    const int64_t nameLength = std::min<int64_t>(l.NameLength, fileSize - nameStart);
    String stored(size_t(nameLength), '\0');
    if (l.ExtraLength <= 260 && ZAReadAt(stream, nameStart, stored.data(), nameLength)) {
      TDirItem item;
      TZACentralHeader& c = item.Header;
      c.Signature = signatures_.Central;
      c.VersionMadeBy = c.VersionNeeded = l.VersionNeeded;
      c.Flags = l.Flags;
      c.Method = l.Method;
      c.Time = l.Time;
      c.Date = l.Date;
      c.Crc = l.Crc;
      c.CompressedSize = l.CompressedSize;
      c.UncompressedSize = l.UncompressedSize;
      c.NameLength = uint16_t(stored.size());
      item.Name = NameFromStored(stored, l.Flags, c.VersionMadeBy, &item.NameExact);
      item.StoredName = stored;
      c.ExternalAttributes = item.IsFolder() ? faDirectory : faArchive;
      bool sizesKnown = (l.Flags & ZAFlagDataDescriptor) == 0;
      if (!sizesKnown && descriptorsLeft) {
        if (descriptor < pos) {
          descriptor = descriptors.Find(ZADataDescriptorSignature, pos, fileSize, 16);
          descriptorsLeft = descriptor >= 0;
        }
        uint8_t d[12];
        if (descriptor >= 0 && ZAReadAt(stream, descriptor + 4, d, sizeof d)) {
          c.Crc = Get32(d);
          c.CompressedSize = Get32(d + 4);
          c.UncompressedSize = Get32(d + 8);
          sizesKnown = true;
        }
      }
      item.Damaged = nameLength < l.NameLength || !sizesKnown ||
                     dataStart + int64_t(c.CompressedSize) > fileSize;
      item.UncompressedSize = c.UncompressedSize;
      item.CompressedSize = c.CompressedSize;
      item.LocalHeaderOffset = uint64_t(pos);
      c.LocalHeaderOffset = uint32_t(std::min<int64_t>(pos, ZAMax32));
      Items.Add(std::move(item));
    }
    pos = headers.Find(signatures_.Local, pos + 4, fileSize, TZALocalHeader::Size);
  }
  Comment.clear();
  DirectoryOffset = fileSize;
  Recovered = true;
}

// --- Writing ----------------------------------------------------------------------------

TZAPlace TZAStreamOutput::Write(const void* data, int64_t count, int64_t) {
  const TZAPlace place = Here();
  if (gathered_.empty()) gatheredAt_ = place.Position;
  if (gathered_.size() + size_t(count) > kGatherBytes) {
    Flush();
    if (size_t(count) >= kGatherBytes) {
      if (stream_.Write(data, count) != count) throw ZAWriteFailure(archiver_);
      return place;
    }
    gatheredAt_ = place.Position;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  gathered_.insert(gathered_.end(), bytes, bytes + count);
  return place;
}

TZAPlace TZAStreamOutput::Here() {
  return {0, gathered_.empty() ? stream_.Position() : gatheredAt_ + int64_t(gathered_.size())};
}

void TZAStreamOutput::Flush() {
  if (gathered_.empty()) return;
  const int64_t count = int64_t(gathered_.size());
  const bool written = stream_.Write(gathered_.data(), count) == count;
  gathered_.clear();
  if (!written) throw ZAWriteFailure(archiver_);
}

TZAPlace ZACopyToOutput(TStream& source, int64_t position, int64_t count, TZAOutput& out,
                        int64_t keepTogether, const TComponent* archiver, const TZACopyProgress& progress,
                        bool* cancelled) {
  constexpr int64_t kChunk = 1000000;
  const int64_t total = count;
  const auto tell = [&](TZAProgressPhase phase) {
    if (!progress || !progress(total > 0 ? double(total - count) * 100 / double(total) : 100, phase)) return false;
    if (cancelled) *cancelled = true;
    return true;
  };
  if (tell(ppStart)) return out.Here();
  std::vector<uint8_t> buf(size_t(std::min(count, kChunk)));
  TZAPlace first = out.Here();
  // The bytes kept together go in the first piece.
  int64_t piece = std::max(keepTogether, std::min(count, kChunk));
  if (int64_t(buf.size()) < piece) buf.resize(size_t(piece));
  for (bool start = true; count > 0; start = false) {
    const int64_t n = std::min(count, piece);
    if (!ZAReadAt(source, position, buf.data(), n)) throw EZAException(zeWriteFailed, archiver);
    const TZAPlace at = out.Write(buf.data(), n, start ? keepTogether : -1);
    if (start) first = at;
    position += n;
    count -= n;
    piece = std::min(count, kChunk);
    if (count > 0 && tell(ppProcess)) return first;
  }
  tell(ppEnd);
  return first;
}

TZATempFile::TZATempFile(const String& folder, const TComponent* archiver) {
  name_ = os::CreateTempFile(folder.empty() ? os::TempDirectory() : IncludeTrailingPathDelimiter(folder), "FC");
  try {
    stream_ = std::make_unique<TFileStream>(name_, fmOpenReadWrite | fmShareExclusive);
  } catch (const EStreamError&) {
    throw EZAException::CreateFmt(zeCannotCreateFile, archiver, {name_});
  }
}

TZATempFile::~TZATempFile() {
  stream_.reset();
  if (!name_.empty()) os::RemoveFile(name_);
}

void TZADirManager::WriteSfxStub(TStream& archive, TStream& stub) {
  archive.SetSize(0);
  archive.Seek(0, soBeginning);
  TZAStreamOutput out(archive, archiver_);
  const int64_t size = stub.Size();
  ZACopyToOutput(stub, 0, size, out, -1, archiver_);
  out.Flush();
  StubSize = size;
}

bool TZADirManager::EntriesPrecede(TZAPlace directory) const {
  // Every entry lies on the directory's volume or before it: on volume 0,
  // all do.
  std::vector<std::pair<uint64_t, uint64_t>> places;  // volume, offset
  for (int i = 0; i < Items.Count(); ++i)
    places.emplace_back(directory.Volume == 0 ? 0 : Items.Item(i).DiskNumberStart, Items.LocalHeaderOffset(i));
  std::sort(places.begin(), places.end());
  return std::adjacent_find(places.begin(), places.end()) == places.end() &&
         (places.empty() || places.back() < std::pair<uint64_t, uint64_t>(directory.Volume, directory.Position));
}

void TZADirManager::WriteDirectory(TZAOutput& output, bool allowZip64,
                                   const String& archiveName) {
  uint64_t dirSize = 0;
  const TZAPlace start = WriteCentralRecords(output, dirSize);
  DirectoryOffset = start.Position;
  const TZAPlace end = output.Here();
  // More than 65534 entries need the Zip64 count, or a re-read loses some.
  UsesZip64 = uint64_t(end.Position) >= ZAMax32 || uint64_t(Items.Count()) > 65534 || end.Volume >= ZAMax16;
  if (UsesZip64 && !allowZip64) throw EZAException::CreateFmt(zeZip64Disabled, archiver_, {archiveName});
  // The end records follow in one piece.
  std::vector<uint8_t> out;
  if (UsesZip64) AppendZip64EndRecords(out, start, end, dirSize);
  AppendEndRecord(out, start, end, dirSize);
  const TZAPlace records = output.Write(out.data(), int64_t(out.size()), int64_t(out.size()));
  output.Flush();
  endRecordPosition_ = records.Position + int64_t(out.size()) -
                       int64_t(TZAEndRecord::Size + Comment.size());
  OnDiskIsItems();
}

TZAPlace TZADirManager::WriteCentralRecords(TZAOutput& output, uint64_t& size) {
  constexpr size_t kDirectoryWriteBytes = 1 << 20;
  const bool placesRecords = output.PlacesRecords();
  std::vector<uint8_t> out;
  bool first = true;
  TZAPlace start = output.Here();
  auto flush = [&](int64_t keepTogether) {
    if (out.empty()) return;
    const TZAPlace at = output.Write(out.data(), int64_t(out.size()), keepTogether);
    if (first) start = at;
    first = false;
    size += out.size();
    out.clear();
  };
  for (int i = 0; i < Items.Count(); ++i) {
    const int64_t keepTogether = AppendCentralRecord(out, Items.Item(i));
    // A single stream takes the directory in large writes, not a write (and
    // a seek) an entry.
    if (placesRecords || out.size() >= kDirectoryWriteBytes) flush(keepTogether);
  }
  flush(-1);
  return start;
}

int64_t TZADirManager::AppendCentralRecord(std::vector<uint8_t>& out, const TDirItem& item) const {
  ByteWriter w{out};
  TZACentralHeader h = item.Header;
  h.Signature = signatures_.Central;
  const bool bigUnc = item.NeedsZip64 || item.UncompressedSize >= ZAMax32;
  const bool bigComp = item.NeedsZip64 || item.CompressedSize >= ZAMax32;
  const bool bigOffset = item.NeedsZip64 || item.LocalHeaderOffset >= ZAMax32;
  const bool bigDisk = item.DiskNumberStart >= ZAMax16;
  h.UncompressedSize = bigUnc ? ZAMax32 : uint32_t(item.UncompressedSize);
  h.CompressedSize = bigComp ? ZAMax32 : uint32_t(item.CompressedSize);
  h.LocalHeaderOffset = bigOffset ? ZAMax32 : uint32_t(item.LocalHeaderOffset);
  h.DiskNumberStart = bigDisk ? ZAMax16 : uint16_t(item.DiskNumberStart);
  const uint16_t zip64Size = uint16_t(8 * (bigUnc + bigComp + bigOffset) + 4 * bigDisk);
  size_t extraSize = zip64Size ? 4u + zip64Size : 0u;
  for (const TZAExtraBlock& b : item.ExtraBlocks) extraSize += 4 + b.Data.size();
  const String name =
      item.StoredName.empty() ? EncodeName(item.Name, h.Flags, h.VersionMadeBy) : item.StoredName;
  if (name.size() > ZAMax16 || extraSize > ZAMax16 || item.Comment.size() > ZAMax16) Fail(zeWriteFailed);
  h.NameLength = uint16_t(name.size());
  h.ExtraLength = uint16_t(extraSize);
  h.CommentLength = uint16_t(item.Comment.size());
  const size_t at = out.size();
  out.resize(at + TZACentralHeader::Size);
  h.Write(&out[at]);
  w.Bytes(name);
  if (zip64Size) {
    w.U16(ZAZip64ExtraId);
    w.U16(zip64Size);
    if (bigUnc) w.U64(item.UncompressedSize);
    if (bigComp) w.U64(item.CompressedSize);
    if (bigOffset) w.U64(item.LocalHeaderOffset);
    if (bigDisk) w.U32(item.DiskNumberStart);
  }
  for (const TZAExtraBlock& b : item.ExtraBlocks) {
    w.U16(b.Id);
    w.U16(uint16_t(b.Data.size()));
    w.Bytes(b.Data);
  }
  const int64_t keepTogether = int64_t(out.size());
  w.Bytes(item.Comment);
  return keepTogether;
}

void TZADirManager::AppendZip64EndRecords(std::vector<uint8_t>& out, TZAPlace start, TZAPlace end,
                                          uint64_t dirSize) {
  Zip64EndRecord = TZAZip64EndRecord();
  Zip64EndRecord.EntriesOnDisk = Zip64EndRecord.TotalEntries = uint64_t(Items.Count());
  Zip64EndRecord.DirectorySize = dirSize;
  Zip64EndRecord.DirectoryOffset = uint64_t(DirectoryOffset);
  Zip64EndRecord.ThisDisk = end.Volume;
  Zip64EndRecord.DirectoryDisk = start.Volume;
  Zip64Locator = TZAZip64Locator();
  Zip64Locator.Zip64Disk = end.Volume;
  Zip64Locator.Zip64Offset = uint64_t(end.Position);
  Zip64Locator.TotalDisks = end.Volume + 1;
  const size_t at = out.size();
  out.resize(at + TZAZip64EndRecord::Size + TZAZip64Locator::Size);
  Zip64EndRecord.Write(&out[at]);
  Zip64Locator.Write(&out[at + TZAZip64EndRecord::Size]);
}

void TZADirManager::AppendEndRecord(std::vector<uint8_t>& out, TZAPlace start, TZAPlace end, uint64_t dirSize) {
  const uint64_t count = uint64_t(Items.Count());
  EndRecord = TZAEndRecord();
  EndRecord.Signature = signatures_.End;
  EndRecord.ThisDisk = end.Volume > 65534 ? ZAMax16 : uint16_t(end.Volume);
  EndRecord.DirectoryDisk = start.Volume > 65534 ? ZAMax16 : uint16_t(start.Volume);
  EndRecord.EntriesOnDisk = EndRecord.TotalEntries = count > 65534 ? ZAMax16 : uint16_t(count);
  EndRecord.DirectorySize = dirSize >= ZAMax32 ? ZAMax32 : uint32_t(dirSize);
  EndRecord.DirectoryOffset =
      uint64_t(DirectoryOffset) >= ZAMax32 ? ZAMax32 : uint32_t(DirectoryOffset);
  if (Comment.size() > ZAMax16) Comment.resize(ZAMax16);
  EndRecord.CommentLength = uint16_t(Comment.size());
  const size_t at = out.size();
  out.resize(at + TZAEndRecord::Size);
  EndRecord.Write(&out[at]);
  ByteWriter{out}.Bytes(Comment);
}
