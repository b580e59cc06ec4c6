// Table storage: one table of an open database file held in memory (header,
// record tab, index tabs and the record orders they give), key searches over
// those orders, and appending, modifying, deleting and reading records, each
// under the file's byte lock.
//
// Position lists: list 0 holds the undeleted records in record-number order,
// list j + 1 the same records in the key order of index j. Every data set on
// the table reads them; only this object changes them.
//
// A record read takes the lock, reads the record and unlocks: it reads no
// table header, so writes made through another file object or another
// process are not seen until the table is loaded again. A write (and a
// refresh) reads again under its taking of the lock what writes change of
// the table header (its counters, see TTomeDBFileIO::ReadTableCounters):
// when another writer changed it since it was loaded, the table is loaded
// again before the write, so that appends never overwrite each other and
// unique checks see every record; when the other writers only appended
// (the record count rose and the header's change stamp, which modifies and
// deletes bump, did not change), only their tab items and index entries
// are read, and each record goes where the chain in the file links it. A
// key search takes no lock of its own: inside an append or a modify it
// runs under the write's taking; elsewhere each probe reads its record
// from the file unlocked. Every probe reads the probed record from the
// file: no key read is kept.
#pragma once

#include <functional>
#include <span>
#include <thread>
#include <vector>

#include "tabledb/FieldBuffers.h"
#include "tabledb/TomeDBDefs.h"
#include "tabledb/TomeDBFileAccess.h"
#include "tabledb/TomeDBFilePositions.h"


// Called with index -1 and position -1 before any index is updated, then
// once per index with the position at which the new record goes in that
// index's list.
using TAppendCallback = std::function<void(TObject* dataSet, int index, int position, const TRecordPosition& record)>;
// Called for each index in which a modified record changes place; positions
// are in the list as it was before the move.
using TMoveCallback = std::function<void(TObject* dataSet, int index, int oldPosition, int newPosition)>;

// What a walk through a list in an index's order keeps of the record it
// read last: its fixed part, only to compare its key with the next
// record's, read beside it. Every record a walk shows is read from the
// file under the lock.
class TTomeWalkOrder {
 public:
  void Clear() { position_ = -1; }

 private:
  friend class TTomeTableIO;
  int position_ = -1;  // of the record read last, -1: none
  int index_ = -1;
  uint64_t generation_ = 0;
  uint64_t listStamp_ = 0;
  // The fixed parts of the record being read and of the last one: they
  // change places after each read.
  std::vector<uint8_t>& Read() { return parts_[read_]; }
  std::vector<uint8_t>& Last() { return parts_[read_ ^ 1]; }
  std::vector<uint8_t> parts_[2];
  int read_ = 0;
};

class TTomeTableIO : public TObject {
 public:
  TTomeTableIO(TTomeDBFileIO& fileIO, const String& tableName);
  ~TTomeTableIO() override;
  const char* ClassName() const override { return "TTomeTableIO"; }

  // Open loads the table on its first call; the last Close unloads it.
  void Open();
  void Close();
  int OpenCount() const { return openCount_; }

  const String& TableName() const { return tableName_; }
  int32_t TableIndex() const { return tableIndex_; }
  TTomeFieldDefs& FieldDefs() { return fieldDefs_; }
  TTomeIndexDefs& IndexDefs() { return indexDefs_; }
  int32_t RecordSize() const { return recordSize_; }
  const TIntegerAry& FieldOffsets() const { return fieldOffsets_; }
  int32_t AutoIncField() const { return autoIncField_; }
  const TTomeTableHeader& Header() const { return header_; }
  // Whether the load dropped an unfinished last record, and the header as
  // the file holds it (counting that record).
  bool Trimmed() const { return trimmed_; }
  const TTomeTableHeader& FileHeader() const { return fileHeader_; }
  const TRecordTab& RecordTab() const { return recordTab_; }
  // The positions of the record tab's chunks and of index j's tab chunks
  // (those of an index whose order was read).
  const TIntegerAry& RecordTabChunks() const { return recordTabChunks_; }
  const TIntegerAry& IndexTabChunks(int index) const { return indexTabChunks_.at(size_t(index)); }
  // List 0 (natural order) or list j + 1 (order of index j). The natural
  // order is made from the record tab when it is first asked for; every
  // index's order is read from the file by the load, under its lock.
  const TPositionList& IndexList(int listNo);
  // The list when it stands, nullptr when it would have to be made or read.
  const TPositionList* MadeList(int listNo) const;

