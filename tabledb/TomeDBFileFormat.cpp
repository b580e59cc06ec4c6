// Readers, writers and checks of the table database's stored structures.
#include "tabledb/TomeDBFileFormat.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "platform/Errors.h"
#include "tabledb/FieldBuffers.h"
#include "tabledb/HashBase.h"
#include "tabledb/TomeDBBasics.h"

// Declared [[noreturn]] in the header, so each Validate below stops at the first problem it
// reports and never reads on past a bad count or position.
void CorruptFile(const String& fileName, std::string_view what) {
  DatabaseErrorFmt("Corrupt file '%s': %s", {fileName, what});
}

namespace {

// The text of a NUL-terminated field of width bytes; a field without a NUL
// gives all its bytes but the last, the most a writer can put there.
String LoadName(const uint8_t* p, size_t width) {
  const void* nul = std::memchr(p, 0, width);
  // With no NUL in the field, all bytes but the last are taken: a 33-byte name field without a NUL
  // gives 32 characters, as StoreName never writes more.
  size_t n = nul ? size_t(static_cast<const uint8_t*>(nul) - p) : width - 1;
  return String(reinterpret_cast<const char*>(p), n);
}

// Writes at most width - 1 characters and zero-fills the rest.
void StoreName(uint8_t* p, size_t width, std::string_view name) {
  // Zeroing first leaves a NUL after any name shorter than the field; a 40-character name in a
  // 33-byte field keeps its first 32 characters and the NUL at byte 32.
  std::memset(p, 0, width);
  std::memcpy(p, name.data(), std::min(name.size(), width - 1));
}

// A structure's seal: the CRC-32 of its image with the bytes that writes
// change, and the seal's own, zeroed.
template <size_t N>
uint32_t SealOf(std::array<uint8_t, N> image, std::initializer_list<std::pair<int32_t, int32_t>> changing) {
  // The image comes by value, so zeroing the changing runs touches only this copy; the caller's
  // image keeps its bytes.
  for (const auto& [from, size] : changing) std::memset(image.data() + from, 0, size_t(size));
  return BufferCRC32(image.data(), int64_t(N));
}

template <size_t N>
bool SealHolds(const std::array<uint8_t, N>& image, int32_t at, uint32_t seal) {
  const uint32_t stored = LoadLE32(&image[size_t(at)]);
  // A stored zero passes whatever the computed CRC is, as the format's zero means the file carries
  // no seal.
  return stored == 0 || stored == seal;
}

// True when a structure of size bytes at pos lies inside the data area of a
// file of fileSize bytes.
bool InsideData(int64_t pos, int64_t size, int64_t fileSize) {
  // The sum is taken in 64 bits, so a position near INT32_MAX cannot wrap. A table header at 3821
  // in a file of 8642 bytes ends exactly at 8642 and is inside.
  return pos >= kFirstDataPos && size >= 0 && pos + size <= fileSize;
}

bool IsKnownFieldType(uint8_t type) {
  // Blob kinds are asked of TFieldBufferItem first; every other type must be one of the cases
  // listed below.
  if (TFieldBufferItem::IsBlobType(type)) return true;
  switch (type) {
    case ftString: case ftSmallint: case ftInteger: case ftWord: case ftBoolean: case ftFloat:
    case ftCurrency: case ftDate: case ftTime: case ftDateTime: case ftAutoInc: case ftFixedChar:
    case ftLargeint:
      return true;
    default:
      return false;
  }
}

}  // namespace

// --- File header ------------------------------------------------------------------

void CheckFileHeader(const uint8_t* header, const String& fileName) {
  // The magic is compared as text up to its NUL, so "TomeDB" must be
  // followed by the NUL in the 7th byte.
  if (std::memcmp(header, kTomeMagic.data(), kTomeMagic.size()) != 0 || header[kMagicSize - 1] != 0)
    DatabaseErrorFmt("Database file '%s' is a invalid TomeDB", {fileName});
  // The version text has no NUL when it is 5 characters long; it is
  // compared byte by byte, so "2.00" and "2.1" are above "2.0".
  const uint8_t* v = header + kMagicSize;
  // The search is bounded by the 5 version bytes, so "2.0" followed by NUL reads as "2.0", and 5
  // characters without NUL read whole.
  const void* nul = std::memchr(v, 0, kVersionSize);
  std::string_view version(reinterpret_cast<const char*>(v),
                           nul ? size_t(static_cast<const uint8_t*>(nul) - v) : size_t(kVersionSize));
  // "1.00" sorts below "2.0", so the next test would let it through; it is refused here by name.
  if (version == "1.00") DatabaseError("Version 1.00 is not compatible");
  if (version > kTomeVersion) DatabaseError("Version of database file is too High");
}

