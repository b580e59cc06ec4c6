// The table database file: the byte layout of every stored structure, each
// with its reader and writer side by side, and the checks that a file must
// pass before anything read from it is used.
//
//   offset 0     12 bytes    file header: "TomeDB\0" and a version text
//   offset 12    2305 bytes  not used (left as found)
//   offset 2317  472 bytes   extension header: compression, cipher, digest
//   offset 2789  1032 bytes  table directory: count and header positions
//   offset 3821  ...         table headers, record tab chunks, index tab
//                            chunks, fixed parts and blob areas, each
//                            appended at the end of the file, never freed
//
// All integers are little-endian; Int32 positions are absolute offsets, so
// no structure may end past 2 GiB. Names are NUL-terminated in fields of 33
// bytes. The structures that hold unused bytes (extension header, table
// header) are kept as whole images, so that a rewrite keeps those bytes as
// found.
//
// Records are numbered in append order and never renumbered. Record k is
// item k of the table's record tab (data position, deleted flag); each index
// keeps entry k of its index tab (k, next record in key order), chained from
// the index's head. Deleted records stay in the chains.
//
// Concurrent writers: the table header's last 16 bytes are unused by the
// format; this system keeps a change stamp in the first 4 of them, bumped by
// every modify and delete, so that a writer holding the file lock sees any
// change another writer made to the table since it loaded it: a header
// whose record count rose under an unchanged stamp was only appended to.
//
// Interrupted modifies: the next 8 hold the number of a record whose index
// entries a modify is relinking, and its complement as a check (zeros mean
// none). A modify sets it before it rewrites the record and clears it with
// the table header that ends its writes; a load that finds it set takes the
// record out of each chain and links it in again where its stored key
// belongs (see TTomeTableIO::RelinkInterrupted).
//
// Deletions: a deleted record keeps everything but its flag, and the
// format keeps no count of them: a flag flipped from 0 to 1 reads as a
// deletion, and nothing in the file tells it from one.
//
// Seals: nothing in the format tells a changed byte of the directory or of
// a table's name and definition from a sound one, yet a single flipped bit
// there loses a table or renames a field. The tool that makes a file puts
// a CRC-32 of each structure's unchanging bytes into bytes the format does
// not use: the extension header's at its offset 456, the table directory's
// at its offset 4, each table header's (name, fields and indexes, but not
// the counts, positions and heads that writes change) at its offset 4817.
// Readers ignore them; the check compares them. A seal of 0 means none (a
// file made elsewhere).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/Text.h"
#include "tabledb/ByteOrder.h"
#include "tabledb/TomeDBDefs.h"

// --- File layout --------------------------------------------------------------
constexpr int32_t kFileHeaderSize = 12;
constexpr int32_t kMagicSize = 7;    // "TomeDB" and a NUL
constexpr int32_t kVersionSize = 5;  // at offset 7
constexpr std::string_view kTomeMagic = "TomeDB";
constexpr std::string_view kTomeVersion = "2.0";
constexpr int32_t kExtHeaderPos = 2317;
constexpr int32_t kExtHeaderSize = 472;
constexpr int32_t kTableDirPos = 2789;
constexpr int32_t kTableDirSize = 1032;
// The first byte after the fixed headers: every stored position of a
// table structure or record lies at or behind it.
constexpr int32_t kFirstDataPos = 3821;
// Positions are Int32: nothing may be written past this offset.
constexpr int64_t kMaxFileSize = INT32_MAX;

constexpr int32_t kMaxTables = 256;
constexpr int32_t kMaxFields = 96;
constexpr int32_t kMaxIndexes = 8;
constexpr int32_t kMaxKeyFields = 8;
constexpr int32_t kNameSize = 33;  // 32 characters and a NUL
// The longest declared size of a string field: the data-set framework's
// limit for string values.
constexpr int32_t kMaxStringSize = 8192;

// Table header.
constexpr int32_t kTableHeaderSize = 4821;
constexpr int32_t kThRecordTabPos = 33;
constexpr int32_t kThRecordCount = 37;
constexpr int32_t kThAutoIncCounter = 41;
constexpr int32_t kThFieldCount = 45;
constexpr int32_t kThFields = 49;
constexpr int32_t kThIndexCount = 4177;
constexpr int32_t kThIndexes = 4181;
constexpr int32_t kThChangeStamp = 4805;
constexpr int32_t kThRelinkRecord = 4809;
constexpr int32_t kThRelinkCheck = 4813;
constexpr int32_t kThSeal = 4817;
constexpr int32_t kFieldItemSize = 43;
constexpr int32_t kIndexItemSize = 78;
// Offsets inside an index item.
constexpr int32_t kIiOptions = 33;
constexpr int32_t kIiKeyFields = 34;
constexpr int32_t kIiIndexTabPos = 66;
constexpr int32_t kIiHead = 70;
constexpr int32_t kIiSpare = 74;  // 4 bytes the format leaves unused