  // EDatabaseError "Cannot perform this operation on a closed database"
  // when the file is not open.
  bool IsFieldEncrypted(int field) const;
  bool IsFieldCompressed(int field) const;
  // The width of the field's value in a record (its place in the fixed part).
  int32_t FieldWidth(int field) const { return fieldShapes_.at(size_t(field)).Width; }
  uint8_t FieldType(int field) const { return fieldShapes_.at(size_t(field)).Type; }
  int FieldCount() const { return int(fieldShapes_.size()); }

  // -1, 0 or 1 as the key sorts before, with or after the stored value.
  int CompareValues(std::span<const uint8_t> key, std::span<const uint8_t> stored, bool partial,
                    bool caseInsensitive, uint8_t fieldType) const;
  // Binary search of the key in list (ordered by index j): the probed
  // position, with side 0 when its key is equal, 1 when the key sorts after
  // it, -1 before, -2 for an empty list. fieldCount 0: every key field.
  int SearchKey(TFieldBuffers& key, const TPositionList& list, bool partial, int fieldCount, int& side, int index);
  // The same, ending on the first (or last) of the equal keys.
  int SearchKeyBound(TFieldBuffers& key, const TPositionList& list, bool partial, int fieldCount, int& side,
                     bool first, int index);
  // -1, 0 or 1 as record a's key sorts before, with or after record b's in
  // index j, both read from the file.
  int CompareRecordKeys(int index, int32_t a, int32_t b);
  // -1, 0 or 1 as the key sorts before, with or after the record's key in
  // index j, the record read from the file.
  int CompareKeyWithRecord(TFieldBuffers& key, int32_t recNo, int index) {
    return CompareKey(key, {recordTab_.DataPosAt(size_t(recNo)), recNo}, false, 0, index);
  }
  // Where the key goes in list j + 1: behind an equal key that the search
  // meets.
  int InsertPositionFor(TFieldBuffers& key, int index, int& side);
  // The first index with tiPrimary, -1 when none.
  int FindPrimaryIndex() const;

  // A write that fails part way leaves the file as it was before it (the
  // table header goes out last) and the table loaded again at the next
  // taking of the lock.
  void AppendRecord(TFieldBuffers& fields, bool flush, const TAppendCallback& callback, TObject* dataSet);
  void ModifyRecord(TFieldBuffers& fields, int naturalPosition, const TMoveCallback& callback, TObject* dataSet,
                    bool flush);
  void DeleteRecord(int naturalPosition, bool flush);
  // Reads the record at the position of list under the lock: its fixed
  // part in one read, decoded into the active items of fields. Returns the
  // list's entry of the record read. With a walk, a list in the order of
  // index orderIndex (the whole order or part of it) is checked against
  // the keys read: a record whose key sorts out of place beside the one the
  // walk read before it, and still does in the index's chain in the file,
  // raises a database error that names the index and the two records.
  TRecordPosition ReadRecord(TFieldBuffers& fields, const TPositionList& list, int position,
                             TTomeWalkOrder* walk = nullptr, int orderIndex = -1);
  // What each record read checks and decodes by, per field: worked out
  // with the schema rather than for every record.
  struct TFieldShape {
    uint8_t Type;
    int32_t Width;  // in the fixed part
    bool Blob, Encrypted, Compressed;
  };
  // How a record read fills the active items of field buffers, or a
  // record buffer of one layout (see TBufferPlan). A field buffer item that
  // does not fit its field fails as a buffer laid out for another schema
  // (see CheckFieldBuffers).
  struct TDecodeStep {
    int Field;
    int32_t Offset;        // in the fixed part
    uint8_t* Target;       // a fixed-width value's bytes in the field buffers' record buffer
    int32_t BufferOffset;  // with a buffer plan: the value's place in the record buffer (a blob's stream pointer)
    int32_t Size;
    bool Blob, Encrypted, Compressed;
  };
  // A data set's record buffer layout and its read plan. The layout is
  // fixed when the data set opens: table field f at Offsets[f] (-1 or past
  // the end: a field it does not hold; a blob's place holds its stream
  // pointer) within its first Size bytes, each as it was then (name and
  // shape). The plan is worked out
  // again whenever the table's schema changed (another program rewrote
  // the table), and only while every field the buffer holds is still the
  // same field of the same shape: a value is never copied by widths the
  // buffer was not laid out for.
  struct TBufferPlan {
    std::vector<int> Offsets;
    int32_t Size = 0;
    std::vector<String> Names;
    std::vector<TFieldShape> Shapes;
    std::vector<TDecodeStep> Steps;
    bool Blobs = false;  // a step for a blob
    uint64_t Schema = 0;
  };
  TBufferPlan PlanBuffer(const std::vector<int>& bufferOffsets, int32_t bufferSize) const;
  // Brings the plan to the schema loaded now. EDatabaseError (see
  // ChangedUnderDataSets) when a field the buffer holds was removed,
  // renamed, retyped or resized.
  void UpdateBufferPlan(TBufferPlan& plan) const;
  // ReadRecord into a record buffer of plan's layout.
  TRecordPosition ReadRecordInto(uint8_t* buffer, TBufferPlan& plan, const TPositionList& list, int position,
                                 TTomeWalkOrder& walk, int orderIndex);
  // Takes in what other writers changed since this object last looked:
  // their records, or the whole table when more than appends changed it
  // (a file another program wrote anew fails here with the database's
  // error when it no longer holds the table soundly).
  void Refresh();
  // The same for a write and what follows it (a data set placing the
  // record it posted in its own order): one taking of the lock, where
  // each would read the header again.
  void BeginWrite() {
    CheckCanWrite();
    EnterLock(true);
  }
  void EndWrite() { LeaveLock(); }
  // Decodes one stored value of one record into target.
  void ReadFieldOfRecord(TMemoryStream& target, int32_t recNo, int field);

