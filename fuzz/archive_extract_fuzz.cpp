// Extracts arbitrary bytes as an archive, with a fixed password, into a
// folder three levels below a scratch folder, ignoring every failed entry.
// Whatever the bytes say, nothing may appear in the scratch folder outside
// the target. What appears in the target is checked against the archive's
// records, decoded apart from the archiver (ZipReference.h), and each
// entry's data, decrypted and inflated here with zlib's own API: every file
// bears the name of an entry whose data are sound and holds exactly those
// bytes (a link, the link's text), with the entry's time and, where the
// entry is alone under its name, the permissions and read-only state its
// attributes give. An archive whose entries are all plain and sound (names
// that stay below the folder, each once, stored or deflated, data apart)
// comes out whole.
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "archive/ZipArchiver.h"
#include "fuzz/ZipReference.h"

namespace ref = zip_reference;
namespace fs = std::filesystem;

namespace {

const char kPassword[] = "fuzz";

const String& Scratch() {
  static const String dir = [] {
    const String d = os::TempDirectory() + Format("za_extract_fuzz_%u", {os::CurrentProcessId()});
    os::ForceDirectories(d);
    return IncludeTrailingPathDelimiter(d);
  }();
  return dir;
}

[[noreturn]] void Fail(const std::string& what, const std::string& name) {
  std::fprintf(stderr, "%s: %s\n", what.c_str(), name.c_str());
  std::abort();
}

// --- The archive's entries, decoded here -----------------------------------------

// The traditional zip cipher, keyed with the password.
struct Keys {
  uint32_t k0 = 0x12345678, k1 = 0x23456789, k2 = 0x34567890;
  explicit Keys(std::string_view password) {
    for (char c : password) Update(uint8_t(c));
  }
  static uint32_t Crc(uint32_t crc, uint8_t b) { return uint32_t(get_crc_table()[(crc ^ b) & 0xFF]) ^ (crc >> 8); }
  void Update(uint8_t plain) {
    k0 = Crc(k0, plain);
    k1 = (k1 + (k0 & 0xFF)) * 134775813 + 1;
    k2 = Crc(k2, uint8_t(k1 >> 24));
  }
  uint8_t Decrypt(uint8_t c) {
    const uint32_t t = (k2 | 2) & 0xFFFF;
    const uint8_t plain = uint8_t(c ^ uint8_t((t * (t ^ 1)) >> 8));
    Update(plain);
    return plain;
  }
};

struct Decoded {
  std::string bytes;
  bool located = false;  // a local header at the entry's offset
  bool sound = false;    // the archiver must take it as it is
  bool strict = false;  // and the stream ends right where the entry's data do
  int64_t from = 0, to = 0;  // the local header's start, the data's end
};

// An entry's data as its records say: the local header at its offset,
// passed over by its own name and extra lengths, its other fields unread;
// the data behind it, as the central record describes them, never reaching
// the directory; decrypted with the password; stored, or inflated by zlib to
// exactly the entry's size, with the entry's CRC.
Decoded Decode(const ref::Reader& file, const ref::Directory& d, const ref::Entry& x) {
  Decoded out;
  const int64_t dirStart = d.directoryOffset;
  const int64_t at = int64_t(std::min<uint64_t>(x.offset, INT64_MAX));
  if (x.damaged || at > dirStart || 30 > dirStart - at || !file.Has(at, 30) ||
      file.U(at, 4) != ref::kLocal)
    return out;
  const int64_t nameLength = int64_t(file.U(at + 26, 2));
  const int64_t dataAt = at + 30 + nameLength + int64_t(file.U(at + 28, 2));
  if (dataAt > dirStart) return out;
  uint64_t size = std::min<uint64_t>(x.compressed, uint64_t(dirStart - dataAt));
  out.located = true;
  out.from = at;
  out.to = dataAt + int64_t(size);
  if (x.method != 0 && x.method != 8) return out;
  std::string data = file.Bytes(dataAt, int64_t(size));
  if (x.flags & 1) {
    if (data.size() < 12) return out;
    Keys keys(kPassword);
    for (char& c : data) c = char(keys.Decrypt(uint8_t(c)));
    const uint8_t check = (x.flags & 8) ? uint8_t(x.time >> 8) : uint8_t(x.crc >> 24);
    if (uint8_t(data[11]) != check) return out;  // another password: skipped
    data.erase(0, 12);
  }
  if (x.uncompressed > (1u << 24)) return out;
  if (x.method == 0) {
    out.bytes = data;
    out.strict = true;
  } else {
    std::string inflated(size_t(x.uncompressed) + 1, '\0');
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) std::abort();
    z.next_in = reinterpret_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(inflated.data());
    z.avail_out = uInt(inflated.size());
    const int r = inflate(&z, Z_SYNC_FLUSH);
    inflated.resize(z.total_out);
    inflateEnd(&z);
    if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) return out;
    out.strict = r == Z_STREAM_END && z.avail_in == 0;
    out.bytes = std::move(inflated);
  }
  out.sound = out.bytes.size() == x.uncompressed &&
              crc32(0, reinterpret_cast<const Bytef*>(out.bytes.data()), uInt(out.bytes.size())) == x.crc;
  return out;
}