// Record tab and index tab chunks: Int32 next, then 1024 items.
constexpr int32_t kTabChunkItems = 1024;
constexpr int32_t kRecordTabItemSize = 5;
constexpr int32_t kIndexTabEntrySize = 8;
constexpr int32_t kRecordTabChunkSize = 4 + kTabChunkItems * kRecordTabItemSize;  // 5124
constexpr int32_t kIndexTabChunkSize = 4 + kTabChunkItems * kIndexTabEntrySize;   // 8196

constexpr int32_t kBlobDescriptorSize = 20;
constexpr int32_t kBlobAreaGranule = 64;

// --- Errors -------------------------------------------------------------------
// EDatabaseError "Corrupt file '%s': %s", naming the file and what is wrong.
[[noreturn]] void CorruptFile(const String& fileName, std::string_view what);

// --- File header --------------------------------------------------------------
// Refuses a header that is not this format's with EDatabaseError: a bad
// magic "Database file '%s' is a invalid TomeDB", version "1.00" "Version
// 1.00 is not compatible", a version text above "2.0" "Version of database
// file is too High".
void CheckFileHeader(const uint8_t* header, const String& fileName);
std::array<uint8_t, kFileHeaderSize> NewFileHeader();

// --- Extension header ---------------------------------------------------------
struct TTomeExtensionHeader {
  std::array<uint8_t, kExtHeaderSize> Image{};

  bool CompressFlag() const { return Image[0] != 0; }
  String CompressName() const;
  bool EncryptFlag() const { return Image[35] != 0; }
  uint8_t CipherMode() const { return Image[36]; }
  String CipherName() const;
  bool WriteVerify() const { return Image[70] != 0; }
  String PasswordDigest() const;  // up to its NUL, at most 128 characters

  void SetCompression(std::string_view moduleName);  // sets the flag too
  void SetEncryption(std::string_view moduleName, uint8_t mode, std::string_view passwordDigest);
  void SetWriteVerify(bool on) { Image[70] = on ? 1 : 0; }

  // The seal over the header's bytes (see the file's comment).
  void Seal();
  bool SealHolds() const;

  // The module names that the flags ask for must be text (printable ASCII,
  // as every registered name is): a damaged header is reported as such,
  // never as a module of some random name.
  void Validate(const String& fileName) const;
};

// --- Table directory ----------------------------------------------------------
struct TTomeTableDirectory {
  std::array<uint8_t, kTableDirSize> Image{};

  int32_t TableCount() const;
  int32_t TablePos(int table) const;
  void SetTableCount(int32_t count);
  void SetTablePos(int table, int32_t pos);
  void Seal();
  bool SealHolds() const;
  // Counts within 0..256 and every used position on a whole table header
  // inside the file's data area.
  void Validate(int64_t fileSize, const String& fileName) const;
};

// --- Table header -------------------------------------------------------------
struct TTomeFieldItem {
  String Name;
  uint8_t FieldType = 0;
  int32_t Size = 0;     // declared size: the characters of a string type
  uint8_t DPMode = 0;   // 0: takes part in compression and encryption
};

struct TTomeIndexItem {
  String Name;
  TTDIndexOptions Options = 0;
  TIntegerAry KeyFields;   // up to 8, stored with -1 after the last
  int32_t IndexTabPos = 0;  // 0 while the table has no records
  int32_t Head = 0;         // record number first in key order
};

struct TTomeTableHeader {
  std::array<uint8_t, kTableHeaderSize> Image{};

  // True when later differs from this header only as appends change it:
  // more records (an append leaves the change stamp as it is), a counter
  // and index heads of their own, and no relink mark on either side.
  bool OnlyAppendedTo(const TTomeTableHeader& later) const;

  String Name() const;
  int32_t RecordTabPos() const { return Int(kThRecordTabPos); }
  int32_t RecordCount() const { return Int(kThRecordCount); }
  int32_t AutoIncCounter() const { return Int(kThAutoIncCounter); }
  int32_t FieldCount() const { return Int(kThFieldCount); }
  int32_t IndexCount() const { return Int(kThIndexCount); }
  uint32_t ChangeStamp() const { return uint32_t(Int(kThChangeStamp)); }
  // The record a modify was relinking, -1 when none.
  int32_t RelinkRecord() const {
    const int32_t recNo = Int(kThRelinkRecord);
    return recNo >= 0 && Int(kThRelinkCheck) == ~recNo ? recNo : -1;
  }
  TTomeFieldItem Field(int field) const;
  TTomeIndexItem Index(int index) const;
  int32_t IndexTabPos(int index) const { return Int(IndexItemPos(index) + kIiIndexTabPos); }
  int32_t Head(int index) const { return Int(IndexItemPos(index) + kIiHead); }