  // Position in list 0 of the record at the position of list (-1 when the
  // record is not in list 0).
  int NaturalPosition(const TPositionList& list, int position);
  // Position of the record in list listNo, -1 when absent.
  int PositionInList(int listNo, int32_t recNo);

 private:
  // Position of the record in list 0, -1 when absent.
  int NaturalIndexOf(int32_t recNo);
  TPositionList& NaturalList();
  enum class TBound { Any, First, Last };
  struct TBlobPlan;
  struct TStoredKeys;
  class TLockScope;

  // The outermost entry takes the file lock; the last leave unlocks. With
  // header, the table header is read (see lockedHeader_) once per taking
  // (a write and a refresh look for other writers' changes in it), as far
  // as writes change it; a record read reads none.
  void EnterLock(bool header);
  void ReadLockedHeader();
  void LeaveLock();
  // Whether this thread holds the lock to write: what every write to the
  // file stands on, or another writer's bytes and ours interleave.
  bool WriteLockHeldHere() const {
    return lockDepth_ > 0 && lockThread_ == std::this_thread::get_id();
  }
  // After a write of ours: the file's header is header_.
  void NoteOwnWrite();
  // The error of a field buffer or record buffer laid out for another
  // schema than the one loaded now: field names the field that changed
  // (empty: the fields as a whole).
  [[noreturn]] void ChangedUnderDataSets(const String& field) const;
  // Whether plan's steps keep to the layout it was made for: each step's
  // field at its place in the buffer and in the fixed part, within both,
  // and no two steps into the same bytes (a read would overwrite another
  // field's value).
  bool StepsFitLayout(const TBufferPlan& plan) const;
  // The plan of field buffers' active items: worked out once for a scan.
  std::vector<TDecodeStep> DecodePlan(TFieldBuffers& fields) const;
  void DecodePlan(TFieldBuffers& fields, std::vector<TDecodeStep>& plan) const;
  std::vector<TDecodeStep> planScratch_;  // ReadRecord's, kept from record to record
  // Fills fields (a plan of them), or buffer (a buffer plan), from a
  // record's fixed part read from dataPos.
  void DecodeRecord(TFieldBuffers* fields, uint8_t* buffer, const std::vector<TDecodeStep>& plan,
                    const uint8_t* fixedPart, int32_t dataPos);
  // With the lock held: the fixed part of the record at position of list
  // read into bytes; record: its entry.
  void ReadFixedPart(const TPositionList& list, int position, std::vector<uint8_t>& bytes, TRecordPosition& record);
  // Two fixed parts in the order of an index whose keys are all stored as
  // they are (no blob, no encrypted field).
  int CompareFixedKeys(int index, const uint8_t* a, const uint8_t* b) const;
  // The walk's record just read (in walk.Read()) against the one it read
  // before, when that one lies beside it in the same list; then the record
  // just read becomes the walk's last.
  void CheckOrderInWalk(int index, const TPositionList& list, int position, const TRecordPosition& record,
                        TTomeWalkOrder& walk);
  // The record's place in the index's own list, built from the file's chain.
  void CheckOrderInChain(int index, int32_t recNo);

