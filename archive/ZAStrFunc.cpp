/*
 * Compares characters without regard to case through a 256 by 256 bit table held in a lazily built
 * static, which ZABuildCharTables can replace; the wildcard matcher uses it. The path helpers
 * measure a root, fold "." and ".." parts and cut the stored entry name down by path mode, turning
 * separators into "/" last. The OEM conversion maps bytes above 0x7F through one 128-entry table
 * in both directions. The DOS time helpers count days from 1970 and add the system's local offset.
 */
#include "archive/ZAStrFunc.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/OsFiles.h"

// --- Character tables ------------------------------------------------------

namespace {

// Each row holds 256 bits in four 64-bit words: bit b of row a sits in word b / 64 at position b %
// 64, so b = 200 is word 3, bit 8.
struct CharTables {
  // equal[a] has bit b set when a and b match without regard to case.
  std::array<std::array<uint64_t, 4>, 256> equal{};
};

// Ranks each byte by how many bytes sort strictly before it. Bytes that tie share a rank, and a
// repeated rank returns false, which makes BuildCharTables fall back to the comparison.
bool LocaleRanksArePermutation() {
  std::array<bool, 256> seen{};
  for (int a = 0; a < 256; ++a) {
    const char ca = char(a);
    int rank = 0;
    for (int b = 0; b < 256; ++b) {
      const char cb = char(b);
      if (AnsiCompareStr(std::string_view(&cb, 1), std::string_view(&ca, 1)) < 0) ++rank;
    }
    if (seen[rank]) return false;
    seen[rank] = true;
  }
  return true;
}

// Code page 1254 case forms of the Turkish locale, fixed: the dotted and
// dotless i are letters of their own (i with İ, ı with I), which no
// comparison of the system's forms gives.
constexpr int kTurkishLocale = 1055;

// Used only for the Turkish table: ASCII letters and the listed high ranges move down by 0x20, the
// two i letters follow the rule above, and any other byte is its own form.
uint8_t TurkishUpper(uint8_t c) {
  if (c == 'i') return 0xDD;
  if (c == 0xFD) return 'I';
  if (c >= 'a' && c <= 'z') return uint8_t(c - 0x20);
  if ((c >= 0xE0 && c <= 0xF6) || (c >= 0xF9 && c <= 0xFC) || c == 0xFE) return uint8_t(c - 0x20);
  return c;
}

// Fills all 65536 pairs once. A byte always matches itself; otherwise the Turkish forms, the
// upper-case mapping or the case-insensitive comparison decides.
CharTables BuildCharTables(int localeId) {
  CharTables t;
  if (localeId == kTurkishLocale) {
    for (int a = 0; a < 256; ++a)
      for (int b = 0; b < 256; ++b)
        if (TurkishUpper(uint8_t(a)) == TurkishUpper(uint8_t(b))) t.equal[a][b / 64] |= uint64_t(1) << (b % 64);
    return t;
  }
  const bool byUpperCase = LocaleRanksArePermutation();
  std::array<char, 256> upper{};
  for (int c = 0; c < 256; ++c) {
    const char ch = char(c);
    upper[c] = AnsiUpperCase(std::string_view(&ch, 1))[0];
  }
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const char ca = char(a), cb = char(b);
      const bool same = a == b || (byUpperCase
                                       ? upper[a] == upper[b]
                                       : AnsiCompareText(std::string_view(&ca, 1),
                                                         std::string_view(&cb, 1)) == 0);
      if (same) t.equal[a][b / 64] |= uint64_t(1) << (b % 64);
    }
  }
  return t;
}

// Built on the first call from the user's locale and replaced as a whole by ZABuildCharTables.
std::unique_ptr<CharTables>& TablesHolder() {
  static std::unique_ptr<CharTables> tables = std::make_unique<CharTables>(BuildCharTables(ZAUserLocaleId()));
  return tables;
}

const CharTables& Tables() { return *TablesHolder(); }

}  // namespace

void ZABuildCharTables(int localeId) { TablesHolder() = std::make_unique<CharTables>(BuildCharTables(localeId)); }

