// Schema text reader and the writer of new database files.
#include "tabledb/TomeDBFileSchema.h"

#include <cstring>

#include "platform/Errors.h"
#include "tabledb/Hash_SHA.h"
#include "tabledb/TomeDBBasics.h"

namespace {

// Pairs a schema keyword with a field type code, so the same table serves parsing in Field and
// naming in SchemaTypeName.
struct TTypeName {
  const char* Name;
  uint8_t Type;
};

constexpr TTypeName kTypeNames[] = {
    {"string", ftString},   {"smallint", ftSmallint}, {"integer", ftInteger}, {"word", ftWord},
    {"boolean", ftBoolean}, {"float", ftFloat},       {"currency", ftCurrency}, {"date", ftDate},
    {"time", ftTime},       {"datetime", ftDateTime}, {"autoinc", ftAutoInc},  {"blob", ftBlob},
    {"memo", ftMemo},       {"graphic", ftGraphic},   {"fmtmemo", ftFmtMemo},  {"fixedchar", ftFixedChar},
    {"largeint", ftLargeint},
};

struct TOptionName {
  const char* Name;
  TTDIndexOption Option;
};

// SchemaOptionNames lists set options in the order of this table, so the text it gives does not
// depend on the order the schema wrote them in.
constexpr TOptionName kOptionNames[] = {
    {"primary", tiPrimary}, {"unique", tiUnique}, {"descending", tiDescending},
    {"caseinsensitive", tiCaseInsensitive},
};

// Splits on spaces and tabs only, and runs of blanks give no empty words: "  field  a\tinteger"
// yields field, a, integer.
std::vector<String> Words(std::string_view line) {
  std::vector<String> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

class TSchemaReader {
 public:
  TTomeSchema Read(std::string_view text) {
    size_t pos = 0;
    // The test is <= so that a last line without a newline is still read; text ending in a newline
    // gives one empty line, which Statement ignores, and then pos passes the size.
    while (pos <= text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      // Counted from 1 before the line is read, so Fail reports the line being read.
      ++line_;
      std::string_view line = text.substr(pos, end - pos);
      // Everything from the first '#' on is dropped before the line is split, including inside the
      // rest of a password line.
      line = line.substr(0, line.find('#'));
      // A CR is removed only after the '#' cut, so text with CRLF line ends reads like LF text.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      Statement(line);
      pos = end + 1;
    }
    // Checked only after every line, so password and encrypt may come in either order; the
    // password is stored only as its SHA hash.
    if (encrypt_ && !hasPassword_) Fail("encrypt needs a password");
    if (encrypt_)
      schema_.Extension.SetEncryption(cipher_, mode_, HashText(NewHash<THash_SHA>, password_));
    return std::move(schema_);
  }

 private:
  [[noreturn]] void Fail(std::string_view what) { DatabaseErrorFmt("Schema line %d: %s", {line_, what}); }

  void Statement(std::string_view line) {
    const std::vector<String> w = Words(line);
    if (w.empty()) return;
    const String& keyword = w[0];
    // The password is the trimmed rest of the line, so it may hold spaces; a later password line
    // replaces an earlier one.
    if (keyword == "password") {
      password_ = Trim(line.substr(line.find("password") + 8));
      hasPassword_ = true;
    } else if (keyword == "compress" && w.size() == 2) {
      schema_.Extension.SetCompression(w[1]);
    } else if (keyword == "encrypt" && w.size() == 3) {
      int32_t mode;
      if (!TryStrToInt(w[2], mode) || mode < 0 || mode > 4) Fail("the cipher mode is 0 to 4");
      encrypt_ = true;
      cipher_ = w[1];
      mode_ = uint8_t(mode);
    } else if (keyword == "writeverify" && w.size() == 1) {
      schema_.Extension.SetWriteVerify(true);
    } else if (keyword == "table" && w.size() == 2) {
      // Tables are added one at a time, so reaching kMaxTables exactly is enough to refuse
      // another.
      if (int(schema_.Tables.size()) == kMaxTables) Fail("too many tables");
      for (const TTomeTableHeader& other : schema_.Tables) RefuseSameName("table", other.Name(), w[1]);
      // Fields and indexes that follow are attached to this table, the last one declared.
      schema_.Tables.emplace_back().SetName(CheckedName(w[1]));
    } else if (keyword == "field" && w.size() >= 3) {
      Field(w);
    } else if (keyword == "index" && w.size() >= 3) {
      Index(w);
    } else {
      Fail(Format("cannot read '%s'", {Trim(line)}));
    }
  }

  String CheckedName(const String& name) {
    // A name is refused when its length is kNameSize or more.
    if (name.size() >= size_t(kNameSize)) Fail(Format("name '%s' is longer than 32 characters", {name}));
    return name;
  }

  // Tables, fields and indexes are found by name without regard to case:
  // two names that differ only in case would name one thing.
  void RefuseSameName(std::string_view kind, const String& taken, const String& name) {
    if (AnsiSameText(taken, name))
      Fail(Format("%s name '%s' is taken by '%s' (names are compared without regard to case)",
                  {String(kind), name, taken}));
  }

  TTomeTableHeader& Table() {
    if (schema_.Tables.empty()) Fail("fields and indexes belong to a table");
    return schema_.Tables.back();
  }

  // Reads "field name type [size] [plain ...]" into the last table declared, with the name checked
  // against that table's fields.
  void Field(const std::vector<String>& w) {
    TTomeTableHeader& table = Table();
    if (table.FieldCount() == kMaxFields) Fail("too many fields");
    TTomeFieldItem field;
    field.Name = CheckedName(w[1]);
    for (int f = 0; f < table.FieldCount(); ++f) RefuseSameName("field", table.Field(f).Name, field.Name);
    const TTypeName* type = nullptr;
    for (const TTypeName& t : kTypeNames)
      if (w[2] == t.Name) type = &t;
    if (!type) Fail(Format("unknown field type '%s'", {w[2]}));
    field.FieldType = type->Type;
    size_t next = 3;
    // Only string and fixedchar take a size word; a number after another type is reported as an
    // unknown field option.
    if (type->Type == ftString || type->Type == ftFixedChar) {
      if (w.size() < 4 || !TryStrToInt(w[3], field.Size) || field.Size < 1 || field.Size > kMaxStringSize)
        Fail("a string field needs a size of 1 to 8192");
      next = 4;
    }
    for (; next < w.size(); ++next) {
      if (w[next] != "plain") Fail(Format("unknown field option '%s'", {w[next]}));
      // The table loader treats DPMode 0 as a field open to encryption and compression, so plain
      // keeps the field out of both; repeating plain changes nothing.
      field.DPMode = 1;
    }
    table.AddField(field);
  }

  // Only fields declared before the index line, in the same table, can be found.
  int FieldNumber(const TTomeTableHeader& table, std::string_view name) {
    for (int f = 0; f < table.FieldCount(); ++f)
      if (AnsiSameText(table.Field(f).Name, name)) return f;
    Fail(Format("no field '%s'", {name}));
  }

  void Index(const std::vector<String>& w) {
    TTomeTableHeader& table = Table();
    if (table.IndexCount() == kMaxIndexes) Fail("too many indexes");
    TTomeIndexItem index;
    index.Name = CheckedName(w[1]);
    for (int j = 0; j < table.IndexCount(); ++j) RefuseSameName("index", table.Index(j).Name, index.Name);
    size_t start = 0;
    // The comma list "id,name" gives key fields for id and then name; an empty part, as in "a,,b"
    // or a trailing comma, asks for a field with an empty name and fails.
    while (start <= w[2].size()) {
      size_t comma = w[2].find(',', start);
      if (comma == String::npos) comma = w[2].size();
      index.KeyFields.push_back(FieldNumber(table, std::string_view(w[2]).substr(start, comma - start)));
      start = comma + 1;
    }
    // Checked once every part is resolved, so an unknown field is reported ahead of too many key
    // fields.
    if (index.KeyFields.size() > size_t(kMaxKeyFields)) Fail("an index has at most 8 key fields");
    for (size_t i = 3; i < w.size(); ++i) {
      const TOptionName* option = nullptr;
      for (const TOptionName& o : kOptionNames)
        if (w[i] == o.Name) option = &o;
      if (!option) Fail(Format("unknown index option '%s'", {w[i]}));
      // Options are OR-ed into one bit set, so a repeated option has no further effect.
      index.Options |= IndexOptionBit(option->Option);
    }
    table.AddIndex(index);
  }

  TTomeSchema schema_;
  int line_ = 0;
  bool encrypt_ = false;
  String cipher_;
  uint8_t mode_ = 0;
  String password_;
  bool hasPassword_ = false;
};

}  // namespace

// A fresh reader for each call, so line count, password and encryption settings never carry over
// between texts.
TTomeSchema ParseTomeSchema(std::string_view text) { return TSchemaReader().Read(text); }

String SchemaTypeName(uint8_t fieldType) {
  for (const TTypeName& t : kTypeNames)
    if (t.Type == fieldType) return t.Name;
  // A type code absent from the table gives an empty name.
  return String();
}

String SchemaOptionNames(TTDIndexOptions options) {
  String names;
  for (const TOptionName& o : kOptionNames)
    if (options & IndexOptionBit(o.Option)) names += (names.empty() ? "" : " ") + String(o.Name);
  return names;
}

// Builds the whole new file in memory: the file header at the start, the extension header, the
// table directory, and the table headers packed one after another from kFirstDataPos, all other
// bytes zero. It is then written in one call; two tables give kFirstDataPos + 2 * kTableHeaderSize
// bytes.
void WriteTomeDatabase(TStream& stream, const TTomeSchema& schema) {
  const int32_t tables = int32_t(schema.Tables.size());
  std::vector<uint8_t> image(size_t(kFirstDataPos) + size_t(tables) * kTableHeaderSize, 0);
  const auto header = NewFileHeader();
  std::memcpy(image.data(), header.data(), header.size());
  TTomeExtensionHeader extension = schema.Extension;
  // Seal is called on a copy, since the schema is const, before its Image is copied.
  extension.Seal();
  std::memcpy(image.data() + kExtHeaderPos, extension.Image.data(), kExtHeaderSize);
  TTomeTableDirectory directory;
  directory.SetTableCount(tables);
  for (int32_t i = 0; i < tables; ++i) {
    const int32_t pos = kFirstDataPos + i * kTableHeaderSize;
    directory.SetTablePos(i, pos);
    TTomeTableHeader header = schema.Tables[size_t(i)];
    header.Seal();
    std::memcpy(image.data() + pos, header.Image.data(), kTableHeaderSize);
  }
  // Sealed only after every table position has been set.
  directory.Seal();
  std::memcpy(image.data() + kTableDirPos, directory.Image.data(), kTableDirSize);
  stream.WriteBuffer(image.data(), int64_t(image.size()));
}

void CreateTomeDatabase(const String& fileName, const TTomeSchema& schema) {
  TFileStream file(fileName, fmCreate);
  WriteTomeDatabase(file, schema);
}