  void Load();
  void Unload();
  // The definitions, field offsets and record size of a header's schema.
  void LoadSchema(const TTomeTableHeader& header);
  // The header, record tab and natural order; without an unfinished last
  // record when only that one fails its checks, or at once when
  // withoutLast. LoadIndexLists reads the index orders.
  void LoadContents(const TTomeTableHeader& header, bool withoutLast = false);
  // The same for the header's records.
  void LoadRecords(const TTomeTableHeader& header);
  // Index j's tab and order when they are not read (a load that failed
  // part way), taking the lock.
  void EnsureIndexList(int index);
  // With the lock held: index j's tab and order. A chain that fails only
  // because of the last record (committed without its links) loads the
  // table again without that record.
  void ReadIndexOrder(int index);
  void LoadIndexList(int index);
  // With the lock held: every index's order, read by each load.
  void LoadIndexLists();
  // The links of a chain in record order, which are not kept until a write
  // puts a record elsewhere than behind the last one; count: the records
  // the chain holds (-1: every record of the record tab).
  void MakeInOrderLinks(int index, int32_t count = -1);
  // The record after recNo in index j's chain, -1 for the last.
  int32_t NextInChain(int index, int32_t recNo) const;
  void UnlinkDropped(int index, int32_t dropped);
  void LinkCommittedLast(int index);
  // After a load that dropped or linked a record, the first write puts the
  // mended entries and header in the file.
  void WriteRepairs();
  // without: a record the chain must not reach (RelinkInterrupted).
  void BuildIndexList(int index, int32_t without = -1);
  // Mends index j's chain around the record that an interrupted modify
  // was relinking.
  void RelinkInterrupted(int index, int32_t recNo);

  // With the lock held: loads the table again when its header changed,
  // or only the records that other writers appended since (TakeAppended).
  void RefreshLocked();
  // Takes in the records appended since the load: their record tab items,
  // their places in the loaded index orders (where the chain in the file
  // links them, see LocateAppendedRun). False, with the table in no state
  // to use until it is loaded again, when anything does not match what
  // appends alone would have left.
  bool TakeAppended(const TTomeTableHeader& fresh);
  // The stretches of the file that taking in appended records reads, read
  // together, and what they give (see TomeDBFileTables.cpp).
  class TGatheredReads;
  struct TAppended;
  // The steps of TakeAppended: the new records' tab items and index
  // entries read and checked (false: not what appends would leave); the
  // indexes whose chains stay in record order; the records taken into the
  // record tab; their places in one index's chain.
  bool ReadAppended(const TTomeTableHeader& fresh, TAppended& appended);
  std::vector<bool> ChainsStayInOrder(const TAppended& appended);
  void TakeAppendedRecords(const TAppended& appended);
  bool PlaceAppendedChain(int index, const TAppended& appended, bool staysInOrder, int32_t oldHead,
                          const TTomeTableHeader& fresh);
  // Index j's entries of the records from the loaded count to fresh's,
  // in chunks, from reads: each one's link. False for an entry that is not
  // sound.
  bool AppendedEntries(int index, const TTomeTableHeader& fresh, const TIntegerAry& chunks,
                       const TGatheredReads& reads, TIndexLinks& next);
  // The place in index j's list of a run of appended records (linked one
  // to the next in the file): that of the record that follows the last
  // one in the chain (the end for -1), checked against the chain; -1 when
  // it does not match. oldCount: the records held before the taking in;
  // reads: what the taking in has read, which may hold the entry that
  // links the run.
  int LocateAppendedRun(int index, const std::vector<int32_t>& run, int32_t following, int32_t oldHead,
                        const TTomeTableHeader& fresh, int32_t oldCount, const TGatheredReads& reads);
  // Runs of appended records, each with its place in index j's list as it
  // stood before any of them went in.
  struct TPlacedRun {
    size_t Place;
    std::vector<int32_t> Run;
  };
  bool InsertAppendedRuns(int index, std::vector<TPlacedRun>& runs);
  // The decoded values of index j's key fields of a record, and how a
  // record sorts against such values in the index's order (-1, 0 or 1).
  std::vector<String> KeyValuesOf(int index, int32_t recNo);
  int CompareRecordWithKey(int index, int32_t recNo, const std::vector<String>& key);
  // Extends a tab's chunk positions to hold count items, following the
  // chain in the file from the last one.
  bool FollowChunks(TIntegerAry& chunks, int32_t count, int32_t chunkSize);
  void CheckCanWrite() const;
  // keys: the record's key values, which each index's place is searched
  // with (see StoredKeys).
  void WriteAppended(TFieldBuffers& fields, TFieldBuffers& keys, int32_t n, int32_t counter,
                     std::vector<uint8_t>& fixedPart, std::vector<TMemoryStream>& stored,
                     const TAppendCallback& callback, TObject* dataSet);
  void WriteModified(TFieldBuffers& fields, TFieldBuffers& keys, int32_t recNo, int32_t counter,
                     std::vector<uint8_t>& fixedPart, std::vector<TBlobPlan>& blobs, const TMoveCallback& callback,
                     TObject* dataSet);
  // The field buffers of a modify with the values record recNo keeps where
  // it keeps them: in a key field the buffers lack, and in an
  // auto-increment field given 0. fields itself when there is none.
  TFieldBuffers& StoredKeys(TFieldBuffers& fields, int32_t recNo, TStoredKeys& kept);
  void CheckFieldBuffers(TFieldBuffers& fields) const;
  // The stored bytes of the value old describes equal stored's.
  bool SameStoredBytes(const TBlobDescriptor& old, TMemoryStream& stored);
  // Marks the table changed, before the first byte of a modify or delete.
  void BumpChangeStamp();

