// Walks every table of a database file and reports what is inconsistent.
#include "tabledb/TomeDBFileCheck.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Errors.h"
#include "platform/Numbers.h"
#include "tabledb/TomeDBFileTables.h"

namespace {

// The last day of year 9999 in the stored day numbers (1 = 0001-01-01).
constexpr int32_t kLastDay = 3652059;
constexpr int32_t kMillisecondsPerDay = 86400000;

// A stored structure and what it is, for the overlap check.
struct TArea {
  int64_t From, To;
  String What;
};

// What is wrong with a decoded fixed-width value, empty when nothing.
String ValueProblem(uint8_t type, int32_t size, const uint8_t* v, size_t n, int32_t autoIncCounter) {
  int32_t i32 = 0;
  double d = 0;
  if (n >= 4) std::memcpy(&i32, v, 4);
  if (n >= 8) std::memcpy(&d, v, 8);
  switch (type) {
    case ftString:
    case ftFixedChar: {
      const auto* end = static_cast<const uint8_t*>(std::memchr(v, 0, std::min(n, size_t(size) + 1)));
      if (!end) return Format("text without its end in %d bytes", {int32_t(n)});
      // Writers fill the rest with zeros. A garbled text (a flipped bit of
      // an encrypted value garbles its whole cipher block) that still sorts
      // between its neighbours in an index is seen here.
      if (std::any_of(end, v + n, [](uint8_t b) { return b != 0; }))
        return Format("text of %d characters with bytes after its end that are not zero", {int32_t(end - v)});
      break;
    }
    case ftDate:
      if (i32 < 0 || i32 > kLastDay) return Format("day number %d", {i32});
      break;
    case ftTime:
      if (i32 < 0 || i32 >= kMillisecondsPerDay) return Format("time of %d ms", {i32});
      break;
    case ftDateTime:
      if (!std::isfinite(d) || (d != 0 && (d < kMillisecondsPerDay || d >= (double(kLastDay) + 1) * kMillisecondsPerDay)))
        return "date-time " + FloatToStr(d);
      break;
    case ftFloat:
    case ftCurrency:
      if (!std::isfinite(d)) return "not a number";
      break;
    case ftAutoInc:
      // An append numbers a 0 and a modify keeps the stored number for a
      // 0, so no record holds 0: a fixed part read where zeros lie (a
      // shifted position inside a blob's filler) does.
      if (i32 == 0) return "number 0, which no record is given";
      if (i32 > autoIncCounter) return Format("number %d above the table's counter %d", {i32, autoIncCounter});
      break;
    default:
      break;
  }
  return String();
}

// The tab chunks: items past the record count empty (but the first, which
// an append killed before its commit leaves), the last chunk's link 0,
// deleted flags 0 or 1.
void CheckTab(TTomeDBFileIO& fileIO, const TIntegerAry& chunks, int32_t count, int32_t itemSize, const String& what,
              bool recordTab, std::vector<String>& problems, std::vector<TArea>& areas) {
  const int32_t chunkSize = 4 + kTabChunkItems * itemSize;
  std::vector<uint8_t> chunk(static_cast<size_t>(chunkSize));
  for (size_t c = 0; c < chunks.size(); ++c) {
    areas.push_back({chunks[c], int64_t(chunks[c]) + chunkSize, Format("%s chunk %d", {what, int32_t(c)})});
    fileIO.ReadBuffer(chunk.data(), chunks[c], chunkSize);
    // A full last chunk may link to the chunk of that append.
    if (c + 1 == chunks.size() && LoadInt32(chunk.data()) != 0 && count % kTabChunkItems != 0)
      problems.push_back(Format("%s: the last chunk links to %d", {what, LoadInt32(chunk.data())}));
    for (int32_t i = 0; i < kTabChunkItems; ++i) {
      const int32_t item = int32_t(c) * kTabChunkItems + i;
      const uint8_t* p = chunk.data() + 4 + i * itemSize;
      if (item < count) {
        if (recordTab && p[4] > 1) problems.push_back(Format("%s: record %d has deleted flag %d", {what, item, p[4]}));
      } else if (item > count && std::any_of(p, p + itemSize, [](uint8_t b) { return b != 0; })) {
        problems.push_back(Format("%s: item %d past the record count %d is not empty", {what, item, count}));
        break;
      }
    }
  }
}

// A load that dropped an unfinished last record still finds that record's
// item in the record tab, on a fixed part that starts inside the file: an
// append that died leaves it so (an older writer's, cut inside the fixed
// part, too), where a damaged record tab position or record count leaves
// a tab that does not read or an item of other bytes.
void CheckDroppedRecord(TTomeDBFileIO& fileIO, TTomeTableIO& table, std::vector<String>& problems) {
  const int32_t last = table.FileHeader().RecordCount() - 1;
  const TIntegerAry& chunks = table.RecordTabChunks();
  const size_t c = size_t(last / kTabChunkItems);
  int64_t chunk = 0;
  if (c < chunks.size()) {
    chunk = chunks[c];
  } else if (c == 0) {
    chunk = table.FileHeader().RecordTabPos();
  } else {
    uint8_t next[4];
    fileIO.ReadBuffer(next, chunks.back(), 4);
    chunk = LoadInt32(next);
  }
  const int64_t fileSize = fileIO.FileSize();
  TRecordTabItems item;
  if (chunk >= kFirstDataPos && chunk + kRecordTabChunkSize <= fileSize) {
    uint8_t bytes[kRecordTabItemSize];
    fileIO.ReadBuffer(bytes, chunk + 4 + int64_t(last % kTabChunkItems) * kRecordTabItemSize, kRecordTabItemSize);
    item = LoadRecordTabItem(bytes);
  }
  if (item.DataPos < kFirstDataPos || item.DataPos >= fileSize || item.Deleted > 1)
    problems.push_back(Format("table '%s': the unfinished record %d is not in the record tab", {table.TableName(), last}));
}

void CheckTable(TTomeDBFileIO& fileIO, TTomeTableIO& table, std::vector<String>& problems,
                std::vector<TArea>& areas) {
  const String& name = table.TableName();
  if (table.Trimmed()) CheckDroppedRecord(fileIO, table, problems);
  const TPositionList& natural = table.IndexList(0);
  const TTomeTableHeader& header = table.Header();
  TMemoryStream value;
  for (const TRecordPosition& record : natural)
    for (int f = 0; f < table.FieldDefs().Count(); ++f) {
      const TTomeFieldDef* def = table.FieldDefs().Items(f);
      try {
        table.ReadFieldOfRecord(value, record.RecNo, f);
        if (TFieldBufferItem::IsBlobType(def->FieldType)) continue;
        const String problem = ValueProblem(def->FieldType, def->DataSize, value.Memory(), size_t(value.Size()),
                                            header.AutoIncCounter());
        if (!problem.empty())
          problems.push_back(Format("table '%s' record %d field '%s': %s", {name, record.RecNo, def->Name(), problem}));
      } catch (const Exception& e) {
        problems.push_back(Format("table '%s' record %d field '%s': %s",
                                  {name, record.RecNo, def->Name(), e.Message()}));
      }
    }
  // Every record's fixed part and blob areas, deleted ones' too, take
  // their own place in the file.
  const TRecordTab& tab = table.RecordTab();
  std::vector<uint8_t> fixedPart(static_cast<size_t>(table.RecordSize()));
  for (size_t k = 0; k < tab.size(); ++k) {
    const int64_t at = tab.DataPos(k);
    areas.push_back({at, at + table.RecordSize(), Format("table '%s' record %d", {name, int32_t(k)})});
    fileIO.ReadBuffer(fixedPart.data(), at, table.RecordSize());
    for (int f = 0; f < table.FieldDefs().Count(); ++f) {
      if (!TFieldBufferItem::IsBlobType(table.FieldDefs().Items(f)->FieldType)) continue;
      const uint8_t* descriptor = fixedPart.data() + table.FieldOffsets()[size_t(f)];
      const TBlobDescriptor d = LoadBlobDescriptor(descriptor);
      const String& field = table.FieldDefs().Items(f)->Name();
      // An append by a data set without this field leaves the descriptor
      // as zeros and the record without an area. Every value, an empty one
      // too, has an area of whole granules that is larger than it: a fixed
      // part read at a shifted position (a flipped bit of its record tab
      // item) shows other bytes here.
      if (std::all_of(descriptor, descriptor + kBlobDescriptorSize, [](uint8_t b) { return b == 0; })) continue;
      if (d.AreaSize < kBlobAreaGranule || d.AreaSize % kBlobAreaGranule != 0 || d.DataSize < 0 ||
          d.DataSize >= d.AreaSize)
        problems.push_back(Format("table '%s' record %d field '%s': a value of %d bytes in an area of %d",
                                  {name, int32_t(k), field, d.DataSize, d.AreaSize}));
      if (d.AreaSize > 0)
        areas.push_back({d.DataPos, int64_t(d.DataPos) + d.AreaSize,
                         Format("table '%s' record %d field '%s' value", {name, int32_t(k), field})});
    }
  }
  CheckTab(fileIO, table.RecordTabChunks(), header.RecordCount(), kRecordTabItemSize,
           Format("table '%s' record tab", {name}), true, problems, areas);
  for (int j = 0; j < table.IndexDefs().Count(); ++j) {
    const TTomeIndexDef* def = table.IndexDefs().Items(j);
    const TPositionList& list = table.IndexList(j + 1);
    CheckTab(fileIO, table.IndexTabChunks(j), header.RecordCount(), kIndexTabEntrySize,
             Format("table '%s' index '%s' tab", {name, def->Name()}), false, problems, areas);
    if (list.size() != natural.size())
      problems.push_back(Format("table '%s' index '%s' lists %d of %d records",
                                {name, def->Name(), int(list.size()), int(natural.size())}));
    const bool unique = (def->Options() & (IndexOptionBit(tiPrimary) | IndexOptionBit(tiUnique))) != 0;
    for (size_t i = 1; i < list.size(); ++i) {
      const int c = table.CompareRecordKeys(j, list[i - 1].RecNo, list[i].RecNo);
      if (c > 0)
        problems.push_back(Format("table '%s' index '%s': record %d before record %d is out of order",
                                  {name, def->Name(), list[i - 1].RecNo, list[i].RecNo}));
      else if (c == 0 && unique)
        problems.push_back(Format("table '%s' index '%s': records %d and %d have the same key",
                                  {name, def->Name(), list[i - 1].RecNo, list[i].RecNo}));
    }
  }
}

// What opening relies on before any table: the headers as they were made
// (where the file carries their seals) and, with no table listed, no table
// data behind them (a zeroed directory lists none).
void CheckDirectory(TTomeDBFileIO& fileIO, std::vector<String>& problems) {
  if (!fileIO.ExtensionHeader().SealHolds()) problems.push_back("the extension header does not match its checksum");
  const TTomeTableDirectory& directory = fileIO.TableDirectory();
  if (!directory.SealHolds()) problems.push_back("the table directory does not match its checksum");
  if (directory.TableCount() == 0 && fileIO.FileSize() > kFirstDataPos)
    problems.push_back(Format("the table directory lists no table, yet %d bytes follow it",
                              {int32_t(fileIO.FileSize() - kFirstDataPos)}));
}

int FirstOfName(const TStringList& names, int i) {
  for (int k = 0; k < i; ++k)
    if (AnsiSameText(names[k], names[i])) return k;
  return i;
}

}  // namespace

