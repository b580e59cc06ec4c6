// The zip records, the in-memory directory and its reader and writer.
//
// Records are little-endian and parsed field by field from byte buffers, so
// their layout never depends on the compiler. Everything read from a file is
// checked against the bytes that are really there before it is used: counts
// against the directory size, the directory against the file, names, extra
// fields and comments against what is left of their record.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/ZipArchiverTypes.h"
#include "platform/OsFiles.h"
#include "platform/Streams.h"

class TComponent;

// The signatures and version field of a format: the zip format, or the base
// archiver's own variant of it.
struct TZASignatures {
  uint32_t Local;
  uint32_t Central;
  uint32_t End;
  uint16_t Version;
  uint16_t VersionZip64;
};
extern const TZASignatures ZAZipSignatures;
extern const TZASignatures ZABaseSignatures;

constexpr uint32_t ZAZip64EndSignature = 0x06064B50;
constexpr uint32_t ZAZip64LocatorSignature = 0x07064B50;
constexpr uint32_t ZADataDescriptorSignature = 0x08074B50;

constexpr uint16_t ZAVersionZip64 = 45;
constexpr uint16_t ZAVersionOem = 0x0014;
constexpr uint16_t ZAVersionAnsi = 0x0B14;
constexpr uint16_t ZAZip64ExtraId = 1;
constexpr uint32_t ZAMax32 = 0xFFFFFFFFu;
constexpr uint16_t ZAMax16 = 0xFFFF;
// The end record and its comment lie within this many bytes of the end.
constexpr int64_t ZAEndRecordSearchSize = 65600;
constexpr uint16_t ZAFlagEncrypted = 1;
constexpr uint16_t ZAFlagDataDescriptor = 8;
constexpr uint16_t ZAFlagUtf8 = 0x800;
constexpr uint16_t ZAFolderFlags = 2;
// The high byte of "version made by" names the system that wrote an entry;
// 3 is Unix, whose names are UTF-8 as a rule and whose attributes carry a
// mode in their high word.
constexpr int ZAHostUnix = 3;
inline bool ZAIsUnixHost(uint16_t versionMadeBy) { return (versionMadeBy >> 8) == ZAHostUnix; }
// The file type bits of a Unix mode.
constexpr uint32_t ZAUnixFileType = 0170000;
constexpr uint32_t ZAUnixRegularFile = 0100000;
constexpr uint32_t ZAUnixFolder = 0040000;
// "Version made by" of a new entry: its version needed, whose high byte
// names a DOS or Windows host; on a Unix system the host byte says Unix, as
// other tools there expect of entries with UTF-8 names and a mode in their
// attributes.
inline uint16_t ZAVersionMadeBy(uint16_t versionNeeded) {
  return os::WindowsFileNames ? versionNeeded : uint16_t(ZAHostUnix << 8 | (versionNeeded & 0xFF));
}

struct TZALocalHeader {
  static constexpr size_t Size = 30;
  uint32_t Signature = 0;
  uint16_t VersionNeeded = 0;
  uint16_t Flags = 0;
  uint16_t Method = 0;
  uint16_t Time = 0;
  uint16_t Date = 0;
  uint32_t Crc = 0;
  uint32_t CompressedSize = 0;
  uint32_t UncompressedSize = 0;
  uint16_t NameLength = 0;
  uint16_t ExtraLength = 0;

  // The record's fields in the order they are stored, each as many bytes as
  // its type holds: the one list that reading and writing both go by.
  template <class Record, class Visit>
  static constexpr void Fields(Record& r, Visit&& f) {
    f(r.Signature);
    f(r.VersionNeeded);
    f(r.Flags);
    f(r.Method);
    f(r.Time);
    f(r.Date);
    f(r.Crc);
    f(r.CompressedSize);
    f(r.UncompressedSize);
    f(r.NameLength);
    f(r.ExtraLength);
  }
  void Read(const uint8_t* p);
  void Write(uint8_t* p) const;
};