  int Search(TFieldBuffers& key, const TPositionList& list, bool partial, int fieldCount, int& side, int index,
             TBound bound);
  // The binary search of them all over count positions, compareAt(p)
  // ordering the key against position p.
  template <class CompareAt>
  static int SearchPositions(size_t count, CompareAt compareAt, int& side, TBound bound);
  // The key against the record's key in index j, each key value of the
  // record read from the file.
  int CompareKey(TFieldBuffers& key, TRecordPosition record, bool partial, int fieldCount, int index);
  // One key field of a search: its number and type, and the key's value.
  struct TKeyProbe {
    int Field;
    uint8_t Type;
    std::span<const uint8_t> Value;
  };
  // The first fieldCount (0: all) key fields of index j with key's values.
  const std::vector<TKeyProbe>& ProbePlan(TFieldBuffers& key, int fieldCount, int index);
  // CompareKey by a plan, against record recNo.
  int CompareProbed(const std::vector<TKeyProbe>& plan, int32_t recNo, bool partial, int index);
  std::vector<TKeyProbe> probePlan_;
  std::vector<uint8_t> absentKey_;  // the zero value of a key field the key lacks
  TMemoryStream probeValue_;  // a probed record's key value, its memory recycled
  // Refuses a key that a primary or unique index already holds (except in
  // the record being modified); other indexes are not searched.
  void CheckUnique(TFieldBuffers& fields, int32_t modifiedRecNo);

  void EncodeFixedValue(TFieldBufferItem& item, int field, uint8_t* fixedPart);
  void EncodeBlobValue(TFieldBufferItem& item, int field, TMemoryStream& stored);
  // Writes a blob area (stored bytes and zero filler) and, when the file
  // asks for it, reads it back until it decodes to the plain value.
  void WriteBlobArea(TFieldBufferItem& item, int field, TMemoryStream& stored, int64_t position, int64_t areaSize);

  int64_t RecordTabItemPos(int32_t recNo) const;
  // Writes a record's tab item back as undeleted, after its delete failed.
  void UnmarkRecordDeleted(int32_t recNo);
  int64_t IndexEntryPos(int index, int32_t recNo) const;
  void WriteIndexEntry(int index, int32_t recNo, TTomeWriteStage stage);
  // Both records' entries (two different records).
  void WriteIndexEntries(int index, int32_t recNoA, int32_t recNoB, TTomeWriteStage stage);
  // Index j's head field of the table header.
  void WriteHead(int index, TTomeWriteStage stage);
  // Gives record n its entry in index j's chain, at position d of list j + 1.
  void LinkNewEntry(int index, int32_t recNo, int position, bool& headerChanged);
  // These two return true when the head changed (in header_, not written).
  bool UnlinkEntry(int index, int32_t recNo, TTomeWriteStage stage);
  bool LinkEntryAt(int index, int32_t recNo, int position, TTomeWriteStage ownStage, TTomeWriteStage linkStage);