  void SetName(std::string_view name);
  void SetRecordTabPos(int32_t pos) { SetInt(kThRecordTabPos, pos); }
  void SetRecordCount(int32_t count) { SetInt(kThRecordCount, count); }
  void SetAutoIncCounter(int32_t value) { SetInt(kThAutoIncCounter, value); }
  void SetChangeStamp(uint32_t stamp) { SetInt(kThChangeStamp, int32_t(stamp)); }
  // -1 clears it.
  void SetRelinkRecord(int32_t recNo) {
    SetInt(kThRelinkRecord, recNo < 0 ? 0 : recNo);
    SetInt(kThRelinkCheck, recNo < 0 ? 0 : ~recNo);
  }
  // Appends a field or an index item to the header's schema.
  void AddField(const TTomeFieldItem& field);
  void AddIndex(const TTomeIndexItem& index);
  void SetIndexTabPos(int index, int32_t pos) { SetInt(IndexItemPos(index) + kIiIndexTabPos, pos); }
  void SetHead(int index, int32_t record) { SetInt(IndexItemPos(index) + kIiHead, record); }
  // The seal over the name and the definition.
  void Seal();
  bool SealHolds() const;

  // The schema and the counters: field and index counts within their
  // maxima, known field types with sane sizes, key fields that exist, a
  // record count that the file can hold, positions inside the data area and
  // heads that are record numbers.
  void Validate(int64_t fileSize, const String& fileName) const;

  static int32_t IndexItemPos(int index) { return kThIndexes + index * kIndexItemSize; }
  // Calls each(offset, size) for the runs of bytes that writes to the
  // table change: the record tab position, record count and counter; each
  // index's tab position and head (of the index count this header holds);
  // the change stamp and the relink mark. The rest (the name and the
  // schema) changes only when a program writes the table anew.
  template <class Each>
  void ForEachCounterRun(Each each) const {
    each(kThRecordTabPos, kThFieldCount - kThRecordTabPos);
    const int indexes = std::clamp(IndexCount(), 0, kMaxIndexes);
    for (int j = 0; j < indexes; ++j) each(IndexItemPos(j) + kIiIndexTabPos, kIiSpare - kIiIndexTabPos);
    each(kThChangeStamp, kThSeal - kThChangeStamp);
  }

 private:
  int32_t Int(int32_t offset) const;
  void SetInt(int32_t offset, int32_t value);
};

// Width of a field in a record's fixed part: a blob descriptor for the blob
// kinds, else the type's stored width (EDatabaseError "General error" for a
// type that cannot be stored).
int32_t StoredFieldWidth(uint8_t fieldType, int32_t declaredSize);

// --- Record tab and index tab ----------------------------------------------------
struct TRecordTabItems {
  int32_t DataPos = 0;  // the record's fixed part
  uint8_t Deleted = 0;  // 1 = deleted
};

// A table's record tab in memory: each record's fixed-part position and
// deleted mark. Records appended one after another lie at equal distances,
// but for the first of each tab chunk (the new chunks come before it): a
// chunk keeps its first two positions and the step from the second on,
// and its positions one by one only once one breaks the step. Opening a
// million-record table then fills some hundred kilobytes, where 4 bytes a
// record took 4 MB. Positions are checked before they are added.
class TRecordTab {
 public:
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() {
    chunks_.clear();
    deleted_.clear();
    size_ = 0;
  }
  void reserve(size_t n) {
    chunks_.reserve(n / size_t(kTabChunkItems) + 1);
    deleted_.reserve(n / 64 + 1);
  }
  void push_back(int32_t dataPos, bool deleted) {
    if (size_ % size_t(kTabChunkItems) == 0) chunks_.emplace_back();
    chunks_.back().push_back(dataPos);
    PushDeleted(deleted);
  }
  // n items at once, as a tab chunk holds them: a whole chunk from a
  // chunk's start is taken in one piece.
  void append(const int32_t* dataPos, const uint8_t* deleted, size_t n);
  int32_t DataPos(size_t recNo) const {
    return chunks_[recNo / size_t(kTabChunkItems)][recNo % size_t(kTabChunkItems)];
  }
  bool Deleted(size_t recNo) const { return (deleted_[recNo / 64] >> (recNo % 64)) & 1; }
  void SetDeleted(size_t recNo) { deleted_[recNo / 64] |= uint64_t(1) << (recNo % 64); }
  // The same, std::out_of_range for a record past the end.
  int32_t DataPosAt(size_t recNo) const { return DataPos(Checked(recNo)); }
  bool DeletedAt(size_t recNo) const { return Deleted(Checked(recNo)); }
  // Whether chunk c's records are all undeleted and, but for the first,
  // at equal distances: then second is the second's position and step the
  // distance (the natural order takes such a chunk as a run).
  bool UndeletedRun(size_t c, int32_t& first, int32_t& second, int64_t& step) const;