// Identical bytes match without the table; otherwise bit ub of row ua decides.
bool ZACharsMatch(char a, char b) {
  if (a == b) return true;
  const uint8_t ua = uint8_t(a), ub = uint8_t(b);
  return (Tables().equal[ua][ub / 64] >> (ub % 64)) & 1;
}

// --- Masks -------------------------------------------------------------------

// The matcher walks name and mask from the left: '*' tries the rest of the
// mask at every remaining position of the name except past its end, so a
// trailing "*" matches an empty rest but "**" does not. Evaluated column by
// column from the end of the mask, which keeps it linear in name x mask
// whatever the mask holds.
bool MatchesWildcard(std::string_view name, std::string_view mask, bool ignoreCase) {
  // Fast path, so "*.*" matches every name, including a name without a dot.
  if (mask == "*.*") return true;
  const size_t n = name.size(), m = mask.size();
  // next[i]: the rest of the mask after the current character matches name[i..].
  std::vector<char> next(n + 1), cur(n + 1);
  // Example: name "ab", mask "a*". The trailing '*' sets every column to 1. Then 'a' gives cur[1]
  // = 0, because 'b' is not 'a', and cur[0] = 1, so the result is true. With an empty mask only
  // the empty name matches.
  for (size_t i = 0; i <= n; ++i) next[i] = i == n;  // empty mask
  for (size_t j = m; j-- > 0;) {
    const char mc = mask[j];
    // Only a '*' that ends the mask matches at the very end of the name. An inner '*' gets cur[n]
    // = 0 and combines next[k] only for k before n.
    if (j == m - 1 && mc == '*') {
      std::fill(cur.begin(), cur.end(), 1);
    } else {
      cur[n] = 0;  // name used up, mask not
      bool anyLater = false;
      for (size_t i = n; i-- > 0;) {
        if (mc == '*') {
          anyLater = anyLater || next[i];
          cur[i] = anyLater;
        } else if (mc == '?') {
          cur[i] = next[i + 1];
        } else {
          const bool same = ignoreCase ? ZACharsMatch(name[i], mc) : name[i] == mc;
          cur[i] = same && next[i + 1];
        }
      }
    }
    std::swap(cur, next);
  }
  return next[0];
}

// Example: mask "*." matches "readme" and "readme." but not "a.txt", because "*" matches and then
// ".txt" counts as an extension. Only the first "*.*" is shortened, so "a*.*" also matches names
// without a dot.
bool MatchesMask(std::string_view name, std::string_view mask) {
  if (mask.empty()) return false;
  String m(mask);
  String nm(name);
  const size_t star = m.find("*.*");
  if (star != String::npos) m.replace(star, 3, "*");
  const bool noExtension = m.back() == '.';
  if (noExtension) {
    m.pop_back();
    if (!nm.empty() && nm.back() == '.') nm.pop_back();
  }
  if (!MatchesWildcard(nm, m, true)) return false;
  if (!noExtension) return true;
  const String ext = ExtractFileExt(nm);
  return ext.empty() || ext == ".";
}

// --- Paths ---------------------------------------------------------------------

bool ZAHasDrive(std::string_view s) {
  return os::WindowsFileNames && s.size() >= 2 && s[1] == ':' &&
         ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
}

namespace {

bool IsSep(char c) { return IsPathDelimiter(c); }

bool HasDrive(std::string_view s) { return ZAHasDrive(s); }

bool IsUnc(std::string_view s) { return s.size() >= 2 && IsSep(s[0]) && IsSep(s[1]); }

// Length of the root: "C:\", "\\server\share\", "\" or "" (relative).
size_t RootLength(std::string_view s) {
  // Examples with Windows names: C:\x gives 3, C:x gives 2, \\srv\share\x gives 12, because the
  // root ends after the share's separator; \x gives 1 and x gives 0.
  if (HasDrive(s)) return s.size() > 2 && IsSep(s[2]) ? 3 : 2;
  if (IsUnc(s)) {
    size_t i = 2;
    for (int part = 0; part < 2 && i < s.size(); ++part) {
      while (i < s.size() && !IsSep(s[i])) ++i;
      if (i < s.size()) ++i;
    }
    return i;
  }
  return !s.empty() && IsSep(s[0]) ? 1 : 0;
}

// Spells the root with PathDelim alone and ends every non-empty root with one, so the folded parts
// can be appended directly.
String NormalizeRoot(std::string_view root) {
  String r(root);
  for (char& c : r)
    if (IsSep(c)) c = PathDelim;
  if (r.size() == 2 && HasDrive(r)) r += PathDelim;  // "C:x" taken as "C:\x"
  if (!r.empty() && !IsSep(r.back())) r += PathDelim;
  return r;
}

}  // namespace