// Where an entry lands below the target folder: its name with "/" between
// parts, empty and "." parts dropped; nothing for a name the archiver must
// refuse (rooted, climbing out, with a NUL or a control character) or one
// whose characters it converts.
std::optional<std::string> PlaceOf(const ref::Entry& x) {
  std::string name = x.name;
  for (char c : name)
    if (c < 0x20 || c >= 0x7F) return std::nullopt;
  if ((x.versionMadeBy >> 8) != ZAHostUnix) std::replace(name.begin(), name.end(), '\\', '/');
  if (name.empty() || name[0] == '/') return std::nullopt;
  std::string place;
  for (size_t start = 0; start <= name.size();) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (!part.empty() && part.find_first_not_of(". ") == std::string::npos && part != ".") return std::nullopt;
    if (!part.empty() && part != ".") place += (place.empty() ? "" : "/") + part;
    start = end + 1;
  }
  if (place.empty()) return std::nullopt;
  return place;
}

bool IsFolder(const ref::Entry& x) {
  return (x.external & faDirectory) || (!x.name.empty() && (x.name.back() == '/' || (x.name.back() == '\\' && (x.versionMadeBy >> 8) != ZAHostUnix)));
}

bool IsLink(const ref::Entry& x) {
  return (x.versionMadeBy >> 8) == ZAHostUnix && !IsFolder(x) && ((x.external >> 16) & 0170000) == 0120000;
}

// The file time an entry gives (the process keeps universal time): its
// DOS date and time, fields out of range brought to the nearest that is in.
int64_t TimeOf(const ref::Entry& x) {
  struct tm t {};
  t.tm_year = 80 + (x.date >> 9);
  t.tm_mon = std::clamp((x.date >> 5) & 15, 1, 12) - 1;
  t.tm_mday = std::clamp(x.date & 31, 1, 31);
  t.tm_hour = std::min(x.time >> 11, 23);
  t.tm_min = std::min((x.time >> 5) & 63, 59);
  t.tm_sec = std::min((x.time & 31) * 2, 59);
  return int64_t(timegm(&t));
}

// --- What the extraction left ----------------------------------------------------

struct Found {
  enum Kind { kFile, kFolder, kLink } kind;
  std::string bytes;  // a file's bytes, a link's text
  unsigned mode = 0;
  int64_t time = 0;
};

void Walk(const fs::path& folder, const std::string& prefix, std::map<std::string, Found>& out) {
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    const std::string name = prefix + e.path().filename().string();
    struct stat st {};
    if (::lstat(e.path().c_str(), &st) != 0) Fail("cannot read what was extracted", name);
    Found f{Found::kFile, {}, unsigned(st.st_mode & 07777), int64_t(st.st_mtime)};
    if (S_ISLNK(st.st_mode)) {
      f.kind = Found::kLink;
      f.bytes = fs::read_symlink(e.path()).string();
    } else if (S_ISDIR(st.st_mode)) {
      f.kind = Found::kFolder;
      Walk(e.path(), name + "/", out);
    } else {
      std::ifstream in(e.path(), std::ios::binary);
      f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    out[name] = std::move(f);
  }
}