std::vector<String> CheckTomeDatabase(const String& fileName, const String& password) {
  std::vector<String> problems;
  TTomeDBFileIO fileIO(nullptr);
  try {
    fileIO.Open(fileName, mtDisk, 0, true, false);
    if (!fileIO.CheckPassword(password)) {
      problems.push_back("wrong password: values cannot be decoded");
      return problems;
    }
    CheckDirectory(fileIO, problems);
    TStringList names;
    fileIO.GetTableNames(names);
    std::vector<TArea> areas;
    for (int i = 0; i < names.Count(); ++i) {
      const int64_t headerPos = fileIO.TableDirectory().TablePos(i);
      areas.push_back({headerPos, headerPos + kTableHeaderSize, Format("table '%s' header", {names[i]})});
      TTomeTableHeader header;
      fileIO.ReadTableHeader(i, header);
      if (!header.SealHolds())
        problems.push_back(Format("table %d ('%s'): its name and definition do not match their checksum", {i, names[i]}));
      // A table is opened by its name, the first of that name.
      const int first = FirstOfName(names, i);
      if (first < i) {
        problems.push_back(Format("tables %d and %d are both named '%s'", {first, i, names[i]}));
        continue;
      }
      TTomeTableIO table(fileIO, names[i]);
      try {
        table.Open();
        CheckTable(fileIO, table, problems, areas);
      } catch (const Exception& e) {
        problems.push_back(e.Message());
      }
    }
    std::sort(areas.begin(), areas.end(), [](const TArea& a, const TArea& b) { return a.From < b.From; });
    for (size_t i = 1, widest = 0; i < areas.size(); ++i) {
      if (areas[i].From < areas[widest].To)
        problems.push_back(Format("%s at %d overlaps %s at %d",
                                  {areas[i].What, int32_t(areas[i].From), areas[widest].What, int32_t(areas[widest].From)}));
      if (areas[i].To > areas[widest].To) widest = i;
    }
  } catch (const Exception& e) {
    problems.push_back(e.Message());
  }
  return problems;
}