struct TZACentralHeader {
  static constexpr size_t Size = 46;
  uint32_t Signature = 0;
  uint16_t VersionMadeBy = 0;
  uint16_t VersionNeeded = 0;
  uint16_t Flags = 0;
  uint16_t Method = 0;
  uint16_t Time = 0;
  uint16_t Date = 0;
  uint32_t Crc = 0;
  uint32_t CompressedSize = 0;
  uint32_t UncompressedSize = 0;
  uint16_t NameLength = 0;
  uint16_t ExtraLength = 0;
  uint16_t CommentLength = 0;
  uint16_t DiskNumberStart = 0;
  uint16_t InternalAttributes = 0;
  uint32_t ExternalAttributes = 0;
  uint32_t LocalHeaderOffset = 0;

  // The record's fields in the order they are stored, each as many bytes as
  // its type holds: the one list that reading and writing both go by.
  template <class Record, class Visit>
  static constexpr void Fields(Record& r, Visit&& f) {
    f(r.Signature);
    f(r.VersionMadeBy);
    f(r.VersionNeeded);
    f(r.Flags);
    f(r.Method);
    f(r.Time);
    f(r.Date);
    f(r.Crc);
    f(r.CompressedSize);
    f(r.UncompressedSize);
    f(r.NameLength);
    f(r.ExtraLength);
    f(r.CommentLength);
    f(r.DiskNumberStart);
    f(r.InternalAttributes);
    f(r.ExternalAttributes);
    f(r.LocalHeaderOffset);
  }
  void Read(const uint8_t* p);
  void Write(uint8_t* p) const;
};

struct TZAEndRecord {
  static constexpr size_t Size = 22;
  uint32_t Signature = 0;
  uint16_t ThisDisk = 0;
  uint16_t DirectoryDisk = 0;
  uint16_t EntriesOnDisk = 0;
  uint16_t TotalEntries = 0;
  uint32_t DirectorySize = 0;
  uint32_t DirectoryOffset = 0;
  uint16_t CommentLength = 0;

  // The record's fields in the order they are stored, each as many bytes as
  // its type holds: the one list that reading and writing both go by.
  template <class Record, class Visit>
  static constexpr void Fields(Record& r, Visit&& f) {
    f(r.Signature);
    f(r.ThisDisk);
    f(r.DirectoryDisk);
    f(r.EntriesOnDisk);
    f(r.TotalEntries);
    f(r.DirectorySize);
    f(r.DirectoryOffset);
    f(r.CommentLength);
  }
  void Read(const uint8_t* p);
  void Write(uint8_t* p) const;
};

struct TZAZip64EndRecord {
  static constexpr size_t Size = 56;
  uint32_t Signature = ZAZip64EndSignature;
  uint64_t RecordSize = Size - 12;
  uint16_t VersionMadeBy = ZAVersionZip64;
  uint16_t VersionNeeded = ZAVersionZip64;
  uint32_t ThisDisk = 0;
  uint32_t DirectoryDisk = 0;
  uint64_t EntriesOnDisk = 0;
  uint64_t TotalEntries = 0;
  uint64_t DirectorySize = 0;
  uint64_t DirectoryOffset = 0;

  // The record's fields in the order they are stored, each as many bytes as
  // its type holds: the one list that reading and writing both go by.
  template <class Record, class Visit>
  static constexpr void Fields(Record& r, Visit&& f) {
    f(r.Signature);
    f(r.RecordSize);
    f(r.VersionMadeBy);
    f(r.VersionNeeded);
    f(r.ThisDisk);
    f(r.DirectoryDisk);
    f(r.EntriesOnDisk);
    f(r.TotalEntries);
    f(r.DirectorySize);
    f(r.DirectoryOffset);
  }
  void Read(const uint8_t* p);
  void Write(uint8_t* p) const;
};