  TTomeDBFileIO& fileIO_;
  int openCount_ = 0;
  String tableName_;
  int32_t tableIndex_ = -1;
  TTomeFieldDefs fieldDefs_;
  TTomeIndexDefs indexDefs_;
  int32_t recordSize_ = 0;
  TIntegerAry fieldOffsets_;
  // Whether a field buffer item may carry the field's value: one that
  // does not fits no read or write.
  static bool FitsShape(const TFieldBufferItem& item, const TFieldShape& shape) {
    if (item.IsBlob() != shape.Blob) return false;
    return shape.Blob ? item.Stream() != nullptr : item.ValueRef() != nullptr && item.FieldSize() == shape.Width;
  }
  std::vector<TFieldShape> fieldShapes_;
  uint64_t schemaStamp_ = 0;  // counts the schemas loaded
  int32_t autoIncField_ = -1;
  TTomeTableHeader header_;
  // The header as the file held it when the table was loaded or last
  // written by us; another image under the lock means another writer.
  TTomeTableHeader fileHeader_;
  bool stale_ = false;    // a write of ours failed part way: load again
  bool trimmed_ = false;  // the load dropped an unfinished last record
  // Entries (and heads, record -1) mended by the load, with the stage in
  // which each goes out at our next write.
  struct TRepair {
    int Index;
    int32_t RecNo;
    TTomeWriteStage Stage;
  };
  std::vector<TRepair> repairs_;
  TRecordTab recordTab_;
  TIntegerAry recordTabChunks_;
  std::vector<TIntegerAry> indexTabChunks_;
  std::vector<TIndexLinks> indexLinks_;
  std::vector<TPositionList> lists_;
  // Where each record stands in one index's list, kept in step with it: the
  // positions as the list stood when they were last counted, and the
  // records inserted since, in order, each with the place it went in at.
  // Taking in another writer's records finds the record that the file's
  // chain puts them before by it, where a search read keys. A change of
  // the list not made through Insert shows in the list's stamp, and the
  // positions are counted again.
  class TListRanks {
   public:
    void Insert(TPositionList& list, size_t at, const TRecordPosition& position);
    // Before lookups of as many records in list: the positions are counted
    // again when telling the inserts since would cost each more than
    // counting costs spread over them.
    void Prepare(const TPositionList& list, size_t lookups);
    // Where the record, one of list's, stands in it (-1 or any position for
    // a record that is not there).
    int PositionOf(const TPositionList& list, int32_t recNo);

   private:
    void Count(const TPositionList& list);
    std::vector<int32_t> counted_;  // by record number, -1: never counted
    std::vector<int32_t> insertedRecNos_, insertedAt_;  // each insert's record number and place
    uint64_t stamp_ = 0;  // the list's after the last change told here, 0: not counted
  };
  std::vector<TListRanks> listRanks_;  // by index
  std::vector<bool> indexListLoaded_;  // by index: lists_[j + 1] and its tab are read
  // By index: the chain runs in record order, its links are not held and
  // its order is the natural order.
  std::vector<bool> linksInOrder_;
  bool naturalListMade_ = false;       // lists_[0] stands
  int lockDepth_ = 0;
  std::thread::id lockThread_;  // the holder while lockDepth_ > 0
  bool headerLocked_ = false;  // the header was read under this taking
  // The header read last under the lock (or written by us since). The
  // first taking after a load reads it whole; later ones read only the
  // runs that writes change (TTomeDBFileIO::ReadTableCounters), and a
  // header that more than appends changed is read whole again before the
  // table loads again.
  TTomeTableHeader lockedHeader_;
  bool lockedHeaderChecked_ = false;  // lockedHeader_ came from the file, checked
  // Index j's key fields as CompareFixedKeys compares them, worked out
  // with the schema rather than for every record a walk checks.
  struct TKeyPart {
    size_t Offset, Width;  // in the fixed part
    uint8_t Type;
    int Field;
  };
  struct TKeyShape {
    std::vector<TKeyPart> Parts;
    bool CaseInsensitive, Descending;
  };
  std::vector<TKeyShape> keyShapes_;
  // By index, worked out with the schema: the width of index j's keys
  // gathered, 0 when one of its fields is not stored as it is (a blob or an
  // encrypted field).
  std::vector<size_t> gatheredKeyWidths_;
  std::vector<uint8_t> recordScratch_;
  // Raised by every write and load: a walk's last record read before it is
  // not compared with.
  uint64_t generation_ = 1;
};