std::array<uint8_t, kFileHeaderSize> NewFileHeader() {
  // Value-initialised, so every byte not copied below is zero: the NUL that ends the magic at byte
  // 6 and the bytes after the 3-character version.
  std::array<uint8_t, kFileHeaderSize> header{};
  std::memcpy(header.data(), kTomeMagic.data(), kTomeMagic.size());
  std::memcpy(header.data() + kMagicSize, kTomeVersion.data(), kTomeVersion.size());
  return header;
}

// --- Extension header -----------------------------------------------------------------

namespace {
// Offsets inside the 472-byte image: each name runs kModuleNameSize bytes from its offset, so the
// cipher name ends just before the write-verify byte 70, and the 129-byte digest from 327 ends
// just before the seal at 456.
constexpr int32_t kEhCompressName = 2;
constexpr int32_t kEhEncryptFlag = 35;
constexpr int32_t kEhCipherMode = 36;
constexpr int32_t kEhCipherName = 37;
constexpr int32_t kEhDigest = 327;
constexpr int32_t kModuleNameSize = 33;
constexpr int32_t kDigestSize = 129;
constexpr int32_t kEhSeal = 456;

// Only the seal's own 4 bytes are left out, so flags, mode, names, digest and every unused byte
// are covered.
uint32_t ExtensionSeal(const std::array<uint8_t, kExtHeaderSize>& image) { return SealOf(image, {{kEhSeal, 4}}); }
}  // namespace

// Call after the last change to the image: a Set call made later leaves a stored seal that no
// longer matches, and the check reports it.
void TTomeExtensionHeader::Seal() { StoreLE32(&Image[kEhSeal], ExtensionSeal(Image)); }
bool TTomeExtensionHeader::SealHolds() const { return ::SealHolds(Image, kEhSeal, ExtensionSeal(Image)); }

String TTomeExtensionHeader::CompressName() const { return LoadName(&Image[kEhCompressName], kModuleNameSize); }
String TTomeExtensionHeader::CipherName() const { return LoadName(&Image[kEhCipherName], kModuleNameSize); }
String TTomeExtensionHeader::PasswordDigest() const { return LoadName(&Image[kEhDigest], kDigestSize); }

void TTomeExtensionHeader::SetCompression(std::string_view moduleName) {
  // Byte 0 is the compression flag; setting it with the name keeps the pair that Validate tests
  // together.
  Image[0] = 1;
  StoreName(&Image[kEhCompressName], kModuleNameSize, moduleName);
}

void TTomeExtensionHeader::SetEncryption(std::string_view moduleName, uint8_t mode,
                                         std::string_view passwordDigest) {
  // A digest longer than 128 characters is cut there by StoreName, keeping a NUL at the field's
  // last byte.
  Image[kEhEncryptFlag] = 1;
  Image[kEhCipherMode] = mode;
  StoreName(&Image[kEhCipherName], kModuleNameSize, moduleName);
  StoreName(&Image[kEhDigest], kDigestSize, passwordDigest);
}

void TTomeExtensionHeader::Validate(const String& fileName) const {
  // Rejects an empty name and any byte at or below space or at or above 0x7F, so a name holding a
  // space fails.
  auto isName = [](const String& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7F; });
  };
  // Names are checked only when their flag is set; name bytes behind a cleared flag are not
  // examined.
  if (CompressFlag() && !isName(CompressName())) CorruptFile(fileName, "the compression module's name is damaged");
  if (EncryptFlag() && !isName(CipherName())) CorruptFile(fileName, "the cipher module's name is damaged");
}

// --- Table directory ----------------------------------------------------------------------

int32_t TTomeTableDirectory::TableCount() const { return LoadInt32(&Image[0]); }
// Position i lies at 8 + 4i, after the count (0) and the seal (4); table 255 ends at byte 1032,
// the directory's size, so callers keep table within 0..255.
int32_t TTomeTableDirectory::TablePos(int table) const { return LoadInt32(&Image[8 + 4 * table]); }
void TTomeTableDirectory::SetTableCount(int32_t count) { StoreInt32(&Image[0], count); }
void TTomeTableDirectory::SetTablePos(int table, int32_t pos) { StoreInt32(&Image[8 + 4 * table], pos); }