struct TZAZip64Locator {
  static constexpr size_t Size = 20;
  uint32_t Signature = ZAZip64LocatorSignature;
  uint32_t Zip64Disk = 0;
  uint64_t Zip64Offset = 0;
  uint32_t TotalDisks = 1;

  // The record's fields in the order they are stored, each as many bytes as
  // its type holds: the one list that reading and writing both go by.
  template <class Record, class Visit>
  static constexpr void Fields(Record& r, Visit&& f) {
    f(r.Signature);
    f(r.Zip64Disk);
    f(r.Zip64Offset);
    f(r.TotalDisks);
  }
  void Read(const uint8_t* p);
  void Write(uint8_t* p) const;
};

struct TZAExtraBlock {
  uint16_t Id = 0;
  String Data;
};

// Where the data of an entry an update adds or replaces come from, and how
// they are written. Held apart from its item and copied with it: the
// entries read from disk, nearly all of a large directory, carry none.
struct TZASource {
  String OldName;  // poRename: the name the entry has on disk
  String Password;
  String FileName;
  // FileName's size when it was queued, -1 when not known: what the commit
  // plans for without looking again (and checks as it reads).
  int64_t Size = -1;
  // The entry's data from a stream instead of a file, from Start on. The
  // source shares the stream's ownership when it was handed over, and only
  // refers to it otherwise (the caller keeps it alive until the commit);
  // its position is put back after use.
  std::shared_ptr<TStream> Stream;
  int64_t Start = 0;
  int CompressionMode = 0;
};

class TZASourceHolder {
 public:
  TZASourceHolder() = default;
  TZASourceHolder(const TZASourceHolder& other)
      : source_(other.source_ ? std::make_unique<TZASource>(*other.source_) : nullptr) {}
  TZASourceHolder(TZASourceHolder&&) noexcept = default;
  TZASourceHolder& operator=(const TZASourceHolder& other) {
    if (this != &other) source_ = other.source_ ? std::make_unique<TZASource>(*other.source_) : nullptr;
    return *this;
  }
  TZASourceHolder& operator=(TZASourceHolder&&) noexcept = default;
  // The source, made empty on first use.
  TZASource& operator*() {
    if (!source_) source_ = std::make_unique<TZASource>();
    return *source_;
  }
  TZASource* operator->() { return &**this; }
  // An item without one reads as an empty source.
  const TZASource& operator*() const { return source_ ? *source_ : Empty(); }
  const TZASource* operator->() const { return &**this; }

 private:
  static const TZASource& Empty() {
    static const TZASource empty;
    return empty;
  }
  std::unique_ptr<TZASource> source_;
};

// One entry of the directory. Header keeps the fields as read; the sizes,
// offset and disk that code uses are the 64-bit values below, which the
// reader fills from the Zip64 block where the header carries overflow marks
// and the writer turns back into header fields and a Zip64 block.
struct TDirItem {
  TZACentralHeader Header;
  String Name;  // "/" separators, spelt as the system spells file names
  // The name's bytes as stored, written back unchanged while the entry keeps
  // its name; empty for a name not yet encoded.
  String StoredName;
  // False when some character of the stored name has no place in the
  // system's set for file names: such an entry cannot be extracted under
  // its name.
  bool NameExact = true;
  String Comment;
  std::vector<TZAExtraBlock> ExtraBlocks;  // every block but the Zip64 one

  bool NeedsZip64 = false;
  uint64_t UncompressedSize = 0;
  uint64_t CompressedSize = 0;
  uint64_t LocalHeaderOffset = 0;
  uint32_t DiskNumberStart = 0;
  // Found by the recovery scan with its header or data cut off: decoding it
  // fails.
  bool Damaged = false;

  // Pending change (update mode).
  bool Modified = false;
  TZASourceHolder Source;
  bool Selected = false;
  TZAProcessOperation Operation = poAdd;