String ZASystemName(String name) {
  std::replace(name.begin(), name.end(), '/', PathDelim);
  return name;
}

String ZAEntryForm(String name) {
  for (char& c : name)
    if (IsPathDelimiter(c)) c = '/';
  return name;
}

// Example on Windows: ..\c\.\d against base C:\a\b becomes C:\a\b\..\c\.\d, folds to the parts a,
// c and d, and gives C:\a\c\d. A ".." at the root is dropped.
String ZAExpandFileName(std::string_view fileName, std::string_view baseFolder) {
  String path;
  if (RootLength(fileName) > 0) {
    path = fileName;
    // Example: \x with base D:\y gives D:\x.
    if (IsSep(fileName[0]) && !IsUnc(fileName) && HasDrive(baseFolder))
      path = String(baseFolder.substr(0, 2)) + path;  // rooted: the base's drive
  } else {
    String base = baseFolder.empty() ? os::GetCurrentDir() : String(baseFolder);
    if (RootLength(base) == 0) base = ZAExpandFileName(base, os::GetCurrentDir());
    path = base + PathDelim + String(fileName);
  }
  const size_t rootLen = RootLength(path);
  std::vector<String> parts;
  size_t i = rootLen;
  // The bound "<=" also takes the last part, which has no separator after it.
  while (i <= path.size()) {
    size_t j = i;
    while (j < path.size() && !IsSep(path[j])) ++j;
    const String part = path.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  String out = NormalizeRoot(std::string_view(path).substr(0, rootLen));
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k > 0) out += PathDelim;
    out += parts[k];
  }
  // A trailing separator of the input is kept: it marks a folder.
  if (!parts.empty() && !fileName.empty() && IsSep(fileName.back())) out += PathDelim;
  return out;
}

String StoredNameFor(std::string_view fileName, std::string_view baseFolder,
                     TZAStorePathMode storePath) {
  // Example: C:\data\x\y.txt with base C:\data is stored as x/y.txt with spRelativePath,
  // data/x/y.txt with spFullPath and C:/data/x/y.txt with spFullPathWithDrive.
  String full = ZAExpandFileName(fileName, baseFolder);
  if (!full.empty() && IsSep(full.back()) && full.size() > RootLength(full)) full.pop_back();
  // Windows drops a name's trailing dot; elsewhere it is part of the name.
  if (os::WindowsFileNames && !full.empty() && full.back() == '.') full.pop_back();

  String name;
  switch (storePath) {
    case spNoPath:
      name = ExtractFileName(full);
      break;
    case spRelativePath: {
      String base = ZAExpandFileName(baseFolder, "");
      if (!base.empty() && !IsSep(base.back())) base += PathDelim;
      // The match ignores case and needs at least one character past the base. A file outside the
      // base keeps its full path.
      const bool inside = full.size() > base.size() &&
                          AnsiSameText(std::string_view(full).substr(0, base.size()), base);
      name = inside ? full.substr(base.size()) : full;
      break;
    }
    case spFullPath:
    case spFullPathWithDrive:
      name = full;
      break;
  }
  // Except with spFullPathWithDrive, the drive or the UNC server is removed and one leading
  // separator is dropped, so the stored name is relative.
  if (storePath != spFullPathWithDrive) {
    if (HasDrive(name))
      name.erase(0, 2);
    else if (IsUnc(name))
      name.erase(0, name.find_first_of("\\/", 2));  // "\\server", the share stays
    if (!name.empty() && IsSep(name[0])) name.erase(0, 1);
  }
  return ZAEntryForm(name);
}

// --- OEM code page -----------------------------------------------------------------

namespace {

// Code page 437, bytes 0x80-0xFF, as UTF-16.
const char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
    0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

}  // namespace