namespace {
constexpr int32_t kTdSeal = 4;
uint32_t DirectorySeal(const std::array<uint8_t, kTableDirSize>& image) { return SealOf(image, {{kTdSeal, 4}}); }
}  // namespace

void TTomeTableDirectory::Seal() { StoreLE32(&Image[kTdSeal], DirectorySeal(Image)); }
bool TTomeTableDirectory::SealHolds() const { return ::SealHolds(Image, kTdSeal, DirectorySeal(Image)); }

void TTomeTableDirectory::Validate(int64_t fileSize, const String& fileName) const {
  const int32_t count = TableCount();
  // The count is bounded before the loop, so TablePos never reads past the image.
  if (count < 0 || count > kMaxTables) CorruptFile(fileName, Format("table count %d", {count}));
  for (int i = 0; i < count; ++i)
    if (!InsideData(TablePos(i), kTableHeaderSize, fileSize))
      CorruptFile(fileName, Format("table %d header position %d", {i, TablePos(i)}));
}

// --- Table header ------------------------------------------------------------------------

int32_t TTomeTableHeader::Int(int32_t offset) const { return LoadInt32(&Image[size_t(offset)]); }
void TTomeTableHeader::SetInt(int32_t offset, int32_t value) { StoreInt32(&Image[size_t(offset)], value); }

bool TTomeTableHeader::OnlyAppendedTo(const TTomeTableHeader& later) const {
  const int32_t added = later.RecordCount() - RecordCount();
  // Equal stamps and a record count that rose from at least one record are required. Example: 1000
  // records under stamp 7 against 1003 under stamp 7 can pass; 1000 against 1000 cannot.
  if (RecordCount() <= 0 || added <= 0 || later.ChangeStamp() != ChangeStamp()) return false;
  if (RelinkRecord() >= 0 || later.RelinkRecord() >= 0) return false;
  // Copies later and puts back this header's values for what appends change, so comparing whole
  // images finds any other difference: schema, tab positions, relink mark or seal.
  TTomeTableHeader same = later;
  same.SetRecordCount(RecordCount());
  same.SetAutoIncCounter(AutoIncCounter());
  same.SetChangeStamp(ChangeStamp());
  // min keeps a damaged index count from reaching past the image; a negative count runs no
  // iteration.
  for (int j = 0; j < std::min(IndexCount(), kMaxIndexes); ++j) same.SetHead(j, Head(j));
  return same.Image == Image;
}

namespace {
uint32_t TableSeal(const std::array<uint8_t, kTableHeaderSize>& image) {
  std::array<uint8_t, kTableHeaderSize> definition = image;
  // Each index item's tab position, head and spare bytes.
  for (int j = 0; j < kMaxIndexes; ++j)
    std::memset(&definition[size_t(TTomeTableHeader::IndexItemPos(j) + kIiIndexTabPos)], 0, 12);
  // Leaves out the record tab position, record count and counter (33..44) and the last 16 bytes
  // (stamp, relink mark, seal), so the seal covers the name, the field and index counts and the
  // definitions.
  return SealOf(definition, {{kThRecordTabPos, kThFieldCount - kThRecordTabPos},
                             {kThChangeStamp, kTableHeaderSize - kThChangeStamp}});
}
}  // namespace

// The cast keeps the CRC's 32 bits unchanged in the stored Int32.
void TTomeTableHeader::Seal() { SetInt(kThSeal, int32_t(TableSeal(Image))); }
bool TTomeTableHeader::SealHolds() const { return ::SealHolds(Image, kThSeal, TableSeal(Image)); }

String TTomeTableHeader::Name() const { return LoadName(&Image[0], kNameSize); }
void TTomeTableHeader::SetName(std::string_view name) { StoreName(&Image[0], kNameSize, name); }

TTomeFieldItem TTomeTableHeader::Field(int field) const {
  const uint8_t* p = &Image[size_t(kThFields + field * kFieldItemSize)];
  // A field item is name (0..32), type (33), Int32 size (34..37) and DPMode (38); bytes 39..42 are
  // not read.
  return {LoadName(p, kNameSize), p[33], LoadInt32(p + 34), p[38]};
}

TTomeIndexItem TTomeTableHeader::Index(int index) const {
  const uint8_t* p = &Image[size_t(IndexItemPos(index))];
  TTomeIndexItem item{LoadName(p, kNameSize), p[kIiOptions], {}, LoadInt32(p + kIiIndexTabPos),
                      LoadInt32(p + kIiHead)};
  for (int k = 0; k < kMaxKeyFields; ++k) {
    int32_t field = LoadInt32(p + kIiKeyFields + 4 * k);
    // Reading stops at the first -1, so a stored list 2, 5, -1 gives key fields {2, 5}, and
    // anything after the -1 is ignored.
    if (field == -1) break;
    item.KeyFields.push_back(field);
  }
  return item;
}