 private:
  size_t Checked(size_t recNo) const {
    if (recNo >= size_) throw std::out_of_range("TRecordTab");
    return recNo;
  }
  void PushDeleted(bool deleted) {
    if (size_ % 64 == 0) deleted_.push_back(0);
    if (deleted) deleted_.back() |= uint64_t(1) << (size_ % 64);
    ++size_;
  }
  class TChunk {
   public:
    int32_t operator[](size_t k) const {
      if (!items_.empty()) return items_[k];
      return k == 0 ? first_ : int32_t(second_ + int64_t(k - 1) * step_);
    }
    size_t size() const { return count_; }
    bool IsRun() const { return items_.empty(); }
    int32_t Second() const { return second_; }
    int64_t Step() const { return step_; }
    void push_back(int32_t dataPos) {
      if (!items_.empty()) {
        items_.push_back(dataPos);
      } else if (count_ == 0) {
        first_ = dataPos;
      } else if (count_ == 1) {
        second_ = dataPos;
      } else if (count_ == 2) {
        step_ = int64_t(dataPos) - second_;
      } else if (dataPos != second_ + int64_t(count_ - 1) * step_) {
        std::vector<int32_t> items;
        items.reserve(size_t(kTabChunkItems));
        for (size_t k = 0; k < count_; ++k) items.push_back((*this)[k]);
        items.push_back(dataPos);
        items_ = std::move(items);
      }
      ++count_;
    }
    // An empty chunk takes n positions.
    void assign(const int32_t* dataPos, size_t n);

   private:
    int32_t first_ = 0, second_ = 0;
    int64_t step_ = 0;
    size_t count_ = 0;
    std::vector<int32_t> items_;  // one by one, once the step broke
  };
  std::vector<TChunk> chunks_;
  std::vector<uint64_t> deleted_;  // a bit per record
  size_t size_ = 0;
};

struct TIndexTabItems {
  int32_t RecNo = 0;  // the entry's own record number
  int32_t Next = -1;  // next record in key order, -1 for the last
};
// In memory an index keeps only each record's next record: an entry's
// own record number is its place in the tab.
using TIndexLinks = std::vector<int32_t>;

// Opening a table reads one item of each tab per record: inline.
inline TRecordTabItems LoadRecordTabItem(const uint8_t* p) { return {int32_t(LoadLE32(p)), p[4]}; }
void StoreRecordTabItem(uint8_t* p, const TRecordTabItems& item);
inline TIndexTabItems LoadIndexTabItem(const uint8_t* p) { return {int32_t(LoadLE32(p)), int32_t(LoadLE32(p + 4))}; }
void StoreIndexTabItem(uint8_t* p, const TIndexTabItems& item);

// Number of chunks that hold count items.
inline int32_t TabChunkCount(int32_t count) { return int32_t((int64_t(count) + kTabChunkItems - 1) / kTabChunkItems); }

// --- Blob values ----------------------------------------------------------------
struct TBlobDescriptor {
  int32_t DataPos = 0;
  int32_t DataSize = 0;  // stored (encoded) bytes
  int32_t AreaSize = 0;  // bytes reserved at DataPos
  int32_t Unused[2] = {0, 0};  // kept as found on a rewrite
};

TBlobDescriptor LoadBlobDescriptor(const uint8_t* p);
void StoreBlobDescriptor(uint8_t* p, const TBlobDescriptor& d);
// A used descriptor points to an area inside the data area that holds its
// stored bytes. A descriptor of zeros (no value, no area) is accepted.
void ValidateBlobDescriptor(const TBlobDescriptor& d, int64_t fileSize, const String& fileName);
// The area written for dataSize stored bytes: the next multiple of 64 above
// it, so an empty value still gets 64 bytes.
inline int64_t BlobAreaSize(int64_t dataSize) { return dataSize - dataSize % kBlobAreaGranule + kBlobAreaGranule; }

// --- Stored integers ------------------------------------------------------------
inline int32_t LoadInt32(const uint8_t* p) { return int32_t(LoadLE32(p)); }
inline void StoreInt32(uint8_t* p, int32_t v) { StoreLE32(p, uint32_t(v)); }