  // A folder is exactly an entry whose name ends in "/".
  bool IsFolder() const { return !Name.empty() && Name.back() == '/'; }
  bool IsEncrypted() const { return (Header.Flags & ZAFlagEncrypted) != 0; }
  // A commit copies the entry's data from the old archive as they are
  // (unchanged, renamed, or with new attributes or comment).
  bool IsCopiedUnchanged() const {
    return !Modified || Operation == poRename || Operation == poChangeAttr || Operation == poChangeComment;
  }
  uint32_t DosDateTime() const { return uint32_t(Header.Date) << 16 | Header.Time; }
};

// Where a record lands: the volume and the position in it (always volume 0
// in a single-file archive).
struct TZAPlace {
  uint32_t Volume = 0;
  int64_t Position = 0;
};

// A directory's bytes as read from disk, which the entries kept as read
// decode from when asked for, and how their names are read.
struct TZAStoredDirectory {
  std::vector<uint8_t> Bytes;
  bool OemFileNames = true;
};

class TZAQueuedEntries;

// The list of directory items. Touching an index outside the count raises
// EZAException: 1 writing, 2 reading, 3 addressing, 4 deleting.
//
// An entry as read from disk is kept as the bytes of its central record
// (in the directory's stored bytes, held once) and a few values beside
// them: about a hundred bytes an entry where a decoded item takes several
// hundred, so that a large directory is not held whole. An entry queued
// from a file is kept so too, as a record of the array's queue
// (TZAQueuedEntries), before and after the commit writes it (Settle).
// Item decodes them; an entry that is changed (At, SetItem) becomes an
// item of its own, and Add and SetItem take items.
//
// Items are shared between copies of an array and copied only when one is
// changed: update mode keeps the directory as it was on disk beside the
// one that changes, and a large directory is not held twice for the few
// entries an update touches.
class TZADirArray {
 public:
  explicit TZADirArray(const TComponent* archiver) : archiver_(archiver) {}

  int Count() const { return int(slots_.size()); }
  void SetCount(int count);
  // A copy of the item, decoded when it is kept as read.
  TDirItem Item(int index) const;                // 2
  void SetItem(int index, const TDirItem& item);  // 1
  // The item to change, of this array alone.
  TDirItem& At(int index);                        // 3
  void Delete(int index);                         // 4
  // An item queued from a file goes into the array's queue, where it fits.
  int Add(TDirItem item);
  // Item index, just written by the commit (no longer modified), goes back
  // into its queue's record, where it came from one and still fits it.
  // References to the item end here.
  void Settle(int index);
  // Adds the entry whose central record starts at offset at of the stored
  // bytes (checked by the caller), its local header at headerOffset. Every
  // entry added so comes from one stored directory.
  void AddStored(const std::shared_ptr<const TZAStoredDirectory>& stored, uint32_t at,
                 uint64_t headerOffset);
  // Room for count items, so that a directory read whole is not moved as
  // it grows.
  void Reserve(size_t count) { slots_.reserve(count); }
  // Empties the array and gives its memory back.
  void Release() {
    std::vector<TSlot>().swap(slots_);
    std::vector<int32_t>().swap(index_);
    stored_.reset();
    queue_.reset();
    indexed_ = false;
  }
  void Assign(const TZADirArray& source) {
    slots_ = source.slots_;
    stored_ = source.stored_;
    queue_ = source.queue_;
    indexed_ = false;
  }
  // Index of the first item named name (compared exactly), -1 when none.
  int IndexOf(std::string_view name) const;

  // What the loops over a whole directory ask of an item, answered
  // without decoding it (2 or 3 for an index outside the count).
  String Name(int index) const;
  bool Modified(int index) const;
  bool Selected(int index) const;
  TZAProcessOperation Operation(int index) const;
  uint64_t LocalHeaderOffset(int index) const;
  void SetSelected(int index, bool selected);
  void SetOperation(int index, TZAProcessOperation operation);
  // The local header of an unchanged item moved to place (a commit copied
  // it). An item kept as read moves in this array alone; one shared with
  // copies of the array moves in them all, and its old place goes to
  // moved, for a rollback to put back.
  void MoveUnchanged(int index, TZAPlace place, std::vector<std::pair<TDirItem*, TZAPlace>>& moved);