// Bytes below 0x80 pass through as ASCII; every other byte is read from the table at byte - 0x80.
String ZAOemToUtf8(std::string_view s) {
  WideString wide;
  wide.reserve(s.size());
  for (char c : s) wide.push_back(uint8_t(c) < 0x80 ? char16_t(c) : kCp437High[uint8_t(c) - 0x80]);
  return WideToUtf8(wide);
}

String ZAUtf8ToOem(std::string_view s, bool* exact) {
  static const std::unordered_map<char16_t, char> toOem = [] {
    std::unordered_map<char16_t, char> m;
    for (int c = 0x80; c < 0x100; ++c) m.emplace(kCp437High[c - 0x80], char(c));
    return m;
  }();
  const String back = WideToUtf8(Utf8ToWide(s));
  // Text that does not come back unchanged from the UTF-16 round trip is reported as not exact.
  bool all = back == s;
  String out;
  out.reserve(s.size());
  for (char16_t w : Utf8ToWide(s)) {
    if (w < 0x80) {
      out.push_back(char(w));
      continue;
    }
    const auto it = toOem.find(w);
    all = all && it != toOem.end();
    out.push_back(it == toOem.end() ? '?' : it->second);
  }
  if (exact) *exact = all;
  return out;
}

// --- DOS times -------------------------------------------------------------------

namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts years from March, so a leap day falls at a year's end; 719468 moves the count from
  // 0000-03-01 to 1970-01-01. Example: 1980-01-01 gives 3652.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = int64_t(yoe) + era * 400 + (m <= 2);
}

// Rounds toward negative infinity: FloorDiv(-1, 86400) is -1, so one second before 1970 falls on
// day -1 at second 86399.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// DOS dates cover 1980-01-01 00:00:00 to 2107-12-31 23:59:58.
constexpr uint32_t kDosMin = (0u << 25 | 1u << 21 | 1u << 16);
// Bit fields: year since 1980 in 25-31, month in 21-24, day in 16-20, hour in 11-15, minute in
// 5-10, seconds / 2 in 0-4. The maximum's seconds field of 29 stands for 58 s.
constexpr uint32_t kDosMax = (127u << 25 | 12u << 21 | 31u << 16 | 23u << 11 | 59u << 5 | 29u);

}  // namespace

uint32_t ZAUnixToDosDateTime(int64_t unixSeconds) {
  // The DOS fields hold local time, so the offset for that instant is added before the value is
  // split into days and seconds.
  const int64_t local = unixSeconds + os::LocalOffsetSeconds(unixSeconds);
  const int64_t days = FloorDiv(local, 86400);
  const int64_t secs = local - days * 86400;
  int64_t y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  if (y < 1980) return kDosMin;
  if (y > 2107) return kDosMax;
  const uint32_t date = uint32_t(y - 1980) << 9 | m << 5 | d;
  // Odd seconds are rounded down: 13:45:31 packs as 13 << 11 | 45 << 5 | 15.
  const uint32_t time = uint32_t(secs / 3600) << 11 | uint32_t(secs / 60 % 60) << 5 |
                        uint32_t(secs % 60 / 2);
  return date << 16 | time;
}

int64_t ZADosDateTimeToUnix(uint32_t dosDateTime) {
  const uint32_t date = dosDateTime >> 16, time = dosDateTime & 0xFFFF;
  // Out-of-range fields of foreign archives are clamped, not trusted.
  const unsigned month = std::clamp<unsigned>((date >> 5) & 15, 1, 12);
  const unsigned day = std::clamp<unsigned>(date & 31, 1, 31);
  // DaysFromCivil does plain arithmetic, so a day past the month's end, such as 31 February, rolls
  // into March.
  const int64_t local = DaysFromCivil(1980 + (date >> 9), month, day) * 86400 +
                        std::min<unsigned>(time >> 11, 23) * 3600 +
                        std::min<unsigned>((time >> 5) & 63, 59) * 60 +
                        std::min<unsigned>((time & 31) * 2, 59);
  // The offset is looked up at local minus its own offset, an estimate of the UTC instant. A time
  // near a daylight-saving change therefore uses the offset in force at that instant.
  return local - os::LocalOffsetSeconds(local - os::LocalOffsetSeconds(local));
}

uint32_t ZANowDosDateTime() { return ZAUnixToDosDateTime(int64_t(std::time(nullptr))); }
