// Small helpers of the archive tests: byte builders, files, sample archives.
#pragma once

#include <cstdint>
#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "archive/ZipArchiver.h"
#include "support/TestSupport.h"

namespace archive_test {

using Bytes = std::vector<uint8_t>;

// Appends little-endian fields.
struct ByteBuilder {
  Bytes b;
  ByteBuilder& U16(uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
    return *this;
  }
  ByteBuilder& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  ByteBuilder& U64(uint64_t v) { return U32(uint32_t(v)).U32(uint32_t(v >> 32)); }
  ByteBuilder& Str(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  ByteBuilder& Raw(const Bytes& v) {
    b.insert(b.end(), v.begin(), v.end());
    return *this;
  }
};

// The archiver's native error code of what f raises, -1 when it raises none.
inline int NativeErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EZAException& e) {
    return e.NativeError();
  }
  return -1;
}

inline void PutFile(const String& name, const std::string& data) {
  TFileStream f(name, fmCreate);
  f.WriteBuffer(data.data(), int64_t(data.size()));
}

inline Bytes GetFile(const String& name) {
  TFileStream f(name, fmOpenRead | fmShareDenyNone);
  Bytes b(size_t(f.Size()));
  if (!b.empty()) f.ReadBuffer(b.data(), int64_t(b.size()));
  return b;
}

inline std::string Content(const String& name) {
  const Bytes b = GetFile(name);
  return std::string(b.begin(), b.end());
}

inline void PutBytes(const String& name, const Bytes& data) {
  PutFile(name, std::string(data.begin(), data.end()));
}

// Whether one of passwords gets through the encryption header of some
// encrypted entry of the archive. The header's check is a single byte, so
// a wrong password passes it once in 256 tries and the entry then fails on
// its CRC instead of asking again; tests about the password prompts make
// their archive again until none does.
inline bool SomePasswordPasses(const String& archive, const std::vector<std::string>& passwords) {
  TZipArchiver zip(nullptr);
  zip.SetFileName(archive);
  zip.OpenArchiveMode(ZAModeReadOnly);
  TFileStream file(archive, fmOpenRead | fmShareDenyNone);
  for (int i = 0; i < zip.FileCount(); ++i) {
    const TDirItem& entry = zip.DirItem(i);
    if (!entry.IsEncrypted()) continue;
    uint8_t local[TZALocalHeader::Size];
    ZAReadAt(file, int64_t(entry.LocalHeaderOffset), local, sizeof local);
    TZALocalHeader header;
    header.Read(local);
    uint8_t encryption[ZAEncryptionHeaderSize];
    ZAReadAt(file, int64_t(entry.LocalHeaderOffset + sizeof local + header.NameLength + header.ExtraLength),
             encryption, sizeof encryption);
    const uint8_t check = ZAPasswordCheckByte(entry.Header.Crc, entry.Header.Time, entry.Header.Flags);
    for (const std::string& password : passwords) {
      TZAKeys keys;
      if (CheckEncryptionHeader(encryption, password, check, keys)) return true;
    }
  }
  return false;
}

// A disk with room for so many bytes more; then every write fails as on a
// full disk (a hook for os::SetFileWriteHook).
inline std::atomic<int64_t> roomLeft{0};
inline int64_t FullDiskAfterRoom(THandle, int64_t count) {
  const int64_t allowed = std::clamp<int64_t>(roomLeft.load(), 0, count);
  roomLeft -= allowed;
  return allowed;
}
// That disk for as long as this lives.
struct FullDiskAfter {
  explicit FullDiskAfter(int64_t room) {
    roomLeft = room;
    os::SetFileWriteHook(FullDiskAfterRoom);
  }
  ~FullDiskAfter() { os::SetFileWriteHook(nullptr); }
  FullDiskAfter(const FullDiskAfter&) = delete;
  FullDiskAfter& operator=(const FullDiskAfter&) = delete;
};

inline std::string Decode(TZABaseArchiver& zip, int index) {
  TStringStream s;
  zip.ExtractItemToStream(index, s);
  return s.DataString();
}

// Answers the archiver's questions from a script and records them.
struct ScriptedPrompts : TZAPrompts {
  std::vector<TOverwriteAnswer> overwrite;
  std::vector<String> passwords;  // each typed in turn; when none is left, Cancel
  std::vector<TZAAction> failures;
  std::vector<bool> confirms;  // OK or Cancel in turn; when none is left, Cancel
  std::vector<String> asked;