 private:
  // Where an entry's record is: none (an item of its own only), the
  // stored directory, or the queue, as queued or as written. A queued
  // record is only ever this array's: the directory on disk was kept
  // before anything was queued.
  enum TRecord : uint8_t { rcNone, rcStored, rcQueued, rcWritten };
  struct TSlot {
    // Null while the entry is kept as its record; set (from the record)
    // once it changes.
    std::shared_ptr<TDirItem> Item;
    // Of an entry kept as its record: where its local header is, and
    // where its record is.
    uint64_t HeaderOffset = 0;
    uint32_t StoredAt = 0;
    bool Selected = false;
    uint8_t Operation = poAdd;
    TRecord Record = rcNone;
  };
  void Check(int index, int nativeError) const;
  void Index(int item) const;
  TDirItem Decode(const TSlot& slot) const;
  String NameOf(const TSlot& slot) const;

  const TComponent* archiver_;
  std::vector<TSlot> slots_;
  std::shared_ptr<const TZAStoredDirectory> stored_;
  std::shared_ptr<TZAQueuedEntries> queue_;
  // Item indexes by the hashes of their names (open addressing, -1 free),
  // built by IndexOf and kept while items are only added: queueing a large
  // tree looks up every name once.
  mutable std::vector<int32_t> index_;
  mutable bool indexed_ = false;
};

// Where the writer puts its records: one stream, or a volume set that moves
// on to a new volume when one is full.
class TZAOutput {
 public:
  virtual ~TZAOutput() = default;
  // Writes count bytes, keeping the first keepTogether of them (-1: none) on
  // one volume, and tells where the first byte went. Raises EZAException 46
  // when not every byte could be written.
  virtual TZAPlace Write(const void* data, int64_t count, int64_t keepTogether) = 0;
  // Where the next byte goes.
  virtual TZAPlace Here() = 0;
  // True when a record that must stay on one volume has to come in a write
  // of its own; a single stream takes many in one write.
  virtual bool PlacesRecords() const { return false; }
  // Writes out what the output gathered; raises EZAException 46 as Write.
  virtual void Flush() {}
};

// The output of a single-file archive: its stream, at the stream's position.
// Small writes (the records of a directory, entries copied one after the
// other) gather into large ones; whoever writes to the stream itself or
// is done with the output flushes it first. What is gathered and not
// flushed is dropped: a commit that fails goes back anyway.
class TZAStreamOutput : public TZAOutput {
 public:
  TZAStreamOutput(TStream& stream, const TComponent* archiver)
      : stream_(stream), archiver_(archiver) {}
  TZAPlace Write(const void* data, int64_t count, int64_t keepTogether) override;
  TZAPlace Here() override;
  void Flush() override;

 private:
  static constexpr size_t kGatherBytes = 1 << 20;
  TStream& stream_;
  const TComponent* archiver_;
  std::vector<uint8_t> gathered_;
  int64_t gatheredAt_ = 0;  // where the gathered bytes go in the stream
};

class TZADirManager {
 public:
  TZADirManager(const TComponent* archiver, const TZASignatures& signatures, bool oemFileNames);