// No bound is checked here: callers keep FieldCount below 96, and 96 items of 43 bytes from 49 end
// exactly at the index count at 4177.
void TTomeTableHeader::AddField(const TTomeFieldItem& field) {
  const int32_t n = FieldCount();
  uint8_t* p = &Image[size_t(kThFields + n * kFieldItemSize)];
  // Zeroing the item first makes the bytes not written (39..42) zero.
  std::memset(p, 0, kFieldItemSize);
  StoreName(p, kNameSize, field.Name);
  p[33] = field.FieldType;
  StoreInt32(p + 34, field.Size);
  p[38] = field.DPMode;
  // The count is raised only after the item is written, so Field(n) then reads the new one.
  SetInt(kThFieldCount, n + 1);
}

void TTomeTableHeader::AddIndex(const TTomeIndexItem& index) {
  const int32_t n = IndexCount();
  uint8_t* p = &Image[size_t(IndexItemPos(n))];
  std::memset(p, 0, kIndexItemSize);
  StoreName(p, kNameSize, index.Name);
  p[kIiOptions] = index.Options;
  for (int k = 0; k < kMaxKeyFields; ++k)
    StoreInt32(p + kIiKeyFields + 4 * k, k < int(index.KeyFields.size()) ? index.KeyFields[size_t(k)] : -1);
  StoreInt32(p + kIiIndexTabPos, index.IndexTabPos);
  StoreInt32(p + kIiHead, index.Head);
  SetInt(kThIndexCount, n + 1);
}

void TTomeTableHeader::Validate(int64_t fileSize, const String& fileName) const {
  const String table = Name();
  auto fail = [&](std::string_view what) { CorruptFile(fileName, Format("table '%s': %s", {table, what})); };

  const int32_t fields = FieldCount(), indexes = IndexCount(), count = RecordCount();
  // Both counts are bounded before the loops use them, so Field and Index read only inside the
  // image.
  if (fields < 0 || fields > kMaxFields) fail(Format("field count %d", {fields}));
  if (indexes < 0 || indexes > kMaxIndexes) fail(Format("index count %d", {indexes}));
  for (int f = 0; f < fields; ++f) {
    TTomeFieldItem item = Field(f);
    if (!IsKnownFieldType(item.FieldType)) fail(Format("field %d has type %d", {f, int(item.FieldType)}));
    // Only string and fixed-char sizes are bounded here; other types' declared sizes are not
    // examined.
    if ((item.FieldType == ftString || item.FieldType == ftFixedChar) &&
        (item.Size < 0 || item.Size > kMaxStringSize))
      fail(Format("field %d has size %d", {f, item.Size}));
  }
  // Every chunk of a tab is in the file, so the file's size bounds the
  // record count before any tab is read.
  if (count < 0 || int64_t(TabChunkCount(count)) * kRecordTabChunkSize > fileSize)
    fail(Format("record count %d", {count}));
  // Example of the bound above: 1025 records need two 5124-byte chunks, 10248 bytes, which must
  // fit in the file.
  if (count > 0 && !InsideData(RecordTabPos(), kRecordTabChunkSize, fileSize))
    fail(Format("record tab position %d", {RecordTabPos()}));
  for (int j = 0; j < indexes; ++j) {
    TTomeIndexItem item = Index(j);
    for (int32_t field : item.KeyFields)
      if (field < 0 || field >= fields) fail(Format("index '%s' has key field %d", {item.Name, field}));
    // Key fields are checked even for an empty table, while tab positions and heads are checked
    // only once records exist, as an index's tab position stays 0 until then.
    if (count == 0) continue;
    if (!InsideData(item.IndexTabPos, kIndexTabChunkSize, fileSize))
      fail(Format("index '%s' tab position %d", {item.Name, item.IndexTabPos}));
    // The head must be a record number; it may name a deleted record, as deleted records stay in
    // the chains.
    if (item.Head < 0 || item.Head >= count) fail(Format("index '%s' head %d", {item.Name, item.Head}));
  }
}

int32_t StoredFieldWidth(uint8_t fieldType, int32_t declaredSize) {
  // A blob field's width in the fixed part is its 20-byte descriptor, whatever its declared size.
  if (TFieldBufferItem::IsBlobType(fieldType)) return kBlobDescriptorSize;
  return GetFieldDataSize(fieldType, declaredSize);
}