// Every file and link the target holds against the entries of its name.
void CheckExtracted(const std::map<std::string, Found>& found, const uint8_t* data, size_t size) {
  const ref::Reader file(data, size);
  const std::optional<ref::Directory> d = file.Read();
  if (!d) {
    if (!found.empty()) Fail("extracted from bytes that hold no archive", found.begin()->first);
    return;
  }
  std::multimap<std::string, size_t> byPlace;
  bool unplaced = false, links = false;
  for (size_t i = 0; i < d->entries.size(); ++i) {
    const std::optional<std::string> place = PlaceOf(d->entries[i]);
    if (place)
      byPlace.emplace(*place, i);
    else
      unplaced = true;
    links = links || IsLink(d->entries[i]);
  }
  std::vector<Decoded> decoded;
  for (const ref::Entry& x : d->entries) decoded.push_back(Decode(file, *d, x));

  for (const auto& [name, f] : found) {
    if (f.kind == Found::kFolder) continue;
    const auto [first, last] = byPlace.equal_range(name);
    if (first == last) {
      // Another way to the same place: a name the archiver converts, or a
      // link that a later entry went through.
      if (unplaced || links) continue;
      Fail("a file no entry names", name);
    }
    bool matched = false;
    for (auto it = first; it != last && !matched; ++it) {
      const ref::Entry& x = d->entries[it->second];
      matched = decoded[it->second].sound && decoded[it->second].bytes == f.bytes && !IsFolder(x) &&
                (f.kind == Found::kLink) == IsLink(x);
    }
    if (!matched) Fail("the bytes of no sound entry of its name", name);
    if (std::next(first) != last || f.kind == Found::kLink) continue;
    const ref::Entry& x = d->entries[first->second];
    if (f.time != TimeOf(x)) Fail("the entry's time differs", name);
    // The permissions of a Unix archiver's regular file, and the read-only
    // state its attributes give (or a mode without the owner's write).
    const uint32_t mode = x.external >> 16;
    const bool fromUnix = (x.versionMadeBy >> 8) == ZAHostUnix && mode != 0;
    const bool readOnly = (x.external & faReadOnly) || (fromUnix && !(mode & 0200));
    if (fromUnix && ((mode & 0170000) == 0 || (mode & 0170000) == 0100000)) {
      const bool attributesSet = readOnly || (x.external & (faHidden | faSysFile));
      unsigned expected = mode & 0777;
      if (attributesSet) expected = readOnly ? expected & ~0222u : expected | 0200u;
      if (f.mode != expected) Fail("the entry's permissions differ", name);
    } else if (readOnly != ((f.mode & 0222) == 0)) {
      Fail("the entry's read-only state differs", name);
    }
  }

  // A plain archive comes out whole.
  if (unplaced || links || d->entries.size() > 64) return;
  std::set<std::string> places;
  int64_t end = 0;
  for (size_t i = 0; i < d->entries.size(); ++i) {
    const ref::Entry& x = d->entries[i];
    const std::string place = *PlaceOf(x);
    if (!places.insert(place).second) return;
    const Decoded& e = decoded[i];
    if (!e.located || e.from < end || (!IsFolder(x) && (!e.sound || !e.strict || (x.flags & ~0x80Eu) != 0))) return;
    end = e.to;
  }
  // No entry's place is a folder on the way to another's.
  for (const std::string& place : places) {
    const auto next = places.upper_bound(place + "/");
    if (next != places.end() && next->rfind(place + "/", 0) == 0) return;
  }
  for (size_t i = 0; i < d->entries.size(); ++i) {
    const ref::Entry& x = d->entries[i];
    std::string place = *PlaceOf(x);
    // A folder entry (attribute 0x10) named as a file makes only the folder
    // its name lies in.
    if (IsFolder(x) && x.name.back() != '/' && x.name.back() != '\\') {
      const size_t slash = place.rfind('/');
      if (slash == std::string::npos) continue;
      place.resize(slash);
    }
    const auto it = found.find(place);
    if (it == found.end() || (it->second.kind == Found::kFolder) != IsFolder(x)) Fail("an entry not extracted", x.name);
  }
}

bool Allowed(const String& name) {
  static const char* const kFixed[] = {"in.zip", "a", "a/b", "a/b/out"};
  for (const char* f : kFixed)
    if (name == f) return true;
  return name.rfind("a/b/out/", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool universal = (setenv("TZ", "UTC", 1), tzset(), true);
  (void)universal;
  const String archive = Scratch() + "in.zip";
  {
    TFileStream f(archive, fmCreate);
    f.WriteBuffer(data, int64_t(size));
  }
  const String out = Scratch() + "a" + PathDelim + "b" + PathDelim + "out" + PathDelim;
  os::ForceDirectories(out);
  {
    TZipArchiver zip(nullptr);
    zip.SetFileName(archive);
    zip.SetPassword(kPassword);
    zip.SetBaseDir(out);
    // The recovery scan reads what a cut archive still holds: fuzzed too.
    zip.SetRecoverDamagedArchives(true);
    zip.OnProcessFileFailure = [](TObject*, const String&, TZAProcessOperation, int, int,
                                  const String&, TZAAction& action) { action = fxaIgnore; };
    try {
      zip.OpenArchiveMode(ZAModeReadOnly);
      zip.ExtractFilesByMask("*.*");
    } catch (const Exception&) {
      // Damaged archives and refused entries end here; the checks below are
      // what matters.
    }
  }
  std::map<std::string, Found> all;
  Walk(fs::path(Scratch()), "", all);
  std::map<std::string, Found> extracted;
  for (auto& [name, f] : all) {
    if (!Allowed(name)) Fail("written outside the target", name);
    if (name.rfind("a/b/out/", 0) == 0) extracted.emplace(name.substr(8), std::move(f));
  }
  CheckExtracted(extracted, data, size);
  fs::remove_all(fs::path(out));
  return 0;
}