  TZADirArray Items;
  // The directory as it is on disk. Until a change is to come, that is
  // Items itself: the copy is made when update mode is entered
  // (KeepOnDisk), so that an archive that is only read holds its directory
  // once.
  const TZADirArray& OnDisk() const { return onDiskIsItems_ ? Items : savedItems_; }
  void KeepOnDisk() {
    if (!onDiskIsItems_) return;
    savedItems_.Assign(Items);
    onDiskIsItems_ = false;
  }
  TZAEndRecord EndRecord;
  TZAZip64EndRecord Zip64EndRecord;
  TZAZip64Locator Zip64Locator;
  String Comment;
  int64_t DirectoryOffset = 0;  // where the directory on disk starts
  int64_t StubSize = 0;         // bytes in front of the first local header
  bool UsesZip64 = false;       // the archive has Zip64 end records
  // The directory was rebuilt from local headers: what the file holds
  // besides them is not known, so it is never rewritten.
  bool Recovered = false;

  // Finds the end record in the last bytes of the stream; false when there
  // is none. Fills EndRecord and Comment.
  bool FindEndRecord(TStream& stream);
  // The number of the last volume as the end record found before (and the
  // Zip64 locator in front of it) tell; 0 for a single file.
  uint32_t LastVolumeNumber(TStream& stream);
  // Reads the directory behind the end record found before, or rebuilds it
  // from the local headers when there was none. volumeStarts holds, for a
  // volume set read as one stream, where each volume starts in it; empty
  // for a single file. Raises EZAException 35, 40, 44, 45 or 48 on archives
  // it cannot read.
  void ReadDirectory(TStream& stream, bool endRecordFound,
                     const std::vector<int64_t>& volumeStarts = {});
  // Writes the directory where the output stands. Zip64 end records are
  // written when offsets, sizes or the count need them; allowZip64 false
  // makes that an EZAException 43 naming archiveName.
  void WriteDirectory(TZAOutput& out, bool allowZip64, const String& archiveName);
  // The same at the position of a single-file archive's stream.
  void WriteDirectory(TStream& stream, bool allowZip64, const String& archiveName) {
    TZAStreamOutput out(stream, archiver_);
    WriteDirectory(out, allowZip64, archiveName);
  }
  // (Both flush the output once the end records are in.)
  // Whether every entry's local header lies in front of directory, where
  // the directory is about to go, and no two entries name the same one: a
  // directory that breaks this loses entries' data as it is committed.
  bool EntriesPrecede(TZAPlace directory) const;
  // Copies the whole stub in front of a new, empty archive; the entries
  // follow it.
  void WriteSfxStub(TStream& archive, TStream& stub);

  // The stored form of a new name, for an entry made by versionMadeBy, and
  // the UTF-8 flag in flags to go with it: "/" separators; ASCII as it is;
  // on a system with 8-bit code pages (Windows), for an entry not from
  // Unix, the OEM code page when configured (the ANSI one otherwise) where
  // every character has a place in it; UTF-8 else.
  String EncodeName(const String& name, uint16_t& flags, uint16_t versionMadeBy) const;
  // The name of stored bytes: UTF-8 when the flag says so, or when the entry
  // comes from Unix and the bytes are valid UTF-8; other Unix names are taken
  // as they are; the rest in the OEM code page when configured, the ANSI
  // one (Windows-1252) otherwise. exact, when given, tells whether every
  // character found its place in the system's set.
  String NameFromStored(const String& stored, uint16_t flags, uint16_t versionMadeBy,
                        bool* exact = nullptr) const;
  // Gives item, whose name is the one was has, was's stored bytes where they
  // read back as that name under item's header; else they are encoded anew.
  void KeepStoredName(TDirItem& item, const TDirItem& was) const;