// --- Tab items ----------------------------------------------------------------------------

void TRecordTab::TChunk::assign(const int32_t* dataPos, size_t n) {
  count_ = n;
  first_ = n > 0 ? dataPos[0] : 0;
  second_ = n > 1 ? dataPos[1] : 0;
  // The step is measured from the second position to the third, in 64 bits so the difference of
  // two Int32 values cannot overflow; the first stays outside the step.
  step_ = n > 2 ? int64_t(dataPos[2]) - second_ : 0;
  // Example: 5000, 9000, 9100, 9200 keeps first 5000, second 9000 and step 100, as 9000 + 2*100 =
  // 9200; with 9250 last, all four positions are kept one by one.
  for (size_t k = 3; k < n; ++k)
    if (dataPos[k] != second_ + int64_t(k - 1) * step_) {
      items_.assign(dataPos, dataPos + n);
      return;
    }
}

void TRecordTab::append(const int32_t* dataPos, const uint8_t* deleted, size_t n) {
  if (n == 0) return;
  // Off a chunk boundary, or for more than 1024 items, the items go one by one through push_back,
  // which opens a new chunk at each multiple of 1024; e.g. a tab of 1500 records takes 100 more
  // that way.
  if (size_ % size_t(kTabChunkItems) != 0 || n > size_t(kTabChunkItems)) {
    for (size_t k = 0; k < n; ++k) push_back(dataPos[k], deleted[k] != 0);
    return;
  }
  chunks_.emplace_back().assign(dataPos, n);
  // PushDeleted also raises size_, so the chunk and the count stay in step.
  for (size_t k = 0; k < n; ++k) PushDeleted(deleted[k] != 0);
}

bool TRecordTab::UndeletedRun(size_t c, int32_t& first, int32_t& second, int64_t& step) const {
  const TChunk& chunk = chunks_[c];
  if (!chunk.IsRun() || chunk.size() < 2) return false;
  // A chunk starts on a word of the deleted marks; none is set past the end.
  const size_t from = c * size_t(kTabChunkItems) / 64, to = (c * size_t(kTabChunkItems) + chunk.size() + 63) / 64;
  for (size_t w = from; w < to; ++w)
    if (deleted_[w] != 0) return false;
  first = chunk[0];
  second = chunk.Second();
  step = chunk.Step();
  return true;
}

void StoreRecordTabItem(uint8_t* p, const TRecordTabItems& item) {
  // A record tab item is 5 bytes: the Int32 position, then the deleted flag byte.
  StoreInt32(p, item.DataPos);
  p[4] = item.Deleted;
}

void StoreIndexTabItem(uint8_t* p, const TIndexTabItems& item) {
  // An index tab entry is 8 bytes: the entry's own record number, then the next record in key
  // order.
  StoreInt32(p, item.RecNo);
  StoreInt32(p + 4, item.Next);
}

// --- Blob descriptors -----------------------------------------------------------------------

TBlobDescriptor LoadBlobDescriptor(const uint8_t* p) {
  // The 20 bytes are position, stored size, area size and two Int32 values the format leaves
  // unused.
  return {LoadInt32(p), LoadInt32(p + 4), LoadInt32(p + 8), {LoadInt32(p + 12), LoadInt32(p + 16)}};
}

void StoreBlobDescriptor(uint8_t* p, const TBlobDescriptor& d) {
  StoreInt32(p, d.DataPos);
  StoreInt32(p + 4, d.DataSize);
  StoreInt32(p + 8, d.AreaSize);
  // The unused pair is written back as it was loaded, so a rewrite keeps those bytes.
  StoreInt32(p + 12, d.Unused[0]);
  StoreInt32(p + 16, d.Unused[1]);
}

// Example: a descriptor at 4000 with 70 stored bytes in a 128-byte area passes in a file of at
// least 4128 bytes; 130 stored bytes in that area fail.
void ValidateBlobDescriptor(const TBlobDescriptor& d, int64_t fileSize, const String& fileName) {
  // An all-zero pair of sizes is accepted whatever DataPos holds.
  if (d.DataSize == 0 && d.AreaSize == 0) return;
  // An area is always written whole, filler included, so all of it is in
  // the file; a modify may write the whole area again.
  if (d.DataSize < 0 || d.AreaSize < d.DataSize || !InsideData(d.DataPos, d.AreaSize, fileSize))
    CorruptFile(fileName, Format("blob at %d with %d bytes in an area of %d", {d.DataPos, d.DataSize, d.AreaSize}));
}