  TOverwriteAnswer ConfirmOverwrite(const String& text) override {
    asked.push_back(text);
    return Next(overwrite, oaClosed);
  }
  bool AskPassword(const String& caption, const String& prompt, String& value) override {
    asked.push_back(caption + "|" + prompt + "|" + value);
    if (passwords.empty()) return false;
    value = Next(passwords, String());
    return true;
  }
  TZAAction AskFailureAction(const String& text) override {
    asked.push_back(text);
    return Next(failures, fxaAbort);
  }
  bool Confirm(const String& text) override {
    asked.push_back(text);
    return Next(confirms, false);
  }

 private:
  template <class T>
  static T Next(std::vector<T>& script, T fallback) {
    if (script.empty()) return fallback;
    T v = script.front();
    script.erase(script.begin());
    return v;
  }
};

inline TMemoryStream MemoryOf(const Bytes& b) {
  TMemoryStream m;
  m.Write(b.data(), int64_t(b.size()));
  m.SetPosition(0);
  return m;
}

// 2021-11-05 13:30:08 as a DOS date and time.
constexpr uint16_t kDosDate = 0x5365;
constexpr uint16_t kDosTime = 0x6BC4;

inline String Slashed(String s) {
  std::replace(s.begin(), s.end(), '\\', PathDelim);
  std::replace(s.begin(), s.end(), '/', PathDelim);
  return s;
}

// Every file and folder below dir, as relative names with "/".
inline std::set<String> ListTree(const String& dir, const String& prefix = "") {
  std::set<String> out;
  os::DirSearch search(IncludeTrailingPathDelimiter(dir) + "*");
  os::TSearchRec rec;
  while (search.Next(rec)) {
    out.insert(prefix + rec.Name);
    if (rec.Attr & faDirectory) {
      const auto sub = ListTree(IncludeTrailingPathDelimiter(dir) + rec.Name, prefix + rec.Name + "/");
      out.insert(sub.begin(), sub.end());
    }
  }
  return out;
}

// An archive written byte by byte, so that it can lie.
struct CraftedEntry {
  std::string name;
  std::string stored;  // the bytes behind the local header
  uint16_t method = 0;
  uint16_t flags = 0;
  uint32_t crc = 0;
  uint32_t uncompressedSize = 0;
  std::optional<uint32_t> compressedSize;  // default: the stored size
  int sharesHeaderOf = -1;                 // central entry pointing at another's header
  uint32_t attributes = faArchive;
  uint16_t madeBy = 20;  // "version made by": 3 << 8 | 20 says Unix
};

inline CraftedEntry Stored(const std::string& name, const std::string& plain) {
  CraftedEntry e;
  e.name = name;
  e.stored = plain;
  e.crc = ZACrc32(plain.data(), plain.size());
  e.uncompressedSize = uint32_t(plain.size());
  return e;
}

inline CraftedEntry Deflated(const std::string& name, const std::string& plain) {
  CraftedEntry e = Stored(name, plain);
  TZADeflater deflater(6);
  const auto out = deflater.DeflateBlock(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), true);
  e.stored.assign(out.begin(), out.end());
  e.method = 8;
  return e;
}

inline Bytes BuildArchive(const std::vector<CraftedEntry>& entries) {
  ByteBuilder b;
  std::vector<uint32_t> offsets;
  for (const CraftedEntry& e : entries) {
    offsets.push_back(uint32_t(b.b.size()));
    const uint32_t csize = e.compressedSize.value_or(uint32_t(e.stored.size()));
    b.U32(0x04034B50).U16(20).U16(e.flags).U16(e.method).U16(kDosTime).U16(kDosDate).U32(e.crc);
    b.U32(csize).U32(e.uncompressedSize).U16(uint32_t(e.name.size())).U16(0).Str(e.name);
    b.Str(e.stored);
  }
  const uint32_t dirAt = uint32_t(b.b.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const CraftedEntry& e = entries[i];
    const uint32_t csize = e.compressedSize.value_or(uint32_t(e.stored.size()));
    const uint32_t offset = offsets[e.sharesHeaderOf >= 0 ? size_t(e.sharesHeaderOf) : i];
    b.U32(0x02014B50).U16(e.madeBy).U16(20).U16(e.flags).U16(e.method).U16(kDosTime).U16(kDosDate);
    b.U32(e.crc).U32(csize).U32(e.uncompressedSize).U16(uint32_t(e.name.size())).U16(0).U16(0);
    b.U16(0).U16(0).U32(e.attributes).U32(offset).Str(e.name);
  }
  const uint32_t dirSize = uint32_t(b.b.size()) - dirAt;
  b.U32(0x06054B50).U16(0).U16(0).U16(uint32_t(entries.size())).U16(uint32_t(entries.size()));
  b.U32(dirSize).U32(dirAt).U16(0);
  return b.b;
}

}  // namespace archive_test