 private:
  // Items is what is on disk (just read or just written).
  void OnDiskIsItems() {
    savedItems_.Release();
    onDiskIsItems_ = true;
  }
  TZADirArray savedItems_;
  bool onDiskIsItems_ = true;
  bool FindZip64Records(TStream& stream);
  void ReadCentralDirectory(TStream& stream, const std::vector<int64_t>& volumeStarts);
  void ParseCentralEntries(std::shared_ptr<TZAStoredDirectory> stored, uint64_t count,
                           const std::vector<int64_t>& volumeStarts, uint64_t lastVolume);
  void FindStubSize(TStream& stream);
  void RecoverFromLocalHeaders(TStream& stream);
  void ShiftOffsetsByStub();
  [[noreturn]] void Fail(int nativeError) const;
  // The parts of WriteDirectory. The entries' central records, each
  // entry's header, name and extra field on one volume; returns where the
  // first went, size their bytes.
  TZAPlace WriteCentralRecords(TZAOutput& output, uint64_t& size);
  // One entry's record added to out; returns out's size before its
  // comment, the part kept on one volume.
  int64_t AppendCentralRecord(std::vector<uint8_t>& out, const TDirItem& item) const;
  // The end records of a directory that starts at start and ends at end,
  // set and added to out: the Zip64 ones when it needs them, then the end
  // record with the archive's comment.
  void AppendZip64EndRecords(std::vector<uint8_t>& out, TZAPlace start, TZAPlace end, uint64_t dirSize);
  void AppendEndRecord(std::vector<uint8_t>& out, TZAPlace start, TZAPlace end, uint64_t dirSize);

  const TComponent* archiver_;
  const TZASignatures& signatures_;
  bool oemFileNames_;
  int64_t endRecordPosition_ = -1;
  int64_t zip64Position_ = -1;  // of the Zip64 end record, -1 when none
};

// Reads exactly count bytes at position, false when the stream has fewer.
bool ZAReadAt(TStream& stream, int64_t position, void* buffer, int64_t count);

// Told the phase and percentage of a copy; returns true to cancel it.
using TZACopyProgress = std::function<bool(double progress, TZAProgressPhase phase)>;

// Copies count bytes from position of source to the output, the first
// keepTogether of them on one volume, in pieces of 1,000,000 bytes; tells
// where the first byte went. Raises EZAException 46 when the source has
// fewer bytes. With progress, each piece is told (start, process, end); a
// cancel stops the copy and sets cancelled.
TZAPlace ZACopyToOutput(TStream& source, int64_t position, int64_t count, TZAOutput& out,
                        int64_t keepTogether, const TComponent* archiver,
                        const TZACopyProgress& progress = nullptr, bool* cancelled = nullptr);

// A new temporary file, prefix "FC", in folder (the system's temporary
// folder when empty), open for reading and writing and deleted when this
// goes. Raises EZAException 19 when it cannot be created.
class TZATempFile {
 public:
  TZATempFile(const String& folder, const TComponent* archiver);
  ~TZATempFile();
  TZATempFile(const TZATempFile&) = delete;
  TZATempFile& operator=(const TZATempFile&) = delete;
  TFileStream& Stream() { return *stream_; }

 private:
  String name_;
  std::unique_ptr<TFileStream> stream_;
};

// The local Zip64 extra field: id 1, size 16, uncompressed and compressed size.
constexpr size_t ZAZip64LocalExtraSize = 20;
void ZAWriteZip64LocalExtra(uint8_t* p, uint64_t uncompressedSize, uint64_t compressedSize);
// The sizes a local header's extra field gives in its Zip64 block for the
// header's size fields marked 0xFFFFFFFF (both, when the block holds 16
// bytes, as it should). Each is left as it is where the block does not
// give it; false when there is no Zip64 block.
bool ZAReadZip64LocalExtra(const TZALocalHeader& local, std::string_view extra, uint64_t& uncompressedSize,
                           uint64_t& compressedSize);

// What the local header of an entry (local, followed by name and extra)
// says otherwise than its central record item: "name", "method", "CRC-32",
// "compressed size" or "uncompressed size", the first that differs, or ""
// when none does. A CRC-32 or size the local header leaves 0 for a data
// descriptor (flag bit 3) says nothing, nor does a size marked 0xFFFFFFFF
// without a Zip64 block that gives it.
String ZALocalHeaderMismatch(const TDirItem& item, const TZALocalHeader& local, std::string_view name,
                             std::string_view extra);
